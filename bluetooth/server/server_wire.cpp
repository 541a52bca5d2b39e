#include "server_wire.h"

#include "kalvix/comms/protocol/message_pack.h"

#include <QStringList>
#include <QtEndian>

#include <cstring>

namespace ServerWire {

QVariantList decodeRequestBody(const QByteArray& body)
{
    QVariantList values;
    SUnpackContext context;
    UnpackContextInit(&context, reinterpret_cast<const std::uint8_t*>(body.constData()), body.size(), nullptr);
    for (;;) {
        UnpackNext(&context);
        if (context.status != kMsgOk)
            break;
        const SUnpackItem& item = context.item;
        switch (item.type) {
        case kMsgItemBoolean:
            values << item.value.b;
            break;
        case kMsgItemPositiveInteger:
            values << qint32(quint32(item.value.u));
            break;
        case kMsgItemNegativeInteger:
            values << qint32(quint32(quint64(item.value.i)));
            break;
        case kMsgItemStr: {
            const char* text = reinterpret_cast<const char*>(item.value.bytes.data);
            const int length = int(strnlen(text, item.value.bytes.length));
            values << QString::fromUtf8(text, length);
            break;
        }
        case kMsgItemBin:
            values << QByteArray(reinterpret_cast<const char*>(item.value.bytes.data), int(item.value.bytes.length));
            break;
        case kMsgItemArray:
            values << qint32(item.value.count);
            break;
        default:
            break;  // nil, float, double, map and ext carry no value
        }
    }
    return values;
}

namespace {

void packText(SPackContext* context, const QString& text)
{
    const QByteArray latin1 = text.toLatin1();
    PackStr(context, latin1.constData(), std::uint32_t(latin1.size()));
}

}  // namespace

bool encodeResponseBody(quint32 command, const QVariantList& results, QByteArray* body)
{
    body->resize(kResponseBodySize);
    SPackContext context;
    PackContextInit(&context, reinterpret_cast<std::uint8_t*>(body->data()), kResponseBodySize, nullptr);
    PackUnsigned(&context, command);
    for (const QVariant& value : results) {
        switch (int(value.type())) {
        case QMetaType::Bool:
            PackBoolean(&context, value.toBool());
            break;
        case QMetaType::Int:
        case QMetaType::LongLong:
            PackSigned(&context, value.toLongLong());
            break;
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            PackUnsigned(&context, value.toULongLong());
            break;
        case QMetaType::QString:
            packText(&context, value.toString());
            break;
        case QMetaType::QStringList: {
            const QStringList texts = value.toStringList();
            PackArraySize(&context, std::uint32_t(texts.size()));
            for (const QString& text : texts)
                packText(&context, text);
            break;
        }
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            PackArraySize(&context, std::uint32_t(bytes.size()));
            PackBin(&context, bytes.constData(), std::uint32_t(bytes.size()));
            break;
        }
        case QMetaType::Char:
            qDebug("Can't pack type of char!");
            break;
        default:
            qDebug("Can't pack unhandled type!");
            break;
        }
    }
    if (context.status != kMsgOk)
        return false;
    body->resize(int(context.current - context.start));
    return true;
}

QByteArray frame(const QByteArray& body)
{
    std::uint8_t header[8];
    SPackContext context;
    PackContextInit(&context, header, sizeof header, nullptr);
    PackInsert(&context, kMarker, 4);
    PackUnsigned(&context, std::uint64_t(body.size()));
    QByteArray framed(reinterpret_cast<const char*>(header), int(context.current - context.start));
    return framed + body;
}

qint64 toNumber(const QVariant& value, bool* ok)
{
    bool converted = true;
    qint64 number = 0;
    switch (int(value.type())) {
    case QMetaType::Bool:
        number = value.toBool() ? 1 : 0;
        break;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        number = value.toLongLong();
        break;
    case QMetaType::QString:
        number = value.toString().toLongLong(&converted);
        if (!converted)
            number = 0;
        break;
    default:
        converted = false;
        break;
    }
    if (ok != nullptr)
        *ok = converted;
    return number;
}

QString toText(const QVariant& value)
{
    if (value.type() == QVariant::ByteArray)
        return QString::fromLatin1(value.toByteArray());
    return value.toString();
}

namespace {

QByteArray notice(const char* tag)
{
    QByteArray bytes(48, '\0');
    std::memcpy(bytes.data(), tag, 4);
    return bytes;
}

}  // namespace

QByteArray dataNotice(int handle, quint64 address)
{
    QByteArray bytes = notice("DaTa");
    qToLittleEndian<qint32>(handle, bytes.data() + 8);
    qToLittleEndian<quint64>(address, bytes.data() + 16);
    return bytes;
}

QByteArray disconnectNotice(int index, const QString& name, const QString& addressText)
{
    QByteArray bytes = notice("DiSc");
    qToLittleEndian<qint32>(index, bytes.data() + 8);
    const QByteArray latin1 = name.toLatin1().left(15);
    std::memcpy(bytes.data() + 12, latin1.constData(), latin1.size());
    const QByteArray address = addressText.toLatin1().left(17);
    std::memcpy(bytes.data() + 28, address.constData(), address.size());
    return bytes;
}

QByteArray shortNotice(const char* tag)
{
    return notice(tag).left(16);
}

QByteArray endNotice()
{
    return QByteArray("DiSc", 4);
}

quint16 noticePort(quint16 clientPort)
{
    return quint16(clientPort + 1);
}

}  // namespace ServerWire

#include "bluetooth_service_info.h"

#include <QBluetoothServiceDiscoveryAgent>
#include <QBluetoothServiceInfo>
#include <QBluetoothUuid>
#include <QEventLoop>
#include <QTimer>

QUuid BluetoothServiceInfo::fullUuid(quint32 shortUuid)
{
    return QUuid(shortUuid, 0x0000, 0x1000, 0x80, 0x00, 0x00, 0x80, 0x5F, 0x9B, 0x34, 0xFB);
}

namespace {

QString uuidText(const QUuid& uuid)
{
    return uuid.toString().toUpper();
}

}  // namespace

QVariant BluetoothServiceInfo::elementValue(const SSdpElement& element)
{
    switch (element.type) {
    case SSdpElement::Unsigned:
        if (element.bits <= 16)
            return int(element.value);
        if (element.bits == 32)
            return uint(element.value);
        if (element.bits == 64)
            return quint64(element.value);
        return {};
    case SSdpElement::Signed:
        if (element.bits <= 32)
            return int(qint32(element.value));
        if (element.bits == 64)
            return qint64(element.value);
        return {};
    case SSdpElement::Uuid:
        if (element.bits == 16 || element.bits == 32)
            return uuidText(fullUuid(quint32(element.value)));
        if (element.bits == 128 && element.bytes.size() == 16)
            return uuidText(QUuid::fromRfc4122(element.bytes));
        return {};
    case SSdpElement::Text:
        return QString::fromLatin1(QByteArray(element.bytes).replace('\0', QByteArray()));
    case SSdpElement::Boolean:
        return element.value != 0;
    case SSdpElement::Url:
        return QString::fromLatin1(element.bytes);
    case SSdpElement::Sequence:
    case SSdpElement::Alternative: {
        Sequence list;
        for (const SSdpElement& item : element.items)
            list << elementValue(item);
        return list;
    }
    default:
        return {};
    }
}

QUuid BluetoothServiceInfo::serviceUuid() const
{
    return QUuid(attribute(ServiceId).toString());
}

QList<QUuid> BluetoothServiceInfo::serviceClassUuids() const
{
    QList<QUuid> uuids;
    for (const QVariant& item : attribute(ServiceClassIds).toList())
        uuids << QUuid(item.toString());
    return uuids;
}

BluetoothServiceInfo::Sequence BluetoothServiceInfo::protocolDescriptor(const QUuid& protocol) const
{
    for (const QVariant& descriptor : attribute(ProtocolDescriptorList).toList()) {
        Sequence items = descriptor.toList();
        if (!items.isEmpty() && QUuid(items.first().toString()) == protocol) {
            items.removeFirst();
            return items;
        }
    }
    return {};
}

int BluetoothServiceInfo::serverChannel() const
{
    const Sequence rfcomm = protocolDescriptor(fullUuid(0x0003));
    return rfcomm.isEmpty() ? -1 : rfcomm.first().toInt();
}

namespace {

QVariant fromQtValue(const QVariant& value)
{
    if (value.canConvert<QBluetoothUuid>() && value.userType() == qMetaTypeId<QBluetoothUuid>())
        return uuidText(value.value<QBluetoothUuid>());
    if (value.userType() == qMetaTypeId<QBluetoothServiceInfo::Sequence>()) {
        QVariantList list;
        for (const QVariant& item : value.value<QBluetoothServiceInfo::Sequence>())
            list << fromQtValue(item);
        return list;
    }
    if (value.userType() == qMetaTypeId<QBluetoothServiceInfo::Alternative>()) {
        QVariantList list;
        for (const QVariant& item : value.value<QBluetoothServiceInfo::Alternative>())
            list << fromQtValue(item);
        return list;
    }
    if (value.type() == QVariant::String)
        return value.toString().remove(QChar('\0'));
    if (value.type() == QVariant::UInt && value.toUInt() <= 0xFFFF)
        return int(value.toUInt());
    return value;
}

}  // namespace

BluetoothServiceInfo BluetoothServiceInfo::fromQt(const QBluetoothServiceInfo& info)
{
    BluetoothServiceInfo record;
    for (quint16 id : info.attributes())
        record.setAttribute(id, fromQtValue(info.attribute(id)));
    return record;
}

QList<BluetoothServiceInfo> BluetoothServiceInfo::discoverServices(const BluetoothAddress& address)
{
    QBluetoothServiceDiscoveryAgent agent;
    if (!agent.setRemoteAddress(QBluetoothAddress(address.toUInt64())))
        return {};
    QEventLoop loop;
    QObject::connect(&agent, &QBluetoothServiceDiscoveryAgent::finished, &loop, &QEventLoop::quit);
    QObject::connect(&agent, QOverload<QBluetoothServiceDiscoveryAgent::Error>::of(&QBluetoothServiceDiscoveryAgent::error),
                     &loop, [&loop](QBluetoothServiceDiscoveryAgent::Error error) {
                         qDebug("BluetoothServiceInfo::discoverServices - classic service discovery error %d",
                                int(error));
                         loop.quit();
                     });
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    agent.start(QBluetoothServiceDiscoveryAgent::FullDiscovery);
    loop.exec();
    QList<BluetoothServiceInfo> records;
    for (const QBluetoothServiceInfo& service : agent.discoveredServices())
        records << fromQt(service);
    if (records.isEmpty())
        qWarning("[%s] no services discovered, reason is %s", qPrintable(address.toString()),
                 qPrintable(agent.errorString()));
    return records;
}

int BluetoothServiceInfo::serialPortChannel(const BluetoothAddress& address)
{
    int first = 0;
    for (const BluetoothServiceInfo& record : discoverServices(address)) {
        const int channel = record.serverChannel();
        if (channel <= 0)
            continue;
        if (record.serviceClassUuids().contains(fullUuid(0x1101)))
            return channel;
        if (first == 0)
            first = channel;
    }
    return first;
}

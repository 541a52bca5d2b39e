#include "server_command_handler.h"

#include "server_wire.h"

#include "bluetooth/wrapper/bluetooth_address.h"
#include "bluetooth/wrapper/bt_interface.h"

#include <QDebug>
#include <QStringList>

namespace {

struct SCommand {
    int number;
    const char* name;
    int arguments;  // values after the command number
};

constexpr SCommand kCommands[] = {
    {1000, "MgrIsBTAvailable", 0}, {1001, "MgrStartStop", 1},   {1002, "MgrDevList", 1},
    {1003, "MgrDevInfo", 2},       {1004, "MgrLastError", 1},   {1005, "MgrGetDevice", 2},
    {1006, "DevPair", 2},          {1007, "DevConnect", 2},     {1008, "DevBytesAvailable", 1},
    {1009, "DevRead", 3},          {1010, "DevWrite", 4},       {1011, "DevPurge", 1},
    {1012, "DevServiceList", 1},   {1013, "DevCharsList", 2},   {1014, "DevReadChars", 3},
    {1015, "DevWriteChars", 5},    {1016, "MgrDoScan", 1},      {1017, "MgrShutdown", 1},
    {1018, "MgrRemoveDevice", 1},
};

const SCommand* findCommand(int number)
{
    for (const SCommand& command : kCommands)
        if (command.number == number)
            return &command;
    return nullptr;
}

QString addressText(quint64 address)
{
    return BluetoothAddress(address).toString();
}

}  // namespace

ServerCommandHandler::ServerCommandHandler(BTInterface* plugin, QObject* parent)
    : QObject(parent), m_pBTInterface(plugin)
{
}


qint64 ServerCommandHandler::number(int i) const
{
    return ServerWire::toNumber(m_arguments.value(i));
}

QString ServerCommandHandler::text(int i) const
{
    return ServerWire::toText(m_arguments.value(i));
}

bool ServerCommandHandler::CommandHandler(int clientId, const QByteArray& request, QByteArray* response, int* status)
{
    response->clear();
    m_results.clear();
    m_arguments = ServerWire::decodeRequestBody(request);
    quint32 command = 0;
    int result = kBtOk;
    if (m_arguments.isEmpty()) {
        qDebug("CommandHandler: no call arguments");
        result = kBtBadArgument;
    } else {
        bool isNumber = false;
        const qint64 value = ServerWire::toNumber(m_arguments.at(0), &isNumber);
        command = isNumber ? quint32(value) : 0;
        const SCommand* entry = isNumber ? findCommand(int(value)) : nullptr;
        if (entry == nullptr) {
            qDebug("CommandHandler: invalid command %u", command);
            result = kBtBadRequest;
        } else {
            m_clientId = clientId;
            qInfo("CommandHandler: command %u (%s) from client %d", command, entry->name, clientId);
            if (m_arguments.size() != entry->arguments + 1) {
                qDebug("CommandHandler: invalid request %u", command);
                result = kBtBadRequest;
            } else {
                result = run(entry->number);
            }
        }
    }
    if (result != kBtOk)
        m_results = QVariantList{quint32(result)};
    QByteArray body;
    if (!ServerWire::encodeResponseBody(command, m_results, &body)) {
        // Results that do not fit are an error, never a success without them.
        qDebug("CommandHandler: response to %u does not fit", command);
        result = kBtResponseTooLarge;
        ServerWire::encodeResponseBody(command, QVariantList{quint32(result)}, &body);
    }
    *response = ServerWire::frame(body);
    *status = result;
    return true;
}

int ServerCommandHandler::deviceIndexForInfo(int flags, const QString& key)
{
    if (flags & 0x80)
        return m_pBTInterface->findDeviceByAddress(key);
    if (flags & 0x100)
        return m_pBTInterface->findDeviceByName(key);
    bool ok = false;
    const int index = key.toInt(&ok);
    return ok ? index : 0;
}

int ServerCommandHandler::run(int command)
{
    BTInterface* bt = m_pBTInterface;
    int status = kBtOk;
    QVariantList results;
    auto connected = [&](int index) { return bt->isDeviceConnected(index); };
    switch (command) {
    case 1000:
        results << bt->isLocalRadioValid();
        break;
    case 1001:
        status = kBtNotSupported;
        break;
    case 1002: {
        const qint64 mode = number(1);
        qDebug("MgrGetDevList: requesting %s", mode != 0 ? "all" : "count");
        if (mode == 0) {
            results << bt->validDeviceCount(m_clientId);
        } else if (mode == 1) {
            const QStringList list = bt->deviceList(m_clientId);
            if (list.isEmpty())
                results << 0;
            else
                results << QVariant(list);
        } else {
            status = kBtBadArgument;
        }
        break;
    }
    case 1003: {
        const int flags = int(number(1));
        const int index = deviceIndexForInfo(flags, text(2));
        qDebug("MgrGetDevInfo: requesting %d from %d", flags, index);
        if (index < 0) {
            status = kBtBadArgument;
            break;
        }
        QStringList texts;
        if (flags & 0x01)
            texts << bt->deviceName(index);
        if (flags & 0x02)
            texts << addressText(bt->deviceAddress(index));
        if (flags & 0x04)
            texts << QStringLiteral("1536");
        if (flags & 0x08)
            texts << (bt->isDeviceInRange(index) ? "1" : "0");
        if (flags & 0x10)
            texts << (bt->isDevicePaired(index) ? "1" : "0");
        if (flags & 0x20)
            texts << (bt->isDeviceConnected(index) ? "1" : "0");
        if (flags & 0x40)
            texts << QString::number(bt->lastError());
        results << QVariant(texts);
        break;
    }
    case 1004:
        qDebug("MgrGetLastError: from %d", int(number(1)));
        results << QVariant(QStringList{QString::number(bt->lastError())});
        break;
    case 1005: {
        const qint64 mode = number(1);
        const QString key = text(2);
        qDebug("MgrGetDevice: requesting %d using %s", int(mode), qPrintable(key));
        int index = -1;
        if (mode == 0) {
            bool ok = false;
            const uint value = key.toUInt(&ok);
            if (ok && bt->deviceAddress(int(value)) != 0)
                index = int(value);
        } else if (mode == 1) {
            index = bt->findDeviceByAddress(key);
        } else if (mode == 2) {
            index = bt->findDeviceByName(key);
        }
        if (index < 0)
            status = kBtBadArgument;
        else
            results << index;
        break;
    }
    case 1006: {
        const int index = int(number(1));
        const qint64 operation = number(2);
        qDebug("MgrDevicePair: requesting %d for %d", int(operation), index);
        bool done = false;
        if (operation == 0 || operation == 1)
            done = bt->pairing(index, operation == 0);
        if (done)
            results << true;
        else
            status = kBtPairFailed;
        break;
    }
    case 1007: {
        const int index = int(number(1));
        const qint64 operation = number(2);
        qDebug("MgrDeviceConnect: requesting %s for handle %d", operation == 0 ? "connect" : "disconnect", index);
        if (operation == 0) {
            if (connected(index)) {
                status = kBtAlreadyConnected;
                break;
            }
            const int handle = bt->openSocket(m_clientId, index);
            qDebug("MgrDeviceConnect: m_pBTInterface->openSocket() returned %d", handle);
            if (handle >= 0)
                results << handle << bt->deviceName(index) << addressText(bt->deviceAddress(index));
            else
                status = kBtConnectFailed;
        } else if (operation == 1) {
            if (!connected(index)) {
                status = kBtNotConnected;
                break;
            }
            const bool closed = bt->closeSocket(m_clientId, index);
            status = closed ? int(kBtOk) : bt->lastError();
            results << closed;
        } else {
            status = kBtNotSupported;
        }
        break;
    }
    case 1008: {
        const int index = int(number(1));
        qDebug("MgrDeviceBytesAvailable: for %d", index);
        if (!connected(index)) {
            status = kBtNotConnected;
            break;
        }
        const int n = bt->socketBytesAvailable(m_clientId, index);
        status = bt->lastError();
        results << quint32(n);
        break;
    }
    case 1009: {
        const int index = int(number(1));
        const qint64 count = number(3);
        qDebug("MgrDeviceRead: reading %u for %d", unsigned(count), index);
        if (!connected(index)) {
            status = kBtNotConnected;
            break;
        }
        // Never more than one response holds; the rest waits for the next read.
        const int wanted = int(qBound<qint64>(0, count, ServerWire::kMaxReadPayload));
        QByteArray data;
        const int got = bt->readSocket(m_clientId, index, &data, wanted, int(number(2)));
        qDebug("MgrDeviceRead: got %u", unsigned(got));
        status = bt->lastError();
        results << data;
        break;
    }
    case 1010: {
        const int index = int(number(1));
        qDebug("MgrDeviceWrite: writing %u to %d", unsigned(number(3)), index);
        if (!connected(index)) {
            status = kBtNotConnected;
            break;
        }
        const int n = bt->writeSocket(m_clientId, index, m_arguments.value(4).toByteArray(), int(number(2)));
        status = bt->lastError();
        qDebug("MgrDeviceWrite: sent %d, error %d", n, status);
        results << n;
        break;
    }
    case 1011: {
        const int index = int(number(1));
        qDebug("MgrDevicePurge: for %d", index);
        if (!connected(index)) {
            status = kBtNotConnected;
            break;
        }
        const bool purged = bt->purgeSocket(m_clientId, index);
        status = bt->lastError();
        results << purged;
        break;
    }
    case 1012:
    case 1013: {
        const int index = int(number(1));
        QStringList* list = nullptr;
        if (command == 1012) {
            qDebug("MgrDeviceServiceList: requesting %d", index);
            status = bt->GetServicesList(index, &list);
        } else {
            qDebug("MgrDeviceCharactristicsList: requesting %d, %s", index, qPrintable(text(2)));
            status = bt->GetCharacteristicsList(index, text(2), &list);
        }
        if (list == nullptr || list->isEmpty()) {
            results << 0;
        } else {
            results << list->size();
            for (const QString& uuid : *list)
                results << uuid;
        }
        delete list;
        break;
    }
    case 1014: {
        const int index = int(number(1));
        qDebug("MgrDeviceReadCharactristic: requesting %d, %s, %s", index, qPrintable(text(2)), qPrintable(text(3)));
        QByteArray data;
        status = bt->ReadCharacteristic(index, text(2), text(3), &data);
        results << data;
        break;
    }
    case 1015: {
        const int index = int(number(1));
        const QByteArray value = m_arguments.value(5).toByteArray();
        qDebug("MgrDeviceWriteCharactristic: requesting %d, %s, %s, %u, %s", index, qPrintable(text(2)),
               qPrintable(text(3)), unsigned(number(4)), value.toHex().constData());
        status = bt->WriteCharacteristic(index, text(2), text(3), value);
        results << true;
        break;
    }
    case 1016:
        qDebug("MgrManagerDoscan: requesting Bluetooth scan");
        emit MgrRequestBTScan();
        results << true;
        break;
    case 1017:
        qDebug("MgrManagerShutdown: requesting Bluetooth server shutdown");
        emit MgrRequestShutdown();
        results << true;
        break;
    case 1018: {
        const QString address = text(1);
        qDebug("MgrRemoveDevice: requesting %s", qPrintable(address));
        if (bt->removeDeviceByAddress(address))
            results << -1;
        else
            status = kBtBadArgument;
        break;
    }
    default:
        status = kBtBadRequest;
        break;
    }
    m_results.clear();
    m_results << status;
    m_results << results;
    return status;
}

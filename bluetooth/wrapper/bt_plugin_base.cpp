#include "bt_plugin_base.h"

#include "master_device_list.h"

#include <QDebug>

BTPluginBase::BTPluginBase(QObject* parent) : QObject(parent)
{
    qRegisterMetaType<BluetoothDeviceInfo>("BluetoothDeviceInfo");
}

BTPluginBase::~BTPluginBase()
{
    // Connections the server did not close go with their table.
    for (BTDeviceSocket* socket : m_sockets)
        delete socket;
}

void BTPluginBase::setServiceDialog(BTServiceHost* dialog)
{
    m_pServiceDialog = dialog;
    if (dialog != nullptr) {
        m_pDeviceList = dialog->deviceList();
        m_iBleScanTime = dialog->bleScanTime();
    }
}

bool BTPluginBase::isValidDevice(int index) const
{
    return m_pDeviceList != nullptr && m_pDeviceList->findByIndex(index).isValid();
}

int BTPluginBase::lastErrorForDevice(int, int index)
{
    return isValidDevice(index) ? m_iLastError : int(kBtInvalidDevice);
}

int BTPluginBase::validDeviceCount(int)
{
    return int(validDevices().size());
}

QVector<QPair<int, BluetoothDeviceInfo>> BTPluginBase::validDevices() const
{
    QVector<QPair<int, BluetoothDeviceInfo>> devices;
    const int count = m_pDeviceList != nullptr ? m_pDeviceList->count() : 0;
    for (int i = 0; i < count; ++i) {
        BluetoothDeviceInfo info = m_pDeviceList->findByIndex(i);
        if (info.isValid())
            devices.append(qMakePair(i, std::move(info)));
    }
    return devices;
}

QStringList BTPluginBase::deviceList(int)
{
    QStringList texts;
    for (const auto& entry : validDevices()) {
        const BluetoothDeviceInfo& info = entry.second;
        QString kind;
        if (isDeviceConnected(entry.first)) {
            kind = "X";
        } else {
            if (info.coreConfigurations() & BluetoothDeviceInfo::Classic)
                kind += "C";
            if (listsLowEnergy() && (info.coreConfigurations() & BluetoothDeviceInfo::LowEnergy))
                kind += "L";
        }
        const QString state = info.serviceUuidsCompleteness() == BluetoothDeviceInfo::Unavailable ? "0" : "1";
        texts << info.address().toString() + "," + info.name() + "," + kind + state;
    }
    return texts;
}

int BTPluginBase::findDeviceByName(QString name)
{
    return m_pDeviceList != nullptr ? m_pDeviceList->indexOfName(name) : -1;
}

int BTPluginBase::findDeviceByAddress(QString address)
{
    return m_pDeviceList != nullptr ? m_pDeviceList->indexOfAddress(address) : -1;
}

bool BTPluginBase::removeDeviceByAddress(QString address)
{
    const int index = findDeviceByAddress(address);
    if (index < 0) {
        qDebug("%s::removeDeviceByAddress - address %s not in master list", metaObject()->className(),
               qPrintable(address));
        return false;
    }
    if (!isValidDevice(index)) {
        qDebug("%s::removeDeviceByAddress - address %s, index %d not valid", metaObject()->className(),
               qPrintable(address), index);
        return false;
    }
    const int handle = m_deviceToHandle.value(index, -1);
    if (handle >= 0)
        closeSocket(m_handleToClient.value(handle, 0), index);
    else if (removesOnlyConnectedDevices())
        return false;
    return m_pDeviceList->removeDevice(index);
}

QString BTPluginBase::deviceName(int index)
{
    const BluetoothDeviceInfo info = m_pDeviceList != nullptr ? m_pDeviceList->findByIndex(index) : BluetoothDeviceInfo();
    return info.isValid() ? info.name() : invalidDeviceName();
}

quint64 BTPluginBase::deviceAddress(int index)
{
    const BluetoothDeviceInfo info = m_pDeviceList != nullptr ? m_pDeviceList->findByIndex(index) : BluetoothDeviceInfo();
    return info.isValid() ? info.address().toUInt64() : 0;
}

int BTPluginBase::deviceCoreConfigurations(int index)
{
    const BluetoothDeviceInfo info = m_pDeviceList != nullptr ? m_pDeviceList->findByIndex(index) : BluetoothDeviceInfo();
    return info.isValid() ? info.coreConfigurations() : 0;
}

bool BTPluginBase::isDeviceInRange(int index)
{
    const BluetoothDeviceInfo info = m_pDeviceList != nullptr ? m_pDeviceList->findByIndex(index) : BluetoothDeviceInfo();
    return info.isValid() && info.serviceUuidsCompleteness() != BluetoothDeviceInfo::Unavailable;
}

bool BTPluginBase::isDevicePaired(int index)
{
    return isValidDevice(index) && isAddressPaired(deviceAddress(index));
}

bool BTPluginBase::isDeviceConnected(int index)
{
    return isValidDevice(index) && m_deviceToHandle.contains(index);
}

QStringList BTPluginBase::deviceNames(int flags)
{
    QStringList texts;
    for (const auto& entry : validDevices()) {
        const BluetoothDeviceInfo& info = entry.second;
        QString text;
        if (flags & 1)
            text = info.name();
        if (flags & 2)
            text += (text.isEmpty() ? QString() : QStringLiteral(", ")) + info.address().toString();
        texts << text;
    }
    return texts;
}

bool BTPluginBase::isClientAllowed(int clientId, int index) const
{
    if (!isValidDevice(index))
        return true;
    const int handle = m_deviceToHandle.value(index, -1);
    if (handle < 0)
        return true;
    // The client that opened the connection, also when it opened others
    // after it.
    return m_handleToClient.value(handle, -1) == clientId;
}

BTDeviceSocket* BTPluginBase::allowedSocket(int clientId, int index)
{
    const int handle = m_deviceToHandle.value(index, -1);
    if (!isClientAllowed(clientId, index) || handle < 0 || handle >= m_sockets.size() || m_sockets[handle] == nullptr) {
        m_iLastError = kBtInvalidDevice;
        return nullptr;
    }
    return m_sockets[handle];
}

int BTPluginBase::registerSocket(int clientId, int index, BTDeviceSocket* socket)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    int handle = m_sockets.indexOf(nullptr);
    if (handle < 0) {
        handle = m_sockets.size();
        m_sockets.push_back(socket);
    } else {
        m_sockets[handle] = socket;
    }
    m_deviceToHandle[index] = handle;
    m_handleToDevice[handle] = index;
    m_clientToHandle[clientId] = handle;
    m_handleToClient[handle] = clientId;
    connect(socket, &QIODevice::readyRead, this, &BTPluginBase::onIncomingSocketData);
    connect(socket, &BTDeviceSocket::disconnected, this, &BTPluginBase::onSocketDisconnected);
    return handle;
}

void BTPluginBase::releaseHandle(int handle, int index)
{
    BTDeviceSocket* socket = m_sockets[handle];
    const bool classic = socket->isClassic();
    if (socket->socketState() == BTDeviceSocket::Connected) {
        socket->write(kCloseMarker, 8);
        socket->waitForBytesWritten(1);
    }
    disconnect(socket, nullptr, this, nullptr);
    socket->close();
    delete socket;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_sockets[handle] = nullptr;
        m_deviceToHandle.remove(index);
        m_handleToDevice.remove(handle);
        const int client = m_handleToClient.value(handle, 0);
        if (m_clientToHandle.value(client, -1) == handle)
            m_clientToHandle.remove(client);
        m_handleToClient.remove(handle);
    }
    qDebug("Removed handle %d for device %d", handle, index);
    if (classic) {
        const bool unpaired = pairing(index, false);
        qDebug("%s::closeSocket - UnPairing = %s", metaObject()->className(), unpaired ? "worked" : "failed");
    }
    m_iLastError = kBtOk;
}

bool BTPluginBase::closeSocket(int clientId, int index)
{
    qDebug("%s::closeSocket: client %d, index %d", metaObject()->className(), clientId, index);
    if (allowedSocket(clientId, index) != nullptr)
        releaseHandle(m_deviceToHandle.value(index), index);
    qDebug("%s::closeSocket: returning %d", metaObject()->className(), m_iLastError);
    return m_iLastError == kBtOk;
}

bool BTPluginBase::closeAllSockets(int)
{
    m_iLastError = kBtOk;
    qDebug("%s::closeAllSockets() closing %d sockets", metaObject()->className(), int(m_deviceToHandle.size()));
    const QList<int> devices = m_deviceToHandle.keys();
    for (auto it = devices.crbegin(); it != devices.crend(); ++it) {
        const int handle = m_deviceToHandle.value(*it);
        if (handle < 0 || handle >= m_sockets.size() || m_sockets[handle] == nullptr) {
            m_iLastError = kBtInvalidDevice;
            continue;
        }
        releaseHandle(handle, *it);
    }
    return m_iLastError == kBtOk;
}

int BTPluginBase::socketBytesAvailable(int clientId, int index)
{
    BTDeviceSocket* socket = allowedSocket(clientId, index);
    if (socket == nullptr)
        return 0;
    m_iLastError = kBtOk;
    return int(socket->bytesAvailable());
}

int BTPluginBase::readSocket(int clientId, int index, QByteArray* out, int maxSize, int)
{
    BTDeviceSocket* socket = allowedSocket(clientId, index);
    if (socket == nullptr)
        return 0;
    const quint64 wanted = qMin<quint64>(quint64(unsigned(maxSize)), quint64(socket->bytesAvailable()));
    *out = socket->read(qint64(wanted));
    if (!out->isEmpty())
        m_iLastError = kBtOk;
    return out->size();
}

int BTPluginBase::writeSocket(int clientId, int index, const QByteArray& data, int)
{
    BTDeviceSocket* socket = allowedSocket(clientId, index);
    if (socket == nullptr)
        return 0;
    const qint64 written = socket->write(data);
    socket->waitForBytesWritten(1);
    if (written == 0)
        return 0;
    if (written < 0) {
        // A failed write is a failure, not a success of -1 bytes.
        m_iLastError = kBtNotConnected;
        return -1;
    }
    m_iLastError = kBtOk;
    m_pDeviceList->touch(index);
    return int(written);
}

bool BTPluginBase::purgeSocket(int clientId, int index)
{
    BTDeviceSocket* socket = allowedSocket(clientId, index);
    if (socket == nullptr)
        return false;
    socket->readAll();
    m_iLastError = kBtOk;
    return true;
}

int BTPluginBase::GetServicesList(int index, QStringList** out)
{
    if (!isValidDevice(index)) {
        m_iLastError = kBtInvalidDevice;
        return m_iLastError;
    }
    const QList<QUuid> uuids = m_pDeviceList->findByIndex(index).serviceUuids();
    qDebug("%s::GetServicesList - found %d services", metaObject()->className(), int(uuids.size()));
    auto* list = new QStringList;
    list->reserve(uuids.size());
    for (const QUuid& uuid : uuids) {
        list->append(uuid.toString().toUpper());
        qDebug("%s::GetServicesList - [%d] %s", metaObject()->className(), int(list->size() - 1),
               qPrintable(list->back()));
    }
    *out = list;
    m_iLastError = kBtOk;
    return kBtOk;
}

bool BTPluginBase::placeSender(const char* slot, int* handle, int* index, quint64* address)
{
    QObject* from = sender();
    if (from == nullptr) {
        qDebug("%s::%s - invalid sender!", metaObject()->className(), slot);
        return false;
    }
    auto* socket = qobject_cast<BTDeviceSocket*>(from);
    if (socket == nullptr) {
        qDebug("%s::%s - non IODevice sender!", metaObject()->className(), slot);
        return false;
    }
    // A freed handle holds null: only a socket of the table is placed.
    *handle = m_sockets.indexOf(socket);
    if (*handle < 0) {
        qDebug("%s::%s - socket not in list!", metaObject()->className(), slot);
        return false;
    }
    *index = m_handleToDevice.value(*handle, 0);
    *address = m_pDeviceList->findByIndex(*index).address().toUInt64();
    qDebug("%s::%s - Socket Handle %d, Address %16llx", metaObject()->className(), slot, *handle, *address);
    return true;
}

void BTPluginBase::onIncomingSocketData()
{
    int handle = 0;
    int index = 0;
    quint64 address = 0;
    if (!placeSender("onIncomingSocketData", &handle, &index, &address))
        return;
    emit deviceDataReceived(handle, address);
    m_pDeviceList->touch(index);
}

void BTPluginBase::onSocketDisconnected()
{
    int handle = 0;
    int index = 0;
    quint64 address = 0;
    if (placeSender("onSocketDisconnected", &handle, &index, &address))
        emit deviceDisconnected(index, address);
}

/*
 * Stands in for the Bluetooth hardware with one instance for the whole process, so its state
 * passes from test to test unless reset is called. Tests set devices, pairing and incoming data by
 * address; sockets register under an address, receive queued events and have their writes
 * recorded. One mutex guards the device list and the maps.
 */
#include "fake_bluetooth_stack.h"

#include "fake_device_socket.h"

#include "bluetooth/wrapper/bluetooth_address.h"

#include <QMetaObject>
#include <QSettings>

FakeBluetoothStack& FakeBluetoothStack::instance()
{
    static FakeBluetoothStack stack;
    return stack;
}

void FakeBluetoothStack::reset()
{
    radioValid = true;
    supportsBLE = true;
    openSocketCalls = pairingCalls = 0;
    bleDiscoveries = classicDiscoveries = serviceDiscoveries = 0;
    connectRefusals = 0;
    blockReads = false;
    pairingWaitMs = 0;
    // Uses up leftover permits, so that a release from an earlier test cannot let a later blocked
    // read through.
    while (readGate.tryAcquire()) {
    }
    std::lock_guard<std::mutex> guard(m_mutex);
    m_devices.clear();
    m_paired.clear();
    m_written.clear();
}

void FakeBluetoothStack::loadScript(const QString& iniPath)
{
    QSettings script(iniPath, QSettings::IniFormat);
    radioValid = script.value("Radio/Valid", true).toBool();
    supportsBLE = script.value("Plugin/BLE", true).toBool();
    QVector<SFakeDevice> devices;
    const int count = script.value("Devices/Count", 0).toInt();
    for (int i = 0; i < count; ++i) {
        script.beginGroup(QString("Device_%1").arg(i));
        SFakeDevice device;
        device.name = script.value("Name").toString();
        device.address = BluetoothAddress(script.value("Address").toString()).toUInt64();
        device.configurations = script.value("Config", 2).toInt();
        device.completeness = script.value("Completeness", 0).toInt();
        device.persona = script.value("Persona").toString();
        script.endGroup();
        devices << device;
    }
    // Replaces the whole list; a script without Devices/Count therefore leaves no devices.
    setDevices(devices);
}

void FakeBluetoothStack::setDevices(const QVector<SFakeDevice>& devices)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_devices = devices;
}

QVector<SFakeDevice> FakeBluetoothStack::devices() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_devices;
}

bool FakeBluetoothStack::isPaired(quint64 address) const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    // value() answers false for an unknown address without adding an entry, which a const method
    // could not do.
    return m_paired.value(address, false);
}

void FakeBluetoothStack::setPaired(quint64 address, bool paired)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_paired[address] = paired;
}

void FakeBluetoothStack::deliver(quint64 address, const QByteArray& bytes)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    QPointer<FakeDeviceSocket> socket = m_sockets.value(address);
    // With no socket at the address the bytes are dropped. The call must stay queued: it then runs
    // in the socket's own thread after this lock is released, whereas a direct one that came back
    // into recordWrite would deadlock.
    if (socket)
        QMetaObject::invokeMethod(socket, "onDelivered", Qt::QueuedConnection, Q_ARG(QByteArray, bytes));
}

void FakeBluetoothStack::dropLink(quint64 address)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    QPointer<FakeDeviceSocket> socket = m_sockets.value(address);
    if (socket)
        QMetaObject::invokeMethod(socket, "onLinkDropped", Qt::QueuedConnection);
}

QByteArray FakeBluetoothStack::written(quint64 address) const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_written.value(address);
}

void FakeBluetoothStack::registerSocket(quint64 address, FakeDeviceSocket* socket)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_sockets[address] = socket;
}

void FakeBluetoothStack::unregisterSocket(FakeDeviceSocket* socket)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    // Searches by pointer, not address: if a newer socket has taken over the address, the older
    // one's removal leaves that entry alone.
    for (auto it = m_sockets.begin(); it != m_sockets.end();)
        if (it.value() == socket)
            it = m_sockets.erase(it);
        else
            ++it;
}

void FakeBluetoothStack::recordWrite(quint64 address, const QByteArray& bytes)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    // Writes run together without boundaries: "ab" and then "c" read back as "abc".
    m_written[address] += bytes;
}

/*
 * Answers the plug-in interface from the process-wide FakeBluetoothStack instead of a radio. A
 * discovery copies the matching scripted devices into the master list at once and reports its end
 * through a queued call, so the completion signal and the fall of the running flag need an event
 * loop on the plug-in's thread. A connection is a FakeDeviceSocket entered in the base class's
 * table, and the stack keeps the call counters and pairing states where a test can read them.
 */
#include "fake_bt_plugin.h"

#include "fake_bluetooth_stack.h"
#include "fake_device_socket.h"

#include "bluetooth/wrapper/master_device_list.h"

#include <QEventLoop>
#include <QMetaObject>
#include <QTimer>

FakeBTPlugin::FakeBTPlugin(QObject* parent) : BTPluginBase(parent) {}

bool FakeBTPlugin::isLocalRadioValid()
{
    return FakeBluetoothStack::instance().radioValid;
}

bool FakeBTPlugin::supportsBLE()
{
    return FakeBluetoothStack::instance().supportsBLE;
}

void FakeBTPlugin::storeDevices(int configurationBit)
{
    for (const SFakeDevice& device : FakeBluetoothStack::instance().devices()) {
        // Configurations are bits, so a device scripted with both Classic and LowEnergy is stored
        // by either kind of discovery.
        if (!(device.configurations & configurationBit))
            continue;
        BluetoothDeviceInfo info{BluetoothAddress(device.address), device.name, 0};
        info.setCoreConfigurations(device.configurations);
        info.setServiceUuids({}, device.completeness);
        masterList()->addOrUpdate(info);
    }
}

bool FakeBTPlugin::startBLEDeviceDiscovery()
{
    // A start during a running search returns true here without counting or storing again; the
    // classic and service starts return false in that case.
    if (m_bBLE)
        return true;
    m_bBLE = true;
    ++FakeBluetoothStack::instance().bleDiscoveries;
    storeDevices(BluetoothDeviceInfo::LowEnergy);
    // Queued, so the end is reported after this call has returned. The flag falls before the
    // signal, which lets a slot start the next search.
    QMetaObject::invokeMethod(this, [this] {
        m_bBLE = false;
        emit bleDiscoveryCompleted();
    }, Qt::QueuedConnection);
    return true;
}

bool FakeBTPlugin::startClassicDeviceDiscovery()
{
    if (m_bClassic)
        return false;
    m_bClassic = true;
    ++FakeBluetoothStack::instance().classicDiscoveries;
    storeDevices(BluetoothDeviceInfo::Classic);
    QMetaObject::invokeMethod(this, [this] {
        m_bClassic = false;
        emit classicDiscoveryCompleted();
    }, Qt::QueuedConnection);
    return true;
}

bool FakeBTPlugin::startServiceDiscovery()
{
    if (m_bService)
        return false;
    m_bService = true;
    ++FakeBluetoothStack::instance().serviceDiscoveries;
    QMetaObject::invokeMethod(this, [this] {
        m_bService = false;
        emit serviceDiscoveryCompleted();
    }, Qt::QueuedConnection);
    return true;
}

bool FakeBTPlugin::pairing(int index, bool pair)
{
    // Counted before the index check, so refused calls count too.
    ++FakeBluetoothStack::instance().pairingCalls;
    if (!isValidDevice(index))
        return false;
    if (const int ms = FakeBluetoothStack::instance().pairingWaitMs; ms > 0) {
        // The nested loop keeps handling this thread's events, so other calls can enter the
        // plug-in before the pairing record changes.
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    }
    FakeBluetoothStack::instance().setPaired(deviceAddress(index), pair);
    return true;
}

bool FakeBTPlugin::isAddressPaired(quint64 address)
{
    return FakeBluetoothStack::instance().isPaired(address);
}

int FakeBTPlugin::openSocket(int clientId, int index)
{
    FakeBluetoothStack& stack = FakeBluetoothStack::instance();
    ++stack.openSocketCalls;
    if (!isValidDevice(index)) {
        setLastError(kBtOpenInvalidDevice);
        return -1;
    }
    if (isDeviceConnected(index)) {
        setLastError(kBtAlreadyConnected);
        return -1;
    }
    // Only an open that passed both checks above uses up a refusal: with connectRefusals at 2, two
    // such opens fail and the third connects.
    if (stack.connectRefusals > 0) {
        --stack.connectRefusals;
        setLastError(kBtConnectFailed);
        return -1;
    }
    const quint64 address = deviceAddress(index);
    QString persona;
    // There is no early exit, so the last entry with this address decides; without a match the
    // persona stays empty and writes are only recorded.
    for (const SFakeDevice& device : stack.devices())
        if (device.address == address)
            persona = device.persona;
    const bool classic = deviceCoreConfigurations(index) & BluetoothDeviceInfo::Classic;
    setLastError(kBtOk);
    return registerSocket(clientId, index, new FakeDeviceSocket(address, classic, persona));
}

int FakeBTPlugin::readSocket(int clientId, int index, QByteArray* out, int maxSize, int unused)
{
    FakeBluetoothStack& stack = FakeBluetoothStack::instance();
    // The flag is looked at once, on entry. Clearing it does not wake a read that already waits;
    // that takes a releaseRead(), and a release made beforehand lets a later read straight
    // through.
    if (stack.blockReads)
        stack.readGate.acquire();
    return BTPluginBase::readSocket(clientId, index, out, maxSize, unused);
}

int FakeBTPlugin::GetCharacteristicsList(int index, QString, QStringList** out)
{
    if (!isValidDevice(index)) {
        setLastError(kBtInvalidDevice);
        return kBtInvalidDevice;
    }
    *out = new QStringList{QStringLiteral("{00002A00-0000-1000-8000-00805F9B34FB}")};
    setLastError(kBtOk);
    return kBtOk;
}

int FakeBTPlugin::ReadCharacteristic(int index, QString, QString, QByteArray* out)
{
    if (!isValidDevice(index))
        return kBtInvalidDevice;
    *out = deviceName(index).toLatin1();
    return kBtOk;
}

int FakeBTPlugin::WriteCharacteristic(int index, QString, QString, QByteArray value)
{
    if (!isValidDevice(index))
        return kBtInvalidDevice;
    FakeBluetoothStack::instance().recordWrite(deviceAddress(index), value);
    return kBtOk;
}

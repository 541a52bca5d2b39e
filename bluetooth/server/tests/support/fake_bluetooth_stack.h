#pragma once
// A scripted Bluetooth stack for the server's tests: the devices its
// discoveries find, whether the radio is there, and what happens on each
// device connection (bytes the test delivers, bytes the plug-in writes, or a
// simulated logger that answers). One stack per process, shared by every
// fake plug-in object, as the real stack is.

#include "bluetooth/wrapper/bluetooth_device_info.h"

#include <QByteArray>
#include <QMap>
#include <mutex>
#include <QPointer>
#include <QSemaphore>
#include <QString>
#include <QVector>

#include <atomic>
#include <memory>

class FakeDeviceSocket;

struct SFakeDevice {
    QString name;
    quint64 address = 0;
    int configurations = BluetoothDeviceInfo::Classic;
    int completeness = BluetoothDeviceInfo::Complete;
    // A logger simulator persona ("vek21", "vek21-16", ...) answering what
    // the plug-in writes, "echo" sending it back; empty: the bytes are only
    // recorded.
    QString persona;
};

class FakeBluetoothStack
{
public:
    static FakeBluetoothStack& instance();

    void reset();
    // Reads [Radio] Valid, [Plugin] BLE and [Devices] Count with
    // Device_<n>/Name, Address, Config, Completeness, Persona.
    void loadScript(const QString& iniPath);

    std::atomic<bool> radioValid{true};
    std::atomic<bool> supportsBLE{true};
    std::atomic<int> openSocketCalls{0};
    std::atomic<int> pairingCalls{0};
    std::atomic<int> bleDiscoveries{0};
    std::atomic<int> classicDiscoveries{0};
    std::atomic<int> serviceDiscoveries{0};
    // The next openSocket calls fail.
    std::atomic<int> connectRefusals{0};
    // pairing waits this long in an event loop, as the stack's plug-ins do.
    std::atomic<int> pairingWaitMs{0};
    // readSocket waits for releaseRead() while set.
    std::atomic<bool> blockReads{false};
    QSemaphore readGate;
    void releaseRead() { readGate.release(); }

    void setDevices(const QVector<SFakeDevice>& devices);
    QVector<SFakeDevice> devices() const;
    bool isPaired(quint64 address) const;
    void setPaired(quint64 address, bool paired);

    // Bytes arrive from a device (queued to its socket's thread).
    void deliver(quint64 address, const QByteArray& bytes);
    // The device drops the link.
    void dropLink(quint64 address);
    // What the plug-in wrote to a device.
    QByteArray written(quint64 address) const;

    void registerSocket(quint64 address, FakeDeviceSocket* socket);
    void unregisterSocket(FakeDeviceSocket* socket);
    void recordWrite(quint64 address, const QByteArray& bytes);

private:
    mutable std::mutex m_mutex;
    QVector<SFakeDevice> m_devices;
    QMap<quint64, bool> m_paired;
    QMap<quint64, QByteArray> m_written;
    QMap<quint64, QPointer<FakeDeviceSocket>> m_sockets;
};

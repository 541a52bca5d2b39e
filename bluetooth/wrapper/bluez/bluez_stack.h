#pragma once
// The computer's Bluetooth through BlueZ's D-Bus API on the system bus: the
// default adapter (a powered one is a usable local radio), the devices BlueZ
// knows, a search for more, pairing through our own agent, and removing a
// device. One per process; every call may come from any thread.

#include "bluetooth_radio.h"

#include <QList>
#include <mutex>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class BluezPairingAgent;
class QThread;

struct SBluezDevice {
    QString path;
    quint64 address = 0;
    QString name;
    bool paired = false;
    quint32 classOfDevice = 0;
};

class BluezStack
{
public:
    static constexpr int kPairTimeoutMs = 30000;

    static BluezStack& instance();
    ~BluezStack();

    // The default adapter's object path; empty when there is none.
    QString adapterPath();
    // A powered default adapter; its name and address text.
    bool isRadioValid(QString* name = nullptr, QString* address = nullptr);
    // The devices BlueZ knows under the default adapter.
    QList<SBluezDevice> devices();
    // Searches for ms milliseconds (the inquiry time when -1), then lists
    // the devices.
    QList<SBluezDevice> inquiry(int ms = -1);
    // How long a search lasts (10 s; tests shorten it).
    void setInquiryTime(int ms) { m_inquiryMs = ms; }
    // Pairs (bounded by kPairTimeoutMs; one retry after a search, see
    // BluetoothRadio); true when the device is paired afterwards.
    bool pair(quint64 address);
    bool isPaired(quint64 address);
    // Forgets the device (its pairing with it).
    bool removeDevice(quint64 address);
    QString devicePath(quint64 address);
    QString deviceName(const QString& devicePath);

    // Which names the agent accepts pairing requests for.
    void setNameCheck(std::function<bool(const QString&)> check);
    // Registers our agent with BlueZ (once); false when BlueZ is not there.
    bool registerAgent();
    BluezPairingAgent* agent() const { return m_agent; }

private:
    BluezStack();
    bool pairOnce(quint64 address);

    std::mutex m_lock;
    QThread* m_agentThread = nullptr;
    BluezPairingAgent* m_agent = nullptr;
    bool m_agentRegistered = false;
    std::unique_ptr<BluetoothRadio> m_radio;
    std::atomic<int> m_inquiryMs{10000};
};

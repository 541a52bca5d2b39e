#pragma once
// What the BlueZ plug-ins share beyond the connection table: the local radio,
// pairing and removal through BlueZ, the classic device search and the SDP
// service search on pool threads, and the classic RFCOMM connection, each
// wait with a bound of its own. A plug-in object waits for its searches
// before it goes.

#include "bluetooth_service_info.h"
#include "bluetooth_socket.h"

#include "bluetooth/wrapper/bluetooth_device_info.h"
#include "bluetooth/wrapper/bt_plugin_base.h"

#include <QFuture>
#include <QList>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

class BluezPlugin : public BTPluginBase
{
    Q_OBJECT
public:
    static constexpr int kConnectTimeoutMs = 20000;

    explicit BluezPlugin(QObject* parent = nullptr);
    ~BluezPlugin() override;

    bool isLocalRadioValid() override;
    bool supportsClassic() override { return true; }
    bool isClassicDiscoveryRunning() override { return m_bClassicDiscoveryRunning; }
    bool isServiceDiscoveryRunning() override { return m_bServiceDiscoveryRunning; }
    bool startClassicDeviceDiscovery() override;
    bool startServiceDiscovery() override;
    bool stopClassicDiscovery() override;
    bool stopClassicServiceDiscovery() override;
    bool pairing(int index, bool pair) override;

    // How long a classic search lasts (tests shorten it).
    static void setInquiryTime(int ms);
    // Makes the classic sockets (tests give sockets with connect seams).
    void setClassicSocketMaker(std::function<BluetoothSocket*()> maker) { m_makeClassicSocket = std::move(maker); }
    // The service records a device answers with (the service search; tests
    // replace it).
    using ServiceProbe = std::function<QList<BluetoothServiceInfo>(quint64)>;
    void setServiceProbe(ServiceProbe probe) { m_serviceProbe = std::move(probe); }

signals:
    void classicDeviceFound(BluetoothDeviceInfo info);

public:
    // How the log names a plug-in's searches: the task of each, the stop
    // request's target, and the stack the classic enumeration asks (null
    // when the lines name none).
    struct SSearchWords {
        const char* classicTask;
        const char* classicStopTarget;
        const char* serviceTask;
        const char* serviceDeviceTask;
        const char* serviceQuitTask;
        const char* serviceStopTarget;
        const char* stack;
    };

protected slots:
    void onClassicDeviceFound(BluetoothDeviceInfo info);

private slots:
    // On the plug-in's thread, queued by the searches' pool tasks: the
    // devices the classic search found, each told in the order found; the
    // ends of the two searches.
    void takeFoundDevices();
    void classicSearchEnded();
    void serviceSearchEnded();

protected:
    virtual const SSearchWords& searchWords() const = 0;
    bool isAddressPaired(quint64 address) override;
    // Stores a discovered device by the list's rules; the plug-in's own
    // corrections of the kind of device come first.
    virtual void handleNewDevInfo(BluetoothDeviceInfo info);
    // Pairs through a local device of its own, waiting in an event loop.
    static bool pairWithLocalDevice(quint64 address);
    // Pairs, then opens the RFCOMM connection; the socket or null.
    virtual BTDeviceSocket* openClassic(int index, quint64 address);
public:
    // Waits for the socket's outcome, at most boundMs (kConnectTimeoutMs).
    // The log names each signal and, for a failed attempt, what was
    // missing; trace begins those lines ("VSP " for the low-energy port).
    static bool waitForConnection(BTDeviceSocket* socket, const std::function<void()>& start,
                                  int boundMs = kConnectTimeoutMs, const char* trace = "");
    // The log lines of a registered connection.
    static void traceRegistered(const char* trace, int handle, int index, quint64 address);

protected:

private:
    // A search's start when no search runs (one at a time on the one
    // adapter): its flag set, its stop request cleared and its pool task
    // running; operation names it in the log. Whether it started.
    bool startSearch(const char* operation, std::atomic<bool>* running, std::atomic<bool>* stop, QFuture<void>* task,
                     const std::function<void()>& search);
    // A search's end on the plug-in's thread: its flag cleared, then its
    // signal; slot names it in the log.
    void endSearch(const char* slot, std::atomic<bool>* running, void (BTPluginBase::*completed)());
    // A stop request: the log says whether a search ran to hear it.
    void stopSearch(const char* operation, bool running, const char* target, const char* task,
                    std::atomic<bool>* stop);
    // The searches' pool tasks; they take the words on the plug-in's thread,
    // as the plug-in may be going while they end.
    void classicSearch(const SSearchWords& words);
    void serviceSearch(MasterDeviceList* list, const ServiceProbe& probe, const SSearchWords& words);

    std::atomic<bool> m_bClassicDiscoveryRunning{false};
    std::atomic<bool> m_bServiceDiscoveryRunning{false};
    std::atomic<bool> m_bStopClassic{false};
    std::atomic<bool> m_bStopService{false};
    QFuture<void> m_classicTask;
    QFuture<void> m_serviceTask;
    std::function<BluetoothSocket*()> m_makeClassicSocket;
    ServiceProbe m_serviceProbe;
    // The devices the classic search found, handed over under the lock (the
    // pool task fills it, takeFoundDevices empties it).
    std::mutex m_foundLock;
    QList<BluetoothDeviceInfo> m_found;
};

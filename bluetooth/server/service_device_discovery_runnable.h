#pragma once
// The server's discovery cycle: a low-energy device discovery, a classic
// device discovery and a classic service discovery, one after another, each
// when the plug-in supports it. The first cycle starts StartDelay after the
// runnable starts; later cycles start when a client asks for a scan.
//
// The object belongs to the dialog's thread, where the cycle's steps run on
// single-shot timers; run() only creates the plug-in object on a pool thread
// and keeps that thread's event loop going until the runnable is stopped.

#include <QObject>
#include <QRunnable>

#include <atomic>

class BTInterface;
class BTServiceDialog;

class QServiceDeviceDiscoveryRunnable : public QObject, public QRunnable
{
    Q_OBJECT
public:
    enum State {
        eDiscoIdle = 0,
        eDiscoStartBLE = 1,
        eDiscoBLEComplete = 2,
        eDiscoStartClassic = 3,
        eDiscoClassicComplete = 4,
        eDiscoStartService = 5,
        eDiscoServiceComplete = 6,
        eDiscoAllComplete = 7,
    };

    explicit QServiceDeviceDiscoveryRunnable(BTServiceDialog* dialog);
    ~QServiceDeviceDiscoveryRunnable() override;

    void run() override;
    // Ends the runnable: at once when idle, else after the running
    // discovery has completed.
    void stop();
    int state() const { return m_state; }
    // Called by the dialog for a client's scan request: starts a cycle when
    // none runs.
    void requestScan();
    // run() has returned (or never will start a cycle).
    bool hasEnded() const { return m_bRunEnded; }

signals:
    void finished();
    void deviceListChanged();
    void discoveryTaskCompleted();

public slots:
    void onClassicDiscoveryCompleted();
    void onBleDiscoveryCompleted();
    void onServiceDiscoveryCompleted();

private:
    void discoveryProcess();
    void schedule(int ms);

    BTServiceDialog* m_pDialog;
    std::atomic<BTInterface*> m_pBTInterface{nullptr};
    bool m_bStop = false;
    bool m_bQuit = false;
    std::atomic<int> m_state{eDiscoIdle};
    std::atomic<bool> m_bRunEnded{false};
};

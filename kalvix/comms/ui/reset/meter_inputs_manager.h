// CMeterInputsManager: live readings while a reset screen is open. Every
// five seconds it reads the connected logger's internal readings (its
// changing state) and asks it for the current probe readings, which come
// back later as a data-record event; both reach the screen through
// callbacks. While it runs it borrows the communications manager's data
// and status events (the handlers already registered for them are
// suspended and resumed when it stops). A stop that arrives while a poll
// is still talking to the logger is reported through the stopped callback
// about 100 ms after that poll ends; a status event of code 4 (the link
// ended) stops it and cancels the logger's exchange.
#pragma once

#include <QObject>

#include <functional>
#include <memory>

class CCommsManager;
class CLogger;
class CLoggerDataPacket;
class CTimer;
class CVolatile;
class ICommsLink;
struct SCommsManagerEvent;

class CMeterInputsManager : public QObject
{
    Q_OBJECT

public:
    static constexpr unsigned kPollIntervalMs = 5000;
    static constexpr unsigned kFirstPollMs = 5;
    static constexpr unsigned kStopReportMs = 100;

    // Called with (2, the manager, the readings).
    using InternalReadingsCallback = std::function<void(int, CMeterInputsManager*, const CVolatile&)>;
    using ProbeReadingsCallback = std::function<void(int, CMeterInputsManager*, const CLoggerDataPacket&)>;
    // Called with (1, the manager) once a stop that had to wait is done.
    using StoppedCallback = std::function<void(int, CMeterInputsManager*)>;

    // The timer's hidden window lives under parent when it is a window.
    explicit CMeterInputsManager(QObject* parent = nullptr);
    ~CMeterInputsManager() override;

    void SetCommsManager(CCommsManager* manager) { m_pManager = manager; }
    // Where the logger comes from when there is no communications manager
    // (the events are then not borrowed).
    void SetCommsLink(ICommsLink* link) { m_pLink = link; }
    void SetWantProbeReadings(bool want) { m_bWantProbeReadings = want; }
    void SetWantInternalReadings(bool want) { m_bWantInternalReadings = want; }
    void SetInternalReadingsCallback(InternalReadingsCallback callback) { m_internal = std::move(callback); }
    void SetProbeReadingsCallback(ProbeReadingsCallback callback) { m_probes = std::move(callback); }
    void SetStoppedCallback(StoppedCallback callback) { m_stopped = std::move(callback); }

    // Registers the two handlers and makes the (stopped) timer.
    void Start();
    // The first poll at once, then every five seconds.
    void StartPolling();
    // Ends the readings; with cancel the logger's exchange is cancelled.
    void Stop(bool cancel);
    // One timer tick; false when nothing was read (stopped, no logger, a
    // poll still busy, or the logger did not answer).
    bool Poll();
    // The handlers registered with the communications manager.
    int OnProbeReadings(const SCommsManagerEvent& event);
    int OnEndEvent(const SCommsManagerEvent& event);

    bool IsBusy() const { return m_bBusy; }
    bool IsRunning() const { return m_bRunning; }
    CTimer* GetTimer() const { return m_pTimer.get(); }
    int GetProbeHandlerIndex() const { return m_probeHandler; }
    int GetEndHandlerIndex() const { return m_endHandler; }

private:
    CLogger* GetLoggerObject() const;

    std::unique_ptr<CTimer> m_pTimer;
    CCommsManager* m_pManager = nullptr;
    ICommsLink* m_pLink = nullptr;
    int m_probeHandler = -1;
    int m_endHandler = -1;
    bool m_bWantProbeReadings = true;
    bool m_bWantInternalReadings = true;
    bool m_bBusy = false;
    bool m_bRunning = false;
    InternalReadingsCallback m_internal;
    ProbeReadingsCallback m_probes;
    StoppedCallback m_stopped;
};

// CMeterInputsManager: the logger's status while a reset screen is open. It
// asks the logger for its status at a steady pace and hands each report to
// the screen (and, when the screen takes them, asks for the channels' live
// readings and hands each record of them on); asked to stop, it lets the screen close once no exchange is
// under way (at once when none is), stopping the logger's live link first
// when the screen was cancelled.
#pragma once

#include <QObject>

#include <functional>

class CPacketData;
class CVolatile;
class ICommsLink;
class QTimer;

class CMeterInputsManager : public QObject
{
    Q_OBJECT

public:
    using StatusCallback = std::function<void(const CVolatile& status)>;
    using ReadingsCallback = std::function<void(const CPacketData& readings)>;

    explicit CMeterInputsManager(QObject* parent = nullptr);
    ~CMeterInputsManager() override;

    // The link whose logger is asked, and who takes the reports.
    void Start(ICommsLink* comms, StatusCallback status, int intervalMs = 5000);
    // Before Start: the live readings go to readings.
    void SetReadingsCallback(ReadingsCallback readings) { m_readings = std::move(readings); }
    // A record of readings arrived (the manager's data-record event).
    void OnReadings(const CPacketData& readings);
    // One status read now; false when the logger did not answer.
    bool Poll();
    // No more reads; with cancel the logger's live link stops too. closed
    // runs once the last exchange is over (at once when none is running).
    void Stop(bool cancel, std::function<void()> closed);
    bool IsBusy() const { return m_bBusy; }
    bool IsRunning() const;

private:
    ICommsLink* m_pComms = nullptr;
    StatusCallback m_status;
    ReadingsCallback m_readings;
    int m_nRecordHandler = -1;
    std::function<void()> m_closed;
    QTimer* m_pTimer = nullptr;
    bool m_bBusy = false;
    bool m_bStopping = false;
};

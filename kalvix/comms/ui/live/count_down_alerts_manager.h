#pragma once
// The count-down alerts of a temperature uniformity survey during a live run:
// after an initial wait the operator is alerted; once the alert is closed a
// stabilising period and then a survey period are timed, each marked on the
// run's graph with a coloured memo and ended with an alert (and a beep). The
// document owns one, starts it with the live data and tells it when the
// operator closes an alert.

#include "platform/afx/afxstring.h"

#include <functional>
#include <memory>

class CTimer;
class QWidget;
class CVekfile;

class CCountDownAlertsManager
{
public:
    // What the manager needs of the document.
    struct SHost
    {
        // The document runs a temperature uniformity survey.
        std::function<bool()> isSurveyRunning;
        // The run the memos go to (none: no memo).
        std::function<CVekfile*()> currentRun;
        // The count-down alert: its text, the date and time put before it,
        // the count-down in seconds, and whether the time left is shown.
        std::function<void(const CString& text, bool dateTimePrefix, int countDownSeconds, bool showRemaining)>
            showAlert;
        // Every view of the document repaints its memos.
        std::function<void()> memosChanged;
    };

    // The tick of the timer, in milliseconds.
    static constexpr unsigned kTickMs = 5000;

    CCountDownAlertsManager();
    ~CCountDownAlertsManager();
    CCountDownAlertsManager(const CCountDownAlertsManager&) = delete;
    CCountDownAlertsManager& operator=(const CCountDownAlertsManager&) = delete;

    void SetHost(SHost host) { m_host = std::move(host); }
    // The window the hidden timer window lives in (none: the main window).
    void SetTimerParent(QWidget* parent) { m_pTimerParent = parent; }

    // Live data of a real-time run arrived (the manager is not active).
    void Start();
    // The live run ended: the timer stops and the manager is idle.
    void Stop();
    // The operator closed a count-down alert.
    void OnAlertClosed();
    // One tick of the timer (every 5 s while it runs).
    void OnTick();

    bool IsActive() const { return m_bActive; }
    int GetStage() const { return m_nStage; }
    int GetTicksToWait() const { return m_nTicksToWait; }
    bool IsTimerRunning() const;

    // The ticks a wait of so many seconds takes: at least one.
    static int TicksForSeconds(int seconds);

private:
    void Arm(int seconds);
    void StopTimer();
    void AddMemo(unsigned textId, unsigned colour);
    void ShowAlert(const CString& text, bool dateTimePrefix, int countDownSeconds, bool showRemaining);

    SHost m_host;
    QWidget* m_pTimerParent = nullptr;
    std::unique_ptr<CTimer> m_pTimer;
    int m_nTicks = 0;
    int m_nTicksToWait = 1;
    int m_nStage = 0;
    bool m_bActive = false;
};

#pragma once
// What the document keeps of a live session's pop-ups: the alarm and alert
// windows with their queue, the count-down alert and its count-down, and
// the live session's status handler.

#include <memory>
#include <vector>

class CAlarm;
class CCountDownAlertsManager;
class CRunCheck;
class CRealTimeAlarmQueue;
class CRealTimeAlertDlg;
class CVekfile;

struct SKalvixDocRealTimeAlarms
{
    SKalvixDocRealTimeAlarms();
    ~SKalvixDocRealTimeAlarms();
    SKalvixDocRealTimeAlarms(const SKalvixDocRealTimeAlarms&) = delete;
    SKalvixDocRealTimeAlarms& operator=(const SKalvixDocRealTimeAlarms&) = delete;

    std::unique_ptr<CRealTimeAlarmQueue> queue;
    std::unique_ptr<CRealTimeAlertDlg> countDownWindow;
    std::unique_ptr<CCountDownAlertsManager> countDown;
    // The live session's telemetry status handler on the manager.
    int statusHandlerId = -1;
};

// The alarms a run's check raised, handed over as copies (the check's are
// deleted).
std::vector<CAlarm> TakeRunCheckAlarms(CRunCheck& check);

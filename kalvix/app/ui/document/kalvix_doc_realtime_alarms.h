#pragma once
// What the document keeps of a live session's pop-ups: the alarm and alert
// windows with their queue, the count-down alert and its count-down, and
// the live session's status handler.

#include "kalvix/dialogs/runfile/run_properties_rows.h"

#include <map>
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
    // The battery each live run's packets reported, with what names the run
    // (its transmitter and start), so that a later run in the same place
    // does not take it over, and the run opened again finds it.
    struct SLiveBattery
    {
        unsigned short transmitter = 0;
        double start = 0;
        SRunBatteryRecord record;
    };
    std::map<const CVekfile*, SLiveBattery> battery;
    void RecordBattery(const CVekfile& run, int level);
    // The run's battery as its packets reported it; a default record for a
    // run whose packets were not seen.
    SRunBatteryRecord FindBattery(const CVekfile& run) const;
};

// The alarms a run's check raised, handed over as copies (the check's are
// deleted).
std::vector<CAlarm> TakeRunCheckAlarms(CRunCheck& check);

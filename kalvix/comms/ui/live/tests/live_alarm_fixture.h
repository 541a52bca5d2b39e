#pragma once
// Alarms as a live run's check raises them, and the acknowledgements the
// alarm window writes into a run's audit trail.

#include "kalvix/model/run/records/alarm.h"
#include "kalvix/model/run/records/audit_trail.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/afx/datetime.h"

namespace live_alarm_fixture {

inline CAlarm MakeLiveAlarm(int level, const char* text)
{
    CAlarm alarm;
    alarm.SetNotificationLevel(level);
    alarm.SetText(text);
    alarm.SetRaisedTime(COleDateTime(2026, 12, 19, 12, 0, 0));
    return alarm;
}

inline int AlarmAcknowledgements(const CVekfile& run)
{
    const CAuditTrail* trail = run.GetAuditTrail();
    int n = 0;
    for (int i = 0; trail != nullptr && i < trail->GetCount(); ++i)
        n += trail->GetEntry(i)->GetEventCode() == CAuditTrailEntry::eventAlarm ? 1 : 0;
    return n;
}

} // namespace live_alarm_fixture

// Alarms held back while calculations run side by side. While a capture is
// open on a thread (CAlarmCapture::CScope), every alarm that thread raises
// on one of the capture's runs (CVekfile::AddAlarm) is kept in the capture,
// with its run, in the order raised, instead of going into the run's list;
// Release() then hands them to their runs in that order. Alarms on other
// runs (a calculation's private copy of a run) go straight into their lists. Calculations on several threads
// each keep their own capture and release them one after the other in the
// order they would have run in on one thread, so that the runs' alarm lists
// come out as a one-thread calculation leaves them.
#pragma once

#include "kalvix/model/run/records/alarm.h"

#include <utility>
#include <vector>

class CVekfile;

class CAlarmCapture
{
public:
    // Opens a capture on the calling thread until the scope ends; the
    // capture open before it (if any) is open again afterwards.
    class CScope
    {
    public:
        explicit CScope(CAlarmCapture& capture);
        ~CScope();
        CScope(const CScope&) = delete;
        CScope& operator=(const CScope&) = delete;

    private:
        CAlarmCapture* m_previous;
    };

    // Captures the alarms raised on these runs.
    explicit CAlarmCapture(std::vector<const CVekfile*> runs);
    CAlarmCapture(const CAlarmCapture&) = delete;
    CAlarmCapture& operator=(const CAlarmCapture&) = delete;
    CAlarmCapture(CAlarmCapture&&) = default;
    CAlarmCapture& operator=(CAlarmCapture&&) = default;

    // The capture open on the calling thread, or none.
    static CAlarmCapture* Current();

    bool Captures(const CVekfile* run) const;
    void Keep(CVekfile* run, const CAlarm& alarm);
    int GetCount() const { return static_cast<int>(m_alarms.size()); }
    const std::vector<std::pair<CVekfile*, CAlarm>>& GetAlarms() const { return m_alarms; }
    // Adds every alarm kept to its run, in the order raised, and empties the
    // capture. Called where no capture is open, or the alarms are kept again.
    void Release();

private:
    std::vector<const CVekfile*> m_runs;
    std::vector<std::pair<CVekfile*, CAlarm>> m_alarms;
};

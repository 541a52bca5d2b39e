/*
 * A thread-local pointer names the capture open on each thread. A scope saves the pointer it
 * replaces and puts it back at its end, so nested scopes must end in the reverse order of opening.
 */
#include "kalvix/model/run/alarm_capture.h"

#include "kalvix/model/run/vekfile.h"

#include <algorithm>

namespace {
thread_local CAlarmCapture* t_openCapture = nullptr;
}

CAlarmCapture::CScope::CScope(CAlarmCapture& capture) : m_previous(t_openCapture)
{
    t_openCapture = &capture;
}

CAlarmCapture::CScope::~CScope()
{
    t_openCapture = m_previous;
}

CAlarmCapture::CAlarmCapture(std::vector<const CVekfile*> runs) : m_runs(std::move(runs)) {}

CAlarmCapture* CAlarmCapture::Current()
{
    return t_openCapture;
}

bool CAlarmCapture::Captures(const CVekfile* run) const
{
    return std::find(m_runs.begin(), m_runs.end(), run) != m_runs.end();
}

void CAlarmCapture::Keep(CVekfile* run, const CAlarm& alarm)
{
    m_alarms.emplace_back(run, alarm);
}

void CAlarmCapture::Release()
{
    std::vector<std::pair<CVekfile*, CAlarm>> alarms;
    // Swapped out first: an alarm that comes back through Keep() during the loop lands in the
    // emptied m_alarms, not in the vector being walked.
    alarms.swap(m_alarms);
    for (const auto& [run, alarm] : alarms)
        run->AddAlarm(alarm);
}

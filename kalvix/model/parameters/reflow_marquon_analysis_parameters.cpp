#include "kalvix/model/parameters/reflow_marquon_analysis_parameters.h"

#include "kalvix/model/model_archive_internal.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/foundation/maths/numeric_utils.h"
#include "kalvix/model/documents/model_storage.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

#include <cmath>

IMPLEMENT_SERIAL(CReflowMarquonAnalysisParameters, CAnalysisParameters, 2 | VERSIONABLE_SCHEMA)

namespace {

constexpr UINT kReflowMarquonSchema = 2;
constexpr double kSameLimit = 1e-9;

// Too long: cut at the end; too short: grown with its last value, or with
// the default when it is empty.
void Resize(std::vector<double>& list, int n, double fallback)
{
    const std::size_t size = static_cast<std::size_t>(n);
    if (list.size() > size) {
        list.resize(size);
        return;
    }
    const double fill = list.empty() ? fallback : list.back();
    list.resize(size, fill);
}

bool SameLimit(double a, double b)
{
    return IsValidValue(a) && IsValidValue(b) && std::fabs(a - b) <= kSameLimit;
}

// 1 when the two lists differ in length or any value differs from the first
// value of the upper list.
int PairDiffers(const std::vector<double>& above, const std::vector<double>& below)
{
    if (above.size() != below.size())
        return 1;
    if (above.empty())
        return 0;
    const double first = above.front();
    for (double v : above)
        if (!SameLimit(v, first))
            return 1;
    for (double v : below)
        if (!SameLimit(v, first))
            return 1;
    return 0;
}

}  // namespace

CReflowMarquonAnalysisParameters::CReflowMarquonAnalysisParameters(int mode)
{
    m_nType = kTypeCode;
    ResetAlarmParameters(mode);
}

CReflowMarquonAnalysisParameters::CReflowMarquonAnalysisParameters(const CReflowMarquonAnalysisParameters& other)
    : CAnalysisParameters()
{
    CopyFrom(&other);
}

CReflowMarquonAnalysisParameters& CReflowMarquonAnalysisParameters::operator=(
    const CReflowMarquonAnalysisParameters& other)
{
    CopyFrom(&other);
    return *this;
}

CAnalysisParameters* CReflowMarquonAnalysisParameters::Clone() const
{
    auto* copy = new CReflowMarquonAnalysisParameters(0);
    CopyTo(copy);
    return copy;
}

void CReflowMarquonAnalysisParameters::CopyTo(CAnalysisParameters* target) const
{
    if (!target || target == this)
        return;
    CAnalysisParameters::CopyTo(target);
    if (auto* other = DYNAMIC_DOWNCAST(CReflowMarquonAnalysisParameters, target)) {
        other->m_bPerZoneLimits = m_bPerZoneLimits;
        CopyZoneLimitsTo(other);
    }
}

void CReflowMarquonAnalysisParameters::CopyFrom(const CAnalysisParameters* source)
{
    if (const auto* other = DYNAMIC_DOWNCAST(CReflowMarquonAnalysisParameters, source))
        other->CopyTo(this);
    else if (source && source != this)
        CAnalysisParameters::CopyFrom(source);
}

BOOL CReflowMarquonAnalysisParameters::IsEqual(const CAnalysisParameters* other) const
{
    if (other == this)
        return TRUE;
    const auto* o = DYNAMIC_DOWNCAST(CReflowMarquonAnalysisParameters, other);
    if (!o || !CAnalysisParameters::IsEqual(other))
        return FALSE;
    return m_bPerZoneLimits == o->m_bPerZoneLimits && m_alarmLimitsAbove == o->m_alarmLimitsAbove &&
           m_warningLimitsAbove == o->m_warningLimitsAbove && m_warningLimitsBelow == o->m_warningLimitsBelow &&
           m_alarmLimitsBelow == o->m_alarmLimitsBelow;
}

void CReflowMarquonAnalysisParameters::ResetAlarmParameters(int)
{
    ClearAlarmParameters();
    AddAlarmParameters(new CAlarmParametersDouble(alarmLimit, kDefaultAlarmLimit, 0, -1, 0));
    AddAlarmParameters(new CAlarmParametersDouble(warningLimit, kDefaultWarningLimit, 0, -1, 0));
}

int CReflowMarquonAnalysisParameters::HasZoneLimits() const
{
    const std::size_t n = m_alarmLimitsAbove.size();
    return n > 1 && m_warningLimitsAbove.size() == n && m_warningLimitsBelow.size() == n &&
                   m_alarmLimitsBelow.size() == n
               ? 1
               : 0;
}

double CReflowMarquonAnalysisParameters::DefaultLimit(int alarmId, double fallback) const
{
    const CAlarmParameters* alarm = FindAlarmParameters(alarmId);
    const auto* number = alarm ? DYNAMIC_DOWNCAST(CAlarmParametersDouble, alarm) : nullptr;
    return number ? number->GetValue() : fallback;
}

void CReflowMarquonAnalysisParameters::SetZoneCount(int n)
{
    if (n < 0)
        AfxThrowInvalidArgException();
    const double alarm = DefaultLimit(alarmLimit, kDefaultAlarmLimit);
    const double warning = DefaultLimit(warningLimit, kDefaultWarningLimit);
    if (n == static_cast<int>(m_alarmLimitsAbove.size()))
        return;
    if (m_bPerZoneLimits == 1 || !m_alarmLimitsAbove.empty()) {
        Resize(m_alarmLimitsAbove, n, alarm);
        Resize(m_warningLimitsAbove, n, warning);
        Resize(m_warningLimitsBelow, n, warning);
        Resize(m_alarmLimitsBelow, n, alarm);
        return;
    }
    const std::size_t size = static_cast<std::size_t>(n);
    m_alarmLimitsAbove.assign(size, alarm);
    m_warningLimitsAbove.assign(size, warning);
    m_warningLimitsBelow.assign(size, warning);
    m_alarmLimitsBelow.assign(size, alarm);
}

void CReflowMarquonAnalysisParameters::CopyZoneLimitsTo(CReflowMarquonAnalysisParameters* target) const
{
    if (!target || target == this)
        return;
    target->m_alarmLimitsAbove = m_alarmLimitsAbove;
    target->m_warningLimitsAbove = m_warningLimitsAbove;
    target->m_warningLimitsBelow = m_warningLimitsBelow;
    target->m_alarmLimitsBelow = m_alarmLimitsBelow;
}

void CReflowMarquonAnalysisParameters::GetAlarmSwitches(int& warningActive, int& alarmActive) const
{
    for (int i = 0; i < GetAlarmParametersCount(); ++i) {
        const CAlarmParameters* alarm = GetAlarmParameters(i);
        if (!alarm)
            continue;
        if (alarm->GetAlarmId() == warningLimit)
            warningActive = alarm->GetEnabled();
        else if (alarm->GetAlarmId() == alarmLimit)
            alarmActive = alarm->GetEnabled();
    }
}

int CReflowMarquonAnalysisParameters::AlarmZoneLimitsDiffer() const
{
    return PairDiffers(m_alarmLimitsAbove, m_alarmLimitsBelow);
}

int CReflowMarquonAnalysisParameters::ZoneLimitsDiffer() const
{
    if (AlarmZoneLimitsDiffer())
        return 1;
    return PairDiffers(m_warningLimitsAbove, m_warningLimitsBelow);
}

void CReflowMarquonAnalysisParameters::Serialize(CArchive& ar)
{
    CAnalysisParameters::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CReflowMarquonAnalysisParameters));
        ar << m_bPerZoneLimits;
        WriteList(ar, m_alarmLimitsAbove);
        WriteList(ar, m_warningLimitsAbove);
        WriteList(ar, m_warningLimitsBelow);
        WriteList(ar, m_alarmLimitsBelow);
        return;
    }
    UINT schema = 0;
    ar.ReadClass(RUNTIME_CLASS(CReflowMarquonAnalysisParameters), &schema);
    if (schema < 1 || schema > kReflowMarquonSchema)
        AfxThrowArchiveException(CArchiveException::badSchema);
    if (GetAlarmParametersCount() == 0)
        ResetAlarmParameters(0);
    if (schema < 2)
        return;
    ar >> m_bPerZoneLimits;
    ReadList(ar, m_alarmLimitsAbove);
    ReadList(ar, m_warningLimitsAbove);
    ReadList(ar, m_warningLimitsBelow);
    ReadList(ar, m_alarmLimitsBelow);
}

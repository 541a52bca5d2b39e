/*
 * Keeps a list of per-probe inclusion flags and the per-zone alarm switch for the peak difference
 * analysis, along with one number rule and two time rules for alarms. The flags are addressed by
 * probe index, and a probe beyond the list counts as included, so an empty list leaves no probe
 * out. Serialize writes zeros where the limits used to be, and on reading turns the limits of
 * older records into alarm rules once the record has been read.
 */
#include "kalvix/model/parameters/peak_difference_analysis_parameters.h"

#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/documents/model_storage.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

IMPLEMENT_SERIAL(CPeakDifferenceAnalysisParameters, CAnalysisParameters, 4 | VERSIONABLE_SCHEMA)

namespace {
constexpr UINT kPeakDifferenceSchema = 4;
}  // namespace

CPeakDifferenceAnalysisParameters::CPeakDifferenceAnalysisParameters()
{
    m_nType = kTypeCode;
    // Gives a new object its three rules. In a constructor the call runs this class's version, not
    // that of a derived class.
    ClearAlarmParameters();
}

CPeakDifferenceAnalysisParameters::CPeakDifferenceAnalysisParameters(const CPeakDifferenceAnalysisParameters& other)
    : CAnalysisParameters(other), m_bAlarmsPerZone(other.m_bAlarmsPerZone), m_probeFlags(other.m_probeFlags)
{
}

CPeakDifferenceAnalysisParameters& CPeakDifferenceAnalysisParameters::operator=(
    const CPeakDifferenceAnalysisParameters& other)
{
    CopyFrom(&other);
    return *this;
}

CAnalysisParameters* CPeakDifferenceAnalysisParameters::Clone() const
{
    auto* copy = new CPeakDifferenceAnalysisParameters;
    CopyTo(copy);
    return copy;
}

void CPeakDifferenceAnalysisParameters::CopyTo(CAnalysisParameters* target) const
{
    if (!target || target == this)
        return;
    CAnalysisParameters::CopyTo(target);
    if (auto* other = DYNAMIC_DOWNCAST(CPeakDifferenceAnalysisParameters, target)) {
        other->m_probeFlags = m_probeFlags;
        other->m_bAlarmsPerZone = m_bAlarmsPerZone;
    }
}

void CPeakDifferenceAnalysisParameters::CopyFrom(const CAnalysisParameters* source)
{
    if (!source || source == this)
        return;
    CAnalysisParameters::CopyFrom(source);
    if (const auto* other = DYNAMIC_DOWNCAST(CPeakDifferenceAnalysisParameters, source)) {
        m_probeFlags = other->m_probeFlags;
        // The type code is part of IsEqual, so it is taken over with the other fields.
        m_nType = other->m_nType;
        m_bAlarmsPerZone = other->m_bAlarmsPerZone;
    }
}

BOOL CPeakDifferenceAnalysisParameters::IsEqual(const CAnalysisParameters* other) const
{
    if (other == this)
        return TRUE;
    const auto* o = DYNAMIC_DOWNCAST(CPeakDifferenceAnalysisParameters, other);
    if (!o || !CAnalysisParameters::IsEqual(other))
        return FALSE;
    return m_nType == o->m_nType && m_probeFlags == o->m_probeFlags && m_bAlarmsPerZone == o->m_bAlarmsPerZone;
}

void CPeakDifferenceAnalysisParameters::ClearAlarmParameters()
{
    // Clearing means going back to the defaults: the old rules go first, then the three fresh ones
    // with empty limits are added, so the list does not end up empty.
    CAnalysisParameters::ClearAlarmParameters();
    AddAlarmParameters(new CAlarmParametersDouble(alarmDifference, 0.0, 0, -1, 0));
    AddAlarmParameters(new CAlarmParametersTime(alarmLatest, CMilliseconds(), 0, -1, 0));
    AddAlarmParameters(new CAlarmParametersTime(alarmEarliest, CMilliseconds(), 0, -1, 0));
}

// --- probe flags ------------------------------------------------------------------

int CPeakDifferenceAnalysisParameters::IsProbeIncluded(int probe) const
{
    // A negative index also counts as included. Callers that need to know whether a flag exists
    // must compare with GetProbeFlagCount.
    if (probe < 0 || probe >= GetProbeFlagCount())
        return 1;
    return m_probeFlags[static_cast<std::size_t>(probe)];
}

bool CPeakDifferenceAnalysisParameters::SetProbeIncluded(int probe, int value)
{
    // The list does not grow here; false tells the caller that the probe has no flag yet.
    if (probe < 0 || probe >= GetProbeFlagCount())
        return false;
    m_probeFlags[static_cast<std::size_t>(probe)] = value;
    return true;
}

int CPeakDifferenceAnalysisParameters::SetProbeFlagCount(int count, int value)
{
    // This replaces every flag, not just the added ones: {0, 1, 0} with count 4 and value 1
    // becomes {1, 1, 1, 1}. A negative count empties the list.
    m_probeFlags.assign(static_cast<std::size_t>(count > 0 ? count : 0), value);
    return GetProbeFlagCount();
}

int CPeakDifferenceAnalysisParameters::AddProbeFlag(int value)
{
    m_probeFlags.push_back(value);
    return GetProbeFlagCount() - 1;
}

void CPeakDifferenceAnalysisParameters::InsertProbeFlag(int index, int value)
{
    // An index outside the list appends instead of failing, so on {1, 0} both -1 and 7 put the
    // value at index 2.
    if (index < 0 || index >= GetProbeFlagCount())
        m_probeFlags.push_back(value);
    else
        m_probeFlags.insert(m_probeFlags.begin() + index, value);
}

bool CPeakDifferenceAnalysisParameters::RemoveProbeFlag(int index)
{
    if (index < 0 || index >= GetProbeFlagCount())
        return false;
    // Later flags move down by one, so {1, 0, 1} without index 0 is {0, 1}, and the old probe 1
    // flag now answers for probe 0.
    m_probeFlags.erase(m_probeFlags.begin() + index);
    return true;
}

// --- stored form ----------------------------------------------------------------

void CPeakDifferenceAnalysisParameters::Serialize(CArchive& ar)
{
    CAnalysisParameters::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CPeakDifferenceAnalysisParameters));
        // The limits moved into the alarm rules; their places stay, as zeros.
        ar << 0.0 << CMilliseconds(0) << CMilliseconds(0);
        // The count goes ahead of the flags because the reader sizes its list from it.
        ar << GetProbeFlagCount();
        for (int flag : m_probeFlags)
            ar << flag;
        ar << m_bAlarmsPerZone;
        return;
    }

    UINT schema = 0;
    ar.ReadClass(RUNTIME_CLASS(CPeakDifferenceAnalysisParameters), &schema);
    if (schema < 1 || schema > kPeakDifferenceSchema)
        AfxThrowArchiveException(CArchiveException::badSchema);
    double legacyDifference = 0.0;
    CMilliseconds legacyEarliest;
    CMilliseconds legacyLatest;
    ar >> legacyDifference;
    // The two times stand between the difference and the flag count, so they must be read at this
    // point. Records of schema 1 and 2 lack them and leave both at their default.
    if (schema >= 3)
        ar >> legacyEarliest >> legacyLatest;
    if (schema >= 2) {
        int n = 0;
        ar >> n;
        // The stored count passes through CheckCount before it sizes the list. The flags are read
        // into a local list first, so an exception halfway leaves m_probeFlags as it was.
        std::vector<int> flags(static_cast<std::size_t>(CModelStorage::CheckCount(n)));
        for (int& flag : flags)
            ar >> flag;
        m_probeFlags = std::move(flags);
    } else {
        // Schema 1 has no flags. Clearing drops any that the object held before, and every probe
        // then counts as included.
        m_probeFlags.clear();
    }
    if (schema >= 4)
        ar >> m_bAlarmsPerZone;
    else
        m_bAlarmsPerZone = 0;

    // Only records before schema 4 can hold limits in the old places. The rules are rebuilt first,
    // so each limit meets a fresh rule with its id; with a mask of 0 the rules are left alone.
    if (schema <= 3 && GetLegacyLimitMask() != 0) {
        ClearAlarmParameters();
        SetDoubleAlarmLimit(alarmDifference, legacyDifference);
        SetTimeAlarmLimit(alarmLatest, legacyLatest, -1);
        SetTimeAlarmLimit(alarmEarliest, legacyEarliest, -1);
    }
}

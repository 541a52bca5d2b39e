/*
 * Holds the levels of a time-at measurement, each with an above flag and a zone, along with the
 * selected level, a reference time and the alarm rules, and reads records of schemas 1 to 5. The
 * levels live in three parallel vectors of equal length, which have to grow and shrink together.
 * The stored selection may point past the levels; EffectiveSelectedLevel turns it into a usable
 * index, and comparing, storing and loading go through it. A load settles the number of levels
 * first, because the zones and the selection depend on it.
 */
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"

#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/documents/model_storage.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

// A store writes this schema number, and kTimeAtMeasurementSchema has to be raised together with
// it, or a load would refuse the newest records. VERSIONABLE_SCHEMA lets older records through to
// the branches in Serialize.
IMPLEMENT_SERIAL(CTimeAtMeasurementAnalysisParameters, CAnalysisParameters, 5 | VERSIONABLE_SCHEMA)

namespace {
constexpr UINT kTimeAtMeasurementSchema = 5;
constexpr int kLegacyTimes = 6;
}  // namespace

CTimeAtMeasurementAnalysisParameters::CTimeAtMeasurementAnalysisParameters(int mode)
{
    m_nType = kTypeCode;
    ResetAlarmParameters(mode);
}

CTimeAtMeasurementAnalysisParameters::CTimeAtMeasurementAnalysisParameters(
    const CTimeAtMeasurementAnalysisParameters& other)
    : CAnalysisParameters(other)
{
    CopyOwnFields(other);
}

CTimeAtMeasurementAnalysisParameters& CTimeAtMeasurementAnalysisParameters::operator=(
    const CTimeAtMeasurementAnalysisParameters& other)
{
    CopyFrom(&other);
    return *this;
}

void CTimeAtMeasurementAnalysisParameters::CopyOwnFields(const CTimeAtMeasurementAnalysisParameters& source)
{
    m_levels = source.m_levels;
    m_above = source.m_above;
    m_zones = source.m_zones;
    m_referenceTime = source.m_referenceTime;
    m_nSelectedLevel = source.m_nSelectedLevel;
    m_bAlarmsPerLevel = source.m_bAlarmsPerLevel;
    m_hysteresis = source.m_hysteresis;
}

CAnalysisParameters* CTimeAtMeasurementAnalysisParameters::Clone() const
{
    auto* copy = new CTimeAtMeasurementAnalysisParameters(0);
    CopyTo(copy);
    return copy;
}

void CTimeAtMeasurementAnalysisParameters::CopyTo(CAnalysisParameters* target) const
{
    if (!target || target == this)
        return;
    CAnalysisParameters::CopyTo(target);
    if (auto* other = DYNAMIC_DOWNCAST(CTimeAtMeasurementAnalysisParameters, target))
        other->CopyOwnFields(*this);
}

void CTimeAtMeasurementAnalysisParameters::CopyFrom(const CAnalysisParameters* source)
{
    if (!source || source == this)
        return;
    CAnalysisParameters::CopyFrom(source);
    if (const auto* other = DYNAMIC_DOWNCAST(CTimeAtMeasurementAnalysisParameters, source))
        CopyOwnFields(*other);
}

BOOL CTimeAtMeasurementAnalysisParameters::IsEqual(const CAnalysisParameters* other) const
{
    if (other == this)
        return TRUE;
    const auto* o = DYNAMIC_DOWNCAST(CTimeAtMeasurementAnalysisParameters, other);
    if (!o || !CAnalysisParameters::IsEqual(other))
        return FALSE;
    // Selections are compared by effect: with three levels and the per-level switch off, stored
    // values 0, -1 and 9 all count as 0 and so as equal.
    return m_levels == o->m_levels && m_above == o->m_above && m_zones == o->m_zones &&
           m_referenceTime == o->m_referenceTime && EffectiveSelectedLevel() == o->EffectiveSelectedLevel() &&
           m_bAlarmsPerLevel == o->m_bAlarmsPerLevel && m_nType == o->m_nType && m_hysteresis == o->m_hysteresis;
}

// Ids are single bits, doubled at each step: mode 3 gets 1, 2, 4 and 8, every other mode also 16
// and 32. The load of older records uses mode 0 because it sets limits for 16 and 32.
void CTimeAtMeasurementAnalysisParameters::ResetAlarmParameters(int mode)
{
    ClearAlarmParameters();
    const int count = mode == 3 ? 4 : 6;
    for (int i = 0, id = 1; i < count; ++i, id <<= 1)
        AddAlarmParameters(new CAlarmParametersTime(id, CMilliseconds(), 0, -1, 0));
}

// The result is -1 when no single level can be selected: there are none, or alarms are kept per
// level. Otherwise a selection out of range falls back to the first level: with three levels 2
// stays 2, while 3 and -2 give 0. The member itself is not changed.
int CTimeAtMeasurementAnalysisParameters::EffectiveSelectedLevel() const
{
    const int n = GetLevelCount();
    if (n == 0 || m_bAlarmsPerLevel)
        return -1;
    return m_nSelectedLevel < 0 || m_nSelectedLevel >= n ? 0 : m_nSelectedLevel;
}

// --- levels -------------------------------------------------------------------

void CTimeAtMeasurementAnalysisParameters::CheckIndex(int index) const
{
    // Only a negative index throws. One past the end is left to the callers, which answer it with
    // 0 or, for a zone, -1.
    if (index < 0)
        AfxThrowInvalidArgException();
}

int CTimeAtMeasurementAnalysisParameters::AddLevel(double value, int above, int zone)
{
    m_levels.push_back(value);
    m_above.push_back(above);
    m_zones.push_back(zone);
    return GetLevelCount() - 1;
}

double CTimeAtMeasurementAnalysisParameters::GetLevel(int index) const
{
    CheckIndex(index);
    return index < GetLevelCount() ? m_levels[static_cast<std::size_t>(index)] : 0.0;
}

int CTimeAtMeasurementAnalysisParameters::SetLevel(int index, double value)
{
    CheckIndex(index);
    if (index >= GetLevelCount())
        return 0;
    m_levels[static_cast<std::size_t>(index)] = value;
    return 1;
}

int CTimeAtMeasurementAnalysisParameters::IsLevelAbove(int index) const
{
    CheckIndex(index);
    // Only a stored 1 counts as above; any other value reads as 0.
    return index < GetLevelCount() && m_above[static_cast<std::size_t>(index)] == 1 ? 1 : 0;
}

int CTimeAtMeasurementAnalysisParameters::SetLevelAbove(int index, int above)
{
    CheckIndex(index);
    if (index >= GetLevelCount())
        return 0;
    m_above[static_cast<std::size_t>(index)] = above;
    return 1;
}

int CTimeAtMeasurementAnalysisParameters::GetLevelZone(int index) const
{
    CheckIndex(index);
    return index < GetLevelCount() ? m_zones[static_cast<std::size_t>(index)] : -1;
}

int CTimeAtMeasurementAnalysisParameters::SetLevelZone(int index, int zone)
{
    CheckIndex(index);
    if (index >= GetLevelCount())
        return 0;
    m_zones[static_cast<std::size_t>(index)] = zone;
    return 1;
}

int CTimeAtMeasurementAnalysisParameters::RemoveLevel(int index)
{
    CheckIndex(index);
    if (index >= GetLevelCount())
        return 0;
    // All three lists lose the same position, or a level would take on its neighbour's flag and
    // zone.
    m_levels.erase(m_levels.begin() + index);
    m_above.erase(m_above.begin() + index);
    m_zones.erase(m_zones.begin() + index);
    return 1;
}

void CTimeAtMeasurementAnalysisParameters::TruncateLevels(int count)
{
    // A larger count is turned away because resize would then append levels of 0.0.
    if (count < 0 || count >= GetLevelCount())
        return;
    m_levels.resize(static_cast<std::size_t>(count));
    m_above.resize(static_cast<std::size_t>(count));
    m_zones.resize(static_cast<std::size_t>(count));
}

void CTimeAtMeasurementAnalysisParameters::ClearLevels()
{
    m_levels.clear();
    m_above.clear();
    m_zones.clear();
    // A load passes through here too, and nothing in this class's record refills the list, so it
    // is empty afterwards.
    m_hysteresis.clear();
}

int CTimeAtMeasurementAnalysisParameters::AddHysteresisLevel(double value)
{
    m_hysteresis.push_back(value);
    return GetHysteresisLevelCount() - 1;
}

double CTimeAtMeasurementAnalysisParameters::GetHysteresisLevel(int index) const
{
    return index >= 0 && index < GetHysteresisLevelCount() ? m_hysteresis[static_cast<std::size_t>(index)]
                                                            : kNoHysteresis;
}

// --- stored form ----------------------------------------------------------------

void CTimeAtMeasurementAnalysisParameters::Serialize(CArchive& ar)
{
    CAnalysisParameters::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CTimeAtMeasurementAnalysisParameters));
        const int n = GetLevelCount();
        ar << n;
        for (int i = 0; i < n; ++i)
            ar << m_levels[static_cast<std::size_t>(i)] << m_above[static_cast<std::size_t>(i)];
        // The time limits moved into the alarm rules; their places stay, as zeros.
        for (int i = 0; i < kLegacyTimes; ++i)
            ar << CMilliseconds(0);
        // Written as a load reads it, so that a record read back stores the same.
        ar << EffectiveSelectedLevel() << m_referenceTime << m_bAlarmsPerLevel;
        ar << n;
        for (int zone : m_zones)
            ar << zone;
        return;
    }

    UINT schema = 0;
    ar.ReadClass(RUNTIME_CLASS(CTimeAtMeasurementAnalysisParameters), &schema);
    if (schema < 1 || schema > kTimeAtMeasurementSchema)
        AfxThrowArchiveException(CArchiveException::badSchema);

    int n = 0;
    ar >> n;
    CModelStorage::CheckCount(n);
    std::vector<double> levels(static_cast<std::size_t>(n));
    std::vector<int> above(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        ar >> levels[static_cast<std::size_t>(i)] >> above[static_cast<std::size_t>(i)];
    // The levels were read into local lists, so a read that throws before this point leaves the
    // present ones in place. Clearing has to come before the moves, or it would empty the new
    // lists.
    ClearLevels();
    m_levels = std::move(levels);
    m_above = std::move(above);
    m_zones.assign(static_cast<std::size_t>(n), -1);

    CMilliseconds legacy[kLegacyTimes];
    for (CMilliseconds& time : legacy)
        ar >> time;
    m_nSelectedLevel = 0;
    if (schema >= 2)
        ar >> m_nSelectedLevel;
    if (schema >= 3)
        ar >> m_referenceTime;
    if (schema >= 4)
        ar >> m_bAlarmsPerLevel;
    else
        m_bAlarmsPerLevel = 0;
    if (schema >= 5) {
        int m = 0;
        ar >> m;
        CModelStorage::CheckCount(m);
        // A zone list of another length than the levels' fills only the
        // levels it covers; the others keep every zone.
        for (int i = 0; i < m; ++i) {
            // Each zone is read even when no level is left for it, so that the archive ends up
            // past the whole list. With two levels and three zones the third is read and dropped;
            // with three levels and two zones the last level stays at -1.
            int zone = -1;
            ar >> zone;
            if (i < n)
                m_zones[static_cast<std::size_t>(i)] = zone;
        }
    }

    // Has to come after the level count and the per-level switch are known, as both decide the
    // result. A stored 7 with three levels becomes 0, or -1 when the switch is on.
    m_nSelectedLevel = EffectiveSelectedLevel();

    if (schema <= 3) {
        ResetAlarmParameters(0);
        m_bAlarmsPerLevel = 0;
        const int level = schema >= 2 && m_nSelectedLevel < n ? m_nSelectedLevel : 0;
        // The place in the older list gives the bit of the rule's id: place 0 is id 1, place 1 is
        // id 2, place 4 is 1 << 4 = 16 and place 5 is 32. Places 2 and 3 are read above to keep
        // the archive in step but are not carried over.
        SetTimeAlarmLimit(1, legacy[0], level);
        SetTimeAlarmLimit(2, legacy[1], level);
        SetTimeAlarmLimit(16, legacy[4], level);
        SetTimeAlarmLimit(32, legacy[5], level);
    }
}

/*
 * Keeps the wave solder settings as one set made of five nested sets (two maximum/minimum sets,
 * slope, rise and level) plus its own fields. Each alarm rule is known outside by a wave id but
 * lives in one of the sets under a holder id, and kWaveAlarms translates between the two.
 * DistributeAlarmParameters spreads a flat list over the holders and GatherAlarmParameters builds
 * the flat list again, with m_alarmIds recording which wave ids are present and in what order.
 * Serialize writes the base part, the nested sets in child storages and the own fields, and reads
 * records of schemas 1 to 8.
 */
#include "kalvix/model/parameters/wave_solder_analysis_parameters.h"

#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/rise_fall_range.h"
#include "kalvix/model/documents/model_storage.h"
#include "kalvix/storage/structured_storage.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

#include <cstdio>
#include <memory>

IMPLEMENT_SERIAL(CWaveSolderAnalysisParameters, CAnalysisParameters, 8 | VERSIONABLE_SCHEMA)

namespace {

// Upper bound for loading. Raise it together with the number in IMPLEMENT_SERIAL and add a
// matching schema step in Serialize.
constexpr int kWaveSolderSchema = 8;
constexpr const char* kNestedStorage = "AnalysisParameters";

// Where each wave solder alarm id lives: the set that holds the rule, the
// rule's id there and its kind.
struct WaveAlarm {
    std::uint32_t waveId;
    int holder;   // CWaveSolderAnalysisParameters::Holder
    // Unique only within one holder: id 1 occurs in the slope set, both maximum/minimum sets and
    // the own list.
    int holderId;
    int kind;     // CAlarmParameters::ValueKind
};

// Short names for the table below. The values are passed to HolderSet and index the working array
// in GatherAlarmParameters, so they must equal the Holder values.
enum { own = 0, firstMaxMin = 1, secondMaxMin = 2, slope = 3, rise = 4 };
constexpr int kDouble = CAlarmParameters::kindDouble;
constexpr int kTime = CAlarmParameters::kindTime;

// Wave id 4, for example, is the rule with id 256 in the first maximum/minimum set. Ids 256 and
// 16384 share own id 2, and 512 and 32768 share own id 4: the oven type decides which of each pair
// is in use. No entry points to the level set.
const WaveAlarm kWaveAlarms[] = {
    {1, slope, 1, kDouble},         {2, firstMaxMin, 1, kDouble},  {4, firstMaxMin, 256, kDouble},
    {8, rise, 16, kTime},           {16, rise, 32, kTime},         {32, secondMaxMin, 1, kDouble},
    {64, secondMaxMin, 256, kDouble}, {128, own, 1, kDouble},      {256, own, 2, kTime},
    {16384, own, 2, kTime},         {512, own, 4, kTime},          {32768, own, 4, kTime},
    {1024, own, 8, kDouble},        {2048, own, 16, kDouble},      {4096, own, 32, kTime},
    {8192, own, 64, kDouble},
};

const WaveAlarm* FindWaveAlarm(std::uint32_t waveId)
{
    for (const WaveAlarm& alarm : kWaveAlarms)
        if (alarm.waveId == waveId)
            return &alarm;
    return nullptr;
}

// The position in these lists is the index used by GetAvailableAlarmId. Their lengths, 13 and 10,
// are repeated in GetAvailableAlarmIdCount and must change with it.
const std::uint32_t kContactSensorIds[] = {1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048, 4096};
const std::uint32_t kOtherIds[] = {1, 2, 4, 8, 16, 32, 64, 8192, 16384, 32768};

// A new rule: inactive, any level, second switch 0, all probes.
CAlarmParameters* MakeAlarm(int kind, int id)
{
    CAlarmParameters* alarm = nullptr;
    if (kind == kTime)
        alarm = new CAlarmParametersTime(id, CMilliseconds(), 0, -1, 0);
    else
        alarm = new CAlarmParametersDouble(id, 0.0, 0, -1, 0);
    if (alarm->GetProbes())
        alarm->GetProbes()->SelectAll();
    return alarm;
}

// Replaces the selection with first to last, both included. When last is below first, the rule
// ends up with no probe selected.
void SelectProbes(CAlarmParameters* alarm, int first, int last)
{
    CAlarmProbes* probes = alarm->GetProbes();
    if (!probes)
        return;
    probes->RemoveAll();
    for (int probe = first; probe <= last; ++probe)
        probes->AddProbe(probe);
}

// Creates an object of the matching class before copying, with every kind other than time treated
// as double. The id 0 is only a start value; callers set the id they need after the copy.
std::unique_ptr<CAlarmParameters> CopyOfKind(const CAlarmParameters& source)
{
    std::unique_ptr<CAlarmParameters> copy(MakeAlarm(source.GetValueKind() == kTime ? kTime : kDouble, 0));
    copy->CopyFrom(&source);
    return copy;
}

CString NestedName(int index)
{
    char name[32];
    std::snprintf(name, sizeof name, "AnalysisParameter%d", index);
    return CString(name);
}

// One nested set: its type code in the main record and its own record in
// child storage "AnalysisParameter<index>" of the sub-storage; neither when
// the sub-storage cannot be opened.
void SerializeNested(CArchive& ar, int index, CAnalysisParameters& set)
{
    // The index names the child record, so each set must keep its index: 0 and 1 for the
    // maximum/minimum sets, 2 slope, 3 rise, 4 level.
    auto nested = CModelStorage::OpenSub(CModelStorage::StorageOf(ar), kNestedStorage);
    if (!nested)
        return;
    if (ar.IsStoring()) {
        ar << static_cast<int>(set.GetType());
        CModelStorage::SerializeChild(nested.get(), NestedName(index), &set);
        return;
    }
    // The type code is read only to move past it; the set being loaded is already fixed by the
    // caller.
    int storedType = 0;
    ar >> storedType;
    CModelStorage::SerializeChild(nested.get(), NestedName(index), &set);
}

}  // namespace

// The groups tested by these functions overlap: 1024 is a contact and a speed alarm, 256 a contact
// and a time alarm. Id 1, the slope rule, belongs to none of them.
bool IsWaveSolderContactAlarm(std::uint32_t id)
{
    return id == 256 || id == 512 || id == 1024 || id == 2048 || id == 4096;
}

bool IsWaveSolderSpeedAlarm(std::uint32_t id)
{
    return id == 1024 || id == 2048;
}

bool IsWaveSolderTemperatureAlarm(std::uint32_t id)
{
    return id == 2 || id == 4 || id == 32 || id == 64;
}

bool IsWaveSolderTemperatureDifferenceAlarm(std::uint32_t id)
{
    return id == 128 || id == 8192;
}

bool IsWaveSolderTimeAlarm(std::uint32_t id)
{
    return id == 8 || id == 16 || id == 256 || id == 512 || id == 4096 || id == 16384 || id == 32768;
}

// ---------------------------------------------------------------------------

CWaveSolderAnalysisParameters::CWaveSolderAnalysisParameters(const CAnalysisParameters* source)
    : m_firstMaximumMinimum(0), m_secondMaximumMinimum(0), m_level(0)
{
    m_nType = kTypeCode;
    // Without a source this creates the 13 contact sensor rules for six probes. A source only
    // suppresses these defaults; nothing is copied from it here.
    ResetAlarmParameters(source, kOvenContactSensors, 6);

    // Cleared first, so that 120 to 183 is the only range whatever the nested constructor set up.
    m_rise.ClearRanges();
    CRiseFallRange range;
    range.SetLow(120.0);
    range.SetHigh(183.0);
    m_rise.AddRange(range);
    m_slope.SetSlopePeriod(CMilliseconds(10000));
    m_probeInclusion.clear();
    m_level.ClearLevels();
    // Level 183, counted at or above the level (1), in every zone (-1). The list was just emptied,
    // so it gets index 0, which is then selected.
    m_level.AddLevel(183.0, 1, -1);
    m_level.SetSelectedLevel(0);
    // No wave id maps to the level set, so it holds no rules.
    m_level.DeleteAlarmParameters();
}

CWaveSolderAnalysisParameters::CWaveSolderAnalysisParameters(const CWaveSolderAnalysisParameters& other)
    : CAnalysisParameters(other),
      m_firstMaximumMinimum(other.m_firstMaximumMinimum),
      m_secondMaximumMinimum(other.m_secondMaximumMinimum),
      m_slope(other.m_slope),
      m_rise(other.m_rise),
      m_level(other.m_level)
{
    m_nRiseTimeSwitch = other.m_nRiseTimeSwitch;
    m_nContactOption = other.m_nContactOption;
    m_nLevelSwitch = other.m_nLevelSwitch;
    m_nOvenTypeCode = other.m_nOvenTypeCode;
    m_referenceTime = other.m_referenceTime;
    m_nAlarmEditorSwitch = other.m_nAlarmEditorSwitch;
    m_nLimitSlopeCalculationZoom = other.m_nLimitSlopeCalculationZoom;
    m_probeInclusion = other.m_probeInclusion;
    m_alarmIds = other.m_alarmIds;
}

CWaveSolderAnalysisParameters& CWaveSolderAnalysisParameters::operator=(const CWaveSolderAnalysisParameters& other)
{
    if (this == &other)
        return *this;
    CopyBaseFrom(other);
    CopyOwnFields(other);
    return *this;
}

// Covers the nested sets and own fields, but not the rules in the own list. Callers must copy the
// base part as well, or m_alarmIds would name own rules that are not there.
void CWaveSolderAnalysisParameters::CopyOwnFields(const CWaveSolderAnalysisParameters& other)
{
    m_firstMaximumMinimum.CopyFrom(&other.m_firstMaximumMinimum);
    m_secondMaximumMinimum.CopyFrom(&other.m_secondMaximumMinimum);
    m_slope.CopyFrom(&other.m_slope);
    m_rise.CopyFrom(&other.m_rise);
    m_level.CopyFrom(&other.m_level);
    m_nRiseTimeSwitch = other.m_nRiseTimeSwitch;
    m_probeInclusion = other.m_probeInclusion;
    m_nContactOption = other.m_nContactOption;
    m_nLevelSwitch = other.m_nLevelSwitch;
    m_nOvenTypeCode = other.m_nOvenTypeCode;
    m_referenceTime = other.m_referenceTime;
    m_nAlarmEditorSwitch = other.m_nAlarmEditorSwitch;
    m_alarmIds = other.m_alarmIds;
}

CAnalysisParameters* CWaveSolderAnalysisParameters::Clone() const
{
    // The caller owns the returned object.
    auto* copy = new CWaveSolderAnalysisParameters(*this);
    CAnalysisParameters::CopyTo(copy);
    return copy;
}

void CWaveSolderAnalysisParameters::CopyTo(CAnalysisParameters* target) const
{
    if (!target || target == this)
        return;
    CAnalysisParameters::CopyTo(target);
    // For a target of another type the copy ends with the base part.
    if (auto* wave = dynamic_cast<CWaveSolderAnalysisParameters*>(target))
        wave->CopyOwnFields(*this);
}

void CWaveSolderAnalysisParameters::CopyFrom(const CAnalysisParameters* source)
{
    if (!source || source == this)
        return;
    CAnalysisParameters::CopyFrom(source);
    if (const auto* wave = dynamic_cast<const CWaveSolderAnalysisParameters*>(source))
        CopyOwnFields(*wave);
}

BOOL CWaveSolderAnalysisParameters::IsEqual(const CAnalysisParameters* other) const
{
    if (other == this)
        return TRUE;
    const auto* o = dynamic_cast<const CWaveSolderAnalysisParameters*>(other);
    if (!o || !IsBaseEqual(*o))
        return FALSE;
    if (!m_firstMaximumMinimum.IsEqual(&o->m_firstMaximumMinimum) ||
        !m_secondMaximumMinimum.IsEqual(&o->m_secondMaximumMinimum) || !m_slope.IsEqual(&o->m_slope) ||
        !m_rise.IsEqual(&o->m_rise) || !m_level.IsEqual(&o->m_level))
        return FALSE;
    // The id list is compared in order, so the same ids in a different sequence make two sets
    // unequal.
    return m_nRiseTimeSwitch == o->m_nRiseTimeSwitch && m_probeInclusion == o->m_probeInclusion &&
           m_nContactOption == o->m_nContactOption && m_nLevelSwitch == o->m_nLevelSwitch &&
           m_nOvenTypeCode == o->m_nOvenTypeCode && m_referenceTime == o->m_referenceTime &&
           m_nAlarmEditorSwitch == o->m_nAlarmEditorSwitch && m_alarmIds == o->m_alarmIds;
}

BOOL CWaveSolderAnalysisParameters::IsDifferent(const CAnalysisParameters* other) const
{
    return !IsEqual(other);
}

// ---------------------------------------------------------------------------
// Alarm rules

CAnalysisParameters* CWaveSolderAnalysisParameters::HolderSet(int holder)
{
    switch (holder) {
    case holderOwn: return this;
    case holderFirstMaxMin: return &m_firstMaximumMinimum;
    case holderSecondMaxMin: return &m_secondMaximumMinimum;
    case holderSlope: return &m_slope;
    case holderRise: return &m_rise;
    case holderLevel: return &m_level;
    default: return nullptr;
    }
}

const CAnalysisParameters* CWaveSolderAnalysisParameters::HolderSet(int holder) const
{
    // The cast only reuses the switch above, which changes nothing; the result is const again for
    // the caller.
    return const_cast<CWaveSolderAnalysisParameters*>(this)->HolderSet(holder);
}

// Builds the default rules for an oven type: 13 with contact sensors (7 + 1 + 5), 10 for
// kOvenLevel (7 + 3) and the seven board rules for other codes. The oven type is stored even when
// a source is given, but the rules then stay untouched.
void CWaveSolderAnalysisParameters::ResetAlarmParameters(const CAnalysisParameters* source, int ovenTypeCode,
                                                         int probeCount)
{
    m_nOvenTypeCode = ovenTypeCode;
    if (source)
        return;

    for (int holder = holderOwn; holder <= holderLevel; ++holder)
        HolderSet(holder)->DeleteAlarmParameters();
    m_alarmIds.clear();

    const bool contactSensors = ovenTypeCode == kOvenContactSensors;
    // Adds the rule and its wave id together, since GatherAlarmParameters finds only rules whose
    // wave id is listed. The holder takes the rule; the returned pointer serves to narrow its
    // probes afterwards.
    auto add = [this](int holder, int kind, int id, std::uint32_t waveId) {
        CAlarmParameters* alarm = MakeAlarm(kind, id);
        HolderSet(holder)->AddAlarmParameters(alarm);
        m_alarmIds.push_back(waveId);
        return alarm;
    };
    // The seven rules on the board probes.
    const struct {
        int holder;
        int kind;
        int id;
        std::uint32_t waveId;
    } boardRules[] = {
        {holderSlope, kDouble, 1, 1},           {holderFirstMaxMin, kDouble, 1, 2},
        {holderFirstMaxMin, kDouble, 256, 4},   {holderRise, kTime, 16, 8},
        {holderRise, kTime, 32, 16},            {holderSecondMaxMin, kDouble, 1, 32},
        {holderSecondMaxMin, kDouble, 256, 64},
    };
    for (const auto& rule : boardRules) {
        CAlarmParameters* alarm = add(rule.holder, rule.kind, rule.id, rule.waveId);
        // With contact sensors, probes 0 to 2 are the board probes and the sensors start at 3. In
        // other configurations the rules keep all probes, as MakeAlarm selects them.
        if (contactSensors)
            SelectProbes(alarm, 0, 2);
    }

    if (contactSensors) {
        SelectProbes(add(holderOwn, kDouble, 1, 128), 0, 2);
        const struct {
            int kind;
            int id;
            std::uint32_t waveId;
        } contactRules[] = {{kTime, 2, 256}, {kTime, 4, 512}, {kDouble, 8, 1024}, {kDouble, 16, 2048}, {kTime, 32, 4096}};
        // With a probeCount of 6 these rules cover probes 3 to 5.
        for (const auto& rule : contactRules)
            SelectProbes(add(holderOwn, rule.kind, rule.id, rule.waveId), 3, probeCount - 1);
    } else if (ovenTypeCode == kOvenLevel) {
        add(holderOwn, kDouble, 64, 8192);
        add(holderOwn, kTime, 2, 16384);
        add(holderOwn, kTime, 4, 32768);
    }
}

// Replaces all rules with copies from a list that uses wave ids; null just empties everything. The
// list must be a different object, because the own rules are deleted before it is read. Null
// entries and unknown ids are skipped and get no place in m_alarmIds.
void CWaveSolderAnalysisParameters::DistributeAlarmParameters(const CAnalysisParameters* flatList)
{
    for (int holder = holderOwn; holder <= holderLevel; ++holder)
        HolderSet(holder)->DeleteAlarmParameters();
    m_alarmIds.clear();
    if (!flatList)
        return;
    for (int i = 0; i < flatList->GetAlarmParametersCount(); ++i) {
        const CAlarmParameters* source = flatList->GetAlarmParameters(i);
        if (!source)
            continue;
        const WaveAlarm* wave = FindWaveAlarm(static_cast<std::uint32_t>(source->GetAlarmId()));
        if (!wave)
            continue;
        std::unique_ptr<CAlarmParameters> copy = CopyOfKind(*source);
        // A source rule with wave id 16, for instance, goes to the rise set as id 32, while 16 is
        // what m_alarmIds records.
        copy->SetAlarmId(wave->holderId);
        HolderSet(wave->holder)->AddAlarmParameters(copy.release());
        m_alarmIds.push_back(wave->waveId);
    }
}

// The reverse of DistributeAlarmParameters: the target's own list receives copies under their wave
// ids, in the order of m_alarmIds. An id without a matching rule is dropped from the target's id
// list too.
void CWaveSolderAnalysisParameters::GatherAlarmParameters(CWaveSolderAnalysisParameters* target) const
{
    if (!target)
        return;
    // Working copies of every holder's rules; a rule found is taken out so a
    // repeated wave id takes the next rule with the same holder id.
    CAnalysisParameters working[holderLevel + 1];
    for (int holder = holderOwn; holder <= holderLevel; ++holder)
        HolderSet(holder)->CopyAlarmParametersTo(&working[holder], TRUE);
    const std::vector<std::uint32_t> ids = m_alarmIds;   // the target may be this object

    target->DeleteAlarmParameters();
    target->m_alarmIds.clear();
    for (std::uint32_t waveId : ids) {
        const WaveAlarm* wave = FindWaveAlarm(waveId);
        if (!wave)
            continue;
        CAnalysisParameters& set = working[wave->holder];
        const int index = set.FindAlarmParametersIndex(wave->holderId);
        if (index < 0)
            continue;
        std::unique_ptr<CAlarmParameters> copy = CopyOfKind(*set.GetAlarmParameters(index));
        copy->SetAlarmId(static_cast<int>(waveId));
        target->AddAlarmParameters(copy.release());
        target->m_alarmIds.push_back(waveId);
        // Done last, since the copy above reads this rule. With ids 2, 2 the first pass takes the
        // first rule of id 1 in the first maximum/minimum set, and the second pass takes the next
        // one.
        set.DeleteAlarmParametersAt(index);
    }
}

std::uint32_t CWaveSolderAnalysisParameters::GetAlarmId(int index) const
{
    // 0 marks an index outside the list; it is not a wave id in the table.
    if (index < 0 || index >= GetAlarmIdCount())
        return 0;
    return m_alarmIds[static_cast<std::size_t>(index)];
}

int CWaveSolderAnalysisParameters::GetAvailableAlarmIdCount() const
{
    return m_nOvenTypeCode == kOvenContactSensors ? 13 : 10;
}

std::uint32_t CWaveSolderAnalysisParameters::GetAvailableAlarmId(int index) const
{
    if (index < 0 || index >= GetAvailableAlarmIdCount())
        return 0;
    return m_nOvenTypeCode == kOvenContactSensors ? kContactSensorIds[index] : kOtherIds[index];
}

// Gives the position in the list for the present oven type, or -1. With contact sensors, 128 is at
// 7 and 8192 is not found; otherwise 8192 is at 7.
int CWaveSolderAnalysisParameters::FindAvailableAlarmId(std::uint32_t id) const
{
    for (int i = 0; i < GetAvailableAlarmIdCount(); ++i)
        if (GetAvailableAlarmId(i) == id)
            return i;
    return -1;
}

// Renames listed ids to those of the present oven type: 16384 becomes 256 with contact sensors,
// and 256 becomes 16384 for kOvenLevel. Other oven codes leave the list alone. Only the id list
// changes, not the rules, and m_nOvenTypeCode must be set beforehand.
void CWaveSolderAnalysisParameters::NormaliseAlarmIds()
{
    for (std::uint32_t& id : m_alarmIds) {
        if (m_nOvenTypeCode == kOvenContactSensors) {
            if (id == 8192)
                id = 128;
            else if (id == 16384)
                id = 256;
            else if (id == 32768)
                id = 512;
        } else if (m_nOvenTypeCode == kOvenLevel) {
            if (id == 128)
                id = 8192;
            else if (id == 256)
                id = 16384;
            else if (id == 512)
                id = 32768;
        }
    }
}

// ---------------------------------------------------------------------------
// Probe inclusion

int CWaveSolderAnalysisParameters::IsProbeIncluded(int index) const
{
    // A probe without an entry counts as included, so an empty list, as the constructor leaves it,
    // includes every probe.
    if (index < 0 || index >= GetProbeInclusionCount())
        return 1;
    return m_probeInclusion[static_cast<std::size_t>(index)];
}

int CWaveSolderAnalysisParameters::SetProbeIncluded(int index, int value)
{
    // Does not extend the list: 0 reports that nothing was set, and new entries come from
    // AddProbeInclusion or ResetProbeInclusion.
    if (index < 0 || index >= GetProbeInclusionCount())
        return 0;
    m_probeInclusion[static_cast<std::size_t>(index)] = value;
    return 1;
}

int CWaveSolderAnalysisParameters::AddProbeInclusion(int value)
{
    m_probeInclusion.push_back(value);
    // Index of the entry just added.
    return GetProbeInclusionCount() - 1;
}

int CWaveSolderAnalysisParameters::ResetProbeInclusion(int count, int value)
{
    // Drops all earlier entries; a negative count is taken as an empty list.
    m_probeInclusion.assign(static_cast<std::size_t>(count > 0 ? count : 0), value);
    return count;
}

// ---------------------------------------------------------------------------
// Stored form

void CWaveSolderAnalysisParameters::Serialize(CArchive& ar)
{
    // Has to come first on loading as well, because the schema 3 step below counts the rules
    // loaded here.
    CAnalysisParameters::Serialize(ar);

    if (ar.IsStoring()) {
        ar.SerializeClass(RUNTIME_CLASS(CWaveSolderAnalysisParameters));
        SerializeNested(ar, 0, m_firstMaximumMinimum);
        SerializeNested(ar, 1, m_secondMaximumMinimum);
        SerializeNested(ar, 2, m_slope);
        SerializeNested(ar, 3, m_rise);
        ar << m_nRiseTimeSwitch;
        ar << GetProbeInclusionCount();
        for (int value : m_probeInclusion)
            ar << value;
        SerializeNested(ar, 4, m_level);
        // The order must match the reads below, where each later schema only appends fields.
        ar << m_nContactOption << m_nOvenTypeCode << m_nLevelSwitch << m_referenceTime << m_nAlarmEditorSwitch;
        ar << GetAlarmIdCount();
        for (std::uint32_t id : m_alarmIds)
            ar << static_cast<unsigned int>(id);
        return;
    }

    UINT schema = 0;
    ar.ReadClass(RUNTIME_CLASS(CWaveSolderAnalysisParameters), &schema);
    if (schema < 1 || schema > static_cast<UINT>(kWaveSolderSchema))
        AfxThrowArchiveException(CArchiveException::badSchema);
    SerializeNested(ar, 0, m_firstMaximumMinimum);
    SerializeNested(ar, 1, m_secondMaximumMinimum);
    SerializeNested(ar, 2, m_slope);
    SerializeNested(ar, 3, m_rise);
    // A schema 1 record ends after the four nested sets; the remaining members keep the values
    // they had before the load.
    if (schema < 2)
        return;
    m_probeInclusion.clear();
    ar >> m_nRiseTimeSwitch;
    if (schema < 3)
        return;
    int count = 0;
    ar >> count;
    count = CModelStorage::CheckCount(count);
    for (int i = 0; i < count; ++i) {
        int value = 0;
        ar >> value;
        m_probeInclusion.push_back(value);
    }
    SerializeNested(ar, 4, m_level);
    // Schema 3 stored no oven type, so it is derived from the own rules: contact sensors have six
    // (ids 1, 2, 4, 8, 16, 32), while kOvenLevel has three.
    if (schema == 3) {
        m_nOvenTypeCode = GetAlarmParametersCount() == 6 ? kOvenContactSensors : kOvenLevel;
    } else {
        int ovenTypeCode = 0;
        ar >> m_nContactOption >> ovenTypeCode;
        // Read through a local so that any code other than kOvenLevel becomes kOvenContactSensors.
        m_nOvenTypeCode = ovenTypeCode == kOvenLevel ? kOvenLevel : kOvenContactSensors;
    }
    // Records up to schema 4 get 183 as their first level, whatever value was stored; an empty
    // level list stays empty.
    if (schema <= 4 && m_level.GetLevelCount() >= 1)
        m_level.SetLevel(0, 183.0);
    if (schema >= 5)
        ar >> m_nLevelSwitch;
    if (schema >= 6)
        ar >> m_referenceTime;
    if (schema >= 7)
        ar >> m_nAlarmEditorSwitch;
    if (schema >= 8) {
        ar >> count;
        count = CModelStorage::CheckCount(count);
        m_alarmIds.clear();
        for (int i = 0; i < count; ++i) {
            unsigned int id = 0;
            ar >> id;
            m_alarmIds.push_back(id);
        }
        // Runs after the oven type is known, so that the loaded ids fit the list
        // GetAvailableAlarmId offers.
        NormaliseAlarmIds();
    }
}

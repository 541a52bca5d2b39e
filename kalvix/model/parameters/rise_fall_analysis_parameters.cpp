#include "kalvix/model/parameters/rise_fall_analysis_parameters.h"

#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/documents/model_storage.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

IMPLEMENT_SERIAL(CRiseFallAnalysisParameters, CAnalysisParameters, 4 | VERSIONABLE_SCHEMA)

namespace {

constexpr UINT kRiseFallSchema = 4;
constexpr int kLegacySlopeIds[4] = {1, 2, 4, 8};
constexpr int kLegacyTimeIds[4] = {16, 32, 64, 128};
constexpr int kMaxSlopeIds[4] = {256, 512, 1024, 2048};

}  // namespace

CRiseFallAnalysisParameters::CRiseFallAnalysisParameters(int variant)
{
    m_nType = kTypeCode;
    ResetAlarmParameters(variant);
}

CRiseFallAnalysisParameters::CRiseFallAnalysisParameters(const CRiseFallAnalysisParameters& other)
    : CAnalysisParameters(other)
{
    CopyOwnFields(other);
}

CRiseFallAnalysisParameters& CRiseFallAnalysisParameters::operator=(const CRiseFallAnalysisParameters& other)
{
    if (this != &other) {
        m_ranges.clear();
        CopyBaseFrom(other);
        CopyOwnFields(other);
    }
    return *this;
}

void CRiseFallAnalysisParameters::CopyOwnFields(const CRiseFallAnalysisParameters& source)
{
    m_ranges = source.m_ranges;
    m_nAlarmRange = source.m_nAlarmRange;
    m_bPerRangeAlarms = source.m_bPerRangeAlarms;
    m_timeSetting = source.m_timeSetting;
    m_nType = source.m_nType;
}

CAnalysisParameters* CRiseFallAnalysisParameters::Clone() const
{
    auto* copy = new CRiseFallAnalysisParameters(0);
    CopyTo(copy);
    return copy;
}

void CRiseFallAnalysisParameters::CopyTo(CAnalysisParameters* target) const
{
    if (!target || target == this)
        return;
    CAnalysisParameters::CopyTo(target);
    if (auto* own = DYNAMIC_DOWNCAST(CRiseFallAnalysisParameters, target))
        own->CopyOwnFields(*this);
}

void CRiseFallAnalysisParameters::CopyFrom(const CAnalysisParameters* source)
{
    if (!source || source == this)
        return;
    CAnalysisParameters::CopyFrom(source);
    if (const auto* own = DYNAMIC_DOWNCAST(CRiseFallAnalysisParameters, source))
        CopyOwnFields(*own);
}

BOOL CRiseFallAnalysisParameters::IsEqual(const CAnalysisParameters* other) const
{
    if (other == this)
        return TRUE;
    const auto* own = DYNAMIC_DOWNCAST(CRiseFallAnalysisParameters, other);
    if (!own || !CAnalysisParameters::IsEqual(other))
        return FALSE;
    if (m_ranges.size() != own->m_ranges.size())
        return FALSE;
    for (std::size_t i = 0; i < m_ranges.size(); ++i)
        if (!m_ranges[i].IsEqual(own->m_ranges[i]))
            return FALSE;
    // Alarm ranges that a store and load would make the same compare equal,
    // so a set equals its own reloaded copy.
    return EffectiveAlarmRange() == own->EffectiveAlarmRange() && m_bPerRangeAlarms == own->m_bPerRangeAlarms &&
           m_nType == own->m_nType && m_timeSetting == own->m_timeSetting;
}

int CRiseFallAnalysisParameters::EffectiveAlarmRange() const
{
    if (m_ranges.empty() || m_bPerRangeAlarms)
        return -1;
    return m_nAlarmRange >= 0 && m_nAlarmRange < GetRangeCount() ? m_nAlarmRange : 0;
}

void CRiseFallAnalysisParameters::ResetAlarmParameters(int variant)
{
    ClearAlarmParameters();
    if (variant == kChillVariant) {
        AddAlarmParameters(new CAlarmParametersTime(alarmFallTimeAbove));
        return;
    }
    for (int id : {1, 2, 256, 512, 4, 8, 1024, 2048, 16, 32, 64, 128}) {
        if (id >= alarmRiseTimeAbove && id <= alarmFallTimeBelow)
            AddAlarmParameters(new CAlarmParametersTime(id));
        else
            AddAlarmParameters(new CAlarmParametersDouble(id));
    }
}

int CRiseFallAnalysisParameters::AddRange(const CRiseFallRange& range)
{
    m_ranges.push_back(range);
    return GetRangeCount() - 1;
}

CRiseFallRange* CRiseFallAnalysisParameters::GetRange(int index)
{
    return index >= 0 && index < GetRangeCount() ? &m_ranges[static_cast<std::size_t>(index)] : nullptr;
}

const CRiseFallRange* CRiseFallAnalysisParameters::GetRange(int index) const
{
    return index >= 0 && index < GetRangeCount() ? &m_ranges[static_cast<std::size_t>(index)] : nullptr;
}

int CRiseFallAnalysisParameters::SetRange(int index, const CRiseFallRange& range)
{
    if (index < 0)
        AfxThrowInvalidArgException();
    if (index >= GetRangeCount())
        return 0;
    m_ranges[static_cast<std::size_t>(index)] = range;
    return 1;
}

int CRiseFallAnalysisParameters::RemoveRange(int index)
{
    if (index < 0)
        AfxThrowInvalidArgException();
    if (index >= GetRangeCount())
        return 0;
    m_ranges.erase(m_ranges.begin() + index);
    return 1;
}

void CRiseFallAnalysisParameters::TruncateRanges(int count)
{
    if (count < 0)
        AfxThrowInvalidArgException();
    if (count < GetRangeCount())
        m_ranges.resize(static_cast<std::size_t>(count));
}

void CRiseFallAnalysisParameters::EnsureMaxSlopeAlarms(int on)
{
    if (!on) {
        for (int id : kMaxSlopeIds)
            ClearActive(id);
        return;
    }
    if (m_bPerRangeAlarms == 1)
        return;
    bool allPresent = true;
    for (int id : kMaxSlopeIds)
        allPresent = allPresent && FindAlarmParameters(id) != nullptr;
    if (allPresent)
        return;
    CRiseFallAnalysisParameters present;
    CopyAlarmParametersTo(&present, TRUE);
    ResetAlarmParameters(0);
    for (int i = 0; i < present.GetAlarmParametersCount(); ++i) {
        const CAlarmParameters* kept = present.GetAlarmParameters(i);
        if (CAlarmParameters* target = FindAlarmParameters(kept->GetAlarmId()))
            target->CopyFrom(kept);
    }
}

void CRiseFallAnalysisParameters::Serialize(CArchive& ar)
{
    CAnalysisParameters::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CRiseFallAnalysisParameters));
        ar << GetRangeCount();
        for (CRiseFallRange& range : m_ranges)
            range.Serialize(ar);
        // The limits of older records live in the alarm rules now; their
        // places stay, as zeros.
        for (int i = 0; i < 4; ++i)
            ar << 0.0;
        for (int i = 0; i < 4; ++i)
            ar << CMilliseconds(0);
        // The alarm range as any reader would take it, so that a stored
        // set reads back equal and stores the same bytes again.
        ar << EffectiveAlarmRange() << m_bPerRangeAlarms << m_timeSetting;
        return;
    }

    UINT schema = 0;
    ar.ReadClass(RUNTIME_CLASS(CRiseFallAnalysisParameters), &schema);
    if (schema < 1 || schema > kRiseFallSchema)
        AfxThrowArchiveException(CArchiveException::badSchema);
    int n = 0;
    ar >> n;
    CModelStorage::CheckCount(n);
    m_ranges.assign(static_cast<std::size_t>(n), CRiseFallRange());
    for (int i = 0; i < n; ++i) {
        CRiseFallRange range;
        range.Serialize(ar);
        m_ranges[static_cast<std::size_t>(i)] = range;
    }
    double slopeLimits[4] = {};
    CMilliseconds timeLimits[4];
    for (double& limit : slopeLimits)
        ar >> limit;
    for (CMilliseconds& limit : timeLimits)
        ar >> limit;

    m_nAlarmRange = 0;
    if (schema >= 2)
        ar >> m_nAlarmRange;
    if (n == 0)
        m_nAlarmRange = -1;
    else if (m_nAlarmRange < 0 || m_nAlarmRange >= n)
        m_nAlarmRange = 0;

    m_bPerRangeAlarms = 0;
    if (schema >= 3) {
        ar >> m_bPerRangeAlarms;
        if (m_bPerRangeAlarms)
            m_nAlarmRange = -1;
    } else {
        // A record from before the alarm rules: its limits become rules.
        ResetAlarmParameters(0);
        m_bPerRangeAlarms = 0;
        const int level = schema == 1 ? 0 : (m_nAlarmRange < n ? m_nAlarmRange : 0);
        for (int i = 0; i < 4; ++i)
            SetDoubleAlarmLimit(kLegacySlopeIds[i], slopeLimits[i]);
        for (int i = 0; i < 4; ++i)
            SetTimeAlarmLimit(kLegacyTimeIds[i], timeLimits[i], level);
    }
    if (schema >= 4)
        ar >> m_timeSetting;
}

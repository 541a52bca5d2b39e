#include "kalvix/model/parameters/ramp_up_analysis_parameters.h"

#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/documents/model_storage.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

IMPLEMENT_SERIAL(CRampUpAnalysisParameters, CAnalysisParameters, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CRisingTempAnalysisParameters, CAnalysisParameters, 1 | VERSIONABLE_SCHEMA)

// ---------------------------------------------------------------------------
// CRampUpAnalysisParameters

CRampUpAnalysisParameters::CRampUpAnalysisParameters(int mode)
{
    m_nType = kTypeCode;
    ResetAlarmParameters(mode);
}

CRampUpAnalysisParameters::CRampUpAnalysisParameters(const CRampUpAnalysisParameters& other) : CAnalysisParameters()
{
    CopyFrom(&other);
}

CRampUpAnalysisParameters& CRampUpAnalysisParameters::operator=(const CRampUpAnalysisParameters& other)
{
    CopyFrom(&other);
    return *this;
}

void CRampUpAnalysisParameters::CopyOwnFields(const CRampUpAnalysisParameters& source)
{
    m_rampStart = source.m_rampStart;
    m_nominalCure = source.m_nominalCure;
    m_periods = source.m_periods;
}

CAnalysisParameters* CRampUpAnalysisParameters::Clone() const
{
    auto* copy = new CRampUpAnalysisParameters(0);
    CopyTo(copy);
    return copy;
}

void CRampUpAnalysisParameters::CopyTo(CAnalysisParameters* target) const
{
    if (!target || target == this)
        return;
    CAnalysisParameters::CopyTo(target);
    if (auto* own = DYNAMIC_DOWNCAST(CRampUpAnalysisParameters, target))
        own->CopyOwnFields(*this);
}

void CRampUpAnalysisParameters::CopyFrom(const CAnalysisParameters* source)
{
    if (!source || source == this)
        return;
    CAnalysisParameters::CopyFrom(source);
    if (const auto* own = DYNAMIC_DOWNCAST(CRampUpAnalysisParameters, source))
        CopyOwnFields(*own);
}

BOOL CRampUpAnalysisParameters::IsEqual(const CAnalysisParameters* other) const
{
    if (other == this)
        return TRUE;
    const auto* own = DYNAMIC_DOWNCAST(CRampUpAnalysisParameters, other);
    if (!own || !CAnalysisParameters::IsEqual(other))
        return FALSE;
    return m_rampStart == own->m_rampStart && m_nominalCure == own->m_nominalCure && m_periods == own->m_periods;
}

void CRampUpAnalysisParameters::ResetAlarmParameters(int)
{
    ClearAlarmParameters();
    AddAlarmParameters(new CAlarmParametersTime(alarmNominalCureTime, CMilliseconds(kDefaultCureTimeLimitMs)));
}

CMilliseconds CRampUpAnalysisParameters::GetTimePeriod(int index) const
{
    if (index < 0)
        AfxThrowInvalidArgException();
    return index < GetTimePeriodCount() ? m_periods[static_cast<std::size_t>(index)] : CMilliseconds(0);
}

void CRampUpAnalysisParameters::SetTimePeriod(int index, const CMilliseconds& period)
{
    if (index < 0)
        AfxThrowInvalidArgException();
    if (index < GetTimePeriodCount())
        m_periods[static_cast<std::size_t>(index)] = period;
}

void CRampUpAnalysisParameters::Serialize(CArchive& ar)
{
    CAnalysisParameters::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CRampUpAnalysisParameters));
        ar << m_rampStart << GetTimePeriodCount();
        for (const CMilliseconds& period : m_periods)
            ar << period;
        ar << m_nominalCure;
        return;
    }

    UINT schema = 0;
    ar.ReadClass(RUNTIME_CLASS(CRampUpAnalysisParameters), &schema);
    if (schema != 1)
        AfxThrowArchiveException(CArchiveException::badSchema);
    if (!HasAlarms())
        ResetAlarmParameters(0);
    ar >> m_rampStart;
    int count = 0;
    ar >> count;
    CModelStorage::CheckCount(count);
    m_periods.clear();
    for (int i = 0; i < count; ++i) {
        CMilliseconds period;
        ar >> period;
        m_periods.push_back(period);
    }
    ar >> m_nominalCure;
}

// ---------------------------------------------------------------------------
// CRisingTempAnalysisParameters

CRisingTempAnalysisParameters::CRisingTempAnalysisParameters()
{
    m_nType = kTypeCode;
    ClearAlarmParameters();
}

CRisingTempAnalysisParameters::CRisingTempAnalysisParameters(const CRisingTempAnalysisParameters& other)
    : CAnalysisParameters(other)
{
}

CRisingTempAnalysisParameters& CRisingTempAnalysisParameters::operator=(const CRisingTempAnalysisParameters& other)
{
    CopyBaseFrom(other);
    return *this;
}

CAnalysisParameters* CRisingTempAnalysisParameters::Clone() const
{
    auto* copy = new CRisingTempAnalysisParameters;
    CopyTo(copy);
    return copy;
}

BOOL CRisingTempAnalysisParameters::IsEqual(const CAnalysisParameters* other) const
{
    if (other == this)
        return TRUE;
    return DYNAMIC_DOWNCAST(CRisingTempAnalysisParameters, other) && CAnalysisParameters::IsEqual(other);
}

void CRisingTempAnalysisParameters::Serialize(CArchive& ar)
{
    CAnalysisParameters::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CRisingTempAnalysisParameters));
        return;
    }
    UINT schema = 0;
    ar.ReadClass(RUNTIME_CLASS(CRisingTempAnalysisParameters), &schema);
    if (schema != 1)
        AfxThrowArchiveException(CArchiveException::badSchema);
}

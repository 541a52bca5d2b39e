/*
 * Adds two probe and run index pairs to the base parameter record and keeps them through copies,
 * comparison and archives. Copies between two records of the class end in CopyTo, whether they
 * start in Clone, assignment, the copy constructor or CopyFrom. A further field therefore has to
 * go into CopyTo, IsEqual and both halves of Serialize. Construction and loading share
 * ResetAlarmParameters for the default rule.
 */
#include "kalvix/model/parameters/temperature_difference_analysis_parameters.h"

#include "kalvix/model/parameters/alarm_parameters.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

// WriteClass stores this schema number, and kTemperatureDifferenceSchema is the highest that
// Serialize accepts, so the two have to be raised together.
IMPLEMENT_SERIAL(CTemperatureDifferenceAnalysisParameters, CAnalysisParameters, 2 | VERSIONABLE_SCHEMA)

namespace {
constexpr UINT kTemperatureDifferenceSchema = 2;
// A rule id that older versions kept and that no longer exists.
constexpr int kRetiredAlarmId = 2;
}  // namespace

CTemperatureDifferenceAnalysisParameters::CTemperatureDifferenceAnalysisParameters(int)
{
    m_nType = kTypeCode;
    ResetAlarmParameters(0);
}

CTemperatureDifferenceAnalysisParameters::CTemperatureDifferenceAnalysisParameters(
    const CTemperatureDifferenceAnalysisParameters& other)
    : CAnalysisParameters()
{
    CopyFrom(&other);
}

CTemperatureDifferenceAnalysisParameters& CTemperatureDifferenceAnalysisParameters::operator=(
    const CTemperatureDifferenceAnalysisParameters& other)
{
    CopyFrom(&other);
    return *this;
}

CAnalysisParameters* CTemperatureDifferenceAnalysisParameters::Clone() const
{
    auto* copy = new CTemperatureDifferenceAnalysisParameters;
    CopyTo(copy);
    return copy;
}

void CTemperatureDifferenceAnalysisParameters::CopyTo(CAnalysisParameters* target) const
{
    if (!target || target == this)
        return;
    CAnalysisParameters::CopyTo(target);
    // A target of another class has its base fields by now and keeps the rest.
    if (auto* other = DYNAMIC_DOWNCAST(CTemperatureDifferenceAnalysisParameters, target)) {
        other->m_nProbeA = m_nProbeA;
        other->m_nRunA = m_nRunA;
        other->m_nProbeB = m_nProbeB;
        other->m_nRunB = m_nRunB;
    }
}

void CTemperatureDifferenceAnalysisParameters::CopyFrom(const CAnalysisParameters* source)
{
    // The cast gives null for a null source too, which then fails the second test as well, so
    // nothing is copied.
    if (const auto* other = DYNAMIC_DOWNCAST(CTemperatureDifferenceAnalysisParameters, source))
        other->CopyTo(this);
    else if (source && source != this)
        CAnalysisParameters::CopyFrom(source);
}

BOOL CTemperatureDifferenceAnalysisParameters::IsEqual(const CAnalysisParameters* other) const
{
    if (other == this)
        return TRUE;
    const auto* o = DYNAMIC_DOWNCAST(CTemperatureDifferenceAnalysisParameters, other);
    if (!o || !CAnalysisParameters::IsEqual(other))
        return FALSE;
    return m_nProbeA == o->m_nProbeA && m_nRunA == o->m_nRunA && m_nProbeB == o->m_nProbeB && m_nRunB == o->m_nRunB;
}

void CTemperatureDifferenceAnalysisParameters::ResetAlarmParameters(int)
{
    ClearAlarmParameters();
    AddAlarmParameters(new CAlarmParametersDouble(1, kDefaultLimit, 0, -1, 0));
}

void CTemperatureDifferenceAnalysisParameters::Serialize(CArchive& ar)
{
    CAnalysisParameters::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CTemperatureDifferenceAnalysisParameters));
        ar << m_nProbeA << m_nRunA << m_nProbeB << m_nRunB;
        return;
    }

    UINT schema = 0;
    ar.ReadClass(RUNTIME_CLASS(CTemperatureDifferenceAnalysisParameters), &schema);
    if (schema < 1 || schema > kTemperatureDifferenceSchema)
        AfxThrowArchiveException(CArchiveException::badSchema);
    // A record whose base part held no rule gets the default one back.
    if (GetAlarmParametersCount() == 0)
        ResetAlarmParameters(0);
    // Schema 1 carries no indexes: the members stay as they are, which for a new object means
    // probes 0 and 1 of the run itself.
    if (schema >= 2)
        ar >> m_nProbeA >> m_nRunA >> m_nProbeB >> m_nRunB;
    DeleteAlarmParametersById(kRetiredAlarmId);
}

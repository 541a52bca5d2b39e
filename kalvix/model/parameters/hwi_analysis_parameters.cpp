/*
 * Carries one threshold temperature on top of the base parameters and copies, compares and stores
 * it. The constructor builds the alarm rules through ClearAlarmParameters, so a new object has
 * them from the start. Serialize lets the base handle its part first, then treats the threshold
 * under a schema number of its own.
 */
#include "kalvix/model/parameters/hwi_analysis_parameters.h"

#include "kalvix/model/parameters/alarm_parameters.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

IMPLEMENT_SERIAL(CHWIAnalysisParameters, CAnalysisParameters, 2 | VERSIONABLE_SCHEMA)

namespace {
constexpr UINT kHwiSchema = 2;
}  // namespace

CHWIAnalysisParameters::CHWIAnalysisParameters()
{
    m_nType = kTypeCode;
    // During construction this virtual call runs this class's version, even when a derived object
    // is being built.
    ClearAlarmParameters();
}

CHWIAnalysisParameters::CHWIAnalysisParameters(const CHWIAnalysisParameters& other)
    : CAnalysisParameters(other), m_threshold(other.m_threshold)
{
}

CHWIAnalysisParameters& CHWIAnalysisParameters::operator=(const CHWIAnalysisParameters& other)
{
    CopyFrom(&other);
    return *this;
}

CAnalysisParameters* CHWIAnalysisParameters::Clone() const
{
    auto* copy = new CHWIAnalysisParameters;
    CopyTo(copy);
    return copy;
}

void CHWIAnalysisParameters::CopyTo(CAnalysisParameters* target) const
{
    if (!target || target == this)
        return;
    CAnalysisParameters::CopyTo(target);
    if (auto* other = DYNAMIC_DOWNCAST(CHWIAnalysisParameters, target))
        other->m_threshold = m_threshold;
}

void CHWIAnalysisParameters::CopyFrom(const CAnalysisParameters* source)
{
    if (!source || source == this)
        return;
    CAnalysisParameters::CopyFrom(source);
    if (const auto* other = DYNAMIC_DOWNCAST(CHWIAnalysisParameters, source))
        m_threshold = other->m_threshold;
}

BOOL CHWIAnalysisParameters::IsEqual(const CAnalysisParameters* other) const
{
    if (other == this)
        return TRUE;
    const auto* o = DYNAMIC_DOWNCAST(CHWIAnalysisParameters, other);
    if (!o || !CAnalysisParameters::IsEqual(other))
        return FALSE;
    // Negating != keeps the tolerance of the temperature comparison, so thresholds that differ
    // only by rounding count as equal.
    return m_nType == o->m_nType && !(m_threshold != o->m_threshold);
}

void CHWIAnalysisParameters::ClearAlarmParameters()
{
    // The base clear has to come first, or it would take the two new rules away again.
    CAnalysisParameters::ClearAlarmParameters();
    AddAlarmParameters(new CAlarmParametersDouble(1, 0.0, 0, -1, 0));
    AddAlarmParameters(new CAlarmParametersDouble(2, 0.0, 0, -1, 0));
}

void CHWIAnalysisParameters::Serialize(CArchive& ar)
{
    CAnalysisParameters::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CHWIAnalysisParameters));
        ar << m_threshold;
        return;
    }
    UINT schema = 0;
    ar.ReadClass(RUNTIME_CLASS(CHWIAnalysisParameters), &schema);
    if (schema < 1 || schema > kHwiSchema)
        AfxThrowArchiveException(CArchiveException::badSchema);
    // A schema 1 record ends before the threshold, so the object keeps its own, 750 degrees C when
    // new. Reading one anyway would consume data that belongs to the next item.
    if (schema >= 2)
        ar >> m_threshold;
}

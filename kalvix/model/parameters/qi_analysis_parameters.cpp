#include "kalvix/model/parameters/qi_analysis_parameters.h"

#include "kalvix/model/parameters/alarm_parameters.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

IMPLEMENT_SERIAL(CQIAnalysisParameters, CAnalysisParameters, 2 | VERSIONABLE_SCHEMA)

namespace {
constexpr UINT kQiSchema = 2;
constexpr double kBandCelsius = 10.0;
constexpr double kBandFahrenheit = 20.0;   // a difference: no offset
}  // namespace

CQIAnalysisParameters::CQIAnalysisParameters(int celsius)
{
    const double band = celsius == kUnitCelsius ? kBandCelsius : FahrenheitToCelsius(kBandFahrenheit, 0);
    m_bandBelow.SetValue(band, kUnitCelsius);
    m_bandAbove.SetValue(band, kUnitCelsius);
    m_nType = kTypeCode;
    ClearAlarmParameters();
}

CQIAnalysisParameters::CQIAnalysisParameters(const CQIAnalysisParameters& other)
    : CAnalysisParameters(other)
{
    CopyOwnFields(other);
}

CQIAnalysisParameters& CQIAnalysisParameters::operator=(const CQIAnalysisParameters& other)
{
    CopyFrom(&other);
    return *this;
}

void CQIAnalysisParameters::CopyOwnFields(const CQIAnalysisParameters& source)
{
    m_bandBelow = source.m_bandBelow;
    m_bandAbove = source.m_bandAbove;
    m_bRelativeSlopes = source.m_bRelativeSlopes;
}

CAnalysisParameters* CQIAnalysisParameters::Clone() const
{
    auto* copy = new CQIAnalysisParameters(kUnitCelsius);
    CopyTo(copy);
    return copy;
}

void CQIAnalysisParameters::CopyTo(CAnalysisParameters* target) const
{
    if (!target || target == this)
        return;
    CAnalysisParameters::CopyTo(target);
    if (auto* other = DYNAMIC_DOWNCAST(CQIAnalysisParameters, target))
        other->CopyOwnFields(*this);
}

void CQIAnalysisParameters::CopyFrom(const CAnalysisParameters* source)
{
    if (!source || source == this)
        return;
    CAnalysisParameters::CopyFrom(source);
    if (const auto* other = DYNAMIC_DOWNCAST(CQIAnalysisParameters, source))
        CopyOwnFields(*other);
}

BOOL CQIAnalysisParameters::IsEqual(const CAnalysisParameters* other) const
{
    if (other == this)
        return TRUE;
    const auto* o = DYNAMIC_DOWNCAST(CQIAnalysisParameters, other);
    if (!o || !CAnalysisParameters::IsEqual(other))
        return FALSE;
    if (m_bandBelow != o->m_bandBelow || m_bandAbove != o->m_bandAbove)
        return FALSE;
    return m_bRelativeSlopes == o->m_bRelativeSlopes;
}

void CQIAnalysisParameters::ClearAlarmParameters()
{
    CAnalysisParameters::ClearAlarmParameters();
    for (int id : {alarmHeatingSlope, alarmCoolingSlope, alarmHeatingIndex, alarmCoolingIndex})
        AddAlarmParameters(new CAlarmParametersDouble(id, 0.0, 0, -1, 0));
}

void CQIAnalysisParameters::Serialize(CArchive& ar)
{
    CAnalysisParameters::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CQIAnalysisParameters));
        ar << m_bandBelow << m_bandAbove << m_bRelativeSlopes;
        return;
    }
    UINT schema = 0;
    ar.ReadClass(RUNTIME_CLASS(CQIAnalysisParameters), &schema);
    if (schema < 1 || schema > kQiSchema)
        AfxThrowArchiveException(CArchiveException::badSchema);
    ar >> m_bandBelow >> m_bandAbove;
    if (schema >= 2)
        ar >> m_bRelativeSlopes;
}

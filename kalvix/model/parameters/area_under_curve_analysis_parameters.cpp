/*
 * Copies, compares and stores the base-temperature and time-window settings of one analysis kind
 * on top of the common base record. CopyTo and CopyFrom let the base class handle its part first
 * and then use CopyOwnFields, but only when the other object is of this kind too. Serialize
 * likewise handles the base record before its own class record and fields, in both directions.
 */
#include "kalvix/model/parameters/area_under_curve_analysis_parameters.h"

#include "kalvix/model/parameters/alarm_parameters.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

IMPLEMENT_SERIAL(CAreaUnderCurveAnalysisParameters, CAnalysisParameters, 1 | VERSIONABLE_SCHEMA)

namespace {
// Keep this equal to the number in IMPLEMENT_SERIAL: WriteClass stamps that one on new records,
// and Serialize refuses a schema above this one.
constexpr UINT kAreaUnderCurveSchema = 1;
}  // namespace

CAreaUnderCurveAnalysisParameters::CAreaUnderCurveAnalysisParameters()
{
    m_nType = kTypeCode;
    ClearAlarmParameters();
}

CAreaUnderCurveAnalysisParameters::CAreaUnderCurveAnalysisParameters(const CAreaUnderCurveAnalysisParameters& other)
    : CAnalysisParameters()
{
    CopyFrom(&other);
}

CAreaUnderCurveAnalysisParameters& CAreaUnderCurveAnalysisParameters::operator=(
    const CAreaUnderCurveAnalysisParameters& other)
{
    CopyFrom(&other);
    return *this;
}

void CAreaUnderCurveAnalysisParameters::CopyOwnFields(const CAreaUnderCurveAnalysisParameters& source)
{
    UseBaseTemperature = source.UseBaseTemperature;
    BaseTemperature = source.BaseTemperature;
    UseTimeLimits = source.UseTimeLimits;
    StartTime = source.StartTime;
    EndTime = source.EndTime;
}

CAnalysisParameters* CAreaUnderCurveAnalysisParameters::Clone() const
{
    auto* copy = new CAreaUnderCurveAnalysisParameters;
    CopyTo(copy);
    return copy;
}

void CAreaUnderCurveAnalysisParameters::CopyTo(CAnalysisParameters* target) const
{
    if (!target || target == this)
        return;
    CAnalysisParameters::CopyTo(target);
    // A target of another kind gets the base part alone.
    if (auto* other = DYNAMIC_DOWNCAST(CAreaUnderCurveAnalysisParameters, target))
        other->CopyOwnFields(*this);
}

void CAreaUnderCurveAnalysisParameters::CopyFrom(const CAnalysisParameters* source)
{
    if (!source || source == this)
        return;
    CAnalysisParameters::CopyFrom(source);
    if (const auto* other = DYNAMIC_DOWNCAST(CAreaUnderCurveAnalysisParameters, source))
        CopyOwnFields(*other);
}

BOOL CAreaUnderCurveAnalysisParameters::IsEqual(const CAnalysisParameters* other) const
{
    if (other == this)
        return TRUE;
    const auto* o = DYNAMIC_DOWNCAST(CAreaUnderCurveAnalysisParameters, other);
    if (!o || !CAnalysisParameters::IsEqual(other))
        return FALSE;
    // The comparison is exact, and values count even while switched off: two sets with
    // UseTimeLimits 0 but different EndTime are unequal.
    return UseBaseTemperature == o->UseBaseTemperature && UseTimeLimits == o->UseTimeLimits &&
           BaseTemperature == o->BaseTemperature && StartTime == o->StartTime && EndTime == o->EndTime;
}

void CAreaUnderCurveAnalysisParameters::ClearAlarmParameters()
{
    CAnalysisParameters::ClearAlarmParameters();
    // The list takes ownership of both rules. The base call has to come first, since it deletes
    // every rule in the list.
    AddAlarmParameters(new CAlarmParametersDouble(1, 0.0, 0, -1, 0));
    AddAlarmParameters(new CAlarmParametersDouble(2, 0.0, 0, -1, 0));
}

void CAreaUnderCurveAnalysisParameters::Serialize(CArchive& ar)
{
    CAnalysisParameters::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CAreaUnderCurveAnalysisParameters));
        // The load below reads in this same order, which is not the order of the declarations.
        ar << BaseTemperature << StartTime << EndTime << UseBaseTemperature << UseTimeLimits;
        return;
    }
    UINT schema = 0;
    ar.ReadClass(RUNTIME_CLASS(CAreaUnderCurveAnalysisParameters), &schema);
    if (schema < 1 || schema > kAreaUnderCurveSchema)
        AfxThrowArchiveException(CArchiveException::badSchema);
    ar >> BaseTemperature >> StartTime >> EndTime >> UseBaseTemperature >> UseTimeLimits;
}

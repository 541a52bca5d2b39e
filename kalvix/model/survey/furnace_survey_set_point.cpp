/*
 * Copies, compares, archives and time-shifts one survey set point, and tests temperatures against
 * its tolerance band. Tolerances are signed offsets from the set point temperature, so both limits
 * come from plain addition. Assignment, comparison and the archive each spell out the same fields,
 * so a new field has to be added to all three. The free functions supply the editors' defaults and
 * limits, held in Celsius whichever unit is displayed, and convert them back for display.
 */
#include "kalvix/model/survey/furnace_survey_set_point.h"

#include "kalvix/foundation/maths/numeric_utils.h"
#include "kalvix/model/model_units_internal.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

#include <cmath>

// The schema number written with stored objects. Raising it also means raising the upper bound
// checked in Serialize and adding a branch there for the new fields.
IMPLEMENT_SERIAL(CFurnaceSurveyAnalysisSetPoint, CObject, 6 | VERSIONABLE_SCHEMA)

namespace {

// Slack in degrees Celsius, so that rounding noise in the sums does not push a reading sitting on
// a limit outside it.
constexpr double kLimitMargin = 1e-4;

CDegreesC ByDisplay(int celsiusDisplay, double celsius, double fahrenheitInCelsius)
{
    return Celsius(celsiusDisplay ? celsius : fahrenheitInCelsius);
}

}  // namespace

CFurnaceSurveyAnalysisSetPoint::CFurnaceSurveyAnalysisSetPoint() = default;

// Member initialisers run first, then the assignment overwrites them, which keeps the list of
// copied fields in one place.
CFurnaceSurveyAnalysisSetPoint::CFurnaceSurveyAnalysisSetPoint(const CFurnaceSurveyAnalysisSetPoint& other) : CObject()
{
    *this = other;
}

CFurnaceSurveyAnalysisSetPoint& CFurnaceSurveyAnalysisSetPoint::operator=(const CFurnaceSurveyAnalysisSetPoint& other)
{
    if (this == &other)
        return *this;
    m_startTime = other.m_startTime;
    m_endTime = other.m_endTime;
    m_setPointTemperature = other.m_setPointTemperature;
    m_lowerTolerance = other.m_lowerTolerance;
    m_upperTolerance = other.m_upperTolerance;
    m_secondStartTime = other.m_secondStartTime;
    m_secondEndTime = other.m_secondEndTime;
    m_approachStart = other.m_approachStart;
    m_nRemovable = other.m_nRemovable;
    m_nStabilisationProbeCount = other.m_nStabilisationProbeCount;
    m_stabilisationBand = other.m_stabilisationBand;
    m_stabilisationTime = other.m_stabilisationTime;
    return *this;
}

bool CFurnaceSurveyAnalysisSetPoint::IsEqual(const CFurnaceSurveyAnalysisSetPoint& other) const
{
    if (this == &other)
        return true;
    return m_startTime == other.m_startTime && m_endTime == other.m_endTime &&
           m_setPointTemperature == other.m_setPointTemperature && m_lowerTolerance == other.m_lowerTolerance &&
           m_upperTolerance == other.m_upperTolerance && m_secondStartTime == other.m_secondStartTime &&
           m_secondEndTime == other.m_secondEndTime && m_approachStart == other.m_approachStart &&
           m_nRemovable == other.m_nRemovable && m_nStabilisationProbeCount == other.m_nStabilisationProbeCount &&
           m_stabilisationBand == other.m_stabilisationBand && m_stabilisationTime == other.m_stabilisationTime;
}

void CFurnaceSurveyAnalysisSetPoint::GetLimits(CDegreesC& lower, CDegreesC& upper) const
{
    // With a set point of 800 and tolerances of -5 and +10 the limits are 795 and 810.
    lower = m_setPointTemperature + m_lowerTolerance;
    upper = m_setPointTemperature + m_upperTolerance;
}

bool CFurnaceSurveyAnalysisSetPoint::HasSymmetricTolerance() const
{
    return IsEqualDouble(std::fabs(m_upperTolerance.GetCelsius()), std::fabs(m_lowerTolerance.GetCelsius()), true);
}

// Compares magnitudes, as the lower tolerance is stored negative: -3 and +5 give 3 here and 5 from
// GetLargerTolerance.
CDegreesC CFurnaceSurveyAnalysisSetPoint::GetSmallerTolerance() const
{
    const double lower = std::fabs(m_lowerTolerance.GetCelsius());
    const double upper = m_upperTolerance.GetCelsius();
    return Celsius(lower < upper ? lower : upper);
}

// FindSetPointRange doubles this value to get the band whose crossing ends the dwell.
CDegreesC CFurnaceSurveyAnalysisSetPoint::GetLargerTolerance() const
{
    const double lower = std::fabs(m_lowerTolerance.GetCelsius());
    const double upper = m_upperTolerance.GetCelsius();
    return Celsius(lower > upper ? lower : upper);
}

bool CFurnaceSurveyAnalysisSetPoint::IsAboveUpperLimit(const CDegreesC& t) const
{
    const double upper = m_setPointTemperature.GetCelsius() + m_upperTolerance.GetCelsius();
    // With an upper limit of 105, a reading of 105.00005 is not above it, but 105.0002 is.
    return t.GetCelsius() - upper > kLimitMargin;
}

bool CFurnaceSurveyAnalysisSetPoint::IsWithinLimits(const CDegreesC& t, int& above) const
{
    const double value = t.GetCelsius();
    // Set before the limit checks, so the caller learns the side even when the answer is false. A
    // reading equal to the set point counts as above.
    above = value < m_setPointTemperature.GetCelsius() ? 0 : 1;
    const double lower = m_setPointTemperature.GetCelsius() + m_lowerTolerance.GetCelsius();
    const double upper = m_setPointTemperature.GetCelsius() + m_upperTolerance.GetCelsius();
    if (value - upper > kLimitMargin)
        return false;
    if (lower - value > kLimitMargin)
        return false;
    return true;
}

bool CFurnaceSurveyAnalysisSetPoint::IsDeviationWithinTolerance(const CDegreesC& deviation) const
{
    // Both sides are rounded to four decimals before comparing, instead of using the margin:
    // against a tolerance of 5, a deviation of 5.00004 becomes 5 and passes, while 5.00006 becomes
    // 5.0001 and fails.
    const double d = RoundToDecimals(deviation.GetCelsius(), 4);
    if (d >= 0.0)
        return d <= RoundToDecimals(m_upperTolerance.GetCelsius(), 4);
    return d >= RoundToDecimals(m_lowerTolerance.GetCelsius(), 4);
}

void CFurnaceSurveyAnalysisSetPoint::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.SerializeClass(RUNTIME_CLASS(CFurnaceSurveyAnalysisSetPoint));
        // The order is the file format and must match the reading branch. The upper tolerance
        // precedes the lower because schema 1 holds only the upper.
        ar << m_startTime << m_endTime << m_setPointTemperature << m_upperTolerance << m_lowerTolerance;
        ar << m_approachStart << m_nRemovable << m_secondStartTime << m_secondEndTime;
        ar << m_nStabilisationProbeCount << m_stabilisationBand << m_stabilisationTime;
        return;
    }

    UINT schema = 0;
    ar.ReadClass(RUNTIME_CLASS(CFurnaceSurveyAnalysisSetPoint), &schema);
    if (schema < 1 || schema > 6)
        AfxThrowArchiveException(CArchiveException::badSchema);
    ar >> m_startTime >> m_endTime >> m_setPointTemperature >> m_upperTolerance;
    // Schema 1 has a symmetric band: a stored upper tolerance of 5 gives a lower one of -5.
    if (schema >= 2)
        ar >> m_lowerTolerance;
    else
        m_lowerTolerance = Celsius(m_upperTolerance.GetCelsius() * -1.0);
    // Older schemas leave the member as it was, which in a newly constructed object means an
    // approach not yet calculated.
    if (schema >= 3)
        ar >> m_approachStart;
    if (schema >= 4)
        ar >> m_nRemovable;
    if (schema >= 5) {
        ar >> m_secondStartTime >> m_secondEndTime;
    } else {
        // Without a stored second window, the survey window stands in for it.
        m_secondStartTime = m_startTime;
        m_secondEndTime = m_endTime;
    }
    if (schema >= 6)
        ar >> m_nStabilisationProbeCount >> m_stabilisationBand >> m_stabilisationTime;
}

// ---------------------------------------------------------------------------

CDegreesC GetDefaultSetPointStep(int celsiusDisplay)
{
    return ByDisplay(celsiusDisplay, 100.0, 111.11112);
}

CDegreesC GetDefaultFirstSetPoint(int celsiusDisplay)
{
    // 93.33334 °C is 200 °F once GetSetPointDisplayValue has rounded it to hundredths.
    return ByDisplay(celsiusDisplay, 100.0, 93.33334);
}

CDegreesC GetMaximumSetPoint(int celsiusDisplay)
{
    return ByDisplay(celsiusDisplay, 2000.0, 1982.22223);
}

CDegreesC GetMinimumSetPoint(int celsiusDisplay)
{
    return ByDisplay(celsiusDisplay, -200.0, -195.55556);
}

CDegreesC GetDefaultTolerance(int celsiusDisplay)
{
    return ByDisplay(celsiusDisplay, 10.0, 11.11112);
}

CDegreesC GetMaximumTolerance(int celsiusDisplay)
{
    return ByDisplay(celsiusDisplay, 350.0, 333.35);
}

CDegreesC GetMinimumTolerance(int /*celsiusDisplay*/)
{
    return Celsius(0.0);
}

double GetSetPointDisplayValue(const CDegreesC& value, int celsiusDisplay, bool temperature)
{
    if (celsiusDisplay)
        return value.GetCelsius();
    // The offset of 32 belongs to temperatures only: a step of 111.11112 °C shows as 200 °F, not
    // 232.
    return RoundToDecimals(CelsiusToFahrenheit(value.GetCelsius(), temperature ? 1 : 0), 2);
}

void CFurnaceSurveyAnalysisSetPoint::ShiftTimes(const CMilliseconds& shift)
{
    // A positive shift moves times earlier: 60000 shifted by 10000 becomes 50000. Both windows
    // keep their lengths, and the stabilisation time, being a duration, is left alone.
    m_startTime -= shift;
    m_endTime -= shift;
    m_secondStartTime -= shift;
    m_secondEndTime -= shift;
    // The marker is not a time; shifting it would make an uncalculated approach look like a
    // calculated one.
    if (m_approachStart.GetMilliseconds() != kApproachNotCalculated)
        m_approachStart -= shift;
}

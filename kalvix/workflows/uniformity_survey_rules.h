#pragma once
// Rules of the uniformity survey pages that need no window: the defaults of
// an added set point, the ordering of a furnace class table, the probe
// numbers of the loggers of a multi-logger survey, the sampling mode a
// further logger inherits, and the mapping of a set point's time window onto
// the run's data points.

#include <utility>
#include <vector>

class CFurnaceSurveyAnalysisParameters;
class CVekfile;

namespace uniformity_survey {

// Set points in degrees Celsius; Fahrenheit users get the Fahrenheit
// figures of each pair (stored converted back to Celsius).
struct SSetPointDefaults
{
    double temperature = 100.0;   // absolute, Celsius
    double tolerance = 10.0;      // difference, Celsius
    // The lower tolerance (never positive); the standard band is
    // -tolerance/+tolerance.
    double lowerTolerance = -10.0;
};
// The set point a new wizard starts with: 100 °C ±10, or 200 °F ±20.
SSetPointDefaults FirstSetPoint(bool fahrenheit);
// A set point added below a row: 100 °C (200 °F) above it with that row's
// tolerances (a survey's set points are mostly held to one band), without a
// range check; the first set point when there is no row above.
SSetPointDefaults AddedSetPoint(const SSetPointDefaults* previous, bool fahrenheit);

// The limits of the set point grid in the display unit.
struct SSetPointLimits
{
    double lowestSetPoint;
    double highestSetPoint;
    double lowestTolerance;
    double highestTolerance;
};
SSetPointLimits SetPointLimits(bool fahrenheit);

// A lower tolerance is never positive: a positive value is negated.
double NonPositiveTolerance(double value);

// One furnace class in the display unit: upper >= 0, lower <= 0.
struct SFurnaceClassRow
{
    double upper = 0.0;
    double lower = 0.0;
};
// The largest tolerance of a class: 100 °C or 180 °F.
double FurnaceClassMaximum(bool fahrenheit);
// The row Add appends: the first gets ±3 (±5 °F), a later one the
// previous row widened by 3 (5) on both sides.
SFurnaceClassRow DefaultFurnaceClassRow(const std::vector<SFurnaceClassRow>& rows, bool fahrenheit);
// Keeps the classes strictly widening after the user stored a value in a
// row (0-based) and column (2 upper, 3 lower): class 1 is the tightest, the
// upper column strictly increases and stays within 0..maximum, the lower
// column strictly decreases within -maximum..0. Editing an upper value also
// sets that row's lower one to its negative.
void OrderFurnaceClassesAfterEdit(std::vector<SFurnaceClassRow>& rows, int row, int column, double maximum);
// The same after Add appended the last row.
void OrderFurnaceClassesAfterAdd(std::vector<SFurnaceClassRow>& rows, double maximum);

// The probes of each logger as (first, last), numbered from 1 across all
// loggers in order; a logger without probes gets (first, first - 1).
std::vector<std::pair<unsigned, unsigned>> LoggerProbeRanges(const std::vector<int>& probesPerLogger);
// A multi-logger survey has all its probes once the loggers programmed so
// far carry at least the survey's probe count; a single-logger one never
// needs another logger.
bool AllSurveyProbesCovered(bool multipleLoggers, const std::vector<int>& probesPerLogger, int surveyProbeCount);

// The sampling mode a further logger of a multi-logger survey is programmed
// with from the telemetry mode chosen for the first: 1 gives 3 over
// Bluetooth and 1 otherwise, 2 gives 2, anything else 0.
int SamplingModeForTelemetry(int telemetryMode, bool bluetooth);

// A set point's window mapped onto the run's samples: start and end each
// rounded to the nearest multiple of the sample interval (halves away from
// zero); when both land on the same sample the end moves on by step (the
// greatest common divisor of the probes' intervals). Times in ms; an
// interval of 0 leaves the window as it is.
std::pair<long long, long long> MapWindowToDataPoints(long long start, long long end, long long interval,
                                                      long long step);

// Where a run settles into a set point: between the end of the previous set
// point and the end of this one (run times, ms), every enabled temperature
// probe of the run (and, with loggerSet, of its multi-logger members, in
// that order) stays inside setPoint +- tolerance (Celsius) for the hold
// time. Names the probe that settled last by its number across the set
// (from 0) and the run that holds it with its index there; false when a
// probe never settles or there are no probes.
struct SSettledProbe
{
    int global = -1;
    CVekfile* run = nullptr;
    int local = -1;
    long long time = 0;   // when the last probe came in to stay
};
bool FindSetPointStabilisation(CVekfile* run, double setPoint, double tolerance, long long holdMs,
                               long long previousEndMs, long long endMs, bool loggerSet, SSettledProbe& settled);
// The temperature a survey measured from a logger subtracts (Celsius): the
// option's own value when the override is on, else 55 degrees, 55.6 for a
// Fahrenheit display (100 degrees Fahrenheit).
double SurveyTemperatureToSubtract(bool fahrenheit, bool overrideOn, double optionValue);
// The bit of the survey parameters' report flags a survey set up to apply
// the measurement corrections to its run sets.
inline constexpr int kSurveyCorrectionsAskedFlag = 32;
// The survey a furnace survey run was set up with (its recipe's survey
// parameters); null for any other run.
const CFurnaceSurveyAnalysisParameters* RunSurveyParameters(const CVekfile* run);
// The run's survey was set up to apply the measurement corrections.
bool SurveyAskedForCorrections(const CVekfile* run);
} // namespace uniformity_survey

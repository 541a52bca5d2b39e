/*
 * Works out set points, furnace class tables, logger probe numbers and survey time windows with
 * free functions that keep no state between calls. The set point functions take their figures in
 * the display unit and hand them on in Celsius, and an added set point starts from the first one.
 * Both table-ordering entry points edit the caller's rows in place with the same two passes, one
 * running down the table and one running up. The settling search walks the probes of a run and its
 * members and leaves the timing of one probe to a helper. The corrections query depends on the
 * lookup of the run's survey parameters, which yields null when there are none.
 */
#include "kalvix/workflows/uniformity_survey_rules.h"

#include "kalvix/foundation/maths/unset.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "kalvix/model/survey/furnace_survey_set_point.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace uniformity_survey {

namespace {

// Forward pass from row `from`: each later row wider than the one above.
void WidenDownwards(std::vector<SFurnaceClassRow>& rows, int from, bool upper, double maximum)
{
    // Row `from` is the reference and keeps its value; a negative `from` counts as 0. A row is
    // touched only when it fails to be wider than its neighbour, so gaps the user chose survive.
    // Near the maximum the cap can leave two equal rows, which the upward pass then separates.
    for (std::size_t r = static_cast<std::size_t>(std::max(from, 0)) + 1; r < rows.size(); ++r) {
        if (upper) {
            if (rows[r].upper <= rows[r - 1].upper)
                rows[r].upper = std::min(rows[r - 1].upper + 1.0, maximum);
        } else if (rows[r].lower >= rows[r - 1].lower) {
            rows[r].lower = std::max(rows[r - 1].lower - 1.0, -maximum);
        }
    }
}

// Backward pass from the last row: each earlier row tighter than the one below.
void TightenUpwards(std::vector<SFurnaceClassRow>& rows, bool upper)
{
    // The test compares before it decrements, so r runs from the last index down to 1 and an empty
    // or one-row table skips the loop.
    for (std::size_t r = rows.size(); r-- > 1;) {
        if (upper) {
            if (rows[r - 1].upper >= rows[r].upper)
                rows[r - 1].upper = std::max(rows[r].upper - 1.0, 0.0);
        } else if (rows[r - 1].lower <= rows[r].lower) {
            rows[r - 1].lower = std::min(rows[r].lower + 1.0, 0.0);
        }
    }
}

// The first pass lets the edited row push later rows out, the second pulls earlier rows in, and
// the third repairs rows the second squeezed against 0. With uppers 3, 6, 9 and the last edited to
// 1, the upward pass gives 0, 0, 1 and the final pass gives 0, 1, 2.
void OrderColumn(std::vector<SFurnaceClassRow>& rows, int from, bool upper, double maximum)
{
    WidenDownwards(rows, from, upper, maximum);
    TightenUpwards(rows, upper);
    WidenDownwards(rows, 0, upper, maximum);
}

// Needs a positive interval, which the caller checks. With interval 100, 249 gives 598 / 200 = 2
// and so 200, while 250 gives 600 / 200 = 3 and so 300.
long long RoundToInterval(long long value, long long interval)
{
    // Nearest multiple, halves away from zero.
    const long long magnitude = (2 * std::llabs(value) + interval) / (2 * interval) * interval;
    // The rounding ran on the magnitude, so -250 becomes -300, mirroring 250.
    return value < 0 ? -magnitude : magnitude;
}
} // namespace

SSetPointDefaults FirstSetPoint(bool fahrenheit)
{
    // The parameter getters take 0 for Fahrenheit and 1 for Celsius, the reverse of this
    // function's flag.
    const int celsiusDisplay = fahrenheit ? 0 : 1;
    const double band = GetDefaultTolerance(celsiusDisplay).GetCelsius();
    return {GetDefaultFirstSetPoint(celsiusDisplay).GetCelsius(), band, -band};
}

SSetPointDefaults AddedSetPoint(const SSetPointDefaults* previous, bool fahrenheit)
{
    // Starting from the first set point means a null `previous` needs no branch of its own.
    SSetPointDefaults added = FirstSetPoint(fahrenheit);
    if (previous != nullptr) {
        added.temperature = previous->temperature + GetDefaultSetPointStep(fahrenheit ? 0 : 1).GetCelsius();
        added.tolerance = previous->tolerance;
        added.lowerTolerance = NonPositiveTolerance(previous->lowerTolerance);
    }
    return added;
}

SSetPointLimits SetPointLimits(bool fahrenheit)
{
    const int celsiusDisplay = fahrenheit ? 0 : 1;
    // The last argument is true for the two set point limits and false for the tolerances, which
    // are differences rather than absolute temperatures.
    return {GetSetPointDisplayValue(GetMinimumSetPoint(celsiusDisplay), celsiusDisplay, true),
            GetSetPointDisplayValue(GetMaximumSetPoint(celsiusDisplay), celsiusDisplay, true),
            GetSetPointDisplayValue(GetMinimumTolerance(celsiusDisplay), celsiusDisplay, false),
            GetSetPointDisplayValue(GetMaximumTolerance(celsiusDisplay), celsiusDisplay, false)};
}

double NonPositiveTolerance(double value)
{
    return value > 0.0 ? -value : value;
}

double FurnaceClassMaximum(bool fahrenheit)
{
    return fahrenheit ? 180.0 : 100.0;
}

SFurnaceClassRow DefaultFurnaceClassRow(const std::vector<SFurnaceClassRow>& rows, bool fahrenheit)
{
    const double step = fahrenheit ? 5.0 : 3.0;
    if (rows.empty())
        return {step, -step};
    return {rows.back().upper + step, rows.back().lower - step};
}

void OrderFurnaceClassesAfterEdit(std::vector<SFurnaceClassRow>& rows, int row, int column, double maximum)
{
    if (row < 0 || row >= static_cast<int>(rows.size()))
        return;
    if (column == 2) {
        // The mirror is taken from the value as stored, before the passes below can move the upper
        // one.
        rows[static_cast<std::size_t>(row)].lower = -rows[static_cast<std::size_t>(row)].upper;
        OrderColumn(rows, row, true, maximum);
        OrderColumn(rows, 0, false, maximum);
        OrderColumn(rows, row, true, maximum);
    } else if (column == 3) {
        // A lower edit leaves the upper column alone, so a class may have an asymmetric band.
        OrderColumn(rows, row, false, maximum);
    }
}

void OrderFurnaceClassesAfterAdd(std::vector<SFurnaceClassRow>& rows, double maximum)
{
    // Here the appended row is the reference: earlier rows give way to it first, then the downward
    // pass separates those that met at 0. Uppers 3, 6, 2 become 0, 1, 2.
    for (bool upper : {true, false}) {
        TightenUpwards(rows, upper);
        WidenDownwards(rows, 0, upper, maximum);
    }
}

std::vector<std::pair<unsigned, unsigned>> LoggerProbeRanges(const std::vector<int>& probesPerLogger)
{
    std::vector<std::pair<unsigned, unsigned>> ranges;
    unsigned first = 1;
    for (int count : probesPerLogger) {
        // A negative count is treated as no probes, so it cannot move `first` backwards.
        const unsigned probes = count > 0 ? static_cast<unsigned>(count) : 0u;
        // Counts 6, 0, 4 give (1, 6), (7, 6) and (7, 10). Since `first` starts at 1, the
        // subtraction does not wrap even when the first logger is empty.
        ranges.emplace_back(first, first + probes - 1);
        first += probes;
    }
    return ranges;
}

bool AllSurveyProbesCovered(bool multipleLoggers, const std::vector<int>& probesPerLogger, int surveyProbeCount)
{
    if (!multipleLoggers)
        return true;
    // The wider type keeps the sum of int counts from overflowing.
    long long carried = 0;
    for (int count : probesPerLogger)
        carried += count;
    return carried >= surveyProbeCount;
}

int SamplingModeForTelemetry(int telemetryMode, bool bluetooth)
{
    switch (telemetryMode) {
    case 1: return bluetooth ? 3 : 1;
    case 2: return 2;
    default: return 0;
    }
}

std::pair<long long, long long> MapWindowToDataPoints(long long start, long long end, long long interval,
                                                      long long step)
{
    if (interval <= 0)
        return {start, end};
    const long long mappedStart = RoundToInterval(start, interval);
    long long mappedEnd = RoundToInterval(end, interval);
    // With interval 100, a window of 1020 to 1040 rounds to 1000 at both ends; a step of 50 makes
    // it 1000 to 1050, and a step of 0 falls back to the interval and gives 1000 to 1100.
    if (mappedStart == mappedEnd)
        mappedEnd += step > 0 ? step : interval;
    return {mappedStart, mappedEnd};
}

namespace {

// When the probe came inside the band to stay there at least the hold time
// within (from, to]; -1 when it never did.
long long ProbeSettlingTime(const CProbeResult& probe, double low, double high, long long holdMs, long long from,
                            long long to)
{
    const long long start = probe.GetStartTime().GetMilliseconds();
    // Start of the current unbroken stay in the band, or -1 while the probe is outside.
    long long inside = -1;
    for (int i = 0; i < probe.GetSampleCount(); ++i) {
        double value = 0.0;
        CMilliseconds time;
        CMilliseconds interval;
        if (!probe.GetSample(i, value, time, interval))
            continue;
        // Sample times are made relative to the probe's start so they can be compared with `from`
        // and `to`.
        const long long t = time.GetMilliseconds() - start;
        if (t <= from)
            continue;
        // Stopping here relies on the samples being in time order.
        if (t > to)
            break;
        // A sample without a reading neither ends a stay nor starts one, so a hold can span such a
        // gap.
        if (value >= kUnsetNoReading)
            continue;
        if (value < low || value > high) {
            inside = -1;
            continue;
        }
        if (inside < 0)
            inside = t;
        // With a hold of 600000 ms, a probe that enters at 120000 qualifies at the first sample
        // from 720000 on, and 120000 is returned. That sample must still lie within `to`.
        if (t - inside >= holdMs)
            return inside;
    }
    return -1;
}

} // namespace

bool FindSetPointStabilisation(CVekfile* run, double setPoint, double tolerance, long long holdMs,
                               long long previousEndMs, long long endMs, bool loggerSet, SSettledProbe& settled)
{
    settled = SSettledProbe();
    if (run == nullptr)
        return false;
    // The run itself comes first and its members follow in overlay order; this order fixes the
    // global probe numbers.
    std::vector<CVekfile*> runs{run};
    if (loggerSet)
        for (int i = 0; i < run->GetOverlayCount(); ++i)
            if (CVekfile* member = run->GetOverlay(i); member != nullptr && member->IsMultiLoggerRun())
                runs.push_back(member);
    const double low = setPoint - std::abs(tolerance);
    const double high = setPoint + std::abs(tolerance);
    int global = 0;
    bool any = false;
    for (CVekfile* member : runs) {
        // `global` advances in the loop header, so skipped probes still use up a number and the
        // numbering matches the probes' places across the set.
        for (int p = 0; p < member->GetProbeCount(); ++p, ++global) {
            const CProbeResult* probe = member->GetProbeResult(p);
            if (probe == nullptr || !probe->IsEnabled() || probe->GetMeasurementType() != 0)
                continue;
            const long long time = ProbeSettlingTime(*probe, low, high, holdMs, previousEndMs, endMs);
            // One probe that never settles fails the whole set point. `settled` may by then hold
            // an earlier probe, so callers should read it only after true.
            if (time < 0)
                return false;
            // The strict comparison keeps the earlier probe when two settle at the same time.
            if (!any || time > settled.time) {
                settled.global = global;
                settled.run = member;
                settled.local = p;
                settled.time = time;
            }
            any = true;
        }
    }
    return any;
}

double SurveyTemperatureToSubtract(bool fahrenheit, bool overrideOn, double optionValue)
{
    if (overrideOn)
        return optionValue;
    return CFurnaceSurveyAnalysisParameters::GetDefaultApproachBand(fahrenheit ? 0 : 1).GetCelsius();
}

const CFurnaceSurveyAnalysisParameters* RunSurveyParameters(const CVekfile* run)
{
    constexpr int kSurveyAnalysisType = 18;
    const CRecipe* recipe = run != nullptr && run->IsFurnaceSurveyRun() ? run->GetRecipe() : nullptr;
    // The cast gives null both when nothing was found and when the parameters are of another
    // class, so callers have one case to test.
    return recipe != nullptr ? dynamic_cast<const CFurnaceSurveyAnalysisParameters*>(
                                   recipe->FindAnalysisParameters(kSurveyAnalysisType, 0))
                             : nullptr;
}

bool SurveyAskedForCorrections(const CVekfile* run)
{
    const CFurnaceSurveyAnalysisParameters* parameters = RunSurveyParameters(run);
    return parameters != nullptr &&
           (parameters->m_nReportFlags & kSurveyCorrectionsAskedFlag) != 0;
}
} // namespace uniformity_survey

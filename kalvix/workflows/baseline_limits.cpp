/*
 * Turns a baseline run into alarm limits and suggests where to save it. The analyses give one row
 * per temperature probe, the enabled and usable rows are reduced to peaks or times, and the Derive
 * functions calculate limits from those plain numbers. Peak limits are written into the run's
 * furnace recipe, while time limits go to the caller's object. The remaining functions keep five
 * edited limit rows in order and build folder and file names, without touching the disk
 * themselves.
 */
#include "kalvix/workflows/baseline_limits.h"

#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/results/maximum_minimum_analysis_results.h"
#include "kalvix/analysis/results/time_at_measurement_analysis_results.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/process/temperature_limits.h"
#include "kalvix/model/recipes/furnace_recipe.h"
#include "kalvix/model/run/failed_readings.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/storage/path_functions.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace baseline_limits {
namespace {

constexpr long long kBaselineTimeStep = 1000;
// The editable rows top to bottom (indexes of the five; the target skipped).
constexpr int kBaselineEditableRows[4] = {0, 1, 3, 4};

double RoundWhole(double value) { return std::round(value); }

// In Fahrenheit the value becomes a whole degree Fahrenheit.
double WholeInUnit(double celsius, bool fahrenheit)
{
    if (!fahrenheit)
        return celsius;
    // The result is still in Celsius, merely moved to where Fahrenheit is whole: 601 °C is 1113.8
    // °F, rounds to 1114 °F and comes back as about 601.11 °C.
    return FahrenheitToCelsius(RoundWhole(CelsiusToFahrenheit(celsius, 1)), 1);
}

// Position of a row (1..5) among the editable rows, the target taken as
// the row given for it.
int EditablePosition(int row)
{
    // Rows 1, 2, 4 and 5 give positions 0, 1, 2 and 3. Row 3, the target, gives -1, so OrderRows
    // must replace it before indexing.
    for (int p = 0; p < 4; ++p)
        if (kBaselineEditableRows[p] == row - 1)
            return p;
    return -1;
}

// Keeps the changed row and moves its neighbours, working outwards so that each pushed row can
// push the next. In push the first argument stays and the second may move. A changed row 4 is
// compared with rows 2 and 5, then row 2 with row 1. For a changed target, row 2 pushes row 1 and
// row 4 pushes row 5; the target itself is never compared or moved.
template <class T, class Push>
void OrderRows(T rows[5], int changedRow, Push push)
{
    if (changedRow < 1 || changedRow > 5)
        return;
    const int up = EditablePosition(changedRow == 3 ? 2 : changedRow);
    for (int p = up; p >= 1; --p)
        push(rows[kBaselineEditableRows[p]], rows[kBaselineEditableRows[p - 1]], true);
    if (changedRow != 5) {
        const int down = EditablePosition(changedRow == 3 ? 4 : changedRow);
        for (int p = down; p <= 2; ++p)
            push(rows[kBaselineEditableRows[p]], rows[kBaselineEditableRows[p + 1]], false);
    }
}

} // namespace
} // namespace baseline_limits

// Peaks of 598, 602 and 606 give a target of 602, a lower warning of 572 (571.9 rounded) and a
// lower fail of 536 (535.78 rounded). The upper limits mirror these distances: 632 and 668. With
// no peaks it returns false and leaves the limits untouched.
bool DeriveBaselinePeakLimits(const std::vector<double>& maxima, bool fahrenheit, SBaselinePeakLimits& limits)
{
    using namespace baseline_limits;
    if (maxima.empty())
        return false;
    double sum = 0.0;
    double smallest = maxima.front();
    for (double m : maxima) {
        sum += m;
        smallest = std::min(smallest, m);
    }
    const double target = RoundWhole(sum / static_cast<double>(maxima.size()));
    const double lowerWarning = RoundWhole(target * 0.95);
    const double lowerFail = RoundWhole(target * 0.89);
    // All rounding so far is in Celsius; the move to whole Fahrenheit comes last and is done for
    // each limit separately.
    limits.target = WholeInUnit(target, fahrenheit);
    limits.lowerWarning = WholeInUnit(lowerWarning, fahrenheit);
    limits.lowerFail = WholeInUnit(lowerFail, fahrenheit);
    limits.upperWarning = WholeInUnit(target + (target - lowerWarning), fahrenheit);
    limits.upperFail = WholeInUnit(target + (target - lowerFail), fahrenheit);
    // The coolest peak decides, not the mean: the default level is used only if every probe
    // reached it. Otherwise the level is 90 % of the target, 542 for a target of 602.
    limits.brazingLevel =
        WholeInUnit(smallest >= kDefaultBrazingLevel ? kDefaultBrazingLevel : RoundWhole(target * 0.9), fahrenheit);
    return true;
}

// The margins are shares of the run's duration, not of the mean time. Times of 200000 and 205000
// ms in a run of 1000000 ms have a mean of 202500, with margins of 30000 and 50000. Cut down to
// whole seconds, the limits are 152000, 172000, 202000, 232000 and 252000.
bool DeriveBaselineTimeLimits(const std::vector<long long>& times, long long duration, CTimeLimits& limits)
{
    if (times.empty())
        return false;
    long long sum = 0;
    for (long long t : times)
        sum += t;
    const long long mean = sum / static_cast<long long>(times.size());
    const auto share = [duration](double part) { return static_cast<long long>(static_cast<double>(duration) * part); };
    const auto seconds = [](long long ms) { return ms / 1000 * 1000; };
    // A margin larger than the mean would give a negative time, so both lower limits stop at zero.
    limits.SetLowerFail(CMilliseconds(seconds(std::max(0LL, mean - share(0.05)))));
    limits.SetLowerWarning(CMilliseconds(seconds(std::max(0LL, mean - share(0.03)))));
    limits.SetNominal(CMilliseconds(seconds(mean)));
    limits.SetUpperWarning(CMilliseconds(seconds(mean + share(0.03))));
    limits.SetUpperFail(CMilliseconds(seconds(mean + share(0.05))));
    return true;
}

std::vector<SBaselineProbeResult> BaselineProbeResults(CVekfile* run, double level, bool peaks, bool times)
{
    std::vector<SBaselineProbeResult> rows;
    if (run == nullptr)
        return rows;
    // A failed thermocouple's readings give no peak and no time.
    const CFailedReadingsLeftOut leftOut(*run);
    // The result pointers below are obtained from these two objects, so both are declared outside
    // the if blocks and live until the rows are filled.
    CMaximumMinimumAnalysis extremes(run);
    CTimeAtMeasurementAnalysis above(run);
    std::vector<unsigned> probes;
    const CMaximumMinimumAnalysisResults* peakResults = nullptr;
    const CTimeAtMeasurementAnalysisResults* timeResults = nullptr;
    if (peaks) {
        extremes.SetFlags(1);
        extremes.SetEnabled(0);
        extremes.SetParameters(new CMaximumMinimumAnalysisParameters);
        extremes.SetWindow(&run->GetFullZoom());
        if (extremes.Calculate())
            peakResults = dynamic_cast<const CMaximumMinimumAnalysisResults*>(extremes.GetResults());
    }
    if (times) {
        above.SetFlags(1);
        above.SetEnabled(0);
        auto* parameters = new CTimeAtMeasurementAnalysisParameters;
        // Clearing first leaves the added level as the only one, so GetResult(at, 0, 0) below
        // cannot pick up a level that was there before.
        parameters->ClearAlarmParameters();
        parameters->ClearLevels();
        parameters->AddLevel(level, 1, -1);
        above.SetParameters(parameters);
        above.SetWindow(&run->GetFullZoom());
        above.Calculate();
        timeResults = dynamic_cast<const CTimeAtMeasurementAnalysisResults*>(above.GetResults());
    }
    // Rows of both results: the run's temperature probes in index order.
    for (int i = 0; i < run->GetProbeCount(); ++i)
        if (run->GetProbeMeasurementType(i) == 0)
            probes.push_back(static_cast<unsigned>(i));
    // Results are addressed by position among the temperature probes, not by probe index. If
    // probes 0 and 2 measure temperature and probe 1 does not, probe 2 is result row 1. A missing
    // or invalid result leaves the field at its default, and the row is still added.
    for (size_t r = 0; r < probes.size(); ++r) {
        SBaselineProbeResult row;
        row.probe = static_cast<int>(probes[r]);
        row.enabled = run->IsProbeEnabled(row.probe) != 0;
        const int at = static_cast<int>(r);
        if (peakResults != nullptr)
            if (const CMaximumMinimumResult* peak = peakResults->GetResult(at, 0); peak != nullptr && peak->IsValid())
                row.maximum = peak->GetMaximum();
        if (timeResults != nullptr)
            if (const CTimeAtMeasurementResult* time = timeResults->GetResult(at, 0, 0); time != nullptr && time->IsValid())
                row.timeAbove = time->GetTime().GetMilliseconds();
        rows.push_back(row);
    }
    return rows;
}

std::vector<double> BaselineProbeMaxima(CVekfile* run)
{
    std::vector<double> maxima;
    // The level of 0.0 has no effect, because the time analysis is not requested.
    for (const SBaselineProbeResult& row : BaselineProbeResults(run, 0.0, true, false))
        if (row.enabled && IsValidValue(row.maximum))
            maxima.push_back(row.maximum);
    return maxima;
}

std::vector<long long> BaselineProbeTimesAbove(CVekfile* run, double level)
{
    std::vector<long long> times;
    // A probe that spent no time above the level is dropped, so its zero does not pull the mean
    // down.
    for (const SBaselineProbeResult& row : BaselineProbeResults(run, level, false, true))
        if (row.enabled && row.timeAbove != kBaselineNoTime && row.timeAbove > 0)
            times.push_back(row.timeAbove);
    return times;
}

bool ComputeBaselinePeakLimits(CVekfile* run, bool fahrenheit)
{
    SBaselinePeakLimits derived;
    if (run == nullptr || !DeriveBaselinePeakLimits(BaselineProbeMaxima(run), fahrenheit, derived))
        return false;
    auto* recipe = dynamic_cast<CFurnaceRecipe*>(run->GetRecipe());
    // True means that limits could be derived, not that they were stored: a run without a furnace
    // recipe has nowhere to keep them.
    if (recipe == nullptr)
        return true;
    if (CTemperatureLimits* limits = recipe->GetTemperatureLimits()) {
        limits->SetUpperFail(derived.upperFail);
        limits->SetUpperWarning(derived.upperWarning);
        limits->SetLowerWarning(derived.lowerWarning);
        limits->SetLowerFail(derived.lowerFail);
        limits->SetNominal(derived.target);
    }
    if (auto* levels = dynamic_cast<CTimeAtMeasurementAnalysisParameters*>(recipe->GetTimeAtLevelParameters())) {
        // The derived brazing level replaces all levels the recipe had.
        levels->ClearLevels();
        levels->AddLevel(derived.brazingLevel, 1, -1);
    }
    return true;
}

bool ComputeBaselineTimeLimits(CVekfile* run, double brazingLevel, CTimeLimits* limits)
{
    if (run == nullptr || limits == nullptr)
        return false;
    CMilliseconds start;
    CMilliseconds end;
    if (!run->GetCombinedTimeRange(start, end, false))
        return false;
    // The whole combined time range of the run is the base for the margins, so a longer run gets
    // wider limits for the same probe times.
    const long long duration = end.GetMilliseconds() - start.GetMilliseconds();
    return DeriveBaselineTimeLimits(BaselineProbeTimesAbove(run, brazingLevel), duration, *limits);
}

void OrderBaselineTemperatureRows(double rows[5], int changedRow)
{
    // Temperatures fall from row 1 to row 5. With 668 in row 1, changing row 2 to 670 pushes row 1
    // to 671.
    baseline_limits::OrderRows(rows, changedRow, [](double& a, double& b, bool upwards) {
        if (upwards) {
            // a the lower row, b the row above: the one above stays higher.
            if (a >= b)
                b = a + 1.0;
        } else if (a <= b) {
            // Zero is the floor, so rows pushed down to it can end up equal.
            b = std::max(0.0, a - 1.0);
        }
    });
}

void OrderBaselineTimeRows(long long rows[5], int changedRow)
{
    // Times grow from row 1 to row 5, so both comparisons are the reverse of the temperature ones.
    // With 252000 in row 5, changing row 4 to 260000 pushes row 5 to 261000.
    baseline_limits::OrderRows(rows, changedRow, [](long long& a, long long& b, bool upwards) {
        if (upwards) {
            if (b >= a)
                b = std::max(0LL, a - baseline_limits::kBaselineTimeStep);
        } else if (a >= b) {
            b = a + baseline_limits::kBaselineTimeStep;
        }
    });
}

CString BaselineOvenFolderName(const CString& ovenText)
{
    std::string name;
    for (char c : std::string(ovenText.GetString())) {
        // Where char is signed, bytes above 0x7F would be negative and be dropped as control
        // characters without this cast.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || std::string("<>:/\\|*?\"").find(c) != std::string::npos)
            continue;
        name.push_back(c);
    }
    // Windows drops blanks and dots at the end of a folder name, so they are cut here; names such
    // as ".." become empty. " Oven 3/B. " ends up as "Oven 3B".
    const size_t first = name.find_first_not_of(" .");
    if (first == std::string::npos)
        return CString();
    const size_t last = name.find_last_not_of(" .");
    return CString(name.substr(first, last - first + 1).c_str());
}

CString BaselineSaveFolder(const CString& defaultFolder, const CString& ovenText, int processKind)
{
    CString folder = defaultFolder;
    AppendBackslash(folder);
    // Kind 10, like an oven text with nothing usable in it, stays in the default folder. The
    // closing backslash matters, since BaselineSavePaths appends the name directly.
    if (processKind != 10) {
        const CString oven = BaselineOvenFolderName(ovenText);
        if (!oven.IsEmpty()) {
            folder += oven;
            AppendBackslash(folder);
        }
    }
    return folder;
}

CString SuggestBaselineFileName(const CString& ovenText, const CString& recipeName)
{
    if (!ovenText.IsEmpty() && !recipeName.IsEmpty())
        return ovenText + "-" + recipeName;
    // Two empty texts give an empty name, which CheckBaselineFileName refuses.
    return ovenText.IsEmpty() ? recipeName : ovenText;
}

int CheckBaselineFileName(const CString& typed, CString& name)
{
    // The caller's name is set even when the check fails. The result is 0 for a usable name,
    // otherwise a message number.
    name = RemoveFileExtension(typed);
    CString blanks = name;
    blanks.Remove(' ');
    if (blanks.IsEmpty())
        return 2725;
    if (!IsValidFileTitle(name))
        return 1182;
    return 0;
}

SBaselineSavePaths BaselineSavePaths(const CString& folder, const CString& name, const CString& extension)
{
    SBaselineSavePaths paths;
    // The run gets a folder of its own name: folder "D:\Runs\", name "Base" and extension ".abc"
    // give "D:\Runs\Base" and "D:\Runs\Base\Base.abc". The extension must bring its dot.
    paths.runFolder = folder + name;
    CString inside = paths.runFolder;
    AppendBackslash(inside);
    paths.path = inside + name + extension;
    return paths;
}

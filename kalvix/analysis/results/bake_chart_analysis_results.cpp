/*
 * Turns the times that probes spend above a series of temperature levels into one curve per probe
 * and column, and judges those curves against cure windows. CalculateInternal does the work for
 * both entry points: it sizes the table, derives the levels, lets an inner time-at-measurement
 * analysis measure the times, copies them into the cells, averages them into an optional last row
 * and has JudgeCureWindows set the verdicts. A level index means the same temperature in the inner
 * parameters, in m_levelTemperatures and in every list of a cell, so these have to be rebuilt
 * together. IsApplicable runs on finished tables and averages across runs instead of across
 * probes.
 */
#include "kalvix/analysis/results/bake_chart_analysis_results.h"

#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/model/parameters/bake_chart_analysis_parameters.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/analysis/results/time_at_measurement_analysis_results.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/process/zone_calculation.h"
#include "kalvix/model/curves/cure_window.h"
#include "kalvix/foundation/time_measurement_pair.h"
#include "kalvix/foundation/worker_pool.h"
#include "platform/afx/exceptions.h"

#include "kalvix/logger/measurements.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// A negative level is the caller's error and throws, while a level past the end reads as zero
// time. That lets IsApplicable read a run with fewer levels than the others in the same loop.
CMilliseconds Entry(const std::vector<CMilliseconds>& list, int level)
{
    if (level < 0)
        AfxThrowInvalidArgException();
    return level < static_cast<int>(list.size()) ? list[static_cast<size_t>(level)] : CMilliseconds(0);
}

// The list is not grown: a level past its end is refused with 0 and the time is dropped, so the
// lists of one curve keep their common length.
int SetEntry(std::vector<CMilliseconds>& list, int level, const CMilliseconds& time)
{
    if (level < 0)
        AfxThrowInvalidArgException();
    if (level >= static_cast<int>(list.size()))
        return 0;
    list[static_cast<size_t>(level)] = time;
    return 1;
}

// The bake chart results of an overlay: its bake chart analysis of the
// instance, in the first results set that has one.
CBakeChartAnalysisResults* FindBakeChartResults(const CVekfile* run, int instance)
{
    if (run == nullptr)
        return nullptr;
    for (int s = 0; s < run->GetResultsSetCount(); ++s) {
        const CResultsSet* set = run->GetResultsSet(s);
        if (set == nullptr)
            continue;
        // The first set that holds the analysis ends the search, even when its results are of
        // another class and the cast gives null.
        if (CAnalysis* analysis = set->FindAnalysis(CBakeChartAnalysis::kType, instance))
            return dynamic_cast<CBakeChartAnalysisResults*>(analysis->GetResults());
    }
    return nullptr;
}

// The windows a bake chart is judged by: its own, the first group (the
// groups after it came with overlaid definitions).
std::vector<const CCureWindow*> JudgedCureWindows(const CBakeChartAnalysisParameters& parameters)
{
    // With groups of 2 and 3 windows the total is 5, but the size of group 0 cuts it to 2. Without
    // any groups all windows count.
    int count = parameters.GetCureWindowCount();
    if (parameters.GetCureWindowGroupCount() > 0)
        count = std::min(count, parameters.GetCureWindowGroupSize(0));
    std::vector<const CCureWindow*> windows;
    // A window with fewer than three points encloses no area, so no curve could run through it. It
    // is left out here, which means that a chart with nothing but such windows counts as having
    // none.
    for (int i = 0; i < count; ++i)
        if (const CCureWindow* window = parameters.GetCureWindow(i); window != nullptr && window->GetPointCount() >= 3)
            windows.push_back(window);
    return windows;
}

// A cure window's extent in the time-temperature plane (times in ms, as the
// window measures its points).
struct SWindowExtent
{
    // The bounds start inside out, so the first point of a window sets all four of them and no
    // special case is needed for it.
    double earliest = std::numeric_limits<double>::infinity();
    double latest = -std::numeric_limits<double>::infinity();
    double lowest = std::numeric_limits<double>::infinity();
    double highest = -std::numeric_limits<double>::infinity();
};

SWindowExtent ExtentOf(const CCureWindow& window)
{
    SWindowExtent extent;
    for (int v = 0; v < window.GetPointCount(); ++v) {
        const CTimeMeasurementPair point = window.GetPoint(v);
        const double time = static_cast<double>(point.GetTime().GetMilliseconds());
        extent.earliest = std::min(extent.earliest, time);
        extent.latest = std::max(extent.latest, time);
        extent.lowest = std::min(extent.lowest, point.GetValue());
        extent.highest = std::max(extent.highest, point.GetValue());
    }
    return extent;
}

// Whether a curve runs through the window. A point beyond the window's
// extent lies outside it, and a stretch between two points beyond the same
// side of the extent cannot cross its border: the window looks only at the
// parts of the curve that come within the extent, each run of them as a
// curve of its own.
bool RunsThrough(const CCureWindow& window, const SWindowExtent& extent, const std::vector<CTimeMeasurementPair>& curve)
{
    const auto time = [](const CTimeMeasurementPair& point) {
        return static_cast<double>(point.GetTime().GetMilliseconds());
    };
    const auto beyondOneSide = [&](const CTimeMeasurementPair& a, const CTimeMeasurementPair& b) {
        return (time(a) < extent.earliest && time(b) < extent.earliest) ||
               (time(a) > extent.latest && time(b) > extent.latest) ||
               (a.GetValue() < extent.lowest && b.GetValue() < extent.lowest) ||
               (a.GetValue() > extent.highest && b.GetValue() > extent.highest);
    };
    const auto within = [&](const CTimeMeasurementPair& point) {
        return time(point) >= extent.earliest && time(point) <= extent.latest && point.GetValue() >= extent.lowest &&
               point.GetValue() <= extent.highest;
    };
    const size_t n = curve.size();
    // Splits the curve into runs of neighbouring points. With an extent of 100 to 200 ms and
    // points at 10, 50, 150 and 250 ms, all at a temperature inside it, the stretch from 10 to 50
    // lies wholly before the extent, so the point at 10 stands alone and is dropped. The points at
    // 50, 150 and 250 then go to the window as one curve.
    for (size_t from = 0; from < n;) {
        size_t to = from;
        while (to + 1 < n && !beyondOneSide(curve[to], curve[to + 1]))
            ++to;
        // A run of two or more points is passed on even when none of them is within the extent,
        // because the line between two outside points can still cross the window. A lone point has
        // no line and has to be within.
        if ((to > from || within(curve[from])) &&
            window.IsRunThroughBy(std::vector<CTimeMeasurementPair>(curve.begin() + static_cast<std::ptrdiff_t>(from),
                                                                    curve.begin() + static_cast<std::ptrdiff_t>(to) + 1)))
            return true;
        from = to + 1;
    }
    return false;
}

// The span of the judged cure windows' temperatures: false without a
// window.
bool CureWindowsSpan(const CBakeChartAnalysisParameters& parameters, double& low, double& high)
{
    // Both outputs are written even when the answer is false, and are then infinite, so the caller
    // has to check the result before using them.
    low = std::numeric_limits<double>::infinity();
    high = -std::numeric_limits<double>::infinity();
    for (const CCureWindow* window : JudgedCureWindows(parameters)) {
        for (int v = 0; v < window->GetPointCount(); ++v) {
            low = std::min(low, window->GetPoint(v).GetValue());
            high = std::max(high, window->GetPoint(v).GetValue());
        }
    }
    return std::isfinite(low);
}

// Whether a probe holds a reading (below the markers of no reading) at or
// above the threshold: from the range of its readings, which its values
// keep.
bool HasReadingFrom(const CProbeResult& trace, double threshold)
{
    const CMeasurements* measurements = trace.GetMeasurements();
    double lowest = 0.0;
    double highest = 0.0;
    return measurements != nullptr && measurements->GetReadingsRange(lowest, highest) && highest >= threshold;
}

// The highest value the probes reach, as the levels of a range above the
// cure windows' top use it: the highest of the probes' maxima
// (CProbeResult::GetMaximum, the first of equals); but a reading clearly
// above the windows' top (by more than the maxima's tolerance) answers at
// once with the top, where the levels stop either way. The probes are read
// side by side on the worker pool, each into its own slot; once a probe
// reads clearly above the top, the probes not started yet are not read (on
// one thread, as a walk over the probes in order stops at the first).
double ProbesReach(const CVekfile* run, const std::vector<unsigned>& selection, double top)
{
    constexpr double kClearlyAbove = 1e-6;
    CWorkerPool& pool = CWorkerPool::Shared();
    // The caches are prepared on the calling thread before several tasks read the run side by
    // side. With one thread there is no sharing and the step is skipped.
    if (pool.GetThreadsFor(selection.size()) > 1)
        run->PrepareProbeCaches();
    // The flag merely saves work: a task that still sees the old value reads one probe more and
    // changes nothing in the answer. Relaxed order is therefore enough inside the tasks.
    std::atomic<bool> above{false};
    pool.ForEach(selection.size(), [&](size_t i) {
        if (above.load(std::memory_order_relaxed))
            return;
        const CProbeResult* trace = run->GetProbeResult(static_cast<int>(selection[i]));
        if (trace != nullptr && HasReadingFrom(*trace, top + kClearlyAbove))
            above.store(true, std::memory_order_relaxed);
    });
    if (above.load())
        return top;
    constexpr double kNone = -std::numeric_limits<double>::infinity();
    // Each task writes its own slot, so no lock is needed. A probe without a usable maximum leaves
    // minus infinity there, which the largest-of below ignores; with no usable probe at all the
    // method returns minus infinity.
    std::vector<double> maxima(selection.size(), kNone);
    pool.ForEach(selection.size(), [&](size_t i) {
        const CProbeResult* trace = run->GetProbeResult(static_cast<int>(selection[i]));
        double maximum = 0.0;
        int at = 0;
        CMilliseconds when;
        if (trace != nullptr && trace->GetMaximum(maximum, at, when, 1) && IsValidFiniteValue(maximum))
            maxima[i] = maximum;
    });
    double reach = kNone;
    for (const double maximum : maxima)
        reach = std::max(reach, maximum);
    return reach;
}

// Levels the extension of a range may add at most: a tiny step over a wide
// span must not make an unbounded table.
constexpr std::size_t kMaximumExtendedLevels = 500;

} // namespace

// ---------------------------------------------------------------------------
// Curve of one probe

CBakeChartResult::CBakeChartResult(int levels)
{
    // A negative level count gives an empty curve. All four lists get the same length here, which
    // lets one level index serve them all.
    const size_t n = levels > 0 ? static_cast<size_t>(levels) : 0;
    m_times.assign(n, CMilliseconds(0));
    m_meanTimes.assign(n, CMilliseconds(0));
    m_deviations.assign(n, CMilliseconds(0));
    m_reached.assign(n, 0);
}

int CBakeChartResult::GetReachedCount(int level) const
{
    if (level < 0)
        AfxThrowInvalidArgException();
    return level < static_cast<int>(m_reached.size()) ? m_reached[static_cast<size_t>(level)] : 0;
}

void CBakeChartResult::SetReachedCount(int level, int count)
{
    // A level past the end is ignored without notice, unlike in SetTime and its siblings, which
    // answer 0 for it.
    if (level < 0)
        AfxThrowInvalidArgException();
    if (level < static_cast<int>(m_reached.size()))
        m_reached[static_cast<size_t>(level)] = count;
}

CMilliseconds CBakeChartResult::GetTime(int level) const
{
    return Entry(m_times, level);
}

CMilliseconds CBakeChartResult::GetMeanTime(int level) const
{
    return Entry(m_meanTimes, level);
}

CMilliseconds CBakeChartResult::GetDeviation(int level) const
{
    return Entry(m_deviations, level);
}

int CBakeChartResult::SetTime(int level, const CMilliseconds& time)
{
    return SetEntry(m_times, level, time);
}

int CBakeChartResult::SetMeanTime(int level, const CMilliseconds& time)
{
    return SetEntry(m_meanTimes, level, time);
}

int CBakeChartResult::SetDeviation(int level, const CMilliseconds& time)
{
    return SetEntry(m_deviations, level, time);
}

// ---------------------------------------------------------------------------
// Results

CBakeChartAnalysisResults::CBakeChartAnalysisResults(CAnalysis* analysis) : CTableAnalysisResults(analysis)
{
    // The inner analysis gets its fixed settings once here. CalculateInternal later supplies what
    // changes: the run, the levels and, for a live run, the window.
    m_inner.SetInstance(0);
    m_inner.SetFlags(flagCalculate);
}

CBakeChartAnalysisResults::~CBakeChartAnalysisResults() = default;

// Takes the last row of the table. That row is the mean only when the calculation added a mean
// row; otherwise it is the last probe's own curve, so a caller has to know which case applies.
const CBakeChartResult* CBakeChartAnalysisResults::GetMeanResult(int column) const
{
    return m_table.GetAt(m_table.GetRowCount() - 1, column);
}

// If the entries cannot be reset to the new size the table is emptied, so that curves of an
// earlier shape are not taken for current ones.
void CBakeChartAnalysisResults::ResizeResults(int rows, int columns)
{
    if (!ResetTableEntries(rows, columns))
        m_table.RemoveAll();
}

// A level past the end reads as 0 °C, which looks like a real temperature; callers should stay
// below GetLevelCount.
CDegreesC CBakeChartAnalysisResults::GetLevelTemperature(int index) const
{
    if (index < 0)
        AfxThrowInvalidArgException();
    return index < GetLevelCount() ? m_levelTemperatures[static_cast<size_t>(index)] : CDegreesC(0.0, kUnitCelsius);
}

// Counts the levels of the inner parameters. RebuildLevels fills those and m_levelTemperatures
// from the same list, so both give the same number after a rebuild.
int CBakeChartAnalysisResults::GetInnerLevelCount() const
{
    const auto* p = dynamic_cast<const CTimeAtMeasurementAnalysisParameters*>(m_inner.GetParameters());
    return p != nullptr ? p->GetLevelCount() : 0;
}

double CBakeChartAnalysisResults::GetInnerLevel(int index) const
{
    const auto* p = dynamic_cast<const CTimeAtMeasurementAnalysisParameters*>(m_inner.GetParameters());
    return p != nullptr ? p->GetLevel(index) : 0.0;
}

// Zero stands both for a missing or invalid entry and for a probe that spent no time at the level;
// the caller cannot tell them apart.
CMilliseconds CBakeChartAnalysisResults::GetInnerTime(int row, int level, int column) const
{
    const auto* inner = dynamic_cast<const CTimeAtMeasurementAnalysisResults*>(m_inner.GetResults());
    if (inner == nullptr)
        return CMilliseconds(0);
    const CTimeAtMeasurementResult* entry = inner->GetResult(row, level, column);
    if (entry == nullptr || !entry->IsValid())
        return CMilliseconds(0);
    return entry->GetTime();
}

// Gives the first row with that number, or -1. The row refers to m_probeNumbers and fits the table
// as long as FillProbeNumbers found a result for every selected probe.
int CBakeChartAnalysisResults::FindProbeRow(unsigned probeNumber) const
{
    for (size_t i = 0; i < m_probeNumbers.size(); ++i)
        if (m_probeNumbers[i] == probeNumber)
            return static_cast<int>(i);
    return -1;
}

unsigned CBakeChartAnalysisResults::GetProbeNumber(int row) const
{
    return row >= 0 && row < GetProbeNumberCount() ? m_probeNumbers[static_cast<size_t>(row)] : 0u;
}

// Without a zoom the table, probe numbers and levels are built anew, and -1 asks SelectProbes for
// no particular probe.
int CBakeChartAnalysisResults::Calculate(CVekfile* run, unsigned items, CAnalysisParameters* parameters, int)
{
    return CalculateInternal(run, nullptr, -1, items, parameters);
}

int CBakeChartAnalysisResults::CalculateZoom(CVekfile* run, const CZoom* zoom, int probe, unsigned items,
                                             CAnalysisParameters* parameters, int)
{
    return CalculateInternal(run, zoom, probe, items, parameters);
}

// A selected index without a probe result adds no number, so positions in this list equal table
// rows only while every selected probe has a result.
void CBakeChartAnalysisResults::FillProbeNumbers(const CVekfile* run, const std::vector<unsigned>& selection)
{
    m_probeNumbers.clear();
    for (unsigned index : selection)
        if (const CProbeResult* trace = run->GetProbeResult(static_cast<int>(index)))
            m_probeNumbers.push_back(static_cast<unsigned>(trace->GetProbeNumber()));
}

// Builds one list of temperatures and writes it to both the inner parameters and
// m_levelTemperatures. The parameter reach matters just for a range with cure windows; minus
// infinity means that no level is added upwards.
void CBakeChartAnalysisResults::RebuildLevels(const CBakeChartAnalysisParameters& parameters,
                                              const CZoneCalculation& zones, double reach)
{
    auto* levels = new CTimeAtMeasurementAnalysisParameters;
    // Alarms and levels that a new parameter object may bring along are removed first, so that it
    // holds exactly the levels added below.
    levels->DeleteAlarmParameters();
    levels->ClearLevels();
    m_levelTemperatures.clear();
    std::vector<double> temperatures;
    const CBakeChartCalculationParameters& calculation = parameters.GetCalculationParameters();
    // Set points are used as given, in their own order, and are not extended to the cure windows.
    // The extension applies to a range alone.
    if (calculation.GetCalculationType() != CBakeChartCalculationParameters::kRange) {
        for (int i = 0; i < calculation.GetSetPointCount(); ++i)
            temperatures.push_back(calculation.GetSetPoint(i).GetCelsius());
    } else {
        // A range from 160 to 200 with a step of -20 is read as a step of 20 and gives 160, 180
        // and 200. A step of 0 becomes 1.
        const double maximum = calculation.GetMaximumTemperature().GetCelsius();
        double step = calculation.GetTemperatureStep().GetCelsius();
        if (step == 0.0)
            step = 1.0;
        // A negative step would never reach the maximum: it counts as its
        // size, so the range still runs upwards.
        step = std::fabs(step);
        // A step that is infinite or not a number gives no levels, and neither does a minimum
        // above the maximum. The list then stays empty and the extension is skipped too, since it
        // needs a first and a last level to start from.
        if (std::isfinite(step)) {
            for (double t = calculation.GetMinimumTemperature().GetCelsius(); t <= maximum; t += step)
                temperatures.push_back(t);
        }
        // The cure windows' span: a range that ends below the window (or
        // starts above it) could never put a point of a curve into it.
        double low = 0.0;
        double high = 0.0;
        if (!temperatures.empty() && CureWindowsSpan(parameters, low, high) && step > 0.0) {
            const double top = std::min(high, reach);
            std::vector<double> below;
            // Goes on until one level lies at or below the windows' lowest temperature. From 160
            // with a step of 20 and a low of 130 it adds 140 and 120, then stops because 120 is
            // not above 130. A range that already starts at or below the low adds nothing.
            for (double t = temperatures.front() - step; t + step > low && below.size() < kMaximumExtendedLevels;
                 t -= step)
                below.push_back(t);
            // The lower levels were collected from high to low, so they are inserted in reverse to
            // keep the whole list rising.
            temperatures.insert(temperatures.begin(), below.rbegin(), below.rend());
            // Upwards only for a run that reached the window: above what it
            // reached every time would be 0.
            if (reach >= low) {
                // With a last level of 200, a step of 20, a window top of 250 and a reach of 230,
                // the limit is 230 and just 220 is added. The cap counts the whole list here,
                // including the range itself and the levels added below it.
                for (double t = temperatures.back() + step;
                     t <= top && temperatures.size() < kMaximumExtendedLevels; t += step)
                    temperatures.push_back(t);
            }
        }
    }
    // One pass fills both lists, which keeps their indices in step. CurveOf pairs a time with its
    // temperature by that index.
    for (double t : temperatures) {
        levels->AddLevel(t, 1, -1);
        m_levelTemperatures.emplace_back(t, kUnitCelsius);
    }
    // The inner analysis gets the same zones that gave the table its column count, so that column
    // k means the same zone in both.
    levels->SetZoneCalculation(zones);
    m_inner.SetParameters(levels);
}

// Builds the curve from the last level down to the first, leaving out levels without time, and
// raises a time that is shorter than the one at the level above. Means can need this: if one probe
// has 300 s at 160 and 200 s at 180, and another has 20 s at 160 alone, the means are 160 s and
// 200 s, and the 160 s is raised to 200 s.
std::vector<CTimeMeasurementPair> CBakeChartAnalysisResults::CurveOf(const CBakeChartResult& result,
                                                                 bool acrossRuns) const
{
    std::vector<CTimeMeasurementPair> curve;
    const int levels = std::min(GetLevelCount(), result.GetLevelCount());
    curve.reserve(static_cast<size_t>(std::max(levels, 0)));
    CMilliseconds above(0);
    for (int l = levels - 1; l >= 0; --l) {
        CMilliseconds time = acrossRuns ? result.GetMeanTime(l) : result.GetTime(l);
        if (time <= CMilliseconds(0))
            continue;
        if (time < above)
            time = above;
        above = time;
        curve.emplace_back(time, m_levelTemperatures[static_cast<size_t>(l)].GetCelsius());
    }
    // The points were gathered from the last level down; callers get them in level order.
    std::reverse(curve.begin(), curve.end());
    return curve;
}

int CBakeChartAnalysisResults::GetMeanGrouping(const CAnalysisDisplayOptions* options, const CVekfile& run)
{
    const int sortBy = options != nullptr ? options->GetSortBy() : 0;
    const CVekfile* base = run.GetBaseRun() != nullptr ? run.GetBaseRun() : &run;
    // Sort order 0 means averaging across runs, which needs at least two of them; with fewer it
    // falls back to 1, the mean across probes. An overlay asks its base run for the count, so all
    // runs of one display decide alike. Missing options count as 0.
    return sortBy == 0 && base->GetRunCount(true) < 2 ? 1 : sortBy;
}

std::vector<const CCureWindow*>
CBakeChartAnalysisResults::GetJudgedCureWindows(const CBakeChartAnalysisParameters& parameters)
{
    return JudgedCureWindows(parameters);
}

// One window that the curve runs through is enough for a good verdict. The last row is treated as
// the mean just when meanRow is set, so the mean has to be in the table before this is called.
void CBakeChartAnalysisResults::JudgeCureWindows(const CBakeChartAnalysisParameters& parameters, bool meanRow)
{
    const std::vector<const CCureWindow*> windows = JudgedCureWindows(parameters);
    std::vector<SWindowExtent> extents;
    // The extents are worked out once per window and reused for every cell, as RunsThrough needs
    // them for each curve.
    extents.reserve(windows.size());
    for (const CCureWindow* window : windows)
        extents.push_back(ExtentOf(*window));
    for (int row = 0; row < m_table.GetRowCount(); ++row) {
        for (int k = 0; k < m_table.GetColumnCount(); ++k) {
            CBakeChartResult* result = m_table.GetAt(row, k);
            if (result == nullptr)
                continue;
            // The verdict is reset before the checks, so a cell without a valid curve, or a chart
            // without windows, does not keep the verdict of an earlier calculation.
            result->SetCureWindowVerdict(CBakeChartResult::kCureWindowNotJudged);
            if (windows.empty() || !result->IsValid())
                continue;
            const std::vector<CTimeMeasurementPair> curve = CurveOf(*result);
            bool through = false;
            for (size_t w = 0; w < windows.size() && !through; ++w)
                through = RunsThrough(*windows[w], extents[w], curve);
            result->SetCureWindowVerdict(through ? CBakeChartResult::kCureWindowThrough
                                                 : CBakeChartResult::kCureWindowMissed);
        }
    }
    // The mean is formed over the probes that reached each level: a probe
    // that missed the window is not made good by the others, so the mean
    // (the run's curve) misses it too.
    const int meanIndex = m_table.GetRowCount() - 1;
    if (!meanRow || meanIndex < 1)
        return;
    for (int k = 0; k < m_table.GetColumnCount(); ++k) {
        CBakeChartResult* mean = m_table.GetAt(meanIndex, k);
        // A mean that already missed, or was not judged, needs no look at the probes; the loop
        // below can only turn a pass into a miss.
        if (mean == nullptr || mean->GetCureWindowVerdict() != CBakeChartResult::kCureWindowThrough)
            continue;
        for (int row = 0; row < meanIndex; ++row)
            if (const CBakeChartResult* result = m_table.GetAt(row, k);
                result != nullptr && result->GetCureWindowVerdict() == CBakeChartResult::kCureWindowMissed) {
                mean->SetCureWindowVerdict(CBakeChartResult::kCureWindowMissed);
                break;
            }
    }
}

// Returns 0 when nothing could be started: no run, no parameters of the right class, the calculate
// flag not set, or no probe selected. These exits come before any change to the table. Otherwise
// it returns 1, even when the inner analysis had no results.
int CBakeChartAnalysisResults::CalculateInternal(CVekfile* run, const CZoom* zoom, int probe, unsigned items,
                                                 CAnalysisParameters* given)
{
    if (run == nullptr)
        return 0;
    CAnalysisParameters* found = given;
    if (found == nullptr)
        found = FindParameters(run, kParametersType, GetMeasurementType());
    const auto* parameters = dynamic_cast<const CBakeChartAnalysisParameters*>(found);
    if (parameters == nullptr)
        return 0;
    CZoneCalculation zones;
    // A zoom calculation keeps the default zones, as the parameters' zones divide the whole run.
    if (zoom == nullptr)
        zones = parameters->GetZoneCalculation();
    if (!(items & flagCalculate))
        return 0;
    const int columns = GetZoneCount(run, &zones);

    const CAnalysis* owner = GetAnalysis();
    const CAnalysisDisplayOptions* options = owner != nullptr ? owner->GetDisplayOptions() : nullptr;
    // The mean row needs both flags and the grouping across probes. With the grouping across runs,
    // IsApplicable forms the means instead.
    const bool meanRow = (items & (flagCalculate | flagMean)) == (flagCalculate | flagMean) &&
                         GetMeanGrouping(options, *run) == 1;

    std::vector<unsigned> selection;
    if (SelectProbes(run, probe, selection) == 0)
        return 0;
    const int p = static_cast<int>(selection.size());
    const int rows = p + (meanRow ? 1 : 0);

    // A zoom over a table of the same shape keeps the rows, probe numbers and levels and just
    // refills the cells. Changed level settings therefore take effect with the next whole-run
    // calculation or change of shape.
    const bool rebuild = zoom == nullptr || m_table.GetRowCount() != rows || m_table.GetColumnCount() != columns;
    if (rebuild) {
        ResizeResults(rows, columns);
        FillProbeNumbers(run, selection);
    }
    if (rebuild || m_inner.GetVekfile() == nullptr)
        m_inner.SetVekfile(run);
    if (rebuild) {
        // Only a range extended upwards to the cure windows' top reads how
        // high the probes reach.
        double reach = -std::numeric_limits<double>::infinity();
        double low = 0.0;
        double high = 0.0;
        if (parameters->GetCalculationParameters().GetCalculationType() == CBakeChartCalculationParameters::kRange &&
            CureWindowsSpan(*parameters, low, high))
            reach = ProbesReach(run, selection, high);
        RebuildLevels(*parameters, zones, reach);
    }
    // A null zoom is passed on as well, so a whole-run calculation of a live run replaces the
    // window of an earlier zoom.
    if (run->IsRealTimeRun())
        m_inner.SetSharedWindow(zoom);
    m_inner.Calculate();

    const int n = GetInnerLevelCount();
    auto* inner = dynamic_cast<CTimeAtMeasurementAnalysisResults*>(m_inner.GetResults());
    // The cells are left as they are at this point and no window is judged, yet the call counts as
    // done.
    if (inner == nullptr || !inner->HasResults())
        return 1;

    // The inner rows are the run's probes of the inner analysis's
    // measurement type, in probe order.
    std::vector<unsigned> innerRows;
    inner->SelectProbes(run, -1, innerRows);
    // Each cell starts as a curve of no time at any level, written in place.
    const CBakeChartResult none(n);
    for (int j = 0; j < p; ++j) {
        // Translates a probe index into its row of the inner table. With inner rows for probes 1,
        // 3 and 5 a selected probe 3 gives row 1, although it may be row 0 here when it was
        // selected alone.
        int innerRow = 0;
        while (innerRow < static_cast<int>(innerRows.size()) && innerRows[static_cast<size_t>(innerRow)] != selection[static_cast<size_t>(j)])
            ++innerRow;
        const CProbeResult* trace = run->GetProbeResult(static_cast<int>(selection[static_cast<size_t>(j)]));
        for (int k = 0; k < columns; ++k) {
            CBakeChartResult* result = m_table.GetAt(j, k);
            if (result == nullptr)
                continue;
            *result = none;
            if (trace != nullptr && trace->GetRunCount() >= 1) {
                for (int l = 0; l < n; ++l) {
                    const CTimeAtMeasurementResult* entry = inner->GetResult(innerRow, l, k);
                    if (entry != nullptr && entry->IsValid()) {
                        result->SetTime(l, entry->GetTime());
                        // One level with a valid inner entry makes the whole curve valid; its
                        // other levels keep the zero time they were reset to.
                        result->SetValid(1);
                    }
                }
            }
        }
    }

    if (meanRow) {
        std::vector<CBakeChartResult*> curves;
        for (int k = 0; k < columns; ++k) {
            CBakeChartResult mean(n);
            curves.clear();
            for (int j = 0; j < p; ++j)
                if (CBakeChartResult* result = m_table.GetAt(j, k); result != nullptr && result->IsValid())
                    curves.push_back(result);
            // Counts every valid curve of the column, whereas the reached count below is kept per
            // level and can be smaller.
            mean.SetCurveCount(static_cast<int>(curves.size()));
            for (int l = 0; l < n; ++l) {
                // The mean of the curves that reached the level: a curve
                // with no time above it takes no part.
                long long sum = 0;
                long long count = 0;
                for (const CBakeChartResult* result : curves) {
                    const CMilliseconds time = result->GetTime(l);
                    if (time > CMilliseconds(0)) {
                        sum += time.GetMilliseconds();
                        ++count;
                    }
                }
                mean.SetReachedCount(l, static_cast<int>(count));
                if (count == 0)
                    continue;
                // Times of 100, 0 and 200 ms give a sum of 300 over 2 curves and a mean of 150 ms;
                // the division drops fractions of a millisecond. The deviations become -50, -150
                // and 50, so the curve that did not reach the level gets one too. At a level no
                // curve reached they stay zero.
                const CMilliseconds average(sum / count);
                mean.SetValid(1);
                mean.SetTime(l, average);
                for (CBakeChartResult* result : curves)
                    result->SetDeviation(l, result->GetTime(l) - average);
            }
            m_table.SetAt(rows - 1, k, mean);
        }
    }
    // Has to come after the mean row is stored, because the last row is judged from the table.
    JudgeCureWindows(*parameters, meanRow);
    return 1;
}

// Does more than answer a question: when the conditions hold, it averages each probe over this run
// and its visible overlays and writes means, deviations and counts into the results of all those
// runs. The overlays' tables must therefore be calculated before this call.
int CBakeChartAnalysisResults::IsApplicable(CVekfile* run)
{
    if (run == nullptr || run->IsOverlay())
        return 0;
    const CAnalysis* owner = GetAnalysis();
    if (owner == nullptr || owner->GetDisplayOptions() == nullptr)
        return 0;
    if (run->GetRunCount(true) < 2 || owner->GetDisplayOptions()->GetSortBy() != 0 || run->GetOverlayCount(false) == 0)
        return 0;
    if ((owner->GetFlags() & (flagCalculate | flagMean)) != (flagCalculate | flagMean))
        return 0;

    int columns = m_table.GetColumnCount();
    // With the base run hidden its probe list has to be filled anew. The flag is raised just while
    // SelectProbes and FillProbeNumbers run and then put back to 0, so no return may be added in
    // between.
    if (run->m_bShowBaseRun == 0) {
        run->m_bShowBaseRun = 1;
        std::vector<unsigned> selection;
        SelectProbes(run, -1, selection);
        FillProbeNumbers(run, selection);
        run->m_bShowBaseRun = 0;
        CZoneCalculation zones;
        if (const CAnalysisParameters* recipe = FindParameters(run, kParametersType, GetMeasurementType()))
            zones = recipe->GetZoneCalculation();
        columns = GetZoneCount(run, &zones);
    }
    if (m_probeNumbers.empty())
        return 0;

    // This run first, then each overlay's bake chart (none when hidden).
    std::vector<CBakeChartAnalysisResults*> runs{this};
    // A hidden overlay, or one without this analysis, still takes a place as null, so that entry r
    // stays overlay r - 1. The loops below skip it.
    for (int i = 0; i < run->GetOverlayCount(true); ++i) {
        const CVekfile* overlay = run->GetOverlay(i);
        runs.push_back(overlay != nullptr && run->IsOverlayVisible(i)
                           ? FindBakeChartResults(overlay, GetMeasurementType())
                           : nullptr);
    }
    unsigned highest = 0;
    int n = 0;
    for (const CBakeChartAnalysisResults* results : runs) {
        if (results == nullptr)
            continue;
        // The last number is taken as the highest, which relies on each run's probe numbers being
        // in rising order.
        if (!results->m_probeNumbers.empty() && results->m_probeNumbers.back() > highest)
            highest = results->m_probeNumbers.back();
        // The first run that has levels sets the count for all. Runs are compared by level index,
        // not by temperature, so the means make sense when the runs share the same levels.
        if (n == 0 && results->GetInnerLevelCount() > 0)
            n = results->GetInnerLevelCount();
    }

    for (int k = 0; k < columns; ++k) {
        // Every column walks all the probe numbers again, so the reading positions start from 0
        // each time.
        std::vector<size_t> positions(runs.size(), 0);
        // Visits each number from this run's first probe up to the highest of any run, including
        // numbers that no run has; for those no row is found and nothing is written.
        for (unsigned g = m_probeNumbers.front(); g <= highest; ++g) {
            std::vector<CBakeChartResult*> taking;
            CBakeChartResult* anchor = nullptr;
            for (size_t r = 0; r < runs.size(); ++r) {
                CBakeChartAnalysisResults* results = runs[r];
                if (results == nullptr)
                    continue;
                const std::vector<unsigned>& numbers = results->m_probeNumbers;
                int row = -1;
                if (r == 0) {
                    if (positions[0] < numbers.size() && numbers[positions[0]] == g)
                        row = static_cast<int>(positions[0]++);
                } else {
                    // Searches on from the last match. If a number is missing the position stays:
                    // with numbers 2 and 5, a search for 3 after 2 finds nothing, and 5 is still
                    // found later.
                    for (size_t q = positions[r]; q < numbers.size(); ++q) {
                        if (numbers[q] == g) {
                            row = static_cast<int>(q);
                            positions[r] = q + 1;
                            break;
                        }
                    }
                }
                if (row < 0)
                    continue;
                CBakeChartResult* result = results->GetResult(row, k);
                // This run's cell carries the mean even when it is not valid itself, but it enters
                // the average just when it is valid.
                if (r == 0)
                    anchor = result;
                if (result != nullptr && result->IsValid())
                    taking.push_back(result);
            }
            // A probe that this run lacks gets its mean in the first valid overlay result instead.
            if (anchor == nullptr && !taking.empty())
                anchor = taking.front();
            // As across the probes: the runs whose probe reached a level.
            std::vector<int> reached(static_cast<size_t>(std::max(n, 0)), 0);
            for (int j = 0; j < n; ++j) {
                long long sum = 0;
                long long count = 0;
                for (const CBakeChartResult* result : taking) {
                    if (result->GetTime(j) > CMilliseconds(0)) {
                        sum += result->GetTime(j).GetMilliseconds();
                        ++count;
                    }
                }
                reached[static_cast<size_t>(j)] = static_cast<int>(count);
                // Times of 240 s, 0 and 300 s give a mean of 270 s with a reached count of 2. A
                // level that no run reached gets a mean of zero, which also overwrites an older
                // one.
                if (anchor != nullptr)
                    anchor->SetMeanTime(j, CMilliseconds(count > 0 ? sum / count : 0));
            }
            if (anchor == nullptr)
                continue;
            // The anchor can be among these results; it is then given the value it already holds,
            // so reading from it while writing does no harm.
            for (CBakeChartResult* result : taking) {
                result->SetCurveCount(static_cast<int>(taking.size()));
                for (int l = 0; l < n; ++l) {
                    const CMilliseconds mean = anchor->GetMeanTime(l);
                    result->SetMeanTime(l, mean);
                    result->SetDeviation(l, result->GetTime(l) - mean);
                    result->SetReachedCount(l, reached[static_cast<size_t>(l)]);
                }
            }
            // If the highest number is the largest unsigned value, one more increment would wrap
            // to 0 and the loop would never end.
            if (g == 0xFFFFFFFFu)
                break;
        }
    }
    return 1;
}

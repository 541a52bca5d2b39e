#include "kalvix/analysis/results/slope_analysis_results.h"

#include "kalvix/model/run/alarm.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/model/parameters/slope_analysis_parameters.h"
#include "kalvix/foundation/maths/line_fit.h"
#include "kalvix/foundation/maths/numeric_utils.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/logger/sample_interval.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/process/zone_calculation.h"
#include "kalvix/logger/measurements.h"


#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

namespace {


enum SlopeMessageId {
    msgRiseAbove = 33023,
    msgFallAbove = 33024,
    msgRiseAfter = 33025,
    msgRiseBefore = 33026,
    msgFallAfter = 33027,
    msgFallBefore = 33028
};

// Least-squares slope of value against time over first..last; unset pairs
// are left out.
bool RegressionSlope(const std::vector<double>& times, std::span<const double> values, int first, int last,
                     double& slope)
{
    if (first < 0 || last < first || last >= static_cast<int>(values.size()))
        return false;
    double intercept = 0.0;
    return LinearFit(last - first + 1, times.data() + first, values.data() + first, &slope, &intercept, 0) ==
           kMathOk;
}

// Offset from first of the first highest valid value in first..last; -1
// when there is none.
int HighestOffset(std::span<const double> values, int first, int last)
{
    if (first < 0 || last < first)
        return -1;
    // The highest valid value first, in four lanes side by side (an invalid
    // value or a NaN never counts), then its first position.
    const double* v = values.data() + first;
    const int count = last - first + 1;
    constexpr double kNone = -std::numeric_limits<double>::infinity();
    double lanes[4] = {kNone, kNone, kNone, kNone};
    int i = 0;
    for (; i + 4 <= count; i += 4)
        for (int lane = 0; lane < 4; ++lane) {
            const double x = IsValidValue(v[i + lane]) ? v[i + lane] : kNone;
            lanes[lane] = x > lanes[lane] ? x : lanes[lane];
        }
    for (; i < count; ++i) {
        const double x = IsValidValue(v[i]) ? v[i] : kNone;
        lanes[0] = x > lanes[0] ? x : lanes[0];
    }
    double highest = lanes[0];
    for (int lane = 1; lane < 4; ++lane)
        highest = lanes[lane] > highest ? lanes[lane] : highest;
    if (!(highest > kNone))
        return -1;
    int at = 0;
    while (!(v[at] == highest))
        ++at;
    return at;
}

// times[k] = start + k * step for k < count, as doubles. While every time
// and offset stays below 2^52 in magnitude the products and sums are exact
// in doubles and need no conversion per sample.
void SlopeFillTimes(double* times, int count, long long start, long long step)
{
    constexpr long long kExact = 1LL << 52;
    const long long stepSize = step < 0 ? -step : step;
    if (start > -kExact && start < kExact && step > -kExact && step < kExact &&
        (count == 0 || stepSize < kExact / count)) {
        const double first = static_cast<double>(start);
        const double interval = static_cast<double>(step);
        for (int k = 0; k < count; ++k)
            times[k] = first + static_cast<double>(k) * interval;
        return;
    }
    long long time = start;
    for (int k = 0; k < count; ++k, time += step)
        times[k] = static_cast<double>(time);
}

// The least-squares slope over a window that slides along the samples: the
// sums of the fit are kept as the window moves, pairs added at its end and
// taken away at its start, so each position costs the same whatever the
// window's length. Times enter the sums relative to an anchor near the
// window (moved on once the window has left the stretch it was set for) so that
// they keep their digits. A window holding a pair without a time or value,
// or whose times do not rise, is handed to the plain fit.
class SlidingFit
{
public:
    SlidingFit(const std::vector<double>& times, std::span<const double> values) : m_times(times), m_values(values)
    {
    }

    // As RegressionSlope over first..last.
    bool Slope(int first, int last, double& slope)
    {
        if (first < 0 || last < first || last >= static_cast<int>(m_values.size()))
            return false;
        if (m_last < m_first || first < m_first || last < m_last || first > m_anchorLast)
            Restart(first, last);
        while (m_last < last)
            Take(++m_last, 1.0);
        while (m_first < first)
            Take(m_first++, -1.0);
        const int m = last - first + 1;
        const double d = m * m_sumXX - m_sumX * m_sumX;
        if (m_invalid > 0 || m < 2 || !(m_times[static_cast<size_t>(first)] < m_times[static_cast<size_t>(last)]) ||
            !(d > 0.0))
            return RegressionSlope(m_times, m_values, first, last, slope);
        slope = (m * m_sumXY - m_sumX * m_sumY) / d;
        return true;
    }

private:
    void Restart(int first, int last)
    {
        m_first = first;
        m_last = first - 1;
        // The anchor serves a few window lengths: the times stay within
        // them, and the window is summed afresh once per stretch.
        m_anchorLast = last + kAnchorWindows * (last - first + 1);
        const double t = m_times[static_cast<size_t>(first)];
        m_anchor = IsValidValue(t) ? t : 0.0;
        m_sumX = m_sumY = m_sumXY = m_sumXX = 0.0;
        m_invalid = 0;
    }

    void Take(int i, double sign)
    {
        const double t = m_times[static_cast<size_t>(i)];
        const double v = m_values[static_cast<size_t>(i)];
        if (IsInvalidValue(t) || IsInvalidValue(v)) {
            m_invalid += sign > 0.0 ? 1 : -1;
            return;
        }
        const double x = t - m_anchor;
        m_sumX += sign * x;
        m_sumY += sign * v;
        m_sumXY += sign * x * v;
        m_sumXX += sign * x * x;
    }

    static constexpr int kAnchorWindows = 3;

    const std::vector<double>& m_times;
    std::span<const double> m_values;
    int m_first = 0;
    int m_last = -1;
    int m_anchorLast = -1;
    double m_anchor = 0.0;
    double m_sumX = 0.0;
    double m_sumY = 0.0;
    double m_sumXY = 0.0;
    double m_sumXX = 0.0;
    int m_invalid = 0;
};

// The least-squares slopes over windows of a fixed number of samples m that
// move on one sample at a time along samples evenly spaced in time (a trace
// of a single interval h), from running sums (SlidingEvenSlopes). Returns
// false when a sample of the stretch has no time or value (the caller fits
// those windows one by one). The times are a single segment's: none before
// the segment's first sample, then rising by the interval, so that the first
// and the last have a time only when every one between has.
bool EvenSlopeStretch(const double* times, const double* values, int windows, int m, double interval,
                      double* slopes)
{
    const int samples = windows + m - 1;
    return IsValidValue(times[0]) && IsValidValue(times[samples - 1]) &&
           SlidingEvenSlopes(values, windows, m, interval, slopes);
}

// The slopes of a slide, gathered a stretch at a time and searched for the
// steepest: the first position of the highest positive slope (from the
// level time on for the rise after the level) and of the lowest negative
// one, as a test at every position would find them, without a branch per
// position on the sign of the slope.
template <class Slide, class Maxima>
class SlopeCandidates
{
public:
    SlopeCandidates(const Slide& slide, Maxima& maxima)
        : m_slide(slide), m_maxima(maxima)
    {
    }

    // The slopes and times of n positions in a row; searched where they
    // are when no single positions wait before them.
    void AddMany(const double* slopes, const double* times, int n)
    {
        if (m_count == 0) {
            for (int at = 0; at < n; at += kStretch)
                Search(slopes + at, times + at, n - at < kStretch ? n - at : kStretch);
            return;
        }
        while (n > 0) {
            const int take = n < kStretch - m_count ? n : kStretch - m_count;
            std::copy(slopes, slopes + take, m_slopes + m_count);
            std::copy(times, times + take, m_times + m_count);
            m_count += take;
            slopes += take;
            times += take;
            n -= take;
            if (m_count == kStretch)
                Flush();
        }
    }

    void Add(double slope, double time)
    {
        m_slopes[m_count] = slope;
        m_times[m_count] = time;
        if (++m_count == kStretch)
            Flush();
    }

    void Flush()
    {
        if (m_count == 0)
            return;
        Search(m_slopes, m_times, m_count);
        m_count = 0;
    }

private:
    static constexpr int kStretch = 1024;

    // The steepest of n positions (at most kStretch): the highest and lowest
    // slope first, the position only when it beats the steepest so far.
    void Search(const double* slopes, const double* times, int n)
    {
        if (n <= 0)
            return;
        if (m_slide.rising) {
            const double highest = Extreme<true>(slopes, n);
            if (highest > 0.0 && highest > m_maxima.rise) {
                const int at = FirstEqual(slopes, n, highest);
                m_maxima.rise = slopes[at];
                m_maxima.riseTime = static_cast<long long>(times[at]);
                m_maxima.riseFound = true;
            }
        }
        if (m_slide.falling) {
            const double lowest = Extreme<false>(slopes, n);
            if (lowest < 0.0 && lowest < m_maxima.fall) {
                const int at = FirstEqual(slopes, n, lowest);
                m_maxima.fall = slopes[at];
                m_maxima.fallTime = static_cast<long long>(times[at]);
                m_maxima.fallFound = true;
            }
        }
        if (m_slide.afterLevel) {
            // Only the value counts here, not where it is.
            for (int k = 0; k < n; ++k)
                m_work[k] = times[k] >= m_slide.levelTime ? slopes[k] : -1.7976931348623157e308;
            const double highest = Extreme<true>(m_work, n);
            if (highest > 0.0 && highest > m_maxima.afterLevel) {
                m_maxima.afterLevel = highest;
                m_maxima.afterLevelFound = true;
            }
        }
    }

    // The highest (or lowest) of n values; a NaN never counts, -infinity (or
    // +infinity) when there is none. Four running extremes side by side
    // keep the comparisons independent of each other.
    template <bool kHighest>
    static double Extreme(const double* values, int n)
    {
        const double none = kHighest ? -std::numeric_limits<double>::infinity()
                                     : std::numeric_limits<double>::infinity();
        double e[4] = {none, none, none, none};
        int k = 0;
        for (; k + 4 <= n; k += 4)
            for (int lane = 0; lane < 4; ++lane) {
                const double v = values[k + lane];
                e[lane] = (kHighest ? v > e[lane] : v < e[lane]) ? v : e[lane];
            }
        for (; k < n; ++k)
            e[0] = (kHighest ? values[k] > e[0] : values[k] < e[0]) ? values[k] : e[0];
        double best = e[0];
        for (int lane = 1; lane < 4; ++lane)
            best = (kHighest ? e[lane] > best : e[lane] < best) ? e[lane] : best;
        return best;
    }

    // The first of n positions holding value (which is there).
    static int FirstEqual(const double* values, int n, double value)
    {
        int k = 0;
        while (k < n - 1 && !(values[k] == value))
            ++k;
        return k;
    }

    const Slide& m_slide;
    Maxima& m_maxima;
    int m_count = 0;
    double m_slopes[kStretch];
    double m_times[kStretch];
    double m_work[kStretch];
};

} // namespace

// The samples of one probe with their times relative to the probe's time
// origin, and the sliding-window sizes of a single-interval trace.
struct CSlopeAnalysisResults::ProbeTrace
{
    std::vector<double> times;
    // The probe's stored values (not a copy).
    std::span<const double> values;
    int lastSample = -1;
    bool singleSegment = false;
    // The interval of a single-interval trace, ms.
    double interval = 0.0;
    int riseCount = 0;
    int fallCount = 0;
};

// The slopes fitted over the whole window rather than a sliding one.
struct CSlopeAnalysisResults::RegressionItems
{
    double overall = kUnsetValue;
    bool overallDone = false;
    double toPeak = kUnsetValue;
    bool toPeakDone = false;
    double levelToPeak = kUnsetValue;
    bool levelToPeakDone = false;
    bool levelReached = false;
    double levelTime = 0.0;
};

void CSlopeAnalysisResults::CollectSamples(const CProbeResult& trace, const CMilliseconds& origin, long long riseWindow,
                                           long long fallWindow, ProbeTrace& samples)
{
    // Sample times relative to the probe's time origin, from the last
    // segment to the first.
    const int sampleCount = trace.GetSampleCount();
    const CMeasurements* measurements = trace.GetMeasurements();
    // The values are read where they are stored.
    if (sampleCount > 0)
        samples.values = std::span<const double>(measurements->GetValuePointer(0), static_cast<size_t>(sampleCount));
    else
        samples.values = std::span<const double>();
    // Every sample from the first segment's first on gets its time below;
    // only those before it stay without one.
    samples.times.resize(samples.values.size());
    double* times = samples.times.data();
    const int segmentCount = trace.GetSampleIntervalCount();
    int end = sampleCount;
    for (int s = segmentCount - 1; s >= 0; --s) {
        const CSampleInterval* segment = trace.GetSampleIntervalSegment(s);
        if (segment == nullptr)
            continue;
        const int firstIndex = static_cast<int>(segment->GetFirstSampleIndex());
        const long long step = segment->GetInterval().GetMilliseconds();
        const long long start = (segment->GetStartTime() - origin).GetMilliseconds();
        const int from = firstIndex < 0 ? 0 : firstIndex;
        if (from < end)
            SlopeFillTimes(times + from, end - from, start, step);
        if (firstIndex < end)
            end = firstIndex;
    }
    std::fill(times, times + (end > 0 ? end : 0), kUnsetValue);
    samples.lastSample = sampleCount - 1;
    const long long interval = segmentCount == 1 ? trace.GetSegmentInterval(0).GetMilliseconds() : 0;
    samples.singleSegment = segmentCount == 1 && interval > 0;
    samples.interval = samples.singleSegment ? static_cast<double>(interval) : 0.0;
    samples.riseCount = samples.singleSegment ? static_cast<int>(riseWindow / interval) + 1 : 0;
    samples.fallCount = samples.singleSegment ? static_cast<int>(fallWindow / interval) + 1 : 0;
}

// ---------------------------------------------------------------------------
// One entry
// ---------------------------------------------------------------------------

CSlopeResult::CSlopeResult()
    : m_dSteepestRise(kUnsetValue), m_steepestRiseTime(kUnsetTime), m_dSteepestFall(kUnsetValue), m_steepestFallTime(kUnsetTime),
      m_dOverallSlope(kUnsetValue), m_dSlopeToPeak(kUnsetValue), m_dSlopeFromLevelToPeak(kUnsetValue),
      m_dSteepestRiseAfterLevel(kUnsetValue)
{
}

int CSlopeResult::GetValue(unsigned kind, double& value) const
{
    switch (kind) {
    case CSlopeAnalysisResults::itemSteepestRise: value = m_dSteepestRise; return 1;
    case CSlopeAnalysisResults::itemSteepestFall: value = m_dSteepestFall; return 1;
    case CSlopeAnalysisResults::itemOverallSlope: value = m_dOverallSlope; return 1;
    case CSlopeAnalysisResults::itemSlopeToPeak: value = m_dSlopeToPeak; return 1;
    case CSlopeAnalysisResults::itemSlopeFromLevelToPeak: value = m_dSlopeFromLevelToPeak; return 1;
    case CSlopeAnalysisResults::itemSteepestRiseAfterLevel: value = m_dSteepestRiseAfterLevel; return 1;
    default: value = kUnsetValue; return 0;
    }
}

void CSlopeResult::SetRunningSums(double sumTime, double sumValue, double sumTimeValue, double sumTimeSquared,
                                  int count)
{
    m_dSumTime = sumTime;
    m_dSumValue = sumValue;
    m_dSumTimeValue = sumTimeValue;
    m_dSumTimeSquared = sumTimeSquared;
    m_nPointCount = count;
}

// ---------------------------------------------------------------------------
// The results table
// ---------------------------------------------------------------------------

CSlopeAnalysisResults::CSlopeAnalysisResults(CAnalysis* analysis) : CTableAnalysisResults(analysis) {}

CSlopeAnalysisResults::~CSlopeAnalysisResults() = default;

int CSlopeAnalysisResults::Calculate(CVekfile* run, unsigned items, CAnalysisParameters* parameters, int extra)
{
    return CalculateInternal(run, nullptr, -1, items, parameters, extra);
}

int CSlopeAnalysisResults::CalculateZoom(CVekfile* run, const CZoom* zoom, int probe, unsigned items,
                                         CAnalysisParameters* parameters, int extra)
{
    return CalculateInternal(run, zoom, probe, items, parameters, extra);
}

int CSlopeAnalysisResults::CalculateInternal(CVekfile* run, const CZoom* zoom, int probe, unsigned items,
                                             CAnalysisParameters* given, int extra)
{
    if (RunOven(run) == nullptr)
        return 0;
    if (given == nullptr)
        given = FindParameters(run, CSlopeAnalysis::kType, GetMeasurementType());
    const auto* parameters = dynamic_cast<const CSlopeAnalysisParameters*>(given);
    if (parameters == nullptr)
        return 0;

    CZoneCalculation zones;
    zones.SetCalculationType(CZoneCalculation::typeWholeRun);
    if (zoom == nullptr)
        zones = parameters->GetZoneCalculation();

    // Rise window g and fall window h; one pass serves both when equal.
    const long long riseWindow = parameters->GetSlopePeriod().GetMilliseconds();
    long long fallWindow = riseWindow;
    if (parameters->GetSeparateNegativePeriod()) {
        fallWindow = parameters->GetNegativeSlopePeriod().GetMilliseconds();
        if (fallWindow == 0)
            fallWindow = riseWindow;
    }
    const bool singlePass = fallWindow == riseWindow;

    std::vector<unsigned> probes;
    SelectProbes(run, probe, probes);
    const int rows = static_cast<int>(probes.size());
    const int columns = GetZoneCount(run, &zones);
    // With loggers on separate tabs the stored entries are extended window
    // by window, unless a window of the analysis's own or per-probe windows
    // decide what is calculated.
    const bool continuing = run->IsSeparateLoggerTabs() && extra == 0 && m_pProbeWindows == nullptr;
    if (zoom == nullptr || rows != m_table.GetRowCount() || columns != m_table.GetColumnCount())
        ResetTable(rows, columns);
    std::vector<CZoom> windows;
    if (!BuildCalculationWindows(run, &zones, zoom, windows, 0))
        return 0;

    const bool wantOverall = (items & itemOverallSlope) != 0;
    const bool wantToPeak = !continuing && (items & itemSlopeToPeak);
    const bool wantLevelToPeak = !continuing && (items & itemSlopeFromLevelToPeak);
    const bool wantAfterLevel = !continuing && (items & itemSteepestRiseAfterLevel);
    const bool wantRise = (items & itemSteepestRise) || wantAfterLevel;
    const bool wantFall = (items & itemSteepestFall) != 0;
    // The items in force, as the alarms see them.
    if (wantAfterLevel)
        items |= itemSteepestRise;
    const CProduct* product = run->GetProcessFile()->GetProduct();
    const int alignMode = product != nullptr ? product->GetProbeAlignmentMode() : 0;
    const bool placeAtEnd = parameters->GetCalculationSwitch() != 0;
    const CAnalysis* analysis = GetAnalysis();
    const bool analysisEnabled = analysis == nullptr || analysis->IsEnabled();
    const int calculationType = zones.GetCalculationType();

    CZoom combined;
    if (extra != 0)
        run->GetCombinedFullZoom(combined, false, true, false);

    // One set of sample buffers serves every probe in turn.
    ProbeTrace samples;
    for (int row = 0; row < rows; ++row) {
        const int index = static_cast<int>(probes[static_cast<size_t>(row)]);
        const CProbeResult* trace = run->GetProbeResult(index);
        if (trace == nullptr || trace->GetMeasurements() == nullptr)
            continue;

        CMilliseconds origin(0);
        run->GetProbeTimeOffset(index, origin);
        CollectSamples(*trace, origin, riseWindow, fallWindow, samples);
        const int sampleCount = trace->GetSampleCount();

        const bool enabled = trace->IsEnabled() != 0;
        for (int column = 0; column < static_cast<int>(windows.size()); ++column) {
            if (!enabled || sampleCount <= 0) {
                m_table.SetAt(row, column, CSlopeResult());
                continue;
            }
            CZoom window = windows[static_cast<size_t>(column)];
            if (m_pProbeWindows != nullptr) {
                if (row >= static_cast<int>(m_pProbeWindows->size())) {
                    m_table.SetAt(row, column, CSlopeResult());
                    continue;
                }
                window = (*m_pProbeWindows)[static_cast<size_t>(row)];
            }
            if (continuing && alignMode != 0 && !run->IsOverlay()) {
                window.SetStartTime(window.GetStartTime() - trace->GetAlignmentOffset());
                window.SetEndTime(window.GetEndTime() - trace->GetAlignmentOffset());
            }
            int first = 0;
            int last = 0;
            if (!run->GetSampleRangeInZoom(trace, window, alignMode, first, last) ||
                (!continuing && first == 0 && last == 0)) {
                m_table.SetAt(row, column, CSlopeResult());
                continue;
            }
            if (extra != 0 && !window.OverlapsTimeRange(combined.GetStartTime(), combined.GetEndTime()))
                continue;

            CSlopeResult entry;
            const CSlopeResult* stored = m_table.GetAt(row, column);
            if (continuing && stored != nullptr)
                entry.CopyFrom(stored);
            WindowMaxima maxima;
            if (continuing && stored != nullptr) {
                if (!IsUnsetValue(stored->GetSteepestRise())) {
                    maxima.rise = stored->GetSteepestRise();
                    maxima.riseFound = true;
                    if (!IsTimeUnset(stored->GetSteepestRiseTime()))
                        maxima.riseTime = stored->GetSteepestRiseTime().GetMilliseconds();
                }
                if (!IsUnsetValue(stored->GetSteepestFall())) {
                    maxima.fall = stored->GetSteepestFall();
                    maxima.fallFound = true;
                    if (!IsTimeUnset(stored->GetSteepestFallTime()))
                        maxima.fallTime = stored->GetSteepestFallTime().GetMilliseconds();
                }
            }

            const RegressionItems fitted = FitRegressionItems(*trace, *parameters, samples, first, last, continuing,
                                                              stored, entry, wantOverall, wantToPeak,
                                                              wantLevelToPeak, wantAfterLevel);

            // Sliding windows: pass 0 with the rise window, pass 1 with the
            // fall window; a single pass evaluates both slopes.
            for (int pass = 0; pass < (singlePass ? 1 : 2); ++pass) {
                const bool rising = singlePass || pass == 0;
                const bool falling = singlePass || pass == 1;
                if (!((rising && wantRise) || (falling && wantFall)))
                    continue;
                SlideParameters slide;
                slide.count = pass == 0 ? samples.riseCount : samples.fallCount;
                slide.halfMs = static_cast<double>(pass == 0 ? riseWindow : fallWindow) / 2.0;
                slide.rising = rising;
                slide.falling = falling;
                slide.afterLevel = rising && wantAfterLevel && fitted.levelReached;
                slide.levelTime = fitted.levelTime;
                slide.continuing = continuing;
                slide.placeAtEnd = placeAtEnd;
                Slide(samples, first, last, slide, maxima);
            }

            if (maxima.riseFound) {
                entry.SetSteepestRise(maxima.rise);
                entry.SetSteepestRiseTime(CMilliseconds(maxima.riseTime));
            }
            if (maxima.fallFound) {
                entry.SetSteepestFall(-std::fabs(maxima.fall));
                entry.SetSteepestFallTime(CMilliseconds(maxima.fallTime));
            }
            if (fitted.overallDone)
                entry.SetOverallSlope(fitted.overall);
            if (fitted.toPeakDone)
                entry.SetSlopeToPeak(fitted.toPeak);
            if (fitted.levelToPeakDone)
                entry.SetSlopeFromLevelToPeak(fitted.levelToPeak);
            if (maxima.afterLevelFound)
                entry.SetSteepestRiseAfterLevel(maxima.afterLevel);
            entry.SetValid(1);
            if (analysisEnabled && trace->GetProbeType() != kDifferenceProbeType) {
                const int zone = calculationType == CZoneCalculation::typeWholeRun ? -1 : column;
                RaiseAlarms(run, parameters, entry, items, index, zone, zones);
            }
            m_table.SetAt(row, column, entry);
        }
    }
    return 1;
}

// The overall slope, the slopes to the peak and from the level to the peak,
// and where the reference level is first reached. A live run that is
// continued adds its new samples to the stored sums of the overall fit.
CSlopeAnalysisResults::RegressionItems CSlopeAnalysisResults::FitRegressionItems(
    const CProbeResult& trace, const CSlopeAnalysisParameters& parameters, const ProbeTrace& samples, int first,
    int last, bool continuing, const CSlopeResult* stored, CSlopeResult& entry, bool wantOverall, bool wantToPeak,
    bool wantLevelToPeak, bool wantAfterLevel)
{
    RegressionItems items;
    if (wantOverall) {
        if (!continuing) {
            items.overallDone = RegressionSlope(samples.times, samples.values, first, last, items.overall);
        } else if (stored != nullptr) {
            double sumTime = stored->GetSumTime();
            double sumValue = stored->GetSumValue();
            double sumTimeValue = stored->GetSumTimeValue();
            double sumTimeSquared = stored->GetSumTimeSquared();
            int count = stored->GetPointCount();
            double intercept = 0.0;
            items.overallDone = LinearFitAccumulate(last - first + 1, samples.times.data() + first,
                                                    samples.values.data() + first, &items.overall, &intercept,
                                                    &sumTime, &sumValue, &sumTimeValue, &sumTimeSquared,
                                                    &count) == kMathOk;
            entry.SetRunningSums(sumTime, sumValue, sumTimeValue, sumTimeSquared, count);
        }
    }
    if (wantToPeak) {
        const int k = HighestOffset(samples.values, first, last);
        if (k >= 0) {
            if (wantOverall && first + k == last) {
                items.toPeak = items.overall;
                items.toPeakDone = items.overallDone;
            } else {
                items.toPeakDone = RegressionSlope(samples.times, samples.values, first, first + k, items.toPeak);
            }
        }
    }
    int levelIndex = 0;
    if (wantLevelToPeak && trace.GetMeasurementType() == kTemperatureMeasurement &&
        trace.FindFirstIndexAtOrAbove(parameters.GetThresholdTemperature(), levelIndex)) {
        const int k = HighestOffset(samples.values, levelIndex, samples.lastSample);
        // Without the overall slope requested there is none to take:
        // the regression to the peak is computed instead.
        if (k >= 0) {
            if (wantOverall && levelIndex + k == samples.lastSample) {
                items.levelToPeak = items.overall;
                items.levelToPeakDone = items.overallDone;
            } else {
                items.levelToPeakDone =
                    RegressionSlope(samples.times, samples.values, levelIndex, levelIndex + k, items.levelToPeak);
            }
        }
    }
    int secondLevelIndex = 0;
    if (wantAfterLevel && trace.FindFirstIndexAtOrAbove(parameters.GetReferenceTemperature(),
                                                         secondLevelIndex)) {
        items.levelTime = samples.times[static_cast<size_t>(secondLevelIndex)];
        items.levelReached = IsValidValue(items.levelTime);
    }
    return items;
}

void CSlopeAnalysisResults::Slide(const ProbeTrace& samples, int first, int last, const SlideParameters& slide,
                                  WindowMaxima& maxima)
{
    const int lastSample = samples.lastSample;
    const int half = slide.count / 2;
    const auto timeAt = [&samples](int i) { return samples.times[static_cast<size_t>(i)]; };

    // The last sample a window may reach and the last centre allowed.
    int lastAllowed = last;
    if (samples.singleSegment) {
        if (!slide.placeAtEnd)
            lastAllowed = last + half < lastSample ? last + half : lastSample;
    } else if (!slide.placeAtEnd) {
        const double limit = timeAt(last) + slide.halfMs;
        while (lastAllowed < lastSample && timeAt(lastAllowed + 1) <= limit)
            ++lastAllowed;
    }
    const int lastCentre = slide.continuing || !samples.singleSegment ? lastSample : lastSample - half;
    SlidingFit fit(samples.times, samples.values);
    SlopeCandidates<SlideParameters, WindowMaxima> found(slide, maxima);

    if (samples.singleSegment && slide.count >= 2) {
        // Window c - offset .. c - offset + count - 1 at the time of sample
        // c - shift: the centres whose window lies within the samples and
        // the limit, stretch by stretch.
        const int count = slide.count;
        const int offset = slide.continuing ? count - 1 : half;
        const int shift = slide.continuing ? half : 0;
        const int reach = slide.continuing ? 0 : half;
        int from = first;
        from = std::max(from, offset);
        from = std::max(from, shift);
        int to = std::min(last, lastCentre);
        to = std::min(to, lastAllowed - reach);
        to = std::min(to, lastSample - (count - 1 - offset));
        constexpr int kPositions = 1024;
        double slopes[kPositions];
        for (int c = from; c <= to; c += kPositions) {
            const int n = std::min(kPositions, to - c + 1);
            const double* times = samples.times.data() + (c - shift);
            if (EvenSlopeStretch(samples.times.data() + (c - offset), samples.values.data() + (c - offset), n,
                                 count, samples.interval, slopes)) {
                found.AddMany(slopes, times, n);
                continue;
            }
            for (int k = 0; k < n; ++k) {
                double slope = 0.0;
                if (fit.Slope(c + k - offset, c + k - offset + count - 1, slope))
                    found.Add(slope, times[k]);
            }
        }
        found.Flush();
        return;
    }

    for (int c = first; c <= last && c <= lastCentre; ++c) {
        int windowFirst = 0;
        int windowLast = 0;
        int endForLimit = 0;
        double time = 0.0;
        if (samples.singleSegment) {
            if (!slide.continuing) {
                windowFirst = c - half;
                windowLast = windowFirst + slide.count - 1;
                endForLimit = c + half;
                time = timeAt(c);
            } else {
                windowFirst = c - slide.count + 1;
                windowLast = c;
                endForLimit = c;
                if (c - half < 0)
                    continue;
                time = timeAt(c - half);
            }
        } else {
            int centre = c;
            if (slide.continuing) {
                const double from = timeAt(c) - slide.halfMs;
                while (centre > 0 && timeAt(centre - 1) >= from)
                    --centre;
            }
            time = timeAt(centre);
            windowFirst = centre;
            while (windowFirst > 0 && timeAt(windowFirst - 1) >= time - slide.halfMs)
                --windowFirst;
            windowLast = centre;
            while (windowLast < lastSample && timeAt(windowLast + 1) <= time + slide.halfMs)
                ++windowLast;
            endForLimit = windowLast;
        }
        if (windowFirst < 0 || endForLimit > lastAllowed)
            continue;
        double slope = 0.0;
        if (!fit.Slope(windowFirst, windowLast, slope))
            continue;
        found.Add(slope, time);
    }
    found.Flush();
}

// ---------------------------------------------------------------------------
// Alarms
// ---------------------------------------------------------------------------

void CSlopeAnalysisResults::RaiseAlarms(CVekfile* run, const CSlopeAnalysisParameters* parameters,
                                        CSlopeResult& entry, unsigned items, int probe, int zone,
                                        const CZoneCalculation& zones)
{
    entry.ClearAlarmFlags();
    const COven* oven = RunOven(run);
    if (oven == nullptr || !parameters->HasActiveAlarmParameters())
        return;
    // An overlay raises alarms only as a member of a multi-logger run set.
    if (run->IsOverlay() && !run->IsMultiLoggerRun())
        return;
    const int globalProbe = run->IsMultiLoggerRun() ? probe + run->GetProbeIndexOffset(false) : probe;

    CAlarm alarm;
    alarm.SetSource(CAlarm::sourceAnalysis);
    alarm.SetAnalysisType(CSlopeAnalysis::kType);
    alarm.SetUnitKind(GetMeasurementType());
    alarm.m_nProbe = probe;
    int firstZone = zone;
    int lastZone = zone;
    if (zone >= 0 && zones.GetCalculationType() == CZoneCalculation::typeRanges) {
        int first = 0;
        int last = 0;
        zones.GetRange(first, last, zone);
        firstZone = oven->GetHeatedZoneIndex(first) - 1;
        lastZone = oven->GetHeatedZoneIndex(last) - 1;
    }
    alarm.SetFirstZone(firstZone);
    alarm.SetLastZone(lastZone);
    const CAnalysis* analysis = GetAnalysis();
    if (analysis != nullptr && !analysis->GetDescription().IsEmpty())
        alarm.SetAnalysisName(analysis->GetDescription());

    const double rise = entry.GetSteepestRise();
    const double fall = entry.GetSteepestFall();
    const bool riseSet = !IsUnsetValue(rise);
    const bool fallSet = !IsUnsetValue(fall);
    const bool riseTimeSet = !IsTimeUnset(entry.GetSteepestRiseTime());
    const bool fallTimeSet = !IsTimeUnset(entry.GetSteepestFallTime());
    const double riseTime = entry.GetSteepestRiseTime().GetMillisecondsAsDouble();
    const double fallTime = entry.GetSteepestFallTime().GetMillisecondsAsDouble();
    const bool riseItem = (items & itemSteepestRise) != 0;
    const bool fallItem = (items & itemSteepestFall) != 0;

    struct Check {
        unsigned id;
        bool applies;
        bool broken;
        int message;
        int format;
        double measured;
        double limit;
        int above;
    };
    for (int i = 0; i < parameters->GetAlarmParametersCount(); ++i) {
        const CAlarmParameters* rule = parameters->GetAlarmParameters(i);
        if (rule == nullptr || !rule->GetActive() || !rule->AppliesToProbe(globalProbe))
            continue;
        if (parameters->GetPerZoneAlarms() && rule->GetZone() >= 0) {
            int ruleZone = rule->GetZone();
            if (zones.GetCalculationType() == CZoneCalculation::typePerZone)
                ruleZone = oven->GetHeatedZoneIndex(ruleZone) - 1;
            if (zone == -1 || ruleZone != zone)
                continue;
        }
        const double limit = rule->GetValueKind() == CAlarmParameters::kindTime
                                 ? rule->GetTimeValue().GetMillisecondsAsDouble()
                                 : std::fabs(rule->GetDoubleValue());
        const Check checks[] = {
            {alarmRiseAbove, riseItem && riseSet, rise > limit, msgRiseAbove, CAlarm::formatSlope, rise, limit, 1},
            {alarmFallAbove, fallItem && fallSet, std::fabs(fall) > limit, msgFallAbove, CAlarm::formatSlope,
             -std::fabs(fall), -limit, 1},
            {alarmRiseAfter, riseItem && riseTimeSet, riseTime > limit, msgRiseAfter, CAlarm::formatDuration,
             riseTime, limit, 1},
            {alarmRiseBefore, riseItem && riseTimeSet, riseTime < limit, msgRiseBefore, CAlarm::formatDuration,
             riseTime, limit, 0},
            {alarmFallAfter, fallItem && fallTimeSet, fallTime > limit, msgFallAfter, CAlarm::formatDuration,
             fallTime, limit, 1},
            {alarmFallBefore, fallItem && fallTimeSet, fallTime < limit, msgFallBefore, CAlarm::formatDuration,
             fallTime, limit, 0},
        };
        for (const Check& check : checks) {
            if (static_cast<unsigned>(rule->GetAlarmId()) != check.id || !check.applies || !check.broken)
                continue;
            entry.AddAlarmFlags(check.id);
            CAlarm raised(alarm);
            raised.SetTextCode(check.message);
            raised.SetValueFormat(check.format);
            raised.SetMeasuredValue(check.measured);
            raised.SetLimit(check.limit);
            raised.SetAbove(check.above);
            run->AddAlarm(raised);
        }
    }
}

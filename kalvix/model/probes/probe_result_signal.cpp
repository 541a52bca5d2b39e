// The shape of a trace: strongest rises and falls, peaks of the derivatives,
// the fastest rise before the maximum, a noise estimate, the centre time of a
// peak, steps that are too steep, and the profile adjusted temperature.
#include "kalvix/model/probes/probe_result.h"

#include "kalvix/foundation/maths/line_fit.h"
#include "kalvix/foundation/maths/numeric_utils.h"
#include "kalvix/foundation/maths/peak_search.h"
#include "kalvix/foundation/maths/statistics.h"
#include "kalvix/logger/measurements.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

struct SArray
{
    double* values = nullptr;
    ~SArray() { delete[] values; }
};

struct SPeaks
{
    SPeak* peaks = nullptr;
    int count = 0;
    ~SPeaks() { delete[] peaks; }
};

}  // namespace

int CProbeResult::FindPeaksAndValleys(std::vector<int>& rises, std::vector<int>& falls, double*& derivative,
                                      int& derivativeCount, int& sampleCount, int slow) const
{
    rises.clear();
    falls.clear();
    derivative = nullptr;
    derivativeCount = 0;
    sampleCount = 0;
    CProbeResult copy(*this, 0.0);
    const CMilliseconds window(slow ? 2000 : 10000);
    const int slopeWindow = slow ? 20 : 5;
    const int threshold = slow ? 10 : 20;
    copy.Smooth(window);
    copy.FillEnds();
    int count = 0;
    CMilliseconds interval;
    CMilliseconds start;
    SArray sampled;
    sampled.values = copy.SampleAtCommonInterval(count, interval, start, 0);
    if (!sampled.values)
        return 0;
    sampleCount = count;
    if (MovingSlope(count, sampled.values, 1.0, slopeWindow, &derivative, 0) != kMathOk || !derivative)
        return 0;
    derivativeCount = count;

    SPeaks peaks;
    if (::FindPeaks(static_cast<unsigned>(count), derivative, 1, 20, &peaks.peaks, &peaks.count, threshold,
                  kUnboundedValue, 0.0, 0, 0.0, 0) != kMathOk) {
        derivativeCount = 0;
    } else if (peaks.peaks && peaks.count > 0) {
        const double first = peaks.peaks[0].value;
        for (int k = 0; k < peaks.count; ++k)
            if (peaks.peaks[k].value > first / 2.5)
                rises.push_back(peaks.peaks[k].peak);
        std::sort(rises.begin(), rises.end());
    }
    SPeaks valleys;
    if (::FindPeaks(static_cast<unsigned>(count), derivative, 0, 20, &valleys.peaks, &valleys.count, threshold,
                  kUnboundedValue, 0.0, 0, 0.0, 0) != kMathOk) {
        derivativeCount = 0;
    } else if (valleys.peaks && valleys.count > 0) {
        const double first = valleys.peaks[0].value;
        for (int k = 0; k < valleys.count; ++k)
            if (valleys.peaks[k].value < first / 2.0)
                falls.push_back(valleys.peaks[k].peak);
        std::sort(falls.begin(), falls.end());
    }
    return !rises.empty() && !falls.empty() ? 1 : 0;
}

int CProbeResult::FindPeaks(int firstDerivative, int window, int peakWidth, std::vector<int>& positions,
                            double level) const
{
    positions.clear();
    const CMeasurements* m = GetMeasurements();
    const int n = m ? m->GetCount() : 0;
    if (n == 0 || window <= 0)
        return 0;
    SArray derived;
    SArray first;
    const bool withLevel = !firstDerivative && IsValidValue(level);
    if (firstDerivative) {
        if (MovingSlope(n, m->GetValuePointer(0), 0.1, window, &derived.values, window / 2) != kMathOk)
            return 0;
    } else if (ComputeDerivatives(n, m->GetValuePointer(0), 0.1, window, &derived.values, window / 2,
                                  withLevel ? &first.values : nullptr) != kMathOk) {
        return 0;
    }
    if (!derived.values)
        return 0;
    for (int i = 0; i < n; ++i)
        if (!IsValidValue(derived.values[i]))
            derived.values[i] = 0.0;
    SPeaks peaks;
    if (::FindPeaks(static_cast<unsigned>(n), derived.values, 1, peakWidth, &peaks.peaks, &peaks.count, -1,
                    kUnboundedValue, 0.0, 0, 0.0, 0) != kMathOk)
        return 0;
    if (withLevel && first.values) {
        for (int k = 0; k < peaks.count; ++k) {
            const int at = peaks.peaks[k].peak;
            if (at >= 0 && at < n && IsValidValue(first.values[at]) && first.values[at] >= level)
                positions.push_back(at);
        }
    }
    return positions.empty() ? 0 : 1;
}

int CProbeResult::FindPeaks(int maxima, int window, int maxCount, double heightLimit, double minimumRise,
                            double slopeTolerance, int smoothing, std::vector<int>& peakIndexes,
                            std::vector<int>& startIndexes, std::vector<int>& endIndexes,
                            std::vector<double>& peakValues) const
{
    peakIndexes.clear();
    startIndexes.clear();
    endIndexes.clear();
    peakValues.clear();
    const CMeasurements* m = GetMeasurements();
    if (!m || m->GetCount() == 0)
        return 0;
    SArray even;
    const double* values = m->GetValuePointer(0);
    int count = m->GetCount();
    if (!IsSingleCompleteRun() || !HasUniformIntervals()) {
        CMilliseconds interval;
        CMilliseconds start;
        even.values = SampleAtCommonInterval(count, interval, start, 0);
        if (!even.values)
            return 0;
        values = even.values;
    }
    SPeaks peaks;
    if (::FindPeaks(static_cast<unsigned>(count), values, maxima, window, &peaks.peaks, &peaks.count, maxCount,
                    heightLimit, minimumRise, smoothing, slopeTolerance, 0) != kMathOk ||
        peaks.count <= 0 || !peaks.peaks)
        return 0;
    const auto n = static_cast<std::size_t>(peaks.count);
    peakIndexes.resize(n);
    startIndexes.resize(n);
    endIndexes.resize(n);
    peakValues.resize(n);
    for (std::size_t k = 0; k < n; ++k) {
        peakIndexes[k] = peaks.peaks[k].peak;
        startIndexes[k] = peaks.peaks[k].start;
        endIndexes[k] = peaks.peaks[k].end;
        peakValues[k] = peaks.peaks[k].value;
    }
    return peaks.count;
}

namespace {

// The first reading higher than every one before it by the tolerance or
// more (IsGreaterDouble): its index (-1 when there is no reading) and value,
// as the scan reading by reading that keeps the maximum so far gives it.
int FindHighestReadingInOrder(const double* values, int n, double& maximum)
{
    int peak = -1;
    for (int i = 0; i < n; ++i) {
        const double v = values[i];
        // Past the first reading, a reading passes the maximum exactly when
        // IsGreaterDouble(v, maximum, false) holds: it lies the tolerance or
        // more above it.
        if (v < kSampleNoReading && (peak < 0 || v - maximum >= kNumericTolerance)) {
            maximum = v;
            peak = i;
        }
    }
    return peak;
}

// Four values side by side; compare and choose only, so that any width
// gives the same answers.
using Quad = double __attribute__((vector_size(32)));
using QuadMask = long long __attribute__((vector_size(32)));

// The helpers take and give their vectors by reference: a vector passed by
// value would change the calling convention between the clones.
inline __attribute__((always_inline)) void LoadQuad(const double* at, Quad& q)
{
    std::memcpy(&q, at, sizeof q);
}

// Four values at, a reading as it is and a marker (no reading) as -HUGE_VAL.
inline __attribute__((always_inline)) void LoadReadings(const double* at, Quad& q)
{
    LoadQuad(at, q);
    const Quad noReading = {kSampleNoReading, kSampleNoReading, kSampleNoReading, kSampleNoReading};
    const Quad none = {-HUGE_VAL, -HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    q = q < noReading ? q : none;
}

inline __attribute__((always_inline)) double HighestOfQuad(const Quad& q)
{
    const double low = q[1] > q[0] ? q[1] : q[0];
    const double high = q[3] > q[2] ? q[3] : q[2];
    return high > low ? high : low;
}

inline __attribute__((always_inline)) bool AnyOfMask(const QuadMask& m)
{
    return (m[0] | m[1] | m[2] | m[3]) != 0;
}

// The highest of start and of the values strictly between below and above
// (a NaN never is the highest, kept or not).
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && !defined(__SANITIZE_THREAD__)
__attribute__((target_clones("avx2", "default")))
#endif
double HighestWithin(const double* values, int n, double start, double below, double above)
{
    const Quad lows = {below, below, below, below};
    const Quad highs = {above, above, above, above};
    const Quad none = {-HUGE_VAL, -HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    Quad a = {start, start, start, start};
    Quad b = a;
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        Quad x;
        Quad y;
        LoadQuad(values + i, x);
        LoadQuad(values + i + 4, y);
        x = (x > lows) & (x < highs) ? x : none;
        y = (y > lows) & (y < highs) ? y : none;
        a = x > a ? x : a;
        b = y > b ? y : b;
    }
    a = b > a ? b : a;
    double highest = HighestOfQuad(a);
    for (; i < n; ++i) {
        const double v = values[i];
        highest = v > below && v < above && v > highest ? v : highest;
    }
    return highest;
}

// The highest reading of values (-HUGE_VAL when there is none).
double HighestReading(const double* values, int n)
{
    return HighestWithin(values, n, -HUGE_VAL, -HUGE_VAL, kSampleNoReading);
}

// The first reading within the tolerance of top (finite), -1 when there is
// none; before becomes the highest reading before it.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && !defined(__SANITIZE_THREAD__)
__attribute__((target_clones("avx2", "default")))
#endif
int FirstReadingNearTop(const double* values, int n, double top, double& before)
{
    // top is finite and a reading is below it or -HUGE_VAL: the difference
    // is never NaN, "below the tolerance" is "not the tolerance or more".
    const Quad tops = {top, top, top, top};
    const Quad tolerance = {kNumericTolerance, kNumericTolerance, kNumericTolerance, kNumericTolerance};
    Quad highest = {-HUGE_VAL, -HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        Quad x;
        Quad y;
        LoadReadings(values + i, x);
        LoadReadings(values + i + 4, y);
        const QuadMask near = (tops - x < tolerance) | (tops - y < tolerance);
        if (AnyOfMask(near))
            break;
        const Quad z = y > x ? y : x;
        highest = z > highest ? z : highest;
    }
    before = HighestOfQuad(highest);
    for (; i < n; ++i) {
        const double r = values[i] < kSampleNoReading ? values[i] : -HUGE_VAL;
        if (top - r < kNumericTolerance)
            return i;
        before = r > before ? r : before;
    }
    return -1;
}

// The same answer from the highest reading H, found first in lanes that do
// not wait for each other. The maximum so far never falls, and once it lies
// within the tolerance of H no later reading passes it. So the answer is the
// first reading R within the tolerance of H whenever R passes every reading
// before it (the maximum so far is one of them, and a difference never
// grows when the smaller side does): one more search up to R. Otherwise
// (readings closer together than twice the tolerance near the top, or no
// finite highest reading) the readings go one by one.
int FindHighestReading(const CMeasurements* m, double& maximum)
{
    maximum = -kLargestDouble;
    const int n = m ? m->GetCount() : 0;
    const double* values = n > 0 ? m->GetValuePointer(0) : nullptr;
    if (n == 0)
        return -1;
    const double highest = HighestReading(values, n);
    if (!std::isfinite(highest))
        return FindHighestReadingInOrder(values, n, maximum);
    double before = -HUGE_VAL;
    const int first = FirstReadingNearTop(values, n, highest, before);
    if (first < 0 || !(values[first] - before >= kNumericTolerance))
        return FindHighestReadingInOrder(values, n, maximum);
    maximum = values[first];
    return first;
}

// The steepest valid slope of slopes[0..count - 1] above rate, else rate:
// valid as IsValidValue has it, between the negative of kUnsetInvalid and
// kUnsetInvalid.
double SteepestValidSlope(const double* slopes, int count, double rate)
{
    return HighestWithin(slopes, count, rate, -kUnsetInvalid, kUnsetInvalid);
}

// The steepest one-second slope of values (count at the interval) at the
// samples before peak; 1 when it is a rise.
int SteepestRiseBefore(const double* values, int count, const CMilliseconds& interval, int peak, double& riseRate)
{
    long long window = 1000 / interval.GetMilliseconds();
    if (window < 1)
        window = 1;
    const int last = peak < count ? peak : count;
    // Only the slopes before the peak count: the series stops where their
    // windows end.
    const long long reach = window / 2 > 0 ? window / 2 : 1;
    const int used = static_cast<int>(std::min<long long>(count, last + reach));
    SArray slopes;
    if (used <= 0 || MovingSlope(used, values, interval.GetMillisecondsAsDouble() / 1000.0,
                                 static_cast<int>(window), &slopes.values, 0) != kMathOk ||
        !slopes.values)
        return 0;
    riseRate = SteepestValidSlope(slopes.values, last, riseRate);
    return riseRate > 0.0 ? 1 : 0;
}

}  // namespace

int CProbeResult::GetPeakAndMaxRise(double& maximum, double& riseRate) const
{
    int count = 0;
    CMilliseconds interval;
    CMilliseconds start;
    SArray owned;
    const double* values = ReadAtCommonInterval(count, interval, start, owned.values);
    return GetPeakAndMaxRise(maximum, riseRate, values, count, interval);
}

int CProbeResult::GetPeakAndMaxRise(double& maximum, double& riseRate, const double* values, int count,
                                    const CMilliseconds& interval) const
{
    riseRate = -kLargestDouble;
    const int peak = FindHighestReading(GetMeasurements(), maximum);
    if (peak < 0 || !values)
        return 0;
    return SteepestRiseBefore(values, count, interval, peak, riseRate);
}

CDegreesC CProbeResult::EstimateNoise() const
{
    CDegreesC result(0.0, 1);
    if (!m_pRaw || m_pRaw->GetCount() == 0)
        return result;
    int count = 0;
    CMilliseconds interval;
    CMilliseconds start;
    SArray sampled;
    sampled.values = SampleAtCommonInterval(count, interval, start, 0);
    if (!sampled.values || count <= 0 || interval.GetMilliseconds() <= 0)
        return result;
    const long long iv = interval.GetMilliseconds();
    std::vector<double> smoothed(sampled.values, sampled.values + count);
    long long half = iv == 50 ? 10 : 1000 / iv;
    if (half < 1)
        half = 1;
    if (SmoothMovingAverage(smoothed.data(), count, static_cast<int>(half)) != kMathOk)
        return result;
    // Per-sample steps below 50 degrees per second count as noise; worked
    // out in doubles so that intervals above a second divide safely.
    const double g = 50.0 / (1000.0 / static_cast<double>(iv));
    double sum = 0.0;
    int counted = 0;
    const double* s = sampled.values;
    for (int i = 0; i + 2 < count; ++i) {
        if (!IsValidValue(smoothed[static_cast<std::size_t>(i)]))
            continue;
        if (std::fabs(s[i + 1] - s[i]) < g && std::fabs(s[i + 2] - s[i + 1]) < g) {
            sum += std::fabs(smoothed[static_cast<std::size_t>(i)] - s[i]);
            ++counted;
        }
    }
    if (counted > 0)
        result = CDegreesC(sum / counted, 1);
    return result;
}

int FindPeakCentreIndex(const double* values, int count, double level, int index)
{
    if (!values || count <= 0)
        return 0;
    if (index < 0)
        index = 0;
    if (index >= count)
        index = count - 1;
    int a = 0;
    for (int i = index; i >= 0; --i) {
        if (values[i] < level) {
            a = i;
            break;
        }
    }
    int b = count - 1;
    for (int i = index; i < count; ++i) {
        if (values[i] < level) {
            b = i;
            break;
        }
    }
    return a + (b - a) / 2;
}

int FindPeakCentreTime(double* values, int count, const CMilliseconds& interval, int peak, CMilliseconds& time,
                       double& slope)
{
    time = CMilliseconds(0);
    slope = 0.0;
    if (!values || count <= 0)
        return 0;
    if (SmoothMovingAverage(values, count, 3) != kMathOk)
        return 0;
    double maximum = 0.0;
    double minimum = 0.0;
    double mean = 0.0;
    int top = 0;
    if (FindMaximum(count, values, &maximum, &top) != kMathOk || FindMinimum(count, values, &minimum) != kMathOk ||
        ComputeMean(count, values, &mean) != kMathOk)
        return 0;
    const double d = peak ? mean + (maximum - mean) / 2.0 : mean + (minimum - mean) / 2.0;
    const double step = peak ? (maximum - d) / 10.0 : (minimum - d) / 10.0;
    double times[11];
    double levels[11];
    bool allEqual = true;
    for (int k = 0; k < 11; ++k) {
        levels[k] = d + k * step;
        times[k] = static_cast<double>(FindPeakCentreIndex(values, count, levels[k], top)) *
                   interval.GetMillisecondsAsDouble();
        if (k > 0 && times[k] != times[0])
            allEqual = false;
    }
    double fitted = 0.0;
    double intercept = 0.0;
    if (LinearFit(11, times, levels, &fitted, &intercept, 0) != kMathOk)
        return 0;
    double at = 0.0;
    if (std::fabs(fitted) < 1e-9 || allEqual || IsUnboundedValue(fitted))
        at = (times[0] + times[10]) / 2.0;
    else
        at = (d + 5.0 * step - intercept) / fitted;
    time.SetMillisecondsFromDouble(at);
    slope = fitted;
    return 1;
}

int FitSeriesShape(double* values, int count, const CMilliseconds& interval, int peak, CMilliseconds& time,
                   double& slope)
{
    return FindPeakCentreTime(values, count, interval, peak, time, slope);
}

int CProbeResult::FindSteepSteps(double upperSlope, double lowerSlope, const CMilliseconds& minimumStep,
                                 std::vector<int>& indexes, std::vector<double>& slopes) const
{
    indexes.clear();
    slopes.clear();
    const int n = GetSampleIntervalCount();
    if (!IsTimedPerSample() || n < 2)
        return 0;
    for (int i = 0; i + 1 < n; ++i) {
        const long long e = (m_segments[static_cast<std::size_t>(i) + 1].GetStartTime() -
                             m_segments[static_cast<std::size_t>(i)].GetStartTime())
                                .GetMilliseconds();
        const double q = GetValueDifference(i + 1, i);
        if (e > minimumStep.GetMilliseconds() && e > 0 && IsValidValue(q)) {
            const double s = q / static_cast<double>(e);
            if (s > upperSlope || s < lowerSlope) {
                indexes.push_back(i);
                slopes.push_back(s);
            }
        }
    }
    return static_cast<int>(indexes.size());
}

CDegreesC CProbeResult::CalculateAdjustedTemperature(double factor) const
{
    CDegreesC result(0.0, 1);
    const bool shortForm = GetSampleCount() == 11 && HasUniformIntervals();
    std::unique_ptr<CProbeResult> resampled;
    const CProbeResult* source = this;
    if (!shortForm) {
        resampled.reset(ResampleToPoints(101, CMilliseconds(0), 0, 0));
        if (!resampled)
            return result;
        source = resampled.get();
    }
    std::vector<double> midpoints;
    if (!source->GetMidpointValues(midpoints))
        return result;
    const int count = static_cast<int>(midpoints.size());
    double mean = 0.0;
    if (ComputeMean(count, midpoints.data(), &mean) != kMathOk)
        return result;
    const int k0 = shortForm ? 3 : 44;
    const int k1 = shortForm ? 5 : 54;
    const double step = shortForm ? 0.1 : 0.01;
    double weight = shortForm ? 1.4 : 1.445;
    double sum = 0.0;
    for (int i = 0; i < count; ++i) {
        const double value = midpoints[static_cast<std::size_t>(i)];
        const double v = value > mean ? (value - mean) * factor + mean : value;
        sum += v * weight;
        if (k0 < i && i < k1)
            weight = 1.0;
        else if (!shortForm && i == k1)
            weight -= step / 2.0;
        else
            weight -= step;
    }
    return CDegreesC(sum / count, 1);
}

#include "kalvix/analysis/results/slope_analysis_results.h"
#include "kalvix/analysis/results/shared_calculations.h"
#include "kalvix/analysis/results/rise_fall_analysis_results.h"

#include "kalvix/foundation/worker_pool.h"
#include "kalvix/model/run/alarm_capture.h"
#include "kalvix/model/run/records/alarm.h"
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
#include <cstring>
#include <limits>
#include <map>
#include <mutex>
#include <tuple>
#include <optional>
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
    // The highest value below the invalid ones above, two pairs of lanes side
    // by side (a NaN never counts); the invalid values below lie below every
    // valid one, so that the highest is valid when there is one.
    using Pair = double __attribute__((vector_size(16)));
    const double* v = values.data() + first;
    const int count = last - first + 1;
    constexpr double kNone = -std::numeric_limits<double>::infinity();
    Pair low = {kNone, kNone};
    Pair high = {kNone, kNone};
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        Pair x;
        Pair y;
        std::memcpy(&x, v + i, sizeof x);
        std::memcpy(&y, v + i + 2, sizeof y);
        low = ((x > low) & (x < kUnsetInvalid)) ? x : low;
        high = ((y > high) & (y < kUnsetInvalid)) ? y : high;
    }
    double highest = std::max(std::max(low[0], low[1]), std::max(high[0], high[1]));
    for (; i < count; ++i)
        highest = v[i] > highest && v[i] < kUnsetInvalid ? v[i] : highest;
    if (!(highest > -kUnsetInvalid))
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

// The highest (or lowest) of n values; a NaN never counts, -infinity (or
// +infinity) when there is none. Four running extremes side by side keep the
// comparisons independent of each other.
template <bool kHighest>
double SlopeExtreme(const double* values, int n)
{
    const double none = kHighest ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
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

// Four lanes of windows side by side.
using SlopeLaneDoubles = double __attribute__((vector_size(32)));
constexpr int kSlopeLanes = 4;
// The most positions of one lane and the longest window the lanes take.
constexpr int kSlopeLanePositions = 256;
constexpr int kSlopeLaneWindow = 128;
// The most positions of one stretch.
constexpr int kSlopeStretch = kSlopeLanes * kSlopeLanePositions;

// The slopes of a stretch of positions: those of the lanes side by side as
// they were fitted (position q * lane + t in lanes[t][q] times scale, for
// the first 4 * lane positions), the others one by one (position p in
// single[p]);
// with their highest and lowest and the highest of those from a first
// position on (a NaN never counts; -infinity or +infinity when there is none).
struct SlopeStretchSlopes
{
    // The lanes' slopes before their scale: the scale keeps their order, so
    // that the highest of them scaled is the highest slope.
    SlopeLaneDoubles lanes[kSlopeLanePositions];
    double scale = 1.0;
    double single[kSlopeStretch];
    int lane = 0;
    double highest = 0.0;
    double lowest = 0.0;
    double highestFrom = 0.0;
    // The highest valid value among values 0 .. topThrough of the stretch
    // (a NaN never counts); topThrough -1 when not taken.
    double top = 0.0;
    int topThrough = -1;
    // The highest and lowest slope of each lane (a NaN never counts), and
    // the range of the values the lane read (NaN where one of them was NaN).
    double laneHighest[kSlopeLanes] = {};
    double laneLowest[kSlopeLanes] = {};
    double laneRange[kSlopeLanes] = {};
    // When asked for, the parts each lane's windows start in (lane q's
    // `lane` values from q * lane on) as the whole-window fits take them:
    // their highest value (a NaN never counts), their sum and the sum of
    // their running sums (sum + (sum - y0) + ...: with L values, L * sum
    // less it is the sum of j * y_j). parts false when not taken.
    bool parts = false;
    double partHighest[kSlopeLanes] = {};
    double partSum[kSlopeLanes] = {};
    double partRunning[kSlopeLanes] = {};

    // The highest of positions from .. n - 1 (a NaN never counts).
    double HighestFrom(int from, int n) const
    {
        double best = -std::numeric_limits<double>::infinity();
        const int laid = std::min(kSlopeLanes * lane, n);
        if (laid > 0) {
            for (int q = 0; q < kSlopeLanes; ++q)
                for (int t = std::max(0, from - q * lane); t < lane; ++t)
                    best = lanes[t][q] > best ? lanes[t][q] : best;
            best *= scale;
        }
        for (int p = std::max(from, laid); p < n; ++p)
            best = single[p] > best ? single[p] : best;
        return best;
    }

    double At(int p) const
    {
        const int laid = kSlopeLanes * lane;
        return p < laid ? lanes[p % lane][p / lane] * scale : single[p];
    }

    // The first of n positions holding value, the highest or the lowest of
    // them (the last when none does). Only a lane whose own highest or
    // lowest it is can hold it.
    int FirstEqual(int n, double value) const
    {
        const int laid = std::min(kSlopeLanes * lane, n);
        if (laid > 0)
            for (int q = 0; q < kSlopeLanes; ++q) {
                if (!(laneHighest[q] == value) && !(laneLowest[q] == value))
                    continue;
                for (int t = 0; t < lane; ++t)
                    if (lanes[t][q] * scale == value)
                        return q * lane + t;
            }
        for (int p = laid; p < n - 1; ++p)
            if (single[p] == value)
                return p;
        return n - 1;
    }
};

// The least-squares slopes of 4 * lane windows of m values each (m <=
// kSlopeLaneWindow, lane <= kSlopeLanePositions) at x = 0, step, ...: window
// p over values[p .. p + m - 1] into result.lanes, and their highest and
// lowest (a NaN never counts) into result.highest and result.lowest, with
// kFrom the highest of the windows from window `from` on into
// result.highestFrom. The
// windows form four lanes of `lane` windows each, and each lane slides its
// own running sums, exactly as SlidingEvenSlopes over that lane's stretch:
// four chains of sums that do not wait for each other, side by side in one
// vector, and the slopes are kept so (a single store a position). False,
// with slopes left undefined, when a value of values[0 .. 4 * lane + m - 2]
// is invalid (a NaN counts as valid, as AreAllValid has it). The first
// nextCount values from next (those the caller takes next) are fetched
// ahead on the way. With kParts the lanes' parts are summed for the
// whole-window fits while they are read (result.parts).
// With kStretches 2 the stretch of 4 * lane windows after the first
// (values from 4 * lane on) slides beside it into results[1], each exactly
// as on its own: the chains of one add and wait their turn while those of
// the other are taken. Without kFrom; false when either holds an invalid
// value. With kFused (only where the processor has fused multiply-adds)
// two of the subtractions of each position are taken as a fused
// multiply-add by -1, which rounds once as the subtraction does and so
// gives the same bits: the additions are what the windows wait for, and the
// multiplying units take them beside their own work.
template <bool kFrom, bool kParts, int kStretches, bool kFused = false>
inline __attribute__((always_inline)) bool SlopeLanesOf(const double* values, int lane, int m, double step,
                                                        SlopeStretchSlopes* results, int from, const double* next,
                                                        int nextCount)
{
    static_assert(kStretches == 1 || (kStretches == 2 && !kFrom));
    constexpr int S = kStretches;
    // The values of the four lanes side by side, relative to the first of
    // each lane so that they keep their digits.
    SlopeLaneDoubles relative[S][kSlopeLanePositions + kSlopeLaneWindow - 1];
    const double* v0[S];
    const double* v1[S];
    const double* v2[S];
    const double* v3[S];
    SlopeLaneDoubles anchor[S];
    constexpr double kNone = std::numeric_limits<double>::infinity();
    SlopeLaneDoubles top[S];
    SlopeLaneDoubles bottom[S];
    // The lanes' own parts: their highest kept apart, and their sums.
    SlopeLaneDoubles partTop[S];
    SlopeLaneDoubles partSum[S];
    SlopeLaneDoubles partRunning[S];
#pragma GCC unroll 2
    for (int s = 0; s < S; ++s) {
        const double* stretch = values + s * kSlopeLanes * lane;
        v0[s] = stretch;
        v1[s] = stretch + lane;
        v2[s] = stretch + 2 * lane;
        v3[s] = stretch + 3 * lane;
        anchor[s] = SlopeLaneDoubles{v0[s][0], v1[s][0], v2[s][0], v3[s][0]};
        top[s] = SlopeLaneDoubles{-kNone, -kNone, -kNone, -kNone};
        bottom[s] = SlopeLaneDoubles{kNone, kNone, kNone, kNone};
        partTop[s] = top[s];
        partSum[s] = SlopeLaneDoubles{};
        partRunning[s] = SlopeLaneDoubles{};
    }
    const int span = lane + m - 1;
    // value - less into value, rounded once: with kFused as a fused
    // multiply-add by -1, which rounds as the subtraction does, on the
    // multiplying units.
    const SlopeLaneDoubles minusOne = {-1.0, -1.0, -1.0, -1.0};
    const auto subtract = [&minusOne](SlopeLaneDoubles& value, const SlopeLaneDoubles& less)
                              __attribute__((always_inline)) {
        if constexpr (kFused)
            asm("vfmadd231pd %[minus], %[less], %[value]"
                : [value] "+x"(value)
                : [less] "x"(less), [minus] "x"(minusOne));
        else
            value = value - less;
    };
    const auto take = [&](int s, int t, const SlopeLaneDoubles& v) __attribute__((always_inline)) {
        top[s] = v > top[s] ? v : top[s];
        bottom[s] = v < bottom[s] ? v : bottom[s];
        SlopeLaneDoubles r = v;
        subtract(r, anchor[s]);
        relative[s][t] = r;
    };
    const auto takePart = [&](int s, int t, const SlopeLaneDoubles& v) __attribute__((always_inline)) {
        partTop[s] = v > partTop[s] ? v : partTop[s];
        bottom[s] = v < bottom[s] ? v : bottom[s];
        SlopeLaneDoubles r = v;
        subtract(r, anchor[s]);
        relative[s][t] = r;
        partSum[s] += v;
        partRunning[s] += partSum[s];
    };
    // Four values of each lane at a time, turned into four positions of
    // the four lanes, from t on while four fit before end.
    using Order = long long __attribute__((vector_size(32)));
    int t = 0;
    const auto transpose = [&](int end, const auto& taken) __attribute__((always_inline)) {
        for (; t + 4 <= end; t += 4) {
#pragma GCC unroll 2
            for (int s = 0; s < S; ++s) {
                SlopeLaneDoubles a;
                SlopeLaneDoubles b;
                SlopeLaneDoubles c;
                SlopeLaneDoubles d;
                std::memcpy(&a, v0[s] + t, sizeof a);
                std::memcpy(&b, v1[s] + t, sizeof b);
                std::memcpy(&c, v2[s] + t, sizeof c);
                std::memcpy(&d, v3[s] + t, sizeof d);
                const SlopeLaneDoubles abEven = __builtin_shuffle(a, b, Order{0, 4, 2, 6});
                const SlopeLaneDoubles abOdd = __builtin_shuffle(a, b, Order{1, 5, 3, 7});
                const SlopeLaneDoubles cdEven = __builtin_shuffle(c, d, Order{0, 4, 2, 6});
                const SlopeLaneDoubles cdOdd = __builtin_shuffle(c, d, Order{1, 5, 3, 7});
                taken(s, t, __builtin_shuffle(abEven, cdEven, Order{0, 1, 4, 5}));
                taken(s, t + 1, __builtin_shuffle(abOdd, cdOdd, Order{0, 1, 4, 5}));
                taken(s, t + 2, __builtin_shuffle(abEven, cdEven, Order{2, 3, 6, 7}));
                taken(s, t + 3, __builtin_shuffle(abOdd, cdOdd, Order{2, 3, 6, 7}));
            }
        }
        for (; t < end; ++t)
#pragma GCC unroll 2
            for (int s = 0; s < S; ++s)
                taken(s, t, SlopeLaneDoubles{v0[s][t], v1[s][t], v2[s][t], v3[s][t]});
    };
    if constexpr (kParts) {
        transpose(lane, takePart);
        transpose(span, take);
        // The parts come first: the first of equal highest values stays.
#pragma GCC unroll 2
        for (int s = 0; s < S; ++s)
            top[s] = top[s] > partTop[s] ? top[s] : partTop[s];
    } else {
        transpose(span, take);
    }
    for (int s = 0; s < S; ++s)
        for (int q = 0; q < kSlopeLanes; ++q)
            if (IsInvalidValue(top[s][q]) || IsInvalidValue(bottom[s][q]))
                return false;

    // SlidingEvenSlopes lane by lane: with offsets c_j = j - (m - 1) / 2
    // the slope is sum(c_j * y_j) / (step * sum(c_j^2)).
    const double count = static_cast<double>(m);
    const double middle = (count - 1.0) / 2.0;
    const double scale = 12.0 / (step * count * (count * count - 1.0));
    const double newest = count - 1.0;
    SlopeLaneDoubles sumY[S];
    SlopeLaneDoubles sumJY[S];
    SlopeLaneDoubles highest[S];
    SlopeLaneDoubles lowest[S];
    SlopeLaneDoubles* slopes[S];
#pragma GCC unroll 2
    for (int s = 0; s < S; ++s) {
        sumY[s] = SlopeLaneDoubles{};
        sumJY[s] = SlopeLaneDoubles{};
        highest[s] = SlopeLaneDoubles{-kNone, -kNone, -kNone, -kNone};
        lowest[s] = SlopeLaneDoubles{kNone, kNone, kNone, kNone};
        slopes[s] = results[s].lanes;
    }
    for (int j = 0; j < m; ++j)
#pragma GCC unroll 2
        for (int s = 0; s < S; ++s) {
            sumY[s] += relative[s][j];
            sumJY[s] += static_cast<double>(j) * relative[s][j];
        }
    // The windows from `from` on, by their positions in the stretch.
    SlopeLaneDoubles highestFrom = highest[0];
    const double laneSize = static_cast<double>(lane);
    SlopeLaneDoubles position = {0.0, laneSize, 2.0 * laneSize, 3.0 * laneSize};
    const double fromPosition = static_cast<double>(from);
    const SlopeLaneDoubles one = {1.0, 1.0, 1.0, 1.0};
    // The values of the stretch after this one are asked for while the
    // windows slide, a line every other position: four short streams at
    // once are more than the processor's own prefetching starts on early
    // enough, and asked for all at once while these are taken they wait for
    // each other.
    const auto fetchAhead = [&](int at) __attribute__((always_inline)) {
#pragma GCC unroll 2
        for (int s = 0; s < S; ++s)
            if ((at & 1) == 0 && S * 4 * at + 8 * s < nextCount)
                __builtin_prefetch(next + S * 4 * at + 8 * s);
    };
    // The slopes before their scale.
    const auto keep = [&](int s, int at) __attribute__((always_inline)) {
        SlopeLaneDoubles slope = sumJY[s];
        subtract(slope, middle * sumY[s]);
        highest[s] = slope > highest[s] ? slope : highest[s];
        lowest[s] = slope < lowest[s] ? slope : lowest[s];
        if constexpr (kFrom) {
            highestFrom = ((slope > highestFrom) & (position >= fromPosition)) ? slope : highestFrom;
            position += one;
        }
        slopes[s][at] = slope;
    };
    fetchAhead(0);
#pragma GCC unroll 2
    for (int s = 0; s < S; ++s)
        keep(s, 0);
    for (t = 1; t < lane; ++t) {
        fetchAhead(t);
#pragma GCC unroll 2
        for (int s = 0; s < S; ++s) {
            const SlopeLaneDoubles out = relative[s][t - 1];
            const SlopeLaneDoubles in = relative[s][t + m - 1];
            sumJY[s] += (out + newest * in) - sumY[s];
            SlopeLaneDoubles change = in;
            subtract(change, out);
            sumY[s] += change;
            keep(s, t);
        }
    }
    for (int s = 0; s < S; ++s) {
        SlopeStretchSlopes& result = results[s];
        result.lane = lane;
        result.top = std::max(std::max(top[s][0], top[s][1]), std::max(top[s][2], top[s][3]));
        result.topThrough = span - 1 + 3 * lane;
        result.highest = -kNone;
        result.lowest = kNone;
        result.highestFrom = -kNone;
        result.scale = scale;
        for (int q = 0; q < kSlopeLanes; ++q) {
            const double laneHighest = highest[s][q] * scale;
            const double laneLowest = lowest[s][q] * scale;
            result.laneHighest[q] = laneHighest;
            result.laneLowest[q] = laneLowest;
            // Every value the lane read went into its sums: a NaN among them
            // left them NaN.
            result.laneRange[q] = sumY[s][q] == sumY[s][q] && sumJY[s][q] == sumJY[s][q]
                                      ? top[s][q] - bottom[s][q]
                                      : std::numeric_limits<double>::quiet_NaN();
            result.highest = laneHighest > result.highest ? laneHighest : result.highest;
            result.lowest = laneLowest < result.lowest ? laneLowest : result.lowest;
            if constexpr (kFrom) {
                const double from = highestFrom[q] * scale;
                result.highestFrom = from > result.highestFrom ? from : result.highestFrom;
            }
        }
        // From the first window on: every window.
        if (!kFrom && from <= 0)
            result.highestFrom = result.highest;
        result.parts = kParts;
        if constexpr (kParts)
            for (int q = 0; q < kSlopeLanes; ++q) {
                result.partHighest[q] = partTop[s][q];
                result.partSum[q] = partSum[s][q];
                result.partRunning[q] = partRunning[s][q];
            }
    }
    return true;
}

// SlopeLanesOf with and without the highest from a position on (from the
// first window on, the highest of all), and two stretches side by side.
// Not under ThreadSanitizer: the clones' resolver runs while the program is
// loaded, before the sanitizer's runtime, and would be instrumented.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && !defined(__SANITIZE_THREAD__)
#define KALVIX_SLOPE_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define KALVIX_SLOPE_CLONES
#endif
KALVIX_SLOPE_CLONES
bool SlopeLanes(const double* values, int lane, int m, double step, SlopeStretchSlopes& result, int from,
                const double* next, int nextCount)
{
    return SlopeLanesOf<false, false, 1>(values, lane, m, step, &result, from, next, nextCount);
}

KALVIX_SLOPE_CLONES
bool SlopeLanesParts(const double* values, int lane, int m, double step, SlopeStretchSlopes& result, int from,
                     const double* next, int nextCount)
{
    return SlopeLanesOf<false, true, 1>(values, lane, m, step, &result, from, next, nextCount);
}

KALVIX_SLOPE_CLONES
bool SlopeLanesFrom(const double* values, int lane, int m, double step, SlopeStretchSlopes& result, int from,
                    const double* next, int nextCount)
{
    return SlopeLanesOf<true, false, 1>(values, lane, m, step, &result, from, next, nextCount);
}

KALVIX_SLOPE_CLONES
bool SlopeLanesFromParts(const double* values, int lane, int m, double step, SlopeStretchSlopes& result, int from,
                         const double* next, int nextCount)
{
    return SlopeLanesOf<true, true, 1>(values, lane, m, step, &result, from, next, nextCount);
}

KALVIX_SLOPE_CLONES
bool SlopeLanesPair(const double* values, int lane, int m, double step, SlopeStretchSlopes* results, int from,
                    const double* next, int nextCount)
{
    return SlopeLanesOf<false, false, 2>(values, lane, m, step, results, from, next, nextCount);
}

KALVIX_SLOPE_CLONES
bool SlopeLanesPairParts(const double* values, int lane, int m, double step, SlopeStretchSlopes* results, int from,
                         const double* next, int nextCount)
{
    return SlopeLanesOf<false, true, 2>(values, lane, m, step, results, from, next, nextCount);
}

// The slide of SlopeLanesOf with kFused, for processors with fused
// multiply-adds (checked when the program starts). The compiler fuses
// nothing itself here: every other product is rounded before it is added.
// Where the processor also has the 32 vector registers of AVX-512 (the
// vectors stay four doubles wide), the sums, extremes and constants of two
// stretches side by side stay in registers instead of going to the stack
// every position; the operations are the same, and so are the bits.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define KALVIX_SLOPE_FUSED 1
template <bool kFrom, bool kParts, int kStretches>
__attribute__((target("avx2,fma"), optimize("fp-contract=off"))) bool
SlopeLanesFused(const double* values, int lane, int m, double step, SlopeStretchSlopes* results, int from,
                const double* next, int nextCount)
{
    return SlopeLanesOf<kFrom, kParts, kStretches, true>(values, lane, m, step, results, from, next, nextCount);
}

template <bool kFrom, bool kParts, int kStretches>
__attribute__((target("avx2,fma,avx512f,avx512vl"), optimize("fp-contract=off"))) bool
SlopeLanesFusedWide(const double* values, int lane, int m, double step, SlopeStretchSlopes* results, int from,
                    const double* next, int nextCount)
{
    return SlopeLanesOf<kFrom, kParts, kStretches, true>(values, lane, m, step, results, from, next, nextCount);
}

const bool kSlopeLanesFused = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0 && __builtin_cpu_supports("fma") != 0;
}();

const bool kSlopeLanesWide = [] {
    __builtin_cpu_init();
    return kSlopeLanesFused && __builtin_cpu_supports("avx512f") != 0 && __builtin_cpu_supports("avx512vl") != 0;
}();

// The fused slide of the lanes as asked for: SlopeLanesFused, or
// SlopeLanesFusedWide with wide.
template <template <bool, bool, int> class Pick>
bool SlopeLanesFusedAsked(bool fromWithin, bool parts, bool pair, const double* values, int lane, int m, double step,
                          SlopeStretchSlopes* results, int from, const double* next, int nextCount)
{
    const auto lanes = pair ? (parts ? Pick<false, true, 2>::kLanes : Pick<false, false, 2>::kLanes)
                       : parts ? (fromWithin ? Pick<true, true, 1>::kLanes : Pick<false, true, 1>::kLanes)
                               : (fromWithin ? Pick<true, false, 1>::kLanes : Pick<false, false, 1>::kLanes);
    return lanes(values, lane, m, step, results, from, next, nextCount);
}

template <bool kFrom, bool kParts, int kStretches>
struct SlopeLanesNarrow
{
    static constexpr auto kLanes = SlopeLanesFused<kFrom, kParts, kStretches>;
};

template <bool kFrom, bool kParts, int kStretches>
struct SlopeLanesWide
{
    static constexpr auto kLanes = SlopeLanesFusedWide<kFrom, kParts, kStretches>;
};
#endif

// The lanes of one stretch (two with pair) as asked for: the highest from a
// position on (fromWithin, one stretch only) and the parts.
bool SlopeLanesAsked(bool fromWithin, bool parts, bool pair, const double* values, int lane, int m, double step,
                     SlopeStretchSlopes* results, int from, const double* next, int nextCount)
{
#if defined(KALVIX_SLOPE_FUSED)
    if (kSlopeLanesWide)
        return SlopeLanesFusedAsked<SlopeLanesWide>(fromWithin, parts, pair, values, lane, m, step, results, from,
                                                    next, nextCount);
    if (kSlopeLanesFused)
        return SlopeLanesFusedAsked<SlopeLanesNarrow>(fromWithin, parts, pair, values, lane, m, step, results, from,
                                                      next, nextCount);
#endif
    if (pair)
        return (parts ? SlopeLanesPairParts : SlopeLanesPair)(values, lane, m, step, results, from, next, nextCount);
    const auto lanes = parts ? (fromWithin ? SlopeLanesFromParts : SlopeLanesParts)
                             : (fromWithin ? SlopeLanesFrom : SlopeLanes);
    return lanes(values, lane, m, step, *results, from, next, nextCount);
}

// Two stretches of n windows of m values each side by side (the second's
// windows from values[n] on), as SlopeStretch gives each, but with the
// highest from a position on left to the caller (-infinity, or the highest
// of all from 0 on): only where n fills the four lanes of windows short
// beside it. False when it cannot slide them so or a value is invalid (the
// caller slides each stretch on its own).
bool SlopeStretchPair(const double* values, int n, int m, double step, int from, SlopeStretchSlopes* results,
                      int nextCount, bool parts)
{
    const int lane = n / kSlopeLanes;
    results[0].parts = false;
    results[1].parts = false;
    if (m > kSlopeLaneWindow || lane < m || lane > kSlopeLanePositions || kSlopeLanes * lane != n)
        return false;
    return SlopeLanesAsked(false, parts, true, values, lane, m, step, results, from, values + 2 * n, nextCount);
}

// The least-squares slopes of n windows of m values each at x = 0, step,
// ... (window p over values[p .. p + m - 1], m >= 2, n <= kSlopeStretch)
// into result, with their highest and lowest and (from < n) the highest of
// the windows from window `from` on, from running sums: in four lanes side
// by side where the windows are short beside the stretch, else in one.
// False when a value of the windows is invalid (the caller fits those
// windows one by one). The caller's array holds nextCount values after
// values[n - 1]: the next stretch's are fetched ahead. With parts the
// lanes' parts are summed for the whole-window fits (result.parts, when
// the stretch slid in lanes).
bool SlopeStretch(const double* values, int n, int m, double step, int from, SlopeStretchSlopes& result,
                  int nextCount, bool parts)
{
    const int lane = n / kSlopeLanes;
    constexpr double kNone = std::numeric_limits<double>::infinity();
    result.parts = false;
    if (m > kSlopeLaneWindow || lane < m || lane > kSlopeLanePositions) {
        if (!SlidingEvenSlopes(values, n, m, step, result.single))
            return false;
        result.lane = 0;
        result.topThrough = -1;
        result.highest = SlopeExtreme<true>(result.single, n);
        result.lowest = SlopeExtreme<false>(result.single, n);
        result.highestFrom = from < n ? SlopeExtreme<true>(result.single + from, n - from) : -kNone;
        return true;
    }
    const int done = kSlopeLanes * lane;
    const bool fromWithin = from > 0 && from < done;
    if (!SlopeLanesAsked(fromWithin, parts, false, values, lane, m, step, &result, from, values + n, nextCount))
        return false;
    // The last few windows beyond the lanes.
    if (done < n) {
        double* rest = result.single + done;
        if (!SlidingEvenSlopes(values + done, n - done, m, step, rest))
            return false;
        const double highest = SlopeExtreme<true>(rest, n - done);
        const double lowest = SlopeExtreme<false>(rest, n - done);
        result.highest = highest > result.highest ? highest : result.highest;
        result.lowest = lowest < result.lowest ? lowest : result.lowest;
        if (from < n) {
            const int at = std::max(from, done);
            const double highestFrom = SlopeExtreme<true>(result.single + at, n - at);
            result.highestFrom = highestFrom > result.highestFrom ? highestFrom : result.highestFrom;
        }
    }
    return true;
}

// The fits over the whole window of a single time base, from one pass over
// its values: the window is cut into blocks, and for each block its highest
// value and the sums of y and j * y (j from the block's first) are kept.
// The first slide over the window sums the parts its lanes read on the way
// (the sum of j * y from the running sums); what no part covers is summed
// here in eight lanes side by side. The peak is found among the blocks' highest
// values, and the slope of any stretch of the window (the whole, up to the
// peak, from a level to the peak) comes from the sums of the blocks it
// covers, with only its partly covered blocks at either end summed again.
// With the times first + j * step the least-squares slope of a stretch of m
// values is sum((j - (m - 1) / 2) * y_j) / (step * m * (m^2 - 1) / 12);
// each block enters it with its offset from the stretch's middle, so the
// sums stay of the size of one block's. Agrees with the plain fit within
// rounding (it sums in another order).
} // namespace

// Outside the unnamed namespace: the results class holds a window of them.
namespace slope_fits {

constexpr int kEvenFitBlock = 512;

struct EvenFitBlock
{
    // The block's values first .. first + count - 1 of the trace.
    int first = 0;
    int count = 0;
    double highest = 0.0;
    double sumY = 0.0;
    double sumJY = 0.0;
};

// The highest of values[0 .. count - 1] and their sums into block; false
// when one of them is invalid or NaN.
KALVIX_SLOPE_CLONES
bool EvenFitSums(const double* values, int count, EvenFitBlock& block)
{
    constexpr double kNone = std::numeric_limits<double>::infinity();
    SlopeLaneDoubles top = {-kNone, -kNone, -kNone, -kNone};
    SlopeLaneDoubles sumA = {};
    SlopeLaneDoubles sumB = {};
    SlopeLaneDoubles sumJA = {};
    SlopeLaneDoubles sumJB = {};
    SlopeLaneDoubles ja = {0.0, 1.0, 2.0, 3.0};
    SlopeLaneDoubles jb = {4.0, 5.0, 6.0, 7.0};
    const SlopeLaneDoubles eight = {8.0, 8.0, 8.0, 8.0};
    // Every value inside the valid range: a NaN or an invalid value fails.
    SlopeLaneDoubles lowA = {kNone, kNone, kNone, kNone};
    SlopeLaneDoubles lowB = lowA;
    SlopeLaneDoubles topB = top;
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        SlopeLaneDoubles a;
        SlopeLaneDoubles b;
        std::memcpy(&a, values + i, sizeof a);
        std::memcpy(&b, values + i + 4, sizeof b);
        // A NaN makes both the highest and the lowest NaN-free lanes miss
        // it: it is caught by the sums below.
        top = a > top ? a : top;
        topB = b > topB ? b : topB;
        lowA = a < lowA ? a : lowA;
        lowB = b < lowB ? b : lowB;
        sumA += a;
        sumB += b;
        sumJA += ja * a;
        sumJB += jb * b;
        ja += eight;
        jb += eight;
    }
    double highest = -kNone;
    double lowest = kNone;
    double sumY = 0.0;
    double sumJY = 0.0;
    for (int q = 0; q < kSlopeLanes; ++q) {
        highest = top[q] > highest ? top[q] : highest;
        highest = topB[q] > highest ? topB[q] : highest;
        lowest = lowA[q] < lowest ? lowA[q] : lowest;
        lowest = lowB[q] < lowest ? lowB[q] : lowest;
        sumY += sumA[q] + sumB[q];
        sumJY += sumJA[q] + sumJB[q];
    }
    for (; i < count; ++i) {
        const double v = values[i];
        highest = v > highest ? v : highest;
        lowest = v < lowest ? v : lowest;
        sumY += v;
        sumJY += static_cast<double>(i) * v;
    }
    if (!(highest < kUnsetInvalid) || !(lowest > -kUnsetInvalid) || sumY != sumY || sumJY != sumJY)
        return false;
    block.highest = highest;
    block.sumY = sumY;
    block.sumJY = sumJY;
    return true;
}

// A window's blocks tile it: the parts of the first slide that lie
// within it as the slide summed them, the values between (or all of them
// when nothing slid) in blocks of kEvenFitBlock summed here.
class EvenFitWindow
{
public:
    // The window values[first .. last], none of its blocks summed yet; false
    // when it cannot be fitted so.
    bool Prepare(const double* values, int first, int last, double step, std::vector<EvenFitBlock>& blocks)
    {
        m_values = values;
        m_first = first;
        m_last = last;
        m_step = step;
        m_blocks = &blocks;
        m_complete = false;
        m_valid = first >= 0 && last >= first && step > 0.0;
        blocks.clear();
        if (m_valid)
            blocks.reserve(static_cast<size_t>((last - first) / kSlopeLanePositions) + 8);
        return m_valid;
    }

    // Values from .. from + count - 1 a slide has read, with their highest
    // (a NaN never counts), sum and sum of running sums (see
    // SlopeStretchSlopes), taken as a block when they lie within the window
    // after the blocks so far; a NaN among them (a sum NaN) leaves the
    // window to the plain fits.
    void AddPart(int from, int count, double highest, double sum, double running)
    {
        if (!m_valid || m_complete || count <= 0 || from < m_first || from + count - 1 > m_last)
            return;
        std::vector<EvenFitBlock>& blocks = *m_blocks;
        if (!blocks.empty() && from < blocks.back().first + blocks.back().count)
            return;
        if (sum != sum || running != running) {
            m_valid = false;
            return;
        }
        // Written where it is kept: a block built beside it and copied was
        // read back before its stores had landed, a stall at every part.
        EvenFitBlock& block = blocks.emplace_back();
        block.first = from;
        block.count = count;
        block.highest = highest;
        block.sumY = sum;
        block.sumJY = static_cast<double>(count) * sum - running;
    }

    // The values no part covers summed: whether the window is fitted from
    // its blocks (false once a value is invalid or NaN: the plain fits serve
    // then).
    bool Complete()
    {
        if (m_blocks == nullptr || !m_valid || m_complete)
            return m_blocks != nullptr && m_valid;
        std::vector<EvenFitBlock>& parts = *m_blocks;
        // Parts that tile the window from its first value on (as a slide from
        // the window's start leaves them): only the values after them are
        // summed, into blocks after them.
        int end = m_first;
        size_t tiling = 0;
        while (tiling < parts.size() && parts[tiling].first == end)
            end += parts[tiling++].count;
        if (tiling == parts.size()) {
            if (!AddSummedBlocks(end, m_last, parts))
                return false;
            m_complete = true;
            return true;
        }
        std::vector<EvenFitBlock> tiled;
        tiled.reserve(parts.size() * 2 + static_cast<size_t>((m_last - m_first) / kEvenFitBlock) + 2);
        size_t next = 0;
        int at = m_first;
        while (at <= m_last) {
            if (next < parts.size() && parts[next].first == at) {
                tiled.push_back(parts[next]);
                at += parts[next].count;
                ++next;
                continue;
            }
            const int gapLast = next < parts.size() ? parts[next].first - 1 : m_last;
            if (!AddSummedBlocks(at, gapLast, tiled))
                return false;
            at = gapLast + 1;
        }
        parts.swap(tiled);
        m_complete = true;
        return true;
    }

    // As HighestOffset over the window (once Complete).
    int PeakOffset() const
    {
        const std::vector<EvenFitBlock>& blocks = *m_blocks;
        size_t at = 0;
        for (size_t b = 1; b < blocks.size(); ++b)
            at = blocks[b].highest > blocks[at].highest ? b : at;
        int k = blocks[at].first;
        while (!(m_values[k] == blocks[at].highest))
            ++k;
        return k - m_first;
    }

    // The least-squares slope of a..b (within the window, once Complete);
    // false for fewer than two values, as the plain fit has it.
    bool Slope(int a, int b, double& slope) const
    {
        if (a < m_first || b > m_last || b - a < 1)
            return false;
        const double m = static_cast<double>(b - a + 1);
        const double middle = static_cast<double>(a) + (m - 1.0) / 2.0;
        double sum = 0.0;
        const auto add = [&](int from, int to, const EvenFitBlock* whole) {
            EvenFitBlock part;
            if (whole == nullptr)
                EvenFitSums(m_values + from, to - from + 1, part);
            const EvenFitBlock& sums = whole != nullptr ? *whole : part;
            sum += sums.sumJY + (static_cast<double>(from) - middle) * sums.sumY;
        };
        // The blocks a..b covers, the partly covered ones summed again.
        const std::vector<EvenFitBlock>& blocks = *m_blocks;
        auto block = std::partition_point(blocks.begin(), blocks.end(),
                                          [a](const EvenFitBlock& x) { return x.first + x.count - 1 < a; });
        for (; block != blocks.end() && block->first <= b; ++block) {
            const int blockLast = block->first + block->count - 1;
            const int from = std::max(a, block->first);
            const int to = std::min(b, blockLast);
            add(from, to, from == block->first && to == blockLast ? &*block : nullptr);
        }
        slope = sum * 12.0 / (m_step * m * (m * m - 1.0));
        return true;
    }

private:
    // The values from .. last summed in blocks of kEvenFitBlock onto blocks;
    // false (the window left to the plain fits) once one is invalid or NaN.
    bool AddSummedBlocks(int from, int last, std::vector<EvenFitBlock>& blocks)
    {
        for (int at = from; at <= last; at += kEvenFitBlock) {
            EvenFitBlock& block = blocks.emplace_back();
            block.first = at;
            block.count = std::min(last, at + kEvenFitBlock - 1) - at + 1;
            if (!EvenFitSums(m_values + at, block.count, block)) {
                blocks.pop_back();
                m_valid = false;
                return false;
            }
        }
        return true;
    }

    const double* m_values = nullptr;
    int m_first = 0;
    int m_last = -1;
    double m_step = 0.0;
    std::vector<EvenFitBlock>* m_blocks = nullptr;
    bool m_complete = false;
    bool m_valid = false;
};

} // namespace slope_fits

namespace {

using slope_fits::EvenFitBlock;
using slope_fits::EvenFitWindow;

// The slopes of a slide, searched for the steepest: the first position of
// the highest positive slope (from the level time on for the rise after the
// level) and of the lowest negative one, as a test at every position would
// find them, without a branch per position on the sign of the slope.
// Positions come one by one (gathered a stretch at a time) or as a stretch
// over a single interval whose extremes are known.
template <class Slide, class Maxima>
class SlopeCandidates
{
public:
    SlopeCandidates(const Slide& slide, Maxima& maxima)
        : m_slide(slide), m_maxima(maxima)
    {
    }

    // The first of n positions in a row (timeOf(k) the time of position k,
    // rising with k) that counts for the rise after the level; n when none
    // does or that rise is not looked for.
    template <class TimeOf>
    int FirstAfterLevel(int n, const TimeOf& timeOf) const
    {
        if (!m_slide.afterLevel)
            return n;
        // By halving.
        int from = 0;
        int to = n;
        while (from < to) {
            const int middle = from + (to - from) / 2;
            if (timeOf(middle) >= m_slide.levelTime)
                to = middle;
            else
                from = middle + 1;
        }
        return from;
    }

    // The slopes of n positions in a row with their extremes, the highest
    // from FirstAfterLevel(n, timeOf) on among them.
    template <class TimeOf>
    void AddStretch(const SlopeStretchSlopes& slopes, int n, const TimeOf& timeOf)
    {
        Flush();
        Steepest(n, slopes.highest, slopes.lowest, timeOf, [&slopes](int k) { return slopes.At(k); },
                 [&slopes, n](double value) { return slopes.FirstEqual(n, value); });
        if (m_slide.afterLevel && n > 0)
            AfterLevel(slopes.highestFrom);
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

    // The steepest of n positions (at most kStretch).
    void Search(const double* slopes, const double* times, int n)
    {
        if (n <= 0)
            return;
        constexpr double kNone = std::numeric_limits<double>::infinity();
        Steepest(n, m_slide.rising ? SlopeExtreme<true>(slopes, n) : -kNone,
                 m_slide.falling ? SlopeExtreme<false>(slopes, n) : kNone, [times](int k) { return times[k]; },
                 [slopes](int k) { return slopes[k]; }, [slopes, n](double value) { return FirstEqual(slopes, n, value); });
        if (m_slide.afterLevel) {
            // Only the value counts here, not where it is.
            for (int k = 0; k < n; ++k)
                m_work[k] = times[k] >= m_slide.levelTime ? slopes[k] : -1.7976931348623157e308;
            AfterLevel(SlopeExtreme<true>(m_work, n));
        }
    }

    // A slope of no more than this (degrees a millisecond) is level: the
    // regression over a hold read in one unit and held in another gives the
    // rounding of the conversion, which is neither a rise nor a fall.
    static constexpr double kLevelSlope = 1e-12;

    // The highest and lowest slope of n positions first, the position only
    // when it beats the steepest so far: slopeOf(k) is the slope of position
    // k, firstOf(value) the first position holding value.
    template <class TimeOf, class SlopeOf, class FirstOf>
    void Steepest(int n, double highest, double lowest, const TimeOf& timeOf, const SlopeOf& slopeOf,
                  const FirstOf& firstOf)
    {
        if (n <= 0)
            return;
        if (m_slide.rising && highest > kLevelSlope && highest > m_maxima.rise) {
            const int at = firstOf(highest);
            m_maxima.rise = slopeOf(at);
            m_maxima.riseTime = static_cast<long long>(timeOf(at));
            m_maxima.riseFound = true;
        }
        if (m_slide.falling && lowest < -kLevelSlope && lowest < m_maxima.fall) {
            const int at = firstOf(lowest);
            m_maxima.fall = slopeOf(at);
            m_maxima.fallTime = static_cast<long long>(timeOf(at));
            m_maxima.fallFound = true;
        }
    }

    void AfterLevel(double highest)
    {
        if (highest > kLevelSlope && highest > m_maxima.afterLevel) {
            m_maxima.afterLevel = highest;
            m_maxima.afterLevelFound = true;
        }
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

// The stretches of a slide over a single interval that want only the
// steepest rise and fall left out where another slide of the same windows
// over the same readings kept its lanes: a stretch whose every position
// those lanes cover, and whose slopes by them lie below the steepest rise
// (and above the steepest fall) this slide has or will have, by more than
// the rounding in which two slides' sums can differ, cannot hold either
// (none of its slopes equals them: the first place of each stays). The
// stretches holding the kept lanes' highest and lowest slopes are slid
// first, as seeds: their extremes are this slide's own. Every slide over
// a single interval keeps its lanes for the others.
template <class Samples, class Slide, class Store>
class SlopeLaneSkipping
{
public:
    SlopeLaneSkipping(const Samples& samples, const Slide& slide, int count, int firstWindow)
        : m_samples(samples), m_slide(slide), m_count(count),
          m_key{samples.values.data(), samples.values.size(), count, samples.interval}
    {
        if (slide.store == nullptr || slide.continuing || !slide.store->lanesWanted)
            return;
        m_keeps = true;
        if (slide.sums == nullptr && !slide.afterLevel && slide.levelSearch == nullptr &&
            firstWindow >= samples.evenFrom)
            m_kept = slide.store->FindLanes(m_key);
        if (m_kept != nullptr && m_kept->lanes.empty())
            m_kept = nullptr;
    }

    bool Skips() const { return m_kept != nullptr; }

    // Slides the seeds among the stretches of positions from .. to, one
    // every kSlopeStretch positions from `from` on, whose windows start
    // offset samples before them.
    template <class LacksTimes>
    void SlideSeeds(int from, int to, int offset, const LacksTimes& lacksTimes)
    {
        const Lane* highest = nullptr;
        const Lane* lowest = nullptr;
        for (auto lane = FirstEnding(from); lane != m_kept->lanes.end() && lane->first <= to; ++lane) {
            highest = highest == nullptr || lane->highest > highest->highest ? &*lane : highest;
            lowest = lowest == nullptr || lane->lowest < lowest->lowest ? &*lane : lowest;
        }
        const Lane* wanted[2] = {m_slide.rising ? highest : nullptr, m_slide.falling ? lowest : nullptr};
        for (int k = 0; k < 2; ++k) {
            if (wanted[k] == nullptr)
                continue;
            const int at = std::clamp(wanted[k]->first, from, to);
            const int c = from + (at - from) / kSlopeStretch * kSlopeStretch;
            if (c == m_seedAt[0])
                continue;
            const int n = std::min(kSlopeStretch, to - c + 1);
            const int windowFirst = c - offset;
            if (lacksTimes(windowFirst, n))
                continue;
            // Not cleared: the slide writes all it reads.
            if (!m_seeds)
                m_seeds.reset(new SlopeStretchSlopes[2]);
            const int after = static_cast<int>(m_samples.values.size()) - (windowFirst + n);
            if (!SlopeStretch(m_samples.values.data() + windowFirst, n, m_count, m_samples.interval, n, m_seeds[k],
                              after, false))
                continue;
            m_seedAt[k] = c;
            m_riseAtLeast = std::max(m_riseAtLeast, m_seeds[k].highest);
            m_fallAtMost = std::min(m_fallAtMost, m_seeds[k].lowest);
        }
    }

    // The seed of the stretch from position c on, if it is one.
    SlopeStretchSlopes* SeedAt(int c) const
    {
        return c == m_seedAt[0] ? &m_seeds[0] : c == m_seedAt[1] ? &m_seeds[1] : nullptr;
    }

    // Whether the n positions from c on can hold no steepest rise or fall
    // beyond maxima's and the seeds'.
    template <class Maxima>
    bool CannotHoldSteepest(int c, int n, const Maxima& maxima) const
    {
        double high = -std::numeric_limits<double>::infinity();
        double low = std::numeric_limits<double>::infinity();
        int covered = c;
        for (auto lane = FirstEnding(c); lane != m_kept->lanes.end() && lane->first <= c + n - 1; ++lane) {
            if (lane->first > covered)
                return false;
            high = std::max(high, lane->highest);
            low = std::min(low, lane->lowest);
            covered = lane->first + lane->count;
        }
        const double tolerance = m_kept->tolerance;
        return covered >= c + n &&
               (!m_slide.rising || high + tolerance < std::max(m_riseAtLeast, maxima.rise)) &&
               (!m_slide.falling || low - tolerance > std::min(m_fallAtMost, maxima.fall));
    }

    // Room for the lanes of the positions from .. to.
    void Reserve(int from, int to)
    {
        if (m_keeps && from <= to)
            m_slid.lanes.reserve(static_cast<size_t>((to - from) / kSlopeLanePositions) + kSlopeLanes * 2);
    }

    // The lanes of the stretch from position c on, once slid.
    void Keep(const SlopeStretchSlopes& slopes, int c)
    {
        if (!m_keeps || slopes.lane <= 0)
            return;
        for (int q = 0; q < kSlopeLanes; ++q) {
            const double range = slopes.laneRange[q];
            if (!(range == range))
                continue;
            // Written in place, as the fits' parts are.
            Lane& kept = m_slid.lanes.emplace_back();
            kept.first = c + q * slopes.lane;
            kept.count = slopes.lane;
            kept.highest = slopes.laneHighest[q];
            kept.lowest = slopes.laneLowest[q];
            m_slidRange = std::max(m_slidRange, range);
        }
    }

    // Keeps the lanes slid in the store, once the slide is done.
    void KeepAll()
    {
        if (!m_keeps || m_slid.lanes.empty())
            return;
        // Either slide sums at most kSlopeStretch windows in a row, of values
        // within five kept lanes' range of each other, each sum and step
        // rounded once: their slopes differ by far less than this.
        const double m = static_cast<double>(m_count);
        const double windows = static_cast<double>(kSlopeStretch) + m;
        const double scale = 12.0 / (m_samples.interval * m * (m * m - 1.0));
        m_slid.tolerance = std::ldexp(windows * windows * m * std::fabs(scale) * m_slidRange, -33);
        m_slide.store->KeepLanes(m_key, std::move(m_slid));
    }

private:
    using Lane = typename Store::SLane;

    // The first kept lane that ends at or after position at.
    auto FirstEnding(int at) const
    {
        return std::partition_point(m_kept->lanes.begin(), m_kept->lanes.end(),
                                    [at](const Lane& lane) { return lane.first + lane.count - 1 < at; });
    }

    const Samples& m_samples;
    const Slide& m_slide;
    int m_count;
    typename Store::SLaneKey m_key;
    bool m_keeps = false;
    const typename Store::SLanes* m_kept = nullptr;
    typename Store::SLanes m_slid;
    double m_slidRange = 0.0;
    std::unique_ptr<SlopeStretchSlopes[]> m_seeds;
    int m_seedAt[2] = {-1, -1};
    double m_riseAtLeast = -std::numeric_limits<double>::infinity();
    double m_fallAtMost = std::numeric_limits<double>::infinity();
};

} // namespace

// The samples of one probe with their times relative to the probe's time
// origin, and the sliding-window sizes of a single-interval trace. The times
// are filled when first asked for: the windows over a single interval find
// the time of a sample from its index.
struct CSlopeAnalysisResults::ProbeTrace
{
    // The probe's stored values (not a copy).
    std::span<const double> values;
    int lastSample = -1;
    bool singleSegment = false;
    // The interval of a single-interval trace, ms.
    double interval = 0.0;
    int riseCount = 0;
    int fallCount = 0;
    // The probe and its time origin, for the times.
    const CProbeResult* trace = nullptr;
    CMilliseconds origin;
    // A single segment: its first sample with a time (those before it have
    // none), that sample's time and the interval, ms.
    int evenFrom = 0;
    long long evenStart = 0;
    long long evenStep = 0;

    // The time of every sample, kUnsetValue where there is none.
    const std::vector<double>& Times() const
    {
        if (!timesFilled)
            FillTimes();
        return times;
    }

    // The time Times() holds for sample i of a single-segment trace.
    double EvenTime(int i) const
    {
        return i >= evenFrom ? static_cast<double>(evenStart + static_cast<long long>(i - evenFrom) * evenStep)
                             : kUnsetValue;
    }

    // Forgets the times and the search for a level.
    void Forget()
    {
        timesFilled = false;
        levelScanned = 0;
        levelIndex = -1;
    }

    // The first sample at or above level (as the trace's
    // FindFirstIndexAtOrAbove), looked for among the samples up to through
    // only: -1 while there is none up to there. The search goes on from
    // where it stopped, for the same level.
    int FirstAtOrAbove(double level, int through) const
    {
        if (!(level == searchedLevel)) {
            searchedLevel = level;
            levelScanned = 0;
            levelIndex = -1;
        }
        if (levelIndex < 0) {
            const int to = std::min(through, lastSample);
            int index = 0;
            if (levelScanned <= to && trace->FindFirstIndexAtOrAboveIn(level, levelScanned, to, index) != 0)
                levelIndex = index;
            levelScanned = std::max(levelScanned, to + 1);
        }
        return levelIndex;
    }

    // Samples first..last, whose highest valid value is highest, taken as
    // searched for level when they answer none of them, and the search has
    // reached them.
    void PassBelow(double level, double highest, int first, int last) const
    {
        if (!(level == searchedLevel) || levelIndex >= 0 || levelScanned < first || !IsValidValue(level))
            return;
        // As the trace's search tests each value: the highest answers when
        // any does.
        if (highest - level > -kNumericTolerance)
            return;
        levelScanned = std::max(levelScanned, last + 1);
    }

private:
    void FillTimes() const;

    mutable std::vector<double> times;
    mutable bool timesFilled = false;
    mutable int levelScanned = 0;
    mutable int levelIndex = -1;
    mutable double searchedLevel = 0.0;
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
};

// The block sums of a window's fits over a single time base, taken on the
// way of the window's first slide (its values are read there anyway).
struct CSlopeAnalysisResults::FitSums
{
    EvenFitWindow window;
    std::vector<EvenFitBlock> blocks;
};

void CSlopeAnalysisResults::CollectSamples(const CProbeResult& trace, const CMilliseconds& origin, long long riseWindow,
                                           long long fallWindow, ProbeTrace& samples)
{
    const int sampleCount = trace.GetSampleCount();
    const CMeasurements* measurements = trace.GetMeasurements();
    // The values are read where they are stored.
    if (sampleCount > 0)
        samples.values = std::span<const double>(measurements->GetValuePointer(0), static_cast<size_t>(sampleCount));
    else
        samples.values = std::span<const double>();
    samples.trace = &trace;
    samples.origin = origin;
    samples.Forget();
    const int segmentCount = trace.GetSampleIntervalCount();
    samples.lastSample = sampleCount - 1;
    const long long interval = segmentCount == 1 ? trace.GetSegmentInterval(0).GetMilliseconds() : 0;
    samples.singleSegment = segmentCount == 1 && interval > 0;
    samples.interval = samples.singleSegment ? static_cast<double>(interval) : 0.0;
    samples.riseCount = samples.singleSegment ? static_cast<int>(riseWindow / interval) + 1 : 0;
    samples.fallCount = samples.singleSegment ? static_cast<int>(fallWindow / interval) + 1 : 0;
    samples.evenFrom = sampleCount;
    if (const CSampleInterval* segment = segmentCount == 1 ? trace.GetSampleIntervalSegment(0) : nullptr) {
        const int firstIndex = static_cast<int>(segment->GetFirstSampleIndex());
        samples.evenFrom = firstIndex < 0 ? 0 : firstIndex;
        samples.evenStart = (segment->GetStartTime() - origin).GetMilliseconds();
        samples.evenStep = segment->GetInterval().GetMilliseconds();
    }
}

void CSlopeAnalysisResults::ProbeTrace::FillTimes() const
{
    // Sample times relative to the probe's time origin, from the last
    // segment to the first. Every sample from the first segment's first on
    // gets its time; only those before it stay without one.
    times.resize(values.size());
    timesFilled = true;
    double* at = times.data();
    const int sampleCount = static_cast<int>(values.size());
    const int segmentCount = trace != nullptr ? trace->GetSampleIntervalCount() : 0;
    int end = sampleCount;
    for (int s = segmentCount - 1; s >= 0; --s) {
        const CSampleInterval* segment = trace->GetSampleIntervalSegment(s);
        if (segment == nullptr)
            continue;
        const int firstIndex = static_cast<int>(segment->GetFirstSampleIndex());
        const long long step = segment->GetInterval().GetMilliseconds();
        const long long start = (segment->GetStartTime() - origin).GetMilliseconds();
        const int from = firstIndex < 0 ? 0 : firstIndex;
        if (from < end)
            SlopeFillTimes(at + from, end - from, start, step);
        if (firstIndex < end)
            end = firstIndex;
    }
    std::fill(at, at + (end > 0 ? end : 0), kUnsetValue);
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

// The steepest rise and fall the slides of the shared analyses found, by
// what decides them: the trace, its time origin, the windows, where a
// window's slope is placed and the centres slid over.
struct CSlopeAnalysisResults::CSharedSlides::SStore
{
    struct SKey
    {
        const CProbeResult* trace;
        long long origin;
        long long riseWindow;
        long long fallWindow;
        bool placeAtEnd;
        int first;
        int last;
        bool operator<(const SKey& other) const
        {
            return std::tie(trace, origin, riseWindow, fallWindow, placeAtEnd, first, last) <
                   std::tie(other.trace, other.origin, other.riseWindow, other.fallWindow, other.placeAtEnd,
                            other.first, other.last);
        }
    };
    // What was slid: the rising slopes (pass 0, or the single pass of
    // both), the falling ones (pass 1, or the single pass).
    struct SSlid
    {
        bool rise = false;
        bool fall = false;
        WindowMaxima maxima;
    };

    // The slides' rise and fall, as a slide of rise (and of fall) would
    // leave them in fresh maxima; false, maxima unchanged, unless every
    // slide wanted was kept.
    bool Take(const SKey& key, bool rise, bool fall, WindowMaxima& maxima)
    {
        std::lock_guard<std::mutex> lock(mutex);
        const auto kept = slides.find(key);
        if (kept == slides.end() || (rise && !kept->second.rise) || (fall && !kept->second.fall))
            return false;
        const WindowMaxima& found = kept->second.maxima;
        if (rise) {
            maxima.rise = found.rise;
            maxima.riseTime = found.riseTime;
            maxima.riseFound = found.riseFound;
        }
        if (fall) {
            maxima.fall = found.fall;
            maxima.fallTime = found.fallTime;
            maxima.fallFound = found.fallFound;
        }
        return true;
    }

    void Keep(const SKey& key, bool rise, bool fall, const WindowMaxima& maxima)
    {
        if (!rise && !fall)
            return;
        std::lock_guard<std::mutex> lock(mutex);
        SSlid& kept = slides[key];
        if (rise && !kept.rise) {
            kept.rise = true;
            kept.maxima.rise = maxima.rise;
            kept.maxima.riseTime = maxima.riseTime;
            kept.maxima.riseFound = maxima.riseFound;
        }
        if (fall && !kept.fall) {
            kept.fall = true;
            kept.maxima.fall = maxima.fall;
            kept.maxima.fallTime = maxima.fallTime;
            kept.maxima.fallFound = maxima.fallFound;
        }
    }

    // The extremes of the slopes of the lanes a slide fitted over a single
    // interval, by the readings, the window and the interval: another slide
    // of the same windows over the same readings, cutting them into other
    // lanes, finds each slope within the tolerance of the one kept (both
    // differ from the exact slope only by the rounding of their sums).
    struct SLaneKey
    {
        const double* values;
        size_t sampleCount;
        int count;
        double interval;
        bool operator<(const SLaneKey& other) const
        {
            return std::tie(values, sampleCount, count, interval) <
                   std::tie(other.values, other.sampleCount, other.count, other.interval);
        }
    };
    // The lane's positions first .. first + count - 1 (by their centres).
    struct SLane
    {
        int first;
        int count;
        double highest;
        double lowest;
    };
    struct SLanes
    {
        // In the order of their positions, none overlapping.
        std::vector<SLane> lanes;
        double tolerance = 0.0;
    };

    // The lanes of the first slide that kept some for key (kept as they are
    // while the store lives), or none.
    const SLanes* FindLanes(const SLaneKey& key)
    {
        std::lock_guard<std::mutex> lock(mutex);
        const auto kept = lanes.find(key);
        return kept != lanes.end() ? &kept->second : nullptr;
    }

    void KeepLanes(const SLaneKey& key, SLanes&& slid)
    {
        std::lock_guard<std::mutex> lock(mutex);
        lanes.try_emplace(key, std::move(slid));
    }

    // Whether an analysis takes lanes: the slides keep them only then.
    bool lanesWanted = false;
    std::mutex mutex;   // guards slides and lanes
    std::map<SKey, SSlid> slides;
    std::map<SLaneKey, SLanes> lanes;
};

namespace {

// The results objects sharing their slides now, with their stores.
using SharedSlides = CSharedCalculations<CSlopeAnalysisResults, CSlopeAnalysisResults::CSharedSlides::SStore>;
// The slope analyses of rise/fall analyses calculated with them (by the
// analysis: a rise/fall analysis makes its slope analysis's results anew
// when it calculates), which take the lanes the others kept.
using SharedLanes = CSharedCalculations<CAnalysis, CSlopeAnalysisResults::CSharedSlides::SStore>;

// The items beside the steepest rise and fall that make a slope analysis
// slide for itself: the fits and the rise after a level.
constexpr unsigned kOwnSlideItems = CSlopeAnalysisResults::itemOverallSlope | CSlopeAnalysisResults::itemSlopeToPeak |
                                    CSlopeAnalysisResults::itemSlopeFromLevelToPeak |
                                    CSlopeAnalysisResults::itemSteepestRiseAfterLevel;

} // namespace

CSlopeAnalysisResults::CSharedSlides::CSharedSlides(const std::vector<CAnalysis*>& analyses, bool lanes)
    : m_results(SharedSlides::Sharing(analyses, CSlopeAnalysis::kType, &TakesSharedSlides))
{
    m_sharing = !m_results.empty();
    // The rise/fall analyses' own slope analyses slide over the rises and
    // falls of readings the slope analyses slid whole.
    std::vector<const CSlopeAnalysisResults*> slopes;
    for (const CAnalysis* analysis : analyses) {
        if (analysis == nullptr)
            continue;
        if (analysis->GetType() == CSlopeAnalysis::kType) {
            if (const auto* results = dynamic_cast<const CSlopeAnalysisResults*>(analysis->GetResults()))
                slopes.push_back(results);
        } else if (lanes && analysis->GetType() == CRiseFallAnalysis::kType) {
            const auto* riseFall = dynamic_cast<const CRiseFallAnalysisResults*>(analysis->GetResults());
            if (const CSlopeAnalysis* own = riseFall != nullptr ? riseFall->GetSlopeAnalysis() : nullptr)
                m_lanesTaken.push_back(own);
        }
    }
    if (slopes.empty())
        m_lanesTaken.clear();
    if (m_results.empty() && !m_lanesTaken.empty())
        m_results = std::move(slopes);
    if (m_results.empty())
        return;
    m_store = std::make_unique<SStore>();
    m_store->lanesWanted = !m_lanesTaken.empty();
    SharedSlides::Note(m_results, m_store.get());
    SharedLanes::Note(m_lanesTaken, m_store.get());
}

CSlopeAnalysisResults::CSharedSlides::~CSharedSlides()
{
    if (!m_results.empty()) {
        SharedSlides::Forget(m_store.get());
        SharedLanes::Forget(m_store.get());
    }
}

bool CSlopeAnalysisResults::TakesSharedSlides(const CAnalysis* analysis)
{
    return analysis != nullptr && analysis->GetType() == CSlopeAnalysis::kType &&
           (analysis->GetFlags() & kOwnSlideItems) == 0;
}

bool CSlopeAnalysisResults::TakesSharedLanes(const CAnalysis* analysis)
{
    return analysis != nullptr && analysis->GetType() == CRiseFallAnalysis::kType &&
           (analysis->GetFlags() & (CRiseFallAnalysisResults::itemRiseSlope | CRiseFallAnalysisResults::itemFallSlope)) !=
               0;
}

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

    // The slides of the analyses calculated with this one, when it shares
    // them: this one takes the steepest rise and fall from them when it
    // wants nothing else.
    CSharedSlides::SStore* shared = nullptr;
    if (!continuing && extra == 0) {
        shared = SharedSlides::StoreOf(this);
        if (shared == nullptr)
            shared = SharedLanes::StoreOf(GetAnalysis());
    }
    const bool takesShared = (items & kOwnSlideItems) == 0;

    // The probes each on their own (side by side on the worker pool, sample
    // buffers each): a probe writes only its own row; the alarms it raises
    // come into the run in the probes' order.
    CWorkerPool& pool = CWorkerPool::Shared();
    if (pool.GetThreadsFor(static_cast<size_t>(rows)) > 1)
        run->PrepareProbeCaches();
    std::vector<CAlarmCapture> captures;
    captures.reserve(static_cast<size_t>(rows));
    for (int row = 0; row < rows; ++row)
        captures.emplace_back(std::vector<const CVekfile*>{run});
    pool.ForEach(static_cast<size_t>(rows), [&](size_t part) {
        CAlarmCapture::CScope scope(captures[part]);
        const int row = static_cast<int>(part);
        ProbeTrace samples;
        FitSums sums;
        const int index = static_cast<int>(probes[static_cast<size_t>(row)]);
        const CProbeResult* trace = run->GetProbeResult(index);
        if (trace == nullptr || trace->GetMeasurements() == nullptr)
            return;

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

            // Where the reference level is first reached, for the steepest
            // rise after it.
            // Over a single interval the slide finds it on the way.
            const bool levelOnTheWay = wantAfterLevel && samples.singleSegment && samples.riseCount >= 2;
            bool levelReached = levelOnTheWay;
            double levelTime = 0.0;
            int levelIndex = 0;
            if (wantAfterLevel && !levelOnTheWay &&
                trace->FindFirstIndexAtOrAbove(parameters->GetReferenceTemperature(), levelIndex)) {
                levelTime = samples.singleSegment ? samples.EvenTime(levelIndex)
                                                  : samples.Times()[static_cast<size_t>(levelIndex)];
                levelReached = IsValidValue(levelTime);
            }
            // The whole-window fits of a single time base from block sums,
            // taken on the way of the first slide.
            const bool wantFits = wantOverall || wantToPeak || wantLevelToPeak;
            const bool evenFits = wantFits && !continuing && samples.singleSegment && first >= samples.evenFrom &&
                                  last <= samples.lastSample &&
                                  sums.window.Prepare(samples.values.data(), first, last,
                                                      static_cast<double>(samples.evenStep), sums.blocks);

            // Sliding windows: pass 0 with the rise window, pass 1 with the
            // fall window; a single pass evaluates both slopes.
            // The slides this window needs: the single pass of both, or the
            // rise and the fall each on its own.
            const bool slidesRise = singlePass ? wantRise || wantFall : wantRise;
            const bool slidesFall = singlePass ? wantRise || wantFall : wantFall;
            const CSharedSlides::SStore::SKey slideKey{trace,       origin.GetMilliseconds(), riseWindow, fallWindow,
                                                       placeAtEnd, first,                    last};
            const bool taken =
                shared != nullptr && takesShared && shared->Take(slideKey, slidesRise, slidesFall, maxima);
            bool summing = evenFits;
            for (int pass = 0; pass < (singlePass ? 1 : 2) && !taken; ++pass) {
                const bool rising = singlePass || pass == 0;
                const bool falling = singlePass || pass == 1;
                if (!((rising && wantRise) || (falling && wantFall)))
                    continue;
                SlideParameters slide;
                slide.count = pass == 0 ? samples.riseCount : samples.fallCount;
                slide.halfMs = static_cast<double>(pass == 0 ? riseWindow : fallWindow) / 2.0;
                slide.rising = rising;
                slide.falling = falling;
                slide.afterLevel = rising && wantAfterLevel && levelReached;
                slide.levelTime = levelTime;
                slide.continuing = continuing;
                slide.placeAtEnd = placeAtEnd;
                slide.sums = summing ? &sums : nullptr;
                slide.store = shared;
                if (slide.afterLevel && levelOnTheWay) {
                    slide.levelSearch = &samples;
                    slide.level = parameters->GetReferenceTemperature();
                }
                summing = false;
                Slide(samples, first, last, slide, maxima);
            }
            if (shared != nullptr && !taken)
                shared->Keep(slideKey, slidesRise, slidesFall, maxima);
            const RegressionItems fitted = FitRegressionItems(*trace, *parameters, samples, first, last, continuing,
                                                              stored, entry, wantOverall, wantToPeak,
                                                              wantLevelToPeak, evenFits ? &sums : nullptr);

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
    });
    for (CAlarmCapture& capture : captures)
        capture.Release();
    return 1;
}

// The overall slope and the slopes to the peak and from the level to the
// peak, from the block sums when given (and complete), else by the plain
// fits. A live run that is continued adds its new samples to the stored
// sums of the overall fit.
CSlopeAnalysisResults::RegressionItems CSlopeAnalysisResults::FitRegressionItems(
    const CProbeResult& trace, const CSlopeAnalysisParameters& parameters, const ProbeTrace& samples, int first,
    int last, bool continuing, const CSlopeResult* stored, CSlopeResult& entry, bool wantOverall, bool wantToPeak,
    bool wantLevelToPeak, FitSums* sums)
{
    RegressionItems items;
    if (!(wantOverall || wantToPeak || wantLevelToPeak))
        return items;
    // A single segment's times come from the sample index, a part at a time:
    // no array of every time is made for the fits. Other traces' times are
    // held.
    const std::vector<double>* held = samples.singleSegment ? nullptr : &samples.Times();
    struct TimesFrom
    {
        const ProbeTrace* samples;
        int first;
    };
    const auto evenTimes = [](const TimesFrom& from, int count) {
        FitXParts parts{[](const void* context, int at, int count, double* x) {
                             // As EvenTime of each sample: none before the
                             // segment's first, then rising by the interval.
                             const auto* times = static_cast<const TimesFrom*>(context);
                             const ProbeTrace& trace = *times->samples;
                             const int from = times->first + at;
                             const int unset = std::clamp(trace.evenFrom - from, 0, count);
                             std::fill(x, x + unset, kUnsetValue);
                             SlopeFillTimes(x + unset, count - unset,
                                            trace.evenStart +
                                                static_cast<long long>(from + unset - trace.evenFrom) * trace.evenStep,
                                            trace.evenStep);
                         },
                         &from};
        // From the segment's first sample on, while the times stay whole
        // numbers a double holds exactly, the sums take them from the index.
        const ProbeTrace& trace = *from.samples;
        constexpr long long kExact = 1LL << 51;
        const long long start =
            trace.evenStart + static_cast<long long>(from.first - trace.evenFrom) * trace.evenStep;
        const long long step = trace.evenStep;
        if (from.first >= trace.evenFrom && start > -kExact && start < kExact && step > -kExact && step < kExact &&
            (count == 0 || (step < 0 ? -step : step) < kExact / count)) {
            parts.even = true;
            parts.first = static_cast<double>(start);
            parts.step = static_cast<double>(step);
        }
        return parts;
    };
    const int valueCount = static_cast<int>(samples.values.size());
    // A single time base's window without an invalid value: every fit
    // from the sums of one pass.
    const EvenFitWindow* even = sums != nullptr && sums->window.Complete() ? &sums->window : nullptr;
    const bool fast = even != nullptr;
    const auto regression = [&](int a, int b, double& slope) {
        if (fast && a >= first && b <= last)
            return even->Slope(a, b, slope);
        if (held != nullptr)
            return RegressionSlope(*held, samples.values, a, b, slope);
        if (a < 0 || b < a || b >= valueCount)
            return false;
        const TimesFrom from{&samples, a};
        double intercept = 0.0;
        return LinearFitInParts(b - a + 1, evenTimes(from, b - a + 1), samples.values.data() + a, &slope,
                                &intercept, 0) ==
               kMathOk;
    };
    // The peak first: the fit up to it shares the overall fit's pass.
    const int peakOffset = !wantToPeak ? -1 : fast ? even->PeakOffset() : HighestOffset(samples.values, first, last);
    bool toPeakTaken = false;
    if (wantOverall) {
        if (fast) {
            items.overallDone = even->Slope(first, last, items.overall);
        } else if (!continuing && peakOffset >= 0 && first + peakOffset != last && first >= 0 && last >= first &&
            last < static_cast<int>(samples.values.size())) {
            MathResult overallResult = kMathOk;
            MathResult toPeakResult = kMathOk;
            double intercept = 0.0;
            double toPeakIntercept = 0.0;
            if (held != nullptr) {
                LinearFitWithPrefix(last - first + 1, held->data() + first, samples.values.data() + first,
                                    peakOffset + 1, 0, &overallResult, &items.overall, &intercept, &toPeakResult,
                                    &items.toPeak, &toPeakIntercept);
            } else {
                const TimesFrom from{&samples, first};
                LinearFitWithPrefixInParts(last - first + 1, evenTimes(from, last - first + 1),
                                           samples.values.data() + first,
                                           peakOffset + 1, 0, &overallResult, &items.overall, &intercept,
                                           &toPeakResult, &items.toPeak, &toPeakIntercept);
            }
            items.overallDone = overallResult == kMathOk;
            items.toPeakDone = toPeakResult == kMathOk;
            toPeakTaken = true;
        } else if (!continuing) {
            items.overallDone = regression(first, last, items.overall);
        } else if (stored != nullptr) {
            double sumTime = stored->GetSumTime();
            double sumValue = stored->GetSumValue();
            double sumTimeValue = stored->GetSumTimeValue();
            double sumTimeSquared = stored->GetSumTimeSquared();
            int count = stored->GetPointCount();
            double intercept = 0.0;
            const TimesFrom from{&samples, first};
            items.overallDone =
                (held != nullptr
                     ? LinearFitAccumulate(last - first + 1, held->data() + first, samples.values.data() + first,
                                           &items.overall, &intercept, &sumTime, &sumValue, &sumTimeValue,
                                           &sumTimeSquared, &count)
                     : LinearFitAccumulateInParts(last - first + 1, evenTimes(from, last - first + 1),
                                                  samples.values.data() + first,
                                                  &items.overall, &intercept, &sumTime, &sumValue, &sumTimeValue,
                                                  &sumTimeSquared, &count)) == kMathOk;
            entry.SetRunningSums(sumTime, sumValue, sumTimeValue, sumTimeSquared, count);
        }
    }
    if (wantToPeak && !toPeakTaken) {
        const int k = peakOffset;
        if (k >= 0) {
            if (wantOverall && first + k == last) {
                items.toPeak = items.overall;
                items.toPeakDone = items.overallDone;
            } else {
                items.toPeakDone = regression(first, first + k, items.toPeak);
            }
        }
    }
    int levelIndex = 0;
    if (wantLevelToPeak && trace.GetMeasurementType() == kTemperatureMeasurement &&
        trace.FindFirstIndexAtOrAbove(parameters.GetThresholdTemperature(), levelIndex)) {
        // The peak of the whole window, when it lies from the level on
        // and the window ends with the samples, is also the first highest
        // from the level on.
        const int k = peakOffset >= 0 && last == samples.lastSample && first + peakOffset >= levelIndex &&
                              first <= levelIndex
                          ? first + peakOffset - levelIndex
                          : HighestOffset(samples.values, levelIndex, samples.lastSample);
        // Without the overall slope requested there is none to take:
        // the regression to the peak is computed instead.
        if (k >= 0) {
            if (wantOverall && levelIndex + k == samples.lastSample) {
                items.levelToPeak = items.overall;
                items.levelToPeakDone = items.overallDone;
            } else {
                items.levelToPeakDone = regression(levelIndex, levelIndex + k, items.levelToPeak);
            }
        }
    }
    return items;
}

void CSlopeAnalysisResults::Slide(const ProbeTrace& samples, int first, int last, const SlideParameters& slide,
                                  WindowMaxima& maxima)
{
    const int lastSample = samples.lastSample;
    const int half = slide.count / 2;

    // The last sample a window may reach and the last centre allowed.
    int lastAllowed = last;
    if (samples.singleSegment) {
        if (!slide.placeAtEnd)
            lastAllowed = last + half < lastSample ? last + half : lastSample;
    } else if (!slide.placeAtEnd) {
        const std::vector<double>& times = samples.Times();
        const double limit = times[static_cast<size_t>(last)] + slide.halfMs;
        while (lastAllowed < lastSample && times[static_cast<size_t>(lastAllowed) + 1] <= limit)
            ++lastAllowed;
    }
    const int lastCentre = slide.continuing || !samples.singleSegment ? lastSample : lastSample - half;
    // The level time, when found on the way, stays beyond every position
    // until the level is reached.
    SlideParameters sliding = slide;
    if (slide.levelSearch != nullptr)
        sliding.levelTime = std::numeric_limits<double>::infinity();
    SlopeCandidates<SlideParameters, WindowMaxima> found(sliding, maxima);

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
        constexpr int kPositions = kSlopeStretch;
        // A stretch's slopes, and those of the stretch after it where the
        // two slid side by side (ready: its index, else -1).
        SlopeStretchSlopes stretches[2];
        int ready = -1;
        // The plain fits, for stretches holding a sample without time or
        // value.
        std::optional<SlidingFit> fit;
        // The times of a single segment: none before its first sample,
        // then rising by the interval, so that the first and the last
        // sample of n windows from windowFirst on have a time only when
        // every one between has.
        const auto lacksTimes = [&samples, count](int windowFirst, int n) {
            return !IsValidValue(samples.EvenTime(windowFirst)) ||
                   !IsValidValue(samples.EvenTime(windowFirst + n + count - 2));
        };
        SlopeLaneSkipping<ProbeTrace, SlideParameters, CSharedSlides::SStore> lanes(samples, slide, count,
                                                                                   from - offset);
        lanes.Reserve(from, to);
        if (lanes.Skips())
            lanes.SlideSeeds(from, to, offset, lacksTimes);
        for (int c = from; c <= to; c += kPositions) {
            const int n = std::min(kPositions, to - c + 1);
            const int windowFirst = c - offset;
            const auto timeOf = [&samples, at = c - shift](int k) { return samples.EvenTime(at + k); };
            const bool oneByOne = lacksTimes(windowFirst, n);
            SlopeStretchSlopes* seed = nullptr;
            if (ready < 0 && !oneByOne && lanes.Skips()) {
                seed = lanes.SeedAt(c);
                if (seed == nullptr && lanes.CannotHoldSteepest(c, n, maxima))
                    continue;
            }
            // The level, while it is looked for on the way: among the samples
            // before the first stretch first, among all before a stretch
            // fitted one by one (its positions may lack a time), else among
            // the values the stretch has read.
            const auto levelPending = [&] {
                return slide.levelSearch != nullptr && sliding.afterLevel &&
                       sliding.levelTime == std::numeric_limits<double>::infinity();
            };
            const auto reachLevel = [&](int through) {
                const int at = slide.levelSearch->FirstAtOrAbove(slide.level, through);
                if (at >= 0) {
                    // Reached without a time: no rise after it, as when
                    // found before the slide.
                    sliding.levelTime = samples.EvenTime(at);
                    sliding.afterLevel = IsValidValue(sliding.levelTime);
                }
            };
            if (levelPending())
                reachLevel(oneByOne ? lastSample : windowFirst - 1);
            // The fits' blocks among the values this stretch reads, summed
            // while the slopes read them. A whole stretch with a whole one
            // after it slides beside it; the highest from the level on is
            // then taken here, with the level as it stands at each.
            const int from = found.FirstAfterLevel(n, timeOf);
            SlopeStretchSlopes* taken = &stretches[0];
            bool fitted = false;
            bool slidTogether = false;
            if (ready >= 0) {
                taken = &stretches[ready];
                ready = -1;
                fitted = true;
                slidTogether = true;
            } else if (seed != nullptr) {
                taken = seed;
                fitted = true;
            } else if (!oneByOne) {
                const int nextFirst = windowFirst + kPositions;
                const int afterPair = static_cast<int>(samples.values.size()) - (nextFirst + kPositions);
                if (n == kPositions && c + 2 * kPositions - 1 <= to &&
                    IsValidValue(samples.EvenTime(nextFirst + kPositions + count - 2)) &&
                    SlopeStretchPair(samples.values.data() + windowFirst, n, count, samples.interval, n, stretches,
                                     afterPair, slide.sums != nullptr)) {
                    ready = 1;
                    fitted = true;
                    slidTogether = true;
                } else {
                    fitted = SlopeStretch(samples.values.data() + windowFirst, n, count, samples.interval, from,
                                          stretches[0], static_cast<int>(samples.values.size()) - (windowFirst + n),
                                          slide.sums != nullptr);
                }
            }
            SlopeStretchSlopes& slopes = *taken;
            if (slidTogether)
                slopes.highestFrom = from <= 0 ? slopes.highest : slopes.HighestFrom(from, n);
            if (fitted && slopes.parts)
                for (int q = 0; q < kSlopeLanes; ++q)
                    slide.sums->window.AddPart(windowFirst + q * slopes.lane, slopes.lane, slopes.partHighest[q],
                                               slopes.partSum[q], slopes.partRunning[q]);
            if (fitted) {
                if (levelPending()) {
                    // Values below the level up to the highest read need no
                    // search.
                    if (slopes.topThrough >= 0)
                        slide.levelSearch->PassBelow(slide.level, slopes.top, windowFirst,
                                                     windowFirst + slopes.topThrough);
                    reachLevel(windowFirst + n + count - 2);
                    const int after = found.FirstAfterLevel(n, timeOf);
                    if (after < n)
                        slopes.highestFrom = slopes.HighestFrom(after, n);
                }
                found.AddStretch(slopes, n, timeOf);
                lanes.Keep(slopes, c);
                continue;
            }
            if (levelPending())
                reachLevel(c - shift + n - 1);
            if (!fit)
                fit.emplace(samples.Times(), samples.values);
            for (int k = 0; k < n; ++k) {
                double slope = 0.0;
                if (fit->Slope(windowFirst + k, windowFirst + k + count - 1, slope))
                    found.Add(slope, timeOf(k));
            }
        }
        found.Flush();
        lanes.KeepAll();
        return;
    }

    const std::vector<double>& times = samples.Times();
    const auto timeAt = [&times](int i) { return times[static_cast<size_t>(i)]; };
    if (slide.levelSearch != nullptr && sliding.afterLevel) {
        const int at = slide.levelSearch->FirstAtOrAbove(slide.level, lastSample);
        sliding.levelTime = at >= 0 ? timeAt(at) : kUnsetValue;
        sliding.afterLevel = IsValidValue(sliding.levelTime);
    }
    SlidingFit fit(times, samples.values);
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
            RaiseAlarm(run, raised);
        }
    }
}

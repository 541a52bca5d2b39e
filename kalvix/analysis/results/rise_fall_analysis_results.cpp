#include "kalvix/analysis/results/rise_fall_analysis_results.h"

#include "kalvix/model/run/records/alarm.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/model/parameters/rise_fall_analysis_parameters.h"
#include "kalvix/model/parameters/slope_analysis_parameters.h"
#include "kalvix/analysis/results/slope_analysis_results.h"
#include "kalvix/logger/measurements.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/process/zone_calculation.h"
#include "kalvix/foundation/worker_pool.h"

#include <cmath>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// One end of a rise or a fall. Outside the unnamed namespace: the class's
// own crossing record holds two of them.
struct RiseFallPoint
{
    double value = 0.0;
    CMilliseconds time;
};

namespace {

constexpr short kWaveSolderType = 23;

// Message ids of the alarm texts.
constexpr int msgRiseRateAbove = 33015;
constexpr int msgRiseRateBelow = 33016;
constexpr int msgFallRateAbove = 33017;
constexpr int msgFallRateBelow = 33018;
constexpr int msgRiseTimeAbove = 33019;
constexpr int msgRiseTimeBelow = 33020;
constexpr int msgFallTimeAbove = 33021;
constexpr int msgFallTimeBelow = 33022;
constexpr int msgRiseSlopeAbove = 33023;
constexpr int msgRiseSlopeBelow = 34126;
constexpr int msgFallSlopeAbove = 33024;
constexpr int msgFallSlopeBelow = 34127;

bool SameValue(double a, double b)
{
    return std::fabs(a - b) < 1e-9;
}

using Point = RiseFallPoint;

Point At(const CRiseFallSearch& search)
{
    return Point{search.m_dValue, search.m_time};
}

using Points = std::vector<CRiseFallSearch>;

bool IsPair(const Points& points, size_t k, int first, int second)
{
    return k + 1 < points.size() && points[k].m_nState == first && points[k + 1].m_nState == second;
}

// The first full passage through the range: from the side from into the
// range and on to the side to; start and end are where it entered and left.
bool RiseFallFullPassage(const Points& points, int from, int to, Point& start, Point& end)
{
    for (size_t k = 0; k + 2 < points.size(); ++k) {
        if (IsPair(points, k, from, CRiseFallSearch::stateWithin) && points[k + 2].m_nState == to) {
            start = At(points[k + 1]);
            end = At(points[k + 2]);
            return true;
        }
    }
    return false;
}

// A crossing measured from a turn of the trace (the dip before a rise, the
// valley after a fall) when the turn lies in the range: its far end is the
// change between the range and above it that pairWith finds, else the peak
// (a partial crossing) when pairWith finds one between the range and below
// it or the trace only ever lay within the range.
template <class PairWith>
bool RiseFallCrossFromTurn(const Points& points, PairWith pairWith, const Point& highest, const Point& turn, double low,
                           double high, Point& far, bool& partial)
{
    Point found;
    bool partialRule = false;
    if (const CRiseFallSearch* change = pairWith(CRiseFallSearch::stateAbove)) {
        found = At(*change);
    } else if (pairWith(CRiseFallSearch::stateBelow) != nullptr ||
               (points.size() == 1 && points[0].m_nState == CRiseFallSearch::stateWithin)) {
        found = highest;
        partialRule = true;
    } else {
        return false;
    }
    if (!(turn.value >= low && turn.value <= high))
        return false;
    far = found;
    partial = partial || partialRule;
    return true;
}

} // namespace

// ---------------------------------------------------------------------------
// Entry

CRiseFallResult::CRiseFallResult()
    : m_riseTime(kUnsetTime), m_dRiseRate(kUnsetValue), m_dRiseSlope(kUnsetValue), m_fallTime(kUnsetTime), m_dFallRate(kUnsetValue),
      m_dFallSlope(kUnsetValue), m_risePlusFall(kUnsetTime), m_highestTime(0), m_dHighestValue(-kLargestDouble), m_dDipValue(kLargestDouble),
      m_dipTime(0), m_dValleyValue(kLargestDouble), m_valleyTime(0), m_riseStart(kUnsetTime), m_riseEnd(kUnsetTime),
      m_fallEnd(kUnsetTime), m_fallStart(kUnsetTime)
{
}

int CRiseFallResult::GetValue(unsigned kind, double& value) const
{
    value = kUnsetValue;
    bool found = false;
    double candidate = kUnsetValue;
    if (kind & CRiseFallAnalysisResults::itemRiseSlope) {
        found = m_bRiseFound != 0;
        candidate = m_dRiseSlope;
    } else if (kind & CRiseFallAnalysisResults::itemFallSlope) {
        found = m_bFallFound != 0;
        candidate = m_dFallSlope;
    } else if (kind & CRiseFallAnalysisResults::itemRiseRate) {
        found = m_bRiseFound != 0;
        candidate = m_dRiseRate;
    } else if (kind & CRiseFallAnalysisResults::itemFallRate) {
        found = m_bFallFound != 0;
        candidate = m_dFallRate;
    } else if (kind & CRiseFallAnalysisResults::itemRiseTime) {
        found = IsSetTime(m_riseTime);
        candidate = m_riseTime.GetMillisecondsAsDouble();
    } else if (kind & CRiseFallAnalysisResults::itemFallTime) {
        found = IsSetTime(m_fallTime);
        candidate = m_fallTime.GetMillisecondsAsDouble();
    }
    if (!found || IsUnsetValue(candidate))
        return 0;
    value = candidate;
    return 1;
}

namespace {

// Four sets of four lanes, and the marks their comparisons give.
using RiseFallLanes = double __attribute__((vector_size(32)));
using RiseFallMarks = long long __attribute__((vector_size(32)));

// Sixteen values from v, four to a set of lanes.
[[gnu::always_inline]] inline void RiseFallLoadSixteen(const double* v, RiseFallLanes (&a)[4])
{
    std::memcpy(&a[0], v, sizeof a[0]);
    std::memcpy(&a[1], v + 4, sizeof a[1]);
    std::memcpy(&a[2], v + 8, sizeof a[2]);
    std::memcpy(&a[3], v + 12, sizeof a[3]);
}

// The lowest and highest of values[0 .. count - 1], four sets of four lanes
// side by side; false when one of them is NaN. Which of equal values (0 and
// -0) comes back is left open: the search only compares them, and takes a
// value itself from the samples.
// Not under ThreadSanitizer: the clones' resolver runs while the program is
// loaded, before the sanitizer's runtime, and would be instrumented.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && !defined(__SANITIZE_THREAD__)
__attribute__((target_clones("avx2", "default")))
#endif
bool RiseFallBlockRange(const double* values, int count, double& lowest, double& highest)
{
    using Lanes = RiseFallLanes;
    using Marks = RiseFallMarks;
    constexpr double kNone = std::numeric_limits<double>::infinity();
    double low = kNone;
    double high = -kNone;
    bool anyNan = false;
    int i = 0;
    if (count >= 16) {
        Lanes low0 = {kNone, kNone, kNone, kNone};
        Lanes low1 = low0;
        Lanes low2 = low0;
        Lanes low3 = low0;
        Lanes high0 = -low0;
        Lanes high1 = high0;
        Lanes high2 = high0;
        Lanes high3 = high0;
        Marks nan = {};
        for (; i + 16 <= count; i += 16) {
            RiseFallLanes sets[4];
            RiseFallLoadSixteen(values + i, sets);
            const auto& [a0, a1, a2, a3] = sets;
            nan |= (a0 != a0) | (a1 != a1) | (a2 != a2) | (a3 != a3);
            low0 = a0 < low0 ? a0 : low0;
            low1 = a1 < low1 ? a1 : low1;
            low2 = a2 < low2 ? a2 : low2;
            low3 = a3 < low3 ? a3 : low3;
            high0 = a0 > high0 ? a0 : high0;
            high1 = a1 > high1 ? a1 : high1;
            high2 = a2 > high2 ? a2 : high2;
            high3 = a3 > high3 ? a3 : high3;
        }
        anyNan = (nan[0] | nan[1] | nan[2] | nan[3]) != 0;
        low0 = low0 < low1 ? low0 : low1;
        low2 = low2 < low3 ? low2 : low3;
        low0 = low0 < low2 ? low0 : low2;
        high0 = high0 > high1 ? high0 : high1;
        high2 = high2 > high3 ? high2 : high3;
        high0 = high0 > high2 ? high0 : high2;
        for (int q = 0; q < 4; ++q) {
            low = low0[q] < low ? low0[q] : low;
            high = high0[q] > high ? high0[q] : high;
        }
    }
    for (; i < count; ++i) {
        const double v = values[i];
        low = v < low ? v : low;
        high = v > high ? v : high;
        anyNan |= v != v;
    }
    lowest = low;
    highest = high;
    return !anyNan;
}

#if defined(__SSE2__)
// Bit k set where values[k] equals wanted, for k < 8.
inline unsigned RiseFallEqualBits(const double* values, __m128d wanted)
{
    const unsigned a = static_cast<unsigned>(_mm_movemask_pd(_mm_cmpeq_pd(_mm_loadu_pd(values), wanted)));
    const unsigned b = static_cast<unsigned>(_mm_movemask_pd(_mm_cmpeq_pd(_mm_loadu_pd(values + 2), wanted)));
    const unsigned c = static_cast<unsigned>(_mm_movemask_pd(_mm_cmpeq_pd(_mm_loadu_pd(values + 4), wanted)));
    const unsigned d = static_cast<unsigned>(_mm_movemask_pd(_mm_cmpeq_pd(_mm_loadu_pd(values + 6), wanted)));
    return a | (b << 2) | (c << 4) | (d << 6);
}
#endif

// The first of values[0 .. count - 1] equal to value, which is among them
// (no NaN among them): up to the sixteen that hold it, then eight at a
// time, the first of the eight from the bits of those equal (no branch on
// where it lies among them), the last few among the last eight, or one by
// one when fewer than eight.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && !defined(__SANITIZE_THREAD__)
__attribute__((target_clones("avx2", "default")))
#endif
int RiseFallFirstEqual(const double* values, int count, double value)
{
    int j = 0;
    // Sixteen at a time up to the sixteen that hold it, with one test for
    // each sixteen, while more than sixteen are left (a part of sixteen
    // goes to the eights at once).
    using Lanes = RiseFallLanes;
    using Marks = RiseFallMarks;
    const Lanes same = {value, value, value, value};
    for (; j + 16 < count; j += 16) {
        RiseFallLanes sets[4];
        RiseFallLoadSixteen(values + j, sets);
        const auto& [a0, a1, a2, a3] = sets;
        const Marks equal = (a0 == same) | (a1 == same) | (a2 == same) | (a3 == same);
        if ((equal[0] | equal[1] | equal[2] | equal[3]) != 0)
            break;
    }
#if defined(__SSE2__)
    const __m128d wanted = _mm_set1_pd(value);
    for (; j + 8 <= count; j += 8)
        if (const unsigned bits = RiseFallEqualBits(values + j, wanted); bits != 0)
            return j + __builtin_ctz(bits);
    // The last few among the last eight: those before j are not equal.
    if (j < count && count >= 8)
        if (const unsigned bits = RiseFallEqualBits(values + count - 8, wanted); bits != 0)
            return count - 8 + __builtin_ctz(bits);
#endif
    while (!(values[j] == value))
        ++j;
    return j;
}

// Whether no value of values[0 .. count - 1] (no NaN among them) is lower
// than the one before it.
bool RiseFallNonDecreasing(const double* values, int count)
{
    int j = 0;
#if defined(__SSE2__)
    __m128d down = _mm_setzero_pd();
    for (; j + 3 <= count; j += 2)
        down = _mm_or_pd(down, _mm_cmplt_pd(_mm_loadu_pd(values + j + 1), _mm_loadu_pd(values + j)));
    if (_mm_movemask_pd(down) != 0)
        return false;
#endif
    for (; j + 1 < count; ++j)
        if (values[j + 1] < values[j])
            return false;
    return true;
}

// The first of values[0 .. count - 1] not strictly between below and above
// (a NaN among them), count when there is none: where the place of the
// trace against the range may change, sixteen at a time.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && !defined(__SANITIZE_THREAD__)
__attribute__((target_clones("avx2", "default")))
#endif
int RiseFallFirstLeaving(const double* values, int count, double below, double above)
{
    using Lanes = RiseFallLanes;
    using Marks = RiseFallMarks;
    const Lanes lower = {below, below, below, below};
    const Lanes upper = {above, above, above, above};
    int i = 0;
    for (; i + 16 <= count; i += 16) {
        RiseFallLanes sets[4];
        RiseFallLoadSixteen(values + i, sets);
        const auto& [a0, a1, a2, a3] = sets;
        const Marks inside = (a0 > lower) & (a0 < upper) & (a1 > lower) & (a1 < upper) & (a2 > lower) &
                             (a2 < upper) & (a3 > lower) & (a3 < upper);
        if ((inside[0] & inside[1] & inside[2] & inside[3]) != -1)
            break;
    }
    for (; i < count; ++i)
        if (!(values[i] > below && values[i] < above))
            return i;
    return count;
}

// The samples a block of the search holds at most, and the parts of a block
// whose lowest and highest samples are kept: where a block's extremes lie is
// found from them without reading the whole block again. A block of 512
// samples is answered once where four of 128 each looked for their own
// highest, lowest, dip and valley (a climb, a cool-down), and its parts'
// extremes still fit in the first-level cache beside its samples.
constexpr int kRiseFallBlock = 512;
constexpr int kRiseFallPart = 16;

// Only the parts of the block's count are set and read: a part taken whole
// on its own sets the first (the arrays are not cleared each time).
struct RiseFallParts
{
    int count = 0;
    double low[kRiseFallBlock / kRiseFallPart];
    double high[kRiseFallBlock / kRiseFallPart];
};

// As RiseFallBlockRange over a block of at most kRiseFallBlock samples, the
// lowest and highest of each part kept in parts: a whole part as a tree of
// four lanes (where a NaN lies among them the block is not taken, so the
// lanes' order counts for nothing else), the NaN test over the whole block.
// Not under ThreadSanitizer: the clones' resolver runs while the program is
// loaded, before the sanitizer's runtime, and would be instrumented.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && !defined(__SANITIZE_THREAD__)
__attribute__((target_clones("avx2", "default")))
#endif
bool RiseFallPartedRange(const double* values, int count, double& lowest, double& highest, RiseFallParts& parts)
{
    using Lanes = RiseFallLanes;
    using Marks = RiseFallMarks;
    constexpr double kNone = std::numeric_limits<double>::infinity();
    double low = kNone;
    double high = -kNone;
    bool numbers = true;
    parts.count = count;
    int p = 0;
    int from = 0;
    const auto keepAt = [&](int part, double partLow, double partHigh) {
        parts.low[part] = partLow;
        parts.high[part] = partHigh;
        low = partLow < low ? partLow : low;
        high = partHigh > high ? partHigh : high;
    };
    const auto keep = [&](double partLow, double partHigh) { keepAt(p, partLow, partHigh); };
    static_assert(kRiseFallPart == 16, "a part is four sets of four lanes");
    Marks nan = {};
    // Two parts at a time: each part's lanes folded, then the two parts'
    // lanes side by side. A NaN makes the sums of the pair's values NaN
    // (as do infinities of both signs, or sums beyond the largest value:
    // such a block is then taken sample by sample, as one holding a NaN).
    using Order = long long __attribute__((vector_size(32)));
    Lanes sums = {};
    for (; from + 2 * kRiseFallPart <= count; p += 2, from += 2 * kRiseFallPart) {
        const double* v = values + from;
        RiseFallLanes a[4];
        RiseFallLanes b[4];
        RiseFallLoadSixteen(v, a);
        RiseFallLoadSixteen(v + kRiseFallPart, b);
        sums += ((a[0] + a[1]) + (a[2] + a[3])) + ((b[0] + b[1]) + (b[2] + b[3]));
        const Lanes loA01 = a[0] < a[1] ? a[0] : a[1];
        const Lanes loA23 = a[2] < a[3] ? a[2] : a[3];
        const Lanes hiA01 = a[0] > a[1] ? a[0] : a[1];
        const Lanes hiA23 = a[2] > a[3] ? a[2] : a[3];
        const Lanes loB01 = b[0] < b[1] ? b[0] : b[1];
        const Lanes loB23 = b[2] < b[3] ? b[2] : b[3];
        const Lanes hiB01 = b[0] > b[1] ? b[0] : b[1];
        const Lanes hiB23 = b[2] > b[3] ? b[2] : b[3];
        const Lanes loA = loA01 < loA23 ? loA01 : loA23;
        const Lanes hiA = hiA01 > hiA23 ? hiA01 : hiA23;
        const Lanes loB = loB01 < loB23 ? loB01 : loB23;
        const Lanes hiB = hiB01 > hiB23 ? hiB01 : hiB23;
        // Lanes 0 and 1 of each part, then 2 and 3, then the halves: the
        // first part's extremes in lane 0, the second's in lane 1.
        const Lanes loEven = __builtin_shuffle(loA, loB, Order{0, 4, 2, 6});
        const Lanes loOdd = __builtin_shuffle(loA, loB, Order{1, 5, 3, 7});
        const Lanes hiEven = __builtin_shuffle(hiA, hiB, Order{0, 4, 2, 6});
        const Lanes hiOdd = __builtin_shuffle(hiA, hiB, Order{1, 5, 3, 7});
        const Lanes lo2 = loEven < loOdd ? loEven : loOdd;
        const Lanes hi2 = hiEven > hiOdd ? hiEven : hiOdd;
        const Lanes loHalves = __builtin_shuffle(lo2, Order{2, 3, 0, 1});
        const Lanes hiHalves = __builtin_shuffle(hi2, Order{2, 3, 0, 1});
        const Lanes lo4 = lo2 < loHalves ? lo2 : loHalves;
        const Lanes hi4 = hi2 > hiHalves ? hi2 : hiHalves;
        keepAt(p, lo4[0], hi4[0]);
        keepAt(p + 1, lo4[1], hi4[1]);
    }
    nan |= sums != sums;
    for (; from + kRiseFallPart <= count; ++p, from += kRiseFallPart) {
        const double* v = values + from;
        RiseFallLanes sets[4];
        RiseFallLoadSixteen(v, sets);
        const auto& [a0, a1, a2, a3] = sets;
        nan |= (a0 != a0) | (a1 != a1) | (a2 != a2) | (a3 != a3);
        const Lanes lo01 = a0 < a1 ? a0 : a1;
        const Lanes lo23 = a2 < a3 ? a2 : a3;
        const Lanes hi01 = a0 > a1 ? a0 : a1;
        const Lanes hi23 = a2 > a3 ? a2 : a3;
        const Lanes lo = lo01 < lo23 ? lo01 : lo23;
        const Lanes hi = hi01 > hi23 ? hi01 : hi23;
        const double lo0 = lo[0] < lo[1] ? lo[0] : lo[1];
        const double lo1 = lo[2] < lo[3] ? lo[2] : lo[3];
        const double hi0 = hi[0] > hi[1] ? hi[0] : hi[1];
        const double hi1 = hi[2] > hi[3] ? hi[2] : hi[3];
        keep(lo0 < lo1 ? lo0 : lo1, hi0 > hi1 ? hi0 : hi1);
    }
    numbers = (nan[0] | nan[1] | nan[2] | nan[3]) == 0;
    for (; from < count; ++p, from += kRiseFallPart) {
        double partLow = 0.0;
        double partHigh = 0.0;
        numbers &= RiseFallBlockRange(values + from, std::min(kRiseFallPart, count - from), partLow, partHigh);
        keep(partLow, partHigh);
    }
    lowest = low;
    highest = high;
    return numbers;
}

// The first sample of the block equal to its lowest (or its highest) sample
// value.
int RiseFallFirstExtreme(const double* values, const RiseFallParts& parts, double value, bool lowest)
{
    // The first part holding it, among the block's: eight parts at a time
    // while eight are left, then one by one.
    const int partCount = (parts.count + kRiseFallPart - 1) / kRiseFallPart;
    const double* marks = lowest ? parts.low : parts.high;
    int p = 0;
#if defined(__SSE2__)
    const __m128d wanted = _mm_set1_pd(value);
    for (; p + 8 <= partCount; p += 8)
        if (const unsigned bits = RiseFallEqualBits(marks + p, wanted); bits != 0) {
            p += __builtin_ctz(bits);
            break;
        }
    if (p >= partCount)
        p = 0;
#endif
    while (!(marks[p] == value))
        ++p;
    const int from = p * kRiseFallPart;
    return from + RiseFallFirstEqual(values + from, std::min(kRiseFallPart, parts.count - from), value);
}

// The first of the lowest (or the highest) of values[from .. to - 1] of the
// block (to above from): the parts wholly among them by their extremes, the
// samples before and after those in lanes.
int RiseFallExtremeAt(const double* values, const RiseFallParts& parts, int from, int to, bool lowest)
{
    const int firstPart = (from + kRiseFallPart - 1) / kRiseFallPart;
    int endPart = firstPart;
    while (endPart * kRiseFallPart < parts.count && std::min((endPart + 1) * kRiseFallPart, parts.count) <= to)
        ++endPart;
    const int wholeFrom = std::min(to, firstPart * kRiseFallPart);
    const int wholeTo = std::max(wholeFrom, std::min(to, endPart * kRiseFallPart));
    bool found = false;
    double extreme = 0.0;
    int at = 0;
    int part = -1;
    const auto take = [&](double value, int index, int inPart) {
        if (!found || (lowest ? value < extreme : value > extreme)) {
            found = true;
            extreme = value;
            at = index;
            part = inPart;
        }
    };
    const auto takeSamples = [&](int a, int b) {
        if (a >= b)
            return;
        double low = 0.0;
        double high = 0.0;
        RiseFallBlockRange(values + a, b - a, low, high);
        const double value = lowest ? low : high;
        take(value, a + RiseFallFirstEqual(values + a, b - a, value), -1);
    };
    takeSamples(from, wholeFrom);
    if (wholeFrom < wholeTo)
        for (int p = firstPart; p < endPart; ++p)
            take(lowest ? parts.low[p] : parts.high[p], 0, p);
    takeSamples(wholeTo, to);
    if (part >= 0) {
        const int start = part * kRiseFallPart;
        at = start + RiseFallFirstEqual(values + start, std::min(kRiseFallPart, parts.count - start), extreme);
    }
    return at;
}

} // namespace

// ---------------------------------------------------------------------------
// Working state of the search over one probe and one range

struct CRiseFallAnalysisResults::SearchState
{
    int previous = CRiseFallSearch::stateBelow;
    bool firstPending = true;
    double highest = -kLargestDouble;
    CMilliseconds highestTime{0};
    bool dipRecorded = false;
    double dip = kLargestDouble;
    CMilliseconds dipTime{0};
    bool inValley = false;
    double valley = kLargestDouble;
    CMilliseconds valleyTime{0};

    // Continues from the state an entry of a live run kept.
    void ContinueFrom(const CRiseFallResult& entry, const Points& points)
    {
        previous = points.back().m_nState;
        firstPending = false;
        highest = entry.GetHighestValue();
        highestTime = entry.GetHighestTime();
        dipRecorded = entry.IsDipRecorded() != 0;
        dip = entry.GetDipValue();
        dipTime = entry.GetDipTime();
        inValley = entry.IsInValley() != 0;
        valley = entry.GetValleyValue();
        valleyTime = entry.GetValleyTime();
    }

    // Keeps the highest value, the dip and the valley for the next part.
    void KeepIn(CRiseFallResult& entry) const
    {
        entry.SetHighest(highest, highestTime);
        entry.SetDip(dipRecorded ? 1 : 0, dip, dipTime);
        entry.SetValley(inValley ? 1 : 0, valley, valleyTime);
    }

    // Where sample lies against low..high. The bounds count by the state
    // before: from below, low is within and high above; from within, both
    // bounds are outside; from above, high is within and low below.
    int Classify(double sample, double low, double high) const
    {
        if (firstPending)
            return sample < low     ? CRiseFallSearch::stateBelow
                   : sample <= high ? CRiseFallSearch::stateWithin
                                    : CRiseFallSearch::stateAbove;
        if (previous == CRiseFallSearch::stateBelow)
            return sample < low      ? CRiseFallSearch::stateBelow
                   : sample >= high ? CRiseFallSearch::stateAbove
                                    : CRiseFallSearch::stateWithin;
        if (previous == CRiseFallSearch::stateWithin)
            return sample <= low     ? CRiseFallSearch::stateBelow
                   : sample >= high ? CRiseFallSearch::stateAbove
                                    : CRiseFallSearch::stateWithin;
        return sample <= low    ? CRiseFallSearch::stateBelow
               : sample > high ? CRiseFallSearch::stateAbove
                               : CRiseFallSearch::stateWithin;
    }

    // Adds a search point where the state changes (and for the first
    // sample).
    void TakeState(double sample, const CMilliseconds& time, double low, double high, Points& points)
    {
        const int state = Classify(sample, low, high);
        if (firstPending || state != previous) {
            CRiseFallSearch point;
            point.m_nState = state;
            point.m_time = time;
            point.m_dValue = sample;
            points.push_back(point);
        }
        firstPending = false;
        previous = state;
    }

    // The dip before the highest value and the valley after it: a new
    // highest value closes an open valley (the lower of it and the dip
    // so far becomes the dip); a lower one opens or deepens the valley.
    void TakeTurns(double sample, const CMilliseconds& time)
    {
        const bool hasHighest = highest != -kLargestDouble;
        if (sample > highest) {
            if (inValley) {
                if (!dipRecorded || dip > valley) {
                    dip = valley;
                    dipTime = valleyTime;
                }
                dipRecorded = true;
            } else if (!dipRecorded && hasHighest) {
                dip = highest;
                dipTime = highestTime;
                dipRecorded = true;
            }
            inValley = false;
        } else if (sample < highest) {
            if (inValley) {
                if (sample < valley) {
                    valley = sample;
                    valleyTime = time;
                }
            } else if (hasHighest) {
                inValley = true;
                valley = sample;
                valleyTime = time;
            }
        }
    }

    void TakeHighest(double sample, const CMilliseconds& time)
    {
        if (sample > highest) {
            highest = sample;
            highestTime = time;
        }
    }

    // Whether samples between lowest and highest (no NaN among them) all
    // leave the state as it is, after the first sample.
    bool StaysIn(double lowest, double highestSample, double low, double high) const
    {
        if (firstPending)
            return false;
        if (previous == CRiseFallSearch::stateBelow)
            return highestSample < low;
        if (previous == CRiseFallSearch::stateWithin)
            return lowest > low && highestSample < high;
        return lowest > high;
    }

    // TakeState over samples first..end - 1 of a run, the first at time
    // and the next ones an interval apart: from one sample that may change
    // the place to the next, the ones between left as they are. With the
    // store the samples are in (samples[0] its value `base`), its blocks
    // whose readings all keep the place are passed over unread.
    void TakePlaces(const double* samples, long long first, long long end, const CMilliseconds& time,
                    const CMilliseconds& interval, double low, double high, Points& points,
                    const CMeasurements* store, long long base)
    {
        constexpr double kNone = std::numeric_limits<double>::infinity();
        long long k = first;
        const auto at = [&](long long index) {
            return CMilliseconds(time.GetMilliseconds() + (index - first) * interval.GetMilliseconds());
        };
        if (k < end && firstPending)
            TakeState(samples[k], at(k), low, high, points), ++k;
        while (k < end) {
            // The samples that keep the place lie strictly between these.
            const double below = previous == CRiseFallSearch::stateBelow    ? -kNone
                                 : previous == CRiseFallSearch::stateWithin ? low
                                                                            : high;
            const double above = previous == CRiseFallSearch::stateBelow    ? low
                                 : previous == CRiseFallSearch::stateWithin ? high
                                                                            : kNone;
            const auto leaving = [&](long long from, long long to) {
                const long long stretch = std::min<long long>(to - from, std::numeric_limits<int>::max());
                return from + RiseFallFirstLeaving(samples + from, static_cast<int>(stretch), below, above);
            };
            if (base >= 0) {
                // A run holds readings only: those of its part of a block
                // lie within the block's extremes, whatever else it holds.
                const auto keeps = [&](const CMeasurements::SReadingBlock& block) {
                    return block.lowest > below && block.highest < above;
                };
                k = store->FindPassingBlocks(base + k, base + end, keeps, [&](long long from, long long to) {
                        return leaving(from - base, to - base) + base;
                    }) - base;
            } else {
                k = leaving(k, end);
            }
            if (k < end)
                TakeState(samples[k], at(k), low, high, points), ++k;
        }
    }

    // TakeTurns over count samples none of which is above the highest value
    // (no NaN among them), the lowest of them given, the first at time and
    // the next ones an interval apart: with a valley open, it deepens to the
    // first of the lowest samples when that lies below it.
    void TakeLowerSamples(const double* samples, int count, double lowest, const RiseFallParts& parts,
                          const CMilliseconds& time, const CMilliseconds& interval)
    {
        if (!inValley) {
            for (int j = 0; j < count; ++j)
                TakeTurns(samples[j], CMilliseconds(time.GetMilliseconds() + j * interval.GetMilliseconds()));
            return;
        }
        if (!(lowest < valley))
            return;
        const int j = RiseFallFirstExtreme(samples, parts, lowest, true);
        valley = samples[j];
        valleyTime = CMilliseconds(time.GetMilliseconds() + j * interval.GetMilliseconds());
    }

    // TakeTurns and TakeHighest with peaks over count samples as
    // TakeHigherSamples has them (the lowest of them given, and the block's
    // parts), answered whole when the highest value so far is set, the
    // block's highest sample does not lie first, and the lowest sample
    // before it lies below the highest value so far and the lowest one
    // after it below the block's highest: every valley the block closes ends
    // at a new highest value up to the block's, so the dip takes the lowest
    // sample before that (after the valley open at the start), and the
    // valley open at the end holds the lowest sample after it. Each lowest
    // is the first of equal ones, as sample by sample. A highest sample that
    // lies last is left to TakeClimbingToLast. False, and nothing changed,
    // otherwise.
    bool TakeClimbingBlock(const double* samples, int count, double lowest, double highestSample,
                           const RiseFallParts& parts, long long start, long long step)
    {
        if (highest == -kLargestDouble)
            return false;
        const int top = RiseFallFirstExtreme(samples, parts, highestSample, false);
        if (top == 0)
            return false;
        if (top + 1 == count)
            return TakeClimbingToLast(samples, count, parts, start, step);
        const int lowestAt = RiseFallFirstExtreme(samples, parts, lowest, true);
        const int before = lowestAt < top ? lowestAt : RiseFallExtremeAt(samples, parts, 0, top, true);
        const int after = lowestAt < top ? RiseFallExtremeAt(samples, parts, top + 1, count, true) : lowestAt;
        return TakeClimb(samples, top, before, after, start, step);
    }

    // The state after a climb to the new highest value samples[top] with
    // the dip at samples[before] (before top, below the highest value so
    // far) and the valley at samples[after] (after top, below it); false,
    // and nothing changed, when they do not lie so.
    bool TakeClimb(const double* samples, int top, int before, int after, long long start, long long step)
    {
        if (!(samples[before] < highest) || !(samples[after] < samples[top]))
            return false;
        if (inValley) {
            if (!dipRecorded || dip > valley) {
                dip = valley;
                dipTime = valleyTime;
            }
        }
        if (!(inValley || dipRecorded) || dip > samples[before]) {
            dip = samples[before];
            dipTime = CMilliseconds(start + before * step);
        }
        dipRecorded = true;
        highest = samples[top];
        highestTime = CMilliseconds(start + top * step);
        inValley = true;
        valley = samples[after];
        valleyTime = CMilliseconds(start + after * step);
        return true;
    }

    // TakeClimbingBlock's answer when the block's highest sample lies last
    // (and not first): the samples before it as TakeClimbingBlock takes
    // them (or, when none of them lies above the highest value, the first
    // of their lowest), then the highest sample. False, and nothing
    // changed, when those samples are not taken so.
    bool TakeClimbingToLast(const double* samples, int count, const RiseFallParts& parts, long long start,
                            long long step)
    {
        const int last = count - 1;
        const int before = RiseFallExtremeAt(samples, parts, 0, last, false);
        const int lowAt = RiseFallExtremeAt(samples, parts, 0, last, true);
        if (samples[before] > highest) {
            if (before == 0 || before + 1 >= last)
                return false;
            const int dipAt = lowAt < before ? lowAt : RiseFallExtremeAt(samples, parts, 0, before, true);
            const int valleyAt = lowAt < before ? RiseFallExtremeAt(samples, parts, before + 1, last, true) : lowAt;
            if (!TakeClimb(samples, before, dipAt, valleyAt, start, step))
                return false;
        } else {
            TakeTurns(samples[lowAt], CMilliseconds(start + lowAt * step));
        }
        const CMilliseconds at(start + last * step);
        TakeTurns(samples[last], at);
        TakeHighest(samples[last], at);
        return true;
    }

    // TakeTurns and TakeHighest (turns only with peaks) over count samples
    // that change no state (no NaN among them), the highest of them given,
    // the first at time and the next ones an interval apart.
    // (Not inlined: on its own the loop keeps its state in registers.)
    [[gnu::noinline]] void TakeHigherSamples(const double* samples, int count, double lowest, double highestSample,
                                             const RiseFallParts& parts, bool peaks, const CMilliseconds& time,
                                             const CMilliseconds& interval)
    {
        const long long start = time.GetMilliseconds();
        const long long step = interval.GetMilliseconds();
        if (!peaks) {
            if (!(highestSample > highest))
                return;
            const int j = RiseFallFirstEqual(samples, count, highestSample);
            highest = samples[j];
            highestTime = CMilliseconds(start + j * step);
            return;
        }
        if (TakeClimbingBlock(samples, count, lowest, highestSample, parts, start, step))
            return;
        // A block that only climbs from above the highest value: its first
        // sample closes an open valley or, with no dip yet, makes the highest
        // value so far the dip; then each new highest value follows without
        // a valley between (an equal sample changes nothing).
        if (count > 0 && highest != -kLargestDouble && samples[0] > highest && RiseFallNonDecreasing(samples, count)) {
            TakeTurns(samples[0], time);
            const int j = RiseFallFirstExtreme(samples, parts, highestSample, false);
            highest = samples[j];
            highestTime = CMilliseconds(start + j * step);
            return;
        }
        // Record to record on a copy of the state in locals (no store to it
        // can touch the samples): up to the next sample above the highest,
        // only the first of the lowest of those below it can open or deepen
        // the valley, as TakeTurns takes it; then the new highest value.
        SearchState state = *this;
        int j = 0;
        while (j < count) {
            double low = std::numeric_limits<double>::infinity();
            int lowAt = -1;
            int k = j;
            for (; k < count; ++k) {
                const double sample = samples[k];
                if (sample > state.highest)
                    break;
                const bool lower = sample < low;
                low = lower ? sample : low;
                lowAt = lower ? k : lowAt;
            }
            if (lowAt >= 0)
                state.TakeTurns(low, CMilliseconds(start + lowAt * step));
            if (k == count)
                break;
            const CMilliseconds at(start + k * step);
            state.TakeTurns(samples[k], at);
            state.TakeHighest(samples[k], at);
            j = k + 1;
        }
        *this = state;
    }
};

// A rise or a fall decided among the search points: its two ends, whether
// it was measured from the dip (a rise) or into the valley (a fall), and
// whether only part of it was seen.
struct CRiseFallAnalysisResults::RangeCrossing
{
    bool decided = false;
    bool fromTurn = false;
    bool partial = false;
    Point start;
    Point end;
};

// ---------------------------------------------------------------------------
// Results

CRiseFallAnalysisResults::CRiseFallAnalysisResults(CAnalysis* analysis)
    : CTableAnalysisResults(analysis), m_pSlopeAnalysis(std::make_unique<CSlopeAnalysis>())
{
    m_pSlopeAnalysis->SetInstance(0);
    m_pSlopeAnalysis->SetFlags(0);
    m_pSlopeAnalysis->SetEnabled(0);
    auto* slopeParameters = new CSlopeAnalysisParameters;
    slopeParameters->DeleteAlarmParameters();
    CZoneCalculation whole;
    whole.SetCalculationType(CZoneCalculation::typeWholeRun);
    whole.ClearRanges();
    whole.AddRange(0, 0);
    slopeParameters->SetZoneCalculation(whole);
    m_pSlopeAnalysis->SetParameters(slopeParameters);
}

CRiseFallAnalysisResults::~CRiseFallAnalysisResults() = default;

int CRiseFallAnalysisResults::HasFlaggedResultInColumn(int column) const
{
    if (column < 0 || column >= GetColumnCount())
        return 0;
    for (int probe = 0; probe < GetRowCount(); ++probe) {
        const CRiseFallResult* entry = GetResult(probe, column);
        if (entry != nullptr && entry->IsValid() && (entry->IsRiseMarked() || entry->IsFallMarked()))
            return 1;
    }
    return 0;
}

int CRiseFallAnalysisResults::HasFlaggedResult() const
{
    for (int column = 0; column < GetColumnCount(); ++column)
        if (HasFlaggedResultInColumn(column))
            return 1;
    return 0;
}

int CRiseFallAnalysisResults::Calculate(CVekfile* run, unsigned items, CAnalysisParameters* parameters, int)
{
    return CalculateInternal(run, nullptr, items, parameters);
}

int CRiseFallAnalysisResults::CalculateZoom(CVekfile* run, const CZoom* zoom, int, unsigned items,
                                            CAnalysisParameters* parameters, int)
{
    return CalculateInternal(run, zoom, items, parameters);
}

int CRiseFallAnalysisResults::CalculateInternal(CVekfile* run, const CZoom* zoom, unsigned items,
                                                CAnalysisParameters* given)
{
    if (run == nullptr)
        return 0;
    const int instance = GetMeasurementType();
    CAnalysisParameters* found = given;
    if (found == nullptr)
        found = FindParameters(run, CRiseFallAnalysis::kType, instance);
    const auto* parameters = dynamic_cast<const CRiseFallAnalysisParameters*>(found);
    if (parameters == nullptr)
        return 0;

    std::vector<unsigned> probes;
    SelectProbes(run, -1, probes);
    const int rows = static_cast<int>(probes.size());
    const int ranges = parameters->GetRangeCount();
    if (rows == 0 || ranges == 0)
        return 0;

    // With the loggers on separate tabs every search continues from its
    // stored entry, window by window.
    const bool continuing = run->IsSeparateLoggerTabs();
    bool tableReset = false;
    if (zoom == nullptr || m_table.GetRowCount() != rows || m_table.GetColumnCount() != ranges) {
        ResetTable(rows, ranges);
        tableReset = true;
    }

    CZoneCalculation whole;
    whole.SetCalculationType(CZoneCalculation::typeWholeRun);
    std::vector<CZoom> windows;
    if (!BuildCalculationWindows(run, &whole, zoom, windows, 0))
        return 0;
    const CZoom& window = windows.front();

    const CAnalysis* analysis = GetAnalysis();
    const bool checkAlarms = analysis == nullptr || analysis->IsEnabled();

    // The rows up to the first probe missing are searched side by side (each
    // search reads its probe and writes its own entries); then, in the rows'
    // order, the alarms and the entries go in as one pass over the rows would
    // put them.
    size_t present = 0;
    while (present < probes.size() && run->GetProbeResult(static_cast<int>(probes[present])) != nullptr)
        ++present;
    struct SSearched
    {
        CRiseFallResult entry;
        bool found = true;
    };
    std::vector<std::vector<SSearched>> searched(present);
    CWorkerPool& pool = CWorkerPool::Shared();
    if (pool.GetThreadsFor(present) > 1)
        run->PrepareProbeCaches();
    pool.ForEach(present, [&](size_t i) {
        const int p = static_cast<int>(probes[i]);
        const CProbeResult* trace = run->GetProbeResult(p);
        if (!trace->IsEnabled())
            return;
        CMilliseconds start;
        run->GetProbeTimeOffset(p, start);
        const CMilliseconds origin = continuing && !run->IsOverlay() ? trace->GetAdjustedStartTime(0) : start;
        searched[i].resize(static_cast<size_t>(ranges));
        for (int j = 0; j < ranges; ++j) {
            SSearched& done = searched[i][static_cast<size_t>(j)];
            if (continuing) {
                if (const CRiseFallResult* stored = GetResult(static_cast<int>(i), j))
                    done.entry.CopyFrom(stored);
            }
            done.found = SearchRange(&done.entry, *parameters->GetRange(j), trace, start, origin, &window, items,
                                     continuing) != 0;
            if (!done.found)
                return;
        }
    });
    for (size_t i = 0; i < present; ++i) {
        const int p = static_cast<int>(probes[i]);
        const CProbeResult* trace = run->GetProbeResult(p);
        for (int j = 0; j < ranges; ++j) {
            CRiseFallResult entry;
            if (trace->IsEnabled()) {
                SSearched& done = searched[i][static_cast<size_t>(j)];
                if (!done.found)
                    return 0;
                entry = std::move(done.entry);
                if (checkAlarms && trace->GetProbeType() != kDifferenceProbeType)
                    RaiseAlarms(run, parameters, entry, items, p, j);
            }
            m_table.SetAt(static_cast<int>(i), j, entry);
        }
    }
    if (present < probes.size())
        return 0;

    if (items & (itemRiseSlope | itemFallSlope))
        CalculateSlopes(run, items, parameters, given != nullptr, probes, tableReset, checkAlarms);
    return 1;
}

int CRiseFallAnalysisResults::SearchRange(CRiseFallResult* entry, const CRiseFallRange& range,
                                          const CProbeResult* probe, const CMilliseconds& start,
                                          const CMilliseconds& origin, const CZoom* window, unsigned items,
                                          bool continuing) const
{
    if (entry == nullptr || probe == nullptr)
        return 0;
    const double low = range.GetLow();
    const double high = range.GetHigh();
    const bool riseItems = (items & (itemRiseRate | itemRiseTime)) != 0;
    const bool fallItems = (items & (itemFallRate | itemFallTime)) != 0;
    const bool peaks = (items & itemPeakAndValley) != 0;
    Points& points = entry->GetSearchPoints();

    SearchState s;
    if (continuing && !points.empty())
        s.ContinueFrom(*entry, points);

    // Readings that all lie below the range, or all above it, keep the
    // state of the first sample: its point is the only one, and without a
    // change of state neither a rise nor a fall is found, whatever the
    // turns and the highest value. The first sample is then all the search
    // takes (a continued search keeps its turns for the next part, and
    // reads on).
    // A passage wholly through the range needs readings at or below its
    // low end and at or above its high end.
    bool firstOnly = false;
    bool mayPass = true;
    double lowestReading = 0.0;
    double highestReading = 0.0;
    if (!continuing && probe->GetMeasurements() != nullptr &&
        probe->GetMeasurements()->GetReadingsRange(lowestReading, highestReading)) {
        firstOnly = highestReading < low || (lowestReading > high && lowestReading > low);
        mayPass = lowestReading <= low && highestReading >= high;
    }

    // Phase 1: where each sample lies against the range (states), and the
    // highest value with the dips and valleys before it (turns).
    const int runCount = probe->GetRunCount();
    // take(values, first, end, time, interval) for the samples first..end - 1
    // of each run in the window, the first at time, while it returns true.
    const auto forEachRun = [&](const auto& take) {
        for (int r = 0; r < runCount; ++r) {
            double* values = nullptr;
            CMilliseconds interval;
            CMilliseconds runStart;
            const int length = probe->GetRun(r, values, interval, runStart);
            long long first = 0;
            long long last = 0;
            if (length <= 0 || values == nullptr ||
                !GetSampleRangeInZoom(runStart, interval, origin, length, window, first, last))
                continue;
            const CMilliseconds time = runStart - start + CMilliseconds(first * interval.GetMilliseconds());
            if (!take(values, first, std::min(last + 1, static_cast<long long>(length)), time, interval))
                return;
        }
    };
    const auto walk = [&](bool states) {
        forEachRun([&](const double* values, long long first, long long end, CMilliseconds time,
                       const CMilliseconds& interval) {
            auto takeOneByOne = [&](long long from, long long to) {
                for (long long k = from; k < to; ++k, time += interval) {
                    const double sample = values[k];
                    if (states)
                        s.TakeState(sample, time, low, high, points);
                    if (peaks)
                        s.TakeTurns(sample, time);
                    s.TakeHighest(sample, time);
                }
            };
            // Samples from..from + count - 1 that change no state taken
            // whole, as a block is: their turns and highest value, by the
            // samples' extremes.
            auto takeWhole = [&](long long from, int count, double lowest, double highestSample,
                                 const RiseFallParts& extremes) {
                if (highestSample > s.highest)
                    s.TakeHigherSamples(values + from, count, lowest, highestSample, extremes, peaks, time,
                                        interval);
                else if (peaks)
                    s.TakeLowerSamples(values + from, count, lowest, extremes, time, interval);
                time += CMilliseconds(count * interval.GetMilliseconds());
            };
            // A block of numbers that may change the state, by its parts:
            // those that change none taken whole, the others sample by
            // sample.
            auto takeParts = [&](long long from, int count, const RiseFallParts& blockParts) {
                for (int p = 0; p * kRiseFallPart < count; ++p) {
                    const int at = p * kRiseFallPart;
                    const int n = std::min(kRiseFallPart, count - at);
                    const double partLow = blockParts.low[p];
                    const double partHigh = blockParts.high[p];
                    if (!s.StaysIn(partLow, partHigh, low, high)) {
                        takeOneByOne(from + at, from + at + n);
                        continue;
                    }
                    RiseFallParts part;
                    part.count = n;
                    part.low[0] = partLow;
                    part.high[0] = partHigh;
                    takeWhole(from + at, n, partLow, partHigh, part);
                }
            };
            // Blocks of samples that change no state are taken whole (only
            // the turns and the highest value followed through those that
            // hold a new highest value); the others by their parts, or
            // sample by sample.
            constexpr long long kBlock = kRiseFallBlock;
            RiseFallParts parts;
            long long k = first;
            if (k < end) {
                takeOneByOne(k, k + 1), ++k;
                if (firstOnly)
                    return false;
            }
            for (; k < end; k += kBlock) {
                const long long to = std::min(end, k + kBlock);
                const int count = static_cast<int>(to - k);
                double lowest = 0.0;
                double highestSample = 0.0;
                const bool numbers = peaks ? RiseFallPartedRange(values + k, count, lowest, highestSample, parts)
                                           : RiseFallBlockRange(values + k, count, lowest, highestSample);
                if (!numbers || (states && !s.StaysIn(lowest, highestSample, low, high))) {
                    if (numbers && peaks)
                        takeParts(k, count, parts);
                    else
                        takeOneByOne(k, to);
                    continue;
                }
                takeWhole(k, count, lowest, highestSample, parts);
            }
            return true;
        });
    };
    // A fresh search whose readings may pass wholly through the range looks
    // for the changes of state first: a rise and a fall that each do are
    // found from those alone, and the turns and the highest value are then
    // never needed.
    const bool states = riseItems || fallItems;
    if (states && !continuing && !firstOnly && mayPass) {
        const CMeasurements* store = probe->GetMeasurements();
        forEachRun([&](const double* values, long long first, long long end, const CMilliseconds& time,
                       const CMilliseconds& interval) {
            s.TakePlaces(values, first, end, time, interval, low, high, points, store,
                         store != nullptr ? store->IndexOf(values) : -1);
            return true;
        });
        Point entered;
        Point left;
        const bool riseFound =
            !riseItems || RiseFallFullPassage(points, CRiseFallSearch::stateBelow, CRiseFallSearch::stateAbove,
                                              entered, left);
        const bool fallFound =
            !fallItems || RiseFallFullPassage(points, CRiseFallSearch::stateAbove, CRiseFallSearch::stateBelow,
                                              entered, left);
        if (!riseFound || !fallFound)
            walk(false);
    } else {
        walk(states);
    }

    const RangeCrossing rise = riseItems ? FindRise(points, s, low, high, peaks) : RangeCrossing();
    const RangeCrossing fall = fallItems ? FindFall(points, s, low, high, peaks) : RangeCrossing();
    StoreCrossings(*entry, rise, fall);
    if (continuing)
        s.KeepIn(*entry);
    return 1;
}

CRiseFallAnalysisResults::RangeCrossing CRiseFallAnalysisResults::FindRise(const std::vector<CRiseFallSearch>& points,
                                                                           const SearchState& s, double low,
                                                                           double high, bool peaks)
{
    const Point highest{s.highest, s.highestTime};
    const size_t count = points.size();
    RangeCrossing rise;
    rise.decided =
        RiseFallFullPassage(points, CRiseFallSearch::stateBelow, CRiseFallSearch::stateAbove, rise.start, rise.end);
    if (!rise.decided) {
        // The last entry into the range from below before the peak.
        const CRiseFallSearch* entered = nullptr;
        for (size_t k = 0; k + 1 < count; ++k) {
            if (!IsPair(points, k, CRiseFallSearch::stateBelow, CRiseFallSearch::stateWithin))
                continue;
            if (points[k + 1].m_time > highest.time)
                break;
            entered = &points[k + 1];
        }
        if (entered != nullptr) {
            rise.start = At(*entered);
            rise.end = highest;
            rise.decided = true;
            rise.partial = true;
        }
    }
    if (!rise.decided) {
        for (size_t k = 0; k + 1 < count && !rise.decided; ++k) {
            if (IsPair(points, k, CRiseFallSearch::stateWithin, CRiseFallSearch::stateAbove) &&
                SameValue(points[k].m_dValue, low)) {
                rise.start = At(points[k]);
                rise.end = At(points[k + 1]);
                rise.decided = true;
            }
        }
    }
    if (!rise.decided && count == 1 && points[0].m_nState == CRiseFallSearch::stateWithin &&
        SameValue(points[0].m_dValue, low)) {
        rise.start = At(points[0]);
        rise.end = highest;
        rise.decided = true;
        rise.partial = true;
    }
    if (!rise.decided && peaks && s.dipRecorded) {
        // From the recorded dip: to the next rise above the range, else
        // to the peak.
        const auto pairAfterDip = [&](int second) -> const CRiseFallSearch* {
            const CRiseFallSearch* lastPair = nullptr;
            for (size_t k = 0; k + 1 < count; ++k) {
                if (!IsPair(points, k, CRiseFallSearch::stateWithin, second))
                    continue;
                if (points[k + 1].m_time > s.dipTime)
                    return &points[k + 1];
                lastPair = &points[k + 1];
            }
            return lastPair;
        };
        const Point dip{s.dip, s.dipTime};
        if (RiseFallCrossFromTurn(points, pairAfterDip, highest, dip, low, high, rise.end, rise.partial)) {
            rise.start = dip;
            rise.decided = true;
            rise.fromTurn = true;
        }
    }
    return rise;
}

CRiseFallAnalysisResults::RangeCrossing CRiseFallAnalysisResults::FindFall(const std::vector<CRiseFallSearch>& points,
                                                                           const SearchState& s, double low,
                                                                           double high, bool peaks)
{
    const Point highest{s.highest, s.highestTime};
    const size_t count = points.size();
    RangeCrossing fall;
    fall.decided =
        RiseFallFullPassage(points, CRiseFallSearch::stateAbove, CRiseFallSearch::stateBelow, fall.start, fall.end);
    if (!fall.decided) {
        for (size_t k = 0; k + 1 < count && !fall.decided; ++k) {
            if (IsPair(points, k, CRiseFallSearch::stateWithin, CRiseFallSearch::stateBelow) &&
                points[k + 1].m_time > highest.time) {
                fall.start = highest;
                fall.end = At(points[k + 1]);
                fall.decided = true;
                fall.partial = true;
            }
        }
    }
    if (!fall.decided && peaks && s.inValley) {
        // Into the open valley: backwards from the last change, the
        // entry into the range from above that precedes the valley.
        const auto pairBeforeValley = [&](int first) -> const CRiseFallSearch* {
            const CRiseFallSearch* met = nullptr;
            for (size_t k = count; k-- > 1;) {
                if (!IsPair(points, k - 1, first, CRiseFallSearch::stateWithin))
                    continue;
                met = &points[k];
                if (points[k].m_time < s.valleyTime)
                    break;
            }
            return met;
        };
        const Point valley{s.valley, s.valleyTime};
        if (RiseFallCrossFromTurn(points, pairBeforeValley, highest, valley, low, high, fall.start, fall.partial)) {
            fall.end = valley;
            fall.decided = true;
            fall.fromTurn = true;
        }
    }
    return fall;
}

void CRiseFallAnalysisResults::StoreCrossings(CRiseFallResult& entry, const RangeCrossing& rise,
                                              const RangeCrossing& fall)
{
    // A step without duration has no rate: it is not counted.
    const CMilliseconds none(kUnsetTime);
    const CMilliseconds riseDuration = rise.end.time - rise.start.time;
    const double riseChange = rise.end.value - rise.start.value;
    if (rise.decided && riseDuration.GetMilliseconds() > 0 && riseChange > 0.0) {
        entry.SetRiseTime(riseDuration);
        entry.SetRiseRate(riseChange / riseDuration.GetMillisecondsAsDouble());
        entry.SetRiseStartTime(rise.start.time);
        entry.SetRiseEndTime(rise.end.time);
        entry.SetRiseFromPeak(rise.fromTurn ? 1 : 0);
        entry.SetRiseFound(1);
    } else {
        entry.SetRiseTime(none);
        entry.SetRiseRate(kUnsetValue);
        entry.SetRiseStartTime(none);
        entry.SetRiseEndTime(none);
        entry.SetRiseFromPeak(0);
        entry.SetRiseFound(0);
    }
    const CMilliseconds fallDuration = fall.end.time - fall.start.time;
    const double fallChange = fall.start.value - fall.end.value;
    if (fall.decided && fallDuration.GetMilliseconds() > 0 && fallChange > 0.0) {
        entry.SetFallTime(fallDuration);
        entry.SetFallRate(-fallChange / fallDuration.GetMillisecondsAsDouble());
        entry.SetFallStartTime(fall.start.time);
        entry.SetFallEndTime(fall.end.time);
        entry.SetFallFromValley(fall.fromTurn ? 1 : 0);
        entry.SetFallFound(1);
    } else {
        entry.SetFallTime(none);
        entry.SetFallRate(kUnsetValue);
        entry.SetFallStartTime(none);
        entry.SetFallEndTime(none);
        entry.SetFallFromValley(0);
        entry.SetFallFound(0);
    }
    entry.SetRisePlusFallTime(entry.IsRiseFound() && entry.IsFallFound() ? entry.GetRiseTime() + entry.GetFallTime()
                                                                         : none);
    entry.SetPartial(rise.partial || fall.partial ? 1 : 0);
    entry.SetValid(1);
}

void CRiseFallAnalysisResults::CalculateSlopes(CVekfile* run, unsigned items,
                                               const CRiseFallAnalysisParameters* parameters, bool given,
                                               const std::vector<unsigned>& probes, bool tableReset,
                                               bool checkAlarms)
{
    // The inner analysis covers the temperature probes: its rows are this
    // table's rows only for temperature results.
    if (GetMeasurementType() != kTemperatureMeasurement)
        return;
    CSlopeAnalysis& inner = *m_pSlopeAnalysis;
    if (tableReset || inner.GetVekfile() == nullptr)
        inner.SetVekfile(run);
    auto* slopeParameters = dynamic_cast<CSlopeAnalysisParameters*>(inner.GetParameters());
    if (slopeParameters == nullptr)
        return;
    if (given) {
        slopeParameters->SetSlopePeriod(parameters->GetTimeSetting());
        slopeParameters->SetSeparateNegativePeriod(0);
    } else if (const auto* recipeSlope = dynamic_cast<const CSlopeAnalysisParameters*>(
                   FindParameters(run, CSlopeAnalysis::kType, GetMeasurementType()))) {
        recipeSlope->CopyPeriodsTo(slopeParameters);
    }

    const int rows = static_cast<int>(probes.size());
    const CZoom emptyWindow(CMilliseconds(kUnsetTime), CMilliseconds(std::numeric_limits<long long>::min() + 1), 0.0,
                            0.0);
    for (int j = 0; j < m_table.GetColumnCount(); ++j) {
        std::vector<CZoom> riseWindows(static_cast<size_t>(rows), emptyWindow);
        std::vector<CZoom> fallWindows(static_cast<size_t>(rows), emptyWindow);
        for (int i = 0; i < rows; ++i) {
            const CProbeResult* trace = run->GetProbeResult(static_cast<int>(probes[static_cast<size_t>(i)]));
            const CRiseFallResult* entry = GetResult(i, j);
            if (trace == nullptr || !trace->IsEnabled() || trace->GetMeasurementType() != kTemperatureMeasurement ||
                trace->GetProbeType() == kDifferenceProbeType || entry == nullptr ||
                !entry->IsValid())
                continue;
            if (items & itemRiseRate) {
                riseWindows[static_cast<size_t>(i)].SetStartTime(entry->GetRiseStartTime());
                riseWindows[static_cast<size_t>(i)].SetEndTime(entry->GetRiseEndTime());
            }
            if (items & itemFallRate) {
                fallWindows[static_cast<size_t>(i)].SetStartTime(entry->GetFallStartTime());
                fallWindows[static_cast<size_t>(i)].SetEndTime(entry->GetFallEndTime());
            }
        }

        struct Pass
        {
            unsigned item;
            unsigned slopeItem;
            const std::vector<CZoom>* windows;
        };
        const Pass passes[] = {{itemRiseSlope, CSlopeAnalysisResults::itemSteepestRise, &riseWindows},
                               {itemFallSlope, CSlopeAnalysisResults::itemSteepestFall, &fallWindows}};
        for (const Pass& pass : passes) {
            if (!(items & pass.item))
                continue;
            auto* slopes = dynamic_cast<CSlopeAnalysisResults*>(inner.GetResults());
            if (slopes == nullptr)
                return;
            inner.SetFlags(pass.slopeItem);
            slopes->SetProbeWindows(pass.windows);
            const int calculated = inner.Calculate();
            slopes->SetProbeWindows(nullptr);
            for (int i = 0; i < rows; ++i) {
                CRiseFallResult* entry = GetResult(i, j);
                if (entry == nullptr)
                    continue;
                const CSlopeResult* slope = calculated ? slopes->GetSlopeResult(i, 0) : nullptr;
                if (pass.item == itemRiseSlope)
                    entry->SetRiseSlope(slope != nullptr ? slope->GetSteepestRise() : kUnsetValue);
                else
                    entry->SetFallSlope(slope != nullptr ? slope->GetSteepestFall() : kUnsetValue);
                if (checkAlarms)
                    RaiseSlopeAlarms(run, parameters, *entry, pass.item,
                                     static_cast<int>(probes[static_cast<size_t>(i)]), j);
            }
        }
    }
}

bool CRiseFallAnalysisResults::CanRaiseAlarms(const CVekfile* run, const CRiseFallAnalysisParameters* parameters,
                                              int probe, int range, int& globalProbe) const
{
    if (!parameters->HasEnabledAlarm())
        return false;
    if (!parameters->GetPerRangeAlarms() && range != parameters->GetAlarmRange())
        return false;
    globalProbe = run->IsMultiLoggerRun() ? probe + run->GetProbeIndexOffset(false) : probe;
    return true;
}

namespace {

// The rules of a range that apply to the probe, with their limit: the time
// of a time rule, else the magnitude of the numeric limit.
template <class Check>
void ForEachRule(const CRiseFallAnalysisParameters* parameters, int globalProbe, int range, Check check)
{
    const bool perRange = parameters->GetPerRangeAlarms() != 0;
    for (int k = 0; k < parameters->GetAlarmParametersCount(); ++k) {
        const CAlarmParameters* rule = parameters->GetAlarmParameters(k);
        if (rule == nullptr || !rule->GetActive() || !rule->AppliesToProbe(globalProbe))
            continue;
        if (perRange && rule->GetItemIndex() != range && rule->GetItemIndex() != -1)
            continue;
        const double limit = rule->GetValueKind() == 1 ? rule->GetTimeValue().GetMillisecondsAsDouble()
                                                       : std::fabs(rule->GetDoubleValue());
        check(static_cast<unsigned>(rule->GetAlarmId()), limit);
    }
}

struct AlarmCheck
{
    unsigned id;
    int message;
    int format;
    bool set;
    bool raised;
    double measured;
    double limit;
    int above;
};

} // namespace

void CRiseFallAnalysisResults::RaiseAlarms(CVekfile* run, const CRiseFallAnalysisParameters* parameters,
                                           CRiseFallResult& entry, unsigned items, int probe, int range) const
{
    entry.ClearAlarmFlags();
    int globalProbe = probe;
    if (!CanRaiseAlarms(run, parameters, probe, range, globalProbe))
        return;
    const bool riseItems = (items & (itemRiseRate | itemRiseTime)) != 0;
    const bool fallItems = (items & (itemFallRate | itemFallTime)) != 0;

    CAlarm alarm;
    alarm.SetSource(CAlarm::sourceAnalysis);
    alarm.SetAnalysisType(CRiseFallAnalysis::kType);
    alarm.SetUnitKind(GetMeasurementType());
    alarm.m_nProbe = probe;
    alarm.m_nItemIndex = range;
    const CAnalysis* analysis = GetAnalysis();
    if (analysis != nullptr && !analysis->GetDescription().IsEmpty()) {
        alarm.SetAnalysisName(analysis->GetDescription());
        if (analysis->GetType() == kWaveSolderType)
            alarm.m_nItemIndex = -1;
    }

    const double riseRate = entry.GetRiseRate();
    const double fallRate = entry.GetFallRate();
    const bool riseRateSet = !IsUnsetValue(riseRate);
    const bool fallRateSet = !IsUnsetValue(fallRate);
    const bool riseTimeSet = IsSetTime(entry.GetRiseTime());
    const bool fallTimeSet = IsSetTime(entry.GetFallTime());
    const double riseTime = entry.GetRiseTime().GetMillisecondsAsDouble();
    const double fallTime = entry.GetFallTime().GetMillisecondsAsDouble();

    ForEachRule(parameters, globalProbe, range, [&](unsigned id, double limit) {
        const double fallMagnitude = std::fabs(fallRate);
        const AlarmCheck checks[] = {
            {alarmRiseRateAbove, msgRiseRateAbove, CAlarm::formatSlope, riseItems && riseRateSet, limit < riseRate,
             riseRate, limit, 1},
            {alarmRiseRateBelow, msgRiseRateBelow, CAlarm::formatSlope, riseItems && riseRateSet, limit > riseRate,
             riseRate, limit, 0},
            {alarmFallRateAbove, msgFallRateAbove, CAlarm::formatSlope, fallItems && fallRateSet,
             limit < fallMagnitude, -fallMagnitude, -limit, 1},
            {alarmFallRateBelow, msgFallRateBelow, CAlarm::formatSlope, fallItems && fallRateSet,
             limit > fallMagnitude, -fallMagnitude, -limit, 0},
            {alarmRiseTimeAbove, msgRiseTimeAbove, CAlarm::formatDuration, riseItems && riseTimeSet, riseTime > limit,
             riseTime, limit, 1},
            {alarmRiseTimeBelow, msgRiseTimeBelow, CAlarm::formatDuration, riseItems && riseTimeSet, riseTime < limit,
             riseTime, limit, 0},
            {alarmFallTimeAbove, msgFallTimeAbove, CAlarm::formatDuration, fallItems && fallTimeSet, fallTime > limit,
             fallTime, limit, 1},
            {alarmFallTimeBelow, msgFallTimeBelow, CAlarm::formatDuration, fallItems && fallTimeSet, fallTime < limit,
             fallTime, limit, 0},
        };
        for (const AlarmCheck& check : checks) {
            if (check.id != id || !check.set || !check.raised)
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
    });
}

void CRiseFallAnalysisResults::RaiseSlopeAlarms(CVekfile* run, const CRiseFallAnalysisParameters* parameters,
                                                CRiseFallResult& entry, unsigned item, int probe, int range) const
{
    const unsigned cleared =
        item == itemRiseSlope ? alarmRiseSlopeAbove | alarmRiseSlopeBelow : alarmFallSlopeAbove | alarmFallSlopeBelow;
    const unsigned kept = entry.GetAlarmFlags() & ~cleared;
    entry.ClearAlarmFlags();
    entry.AddAlarmFlags(kept);
    int globalProbe = probe;
    if (!CanRaiseAlarms(run, parameters, probe, range, globalProbe))
        return;

    CAlarm alarm;
    alarm.SetSource(CAlarm::sourceAnalysis);
    alarm.SetAnalysisType(CRiseFallAnalysis::kType);
    alarm.SetUnitKind(GetMeasurementType());
    alarm.SetValueFormat(CAlarm::formatSlope);
    alarm.m_nProbe = probe;
    alarm.m_nItemIndex = range;

    const double rise = entry.GetRiseSlope();
    const double fall = entry.GetFallSlope();
    const bool riseSet = item == itemRiseSlope && !IsUnsetValue(rise);
    const bool fallSet = item == itemFallSlope && !IsUnsetValue(fall);
    ForEachRule(parameters, globalProbe, range, [&](unsigned id, double limit) {
        const double fallMagnitude = std::fabs(fall);
        const AlarmCheck checks[] = {
            {alarmRiseSlopeAbove, msgRiseSlopeAbove, CAlarm::formatSlope, riseSet, limit < rise, rise, limit, 1},
            {alarmRiseSlopeBelow, msgRiseSlopeBelow, CAlarm::formatSlope, riseSet, limit > rise, rise, limit, 0},
            {alarmFallSlopeAbove, msgFallSlopeAbove, CAlarm::formatSlope, fallSet, limit < fallMagnitude,
             -fallMagnitude, -limit, 1},
            {alarmFallSlopeBelow, msgFallSlopeBelow, CAlarm::formatSlope, fallSet, limit > fallMagnitude,
             -fallMagnitude, -limit, 0},
        };
        for (const AlarmCheck& check : checks) {
            if (check.id != id || !check.set || !check.raised)
                continue;
            entry.AddAlarmFlags(check.id);
            CAlarm raised(alarm);
            raised.SetTextCode(check.message);
            raised.SetMeasuredValue(check.measured);
            raised.SetLimit(check.limit);
            raised.SetAbove(check.above);
            RaiseAlarm(run, raised);
        }
    });
}

#include "kalvix/analysis/results/maximum_minimum_analysis_results.h"
#include "kalvix/analysis/results/shared_calculations.h"

#include "kalvix/foundation/worker_pool.h"
#include "kalvix/foundation/maths/line_fit.h"
#include "kalvix/model/run/records/alarm.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/analysis/analysis.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/foundation/maths/numeric_utils.h"
#include "kalvix/foundation/maths/statistics.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/logger/measurements.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/process/zone_calculation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <tuple>
#include <vector>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr short kMaxMinType = 2;

enum MaxMinMessageId {
    msgMaximumAbove = 33000,
    msgMinimumBelow = 33001,
    msgDeviation = 33002,
    msgMaximumDeviation = 33004,
    msgMinimumDeviation = 33005,
    msgMeanAbove = 33006,
    msgMeanBelow = 33007,
    msgStandardDeviation = 33008,
    msgMaximumBelow = 33070,
    msgDeltaT = 33084,
    msgMaximumAboveAlternate = 34122
};

bool IsDifferenceProbe(const CProbeResult* probe)
{
    return probe != nullptr && probe->GetProbeType() == kDifferenceProbeType;
}

void CollectEqualRows(std::vector<int>& rows, const std::vector<double>& values, double target)
{
    for (int r = 0; r < static_cast<int>(values.size()); ++r)
        if (IsValidValue(values[static_cast<size_t>(r)]) && std::fabs(values[static_cast<size_t>(r)] - target) < kNumericTolerance)
            rows.push_back(r);
}

int ListCount(const CMaximumMinimumOverallResult* overall, const std::vector<int> CMaximumMinimumOverallResult::*list)
{
    return overall != nullptr ? static_cast<int>((overall->*list).size()) : 0;
}

int ListElement(const CMaximumMinimumOverallResult* overall, const std::vector<int> CMaximumMinimumOverallResult::*list,
                int position)
{
    if (overall == nullptr || position < 0 || position >= static_cast<int>((overall->*list).size()))
        return -1;
    return (overall->*list)[static_cast<size_t>(position)];
}

// What the scan of one probe in one window finds: the extremes with their
// times, and the first time the spread threshold is reached.
struct MaxMinWindowScan
{
    bool wantMaximum = false;
    bool wantMinimum = false;
    bool searchThreshold = false;
    bool skipInvalid = false;
    double threshold = 0.0;
    double maximum = -kLargestDouble;
    double minimum = kLargestDouble;
    long long timeOfMaximum = 0;
    long long timeOfMinimum = 0;
    bool maximumFound = false;
    bool minimumFound = false;
    bool thresholdReached = false;
    long long thresholdTime = 0;
    // Of the valid values kept, in the order kept: their sum (in four lanes
    // of every fourth value, added up at the end) and count; and for the mode
    // and the deviations' scale, whether a NaN is among them and the lowest
    // and highest of the others (the first of equal ones).
    double keptSums[4] = {0.0, 0.0, 0.0, 0.0};
    int keptCount = 0;
    bool keptNaN = false;
    double keptLowest = std::numeric_limits<double>::infinity();
    double keptHighest = -std::numeric_limits<double>::infinity();
};

// The first valid value of values equal to zero, for a lowest or highest
// value of zero: which of -0 and 0 came first.
double MaxMinFirstZero(const double* values, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        if (values[i] == 0.0)
            return values[i];
    return 0.0;
}

// The highest and lowest of every value of a stretch (invalid ones too; a
// NaN never wins) beyond those given, as MaxMinFindBothExtremes finds them:
// the first index of each (-1 when none lies beyond).
struct MaxMinStretchExtremes
{
    double highest;
    double lowest;
    long long atHighest = -1;
    long long atLowest = -1;
};

long long MaxMinFirstEqual(const double* values, long long from, long long end, double value);

// What the reading of whole groups of four kept values in registers leaves
// for the value-by-value reading of the rest: each lane's sum, valid count
// and range, whether a NaN was among them, the next value to read, the
// values whose extremes the blocks took, and those of them read as numbers
// only (all valid).
struct MaxMinKeptLanes
{
    double sums[4];
    long long valid[4] = {0, 0, 0, 0};
    double lows[4];
    double highs[4];
    bool nan = false;
    std::size_t next = 0;
    std::size_t extremesDone = 0;
    std::size_t numbersOnly = 0;
};

// The extremes of a block of 256 values (from up to to) beyond those so far,
// from its lanes' ones: the block's own, at the first value equal to it.
void MaxMinTakeBlockExtremes(MaxMinStretchExtremes& extremes, const double* values, std::size_t from, std::size_t to,
                             const double (&highs)[4], const double (&lows)[4])
{
    const double blockHighest = std::max(std::max(highs[0], highs[1]), std::max(highs[2], highs[3]));
    const double blockLowest = std::min(std::min(lows[0], lows[1]), std::min(lows[2], lows[3]));
    if (blockHighest > extremes.highest) {
        extremes.atHighest =
            MaxMinFirstEqual(values, static_cast<long long>(from), static_cast<long long>(to), blockHighest);
        extremes.highest = values[extremes.atHighest];
    }
    if (blockLowest < extremes.lowest) {
        extremes.atLowest =
            MaxMinFirstEqual(values, static_cast<long long>(from), static_cast<long long>(to), blockLowest);
        extremes.lowest = values[extremes.atLowest];
    }
}

constexpr std::size_t kMaxMinBlock = 256;

#if defined(__SSE2__)
// The whole groups of four in SSE2 registers: lanes 0 and 1 in the first
// register of each pair, 2 and 3 in the second. A value is valid when below
// kUnsetInvalid in magnitude or a NaN; an invalid one adds -0 and stands at
// the far end of the range, a NaN compares false and leaves the range as it
// is.
void MaxMinAddKeptNarrow(MaxMinKeptLanes& lanes, const double* values, std::size_t count,
                         MaxMinStretchExtremes* extremes)
{
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    const __m128d magnitude = _mm_castsi128_pd(_mm_set1_epi64x(0x7FFFFFFFFFFFFFFFLL));
    const __m128d limit = _mm_set1_pd(kUnsetInvalid);
    const __m128d negativeZero = _mm_set1_pd(-0.0);
    const __m128d up = _mm_set1_pd(kInfinity);
    const __m128d down = _mm_set1_pd(-kInfinity);
    __m128d sum[2] = {_mm_loadu_pd(lanes.sums), _mm_loadu_pd(lanes.sums + 2)};
    __m128d low[2] = {up, up};
    __m128d high[2] = {down, down};
    __m128i counted[2] = {_mm_setzero_si128(), _mm_setzero_si128()};
    __m128d nans = _mm_setzero_pd();
    // Two values into the lanes of register pair h.
    auto addTwo = [&](int h, __m128d v) {
        const __m128d number = _mm_cmplt_pd(_mm_and_pd(v, magnitude), limit);
        const __m128d notNumber = _mm_cmpunord_pd(v, v);
        const __m128d ok = _mm_or_pd(number, notNumber);
        sum[h] = _mm_add_pd(sum[h], _mm_or_pd(_mm_and_pd(ok, v), _mm_andnot_pd(ok, negativeZero)));
        counted[h] = _mm_sub_epi64(counted[h], _mm_castpd_si128(ok));
        low[h] = _mm_min_pd(_mm_or_pd(_mm_and_pd(ok, v), _mm_andnot_pd(ok, up)), low[h]);
        high[h] = _mm_max_pd(_mm_or_pd(_mm_and_pd(ok, v), _mm_andnot_pd(ok, down)), high[h]);
        nans = _mm_or_pd(nans, notNumber);
    };
    std::size_t i = 0;
    const std::size_t whole = count & ~std::size_t{3};
    if (extremes != nullptr)
        lanes.extremesDone = whole;
    for (std::size_t from = 0; extremes != nullptr && from < whole; from += kMaxMinBlock) {
        const std::size_t to = std::min(whole, from + kMaxMinBlock);
        __m128d blockHigh[2] = {_mm_set1_pd(extremes->highest), _mm_set1_pd(extremes->highest)};
        __m128d blockLow[2] = {_mm_set1_pd(extremes->lowest), _mm_set1_pd(extremes->lowest)};
        // Most blocks hold numbers only: they are read without telling
        // valid values from others, which leaves the lanes as the full
        // reading below would; a block with another value is read again
        // that way.
        const __m128d sumBefore[2] = {sum[0], sum[1]};
        const __m128d lowBefore[2] = {low[0], low[1]};
        const __m128d highBefore[2] = {high[0], high[1]};
        __m128d other = _mm_setzero_pd();
        for (; i < to; i += 4) {
            for (int h = 0; h < 2; ++h) {
                const __m128d v = _mm_loadu_pd(values + i + 2 * h);
                other = _mm_or_pd(other, _mm_cmpnlt_pd(_mm_and_pd(v, magnitude), limit));
                sum[h] = _mm_add_pd(sum[h], v);
                low[h] = _mm_min_pd(v, low[h]);
                high[h] = _mm_max_pd(v, high[h]);
            }
        }
        if (_mm_movemask_pd(other) == 0) {
            // The lanes' range is the block's beside the stretch's values
            // before it, none of which lies beyond the extremes given: it
            // lies beyond them only where a value of the block does, and is
            // then the block's own extreme (to the sign of a zero, which the
            // first equal value settles).
            lanes.numbersOnly += to - from;
            for (int h = 0; h < 2; ++h) {
                blockHigh[h] = high[h];
                blockLow[h] = low[h];
            }
        } else {
            i = from;
            for (int h = 0; h < 2; ++h) {
                sum[h] = sumBefore[h];
                low[h] = lowBefore[h];
                high[h] = highBefore[h];
            }
        }
        for (; i < to; i += 4) {
            for (int h = 0; h < 2; ++h) {
                const __m128d v = _mm_loadu_pd(values + i + 2 * h);
                blockHigh[h] = _mm_max_pd(v, blockHigh[h]);
                blockLow[h] = _mm_min_pd(v, blockLow[h]);
                addTwo(h, v);
            }
        }
        double highs[4];
        double lows[4];
        _mm_storeu_pd(highs, blockHigh[0]);
        _mm_storeu_pd(highs + 2, blockHigh[1]);
        _mm_storeu_pd(lows, blockLow[0]);
        _mm_storeu_pd(lows + 2, blockLow[1]);
        MaxMinTakeBlockExtremes(*extremes, values, from, to, highs, lows);
    }
    for (; i + 4 <= count; i += 4) {
        for (int h = 0; h < 2; ++h)
            addTwo(h, _mm_loadu_pd(values + i + 2 * h));
    }
    _mm_storeu_pd(lanes.sums, sum[0]);
    _mm_storeu_pd(lanes.sums + 2, sum[1]);
    _mm_storeu_pd(lanes.lows, low[0]);
    _mm_storeu_pd(lanes.lows + 2, low[1]);
    _mm_storeu_pd(lanes.highs, high[0]);
    _mm_storeu_pd(lanes.highs + 2, high[1]);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes.valid), counted[0]);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes.valid + 2), counted[1]);
    lanes.nan = _mm_movemask_pd(nans) != 0;
    lanes.next = i;
}
#endif

#if defined(__x86_64__) && defined(__GNUC__)
// MaxMinAddKeptNarrow for processors with AVX2 (checked when the program
// runs): one register holds the four lanes, each taking the same values with
// the same operations in the same order (no fused multiply-add).
__attribute__((target("avx2"), optimize("fp-contract=off"))) void
MaxMinAddKeptWide(MaxMinKeptLanes& lanes, const double* values, std::size_t count, MaxMinStretchExtremes* extremes)
{
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    const __m256d magnitude = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7FFFFFFFFFFFFFFFLL));
    const __m256d limit = _mm256_set1_pd(kUnsetInvalid);
    const __m256d negativeZero = _mm256_set1_pd(-0.0);
    const __m256d up = _mm256_set1_pd(kInfinity);
    const __m256d down = _mm256_set1_pd(-kInfinity);
    __m256d sum = _mm256_loadu_pd(lanes.sums);
    __m256d low = up;
    __m256d high = down;
    __m256i counted = _mm256_setzero_si256();
    __m256d nans = _mm256_setzero_pd();
    std::size_t i = 0;
    const std::size_t whole = count & ~std::size_t{3};
    // Four values into the lanes, as MaxMinAddKeptNarrow adds two.
    const auto addFour = [&](__m256d v) __attribute__((always_inline)) {
        const __m256d number = _mm256_cmp_pd(_mm256_and_pd(v, magnitude), limit, _CMP_LT_OQ);
        const __m256d notNumber = _mm256_cmp_pd(v, v, _CMP_UNORD_Q);
        const __m256d ok = _mm256_or_pd(number, notNumber);
        sum = _mm256_add_pd(sum, _mm256_or_pd(_mm256_and_pd(ok, v), _mm256_andnot_pd(ok, negativeZero)));
        counted = _mm256_sub_epi64(counted, _mm256_castpd_si256(ok));
        low = _mm256_min_pd(_mm256_or_pd(_mm256_and_pd(ok, v), _mm256_andnot_pd(ok, up)), low);
        high = _mm256_max_pd(_mm256_or_pd(_mm256_and_pd(ok, v), _mm256_andnot_pd(ok, down)), high);
        nans = _mm256_or_pd(nans, notNumber);
    };
    // MaxMinFirstEqual eight values at a time: the blocks hold whole groups
    // of four, and the value is in the block.
    const auto firstEqual = [values](long long at, long long end, double value) __attribute__((always_inline)) {
        const __m256d wanted = _mm256_set1_pd(value);
        for (; at + 8 <= end; at += 8) {
            const int first = _mm256_movemask_pd(_mm256_cmp_pd(_mm256_loadu_pd(values + at), wanted, _CMP_EQ_OQ));
            const int second =
                _mm256_movemask_pd(_mm256_cmp_pd(_mm256_loadu_pd(values + at + 4), wanted, _CMP_EQ_OQ));
            if ((first | second) != 0)
                return at + __builtin_ctz(static_cast<unsigned>(first | (second << 4)));
        }
        while (values[at] != value)
            ++at;
        return at;
    };
    if (extremes != nullptr)
        lanes.extremesDone = whole;
    // The first values of the last blocks holding a new highest and lowest
    // value.
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::size_t highestFrom = kNone;
    std::size_t lowestFrom = kNone;
    for (std::size_t from = 0; extremes != nullptr && from < whole; from += kMaxMinBlock) {
        const std::size_t to = std::min(whole, from + kMaxMinBlock);
        __m256d blockHigh = _mm256_set1_pd(extremes->highest);
        __m256d blockLow = _mm256_set1_pd(extremes->lowest);
        const __m256d sumBefore = sum;
        const __m256d lowBefore = low;
        const __m256d highBefore = high;
        __m256d other = _mm256_setzero_pd();
        for (; i < to; i += 4) {
            const __m256d v = _mm256_loadu_pd(values + i);
            other = _mm256_or_pd(other, _mm256_cmp_pd(_mm256_and_pd(v, magnitude), limit, _CMP_NLT_UQ));
            sum = _mm256_add_pd(sum, v);
            low = _mm256_min_pd(v, low);
            high = _mm256_max_pd(v, high);
        }
        if (_mm256_movemask_pd(other) == 0) {
            lanes.numbersOnly += to - from;
            blockHigh = high;
            blockLow = low;
        } else {
            i = from;
            sum = sumBefore;
            low = lowBefore;
            high = highBefore;
        }
        for (; i < to; i += 4) {
            const __m256d v = _mm256_loadu_pd(values + i);
            blockHigh = _mm256_max_pd(v, blockHigh);
            blockLow = _mm256_min_pd(v, blockLow);
            addFour(v);
        }
        double highs[4];
        double lows[4];
        _mm256_storeu_pd(highs, blockHigh);
        _mm256_storeu_pd(lows, blockLow);
        // As MaxMinTakeBlockExtremes, the search left for the last block
        // that holds a new extreme: the blocks before it hold none of its
        // value, and the extremes' values compare as the samples' do.
        const double blockHighest = std::max(std::max(highs[0], highs[1]), std::max(highs[2], highs[3]));
        const double blockLowest = std::min(std::min(lows[0], lows[1]), std::min(lows[2], lows[3]));
        if (blockHighest > extremes->highest) {
            highestFrom = from;
            extremes->highest = blockHighest;
        }
        if (blockLowest < extremes->lowest) {
            lowestFrom = from;
            extremes->lowest = blockLowest;
        }
    }
    const auto settle = [&](std::size_t from, double& extreme, long long& at) {
        if (from == kNone)
            return;
        const std::size_t to = std::min(whole, from + kMaxMinBlock);
        at = firstEqual(static_cast<long long>(from), static_cast<long long>(to), extreme);
        extreme = values[at];
    };
    if (extremes != nullptr) {
        settle(highestFrom, extremes->highest, extremes->atHighest);
        settle(lowestFrom, extremes->lowest, extremes->atLowest);
    }
    for (; i + 4 <= count; i += 4)
        addFour(_mm256_loadu_pd(values + i));
    _mm256_storeu_pd(lanes.sums, sum);
    _mm256_storeu_pd(lanes.lows, low);
    _mm256_storeu_pd(lanes.highs, high);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(lanes.valid), counted);
    lanes.nan = _mm256_movemask_pd(nans) != 0;
    lanes.next = i;
}

// Asked while the program starts, perhaps before the compiler's own start-up
// code has looked at the processor: hence the explicit look.
const bool kMaxMinWide = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();
#endif

// Adds the kept values' valid ones to the scan's sums, count, range and NaN
// flag. Four lanes take every fourth value each, so that no sum, count or
// extreme waits on the one before it; the lanes' extremes are those of the
// values in their order (the first of equal ones), since only -0 and 0 are
// equal yet told apart and those are looked for again. With extremes given,
// the values are the stretch's, and its extremes are found in the same read
// (in blocks of 256 values, as MaxMinFindBothExtremes takes them).
void MaxMinAddKept(MaxMinWindowScan& scan, const double* values, std::size_t count,
                   MaxMinStretchExtremes* extremes = nullptr)
{
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    MaxMinKeptLanes lanes{{scan.keptSums[0], scan.keptSums[1], scan.keptSums[2], scan.keptSums[3]},
                          {0, 0, 0, 0},
                          {kInfinity, kInfinity, kInfinity, kInfinity},
                          {-kInfinity, -kInfinity, -kInfinity, -kInfinity}};
#if defined(__x86_64__) && defined(__GNUC__)
    if (kMaxMinWide)
        MaxMinAddKeptWide(lanes, values, count, extremes);
    else
#endif
    {
#if defined(__SSE2__)
        MaxMinAddKeptNarrow(lanes, values, count, extremes);
#endif
    }
    double (&sums)[4] = lanes.sums;
    long long (&valid)[4] = lanes.valid;
    double (&lows)[4] = lanes.lows;
    double (&highs)[4] = lanes.highs;
    bool& nan = lanes.nan;
    std::size_t i = lanes.next;
    const std::size_t extremesDone = lanes.extremesDone;
    const std::size_t numbersOnly = lanes.numbersOnly;
    auto add = [&](std::size_t lane, double value) {
        // An invalid value adds -0, which leaves every sum as it is.
        const bool ok = IsValidValue(value);
        sums[lane] += ok ? value : -0.0;
        valid[lane] += ok ? 1 : 0;
        // A NaN takes no part in the range.
        lows[lane] = ok && value < lows[lane] ? value : lows[lane];
        highs[lane] = ok && value > highs[lane] ? value : highs[lane];
        nan = nan || value != value;
    };
    for (; i + 4 <= count; i += 4) {
        add(0, values[i]);
        add(1, values[i + 1]);
        add(2, values[i + 2]);
        add(3, values[i + 3]);
    }
    for (std::size_t lane = 0; i < count; ++i, ++lane)
        add(lane, values[i]);
    if (extremes != nullptr) {
        // The values no block took (all of them without SSE2), one by one.
        for (std::size_t j = extremesDone; j < count; ++j) {
            if (values[j] > extremes->highest) {
                extremes->highest = values[j];
                extremes->atHighest = static_cast<long long>(j);
            }
            if (values[j] < extremes->lowest) {
                extremes->lowest = values[j];
                extremes->atLowest = static_cast<long long>(j);
            }
        }
    }
    // The lanes' lowest and highest values, the first lane's on a tie: only
    // -0 and 0 are equal and told apart, and the first of those is looked
    // for again.
    double lowest = lows[0];
    double highest = highs[0];
    for (int lane = 1; lane < 4; ++lane) {
        lowest = lows[lane] < lowest ? lows[lane] : lowest;
        highest = highs[lane] > highest ? highs[lane] : highest;
    }
    if (lowest == 0.0)
        lowest = MaxMinFirstZero(values, count);
    if (highest == 0.0)
        highest = MaxMinFirstZero(values, count);
    for (int lane = 0; lane < 4; ++lane)
        scan.keptSums[lane] = sums[lane];
    scan.keptCount += static_cast<int>(valid[0] + valid[1] + valid[2] + valid[3] + static_cast<long long>(numbersOnly));
    // The values before these come first among equal ones.
    scan.keptLowest = lowest < scan.keptLowest ? lowest : scan.keptLowest;
    scan.keptHighest = highest > scan.keptHighest ? highest : scan.keptHighest;
    scan.keptNaN = scan.keptNaN || nan;
}

// The first index of first..last holding the highest (Highest) or lowest
// value beyond the given extreme, else -1; invalid values are stepped over
// when SkipInvalid.
// The highest (Highest) or lowest value of a block, in four lanes; a NaN
// never wins.
template <bool Highest>
double MaxMinBlockExtreme(const double* values, long long count, double start)
{
    double e0 = start;
    double e1 = start;
    double e2 = start;
    double e3 = start;
    long long i = 0;
    for (; i + 4 <= count; i += 4) {
        e0 = (Highest ? values[i] > e0 : values[i] < e0) ? values[i] : e0;
        e1 = (Highest ? values[i + 1] > e1 : values[i + 1] < e1) ? values[i + 1] : e1;
        e2 = (Highest ? values[i + 2] > e2 : values[i + 2] < e2) ? values[i + 2] : e2;
        e3 = (Highest ? values[i + 3] > e3 : values[i + 3] < e3) ? values[i + 3] : e3;
    }
    for (; i < count; ++i)
        e0 = (Highest ? values[i] > e0 : values[i] < e0) ? values[i] : e0;
    e0 = (Highest ? e1 > e0 : e1 < e0) ? e1 : e0;
    e2 = (Highest ? e3 > e2 : e3 < e2) ? e3 : e2;
    return (Highest ? e2 > e0 : e2 < e0) ? e2 : e0;
}

// The first index of a block (from up to end) holding the value; the value
// is in the block. A block whose extreme rises past the one before (every
// block of a rising trace) is searched four values at a time.
long long MaxMinFirstEqual(const double* values, long long from, long long end, double value)
{
    long long i = from;
#if defined(__SSE2__)
    const __m128d wanted = _mm_set1_pd(value);
    for (; i + 4 <= end; i += 4) {
        const int low = _mm_movemask_pd(_mm_cmpeq_pd(_mm_loadu_pd(values + i), wanted));
        const int high = _mm_movemask_pd(_mm_cmpeq_pd(_mm_loadu_pd(values + i + 2), wanted));
        if ((low | high) != 0)
            return i + __builtin_ctz(static_cast<unsigned>(low | (high << 2)));
    }
#endif
    (void)end;
    while (values[i] != value)
        ++i;
    return i;
}

// Both extremes of first..last in one read of the values: what
// MaxMinFindExtreme gives for each (atHighest and atLowest -1 when nothing
// lies beyond the extreme given).
void MaxMinFindBothExtremes(const double* values, long long first, long long last, double& highest,
                            long long& atHighest, double& lowest, long long& atLowest)
{
    constexpr long long kBlock = 256;
    atHighest = -1;
    atLowest = -1;
    for (long long from = first; from <= last; from += kBlock) {
        const long long count = std::min(last, from + kBlock - 1) - from + 1;
        const double* block = values + from;
        double h0 = highest, h1 = highest, h2 = highest, h3 = highest;
        double l0 = lowest, l1 = lowest, l2 = lowest, l3 = lowest;
        long long i = 0;
#if defined(__SSE2__)
        {
            // The four lanes in two registers, each lane as below.
            __m128d high[2] = {_mm_set1_pd(highest), _mm_set1_pd(highest)};
            __m128d low[2] = {_mm_set1_pd(lowest), _mm_set1_pd(lowest)};
            for (; i + 4 <= count; i += 4) {
                for (int h = 0; h < 2; ++h) {
                    const __m128d v = _mm_loadu_pd(block + i + 2 * h);
                    high[h] = _mm_max_pd(v, high[h]);
                    low[h] = _mm_min_pd(v, low[h]);
                }
            }
            double lanes[4];
            _mm_storeu_pd(lanes, high[0]);
            _mm_storeu_pd(lanes + 2, high[1]);
            h0 = lanes[0];
            h1 = lanes[1];
            h2 = lanes[2];
            h3 = lanes[3];
            _mm_storeu_pd(lanes, low[0]);
            _mm_storeu_pd(lanes + 2, low[1]);
            l0 = lanes[0];
            l1 = lanes[1];
            l2 = lanes[2];
            l3 = lanes[3];
        }
#endif
        for (; i + 4 <= count; i += 4) {
            h0 = block[i] > h0 ? block[i] : h0;
            h1 = block[i + 1] > h1 ? block[i + 1] : h1;
            h2 = block[i + 2] > h2 ? block[i + 2] : h2;
            h3 = block[i + 3] > h3 ? block[i + 3] : h3;
            l0 = block[i] < l0 ? block[i] : l0;
            l1 = block[i + 1] < l1 ? block[i + 1] : l1;
            l2 = block[i + 2] < l2 ? block[i + 2] : l2;
            l3 = block[i + 3] < l3 ? block[i + 3] : l3;
        }
        for (; i < count; ++i) {
            h0 = block[i] > h0 ? block[i] : h0;
            l0 = block[i] < l0 ? block[i] : l0;
        }
        h0 = h1 > h0 ? h1 : h0;
        h2 = h3 > h2 ? h3 : h2;
        h0 = h2 > h0 ? h2 : h0;
        l0 = l1 < l0 ? l1 : l0;
        l2 = l3 < l2 ? l3 : l2;
        l0 = l2 < l0 ? l2 : l0;
        if (h0 > highest) {
            atHighest = MaxMinFirstEqual(values, from, from + count, h0);
            highest = values[atHighest];
        }
        if (l0 < lowest) {
            atLowest = MaxMinFirstEqual(values, from, from + count, l0);
            lowest = values[atLowest];
        }
    }
}

template <bool Highest, bool SkipInvalid>
long long MaxMinFindExtreme(const double* values, long long first, long long last, double& extreme)
{
    long long at = -1;
    double best = extreme;
    if (!SkipInvalid) {
        // A block holding a value beyond the extreme so far gives its own
        // extreme at the first value equal to it, which is where a scan value
        // by value would settle.
        constexpr long long kBlock = 256;
        for (long long from = first; from <= last; from += kBlock) {
            const long long to = std::min(last, from + kBlock - 1);
            const double blockBest = MaxMinBlockExtreme<Highest>(values + from, to - from + 1, best);
            if (!(Highest ? blockBest > best : blockBest < best))
                continue;
            at = MaxMinFirstEqual(values, from, to + 1, blockBest);
            best = values[at];
        }
        extreme = best;
        return at;
    }
    for (long long i = first; i <= last; ++i) {
        const double value = values[i];
        if (SkipInvalid && !IsValidValue(value))
            continue;
        if (Highest ? value > best : value < best) {
            best = value;
            at = i;
        }
    }
    extreme = best;
    return at;
}

template <bool Highest>
long long MaxMinFindExtreme(const double* values, long long first, long long last, double& extreme,
                            bool skipInvalid)
{
    return skipInvalid ? MaxMinFindExtreme<Highest, true>(values, first, last, extreme)
                       : MaxMinFindExtreme<Highest, false>(values, first, last, extreme);
}

// The values a window keeps for its statistics, in the order kept: where
// they are stored while they are one stretch of a probe's values, gathered
// into the buffer (at most limit of them) only once they are not.
struct MaxMinKept
{
    std::vector<double>& buffer;
    std::size_t limit = 0;
    const double* stored = nullptr;
    std::size_t storedCount = 0;
    bool gathered = false;

    const double* Data() const { return gathered ? buffer.data() : stored; }
    std::size_t Size() const { return gathered ? buffer.size() : storedCount; }
    void Clear()
    {
        buffer.clear();
        stored = nullptr;
        storedCount = 0;
        gathered = false;
    }
    void Gather()
    {
        if (gathered)
            return;
        buffer.clear();
        buffer.reserve(limit);
        buffer.insert(buffer.end(), stored, stored + storedCount);
        gathered = true;
    }
};

// The samples first..last of one run (time of sample i: base + i * step):
// the extremes, the threshold and the values kept for the statistics (at
// most kept.limit of them).
void ScanMaxMinStretch(MaxMinWindowScan& scan, const double* values, long long first, long long last,
                       long long base, long long step, MaxMinKept& kept)
{
    if (first > last)
        return;
    // A stretch of valid values only is read as for a probe that skips
    // none: skipping would leave every value where it is.
    const bool skipInvalid =
        scan.skipInvalid && !AreAllValid(values + first, static_cast<int>(last - first + 1));
    const bool both = scan.wantMaximum && scan.wantMinimum && !skipInvalid;
    const auto available = static_cast<std::size_t>(last - first + 1);
    bool extremesTaken = false;
    if (kept.Size() < kept.limit) {
        const std::size_t from = kept.Size();
        if (!skipInvalid) {
            const std::size_t room = kept.limit - from;
            const std::size_t take = std::min(room, available);
            if (!kept.gathered && (kept.storedCount == 0 || kept.stored + kept.storedCount == values + first)) {
                // The stretch follows the values kept so far where they lie.
                if (kept.storedCount == 0)
                    kept.stored = values + first;
                kept.storedCount += take;
            } else {
                kept.Gather();
                kept.buffer.insert(kept.buffer.end(), values + first, values + first + take);
            }
        } else {
            kept.Gather();
            for (long long i = first; i <= last && kept.buffer.size() < kept.limit; ++i)
                if (IsValidValue(values[i]))
                    kept.buffer.push_back(values[i]);
        }
        if (both && kept.Size() - from == available) {
            // The kept values are the stretch's: its extremes are found in
            // the same read.
            MaxMinStretchExtremes extremes{scan.maximum, scan.minimum};
            MaxMinAddKept(scan, kept.Data() + from, available, &extremes);
            scan.maximum = extremes.highest;
            scan.minimum = extremes.lowest;
            if (extremes.atHighest >= 0) {
                scan.timeOfMaximum = base + (first + extremes.atHighest) * step;
                scan.maximumFound = true;
            }
            if (extremes.atLowest >= 0) {
                scan.timeOfMinimum = base + (first + extremes.atLowest) * step;
                scan.minimumFound = true;
            }
            extremesTaken = true;
        } else {
            MaxMinAddKept(scan, kept.Data() + from, kept.Size() - from);
        }
    }
    if (both && !extremesTaken) {
        long long atHighest = -1;
        long long atLowest = -1;
        MaxMinFindBothExtremes(values, first, last, scan.maximum, atHighest, scan.minimum, atLowest);
        if (atHighest >= 0) {
            scan.timeOfMaximum = base + atHighest * step;
            scan.maximumFound = true;
        }
        if (atLowest >= 0) {
            scan.timeOfMinimum = base + atLowest * step;
            scan.minimumFound = true;
        }
    }
    if (scan.wantMaximum && !both) {
        const long long at = MaxMinFindExtreme<true>(values, first, last, scan.maximum, skipInvalid);
        if (at >= 0) {
            scan.timeOfMaximum = base + at * step;
            scan.maximumFound = true;
        }
    }
    if (scan.wantMinimum && !both) {
        const long long at = MaxMinFindExtreme<false>(values, first, last, scan.minimum, skipInvalid);
        if (at >= 0) {
            scan.timeOfMinimum = base + at * step;
            scan.minimumFound = true;
        }
    }
    if (scan.searchThreshold && !scan.thresholdReached) {
        for (long long i = first; i <= last; ++i) {
            const double value = values[i];
            if (skipInvalid && !IsValidValue(value))
                continue;
            if (value >= scan.threshold) {
                scan.thresholdReached = true;
                scan.thresholdTime = base + i * step;
                break;
            }
        }
    }
}

// As ScanMaxMinStretch, a stretch at a time that stays in the caches while
// its values are copied, summed and searched: every step carries what the
// ones before found, so the results are those of one stretch.
void ScanMaxMinPart(MaxMinWindowScan& scan, const double* values, long long first, long long last, long long base,
                    long long step, MaxMinKept& kept)
{
    constexpr long long kStretch = 8192;
    for (long long from = first; from <= last; from += kStretch)
        ScanMaxMinStretch(scan, values, from, std::min(last, from + kStretch - 1), base, step, kept);
}

// The mean of the valid values kept (what ComputeMean gives), from the sum
// taken while they were kept.
bool MaxMinMean(const MaxMinWindowScan& scan, double& mean)
{
    if (scan.keptCount == 0)
        return false;
    mean = ((scan.keptSums[0] + scan.keptSums[1]) + (scan.keptSums[2] + scan.keptSums[3])) / scan.keptCount;
    return true;
}

// The mean of the valid values and the scale of their deviations from it
// (the largest one) as ComputeStdDevAndMean takes them: false when there is
// no standard deviation, a scale of 0 when it is 0.
bool MaxMinDeviationScale(const MaxMinWindowScan& scan, std::size_t size, double& mean, double& scale)
{
    if (size < 2 || !MaxMinMean(scan, mean))
        return false;
    // Subtracting the mean keeps the order, so the largest deviation is the
    // largest value's (with a NaN among the values the mean is one too).
    scale = scan.keptHighest - mean;
    if (IsEqualDouble(scale, 0.0, true)) {
        scale = 0.0;
        return true;
    }
    return IsValidValue(scale);
}

// The scaled deviations' sums of one window's kept values (they lie where
// they are stored), left for after the rows' scans so that several windows'
// sums are taken side by side: each sum waits on the one before it, and
// those of different windows do not. deferred: the entry's mean and
// standard deviation wait for them.
struct MaxMinDeviationSums
{
    bool deferred = false;
    const double* values = nullptr;
    std::size_t count = 0;
    double mean = 0.0;
    double scale = 0.0;
    double s1 = 0.0;
    double s2 = 0.0;
    long long k = 0;
};

// The sums of one window's values from value `from` on, value by value as
// MaxMinStandardDeviation takes them.
void MaxMinAddDeviations(MaxMinDeviationSums& sums, std::size_t from)
{
    const double factor = 1.0 / sums.scale;
    double s1 = sums.s1;
    double s2 = sums.s2;
    long long k = sums.k;
    for (std::size_t i = from; i < sums.count; ++i) {
        const double value = sums.values[i];
        if (!IsValidValue(value))
            continue;
        const double scaled = (value - sums.mean) * factor;
        s1 += scaled;
        s2 += scaled * scaled;
        ++k;
    }
    sums.s1 = s1;
    sums.s2 = s2;
    sums.k = k;
}

// The sample standard deviation and mean of the valid values, computed as
// ComputeStdDevAndMean does (deviations from the mean scaled by the largest
// one), with the same result to the last bit but in two passes and no
// copies. sums, when taken, hold the scaled deviations' sums already.
bool MaxMinStandardDeviation(const MaxMinWindowScan& scan, std::span<const double> values, double& deviation,
                             double& mean, const ModeSideSums& sums)
{
    double scale = 0.0;
    if (!MaxMinDeviationScale(scan, values.size(), mean, scale))
        return false;
    if (scale == 0.0) {
        deviation = 0.0;
        return true;
    }
    if (sums.taken)
        return SigmaFromScaledSums(scan.keptCount, sums.sum, sums.sumOfSquares, scale, &deviation);
    MaxMinDeviationSums own;
    own.values = values.data();
    own.count = values.size();
    own.mean = mean;
    own.scale = scale;
    MaxMinAddDeviations(own, 0);
    return SigmaFromScaledSums(own.k, own.s1, own.s2, scale, &deviation);
}

#if defined(__x86_64__) && defined(__GNUC__)
// The first `common` values of four windows, a lane each, for processors
// with AVX2: each lane's sums take its values in their order with the same
// operations (no fused multiply-add), an invalid value adding -0, which
// leaves a sum as it is.
__attribute__((target("avx2"), optimize("fp-contract=off"))) void
MaxMinAddDeviationsOfFour(MaxMinDeviationSums* const (&four)[4], std::size_t common)
{
    const __m256d magnitude = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7FFFFFFFFFFFFFFFLL));
    const __m256d limit = _mm256_set1_pd(kUnsetInvalid);
    const __m256d negativeZero = _mm256_set1_pd(-0.0);
    const __m256d mean = _mm256_setr_pd(four[0]->mean, four[1]->mean, four[2]->mean, four[3]->mean);
    const __m256d factor = _mm256_setr_pd(1.0 / four[0]->scale, 1.0 / four[1]->scale, 1.0 / four[2]->scale,
                                          1.0 / four[3]->scale);
    __m256d s1 = _mm256_setr_pd(four[0]->s1, four[1]->s1, four[2]->s1, four[3]->s1);
    __m256d s2 = _mm256_setr_pd(four[0]->s2, four[1]->s2, four[2]->s2, four[3]->s2);
    __m256i k = _mm256_setzero_si256();
    const double* const v0 = four[0]->values;
    const double* const v1 = four[1]->values;
    const double* const v2 = four[2]->values;
    const double* const v3 = four[3]->values;
    const auto add = [&](__m256d v) __attribute__((always_inline)) {
        // Valid: below kUnsetInvalid in magnitude, or a NaN.
        const __m256d ok = _mm256_cmp_pd(_mm256_and_pd(v, magnitude), limit, _CMP_NGE_UQ);
        const __m256d scaled = _mm256_mul_pd(_mm256_sub_pd(v, mean), factor);
        s1 = _mm256_add_pd(s1, _mm256_blendv_pd(negativeZero, scaled, ok));
        s2 = _mm256_add_pd(s2, _mm256_blendv_pd(negativeZero, _mm256_mul_pd(scaled, scaled), ok));
        k = _mm256_sub_epi64(k, _mm256_castpd_si256(ok));
    };
    std::size_t i = 0;
    for (; i + 4 <= common; i += 4) {
        // The four windows' next four values, turned so that each register
        // holds one value of every window.
        const __m256d r0 = _mm256_loadu_pd(v0 + i);
        const __m256d r1 = _mm256_loadu_pd(v1 + i);
        const __m256d r2 = _mm256_loadu_pd(v2 + i);
        const __m256d r3 = _mm256_loadu_pd(v3 + i);
        const __m256d a = _mm256_unpacklo_pd(r0, r1);
        const __m256d b = _mm256_unpackhi_pd(r0, r1);
        const __m256d c = _mm256_unpacklo_pd(r2, r3);
        const __m256d d = _mm256_unpackhi_pd(r2, r3);
        add(_mm256_permute2f128_pd(a, c, 0x20));
        add(_mm256_permute2f128_pd(b, d, 0x20));
        add(_mm256_permute2f128_pd(a, c, 0x31));
        add(_mm256_permute2f128_pd(b, d, 0x31));
    }
    for (; i < common; ++i)
        add(_mm256_setr_pd(v0[i], v1[i], v2[i], v3[i]));
    alignas(32) double sums1[4];
    alignas(32) double sums2[4];
    alignas(32) long long counts[4];
    _mm256_store_pd(sums1, s1);
    _mm256_store_pd(sums2, s2);
    _mm256_store_si256(reinterpret_cast<__m256i*>(counts), k);
    for (int lane = 0; lane < 4; ++lane) {
        four[lane]->s1 = sums1[lane];
        four[lane]->s2 = sums2[lane];
        four[lane]->k += counts[lane];
    }
}

#endif

// The sums of up to four windows (the rest null), their first values side by
// side where the processor has AVX2, the rest value by value.
void MaxMinTakeDeviations(MaxMinDeviationSums* const (&group)[4])
{
    std::size_t common = 0;
#if defined(__x86_64__) && defined(__GNUC__)
    if (kMaxMinWide && group[1] != nullptr) {
        // A missing window's lane reads the first's values, its sums left
        // unused.
        MaxMinDeviationSums spare[3];
        MaxMinDeviationSums* four[4] = {group[0], group[1], group[2], group[3]};
        common = group[0]->count;
        for (int lane = 0; lane < 4; ++lane) {
            if (four[lane] == nullptr) {
                spare[lane - 1] = *group[0];
                four[lane] = &spare[lane - 1];
            }
            common = std::min(common, four[lane]->count);
        }
        MaxMinAddDeviationsOfFour(four, common);
    }
#endif
    for (MaxMinDeviationSums* sums : group)
        if (sums != nullptr)
            MaxMinAddDeviations(*sums, common);
}

// The entry of one probe in one window from what the scan found and the
// values kept: the extremes with their times and deviations from the
// nominal, mean, standard deviation and mode (not while live), delta T.
void MaxMinFillEntry(CMaximumMinimumResult& entry, const MaxMinWindowScan& scan, std::span<const double> kept,
                     unsigned items, bool live, bool difference, double nominal, ModeWorkspace& workspace,
                     MaxMinDeviationSums* defer)
{
    using Results = CMaximumMinimumAnalysisResults;
    const bool wantDeviation = !live && (items & Results::flagStandardDeviation);
    const bool wantMode = !live && (items & Results::flagMode);
    // With the mode asked too, the standard deviation's sums are taken while
    // the mode reads the values.
    ModeSideSums sums;
    double scaleMean = 0.0;
    double scale = 0.0;
    const bool sumsWithMode = wantDeviation && wantMode && MaxMinDeviationScale(scan, kept.size(), scaleMean, scale)
                              && scale != 0.0;
    if (sumsWithMode) {
        sums.center = scaleMean;
        sums.factor = 1.0 / scale;
    }
    double mode = 0.0;
    bool modeComputed = true;
    if (wantMode) {
        // The scan has read every kept value: the mode needs no pass of its
        // own to find their range.
        ModeValueRange range;
        range.validCount = scan.keptCount;
        range.anyNaN = scan.keptNaN;
        range.lowest = scan.keptLowest;
        range.highest = scan.keptHighest;
        modeComputed = ComputeModeInRange(static_cast<int>(kept.size()), kept.data(), range, &mode,
                                          sumsWithMode ? &sums : nullptr, &workspace) == kMathOk;
    }
    double mean = 0.0;
    double deviation = 0.0;
    bool meanComputed = true;
    bool deviationComputed = true;
    if (defer != nullptr && wantDeviation && !sums.taken && MaxMinDeviationScale(scan, kept.size(), mean, scale) &&
        scale != 0.0) {
        // The sums are taken later with other windows'.
        defer->deferred = true;
        defer->values = kept.data();
        defer->count = kept.size();
        defer->mean = mean;
        defer->scale = scale;
        meanComputed = deviationComputed = false;
    } else if (items & Results::flagStandardDeviation) {
        meanComputed = deviationComputed = wantDeviation && MaxMinStandardDeviation(scan, kept, deviation, mean, sums);
    } else if (items & Results::flagMean) {
        deviationComputed = false;
        meanComputed = !live && MaxMinMean(scan, mean);
    }
    const bool deviations = (items & Results::flagDeviation) != 0;
    if (scan.maximumFound) {
        entry.SetMaximum(scan.maximum);
        entry.SetTimeOfMaximum(CMilliseconds(scan.timeOfMaximum));
        entry.SetMaximumDeviation(deviations ? scan.maximum - nominal : 0.0);
    }
    if (scan.minimumFound) {
        entry.SetMinimum(scan.minimum);
        entry.SetTimeOfMinimum(CMilliseconds(scan.timeOfMinimum));
        entry.SetMinimumDeviation(deviations ? scan.minimum - nominal : 0.0);
    }
    if (modeComputed)
        entry.SetMode(mode);
    if (meanComputed)
        entry.SetMean(mean);
    if (deviationComputed)
        entry.SetStandardDeviation(deviation);
    if ((items & Results::flagDeltaT) && !difference && IsValidValue(entry.GetMaximum()) &&
        IsValidValue(entry.GetMinimum()))
        entry.SetDeltaT(entry.GetMaximum() - entry.GetMinimum());
    entry.SetValid(1);
}

// The memory a row's scan works in: the values kept where they are not one
// stretch, and the mode's. A calculation takes one for each row scanned at a
// time and hands it on to the next row, so that it is taken once a thread,
// not once a row.
struct MaxMinRowMemory
{
    std::vector<double> kept;
    ModeWorkspace mode;
};

class MaxMinRowMemories
{
public:
    std::unique_ptr<MaxMinRowMemory> Take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_free.empty())
            return std::make_unique<MaxMinRowMemory>();
        std::unique_ptr<MaxMinRowMemory> memory = std::move(m_free.back());
        m_free.pop_back();
        return memory;
    }
    void Give(std::unique_ptr<MaxMinRowMemory> memory)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_free.push_back(std::move(memory));
    }

private:
    std::mutex m_mutex;
    std::vector<std::unique_ptr<MaxMinRowMemory>> m_free;
};

} // namespace

// ---------------------------------------------------------------------------
// Scans shared by the analyses of a set
// ---------------------------------------------------------------------------

// The scans of the shared analyses, by what decides them: the trace, which
// extremes are looked for and whether invalid values are skipped, and of
// every run of the trace the window reaches where its values lie, the
// samples scanned and their times.
struct CMaximumMinimumAnalysisResults::CSharedScans::SStore
{
    struct SKey
    {
        const CProbeResult* trace = nullptr;
        unsigned how = 0;
        std::vector<long long> stretches;   // values, first, last, base, step of each
        bool operator<(const SKey& other) const
        {
            return std::tie(trace, how, stretches) < std::tie(other.trace, other.how, other.stretches);
        }
    };

    // What a scan found: its extremes with their times, and the threshold's
    // time where it searched one.
    struct SFound
    {
        double maximum;
        double minimum;
        long long timeOfMaximum;
        long long timeOfMinimum;
        bool maximumFound;
        bool minimumFound;
        bool searchedThreshold;
        double threshold;
        bool thresholdReached;
        long long thresholdTime;
    };

    // The extremes with their times as the scan kept under key found them,
    // and the threshold's time where it searched the same threshold; false,
    // scan unchanged, unless all it wants was kept.
    bool Take(const SKey& key, MaxMinWindowScan& scan)
    {
        std::lock_guard<std::mutex> lock(mutex);
        const auto kept = scans.find(key);
        if (kept == scans.end())
            return false;
        const SFound& found = kept->second;
        if (scan.searchThreshold && (!found.searchedThreshold || !(found.threshold == scan.threshold)))
            return false;
        scan.maximum = found.maximum;
        scan.minimum = found.minimum;
        scan.timeOfMaximum = found.timeOfMaximum;
        scan.timeOfMinimum = found.timeOfMinimum;
        scan.maximumFound = found.maximumFound;
        scan.minimumFound = found.minimumFound;
        if (scan.searchThreshold) {
            scan.thresholdReached = found.thresholdReached;
            scan.thresholdTime = found.thresholdTime;
        }
        return true;
    }

    void Keep(const SKey& key, const MaxMinWindowScan& scan)
    {
        const SFound found{scan.maximum,      scan.minimum,      scan.timeOfMaximum,   scan.timeOfMinimum,
                           scan.maximumFound, scan.minimumFound, scan.searchThreshold, scan.threshold,
                           scan.thresholdReached, scan.thresholdTime};
        std::lock_guard<std::mutex> lock(mutex);
        const auto [kept, added] = scans.try_emplace(key, found);
        if (!added && found.searchedThreshold && !kept->second.searchedThreshold)
            kept->second = found;
    }

    std::mutex mutex;   // guards scans
    std::map<SKey, SFound> scans;
};

namespace {

// The results objects sharing their scans now, with their stores.
using SharedScans =
    CSharedCalculations<CMaximumMinimumAnalysisResults, CMaximumMinimumAnalysisResults::CSharedScans::SStore>;

// The items that make an analysis keep the readings it scans, which it then
// scans for itself.
constexpr unsigned kKeptValueItems = CMaximumMinimumAnalysisResults::flagStandardDeviation |
                                     CMaximumMinimumAnalysisResults::flagMean |
                                     CMaximumMinimumAnalysisResults::flagMode;

} // namespace

CMaximumMinimumAnalysisResults::CSharedScans::CSharedScans(const std::vector<CAnalysis*>& analyses)
    : m_results(SharedScans::Sharing(analyses, kMaxMinType, &TakesSharedScans))
{
    if (m_results.empty())
        return;
    m_store = std::make_unique<SStore>();
    SharedScans::Note(m_results, m_store.get());
}

CMaximumMinimumAnalysisResults::CSharedScans::~CSharedScans()
{
    if (!m_results.empty())
        SharedScans::Forget(m_store.get());
}

bool CMaximumMinimumAnalysisResults::TakesSharedScans(const CAnalysis* analysis)
{
    return analysis != nullptr && analysis->GetType() == kMaxMinType && (analysis->GetFlags() & kKeptValueItems) == 0;
}

// ---------------------------------------------------------------------------
// One entry
// ---------------------------------------------------------------------------

CMaximumMinimumResult::CMaximumMinimumResult()
    : m_dMaximum(kUnsetValue), m_dMinimum(kUnsetValue), m_dMean(kUnsetValue), m_dMode(kUnsetValue), m_dMaximumDeviation(kUnsetValue),
      m_dMinimumDeviation(kUnsetValue), m_dStandardDeviation(kUnsetValue), m_timeOfMaximum(kUnsetTime),
      m_timeOfMinimum(kUnsetTime), m_dDeltaT(kUnsetValue)
{
}

int CMaximumMinimumResult::GetValue(unsigned kind, double& value) const
{
    switch (kind) {
    case valueMaximum: value = m_dMaximum; return 1;
    case valueMinimum: value = m_dMinimum; return 1;
    case valueMaximumDeviation: value = m_dMaximumDeviation; return 1;
    case valueStandardDeviation: value = m_dStandardDeviation; return 1;
    case valueMean: value = m_dMean; return 1;
    case valueMode: value = m_dMode; return 1;
    case valueDeltaT: value = m_dDeltaT; return 1;
    default: value = kUnsetValue; return 0;
    }
}

// ---------------------------------------------------------------------------
// One window
// ---------------------------------------------------------------------------

CMaximumMinimumOverallResult::CMaximumMinimumOverallResult()
    : m_thresholdTime(kUnsetTime), m_dSpread(kUnsetValue), m_dDeltaT(kUnsetValue)
{
}

// ---------------------------------------------------------------------------
// The results object
// ---------------------------------------------------------------------------

CMaximumMinimumAnalysisResults::CMaximumMinimumAnalysisResults(CAnalysis* analysis) : CTableAnalysisResults(analysis) {}

CMaximumMinimumAnalysisResults::~CMaximumMinimumAnalysisResults() = default;

double CMaximumMinimumAnalysisResults::GetResultValue(int probe, unsigned item, int extra)
{
    if (item == kSpreadValue)
        return m_overall.empty() ? kNoResultValue : m_overall.front().GetSpread();
    return CAnalysisResults::GetResultValue(probe, item, extra);
}

int CMaximumMinimumAnalysisResults::GetPassFailStatus() const
{
    if (m_table.AnyHasAlarm())
        return 0;
    for (int window = 0; window < GetWindowCount(); ++window)
        if (HasWindowAlarm(window))
            return 0;
    return 2;
}

void CMaximumMinimumAnalysisResults::Reset(int rows, int columns)
{
    if (rows <= 0 || columns <= 0)
        return;
    ResetTableEntries(rows, columns);
    m_overall.assign(static_cast<size_t>(columns), CMaximumMinimumOverallResult());
}

const CMaximumMinimumOverallResult* CMaximumMinimumAnalysisResults::GetOverallResult(int window) const
{
    if (window < 0 || window >= static_cast<int>(m_overall.size()))
        return nullptr;
    return &m_overall[static_cast<size_t>(window)];
}

CMaximumMinimumOverallResult* CMaximumMinimumAnalysisResults::GetOverallResult(int window)
{
    if (window < 0 || window >= static_cast<int>(m_overall.size()))
        return nullptr;
    return &m_overall[static_cast<size_t>(window)];
}

double CMaximumMinimumAnalysisResults::GetSpread(int window) const
{
    const CMaximumMinimumOverallResult* overall = GetOverallResult(window);
    return overall != nullptr ? overall->GetSpread() : 0.0;
}

double CMaximumMinimumAnalysisResults::GetDeltaT(int window) const
{
    const CMaximumMinimumOverallResult* overall = GetOverallResult(window);
    return overall != nullptr ? overall->GetDeltaT() : 0.0;
}

CMilliseconds CMaximumMinimumAnalysisResults::GetThresholdTime(int window) const
{
    const CMaximumMinimumOverallResult* overall = GetOverallResult(window);
    return overall != nullptr ? overall->GetThresholdTime() : CMilliseconds(kUnsetTime);
}

int CMaximumMinimumAnalysisResults::GetSpreadHighProbeCount(int window) const
{
    return ListCount(GetOverallResult(window), &CMaximumMinimumOverallResult::m_spreadHigh);
}

int CMaximumMinimumAnalysisResults::GetSpreadHighProbe(int window, int position) const
{
    return ListElement(GetOverallResult(window), &CMaximumMinimumOverallResult::m_spreadHigh, position);
}

int CMaximumMinimumAnalysisResults::GetSpreadLowProbeCount(int window) const
{
    return ListCount(GetOverallResult(window), &CMaximumMinimumOverallResult::m_spreadLow);
}

int CMaximumMinimumAnalysisResults::GetSpreadLowProbe(int window, int position) const
{
    return ListElement(GetOverallResult(window), &CMaximumMinimumOverallResult::m_spreadLow, position);
}

int CMaximumMinimumAnalysisResults::GetDeltaTHighProbeCount(int window) const
{
    return ListCount(GetOverallResult(window), &CMaximumMinimumOverallResult::m_deltaTHigh);
}

int CMaximumMinimumAnalysisResults::GetDeltaTHighProbe(int window, int position) const
{
    return ListElement(GetOverallResult(window), &CMaximumMinimumOverallResult::m_deltaTHigh, position);
}

int CMaximumMinimumAnalysisResults::GetDeltaTLowProbeCount(int window) const
{
    return ListCount(GetOverallResult(window), &CMaximumMinimumOverallResult::m_deltaTLow);
}

int CMaximumMinimumAnalysisResults::GetDeltaTLowProbe(int window, int position) const
{
    return ListElement(GetOverallResult(window), &CMaximumMinimumOverallResult::m_deltaTLow, position);
}

int CMaximumMinimumAnalysisResults::HasWindowAlarm(int window) const
{
    const CMaximumMinimumOverallResult* overall = GetOverallResult(window);
    return overall != nullptr && overall->GetAlarmFlags() != 0 ? 1 : 0;
}

int CMaximumMinimumAnalysisResults::AreWindowAlarmFlagsSet(unsigned bits, int window) const
{
    const CMaximumMinimumOverallResult* overall = GetOverallResult(window);
    return overall != nullptr && (overall->GetAlarmFlags() & bits) == bits ? 1 : 0;
}

void CMaximumMinimumAnalysisResults::AddWindowAlarmFlags(unsigned bits, int window)
{
    if (CMaximumMinimumOverallResult* overall = GetOverallResult(window))
        overall->SetAlarmFlags(overall->GetAlarmFlags() | bits);
}

void CMaximumMinimumAnalysisResults::ClearWindowAlarmFlags(int window)
{
    if (CMaximumMinimumOverallResult* overall = GetOverallResult(window))
        overall->SetAlarmFlags(0);
}

int CMaximumMinimumAnalysisResults::Calculate(CVekfile* run, unsigned items, CAnalysisParameters* parameters, int)
{
    return CalculateInternal(run, nullptr, -1, items, parameters);
}

int CMaximumMinimumAnalysisResults::CalculateZoom(CVekfile* run, const CZoom* zoom, int probe, unsigned items,
                                                  CAnalysisParameters* parameters, int)
{
    return CalculateInternal(run, zoom, probe, items, parameters);
}

// ---------------------------------------------------------------------------
// The calculation
// ---------------------------------------------------------------------------

int CMaximumMinimumAnalysisResults::CalculateInternal(CVekfile* run, const CZoom* zoom, int probe, unsigned items,
                                                      CAnalysisParameters* given)
{
    const COven* oven = RunOven(run);
    if (oven == nullptr)
        return 0;
    CAnalysis* analysis = GetAnalysis();
    const short type = analysis != nullptr ? analysis->GetType() : kMaxMinType;
    const int instance = GetMeasurementType();
    if (given == nullptr)
        given = FindParameters(run, type, instance);
    const auto* parameters = dynamic_cast<const CMaximumMinimumAnalysisParameters*>(given);
    if ((items & flagDeviation) && parameters == nullptr)
        return 0;

    CZoneCalculation zones;
    zones.SetCalculationType(CZoneCalculation::typeWholeRun);
    if (zoom == nullptr && parameters != nullptr)
        zones = parameters->GetZoneCalculation();

    // Rows are the run's probes of the measurement type; a calculation of one
    // probe overwrites that probe's row only.
    std::vector<unsigned> rowProbes;
    SelectProbes(run, -1, rowProbes);
    std::vector<int> rowsToCalculate;
    for (int r = 0; r < static_cast<int>(rowProbes.size()); ++r)
        if (probe < 0 || static_cast<int>(rowProbes[static_cast<size_t>(r)]) == probe)
            rowsToCalculate.push_back(r);
    if (rowsToCalculate.empty())
        return 0;
    const int rows = static_cast<int>(rowProbes.size());
    const int columns = GetZoneCount(run, &zones);
    if (zoom == nullptr || rows != m_table.GetRowCount() || columns != m_table.GetColumnCount())
        Reset(rows, columns);

    std::vector<CZoom> windows;
    if (!BuildCalculationWindows(run, &zones, zoom, windows, zones.GetLiveRunOption()))
        return 0;
    const int windowCount = static_cast<int>(windows.size());
    const bool live = run->IsRealTimeRun();
    const int calculationType = zones.GetCalculationType();
    const bool perWindowAlarms = calculationType == CZoneCalculation::typePerZone ||
                                 calculationType == CZoneCalculation::typeRanges;
    const bool analysisEnabled = analysis == nullptr || analysis->IsEnabled();

    size_t bufferSize = 0;
    if (!live && (items & (flagStandardDeviation | flagMean | flagMode))) {
        for (int r : rowsToCalculate) {
            const CProbeResult* trace = run->GetProbeResult(static_cast<int>(rowProbes[static_cast<size_t>(r)]));
            if (trace != nullptr && static_cast<size_t>(trace->GetSampleCount()) > bufferSize)
                bufferSize = static_cast<size_t>(trace->GetSampleCount());
        }
    }

    const int spreadMode = parameters != nullptr ? parameters->m_nSpreadMode : 0;
    const double threshold = parameters != nullptr ? parameters->m_dThreshold : 0.0;
    const double nominal = parameters != nullptr ? parameters->m_dNominal : 0.0;
    for (int w = 0; w < windowCount; ++w) {
        CMaximumMinimumOverallResult* overall = GetOverallResult(w);
        if (overall == nullptr)
            continue;
        overall->SetThresholdSearch(spreadMode != 0 ? 1 : 0);
        if (spreadMode == 0 || IsUnsetValue(overall->GetSpread())) {
            overall->m_spreadHigh.clear();
            overall->m_spreadLow.clear();
        }
        if (live && !IsUnsetValue(overall->GetSpread()))
            overall->SetThresholdSearch(0);
    }

    // The rows up to the first probe missing, each scanned on its own (side
    // by side on the worker pool, a buffer each); then, in the rows' order,
    // the threshold times, the alarms and the entries go in as one pass over
    // the rows would put them.
    struct SWindowEntry
    {
        CMaximumMinimumResult entry;
        bool thresholdReached = false;
        long long thresholdTime = 0;
        MaxMinDeviationSums deviation;
    };
    size_t present = 0;
    while (present < rowsToCalculate.size() &&
           run->GetProbeResult(static_cast<int>(rowProbes[static_cast<size_t>(rowsToCalculate[present])])) != nullptr)
        ++present;
    std::vector<std::vector<SWindowEntry>> scanned(present);
    CWorkerPool& pool = CWorkerPool::Shared();
    const bool sideBySide = pool.GetThreadsFor(present) > 1;
    if (sideBySide)
        run->PrepareProbeCaches();
    // The scans of the analyses calculated with this one, when it shares
    // them: this one takes its extremes from them when it keeps no readings.
    CSharedScans::SStore* shared = nullptr;
    if (!live)
        shared = SharedScans::StoreOf(this);
    const bool mayTake = shared != nullptr && (items & kKeptValueItems) == 0;
    MaxMinRowMemories memories;
    // Without the mode, whose reading takes them, the standard deviation's
    // sums of the windows whose values lie where they are stored are taken
    // after the scans, four windows side by side.
    const bool deviationsLater = !live && (items & flagStandardDeviation) && !(items & flagMode);
    // The row's scan starts on a cache line: the speed of the extremes'
    // loops inlined in it hangs on where they lie, and so not on the size of
    // the code before it.
    pool.ForEach(present, [&](size_t r) __attribute__((aligned(64))) {
        const int row = rowsToCalculate[r];
        const int index = static_cast<int>(rowProbes[static_cast<size_t>(row)]);
        const CProbeResult* trace = run->GetProbeResult(index);
        if (trace->IsEnabled() == 0)
            return;
        CMilliseconds offset(0);
        run->GetProbeTimeOffset(index, offset);
        const CMilliseconds origin = live && !run->IsOverlay() ? trace->GetAdjustedStartTime(1) : offset;
        const bool difference = IsDifferenceProbe(trace);
        // The buffer holds the kept values only when they are not where they
        // are stored.
        std::unique_ptr<MaxMinRowMemory> memory = memories.Take();
        MaxMinKept kept{memory->kept, bufferSize};
        CSharedScans::SStore::SKey key;
        key.trace = trace;
        scanned[r].resize(static_cast<size_t>(windowCount));
        for (int w = 0; w < windowCount; ++w) {
            const CMaximumMinimumOverallResult* overall = GetOverallResult(w);
            const CMaximumMinimumResult* existing = m_table.GetAt(row, w);
            kept.Clear();
            MaxMinWindowScan scan;
            if (live && existing != nullptr && existing->IsValid()) {
                if (!IsUnsetValue(existing->GetMaximum()))
                    scan.maximum = existing->GetMaximum();
                if (!IsUnsetValue(existing->GetMinimum()))
                    scan.minimum = existing->GetMinimum();
            }

            const CZoom& window = windows[static_cast<size_t>(w)];
            scan.wantMaximum = (items & (flagMaximum | flagSpread)) != 0;
            scan.wantMinimum = (items & flagMinimum) != 0;
            scan.searchThreshold = (items & flagSpread) && overall != nullptr && overall->GetThresholdSearch() &&
                                   !difference;
            scan.threshold = threshold;
            scan.skipInvalid = instance == kHumidityMeasurement;
            // Whether the window holds every sample of every run of the
            // trace, so that both extremes of every value (invalid ones too)
            // are the range of its readings.
            bool everyReading = !live && scan.wantMaximum && scan.wantMinimum && !scan.skipInvalid;
            // The samples of a run of the trace in the window: false where it
            // has none.
            auto stretchOf = [&](int part, double*& values, long long& first, long long& last, long long& base,
                                 long long& step) {
                CMilliseconds interval;
                CMilliseconds start;
                const int count = trace->GetRun(part, values, interval, start);
                if (count <= 0 || values == nullptr)
                    return false;
                if (!GetSampleRangeInZoom(start, interval, origin, count, &window, first, last)) {
                    everyReading = false;
                    return false;
                }
                everyReading = everyReading && first <= 0 && last >= count - 1;
                base = (start - offset).GetMilliseconds();
                step = interval.GetMilliseconds();
                return true;
            };
            // Where the analyses share their scans, what decides this one,
            // and what another found where it scanned alike.
            bool taken = false;
            if (shared != nullptr) {
                key.how = (scan.wantMaximum ? 1u : 0u) | (scan.wantMinimum ? 2u : 0u) | (scan.skipInvalid ? 4u : 0u);
                key.stretches.clear();
                for (int part = 0; part < trace->GetRunCount(); ++part) {
                    double* values = nullptr;
                    long long first = 0, last = 0, base = 0, step = 0;
                    if (stretchOf(part, values, first, last, base, step))
                        key.stretches.insert(key.stretches.end(),
                                             {static_cast<long long>(reinterpret_cast<std::intptr_t>(values)), first,
                                              last, base, step});
                }
                taken = mayTake && shared->Take(key, scan);
            }
            if (!taken) {
                for (int part = 0; part < trace->GetRunCount(); ++part) {
                    double* values = nullptr;
                    long long first = 0, last = 0, base = 0, step = 0;
                    if (stretchOf(part, values, first, last, base, step))
                        ScanMaxMinPart(scan, values, first, last, base, step, kept);
                }
                if (shared != nullptr)
                    shared->Keep(key, scan);
            }
            // Every reading scanned: the trace's values keep their range for
            // the analyses after this one (their extremes start beyond every
            // value but the largest doubles, which they then do not tell).
            if (everyReading && trace->GetRunCount() > 0 && scan.maximum > -kLargestDouble &&
                scan.minimum < kLargestDouble && !trace->GetMeasurements()->IsReadingsRangeKept())
                trace->GetMeasurements()->KeepReadingsRange(scan.minimum, scan.maximum);
            SWindowEntry& done = scanned[r][static_cast<size_t>(w)];
            done.thresholdReached = scan.thresholdReached;
            done.thresholdTime = scan.thresholdTime;
            if (live && existing != nullptr)
                done.entry = *existing;
            MaxMinFillEntry(done.entry, scan, std::span<const double>(kept.Data(), kept.Size()), items, live, difference,
                            nominal, memory->mode, deviationsLater && !kept.gathered ? &done.deviation : nullptr);
        }
        memories.Give(std::move(memory));
    });
    if (deviationsLater) {
        std::vector<SWindowEntry*> later;
        for (std::vector<SWindowEntry>& row : scanned)
            for (SWindowEntry& done : row)
                if (done.deviation.deferred)
                    later.push_back(&done);
        pool.ForEach((later.size() + 3) / 4, [&](size_t group) {
            MaxMinDeviationSums* four[4] = {nullptr, nullptr, nullptr, nullptr};
            for (size_t i = 0; i < 4 && 4 * group + i < later.size(); ++i)
                four[i] = &later[4 * group + i]->deviation;
            MaxMinTakeDeviations(four);
            for (size_t i = 0; i < 4 && 4 * group + i < later.size(); ++i) {
                SWindowEntry& done = *later[4 * group + i];
                double deviation = 0.0;
                if (SigmaFromScaledSums(done.deviation.k, done.deviation.s1, done.deviation.s2, done.deviation.scale,
                                        &deviation)) {
                    done.entry.SetMean(done.deviation.mean);
                    done.entry.SetStandardDeviation(deviation);
                }
            }
        });
    }

    for (size_t r = 0; r < present; ++r) {
        const int row = rowsToCalculate[r];
        const int index = static_cast<int>(rowProbes[static_cast<size_t>(row)]);
        const CProbeResult* trace = run->GetProbeResult(index);
        const bool enabled = trace->IsEnabled() != 0;
        const bool difference = IsDifferenceProbe(trace);
        for (int w = 0; w < windowCount; ++w) {
            if (!enabled) {
                if (w < columns)
                    m_table.SetAt(row, w, CMaximumMinimumResult());
                continue;
            }
            CMaximumMinimumOverallResult* overall = GetOverallResult(w);
            SWindowEntry& done = scanned[r][static_cast<size_t>(w)];
            if (done.thresholdReached && done.thresholdTime < overall->GetThresholdTime().GetMilliseconds())
                overall->SetThresholdTime(CMilliseconds(done.thresholdTime));
            if (parameters != nullptr && analysisEnabled && !difference)
                CheckEntryAlarms(run, parameters, done.entry, items, index, perWindowAlarms ? w : -1, zones);
            if (w < columns)
                m_table.SetAt(row, w, done.entry);
        }
    }
    if (present < rowsToCalculate.size())
        return 0;

    if ((items & flagSpread) && static_cast<int>(m_overall.size()) == columns) {
        for (int w = 0; w < windowCount && w < columns; ++w)
            CalculateSpread(run, w, spreadMode, rowProbes);
    }
    if ((items & flagDeltaT) && windowCount > 0 && columns > 0)
        CalculateOverallDeltaT(run, rowProbes);
    if (analysisEnabled) {
        for (int c = 0; c < columns; ++c)
            CheckWindowAlarms(run, parameters, items, perWindowAlarms ? c : -1, zones);
    }
    return 1;
}

void CMaximumMinimumAnalysisResults::CalculateSpread(const CVekfile* run, int window, int spreadMode,
                                                     const std::vector<unsigned>& rowProbes)
{
    CMaximumMinimumOverallResult* overall = GetOverallResult(window);
    if (overall == nullptr)
        return;
    if (spreadMode != 0) {
        if (!overall->GetThresholdSearch() || overall->GetThresholdTime().IsNotSet())
            return;
        // A kept table may still hold the lists of an earlier calculation:
        // the run's routine appends, so start them empty.
        overall->m_spreadHigh.clear();
        overall->m_spreadLow.clear();
        double spread = 0.0;
        if (run->GetValueSpreadAtTime(overall->GetThresholdTime(), spread, GetMeasurementType(), true,
                                      overall->m_spreadHigh, overall->m_spreadLow))
            overall->SetSpread(spread);
        return;
    }
    std::vector<double> maxima(rowProbes.size(), kUnsetValue);
    double highest = -kLargestDouble;
    double lowest = kLargestDouble;
    for (int r = 0; r < static_cast<int>(rowProbes.size()); ++r) {
        const CMaximumMinimumResult* entry = m_table.GetAt(r, window);
        if (entry == nullptr || !entry->IsValid() || IsUnsetValue(entry->GetMaximum()) ||
            IsDifferenceProbe(run->GetProbeResult(static_cast<int>(rowProbes[static_cast<size_t>(r)]))))
            continue;
        maxima[static_cast<size_t>(r)] = entry->GetMaximum();
        if (entry->GetMaximum() > highest)
            highest = entry->GetMaximum();
        if (entry->GetMaximum() < lowest)
            lowest = entry->GetMaximum();
    }
    if (!IsValidValue(highest) || !IsValidValue(lowest))
        return;
    const double spread = highest - lowest;
    if (IsGreaterOrEqualDouble(spread, 0.0))
        overall->SetSpread(spread);
    CollectEqualRows(overall->m_spreadHigh, maxima, highest);
    CollectEqualRows(overall->m_spreadLow, maxima, lowest);
}

void CMaximumMinimumAnalysisResults::CalculateOverallDeltaT(const CVekfile* run, const std::vector<unsigned>& rowProbes)
{
    CMaximumMinimumOverallResult* overall = GetOverallResult(0);
    if (overall == nullptr)
        return;
    std::vector<double> maxima(rowProbes.size(), kUnsetValue);
    std::vector<double> minima(rowProbes.size(), kUnsetValue);
    double highest = -kLargestDouble;
    double lowest = kLargestDouble;
    for (int r = 0; r < static_cast<int>(rowProbes.size()); ++r) {
        const CProbeResult* trace = run->GetProbeResult(static_cast<int>(rowProbes[static_cast<size_t>(r)]));
        const CMaximumMinimumResult* entry = m_table.GetAt(r, 0);
        if (trace == nullptr || !trace->IsEnabled() || IsDifferenceProbe(trace) || entry == nullptr ||
            !entry->IsValid())
            continue;
        if (IsValidValue(entry->GetMaximum())) {
            maxima[static_cast<size_t>(r)] = entry->GetMaximum();
            if (entry->GetMaximum() > highest)
                highest = entry->GetMaximum();
        }
        if (IsValidValue(entry->GetMinimum())) {
            minima[static_cast<size_t>(r)] = entry->GetMinimum();
            if (entry->GetMinimum() < lowest)
                lowest = entry->GetMinimum();
        }
    }
    overall->m_deltaTHigh.clear();
    overall->m_deltaTLow.clear();
    if (!IsValidValue(highest) || !IsValidValue(lowest)) {
        overall->SetDeltaT(kLargestDouble);
        return;
    }
    overall->SetDeltaT(highest - lowest);
    CollectEqualRows(overall->m_deltaTHigh, maxima, highest);
    CollectEqualRows(overall->m_deltaTLow, minima, lowest);
}

// ---------------------------------------------------------------------------
// Alarms
// ---------------------------------------------------------------------------

bool CMaximumMinimumAnalysisResults::ChecksAlarms(const CVekfile* run,
                                                  const CMaximumMinimumAnalysisParameters* parameters)
{
    return RunOven(run) != nullptr && parameters != nullptr && parameters->HasActiveAlarmParameters();
}


bool CMaximumMinimumAnalysisResults::IsRuleInWindow(const CVekfile* run,
                                                    const CMaximumMinimumAnalysisParameters* parameters, int zone,
                                                    int window, const CZoneCalculation& zones)
{
    if (!parameters->m_bAlarmsPerZone || zone < 0)
        return true;
    if (window == -1)
        return false;
    if (zones.GetCalculationType() == CZoneCalculation::typePerZone)
        zone = RunOven(run)->GetHeatedZoneIndex(zone) - 1;
    return window == zone;
}

CMaximumMinimumAnalysisResults::ERuleSpan CMaximumMinimumAnalysisResults::GetRuleSpan(
    const CVekfile* run, const CMaximumMinimumAnalysisParameters& parameters, int zone, int measurementType,
    CZoom& window)
{
    if (!parameters.m_bAlarmsPerZone || zone < 0)
        return ERuleSpan::everywhere;
    const CZoneCalculation& zones = parameters.GetZoneCalculation();
    const COven* oven = RunOven(run);
    switch (zones.GetCalculationType()) {
    case CZoneCalculation::typeRanges: {
        // The windows of the range's first and last zones, as the
        // calculation builds them.
        if (oven == nullptr || zone >= zones.GetRangeCount())
            return ERuleSpan::nowhere;
        int first = 0;
        int last = 0;
        zones.GetRange(first, last, zone);
        if (!run->GetZoneWindow(oven->GetHeatedZoneIndex(first), window, measurementType))
            return ERuleSpan::nowhere;
        CZoom lastWindow;
        if (last > first && run->GetZoneWindow(oven->GetHeatedZoneIndex(last), lastWindow, measurementType))
            window.SetEndTime(lastWindow.GetEndTime());
        return ERuleSpan::inWindow;
    }
    case CZoneCalculation::typePerZone: {
        std::vector<CZoom> windows;
        const int index = oven != nullptr ? oven->GetHeatedZoneIndex(zone) - 1 : -1;
        if (index < 0 || !run->GetZoneWindows(windows, measurementType) || index >= static_cast<int>(windows.size()))
            return ERuleSpan::nowhere;
        window = windows[static_cast<std::size_t>(index)];
        return ERuleSpan::inWindow;
    }
    default:
        // One window, checked against the first zone's limits.
        return zone == 0 ? ERuleSpan::everywhere : ERuleSpan::nowhere;
    }
}

void CMaximumMinimumAnalysisResults::FillAlarmRecord(CAlarm& alarm, const CVekfile* run, int window,
                                                     const CZoneCalculation& zones) const
{
    alarm.SetSource(CAlarm::sourceAnalysis);
    alarm.SetWarning(0);
    int firstZone = window;
    int lastZone = window;
    if (zones.GetCalculationType() == CZoneCalculation::typeRanges) {
        int first = 0;
        int last = 0;
        zones.GetRange(first, last, window);
        const COven* oven = RunOven(run);
        firstZone = oven->GetHeatedZoneIndex(first) - 1;
        lastZone = oven->GetHeatedZoneIndex(last) - 1;
    }
    alarm.SetFirstZone(firstZone);
    alarm.SetLastZone(lastZone);
    if (GetAnalysis() != nullptr)
        alarm.SetAnalysisName(GetAnalysis()->GetDescription());
    alarm.SetUnitKind(GetMeasurementType());
}

void CMaximumMinimumAnalysisResults::CheckEntryAlarms(CVekfile* run, const CMaximumMinimumAnalysisParameters* parameters,
                                                      CMaximumMinimumResult& entry, unsigned items, int probe,
                                                      int window, const CZoneCalculation& zones)
{
    entry.ClearAlarmFlags();
    if (!ChecksAlarms(run, parameters))
        return;
    CAlarm alarm;
    FillAlarmRecord(alarm, run, window, zones);
    alarm.SetAnalysisType(kMaxMinType);
    alarm.m_nProbe = probe;
    const int globalProbe = run->IsMultiLoggerRun() ? probe + run->GetProbeIndexOffset(false) : probe;

    struct Check {
        unsigned id;
        unsigned flag;
        double value;
        bool above;
        int message;
        int format;
    };
    const Check checks[] = {
        {alarmMaximumAbove, flagMaximum, entry.GetMaximum(), true,
         m_bAlternateMessage == 1 ? msgMaximumAboveAlternate : msgMaximumAbove, CAlarm::formatMeasurement},
        {alarmMinimumBelow, flagMinimum, entry.GetMinimum(), false, msgMinimumBelow, CAlarm::formatMeasurement},
        {alarmMaximumBelow, flagMaximum, entry.GetMaximum(), false, msgMaximumBelow, CAlarm::formatMeasurement},
        {alarmDeviation, flagDeviation,
         IsUnsetValue(entry.GetMaximumDeviation()) ? kUnsetValue : std::fabs(entry.GetMaximumDeviation()), true,
         msgDeviation, CAlarm::formatTemperatureDifference},
        {alarmMaximumDeviation, flagDeviation, entry.GetMaximumDeviation(), true, msgMaximumDeviation,
         CAlarm::formatTemperatureDifference},
        {alarmMinimumDeviation, flagDeviation, entry.GetMinimumDeviation(), false, msgMinimumDeviation,
         CAlarm::formatTemperatureDifference},
        {alarmMeanAbove, flagMean, entry.GetMean(), true, msgMeanAbove, CAlarm::formatMeasurement},
        {alarmMeanBelow, flagMean, entry.GetMean(), false, msgMeanBelow, CAlarm::formatMeasurement},
        {alarmStandardDeviation, flagStandardDeviation, entry.GetStandardDeviation(), true, msgStandardDeviation,
         CAlarm::formatTemperatureDifference},
        {alarmDeltaT, flagDeltaT, entry.GetDeltaT(), true, msgDeltaT, CAlarm::formatTemperatureDifference},
    };

    for (int i = 0; i < parameters->GetAlarmParametersCount(); ++i) {
        const CAlarmParameters* rule = parameters->GetAlarmParameters(i);
        if (rule == nullptr || !rule->IsActive() || !rule->AppliesToProbe(globalProbe) ||
            !IsRuleInWindow(run, parameters, rule->GetZone(), window, zones))
            continue;
        const double limit = rule->GetDoubleValue();
        for (const Check& check : checks) {
            if (static_cast<unsigned>(rule->GetAlarmId()) != check.id || !(items & check.flag) ||
                IsUnsetValue(check.value))
                continue;
            const bool broken = check.above ? IsGreaterDouble(check.value, limit) : IsLessDouble(check.value, limit);
            if (!broken)
                continue;
            entry.AddAlarmFlags(check.id);
            alarm.SetValueFormat(check.format);
            alarm.SetTextCode(check.message);
            alarm.SetMeasuredValue(check.value);
            alarm.SetLimit(limit);
            alarm.SetAbove(check.above ? 1 : 0);
            RaiseAlarm(run, alarm);
        }
    }
}

void CMaximumMinimumAnalysisResults::CheckWindowAlarms(CVekfile* run, const CMaximumMinimumAnalysisParameters* parameters,
                                                       unsigned items, int window, const CZoneCalculation& zones)
{
    const int column = window < 0 ? 0 : window;
    ClearWindowAlarmFlags(column);
    if (!ChecksAlarms(run, parameters) || !(items & flagSpread))
        return;
    const double spread = GetSpread(column);
    CAlarm alarm;
    FillAlarmRecord(alarm, run, window, zones);
    alarm.SetAnalysisType(GetAnalysis() != nullptr ? GetAnalysis()->GetType() : kMaxMinType);
    alarm.m_nProbe = -1;
    alarm.SetValueFormat(CAlarm::formatTemperatureDifference);
    alarm.SetTextCode(msgDeltaT);
    alarm.SetAbove(1);
    for (int i = 0; i < parameters->GetAlarmParametersCount(); ++i) {
        const CAlarmParameters* rule = parameters->GetAlarmParameters(i);
        if (rule == nullptr || !rule->IsActive() || static_cast<unsigned>(rule->GetAlarmId()) != alarmSpread ||
            !IsRuleInWindow(run, parameters, rule->GetZone(), window, zones))
            continue;
        const double limit = rule->GetDoubleValue();
        if (IsUnsetValue(spread) || !IsGreaterDouble(spread, limit))
            continue;
        AddWindowAlarmFlags(alarmSpread, column);
        alarm.SetMeasuredValue(spread);
        alarm.SetLimit(limit);
        RaiseAlarm(run, alarm);
    }
}

#include "kalvix/foundation/maths/block_exp.h"

#include <cmath>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <limits>
#include <mutex>
#include <utility>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace {

// Four values a step: on processors with 256-bit vectors one instruction
// each, else two.
using BlockExpDoubles = double __attribute__((vector_size(32)));
using BlockExpIntegers = std::int64_t __attribute__((vector_size(32)));

constexpr int kBlockExpLanes = 4;
// Beyond this the result leaves the range of normal numbers soon; those
// values go through std::exp.
constexpr double kBlockExpLimit = 700.0;
constexpr double kLog2e = 1.4426950408889634074;
// ln 2 in two parts, the first with its last 32 bits zero, so that n times it
// is exact.
constexpr double kLn2High = 6.93147180369123816490e-01;
constexpr double kLn2Low = 1.90821492927058770002e-10;
// Adding 1.5 * 2^52 rounds to an integer, which then sits in the low bits.
constexpr double kRoundingShift = 6755399441055744.0;

constexpr double kBlockExpInverseFactorials[] = {
    1.0 / 6227020800.0, 1.0 / 479001600.0, 1.0 / 39916800.0, 1.0 / 3628800.0, 1.0 / 362880.0,
    1.0 / 40320.0,      1.0 / 5040.0,      1.0 / 720.0,      1.0 / 120.0,     1.0 / 24.0,
    1.0 / 6.0,          1.0 / 2.0,         1.0,              1.0,
};

// e^x = 2^n e^r with n the integer nearest to x / ln 2 and |r| <= ln 2 / 2,
// where the series of e^r up to r^13 / 13! is exact to well below one unit
// in the last place. The same operations in the same order on every
// processor (no fused multiply-add), so both versions give the same bits.
struct BlockExpStep
{
    BlockExpDoubles shifted;
    BlockExpDoubles r;
    BlockExpDoubles p;
};

inline __attribute__((always_inline)) BlockExpStep BlockExpReduce(const double* x)
{
    BlockExpDoubles v;
    std::memcpy(&v, x, sizeof v);
    BlockExpStep step;
    step.shifted = v * kLog2e + kRoundingShift;
    const BlockExpDoubles n = step.shifted - kRoundingShift;
    step.r = (v - n * kLn2High) - n * kLn2Low;
    step.p = step.r * kBlockExpInverseFactorials[0] + kBlockExpInverseFactorials[1];
    return step;
}

inline __attribute__((always_inline)) void BlockExpScale(const BlockExpStep& step, double* out)
{
    const double shift = kRoundingShift;
    std::int64_t shiftWord;
    std::memcpy(&shiftWord, &shift, sizeof shiftWord);
    BlockExpIntegers exponent;
    std::memcpy(&exponent, &step.shifted, sizeof exponent);
    exponent = (exponent - shiftWord + 1023) << 52;
    BlockExpDoubles scale;
    std::memcpy(&scale, &exponent, sizeof scale);
    const BlockExpDoubles result = step.p * scale;
    std::memcpy(out, &result, sizeof result);
}

// Not under ThreadSanitizer: the clones' resolver runs while the program is
// loaded, before the sanitizer's runtime, and would be instrumented.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && !defined(__SANITIZE_THREAD__)
__attribute__((target_clones("avx2", "default")))
#endif
void BlockExpGroups(const double* x, double* out, int groups)
{
    // Two groups side by side: the series of each is a chain of dependent
    // steps, and two chains keep the processor busier than one.
    int g = 0;
    for (; g + 2 <= groups; g += 2) {
        BlockExpStep a = BlockExpReduce(x + g * kBlockExpLanes);
        BlockExpStep b = BlockExpReduce(x + (g + 1) * kBlockExpLanes);
#pragma GCC unroll 12
        for (int k = 2; k < 14; ++k) {
            a.p = a.p * a.r + kBlockExpInverseFactorials[k];
            b.p = b.p * b.r + kBlockExpInverseFactorials[k];
        }
        BlockExpScale(a, out + g * kBlockExpLanes);
        BlockExpScale(b, out + (g + 1) * kBlockExpLanes);
    }
    for (; g < groups; ++g) {
        BlockExpStep a = BlockExpReduce(x + g * kBlockExpLanes);
#pragma GCC unroll 12
        for (int k = 2; k < 14; ++k)
            a.p = a.p * a.r + kBlockExpInverseFactorials[k];
        BlockExpScale(a, out + g * kBlockExpLanes);
    }
}

// Whether every one of n values lies within the limits (NaN does not):
// the highest and lowest two lanes at a time, and the sum of the values
// times zero, which only a NaN or an infinity turns into a NaN.
bool BlockExpWithinLimits(const double* x, int n)
{
    using Pair = double __attribute__((vector_size(16)));
    constexpr double kNone = std::numeric_limits<double>::infinity();
    Pair top = {-kNone, -kNone};
    Pair bottom = {kNone, kNone};
    Pair nothing = {0.0, 0.0};
    int i = 0;
    for (; i + 2 <= n; i += 2) {
        Pair v;
        std::memcpy(&v, x + i, sizeof v);
        top = v > top ? v : top;
        bottom = v < bottom ? v : bottom;
        nothing += v * 0.0;
    }
    double highest = top[0] > top[1] ? top[0] : top[1];
    double lowest = bottom[0] < bottom[1] ? bottom[0] : bottom[1];
    double zero = nothing[0] + nothing[1];
    for (; i < n; ++i) {
        highest = x[i] > highest ? x[i] : highest;
        lowest = x[i] < lowest ? x[i] : lowest;
        zero += x[i] * 0.0;
    }
    return highest <= kBlockExpLimit && lowest >= -kBlockExpLimit && zero == 0.0;
}

} // namespace

void ExpBlock(const double* x, double* out, int n)
{
    if (n <= 0)
        return;
    const int whole = n / kBlockExpLanes;
    // The values beyond the limits and NaN are kept aside before out (which
    // may be x) is written.
    if (BlockExpWithinLimits(x, n)) {
        BlockExpGroups(x, out, whole);
        const int rest = n - whole * kBlockExpLanes;
        if (rest > 0) {
            double tail[kBlockExpLanes] = {};
            std::memcpy(tail, x + whole * kBlockExpLanes, static_cast<std::size_t>(rest) * sizeof(double));
            BlockExpGroups(tail, tail, 1);
            std::memcpy(out + whole * kBlockExpLanes, tail, static_cast<std::size_t>(rest) * sizeof(double));
        }
        return;
    }
    // Rare: value by value, each lane of its own.
    for (int i = 0; i < n; ++i) {
        const double v = x[i];
        if (!(std::fabs(v) <= kBlockExpLimit)) {
            out[i] = std::exp(v);
            continue;
        }
        double lane[kBlockExpLanes] = {v, 0.0, 0.0, 0.0};
        BlockExpGroups(lane, lane, 1);
        out[i] = lane[0];
    }
}

// ---------------------------------------------------------------------------
// Readings on a grid

namespace {

using ReadingPair = double __attribute__((vector_size(16)));
using ReadingIndices = unsigned long long __attribute__((vector_size(16)));

// The low table's size: the grid index's low bits.
constexpr int kReadingLowBits = 9;
constexpr long long kReadingLowCount = 1LL << kReadingLowBits;
// The grid is at least this fine in the exponent: |d scale| <= half of it,
// where the series to d^4 / 4! leaves out less than a fifth of a unit in
// the last place.
constexpr double kReadingExponentStep = 2.4e-3;
// The exponents the tables hold, either side of the origin.
constexpr double kReadingExponentReach = 700.0;
constexpr double kReadingSixth = 1.0 / 6.0;
constexpr double kReadingTwentyFourth = 1.0 / 24.0;
// The products of the tables kept in one table for the grid indices around
// the origin: 512 KB, a span of 78 to 157 in the exponent.
constexpr int kReadingNearBits = 16;
constexpr long long kReadingNearCount = 1LL << kReadingNearBits;

ReadingPair ReadingLoad(const double* at)
{
    ReadingPair v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

// e^(d scale) - 1 for |d scale| <= 1.2e-3.
template <typename T>
inline __attribute__((always_inline)) T ReadingSeries(T r)
{
    return r * (1.0 + r * (0.5 + r * (kReadingSixth + r * kReadingTwentyFourth)));
}

} // namespace

struct CReadingExp::STables
{
    std::vector<double> high;
    std::vector<double> low;
    std::vector<double> near;
};

// The tables of the scales used last, the latest first: a few, each about
// half a megabyte.
std::shared_ptr<const CReadingExp::STables> CReadingExp::TablesOfScale(double scale, double step, long long lowIndex,
                                                                       long long highCount, int highBits,
                                                                       long long nearFirst)
{
    constexpr std::size_t kKept = 4;
    static std::mutex mutex;
    static std::vector<std::pair<double, std::shared_ptr<const STables>>> kept;
    {
        std::lock_guard<std::mutex> lock(mutex);
        for (std::size_t k = 0; k < kept.size(); ++k) {
            if (kept[k].first != scale)
                continue;
            std::rotate(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(k),
                        kept.begin() + static_cast<std::ptrdiff_t>(k) + 1);
            return kept.front().second;
        }
    }
    auto tables = std::make_shared<STables>();
    std::vector<double>& high = tables->high;
    high.assign(std::size_t{1} << highBits, std::numeric_limits<double>::quiet_NaN());
    for (long long i = 0; i < highCount; ++i)
        high[static_cast<std::size_t>(i)] = static_cast<double>(lowIndex + i * kReadingLowCount) * step * scale;
    ExpBlock(high.data(), high.data(), static_cast<int>(highCount));
    std::vector<double>& low = tables->low;
    low.resize(static_cast<std::size_t>(kReadingLowCount));
    for (long long j = 0; j < kReadingLowCount; ++j)
        low[static_cast<std::size_t>(j)] = static_cast<double>(j) * step * scale;
    ExpBlock(low.data(), low.data(), static_cast<int>(kReadingLowCount));
    const long long heldCount = highCount * kReadingLowCount;
    std::vector<double>& near = tables->near;
    near.resize(static_cast<std::size_t>(kReadingNearCount));
    for (long long k = 0; k < kReadingNearCount; ++k) {
        const long long j = nearFirst + k;
        near[static_cast<std::size_t>(k)] =
            j < heldCount ? high[static_cast<std::size_t>(j >> kReadingLowBits)] *
                                low[static_cast<std::size_t>(j & (kReadingLowCount - 1))]
                          : std::numeric_limits<double>::quiet_NaN();
    }
    std::lock_guard<std::mutex> lock(mutex);
    kept.insert(kept.begin(), {scale, tables});
    if (kept.size() > kKept)
        kept.pop_back();
    return tables;
}

CReadingExp::CReadingExp(double origin, double scale) : m_origin(origin), m_scale(scale)
{
    if (!(scale > 0.0) || !std::isfinite(scale) || !std::isfinite(origin))
        return;
    int exponent = 0;
    std::frexp(kReadingExponentStep / scale, &exponent);
    // h = 2^(exponent - 1) <= the step in the exponent / scale.
    if (exponent < -60 || exponent > 60)
        return;
    m_step = std::ldexp(1.0, exponent - 1);
    m_inverseStep = std::ldexp(1.0, 1 - exponent);
    const double reach = kReadingExponentReach / scale * m_inverseStep;
    if (!(reach < 1e15))
        return;
    const long long top = static_cast<long long>(std::ceil(reach));
    m_lowIndex = -((top + kReadingLowCount - 1) / kReadingLowCount) * kReadingLowCount;
    const long long highCount = (top - m_lowIndex) / kReadingLowCount + 1;
    // The high table takes a power of two of entries, those past the
    // distances held NaN: every index of its size reads inside it, and a
    // reading beyond makes a NaN of a sum.
    m_highBits = 0;
    while ((1LL << m_highBits) < highCount)
        ++m_highBits;
    // The products of the two tables for the grid indices either side of
    // the origin, one load a reading for the sums of held readings, the
    // same values as the two tables give (those beyond the distances held
    // NaN, as the high table's).
    m_nearFirst = -m_lowIndex - kReadingNearCount / 2;
    if (m_nearFirst < 0)
        m_nearFirst = 0;
    // The distances whose grid index lies in the tables.
    m_lowest = static_cast<double>(m_lowIndex) * m_step;
    m_highest = static_cast<double>(m_lowIndex + highCount * kReadingLowCount - 1) * m_step;
    m_tables = TablesOfScale(scale, m_step, m_lowIndex, highCount, m_highBits, m_nearFirst);
}

namespace {

#if defined(__x86_64__) && defined(__GNUC__)
// ReadingExtent sixteen readings a step, for processors with AVX-512: the
// extremes in two pairs of lanes side by side pass over a NaN (min and max
// keep the extreme so far), which shows in a comparison of its own; of +0
// and -0 either may come out. Without dependent additions, so that it keeps
// up with the readings coming from memory.
__attribute__((target("avx512f"))) bool ReadingExtentWidest(const double* x, int n, double origin, double& lowest,
                                                            double& highest)
{
    constexpr double kNone = std::numeric_limits<double>::infinity();
    const __m512d from = _mm512_set1_pd(origin);
    __m512d bottom0 = _mm512_set1_pd(kNone);
    __m512d bottom1 = bottom0;
    __m512d top0 = _mm512_set1_pd(-kNone);
    __m512d top1 = top0;
    __mmask8 nan = 0;
    int i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m512d y0 = _mm512_sub_pd(_mm512_loadu_pd(x + i), from);
        const __m512d y1 = _mm512_sub_pd(_mm512_loadu_pd(x + i + 8), from);
        bottom0 = _mm512_mask_min_pd(bottom0, 0xFF, y0, bottom0);
        bottom1 = _mm512_mask_min_pd(bottom1, 0xFF, y1, bottom1);
        top0 = _mm512_mask_max_pd(top0, 0xFF, y0, top0);
        top1 = _mm512_mask_max_pd(top1, 0xFF, y1, top1);
        nan |= _mm512_cmp_pd_mask(y0, y1, _CMP_UNORD_Q);
    }
    // The lanes through memory. (The masked forms throughout: the plain
    // ones and the reductions draw the compiler's warning of undefined
    // lanes.)
    alignas(64) double lows[8];
    alignas(64) double highs[8];
    _mm512_store_pd(lows, _mm512_mask_min_pd(bottom0, 0xFF, bottom1, bottom0));
    _mm512_store_pd(highs, _mm512_mask_max_pd(top0, 0xFF, top1, top0));
    double least = kNone;
    double most = -kNone;
    for (int k = 0; k < 8; ++k) {
        least = lows[k] < least ? lows[k] : least;
        most = highs[k] > most ? highs[k] : most;
    }
    bool none = nan == 0;
    for (; i < n; ++i) {
        const double y = x[i] - origin;
        least = y < least ? y : least;
        most = y > most ? y : most;
        none = none && y == y;
    }
    lowest = least;
    highest = most;
    return none && (n <= 0 || (std::isfinite(least) && std::isfinite(most)));
}

const bool kReadingExtentWidest = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") != 0;
}();
#endif

// The lowest and highest distance x[i] - origin of n readings, two lanes at
// a time, and whether none is a NaN or an infinity (the sum of the
// distances times zero, which only they turn into a NaN).
bool ReadingExtent(const double* x, int n, double origin, double& lowest, double& highest)
{
#if defined(__x86_64__) && defined(__GNUC__)
    if (kReadingExtentWidest)
        return ReadingExtentWidest(x, n, origin, lowest, highest);
#endif
    constexpr double kNone = std::numeric_limits<double>::infinity();
    ReadingPair bottom = {kNone, kNone};
    ReadingPair top = {-kNone, -kNone};
    ReadingPair nothing = {0.0, 0.0};
    int i = 0;
    for (; i + 2 <= n; i += 2) {
        const ReadingPair y = ReadingLoad(x + i) - origin;
        bottom = y < bottom ? y : bottom;
        top = y > top ? y : top;
        nothing += y * 0.0;
    }
    lowest = bottom[0] < bottom[1] ? bottom[0] : bottom[1];
    highest = top[0] > top[1] ? top[0] : top[1];
    double zero = nothing[0] + nothing[1];
    for (; i < n; ++i) {
        const double y = x[i] - origin;
        lowest = y < lowest ? y : lowest;
        highest = y > highest ? y : highest;
        zero += y * 0.0;
    }
    return zero == 0.0;
}

} // namespace

bool CReadingExp::Holds(const double* x, int n) const
{
    if (!m_tables)
        return false;
    double lowest = 0.0;
    double highest = 0.0;
    return ReadingExtent(x, n, m_origin, lowest, highest) && lowest >= m_lowest && highest <= m_highest;
}

namespace {

// The rates of two held readings: the grid index by the rounding of
// 1.5 * 2^52 (exact below 2^51), the part d off the grid exact (g h is, and
// y lies within h / 2 of it).
struct ReadingTables
{
    double origin;
    double scale;
    double step;
    double inverseStep;
    unsigned long long shiftWord = 0;
    unsigned long long highMask;
    const double* high;
    const double* low;
    // The products of the tables around the origin and the shift of their
    // indices (see CReadingExp::m_near).
    const double* nearTable;
    unsigned long long nearShiftWord = 0;

    ReadingTables(double origin_, double scale_, double step_, double inverseStep_, long long lowIndex, int highBits,
                  const double* high_, const double* low_, long long nearFirst, const double* near_)
        : origin(origin_), scale(scale_), step(step_), inverseStep(inverseStep_),
          highMask((1ULL << highBits) - 1), high(high_), low(low_), nearTable(near_)
    {
        const double shift = kRoundingShift;
        std::memcpy(&shiftWord, &shift, sizeof shiftWord);
        shiftWord += static_cast<unsigned long long>(lowIndex);
        nearShiftWord = shiftWord + static_cast<unsigned long long>(nearFirst);
    }

    // The rates of two readings. Checked: every index reads inside the
    // tables (beyond the distances held the high table reads NaN), and
    // outside gathers the bits of the indices, which show any reading below
    // the lowest held or beyond the tables' size (a NaN or an infinity too:
    // their bits less the shift's are far above any index).
    template <bool Checked>
    inline __attribute__((always_inline)) ReadingPair Pair(ReadingPair x, unsigned long long* outside = nullptr) const
    {
        const ReadingPair y = x - origin;
        const ReadingPair shifted = y * inverseStep + kRoundingShift;
        const ReadingPair g = shifted - kRoundingShift;
        const ReadingPair r = (y - g * step) * scale;
        ReadingIndices index;
        std::memcpy(&index, &shifted, sizeof index);
        index -= shiftWord;
        const unsigned long long i0 = index[0];
        const unsigned long long i1 = index[1];
        constexpr unsigned long long kMask = kReadingLowCount - 1;
        unsigned long long h0 = i0 >> kReadingLowBits;
        unsigned long long h1 = i1 >> kReadingLowBits;
        if constexpr (Checked) {
            *outside |= i0 | i1;
            h0 &= highMask;
            h1 &= highMask;
        }
        const ReadingPair a = {high[h0], high[h1]};
        const ReadingPair b = {low[i0 & kMask], low[i1 & kMask]};
        const ReadingPair t = a * b;
        return t + t * ReadingSeries(r);
    }

    inline __attribute__((always_inline)) double One(double x) const { return OfDistance(x - origin); }

    // The rate of a reading y from the origin.
    inline __attribute__((always_inline)) double OfDistance(double y) const
    {
        const double shifted = y * inverseStep + kRoundingShift;
        const double g = shifted - kRoundingShift;
        const double r = (y - g * step) * scale;
        unsigned long long index = 0;
        std::memcpy(&index, &shifted, sizeof index);
        index -= shiftWord;
        const double t = high[index >> kReadingLowBits] * low[index & (kReadingLowCount - 1)];
        return t + t * ReadingSeries(r);
    }
};

// The lanes of a sum of held readings: lanes[j] the sum of the rates of
// readings j, j + 4, j + 8... of x[0..whole-1] (whole a multiple of four) in
// their order, newest the rate of the last, and outside the bits of every
// grid index (see ReadingTables::Pair).
struct ReadingLanes
{
    double lanes[4] = {0.0, 0.0, 0.0, 0.0};
    double newest = 0.0;
    unsigned long long outside = 0;
};

void ReadingSumLanesPairs(const ReadingTables& tables, const double* x, int whole, ReadingLanes& sums)
{
    constexpr int kLanes = 4;
    ReadingPair low = {};
    ReadingPair high = {};
    ReadingPair newest = {};
    unsigned long long outside = 0;
    int k = 0;
    for (; k + 2 * kLanes <= whole; k += 2 * kLanes) {
        const ReadingPair first = tables.Pair<true>(ReadingLoad(x + k), &outside);
        const ReadingPair second = tables.Pair<true>(ReadingLoad(x + k + 2), &outside);
        const ReadingPair third = tables.Pair<true>(ReadingLoad(x + k + 4), &outside);
        newest = tables.Pair<true>(ReadingLoad(x + k + 6), &outside);
        low += first;
        high += second;
        low += third;
        high += newest;
    }
    for (; k < whole; k += kLanes) {
        const ReadingPair first = tables.Pair<true>(ReadingLoad(x + k), &outside);
        newest = tables.Pair<true>(ReadingLoad(x + k + 2), &outside);
        low += first;
        high += newest;
    }
    sums.lanes[0] = low[0];
    sums.lanes[1] = low[1];
    sums.lanes[2] = high[0];
    sums.lanes[3] = high[1];
    sums.newest = newest[1];
    sums.outside = outside;
}

#if defined(__x86_64__) && defined(__GNUC__)
// ReadingSumLanesPairs four readings a step, for processors with AVX2
// (checked when the program runs), with the same bits: the same operations
// in every lane (no fused multiply-add), every lane's sum in a register of
// its own. The part off the grid is taken as (u - g) times h scale, u = y / h:
// u is y times a power of two and u - g its distance from the integer g,
// both exact, so that (u - g) h is d exactly and h scale (a power of two
// times the scale) is exact too; one operation less on the way to the rate.
// How far ahead of the readings being taken the next ones are fetched.
constexpr int kReadingPrefetch = 256;

// Near, the products of the tables around the origin give the rates, one
// load a reading, and outside gathers the bits of the indices in that table
// (any beyond it shows above its bits).
template <bool Near>
__attribute__((target("avx2"))) void ReadingSumLanesWide(const ReadingTables& tables, const double* x, int whole,
                                                         ReadingLanes& sums)
{
    const __m256d origin = _mm256_set1_pd(tables.origin);
    const __m256d inverseStep = _mm256_set1_pd(tables.inverseStep);
    const __m256d stepScale = _mm256_set1_pd(tables.step * tables.scale);
    const __m256d shift = _mm256_set1_pd(kRoundingShift);
    const __m256d one = _mm256_set1_pd(1.0);
    const __m256d half = _mm256_set1_pd(0.5);
    const __m256d sixth = _mm256_set1_pd(kReadingSixth);
    const __m256d twentyFourth = _mm256_set1_pd(kReadingTwentyFourth);
    const __m256i shiftWord =
        _mm256_set1_epi64x(static_cast<long long>(Near ? tables.nearShiftWord : tables.shiftWord));
    const double* nearTable = tables.nearTable;
    constexpr unsigned long long kNearMask = kReadingNearCount - 1;
    const double* high = tables.high;
    const double* low = tables.low;
    const unsigned long long highMask = tables.highMask;
    constexpr unsigned long long kMask = kReadingLowCount - 1;
    __m256d sum = _mm256_setzero_pd();
    __m256d rate = _mm256_setzero_pd();
    unsigned long long outside = 0;
    for (int k = 0; k < whole; k += 4) {
        // The readings a few cache lines ahead fetched while these are taken.
        if ((k & 7) == 0)
            _mm_prefetch(reinterpret_cast<const char*>(x + k + kReadingPrefetch), _MM_HINT_T0);
        const __m256d u = _mm256_mul_pd(_mm256_sub_pd(_mm256_loadu_pd(x + k), origin), inverseStep);
        const __m256d shifted = _mm256_add_pd(u, shift);
        const __m256d g = _mm256_sub_pd(shifted, shift);
        const __m256d r = _mm256_mul_pd(_mm256_sub_pd(u, g), stepScale);
        // The indices go to the general registers, split and checked
        // there: the vector units have the most to do. (Gathers are slower
        // than the loads one by one.)
        const __m256i index = _mm256_sub_epi64(_mm256_castpd_si256(shifted), shiftWord);
        const __m128i indexLow = _mm256_castsi256_si128(index);
        const __m128i indexHigh = _mm256_extracti128_si256(index, 1);
        const auto i0 = static_cast<unsigned long long>(_mm_cvtsi128_si64(indexLow));
        const auto i1 = static_cast<unsigned long long>(_mm_extract_epi64(indexLow, 1));
        const auto i2 = static_cast<unsigned long long>(_mm_cvtsi128_si64(indexHigh));
        const auto i3 = static_cast<unsigned long long>(_mm_extract_epi64(indexHigh, 1));
        outside |= (i0 | i1) | (i2 | i3);
        __m256d t;
        if constexpr (Near) {
            t = _mm256_set_pd(nearTable[i3 & kNearMask], nearTable[i2 & kNearMask], nearTable[i1 & kNearMask],
                              nearTable[i0 & kNearMask]);
        } else {
            const __m256d a =
                _mm256_set_pd(high[(i3 >> kReadingLowBits) & highMask], high[(i2 >> kReadingLowBits) & highMask],
                              high[(i1 >> kReadingLowBits) & highMask], high[(i0 >> kReadingLowBits) & highMask]);
            const __m256d b = _mm256_set_pd(low[i3 & kMask], low[i2 & kMask], low[i1 & kMask], low[i0 & kMask]);
            t = _mm256_mul_pd(a, b);
        }
        // t + t ReadingSeries(r).
        __m256d series = _mm256_add_pd(sixth, _mm256_mul_pd(r, twentyFourth));
        series = _mm256_add_pd(half, _mm256_mul_pd(r, series));
        series = _mm256_add_pd(one, _mm256_mul_pd(r, series));
        series = _mm256_mul_pd(r, series);
        rate = _mm256_add_pd(t, _mm256_mul_pd(t, series));
        sum = _mm256_add_pd(sum, rate);
    }
    _mm256_storeu_pd(sums.lanes, sum);
    alignas(32) double rates[4];
    _mm256_store_pd(rates, rate);
    sums.newest = rates[3];
    sums.outside = outside;
}

// t + t ReadingSeries(r) in eight lanes, each as ReadingSeries takes it.
__attribute__((target("avx512f"), optimize("fp-contract=off"), always_inline)) inline __m512d
ReadingRatesFromTable(__m512d t, __m512d r)
{
    __m512d series =
        _mm512_add_pd(_mm512_set1_pd(kReadingSixth), _mm512_mul_pd(r, _mm512_set1_pd(kReadingTwentyFourth)));
    series = _mm512_add_pd(_mm512_set1_pd(0.5), _mm512_mul_pd(r, series));
    series = _mm512_add_pd(_mm512_set1_pd(1.0), _mm512_mul_pd(r, series));
    series = _mm512_mul_pd(r, series);
    return _mm512_add_pd(t, _mm512_mul_pd(t, series));
}

// The rates of ReadingSumLanesWide for eight readings at once, on
// processors with AVX-512: the same operations in every lane (the
// contraction into fused multiply-adds is switched off for these
// functions), the table entries gathered, the indices' bits gathered in a
// register. Only the lanes of mask count.
template <bool Near>
__attribute__((target("avx512f"), optimize("fp-contract=off"), always_inline)) inline __m512d
ReadingRatesEight(const ReadingTables& tables, __m512d x, __mmask8 mask, __m512i& outside)
{
    const __m512d u =
        _mm512_mul_pd(_mm512_sub_pd(x, _mm512_set1_pd(tables.origin)), _mm512_set1_pd(tables.inverseStep));
    const __m512d shift = _mm512_set1_pd(kRoundingShift);
    const __m512d shifted = _mm512_add_pd(u, shift);
    const __m512d g = _mm512_sub_pd(shifted, shift);
    const __m512d r = _mm512_mul_pd(_mm512_sub_pd(u, g), _mm512_set1_pd(tables.step * tables.scale));
    const __m512i index = _mm512_sub_epi64(
        _mm512_castpd_si512(shifted),
        _mm512_set1_epi64(static_cast<long long>(Near ? tables.nearShiftWord : tables.shiftWord)));
    outside = _mm512_mask_or_epi64(outside, mask, outside, index);
    __m512d t;
    if constexpr (Near) {
        const __m512i at = _mm512_maskz_and_epi64(mask, index, _mm512_set1_epi64(kReadingNearCount - 1));
        alignas(64) unsigned long long i[8];
        _mm512_store_si512(i, at);
        const double* n = tables.nearTable;
        t = _mm512_set_pd(n[i[7]], n[i[6]], n[i[5]], n[i[4]], n[i[3]], n[i[2]], n[i[1]], n[i[0]]);
    } else {
        const __m512i highAt = _mm512_and_si512(_mm512_maskz_srli_epi64(0xFF, index, kReadingLowBits),
                                                _mm512_set1_epi64(static_cast<long long>(tables.highMask)));
        const __m512i lowAt = _mm512_and_si512(index, _mm512_set1_epi64(kReadingLowCount - 1));
        const __m512d a = _mm512_mask_i64gather_pd(_mm512_setzero_pd(), mask, highAt, tables.high, 8);
        const __m512d b = _mm512_mask_i64gather_pd(_mm512_setzero_pd(), mask, lowAt, tables.low, 8);
        t = _mm512_mul_pd(a, b);
    }
    return ReadingRatesFromTable(t, r);
}

// The end of a sum eight readings a step: the last four readings (when k
// falls short of whole) and the lanes' sums, the newest rate and the
// indices' bits written out.
template <bool Near>
__attribute__((target("avx512f"), optimize("fp-contract=off"), always_inline)) inline void
ReadingSumWidestEnd(const ReadingTables& tables, const double* x, int k, int whole, __m256d sum, __m256d newest,
                    __m512i outside, ReadingLanes& sums)
{
    if (k < whole) {
        // The last four.
        const __m512d rate = ReadingRatesEight<Near>(tables, _mm512_maskz_loadu_pd(0x0F, x + k), 0x0F, outside);
        newest = _mm512_maskz_extractf64x4_pd(0x0F, rate, 0);
        sum = _mm256_add_pd(sum, newest);
    }
    _mm256_storeu_pd(sums.lanes, sum);
    alignas(32) double rates[4];
    _mm256_store_pd(rates, newest);
    sums.newest = rates[3];
    alignas(64) unsigned long long bits[8];
    _mm512_store_si512(bits, outside);
    sums.outside = ((bits[0] | bits[1]) | (bits[2] | bits[3])) | ((bits[4] | bits[5]) | (bits[6] | bits[7]));
}

// ReadingSumLanesWide eight readings a step, with the same bits: the four
// lanes' sums take the first four rates of a step, then the other four, as
// two steps of four would.
template <bool Near>
__attribute__((target("avx512f"), optimize("fp-contract=off"))) void
ReadingSumLanesWidest(const ReadingTables& tables, const double* x, int whole, ReadingLanes& sums)
{
    __m256d sum = _mm256_setzero_pd();
    __m256d newest = _mm256_setzero_pd();
    __m512i outside = _mm512_setzero_si512();
    int k = 0;
    for (; k + 8 <= whole; k += 8) {
        _mm_prefetch(reinterpret_cast<const char*>(x + k + kReadingPrefetch), _MM_HINT_T0);
        const __m512d rate = ReadingRatesEight<Near>(tables, _mm512_loadu_pd(x + k), 0xFF, outside);
        sum = _mm256_add_pd(sum, _mm512_maskz_extractf64x4_pd(0x0F, rate, 0));
        newest = _mm512_maskz_extractf64x4_pd(0x0F, rate, 1);
        sum = _mm256_add_pd(sum, newest);
    }
    ReadingSumWidestEnd<Near>(tables, x, k, whole, sum, newest, outside, sums);
}

// The rates of eight readings around the origin for ReadingSumNearWidest,
// the operations of ReadingRatesEight<true> in the same order. The indices
// go through memory to the general registers, which load the table's
// entries: extracting them lane by lane, or gathering, would take the
// vector units, which the rates keep busy.
struct ReadingNearConstants
{
    __m512d origin;
    __m512d inverseStep;
    __m512d stepScale;
    __m512d shift;
    __m512i shiftWord;
    __m512i nearMask;
    const double* table;
};

//
// The part off the grid, u less the integer nearest to it (the even one of
// two), is the one instruction of AVX-512's reductions, exact as u - g is
// (g = shifted - shift, that integer, for every u whose index lies inside
// the tables; of a zero its sign may differ, which leaves the rate as it is).
__attribute__((target("avx512f,avx512dq"), optimize("fp-contract=off"), always_inline)) inline __m512d
ReadingNearRatesEight(const ReadingNearConstants& c, const double* x, __m512i& outside)
{
    const __m512d u = _mm512_mul_pd(_mm512_sub_pd(_mm512_loadu_pd(x), c.origin), c.inverseStep);
    const __m512d shifted = _mm512_add_pd(u, c.shift);
    const __m512d r = _mm512_mul_pd(_mm512_reduce_pd(u, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC), c.stepScale);
    const __m512i index = _mm512_sub_epi64(_mm512_castpd_si512(shifted), c.shiftWord);
    outside = _mm512_or_si512(outside, index);
    alignas(64) unsigned long long stored[8];
    _mm512_store_si512(stored, _mm512_and_si512(index, c.nearMask));
    // Read back from memory (the compiler would otherwise take them from
    // the register lane by lane), each into a register of its own (an
    // array of them the compiler would also write out again).
    unsigned long long i0, i1, i2, i3, i4, i5, i6, i7;
    asm("movq %1, %0" : "=r"(i0) : "m"(stored[0]));
    asm("movq %1, %0" : "=r"(i1) : "m"(stored[1]));
    asm("movq %1, %0" : "=r"(i2) : "m"(stored[2]));
    asm("movq %1, %0" : "=r"(i3) : "m"(stored[3]));
    asm("movq %1, %0" : "=r"(i4) : "m"(stored[4]));
    asm("movq %1, %0" : "=r"(i5) : "m"(stored[5]));
    asm("movq %1, %0" : "=r"(i6) : "m"(stored[6]));
    asm("movq %1, %0" : "=r"(i7) : "m"(stored[7]));
    const double* n = c.table;
    const __m512d t = _mm512_set_pd(n[i7], n[i6], n[i5], n[i4], n[i3], n[i2], n[i1], n[i0]);
    return ReadingRatesFromTable(t, r);
}

// ReadingSumLanesWidest<true> sixteen readings a step, with the same bits
// (the four lanes' sums take the rates four by four in the readings' order).
__attribute__((target("avx512f"), always_inline)) inline ReadingNearConstants
ReadingNearConstantsOf(const ReadingTables& tables)
{
    ReadingNearConstants c;
    c.origin = _mm512_set1_pd(tables.origin);
    c.inverseStep = _mm512_set1_pd(tables.inverseStep);
    c.stepScale = _mm512_set1_pd(tables.step * tables.scale);
    c.shift = _mm512_set1_pd(kRoundingShift);
    c.shiftWord = _mm512_set1_epi64(static_cast<long long>(tables.nearShiftWord));
    c.nearMask = _mm512_set1_epi64(kReadingNearCount - 1);
    c.table = tables.nearTable;
    return c;
}

// The rates of whole readings (a multiple of eight) eight at a time, as
// ReadingTables::Pair takes them, where every reading lies around the
// origin (out may be x).
__attribute__((target("avx512f,avx512dq"), optimize("fp-contract=off"))) void
ReadingApplyNearWidest(const ReadingTables& tables, const double* x, double* out, int whole)
{
    const ReadingNearConstants c = ReadingNearConstantsOf(tables);
    __m512i outside = _mm512_setzero_si512();
    for (int k = 0; k < whole; k += 8)
        _mm512_storeu_pd(out + k, ReadingNearRatesEight(c, x + k, outside));
}

__attribute__((target("avx512f,avx512dq"), optimize("fp-contract=off"))) void
ReadingSumNearWidest(const ReadingTables& tables, const double* x, int whole, ReadingLanes& sums)
{
    const ReadingNearConstants c = ReadingNearConstantsOf(tables);
    __m256d sum = _mm256_setzero_pd();
    __m256d newest = _mm256_setzero_pd();
    __m512i outside = _mm512_setzero_si512();
    int k = 0;
    for (; k + 16 <= whole; k += 16) {
        _mm_prefetch(reinterpret_cast<const char*>(x + k + kReadingPrefetch), _MM_HINT_T0);
        _mm_prefetch(reinterpret_cast<const char*>(x + k + 8 + kReadingPrefetch), _MM_HINT_T0);
        const __m512d a = ReadingNearRatesEight(c, x + k, outside);
        const __m512d b = ReadingNearRatesEight(c, x + k + 8, outside);
        sum = _mm256_add_pd(sum, _mm512_maskz_extractf64x4_pd(0x0F, a, 0));
        sum = _mm256_add_pd(sum, _mm512_maskz_extractf64x4_pd(0x0F, a, 1));
        sum = _mm256_add_pd(sum, _mm512_maskz_extractf64x4_pd(0x0F, b, 0));
        newest = _mm512_maskz_extractf64x4_pd(0x0F, b, 1);
        sum = _mm256_add_pd(sum, newest);
    }
    if (k + 8 <= whole) {
        const __m512d a = ReadingNearRatesEight(c, x + k, outside);
        sum = _mm256_add_pd(sum, _mm512_maskz_extractf64x4_pd(0x0F, a, 0));
        newest = _mm512_maskz_extractf64x4_pd(0x0F, a, 1);
        sum = _mm256_add_pd(sum, newest);
        k += 8;
    }
    ReadingSumWidestEnd<true>(tables, x, k, whole, sum, newest, outside, sums);
}

// Asked while the program starts, perhaps before the compiler's own start-up
// code has looked at the processor: hence the explicit look.
const bool kReadingExpWide = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();

const bool kReadingExpWidest = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") != 0;
}();

// The sums around the origin sixteen readings a step take AVX-512's
// reductions too.
const bool kReadingExpNearWidest = [] {
    __builtin_cpu_init();
    return kReadingExpWidest && __builtin_cpu_supports("avx512dq") != 0;
}();
#endif

void ReadingSumLanes(const ReadingTables& tables, const double* x, int whole, ReadingLanes& sums)
{
#if defined(__x86_64__) && defined(__GNUC__)
    if (kReadingExpWide) {
        // The table around the origin first; when a reading lies beyond it
        // (or a product there is NaN: beyond the distances held) the two
        // tables again, whose products it holds.
        if (kReadingExpNearWidest)
            ReadingSumNearWidest(tables, x, whole, sums);
        else if (kReadingExpWidest)
            ReadingSumLanesWidest<true>(tables, x, whole, sums);
        else
            ReadingSumLanesWide<true>(tables, x, whole, sums);
        const double total = (sums.lanes[0] + sums.lanes[2]) + (sums.lanes[1] + sums.lanes[3]);
        if ((sums.outside >> kReadingNearBits) == 0 && !std::isnan(total)) {
            // The bits of the two tables' indices: those of the table around
            // the origin lie inside them.
            sums.outside = 0;
            return;
        }
        sums = ReadingLanes{};
        if (kReadingExpWidest)
            ReadingSumLanesWidest<false>(tables, x, whole, sums);
        else
            ReadingSumLanesWide<false>(tables, x, whole, sums);
        return;
    }
#endif
    ReadingSumLanesPairs(tables, x, whole, sums);
}

} // namespace

void CReadingExp::Apply(const double* x, double* out, int n) const
{
    if (n <= 0)
        return;
    if (!m_tables) {
        for (int i = 0; i < n; ++i)
            out[i] = (x[i] - m_origin) * m_scale;
        ExpBlock(out, out, n);
        return;
    }
    const ReadingTables tables(m_origin, m_scale, m_step, m_inverseStep, m_lowIndex, m_highBits,
                               m_tables->high.data(), m_tables->low.data(), m_nearFirst, m_tables->near.data());
    double lowest = 0.0;
    double highest = 0.0;
    if (ReadingExtent(x, n, m_origin, lowest, highest) && lowest >= m_lowest && highest <= m_highest) {
        int i = 0;
#if defined(__x86_64__) && defined(__GNUC__)
        // Around the origin eight at a time where the processor has
        // AVX-512: the grid indices of the lowest and highest distance, and
        // so of every one, lie in the table of the products there.
        if (kReadingExpNearWidest) {
            const auto nearIndex = [&](double y) {
                const double shifted = y * m_inverseStep + kRoundingShift;
                unsigned long long bits = 0;
                std::memcpy(&bits, &shifted, sizeof bits);
                return bits - tables.nearShiftWord;
            };
            if (nearIndex(lowest) < static_cast<unsigned long long>(kReadingNearCount) &&
                nearIndex(highest) < static_cast<unsigned long long>(kReadingNearCount)) {
                i = n - n % 8;
                ReadingApplyNearWidest(tables, x, out, i);
            }
        }
#endif
        for (; i + 2 <= n; i += 2) {
            const ReadingPair rate = tables.Pair<false>(ReadingLoad(x + i));
            std::memcpy(out + i, &rate, sizeof rate);
        }
        for (; i < n; ++i)
            out[i] = tables.One(x[i]);
        return;
    }
    // Rare: reading by reading, those beyond the tables each on its own.
    for (int i = 0; i < n; ++i) {
        const double y = x[i] - m_origin;
        if (y >= m_lowest && y <= m_highest) {
            out[i] = tables.One(x[i]);
        } else {
            double exponent = y * m_scale;
            ExpBlock(&exponent, &exponent, 1);
            out[i] = exponent;
        }
    }
}

bool CReadingExp::SumHeldBelow(const double* x, int n, double limit, double& last) const
{
    last = 0.0;
    if (!m_tables || n <= 0 || !(limit > 0.0))
        return false;
    const ReadingTables tables(m_origin, m_scale, m_step, m_inverseStep, m_lowIndex, m_highBits,
                               m_tables->high.data(), m_tables->low.data(), m_nearFirst, m_tables->near.data());
    // Every rate is within a few units in the last place of the
    // exponential, which grows with the reading: the highest reading's rate
    // times n, times two, lies well above the sum of n of them in any order.
    const double most = limit / (2.0 * static_cast<double>(n));
    const auto held = [this](double y) { return y >= m_lowest && y <= m_highest; };
    // The first reading alone tells most blocks that rise above the limit.
    const double first = x[0] - m_origin;
    if (!held(first) || !(tables.OfDistance(first) < most))
        return false;
    double lowest = 0.0;
    double highest = 0.0;
    if (!ReadingExtent(x, n, m_origin, lowest, highest) || !held(lowest) || !held(highest) ||
        !(tables.OfDistance(highest) < most))
        return false;
    last = tables.One(x[n - 1]);
    return true;
}

bool CReadingExp::SumHeld(const double* x, int n, double& sum, double& last) const
{
    sum = 0.0;
    last = 0.0;
    if (!m_tables)
        return false;
    if (n <= 0)
        return true;
    const ReadingTables tables(m_origin, m_scale, m_step, m_inverseStep, m_lowIndex, m_highBits,
                               m_tables->high.data(), m_tables->low.data(), m_nearFirst, m_tables->near.data());
    const int whole = n - n % 4;
    ReadingLanes lanes;
    ReadingSumLanes(tables, x, whole, lanes);
    double rest = 0.0;
    double newestRest = lanes.newest;
    for (int k = whole; k < n; ++k) {
        const double y = x[k] - m_origin;
        if (!(y >= m_lowest && y <= m_highest))
            return false;
        newestRest = tables.One(x[k]);
        rest += newestRest;
    }
    const double total = ((lanes.lanes[0] + lanes.lanes[2]) + (lanes.lanes[1] + lanes.lanes[3])) + rest;
    // A reading below the tables or beyond their size shows in the bits, one
    // inside them but beyond the distances held in a NaN.
    if ((lanes.outside >> (kReadingLowBits + m_highBits)) != 0 || std::isnan(total))
        return false;
    sum = total;
    last = newestRest;
    return true;
}

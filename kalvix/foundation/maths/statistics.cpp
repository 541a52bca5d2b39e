#include "kalvix/foundation/maths/statistics.h"

#include "kalvix/foundation/maths/maths_internal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define KALVIX_STATISTICS_WIDE 1
#endif

namespace {

constexpr MathResult StdDevCode(MathReason reason)
{
    return MakeMathResult(kMathModuleStdDev, reason);
}

// Control-chart constant d2 by subgroup size.
constexpr double kD2Table[26] = {
    kUnboundedValue, 1.128, 1.128, 1.693, 2.059, 2.326, 2.534, 2.704, 2.847, 2.970,
    3.078, 3.173, 3.258, 3.336, 3.407, 3.472, 3.532, 3.588, 3.640, 3.689,
    3.735, 3.778, 3.819, 3.858, 3.895, 3.931,
};

MathResult CheckSubgroups(int m, int n, const double* const* rows)
{
    if (m <= 0 || n <= 0)
        return GeneralCode(kMathBadCount);
    if (!rows)
        return GeneralCode(kMathNullPointer);
    for (int i = 0; i < m; ++i)
        if (!rows[i])
            return GeneralCode(kMathNullPointer);
    return kMathOk;
}

void SetNotSet(double* p)
{
    if (p)
        *p = GetNotSetValue();
}

void StatisticsRadixSort(double* values, double* spare, int n, double lo, double hi, int depth);

// The search of a long set's parts for the values near others starts a cache
// line of its own: where its loops fall does not follow the size of the code
// placed before it (a shift of 32 bytes cost the mode of a long run a tenth).
__attribute__((noinline, aligned(64))) bool StatisticsNearValuesOfPart(const double* part, std::uint32_t size,
                                                                       double low, double width, std::uint32_t* keys,
                                                                       std::uint64_t* bits, double* near,
                                                                       std::uint32_t most, std::uint32_t& count);

// n elements of a buffer kept from one set to the next: it only grows, so
// that its pages are filled once (what it held is left, not cleared). None
// when the memory is not there.
template <class T>
T* StatisticsRoom(std::vector<T>& buffer, std::size_t n)
{
    try {
        if (buffer.size() < n)
            buffer.resize(n);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return buffer.data();
}

}  // namespace

struct ModeWorkspace::Buffers
{
    // A slot of the table that counts few distinct values.
    struct ValueSlot
    {
        std::uint64_t bits;
        double first;   // as first met: -0 and 0 count as one value
        std::uint32_t count;
    };

    // A value beside its key, as a set sorted by keys is ordered by the low
    // digits: one place taken a value rather than two far apart.
    struct KeyedValue
    {
        double value;
        std::uint32_t key;
    };

    std::vector<double> sorted;
    std::vector<double> spare;
    // The values of the parts of a long set too many for their rooms.
    std::vector<double> overflow;
    std::vector<KeyedValue> keyed;
    std::vector<double> scratch;
    std::vector<double> near;
    std::vector<std::uint32_t> keys;
    std::vector<std::uint32_t> counts;
    // Bits of a part's keys, clear between parts.
    std::vector<std::uint64_t> keyBits;
    // The few values' table, empty between sets, and the slots in use.
    std::vector<ValueSlot> table;
    std::vector<std::uint32_t> used;
    std::vector<ValueSlot> found;
    // Bits of the values first read, clear between sets.
    std::vector<std::uint64_t> firstBits;
};

ModeWorkspace::ModeWorkspace() : m_buffers(std::make_unique<Buffers>()) {}

ModeWorkspace::~ModeWorkspace() = default;

namespace {

// Sorts a group of values that share one key: small groups by insertion,
// equal values not at all, wider groups by keys over their own range.
void StatisticsSortGroup(double* values, double* spare, int n, int depth)
{
    constexpr int kSmall = 16;
    if (n < 2)
        return;
    if (n <= kSmall) {
        for (int i = 1; i < n; ++i) {
            const double v = values[i];
            int j = i;
            for (; j > 0 && values[j - 1] > v; --j)
                values[j] = values[j - 1];
            values[j] = v;
        }
        return;
    }
    double lo = values[0];
    double hi = values[0];
    for (int i = 1; i < n; ++i) {
        lo = values[i] < lo ? values[i] : lo;
        hi = values[i] > hi ? values[i] : hi;
    }
    if (!(lo < hi))
        return;
    if (depth >= 3) {
        SortAscending(n, values);
        return;
    }
    StatisticsRadixSort(values, spare, n, lo, hi, depth + 1);
}

// Sorts n valid values (no NaN) between lo and hi (lo < hi) ascending in
// linear time: each value's 32-bit key (its place between lo and hi, which
// never falls as the value rises) orders it in three passes of 11 bits;
// values that share a key are then sorted among themselves. spare holds n
// values.
void StatisticsRadixSort(double* values, double* spare, int n, double lo, double hi, int depth)
{
    constexpr int kBits = 11;
    constexpr std::uint32_t kMask = (1u << kBits) - 1;
    const double scale = 4294967295.0 / (hi - lo);
    if (!std::isfinite(scale) || !(scale > 0)) {
        SortAscending(n, values);
        return;
    }
    auto keyOf = [lo, scale](double v) {
        const double k = (v - lo) * scale;
        return k >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(k);
    };
    std::vector<std::uint32_t> counts(3u << kBits, 0);
    std::uint32_t* const c0 = counts.data();
    std::uint32_t* const c1 = c0 + (1u << kBits);
    std::uint32_t* const c2 = c1 + (1u << kBits);
    for (int i = 0; i < n; ++i) {
        const std::uint32_t k = keyOf(values[i]);
        ++c0[k & kMask];
        ++c1[(k >> kBits) & kMask];
        ++c2[k >> (2 * kBits)];
    }
    for (std::uint32_t* c : {c0, c1, c2}) {
        std::uint32_t sum = 0;
        for (std::uint32_t d = 0; d <= kMask; ++d) {
            const std::uint32_t count = c[d];
            c[d] = sum;
            sum += count;
        }
    }
    for (int i = 0; i < n; ++i)
        spare[c0[keyOf(values[i]) & kMask]++] = values[i];
    for (int i = 0; i < n; ++i)
        values[c1[(keyOf(spare[i]) >> kBits) & kMask]++] = spare[i];
    for (int i = 0; i < n; ++i)
        spare[c2[keyOf(values[i]) >> (2 * kBits)]++] = values[i];
    // Back in values, each group of equal keys sorted on its own.
    int start = 0;
    std::uint32_t key = n > 0 ? keyOf(spare[0]) : 0;
    for (int i = 1; i <= n; ++i) {
        const std::uint32_t next = i < n ? keyOf(spare[i]) : key + 1;
        if (i == n || next != key) {
            std::copy(spare + start, spare + i, values + start);
            if (i - start > 1)
                StatisticsSortGroup(values + start, spare + start, i - start, depth);
            start = i;
            key = next;
        }
    }
}

// Sorts each group of values that share a key (keys ascending) on its own,
// small ones in place. spare holds n values.
void StatisticsSortEqualKeys(const std::uint32_t* keys, double* sorted, double* spare, int n)
{
    constexpr int kSmall = 16;
    for (int i = 1; i < n; ++i) {
        if (keys[i] != keys[i - 1])
            continue;
        const int start = i - 1;
        int end = i + 1;
        while (end < n && keys[end] == keys[start])
            ++end;
        if (end - start <= kSmall) {
            for (int a = start + 1; a < end; ++a) {
                const double v = sorted[a];
                int at = a;
                for (; at > start && sorted[at - 1] > v; --at)
                    sorted[at] = sorted[at - 1];
                sorted[at] = v;
            }
        } else {
            StatisticsSortGroup(sorted + start, spare + start, end - start, 0);
        }
        i = end - 1;
    }
}

// Takes the 28-bit key of each of n values between lo and hi (its place
// between them, which never falls as the value rises) into keys, and counts
// each key's top digit (key >> topShift) in top and, when asked, its low
// digit (key & lowMask) in low. Readings in time order share their top digit
// with their neighbours: every other one is counted in topOdd, which top
// then gets added, so that one count need not wait for the one before.
// False when the range is too narrow for the keys.
constexpr double kStatisticsKeyTop = 268435455.0;

// The 28-bit key of a value between lo and hi; Valid() false when the range
// is too narrow for the keys.
struct StatisticsKeyOf
{
    StatisticsKeyOf(double low, double high) : lo(low), scale(kStatisticsKeyTop / (high - low)) {}
    bool Valid() const { return std::isfinite(scale) && scale > 0; }
    std::uint32_t operator()(double v) const
    {
        const double place = (v - lo) * scale;
        return place >= kStatisticsKeyTop ? 0xFFFFFFFu : static_cast<std::uint32_t>(place);
    }
    double lo;
    double scale;
};

#if defined(__SSE2__)
// The keys of two values at once, each as StatisticsKeyOf takes it (a place
// at the top or beyond held to the top key), in the two low lanes; every
// value is at or above lo, so that no place falls below zero.
struct StatisticsKeysOfTwo
{
    explicit StatisticsKeysOfTwo(const StatisticsKeyOf& keyOf)
        : lows(_mm_set1_pd(keyOf.lo)), scales(_mm_set1_pd(keyOf.scale)), topPlace(_mm_set1_pd(kStatisticsKeyTop))
    {
    }
    __m128i operator()(__m128d v) const
    {
        return _mm_cvttpd_epi32(_mm_min_pd(_mm_mul_pd(_mm_sub_pd(v, lows), scales), topPlace));
    }
    __m128d lows;
    __m128d scales;
    __m128d topPlace;
};
#endif

// The caller's sums taken along a reading of the values (the ways by keys
// take them so), the even values' and the odd ones' in lanes of their own
// (added up at the end), so that a sum waits on the one two values before
// it; nothing without kSums.
template <bool kSums>
struct StatisticsSumLanes
{
    explicit StatisticsSumLanes(const ModeSideSums* sums)
    {
        if constexpr (kSums) {
            sum[0] = sums->sum;
            sumOfSquares[0] = sums->sumOfSquares;
            center = sums->center;
            factor = sums->factor;
        }
    }
    void Add(int lane, double v)
    {
        if constexpr (kSums) {
            const double scaled = (v - center) * factor;
            sum[lane] += scaled;
            sumOfSquares[lane] += scaled * scaled;
        }
    }
    void GiveTo(ModeSideSums* sums) const
    {
        if constexpr (kSums) {
            sums->sum = sum[0] + sum[1];
            sums->sumOfSquares = sumOfSquares[0] + sumOfSquares[1];
            sums->taken = true;
        }
    }
#if defined(__SSE2__)
    // The lanes in one register while a loop takes an even and an odd value
    // side by side, each lane as Add takes it.
    struct Two
    {
        void Add(__m128d v)
        {
            if constexpr (kSums) {
                const __m128d scaled = _mm_mul_pd(_mm_sub_pd(v, centers), factors);
                sum = _mm_add_pd(sum, scaled);
                squares = _mm_add_pd(squares, _mm_mul_pd(scaled, scaled));
            }
        }
        __m128d centers;
        __m128d factors;
        __m128d sum;
        __m128d squares;
    };
    Two Lanes() const
    {
        return Two{_mm_set1_pd(center), _mm_set1_pd(factor), _mm_loadu_pd(sum), _mm_loadu_pd(sumOfSquares)};
    }
    void Keep(const Two& two)
    {
        _mm_storeu_pd(sum, two.sum);
        _mm_storeu_pd(sumOfSquares, two.squares);
    }
#endif
    double sum[2] = {0.0, 0.0};
    double sumOfSquares[2] = {0.0, 0.0};
    double center = 0.0;
    double factor = 1.0;
};

// keys may be null: the keys are then only counted.
template <bool kCountLow, bool kSums>
bool StatisticsTakeKeys(const double* values, int n, double lo, double hi, std::uint32_t* keys, int topShift,
                        std::uint32_t topDigits, std::uint32_t* top, std::uint32_t* topOdd, std::uint32_t* low,
                        std::uint32_t lowMask, ModeSideSums* sums)
{
    const StatisticsKeyOf keyOf(lo, hi);
    if (!keyOf.Valid())
        return false;
    // The caller's sums go along with the keys.
    StatisticsSumLanes<kSums> lanes(sums);
    int i = 0;
#if defined(__SSE2__)
    {
        // The even and the odd value side by side in the lanes of one
        // register, each lane as keyOf takes it.
        const StatisticsKeysOfTwo keysOfTwo(keyOf);
        typename StatisticsSumLanes<kSums>::Two two = lanes.Lanes();
        auto countTo = [&](int end, std::uint32_t* even, std::uint32_t* odd) {
            for (; i + 1 < end; i += 2) {
                const __m128d v = _mm_loadu_pd(values + i);
                const __m128i keysTwo = keysOfTwo(v);
                const auto both = static_cast<std::uint64_t>(_mm_cvtsi128_si64(keysTwo));
                two.Add(v);
                const auto evenKey = static_cast<std::uint32_t>(both);
                const auto oddKey = static_cast<std::uint32_t>(both >> 32);
                if (keys != nullptr)
                    _mm_storel_epi64(reinterpret_cast<__m128i*>(keys + i), keysTwo);
                if constexpr (kCountLow) {
                    ++low[evenKey & lowMask];
                    ++low[oddKey & lowMask];
                }
                ++even[evenKey >> topShift];
                ++odd[oddKey >> topShift];
            }
        };
        countTo(n, top, topOdd);
        lanes.Keep(two);
    }
#endif
    for (; i + 1 < n; i += 2) {
        const std::uint32_t even = keyOf(values[i]);
        const std::uint32_t odd = keyOf(values[i + 1]);
        lanes.Add(0, values[i]);
        lanes.Add(1, values[i + 1]);
        if (keys != nullptr) {
            keys[i] = even;
            keys[i + 1] = odd;
        }
        if constexpr (kCountLow) {
            ++low[even & lowMask];
            ++low[odd & lowMask];
        }
        ++top[even >> topShift];
        ++topOdd[odd >> topShift];
    }
    for (; i < n; ++i) {
        const std::uint32_t key = keyOf(values[i]);
        lanes.Add(0, values[i]);
        if (keys != nullptr)
            keys[i] = key;
        if constexpr (kCountLow)
            ++low[key & lowMask];
        ++top[key >> topShift];
    }
    for (std::uint32_t d = 0; d < topDigits; ++d)
        top[d] += topOdd[d];
    lanes.GiveTo(sums);
    return true;
}

// Runs of ascending valid values within the tolerance of their first, met
// piece by piece in order: the first value of the longest run, the smallest
// one on a tie.
class StatisticsRuns
{
public:
    // kMostlyApart: most values lie beyond the tolerance of the one before
    // them (all the values of a set rather than those near others).
    template <bool kMostlyApart = false>
    void Add(const double* sorted, std::size_t count)
    {
        if (count == 0)
            return;
        std::size_t i = 0;
        if (m_count == 0) {
            m_first = sorted[0];
            m_count = 1;
            i = 1;
        }
        double first = m_first;
        std::uint64_t run = m_count;
        while (i < count) {
#if defined(__SSE2__)
            // After a run of one, with a longest run found, values that each
            // lie beyond the tolerance of the one before start runs of one,
            // which change nothing but the run's first value: four at a time
            // are passed over while they do.
            if (kMostlyApart && run == 1 && m_bestCount != 0 && i > 0) {
                const __m128d above = _mm_set1_pd(-kNumericTolerance);
                const __m128d below = _mm_set1_pd(kNumericTolerance);
                auto within = [&](std::size_t at) {
                    const __m128d d = _mm_sub_pd(_mm_loadu_pd(sorted + at), _mm_loadu_pd(sorted + at - 1));
                    return _mm_and_pd(_mm_cmpgt_pd(d, above), _mm_cmplt_pd(d, below));
                };
                const std::size_t from = i;
                while (i + 4 <= count && _mm_movemask_pd(_mm_or_pd(within(i), within(i + 2))) == 0)
                    i += 4;
                if (i != from)
                    first = sorted[i - 1];
            }
#endif
            // Value by value a while, through values near each other.
            const std::size_t end = kMostlyApart ? std::min(count, i + 16) : count;
            for (; i < end; ++i) {
                const double d = sorted[i] - first;
                if (d > -kNumericTolerance && d < kNumericTolerance) {
                    ++run;
                    continue;
                }
                if (run > m_bestCount) {   // the smallest value wins a tie
                    m_bestCount = run;
                    m_bestValue = first;
                }
                first = sorted[i];
                run = 1;
            }
        }
        m_first = first;
        m_count = run;
    }

    double Mode() const { return m_count > m_bestCount ? m_first : m_bestValue; }
    // The length of the longest run so far.
    std::uint64_t Longest() const { return m_count > m_bestCount ? m_count : m_bestCount; }

private:
    double m_first = 0.0;
    std::uint64_t m_count = 0;
    double m_bestValue = 0.0;
    std::uint64_t m_bestCount = 0;
};

// Sorts the values of a part (keys in partKeys, both where the part lies)
// and hands them to runs in order: each value's 20-bit key of the part's own
// (its place between low and low + width, finer than the bins' keys where a
// plateau crowds them) orders the values in two counting passes of 10 bits
// through the first places of keysOut and scratch (the same ones for every
// part, so that they stay in the caches); values that share a key are then
// sorted among themselves. A handful of values is sorted by insertion.
// counts holds 2 << 10 counters.
void StatisticsRunsOfPart(double* part, std::uint32_t* partKeys, std::uint32_t size, double low, double width,
                          std::uint32_t* keysOut, double* scratch, std::uint32_t* counts, StatisticsRuns& runs)
{
    constexpr std::uint32_t kSmall = 16;
    if (size <= kSmall) {
        // The values alone give the order, equal ones in their order.
        for (std::uint32_t i = 1; i < size; ++i) {
            const double v = part[i];
            std::uint32_t j = i;
            for (; j > 0 && part[j - 1] > v; --j)
                part[j] = part[j - 1];
            part[j] = v;
        }
        runs.Add(part, size);
        return;
    }
    constexpr int kBits = 10;
    constexpr std::uint32_t kDigits = 1u << kBits;
    constexpr std::uint32_t kMask = kDigits - 1;
    constexpr double kTop = static_cast<double>((1u << (2 * kBits)) - 1);
    // Rounding can put a value a little outside the part's range: the keys
    // are held to it, and never fall as the values rise. A part narrower
    // than the keys can tell apart (a range of a few of the smallest
    // doubles) gives every value key 0: they are then sorted by value.
    double scale = (kTop + 1.0) / width;
    if (!std::isfinite(scale))
        scale = 0.0;
    std::uint32_t* const lowDigits = counts;
    std::uint32_t* const middleDigits = counts + kDigits;
    std::fill(lowDigits, lowDigits + 2 * kDigits, 0u);
    for (std::uint32_t j = 0; j < size; ++j) {
        const double place = (part[j] - low) * scale;
        const std::uint32_t key =
            place <= 0.0 ? 0u : place >= kTop ? (1u << (2 * kBits)) - 1 : static_cast<std::uint32_t>(place);
        partKeys[j] = key;
        ++lowDigits[key & kMask];
        ++middleDigits[key >> kBits];
    }
    for (std::uint32_t* c : {lowDigits, middleDigits}) {
        std::uint32_t at = 0;
        for (std::uint32_t digit = 0; digit < kDigits; ++digit) {
            const std::uint32_t count = c[digit];
            c[digit] = at;
            at += count;
        }
    }
    for (std::uint32_t j = 0; j < size; ++j) {
        const std::uint32_t at = lowDigits[partKeys[j] & kMask]++;
        keysOut[at] = partKeys[j];
        scratch[at] = part[j];
    }
    for (std::uint32_t j = 0; j < size; ++j) {
        const std::uint32_t at = middleDigits[keysOut[j] >> kBits]++;
        partKeys[at] = keysOut[j];
        part[at] = scratch[j];
    }
    StatisticsSortEqualKeys(partKeys, part, scratch, static_cast<int>(size));
    runs.Add(part, size);
}

// The bits of the keys that find the values near others in a part: some 32
// keys a value, so that few values share their own key with another by
// chance (about one in thirty, one in ten with the neighbouring keys), in a
// table of bits that stays in the nearest caches for a part of a few
// thousand values.
constexpr int kNearKeyMostBits = 20;

int StatisticsNearKeyBits(std::uint32_t size)
{
    int bits = 10;
    while (bits < kNearKeyMostBits && (std::uint64_t{1} << bits) < std::uint64_t{size} * 32)
        ++bits;
    return bits;
}

// The words of bits StatisticsNearValuesOfPart needs: the bits marked, one
// word for every 64 keys of the most bits and one for the bits beyond the
// last key, and as many for those marked twice.
constexpr std::size_t kStatisticsNearMarkWords = (std::size_t{1} << (kNearKeyMostBits - 6)) + 1;
constexpr std::size_t kStatisticsNearBitWords = 2 * kStatisticsNearMarkWords;
// The places StatisticsNearValuesOfPart takes in keys for a part of size
// values: the keys, the sides, the places passed on (and 16 read beyond the
// keys) and the keys marked again.
constexpr std::size_t StatisticsNearKeysRoom(std::uint32_t size)
{
    return 5 * std::size_t{size} + 32;
}
// The values StatisticsNearValuesOfPart writes to near beyond the most it
// keeps: it looks at their count once a block of them.
constexpr std::uint32_t kStatisticsNearBlock = 256;

// A value's key + 1 in the bits below kStatisticsNearSideLow, and whether it
// lies within the margin of its key's lower or upper border.
constexpr std::uint32_t kStatisticsNearSideLow = 1u << 30;
constexpr std::uint32_t kStatisticsNearSideHigh = 1u << 31;
constexpr std::uint32_t kStatisticsNearOwnMask = kStatisticsNearSideLow - 1;
// The widest margin (a fraction of a key) the search by the sides of the
// keys takes: some one value in eight near a border of its key.
constexpr double kStatisticsNearSidesMost = 1.0 / 16;

// The keys + 1 of a part's values for StatisticsNearValuesOfPart: each
// value's place between low and low + width in keys of 1 / scale, held to
// 0..topKey and cut to a whole key. The keys of the values whose place lies
// within margin of either border of their key (a fraction of a key) go to
// sides too, with the border's side: their count.
template <bool kSides>
std::uint32_t StatisticsNearKeys(const double* part, std::uint32_t size, double low, double scale,
                                 std::uint32_t topKey, double margin, std::uint32_t* keys, std::uint32_t* sides)
{
    std::uint32_t sideCount = 0;
    auto noteSides = [&](std::uint32_t own, double place) {
        const double fraction = place - static_cast<double>(own - 1);
        const std::uint32_t side = (fraction < margin ? kStatisticsNearSideLow : 0u) |
                                   (fraction > 1.0 - margin ? kStatisticsNearSideHigh : 0u);
        sides[sideCount] = own | side;
        sideCount += side != 0 ? 1u : 0u;
    };
    std::uint32_t j = 0;
#if defined(__SSE2__)
    {
        const __m128d lowest = _mm_set1_pd(low);
        const __m128d scales = _mm_set1_pd(scale);
        const __m128d top = _mm_set1_pd(static_cast<double>(topKey));
        const __m128d zero = _mm_setzero_pd();
        const __m128d below = _mm_set1_pd(margin);
        const __m128d above = _mm_set1_pd(1.0 - margin);
        for (; j + 1 < size; j += 2) {
            const __m128d place = _mm_mul_pd(_mm_sub_pd(_mm_loadu_pd(part + j), lowest), scales);
            const __m128d held = _mm_min_pd(_mm_max_pd(place, zero), top);
            const __m128i whole = _mm_cvttpd_epi32(held);
            const __m128d fraction = _mm_sub_pd(held, _mm_cvtepi32_pd(whole));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(keys + j), _mm_add_epi32(whole, _mm_set1_epi32(1)));
            if (kSides && _mm_movemask_pd(_mm_or_pd(_mm_cmplt_pd(fraction, below), _mm_cmpgt_pd(fraction, above))) != 0)
                [[unlikely]] {
                double places[2];
                _mm_storeu_pd(places, held);
                noteSides(keys[j], places[0]);
                noteSides(keys[j + 1], places[1]);
            }
        }
    }
#endif
    for (; j < size; ++j) {
        const double place = (part[j] - low) * scale;
        const double held = place <= 0.0 ? 0.0 : place >= topKey ? static_cast<double>(topKey) : place;
        keys[j] = static_cast<std::uint32_t>(held) + 1;
        if constexpr (kSides)
            noteSides(keys[j], held);
    }
    return sideCount;
}

// The bits of the keys with another value in their own or a neighbouring
// key, into twice (words 0 to last, last > 0): marked twice, or a neighbour
// marked once.
void StatisticsNearOfWords(const std::uint64_t* once, std::uint64_t* twice, std::size_t last)
{
    auto nearOfWord = [once, twice](std::size_t w, std::uint64_t below, std::uint64_t above) {
        const std::uint64_t marked = once[w];
        twice[w] |= (marked << 1) | (marked >> 1) | (below >> 63) | (above << 63);
    };
    nearOfWord(0, 0, once[1]);
    std::size_t w = 1;
#if defined(__SSE2__)
    for (; w + 2 <= last; w += 2) {
        const __m128i marked = _mm_loadu_si128(reinterpret_cast<const __m128i*>(once + w));
        const __m128i below = _mm_loadu_si128(reinterpret_cast<const __m128i*>(once + w - 1));
        const __m128i above = _mm_loadu_si128(reinterpret_cast<const __m128i*>(once + w + 1));
        __m128i* const out = reinterpret_cast<__m128i*>(twice + w);
        const __m128i near2 = _mm_or_si128(_mm_or_si128(_mm_slli_epi64(marked, 1), _mm_srli_epi64(marked, 1)),
                                           _mm_or_si128(_mm_srli_epi64(below, 63), _mm_slli_epi64(above, 63)));
        _mm_storeu_si128(out, _mm_or_si128(_mm_loadu_si128(out), near2));
    }
#endif
    for (; w < last; ++w)
        nearOfWord(w, once[w - 1], once[w + 1]);
    nearOfWord(last, once[last - 1], 0);
}

// Marks the keys + 1 of a part's values (keys, size of them) with mark, and
// the neighbouring keys on the sides noted in sides (sideCount of them).
// Readings in time order lie in neighbouring keys and so in the same words,
// where each mark would wait on the one before it: four quarters of the part
// are marked side by side (marks add up in any order).
template <class Mark>
__attribute__((always_inline)) inline void StatisticsMarkKeys(const std::uint32_t* keys, std::uint32_t size,
                                                              const std::uint32_t* sides, std::uint32_t sideCount,
                                                              Mark& mark)
{
    const std::uint32_t quarter = size / 4;
    for (std::uint32_t j = 0; j < quarter; ++j) {
        mark(keys[j]);
        mark(keys[j + quarter]);
        mark(keys[j + 2 * quarter]);
        mark(keys[j + 3 * quarter]);
    }
    for (std::uint32_t j = 4 * quarter; j < size; ++j)
        mark(keys[j]);
    for (std::uint32_t e = 0; e < sideCount; ++e) {
        const std::uint32_t entry = sides[e];
        const std::uint32_t own = entry & kStatisticsNearOwnMask;
        if (entry & kStatisticsNearSideLow)
            mark(own - 1);
        if (entry & kStatisticsNearSideHigh)
            mark(own + 1);
    }
}

// The values of part at(0) to at(looked - 1) whose keys (keys + 1 in
// keys) have their bits in twice set, into near in that order: every value
// is written to near and kept there when its bit is set, no branch to
// guess. Their count, found, is looked at once a block of kStatisticsNearBlock
// (near holds most + kStatisticsNearBlock values): false once it is beyond
// most.
template <class At>
__attribute__((always_inline)) inline bool StatisticsTakeNear(const double* part, const std::uint32_t* keys,
                                                              const std::uint64_t* twice, std::uint32_t looked, At at,
                                                              double* near, std::uint32_t most, std::uint32_t& found)
{
    found = 0;
    bool few = true;
    for (std::uint32_t from = 0; from < looked && few; from += kStatisticsNearBlock) {
        const std::uint32_t to = std::min(looked, from + kStatisticsNearBlock);
        for (std::uint32_t p = from; p < to; ++p) {
            const std::uint32_t j = at(p);
            const std::uint32_t own = keys[j];
            near[found] = part[j];
            found += static_cast<std::uint32_t>((twice[own >> 6] >> (own & 63)) & 1u);
        }
        few = found <= most;
    }
    return few;
}

#if defined(KALVIX_STATISTICS_WIDE)
#define KALVIX_STATISTICS_WIDEST target("avx512f,avx512vl,avx512dq,avx2,bmi2,popcnt")
// StatisticsNearKeys eight values at a time, on processors with AVX-512.
template <bool kSides>
__attribute__((KALVIX_STATISTICS_WIDEST)) std::uint32_t
StatisticsNearKeysWide(const double* part, std::uint32_t size, double low, double scale, std::uint32_t topKey,
                       double margin, std::uint32_t* keys, std::uint32_t* sides)
{
    const __m512d lowest = _mm512_set1_pd(low);
    const __m512d scales = _mm512_set1_pd(scale);
    const __m512d top = _mm512_set1_pd(static_cast<double>(topKey));
    const __m512d zero = _mm512_setzero_pd();
    const __m512d below = _mm512_set1_pd(margin);
    const __m512d above = _mm512_set1_pd(1.0 - margin);
    const __m256i one = _mm256_set1_epi32(1);
    const __m256i lowMark = _mm256_set1_epi32(static_cast<int>(kStatisticsNearSideLow));
    const __m256i highMark = _mm256_set1_epi32(static_cast<int>(kStatisticsNearSideHigh));
    std::uint32_t sideCount = 0;
    std::uint32_t j = 0;
    for (; j + 8 <= size; j += 8) {
        const __m512d place = _mm512_mul_pd(_mm512_sub_pd(_mm512_loadu_pd(part + j), lowest), scales);
        const __m512d held = _mm512_maskz_min_pd(0xFF, _mm512_maskz_max_pd(0xFF, place, zero), top);
        const __m256i whole = _mm512_maskz_cvttpd_epi32(0xFF, held);
        const __m256i eight = _mm256_add_epi32(whole, one);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(keys + j), eight);
        if constexpr (kSides) {
            // The keys near a border with their sides, packed together.
            const __m512d fraction = _mm512_sub_pd(held, _mm512_maskz_cvtepi32_pd(0xFF, whole));
            const __mmask8 lowSide = _mm512_cmp_pd_mask(fraction, below, _CMP_LT_OQ);
            const __mmask8 highSide = _mm512_cmp_pd_mask(fraction, above, _CMP_GT_OQ);
            const __m256i withSides =
                _mm256_mask_or_epi32(_mm256_mask_or_epi32(eight, lowSide, eight, lowMark), highSide, eight, highMark);
            const __mmask8 either = static_cast<__mmask8>(lowSide | highSide);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(sides + sideCount),
                                _mm256_maskz_compress_epi32(either, withSides));
            sideCount += static_cast<std::uint32_t>(_mm_popcnt_u32(either));
        }
    }
    if (j < size)
        sideCount +=
            StatisticsNearKeys<kSides>(part + j, size - j, low, scale, topKey, margin, keys + j, sides + sideCount);
    return sideCount;
}

// StatisticsNearOfWords eight words at a time, clearing once as it goes.
__attribute__((KALVIX_STATISTICS_WIDEST)) void StatisticsNearOfWordsWide(std::uint64_t* once, std::uint64_t* twice,
                                                                         std::size_t last)
{
    // Each word beside the one below it and the one above it, from the
    // eight words before, these eight and the eight after.
    __m512i before = _mm512_setzero_si512();
    __m512i these = _mm512_loadu_si512(once);
    std::size_t w = 0;
    for (; w + 16 <= last + 1; w += 8) {
        const __m512i after = _mm512_loadu_si512(once + w + 8);
        const __m512i below = _mm512_maskz_alignr_epi64(0xFF, these, before, 7);
        const __m512i above = _mm512_maskz_alignr_epi64(0xFF, after, these, 1);
        const __m512i near8 = _mm512_ternarylogic_epi64(
            _mm512_or_si512(_mm512_maskz_slli_epi64(0xFF, these, 1), _mm512_maskz_srli_epi64(0xFF, these, 1)),
            _mm512_maskz_srli_epi64(0xFF, below, 63), _mm512_maskz_slli_epi64(0xFF, above, 63), 0xFE);
        _mm512_storeu_si512(twice + w, _mm512_or_si512(_mm512_loadu_si512(twice + w), near8));
        _mm512_storeu_si512(once + w, _mm512_setzero_si512());
        before = these;
        these = after;
    }
    // The last words one by one: the one below the first of them is still
    // held.
    alignas(64) std::uint64_t held[8];
    _mm512_store_si512(held, before);
    std::uint64_t below = held[7];
    for (; w <= last; ++w) {
        const std::uint64_t marked = once[w];
        const std::uint64_t above = w < last ? once[w + 1] : 0;
        twice[w] |= (marked << 1) | (marked >> 1) | (below >> 63) | (above << 63);
        once[w] = 0;
        below = marked;
    }
}

// Asked while the program starts, perhaps before the compiler's own start-up
// code has looked at the processor: hence the explicit look.
const bool kStatisticsWidest = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl") &&
           __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi2") &&
           __builtin_cpu_supports("popcnt");
}();

// The words of the keys marked twice folded into kStatisticsNearFoldBits
// bits, word w to bit w modulo their count, in 64 words of 32 bits (their
// bytes in order): where values lie near the borders of their keys only,
// few keys are marked twice and few bits are set, which four registers hold.
// A value whose key's folded bit is clear is near no other; one whose bit
// is set is looked at in the words themselves.
constexpr std::uint32_t kStatisticsNearFoldBits = 2048;

// The places of the values (keys, size of them, and 16 places to read
// beyond) whose keys' words have their bits set in fold, sixteen at a time,
// into passed (size + 16 places): their count.
__attribute__((KALVIX_STATISTICS_WIDEST)) std::uint32_t
StatisticsNearPassedWide(const std::uint32_t* keys, std::uint32_t size, const std::uint8_t* fold, std::uint32_t* passed)
{
    const __m512i fold0 = _mm512_loadu_si512(fold);
    const __m512i fold1 = _mm512_loadu_si512(fold + 64);
    const __m512i fold2 = _mm512_loadu_si512(fold + 128);
    const __m512i fold3 = _mm512_loadu_si512(fold + 192);
    const __m512i atMask = _mm512_set1_epi32(static_cast<int>(kStatisticsNearFoldBits - 1));
    const __m512i lowFive = _mm512_set1_epi32(31);
    const __m512i upperHalf = _mm512_set1_epi32(32);
    const __m512i ones = _mm512_set1_epi32(1);
    const __m512i sixteen = _mm512_set1_epi32(16);
    __m512i places = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    std::uint32_t count = 0;
    for (std::uint32_t j = 0; j < size; j += 16) {
        // The places beyond the last key are read but not passed.
        const __mmask16 in = static_cast<__mmask16>(size - j >= 16 ? 0xFFFF : (1u << (size - j)) - 1);
        const __m512i own = _mm512_loadu_si512(keys + j);
        const __m512i at = _mm512_and_si512(_mm512_maskz_srli_epi32(0xFFFF, own, 6), atMask);
        const __m512i word = _mm512_maskz_srli_epi32(0xFFFF, at, 5);
        const __m512i lower = _mm512_permutex2var_epi32(fold0, word, fold1);
        const __m512i upper = _mm512_permutex2var_epi32(fold2, word, fold3);
        const __m512i words = _mm512_mask_blend_epi32(_mm512_test_epi32_mask(word, upperHalf), lower, upper);
        const __m512i bit = _mm512_maskz_srlv_epi32(0xFFFF, words, _mm512_and_si512(at, lowFive));
        const __mmask16 set = _mm512_mask_test_epi32_mask(in, bit, ones);
        _mm512_storeu_si512(passed + count, _mm512_maskz_compress_epi32(set, places));
        count += static_cast<std::uint32_t>(_mm_popcnt_u32(set));
        places = _mm512_add_epi32(places, sixteen);
    }
    return count;
}

// StatisticsNearValuesOfPartIn's search where values mark the neighbouring
// key only near its border, on processors with AVX-512: each mark of a key
// marked already is noted (the key, without a branch: most marks are a
// key's first), and only those keys get their bits marked twice; their
// words' folded bits pick the values to look at, sixteen keys at a time,
// and those marked twice among them are near. keys holds the keys (size),
// the sides (sideCount) beyond them and, from 2 * size + 16 on, the keys
// marked again (at most a mark a value, two a side and the two borders);
// the bits as there.
__attribute__((KALVIX_STATISTICS_WIDEST, noinline)) bool
StatisticsNearBySidesWide(const double* part, std::uint32_t size, std::uint32_t topKey, std::size_t lastWord,
                          std::uint32_t* keys, std::uint32_t sideCount, std::uint64_t* bits, double* near,
                          std::uint32_t most, std::uint32_t& count)
{
    std::uint64_t* const once = bits;
    std::uint64_t* const twice = bits + kStatisticsNearMarkWords;
    const std::uint32_t* const sides = keys + size;
    std::uint32_t* const again = keys + 2 * std::size_t{size} + 16;
    std::uint32_t marked = 0;
    auto mark = [once, again, &marked](std::uint32_t own) {
        const std::uint32_t word = own >> 6;
        const std::uint64_t was = once[word];
        again[marked] = own;
        marked += static_cast<std::uint32_t>((was >> (own & 63)) & 1u);
        once[word] = was | (std::uint64_t{1} << (own & 63));
    };
    StatisticsMarkKeys(keys, size, sides, sideCount, mark);
    // The keys at the part's borders count as near.
    again[marked++] = 1;
    again[marked++] = topKey + 1;
    alignas(64) std::uint8_t fold[kStatisticsNearFoldBits / 8] = {};
    for (std::uint32_t e = 0; e < marked; ++e) {
        const std::uint32_t own = again[e];
        twice[own >> 6] |= std::uint64_t{1} << (own & 63);
        const std::uint32_t at = (own >> 6) & (kStatisticsNearFoldBits - 1);
        fold[at >> 3] |= static_cast<std::uint8_t>(1u << (at & 7));
    }
    // The places passed where the sides were; the values near others in
    // their order, their count looked at once a block.
    std::uint32_t* const passed = keys + size;
    const std::uint32_t passedCount = StatisticsNearPassedWide(keys, size, fold, passed);
    const bool few = StatisticsTakeNear(
        part, keys, twice, passedCount, [passed](std::uint32_t p) { return passed[p]; }, near, most, count);
    std::fill(once, once + lastWord + 1, std::uint64_t{0});
    for (std::uint32_t e = 0; e < marked; ++e)
        twice[again[e] >> 6] = 0;
    return few;
}
#endif

// The values of a part that may share a run with another value, in their
// order, into near (at most `most` of them): those with another value of the
// part in their own key of the part (of StatisticsNearKeyBits bits, a key
// four tolerances wide at least) or in a neighbouring key where another
// value could be closer than the tolerance, and those at the part's
// borders, where a value of the next part may be close. Every other value
// is farther than the tolerance from all the others: a run of one, which
// neither joins nor splits another run. Each value marks its own key (bit
// key + 1, so that both neighbours have bits), once and, when it was marked
// already, twice. Where few values lie within the tolerance of a border of
// their key (keys far wider than it), such a value marks the neighbouring
// key there too: two values closer than the tolerance lie in one key, or in
// neighbouring keys each near the border between them, and so mark one key
// twice, and a value is near another when its own bit is marked twice.
// Narrower keys look at both neighbours of every key: another value lies in
// its own or a neighbouring key when its own bit is marked twice or a
// neighbour's once. bits holds kStatisticsNearBitWords words, the bits
// marked and then those marked twice, all clear, and left clear; keys gets
// each value's bit (size of them) and the values near a border of their key
// beyond them (size places more), and has StatisticsNearKeysRoom(size)
// places; near holds most + kStatisticsNearBlock values. False when the
// keys are too fine to tell, or more than `most` values are near others.
// Kept out of its caller, so that its loops keep their pointers in
// registers; kWide takes the keys and the words eight at a time, and the
// search by the sides of the keys as StatisticsNearBySidesWide does.
template <bool kWide>
__attribute__((always_inline)) inline bool
StatisticsNearValuesOfPartIn(const double* part, std::uint32_t size, double low, double width, std::uint32_t* keys,
                             std::uint64_t* bits, double* near, std::uint32_t most, std::uint32_t& count)
{
    const std::uint32_t topKey = (1u << StatisticsNearKeyBits(size)) - 1;
    const double keyWidth = width / (static_cast<double>(topKey) + 1.0);
    const double scale = 1.0 / keyWidth;
    if (!std::isfinite(scale) || !(keyWidth >= 4.0 * kNumericTolerance))
        return false;
    const std::size_t lastWord = (std::size_t{topKey} + 2) >> 6;
    // The tolerance in keys, and beyond it what rounding can move a value's
    // place by (far less than 2^-30 of a key). Keys so narrow that many
    // values lie near a border look at both neighbours of every key instead.
    const double margin = kNumericTolerance * scale + 1.0 / 16777216.0;
    const bool bySides = margin < kStatisticsNearSidesMost;
    std::uint32_t* const sides = keys + size;
    std::uint32_t sideCount = 0;
#if defined(KALVIX_STATISTICS_WIDE)
    if constexpr (kWide)
        sideCount = bySides ? StatisticsNearKeysWide<true>(part, size, low, scale, topKey, margin, keys, sides)
                            : StatisticsNearKeysWide<false>(part, size, low, scale, topKey, margin, keys, sides);
    else
#endif
        sideCount = bySides ? StatisticsNearKeys<true>(part, size, low, scale, topKey, margin, keys, sides)
                            : StatisticsNearKeys<false>(part, size, low, scale, topKey, margin, keys, sides);
#if defined(KALVIX_STATISTICS_WIDE)
    if constexpr (kWide)
        if (bySides)
            return StatisticsNearBySidesWide(part, size, topKey, lastWord, keys, sideCount, bits, near, most, count);
#endif
    std::uint64_t* const once = bits;
    std::uint64_t* const twice = bits + kStatisticsNearMarkWords;
    // Both words from one place: a value's word and the one
    // kStatisticsNearMarkWords on.
    auto mark = [bits](std::uint32_t own) {
        const std::uint64_t bit = std::uint64_t{1} << (own & 63);
        const std::uint32_t word = own >> 6;
        bits[word + kStatisticsNearMarkWords] |= bits[word] & bit;
        bits[word] |= bit;
    };
    StatisticsMarkKeys(keys, size, sides, sideCount, mark);
    if (!bySides) {
        // Word by word, the twice-marked bits become those of the keys with
        // another value in their own or a neighbouring key.
#if defined(KALVIX_STATISTICS_WIDE)
        if constexpr (kWide)
            StatisticsNearOfWordsWide(once, twice, lastWord);
        else
#endif
            StatisticsNearOfWords(once, twice, lastWord);
    }
    // The keys at the part's borders count as near.
    twice[0] |= std::uint64_t{2};
    const std::uint32_t topOwn = topKey + 1;
    twice[topOwn >> 6] |= std::uint64_t{1} << (topOwn & 63);
    const bool few = StatisticsTakeNear(
        part, keys, twice, size, [](std::uint32_t j) { return j; }, near, most, count);
    // Some 32 keys a value: clearing every word costs less than finding
    // those set.
    const std::size_t used = lastWord + 1;
    if (bySides || !kWide)
        std::fill(once, once + used, std::uint64_t{0});
    std::fill(twice, twice + used, std::uint64_t{0});
    return few;
}

__attribute__((noinline)) bool StatisticsNearValuesOfPart(const double* part, std::uint32_t size, double low,
                                                          double width, std::uint32_t* keys, std::uint64_t* bits,
                                                          double* near, std::uint32_t most, std::uint32_t& count)
{
    return StatisticsNearValuesOfPartIn<false>(part, size, low, width, keys, bits, near, most, count);
}

#if defined(KALVIX_STATISTICS_WIDE)
__attribute__((KALVIX_STATISTICS_WIDEST, noinline)) bool
StatisticsNearValuesOfPartWide(const double* part, std::uint32_t size, double low, double width, std::uint32_t* keys,
                               std::uint64_t* bits, double* near, std::uint32_t most, std::uint32_t& count)
{
    return StatisticsNearValuesOfPartIn<true>(part, size, low, width, keys, bits, near, most, count);
}
#endif

// The keys StatisticsNarrowNearValues looks at: four tolerances wide.
constexpr double kStatisticsNarrowScale = 1.0 / (4.0 * kNumericTolerance);
// The most values near others the narrowing tells apart in its table of
// some 128 slots a value (at most kNearKeyMostBits bits).
constexpr std::uint32_t kStatisticsNarrowMostValues = (1u << kNearKeyMostBits) / 128;

// The most values near others a part of size values hands to the narrowing:
// three quarters of them, and no more than it tells apart. A part crowded
// beyond is looked at again in sub-parts of its own keys.
std::uint32_t StatisticsMostNear(std::uint32_t size)
{
    return std::min(size / 4 * 3, kStatisticsNarrowMostValues);
}

// The shift of a key's product by the hash that gives its slot among
// StatisticsNarrowNearValues' slots, for count values: a table that stays
// in the nearest caches, where few values share a slot by chance. 0 where a
// part width wide has more keys than 2^52 (which a double and the key's
// integer both hold).
int StatisticsNarrowSlotShift(double width, std::uint32_t count)
{
    constexpr double kMostKeys = static_cast<double>(std::uint64_t{1} << 52);
    if (!(width * kStatisticsNarrowScale < kMostKeys))
        return 0;
    int slotBits = 10;
    while (slotBits < kNearKeyMostBits && (std::uint64_t{1} << slotBits) < std::uint64_t{count} * 128)
        ++slotBits;
    return 64 - slotBits;
}

// Narrows the values StatisticsNearValuesOfPart found near others (count of
// them, in their order in near) to those that lie near another at keys four
// tolerances wide, where two values rarely share a key or neighbouring
// ones by chance: a value within the tolerance of another lies in the same
// or a neighbouring key, and one that is not near any of the values found
// is near none of the part's (the others are near none), so the values kept
// make the same runs. Those within two tolerances of the part's borders
// (its range to rounding) stay, as a value of the next part may be close.
// The keys go into a table of some 128 slots a value (at most
// kNearKeyMostBits bits) by a hash, where keys that share a slot only keep
// values that could have gone: each value marks
// its key's slot once and, when marked already, twice, and is kept when its
// own slot is marked twice or a neighbouring key's once; only the words
// marked are cleared again. slots holds count slots; bits as there, clear,
// and left clear. Nothing changes where the part is too wide for the keys.
__attribute__((noinline)) void StatisticsNarrowNearValues(double* near, std::uint32_t& count, double low,
                                                          double width, std::uint32_t* slots, std::uint64_t* bits)
{
    constexpr double kScale = kStatisticsNarrowScale;
    const int slotShift = StatisticsNarrowSlotShift(width, count);
    if (slotShift == 0)
        return;
    std::uint64_t* const once = bits;
    std::uint64_t* const twice = bits + kStatisticsNearMarkWords;
    auto keyOf = [low](double v) {
        const double place = (v - low) * kScale;
        return place <= 0.0 ? std::uint64_t{0} : static_cast<std::uint64_t>(place);
    };
    auto slotOf = [slotShift](std::uint64_t key) {
        return static_cast<std::uint32_t>((key * 0x9E3779B97F4A7C15ULL) >> slotShift);
    };
    auto isSet = [](const std::uint64_t* words, std::uint32_t slot) {
        return (words[slot >> 6] >> (slot & 63)) & 1u;
    };
    for (std::uint32_t j = 0; j < count; ++j) {
        const std::uint32_t slot = slotOf(keyOf(near[j]));
        slots[j] = slot;
        const std::uint64_t bit = std::uint64_t{1} << (slot & 63);
        twice[slot >> 6] |= once[slot >> 6] & bit;
        once[slot >> 6] |= bit;
    }
    const double high = low + width;
    std::uint32_t kept = 0;
    for (std::uint32_t j = 0; j < count; ++j) {
        const double v = near[j];
        const std::uint64_t key = keyOf(v);
        const bool border = v - low < 2.0 * kNumericTolerance || high - v < 2.0 * kNumericTolerance;
        const std::uint64_t isNear = isSet(twice, slots[j]) | isSet(once, slotOf(key - 1)) |
                                     isSet(once, slotOf(key + 1)) | static_cast<std::uint64_t>(border);
        near[kept] = v;
        kept += static_cast<std::uint32_t>(isNear);
    }
    for (std::uint32_t j = 0; j < count; ++j) {
        once[slots[j] >> 6] = 0;
        twice[slots[j] >> 6] = 0;
    }
    count = kept;
}

// How a long set is split into parts in one reading: the top 14 bits of the
// values' 28-bit keys are their bins, and neighbouring bins make parts of
// about kStatisticsPartValues values (a crowded bin alone may hold more), as
// a sample counts them: a row of kStatisticsSampleRow values in every
// kStatisticsSampleStep, so that it reads few cache lines. The values
// come in pairs, the first of each pair to one stream and the second to
// another, so that no stream's next place waits on the one the value before
// took: each part has a room that the first stream fills downwards from its
// middle and the second upwards, so that the part's values lie together
// wherever the two stop. The room is sized to the sample's count with some
// to spare, and has places beyond each end for what a block of
// kStatisticsSplitBlock values can bring to a stream: the rooms are looked
// at after each block, and the values beyond a room that turned out too
// small are dropped (and counted); the parts they belong to are then read
// again. A part's values do not come in the order read.
constexpr int kStatisticsBinShift = 14;
constexpr std::uint32_t kStatisticsBins = 1u << 14;
constexpr std::uint32_t kStatisticsPartValues = 4096;
constexpr int kStatisticsSampleStep = 72;
constexpr int kStatisticsSampleRow = 4;
constexpr int kStatisticsSplitBlock = 2048;
// The most a block brings one stream (half its values, and a few more where
// eight values go to one stream together), those of the odd ones at the
// end, and one.
constexpr std::uint32_t kStatisticsRoomBeyond = kStatisticsSplitBlock / 2 + 16;
// From this many values on the rooms lie beyond the nearer caches: the
// places some values on are asked for ahead (three cache lines).
constexpr int kStatisticsSplitAheadFrom = 1 << 18;
// From this many values on the sums are taken over each half of a set in
// its order, and the halves' added; below, over the whole set.
constexpr int kStatisticsSumsInHalvesFrom = 1 << 16;
constexpr std::uint32_t kStatisticsSplitAhead = 24;
// Below this many values the split takes eight at a time where it can (see
// StatisticsSplitEightsWide): a run's levels then lie in few parts, and
// most eight readings in time order share one. The longer the set, the
// more parts a level's readings spread over and the fewer eights share
// one: taken so, a long set's split would gain the less the longer it is,
// and its time grow faster than its length.
constexpr int kStatisticsEightsBelow = 1 << 16;

struct StatisticsSplit
{
    // Each part's first bin (and one beyond the last part).
    std::vector<std::uint32_t> partBins;
    // By part p, at 2p the place the first stream fills next (downwards)
    // and at 2p + 1 the second's (upwards); in beyond the lowest place and
    // the place above the room. By part, the values dropped.
    std::uint32_t* next = nullptr;
    std::uint32_t* beyond = nullptr;
    std::vector<std::uint32_t> dropped;
    // By bin: twice its part.
    std::uint32_t* partOfBin = nullptr;
    std::size_t parts = 0;
    std::size_t places = 0;
    // Whether the values may go eight at a time.
    bool eights = false;
};

// Counts a sample of the n values' bins into counts (kStatisticsBins of
// them) and makes the parts and their rooms from it: next and beyond hold
// 2 * kStatisticsBins places each, partOfBin kStatisticsBins.
void StatisticsPlanSplit(const double* values, int n, const StatisticsKeyOf& keyOf, std::uint32_t* counts,
                         StatisticsSplit& split)
{
    std::fill(counts, counts + kStatisticsBins, 0u);
    int samples = 0;
    for (int m = 0; m + kStatisticsSampleRow <= n; m += kStatisticsSampleStep) {
        for (int k = 0; k < kStatisticsSampleRow; ++k)
            ++counts[keyOf(values[m + k]) >> kStatisticsBinShift];
        samples += kStatisticsSampleRow;
    }
    // A part holds about kStatisticsPartValues values by the sample's count.
    const double perSample = samples > 0 ? static_cast<double>(n) / samples : 0.0;
    const auto partSamples = static_cast<std::uint32_t>(kStatisticsPartValues / std::max(perSample, 1.0));
    std::vector<std::uint32_t>& partBins = split.partBins;
    std::vector<std::uint32_t> partSampled;
    partBins.assign(1, 0u);
    std::uint32_t part = 0;
    std::uint32_t inPart = 0;
    std::uint32_t* const partOfBin = split.partOfBin;
    // Bin by bin, a part ends before the bin that would take it beyond
    // partSamples (an empty one only after a part already beyond); the bins
    // from the last part's first are its own.
    std::uint32_t from = 0;
    // Four bins a store (the compiler stores one at a time).
    auto fillParts = [partOfBin](std::uint32_t first, std::uint32_t end, std::uint32_t value) {
#if defined(__SSE2__)
        const __m128i four = _mm_set1_epi32(static_cast<int>(value));
        for (; first + 4 <= end; first += 4)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(partOfBin + first), four);
#endif
        for (; first < end; ++first)
            partOfBin[first] = value;
    };
    auto endPartAt = [&](std::uint32_t bin) {
        fillParts(from, bin, part);
        from = bin;
        partSampled.push_back(inPart);
        partBins.push_back(bin);
        part += 2;
        inPart = 0;
    };
    // The bins the sample met, a bit each, 64 bins a word: the parts are
    // made from those alone, most bins of a short set being empty.
    auto metOf = [counts](std::uint32_t first) {
        std::uint64_t met = 0;
#if defined(__SSE2__)
        // Counts below 2^31 stay above zero as they are narrowed to bytes.
        for (std::uint32_t sixteen = 0; sixteen < 64; sixteen += 16) {
            const __m128i* const four = reinterpret_cast<const __m128i*>(counts + first + sixteen);
            const __m128i bytes =
                _mm_packs_epi16(_mm_packs_epi32(_mm_loadu_si128(four), _mm_loadu_si128(four + 1)),
                                _mm_packs_epi32(_mm_loadu_si128(four + 2), _mm_loadu_si128(four + 3)));
            const auto empty = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_setzero_si128())));
            met |= std::uint64_t{~empty & 0xFFFFu} << sixteen;
        }
#else
        for (std::uint32_t k = 0; k < 64; ++k)
            met |= static_cast<std::uint64_t>(counts[first + k] != 0) << k;
#endif
        return met;
    };
    std::uint32_t nextBin = 0;   // the one after the last bin met
    for (std::uint32_t first = 0; first < kStatisticsBins; first += 64) {
        for (std::uint64_t bits = metOf(first); bits != 0; bits &= bits - 1) {
            const std::uint32_t bin = first + static_cast<std::uint32_t>(__builtin_ctzll(bits));
            if (inPart > partSamples && bin > nextBin) [[unlikely]]
                endPartAt(nextBin);
            const std::uint32_t count = counts[bin];
            if (inPart > 0 && inPart + count > partSamples) [[unlikely]]
                endPartAt(bin);
            inPart += count;
            nextBin = bin + 1;
        }
    }
    if (nextBin < kStatisticsBins && inPart > partSamples)
        endPartAt(nextBin);
    fillParts(from, kStatisticsBins, part);
    partSampled.push_back(inPart);
    split.parts = partBins.size();
    partBins.push_back(kStatisticsBins);
    // Each stream's half of the room: its share of the values the sample
    // stands for, some more and a few beyond, which a sample's count misses
    // but rarely. The places asked for ahead lie in the buffer too.
    std::size_t at = kStatisticsSplitAhead;
    for (std::size_t p = 0; p < split.parts; ++p) {
        const double share = partSampled[p] * perSample / 2;
        const std::size_t size = static_cast<std::size_t>(share * 1.3) + 64;
        const std::size_t middle = at + kStatisticsRoomBeyond + size;
        split.next[2 * p] = static_cast<std::uint32_t>(middle - 1);
        split.beyond[2 * p] = static_cast<std::uint32_t>(middle - size);
        split.next[2 * p + 1] = static_cast<std::uint32_t>(middle);
        split.beyond[2 * p + 1] = static_cast<std::uint32_t>(middle + size);
        at = middle + size + kStatisticsRoomBeyond;
    }
    split.dropped.assign(split.parts, 0u);
    split.places = at + kStatisticsSplitAhead;
}

// The values beyond the rooms that turned out too small, after a block:
// dropped and counted.
void StatisticsDropBeyondRooms(StatisticsSplit& split)
{
    std::uint32_t* const next = split.next;
    const std::uint32_t* const beyond = split.beyond;
    std::uint32_t any = 0;
    for (std::size_t p = 0; p < split.parts; ++p)
        any |= static_cast<std::uint32_t>(next[2 * p] + 1 < beyond[2 * p]) |
               static_cast<std::uint32_t>(next[2 * p + 1] > beyond[2 * p + 1]);
    if (any == 0)
        return;
    for (std::size_t p = 0; p < split.parts; ++p) {
        if (next[2 * p] + 1 < beyond[2 * p]) {
            split.dropped[p] += beyond[2 * p] - (next[2 * p] + 1);
            next[2 * p] = beyond[2 * p] - 1;
        }
        if (next[2 * p + 1] > beyond[2 * p + 1]) {
            split.dropped[p] += next[2 * p + 1] - beyond[2 * p + 1];
            next[2 * p + 1] = beyond[2 * p + 1];
        }
    }
}

#if defined(__SSE2__)
// A pair of values into its parts' rooms (bins: their bins, the first's in
// the low half), the first value downwards and the second upwards.
template <bool kAhead>
__attribute__((always_inline)) inline void StatisticsPlacePair(__m128d two, std::uint64_t bins, std::uint32_t* down,
                                                               std::uint32_t* up, const std::uint32_t* partOfBin,
                                                               double* spare)
{
    std::uint32_t* const first = down + partOfBin[static_cast<std::uint32_t>(bins)];
    std::uint32_t* const second = up + partOfBin[bins >> 32];
    const std::uint32_t below = *first;
    _mm_store_sd(spare + below, two);
    *first = below - 1;
    const std::uint32_t above = *second;
    _mm_storeh_pd(spare + above, two);
    *second = above + 1;
    if constexpr (kAhead) {
        _mm_prefetch(reinterpret_cast<const char*>(spare + below - kStatisticsSplitAhead), _MM_HINT_T0);
        _mm_prefetch(reinterpret_cast<const char*>(spare + above + kStatisticsSplitAhead), _MM_HINT_T0);
    }
}
#endif

#if defined(KALVIX_STATISTICS_WIDE) && defined(__SSE2__)
// The split's values from i to end (a multiple of four on) on processors
// with AVX-512, eight at a time, into the rooms as StatisticsSplitValues
// places them. Readings in time order mostly fall eight after eight in the
// part the last ones went to (twice that part in runPart, kept from one
// block to the next): such eight go to one of its streams together, the
// first stream for every other eight of a block and the second for the
// others, so that neither takes more than half a block and a few. Eight
// that span parts go pair by pair. The sums take every pair in its order.
// The next value's place.
template <bool kSums>
__attribute__((KALVIX_STATISTICS_WIDEST, optimize("fp-contract=off"), noinline)) int
StatisticsSplitEightsWide(const double* values, int i, int end, const StatisticsKeyOf& keyOf,
                          const StatisticsSplit& split, double* spare, typename StatisticsSumLanes<kSums>::Two& given,
                          std::uint32_t& runPart)
{
    // The lanes' additions one by one, as the split's own loop takes them.
    typename StatisticsSumLanes<kSums>::Two sums = given;
    std::uint32_t* const down = split.next;
    std::uint32_t* const up = split.next + 1;
    const std::uint32_t* const partOfBin = split.partOfBin;
    const std::uint32_t* const partBins = split.partBins.data();
    const __m512d lows = _mm512_set1_pd(keyOf.lo);
    const __m512d scales = _mm512_set1_pd(keyOf.scale);
    const __m512d topPlace = _mm512_set1_pd(kStatisticsKeyTop);
    std::uint32_t part = runPart;
    __m256i partLow = _mm256_set1_epi32(static_cast<int>(partBins[part / 2]));
    __m256i partHigh = _mm256_set1_epi32(static_cast<int>(partBins[part / 2 + 1]));
    bool upwards = false;
    for (; i + 8 <= end; i += 8) {
        const __m512d eight = _mm512_loadu_pd(values + i);
        const __m256i bins = _mm256_srli_epi32(
            _mm512_maskz_cvttpd_epi32(
                0xFF, _mm512_maskz_min_pd(0xFF, _mm512_mul_pd(_mm512_sub_pd(eight, lows), scales), topPlace)),
            kStatisticsBinShift);
        for (int k = 0; k < 8; k += 2)
            sums.Add(_mm_loadu_pd(values + i + k));
        const __mmask8 inPart = _mm256_cmpge_epu32_mask(bins, partLow) & _mm256_cmplt_epu32_mask(bins, partHigh);
        if (inPart == 0xFF) [[likely]] {
            if (upwards) {
                const std::uint32_t above = up[part];
                _mm512_storeu_pd(spare + above, eight);
                up[part] = above + 8;
            } else {
                const std::uint32_t below = down[part];
                _mm512_storeu_pd(spare + below - 7, eight);
                down[part] = below - 8;
            }
            upwards = !upwards;
            continue;
        }
        // Each pair's two bins in one register, as the split's own loop
        // takes them.
        const __m128i lowFour = _mm256_castsi256_si128(bins);
        const __m128i highFour = _mm256_extracti128_si256(bins, 1);
        const std::uint64_t pairs[4] = {
            static_cast<std::uint64_t>(_mm_cvtsi128_si64(lowFour)),
            static_cast<std::uint64_t>(_mm_extract_epi64(lowFour, 1)),
            static_cast<std::uint64_t>(_mm_cvtsi128_si64(highFour)),
            static_cast<std::uint64_t>(_mm_extract_epi64(highFour, 1))};
        for (int k = 0; k < 4; ++k)
            StatisticsPlacePair<false>(_mm_loadu_pd(values + i + 2 * k), pairs[k], down, up, partOfBin, spare);
        part = partOfBin[pairs[3] >> 32];
        partLow = _mm256_set1_epi32(static_cast<int>(partBins[part / 2]));
        partHigh = _mm256_set1_epi32(static_cast<int>(partBins[part / 2 + 1]));
    }
    runPart = part;
    given = sums;
    return i;
}
#endif

// Splits count values into the rooms of their parts (spare holds
// split.places values), and takes the caller's sums along: in their order,
// the even and the odd values in lanes of their own, added up at the end, as
// StatisticsTakeKeys takes them. kAhead: the places a few values on in each
// room are asked for ahead, for rooms beyond the caches.
template <bool kSums, bool kAhead>
void StatisticsSplitValues(const double* values, int count, const StatisticsKeyOf& keyOf, StatisticsSplit& split,
                           double* spare, ModeSideSums* sums)
{
    std::uint32_t* const down = split.next;
    std::uint32_t* const up = split.next + 1;
    const std::uint32_t* const partOfBin = split.partOfBin;
    StatisticsSumLanes<kSums> lanes(sums);
    int i = 0;
#if defined(__SSE2__)
    {
        const StatisticsKeysOfTwo keysOfTwo(keyOf);
        typename StatisticsSumLanes<kSums>::Two sumsTwo = lanes.Lanes();
        auto placeTwo = [&](__m128d two) {
            const auto bins = static_cast<std::uint64_t>(
                _mm_cvtsi128_si64(_mm_srli_epi32(keysOfTwo(two), kStatisticsBinShift)));
            StatisticsPlacePair<kAhead>(two, bins, down, up, partOfBin, spare);
        };
#if defined(KALVIX_STATISTICS_WIDE)
        std::uint32_t runPart = 0;
#endif
        for (int block = 0; block + 3 < count; block = i) {
            const int blockEnd = std::min(count & ~3, block + kStatisticsSplitBlock);
#if defined(KALVIX_STATISTICS_WIDE)
            if (split.eights && kStatisticsWidest)
                i = StatisticsSplitEightsWide<kSums>(values, i, blockEnd, keyOf, split, spare, sumsTwo, runPart);
#endif
            for (; i < blockEnd; i += 4) {
                const __m128d first = _mm_loadu_pd(values + i);
                const __m128d second = _mm_loadu_pd(values + i + 2);
                sumsTwo.Add(first);
                sumsTwo.Add(second);
                placeTwo(first);
                placeTwo(second);
            }
            StatisticsDropBeyondRooms(split);
        }
        if (i + 1 < count) {
            const __m128d two = _mm_loadu_pd(values + i);
            sumsTwo.Add(two);
            placeTwo(two);
            i += 2;
        }
        lanes.Keep(sumsTwo);
    }
#endif
    auto place = [&](std::uint32_t* next, int step, double v) {
        std::uint32_t* const at = next + partOfBin[keyOf(v) >> kStatisticsBinShift];
        spare[*at] = v;
        *at += step;
    };
    for (; i + 1 < count; i += 2) {
        lanes.Add(0, values[i]);
        lanes.Add(1, values[i + 1]);
        place(down, -1, values[i]);
        place(up, 1, values[i + 1]);
        if ((i + 2) % kStatisticsSplitBlock == 0)
            StatisticsDropBeyondRooms(split);
    }
    if (i < count) {
        lanes.Add(0, values[i]);
        place(down, -1, values[i]);
    }
    StatisticsDropBeyondRooms(split);
    lanes.GiveTo(sums);
}

#if defined(KALVIX_STATISTICS_WIDE)
// The bits of a table at eight places (lanes of mask), each in its lane's
// lowest bit.
__attribute__((KALVIX_STATISTICS_WIDEST, always_inline)) inline __m512i
StatisticsBitsAt(__m512i at, const std::uint64_t* table, __mmask8 mask)
{
    const __m256i word = _mm512_maskz_cvtepi64_epi32(mask, _mm512_maskz_srli_epi64(mask, at, 6));
    const __m512i words = _mm512_mask_i32gather_epi64(_mm512_setzero_si512(), mask, word, table, 8);
    return _mm512_maskz_srlv_epi64(mask, words, _mm512_and_si512(at, _mm512_set1_epi64(63)));
}

// StatisticsNarrowNearValues eight values at a time, on processors with
// AVX-512: the same keys, slots and marks.
__attribute__((KALVIX_STATISTICS_WIDEST, noinline)) void
StatisticsNarrowNearValuesWide(double* near, std::uint32_t& count, double low, double width, std::uint32_t* slots,
                               std::uint64_t* bits)
{
    constexpr double kScale = kStatisticsNarrowScale;
    const unsigned slotShift = static_cast<unsigned>(StatisticsNarrowSlotShift(width, count));
    if (slotShift == 0)
        return;
    std::uint64_t* const once = bits;
    std::uint64_t* const twice = bits + kStatisticsNearMarkWords;
    constexpr long long kHash = static_cast<long long>(0x9E3779B97F4A7C15ULL);
    const __m512d lowest = _mm512_set1_pd(low);
    const __m512d scales = _mm512_set1_pd(kScale);
    const __m512i hash = _mm512_set1_epi64(kHash);
    const __m512i ones = _mm512_set1_epi64(1);
    const std::uint32_t n = count;
    std::uint32_t j = 0;
    for (; j < n; j += 8) {
        const __mmask8 mask = static_cast<__mmask8>(n - j >= 8 ? 0xFF : (1u << (n - j)) - 1);
        const __m512d v = _mm512_maskz_loadu_pd(mask, near + j);
        const __m512d place = _mm512_mul_pd(_mm512_sub_pd(v, lowest), scales);
        const __m512i key = _mm512_maskz_cvttpd_epu64(mask, _mm512_maskz_max_pd(mask, place, _mm512_setzero_pd()));
        const __m512i product = _mm512_maskz_mullo_epi64(mask, key, hash);
        _mm256_mask_storeu_epi32(slots + j, mask,
                                 _mm512_maskz_cvtepi64_epi32(mask, _mm512_maskz_srli_epi64(mask, product, slotShift)));
    }
    for (j = 0; j < n; ++j) {
        const std::uint32_t slot = slots[j];
        const std::uint64_t bit = std::uint64_t{1} << (slot & 63);
        twice[slot >> 6] |= once[slot >> 6] & bit;
        once[slot >> 6] |= bit;
    }
    const __m512d twoTolerances = _mm512_set1_pd(2.0 * kNumericTolerance);
    const __m512d highest = _mm512_set1_pd(low + width);
    std::uint32_t kept = 0;
    for (j = 0; j < n; j += 8) {
        const __mmask8 mask = static_cast<__mmask8>(n - j >= 8 ? 0xFF : (1u << (n - j)) - 1);
        const __m512d v = _mm512_maskz_loadu_pd(mask, near + j);
        const __m512d place = _mm512_mul_pd(_mm512_sub_pd(v, lowest), scales);
        const __m512i key = _mm512_maskz_cvttpd_epu64(mask, _mm512_maskz_max_pd(mask, place, _mm512_setzero_pd()));
        const __m512i product = _mm512_maskz_mullo_epi64(mask, key, hash);
        const __m512i own = _mm512_maskz_srli_epi64(mask, product, slotShift);
        const __m512i below = _mm512_maskz_srli_epi64(mask, _mm512_sub_epi64(product, hash), slotShift);
        const __m512i above = _mm512_maskz_srli_epi64(mask, _mm512_add_epi64(product, hash), slotShift);
        const __m512i marks =
            _mm512_or_si512(StatisticsBitsAt(own, twice, mask),
                            _mm512_or_si512(StatisticsBitsAt(below, once, mask), StatisticsBitsAt(above, once, mask)));
        const __mmask8 border = _mm512_mask_cmp_pd_mask(mask, _mm512_sub_pd(v, lowest), twoTolerances, _CMP_LT_OQ) |
                                _mm512_mask_cmp_pd_mask(mask, _mm512_sub_pd(highest, v), twoTolerances, _CMP_LT_OQ);
        const __mmask8 keep = _mm512_mask_test_epi64_mask(mask, marks, ones) | border;
        _mm512_storeu_pd(near + kept, _mm512_maskz_compress_pd(keep, v));
        kept += static_cast<std::uint32_t>(_mm_popcnt_u32(keep));
    }
    for (j = 0; j < n; ++j) {
        once[slots[j] >> 6] = 0;
        twice[slots[j] >> 6] = 0;
    }
    count = kept;
}
#endif

// What the runs of a part's values are taken with: keys for
// StatisticsNearKeysRoom(largest) places (2 * largest the runs take), the
// bits, near values and counters of the search for values near others.
struct StatisticsPartRoom
{
    std::uint32_t* keys;
    std::uint32_t largest;
    std::uint64_t* keyBits;
    double* near;
    std::uint32_t* counts;
};

// The runs of a part's values (size of them between low and low + width) into
// runs: only the values near others can make a run longer than one; the
// others are left out unless the part is small or crowded. A part crowded
// where the others are few (more of its values near others in its own keys
// than StatisticsMostNear hands to the narrowing) is split once more, in
// sub-parts of about kStatisticsSubPartValues values by its keys, each
// looked at the same way in its own narrower range. free holds size values
// the values may be moved to; values are left in any order.
constexpr std::uint32_t kStatisticsSubPartValues = 1024;

void StatisticsRunsOfValues(double* values, std::uint32_t size, double low, double width, double* free,
                            const StatisticsPartRoom& room, bool split, StatisticsRuns& runs)
{
    constexpr std::uint32_t kFewValues = 64;
    std::uint32_t* const keys = room.keys;
    std::uint32_t nearCount = 0;
    bool nearFound = false;
    if (size > kFewValues) {
#if defined(KALVIX_STATISTICS_WIDE)
        if (kStatisticsWidest)
            nearFound = StatisticsNearValuesOfPartWide(values, size, low, width, keys, room.keyBits, room.near,
                                                       StatisticsMostNear(size), nearCount);
        else
#endif
            nearFound = StatisticsNearValuesOfPart(values, size, low, width, keys, room.keyBits, room.near,
                                                   StatisticsMostNear(size), nearCount);
    }
    if (nearFound) {
        if (nearCount > kFewValues / 4) {
#if defined(KALVIX_STATISTICS_WIDE)
            if (kStatisticsWidest)
                StatisticsNarrowNearValuesWide(room.near, nearCount, low, width, keys, room.keyBits);
            else
#endif
                StatisticsNarrowNearValues(room.near, nearCount, low, width, keys, room.keyBits);
        }
        if (nearCount > 0)
            StatisticsRunsOfPart(room.near, keys, nearCount, low, width, keys + room.largest, free, room.counts, runs);
        return;
    }
    // The search looked at every value's key (key + 1 in keys) and found
    // too many near others: the keys' top bits count the values in ranges
    // of their own, which neighbouring ones join into sub-parts, and the
    // values move to free in their order within each.
    constexpr int kRangeBits = 10;
    constexpr std::uint32_t kRanges = 1u << kRangeBits;
    const int keyBits = StatisticsNearKeyBits(size);
    const double rangeWidth = width / static_cast<double>(kRanges);
    const bool looked =
        size > kFewValues && width / static_cast<double>(std::uint64_t{1} << keyBits) >= 4.0 * kNumericTolerance;
    if (!split || !looked || !std::isfinite(rangeWidth)) {
        StatisticsRunsOfPart(values, keys, size, low, width, keys + room.largest, free, room.counts, runs);
        return;
    }
    std::uint32_t* const starts = room.counts;
    std::fill(starts, starts + kRanges, 0u);
    const int rangeShift = keyBits - kRangeBits;
    for (std::uint32_t j = 0; j < size; ++j)
        ++starts[(keys[j] - 1) >> rangeShift];
    // Where each sub-part begins: its first range, and its first value.
    std::uint32_t subStarts[kRanges + 1];
    std::uint32_t subRanges[kRanges + 1];
    std::uint32_t subParts = 0;
    std::uint32_t at = 0;
    std::uint32_t inSub = 0;
    for (std::uint32_t r = 0; r < kRanges; ++r) {
        const std::uint32_t count = starts[r];
        if (subParts == 0 || (inSub > 0 && inSub + count > kStatisticsSubPartValues)) {
            subStarts[subParts] = at;
            subRanges[subParts] = r;
            ++subParts;
            inSub = 0;
        }
        starts[r] = at;
        at += count;
        inSub += count;
    }
    subStarts[subParts] = size;
    subRanges[subParts] = kRanges;
    for (std::uint32_t j = 0; j < size; ++j)
        free[starts[(keys[j] - 1) >> rangeShift]++] = values[j];
    for (std::uint32_t q = 0; q < subParts; ++q) {
        const std::uint32_t first = subStarts[q];
        const std::uint32_t count = subStarts[q + 1] - first;
        if (count == 0)
            continue;
        StatisticsRunsOfValues(free + first, count, low + static_cast<double>(subRanges[q]) * rangeWidth,
                               static_cast<double>(subRanges[q + 1] - subRanges[q]) * rangeWidth, values + first, room,
                               false, runs);
    }
}

// The mode of values that do not fit the caches, as sorting them by keys
// gives it: one reading splits them into parts of neighbouring keys (see
// StatisticsSplit), so that a plateau's readings spread over several parts
// and the sparse rise shares a few, and each part is sorted where it lies
// and its runs taken while it is in the caches, so that the sorted values
// never need to be gathered and read once more. The parts whose rooms were
// too small get their values from a second reading. The sums are taken in
// the first reading, over each half in its order (over the whole set below
// kStatisticsSumsInHalvesFrom values). It takes memory for
// twice n values and a few of the largest part's. False when the range
// is too narrow for the keys, or the memory is not there (mode then unset).
bool StatisticsModeByKeysInParts(const double* values, int n, double lo, double hi, double* mode,
                                 ModeSideSums* sums, ModeWorkspace::Buffers& buffers)
{
    constexpr std::uint32_t kBins = kStatisticsBins;
    const StatisticsKeyOf keyOf(lo, hi);
    if (!keyOf.Valid())
        return false;
    std::uint32_t* const counts = StatisticsRoom(buffers.counts, 2 * kBins + (2u << 10) + 4 * kBins);
    if (!counts)
        return false;
    std::uint32_t* const passCounts = counts + kBins;
    StatisticsSplit split;
    split.partOfBin = passCounts + (2u << 10);
    split.next = split.partOfBin + kBins;
    split.beyond = split.next + 2 * kBins;
    StatisticsPlanSplit(values, n, keyOf, counts, split);
    split.eights = n < kStatisticsEightsBelow;
    // The rooms' places vary from set to set a little: the buffer is taken
    // with enough to spare that it is not taken afresh for the next one.
    const std::size_t n64 = static_cast<std::size_t>(n);
    double* const spare = StatisticsRoom(buffers.spare, std::max(split.places, 2 * n64));
    if (!spare)
        return false;
    // The sums as the halves are read, the first half's first.
    const ModeSideSums given = sums ? *sums : ModeSideSums();
    const int half = n >= kStatisticsSumsInHalvesFrom ? n / 2 : n;
    if (n >= kStatisticsSplitAheadFrom) {
        if (sums) {
            StatisticsSplitValues<true, true>(values, half, keyOf, split, spare, sums);
            if (half < n)
                StatisticsSplitValues<true, true>(values + half, n - half, keyOf, split, spare, sums);
        } else {
            StatisticsSplitValues<false, true>(values, n, keyOf, split, spare, nullptr);
        }
    } else if (sums) {
        StatisticsSplitValues<true, false>(values, half, keyOf, split, spare, sums);
        if (half < n)
            StatisticsSplitValues<true, false>(values + half, n - half, keyOf, split, spare, sums);
    } else {
        StatisticsSplitValues<false, false>(values, n, keyOf, split, spare, nullptr);
    }
    // Each part's values and where they lie: in its room, or for a part
    // whose room was too small, in a place of their own.
    const std::size_t partCount = split.parts;
    std::vector<std::uint32_t> partSizes(partCount, 0);
    std::vector<std::uint32_t> overflowStarts;
    std::uint32_t largest = 0;
    std::size_t overflowed = 0;
    for (std::size_t p = 0; p < partCount; ++p) {
        partSizes[p] = split.next[2 * p + 1] - (split.next[2 * p] + 1) + split.dropped[p];
        largest = std::max(largest, partSizes[p]);
        if (split.dropped[p] > 0) {
            if (overflowStarts.empty())
                overflowStarts.assign(partCount, std::uint32_t{0xFFFFFFFFu});
            overflowStarts[p] = static_cast<std::uint32_t>(overflowed);
            overflowed += partSizes[p];
        }
    }
    double* const scratch = StatisticsRoom(buffers.scratch, largest);
    std::uint32_t* const keys = StatisticsRoom(buffers.keys, StatisticsNearKeysRoom(largest));
    // A part's values near others, and the bits of its keys for finding them
    // (clear from one part, and one set, to the next).
    const std::uint32_t mostNear = StatisticsMostNear(largest);
    double* const near = StatisticsRoom(buffers.near, mostNear + kStatisticsNearBlock);
    std::uint64_t* const keyBits = StatisticsRoom(buffers.keyBits, kStatisticsNearBitWords);
    // The values of the parts that did not fit their rooms, in order of
    // the parts, each part's in the order read.
    double* const overflow = overflowed > 0 ? StatisticsRoom(buffers.overflow, overflowed) : spare;
    if (!scratch || !keys || !near || !keyBits || !overflow) {
        // The sums are taken again by the way that follows.
        if (sums)
            *sums = given;
        return false;
    }
    if (overflowed > 0) {
        std::vector<std::uint32_t> nextOverflow = overflowStarts;
        for (int i = 0; i < n; ++i) {
            const std::uint32_t p = split.partOfBin[keyOf(values[i]) >> kStatisticsBinShift] / 2;
            if (nextOverflow[p] != 0xFFFFFFFFu)
                overflow[nextOverflow[p]++] = values[i];
        }
    }
    auto partValues = [&](std::size_t p) {
        if (!overflowStarts.empty() && overflowStarts[p] != 0xFFFFFFFFu)
            return overflow + overflowStarts[p];
        return spare + split.next[2 * p] + 1;
    };
    const std::vector<std::uint32_t>& partBins = split.partBins;
    constexpr int kBinShift = kStatisticsBinShift;
    // A part's range in values: that of its bins' keys.
    const double keyStep = (hi - lo) / kStatisticsKeyTop;
    const StatisticsPartRoom room{keys, largest, keyBits, near, passCounts};
    StatisticsRuns runs;
    for (std::size_t p = 0; p < partCount; ++p) {
        const std::uint32_t size = partSizes[p];
        if (size == 0)
            continue;
        double* const part = partValues(p);
        const double low = lo + static_cast<double>(partBins[p] << kBinShift) * keyStep;
        const double width = static_cast<double>((partBins[p + 1] - partBins[p]) << kBinShift) * keyStep;
        StatisticsRunsOfValues(part, size, low, width, scratch, room, true, runs);
    }
    // With every run one value long, the first is the smallest value.
    *mode = runs.Longest() > 1 ? runs.Mode() : lo;
    // A part's values come stream by stream, not in the order read: of
    // zeros of both signs the one read first is the mode, to the sign.
    if (runs.Longest() > 1 && *mode == 0.0)
        *mode = *std::find(values, values + n, 0.0);
    return true;
}

// Sorts n valid values (no NaN) between lo and hi (lo < hi) ascending into
// sorted, equal ones (as -0 and 0) in their order in values: each value's
// 28-bit key (its place between lo and hi, which never falls as the value
// rises) is taken once and orders the values in two counting passes of 14
// bits; values that share a key are then sorted among themselves. spare
// holds n values, keys and keyed n each, counts 3 << 14 counters. False
// when the range is too narrow for the keys.
bool StatisticsSortByKeys(const double* values, int n, double lo, double hi, double* sorted, double* spare,
                          std::uint32_t* keys, ModeWorkspace::Buffers::KeyedValue* keyed, std::uint32_t* counts,
                          ModeSideSums* sums)
{
    constexpr int kBits = 14;
    constexpr std::uint32_t kDigits = 1u << kBits;
    constexpr std::uint32_t kMask = kDigits - 1;
    std::uint32_t* const keysIn = keys;
    std::fill(counts, counts + 3 * kDigits, 0u);
    std::uint32_t* const low = counts;
    std::uint32_t* const high = low + kDigits;
    std::uint32_t* const highOdd = high + kDigits;
    if (!(sums ? StatisticsTakeKeys<true, true>(values, n, lo, hi, keysIn, kBits, kDigits, high, highOdd, low, kMask,
                                                  sums)
               : StatisticsTakeKeys<true, false>(values, n, lo, hi, keysIn, kBits, kDigits, high, highOdd, low, kMask,
                                                 nullptr)))
        return false;
    for (std::uint32_t* c : {low, high}) {
        std::uint32_t sum = 0;
        for (std::uint32_t d = 0; d < kDigits; ++d) {
            const std::uint32_t count = c[d];
            c[d] = sum;
            sum += count;
        }
    }
    for (int i = 0; i < n; ++i) {
        const std::uint32_t at = low[keysIn[i] & kMask]++;
        keyed[at] = {values[i], keysIn[i]};
    }
    for (int i = 0; i < n; ++i) {
        const std::uint32_t key = keyed[i].key;
        const std::uint32_t at = high[key >> kBits]++;
        keysIn[at] = key;
        sorted[at] = keyed[i].value;
    }
    StatisticsSortEqualKeys(keysIn, sorted, spare, n);
    return true;
}

// The first value of the longest run of ascending valid values within the
// tolerance of their first: the smallest one on a tie.
double StatisticsModeOfSorted(const double* sorted, int k)
{
    StatisticsRuns runs;
    runs.Add<true>(sorted, static_cast<std::size_t>(k));
    return runs.Mode();
}

// ---------------------------------------------------------------------------
// The mode of few distinct values: exactly what sorting every value and
// taking runs of values within the tolerance of their first gives.

// The longest run among ascending values with counts (equal values adjacent,
// in the order the stable sort would leave them): its first value, and the
// smallest one on a tie.
template <class ValueAt, class CountAt>
void StatisticsBestRun(std::size_t n, ValueAt value, CountAt count, double* bestValue, std::uint64_t* bestCount)
{
    *bestCount = 0;
    std::size_t runStart = 0;
    std::uint64_t runCount = 0;
    for (std::size_t i = 0; i <= n; ++i) {
        const double d = i < n ? value(i) - value(runStart) : 0.0;
        if (i == n || !(d > -kNumericTolerance && d < kNumericTolerance)) {
            if (i > 0 && runCount > *bestCount) {
                *bestCount = runCount;
                *bestValue = value(runStart);
            }
            runStart = i;
            runCount = 0;
        }
        if (i < n)
            runCount += count(i);
    }
}

// Readings of a logger's resolution hold few distinct values: they are
// counted in a table in one pass, which starts small and doubles (to at most
// kFewSlotsMostBits bits) while the values met stay few against those read.
// The distinct values are then sorted and each one's count looked up. False
// (nothing found) once they are too many: nearly every value distinct, or
// more than the largest table holds. lo and hi are the lowest and highest
// valid value (lo < hi, no NaN among them).
constexpr int kFewSlotsFirstBits = 14;
constexpr int kFewSlotsMostBits = 17;
// From this many valid values on sorting them whole costs more than
// sorting them part by part and taking each part's runs in the caches.
constexpr int kStatisticsInPartsFrom = 1 << 15;

// The sums a caller asked for, to the bit as the ways by keys take them
// while they read the k valid values among n: in their order, the even and
// the odd ones in lanes of their own, added up at the end; from
// kStatisticsSumsInHalvesFrom values on, the first half's and then the
// second half's that way. Left to the plain pass
// when the range is too narrow for the keys (those ways are not taken then).
void StatisticsSumsAsByKeys(int n, const double* values, int k, double lo, double hi, ModeSideSums& sums)
{
    if (!StatisticsKeyOf(lo, hi).Valid())
        return;
    const int half = k >= kStatisticsSumsInHalvesFrom ? k / 2 : k;
    double sum[2] = {sums.sum, 0.0};
    double sumOfSquares[2] = {sums.sumOfSquares, 0.0};
    int at = 0;
    for (int i = 0; i < n; ++i) {
        const double v = values[i];
        if (!IsValidValue(v))
            continue;
        if (at == half) {
            sum[0] += sum[1];
            sumOfSquares[0] += sumOfSquares[1];
            sum[1] = 0.0;
            sumOfSquares[1] = 0.0;
        }
        const int lane = (at < half ? at : at - half) & 1;
        const double scaled = (v - sums.center) * sums.factor;
        sum[lane] += scaled;
        sumOfSquares[lane] += scaled * scaled;
        ++at;
    }
    sums.sum = sum[0] + sum[1];
    sums.sumOfSquares = sumOfSquares[0] + sumOfSquares[1];
    sums.taken = true;
}

bool StatisticsModeOfFewValues(int n, const double* values, double lo, double hi, double* mode,
                               ModeWorkspace::Buffers& buffers, int* distinctFound)
{
    using Slot = ModeWorkspace::Buffers::ValueSlot;
    constexpr std::size_t kMostSlots = std::size_t{1} << kFewSlotsMostBits;
    // The table is kept empty from one set to the next: the slots taken are
    // noted and emptied again.
    std::uint32_t* const used = StatisticsRoom(buffers.used, kMostSlots / 4 + 1);
    if (!used)
        return false;
    int slotBits = kFewSlotsFirstBits;
    Slot* table = StatisticsRoom(buffers.table, std::size_t{1} << slotBits);
    if (!table)
        return false;
    std::size_t distinct = 0;
    auto empty = [&] {
        for (std::size_t i = 0; i < distinct; ++i)
            table[used[i]] = Slot{0, 0.0, 0};
    };
    auto bitsOf = [](double v) {
        const double same = v + 0.0;   // -0 and 0 count as one value
        std::uint64_t bits;
        std::memcpy(&bits, &same, sizeof bits);
        return bits;
    };
    // In the first table the top bits of the product spread the values over
    // every slot.
    constexpr std::size_t kFirstSlots = std::size_t{1} << kFewSlotsFirstBits;
    constexpr std::size_t kFirstMost = kFirstSlots / 4;
    // The count gives up once more values than the first table holds are
    // met among fewer than four times as many read. Continuous readings do
    // so within their first few thousand: a table of bits (values that share
    // a bit by chance set it once, so that it counts no more values than
    // there are) finds that out in the nearest caches, before the first
    // table is filled.
    {
        constexpr int kFirstBitsBits = 16;
        constexpr std::size_t kWords = (std::size_t{1} << kFirstBitsBits) / 64;
        std::uint64_t* const seen = StatisticsRoom(buffers.firstBits, kWords);
        const int end = seen ? std::min(n, static_cast<int>(4 * kFirstMost)) : 0;
        std::size_t marked = 0;
        int at = 0;
        for (; at < end && marked <= kFirstMost; ++at) {
            const double v = values[at];
            if (!IsValidValue(v))
                continue;
            const auto bit = static_cast<std::uint32_t>((bitsOf(v) * 0x9E3779B97F4A7C15ULL) >> (64 - kFirstBitsBits));
            const std::uint64_t mask = std::uint64_t{1} << (bit & 63);
            marked += (seen[bit >> 6] & mask) == 0 ? 1 : 0;
            seen[bit >> 6] |= mask;
        }
        if (seen)
            std::fill(seen, seen + kWords, std::uint64_t{0});
        if (marked > kFirstMost)
            return false;
    }
    int i = 0;
    for (; i < n; ++i) {
        const double v = values[i];
        if (!IsValidValue(v))
            continue;
        const std::uint64_t bits = bitsOf(v);
        std::size_t at = static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ULL) >> (64 - kFewSlotsFirstBits));
        while (table[at].count != 0 && table[at].bits != bits)
            at = (at + 1) & (kFirstSlots - 1);
        Slot& slot = table[at];
        if (slot.count == 0) {
            if (distinct == kFirstMost)
                break;
            used[distinct++] = static_cast<std::uint32_t>(at);
            slot.bits = bits;
            slot.first = v;
        }
        ++slot.count;
    }
    // In a larger table a value's first slot is its place between lo and hi,
    // so that readings close in time, and so in value, look at slots close
    // to each other (a table of a few megabytes stays in the caches that
    // way); the slots after it are looked at next, and too many of them full
    // (values crowded where the others are few) ends the count.
    constexpr std::size_t kMostLooks = 64;
    double place = 0.0;
    auto find = [&](double v, std::uint64_t bits, std::size_t& at) {
        const std::size_t mask = (std::size_t{1} << slotBits) - 1;
        at = std::min(mask, static_cast<std::size_t>((v - lo) * place));
        for (std::size_t looks = 0; table[at].count != 0 && table[at].bits != bits; ++looks) {
            if (looks == kMostLooks)
                return false;
            at = (at + 1) & mask;
        }
        return true;
    };
    std::vector<Slot>& found = buffers.found;
    // A table a quarter full: a larger one while the values met are at most
    // a quarter of those read, else they are continuous readings. The slots
    // in use move to it in the order they were taken.
    auto grow = [&]() {
        place = static_cast<double>(std::size_t{2} << slotBits) / (hi - lo);
        if (slotBits == kFewSlotsMostBits || 4 * distinct > static_cast<std::size_t>(i) || !std::isfinite(place))
            return false;
        Slot* larger = nullptr;
        try {
            found.assign(distinct, Slot{});
            larger = StatisticsRoom(buffers.table, std::size_t{2} << slotBits);
        } catch (const std::bad_alloc&) {
            larger = nullptr;
        }
        if (!larger)
            return false;
        for (std::size_t d = 0; d < distinct; ++d)
            found[d] = larger[used[d]];
        table = larger;
        empty();
        ++slotBits;
        for (std::size_t d = 0; d < distinct; ++d) {
            std::size_t to = 0;
            if (!find(found[d].first, found[d].bits, to)) {
                distinct = d;
                return false;
            }
            table[to] = found[d];
            used[d] = static_cast<std::uint32_t>(to);
        }
        return true;
    };
    if (i < n && !grow()) {
        empty();
        return false;
    }
    for (; i < n; ++i) {
        const double v = values[i];
        if (!IsValidValue(v))
            continue;
        const std::uint64_t bits = bitsOf(v);
        std::size_t at = 0;
        if (!find(v, bits, at)) {
            empty();
            return false;
        }
        if (table[at].count == 0) {
            if (distinct == (std::size_t{1} << slotBits) / 4 && (!grow() || !find(v, bits, at))) {
                empty();
                return false;
            }
            used[distinct++] = static_cast<std::uint32_t>(at);
            table[at].bits = bits;
            table[at].first = v;
        }
        ++table[at].count;
    }
    // The distinct values in order, each with its count: those of the first
    // table with their slots, more of them sorted by keys and their counts
    // looked up.
    std::uint64_t bestCount = 0;
    if (slotBits == kFewSlotsFirstBits) {
        try {
            found.clear();
            found.reserve(distinct);
        } catch (const std::bad_alloc&) {
            empty();
            return false;
        }
        for (std::size_t d = 0; d < distinct; ++d)
            found.push_back(table[used[d]]);
        empty();
        std::sort(found.begin(), found.end(), [](const Slot& a, const Slot& b) { return a.first < b.first; });
        StatisticsBestRun(
            found.size(), [&](std::size_t d) { return found[d].first; },
            [&](std::size_t d) { return std::uint64_t{found[d].count}; }, mode, &bestCount);
        *distinctFound = static_cast<int>(distinct);
        return true;
    }
    double* const sorted = StatisticsRoom(buffers.sorted, distinct);
    double* const spare = StatisticsRoom(buffers.spare, distinct);
    if (!sorted || !spare) {
        empty();
        return false;
    }
    for (std::size_t d = 0; d < distinct; ++d)
        sorted[d] = table[used[d]].first;
    StatisticsRadixSort(sorted, spare, static_cast<int>(distinct), lo, hi, 0);
    StatisticsBestRun(
        distinct, [&](std::size_t d) { return sorted[d]; },
        [&](std::size_t d) {
            std::size_t at = 0;
            find(sorted[d], bitsOf(sorted[d]), at);
            return std::uint64_t{table[at].count};
        },
        mode, &bestCount);
    empty();
    *distinctFound = static_cast<int>(distinct);
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Means and ranges

MathResult ComputeMean(int n, const double* values, double* mean)
{
    if (!mean)
        return GeneralCode(kMathNullPointer);
    *mean = GetNotSetValue();
    if (!values)
        return GeneralCode(kMathNullPointer);
    if (n < 0)
        return GeneralCode(kMathBadCount);
    double sum = 0.0;
    int count = 0;
    for (int i = 0; i < n; ++i)
        if (IsValidValue(values[i])) {
            sum += values[i];
            ++count;
        }
    if (count == 0)
        return GeneralCode(kMathTooFewValues);
    *mean = sum / count;
    return kMathOk;
}

MathResult ComputeGrandMean(int m, int n, const double* const* rows, double* mean)
{
    if (!mean)
        return GeneralCode(kMathNullPointer);
    *mean = GetNotSetValue();
    if (const MathResult rc = CheckSubgroups(m, n, rows); rc != kMathOk)
        return rc;
    double sum = 0.0;
    int count = 0;
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < n; ++j)
            if (IsValidValue(rows[i][j])) {
                sum += rows[i][j];
                ++count;
            }
    if (count == 0)
        return GeneralCode(kMathNoValidValue);
    *mean = sum / count;
    return kMathOk;
}

namespace {

// Applies a per-row statistic and takes the mean of the row results; a row
// without a result (not set) drops out.
template <typename RowStatistic>
MathResult MeanOverRows(int m, int n, const double* const* rows, double* mean, RowStatistic statistic)
{
    if (!mean)
        return GeneralCode(kMathNullPointer);
    *mean = GetNotSetValue();
    if (const MathResult rc = CheckSubgroups(m, n, rows); rc != kMathOk)
        return rc;
    std::unique_ptr<double[]> perRow(new (std::nothrow) double[m]);
    if (!perRow)
        return GeneralCode(kMathNoMemory);
    for (int i = 0; i < m; ++i) {
        perRow[i] = GetNotSetValue();
        statistic(n, rows[i], &perRow[i]);
    }
    return ComputeMean(m, perRow.get(), mean);
}

}  // namespace

MathResult ComputeMeanOfMeans(int m, int n, const double* const* rows, double* mean)
{
    return MeanOverRows(m, n, rows, mean, ComputeMean);
}

MathResult ComputeRange(int n, const double* values, double* range)
{
    if (!range)
        return GeneralCode(kMathNullPointer);
    *range = GetNotSetValue();
    if (!values)
        return GeneralCode(kMathNullPointer);
    if (n <= 0)
        return GeneralCode(kMathBadCount);
    double maximum = 0.0;
    double minimum = 0.0;
    const MathResult rc = FindMaxMin(n, values, &maximum, &minimum);
    if (rc != kMathOk)
        return rc;
    *range = std::fabs(maximum - minimum);
    return kMathOk;
}

MathResult ComputeMeanRange(int m, int n, const double* const* rows, double* meanRange)
{
    return MeanOverRows(m, n, rows, meanRange, ComputeRange);
}

MathResult ComputeMeanMovingRange(int n, const double* values, int w, double* meanRange)
{
    if (!meanRange)
        return GeneralCode(kMathNullPointer);
    *meanRange = GetNotSetValue();
    if (!values)
        return GeneralCode(kMathNullPointer);
    if (n <= 0)
        return GeneralCode(kMathBadCount);
    if (w < 1 || w > n)
        return GeneralCode(kMathBadWindow);
    // Invalid samples are stepped over, not ended on: windows run over the
    // valid values only.
    std::vector<double> valid;
    valid.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        if (IsValidValue(values[i]))
            valid.push_back(values[i]);
    const int windows = static_cast<int>(valid.size()) - w + 1;
    if (windows <= 0)
        return GeneralCode(kMathNoValidValue);
    double sum = 0.0;
    for (int s = 0; s < windows; ++s) {
        double lo = valid[s];
        double hi = valid[s];
        for (int k = s + 1; k < s + w; ++k) {
            if (valid[k] < lo)
                lo = valid[k];
            if (valid[k] > hi)
                hi = valid[k];
        }
        sum += hi - lo;
    }
    *meanRange = sum / windows;
    return kMathOk;
}

// ---------------------------------------------------------------------------
// Sigma estimates

MathResult GetD2Constant(int size, double* d2)
{
    if (!d2)
        return GeneralCode(kMathNullPointer);
    if (size < 0 || size > 25) {
        *d2 = GetNotSetValue();
        return GeneralCode(kMathOutOfDomain);
    }
    *d2 = kD2Table[size];
    return kMathOk;
}

MathResult SigmaFromRange(double range, int size, double* sigma)
{
    if (!sigma)
        return GeneralCode(kMathNullPointer);
    *sigma = GetNotSetValue();
    double d2 = 0.0;
    const MathResult rc = GetD2Constant(size, &d2);
    if (rc != kMathOk)
        return rc;
    *sigma = range / d2;
    return kMathOk;
}

MathResult SigmaFromMovingRange(int n, const double* values, int w, double* sigma)
{
    if (!sigma)
        return GeneralCode(kMathNullPointer);
    *sigma = GetNotSetValue();
    if (!values)
        return GeneralCode(kMathNullPointer);
    if (n < 0)
        return GeneralCode(kMathBadCount);
    double meanRange = 0.0;
    const MathResult rc = ComputeMeanMovingRange(n, values, w, &meanRange);
    if (rc != kMathOk)
        return rc;
    return SigmaFromRange(meanRange, w, sigma);
}

// ---------------------------------------------------------------------------
// Standard deviations

bool SigmaFromScaledSums(long long k, double s1, double s2, double scale, double* sigma)
{
    if (k < 2)
        return false;
    double variance = (s2 - s1 * s1 / k) / (k - 1);
    if (variance > -1e-8 && variance < 1e-8)
        variance = 0.0;
    if (variance < 0)
        return false;
    *sigma = std::sqrt(variance) * scale;
    return true;
}

MathResult ComputeStdDevAndMean(int n, const double* values, double* sigma, double* mean)
{
    SetNotSet(sigma);
    SetNotSet(mean);
    if (!values || !sigma)
        return GeneralCode(kMathNullPointer);
    if (n < 0)
        return StdDevCode(kMathBadCount);
    if (n < 2)
        return StdDevCode(kMathTooFewValues);

    // The mean as ComputeMean takes it, and the largest valid value.
    double total = 0.0;
    int k = 0;
    double highest = -kLargestDouble;
    for (int i = 0; i < n; ++i) {
        const double v = values[i];
        if (!IsValidValue(v))
            continue;
        total += v;
        ++k;
        highest = v > highest ? v : highest;
    }
    double none = 0.0;
    if (k == 0)
        return ComputeMean(n, values, &none);
    const double average = total / k;
    if (mean)
        *mean = average;
    // The deviations from the mean are taken where they are needed rather
    // than kept, each in the values' order so that the result is that of the
    // deviations stored and summed. Subtracting the mean keeps the order, so
    // the largest deviation (the first of equals, as FindMaximum takes it)
    // is the largest value's when that one is valid; else (a NaN among the
    // values, a deviation out of range) it is searched for.
    double s = highest - average;
    if (std::isnan(average) || !IsValidValue(s)) {
        bool found = false;
        s = -kLargestDouble;
        for (int i = 0; i < n; ++i) {
            if (!IsValidValue(values[i]))
                continue;
            const double deviation = values[i] - average;
            if (!IsValidValue(deviation))
                continue;
            if (!found || deviation > s) {
                s = deviation;
                found = true;
            }
        }
        if (!found)
            return FindMaximum(0, values, &s);
    }

    // Scaling by the largest deviation keeps the squares in range.
    if (IsEqualDouble(s, 0.0, true)) {
        *sigma = 0.0;
        return kMathOk;
    }
    // The divisor's own checks, on no values.
    if (const MathResult rc = ScaleValues(s, 0, &none); rc != kMathOk)
        return rc;
    const double factor = 1.0 / s;
    double s1 = 0.0;
    double s2 = 0.0;
    for (int i = 0; i < n; ++i) {
        if (!IsValidValue(values[i]))
            continue;
        const double deviation = values[i] - average;
        if (!IsValidValue(deviation))
            continue;
        const double scaled = deviation * factor;
        if (!IsValidValue(scaled))
            continue;
        s1 += scaled;
        s2 += scaled * scaled;
    }
    if (k < 2)
        return StdDevCode(kMathTooFewValues);
    return SigmaFromScaledSums(k, s1, s2, s, sigma) ? kMathOk : StdDevCode(kMathBadVariance);
}

MathResult ComputeStdDev(int n, const double* values, double* sigma)
{
    double mean = 0.0;
    return ComputeStdDevAndMean(n, values, sigma, &mean);
}

MathResult ComputeStdDevMinMax(int n, const double* values, double* sigma, double* mean,
                               double* maximum, double* minimum)
{
    const MathResult rc = ComputeStdDevAndMean(n, values, sigma, mean);
    if (rc != kMathOk)
        return rc;
    return FindMaxMin(n, values, maximum, minimum);
}

MathResult ComputeOverallStdDev(int m, int n, const double* const* rows, double* sigma)
{
    if (!sigma)
        return StdDevCode(kMathNullPointer);
    *sigma = GetNotSetValue();
    if (m <= 0 || n <= 0)
        return StdDevCode(kMathBadCount);
    if (!rows)
        return StdDevCode(kMathNullPointer);
    double grand = 0.0;
    MathResult rc = ComputeGrandMean(m, n, rows, &grand);
    if (rc != kMathOk)
        return rc;
    std::unique_ptr<double[]> deviations(new (std::nothrow) double[static_cast<std::size_t>(m) * n]);
    if (!deviations)
        return StdDevCode(kMathNoMemory);
    int k = 0;
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < n; ++j) {
            double& d = deviations[static_cast<std::size_t>(i) * n + j];
            if (IsValidValue(rows[i][j])) {
                d = rows[i][j] - grand;
                ++k;
            } else {
                d = GetNotSetValue();
            }
        }
    if (k < 2)
        return GeneralCode(kMathNoValidValue);
    double total = 0.0;
    for (int i = 0; i < m; ++i) {
        double rowSum = 0.0;
        if ((rc = SumSquares(n, deviations.get() + static_cast<std::size_t>(i) * n, &rowSum)) != kMathOk)
            return rc;
        total += rowSum;
    }
    const double variance = total / (k - 1);
    if (!(variance > 0))
        return StdDevCode(kMathBadVariance);
    *sigma = std::sqrt(variance);
    return kMathOk;
}

// ---------------------------------------------------------------------------
// Other statistics

MathResult NormalDensity(double mean, double sigma, double x, double* density)
{
    if (!density)
        return GeneralCode(kMathNullPointer);
    *density = GetNotSetValue();
    if (IsEqualDouble(sigma, 0.0, true))
        return GeneralCode(kMathZeroDivisor);
    const double z = (x - mean) / sigma;
    *density = std::exp(-z * z / 2) * (1.0 / (std::sqrt(6.283185307179586) * sigma));
    return kMathOk;
}

MathResult ComputeMode(int n, const double* values, double* mode)
{
    ModeValueRange range;
    if (mode && values && n >= 1) {
        // The valid values, their range and whether a NaN is among them: the
        // range in four lanes that do not wait for each other.
        constexpr double kInfinity = std::numeric_limits<double>::infinity();
        double lows[4] = {kInfinity, kInfinity, kInfinity, kInfinity};
        double highs[4] = {-kInfinity, -kInfinity, -kInfinity, -kInfinity};
        for (int i = 0; i < n; ++i) {
            const double v = values[i];
            if (!IsValidValue(v))
                continue;
            ++range.validCount;
            if (std::isnan(v)) {
                range.anyNaN = true;
                continue;
            }
            double& low = lows[i & 3];
            double& high = highs[i & 3];
            low = v < low ? v : low;
            high = v > high ? v : high;
        }
        range.lowest = std::min(std::min(lows[0], lows[1]), std::min(lows[2], lows[3]));
        range.highest = std::max(std::max(highs[0], highs[1]), std::max(highs[2], highs[3]));
    }
    // The arguments are checked there.
    return ComputeModeInRange(n, values, range, mode);
}

namespace {

// Placed on a cache line of its own: where its loops fall does not follow
// the size of the code linked before it (a shift of 16 bytes cost the mode
// of a long run 4 %).
__attribute__((aligned(64))) MathResult StatisticsModeInRange(int n, const double* values, const ModeValueRange& range, double* mode,
                                 ModeSideSums* sums, ModeWorkspace::Buffers& buffers)
{
    if (!mode)
        return GeneralCode(kMathNullPointer);
    *mode = GetNotSetValue();
    if (!values)
        return GeneralCode(kMathNullPointer);
    if (n < 1)
        return GeneralCode(kMathBadCount);
    const int k = range.validCount;
    if (k <= 0)
        return kMathOk;
    if (k > n)
        return GeneralCode(kMathBadCount);
    const bool ordinary = !range.anyNaN;
    const double lo = range.lowest;
    const double hi = range.highest;
    int distinct = 0;
    if (ordinary && lo < hi && StatisticsModeOfFewValues(n, values, lo, hi, mode, buffers, &distinct)) {
        // The first table's values get the plain pass's sums, as ever; more
        // values were sorted by keys, with the sums taken on the way.
        if (sums && distinct > (1 << kFewSlotsFirstBits) / 4)
            StatisticsSumsAsByKeys(n, values, k, lo, hi, *sums);
        return kMathOk;
    }
    // Any sort gives the same ordered values; without a NaN among them keys
    // take linear time. Every value valid, they are read where they are.
    const bool inParts = ordinary && lo < hi && k >= kStatisticsInPartsFrom;
    const bool copied = k < n || !ordinary || !(lo < hi);
    const auto count = static_cast<std::size_t>(k);
    double* sorted = nullptr;
    const double* valid = values;
    if (copied) {
        if (!(sorted = StatisticsRoom(buffers.sorted, count)))
            return GeneralCode(kMathNoMemory);
        int j = 0;
        for (int i = 0; i < n; ++i)
            if (IsValidValue(values[i]))
                sorted[j++] = values[i];
        valid = sorted;
    }
    if (inParts && StatisticsModeByKeysInParts(valid, k, lo, hi, mode, sums, buffers))
        return kMathOk;
    if (!sorted && !(sorted = StatisticsRoom(buffers.sorted, count)))
        return GeneralCode(kMathNoMemory);
    if (ordinary && lo < hi) {
        double* const spare = StatisticsRoom(buffers.spare, count);
        std::uint32_t* const keys = StatisticsRoom(buffers.keys, count);
        ModeWorkspace::Buffers::KeyedValue* const keyed = StatisticsRoom(buffers.keyed, count);
        std::uint32_t* const counts = StatisticsRoom(buffers.counts, 3u << 14);
        if (!spare || !keys || !keyed || !counts)
            return GeneralCode(kMathNoMemory);
        if (!StatisticsSortByKeys(valid, k, lo, hi, sorted, spare, keys, keyed, counts, sums)) {
            if (valid != sorted)
                std::memcpy(sorted, valid, sizeof(double) * count);
            StatisticsRadixSort(sorted, spare, k, lo, hi, 0);
        }
    } else if (!ordinary) {
        if (const MathResult rc = SortAscending(k, sorted); rc != kMathOk)
            return rc;
    }

    // Runs of values within the tolerance of their first (every value is
    // valid here).
    *mode = StatisticsModeOfSorted(sorted, k);
    return kMathOk;
}

}  // namespace

MathResult ComputeModeInRange(int n, const double* values, const ModeValueRange& range, double* mode,
                              ModeSideSums* sums, ModeWorkspace* workspace)
{
    MathResult rc = kMathOk;
    if (workspace) {
        rc = StatisticsModeInRange(n, values, range, mode, sums, workspace->Get());
    } else {
        ModeWorkspace own;
        rc = StatisticsModeInRange(n, values, range, mode, sums, own.Get());
    }
    if (rc != kMathOk || !sums || sums->taken)
        return rc;
    double sum = sums->sum;
    double sumOfSquares = sums->sumOfSquares;
    for (int i = 0; i < n; ++i) {
        if (!IsValidValue(values[i]))
            continue;
        const double scaled = (values[i] - sums->center) * sums->factor;
        sum += scaled;
        sumOfSquares += scaled * scaled;
    }
    sums->sum = sum;
    sums->sumOfSquares = sumOfSquares;
    sums->taken = true;
    return rc;
}

// ---------------------------------------------------------------------------
// Process capability

MathResult ComputeCp(double upper, double lower, double sigma, double* cp)
{
    if (!cp)
        return GeneralCode(kMathNullPointer);
    *cp = GetNotSetValue();
    if (IsInvalidValue(upper) || IsInvalidValue(lower) || IsInvalidValue(sigma)
        || IsEqualDouble(sigma, 0.0, true))
        return GeneralCode(kMathOutOfDomain);
    *cp = (upper - lower) / (6 * sigma);
    return kMathOk;
}

MathResult ComputeCpk(double upper, double lower, double mean, double sigma, double* cpk)
{
    if (!cpk)
        return GeneralCode(kMathNullPointer);
    *cpk = GetNotSetValue();
    if (IsInvalidValue(upper) || IsInvalidValue(lower) || IsInvalidValue(mean) || IsInvalidValue(sigma)
        || IsEqualDouble(sigma, 0.0, true))
        return GeneralCode(kMathOutOfDomain);
    const double toUpper = (upper - mean) / sigma;
    const double toLower = (mean - lower) / sigma;
    *cpk = (toUpper < toLower ? toUpper : toLower) / 3;
    return kMathOk;
}

namespace {

MathResult SigmaFromSubgroupRanges(int m, int n, const double* const* rows, int size, double* sigma)
{
    double meanRange = 0.0;
    const MathResult rc = ComputeMeanRange(m, n, rows, &meanRange);
    if (rc != kMathOk)
        return rc;
    return SigmaFromRange(meanRange, size > 0 ? size : n, sigma);
}

}  // namespace

MathResult CpFromRanges(int m, int n, const double* const* rows, double upper, double lower,
                        double* cp, int size)
{
    SetNotSet(cp);
    double sigma = 0.0;
    const MathResult rc = SigmaFromSubgroupRanges(m, n, rows, size, &sigma);
    if (rc != kMathOk)
        return rc;
    return ComputeCp(upper, lower, sigma, cp);
}

MathResult CpkFromRanges(int m, int n, const double* const* rows, double upper, double lower,
                         double* cpk, int size)
{
    SetNotSet(cpk);
    double meanRange = 0.0;
    MathResult rc = ComputeMeanRange(m, n, rows, &meanRange);
    if (rc != kMathOk)
        return rc;
    double mean = 0.0;
    if ((rc = ComputeMeanOfMeans(m, n, rows, &mean)) != kMathOk)
        return rc;
    double sigma = 0.0;
    if ((rc = SigmaFromRange(meanRange, size > 0 ? size : n, &sigma)) != kMathOk)
        return rc;
    return ComputeCpk(upper, lower, mean, sigma, cpk);
}

MathResult PpFromSubgroups(int m, int n, const double* const* rows, double upper, double lower,
                           double* pp)
{
    SetNotSet(pp);
    double sigma = 0.0;
    const MathResult rc = ComputeOverallStdDev(m, n, rows, &sigma);
    if (rc != kMathOk)
        return rc;
    return ComputeCp(upper, lower, sigma, pp);
}

MathResult PpkFromSubgroups(int m, int n, const double* const* rows, double upper, double lower,
                            double* ppk)
{
    SetNotSet(ppk);
    double mean = 0.0;
    MathResult rc = ComputeMeanOfMeans(m, n, rows, &mean);
    if (rc != kMathOk)
        return rc;
    double sigma = 0.0;
    if ((rc = ComputeOverallStdDev(m, n, rows, &sigma)) != kMathOk)
        return rc;
    return ComputeCpk(upper, lower, mean, sigma, ppk);
}

MathResult ComputeCapabilityIndices(int m, int n, const double* const* rows, double upper,
                                    double lower, double* cp, double* cpk, double* pp, double* ppk,
                                    int size)
{
    SetNotSet(cp);
    SetNotSet(cpk);
    SetNotSet(pp);
    SetNotSet(ppk);
    MathResult rc = CpFromRanges(m, n, rows, upper, lower, cp, size);
    if (rc == kMathOk)
        rc = CpkFromRanges(m, n, rows, upper, lower, cpk, size);
    if (rc == kMathOk)
        rc = PpFromSubgroups(m, n, rows, upper, lower, pp);
    if (rc == kMathOk)
        rc = PpkFromSubgroups(m, n, rows, upper, lower, ppk);
    return rc;
}

MathResult CapabilityFromSigmas(double upper, double lower, double mean, double sigmaOverall,
                                double sigmaWithin, double* cp, double* cpk, double* pp, double* ppk)
{
    SetNotSet(cp);
    SetNotSet(cpk);
    SetNotSet(pp);
    SetNotSet(ppk);
    MathResult rc = ComputeCp(upper, lower, sigmaWithin, cp);
    if (rc == kMathOk)
        rc = ComputeCpk(upper, lower, mean, sigmaWithin, cpk);
    if (rc == kMathOk)
        rc = ComputeCp(upper, lower, sigmaOverall, pp);
    if (rc == kMathOk)
        rc = ComputeCpk(upper, lower, mean, sigmaOverall, ppk);
    return rc;
}

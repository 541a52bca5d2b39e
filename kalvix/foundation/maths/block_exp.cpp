#include "kalvix/foundation/maths/block_exp.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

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

// Not under ThreadSanitizer: the resolver runs before it is set up.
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

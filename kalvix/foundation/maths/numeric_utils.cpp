/*
 * Compares and rounds single doubles, and sorts, scales and summarises arrays that the caller
 * owns. Routines with scalar outputs first give each non-null output a start value, then check
 * pointers and counts, then scan, so an error return still leaves defined outputs. The public
 * sorts all end in one quicksort template; ArgSort runs it with an index array it fills itself,
 * and CountDistinctValues runs it on a private copy. Power sums go through SumPowers and pair sums
 * through SumPairs, so their validity rules sit in one place each. Nothing is kept between calls,
 * but the sorts and ScaleValues change the caller's array in place.
 */
#include "kalvix/foundation/maths/numeric_utils.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <new>
#include <string>
#include <type_traits>
#include <utility>

namespace {

// Binds the module number so that a call site names only the reason: General(kMathBadCount) gives
// 0x87200002.
constexpr MathResult General(std::uint32_t reason) { return MakeMathResult(kMathModuleGeneral, reason); }
constexpr MathResult Sorting(std::uint32_t reason) { return MakeMathResult(kMathModuleSort, reason); }

// The quicksort every public sort shares: Hoare partition around the middle
// element, recursion on the left part, iteration on the right part. Every
// exchange of keys is repeated on the companion array (when there is one).
template <typename Key, typename Companion>
void QuickSortRange(Key* keys, Companion* companion, int lo, int hi)
{
    // Sorts the closed range lo..hi; an empty or one-element range falls straight through. Trace
    // for {3, 1, 2}: the pivot is 1, 3 and 1 are exchanged to give {1, 3, 2}, and i = 1, j = 0
    // ends the pass. The next pass works on 1..2 with pivot 3 and gives {1, 2, 3}.
    while (lo < hi) {
        // The pivot is a copy, not a reference, because the exchanges below may move the middle
        // element while the scans still compare against it.
        const Key pivot = keys[(lo + hi) / 2];
        int i = lo;
        int j = hi;
        do {
            // Both scans stop at a key equal to the pivot, so the pivot itself keeps the first
            // pass inside the range without a bounds test.
            while (keys[i] < pivot)
                ++i;
            while (keys[j] > pivot)
                --j;
            if (i > j)
                break;
            std::swap(keys[i], keys[j]);
            if (companion)
                std::swap(companion[i], companion[j]);
            // Stepping past the exchanged pair is what guarantees progress: with i == j, or with
            // two keys equal to the pivot, the scans alone would never move again.
            ++i;
            --j;
        } while (i <= j);
        // After the pass, lo..j holds keys not above the pivot and i..hi keys not below it;
        // anything between j and i equals the pivot and is already in place.
        if (lo < j)
            QuickSortRange(keys, companion, lo, j);
        lo = i;
    }
}

template <typename T>
void Reverse(T* data, int n)
{
    for (int a = 0, b = n - 1; a < b; ++a, --b)
        std::swap(data[a], data[b]);
}

template <typename Companion>
MathResult SortWithCompanionImpl(int n, double* values, Companion* companion, int ascending)
{
    // The pointers are checked before the count, so a null array is an error even when n is 0.
    if (!values || !companion)
        return Sorting(kMathNullPointer);
    if (n < 0)
        return Sorting(kMathBadCount);
    if (n <= 1)
        return kMathOk;
    if constexpr (std::is_same_v<Companion, int>)
        QuickSortWithIndex(values, companion, 0, n - 1);
    else
        QuickSortWithCompanion(values, companion, 0, n - 1);
    // Descending order is the ascending result turned round. Both arrays must be reversed
    // together, or the keys would lose their companions.
    if (!ascending) {
        Reverse(values, n);
        Reverse(companion, n);
    }
    return kMathOk;
}

} // namespace

// ---------------------------------------------------------------------------

bool IsUnboundedValue(double x)
{
    // The validity check runs before the comparison, so an x that counts as invalid is never
    // reported as unbounded.
    return IsEqualDouble(x, kUnboundedValue, true);
}

namespace {
bool WithinTolerance(double a, double b)
{
    // A NaN difference fails both tests, so NaN is within tolerance of nothing, and neither are
    // two infinities of the same sign, whose difference is NaN.
    const double d = a - b;
    return d > -kNumericTolerance && d < kNumericTolerance;
}
bool EitherInvalid(double a, double b) { return IsInvalidValue(a) || IsInvalidValue(b); }
} // namespace

bool IsGreaterOrEqualDouble(double a, double b, bool checkInvalid)
{
    // The tolerance test comes before the validity test, so two identical finite "not set" markers
    // satisfy this even with checkInvalid, whereas IsEqualDouble would say false for them.
    if (WithinTolerance(a, b))
        return true;
    if (checkInvalid && EitherInvalid(a, b))
        return false;
    return a >= b;
}

bool IsGreaterDouble(double a, double b, bool checkInvalid)
{
    // Near-equal values are never "greater": 1.0000000005 against 1.0 gives false although a > b
    // holds exactly.
    if (WithinTolerance(a, b))
        return false;
    if (checkInvalid && EitherInvalid(a, b))
        return false;
    return a > b;
}

bool IsLessOrEqualDouble(double a, double b, bool checkInvalid)
{
    // Lets a exceed b by less than the tolerance: 1.0000000005 against 1.0 still counts as less or
    // equal.
    if (WithinTolerance(a, b))
        return true;
    if (checkInvalid && EitherInvalid(a, b))
        return false;
    return a <= b;
}

bool IsLessDouble(double a, double b, bool checkInvalid)
{
    if (WithinTolerance(a, b))
        return false;
    if (checkInvalid && EitherInvalid(a, b))
        return false;
    return a < b;
}

bool IsEqualAtDecimals(double a, double b, int decimals)
{
    // With decimals = 2, 1.234 and 1.23 become 123.9 and 123.5 after the half is added, and both
    // truncate to 123, so they are equal. The scaled values must fit in 64 bits, since converting
    // a larger double to an integer is undefined.
    const double f = std::pow(10.0, decimals);
    const auto ra = static_cast<std::int64_t>(f * a + 0.5);
    const auto rb = static_cast<std::int64_t>(f * b + 0.5);
    return ra == rb;
}

bool IsWithinTolerance(double a, double b, double tolerance)
{
    // The bound is inclusive, unlike the 1e-9 comparisons, so a tolerance of 0 accepts exact
    // equality. A NaN operand gives false.
    return tolerance >= std::fabs(a - b);
}

bool IsDifferenceAbove(double a, double b, double tolerance)
{
    // One-sided: a = 1, b = 5 gives -4, which exceeds no tolerance of zero or more, however far
    // apart the two are.
    return a - b > tolerance;
}

bool HaveSameSign(double a, double b)
{
    // Zero sides with the positive numbers, so 0 and 3 match while 0 and -3 do not. A NaN matches
    // nothing.
    return (a < 0.0 && b < 0.0) || (a >= 0.0 && b >= 0.0);
}

bool IsBetween(double x, double b, double c)
{
    // The bounds may come in either order: IsBetween(3, 5, 1) tests 1 <= 3 <= 5. Both ends are
    // included exactly, without tolerance.
    const double lo = b < c ? b : c;
    const double hi = b < c ? c : b;
    return lo <= x && x <= hi;
}

bool IsWithinPercent(double reference, double x, double percent)
{
    // For reference 200 and 5 percent, part is 10 and the accepted range is 190 to 210, ends
    // included.
    const double part = reference * percent / 100.0;
    return reference - part <= x && x <= part + reference;
}

// ---------------------------------------------------------------------------

double RoundToDecimals(double x, int decimals)
{
    // Infinities and NaN print as words rather than digits, so they are handed back before any
    // formatting.
    if (!std::isfinite(x))
        return x;
    if (decimals < 0)
        decimals = 6;  // what "%.*f" does with a negative precision
    if (decimals > 340)
        decimals = 340;  // beyond this every double is already exact
    // 309 integer digits, sign, point and the decimals.
    std::string text(static_cast<std::size_t>(decimals) + 320, '\0');
    // Rounding works on the exact binary value, not on the decimal a reader sees: 2.675 is stored
    // slightly below that, so two decimals give 2.67.
    const auto printed = std::to_chars(text.data(), text.data() + text.size(), x,
                                       std::chars_format::fixed, decimals);
    if (printed.ec != std::errc())
        return x;
    double result = x;
    // Parsing stops at printed.ptr, so the unused zero bytes of the buffer are never read. On
    // failure from_chars leaves its target alone, which is why result starts as x. A small
    // negative such as -0.001 at two decimals comes back as -0.0.
    std::from_chars(text.data(), printed.ptr, result);
    return result;
}

double RoundToOneDecimal(double x)
{
    // The cast truncates toward zero, so the half step must point away from zero, hence one branch
    // per sign: 2.36 becomes 24.1, then 24, then 2.4, and -2.36 gives -2.4. Ten times x must fit
    // in 64 bits.
    if (x >= 0.0)
        return static_cast<double>(static_cast<std::int64_t>((x + 0.05) * 10.0)) / 10.0;
    return static_cast<double>(static_cast<std::int64_t>((x - 0.05) * 10.0)) / 10.0;
}

double RoundToNearestMultiple(double x, int step)
{
    // Also keeps the division below away from a zero step.
    if (step <= 0)
        return x;
    // In doubles: whole steps are exact up to 2^53, and a value beyond what
    // a 64-bit count could hold (an open end) neither overflows nor moves.
    const double r = std::floor((std::fabs(x) + step * 0.5) / step) * step;
    // The rounding was done on |x|, which makes it symmetric: -13 with step 5 gives floor(15.5 /
    // 5) = 3, so 15, and then -15. A negative x that rounds to zero returns -0.0.
    return x < 0.0 ? -r : r;
}

double RoundToFractionalStep(double x, double step)
{
    if (step >= 1.0 || step <= -1.0)
        return x;
    // Picks how many decimals the grid needs: a step of 0.5 uses one, 0.05 two and 0.005 three.
    int e = 1;
    if (step < 0.01)
        e = 3;
    else if (step < 0.1)
        e = 2;
    int scale = 1;
    for (int k = 0; k < e; ++k)
        scale *= 10;
    // The grid is q / scale, with the step cut down to whole units: 0.25 gives q = 2, a grid of
    // 0.2. A step of 0.0005 gives 0, which must leave here because q is a divisor below.
    const int q = static_cast<int>(scale * step);
    if (q == 0)
        return x;  // a step below the finest grid cannot be honoured
    // For x = 0.37 and step 0.05, h is 0.025 and q is 5: 0.395 * 100 / 5 = 7.9 truncates to 7, and
    // 7 * 5 / 100 returns 0.35.
    const double h = step * 0.5;
    const double shifted = x < 0.0 ? x - h : x + h;
    const auto r = static_cast<std::int64_t>(shifted * scale / q);
    return static_cast<double>(r * q) / scale;
}

// ---------------------------------------------------------------------------

namespace {

// Compares every valid value with the first valid one. Returns whether one
// of them differs; *compared tells whether there was a second valid value.
bool ValidValuesDiffer(int n, const double* values, bool* compared)
{
    *compared = false;
    bool haveReference = false;
    double reference = 0.0;
    for (int i = 0; i < n; ++i) {
        if (!IsValidValue(values[i]))
            continue;
        // The first valid value only becomes the reference; leaving *compared false here lets a
        // caller tell a lone value from a set of equal ones.
        if (!haveReference) {
            reference = values[i];
            haveReference = true;
            continue;
        }
        *compared = true;
        // Each value is measured against the first, not its neighbour, so 0, 0.8e-9 and -0.8e-9
        // count as equal although the last two lie 1.6e-9 apart.
        if (!IsEqualDouble(values[i], reference, true))
            return true;
    }
    return false;
}

} // namespace

MathResult AreAllValidEqual(int n, const double* values, int* allEqual)
{
    // An empty array, or one with no valid value or just one, keeps the answer 1. So does an error
    // return, so the code must be checked before the flag.
    if (allEqual)
        *allEqual = 1;
    if (!values || !allEqual)
        return General(kMathNullPointer);
    if (n < 0)
        return General(kMathBadCount);
    bool compared = false;
    *allEqual = ValidValuesDiffer(n, values, &compared) ? 0 : 1;
    return kMathOk;
}

MathResult CheckAllEqual(int n, const double* values, int* differs, int* allEqual)
{
    if (differs)
        *differs = 0;
    if (allEqual)
        *allEqual = 0;
    if (!values || !differs || !allEqual)
        return General(kMathNullPointer);
    if (n < 0)
        return General(kMathBadCount);
    bool compared = false;
    // At most one flag is set. Both stay 0 when fewer than two valid values exist, which means
    // "cannot tell" rather than "equal" or "different".
    if (ValidValuesDiffer(n, values, &compared))
        *differs = 1;
    else
        *allEqual = compared ? 1 : 0;
    return kMathOk;
}

MathResult HasDistinctValues(int n, const double* values, int k, int* reached)
{
    if (reached)
        *reached = 0;
    if (!values || !reached)
        return General(kMathNullPointer);
    if (n < 0 || k < 1)
        return General(kMathBadCount);
    std::vector<double> distinct;
    try {
        // The list never outgrows the smaller of k and n, because the scan stops at k entries.
        // Reserving that much up front keeps push_back from allocating later, outside this try
        // block.
        distinct.reserve(static_cast<std::size_t>(k < n ? k : n));
    } catch (const std::bad_alloc&) {
        return General(kMathNoMemory);
    }
    for (int i = 0; i < n; ++i) {
        const double v = values[i];
        if (!IsValidValue(v))
            continue;
        bool known = false;
        for (double d : distinct) {
            // A value is new only if it lies at least the tolerance from every value kept so far.
            // With k = 2, {1, 1, 2} keeps 1, skips the repeat, then keeps 2 and stops.
            if (std::fabs(d - v) < kNumericTolerance) {
                known = true;
                break;
            }
        }
        if (known)
            continue;
        distinct.push_back(v);
        if (static_cast<int>(distinct.size()) >= k) {
            *reached = 1;
            break;
        }
    }
    return kMathOk;
}

MathResult CountDistinctValues(int n, const double* values, int* count)
{
    if (count)
        *count = 0;
    if (!values || !count)
        return General(kMathNullPointer);
    if (n < 0)
        return General(kMathBadCount);
    // Leaves early with the count at 0: an empty vector may have a null data pointer, which
    // SortAscending would reject.
    if (n == 0)
        return kMathOk;
    std::vector<double> sorted;
    try {
        // Sorting a copy leaves the caller's array in its own order.
        sorted.assign(values, values + n);
    } catch (const std::bad_alloc&) {
        return General(kMathNoMemory);
    }
    const MathResult rc = SortAscending(n, sorted.data());
    if (rc != kMathOk)
        return rc;
    bool inRun = false;
    double runStart = 0.0;
    int runs = 0;
    for (double v : sorted) {
        if (!IsValidValue(v))
            continue;
        // Compares with the start of the run, not the previous value, so a slow drift cannot merge
        // everything: 0, 0.6e-9 and 1.2e-9 make two runs, the third value opening a new one.
        if (!inRun || !IsEqualDouble(v, runStart, true)) {
            runStart = v;
            inRun = true;
            ++runs;
        }
    }
    *count = runs;
    return kMathOk;
}

// ---------------------------------------------------------------------------

void QuickSort(double* values, int lo, int hi)
{
    // The template arguments are spelled out because a bare nullptr gives the compiler no
    // companion type to deduce; int is a placeholder that is never used.
    QuickSortRange<double, int>(values, nullptr, lo, hi);
}

void QuickSortWithIndex(double* values, int* indices, int lo, int hi)
{
    QuickSortRange(values, indices, lo, hi);
}

void QuickSortWithCompanion(double* values, void** companion, int lo, int hi)
{
    QuickSortRange(values, companion, lo, hi);
}

void QuickSortInts(int* values, int lo, int hi)
{
    QuickSortRange<int, int>(values, nullptr, lo, hi);
}

MathResult SortAscending(int n, double* values)
{
    // A null array is refused even for n = 0, so callers with an empty set must still pass a
    // pointer.
    if (!values)
        return Sorting(kMathNullPointer);
    if (n < 0)
        return Sorting(kMathBadCount);
    if (n > 1)
        QuickSort(values, 0, n - 1);
    return kMathOk;
}

MathResult SortIntsAscending(int n, int* values)
{
    if (!values)
        return Sorting(kMathNullPointer);
    if (n < 0)
        return Sorting(kMathBadCount);
    if (n > 1)
        QuickSortInts(values, 0, n - 1);
    return kMathOk;
}

// Changes values as well as filling indices: {30, 10, 20} ascending becomes {10, 20, 30} with
// indices {1, 2, 0}; descending becomes {30, 20, 10} with {0, 2, 1}.
MathResult ArgSort(int n, double* values, std::vector<int>* indices, int ascending)
{
    if (!values || !indices)
        return Sorting(kMathNullPointer);
    if (n < 0)
        return Sorting(kMathBadCount);
    try {
        // Done before any key moves, so running out of memory leaves the values unsorted but
        // intact. Earlier contents of the vector are overwritten.
        indices->resize(static_cast<std::size_t>(n));
    } catch (const std::bad_alloc&) {
        return Sorting(kMathNoMemory);
    }
    for (int i = 0; i < n; ++i)
        (*indices)[static_cast<std::size_t>(i)] = i;
    // Needed for n = 0, where indices->data() may be null and the shared routine would report a
    // null pointer.
    if (n <= 1)
        return kMathOk;
    return SortWithCompanionImpl(n, values, indices->data(), ascending);
}

MathResult SortWithCompanion(int n, double* values, int* companion, int ascending)
{
    return SortWithCompanionImpl(n, values, companion, ascending);
}

// Only the pointers change places; the records they point to are neither read nor moved.
MathResult SortWithCompanion(int n, double* values, void** companion, int ascending)
{
    return SortWithCompanionImpl(n, values, companion, ascending);
}

// ---------------------------------------------------------------------------

MathResult FindMaximum(int n, const double* values, double* maximum, int* index)
{
    if (maximum)
        *maximum = -kLargestDouble;
    if (index)
        *index = -1;
    if (!values || !maximum)
        return General(kMathNullPointer);
    if (n < 0)
        return General(kMathBadCount);
    bool found = false;
    for (int i = 0; i < n; ++i) {
        const double v = values[i];
        if (!IsValidValue(v))
            continue;
        // The found flag lets the first valid value in whatever the start value is. The strict
        // comparison then keeps the earliest index among equal maxima.
        if (!found || v > *maximum) {
            *maximum = v;
            if (index)
                *index = i;
            found = true;
        }
    }
    // With n = 0 or only invalid entries, the outputs keep their start values, -kLargestDouble and
    // index -1.
    return found ? kMathOk : General(kMathNoValidValue);
}

namespace {

// WidenRange over every value, or over the readings only (a sample without
// one counts as +inf for the minimum and -inf for the maximum); four pairs
// of accumulators side by side, each step a compare and select.
template <bool readingsOnly>
void WidenRangeLanes(int n, const double* values, double& minimum, double& maximum)
{
    // A sample without a reading is replaced by the infinity that can never win the comparison,
    // instead of being skipped with a branch. NaN fails the < test and is replaced too.
    auto low = [](double v) { return !readingsOnly || v < kUnsetNoReading ? v : HUGE_VAL; };
    auto high = [](double v) { return !readingsOnly || v < kUnsetNoReading ? v : -HUGE_VAL; };
    // Every lane starts from the caller's range, so the merged result can only widen it, and
    // several arrays can be fed in one after another.
    double lo0 = minimum, lo1 = minimum, lo2 = minimum, lo3 = minimum;
    double hi0 = maximum, hi1 = maximum, hi2 = maximum, hi3 = maximum;
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const double a = values[i], b = values[i + 1], c = values[i + 2], d = values[i + 3];
        // The lane's old value sits on the "else" side on purpose: when all values are taken, a
        // NaN makes the comparison false and the lane keeps what it had.
        lo0 = low(a) < lo0 ? low(a) : lo0;
        lo1 = low(b) < lo1 ? low(b) : lo1;
        lo2 = low(c) < lo2 ? low(c) : lo2;
        lo3 = low(d) < lo3 ? low(d) : lo3;
        hi0 = high(a) > hi0 ? high(a) : hi0;
        hi1 = high(b) > hi1 ? high(b) : hi1;
        hi2 = high(c) > hi2 ? high(c) : hi2;
        hi3 = high(d) > hi3 ? high(d) : hi3;
    }
    // The last one to three values go through lane 0: for n = 10 the main loop covers 0 to 7 and
    // this one takes 8 and 9.
    for (; i < n; ++i) {
        lo0 = low(values[i]) < lo0 ? low(values[i]) : lo0;
        hi0 = high(values[i]) > hi0 ? high(values[i]) : hi0;
    }
    for (const double lo : {lo0, lo1, lo2, lo3})
        minimum = lo < minimum ? lo : minimum;
    for (const double hi : {hi0, hi1, hi2, hi3})
        maximum = hi > maximum ? hi : maximum;
}

}  // namespace

void WidenRange(int n, const double* values, bool readingsOnly, double& minimum, double& maximum)
{
    if (!values || n <= 0)
        return;
    // The flag is settled once here as a template argument, so the loops do not test it for each
    // value.
    if (readingsOnly)
        WidenRangeLanes<true>(n, values, minimum, maximum);
    else
        WidenRangeLanes<false>(n, values, minimum, maximum);
}

MathResult FindMaximumOfArrays(int m, int n, const double* const* arrays, double* maximum)
{
    if (maximum)
        *maximum = -kLargestDouble;
    // Unlike the single-array form, a zero count is an error here, and counts are checked before
    // pointers.
    if (m <= 0 || n <= 0)
        return General(kMathBadCount);
    if (!arrays || !maximum)
        return General(kMathNullPointer);
    for (int a = 0; a < m; ++a) {
        double arrayMax = 0.0;
        // One null array, or one without a valid value, ends the whole search with that code;
        // *maximum then holds the largest of the arrays before it, not a complete answer.
        const MathResult rc = FindMaximum(n, arrays[a], &arrayMax, nullptr);
        if (rc != kMathOk)
            return rc;
        if (arrayMax > *maximum)
            *maximum = arrayMax;
    }
    return kMathOk;
}

MathResult FindMinimum(int n, const double* values, double* minimum)
{
    if (minimum)
        *minimum = kLargestDouble;
    if (!values || !minimum)
        return General(kMathNullPointer);
    if (n < 0)
        return General(kMathBadCount);
    bool found = false;
    for (int i = 0; i < n; ++i) {
        const double v = values[i];
        if (!IsValidValue(v))
            continue;
        // The first valid value is taken unconditionally; later ones must be strictly smaller.
        if (!found || v < *minimum) {
            *minimum = v;
            found = true;
        }
    }
    return found ? kMathOk : General(kMathNoValidValue);
}

MathResult FindMaxMin(int n, const double* values, double* maximum, double* minimum)
{
    if (maximum)
        *maximum = -kLargestDouble;
    if (minimum)
        *minimum = kLargestDouble;
    if (!values || !maximum || !minimum)
        return General(kMathNullPointer);
    if (n < 0)
        return General(kMathBadCount);
    bool found = false;
    for (int i = 0; i < n; ++i) {
        const double v = values[i];
        if (!IsValidValue(v))
            continue;
        if (!found || v > *maximum)
            *maximum = v;
        if (!found || v < *minimum)
            *minimum = v;
        // Set only after both tests, so that the first valid value becomes maximum and minimum
        // alike.
        found = true;
    }
    return found ? kMathOk : General(kMathNoValidValue);
}

MathResult GetExtremesAndMean(int n, const double* values, double* maximum, double* minimum,
                              double* mean, int absolute, int* maxIndex, int* minIndex,
                              int signFilter)
{
    if (maximum)
        *maximum = -kLargestDouble;
    if (minimum)
        *minimum = kLargestDouble;
    if (mean)
        *mean = kLargestDouble;
    if (maxIndex)
        *maxIndex = -1;
    if (minIndex)
        *minIndex = -1;
    // The index pointers are not checked because they are optional; each write to them is guarded
    // instead.
    if (!values || !maximum || !minimum || !mean)
        return General(kMathNullPointer);
    if (n < 0)
        return General(kMathBadCount);

    double bestHigh = 0.0;  // compared key of the maximum (|v| when absolute)
    double bestLow = 0.0;
    double sum = 0.0;
    int kept = 0;
    for (int i = 0; i < n; ++i) {
        const double v = values[i];
        if (!IsValidValue(v))
            continue;
        if (signFilter == 0 && !(v < 0.0))
            continue;
        if (signFilter == 1 && !(v >= 0.0))
            continue;
        // With absolute set, {-5, 3, 1} gives maximum -5 (key 5) and minimum 1 (key 1). The keys
        // are kept apart from the outputs because comparing against the signed -5 would let 3 win.
        const double key = absolute ? std::fabs(v) : v;
        if (kept == 0 || key > bestHigh) {
            bestHigh = key;
            *maximum = v;
            if (maxIndex)
                *maxIndex = i;
        }
        if (kept == 0 || key < bestLow) {
            bestLow = key;
            *minimum = v;
            if (minIndex)
                *minIndex = i;
        }
        // The mean uses signed values even when absolute is set: the example above gives -1/3, not
        // 3.
        sum += v;
        ++kept;
    }
    if (kept == 0)
        return General(kMathNoValidValue);
    *mean = sum / kept;
    return kMathOk;
}

MathResult GetSignExtremesAndMean(int n, const double* values, double* maximum, double* minimum,
                                  double* mean, int sign)
{
    // Any non-zero sign is folded to 1, since passing 2 through would switch the filter off and
    // keep all valid values.
    return GetExtremesAndMean(n, values, maximum, minimum, mean, 0, nullptr, nullptr,
                              sign == 0 ? 0 : 1);
}

MathResult GetStepRange(const double* values, int n, double* maxStep, double* minStep)
{
    if (maxStep)
        *maxStep = -kUnboundedValue;
    if (minStep)
        *minStep = kUnboundedValue;
    if (!values || n == 0 || !maxStep || !minStep)
        return kMathOutOfDomain;  // bare 11
    // For {1, 4, 2} the steps are 3 and -2, giving maxStep 3 and minStep -2; in a series that only
    // rises, minStep is the smallest rise. A single value has no step, so kMathOk comes back with
    // the start values untouched.
    for (int i = 1; i < n; ++i) {
        const double d = values[i] - values[i - 1];
        if (d > *maxStep)
            *maxStep = d;
        if (d < *minStep)
            *minStep = d;
    }
    return kMathOk;
}

// ---------------------------------------------------------------------------

MathResult SumPowers(int n, const double* values, int k, double* sum)
{
    if (sum)
        *sum = 0.0;
    if (!values || !sum)
        return General(kMathNullPointer);
    if (n < 0)
        return General(kMathBadCount);
    if (k < 0)
        return General(kMathNegativePower);
    double total = 0.0;
    for (int i = 0; i < n; ++i) {
        const double v = values[i];
        if (!IsValidValue(v))
            continue;
        // Starting at 1 makes k = 0 add 1 for each valid value, so the sum is then the number of
        // valid values.
        double p = 1.0;
        for (int e = 0; e < k; ++e)
            p *= v;
        total += p;
    }
    *sum = total;
    return kMathOk;
}

MathResult SumValues(int n, const double* values, double* sum) { return SumPowers(n, values, 1, sum); }
MathResult SumSquares(int n, const double* values, double* sum) { return SumPowers(n, values, 2, sum); }
MathResult SumCubes(int n, const double* values, double* sum) { return SumPowers(n, values, 3, sum); }
MathResult SumFourthPowers(int n, const double* values, double* sum) { return SumPowers(n, values, 4, sum); }

namespace {
template <typename Term>
MathResult SumPairs(int n, const double* x, const double* y, double* sum, Term term)
{
    if (sum)
        *sum = 0.0;
    if (!x || !y || !sum)
        return General(kMathNullPointer);
    if (n < 0)
        return General(kMathBadCount);
    double total = 0.0;
    for (int i = 0; i < n; ++i) {
        // A pair is dropped whole if either side is invalid, so both arrays must be aligned index
        // by index and hold n entries.
        if (IsValidValue(x[i]) && IsValidValue(y[i]))
            total += term(x[i], y[i]);
    }
    *sum = total;
    return kMathOk;
}
} // namespace

MathResult SumProducts(int n, const double* x, const double* y, double* sum)
{
    return SumPairs(n, x, y, sum, [](double a, double b) { return a * b; });
}

MathResult SumSquaredXTimesY(int n, const double* x, const double* y, double* sum)
{
    // The first array is the squared one, so exchanging x and y changes the result: x = 2, y = 3
    // adds 12, the other way round 18.
    return SumPairs(n, x, y, sum, [](double a, double b) { return a * a * b; });
}

MathResult ScaleValues(double d, int n, double* values)
{
    if (!values)
        return General(kMathNullPointer);
    if (n < 0)
        return General(kMathBadCount);
    // The zero test uses the tolerance, so a divisor such as 5e-10 is refused as well; all checks
    // come before the first write, and an error leaves the array unchanged.
    if (IsEqualDouble(d, 0.0, false))
        return General(kMathZeroDivisor);
    if (IsInvalidValue(d))
        return General(kMathInvalidDivisor);
    const double factor = 1.0 / d;
    for (int i = 0; i < n; ++i) {
        // Invalid entries are left as they are, because scaling a reserved marker could turn it
        // into something that looks like a measurement. With d = 4, an 8 becomes 2.
        if (IsValidValue(values[i]))
            values[i] *= factor;
    }
    return kMathOk;
}


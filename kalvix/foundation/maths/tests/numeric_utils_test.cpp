#include "kalvix/foundation/maths/numeric_utils.h"
#include "kalvix/foundation/maths/block_exp.h"
#include "kalvix/foundation/maths/unset.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace numeric_utils_test {

namespace {

constexpr double kMaxDouble = 1.7976931348623157e308;

TEST(NumericReservedValues, BoundariesOfInvalidAndUnbounded)
{
    EXPECT_TRUE(IsInvalidValue(kUnsetInvalid));
    EXPECT_TRUE(IsInvalidValue(-kUnsetInvalid));
    EXPECT_TRUE(IsInvalidValue(kMaxDouble));
    EXPECT_TRUE(IsInvalidValue(-kMaxDouble));
    EXPECT_FALSE(IsInvalidValue(kUnboundedValue));
    EXPECT_FALSE(IsInvalidValue(-kUnboundedValue));
    EXPECT_TRUE(IsValidValue(0.0));
    EXPECT_EQ(GetNotSetValue(), kUnsetInvalid);
    EXPECT_EQ(GetUnboundedValue(), kUnboundedValue);
    EXPECT_TRUE(IsUnboundedValue(kUnboundedValue));
    EXPECT_FALSE(IsUnboundedValue(kUnsetInvalid));
}

TEST(NumericComparisons, ToleranceAndInvalidOperands)
{
    const double a = 12.5;
    EXPECT_FALSE(IsGreaterDouble(a + 5e-10, a));
    EXPECT_TRUE(IsGreaterOrEqualDouble(a, a + 5e-10));
    EXPECT_FALSE(IsLessDouble(a, a + 5e-10));
    EXPECT_TRUE(IsLessOrEqualDouble(a + 5e-10, a));
    EXPECT_TRUE(IsGreaterDouble(a + 2e-9, a));
    EXPECT_TRUE(IsLessDouble(a, a + 2e-9));
    // Both bounds of the tolerance are strict.
    EXPECT_FALSE(IsEqualDouble(0.0, 1e-9 * 1.0000001));
    EXPECT_TRUE(IsEqualDouble(0.0, 0.99e-9));

    // An invalid operand makes a comparison false only when asked.
    EXPECT_FALSE(IsEqualDouble(kUnsetInvalid, kUnsetInvalid, true));
    EXPECT_TRUE(IsEqualDouble(kUnsetInvalid, kUnsetInvalid, false));
    EXPECT_FALSE(IsGreaterDouble(kUnsetInvalid, 1.0, true));
    EXPECT_TRUE(IsGreaterDouble(kUnsetInvalid, 1.0, false));
    EXPECT_FALSE(IsLessOrEqualDouble(1.0, kUnsetInvalid, true));
    // Or-equal forms test equality before validity.
    EXPECT_TRUE(IsGreaterOrEqualDouble(kUnsetInvalid, kUnsetInvalid, true));
}

TEST(NumericComparisons, SmallPredicates)
{
    EXPECT_TRUE(IsEqualAtDecimals(1.234, 1.2349, 2));
    EXPECT_FALSE(IsEqualAtDecimals(1.234, 1.236, 2));
    EXPECT_TRUE(IsWithinTolerance(1.0, 1.5, 0.5));
    EXPECT_FALSE(IsWithinTolerance(1.0, 1.6, 0.5));
    EXPECT_TRUE(IsDifferenceAbove(2.0, 1.0, 0.5));
    EXPECT_FALSE(IsDifferenceAbove(1.0, 2.0, 0.5));
    EXPECT_TRUE(HaveSameSign(0.0, 3.0));
    EXPECT_TRUE(HaveSameSign(-1.0, -3.0));
    EXPECT_FALSE(HaveSameSign(-1.0, 0.0));
    EXPECT_TRUE(IsBetween(5.0, 10.0, 1.0));
    EXPECT_FALSE(IsBetween(11.0, 10.0, 1.0));
    EXPECT_TRUE(IsWithinPercent(100.0, 110.0, 10.0));
    EXPECT_FALSE(IsWithinPercent(100.0, 110.1, 10.0));
    // A negative reference crosses the bounds.
    EXPECT_FALSE(IsWithinPercent(-100.0, -100.0, 10.0));
}

struct RoundCase {
    double x;
    double step;
    double expected;
};

TEST(NumericRounding, NearestMultipleTable)
{
    const RoundCase cases[] = {
        {-7.5, 5, -10.0}, {7.4, 5, 5.0}, {7.5, 5, 10.0}, {12.3, 0, 12.3}, {12.3, -2, 12.3},
        {0.0, 5, 0.0},    {1e12 + 3, 10, 1e12},
        // An open end (the largest time) stays as it is, without overflow.
        {9223372036854775807.0, 1000, 9223372036854775807.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(RoundToNearestMultiple(c.x, static_cast<int>(c.step)), c.expected)
            << c.x << " step " << c.step;
}

TEST(NumericRounding, FractionalStepTable)
{
    const RoundCase cases[] = {
        {1.13, 0.25, 1.2},    // grid 0.2, half step 0.125
        {1.13, 1.5, 1.13},    // whole steps leave x
        {-1.13, -1.0, -1.13},
        {0.0124, 0.005, 0.01},  // three decimals
        {0.0126, 0.005, 0.015},
        {-1.13, 0.25, -1.2},
        {0.26, 0.05, 0.25},  // two decimals: grid 0.05
    };
    for (const auto& c : cases)
        EXPECT_NEAR(RoundToFractionalStep(c.x, c.step), c.expected, 1e-12)
            << c.x << " step " << c.step;
}

TEST(NumericRounding, DecimalsAndOneDecimal)
{
    EXPECT_DOUBLE_EQ(RoundToDecimals(2.675, 2), 2.67);  // 2.675 is really 2.67499999...
    EXPECT_DOUBLE_EQ(RoundToDecimals(1.005, 2), 1.0);
    EXPECT_DOUBLE_EQ(RoundToDecimals(-3.14159, 3), -3.142);
    EXPECT_DOUBLE_EQ(RoundToDecimals(123456.5, 0), 123456.0);  // ties to even, as printf
    EXPECT_DOUBLE_EQ(RoundToDecimals(kMaxDouble, 2), kMaxDouble);
    EXPECT_DOUBLE_EQ(RoundToOneDecimal(2.25), 2.3);
    EXPECT_DOUBLE_EQ(RoundToOneDecimal(-2.25), -2.3);
    EXPECT_DOUBLE_EQ(RoundToOneDecimal(2.24), 2.2);
}

TEST(NumericSets, EqualityAndDistinctValues)
{
    int differs = -1, allEqual = -1;
    const double single[] = {kUnsetInvalid, 4.0};
    EXPECT_EQ(CheckAllEqual(2, single, &differs, &allEqual), 0u);
    EXPECT_EQ(differs, 0);
    EXPECT_EQ(allEqual, 0);

    const double same[] = {4.0, kUnsetInvalid, 4.0 + 1e-10, 4.0};
    EXPECT_EQ(CheckAllEqual(4, same, &differs, &allEqual), 0u);
    EXPECT_EQ(differs, 0);
    EXPECT_EQ(allEqual, 1);
    EXPECT_EQ(AreAllValidEqual(4, same, &allEqual), 0u);
    EXPECT_EQ(allEqual, 1);

    const double mixed[] = {4.0, 4.0, 5.0, 4.0};
    EXPECT_EQ(CheckAllEqual(4, mixed, &differs, &allEqual), 0u);
    EXPECT_EQ(differs, 1);
    EXPECT_EQ(allEqual, 0);
    EXPECT_EQ(AreAllValidEqual(4, mixed, &allEqual), 0u);
    EXPECT_EQ(allEqual, 0);

    int count = -1;
    const double near[] = {2.0, 1.0 + 5e-10, 1.0};
    EXPECT_EQ(CountDistinctValues(3, near, &count), 0u);
    EXPECT_EQ(count, 2);
    const double invalid[] = {kUnsetInvalid, -kMaxDouble};
    EXPECT_EQ(CountDistinctValues(2, invalid, &count), 0u);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(CountDistinctValues(-1, near, &count), 0x87200002u);
    EXPECT_EQ(CountDistinctValues(3, nullptr, &count), 0x87200001u);

    int reached = -1;
    const double three[] = {1.0, 1.0, kUnsetInvalid, 2.0, 3.0};
    EXPECT_EQ(HasDistinctValues(5, three, 3, &reached), 0u);
    EXPECT_EQ(reached, 1);
    EXPECT_EQ(HasDistinctValues(5, three, 4, &reached), 0u);
    EXPECT_EQ(reached, 0);
}

TEST(NumericSorting, SortsAndCarriesCompanions)
{
    double values[] = {5, 3, 9, 1, 3, 7};
    ASSERT_EQ(SortAscending(6, values), 0u);
    EXPECT_EQ(std::vector<double>(values, values + 6), (std::vector<double>{1, 3, 3, 5, 7, 9}));

    double keys[] = {30, 10, 20};
    std::vector<int> idx;
    ASSERT_EQ(ArgSort(3, keys, &idx, 1), 0u);
    EXPECT_EQ(idx, (std::vector<int>{1, 2, 0}));
    double down[] = {30, 10, 20};
    ASSERT_EQ(ArgSort(3, down, &idx, 0), 0u);
    EXPECT_EQ(idx, (std::vector<int>{0, 2, 1}));
    EXPECT_EQ(std::vector<double>(down, down + 3), (std::vector<double>{30, 20, 10}));

    double one[] = {4.0};
    ASSERT_EQ(ArgSort(1, one, &idx, 1), 0u);
    EXPECT_EQ(idx, (std::vector<int>{0}));

    // Companion pointers follow their keys.
    int a = 1, b = 2, c = 3;
    double byPtr[] = {3.0, 1.0, 2.0};
    void* records[] = {&c, &a, &b};
    ASSERT_EQ(SortWithCompanion(3, byPtr, records, 1), 0u);
    EXPECT_EQ(records[0], &a);
    EXPECT_EQ(records[1], &b);
    EXPECT_EQ(records[2], &c);

    int ints[] = {4, -2, 9, 0};
    ASSERT_EQ(SortIntsAscending(4, ints), 0u);
    EXPECT_EQ(std::vector<int>(ints, ints + 4), (std::vector<int>{-2, 0, 4, 9}));

    EXPECT_EQ(SortAscending(3, nullptr), 0x87240001u);
    EXPECT_EQ(SortAscending(-1, values), 0x87240002u);
    EXPECT_EQ(ArgSort(-1, values, &idx, 1), 0x87240002u);
}

TEST(NumericSorting, LargeArrayWithDuplicatesIsSorted)
{
    std::vector<double> v;
    unsigned seed = 12345;
    for (int i = 0; i < 5000; ++i) {
        seed = seed * 1103515245u + 12345u;
        v.push_back(static_cast<double>((seed >> 16) % 100));
    }
    std::vector<int> idx;
    std::vector<double> original = v;
    ASSERT_EQ(ArgSort(static_cast<int>(v.size()), v.data(), &idx, 1), 0u);
    for (std::size_t i = 1; i < v.size(); ++i)
        ASSERT_LE(v[i - 1], v[i]);
    for (std::size_t i = 0; i < v.size(); ++i)
        ASSERT_EQ(original[static_cast<std::size_t>(idx[i])], v[i]);
}

TEST(NumericExtremes, MaximumMinimumAndMean)
{
    const double v[] = {3, 7, 7};
    double mx = 0;
    int index = -5;
    EXPECT_EQ(FindMaximum(3, v, &mx, &index), 0u);
    EXPECT_EQ(mx, 7.0);
    EXPECT_EQ(index, 1);

    const double none[] = {kUnsetInvalid};
    double mn = 0;
    EXPECT_EQ(FindMinimum(1, none, &mn), 0x87200004u);
    EXPECT_EQ(mn, kMaxDouble);
    EXPECT_EQ(FindMinimum(0, v, &mn), 0x87200004u);
    EXPECT_EQ(FindMinimum(-1, v, &mn), 0x87200002u);
    EXPECT_EQ(FindMaximum(1, none, &mx, nullptr), 0x87200004u);
    EXPECT_EQ(mx, -kMaxDouble);

    const double mixed[] = {-4, 2, kUnsetInvalid, -1, 3};
    ASSERT_EQ(FindMaxMin(5, mixed, &mx, &mn), 0u);
    EXPECT_EQ(mx, 3.0);
    EXPECT_EQ(mn, -4.0);

    double mean = 0;
    int maxIdx = -1, minIdx = -1;
    ASSERT_EQ(GetExtremesAndMean(5, mixed, &mx, &mn, &mean, 0, &maxIdx, &minIdx, 0), 0u);
    EXPECT_EQ(mx, -1.0);
    EXPECT_EQ(mn, -4.0);
    EXPECT_DOUBLE_EQ(mean, -2.5);
    EXPECT_EQ(maxIdx, 3);
    EXPECT_EQ(minIdx, 0);

    // Absolute comparisons report the signed values found.
    ASSERT_EQ(GetExtremesAndMean(5, mixed, &mx, &mn, &mean, 1, &maxIdx, &minIdx, 2), 0u);
    EXPECT_EQ(mx, -4.0);
    EXPECT_EQ(mn, -1.0);
    EXPECT_DOUBLE_EQ(mean, 0.0);

    const double positive[] = {0, 1, 2};
    EXPECT_EQ(GetExtremesAndMean(3, positive, &mx, &mn, &mean, 0, nullptr, nullptr, 0),
              0x87200004u);
    EXPECT_EQ(mean, kMaxDouble);
    ASSERT_EQ(GetSignExtremesAndMean(3, positive, &mx, &mn, &mean, 1), 0u);
    EXPECT_EQ(mx, 2.0);
    EXPECT_DOUBLE_EQ(mean, 1.0);

    const double a1[] = {1, 9}, a2[] = {12, kUnsetInvalid};
    const double* arrays[] = {a1, a2};
    ASSERT_EQ(FindMaximumOfArrays(2, 2, arrays, &mx), 0u);
    EXPECT_EQ(mx, 12.0);
    const double* withEmpty[] = {a1, none};
    EXPECT_EQ(FindMaximumOfArrays(2, 1, withEmpty, &mx), 0x87200004u);
    EXPECT_EQ(FindMaximumOfArrays(0, 2, arrays, &mx), 0x87200002u);

    double up = 0, downStep = 0;
    const double samples[] = {10, 15, 12, 20};
    ASSERT_EQ(GetStepRange(samples, 4, &up, &downStep), 0u);
    EXPECT_EQ(up, 8.0);
    EXPECT_EQ(downStep, -3.0);
    EXPECT_EQ(GetStepRange(samples, 0, &up, &downStep), 11u);
}

TEST(NumericSums, PowersProductsAndScaling)
{
    const double v[] = {1, 2, kUnsetInvalid, 3};
    double s = -1;
    ASSERT_EQ(SumPowers(4, v, 0, &s), 0u);
    EXPECT_EQ(s, 3.0);  // counts the valid values
    ASSERT_EQ(SumSquares(4, v, &s), 0u);
    EXPECT_EQ(s, 14.0);
    ASSERT_EQ(SumFourthPowers(4, v, &s), 0u);
    EXPECT_EQ(s, 98.0);
    EXPECT_EQ(SumPowers(4, v, -1, &s), 0x87200009u);
    EXPECT_EQ(s, 0.0);

    const double x[] = {1, 2, 3}, y[] = {4, kUnsetInvalid, 6};
    ASSERT_EQ(SumProducts(3, x, y, &s), 0u);
    EXPECT_EQ(s, 22.0);
    ASSERT_EQ(SumSquaredXTimesY(3, x, y, &s), 0u);
    EXPECT_EQ(s, 58.0);
    EXPECT_EQ(SumProducts(3, x, nullptr, &s), 0x87200001u);

    double w[] = {2, kUnsetInvalid, -4};
    ASSERT_EQ(ScaleValues(2.0, 3, w), 0u);
    EXPECT_EQ(w[0], 1.0);
    EXPECT_EQ(w[1], kUnsetInvalid);
    EXPECT_EQ(w[2], -2.0);
    EXPECT_EQ(ScaleValues(1e-10, 3, w), 0x87200005u);
    EXPECT_EQ(ScaleValues(kUnsetInvalid, 3, w), 0x87200006u);
}

TEST(NumericBits, AMathResultCarriesItsModuleAndCode)
{
    EXPECT_EQ(MakeMathResult(kMathModuleSort, kMathNullPointer), 0x87240001u);
}

} // namespace

// The block exponential: within two units in the last place of std::exp
// (4.5e-16 relative) over the range it calculates itself, and exactly
// std::exp beyond it, also mixed with ordinary values, in place and for
// counts that are no multiple of four.
TEST(BlockExp, AgreesWithTheLibraryExponential)
{
    std::vector<double> x;
    for (double v = -700.0; v <= 700.0; v += 0.731)
        x.push_back(v);
    for (double v : {0.0, -0.0, 1e-300, -1e-300, 1e-17, 0.5 * std::log(2.0), -0.5 * std::log(2.0), 1.0, -1.0,
                     std::log(10.0), 46.0517, 700.0, -700.0, 1e-9})
        x.push_back(v);
    for (int i = 0; i < 1000; ++i)
        x.push_back(-20.0 + 0.04 * i + 1e-7 * i * i);
    std::vector<double> got(x.size());
    ExpBlock(x.data(), got.data(), static_cast<int>(x.size()));
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double want = std::exp(x[i]);
        EXPECT_LE(std::fabs(got[i] - want), 4.5e-16 * want) << "e^" << x[i];
    }
    EXPECT_EQ(got[x.size() - 1000 - 14], 1.0);   // e^0

    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> mixed = {1.5, 701.0, -745.5, -800.0, 1000.0, inf, -inf, nan, -3.25};
    std::vector<double> expected;
    for (double v : mixed)
        expected.push_back(std::exp(v));
    ExpBlock(mixed.data(), mixed.data(), static_cast<int>(mixed.size()));
    for (std::size_t i = 1; i + 1 < mixed.size(); ++i) {
        if (std::isnan(expected[i]))
            EXPECT_TRUE(std::isnan(mixed[i]));
        else
            EXPECT_EQ(mixed[i], expected[i]) << i;
    }
    // The ordinary values give the same bits as in a block of their own.
    double alone[2] = {1.5, -3.25};
    ExpBlock(alone, alone, 2);
    EXPECT_EQ(mixed.front(), alone[0]);
    EXPECT_EQ(mixed.back(), alone[1]);
    ExpBlock(nullptr, nullptr, 0);

    // A single value beyond the limits among ordinary ones, at either end of
    // a block or in its middle, goes its own way.
    const double outsiders[] = {nan, inf, -inf, 700.5, -700.5};
    for (const double outsider : outsiders) {
        for (const std::size_t at : {std::size_t{0}, std::size_t{5}, std::size_t{10}}) {
            std::vector<double> block = {0.25, -1.0, 2.0, 3.5, -4.0, 5.0, 0.125, 6.0, -7.5, 8.0, 0.5};
            block[at] = outsider;
            std::vector<double> result(block.size());
            ExpBlock(block.data(), result.data(), static_cast<int>(block.size()));
            for (std::size_t i = 0; i < block.size(); ++i) {
                const double want = std::exp(block[i]);
                if (std::isnan(want))
                    EXPECT_TRUE(std::isnan(result[i])) << outsider << " at " << at;
                else if (i == at)
                    EXPECT_EQ(result[i], want) << outsider << " at " << at;
                else
                    EXPECT_LE(std::fabs(result[i] - want), 4.5e-16 * want) << outsider << " at " << at;
            }
        }
    }
}

// e^((x - origin) * scale) of readings from the grid tables: within six
// units in the last place of the exact value plus the rounding of an
// exponent of its size, for lethal rates of z from half a degree to a
// thousand and readings from far below to far above the origin; 1 exactly
// at the origin; beyond the tables' reach (and for NaN) what ExpBlock gives
// for the exponent; and with a scale no grid serves, ExpBlock's bits.
TEST(ReadingExp, AgreesWithTheExponentialOfTheDistance)
{
    const double ln10 = std::log(10.0);
    for (const double z : {0.5, 10.0, 33.0, 1000.0}) {
        SCOPED_TRACE(z);
        const double origin = 121.1;
        const double scale = ln10 / z;
        const CReadingExp rates(origin, scale);
        std::vector<double> x;
        // Exponents from -690 to 690, with readings between the grid's
        // points and on them.
        const double span = 690.0 / scale;
        for (int i = 0; i <= 20000; ++i)
            x.push_back(origin - span + 2.0 * span * i / 20000.0 + 1e-7 * (i % 13));
        x.push_back(origin);
        std::vector<double> got(x.size());
        rates.Apply(x.data(), got.data(), static_cast<int>(x.size()));
        EXPECT_TRUE(rates.Holds(x.data(), static_cast<int>(x.size())));
        for (std::size_t i = 0; i < x.size(); ++i) {
            const long double exponent = (static_cast<long double>(x[i]) - origin) * static_cast<long double>(scale);
            const long double want = std::exp(exponent);
            const double allowed = 2.3e-16 * (6.0 + std::fabs(static_cast<double>(exponent)));
            ASSERT_LE(static_cast<double>(std::fabs((got[i] - want) / want)), allowed) << "x " << x[i];
        }
        EXPECT_EQ(got.back(), 1.0);

        // Beyond the reach, NaN and the status markers go through ExpBlock
        // of the exponent, alone and among held readings.
        const double nan = std::numeric_limits<double>::quiet_NaN();
        std::vector<double> mixed = {origin + 1.0, origin + 720.0 / scale, origin - 730.0 / scale, nan,
                                     kUnsetNoReading, origin - 2.0, origin + 0.25};
        std::vector<double> result(mixed.size());
        rates.Apply(mixed.data(), result.data(), static_cast<int>(mixed.size()));
        EXPECT_FALSE(rates.Holds(mixed.data(), static_cast<int>(mixed.size())));
        for (std::size_t i = 0; i < mixed.size(); ++i) {
            double alone = mixed[i];
            rates.Apply(&alone, &alone, 1);
            if (std::isnan(mixed[i])) {
                EXPECT_TRUE(std::isnan(result[i]));
                continue;
            }
            EXPECT_EQ(result[i], alone) << i;
            if ((i >= 1 && i <= 2) || i == 4) {
                double exponent = (mixed[i] - origin) * scale;
                ExpBlock(&exponent, &exponent, 1);
                EXPECT_EQ(result[i], exponent) << i;
            }
        }
    }

    // No grid for a scale of 0, a negative one or one past the grid's
    // bounds: ExpBlock of every exponent, bit for bit.
    for (const double scale : {0.0, -0.2, 1e30, 1e-30}) {
        SCOPED_TRACE(scale);
        const CReadingExp rates(20.0, scale);
        const std::vector<double> x = {20.0, 21.5, -3.0, 400.0};
        std::vector<double> got(x.size());
        rates.Apply(x.data(), got.data(), static_cast<int>(x.size()));
        for (std::size_t i = 0; i < x.size(); ++i) {
            double exponent = (x[i] - 20.0) * scale;
            ExpBlock(&exponent, &exponent, 1);
            EXPECT_EQ(got[i], exponent);
        }
        double sum = 1.0;
        double last = 1.0;
        EXPECT_FALSE(rates.SumHeld(x.data(), static_cast<int>(x.size()), sum, last));
    }
}

// The rates of a block are those of its readings one by one, bit for bit:
// blocks around the origin (taken several at a time where the processor
// can), and the same with one reading beyond the products kept there, below
// or above, at the start, inside or among the last ones.
TEST(ReadingExp, BlocksTakeTheRatesOfTheReadingsOneByOne)
{
    for (const double z : {0.5, 10.0, 1000.0}) {
        SCOPED_TRACE(z);
        const double scale = std::log(10.0) / z;
        const CReadingExp rates(121.1, scale);
        const double span = 35.0 / scale;
        std::vector<double> near;
        for (int i = 0; i < 203; ++i)
            near.push_back(121.1 - span + 2.0 * span * ((i * 37) % 203) / 203.0 + 1e-7 * (i % 13));
        struct Far
        {
            std::size_t at;
            double exponent;
        };
        for (const Far far : {Far{0, 0.0}, Far{0, -300.0}, Far{77, 300.0}, Far{201, -120.0}, Far{202, 120.0}}) {
            SCOPED_TRACE(far.exponent);
            SCOPED_TRACE(far.at);
            std::vector<double> x(near);
            if (far.exponent != 0.0)
                x[far.at] = 121.1 + far.exponent / scale;
            for (const int n : {7, 8, 200, 203}) {
                if (far.at >= static_cast<std::size_t>(n))
                    continue;
                std::vector<double> block(x.begin(), x.begin() + n);
                rates.Apply(block.data(), block.data(), n);
                for (int k = 0; k < n; ++k) {
                    double alone = x[static_cast<std::size_t>(k)];
                    rates.Apply(&alone, &alone, 1);
                    ASSERT_EQ(block[static_cast<std::size_t>(k)], alone) << n << " at " << k;
                }
            }
        }
    }
}

// The sum of held readings is the sum of Apply's rates in four lanes, bit
// for bit, with the last one's rate, for every count up to a few lanes
// past a multiple of four and for long blocks over the tables' reach; a reading beyond the tables anywhere in the
// block (below, above, NaN, infinite, a status marker) makes it false.
TEST(ReadingExp, SumsHeldReadingsAndRefusesOthers)
{
    // The sum of rates the held sum gives: four lanes of every fourth rate,
    // the lanes paired, then the rates left over, in order.
    const auto laneSum = [](const std::vector<double>& each) {
        const int n = static_cast<int>(each.size());
        double lanes[4] = {0.0, 0.0, 0.0, 0.0};
        const int whole = n - n % 4;
        for (int k = 0; k < whole; ++k)
            lanes[k % 4] += each[static_cast<std::size_t>(k)];
        double rest = 0.0;
        for (int k = whole; k < n; ++k)
            rest += each[static_cast<std::size_t>(k)];
        return ((lanes[0] + lanes[2]) + (lanes[1] + lanes[3])) + rest;
    };
    const double scale = std::log(10.0) / 10.0;
    const CReadingExp rates(121.1, scale);
    std::vector<double> x;
    // Long enough for every part of a sum: whole steps of sixteen, eight,
    // four and the readings left over.
    for (int i = 0; i < 31; ++i)
        x.push_back(90.0 + 2.7 * i + 0.013 * i * i);
    for (int n = 1; n <= static_cast<int>(x.size()); ++n) {
        SCOPED_TRACE(n);
        std::vector<double> each(static_cast<std::size_t>(n));
        rates.Apply(x.data(), each.data(), n);
        double sum = 0.0;
        double last = 0.0;
        ASSERT_TRUE(rates.SumHeld(x.data(), n, sum, last));
        EXPECT_EQ(sum, laneSum(each));
        EXPECT_EQ(last, each.back());
    }
    // Long blocks across the whole reach of the tables, for z from half a
    // degree to a thousand, readings between the grid's points and on them:
    // the sum takes the processor's widest way, the rates one by one the
    // plainest, and both give the same bits. Blocks within 35 of the origin
    // in the exponent take the products kept around the origin, the same
    // ones with a reading far beyond them (300) the two tables again.
    struct SpanCase
    {
        double exponent;
        bool farReading;
    };
    for (const double z : {0.5, 10.0, 33.0, 1000.0})
    for (const SpanCase spanCase : {SpanCase{690.0, false}, SpanCase{35.0, false}, SpanCase{35.0, true}}) {
        SCOPED_TRACE(z);
        SCOPED_TRACE(spanCase.exponent);
        SCOPED_TRACE(spanCase.farReading);
        const double zScale = std::log(10.0) / z;
        const CReadingExp zRates(121.1, zScale);
        const double span = spanCase.exponent / zScale;
        std::vector<double> wide;
        for (int i = 0; i <= 4099; ++i)
            wide.push_back(121.1 - span + 2.0 * span * ((i * 7919) % 4100) / 4100.0 + 1e-7 * (i % 13));
        if (spanCase.farReading)
            wide[2001] = 121.1 + 300.0 / zScale;
        for (const int n : {4096, 4099, 4100}) {
            std::vector<double> each(static_cast<std::size_t>(n));
            for (int k = 0; k < n; ++k)
                zRates.Apply(&wide[static_cast<std::size_t>(k)], &each[static_cast<std::size_t>(k)], 1);
            double sum = 0.0;
            double last = 0.0;
            ASSERT_TRUE(zRates.SumHeld(wide.data(), n, sum, last)) << n;
            EXPECT_EQ(sum, laneSum(each)) << n;
            EXPECT_EQ(last, each.back()) << n;
        }
    }

    const double beyond[] = {121.1 - 705.0 / scale, 121.1 + 705.0 / scale, std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                             kUnsetNoReading, -1e300};
    for (const double outsider : beyond) {
        for (const std::size_t at : {std::size_t{0}, std::size_t{9}, std::size_t{17}, std::size_t{22}, std::size_t{25},
                                     std::size_t{30}}) {
            std::vector<double> block(x);
            block[at] = outsider;
            double sum = 1.0;
            double last = 1.0;
            EXPECT_FALSE(rates.SumHeld(block.data(), static_cast<int>(block.size()), sum, last))
                << outsider << " at " << at;
            EXPECT_FALSE(rates.Holds(block.data(), static_cast<int>(block.size())));
        }
    }
}

// Whether the held sum of a block stays below a limit is told from its
// highest reading: where it says so, the sum is below half the limit and
// the last rate is the sum's, bit for bit; a limit at or below twice the
// count times the highest rate is refused (the highest reading first, in
// the middle, among the last ones), and so is a block holding a reading
// beyond the tables.
TEST(ReadingExp, TellsASumBelowALimitFromTheHighestReading)
{
    const double scale = std::log(10.0) / 10.0;
    const CReadingExp rates(121.1, scale);
    const auto rateOf = [&](double x) {
        rates.Apply(&x, &x, 1);
        return x;
    };
    for (const int n : {1, 7, 16, 37, 512}) {
        for (const int highAt : {0, n / 2, n - 1}) {
            SCOPED_TRACE(n);
            SCOPED_TRACE(highAt);
            std::vector<double> x;
            for (int i = 0; i < n; ++i)
                x.push_back(20.0 + 0.5 * std::sin(0.9 * i));
            x[static_cast<std::size_t>(highAt)] = 40.0;
            const double most = 2.0 * n * rateOf(40.0);
            double sum = 0.0;
            double last = 0.0;
            ASSERT_TRUE(rates.SumHeld(x.data(), n, sum, last));
            double below = 1.0;
            ASSERT_TRUE(rates.SumHeldBelow(x.data(), n, most * 1.000001, below));
            EXPECT_EQ(below, last);
            EXPECT_LT(sum, most * 0.5000005);
            EXPECT_FALSE(rates.SumHeldBelow(x.data(), n, most * 0.999999, below));
            EXPECT_EQ(below, 0.0);
            for (const double outsider : {121.1 - 705.0 / scale, std::numeric_limits<double>::quiet_NaN(),
                                          -std::numeric_limits<double>::infinity(), kUnsetNoReading}) {
                std::vector<double> block(x);
                block[static_cast<std::size_t>(n - 1 - highAt)] = outsider;
                EXPECT_FALSE(rates.SumHeldBelow(block.data(), n, 1e300, below)) << outsider;
            }
        }
    }
    double last = 1.0;
    const double none[] = {20.0};
    EXPECT_FALSE(rates.SumHeldBelow(none, 0, 1.0, last));
    EXPECT_FALSE(rates.SumHeldBelow(none, 1, 0.0, last));
    EXPECT_FALSE(CReadingExp(20.0, 0.0).SumHeldBelow(none, 1, 1e300, last));
}

}  // namespace numeric_utils_test

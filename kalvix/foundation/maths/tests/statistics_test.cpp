#include "kalvix/foundation/maths/statistics.h"
#include "kalvix/foundation/maths/unset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <optional>
#include <vector>

namespace statistics_test {

namespace {


TEST(Means, MeanSkipsInvalidValues)
{
    struct Case {
        std::vector<double> values;
        MathResult code;
        double mean;
    } cases[] = {
        {{1, kUnsetInvalid, 3}, 0, 2},
        {{kUnsetInvalid, -kUnsetInvalid}, 0x87200007u, kUnsetInvalid},
        {{}, 0x87200007u, kUnsetInvalid},
    };
    for (const auto& c : cases) {
        double mean = -1;
        const double dummy = 0;
        const double* data = c.values.empty() ? &dummy : c.values.data();
        EXPECT_EQ(ComputeMean(static_cast<int>(c.values.size()), data, &mean), c.code);
        EXPECT_EQ(mean, c.mean);
    }
    double mean = 0;
    EXPECT_EQ(ComputeMean(-1, &mean, &mean), 0x87200002u);
    EXPECT_EQ(ComputeMean(1, nullptr, &mean), 0x87200001u);
}

TEST(Means, SubgroupMeansAndRanges)
{
    const double r0[] = {1, 2, 3};
    const double r1[] = {5, kUnsetInvalid, 9};
    const double r2[] = {kUnsetInvalid, kUnsetInvalid, kUnsetInvalid};
    const double* rows[] = {r0, r1, r2};
    double value = 0;
    ASSERT_EQ(ComputeGrandMean(3, 3, rows, &value), 0u);
    EXPECT_EQ(value, 4.0);   // (1+2+3+5+9)/5
    // A row without valid values drops out of the mean of means.
    ASSERT_EQ(ComputeMeanOfMeans(3, 3, rows, &value), 0u);
    EXPECT_EQ(value, 4.5);   // (2 + 7)/2
    ASSERT_EQ(ComputeMeanRange(3, 3, rows, &value), 0u);
    EXPECT_EQ(value, 3.0);   // (2 + 4)/2

    const double* withNull[] = {r0, nullptr};
    EXPECT_EQ(ComputeGrandMean(2, 3, withNull, &value), 0x87200001u);
    EXPECT_EQ(ComputeMeanOfMeans(0, 3, rows, &value), 0x87200002u);
    const double* onlyInvalid[] = {r2};
    EXPECT_EQ(ComputeGrandMean(1, 3, onlyInvalid, &value), 0x87200004u);
    EXPECT_EQ(value, kUnsetInvalid);
    EXPECT_EQ(ComputeRange(3, r2, &value), 0x87200004u);
}

TEST(Means, MovingRange)
{
    struct Case {
        std::vector<double> values;
        int w;
        MathResult code;
        double meanRange;
    } cases[] = {
        {{1, 4, kUnsetInvalid, 2}, 2, 0, 2.5},   // the invalid value is stepped over
        {{1, 4, 2, 8}, 3, 0, 4.5},         // ranges 3 and 6
        {{1, 4, 2}, 4, 0x8720000cu, kUnsetInvalid},
        {{1, 4, 2}, 0, 0x8720000cu, kUnsetInvalid},
        {{1, kUnsetInvalid, kUnsetInvalid}, 2, 0x87200004u, kUnsetInvalid},
    };
    for (const auto& c : cases) {
        double r = -1;
        EXPECT_EQ(ComputeMeanMovingRange(static_cast<int>(c.values.size()), c.values.data(), c.w, &r), c.code);
        EXPECT_EQ(r, c.meanRange);
    }
    // sigma = mean moving range / d2(2)
    const double v[] = {1, 4, kUnsetInvalid, 2};
    double sigma = 0;
    ASSERT_EQ(SigmaFromMovingRange(4, v, 2, &sigma), 0u);
    EXPECT_NEAR(sigma, 2.5 / 1.128, 1e-15);
}

TEST(SigmaEstimates, D2Table)
{
    struct Case {
        int size;
        MathResult code;
        double d2;
    } cases[] = {
        {1, 0, 1.128}, {2, 0, 1.128}, {3, 0, 1.693}, {4, 0, 2.059}, {5, 0, 2.326},
        {10, 0, 3.078}, {15, 0, 3.472}, {25, 0, 3.931}, {0, 0, kUnboundedValue},
        {26, 0x8720000bu, kUnsetInvalid}, {-1, 0x8720000bu, kUnsetInvalid},
    };
    for (const auto& c : cases) {
        double d2 = -1;
        EXPECT_EQ(GetD2Constant(c.size, &d2), c.code) << c.size;
        EXPECT_EQ(d2, c.d2) << c.size;
    }
    double sigma = 0;
    ASSERT_EQ(SigmaFromRange(4.652, 5, &sigma), 0u);
    EXPECT_NEAR(sigma, 2.0, 1e-12);
    EXPECT_EQ(SigmaFromRange(1, 26, &sigma), 0x8720000bu);
    EXPECT_EQ(sigma, kUnsetInvalid);
}

TEST(StandardDeviation, SampleDeviationAndCodes)
{
    struct Case {
        std::vector<double> values;
        MathResult code;
        double sigma, mean;
    } cases[] = {
        {{2, 4, 4, 4, 5, 5, 7, 9}, 0, std::sqrt(32.0 / 7.0), 5},
        {{3, 3, 3}, 0, 0, 3},
        {{3}, 0x87230007u, kUnsetInvalid, kUnsetInvalid},
        {{2, kUnsetInvalid, 4}, 0, std::sqrt(2.0), 3},
        {{kUnsetInvalid, kUnsetInvalid}, 0x87200007u, kUnsetInvalid, kUnsetInvalid},
        {{5, kUnsetInvalid}, 0, 0, 5},   // one valid value: no spread
        // Large magnitudes keep their precision through the scaling.
        {{1e12 + 1, 1e12 + 3}, 0, std::sqrt(2.0), 1e12 + 2},
    };
    for (const auto& c : cases) {
        double sigma = -1, mean = -1;
        EXPECT_EQ(ComputeStdDevAndMean(static_cast<int>(c.values.size()), c.values.data(), &sigma, &mean),
                  c.code);
        EXPECT_NEAR(sigma, c.sigma, 1e-12);
        EXPECT_EQ(mean, c.mean);
    }

    const double v[] = {2, 4, 4, 4, 5, 5, 7, 9};
    double sigma, mean, hi, lo;
    ASSERT_EQ(ComputeStdDevMinMax(8, v, &sigma, &mean, &hi, &lo), 0u);
    EXPECT_EQ(hi, 9.0);
    EXPECT_EQ(lo, 2.0);
    EXPECT_EQ(ComputeStdDev(-1, v, &sigma), 0x87230002u);
}

// The deviation is that of the deviations from the mean stored, scaled by
// the largest one and summed in order, to the last bit: on readings with
// gaps (samples without a value), a large offset, a flat stretch, a run
// whose largest deviation comes first, a NaN among the values, signed zeros
// and a largest deviation beyond the valid range (the largest valid one is
// then a smaller one).
TEST(StandardDeviation, EqualsTheStoredDeviationsSummed)
{
    auto stored = [](const std::vector<double>& values, double& sigma, double& mean) -> MathResult {
        const int n = static_cast<int>(values.size());
        if (const MathResult rc = ComputeMean(n, values.data(), &mean); rc != kMathOk)
            return rc;
        std::vector<double> deviations(values);
        int k = 0;
        for (double& d : deviations)
            if (IsValidValue(d)) {
                d -= mean;
                ++k;
            }
        double s = 0.0;
        if (const MathResult rc = FindMaximum(n, deviations.data(), &s); rc != kMathOk)
            return rc;
        if (IsEqualDouble(s, 0.0, true)) {
            sigma = 0.0;
            return kMathOk;
        }
        ScaleValues(s, n, deviations.data());
        double s1 = 0.0;
        double s2 = 0.0;
        SumValues(n, deviations.data(), &s1);
        SumSquares(n, deviations.data(), &s2);
        if (k < 2)
            return 0x87230007u;
        double variance = (s2 - s1 * s1 / k) / (k - 1);
        if (variance > -1e-8 && variance < 1e-8)
            variance = 0.0;
        sigma = std::sqrt(variance) * s;
        return kMathOk;
    };
    std::uint64_t state = 12345;
    auto noise = [&] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state >> 11) / 9007199254740992.0 - 0.5;
    };
    std::vector<std::vector<double>> runs(4);
    for (int i = 0; i < 5000; ++i) {
        runs[0].push_back(i % 97 == 0 ? kUnsetInvalid : 25.0 + 200.0 * std::sin(i * 0.001) + noise());
        runs[1].push_back(1e9 + noise() * 1e-3);
        runs[2].push_back(i < 2500 ? 240.0 : 240.0 + 0.1 * noise());
        runs[3].push_back(i == 0 ? 900.0 : 20.0 + noise());
    }
    runs.push_back({20.0, std::nan(""), 21.0, 22.5});
    runs.push_back({-0.0, 0.0, -0.0, 0.0});
    runs.push_back({8.9e15, -8.9e15, -8.9e15, -8.8e15});
    runs.push_back({kUnsetInvalid, kUnsetInvalid, 3.0});
    auto same = [](double a, double b) {
        return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b));
    };
    for (const auto& values : runs) {
        double sigma = -1.0;
        double mean = -1.0;
        double expectedSigma = kUnsetInvalid;
        double expectedMean = kUnsetInvalid;
        const MathResult expected = stored(values, expectedSigma, expectedMean);
        EXPECT_EQ(ComputeStdDevAndMean(static_cast<int>(values.size()), values.data(), &sigma, &mean), expected);
        if (expected != kMathOk)
            continue;
        EXPECT_TRUE(same(sigma, expectedSigma)) << sigma << " " << expectedSigma;
        EXPECT_TRUE(same(mean, expectedMean)) << mean << " " << expectedMean;
    }
}

TEST(StandardDeviation, OverallAcrossSubgroups)
{
    const double r0[] = {2, 4, 4, 4};
    const double r1[] = {5, 5, 7, 9};
    const double* rows[] = {r0, r1};
    double sigma = 0;
    ASSERT_EQ(ComputeOverallStdDev(2, 4, rows, &sigma), 0u);
    EXPECT_NEAR(sigma, std::sqrt(32.0 / 7.0), 1e-12);

    const double c0[] = {3, 3};
    const double* flat[] = {c0};
    EXPECT_EQ(ComputeOverallStdDev(1, 2, flat, &sigma), 0x8723000au);
    const double one[] = {3, kUnsetInvalid};
    const double* single[] = {one};
    EXPECT_EQ(ComputeOverallStdDev(1, 2, single, &sigma), 0x87200004u);
    EXPECT_EQ(ComputeOverallStdDev(0, 2, single, &sigma), 0x87230002u);
    EXPECT_EQ(ComputeOverallStdDev(1, 2, nullptr, &sigma), 0x87230001u);
}

TEST(OtherStatistics, DensityAndMode)
{
    double density = 0;
    ASSERT_EQ(NormalDensity(0, 1, 0, &density), 0u);
    EXPECT_NEAR(density, 0.3989422804014327, 1e-15);
    ASSERT_EQ(NormalDensity(10, 2, 12, &density), 0u);
    EXPECT_NEAR(density, std::exp(-0.5) / (std::sqrt(2 * M_PI) * 2), 1e-15);
    EXPECT_EQ(NormalDensity(0, 5e-10, 0, &density), 0x87200005u);

    struct Case {
        std::vector<double> values;
        double mode;
    } cases[] = {
        {{1, 2, 2, 3, 3, 3}, 3},                // the last run can win
        {{1, 1, 2, 2}, 1},                      // ties go to the smallest value
        {{2, 2, 1, 1}, 1},
        {{5, 1 + 5e-10, 1, 5, 1}, 1},   // values within 1e-9 share a run
        {{kUnsetInvalid, 7, kUnsetInvalid, kUnsetInvalid}, 7},
        {{kUnsetInvalid}, kUnsetInvalid},
    };
    for (const auto& c : cases) {
        double mode = -1;
        EXPECT_EQ(ComputeMode(static_cast<int>(c.values.size()), c.values.data(), &mode), 0u);
        EXPECT_NEAR(mode, c.mode, 1e-9);
    }
    double mode;
    EXPECT_EQ(ComputeMode(0, &mode, &mode), 0x87200002u);
}

// The mode by the plain definition: the valid values sorted (equal ones in
// their order, as -0 and 0), runs of values within 1e-9 of their first, the
// longest run's first value, the smallest on a tie.
double PlainMode(const std::vector<double>& values)
{
    std::vector<double> sorted;
    for (double v : values)
        if (IsValidValue(v))
            sorted.push_back(v);
    std::stable_sort(sorted.begin(), sorted.end());
    double best = sorted[0];
    size_t bestCount = 0;
    size_t start = 0;
    for (size_t i = 1; i <= sorted.size(); ++i) {
        const double d = i < sorted.size() ? sorted[i] - sorted[start] : 0.0;
        if (i == sorted.size() || !(d > -1e-9 && d < 1e-9)) {
            if (i - start > bestCount) {
                bestCount = i - start;
                best = sorted[start];
            }
            start = i;
        }
    }
    return best;
}

// Noise in [0, 1) from a fixed seed.
struct ModeNoise
{
    std::uint64_t state;
    double operator()()
    {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state >> 11) / 9007199254740992.0;
    }
};

// The mode of large sets, sorted by keys whole (30000 values) or in parts
// (50000), is the one of the plain definition.
TEST(Mode, LargeSetsGiveThePlainDefinitionsValue)
{
    auto plainMode = PlainMode;
    ModeNoise next{7};
    struct Case {
        const char* name;
        std::function<double(int)> value;
    } cases[] = {
        {"noisy profile", [&](int i) { return 25.0 + 200.0 * std::sin(i * 1e-4) + next() * 0.4; }},
        {"readings of 0.1 degrees", [&](int i) { return std::round((100.0 + 50.0 * std::sin(i * 1e-3) + next()) * 10) / 10; }},
        {"chains closer than the tolerance", [&](int i) { return 3.0 + (i % 5000) * 4e-10 + (i / 5000) * 1e-3; }},
        {"one value crowding a wide range", [&](int i) { return i % 3 == 0 ? 1e6 * next() - 5e5 : 42.25 + next() * 1e-12; }},
        {"invalid values among them", [&](int i) { return i % 7 == 0 ? kUnsetValue : -40.0 + std::floor(next() * 800) / 8; }},
        {"two values", [&](int i) { return i % 3 == 0 ? -1.5 : 2.5; }},
        {"all equal", [&](int) { return 17.0; }},
        // Near-equal values among many distinct ones.
        {"no two values near-equal", [&](int i) { return 500.0 - i * 0.37 + next() * 0.1; }},
        {"one near-equal pair", [&](int i) { return i == 31337 ? 64.0 + 4000 * 0.01 + 7e-10 : 64.0 + i * 0.01; }},
        {"neighbours just within and just beyond the tolerance",
         [&](int i) { return 100.0 + (i / 2) * 2.3e-9 + (i % 2) * ((i / 2) % 2 == 0 ? 0.999e-9 : 1.001e-9); }},
        {"a run of three against many pairs",
         [&](int i) { return i < 3 ? 250.0 + i * 3e-10 : 10.0 + (i / 2) * 1e-3 + (i % 2) * 2e-10; }},
        // Few distinct values (counted), and just too many for that.
        {"a logger's 0.5-degree steps", [&](int i) { return std::floor((60.0 + 30.0 * std::sin(i * 1e-3)) * 2) / 2; }},
        {"4097 distinct values", [&](int i) { return (i * 7919) % 4097 * 0.25 - 100.0; }},
        {"distinct values in pairs one tolerance apart and more",
         [&](int i) { return (i % 900) * 0.5 + (i % 2) * 0.999e-9 + (i % 3) * 1e-6; }},
        // Many distinct values with a few near-equal clusters and a narrow
        // range (sorted whole).
        {"near-equal triples among noise",
         [&](int i) { return i % 10000 < 3 ? 150.0 + (i % 10000) * 3e-10 + (i / 10000) * 7.0 : 25 + 200 * next(); }},
        {"noise over a narrow range", [&](int) { return 20.0 + next() * 5.0; }},
        {"a wide range with tiny gaps", [&](int i) { return i < 25000 ? -1e9 + i * 2e-9 * 0 + next() : 1e9 - next(); }},
    };
    for (const int size : {30000, 50000}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(size);
            std::vector<double> values(static_cast<std::size_t>(size));
            for (int i = 0; i < static_cast<int>(values.size()); ++i)
                values[static_cast<size_t>(i)] = c.value(i);
            double mode = 0;
            ASSERT_EQ(ComputeMode(static_cast<int>(values.size()), values.data(), &mode), 0u);
            EXPECT_EQ(mode, plainMode(values));
            // A NaN among them takes the comparison sort instead.
            values.push_back(std::nan(""));
            ASSERT_EQ(ComputeMode(static_cast<int>(values.size()), values.data(), &mode), 0u);
        }
    }
}

// Sets of every size sorted by keys, with the values where keys and
// tolerance meet: ties, negative values, zeros of both signs (the first one
// met is the mode, to the sign), neighbours one tolerance apart, many values
// on one key, and invalid values among them or none.
TEST(Mode, SortingByKeysGivesThePlainDefinitionsValueToTheBit)
{
    ModeNoise next{11};
    struct Case {
        const char* name;
        int size;
        std::function<double(int)> value;
    } cases[] = {
        {"two values", 2, [](int i) { return i == 0 ? 3.5 : -2.0; }},
        {"three values, a pair within the tolerance", 3, [](int i) { return i == 2 ? 8.0 : 1.0 + i * 5e-10; }},
        {"a tie of two pairs, the larger first", 40,
         [](int i) { return i < 2 ? 9.0 : i < 4 ? -9.0 : i * 0.25 + 100.0; }},
        {"negative readings of a freezer", 70000, [&](int) { return -40.0 + next() * 0.8; }},
        {"negative and positive with a crowded pair", 70000,
         [&](int i) { return i % 20000 == 7 ? -0.125 + (i / 20000) * 2e-10 : next() * 10.0 - 5.0; }},
        {"ten zeros of both signs, the negative first", 30000,
         [&](int i) { return i % 3000 == 0 ? (i % 6000 == 0 ? -0.0 : 0.0) : next() * 100.0 - 50.0; }},
        {"ten zeros of both signs, the positive first", 30000,
         [&](int i) { return i % 3000 == 0 ? (i % 6000 == 0 ? 0.0 : -0.0) : next() * 100.0 - 50.0; }},
        {"thirty zeros of both signs, the negative first", 30000,
         [&](int i) { return i % 1000 == 0 ? (i % 2000 == 0 ? -0.0 : 0.0) : next() * 100.0 - 50.0; }},
        {"thirty zeros of both signs, the positive first", 30000,
         [&](int i) { return i % 1000 == 0 ? (i % 2000 == 0 ? 0.0 : -0.0) : next() * 100.0 - 50.0; }},
        {"neighbours just within and just beyond the tolerance", 60000,
         [](int i) { return -3.0 + (i / 2) * 2.3e-9 + (i % 2) * ((i / 2) % 2 == 0 ? 0.999e-9 : 1.001e-9); }},
        {"many values on one key among few others", 50000,
         [&](int i) { return i % 50 == 0 ? next() * 1e4 : 77.0 + next() * 1e-7; }},
        {"invalid values at both ends", 50000,
         [&](int i) { return i % 9 == 0 ? (i % 2 ? kUnsetValue : -kUnsetInvalid) : 20.0 + next() * 200.0; }},
        {"a survey's length of noisy readings", 300000,
         [&](int i) { return 25.0 + 205.0 * std::sin(i * 5e-6) + next() * 0.4; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> values(static_cast<size_t>(c.size));
        for (int i = 0; i < c.size; ++i)
            values[static_cast<size_t>(i)] = c.value(i);
        double mode = 0;
        ASSERT_EQ(ComputeMode(c.size, values.data(), &mode), 0u);
        const double want = PlainMode(values);
        EXPECT_EQ(mode, want);
        EXPECT_EQ(std::signbit(mode), std::signbit(want));
    }
}

// Sets too large for the caches are split into parts of neighbouring keys
// first: parts crowded and sparse, one part holding every value, values
// copied aside first (invalid ones among them) and zeros of both signs give
// the plain definition's value to the bit. Each part's runs are taken as
// it is sorted: a run goes on across the border of two parts, and parts
// crowded by a plateau among a wide range (narrower than the keys' steps,
// or mostly one value) give the same runs as sorting every value.
TEST(Mode, SortingInPartsGivesThePlainDefinitionsValueToTheBit)
{
    ModeNoise next{23};
    // Between 0 and 256 the keys' top 14 bits change every 1/64 degree, at
    // 100 too. A crowd just below 100 fills a part of its own, so that the
    // values from 100 on start the next one: a run of five straddles that
    // border, runs of four lie below it.
    const double border = 100.0 * 268435456.0 / 268435455.0;
    auto acrossParts = [&](int i) {
        if (i < 13)
            return i < 4 ? 5.0 + i * 2e-10 : i < 8 ? 6.0 + (i - 4) * 2e-10 : border + (i - 10) * 2e-10;
        if (i < 30000)
            return border - 0.001 - next() * 0.009;
        return i == 30000 ? 0.0 : i == 30001 ? 256.0 : 1.0 + next() * 250.0;
    };
    struct Case {
        const char* name;
        std::function<double(int)> value;
    } cases[] = {
        {"a survey's readings with an oven's plateau",
         [&](int i) { return (i % 4 == 0 ? 230.0 : 25.0 + 200.0 * next()) + next() * 0.4; }},
        {"every value in one part", [&](int i) { return i == 0 ? 0.0 : i == 1 ? 1.0 : 0.5 + next() * 1e-4; }},
        {"the smallest of distinct values alone in its part", [](int i) { return i == 0 ? -50.0 : i * 3.7e-4; }},
        {"two crowded parts far apart, a near-equal pair in each",
         [&](int i) { return i < 2 ? -7.0 + i * 4e-10 : i < 4 ? 9.0 + i * 3e-10 : (i % 2 ? -7.0 : 9.0) + next() * 1e-3; }},
        {"invalid values among them", [&](int i) { return i % 5 == 0 ? kUnsetValue : std::round(next() * 8e5) / 64; }},
        {"zeros of both signs, the negative first",
         [&](int i) { return i % 5000 == 0 ? (i % 10000 == 0 ? -0.0 : 0.0) : next() * 2.0 - 1.0; }},
        {"most values on a narrow plateau among a wide range",
         [&](int i) { return i % 8 == 0 ? -200.0 + 1400.0 * next() : 230.0 + next() * 0.4; }},
        {"a plateau narrower than the keys' steps",
         [&](int i) { return i % 8 == 0 ? -200.0 + 1400.0 * next() : 230.0 + next() * 1e-7; }},
        {"the longest run across the border of two parts", acrossParts},
        {"a plateau of chains closer than the tolerance",
         [&](int i) { return i % 8 == 0 ? 1e4 * next() : 77.0 + (i % 70000) * 3e-10 + (i / 70000) * 1e-3; }},
        {"one value crowding a plateau",
         [&](int i) { return i % 5 == 0 ? 25.0 + 200.0 * next() : i % 5 == 1 ? 42.0 : 42.0 + next() * 1e-3; }},
        {"zeros of both signs crowding a plateau, the positive first",
         [&](int i) { return i == 7 ? 1e3 : i % 3 == 0 ? (i % 6 == 0 ? 0.0 : -0.0) : next() * 2e-3 - 1e-3; }},
        // A range so narrow that a part's own keys would need a scale beyond
        // the largest double.
        {"a range of the smallest doubles", [](int i) { return (i % 250000) * 1.2e-305; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> values(270000);
        for (size_t i = 0; i < values.size(); ++i)
            values[i] = c.value(static_cast<int>(i));
        double mode = 0;
        ASSERT_EQ(ComputeMode(static_cast<int>(values.size()), values.data(), &mode), 0u);
        const double want = PlainMode(values);
        EXPECT_EQ(mode, want);
        EXPECT_EQ(std::signbit(mode), std::signbit(want));
    }
}

// Readings far apart from each other but for one pair closer than the
// tolerance: the pair is the mode wherever it lies, also where the keys that
// sort the values change between its two (a pair not found would leave the
// smallest reading the mode). The pair moves by a small step from case to
// case, across the keys of its part.
TEST(Mode, APairAmongReadingsFarApartIsTheModeWhereverItLies)
{
    constexpr int kCount = 100000;
    constexpr double kSpacing = 3e-7;
    for (int step = 0; step < 24; ++step) {
        SCOPED_TRACE(step);
        std::vector<double> values(kCount);
        for (int i = 0; i < kCount; ++i)
            values[static_cast<size_t>(i)] = 100.0 + i * kSpacing;
        const double pair = 100.0 + 51234.5 * kSpacing + step * 0.23e-9;
        values[40000] = pair;
        values[60000] = pair + 0.98e-9;
        double mode = 0;
        ASSERT_EQ(ComputeMode(kCount, values.data(), &mode), 0u);
        EXPECT_EQ(PlainMode(values), pair);
        EXPECT_EQ(mode, pair);
    }
}

std::uint64_t ModeBits(double value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Values far apart from each other (each a run of one) but for a few runs
// placed among them, in a set sorted whole (fewer values than are split into
// parts, more levels than a table counts), given in another order than
// their own: a run is found wherever it falls among the sorted values, at
// every place against the values passed over before it, as the first or the
// last values, against a longer run and a tie (the smaller first value
// wins), beside a NaN, and a pair one tolerance apart is no run.
TEST(Mode, RunsAmongValuesFarApartAreFoundWhereverTheyFallInOrder)
{
    constexpr int kCount = 30011;
    constexpr double kSpacing = 3e-7;
    // The i-th value in ascending order.
    auto level = [](int i) { return -50.0 + i * kSpacing; };
    // A value at its place in ascending order, offset from the level of a
    // place below.
    struct Placed {
        int at;
        int from;
        double offset;
    };
    struct Case {
        std::string name;
        std::vector<Placed> placed;
        double want;
        bool nan = false;
    };
    std::vector<Case> cases = {
        {"no run: the lowest", {}, level(0)},
        {"the last two values", {{kCount - 1, kCount - 2, 5e-10}}, level(kCount - 2)},
        {"a pair just over one tolerance apart is no run", {{300, 299, 1.01e-9}}, level(0)},
        {"a pair just under one tolerance apart", {{300, 299, 0.999e-9}}, level(299)},
        {"two pairs: the smaller", {{20001, 20000, 4e-10}, {105, 104, 4e-10}}, level(104)},
        {"a triple after a pair", {{50, 49, 1e-10}, {20000, 19999, 3e-10}, {20001, 19999, 6e-10}}, level(19999)},
        {"a pair beside a NaN", {{7001, 7000, 2e-10}}, level(7000), true},
    };
    // The first places, and those where values start to be passed over,
    // before and after a stretch of them.
    for (int at : {1, 2, 3, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28})
        cases.push_back({"a pair ending at place " + std::to_string(at), {{at, at - 1, 2e-10}}, level(at - 1)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> ascending(kCount);
        for (int i = 0; i < kCount; ++i)
            ascending[static_cast<size_t>(i)] = level(i);
        for (const Placed& p : c.placed)
            ascending[static_cast<size_t>(p.at)] = level(p.from) + p.offset;
        std::vector<double> values(kCount);
        for (int i = 0; i < kCount; ++i)
            values[static_cast<size_t>(i)] = ascending[static_cast<size_t>(i * 7919LL % kCount)];
        if (c.nan)
            values[123] = std::nan("");
        double mode = 0;
        ASSERT_EQ(ComputeMode(kCount, values.data(), &mode), 0u);
        EXPECT_EQ(ModeBits(mode), ModeBits(c.want));
        if (!c.nan) {
            EXPECT_EQ(ModeBits(mode), ModeBits(PlainMode(values)));
        }
    }
}

// A set of values of the mode's tests: n values, the i-th one value(i).
struct ModeSet {
    const char* name;
    int size;
    std::function<double(int)> value;

    std::vector<double> Values() const
    {
        std::vector<double> values(static_cast<size_t>(size));
        for (int i = 0; i < size; ++i)
            values[static_cast<size_t>(i)] = value(i);
        return values;
    }
};

// The range of the values as a caller that has read them hands it over.
ModeValueRange RangeOf(const std::vector<double>& values)
{
    ModeValueRange range;
    std::vector<double> numbers;
    std::copy_if(values.begin(), values.end(), std::back_inserter(numbers), IsValidValue);
    range.validCount = static_cast<int>(numbers.size());
    range.anyNaN = std::any_of(numbers.begin(), numbers.end(), [](double v) { return std::isnan(v); });
    numbers.erase(std::remove_if(numbers.begin(), numbers.end(), [](double v) { return std::isnan(v); }),
                  numbers.end());
    if (!numbers.empty()) {
        const auto [lowest, highest] = std::minmax_element(numbers.begin(), numbers.end());
        range.lowest = *lowest;
        range.highest = *highest;
    }
    return range;
}

// Continuous readings (every one apart from the others by far more than the
// tolerance) with a few placed among them where the search for the values
// near others could go wrong: pairs exactly one tolerance apart and just
// under it, values straddling a border of the keys that split the values
// into parts, chains of near values longer than the tolerance in all,
// negative values, zeros of both signs, invalid readings, a NaN, every
// reading equal and a range too wide for fine keys. The mode is the one the
// placed values make, and the plain definition's to the bit, through the
// range a caller hands over and a workspace kept from set to set as the
// analysis keeps it.
TEST(Mode, ValuesNearOthersAmongContinuousReadingsAreFoundWhereverTheyLie)
{
    constexpr int kCount = 80000;
    ModeNoise next{53};
    const double nan = std::nan("");
    // The noise lies between lo and hi (placed first), so that the borders
    // of the keys (2^28 - 1 steps between them, their top 14 bits the bins
    // that make the parts) are known.
    const double lo = 20.0;
    const double hi = 20.0 + 256.0;
    const double border = lo + static_cast<double>(75 << 14) * ((hi - lo) / 268435455.0);
    auto noise = [&](int i) { return i == 0 ? lo : i == 1 ? hi : lo + 1.0 + next() * 250.0; };
    struct Placed {
        int at;
        double value;
    };
    auto with = [&](std::vector<Placed> placed) {
        return [placed, &noise](int i) {
            for (const Placed& p : placed)
                if (p.at == i)
                    return p.value;
            return noise(i);
        };
    };
    struct Case {
        ModeSet set;
        double want;   // NaN: the plain definition's alone
    } cases[] = {
        {{"no two values near: the lowest", kCount, noise}, lo},
        // 2e-9 - 1e-9 is exactly the tolerance: not within it.
        {{"a pair exactly one tolerance apart is two runs", kCount,
          with({{100, 1e-9}, {200, 2e-9}, {300, 150.0}, {70000, 150.0 + 5e-10}})}, 150.0},
        {{"a pair just under one tolerance apart", kCount, with({{100, 150.0}, {70000, 150.0 + 0.999e-9}})}, 150.0},
        {{"a pair just under, a pair just over", kCount,
          with({{5, 90.0 + 0.99e-9}, {6, 90.0}, {7, 60.0}, {8, 60.0 + 1.01e-9}})}, 90.0},
        {{"a pair straddling a key border", kCount, with({{300, border + 0.4e-9}, {40000, border - 0.4e-9}})},
         border - 0.4e-9},
        {{"a triple straddling a key border against a pair", kCount,
          with({{3, 30.0}, {4, 30.0 + 1e-10}, {300, border + 0.3e-9}, {301, border}, {302, border - 0.6e-9}})},
         border - 0.6e-9},
        {{"a chain three tolerances long: runs of three, two and one", kCount,
          with({{10, 200.0}, {11, 200.0 + 0.4e-9}, {12, 200.0 + 0.8e-9}, {13, 200.0 + 1.2e-9}, {14, 200.0 + 1.6e-9},
                {15, 200.0 + 2.0e-9}, {16, 200.0 + 2.4e-9}, {20, 70.0}, {21, 70.0 + 2e-10}})}, 200.0},
        {{"a chain in reverse order: the second run the longest", kCount,
          with({{10, 100.0 + 2.4e-9}, {11, 100.0 + 1.6e-9}, {12, 100.0 + 0.8e-9}, {13, 100.0}, {14, 100.0 + 3.2e-9},
                {15, 100.0 + 1.7e-9}})}, 100.0 + 1.6e-9},
        {{"near values below zero", kCount,
          with({{0, -50.0}, {7, -50.0 + 5e-10}, {8, -12.5}, {9, -12.5 - 4e-10}, {10, -12.5 - 8e-10}})},
         -12.5 - 8e-10},
        {{"zeros of both signs, the negative first", kCount, with({{0, -20.0}, {50, -0.0}, {60, 0.0}, {70, 4e-10}})},
         -0.0},
        {{"zeros of both signs, the positive first", kCount, with({{0, -20.0}, {50, 0.0}, {60, -0.0}})}, 0.0},
        {{"one negative zero, the lowest, every run one value long", kCount, with({{0, -0.0}})}, -0.0},
        {{"invalid readings among them", kCount,
          [&](int i) { return i % 13 == 5 ? kUnsetValue : i == 777 ? 42.0 : i == 778 ? 42.0 + 3e-10 : noise(i); }},
         42.0},
        {{"a NaN among them", kCount, with({{200, nan}, {300, 75.0}, {301, 75.0 + 1e-10}})}, nan},
        {{"every reading equal", kCount, [](int) { return 231.5; }}, 231.5},
        {{"a range too wide for fine keys", kCount,
          with({{0, -4e15}, {1, 4e15}, {2, 5.0}, {3, 5.0 + 1e-10}, {4, 1e15}, {5, 1e15}, {6, 1e15}})}, 1e15},
    };
    ModeWorkspace workspace;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set.name);
        const std::vector<double> values = c.set.Values();
        const ModeValueRange range = RangeOf(values);
        double alone = -1;
        ASSERT_EQ(ComputeMode(c.set.size, values.data(), &alone), 0u);
        double kept = -1;
        ASSERT_EQ(ComputeModeInRange(c.set.size, values.data(), range, &kept, nullptr, &workspace), 0u);
        EXPECT_EQ(ModeBits(kept), ModeBits(alone));
        if (!range.anyNaN) {
            EXPECT_EQ(ModeBits(alone), ModeBits(PlainMode(values)));
        }
        if (!std::isnan(c.want)) {
            EXPECT_EQ(ModeBits(alone), ModeBits(c.want));
        }
    }
}

// A long set is split into parts whose values do not come in the order they
// were read: the first of the zeros of both signs read must still be the
// mode, to the sign. The zeros lie in one stretch or another of the set (a
// quarter, a half, the set's very end), the one met first of another sign
// than all the others.
TEST(Mode, ZerosInEveryStretchOfALongSetKeepTheirOrder)
{
    constexpr int kSize = 270001;
    struct Case {
        const char* name;
        std::vector<int> zeros;   // where the zeros lie, the first one -0, the others 0
    } cases[] = {
        {"the first in the first quarter, the others after it", {100, kSize / 4 + 50, kSize / 2 + 50, 3 * kSize / 4 + 50, kSize - 1}},
        {"the first in the second quarter", {kSize / 4 + 50, kSize / 2 + 50, kSize / 2 + 51, 3 * kSize / 4 + 50, kSize - 2}},
        {"the first at the end of the first half", {kSize / 2 - 1, kSize / 2, kSize / 2 + 2, 3 * kSize / 4 + 50, kSize - 3}},
        {"the first in the third quarter", {kSize / 2 + 50, 3 * kSize / 4 + 20, 3 * kSize / 4 + 60, kSize - 4, kSize - 1}},
        {"all in the last quarter", {3 * kSize / 4 + 10, 3 * kSize / 4 + 11, kSize - 5, kSize - 2, kSize - 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool negativeFirst : {true, false}) {
            ModeNoise next{97};
            std::vector<double> values(kSize);
            for (double& v : values)
                v = next() * 2.0 - 1.0;
            for (std::size_t z = 0; z < c.zeros.size(); ++z)
                values[static_cast<std::size_t>(c.zeros[z])] = (z == 0) == negativeFirst ? -0.0 : 0.0;
            double mode = 1;
            ASSERT_EQ(ComputeMode(kSize, values.data(), &mode), 0u);
            EXPECT_EQ(mode, 0.0);
            EXPECT_EQ(std::signbit(mode), negativeFirst);
            EXPECT_EQ(ModeBits(mode), ModeBits(PlainMode(values)));
        }
    }
}

// A value placed among a set's readings, in place of its at-th, and cases of
// values so placed with the mode they make.
struct ModePlaced
{
    int at;
    double value;
};

struct ModePlacedCase
{
    const char* name;
    std::vector<ModePlaced> placed;
    double want;
};

// Readings in even steps, eight to every bin of the keys that split values
// into parts (bins 1/16 wide from 0 to 2^28 - 1 key steps of 2^-18: 0 and the
// top are readings), so that each part is 512 bins and its borders lie at
// every multiple of 32. In the first bins of each part some readings are
// moved 5e-9 from a neighbour: near enough to be looked at, too far for a
// run. The values placed replace readings, so the bins keep their counts;
// the runs they make decide the mode only where none of them is lost: a
// value alone beside a part's border, a pair across the border of keys four
// tolerances wide, a run against a pair of smaller values.
TEST(Mode, RunsAcrossThePartsAndKeysOfTheSearchAreKept)
{
    constexpr int kBins = 1 << 14;
    constexpr int kPerBin = 8;
    constexpr double kBinWidth = 1.0 / 16;
    const double top = 268435455.0 / 262144.0;
    auto reading = [&](int i) {
        const int bin = i / kPerBin;
        const int in = i % kPerBin;
        if (i == 0)
            return 0.0;
        if (i == kBins * kPerBin - 1)
            return top;
        const double at = bin * kBinWidth + (in + 0.5) * (kBinWidth / kPerBin);
        return (bin % 512) < 40 && in == 3 ? bin * kBinWidth + 2.5 * (kBinWidth / kPerBin) + 5e-9 : at;
    };
    // The reading of a bin to replace: its n-th.
    auto at = [](int bin, int n) { return bin * kPerBin + n; };
    const ModePlacedCase cases[] = {
        {"no run: the lowest", {}, 0.0},
        {"a value alone below a part's border, a pair above it",
         {{at(511, 7), 32.0 - 0.3e-9},
          {at(512, 0), 32.0 + 0.2e-9},
          {at(512, 1), 32.0 + 0.6e-9},
          {at(2, 0), 0.125 + 1e-4},
          {at(2, 1), 0.125 + 1e-4 + 1e-10}},
         32.0 - 0.3e-9},
        {"a pair below a part's border, a value alone above it",
         {{at(1023, 6), 64.0 - 0.6e-9},
          {at(1023, 7), 64.0 - 0.2e-9},
          {at(1024, 0), 64.0 + 0.3e-9},
          {at(2, 0), 0.125 + 1e-4},
          {at(2, 1), 0.125 + 1e-4 + 1e-10}},
         64.0 - 0.6e-9},
        {"a pair across a border of keys four tolerances wide",
         {{at(600, 2), 32.0 + 4e-6 - 0.45e-9}, {at(700, 2), 32.0 + 4e-6 + 0.45e-9}},
         32.0 + 4e-6 - 0.45e-9},
        {"a pair within one key beside readings moved near each other",
         {{at(513, 2), 32.0625 + 2.5 * (kBinWidth / kPerBin) + 5e-9 + 0.9e-9}},
         32.0625 + 2.5 * (kBinWidth / kPerBin) + 5e-9},
        {"a pair just over one tolerance apart is no run", {{at(800, 1), 50.0}, {at(900, 1), 50.0 + 1.01e-9}}, 0.0},
    };
    ModeWorkspace workspace;
    for (const ModePlacedCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> values(static_cast<std::size_t>(kBins * kPerBin));
        for (int i = 0; i < kBins * kPerBin; ++i)
            values[static_cast<std::size_t>(i)] = reading(i);
        for (const ModePlaced& p : c.placed)
            values[static_cast<std::size_t>(p.at)] = p.value;
        double mode = -1;
        ASSERT_EQ(ComputeModeInRange(static_cast<int>(values.size()), values.data(), RangeOf(values), &mode, nullptr,
                                     &workspace),
                  0u);
        EXPECT_EQ(ModeBits(mode), ModeBits(c.want));
        EXPECT_EQ(ModeBits(mode), ModeBits(PlainMode(values)));
    }
}

// The same readings (parts of 4032 readings 31.5 wide as the sample counts
// them, the fourth from 94.5 on): the search for values near others looks
// at a part in keys of 31.5 / 2^17, two bits a key (its own and, a key on,
// the one above), 64 keys a word, the
// keys taken eight at a time but for the last ones. A pair of values 0.8e-9
// apart in that part (or just under the tolerance, one of them almost a
// tolerance from the border between their keys), at every kind of place
// among those keys: in one key, across a border of two keys in one word, of
// two words, of two blocks of eight words, in the last words; in either
// order; as the first and the last value the part holds, also when an
// invalid reading leaves it 4031 (not a multiple of the eight keys taken at
// a time). The pair is the mode: a value
// of it not found would leave the lowest reading the mode.
TEST(Mode, APairIsFoundAtEveryKindOfPlaceAmongTheKeysOfItsPart)
{
    constexpr int kBins = 1 << 14;
    constexpr int kPerBin = 8;
    constexpr double kBinWidth = 1.0 / 16;
    constexpr double kLow = 94.5;
    constexpr double kKey = 31.5 / 131072;
    constexpr int kFirst = 3 * 4032;  // the part's first reading
    const double top = 268435455.0 / 262144.0;
    // Readings lie some 32.5 keys apart, at 8 keys and more from the
    // borders below: the pairs are far from all of them.
    struct Case
    {
        const char* name;
        double key;    // where the pair's lower value lies, in keys from the part's low end
        double off;    // and how far from there
        int lowerAt;   // the readings of the part it and the other value replace
        int upperAt;
        bool invalid = false;  // a reading of the part invalid
        double apart = 0.8e-9;  // the upper value's distance from the lower
    } cases[] = {
        {"in one key", 1000.5, 0.0, 40, 41},
        {"across two keys of one word", 1000, -0.3e-9, 40, 41},
        {"across two keys, the lower one almost a tolerance below their border", 1000, -0.98e-9, 40, 41, false,
         0.99e-9},
        {"across two keys, the upper one almost a tolerance above their border", 1000, -0.01e-9, 40, 41, false,
         0.99e-9},
        {"across two keys, the higher value first, both almost a tolerance from their border", 5000, -0.5e-9, 41, 40,
         false, 0.99e-9},
        {"across two words", 1023, -0.3e-9, 40, 41},
        {"across two words, the higher value first", 1023, -0.5e-9, 41, 40},
        {"across two words, the lower one below the border", 1023, -0.9e-9, 40, 41},
        {"across two blocks of words", 51199, -0.3e-9, 1600, 1601},
        {"across the last block and the last words", 130559, -0.3e-9, 4000, 4001},
        {"across two of the last words", 130623, -0.3e-9, 4000, 4001},
        {"in the last words, from the part's first and last values", 130623, -0.3e-9, 0, 4031},
        {"the part's first and last values, an invalid reading among them", 2047, -0.3e-9, 0, 4031, true},
        {"the part's last values, an invalid reading among them", 130559, -0.3e-9, 4029, 4031, true},
    };
    // The readings as they are (keys thousands of tolerances wide, where
    // only a value near a border of its key looks at the next key), 4096
    // times closer (keys some sixty tolerances wide, still so) and 16384
    // times closer (keys some fifteen tolerances wide, where every value
    // looks at both neighbouring keys).
    for (const double scale : {1.0, 1.0 / 4096, 1.0 / 16384}) {
        SCOPED_TRACE(scale);
        auto reading = [&](int i) {
            if (i == 0)
                return 0.0;
            if (i == kBins * kPerBin - 1)
                return top * scale;
            return ((i / kPerBin) * kBinWidth + (i % kPerBin + 0.5) * (kBinWidth / kPerBin)) * scale;
        };
        const std::vector<double> readings = ModeSet{"readings", kBins * kPerBin, reading}.Values();
        ModeWorkspace workspace;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            std::vector<double> values = readings;
            const double lower = (kLow + c.key * kKey) * scale + c.off;
            values[static_cast<std::size_t>(kFirst + c.lowerAt)] = lower;
            values[static_cast<std::size_t>(kFirst + c.upperAt)] = lower + c.apart;
            if (c.invalid)
                values[static_cast<std::size_t>(kFirst + 2000)] = kUnsetValue;
            double mode = -1;
            ASSERT_EQ(ComputeModeInRange(static_cast<int>(values.size()), values.data(), RangeOf(values), &mode,
                                         nullptr, &workspace),
                      0u);
            EXPECT_EQ(ModeBits(mode), ModeBits(lower));
        }
    }
}

// The readings in even steps once more, and 6000 more in the bin from 500
// to 500 + 1/16, some 44 keys of 2^-22 apart: so many that the bin is a
// part of its own, which the search for values near others looks at in 2^18
// keys, 4097 words of 64 keys, more than the 2048 bits their words are
// folded into (words 2048 on share their bits with the words 2048 below,
// every one of which holds readings). A pair of values (in place of two of
// the bin's readings) in one key or across a border of keys, in the words
// below 2048, beyond them, and in the top key; in either order; or just over
// one tolerance apart, which is no run (the lowest reading is the mode).
TEST(Mode, APairIsFoundInAPartOfMoreWordsThanTheirFoldedBits)
{
    constexpr int kBins = 1 << 14;
    constexpr int kPerBin = 8;
    constexpr int kCrowd = 6000;
    constexpr double kLow = 500.0;
    constexpr double kKey = 1.0 / 4194304;
    const double top = 268435455.0 / 262144.0;
    std::vector<double> readings(static_cast<std::size_t>(kBins * kPerBin + kCrowd));
    for (int i = 0; i < kBins * kPerBin; ++i)
        readings[static_cast<std::size_t>(i)] = i == 0 ? 0.0
                                                : i == kBins * kPerBin - 1
                                                    ? top
                                                    : (i / kPerBin) / 16.0 + (i % kPerBin + 0.5) / 128.0;
    for (int k = 0; k < kCrowd; ++k)
        readings[static_cast<std::size_t>(kBins * kPerBin + k)] = kLow + (k + 0.5) / (16.0 * kCrowd);
    struct Case
    {
        const char* name;
        double key;  // where the pair's lower value lies, in keys from the bin's low end
        double off;  // and how far from there
        bool lowerFirst;
        double apart;
        bool run;
    } cases[] = {
        {"in one key of the words below 2048", 1000.5, 0.0, true, 0.8e-9, true},
        {"in one key beyond them", 131072 + 1000.5, 0.0, true, 0.8e-9, true},
        {"across a border of keys beyond them", 131072 + 70000, -0.4e-9, true, 0.8e-9, true},
        {"across the border of two words beyond them, the higher value first", 131072 + 64 * 900, -0.3e-9, false,
         0.8e-9, true},
        {"in the top key", 262143.5, 0.0, false, 0.8e-9, true},
        {"just over one tolerance apart beyond them", 131072 + 3000.5, 0.0, true, 1.01e-9, false},
    };
    ModeWorkspace workspace;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> values = readings;
        const double lower = kLow + c.key * kKey + c.off;
        const std::size_t first = kBins * kPerBin + 100;
        const std::size_t second = kBins * kPerBin + 5000;
        values[c.lowerFirst ? first : second] = lower;
        values[c.lowerFirst ? second : first] = lower + c.apart;
        double mode = -1;
        ASSERT_EQ(ComputeModeInRange(static_cast<int>(values.size()), values.data(), RangeOf(values), &mode, nullptr,
                                     &workspace),
                  0u);
        EXPECT_EQ(ModeBits(mode), ModeBits(c.run ? lower : 0.0));
        EXPECT_EQ(ModeBits(mode), ModeBits(PlainMode(values)));
    }
}

// Readings spread evenly from 0 to 256 (some four to each bin of the keys
// that split them into parts) and a crowded level in one bin at 100: 1500
// readings 6e-6 apart, whose part holds a few hundred sparse bins beside it,
// so that more than a third of the part's values share keys with others and
// go to the narrowing; or 4000 readings 1e-6 apart, nearly all of their
// part, which is then looked at again in sub-parts of its own keys. Runs
// placed in the crowd and among the sparse readings of that part are found
// as sorting every value finds them.
TEST(Mode, RunsInACrowdedLevelAmongSparseReadingsAreFound)
{
    constexpr int kSparse = 68500;
    constexpr double kCrowdLow = 100.004;
    struct Crowd
    {
        const char* name;
        int count;
        double step;
    };
    for (const Crowd& crowded : {Crowd{"a third of its part", 1500, 6e-6}, Crowd{"nearly all its part", 4000, 1e-6}}) {
        SCOPED_TRACE(crowded.name);
        const int kCrowd = crowded.count;
        const double kStep = crowded.step;
        auto reading = [&](int i) {
            return i < kSparse ? 256.0 * i / (kSparse - 1) : kCrowdLow + (i - kSparse) * kStep;
        };
        // The k-th value of the crowd, and a value between it and the next.
        auto crowd = [&](int k) { return kSparse + k; };
        auto between = [&](int k) { return kCrowdLow + (k + 0.5) * kStep; };
        const ModePlacedCase cases[] = {
            {"no run: the lowest", {}, 0.0},
            {"a pair in the crowd", {{crowd(10), between(700)}, {crowd(20), between(700) + 0.7e-9}}, between(700)},
            {"a pair at the crowd's top",
             {{crowd(10), between(kCrowd - 2)}, {crowd(kCrowd - 1), between(kCrowd - 2) + 0.7e-9}},
             between(kCrowd - 2)},
            {"a triple in the crowd against a pair below it",
             {{crowd(10), between(1200)},
              {crowd(11), between(1200) + 0.3e-9},
              {crowd(12), between(1200) + 0.6e-9},
              {100, 50.0},
              {200, 50.0 + 2e-10}},
             between(1200)},
            {"a pair among the sparse readings beside the crowd",
             {{kSparse * 99 / 256, 99.1}, {crowd(5), 99.1 + 4e-10}},
             99.1},
            {"a pair just over one tolerance apart in the crowd is no run",
             {{crowd(10), between(300)}, {crowd(20), between(300) + 1.01e-9}},
             0.0},
        };
        for (const ModePlacedCase& c : cases) {
            SCOPED_TRACE(c.name);
            std::vector<double> values(static_cast<std::size_t>(kSparse + kCrowd));
            for (int i = 0; i < kSparse + kCrowd; ++i)
                values[static_cast<std::size_t>(i)] = reading(i);
            for (const ModePlaced& p : c.placed)
                values[static_cast<std::size_t>(p.at)] = p.value;
            double mode = -1;
            ASSERT_EQ(ComputeMode(static_cast<int>(values.size()), values.data(), &mode), 0u);
            EXPECT_EQ(ModeBits(mode), ModeBits(c.want));
            EXPECT_EQ(ModeBits(mode), ModeBits(PlainMode(values)));
        }
    }
}

// The sums of the valid values as the mode took them while sorting by keys:
// the even and the odd ones in lanes of their own, added up at the end, and
// from 65536 values on the first half's and then the second half's that
// way. What the analyses' standard deviations were computed from.
ModeSideSums SumsByKeys(const std::vector<double>& values, ModeSideSums sums)
{
    std::vector<double> valid;
    std::copy_if(values.begin(), values.end(), std::back_inserter(valid), IsValidValue);
    const std::size_t k = valid.size();
    const std::size_t half = k >= 65536 ? k / 2 : k;
    for (const auto& [from, to] : {std::pair{std::size_t{0}, half}, std::pair{half, k}}) {
        double sum[2] = {sums.sum, 0.0};
        double squares[2] = {sums.sumOfSquares, 0.0};
        for (std::size_t i = from; i < to; ++i) {
            const double scaled = (valid[i] - sums.center) * sums.factor;
            sum[(i - from) & 1] += scaled;
            squares[(i - from) & 1] += scaled * scaled;
        }
        sums.sum = sum[0] + sum[1];
        sums.sumOfSquares = squares[0] + squares[1];
    }
    return sums;
}

// Sums to be taken of values centered and scaled so.
ModeSideSums CenteredSums(double center, double factor)
{
    ModeSideSums sums;
    sums.center = center;
    sums.factor = factor;
    return sums;
}

// The mode of a set through a workspace kept from set to set, with the sums
// asked for (centered and scaled as given): ComputeMode's to the bit and,
// without a NaN among the values, the plain definition's. The sums taken,
// or none where a NaN is among the values.
std::optional<ModeSideSums> CheckModeWithSums(const ModeSet& c, const std::vector<double>& values,
                                              ModeSideSums sums, ModeWorkspace& workspace)
{
    const ModeValueRange range = RangeOf(values);
    double mode = -1;
    EXPECT_EQ(ComputeModeInRange(c.size, values.data(), range, &mode, &sums, &workspace), 0u);
    double alone = -1;
    EXPECT_EQ(ComputeMode(c.size, values.data(), &alone), 0u);
    EXPECT_EQ(ModeBits(mode), ModeBits(alone));
    if (range.anyNaN)
        return std::nullopt;
    EXPECT_EQ(ModeBits(mode), ModeBits(PlainMode(values)));
    return sums;
}

// Readings of a logger's resolution over a survey's range hold more distinct
// values than a small table counts (0.05 degrees over 200 degrees: 4,000 and
// more), and are counted in a larger one: the mode is the plain
// definition's to the bit, the standard deviation's sums those the mode took
// before when it sorted such readings by keys, whether the readings are
// counted to the end or turn out too many (continuous readings after
// counted ones, more distinct values than the largest table holds, values
// crowded where others are few) and are sorted after all. Long sets of
// continuous readings are counted four stretches at a time while the sums
// are taken over each half in one reading: the sums are those of the halves
// read in order, whatever the set's length (stretches of unequal length, an
// odd count) and with invalid readings among them. Sets of at most as many
// distinct values as the first table holds (4096, zeros of both signs
// counting as one) are counted there and get a plain pass's sums; continuous
// readings are found to hold more before that table is filled.
TEST(Mode, ReadingsOfManyLevelsAreCountedWithTheSumsTheyHadBefore)
{
    ModeNoise next{61};
    const double nan = std::nan("");
    // A resolution of 0: full-precision readings.
    auto survey = [&](double resolution, int samples) {
        return [&next, resolution, samples](int i) {
            const double x = static_cast<double>(i) / samples;
            const double v = x < 0.2 ? 25.0 : x < 0.5 ? 25.0 + (x - 0.2) * 700.0 : x < 0.7 ? 235.0 : 235.0 - (x - 0.7) * 600.0;
            const double reading = v + (next() - 0.5) * 0.4;
            return resolution > 0 ? std::round(reading / resolution) * resolution : reading;
        };
    };
    const ModeSet cases[] = {
        {"0.05 degrees, a survey's length", 200000, survey(0.05, 200000)},
        {"0.02 degrees", 120000, survey(0.02, 120000)},
        {"0.01 degrees, fewer than take their sums by halves", 60000, survey(0.01, 60000)},
        {"0.01 degrees, invalid readings among them", 200000,
         [&, level = survey(0.01, 200000)](int i) { return i % 101 == 7 ? kUnsetValue : level(i); }},
        {"0.05 degrees below and above zero, zeros of both signs", 150000,
         [&, level = survey(0.05, 150000)](int i) { return i % 997 == 0 ? (i % 2 ? -0.0 : 0.0) : level(i) - 120.0; }},
        {"continuous readings after counted ones", 150000,
         [&, level = survey(0.05, 150000)](int i) { return i < 100000 ? level(i) : 240.0 + next(); }},
        // A table given up is left empty for the next set.
        {"more levels than the largest table holds", 200000, [](int i) { return (i / 5 * 7919 % 40000) * 0.005; }},
        {"0.05 degrees after a table given up", 200000, survey(0.05, 200000)},
        {"levels crowded beside one far away", 150000,
         [&](int i) {
             return i == 0 ? 1e7 : i < 20000 ? std::round((40.0 + next()) * 100.0) / 100.0
                                             : std::round((40.0 + next() * 100.0) * 50.0) / 50.0;
         }},
        {"0.02 degrees after a table given up", 120000, survey(0.02, 120000)},
        {"a NaN among the levels", 100000, [&, level = survey(0.05, 100000)](int i) { return i == 500 ? nan : level(i); }},
        {"continuous readings, a survey's length", 200000, survey(0, 200000)},
        {"continuous readings, the fewest split into parts", 32768, survey(0, 32768)},
        {"continuous readings, the fewest with their sums by halves", 65536, survey(0, 65536)},
        {"continuous readings, an odd count", 200003, survey(0, 200003)},
        {"continuous readings, invalid ones among them", 150001,
         [&, level = survey(0, 150001)](int i) { return i % 89 == 5 ? kUnsetValue : i % 97 == 3 ? -kUnsetInvalid : level(i); }},
        {"continuous readings, near-equal pairs in every stretch", 120002,
         [&, level = survey(0, 120002)](int i) { return i % 30000 < 2 ? 100.0 + (i / 30000) * 0.5 + (i % 2) * 3e-10 : level(i); }},
        // On either side of what the first table holds.
        {"4096 levels, each met in the first 4096 readings", 20000, [](int i) { return (i * 1237 % 4096) * 0.25 - 300.0; }},
        {"4095 levels and zeros of both signs", 20000,
         [](int i) { const int level = i * 1237 % 4096; return level == 0 ? (i % 2 ? -0.0 : 0.0) : level * 0.125 - 7.0; }},
        {"4096 levels among invalid readings", 30000,
         [](int i) { return i % 3 == 0 ? kUnsetValue : (i / 3 * 1237 % 4096) * 0.5 + 1.0; }},
        {"4097 levels", 20000, [](int i) { return (i * 1237 % 4097) * 0.25 - 300.0; }},
        {"continuous readings, fewer than split into parts", 30000, survey(0, 30000)},
        {"continuous readings split into parts, their sums taken whole", 40000, survey(0, 40000)},
        {"continuous readings, sums taken whole, an odd count of valid ones", 40002,
         [&, level = survey(0, 40002)](int i) { return i % 53 == 9 ? kUnsetValue : level(i); }},
        {"4096 levels first, continuous readings after the first 16384", 40000,
         [&](int i) { return i < 16384 ? (i * 1237 % 4096) * 0.25 : 2000.0 + next(); }},
    };
    ModeWorkspace workspace;
    for (const ModeSet& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<double> values = c.Values();
        const ModeSideSums given = CenteredSums(101.25, 1.0 / 7.0);
        const std::optional<ModeSideSums> taken = CheckModeWithSums(c, values, given, workspace);
        if (!taken)
            continue;
        const ModeSideSums& sums = *taken;
        std::vector<double> distinct;
        for (double v : values)
            if (IsValidValue(v))
                distinct.push_back(v + 0.0);
        std::sort(distinct.begin(), distinct.end());
        const bool counted = std::unique(distinct.begin(), distinct.end()) - distinct.begin() <= 4096;
        ModeSideSums before = given;
        if (counted) {
            for (double v : values) {
                if (!IsValidValue(v))
                    continue;
                const double scaled = (v - before.center) * before.factor;
                before.sum += scaled;
                before.sumOfSquares += scaled * scaled;
            }
        } else {
            before = SumsByKeys(values, given);
        }
        EXPECT_EQ(ModeBits(sums.sum), ModeBits(before.sum));
        EXPECT_EQ(ModeBits(sums.sumOfSquares), ModeBits(before.sumOfSquares));
    }
}

// Long sets of continuous readings are split into parts in one reading, the
// room of each part sized by a sample of the values: readings the sample
// misjudges (a crowded level only between the values it takes, a level
// repeating with a period the sample may share or miss, so that a part holds
// far more than its room) keep every value once, and the mode is the plain
// definition's to the bit, the sums those of the halves read in order: at
// every length around the one from which sets are split (odd counts, halves
// of odd length, a last group cut short) and around the one from which the
// sums are taken by halves, with invalid readings, zeros of both signs and a
// NaN among them, at a survey's lengths.
TEST(Mode, LongSetsSplitByASampleKeepEveryValueOnce)
{
    ModeNoise next{71};
    const double nan = std::nan("");
    auto survey = [&next](int samples) {
        return [&next, samples](int i) {
            const double x = static_cast<double>(i) / samples;
            const double v = x < 0.2 ? 25.0 : x < 0.5 ? 25.0 + (x - 0.2) * 700.0 : x < 0.7 ? 235.0 : 235.0 - (x - 0.7) * 600.0;
            return v + (next() - 0.5) * 0.4;
        };
    };
    // Noise over a wide range on some readings, a narrow crowded level on
    // the others, with a run of equal readings in it (the mode).
    auto crowdedOn = [&next](std::function<bool(int)> crowded) {
        return [&next, crowded](int i) {
            if (!crowded(i))
                return -100.0 + 500.0 * next();
            return i % 1000 == 3 ? 150.25 : 150.0 + next() * 0.5;
        };
    };
    // Readings of a survey with some placed among them.
    struct Placed {
        int at;
        double value;
    };
    auto placedIn = [&survey](int samples, std::vector<Placed> placed) {
        return [placed, level = survey(samples)](int i) {
            const double reading = level(i);
            for (const Placed& p : placed)
                if (p.at == i)
                    return p.value;
            return reading;
        };
    };
    const ModeSet cases[] = {
        // Lengths around the one from which sets are split.
        {"fewer than are split", 32767, survey(32767)},
        {"the fewest split", 32768, survey(32768)},
        {"one more", 32769, survey(32769)},
        {"the most with sums taken whole", 65535, survey(65535)},
        {"the fewest with sums by halves", 65536, survey(65536)},
        {"one more", 65537, survey(65537)},
        {"two more", 65538, survey(65538)},
        {"three more", 65539, survey(65539)},
        {"halves of odd length", 131074, survey(131074)},
        {"halves of odd length and one more", 131075, survey(131075)},
        {"a survey's length", 200000, survey(200000)},
        {"a survey's length and three", 200003, survey(200003)},
        // A run of three against one of two that is smaller: the last
        // readings of each half (a value alone, a pair) decide the mode.
        {"a run ending at the last reading of an odd first half", 131075,
         placedIn(131075, {{10, 180.0}, {65535, 180.0 + 2e-10}, {65536, 180.0 + 4e-10}, {70000, 90.0}, {70001, 90.0 + 1e-10}})},
        {"a run at the last readings of an odd set", 131073,
         placedIn(131073, {{20, 181.0}, {131070, 181.0 + 1e-10}, {131071, 181.0 + 2e-10}, {131072, 181.0 + 3e-10},
                           {30, 91.0}, {31, 91.0 + 1e-10}, {32, 91.0 + 2e-10}})},
        {"a run at the last pair of a set", 200002,
         placedIn(200002, {{40, 182.0}, {200000, 182.0 + 1e-10}, {200001, 182.0 + 2e-10}, {50, 92.0}, {51, 92.0 + 1e-10}})},
        // Readings the sample misjudges.
        {"a crowded level between rows of a few readings", 200000, crowdedOn([](int i) { return i % 72 >= 4; })},
        {"a crowded level on all but every 17th reading", 200000, crowdedOn([](int i) { return i % 17 != 0; })},
        {"a crowded level on every other reading", 200000, crowdedOn([](int i) { return i % 2 == 1; })},
        {"a crowded level on every 4th reading", 200000, crowdedOn([](int i) { return i % 4 == 2; })},
        {"a crowded level on every 16th reading", 200000, crowdedOn([](int i) { return i % 16 == 5; })},
        {"a crowded level in stretches of 64", 200000, crowdedOn([](int i) { return i / 64 % 2 == 1; })},
        {"a crowded level in the second half only", 200001, crowdedOn([](int i) { return i >= 100000; })},
        {"a crowded level between rows, invalid readings among them", 200000,
         [&, level = crowdedOn([](int i) { return i % 72 >= 4; })](int i) {
             return i % 13 == 5 ? kUnsetValue : i % 29 == 3 ? -kUnsetInvalid : level(i);
         }},
        {"zeros of both signs crowding a level between rows, the negative first", 200000,
         [&](int i) {
             return i % 72 < 4 ? -100.0 + 500.0 * next() : i % 100 == 50 ? (i % 200 == 50 ? -0.0 : 0.0) : next() * 1e-3;
         }},
        // A level crowding one bin beyond a part's values, the bins above it
        // empty but for readings between the sample's rows, then noise.
        {"a crowded bin, then readings the sample misses", 200000,
         [&](int i) {
             if (i % 72 < 4)
                 return i % 3 == 0 ? 150.0 + next() * 1e-3 : i % 3 == 1 ? -100.0 + 100.0 * next() : 300.0 + 100.0 * next();
             return i % 5 == 0 ? 150.0 + next() * 1e-3 : i % 5 == 1 ? 150.01 + next() * 100.0 : -100.0 + 500.0 * next();
         }},
        {"a NaN among a crowded level between rows", 200000,
         [&, level = crowdedOn([](int i) { return i % 72 >= 4; })](int i) { return i == 777 ? nan : level(i); }},
        {"a long survey", 800000, survey(800000)},
        {"a long survey with a crowded level between rows", 800000,
         [&, level = survey(800000)](int i) { return i % 72 >= 4 && i % 3 == 0 ? 150.25 + (i % 7) * 1e-4 : level(i); }},
    };
    ModeWorkspace workspace;
    for (const ModeSet& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<double> values = c.Values();
        const ModeSideSums given = CenteredSums(97.5, 1.0 / 3.0);
        const std::optional<ModeSideSums> sums = CheckModeWithSums(c, values, given, workspace);
        if (!sums)
            continue;
        const ModeSideSums before = SumsByKeys(values, given);
        EXPECT_EQ(ModeBits(sums->sum), ModeBits(before.sum));
        EXPECT_EQ(ModeBits(sums->sumOfSquares), ModeBits(before.sumOfSquares));
    }
}

// A caller that has read the values already hands their range over: the
// mode is ComputeMode's to the bit on every path (few values, keys, keys in
// parts, the comparison sort when a NaN is there, nothing valid), whichever
// sign a zero as the lowest or highest value has; sums it asks for on the
// way are a plain pass's on every path.
TEST(Mode, AHandedOverRangeGivesComputeModesValue)
{
    ModeNoise next{31};
    const double nan = std::nan("");
    const ModeSet cases[] = {
        {"one value", 1, [](int) { return 5.0; }},
        {"two values", 2, [](int i) { return i == 0 ? 3.5 : -2.0; }},
        {"all equal", 1000, [](int) { return 17.0; }},
        {"a tie of two pairs, the larger first", 4, [](int i) { return i < 2 ? 9.0 : -9.0; }},
        {"invalid values among them", 5000,
         [&](int i) { return i % 7 == 0 ? kUnsetValue : i % 11 == 0 ? -kUnsetInvalid : std::floor(next() * 800) / 8; }},
        {"only invalid values", 10, [](int) { return kUnsetValue; }},
        {"a NaN before the one number", 2, [&](int i) { return i == 0 ? nan : 5.0; }},
        {"a NaN among them", 5000, [&](int i) { return i == 1234 ? nan : std::round(next() * 100) / 4; }},
        {"a NaN first among noise", 5000, [&](int i) { return i == 0 ? nan : 25.0 + next(); }},
        {"only NaNs and invalid values", 6, [&](int i) { return i % 2 ? nan : kUnsetValue; }},
        {"zeros of both signs at the bottom", 3000,
         [&](int i) { return i % 300 == 0 ? (i % 600 == 0 ? -0.0 : 0.0) : 1.0 + next(); }},
        {"zeros of both signs at the top", 3000,
         [&](int i) { return i % 300 == 0 ? (i % 600 == 0 ? 0.0 : -0.0) : -1.0 - next(); }},
        {"zeros of both signs only", 40, [](int i) { return i % 3 ? 0.0 : -0.0; }},
        {"noise sorted by keys", 30000, [&](int) { return 25.0 + 200.0 * next(); }},
        {"a survey's length sorted in parts, invalid values among them", 300000,
         [&](int i) { return i % 97 == 0 ? kUnsetValue : 25.0 + 205.0 * std::sin(i * 5e-6) + next() * 0.4; }},
    };
    for (const ModeSet& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<double> values = c.Values();
        const ModeValueRange range = RangeOf(values);
        double want = 0;
        ASSERT_EQ(ComputeMode(c.size, values.data(), &want), 0u);
        if (range.validCount > 0 && !range.anyNaN) {
            EXPECT_EQ(ModeBits(want), ModeBits(PlainMode(values)));
        }
        ModeValueRange otherZeros = range;
        if (otherZeros.lowest == 0.0)
            otherZeros.lowest = -otherZeros.lowest;
        if (otherZeros.highest == 0.0)
            otherZeros.highest = -otherZeros.highest;
        for (const ModeValueRange& given : {range, otherZeros}) {
            double mode = -1;
            ASSERT_EQ(ComputeModeInRange(c.size, values.data(), given, &mode), 0u);
            EXPECT_EQ(ModeBits(mode), ModeBits(want));
        }
        // Sums taken on the way (in lanes) are those of a plain pass in long
        // double, within 1e-12 of the sum of the terms' magnitudes, and
        // leave the mode as it is.
        ModeSideSums sums;
        sums.center = 101.25;
        sums.factor = 1.0 / 3.0;
        long double plainSum = 0.0L;
        long double plainSquares = 0.0L;
        long double magnitudes = 0.0L;
        for (double v : values) {
            if (!IsValidValue(v))
                continue;
            const long double scaled = (static_cast<long double>(v) - sums.center) * (1.0L / 3.0L);
            plainSum += scaled;
            plainSquares += scaled * scaled;
            magnitudes += std::fabs(scaled);
        }
        double mode = -1;
        ASSERT_EQ(ComputeModeInRange(c.size, values.data(), range, &mode, &sums), 0u);
        EXPECT_EQ(ModeBits(mode), ModeBits(want));
        EXPECT_TRUE(sums.taken);
        if (range.anyNaN) {
            EXPECT_TRUE(std::isnan(sums.sum));
            EXPECT_TRUE(std::isnan(sums.sumOfSquares));
        } else {
            EXPECT_NEAR(sums.sum, static_cast<double>(plainSum), 1e-12 * static_cast<double>(magnitudes));
            EXPECT_NEAR(sums.sumOfSquares, static_cast<double>(plainSquares), 1e-12 * static_cast<double>(plainSquares));
        }
    }

    // Counts that cannot be, and nothing to read or write.
    const double values[] = {1.0, 2.0};
    ModeValueRange tooMany;
    tooMany.validCount = 3;
    tooMany.lowest = 1.0;
    tooMany.highest = 2.0;
    double mode = 0;
    EXPECT_EQ(ComputeModeInRange(2, values, tooMany, &mode), 0x87200002u);
    EXPECT_EQ(mode, kUnsetInvalid);
    EXPECT_EQ(ComputeModeInRange(0, values, ModeValueRange{}, &mode), 0x87200002u);
    EXPECT_EQ(ComputeModeInRange(2, nullptr, tooMany, &mode), 0x87200001u);
    EXPECT_EQ(ComputeModeInRange(2, values, tooMany, nullptr), 0x87200001u);
    ModeSideSums sums;
    EXPECT_EQ(ComputeModeInRange(2, values, tooMany, &mode, &sums), 0x87200002u);
    EXPECT_FALSE(sums.taken);
}

// One workspace handed from set to set, as a calculation over many probes
// hands it on: every set's mode and sums are those of a set calculated on
// its own, to the bit, whatever the sets before it left in the workspace
// (a table of few values filled or given up on, the bits of a part's keys,
// buffers of a larger set).
TEST(Mode, AWorkspaceKeptFromSetToSetGivesEachSetsOwnValue)
{
    ModeNoise next{41};
    const double nan = std::nan("");
    const ModeSet cases[] = {
        {"a survey's length in parts, near-equal pairs among noise", 200000,
         [&](int i) { return i % 40000 < 2 ? 150.0 + (i / 40000) + (i % 2) * 4e-10 : 25.0 + 205.0 * next(); }},
        {"a logger's 0.1-degree readings", 30000, [&](int) { return std::round(next() * 2000) / 10; }},
        {"just too many distinct values to count", 20000, [&](int i) { return (i * 7919) % 4097 * 0.25; }},
        {"a handful of distinct values", 500, [](int i) { return (i % 7) * 1.5 - (i % 3 == 0 ? 4.0 : 0.0); }},
        {"noise sorted whole, invalid values among them", 30000,
         [&](int i) { return i % 11 == 0 ? kUnsetValue : -40.0 + next() * 80.0; }},
        {"a plateau in parts, one value crowding it", 150000,
         [&](int i) { return i % 6 == 0 ? 231.25 : i % 6 == 1 ? 25.0 + 200.0 * next() : 231.0 + next() * 0.5; }},
        {"a NaN among a few values", 1000, [&](int i) { return i == 10 ? nan : std::floor(next() * 8); }},
        {"zeros of both signs in parts, the positive first", 100000,
         [&](int i) { return i % 4000 == 0 ? (i % 8000 == 0 ? 0.0 : -0.0) : next() * 2.0 - 1.0; }},
        {"two values", 2, [](int i) { return i == 0 ? 7.0 : -7.0; }},
        {"a survey's length in parts once more", 200000,
         [&](int i) { return 25.0 + 205.0 * std::sin(i * 5e-6) + next() * 0.4; }},
        // Between 0 and 16384 the parts' bins end a little above whole
        // values: the longest run lies across the end at 5000 (and a shorter
        // one across that at 9000).
        {"runs across the end of a part's bins", 200000,
         [&](int i) {
             return i == 0 ? 0.0 : i == 1 ? 16384.0 : i % 9000 == 7 ? 5000.0 + (i / 9000 - 11) * 4e-11
                    : i % 9000 == 8 && i < 9000 * 12 ? 9000.0 + (i / 9000 - 6) * 7e-11 : next() * 16384.0;
         }},
        // Groups of three readings 1e-9 apart (as the doubles round it),
        // one group of four: which of them share a run is for the plain
        // definition to say.
        {"readings 1e-9 apart", 120000,
         [&](int i) {
             const int group = i / 3;
             const double base = 40.0 + (group * 7919 % 20000) * 0.01;
             return i >= 90000 ? 25.0 + next() * 200.0 : i == 89999 ? 250.0 + 3e-9 : i >= 89996 ? 250.0 + (i - 89996) * 1e-9
                                                                                              : base + (i % 3) * 1e-9;
         }},
        {"a crowded plateau, its readings within a millionth", 150000,
         [&](int i) { return i % 5 == 0 ? 25.0 + 200.0 * next() : 231.0 + next() * 1e-6; }},
    };
    ModeWorkspace workspace;
    for (const ModeSet& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<double> values = c.Values();
        const ModeValueRange range = RangeOf(values);
        ModeSideSums alone;
        alone.center = 12.5;
        alone.factor = 0.25;
        ModeSideSums kept = alone;
        double want = -1;
        double mode = -1;
        ASSERT_EQ(ComputeModeInRange(c.size, values.data(), range, &want, &alone), 0u);
        ASSERT_EQ(ComputeModeInRange(c.size, values.data(), range, &mode, &kept, &workspace), 0u);
        EXPECT_EQ(ModeBits(mode), ModeBits(want));
        if (!range.anyNaN) {
            EXPECT_EQ(ModeBits(mode), ModeBits(PlainMode(values)));
        }
        EXPECT_EQ(ModeBits(kept.sum), ModeBits(alone.sum));
        EXPECT_EQ(ModeBits(kept.sumOfSquares), ModeBits(alone.sumOfSquares));
    }
}

TEST(Capability, IndicesFromLimitsAndSubgroups)
{
    double cp = 0, cpk = 0;
    ASSERT_EQ(ComputeCp(10, 4, 1, &cp), 0u);
    EXPECT_DOUBLE_EQ(cp, 1.0);
    ASSERT_EQ(ComputeCpk(10, 4, 8, 1, &cpk), 0u);
    EXPECT_DOUBLE_EQ(cpk, 2.0 / 3.0);
    EXPECT_EQ(ComputeCp(10, 4, 0, &cp), 0x8720000bu);
    EXPECT_EQ(cp, kUnsetInvalid);
    EXPECT_EQ(ComputeCpk(kUnsetInvalid, 4, 8, 1, &cpk), 0x8720000bu);

    // Two subgroups of two: ranges 2 and 2, sigma within = 2 / 1.128.
    const double r0[] = {4, 6};
    const double r1[] = {6, 8};
    const double* rows[] = {r0, r1};
    double pp = 0, ppk = 0;
    ASSERT_EQ(ComputeCapabilityIndices(2, 2, rows, 12, 0, &cp, &cpk, &pp, &ppk, 0), 0u);
    const double within = 2 / 1.128;
    const double overall = std::sqrt(8.0 / 3.0);
    EXPECT_NEAR(cp, 12 / (6 * within), 1e-12);
    EXPECT_NEAR(cpk, (12 - 6) / within / 3, 1e-12);
    EXPECT_NEAR(pp, 12 / (6 * overall), 1e-12);
    EXPECT_NEAR(ppk, 6 / overall / 3, 1e-12);

    // An explicit size picks another d2.
    ASSERT_EQ(CpFromRanges(2, 2, rows, 12, 0, &cp, 3), 0u);
    EXPECT_NEAR(cp, 12 / (6 * (2 / 1.693)), 1e-12);
    EXPECT_EQ(CpFromRanges(2, 2, rows, 12, 0, &cp, 30), 0x8720000bu);

    // The first failure ends the call; later outputs stay not set.
    ASSERT_EQ(CapabilityFromSigmas(12, 0, 6, 0, 1, &cp, &cpk, &pp, &ppk), 0x8720000bu);
    EXPECT_DOUBLE_EQ(cp, 2.0);
    EXPECT_DOUBLE_EQ(cpk, 2.0);
    EXPECT_EQ(pp, kUnsetInvalid);
    EXPECT_EQ(ppk, kUnsetInvalid);
}

}  // namespace

}  // namespace statistics_test

/*
 * Checks two-point line geometry, least-squares line and parabola fits, slopes over sliding
 * windows, and smoothing and ramps, using GoogleTest. Many of the functions tested return a
 * MathResult, 0 for success, and write their results through pointers, so tests look at both the
 * code and what is left in the outputs. Small inputs are compared with values worked out by hand.
 * The variants that take a prefix, x in parts, batches or a moving window are compared with plain
 * LinearFit or WindowSlope on the same data, so a change to a plain fit moves the expected values
 * too. The tests share no changing state and can run in any order.
 */
#include "kalvix/foundation/maths/line_fit.h"
#include "kalvix/foundation/maths/unset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <cstring>
#include <memory>
#include <vector>

namespace line_fit_test {

namespace {

// The largest finite double, which MovingSlope and ComputeDerivatives leave where an index has no
// slope. It is a marker that is copied and not computed, so the tests compare it with ==.
constexpr double kFiller = 1.7976931348623157e308;

// One table drives both functions because they differ on a vertical line: ComputeSlope succeeds
// with kUnboundedValue, while LineThroughPoints returns an error, having no intercept to give. For
// the first row the slope is (5 - 1) / (2 - 0) = 2 and the intercept 1 - 2 * 0 = 1.
TEST(TwoPointLines, SlopeAndLineThroughPoints)
{
    struct Case {
        double x1, y1, x2, y2;
        MathResult slopeCode;
        double slope;
        MathResult lineCode;
        double intercept;
    } cases[] = {
        {0, 1, 2, 5, 0, 2, 0, 1},
        {1, 2, 1, 5, 0, kUnboundedValue, 0x87200016u, 0},   // vertical
        {1, 2, 1, 2, 11, 0, 0x8720000bu, 0},            // coincident
        {1, 2, 1 + 5e-10, 2, 11, 0, 0x8720000bu, 0},    // coincident within 1e-9
        {kUnsetInvalid, 2, 3, 4, 11, 0, 0x8720000bu, 0},
    };
    for (const auto& c : cases) {
        // A start value that is no expected answer, so a success that writes nothing is caught.
        // After an error the outputs are not looked at.
        double slope = -7;
        EXPECT_EQ(ComputeSlope(c.x1, c.y1, c.x2, c.y2, &slope), c.slopeCode);
        if (c.slopeCode == 0) {
            EXPECT_EQ(slope, c.slope);
        }
        double m = -7, b = -7;
        EXPECT_EQ(LineThroughPoints(c.x1, c.y1, c.x2, c.y2, &m, &b), c.lineCode);
        if (c.lineCode == 0) {
            EXPECT_EQ(m, c.slope);
            EXPECT_EQ(b, c.intercept);
        }
    }
}

// The coordinate that holds kUnsetInvalid on entry is the one to solve for; the other is the
// input. With slope 2 through (0, 1), x = 3 gives y = 1 + 2 * 3 = 7, and y = 9 gives x = (9 - 1) /
// 2 = 4. In the failing rows both coordinates must come back as they went in.
TEST(TwoPointLines, CompletingAPoint)
{
    struct Case {
        double slope, x0, y0, x, y;
        MathResult code;
        double ex, ey;
    } cases[] = {
        {2, 0, 1, 3, kUnsetInvalid, 0, 3, 7},            // y from x
        {2, 0, 1, kUnsetInvalid, 9, 0, 4, 9},            // x from y
        {0, 0, 1, kUnsetInvalid, 9, 11, kUnsetInvalid, 9},     // flat line, x wanted
        {kUnboundedValue, 0, 1, 3, kUnsetInvalid, 11, 3, kUnsetInvalid},
        {2, 0, 1, kUnsetInvalid, kUnsetInvalid, 11, kUnsetInvalid, kUnsetInvalid},
        {kUnsetInvalid, 0, 1, 3, kUnsetInvalid, 11, 3, kUnsetInvalid},
    };
    for (const auto& c : cases) {
        double x = c.x, y = c.y;
        EXPECT_EQ(SolveLineAtPoint(c.slope, c.x0, c.y0, &x, &y), c.code);
        EXPECT_EQ(x, c.ex);
        EXPECT_EQ(y, c.ey);
    }
    // Here the slope comes from the two points: (5 - 1) / 2 = 2, so y = 5 is reached at x = (5 -
    // 1) / 2 = 2.
    double x = kUnsetInvalid, y = 5;
    EXPECT_EQ(SolveLineThroughPoints(0, 1, 2, 5, &x, &y), 0u);
    EXPECT_EQ(x, 2.0);
    // Two coincident points define no line, so the call fails although x is given.
    x = 1;
    y = kUnsetInvalid;
    EXPECT_EQ(SolveLineThroughPoints(1, 1, 1, 1, &x, &y), 11u);
}

TEST(TwoPointLines, AnglesDistancesAndPerpendicularFoot)
{
    EXPECT_EQ(SlopeToAngleFromVertical(kUnboundedValue), 0.0);
    EXPECT_NEAR(SlopeToAngleFromVertical(0), 90, 1e-12);
    EXPECT_NEAR(SlopeToAngleFromVertical(-1), 45, 1e-12);

    EXPECT_EQ(PointDistance(1, 2, 1, -3), 5.0);
    EXPECT_EQ(PointDistance(0, 0, 3, 4), 5.0);

    // The last row has a slanted line and a foot away from the middle: the direction is (4, 2),
    // and projecting (5, 0) gives (5 * 4 + 0 * 2) / 20 = 1, so the foot is the second point (4, 2)
    // and the distance sqrt(1 + 4).
    struct Case {
        double x1, y1, x2, y2, px, py;
        double distance, fx, fy;
    } cases[] = {
        {0, 0, 2, 2, 0, 2, std::sqrt(2.0), 1, 1},
        {3, 0, 3, 10, 1, 4, 2, 3, 4},      // vertical line
        {0, 5, 10, 5, 4, 1, 4, 4, 5},      // horizontal line
        {0, 0, 4, 2, 5, 0, std::sqrt(5.0), 4, 2},
    };
    for (const auto& c : cases) {
        double distance = -1, fx = -1, fy = -1;
        ASSERT_TRUE(PerpendicularFoot(c.x1, c.y1, c.x2, c.y2, c.px, c.py, &distance, &fx, &fy));
        EXPECT_NEAR(fx, c.fx, 1e-12);
        EXPECT_NEAR(fy, c.fy, 1e-12);
        EXPECT_NEAR(distance, c.distance, 1e-12);
    }
}

// Equal x values count as a successful fit with an unbounded slope and intercept 0, whereas too
// few points is an error that sets both outputs to 0. Two valid pairs are enough when minPoints is
// 0, but asking for 3 makes the same two pairs fail with a code of its own. In the row with an
// invalid y, three valid pairs remain, just enough for minPoints 3.
TEST(LinearFit, FitsAndCodes)
{
    struct Case {
        std::vector<double> x, y;
        int minPoints;
        MathResult code;
        double slope, intercept;
    } cases[] = {
        {{0, 2}, {1, 5}, 0, 0, 2, 1},
        {{1, 1, 1}, {1, 2, 3}, 0, 0, kUnboundedValue, 0},
        {{4}, {1}, 0, 0x87210008u, 0, 0},
        {{0, 2}, {1, 5}, 3, 0x87210018u, 0, 0},
        // A pair with an invalid y is left out of the sums.
        {{0, 1, 2, 3}, {1, kUnsetInvalid, 5, 7}, 3, 0, 2, 1},
        {{kUnsetInvalid, kUnsetInvalid}, {1, 2}, 0, 0x87210008u, 0, 0},
    };
    // The outputs are checked after errors too, so starting them at -1 proves that a failing fit
    // overwrites them with 0.
    for (const auto& c : cases) {
        double slope = -1, intercept = -1;
        const int n = static_cast<int>(c.x.size());
        EXPECT_EQ(LinearFit(n, c.x.data(), c.y.data(), &slope, &intercept, c.minPoints), c.code);
        EXPECT_NEAR(slope, c.slope, 1e-12);
        EXPECT_NEAR(intercept, c.intercept, 1e-12);
    }
    // Null arrays must be refused with their own code, even with a count of 2. The outputs start
    // uninitialised, so they are not read afterwards.
    double slope, intercept;
    EXPECT_EQ(LinearFit(2, nullptr, nullptr, &slope, &intercept, 0), 0x87210001u);
}

TEST(LinearFit, EvenStepsAndAccumulatedSums)
{
    // At step 0.5 the valid readings 1, 3, 7 and 9 lie at x = 0, 0.5, 1.5 and 2, exactly on a line
    // of slope 4. If the invalid sample did not take up a step, they would lie at 0, 0.5, 1 and
    // 1.5 and the slope would be 5.6.
    const double y[] = {1, 3, kUnsetInvalid, 7, 9};
    double slope = 0, lo = 0, hi = 0;
    ASSERT_EQ(LinearFitEvenSteps(5, 0.5, y, &slope, &lo, &hi), 0u);
    EXPECT_NEAR(slope, 4, 1e-12);   // x advances over the invalid sample too
    EXPECT_EQ(lo, 1.0);
    EXPECT_EQ(hi, 9.0);
    // A negative step and a zero step are both refused, but with different codes.
    EXPECT_EQ(LinearFitEvenSteps(5, -1, y, &slope, &lo, &hi), 0x8720000bu);
    EXPECT_EQ(LinearFitEvenSteps(5, 0, y, &slope, &lo, &hi), 0x87200001u);
    const double one[] = {3};
    EXPECT_EQ(LinearFitEvenSteps(1, 1, one, &slope, &lo, &hi), 0x87210005u);

    // Two batches accumulate to the fit over all points.
    const double x1[] = {0, 1}, y1[] = {1, 2.9};
    const double x2[] = {2, 3}, y2[] = {5.2, 7};
    double sx = 0, sy = 0, sxy = 0, sxx = 0, intercept = 0;
    int count = 0;
    // One point cannot give a slope, hence the error. The sums and count are then set back to
    // zero, so nothing this call may have left in them gets into the two batches below.
    EXPECT_EQ(LinearFitAccumulate(1, x1, y1, &slope, &intercept, &sx, &sy, &sxy, &sxx, &count), 0x87210005u);
    sx = sy = sxy = sxx = 0;
    count = 0;
    ASSERT_EQ(LinearFitAccumulate(2, x1, y1, &slope, &intercept, &sx, &sy, &sxy, &sxx, &count), 0u);
    // The second batch goes on from the sums and count of the first, so the caller must pass the
    // same variables unchanged. Afterwards slope and intercept describe all four points: 10.15 / 5
    // = 2.03 and 4.025 - 2.03 * 1.5 = 0.98.
    ASSERT_EQ(LinearFitAccumulate(2, x2, y2, &slope, &intercept, &sx, &sy, &sxy, &sxx, &count), 0u);
    EXPECT_EQ(count, 4);
    const double xs[] = {0, 1, 2, 3}, ys[] = {1, 2.9, 5.2, 7};
    double allSlope, allIntercept;
    ASSERT_EQ(LinearFit(4, xs, ys, &allSlope, &allIntercept, 0), 0u);
    EXPECT_NEAR(slope, allSlope, 1e-12);
    EXPECT_NEAR(intercept, allIntercept, 1e-12);
}

TEST(LinearFit, APrefixFittedInTheSamePassGivesWhatTwoFitsGive)
{
    // Noisy readings with invalid pairs, the prefix anywhere from empty to
    // whole; x equal over the prefix, over everything, or over too few pairs.
    std::vector<double> x;
    std::vector<double> y;
    for (int i = 0; i < 300; ++i) {
        x.push_back(i * 0.5);
        y.push_back(25.0 + 0.37 * i + std::sin(i * 0.7) * 3.0);
    }
    // Both invalid pairs lie within the first 120, so the prefix of 120 has 118 valid pairs. The
    // prefix of 9 loses pair 7 and keeps 8, which is too few for its minPoints of 9, while the
    // whole fit still succeeds.
    y[7] = kUnsetInvalid;
    x[40] = kUnsetInvalid;
    const std::vector<double> level(300, 4.0);
    // Copied after x[40] was unset, so it has that gap as well. The ten equal values match the
    // prefix of 10 in its case: the prefix has no spread in x, the whole series does.
    std::vector<double> flatStart(x);
    std::fill(flatStart.begin(), flatStart.begin() + 10, 1.0);
    struct Case {
        const char* name;
        const std::vector<double>* x;
        int n;
        int prefix;
        int minPoints;
    } cases[] = {
        {"a prefix inside", &x, 300, 120, 0},
        {"the prefix whole", &x, 300, 300, 0},
        {"an empty prefix", &x, 300, 0, 0},
        {"one pair", &x, 300, 1, 0},
        {"too few valid pairs in the prefix", &x, 300, 9, 9},
        {"equal x in the prefix", &flatStart, 300, 10, 0},
        {"equal x everywhere", &level, 300, 50, 0},
        {"a prefix beyond the pairs", &x, 100, 101, 0},
    };
    // In the last case the prefix of 101 is longer than n = 100 and must still match a plain fit
    // of 101 pairs, so the prefix is not cut to n. The arrays hold 300 values, which keeps that
    // read within bounds.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MathResult code = 0;
        MathResult prefixCode = 0;
        double slope = -1, intercept = -1, prefixSlope = -1, prefixIntercept = -1;
        LinearFitWithPrefix(c.n, c.x->data(), y.data(), c.prefix, c.minPoints, &code, &slope, &intercept,
                            &prefixCode, &prefixSlope, &prefixIntercept);
        // These start at -2 and the outputs under test at -1, so an output left unwritten by both
        // calls shows up as a difference. Both functions must therefore write every output, also
        // when they fail.
        double wantSlope = -2, wantIntercept = -2, wantPrefixSlope = -2, wantPrefixIntercept = -2;
        EXPECT_EQ(code, LinearFit(c.n, c.x->data(), y.data(), &wantSlope, &wantIntercept, c.minPoints));
        EXPECT_EQ(prefixCode,
                  LinearFit(c.prefix, c.x->data(), y.data(), &wantPrefixSlope, &wantPrefixIntercept, c.minPoints));
        // To the bit: the same sums in the same order.
        EXPECT_EQ(std::memcmp(&slope, &wantSlope, sizeof slope), 0) << slope << " " << wantSlope;
        EXPECT_EQ(std::memcmp(&intercept, &wantIntercept, sizeof intercept), 0);
        EXPECT_EQ(std::memcmp(&prefixSlope, &wantPrefixSlope, sizeof prefixSlope), 0)
            << prefixSlope << " " << wantPrefixSlope;
        EXPECT_EQ(std::memcmp(&prefixIntercept, &wantPrefixIntercept, sizeof prefixIntercept), 0);
    }
}

// The x of a fit in parts, read from an array.
void FillFrom(const void* context, int from, int count, double* x)
{
    // The context is the start of the whole x array and from counts doubles, not bytes. The array
    // must hold at least from + count values, and the target must have room for count.
    std::memcpy(x, static_cast<const double*>(context) + from, sizeof(double) * static_cast<size_t>(count));
}

// Stricter than ==: 0.0 and -0.0 differ here, while two NaNs with the same bits are equal.
bool SameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(LinearFit, XGivenInPartsGivesWhatTheArrayGivesToTheBit)
{
    // Times of a long trace (several parts of x) with readings that wander,
    // unset times before the first sample with one, an unset reading, x all
    // equal, x equal but for one far in, and a single valid x.
    constexpr int kCount = 5000;
    std::vector<double> times(kCount);
    std::vector<double> y(kCount);
    for (int i = 0; i < kCount; ++i) {
        // Whole numbers far below 2^53, so 1e9 + i * 1000 is exact in a double. That is why the
        // case given by first and step can be held to the same bits as the array.
        times[static_cast<size_t>(i)] = 1e9 + i * 1000.0;
        y[static_cast<size_t>(i)] = 25.0 + 0.01 * i + std::sin(i * 0.37) * 4.0;
    }
    y[2500] = kUnsetInvalid;
    std::vector<double> lateStart(times);
    // The first valid x is at index 2100, so the prefix of 3000 has 900 valid x values, one of
    // which loses its pair to the unset reading at 2500.
    std::fill(lateStart.begin(), lateStart.begin() + 2100, kUnsetInvalid);
    const std::vector<double> level(kCount, 4.0);
    std::vector<double> differsLate(level);
    // The prefix of 4001 in this case ends on exactly this value. Without it all x in the prefix
    // would be equal and the slope unbounded.
    differsLate[4000] = 5.0;
    std::vector<double> oneValid(kCount, kUnsetInvalid);
    oneValid[3000] = 7.0;
    struct Case {
        const char* name;
        const std::vector<double>* x;
        int n;
        int prefix;
        bool even;   // the times also given as first and step
    } cases[] = {
        {"a long trace, the prefix in a later part", &times, kCount, 4097, false},
        {"the same x from first and step", &times, kCount, 4097, true},
        {"the prefix at a part's border", &times, kCount, 2048, true},
        {"times unset up to the second part", &lateStart, kCount, 3000, false},
        {"x equal everywhere", &level, kCount, 100, false},
        {"x equal but for one far in", &differsLate, kCount, 4001, false},
        {"a single valid x", &oneValid, kCount, 3001, false},
        {"a short trace in one part", &times, 30, 12, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Holds a pointer into the case's vector, which must outlive the calls. In the even cases
        // the fill function and its context stay set next to first and step.
        FitXParts parts{FillFrom, c.x->data()};
        if (c.even) {
            parts.even = true;
            parts.first = 1e9;
            parts.step = 1000.0;
        }
        double slope = -1, intercept = -1, want = -2, wantIntercept = -2;
        EXPECT_EQ(LinearFitInParts(c.n, parts, y.data(), &slope, &intercept, 0),
                  LinearFit(c.n, c.x->data(), y.data(), &want, &wantIntercept, 0));
        EXPECT_TRUE(SameBits(slope, want)) << slope << " " << want;
        EXPECT_TRUE(SameBits(intercept, wantIntercept));

        // The prefix variant gets the same treatment, with its array form as the reference; the
        // test before this one ties that form to LinearFit.
        MathResult code = 0, prefixCode = 0, wantCode = 0, wantPrefixCode = 0;
        double prefixSlope = -1, prefixIntercept = -1, wantPrefixSlope = -2, wantPrefixIntercept = -2;
        LinearFitWithPrefixInParts(c.n, parts, y.data(), c.prefix, 0, &code, &slope, &intercept, &prefixCode,
                                   &prefixSlope, &prefixIntercept);
        LinearFitWithPrefix(c.n, c.x->data(), y.data(), c.prefix, 0, &wantCode, &want, &wantIntercept,
                            &wantPrefixCode, &wantPrefixSlope, &wantPrefixIntercept);
        EXPECT_EQ(code, wantCode);
        EXPECT_EQ(prefixCode, wantPrefixCode);
        EXPECT_TRUE(SameBits(slope, want));
        EXPECT_TRUE(SameBits(prefixSlope, wantPrefixSlope)) << prefixSlope << " " << wantPrefixSlope;
        EXPECT_TRUE(SameBits(prefixIntercept, wantPrefixIntercept));

        // Sums carried on from an earlier stretch, as a live run's are.
        double sums[4] = {1e9, 30.0, 3e10, 1e18};
        // The order is x, y, xy and xx, and the values fit one earlier pair (1e9, 30): 1e9 * 30 =
        // 3e10 and 1e9 squared = 1e18, which is why the counts start at 1. Each call needs its own
        // copy because it adds to the sums in place.
        double wantSums[4] = {1e9, 30.0, 3e10, 1e18};
        int count = 1;
        int wantCount = 1;
        EXPECT_EQ(LinearFitAccumulateInParts(c.n, parts, y.data(), &slope, &intercept, &sums[0], &sums[1],
                                             &sums[2], &sums[3], &count),
                  LinearFitAccumulate(c.n, c.x->data(), y.data(), &want, &wantIntercept, &wantSums[0],
                                      &wantSums[1], &wantSums[2], &wantSums[3], &wantCount));
        EXPECT_TRUE(SameBits(slope, want));
        EXPECT_EQ(count, wantCount);
        for (int k = 0; k < 4; ++k)
            EXPECT_TRUE(SameBits(sums[k], wantSums[k]));
    }
}

// The coefficients belong to a * x^2 + b * x + c; in the second row x = -1 gives 1 + 2 + 3 = 6.
// Four points with just two different x values are an error, but a single x value throughout
// succeeds with b unbounded, as in the linear fit. Points on a level line give a = b = 0.
TEST(QuadraticFit, ParabolaAndDegenerateCases)
{
    struct Case {
        std::vector<double> x, y;
        MathResult code;
        double a, b, c;
    } cases[] = {
        {{0, 1, 2}, {0, 1, 4}, 0, 1, 0, 0},
        {{-1, 0, 1, 2}, {6, 3, 2, 3}, 0, 1, -2, 3},
        {{0, 1, 0, 1}, {1, 2, 1, 2}, 0x87220008u, 0, 0, 0},
        {{2, 2, 2}, {1, 2, 3}, 0, 0, kUnboundedValue, 0},
        {{0, 1, 2}, {4, 4, 4}, 0, 0, 0, 4},
    };
    for (const auto& c : cases) {
        double a = -1, b = -1, cc = -1;
        EXPECT_EQ(QuadraticFit(static_cast<int>(c.x.size()), c.x.data(), c.y.data(), &a, &b, &cc), c.code);
        EXPECT_NEAR(a, c.a, 1e-9);
        EXPECT_NEAR(b, c.b, 1e-9);
        EXPECT_NEAR(cc, c.c, 1e-9);
    }
}

// With a = 0 the equation is linear and its one root goes into both outputs: 2x - 4 = 0 gives 2
// and 2. In the two-root row the larger root comes first. When there is no result, both outputs
// are set to kUnsetInvalid, and an unset coefficient has a different code from an equation without
// roots.
TEST(QuadraticFit, RootsAndEvaluation)
{
    struct Case {
        double a, b, c;
        MathResult code;
        double r1, r2;
    } cases[] = {
        {1, -2, 1, 15, kUnsetInvalid, kUnsetInvalid},   // a double root counts as none
        {1, 0, -4, 0, 2, -2},
        {0, 2, -4, 0, 2, 2},
        {0, 0, 1, 15, kUnsetInvalid, kUnsetInvalid},
        {1, 0, 4, 15, kUnsetInvalid, kUnsetInvalid},
        {kUnsetInvalid, 0, 4, 4, kUnsetInvalid, kUnsetInvalid},
    };
    for (const auto& c : cases) {
        double r1 = 0, r2 = 0;
        EXPECT_EQ(SolveQuadratic(c.a, c.b, c.c, &r1, &r2), c.code);
        EXPECT_EQ(r1, c.r1);
        EXPECT_EQ(r2, c.r2);
    }
    // The point x = 2 comes before the coefficients: 1 * 4 - 2 * 2 + 3 = 3. The linear call gives
    // 2 * 3 + 1 = 7.
    double y = 0;
    EXPECT_EQ(EvaluateQuadratic(2, 1, -2, 3, &y), 0u);
    EXPECT_EQ(y, 3.0);
    EXPECT_EQ(EvaluateLinear(2, 3, 1, &y), 0u);
    EXPECT_EQ(y, 7.0);
    EXPECT_EQ(EvaluateLinear(2, kUnsetInvalid, 1, &y), 4u);
}

TEST(WindowSlopes, WindowsAndSteepest)
{
    // The end index is part of the window: 0 to 2 covers the values 0, 1, 2 at x = 0, 0.5, 1,
    // hence slope 2.
    const double v[] = {0, 1, 2, 4, 8, 9, 10, 10};
    double slope = 0;
    ASSERT_EQ(WindowSlope(8, v, 0, 2, 0.5, &slope, 0), 0u);
    EXPECT_NEAR(slope, 2, 1e-12);
    // A start below 0, an end equal to the count and a start after the end are refused alike, and
    // the slope is set to kUnsetInvalid instead of keeping its earlier value.
    struct Range {
        int start, end;
    } bad[] = {{-1, 2}, {2, 8}, {3, 2}};
    for (const auto& r : bad) {
        EXPECT_EQ(WindowSlope(8, v, r.start, r.end, 1, &slope, 0), 0x87200015u);
        EXPECT_EQ(slope, kUnsetInvalid);
    }
    double lo = 0, hi = 0;
    ASSERT_EQ(WindowSlopeAndRange(8, v, 2, 4, 1, &slope, &lo, &hi), 0u);
    EXPECT_NEAR(slope, 3, 1e-12);
    EXPECT_EQ(lo, 2.0);
    EXPECT_EQ(hi, 8.0);

    // The index reported is the middle of the window, not its start. Windows of three starting at
    // 0, 1, 2 and 3 have slopes 1, 1.5, 3 and 2.5; the steepest covers 2 to 4, so best is 3. A
    // failed search sets it to -1.
    int best = 0;
    ASSERT_EQ(FindSteepestWindow(8, v, 0, 7, 3, 1, &slope, &best), 0u);
    EXPECT_EQ(best, 3);
    EXPECT_NEAR(slope, 3, 1e-12);
    EXPECT_EQ(FindSteepestWindow(8, v, 0, 7, 3, 0, &slope, &best), 0x8720000bu);
    EXPECT_EQ(best, -1);
}

TEST(WindowSlopes, MovingSlopeFillsTheEdges)
{
    std::vector<double> v(10);
    for (int i = 0; i < 10; ++i)
        v[i] = 3.0 * i * i;
    // MovingSlope hands back an array through the pointer and the caller owns it, so a unique_ptr
    // takes it over at once and frees it with delete[].
    double* series = nullptr;
    ASSERT_EQ(MovingSlope(10, v.data(), 1.0, 5, &series, 0), 0u);
    std::unique_ptr<double[]> holder(series);
    for (int i = 0; i < 10; ++i) {
        // A window of 5 reaches two samples to either side, so indices 0, 1, 8 and 9 have no full
        // window and keep the filler.
        if (i < 2 || i > 7) {
            EXPECT_EQ(series[i], kFiller) << i;
        } else {
            EXPECT_NEAR(series[i], 6.0 * i, 1e-9) << i;   // centred fit of 3x^2
        }
    }

    // Window 1: the forward pair i..i+1; the last sample has none.
    const double w[] = {1, 4, 9};
    double* pairs = nullptr;
    ASSERT_EQ(MovingSlope(3, w, 1.0, 1, &pairs, 0), 0u);
    std::unique_ptr<double[]> pairHolder(pairs);
    EXPECT_EQ(pairs[0], 3.0);
    EXPECT_EQ(pairs[1], 5.0);
    EXPECT_EQ(pairs[2], kFiller);

    // A step of 0 and a window of 0 are refused before any array is handed out; the pointer stays
    // null and there is nothing to free.
    double* none = nullptr;
    EXPECT_EQ(MovingSlope(10, v.data(), 0.0, 5, &none, 0), 0x8720000bu);
    EXPECT_EQ(MovingSlope(10, v.data(), 1.0, 0, &none, 0), 0x8720000bu);
    EXPECT_EQ(none, nullptr);

    // The second derivative of 3x^2 is 6 where both windows fit.
    double* first = nullptr;
    double* second = nullptr;
    // Both arrays become the caller's. The second pass fits the slopes of the first: around index
    // 4 these are 18, 24 and 30, so the second derivative is (30 - 18) / 2 = 6.
    ASSERT_EQ(ComputeDerivatives(10, v.data(), 1.0, 3, &second, 0, &first), 0u);
    std::unique_ptr<double[]> h1(first), h2(second);
    EXPECT_NEAR(first[4], 24, 1e-9);
    EXPECT_NEAR(second[4], 6, 1e-9);
    EXPECT_EQ(second[0], kFiller);
    // The window of index 1 holds the filler of the first pass, which is
    // invalid and so left out of the fit.
    EXPECT_NEAR(second[1], 6, 1e-9);
}

// The moving slope slides its sums over stretches of valid values; every
// position must give what the plain fit of its window gives (within 1e-9
// relative), and fail exactly where that fit fails.
TEST(WindowSlopes, MovingSlopeAgreesWithThePlainFitOfEveryWindow)
{
    // An oven-like profile with noise quantised to 0.1 (flat stretches of
    // equal readings), long enough for several stretches of sliding sums.
    const int n = 3000;
    std::vector<double> profile(static_cast<size_t>(n));
    unsigned state = 12345u;
    for (int i = 0; i < n; ++i) {
        // A fixed seed and unsigned arithmetic, which wraps by definition, give the same readings
        // on each run, so a failure can be repeated.
        state = state * 1103515245u + 12345u;
        // Whole numbers from -3 to 3, added after the value is multiplied by 10, so they shift a
        // reading by at most 0.3.
        const double noise = static_cast<double>((state >> 16) % 7) - 3.0;
        const double x = static_cast<double>(i) / n;
        profile[static_cast<size_t>(i)] = std::round((25.0 + 210.0 * std::sin(3.0 * x) * std::sin(3.0 * x)) * 10.0 + noise) / 10.0;
    }
    std::vector<double> gapped(profile);
    gapped[1500] = kUnsetNoReading;   // fitted without it, window by window
    gapped[2990] = kUnsetGap;
    const std::vector<double> flat(40, 187.3);

    struct Case {
        const char* name;
        const std::vector<double>* values;
        double step;
        int window;
        int minPoints;
    } cases[] = {
        {"pairs", &profile, 1.0, 1, 0},
        {"five at 0.1 s", &profile, 0.1, 5, 0},
        {"nine at 50 ms", &profile, 0.05, 9, 0},
        {"even window", &profile, 1.0, 10, 0},
        {"minute at 1 s", &profile, 1.0, 61, 0},
        {"gaps, pairs", &gapped, 1.0, 1, 0},
        {"gaps, five", &gapped, 1.0, 5, 0},
        {"gaps, five of five points", &gapped, 1.0, 5, 5},
        {"more points asked than a window holds", &profile, 1.0, 5, 6},
        {"divisor zero within the tolerance", &profile, 1e-6, 3, 0},
        {"equal readings", &flat, 1.0, 5, 0},
        {"falling steps", &profile, -1.0, 7, 0},
    };
    for (const Case& c : cases) {
        const std::vector<double>& v = *c.values;
        const int count = static_cast<int>(v.size());
        double* series = nullptr;
        ASSERT_EQ(MovingSlope(count, v.data(), c.step, c.window, &series, c.minPoints), 0u) << c.name;
        std::unique_ptr<double[]> holder(series);
        // Half the window on either side of i, so an even window takes one sample more than asked:
        // 10 gives h = 5 and 11 samples, i - 5 to i + 5. A window of 1 gives h = 0 and means the
        // pair i, i + 1.
        const int h = c.window / 2;
        int compared = 0;
        for (int i = 0; i < count; ++i) {
            const int start = h == 0 ? i : i - h;
            const int end = h == 0 ? i + 1 : i + h;
            // The range check comes first, so WindowSlope is called just for windows inside the
            // series. The filler is put back after a failure because WindowSlope may overwrite its
            // output then.
            double plain = kFiller;
            if (start >= 0 && end < count &&
                WindowSlope(count, v.data(), start, end, c.step, &plain, c.minPoints) != 0u)
                plain = kFiller;
            if (start < 0 || end >= count)
                plain = kFiller;
            if (plain == kFiller) {
                EXPECT_EQ(series[i], kFiller) << c.name << " at " << i;
                continue;
            }
            ++compared;
            // The tolerance is relative for slopes steeper than 1 and absolute below, as a
            // relative one would shrink to nothing around slope 0.
            EXPECT_NEAR(series[i], plain, 1e-9 * std::max(1.0, std::fabs(plain))) << c.name << " at " << i;
        }
        // Guards against a case passing because nothing was compared. Two cases must have no slope
        // at all: six points asked of a window of five, and the step of 1e-6, where three samples
        // give a divisor of 3 * 5e-12 - 9e-12 = 6e-12.
        const bool fails = c.minPoints == 6 || c.step == 1e-6;
        EXPECT_EQ(compared == 0, fails) << c.name;
    }
}

// On long series the slopes are those of each stretch of 1024 windows taken
// alone to the digit (its sliding sums from the stretch's first value, or
// the plain fit window by window where a value of it is invalid): several
// stretches side by side, an invalid value in each of them in turn, and the
// stretches left at the end.
TEST(WindowSlopes, MovingSlopeOfALongSeriesIsThatOfEachStretchAlone)
{
    // Gives 9692 samples: two groups of four stretches and a remainder. With a window of 5 there
    // are 9688 positions, which make nine full stretches and a last one of 472.
    const int n = 4 * 1024 * 2 + 1500;
    std::vector<double> profile(static_cast<size_t>(n));
    unsigned state = 777u;
    for (int i = 0; i < n; ++i) {
        state = state * 1103515245u + 12345u;
        const double noise = static_cast<double>((state >> 16) % 1000) / 2500.0;
        profile[static_cast<size_t>(i)] = 25.0 + 200.0 * std::sin(static_cast<double>(i) / n * 3.0) + noise;
    }
    struct Case {
        std::string name;
        std::vector<double> values;
        double step;
        int window;
    };
    std::vector<Case> cases;
    for (int window : {1, 5, 10, 61})
        cases.push_back({"window " + std::to_string(window), profile, 1.0, window});
    // Puts one invalid value into stretch 4, 5, 6 or 7 in turn, well away from the borders. Near a
    // border it could fall into the windows of two stretches, since a stretch reads m - 1 values
    // more than it has windows.
    for (int lane = 0; lane < 4; ++lane) {
        std::vector<double> gapped(profile);
        gapped[static_cast<size_t>(4096 + lane * 1024 + 300)] = kUnsetNoReading;
        cases.push_back({"invalid in stretch " + std::to_string(4 + lane), gapped, 0.5, 5});
    }
    {
        std::vector<double> gapped(profile);
        gapped[static_cast<size_t>(n - 200)] = kUnsetGap;
        gapped[5] = kUnsetNoReading;
        cases.push_back({"invalid in the first and the last stretch", gapped, 0.1, 3});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double* v = c.values.data();
        double* series = nullptr;
        ASSERT_EQ(MovingSlope(n, v, c.step, c.window, &series, 0), 0u);
        std::unique_ptr<double[]> holder(series);
        const int h = c.window / 2;
        // m is the number of samples in a window, and first and last are the outermost indices
        // with a full one. For window 5, m = 5 and last = n - 3, whose window ends on n - 1; for
        // window 1, m = 2 and last = n - 2.
        const int m = h == 0 ? 2 : 2 * h + 1;
        const int first = h;
        const int last = n - m + h;
        std::vector<double> want(static_cast<size_t>(n), kFiller);
        for (int s = first; s <= last; s += 1024) {
            const int windows = std::min(1024, last - s + 1);
            // The input starts at the first value of the stretch's first window, h before s, while
            // the output starts at s itself. If the call returns false, the loop below writes all
            // positions of the stretch again, so nothing it may have left there counts.
            if (SlidingEvenSlopes(v + (s - h), windows, m, c.step, want.data() + s))
                continue;
            for (int i = s; i < s + windows; ++i) {
                double plain = 0.0;
                want[static_cast<size_t>(i)] =
                    WindowSlope(n, v, i - h, i - h + m - 1, c.step, &plain, 0) == 0u ? plain : kFiller;
            }
        }
        // Counts all differing positions but prints just the first five, so a broken stretch does
        // not flood the log with a thousand lines.
        int differing = 0;
        for (int i = 0; i < n; ++i)
            if (std::memcmp(&series[i], &want[static_cast<size_t>(i)], sizeof(double)) != 0 && differing++ < 5)
                ADD_FAILURE() << "at " << i << ": " << series[i] << " for " << want[static_cast<size_t>(i)];
        EXPECT_EQ(differing, 0);
    }
}

TEST(Smoothing, MovingAverageAndRamps)
{
    // With a width of 1 each value is averaged with the one before it, both taken as they were:
    // index 2 gives (4 + 6) / 2 = 5, where using the already smoothed 3 would give 4.5. The first
    // value has none before it and stays.
    double v[] = {2, 4, 6, 8};
    ASSERT_EQ(SmoothMovingAverage(v, 4, 1), 0u);
    EXPECT_EQ(v[0], 2.0);
    EXPECT_EQ(v[1], 3.0);
    EXPECT_EQ(v[2], 5.0);
    EXPECT_EQ(v[3], 7.0);
    double z[] = {2, 4, 6};
    ASSERT_EQ(SmoothMovingAverage(z, 3, 0), 0u);
    EXPECT_EQ(z[1], 0.0);
    EXPECT_EQ(SmoothMovingAverage(z, 0, 1), 11u);
    EXPECT_EQ(SmoothMovingAverage(z, 3, -1), 11u);

    // Only indices 2 - 1 .. 3 + 1 change, each from the original values.
    double r[] = {10, 20, 30, 40, 50, 60, 70};
    ASSERT_EQ(SmoothRange(r, 7, 2, 3, 1), 0u);
    // Index 2 becomes (20 + 30) / 2 = 25; using the new value of index 1 would give 22.5. Index 5
    // lies past the widened range and keeps its 60.
    const double expected[] = {10, 15, 25, 35, 45, 60, 70};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(r[i], expected[i]) << i;

    // Passing -1 for both indices fills the whole array, here from 0 to 4 in steps of 1.
    double ramp[5] = {};
    ASSERT_EQ(FillRamp(5, ramp, 0, 4, -1, -1), 0u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(ramp[i], i);
    // Indices 1 to 3 run from 1 to 2, which puts 1.5 in the middle, and the 9s outside must
    // survive. A start after the end and an end equal to the count are refused with the same code;
    // an empty array has another.
    double part[5] = {9, 9, 9, 9, 9};
    ASSERT_EQ(FillRamp(5, part, 1, 2, 1, 3), 0u);
    EXPECT_EQ(part[0], 9.0);
    EXPECT_EQ(part[2], 1.5);
    EXPECT_EQ(part[4], 9.0);
    EXPECT_EQ(FillRamp(5, part, 0, 1, 2, 1), 0x87200015u);
    EXPECT_EQ(FillRamp(5, part, 0, 1, 0, 5), 0x87200015u);
    EXPECT_EQ(FillRamp(0, part, 0, 1, 0, 0), 0x87200002u);
}

}  // namespace

}  // namespace line_fit_test

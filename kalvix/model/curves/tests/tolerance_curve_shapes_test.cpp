// Default profile shapes of the tolerance-curve kinds and the bands drawn from them.
#include "kalvix/model/curves/tolerance_band.h"
#include "kalvix/model/curves/tolerance_curve_shapes.h"

#include <gtest/gtest.h>

namespace tolerance_curve_shapes_test {

namespace {

TEST(ToleranceCurveShapes, TablesHaveTheirLengthsAndRunForwardInTime)
{
    // The first time is not listed because it is 0 for every shape. The last time is listed since
    // the reflow ramp and soak end at 99.75, not at 100.
    struct Case { int shape; size_t points; double firstTemp; double lastTime; double lastTemp; };
    const Case cases[] = {
        {CToleranceCurveShapes::shapeTriangle, 3, 0.0, 100.0, 0.0},
        {CToleranceCurveShapes::shapeOven, 84, 9.638554, 100.0, 9.397590361},
        {CToleranceCurveShapes::shapeFurnace, 64, 2.588235, 100.0, 3.529411765},
        {CToleranceCurveShapes::shapeKiln, 14, 2.222222222, 100.0, 5.185185185},
        {CToleranceCurveShapes::shapeReflow, 81, 20.32967, 100.0, 18.13186813},
        {CToleranceCurveShapes::shapeReflowRamp, 3, 11.40350877, 99.75, 41.66666667},
        {CToleranceCurveShapes::shapeReflowSoak, 5, 11.40350877, 99.75, 41.66666667},
    };
    for (const Case& c : cases) {
        std::vector<double> time, temp;
        ASSERT_TRUE(CToleranceCurveShapes::GetShape(c.shape, time, temp)) << c.shape;
        // The lengths are asserted before front() and back() are used, which are undefined on an
        // empty vector. The shape number in the message tells which row failed.
        ASSERT_EQ(time.size(), c.points) << c.shape;
        ASSERT_EQ(temp.size(), c.points) << c.shape;
        EXPECT_EQ(time.front(), 0.0) << c.shape;
        EXPECT_EQ(temp.front(), c.firstTemp) << c.shape;
        EXPECT_EQ(time.back(), c.lastTime) << c.shape;
        EXPECT_EQ(temp.back(), c.lastTemp) << c.shape;
        // Times must rise strictly: two points at one time would leave a step of no length between
        // them.
        for (size_t k = 1; k < time.size(); ++k)
            EXPECT_GT(time[k], time[k - 1]) << c.shape << " point " << k;
    }
    std::vector<double> time{1.0}, temp{1.0};
    // An unknown shape number is answered with false. What the two vectors hold afterwards is not
    // fixed here.
    EXPECT_FALSE(CToleranceCurveShapes::GetShape(99, time, temp));
}

TEST(ToleranceCurveShapes, PointsBetweenKnotsAreEvenStepsToSixDecimals)
{
    std::vector<double> time, temp;
    ASSERT_TRUE(CToleranceCurveShapes::GetShape(CToleranceCurveShapes::shapeOven, time, temp));
    // Points 1 and 20 are filled in between knots and rounded to six decimals.
    EXPECT_DOUBLE_EQ(time[1], 0.854037);
    EXPECT_DOUBLE_EQ(temp[1], 10.292599);
    EXPECT_DOUBLE_EQ(time[20], 13.490003);
    EXPECT_DOUBLE_EQ(temp[20], 76.660929);
    EXPECT_EQ(time[42], 52.581522);  // a knot keeps its listed value
    EXPECT_EQ(temp[42], 100.0);

    ASSERT_TRUE(CToleranceCurveShapes::GetShape(CToleranceCurveShapes::shapeFurnace, time, temp));
    EXPECT_EQ(temp[18], 21.882353);  // the hold between knots 17 and 19
    ASSERT_TRUE(CToleranceCurveShapes::GetShape(CToleranceCurveShapes::shapeReflow, time, temp));
    for (int k = 44; k <= 49; ++k)
        EXPECT_EQ(temp[k], 100.0) << k;
}

TEST(ToleranceCurveShapes, OvenTemplateBand)
{
    std::vector<double> time, temp;
    ASSERT_TRUE(CToleranceCurveShapes::GetShape(CToleranceCurveShapes::shapeOven, time, temp));
    // The shape is in percent: time of the duration, temperature of the span from start to peak.
    // Point 0 is 25 + 9.638554 % of 220 = 46.2048188, and point 42 lies at 52.581522 % of 1000000
    // ms, cut to the whole millisecond 525815.
    const CBandShape band = CToleranceBand::BandFromShape(time, temp, 1000000, 25.0, 245.0, 0, 0, 0, 0);
    const auto& ideal = band.traces[CBandValues::ideal];
    ASSERT_EQ(ideal.size(), 84u);
    EXPECT_EQ(ideal[0].time, 0);
    EXPECT_NEAR(ideal[0].value, 46.2048188, 1e-9);
    EXPECT_EQ(ideal[42].time, 525815);
    EXPECT_DOUBLE_EQ(ideal[42].value, 245.0);
    EXPECT_EQ(ideal[83].time, 1000000);

    // Negative offsets count as 0; positive ones widen the band on their side.
    const CBandShape wide = CToleranceBand::BandFromShape(time, temp, 1000000, 25.0, 245.0, -5, 5, 10, -1);
    // The offsets are passed as inner upper, inner lower, outer upper, outer lower. The limits are
    // compared with the ideal of the band without offsets, point by point and at the same times.
    for (size_t k = 0; k < ideal.size(); ++k) {
        EXPECT_DOUBLE_EQ(wide.traces[CBandValues::innerUpper][k].value, ideal[k].value);
        EXPECT_DOUBLE_EQ(wide.traces[CBandValues::innerLower][k].value, ideal[k].value - 5);
        EXPECT_DOUBLE_EQ(wide.traces[CBandValues::outerUpper][k].value, ideal[k].value + 10);
        EXPECT_DOUBLE_EQ(wide.traces[CBandValues::outerLower][k].value, ideal[k].value);
        EXPECT_EQ(wide.traces[CBandValues::outerLower][k].time, ideal[k].time);
    }
}

// The food traces are temperatures as they stand, not percentages, so the band call takes no start
// or peak. Only the times are scaled by the duration.
TEST(ToleranceCurveShapes, FoodShapeIsAbsolute)
{
    std::vector<double> time, hot, middle, cold;
    CToleranceCurveShapes::GetFoodShape(time, hot, middle, cold);
    ASSERT_EQ(time.size(), 100u);
    ASSERT_EQ(hot.size(), 100u);
    ASSERT_EQ(middle.size(), 100u);
    ASSERT_EQ(cold.size(), 100u);
    // The three traces may touch but not cross, otherwise a limit drawn from the hot or cold trace
    // could fall on the wrong side of the ideal.
    for (size_t k = 0; k < 100; ++k) {
        EXPECT_LE(cold[k], middle[k]) << k;
        EXPECT_LE(middle[k], hot[k]) << k;
    }
    const CBandShape band = CToleranceBand::BandFromAbsoluteShape(time, hot, middle, cold, 1000000, 1, 2, 3, 4);
    const auto& ideal = band.traces[CBandValues::ideal];
    EXPECT_EQ(ideal.front().value, 9.5);
    EXPECT_EQ(ideal.back().value, 81.5);
    EXPECT_EQ(ideal.back().time, 992671);  // the last point lies short of the duration
    // 88.0 is 6.5 above the ideal's 81.5 and 5.0 is 4.5 below its 9.5. Both gaps exceed the
    // largest offset, 4, so the outer limits are not drawn from the middle trace alone.
    EXPECT_EQ(band.traces[CBandValues::outerUpper].back().value, 88.0);
    EXPECT_EQ(band.traces[CBandValues::outerLower].front().value, 5.0);
}

}  // namespace

}  // namespace tolerance_curve_shapes_test

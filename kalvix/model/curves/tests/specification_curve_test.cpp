// A reflow tolerance curve stated as upper and lower bound segments: the
// built-in window and the edits its grid makes.
#include "kalvix/model/curves/specification_curve.h"

#include "kalvix/model/curves/tolerance_curve_kinds.h"
#include "kalvix/model/probes/probe_result.h"

#include <gtest/gtest.h>

namespace specification_curve_test {

namespace {

// Lets a braced list be passed where a chain of points is needed; Points({}) gives the empty chain
// used for the edge cases.
SpecificationPoints Points(std::initializer_list<SSpecificationPoint> list)
{
    return SpecificationPoints(list);
}

// An upper bound 0-100-200 s at 20, 220, 40 and a lower one below it.
CReflowToleranceCurve MakeSmallSpecification()
{
    CReflowToleranceCurve curve;
    const SpecificationPoints upper = Points({{0, 20.0}, {100000, 220.0}, {200000, 40.0}});
    const SpecificationPoints lower = Points({{0, 10.0}, {100000, 150.0}, {200000, 20.0}});
    // Traces 0 to 2 carry the upper bound and 3 and 4 the lower one. Each trace gets its own
    // result object, so an edit that misses one trace of a bound can be noticed.
    for (int trace = 0; trace < 5; ++trace) {
        auto* made = new CProbeResult(0);
        WriteSpecificationPoints(*made, trace <= 2 ? upper : lower);
        curve.SetTrace(made, trace);
    }
    return curve;
}

void ExpectTimes(const CToleranceCurve& curve, int trace, std::initializer_list<long long> times)
{
    const SpecificationPoints points = ReadSpecificationPoints(curve.GetTrace(trace));
    // The sizes must match before the loop, which indexes points by the position in times.
    ASSERT_EQ(points.size(), times.size()) << "trace " << trace;
    std::size_t i = 0;
    // The index moves on inside the comparison, so the message prints i - 1 to name the point just
    // compared.
    for (long long t : times)
        EXPECT_EQ(points[i++].time, t) << "trace " << trace << " point " << i - 1;
}

TEST(SpecificationCurve, BuiltInWindowForEightMinutes)
{
    CReflowToleranceCurve curve;
    FillSpecificationWindow(curve, 480000);
    EXPECT_EQ(curve.GetCurveKind(), CToleranceCurve::kindReflowPointwise);
    EXPECT_TRUE(curve.GetBuildStatus());
    // As shares of 480000 ms these times are 0, 0.1621, 0.486, 0.54, 0.702, 0.756 and 1; for
    // example 0.54 * 480000 = 259200.
    const long long outerTimes[] = {0, 77808, 233280, 259200, 336960, 362880, 480000};
    const double outerValues[] = {25, 150, 200, 250, 250, 200, 25};
    for (int trace = 0; trace <= 2; ++trace) {
        const SpecificationPoints points = ReadSpecificationPoints(curve.GetTrace(trace));
        ASSERT_EQ(points.size(), 7u);
        for (std::size_t i = 0; i < 7; ++i) {
            EXPECT_EQ(points[i].time, outerTimes[i]) << trace << "/" << i;
            EXPECT_DOUBLE_EQ(points[i].value, outerValues[i]) << trace << "/" << i;
        }
    }
    for (int trace = 3; trace <= 4; ++trace) {
        const SpecificationPoints points = ReadSpecificationPoints(curve.GetTrace(trace));
        ASSERT_EQ(points.size(), 7u);
        // The lower bound starts at the upper bound's second point and ends before the window
        // does, so the first and last stretches have no lower limit.
        EXPECT_EQ(points.front().time, 77808);
        EXPECT_EQ(points.back().time, 421584);   // 0.8783 of 480 s
        EXPECT_DOUBLE_EQ(points[3].value, 220.0);
    }
    // The last point's segment lasts as long as the one before it.
    EXPECT_EQ(curve.GetTrace(0)->GetSegmentInterval(6).GetMilliseconds(), 480000 - 362880);
}

TEST(SpecificationCurve, ColumnsMapToSegmentsOnlyForSegmentColumns)
{
    struct Case { int column; int expected; };
    // Three segments: columns 1, 3, 5; separators 2, 4, 6; summaries 7, 8.
    const Case cases[] = {{0, -1}, {1, 0}, {2, -1}, {3, 1}, {4, -1}, {5, 2}, {6, -1}, {7, -1}, {8, -1},
                          {-1, -1}, {-3, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(SpecificationSegmentOfColumn(c.column, 3), c.expected) << "column " << c.column;
    EXPECT_EQ(SpecificationColumnOfSegment(2), 5);
}

TEST(SpecificationCurve, UpperStartBelowTheLowerBoundIsRaisedToIt)
{
    CReflowToleranceCurve curve = MakeSmallSpecification();
    double applied = 0.0;
    // The typed 100 is under the lower bound's 150 at the same point, so 150 is stored. The call
    // still succeeds and reports the value really used through applied.
    ASSERT_TRUE(SetSpecificationTemperature(curve, kSpecificationUpper, 1, 100.0, applied));
    EXPECT_DOUBLE_EQ(applied, 150.0);
    // An upper bound edit has to reach the three traces that carry the bound, not just the first.
    for (int trace = 0; trace <= 2; ++trace)
        EXPECT_DOUBLE_EQ(curve.GetTrace(trace)->GetValue(1), 150.0) << trace;
    // The lower bound is kept under the upper one.
    ASSERT_TRUE(SetSpecificationTemperature(curve, kSpecificationLower, 2, 90.0, applied));
    // The limit works the other way round here: 90 typed for the lower bound meets the upper
    // bound's 40 at point 2 and is cut to 40.
    EXPECT_DOUBLE_EQ(applied, 40.0);
    EXPECT_DOUBLE_EQ(curve.GetTrace(3)->GetValue(2), 40.0);
    // Inside the band the value stands.
    ASSERT_TRUE(SetSpecificationTemperature(curve, kSpecificationUpper, 0, 35.0, applied));
    // At point 0 the lower bound is 10, so 35 needs no correction.
    EXPECT_DOUBLE_EQ(applied, 35.0);
}

TEST(SpecificationCurve, TemperatureAgainstABoundOfOnePointChangesNothing)
{
    CReflowToleranceCurve curve = MakeSmallSpecification();
    auto* single = new CProbeResult(0);
    WriteSpecificationPoints(*single, Points({{0, 10.0}}));
    // Trace 4 belongs to the lower bound. Trace 3 keeps its three points, so it is this one-point
    // trace that makes the edit of the upper bound fail: one point spans no segment to compare
    // with.
    curve.SetTrace(single, 4);
    double applied = -1.0;
    EXPECT_FALSE(SetSpecificationTemperature(curve, kSpecificationUpper, 1, 300.0, applied));
    EXPECT_DOUBLE_EQ(curve.GetTrace(0)->GetValue(1), 220.0);
    EXPECT_FALSE(SetSpecificationTemperature(curve, kSpecificationUpper, 7, 300.0, applied));
}

TEST(SpecificationCurve, DurationsAndSlopesMoveTheLaterPoints)
{
    struct Case {
        const char* name;
        int slope;           // 1: a slope edit, 0: a duration edit
        // One field serves both kinds of edit; a duration is cast to whole milliseconds before the
        // call.
        double typed;        // ms or degrees C per ms
        int changed;
        std::initializer_list<long long> upperTimes;
    };
    // Later points move as a block. 500 ms is raised to 1000, and the second segment keeps its
    // 100000, so the end falls at 101000. A slope gives duration = rise / slope: 200 / 0.004 =
    // 50000 ms. A slope of -0.002 would give a negative duration, so the one second minimum is
    // used. The 2 C/s case counts as changed although it yields the same times.
    const Case cases[] = {
        {"half a second becomes one", 0, 500.0, 1, {0, 1000, 101000}},
        {"a longer first segment", 0, 150000.0, 1, {0, 150000, 250000}},
        {"2 C/s over a 200 C rise", 1, 0.002, 1, {0, 100000, 200000}},
        {"4 C/s", 1, 0.004, 1, {0, 50000, 150000}},
        {"slope 0 changes nothing", 1, 0.0, 0, {0, 100000, 200000}},
        {"against the rise gives one second", 1, -0.002, 1, {0, 1000, 101000}},
    };
    for (const Case& c : cases) {
        // A fresh curve for each case keeps the edits from adding up.
        CReflowToleranceCurve curve = MakeSmallSpecification();
        const int changed = c.slope ? SetSpecificationSlope(curve, kSpecificationUpper, 0, c.typed)
                                    : SetSpecificationDuration(curve, kSpecificationUpper, 0,
                                                               static_cast<long long>(c.typed));
        EXPECT_EQ(changed, c.changed) << c.name;
        for (int trace = 0; trace <= 2; ++trace)
            ExpectTimes(curve, trace, c.upperTimes);
        ExpectTimes(curve, 4, {0, 100000, 200000});   // the other bound stays
    }
}

TEST(SpecificationCurve, SlopeOnAFlatSegmentOrAMissingOneChangesNothing)
{
    CReflowToleranceCurve curve = MakeSmallSpecification();
    double applied = 0.0;
    SetSpecificationTemperature(curve, kSpecificationUpper, 1, 20.0, applied);   // raised to 150
    // With point 1 already at 150, this makes segment 0 flat. A rise of 0 has no duration that
    // would give it a slope, so the slope edit must be refused.
    SetSpecificationTemperature(curve, kSpecificationUpper, 0, 150.0, applied);
    EXPECT_FALSE(SetSpecificationSlope(curve, kSpecificationUpper, 0, 0.002));
    // Three points make segments 0 and 1 only, so segment 2 does not exist.
    EXPECT_FALSE(SetSpecificationSlope(curve, kSpecificationUpper, 2, 0.002));
    EXPECT_FALSE(SetSpecificationDuration(curve, kSpecificationUpper, -1, 5000));
    ExpectTimes(curve, 0, {0, 100000, 200000});
}

TEST(SpecificationCurve, TimeAboveLiquidusNeedsTwoCrossings)
{
    const SpecificationPoints twice = Points({{0, 20.0}, {100000, 220.0}, {200000, 20.0}});
    // The rise covers 200 degrees in 100000 ms, so 183 is reached after 163 / 200 * 100000 = 81500
    // ms. The fall mirrors it, which leaves 200000 - 163000 = 37000 ms above.
    EXPECT_NEAR(SpecificationTimeAboveLiquidus(twice, 183.0), 200000.0 - 2 * 81500.0, 1e-6);
    // This chain climbs past 183 and ends above it. Without a second crossing the time has no end,
    // and the result is 0, not the time up to the last point.
    const SpecificationPoints once = Points({{0, 20.0}, {100000, 220.0}, {200000, 230.0}});
    EXPECT_DOUBLE_EQ(SpecificationTimeAboveLiquidus(once, 183.0), 0.0);
    EXPECT_DOUBLE_EQ(SpecificationTimeAboveLiquidus(Points({}), 183.0), 0.0);
    EXPECT_DOUBLE_EQ(SpecificationPeak(twice), 220.0);
    // An empty chain gives a huge negative peak, so a caller must not take it for a temperature.
    EXPECT_LT(SpecificationPeak(Points({})), -1e15);
}

TEST(SpecificationCurve, InterpolationClampsOutsideTheChain)
{
    const SpecificationPoints points = Points({{1000, 10.0}, {3000, 30.0}, {7000, 70.0}, {9000, 10.0}});
    struct Case { double time; bool clamp; bool found; double value; int segment; };
    // Outside 1000 to 9000 clamping gives the end value and the nearest segment: 9500 yields 10 in
    // segment 2. Inside, 8000 is halfway from 70 to 10, so 40. A time exactly on an inner point
    // belongs to the segment that starts there: 3000 is segment 1, not 0.
    const Case cases[] = {{0, true, true, 10.0, 0},      {0, false, false, 0.0, -1},   {2000, true, true, 20.0, 0},
                          {5000, true, true, 50.0, 1},   {8000, true, true, 40.0, 2},  {9500, true, true, 10.0, 2},
                          {9500, false, false, 0.0, -1}, {3000, true, true, 30.0, 1}};
    for (const Case& c : cases) {
        double value = 0.0;
        int segment = -1;
        EXPECT_EQ(InterpolateSpecificationPoints(points, c.time, value, c.clamp, &segment), c.found) << c.time;
        // Value and segment mean something only when the time was found, so rows without a result
        // skip these checks.
        if (c.found) {
            EXPECT_DOUBLE_EQ(value, c.value) << c.time;
            EXPECT_EQ(segment, c.segment) << c.time;
        }
    }
    double value = 0.0;
    // Even with clamping a single point is not enough, because there is no segment to report.
    EXPECT_FALSE(InterpolateSpecificationPoints(Points({{0, 1.0}}), 0.0, value, true));
}

} // namespace

} // namespace specification_curve_test

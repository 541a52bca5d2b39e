// Point edits of a profile-adjusted temperature curve: all five traces move
// together.
#include "kalvix/model/curves/profile_curve_edits.h"

#include "kalvix/model/curves/specification_curve.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/probes/probe_result.h"

#include <gtest/gtest.h>

namespace profile_curve_edits_test {

namespace {

// 0, 10, 20, 30 s at 100, 200, 300, 100 degrees C.
std::unique_ptr<CToleranceCurve> MakeFourPoints()
{
    auto curve = std::make_unique<CToleranceCurve>();
    const SpecificationPoints points{{0, 100.0}, {10000, 200.0}, {20000, 300.0}, {30000, 100.0}};
    for (int trace = 0; trace < 5; ++trace) {
        // Each trace gets a result object of its own, so an edit that reaches only some of the
        // five is noticed. The pointer is handed to the curve and the test does not delete it.
        auto* made = new CProbeResult(0);
        WriteSpecificationPoints(*made, points);
        curve->SetTrace(made, trace);
    }
    return curve;
}

void ExpectAllTraces(const CToleranceCurve& curve, const SpecificationPoints& expected, const char* what)
{
    for (int trace = 0; trace < 5; ++trace) {
        const SpecificationPoints points = ReadSpecificationPoints(curve.GetTrace(trace));
        // Compared first and with an assertion, because the loop below indexes both lists by the
        // same position. The assertion leaves only this helper, so the calling test goes on with
        // its next case.
        ASSERT_EQ(points.size(), expected.size()) << what << " trace " << trace;
        for (std::size_t i = 0; i < points.size(); ++i) {
            EXPECT_EQ(points[i].time, expected[i].time) << what << " trace " << trace << " point " << i;
            EXPECT_DOUBLE_EQ(points[i].value, expected[i].value) << what << " trace " << trace << " point " << i;
        }
    }
}

TEST(ProfileCurveEdits, TheDefinedProfileIsElevenEqualTracesOfTheBell)
{
    // Ten segments give each of the five traces eleven points 360000 ms apart, with the peak at
    // index 5. The ideal trace is read once and then serves as the reference for all of them.
    std::unique_ptr<CToleranceCurve> curve = MakeBellProfileCurve(10, 3600000, 800.0);
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(GetProfilePointCount(*curve), 11);
    EXPECT_EQ(GetProfileDuration(*curve), 3600000);
    const SpecificationPoints ideal = ReadSpecificationPoints(curve->GetIdealTrace());
    EXPECT_EQ(ideal[1].time, 360000);
    EXPECT_DOUBLE_EQ(ideal[5].value, 800.0);
    ExpectAllTraces(*curve, ideal, "bell");
    // Without segments there is no curve at all: callers get a null pointer, not an empty curve.
    EXPECT_EQ(MakeBellProfileCurve(0, 3600000, 800.0), nullptr);
}

// An edit returns 1 when it changed the curve and 0 when it refused, and after a refusal all
// points must be as before. An appended point repeats the last temperature and the last interval:
// 30000 plus 10000 gives 40000 at 100 degrees.
TEST(ProfileCurveEdits, PointCommandsChangeEveryTrace)
{
    struct Case {
        const char* name;
        int (*edit)(CToleranceCurve&);
        int done;
        SpecificationPoints expected;
    };
    // Splitting segment 1 puts a point halfway between points 1 and 2, at 15000 ms and 250
    // degrees; segment 9 is taken as the last, 2. Setting point 1 to 25000 overtakes point 2,
    // which moves to 26000, while point 3 at 30000 is still later and stays. Setting point 2 to
    // 500 would put point 1 at -500, so it stops at 0. Shortening an interval from 10000 to 5000
    // moves the later point by the same 5000. Rescaling 30000 to 60000 doubles each time and keeps
    // the temperatures.
    const Case cases[] = {
        {"split segment 1 at its middle", [](CToleranceCurve& c) { return SplitProfileSegment(c, 1); }, 1,
         {{0, 100}, {10000, 200}, {15000, 250}, {20000, 300}, {30000, 100}}},
        {"split beyond the last segment splits the last",
         [](CToleranceCurve& c) { return SplitProfileSegment(c, 9); }, 1,
         {{0, 100}, {10000, 200}, {20000, 300}, {25000, 200}, {30000, 100}}},
        {"append one interval later", [](CToleranceCurve& c) { return AppendProfilePoint(c); }, 1,
         {{0, 100}, {10000, 200}, {20000, 300}, {30000, 100}, {40000, 100}}},
        {"a time pushes the later points a second on",
         [](CToleranceCurve& c) { return SetProfilePointTime(c, 1, 25000); }, 1,
         {{0, 100}, {25000, 200}, {26000, 300}, {30000, 100}}},
        {"a time pulls the earlier points a second back",
         [](CToleranceCurve& c) { return SetProfilePointTime(c, 2, 500); }, 1,
         {{0, 100}, {0, 200}, {500, 300}, {30000, 100}}},
        {"a time of 0 is ignored", [](CToleranceCurve& c) { return SetProfilePointTime(c, 2, 0); }, 0,
         {{0, 100}, {10000, 200}, {20000, 300}, {30000, 100}}},
        {"an interval moves the later points alike",
         [](CToleranceCurve& c) { return SetProfileInterval(c, 2, 5000); }, 1,
         {{0, 100}, {10000, 200}, {15000, 300}, {25000, 100}}},
        {"a temperature", [](CToleranceCurve& c) { return SetProfilePointTemperature(c, 3, 2000.0); }, 1,
         {{0, 100}, {10000, 200}, {20000, 300}, {30000, 2000}}},
        {"above 2000 C is refused", [](CToleranceCurve& c) { return SetProfilePointTemperature(c, 3, 2000.5); }, 0,
         {{0, 100}, {10000, 200}, {20000, 300}, {30000, 100}}},
        {"rescaled to a minute", [](CToleranceCurve& c) { return RescaleProfileDuration(c, 60000); }, 1,
         {{0, 100}, {20000, 200}, {40000, 300}, {60000, 100}}},
    };
    for (const Case& c : cases) {
        // Every case starts from a new curve, so the expected points can be worked out from the
        // four original ones alone.
        std::unique_ptr<CToleranceCurve> curve = MakeFourPoints();
        EXPECT_EQ(c.edit(*curve), c.done) << c.name;
        ExpectAllTraces(*curve, c.expected, c.name);
    }
}

// The selection is passed by reference and moves to the point before the deleted one, so the
// caller must use the updated value for the next deletion. A refusal leaves it alone.
TEST(ProfileCurveEdits, DeletingNeedsASelectionAfterTheFirstPointAndThreePoints)
{
    struct Case { int selection; int done; int selectionAfter; int pointsAfter; long long removedTime; };
    // Selection 7 is beyond the last point and is taken as point 3, so the point at 30000 goes and
    // the selection ends at 2. A removed time of -1 matches no point and stands for nothing
    // deleted.
    const Case cases[] = {{0, 0, 0, 4, -1}, {-1, 0, -1, 4, -1}, {2, 1, 1, 3, 20000}, {3, 1, 2, 3, 30000},
                          {7, 1, 2, 3, 30000}};
    for (const Case& c : cases) {
        std::unique_ptr<CToleranceCurve> curve = MakeFourPoints();
        int selection = c.selection;
        EXPECT_EQ(DeleteProfilePoint(*curve, selection), c.done) << c.selection;
        EXPECT_EQ(selection, c.selectionAfter) << c.selection;
        EXPECT_EQ(GetProfilePointCount(*curve), c.pointsAfter) << c.selection;
        // Looks at the last trace instead of the ideal one, so a deletion that stops before the
        // fifth trace is caught.
        for (const SSpecificationPoint& p : ReadSpecificationPoints(curve->GetTrace(4)))
            EXPECT_NE(p.time, c.removedTime) << c.selection;
    }
    // The first deletion leaves three points and selection 0, where the next is refused because
    // the first point cannot go. With the selection set back to 1 a further deletion leaves two
    // points, and then the point count alone causes the refusal.
    std::unique_ptr<CToleranceCurve> curve = MakeFourPoints();
    int selection = 1;
    ASSERT_EQ(DeleteProfilePoint(*curve, selection), 1);
    ASSERT_EQ(DeleteProfilePoint(*curve, selection), 0);   // selection back at 0
    selection = 1;
    EXPECT_EQ(DeleteProfilePoint(*curve, selection), 1);
    EXPECT_EQ(DeleteProfilePoint(*curve, selection = 1), 0);   // two points left
}

} // namespace

} // namespace profile_curve_edits_test

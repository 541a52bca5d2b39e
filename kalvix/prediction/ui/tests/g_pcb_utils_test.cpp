/*
 * Checks the geometry and naming helpers behind the drawing of a board. Outlines enter as points
 * with an angle value and leave as a flat list of x, y pairs, with arcs replaced by points along
 * them and a flag that tells whether the shape needs tessellation. The remaining tests feed such
 * flat lists to the convexity, orientation and boundary functions, and split the joined component
 * names.
 */
#include "kalvix/foundation/millimeters_size.h"
#include "kalvix/prediction/board/entity.h"
#include "kalvix/prediction/ui/g_pcb_utils.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace g_pcb_utils_test {

// Each triple is x and y in millimetres followed by the angle value, where 0 makes a plain corner.
CBoardOutline Outline(const std::vector<std::array<double, 3>>& points)
{
    CBoardOutline outline;
    for (const auto& p : points)
        outline.AddPoint(CMillimetersSize(CMillimeters(p[0], kLengthMillimeters), CMillimeters(p[1], kLengthMillimeters)),
                         p[2]);
    return outline;
}

TEST(PcbOutlines, StraightCornersStayAndArcsBecomeSegments)
{
    CGPCBUtils utils;
    std::vector<double> xy;
    int tessellate = -1;
    // A rectangle comes back as its four points, convex.
    const CBoardOutline rectangle = Outline({{0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {0, 5, 0}});
    EXPECT_EQ(utils.BuildOutline(rectangle, xy, &tessellate), 4);
    EXPECT_EQ(xy, (std::vector<double>{0, 0, 10, 0, 10, 5, 0, 5}));
    EXPECT_EQ(tessellate, 0);
    // An angle value under 10 is a corner.
    const CBoardOutline corner = Outline({{0, 0, 0}, {10, 0, 5}, {10, 5, 0}});
    EXPECT_EQ(utils.BuildOutline(corner, xy, &tessellate), 3);
    EXPECT_EQ(xy.size(), 6u);
    // A circle about the first point through the second: 19 points on it,
    // the last the first.
    const CBoardOutline circle = Outline({{20, 20, 0}, {25, 20, 360}});
    // The result counts the outline's points, not the points written: it is 2 here although xy
    // holds 20, the centre and the 19 on the circle. The loop below starts at index 2 to pass over
    // the centre, whose distance is 0.
    EXPECT_EQ(utils.BuildOutline(circle, xy, &tessellate), 2);
    ASSERT_EQ(xy.size(), 2u * 20u);
    EXPECT_EQ(tessellate, 1);
    for (size_t i = 2; i < xy.size(); i += 2)
        EXPECT_NEAR(std::hypot(xy[i] - 20, xy[i + 1] - 20), 5.0, 1e-9) << i;
    EXPECT_NEAR(xy[2], xy[xy.size() - 2], 1e-9);
    EXPECT_NEAR(xy[3], xy[xy.size() - 1], 1e-9);
    // Nothing to build from no points.
    EXPECT_EQ(utils.BuildOutline(CBoardOutline(), xy, nullptr), 0);
}

TEST(PcbOutlines, AQuarterArcTurnsTheWayItsAngleSays)
{
    std::vector<double> xy;
    // From (10, 0) to (0, 10) counter-clockwise about the origin.
    EXPECT_EQ(CGPCBUtils::AppendArcPoints(10, 0, 0, 10, 90, xy), 5);
    // Eight numbers are 4 points, one fewer than the 5 returned. The start (10, 0) is not among
    // them, as its y of 0 would fail the check below.
    ASSERT_EQ(xy.size(), 8u);
    for (size_t i = 0; i < xy.size(); i += 2) {
        EXPECT_NEAR(std::hypot(xy[i], xy[i + 1]), 10.0, 1e-6);
        EXPECT_GT(xy[i + 1], 0.0);   // above the x axis: counter-clockwise
    }
    // The same chord clockwise the long way round has its centre across it.
    std::vector<double> longWay;
    // Clockwise from (10, 0) the arc first dips below the x axis, so the first y appended is
    // negative.
    CGPCBUtils::AppendArcPoints(10, 0, 0, 10, -270, longWay);
    ASSERT_FALSE(longWay.empty());
    EXPECT_LT(longWay[1], 0.0);
    EXPECT_EQ(CGPCBUtils::AppendArcPoints(0, 0, 1, 1, 0, xy), 0);
    EXPECT_EQ(CGPCBUtils::AppendArcPoints(0, 0, 1, 1, 400, xy), 0);
}

TEST(PcbOutlines, ConvexityAndOrientation)
{
    const std::vector<double> ccw{0, 0, 10, 0, 10, 5, 0, 5};
    const std::vector<double> cw{0, 0, 0, 5, 10, 5, 10, 0};
    const std::vector<double> notch{0, 0, 10, 0, 5, 2, 10, 5, 0, 5};
    // The result has three values: 1 for convex, -1 for a shape with an inward corner such as (5,
    // 2) in the notch, and 0 where no area is enclosed, as with collinear points or only two.
    EXPECT_EQ(CGPCBUtils::IsConvex(ccw), 1);
    EXPECT_EQ(CGPCBUtils::IsConvex(notch), -1);
    EXPECT_EQ(CGPCBUtils::IsConvex({0, 0, 1, 1, 2, 2}), 0);
    EXPECT_EQ(CGPCBUtils::IsConvex({0, 0, 1, 1}), 0);
    EXPECT_EQ(CGPCBUtils::Orientation(ccw), -1);
    EXPECT_EQ(CGPCBUtils::Orientation(cw), 1);
    float rgba[4];
    // The red part sits in the low byte: 0x0080FF gives red 255, green 128 and blue 0. Alpha comes
    // out as 1.
    CGPCBUtils::ColourToRGBA(0x0080FF, rgba);
    EXPECT_FLOAT_EQ(rgba[0], 1.0f);
    EXPECT_NEAR(rgba[1], 128 / 255.0, 1e-6);
    EXPECT_FLOAT_EQ(rgba[2], 0.0f);
    EXPECT_FLOAT_EQ(rgba[3], 1.0f);
}

TEST(PcbComponentNames, PartNumberAndLabelFromTheJoinedName)
{
    EXPECT_EQ(CGPCBUtils::JoinName("Q42", "U7"), CString("Q42$U7"));
    // The part number ends at the "$" and the label starts after it; a name without one serves
    // whole as both. The "Comp " prefix is removed with regard to case, so "comp " stays.
    EXPECT_EQ(CGPCBUtils::PartNumberOf("Comp Q42$U7"), CString("Q42"));
    EXPECT_EQ(CGPCBUtils::PartNumberOf("comp Q42$U7"), CString("comp Q42"));
    EXPECT_EQ(CGPCBUtils::PartNumberOf("Q42"), CString("Q42"));
    EXPECT_EQ(CGPCBUtils::LabelTextOf("Q42$U7"), CString("U7"));
    EXPECT_EQ(CGPCBUtils::LabelTextOf("R1"), CString("R1"));
}

TEST(PcbOutlines, TracingGivesAClosedBoundaryAndAConcaveOutlineNeedsTessellation)
{
    CGPCBUtils utils;
    std::vector<double> xy;
    int tessellate = -1;
    // An L drawn with a repeated last point: its boundary, closed once.
    const CBoardOutline ell =
        Outline({{0, 0, 0}, {20, 0, 0}, {20, 10, 0}, {10, 10, 0}, {10, 20, 0}, {0, 20, 0}, {0, 0, 0}});
    EXPECT_EQ(utils.BuildOutline(ell, xy, TRUE, &tessellate), 7);
    EXPECT_EQ(tessellate, 1);
    ASSERT_GE(xy.size(), 14u);
    EXPECT_EQ(xy[0], xy[xy.size() - 2]);
    EXPECT_EQ(xy[1], xy.back());
    double area = 0;
    // Shoelace sum over consecutive points, which gives twice the area. The boundary repeats its
    // first point at the end, so no closing term is needed. The L measures 20 x 10 plus 10 x 10,
    // which is 300.
    for (size_t i = 0; i + 3 < xy.size(); i += 2)
        area += xy[i] * xy[i + 3] - xy[i + 2] * xy[i + 1];
    EXPECT_NEAR(std::fabs(area) / 2, 300.0, 1e-9);
    // Fewer than three points have no boundary.
    EXPECT_TRUE(utils.TraceBoundary({0, 0, 1, 1}).empty());
}

} // namespace g_pcb_utils_test

// Arcs of outlines as polygons.
#include "kalvix/prediction/board/entity.h"
#include "kalvix/prediction/board/outline_polygon.h"

#include <gtest/gtest.h>

namespace outline_polygon_test {

// Checks how arcs, given as two points and a signed angle in degrees, turn into point lists,
// extents and angles on a circle. Most tests build a CEntity and ask for its polygon, a flat array
// of x, y pairs; the others call GenerateArcPoints or AngleOnCircle directly.
struct ArcCase
{
    const char* what;
    double x1, y1, x2, y2, angle;
    int points;
    double firstX, firstY, lastX, lastY;
};

TEST(OutlinePolygon, ArcsBecomePointsFiveDegreesApart)
{
    // The point count is the angle divided by 5, plus 1: 90 gives 19, 180 gives 37 and 360 gives
    // 73. For the full circle the first point is the centre and the second lies on the rim, so the
    // arc starts and ends at (10, 5).
    const ArcCase cases[] = {
        {"quarter counter-clockwise", 0, 0, 10, 10, 90, 19, 0, 0, 10, 10},
        {"quarter clockwise", 0, 0, 10, 10, -90, 19, 0, 0, 10, 10},
        {"circle", 5, 5, 10, 5, 360, 73, 10, 5, 10, 5},
        {"semicircle", 0, 0, 20, 0, 180, 37, 0, 0, 20, 0},
    };
    for (const ArcCase& c : cases)
    {
        CEntity entity;
        entity.AddPoint(CMillimetersSize(c.x1, c.y1), 0);
        entity.AddPoint(CMillimetersSize(c.x2, c.y2), c.angle);
        CDoubleArray polygon;
        ASSERT_TRUE(entity.GetPolygon(polygon)) << c.what;
        // The first point of the entity, then the arc.
        ASSERT_EQ(polygon.GetSize(), 2 + 2 * c.points) << c.what;
        EXPECT_NEAR(polygon[2], c.firstX, 1e-6) << c.what;
        EXPECT_NEAR(polygon[3], c.firstY, 1e-6) << c.what;
        EXPECT_NEAR(polygon[polygon.GetSize() - 2], c.lastX, 1e-6) << c.what;
        EXPECT_NEAR(polygon[polygon.GetSize() - 1], c.lastY, 1e-6) << c.what;
    }
}

TEST(OutlinePolygon, ArcCentresFollowTheTurn)
{
    // Every point of the quarter arcs lies 10 mm from its centre.
    struct Case
    {
        double angle;
        double cx, cy;
    };
    // The centres are written at a tenth of their size and scaled by 10 below: +90 turns about (0,
    // 100) and -90 about (100, 0), both with radius 100.
    for (const Case& c : {Case{90, 0, 10}, Case{-90, 10, 0}})
    {
        std::vector<CMillimetersSize> points;
        ASSERT_EQ(GenerateArcPoints(0, 0, 100, 100, c.angle, points), 19);
        for (const CMillimetersSize& p : points)
            EXPECT_NEAR(std::hypot(p.GetWidth() - c.cx * 10, p.GetHeight() - c.cy * 10), 100, 1e-6) << c.angle;
    }
}

TEST(OutlinePolygon, SmallAnglesAreStraightAndOddArcsYieldNothing)
{
    // Angles below 10 degrees either way stay a straight line of two points, which makes 4
    // numbers. Exactly 10 already counts as an arc.
    for (double angle : {5.0, -9.9})
    {
        CEntity entity;
        entity.AddPoint(CMillimetersSize(0, 0), 0);
        entity.AddPoint(CMillimetersSize(10, 0), angle);
        CDoubleArray polygon;
        entity.GetPolygon(polygon);
        EXPECT_EQ(polygon.GetSize(), 4) << angle;
    }
    CEntity ten;
    ten.AddPoint(CMillimetersSize(0, 0), 0);
    ten.AddPoint(CMillimetersSize(10, 0), 10);
    CDoubleArray polygon;
    ten.GetPolygon(polygon);
    EXPECT_GT(polygon.GetSize(), 4);

    // Starts with three entries to show that a refused arc leaves the caller's vector as it was.
    std::vector<CMillimetersSize> points(3);
    EXPECT_EQ(GenerateArcPoints(0, 0, 10, 10, 0, points), 0);
    EXPECT_EQ(GenerateArcPoints(0, 0, 10, 10, 361, points), 0);
    EXPECT_EQ(GenerateArcPoints(5, 5, 5, 5, 90, points), 0);
    EXPECT_EQ(GenerateArcPoints(5, 5, 5, 5, 360, points), 0);
    EXPECT_EQ(points.size(), 3u);

    CEntity empty;
    // The polygon still holds the points of the previous entity, so this also shows that an empty
    // entity clears it.
    EXPECT_FALSE(empty.GetPolygon(polygon));
    EXPECT_EQ(polygon.GetSize(), 0);
}

TEST(OutlinePolygon, AnglesOnTheCircleRunClockwiseFromX)
{
    EXPECT_DOUBLE_EQ(AngleOnCircle(0, -5, 0, 0, 5), 90);
    EXPECT_DOUBLE_EQ(AngleOnCircle(0, 5, 0, 0, 5), 270);
    EXPECT_DOUBLE_EQ(AngleOnCircle(5, 0, 0, 0, 5), 0);
    EXPECT_DOUBLE_EQ(AngleOnCircle(-5, 0, 0, 0, 5), 180);
}

TEST(OutlinePolygon, ExtentCoversArcsBulgingPastTheirEnds)
{
    CEntity entity;
    entity.AddPoint(CMillimetersSize(0, 0), 0);
    entity.AddPoint(CMillimetersSize(20, 0), 180);
    // Taken from the two end points alone the height is 0; the semicircle over a 20 mm chord rises
    // by its radius of 10.
    EXPECT_DOUBLE_EQ(entity.GetExtentY(), 0);
    entity.UpdateExtentFromPolygon();
    EXPECT_NEAR(entity.GetExtentY(), 10, 1e-6);
}

}  // namespace outline_polygon_test

/*
 * Checks CPolygon on shapes whose corners and areas can be worked out by hand: point access,
 * copying, intersection and conversion to and from GpcPolygon. Square builds the inputs, and Area
 * measures a result whatever its starting corner or direction. Intersect yields one contour per
 * call, chosen by index, so the tests read its return value together with the polygon it fills.
 */
#include "kalvix/foundation/maths/polygon.h"

#include "platform/afx/exceptions.h"
#include "platform/gpc/gpc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace polygon_test {

namespace {

CPolygon Square(double x0, double y0, double x1, double y1)
{
    CPolygon p;
    p.AddPoint(x0, y0);
    p.AddPoint(x1, y0);
    p.AddPoint(x1, y1);
    p.AddPoint(x0, y1);
    return p;
}

// Sums the cross products of neighbouring corners, the last one wrapping to the first, and halves
// the total. For (2,1), (4,1), (4,3), (2,3) the terms -2 + 8 + 6 - 4 give 8, so the area is 4. The
// absolute value drops the winding direction; no points give 0.
double Area(const CPolygon& p)
{
    double twice = 0;
    const int n = p.GetPointCount();
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        twice += p.GetX(i) * p.GetY(j) - p.GetX(j) * p.GetY(i);
    }
    return std::fabs(twice) / 2;
}

TEST(Polygon, PointsAndCopies)
{
    CPolygon p = Square(0, 0, 2, 3);
    EXPECT_EQ(p.GetPointCount(), 4);
    EXPECT_EQ(p.GetX(2), 2.0);
    EXPECT_EQ(p.GetY(2), 3.0);
    EXPECT_EQ(p.GetX(4), 0.0);   // at the count
    EXPECT_EQ(p.GetY(100), 0.0);
    try {
        p.GetX(-1);
        ADD_FAILURE() << "a negative index must throw";
    } catch (CInvalidArgException* e) {
        e->Delete();
    }

    CPolygon copy(p);
    CPolygon assigned = Square(5, 5, 6, 6);
    assigned = p;
    // Self-assignment must keep the points; clearing p afterwards shows that both copies own
    // theirs.
    assigned = assigned;
    p.Clear();
    EXPECT_EQ(p.GetPointCount(), 0);
    EXPECT_EQ(copy.GetPointCount(), 4);
    EXPECT_EQ(assigned.GetPointCount(), 4);
    EXPECT_EQ(assigned.GetY(3), 3.0);
}

TEST(Polygon, IntersectionOfSquares)
{
    const CPolygon a = Square(0, 0, 4, 4);
    CPolygon overlap;
    ASSERT_TRUE(a.Intersect(Square(2, 1, 6, 3), overlap, 0));
    ASSERT_EQ(overlap.GetPointCount(), 4);
    EXPECT_DOUBLE_EQ(Area(overlap), 4.0);
    // The bounds start inverted so that the first corner replaces them. Comparing extents leaves
    // the corner order open.
    double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
    for (int i = 0; i < 4; ++i) {
        x0 = std::min(x0, overlap.GetX(i));
        x1 = std::max(x1, overlap.GetX(i));
        y0 = std::min(y0, overlap.GetY(i));
        y1 = std::max(y1, overlap.GetY(i));
    }
    EXPECT_EQ(x0, 2.0);
    EXPECT_EQ(x1, 4.0);
    EXPECT_EQ(y0, 1.0);
    EXPECT_EQ(y1, 3.0);
    // There is only contour 0.
    EXPECT_FALSE(a.Intersect(Square(2, 1, 6, 3), overlap, 1));
    EXPECT_EQ(overlap.GetPointCount(), 0);

    CPolygon none;
    EXPECT_FALSE(a.Intersect(Square(5, 5, 6, 6), none, 0));
    EXPECT_EQ(none.GetPointCount(), 0);
    EXPECT_FALSE(a.Intersect(CPolygon(), none, 0));
}

TEST(Polygon, WalkingContoursOfASplitIntersection)
{
    // A U shape cut by a bar across its arms: two separate pieces.
    CPolygon u;
    const double pts[][2] = {{0, 0}, {6, 0}, {6, 6}, {4, 6}, {4, 2}, {2, 2}, {2, 6}, {0, 6}};
    for (const auto& pt : pts)
        u.AddPoint(pt[0], pt[1]);
    const CPolygon bar = Square(-1, 3, 7, 5);
    CPolygon piece;
    double total = 0;
    int contours = 0;
    // The counter is also the contour index, so the walk ends at the first index without a piece.
    // Each arm gives 2 by 2, together 8.
    while (u.Intersect(bar, piece, contours)) {
        total += Area(piece);
        ++contours;
    }
    EXPECT_EQ(contours, 2);
    EXPECT_DOUBLE_EQ(total, 8.0);
}

TEST(Polygon, GpcConversion)
{
    GpcPolygon gpc{};
    PolygonToGpc(Square(0, 0, 1, 2), &gpc);
    ASSERT_EQ(gpc.num_contours, 1);
    EXPECT_EQ(gpc.hole, nullptr);
    ASSERT_EQ(gpc.contour[0].num_vertices, 4);
    EXPECT_EQ(gpc.contour[0].vertex[2].x, 1.0);
    EXPECT_EQ(gpc.contour[0].vertex[2].y, 2.0);

    // Starts with other points, so a leftover would show: y of point 3 would be 8, not 2.
    CPolygon back = Square(7, 7, 8, 8);
    PolygonFromGpcContour(back, &gpc, 0);
    EXPECT_EQ(back.GetPointCount(), 4);
    EXPECT_EQ(back.GetY(3), 2.0);
    for (int contour : {1, -1}) {
        PolygonFromGpcContour(back, &gpc, contour);
        EXPECT_EQ(back.GetPointCount(), 0) << contour;
    }
    GpcFreePolygon(&gpc);
}

}  // namespace

}  // namespace polygon_test

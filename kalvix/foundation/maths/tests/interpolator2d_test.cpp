/*
 * Tests the 2D interpolation from its parts upwards: lines, then single triangles, then whole
 * fields of measured points. A field needs its bounds before points are added, and a triangulation
 * before it is sampled at a point or over a grid. Many readings are taken from a plane, which
 * linear interpolation inside triangles must reproduce to rounding, so expected values need no
 * reference data. Border values come from nearby readings instead and are checked separately.
 */
#include "kalvix/foundation/maths/interpolator2d.h"
#include "kalvix/foundation/maths/unset.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace interpolator2d_test {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Runs Calculate so that the derived fields (valid, vertical, slope, intercept, length) are filled
// before a test reads them; the vertex values stay zero as only the geometry matters here.
CLine Calculated(double x1, double y1, double x2, double y2)
{
    CLine line(x1, y1, 0.0, x2, y2, 0.0);
    line.Calculate(TRUE);
    return line;
}

// Linear in x and y, so any triangle with vertex values from it has to return it exactly, however
// the points were joined.
double Plane(double x, double y)
{
    return 2 * x + 3 * y + 1;
}

TEST(Line, CalculationAndCrossing)
{
    const CLine same = Calculated(1, 1, 1, 1);
    // Both ends are the same point, which gives no direction and makes the line invalid.
    EXPECT_EQ(same.valid, 0);
    const CLine up = Calculated(2, 0, 2, 4);
    EXPECT_EQ(up.valid, 1);
    EXPECT_EQ(up.vertical, 1);
    // A vertical line reports slope 0, the same as a horizontal one, so the vertical flag has to
    // be consulted first.
    EXPECT_EQ(up.slope, 0.0);
    EXPECT_EQ(up.length, 4.0);
    const CLine diagonal = Calculated(0, 0, 4, 4);
    EXPECT_EQ(diagonal.slope, 1.0);
    EXPECT_EQ(diagonal.intercept, 0.0);

    // Crosses demands a point strictly inside both segments: a shared end or an end resting on the
    // other line does not count, which lets triangle sides meet at their vertices.
    struct Case {
        const char* name;
        CLine a, b;
        bool crosses;
    } cases[] = {
        {"X inside both", diagonal, Calculated(0, 4, 4, 0), true},
        {"touching at an end", diagonal, Calculated(4, 4, 6, 0), false},
        {"end on the other's middle", diagonal, Calculated(2, 2, 5, 0), false},
        {"parallel", diagonal, Calculated(0, 1, 4, 5), false},
        {"beyond the segment", diagonal, Calculated(5, 0, 6, 1), false},
        {"vertical through", diagonal, up, true},
        {"vertical beside", Calculated(0, 0, 1, 1), up, false},
        {"two verticals", up, Calculated(2, 1, 2, 6), false},
        {"invalid line", diagonal, same, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.Crosses(c.b), c.crosses) << c.name;
        // The answer must not depend on which line is asked.
        EXPECT_EQ(c.b.Crosses(c.a), c.crosses) << c.name;
    }

    double x = 0, y = 0;
    // y = x and y = 10 - x meet at (5, 5), beyond the end of both segments; unlike Crosses, this
    // extends the lines.
    ASSERT_TRUE(diagonal.GetIntersection(Calculated(10, 0, 11, -1), &x, &y));   // infinite lines
    EXPECT_DOUBLE_EQ(x, 5);
    EXPECT_DOUBLE_EQ(y, 5);
    ASSERT_TRUE(up.GetIntersection(diagonal, &x, &y));
    EXPECT_EQ(x, 2.0);
    EXPECT_EQ(y, 2.0);
    EXPECT_FALSE(diagonal.GetIntersection(Calculated(0, 1, 4, 5), &x, &y));

    EXPECT_TRUE(diagonal.ContainsPoint(3, 3));
    // On the extended line but past the end at (4, 4); the end itself belongs to the segment, as
    // the vertical case below shows.
    EXPECT_FALSE(diagonal.ContainsPoint(5, 5));
    EXPECT_TRUE(up.ContainsPoint(2, 4));
    EXPECT_FALSE(up.ContainsPoint(2.1, 1));
}

TEST(Line, AnglesListsAndEnds)
{
    // The angle is measured between the directions leading away from the shared end, whichever end
    // of each line that is. For "end meets start" the directions from (1, 0) are (-1, 0) and (1,
    // 1), giving 135 degrees.
    struct Case {
        const char* name;
        CLine a, b;
        BOOL shares;
        double angle;
    } cases[] = {
        {"same start, right angle", Calculated(0, 0, 1, 1), Calculated(0, 0, 1, -1), TRUE, kPi / 2},
        {"opposite ways", Calculated(0, 0, 1, 0), Calculated(0, 0, -1, 0), TRUE, kPi},
        {"same end, same way", Calculated(0, 0, 2, 0), Calculated(1, 0, 2, 0), TRUE, 0},
        {"vertical and 45", Calculated(0, 0, 0, 3), Calculated(2, 2, 0, 0), TRUE, kPi / 4},
        {"verticals apart", Calculated(0, 0, 0, 3), Calculated(0, 0, 0, -3), TRUE, kPi},
        {"end meets start", Calculated(0, 0, 1, 0), Calculated(1, 0, 2, 1), TRUE, 3 * kPi / 4},
        {"nothing shared", Calculated(0, 0, 1, 0), Calculated(5, 5, 6, 6), FALSE, 0},
    };
    for (const Case& c : cases) {
        // Starts at -1 so that the 0 expected for lines without a common end proves the output was
        // written.
        double angle = -1;
        EXPECT_EQ(CalculateLineAngle(c.a, c.b, &angle), c.shares) << c.name;
        EXPECT_NEAR(angle, c.angle, 1e-12) << c.name;
    }

    const std::vector<CLine> list = {Calculated(0, 0, 4, 0), Calculated(4, 0, 4, 4)};
    EXPECT_TRUE(Calculated(4, 4, 4, 0).IsIn(list));   // reversed
    EXPECT_FALSE(Calculated(0, 0, 4, 4).IsIn(list));
    // The line shares (0, 0) with the first of the list and rises 0.2 over 4, an angle of about
    // 0.05, below the limit of 0.1; a rise of 1 gives about 0.245.
    EXPECT_TRUE(Calculated(0, 0, 4, 0.2).HasNarrowAngleWith(list, 0.1));
    EXPECT_FALSE(Calculated(0, 0, 4, 1).HasNarrowAngleWith(list, 0.1));

    CLine copy;
    copy.SetStart(CLine(1, 2, 3, 4, 5, 6));
    // Takes the other line's start, value included, as this line's end, so that sides can be
    // chained into a triangle.
    copy.SetEndToStartOf(CLine(7, 8, 9, 0, 0, 0));
    EXPECT_EQ(copy.value1, 3.0);
    EXPECT_EQ(copy.x2, 7.0);
    EXPECT_EQ(copy.value2, 9.0);
    copy.SetStartToEndOf(CLine(0, 0, 0, 10, 11, 12));
    EXPECT_EQ(copy.y1, 11.0);
    EXPECT_EQ(copy.value1, 12.0);
}

TEST(Triangle, ContainmentAndLinearValues)
{
    // Vertex values follow the plane, so interpolation must reproduce it.
    CTriangle t(tagD2DPOINT{0, 0, Plane(0, 0)}, tagD2DPOINT{6, 0, Plane(6, 0)}, tagD2DPOINT{2, 5, Plane(2, 5)});
    t.Calculate();
    ASSERT_TRUE(t.IsValid());
    struct Case {
        double x, y;
        bool inside;
    } cases[] = {
        {2, 1, true}, {5, 0.5, true}, {0, 0, true}, {3, 0, true}, {1, 2.5, true},   // corners, sides
        {4, 4, false}, {-0.1, 0, false}, {6.1, 0, false}, {2, 5.01, false}, {3, -1, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(t.Contains(c.x, c.y), c.inside) << c.x << "," << c.y;
        double value = -1;
        // Interpolate has to succeed for exactly the points Contains accepts, sides and corners
        // included.
        EXPECT_EQ(t.Interpolate(c.x, c.y, &value), c.inside ? TRUE : FALSE);
        if (c.inside) {
            EXPECT_NEAR(value, Plane(c.x, c.y), 1e-9) << c.x << "," << c.y;
        }
    }

    // The vertex (6, 0) ends side1 and begins side2, so its value is stored twice and both copies
    // must change.
    t.SetVertexValue(6, 0, 100);
    EXPECT_EQ(t.side1.value2, 100.0);
    EXPECT_EQ(t.side2.value1, 100.0);
    double value = 0;
    ASSERT_TRUE(t.Interpolate(6, 0, &value));
    EXPECT_EQ(value, 100.0);

    // Three vertices on one vertical or horizontal line make no triangle.
    EXPECT_FALSE(CTriangle(tagD2DPOINT{1, 0, 0}, tagD2DPOINT{1, 2, 0}, tagD2DPOINT{1, 5, 0}).IsValid());
    EXPECT_FALSE(CTriangle(tagD2DPOINT{0, 3, 0}, tagD2DPOINT{1, 3, 0}, tagD2DPOINT{5, 3, 0}).IsValid());
}

// A regular 9 x 9 field of readings from the plane, already triangulated when each test starts.
class PlaneField : public ::testing::Test
{
protected:
    // Bounds 0..100 with measured points every 10 from 10 to 90.
    void SetUp() override
    {
        // The bounds come first because points added before them are dropped.
        m_field.SetBounds(0, 0, 100, 100);
        for (int i = 1; i <= 9; ++i)
            for (int k = 1; k <= 9; ++k)
                m_field.AddPoint(10.0 * i, 10.0 * k, Plane(10.0 * i, 10.0 * k));
        // A fatal failure here keeps the test body from running on a field without triangles.
        ASSERT_TRUE(m_field.Triangulate());
    }

    C2DInterpolator m_field;
};

TEST_F(PlaneField, InteriorFollowsThePlane)
{
    // Inside the measured area every triangle has measured vertices only.
    const double probes[][2] = {{45.3, 52.7}, {10, 10}, {90, 90}, {33.3, 66.6}, {15, 85}, {50, 50}};
    // One hint is carried from probe to probe while the positions jump across the field, so a
    // triangle left from an earlier probe must not spoil the next value.
    CTriangle hint;
    for (const auto& p : probes) {
        double value = -1;
        ASSERT_TRUE(m_field.Interpolate(p[0], p[1], &value, &hint, TRUE)) << p[0] << "," << p[1];
        EXPECT_NEAR(value, Plane(p[0], p[1]), 1e-9) << p[0] << "," << p[1];
    }
    // The whole rectangle is covered.
    for (double x = 0; x <= 100; x += 12.5)
        for (double y = 0; y <= 100; y += 12.5) {
            double value;
            // Only success is asked for, because towards the border the field follows estimated
            // values and not the plane.
            EXPECT_TRUE(m_field.Interpolate(x, y, &value, nullptr, FALSE)) << x << "," << y;
        }
    // No triangle holds a point that is not one of its vertices.
    for (int t = 0; t < m_field.GetTriangleCount(); ++t)
        for (int p = 0; p < m_field.GetPointCount(); ++p) {
            const tagD2DPOINT& point = m_field.GetPoint(p);
            const CTriangle& triangle = m_field.GetTriangle(t);
            // A negative FindVertex means the point is no corner of the triangle. Contains accepts
            // the sides too, so a point lying on a foreign side also fails.
            EXPECT_FALSE(triangle.FindVertex(point.x, point.y) < 0 && triangle.Contains(point.x, point.y));
        }
}

TEST_F(PlaneField, GridSamplingAndNewValues)
{
    // 20 cells over 100 are 5 wide, so the indexes 2 to 18 used below span 10 to 90, the measured
    // area.
    ASSERT_TRUE(m_field.InitGrid(0, 100, 20, 0, 100, 20));
    std::vector<double> values = m_field.InterpolateGrid();
    ASSERT_EQ(values.size(), 400u);
    // Cell (i, k) at x = 5i, y = 5k, column by column.
    for (int i = 2; i <= 18; ++i)
        for (int k = 2; k <= 18; ++k)
            EXPECT_NEAR(values[i * 20 + k], Plane(5.0 * i, 5.0 * k), 1e-9) << i << "," << k;

    // New readings without a new triangulation.
    for (int p = 0; p < m_field.GetPointCount(); ++p) {
        const tagD2DPOINT& point = m_field.GetPoint(p);
        // The new readings fall with x and ignore y, so values left from the old plane cannot pass
        // for them.
        m_field.SetPointValue(p, 100 - point.x);
    }
    // Indexes outside the stored points are ignored; the grid values below would show any damage.
    m_field.SetPointValue(-1, 5);
    m_field.SetPointValue(1000, 5);
    values = m_field.InterpolateGrid();
    ASSERT_EQ(values.size(), 400u);
    // Cell (7, 13) lies at x = 35, y = 65, so the value is 100 - 35 = 65.
    EXPECT_NEAR(values[7 * 20 + 13], 100 - 35.0, 1e-9);
    // Border points take the nearest readings, so the edge follows them too.
    EXPECT_NEAR(values[0 * 20 + 10], 100 - 10.0, 1e-9);

    // Other cells than the stored ones are sampled with a matching lookup.
    values = m_field.InterpolateGrid(0, 100, 4, 0, 100, 4);
    ASSERT_EQ(values.size(), 16u);
    // Cells are now 25 wide, so cell (2, 2) is at (50, 50).
    EXPECT_NEAR(values[2 * 4 + 2], 100 - 50.0, 1e-9);
}

TEST(Interpolator, EmptyAndCoincidentPointSets)
{
    C2DInterpolator empty;
    empty.SetBounds(0, 0, 50, 30);
    ASSERT_TRUE(empty.Triangulate());   // the border alone
    // Without readings the grid is still filled, with 0 in every cell.
    ASSERT_TRUE(empty.InitGrid(0, 50, 10, 0, 30, 10));
    std::vector<double> values = empty.InterpolateGrid();
    ASSERT_EQ(values.size(), 100u);
    for (size_t c = 0; c < values.size(); ++c)
        EXPECT_EQ(values[c], 0.0);

    C2DInterpolator same;
    same.SetBounds(0, 0, 50, 30);
    same.AddPoint(20, 10, 4);
    same.AddPoint(20, 10, 8);
    same.AddPoint(20, 10, kUnsetInvalid);   // no reading: left out of the mean
    same.Triangulate();
    // Points at one single spot give no slope, so the field is constant: the mean of the valid
    // readings, (4 + 8) / 2 = 6, at any position.
    EXPECT_TRUE(same.AllPointsCoincide());
    double value = 0;
    same.Interpolate(45, 25, &value, nullptr, FALSE);
    EXPECT_EQ(value, 6.0);
    values = same.InterpolateGrid(0, 50, 5, 0, 30, 5);
    ASSERT_EQ(values.size(), 25u);
    for (size_t c = 0; c < values.size(); ++c)
        EXPECT_EQ(values[c], 6.0);
}

TEST(Interpolator, BoundsAndStoredPoints)
{
    C2DInterpolator field;
    field.AddPoint(1, 1, 5);   // bounds not set yet
    EXPECT_EQ(field.GetPointCount(), 0);
    field.SetBounds(0, 0, 0, 10);   // x bounds both 0: still not set
    field.AddPoint(0, 1, 5);
    EXPECT_EQ(field.GetPointCount(), 0);
    // Unset arguments leave the earlier bounds alone, so the rectangle is now 0..10 in both
    // directions.
    field.SetBounds(kUnsetInvalid, kUnsetInvalid, 10, kUnsetInvalid);   // only the valid bound is taken
    field.AddPoint(10 + 5e-10, 10, 5);                // on the edge within 1e-9
    field.AddPoint(10.1, 5, 5);
    field.AddPoint(5, -0.1, 5);
    EXPECT_EQ(field.GetPointCount(), 1);
    // Reset forgets the bounds as well as the points, so the next point is refused again.
    field.Reset();
    field.AddPoint(5, 5, 5);
    EXPECT_EQ(field.GetPointCount(), 0);
}

TEST(Interpolator, BorderValuesFromNearestReadings)
{
    C2DInterpolator field;
    field.SetBounds(0, 0, 100, 100);
    // A reading at the very position asked for is returned as it is, since a weight of 1 /
    // distance does not exist at distance 0.
    field.AddPoint(0, 50, 7);   // on the border point (xmin, ymax - h/2)
    field.AddPoint(30, 0, 10);
    field.AddPoint(60, 0, 40);
    field.AddPoint(90, 90, 1000);
    double value = 0;
    ASSERT_TRUE(field.EstimateBoundaryValue(0, 50, &value));
    EXPECT_EQ(value, 7.0);
    // From (50, 0): 60,0 at 10 and 30,0 at 20; 20 is not below 1.5 x 10, so
    // only the nearest counts.
    ASSERT_TRUE(field.EstimateBoundaryValue(50, 0, &value));
    EXPECT_EQ(value, 40.0);
    // From (44, 0): distances 14 and 16 are both within 21.
    ASSERT_TRUE(field.EstimateBoundaryValue(44, 0, &value));
    // Weights are 1 / distance, which gives 24 here: nearer to 10 than the plain mean of 25.
    EXPECT_NEAR(value, (10.0 / 14 + 40.0 / 16) / (1.0 / 14 + 1.0 / 16), 1e-12);

    // A point without a reading takes no part.
    field.SetPointValue(2, kUnsetInvalid);
    // Index 2 was the reading at (60, 0). Without it (30, 0) is nearest at distance 20 and the
    // other readings lie beyond 30, so its 10 stands alone.
    ASSERT_TRUE(field.EstimateBoundaryValue(50, 0, &value));
    EXPECT_EQ(value, 10.0);

    C2DInterpolator none;
    none.SetBounds(0, 0, 10, 10);
    // With no reading at all there is nothing to estimate from, and the call reports that instead
    // of giving a value.
    EXPECT_FALSE(none.EstimateBoundaryValue(0, 0, &value));
}

TEST(Interpolator, FineBoundaryLayout)
{
    C2DInterpolator field;
    // Chosen before triangulating, because the layout decides which extra points enter the mesh.
    field.SetFineBoundary(1);
    field.SetBounds(0, 0, 200, 100);
    field.AddPoint(60, 30, 5);
    field.AddPoint(150, 70, 9);
    ASSERT_TRUE(field.Triangulate());
    // Vertices of the mesh include the inner points off the centre lines.
    bool innerFound = false;
    for (int t = 0; t < field.GetTriangleCount(); ++t)
        innerFound = innerFound || field.GetTriangle(t).FindVertex(100, 26) >= 0;
    EXPECT_TRUE(innerFound);
    double value = -1;
    ASSERT_TRUE(field.Interpolate(150, 70, &value, nullptr, FALSE));
    // A measured point is a vertex of the mesh and must return its own reading exactly, whatever
    // the added points around it.
    EXPECT_EQ(value, 9.0);
    for (double x = 0; x <= 200; x += 25)
        for (double y = 0; y <= 100; y += 25)
            EXPECT_TRUE(field.Interpolate(x, y, &value, nullptr, FALSE)) << x << "," << y;
}

}  // namespace

namespace {

TEST(Interpolator, RankingByDistance)
{
    const std::vector<tagD2DPOINT> list = {{0, 0, 0}, {5, 5, 0}, {3, 4, 0}, {1, 0, 0}, {5, 5, 0}};
    std::vector<int> indexes;
    std::vector<double> distances;
    // From (5, 5): the points at that very spot rank last unless asked for.
    C2DInterpolator::SortByDistance(5, 5, list, false, 0, indexes, distances);
    ASSERT_EQ(indexes.size(), 5u);
    // The order is (3, 4), (1, 0), (0, 0) at the roots of 5, 41 and 50, followed by the two
    // coincident points at DBL_MAX; distances are sorted along with the indexes.
    EXPECT_EQ(indexes[0], 2);
    EXPECT_DOUBLE_EQ(distances[0], std::sqrt(5.0));
    EXPECT_EQ(distances[3], DBL_MAX);
    EXPECT_EQ(distances[4], DBL_MAX);
    C2DInterpolator::SortByDistance(5, 5, list, true, 0, indexes, distances);
    EXPECT_EQ(distances[0], 0.0);
    EXPECT_EQ(distances[1], 0.0);
    // Equal distances may come in either order.
    EXPECT_TRUE((indexes[0] == 1 && indexes[1] == 4) || (indexes[0] == 4 && indexes[1] == 1));
    // Entries below `excluded` count as infinitely far.
    C2DInterpolator::SortByDistance(0, 0, list, true, 3, indexes, distances);
    // Indexes 0 to 2 are excluded although point 0 sits on the spot itself, so (1, 0) leads with
    // distance 1 and (5, 5) follows; from position 2 on there is only DBL_MAX.
    EXPECT_EQ(indexes[0], 3);
    EXPECT_EQ(distances[0], 1.0);
    EXPECT_EQ(distances[2], DBL_MAX);
}

}  // namespace

namespace {

TEST(Interpolator, ScatteredPointsCoverTheRectangleWithinTheirRange)
{
    // Fixed pseudo-random probe positions and readings.
    for (int fine = 0; fine <= 1; ++fine) {
        C2DInterpolator field;
        field.SetFineBoundary(fine);
        field.SetBounds(0, 0, 300, 200);
        // Seeded anew in each round, so both border layouts are tested with the same points and
        // readings.
        unsigned seed = 12345;
        auto next = [&seed]() {
            // Unsigned arithmetic wraps by definition, which keeps the sequence repeatable; the
            // result is taken from the upper bits and scaled to 0 up to but not including 1.
            seed = seed * 1103515245u + 12345u;
            return static_cast<double>((seed >> 8) % 10000) / 10000.0;
        };
        double lo = 1e300, hi = -1e300;
        for (int p = 0; p < 60; ++p) {
            const double value = 150 + 100 * next();
            // Positions stay at least 5 inside the rectangle, so no point is dropped for lying
            // outside the bounds.
            field.AddPoint(5 + 290 * next(), 5 + 190 * next(), value);
            lo = std::min(lo, value);
            hi = std::max(hi, value);
        }
        ASSERT_TRUE(field.Triangulate()) << fine;
        ASSERT_TRUE(field.InitGrid(0, 300, 60, 0, 200, 40)) << fine;
        const std::vector<double> values = field.InterpolateGrid();
        ASSERT_EQ(values.size(), 2400u);
        const int count = static_cast<int>(values.size());
        // Inside a triangle the field is a weighted mean of its vertices, and
        // border values are weighted means of readings: every cell lies
        // within the readings' range, and no cell is left without a value.
        for (int c = 0; c < count; ++c) {
            // Readings lie between 150 and 250, so a cell left at 0 would fail this bound; the
            // 1e-9 only allows for rounding in the weighted means.
            EXPECT_GE(values[c], lo - 1e-9) << fine << " cell " << c;
            EXPECT_LE(values[c], hi + 1e-9) << fine << " cell " << c;
        }
    }
}

}  // namespace

}  // namespace interpolator2d_test

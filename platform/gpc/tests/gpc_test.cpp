#include "platform/gpc/gpc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <utility>
#include <vector>

namespace gpc_test {

namespace {

using Contour = std::vector<std::pair<double, double>>;

// A polygon built from contours, its arrays from malloc as the clipper expects.
GpcPolygon MakePolygon(std::initializer_list<Contour> contours)
{
    GpcPolygon p{static_cast<int>(contours.size()), nullptr, nullptr};
    p.contour = static_cast<GpcVertexList*>(std::calloc(contours.size(), sizeof(GpcVertexList)));
    int c = 0;
    for (const Contour& contour : contours) {
        GpcVertexList& list = p.contour[c++];
        list.num_vertices = static_cast<int>(contour.size());
        list.vertex = static_cast<GpcVertex*>(std::malloc(sizeof(GpcVertex) * contour.size()));
        for (std::size_t v = 0; v < contour.size(); ++v)
            list.vertex[v] = GpcVertex{contour[v].first, contour[v].second};
    }
    return p;
}

Contour Square(double x0, double y0, double x1, double y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

double Area(const GpcVertexList& list)
{
    double twice = 0;
    for (int v = 0; v < list.num_vertices; ++v) {
        const GpcVertex& a = list.vertex[v];
        const GpcVertex& b = list.vertex[(v + 1) % list.num_vertices];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::fabs(twice) / 2;
}

struct Box
{
    double x0, y0, x1, y1;
};

Box Bounds(const GpcVertexList& list)
{
    Box b{1e300, 1e300, -1e300, -1e300};
    for (int v = 0; v < list.num_vertices; ++v) {
        b.x0 = std::min(b.x0, list.vertex[v].x);
        b.y0 = std::min(b.y0, list.vertex[v].y);
        b.x1 = std::max(b.x1, list.vertex[v].x);
        b.y1 = std::max(b.y1, list.vertex[v].y);
    }
    return b;
}

TEST(GpcClip, OverlapOfTwoSquaresIsOneOpenContour)
{
    GpcPolygon a = MakePolygon({Square(0, 0, 4, 4)});
    GpcPolygon b = MakePolygon({Contour{{2, 2}, {2, 6}, {6, 6}, {6, 2}}});   // other winding
    GpcPolygon r{};
    GpcClipPolygons(kGpcIntersection, &a, &b, &r);
    ASSERT_EQ(r.num_contours, 1);
    ASSERT_NE(r.hole, nullptr);
    EXPECT_EQ(r.hole[0], 0);
    ASSERT_EQ(r.contour[0].num_vertices, 4);   // no repeated closing vertex
    EXPECT_DOUBLE_EQ(Area(r.contour[0]), 4.0);
    const Box box = Bounds(r.contour[0]);
    EXPECT_EQ(box.x0, 2.0);
    EXPECT_EQ(box.y0, 2.0);
    EXPECT_EQ(box.x1, 4.0);
    EXPECT_EQ(box.y1, 4.0);
    GpcFreePolygon(&r);
    EXPECT_EQ(r.num_contours, 0);
    EXPECT_EQ(r.contour, nullptr);
    EXPECT_EQ(r.hole, nullptr);
    GpcFreePolygon(&a);
    GpcFreePolygon(&b);
}

TEST(GpcClip, EmptyResults)
{
    struct Case {
        const char* name;
        GpcPolygon subject, clip;
    } cases[] = {
        {"disjoint squares", MakePolygon({Square(0, 0, 1, 1)}), MakePolygon({Square(2, 2, 3, 3)})},
        {"touching at an edge", MakePolygon({Square(0, 0, 1, 1)}), MakePolygon({Square(1, 0, 2, 1)})},
        {"two-point contour", MakePolygon({Contour{{0, 0}, {4, 4}}}), MakePolygon({Square(0, 0, 4, 4)})},
        {"no contours", GpcPolygon{0, nullptr, nullptr}, MakePolygon({Square(0, 0, 4, 4)})},
        {"collinear points", MakePolygon({Contour{{0, 0}, {1, 1}, {2, 2}}}), MakePolygon({Square(0, 0, 4, 4)})},
    };
    for (Case& c : cases) {
        GpcPolygon r{5, nullptr, nullptr};
        GpcClipPolygons(kGpcIntersection, &c.subject, &c.clip, &r);
        EXPECT_EQ(r.num_contours, 0) << c.name;
        EXPECT_EQ(r.contour, nullptr) << c.name;
        EXPECT_EQ(r.hole, nullptr) << c.name;
        GpcFreePolygon(&c.subject);
        GpcFreePolygon(&c.clip);
    }
}

TEST(GpcClip, HolesAndSeparatePieces)
{
    // A frame (square with a square hole, by the even-odd rule) clipped by a
    // larger square keeps the hole.
    GpcPolygon frame = MakePolygon({Square(0, 0, 10, 10), Square(3, 3, 7, 7)});
    GpcPolygon big = MakePolygon({Square(-1, -1, 11, 11)});
    GpcPolygon r{};
    GpcClipPolygons(kGpcIntersection, &frame, &big, &r);
    ASSERT_EQ(r.num_contours, 2);
    EXPECT_EQ(r.hole[0], 0);
    EXPECT_EQ(r.hole[1], 1);
    EXPECT_DOUBLE_EQ(Area(r.contour[0]), 100.0);
    EXPECT_DOUBLE_EQ(Area(r.contour[1]), 16.0);
    GpcFreePolygon(&r);

    // A bar across the frame's middle meets it in two pieces.
    GpcPolygon bar = MakePolygon({Square(-1, 4, 11, 6)});
    GpcClipPolygons(kGpcIntersection, &frame, &bar, &r);
    ASSERT_EQ(r.num_contours, 2);
    EXPECT_EQ(r.hole[0], 0);
    EXPECT_EQ(r.hole[1], 0);
    EXPECT_DOUBLE_EQ(Area(r.contour[0]) + Area(r.contour[1]), 12.0);
    GpcFreePolygon(&r);
    GpcFreePolygon(&frame);
    GpcFreePolygon(&big);
    GpcFreePolygon(&bar);
}

}  // namespace

namespace {

TEST(GpcClip, SelfCrossingContoursFollowTheEvenOddRule)
{
    struct Case {
        const char* name;
        Contour contour;
        int pieces;
        double area;
    } cases[] = {
        // Two triangles meeting at (2, 2).
        {"bow-tie", {{0, 0}, {4, 4}, {4, 0}, {0, 4}}, 2, 8.0},
        // A band between two curves that cross once: two pieces.
        {"crossing band", {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {3, 1}, {2, 2.5}, {1, 3}, {0, 3}}, 2, 0},
        // A five-pointed star: the inner pentagon is covered twice, so it is
        // left out by the even-odd rule.
        {"star", {{0, 3}, {1.76, -2.43}, {-2.85, 0.93}, {2.85, 0.93}, {-1.76, -2.43}}, 5, 0},
    };
    GpcPolygon big = MakePolygon({Square(-10, -10, 10, 10)});
    for (Case& c : cases) {
        GpcPolygon subject = MakePolygon({c.contour});
        GpcPolygon r{};
        GpcClipPolygons(kGpcIntersection, &subject, &big, &r);
        int outers = 0;
        double area = 0;
        for (int k = 0; k < r.num_contours; ++k) {
            outers += r.hole[k] == 0;
            area += r.hole[k] ? -Area(r.contour[k]) : Area(r.contour[k]);
        }
        EXPECT_EQ(outers, c.pieces) << c.name;
        if (c.area > 0)
            EXPECT_NEAR(area, c.area, 1e-9) << c.name;
        else
            EXPECT_GT(area, 0.0) << c.name;
        GpcFreePolygon(&r);
        GpcFreePolygon(&subject);
    }
    GpcFreePolygon(&big);
}

}  // namespace

}  // namespace gpc_test

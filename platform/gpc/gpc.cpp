#include "platform/gpc/gpc.h"

// Boost.Geometry's envelope code trips GCC's flow analysis once inlined here.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#define BOOST_ALLOW_DEPRECATED_HEADERS
#include <boost/geometry/algorithms/area.hpp>
#include <boost/geometry/algorithms/correct.hpp>
#include <boost/geometry/algorithms/intersection.hpp>
#include <boost/geometry/algorithms/is_valid.hpp>
#include <boost/geometry/algorithms/sym_difference.hpp>
#include <boost/geometry/geometries/multi_polygon.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <utility>
#include <vector>

namespace bg = boost::geometry;

namespace {

using Point = bg::model::d2::point_xy<double>;
// Clockwise, open rings: no closing vertex, matching the contour layout.
using Polygon = bg::model::polygon<Point, true, false>;
using MultiPolygon = bg::model::multi_polygon<Polygon>;

using Vertex = std::pair<double, double>;

double Cross(double ax, double ay, double bx, double by)
{
    return ax * by - ay * bx;
}

// Splits a contour that crosses itself into simple loops: every crossing
// point is inserted into both segments, then the walk round the contour is
// cut wherever it comes back to a point it has already passed. The loops
// combined by the even-odd rule cover what the contour does by that rule.
std::vector<std::vector<Vertex>> SimpleLoops(const std::vector<Vertex>& points)
{
    const std::size_t m = points.size();
    std::vector<std::vector<std::pair<double, Vertex>>> inserted(m);
    for (std::size_t i = 0; i < m; ++i) {
        const Vertex& p = points[i];
        const Vertex& p2 = points[(i + 1) % m];
        const double rx = p2.first - p.first, ry = p2.second - p.second;
        for (std::size_t j = i + 1; j < m; ++j) {
            if (j == i + 1 || (i == 0 && j == m - 1))
                continue;   // neighbouring segments share an end
            const Vertex& q = points[j];
            const Vertex& q2 = points[(j + 1) % m];
            const double sx = q2.first - q.first, sy = q2.second - q.second;
            const double d = Cross(rx, ry, sx, sy);
            if (d == 0.0)
                continue;
            const double qpx = q.first - p.first, qpy = q.second - p.second;
            const double t = Cross(qpx, qpy, sx, sy) / d;
            const double u = Cross(qpx, qpy, rx, ry) / d;
            if (t <= 0.0 || t >= 1.0 || u <= 0.0 || u >= 1.0)
                continue;
            const Vertex x(p.first + t * rx, p.second + t * ry);
            inserted[i].emplace_back(t, x);
            inserted[j].emplace_back(u, x);
        }
    }
    std::vector<Vertex> walk;
    for (std::size_t i = 0; i < m; ++i) {
        walk.push_back(points[i]);
        std::sort(inserted[i].begin(), inserted[i].end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& entry : inserted[i])
            walk.push_back(entry.second);
    }

    std::vector<std::vector<Vertex>> loops;
    std::vector<Vertex> stack;
    for (const Vertex& v : walk) {
        const auto seen = std::find(stack.begin(), stack.end(), v);
        if (seen == stack.end()) {
            stack.push_back(v);
            continue;
        }
        loops.emplace_back(seen, stack.end());
        stack.erase(seen + 1, stack.end());
    }
    loops.push_back(stack);
    return loops;
}

void AddLoop(const std::vector<Vertex>& loop, MultiPolygon& region)
{
    if (loop.size() < 3)
        return;
    Polygon ring;
    for (const Vertex& v : loop)
        ring.outer().push_back(Point(v.first, v.second));
    bg::correct(ring);
    if (bg::area(ring) == 0.0)
        return;
    MultiPolygon combined;
    bg::sym_difference(region, ring, combined);
    region = std::move(combined);
}

// The region of a polygon: its contours combined by the even-odd rule.
MultiPolygon ToRegion(const GpcPolygon* polygon)
{
    MultiPolygon region;
    if (!polygon || polygon->num_contours <= 0 || !polygon->contour)
        return region;
    for (int c = 0; c < polygon->num_contours; ++c) {
        const GpcVertexList& list = polygon->contour[c];
        if (list.num_vertices < 3 || !list.vertex)
            continue;
        std::vector<Vertex> points;
        points.reserve(static_cast<std::size_t>(list.num_vertices));
        for (int v = 0; v < list.num_vertices; ++v)
            if (points.empty() || points.back() != Vertex(list.vertex[v].x, list.vertex[v].y))
                points.emplace_back(list.vertex[v].x, list.vertex[v].y);
        while (points.size() > 1 && points.back() == points.front())
            points.pop_back();   // an explicitly closed contour

        Polygon ring;
        for (const Vertex& v : points)
            ring.outer().push_back(Point(v.first, v.second));
        bg::correct(ring);
        if (bg::is_valid(ring)) {
            AddLoop(points, region);
            continue;
        }
        for (const std::vector<Vertex>& loop : SimpleLoops(points))
            AddLoop(loop, region);
    }
    return region;
}

bool CopyRing(const Polygon::ring_type& ring, GpcVertexList& list)
{
    list.num_vertices = static_cast<int>(ring.size());
    list.vertex = static_cast<GpcVertex*>(std::malloc(sizeof(GpcVertex) * (ring.size() ? ring.size() : 1)));
    if (!list.vertex) {
        list.num_vertices = 0;
        return false;
    }
    for (std::size_t v = 0; v < ring.size(); ++v)
        list.vertex[v] = GpcVertex{bg::get<0>(ring[v]), bg::get<1>(ring[v])};
    return true;
}

void FromRegion(const MultiPolygon& region, GpcPolygon* result)
{
    int contours = 0;
    for (const Polygon& piece : region)
        contours += 1 + static_cast<int>(piece.inners().size());
    if (contours == 0)
        return;
    result->contour = static_cast<GpcVertexList*>(std::calloc(contours, sizeof(GpcVertexList)));
    result->hole = static_cast<int*>(std::calloc(contours, sizeof(int)));
    if (!result->contour || !result->hole) {
        GpcFreePolygon(result);
        return;
    }
    result->num_contours = contours;
    int c = 0;
    bool copied = true;
    for (const Polygon& piece : region) {
        result->hole[c] = 0;
        copied = copied && CopyRing(piece.outer(), result->contour[c++]);
        for (const auto& inner : piece.inners()) {
            result->hole[c] = 1;
            copied = copied && CopyRing(inner, result->contour[c++]);
        }
    }
    if (!copied)
        GpcFreePolygon(result);
}

}  // namespace

void GpcClipPolygons(GpcOperation op, const GpcPolygon* subject, const GpcPolygon* clip,
                     GpcPolygon* result)
{
    if (!result)
        return;
    result->num_contours = 0;
    result->hole = nullptr;
    result->contour = nullptr;
    if (op != kGpcIntersection)
        return;
    try {
        const MultiPolygon a = ToRegion(subject);
        const MultiPolygon b = ToRegion(clip);
        if (a.empty() || b.empty())
            return;
        MultiPolygon overlap;
        bg::intersection(a, b, overlap);
        FromRegion(overlap, result);
    } catch (const std::exception&) {
        // Input the clipper cannot handle (for instance a contour crossing
        // itself) gives an empty result rather than a partial one.
        GpcFreePolygon(result);
    }
}

void GpcFreePolygon(GpcPolygon* polygon)
{
    if (!polygon)
        return;
    if (polygon->contour)
        for (int c = 0; c < polygon->num_contours; ++c)
            std::free(polygon->contour[c].vertex);
    std::free(polygon->contour);
    std::free(polygon->hole);
    polygon->num_contours = 0;
    polygon->contour = nullptr;
    polygon->hole = nullptr;
}

#include "platform/gpc/gpc.h"

#define BOOST_ALLOW_DEPRECATED_HEADERS
#include <boost/geometry/algorithms/area.hpp>
#include <boost/geometry/algorithms/correct.hpp>
#include <boost/geometry/algorithms/intersection.hpp>
#include <boost/geometry/algorithms/sym_difference.hpp>
#include <boost/geometry/geometries/multi_polygon.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

#include <cstdlib>
#include <exception>

namespace bg = boost::geometry;

namespace {

using Point = bg::model::d2::point_xy<double>;
// Clockwise, open rings: no closing vertex, matching the contour layout.
using Polygon = bg::model::polygon<Point, true, false>;
using MultiPolygon = bg::model::multi_polygon<Polygon>;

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
        Polygon ring;
        for (int v = 0; v < list.num_vertices; ++v)
            ring.outer().push_back(Point(list.vertex[v].x, list.vertex[v].y));
        bg::correct(ring);
        if (bg::area(ring) == 0.0)
            continue;
        MultiPolygon combined;
        bg::sym_difference(region, ring, combined);
        region = std::move(combined);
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

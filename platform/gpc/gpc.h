#pragma once
// The polygon clipper the maths library calls on: polygons made of contours
// (each a vertex list, optionally flagged as a hole) and their intersection.
// The clipping itself is done with Boost.Geometry inside gpc.cpp.
//
// Memory: every array of a polygon comes from the C allocator (malloc), both
// for polygons the caller builds and for results; GpcFreePolygon releases
// them with free.

struct GpcVertex
{
    double x;
    double y;
};

struct GpcVertexList
{
    int num_vertices;
    GpcVertex* vertex;
};

struct GpcPolygon
{
    int num_contours;
    int* hole;                 // optional: one flag per contour, null when absent
    GpcVertexList* contour;
};

enum GpcOperation
{
    kGpcIntersection = 1,
};

// result receives subject op clip. The contours of an input are combined by
// the even-odd rule (a contour inside another cuts a hole), whatever their
// hole flags say. Contours of fewer than three vertices are ignored. The
// result holds one outer contour (hole flag 0) per separate piece, followed
// by that piece's holes (flag 1); an empty result has no contours and null
// arrays. Contours are open: the first vertex is not repeated at the end.
void GpcClipPolygons(GpcOperation op, const GpcPolygon* subject, const GpcPolygon* clip,
                     GpcPolygon* result);

// Frees the arrays of a polygon and leaves it empty.
void GpcFreePolygon(GpcPolygon* polygon);

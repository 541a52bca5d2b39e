// Plain polygons from the outlines of the board model for the board
// windows: IDF arcs as straight segments (a positive included angle turns
// counter-clockwise from the first point to the second), convexity and
// orientation of point lists, and the component names the windows build
// (part number, "$", reference designator). Millimetres and degrees.
#pragma once

#include "platform/afx/afxstring.h"
#include "platform/afx/types.h"

#include <vector>

class CEntity;

class CGPCBUtils
{
public:
    CGPCBUtils() = default;
    virtual ~CGPCBUtils() = default;

    // The entity's main points with its arcs as segments, as x, y pairs in
    // xy; the number of points read. needsTessellation (when given) is 1
    // for an outline with arcs or that is not convex.
    int BuildOutline(const CEntity& entity, std::vector<double>& xy, int* needsTessellation) const;
    // The points inside one arc, appended as x, y pairs; the steps (0 for
    // no arc: an angle of 0 or above 360 degrees).
    static int AppendArcPoints(double x1, double y1, double x2, double y2, double angle, std::vector<double>& xy);
    // The angle of a point about a centre, 0 to 360, clockwise from +x.
    static double AngleOfPoint(double x, double y, double cx, double cy, double radius);
    // x, y pairs: 0 under 3 points or all collinear, -1 with turns of both
    // senses, else 1.
    static int IsConvex(const std::vector<double>& xy);
    // x, y pairs: -1 mostly counter-clockwise turns, 1 mostly clockwise,
    // else 0.
    static int Orientation(const std::vector<double>& xy);
    static void ColourToRGBA(COLORREF colour, float rgba[4]);
    static CString JoinName(const CString& a, const CString& b) { return a + "$" + b; }
    // The text after the first "$" (the whole name without one).
    static CString LabelTextOf(const CString& name);
    // The text before the first "$", a leading "Comp " removed.
    static CString PartNumberOf(const CString& name);
};

// Plain polygons from the outlines of the board model for the board
// windows: IDF arcs as straight segments (a positive included angle turns
// counter-clockwise from the first point to the second), convexity and
// orientation of point lists, and the component names the windows build
// (part number, "$", reference designator). Millimetres and degrees.
#pragma once

#include "platform/afx/afxstring.h"
#include "platform/afx/types.h"

#include <memory>
#include <vector>

class CEntity;
class CScene3D;
class CScene3DTessellator;
struct SScene3DNode;

class CGPCBUtils
{
public:
    CGPCBUtils();
    virtual ~CGPCBUtils();
    CGPCBUtils(const CGPCBUtils&) = delete;
    CGPCBUtils& operator=(const CGPCBUtils&) = delete;

    // The entity's main points with its arcs as segments, as x, y pairs in
    // xy; the number of points read. needsTessellation (when given) is 1
    // for an outline with arcs or that is not convex. With traceBoundary
    // the points become the outline's boundary, closed.
    int BuildOutline(const CEntity& entity, std::vector<double>& xy, int* needsTessellation) const
    {
        return BuildOutline(entity, xy, FALSE, needsTessellation);
    }
    int BuildOutline(const CEntity& entity, std::vector<double>& xy, BOOL traceBoundary, int* needsTessellation) const;
    // The boundary of a polygon (x, y pairs) under the odd winding rule:
    // the last contour the tessellator reports; empty without one.
    std::vector<double> TraceBoundary(const std::vector<double>& xy) const;
    // The direct children of the group whose names have the part number
    // of the text (case-sensitive).
    static std::vector<SScene3DNode*> FindGroupsByPartNumber(const CScene3D& scene, const CString& text,
                                                             SScene3DNode* group);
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
    CScene3DTessellator* GetTessellator() const { return m_tessellator.get(); }

private:
    std::unique_ptr<CScene3DTessellator> m_tessellator;
};

// A polygon as two parallel growable arrays of x and y coordinates, with its
// intersection with another polygon computed by the polygon clipper.
#pragma once

#include "kalvix/foundation/maths/double_array.h"

struct GpcPolygon;

class CPolygon
{
public:
    CPolygon();
    CPolygon(const CPolygon& other);
    CPolygon& operator=(const CPolygon& other);
    virtual ~CPolygon() = default;

    void AddPoint(double x, double y);
    void Clear();
    // The smaller of the two array sizes.
    int GetPointCount() const;
    // 0.0 at or beyond the point count; a negative index throws
    // CInvalidArgException.
    double GetX(int i) const;
    double GetY(int i) const;

    // True when contour number `contour` of the intersection of this polygon
    // with other has at least one point; result then holds that contour.
    // Callers walk contour = 0, 1, 2, ... until the answer is false.
    bool Intersect(const CPolygon& other, CPolygon& result, int contour) const;

private:
    CDoubleArray m_x;
    CDoubleArray m_y;
};

// One contour, no hole flags; the arrays come from malloc because the clipper
// releases them with free.
void PolygonToGpc(const CPolygon& polygon, GpcPolygon* gpc);
// Clears the polygon and, when the contour exists, appends its vertices.
void PolygonFromGpcContour(CPolygon& polygon, const GpcPolygon* gpc, int contour);

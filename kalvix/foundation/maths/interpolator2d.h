// Scattered-point interpolation over a rectangle: measured points (x, y,
// value) plus synthetic border points are joined into triangles by a greedy
// nearest-neighbour construction, the field is linear inside each triangle,
// the border values are estimated from the nearest measured points, and the
// field can be sampled on a regular grid. The probe map editor paints the
// sampled grid as a colour map.
#pragma once

#include "platform/afx/object.h"

#include <vector>

struct tagD2DPOINT
{
    double x;
    double y;
    double value;
};

// A segment whose end points carry values, with its slope form.
class CLine : public CObject
{
public:
    CLine() = default;
    CLine(double ax1, double ay1, double avalue1, double ax2, double ay2, double avalue2);
    CLine(const CLine& other) = default;
    CLine& operator=(const CLine& other) = default;

    // Fills vertical, slope, intercept, length and valid; nothing when the
    // line is valid and force is FALSE. Coincident or invalid end points
    // leave the line invalid.
    void Calculate(BOOL force = FALSE);
    double GetLength();

    // A proper crossing inside both segments (touching at an end is none).
    bool Crosses(const CLine& other) const;
    // Where the infinite lines meet; false for parallel or invalid lines.
    BOOL GetIntersection(const CLine& other, double* x, double* y) const;

    bool SameStart(const CLine& other) const;
    bool SameEnd(const CLine& other) const;
    bool StartIsEndOf(const CLine& other) const;   // this start equals the other's end
    // The list holds this segment in either direction.
    bool IsIn(const std::vector<CLine>& lines) const;
    // Some listed line shares an end point with this one at an angle below limit.
    bool HasNarrowAngleWith(const std::vector<CLine>& lines, double limit) const;
    bool IsInBox(double x, double y) const;
    bool ContainsPoint(double x, double y) const;

    void SetStart(const CLine& other);           // this start = other's start
    void SetStartToEndOf(const CLine& other);    // this start = other's end
    void SetEndToStartOf(const CLine& other);    // this end = other's start

    double x1 = 0.0;
    double y1 = 0.0;
    double value1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
    double value2 = 0.0;
    int valid = 0;
    int vertical = 0;
    double slope = 0.0;
    double intercept = 0.0;
    double length = 0.0;
};

// The angle (radians) between two lines that share an end point; FALSE when
// they share none.
BOOL CalculateLineAngle(const CLine& a, const CLine& b, double* angle);

// Sides V1 -> V2, V2 -> V3, V3 -> V1; each vertex value is held by the side
// leaving it and the side arriving at it.
class CTriangle : public CObject
{
public:
    CTriangle() = default;
    CTriangle(const tagD2DPOINT& v1, const tagD2DPOINT& v2, const tagD2DPOINT& v3);
    CTriangle(const CTriangle& other) = default;
    CTriangle& operator=(const CTriangle& other) = default;

    void Calculate();
    // The vertex x are not all equal and the vertex y are not all equal.
    bool IsValid() const;
    // 0, 1 or 2 for V1, V2, V3 at (x, y); -1 when none.
    int FindVertex(double x, double y) const;
    bool IsOnSide(double x, double y) const;
    // Inside or on a side.
    bool Contains(double x, double y) const;
    bool ContainsTowards(double x, double y, bool towardsMaximum) const;
    // Linear interpolation of the vertex values; FALSE outside.
    BOOL Interpolate(double x, double y, double* value) const;
    void SetVertexValue(double x, double y, double value);
    tagD2DPOINT GetVertex(int i) const;
    double GetMinX() const;
    double GetMaxX() const;
    double GetMinY() const;

    CLine side1;
    CLine side2;
    CLine side3;
};

class C2DInterpolator : public CObject
{
public:
    C2DInterpolator();
    ~C2DInterpolator() override;
    C2DInterpolator(const C2DInterpolator&) = delete;
    C2DInterpolator& operator=(const C2DInterpolator&) = delete;

    // Empties points, triangles and grid; keeps the boundary layout choice.
    void Reset();
    // 1: twenty border points (four inside); 0: eight.
    void SetFineBoundary(int fine);
    // Each bound is taken only when it is a valid value.
    void SetBounds(double xmin, double ymin, double xmax, double ymax);
    // Dropped when outside the bounds or while the bounds are not set.
    void AddPoint(double x, double y, double value);
    bool IsInBounds(double x, double y) const;
    // Changes a stored value and the matching vertex of every triangle.
    void SetPointValue(int index, double value);
    BOOL Triangulate();
    // Builds the cell-to-triangle lookup for nx x ny cells over x0..x1,
    // y0..y1 and keeps the parameters for InterpolateGrid.
    BOOL InitGrid(double x0, double x1, int nx, double y0, double y1, int ny);
    // The field at every cell, column by column (index i * ny + k); empty
    // when nothing can be sampled.
    std::vector<double> InterpolateGrid();
    std::vector<double> InterpolateGrid(double x0, double x1, int nx, double y0, double y1, int ny);
    // The value at one point; hint, when given, receives the triangle used,
    // and with useHint set is tried first.
    BOOL Interpolate(double x, double y, double* value, CTriangle* hint, BOOL useHint);

    // The mean of the valid stored values, 0 when there is none.
    double GetMeanValue() const;
    int GetPointCount() const { return static_cast<int>(m_points.size()); }
    const tagD2DPOINT& GetPoint(int i) const { return m_points[i]; }
    int GetTriangleCount() const { return static_cast<int>(m_triangles.size()); }
    const CTriangle& GetTriangle(int i) const { return m_triangles[i]; }
    bool AllPointsCoincide() const { return m_allCoincide != 0; }

    // Ranks list by distance from (x, y): entries below excluded count as
    // infinitely far, an entry exactly at (x, y) as 0 with coincidentZero set
    // and as infinitely far without. indexes and distances come back sorted.
    static void SortByDistance(double x, double y, const std::vector<tagD2DPOINT>& list, bool coincidentZero,
                               int excluded, std::vector<int>& indexes, std::vector<double>& distances);
    // The border value at (x, y) from the nearest stored points; false when
    // there is none.
    bool EstimateBoundaryValue(double x, double y, double* value) const;
    void UpdateBoundaryValues();
    BOOL BuildGridLookup(double x0, double x1, int nx, double y0, double y1, int ny);

private:
    std::vector<tagD2DPOINT> BoundaryPoints() const;
    void FreeGridLookup();

    double m_xmin = 0.0;
    double m_ymin = 0.0;
    double m_xmax = 0.0;
    double m_ymax = 0.0;
    std::vector<tagD2DPOINT> m_points;
    std::vector<CTriangle> m_triangles;
    int m_fineBoundary = 0;
    std::vector<int> m_gridLookup;   // empty when absent
    // The cells the lookup was built for.
    double m_lookupX0 = 0.0, m_lookupX1 = 0.0, m_lookupY0 = 0.0, m_lookupY1 = 0.0;
    int m_lookupNx = 0, m_lookupNy = 0;
    double m_gridX0 = 0.0;
    double m_gridX1 = 0.0;
    int m_gridNx = 0;
    double m_gridY0 = 0.0;
    double m_gridY1 = 0.0;
    int m_gridNy = 0;
    int m_allCoincide = 0;
};

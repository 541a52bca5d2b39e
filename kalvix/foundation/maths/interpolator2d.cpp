#include "kalvix/foundation/maths/interpolator2d.h"

#include "kalvix/foundation/maths/line_fit.h"
#include "kalvix/foundation/maths/maths_internal.h"
#include "kalvix/foundation/maths/numeric_utils.h"

#include <cfloat>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kFanMinimum = 0.3490658503988659;    // 20 degrees
constexpr double kFanMaximum = 2.0943951023931953;    // 120 degrees
constexpr double kNarrowPass2 = 0.17453292519943295;  // 10 degrees
constexpr double kNarrowPass3 = 0.08726646259971647;  // 5 degrees

bool SamePoint(double ax, double ay, double bx, double by)
{
    return Equal(ax, bx) && Equal(ay, by);
}

double Min(double a, double b)
{
    return a < b ? a : b;
}

double Max(double a, double b)
{
    return a > b ? a : b;
}

double Distance(double ax, double ay, double bx, double by)
{
    return std::sqrt((ax - bx) * (ax - bx) + (ay - by) * (ay - by));
}

// Three vertices on one straight line enclose nothing: such a "triangle"
// would claim the points of its sides and then fail to interpolate them.
bool Collinear(const CTriangle& t)
{
    const tagD2DPOINT a = t.GetVertex(0);
    const tagD2DPOINT b = t.GetVertex(1);
    const tagD2DPOINT c = t.GetVertex(2);
    const double cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    const double scale = Distance(a.x, a.y, b.x, b.y) * Distance(a.x, a.y, c.x, c.y);
    return std::fabs(cross) <= 1e-9 * (scale > 1.0 ? scale : 1.0);
}

CLine LineBetween(const tagD2DPOINT& a, const tagD2DPOINT& b)
{
    CLine line(a.x, a.y, a.value, b.x, b.y, b.value);
    line.Calculate(TRUE);
    return line;
}

}  // namespace

// ---------------------------------------------------------------------------
// CLine

CLine::CLine(double ax1, double ay1, double avalue1, double ax2, double ay2, double avalue2)
    : x1(ax1), y1(ay1), value1(avalue1), x2(ax2), y2(ay2), value2(avalue2)
{
}

void CLine::Calculate(BOOL force)
{
    if (valid && !force)
        return;
    vertical = 0;
    slope = 0.0;
    intercept = 0.0;
    valid = 0;
    double m = 0.0;
    if (ComputeSlope(x1, y1, x2, y2, &m) != kMathOk)
        return;
    if (IsUnboundedValue(m)) {
        vertical = 1;
    } else {
        slope = m;
        intercept = y1 - slope * x1;
    }
    length = std::sqrt((y1 - y2) * (y1 - y2) + (x1 - x2) * (x1 - x2));
    valid = 1;
}

double CLine::GetLength()
{
    if (length == 0.0)
        length = std::sqrt((y1 - y2) * (y1 - y2) + (x1 - x2) * (x1 - x2));
    return length;
}

bool CLine::Crosses(const CLine& other) const
{
    if (!valid || !other.valid || (vertical && other.vertical))
        return false;
    if (!vertical && !other.vertical) {
        if (Equal(slope, other.slope))
            return false;
        const double x = (other.intercept - intercept) / (slope - other.slope);
        return IsGreaterDouble(x, Min(x1, x2)) && IsLessDouble(x, Max(x1, x2))
            && IsGreaterDouble(x, Min(other.x1, other.x2)) && IsLessDouble(x, Max(other.x1, other.x2));
    }
    const CLine& upright = vertical ? *this : other;
    const CLine& sloped = vertical ? other : *this;
    const double x = upright.x1;
    const double y = sloped.slope * x + sloped.intercept;
    return IsGreaterDouble(x, Min(sloped.x1, sloped.x2)) && IsLessDouble(x, Max(sloped.x1, sloped.x2))
        && IsGreaterDouble(y, Min(upright.y1, upright.y2)) && IsLessDouble(y, Max(upright.y1, upright.y2));
}

BOOL CLine::GetIntersection(const CLine& other, double* x, double* y) const
{
    if (!valid || !other.valid || (vertical && other.vertical))
        return FALSE;
    if (!vertical && !other.vertical) {
        if (Equal(slope, other.slope))
            return FALSE;
        const double ix = (other.intercept - intercept) / (slope - other.slope);
        *x = ix;
        *y = ix * slope + intercept;
        return TRUE;
    }
    const CLine& upright = vertical ? *this : other;
    const CLine& sloped = vertical ? other : *this;
    *x = upright.x1;
    *y = sloped.slope * upright.x1 + sloped.intercept;
    return TRUE;
}

bool CLine::SameStart(const CLine& other) const
{
    return SamePoint(x1, y1, other.x1, other.y1);
}

bool CLine::SameEnd(const CLine& other) const
{
    return SamePoint(x2, y2, other.x2, other.y2);
}

bool CLine::StartIsEndOf(const CLine& other) const
{
    return SamePoint(x1, y1, other.x2, other.y2);
}

bool CLine::IsIn(const std::vector<CLine>& lines) const
{
    for (const CLine& line : lines)
        if ((line.SameStart(*this) && line.SameEnd(*this)) || (line.StartIsEndOf(*this) && StartIsEndOf(line)))
            return true;
    return false;
}

bool CLine::HasNarrowAngleWith(const std::vector<CLine>& lines, double limit) const
{
    for (const CLine& line : lines) {
        double angle = 0.0;
        if (CalculateLineAngle(*this, line, &angle) && limit > std::fabs(angle))
            return true;
    }
    return false;
}

bool CLine::IsInBox(double x, double y) const
{
    return IsGreaterOrEqualDouble(x, Min(x1, x2)) && IsLessOrEqualDouble(x, Max(x1, x2))
        && IsGreaterOrEqualDouble(y, Min(y1, y2)) && IsLessOrEqualDouble(y, Max(y1, y2));
}

bool CLine::ContainsPoint(double x, double y) const
{
    if (!valid || !IsInBox(x, y))
        return false;
    return vertical ? Equal(x1, x) : Equal(slope * x + intercept, y);
}

void CLine::SetStart(const CLine& other)
{
    x1 = other.x1;
    y1 = other.y1;
    value1 = other.value1;
}

void CLine::SetStartToEndOf(const CLine& other)
{
    x1 = other.x2;
    y1 = other.y2;
    value1 = other.value2;
}

void CLine::SetEndToStartOf(const CLine& other)
{
    x2 = other.x1;
    y2 = other.y1;
    value2 = other.value1;
}

BOOL CalculateLineAngle(const CLine& a, const CLine& b, double* angle)
{
    if (!angle)
        return FALSE;
    *angle = 0.0;
    // The shared point, and for each line the end away from it.
    double sx, sy, ax, ay, bx, by;
    if (a.SameStart(b)) {
        sx = a.x1, sy = a.y1, ax = a.x2, ay = a.y2, bx = b.x2, by = b.y2;
    } else if (a.SameEnd(b)) {
        sx = a.x2, sy = a.y2, ax = a.x1, ay = a.y1, bx = b.x1, by = b.y1;
    } else if (a.StartIsEndOf(b)) {
        sx = a.x1, sy = a.y1, ax = a.x2, ay = a.y2, bx = b.x1, by = b.y1;
    } else if (b.StartIsEndOf(a)) {
        sx = b.x1, sy = b.y1, ax = a.x1, ay = a.y1, bx = b.x2, by = b.y2;
    } else {
        return FALSE;
    }
    const bool sameWay = HaveSameSign(sx - ax, sx - bx);
    if (a.vertical && b.vertical)
        *angle = HaveSameSign(sy - ay, sy - by) ? 0.0 : kPi;
    else if (a.vertical)
        *angle = std::atan(std::fabs(1.0 / b.slope));
    else if (b.vertical)
        *angle = std::atan(std::fabs(1.0 / a.slope));
    else if (Equal(a.slope, b.slope))
        *angle = sameWay ? 0.0 : kPi;
    else {
        const double d = std::fabs(std::atan(a.slope) - std::atan(b.slope));
        *angle = sameWay ? d : kPi - d;
    }
    return TRUE;
}

// ---------------------------------------------------------------------------
// CTriangle

CTriangle::CTriangle(const tagD2DPOINT& v1, const tagD2DPOINT& v2, const tagD2DPOINT& v3)
    : side1(v1.x, v1.y, v1.value, v2.x, v2.y, v2.value),
      side2(v2.x, v2.y, v2.value, v3.x, v3.y, v3.value),
      side3(v3.x, v3.y, v3.value, v1.x, v1.y, v1.value)
{
}

void CTriangle::Calculate()
{
    side1.Calculate(TRUE);
    side2.Calculate(TRUE);
    side3.Calculate(TRUE);
}

tagD2DPOINT CTriangle::GetVertex(int i) const
{
    const CLine& side = i == 0 ? side1 : i == 1 ? side2 : side3;
    return tagD2DPOINT{side.x1, side.y1, side.value1};
}

bool CTriangle::IsValid() const
{
    const bool sameX = Equal(side1.x1, side2.x1) && Equal(side2.x1, side3.x1);
    const bool sameY = Equal(side1.y1, side2.y1) && Equal(side2.y1, side3.y1);
    return !sameX && !sameY;
}

int CTriangle::FindVertex(double x, double y) const
{
    for (int i = 0; i < 3; ++i) {
        const tagD2DPOINT v = GetVertex(i);
        if (SamePoint(v.x, v.y, x, y))
            return i;
    }
    return -1;
}

bool CTriangle::IsOnSide(double x, double y) const
{
    return side1.ContainsPoint(x, y) || side2.ContainsPoint(x, y) || side3.ContainsPoint(x, y);
}

bool CTriangle::Contains(double x, double y) const
{
    return ContainsTowards(x, y, true) || ContainsTowards(x, y, false);
}

bool CTriangle::ContainsTowards(double x, double y, bool towardsMaximum) const
{
    const double c = towardsMaximum ? GetMaxX() : GetMinX();
    if (towardsMaximum ? x > c : x < c)
        return false;
    if (FindVertex(x, y) >= 0 || IsOnSide(x, y))
        return true;
    // Count the sides a horizontal ray towards c meets.
    CLine ray(x, y, 0.0, c, y, 0.0);
    ray.Calculate(TRUE);
    int crossings = 0;
    for (const CLine* side : {&side1, &side2, &side3}) {
        double ix = 0.0, iy = 0.0;
        if (side->GetIntersection(ray, &ix, &iy) && side->IsInBox(ix, iy) && ray.IsInBox(ix, iy))
            ++crossings;
    }
    return crossings == 1;
}

BOOL CTriangle::Interpolate(double x, double y, double* value) const
{
    if (!value || !Contains(x, y))
        return FALSE;
    const int vertex = FindVertex(x, y);
    if (vertex >= 0) {
        *value = GetVertex(vertex).value;
        return TRUE;
    }
    const tagD2DPOINT v1 = GetVertex(0);
    const tagD2DPOINT v2 = GetVertex(1);
    const tagD2DPOINT v3 = GetVertex(2);
    CLine towards(v1.x, v1.y, v1.value, x, y, 0.0);
    towards.Calculate(TRUE);
    double ix = 0.0, iy = 0.0;
    if (!towards.GetIntersection(side2, &ix, &iy))
        return FALSE;
    const double atI = v2.value + (v3.value - v2.value) * Distance(v2.x, v2.y, ix, iy) / Distance(v2.x, v2.y, v3.x, v3.y);
    *value = v1.value + (atI - v1.value) * Distance(v1.x, v1.y, x, y) / Distance(v1.x, v1.y, ix, iy);
    return TRUE;
}

void CTriangle::SetVertexValue(double x, double y, double value)
{
    // The value is held by the side leaving the vertex and the side arriving.
    if (SamePoint(side1.x1, side1.y1, x, y)) {
        side1.value1 = value;
        side3.value2 = value;
    } else if (SamePoint(side2.x1, side2.y1, x, y)) {
        side2.value1 = value;
        side1.value2 = value;
    } else if (SamePoint(side3.x1, side3.y1, x, y)) {
        side3.value1 = value;
        side2.value2 = value;
    }
}

double CTriangle::GetMinX() const
{
    return Min(side1.x1, Min(side2.x1, side3.x1));
}

double CTriangle::GetMaxX() const
{
    return Max(side1.x1, Max(side2.x1, side3.x1));
}

double CTriangle::GetMinY() const
{
    return Min(side1.y1, Min(side2.y1, side3.y1));
}

// ---------------------------------------------------------------------------
// C2DInterpolator

C2DInterpolator::C2DInterpolator()
{
    Reset();
}

C2DInterpolator::~C2DInterpolator()
{
    FreeGridLookup();
}

void C2DInterpolator::Reset()
{
    m_xmin = m_ymin = m_xmax = m_ymax = 0.0;
    m_points.clear();
    m_triangles.clear();
    FreeGridLookup();
    m_gridX0 = m_gridX1 = m_gridY0 = m_gridY1 = 0.0;
    m_gridNx = m_gridNy = 0;
}

void C2DInterpolator::FreeGridLookup()
{
    m_gridLookup.clear();
    m_gridLookup.shrink_to_fit();
    m_lookupNx = m_lookupNy = 0;
}

void C2DInterpolator::SetFineBoundary(int fine)
{
    m_fineBoundary = fine;
}

void C2DInterpolator::SetBounds(double xmin, double ymin, double xmax, double ymax)
{
    if (IsValidValue(xmin))
        m_xmin = xmin;
    if (IsValidValue(ymin))
        m_ymin = ymin;
    if (IsValidValue(xmax))
        m_xmax = xmax;
    if (IsValidValue(ymax))
        m_ymax = ymax;
}

bool C2DInterpolator::IsInBounds(double x, double y) const
{
    if ((m_xmin == 0.0 && m_xmax == 0.0) || (m_ymin == 0.0 && m_ymax == 0.0))
        return false;
    return IsGreaterOrEqualDouble(x, m_xmin, false) && IsGreaterOrEqualDouble(m_xmax, x, false)
        && IsGreaterOrEqualDouble(y, m_ymin, false) && IsGreaterOrEqualDouble(m_ymax, y, false);
}

void C2DInterpolator::AddPoint(double x, double y, double value)
{
    if (IsInBounds(x, y))
        m_points.push_back(tagD2DPOINT{x, y, value});
}

void C2DInterpolator::SetPointValue(int index, double value)
{
    if (index < 0 || index >= static_cast<int>(m_points.size()))
        return;
    tagD2DPOINT& point = m_points[index];
    point.value = value;
    for (CTriangle& triangle : m_triangles)
        triangle.SetVertexValue(point.x, point.y, value);
}

double C2DInterpolator::GetMeanValue() const
{
    double sum = 0.0;
    int count = 0;
    for (const tagD2DPOINT& p : m_points)
        if (IsValidValue(p.value)) {
            sum += p.value;
            ++count;
        }
    return count ? sum / count : 0.0;
}

std::vector<tagD2DPOINT> C2DInterpolator::BoundaryPoints() const
{
    const double w = m_xmax - m_xmin;
    const double h = m_ymax - m_ymin;
    if (!m_fineBoundary) {
        return {
            {m_xmin, m_ymin, 0.0},         {m_xmin + w / 2, m_ymin, 0.0}, {m_xmax, m_ymin, 0.0},
            {m_xmax, m_ymin + h / 2, 0.0}, {m_xmax, m_ymax, 0.0},         {m_xmax - w / 2, m_ymax, 0.0},
            {m_xmin, m_ymax, 0.0},         {m_xmin, m_ymax - h / 2, 0.0},
        };
    }
    // The four inner points sit one unit off the centre lines so that they are
    // not collinear with the border points.
    return {
        {m_xmin, m_ymin, 0.0},
        {m_xmin + w / 4, m_ymin, 0.0},
        {m_xmin + w / 2, m_ymin, 0.0},
        {m_xmin + w / 2 + w / 4, m_ymin, 0.0},
        {m_xmax, m_ymin, 0.0},
        {m_xmax, m_ymin + h / 4, 0.0},
        {m_xmax, m_ymin + h / 2, 0.0},
        {m_xmax, m_ymin + h / 2 + h / 4, 0.0},
        {m_xmax, m_ymax, 0.0},
        {m_xmax - w / 4, m_ymax, 0.0},
        {m_xmax - w / 2, m_ymax, 0.0},
        {m_xmax - w / 2 - w / 4, m_ymax, 0.0},
        {m_xmin, m_ymax, 0.0},
        {m_xmin, m_ymax - h / 4, 0.0},
        {m_xmin, m_ymax - h / 2, 0.0},
        {m_xmin, m_ymax - h / 2 - h / 4, 0.0},
        {m_xmin + w / 2, m_ymin + h / 4 + 1, 0.0},
        {m_xmin + w / 2, m_ymin + h / 2 + h / 4 + 1, 0.0},
        {m_xmin + w / 4 + 1, m_ymin + h / 2, 0.0},
        {m_xmin + w / 2 + w / 4 + 1, m_ymin + h / 2, 0.0},
    };
}

void C2DInterpolator::SortByDistance(double x, double y, const std::vector<tagD2DPOINT>& list, bool coincidentZero,
                                     int excluded, std::vector<int>& indexes, std::vector<double>& distances)
{
    const int n = static_cast<int>(list.size());
    distances.assign(static_cast<std::size_t>(n), 0.0);
    for (int i = 0; i < n; ++i) {
        if (i < excluded)
            distances[i] = kLargestDouble;
        else if (list[i].x == x && list[i].y == y)
            distances[i] = coincidentZero ? 0.0 : kLargestDouble;
        else
            distances[i] = Distance(x, y, list[i].x, list[i].y);
    }
    indexes.clear();
    if (n == 0)
        return;
    if (ArgSort(n, distances.data(), &indexes, 1) != kMathOk) {
        indexes.resize(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
            indexes[i] = i;
    }
}

BOOL C2DInterpolator::Triangulate()
{
    FreeGridLookup();
    m_triangles.clear();

    m_allCoincide = 0;
    if (m_points.size() >= 2) {
        m_allCoincide = 1;
        for (const tagD2DPOINT& p : m_points)
            if (!SamePoint(p.x, p.y, m_points[0].x, m_points[0].y)) {
                m_allCoincide = 0;
                break;
            }
    }

    std::vector<tagD2DPOINT> work = BoundaryPoints();
    const int nb = static_cast<int>(work.size());
    for (const tagD2DPOINT& p : m_points)
        if (IsValidValue(p.value))
            work.push_back(p);
    const int n = static_cast<int>(work.size());

    const double diagonal = Distance(m_xmin, m_ymin, m_xmax, m_ymax);
    const double maxLength = (m_fineBoundary ? 0.25 : 0.8) * diagonal;

    std::vector<CLine> edges;
    bool angleRejected = false;
    std::vector<int> ranking;
    std::vector<double> distances;

    // Tries the edge P[i] -> P[far]; fanFrom is the nearest point of the
    // start's ranking for the fan test, -1 without that test.
    auto tryEdge = [&](int i, int far, bool limitLength, int fanFrom, double narrowLimit) {
        bool rejected = false;
        if (limitLength && far >= 0 && far < n
            && Distance(work[i].x, work[i].y, work[far].x, work[far].y) > maxLength)
            rejected = true;
        if (fanFrom >= 0 && far >= 0 && far < n) {
            double angle = 0.0;
            if (CalculateLineAngle(LineBetween(work[i], work[fanFrom]), LineBetween(work[i], work[far]), &angle)
                && (angle < kFanMinimum || angle > kFanMaximum)) {
                rejected = true;
                angleRejected = true;
            }
        }
        if (far == 0 || far >= n || far == i || rejected)
            return;
        const CLine candidate = LineBetween(work[i], work[far]);
        if (!candidate.valid)
            return;   // two points at one position make no edge
        for (const CLine& edge : edges)
            if (candidate.Crosses(edge))
                return;
        if (candidate.IsIn(edges))
            return;
        if (narrowLimit > 0 && candidate.HasNarrowAngleWith(edges, narrowLimit))
            return;
        edges.push_back(candidate);
    };

    // Pass 1: the three nearest points of every point.
    for (int i = n - 1; i >= 0; --i) {
        SortByDistance(work[i].x, work[i].y, work, false, 0, ranking, distances);
        for (int k = 0; k < 3 && k < n; ++k)
            tryEdge(i, ranking[k], true, k == 0 ? -1 : ranking[0], 0.0);
    }
    // Pass 2: the four nearest measured points of every measured point.
    for (int i = n - 1; i >= nb; --i) {
        SortByDistance(work[i].x, work[i].y, work, false, nb, ranking, distances);
        for (int k = 0; k < 4 && k < n; ++k)
            tryEdge(i, ranking[k], true, k == 0 ? -1 : ranking[0], kNarrowPass2);
    }
    // Pass 3: every point within reach, narrow angles still refused.
    for (int i = n - 1; i >= 0; --i)
        for (int far = (angleRejected ? nb : n) - 1; far >= 0; --far)
            tryEdge(i, far, true, -1, kNarrowPass3);
    // Pass 4: whatever still fits without crossing.
    for (int i = n - 1; i >= 0; --i)
        for (int far = n - 1; far >= 0; --far)
            tryEdge(i, far, false, -1, 0.0);

    // Triangles: two later edges leaving the ends of an edge and meeting.
    const int edgeCount = static_cast<int>(edges.size());
    for (int h = 0; h < edgeCount; ++h) {
        const CLine& e = edges[h];
        std::vector<CLine> neighbours;
        for (int q = h + 1; q < edgeCount; ++q) {
            const CLine& o = edges[q];
            CLine line;
            if (e.SameStart(o)) {
                line = o;
            } else if (e.SameEnd(o)) {
                line = CLine(e.x2, e.y2, e.value2, o.x1, o.y1, o.value1);
            } else if (e.StartIsEndOf(o)) {
                line = CLine(e.x1, e.y1, e.value1, o.x1, o.y1, o.value1);
            } else if (o.StartIsEndOf(e)) {
                line = o;
            } else {
                continue;
            }
            neighbours.push_back(line);
        }
        const int count = static_cast<int>(neighbours.size());
        for (int a = 0; a < count; ++a)
            for (int b = a + 1; b < count; ++b) {
                const CLine& la = neighbours[a];
                const CLine& lb = neighbours[b];
                if (!la.SameEnd(lb))
                    continue;
                CTriangle triangle(tagD2DPOINT{la.x1, la.y1, la.value1}, tagD2DPOINT{la.x2, la.y2, la.value2},
                                   tagD2DPOINT{lb.x1, lb.y1, lb.value1});
                if (triangle.IsValid() && !Collinear(triangle)) {
                    triangle.Calculate();
                    m_triangles.push_back(triangle);
                }
            }
    }

    // A triangle with a working point inside or on a side is no triangle of
    // the mesh.
    std::vector<CTriangle> kept;
    for (const CTriangle& triangle : m_triangles) {
        bool holdsPoint = false;
        for (const tagD2DPOINT& p : work)
            if (triangle.FindVertex(p.x, p.y) < 0 && triangle.Contains(p.x, p.y)) {
                holdsPoint = true;
                break;
            }
        if (!holdsPoint)
            kept.push_back(triangle);
    }

    // Order from the lower-left corner so the grid scan meets them early.
    const int kc = static_cast<int>(kept.size());
    m_triangles.clear();
    if (kc > 0) {
        std::vector<double> keys(static_cast<std::size_t>(kc));
        for (int t = 0; t < kc; ++t)
            keys[t] = Distance(m_xmin, m_ymin, kept[t].GetMinX(), kept[t].GetMinY());
        std::vector<int> order;
        if (ArgSort(kc, keys.data(), &order, 1) == kMathOk && static_cast<int>(order.size()) == kc) {
            for (int t = 0; t < kc; ++t)
                m_triangles.push_back(kept[order[t]]);
        } else {
            m_triangles = kept;
        }
    }
    return m_triangles.empty() ? FALSE : TRUE;
}

bool C2DInterpolator::EstimateBoundaryValue(double x, double y, double* value) const
{
    // Points without a valid reading take no part, as in the triangulation.
    std::vector<tagD2DPOINT> measured;
    for (const tagD2DPOINT& p : m_points)
        if (IsValidValue(p.value))
            measured.push_back(p);
    if (measured.empty())
        return false;
    std::vector<int> ranking;
    std::vector<double> distances;
    SortByDistance(x, y, measured, true, 0, ranking, distances);
    const double nearest = distances[0];
    if (nearest == 0.0 || IsInvalidValue(nearest)) {
        *value = measured[ranking[0]].value;
        return true;
    }
    double weighted = 0.0;
    double weights = 0.0;
    int used = 0;
    for (std::size_t k = 0; k < ranking.size() && distances[k] < 1.5 * nearest; ++k) {
        weighted += measured[ranking[k]].value / distances[k];
        weights += 1.0 / distances[k];
        ++used;
    }
    *value = used == 1 ? measured[ranking[0]].value : weighted / weights;
    return true;
}

void C2DInterpolator::UpdateBoundaryValues()
{
    for (const tagD2DPOINT& b : BoundaryPoints()) {
        double value = 0.0;
        if (!EstimateBoundaryValue(b.x, b.y, &value))
            continue;
        for (CTriangle& triangle : m_triangles)
            triangle.SetVertexValue(b.x, b.y, value);
    }
}

BOOL C2DInterpolator::Interpolate(double x, double y, double* value, CTriangle* hint, BOOL useHint)
{
    if (!value)
        return FALSE;
    UpdateBoundaryValues();
    BOOL found = FALSE;
    if (useHint && hint && hint->Contains(x, y) && hint->Interpolate(x, y, value)) {
        found = TRUE;
    } else {
        for (const CTriangle& triangle : m_triangles)
            if (triangle.Contains(x, y) && triangle.Interpolate(x, y, value)) {
                if (hint)
                    *hint = triangle;
                found = TRUE;
                break;
            }
    }
    if (m_allCoincide)
        *value = GetMeanValue();
    return found;
}

BOOL C2DInterpolator::BuildGridLookup(double x0, double x1, int nx, double y0, double y1, int ny)
{
    FreeGridLookup();
    if (m_triangles.empty() || nx <= 0 || ny <= 0)
        return FALSE;
    m_gridLookup.assign(static_cast<std::size_t>(nx) * ny, -1);
    m_lookupX0 = x0;
    m_lookupX1 = x1;
    m_lookupY0 = y0;
    m_lookupY1 = y1;
    m_lookupNx = nx;
    m_lookupNy = ny;
    const double dx = (x1 - x0) / nx;
    const double dy = (y1 - y0) / ny;
    const int triangles = static_cast<int>(m_triangles.size());
    int previous = 0;
    bool any = false;
    double x = x0;
    for (int i = 0; i < nx; ++i, x += dx) {
        double y = y0;
        for (int k = 0; k < ny; ++k, y += dy) {
            int found = -1;
            if (m_triangles[previous].Contains(x, y)) {
                found = previous;
            } else {
                for (int t = 0; t < triangles; ++t)
                    if (m_triangles[t].Contains(x, y)) {
                        found = t;
                        break;
                    }
            }
            if (found >= 0) {
                previous = found;
                any = true;
            }
            m_gridLookup[static_cast<std::size_t>(i) * ny + k] = found;
        }
    }
    return any ? TRUE : FALSE;
}

BOOL C2DInterpolator::InitGrid(double x0, double x1, int nx, double y0, double y1, int ny)
{
    if (!BuildGridLookup(x0, x1, nx, y0, y1, ny))
        return FALSE;
    m_gridX0 = x0;
    m_gridX1 = x1;
    m_gridNx = nx;
    m_gridY0 = y0;
    m_gridY1 = y1;
    m_gridNy = ny;
    return TRUE;
}

std::vector<double> C2DInterpolator::InterpolateGrid()
{
    return InterpolateGrid(m_gridX0, m_gridX1, m_gridNx, m_gridY0, m_gridY1, m_gridNy);
}

std::vector<double> C2DInterpolator::InterpolateGrid(double x0, double x1, int nx, double y0, double y1, int ny)
{
    std::vector<double> out;
    UpdateBoundaryValues();
    // A lookup made for other cells would be read out of step (or beyond its
    // end): build it for these.
    const bool matches = !m_gridLookup.empty() && m_lookupNx == nx && m_lookupNy == ny && m_lookupX0 == x0
                      && m_lookupX1 == x1 && m_lookupY0 == y0 && m_lookupY1 == y1;
    if (!matches)
        BuildGridLookup(x0, x1, nx, y0, y1, ny);
    if (m_gridLookup.empty() || nx <= 0 || ny <= 0)
        return out;

    const int cells = nx * ny;
    out.resize(static_cast<std::size_t>(cells));
    const double dx = (x1 - x0) / nx;
    const double dy = (y1 - y0) / ny;
    const double mean = m_allCoincide ? GetMeanValue() : 0.0;
    const int triangles = static_cast<int>(m_triangles.size());
    double x = x0;
    for (int i = 0; i < nx; ++i, x = Min(x + dx, x1)) {
        double y = y0;
        for (int k = 0; k < ny; ++k, y = Min(y + dy, y1)) {
            const int cell = i * ny + k;
            double& value = out[cell];
            value = 0.0;
            if (m_allCoincide) {
                value = mean;
                continue;
            }
            const int t = m_gridLookup[cell];
            if (t < 0 || t >= triangles)
                continue;
            if (m_triangles[t].Interpolate(x, y, &value))
                continue;
            value = 0.0;
            if (cell == 0) {
                if (!Interpolate(x + dx, y, &value, nullptr, FALSE))
                    value = 0.0;
            } else {
                value = k > 0 ? out[cell - 1] : out[cell - ny];
            }
        }
    }
    return out;
}

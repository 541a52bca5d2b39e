/*
 * Keeps the polygon's vertices in order, decides whether a curve meets the polygon, and moves
 * windows to and from an archive. The indexed methods throw on a negative index and give a neutral
 * answer for one past the end. For the test, vertices and curve points become plane points, and
 * the first curve point inside or stretch touching an edge settles it. Loading reads the fields in
 * the order storing writes them, so both branches of Serialize must change together.
 */
#include "kalvix/model/curves/cure_window.h"

#include "kalvix/foundation/maths/numeric_utils.h"
#include "kalvix/model/documents/model_storage.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

#include <algorithm>

IMPLEMENT_SERIAL(CCureWindow, CObject, 1 | VERSIONABLE_SCHEMA)

CCureWindow::CCureWindow(const CCureWindow& other) : CObject()
{
    *this = other;
}

CCureWindow& CCureWindow::operator=(const CCureWindow& other)
{
    if (this == &other)
        return *this;
    m_points = other.m_points;
    m_strName = other.m_strName;
    m_nExtraValue1 = other.m_nExtraValue1;
    m_nExtraValue2 = other.m_nExtraValue2;
    return *this;
}

bool CCureWindow::operator==(const CCureWindow& other) const
{
    if (this == &other)
        return true;
    // Vertices are compared in order, so the same polygon begun at another vertex counts as
    // different.
    return m_points == other.m_points && m_strName == other.m_strName && m_nExtraValue1 == other.m_nExtraValue1 &&
           m_nExtraValue2 == other.m_nExtraValue2;
}

CTimeMeasurementPair CCureWindow::GetPoint(int index) const
{
    if (index < 0)
        AfxThrowInvalidArgException();
    if (index >= GetPointCount())
        return CTimeMeasurementPair(CMilliseconds(0), 0.0);
    return m_points[static_cast<std::size_t>(index)];
}

int CCureWindow::AddPoint(const CTimeMeasurementPair& point)
{
    m_points.push_back(point);
    return GetPointCount() - 1;
}

int CCureWindow::InsertPoint(int index, const CTimeMeasurementPair& point)
{
    if (index < 0)
        AfxThrowInvalidArgException();
    // An index equal to the count is refused too; a new last vertex has to come through AddPoint.
    if (index >= GetPointCount())
        return 0;
    m_points.insert(m_points.begin() + index, point);
    return 1;
}

int CCureWindow::SetPoint(int index, const CTimeMeasurementPair& point)
{
    if (index < 0)
        AfxThrowInvalidArgException();
    if (index >= GetPointCount())
        return 0;
    m_points[static_cast<std::size_t>(index)] = point;
    return 1;
}

int CCureWindow::RemovePoint(int index)
{
    if (index < 0)
        AfxThrowInvalidArgException();
    if (index >= GetPointCount())
        return 0;
    m_points.erase(m_points.begin() + index);
    return 1;
}

namespace {

struct SPlanePoint
{
    double x;
    double y;
};

SPlanePoint ToPlane(const CTimeMeasurementPair& pair)
{
    return {static_cast<double>(pair.GetTime().GetMilliseconds()), pair.GetValue()};
}

// Twice the signed area of triangle o, a, b: zero when the three are in line, otherwise its sign
// tells on which side of o-a point b lies. For (0,0), (4,0), (0,3) it is 12.
double Cross(const SPlanePoint& o, const SPlanePoint& a, const SPlanePoint& b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Looks only at the box around a and b, so it needs a p already known to be in line with them.
bool OnSegment(const SPlanePoint& p, const SPlanePoint& a, const SPlanePoint& b)
{
    return IsBetween(p.x, a.x, b.x) && IsBetween(p.y, a.y, b.y);
}

// Segments a-b and c-d share a point (touching counts).
bool SegmentsMeet(const SPlanePoint& a, const SPlanePoint& b, const SPlanePoint& c, const SPlanePoint& d)
{
    const double d1 = Cross(c, d, a);
    const double d2 = Cross(c, d, b);
    const double d3 = Cross(a, b, c);
    const double d4 = Cross(a, b, d);
    // A true crossing: the ends of each segment lie strictly on opposite sides of the other. For
    // (0,0)-(4,4) and (0,4)-(4,0) the products are -16, 16, 16, -16.
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
        return true;
    return (d1 == 0 && OnSegment(a, c, d)) || (d2 == 0 && OnSegment(b, c, d)) || (d3 == 0 && OnSegment(c, a, b)) ||
           (d4 == 0 && OnSegment(d, a, b));
}

// Even-odd rule; a point on the border counts as inside.
bool InsidePolygon(const SPlanePoint& p, const std::vector<SPlanePoint>& polygon)
{
    bool inside = false;
    // j trails i and starts at the last vertex, which brings in the closing edge.
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const SPlanePoint& a = polygon[i];
        const SPlanePoint& b = polygon[j];
        if (Cross(a, b, p) == 0 && OnSegment(p, a, b))
            return true;
        // Counting a vertex level with p on one side only keeps it from being counted twice, and
        // it rules out level edges, so the division never meets a zero height.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

} // namespace

bool CCureWindow::IsRunThroughBy(const std::vector<CTimeMeasurementPair>& curve) const
{
    if (m_points.size() < 3 || curve.empty())
        return false;
    std::vector<SPlanePoint> polygon;
    polygon.reserve(m_points.size());
    for (const CTimeMeasurementPair& vertex : m_points)
        polygon.push_back(ToPlane(vertex));
    for (std::size_t i = 0; i < curve.size(); ++i) {
        const SPlanePoint p = ToPlane(curve[i]);
        if (InsidePolygon(p, polygon))
            return true;
        if (i == 0)
            continue;
        const SPlanePoint previous = ToPlane(curve[i - 1]);
        // Needed when both curve points lie outside but the line between them cuts through the
        // window.
        for (std::size_t e = 0; e < polygon.size(); ++e)
            if (SegmentsMeet(previous, p, polygon[e], polygon[(e + 1) % polygon.size()]))
                return true;
    }
    return false;
}

void CCureWindow::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CCureWindow));
        ar << GetPointCount();
        // Each vertex: temperature first, then its time.
        for (const CTimeMeasurementPair& p : m_points)
            ar << p.GetValue() << p.GetTime();
        ar << m_strName << m_nExtraValue1 << m_nExtraValue2;
        return;
    }

    UINT schema = 0;
    ar.ReadClass(RUNTIME_CLASS(CCureWindow), &schema);
    // Checked before any member changes, so a refused schema leaves the window as it was.
    if (schema != 1)
        AfxThrowArchiveException(CArchiveException::badSchema);
    m_points.clear();
    int count = 0;
    ar >> count;
    CModelStorage::CheckCount(count);
    for (int i = 0; i < count; ++i) {
        double temperature = 0.0;
        CMilliseconds time;
        ar >> temperature >> time;
        m_points.emplace_back(time, temperature);
    }
    ar >> m_strName >> m_nExtraValue1 >> m_nExtraValue2;
}

void CCureWindow::StoreList(CArchive& ar, const std::vector<CCureWindow>& windows)
{
    ar << static_cast<int>(windows.size());
    // Serialize is not const because it also loads; the archive must be a storing one, or the cast
    // would let it overwrite the windows.
    for (const CCureWindow& w : windows)
        const_cast<CCureWindow&>(w).Serialize(ar);
}

void CCureWindow::LoadList(CArchive& ar, std::vector<CCureWindow>& windows)
{
    int count = 0;
    ar >> count;
    CModelStorage::CheckCount(count);
    windows.clear();
    for (int i = 0; i < count; ++i) {
        CCureWindow w;
        w.Serialize(ar);
        windows.push_back(w);
    }
}

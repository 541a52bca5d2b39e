#include "kalvix/foundation/maths/polygon.h"

#include "platform/afx/exceptions.h"
#include "platform/gpc/gpc.h"

#include <cstdlib>

CPolygon::CPolygon()
{
    m_x.SetSize(0, 16);
    m_y.SetSize(0, 16);
}

CPolygon::CPolygon(const CPolygon& other) : CPolygon()
{
    *this = other;
}

CPolygon& CPolygon::operator=(const CPolygon& other)
{
    if (this == &other)
        return *this;
    Clear();
    const int count = other.GetPointCount();
    for (int i = 0; i < count; ++i)
        AddPoint(other.m_x.GetAt(i), other.m_y.GetAt(i));
    return *this;
}

void CPolygon::AddPoint(double x, double y)
{
    m_x.Add(x);
    m_y.Add(y);
}

void CPolygon::Clear()
{
    m_x.RemoveAll();
    m_y.RemoveAll();
}

int CPolygon::GetPointCount() const
{
    return m_x.GetSize() < m_y.GetSize() ? m_x.GetSize() : m_y.GetSize();
}

double CPolygon::GetX(int i) const
{
    if (i < 0)
        AfxThrowInvalidArgException();
    return i < GetPointCount() ? m_x.GetAt(i) : 0.0;
}

double CPolygon::GetY(int i) const
{
    if (i < 0)
        AfxThrowInvalidArgException();
    return i < GetPointCount() ? m_y.GetAt(i) : 0.0;
}

bool CPolygon::Intersect(const CPolygon& other, CPolygon& result, int contour) const
{
    GpcPolygon subject{0, nullptr, nullptr};
    GpcPolygon clip{0, nullptr, nullptr};
    GpcPolygon clipped{0, nullptr, nullptr};
    PolygonToGpc(*this, &subject);
    PolygonToGpc(other, &clip);
    GpcClipPolygons(kGpcIntersection, &subject, &clip, &clipped);

    bool found = false;
    if (clipped.num_contours != 0 || clipped.hole || clipped.contour) {
        PolygonFromGpcContour(result, &clipped, contour);
        found = result.GetPointCount() > 0;
    }
    GpcFreePolygon(&subject);
    GpcFreePolygon(&clip);
    GpcFreePolygon(&clipped);
    return found;
}

void PolygonToGpc(const CPolygon& polygon, GpcPolygon* gpc)
{
    if (!gpc)
        return;
    gpc->num_contours = 0;
    gpc->hole = nullptr;
    gpc->contour = nullptr;
    const int count = polygon.GetPointCount();
    auto* list = static_cast<GpcVertexList*>(std::malloc(sizeof(GpcVertexList)));
    if (!list)
        return;
    list->num_vertices = count;
    list->vertex = static_cast<GpcVertex*>(std::malloc(sizeof(GpcVertex) * (count > 0 ? count : 1)));
    if (!list->vertex) {
        std::free(list);
        return;
    }
    for (int i = 0; i < count; ++i)
        list->vertex[i] = GpcVertex{polygon.GetX(i), polygon.GetY(i)};
    gpc->num_contours = 1;
    gpc->contour = list;
}

void PolygonFromGpcContour(CPolygon& polygon, const GpcPolygon* gpc, int contour)
{
    polygon.Clear();
    if (!gpc || !gpc->contour || contour < 0 || contour >= gpc->num_contours)
        return;
    const GpcVertexList& list = gpc->contour[contour];
    for (int v = 0; v < list.num_vertices && list.vertex; ++v)
        polygon.AddPoint(list.vertex[v].x, list.vertex[v].y);
}

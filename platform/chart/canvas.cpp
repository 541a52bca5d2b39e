/*
 * Carries out the canvas' drawing calls on the device context that the graph currently supplies.
 * The object holds just a plain graph pointer: pen, brush, font, colours and alignment live in the
 * graph's canvas state, so canvases of one graph share them and the graph must outlive them. A
 * drawing call selects that state into the DC, draws, and then reports to the state through
 * Touched. The 3-D calls first project their points to pixels and then use the 2-D calls or draw a
 * polygon. Without a graph, drawing does nothing and the getters return defaults.
 */
#include "platform/chart/canvas.h"

#include "platform/chart/graph.h"
#include "platform/chart/graph_internal.h"
#include "platform/afx/afxstring.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/qt_convert.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPointF>

#include <cmath>

CTPen CTCanvas::GetPen() const { return CTPen(m_graph ? m_graph->GetCanvasState().pen : nullptr); }
CTBrush CTCanvas::GetBrush() const { return CTBrush(m_graph ? m_graph->GetCanvasState().brush : nullptr); }
CTFont CTCanvas::GetFont() const { return CTFont(m_graph ? m_graph->GetCanvasState().font : nullptr); }

COLORREF CTCanvas::GetBackColor() const { return m_graph ? m_graph->GetCanvasState().backColour : 0; }
void CTCanvas::SetBackColor(COLORREF colour) { if (m_graph) m_graph->GetCanvasState().backColour = colour; }
long CTCanvas::GetBackMode() const { return m_graph ? m_graph->GetCanvasState().backMode : TRANSPARENT; }
void CTCanvas::SetBackMode(long mode) { if (m_graph) m_graph->GetCanvasState().backMode = static_cast<int>(mode); }

CDC* CTCanvas::GetHandleDC() const
{
    return m_graph ? m_graph->GetCanvasDC() : nullptr;
}

namespace {

// The DC with the canvas' pen, brush, font and text settings selected.
CDC* CanvasPreparedDC(CGraph* graph)
{
    if (!graph)
        return nullptr;
    CDC* dc = graph->GetCanvasDC();
    if (!dc)
        return nullptr;
    // Selected afresh on each call, so a pen or brush changed between two drawing calls takes
    // effect at the next one.
    graph->GetCanvasState().Select(*dc);
    return dc;
}

} // namespace

void CTCanvas::MoveTo(long x, long y)
{
    // Moving draws nothing, so Touched is left to the LineTo that follows.
    if (CDC* dc = CanvasPreparedDC(m_graph))
        dc->MoveTo(static_cast<int>(x), static_cast<int>(y));
}

void CTCanvas::LineTo(long x, long y)
{
    if (CDC* dc = CanvasPreparedDC(m_graph)) {
        dc->LineTo(static_cast<int>(x), static_cast<int>(y));
        m_graph->GetCanvasState().Touched(*m_graph);
    }
}

// The start point travels from MoveTo to LineTo as the DC's current position, so the order matters
// and nothing may move that position in between.
void CTCanvas::Line(long x0, long y0, long x1, long y1)
{
    MoveTo(x0, y0);
    LineTo(x1, y1);
}

void CTCanvas::Rectangle(long left, long top, long right, long bottom)
{
    if (CDC* dc = CanvasPreparedDC(m_graph)) {
        dc->Rectangle(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right), static_cast<int>(bottom));
        m_graph->GetCanvasState().Touched(*m_graph);
    }
}

void CTCanvas::FillRect(long left, long top, long right, long bottom)
{
    if (CDC* dc = CanvasPreparedDC(m_graph)) {
        CRect r(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right), static_cast<int>(bottom));
        // A clear brush leaves the pixels alone, though the call still counts as drawing and
        // reaches Touched.
        if (m_graph->GetCanvasState().brush->style != bsClear)
            dc->FillRect(&r, dc->GetCurrentBrush());
        m_graph->GetCanvasState().Touched(*m_graph);
    }
}

void CTCanvas::Ellipse(long left, long top, long right, long bottom)
{
    if (CDC* dc = CanvasPreparedDC(m_graph)) {
        dc->Ellipse(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right), static_cast<int>(bottom));
        m_graph->GetCanvasState().Touched(*m_graph);
    }
}

void CTCanvas::TextOut(long x, long y, const std::string& text)
{
    if (CDC* dc = CanvasPreparedDC(m_graph)) {
        dc->TextOut(static_cast<int>(x), static_cast<int>(y), CString(text.c_str()));
        m_graph->GetCanvasState().Touched(*m_graph);
    }
}

long CTCanvas::TextWidth(const std::string& text) const
{
    CDC* dc = CanvasPreparedDC(m_graph);
    return dc ? dc->GetTextExtent(CString(text.c_str())).cx : 0;
}

long CTCanvas::TextHeight(const std::string& text) const
{
    CDC* dc = CanvasPreparedDC(m_graph);
    // An empty text is measured as "Wg", so callers get the height of a normal line, with a
    // capital and a descender, instead of that of nothing.
    return dc ? dc->GetTextExtent(CString(text.empty() ? "Wg" : text.c_str())).cy : 0;
}

void CTCanvas::SetPixel(long x, long y, COLORREF colour)
{
    if (CDC* dc = CanvasPreparedDC(m_graph)) {
        dc->SetPixelV(static_cast<int>(x), static_cast<int>(y), colour);
        m_graph->GetCanvasState().Touched(*m_graph);
    }
}

namespace {

POINT CanvasProject(CGraph* graph, long x, long y, long z)
{
    const QPointF p = graph->Project(static_cast<double>(x), static_cast<double>(y), static_cast<double>(z));
    return POINT{static_cast<LONG>(std::lround(p.x())), static_cast<LONG>(std::lround(p.y()))};
}

} // namespace

void CTCanvas::MoveTo3D(long x, long y, long z)
{
    if (!m_graph)
        return;
    const POINT p = CanvasProject(m_graph, x, y, z);
    MoveTo(p.x, p.y);
}

void CTCanvas::LineTo3D(long x, long y, long z)
{
    if (!m_graph)
        return;
    const POINT p = CanvasProject(m_graph, x, y, z);
    LineTo(p.x, p.y);
}

void CTCanvas::LineWithZ(long x0, long y0, long x1, long y1, long z)
{
    MoveTo3D(x0, y0, z);
    LineTo3D(x1, y1, z);
}

// Projects just two opposite corners, so the result stays an upright rectangle whatever the
// projection does. PlaneWithZ projects all four corners and can come out slanted.
void CTCanvas::RectangleWithZ(const CTRect& rect, long z)
{
    if (!m_graph)
        return;
    const POINT a = CanvasProject(m_graph, std::lround(rect.GetLeft()), std::lround(rect.GetTop()), z);
    const POINT b = CanvasProject(m_graph, std::lround(rect.GetRight()), std::lround(rect.GetBottom()), z);
    Rectangle(a.x, a.y, b.x, b.y);
}

void CTCanvas::TextOut3D(long x, long y, long z, const std::string& text)
{
    if (!m_graph)
        return;
    const POINT p = CanvasProject(m_graph, x, y, z);
    TextOut(p.x, p.y, text);
}

// The points are joined in the order given and the last one is joined to the first, so they must
// run around the outline; listing them crosswise gives a bow-tie shape.
void CTCanvas::Plane3D(const long xs[4], const long ys[4], const long zs[4])
{
    CDC* dc = CanvasPreparedDC(m_graph);
    if (!dc)
        return;
    POINT points[4];
    for (int i = 0; i < 4; ++i)
        points[i] = CanvasProject(m_graph, xs[i], ys[i], zs[i]);
    dc->Polygon(points, 4);
    m_graph->GetCanvasState().Touched(*m_graph);
}

void CTCanvas::TriangleWithZ(const CPoint& p0, const CPoint& p1, const CPoint& p2, long z)
{
    // The DC check also covers a missing graph, which CanvasProject could not take.
    CDC* dc = CanvasPreparedDC(m_graph);
    if (!dc)
        return;
    POINT points[3] = {CanvasProject(m_graph, p0.x, p0.y, z), CanvasProject(m_graph, p1.x, p1.y, z),
                       CanvasProject(m_graph, p2.x, p2.y, z)};
    dc->Polygon(points, 3);
    m_graph->GetCanvasState().Touched(*m_graph);
}

void CTCanvas::PlaneWithZ(const CPoint& p0, const CPoint& p1, const CPoint& p2, const CPoint& p3, long z)
{
    const long xs[4] = {p0.x, p1.x, p2.x, p3.x};
    const long ys[4] = {p0.y, p1.y, p2.y, p3.y};
    const long zs[4] = {z, z, z, z};
    Plane3D(xs, ys, zs);
}

long CTCanvas::GetTextAlign() const
{
    return m_graph ? static_cast<long>(m_graph->GetCanvasState().textAlign) : 0;
}

void CTCanvas::SetTextAlign(long align)
{
    if (m_graph)
        m_graph->GetCanvasState().textAlign = static_cast<UINT>(align);
}

// Takes the DC directly, as clipping needs no pen or brush. The rectangle is intersected with the
// clipping already in force, so a second call can narrow the area but not widen it.
void CTCanvas::ClipRectangle(long left, long top, long right, long bottom)
{
    if (CDC* dc = m_graph ? m_graph->GetCanvasDC() : nullptr)
        dc->IntersectClipRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
                              static_cast<int>(bottom));
}

void CTCanvas::UnClipRectangle()
{
    // A null region removes the DC's whole clip region, not just the rectangle added last, so
    // nested ClipRectangle calls are not undone one by one.
    if (CDC* dc = m_graph ? m_graph->GetCanvasDC() : nullptr)
        dc->SelectClipRgn(nullptr);
}

void CTCanvas::RotateLabel3D(long x, long y, long z, const std::string& text, double angle)
{
    if (!m_graph)
        return;
    // Unturned text takes the ordinary DC route; the code below paints with QPainter because it
    // has to rotate the coordinate system.
    if (angle == 0) {
        TextOut3D(x, y, z, text);
        return;
    }
    CDC* dc = CanvasPreparedDC(m_graph);
    if (!dc || text.empty())
        return;
    // An empty text sets up the painter with the DC's transform and clipping.
    dc->TextOut(0, 0, "", 0);
    QPainter* painter = dc->GetPainter();
    CFont* font = dc->GetCurrentFont();
    if (!painter || !font)
        return;
    const POINT p = CanvasProject(m_graph, x, y, z);
    const QFont qfont = font->ToQFont();
    const QFontMetrics metrics(qfont);
    const QString qtext = kalvix::ui::ToQString(std::string_view(text));
    const int width = metrics.horizontalAdvance(qtext);
    const UINT align = m_graph->GetCanvasState().textAlign;
    int left = 0;
    // TA_CENTER (6) contains the TA_RIGHT bit (2), so it is compared as a whole and tested first;
    // otherwise centred text would be taken for right-aligned. For a width of 40 the text starts
    // at -20 when centred, -40 when right-aligned and 0 otherwise.
    if ((align & TA_CENTER) == TA_CENTER)
        left = -width / 2;
    else if (align & TA_RIGHT)
        left = -width;
    // The painter belongs to the DC, so the shift, rotation, font and pen set here must be undone
    // by the restore before anything else is drawn.
    painter->save();
    painter->translate(p.x, p.y);
    // QPainter turns clockwise for positive angles, hence the minus sign for a counter-clockwise
    // label.
    painter->rotate(-angle);
    painter->setFont(qfont);
    const COLORREF c = dc->GetTextColor();
    painter->setPen(QColor(GetRValue(c), GetGValue(c), GetBValue(c)));
    // drawText places the base line, so moving down by the ascent puts the top of the text at the
    // anchor point.
    painter->drawText(QPoint(left, metrics.ascent()), qtext);
    painter->restore();
    m_graph->GetCanvasState().Touched(*m_graph);
}

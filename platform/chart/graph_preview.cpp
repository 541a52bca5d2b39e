/*
 * Turns a chart into a small selectable picture that reports clicks and double clicks through
 * callbacks. An internal plug-in, owned by the window and registered as its window hooks, forwards
 * chart events to the window's own DoOn methods, so a subclass can handle them without a separate
 * plug-in. Mouse presses and releases still pass through CGraph, while double clicks are handled
 * here alone.
 */
#include "platform/chart/graph_preview.h"

#include "platform/chart/graph_plugin.h"

#include <QMouseEvent>

namespace {

// Hands the chart's events to the preview window's own hooks.
class CPreviewWindowHooks : public CGraphPlugin
{
public:
    // Keeps a plain pointer back to the window, which owns this object through m_hooks and so
    // outlives it.
    explicit CPreviewWindowHooks(CGraphPreview* window) : CGraphPlugin("CGraphPreviewHooks"), m_window(window) {}
    int DoOnAfterDraw(CGraph*) override { return m_window->DoOnAfterDraw(); }
    int DoOnBeforeDrawAxes(CGraph*) override { return m_window->DoOnBeforeDrawAxes(); }
    int DoOnBeforeDrawChart(CGraph*) override { return m_window->DoOnBeforeDrawChart(); }
    int DoOnBeforeDrawSeries(CGraph*) override { return m_window->DoOnBeforeDrawSeries(); }
    int DoOnClickSeries(CGraph*, long series, long value, long button, long shift, long x, long y) override
    {
        return m_window->DoOnClickSeries(series, value, button, shift, x, y);
    }
    int DoOnDblClick(CGraph*) override { return m_window->DoOnDblClick(); }
    int DoOnGetAxisLabel(CGraph*, long axis, long series, long value, std::string* text) override
    {
        return m_window->DoOnGetAxisLabel(axis, series, value, text);
    }
    int DoOnGetNextAxisLabel(CGraph*, long axis, long index, double* value, BOOL* more) override
    {
        return m_window->DoOnGetNextAxisLabel(axis, index, value, more);
    }
    int DoOnMouseDown(CGraph*, long button, long shift, long x, long y) override
    {
        return m_window->DoOnMouseDown(button, shift, x, y);
    }
    int DoOnMouseMove(CGraph*, long shift, long x, long y) override { return m_window->DoOnMouseMove(shift, x, y); }
    int DoOnMouseUp(CGraph*, long button, long shift, long x, long y) override
    {
        return m_window->DoOnMouseUp(button, shift, x, y);
    }
    int DoOnScroll(CGraph*) override { return m_window->DoOnScroll(); }
    int DoOnUndoZoom(CGraph*) override { return m_window->DoOnUndoZoom(); }
    int DoOnZoom(CGraph*) override { return m_window->DoOnZoom(); }
    int DoOnCursorToolChange(CGraph*, long tool, long x, long y, double xValue, double yValue, long series,
                             long value) override
    {
        return m_window->DoOnCursorToolChange(tool, x, y, xValue, yValue, series, value);
    }
    int DoOnTimer(CGraph*) override { return m_window->DoOnTimer(); }

private:
    CGraphPreview* m_window;
};

} // namespace

// The hooks object only stores the pointer to this window, so it can be made before the
// constructor body runs.
CGraphPreview::CGraphPreview(QWidget* parent) : CGraph(parent), m_hooks(std::make_unique<CPreviewWindowHooks>(this))
{
    SetZoomEnabled(FALSE);
    SetScrollEnabled(FALSE);
    SetWindowHooks(m_hooks.get());
}

CGraphPreview::~CGraphPreview()
{
    // Must come first: m_hooks is destroyed before the CGraph base, which would otherwise be left
    // with a pointer to a deleted object.
    SetWindowHooks(nullptr);
}

BOOL CGraphPreview::Create(QWidget* parent, const CRect& rect)
{
    // A null parent keeps the present one. Qt hides a widget when its parent is set, so show() has
    // to follow.
    if (parent)
        setParent(parent);
    setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
    show();
    return TRUE;
}

// Widget coordinates: the origin is 0, 0 wherever the window sits in its parent.
CRect CGraphPreview::GetCanvasRect() const
{
    return CRect(0, 0, width(), height());
}

void CGraphPreview::SetSelected(BOOL selected)
{
    // Compares truth, not value, so going from 1 to 2 counts as no change and costs no repaint.
    if ((selected != 0) == (m_selected != 0))
        return;
    m_selected = selected;
    SetDrawBorder(selected);
    if (selected)
        SetBorderColor(m_selectedColour);
    Repaint();
}

void CGraphPreview::PreviewDoubleClick(long, long)
{
    // The callback runs after the hooks whatever they return; the position is not used.
    DispatchHook([this](CGraphPlugin* p) { return p->DoOnDblClick(this); });
    if (m_onDblClick)
        m_onDblClick(this);
}

void CGraphPreview::mousePressEvent(QMouseEvent* event)
{
    m_pressAt = event->pos();
    CGraph::mousePressEvent(event);
}

void CGraphPreview::mouseReleaseEvent(QMouseEvent* event)
{
    CGraph::mouseReleaseEvent(event);
    // A click is a left release within 2 pixels of the press, horizontal and vertical distance
    // added: a move of 1 and 1 still counts, 2 and 1 does not. The base class handles the release
    // first, so the callback comes after the chart's own work.
    if (event->button() == Qt::LeftButton && (event->pos() - m_pressAt).manhattanLength() <= 2 && m_onClick)
        m_onClick(this);
}

// Does not call the base class, so the second press of a double click never reaches
// mousePressEvent and m_pressAt keeps the point of the first.
void CGraphPreview::mouseDoubleClickEvent(QMouseEvent* event)
{
    PreviewDoubleClick(event->x(), event->y());
}

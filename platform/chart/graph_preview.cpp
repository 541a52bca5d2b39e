#include "platform/chart/graph_preview.h"

#include "platform/chart/graph_plugin.h"

#include <QMouseEvent>

CGraphPreview::CGraphPreview(QWidget* parent) : CGraph(parent)
{
    SetZoomEnabled(FALSE);
    SetScrollEnabled(FALSE);
}

BOOL CGraphPreview::Create(QWidget* parent, const CRect& rect)
{
    if (parent)
        setParent(parent);
    setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
    show();
    return TRUE;
}

CRect CGraphPreview::GetCanvasRect() const
{
    return CRect(0, 0, width(), height());
}

void CGraphPreview::SetSelected(BOOL selected)
{
    if ((selected != 0) == (m_selected != 0))
        return;
    m_selected = selected;
    SetDrawBorder(selected);
    if (selected)
        SetBorderColor(m_selectedColour);
    Repaint();
}

void CGraphPreview::PreviewClick(long x, long y)
{
    // The chart's own mouse-up tells the plug-ins of the click.
    ChartMouseDown(1, 0, x, y);
    ChartMouseUp(1, 0, x, y);
    if (m_onClick)
        m_onClick(this);
}

void CGraphPreview::PreviewDoubleClick(long, long)
{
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
    if (event->button() == Qt::LeftButton && (event->pos() - m_pressAt).manhattanLength() <= 2 && m_onClick)
        m_onClick(this);
}

void CGraphPreview::mouseDoubleClickEvent(QMouseEvent* event)
{
    PreviewDoubleClick(event->x(), event->y());
}

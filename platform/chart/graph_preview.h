// A small chart window for previews: a CGraph with the same plug-in hooks
// that can be shown selected (a highlight frame), keeps zooming and mouse
// scrolling off unless allowed, and reports clicks and double clicks to its
// owner.
#pragma once

#include "platform/chart/graph.h"

#include <functional>

class CGraphPreview : public CGraph
{
public:
    using ClickHandler = std::function<void(CGraphPreview*)>;

    explicit CGraphPreview(QWidget* parent = nullptr);

    // Places the window in its parent (pixels) and shows it.
    BOOL Create(QWidget* parent, const CRect& rect);
    // The whole drawing area (the widget's client rectangle).
    CRect GetCanvasRect() const;

    void SetSelected(BOOL selected);
    BOOL GetSelected() const { return m_selected; }
    void SetSelectedColour(COLORREF colour) { m_selectedColour = colour; }
    void SetAllowZooming(BOOL allow) { SetZoomEnabled(allow); }
    BOOL GetAllowZooming() const { return GetZoomEnabled(); }
    void SetMouseScroll(BOOL scroll) { SetScrollEnabled(scroll); }
    BOOL GetMouseScroll() const { return GetScrollEnabled(); }
    void SetOnClick(ClickHandler handler) { m_onClick = std::move(handler); }
    void SetOnDblClick(ClickHandler handler) { m_onDblClick = std::move(handler); }

    // A left click as the window receives it (press and release at one
    // point); tests call these too.
    void PreviewClick(long x, long y);
    void PreviewDoubleClick(long x, long y);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    BOOL m_selected = FALSE;
    COLORREF m_selectedColour = RGB(0, 120, 215);
    BOOL m_borderBefore = FALSE;
    QPoint m_pressAt;
    ClickHandler m_onClick;
    ClickHandler m_onDblClick;
};

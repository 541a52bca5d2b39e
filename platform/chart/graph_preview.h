// A small chart window for previews: a CGraph with the same plug-in hooks
// that can be shown selected (a highlight frame), keeps zooming and mouse
// scrolling off unless allowed, and reports clicks and double clicks to its
// owner.
#pragma once

#include "platform/chart/graph.h"
#include "platform/chart/graph_plugin.h"

#include <memory>
#include <string>

#include <functional>

class CGraphPreview : public CGraph
{
public:
    using ClickHandler = std::function<void(CGraphPreview*)>;

    explicit CGraphPreview(QWidget* parent = nullptr);
    ~CGraphPreview() override;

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

    // A double click as the window receives it.
    void PreviewDoubleClick(long x, long y);

    // --- the window's own chart events (before the attached plug-ins'); each
    // answers 0 when it did not act, 1 or 2 as the plug-ins' hooks do.
    virtual int DoOnAfterDraw() { return 0; }
    virtual int DoOnBeforeDrawAxes() { return 0; }
    virtual int DoOnBeforeDrawChart() { return 0; }
    virtual int DoOnBeforeDrawSeries() { return 0; }
    virtual int DoOnClickSeries(long, long, long, long, long, long) { return 0; }
    virtual int DoOnDblClick() { return 0; }
    virtual int DoOnGetAxisLabel(long, long, long, std::string*) { return 0; }
    virtual int DoOnGetNextAxisLabel(long, long, double*, BOOL*) { return 0; }
    virtual int DoOnMouseDown(long, long, long, long) { return 0; }
    virtual int DoOnMouseMove(long, long, long) { return 0; }
    virtual int DoOnMouseUp(long, long, long, long) { return 0; }
    virtual int DoOnScroll() { return 0; }
    virtual int DoOnUndoZoom() { return 0; }
    virtual int DoOnZoom() { return 0; }
    virtual int DoOnCursorToolChange(long, long, long, double, double, long, long) { return 0; }
    virtual int DoOnTimer() { return 0; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    BOOL m_selected = FALSE;
    COLORREF m_selectedColour = RGB(0, 120, 215);
    [[maybe_unused]] BOOL m_borderBefore = FALSE;
    QPoint m_pressAt;
    ClickHandler m_onClick;
    ClickHandler m_onDblClick;
    std::unique_ptr<CGraphPlugin> m_hooks;
};

// Vertical cursor lines at given times across the plot, dragged along the
// time axis with the mouse. The lines are drawn inverted, so drawing one
// again removes it without repainting the chart. Moves reach up to three
// observers; the drop reaches one callback (event code 3 with the cursor,
// its new time and its index).
#pragma once

#include "kalvix/foundation/milliseconds.h"
#include "platform/chart/graph_plugin.h"

#include <functional>
#include <string>
#include <vector>

class CGAxes;
class CGDraggableCursor;

// A cursor moved (observers) or was dropped: its time, which the handler
// may read, and its index.
struct SCursorMovedEvent {
    CGDraggableCursor* cursor = nullptr;
    CMilliseconds* time = nullptr;
    int index = 0;
};
using CursorMovedHandler = std::function<int(const SCursorMovedEvent&)>;

class CGDraggableCursor : public CGraphPlugin
{
public:
    CGDraggableCursor();
    ~CGDraggableCursor() override;

    virtual void Reset();
    virtual BOOL IsActive() const { return IsAttached(); }
    virtual void Draw();
    virtual void DrawCursorLine(long x, const CTRect& box, long front, long back, int index);
    virtual CMilliseconds SnapTime(const CMilliseconds& time) { return time; }
    virtual void MoveCursor(const CMilliseconds& time, int index);

    void AddCursor(const CMilliseconds& time);
    void RemoveCursor(int index);
    void SetCursorTime(const CMilliseconds& time, BOOL redraw, int index);
    CMilliseconds GetCursorTime(int index) const;
    int GetCursorCount() const { return static_cast<int>(m_times.size()); }
    BOOL IsCursorDrawn(int index) const;
    void SetCursorLabel(const std::string& label, int index);
    std::string GetCursorLabel(int index) const
    {
        return index >= 0 && index < static_cast<int>(m_labels.size()) ? m_labels[static_cast<size_t>(index)] : std::string();
    }
    void ShowLabels(BOOL show) { m_labelsShown = show; }
    void SetObserver1(CursorMovedHandler handler) { m_observers[0] = std::move(handler); }
    void SetObserver2(CursorMovedHandler handler) { m_observers[1] = std::move(handler); }
    void SetObserver3(CursorMovedHandler handler) { m_observers[2] = std::move(handler); }
    void SetDropCallback(CursorMovedHandler handler) { m_drop = std::move(handler); }
    void SetRequiredShift(long shift) { m_requiredShift = shift; }
    BOOL IsLengthCursor() const;
    BOOL IsHovering() const { return m_hovering; }
    BOOL IsDragging() const { return m_dragging; }
    int GetDragIndex() const { return m_dragIndex; }

    BOOL OnAttach(CGraph* graph) override;
    void OnEnableChanged() override;
    void OnVisibleChanged() override;
    int DoOnAfterDraw(CGraph* chart) override;
    int DoOnBeforeDrawChart(CGraph* chart) override;
    int DoOnBeforeDrawAxes(CGraph* chart) override;
    int DoOnMouseDown(CGraph* chart, long button, long shift, long x, long y) override;
    int DoOnMouseMove(CGraph* chart, long shift, long x, long y) override;
    int DoOnMouseUp(CGraph* chart, long button, long shift, long x, long y) override;

protected:
    void NotifyObservers(int index);
    // The time under a pixel of the bottom axis.
    CMilliseconds TimeAtPixel(long x) const;
    long PixelOfTime(const CMilliseconds& time) const;

    std::vector<CMilliseconds> m_times;
    std::vector<int> m_drawn;
    std::vector<std::string> m_labels;
    BOOL m_labelsShown = FALSE;
    CursorMovedHandler m_observers[3];
    CursorMovedHandler m_drop;
    BOOL m_hovering = FALSE;
    BOOL m_dragging = FALSE;
    int m_dragIndex = -1;
    long m_requiredShift = 0;
    BOOL m_buttonDown = FALSE;
};

// The first attached axes plug-in of the plug-in's chart.
CGAxes* FindAxesPlugin(const CGraphPlugin* plugin);

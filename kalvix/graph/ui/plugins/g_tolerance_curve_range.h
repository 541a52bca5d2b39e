// A time range of a tolerance curve under edit: two dragged cursor lines,
// kept at least 3 pixels and 1000 ms apart, each move reported to the
// owner; every release puts the cursors back on the curve's own span.
#pragma once

#include "kalvix/foundation/milliseconds.h"
#include "platform/chart/graph_plugin.h"

#include <functional>

class CGToleranceCurveRange;
class CVekfile;

// A cursor of the range moved: start and end in milliseconds, left 1 when
// the left cursor moved.
struct SToleranceRangeEvent {
    CGToleranceCurveRange* range = nullptr;
    double start = 0;
    double end = 0;
    int left = 0;
};

// The mouse was released over the range.
struct SToleranceRangeReleasedEvent {
    CGToleranceCurveRange* range = nullptr;
};

class CGToleranceCurveRange : public CGraphPlugin
{
public:
    CGToleranceCurveRange();
    ~CGToleranceCurveRange() override;

    BOOL OnAttach(CGraph* graph) override;
    // Takes its cursor tools off the chart it leaves.
    void OnDetach(CGraph*) override { RemoveCursors(); }
    void OnEnableChanged() override { UpdateCursors(); }
    void OnVisibleChanged() override { UpdateCursors(); }
    void OnEditableChanged() override { UpdateCursors(); }
    void OnRefresh(BOOL redraw, BOOL rescale) override;
    int DoOnBeforeDrawSeries(CGraph* chart) override;
    int DoOnBeforeDrawAxes(CGraph* chart) override;
    int DoOnMouseUp(CGraph* chart, long button, long shift, long x, long y) override;
    int DoOnCursorToolChange(CGraph* chart, long toolIndex, long x, long y, double xValue, double yValue,
                             long seriesIndex, long valueIndex) override;

    virtual void ClearRange();
    virtual BOOL IsReady() const { return IsAttached(); }

    void SetEditableFlag(BOOL editable);
    // After a move of either cursor.
    void SetRangeCallback(std::function<int(const SToleranceRangeEvent&)> handler)
    {
        m_rangeCallback = std::move(handler);
    }
    // After every release.
    void SetMouseUpCallback(std::function<int(const SToleranceRangeReleasedEvent&)> handler)
    {
        m_mouseUpCallback = std::move(handler);
    }
    // Both cursors back on the curve document's first and last sample.
    void ResetToRun();
    long GetLeftCursor() const { return m_leftCursor; }
    long GetRightCursor() const { return m_rightCursor; }

    // Set by the owner.
    COLORREF m_leftColour = 0;
    COLORREF m_rightColour = 0;
    CMilliseconds m_start;
    CMilliseconds m_end;
    CVekfile* m_curve = nullptr;

private:
    void UpdateCursors();
    void CreateCursors();
    void RemoveCursors();
    void MoveCursor(long tool, const CMilliseconds& time);

    std::function<int(const SToleranceRangeEvent&)> m_rangeCallback;
    std::function<int(const SToleranceRangeReleasedEvent&)> m_mouseUpCallback;
    long m_leftCursor = -1;
    long m_rightCursor = -1;
    BOOL m_busy = FALSE;
    CTRect m_visible;
};

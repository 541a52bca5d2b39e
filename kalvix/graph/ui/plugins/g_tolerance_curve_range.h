// A time range of a tolerance curve under edit: two dragged cursor lines,
// kept at least 3 pixels and 1000 ms apart, each move reported to the
// owner; every release puts the cursors back on the curve's own span.
#pragma once

#include "kalvix/foundation/member_ptr.h"
#include "kalvix/foundation/milliseconds.h"
#include "platform/chart/graph_plugin.h"

class CVekfile;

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
    // Code 4 with (plug-in, double start, double end, int left) after a move.
    void SetRangeCallback(CMemberPtrBase* callback) { ReplaceMemberPtr(m_rangeCallback, callback); }
    // Code 1 with (plug-in) after every release.
    void SetMouseUpCallback(CMemberPtrBase* callback) { ReplaceMemberPtr(m_mouseUpCallback, callback); }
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

    CMemberPtrBase* m_rangeCallback = nullptr;
    CMemberPtrBase* m_mouseUpCallback = nullptr;
    long m_leftCursor = -1;
    long m_rightCursor = -1;
    BOOL m_busy = FALSE;
    CTRect m_visible;
};

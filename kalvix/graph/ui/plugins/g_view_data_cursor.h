// The data cursor of the graph views: one vertical cursor sitting on the
// samples of one selected probe trace, marked with a small square; dragged
// with the mouse (snapping to the nearest sample by pixel) or moved with the
// arrow keys (previous or next sample, previous or next probe). The selected
// trace is drawn with doubled pen widths.
#pragma once

#include "kalvix/graph/ui/plugins/g_draggable_cursor.h"

class CGProbeResult;
class CGViewDataCursor;
class CVekfile;

// The cursor's trace was chosen.
struct STraceSelectedEvent {
    CGViewDataCursor* cursor = nullptr;
    CGProbeResult* trace = nullptr;
};

class CGViewDataCursor : public CGDraggableCursor
{
public:
    CGViewDataCursor();
    ~CGViewDataCursor() override;

    void Reset() override;
    BOOL IsActive() const override { return IsActiveStrict(TRUE); }
    BOOL IsActiveStrict(BOOL strict) const;
    void DrawCursorLine(long x, const CTRect& box, long front, long back, int index) override;
    CMilliseconds SnapTime(const CMilliseconds& time) override;

    void SetRun(CVekfile* run, int probeIndex, BOOL move);
    void SetProbe(int probeIndex);
    void SetSelectionCallback(std::function<int(const STraceSelectedEvent&)> handler)
    {
        m_selection = std::move(handler);
    }
    void SetWiden(BOOL widen) { m_widen = widen; }
    // Shows the sample's time and value above the plot; a drawn cursor is
    // taken off and drawn again with the new setting.
    void SetValueLabel(BOOL show);
    BOOL GetValueLabel() const { return m_valueLabel; }
    // Unit texts appended to the value of a trace on the left or right axis.
    void SetAxisUnitTexts(const std::string& left, const std::string& right)
    {
        m_leftUnit = left;
        m_rightUnit = right;
    }
    // The label text for the sample (time, blank, value and unit).
    std::string GetValueLabelText(const CTSeries& series, long index) const;
    CVekfile* GetRun() const { return m_run; }
    CGProbeResult* GetSelectedTrace() const { return m_trace; }
    int GetProbeIndex() const { return m_probeIndex; }
    void Widen(CGProbeResult* trace);
    void RestoreWidths(CGProbeResult* trace);

    BOOL OnAttach(CGraph* graph) override;
    // The cursor's trace left the chart (a rebuild removes the traces and
    // deletes them): the cursor holds no trace until it is given one.
    void OnPluginDetached(CGraphPlugin* plugin) override;
    void OnEnableChanged() override;
    void OnVisibleChanged() override;
    int DoOnMouseDown(CGraph* chart, long button, long shift, long x, long y) override;
    int DoOnMouseMove(CGraph* chart, long shift, long x, long y) override;
    int DoOnKeyDown(CGraph* chart, long key, long shift) override;
    int DoOnClickSeries(CGraph* chart, long seriesIndex, long valueIndex, long button, long shift, long x, long y) override;
    // A legend entry clicked selects its trace as a click on the trace does.
    int DoOnClickLegend(CGraph* chart, long button, long shift, long x, long y) override;

private:
    bool TraceReady() const;
    void DrawValueLabel(const CTSeries& series, long index, long sx, const CTRect& box, long front);
    void Select(CGProbeResult* trace);
    void SelectBySeries(long seriesIndex);

    CVekfile* m_run = nullptr;
    CGProbeResult* m_trace = nullptr;
    int m_probeIndex = 0;
    std::function<int(const STraceSelectedEvent&)> m_selection;
    long m_savedWidth = -1;
    long m_savedOutlineWidth = -1;
    BOOL m_widen = TRUE;
    BOOL m_valueLabel = FALSE;
    std::string m_leftUnit;
    std::string m_rightUnit;
};

// The probe trace plug-in of a probe of the run on the plug-in's chart.
CGProbeResult* FindProbeTracePlugin(const CGraphPlugin* plugin, CVekfile* run, int probeIndex);
// The probe trace plug-in whose series is the chart series at the index.
CGProbeResult* FindProbeTracePluginBySeries(const CGraphPlugin* plugin, long seriesIndex);

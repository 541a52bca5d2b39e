// The base of every element drawn on a chart. A plug-in is attached to one
// CGraph, owns the series it adds (keyed by its own names) and answers the
// chart's drawing, mouse, keyboard and timer events. Every hook returns 0
// (ignored), 1 (acted) or 2 (taken over: for mouse and key events the event
// goes to no further plug-in, and the chart's own zoom or scroll does not
// start).
#pragma once

#include "platform/afx/object.h"
#include "platform/chart/chart_values.h"
#include "platform/chart/series.h"

#include <string>

class CGraph;

class CGraphPlugin : public CObject
{
public:
    explicit CGraphPlugin(const char* type = "CGraphPlugin");
    ~CGraphPlugin() override;
    CGraphPlugin(const CGraphPlugin&) = delete;
    CGraphPlugin& operator=(const CGraphPlugin&) = delete;

    const std::string& GetType() const { return m_type; }
    bool IsType(const char* type) const;
    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }

    CGraph* GetAttachedGraph() const { return m_graph; }
    // Bars drawn below the plot recognise one another by this marker (0 for
    // every other plug-in).
    int GetBarMarker() const { return m_barMarker; }
    BOOL IsAttached() const { return m_graph != nullptr; }

    BOOL IsEnabled() const { return m_enabled; }
    BOOL IsVisible() const { return m_visible; }
    BOOL IsEditable() const { return m_editable; }
    void SetEnabled(BOOL enabled);
    void SetVisible(BOOL visible);
    void SetEditable(BOOL editable);
    void Refresh(BOOL redraw = TRUE, BOOL rescale = FALSE);

    // Series of this plug-in, by name.
    long PiAddSeries(const std::string& name, long seriesClass);
    BOOL PiGetSeries(const std::string& name, CTSeries& series) const;
    long PiGetSeriesIndex(const std::string& name) const;
    BOOL PiRemoveSeries(const std::string& name);
    void PiRemoveAllSeries();
    // The next mouse moves and the mouse-up go to this plug-in only, until it
    // releases them; nonzero when granted.
    BOOL PiGrabMouseEvents();
    void PiReleaseMouseEvents();

    // --- events of the plug-in itself ---------------------------------------
    virtual BOOL OnAttach(CGraph* graph);
    virtual void OnDetach(CGraph* graph);
    virtual void OnIndexChanged(long index);
    // Another plug-in left the chart (it may be deleted next): a plug-in
    // that keeps a pointer to it lets go of it here.
    virtual void OnPluginDetached(CGraphPlugin* plugin);
    virtual void OnEnableChanged();
    virtual void OnVisibleChanged();
    virtual void OnEditableChanged();
    virtual void OnRefresh(BOOL redraw, BOOL rescale);
    // How much of the chart's legend the plug-in draws itself in the place
    // the chart keeps for it, so that the chart draws nothing of its own
    // under it: the titles (the chart keeps its box and line samples), or
    // all of it.
    enum ELegendDrawn { kLegendByChart = 0, kLegendTitles = 1, kLegendWhole = 2 };
    virtual ELegendDrawn DrawsLegend() const { return kLegendByChart; }

    // --- the chart's events ---------------------------------------------------
    virtual int DoOnAfterDraw(CGraph* chart);
    virtual int DoOnBeforeDrawSeries(CGraph* chart);
    virtual int DoOnBeforeDrawAxes(CGraph* chart);
    virtual int DoOnClick(CGraph* chart);
    virtual int DoOnClickAxis(CGraph* chart, long axis, long button, long shift, long x, long y);
    virtual int DoOnClickBackground(CGraph* chart, long button, long shift, long x, long y);
    virtual int DoOnClickLegend(CGraph* chart, long button, long shift, long x, long y);
    virtual int DoOnClickSeries(CGraph* chart, long seriesIndex, long valueIndex, long button, long shift, long x, long y);
    virtual int DoOnDblClick(CGraph* chart);
    virtual int DoOnDragDrop(CGraph* chart, long source, long x, long y);
    virtual int DoOnDragOver(CGraph* chart, long source, long x, long y, long state, BOOL* accept);
    virtual int DoOnEndDrag(CGraph* chart, long target, long x, long y);
    virtual int DoOnEnter(CGraph* chart);
    virtual int DoOnExit(CGraph* chart);
    virtual int DoOnGetAxisLabel(CGraph* chart, long axis, long seriesIndex, long valueIndex, std::string* labelText);
    virtual int DoOnGetLegendRect(CGraph* chart, long* left, long* top, long* right, long* bottom);
    virtual int DoOnGetNextAxisLabel(CGraph* chart, long axis, long labelIndex, double* labelValue, BOOL* moreLabels);
    virtual int DoOnMouseDown(CGraph* chart, long button, long shift, long x, long y);
    virtual int DoOnMouseMove(CGraph* chart, long shift, long x, long y);
    virtual int DoOnMouseUp(CGraph* chart, long button, long shift, long x, long y);
    // The mouse this plug-in held was taken away before its button came up
    // (another window took it, the chart was hidden): the grab is gone.
    virtual int DoOnMouseCaptureLost(CGraph* chart);
    virtual int DoOnPageChange(CGraph* chart);
    virtual int DoOnResize(CGraph* chart);
    virtual int DoOnScroll(CGraph* chart);
    virtual int DoOnStartDrag(CGraph* chart);
    virtual int DoOnUndoZoom(CGraph* chart);
    virtual int DoOnZoom(CGraph* chart);
    virtual int DoOnAllowScroll(CGraph* chart, long axis, double* minimum, double* maximum, BOOL* allow);
    virtual int DoOnGetLegendPos(CGraph* chart, long itemIndex, long* x, long* y, long* xColor);
    virtual int DoOnGetLegendText(CGraph* chart, long legendStyle, long index, std::string* legendText);
    virtual int DoOnDatabaseRecord(CGraph* chart, long seriesIndex, long record, BOOL* stop);
    virtual int DoOnTimer(CGraph* chart);
    // The zoom rubber band was dragged: the rectangle it spans in axis
    // values (left and right on the bottom axis, top and bottom on the
    // left axis), before the button comes up.
    virtual int DoOnZoomRubberBand(CGraph* chart, double left, double top, double right, double bottom);
    virtual int DoOnGetSeriesMark(CGraph* chart, long seriesIndex, long valueIndex, std::string* markText);
    virtual int DoOnGetSeriesPointerStyle(CGraph* chart, long seriesIndex, long valueIndex, long* style);
    virtual int DoOnGetSeriesContourLevel(CGraph* chart, long seriesIndex, long levelIndex, double* value, COLORREF* colour);
    virtual int DoOnBeforeDrawChart(CGraph* chart);
    virtual int DoOnSeriesBeforeDrawValues(CGraph* chart, long seriesIndex);
    virtual int DoOnSeriesAfterDrawValues(CGraph* chart, long seriesIndex);
    virtual int DoOnCursorToolChange(CGraph* chart, long toolIndex, long x, long y, double xValue, double yValue, long seriesIndex, long valueIndex);
    virtual int DoOnKeyDown(CGraph* chart, long key, long shift);
    virtual int DoOnKeyPress(CGraph* chart, long key);
    virtual int DoOnKeyUp(CGraph* chart, long key, long shift);

protected:
    // A derived plug-in names its own type.
    void SetTypeText(const char* type) { m_type = type ? type : ""; }
    void SetBarMarker(int marker) { m_barMarker = marker; }

private:
    friend class CGraph;
    std::string m_type;
    std::string m_name;
    CGraph* m_graph = nullptr;
    BOOL m_enabled = TRUE;
    BOOL m_visible = TRUE;
    BOOL m_editable = TRUE;
    int m_barMarker = 0;
};

/*
 * Links a chart element to the chart it is attached to and supplies the neutral answers it starts
 * from. Series and mouse-grab calls go through m_graph, which nothing here assigns (CGraph is a
 * friend), and the series calls report failure while it is null. A series is looked up by owner
 * and name on each call, so no index is kept here that could go stale. The state setters store a
 * flag and then call its hook; derived classes act by overriding hooks.
 */
#include "platform/chart/graph_plugin.h"

#include "platform/chart/graph.h"

#include <strings.h>

CGraphPlugin::CGraphPlugin(const char* type) : m_type(type ? type : "") {}

// The derived part is already destroyed at this point, so a virtual hook the chart calls on this
// object during DetachPlugin runs the base version, not the override.
CGraphPlugin::~CGraphPlugin()
{
    // A plug-in deleted while attached leaves its chart first.
    if (m_graph)
        m_graph->DetachPlugin(this);
}

// Ignores case, so "cgraphplugin" matches the default type "CGraphPlugin"; a null argument matches
// nothing, not even an empty type.
bool CGraphPlugin::IsType(const char* type) const
{
    return type && strcasecmp(m_type.c_str(), type) == 0;
}

void CGraphPlugin::SetEnabled(BOOL enabled)
{
    // Any nonzero value is stored as TRUE. The flag is set before the hook runs, so an override of
    // OnEnableChanged reads the new state; the hook also runs when the value did not change. The
    // two setters below work the same way.
    m_enabled = enabled ? TRUE : FALSE;
    OnEnableChanged();
}

void CGraphPlugin::SetVisible(BOOL visible)
{
    m_visible = visible ? TRUE : FALSE;
    OnVisibleChanged();
}

void CGraphPlugin::SetEditable(BOOL editable)
{
    m_editable = editable ? TRUE : FALSE;
    OnEditableChanged();
}

void CGraphPlugin::Refresh(BOOL redraw, BOOL rescale)
{
    OnRefresh(redraw, rescale);
}

// Passes itself as the owner, which PiRemoveAllSeries later matches on. Returns -1 while detached.
long CGraphPlugin::PiAddSeries(const std::string& name, long seriesClass)
{
    return m_graph ? m_graph->AddSeries(this, name, seriesClass) : -1;
}

BOOL CGraphPlugin::PiGetSeries(const std::string& name, CTSeries& series) const
{
    const long index = PiGetSeriesIndex(name);
    // An index of 0 or more proves that m_graph is set, since the lookup gives -1 without a chart.
    // On failure the caller's object is overwritten with a default CTSeries, not left as it was.
    series = index >= 0 ? m_graph->GetSeries(index) : CTSeries();
    return index >= 0;
}

long CGraphPlugin::PiGetSeriesIndex(const std::string& name) const
{
    return m_graph ? m_graph->FindSeries(this, name) : -1;
}

BOOL CGraphPlugin::PiRemoveSeries(const std::string& name)
{
    const long index = PiGetSeriesIndex(name);
    return index >= 0 && m_graph->RemoveSeries(index);
}

void CGraphPlugin::PiRemoveAllSeries()
{
    if (!m_graph)
        return;
    // Runs from the last index down so that a removal can only move series already visited. With
    // own series at 1 and 2 of 4, going up would remove 1, find the old 2 now at 1 and skip it;
    // going down removes 2, then 1.
    for (long i = m_graph->GetSeriesCount() - 1; i >= 0; --i)
        if (m_graph->GetSeries(i).GetState()->owner == this)
            m_graph->RemoveSeries(i);
}

BOOL CGraphPlugin::PiGrabMouseEvents()
{
    return m_graph && m_graph->GrabMouseEvents(this);
}

void CGraphPlugin::PiReleaseMouseEvents()
{
    if (m_graph)
        m_graph->ReleaseMouseEvents(this);
}

BOOL CGraphPlugin::OnAttach(CGraph*) { return TRUE; }
void CGraphPlugin::OnDetach(CGraph*) {}
void CGraphPlugin::OnIndexChanged(long) {}
void CGraphPlugin::OnPluginDetached(CGraphPlugin*) {}
void CGraphPlugin::OnEnableChanged() {}
void CGraphPlugin::OnVisibleChanged() {}
void CGraphPlugin::OnEditableChanged() {}
void CGraphPlugin::OnRefresh(BOOL, BOOL) {}

// The event defaults return 0 and leave output arguments such as labelText or accept untouched, so
// the caller's values stand unless an override writes them.
int CGraphPlugin::DoOnAfterDraw(CGraph*) { return 0; }
int CGraphPlugin::DoOnBeforeDrawSeries(CGraph*) { return 0; }
int CGraphPlugin::DoOnBeforeDrawAxes(CGraph*) { return 0; }
int CGraphPlugin::DoOnClick(CGraph*) { return 0; }
int CGraphPlugin::DoOnClickAxis(CGraph*, long, long, long, long, long) { return 0; }
int CGraphPlugin::DoOnClickBackground(CGraph*, long, long, long, long) { return 0; }
int CGraphPlugin::DoOnClickLegend(CGraph*, long, long, long, long) { return 0; }
int CGraphPlugin::DoOnClickSeries(CGraph*, long, long, long, long, long, long) { return 0; }
int CGraphPlugin::DoOnDblClick(CGraph*) { return 0; }
int CGraphPlugin::DoOnDragDrop(CGraph*, long, long, long) { return 0; }
int CGraphPlugin::DoOnDragOver(CGraph*, long, long, long, long, BOOL*) { return 0; }
int CGraphPlugin::DoOnEndDrag(CGraph*, long, long, long) { return 0; }
int CGraphPlugin::DoOnEnter(CGraph*) { return 0; }
int CGraphPlugin::DoOnExit(CGraph*) { return 0; }
int CGraphPlugin::DoOnGetAxisLabel(CGraph*, long, long, long, std::string*) { return 0; }
int CGraphPlugin::DoOnGetLegendRect(CGraph*, long*, long*, long*, long*) { return 0; }
int CGraphPlugin::DoOnGetNextAxisLabel(CGraph*, long, long, double*, BOOL*) { return 0; }
int CGraphPlugin::DoOnMouseDown(CGraph*, long, long, long, long) { return 0; }
int CGraphPlugin::DoOnMouseMove(CGraph*, long, long, long) { return 0; }
int CGraphPlugin::DoOnMouseUp(CGraph*, long, long, long, long) { return 0; }

// The base keeps no drag state, so there is nothing to reset; an override that tracks a drag has
// to end it here, as its button-up has not come.
int CGraphPlugin::DoOnMouseCaptureLost(CGraph*)
{
    return 0;
}
int CGraphPlugin::DoOnPageChange(CGraph*) { return 0; }
int CGraphPlugin::DoOnResize(CGraph*) { return 0; }
int CGraphPlugin::DoOnScroll(CGraph*) { return 0; }
int CGraphPlugin::DoOnStartDrag(CGraph*) { return 0; }
int CGraphPlugin::DoOnUndoZoom(CGraph*) { return 0; }
int CGraphPlugin::DoOnZoom(CGraph*) { return 0; }
int CGraphPlugin::DoOnAllowScroll(CGraph*, long, double*, double*, BOOL*) { return 0; }
int CGraphPlugin::DoOnGetLegendPos(CGraph*, long, long*, long*, long*) { return 0; }
int CGraphPlugin::DoOnGetLegendText(CGraph*, long, long, std::string*) { return 0; }
int CGraphPlugin::DoOnDatabaseRecord(CGraph*, long, long, BOOL*) { return 0; }
int CGraphPlugin::DoOnTimer(CGraph*) { return 0; }
int CGraphPlugin::DoOnZoomRubberBand(CGraph*, double, double, double, double) { return 0; }
int CGraphPlugin::DoOnGetSeriesMark(CGraph*, long, long, std::string*) { return 0; }
int CGraphPlugin::DoOnGetSeriesPointerStyle(CGraph*, long, long, long*) { return 0; }
int CGraphPlugin::DoOnGetSeriesContourLevel(CGraph*, long, long, double*, COLORREF*) { return 0; }
int CGraphPlugin::DoOnBeforeDrawChart(CGraph*) { return 0; }
int CGraphPlugin::DoOnSeriesBeforeDrawValues(CGraph*, long) { return 0; }
int CGraphPlugin::DoOnSeriesAfterDrawValues(CGraph*, long) { return 0; }
int CGraphPlugin::DoOnCursorToolChange(CGraph*, long, long, long, double, double, long, long) { return 0; }
int CGraphPlugin::DoOnKeyDown(CGraph*, long, long) { return 0; }
int CGraphPlugin::DoOnKeyPress(CGraph*, long) { return 0; }
int CGraphPlugin::DoOnKeyUp(CGraph*, long, long) { return 0; }

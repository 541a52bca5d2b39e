/*
 * Keeps a start and an end time together with the two chart cursors that show them. Changes of the
 * enabled, visible or editable state arrive at UpdateCursors, which creates or removes the pair. A
 * drag arrives at DoOnCursorToolChange, which limits, stores and reports the new time, and a mouse
 * release at ResetToRun. While the class itself touches the cursors m_busy is set, so that the
 * notices this may cause are not taken for drags.
 */
#include "kalvix/graph/ui/plugins/g_tolerance_curve_range.h"

#include "kalvix/graph/ui/plugins/g_editable_range.h"
#include "kalvix/graph/ui/plugins/g_plugin_utils.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/chart/graph.h"

CGToleranceCurveRange::CGToleranceCurveRange() : CGraphPlugin("CGToleranceCurveRange")
{
    // Starts not editable, so that the owner's SetEditableFlag(1) creates the cursors.
    SetEditable(FALSE);
    // Named with its class because a virtual call in a constructor does not reach an override in a
    // derived class.
    CGToleranceCurveRange::ClearRange();
}

CGToleranceCurveRange::~CGToleranceCurveRange()
{
}

void CGToleranceCurveRange::ClearRange()
{
    m_start = CMilliseconds(0);
    m_end = CMilliseconds(0);
}

BOOL CGToleranceCurveRange::OnAttach(CGraph* graph)
{
    if (graph->CountPlugins(GetType().c_str()) >= 2)
        return FALSE;
    graph->Repaint();
    return TRUE;
}

void CGToleranceCurveRange::OnRefresh(BOOL, BOOL)
{
    if (IsReady())
        GetAttachedGraph()->Repaint();
}

void CGToleranceCurveRange::SetEditableFlag(BOOL editable)
{
    // Compared as truth values, since two different non-zero BOOLs both mean editable; an
    // unchanged state does not rebuild the cursors.
    if ((editable != FALSE) == (IsEditable() != FALSE))
        return;
    SetEditable(editable);   // calls OnEditableChanged
}

void CGToleranceCurveRange::UpdateCursors()
{
    if (!IsReady())
        return;
    if (IsEnabled() && IsVisible() && IsEditable())
        CreateCursors();
    else
        RemoveCursors();
    GetAttachedGraph()->Repaint();
}

void CGToleranceCurveRange::CreateCursors()
{
    if (!IsReady())
        return;
    // Old cursors go first, otherwise their indices would be overwritten and the tools left on the
    // chart.
    RemoveCursors();
    CGraph* graph = GetAttachedGraph();
    m_busy = TRUE;
    m_leftCursor = AddRangeCursor(graph, m_leftColour, static_cast<double>(m_start.GetMilliseconds()), IsEditable());
    m_rightCursor = AddRangeCursor(graph, m_rightColour, static_cast<double>(m_end.GetMilliseconds()), IsEditable());
    m_busy = FALSE;
    // The cursors exist as a pair or not at all, so if one could not be added the other is taken
    // off again.
    if (m_leftCursor == -1 || m_rightCursor == -1)
        RemoveCursors();
}

void CGToleranceCurveRange::RemoveCursors()
{
    CGraph* graph = GetAttachedGraph();
    if (!graph)
        return;
    m_busy = TRUE;
    // The right cursor was added last and is removed first, so the left index still holds even if
    // removing a tool renumbers those after it.
    if (m_rightCursor != -1)
        graph->RemoveTool(m_rightCursor);
    if (m_leftCursor != -1)
        graph->RemoveTool(m_leftCursor);
    m_leftCursor = m_rightCursor = -1;
    m_busy = FALSE;
}

void CGToleranceCurveRange::MoveCursor(long tool, const CMilliseconds& time)
{
    CGraph* graph = GetAttachedGraph();
    if (!graph || tool < 0)
        return;
    m_busy = TRUE;
    graph->GetTool(tool).SetValue(static_cast<double>(time.GetMilliseconds()));
    m_busy = FALSE;
}

void CGToleranceCurveRange::ResetToRun()
{
    // Without both cursors or a curve the stored range stays as it is.
    if (m_leftCursor == -1 || m_rightCursor == -1 || !m_curve)
        return;
    const CProbeResult* probe = m_curve->GetProbeResult(0, false, true);
    // The span of the curve's set samples: an envelope trimmed at either end
    // is blank beyond it, and the cursors stay on what is left.
    double value = 0;
    int firstIndex = -1;
    if (probe == nullptr || !probe->GetFirstValidValue(value, &firstIndex) || firstIndex < 0)
        return;
    int lastIndex = probe->GetSampleCount() - 1;
    CMilliseconds time, interval;
    // Walks back over missing or unset samples. With 100 samples of which 5 to 89 are set, it
    // stops at 89. It ends at firstIndex at the latest, which is known to hold a value.
    while (lastIndex > firstIndex && (!probe->GetSample(lastIndex, value, time, interval) || !IsValidValue(value)))
        --lastIndex;
    CMilliseconds first, last;
    // Both times are found before either member changes, so a failure cannot leave half a new
    // range.
    if (!probe->CalculateSampleTime(firstIndex, first) || !probe->CalculateSampleTime(lastIndex, last))
        return;
    // Cursor values count from the curve's start, so its start time is subtracted.
    const CMilliseconds origin = m_curve->GetFirstStartTime();
    m_start = first - origin;
    m_end = last - origin;
    MoveCursor(m_leftCursor, m_start);
    MoveCursor(m_rightCursor, m_end);
}

int CGToleranceCurveRange::DoOnBeforeDrawAxes(CGraph*)
{
    if (!IsReady() || !IsEnabled() || !IsVisible())
        return 0;
    GetVisibleRect(this, m_visible);
    return 1;
}

int CGToleranceCurveRange::DoOnBeforeDrawSeries(CGraph* chart)
{
    if (!IsReady() || !IsEnabled() || !IsVisible() || !chart)
        return 0;
    GetVisibleRect(this, m_visible);
    for (long tool : {m_leftCursor, m_rightCursor}) {
        if (tool < 0)
            continue;
        CTTool cursor = chart->GetTool(tool);
        // A cursor outside the visible range is only made inactive; it keeps its value and shows
        // again once the view includes it.
        cursor.SetActive(cursor.GetValue() >= m_visible.GetLeft() && cursor.GetValue() <= m_visible.GetRight());
    }
    return 1;
}

int CGToleranceCurveRange::DoOnMouseUp(CGraph*, long, long, long, long)
{
    // Runs before the callback, so the owner finds the range already reset.
    ResetToRun();
    if (m_mouseUpCallback)
        m_mouseUpCallback(SToleranceRangeReleasedEvent{this});
    return 0;
}

int CGToleranceCurveRange::DoOnCursorToolChange(CGraph* chart, long toolIndex, long x, long, double, double, long,
                                                long)
{
    // Passes over changes made by this class itself and those of other tools on the chart.
    if (m_busy || !chart || toolIndex < 0 || (toolIndex != m_leftCursor && toolIndex != m_rightCursor))
        return 0;
    CTTool tool = chart->GetTool(toolIndex);
    double value = tool.GetValue();
    const bool left = toolIndex == m_leftCursor;
    // The opposite end of the range is the limit for the dragged cursor, and value is corrected in
    // place.
    const bool clamped = ClampRangeCursor(chart, left, x,
                                          static_cast<double>((left ? m_end : m_start).GetMilliseconds()), 1000, value);
    (left ? m_start : m_end) = CMilliseconds(static_cast<long long>(value));
    // The tool is written to only if the value was corrected, with m_busy set so that this does
    // not come back in as another drag.
    if (clamped) {
        m_busy = TRUE;
        tool.SetValue(value);
        m_busy = FALSE;
    }
    chart->Repaint();
    // Reported last, so the owner receives the corrected times.
    if (m_rangeCallback)
        m_rangeCallback(SToleranceRangeEvent{this, static_cast<double>(m_start.GetMilliseconds()),
                                             static_cast<double>(m_end.GetMilliseconds()), left ? 1 : 0});
    return 2;
}

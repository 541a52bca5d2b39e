/*
 * Keeps a draggable cursor on the samples of one probe trace, marks the trace by doubling its line
 * width, and can print the time and value above the plot. The run and probe index say what to
 * follow; FindProbeTracePlugin turns them into the trace plug-in, and Select moves the widening
 * from the old trace to the new. Keys, clicks and setters all work on this state and on the cursor
 * time in m_times[0]. Draw works as a toggle, so a visible cursor has to be drawn once more with
 * its old state before the trace, time or label setting changes.
 */
#include "kalvix/graph/ui/plugins/g_view_data_cursor.h"

#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/ui_font.h"
#include "kalvix/graph/ui/plugins/g_axes.h"
#include "kalvix/graph/ui/plugins/g_plugin_utils.h"
#include "kalvix/graph/ui/plugins/g_probe_result.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/chart/canvas.h"
#include "platform/chart/graph.h"
#include "platform/ui/dc.h"

#include <cmath>

namespace {

// Whether the trace's probe is present in the run the trace draws (an
// overlay's trace holds the overlay and its own index).
bool IsTracedProbePresent(const CGProbeResult* trace)
{
    // A null trace, a trace without a run and a negative probe index all count as not present, so
    // callers can pass a trace they have not checked.
    const CVekfile* traced = trace ? trace->GetRun() : nullptr;
    return traced && trace->GetProbeIndex() >= 0 && traced->IsProbeEnabled(trace->GetProbeIndex(), false, true);
}

} // namespace

// Looks for the exact probe first and then settles for another trace of the run or its overlays.
// The result can therefore belong to a different probe than the one asked for; null means that no
// present trace is attached to the graph.
CGProbeResult* FindProbeTracePlugin(const CGraphPlugin* plugin, CVekfile* run, int probeIndex)
{
    CGraph* graph = plugin ? plugin->GetAttachedGraph() : nullptr;
    if (!graph || !run)
        return nullptr;
    // The index counts the run's probes, then those of its overlays: an
    // overlay's probe is drawn by a trace of the overlay.
    CVekfile* target = run;
    int local = probeIndex;
    int overlay = -1;
    if (probeIndex >= 0 && run->LocateProbe(local, overlay, probeIndex, true, true, true) && overlay >= 0) {
        if (CVekfile* found = run->GetOverlay(overlay))
            target = found;
    } else {
        // LocateProbe works on local directly, so the index is put back when the probe belongs to
        // the run itself or was not found.
        local = probeIndex;
    }
    for (long i = 0; i < graph->GetNumberOfPlugins(); ++i) {
        auto* trace = dynamic_cast<CGProbeResult*>(graph->GetPlugin(i));
        if (trace && trace->GetRun() == target && trace->GetProbeIndex() == local && IsTracedProbePresent(trace))
            return trace;
    }
    // That probe is not drawn (switched off, or no such probe): the first
    // trace of the run or of one of its overlays that is.
    for (long i = 0; i < graph->GetNumberOfPlugins(); ++i) {
        auto* trace = dynamic_cast<CGProbeResult*>(graph->GetPlugin(i));
        const CVekfile* traced = trace ? trace->GetRun() : nullptr;
        if (traced && (traced == run || (traced->IsOverlay() && traced->GetBaseRun() == run)) && IsTracedProbePresent(trace))
            return trace;
    }
    return nullptr;
}

// The cast gives null both when no plug-in owns the series and when the owner is not a probe
// trace, so a click on some other series selects nothing.
CGProbeResult* FindProbeTracePluginBySeries(const CGraphPlugin* plugin, long seriesIndex)
{
    CGraph* graph = plugin ? plugin->GetAttachedGraph() : nullptr;
    if (!graph)
        return nullptr;
    return dynamic_cast<CGProbeResult*>(
        FindProbeResultPluginBySeries(graph, seriesIndex, graph->GetSeries(seriesIndex).GetName()));
}

CGViewDataCursor::CGViewDataCursor()
{
    // The type text of the base was set by its constructor; this cursor is its own type.
    SetTypeText("CGViewDataCursor");
    CGViewDataCursor::Reset();
}

CGViewDataCursor::~CGViewDataCursor()
{
}

// The value -1 means that no width is saved. The saved widths are dropped here, not written back
// to a pen.
void CGViewDataCursor::Reset()
{
    CGDraggableCursor::Reset();
    m_run = nullptr;
    m_trace = nullptr;
    m_probeIndex = 0;
    m_savedWidth = -1;
    m_savedOutlineWidth = -1;
    m_dragIndex = -1;
}

// With strict TRUE only the attachment, the trace and the run are tested; with FALSE the trace
// must also have a series with at least one point. SelectBySeries uses the first form, so the user
// can leave a trace that is empty.
BOOL CGViewDataCursor::IsActiveStrict(BOOL strict) const
{
    if (!IsAttached() || !m_trace || !m_run)
        return FALSE;
    if (strict)
        return TRUE;
    CTSeries series;
    return m_trace->GetSeries(series) && series.GetCount() > 0;
}

// Gate for the mouse and key handlers, which use m_trace and m_run without testing them again.
bool CGViewDataCursor::TraceReady() const
{
    return IsActive() && IsEnabled() && IsVisible() && m_trace && m_run && IsTracedProbePresent(m_trace);
}

// Saves a width only while none is saved, so repeated calls do no harm: a pen of 2 becomes 4, and
// a second call neither saves the 4 nor makes it 8. The width is saved even with m_widen off, in
// which case restoring changes nothing.
void CGViewDataCursor::Widen(CGProbeResult* trace)
{
    CTSeries series;
    if (!trace || !IsActive() || !IsEnabled() || !IsVisible() || !trace->GetSeries(series))
        return;
    CTPen pen = series.GetLinePen();
    if (m_savedWidth == -1) {
        m_savedWidth = pen.GetWidth();
        if (m_widen)
            pen.SetWidth(m_savedWidth * 2);
    }
    CTPen outline = series.GetOutlinePen();
    // A hidden outline is left out, and its saved width stays at -1 so that RestoreWidths skips it
    // too.
    if (m_savedOutlineWidth == -1 && !outline.IsEmpty() && outline.GetVisible()) {
        m_savedOutlineWidth = outline.GetWidth();
        if (m_widen)
            outline.SetWidth(m_savedOutlineWidth * 2);
    }
}

// Must be given the trace that Widen was last called for, since the saved widths do not record
// their owner. They are cleared even when the series no longer exists, because the next Widen
// would otherwise save nothing.
void CGViewDataCursor::RestoreWidths(CGProbeResult* trace)
{
    CTSeries series;
    const bool exists = trace && trace->GetSeries(series);
    if (m_savedWidth != -1 && exists)
        series.GetLinePen().SetWidth(m_savedWidth);
    if (m_savedOutlineWidth != -1 && exists)
        series.GetOutlinePen().SetWidth(m_savedOutlineWidth);
    m_savedWidth = -1;
    m_savedOutlineWidth = -1;
}

// Clears the pointer before it can refer to a removed plug-in. The run and probe index stay, so
// the trace can be looked up again later.
void CGViewDataCursor::OnPluginDetached(CGraphPlugin* plugin)
{
    if (plugin == nullptr || plugin != m_trace)
        return;
    // Its series went with it: no width is left to restore.
    m_trace = nullptr;
    m_savedWidth = -1;
    m_savedOutlineWidth = -1;
}

// The old trace is restored before the pointer changes, since the saved widths belong to it and
// Widen needs them cleared. Null just deselects.
void CGViewDataCursor::Select(CGProbeResult* trace)
{
    RestoreWidths(m_trace);
    m_trace = trace;
    Widen(m_trace);
}

// Restores the old trace while it is still known, then sets the run before snapping, because
// SnapTime returns the time unchanged without one. A null run leaves the cursor with nothing to
// follow.
void CGViewDataCursor::SetRun(CVekfile* run, int probeIndex, BOOL move)
{
    RestoreWidths(m_trace);
    m_trace = nullptr;
    m_probeIndex = probeIndex;
    m_run = run;
    if (!run)
        return;
    Select(FindProbeTracePlugin(this, run, probeIndex));
    if (move && m_trace)
        SetCursorTime(SnapTime(GetCursorTime(0)), TRUE, 0);
}

void CGViewDataCursor::SetProbe(int probeIndex)
{
    if (probeIndex != m_probeIndex && IsCursorDrawn(0))
        Draw();
    // If no trace is found, the selection and the probe index stay as they are.
    CGProbeResult* trace = IsActive() ? FindProbeTracePlugin(this, m_run, probeIndex) : nullptr;
    if (!trace)
        return;
    Select(trace);
    m_probeIndex = probeIndex;
    m_times[0] = SnapTime(m_times[0]);
    Draw();
}

// Returns the time of the nearest sample, or the time unchanged when it already matches one or
// there is no trace to measure by.
CMilliseconds CGViewDataCursor::SnapTime(const CMilliseconds& time)
{
    if (!IsActive() || !m_run || !IsTracedProbePresent(m_trace))
        return time;
    CTSeries series;
    if (!m_trace->GetSeries(series) || series.GetCount() == 0)
        return time;
    const double at = static_cast<double>(time.GetMilliseconds());
    if (series.LocateX(at) >= 0)
        return time;
    // The sample nearest in time: the chart of a page not yet shown has no
    // pixels to measure by, and every sample would be as near as the last.
    long lo = 0;
    long hi = series.GetCount() - 1;
    // Halves the range until two neighbours remain, which needs x values in ascending order. With
    // samples at 0, 1000, 2000 and 3000 and a time of 1600, lo ends on 1000 and hi on 2000. A
    // single sample skips the loop.
    while (hi - lo > 1) {
        const long mid = lo + (hi - lo) / 2;
        (series.GetXValue(mid) <= at ? lo : hi) = mid;
    }
    // Here 2000 is 400 away and 1000 is 600 away, so 2000 wins; a tie at 1500 goes to the earlier
    // sample. Times outside the data end on the first or last sample.
    const long index = std::abs(series.GetXValue(hi) - at) < std::abs(at - series.GetXValue(lo)) ? hi : lo;
    return CMilliseconds(static_cast<long long>(series.GetXValue(index)));
}

// Draws a vertical line broken by a small box around the sample. The x passed in counts only when
// the probe is not present; otherwise the position comes from the sample itself, and nothing is
// drawn if no sample lies at the cursor's time.
void CGViewDataCursor::DrawCursorLine(long x, const CTRect& box, long front, long, int)
{
    if (!m_trace)
        return;
    CGraph* graph = GetAttachedGraph();
    CTSeries series;
    if (!m_trace->GetSeries(series))
        return;
    const long index = series.LocateX(static_cast<double>(m_times[0].GetMilliseconds()));
    const bool present = m_run && IsTracedProbePresent(m_trace);
    if (present && index < 0)
        return;
    long sx = x, sy = static_cast<long>(box.GetTop());
    if (present) {
        sx = graph->GetAxis(atBottom).CalcXPosValue(series.GetXValue(index));
        sy = graph->GetAxis(series.GetVerticalAxis()).CalcYPosValue(series.GetYValue(index));
    }
    CTCanvas canvas = graph->GetCanvas();
    CTBrush brush = canvas.GetBrush();
    const long oldStyle = brush.GetStyle();
    // A clear brush leaves the trace visible inside the box; the old style is put back below.
    brush.SetStyle(bsClear);
    const long top = static_cast<long>(box.GetTop()), bottom = static_cast<long>(box.GetBottom());
    // The two line pieces stop short of the box, so no pixel of the inverted cursor is drawn
    // twice. For a sample at 100 in a plot from 20 to 300 the lower piece runs from 300 to 106,
    // the box from 95 to 105 and the upper piece from 93 to 20. A sample outside the plot gets no
    // box, and the line is clipped to the plot.
    if (sy < bottom - 6)
        canvas.LineWithZ(sx, bottom, sx, std::max(sy + 6, top), front);
    if (sy >= top && sy <= bottom)
        canvas.RectangleWithZ(CTRect(sx - 5, sy - 5, sx + 5, sy + 5), front);
    if (sy > top + 7)
        canvas.LineWithZ(sx, std::min(sy - 7, bottom), sx, top, front);
    brush.SetStyle(oldStyle);
    if (m_valueLabel && present)
        DrawValueLabel(series, index, sx, box, front);
}

void CGViewDataCursor::SetValueLabel(BOOL show)
{
    // Compares truth values, as a BOOL can be true with a number other than TRUE.
    if ((show != FALSE) == (m_valueLabel != FALSE))
        return;
    const bool drawn = IsCursorDrawn(0) != FALSE;
    // The cursor is taken off under the old setting, because a label is painted over only while
    // m_valueLabel is still on.
    if (drawn)
        Draw();
    m_valueLabel = show;
    if (drawn && IsActive())
        Draw();
}

// Gives the time, a space and the value with its unit, or an empty string without a graph or for
// an index outside the series. The axes' own format is the starting text, which a label callback
// may replace; an answer of 0 or less keeps it.
std::string CGViewDataCursor::GetValueLabelText(const CTSeries& series, long index) const
{
    CGraph* graph = GetAttachedGraph();
    if (!graph || index < 0 || index >= series.GetCount())
        return std::string();
    const double x = series.GetXValue(index);
    std::string time = graph->GetAxis(series.GetHorizontalAxis()).FormatValue(x);
    std::string value = graph->GetAxis(series.GetVerticalAxis()).FormatValue(series.GetYValue(index));
    if (CGAxes* axes = FindAxesPlugin(this)) {
        if (const AxisLabelHandler* callback = axes->GetAxisLabelCallback(atBottom)) {
            std::string filled = time;
            if ((*callback)(SAxisLabelRequest{axes, m_run, nullptr, 3L, 0L, 0L, x, &filled, 1}) > 0)
                time = filled;
        }
        // The separator is added before the callback is asked, so the callback receives the
        // finished text and its own version stays untouched.
        value = axes->WithUnitsSeparator(value);
        // A value axis whose labels the chart's owner writes (a data page
        // writes its values as its grid does) gives the cursor's value too.
        const long vertical = series.GetVerticalAxis();
        if (const AxisLabelHandler* callback = axes->GetAxisLabelCallback(static_cast<int>(vertical))) {
            std::string filled = value;
            if ((*callback)(SAxisLabelRequest{axes, m_run, nullptr, vertical, 0L, 0L, series.GetYValue(index),
                                              &filled, 1}) > 0)
                value = filled;
        }
    }
    std::string label = time + " " + value;
    // No space is put before the unit, so the unit texts must carry their own if one is wanted.
    label += series.GetVerticalAxis() == atRight ? m_rightUnit : m_leftUnit;
    return label;
}

// Centres the label on the line, 3 pixels above the box: a text 60 wide and 12 high at x 200 over
// a top of 50 starts at 170, 35. The area to clear is measured from the text again, so the erasing
// pass must still see the same sample as the painting pass did.
void CGViewDataCursor::DrawValueLabel(const CTSeries& series, long index, long sx, const CTRect& box, long front)
{
    CTCanvas canvas = GetAttachedGraph()->GetCanvas();
    const CCanvasStateSaver saver(canvas);
    CTFont font = canvas.GetFont();
    const std::string face = LoadStringText(34002);
    if (!face.empty())
        font.SetName(face);
    font.SetHeight(11);
    font.SetCharset(GetUICharSet());
    font.SetColor(RGB(0, 0, 0));
    const std::string text = GetValueLabelText(series, index);
    const long w = canvas.TextWidth(text), h = canvas.TextHeight(text);
    const long left = sx - w / 2, top = static_cast<long>(box.GetTop()) - h - 3;
    // The label is painted, not inverted like the line.
    CDC* dc = canvas.GetHandleDC();
    // The raster mode is set to plain copying for the label and put back at the end, since the
    // rest of the cursor depends on the earlier mode.
    const int oldRop = dc ? dc->SetROP2(R2_COPYPEN) : 0;
    if (IsCursorDrawn(0)) {
        // This pass takes the cursor off: paint the label's area white.
        canvas.GetBrush().SetColor(RGB(255, 255, 255));
        canvas.GetBrush().SetStyle(bsSolid);
        canvas.SetBackColor(RGB(255, 255, 255));
        canvas.GetPen().SetColor(RGB(255, 255, 255));
        canvas.GetPen().SetVisible(FALSE);
        canvas.RectangleWithZ(CTRect(left, top, left + w + 1, top + h + 1), front);
    } else {
        canvas.SetBackMode(TRANSPARENT);
        canvas.TextOut(left, top, text);
    }
    if (dc)
        dc->SetROP2(oldRop);
}

// Refuses to attach without an axes plug-in and at least one probe trace, or when a second cursor
// of this type is on the graph. The trace is widened only once these tests have passed.
BOOL CGViewDataCursor::OnAttach(CGraph* graph)
{
    if (!m_trace && m_run)
        m_trace = FindProbeTracePlugin(this, m_run, m_probeIndex);
    if (graph->CountPlugins("CGAxes") < 1 || graph->CountPlugins("CGProbeResult") < 1 ||
        graph->CountPlugins("CGViewDataCursor") > 1)
        return FALSE;
    Widen(m_trace);
    return TRUE;
}

// Also serves changes of visibility. Either switch going off restores the trace's width and drops
// the trace; with both on, it is found again from the run and the probe index. Without a trace
// SnapTime leaves the time as it is.
void CGViewDataCursor::OnEnableChanged()
{
    // Hiding deselects the trace, so showing again needs only the run.
    if (!IsAttached() || !m_run)
        return;
    if (IsEnabled() && IsVisible()) {
        if (!m_trace)
            m_trace = FindProbeTracePlugin(this, m_run, m_probeIndex);
        Widen(m_trace);
    } else {
        RestoreWidths(m_trace);
        m_trace = nullptr;
    }
    // The cursor sits on a sample of the trace it now follows.
    SetCursorTime(SnapTime(m_times[0]), TRUE, 0);
    GetAttachedGraph()->Repaint();
}

void CGViewDataCursor::OnVisibleChanged()
{
    OnEnableChanged();
}

int CGViewDataCursor::DoOnMouseDown(CGraph* chart, long button, long shift, long x, long y)
{
    if (!TraceReady())
        return 0;
    return CGDraggableCursor::DoOnMouseDown(chart, button, shift, x, y);
}

int CGViewDataCursor::DoOnMouseMove(CGraph* chart, long shift, long x, long y)
{
    if (!TraceReady())
        return 0;
    return CGDraggableCursor::DoOnMouseMove(chart, shift, x, y);
}

// Left and right (37 and 39) step one sample and stop at the ends; up and down (38 and 40) change
// the probe. A key pressed with a modifier is ignored.
int CGViewDataCursor::DoOnKeyDown(CGraph*, long key, long shift)
{
    if (shift != 0 || !TraceReady())
        return 0;
    CTSeries series;
    if (!m_trace->GetSeries(series))
        return 0;
    const long index = series.LocateX(static_cast<double>(m_times[0].GetMilliseconds()));
    if (key == 37 && index > 0) {
        MoveCursor(CMilliseconds(static_cast<long long>(series.GetXValue(index - 1))), 0);
    } else if (key == 39 && index + 1 < series.GetCount()) {
        MoveCursor(CMilliseconds(static_cast<long long>(series.GetXValue(index + 1))), 0);
    } else if ((key == 38 || key == 40) && m_run->GetProbeCount() >= 2) {
        const int count = m_run->GetProbeCount();
        int probe = m_probeIndex + (key == 38 ? -1 : 1);
        // The probe index wraps round: with 6 probes, up from 0 goes to 5 and down from 5 goes to
        // 0.
        if (probe < 0)
            probe = count - 1;
        if (probe >= count)
            probe = 0;
        CGProbeResult* trace = FindProbeTracePlugin(this, m_run, probe);
        if (trace) {
            // The cursor is taken off while m_trace still names the old trace, and drawn again on
            // the new one.
            if (IsCursorDrawn(0))
                Draw();
            Select(trace);
            m_probeIndex = probe;
            Draw();
        }
    }
    return 0;
}

int CGViewDataCursor::DoOnClickSeries(CGraph*, long seriesIndex, long, long, long, long, long)
{
    SelectBySeries(seriesIndex);
    return 0;
}

int CGViewDataCursor::DoOnClickLegend(CGraph* chart, long, long, long x, long y)
{
    // Without a chart the index is -1, the same as the result for a click beside the entries, and
    // nothing is selected.
    const long seriesIndex = chart != nullptr ? chart->GetLegendClicked(x, y) : -1;
    if (seriesIndex >= 0)
        SelectBySeries(seriesIndex);
    return 0;
}

// Follows the trace that owns the clicked series. A click on the trace already followed changes
// nothing and reports nothing.
void CGViewDataCursor::SelectBySeries(long seriesIndex)
{
    if (!IsActiveStrict(TRUE) || !IsEnabled())
        return;
    CGProbeResult* trace = FindProbeTracePluginBySeries(this, seriesIndex);
    if (!trace || trace == m_trace)
        return;
    if (IsCursorDrawn(0))
        Draw();
    Select(trace);
    m_times[0] = SnapTime(m_times[0]);
    Draw();
    // The handler is optional and is called last, when trace, time and drawing already agree, so
    // it can query the cursor. SetProbe and the arrow keys do not call it themselves.
    if (m_selection)
        m_selection(STraceSelectedEvent{this, m_trace});
}

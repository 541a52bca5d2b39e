/*
 * Holds a start and an end time in milliseconds and mirrors them into two chart cursor tools known
 * by index, with -1 for a missing tool. A user's drag arrives in DoOnCursorToolChange, which
 * clamps the value, stores it and calls the changed callback; moves made by the code itself run
 * with m_updating set so that they are not taken for drags. The area-under-curve class does its
 * heavy work in SetRun: it reads window, base and probe samples and keeps one closed polygon per
 * shown run in m_outlines. Drawing then just converts these stored points to pixels.
 * RefreshVisibleWindow has to run before BoundPixels and the line drawing, which read m_visible.
 */
#include "kalvix/graph/ui/plugins/g_editable_range.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/results/area_under_curve_analysis_results.h"
#include "kalvix/foundation/maths/numeric_utils.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/ui_font.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/plugins/g_plugin_utils.h"
#include "kalvix/model/parameters/area_under_curve_analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/chart/graph.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"

#include <algorithm>
#include <climits>
#include <cmath>

// --- range cursors ----------------------------------------------------------

long AddRangeCursor(CGraph* graph, COLORREF colour, double value, BOOL active)
{
    const long index = graph->AddTool(tcCursor);
    CTTool tool = graph->GetTool(index);
    // Without a tool the styling is skipped and the caller gets the index as it came, so it has to
    // test for -1 as CreateCursors does.
    if (index != -1 && !tool.IsEmpty()) {
        tool.SetActive(active);
        tool.SetAxis(atBottom);
        CTPen pen = tool.GetPen();
        pen.SetColor(colour);
        pen.SetStyle(psSolid);
        pen.SetWidth(3);
        tool.SetValue(value);
    }
    return index;
}

// Applies two limits in turn, first the pixel distance and then the time gap, because either can
// be the stricter one depending on the zoom. With other at 10000 and 100 ms per pixel, a start
// cursor dragged too far lands near 9700 and the 1 ms gap is already kept. At 0.1 ms per pixel the
// pixel limit gives about 9999.7, and the second test pulls it back to 9999. The value stays
// untouched when false is returned.
bool ClampRangeCursor(const CGraph* graph, bool isStart, long mouseX, double other, double minimumGap, double& value)
{
    const CTAxis bottom = graph->GetAxis(atBottom);
    bool clamped = false;
    if (isStart) {
        const long limitPx = bottom.CalcXPosValue(other) - 3;
        if (mouseX >= limitPx) {
            value = bottom.CalcPosPoint(limitPx);
            clamped = true;
        }
        // Tests the value as the pixel limit may just have left it, so this step has to come
        // second.
        if (value >= other - minimumGap) {
            value = other - minimumGap;
            clamped = true;
        }
    } else {
        // The mirror image for the end cursor: the limit lies 3 pixels to the right of the start.
        const long limitPx = bottom.CalcXPosValue(other) + 3;
        if (mouseX <= limitPx) {
            value = bottom.CalcPosPoint(limitPx);
            clamped = true;
        }
        if (value <= other + minimumGap) {
            value = other + minimumGap;
            clamped = true;
        }
    }
    return clamped;
}

// --- editable range ----------------------------------------------------------

CGEditableRange::CGEditableRange() : CGraphPlugin("CGEditableRange")
{
    // Named with its class because a virtual call in a constructor does not reach a derived
    // override; CGAreaUnderCurveRange runs its own Reset from its own constructor.
    CGEditableRange::Reset();
}

CGEditableRange::~CGEditableRange()
{
}

// Clears the two times and nothing else: the cursor tools, colours and callbacks stay, so callers
// move the cursors themselves afterwards.
void CGEditableRange::Reset()
{
    m_start = CMilliseconds(0);
    m_end = CMilliseconds(0);
}

BOOL CGEditableRange::OnAttach(CGraph* graph)
{
    // One range of each type on a chart (this one is already listed).
    if (graph->CountPlugins(GetType().c_str()) >= 2)
        return FALSE;
    // Attaching asks for a repaint but makes no cursors; these come from UpdateCursors when the
    // enabled, visible or editable state changes.
    graph->Repaint();
    return TRUE;
}

// The tools belong to the chart and have to go while it can still be reached: DeleteCursors
// returns without removing anything once there is no attached graph.
void CGEditableRange::OnDetach(CGraph*)
{
    DeleteCursors();
}

// Brings the cursor tools in line with the plugin's state. The three state handlers below all end
// here, so the order in which the states change does not matter.
void CGEditableRange::UpdateCursors()
{
    if (!IsReady())
        return;
    if (IsEnabled() && IsVisible() && IsEditable())
        CreateCursors();
    else
        DeleteCursors();
    GetAttachedGraph()->Repaint();
}

void CGEditableRange::OnEnableChanged() { UpdateCursors(); }
void CGEditableRange::OnVisibleChanged() { UpdateCursors(); }
void CGEditableRange::OnEditableChanged() { UpdateCursors(); }

void CGEditableRange::OnRefresh(BOOL, BOOL)
{
    if (IsReady())
        GetAttachedGraph()->Repaint();
}

// Makes the pair anew from the stored times. The old pair is deleted first, so repeated calls do
// not pile up tools on the chart. The start has to be added before the end, since DeleteCursors
// relies on that order of indices.
void CGEditableRange::CreateCursors()
{
    if (!IsReady())
        return;
    DeleteCursors();
    CGraph* graph = GetAttachedGraph();
    // While this is set DoOnCursorToolChange returns at once, so giving the new tools their values
    // does not reach the changed callback.
    m_updating = TRUE;
    auto make = [&](COLORREF colour, const CMilliseconds& time) {
        return AddRangeCursor(graph, colour, static_cast<double>(time.GetMilliseconds()), IsEditable());
    };
    m_startCursor = make(m_startColour, m_start);
    m_endCursor = make(m_endColour, m_end);
    m_updating = FALSE;
    // Both cursors or none: a single one would leave the user half a range to drag.
    if (m_startCursor == -1 || m_endCursor == -1)
        DeleteCursors();
}

void CGEditableRange::DeleteCursors()
{
    CGraph* graph = GetAttachedGraph();
    if (!graph)
        return;
    m_updating = TRUE;
    // The end cursor was added last: removing it first keeps the start's index.
    if (m_endCursor != -1)
        graph->RemoveTool(m_endCursor);
    if (m_startCursor != -1)
        graph->RemoveTool(m_startCursor);
    // From here on -1 tells the drag, draw and move code that there are no cursors.
    m_startCursor = -1;
    m_endCursor = -1;
    m_updating = FALSE;
}

// A negative index is passed over, so callers may set times before any cursor exists;
// CreateCursors later picks them up from m_start and m_end.
void CGEditableRange::MoveCursor(long index, const CMilliseconds& time)
{
    CGraph* graph = GetAttachedGraph();
    if (!graph || index < 0)
        return;
    m_updating = TRUE;
    graph->GetTool(index).SetValue(static_cast<double>(time.GetMilliseconds()));
    m_updating = FALSE;
}

void CGEditableRange::SetRange(const CMilliseconds& start, const CMilliseconds& end)
{
    // Virtual: on an area-under-curve range this also drops the outlines, the base and the fixed
    // flags, not just the two times.
    Reset();
    m_start = start;
    m_end = end;
    MoveCursor(m_startCursor, m_start);
    // With an empty or reversed range the end cursor stays where it is, while m_end is stored all
    // the same.
    if (m_end > m_start)
        MoveCursor(m_endCursor, m_end);
    OnRefresh(TRUE, FALSE);
}

void CGEditableRange::SetStartCursorColour(COLORREF colour)
{
    if (colour == m_startColour)
        return;
    m_startColour = colour;
    if (IsReady() && IsEditable())
        GetAttachedGraph()->Repaint();
}

void CGEditableRange::SetEndCursorColour(COLORREF colour)
{
    if (colour == m_endColour)
        return;
    m_endColour = colour;
    if (IsReady() && IsEditable())
        GetAttachedGraph()->Repaint();
}

// Left and right of m_visible are times in ms, top and bottom are values on the left axis. Zooming
// and scrolling change them, hence the call at the start of both draw handlers.
void CGEditableRange::RefreshVisibleWindow()
{
    GetVisibleRect(this, m_visible);
}

// Switches the cursors on or off for the coming draw by whether their value lies in the visible
// time range; the tools and the stored times stay as they are.
int CGEditableRange::DoOnBeforeDrawSeries(CGraph* chart)
{
    if (!IsReady() || !IsEnabled() || !IsVisible() || !chart)
        return 0;
    RefreshVisibleWindow();
    const double left = m_visible.GetLeft(), right = m_visible.GetRight();
    CTTool end = m_endCursor >= 0 ? chart->GetTool(m_endCursor) : CTTool();
    CTTool start = m_startCursor >= 0 ? chart->GetTool(m_startCursor) : CTTool();
    bool endActive = false;
    // The end cursor is settled first because the start cursor's test needs to know whether the
    // end is showing.
    if (!end.IsEmpty()) {
        endActive = end.GetValue() >= left && end.GetValue() <= right;
        end.SetActive(endActive);
    }
    if (!start.IsEmpty()) {
        const double v = start.GetValue();
        // Where the two meet only the end cursor shows.
        start.SetActive(v >= left && v <= right && !(endActive && IsEqualDouble(v, end.GetValue())));
    }
    return 1;
}

// Cuts the range to the visible times and converts the cut bounds to pixels. In a view of 0 to
// 60000 the range 10000 to 90000 gives the pixels of 10000 and 60000, while 70000 to 90000 gives
// false. On false x1 and x2 are not written.
bool CGEditableRange::BoundPixels(long& x1, long& x2) const
{
    const double start = static_cast<double>(m_start.GetMilliseconds());
    const double end = static_cast<double>(m_end.GetMilliseconds());
    const double left = m_visible.GetLeft(), right = m_visible.GetRight();
    if (std::fabs(end - start) < 1e-9)
        return false;
    // Rejects a range only when both bounds lie past the same edge. One that starts before the
    // view and ends after it passes and is cut at both sides.
    if ((start > left && start > right && end > left && end > right) ||
        (start < left && start < right && end < left && end < right))
        return false;
    const CTAxis bottom = GetAttachedGraph()->GetAxis(atBottom);
    x1 = bottom.CalcXPosValue(std::max(start, left));
    x2 = bottom.CalcXPosValue(std::min(end, right));
    return true;
}

void CGEditableRange::DrawBoundLines(long x1, long x2)
{
    CGraph* graph = GetAttachedGraph();
    const CTAxis leftAxis = graph->GetAxis(atLeft);
    const long top = leftAxis.CalcYPosValue(m_visible.GetTop());
    const long bottom = leftAxis.CalcYPosValue(m_visible.GetBottom());
    // This pen is the chart canvas' own, so its style and colour are noted here and put back after
    // the two lines; otherwise they would carry over into the chart's further drawing.
    CTPen pen = graph->GetCanvas().GetPen();
    const long style = pen.GetStyle();
    const COLORREF colour = pen.GetColor();
    pen.SetStyle(psSolid);
    pen.SetColor(RGB(0, 0, 0));
    CTCanvas canvas = graph->GetCanvas();
    canvas.Line(x1, top, x1, bottom);
    canvas.Line(x2, top, x2, bottom);
    pen.SetStyle(style);
    pen.SetColor(colour);
}

int CGEditableRange::DoOnBeforeDrawAxes(CGraph* chart)
{
    if (!IsReady() || !IsEnabled() || !IsVisible() || !chart)
        return 0;
    RefreshVisibleWindow();
    const CRect plot = chart->GetPlotRect();
    CTCanvas canvas = chart->GetCanvas();
    // One pixel inside the plot, which keeps the lines off its frame. The clip is undone below on
    // the same path, since it would otherwise cut off whatever the chart draws next.
    canvas.ClipRectangle(plot.left + 1, plot.top + 1, plot.right - 1, plot.bottom - 1);
    long x1 = 0, x2 = 0;
    // An editable range shows its bounds through the cursor tools, so the black lines are for the
    // other case.
    if (BoundPixels(x1, x2) && !IsEditable())
        DrawBoundLines(x1, x2);
    canvas.UnClipRectangle();
    return 1;
}

int CGEditableRange::DoOnMouseUp(CGraph*, long, long, long, long)
{
    if (m_startCursor != -1 && m_endCursor != -1 && m_done)
        m_done(SRangeDoneEvent{this});
    return 0;
}

// Takes in a drag of one cursor. Calls for foreign tools, and calls caused by SetValue within this
// class, are turned away first; without the m_updating test the correction below would enter this
// method again.
int CGEditableRange::DoOnCursorToolChange(CGraph* chart, long toolIndex, long x, long, double, double, long, long)
{
    if (m_updating || !chart || toolIndex < 0 || (toolIndex != m_startCursor && toolIndex != m_endCursor))
        return 0;
    CTTool tool = chart->GetTool(toolIndex);
    double value = tool.GetValue();
    const bool isStart = toolIndex == m_startCursor;
    // The limit comes from the stored time of the other bound, not from its tool. The result is
    // then cut to whole milliseconds: a value of 1234.7 is stored as 1234.
    const bool clamped = ClampRangeCursor(chart, isStart, x,
                                          static_cast<double>((isStart ? m_end : m_start).GetMilliseconds()), 1, value);
    (isStart ? m_start : m_end) = CMilliseconds(static_cast<long long>(value));
    // The tool already stands at the mouse's value; it has to be written back just when clamping
    // changed that value.
    if (clamped) {
        m_updating = TRUE;
        tool.SetValue(value);
        m_updating = FALSE;
    }
    chart->Repaint();
    if (m_changed)
        m_changed(SRangeChangedEvent{this, static_cast<double>(m_start.GetMilliseconds()),
                                     static_cast<double>(m_end.GetMilliseconds())});
    return 2;
}

// The callback changes the local copy through the pointer, so the caller's value is untouched.
// Without a callback the value stays in degrees Celsius.
double CGEditableRange::ConvertValue(double celsius) const
{
    if (m_valueCallback)
        m_valueCallback(SValueConversion{0, &celsius});
    return celsius;
}

// --- area under the curve ------------------------------------------------------------

namespace {

constexpr int kAreaUnderCurveType = 12;

// The shortest sample interval of the run's probes (ms); INT_MAX without one.
long long ShortestSampleInterval(const CVekfile* run)
{
    long long shortest = INT_MAX;
    for (int i = 0; i < run->GetProbeCount(false); ++i) {
        const CProbeResult* probe = run->GetProbeResult(i, false, true);
        if (!probe)
            continue;
        for (int s = 0; s < probe->GetSampleIntervalCount(); ++s) {
            // Intervals of 0 or less are passed over, since OutlineSteps divides by the result.
            const long long interval = probe->GetSegmentInterval(s).GetMilliseconds();
            if (interval > 0 && interval < shortest)
                shortest = interval;
        }
    }
    return shortest;
}

// Gives 0, which the callers take as no alignment, when there is no run or no product.
int AlignmentModeOf(const CVekfile* run)
{
    const CProduct* product = run ? run->GetProduct() : nullptr;
    return product ? product->GetProbeAlignmentMode() : 0;
}

} // namespace

CGAreaUnderCurveRange::CGAreaUnderCurveRange()
{
    // The base constructor has already entered its own type text. Replacing it matters for
    // OnAttach, which counts plugins by type to allow one of a kind.
    SetTypeText("CGAreaUnderCurveRange");
    CGAreaUnderCurveRange::Reset();
}

CGAreaUnderCurveRange::~CGAreaUnderCurveRange() = default;

// Colours, patterns and the run pointer survive, so SetRun can start with this call without losing
// how the areas are to be painted.
void CGAreaUnderCurveRange::Reset()
{
    CGEditableRange::Reset();
    m_base = 0;
    m_fixedWindow = FALSE;
    m_fixedBase = FALSE;
    m_outlines.clear();
}

// An index outside the size given by SetColourCount is ignored rather than growing the list, so
// the count has to be set first.
void CGAreaUnderCurveRange::SetColour(int index, COLORREF colour)
{
    if (index >= 0 && index < static_cast<int>(m_colours.size()))
        m_colours[static_cast<size_t>(index)] = colour;
}

void CGAreaUnderCurveRange::SetPattern(int index, int pattern)
{
    if (index >= 0 && index < static_cast<int>(m_patterns.size()))
        m_patterns[static_cast<size_t>(index)] = pattern;
}

// The shared empty list lets an index out of range still return a valid reference. A reference to
// a real outline lasts until the next Reset or SetRun.
const std::vector<STimeValuePair>& CGAreaUnderCurveRange::GetOutline(int run) const
{
    static const std::vector<STimeValuePair> none;
    return run >= 0 && run < static_cast<int>(m_outlines.size()) ? m_outlines[static_cast<size_t>(run)] : none;
}

bool CGAreaUnderCurveRange::OutlineSteps(long long windowMs, long long shortestIntervalMs, int& count,
                                         long long& step)
{
    count = 0;
    step = 0;
    if (windowMs <= 0 || shortestIntervalMs <= 0)
        return false;
    // A window of 600000 ms with a shortest interval of 1000 gives 600 steps, a count of 120 and a
    // step of 600000 / 119 = 5042. A window of 30 ms gives the minimum count of 40 and a step of
    // 30 / 39 = 0, hence false.
    const long long steps = windowMs / shortestIntervalMs;
    count = std::max(40, static_cast<int>(static_cast<double>(steps) * 0.2));
    step = windowMs / (count - 1);
    return step > 0;
}

// Maps the slot number to a run: 0 is the base run and k the overlay k - 1. On false run is null.
bool CGAreaUnderCurveRange::IsRunShown(int k, CVekfile*& run) const
{
    run = nullptr;
    if (!m_run)
        return false;
    if (k == 0)
        run = m_run->IsBaseRunShown() ? m_run : nullptr;
    else if (m_run->IsOverlayVisible(k - 1))
        run = m_run->GetOverlay(k - 1);
    return run != nullptr;
}

// Reads the analysis window and base of the run and its overlays, then builds the outlines. The
// window has to be complete over all shown runs before the first outline is made, hence the
// separate loops.
void CGAreaUnderCurveRange::SetRun(CVekfile* run)
{
    Reset();
    m_run = run;
    if (!run) {
        OnRefresh(TRUE, FALSE);
        return;
    }
    CAnalysis* analysis = run->FindAnalysis(kAreaUnderCurveType, 0, 0);
    if (run->CountEnabledProbesAllRuns(true) == 0 || !analysis)
        return;
    m_areaBuilt = FALSE;
    // One slot for the base run and one per overlay. Hidden runs keep their slot, so the same
    // index k serves all the per-run lists.
    const int runs = run->GetOverlayCount(true) + 1;
    std::vector<CMilliseconds> windowStart(static_cast<size_t>(runs)), windowEnd(static_cast<size_t>(runs));
    const CRecipe* recipe = run->GetRecipe();
    const auto* parameters = recipe ? dynamic_cast<const CAreaUnderCurveAnalysisParameters*>(
                                          recipe->FindAnalysisParameters(kAreaUnderCurveType, 0))
                                    : nullptr;
    // Without parameters the window stays at the 0 to 0 left by Reset, and no area is built
    // further down.
    if (parameters) {
        m_start = parameters->GetStartTime();
        m_end = parameters->GetEndTime();
        m_fixedWindow = parameters->UseTimeLimits != 0;
        const CProcessFile* process = run->GetProcessFile();
        const CProduct* product = process ? process->GetProduct() : nullptr;
        const int alignment = product ? product->GetProbeAlignmentMode() : 0;
        // Reset does not clear this list, and the loop below appends to it.
        m_hiddenBefore.clear();
        m_fixedBase = parameters->UseBaseTemperature != 0;
        if (m_fixedBase)
            m_base = parameters->BaseTemperature;
        m_runBases.assign(static_cast<size_t>(runs), 0.0);
        int hidden = 0;
        for (int k = 0; k < runs; ++k) {
            // Noted before the test, so it counts the hidden runs ahead of k and not k itself.
            // With runs shown, hidden, shown the list becomes 0, 0, 1.
            m_hiddenBefore.push_back(hidden);
            CVekfile* shown = nullptr;
            if (!IsRunShown(k, shown)) {
                ++hidden;
                continue;
            }
            CMilliseconds from, to;
            if (shown->GetCombinedTimeRange(
                    from, to, {.relative = true, .aligned = alignment != 0, .enabledOnly = true, .visibleOnly = true})) {
                windowStart[static_cast<size_t>(k)] = from;
                windowEnd[static_cast<size_t>(k)] = to;
                // Without time limits the window widens from the parameters' times over every
                // shown run: 0 to 0 with runs of 500 to 90000 and -200 to 80000 ends as -200 to
                // 90000.
                if (!m_fixedWindow) {
                    m_start = std::min(m_start, from);
                    m_end = std::max(m_end, to);
                }
            }
            // Without a common base each run stands on the minimum from its own results; a run
            // without results keeps 0.
            if (!m_fixedBase) {
                const CAnalysis* own = shown->FindAnalysis(kAreaUnderCurveType, 0, 0);
                const auto* results =
                    own ? dynamic_cast<const CAreaUnderCurveAnalysisResults*>(own->GetResults()) : nullptr;
                if (results)
                    m_runBases[static_cast<size_t>(k)] = results->GetRunMinimum();
            }
        }
    }
    const auto* display = dynamic_cast<const CAreaUnderCurveAnalysisDisplayOptions*>(analysis->GetDisplayOptions());
    m_fill = display ? display->GetShadeArea() != 0 : TRUE;
    if (m_fill && m_end > m_start) {
        m_areaBuilt = TRUE;
        long long shortest = 9000000000000000LL;
        for (int k = 0; k < runs; ++k) {
            CVekfile* shown = nullptr;
            if (!IsRunShown(k, shown))
                continue;
            const long long interval = ShortestSampleInterval(shown);
            // INT_MAX marks a run without a usable interval and is kept out of the minimum.
            if (interval != INT_MAX && interval < shortest)
                shortest = interval;
        }
        if (shortest == INT_MAX || shortest == 0)
            return;
        const int alignment = AlignmentModeOf(run);
        // A slot that is not filled below stays empty, and DrawAreas skips it.
        m_outlines.assign(static_cast<size_t>(runs), std::vector<STimeValuePair>());
        for (int k = 0; k < runs; ++k) {
            CVekfile* shown = nullptr;
            if (!IsRunShown(k, shown))
                continue;
            CMilliseconds from = windowStart[static_cast<size_t>(k)], to = windowEnd[static_cast<size_t>(k)];
            // Cuts the fixed window to what the run covers: 10000 to 50000 over a run of 20000 to
            // 90000 leaves 20000 to 50000. Where the two do not meet the length turns negative and
            // OutlineSteps refuses it.
            if (m_fixedWindow) {
                from = std::max(m_start, from);
                to = std::min(m_end, to);
            }
            BuildOutline(k, shown, from, to, shortest, alignment);
        }
    }
    MoveCursor(GetStartCursor(), m_start);
    if (m_end > m_start)
        MoveCursor(GetEndCursor(), m_end);
    OnRefresh(TRUE, FALSE);
}

// Samples the run at evenly spaced times and keeps the highest probe value at each, then adds four
// points that close the polygon. The caller has to size m_outlines beforehand, and m_runBases too
// when the base is not fixed.
void CGAreaUnderCurveRange::BuildOutline(int k, CVekfile* run, const CMilliseconds& from, const CMilliseconds& to,
                                         long long shortest, int alignment)
{
    const long long length = to.GetMilliseconds() - from.GetMilliseconds();
    int count = 0;
    long long step = 0;
    if (!OutlineSteps(length, shortest, count, step))
        return;
    const double base = m_fixedBase ? m_base : m_runBases[static_cast<size_t>(k)];
    std::vector<STimeValuePair>& outline = m_outlines[static_cast<size_t>(k)];
    outline.assign(static_cast<size_t>(count) + 4, STimeValuePair());
    const long long start = from.GetMilliseconds();
    // Starting at the base means that a time at which no probe has a value stays on the base line
    // instead of falling to 0.
    for (int j = 0; j < count; ++j)
        outline[static_cast<size_t>(j)] = {static_cast<double>(start + j * step), base};
    const long long firstStart = run->GetFirstStartTime().GetMilliseconds();
    for (int i = 0; i < run->GetProbeCount(false); ++i) {
        const CProbeResult* probe = run->GetProbeResult(i, false, true);
        if (!probe || !probe->IsEnabled() || probe->GetMeasurementType() != 0)
            continue;
        const long long offset = alignment != 0 ? probe->GetAlignmentOffset().GetMilliseconds() : 0;
        for (int j = 0; j < count; ++j) {
            double value = 0;
            int isSample = 0, index = 0;
            // Outline times are relative, while the lookup wants the run's first start and the
            // probe's alignment added. With start 0, first start 3600000, offset 250 and step
            // 5000, sample 2 is looked up at 3610250.
            const CMilliseconds at(start + offset + firstStart + j * step);
            if (probe->LookupValueNearTime(at, value, isSample, index, 0, 0, 0)) {
                STimeValuePair& pair = outline[static_cast<size_t>(j)];
                pair.value = std::max(std::max(pair.value, value), base);
            }
        }
    }
    // Closed along the base.
    const double end = static_cast<double>(to.GetMilliseconds());
    // The step is cut to whole milliseconds, so the last sample can fall short of the window: 119
    // * 5042 = 599998 of 600000. Its value is therefore carried on to the exact end before the
    // outline drops to the base, runs back and meets its first point.
    outline[static_cast<size_t>(count)] = {end, outline[static_cast<size_t>(count) - 1].value};
    outline[static_cast<size_t>(count) + 1] = {end, base};
    outline[static_cast<size_t>(count) + 2] = {static_cast<double>(start), base};
    outline[static_cast<size_t>(count) + 3] = outline[0];
}

// Replaces the base class' drawing, so the bound lines are drawn from here and under narrower
// conditions.
int CGAreaUnderCurveRange::DoOnBeforeDrawAxes(CGraph* chart)
{
    if (!IsReady() || !IsEnabled() || !IsVisible() || !chart)
        return 0;
    RefreshVisibleWindow();
    if (!m_run)
        return 1;
    const CRect plot = chart->GetPlotRect();
    CTCanvas canvas = chart->GetCanvas();
    canvas.ClipRectangle(plot.left + 1, plot.top + 1, plot.right - 1, plot.bottom - 1);
    long x1 = 0, x2 = 0;
    if (BoundPixels(x1, x2)) {
        // The first flag comes from the analysis' display options in SetRun, the second is set
        // from outside; both have to allow the filling.
        const bool fill = m_fill && m_fillEnabled;
        const bool ownTab = !m_run->IsSeparateLoggerTabs();
        // The base line lies at the base value itself (not cut to whole degrees).
        const double level = std::max(ConvertValue(m_base), m_visible.GetBottom());
        const CTAxis leftAxis = chart->GetAxis(atLeft);
        if (!IsEditable() && fill && ownTab && m_fixedWindow)
            DrawBoundLines(x1, x2);
        // With the base at or above the top of the view nothing of an area could show, so areas
        // and base line are both left out.
        if (m_visible.GetTop() > level) {
            if (fill)
                DrawAreas(chart, x1, x2, fill);
            // One line fits just one common base; with a minimum per run there is no single level
            // to draw.
            if (m_fixedBase && fill && ownTab)
                DrawBaseLine(chart, x1, x2, leftAxis.CalcYPosValue(level));
        }
    }
    canvas.UnClipRectangle();
    return 1;
}

void CGAreaUnderCurveRange::DrawAreas(CGraph* chart, long, long, bool)
{
    CDC* dc = chart->GetCanvas().GetHandleDC();
    if (!dc)
        return;
    const CTAxis bottom = chart->GetAxis(atBottom);
    const CTAxis leftAxis = chart->GetAxis(atLeft);
    const int shownRuns = m_run->GetRunCount(true);
    // Goes from the last overlay down to the base run, so that the base run is painted last and
    // lies on top.
    for (int i = static_cast<int>(m_outlines.size()) - 1; i >= 0; --i) {
        const std::vector<STimeValuePair>& outline = m_outlines[static_cast<size_t>(i)];
        if (outline.empty())
            continue;
        const int hidden = i < static_cast<int>(m_hiddenBefore.size()) ? m_hiddenBefore[static_cast<size_t>(i)] : 0;
        // Counts shown runs only, so hiding one leaves no gap in the colours: with the second of
        // three runs hidden, the third has i = 2, hidden = 1 and takes colour 1.
        const int c = i - hidden;
        // Without colours or patterns: white, solid.
        const COLORREF colour = m_colours.empty() ? RGB(255, 255, 255)
                                                  : m_colours[static_cast<size_t>(c) % m_colours.size()];
        // Stored patterns are one higher than the GDI hatch styles: 0 becomes -1 and means solid,
        // 1 becomes hatch style 0.
        const int pattern = m_patterns.empty() ? -1 : m_patterns[static_cast<size_t>(c) % m_patterns.size()] - 1;
        // Converted anew for every draw, so zooming or another display unit needs no new outlines.
        std::vector<POINT> points(outline.size());
        for (size_t p = 0; p < outline.size(); ++p) {
            points[p].x = bottom.CalcXPosValue(outline[p].time);
            points[p].y = leftAxis.CalcYPosValue(ConvertValue(outline[p].value));
        }
        CBrush brush;
        if (pattern < 0)
            brush.CreateSolidBrush(colour);
        else
            brush.CreateHatchBrush(pattern, colour);
        // With one run the gaps between hatch lines let the chart show through. With several the
        // background colour, which GDI uses for those gaps in opaque mode, is set to the back
        // wall's.
        const int oldMode = shownRuns == 1 ? dc->SetBkMode(TRANSPARENT) : 0;
        const COLORREF oldBack = shownRuns >= 2 ? dc->SetBkColor(chart->GetBackWallColor()) : 0;
        CBrush* oldBrush = dc->SelectObject(&brush);
        dc->Polygon(points.data(), static_cast<int>(points.size()));
        // The old brush has to be back in the device context before the local one is destroyed at
        // the end of the pass.
        dc->SelectObject(oldBrush);
        if (shownRuns == 1)
            dc->SetBkMode(oldMode);
        else if (shownRuns >= 2)
            dc->SetBkColor(oldBack);
    }
}

void CGAreaUnderCurveRange::DrawBaseLine(CGraph* chart, long x1, long x2, long baseY)
{
    CTCanvas canvas = chart->GetCanvas();
    const CCanvasStateSaver saver(canvas);
    CTPen pen = canvas.GetPen();
    pen.SetStyle(psSolid);
    pen.SetColor(RGB(0, 0, 0));
    canvas.Line(x1, baseY, x2, baseY);
    // The label needs the formatter for its number and unit; without one the line stands alone.
    if (!m_formatter)
        return;
    const std::string label =
        m_formatter->FormatTemperature(m_base) + " " + m_formatter->GetTemperatureUnitText();
    canvas.SetBackMode(TRANSPARENT);
    CTFont font = canvas.GetFont();
    const std::string face = LoadStringText(34002);
    // An empty text leaves the canvas font's own face in place.
    if (!face.empty())
        font.SetName(face);
    font.SetHeight(11);
    font.SetCharset(GetUICharSet());
    // Set against the right end, 10 pixels in and 2 below the line: with x2 at 500 and a text 60
    // wide it starts at 430.
    canvas.TextOut(x2 - canvas.TextWidth(label) - 10, baseY + 2, label);
}

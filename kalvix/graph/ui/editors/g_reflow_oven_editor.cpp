/*
 * Works out where a reflow recipe's profile zones start and end along the bottom axis, adds a thin
 * bar at both ends of each, and paints the zone's name between them. BuildSpans fills parallel
 * vectors that BuildProfileSeries and DrawSpan read by the same index, so it has to run before
 * them. Attaching, refreshing and changing the process file repeat that order. Painting reads the
 * vectors and notes in m_drawn what was shown.
 */
#include "kalvix/graph/ui/editors/g_reflow_oven_editor.h"

#include "kalvix/graph/profile_zone_rows.h"
#include "kalvix/graph/ui/plugins/g_plugin_utils.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/profile_zone.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "platform/chart/graph.h"
#include "platform/ui/dc.h"

#include <algorithm>

namespace reflow_oven_editor_local {

constexpr COLORREF kReflowEditorBaseColour = 0x808080;
// Pixels kept free beside a name. In a span 100 pixels wide the label is drawn when the fitted
// name takes 91 pixels or less.
constexpr long kReflowEditorTextMargin = 8;
constexpr long kReflowEditorArrow = 5;

} // namespace reflow_oven_editor_local

using namespace reflow_oven_editor_local;

CGReflowOvenEditor::CGReflowOvenEditor()
{
    ResetProfileZones();
    SetShowZoneNames(1);
    SetZoneLineColour(kReflowEditorBaseColour);
}

CGReflowOvenEditor::~CGReflowOvenEditor() = default;

// The count and the vectors are reset together, because the loops run up to the count and index
// the vectors without a check.
void CGReflowOvenEditor::ResetProfileZones()
{
    m_profileZoneCount = 0;
    m_names.clear();
    m_starts.clear();
    m_ends.clear();
    m_levels.clear();
    m_drawn.clear();
}

void CGReflowOvenEditor::SetProcessFile(CProcessFile* process)
{
    // The boundary series goes first; BuildProfileSeries adds it again under the same name once
    // the new spans are known.
    if (IsAttached())
        PiRemoveSeries(kProfileZoneLinesName);
    CGOvenEditor::SetProcessFile(process);
    if (IsActive()) {
        BuildSpans();
        BuildProfileSeries();
    } else if (IsAttached()) {
        PiRemoveSeries(kProfileZoneLinesName);
    }
}

int CGReflowOvenEditor::GetProfileZoneLevel(int zone) const
{
    return zone >= 0 && zone < static_cast<int>(m_levels.size()) ? m_levels[static_cast<size_t>(zone)] : -1;
}

// Starts from an empty state, so an early return leaves a count of 0 and nothing for the later
// loops to draw.
void CGReflowOvenEditor::BuildSpans()
{
    ResetProfileZones();
    CProcessFile* process = GetProcessFile();
    if (!IsActive() || process == nullptr || GetZoneCount() == 0)
        return;
    // Another kind of recipe makes the cast null and so gets no spans.
    const auto* recipe = dynamic_cast<const CReflowRecipe*>(process->GetRecipe());
    const COven* oven = process->GetOven();
    if (recipe == nullptr || oven == nullptr || recipe->GetProfileZoneCount() == 0)
        return;
    m_profileZoneCount = recipe->GetProfileZoneCount();
    std::vector<SProfileZoneRange> ranges;
    // A non-zero mode gives positions in millimetres; mode 0 gives milliseconds through
    // DistanceToTime.
    const bool distance = GetXAxisMode() != 0;
    for (int i = 0; i < m_profileZoneCount; ++i) {
        const CProfileZone* zone = recipe->GetProfileZone(i);
        const int first = zone != nullptr ? zone->GetFirstZone() : -1;
        const int last = zone != nullptr ? zone->GetLastZone() : -1;
        ranges.push_back({first, last});
        m_names.emplace_back(zone != nullptr ? zone->GetName().GetString() : "");
        // A profile zone without a usable oven range keeps 0 and 0 and is still pushed, so index i
        // means the same zone in all the vectors.
        double start = 0, end = 0;
        const CZone* firstZone = oven->GetZone(first);
        const CZone* lastZone = oven->GetZone(last);
        if (firstZone != nullptr && lastZone != nullptr && last >= first) {
            if (distance) {
                start = firstZone->GetStartPosition().GetMillimeters();
                end = start;
                // Adds up the lengths: a first zone at 600 mm and lengths of 300, 300 and 400 mm
                // give a span from 600 to 1600.
                for (int k = first; k <= last; ++k)
                    end += oven->GetZone(k)->GetLength().GetMillimeters();
            } else {
                const CMillimeters lastEnd(lastZone->GetStartPosition().GetMillimeters() +
                                               lastZone->GetLength().GetMillimeters(),
                                           kLengthMillimeters);
                start = static_cast<double>(DistanceToTime(firstZone->GetStartPosition()).GetMilliseconds());
                end = static_cast<double>(DistanceToTime(lastEnd).GetMilliseconds());
            }
        }
        m_starts.push_back(start);
        m_ends.push_back(end);
    }
    // Rows are assigned after the loop because the overlaps depend on all the ranges together.
    m_levels = AssignProfileZoneRows(GetZoneCount(), GetIncludeEntryExitZones() == 0, ranges);
}

void CGReflowOvenEditor::BuildProfileSeries()
{
    if (!IsActive())
        return;
    CGraph* graph = GetAttachedGraph();
    // With automatic scaling off, the boundary bars cannot stretch the two horizontal axes.
    graph->GetAxis(atTop).SetAutomatic(FALSE);
    graph->GetAxis(atBottom).SetAutomatic(FALSE);
    if (PiAddSeries(kProfileZoneLinesName, scBar) < 0)
        return;
    CTSeries series;
    if (!PiGetSeries(kProfileZoneLinesName, series))
        return;
    series.SetShowInLegend(FALSE);
    series.SetHorizontalAxis(atBottom);
    series.SetMarksVisible(FALSE);
    series.SetBarWidthPercent(1);
    series.SetBarWidthPixels(2);
    series.GetBarPen().SetColor(RGB(0, 0, 0));
    series.SetActive(IsEnabled() && IsVisible());
    // Two bars per profile zone, so three zones make six points in the one series.
    for (int i = 0; i < m_profileZoneCount; ++i) {
        series.AddXY(m_starts[static_cast<size_t>(i)], 100.0, std::string(), 0);
        series.AddXY(m_ends[static_cast<size_t>(i)], 100.0, std::string(), 0);
    }
}

// Switches the existing series on or off; its points and the spans stay as they are, so nothing is
// rebuilt.
void CGReflowOvenEditor::SetProfileSeriesActivation()
{
    CTSeries series;
    if (IsAttached() && PiGetSeries(kProfileZoneLinesName, series))
        series.SetActive(IsEnabled() && IsVisible());
}

BOOL CGReflowOvenEditor::OnAttach(CGraph* graph)
{
    if (!CGOvenEditor::OnAttach(graph))
        return FALSE;
    BuildSpans();
    BuildProfileSeries();
    return TRUE;
}

void CGReflowOvenEditor::OnDetach(CGraph* graph)
{
    // Has to come before the base class detaches, while the chart can still be reached.
    if (IsAttached())
        PiRemoveAllSeries();
    CGOvenEditor::OnDetach(graph);
}

void CGReflowOvenEditor::OnEnableChanged()
{
    CGOvenEditor::OnEnableChanged();
    SetProfileSeriesActivation();
}

void CGReflowOvenEditor::OnVisibleChanged()
{
    CGOvenEditor::OnVisibleChanged();
    SetProfileSeriesActivation();
}

void CGReflowOvenEditor::OnRefresh(BOOL redraw, BOOL rescale)
{
    if (!IsActive())
        return;
    PiRemoveSeries(kProfileZoneLinesName);
    CGOvenEditor::OnRefresh(redraw, rescale);
    BuildSpans();
    BuildProfileSeries();
}

void CGReflowOvenEditor::AdjustMargins()
{
    CGraph* graph = GetAttachedGraph();
    if (graph == nullptr)
        return;
    long left, top, right, bottom;
    graph->GetPanelMargin(left, top, right, bottom);
    CProcessFile* process = GetProcessFile();
    // The top margin is replaced when there is an oven and otherwise kept as read; the other three
    // become 8 either way.
    if (process != nullptr && process->GetOven() != nullptr)
        top = 10;
    graph->SetPanelMargin(8, top, 8, 8);
}

int CGReflowOvenEditor::DoOnBeforeDrawSeries(CGraph* chart)
{
    if (!IsActive())
        return 0;
    CGOvenEditor::DoOnBeforeDrawSeries(chart);
    CGraph* graph = GetAttachedGraph();
    CTCanvas canvas = graph->GetCanvas();
    const SPixelBox box = GetPixelChartBox(graph);
    // Fresh entries for each drawing: a span that DrawSpan skips stays neither visible nor framed.
    m_drawn.assign(static_cast<size_t>(m_profileZoneCount), SDrawnSpan());
    canvas.ClipRectangle(box.left, box.top, box.right, box.bottom);
    try {
        for (int i = 0; i < m_profileZoneCount; ++i)
            DrawSpan(i);
    } catch (...) {
        // A drawing that fails leaves the chart as it was.
    }
    // Also reached after an exception, so the clipping does not carry over into the rest of the
    // chart's drawing.
    canvas.UnClipRectangle();
    return 1;
}

void CGReflowOvenEditor::DrawSpan(int zone)
{
    CGraph* graph = GetAttachedGraph();
    const size_t at = static_cast<size_t>(zone);
    const double start = m_starts[at];
    const double end = m_ends[at];
    CTAxis axis = graph->GetAxis(atBottom);
    if (!RangesOverlap(start, end, axis.GetMinimum(), axis.GetMaximum()))
        return;
    SDrawnSpan& drawn = m_drawn[at];
    drawn.visible = true;
    CTCanvas canvas = graph->GetCanvas();
    const SPixelBox box = GetPixelChartBox(graph);
    const long xs = axis.CalcXPosValue(start);
    const long xe = axis.CalcXPosValue(end);
    const long w = xe - xs;
    const long h = canvas.TextHeight("M");
    const long cy = (box.top + box.bottom) / 2;
    std::string name = m_names[at];
    long textWidth = canvas.TextWidth(name);
    FitTextToWidth(name, textWidth, w - kReflowEditorTextMargin);
    drawn.name = name;
    // Centres the name: xs 100, xe 300 and a text width of 60 give tx 170, with the frame from 166
    // to 234.
    const long tx = xs + w / 2 - textWidth / 2;
    const long level = GetProfileZoneLevel(zone);
    // Rows are h + 2 pixels apart. With cy 200 and h 14, row 0 has its line at 192 and its text at
    // 184, row 1 at 208 and 200.
    const long ly = cy + (h + 2) * level - h / 2 - 1;
    const long ty = cy + (h + 2) * level - h - 2;
    // A span too narrow for its label is already recorded as visible with its name, but stays
    // unframed.
    if (textWidth + kReflowEditorTextMargin >= w)
        return;
    drawn.framed = true;
    const CCanvasStateSaver saver(canvas);
    canvas.SetBackMode(OPAQUE);
    canvas.GetFont().SetColor(RGB(0, 0, 0));
    canvas.GetBrush().SetColor(RGB(255, 255, 255));
    canvas.SetBackColor(RGB(255, 255, 255));
    canvas.GetPen().SetColor(RGB(0, 0, 0));
    canvas.GetPen().SetStyle(psSolid);
    canvas.GetPen().SetVisible(TRUE);
    // The line is cut to the chart box, while the arrowheads keep the true ends, so clipping hides
    // a head whose end is out of view.
    const long x1 = std::max(xs, box.left);
    const long x2 = std::min(xe, box.right);
    canvas.LineWithZ(x1, ly, x2, ly, box.back);
    // Arrowheads pointing outwards at both ends.
    canvas.LineWithZ(xs, ly, xs + kReflowEditorArrow, ly - kReflowEditorArrow, box.back);
    canvas.LineWithZ(xs, ly, xs + kReflowEditorArrow, ly + kReflowEditorArrow, box.back);
    canvas.LineWithZ(xe, ly, xe - kReflowEditorArrow, ly - kReflowEditorArrow, box.back);
    canvas.LineWithZ(xe, ly, xe - kReflowEditorArrow, ly + kReflowEditorArrow, box.back);
    // Drawn after the line so that the white box covers it behind the name; the text follows on
    // top.
    canvas.Rectangle(tx - 4, ty - 1, tx + textWidth + 4, ty + h + 1);
    canvas.TextOut(tx + 2, ty, name);
}

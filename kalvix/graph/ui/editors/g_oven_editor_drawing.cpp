// The oven editor on its chart: the chart set-up, the margins, the drawing
// pass (direction arrow or oven picture, conveyor, zones, position marker),
// the axis labels it supplies and its answers to zoom, scroll, double-click
// and timer events.
#include "kalvix/graph/ui/editors/g_oven_editor.h"

#include "kalvix/graph/ui/editors/oven_chart_drawing.h"
#include "kalvix/foundation/maths/numeric_utils.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/ui_font.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "platform/afx/geometry.h"
#include "platform/chart/graph.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// The text height of the canvas font ("M").
long OvenEditorTextHeight(CTCanvas canvas)
{
    return canvas.TextHeight("M");
}

} // namespace

// --- set-up -------------------------------------------------------------------------

void CGOvenEditor::SetupChart()
{
    CGraph* graph = GetAttachedGraph();
    if (!graph)
        return;
    graph->SetBackWallColor(m_backColour);
    graph->SetTitleText(0, std::string());
    graph->SetPanelMargin(8, 20, 8, 6);
    // Replaces only the top and bottom margins just set; left and right stay at 8.
    AdjustMargins();
    graph->SetLegendVisible(FALSE);
    CTAxis left = graph->GetAxis(atLeft), top = graph->GetAxis(atTop), bottom = graph->GetAxis(atBottom);
    left.SetVisible(FALSE);
    left.SetMinMax(0, 100);
    top.SetAutomatic(FALSE);
    bottom.SetAutomatic(FALSE);
    top.SetVisible(TRUE);
    for (CTAxis* axis : {&top, &bottom, &left}) {
        axis->SetValueFormat("###0.###");
        axis->GetTicksPen().SetColor(RGB(0, 0, 0));
        axis->GetGridPen().SetVisible(FALSE);
        axis->SetGridVisible(FALSE);
    }
    for (CTAxis* axis : {&top, &bottom}) {
        axis->GetMinorTicksPen().SetColor(RGB(0, 0, 0));
        axis->GetInnerTicksPen().SetColor(RGB(0, 0, 0));
    }
    // The temperatures stay put: a scroll moves along the oven only.
    graph->SetScrollEnabled(TRUE);
    graph->SetScrollMode(1);
    top.SetLabelsVisible(m_showAxisLabels);
    bottom.SetLabelsVisible(m_showAxisLabels);
    top.SetVisible(m_showAxes);
    // The oven picture takes the place of the bottom axis, so that axis is hidden even when axes
    // are shown.
    bottom.SetVisible(m_showAxes && !m_showOvenPicture);
}

void CGOvenEditor::AdjustMargins()
{
    CGraph* graph = GetAttachedGraph();
    if (!graph)
        return;
    long left, top, right, bottom;
    graph->GetPanelMargin(left, top, right, bottom);
    // Without a process file or oven the margins are written back as they were read. An oven with
    // zones gets the small top margin of 7, one without zones 20.
    if (m_process && m_process->GetOven()) {
        top = CountZonesOfOven() != 0 ? 7 : 20;
        bottom = 6;
    }
    graph->SetPanelMargin(left, top, right, bottom);
}

double CGOvenEditor::GetPictureOffset() const
{
    CGraph* graph = GetAttachedGraph();
    if (!graph || !m_showOvenPicture)
        return 0.0;
    // Turns a strip of 35 pixels at the left into axis units. A range of 1000 over 700 pixels
    // gives 50 at first; adding the strip widens the range to 1050, so the result is 1050 / 700 *
    // 35 = 52.5.
    const SPixelBox box = GetPixelChartBox(graph);
    const double w = static_cast<double>(box.right - box.left);
    // A chart with no width yet would cause a division by zero.
    if (w <= 0)
        return 0.0;
    const double d = graph->GetAxisScalesMax(atBottom) - graph->GetAxisScalesMin(atBottom);
    return ((d / w) * 35 + d) / w * 35;
}

CTRect CGOvenEditor::GetVisibleRect() const
{
    CGraph* graph = GetAttachedGraph();
    if (!graph)
        return CTRect();
    // Horizontal values come from the top axis and vertical ones from the left axis. The
    // rectangle's top is the highest temperature and its bottom the lowest, the reverse of pixel
    // order.
    return CTRect(graph->GetAxisScalesMin(atTop), graph->GetAxisScalesMax(atLeft), graph->GetAxisScalesMax(atTop),
                  graph->GetAxisScalesMin(atLeft));
}

void CGOvenEditor::SetAxesRange(double minimum, double maximum)
{
    if (!IsActive())
        return;
    CGraph* graph = GetAttachedGraph();
    // Top and bottom axes must show the same range: zones are placed by the bottom axis, while the
    // visible range is read from the top one.
    graph->GetAxis(atTop).SetMinMax(minimum, maximum);
    graph->GetAxis(atBottom).SetMinMax(minimum, maximum);
}

bool CGOvenEditor::RangesOverlap(double start, double end, double left, double right)
{
    // The limits may come in either order. Only a range wholly on one side is rejected, so 0..10
    // touches 10..20 and counts, and 0..100 counts against 40..60 although both its ends lie
    // outside.
    const double lo = std::min(left, right), hi = std::max(left, right);
    if (start > hi && end > hi)
        return false;
    if (start < lo && end < lo)
        return false;
    return true;
}

bool CGOvenEditor::IsRangeVisible(const CTRect& rect, double start, double end) const
{
    return RangesOverlap(start, end, rect.GetLeft(), rect.GetRight());
}

bool CGOvenEditor::GetCanvasRect(CRect& rect) const
{
    CGraph* graph = GetAttachedGraph();
    if (!graph) {
        rect = CRect(0, 0, 0, 0);
        return false;
    }
    rect = CRect(0, 0, graph->width(), graph->height());
    return true;
}

void CGOvenEditor::FitTextToWidth(std::string& text, long& width, long maximum) const
{
    CGraph* graph = GetAttachedGraph();
    // These early returns leave the width as the caller passed it.
    if (!graph || text.size() <= 1 || maximum <= 0)
        return;
    CTCanvas canvas = graph->GetCanvas();
    const std::string given = text;
    const std::string ellipsis = LoadStringText(34005);
    size_t keep = given.size();
    width = canvas.TextWidth(text);
    // Each round cuts the given text, not the shortened one, so the ellipsis is added once only.
    // The loop also stops when nothing of the given text is left, so the result can still be wider
    // than the maximum; the width tells the caller.
    while (text.size() > 2 && width > maximum && keep > 0) {
        --keep;
        text = given.substr(0, keep) + ellipsis;
        width = canvas.TextWidth(text);
    }
}

// --- the drawing pass ----------------------------------------------------------------

int CGOvenEditor::DoOnBeforeDrawSeries(CGraph*)
{
    if (!IsActive())
        return 0;
    DrawBeforeSeries();
    return 1;
}

void CGOvenEditor::DrawBeforeSeries()
{
    CGraph* graph = GetAttachedGraph();
    try {
        // Must come first: zones and marker test themselves against this rectangle, and the axes
        // may have moved since the last draw.
        m_visibleRect = GetVisibleRect();
        // The order sets what lies on top: picture or arrow at the back, then conveyor, zones and
        // marker. The picture draws the arrow itself, so the arrow is called here only without it.
        if (m_showOvenPicture)
            DrawOvenPicture();
        else
            DrawDirectionArrow();
        if (m_showConveyor)
            DrawConveyorLine();
        for (int i = 0; i < GetZoneCount(); ++i)
            DrawZone(i);
        if (m_showMarker)
            DrawPositionMarker();
    } catch (...) {
        // An exception ends the rest of this pass but does not reach the chart. The clipping is
        // lifted so that what the chart draws next is not cut off.
        graph->GetCanvas().UnClipRectangle();
    }
}

void CGOvenEditor::DrawZone(int position)
{
    CGraph* graph = GetAttachedGraph();
    const size_t i = static_cast<size_t>(position);
    const double start = m_zoneStarts[i], end = m_zoneEnds[i];
    // Zones of no length and zones outside the visible range draw nothing, neither label nor
    // limits.
    if (IsEqualDouble(start, end) || !IsRangeVisible(m_visibleRect, start, end))
        return;
    CTCanvas canvas = graph->GetCanvas();
    CCanvasStateSaver saver(canvas);
    // The background colour is kept by hand and put back on the last line, so a new return further
    // down would have to restore it too.
    const COLORREF savedBack = canvas.GetBackColor();
    const SPixelBox box = GetPixelChartBox(graph);
    const CTAxis bottom = graph->GetAxis(atBottom), left = graph->GetAxis(atLeft);
    long x1 = bottom.CalcXPosValue(start), x2 = bottom.CalcXPosValue(end);
    const long yUpper = left.CalcYPosValue(m_upperLimits[i]), yLower = left.CalcYPosValue(m_lowerLimits[i]);
    const long w = x2 - x1;
    const std::string& label = m_zoneLabels[i];
    const long tw = canvas.TextWidth(label);
    const long xMid = x1 + w / 2;
    const long xText = xMid - tw / 2;
    const long h = OvenEditorTextHeight(canvas);
    long yText, step;
    // Three places for the label: the middle of the chart box in the physical view, just inside
    // its top edge with the oven picture, otherwise above it. The step leads to the number's line,
    // which goes upward only with the picture. With a text height of 12 and no picture the label
    // starts 18 pixels above the box and the number 6 above.
    if (m_physicalView) {
        yText = box.top + (box.bottom - box.top) / 2 - h / 2;
        step = h;
    } else if (m_showOvenPicture) {
        yText = box.top + h / 2;
        step = -h;
    } else {
        yText = box.top - h - h / 2;
        step = h;
    }
    canvas.GetFont().SetColor(RGB(0, 0, 0));
    canvas.GetFont().GetState()->charSet = GetUICharSet();
    canvas.GetBrush().SetColor(RGB(255, 255, 255));
    canvas.SetBackColor(RGB(255, 255, 255));
    // The 8 pixels are the 4 on each side that the white rectangle below needs. A label that does
    // not fit is left out, not shortened, and its number goes with it.
    if (!label.empty() && m_showZoneNames && w >= tw + 8) {
        canvas.SetBackMode(m_physicalView ? 2 : 1);
        if (m_physicalView) {
            canvas.GetBrush().SetStyle(bsSolid);
            canvas.Rectangle(xText - 4, yText - 1, xText + tw + 4, yText + h + 1);
        }
        canvas.TextOut3D(xText + 2, yText, box.back, label);
        // Until zone flags are allocated, all zones count as editable here. The number is the
        // table position plus 1, not the oven zone index.
        if (m_showZoneNumbers && !m_physicalView &&
            (!m_zoneFlagsAllocated || (m_zoneFlags[i] & kZoneLimitEditable))) {
            char number[32];
            std::snprintf(number, sizeof number, "(%ld)", static_cast<long>(position) + 1);
            canvas.TextOut3D(xMid - canvas.TextWidth(number) / 2, yText + step, box.back, number);
        }
    }
    const COven* oven = m_process ? m_process->GetOven() : nullptr;
    // On a timed oven the axis runs in milliseconds, so end minus start is already the time in the
    // zone.
    if (m_showTimeInZone && m_formatter && oven && IsTimedOvenType(oven->GetOvenTypeCode())) {
        // The clock's radius follows from the space above the chart box: 46 pixels give a radius
        // of 20.
        const long r = static_cast<long>((box.top - 6) * 0.5);
        const std::string text = m_formatter->FormatTime(static_cast<std::int64_t>(end - start), true, false, 0, true, false);
        const long tt = canvas.TextWidth(text);
        // Clock and text need the text width plus 2 * (r + 6): for a text of 50 and a radius of 20
        // the zone must be wider than 102 pixels. Down to 59 pixels the text stands alone; a
        // narrower zone shows nothing.
        if (tt + 2 * (r + 6) < w) {
            const long xc = static_cast<long>(w * 0.5 + x1 - (tt + 2 * (r + 2)) * 0.5);
            const long yc = static_cast<long>(box.top * 0.5 - r);
            canvas.GetBrush().SetStyle(bsClear);
            canvas.Ellipse(xc, yc, xc + 2 * r, yc + 2 * r);
            // The clock's two hands, one straight up and one to the lower right.
            canvas.Line(xc + r - 1, yc + r, xc + r - 1, yc + 2);
            canvas.Line(xc + r - 1, yc + r, xc + 2 * r - 5, yc + 2 * r - 4);
            canvas.TextOut(xc + 2 * r + 4, static_cast<long>(box.top * 0.5 - h * 0.5), text);
        } else if (tt + 8 < w) {
            canvas.TextOut(static_cast<long>(w * 0.5 + x1 - tt * 0.5), static_cast<long>(box.top * 0.5 - h * 0.5), text);
        }
    }
    if (m_showLimits && (m_showUpperLimits || m_showLowerLimits) && IsZoneLimitShown(position)) {
        // A zone partly scrolled out of view would otherwise draw its limit lines past the sides
        // of the chart box.
        x1 = std::max(x1, box.left);
        x2 = std::min(x2, box.right);
        const double lowest = m_visibleRect.GetBottom(), highest = m_visibleRect.GetTop();
        CTPen pen = canvas.GetPen();
        // A limit outside the visible temperatures is skipped, since its line would fall above or
        // below the chart box.
        if (m_showUpperLimits && lowest <= m_upperLimits[i] && m_upperLimits[i] <= highest) {
            pen.SetColor(GetUpperLimitColour(position));
            canvas.LineWithZ(x1, yUpper, x2, yUpper, box.back);
        }
        if (m_showLowerLimits && lowest <= m_lowerLimits[i] && m_lowerLimits[i] <= highest) {
            pen.SetColor(GetLowerLimitColour(position));
            canvas.LineWithZ(x1, yLower, x2, yLower, box.back);
        }
    }
    canvas.SetBackColor(savedBack);
}

void CGOvenEditor::DrawConveyorLine()
{
    CGraph* graph = GetAttachedGraph();
    CTCanvas canvas = graph->GetCanvas();
    CCanvasStateSaver saver(canvas);
    const SPixelBox box = GetPixelChartBox(graph);
    canvas.GetPen().SetColor(RGB(128, 128, 128));
    canvas.GetPen().SetWidth(4);
    const long y = box.top + (box.bottom - box.top) / 2;
    // With the oven picture the axis starts before 0 to make room for the strip at the left, so
    // the belt starts at position 0 instead of the box edge.
    const long x0 = m_showOvenPicture ? graph->GetAxis(atBottom).CalcXPosValue(0) : box.left + 2;
    canvas.LineWithZ(x0, y, box.right - 2, y, box.back);
}

void CGOvenEditor::DrawPositionMarker()
{
    CGraph* graph = GetAttachedGraph();
    const SPixelBox box = GetPixelChartBox(graph);
    if (box.right - box.left < 100)
        return;
    if (m_markerPosition < m_visibleRect.GetLeft() || m_markerPosition > m_visibleRect.GetRight())
        return;
    CTCanvas canvas = graph->GetCanvas();
    CCanvasStateSaver saver(canvas);
    CRect canvasRect;
    GetCanvasRect(canvasRect);
    const long x = graph->GetAxis(atBottom).CalcXPosValue(m_markerPosition);
    // The canvas starts at 0, so this is the height of the space above the chart box, from which
    // the marker takes its size.
    const long m = box.top - canvasRect.top;
    canvas.GetPen().SetColor(m_markerColour);
    canvas.GetPen().SetWidth(1);
    canvas.GetBrush().SetColor(m_markerColour);
    canvas.GetBrush().SetStyle(bsSolid);
    const long top = box.top - (m * 4) / 10;
    // The marker is a bar 20 pixels wide whose right edge is the position. With 50 pixels above
    // the box it starts 20 above the box and is 5 high; the max keeps it at least 1 pixel high in
    // a low margin.
    canvas.Rectangle(x - 20, top, x, top + std::max(1L, m / 10));
}

void CGOvenEditor::DrawOvenPicture()
{
    CGraph* graph = GetAttachedGraph();
    const SPixelBox box = GetPixelChartBox(graph);
    // Below 100 pixels neither the picture nor its arrow is drawn.
    if (box.right - box.left < 100)
        return;
    CRect canvasRect;
    GetCanvasRect(canvasRect);
    DrawDirectionArrow();
    DrawOvenSchematic(graph->GetCanvas(), box, canvasRect.top, m_backColour, m_physicalView != 0, true);
}

void CGOvenEditor::DrawDirectionArrow()
{
    CGraph* graph = GetAttachedGraph();
    const SPixelBox box = GetPixelChartBox(graph);
    CTCanvas canvas = graph->GetCanvas();
    long x0 = box.left - 2;
    if (m_showLimits && !m_showOvenPicture) {
        const CTAxis left = graph->GetAxis(atLeft);
        const long labelHeight = canvas.TextHeight("M");
        // The arrow must start left of the temperature labels. The labels of the two axis ends
        // stand for the widest one. An axis at 100, a text height of 12 and a widest label of 30
        // give 100 - 6 - 30 - 12 - 1 = 51.
        const long widest = std::max(canvas.TextWidth(left.FormatValue(left.GetMinimum())),
                                     canvas.TextWidth(left.FormatValue(left.GetMaximum())));
        x0 = left.GetPosAxis() - labelHeight / 2 - widest - labelHeight - 1;
    }
    DrawOvenBaseArrow(canvas, box, m_showOvenPicture != 0, x0, OvenEditorTextHeight(canvas));
}

// --- after the drawing ------------------------------------------------------------------

int CGOvenEditor::DoOnAfterDraw(CGraph* chart)
{
    if (!IsActive())
        return 0;
    m_visibleRect = GetVisibleRect();
    if (!m_showOvenPicture || !m_pictureOffsetPending)
        return 0;
    chart->SetChartAutoRepaint(FALSE);
    chart->SetBlockRepaints(TRUE);
    // The offset depends on the axis scale, which a new range changes, so it is worked out again
    // once the chart has been drawn with that range. The right end stays as it is.
    SetAxesRange(-GetPictureOffset(), m_visibleRect.GetRight());
    // Cleared before the repaint, because that repaint comes back to this method and would
    // otherwise start another one.
    m_pictureOffsetPending = 0;
    chart->SetChartAutoRepaint(TRUE);
    chart->ChartRepaint();
    return 2;
}

// --- axis labels ----------------------------------------------------------------------------

int CGOvenEditor::DoOnGetAxisLabel(CGraph* chart, long axis, long seriesIndex, long valueIndex, std::string* labelText)
{
    if (!m_process || chart->GetSeriesCount() == 0 || !labelText)
        return 0;
    const AxisLabelHandler* handler = axis == atTop ? &m_topAxisLabel : axis == atLeft ? &m_leftAxisLabel : nullptr;
    if (!handler) {
        // Axes other than top and left have no handler, and their label text is emptied.
        labelText->clear();
        return 0;
    }
    if (!*handler)
        return 0;
    double value;
    // An index of -1 means the label belongs to no series point, so its value is read back from
    // the text. The formatter is preferred for this because the text may use the user's decimal
    // separator, which atof may not understand.
    if (valueIndex == -1) {
        value = m_formatter ? m_formatter->StringToDouble(*labelText, 16, nullptr) : std::atof(labelText->c_str());
    } else {
        const CTSeries series = chart->GetSeries(seriesIndex);
        value = axis == atTop ? series.GetXValue(valueIndex) : series.GetYValue(valueIndex);
    }
    // The handler works on a copy, and the chart's own text is replaced only when the handler
    // answers above 0.
    std::string text = *labelText;
    const int result = (*handler)({.plugin = this, .run = m_run, .process = m_process, .axis = axis == atTop ? 1 : 0,
                                   .series = seriesIndex, .valueIndex = valueIndex, .value = value, .text = &text});
    if (result > 0)
        *labelText = text;
    return result;
}

int CGOvenEditor::DoOnGetNextAxisLabel(CGraph* chart, long axis, long labelIndex, double* labelValue, BOOL* moreLabels)
{
    if (!m_process || chart->GetSeriesCount() == 0 || !labelValue || !moreLabels)
        return 0;
    // Top and bottom axes share one record, so their labels fall on the same values; the axis code
    // is set on each call to tell which one is being served.
    SAxisLabellerRecord* record = axis == atLeft ? &m_yLabels : (axis == atTop || axis == atBottom) ? &m_xLabels : nullptr;
    if (!record)
        return 0;
    record->axisCode = static_cast<int>(axis);
    return m_labeller.GetNextLabel(chart, *record, labelIndex, *labelValue, *moreLabels) ? 2 : 0;
}

// --- zoom, scroll, double-click, timer ----------------------------------------------------

int CGOvenEditor::DoOnZoom(CGraph* chart)
{
    m_visibleRect = GetVisibleRect();
    if (!m_process)
        return 1;
    // Both calls are made before the test, since joining them with || would skip the vertical one
    // whenever the horizontal one widened the zoom. They work on the same rectangle, which then
    // goes to the axes.
    const bool x = m_labeller.WidenZoom(chart, m_xLabels, m_visibleRect) != FALSE;
    const bool y = m_labeller.WidenZoom(chart, m_yLabels, m_visibleRect) != FALSE;
    if (x || y) {
        chart->GetAxis(atBottom).SetMinMax(m_visibleRect.GetLeft(), m_visibleRect.GetRight());
        chart->GetAxis(atLeft).SetMinMax(m_visibleRect.GetBottom(), m_visibleRect.GetTop());
    }
    return 1;
}

int CGOvenEditor::DoOnScroll(CGraph* chart)
{
    // The bottom axis leads: its scrolled range is given to the top axis too, so the zones and the
    // labels above them stay in line.
    const double left = chart->GetAxisScalesMin(atBottom), right = chart->GetAxisScalesMax(atBottom);
    chart->GetAxis(atTop).SetMinMax(left, right);
    chart->GetAxis(atBottom).SetMinMax(left, right);
    return 1;
}

int CGOvenEditor::DoOnUndoZoom(CGraph*)
{
    return 1;
}

int CGOvenEditor::DoOnTimer(CGraph* chart)
{
    // The timer stops itself on its first tick, so each start gives a single event.
    chart->SetTimerEnabled(FALSE);
    chart->SetTimerInterval(10);
    return 2;
}

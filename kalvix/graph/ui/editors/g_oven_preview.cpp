/*
 * Draws an oven's zones as a small chart and keeps it in step with the process, the run and the
 * x-axis mode. BuildZoneTable reads the process into parallel lists of labels and edges, in
 * millimetres or milliseconds depending on the mode; BuildZoneLines turns those edges into a bar
 * series and sets the axis range. A change of data or mode runs RemoveAllSeries and then both
 * builders, in that order. At paint time DoOnBeforeDrawSeries and DoOnAfterDraw add the arrow,
 * conveyor, names, picture and title. The builders do nothing useful until Create has set
 * m_created.
 */
#include "kalvix/graph/ui/editors/g_oven_preview.h"

#include "kalvix/foundation/maths/numeric_utils.h"
#include "kalvix/foundation/ui/ui_font.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/editors/oven_chart_drawing.h"
#include "kalvix/model/probes/zone_time_window.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/run/vekfile.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

CGOvenPreview::CGOvenPreview(QWidget* parent) : CGPreviewWindow(parent)
{
    // The chart starts in distance mode. timeAxis and lengthAxis are kept as opposites, here and
    // in SetXAxisMode.
    m_xLabels.timeAxis = 0;
    m_xLabels.lengthAxis = 1;
    m_xLabels.lengthUnit = 0;
    m_xLabels.horizontal = 1;
    m_xLabels.axisCode = atBottom;
    m_xLabels.smallestStep = 1.0;
    m_xLabels.fewestLabels = 3;
    m_xLabels.mostLabels = 7;
    m_yLabels.axisCode = atLeft;
    m_yLabels.smallestStep = 0.1;
    m_yLabels.fewestLabels = 2;
    m_yLabels.mostLabels = 4;
}

// A null run is accepted and leaves the process null too, which BuildZoneLines handles with a
// placeholder chart.
CGOvenPreview::CGOvenPreview(CVekfile* run) : CGOvenPreview(static_cast<QWidget*>(nullptr))
{
    m_run = run;
    m_process = run ? run->GetProcessFile() : nullptr;
}

CGOvenPreview::CGOvenPreview(CProcessFile* process) : CGOvenPreview(static_cast<QWidget*>(nullptr))
{
    m_process = process;
}

BOOL CGOvenPreview::Create(QWidget* parent, const CRect& rect)
{
    CGraphPreview::Create(parent, rect);
    // Must be set before the builders run, because both return early while it is false.
    m_created = true;
    SetupChart();
    BuildZoneTable();
    BuildZoneLines();
    return TRUE;
}

// --- content -----------------------------------------------------------------------------

void CGOvenPreview::RemoveAllSeries()
{
    // Counts down so that removing a series cannot shift the index of one still to be removed.
    for (long i = GetSeriesCount() - 1; i >= 0; --i)
        RemoveSeries(i);
    m_zoneLineSeries = -1;
}

// Drops the run, since a process given on its own need not belong to it. Without a run,
// DoOnGetAxisLabel consults no handler and DoOnZoom leaves the zoom as it is.
void CGOvenPreview::SetProcessFile(CProcessFile* process)
{
    RemoveAllSeries();
    m_run = nullptr;
    m_process = process;
    if (m_created) {
        BuildZoneTable();
        BuildZoneLines();
    }
}

void CGOvenPreview::SetRun(CVekfile* run)
{
    RemoveAllSeries();
    // Cleared here as well as in BuildZoneTable, so a preview that is not yet created holds no
    // zones of the former run.
    m_zoneLabels.clear();
    m_zoneStarts.clear();
    m_zoneEnds.clear();
    m_run = run;
    m_process = run ? run->GetProcessFile() : nullptr;
    if (m_created) {
        BuildZoneTable();
        BuildZoneLines();
    }
}

void CGOvenPreview::SetXAxisMode(int distance, int lengthUnit)
{
    // Any non-zero value counts as distance; reducing it to 0 or 1 makes the comparison with
    // lengthAxis below reliable.
    distance = distance ? 1 : 0;
    if (distance == m_xLabels.lengthAxis && lengthUnit == m_xLabels.lengthUnit)
        return;
    m_xLabels.lengthAxis = distance;
    m_xLabels.lengthUnit = lengthUnit;
    m_xLabels.timeAxis = distance ? 0 : 1;
    m_xLabels.mostLabels = distance ? 7 : 5;
    if (m_created) {
        // The stored edges are in the unit of the old mode, so the table has to be read again and
        // not just the lines redrawn.
        RemoveAllSeries();
        BuildZoneTable();
        BuildZoneLines();
    }
}

// Refills the three lists from the process. They are cleared first, so a missing process, oven or
// zone leaves them empty rather than stale.
void CGOvenPreview::BuildZoneTable()
{
    m_zoneLabels.clear();
    m_zoneStarts.clear();
    m_zoneEnds.clear();
    const COven* oven = m_process ? m_process->GetOven() : nullptr;
    if (!oven || !m_created)
        return;
    const int count = oven->GetZoneCount(m_includeEntryExitZones ? 1 : 0, 1);
    // Index 0 is skipped unless entry and exit zones are included. With a count of 8 the loop
    // visits 1 to 8 without them, and with a count of 10 it visits 0 to 9 with them.
    const int first = m_includeEntryExitZones ? 0 : 1;
    if (count <= 0)
        return;
    for (int index = first; index < first + count; ++index) {
        const CZone* zone = oven->GetZone(index);
        // A skipped zone adds nothing to any list, so a position in the lists can be lower than
        // the oven's zone index.
        if (!zone)
            continue;
        const std::string label = MakeOvenZoneLabel(*oven, index, m_showZoneNames);
        double start = 0, end = 0;
        if (m_xLabels.lengthAxis) {
            start = zone->GetStartPosition().GetMillimeters();
            // A timed zone gets no width on a distance axis: its end equals its start, so its line
            // is drawn but DrawZoneLabel leaves out the name.
            end = start + (zone->IsTimedZone() ? 0.0 : zone->GetLength().GetMillimeters());
        } else {
            CZoneTimeWindow window;
            // If no time window is found, both edges stay 0 and the zone is again treated as
            // having no width.
            if (m_process->GetZoneTime(index, window)) {
                start = static_cast<double>(window.m_startMs);
                end = static_cast<double>(window.m_endMs);
            }
        }
        m_zoneLabels.push_back(label);
        m_zoneStarts.push_back(start);
        m_zoneEnds.push_back(end);
    }
}

// Adds a new series on each call, so callers remove the old one first; otherwise two sets of lines
// would lie on top of each other. It also resets the x range to the whole oven when there are
// zones, which discards a zoom.
void CGOvenPreview::BuildZoneLines()
{
    if (!m_created)
        return;
    m_zoneLineSeries = AddSeries(nullptr, "OvenPreviewZoneLines", scBar);
    CTSeries bars = GetSeries(m_zoneLineSeries);
    bars.SetShowInLegend(FALSE);
    bars.SetHorizontalAxis(atBottom);
    bars.GetBarPen().SetColor(RGB(128, 128, 128));
    bars.SetMarksVisible(FALSE);
    bars.SetBarWidthPercent(1);
    bars.SetBarUseOrigin(TRUE);
    // The bars run from -1000 to 2000 while the left axis is set to 0 to 100, so each one crosses
    // the full height of the plot as a vertical line.
    bars.SetBarOrigin(-1000.0);
    bars.SetBarWidthPixels(1);
    // Without a process the chart still gets a usable axis, from 0 to 60000, with a single line at
    // its right end.
    if (!m_process) {
        bars.AddXY(60000, 2000.0, std::string(), m_zoneLineColour);
        SetAxesRange(0, 60000);
        Repaint();
        return;
    }
    for (size_t i = 0; i < m_zoneStarts.size(); ++i) {
        double start = m_zoneStarts[i], end = m_zoneEnds[i];
        // The converter works on local copies, so the stored edges stay unconverted. The channel
        // is the negated list position: the third zone is passed as -2.
        ConvertValue(&m_horizontalValue, {.channel = -static_cast<int>(i), .value = &start});
        ConvertValue(&m_horizontalValue, {.channel = -static_cast<int>(i), .value = &end});
        bars.AddXY(end, 2000.0, std::string(), m_zoneLineColour);
    }
    // Spans the first start to the last end: zones of 0 to 300 and 300 to 700 give 0 to 700. With
    // no zones the previous range stays.
    if (!m_zoneStarts.empty())
        SetAxesRange(m_zoneStarts.front(), m_zoneEnds.back());
    Repaint();
}

// --- settings --------------------------------------------------------------------------------

void CGOvenPreview::SetZoneLineColour(COLORREF colour)
{
    if (colour == m_zoneLineColour)
        return;
    m_zoneLineColour = colour;
    if (m_created) {
        // The table does not depend on the colour, so only the series is rebuilt.
        RemoveAllSeries();
        BuildZoneLines();
    }
}

void CGOvenPreview::SetBackColour(COLORREF colour)
{
    if (colour == m_backColour)
        return;
    m_backColour = colour;
    SetBackWallColor(colour);
    Repaint();
}

void CGOvenPreview::SetShowConveyor(int show)
{
    if (show == m_showConveyor)
        return;
    m_showConveyor = show;
    Repaint();
}

void CGOvenPreview::SetShowOvenPicture(int show)
{
    if (show == m_showOvenPicture)
        return;
    m_showOvenPicture = show;
    long left, top, right, bottom;
    GetPanelMargin(left, top, right, bottom);
    // Same rule as in SetupChart: the top margin is 8 only when the picture is shown and there are
    // no zones, otherwise 4. The other three margins are written back as read.
    top = !show ? 4 : m_zoneStarts.empty() ? 8 : 4;
    SetPanelMargin(left, top, right, bottom);
    Repaint();
}

void CGOvenPreview::SetShowAxes(int show)
{
    if (show == m_showAxes)
        return;
    m_showAxes = show;
    GetAxis(atTop).SetVisible(show);
    GetAxis(atBottom).SetVisible(show);
    Repaint();
}

void CGOvenPreview::SetShowAxisLabels(int show)
{
    if (show == m_showAxisLabels)
        return;
    m_showAxisLabels = show;
    GetAxis(atTop).SetLabelsVisible(show);
    GetAxis(atBottom).SetLabelsVisible(show);
    Repaint();
}

void CGOvenPreview::SetShowZoneNames(int show)
{
    if (show == m_showZoneNames)
        return;
    m_showZoneNames = show;
    Repaint();
}

void CGOvenPreview::SetTitle(const std::string& title)
{
    if (title == m_title)
        return;
    m_title = title;
    Repaint();
}

// --- conversions -------------------------------------------------------------------------------

double CGOvenPreview::GetLineSpeed() const
{
    return GetRunLineSpeed(m_run, m_process);
}

// Both conversions take their speed from the virtual GetLineSpeed, so an override there changes
// them and the range methods built on them.
CMilliseconds CGOvenPreview::DistanceToTime(const CMillimeters& distance) const
{
    return OvenDistanceToTime(GetLineSpeed(), distance);
}

CMillimeters CGOvenPreview::TimeToDistance(const CMilliseconds& time) const
{
    return OvenTimeToDistance(GetLineSpeed(), time);
}

CTRect CGOvenPreview::GetVisibleRect() const
{
    if (!m_created)
        return CTRect();
    return GetVisibleLimitsRect();
}

// Gives the visible x range as distances, converting by line speed when the axis shows time.
// Returns 0 and leaves both arguments untouched before Create; otherwise it also refreshes
// m_visibleRect.
int CGOvenPreview::GetVisibleDistanceRange(CMillimeters& start, CMillimeters& end)
{
    if (!m_created)
        return 0;
    m_visibleRect = GetVisibleRect();
    if (m_xLabels.lengthAxis) {
        start = CMillimeters(m_visibleRect.GetLeft(), kLengthMillimeters);
        end = CMillimeters(m_visibleRect.GetRight(), kLengthMillimeters);
    } else {
        // The cast drops fractions of a millisecond, so a limit of 1500.9 is converted as 1500.
        start = TimeToDistance(CMilliseconds(static_cast<__int64>(m_visibleRect.GetLeft())));
        end = TimeToDistance(CMilliseconds(static_cast<__int64>(m_visibleRect.GetRight())));
    }
    return 1;
}

int CGOvenPreview::GetVisibleTimeRange(CMilliseconds& start, CMilliseconds& end)
{
    if (!m_created)
        return 0;
    m_visibleRect = GetVisibleRect();
    if (m_xLabels.lengthAxis) {
        start = DistanceToTime(CMillimeters(m_visibleRect.GetLeft(), kLengthMillimeters));
        end = DistanceToTime(CMillimeters(m_visibleRect.GetRight(), kLengthMillimeters));
    } else {
        start = CMilliseconds(static_cast<__int64>(m_visibleRect.GetLeft()));
        end = CMilliseconds(static_cast<__int64>(m_visibleRect.GetRight()));
    }
    return 1;
}

// Counterpart of GetVisibleDistanceRange: the limits are converted to the axis's current unit
// before they are applied.
int CGOvenPreview::ShowDistanceRange(const CMillimeters& start, const CMillimeters& end)
{
    if (!m_created)
        return 0;
    if (m_xLabels.lengthAxis)
        SetAxesRange(start.GetMillimeters(), end.GetMillimeters());
    else
        SetAxesRange(static_cast<double>(DistanceToTime(start).GetMilliseconds()),
                     static_cast<double>(DistanceToTime(end).GetMilliseconds()));
    return 1;
}

int CGOvenPreview::ShowTimeRange(const CMilliseconds& start, const CMilliseconds& end)
{
    if (!m_created)
        return 0;
    if (m_xLabels.lengthAxis)
        SetAxesRange(TimeToDistance(start).GetMillimeters(), TimeToDistance(end).GetMillimeters());
    else
        SetAxesRange(static_cast<double>(start.GetMilliseconds()), static_cast<double>(end.GetMilliseconds()));
    return 1;
}

void CGOvenPreview::SetAxesRange(double minimum, double maximum)
{
    // Top and bottom share one scale and are set together, so that ticks on both edges mean the
    // same position.
    GetAxis(atTop).SetMinMax(minimum, maximum);
    GetAxis(atBottom).SetMinMax(minimum, maximum);
    Repaint();
}

// --- set-up and drawing -----------------------------------------------------------------------------

void CGOvenPreview::SetupChart()
{
    SetBackWallColor(m_backColour);
    SetTitleText(0, std::string());
    SetLegendVisible(FALSE);
    // Create calls this before BuildZoneTable, so the zone list is still empty here and the
    // picture setting alone decides between 8 and 4.
    SetPanelMargin(6, m_showOvenPicture && m_zoneStarts.empty() ? 8 : 4, 6, 4);
    CTAxis left = GetAxis(atLeft), top = GetAxis(atTop), bottom = GetAxis(atBottom);
    left.SetVisible(FALSE);
    left.SetMinMax(0, 100);
    // Automatic scaling is switched off so that the ranges given to SetAxesRange are kept instead
    // of being refitted to the series.
    top.SetAutomatic(FALSE);
    bottom.SetAutomatic(FALSE);
    for (CTAxis* axis : {&left, &top, &bottom}) {
        axis->SetValueFormat("###0.###");
        axis->GetTicksPen().SetColor(RGB(0, 0, 0));
        axis->GetMinorTicksPen().SetColor(RGB(0, 0, 0));
        axis->GetInnerTicksPen().SetColor(RGB(0, 0, 0));
        axis->SetGridVisible(FALSE);
    }
    for (CTAxis* axis : {&top, &bottom}) {
        axis->SetLabelsVisible(m_showAxisLabels);
        axis->SetVisible(m_showAxes);
    }
    SetScrollEnabled(TRUE);
    SetScrollMode(1);
}

// Paints what lies behind the series. The order matters: the names come after the conveyor so that
// their white boxes cover the line.
int CGOvenPreview::DoOnBeforeDrawSeries()
{
    if (!m_created)
        return 0;
    try {
        // DrawZoneLabel tests zones against this rectangle, so it has to be current before the
        // loop.
        m_visibleRect = GetVisibleRect();
        // With the picture on, DrawOvenPicture draws the arrow itself, so drawing it here too
        // would paint it twice.
        if (!m_showOvenPicture)
            DrawDirectionArrow();
        if (m_showConveyor)
            DrawConveyorLine();
        for (int i = 0; i < static_cast<int>(m_zoneStarts.size()); ++i)
            DrawZoneLabel(i);
        // Clipping is lifted first because the picture sits above the plot area.
        GetCanvas().UnClipRectangle();
        if (m_showOvenPicture)
            DrawOvenPicture();
    } catch (...) {
        // An exception ends this drawing step but goes no further, and the clip is still lifted so
        // later painting is not cut off.
        GetCanvas().UnClipRectangle();
    }
    return 1;
}

int CGOvenPreview::DoOnAfterDraw()
{
    if (!m_title.empty()) {
        const CRect chart = GetChartRect();
        // The clip area is one pixel smaller on each side, which keeps the title off the chart's
        // outermost pixels.
        GetCanvas().ClipRectangle(chart.left + 1, chart.top + 1, chart.right - 1, chart.bottom - 1);
        DrawTitle();
        GetCanvas().UnClipRectangle();
    }
    return 1;
}

void CGOvenPreview::FitTextToWidth(std::string& text, long& width, long maximum)
{
    CTCanvas canvas = GetCanvas();
    width = canvas.TextWidth(text);
    // A single character, or a maximum of zero or less, leaves the text whole; width then holds
    // its full width, which lets the caller see that it does not fit.
    if (text.size() <= 1 || maximum <= 0)
        return;
    // A zone's label keeps its first two characters: "Pr..." still tells
    // the zones apart where "..." would not.
    text = ShortenToWidth(text, maximum, 2);
    width = canvas.TextWidth(text);
}

void CGOvenPreview::DrawZoneLabel(int position)
{
    const size_t i = static_cast<size_t>(position);
    std::string label = m_zoneLabels[i];
    const double start = m_zoneStarts[i], end = m_zoneEnds[i];
    // Zones without width have no room for a name.
    if (label.empty() || IsEqualDouble(start, end))
        return;
    // The minimum and maximum are taken because the left limit may be the larger one. A zone is
    // skipped only when both edges lie beyond the same side, so one that spans the whole view is
    // kept.
    const double lo = std::min(m_visibleRect.GetLeft(), m_visibleRect.GetRight());
    const double hi = std::max(m_visibleRect.GetLeft(), m_visibleRect.GetRight());
    if ((start < lo && end < lo) || (start > hi && end > hi))
        return;
    const SPixelBox box = Box();
    CTCanvas canvas = GetCanvas();
    CCanvasStateSaver saver(canvas);
    const COLORREF back = canvas.GetBackColor();
    const CTAxis bottom = GetAxis(atBottom);
    const long x1 = bottom.CalcXPosValue(start), x2 = bottom.CalcXPosValue(end), w = x2 - x1;
    long tw = 0;
    // Four pixels are kept free on each side. For x1 = 100 and x2 = 180, w is 80 and the text may
    // take 72; at a width of 50, xText is 115 and the white box runs from 111 to 169.
    FitTextToWidth(label, tw, w - 8);
    const long h = canvas.TextHeight("M");
    const long xText = x1 + w / 2 - tw / 2, yText = box.top + (box.bottom - box.top) / 2 - h / 2;
    canvas.GetFont().GetState()->charSet = GetUICharSet();
    // Checked again after shortening, as a narrow zone can come back with its text uncut. At w = 5
    // the maximum is -3, the text stays whole and nothing is drawn.
    if (m_showZoneNames && w >= tw + 8) {
        canvas.SetBackMode(2);
        canvas.GetFont().SetColor(RGB(0, 0, 0));
        canvas.GetBrush().SetColor(RGB(255, 255, 255));
        canvas.GetBrush().SetStyle(bsSolid);
        canvas.SetBackColor(RGB(255, 255, 255));
        canvas.Rectangle(xText - 4, yText - 1, xText + tw + 4, yText + h + 1);
        canvas.TextOut3D(xText + 2, yText, box.back, label);
    }
    canvas.SetBackColor(back);
}

void CGOvenPreview::DrawTitle()
{
    DrawTitleBox(m_title, true);
}

void CGOvenPreview::DrawConveyorLine()
{
    const SPixelBox box = Box();
    CTCanvas canvas = GetCanvas();
    CCanvasStateSaver saver(canvas);
    canvas.GetPen().SetColor(RGB(128, 128, 128));
    canvas.GetPen().SetWidth(4);
    const long y = box.top + (box.bottom - box.top) / 2;
    canvas.LineWithZ(box.left + 2, y, box.right - 2, y, box.back);
}

void CGOvenPreview::DrawOvenPicture()
{
    const SPixelBox box = Box();
    // Below 100 pixels of width both the picture and the arrow are left out.
    if (box.right - box.left < 100)
        return;
    DrawDirectionArrow();
    DrawOvenSchematic(GetCanvas(), box, GetCanvasRect().top + 8, m_backColour, true, false);
}

void CGOvenPreview::DrawDirectionArrow()
{
    const SPixelBox box = Box();
    CTCanvas canvas = GetCanvas();
    DrawOvenBaseArrow(canvas, box, m_showOvenPicture != 0, box.left - 2, canvas.TextHeight("M"));
}

// --- labels and zoom ---------------------------------------------------------------------------------

int CGOvenPreview::DoOnGetAxisLabel(long axis, long seriesIndex, long valueIndex, std::string* text)
{
    if (GetSeriesCount() == 0 || !text)
        return 0;
    // Handlers are consulted only when there is a run, and only for the top and left axes. In the
    // other cases the text is emptied.
    const AxisLabelHandler* handler = !m_run ? nullptr : axis == atTop ? &m_topAxisLabel
                                                     : axis == atLeft ? &m_leftAxisLabelHandler
                                                                      : nullptr;
    if (!handler) {
        text->clear();
        return 0;
    }
    if (!*handler)
        return 0;
    double value;
    // An index of -1 means there is no series point to look up, so the value is parsed back from
    // the label text.
    if (valueIndex == -1) {
        value = m_formatter ? m_formatter->StringToDouble(*text, 16, nullptr) : std::atof(text->c_str());
    } else {
        const CTSeries series = GetSeries(seriesIndex);
        value = axis == atTop ? series.GetXValue(valueIndex) : series.GetYValue(valueIndex);
    }
    // The handler edits a copy, and only a positive result carries the change over to the chart's
    // text.
    std::string label = *text;
    const int result = (*handler)({.run = m_run, .process = m_process, .axis = axis == atTop ? 1 : 0,
                                   .series = seriesIndex, .valueIndex = valueIndex, .value = value, .text = &label});
    if (result > 0)
        *text = label;
    return result;
}

int CGOvenPreview::DoOnGetNextAxisLabel(long axis, long labelIndex, double* value, BOOL* more)
{
    if (GetSeriesCount() == 0 || !value || !more)
        return 0;
    SAxisLabellerRecord* record = axis == atLeft ? &m_yLabels : (axis == atTop || axis == atBottom) ? &m_xLabels : nullptr;
    if (!record)
        return 0;
    // Top and bottom share m_xLabels, so the record must be told on each call which of the two is
    // being labelled.
    record->axisCode = static_cast<int>(axis);
    return m_labeller.GetNextLabel(this, *record, labelIndex, *value, *more) ? 2 : 0;
}

int CGOvenPreview::DoOnZoom()
{
    m_visibleRect = GetVisibleRect();
    if (!m_run)
        return 1;
    // Both results are computed before the test, so widening x does not keep y from being checked.
    // WidenZoom may alter m_visibleRect, which then supplies the new limits.
    const bool x = m_labeller.WidenZoom(this, m_xLabels, m_visibleRect) != FALSE;
    const bool y = m_labeller.WidenZoom(this, m_yLabels, m_visibleRect) != FALSE;
    if (x || y) {
        GetAxis(atBottom).SetMinMax(m_visibleRect.GetLeft(), m_visibleRect.GetRight());
        GetAxis(atLeft).SetMinMax(m_visibleRect.GetBottom(), m_visibleRect.GetTop());
    }
    return 1;
}

int CGOvenPreview::DoOnDblClick()
{
    UndoZoom();
    return 1;
}

/*
 * Shows the probes of a run as a 3D surface of value over time and probe number, and changes the
 * 3D view by mouse. A rebuild adds the series, samples the probes into a grid, and then sets the
 * axes, the message for an empty chart and the zone boundaries from what the sampling found. The
 * draw hooks paint boundaries and palette scale around the series, and removal must precede the
 * next rebuild. The mouse plugin is separate: it writes to the chart's aspect, from which the
 * surface reads its angles and zoom back.
 */
#include "kalvix/graph/ui/plugins/g_surface.h"

#include "kalvix/foundation/maths/numeric_utils.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/ui_font.h"
#include "kalvix/graph/ui/plugins/g_axes.h"
#include "kalvix/graph/ui/plugins/g_plugin_utils.h"
#include "kalvix/graph/ui/tools/palette_scale.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/chart/canvas.h"
#include "platform/chart/chart_editor.h"
#include "platform/chart/graph.h"
#include "platform/ui/dc.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>

// --- CGSurface ----------------------------------------------------------------------------

CGSurface::CGSurface() : CGraphPlugin("CGSurface"), m_palette(std::make_unique<CCalculatedPalette>())
{
    // A string without a leading number gives 0, which means reduced labels in compact mode.
    m_fullCompactLabels = std::atoi(LoadStringText(34025).c_str());
    ResetView();
}

CGSurface::CGSurface(CVekfile* run) : CGSurface()
{
    // The delegated constructor calls ResetView, which clears m_run, so the run has to be set
    // afterwards.
    m_run = run;
}

CGSurface::~CGSurface()
{
}

// Restores the starting view and forgets the run, in the members alone. The attached chart does
// not change until Rebuild copies the values to it.
void CGSurface::ResetView()
{
    m_seriesName = "ProbesSurface";
    m_rotation = 345;
    m_elevation = 350;
    m_zoom = 95;
    m_timeMin = m_timeMax = m_valueMin = m_valueMax = m_probeMin = m_probeMax = 0;
    m_depthInverted = FALSE;
    m_noSurface = TRUE;
    m_windowOutside = FALSE;
    m_run = nullptr;
}

// With the message switched off the answer is FALSE even without data, so Rebuild and the draw
// hooks then take the path for a filled chart.
BOOL CGSurface::IsEmpty() const
{
    if (!m_emptyMessageOn)
        return FALSE;
    return (m_windowSet && m_windowOutside) || m_noSurface;
}

// While the plugin is detached the call has no effect, and the run is not stored either. With
// rebuild FALSE the old surface goes away and a new one appears at the next refresh.
void CGSurface::SetVekfile(CVekfile* run, BOOL rebuild)
{
    if (!IsAttached())
        return;
    RemoveSurface();
    m_run = run;
    if (m_run && rebuild)
        Rebuild();
}

// Before the chart is ready the angle is just remembered, and Rebuild applies it later. Elevation
// and zoom work the same way.
void CGSurface::SetRotation(long angle)
{
    if (angle == m_rotation)
        return;
    m_rotation = angle;
    if (IsReady())
        GetAttachedGraph()->GetAspect().rotation = static_cast<int>(angle);
}

// The aspect is read first because a mouse drag changes it without telling this plugin. The value
// is stored so that the next Rebuild keeps the view the user turned to.
long CGSurface::GetRotation()
{
    if (IsReady())
        m_rotation = GetAttachedGraph()->GetAspect().rotation;
    return m_rotation;
}

void CGSurface::SetElevation(long angle)
{
    if (angle == m_elevation)
        return;
    m_elevation = angle;
    if (IsReady())
        GetAttachedGraph()->GetAspect().elevation = static_cast<int>(angle);
}

long CGSurface::GetElevation()
{
    if (IsReady())
        m_elevation = GetAttachedGraph()->GetAspect().elevation;
    return m_elevation;
}

void CGSurface::SetZoom(long zoom)
{
    if (zoom == m_zoom)
        return;
    m_zoom = zoom;
    if (IsReady())
        GetAttachedGraph()->GetAspect().zoom = static_cast<int>(zoom);
}

long CGSurface::GetZoom()
{
    if (IsReady())
        m_zoom = GetAttachedGraph()->GetAspect().zoom;
    return m_zoom;
}

void CGSurface::SetDepthAxisInverted(BOOL inverted)
{
    if (inverted == m_depthInverted)
        return;
    m_depthInverted = inverted;
    // Without an axes plugin the choice is kept, and Rebuild passes it on once there is one.
    if (CGAxes* axes = IsReady() ? FindAxesPlugin() : nullptr)
        axes->SetAxisScaleOption(atDepth, inverted ? 1 : 0);
}

void CGSurface::SetPalette(CCalculatedPalette* palette)
{
    // Takes ownership of the palette; null puts a default one in its place, so m_palette is never
    // null. The surface is built again because the colours are stored with its points.
    m_palette.reset(palette ? palette : new CCalculatedPalette());
    if (IsReady()) {
        RemoveSurface();
        Rebuild();
    }
}

// Both times count from the run's first start time. They are just stored here and take effect at
// the next rebuild.
void CGSurface::SetTimeWindow(const CMilliseconds& start, const CMilliseconds& end)
{
    m_windowSet = TRUE;
    m_windowStart = start;
    m_windowEnd = end;
}

void CGSurface::GetExtents(double& timeMin, double& timeMax, double& valueMin, double& valueMax, double& probeMin,
                           double& probeMax) const
{
    timeMin = m_timeMin;
    timeMax = m_timeMax;
    valueMin = m_valueMin;
    valueMax = m_valueMax;
    probeMin = m_probeMin;
    probeMax = m_probeMax;
}

CGAxes* CGSurface::FindAxesPlugin() const
{
    return FindChartAxes(this);
}

BOOL CGSurface::GetAxisLimits(int axis, double& lower, double& upper) const { return GetChartAxisLimits(this, axis, lower, upper); }
BOOL CGSurface::GetAxisRange(int axis, double& minimum, double& maximum) const { return GetChartAxisRange(this, axis, minimum, maximum); }
void CGSurface::SetAxisLimits(int axis, double lower, double upper) { SetChartAxisLimits(this, axis, lower, upper); }
BOOL CGSurface::SetAxisRange(int axis, double minimum, double maximum) { return SetChartAxisRange(this, axis, minimum, maximum); }

// Interpolates between table entries in compact mode. A height of 115 lies between 100 and 125, so
// the zoom is 200 - (115 - 101) / (125 - 101) * 20, cut to 200 - 11 = 189. Heights above 825 give
// 36, and heights of 100 or less give 220.
long CGSurface::CalculateZoomForHeight(const CRect& window) const
{
    if (!m_compact)
        return m_zoom;
    static const int heights[30] = {825, 800, 775, 750, 725, 700, 675, 650, 625, 600, 575, 550, 525, 500, 470,
                                    450, 425, 400, 375, 350, 325, 300, 275, 250, 225, 200, 175, 150, 125, 100};
    static const int zooms[30] = {36, 37, 38, 39, 40, 41, 42, 43, 45, 47, 49, 50, 51, 53, 54,
                                  57, 60, 65, 70, 75, 80, 85, 90, 97, 110, 120, 140, 160, 180, 200};
    const int h = window.Height();
    for (int i = 0; i < 30; ++i) {
        if (h <= heights[i])
            continue;
        // The formula below reads entry i - 1, which does not exist for the first one.
        if (i == 0)
            return zooms[0];
        return zooms[i] - static_cast<int>(static_cast<double>(h - (heights[i] + 1)) /
                                           (heights[i - 1] - (heights[i] + 1)) * (zooms[i] - zooms[i - 1]));
    }
    return 220;
}

BOOL CGSurface::OnAttach(CGraph* graph)
{
    if (!graph)
        return FALSE;
    // The chart draws the surface itself; its OpenGL settings are only kept.
    ChartAspect& aspect = graph->GetAspect();
    aspect.lightX = 200;
    aspect.lightY = -200;
    aspect.lightZ = 200;
    aspect.shininess = 40;
    // The axes plugin must be on the chart before this one, and neither a second surface nor a
    // probe result plugin may share it. When refused, nothing is built.
    if (graph->CountPlugins("CGSurface") > 1 || graph->CountPlugins("CGProbeResult") > 0 ||
        graph->CountPlugins("CGAxes") < 1)
        return FALSE;
    Rebuild();
    return TRUE;
}

int CGSurface::DoOnMouseDown(CGraph* chart, long button, long shift, long, long)
{
    // The right button with Alt opens the chart's editor window.
    if (button != 2 || shift != 2)
        return 0;
    chart->ChartStopMouse();
    CChartEditor editor(chart);
    editor.ShowEditor();
    return 2;
}

void CGSurface::OnDetach(CGraph*)
{
    RemoveSurface();
}

void CGSurface::OnRefresh(BOOL, BOOL)
{
    // Rebuild adds its series without looking for an earlier one, so the old surface has to go
    // first.
    RemoveSurface();
    Rebuild();
}

void CGSurface::OnEnableChanged()
{
    if (!IsReady())
        return;
    const BOOL shown = IsEnabled() && IsVisible();
    CTSeries series;
    if (PiGetSeries(m_seriesName, series))
        series.SetActive(shown);
    // The message needs one more condition than the series: it shows just while there is no
    // surface to see.
    if (m_tool >= 0)
        GetAttachedGraph()->GetTool(m_tool).SetActive(shown && IsEmpty());
}

void CGSurface::OnVisibleChanged()
{
    OnEnableChanged();
}

void CGSurface::RemoveSurface()
{
    // The flags are reset before the chart is looked up, so IsEmpty is right for a detached plugin
    // too.
    m_noSurface = TRUE;
    m_windowOutside = FALSE;
    CGraph* graph = GetAttachedGraph();
    if (!graph)
        return;
    PiRemoveAllSeries();
    // The axes start the next surface with a fresh labeller (it keeps only
    // the label gaps of the one before).
    if (CGAxes* axes = FindAxesPlugin())
        axes->SetAxisLabeller(nullptr);
    if (m_tool >= 0) {
        // m_tool is an index into the chart's tools, and -1 makes Rebuild add a new one.
        graph->RemoveTool(m_tool);
        m_tool = -1;
    }
}

// Applies the stored view, builds the series and then arranges axes, message, legend and zone
// markers to suit the result. Callers remove the old surface first.
void CGSurface::Rebuild()
{
    m_noSurface = TRUE;
    m_windowOutside = FALSE;
    if (!IsReady())
        return;
    CGraph* graph = GetAttachedGraph();
    graph->SetLegendVisible(m_legendShown);
    if (m_legendShown) {
        graph->SetLegendStyle(1);
        graph->SetLegendTextStyle(0);
    }
    ChartAspect& aspect = graph->GetAspect();
    aspect.view3D = true;
    aspect.orthogonal = false;
    aspect.rotation = static_cast<int>(m_rotation);
    aspect.elevation = static_cast<int>(m_elevation);
    aspect.perspective = m_compact ? 15 : 75;
    aspect.zoom = static_cast<int>(m_zoom);
    PiAddSeries(m_seriesName, scSurface);
    // Must come before IsEmpty is asked, since it sets m_noSurface, m_windowOutside and the
    // extents used below.
    BuildSurfaceSeries();
    const BOOL empty = IsEmpty();
    if (CGAxes* axes = FindAxesPlugin()) {
        if (empty) {
            axes->SetVisible(FALSE);
            for (int axis : {atBottom, atLeft, atDepth})
                axes->SetAxisRange(axis, 0, 10);
        } else {
            axes->SetVisible(TRUE);
            axes->SetLabellerMinStep(atDepth, 1);
            std::string title = LoadStringText(34024);
            axes->SetAxisTitle(atDepth, m_compact && !m_fullCompactLabels ? std::string() : title);
            axes->SetAxisVisible(atDepth, TRUE);
            axes->SetAxisMinorTicks(atDepth, FALSE, SGAxisPen(), 0, 0);
            for (int axis : {atBottom, atLeft, atDepth})
                axes->SetAxisLimits(axis, -1e9, 1e9);
            // An axis needs a length above zero. A flat extent gets one second, one value unit or
            // one probe; the same lines mend the reversed starting extents when there is no data
            // but the message is off.
            if (m_timeMax <= m_timeMin)
                m_timeMax = m_timeMin + 1000;
            if (m_valueMax <= m_valueMin)
                m_valueMax = m_valueMin + 1;
            if (m_probeMax <= m_probeMin)
                m_probeMax = m_probeMin + 1;
            axes->SetAxisRange(atBottom, m_timeMin, m_timeMax);
            // Leaves 4 percent of free space under the surface: values from 20 to 220 give an axis
            // from 12 to 220.
            axes->SetAxisRange(atLeft, m_valueMin - (m_valueMax - m_valueMin) * 0.04, m_valueMax);
            axes->SetAxisRange(atDepth, m_probeMin, m_probeMax);
            axes->SetAxisScaleOption(atDepth, m_depthInverted ? 1 : 0);
        }
    }
    if (empty) {
        // The tool is added once and used again by later rebuilds until RemoveSurface drops it.
        if (m_tool < 0)
            m_tool = graph->AddTool(tcAnnotation);
        if (m_tool >= 0) {
            CTTool tool = graph->GetTool(m_tool);
            const bool outside = m_windowSet && m_windowOutside;
            // The owner's own text replaces the no-data string, but not the one for a window
            // outside the run. The English texts below serve when the language string is empty.
            std::string text = !outside && !m_noDataText.empty() ? m_noDataText : LoadStringText(outside ? 34023 : 34001);
            if (text.empty())
                text = m_windowSet && m_windowOutside ? "The time window lies outside the run" : "No data";
            tool.SetText(text);
            // A provisional place; ShowEmptyMessage centres the text once it has measured it.
            tool.SetPosition(graph->width() / 2 - 60, graph->height() / 2 - 10);
            tool.SetActive(TRUE);
            ShowEmptyMessage(graph);
        }
        graph->SetLegendVisible(FALSE);
    } else {
        if (m_tool >= 0)
            graph->GetTool(m_tool).SetActive(FALSE);
        graph->SetLegendVisible(m_legendShown);
    }
    if (m_zoneMarkers)
        BuildZoneMarkers();
}

// Fills two parallel lists with one entry more than there are zones: the start of each zone and,
// last, the end of the final one. DrawZoneMarkers relies on both having the same length.
void CGSurface::BuildZoneMarkers()
{
    m_zoneTimes.clear();
    m_zoneLabels.clear();
    const COven* oven = m_run ? m_run->GetOven() : nullptr;
    if (!oven)
        return;
    std::vector<CZoom> windows;
    m_run->GetZoneWindows(windows, 1);
    const int n = oven->GetZoneCount(0, 1);
    // An oven without zones still gets one boundary, at time 0 and without text.
    if (n <= 0) {
        m_zoneTimes.assign(1, 0.0);
        m_zoneLabels.assign(1, std::string());
        return;
    }
    m_zoneTimes.assign(static_cast<size_t>(n) + 1, 0.0);
    m_zoneLabels.assign(static_cast<size_t>(n) + 1, std::string());
    for (int i = 0; i < n; ++i) {
        const CZone* zone = oven->GetZone(i + 1);
        // A zone without data or time window keeps the preset time 0 and an empty label.
        if (!zone || i >= static_cast<int>(windows.size()))
            continue;
        m_zoneTimes[static_cast<size_t>(i)] = windows[static_cast<size_t>(i)].GetStartTime().GetMillisecondsAsDouble();
        // A negative number means the boundary is drawn without text. The number counts from 0, so
        // 2 reads as "#3" where the zone has no name or the compact view shortens it.
        const int heated = oven->GetHeatedZoneNumber(i + 1);
        if (heated >= 0) {
            std::string label = zone->GetName().GetString();
            if (label.empty() || (m_compact && !m_fullCompactLabels))
                label = "#" + std::to_string(heated + 1);
            // The leading blank keeps the text off the boundary line.
            m_zoneLabels[static_cast<size_t>(i)] = " " + label;
        }
        if (i == n - 1)
            m_zoneTimes[static_cast<size_t>(n)] = windows[static_cast<size_t>(i)].GetEndTime().GetMillisecondsAsDouble();
    }
}

int CGSurface::DoOnBeforeDrawSeries(CGraph* chart)
{
    // Repeated on each draw, so the message stays centred when the window changes size.
    if (IsEmpty())
        ShowEmptyMessage(chart);
    // The rear lines go in before the series so that the surface can cover them; DoOnAfterDraw
    // adds the front ones. The compact view draws everything in that later pass.
    if (!m_compact && !IsEmpty() && m_zoneMarkers)
        DrawZoneMarkers(chart, false);
    return 0;
}

int CGSurface::DoOnAfterDraw(CGraph* chart)
{
    if (m_legendShown && m_formatter && IsReady() && !IsEmpty()) {
        CTSeries series;
        // The scale needs the value range of a filled series, and it goes into the rectangle that
        // DoOnGetLegendRect noted earlier in the draw.
        if (PiGetSeries(m_seriesName, series) && series.GetCount() > 0)
            DrawPaletteScale(chart, m_legendRect, *m_palette, *m_formatter, series.MinYValue(), series.MaxYValue());
    }
    if (!IsEmpty() && m_zoneMarkers)
        DrawZoneMarkers(chart, true);
    return 1;
}

// Notes the legend's place for the palette scale and leaves the chart's own numbers as they are.
int CGSurface::DoOnGetLegendRect(CGraph*, long* left, long* top, long* right, long* bottom)
{
    m_legendRect.SetRect(static_cast<int>(*left), static_cast<int>(*top), static_cast<int>(*right),
                         static_cast<int>(*bottom));
    return 1;
}

// Called twice per draw in the normal view, once behind and once in front of the surface, and once
// in the compact view, which has its own routine. Font and pen set here also serve that routine,
// and the saver puts them back.
void CGSurface::DrawZoneMarkers(CGraph* chart, bool front)
{
    if (m_zoneTimes.empty())
        return;
    CTCanvas canvas = chart->GetCanvas();
    const CCanvasStateSaver saver(canvas);
    const std::string face = LoadStringText(34002);
    if (!face.empty())
        canvas.GetFont().SetName(face);
    canvas.GetFont().SetHeight(12);
    canvas.GetFont().SetCharset(GetUICharSet());
    canvas.GetFont().SetColor(RGB(0, 0, 0));
    *canvas.GetPen().GetState() = ChartPenState();
    canvas.SetBackMode(TRANSPARENT);
    const double left = chart->GetAxis(atBottom).GetMinimum(), right = chart->GetAxis(atBottom).GetMaximum();
    const long top = chart->GetAxis(atLeft).CalcYPosValue(chart->GetAxis(atLeft).GetMaximum());
    const long bottom = chart->GetAxis(atLeft).CalcYPosValue(chart->GetAxis(atLeft).GetMinimum());
    long d1 = 0, d2 = chart->GetDepthSize();
    if (m_compact) {
        DrawCompactZoneMarkers(chart, top, bottom, d1, d2);
        return;
    }
    // The swap keeps the rear pass at the rear when the depth axis runs the other way.
    if (m_depthInverted)
        std::swap(d1, d2);
    for (size_t k = 0; k < m_zoneTimes.size(); ++k) {
        const double time = m_zoneTimes[k];
        // A boundary exactly on the right edge of the axis is left out, one on the left edge is
        // drawn.
        if (time < left || time >= right)
            continue;
        const long x = chart->GetAxis(atBottom).CalcXPosValue(time);
        const long labelDepth = front ? d2 : d1;
        // The front pass draws the upright at d2 and the line across the top, the rear pass the
        // upright at d1 and the line across the floor. Together they close a frame around the
        // surface.
        if (front) {
            canvas.MoveTo3D(x, bottom, d2);
            canvas.LineTo3D(x, top, d2);
            canvas.LineTo3D(x, top, d1);
        } else {
            canvas.MoveTo3D(x, top, d1);
            canvas.LineTo3D(x, bottom, d1);
            canvas.LineTo3D(x, bottom, d2);
        }
        const std::string& label = m_zoneLabels[k];
        if (label.empty())
            continue;
        if (m_zoneLabelsVertical) {
            canvas.SetTextAlign(TA_RIGHT);
            canvas.RotateLabel3D(x, top, labelDepth, label, 90);
        } else {
            canvas.TextOut3D(x, top, labelDepth, label);
        }
    }
}

// Samples the usable probes at evenly spaced times and writes the grid into the series, column by
// column. An early return leaves m_noSurface TRUE and both counts at 0, which the rest of the
// class takes as no surface.
void CGSurface::BuildSurfaceSeries()
{
    m_windowOutside = FALSE;
    m_noSurface = TRUE;
    m_columnCount = m_rowCount = 0;
    if (!IsReady())
        return;
    // The resolution divides the time span below, so it must be at least 1.
    m_resolution = std::clamp(m_resolution, 1, 1500);
    const double s0 = m_run->GetFirstStartTime().GetMillisecondsAsDouble();
    CTSeries series;
    if (!PiGetSeries(m_seriesName, series))
        return;
    series.Clear();
    series.GetOutlinePen().SetVisible(FALSE);
    // The extents start reversed so that the first sample replaces both ends. Values still at
    // these numbers later mean that no sample was found.
    m_timeMin = m_valueMin = m_probeMin = 1e9;
    m_timeMax = m_valueMax = m_probeMax = -1e9;
    const CProcessFile* process = m_run->GetProcessFile();
    const CProduct* product = process ? process->GetProduct() : nullptr;
    const int alignment = product ? product->GetProbeAlignmentMode() : 0;
    CMilliseconds t1, t2;
    if (!m_run->GetCombinedTimeRange(t1, t2, false))
        return;
    if (m_windowSet) {
        // The window is moved to the run's clock: with a first start at 5000 ms, a window from
        // 10000 to 20000 becomes 15000 to 25000. It is then cut to the run's own range.
        CMilliseconds w1 = CMilliseconds(static_cast<__int64>(s0)) + m_windowStart;
        CMilliseconds w2 = CMilliseconds(static_cast<__int64>(s0)) + m_windowEnd;
        if (w2.GetMilliseconds() < t1.GetMilliseconds() || w1.GetMilliseconds() > t2.GetMilliseconds()) {
            m_windowOutside = TRUE;
            return;
        }
        if (w1.GetMilliseconds() < t1.GetMilliseconds())
            w1 = t1;
        if (w2.GetMilliseconds() > t2.GetMilliseconds())
            w2 = t2;
        // Catches a window that merely touches the run, for instance one starting at its last
        // instant, which the first test lets through.
        if (w2.GetMilliseconds() <= w1.GetMilliseconds()) {
            m_windowOutside = TRUE;
            return;
        }
        t1 = w1;
        t2 = w2;
    }
    const long long span = t2.GetMilliseconds() - t1.GetMilliseconds();
    // A span of 10000 ms at resolution 300 gives a step of 33 ms and min(303, 300) + 1 = 301
    // columns, the last at 9900 ms. A span of 200 ms would give step 0, so it is raised to 1 and
    // makes 201 columns.
    long long step = span / m_resolution;
    if (step < 1)
        step = 1;
    const int columns = static_cast<int>(std::min<long long>(span / step, m_resolution) + 1);
    const long long s0r = static_cast<long long>(s0);
    std::vector<double> xs(static_cast<size_t>(columns));
    for (int i = 0; i < columns; ++i) {
        // Times are counted from the first start, then converted in place to the axis unit. The
        // time extents come from the converted numbers.
        double x = static_cast<double>(t1.GetMilliseconds() + i * step - s0r);
        if (m_timeConverter)
            m_timeConverter(SValueConversion{0, &x});
        xs[static_cast<size_t>(i)] = x;
        m_timeMin = std::min(m_timeMin, x);
        m_timeMax = std::max(m_timeMax, x);
    }
    std::vector<CProbeResult*> probes;
    const int count = m_run->GetProbeCount(false);
    for (int i = 0; i < count; ++i) {
        CProbeResult* probe = m_run->GetProbeResult(i, false, true);
        if (!probe || !probe->IsEnabled() || probe->GetMeasurementType() != 0 || probe->GetProbeType() == 7)
            continue;
        double first = 0;
        int index = 0;
        bool has;
        if (m_windowSet) {
            CMilliseconds a = t1, b = t2;
            // With alignment on, the offset moves the common time to the probe's own, and the same
            // offset is added when the samples are looked up. The two must agree, or a probe could
            // be accepted for a window it is not read from.
            if (alignment) {
                a = a + probe->GetAlignmentOffset();
                b = b + probe->GetAlignmentOffset();
            }
            has = probe->GetFirstValidValueInWindow(first, &index, a, b) != 0;
        } else {
            has = probe->GetFirstValidValue(first) != 0;
        }
        if (has)
            probes.push_back(probe);
    }
    // A surface needs two probe rows at least, so with fewer the chart counts as empty.
    if (probes.size() < 2)
        return;
    m_noSurface = FALSE;
    const int h = static_cast<int>(probes.size());
    // Four rows lie between neighbouring probes: three probes give 11 rows, with the probes at
    // rows 0, 5 and 10.
    const int z = 5 * h - 4;
    std::vector<double> numbers(static_cast<size_t>(h));
    for (int j = 0; j < h; ++j) {
        numbers[static_cast<size_t>(j)] = probes[static_cast<size_t>(j)]->GetProbeNumber();
        m_probeMin = std::min(m_probeMin, numbers[static_cast<size_t>(j)]);
        m_probeMax = std::max(m_probeMax, numbers[static_cast<size_t>(j)]);
    }
    std::vector<double> values(static_cast<size_t>(h) * static_cast<size_t>(columns), 0.0);
    // Kept apart from the values, because 0 is also a possible measurement.
    std::vector<unsigned char> present(values.size(), 0);
    for (int j = 0; j < h; ++j) {
        CProbeResult* probe = probes[static_cast<size_t>(j)];
        for (int i = 0; i < columns; ++i) {
            CMilliseconds at(t1.GetMilliseconds() + i * step);
            if (alignment)
                at = at + probe->GetAlignmentOffset();
            double value = 0;
            int isSample = 0, index = 0;
            // A missing sample stays 0 without touching the extents, and its place is blanked
            // later.
            if (!probe->LookupValueNearTime(at, value, isSample, index, 1, 1, 0) || !IsValidValue(value))
                continue;
            if (m_valueConverter)
                m_valueConverter(SValueConversion{probe->GetProbeNumber(), &value});
            const size_t k = static_cast<size_t>(j) * static_cast<size_t>(columns) + static_cast<size_t>(i);
            values[k] = value;
            present[k] = 1;
            m_valueMin = std::min(m_valueMin, value);
            m_valueMax = std::max(m_valueMax, value);
        }
    }
    // The range must be set before the colours are asked for at the end. Untouched extents are not
    // passed on.
    if (m_paletteFollowsData && !IsEqualDouble(m_valueMin, 1e9) && !IsEqualDouble(m_valueMax, -1e9))
        m_palette->SetRange(m_valueMin, m_valueMax);
    // Grid: each probe row and four rows towards the next probe.
    std::vector<double> gridValues(static_cast<size_t>(columns + 1) * static_cast<size_t>(z));
    std::vector<double> gridDepths(gridValues.size());
    std::vector<COLORREF> gridColours(gridValues.size(), clTeeColor);
    for (int q = 0; q < columns; ++q) {
        for (int j = 0; j < h; ++j) {
            const double v = values[static_cast<size_t>(j) * static_cast<size_t>(columns) + static_cast<size_t>(q)];
            const size_t base = static_cast<size_t>(q) * static_cast<size_t>(z) + static_cast<size_t>(5 * j);
            gridValues[base] = v;
            gridDepths[base] = numbers[static_cast<size_t>(j)];
            if (j + 1 == h)
                continue;
            const double next = values[static_cast<size_t>(j + 1) * static_cast<size_t>(columns) + static_cast<size_t>(q)];
            const double difference = std::fabs(next - v);
            // Straight interpolation in value and depth: from 100 to 150 the rows between are 110,
            // 120, 130 and 140. Probe numbers 3 and 5 give depths 3.4, 3.8, 4.2 and 4.6, so gaps
            // in the numbering keep their width.
            for (int m = 1; m <= 4; ++m) {
                const double k = 0.2 * m;
                gridValues[base + static_cast<size_t>(m)] = next >= v ? v + k * difference : v - k * difference;
                gridDepths[base + static_cast<size_t>(m)] =
                    numbers[static_cast<size_t>(j)] + k * (numbers[static_cast<size_t>(j + 1)] - numbers[static_cast<size_t>(j)]);
            }
        }
    }
    // Holes: a missing sample clears the rows after its probe in its column
    // and the next.
    const size_t used = static_cast<size_t>(columns) * static_cast<size_t>(z);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < columns; ++i) {
            if (present[static_cast<size_t>(j) * static_cast<size_t>(columns) + static_cast<size_t>(i)])
                continue;
            for (int column : {i, i + 1})
                for (int m = 0; m < 5; ++m) {
                    const size_t index = static_cast<size_t>(column) * static_cast<size_t>(z) + static_cast<size_t>(5 * j + m);
                    if (index < used - 1)
                        gridColours[index] = clNone;
                }
        }
    series.SetGridDepth(z);
    // The points go in column by column with z rows each, matching the grid depth set above and
    // the index q * z + r.
    for (int q = 0; q < columns; ++q)
        for (int r = 0; r < z; ++r) {
            const size_t i = static_cast<size_t>(q) * static_cast<size_t>(z) + static_cast<size_t>(r);
            // Rows between probes get the colour of their own interpolated value, so the shading
            // runs on smoothly; blanked points stay without colour.
            const COLORREF colour = gridColours[i] == clNone ? clNone : m_palette->GetColour(gridValues[i]);
            series.AddXYZ(xs[static_cast<size_t>(q)], gridValues[i], gridDepths[i], colour);
        }
    m_columnCount = columns;
    m_rowCount = z;
}

// --- CGMouseControl -----------------------------------------------------------------------

CGMouseControl::CGMouseControl() : CGraphPlugin("CGMouseControl")
{
    Reset();
}

CGMouseControl::~CGMouseControl()
{
}

void CGMouseControl::Reset()
{
    // Mode 0 ignores mouse presses until the owner picks another mode.
    m_mode = 0;
    m_dragging = FALSE;
}

// Corrects by one turn at most, which suits the small steps of a drag: 370 becomes 10 and -15
// becomes 345, while 360 stays 360.
long CGMouseControl::WrapAngle(long angle)
{
    if (angle > 360)
        return angle - 360;
    if (angle < 0)
        return angle + 360;
    return angle;
}

int CGMouseControl::DoOnMouseDown(CGraph* chart, long button, long shift, long x, long y)
{
    // The mouse is grabbed last, after the other conditions hold, and a refused grab starts no
    // drag.
    if (!IsEnabled() || m_mode == 0 || button != 1 || shift != 0 || !PiGrabMouseEvents())
        return 0;
    chart->ChartStopMouse();
    m_lastX = x;
    m_lastY = y;
    m_dragging = TRUE;
    return 2;
}

int CGMouseControl::DoOnMouseMove(CGraph* chart, long, long x, long y)
{
    if (!m_dragging)
        return 0;
    chart->ChartStopMouse();
    ApplyDrag(chart, x, y);
    if (m_change.dragged)
        m_change.dragged(SViewDraggedEvent{this, m_mode});
    return 2;
}

int CGMouseControl::DoOnMouseUp(CGraph*, long, long, long, long)
{
    PiReleaseMouseEvents();
    // Cleared before the callback, so the handler runs with the drag already over. The callback is
    // called for a release without a drag as well.
    m_dragging = FALSE;
    if (m_release)
        m_release(SViewReleasedEvent{this});
    return 0;
}

// Modes 1 and 2 work in steps and move the last point along with the mouse. Modes 3 and 4 leave it
// at the press point, so their distances are measured from where the drag began.
void CGMouseControl::ApplyDrag(CGraph* chart, long x, long y)
{
    ChartAspect& aspect = chart->GetAspect();
    const CRect rect = chart->GetChartRect();
    switch (m_mode) {
    case 1: {
        aspect.view3D = true;
        aspect.orthogonal = false;
        // Turning takes half a degree per pixel, tilting a whole one: 20 pixels right add 10
        // degrees of rotation, 20 pixels up add 20 of elevation.
        const long dx = static_cast<long>((x - m_lastX) * 0.5);
        const long dy = m_lastY - y;
        long rotation = aspect.rotation + dx;
        long elevation = aspect.elevation + dy;
        // The canvas says whether the view may turn all the way round (the
        // angles wrap) or is held to 270..360.
        if (chart->GetCanvasTurnsFully()) {
            rotation = WrapAngle(rotation);
            elevation = WrapAngle(elevation);
        } else {
            // Just the bound in the direction of movement is applied.
            rotation = dx > 0 ? std::min(rotation, 360L) : std::max(rotation, 270L);
            elevation = dy > 0 ? std::min(elevation, 360L) : std::max(elevation, 270L);
        }
        aspect.rotation = static_cast<int>(rotation);
        aspect.elevation = static_cast<int>(elevation);
        if (m_change.turned)
            m_change.turned(SViewTurnedEvent{this, m_mode, rotation, elevation});
        m_lastX = x;
        m_lastY = y;
        break;
    }
    case 2:
        aspect.view3D = true;
        aspect.horizOffset += static_cast<int>(x - m_lastX);
        aspect.vertOffset += static_cast<int>(y - m_lastY);
        if (m_change.turned)
            m_change.turned(SViewTurnedEvent{this, m_mode, static_cast<long>(aspect.horizOffset),
                                             static_cast<long>(aspect.vertOffset)});
        m_lastX = x;
        m_lastY = y;
        break;
    case 3: {
        aspect.view3D = true;
        // Guards the division for a chart without height.
        const int height = std::max(1, rect.Height());
        // The distance from the press point is added anew at each move, so the zoom keeps changing
        // as the mouse goes on moving. At 100 pixels above the press point in a chart 500 high, a
        // move adds 2; the zoom does not fall below 5.
        const long zoom = std::max(5L, aspect.zoom + static_cast<long>((m_lastY - y) * 10.0 / height));
        aspect.zoom = static_cast<int>(zoom);
        if (m_change.scaled)
            m_change.scaled(SViewScaledEvent{this, m_mode, zoom});
        break;
    }
    case 4: {
        aspect.view3D = true;
        // Set from the whole distance, not added up: 150 pixels with a diagonal of 1000 give a
        // perspective of 30. Results of 1 or less keep the old setting, so a tiny movement does
        // not flatten the view.
        const long p = DragDistanceRatio(200, x, y, rect);
        if (p > 1)
            aspect.perspective = static_cast<int>(std::min(p, 100L));
        if (m_change.scaled)
            m_change.scaled(SViewScaledEvent{this, m_mode, static_cast<long>(aspect.perspective)});
        break;
    }
    default:
        break;
    }
    chart->Repaint();
}

// Gives the boundaries from far to near for the given rotation, since translucent panes must be
// painted in that order. Four panes come as 3, 2, 1, 0 at 90 degrees and as 0, 1, 2, 3 at 345.
std::vector<size_t> CGSurface::GetPaneOrder(long rotation, size_t count)
{
    std::vector<size_t> order(count);
    for (size_t k = 0; k < count; ++k)
        order[k] = rotation <= 180 ? count - 1 - k : k;
    return order;
}

// Takes the depths unswapped and deals with an inverted axis itself. Frames and labels come first,
// then the panes, which lie over them.
void CGSurface::DrawCompactZoneMarkers(CGraph* chart, long top, long bottom, long d1, long d2)
{
    CTCanvas canvas = chart->GetCanvas();
    const double left = chart->GetAxis(atBottom).GetMinimum(), right = chart->GetAxis(atBottom).GetMaximum();
    const size_t n = m_zoneTimes.size();
    std::vector<long> xs(n, 0);
    std::vector<bool> visible(n, false);
    for (size_t k = 0; k < n; ++k) {
        visible[k] = m_zoneTimes[k] >= left && m_zoneTimes[k] < right;
        xs[k] = chart->GetAxis(atBottom).CalcXPosValue(m_zoneTimes[k]);
    }
    // Labels at both depth ends, the inner one moved in by a twentieth.
    const long inset = static_cast<long>((d1 - d2) * 0.05);
    long a = d2, b = d1;
    if (m_depthInverted)
        a = d2 + inset;
    else
        b = d1 - inset;
    for (size_t k = 0; k < n; ++k) {
        if (!visible[k])
            continue;
        const long x = xs[k];
        canvas.MoveTo3D(x, top, d1);
        canvas.LineTo3D(x, bottom, d1);
        canvas.LineTo3D(x, bottom, d2);
        canvas.LineTo3D(x, top, d2);
        canvas.LineTo3D(x, top, d1);
        const std::string& label = m_zoneLabels[k];
        if (label.empty())
            continue;
        // Turned text takes up its height along the time axis, level text its width.
        const long extent = m_zoneLabelsVertical ? canvas.TextHeight(label) : canvas.TextWidth(label);
        // Drops a label that would run into the next boundary, as with 40 pixels of text and 30 of
        // room; the frame stays.
        if (k + 1 < n && visible[k + 1] && std::labs(xs[k + 1] - x) < extent)
            continue;
        for (const long depth : {a, b}) {
            if (m_zoneLabelsVertical) {
                canvas.SetTextAlign(TA_RIGHT);
                canvas.RotateLabel3D(x, top, depth, label, 90);
            } else {
                canvas.TextOut3D(x, top, depth, label);
            }
        }
    }
    // The translucent panes, blended over what is drawn, from the far
    // boundary to the near one.
    CDC* dc = canvas.GetHandleDC();
    QPainter* painter = dc ? dc->GetPainter() : nullptr;
    if (!painter)
        return;
    const long z2 = m_depthInverted ? d1 : d2;
    const long z1 = m_depthInverted ? d2 : d1;
    // The painter belongs to the canvas, so its settings are saved here and restored after the
    // panes.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(255, 255, 255, 77));
    for (const size_t k : GetPaneOrder(chart->GetAspect().rotation, n)) {
        if (!visible[k])
            continue;
        const double x = static_cast<double>(xs[k]);
        const QPointF corners[4] = {chart->Project(x, bottom, z2), chart->Project(x, top, z2),
                                    chart->Project(x, top, z1), chart->Project(x, bottom, z1)};
        painter->drawPolygon(corners, 4);
    }
    painter->restore();
}

// Centres the text of the message tool. The normal view lets the tool show it, while the compact
// view switches the tool off and writes the text into the 3D space itself.
void CGSurface::ShowEmptyMessage(CGraph* chart)
{
    if (!chart || m_tool < 0 || (m_compact && !m_fullCompactLabels))
        return;
    CTTool tool = chart->GetTool(m_tool);
    if (tool.IsEmpty())
        return;
    const std::string text = tool.GetText();
    CTCanvas canvas = chart->GetCanvas();
    const CCanvasStateSaver saver(canvas);
    // The font is chosen before anything is measured, so that the sizes match the text shown.
    if (m_compact) {
        const std::string face = LoadStringText(34002);
        if (!face.empty())
            canvas.GetFont().SetName(face);
        canvas.GetFont().SetHeight(42);
        canvas.GetFont().SetCharset(GetUICharSet());
        canvas.GetFont().SetColor(RGB(0, 0, 0));
    } else {
        *canvas.GetFont().GetState() = *tool.GetFont().GetState();
    }
    // Lines split at "\r"; the block is centred in the window.
    std::vector<std::string> lines;
    size_t from = 0;
    for (size_t at = text.find('\r'); at != std::string::npos; at = text.find('\r', from)) {
        lines.push_back(text.substr(from, at - from));
        from = at + 1;
    }
    // A text ending in "\r" adds no blank line, and an empty text still gives one line, so count
    // is at least 1.
    if (from < text.size() || lines.empty())
        lines.push_back(text.substr(from));
    long width = 0;
    for (const std::string& line : lines)
        width = std::max(width, canvas.TextWidth(line));
    const long lineHeight = canvas.TextHeight("M");
    const long count = static_cast<long>(lines.size());
    long left = 0, top = 0;
    if (chart->width() > 0) {
        left = chart->width() / 2 - width / 2;
        // One to three lines start one line height above the middle, four lines start two above.
        top = chart->height() / 2 - (count < 2 ? 1 : count / 2) * lineHeight;
    }
    tool.SetPosition(left, top);
    if (m_compact) {
        tool.SetActive(FALSE);
        const long d1 = chart->GetDepthSize(), d2 = 0;
        if (d1 == d2)
            return;
        // Half way into the depth of the chart.
        const long depth = d1 - static_cast<long>((d1 - d2) * 0.5);
        canvas.SetBackMode(TRANSPARENT);
        for (long i = 0; i < count; ++i)
            canvas.TextOut3D(left, top + i * lineHeight, depth, lines[static_cast<size_t>(i)]);
    } else {
        tool.GetFont().SetSize(12);
        tool.GetFont().SetCharset(GetUICharSet());
        // Rebuild switches the tool on without asking; this line hides it again for a disabled or
        // hidden plugin.
        tool.SetActive(IsEnabled() && IsVisible());
    }
}

// The distance from the last point as a share of the rectangle's diagonal, times scale. An empty
// rectangle gives 0, not a division by zero.
long CGMouseControl::DragDistanceRatio(double scale, long x, long y, const CRect& rect) const
{
    const double diagonal = std::hypot(rect.Width(), rect.Height());
    return diagonal > 0 ? static_cast<long>(std::hypot(x - m_lastX, y - m_lastY) * scale / diagonal) : 0;
}

BOOL CGSurface::GetSurfaceSeries(CTSeries& series) const
{
    // Reset first, so an early FALSE does not leave the caller with an older series.
    series = CTSeries();
    if (!IsAttached() || m_seriesName.empty())
        return FALSE;
    return PiGetSeries(m_seriesName, series);
}

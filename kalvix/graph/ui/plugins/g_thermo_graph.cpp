/*
 * Samples the probes of one run into a grid of time columns by positions along the product,
 * colours each point from the palette and draws it with probe markers and a colour scale.
 * CollectProbes chooses the probes and gives them cells; Setup adds the series, calls FillGrid and
 * then sets the axes from the time and distance ranges that the fill left behind. RemoveFromChart
 * takes the series and the note off again, so a change to the run, the palette or the probes is
 * made by removing and setting up anew. m_noData switches between the grid and the note.
 */
#include "kalvix/graph/ui/plugins/g_thermo_graph.h"

#include "kalvix/foundation/maths/numeric_utils.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/ui_font.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/plugins/g_axes.h"
#include "kalvix/graph/ui/plugins/g_floating_bar.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/graph/ui/plugins/g_plugin_utils.h"
#include "kalvix/graph/ui/tools/palette_scale.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/probe_map_entry.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/chart/canvas.h"
#include "platform/chart/graph.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"

#include <algorithm>
#include <cmath>

// Without a run IsReady stays false, so attaching builds nothing until SetRunFile supplies one.
CGThermoGraph::CGThermoGraph() : CGraphPlugin("CGThermoGraph"), m_palette(std::make_unique<CCalculatedPalette>()) {}

CGThermoGraph::CGThermoGraph(CVekfile* run)
    : CGraphPlugin("CGThermoGraph"), m_run(run), m_palette(std::make_unique<CCalculatedPalette>())
{
    // Only the probes are gathered here; the grid waits for OnAttach, because Setup needs a chart.
    CollectProbes();
}

CGThermoGraph::~CGThermoGraph()
{
}

// The run is held as a plain pointer and is not deleted here, and m_probes keeps pointers obtained
// from it, so it has to outlive its use by the plug-in.
void CGThermoGraph::SetRunFile(CVekfile* run)
{
    RemoveFromChart();
    m_run = run;
    if (m_run) {
        CollectProbes();
        Setup();
    }
}

void CGThermoGraph::Rebuild()
{
    if (!IsReady())
        return;
    // The probes are read again here, unlike in OnRefresh, which redraws from the list and cells
    // already held.
    CollectProbes();
    RemoveFromChart();
    Setup();
}

void CGThermoGraph::SetPalette(CCalculatedPalette* palette)
{
    // Takes ownership of the palette. Null gives a default one, so m_palette is set whenever
    // FillGrid asks it for colours.
    m_palette.reset(palette ? palette : new CCalculatedPalette());
    // Colours are stored with the grid points during the fill, so a new palette shows only after
    // the series is built again.
    if (IsReady()) {
        RemoveFromChart();
        Setup();
    }
}

void CGThermoGraph::SetLegendShown(BOOL shown)
{
    if (shown == m_legendShown)
        return;
    m_legendShown = shown;
    if (IsReady())
        GetAttachedGraph()->SetLegendVisible(shown);
}

double CGThermoGraph::GetLineSpeed() const
{
    // The result is 0 without a run or when the run has no speed to give; TimeToDistance and the
    // range of the top axis then come out as 0 too.
    double speed = 0;
    if (m_run && m_run->GetLineSpeed(speed, 0))
        return speed;
    return 0;
}

void CGThermoGraph::CollectProbes()
{
    // Set before the first return, so that leaving early for want of a run or of probes counts as
    // having no data.
    m_noData = TRUE;
    if (!m_run)
        return;
    m_probes.clear();
    std::vector<std::pair<int, CProbeResult*>> selected;
    const int count = m_run->GetProbeCount(false);
    for (int i = 0; i < count; ++i) {
        CProbeResult* probe = m_run->GetProbeResult(i, false, true);
        double first = 0;
        // A probe without one valid value is left out here, so it can neither take a cell nor
        // count towards the two that are needed.
        if (probe && probe->IsEnabled() && probe->GetMeasurementType() == 0 && probe->GetFirstValidValue(first) &&
            probe->GetProbeType() != 7)
            selected.emplace_back(i, probe);
    }
    // Interpolation needs two ends, so a single usable probe is treated like none.
    if (selected.size() < 2)
        return;
    m_noData = FALSE;
    const CProcessFile* process = m_run->GetProcessFile();
    const CProduct* product = process ? process->GetProduct() : nullptr;
    if (!product)
        return;
    const double length = product->GetLength().GetValue(0);
    // The 50 cells have 49 gaps between them. A product of 980 mm gives 0.05 cells per mm, or 20
    // mm per cell. A length of 0 would divide by zero, so the former scale is kept.
    if (length != 0)
        m_cellsPerMm = 49.0 / length;
    auto place = [&](SThermoProbe& p, double position) {
        p.position = position;
        // The cell is rounded down and clamped to the grid, and cellPosition is the place of that
        // cell. At 0.05 cells per mm, position 510 gives 25.5, so cell 25 and cellPosition 500. A
        // position beyond the product lands in the first or last cell.
        p.cell = std::clamp(static_cast<int>(m_cellsPerMm * position), 0, kCells - 1);
        p.cellPosition = p.cell / m_cellsPerMm;
    };
    int run = 0;
    for (size_t i = 0; i < selected.size(); ++i) {
        SThermoProbe p;
        p.index = selected[i].first;
        p.probe = selected[i].second;
        p.number = p.probe->GetProbeNumber();
        const CProbeMapEntry* entry = product->GetProbeMapEntry(static_cast<int>(i));
        place(p, entry ? entry->GetY().GetValue(0) : 0.0);
        run = i > 0 && IsEqualDouble(p.position, m_probes.back().cellPosition) ? run + 1 : 1;
        m_probes.push_back(p);
    }
    // When the run of coinciding probes takes in the whole list, the positions tell nothing apart
    // and the probes are spread evenly over the length. Three probes on 980 mm go to 0, 490 and
    // 980 mm. The list holds at least two here, so n - 1 is not 0.
    if (run == static_cast<int>(m_probes.size())) {
        const double n = static_cast<double>(m_probes.size());
        for (size_t i = 0; i < m_probes.size(); ++i)
            place(m_probes[i], length / (n - 1) * static_cast<double>(i));
    }
}

void CGThermoGraph::FillGrid()
{
    if (!IsReady())
        return;
    // Grid times are milliseconds from this origin, which keeps the time axis relative to the
    // start of the run.
    m_timeOrigin = m_run->GetFirstStartTime().GetMillisecondsAsDouble();
    CTSeries series;
    if (!PiGetSeries(m_seriesName, series))
        return;
    series.Clear();
    series.SetGridDepth(kCells);
    // The oven bar of the chart shows when asked, unless the run's oven is
    // of type 1.
    const COven* oven = m_run->GetOven();
    const BOOL barShown = m_ovenBarShown && !(oven && oven->GetOvenTypeCode() == 1) ? TRUE : FALSE;
    CGraph* graph = GetAttachedGraph();
    for (long i = 0; i < graph->GetNumberOfPlugins(); ++i)
        if (auto* bar = dynamic_cast<CGOvenBar*>(graph->GetPlugin(i)))
            bar->SetVisible(barShown);
    // The sub-header is the bar's room.
    graph->SetSubHeaderVisible(barShown);
    // Emptied before the returns below, so that IsFilled answers false and GetValueAt gives 0 if
    // the fill stops early.
    m_filled.clear();
    m_columns = 0;
    m_timeMin = 1e9;
    m_timeMax = -1e9;
    const CProcessFile* process = m_run->GetProcessFile();
    const CProduct* product = process ? process->GetProduct() : nullptr;
    const double length = product ? product->GetLength().GetValue(0) : 0.0;
    CMilliseconds start, end;
    if (!m_run->GetCombinedTimeRange(start, end, false))
        return;
    const long long span = end.GetMilliseconds() - start.GetMilliseconds();
    // The step is whole milliseconds. A span of 300000 ms gives steps of 2000 ms and 150 columns,
    // the last one at 298000 ms after the first. A span under 150 ms would give a step of 0 and a
    // division by zero below, hence the minimum of 1.
    long long step = span / kMaxColumns;
    if (step <= 0)
        step = 1;
    long long columns = span / step;
    if (columns >= kMaxColumns)
        columns = kMaxColumns;
    // A span of 0 has no columns, and the series stays empty.
    if (columns < 1)
        return;
    m_columns = static_cast<int>(columns);
    const long long origin = static_cast<long long>(m_timeOrigin);
    std::vector<double> times(static_cast<size_t>(m_columns));
    for (int k = 0; k < m_columns; ++k) {
        times[static_cast<size_t>(k)] = static_cast<double>(start.GetMilliseconds() + k * step - origin);
        m_timeMin = std::min(m_timeMin, times[static_cast<size_t>(k)]);
        m_timeMax = std::max(m_timeMax, times[static_cast<size_t>(k)]);
    }
    // The first distance is 0 from the vector's initialisation and the others add up from it, so
    // cell 49 lies at the product's full length.
    std::vector<double> distances(kCells);
    for (int c = 1; c < kCells; ++c)
        distances[static_cast<size_t>(c)] = distances[static_cast<size_t>(c - 1)] + length / 49;
    m_distanceMin = 0;
    m_distanceMax = length;

    // Points are laid out column by column: point (k, c) is at k * kCells + c. IsFilled and
    // GetValueAt rely on this order.
    const size_t points = static_cast<size_t>(m_columns) * kCells;
    std::vector<double> values(points, 0.0);
    m_filled.assign(points, 0);
    if (!m_noData) {
        std::vector<bool> occupied(kCells, false);
        // Cells that hold a probe's own value, per column: only these are
        // interpolated between, so a probe without a value in a column
        // leaves the cells around it empty there instead of pulling them
        // towards 0.
        std::vector<unsigned char> stored(points, 0);
        // By reference, because a probe that has to move keeps its new cell in m_probes.
        for (SThermoProbe& p : m_probes) {
            // A cell counts as occupied once a probe has stored a value in it. A later probe for
            // the same cell moves one down if that is free, otherwise one up; with both neighbours
            // taken it stays and its values replace the earlier ones.
            if (occupied[static_cast<size_t>(p.cell)]) {
                if (p.cell > 0 && !occupied[static_cast<size_t>(p.cell - 1)])
                    --p.cell;
                else if (p.cell + 1 < kCells && !occupied[static_cast<size_t>(p.cell + 1)])
                    ++p.cell;
                // Keeps cellPosition in step with the moved cell; position is untouched, so the
                // marker is still drawn at the probe's real place.
                p.cellPosition = p.cell / m_cellsPerMm;
            }
            for (int k = 0; k < m_columns; ++k) {
                double value = 0;
                int isSample = 0, index = 0;
                // The grid time is relative, so the origin is added back for the lookup in the
                // run's own time.
                const CMilliseconds at(static_cast<__int64>(times[static_cast<size_t>(k)]) + origin);
                if (!p.probe->LookupValueNearTime(at, value, isSample, index, 0, 1, 1) || !IsValidValue(value))
                    continue;
                // Converted before it is stored, so that interpolation, colours and GetValueAt all
                // work in the converted unit.
                if (m_valueCallback)
                    m_valueCallback(SValueConversion{p.number, &value});
                const size_t i = static_cast<size_t>(k) * kCells + static_cast<size_t>(p.cell);
                values[i] = value;
                m_filled[i] = 1;
                stored[i] = 1;
                occupied[static_cast<size_t>(p.cell)] = true;
            }
        }
        for (int k = 0; k < m_columns; ++k) {
            const size_t base = static_cast<size_t>(k) * kCells;
            // f is the last cell with a probe's own value in this column, -1 before the first.
            // Cells outside the outermost probes are not extrapolated and stay unfilled.
            int f = -1;
            for (int i = 0; i < kCells; ++i) {
                if (!stored[base + static_cast<size_t>(i)])
                    continue;
                // Neighbouring cells have nothing between them. With 100 in cell 10 and 120 in
                // cell 14 the slope is 5 per cell, and cells 11 to 13 get 105, 110 and 115.
                if (f >= 0 && i - f > 1) {
                    const double slope = (values[base + static_cast<size_t>(i)] - values[base + static_cast<size_t>(f)]) / (i - f);
                    for (int j = f + 1; j < i; ++j) {
                        values[base + static_cast<size_t>(j)] = values[base + static_cast<size_t>(j - 1)] + slope;
                        m_filled[base + static_cast<size_t>(j)] = 1;
                    }
                }
                f = i;
            }
        }
    }
    // Every point is added, including the unfilled ones with value 0 and no colour, because
    // leaving one out would shift the index of all points after it.
    for (int k = 0; k < m_columns; ++k)
        for (int c = 0; c < kCells; ++c) {
            const size_t i = static_cast<size_t>(k) * kCells + static_cast<size_t>(c);
            series.AddXYZ(times[static_cast<size_t>(k)], values[i], distances[static_cast<size_t>(c)],
                          m_filled[i] ? m_palette->GetColour(values[i]) : clNone);
        }
}

bool CGThermoGraph::IsFilled(int column, int cell) const
{
    // A negative column wraps to a huge index here, but the test below rejects it before the index
    // is used. The cell is tested by itself because cell 50 would otherwise read cell 0 of the
    // next column.
    const size_t i = static_cast<size_t>(column) * kCells + static_cast<size_t>(cell);
    return column >= 0 && cell >= 0 && cell < kCells && i < m_filled.size() && m_filled[i];
}

// Gives the value of the closest grid point without interpolating between points, so an unfilled
// point answers 0. Time is in grid milliseconds, distance in mm.
double CGThermoGraph::GetValueAt(double time, double distance) const
{
    CTSeries series;
    if (!IsReady() || m_probes.size() < 2 || !PiGetSeries(m_seriesName, series) || m_columns == 0)
        return 0;
    // Needs ascending values: it finds the last one below the target, then steps on if the next is
    // strictly closer. Among 0, 20 and 40 a target of 35 gives 40, while 30 is a tie and stays at
    // 20. Targets off either end give the end point.
    auto nearest = [](int count, double target, auto valueOf) {
        int b = 0;
        for (int i = 0; i < count; ++i)
            if (valueOf(i) < target)
                b = i;
        if (b + 1 < count && std::fabs(valueOf(b + 1) - target) < std::fabs(valueOf(b) - target))
            ++b;
        return b;
    };
    // The points of one column share their time, so reading the first of each column is enough.
    const int b = nearest(m_columns, time, [&](int i) { return series.GetXValue(static_cast<long>(i) * kCells); });
    const ChartSeriesState* state = series.GetState();
    // The distances repeat in each column, so the first kCells entries of z serve for all of them.
    const int c = nearest(kCells, distance, [&](int i) { return state->z[static_cast<size_t>(i)]; });
    return series.GetYValue(static_cast<long>(b) * kCells + c);
}

double CGThermoGraph::GetValueAtMouse() const
{
    long x = 0, y = 0;
    if (!IsReady() || m_probes.size() < 2 || !GetAttachedGraph()->GetMousePosition(x, y))
        return 0;
    const CGraph* graph = GetAttachedGraph();
    // Axis values are already in grid units: relative milliseconds along the bottom, mm on the
    // left.
    return GetValueAt(graph->GetAxis(atBottom).CalcPosPoint(x), graph->GetAxis(atLeft).CalcPosPoint(y));
}

void CGThermoGraph::GetTimeWindow(CMilliseconds& start, CMilliseconds& end) const
{
    CTRect visible;
    GetVisibleRect(this, visible);
    start = CMilliseconds(static_cast<long long>(visible.GetLeft()));
    end = CMilliseconds(static_cast<long long>(visible.GetRight()));
}

void CGThermoGraph::SetTimeWindow(const CMilliseconds& start, const CMilliseconds& end)
{
    if (!IsReady())
        return;
    GetAttachedGraph()->GetAxis(atBottom).SetMinMax(static_cast<double>(start.GetMilliseconds()),
                                                    static_cast<double>(end.GetMilliseconds()));
    GetAttachedGraph()->Repaint();
}

// --- chart slots ------------------------------------------------------------------------

BOOL CGThermoGraph::OnAttach(CGraph* graph)
{
    // Refuses a chart that holds probe curves or a second thermograph. The axes plug-in has to be
    // on the chart beforehand, since Setup takes the axes' ranges and looks through it.
    if (graph->CountPlugins("CGThermoGraph") >= 2 || graph->CountPlugins("CGProbeResult") > 0 ||
        graph->CountPlugins("CGAxes") < 1)
        return FALSE;
    Setup();
    return TRUE;
}

void CGThermoGraph::OnDetach(CGraph*)
{
    RemoveFromChart();
}

// Switches what is already on the chart on or off without building anything; the note also needs
// m_noData, or it would appear over a valid grid.
void CGThermoGraph::OnEnableChanged()
{
    if (!IsReady())
        return;
    CTSeries series;
    const BOOL shown = IsEnabled() && IsVisible();
    if (PiGetSeries(m_seriesName, series))
        series.SetActive(shown);
    if (m_noteTool >= 0)
        GetAttachedGraph()->GetTool(m_noteTool).SetActive(m_noData && shown);
}

void CGThermoGraph::OnVisibleChanged()
{
    OnEnableChanged();
}

void CGThermoGraph::OnRefresh(BOOL, BOOL)
{
    RemoveFromChart();
    Setup();
}

void CGThermoGraph::Setup()
{
    if (!IsReady() || !IsEnabled() || !IsVisible())
        return;
    CGraph* graph = GetAttachedGraph();
    graph->SetLegendVisible(m_legendShown);
    graph->SetLegendStyle(1);
    graph->SetLegendTextStyle(0);
    graph->GetAspect().view3D = false;
    // The fill comes before the axes are touched, since it computes the time and distance ranges
    // used below. It is skipped if the series could not be added.
    if (m_run->GetProbeCount(false) > 1 && PiAddSeries(m_seriesName, scColorGrid) >= 0)
        FillGrid();
    if (auto* axes = dynamic_cast<CGAxes*>(graph->FindPlugin("CGAxes"))) {
        axes->SetVisible(!m_noData);
        if (!m_noData) {
            axes->SetAxesBehind(FALSE);
            axes->SetLabellerMinStep(atBottom, 1);
            for (int axis : {atBottom, atLeft, atTop})
                axes->SetAxisLimits(axis, -1e9, 1e9);
            axes->SetAxisRange(atBottom, m_timeMin, m_timeMax);
            axes->SetAxisRange(atLeft, m_distanceMin, m_distanceMax);
            const double speed = GetLineSpeed();
            // The top axis shows the bottom axis as distance travelled, so both ends are the time
            // range times the line speed.
            axes->SetAxisRange(atTop, speed * m_timeMin, speed * m_timeMax);
            BOOL gridShown = FALSE;
            SGAxisPen gridPen, minorGridPen, pen;
            int gridOption = 0, length = 0, first = 0, second = 0;
            // The present pens and options are read first and written back unchanged, so that only
            // the visibility differs. The ticks below are handled in the same way.
            if (axes->GetAxisGrid(atTop, gridShown, gridPen, minorGridPen, gridOption))
                axes->SetAxisGrid(atTop, FALSE, gridPen, minorGridPen, gridOption);
            axes->SetAxisScaleOption(atLeft, 1);
            if (axes->GetAxisTicks(atLeft, gridShown, pen, length))
                axes->SetAxisTicks(atLeft, FALSE, pen, length);
            if (axes->GetAxisMinorTicks(atLeft, gridShown, pen, second, first))
                axes->SetAxisMinorTicks(atLeft, FALSE, pen, second, first);
            axes->SetAxisTitle(atLeft, std::string());
            graph->GetAxis(atTop).SetGridVisible(FALSE);
            graph->GetAxis(atLeft).GetLabelsFont().SetColor(RGB(255, 255, 255));
        }
    }
    if (m_noData) {
        // The note tool is added once and then reused; -1 means that there is none.
        if (m_noteTool < 0)
            m_noteTool = graph->AddTool(tcAnnotation);
        PlaceNoDataNote();
        graph->SetLegendVisible(FALSE);
    } else {
        if (m_noteTool >= 0)
            graph->GetTool(m_noteTool).SetActive(FALSE);
        graph->SetLegendVisible(m_legendShown);
    }
}

// Centres the note in the chart. DoOnBeforeDrawSeries calls it again at each drawing, so the note
// follows a change of the chart's size.
void CGThermoGraph::PlaceNoDataNote()
{
    CGraph* graph = GetAttachedGraph();
    if (m_noteTool < 0 || !graph)
        return;
    std::string text = LoadStringText(34001);
    if (text.empty())
        text = "Not enough probes for a thermograph";
    CTCanvas canvas = graph->GetCanvas();
    long width = 0;
    int lines = 0;
    size_t from = 0;
    // Lines are separated by '\r'; their number and the widest one are needed for centring. An
    // empty line inside the text counts, but a '\r' at the very end adds no further line. Reaching
    // from == size() is valid and yields an empty rest.
    while (from <= text.size()) {
        const size_t at = text.find('\r', from);
        const std::string line = text.substr(from, at == std::string::npos ? std::string::npos : at - from);
        if (at != std::string::npos || !line.empty()) {
            ++lines;
            width = std::max(width, canvas.TextWidth(line));
        }
        if (at == std::string::npos)
            break;
        from = at + 1;
    }
    long left = 0, top = 0;
    if (graph->width() > 0) {
        left = graph->width() / 2 - width / 2;
        // Moves up by half the lines, rounded down but at least one: one to three lines move up
        // one text height, four lines two.
        top = graph->height() / 2 - (lines < 2 ? 1 : lines / 2) * canvas.TextHeight("M");
    }
    CTTool tool = graph->GetTool(m_noteTool);
    tool.SetPosition(left, top);
    tool.GetFont().SetSize(12);
    tool.GetFont().SetCharset(GetUICharSet());
    std::string shown = text;
    std::replace(shown.begin(), shown.end(), '\r', '\n');
    tool.SetText(shown);
    tool.SetActive(TRUE);
}

// Needs only the chart and not the run, so SetRunFile can call it before any run is set.
void CGThermoGraph::RemoveFromChart()
{
    CGraph* graph = GetAttachedGraph();
    if (!graph)
        return;
    PiRemoveAllSeries();
    if (CGAxes* axes = FindAxes())
        axes->SetAxisLabeller(nullptr);
    if (m_noteTool >= 0) {
        graph->RemoveTool(m_noteTool);
        // Without this reset Setup would take the removed tool for an existing one.
        m_noteTool = -1;
    }
}

CGAxes* CGThermoGraph::FindAxes() const
{
    return FindChartAxes(this);
}

BOOL CGThermoGraph::GetAxisLimits(int axis, double& lower, double& upper) const { return GetChartAxisLimits(this, axis, lower, upper); }
BOOL CGThermoGraph::GetAxisRange(int axis, double& minimum, double& maximum) const { return GetChartAxisRange(this, axis, minimum, maximum); }
void CGThermoGraph::SetAxisLimits(int axis, double lower, double upper) { SetChartAxisLimits(this, axis, lower, upper); }
BOOL CGThermoGraph::SetAxisRange(int axis, double minimum, double maximum) { return SetChartAxisRange(this, axis, minimum, maximum); }

int CGThermoGraph::DoOnBeforeDrawSeries(CGraph*)
{
    if (m_noData)
        PlaceNoDataNote();
    return 0;
}

int CGThermoGraph::DoOnGetLegendRect(CGraph* chart, long* left, long* top, long* right, long* bottom)
{
    // The callback gets the pointers and may change the rectangle, so it runs before the result is
    // kept for DrawColourScale.
    if (m_legendRectCallback)
        m_legendRectCallback(SLegendRectRequest{chart, left, top, right, bottom});
    m_legendRect.SetRect(static_cast<int>(*left), static_cast<int>(*top), static_cast<int>(*right),
                         static_cast<int>(*bottom));
    return 1;
}

int CGThermoGraph::DoOnScroll(CGraph* chart)
{
    if (!IsReady())
        return 0;
    CTAxis axis = chart->GetAxis(atBottom);
    const double left = axis.GetMinimum(), right = axis.GetMaximum(), width = right - left;
    // Pushes a window scrolled past either end back in at the same width. With m_timeMax at
    // 298000, a window from 250000 to 350000 becomes 198000 to 298000, and one from -5000 to 95000
    // becomes 0 to 100000.
    if (std::trunc(left) < 0)
        axis.SetMinMax(0, width);
    else if (std::trunc(right) > m_timeMax)
        axis.SetMinMax(m_timeMax - width, m_timeMax);
    return 1;
}

int CGThermoGraph::DoOnAfterDraw(CGraph* chart)
{
    DrawProbeMarkers(chart);
    if (m_legendShown)
        DrawColourScale(chart);
    return 1;
}

// --- scale and markers -------------------------------------------------------------------

void CGThermoGraph::DrawColourScale(CGraph* chart)
{
    // Without a formatter from the owner no scale is drawn, even when the legend is shown.
    if (!chart || !m_formatter || !m_palette || !IsReady() || m_noData)
        return;
    DrawPaletteScale(chart, m_legendRect, *m_palette, *m_formatter, m_palette->GetStop(0), m_palette->GetStop(4));
}

void CGThermoGraph::DrawProbeMarkers(CGraph* chart)
{
    if (!IsReady() || m_noData || !IsVisible() || !IsEnabled() || !chart)
        return;
    CTCanvas canvas = chart->GetCanvas();
    const long h = canvas.TextHeight("0");
    CTRect box;
    long front = 0, back = 0;
    chart->GetChartBox(box, front, back);
    std::vector<CRect> markers;
    std::vector<std::string> labels;
    for (const SThermoProbe& p : m_probes) {
        const long y = chart->GetAxis(atLeft).CalcYPosValue(p.position);
        const std::string label = std::to_string(p.number);
        const long width = canvas.TextWidth(label);
        // The box is a square at least as high as the text and grows with wide numbers. With h 12,
        // a label 7 wide and the chart box starting at 60, size is 12, half is 7 and cx is 44, so
        // the marker runs from 37 to 51.
        const long size = width <= h ? h : width;
        const long half = (size + 2) / 2;
        const long cx = static_cast<long>(box.GetLeft()) - size - 4;
        markers.emplace_back(static_cast<int>(cx - half), static_cast<int>(y - half), static_cast<int>(cx + half),
                             static_cast<int>(y + half));
        labels.push_back(label);
    }
    // A marker that overlaps an earlier one moves to its left with a gap of 2 pixels: against one
    // from 37 to 51 its right edge becomes 35 and its left 21. The width is read first because
    // changing the right edge alters it.
    for (size_t j = 0; j < markers.size(); ++j)
        for (size_t e = 0; e < j; ++e) {
            CRect overlap;
            if (overlap.IntersectRect(&markers[e], &markers[j])) {
                const int width = markers[j].Width();
                markers[j].right = markers[e].left - 2;
                markers[j].left = markers[j].right - width;
            }
        }
    const CCanvasStateSaver saver(canvas);
    canvas.GetBrush().SetColor(RGB(255, 255, 0));
    canvas.GetBrush().SetStyle(bsSolid);
    *canvas.GetPen().GetState() = ChartPenState();
    // Counts down with the test before the decrement, as an unsigned index cannot go below 0. The
    // first probes are drawn last and so lie on top.
    for (size_t k = markers.size(); k-- > 0;) {
        const CRect& m = markers[k];
        canvas.Rectangle(m.left, m.top, m.right, m.bottom + 1);
        const long width = canvas.TextWidth(labels[k]);
        canvas.TextOut(m.left + (m.right - m.left) / 2 - width / 2, m.top + (m.bottom - m.top) / 2 - h / 2, labels[k]);
    }
}

// The graph view's other displays: the 3-D chart (a surface, or the probe
// lines handed to the 3-D window), the thermo graph and the trend chart.
#include "kalvix/graph/ui/views/graph_view.h"

#include "kalvix/controls/probe_colors.h"
#include "kalvix/dialogs/ui/three_d_graph_window.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/analysisui/ui/texts/trend_value_texts.h"
#include "kalvix/graph/graph_options.h"
#include "kalvix/graph/ui/plugins/g_axes.h"
#include "kalvix/graph/ui/plugins/g_axes_ticks.h"
#include "kalvix/graph/ui/plugins/g_coloured_line.h"
#include "kalvix/graph/ui/plugins/g_floating_bar.h"
#include "kalvix/graph/ui/plugins/g_legend.h"
#include "kalvix/graph/ui/plugins/g_surface.h"
#include "kalvix/graph/ui/plugins/g_thermo_graph.h"
#include "kalvix/graph/ui/plugins/g_trend.h"
#include "kalvix/graph/ui/plugins/g_zones.h"
#include "kalvix/logger/measurements.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/spc/simple_trend_analysis.h"
#include "kalvix/spc/trend_analysis.h"
#include "kalvix/analysis/analysis.h"
#include "platform/afx/datetime.h"
#include "platform/chart/graph.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace graph_view_charts {

std::string RunTitleOfPath(const CString& path);

std::string RunTitle(const CVekfile& run)
{
    const std::string name = RunTitleOfPath(run.GetFilename());
    return name.empty() ? LoadStringText(149) : name;
}

std::string RunTitleOfPath(const CString& path)
{
    std::string name = path.GetString();
    const size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos)
        name.erase(0, slash + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    return name;
}

constexpr int kCyclicOvenTypeCode = 2;

std::string WithText(UINT id, const std::string& text)
{
    char out[512];
    std::snprintf(out, sizeof out, LoadStringText(id).c_str(), text.c_str());
    return out;
}

// Detaches and deletes every element of a type, last to first.
void DeleteOfType(CGraph* chart, const char* type)
{
    for (long i = chart->GetNumberOfPlugins() - 1; i >= 0; --i)
        if (CGraphPlugin* plugin = chart->GetPlugin(i); plugin->IsType(type)) {
            chart->DetachPlugin(plugin);
            delete plugin;
        }
}

} // namespace graph_view_charts

using graph_view_charts::DeleteOfType;
using graph_view_charts::RunTitle;
using graph_view_charts::RunTitleOfPath;
using graph_view_charts::WithText;

int CGraphView::Build3DChart()
{
    CVekfile* run = GetRun();
    const CGraphOptions* options = GetGraphOptions();
    const CUnitsFormatter* formatter = GetUnitsFormatter();
    if (run == nullptr || options == nullptr || formatter == nullptr)
        return 0;
    m_legendVisible = options->ShowProbeKey != 0;
    if (m_chart3D == nullptr) {
        // The probe lines for the 3-D window: every enabled temperature
        // probe of the run and of the visible overlays of its logger set.
        m_lines3D.clear();
        const CProbeColors& colours = GetProbeColors();
        auto addRun = [&](CVekfile* source, int overlay) {
            const CProduct* product = source->GetProduct();
            const int align = product != nullptr ? product->GetProbeAlignmentMode() : 0;
            for (int p = 0; p < source->GetProbeCount(); ++p) {
                const CProbeResult* probe = source->GetProbeResult(p);
                const CMeasurements* values = probe != nullptr ? probe->GetRawMeasurements() : nullptr;
                if (values == nullptr || !probe->IsEnabled() || probe->GetMeasurementType() != 0)
                    continue;
                C3DGraphLine line;
                char name[64];
                std::snprintf(name, sizeof name, "#%d", probe->GetProbeNumber());
                line.name = name;
                const std::string label = probe->GetLabel().GetString();
                if (!label.empty())
                    line.name += " " + label;
                line.colour = colours.GetProbeColour(probe->GetProbeNumber() - 1, overlay);
                // Times from the probe's (aligned) start, breaks in the
                // recording kept.
                const long long start = probe->GetAdjustedStartTime(align).GetMilliseconds();
                for (int i = 0; i < values->GetCount(); ++i) {
                    const double v = values->GetValue(i);
                    CMilliseconds at;
                    if (!IsValidValue(v) || !probe->GetSampleTime(i, at) || at.GetMilliseconds() == kSampleTimeNone)
                        continue;
                    line.times.push_back(static_cast<float>(at.GetMilliseconds() - start));
                    line.values.push_back(static_cast<float>(formatter->ConvertTemperatureForDisplay(v)));
                }
                m_lines3D.push_back(std::move(line));
            }
        };
        if (run->IsBaseRunShown())
            addRun(run, -1);
        for (int k = 0; k < run->GetOverlayCount(); ++k)
            if (CVekfile* overlay = run->GetOverlay(k); overlay != nullptr && run->IsOverlayVisible(k) && overlay->IsLoggerOfSet())
                addRun(overlay, k);
        const std::string title = WithText(2643, RunTitle(*run));
        if (m_linesWindowSink) {
            m_linesWindowSink(m_lines3D, title);
        } else {
            if (m_lines3DWindow == nullptr) {
                m_lines3DWindow = new C3DGraphWindow(this);
                m_lines3DWindow->setObjectName(QString::fromStdString(m_namePrefix + "Lines3DWindow"));
            }
            m_lines3DWindow->SetTitle(title);
            // The axes' labels in the view's own units, not the program's.
            m_lines3DWindow->SetUnitsFormatter(formatter);
            m_lines3DWindow->SetLines(m_lines3D);
            LayoutCharts();
            m_lines3DWindow->show();
        }
        m_chart3DBuilt = TRUE;
        return 1;
    }
    m_chart3D->SetChartAutoRepaint(FALSE);
    m_chart3D->SetBlockRepaints(TRUE);
    SetGraphTitle(m_chart3D, RunTitle(*run));
    DeleteOfType(m_chart3D, "CGSurface");
    if (m_axes3D != nullptr) {
        m_axes3D->SetRun(run);
        m_axes3D->SetAxisTitle(atLeft, WithText(150, formatter->GetTemperatureUnitText()));
        // Its labels are elapsed times, whatever the profile's show.
        m_axes3D->SetAxisTitle(atBottom, WithText(152, TimeAxisUnitLabel(*formatter, false)));
    }
    auto* surface = new CGSurface;
    surface->SetName(m_namePrefix + "3D Surface");
    surface->SetValueConverter([this](const SValueConversion& v) { return OnTemperatureValueEvent(v); });
    surface->SetUnitsFormatter(formatter);
    m_chart3D->AttachPlugin(surface);
    ApplyOptionsTo3DChart();
    surface->SetVekfile(run, TRUE);
    m_surfaceHasData = !surface->IsEmpty();
    surface->SetZoom(85);
    surface->SetVisible(TRUE);
    m_chart3D->SetBackWallColor(0xD0D0D0);
    m_chart3D->SetLegendVisible(m_surfaceHasData && m_legendVisible);
    m_chart3D->SetChartAutoRepaint(TRUE);
    ReapplyCurrentZoom();
    m_chart3D->SetBlockRepaints(FALSE);
    m_chart3D->Repaint();
    m_chart3DBuilt = TRUE;
    return 1;
}

void CGraphView::KeepSurfaceAngles()
{
    CGraphOptions* options = GetGraphOptions();
    auto* surface = m_chart3D != nullptr ? dynamic_cast<CGSurface*>(FindPluginByType(m_chart3D, "CGSurface")) : nullptr;
    if (options == nullptr || surface == nullptr)
        return;
    options->Rotation3D = static_cast<int>(surface->GetRotation());
    options->Elevation3D = static_cast<int>(surface->GetElevation());
}

void CGraphView::ApplyOptionsTo3DChart()
{
    const CGraphOptions* options = GetGraphOptions();
    const CUnitsFormatter* formatter = GetUnitsFormatter();
    if (m_chart3D == nullptr || options == nullptr || formatter == nullptr || GetRun() == nullptr)
        return;
    for (long i = 0; i < m_chart3D->GetNumberOfPlugins(); ++i) {
        CGraphPlugin* plugin = m_chart3D->GetPlugin(i);
        if (auto* surface = dynamic_cast<CGSurface*>(plugin)) {
            surface->SetDepthAxisInverted(options->ReverseProbeZOrder3D != 0);
            if (CCalculatedPalette* palette = surface->GetPalette())
                palette->SetRange(formatter->ConvertTemperatureForDisplay(options->PaletteBottomValue3D),
                                  formatter->ConvertTemperatureForDisplay(options->PaletteTopValue3D));
            surface->SetLegendShown(m_legendVisible);
            surface->SetZoneMarkers(AreZonesShown(), options->ZoneLabelsVertical != 0);
            surface->SetRotation(options->Rotation3D);
            surface->SetElevation(options->Elevation3D);
        } else if (auto* axes = dynamic_cast<CGAxes*>(plugin)) {
            // Only the grids' visibility follows the options; their pens stay.
            for (const int axis : {atLeft, atBottom, atDepth}) {
                BOOL visible = FALSE;
                SGAxisPen grid, minor;
                int option = 0;
                if (axes->GetAxisGrid(axis, visible, grid, minor, option))
                    axes->SetAxisGrid(axis, options->GridVisible, grid, minor, option);
            }
            CGAxesTicks ticks(*axes);
            options->ApplyAxisTickIntervals(&ticks, true, true, GetRun(), formatter);
        }
    }
}


int CGraphView::BuildThermoGraphChart()
{
    CVekfile* run = GetRun();
    const CGraphOptions* options = GetGraphOptions();
    CUnitsFormatter* formatter = GetUnitsFormatter();
    if (m_thermoChart == nullptr || run == nullptr || options == nullptr || formatter == nullptr)
        return 0;
    m_legendVisible = options->ShowProbeKey != 0;
    m_thermoChart->SetChartAutoRepaint(FALSE);
    m_thermoChart->SetBlockRepaints(TRUE);
    SetGraphTitle(m_thermoChart, RunTitle(*run));
    // Two blank lines under the title: the oven bar's room.
    m_thermoChart->SetSubHeaderVisible(TRUE);
    m_thermoChart->SetSubHeaderText("      \n      ");
    if (m_thermoGraph != nullptr) {
        m_thermoChart->DetachPlugin(m_thermoGraph);
        delete m_thermoGraph;
        m_thermoGraph = nullptr;
    }
    if (m_thermoAxes != nullptr) {
        m_thermoAxes->SetRun(run);
        m_thermoAxes->SetAxisTitle(atTop, WithText(130, formatter->GetLengthUnitText()));
        m_thermoAxes->SetLabellerMinStep(atTop, ThermoTopAxisMinimumStep(formatter->GetLengthUnit()));
        m_thermoAxes->SetAxisTitle(atBottom, WithText(152, TimeAxisUnitLabel(*formatter, true)));
    }
    m_thermoGraph = new CGThermoGraph(run);
    m_thermoGraph->SetUnitsFormatter(formatter);
    m_thermoGraph->SetName(m_namePrefix + "ThermoGraph");
    m_thermoGraph->SetValueCallback([this](const SValueConversion& v) { return OnTemperatureValueEvent(v); });
    // Its colour key is placed as the probe key is: under the chart's
    // header.
    m_thermoGraph->SetLegendRectCallback([this](const SLegendRectRequest& request) {
        return PositionLegend(request.chart, *request.left, *request.top, *request.right, *request.bottom);
    });
    m_thermoChart->AttachPlugin(m_thermoGraph);
    m_thermoGraph->SetLegendShown(m_legendVisible);
    m_thermoGraph->SetVisible(TRUE);
    if (m_thermoZones != nullptr) {
        m_thermoZones->SetVekfile(run);
        // A new run resets the zones to their set-point lines; the image's
        // axis counts probes, so only boundaries and names are drawn.
        m_thermoZones->SetDisplayMode(1);
        m_thermoZones->SetVisible(TRUE);
    }
    if (m_thermoOvenBar != nullptr) {
        m_thermoOvenBar->SetEditable(FALSE);
        m_thermoOvenBar->SetVekfile(run);
        m_thermoOvenBar->SetCaption(formatter->GetLengthUnitText());
        m_thermoOvenBar->SetLengthUnit(formatter->GetLengthUnit());
    }
    m_thermoChart->SetBackWallColor(0xD0D0D0);
    ApplyOptionsToThermoGraph();
    m_thermoChart->SetChartAutoRepaint(TRUE);
    ReapplyCurrentZoom();
    m_thermoChart->SetBlockRepaints(FALSE);
    m_thermoChart->Repaint();
    m_thermoBuilt = TRUE;
    return 1;
}

void CGraphView::ApplyOptionsToThermoGraph()
{
    const CGraphOptions* options = GetGraphOptions();
    const CUnitsFormatter* formatter = GetUnitsFormatter();
    if (m_thermoChart == nullptr || m_thermoGraph == nullptr || options == nullptr || formatter == nullptr)
        return;
    // The colours span the palette range of the options, in the units shown
    // (a new palette colours the graph again).
    // The distance along the oven is shown once: by the top axis when it is
    // on, else by the oven bar over the image (when bars are shown); the
    // graph applies it as it fills again with the new palette.
    m_thermoGraph->SetOvenBarShown(options->OvenBarVisible && !options->ThermoTopAxisVisible ? TRUE : FALSE);
    auto* palette = new CCalculatedPalette;
    palette->SetRange(formatter->ConvertTemperatureForDisplay(options->PaletteBottomValue3D),
                      formatter->ConvertTemperatureForDisplay(options->PaletteTopValue3D));
    m_thermoGraph->SetPalette(palette);
    if (m_thermoAxes != nullptr)
        m_thermoAxes->SetAxisVisible(atTop, options->ThermoTopAxisVisible);
    if (m_thermoOvenBar != nullptr && GetRun() != nullptr && GetRun()->GetOven() != nullptr) {
        // A cyclic oven counts cycles along its bar, which carry no unit;
        // any other oven its distances.
        m_thermoOvenBar->SetCaption(GetRun()->GetOven()->GetOvenTypeCode() == graph_view_charts::kCyclicOvenTypeCode
                                        ? graph_view_charts::WithText(2673, formatter->GetDegreeSymbolText())
                                        : graph_view_charts::WithText(130, formatter->GetLengthUnitText()));
        if (GetGlobalOptions() != nullptr)
            m_thermoOvenBar->m_conversionFlag = GetGlobalOptions()->GetResetDistanceAfterDeadZone() != 0 ? TRUE : FALSE;
    }
}

int CGraphView::BuildTrendChart()
{
    CSimpleTrendAnalysis* trend = GetTrend();
    const CGraphOptions* options = GetGraphOptions();
    if (m_trendChart == nullptr || trend == nullptr || options == nullptr)
        return 0;
    m_legendVisible = options->ShowProbeKey != 0;
    m_trendChart->SetChartAutoRepaint(FALSE);
    m_trendChart->SetBlockRepaints(TRUE);
    if (m_trendLegend != nullptr) {
        m_trendChart->DetachPlugin(m_trendLegend);
        delete m_trendLegend;
        m_trendLegend = nullptr;
    }
    SetUpTrend(trend);
    // The element's extent of the data is the trend's full zoom.
    double start = 0.0, end = 0.0, low = 0.0, high = 0.0;
    if (m_trend != nullptr && m_trend->ComputeTimeRange(start, end)) {
        m_trend->ComputeValueRange(low, high);
        // The element draws shown values; the zooms keep stored ones.
        low = TrendValueFromDisplay(low);
        high = TrendValueFromDisplay(high);
        if (low > high)
            std::swap(low, high);
        const CZoom full(CMilliseconds(static_cast<long long>(std::llround(start))),
                         CMilliseconds(static_cast<long long>(std::llround(end))), low, high);
        trend->SetFullZoom(full);
        if (SGraphZooms* entry = SelectZoomList(trend, true)) {
            entry->full = full;
            if (entry->current.kind == 0)
                entry->current = {full, 0, -1};
        }
    }
    AddLegend(nullptr);
    ApplyOptionsToTrendChart();
    m_updateLocked = FALSE;
    ReapplyCurrentZoom();
    m_trendChart->SetChartAutoRepaint(TRUE);
    m_trendChart->SetBlockRepaints(FALSE);
    m_trendChart->Repaint();
    m_trendBuilt = TRUE;
    return 1;
}

void CGraphView::SetUpTrend(CSimpleTrendAnalysis* trend)
{
    if (m_trend == nullptr || trend == nullptr)
        return;
    // Every item of the current parameters as a line with pointers.
    const int current = std::max(0, trend->GetSelectedParameters());
    m_trend->m_colours = &GetProbeColors();
    m_trend->SetTrendAnalysis(nullptr);
    m_trend->SetSeriesKind(2);
    m_trend->SetParameterIndex(current);
    m_trend->SetItemIndex(current);
    m_trend->SetAllItems(TRUE);
    // The limit bands are painted behind the values.
    m_trend->m_limitBands = TRUE;
    // A survey's measures are lines of set points, named as the table
    // names them.
    std::vector<std::string> names;
    if (const CUnitsFormatter* formatter = GetUnitsFormatter())
        for (int c = 0; c < static_cast<int>(trend->GetSetPointColumns().size()); ++c)
            names.emplace_back(TrendColumnHeading(trend, c, *formatter, false).GetString());
    m_trend->SetItemNames(names);
    m_trend->SetTrendAnalysis(trend);
    SetTrendValueAxis(false);
    if (m_trendAxes != nullptr) {
        const CTrendAnalysisParameters* parameters = trend->GetParameters(current);
        std::string title = LoadStringText(2705);
        if (!trend->GetPathName().IsEmpty())
            title += ": " + RunTitleOfPath(trend->GetPathName());
        SetGraphTitle(m_trendChart, title);
        // The value axis names the trended value with its unit.
        CString valueTitle = parameters != nullptr ? parameters->GetName() : CString();
        if (parameters != nullptr)
            valueTitle += BuildTrendUnitSuffix(trend, GetUnitsFormatter(), false, false, current);
        m_trendAxes->SetAxisTitle(atLeft, std::string(valueTitle.GetString()));
        // The date axis says how its dates read.
        std::string picture = GetUnitsFormatter() != nullptr ? GetUnitsFormatter()->GetShortDateFormat() : std::string();
        std::transform(picture.begin(), picture.end(), picture.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        m_trendAxes->SetAxisTitle(atBottom, graph_view_charts::WithText(2722, picture));
    }
    if (const CGraphOptions* options = GetGraphOptions())
        m_trendChart->SetBackWallColor(options->GraphBgColour);
    if (m_trendLimitLines != nullptr)
        m_trendLimitLines->SetVisible(TRUE);
}

void CGraphView::ApplyOptionsToTrendChart()
{
    const CGraphOptions* options = GetGraphOptions();
    CSimpleTrendAnalysis* trend = GetTrend();
    if (m_trendChart == nullptr || options == nullptr)
        return;
    m_trendChart->SetChartAutoRepaint(FALSE);
    m_trendChart->SetBlockRepaints(TRUE);
    if (m_trendAxes != nullptr) {
        SGAxisPen grid;
        grid.colour = RGB(192, 192, 192);
        SGAxisPen minor = grid;
        minor.visible = FALSE;
        for (int axis : {atLeft, atRight, atBottom, atTop})
            m_trendAxes->SetAxisGrid(axis, options->GridVisible, grid, minor, 0);
        m_trendChart->SetBackWallColor(options->GraphBgColour);
    }
    const CTrendAnalysisParameters* parameters =
        trend != nullptr ? trend->GetParameters(std::max(0, trend->GetSelectedParameters())) : nullptr;
    if (m_trendLimitLines != nullptr && m_trendLimitLines->IsVisible() && parameters != nullptr) {
        // Line 0 the target; lines 1 to 4 the warning and alarm limits of a
        // four-column table, lines 5 and 6 the limits of a two-column one.
        auto place = [this](int line, double value) {
            m_trendLimitLines->SetValue(line, IsValidValue(value) ? TrendValueToDisplay(value) : value);
            m_trendLimitLines->SetActive(line, IsValidValue(value));
        };
        for (int line = 0; line <= 6; ++line) {
            m_trendLimitLines->SetLabelPosition(line, 0);
            m_trendLimitLines->SetPen(line, RGB(0, 0, 0), 0, 1);
            m_trendLimitLines->SetAxis(line, atLeft);
        }
        place(0, parameters->GetTarget(0));
        int rows = 0, columns = 0;
        parameters->GetLimitDimensions(rows, columns);
        if (rows > 0 && columns == 4) {
            for (int line = 1; line <= 4; ++line)
                place(line, parameters->GetLimit(line - 1, 0));
            m_trendLimitLines->SetActive(5, FALSE);
            m_trendLimitLines->SetActive(6, FALSE);
        } else if (rows > 0 && columns == 2) {
            for (int line = 1; line <= 4; ++line)
                m_trendLimitLines->SetActive(line, FALSE);
            place(5, parameters->GetLimit(1, 0));
            place(6, parameters->GetLimit(0, 0));
        }
    }
    m_trendChart->SetChartAutoRepaint(TRUE);
    m_trendChart->SetBlockRepaints(FALSE);
}

int CGraphView::OnTrendAxisLabelEvent(const SAxisLabelRequest& request) const
{
    const CUnitsFormatter* formatter = GetUnitsFormatter();
    if (formatter == nullptr || request.text == nullptr)
        return 0;
    if (request.axis != atBottom) {
        std::string text;
        if (!FormatTrendValue(request.value, text))
            return 0;
        *request.text = text;
        return 2;
    }
    // The time axis counts days: its labels are dates.
    *request.text = formatter->FormatDate(COleDateTime(request.value));
    return 2;
}

namespace graph_view_charts {

// How the values of a trend's current parameters are kept: the analysis
// type (0 without) and the value flags.
struct STrendValueKind
{
    int type = 0;
    unsigned flags = 0;
};

STrendValueKind TrendValueKindOf(const CSimpleTrendAnalysis* trend)
{
    STrendValueKind kind;
    const CTrendAnalysisParameters* parameters =
        trend != nullptr ? trend->GetParameters(std::max(0, trend->GetSelectedParameters())) : nullptr;
    const CAnalysis* analysis = parameters != nullptr ? parameters->GetAnalysis() : nullptr;
    if (analysis != nullptr) {
        kind.type = analysis->GetType();
        kind.flags = parameters->GetValueFlags();
    }
    return kind;
}

constexpr double kTrendMinuteMs = 60000.0;

} // namespace graph_view_charts

double CGraphView::TrendValueToDisplay(double value) const
{
    return ConvertTrendValue(value, true);
}

double CGraphView::TrendValueFromDisplay(double value) const
{
    return ConvertTrendValue(value, false);
}

double CGraphView::ConvertTrendValue(double value, bool toDisplay) const
{
    using namespace graph_view_charts;
    const CUnitsFormatter* formatter = GetUnitsFormatter();
    const CSimpleTrendAnalysis* trend = GetTrend();
    if (formatter == nullptr || trend == nullptr || !IsValidValue(value))
        return value;
    const STrendValueKind kind = TrendValueKindOf(trend);
    // Differences scale by the ratio of the degrees; times, slopes and F0
    // values by their display bases.
    const double degrees = formatter->GetTemperatureUnit() == 1 ? (toDisplay ? 9.0 / 5.0 : 5.0 / 9.0) : 1.0;
    const auto scaled = [toDisplay, value](double factor) { return toDisplay ? value * factor : value / factor; };
    if (IsTrendTemperatureValue(kind.type, kind.flags))
        return toDisplay ? formatter->ConvertTemperatureForDisplay(value) : formatter->ConvertTemperatureFromDisplay(value);
    if (IsTrendTemperatureDifferenceValue(kind.type, kind.flags))
        return value * degrees;
    if (IsTrendTimeValue(kind.type, kind.flags))
        return scaled(1.0 / 1000.0);
    if (IsTrendRateValue(kind.type, kind.flags))
        return scaled(1000.0) * degrees;
    if (kind.type == 10)
        return scaled(1.0 / kTrendMinuteMs);
    if (kind.type == 12)
        return toDisplay ? formatter->ConvertTemperatureTimeForDisplay(value, false, 0)
                         : formatter->ConvertTemperatureTimeFromDisplay(value, false, 0);
    // Wave-solder lengths in the user's size unit; speeds (mm per ms) per
    // minute in it.
    if (kind.type == 23 && (kind.flags & 0x100u) != 0)
        return toDisplay ? MillimetersToLengthUnit(value, formatter->GetLengthUnit())
                         : LengthUnitToMillimeters(value, formatter->GetLengthUnit());
    if (kind.type == 23 && (kind.flags & 0x80u) != 0)
        return toDisplay ? MillimetersToLengthUnit(value * kTrendMinuteMs, formatter->GetLengthUnit())
                         : LengthUnitToMillimeters(value, formatter->GetLengthUnit()) / kTrendMinuteMs;
    return value;
}

void CGraphView::SetTrendValueAxis(bool wide)
{
    if (m_trendAxes == nullptr)
        return;
    auto trendLabel = [this](const SAxisLabelRequest& request) { return OnTrendAxisLabelEvent(request); };
    // Areas under the curve run to large numbers: whole steps, more labels
    // and the labeller's table for them.
    if (graph_view_charts::TrendValueKindOf(GetTrend()).type == kTrendAreaUnderCurveType) {
        m_trendAxes->SetLabellerMinStep(atLeft, 1);
        m_trendAxes->SetLabellerMinLabels(atLeft, 3);
        m_trendAxes->SetLabellerMaxLabels(atLeft, 10);
        m_trendAxes->SetLabellerMode(1);
        m_trendAxes->SetAxisLabels(atLeft, TRUE, wide ? "########0.0##" : "######0.0##", trendLabel);
    } else {
        m_trendAxes->SetLabellerMinStep(atLeft, 0.01);
        m_trendAxes->SetLabellerMinLabels(atLeft, 3);
        m_trendAxes->SetLabellerMaxLabels(atLeft, 8);
        m_trendAxes->SetLabellerMode(0);
        m_trendAxes->SetAxisLabels(atLeft, TRUE, "####0.0##", trendLabel);
    }
}

bool CGraphView::FormatTrendValue(double value, std::string& text) const
{
    using namespace graph_view_charts;
    const CUnitsFormatter* formatter = GetUnitsFormatter();
    if (formatter == nullptr)
        return false;
    const STrendValueKind kind = TrendValueKindOf(GetTrend());
    if (IsTrendTemperatureValue(kind.type, kind.flags) || IsTrendTemperatureDifferenceValue(kind.type, kind.flags)) {
        text = formatter->FormatValue(value, formatter->GetTemperatureDecimals());
        return true;
    }
    const double stored = TrendValueFromDisplay(value);
    if (IsTrendTimeValue(kind.type, kind.flags)) {
        text = formatter->FormatTime(static_cast<std::int64_t>(std::llround(stored)));
        return true;
    }
    if (IsTrendRateValue(kind.type, kind.flags)) {
        text = formatter->FormatSlope(stored);
        return true;
    }
    switch (kind.type) {
    case 7:
    case 10:
        text = formatter->FormatValue(value, 2);
        return true;
    case 8:
        text = formatter->FormatValue(value, 0);
        return true;
    case 12:
        text = formatter->FormatValue(value);
        return true;
    case 23:
        if ((kind.flags & 0x100u) != 0) {
            text = formatter->FormatValue(value);
            return true;
        }
        if ((kind.flags & 0x80u) != 0) {
            text = formatter->FormatSpeed(stored);
            return true;
        }
        return false;
    default:
        return false;
    }
}

/*
 * Draws the probe traces of a run, and of its overlays if wanted, as plug-ins on a chart with
 * optional zones, tolerance curve, right axis and read-outs. Create attaches the plug-ins chosen
 * by flags set before it; SetVekfile then drops the old traces, takes over the user's temperature
 * unit, builds new traces and sets the zoom last. Scrolls and zooms come back from the axes, are
 * kept in m_zoom in the displayed unit, and their times go to m_zoomTarget before the other views
 * are told. The view owns its plug-ins and must detach them before they are destroyed.
 */
#include "kalvix/graph/ui/views/simple_graph_view.h"

#include "platform/ui/registered_message.h"

#include "kalvix/controls/probe_colors.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/maths/numeric_utils.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/view_hints.h"
#include "kalvix/graph/ui/editors/g_tolerance_curve.h"
#include "kalvix/graph/ui/plugins/g_area_range.h"
#include "kalvix/graph/ui/plugins/g_axes.h"
#include "kalvix/graph/ui/plugins/g_legend.h"
#include "kalvix/graph/ui/plugins/g_mouse_position.h"
#include "kalvix/graph/ui/plugins/g_plugin_utils.h"
#include "kalvix/graph/ui/plugins/g_probe_result.h"
#include "kalvix/graph/ui/plugins/g_special_controls.h"
#include "kalvix/graph/ui/plugins/g_zones.h"
#include "kalvix/graph/ui/views/graph_border.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/graph/graph_options.h"
#include "kalvix/options/global_options.h"
#include "platform/chart/chart_editor.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/qt_convert.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// The smallest window a zoom may show.
constexpr double kSmallestZoomMs = 50;
// Counts in the unit shown on the left axis. PadZoom also takes it as the least margin, so a flat
// trace still gets a window of some height.
constexpr double kSmallestZoomValue = 0.1;
constexpr unsigned kBuiltInSensorTitle = 2444;
// The word an overlay is named by: "(run 2)".
constexpr unsigned kRunWordText = 1569;
// The units formatter's code of Fahrenheit.
constexpr int kFormatterFahrenheit = 1;

} // namespace

// The axes and the legend exist from here on but are attached only in Create. SetVekfile may
// therefore hand a run to m_axes before the chart is created.
CSimpleGraphView::CSimpleGraphView()
    : m_axes(std::make_unique<CGAxes>()), m_legend(std::make_unique<CGLegend>())
{
    m_axes->SetZoomCallback([this](const SAxesZoomEvent& e) { return OnAxesZoom(e); });
    m_axes->SetScrollCallback([this](const SAxesScrollEvent& e) { return OnAxesScroll(e); });
    m_axes->SetAxisLabels(atBottom, TRUE, "###0.0##", [this](const SAxisLabelRequest& r) { return OnTimeAxisLabel(r); });
    // A tenth of a degree and ten seconds are the finest steps labelled;
    // the temperatures get 3 to 10 labels, the times 3 to 20.
    m_axes->SetLabellerMinStep(atLeft, 0.1);
    m_axes->SetLabellerMinLabels(atLeft, 3);
    m_axes->SetLabellerMaxLabels(atLeft, 10);
    m_axes->SetLabellerMinStep(atBottom, 10);
    m_axes->SetLabellerMinLabels(atBottom, 3);
    m_axes->SetLabellerMaxLabels(atBottom, 20);
    SetOnMouseUp([this](const SChartMouseEvent& e) { return OnChartMouseUp(e); });
    SetOnMouseDown([this](const SChartMouseEvent& e) { return OnChartMouseDown(e); });
    SetOnAfterDraw([this](CGraph*) {
        DrawFrameAndLegendBox();
        return 1;
    });
    SetOnGetLegendText([this](const SChartLegendTextEvent& e) {
        if (!e.text)
            return 0;
        // The limit is 85 percent of 30 percent of the widget's width, rounded to whole pixels. At
        // a width of 800 that is 8 * 30 / 100 * 85 = 204 pixels; a wider entry is cut by
        // ShortenLegendText.
        const long limit = static_cast<long>(width() / 100.0 * 30 / 100 * 85 + 0.5);
        *e.text = ShortenLegendText(*e.text, limit);
        return 1;
    });
}

CSimpleGraphView::~CSimpleGraphView()
{
    // The callbacks capture this view and use its members. They go first, so that nothing drawn or
    // clicked while the plug-ins are being detached runs through them.
    SetOnMouseUp(nullptr);
    SetOnMouseDown(nullptr);
    SetOnAfterDraw(nullptr);
    SetOnGetLegendText(nullptr);
    RemoveTraces();
    HideProbeTip();
    // The members that own the plug-ins are destroyed before the CGraph base, so what is still
    // attached must be detached here, or the chart would keep pointers to deleted objects. The
    // optional plug-ins may never have been made, hence the null test.
    for (CGraphPlugin* plugin : {static_cast<CGraphPlugin*>(m_tolerance.get()), static_cast<CGraphPlugin*>(m_zones.get()),
                                 static_cast<CGraphPlugin*>(m_areaRange.get()),
                                 static_cast<CGraphPlugin*>(m_mousePosition.get()),
                                 static_cast<CGraphPlugin*>(m_chartLabels.get())})
        if (plugin && plugin->IsAttached())
            DetachPlugin(plugin);
    // m_bCreated is set only after both of these have been attached.
    if (m_bCreated) {
        DetachPlugin(m_legend.get());
        DetachPlugin(m_axes.get());
    }
}

// Builds the chart once; a second call returns FALSE and changes nothing. The flags for the area
// range, tolerance curve, tooltip, status text and chart labels decide here which plug-ins are
// made, so they must be set before the call.
BOOL CSimpleGraphView::Create(QWidget* parent, UINT id)
{
    if (m_bCreated)
        return FALSE;
    setParent(parent);
    m_nId = id;
    setProperty("controlId", static_cast<int>(id));
    SetPanelMargin(m_margins[0], m_margins[1], m_margins[2], m_margins[3]);
    if (m_bChartStyle) {
        // The chart style of the program's small graphs: a framed white panel.
        SetDrawBorder(TRUE);
        SetPanelColor(RGB(255, 255, 255));
        SetBackWallColor(RGB(255, 255, 255));
    }
    if (m_bCustomBackground)
        SetGraphCustomBackground(this);
    // A flat legend, and the fonts in the language's character set and
    // legend height.
    SetLegendShadowSize(0);
    SetLegendFrameVisible(FALSE);
    ApplyGraphFonts(this);
    m_axes->SetName(m_namePrefix + "SimpleGraphAxes");
    // The axes write their numbers with the user's decimal separator.
    if (const IAppServices* services = GetAppServices())
        m_axes->SetUnitsFormatter(services->GetUnitsFormatter());
    // The axes are attached before m_rightAxis, which is handed them below.
    if (!AttachPlugin(m_axes.get()) || !AttachPlugin(m_legend.get()))
        return FALSE;
    if (m_rightAxisTraces) {
        IAppServices* services = GetAppServices();
        m_rightAxis.Attach(this, m_axes.get(), services ? services->GetGlobalOptions() : nullptr,
                           services ? services->GetUnitsFormatter() : nullptr);
        // The right axis stays off until AddProbeTraces finds a trace that is measured against it.
        m_rightAxis.SetActive(FALSE);
    }
    if (m_areaRangeShown) {
        m_areaRange = std::make_unique<CGAreaRange>();
        m_areaRange->m_bandMode = m_areaRangeBandMode;
        m_areaRange->SetName(m_namePrefix + "AreaRange");
        // The converter looks at m_fahrenheit on every call, so the unit that SetVekfile picks
        // later takes effect without a new callback.
        m_areaRange->SetValueCallback([this](const SValueConversion& c) { return OnConvertValue(c); });
        AttachPlugin(m_areaRange.get());
    }
    if (m_toleranceCurve) {
        m_tolerance = std::make_unique<CGToleranceCurve>();
        m_tolerance->SetName(m_namePrefix + "TolCurve");
        m_tolerance->SetValueConverter([this](const SValueConversion& c) { return OnConvertValue(c); });
        AttachPlugin(m_tolerance.get());
    }
    // One plug-in serves both the status text and the probe tip; either wish is enough to make it.
    if (m_probeTooltip || m_statusText) {
        m_mousePosition = std::make_unique<CGMousePosition>();
        m_mousePosition->SetName(m_namePrefix + "SimpleGraphViewMousePosition");
        m_mousePosition->SetReadoutInterval(CMilliseconds(250));
        if (m_statusText)
            m_mousePosition->SetReadoutCallback([this](const SMouseReadoutEvent& e) {
                // A pointer outside the plot sends an empty text, which clears the last read-out.
                // Nothing is sent while the chart is hidden.
                if (isVisible())
                    m_statusText(e.inside ? FormatStatusText(e.bottom, e.left) : std::string());
                return 1;
            });
        if (m_probeTooltip) {
            SMouseHoverHandlers hover;
            hover.position = [this](const SMousePositionHoverEvent& e) {
                // The event's bottom and left values are axis values and serve to find the trace.
                // The tip label is placed in pixels, which are asked for separately.
                long x = 0, y = 0;
                GetMousePosition(x, y);
                ShowNearestProbeTip(e.bottom, e.left, x, y);
                return 1;
            };
            hover.withdrawn = [this](const SMouseHoverWithdrawnEvent&) {
                HideProbeTip();
                return 1;
            };
            m_mousePosition->SetPositionHover(TRUE);
            m_mousePosition->SetHoverCallback(std::move(hover));
        }
        AttachPlugin(m_mousePosition.get());
    }
    if (m_chartLabelsShown) {
        m_chartLabels = std::make_unique<CGSpecialControls>();
        m_chartLabels->SetName(m_namePrefix + "SimpleGraphSpecialControls");
        AttachPlugin(m_chartLabels.get());
    }
    // Must be set before SetLegendVisible below, which passes the wish on to m_legend only for a
    // created chart.
    m_bCreated = TRUE;
    ApplyTitle();
    SetLegendVisible(m_bLegendVisible);
    show();
    return TRUE;
}

// The margins are percentages of the panel, as AlignRightMarginWithPartner computes them. Before
// Create they are only stored, and Create applies them. With a partner chart set, the right one is
// replaced at the next paint.
void CSimpleGraphView::SetPanelMargins(long left, long top, long right, long bottom)
{
    m_margins[0] = left;
    m_margins[1] = top;
    m_margins[2] = right;
    m_margins[3] = bottom;
    if (m_bCreated)
        SetPanelMargin(left, top, right, bottom);
}

void CSimpleGraphView::SetTitleText(const std::string& text)
{
    m_title = text;
    ApplyTitle();
}

void CSimpleGraphView::SetTitleVisible(BOOL visible)
{
    m_bTitleVisible = visible;
    ApplyTitle();
}

// A hidden title is written to the chart as an empty string while m_title keeps the text, so
// showing it again needs no new text.
void CSimpleGraphView::ApplyTitle()
{
    CGraph::SetTitleText(0, m_bTitleVisible ? m_title : std::string());
    Repaint();
}

void CSimpleGraphView::SetLegendVisible(BOOL visible)
{
    // The wish is stored even before Create, which calls this again once the legend plug-in is
    // attached.
    m_bLegendVisible = visible;
    CGraph::SetLegendVisible(visible);
    if (m_bCreated)
        m_legend->SetLegendVisible(visible);
}

// The index counts the attached traces, not the probes: disabled measurement types and hidden runs
// have no trace, so the two can differ. Out of range gives null. The view keeps ownership, and the
// pointer dies with the next RemoveTraces.
CGProbeResult* CSimpleGraphView::GetTrace(int index) const
{
    return index >= 0 && index < GetTraceCount() ? m_traces[static_cast<size_t>(index)].get() : nullptr;
}

void CSimpleGraphView::RemoveTraces()
{
    // The right axis scales by the traces it was given: it lets go of them
    // before they are deleted.
    m_rightAxis.ClearSeries();
    // Each trace is detached while it still exists, the last one first; clearing the vector then
    // deletes them all. m_traceRuns runs parallel to m_traces and has to be emptied with it.
    for (auto it = m_traces.rbegin(); it != m_traces.rend(); ++it)
        DetachPlugin(it->get());
    m_traces.clear();
    m_traceRuns.clear();
}

// Changes the value in place, from the stored Celsius to the displayed unit. The second argument
// is 0 for temperature differences and 1 for readings, because a difference has no 32 degree
// offset: a reading of 100 becomes 212, a difference of 100 becomes 180.
int CSimpleGraphView::OnConvertValue(const SValueConversion& conversion) const
{
    if (m_fahrenheit && conversion.value)
        *conversion.value = CelsiusToFahrenheit(*conversion.value, m_differences ? 0 : 1);
    return 1;
}

// Converts a value of a right-axis trace in place, by measurement type. FindNearestProbeTip calls
// it too, so that the pointer is compared with the value at the height where the trace is drawn. A
// type without a case keeps its stored value.
int CSimpleGraphView::OnConvertRightAxisValue(const SValueConversion& conversion, int type) const
{
    IAppServices* services = GetAppServices();
    switch (type) {
    case 3: return CGraphRightAxisController::ConvertHumidityValue(conversion, services ? services->GetUnitsFormatter() : nullptr,
                                                                   !m_fahrenheit);
    case 5:
    case 6:
        // Relies on the custom units that AddProbeTraces gave to m_rightAxis for the chosen type.
        if (conversion.value)
            *conversion.value = m_rightAxis.ScaleToCustomUnits(*conversion.value);
        return 1;
    case 7:
        // This type is converted as a difference whatever m_differences says.
        if (m_fahrenheit && conversion.value)
            *conversion.value = CelsiusToFahrenheit(*conversion.value, 0);
        return 1;
    default: return 1;
    }
}

// Gives "#3" for probe number 3 without a label and "#3 Top" with the label "Top". A probe of type
// 7 gets a text from the string table in place of its number. The same title is what the probe tip
// shows.
std::string CSimpleGraphView::ProbeTraceTitle(const CProbeResult& probe)
{
    std::string title;
    if (probe.GetProbeType() == 7) {
        title = LoadStringText(kBuiltInSensorTitle);
    } else {
        char number[32];
        std::snprintf(number, sizeof number, "#%d", probe.GetProbeNumber());
        title = number;
    }
    const CString label = probe.GetLabel();
    if (!label.IsEmpty())
        title += std::string(" ") + static_cast<const char*>(label);
    return title;
}

// Makes one trace for each probe of each shown run that is either a temperature (type 0) or of the
// one type chosen for the right axis. Must run after m_fahrenheit is set, since that decides
// whether a temperature trace gets a converter at all.
void CSimpleGraphView::AddProbeTraces(CVekfile* run)
{
    IAppServices* services = GetAppServices();
    CGlobalOptions* options = services ? services->GetGlobalOptions() : nullptr;
    const CProbeColors* colours = options ? options->GetProbeColors() : nullptr;
    // Index 0 is the run itself and index r its overlay r - 1. Without m_overlays the loop sees
    // the run alone.
    const int runs = m_overlays ? run->GetRunCount(false) : 1;
    m_rightAxis.ClearSeries();
    m_rightAxis.SetActive(FALSE);
    // The right axis can show one measurement type at a time, so a single type is picked for all
    // runs. Without options the wish falls back to 8.
    const int secondary = m_rightAxisTraces ? CGraphRightAxisController::PickMeasurementType(
                                                  *run, options ? options->GetGraphOptions().RightAxisSensorType : 8)
                                            : CGraphRightAxisController::kNoType;
    if (secondary != CGraphRightAxisController::kNoType) {
        m_rightAxis.SetMeasurementType(secondary);
        m_rightAxis.SetCustomUnits(run->FindAxisCustomUnits(secondary));
    }
    for (int r = 0; r < runs; ++r) {
        CVekfile* shown = r == 0 ? run : run->GetOverlay(r - 1);
        // The base run can be hidden only when overlays are in use; without them it is drawn
        // whatever its own flag says. A missing or hidden overlay is passed over but keeps its
        // index, so the numbers in m_traceRuns stay valid.
        if (!shown || (r == 0 && !run->IsBaseRunShown() && m_overlays) || (r > 0 && !run->IsOverlayVisible(r - 1)))
            continue;
        for (int i = 0; i < shown->GetProbeCount(); ++i) {
            const CProbeResult* probe = shown->GetProbeResult(i);
            const int type = probe ? probe->GetMeasurementType() : -1;
            // Probes of a type that is neither temperature nor the chosen one have no axis to be
            // drawn against.
            if (!probe || (type != 0 && type != secondary))
                continue;
            auto trace = std::make_unique<CGProbeResult>(shown, -1);
            char name[96];
            // The name holds both the probe and the run: the first probe of the first overlay is
            // "SimpleProbeName1 Overlay1", that of the base run "SimpleProbeName1 Overlay0".
            std::snprintf(name, sizeof name, "SimpleProbeName%d Overlay%d", i + 1, r);
            trace->SetName(m_namePrefix + name);
            trace->SetProbeIndex(i);
            if (colours)
                trace->SetColour(colours->GetProbeColour(probe->GetProbeNumber() - 1, r - 1));
            if (colours) {
                // Each probe's line as the display properties draw it.
                const CProbeDisplayProperties& looks = colours->m_displayProperties;
                // The display properties are stored from 0, the probe numbers start at 1: probe 1
                // uses slot 0. A number outside the stored range leaves the trace with its own
                // default pen. A thickness below 1 is drawn as 1.
                const int slot = probe->GetProbeNumber() - 1;
                if (slot >= 0 && slot < looks.GetCount()) {
                    trace->m_penWidth = std::max(1, looks.GetLineThickness(slot));
                    trace->SetLineStyle(looks.GetLineStyle(slot));
                }
            }
            trace->SetTitle(ProbeTraceTitle(*probe));
            // The converter has to be in place before AttachPlugin, because the trace fills its
            // series while it is being attached.
            if (type != 0) {
                trace->SetValueConverter(
                    [this, type](const SValueConversion& c) { return OnConvertRightAxisValue(c, type); });
                m_rightAxis.SetActive(TRUE);
                m_rightAxis.AddSeries(trace.get(), type);
            } else if (m_fahrenheit) {
                // Celsius is drawn as stored: no conversion per point then.
                trace->SetValueConverter([this](const SValueConversion& c) { return OnConvertValue(c); });
            }
            // Only an attached trace is kept. Its run index is pushed in the same step, so that
            // entry t of both vectors describes the same trace.
            if (AttachPlugin(trace.get())) {
                m_traces.push_back(std::move(trace));
                m_traceRuns.push_back(r);
            }
        }
    }
}

// Line and filling of a boundary share one colour; the options only switch the shading on or off.
// Without a curve in the options the plug-in keeps the colours it has, and the test for an empty
// list guards the access to its first entry.
void CSimpleGraphView::ApplyToleranceCurveLooks()
{
    IAppServices* services = GetAppServices();
    CGlobalOptions* options = services ? services->GetGlobalOptions() : nullptr;
    if (!m_tolerance || !options || options->GetGraphOptions().ToleranceCurves.empty())
        return;
    const _ToleranceCurveOptions& looks = options->GetGraphOptions().ToleranceCurves[0];
    m_tolerance->SetInnerColour(static_cast<COLORREF>(looks.InnerColour));
    m_tolerance->SetInnerFillColour(static_cast<COLORREF>(looks.InnerColour));
    m_tolerance->SetInnerFilled(looks.InnerBoundaryShaded);
    m_tolerance->SetOuterColour(static_cast<COLORREF>(looks.OuterColour));
    m_tolerance->SetOuterFillColour(static_cast<COLORREF>(looks.OuterColour));
    m_tolerance->SetOuterFilled(looks.OuterBoundaryShaded);
}

// Replaces the run shown by the chart; null empties it. The four numbers are ignored. Automatic
// repaints are off during the change, so that no half-built chart is drawn, and both ways out
// switch them on again.
void CSimpleGraphView::SetVekfile(CVekfile* run, int, int, int, int)
{
    SetChartAutoRepaint(FALSE);
    SetBlockRepaints(TRUE);
    // The old traces were made from the old run and its overlays, so they go before m_run changes.
    RemoveTraces();
    m_run = run;
    m_axes->SetRun(run);
    // With no run, or before Create, each plug-in lets go of the run it held and the zoom target
    // is forgotten. A later run starts without a target until one is set again.
    if (!run || !m_bCreated) {
        m_zoomTarget = nullptr;
        m_areaRangeRun = nullptr;
        if (m_tolerance)
            m_tolerance->SetRun(nullptr);
        if (m_zones)
            m_zones->SetVekfile(nullptr);
        if (m_areaRange)
            m_areaRange->SetRun(nullptr);
        // Nothing to read out over an empty chart.
        if (m_mousePosition)
            m_mousePosition->SetEnabled(FALSE);
        SetChartAutoRepaint(TRUE);
        RefreshChart();
        ChartRepaint();
        return;
    }
    // Temperatures are shown in the user's unit as it is when the run comes.
    if (const IAppServices* services = GetAppServices())
        if (const CUnitsFormatter* formatter = services->GetUnitsFormatter())
            m_fahrenheit = formatter->GetTemperatureUnit() == kFormatterFahrenheit ? TRUE : FALSE;
    // The curve is switched off and emptied first, so that a run without a process file, a recipe
    // or a selected first curve doesn't keep the curve of the run before.
    if (m_tolerance) {
        m_tolerance->SetEnabled(FALSE);
        m_tolerance->SetVisible(FALSE);
        m_tolerance->SetRun(nullptr);
        const CRecipe* recipe = run->GetProcessFile() ? run->GetProcessFile()->GetRecipe() : nullptr;
        // The recipe's first curve, when the user has it shown, in the
        // colours and shading of the graph options' first curve.
        if (recipe && recipe->GetToleranceCurve(0) && recipe->IsToleranceCurveSelected(0)) {
            m_tolerance->SetRun(run);
            m_tolerance->SetEnabled(TRUE);
            m_tolerance->SetVisible(TRUE);
            const int type = run->GetRunType();
            // Run types 4 to 7 are shown without the initial profile; every other type has it.
            m_tolerance->SetInitialProfileVisible(type >= 4 && type <= 7 ? 0 : 1);
            m_tolerance->SetInnerVisible(1);
            m_tolerance->SetOuterVisible(1);
            ApplyToleranceCurveLooks();
        }
    }
    // The traces fill their series as they are attached: the other plug-ins
    // are refreshed, not the new traces a second time.
    if (m_areaRange) {
        // The area range has a run of its own in m_areaRangeRun, which need not be the one shown.
        // Without it the plug-in is disabled and hidden.
        m_areaRange->SetRun(m_areaRangeRun);
        m_areaRange->SetEnabled(m_areaRangeRun != nullptr);
        m_areaRange->SetVisible(m_areaRangeRun != nullptr);
    }
    // Comes after m_fahrenheit has been read, because the temperature title names the unit.
    ApplyAxisTitles();
    for (long axis = 0; axis < 4; ++axis)
        SetAxisTitleSize(axis, m_axisTitleSizes[axis]);
    m_axes->SetVisible(m_axesVisible);
    ApplyGraphOptionLooks();
    if (m_mousePosition)
        m_mousePosition->SetEnabled(TRUE);
    AddProbeTraces(run);
    // The zones plug-in is made at the first run that yields a trace and is then reused. A later
    // run without traces only empties and hides it.
    if (m_zonesShown && !m_traces.empty()) {
        if (!m_zones) {
            m_zones = std::make_unique<CGZones>();
            m_zones->SetName(m_namePrefix + "SimpleGraphViewZones");
            m_zones->SetValueCallback([this](const SValueConversion& c) { return OnConvertValue(c); });
            AttachPlugin(m_zones.get());
        }
        // The numerical zone limits are written in the user's unit.
        if (const IAppServices* services = GetAppServices())
            m_zones->SetUnitsFormatter(services->GetUnitsFormatter());
        m_zones->SetVekfile(run);
        m_zones->SetEnabled(TRUE);
        m_zones->SetVisible(TRUE);
        // Comes after SetVisible(TRUE), since the graph options may hide the zones again.
        ApplyZoneOptions();
    } else if (m_zones) {
        m_zones->SetVekfile(nullptr);
        m_zones->SetEnabled(FALSE);
        m_zones->SetVisible(FALSE);
    }
    // Shows the full zoom of the run. This waits for AddProbeTraces, because ApplyZoomToAxes sets
    // the range of the right axis only when that has series.
    SetZooms(nullptr, 0, nullptr, 0);
    SetChartAutoRepaint(TRUE);
    for (long i = 0; i < GetNumberOfPlugins(); ++i)
        if (CGraphPlugin* plugin = GetPlugin(i); plugin && !plugin->IsType("CGProbeResult"))
            plugin->Refresh(TRUE, FALSE);
    ChartRepaint();
}

// --- zooms ----------------------------------------------------------------------------------

void CSimpleGraphView::PadZoom(CZoom& zoom, bool padTime, bool padValues) const
{
    if (padTime) {
        const double start = static_cast<double>(zoom.GetStartTime().GetMilliseconds());
        const double end = static_cast<double>(zoom.GetEndTime().GetMilliseconds());
        // Three percent of the duration is added at each end: 0 to 100000 ms becomes -3000 to
        // 103000 ms.
        const double d = (end - start) * 3 / 100;
        zoom.SetStartTime(CMilliseconds(static_cast<__int64>(start - d)));
        zoom.SetEndTime(CMilliseconds(static_cast<__int64>(end + d)));
    }
    // The values arrive in Celsius and leave in the displayed unit, so a zoom that already went
    // through here must not be converted again. Ordinary readings of 20 to 220 degrees become 68
    // to 428 in Fahrenheit.
    if (padValues) {
        double low = zoom.GetLowValue(), high = zoom.GetHighValue();
        if (m_fahrenheit) {
            low = CelsiusToFahrenheit(low, m_differences ? 0 : 1);
            high = CelsiusToFahrenheit(high, m_differences ? 0 : 1);
        }
        // The margin is taken after the conversion: 20 to 220 has 5 percent = 10 and becomes 10 to
        // 230, while 68 to 428 has 18 and becomes 50 to 446. Equal low and high values get 0.1 on
        // each side instead of an empty range.
        const double d = std::max(kSmallestZoomValue, (high - low) * 5 / 100);
        zoom.SetLowValue(low - d);
        zoom.SetHighValue(high + d);
    }
}

// Expects values already in the displayed unit, as PadZoom leaves them. Both the limits and the
// range of each axis are set to the same window. The right axis follows with its own scale, and
// only when it has series.
void CSimpleGraphView::ApplyZoomToAxes(const CZoom& zoom)
{
    const double start = static_cast<double>(zoom.GetStartTime().GetMilliseconds());
    const double end = static_cast<double>(zoom.GetEndTime().GetMilliseconds());
    m_axes->SetAxisLimits(atLeft, zoom.GetLowValue(), zoom.GetHighValue());
    m_axes->SetAxisRange(atLeft, zoom.GetLowValue(), zoom.GetHighValue());
    m_axes->SetAxisLimits(atBottom, start, end);
    m_axes->SetAxisRange(atBottom, start, end);
    if (m_rightAxis.GetSeriesCount() > 0) {
        m_rightAxis.UpdateTitle();
        m_rightAxis.UpdateRange(zoom, zoom.GetLowValue(), zoom.GetHighValue(), 0, m_run);
    }
}

// Tells the other views through the callback that the zoom changed. When guarded, m_updatingViews
// makes SetZooms return at once if the update comes back to this view; unguarded, this view
// reloads its zoom like the rest. The former flag is put back, so a nested call doesn't lift the
// guard of the outer one.
void CSimpleGraphView::UpdateViews(bool guarded)
{
    if (!m_updateViews)
        return;
    const bool was = m_updatingViews;
    m_updatingViews = guarded || was;
    m_updateViews(kHintZoomChanged);
    m_updatingViews = was;
}

// Sets the shown window from the run's full zoom. With a zoom target, the first zoom and mode are
// only stored, to be restored when the user undoes a zoom, and the second one gives the time
// window to show. Without a target both are ignored.
void CSimpleGraphView::SetZooms(const CZoom* zoom, int zoomMode, const CZoom* zoom2, int zoomMode2)
{
    // The zoom this view itself gave the run comes back through the
    // document's update: it is already shown.
    if (m_updatingViews || !m_run)
        return;
    // Starting again from the full zoom brings the values back to Celsius, as PadZoom expects
    // them.
    if (m_run->HasFullZoom())
        m_zoom = m_run->GetFullZoom();
    if (m_zoomTarget) {
        if (zoom) {
            m_savedZoom = *zoom;
            m_savedZoomMode = zoomMode;
        }
        // Only the times are taken over; the value range stays that of the full zoom.
        if (zoom2) {
            m_zoom.SetStartTime(zoom2->GetStartTime());
            m_zoom.SetEndTime(zoom2->GetEndTime());
        }
    }
    // A window from the target with a mode other than 0 is shown with exactly its own times. The
    // values are padded in every case, which also converts them to the displayed unit.
    PadZoom(m_zoom, !m_zoomTarget || zoomMode2 == 0, true);
    ApplyZoomToAxes(m_zoom);
}

// Runs while the user drags the chart. The new window is only noted here, and m_zoomPending leaves
// it to OnChartMouseUp to hand it to the zoom target, so the other views are not updated at each
// step of the drag. The follower is told at once.
int CSimpleGraphView::OnAxesScroll(const SAxesScrollEvent& event)
{
    if (!event.rect || !m_run)
        return 0;
    m_zoom.Set(CMilliseconds(static_cast<__int64>(event.rect->GetLeft())),
               CMilliseconds(static_cast<__int64>(event.rect->GetRight())), event.rect->GetBottom(), event.rect->GetTop());
    m_zoomPending = true;
    if (m_zoomFollower)
        m_zoomFollower(*event.rect);
    return 1;
}

// Moves the axes to a window in displayed units and refreshes the probe traces. m_zoom and the
// zoom target stay as they are, and no follower is called, so two charts that follow each other
// don't send the window back and forth.
void CSimpleGraphView::ShowWindowOf(const CTRect& rect)
{
    m_axes->SetAxisLimits(atLeft, rect.GetBottom(), rect.GetTop());
    m_axes->SetAxisRange(atLeft, rect.GetBottom(), rect.GetTop());
    m_axes->SetAxisLimits(atBottom, rect.GetLeft(), rect.GetRight());
    m_axes->SetAxisRange(atBottom, rect.GetLeft(), rect.GetRight());
    RefreshAllPlugins("CGProbeResult");
}

int CSimpleGraphView::OnAxesZoom(const SAxesZoomEvent& event)
{
    if (!event.rect || !m_run)
        return 0;
    const CTRect& r = *event.rect;
    if (event.zoomed) {
        // A window narrower than 50 ms or lower than 0.1 is refused, and the axes return to the
        // last window held in m_zoom. Dragging out 40 ms by 20 degrees therefore leaves the chart
        // as it was.
        if (r.GetRight() - r.GetLeft() < kSmallestZoomMs || r.GetTop() - r.GetBottom() < kSmallestZoomValue) {
            ApplyZoomToAxes(m_zoom);
            return 0;
        }
        m_zoom.Set(CMilliseconds(static_cast<__int64>(r.GetLeft())), CMilliseconds(static_cast<__int64>(r.GetRight())),
                   r.GetBottom(), r.GetTop());
        if (m_zoomTarget) {
            // Only the times go to the target. The values in m_zoom are in the displayed unit and
            // padded, so the target keeps its own.
            CZoom user = m_zoomTarget->GetUserZoom();
            user.SetStartTime(m_zoom.GetStartTime());
            user.SetEndTime(m_zoom.GetEndTime());
            m_zoomTarget->SetUserZoom(user);
            m_zoomTarget->SetZoomMode(3);
            UpdateViews(true);
        }
        if (m_zoomFollower)
            m_zoomFollower(r);
        return 1;
    }
    // The user undid the zoom: the target gets back the zoom and mode stored by SetZooms. m_zoom
    // is not set here; it follows when the update reaches SetZooms, which is why the call must be
    // unguarded.
    if (m_zoomTarget) {
        m_zoomTarget->SetUserZoom(m_savedZoom);
        m_zoomTarget->SetZoomMode(m_savedZoomMode);
        // The views, this one too, go back to the saved window.
        UpdateViews(false);
    }
    if (m_zoomFollower)
        m_zoomFollower(r);
    return 1;
}

int CSimpleGraphView::OnChartMouseUp(const SChartMouseEvent& event)
{
    // Releases are the context menu's: without it a scroll moves this chart
    // alone and the zoom target keeps its zoom.
    if (m_contextMenu <= 0)
        return 0;
    // A scroll noted by OnAxesScroll is handed over on the first release of any button. The
    // pending flag is then cleared, so a plain click later doesn't write the zoom again.
    if (m_zoomTarget && m_zoomPending) {
        CZoom user = m_zoomTarget->GetUserZoom();
        // Leaving mode 0 widens the target's values once by 5 percent on each side, as PadZoom
        // does: 20 to 220 becomes 10 to 230. The mode is 3 afterwards, so the next scroll doesn't
        // widen them again.
        if (m_zoomTarget->GetZoomMode() == 0) {
            const double d = (user.GetHighValue() - user.GetLowValue()) * 5 / 100;
            user.SetLowValue(user.GetLowValue() - d);
            user.SetHighValue(user.GetHighValue() + d);
        }
        user.SetStartTime(m_zoom.GetStartTime());
        user.SetEndTime(m_zoom.GetEndTime());
        m_zoomTarget->SetUserZoom(user);
        m_zoomTarget->SetZoomMode(3);
        UpdateViews(true);
        m_zoomPending = false;
    }
    // Button 2 is the right one, as OnChartMouseDown maps it. Other releases end here, after the
    // scroll has been handed over.
    if (event.button != 2)
        return 1;
    {
        ChartStopMouse();
        // The menu lives until the end of this block, so a runner must be done with it when it
        // returns.
        std::unique_ptr<QMenu> menu = BuildContextMenu();
        const QPoint at = mapToGlobal(QPoint(static_cast<int>(event.x), static_cast<int>(event.y)));
        if (m_menuRunner)
            m_menuRunner(menu.get(), at);
        else
            menu->exec(at);
    }
    // Alt alone, by the same bits that OnChartMouseDown reads: 1 is Shift, 2 is Alt and 4 is
    // Control. Alt with another key does not open the chart editor.
    if (event.shift == 2) {
        ChartStopMouse();
        if (m_editorRunner) {
            m_editorRunner(this);
        } else {
            CChartEditor editor(this, this);
            editor.ShowEditor();
        }
        return 2;
    }
    return 1;
}

// Passes a left or right press on to the parent window as if it had been made there, when
// forwarding is on. Other buttons, or a chart without a parent, give 0 and send nothing.
int CSimpleGraphView::OnChartMouseDown(const SChartMouseEvent& event)
{
    QWidget* parent = parentWidget();
    if (!m_forwardMouseDown || !parent || (event.button != 1 && event.button != 2))
        return 0;
    const QPoint local = mapTo(parent, QPoint(static_cast<int>(event.x), static_cast<int>(event.y)));
    Qt::KeyboardModifiers modifiers;
    if (event.shift & 1)
        modifiers |= Qt::ShiftModifier;
    if (event.shift & 2)
        modifiers |= Qt::AltModifier;
    if (event.shift & 4)
        modifiers |= Qt::ControlModifier;
    const Qt::MouseButton button = event.button == 1 ? Qt::LeftButton : Qt::RightButton;
    QMouseEvent press(QEvent::MouseButtonPress, local, mapToGlobal(local), button, button, modifiers);
    // sendEvent delivers before it returns, so the event may live on the stack.
    QApplication::sendEvent(parent, &press);
    return 1;
}

// Makes a new menu for each right click, so the enabled states fit the current height. The caller
// owns it.
std::unique_ptr<QMenu> CSimpleGraphView::BuildContextMenu()
{
    auto menu = std::make_unique<QMenu>();
    const struct
    {
        UINT command;
        const char* text;
    } items[] = {{ID_GRAPH_HEIGHT_LARGE, "Large graph"},
                 {ID_GRAPH_HEIGHT_SMALL, "Small graph"},
                 {ID_GRAPH_COPY_TO_CLIPBOARD, "Copy to clipboard"}};
    for (const auto& item : items) {
        // The command's number is also the number of its text in the string table. The built-in
        // English text steps in when the table has none.
        const std::string text = LoadStringText(item.command);
        QAction* action = menu->addAction(kalvix::ui::ToQString(text.empty() ? item.text : text));
        action->setData(static_cast<int>(item.command));
        action->setEnabled(IsMenuCommandEnabled(item.command));
        // Copied for the lambda, which runs when the loop's item no longer exists.
        const UINT command = item.command;
        connect(action, &QAction::triggered, this, [this, command] { OnMenuCommand(command); });
    }
    return menu;
}

void CSimpleGraphView::OnMenuCommand(UINT command)
{
    if (command == ID_GRAPH_HEIGHT_LARGE)
        OnGraphHeightLarge();
    else if (command == ID_GRAPH_HEIGHT_SMALL)
        OnGraphHeightSmall();
    else if (command == ID_GRAPH_COPY_TO_CLIPBOARD)
        ExportCopyToClipboardBitmap();
}

// --- chart labels -------------------------------------------------------------------------------

void CSimpleGraphView::AddChartLabel(const SChartLabel* label, BOOL refresh)
{
    if (!m_chartLabels)
        return;
    m_chartLabels->AddLabel(label);
    if (refresh)
        RefreshPlugins("CGSpecialControls", TRUE, FALSE);
}

void CSimpleGraphView::ClearChartLabels(BOOL refresh)
{
    if (!m_chartLabels)
        return;
    m_chartLabels->RemoveAllLabels();
    if (refresh)
        RefreshPlugins("CGSpecialControls", TRUE, FALSE);
}

void CSimpleGraphView::SetLabelCounter(BOOL show, int number, BOOL refresh)
{
    if (!m_chartLabels)
        return;
    m_chartLabels->m_showBadge = show ? 1 : 0;
    m_chartLabels->m_badgeNumber = number;
    if (refresh)
        RefreshPlugins("CGSpecialControls", TRUE, FALSE);
}

// Refreshes the plug-ins of one type, or all of them when the type is null, and asks for a single
// repaint at the end.
void CSimpleGraphView::RefreshPlugins(const char* type, BOOL a, BOOL b)
{
    for (long i = 0; i < GetNumberOfPlugins(); ++i)
        if (CGraphPlugin* plugin = GetPlugin(i); plugin && (!type || plugin->IsType(type)))
            plugin->Refresh(a, b);
    ChartRepaint();
}

// --- axis titles, zone options and the status read-out ---------------------------------------------

void CSimpleGraphView::ApplyAxisTitles()
{
    IAppServices* services = GetAppServices();
    const CUnitsFormatter* formatter = services ? services->GetUnitsFormatter() : nullptr;
    // Without titles or a formatter the axes 0, 3 and 2 are given empty titles, which removes what
    // an earlier run had put there.
    if (!m_axisTitles || !formatter) {
        for (int axis : {0, 3, 2})
            m_axes->SetAxisTitle(axis, std::string());
        return;
    }
    CString title;
    // The text from the string table is itself the format, so each translation must keep the place
    // for the unit. Axis 0 names the temperature unit, axis 3 the time unit.
    title.Format(LoadStringText(150).c_str(), formatter->GetTemperatureUnitText(true, m_fahrenheit ? 1 : 0));
    m_axes->SetAxisTitle(0, title.GetString());
    title.Format(LoadStringText(152).c_str(), TimeUnitLabel(*formatter).c_str());
    m_axes->SetAxisTitle(3, title.GetString());
}

// Writes the label of one step on the time axis. With time labels switched off, or without a
// formatter, it still answers for the axis but gives an empty text, so no bare milliseconds
// appear. Requests for other axes are left alone with 0.
int CSimpleGraphView::OnTimeAxisLabel(const SAxisLabelRequest& request) const
{
    if (request.axis != atBottom || !request.text)
        return 0;
    IAppServices* services = GetAppServices();
    const CUnitsFormatter* formatter = services ? services->GetUnitsFormatter() : nullptr;
    if (!m_timeLabels || !formatter) {
        *request.text = std::string();
        return 2;
    }
    // With a time-of-day display the run's times read as clock times.
    const auto time = static_cast<std::int64_t>(std::llround(request.value));
    // A clock time needs the start of the run. Without a run the label falls back to plain time,
    // even when the time-of-day format is chosen.
    if (m_run != nullptr && formatter->IsTimeOfDayFormat())
        *request.text = formatter->FormatRunTime(m_run->GetStartDateTime(), m_run->GetFirstStartTime().GetMilliseconds(),
                                                 m_run->GetRunDuration().GetMilliseconds(), time, false, 0);
    else
        *request.text = formatter->FormatTime(time);
    return 2;
}

void CSimpleGraphView::ApplyGraphOptionLooks()
{
    IAppServices* services = GetAppServices();
    CGlobalOptions* options = services ? services->GetGlobalOptions() : nullptr;
    if (!options)
        return;
    const CGraphOptions& graph = options->GetGraphOptions();
    // The framed white style of the small graphs keeps its white walls.
    if (!m_bChartStyle)
        SetBackWallColor(graph.GraphBgColour);
    for (int axis : {0, 3}) {
        BOOL visible = FALSE;
        SGAxisPen pen, minorPen;
        int gridOption = 0;
        // The pens and the grid option are read first and written back unchanged, so the options
        // switch only the visibility. An axis whose grid can't be read is left alone.
        if (m_axes->GetAxisGrid(axis, visible, pen, minorPen, gridOption))
            m_axes->SetAxisGrid(axis, graph.GridVisible ? TRUE : FALSE, pen, minorPen, gridOption);
    }
}

// Brings the zones in line with the options. Does nothing before the zones plug-in exists, so
// SetVekfile calls it after making the plug-in and giving it the run.
void CSimpleGraphView::ApplyZoneOptions()
{
    IAppServices* services = GetAppServices();
    CGlobalOptions* options = services ? services->GetGlobalOptions() : nullptr;
    if (!m_zones || !options)
        return;
    const CGraphOptions& graph = options->GetGraphOptions();
    // The lower heater's set points only where the ovens' zones have both.
    const BOOL bothHeaters = options->GetOvenZonesHaveLowerAndUpperHeaters() != 0 ? TRUE : FALSE;
    // In this mode the graph options rule everything, the visibility of the zones included, and
    // m_zoneLimitsSuppressed hides the limits both as lines and as numbers. Otherwise the limits
    // are drawn whatever the options say, and only the numbers follow them.
    if (m_zoneOptionsFromGraph) {
        const BOOL limits = graph.ZoneLimitsVisible && !m_zoneLimitsSuppressed;
        m_zones->SetDrawTemperatures(limits, limits && bothHeaters);
        m_zones->SetVisible(graph.OvenZonesVisible ? TRUE : FALSE);
        m_zones->SetVerticalLabels(graph.ZoneLabelsVertical ? TRUE : FALSE);
        m_zones->SetTemperatureLabels(graph.NumericalZoneLimitsVisible && !m_zoneLimitsSuppressed);
    } else {
        m_zones->SetDrawTemperatures(TRUE, bothHeaters);
        m_zones->SetTemperatureLabels(graph.NumericalZoneLimitsVisible ? TRUE : FALSE);
    }
}

// Writes the pointer's place as time and temperature. The value is read off the axis and so is
// already in the displayed unit; converting it here would do so twice. Without a run or a
// formatter the text is empty.
std::string CSimpleGraphView::FormatStatusText(double time, double value) const
{
    IAppServices* services = GetAppServices();
    const CUnitsFormatter* formatter = services ? services->GetUnitsFormatter() : nullptr;
    if (!formatter || !m_run)
        return std::string();
    std::string label;
    std::string timeText;
    // With clock times the label comes from the string table; otherwise it is the name of the time
    // unit.
    if (formatter->IsTimeOfDayFormat()) {
        label = LoadStringText(33145);
        timeText = formatter->FormatRunTime(m_run->GetStartDateTime(), m_run->GetFirstStartTime().GetMilliseconds(),
                                            m_run->GetRunDuration().GetMilliseconds(), static_cast<std::int64_t>(time),
                                            false, 0);
    } else {
        label = formatter->GetTimeUnitName(false, 0, false);
        timeText = formatter->FormatTime(static_cast<std::int64_t>(time));
    }
    const std::string temperature = formatter->FormatValue(value, formatter->GetTemperatureDecimals());
    CString text;
    const std::string unit = formatter->GetTemperatureUnitText(true, m_fahrenheit ? 1 : 0);
    text.Format(LoadStringText(323).c_str(), label, timeText, unit, temperature);
    return text.GetString();
}

// --- the height switch -----------------------------------------------------------------------

void CSimpleGraphView::OnGraphHeightLarge()
{
    // The state is stored before the parent is told, so a context menu built during or after the
    // message already has the right entry disabled.
    m_largeHeight = 1;
    TellHeightChanged(1);
}

void CSimpleGraphView::OnGraphHeightSmall()
{
    m_largeHeight = 0;
    TellHeightChanged(0);
}

void CSimpleGraphView::TellHeightChanged(int large)
{
    // Registering the same text gives the same message number throughout the session, so the
    // receiver must register exactly this text. The number is fetched once. The new height travels
    // in the last parameter, 1 for large and 0 for small.
    static const UINT heightChanged = RegisterWindowMessage("Graph View: Graph Height Changed");
    if (QWidget* parent = parentWidget())
        SendMessage(parent, heightChanged, 0, large);
}

// Disables the height that is already in use. A value of m_largeHeight other than 0 and 1 leaves
// both entries enabled.
bool CSimpleGraphView::IsMenuCommandEnabled(UINT command) const
{
    if (command == ID_GRAPH_HEIGHT_LARGE)
        return m_largeHeight != 1;
    if (command == ID_GRAPH_HEIGHT_SMALL)
        return m_largeHeight != 0;
    return true;
}

// --- read-outs --------------------------------------------------------------------------------

std::string CSimpleGraphView::FindNearestProbeTip(double time, double value) const
{
    // Distances are measured as a share of the axis span, so that traces on the left and the right
    // axis can be compared. An axis without a range, or with an empty one, would mean dividing by
    // zero and gives no tip.
    double minimum = 0, maximum = 0;
    if (!m_run || !m_axes->GetAxisRange(atLeft, minimum, maximum))
        return std::string();
    const double span = maximum - minimum;
    if (IsEqualDouble(span, 0.0))
        return std::string();
    // The mouse height read on the right axis too, for its traces.
    const int secondary = m_rightAxis.GetSeriesCount() > 0 ? m_rightAxis.GetCurrentType() : CGraphRightAxisController::kNoType;
    double rightMinimum = 0, rightMaximum = 0;
    if (secondary != CGraphRightAxisController::kNoType &&
        (!m_axes->GetAxisRange(CGraphRightAxisController::kRightAxis, rightMinimum, rightMaximum) ||
         IsEqualDouble(rightMaximum - rightMinimum, 0.0)))
        return std::string();
    const double rightSpan = rightMaximum - rightMinimum;
    // Carries the pointer's height over to the right axis by its share of the left one. With 0 to
    // 200 on the left and 0 to 100 on the right, a pointer at 50 stands at 25.
    const double rightValue = rightMinimum + (value - minimum) / span * rightSpan;
    double best = 0;
    long bestSeries = -1;
    size_t bestTrace = 0;
    long series = 0;
    for (size_t t = 0; t < m_traces.size(); ++t) {
        const CGProbeResult* trace = m_traces[t].get();
        // The trace's probe index is valid only within its own run, which m_traceRuns names: 0 for
        // the run itself, r for overlay r - 1.
        const CVekfile* run = m_traceRuns[t] == 0 ? m_run : m_run->GetOverlay(m_traceRuns[t] - 1);
        const CProbeResult* probe = run ? run->GetProbeResult(trace->GetProbeIndex()) : nullptr;
        if (!probe || !probe->IsEnabled())
            continue;
        const long index = series++;
        double v = 0;
        int isSample = 0, at = 0;
        // The axis time is turned into the probe's own time by adding its alignment offset and its
        // start. A pointer at 5000 ms with an offset of 200 and a start of 1000 looks up 6200 ms.
        const CMilliseconds when(static_cast<__int64>(time) + probe->GetAlignmentOffset().GetMilliseconds() +
                                 probe->GetStartTime().GetMilliseconds());
        const int type = probe->GetMeasurementType();
        if (!probe->LookupValueNearTime(when, v, isSample, at, 0, 1, 0) || (type != 0 && type != secondary))
            continue;
        double distance = 0;
        if (type == 0) {
            // The probe holds Celsius, while the pointer's value is in the displayed unit, so the
            // sample is converted before the two are compared.
            if (m_fahrenheit)
                v = CelsiusToFahrenheit(v, m_differences ? 0 : 1);
            distance = std::fabs(value - v) / span;
        } else {
            // In the right axis's units, as the trace draws it.
            SValueConversion conversion;
            conversion.value = &v;
            OnConvertRightAxisValue(conversion, type);
            // A value that can't be shown in the axis's unit has no place on the chart and must
            // not win as the nearest.
            if (!IsValidValue(v))
                continue;
            distance = std::fabs(rightValue - v) / rightSpan;
        }
        // The strict comparison lets the first of two equally near traces win.
        if (bestSeries < 0 || distance < best) {
            best = distance;
            bestSeries = index;
            bestTrace = t;
        }
    }
    // The trace must lie within 3 percent of the axis span: on an axis from 0 to 300 that is 9
    // degrees above or below the pointer.
    if (bestSeries < 0 || best > 0.03)
        return std::string();
    // The series of the traces follow the plug-ins' order.
    const CTSeries s = GetSeries(m_traces[bestTrace]->PiGetSeriesIndex(m_traces[bestTrace]->GetSeriesName()));
    // A series that the user has switched off gives no tip, though its probe was the nearest.
    if (s.IsEmpty() || !s.GetActive())
        return std::string();
    return m_overlays ? NameTipByRun(s.GetTitle(), m_traceRuns[bestTrace]) : s.GetTitle();
}

// Puts the run in front of the title, so that equal probes of several runs can be told apart. In a
// logger set the base run gives "[1] " and its first overlay "[2] ". Otherwise the base run has no
// prefix, and an overlay shows the number that the run reports for it, not its index.
std::string CSimpleGraphView::NameTipByRun(const std::string& title, int runNumber) const
{
    const CVekfile* overlay = runNumber > 0 ? m_run->GetOverlay(runNumber - 1) : nullptr;
    char prefix[64];
    if (m_run->IsLoggerOfSet() && (runNumber == 0 || (overlay != nullptr && overlay->IsLoggerOfSet()))) {
        // A logger of the set: its place in the set, the set's first run 1.
        std::snprintf(prefix, sizeof prefix, "[%d] ", runNumber == 0 ? 1 : runNumber + 1);
        return prefix + title;
    }
    if (runNumber == 0)
        return title;
    std::snprintf(prefix, sizeof prefix, "(%s%d) ", LoadStringText(kRunWordText).c_str(),
                  m_run->GetOverlayRunNumber(runNumber - 1));
    return prefix + title;
}

void CSimpleGraphView::ShowNearestProbeTip(double time, double value, long x, long y)
{
    // A tip that is already up stays as it is until HideProbeTip removes it; there is never a
    // second label.
    if (m_tooltip || !m_run)
        return;
    const std::string text = FindNearestProbeTip(time, value);
    if (text.empty())
        return;
    m_tooltip = new QLabel(kalvix::ui::ToQString(text), this);
    m_tooltip->setAutoFillBackground(true);
    m_tooltip->setStyleSheet(QStringLiteral("background-color: #FFFFE1; border: 1px solid black;"));
    m_tooltip->adjustSize();
    // Ten pixels to the right of the pointer, so the label doesn't lie under it.
    m_tooltip->move(static_cast<int>(x) + 10, static_cast<int>(y));
    m_tooltip->show();
}

void CSimpleGraphView::HideProbeTip()
{
    // Deleting null does nothing, so this may be called without a tip. The pointer must be reset,
    // as ShowNearestProbeTip takes any other value for a tip on show.
    delete m_tooltip;
    m_tooltip = nullptr;
}

// Makes the line of one probe thicker and sets all others back to width 1. The probe is found by
// its place among the enabled ones, and the line series are then counted in the same order. A
// number that no enabled probe has leaves the position at -1, which no line matches, so the
// highlight is cleared.
void CSimpleGraphView::HighlightProbe(int probeNumber)
{
    long position = -1, enabled = 0;
    for (const auto& trace : m_traces) {
        const CProbeResult* probe = m_run ? m_run->GetProbeResult(trace->GetProbeIndex()) : nullptr;
        if (!probe || !probe->IsEnabled())
            continue;
        // Only the first probe with the number counts; a later one doesn't move the position.
        if (probe->GetProbeNumber() == probeNumber && position < 0)
            position = enabled;
        ++enabled;
    }
    long line = 0;
    for (long i = 0; i < GetSeriesCount(); ++i) {
        CTSeries s = GetSeries(i);
        // Series that aren't lines must not be counted, or the position would point to the wrong
        // trace.
        if (!s.GetState()->IsLineClass())
            continue;
        s.GetLinePen().SetWidth(line == position ? 2 : 1);
        ++line;
    }
    Repaint();
}

void CSimpleGraphView::HighlightProbeAt(int probe, BOOL byIndex)
{
    if (byIndex) {
        const CProbeResult* result = m_run ? m_run->GetProbeResult(probe) : nullptr;
        // An index without a probe becomes -1, a number meant to match nothing, which removes the
        // highlight.
        probe = result ? result->GetProbeNumber() : -1;
    }
    HighlightProbe(probe);
}

// Returns the entry unchanged if it fits into the limit in pixels. Otherwise characters are cut
// from the end until it does, while an entry that begins with the run word keeps that word in
// front.
std::string CSimpleGraphView::ShortenLegendText(const std::string& entry, long limit) const
{
    const std::string prefix = "(" + LoadStringText(kRunWordText);
    const bool prefixed = entry.rfind(prefix, 0) == 0;
    CTCanvas canvas = const_cast<CSimpleGraphView*>(this)->GetCanvas();
    std::string text = entry;
    long budget = static_cast<long>(entry.size());
    // Without the run word, an entry of 20 characters is tried at 20, 19 and so on down to 10
    // characters.
    while (canvas.TextWidth(text) > limit) {
        text = entry;
        if (prefixed) {
            text = entry.substr(prefix.size());
            budget -= static_cast<long>(prefix.size());
        }
        // Below 10 characters the cutting stops and a fixed short form is used. Without the run
        // word that is the first 3 characters. With it, the word and the 7 characters after it are
        // kept if they fit, else 3 characters from further on. The minimum keeps the start inside
        // the entry, since substr throws beyond the end.
        if (budget < 10) {
            if (!prefixed)
                return entry.substr(0, 3);
            const std::string first = entry.substr(0, prefix.size() + 7);
            return canvas.TextWidth(first) <= limit ? first : entry.substr(std::min(entry.size(), prefix.size() + 4), 3);
        }
        text = text.substr(0, static_cast<size_t>(budget));
        if (prefixed)
            text = prefix + text;
        budget -= 1;
    }
    return text;
}

// Gives this chart the right margin at which the partner's plot ends, so that both plots end at
// the same share of their widths. A partner that is missing or has no width yet changes nothing.
void CSimpleGraphView::AlignRightMarginWithPartner()
{
    if (!m_partner || m_partner->width() <= 0)
        return;
    const CRect plot = m_partner->GetPlotRect();
    // The free space to the right of the partner's plot as a rounded percentage: a width of 500
    // with the plot ending at 450 gives 50 / 500 * 100 = 10.
    const long right =
        static_cast<long>((m_partner->width() - plot.right) / static_cast<double>(m_partner->width()) * 100 + 0.5);
    // Applying an unchanged margin would only ask for another paint.
    long left = 0, top = 0, shown = 0, bottom = 0;
    // Both the margin on the chart and the stored one must agree before the work is skipped. This
    // is also what ends the chain of paints, as paintEvent calls this method each time.
    if (GetPanelMargin(left, top, shown, bottom) && right == shown && right == m_margins[2])
        return;
    m_margins[2] = right;
    SetPanelMargin(m_margins[0], m_margins[1], m_margins[2], m_margins[3]);
}

void CSimpleGraphView::paintEvent(QPaintEvent* event)
{
    // The margin is compared after painting. A change asks for one more paint, which then finds
    // the margin unchanged.
    CGraph::paintEvent(event);
    AlignRightMarginWithPartner();
}

// Runs after each drawing of the chart and paints on top of it: a one-pixel frame around the chart
// and the rounded box around the legend. An exception ends here and costs only these decorations,
// since it must not travel through the chart's drawing.
void CSimpleGraphView::DrawFrameAndLegendBox()
{
    try {
        CTCanvas canvas = GetCanvas();
        CDC* dc = canvas.GetHandleDC();
        if (!dc)
            return;
        const CRect chart = GetChartRect();
        CPen frame(PS_SOLID, 1, m_frameColour);
        CPen* old = dc->SelectObject(&frame);
        dc->MoveTo(chart.left, chart.top);
        // The right and bottom edges of the rectangle lie just outside it, so the frame is drawn
        // one pixel further in to stay visible.
        dc->LineTo(chart.right - 1, chart.top);
        dc->LineTo(chart.right - 1, chart.bottom - 1);
        dc->LineTo(chart.left, chart.bottom - 1);
        dc->LineTo(chart.left, chart.top);
        // The old pen goes back before the local one is destroyed, because a pen must not be
        // deleted while a device context has it selected.
        dc->SelectObject(old);
        const CRect legend = GetLegendRect();
        // The chart, this view's own setting and a non-empty rectangle must all agree; otherwise a
        // box would be drawn around nothing.
        if (GetLegendVisible() && m_bLegendVisible && !legend.IsRectEmpty())
            DrawLegendRoundFrame(this, legend);
    } catch (...) {
    }
}

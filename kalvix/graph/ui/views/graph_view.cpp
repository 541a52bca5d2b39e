/*
 * Builds and lays out a widget whose charts share one place, with m_displayMode choosing which of
 * them is shown. Create makes the charts once, with their elements and callbacks, and needs
 * options, a formatter and probe colours before it starts. Repaint leads to UpdateDisplay, which
 * builds the mode's chart if its built flag is clear, otherwise reapplies the zoom, and hides the
 * rest. LayoutCharts divides the area between the charts, the animation window and the deviation
 * graph. The run and the trend are fetched through the context's callbacks at each use, and
 * DestroyCharts takes down what Create made.
 */
#include "kalvix/graph/ui/views/graph_view.h"

#include "kalvix/controls/probe_colors.h"
#include "kalvix/dialogs/ui/three_d_graph_window.h"
#include "kalvix/dialogs/ui/tuvelar.h"
#include "kalvix/foundation/maths/numeric_utils.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/worker_pool.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/graph_options.h"
#include "kalvix/graph/ui/plugins/g_area_range.h"
#include "kalvix/graph/ui/plugins/g_axes.h"
#include "kalvix/graph/ui/tools/axis_labeller.h"
#include "kalvix/graph/ui/plugins/g_coloured_line.h"
#include "kalvix/graph/ui/plugins/g_draggable_cursor.h"
#include "kalvix/graph/ui/plugins/g_editable_range.h"
#include "kalvix/graph/ui/plugins/g_floating_bar.h"
#include "kalvix/graph/ui/plugins/g_graph_limits.h"
#include "kalvix/graph/ui/plugins/g_legend.h"
#include "kalvix/graph/ui/plugins/g_memos.h"
#include "kalvix/graph/ui/plugins/g_plugin_utils.h"
#include "kalvix/graph/ui/plugins/g_mouse_position.h"
#include "kalvix/graph/ui/plugins/g_profile_zones.h"
#include "kalvix/graph/ui/plugins/g_qi_band.h"
#include "kalvix/graph/ui/plugins/g_ranges.h"
#include "kalvix/graph/ui/plugins/g_slope_markers.h"
#include "kalvix/graph/ui/plugins/g_surface.h"
#include "kalvix/graph/ui/plugins/g_trend.h"
#include "kalvix/graph/ui/plugins/g_view_data_cursor.h"
#include "kalvix/graph/ui/plugins/g_zones.h"
#include "kalvix/graph/ui/views/simple_graph_view.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "kalvix/options/global_options.h"
#include "platform/chart/graph.h"
#include "platform/chart/graph_plugin.h"
#include "platform/ui/qt_convert.h"

#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace graph_view {

// The static object is built on first use and lives until the program ends, so GetProbeColors can
// hand out a reference to it.
const CProbeColors& DefaultProbeColors()
{
    static const CProbeColors colors;
    return colors;
}

// Child ids of the chart windows.
constexpr int kProfileChartId = 232;
constexpr int kThermoChartId = 4710;
constexpr int kTrendChartId = 4711;
constexpr int kDeviationGraphId = 99999;
// The deviation graph's right-click menu (its two heights and the copy).
constexpr UINT kDeviationGraphMenu = 3256;
// The deviation graph's most labels per axis and its least gap between
// temperature labels, in pixels.
constexpr long kDeviationGraphMaxLabels = 20;
constexpr int kDeviationGraphVerticalLabelGap = 4;
// The 3-D chart's gaps between axis labels, in pixels.
constexpr int k3DVerticalLabelGap = 20;
constexpr int k3DHorizontalLabelGap = 30;

// A new chart window of the view: hidden, repaints blocked, title line 1
// a blank, legend without shadow or frame, fonts in the language's
// character set and legend height.
CGraph* MakeChart(QWidget* parent, const std::string& name, int id, bool leftScroll)
{
    auto* chart = new CGraph(parent);
    chart->setObjectName(QString::fromStdString(name));
    chart->setProperty("controlId", id);
    // Blocked before the other settings, so that they do not each cause a repaint of a
    // half-prepared chart.
    chart->SetBlockRepaints(TRUE);
    chart->SetTitleText(0, " ");
    chart->SetLeftMouseScrolling(leftScroll);
    chart->SetChartVisible(FALSE);
    chart->SetLegendShadowSize(0);
    chart->SetLegendFrameVisible(FALSE);
    ApplyGraphFonts(chart);
    // Long probe traces are drawn side by side on the calculations' pool.
    chart->SetSeriesDrawRunner(
        [](std::size_t count, const std::function<void(std::size_t)>& part) { CWorkerPool::Shared().ForEach(count, part); },
        [] { return CWorkerPool::Shared().GetThreadsFor(64); });
    // The chart is a Qt child of the parent, yet DestroyCharts deletes it explicitly so that its
    // elements can be taken off first.
    return chart;
}

// Detaches and deletes every element of a chart from the last to the first.
void DeleteElements(CGraph* chart)
{
    if (chart == nullptr)
        return;
    chart->SetBlockRepaints(TRUE);
    // Counting down keeps the indices of the remaining elements valid while each one leaves the
    // list.
    for (long i = chart->GetNumberOfPlugins() - 1; i >= 0; --i) {
        CGraphPlugin* plugin = chart->GetPlugin(i);
        // Detached before it is deleted, so the chart is not left with a pointer to a deleted
        // element.
        chart->DetachPlugin(plugin);
        delete plugin;
    }
}

} // namespace graph_view

using graph_view::DefaultProbeColors;

CGraphView::CGraphView(QWidget* parent) : QWidget(parent), m_assistant(std::make_unique<CTuvelar>())
{
    // Qt fills a child widget's background from the palette's Window role only when this flag is
    // set, so the white below depends on it.
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, Qt::white);
    setPalette(background);
    setMinimumSize(200, 120);
    // The legend leaves room for the header's picture under the caption.
    m_titleBitmapHeight = LoadHeaderBitmap(863).height();
    SetDisplayMode(0);
}

CGraphView::~CGraphView()
{
    // The charts' callbacks capture this and use its members. Taking the charts down here, while
    // the members still exist, keeps the QWidget destructor from deleting them as children after
    // the members are gone.
    DestroyRunPreviewer();
    DestroyCharts();
}

void CGraphView::DestroyCharts()
{
    // The view's references go with the elements; the cursor with them when
    // a chart holds it.
    if (m_viewDataCursor != nullptr && m_viewDataCursor->GetAttachedGraph() == nullptr)
        delete m_viewDataCursor;
    // An attached cursor is deleted in this loop with the other elements. The test above therefore
    // deletes only a cursor that no chart holds; deleting an attached one there would free it
    // twice.
    for (CGraph* chart : {m_profileChart, m_chart3D, m_thermoChart, m_trendChart})
        graph_view::DeleteElements(chart);
    m_profileLegend = nullptr;
    m_trendLegend = nullptr;
    m_thermoGraph = nullptr;
    m_viewDataCursor = nullptr;
    // Deleting null does nothing, so charts that were not made, such as the 3-D chart or the
    // deviation graph, need no test.
    delete m_profileChart;
    delete m_chart3D;
    delete m_thermoChart;
    delete m_trendChart;
    delete m_deviationGraph;
    // With m_profileChart null again Create can build the view anew, and a second call of this
    // method finds nothing to delete.
    m_profileChart = m_chart3D = m_thermoChart = m_trendChart = nullptr;
    m_deviationGraph = nullptr;
    // The current zoom is reset together with the lists, so that it cannot refer to an entry that
    // has gone.
    m_zoomLists.clear();
    m_currentZoom = nullptr;
}

void CGraphView::SetContext(SGraphViewContext context)
{
    // Taken by value and moved in, so the callbacks are copied at most once. Create reads the
    // options, formatter and product family from here, so a context that carries them has to be
    // set before Create.
    m_context = std::move(context);
}

CGlobalOptions* CGraphView::GetGlobalOptions() const
{
    // The context takes precedence over the application services. The result is null when neither
    // supplies options, and callers have to test for that.
    if (m_context.globalOptions != nullptr)
        return m_context.globalOptions;
    IAppServices* services = GetAppServices();
    return services != nullptr ? services->GetGlobalOptions() : nullptr;
}

CGraphOptions* CGraphView::GetGraphOptions() const
{
    CGlobalOptions* options = GetGlobalOptions();
    // Missing options are passed on as null, so a caller needs only one test for both objects.
    return options != nullptr ? &options->GetGraphOptions() : nullptr;
}

CUnitsFormatter* CGraphView::GetUnitsFormatter() const
{
    // The same order as for the options: the context first, then the application services, then
    // null.
    if (m_context.unitsFormatter != nullptr)
        return m_context.unitsFormatter;
    IAppServices* services = GetAppServices();
    return services != nullptr ? services->GetUnitsFormatter() : nullptr;
}

CVekfile* CGraphView::GetRun() const
{
    // Asked anew at each call, so a closed or replaced run is noticed. Do not keep the pointer
    // from one event to the next.
    return m_context.run ? m_context.run() : nullptr;
}

CSimpleTrendAnalysis* CGraphView::GetTrend() const
{
    // Null both when the context has no trend callback and when the callback has no trend to give.
    return m_context.trend ? m_context.trend() : nullptr;
}

int CGraphView::GetProductFamily() const
{
    // A family of 0 in the context means that none was set; then the options decide, and without
    // options the oven family is assumed.
    if (m_context.productFamily != 0)
        return m_context.productFamily;
    const CGlobalOptions* options = GetGlobalOptions();
    return options != nullptr ? options->GetProductFamily() : kFamilyOven;
}

bool CGraphView::IsFeatureShown(int feature) const
{
    // Without a predicate in the context every feature counts as shown.
    return !m_context.isFeatureShown || m_context.isFeatureShown(feature);
}

const CProbeColors& CGraphView::GetProbeColors() const
{
    // The view's own colours come first, then those of the graph options, then the defaults, so
    // there is always a set to refer to.
    if (m_colors != nullptr)
        return *m_colors;
    if (const CGraphOptions* options = GetGraphOptions())
        return options->GetProbeColors();
    return DefaultProbeColors();
}

COLORREF CGraphView::GetProbeColour(int probe) const
{
    return GetProbeColors().GetProbeColour(probe, -1);
}

CGraphPlugin* CGraphView::FindPluginByType(const CGraph* chart, const char* typeName)
{
    if (chart == nullptr || typeName == nullptr)
        return nullptr;
    // The first match in the chart's list is returned. Where a chart has two elements of one type,
    // such as the limits on the profile chart, search by name instead.
    for (long i = 0; i < chart->GetNumberOfPlugins(); ++i)
        if (chart->GetPlugin(i)->GetType() == typeName)
            return chart->GetPlugin(i);
    return nullptr;
}

CGraphPlugin* CGraphView::FindPluginByName(const CGraph* chart, const std::string& name)
{
    if (chart == nullptr)
        return nullptr;
    // The first match wins, so names have to be unique within a chart; Create gives the elements
    // of a chart different suffixes.
    for (long i = 0; i < chart->GetNumberOfPlugins(); ++i)
        if (chart->GetPlugin(i)->GetName() == name)
            return chart->GetPlugin(i);
    return nullptr;
}

CGraphPlugin* CGraphView::FindElement(const CGraph* chart, const char* suffix) const
{
    // The suffix is the text that Create passed to its name helper: with the prefix Run, the
    // suffix AreaRange finds RunAreaRange.
    return FindPluginByName(chart, m_namePrefix + suffix);
}

BOOL CGraphView::Create(const CString& namePrefix)
{
    using graph_view::MakeChart;
    // A second call changes nothing, not even the name prefix. To build the view again, call
    // DestroyCharts first.
    if (m_profileChart != nullptr)
        return TRUE;
    CGlobalOptions* options = GetGlobalOptions();
    CUnitsFormatter* formatter = GetUnitsFormatter();
    CGraphOptions* graphOptions = GetGraphOptions();
    // Tested before anything is made, so after FALSE the view is still empty and Create can be
    // tried again later. The code below uses these four pointers without further tests.
    if (options == nullptr || formatter == nullptr || graphOptions == nullptr || options->GetProbeColors() == nullptr)
        return FALSE;
    m_namePrefix = namePrefix.GetString();
    const std::string& p = m_namePrefix;
    // The family is read once and decides which elements exist. A change of family needs
    // DestroyCharts and a new Create, since no element is added or removed for it afterwards.
    const int family = GetProductFamily();
    m_productFamily = family;
    const bool reflow = family == kFamilyReflow;
    // One conversion is shared by the zones, limits, memos and slope markers, so a change to
    // OnTemperatureValueEvent reaches all of them.
    auto temperature = [this](const SValueConversion& value) { return OnTemperatureValueEvent(value); };
    // The helper holds a reference to the prefix and is used only within this method; it is not
    // stored in any element.
    auto name = [&p](CGraphPlugin* plugin, const char* suffix) { plugin->SetName(p + suffix); };

    // The profile chart and its elements.
    m_profileChart = MakeChart(this, p + "2DGraph", graph_view::kProfileChartId, true);
    m_profileChart->SetOnMouseDown([this](const SChartMouseEvent& e) { return OnChartMouseDown(e.chart, e.button, e.shift, e.x, e.y); });
    m_profileChart->SetOnMouseUp([this](const SChartMouseEvent& e) { return OnChartMouseUp(e.chart, e.button, e.shift, e.x, e.y); });
    m_profileChart->SetOnClickSeries(
        [this](const SChartSeriesClickEvent& e) { return OnSeriesPointGrab(e.chart, e.seriesIndex, e.x); });
    // A move that OnSeriesPointDrag handled is reported to the chart as 2, and other moves as 0.
    m_profileChart->SetOnMouseMove([this](const SChartMouseEvent& e) { return OnSeriesPointDrag(e.chart, e.shift, e.x, e.y) != 0 ? 2 : 0; });
    m_profileChart->SetOnGetLegendText([this](const SChartLegendTextEvent& e) { return OnLegendTextEvent(e.index, e.text); });
    // The labels are aligned after the draw, because the alignment works with the label widths
    // measured for the chart.
    m_profileChart->SetOnAfterDraw([this](CGraph* chart) {
        DrawChartHeader(chart);
        AlignDeviationGraphLabels();
        return 0;
    });
    m_profileChart->SetAxisTitleSize(atLeft, 1);
    m_profileChart->SetAxisTitleSize(atRight, 1);
    m_profileChart->SetAxisTitleSize(atBottom, 9);

    m_profileAxes = new CGAxes;
    name(m_profileAxes, "2DGraphAxes");
    m_profileAxes->SetUnitsFormatter(formatter);
    // The axis handler is shared with the 3-D and thermo charts, and the bar handler with the
    // mimic and thermo bars, so a change to either affects them all.
    auto axisLabel = [this](const SAxisLabelRequest& request) { return OnAxisLabelEvent(request); };
    auto barLabel = [this](const SAxisLabelRequest& request) { return OnBarLabelEvent(request); };
    m_profileAxes->SetAxisLabels(atBottom, TRUE, "###0.0##", axisLabel);
    m_profileAxes->SetLabellerMinStep(atLeft, 0.1);
    m_profileAxes->SetLabellerMinLabels(atLeft, 3);
    m_profileAxes->SetLabellerMaxLabels(atLeft, 25);
    m_profileAxes->SetLabellerMinStep(atBottom, 10);
    m_profileAxes->SetLabellerMinLabels(atBottom, 3);
    m_profileAxes->SetLabellerMaxLabels(atBottom, 20);
    // While the rubber band is dragged the zoom is the user's (event 4),
    // made or undone when the button comes up (event 5).
    m_profileAxes->SetZoomCallback([this](const SAxesZoomEvent& e) {
        // A null rectangle tells OnZoomRectangle that the zoom was undone; e.rect is passed on
        // only for a zoom that was made.
        CTRect* rect = e.zoomed ? e.rect : nullptr;
        return OnZoomRectangle(5, e.axes, rect);
    });
    m_profileAxes->SetRubberBandCallback([this](const SAxesZoomEvent& e) { return OnZoomRectangle(4, e.axes, e.rect); });
    m_profileAxes->SetScrollCallback([this](const SAxesScrollEvent& e) { return OnZoomRectangle(4, e.axes, e.rect); });
    m_profileChart->AttachPlugin(m_profileAxes);

    m_profileMousePosition = new CGMousePosition;
    name(m_profileMousePosition, "2DMousePosition");
    m_profileMousePosition->SetReadoutInterval(CMilliseconds(250));
    {
        SMouseHoverHandlers hover;
        hover.position = [this](const SMousePositionHoverEvent& e) {
            // The event carries axis values, while the label is placed in pixels, so the position
            // is fetched from the chart. It stays at 0, 0 if the chart is gone.
            long x = 0, y = 0;
            if (m_profileChart != nullptr)
                m_profileChart->GetMousePosition(x, y);
            return ShowProbeHoverLabel(e.bottom, e.left, e.right, x, y);
        };
        hover.withdrawn = [this](const SMouseHoverWithdrawnEvent&) { return HideProbeHoverLabel(); };
        m_profileMousePosition->SetReadoutCallback(
            [this](const SMouseReadoutEvent& e) { return ShowMousePosition(e.bottom, e.left, e.right, e.inside); });
        m_profileMousePosition->SetPositionHover(TRUE);
        m_profileMousePosition->SetHoverCallback(std::move(hover));
    }
    m_profileChart->AttachPlugin(m_profileMousePosition);

    if (reflow) {
        // Made for the reflow family only. For other families the pointer stays null, which
        // LoadElementTexts allows for. The cursor starts hidden and disabled.
        m_wavePreHeatCursor = new CGDraggableCursor;
        name(m_wavePreHeatCursor, "WavePreHeatCursor");
        m_profileChart->AttachPlugin(m_wavePreHeatCursor);
        m_wavePreHeatCursor->SetRequiredShift(4);
        m_wavePreHeatCursor->SetDropCallback(
            [this](const SCursorMovedEvent& e) { return OnWavePreHeatCursorEvent(e.cursor, e.time); });
        m_wavePreHeatCursor->ShowLabels(TRUE);
        m_wavePreHeatCursor->SetVisible(FALSE);
        m_wavePreHeatCursor->SetEnabled(FALSE);
    }
    auto* areaUnderCurve = new CGAreaUnderCurveRange;
    name(areaUnderCurve, "AreaUnderCurveRange");
    // Made for every family, but switched off and hidden at first.
    areaUnderCurve->SetEnabled(FALSE);
    areaUnderCurve->SetVisible(FALSE);
    m_profileChart->AttachPlugin(areaUnderCurve);
    m_areaUnderCurve = areaUnderCurve;
    if (family == kFamilyKiln) {
        // Made for the kiln family only, as m_furnaceRanges and m_solarRange are for theirs. Code
        // that uses one of these pointers has to test it first.
        m_qiBand = new CGQIBand;
        name(m_qiBand, "QIBand");
        m_profileChart->AttachPlugin(m_qiBand);
        m_qiBand->SetEnabled(TRUE);
        m_qiBand->SetValueCallback(temperature);
    }
    if (family == kFamilyFurnace) {
        m_furnaceRanges = new CGRanges;
        name(m_furnaceRanges, "FurnaceRanges");
        m_profileChart->AttachPlugin(m_furnaceRanges);
        m_furnaceRanges->SetSelectedSetPoint(-1);
        m_furnaceRanges->SetHighlightSelected(FALSE);
        // Its windows are dragged only while the survey's set-point window
        // edits them.
        m_furnaceRanges->SetEditable(FALSE);
        m_furnaceRanges->SetValueConverter(temperature);
        // A set point's window dragged: the document hands the times to
        // the open range dialog, which stores them.
        m_furnaceRanges->SetChangeCallback([this](const SRangesChangedEvent& moved) {
            // Without a receiver the drag has no further effect: nothing is handed over and no
            // stored window is taken back.
            if (!m_context.setPointRangesDragged)
                return 0;
            // The hand-over has to come before AdoptSetPointWindow, which takes the window as
            // stored; until the receiver has run, the stored window is still the old one.
            m_context.setPointRangesDragged(moved.windowStart, moved.windowEnd, moved.innerStart, moved.innerEnd);
            // The lines and their duration show the window as the survey
            // stored it (on the run's samples): one rounding for both.
            if (m_context.setPointWindowStored)
                m_furnaceRanges->AdoptSetPointWindow(moved.setPoint);
            return 0;
        });
    }
    if (family == kFamilySolar) {
        m_solarRange = new CGEditableRange;
        name(m_solarRange, "SolarEditableRange");
        m_profileChart->AttachPlugin(m_solarRange);
    }
    if (reflow) {
        // A reflow chart holds this element and the alarm limits, both of the same class, so the
        // name is what tells them apart.
        m_eosLimits = new CGGraphLimits;
        name(m_eosLimits, "GraphLimitsEOS");
        m_eosLimits->SetValueCallback(temperature);
        m_profileChart->AttachPlugin(m_eosLimits);
    }
    if (family == kFamilyFurnace) {
        m_furnaceSurveyLimits = new CGGraphLimits;
        name(m_furnaceSurveyLimits, "GraphLimitsFurnaceSurvey");
        m_furnaceSurveyLimits->SetValueCallback(temperature);
        m_profileChart->AttachPlugin(m_furnaceSurveyLimits);
    }
    // The temperature limits the run's alarms check its maxima and minima
    // against, in every family.
    m_alarmLimits = new CGGraphLimits;
    name(m_alarmLimits, "GraphLimitsAlarms");
    m_alarmLimits->SetValueCallback(temperature);
    m_profileChart->AttachPlugin(m_alarmLimits);
    if (reflow) {
        // The area range and the deviation graph belong to the reflow family. With other families
        // m_deviationGraph is null, and the layout and margin methods test for it.
        m_areaRange = new CGAreaRange;
        name(m_areaRange, "AreaRange");
        m_profileChart->AttachPlugin(m_areaRange);
        // Made without a parent and set up first; it receives the view as its parent in the Create
        // call below.
        m_deviationGraph = new CSimpleGraphView;
        m_deviationGraph->setObjectName(QString::fromStdString(p + "DeviationGraph"));
        m_deviationGraph->SetLegendVisible(FALSE);
        // Its curves are differences from the reference: warning and alarm
        // bands either side of zero.
        m_deviationGraph->SetAreaRangeShown(TRUE, TRUE);
        // Its right-click menu offers the two heights.
        m_deviationGraph->SetContextMenu(graph_view::kDeviationGraphMenu);
        // The run's oven zones as the graph options show them, and the
        // narrow axis titles of a graph under the profile.
        m_deviationGraph->SetZoneDisplay(TRUE);
        m_deviationGraph->SetZoneOptionsFromGraphOptions(TRUE);
        m_deviationGraph->SetAxisTitleSizes(2, 0, 1, 0);
        // Zooming and left-button scrolling; its temperatures and times get
        // 3 to 20 labels, the temperatures 4 pixels apart at the least.
        m_deviationGraph->SetZoomEnabled(TRUE);
        m_deviationGraph->SetLeftMouseScrolling(TRUE);
        // The axes are asked for before the graph's own Create, so they may not be there yet; the
        // limits below are then left out.
        if (CGAxes* axes = m_deviationGraph->GetAxes()) {
            axes->SetLabellerMinStep(atLeft, 0.1);
            axes->SetLabellerMinLabels(atLeft, 3);
            axes->SetLabellerMaxLabels(atLeft, graph_view::kDeviationGraphMaxLabels);
            axes->SetLabellerMinStep(atBottom, 10);
            axes->SetLabellerMinLabels(atBottom, 3);
            axes->SetLabellerMaxLabels(atBottom, graph_view::kDeviationGraphMaxLabels);
            if (CAxisLabeller* labeller = axes->GetAxisLabeller())
                labeller->m_verticalWideGap = graph_view::kDeviationGraphVerticalLabelGap;
        }
        // Zooming in it zooms the run: every view of the document follows.
        m_deviationGraph->SetViewsUpdate([this](int hint) {
            if (m_context.updateAllViews)
                m_context.updateAllViews(hint);
        });
        // The graph is hidden at once and stays so until m_deviationGraphShown is set and
        // LayoutCharts gives it a place.
        m_deviationGraph->Create(this, graph_view::kDeviationGraphId);
        m_deviationGraph->hide();
        // The share of the height below the top band that LayoutCharts gives to the graph: just
        // under half when large, a fifth when small.
        m_deviationGraphHeight = options->GetDeviationGraphLarge() ? 0.47 : 0.2;
        // Its height commands start from the height the options keep.
        m_deviationGraph->SetLargeHeight(options->GetDeviationGraphLarge());
    }
    m_legendVisible = graphOptions->ShowProbeKey != 0;
    // Both the legend flag and the deviation graph have to be ready here, since the margins depend
    // on the one and are passed to the other. With no series on the chart yet, the right margin
    // starts at 3.
    SetProfileChartMargins();

    m_zones = new CGZones;
    name(m_zones, "GraphZones");
    m_zones->SetValueCallback(temperature);
    m_zones->SetShowAllZones(FALSE);
    m_zones->SetUnitsFormatter(formatter);
    m_profileChart->AttachPlugin(m_zones);
    if (reflow) {
        m_profileZones = new CGProfileZones;
        name(m_profileZones, "ProfileZones");
        m_profileZones->SetValueCallback(temperature);
        // The oven's own zones are the zones element's; this one draws the
        // recipe's profile zones alone.
        m_profileZones->SetDisplayMode(0);
        m_profileChart->AttachPlugin(m_profileZones);
    }
    // The kiln family has a bar class of its own. Both kinds are kept in the same pointer, so the
    // layout treats them alike.
    m_ovenBar = family == kFamilyKiln ? new CGKilnBar : new CGOvenBar;
    name(m_ovenBar, "OvenBar");
    m_ovenBar->SetLengthUnit(formatter->GetLengthUnit());
    m_ovenBar->SetScaleLabels(TRUE, "###0.###", barLabel);
    m_profileChart->AttachPlugin(m_ovenBar);
    m_ovenBar->SetEditable(TRUE);
    m_ovenBar->SetShowAllZones(FALSE);
    // The remaining families have no mimic bar; m_mimicBar is then null and LayOutBars passes over
    // it.
    if (family == kFamilyOven || family == kFamilyKiln || family == kFamilyFurnace || family == kFamilyFood) {
        m_mimicBar = new CGMimicBar;
        name(m_mimicBar, "MimicBar");
        m_mimicBar->SetCompact(graphOptions->MimicBarHalfHeight != 0);
        m_mimicBar->SetLengthUnit(formatter->GetLengthUnit());
        m_mimicBar->SetScaleLabels(TRUE, "###0.###", barLabel);
        m_profileChart->AttachPlugin(m_mimicBar);
        m_mimicBar->SetEditable(TRUE);
        m_mimicBar->SetShowAllZones(FALSE);
    }
    m_limitLines = new CGColouredLine;
    name(m_limitLines, "ColouredLines");
    m_profileChart->AttachPlugin(m_limitLines);
    m_limitLines->SetVisible(FALSE);
    m_memos = new CGMemos;
    name(m_memos, "2DMemos");
    m_memos->SetEnabled(TRUE);
    m_memos->SetValueCallback(temperature);
    // Memos that ask for it show their end point's time and value.
    m_memos->m_formatter = formatter;
    m_memos->SetMovedCallback([this](const SMemoMovedEvent& event) { return OnMemoMoved(event); });
    m_memos->SetContextCallback([this](const SMemoContextEvent& event) {
        // Only the run's own memos have the menu.
        return event.marker == 1 ? OnMemoContextMenu(event.memoIndex, QPoint(event.point.x, event.point.y)) : 0;
    });
    m_profileChart->AttachPlugin(m_memos);
    m_memos->SetEditable(TRUE);
    m_slopeMarkers = new CGSlopeMarkers;
    name(m_slopeMarkers, "SlopeMarkers");
    m_slopeMarkers->SetEnabled(TRUE);
    m_slopeMarkers->SetEditable(TRUE);
    m_slopeMarkers->SetValueCallback(temperature);
    m_slopeMarkers->SetMovedCallback([this](const SSlopeMarkerMovedEvent& event) { return OnSlopeMarkerMoved(event); });
    m_slopeMarkers->SetContextCallback([this](const SSlopeMarkerContextEvent& event) {
        return OnSlopeMarkerContextMenu(event.index, QPoint(event.point.x, event.point.y));
    });
    // The markers draw with their slope label, in the user's units.
    m_slopeMarkers->m_formatter = formatter;
    m_profileChart->AttachPlugin(m_slopeMarkers);

    // The 3-D chart, unless the probe-lines window takes its place.
    m_no3DChart = options->GetUseNew3DGraph() != 0;
    // When the option is set, m_chart3D and its axes are not made. The methods that lay out, show,
    // hide or delete charts allow for the null pointer.
    if (!m_no3DChart) {
        // The last argument is false because dragging with the left button turns the surface here,
        // where the other charts scroll.
        m_chart3D = MakeChart(this, p + "3DGraph", graph_view::kProfileChartId, false);
        m_chart3D->SetZoomEnabled(FALSE);
        m_chart3D->SetBackWallColor(RGB(192, 192, 192));
        m_chart3D->SetOnMouseDown(
            [this](const SChartMouseEvent& e) { return OnChartMouseDown(e.chart, e.button, e.shift, e.x, e.y); });
        m_chart3D->SetOnMouseUp([this](const SChartMouseEvent& e) { return OnChartMouseUp(e.chart, e.button, e.shift, e.x, e.y); });
        m_chart3D->SetOnAfterDraw([this](CGraph* chart) {
            DrawChartHeader(chart);
            return 0;
        });
        m_axes3D = new CGAxes;
        name(m_axes3D, "3DGraphAxes");
        m_axes3D->SetUnitsFormatter(formatter);
        m_axes3D->SetLabellerMinStep(atLeft, 0.2);
        // Labels on a turned surface crowd sooner: wider gaps between them.
        if (CAxisLabeller* labeller = m_axes3D->GetAxisLabeller()) {
            labeller->m_verticalWideGap = graph_view::k3DVerticalLabelGap;
            labeller->m_horizontalWideGap = graph_view::k3DHorizontalLabelGap;
        }
        // Times in the user's unit, as on the profile chart.
        m_axes3D->SetAxisLabels(atBottom, TRUE, "###0.0##", axisLabel);
        m_chart3D->AttachPlugin(m_axes3D);
        // Dragging with the left button turns the surface; the angle the
        // user leaves it at is kept in the graph options.
        auto* mouse = new CGMouseControl;
        name(mouse, "3DGraphMouseControl");
        mouse->SetEnabled(TRUE);
        mouse->SetMode(1);
        mouse->SetReleaseCallback([this](const SViewReleasedEvent&) {
            KeepSurfaceAngles();
            return 1;
        });
        m_chart3D->AttachPlugin(mouse);
    }

    // The thermo graph.
    m_thermoChart = MakeChart(this, p + "ThermoGraph", graph_view::kThermoChartId, true);
    m_thermoChart->SetAxisTitleSize(atBottom, 1);
    m_thermoChart->SetOnMouseDown([this](const SChartMouseEvent& e) { return OnChartMouseDown(e.chart, e.button, e.shift, e.x, e.y); });
    m_thermoChart->SetOnMouseUp([this](const SChartMouseEvent& e) { return OnChartMouseUp(e.chart, e.button, e.shift, e.x, e.y); });
    m_thermoChart->SetOnAfterDraw([this](CGraph* chart) {
        DrawChartHeader(chart);
        return 0;
    });
    m_thermoAxes = new CGAxes;
    name(m_thermoAxes, "ThermoGraphAxes");
    m_thermoAxes->SetUnitsFormatter(formatter);
    m_thermoAxes->SetAxisLabels(atBottom, TRUE, "###0.0##", axisLabel);
    m_thermoAxes->SetAxisLabels(atTop, TRUE, "###0.0##", axisLabel);
    // The length unit and the step belong together and have to change together: a step of 0.01
    // suits metres but would be far too fine for millimetres.
    m_thermoAxes->SetAxisLengthUnit(atTop, formatter->GetLengthUnit());
    m_thermoAxes->SetLabellerMinStep(atTop, ThermoTopAxisMinimumStep(formatter->GetLengthUnit()));
    m_thermoAxes->SetLabellerMinLabels(atTop, 1);
    m_thermoAxes->SetLabellerMinStep(atBottom, 10);
    m_thermoAxes->SetLabellerMinLabels(atBottom, 1);
    m_thermoAxes->SetLabellerMaxLabels(atLeft, 10);
    m_thermoAxes->SetLabellerMaxLabels(atBottom, 10);
    m_thermoAxes->SetZoomCallback([this](const SAxesZoomEvent& e) { return OnZoomRectangle(5, e.axes, e.zoomed ? e.rect : nullptr); });
    m_thermoAxes->SetRubberBandCallback([this](const SAxesZoomEvent& e) { return OnZoomRectangle(4, e.axes, e.rect); });
    m_thermoAxes->SetScrollCallback([this](const SAxesScrollEvent& e) { return OnZoomRectangle(4, e.axes, e.rect); });
    m_thermoChart->AttachPlugin(m_thermoAxes);
    m_thermoZones = new CGZones;
    name(m_thermoZones, "ThermoGraphZones");
    m_thermoZones->SetValueCallback(temperature);
    m_thermoZones->SetShowAllZones(FALSE);
    m_thermoZones->SetDisplayMode(1);
    m_thermoZones->SetUnitsFormatter(formatter);
    m_thermoChart->AttachPlugin(m_thermoZones);
    m_thermoMousePosition = new CGMousePosition;
    name(m_thermoMousePosition, "ThermoMousePosition");
    m_thermoMousePosition->SetReadoutInterval(CMilliseconds(250));
    m_thermoMousePosition->SetReadoutCallback(
        [this](const SMouseReadoutEvent& e) { return ShowMousePosition(e.bottom, e.left, e.right, e.inside, true); });
    m_thermoChart->AttachPlugin(m_thermoMousePosition);
    // The oven over the image: pinned to its top edge with the scale on the
    // bar's bottom edge, unfilled so the image's own zones show.
    m_thermoOvenBar = new CGOvenBar;
    name(m_thermoOvenBar, "ThermoOvenBar");
    m_thermoOvenBar->m_pinToChartTop = TRUE;
    m_thermoOvenBar->m_scaleAtBottom = TRUE;
    m_thermoOvenBar->m_fill = FALSE;
    m_thermoOvenBar->SetLengthUnit(formatter->GetLengthUnit());
    m_thermoOvenBar->SetScaleLabels(TRUE, "###0.###", barLabel);
    m_thermoOvenBar->SetShowAllZones(FALSE);
    m_thermoChart->AttachPlugin(m_thermoOvenBar);
    m_thermoOvenBar->SetEditable(FALSE);

    // The trend chart.
    m_trendChart = MakeChart(this, p + "TChartTrendGraph", graph_view::kTrendChartId, true);
    m_trendChart->SetOnMouseDown([this](const SChartMouseEvent& e) { return OnChartMouseDown(e.chart, e.button, e.shift, e.x, e.y); });
    m_trendChart->SetOnMouseUp([this](const SChartMouseEvent& e) { return OnChartMouseUp(e.chart, e.button, e.shift, e.x, e.y); });
    m_trendChart->SetOnAfterDraw([this](CGraph* chart) {
        DrawChartHeader(chart);
        return 0;
    });
    m_trendChart->SetLegendVisible(TRUE);
    m_trendChart->SetLegendSymbolWidth(25);
    m_trendChart->SetAxisTitleSize(atLeft, 1);
    m_trendChart->SetAxisTitleSize(atBottom, 9);
    // Scrolled both ways, with the right button too (a right press on the
    // view's charts is the context menu's: OnChartMouseDown stops it).
    m_trendChart->SetScrollMode(3);
    m_trendChart->SetDisableRightMouseScroll(FALSE);
    SetTrendChartMargins();
    m_trendAxes = new CGAxes;
    name(m_trendAxes, "TrendGraphAxes");
    m_trendAxes->SetUnitsFormatter(formatter);
    // The trend's axes have a label handler of their own, so changes to OnAxisLabelEvent do not
    // reach this chart.
    auto trendLabel = [this](const SAxisLabelRequest& request) { return OnTrendAxisLabelEvent(request); };
    m_trendAxes->SetAxisLabels(atBottom, TRUE, "####0.0##", trendLabel);
    m_trendAxes->SetAxisLabels(atLeft, TRUE, "####0.0##", trendLabel);
    m_trendAxes->SetLabellerMinStep(atLeft, 0.01);
    m_trendAxes->SetLabellerMinLabels(atLeft, 3);
    m_trendAxes->SetLabellerMaxLabels(atLeft, 8);
    m_trendAxes->SetLabellerMinStep(atBottom, 1);
    m_trendAxes->SetLabellerMinLabels(atBottom, 3);
    m_trendAxes->SetLabellerMaxLabels(atBottom, 8);
    m_trendAxes->SetZoomCallback([this](const SAxesZoomEvent& e) { return OnZoomRectangle(5, e.axes, e.zoomed ? e.rect : nullptr); });
    m_trendAxes->SetRubberBandCallback([this](const SAxesZoomEvent& e) { return OnZoomRectangle(4, e.axes, e.rect); });
    m_trendAxes->SetScrollCallback([this](const SAxesScrollEvent& e) { return OnZoomRectangle(4, e.axes, e.rect); });
    m_trendChart->AttachPlugin(m_trendAxes);
    m_trendMousePosition = new CGMousePosition;
    name(m_trendMousePosition, "TrendMousePosition");
    m_trendMousePosition->SetReadoutInterval(CMilliseconds(250));
    {
        SMouseHoverHandlers hover;
        // The event's axis values are not used: the label is found from the pixel position alone.
        hover.position = [this](const SMousePositionHoverEvent&) {
            long x = 0, y = 0;
            if (m_trendChart != nullptr)
                m_trendChart->GetMousePosition(x, y);
            return ShowTrendHoverLabel(x, y);
        };
        hover.withdrawn = [this](const SMouseHoverWithdrawnEvent&) { return HideProbeHoverLabel(); };
        m_trendMousePosition->SetPositionHover(TRUE);
        m_trendMousePosition->SetHoverCallback(std::move(hover));
    }
    m_trendChart->AttachPlugin(m_trendMousePosition);
    m_trend = new CGZentrioTrend;
    name(m_trend, "TrendPlugin");
    m_trend->SetShowInLegend(FALSE);
    m_trend->SetTrendLinePrefix("TrendLineLabel");
    m_trend->m_colours = options->GetProbeColors();
    // The trend draws its values as the user reads them.
    m_trend->SetYConverter([this](const SValueConversion& conversion) {
        if (conversion.value != nullptr)
            *conversion.value = TrendValueToDisplay(*conversion.value);
        return 1;
    });
    m_trendChart->AttachPlugin(m_trend);

    SetDisplayMode(0);
    // No chart holds data yet. UpdateDisplay builds each one when its mode is first shown, which
    // spares the work for displays that are not opened.
    ClearBuiltFlags();
    m_trendLimitLines = new CGColouredLine;
    name(m_trendLimitLines, "TrendColouredLines");
    m_trendChart->AttachPlugin(m_trendLimitLines);
    m_trendLimitLines->SetVisible(FALSE);

    m_telemetryViewPeriod = graphOptions->TelemetryViewPeriod;
    m_telemetryCentreInYAxis = graphOptions->TelemetryCenterInYAxis;
    m_telemetryYAxisRange = graphOptions->TelemetryYAxisRange.GetCelsius();
    // This has to follow the last element made, the trend's limit lines, because LoadElementTexts
    // silently passes over elements that are still null.
    LoadElementTexts();
    // The controller ignores a call without a chart or axes, so it is attached only now that both
    // exist. Attaching also empties its list of traces.
    m_rightAxis.Attach(m_profileChart, m_profileAxes, options, formatter);
    RegisterMessageHandlers();
    // Layout comes last, when the charts and bars it places have all been made.
    LayoutCharts();
    return TRUE;
}

// Sets texts on elements that exist and creates nothing, so it can be repeated, for example after
// a change of language.
void CGraphView::LoadElementTexts()
{
    // The labels of the trend chart's target and limit lines.
    static const struct {
        int line;
        UINT text;
    } trendLineTexts[] = {{0, 707}, {1, 713}, {3, 715}, {6, 705}, {2, 711}, {5, 702}, {4, 709}};
    if (m_trendLimitLines != nullptr)
        for (const auto& entry : trendLineTexts)
            m_trendLimitLines->SetLabel(entry.line, LoadStringText(entry.text));
    // The trend's items are named as probes: the probe text and the number.
    if (m_trend != nullptr)
        m_trend->SetSeriesPrefix(LoadStringText(433));
    m_headerBitmapText = LoadStringText(1212);
    m_headerText = LoadStringText(1213);
    if (m_wavePreHeatCursor != nullptr)
        m_wavePreHeatCursor->SetCursorLabel(LoadStringText(1626), 0);
    if (m_profileZones != nullptr) {
        m_profileZones->SetWindowLabel(LoadStringText(1215));
        m_profileZones->SetUnnamedZoneFormat(LoadStringText(1214));
    }
}

double CGraphView::ThermoTopAxisMinimumStep(int lengthUnit)
{
    // The step counts in the axis's own unit: 0.01 in metres is 10 mm, and 0.05 in inches is about
    // 1.3 mm. An unknown unit gets the same step as millimetres.
    switch (lengthUnit) {
    case 0: return 1.0;    // millimetres
    case 1: return 0.1;    // centimetres
    case 2: return 0.01;   // metres
    case 3: return 0.05;   // inches
    case 4: return 0.01;   // feet
    default: return 1.0;
    }
}

void CGraphView::SetProfileChartMargins()
{
    if (m_profileChart == nullptr || GetGraphOptions() == nullptr)
        return;
    // The margin is narrow only where a legend can really stand: it is switched on and the chart
    // has at least one series. Call this method again when either of them changes.
    const long right = m_legendVisible && m_profileChart->GetSeriesCount() > 0 ? 1 : 3;
    m_profileChart->SetPanelMargin(3, 1, right, 2);
    m_bottomMargin = 2;
    // The deviation graph gets the same right margin as the profile chart above it, so the two
    // plots keep matching right-hand sides.
    if (m_deviationGraph != nullptr)
        m_deviationGraph->SetPanelMargins(3, 4, right, 6);
}

void CGraphView::SetTrendChartMargins()
{
    // Here the legend flag alone decides; unlike on the profile chart, the number of series plays
    // no part.
    if (m_trendChart != nullptr)
        m_trendChart->SetPanelMargin(2, 1, m_legendVisible ? 1 : 2, 2);
}

int CGraphView::SetDisplayMode(int mode)
{
    // The old mode is saved before it is overwritten. Setting the same mode twice makes both
    // equal, and the mode before that is lost. The display itself changes only when UpdateDisplay
    // runs.
    m_previousDisplayMode = m_displayMode;
    m_displayMode = mode;
    return m_displayMode;
}

void CGraphView::ClearBuiltFlags()
{
    // Marks every chart as out of date. UpdateDisplay then rebuilds the one on show, and the
    // others when their mode is next chosen.
    m_profileBuilt = m_chart3DBuilt = m_trendBuilt = m_thermoBuilt = FALSE;
}

CGraph* CGraphView::GetDeviationGraphChart() const
{
    return m_deviationGraph;
}

CGraph* CGraphView::GetSecondGraph() const
{
    // Null while the deviation graph is switched off, even though the object exists;
    // GetDeviationGraphChart returns it in both cases.
    return m_deviationGraphShown ? GetDeviationGraphChart() : nullptr;
}

BOOL CGraphView::IsProfileChartVisible() const
{
    return m_profileChart != nullptr && m_profileChart->GetChartVisible();
}

BOOL CGraphView::Is3DChartVisible() const
{
    // Also true for the probe-lines window. A caller that has to tell the two apart asks
    // IsLines3DWindowVisible as well.
    return (m_chart3D != nullptr && m_chart3D->GetChartVisible()) || IsLines3DWindowVisible();
}

BOOL CGraphView::IsLines3DWindowVisible() const
{
    return m_lines3DWindow != nullptr && m_lines3DWindow->isVisible();
}

BOOL CGraphView::IsThermoChartVisible() const
{
    return m_thermoChart != nullptr && m_thermoChart->isVisible();
}

BOOL CGraphView::IsTrendChartVisible() const
{
    return m_trendChart != nullptr && m_trendChart->GetChartVisible();
}

BOOL CGraphView::GetVisibleChartKind(int& kind) const
{
    // The probe-lines window also satisfies Is3DChartVisible, so the second test excludes it and
    // it reaches its own branch at the end. With nothing visible the result is FALSE and kind
    // keeps the value the caller gave it.
    if (IsProfileChartVisible())
        kind = 0;
    else if (Is3DChartVisible() && !IsLines3DWindowVisible())
        kind = 1;
    else if (IsThermoChartVisible())
        kind = 3;
    else if (IsTrendChartVisible())
        kind = 4;
    else if (IsLines3DWindowVisible())
        kind = 0;   // the probe-lines window prints and copies as the profile
    else
        return FALSE;
    return TRUE;
}

CGraph* CGraphView::GetVisibleChart() const
{
    // Tested in the same order as in GetVisibleChartKind. For the probe-lines window the profile
    // chart is handed out, which agrees with the kind 0 reported there.
    if (IsProfileChartVisible())
        return m_profileChart;
    // The probe-lines window stands in for a 3-D chart that is never made.
    if (Is3DChartVisible())
        return IsLines3DWindowVisible() ? m_profileChart : static_cast<CGraph*>(m_chart3D);
    if (IsThermoChartVisible())
        return m_thermoChart;
    if (IsTrendChartVisible())
        return m_trendChart;
    return nullptr;
}

void CGraphView::SetTopMargin(int pixels)
{
    // A negative margin counts as 0. LayoutCharts then moves the child windows, and update()
    // redraws the view's own area around them.
    m_topMargin = std::max(0, pixels);
    LayoutCharts();
    update();
}


void CGraphView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The child windows are placed by hand, so every change of size has to come through here.
    LayoutCharts();
}

void CGraphView::AlignDeviationGraphLabels()
{
    // The deviation graph under the profile shares its time axis: both give
    // their temperature labels the wider of the two rooms, so the plots'
    // left edges line up (the profile alone keeps its own).
    CGAxes* deviation = m_deviationGraph != nullptr ? m_deviationGraph->GetAxes() : nullptr;
    if (m_profileAxes == nullptr || deviation == nullptr)
        return;
    // With measured widths of 38 and 52 pixels both axes get 52. While the deviation graph is
    // hidden the room is 0.
    const long room = m_deviationGraphShown ? std::max(m_profileAxes->GetMeasuredLabelWidth(atLeft),
                                                       deviation->GetMeasuredLabelWidth(atLeft))
                                            : 0;
    m_profileAxes->SetAxisLabelRoom(atLeft, room);
    deviation->SetAxisLabelRoom(atLeft, room);
}

void CGraphView::LayoutCharts()
{
    // The band at the top (the run tab strip), the animation window at the
    // right, the deviation graph along the bottom.
    const int band = m_topMargin;
    int width = this->width();
    if (m_animationShown && m_animationWindow != nullptr) {
        width -= m_animationWindow->width();
        m_animationWindow->setGeometry(width + 10, band, m_animationWindow->width(), height() - band);
        // Showing, raising and focusing happen only on the change from hidden to shown. Without
        // this test each resize would pull the keyboard focus to the animation window.
        if (m_animationWindow->isHidden()) {
            m_animationWindow->show();
            m_animationWindow->raise();
            m_animationWindow->setFocus();
        }
    } else if (m_animationWindow != nullptr && !m_animationWindow->isHidden()) {
        m_animationWindow->hide();
    }
    int height = this->height();
    if (m_deviationGraph != nullptr && m_deviationGraphShown) {
        // The share applies to the height below the band: a view 640 high with a band of 40 and a
        // share of 0.2 gives the graph 120, which leaves 480 for the chart. Fractions of a pixel
        // are dropped.
        const int deviation = static_cast<int>((height - band) * m_deviationGraphHeight);
        m_deviationGraph->setGeometry(0, height - deviation, width, deviation);
        m_deviationGraph->show();
        height -= deviation;
    }
    const int chartHeight = height - band;
    // In a view too low for a chart the charts keep their last geometry; a height of 0 or less is
    // not passed on to them.
    if (chartHeight <= 0)
        return;
    // The charts get the same rectangle whether shown or hidden, so a chart is already in place
    // when its mode is chosen. An unchanged rectangle is not set again.
    for (CGraph* chart : {m_profileChart, m_chart3D, m_thermoChart, m_trendChart})
        if (chart != nullptr && chart->geometry() != QRect(0, band, width, chartHeight))
            chart->setGeometry(0, band, width, chartHeight);
    if (m_lines3DWindow != nullptr)
        m_lines3DWindow->setGeometry(0, band, width, chartHeight);
    // The bars are worked out only after the chart they are attached to has its new size.
    LayOutBars();
}

void CGraphView::LayOutBars()
{
    // The casts give the braced list a single element type, which the loop needs because the two
    // bars are of different classes.
    for (CGFloatingBar* bar : {static_cast<CGFloatingBar*>(m_ovenBar), static_cast<CGFloatingBar*>(m_mimicBar)})
        if (bar != nullptr && bar->IsAttached()) {
            // The bar's rectangle is renewed first, and the panel margin is adjusted after it.
            bar->CalculateBarRect();
            bar->AdjustPanelMargin();
        }
}

void CGraphView::HideChartsExcept(QWidget* shown)
{
    // When the probe-lines window replaces the 3-D chart, m_chart3D is null and mode 1 passes null
    // for shown. Testing the mode as well keeps the window open in that case.
    if (m_lines3DWindow != nullptr && (shown != nullptr || m_displayMode != 1))
        m_lines3DWindow->hide();
    for (CGraph* chart : {m_profileChart, m_chart3D, m_thermoChart, m_trendChart})
        if (chart != nullptr && chart != shown && !chart->isHidden())
            chart->SetChartVisible(FALSE);
    // A hidden chart reads out nothing in the status bar.
    for (auto [chart, readOut] : {std::pair{m_profileChart, m_profileMousePosition},
                                  std::pair{m_thermoChart, m_thermoMousePosition},
                                  std::pair{m_trendChart, m_trendMousePosition}})
        if (chart != nullptr && chart != shown && readOut != nullptr && readOut->IsEnabled())
            readOut->SetEnabled(FALSE);
    // The deviation graph goes together with the profile chart. It is also hidden when it was
    // switched off while the profile stays on show.
    if (m_deviationGraph != nullptr && (shown != m_profileChart || !m_deviationGraphShown))
        m_deviationGraph->hide();
}

void CGraphView::EnableReadOut(CGMousePosition* readOut)
{
    // The chart shown reads out the mouse position again (a closed run or
    // an empty display switched it off).
    if (readOut != nullptr && !readOut->IsEnabled())
        readOut->SetEnabled(TRUE);
}

void CGraphView::ShowProfileChart()
{
    if (m_profileChart == nullptr)
        return;
    // The chart is placed before it is made visible, so it does not appear at an old size first.
    LayoutCharts();
    if (m_profileChart->isHidden())
        m_profileChart->SetChartVisible(TRUE);
    EnableReadOut(m_profileMousePosition);
}

void CGraphView::Show3DChart()
{
    // Null when the probe-lines window is in use; UpdateDisplay shows that window itself.
    if (m_chart3D == nullptr)
        return;
    LayoutCharts();
    if (m_chart3D->isHidden())
        m_chart3D->SetChartVisible(TRUE);
}

void CGraphView::ShowThermoGraphChart()
{
    if (m_thermoChart == nullptr)
        return;
    // The same order as for the profile chart: place, show, then switch on the readout that
    // HideChartsExcept had turned off.
    LayoutCharts();
    if (m_thermoChart->isHidden())
        m_thermoChart->SetChartVisible(TRUE);
    EnableReadOut(m_thermoMousePosition);
}

void CGraphView::ShowTrendChart()
{
    if (m_trendChart == nullptr)
        return;
    LayoutCharts();
    if (m_trendChart->isHidden())
        m_trendChart->SetChartVisible(TRUE);
    EnableReadOut(m_trendMousePosition);
}

void CGraphView::Repaint()
{
    // UpdateDisplay brings the child charts up to date at once, while update() only schedules a
    // paint of the view's own area, which Qt may merge with other requests.
    ++m_repaintCount;
    UpdateDisplay();
    update();
}

void CGraphView::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    // The charts are child widgets and paint themselves; OnDraw covers only the area of the view
    // that they leave bare.
    OnDraw(painter);
}

namespace {

// A recorded run none of whose runs has a reading yet (a download's run
// before its readings came, or one whose logger stopped answering first)
// has no extents to draw on: the view stays empty rather than show axes of
// no readings.
bool HasNoReadings(const CVekfile& run)
{
    // Null probes and probes without samples are both passed over, so a run with no probes at all
    // also counts as having no readings.
    const auto noneIn = [](const CVekfile& each) {
        for (int p = 0; p < each.GetProbeCount(); ++p)
            if (const CProbeResult* probe = each.GetProbeResult(p); probe != nullptr && probe->GetSampleCount() > 0)
                return false;
        return true;
    };
    if (!noneIn(run))
        return false;
    // One overlay with readings is enough to have the charts drawn, even if the main run is empty.
    for (int i = 0; i < run.GetOverlayCount(); ++i)
        if (const CVekfile* overlay = run.GetOverlay(i); overlay != nullptr && !noneIn(*overlay))
            return false;
    return true;
}

} // namespace

void CGraphView::UpdateDisplay()
{
    // The chart of the display mode, built for the current data when it is
    // not yet; the other charts hidden.
    const CVekfile* run = GetRun();
    // A real-time run is exempt from the test for readings, as its readings are still to come. A
    // missing run does not stop the display here either: the chart of the mode is still built and
    // shown.
    if (!m_viewReady || m_profileChart == nullptr || (run != nullptr && !run->IsRealTime() && HasNoReadings(*run))) {
        HideChartsExcept(nullptr);
        return;
    }
    switch (m_displayMode) {
    case 0:
        // The chart is built or rezoomed before it is shown, so it appears with the current data
        // and range.
        if (m_profileBuilt)
            ReapplyCurrentZoom();
        else
            BuildProfileChart();
        HideChartsExcept(m_profileChart);
        ShowProfileChart();
        break;
    // A chart already built takes the zoom chosen since (a zoom command, a
    // mouse zoom on another display); an unbuilt one applies it as it builds.
    case 1:
        HideChartsExcept(m_chart3D);
        if (m_chart3DBuilt)
            ReapplyCurrentZoom();
        else
            Build3DChart();
        Show3DChart();
        // Only one of the two 3-D displays is in use: the probe-lines window is shown only where
        // no 3-D chart was made.
        if (m_lines3DWindow != nullptr && m_chart3D == nullptr)
            m_lines3DWindow->show();
        break;
    case 6:
        if (m_thermoBuilt)
            ReapplyCurrentZoom();
        else
            BuildThermoGraphChart();
        HideChartsExcept(m_thermoChart);
        ShowThermoGraphChart();
        break;
    case 7:
        if (m_trendBuilt)
            ReapplyCurrentZoom();
        else
            BuildTrendChart();
        HideChartsExcept(m_trendChart);
        ShowTrendChart();
        break;
    default:
        // Modes without a chart, such as 3 to 5, leave the bare view, which OnDraw then fills.
        HideChartsExcept(nullptr);
        break;
    }
}

void CGraphView::OnDraw(QPainter& painter)
{
    if (!m_viewReady || m_profileChart == nullptr) {
        // Modes 3, 5 and 4 give the variants 0, 1 and 2, each with its own text. Other modes give
        // 3, for which PaintEmptyView paints plain white.
        const int variant = m_displayMode == 3 ? 0 : m_displayMode == 5 ? 1 : m_displayMode == 4 ? 2 : 3;
        PaintEmptyView(painter, variant);
        return;
    }
    // The view is ready but the mode has no chart. Mode 3 gives variant 0, mode 4 gives 2, and
    // other modes without a chart, 5 among them, give 1.
    if (m_displayMode != 0 && m_displayMode != 1 && m_displayMode != 6 && m_displayMode != 7)
        PaintEmptyView(painter, m_displayMode == 3 ? 0 : m_displayMode == 4 ? 2 : 1);
    if (m_animationShown && m_animationWindow != nullptr) {
        // The separator left of the animation window.
        const int x = width() - m_animationWindow->width() - 10;
        const int top = m_topMargin + 1;
        painter.fillRect(QRect(x, top, 10, height() - top), QColor(0, 0, 128));
        painter.drawLine(x + 9, top, x + 9, height());
    }
}

void CGraphView::PaintEmptyView(QPainter& painter, int variant)
{
    // White; the live displays waiting for readings (kinds 0 to 2) show the
    // assistant's balloon saying what the view waits for.
    const QRect area = rect().adjusted(0, m_topMargin, 0, 0);
    painter.fillRect(area, Qt::white);
    // Stops at plain white for variant 3, and keeps the index into the table below within 0 to 2.
    if (variant < 0 || variant > 2)
        return;
    static const UINT texts[3] = {1536, 1542, 1539};
    const CGlobalOptions* options = GetGlobalOptions();
    // Without options, or with the assistant switched off in them, Draw is still called, but with
    // the assistant disabled and an empty sub-text.
    const bool shown = options != nullptr && options->GetUseTuvelar() != 0;
    // Once: the assistant's picture and the language's face name.
    m_assistant->Initialize(0, nullptr);
    // One assistant serves the three variants, so it is reset before it gets the text and picture
    // of the current one.
    m_assistant->Reset();
    m_assistant->SetText(LoadStringText(texts[variant]));
    m_assistant->SetPicture(variant == 0 ? 2481 : 2482);
    m_assistant->SetEnabled(shown);
    m_assistant->SetSubText(shown ? LoadStringText(1545) : std::string());
    m_assistant->Draw(painter, area);
}

void CGraphView::SetLoggerAttributes(int sampleCount, const CMilliseconds& duration)
{
    m_loggerSampleCount = sampleCount;
    m_loggerRunDuration = duration;
}

void CGraphView::SetProbeWindowCursorCallback(int window, DataCursorCallback callback)
{
    // The mask turns any window number into index 0 or 1: 2 shares the entry of 0, and 3 that of
    // 1. A new callback replaces the one held there.
    m_probeWindowCursor[window & 1] = std::move(callback);
}

void CGraphView::ClearProbeWindowCursorCallback(int window)
{
    // An empty entry is passed over by OnDataCursorMoved, so a window that closes has to clear its
    // callback here.
    m_probeWindowCursor[window & 1] = nullptr;
}

bool CGraphView::HasProbeWindowCursorCallback(int window) const
{
    return static_cast<bool>(m_probeWindowCursor[window & 1]);
}

BOOL CGraphView::MoveDataCursor(const CMilliseconds& time)
{
    CVekfile* run = GetRun();
    if (run == nullptr)
        return FALSE;
    // The run takes the new time first and keeps its cursor value. This happens even if the view
    // has no cursor, so FALSE does not mean that the time was refused.
    run->SetCursorTime(time, run->GetCursorValue());
    if (m_viewDataCursor == nullptr)
        return FALSE;
    // Whether the cursor moved is judged by reading its time before and after, not by the
    // argument. A request that leaves it where it was returns FALSE without a repaint.
    const CMilliseconds before = m_viewDataCursor->GetCursorTime(0);
    m_viewDataCursor->SetCursorTime(time, TRUE, 0);
    if (m_viewDataCursor->GetCursorTime(0) == before)
        return FALSE;
    if (m_profileChart != nullptr)
        m_profileChart->Repaint();
    return TRUE;
}

CMilliseconds CGraphView::GetDataCursorTime() const
{
    // A time of 0 stands for a missing cursor as well as for one at the start, so the result alone
    // does not tell the two apart.
    return m_viewDataCursor != nullptr ? m_viewDataCursor->GetCursorTime(0) : CMilliseconds(0);
}

// The entries are called in index order, and each is copied only when its turn comes. If the first
// callback clears the second entry, the second is therefore skipped.
void CGraphView::OnDataCursorMoved(const CMilliseconds& time)
{
    // A callback may clear itself (its window closes): call copies.
    for (const DataCursorCallback& held : m_probeWindowCursor)
        if (DataCursorCallback callback = held)
            callback(time);
}

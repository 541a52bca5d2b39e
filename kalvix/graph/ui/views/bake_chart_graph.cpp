/*
 * Draws the bake chart of a run and its visible overlays on a chart widget that it creates and
 * fills with plugins: cure window areas, axes, memos, lines, iso-cure lines, tolerance curves and
 * legend. Create comes first, then SetRun, which finds the recipe's parameters and the display
 * options. Refresh copies the cure windows out of the parameters and rebuilds areas, tolerance
 * plugins and legend; with a run it leaves range and lines to UpdateLines, which has to follow.
 * Times are in milliseconds, and model values and m_range are in Celsius; temperatures turn into
 * the user's unit on their way to the plugins.
 */
#include "kalvix/graph/ui/views/bake_chart_graph.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/curves/bake_chart_tolerance_curve.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/results/bake_chart_analysis_results.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/time_measurement_pair.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/ui/ui_font.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/editors/g_tolerance_curve.h"
#include "kalvix/graph/ui/plugins/g_axes.h"
#include "kalvix/graph/ui/plugins/g_bake_chart_legend.h"
#include "kalvix/graph/ui/plugins/g_editable_areas.h"
#include "kalvix/graph/ui/plugins/g_isocure_lines.h"
#include "kalvix/graph/ui/plugins/g_memos.h"
#include "kalvix/graph/ui/plugins/g_mouse_position.h"
#include "kalvix/graph/ui/plugins/g_plugin_utils.h"
#include "kalvix/graph/ui/plugins/g_simple_line.h"
#include "kalvix/model/curves/cure_schedule.h"
#include "kalvix/model/curves/cure_window.h"
#include "kalvix/model/parameters/bake_chart_analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/memo.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/chart/axis.h"
#include "platform/chart/canvas.h"
#include "platform/chart/graph.h"

#include <QLabel>
#include <QPoint>
#include <QRect>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <string>

namespace bake_chart_graph_local {

constexpr int kBakeChartAnalysisType = 11;
constexpr unsigned kTextProbeType7 = 34003;
constexpr unsigned kTextTemperatureAxis = 34008;
constexpr unsigned kTextTimeAxis = 34009;
constexpr unsigned kTextLegendTitle = 34010;
constexpr unsigned kTextRunCounter = 34011;
constexpr unsigned kTextCureWindow = 34015;
constexpr unsigned kTextAverage = 34018;

// The bake chart analysis of a run: the first analysis of the first results
// set whose first analysis is a bake chart.
const CAnalysis* FindBakeChartAnalysis(const CVekfile* run)
{
    // The null test is part of the loop condition, so a null run ends the loop at once and gives
    // null, just as a run without a bake chart analysis does.
    for (int s = 0; run != nullptr && s < run->GetResultsSetCount(); ++s) {
        const CResultsSet* set = run->GetResultsSet(s);
        const CAnalysis* first = set != nullptr && set->GetAnalysisCount() > 0 ? set->GetAnalysis(0) : nullptr;
        if (first != nullptr && first->GetType() == kBakeChartAnalysisType)
            return first;
    }
    return nullptr;
}

const CBakeChartAnalysisResults* ResultsOf(const CAnalysis* analysis)
{
    // The cast gives null for missing results and for results of another type, so callers have one
    // test to make. A non-null answer also proves that the analysis itself was not null.
    return analysis != nullptr ? dynamic_cast<const CBakeChartAnalysisResults*>(analysis->GetResults()) : nullptr;
}

std::string FormatOne(unsigned id, const std::string& argument)
{
    // The loaded text is used as the printf format and gets one string argument, so it may hold
    // one %s and no other conversion.
    const std::string format = LoadStringText(id);
    // The buffer is the length of both texts plus 16, which is enough for one insertion and the
    // final zero: "Time [%s]" with "min" gives 9 + 3 + 16 = 28 bytes for 10 characters.
    std::vector<char> text(format.size() + argument.size() + 16);
    std::snprintf(text.data(), text.size(), format.c_str(), argument.c_str());
    return text.data();
}

// The runs the lines come from: the run itself when its base run is shown
// (index -1), then every visible overlay.
std::vector<std::pair<int, const CVekfile*>> ShownRuns(const CVekfile* run)
{
    std::vector<std::pair<int, const CVekfile*>> runs;
    if (run == nullptr)
        return runs;
    // The base run must come first, because CalculateRange treats the first entry specially.
    // Overlays keep their index in the base run even when others are hidden: with the base shown
    // and overlays 0 and 2 visible the list holds -1, 0 and 2.
    if (run->IsBaseRunShown())
        runs.emplace_back(-1, run);
    for (int i = 0; i < run->GetOverlayCount(); ++i)
        if (const CVekfile* overlay = run->GetOverlay(i); overlay != nullptr && run->IsOverlayVisible(i))
            runs.emplace_back(i, overlay);
    return runs;
}

} // namespace bake_chart_graph_local

// Works out what goes in front of a line's title. A logger of a set gets its number in square
// brackets, the base being 1 and overlay 0 being 2; another overlay gets the counter word and a
// number in round brackets; a base run that is no logger gets no prefix. An overlay index without
// a run leaves the owner as constructed.
SBakeChartLineOwner NameBakeChartLineOwner(const CVekfile& base, int runIndex, const std::string& runCounter)
{
    SBakeChartLineOwner owner;
    const CVekfile* run = runIndex < 0 ? &base : base.GetOverlay(runIndex);
    if (run == nullptr)
        return owner;
    if (run->IsLoggerOfSet()) {
        owner.loggerNumber = runIndex + 2;
        owner.prefix = "[" + std::to_string(owner.loggerNumber) + "] ";
    } else if (runIndex >= 0) {
        // Other runs are counted after the set's shown loggers.
        int multiLoggerRuns = base.IsBaseRunShown() && base.IsLoggerOfSet() ? 1 : 0;
        for (int i = 0; i < base.GetOverlayCount(); ++i)
            if (const CVekfile* overlay = base.GetOverlay(i);
                overlay != nullptr && base.IsOverlayVisible(i) && overlay->IsLoggerOfSet())
                ++multiLoggerRuns;
        // Example with everything visible: the base and overlay 0 are loggers and overlay 1 is
        // another run. Two loggers are counted, so overlay 1 gets 1 + 2 - 2 = 1 and is the first
        // of the other runs. Without loggers the number is simply the index plus 1.
        const int overlayNumber = multiLoggerRuns >= 1 ? runIndex + 2 - multiLoggerRuns : runIndex + 1;
        owner.prefix = "(" + runCounter + " " + std::to_string(overlayNumber) + ") ";
    }
    return owner;
}

namespace bake_chart_graph_local {

// The run's temperature probe results, in probe order.
std::vector<const CProbeResult*> TemperatureProbes(const CVekfile* run)
{
    // The position in this list, not the probe number, is the index that CalculateRange and
    // BuildLines pass to GetResult. Disabled probes therefore stay in the list; leaving them out
    // here would shift the results of the probes behind them. BuildLines skips them later.
    std::vector<const CProbeResult*> probes;
    for (int i = 0; i < run->GetProbeCount(); ++i)
        if (const CProbeResult* probe = run->GetProbeResult(i); probe != nullptr && probe->GetMeasurementType() == 0)
            probes.push_back(probe);
    return probes;
}

} // namespace bake_chart_graph_local

// --- range and grid steps -----------------------------------------------------------

void SBakeChartRange::IncludeTime(double time)
{
    // Start and end move independently, so a range that begins with start above end takes both
    // from its first time. ApplyRange reads start > end as a range that nothing was added to.
    start = std::min(start, time);
    end = std::max(end, time);
}

void SBakeChartRange::Include(double time, double celsius)
{
    // The temperature must be in Celsius, whatever the chart shows, because ApplyRange converts
    // the limits afterwards.
    IncludeTime(time);
    minimum = std::min(minimum, celsius);
    maximum = std::max(maximum, celsius);
}

double BakeChartTemperatureStep(double span)
{
    // The span is in the shown unit, since UpdateGridSteps reads it from the axis. The limits are
    // exclusive: 19.9 gives steps of 0.5, 20 gives 1, and 500 already gives 10.
    return span < 20 ? 0.5 : span < 100 ? 1.0 : span < 500 ? 5.0 : 10.0;
}

double BakeChartTimeStep(double span)
{
    struct SStep { double below, step; };
    // Both columns are milliseconds. The first row whose limit lies above the span wins, so the
    // rows must stay in ascending order. Exactly one hour is not below 3600000 and takes the next
    // row, 30 seconds; a day or more falls through to two minutes.
    static constexpr SStep kBakeChartTimeSteps[] = {{60000, 1000},       {900000, 2000},    {1800000, 5000},
                                                    {3600000, 15000},    {18000000, 30000}, {86400000, 60000}};
    for (const SStep& s : kBakeChartTimeSteps)
        if (span < s.below)
            return s.step;
    return 120000;
}

// Derives three time and temperature pairs and two limits from the outline of a window. Points at
// 10 and 20 min with 200 degrees and at 25 and 30 min with 180 degrees give pair 1 as 10 min at
// 200, pair 3 as 25 min at 180 and pair 2 as 15 min at 190, with limits of 210 and 180. Without a
// window or a schedule nothing changes.
void FitCureScheduleToWindow(const CCureWindow* window, CCureSchedule* schedule)
{
    if (window == nullptr || schedule == nullptr)
        return;
    constexpr double kThreeHours = 10800000.0, kFiveMinutes = 300000.0;
    // The start values also act as bounds: t1 cannot come out above three hours, hottest not below
    // 0 and coolest not above 500 degrees.
    double t1 = kThreeHours, hottest = 0.0, coolest = 500.0;
    for (int i = 0; i < window->GetPointCount(); ++i) {
        const CTimeMeasurementPair p = window->GetPoint(i);
        t1 = std::min(t1, static_cast<double>(p.GetTime().GetMilliseconds()));
        hottest = std::max(hottest, p.GetValue());
        coolest = std::min(coolest, p.GetValue());
    }
    // A window that begins at time 0 gets five minutes instead, so that the first time of the
    // schedule lies above 0.
    if (t1 <= 0)
        t1 = kFiveMinutes;
    // This needs a second pass because the coolest value has to be final first. t3 is the earliest
    // time among the points at most 10 degrees above it, so a slightly sloping lower edge still
    // counts as the cool end.
    double t3 = kThreeHours;
    for (int i = 0; i < window->GetPointCount(); ++i) {
        const CTimeMeasurementPair p = window->GetPoint(i);
        if (p.GetValue() - coolest <= 10.0)
            t3 = std::min(t3, static_cast<double>(p.GetTime().GetMilliseconds()));
    }
    // In a flat window the earliest point is also a cool one, and both times would coincide. A
    // window at 180 degrees from 10 min on gets t3 = 15 min, and t2 a third of the way, at 11 min
    // 40 s; the three times stay in ascending order.
    if (t3 <= t1)
        t3 = t1 + kFiveMinutes;
    auto ms = [](double t) { return CMilliseconds(static_cast<std::int64_t>(t)); };
    auto celsius = [](double v) { return CDegreesC(v, kUnitCelsius); };
    schedule->SetTemperature1(celsius(hottest));
    schedule->SetTime1(ms(t1));
    schedule->SetTemperature3(celsius(coolest));
    schedule->SetTime3(ms(t3));
    schedule->SetTemperature2(celsius(coolest + (hottest - coolest) / 2));
    schedule->SetTime2(ms(t1 + (t3 - t1) / 3));
    schedule->SetUpperTemperatureLimit(celsius(hottest + 10));
    schedule->SetLowerTemperatureLimit(celsius(coolest));
}

// --- life -----------------------------------------------------------------------------

CBakeChartGraph::CBakeChartGraph()
    : m_targetList(std::make_unique<SMemoList>()), m_noteList(std::make_unique<SMemoList>()),
      m_windows(std::make_unique<std::vector<CCureWindow>>()), m_schedule(std::make_unique<CCureSchedule>())
{
    m_legendTitle = LoadStringText(bake_chart_graph_local::kTextLegendTitle);
}

// Takes the chart apart in a fixed order: first the handlers that capture this, then the plugins
// off the chart, then the plugins themselves, and the chart last, because detaching goes through
// it. Repaints stay blocked to the end, so nothing is drawn from half-removed content.
CBakeChartGraph::~CBakeChartGraph()
{
    delete m_tooltip;
    m_tooltip = nullptr;
    if (m_pChart == nullptr)
        return;
    m_pChart->SetChartAutoRepaint(FALSE);
    m_pChart->SetBlockRepaints(TRUE);
    m_pChart->SetOnMouseMove(nullptr);
    m_pChart->SetOnMouseUp(nullptr);
    m_pChart->SetOnUndoZoom(nullptr);
    m_pChart->SetOnBeforeDrawChart(nullptr);
    m_pChart->SetOnGetLegendText(nullptr);
    m_pChart->SetOnGetLegendRect(nullptr);
    m_pChart->SetOnGetLegendPos(nullptr);
    // Iso-cure lines, tolerance curves and legend exist only at times, so the helper accepts null
    // as well as a plugin that is not attached.
    auto detach = [this](CGraphPlugin* plugin) {
        if (plugin != nullptr && plugin->IsAttached())
            m_pChart->DetachPlugin(plugin);
    };
    detach(m_pAxes.get());
    detach(m_pTargets.get());
    detach(m_pNotes.get());
    detach(m_pAreas.get());
    // ClearLines detaches the lines through m_pChart and so has to run while the chart still
    // exists.
    ClearLines();
    detach(m_pMouse.get());
    detach(m_pIsoCure.get());
    detach(m_pEditableTolerance.get());
    for (auto& plugin : m_tolerancePlugins)
        detach(plugin.get());
    detach(m_pLegend.get());
    m_pAxes.reset();
    m_pTargets.reset();
    m_pNotes.reset();
    m_pAreas.reset();
    // This is a bare pointer to the object m_pAreas has just deleted, and the area counters read
    // it.
    m_areas = nullptr;
    m_pMouse.reset();
    m_pIsoCure.reset();
    m_pEditableTolerance.reset();
    m_tolerancePlugins.clear();
    m_pLegend.reset();
    // Qt takes a deleted child widget off its parent, so the parent does not delete the chart a
    // second time.
    delete m_pChart;
}

// Builds the chart, its handlers and the plugins that stay for the graph's whole life. It fails
// without a parent and when a chart exists already, so handlers and plugins are set up once. The
// name prefix is formed first, because the plugin names below are built from it.
bool CBakeChartGraph::Create(QWidget* parent, const QRect& rect, unsigned id, const std::string& windowName)
{
    if (parent == nullptr || m_pChart != nullptr)
        return false;
    m_namePrefix = windowName + "BakeChartGraph";
    m_pChart = new CGraph(parent);
    m_pChart->setObjectName(QString::number(id));
    m_pChart->setGeometry(rect);
    m_pChart->SetLegendShadowSize(0);
    m_pChart->SetLegendFrameVisible(FALSE);
    m_pChart->SetTitleText(0, std::string());
    m_pChart->SetLeftMouseScrolling(ScrollEnabled);
    if (m_pChart->GetLegendStyle() != 1)
        m_pChart->SetLegendStyle(1);
    m_pChart->SetAxisTitleSize(atLeft, 7);
    m_pChart->SetAxisTitleSize(atBottom, 11);

    m_pChart->SetOnGetLegendText([this](const SChartLegendTextEvent& e) {
        OnLegendText(e.text);
        return 1;
    });
    m_pChart->SetOnGetLegendRect([this](const SChartLegendRectEvent& e) {
        OnLegendRect(e.left, e.top, e.right, e.bottom);
        return 1;
    });
    m_pChart->SetOnGetLegendPos([this](const SChartLegendPosEvent& e) {
        OnLegendPosition(e.x, e.y, e.xColour);
        return 1;
    });
    m_pChart->SetOnBeforeDrawChart([this](CGraph*) {
        // The notes on legend rows belong to one drawing. If they stayed, the after-draw handler
        // would judge by the rows of an earlier picture whether the legend title is needed.
        m_legendRows.clear();
        m_legendRowLefts.clear();
        m_legendPlaced = 0;
        return 0;
    });
    m_pChart->SetOnMouseUp([this](const SChartMouseEvent& event) {
        // Other buttons are answered with 0 and left to the chart. For button 2 the chart's own
        // mouse action is stopped before the handler is called; the handler may be unset, and the
        // event still counts as handled.
        if (event.button != 2)
            return 0;
        m_pChart->ChartStopMouse();
        if (m_rightClick)
            m_rightClick(2, QPoint(static_cast<int>(event.x), static_cast<int>(event.y)));
        return 1;
    });
    m_pChart->SetOnAfterDraw([this](CGraph* chart) {
        {
            // The legend title and the status text in the title's font, in black.
            CTCanvas canvas = chart->GetCanvas();
            // The saver lives in the inner block and so ends before DrawLegendSymbols draws below.
            const CCanvasStateSaver saver(canvas);
            *canvas.GetFont().GetState() = *chart->GetTitleFont().GetState();
            canvas.GetFont().SetColor(RGB(0, 0, 0));
            canvas.GetFont().SetCharset(GetUICharSet());
            // The height of one text line, used to put the legend title directly above the top of
            // the legend. The title is left out while the cure schedule is edited, because
            // ApplyChartSettings hides the legend then.
            const long h = canvas.TextHeight("M");
            if (!m_legendTitle.empty() && chart->GetLegendVisible() && !m_cureScheduleEdit && !m_legendRows.empty())
                canvas.TextOut(m_legend[0], m_legend[1] - h, m_legendTitle);
            if (!m_status.empty()) {
                const CRect box = chart->GetChartRect();
                // Right-aligned in the lower corner of the chart area, 5 units in from both edges:
                // a right edge at 600 and a text 90 wide start the text at 505.
                canvas.TextOut(box.right - canvas.TextWidth(m_status) - 5,
                               box.bottom - canvas.TextHeight(m_status) - 5, m_status);
            }
        }
        DrawLegendSymbols();
        return 0;
    });
    m_pChart->SetOnMouseMove([this](const SChartMouseEvent& event) { return OnMouseMove(event.x, event.y); });
    m_pChart->SetOnUndoZoom([this](CGraph*) { return OnUndoZoom(); });

    // The cure windows first, so that their areas lie under everything else.
    m_pAreas = std::make_unique<CGEditableAreas>();
    m_pAreas->SetName(m_namePrefix + "BakechartGraphCureWindows");
    m_pAreas->SetEnabled(TRUE);
    m_pAreas->SetCallback([this](const SAreaEditEvent& e) { return OnCureWindowEdited(e.area, e.index, e.x, e.y); });
    m_pChart->AttachPlugin(m_pAreas.get());
    m_pAreas->SetEditable(CureWindowsEditable);
    m_pAreas->SetVisible(TRUE);
    m_areas = m_pAreas.get();

    m_pAxes = std::make_unique<CGAxes>();
    m_pAxes->SetName(m_namePrefix + "BakeChartGraphAxes");
    m_pAxes->SetEnabled(TRUE);
    // Bake times read as times of the user's format.
    m_pAxes->SetAxisLabels(atBottom, TRUE, "###0.00#", [this](const SAxisLabelRequest& request) {
        // Axis values are milliseconds. Without a formatter, or without a place for the text, the
        // callback writes nothing and answers 0.
        if (Units == nullptr || request.text == nullptr)
            return 0;
        *request.text = Units->FormatTime(static_cast<std::int64_t>(request.value));
        return 2;
    });
    m_pAxes->SetZoomCallback([this](const SAxesZoomEvent& e) {
        return e.rect != nullptr ? OnAxisRangeChanged(false, e.zoomed != 0, e.rect->GetLeft(), e.rect->GetTop(),
                                                      e.rect->GetRight(), e.rect->GetBottom())
                                 : 0;
    });
    m_pAxes->SetScrollCallback([this](const SAxesScrollEvent& e) {
        return e.rect != nullptr ? OnAxisRangeChanged(true, false, 0, 0, 0, 0) : 0;
    });
    m_pChart->AttachPlugin(m_pAxes.get());

    // Memo temperatures stay in Celsius and are converted in place when a plugin asks. The unit is
    // looked up on each call, so the callback need not be set again after the user changes units.
    auto converter = [this](const SValueConversion& c) {
        if (c.value != nullptr)
            *c.value = ConvertToDisplay(*c.value);
        return 1;
    };
    m_pTargets = std::make_unique<CGTargetPointMemos>();
    m_pTargets->SetName(m_namePrefix + "BakechartTargetPointsMemos");
    m_pTargets->SetEnabled(TRUE);
    m_pTargets->SetMovedCallback([this](const SMemoMovedEvent& e) { return OnTargetPointMemoMoved(e); });
    m_pTargets->SetValueCallback(converter);
    // The plugin gets the address of the list object, not its contents. Refresh therefore changes
    // the list in place; replacing the object would leave the plugin with a dangling pointer.
    m_pTargets->m_extraMemos = m_targetList.get();
    m_pChart->AttachPlugin(m_pTargets.get());
    m_pTargets->SetEditable(TRUE);
    // The formatter and the format below are taken from Units as it stands when Create runs, so it
    // should be set before.
    m_pTargets->m_formatter = Units;
    if (Units != nullptr)
        m_pTargets->m_valueFormat = "%s @ %s " + Units->GetQuantityUnitText(0);

    m_pNotes = std::make_unique<CGNoteMemos>();
    m_pNotes->SetName(m_namePrefix + "BakechartGraphNotesMemos");
    m_pNotes->SetEnabled(TRUE);
    m_pNotes->SetMovedCallback([this](const SMemoMovedEvent& e) { return OnNoteMemoMoved(e); });
    m_pNotes->SetValueCallback(converter);
    m_pNotes->m_extraMemos = m_noteList.get();
    m_pChart->AttachPlugin(m_pNotes.get());
    m_pNotes->SetEditable(TRUE);
    m_pNotes->m_formatter = Units;

    m_pMouse = std::make_unique<CGMousePosition>();
    m_pMouse->SetName(m_namePrefix + "BakeChartMousePosition");
    m_pMouse->SetEnabled(TRUE);
    m_pMouse->SetReadoutInterval(CMilliseconds(250));
    m_pMouse->SetPositionHover(TRUE);
    m_pMouse->SetReadoutCallback(
        [this](const SMouseReadoutEvent& e) { return OnMousePosition(e.inside != 0, e.bottom, e.left); });
    SMouseHoverHandlers hover;
    hover.position = [this](const SMousePositionHoverEvent& e) {
        ShowLineTooltip(e.bottom, e.left);
        return 0;
    };
    hover.withdrawn = [this](const SMouseHoverWithdrawnEvent&) {
        HideLineTooltip();
        return 0;
    };
    m_pMouse->SetHoverCallback(std::move(hover));
    m_pChart->AttachPlugin(m_pMouse.get());
    m_pChart->show();
    return true;
}

void CBakeChartGraph::DestroyWindow()
{
    // Despite its name this deletes only the tooltip and hides the chart. The chart and its
    // plugins live on until the destructor, and a further Create therefore returns false.
    delete m_tooltip;
    m_tooltip = nullptr;
    if (m_pChart != nullptr)
        m_pChart->hide();
}

void CBakeChartGraph::SetRightClickHandler(std::function<int(int, const QPoint&)> handler)
{
    m_rightClick = std::move(handler);
}

CGSimpleLine* CBakeChartGraph::GetCurve(int index) const
{
    // An index out of range gives null. The line stays owned by m_curves, so the pointer holds
    // only until the lines are next cleared or rebuilt.
    return index >= 0 && index < GetCurveCount() ? m_curves[static_cast<size_t>(index)].get() : nullptr;
}

int CBakeChartGraph::GetCureWindowAreaCount() const
{
    return m_areas != nullptr ? m_areas->GetAreaCount() : 0;
}

int CBakeChartGraph::GetOverlapLevelCount() const
{
    return m_areas != nullptr ? m_areas->GetOverlapLevelCount() : 0;
}

const CCureSchedule& CBakeChartGraph::GetCureSchedule() const
{
    return *m_schedule;
}

BOOL CBakeChartGraph::IsCelsiusDisplay() const
{
    // Without a formatter temperatures are shown in Celsius; unit 1 is the one case that is
    // converted to Fahrenheit.
    return Units == nullptr || Units->GetTemperatureUnit() != 1;
}

double CBakeChartGraph::ConvertToDisplay(double celsius) const
{
    // ConvertToCelsius is the way back, needed wherever points are read from a plugin, such as the
    // outline of an area or an iso-cure line.
    return IsCelsiusDisplay() ? celsius : CelsiusToFahrenheit(celsius, 1);
}

double CBakeChartGraph::ConvertToCelsius(double shown) const
{
    return IsCelsiusDisplay() ? shown : FahrenheitToCelsius(shown, 1);
}

void CBakeChartGraph::Changed() const
{
    if (m_changed)
        m_changed();
}

// --- content ---------------------------------------------------------------------------

void CBakeChartGraph::SetRun(CVekfile* run)
{
    // A null run, or a call before Create, leaves the graph as it was. Nothing is drawn here;
    // Refresh and UpdateLines do that.
    if (run == nullptr || m_pChart == nullptr)
        return;
    m_pRun = run;
    SetRecipe(run->GetRecipe());
    // The loop goes on after a match, so with several bake chart analyses the display options of
    // the last one count. When the run has none, the options set before stay in force.
    for (int s = 0; s < run->GetResultsSetCount(); ++s) {
        const CResultsSet* set = run->GetResultsSet(s);
        const CAnalysis* first = set != nullptr && set->GetAnalysisCount() > 0 ? set->GetAnalysis(0) : nullptr;
        if (first != nullptr && first->GetType() == bake_chart_graph_local::kBakeChartAnalysisType)
            if (const auto* options = dynamic_cast<const CBakeChartAnalysisDisplayOptions*>(first->GetDisplayOptions()))
                DisplayOptions = options;
    }
}

void CBakeChartGraph::SetRecipe(CRecipe* recipe)
{
    m_pRecipe = recipe;
    // Parameters becomes null when the recipe holds no bake chart parameters; Refresh, BuildLines
    // and the range code test for that.
    if (recipe != nullptr)
        Parameters = dynamic_cast<CBakeChartAnalysisParameters*>(
            recipe->FindAnalysisParameters(bake_chart_graph_local::kBakeChartAnalysisType, 0));
}

void CBakeChartGraph::SetPreviewMode(int on)
{
    // Turning the preview off switches these features on, whatever they were before, so a caller
    // that wants one of them off has to set it after this call.
    PreviewMode = on;
    const int off = on ? 0 : 1;
    AxesVisible = LegendVisible = TitleVisible = ZoomEnabled = ScrollEnabled = off;
    MemosEditable = CureWindowsEditable = ToleranceCurvesVisible = off;
}

void CBakeChartGraph::RebuildAreas()
{
    if (!m_pAreas)
        return;
    // This comes before the areas are added, because it refills the colour and hatch lists that
    // the loop below reads.
    if (DisplayOptions != nullptr)
        ApplyDisplayOptions(*DisplayOptions);
    m_pAreas->SetEditable(CureWindowsEditable);
    m_pAreas->m_snap = CureWindowSnap;
    m_pAreas->SetSnapSteps(m_timeStep, m_temperatureStep);
    // The areas are built anew from m_windows, so a pointer to an area obtained earlier must not
    // be used after this.
    m_pAreas->RemoveAllAreas();
    const std::string unnamed = LoadStringText(bake_chart_graph_local::kTextCureWindow);
    for (size_t i = 0; i < m_windows->size(); ++i) {
        const CCureWindow& window = (*m_windows)[i];
        std::vector<CMilliseconds> times;
        std::vector<double> values;
        for (int p = 0; p < window.GetPointCount(); ++p) {
            times.push_back(window.GetPoint(p).GetTime());
            values.push_back(ConvertToDisplay(window.GetPoint(p).GetValue()));
        }
        const std::string name = window.GetName().GetString();
        // The lists are used in rotation: with three colours the fifth window, i = 4, takes 4 % 3
        // = 1, the second colour. An empty list would make the remainder a division by zero, hence
        // the fallback to white and to hatch -1.
        const COLORREF colour = m_windowColours.empty() ? 0xFFFFFF : m_windowColours[i % m_windowColours.size()];
        const int hatch = m_windowHatches.empty() ? -1 : m_windowHatches[i % m_windowHatches.size()];
        m_pAreas->AddArea(static_cast<int>(times.size()), times.data(), values.data(), name.empty() ? unnamed : name,
                          colour, hatch);
    }
}

// Answers 1 when the chart was fully redrawn and 0 when there is no chart or when a run is set. In
// the latter case lines, range and repaint are still to come from UpdateLines.
int CBakeChartGraph::Refresh()
{
    if (m_pChart == nullptr)
        return 0;
    m_pChart->SetChartAutoRepaint(FALSE);
    m_pChart->SetBlockRepaints(TRUE);
    if (Parameters != nullptr) {
        // The copies are replaced only when there are parameters. Without them the windows that
        // SetToleranceCurve took from the edited curve remain.
        m_windows->clear();
        for (int w = 0; w < Parameters->GetCureWindowCount(); ++w)
            m_windows->push_back(*Parameters->GetCureWindow(w));
        // The list borrows the memos: it holds their number and the address of the first one
        // inside Parameters, or null for none. It has to be filled again after memos were added or
        // removed, and before the plugins refresh from it.
        m_targetList->count = Parameters->GetTargetPointMemoCount();
        m_targetList->memos = m_targetList->count > 0 ? Parameters->GetTargetPointMemo(0) : nullptr;
        m_noteList->count = Parameters->GetTargetNoteMemoCount();
        m_noteList->memos = m_noteList->count > 0 ? Parameters->GetTargetNoteMemo(0) : nullptr;
        for (auto [plugin, visible] : {std::pair<CGMemos*, int>{m_pTargets.get(), TargetPointsVisible},
                                       std::pair<CGMemos*, int>{m_pNotes.get(), NotesVisible}}) {
            if (plugin == nullptr)
                continue;
            plugin->Refresh(TRUE, FALSE);
            plugin->SetVisible(visible && !m_cureScheduleEdit);
            plugin->SetEditable(MemosEditable);
        }
        if (m_pIsoCure)
            m_pIsoCure->SetVisible(IsoCureLinesVisible);
        // The plugin is made when first needed. The test for an existing one also keeps the stored
        // levels from being added a second time on later refreshes and an edit in progress from
        // being overwritten.
        if (Parameters->GetShowIsoCureLines() && !m_pIsoCure && !PreviewMode && IsoCureLinesVisible) {
            EnsureIsoCureLines();
            if (m_pIsoCure) {
                m_pIsoCure->SetSchedule(Parameters->GetCureSchedule());
                *m_schedule = Parameters->GetCureSchedule();
                for (int i = 0; i < Parameters->GetIsoCureLevelCount(); ++i)
                    m_pIsoCure->AddLine(Parameters->GetIsoCureLevel(i));
            }
        }
    }
    RebuildAreas();
    if (Parameters != nullptr)
        RebuildTolerancePlugins();
    // The curve being edited shows the bands it has now (a band applied
    // since may have changed how many).
    if (m_pEditableTolerance)
        ApplyToleranceCurveStyle(m_pEditableTolerance.get(), m_pEditableCurve);
    for (auto& plugin : m_tolerancePlugins)
        plugin->Refresh(TRUE, FALSE);
    // The legend is made anew on each refresh and only for a run. The old plugin has to come off
    // the chart before it is deleted.
    if (m_pLegend && m_pLegend->IsAttached())
        m_pChart->DetachPlugin(m_pLegend.get());
    m_pLegend.reset();
    if (m_pRun != nullptr) {
        if (LegendVisible) {
            m_pLegend = std::make_unique<CGBakeChartLegend>();
            m_pLegend->SetName("BakeChartGraph2DLegendPlugin" + m_namePrefix);
            m_pLegend->m_bakeChart = this;
            m_pLegend->m_loggerColours = LoggerColours;
            m_pChart->AttachPlugin(m_pLegend.get());
        }
    } else {
        // Without a run the range comes from the cure windows, memos, tolerance curves and
        // iso-cure lines alone.
        CalculateRange();
        AttachLines();
        ApplyChartSettings();
    }
    m_pChart->SetChartAutoRepaint(TRUE);
    m_pChart->SetBlockRepaints(FALSE);
    if (m_pRun != nullptr)
        return 0;
    ApplyRange();
    m_pChart->ChartRepaint();
    m_pChart->update();
    return 1;
}

void CBakeChartGraph::UpdateLines(int keepZoom)
{
    // Needs a run; without one Refresh has already done this work.
    if (m_pRun == nullptr || m_pChart == nullptr)
        return;
    CalculateRange();
    m_pChart->SetChartAutoRepaint(FALSE);
    m_pChart->SetBlockRepaints(TRUE);
    BuildLines();
    ApplyChartSettings();
    m_pChart->SetChartAutoRepaint(TRUE);
    m_pChart->SetBlockRepaints(FALSE);
    // m_fullRange tells that the whole range is on show. The axes are then fitted again even with
    // keepZoom, so that new data does not fall outside the picture; only a range the user has
    // changed is kept.
    if (m_fullRange || !keepZoom)
        ApplyRange();
    m_pChart->ChartRepaint();
}

// --- range -------------------------------------------------------------------------------

void CBakeChartGraph::CalculateRange()
{
    using namespace bake_chart_graph_local;
    // Collected in a local variable, so that m_range stays untouched when the function gives up
    // below.
    SBakeChartRange range;
    bool keep = false;
    if (m_pRun != nullptr && !m_cureScheduleEdit) {
        bool first = true;
        for (const auto& [index, run] : ShownRuns(m_pRun)) {
            const CBakeChartAnalysisResults* results = ResultsOf(FindBakeChartAnalysis(run));
            if (results == nullptr) {
                // When the first shown run has no results yet, the earlier range stays. A later
                // run without results is merely passed over.
                if (first) {
                    keep = true;
                    break;
                }
                continue;
            }
            first = false;
            for (int p = 0; p < static_cast<int>(TemperatureProbes(run).size()); ++p) {
                const CBakeChartResult* result = results->GetResult(p, 0);
                if (result == nullptr || !result->IsValid())
                    continue;
                // The two level counts may differ, so both bound the loop.
                for (int k = 0; k < results->GetLevelCount() && k < result->GetLevelCount(); ++k) {
                    const double t = static_cast<double>(result->GetTime(k).GetMilliseconds());
                    // A level with a time of 0 or less adds nothing; it would otherwise pull the
                    // start of the axis to 0.
                    if (t > 0)
                        range.Include(t, results->GetLevelTemperature(k).GetCelsius());
                }
            }
        }
    }
    if (keep)
        return;
    m_range = range;
    ExtendRangeByCureWindows(m_range);
    ExtendRangeByToleranceCurve(m_pEditableCurve, m_range);
    for (size_t i = 0; ToleranceCurvesVisible && i < m_tolerancePlugins.size(); ++i)
        ExtendRangeByToleranceCurve(dynamic_cast<const CBakeChartToleranceCurve*>(m_tolerancePlugins[i]->GetToleranceCurve()),
                                    m_range);
    // Iso-cure lines hold their points in the shown unit, so the values go back to Celsius before
    // they enter m_range.
    if (IsoCureLinesVisible && m_pIsoCure && m_pIsoCure->GetLineCount() > 0) {
        for (int i = 0; i < m_pIsoCure->GetLineCount(); ++i) {
            const CGSimpleLine* curve = m_pIsoCure->GetCurve(i);
            int count = 0;
            const double *x = nullptr, *y = nullptr;
            if (curve != nullptr)
                curve->GetPoints(count, x, y);
            for (int n = 0; n < count; ++n)
                m_range.Include(x[n], ConvertToCelsius(y[n]));
        }
    }
}

void CBakeChartGraph::ExtendRangeByCureWindows(SBakeChartRange& range) const
{
    // Reads the copies in m_windows, not the parameters, so Refresh has to have filled them. With
    // FirstCureWindowOnly the later windows do not widen the range.
    for (size_t w = 0; w < m_windows->size() && (!FirstCureWindowOnly || w == 0); ++w)
        for (int p = 0; p < (*m_windows)[w].GetPointCount(); ++p) {
            const CTimeMeasurementPair point = (*m_windows)[w].GetPoint(p);
            range.Include(static_cast<double>(point.GetTime().GetMilliseconds()), point.GetValue());
        }
    if (Parameters == nullptr)
        return;
    CMilliseconds time;
    double value = 0;
    for (int i = 0; NotesVisible && i < Parameters->GetTargetNoteMemoCount(); ++i) {
        const CMemo* memo = Parameters->GetTargetNoteMemo(i);
        memo->GetPosition(time, value);
        // A memo of type 1 counts with its time alone; its temperature does not stretch the axis.
        if (memo->GetMemoType() == 1)
            range.IncludeTime(static_cast<double>(time.GetMilliseconds()));
        else
            range.Include(static_cast<double>(time.GetMilliseconds()), value);
    }
    for (int i = 0; TargetPointsVisible && i < Parameters->GetTargetPointMemoCount(); ++i) {
        // Target points count with their end point, notes above with their position.
        Parameters->GetTargetPointMemo(i)->GetEndPoint(time, value);
        range.Include(static_cast<double>(time.GetMilliseconds()), value);
    }
}

void CBakeChartGraph::ExtendRangeByToleranceCurve(const CBakeChartToleranceCurve* curve, SBakeChartRange& range) const
{
    if (curve == nullptr)
        return;
    // A curve without bands is measured by trace 2, one with bands by traces 4 and 0. Missing
    // traces and samples that cannot be read add nothing.
    std::vector<int> traces{2};
    if (curve->GetBandCount() > 0)
        traces = {4, 0};
    for (int t : traces) {
        const CProbeResult* trace = curve->GetTrace(t);
        for (int i = 0; trace != nullptr && i < trace->GetSampleCount(); ++i) {
            double value = 0;
            CMilliseconds time, interval;
            if (trace->GetSample(i, value, time, interval))
                range.Include(static_cast<double>(time.GetMilliseconds()), value);
        }
    }
}

void CBakeChartGraph::SetAxisRanges(double start, double end, double minimum, double maximum, bool limits)
{
    if (!m_pAxes)
        return;
    // The values are in the shown unit. With limits set, the outer bounds go first, so the range
    // is set with its own bounds in force; without it only the visible part moves.
    if (limits) {
        m_pAxes->SetAxisLimits(atLeft, minimum, maximum);
        m_pAxes->SetAxisLimits(atBottom, start, end);
    }
    m_pAxes->SetAxisRange(atLeft, minimum, maximum);
    m_pAxes->SetAxisRange(atBottom, start, end);
}

void CBakeChartGraph::ApplyRange()
{
    // Converted before the fallback below, so the empty chart's 0 to 100 is in the shown unit, in
    // Fahrenheit too.
    double maximum = ConvertToDisplay(m_range.maximum), minimum = ConvertToDisplay(m_range.minimum);
    double start = m_range.start, end = m_range.end;
    if (start > end) {
        // Nothing gave a range: an empty hour from 0 at 0 .. 100 degrees.
        start = 0;
        end = 3600000;
        minimum = 0;
        maximum = 100;
    }
    // Short spans are widened so that an axis cannot collapse to a point. A single point at 180
    // degrees gets an axis from 178 to 182 and one second of time on either side, before margins.
    if (end - start < 2000) {
        start -= 1000;
        end += 1000;
    }
    if (maximum - minimum < 4) {
        maximum += 2;
        minimum -= 2;
    }
    // The spans are taken once, before the ends move, so the first margin does not enlarge the
    // second. From 10 to 30 min with 5 percent on both sides the span is 20 min, and the axis runs
    // from 9 to 31 min.
    const double timeSpan = end - start, valueSpan = maximum - minimum;
    start -= timeSpan * m_marginLeft / 100;
    end += timeSpan * m_marginRight / 100;
    maximum += valueSpan * m_marginTop / 100;
    minimum -= valueSpan * m_marginBottom / 100;
    if (m_pChart != nullptr)
        SetAxisRanges(start, end, minimum, maximum, true);
    // Set together with the axes, since UpdateLines relies on it. The grid steps come last because
    // they are read from the axes just changed.
    m_fullRange = TRUE;
    UpdateGridSteps();
}

void CBakeChartGraph::UpdateGridSteps()
{
    // Snap steps matter only while cure windows can be edited with snapping; otherwise the old
    // steps stay.
    if (!CureWindowsEditable || !CureWindowSnap || !m_pAreas || !m_pAxes)
        return;
    double low = 0, high = 0, start = 0, end = 0;
    m_pAxes->GetAxisRange(atLeft, low, high);
    m_pAxes->GetAxisRange(atBottom, start, end);
    // The steps follow the visible part, so zooming in makes them finer. An axis from 20 to 220
    // degrees over 40 minutes gives steps of 5 degrees and 15 seconds.
    m_temperatureStep = BakeChartTemperatureStep(high - low);
    m_timeStep = BakeChartTimeStep(end - start);
    m_pAreas->SetSnapSteps(m_timeStep, m_temperatureStep);
}

// --- chart settings ------------------------------------------------------------------

void CBakeChartGraph::ApplyChartSettings()
{
    using namespace bake_chart_graph_local;
    if (m_pChart == nullptr)
        return;
    m_pChart->SetChartAutoRepaint(FALSE);
    m_pChart->SetBlockRepaints(TRUE);
    if (m_pAxes && Units != nullptr) {
        // Its numbers with the user's decimal separator.
        m_pAxes->SetUnitsFormatter(Units);
        m_pAxes->SetAxisTitle(atLeft, FormatOne(kTextTemperatureAxis, Units->GetTemperatureUnitText()));
        m_pAxes->SetAxisTitle(atBottom, FormatOne(kTextTimeAxis, TimeUnitLabel(*Units)));
    }
    if (m_pAxes)
        m_pAxes->SetVisible(AxesVisible);
    m_pChart->SetBackWallColor(WallColour);
    m_pChart->SetScrollEnabled(ScrollEnabled);
    m_pChart->SetLeftMouseScrolling(ScrollEnabled);
    m_pChart->SetZoomEnabled(ZoomEnabled);
    m_pChart->SetLegendVisible(LegendVisible && !m_cureScheduleEdit);
    m_pChart->SetTitleVisible(1, TitleVisible);
    std::string name = m_windows->empty() ? std::string() : std::string((*m_windows)[0].GetName().GetString());
    // An unnamed window gives the title nothing to say: no label with an
    // empty value after its colon (on paper too, where white prints black).
    m_pChart->SetTitleText(1, name.empty() ? std::string() : LoadStringText(kTextCureWindow) + ": " + name);
    // A COLORREF has its blue part in the high byte, so 0xFF0000 is blue.
    m_pChart->GetTitleFont().SetColor(name.empty() ? 0xFFFFFF : 0xFF0000);
    if (PreviewMode)
        m_pChart->SetPanelMargin(0, 0, 0, 0);
    else
        m_pChart->SetPanelMargin(3, TitleVisible ? 1 : 8, m_cureScheduleEdit ? 3 : LegendVisible ? 1 : 5, 3);
    m_pChart->SetAxisTitleSize(atLeft, 1);
    m_pChart->SetLegendSymbolWidth(15);
    m_pChart->SetChartAutoRepaint(TRUE);
    m_pChart->SetBlockRepaints(FALSE);
}

void CBakeChartGraph::ApplyDisplayOptions(const CBakeChartAnalysisDisplayOptions& options)
{
    // Without a palette the stored colour numbers cannot be resolved, so the earlier colours and
    // hatches are kept.
    if (ProbeColours == nullptr || !m_pAreas)
        return;
    // Stored patterns count from 1, the plugin's from 0: 1 becomes 0 and 3 becomes 2, while 0 and
    // below become -1, the same value RebuildAreas uses when there is no pattern.
    auto hatch = [](int stored) { return std::max(-1, stored - 1); };
    m_windowColours.clear();
    m_windowHatches.clear();
    for (int c : options.m_colours)
        m_windowColours.push_back(ProbeColours->GetPaletteColour(c));
    for (int p : options.m_patterns)
        m_windowHatches.push_back(hatch(p));
    std::vector<COLORREF> levelColours;
    std::vector<int> levelHatches;
    for (int c : options.m_overlappedColours)
        levelColours.push_back(ProbeColours->GetPaletteColour(c));
    for (int p : options.m_overlappedPatterns)
        levelHatches.push_back(hatch(p));
    m_pAreas->SetLevelColours(levelColours.data(), static_cast<int>(levelColours.size()));
    m_pAreas->SetLevelPatterns(levelHatches.data(), static_cast<int>(levelHatches.size()));
    m_pAreas->m_showOverlaps = options.GetDisplayOverlaps();
    m_pAreas->m_outlineWidth = std::clamp(options.GetLineThickness(), 1, 10);
}

// --- lines -------------------------------------------------------------------------------

void CBakeChartGraph::ClearLines()
{
    // Lines are detached before m_curves deletes them, and m_lines, which holds bare pointers to
    // the same objects, is emptied with it. The highlighted index would otherwise refer to a line
    // that is gone.
    if (m_pChart != nullptr)
        for (auto& line : m_curves)
            if (line->IsAttached())
                m_pChart->DetachPlugin(line.get());
    m_curves.clear();
    m_lines.clear();
    m_highlighted = -1;
}

// Makes one line per enabled temperature probe with a valid result in each shown run, and the
// averages where the analysis asks for them. While the cure schedule is edited the old lines are
// removed and no new ones made. AttachLines then puts the result on the chart.
void CBakeChartGraph::BuildLines()
{
    using namespace bake_chart_graph_local;
    if (m_pRun == nullptr)
        return;
    ClearLines();
    if (m_cureScheduleEdit)
        return;
    m_attachOrder.clear();
    // An average across runs is built when its probe number first turns up, but held back here
    // until the runs have been counted.
    struct SAverage
    {
        std::unique_ptr<CGSimpleLine> line;
        int probe;
    };
    std::vector<SAverage> averages;
    std::vector<int> seen;
    const std::string runCounter = LoadStringText(kTextRunCounter);
    const std::string averageText = LoadStringText(kTextAverage);
    int lineNumber = 0;
    int outline = -1;
    // The first usable display options found among the shown runs serve for the lines of the other
    // runs too, so that the lines look alike.
    const CBakeChartAnalysisDisplayOptions* options = nullptr;

    auto makeLine = [&](const std::string& title, const std::string& tooltip, COLORREF colour, int pointerStyle,
                        int pointerSize, bool filled, const CBakeChartAnalysisResults& results,
                        const CBakeChartResult& result, bool acrossRuns) {
        auto line = std::make_unique<CGSimpleLine>();
        char name[64];
        std::snprintf(name, sizeof name, "%lldBakeChartLine %d", static_cast<long long>(reinterpret_cast<std::intptr_t>(this)),
                      lineNumber++);
        line->SetName(name);
        line->SetColour(colour);
        line->SetWidth(1);
        line->SetOutlineColour(outline);
        line->SetEditable(FALSE);
        line->SetEnabled(TRUE);
        line->SetTitle(title);
        line->m_legendNumber = -1;
        line->m_legendText = tooltip;
        line->SetMarkerStyle(pointerStyle);
        line->m_markerSize = pointerSize;
        line->m_filledMarkers = filled ? 1 : 0;
        line->SetLineMode(options != nullptr ? options->GetLinesJoined() : 1);
        std::vector<double> times, values;
        for (const CTimeMeasurementPair& point : results.CurveOf(result, acrossRuns)) {
            times.push_back(static_cast<double>(point.GetTime().GetMilliseconds()));
            values.push_back(ConvertToDisplay(point.GetValue()));
        }
        const bool any = !times.empty();
        // A result without points still gets one, so SetPoints is not called with empty arrays.
        // The line is made invisible below, so the point does not show.
        if (!any) {
            times.push_back(0);
            values.push_back(-300);
        }
        line->SetPoints(static_cast<int>(times.size()), times.data(), values.data());
        line->SetVisible(any);
        return line;
    };

    for (const auto& [runIndex, run] : ShownRuns(m_pRun)) {
        const CAnalysis* analysis = FindBakeChartAnalysis(run);
        const CBakeChartAnalysisResults* results = ResultsOf(analysis);
        if (options == nullptr && analysis != nullptr)
            options = dynamic_cast<const CBakeChartAnalysisDisplayOptions*>(analysis->GetDisplayOptions());
        // Results are null whenever the analysis is, so the flags can be read after that test. Bit
        // 0 of the flags has to be set for the run to be drawn at all.
        if (results == nullptr || options == nullptr || (analysis->GetFlags() & 1u) == 0 || Parameters == nullptr)
            continue;
        // The means as the calculation forms them: each run's, or each probe
        // number's across the runs.
        const int mode = CBakeChartAnalysisResults::GetMeanGrouping(options, *m_pRun);
        // Averages need both low flag bits. The option to show only the mean is honoured only
        // together with them; otherwise it would leave the chart without lines.
        const bool withAverages = (analysis->GetFlags() & 3u) == 3u;
        const bool perProbeSuppressed = withAverages && options->GetDisplayMeanOnly();
        const SBakeChartLineOwner owner = NameBakeChartLineOwner(*m_pRun, runIndex, runCounter);
        const bool multiMember = owner.loggerNumber >= 0;
        const std::vector<const CProbeResult*> probes = TemperatureProbes(run);
        // In mode 1 the run's own mean takes one more slot behind its probes: four probes fill
        // slots 0 to 3 and the mean is slot 4. It must come last, because takingPart is counted on
        // the way.
        const int slotCount = static_cast<int>(probes.size()) + (withAverages && mode == 1 ? 1 : 0);
        const std::string& prefix = owner.prefix;
        char text[256];
        // A logger's number stands in the key's box, so its row is titled
        // without it.
        auto makeOwnLine = [&](const std::string& title, COLORREF colour, int pointerStyle, int pointerSize,
                               bool filled, const CBakeChartResult& result) {
            // The prefix is cut from the front, so "[2] #3 Door" becomes "#3 Door" in the legend
            // while the line's title keeps it. The minimum keeps substr from throwing if a title
            // is shorter than the prefix.
            const std::string legend = multiMember ? title.substr(std::min(title.size(), prefix.size())) : title;
            auto line = makeLine(title, legend, colour, pointerStyle, pointerSize, filled, *results, result, false);
            line->m_legendNumber = owner.loggerNumber;
            return line;
        };
        int takingPart = 0;
        for (int p = 0; p < slotCount; ++p) {
            const bool averageSlot = p >= static_cast<int>(probes.size());
            const CProbeResult* probe = averageSlot ? nullptr : probes[static_cast<size_t>(p)];
            const CBakeChartResult* result = averageSlot ? results->GetMeanResult(0) : results->GetResult(p, 0);
            if (result == nullptr || !result->IsValid() || (probe != nullptr && !probe->IsEnabled()))
                continue;
            const int n = probe != nullptr ? probe->GetProbeNumber() : -1;
            // An overlay is outlined in the colour of the run number its
            // titles give it (a set's loggers are not counted).
            if (runIndex >= 0 && !multiMember && ProbeColours != nullptr && ProbeColours->m_colouredOverlayBorders)
                outline = static_cast<int>(ProbeColours->GetOverlayOutlineColour(m_pRun->GetOverlayRunNumber(runIndex) - 1));
            const COLORREF colour = ProbeColours != nullptr ? ProbeColours->GetProbeColour(n - 1, runIndex) : 0;
            if (averageSlot) {
                // A mean of fewer than two probes would only repeat a single line, so it is left
                // out. Probes count here even when their own lines are suppressed.
                if (takingPart < 2)
                    continue;
                m_curves.push_back(makeOwnLine(prefix + averageText, 0, 0, 4, false, *result));
                continue;
            }
            if (!perProbeSuppressed) {
                std::snprintf(text, sizeof text, "#%d ", n);
                const std::string label = probe->GetProbeType() == 7 ? LoadStringText(kTextProbeType7)
                                                                      : std::string(text) + probe->GetLabel().GetString();
                const int style = ProbeColours != nullptr ? ProbeColours->m_displayProperties.GetSymbol(n - 1) : 0;
                m_curves.push_back(makeOwnLine(prefix + label, colour, style, 3, true, *result));
                // In mode 0 each line gets an entry, which keeps m_attachOrder as long as
                // m_curves; AttachLines sorts by it only when the lengths match.
                if (mode == 0)
                    m_attachOrder.push_back(n);
            }
            if (mode == 0)
                seen.push_back(n);
            else
                ++takingPart;
            // One average per probe number, in the colour it has in the first run that shows it.
            if (withAverages && mode != 1 &&
                std::none_of(averages.begin(), averages.end(), [n](const SAverage& a) { return a.probe == n; })) {
                std::snprintf(text, sizeof text, "#%d %s", n, averageText.c_str());
                averages.push_back({makeLine(text, text, colour, 0, 4, false, *results, *result, true), n});
            }
        }
    }
    for (SAverage& average : averages) {
        // Probe 3 valid in the base run and in one overlay is found twice and gets its average;
        // probe 4 valid in the base run alone is found once, and its prepared line is dropped.
        if (std::count(seen.begin(), seen.end(), average.probe) < 2)
            continue;
        m_curves.push_back(std::move(average.line));
        m_attachOrder.push_back(average.probe);
    }
    AttachLines();
}

// Puts the lines on the chart again in drawing order. Lines still attached come off first, so the
// function can be called repeatedly without attaching a line twice.
void CBakeChartGraph::AttachLines()
{
    if (m_pChart == nullptr)
        return;
    for (auto& line : m_curves)
        if (line->IsAttached())
            m_pChart->DetachPlugin(line.get());
    m_lines.clear();
    auto attach = [this](CGSimpleLine* line) {
        // Only a line the chart has accepted enters m_lines, which can therefore be shorter than
        // m_curves.
        if (m_pChart->AttachPlugin(line))
            m_lines.push_back(line);
    };
    if (m_attachOrder.empty() || m_attachOrder.size() != m_curves.size()) {
        for (auto& line : m_curves)
            attach(line.get());
    } else {
        const int largest = m_attachOrder.empty() ? 0 : *std::max_element(m_attachOrder.begin(), m_attachOrder.end());
        // Lines are grouped by probe number, keeping their order within a group. Two runs with
        // probes 1 and 2 plus both averages have the order 1, 2, 1, 2, 1, 2 and are attached as
        // curves 0, 2, 4, 1, 3, 5, each average behind the lines it belongs to. Starting at the
        // smallest number covers negative ones as well.
        for (int k = std::min(0, *std::min_element(m_attachOrder.begin(), m_attachOrder.end())); k <= largest; ++k)
            for (size_t i = 0; i < m_curves.size(); ++i)
                if (m_attachOrder[i] == k)
                    attach(m_curves[i].get());
    }
    if (m_pAreas)
        m_pAreas->AttachAreas();
}

// --- iso-cure lines ------------------------------------------------------------------

void CBakeChartGraph::EnsureIsoCureLines()
{
    // The plugin is made once, but the end time below is brought up to date on each call, since
    // cure windows and memos may have changed.
    if (!m_pIsoCure && m_pChart != nullptr) {
        m_pIsoCure = std::make_unique<CGIsocureLines>();
        char name[64];
        std::snprintf(name, sizeof name, "IsoCureLinesPlugin %lld",
                      static_cast<long long>(reinterpret_cast<std::intptr_t>(this)));
        m_pIsoCure->SetName(name);
        m_pIsoCure->m_formatter = Units;
        m_pIsoCure->SetLineStyle(0xFF0000, 2);
        m_pIsoCure->SetCallback([this](const SIsocureEditEndEvent&) {
            Changed();
            return 0;
        });
        m_pChart->AttachPlugin(m_pIsoCure.get());
    }
    if (!m_pIsoCure)
        return;
    SBakeChartRange range;
    ExtendRangeByCureWindows(range);
    // The lines reach to the latest cure window or visible memo; the maximum keeps the end time
    // from becoming negative.
    m_pIsoCure->m_endTime = CMilliseconds(static_cast<std::int64_t>(std::max(0.0, range.end)));
}

void CBakeChartGraph::BeginIsoCureDefinition(const CCureSchedule& schedule)
{
    // The plugin has to exist before Refresh runs, which would otherwise create it and load the
    // stored schedule and levels.
    EnsureIsoCureLines();
    if (!m_pIsoCure)
        return;
    // Set before the two calls below, because they look at it to hide memos, legend, tolerance
    // curves and probe lines. Editing starts only once the chart has been reduced to that state.
    m_cureScheduleEdit = TRUE;
    Refresh();
    UpdateLines(1);
    m_pIsoCure->StartEdit(schedule);
    *m_schedule = schedule;
}

// Ends the editing. The schedule is purely an output: it receives the plugin's edited version, or
// with fromPlugin 0 the one held in m_schedule, which is also put back into the plugin. Either way
// it is stored in the parameters along with the levels of the lines.
void CBakeChartGraph::ApplyCureSchedule(CCureSchedule& schedule, int fromPlugin)
{
    if (m_pChart != nullptr)
        m_pChart->SetBlockRepaints(TRUE);
    if (fromPlugin && m_pIsoCure) {
        // Read before EndEdit below, while the plugin is still editing.
        schedule = m_pIsoCure->GetSchedule();
        *m_schedule = schedule;
    } else {
        schedule = *m_schedule;
    }
    if (m_pIsoCure) {
        m_pIsoCure->EndEdit();
        if (!fromPlugin)
            m_pIsoCure->SetSchedule(*m_schedule);
    }
    if (Parameters != nullptr) {
        Parameters->SetShowIsoCureLines(1);
        Parameters->SetCureSchedule(schedule);
        // The old levels go first; adding the current lines to them would double the levels each
        // time a schedule is applied.
        Parameters->RemoveAllIsoCureLevels();
        for (int i = 0; m_pIsoCure && i < m_pIsoCure->GetLineCount(); ++i)
            Parameters->AddIsoCureLevel(m_pIsoCure->GetLineValue(i));
    }
    if (m_pChart != nullptr)
        m_pChart->SetBlockRepaints(FALSE);
    // Cleared before the refresh, so that memos, legend, tolerance curves and probe lines return.
    m_cureScheduleEdit = FALSE;
    Refresh();
    UpdateLines(1);
}

void CBakeChartGraph::RemoveIsoCureLines()
{
    if (m_pIsoCure && m_pIsoCure->IsAttached())
        m_pChart->DetachPlugin(m_pIsoCure.get());
    m_pIsoCure.reset();
    // The stored switch and levels go too; with the switch left on, the next Refresh would create
    // the lines again.
    if (Parameters != nullptr) {
        Parameters->SetShowIsoCureLines(0);
        Parameters->RemoveAllIsoCureLevels();
    }
    Changed();
}

void CBakeChartGraph::FitCureScheduleToCureWindow(CCureSchedule& schedule)
{
    if (!m_pAreas || Parameters == nullptr)
        return;
    // Without areas on the chart the first cure window of the parameters is used;
    // FitCureScheduleToWindow ignores a null one.
    if (m_pAreas->GetAreaCount() == 0) {
        FitCureScheduleToWindow(Parameters->GetCureWindow(0), &schedule);
        return;
    }
    // The area the plug-in numbers highest, the first when none is above 0.
    const CGEditableLine* area = m_pAreas->GetArea(0);
    // Owner tags of 0, 2 and 1 select the second area. Equal tags keep the earlier one, and a tag
    // of 0 or below cannot displace the first.
    for (int i = 1; i < m_pAreas->GetAreaCount(); ++i) {
        const CGEditableLine* candidate = m_pAreas->GetArea(i);
        if (candidate != nullptr && candidate->m_ownerTag > std::max(area->m_ownerTag, 0))
            area = candidate;
    }
    int count = 0;
    const double *x = nullptr, *y = nullptr;
    area->GetPoints(count, x, y);
    CCureWindow window;
    // The area holds its outline in the shown unit, while the fit counts in Celsius with a
    // tolerance of 10 degrees.
    for (int i = 0; i < count; ++i)
        window.AddPoint(CTimeMeasurementPair(CMilliseconds(static_cast<std::int64_t>(x[i])), ConvertToCelsius(y[i])));
    FitCureScheduleToWindow(&window, &schedule);
    // The limits from the single window are replaced by ones that cover the other windows and
    // visible memos too: a chosen window from 180 to 200 beside another from 170 to 220 gives
    // limits of 170 and 230.
    SBakeChartRange range;
    range.minimum = 500;
    range.maximum = 0;
    ExtendRangeByCureWindows(range);
    schedule.SetUpperTemperatureLimit(CDegreesC(range.maximum + 10, kUnitCelsius));
    schedule.SetLowerTemperatureLimit(CDegreesC(range.minimum, kUnitCelsius));
}

// --- tolerance curves ----------------------------------------------------------------

void ApplyToleranceCurveStyle(CGToleranceCurve* plugin, CBakeChartToleranceCurve* curve)
{
    if (plugin == nullptr)
        return;
    plugin->SetToleranceCurve(curve);
    // No band hides both, one band shows the outer, two or more show both. A null curve counts as
    // no band.
    const int kind = curve != nullptr ? curve->GetBandCount() : 0;
    plugin->SetInnerVisible(kind > 1);
    plugin->SetInnerFilled(kind > 1);
    plugin->SetOuterVisible(kind > 0);
    plugin->SetOuterFilled(kind > 0);
}

// Makes a plugin for a tolerance curve and keeps it: the editable one in its own member, replacing
// the one before, the others at the end of m_tolerancePlugins. The returned pointer is not owned
// by the caller, and is null without a chart.
CGToleranceCurve* CBakeChartGraph::CreateTolerancePlugin(int editable)
{
    if (m_pChart == nullptr)
        return nullptr;
    auto plugin = std::make_unique<CGToleranceCurve>();
    plugin->SetName(m_namePrefix + "TolerancePlugin");
    plugin->SetInitialProfileVisible(0);
    plugin->SetEditMode(CGToleranceCurve::kEditTime);
    plugin->SetValueConverter([this](const SValueConversion& c) {
        if (c.value != nullptr)
            *c.value = ConvertToDisplay(*c.value);
        return 1;
    });
    // The bare pointer stays valid after the unique_ptr is moved below, so the handler captures
    // it; the handler is held by the plugin it points to.
    CGToleranceCurve* raw = plugin.get();
    if (editable)
        plugin->SetPointMovedHandler([this, raw](const SToleranceCurvePointMovedEvent& e) {
            if (e.mode == CGToleranceCurve::kEditTime)
                OnToleranceSampleMoved(dynamic_cast<CBakeChartToleranceCurve*>(raw->GetToleranceCurve()), e.band,
                                       e.point, e.time);
        });
    m_pChart->AttachPlugin(raw);
    raw->SetEditable(editable);
    raw->SetInitialProfileName(m_profileText);
    raw->SetOuterName(m_outerText);
    raw->SetInnerName(m_innerText);
    raw->SetInnerColour(ToleranceInnerColour);
    raw->SetInnerFilled(1);
    raw->SetInnerFillColour(ToleranceInnerColour);
    raw->SetOuterColour(ToleranceOuterColour);
    raw->SetOuterFilled(1);
    raw->SetOuterFillColour(ToleranceOuterColour);
    if (editable) {
        // The old plugin must leave the chart first, because the assignment deletes it.
        if (m_pEditableTolerance && m_pEditableTolerance->IsAttached())
            m_pChart->DetachPlugin(m_pEditableTolerance.get());
        m_pEditableTolerance = std::move(plugin);
    } else {
        m_tolerancePlugins.push_back(std::move(plugin));
    }
    return raw;
}

void CBakeChartGraph::SetToleranceCurve(CBakeChartToleranceCurve* curve)
{
    // The plugin is made on the first call, even for a null curve; a null curve then leaves
    // windows and edited curve as they were.
    if (!m_pEditableTolerance && CreateTolerancePlugin(1) == nullptr)
        return;
    if (curve == nullptr)
        return;
    *m_windows = curve->m_aCureWindows;
    // The curve is kept by address and read again by Refresh and CalculateRange, so it has to
    // outlive its use here.
    m_pEditableCurve = curve;
    ApplyToleranceCurveStyle(m_pEditableTolerance.get(), curve);
}

CGToleranceCurve* CBakeChartGraph::GetTolerancePlugin(int index) const
{
    return index >= 0 && index < GetTolerancePluginCount() ? m_tolerancePlugins[static_cast<size_t>(index)].get()
                                                           : nullptr;
}

void CBakeChartGraph::RebuildTolerancePlugins()
{
    // Reads Parameters without a test, so callers have to make sure it is set, as Refresh does.
    // Plugins come off the chart before the list deletes them.
    for (auto& plugin : m_tolerancePlugins)
        if (plugin->IsAttached())
            m_pChart->DetachPlugin(plugin.get());
    m_tolerancePlugins.clear();
    m_toleranceCurves.clear();
    if (!ToleranceCurvesVisible || m_cureScheduleEdit)
        return;
    for (int i = 0; i < Parameters->GetToleranceCurveCount(); ++i) {
        auto* curve = dynamic_cast<CBakeChartToleranceCurve*>(Parameters->GetToleranceCurve(i));
        if (curve == nullptr)
            continue;
        // CreateTolerancePlugin turns both fills on; the style call then hides the bands this
        // curve lacks, so it has to come second.
        ApplyToleranceCurveStyle(CreateTolerancePlugin(0), curve);
        // Added in step with m_tolerancePlugins, so the same index means the same curve in both;
        // curves of another type enter neither.
        m_toleranceCurves.push_back({curve->GetBandCount() > 1, curve->GetBandCount() > 0});
    }
}

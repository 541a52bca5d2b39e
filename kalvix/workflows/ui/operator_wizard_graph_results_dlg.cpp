/*
 * Shows a run, a tolerance curve or both on a chart page, and lets the user zoom, edit the curve's
 * bands and adjust the oven start. OnInitDialog creates the chart and routes its events here, and
 * OnActivatePage loads the data and sets the range each time the page is entered. The range shown
 * is kept in m_range in the display unit, while the run and the curve hold Celsius, so values are
 * converted whenever they cross between the two. Edits change the curve or run directly, then
 * redraw and refresh the results grid.
 */
#include "kalvix/workflows/ui/operator_wizard_graph_results_dlg.h"

#include "kalvix/dialogs/ui/profile/adjust_oven_start_simple_dlg.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/product_limits.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/editors/g_tolerance_curve.h"
#include "kalvix/graph/ui/plugins/g_axes.h"
#include "kalvix/graph/ui/plugins/g_coloured_line.h"
#include "kalvix/graph/ui/plugins/g_line_tools.h"
#include "kalvix/graph/ui/plugins/g_zones.h"
#include "kalvix/graph/ui/views/graph_view.h"
#include "kalvix/graph/ui/views/simple_graph_view.h"
#include "kalvix/graph/line_tools.h"
#include "kalvix/options/global_options.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/run_recalculation.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/reports/export/probe_results_export.h"
#include "kalvix/workflows/graph_results_rules.h"
#include "kalvix/workflows/ui/operator_run_services.h"
#include "platform/chart/axis.h"
#include "platform/chart/series.h"
#include "platform/ui/qt_convert.h"

#include <QAbstractButton>
#include <QAction>
#include <QKeySequence>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace operator_wizard_graph_results {
namespace {
constexpr double kGraphResultsEmptyHigh = kUnsetInvalid;
// Start lies after end on purpose: an empty range written this way gives way to the first real
// range it is united with, where a range starting at 0 would stay part of the result.
constexpr long long kGraphResultsEmptyStart = 2147483647LL;
constexpr long long kGraphResultsEmptyEnd = -2147483648LL;
constexpr int kTimeAboveLevelKind = 3;
constexpr const char* kGraphResultsShapeSeries = "ShapeSeries";
constexpr UINT kGraphResultsCopyText = 40620;

// Example: 100 gives 100 * 9 / 5 + 32 = 212.
double ToFahrenheitValue(double celsius)
{
    return celsius * 9.0 / 5.0 + 32.0;
}

SGraphResultsRange RangeOf(const CZoom& zoom)
{
    return {static_cast<double>(zoom.GetStartTime().GetMilliseconds()),
            static_cast<double>(zoom.GetEndTime().GetMilliseconds()), zoom.GetLowValue(), zoom.GetHighValue()};
}

// Times are rounded to the nearest millisecond, not cut off, so 999.6 becomes 1000. The values
// pass through unchanged, in whatever unit the caller uses.
CZoom ZoomOf(const SGraphResultsRange& range)
{
    return CZoom(CMilliseconds(static_cast<long long>(std::llround(range.start))),
                 CMilliseconds(static_cast<long long>(std::llround(range.end))), range.low, range.high);
}
} // namespace
} // namespace operator_wizard_graph_results

// The two int pointers belong to the caller and may be null. The first is read whenever a range is
// worked out; the second is set to 1 when an oven-start adjustment is accepted. Both must outlive
// the page.
COperatorWizardGraphResultsDlg::COperatorWizardGraphResultsDlg(UINT templateId, CWizard* wizard,
                                                               int* fullZoomSelector, int* ovenStartChanged)
    : CWizardDlgBase(templateId, wizard), m_pFullZoomSelector(fullZoomSelector),
      m_pOvenStartChanged(ovenStartChanged)
{
    IAppServices* services = GetAppServices();
    m_pFormatter = services != nullptr ? services->GetUnitsFormatter() : nullptr;
    if (m_pFormatter != nullptr) {
        // The unit is read once here and kept for the life of the page, so the axes, the curve and
        // the cursor stay in agreement with one another.
        m_nTemperatureUnit = m_pFormatter->GetTemperatureUnit();
        if (const CProductLimits* limits = m_pFormatter->GetProductLimits()) {
            m_productMinimum = limits->GetMinimumTemperature();
            m_productMaximum = limits->GetMaximumTemperature();
        }
    }
    m_pChart = new CSimpleGraphView();
}

// The page owns the cursor, the coloured line and the chart. The plugins are detached while the
// chart still exists, and the dialog is closed first because its callback refers to this page.
COperatorWizardGraphResultsDlg::~COperatorWizardGraphResultsDlg()
{
    CloseOvenStartAdjustDialog();
    if (m_pChart != nullptr) {
        if (m_pOvenStartCursor != nullptr && m_pOvenStartCursor->IsAttached())
            m_pChart->DetachPlugin(m_pOvenStartCursor);
        if (m_pColouredLine != nullptr && m_pColouredLine->IsAttached())
            m_pChart->DetachPlugin(m_pColouredLine);
    }
    delete m_pOvenStartCursor;
    delete m_pColouredLine;
    delete m_pChart;
}

double COperatorWizardGraphResultsDlg::ToDisplay(double celsius) const
{
    return m_nTemperatureUnit != 0 ? operator_wizard_graph_results::ToFahrenheitValue(celsius) : celsius;
}

// The inverse of ToDisplay, needed before a value read from the chart goes into the run or the
// curve. With Fahrenheit shown, 212 gives (212 - 32) * 5 / 9 = 100.
double COperatorWizardGraphResultsDlg::FromDisplay(double value) const
{
    return m_nTemperatureUnit != 0 ? (value - 32.0) * 5.0 / 9.0 : value;
}

// Builds the chart once. Without a formatter, or when the chart already exists, it stops early, so
// the handlers are not connected a second time. The m_bCreate flags are read here and must be set
// before the page is initialised; setting one afterwards does not create its plugin.
BOOL COperatorWizardGraphResultsDlg::OnInitDialog()
{
    using namespace operator_wizard_graph_results;
    CWizardDlgBase::OnInitDialog();
    if (m_pFormatter == nullptr || m_pChart->IsCreated())
        return FALSE;
    m_pChart->SetNamePrefix(m_namePrefix);
    m_pChart->SetTitleVisible(FALSE);
    m_pChart->SetLegendVisible(FALSE);
    m_pChart->SetPanelMargins(0, 6, 3, 0);
    // Humidity and the further quantities against a right axis of their own.
    m_pChart->SetRightAxisTraces(TRUE);
    m_pChart->SetToleranceCurveShown(m_bCreateToleranceCurve);
    m_pChart->SetZoneDisplay(m_bCreateOvenZones && m_bShowZones);
    m_pChart->SetAreaRangeShown(m_bCreateAreaRange);
    m_pChart->SetProbeTooltip(m_bCreateMousePosition);
    if (!m_pChart->Create(this, IDC_GRAPH_RESULTS_CHART))
        return FALSE;
    // The chart takes the place of the dialog's placeholder control. Both go by the same id, hence
    // the test that the control found is not the chart itself, which would otherwise be hidden.
    if (QWidget* placeholder = GetDlgItem(IDC_GRAPH_RESULTS_CHART); placeholder != nullptr && placeholder != m_pChart) {
        m_pChart->setGeometry(placeholder->geometry());
        placeholder->hide();
    }
    m_pChart->raise();
    // The page keeps the range itself: zooms, unzooms and releases come here.
    m_pChart->GetAxes()->SetZoomCallback([this](const SAxesZoomEvent& e) { return OnAxesZoom(e); });
    // The page is tall: its temperatures get up to 25 labels (3 at least).
    m_pChart->GetAxes()->SetLabellerMinLabels(atLeft, 3);
    m_pChart->GetAxes()->SetLabellerMaxLabels(atLeft, 25);
    // Turns the pixel position of a left click into axis values: milliseconds along the bottom and
    // the display unit on the left, which is what the band search expects.
    m_pChart->SetOnMouseUp([this](const SChartMouseEvent& e) {
        if (e.button == 1 && m_pChart != nullptr) {
            const double time = m_pChart->GetAxis(atBottom).CalcPosPoint(e.x);
            const double value = m_pChart->GetAxis(atLeft).CalcPosPoint(e.y);
            OnChartClick(time, value);
        }
        return 1;
    });
    // Whatever curve the page shows, in the user's tolerance colours.
    m_pChart->ApplyToleranceCurveLooks();
    if (CGToleranceCurve* curve = m_pChart->GetToleranceCurvePlugin()) {
        curve->SetPointMovedHandler([this](const SToleranceCurvePointMovedEvent& e) { OnTolerancePointMoved(e); });
        curve->SetMouseUpHandler([this](const SToleranceCurveMouseEvent&) {
            OnToleranceCurveEditDone();
            return 0;
        });
    }
    if (m_bCreateColouredLine) {
        m_pColouredLine = new CGColouredLine();
        m_pColouredLine->SetName(m_namePrefix + "ColouredLine");
        m_pChart->AttachPlugin(m_pColouredLine);
        for (int line = 0; line < CGColouredLine::kLineCount; ++line)
            m_pColouredLine->SetActive(line, FALSE);
        m_pColouredLine->SetVisible(FALSE);
    }
    // The highlight for a selected segment starts out inactive. SelectToleranceSegment finds it
    // again by its series name, so the name must stay the same in both places.
    if (m_bCreateHighlightShape) {
        const long index = m_pChart->AddSeries(nullptr, kGraphResultsShapeSeries, scShape);
        CTSeries shape = m_pChart->GetSeries(index);
        shape.SetShapeStyle(0);
        shape.SetShapeTransparent(TRUE);
        shape.SetShowInLegend(FALSE);
        shape.SetActive(FALSE);
    }
    // Split and merge stay disabled until a segment is selected; UpdateSegmentButtons decides from
    // then on.
    EnableDlgItem(IDC_GRAPH_RESULTS_SPLIT, FALSE);
    EnableDlgItem(IDC_GRAPH_RESULTS_MERGE, FALSE);
    if (auto* split = GetDlgItemAs<QAbstractButton>(IDC_GRAPH_RESULTS_SPLIT))
        connect(split, &QAbstractButton::clicked, this, [this] { OnSplitSegment(); });
    if (auto* merge = GetDlgItemAs<QAbstractButton>(IDC_GRAPH_RESULTS_MERGE))
        connect(merge, &QAbstractButton::clicked, this, [this] { OnMergeSegment(); });
    // Copy: the standard shortcut anywhere on the page and its menu.
    auto* copy = new QAction(kalvix::ui::ToQString(std::string_view(LoadStringText(kGraphResultsCopyText))), this);
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    copy->setData(IDC_GRAPH_RESULTS_COPY);
    connect(copy, &QAction::triggered, this, [this] { OnCopyResults(); });
    addAction(copy);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    return TRUE;
}

// While the oven start is being adjusted, a repaint of the page also asks the chart to repaint.
void COperatorWizardGraphResultsDlg::paintEvent(QPaintEvent* event)
{
    CWizardDlgBase::paintEvent(event);
    if (m_bOvenStartActive && m_pChart != nullptr)
        m_pChart->update();
}

// Leaving the page cancels a running oven-start adjustment. Entering it reloads the curve, lines,
// limits and zones and returns to the unzoomed range. Without a run or a curve, or before the
// chart is created, nothing happens.
void COperatorWizardGraphResultsDlg::OnActivatePage(BOOL activate, BOOL forward)
{
    if ((m_pRun == nullptr && m_pCurve == nullptr) || !m_pChart->IsCreated())
        return;
    if (!activate) {
        if (m_bOvenStartActive)
            EndOvenStartAdjust(0);
        return;
    }
    // Repainting is held back while the parts are loaded one by one, so that the half-loaded
    // states in between are not drawn. It must be switched on again before the final repaint.
    m_pChart->SetChartAutoRepaint(FALSE);
    // Only a forward entry hands the run to the chart and clears the edited flag. Coming back from
    // a later page keeps the record that the curve was changed.
    if (forward) {
        m_bToleranceEdited = false;
        m_pChart->SetAreaRangeRun(m_pRun);
        m_pChart->SetVekfile(m_pRun);
    }
    ShowToleranceCurve();
    if (m_bCreateHighlightShape)
        SelectToleranceSegment(0, 0, -1, 0, 0);
    ShowLevelLines();
    ShowTemperatureLimits();
    ShowTimeLimits();
    if (CGZones* zones = m_pChart->GetZones()) {
        zones->SetVekfile(m_bShowZones ? m_pRun : nullptr);
        zones->SetVisible(m_bShowZones ? TRUE : FALSE);
    }
    ApplyGraphRange(1, 1, 0);
    m_pChart->SetChartAutoRepaint(TRUE);
    m_pChart->ChartRepaint();
    RefreshResultsGrid(1);
}

void COperatorWizardGraphResultsDlg::ShowToleranceCurve()
{
    CGToleranceCurve* plugin = m_pChart != nullptr ? m_pChart->GetToleranceCurvePlugin() : nullptr;
    if (plugin == nullptr)
        return;
    // The plugin is disabled while its curve is exchanged and enabled again only if there is one,
    // so with no curve it stays disabled. Split and merge call this method as well, to show the
    // curve with its new points.
    plugin->SetEnabled(FALSE);
    plugin->SetToleranceCurve(m_pCurve);
    if (m_pCurve != nullptr) {
        plugin->SetInnerVisible(1);
        plugin->SetOuterVisible(1);
        plugin->SetEditable(m_bCurveEditable ? TRUE : FALSE);
        plugin->SetVisible(TRUE);
        plugin->SetEnabled(TRUE);
    }
}

// There is no grid to fill here, so the calls made after a change of range, run or curve have no
// effect and return 0.
int COperatorWizardGraphResultsDlg::RefreshResultsGrid(int /*mode*/)
{
    return 0;
}

// --- the range shown ----------------------------------------------------------

void COperatorWizardGraphResultsDlg::ApplyRangeToAxes(const CZoom& range, bool setLimits)
{
    CGAxes* axes = m_pChart != nullptr ? m_pChart->GetAxes() : nullptr;
    if (axes == nullptr)
        return;
    const double start = static_cast<double>(range.GetStartTime().GetMilliseconds());
    const double end = static_cast<double>(range.GetEndTime().GetMilliseconds());
    // Limits go to the axes before the range, so that a range wider than the old limits already
    // fits when it is set. A zoom by the user leaves the limits alone.
    if (setLimits) {
        axes->SetAxisLimits(atLeft, range.GetLowValue(), range.GetHighValue());
        axes->SetAxisLimits(atBottom, start, end);
    }
    axes->SetAxisRange(atLeft, range.GetLowValue(), range.GetHighValue());
    axes->SetAxisRange(atBottom, start, end);
}

// Works out the unzoomed range from the run, the curve and the temperature limits, in that order,
// and stores it in m_range. With reuse set, the stored range is applied as it is and margins is
// ignored.
void COperatorWizardGraphResultsDlg::ApplyGraphRange(int margins, int setLimits, int reuse)
{
    using namespace operator_wizard_graph_results;
    if (reuse) {
        ApplyRangeToAxes(m_range, setLimits != 0);
        return;
    }
    // A missing selector counts as full zoom. A selector pointing at 0 asks for the run's zoom
    // mode 1 instead, and that range gets no margins further down.
    const bool fullZoom = m_pFullZoomSelector == nullptr || *m_pFullZoomSelector != 0;
    const CZoom* base = m_pRun != nullptr ? m_pRun->GetZoomForMode(true, fullZoom ? 0 : 1) : nullptr;
    if (base == nullptr && m_pCurve == nullptr)
        return;
    CZoom range(CMilliseconds(kGraphResultsEmptyStart), CMilliseconds(kGraphResultsEmptyEnd), kGraphResultsEmptyHigh,
                -kGraphResultsEmptyHigh);
    if (base != nullptr)
        range = *base;
    if (m_pCurve != nullptr && m_pCurve->HasFullZoom())
        range.UnionWith(&m_pCurve->GetFullZoom());
    // Limit lines beyond the run stay on the chart.
    bool limitRaisedTop = false;
    double lowestLimit = 0.0;
    double highestLimit = 0.0;
    // The limits are joined in while the range is still in Celsius. Example: a run from 20 to 230
    // with limits from 200 to 250 gives 20 to 250 and sets limitRaisedTop, which WidenGraphRange
    // takes into account.
    if (GetTemperatureLimitsExtent(lowestLimit, highestLimit)) {
        range.SetLowValue(std::min(range.GetLowValue(), lowestLimit));
        if (highestLimit > range.GetHighValue()) {
            range.SetHighValue(highestLimit);
            limitRaisedTop = true;
        }
    }
    // From here on the values are in the display unit, so the margins are worked out on the
    // numbers the axis shows. m_range is stored in that unit too.
    SGraphResultsRange shown = RangeOf(range);
    shown.low = ToDisplay(shown.low);
    shown.high = ToDisplay(shown.high);
    if (margins && fullZoom)
        shown = WidenGraphRange(shown, limitRaisedTop);
    m_range = ZoomOf(shown);
    ApplyRangeToAxes(m_range, setLimits != 0);
    m_bFullRange = true;
}

void COperatorWizardGraphResultsDlg::RedrawRun()
{
    if (m_pRun == nullptr || m_pChart == nullptr)
        return;
    m_pRun->CalculateRun(false, false, 99);
    m_pChart->SetChartAutoRepaint(FALSE);
    m_pChart->SetVekfile(m_pRun);
    // Reuse is set, so the user's present zoom survives the recalculation. Without it the chart
    // would jump back to the whole range.
    ApplyGraphRange(1, 1, 1);
    m_pChart->SetChartAutoRepaint(TRUE);
    m_pChart->ChartRepaint();
    RefreshResultsGrid(0);
}

// Handles both directions of the chart's zoom: an event that is not a zoom resets the range, and a
// zoom must have a rectangle and be accepted by IsAcceptedGraphZoom before it becomes the page's
// range.
int COperatorWizardGraphResultsDlg::OnAxesZoom(const SAxesZoomEvent& event)
{
    using namespace operator_wizard_graph_results;
    if (!event.zoomed) {
        ResetZoom();
        return 1;
    }
    if (event.rect == nullptr)
        return 0;
    const SGraphResultsRange wanted{event.rect->GetLeft(), event.rect->GetRight(), event.rect->GetBottom(),
                                    event.rect->GetTop()};
    if (!IsAcceptedGraphZoom(wanted)) {
        // A rejected zoom puts the last accepted range back on the axes, limits included, and
        // leaves m_range untouched.
        ApplyRangeToAxes(m_range, true);
        return 0;
    }
    m_range = ZoomOf(wanted);
    m_bFullRange = false;
    ApplyRangeToAxes(m_range, false);
    // The run keeps its zoom in Celsius, so only the values are converted: a zoom from 212 to 392
    // in Fahrenheit is stored as 100 to 200. The run is recalculated before the grid is refreshed,
    // so that the results follow the new zoom.
    if (m_bStoreZoomInRun && m_pRun != nullptr) {
        CZoom user = m_range;
        user.SetLowValue(FromDisplay(m_range.GetLowValue()));
        user.SetHighValue(FromDisplay(m_range.GetHighValue()));
        m_pRun->SetUserZoom(user);
        m_pRun->SetZoomMode(3);
        m_pRun->CalculateRun(false, false, 99);
        RefreshResultsGrid(0);
    }
    return 1;
}

void COperatorWizardGraphResultsDlg::ResetZoom()
{
    ApplyGraphRange(1, 1, 0);
    m_bFullRange = true;
    if (m_bStoreZoomInRun && m_pRun != nullptr) {
        // The user zoom goes back to what the page shows unzoomed.
        const bool fullZoom = m_pFullZoomSelector == nullptr || *m_pFullZoomSelector != 0;
        if (const CZoom* whole = m_pRun->GetZoomForMode(true, fullZoom ? 0 : 1))
            m_pRun->SetUserZoom(*whole);
        // The same choice between modes 0 and 1 as in ApplyGraphRange, so the run's zoom mode
        // matches the range the page has just gone back to.
        m_pRun->SetZoomMode(fullZoom ? 0 : 1);
        m_pRun->CalculateRun(false, false, 99);
        RefreshResultsGrid(0);
    }
}

void COperatorWizardGraphResultsDlg::OnResetZoom()
{
    if (m_pCurve != nullptr)
        ResetZoom();
}

// --- level lines ----------------------------------------------------------------

void COperatorWizardGraphResultsDlg::ShowLevelLines()
{
    using namespace operator_wizard_graph_results;
    if (m_pColouredLine == nullptr || m_pFormatter == nullptr || !m_bShowLevelLines)
        return;
    // The lines are switched off first, because the new recipe may have fewer levels than the one
    // shown before and would leave old lines standing.
    for (int line = 0; line < CGColouredLine::kLineCount; ++line)
        m_pColouredLine->SetActive(line, FALSE);
    const CRecipe* recipe = m_pRun != nullptr ? m_pRun->GetRecipe() : nullptr;
    const auto* levels = recipe != nullptr ? dynamic_cast<const CTimeAtMeasurementAnalysisParameters*>(
                                                 recipe->FindAnalysisParameters(kTimeAboveLevelKind, 0))
                                           : nullptr;
    if (levels == nullptr)
        return;
    // GraphLevelLineIndices chooses which of the chart's lines to use for the number of levels:
    // level i is drawn on line lines[i], and levels beyond the size of that list are not drawn.
    const std::vector<int> lines = GraphLevelLineIndices(levels->GetLevelCount());
    for (size_t i = 0; i < lines.size(); ++i)
        ShowLevelLine(levels->GetLevel(static_cast<int>(i)), lines[i]);
    m_pColouredLine->SetVisible(TRUE);
}

void COperatorWizardGraphResultsDlg::ShowLevelLine(double celsius, int line)
{
    if (m_pColouredLine == nullptr || m_pFormatter == nullptr)
        return;
    // The line is inactive while its label and value change. The label is formatted from the
    // Celsius value by the formatter, but the position has to be converted to the axis unit.
    m_pColouredLine->SetActive(line, FALSE);
    m_pColouredLine->SetLabel(line, m_pFormatter->FormatTemperature(celsius) + " " +
                                        m_pFormatter->GetTemperatureUnitText());
    m_pColouredLine->SetValue(line, ToDisplay(celsius));
    m_pColouredLine->SetActive(line, TRUE);
}

// --- tolerance-curve editing ------------------------------------------------------

void COperatorWizardGraphResultsDlg::OnTolerancePointMoved(const SToleranceCurvePointMovedEvent& event)
{
    // Called while a point is dragged or its value edited. The event's value and time are written
    // back, so the chart shows the position actually taken, which may differ from the one asked
    // for.
    CGAxes* axes = m_pChart != nullptr ? m_pChart->GetAxes() : nullptr;
    CToleranceCurve* curve = event.curve != nullptr ? event.curve : m_pCurve;
    CProbeResult* trace = curve != nullptr ? curve->GetTrace(event.band) : nullptr;
    if (m_pFormatter == nullptr || axes == nullptr || trace == nullptr || event.value == nullptr)
        return;
    m_bToleranceEdited = true;
    // The clamp is done in the display unit, so the product limits are converted first. It comes
    // before the range is widened, which keeps a drag far outside from stretching the axis along
    // with it.
    const double value =
        ClampGraphPointValue(*event.value, ToDisplay(m_productMinimum), ToDisplay(m_productMaximum));
    *event.value = value;
    bool widened = false;
    // The range can only grow here. With 0 to 250 shown, a point moved to 260 gives 0 to 260, and
    // moving it back down leaves the range as it is.
    if (value < m_range.GetLowValue() || value > m_range.GetHighValue()) {
        m_range.SetLowValue(std::min(value, m_range.GetLowValue()));
        m_range.SetHighValue(std::max(value, m_range.GetHighValue()));
        widened = true;
    }
    std::vector<SGraphBandPoint> points = ReadGraphBandPoints(*trace);
    int point = event.point;
    // A value edit names its point by time and not by index. The time is rounded to whole
    // milliseconds before comparing, so 59999.6 finds the point at 60000; if none matches, point
    // stays -1 and the band is not changed.
    if (event.mode == CGToleranceCurve::kEditValue && event.time != nullptr) {
        // The point at that time keeps its time and takes the value.
        point = -1;
        for (size_t i = 0; i < points.size(); ++i)
            if (points[i].time == static_cast<long long>(std::llround(*event.time)))
                point = static_cast<int>(i);
    }
    if (point < 0 || static_cast<size_t>(point) >= points.size())
        return;
    points[static_cast<size_t>(point)].value = FromDisplay(value);
    if (event.mode != CGToleranceCurve::kEditValue && event.time != nullptr) {
        const long long wanted = static_cast<long long>(std::llround(*event.time));
        const long long axisEnd = m_range.GetEndTime().GetMilliseconds();
        // ExtendGraphTimeAxis returns the same end when there is no need for more room, so a
        // difference means the axis must grow.
        const long long extended = ExtendGraphTimeAxis(wanted, axisEnd);
        if (extended != axisEnd) {
            m_range.SetEndTime(CMilliseconds(extended));
            widened = true;
        }
        // The new value is written before the move, since MoveGraphBandPoint works on the trace
        // itself and not on the local points. It returns the time the point really got, which goes
        // back to the event.
        WriteGraphBandPoints(*trace, points);
        *event.time = static_cast<double>(MoveGraphBandPoint(*trace, point, wanted));
        // The highlight is set again if it lies on the band being edited, because the moved point
        // may be one of its ends.
        if (m_nSelectedTrace == event.band && m_nSelectedSegment >= 0)
            SelectToleranceSegment(1, m_nSelectedTrace, m_nSelectedSegment, 0, 0);
    } else {
        WriteGraphBandPoints(*trace, points);
    }
    if (widened)
        ApplyRangeToAxes(m_range, true);
    RefreshResultsGrid(0);
}

// Updates the curve's full zoom once, when the edit is finished, so that the next ApplyGraphRange
// covers the moved points.
void COperatorWizardGraphResultsDlg::OnToleranceCurveEditDone()
{
    if (m_pCurve == nullptr)
        return;
    m_pCurve->UpdateFullZoom();
    RefreshResultsGrid(0);
}

void COperatorWizardGraphResultsDlg::OnChartClick(double time, double value)
{
    CGToleranceCurve* plugin = m_pChart != nullptr ? m_pChart->GetToleranceCurvePlugin() : nullptr;
    if (plugin == nullptr || !m_bCreateHighlightShape)
        return;
    // A click with no band near it clears the selection. One near a band is passed on with its
    // time, so that SelectToleranceSegment can refuse it close to a segment's end.
    int band = 0, segment = -1;
    if (m_pCurve != nullptr && plugin->FindNearestBand(time, value, band, segment) && segment >= 0)
        SelectToleranceSegment(1, band, segment, 1, time);
    else
        SelectToleranceSegment(0, 0, -1, 0, 0);
}

// Selects or clears the highlighted segment. Asked to select one that does not exist, it leaves
// the present selection alone; only select 0 clears it.
void COperatorWizardGraphResultsDlg::SelectToleranceSegment(int select, int trace, int segment, int checkRange,
                                                            double x)
{
    using namespace operator_wizard_graph_results;
    const long shapeIndex =
        m_pChart != nullptr && m_bCreateHighlightShape ? m_pChart->FindSeries(nullptr, kGraphResultsShapeSeries) : -1;
    CTSeries shape = shapeIndex >= 0 ? m_pChart->GetSeries(shapeIndex) : CTSeries();
    const CProbeResult* band = select && m_pCurve != nullptr ? m_pCurve->GetTrace(trace) : nullptr;
    SGraphBandPoint start, end;
    if (band != nullptr && GetGraphBandSegment(*band, segment, start, end)) {
        if (checkRange) {
            // The click must keep a few pixels clear of both ends.
            const CTAxis axis = m_pChart->GetAxis(atBottom);
            // Measures the margin in pixels and turns it into time at the present zoom. If
            // m_nSegmentClickMargin were 4 and a pixel covered 1000 ms, clicks within about 5000
            // ms of either end would be refused. Those spots belong to the points, which the user
            // drags.
            const long pixel = axis.CalcPosValue(x);
            const double margin = std::fabs(axis.CalcPosPoint(pixel + m_nSegmentClickMargin + 1) - x);
            if (x < static_cast<double>(start.time) + margin || x > static_cast<double>(end.time) - margin)
                return;
        }
        if (!shape.IsEmpty()) {
            shape.SetShapeBounds(static_cast<double>(start.time), ToDisplay(start.value), static_cast<double>(end.time),
                                 ToDisplay(end.value));
            shape.SetActive(TRUE);
        }
        m_bHighlightActive = true;
        m_nSelectedTrace = trace;
        m_nSelectedSegment = segment;
        UpdateSegmentButtons(1, end.time - start.time, band->GetSampleCount());
        return;
    }
    if (select)
        return;
    if (!shape.IsEmpty())
        shape.SetActive(FALSE);
    m_bHighlightActive = false;
    m_nSelectedSegment = -1;
    UpdateSegmentButtons(0, 0, 0);
}

void COperatorWizardGraphResultsDlg::UpdateSegmentButtons(int enable, long long length, int points)
{
    EnableDlgItem(IDC_GRAPH_RESULTS_SPLIT, enable && CanSplitGraphSegment(length) ? TRUE : FALSE);
    EnableDlgItem(IDC_GRAPH_RESULTS_MERGE, enable && CanMergeGraphSegment(points) ? TRUE : FALSE);
}

// Puts a new point in the middle of the selected segment. The checks come before any band is
// touched, so a segment too short to split leaves the linked bands unchanged.
void COperatorWizardGraphResultsDlg::OnSplitSegment()
{
    CGToleranceCurve* plugin = m_pChart != nullptr ? m_pChart->GetToleranceCurvePlugin() : nullptr;
    CProbeResult* selected = m_pCurve != nullptr ? m_pCurve->GetTrace(m_nSelectedTrace) : nullptr;
    if (m_nSelectedSegment < 0 || m_pFormatter == nullptr || plugin == nullptr || selected == nullptr)
        return;
    long long middle = 0;
    double value = 0;
    if (!InterpolateGraphSegmentMiddle(*selected, m_nSelectedSegment, middle, value))
        return;
    SGraphBandPoint start, end;
    if (!GetGraphBandSegment(*selected, m_nSelectedSegment, start, end) ||
        !CanSplitGraphSegment(end.time - start.time))
        return;
    int first = m_nSelectedTrace, last = m_nSelectedTrace;
    LinkedBands(*plugin, m_nSelectedTrace, first, last);
    // Every linked band takes the selected band's middle point.
    for (int linked = first; linked <= last; ++linked)
        if (CProbeResult* trace = m_pCurve->GetTrace(linked))
            SplitGraphBandSegment(*trace, m_nSelectedSegment, middle, value);
    // The new point divides the segment in two, and the later half becomes the selection: after
    // splitting segment 2, segment 3 is selected.
    const int segment = m_nSelectedSegment + 1;
    m_pChart->SetChartAutoRepaint(FALSE);
    ShowToleranceCurve();
    SelectToleranceSegment(1, m_nSelectedTrace, segment, 0, 0);
    m_pChart->SetChartAutoRepaint(TRUE);
    m_pChart->ChartRepaint();
    RefreshResultsGrid(1);
}

// Merges the selected segment in each linked band. The test on the number of points looks at the
// selected band alone.
void COperatorWizardGraphResultsDlg::OnMergeSegment()
{
    CGToleranceCurve* plugin = m_pChart != nullptr ? m_pChart->GetToleranceCurvePlugin() : nullptr;
    CProbeResult* selected = m_pCurve != nullptr ? m_pCurve->GetTrace(m_nSelectedTrace) : nullptr;
    if (m_nSelectedSegment < 0 || m_pFormatter == nullptr || plugin == nullptr || selected == nullptr ||
        !CanMergeGraphSegment(selected->GetSampleCount()))
        return;
    int first = m_nSelectedTrace, last = m_nSelectedTrace;
    LinkedBands(*plugin, m_nSelectedTrace, first, last);
    int segment = -1;
    for (int linked = first; linked <= last; ++linked)
        if (CProbeResult* trace = m_pCurve->GetTrace(linked)) {
            // Of the indices returned, the selected band's is the one kept, since the selection
            // stays on that band. If it is negative, there is no segment to select and the redraw
            // is skipped.
            const int merged = MergeGraphBandSegment(*trace, m_nSelectedSegment);
            if (linked == m_nSelectedTrace)
                segment = merged;
        }
    if (segment < 0)
        return;
    m_pChart->SetChartAutoRepaint(FALSE);
    ShowToleranceCurve();
    SelectToleranceSegment(1, m_nSelectedTrace, segment, 0, 0);
    m_pChart->SetChartAutoRepaint(TRUE);
    m_pChart->ChartRepaint();
    RefreshResultsGrid(1);
}

// Copies the curve's data, so on a page without a curve the shortcut and the menu entry do
// nothing.
void COperatorWizardGraphResultsDlg::OnCopyResults()
{
    if (m_pFormatter == nullptr || m_pCurve == nullptr)
        return;
    CProbeResultsExport exporter(this, const_cast<CUnitsFormatter*>(m_pFormatter), 0);
    exporter.WriteAndFinish([&] { exporter.ExportCurveData(m_pCurve, 2, 0, 1); });
}

// Gives the range of bands that change together, with first not above last. Example: a group given
// as 3 to 1 becomes 1 to 3 for band 2, while band 5 gets 5 to 5.
void COperatorWizardGraphResultsDlg::LinkedBands(const CGToleranceCurve& plugin, int band, int& first, int& last)
{
    plugin.GetBandGroup(band, first, last);
    if (first > last)
        std::swap(first, last);
    // A band outside the group it is given moves alone.
    if (band < first || band > last)
        first = last = band;
}

// --- the oven-start adjustment ------------------------------------------------------

void COperatorWizardGraphResultsDlg::StartOvenStartAdjust()
{
    // Does nothing while an adjustment is running, so there is at most one cursor and one dialog
    // at a time.
    if (m_bOvenStartActive || m_pOvenStartDlg != nullptr || m_pRun == nullptr || m_pChart == nullptr)
        return;
    m_ovenStartTime = 0;
    if (CGZones* zones = m_pChart->GetZones())
        zones->SetVisible(FALSE);
    m_pOvenStartCursor = new CGLineTools();
    m_pOvenStartCursor->SetName(m_namePrefix + "OvenStartCursor");
    m_pOvenStartCursor->m_formatter = m_pFormatter;
    // The cursor reports its moves to the page, which passes them on to the dialog. While the
    // cursor is being filled there is no dialog yet, and OnOvenStartCursorMoved allows for that.
    m_pOvenStartCursor->SetMovedCallback([this](const SLineToolMovedEvent& e) {
        return e.position != nullptr ? OnOvenStartCursorMoved(e.position->GetMilliseconds()) : 0;
    });
    // Zone set temperatures on the zone lines in the display unit.
    m_pOvenStartCursor->SetValueCallback([this](const SValueConversion& value) {
        if (value.value != nullptr && IsValidValue(*value.value))
            *value.value = ToDisplay(*value.value);
        return 1;
    });
    m_pChart->AttachPlugin(m_pOvenStartCursor);
    // The run's times count from its oven start: the cursor starts at 0,
    // with the oven's zone entries (their names and, when the zones showed
    // them, their set temperatures) moving with it.
    IAppServices* services = GetAppServices();
    const CGlobalOptions* options = services != nullptr ? services->GetGlobalOptions() : nullptr;
    const int family = options != nullptr ? options->GetProductFamily() : kFamilyOven;
    SOvenStartCursorOptions display;
    if (const CGZones* zones = m_pChart->GetZones())
        display.showSetTemperatures = zones->GetDisplayMode() == 2;
    // Both temperatures are shown unless the product is an oven whose options say that its zones
    // have no separate lower and upper heaters. Without options the family is taken as oven and
    // both are shown.
    display.bothTemperatures =
        family != kFamilyOven || options == nullptr || options->GetOvenZonesHaveLowerAndUpperHeaters() != 0;
    CGraphView::FillOvenStartLineTool(*m_pOvenStartCursor, *m_pRun, 0.0, m_bCreateOvenZones != 0, false, family,
                                      &display);
    // If the dialog cannot be opened, the cursor is removed again and the zones come back. The
    // active flag is set only after success, because OpenOvenStartAdjust refuses to run while it
    // is set.
    if (!OpenOvenStartAdjust()) {
        m_pChart->DetachPlugin(m_pOvenStartCursor);
        delete m_pOvenStartCursor;
        m_pOvenStartCursor = nullptr;
        if (CGZones* zones = m_pChart->GetZones())
            zones->SetVisible(TRUE);
        return;
    }
    m_bOvenStartActive = true;
}

int COperatorWizardGraphResultsDlg::OpenOvenStartAdjust()
{
    if (m_pRun == nullptr || m_pFormatter == nullptr || m_bOvenStartActive || m_pOvenStartDlg != nullptr)
        return 0;
    m_pOvenStartDlg = new CAdjustOvenStartSimpleDlg(this, m_pRun, m_pFormatter, [this](int, int accept) {
        // The dialog is still in its handler: end the adjustment afterwards.
        QMetaObject::invokeMethod(this, [this, accept] { EndOvenStartAdjust(accept); }, Qt::QueuedConnection);
    });
    m_pOvenStartDlg->EnsureInitialised();
    m_pOvenStartDlg->setWindowFlag(Qt::Tool);
    // Places the dialog inside the wizard's lower right corner. With the wizard's edges at 1000
    // and 800 and a dialog of 200 by 100, it goes to 790, 650.
    if (QWidget* wizard = window()) {
        const QRect frame = wizard->geometry();
        const QSize size = m_pOvenStartDlg->sizeHint();
        m_pOvenStartDlg->move(frame.right() - 10 - size.width(), frame.bottom() - 50 - size.height());
    }
    m_pOvenStartDlg->show();
    return 1;
}

int COperatorWizardGraphResultsDlg::OnOvenStartCursorMoved(long long time)
{
    m_ovenStartTime = time;
    if (m_pOvenStartDlg != nullptr)
        m_pOvenStartDlg->SetStartTime(CMilliseconds(time));
    return 1;
}

// Ends the adjustment, whether accepted or cancelled. The active flag is cleared at the end, so a
// queued call that arrives after leaving the page has already ended it finds the flag clear and
// returns.
void COperatorWizardGraphResultsDlg::EndOvenStartAdjust(int accept)
{
    if (!m_bOvenStartActive || m_pChart == nullptr || m_pRun == nullptr)
        return;
    m_pChart->SetChartAutoRepaint(FALSE);
    // The cursor is detached before it is deleted, since the chart would otherwise keep a pointer
    // to it. It goes before the run is recalculated and loaded again.
    if (m_pOvenStartCursor != nullptr) {
        m_pChart->DetachPlugin(m_pOvenStartCursor);
        delete m_pOvenStartCursor;
        m_pOvenStartCursor = nullptr;
    }
    if (CGZones* zones = m_pChart->GetZones())
        zones->SetVisible(TRUE);
    // Only an accepted start recalculates the run, through the services as well when there are
    // any, and tells the owner of the page. A cancel just restores the zones and closes the
    // dialog.
    if (accept) {
        m_pRun->CalculateRun(false, false, 99);
        if (IOperatorRunServices* services = GetOperatorRunServices()) {
            const bool secondZoom = m_pFullZoomSelector != nullptr && *m_pFullZoomSelector == 0;
            services->RecalculateOperatorRun(
                m_pRun, SRunRecalculation::FromArguments(1, secondZoom ? 1 : 0, 1, 0, 99, 1, 0, 0));
        }
        m_pChart->SetVekfile(m_pRun);
        ApplyGraphRange(1, 1, 0);
        RefreshResultsGrid(0);
        if (m_pOvenStartChanged != nullptr)
            *m_pOvenStartChanged = 1;
    }
    CloseOvenStartAdjustDialog();
    m_pChart->SetChartAutoRepaint(TRUE);
    m_pChart->ChartRepaint();
    m_bOvenStartActive = false;
}

void COperatorWizardGraphResultsDlg::CloseOvenStartAdjustDialog()
{
    if (m_pOvenStartDlg == nullptr)
        return;
    // The member is cleared before the dialog is hidden, so a call that comes back here during the
    // closing finds nothing left to do. Deletion waits for the event loop, as the dialog may still
    // be running a handler.
    CAdjustOvenStartSimpleDlg* dialog = m_pOvenStartDlg;
    m_pOvenStartDlg = nullptr;
    dialog->hide();
    dialog->deleteLater();
}

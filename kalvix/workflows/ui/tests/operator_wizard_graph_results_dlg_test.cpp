// The wizards' graph-results page: which zooms it takes, where its level
// lines go, when the nearest trace is named, how dragging, splitting and
// merging change the tolerance curve, and the oven-start adjustment.
#include "kalvix/workflows/ui/operator_wizard_graph_results_dlg.h"

#include "kalvix/dialogs/ui/profile/adjust_oven_start_simple_dlg.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/product_limits.h"
#include "kalvix/foundation/clipboard_text_export.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/editors/g_tolerance_curve.h"
#include "kalvix/graph/ui/plugins/g_axes.h"
#include "kalvix/graph/ui/plugins/g_coloured_line.h"
#include "kalvix/graph/ui/plugins/g_zones.h"
#include "kalvix/graph/ui/views/simple_graph_view.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/run_recalculation.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/graph/ui/plugins/g_probe_result.h"
#include "kalvix/graph/ui/plugins/g_axes.h"
#include "kalvix/workflows/graph_results_rules.h"
#include "kalvix/workflows/ui/operator_run_services.h"
#include "platform/chart/axis.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QKeySequence>

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include <cmath>
#include <memory>

namespace operator_wizard_graph_results_test {
namespace {

// Counts the document recalculations the page asks for.
class CCountingRuns : public IOperatorRunServices
{
public:
    // Registering happens on construction and the previous services return on destruction, so the
    // replacement lasts exactly as long as the object. Two of these must be destroyed in reverse
    // order of creation, or the wrong services are put back.
    CCountingRuns() : m_previous(GetOperatorRunServices()) { SetOperatorRunServices(this); }
    ~CCountingRuns() override { SetOperatorRunServices(m_previous); }
    int PrepareOperatorRun(CVekfile*, const CString&, const CProcessFile*) override { return 1; }
    int PrintOperatorRun(CVekfile*, const CString&, QWidget*) override { return 1; }
    bool IsFeatureShown(int) const override { return true; }
    bool IsAnalysisShown(int, int, int) const override { return true; }
    // Nothing is calculated and the run is left as it was: the call is counted, the request copied
    // for the test to inspect, and 1 returned.
    int RecalculateOperatorRun(CVekfile*, const SRunRecalculation& how) override
    {
        ++recalculations;
        lastHow = how;
        return 1;
    }
    int recalculations = 0;
    SRunRecalculation lastHow;

private:
    IOperatorRunServices* m_previous;
};

// A page with every editing aid and the split and merge buttons.
class CEditingGraphPage : public COperatorWizardGraphResultsDlg
{
public:
    // The page options are set before EnsureInitialised, which ShownPage calls after construction.
    // The two pointers are passed on as they are, so the integers behind them have to outlive the
    // page.
    explicit CEditingGraphPage(int* fullZoom = nullptr, int* ovenStartChanged = nullptr, int storeZoom = 0)
        : COperatorWizardGraphResultsDlg(3190, nullptr, fullZoom, ovenStartChanged)
    {
        m_bStoreZoomInRun = storeZoom;
        m_bShowLevelLines = 1;
        m_bCreateHighlightShape = 1;
        m_bCreateOvenZones = 1;
        // The buttons are registered under the ids by which the tests fetch them again with
        // GetDlgItem, to read whether they are enabled.
        AddControl(new QPushButton(QStringLiteral("Split")), IDC_GRAPH_RESULTS_SPLIT);
        AddControl(new QPushButton(QStringLiteral("Merge")), IDC_GRAPH_RESULTS_MERGE);
    }
    int refreshes = 0;
    int RefreshResultsGrid(int) override { return ++refreshes; }
};

// A band trace through the points (ms, Celsius).
CProbeResult* BandTrace(const std::vector<SGraphBandPoint>& points)
{
    auto* trace = new CProbeResult;
    WriteGraphBandPoints(*trace, points);
    return trace;
}

// The name must match exactly. Empty plugin slots are skipped, so a null entry does not end the
// search.
bool HasPluginNamed(const CGraph& chart, const std::string& name)
{
    for (long i = 0; i < chart.GetNumberOfPlugins(); ++i)
        if (chart.GetPlugin(i) != nullptr && chart.GetPlugin(i)->GetName() == name)
            return true;
    return false;
}

// The points are read back from the trace itself, so a comparison covers what was stored and not
// what the page reported.
std::vector<long long> TimesOf(const CProbeResult* trace)
{
    std::vector<long long> times;
    for (const SGraphBandPoint& point : ReadGraphBandPoints(*trace))
        times.push_back(point.time);
    return times;
}

// The fixture holds one run and one curve for a whole test. Pages get bare pointers to both, so
// edits made through one page are seen by the next, and a page must be gone before its run is
// replaced.
class GraphResultsPageTest : public ::testing::Test
{
protected:
    GraphResultsPageTest()
    {
        // The application has to exist before the first widget is made.
        kalvix::ui::test::App();
        services.options = &options;
        services.unitsFormatter = &units;
        // Probe 0 rises 2 degrees per sample from 20, and probe 1 stays one degree above it: the
        // last of the 60 samples read 138 and 139.
        run = MakeSampleRun(2, 60, [](int probe, int sample) { return 20.0 + 2.0 * sample + probe; }, true);
        // Five bands of four points at 0, 10 s, 14 s and 30 s.
        const double offsets[CGToleranceCurve::kBandCount] = {20, 10, 0, -10, -20};
        // Band 2 is the ideal trace at 50, 100, 150 and 200; band 0 lies 20 above it and band 4
        // lies 20 below. The segments last 10 s, 4 s and 16 s, lengths the split, merge and drag
        // tests count on.
        for (int band = 0; band < CGToleranceCurve::kBandCount; ++band)
            curve.SetTrace(BandTrace({{0, 50 + offsets[band]},
                                      {10000, 100 + offsets[band]},
                                      {14000, 150 + offsets[band]},
                                      {30000, 200 + offsets[band]}}),
                           band);
        // This comes after all five traces are in, because the page's range is built from the
        // curve's full zoom.
        curve.UpdateFullZoom();
    }
    // The page made, shown over the run and the curve.
    std::unique_ptr<CEditingGraphPage> ShownPage(int* fullZoom = nullptr, int* changed = nullptr, int storeZoom = 0)
    {
        // The run and curve are handed over before activation, so that the page is activated with
        // its data in place. Pending events are then processed, which leaves the layout and
        // display settled for the checks that follow.
        auto page = std::make_unique<CEditingGraphPage>(fullZoom, changed, storeZoom);
        page->EnsureInitialised();
        page->resize(640, 480);
        page->GetChart()->setGeometry(0, 0, 640, 400);
        page->show();
        page->SetRun(run.get());
        page->SetToleranceCurve(&curve);
        page->OnActivatePage(TRUE, TRUE);
        QApplication::processEvents();
        return page;
    }
    // This reads the window the axes display, which can be compared with the range the page stores
    // in GetCurrentRange. Times are cut to whole milliseconds.
    static CZoom AxisWindow(const CEditingGraphPage& page)
    {
        double low = 0, high = 0, start = 0, end = 0;
        page.GetChart()->GetAxes()->GetAxisRange(atLeft, low, high);
        page.GetChart()->GetAxes()->GetAxisRange(atBottom, start, end);
        return CZoom(CMilliseconds(static_cast<long long>(start)), CMilliseconds(static_cast<long long>(end)), low, high);
    }

    // Declaration order matters: members are destroyed from the bottom up, so the curve and run go
    // first, then the counting services, and the options and units last, to which the fake
    // services hold pointers.
    CGlobalOptions options;
    CUnitsFormatter units;
    CFakeAppServices services;
    CCountingRuns runs;
    std::unique_ptr<CVekfile> run;
    CToleranceCurve curve;
};

TEST_F(GraphResultsPageTest, ZoomsTooSmallAreRefusedAndTheRangeComesBack)
{
    auto page = ShownPage();
    const CZoom full = page->GetCurrentRange();
    EXPECT_TRUE(page->IsFullRange());
    struct SZoomCase
    {
        double left, right, bottom, top;
        int accepted;
    };
    // The refused cases come first because they expect the page still to be at its full range. The
    // accepted one comes last and leaves the page zoomed, which gives the zoom-out below something
    // to undo.
    for (const SZoomCase& c : {SZoomCase{1000, 1099, 40, 80, 0}, SZoomCase{1000, 5000, 40, 40.09, 0},
                               SZoomCase{1000, 1100, 0, 0.1, 1}}) {
        SCOPED_TRACE(c.right - c.left);
        CTRect rect(c.left, c.top, c.right, c.bottom);
        // The rectangle takes left, top, right, bottom in axis units, so top is the higher
        // temperature.
        SAxesZoomEvent zoom;
        zoom.zoomed = 1;
        zoom.rect = &rect;
        EXPECT_EQ(page->OnAxesZoom(zoom), c.accepted);
        const CZoom shown = AxisWindow(*page);
        if (c.accepted) {
            EXPECT_FALSE(page->IsFullRange());
            EXPECT_EQ(page->GetCurrentRange().GetStartTime().GetMilliseconds(), 1000);
            EXPECT_EQ(shown.GetEndTime().GetMilliseconds(), 1100);
        } else {
            EXPECT_EQ(page->GetCurrentRange(), full) << "the stored range is kept";
            EXPECT_EQ(shown.GetStartTime(), full.GetStartTime()) << "and shown again";
            EXPECT_DOUBLE_EQ(shown.GetHighValue(), full.GetHighValue());
        }
    }
    // Zooming out brings the full range with its margins back.
    SAxesZoomEvent unzoom;
    EXPECT_EQ(page->OnAxesZoom(unzoom), 1);
    EXPECT_TRUE(page->IsFullRange());
    EXPECT_EQ(page->GetCurrentRange(), full);
}

// The page is tall enough for finer temperature labels than the small
// graph's ten: up to 25 where they fit.
TEST_F(GraphResultsPageTest, TheTemperatureAxisTakesUpToTwentyFiveLabels)
{
    auto page = ShownPage();
    page->resize(640, 1000);
    page->GetChart()->setGeometry(0, 0, 640, 950);
    // A span of 240 degrees gives 25 labels at steps of 10, the most the test allows.
    page->GetChart()->GetAxes()->SetAxisRange(atLeft, 0.0, 240.0);
    // Grabbing renders the chart at once, without waiting for a paint event, so the labels are
    // laid out before their record is read.
    page->GetChart()->grab();
    const SAxisLabellerRecord* labels = page->GetChart()->GetAxes()->GetLabellerRecord(atLeft);
    ASSERT_NE(labels, nullptr);
    EXPECT_GT(labels->labelCount, 10);
    EXPECT_LE(labels->labelCount, 25);
}

// A page that keeps its zooms in the run: a zoom becomes the run's user
// zoom, and zooming out gives the run its whole window back as user zoom
// (the results are calculated over the user zoom).
TEST_F(GraphResultsPageTest, ZoomingOutGivesTheRunItsWholeWindowBack)
{
    // The selector picks the window that zooming out restores: nonzero stands for zoom mode 0,
    // zero for mode 1. The page keeps a pointer to the loop variable, which outlives it because
    // the page is made inside the loop body.
    for (int selector : {1, 0}) {
        SCOPED_TRACE(selector);
        auto page = ShownPage(&selector, nullptr, 1);
        CTRect rect(2000, 90, 20000, 40);
        SAxesZoomEvent zoom;
        zoom.zoomed = 1;
        zoom.rect = &rect;
        ASSERT_EQ(page->OnAxesZoom(zoom), 1);
        // Mode 3 makes the user zoom the one in force. The second pass starts from the mode the
        // first one left behind, so this also shows that a new zoom sets it again.
        EXPECT_EQ(run->GetZoomMode(), 3);
        EXPECT_EQ(run->GetUserZoom().GetStartTime().GetMilliseconds(), 2000);
        SAxesZoomEvent unzoom;
        EXPECT_EQ(page->OnAxesZoom(unzoom), 1);
        // Both the mode and the user zoom have to change. If only the mode did, results would
        // still be calculated over the 2 s to 20 s window.
        EXPECT_EQ(run->GetZoomMode(), selector ? 0 : 1);
        const CZoom* whole = run->GetZoomForMode(true, selector ? 0 : 1);
        ASSERT_NE(whole, nullptr);
        EXPECT_EQ(run->GetUserZoom(), *whole);
    }
}

// A humidity probe is drawn beside the temperatures against the right
// axis, which shows humidity.
TEST_F(GraphResultsPageTest, AHumidityProbeIsDrawnAgainstTheRightAxis)
{
    {
        auto page = ShownPage();
        EXPECT_EQ(page->GetChart()->GetTraceCount(), 2);
        EXPECT_EQ(page->GetChart()->GetRightAxis().GetSeriesCount(), 0) << "temperatures only: no right axis";
        EXPECT_EQ(page->GetChart()->GetRightAxis().IsActive(), 0);
    }
    // Measurement type 3 is humidity. It is set after the first page has gone and before the next
    // is made, so the new page meets it on loading.
    run->GetProbeResult(1)->SetMeasurementType(3);
    auto page = ShownPage();
    EXPECT_EQ(page->GetChart()->GetTraceCount(), 2) << "the humidity probe is drawn too";
    const CGraphRightAxisController& axis = page->GetChart()->GetRightAxis();
    EXPECT_EQ(axis.GetSeriesCount(), 1);
    EXPECT_EQ(axis.GetCurrentType(), 3);
    EXPECT_NE(axis.IsActive(), 0);

    // The tip names the humidity trace where the mouse lies on it as read
    // on the right axis: a steady 50 %RH beside a rising temperature.
    page.reset();
    run = MakeSampleRun(2, 60, [](int probe, int sample) { return probe == 1 ? 50.0 : 20.0 + 2.0 * sample; }, true);
    run->GetProbeResult(1)->SetMeasurementType(3);
    auto steady = ShownPage();
    CSimpleGraphView* chart = steady->GetChart();
    double low = 0, high = 0, rightLow = 0, rightHigh = 0;
    ASSERT_TRUE(chart->GetAxes()->GetAxisRange(atLeft, low, high));
    ASSERT_TRUE(chart->GetAxes()->GetAxisRange(CGraphRightAxisController::kRightAxis, rightLow, rightHigh));
    ASSERT_LT(rightLow, 50.0);
    ASSERT_GT(rightHigh, 50.0);
    // This turns 50 %RH into the left-axis value at the same height. With a right axis of 0 to 100
    // and a left axis of 0 to 200, for example, 50 lies half way up and gives 100.
    const double onHumidity = low + (50.0 - rightLow) / (rightHigh - rightLow) * (high - low);
    // Where the temperature is far from that height (at 0 s or at 50 s).
    const double time = std::fabs(onHumidity - 20.0) > std::fabs(onHumidity - 120.0) ? 0.0 : 50000.0;
    // The gap must exceed 3 % of the axis, the reach of the tip, so that the temperature trace
    // cannot be the one named.
    ASSERT_GT(std::fabs(onHumidity - (20.0 + 2.0 * time / 1000.0)) / (high - low), 0.03);
    CGProbeResult* humidity = chart->GetTrace(1);
    ASSERT_NE(humidity, nullptr);
    const CTSeries series = chart->GetSeries(humidity->PiGetSeriesIndex(humidity->GetSeriesName()));
    // An empty title would let the comparison below succeed when no trace was found.
    ASSERT_FALSE(series.GetTitle().empty());
    EXPECT_EQ(chart->FindNearestProbeTip(time, onHumidity), series.GetTitle());
}

TEST_F(GraphResultsPageTest, TheRangeIsTheRunWidenedByTheCurveWithMarginsUnlessTheSecondZoomIsChosen)
{
    auto page = ShownPage();
    // The expected range starts as a copy, so the union with the curve does not alter the run's
    // own zoom.
    CZoom expected = run->GetFullZoom();
    expected.UnionWith(&curve.GetFullZoom());
    const SGraphResultsRange widened = WidenGraphRange(
        {static_cast<double>(expected.GetStartTime().GetMilliseconds()),
         static_cast<double>(expected.GetEndTime().GetMilliseconds()), expected.GetLowValue(), expected.GetHighValue()},
        false);
    EXPECT_NEAR(page->GetCurrentRange().GetLowValue(), widened.low, 1e-9);
    EXPECT_NEAR(page->GetCurrentRange().GetHighValue(), widened.high, 1e-9);
    // The stored end is in whole milliseconds while the widened one is a fraction, hence the
    // tolerance of 1 ms.
    EXPECT_NEAR(static_cast<double>(page->GetCurrentRange().GetEndTime().GetMilliseconds()), widened.end, 1.0);
    EXPECT_LT(page->GetCurrentRange().GetLowValue(), 30.0) << "the curve's lowest band is inside";

    // Zero selects the second zoom, mode 1. That range is only joined with the curve's, so it can
    // be compared exactly.
    int secondZoom = 0;
    const CZoom* second = run->GetZoomForMode(true, 1);
    ASSERT_NE(second, nullptr);
    CZoom unpadded = *second;
    unpadded.UnionWith(&curve.GetFullZoom());
    auto plain = ShownPage(&secondZoom);
    EXPECT_EQ(plain->GetCurrentRange(), unpadded) << "no margins";
}

// The curve a page shows (not the run's recipe's) is drawn in the colours
// and shading the user chose for the first tolerance curve.
TEST_F(GraphResultsPageTest, TheCurveTakesTheUsersToleranceColours)
{
    ASSERT_FALSE(options.GetGraphOptions().ToleranceCurves.empty());
    // The options are changed before the page is made. Inner and outer get different colours and
    // opposite shading, so mixing up the two would fail the checks.
    _ToleranceCurveOptions& looks = options.GetGraphOptions().ToleranceCurves[0];
    looks.InnerColour = 0x00336699;
    looks.OuterColour = 0x00996633;
    looks.InnerBoundaryShaded = 0;
    looks.OuterBoundaryShaded = 1;
    auto page = ShownPage();
    const CGToleranceCurve* plugin = page->GetChart()->GetToleranceCurvePlugin();
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(plugin->GetToleranceCurve(), &curve);
    EXPECT_EQ(plugin->GetInnerColour(), static_cast<COLORREF>(0x00336699));
    EXPECT_EQ(plugin->GetInnerFillColour(), static_cast<COLORREF>(0x00336699));
    EXPECT_EQ(plugin->GetOuterColour(), static_cast<COLORREF>(0x00996633));
    EXPECT_EQ(plugin->GetInnerFilled(), 0);
    EXPECT_EQ(plugin->GetOuterFilled(), 1);
}

TEST_F(GraphResultsPageTest, LevelLinesTakeTheLastLinesAndAtMostTwenty)
{
    // The pointer is kept after the recipe receives the parameters, so each case can replace the
    // levels in place.
    auto* levels = new CTimeAtMeasurementAnalysisParameters;
    run->GetProcessFile()->GetRecipe()->AddAnalysisParameters(levels);
    struct SLevelCase
    {
        int levels;
        int firstLine;
        int shown;
    };
    for (const SLevelCase& c : {SLevelCase{3, 17, 3}, SLevelCase{25, 0, 20}}) {
        SCOPED_TRACE(c.levels);
        levels->ClearLevels();
        for (int i = 0; i < c.levels; ++i)
            levels->AddLevel(100.0 + i, 1, 0);
        // A new page is made for each case, after the levels have changed.
        auto page = ShownPage();
        CGColouredLine* lines = page->GetColouredLine();
        ASSERT_NE(lines, nullptr);
        int active = 0;
        for (int line = 0; line < CGColouredLine::kLineCount; ++line) {
            BOOL on = FALSE;
            lines->GetActive(line, on);
            if (!on)
                continue;
            ++active;
            double value = 0;
            lines->GetValue(line, value);
            EXPECT_DOUBLE_EQ(value, 100.0 + (line - c.firstLine)) << "line " << line;
        }
        EXPECT_EQ(active, c.shown);
    }
}

TEST_F(GraphResultsPageTest, TheNearestTraceIsNamedUpToThreeHundredthsOfTheAxis)
{
    // A flat trace at 50 makes the distance to the mouse purely vertical and the same at any time.
    run = MakeSampleRun(1, 60, [](int, int) { return 50.0; }, true);
    auto page = ShownPage();
    // With the axis zoomed to 0 to 100, one degree is 1 % of its height, so 53.0 lies exactly on
    // the limit.
    CTRect rect(0, 100, 30000, 0);
    SAxesZoomEvent zoom;
    zoom.zoomed = 1;
    zoom.rect = &rect;
    ASSERT_EQ(page->OnAxesZoom(zoom), 1);
    CSimpleGraphView* chart = page->GetChart();
    // The miss is tried first, while no tooltip exists yet; after a hit a null check would no
    // longer tell the two apart.
    chart->ShowNearestProbeTip(5000, 53.1, 10, 10);
    EXPECT_EQ(chart->GetTooltip(), nullptr) << "3.1 % of the axis away";
    chart->ShowNearestProbeTip(5000, 53.0, 10, 10);
    ASSERT_NE(chart->GetTooltip(), nullptr) << "exactly 3 % away";
    EXPECT_FALSE(chart->GetTooltip()->text().isEmpty());
    EXPECT_EQ(chart->GetTooltip()->pos(), QPoint(20, 10)) << "10 pixels right of the mouse";
}

TEST_F(GraphResultsPageTest, DraggingAPointKeepsClearOfItsNeighboursAndInsideTheProductLimits)
{
    auto page = ShownPage();
    CProbeResult* ideal = curve.GetIdealTrace();
    struct SDragCase
    {
        long long to;
        long long expected;
    };
    // Point 1 lies between 0 and 14 s.
    for (const SDragCase& c : {SDragCase{9500, 9500}, SDragCase{13500, 13000}, SDragCase{200, 1000}}) {
        SCOPED_TRACE(c.to);
        double time = static_cast<double>(c.to);
        double value = 100;
        SToleranceCurvePointMovedEvent drag;
        drag.curve = &curve;
        drag.band = 2;
        drag.mode = CGToleranceCurve::kEditTime;
        drag.point = 1;
        // Time and value go in by pointer because the page writes the limited result back through
        // them.
        drag.time = &time;
        drag.value = &value;
        page->OnTolerancePointMoved(drag);
        EXPECT_EQ(TimesOf(ideal)[1], c.expected);
        EXPECT_DOUBLE_EQ(time, static_cast<double>(c.expected)) << "the chart gets the time back";
        // Moving a point changes two segments whose sum stays 14000 ms. At 13000 the first lasts
        // 13000 and the second 1000; were only one updated, every later point would shift in time.
        const CSampleInterval* before = ideal->GetSampleIntervalSegment(0);
        EXPECT_EQ(before->GetInterval().GetMilliseconds(), c.expected) << "the previous segment ends there";
        EXPECT_EQ(ideal->GetSampleIntervalSegment(1)->GetInterval().GetMilliseconds(), 14000 - c.expected);
    }
    EXPECT_TRUE(page->IsToleranceEdited());

    // Past the end of the time axis: the axis reaches 1000 ms beyond.
    const long long axisEnd = page->GetCurrentRange().GetEndTime().GetMilliseconds();
    double time = static_cast<double>(axisEnd + 5000);
    double value = 200;
    SToleranceCurvePointMovedEvent drag;
    drag.curve = &curve;
    drag.band = 2;
    drag.mode = CGToleranceCurve::kEditTime;
    drag.point = 3;
    drag.time = &time;
    drag.value = &value;
    page->OnTolerancePointMoved(drag);
    EXPECT_EQ(page->GetCurrentRange().GetEndTime().GetMilliseconds(), axisEnd + 6000);
    EXPECT_EQ(AxisWindow(*page).GetEndTime().GetMilliseconds(), axisEnd + 6000);

    // A value dragged below the product minimum stops at it.
    units.GetProductLimits()->SetMinimumTemperature(-40.0);
    auto limited = ShownPage();
    double low = -100;
    double at = 10000;
    SToleranceCurvePointMovedEvent down;
    down.curve = &curve;
    down.band = 4;
    down.mode = CGToleranceCurve::kEditValue;
    down.time = &at;
    down.value = &low;
    limited->OnTolerancePointMoved(down);
    EXPECT_DOUBLE_EQ(low, -40.0);
    EXPECT_DOUBLE_EQ(ReadGraphBandPoints(*curve.GetOuterLowerTrace())[1].value, -40.0);
    EXPECT_LE(limited->GetCurrentRange().GetLowValue(), -40.0) << "the range widens to the value";
}

TEST_F(GraphResultsPageTest, SegmentsLongerThanFourSecondsSplitAndTracesOfMoreThanTwoPointsMerge)
{
    auto page = ShownPage();
    QWidget* split = page->GetDlgItem(IDC_GRAPH_RESULTS_SPLIT);
    QWidget* merge = page->GetDlgItem(IDC_GRAPH_RESULTS_MERGE);
    CProbeResult* ideal = curve.GetIdealTrace();

    // The 4000 ms segment from 10 s to 14 s stays whole.
    page->SelectToleranceSegment(1, 2, 1, 0, 0);
    EXPECT_EQ(page->GetSelectedSegment(), 1);
    EXPECT_FALSE(split->isEnabled());
    EXPECT_TRUE(merge->isEnabled());
    page->OnSplitSegment();
    EXPECT_EQ(ideal->GetSampleCount(), 4);

    // The 16 s segment splits at 22 s with the value half way.
    page->SelectToleranceSegment(1, 2, 2, 0, 0);
    EXPECT_TRUE(split->isEnabled());
    page->OnSplitSegment();
    EXPECT_EQ(TimesOf(ideal), (std::vector<long long>{0, 10000, 14000, 22000, 30000}));
    EXPECT_DOUBLE_EQ(ReadGraphBandPoints(*ideal)[3].value, 175.0);
    EXPECT_EQ(page->GetSelectedSegment(), 3) << "the new segment is selected";
    EXPECT_EQ(curve.GetInnerUpperTrace()->GetSampleCount(), 4) << "a band outside the group is left alone";

    // Merging with the first segment selected removes the point after it.
    page->SelectToleranceSegment(1, 2, 0, 0, 0);
    page->OnMergeSegment();
    EXPECT_EQ(TimesOf(ideal), (std::vector<long long>{0, 14000, 22000, 30000}));
    EXPECT_EQ(page->GetSelectedSegment(), 0);
    EXPECT_EQ(ideal->GetSampleIntervalSegment(0)->GetInterval().GetMilliseconds(), 14000)
        << "the segment reaches the next point";

    // A trace of two points keeps them.
    WriteGraphBandPoints(*curve.GetOuterUpperTrace(), {{0, 40}, {20000, 90}});
    page->SelectToleranceSegment(1, 0, 0, 0, 0);
    EXPECT_FALSE(merge->isEnabled());
    page->OnMergeSegment();
    EXPECT_EQ(curve.GetOuterUpperTrace()->GetSampleCount(), 2);
}

// Ctrl+C on the page puts the curve's traces on the clipboard.
TEST_F(GraphResultsPageTest, CopyPutsTheCurvesTracesOnTheClipboard)
{
    // The service registers itself and is cleared on destruction. It is declared before the page,
    // so it is still there while the page is destroyed.
    struct CClipboard : IClipboardService
    {
        CClipboard() { SetClipboardService(this); }
        ~CClipboard() override { SetClipboardService(nullptr); }
        bool SetText(const std::string&, const std::string& written) override
        {
            text = written;
            ++writes;
            return true;
        }
        std::string text;
        int writes = 0;
    } clipboard;
    auto page = ShownPage();
    QAction* copy = nullptr;
    // The action is found by the command id in its data, so the search depends on neither its text
    // nor its position.
    for (QAction* action : page->actions())
        if (action->data().toInt() == IDC_GRAPH_RESULTS_COPY)
            copy = action;
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->shortcut(), QKeySequence(QKeySequence::Copy));
    copy->trigger();
    EXPECT_EQ(clipboard.writes, 1);
    // Among the curve's values 150 occurs only once, on the ideal trace at 14 s. It is formatted
    // with the page's own units so that the text matches.
    EXPECT_NE(clipboard.text.find(units.FormatTemperature(150.0)), std::string::npos) << clipboard.text;
}

TEST_F(GraphResultsPageTest, ASplitOfAnUnsetValueChangesNothing)
{
    auto page = ShownPage();
    // The first segment lasts 20 s, so its length would allow a split. The unset value at its end
    // is what prevents it, because no half-way value can be worked out.
    WriteGraphBandPoints(*curve.GetInnerLowerTrace(), {{0, 40}, {20000, kUnsetValue}, {40000, 90}});
    page->SelectToleranceSegment(1, 3, 0, 0, 0);
    page->OnSplitSegment();
    EXPECT_EQ(TimesOf(curve.GetInnerLowerTrace()), (std::vector<long long>{0, 20000, 40000}));
}

TEST_F(GraphResultsPageTest, AClickNearASegmentEndOrOffEverySegmentDoesNotSelectIt)
{
    auto page = ShownPage();
    page->SelectToleranceSegment(1, 2, 2, 0, 0);
    ASSERT_EQ(page->GetSelectedSegment(), 2);
    // With the fourth argument set, the last one is the clicked time and is checked against the
    // segment's ends. Time 0 is the start of segment 0, so segment 2 stays selected; 5000 is the
    // middle of its 10 s and is accepted.
    page->SelectToleranceSegment(1, 2, 0, 1, 0.0);
    EXPECT_EQ(page->GetSelectedSegment(), 2) << "a click at the segment's start leaves the selection";
    page->SelectToleranceSegment(1, 2, 0, 1, 5000.0);
    EXPECT_EQ(page->GetSelectedSegment(), 0) << "well inside it selects";
    // The click lies far beyond all times and temperatures of the curve, so it hits no segment.
    page->OnChartClick(1e9, 1e6);
    EXPECT_EQ(page->GetSelectedSegment(), -1) << "off every segment clears";
    EXPECT_FALSE(page->GetDlgItem(IDC_GRAPH_RESULTS_SPLIT)->isEnabled());
    EXPECT_FALSE(page->GetDlgItem(IDC_GRAPH_RESULTS_MERGE)->isEnabled());
}

TEST_F(GraphResultsPageTest, OneOvenStartAdjustmentAtATimeCancelKeepsTheRunOkRecalculates)
{
    // The page writes to this integer through a pointer, so it is declared before the page and
    // outlives it.
    int changed = 0;
    auto page = ShownPage(nullptr, &changed);
    // The cursor's plugin name starts with the page's own prefix, so it has to be built from the
    // page and not written out.
    const std::string cursorName = page->GetNamePrefix() + "OvenStartCursor";
    const CMilliseconds firstStart = run->GetFirstStartTime();

    page->StartOvenStartAdjust();
    ASSERT_TRUE(page->IsOvenStartAdjustActive());
    CAdjustOvenStartSimpleDlg* dialog = page->GetOvenStartDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(HasPluginNamed(*page->GetChart(), cursorName));
    EXPECT_FALSE(page->GetChart()->GetZones()->IsVisible()) << "the zones give way to the cursor";
    page->StartOvenStartAdjust();
    EXPECT_EQ(page->GetOvenStartDialog(), dialog) << "no second dialog";

    dialog->OnCancel();
    // Events are processed after the dialog is answered, so that closing work left in the queue is
    // finished before the page is checked.
    QApplication::processEvents();
    EXPECT_FALSE(page->IsOvenStartAdjustActive());
    EXPECT_EQ(page->GetOvenStartDialog(), nullptr);
    EXPECT_FALSE(HasPluginNamed(*page->GetChart(), cursorName));
    EXPECT_TRUE(page->GetChart()->GetZones()->IsVisible());
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(runs.recalculations, 0);
    EXPECT_EQ(run->GetFirstStartTime(), firstStart);

    page->StartOvenStartAdjust();
    // The second adjustment starts on the same page, which shows that cancelling left it ready for
    // another. The cursor is moved to 30 s before OK, and the changed flag is set only then.
    page->OnOvenStartCursorMoved(30000);
    EXPECT_EQ(page->GetOvenStartTime(), 30000);
    page->GetOvenStartDialog()->OnOK();
    QApplication::processEvents();
    EXPECT_FALSE(page->IsOvenStartAdjustActive());
    EXPECT_EQ(changed, 1);
    ASSERT_EQ(runs.recalculations, 1);
    // A new oven start renews the zooms and calculates the results again, without falling back on
    // the process zoom.
    EXPECT_TRUE(runs.lastHow.renewZooms);
    EXPECT_FALSE(runs.lastHow.useProcessZoom);
    EXPECT_TRUE(runs.lastHow.calculateResults);

    // Leaving the page ends an adjustment without taking it.
    page->StartOvenStartAdjust();
    page->OnActivatePage(FALSE, TRUE);
    EXPECT_FALSE(page->IsOvenStartAdjustActive());
    EXPECT_EQ(runs.recalculations, 1);
}

} // namespace
} // namespace operator_wizard_graph_results_test

// The main graph view's chart titles and the elements its rebuilds leave,
// offscreen.
#include "kalvix/analysis/tests/results_run_fixture.h"
#include "kalvix/analysis/results/f0_analysis_results.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/f0_analysis_parameters.h"
#include "kalvix/foundation/ui/bitmap_resources.h"
#include "kalvix/foundation/view_hints.h"
#include "kalvix/graph/graph_options.h"
#include "kalvix/graph/ui/plugins/g_axes.h"
#include "kalvix/graph/ui/plugins/g_probe_result.h"
#include "kalvix/graph/ui/editors/g_tolerance_curve.h"
#include "kalvix/foundation/readable_colour.h"
#include "kalvix/graph/ui/plugins/g_coloured_line.h"
#include "kalvix/graph/ui/plugins/g_floating_bar.h"
#include "kalvix/graph/ui/plugins/g_legend.h"
#include "kalvix/graph/ui/plugins/g_surface.h"
#include "kalvix/graph/ui/plugins/g_thermo_graph.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/graph/ui/tests/graph_view_fixture.h"
#include "kalvix/graph/printed_report.h"
#include "kalvix/prediction/predictor/recipe_prediction_process_limits.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "kalvix/spc/simple_trend_analysis.h"
#include "platform/chart/axis.h"
#include "platform/chart/graph.h"

#include <QImage>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include "kalvix/graph/ui/plugins/g_zones.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace graph_view_elements_test {

using graph_view_fixture::CViewSetUp;

// The profile chart's title by the run's kind: a comparison, a comparison
// with its reference, a baseline named as the reference, a furnace run that
// is no survey, or whose recipe has no survey set points (in red), and a
// prediction named by the oven, product and target or recipe it was made
// from (those two texts as the English pack has them: without one the chart
// kept the title of the run shown before).
TEST(GraphViewElements, ProfileTitleByTheKindOfRun)
{
    CStringTable::Texts english;
    {
        std::ifstream in(std::string(KALVIX_SOURCE_DIR) + "/langpack/en/strings.tsv", std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        ASSERT_TRUE(CStringTable::ParseTsv(content.str(), english, nullptr));
    }
    CScopedStringTable texts({{1330, "Comparison: %s"}, {1415, "Reference: %s"}, {1593, "not a survey"},
                              {2643, "%s"}, {2072, english[2072]}, {2073, english[2073]}, {1209, "%s  (%s)"},
                              {149, "Untitled"}, {467, "Prediction"}, {1547, ":"}, {1576, "Process Limits:"},
                              {1376, english[1376]}});
    struct Case {
        int family;
        int runType;
        int predictionKind;
        const char* title;
        COLORREF colour;
        bool boardWithRun = false;
        bool surveySetPoint = false;
    };
    const std::vector<Case> cases = {
        {kFamilyOven, 5, -1, "Comparison: Line 3", 0xFF0000},
        {kFamilyOven, 7, -1, "Comparison: Line 3, Reference: Golden", 0xFF0000},
        {kFamilyOven, 6, -1, "Reference: Line 3", 0xFF0000},
        {kFamilyFurnace, 2, -1, "Line 3 (not a survey)", 255},
        {kFamilyFurnace, 1, -1, "Line 3", 0xFF0000, false, true},
        {kFamilyFurnace, 1, -1, "Line 3 (not a survey)", 255},
        {kFamilyReflow, 1, 0, "Prediction: Reflow 7, Board, Target", 0xFF0000},
        {kFamilyReflow, 1, 1, "Prediction: Reflow 7, Board, Lead-free", 0xFF0000},
        {kFamilyReflow, 1, 1, "Prediction: Reflow 7, Board (with its run), Lead-free", 0xFF0000, true},
        {kFamilyReflow, 1, 3, "Prediction: Line 3, Process Limits: Tight", 0xFF0000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        CViewSetUp s(c.family);
        CVekfile* run = s.SetRun(2, 100);
        run->SetFilename("/runs/Line 3.vek");
        run->SetRunType(c.runType);
        auto reference = MakeSampleRun(1, 100, [](int, int i) { return 20.0 + i; }, false);
        reference->SetFilename("/runs/Golden.vek");
        run->AddOverlay(reference.release());
        run->GetProcessFile()->GetOven()->SetFilePath("/ovens/Reflow 7.ovn");
        if (run->GetProcessFile()->GetProduct() == nullptr)
            run->GetProcessFile()->SetProduct(new CProduct);
        run->GetProcessFile()->GetProduct()->SetFilePath("/products/Board.prd");
        s.boardWithRun = c.boardWithRun ? run->GetProcessFile()->GetProduct() : nullptr;
        auto* recipe = new CRecipe;
        recipe->SetFilePath("/recipes/Lead-free.rcx");
        run->GetProcessFile()->SetRecipe(recipe, 1);
        if (c.surveySetPoint) {
            auto* survey = new CFurnaceSurveyAnalysisParameters;
            CFurnaceSurveyAnalysisSetPoint point;
            point.SetSetPointTemperature(CDegreesC(150.0, kUnitCelsius));
            survey->AddSetPoint(point);
            recipe->AddAnalysisParameters(survey);
        }
        CToleranceCurve target;
        target.SetFilename("/curves/Target.tol");
        s.predictionKind = c.predictionKind;
        s.predictionTarget = c.predictionKind >= 0 ? &target : nullptr;
        CRecipePredictionProcessLimits limits;
        limits.m_name = "/limits/Tight.lim";
        s.predictionLimits = c.predictionKind == 3 ? &limits : nullptr;
        CGraphView& view = s.Make();
        view.OnUpdate(kHintRedraw, DWORD(0));
        CGraph* chart = view.GetProfileChart();
        const std::string title = chart->GetTitleText(0);
        EXPECT_EQ(title.substr(0, title.find(" [")), c.title);
        EXPECT_EQ(chart->GetTitleFont().GetColor(), c.colour);
    }
}

// The thermo graph's colours span the palette range of the graph options in
// the temperature unit shown (they ended at 256 display units whatever the
// options said), and its distance axis follows the options.
TEST(GraphViewElements, ThermoGraphColoursFollowThePaletteOptions)
{
    struct Case {
        int unit;
        double low, high;
        double shownLow, shownHigh;
        int topAxis;
    };
    for (const Case& c : {Case{0, 50.0, 400.0, 50.0, 400.0, 1}, Case{1, 0.0, 100.0, 32.0, 212.0, 0}}) {
        SCOPED_TRACE(c.unit);
        CViewSetUp s(kFamilyOven);
        s.SetRun(3, 200);
        s.formatter.SetTemperatureUnit(c.unit);
        CGraphOptions& graph = s.options->GetGraphOptions();
        graph.PaletteBottomValue3D = c.low;
        graph.PaletteTopValue3D = c.high;
        graph.ThermoTopAxisVisible = c.topAxis;
        CGraphView& view = s.Make(1000, 600);
        view.OnUpdate(kHintRedraw, DWORD(0));
        view.SetDisplayMode(6);
        ASSERT_EQ(view.BuildThermoGraphChart(), 1);
        auto* thermo = dynamic_cast<CGThermoGraph*>(CGraphView::FindPluginByType(view.GetThermoChart(), "CGThermoGraph"));
        ASSERT_NE(thermo, nullptr);
        ASSERT_NE(thermo->GetPalette(), nullptr);
        EXPECT_NEAR(thermo->GetPalette()->GetStop(0), c.shownLow, 1e-6);
        EXPECT_NEAR(thermo->GetPalette()->GetStop(4), c.shownHigh, 1e-6);
        auto* axes = dynamic_cast<CGAxes*>(CGraphView::FindPluginByType(view.GetThermoChart(), "CGAxes"));
        ASSERT_NE(axes, nullptr);
        EXPECT_EQ(axes->IsAxisVisible(atTop) != 0, c.topAxis != 0);
    }
}

// The thermo graph's oven bar lies on the image's top edge, in room the
// chart keeps above the plot, with its distance scale on the bar's bottom
// edge; while the top axis shows the distance (or bars are off, or the oven
// is a timed one) the bar stays hidden and gives the room back, so the
// distance is never shown twice and no text of the bar lies over the axis'
// labels.
// The thermal image's zones mark the zones' boundaries and names only: its
// vertical axis counts probes, so a set temperature has no place on it, and
// the run shown does not switch the set-point lines on.
TEST(GraphViewElements, TheThermoGraphZonesDrawNoSetPointLines)
{
    CViewSetUp s(kFamilyOven);
    s.SetRun(3, 200);
    CGraphView& view = s.Make(1000, 600);
    view.OnUpdate(kHintRedraw, DWORD(0));
    view.SetDisplayMode(6);
    ASSERT_EQ(view.BuildThermoGraphChart(), 1);
    auto* zones = dynamic_cast<CGZones*>(view.FindElement(view.GetThermoChart(), "ThermoGraphZones"));
    ASSERT_NE(zones, nullptr);
    ASSERT_NE(zones->GetVekfile(), nullptr);
    EXPECT_EQ(zones->GetDisplayMode(), 1);
}

TEST(GraphViewElements, ThermoOvenBarSitsAboveTheImage)
{
    struct Case {
        int topAxis;
        int bars;
        int ovenType;
        bool shown;
    };
    for (const Case& c : {Case{0, 1, 0, true}, Case{1, 1, 0, false}, Case{0, 0, 0, false}, Case{0, 1, 1, false}}) {
        SCOPED_TRACE(c.topAxis * 100 + c.bars * 10 + c.ovenType);
        CViewSetUp s(kFamilyOven);
        CVekfile* run = s.SetRun(3, 200);
        // An oven laid out by length (a timed oven has no distances).
        ASSERT_NE(run->GetOven(), nullptr);
        run->GetOven()->SetOvenTypeCode(c.ovenType);
        CGraphOptions& graph = s.options->GetGraphOptions();
        graph.ThermoTopAxisVisible = c.topAxis;
        graph.OvenBarVisible = c.bars;
        CGraphView& view = s.Make(1000, 600);
        view.OnUpdate(kHintRedraw, DWORD(0));
        view.SetDisplayMode(6);
        ASSERT_EQ(view.BuildThermoGraphChart(), 1);
        CGraph* chart = view.GetThermoChart();
        auto* bar = dynamic_cast<CGOvenBar*>(view.FindElement(chart, "ThermoOvenBar"));
        ASSERT_NE(bar, nullptr);
        EXPECT_FALSE(bar->IsEditable());
        chart->GetPicture();
        chart->GetPicture();
        EXPECT_EQ(bar->IsVisible() != 0, c.shown);
        // Two blank sub-header lines under the title make the bar's room;
        // without the bar they take none.
        EXPECT_EQ(chart->GetSubHeaderText(), "      \n      ");
        EXPECT_EQ(chart->GetSubHeaderVisible() != 0, c.shown);
        if (!c.shown) {
            EXPECT_EQ(chart->GetRoomAbovePlot(), 0);
            EXPECT_EQ(chart->GetSubHeaderHeight(), 0);
            continue;
        }
        EXPECT_GT(chart->GetSubHeaderHeight(), 0);
        EXPECT_EQ(chart->GetRoomAbovePlot(),
                  std::max(0L, static_cast<long>(bar->GetBarHeight()) + 2 - chart->GetSubHeaderHeight()));
        const CRect plot = chart->GetPlotRect();
        const CRect& drawn = bar->GetBarRect();
        EXPECT_EQ(drawn.bottom, plot.top);
        EXPECT_EQ(drawn.Height(), bar->GetBarHeight());
        EXPECT_GE(drawn.top, chart->GetChartRect().top);
        EXPECT_GT(bar->GetMajorStep(), 0.0) << "the distance scale is drawn";
        EXPECT_TRUE(bar->IsDocked() == FALSE);
    }
}

// A run closing: the chart's traces and tolerance curves let go of what the
// run owns (the curves were left pointing into the closed run's recipe).
TEST(GraphViewElements, ClosingTheRunReleasesItsTracesAndCurves)
{
    CViewSetUp s(kFamilyOven);
    CVekfile* run = s.SetRun(3, 200);
    auto* curve = new CToleranceCurve;
    curve->SetBandCount(1);
    run->GetRecipe()->AddToleranceCurve(curve);
    CGraphView& view = s.Make(1000, 600);
    view.OnUpdate(kHintRedraw, DWORD(0));
    CGraph* chart = view.GetProfileChart();
    int curves = 0;
    for (long i = 0; i < chart->GetNumberOfPlugins(); ++i)
        if (auto* element = dynamic_cast<CGToleranceCurve*>(chart->GetPlugin(i))) {
            EXPECT_EQ(element->GetToleranceCurve(), curve);
            ++curves;
        }
    ASSERT_GT(curves, 0);
    view.OnUpdate(kHintClosing, DWORD(0));
    for (long i = 0; i < chart->GetNumberOfPlugins(); ++i) {
        if (auto* element = dynamic_cast<CGToleranceCurve*>(chart->GetPlugin(i))) {
            EXPECT_EQ(element->GetToleranceCurve(), nullptr);
        }
        if (auto* trace = dynamic_cast<CGProbeResult*>(chart->GetPlugin(i))) {
            EXPECT_EQ(trace->GetRun(), nullptr);
        }
    }
}

// Rebuilding the 3-D chart and the thermo graph again and again leaves one
// surface and one thermo graph.
TEST(GraphViewElements, RebuildsLeaveOneSurfaceAndOneThermoGraph)
{
    CViewSetUp s(kFamilyOven);
    s.SetRun(3, 100);
    CGraphView& view = s.Make();
    view.OnUpdate(kHintRedraw, DWORD(0));
    for (int round = 0; round < 3; ++round) {
        ASSERT_EQ(view.Build3DChart(), 1);
        ASSERT_EQ(view.BuildThermoGraphChart(), 1);
    }
    EXPECT_EQ(view.Get3DChart()->CountPlugins("CGSurface"), 1);
    EXPECT_EQ(view.GetThermoChart()->CountPlugins("CGThermoGraph"), 1);
    // The 3-D chart's time axis is labelled in the user's time unit.
    auto* axes = dynamic_cast<CGAxes*>(CGraphView::FindPluginByType(view.Get3DChart(), "CGAxes"));
    ASSERT_NE(axes, nullptr);
    const AxisLabelHandler* label = axes->GetAxisLabelCallback(atBottom);
    ASSERT_NE(label, nullptr);
    std::string text = "120000";
    EXPECT_EQ((*label)(SAxisLabelRequest{axes, nullptr, nullptr, atBottom, 0, 0, 120000.0, &text, 1}), 2);
    EXPECT_EQ(text, s.formatter.FormatTime(120000));
}

// A kiln without zones whose run shows its loggers on separate tabs gets no
// oven-start line.
// The 3-D chart opens at the angle kept in the graph options; dragging with
// the left button turns it, and the angle the user leaves it at is kept.
TEST(GraphViewElements, DraggingTurnsTheSurfaceAndKeepsTheAngle)
{
    CViewSetUp s(kFamilyOven);
    s.SetRun(3, 100);
    CGraphOptions& options = s.options->GetGraphOptions();
    options.Rotation3D = 300;
    options.Elevation3D = 320;
    CGraphView& view = s.Make();
    view.OnUpdate(kHintRedraw, DWORD(0));
    ASSERT_EQ(view.Build3DChart(), 1);
    CGraph* chart = view.Get3DChart();
    auto* surface = dynamic_cast<CGSurface*>(CGraphView::FindPluginByType(chart, "CGSurface"));
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->GetRotation(), 300);
    EXPECT_EQ(surface->GetElevation(), 320);

    // 40 pixels right turn by 20 degrees, 10 pixels up raise by 10.
    chart->ChartMouseDown(1, 0, 200, 200);
    chart->ChartMouseMove(0, 240, 190);
    EXPECT_EQ(surface->GetRotation(), 320);
    EXPECT_EQ(surface->GetElevation(), 330);
    EXPECT_EQ(options.Rotation3D, 300) << "kept only when the button is released";
    chart->ChartMouseUp(1, 0, 240, 190);
    EXPECT_EQ(options.Rotation3D, 320);
    EXPECT_EQ(options.Elevation3D, 330);

    // The next build of the chart opens at the kept angle.
    ASSERT_EQ(view.Build3DChart(), 1);
    surface = dynamic_cast<CGSurface*>(CGraphView::FindPluginByType(view.Get3DChart(), "CGSurface"));
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->GetRotation(), 320);
    EXPECT_EQ(surface->GetElevation(), 330);
}

TEST(GraphViewElements, NoOvenStartLineOnSeparateLoggerTabs)
{
    CViewSetUp s(kFamilyKiln);
    CVekfile* run = s.SetRun(2, 100);
    run->GetOven()->RemoveZones(0);
    CGraphView& view = s.Make();
    view.OnUpdate(kHintRedraw, DWORD(0));
    EXPECT_GE(view.GetOvenStartLineIndex(), 0);
    run->SetSeparateLoggerTabs(1, false);
    view.OnUpdate(kHintRedraw, DWORD(0));
    EXPECT_EQ(view.GetOvenStartLineIndex(), -1);
}

// The tick intervals of the options reach the profile and 3-D charts: a
// fixed temperature step (in whole degrees Fahrenheit when shown so) with
// its minor ticks, a fixed time step in ms; switched off, the labeller
// chooses again and the minor ticks are the axes' own three.
TEST(GraphViewElements, TickIntervalsFromTheOptions)
{
    struct Case {
        int temperatureUnit;
        int fixed;
        double temperatureStep;
        int temperatureMinors;
        double timeStep;
        int timeMinors;
    };
    const Case cases[] = {
        {0, 1, 25.0, 4, 60000.0, 1},
        {1, 1, 45.0, 4, 60000.0, 1},
        {0, 0, 0.0, 3, 0.0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.temperatureUnit * 10 + c.fixed);
        CViewSetUp s(kFamilyOven);
        s.SetRun(3, 600);
        s.formatter.SetTemperatureUnit(c.temperatureUnit);
        CGraphOptions& options = s.options->GetGraphOptions();
        options.SpecifyYAxisTickInterval = c.fixed;
        options.YAxisMajorTickInterval = 25.0;
        options.YAxisMinorTickInterval = 5.0;
        options.SpecifyXAxisTickInterval = c.fixed;
        options.SetXAxisMajorTickInterval(CMilliseconds(60000));
        options.SetXAxisMinorTickInterval(CMilliseconds(30000));
        CGraphView& view = s.Make();
        view.OnUpdate(kHintRedraw, DWORD(0));
        ASSERT_EQ(view.Build3DChart(), 1);
        for (CGraph* chart : {view.GetProfileChart(), view.Get3DChart()}) {
            auto* axes = dynamic_cast<CGAxes*>(CGraphView::FindPluginByType(chart, "CGAxes"));
            ASSERT_NE(axes, nullptr);
            EXPECT_EQ(axes->IsAxisAutomaticIncrement(atLeft), !c.fixed);
            EXPECT_EQ(axes->IsAxisAutomaticIncrement(atBottom), !c.fixed);
            EXPECT_EQ(chart->GetAxis(atLeft).GetMinorTickCount(), c.temperatureMinors);
            EXPECT_EQ(chart->GetAxis(atBottom).GetMinorTickCount(), c.timeMinors);
        }
        // The labels of the profile chart stand at the fixed steps.
        CGraph* chart = view.GetProfileChart();
        (void)chart->GetPicture();
        auto* axes = dynamic_cast<CGAxes*>(CGraphView::FindPluginByType(chart, "CGAxes"));
        if (c.fixed) {
            EXPECT_DOUBLE_EQ(axes->GetLabellerRecord(atLeft)->step, c.temperatureStep);
            EXPECT_DOUBLE_EQ(axes->GetLabellerRecord(atBottom)->step, c.timeStep);
        } else {
            EXPECT_DOUBLE_EQ(axes->GetLabellerRecord(atLeft)->preferredStep, 0.0);
        }
    }
    // A recipe with its own fixed temperature range and intervals: they
    // hold once the run's zoom becomes its automatic one.
    CViewSetUp s(kFamilyOven);
    CVekfile* run = s.SetRun(3, 600);
    CRecipe* recipe = run->GetRecipe();
    ASSERT_NE(recipe, nullptr);
    recipe->m_bFixedValueRange = 1;
    recipe->m_nReserved3 = 1;
    recipe->m_dReserved3 = 50.0;
    recipe->m_dReserved4 = 10.0;
    CGraphView& view = s.Make();
    view.OnUpdate(kHintRedraw, DWORD(0));
    auto* axes = dynamic_cast<CGAxes*>(CGraphView::FindPluginByType(view.GetProfileChart(), "CGAxes"));
    ASSERT_NE(axes, nullptr);
    EXPECT_TRUE(axes->IsAxisAutomaticIncrement(atLeft)) << "full zoom: the options' automatic steps";
    run->SetZoomMode(1);
    view.OnUpdate(kHintZoomChanged, DWORD(0));
    EXPECT_FALSE(axes->IsAxisAutomaticIncrement(atLeft));
    EXPECT_DOUBLE_EQ(axes->GetAxisFixedIncrement(atLeft), 50.0);
    EXPECT_EQ(view.GetProfileChart()->GetAxis(atLeft).GetMinorTickCount(), 4);
}

// A compared run's chart carries its result over the legend: the caption,
// the picture of lamps (three for a comparison, whose results know
// warnings, and for a survey run judged against inner and outer bands;
// two for a comparison with its reference), the legend moved down under
// it; other runs only the legend's caption. A warning always lights the
// amber of three lamps: on two the lit right-hand lamp is the green one.
TEST(GraphViewElements, ResultHeaderOverTheLegend)
{
    CScopedStringTable texts({{1212, "Result"}, {1213, "Key"}});
    struct Case {
        int runType;
        int curveBands;   // -1: no tolerance curve
        bool header;
        UINT failed, warning, passed;
    };
    const Case cases[] = {
        {1, -1, false, 863, 4637, 861},
        {5, -1, true, 4636, 4637, 3138},
        {7, -1, true, 863, 4637, 861},
        {7, 1, true, 863, 4637, 861},
        {7, 2, true, 4636, 4637, 3138},
    };
    long plainTop = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.runType << " bands " << c.curveBands);
        CViewSetUp s(kFamilyOven);
        CVekfile* run = s.SetRun(3, 200);
        run->SetRunType(c.runType);
        if (c.curveBands >= 0) {
            auto* curve = new CToleranceCurve;
            curve->SetBandCount(c.curveBands);
            run->GetRecipe()->AddToleranceCurve(curve);
        }
        CGraphView& view = s.Make(1000, 600);
        view.OnUpdate(kHintRedraw, DWORD(0));
        CGraph* chart = view.GetProfileChart();
        const QImage image = chart->GetPicture();
        EXPECT_EQ(view.HasLegendHeader() != 0, c.header);
        EXPECT_EQ(view.GetHeaderBitmapId(0), c.failed);
        EXPECT_EQ(view.GetHeaderBitmapId(1), c.warning);
        EXPECT_EQ(view.GetHeaderBitmapId(2), c.passed);
        EXPECT_EQ(view.GetHeaderKind(), 2) << "no results: nothing failed";
        const CRect legend = view.GetLegendRect();
        if (!c.header) {
            plainTop = legend.top;
            continue;
        }
        if (const char* path = std::getenv("GRAPH_VIEW_DUMP"); path != nullptr && c.runType == 5)
            image.save(path);
        // Under the picture: its height and 20 pixels more than without.
        EXPECT_EQ(legend.top - plainTop, view.GetTitleBitmapHeight() + 20);
        // The lit green lamp of a passed run, the last of the picture.
        const QImage lamps = CGraphView::LoadHeaderBitmap(c.passed);
        const int top = chart->GetPlotRect().top;
        const int x = legend.left + lamps.width() - 6 - 9;
        EXPECT_TRUE(graph_view_fixture::ColourNear(image, x, top + 13, RGB(30, 170, 60)));
    }
}

// A run of any type that is checked against limits (a limit of one of its
// results sets switched on) shows its result over the legend; a trend
// shows it when the item drawn checks its limits.
TEST(GraphViewElements, ARunOrTrendCheckedAgainstLimitsShowsItsResultOverTheLegend)
{
    CScopedStringTable texts({{1212, "Result"}, {1213, "Key"}});
    for (const int enabled : {0, 1}) {
        SCOPED_TRACE(enabled);
        CViewSetUp s(kFamilyOven);
        CVekfile* run = s.SetRun(3, 200);
        run->SetRunType(1);
        results_run::AddF0SetWithLimit(*run, enabled);
        CGraphView& view = s.Make(1000, 600);
        view.OnUpdate(kHintRedraw, DWORD(0));
        view.GetProfileChart()->GetPicture();
        EXPECT_EQ(view.HasLegendHeader() != 0, enabled == 1);
    }
    for (const short check : {0, 1}) {
        SCOPED_TRACE(check);
        CSimpleTrendAnalysis analysis;
        graph_view_fixture::FillTwoRunTrend(analysis);
        analysis.GetParameters(0)->m_bCheckLimits = check;
        CViewSetUp s(kFamilyOven);
        s.trend = &analysis;
        CGraphView& view = s.Make(900, 600);
        view.OnUpdate(kHintRedraw, DWORD(0));
        ASSERT_EQ(view.GetDisplayMode(), 7);
        EXPECT_EQ(view.HasLegendHeader() != 0, check == 1);
    }
}

// A set of loggers shown on their own tabs: a logger whose own run checks
// nothing still takes the header when another logger of its set is checked
// against limits; a set shown together does not. On the thermo graph the
// oven bar over the image takes the header's room.
TEST(GraphViewElements, ALoggerOnItsOwnTabTakesTheHeaderOfItsSet)
{
    CScopedStringTable texts({{1212, "Result"}, {1213, "Key"}});
    for (const int tabs : {0, 1}) {
        SCOPED_TRACE(tabs);
        CViewSetUp s(kFamilyOven);
        CVekfile* run = s.SetRun(3, 200);
        run->SetRunType(1);
        run->m_bMultiLogger = 1;
        auto member = MakeSampleRun(3, 200, [](int, int i) { return 20.0 + i; }, true);
        member->m_bMultiLogger = 1;
        ASSERT_GE(run->AddOverlay(member.release()), 0);
        results_run::AddF0SetWithLimit(*run->GetOverlay(0), 1);
        ASSERT_FALSE(HasAlarmChecks(*run)) << "the shown logger checks nothing itself";
        ASSERT_TRUE(HasAlarmChecks(*run->GetOverlay(0)));
        run->SetSeparateLoggerTabs(tabs, true);
        CGraphOptions& graph = s.options->GetGraphOptions();
        graph.ThermoTopAxisVisible = 0;
        graph.OvenBarVisible = 1;
        CGraphView& view = s.Make(1000, 600);
        view.OnUpdate(kHintRedraw, DWORD(0));
        view.GetProfileChart()->GetPicture();
        EXPECT_EQ(view.HasLegendHeader() != 0, tabs == 1);
        view.SetDisplayMode(6);
        ASSERT_EQ(view.BuildThermoGraphChart(), 1);
        EXPECT_FALSE(view.HasLegendHeader()) << "the oven bar shows the distances";
    }
}

// The result over the legend says its verdict in words beside its caption:
// a run whose F0 goes above its limit reads "Result: Failed", one that
// keeps below it "Result: Passed", and the caption drawn differs between
// them.
TEST(GraphViewElements, TheResultOverTheLegendSaysItsVerdictInWords)
{
    CScopedStringTable texts({{1212, "Result"}, {1213, "Key"}});
    const struct
    {
        double highestF0;
        const char* caption;
    } cases[] = {{1e12, "Result: Passed"}, {-1.0, "Result: Failed"}};
    std::vector<QImage> captions;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        CViewSetUp s(kFamilyOven);
        CVekfile* run = s.SetRun(3, 200);
        CF0AnalysisParameters* parameters = results_run::AddF0SetWithLimit(*run, 1);
        dynamic_cast<CAlarmParametersDouble*>(parameters->GetAlarmParameters(0))->SetLimit(c.highestF0);
        // The set's F0 checked against its limit.
        run->GetResultsSet(run->GetResultsSetCount() - 1)->GetAnalysis(0)->SetFlags(CF0AnalysisResults::flagFValueAlarms);
        run->CalculateRun(true, false, 99);
        // An F0 above its limit, as the calculation marks one.
        CAnalysis* analysis = run->GetResultsSet(run->GetResultsSetCount() - 1)->GetAnalysis(0);
        if (analysis->GetResults() == nullptr)
            analysis->CreateResults();
        auto* f0 = dynamic_cast<CF0AnalysisResults*>(analysis->GetResults());
        ASSERT_NE(f0, nullptr);
        f0->ResizeTables(1, 1, 1);
        if (c.highestF0 < 0.0)
            f0->GetResultAt(0, 0, 0)->AddAlarmFlags(CF0AnalysisParameters::alarmValueAbove);
        CGraphView& view = s.Make(1000, 600);
        view.OnUpdate(kHintRedraw, DWORD(0));
        CGraph* chart = view.GetProfileChart();
        const QImage image = chart->GetPicture();
        ASSERT_TRUE(view.HasLegendHeader());
        EXPECT_EQ(view.GetHeaderCaption(), c.caption);
        const CRect legend = view.GetLegendRect();
        const int top = chart->GetPlotRect().top;
        captions.push_back(image.copy(legend.left, top - 30, legend.Width(), 30));
    }
    EXPECT_NE(captions[0], captions[1]) << "the verdict is drawn";
}

// The language pack's picture is drawn in its width, the legend widened to
// it, and no lower than 5 pixels above the legend.
TEST(GraphViewElements, HeaderPictureHeldAboveTheLegend)
{
    kalvix::ui::CScopedBitmapSource pictures([](UINT id, QImage& image) {
        if (id != 3138 && id != 863)
            return false;
        image = QImage(id == 3138 ? 400 : 10, id == 3138 ? 300 : 40, QImage::Format_RGB32);
        image.fill(QColor(255, 0, 255));
        return true;
    });
    CViewSetUp s(kFamilyOven);
    CVekfile* run = s.SetRun(3, 200);
    run->SetRunType(5);
    CGraphView& view = s.Make(1000, 600);
    view.OnUpdate(kHintRedraw, DWORD(0));
    CGraph* chart = view.GetProfileChart();
    const QImage image = chart->GetPicture();
    const CRect legend = view.GetLegendRect();
    EXPECT_EQ(view.GetTitleBitmapHeight(), 40);
    EXPECT_EQ(legend.Width(), 400);
    const int top = chart->GetPlotRect().top;
    const QRgb magenta = qRgb(255, 0, 255);
    EXPECT_EQ(image.pixel(legend.left + 2, top + 2), magenta);
    EXPECT_EQ(image.pixel(legend.right - 2, static_cast<int>(legend.top) - 6), magenta);
    EXPECT_NE(image.pixel(legend.left + 2, static_cast<int>(legend.top) - 4), magenta);
    // The widened legend's line samples grow with it: a tenth of the
    // narrower legend scaled to the picture's width.
    auto* key = dynamic_cast<CGLegend*>(view.FindElement(chart, "2DLegendPlugin"));
    ASSERT_NE(key, nullptr);
    EXPECT_GT(key->GetSymbolWidth(), 10);
    EXPECT_LE(key->GetSymbolWidth(), static_cast<int>(std::lround(10.0 * 400 / 40)));
    // A legend that is not widened has samples a tenth of its width.
    run->SetRunType(1);
    view.OnUpdate(kHintRedraw, DWORD(0));
    chart->GetPicture();
    key = dynamic_cast<CGLegend*>(view.FindElement(chart, "2DLegendPlugin"));
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->GetSymbolWidth(), 10);
}

// A run of forty probes on a graph too short for forty rows under one
// another: the key lays them out in columns beside the plot, every probe's
// row is drawn, with its line sample in its trace's colour, and none shows
// again under the key.
TEST(GraphViewElements, TheKeyOfFortyProbesShowsEveryProbeInColumns)
{
    CViewSetUp s(kFamilyOven);
    s.SetRun(40, 200);
    CGraphView& view = s.Make(1200, 420);
    view.OnUpdate(kHintRedraw, DWORD(0));
    CGraph* chart = view.GetProfileChart();
    ASSERT_NE(chart, nullptr);
    const QImage image = chart->GetPicture();
    auto* key = dynamic_cast<CGLegend*>(view.FindElement(chart, "2DLegendPlugin"));
    ASSERT_NE(key, nullptr);
    const int rows = key->GetRowsPerColumn();
    ASSERT_GT(rows, 0);
    ASSERT_LT(rows, 40) << "the graph is short enough to need columns";
    ASSERT_GE(key->GetColumnCount() * rows, 40);
    const CRect legend = view.GetLegendRect();
    EXPECT_GE(legend.left, chart->GetPlotRect().right) << "the key stays beside the plot";
    // Each column as wide as the key of a few probes: the widest title and
    // the room of its sample.
    QFont keyFont(QString::fromStdString(chart->GetLegendFont().GetName()));
    keyFont.setPixelSize(static_cast<int>(std::max(1L, chart->GetLegendFont().GetHeight())));
    const QFontMetrics metrics(keyFont);
    int widest = 0;
    for (long series = 0; series < chart->GetSeriesCount(); ++series)
        widest = std::max(widest, metrics.horizontalAdvance(QString::fromStdString(chart->GetSeries(series).GetTitle())));
    EXPECT_GE(key->GetColumnWidth(), widest + 30);
    const int h = key->GetRowHeight();
    int drawn = 0;
    for (long series = 0, row = 0; series < chart->GetSeriesCount(); ++series) {
        CTSeries trace = chart->GetSeries(series);
        if (!trace.GetShowInLegend() || !trace.GetActive())
            continue;
        SCOPED_TRACE(trace.GetTitle());
        const long left = legend.left + (row / rows) * key->GetColumnWidth();
        const int y = legend.top + h / 2 + 1 + static_cast<int>(row % rows) * h;
        const COLORREF c = ReadableColourOn(trace.GetColor(), RGB(255, 255, 255));
        EXPECT_EQ(image.pixel(static_cast<int>(left) + 6, y), qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
        ++row;
        ++drawn;
    }
    EXPECT_EQ(drawn, 40);
    // Nothing of the key under it: no line sample in a trace's colour.
    std::vector<QRgb> traceColours;
    for (long series = 0; series < chart->GetSeriesCount(); ++series) {
        const COLORREF c = chart->GetSeries(series).GetColor();
        const QRgb rgb = qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
        if (qGray(rgb) != qRed(rgb) || qRed(rgb) != qBlue(rgb))   // greys are the chart's own
            traceColours.push_back(rgb);
    }
    int under = 0;
    for (int y = legend.bottom + 2; y < image.height(); ++y)
        for (int x = legend.left; x < std::min<int>(legend.right, image.width()); ++x)
            under += std::count(traceColours.begin(), traceColours.end(), image.pixel(x, y)) > 0 ? 1 : 0;
    EXPECT_EQ(under, 0);
}

// On paper too: the chart drawn for printing lays a key of forty probes out
// in columns that hold every probe.
TEST(GraphViewElements, ThePrintedKeyOfFortyProbesShowsEveryProbe)
{
    CViewSetUp s(kFamilyOven);
    s.SetRun(40, 200);
    CGraphView& view = s.Make(1200, 420);
    view.OnUpdate(kHintRedraw, DWORD(0));
    CGraph* chart = view.GetProfileChart();
    ASSERT_NE(chart, nullptr);
    QImage page(1600, 700, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        chart->Render(painter, page.rect(), TRUE);
    }
    auto* key = dynamic_cast<CGLegend*>(view.FindElement(chart, "2DLegendPlugin"));
    ASSERT_NE(key, nullptr);
    ASSERT_GT(key->GetRowsPerColumn(), 0);
    EXPECT_LT(key->GetRowsPerColumn(), 40) << "the page is short enough to need columns";
    EXPECT_GE(key->GetColumnCount() * key->GetRowsPerColumn(), 40);
}

// A page taller than the screen's graph: the printed key takes the page's
// height for its rows, not the height of the plot the screen drew last,
// so that the overlays' rows are not squeezed into columns too narrow for
// their names ("(Ove..."). Drawn back on the screen, the key is the
// screen's again.
TEST(GraphViewElements, ThePrintedKeyNamesEveryOverlayWhole)
{
    CScopedStringTable texts({{156, "Probe %ld"}, {1569, "Overlay "}});
    CViewSetUp s(kFamilyOven);
    CVekfile* run = s.SetRun(6, 200);
    for (int k = 0; k < 2; ++k)
        run->AddOverlay(MakeSampleRun(6, 200, [k](int p, int i) { return 20.0 + i + p + 10 * k; }, false).release());
    CGraphView& view = s.Make(1200, 300);
    view.OnUpdate(kHintRedraw, DWORD(0));
    CGraph* chart = view.GetProfileChart();
    ASSERT_NE(chart, nullptr);
    auto* key = dynamic_cast<CGLegend*>(view.FindElement(chart, "2DLegendPlugin"));
    ASSERT_NE(key, nullptr);
    chart->GetPicture();
    const int screenRows = key->GetRowsPerColumn();
    ASSERT_LT(screenRows, 18) << "the screen's graph is short enough to need columns";
    QImage page(660, 800, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        chart->Render(painter, page.rect(), TRUE);
    }
    EXPECT_EQ(key->GetColumnCount(), 1);
    EXPECT_GE(key->GetRowsPerColumn(), 18);
    const CRect printed = view.GetLegendRect();
    EXPECT_GT(printed.bottom, chart->GetPlotRect().top);
    EXPECT_LE(printed.bottom, chart->GetPlotRect().bottom);
    // Each overlay's title fits the printed column whole.
    QFont keyFont(QString::fromStdString(chart->GetLegendFont().GetName()));
    keyFont.setPixelSize(static_cast<int>(std::max(1L, chart->GetLegendFont().GetHeight())));
    const QFontMetrics metrics(keyFont);
    const int room = static_cast<int>(key->GetColumnWidth() * 0.9) - 13;
    for (const char* title : {"(Overlay 1) #1", "(Overlay 2) #6"})
        EXPECT_LE(metrics.horizontalAdvance(QString::fromLatin1(title)), room) << title;
    EXPECT_NE(view.FindElement(chart, "Probe 6_Overlay01"), nullptr);
    // Back on the screen.
    {
        QImage screen(chart->width(), chart->height(), QImage::Format_RGB32);
        QPainter painter(&screen);
        chart->Render(painter, screen.rect(), FALSE);
    }
    EXPECT_EQ(key->GetRowsPerColumn(), screenRows);
}

// On paper the legend stands under the page's own header by the report's
// kind, the result picture is left out, and the probe key's caption comes
// only on a graph report of a run of several probes.
TEST(GraphViewElements, PrintedLegendFollowsTheReportKind)
{
    CScopedStringTable texts({{1212, "Result"}, {1213, "Key"}});
    CViewSetUp s(kFamilyOven);
    CVekfile* run = s.SetRun(3, 200);
    run->SetRunType(5);
    CGraphView& view = s.Make(1000, 600);
    view.OnUpdate(kHintRedraw, DWORD(0));
    CGraph* chart = view.GetProfileChart();
    chart->GetPicture();
    const long h = QFontMetrics(chart->font()).height();
    struct SPrintedCase
    {
        int kind;
        long below;   // the legend's top under the plot's
    };
    const SPrintedCase cases[] = {{-1, 0}, {0, 0}, {1, h / 2 + h + 15}, {11, h / 2 + h}};
    for (const SPrintedCase& c : cases) {
        SCOPED_TRACE(c.kind);
        const CPrintedReportScope printed(c.kind);
        QImage page(1000, 600, QImage::Format_RGB32);
        QPainter painter(&page);
        chart->Print(painter, QRect(0, 0, 1000, 600));
        painter.end();
        EXPECT_EQ(view.GetLegendRect().top - chart->GetPlotRect().top, c.below);
    }
    EXPECT_EQ(GetPrintedReportKind(), -1) << "the kind ends with its scope";

    // The caption drawn on paper: a graph report of several probes only.
    auto printedCaption = [&](int kind) {
        const CPrintedReportScope printed(kind);
        QImage withCaption(1000, 600, QImage::Format_RGB32);
        QPainter painter(&withCaption);
        chart->Print(painter, QRect(0, 0, 1000, 600));
        painter.end();
        QImage without(1000, 600, QImage::Format_RGB32);
        {
            CScopedStringTable none({{1212, "Result"}, {1213, ""}});
            view.LoadElementTexts();
            QPainter plain(&without);
            chart->Print(plain, QRect(0, 0, 1000, 600));
        }
        view.LoadElementTexts();
        return withCaption != without;
    };
    EXPECT_TRUE(printedCaption(1));
    EXPECT_FALSE(printedCaption(0));
    for (int p = 1; p < run->GetProbeCount(); ++p)
        run->GetProbeResult(p)->SetEnabled(0);
    EXPECT_FALSE(printedCaption(1)) << "one probe: no key caption";
}

// The colour scales of the 3-D and thermo charts carry their caption (the
// temperature unit and the scale's word) just above them.
TEST(GraphViewElements, ColourScalesAreCaptioned)
{
    CViewSetUp s(kFamilyOven);
    s.SetRun(3, 200);
    CGraphView& view = s.Make(1000, 600);
    view.OnUpdate(kHintRedraw, DWORD(0));
    ASSERT_EQ(view.Build3DChart(), 1);
    view.SetDisplayMode(6);
    ASSERT_EQ(view.BuildThermoGraphChart(), 1);
    for (CGraph* chart : {view.Get3DChart(), view.GetThermoChart()}) {
        SCOPED_TRACE(chart == view.Get3DChart() ? "3-D" : "thermo");
        QImage plain, captioned;
        {
            CScopedStringTable texts({{1305, ""}});
            chart->Repaint();
            plain = chart->GetPicture().copy();
        }
        {
            CScopedStringTable texts({{1305, "Scale of colours"}});
            chart->Repaint();
            captioned = chart->GetPicture().copy();
        }
        const CGraphPlugin* element = CGraphView::FindPluginByType(chart, chart == view.Get3DChart() ? "CGSurface" : "CGThermoGraph");
        ASSERT_NE(element, nullptr);
        const CRect scale = chart == view.Get3DChart() ? dynamic_cast<const CGSurface*>(element)->GetLegendRect()
                                                       : dynamic_cast<const CGThermoGraph*>(element)->GetLegendRect();
        ASSERT_FALSE(scale.IsRectEmpty());
        int differing = 0;
        for (int y = std::max(0, static_cast<int>(scale.top) - 30); y < scale.top; ++y)
            for (int x = scale.left; x < std::min<int>(captioned.width(), scale.left + 200); ++x)
                differing += plain.pixel(x, y) != captioned.pixel(x, y);
        EXPECT_GT(differing, 20);
    }
}

} // namespace graph_view_elements_test

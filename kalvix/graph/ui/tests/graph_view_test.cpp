// The main graph view offscreen: its charts and elements per product
// family, its reaction to the document's hints, the probe traces, the
// callbacks, the context menu, the zooms, the right axis, the layout and
// the picture of a run.
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/analysis/tests/results_run_fixture.h"
#include "kalvix/dialogs/ui/three_d_graph_window.h"
#include "kalvix/dialogs/ui/tuvelar.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/view_hints.h"
#include "kalvix/graph/ui/plugins/g_area_range.h"
#include "kalvix/graph/ui/plugins/g_editable_range.h"
#include "kalvix/graph/graph_options.h"
#include "kalvix/graph/ui/editors/g_tolerance_curve.h"
#include "kalvix/graph/ui/plugins/g_axes.h"
#include "kalvix/graph/ui/tools/axis_labeller.h"
#include "kalvix/graph/ui/plugins/g_zones.h"
#include "kalvix/foundation/readable_colour.h"
#include "kalvix/graph/ui/plugins/g_coloured_line.h"
#include "kalvix/graph/ui/plugins/g_floating_bar.h"
#include "kalvix/graph/ui/plugins/g_legend.h"
#include "kalvix/graph/ui/plugins/g_memos.h"
#include "kalvix/graph/ui/plugins/g_slope_markers.h"
#include "kalvix/graph/ui/plugins/g_probe_result.h"
#include "kalvix/graph/ui/plugins/g_profile_zones.h"
#include "kalvix/graph/ui/plugins/g_draggable_cursor.h"
#include "kalvix/graph/ui/plugins/g_ranges.h"
#include "kalvix/graph/ui/plugins/g_view_data_cursor.h"
#include "kalvix/graph/ui/tests/graph_view_fixture.h"
#include "kalvix/model/probes/derived_probe_result.h"
#include "kalvix/graph/ui/views/simple_graph_view.h"
#include "kalvix/logger/measurements.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/memo.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/parameters/reflow_marquon_analysis_parameters.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "platform/chart/graph.h"
#include "platform/chart/graph_plugin.h"
#include "platform/chart/series.h"
#include "platform/ui/popup_menu.h"
#include "kalvix/graph/ui/plugins/g_thermo_graph.h"
#include "platform/ui/registered_message.h"
#include "platform/ui/tests/golden_image.h"

#include <QFont>
#include <QFontMetrics>
#include <QAction>
#include <QImage>
#include <QMenu>
#include <cstdio>

#include "kalvix/model/recipes/furnace_recipe.h"
#include "kalvix/model/parameters/solar_analysis_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/graph/ui/plugins/g_mouse_position.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace graph_view_test {

using graph_view_fixture::CViewSetUp;

using graph_view_fixture::ColourNear;

// The sample run at full zoom: each probe's colour where its trace passes
// at a known time; the chart shows once the redraw hint came.
TEST(GraphViewPicture, EveryProbeIsDrawnWhereItsReadingIs)
{
    CViewSetUp s(kFamilyOven);
    const int samples = 1200;
    s.SetRun(6, samples);
    CGraphView& view = s.Make(1000, 600);
    EXPECT_FALSE(view.IsProfileChartVisible()) << "nothing shown before the document's hint";
    view.OnUpdate(kHintRedraw, DWORD(0));
    ASSERT_TRUE(view.IsProfileBuilt());
    ASSERT_TRUE(view.IsProfileChartVisible());
    CGraph* chart = view.GetProfileChart();
    const QImage image = chart->GetPicture();
    if (const char* path = std::getenv("GRAPH_VIEW_DUMP"))
        view.grab().toImage().save(path);
    const ChartAxisMap h = chart->GetAxis(atBottom).GetMap();
    const ChartAxisMap v = chart->GetAxis(atLeft).GetMap();
    for (int probe = 0; probe < 6; ++probe) {
        SCOPED_TRACE(probe);
        const int sample = 400;
        const double value = SampleOvenReading(probe, sample, samples);
        const int x = static_cast<int>(std::lround(h.ToPixel(sample * 1000.0)));
        const int y = static_cast<int>(std::lround(v.ToPixel(value)));
        EXPECT_TRUE(ColourNear(image, x, y, view.GetProbeColour(probe)));
    }
    // The oven's zones: a boundary darker than the band either side of it
    // down the plot at each zone's start, the bands shaded grey (over most
    // of the plot's height: the traces cross it here and there).
    std::vector<CZoom> windows;
    s.run->GetZoneWindows(windows, 0);
    ASSERT_GE(windows.size(), 2u);
    const CRect plot = chart->GetPlotRect();
    const int rows = static_cast<int>(plot.bottom - plot.top) - 10;
    int boundaries = 0, shadedBands = 0;
    for (const CZoom& window : windows) {
        const int x = static_cast<int>(std::lround(h.ToPixel(window.GetStartTime().GetMillisecondsAsDouble())));
        if (x <= plot.left + 2 || x >= plot.right - 2)
            continue;
        int line = 0, band = 0;
        for (long y = plot.top + 5; y < plot.top + 5 + rows; ++y) {
            const int row = static_cast<int>(y);
            const int on = qGray(image.pixel(x, row));
            line += on < qGray(image.pixel(x - 2, row)) && on < qGray(image.pixel(x + 2, row));
            band += image.pixel(x + 2, row) == qRgb(0xD0, 0xD0, 0xD0);
        }
        EXPECT_GT(line, rows * 3 / 4) << "zone boundary at x " << x;
        shadedBands += band > rows * 3 / 4 ? 1 : 0;
        ++boundaries;
    }
    EXPECT_GT(boundaries, 0);
    EXPECT_GT(shadedBands, 0);
}

// The sample run's whole profile chart at full zoom (traces, zones, bars,
// legend with its caption) as stored, within the golden-image tolerance;
// the legend shows each probe's line sample in its colour (shaded where
// the colour is too pale for the key's white). Regenerate with
// KALVIX_UPDATE_GOLDEN=1 build/kalvix/graph_ui_tests --gtest_filter=GraphViewPicture*
TEST(GraphViewPicture, WholeProfileChartAsStored)
{
    CScopedStringTable texts({{1213, "Key"}, {156, "Probe %ld"}});
    CViewSetUp s(kFamilyOven);
    s.SetRun(4, 600);
    CGraphView& view = s.Make(900, 560);
    view.OnUpdate(kHintRedraw, DWORD(0));
    CGraph* chart = view.GetProfileChart();
    const QImage image = chart->GetPicture();
    const CRect legend = view.GetLegendRect();
    ASSERT_GT(legend.Width(), 0);
    for (int probe = 0; probe < 4; ++probe) {
        SCOPED_TRACE(probe);
        // In its colour, shaded where it is too pale for the key's white.
        const COLORREF colour = ReadableColourOn(view.GetProbeColour(probe), RGB(255, 255, 255));
        const QRgb wanted = qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour));
        bool found = false;
        for (int y = legend.top; y < legend.bottom && !found; ++y)
            for (int x = legend.left; x < legend.left + legend.Width() / 3 && !found; ++x)
                found = image.rect().contains(x, y) && image.pixel(x, y) == wanted;
        EXPECT_TRUE(found);
    }
    const auto result = kalvix::ui::test::CompareWithGolden(
        image, QStringLiteral(KALVIX_TEST_DATA_DIR "/graph_view_profile.png"));
    EXPECT_TRUE(result.passed) << result.message;
}

} // namespace graph_view_test

namespace graph_view_test {

CGraphPlugin* Element(const CGraphView& view, const CGraph* chart, const char* suffix)
{
    return view.FindElement(chart, suffix);
}

// Which elements the profile chart has, by product family.
TEST(GraphViewCreation, ElementsByProductFamily)
{
    struct Case {
        int family;
        std::vector<const char*> present;
        std::vector<const char*> absent;
        bool deviation;
    };
    const std::vector<Case> cases = {
        {kFamilyReflow, {"WavePreHeatCursor", "GraphLimitsEOS", "ProfileZones", "AreaRange", "OvenBar"},
         {"QIBand", "FurnaceRanges", "SolarEditableRange", "GraphLimitsFurnaceSurvey", "MimicBar"}, true},
        {kFamilyKiln, {"OvenBar", "QIBand", "MimicBar"}, {"WavePreHeatCursor", "GraphLimitsEOS", "FurnaceRanges"}, false},
        {kFamilyFood, {"MimicBar", "OvenBar"},
         {"QIBand", "FurnaceRanges", "SolarEditableRange", "GraphLimitsEOS", "GraphLimitsFurnaceSurvey",
          "WavePreHeatCursor", "ProfileZones", "AreaRange"}, false},
        {kFamilyFurnace, {"FurnaceRanges", "GraphLimitsFurnaceSurvey", "MimicBar"}, {"QIBand", "SolarEditableRange"}, false},
        {kFamilySolar, {"SolarEditableRange"}, {"MimicBar", "QIBand", "FurnaceRanges"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.family);
        CViewSetUp s(c.family);
        CGraphView& view = s.Make();
        CGraph* profile = view.GetProfileChart();
        ASSERT_NE(profile, nullptr);
        for (const char* suffix : c.present)
            EXPECT_NE(Element(view, profile, suffix), nullptr) << suffix;
        for (const char* suffix : c.absent)
            EXPECT_EQ(Element(view, profile, suffix), nullptr) << suffix;
        EXPECT_EQ(view.GetDeviationGraph() != nullptr, c.deviation);
        for (const char* suffix : {"2DGraphAxes", "2DMousePosition", "AreaUnderCurveRange", "GraphZones", "ColouredLines",
                                   "2DMemos", "SlopeMarkers"})
            EXPECT_NE(Element(view, profile, suffix), nullptr) << suffix;
        EXPECT_NE(Element(view, view.GetThermoChart(), "ThermoGraphAxes"), nullptr);
        EXPECT_NE(Element(view, view.GetTrendChart(), "TrendPlugin"), nullptr);
        const bool kilnBar = dynamic_cast<CGKilnBar*>(Element(view, profile, "OvenBar")) != nullptr;
        EXPECT_EQ(kilnBar, c.family == kFamilyKiln);
    }
}

// A reflow installation's chart elements carry the language's texts: the
// profile zones name the reflow window and number the unnamed zones, and
// the wave pre-heat cursor is labelled. The profile zones leave the oven's
// zones to the zones element.
TEST(GraphViewCreation, ReflowElementsTakeTheLanguageTexts)
{
    CScopedStringTable texts({{1214, "Zone %s"}, {1215, "Window"}, {1626, "Pre-heat"}});
    CViewSetUp s(kFamilyReflow);
    CGraphView& view = s.Make();
    auto* zones = dynamic_cast<CGProfileZones*>(Element(view, view.GetProfileChart(), "ProfileZones"));
    auto* cursor = dynamic_cast<CGDraggableCursor*>(Element(view, view.GetProfileChart(), "WavePreHeatCursor"));
    ASSERT_NE(zones, nullptr);
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(zones->GetWindowLabel(), "Window");
    EXPECT_EQ(zones->GetUnnamedZoneFormat(), "Zone %s");
    EXPECT_EQ(cursor->GetCursorLabel(0), "Pre-heat");
    EXPECT_EQ(zones->GetDisplayMode(), 0);
}

// Every chart of the view writes its legend at the height the language asks
// for.
TEST(GraphViewCreation, EveryChartTakesTheLanguagesLegendFont)
{
    CScopedStringTable texts({{34020, "14"}});
    CViewSetUp s(kFamilyOven);
    CGraphView& view = s.Make();
    const std::vector<std::pair<const char*, CGraph*>> charts = {{"profile", view.GetProfileChart()},
                                                                 {"3-D", view.Get3DChart()},
                                                                 {"thermo", view.GetThermoChart()},
                                                                 {"trend", view.GetTrendChart()}};
    for (const auto& [name, chart] : charts) {
        ASSERT_NE(chart, nullptr) << name;
        EXPECT_EQ(chart->GetLegendFont().GetHeight(), 14) << name;
    }
}

// Shown instead of the 3-D chart, the probe-lines window counts as the 3-D
// display, and what prints or copies the shown chart takes the profile.
TEST(GraphViewCreation, TheProbeLinesWindowIsTheShown3DDisplay)
{
    CViewSetUp s(kFamilyOven);
    s.options->SetUseNew3DGraph(1);
    s.SetRun(3, 300);
    CGraphView& view = s.Make();
    view.show();
    view.SetDisplayMode(1);
    view.OnUpdate(kHintRedraw, DWORD(0));
    ASSERT_NE(view.GetLines3DWindow(), nullptr);
    ASSERT_FALSE(view.IsProfileChartVisible());
    EXPECT_TRUE(view.IsLines3DWindowVisible());
    EXPECT_TRUE(view.Is3DChartVisible());
    int kind = -1;
    EXPECT_TRUE(view.GetVisibleChartKind(kind));
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(view.GetVisibleChart(), view.GetProfileChart());
    // Back on the profile the window is hidden and no longer counts.
    view.SetDisplayMode(0);
    view.OnUpdate(kHintRedraw, DWORD(0));
    EXPECT_FALSE(view.IsLines3DWindowVisible());
    EXPECT_FALSE(view.Is3DChartVisible());
}

// The probe-lines window instead of the 3-D chart; no shared objects, no
// charts; the thermo graph's distance steps; the right margin.
TEST(GraphViewCreation, ThreeDWindowSharedObjectsAndMargins)
{
    CViewSetUp s(kFamilyOven);
    s.options->SetUseNew3DGraph(1);
    s.SetRun(3, 300);
    CGraphView& view = s.Make();
    EXPECT_EQ(view.Get3DChart(), nullptr);
    std::vector<C3DGraphLine> handed;
    view.SetLinesWindowSink([&handed](const std::vector<C3DGraphLine>& lines, const std::string&) { handed = lines; });
    view.SetDisplayMode(1);
    view.OnUpdate(kHintRedraw, DWORD(0));
    ASSERT_EQ(handed.size(), 3u);
    EXPECT_EQ(handed[0].times.size(), 300u);
    EXPECT_EQ(handed[0].name, "#1");
    // Without a sink the view's own window gets the lines.
    CGraphView& own = s.Make();
    own.SetDisplayMode(1);
    own.OnUpdate(kHintRedraw, DWORD(0));
    ASSERT_NE(own.GetLines3DWindow(), nullptr);
    EXPECT_EQ(own.GetLines3DWindow()->GetLines().size(), 3u);
    EXPECT_FALSE(own.GetLines3DWindow()->isHidden());
    // Its axes are labelled in the view's units: one decimal, view's times.
    const S3DAxisTicks& valueTicks = own.GetLines3DWindow()->GetModel().GetValueTicks();
    const S3DAxisTicks& timeTicks = own.GetLines3DWindow()->GetModel().GetTimeTicks();
    ASSERT_FALSE(valueTicks.labels.empty());
    ASSERT_FALSE(timeTicks.labels.empty());
    EXPECT_EQ(valueTicks.labels[0], s.formatter.FormatValue(valueTicks.majors[0], 1));
    EXPECT_EQ(timeTicks.labels.back(), s.formatter.FormatTime(static_cast<std::int64_t>(timeTicks.majors.back())));

    CViewSetUp bare(kFamilyOven);
    CGraphView lonely;
    SGraphViewContext context;
    lonely.SetContext(context);
    EXPECT_FALSE(lonely.Create("Graph"));
    EXPECT_EQ(lonely.GetProfileChart(), nullptr);
    EXPECT_EQ(lonely.GetTrendChart(), nullptr);

    EXPECT_DOUBLE_EQ(CGraphView::ThermoTopAxisMinimumStep(3), 0.05) << "inch";
    EXPECT_DOUBLE_EQ(CGraphView::ThermoTopAxisMinimumStep(0), 1.0) << "millimetre";

    CViewSetUp m(kFamilyOven);
    CGraphView& margins = m.Make();
    long left = 0, top = 0, right = 0, bottom = 0;
    margins.GetProfileChart()->GetPanelMargin(left, top, right, bottom);
    EXPECT_EQ(right, 3) << "no series yet";
    m.SetRun(2, 100);
    margins.OnUpdate(kHintRedraw, DWORD(0));
    margins.GetProfileChart()->GetPanelMargin(left, top, right, bottom);
    EXPECT_EQ(right, 1) << "series with the probe key shown";
}

// The probe lines of the 3-D window: each sample at its time from its
// probe's start (a break in the recording kept), unreadable samples left
// out, the base run's probes only while it is shown, and of the overlays
// only the visible members of the run's logger set.
TEST(GraphViewCreation, ProbeLinesTimedFromEachProbesStart)
{
    CViewSetUp s(kFamilyOven);
    s.options->SetUseNew3DGraph(1);
    CVekfile* run = s.SetRun(1, 10);
    auto* late = new CProbeResult(2);
    late->SetMeasurementType(0);
    late->SetProbeType(2);
    const double first[3] = {100.0, kUnsetNoReading, 102.0};
    const double second[2] = {110.0, 111.0};
    late->SetStartTime(CMilliseconds(5000));
    late->AppendSegment(first, CMilliseconds(1000), CMilliseconds(5000), 3);
    late->AppendSegment(second, CMilliseconds(1000), CMilliseconds(20000), 2);
    run->AddProbeResult(late);
    for (int k = 0; k < 3; ++k)
        run->AddOverlay(MakeSampleRun(1, 10, [](int, int i) { return 20.0 + i; }, false).release());
    run->GetOverlay(0)->m_bMultiLogger = 1;
    run->GetOverlay(2)->m_bMultiLogger = 1;
    run->SetOverlayVisible(2, 0);
    std::vector<C3DGraphLine> handed;
    CGraphView& view = s.Make();
    view.SetLinesWindowSink([&handed](const std::vector<C3DGraphLine>& lines, const std::string&) { handed = lines; });
    view.SetDisplayMode(1);
    view.OnUpdate(kHintRedraw, DWORD(0));
    ASSERT_EQ(handed.size(), 3u) << "two probes of the run and one of overlay 0";
    // The first overlay is shaded like its traces on the profile chart,
    // apart from the base run's own colour.
    EXPECT_EQ(handed[0].colour, view.GetProbeColors().GetProbeColour(0, -1));
    EXPECT_EQ(handed[2].colour, view.GetProbeColors().GetProbeColour(0, 0));
    EXPECT_NE(handed[2].colour, handed[0].colour);
    const C3DGraphLine& line = handed[1];
    EXPECT_EQ(line.name, "#2");
    const std::vector<float> times = {0.0f, 2000.0f, 15000.0f, 16000.0f};
    const std::vector<float> values = {100.0f, 102.0f, 110.0f, 111.0f};
    EXPECT_EQ(line.times, times);
    EXPECT_EQ(line.values, values);
    run->m_bShowBaseRun = 0;
    view.OnUpdate(kHintRedraw, DWORD(0));
    EXPECT_EQ(handed.size(), 1u) << "the base run hidden";
    // A logger heard in the same live session belongs to the set as well.
    run->GetOverlay(1)->SetLiveGroupMember(1);
    view.OnUpdate(kHintRedraw, DWORD(0));
    ASSERT_EQ(handed.size(), 2u) << "overlays 0 and 1";
    EXPECT_EQ(handed[1].colour, view.GetProbeColors().GetProbeColour(0, 1));
}

// What the hints do to the view's state and whether they repaint.
TEST(GraphViewHints, StateAndRepaints)
{
    CViewSetUp s(kFamilyOven);
    s.SetRun(3, 300);
    CGraphView& view = s.Make();
    view.OnUpdate(kHintRedraw, DWORD(0));
    ASSERT_TRUE(view.IsViewReady());
    ASSERT_TRUE(view.IsProfileBuilt());
    struct Case {
        int hint;
        DWORD flags;
        bool repaints;
    };
    for (const Case& c : std::vector<Case>{{21, 0, false}, {28, 0, false}, {13, 0, false}, {18, 0x2000, false},
                                           {18, 0, true}, {0, 0, true}}) {
        SCOPED_TRACE(c.hint);
        const long before = view.GetRepaintCount();
        view.OnUpdate(c.hint, c.flags);
        EXPECT_EQ(view.GetRepaintCount() != before, c.repaints);
    }
    view.OnUpdate(18, DWORD(0x2000));
    EXPECT_FALSE(view.IsProfileBuilt()) << "the state changes without a repaint";

    // A sheet opening disables the traces, its closing brings them back.
    view.OnUpdate(kHintRedraw, DWORD(0));
    CGraph* chart = view.GetProfileChart();
    auto tracesEnabled = [chart] {
        int enabled = 0;
        for (long i = 0; i < chart->GetNumberOfPlugins(); ++i)
            if (chart->GetPlugin(i)->IsType("CGProbeResult"))
                enabled += chart->GetPlugin(i)->IsEnabled() ? 1 : 0;
        return enabled;
    };
    EXPECT_EQ(tracesEnabled(), 3);
    view.OnUpdate(kHintSheetOpening, DWORD(0));
    EXPECT_TRUE(view.IsUpdateLocked());
    EXPECT_EQ(tracesEnabled(), 0);
    view.OnUpdate(kHintSheetClosed, DWORD(0));
    EXPECT_FALSE(view.IsUpdateLocked());
    EXPECT_EQ(tracesEnabled(), 3);

    // Closing with flags while a run stays current keeps the view ready;
    // without flags and without data it empties.
    view.OnUpdate(kHintClosing, DWORD(1));
    EXPECT_TRUE(view.IsViewReady());
    s.run.reset();
    view.OnUpdate(kHintClosing, DWORD(0));
    EXPECT_FALSE(view.IsViewReady());
}

// The first zoom of a logger's live run: nothing without a length, then
// 0 to 300 degrees, 0 to 1000 for solar.
TEST(GraphViewHints, InitialRunZoom)
{
    for (int family : {kFamilyOven, kFamilySolar}) {
        SCOPED_TRACE(family);
        CViewSetUp s(family);
        CGraphView& view = s.MakeDrawnTwoProbeRun();
        CGAxes* axes = s.ProfileElement<CGAxes>("2DGraphAxes");
        ASSERT_NE(axes, nullptr);
        double low = 0, high = 0;
        axes->GetAxisRange(atLeft, low, high);
        view.SetLoggerAttributes(0, CMilliseconds(0));
        view.ApplyInitialRunZoom();
        double low2 = 0, high2 = 0;
        axes->GetAxisRange(atLeft, low2, high2);
        EXPECT_DOUBLE_EQ(high2, high) << "no length, no zoom";
        view.SetLoggerAttributes(0, CMilliseconds(60000));
        view.ApplyInitialRunZoom();
        axes->GetAxisRange(atLeft, low2, high2);
        const double top = family == kFamilySolar ? 1000.0 : 300.0;
        EXPECT_NEAR(high2, top * 1.05, 1e-6);
        EXPECT_NEAR(low2, -top * 0.05, 1e-6);
    }
}

// Which probes get a trace, what they are named and titled.
TEST(GraphViewTraces, NamesTitlesAndSkippedProbes)
{
    CScopedStringTable texts({{156, "Probe %ld"}, {1569, "Run"}});
    CViewSetUp s(kFamilyOven);
    CVekfile* run = s.SetRun(3, 100);
    // Probe 2 of a secondary type the right axis does not show, probe 3 a
    // humidity probe: the right axis shows humidity, so type 5 goes.
    run->GetProbeResult(1)->SetMeasurementType(5);
    run->GetProbeResult(2)->SetMeasurementType(3);
    for (int k = 0; k < 3; ++k)
        run->AddOverlay(MakeSampleRun(1, 100, [](int, int i) { return 20.0 + i; }, false).release());
    run->SetOverlayVisible(1, 0);
    std::unique_ptr<CVekfile> held = std::move(s.run);
    CGraphView& view = s.Make();
    EXPECT_TRUE(view.HasAllProbeSeries()) << "true without a run";
    s.run = std::move(held);
    s.options->GetGraphOptions().RightAxisSensorType = 3;
    view.OnUpdate(kHintRedraw, DWORD(0));
    CGraph* chart = view.GetProfileChart();
    EXPECT_NE(view.FindElement(chart, "Probe 1"), nullptr);
    EXPECT_EQ(view.FindElement(chart, "Probe 2"), nullptr) << "type 5 while the right axis shows type 3";
    EXPECT_NE(view.FindElement(chart, "Probe 3"), nullptr);
    EXPECT_NE(view.FindElement(chart, "Probe 1_Overlay00"), nullptr);
    EXPECT_EQ(view.FindElement(chart, "Probe 1_Overlay01"), nullptr) << "hidden overlay";
    auto* third = dynamic_cast<CGProbeResult*>(view.FindElement(chart, "Probe 1_Overlay02"));
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->GetTitle(), "(Run 3) #1") << "the next overlay keeps its own number";
    {
        // The language's word ends in a space of its own: still one space.
        CScopedStringTable spaced({{156, "Probe %ld"}, {1569, "Overlay "}});
        view.OnUpdate(kHintRedraw, DWORD(0));
        auto* spacedThird = dynamic_cast<CGProbeResult*>(view.FindElement(chart, "Probe 1_Overlay02"));
        ASSERT_NE(spacedThird, nullptr);
        EXPECT_EQ(spacedThird->GetTitle(), "(Overlay 3) #1");
    }
    EXPECT_EQ(view.GetRightAxis().GetCurrentType(), 3);

    // Every probe disabled: no trace.
    for (int p = 0; p < 3; ++p)
        run->GetProbeResult(p)->SetEnabled(0);
    for (int k = 0; k < 3; ++k)
        run->GetOverlay(k)->GetProbeResult(0)->SetEnabled(0);
    view.OnUpdate(kHintRedraw, DWORD(0));
    EXPECT_FALSE(view.HasProbeSeries());
}

// The program-wide fast-line switch (the options' "UseFastLineSeries")
// picks the series class of every trace the view builds after it is set.
TEST(GraphViewTraces, TheFastLineSwitchPicksTheTraceSeriesClass)
{
    CScopedStringTable texts({{156, "Probe %ld"}});
    for (const BOOL fast : {TRUE, FALSE}) {
        SCOPED_TRACE(fast);
        CGProbeResult::SetUseFastLineSeries(fast);
        CViewSetUp s(kFamilyOven);
        s.MakeDrawnTwoProbeRun();
        auto* trace = s.ProfileElement<CGProbeResult>("Probe 1");
        ASSERT_NE(trace, nullptr);
        CTSeries series;
        ASSERT_TRUE(trace->GetSeries(series));
        EXPECT_EQ(series.GetSeriesClass(), fast ? scFastLine : scLine);
    }
}

// A multi-logger set: the base run's traces carry logger tag [1], a member
// overlay's [2] (by its overlay index + 2, hidden overlays counted), before
// the probe number; an overlay outside the set is numbered among the
// overlays outside it, and keeps its own number once the set is gone. The
// loggers of a live session are tagged so while the readings arrive, before
// the session's end makes them a downloaded-style set.
TEST(GraphViewTraces, MultiLoggerTagsBeforeTheProbeNumber)
{
    struct Way {
        const char* kind;
        void (*mark)(CVekfile&, int);
    };
    const Way ways[] = {
        {"downloaded set", [](CVekfile& r, int on) { r.m_bMultiLogger = on; }},
        {"live session", [](CVekfile& r, int on) { r.SetLiveGroupMember(on); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.kind);
        CScopedStringTable texts({{156, "Probe %ld"}, {1569, "Run"}});
        CViewSetUp s(kFamilyOven);
        CVekfile* run = s.SetRun(2, 100);
        way.mark(*run, 1);
        for (int k = 0; k < 3; ++k)
            run->AddOverlay(MakeSampleRun(1, 100, [](int, int i) { return 20.0 + i; }, false).release());
        way.mark(*run->GetOverlay(0), 1);
        way.mark(*run->GetOverlay(2), 1);
        run->AddOverlay(MakeSampleRun(1, 100, [](int, int i) { return 20.0 + i; }, false).release());
        run->SetOverlayVisible(1, 0);
        run->GetProbeResult(1)->SetLabel("Board edge");
        CGraphView& view = s.Make();
        view.OnUpdate(kHintRedraw, DWORD(0));
        struct Case {
            const char* element;
            const char* title;
        };
        for (const Case& c : std::vector<Case>{{"Probe 1", "[1] #1"},
                                               {"Probe 2", "[1] #2 Board edge"},
                                               {"Probe 1_Overlay00", "[2] #1"},
                                               {"Probe 1_Overlay02", "[4] #1"},
                                               {"Probe 1_Overlay03", "(Run 2) #1"}}) {
            SCOPED_TRACE(c.element);
            auto* trace = dynamic_cast<CGProbeResult*>(view.FindElement(view.GetProfileChart(), c.element));
            ASSERT_NE(trace, nullptr);
            EXPECT_EQ(trace->GetTitle(), c.title);
        }
        EXPECT_EQ(view.FindElement(view.GetProfileChart(), "Probe 1_Overlay01"), nullptr);
        way.mark(*run, 0);
        way.mark(*run->GetOverlay(0), 0);
        view.OnUpdate(kHintRedraw, DWORD(0));
        auto* alone = dynamic_cast<CGProbeResult*>(view.FindElement(view.GetProfileChart(), "Probe 1"));
        ASSERT_NE(alone, nullptr);
        EXPECT_EQ(alone->GetTitle(), "#1");
        auto* other = dynamic_cast<CGProbeResult*>(view.FindElement(view.GetProfileChart(), "Probe 1_Overlay00"));
        ASSERT_NE(other, nullptr);
        EXPECT_EQ(other->GetTitle(), "(Run 1) #1");
        auto* last = dynamic_cast<CGProbeResult*>(view.FindElement(view.GetProfileChart(), "Probe 1_Overlay03"));
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->GetTitle(), "(Run 4) #1");
    }
}

// With coloured overlay borders an overlay keeps its probe colours and is
// outlined in the colour of the run number its title gives it; a logger of
// a set has no outline.
TEST(GraphViewTraces, AnOverlaysOutlineIsTheColourOfTheRunItsTitleNumbers)
{
    CScopedStringTable texts({{156, "Probe %ld"}, {1569, "Run"}});
    CViewSetUp s(kFamilyOven);
    s.options->GetGraphOptions().DrawColoredBorderForOverlayTraces = 1;
    CVekfile* run = s.SetRun(1, 100);
    run->m_bMultiLogger = 1;
    for (int k = 0; k < 4; ++k)
        run->AddOverlay(MakeSampleRun(1, 100, [](int, int i) { return 20.0 + i; }, false).release());
    run->GetOverlay(0)->m_bMultiLogger = 1;
    run->GetOverlay(2)->m_bMultiLogger = 1;
    CGraphView& view = s.Make();
    const CProbeColors& colours = view.GetProbeColors();
    ASSERT_NE(colours.GetOverlayOutlineColour(1), colours.GetOverlayOutlineColour(3));
    const COLORREF none = static_cast<COLORREF>(-1);
    struct Case {
        bool set;
        const char* element;
        const char* title;
        COLORREF outline;
    };
    for (const Case& c : std::vector<Case>{{true, "Probe 1_Overlay00", "[2] #1", none},
                                           {true, "Probe 1_Overlay01", "(Run 1) #1", colours.GetOverlayOutlineColour(0)},
                                           {true, "Probe 1_Overlay03", "(Run 2) #1", colours.GetOverlayOutlineColour(1)},
                                           {false, "Probe 1_Overlay00", "(Run 1) #1", colours.GetOverlayOutlineColour(0)},
                                           {false, "Probe 1_Overlay03", "(Run 4) #1", colours.GetOverlayOutlineColour(3)}}) {
        SCOPED_TRACE(std::string(c.element) + (c.set ? " in a set" : ""));
        run->m_bMultiLogger = c.set ? 1 : 0;
        run->GetOverlay(0)->m_bMultiLogger = c.set ? 1 : 0;
        run->GetOverlay(2)->m_bMultiLogger = c.set ? 1 : 0;
        view.OnUpdate(kHintRedraw, DWORD(0));
        auto* trace = dynamic_cast<CGProbeResult*>(view.FindElement(view.GetProfileChart(), c.element));
        ASSERT_NE(trace, nullptr);
        EXPECT_EQ(trace->GetTitle(), c.title);
        EXPECT_EQ(trace->GetOutlineColour(), c.outline);
    }
}

// A rate-of-change trace names the probe it is taken from after its own
// number (with the run's logger tag or the overlay's prefix before it and
// its label after); one without a source is named by its number alone; a
// missing link word is "(1d)".
TEST(GraphViewTraces, RateOfChangeTracesNameTheirSourceProbe)
{
    auto addRate = [](CVekfile& owner, int number, int source, const char* label) {
        auto* rate = new CDerivedProbeResult(number);
        rate->CopyData(owner.GetProbeResult(0));
        rate->SetProbeNumber(number);
        rate->SetMeasurementType(4);
        if (source >= 0)
            rate->AddSourceProbe(source, CDerivedProbeResult::listA);
        rate->SetLabel(label);
        return owner.AddProbeResult(rate);
    };
    struct Case {
        const char* linkWord;
        bool multiLogger;
        const char* base;
        const char* unlinked;
        const char* overlay;
    };
    const Case cases[] = {
        {"derived from", false, "#3 derived from #2 Rate", "#4", "(Run 1) #3 derived from #1"},
        {nullptr, true, "[1] #3 (1d) #2 Rate", "[1] #4", "[2] #3 (1d) #1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        CStringTable::Texts strings = {{156, "Probe %ld"}, {1569, "Run"}};
        if (c.linkWord != nullptr)
            strings[24084] = c.linkWord;
        CScopedStringTable texts(strings);
        CViewSetUp s(kFamilyOven);
        CVekfile* run = s.SetRun(2, 100);
        ASSERT_EQ(addRate(*run, 3, 1, "Rate"), 2);
        ASSERT_EQ(addRate(*run, 4, -1, ""), 3);
        run->AddOverlay(MakeSampleRun(2, 100, [](int, int i) { return 20.0 + i; }, false).release());
        addRate(*run->GetOverlay(0), 3, 0, "");
        run->m_bMultiLogger = c.multiLogger ? 1 : 0;
        run->GetOverlay(0)->m_bMultiLogger = c.multiLogger ? 1 : 0;
        s.options->GetGraphOptions().RightAxisSensorType = 4;
        CGraphView& view = s.Make();
        view.OnUpdate(kHintRedraw, DWORD(0));
        auto title = [&view](const char* element) {
            auto* trace = dynamic_cast<CGProbeResult*>(view.FindElement(view.GetProfileChart(), element));
            return trace != nullptr ? trace->GetTitle() : std::string("(none)");
        };
        EXPECT_EQ(title("Probe 3"), c.base);
        EXPECT_EQ(title("Probe 4"), c.unlinked);
        EXPECT_EQ(title("Probe 3_Overlay00"), c.overlay);
    }
}

// While the animation window is shown the rebuilt chart carries its
// virtual probe after the other traces and a line at the animation's time;
// closing the animation takes both away.
TEST(GraphViewTraces, AnimationVirtualProbeAndItsTimeLine)
{
    CScopedStringTable texts({{156, "Probe %ld"}, {1081, "Virtual probe"}});
    CViewSetUp s(kFamilyReflow);
    CVekfile* run = s.SetRun(3, 100);
    s.animatedRun = run;
    s.animatedProbe = 1;
    s.animationTime = 42000;
    CGraphView& view = s.Make();
    QWidget animation(&view);
    animation.resize(120, 100);
    view.SetAnimationWindow(&animation);
    view.OnUpdate(kHintRedraw, DWORD(0));
    CGraph* chart = view.GetProfileChart();
    EXPECT_EQ(view.FindElement(chart, "AnimationVirtualProbe"), nullptr);
    view.OnUpdate(kHintAnimationWindow, DWORD(0));
    ASSERT_TRUE(view.IsAnimationShown());
    view.OnUpdate(kHintSelectedNodeChanged, DWORD(0));
    auto* virtualProbe = dynamic_cast<CGProbeResult*>(view.FindElement(chart, "AnimationVirtualProbe"));
    ASSERT_NE(virtualProbe, nullptr);
    EXPECT_EQ(virtualProbe->GetProbeIndex(), 1);
    EXPECT_EQ(virtualProbe->GetTitle(), "Virtual probe");
    EXPECT_EQ(virtualProbe->GetColour(), view.GetProbeColors().GetProbeColour(3, -1)) << "the colour after the three traces";
    auto* lines = dynamic_cast<CGColouredLine*>(view.FindElement(chart, "ColouredLines"));
    ASSERT_NE(lines, nullptr);
    BOOL active = FALSE;
    double value = 0;
    std::string label;
    lines->GetActive(1, active);
    lines->GetValue(1, value);
    lines->GetLabel(1, label);
    EXPECT_TRUE(active);
    EXPECT_DOUBLE_EQ(value, 42000.0);
    EXPECT_EQ(label.rfind(s.formatter.FormatTime(CMilliseconds(42000)), 0), 0u);

    view.OnUpdate(kHintPredictionLeft, DWORD(0));
    EXPECT_FALSE(view.IsAnimationShown());
    EXPECT_EQ(view.FindElement(chart, "AnimationVirtualProbe"), nullptr);
    lines->GetActive(1, active);
    EXPECT_FALSE(active);
}

// The prediction's target profile: a wide black initial profile, never
// editable.
TEST(GraphViewTraces, PredictionTargetProfile)
{
    CViewSetUp s(kFamilyReflow);
    s.SetRun(2, 100);
    CToleranceCurve target;
    s.predictionTarget = &target;
    s.curveEditing = true;
    CGraphView& view = s.Make();
    view.OnUpdate(kHintRedraw, DWORD(0));
    auto* element = dynamic_cast<CGToleranceCurve*>(view.FindElement(view.GetProfileChart(), "PredictionTargetProfile"));
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->GetLineWidth(), 5);
    EXPECT_EQ(element->GetInitialProfileColour(), 0u);
    EXPECT_FALSE(element->GetInnerVisible());
    EXPECT_FALSE(element->IsEditable());
    s.predictionTarget = nullptr;
    view.OnUpdate(kHintRedraw, DWORD(0));
    EXPECT_EQ(view.FindElement(view.GetProfileChart(), "PredictionTargetProfile"), nullptr);
}

// The prediction's entry shown: every probe of the predicted run gets a
// trace of its own over the run, titled as the board's profile and shaded
// as the first overlay; another entry shows none.
TEST(GraphViewTraces, PredictedRunProfiles)
{
    CScopedStringTable texts({{156, "Probe %ld"}, {1184, "Board profile"}});
    CViewSetUp s(kFamilyReflow);
    s.SetRun(2, 100);
    std::unique_ptr<CVekfile> predicted = MakeSampleRun(2, 100, [](int p, int i) { return 25.0 + i + p; }, false);
    predicted->GetProbeResult(1)->SetLabel("Corner");
    s.predictedRun = predicted.get();
    CGraphView& view = s.Make();
    view.OnUpdate(kHintRedraw, DWORD(0));
    CGraph* chart = view.GetProfileChart();
    struct Case {
        const char* name;
        const char* title;
        int probe;
    };
    for (const Case& c : {Case{"Probe 1_Profile", "(Board profile 1) #1", 0}, Case{"Probe 2_Profile", "Board profile #2", 1}}) {
        SCOPED_TRACE(c.name);
        auto* trace = dynamic_cast<CGProbeResult*>(view.FindElement(chart, c.name));
        ASSERT_NE(trace, nullptr);
        EXPECT_EQ(trace->GetTitle(), c.title);
        EXPECT_EQ(trace->GetProbeIndex(), c.probe);
        EXPECT_EQ(trace->GetColour(), view.GetProbeColors().GetProbeColour(c.probe, 1));
    }
    s.predictedRun = nullptr;
    view.OnUpdate(kHintRedraw, DWORD(0));
    EXPECT_EQ(view.FindElement(chart, "Probe 1_Profile"), nullptr);
}

// A wave-solder run over a carrier oven shows probes 1 to 3 only.
TEST(GraphViewTraces, WaveSolderCarrierProbes)
{
    CScopedStringTable texts({{156, "Probe %ld"}});
    CViewSetUp s(kFamilyReflow);
    CVekfile* run = s.SetRun(5, 100);
    run->SetRunType(2);
    ASSERT_NE(run->GetOven(), nullptr);
    run->GetOven()->SetOvenTypeCode(3);
    s.options->GetGraphOptions().ShowWaveSolderCarrierProbes = 0;
    CGraphView& view = s.Make();
    view.OnUpdate(kHintRedraw, DWORD(0));
    for (int p = 0; p < 5; ++p) {
        CGraphPlugin* trace = view.FindElement(view.GetProfileChart(), ("Probe " + std::to_string(p + 1)).c_str());
        ASSERT_NE(trace, nullptr);
        EXPECT_EQ(trace->IsVisible() != 0, p < 3) << p;
    }
}

// Value callbacks, legend texts and the chart editor on Alt and the right
// button.
TEST(GraphViewCallbacks, ValuesLegendTextsAndTheChartEditor)
{
    CViewSetUp s(kFamilyOven);
    CGraphView& view = s.Make();
    double value = 100.0;
    view.OnTemperatureValueEvent({1, &value});
    EXPECT_DOUBLE_EQ(value, 100.0) << "Celsius shown";
    s.formatter.SetTemperatureUnit(1);
    view.OnTemperatureValueEvent({1, &value});
    EXPECT_DOUBLE_EQ(value, 212.0) << "absolute";
    value = 10.0;
    view.OnTemperatureDifferenceValueEvent({1, &value});
    EXPECT_DOUBLE_EQ(value, 18.0) << "a difference";

    QFont font;
    font.setPixelSize(12);
    const QFontMetrics metrics(font);
    EXPECT_EQ(CGraphView::FitLegendText(metrics, 20, "ABCDEFGHI"), "ABC") << "9 characters that do not fit";
    EXPECT_EQ(CGraphView::FitLegendText(metrics, 2000, "#1 label"), "#1 label");

    // Alt and the right button on any of the charts: its editor.
    std::vector<CGraph*> edited;
    view.SetChartEditorRunner([&edited](CGraph* chart) { edited.push_back(chart); });
    EXPECT_EQ(view.OnChartMouseUp(view.GetProfileChart(), 2, 2, 10, 10), 2);
    for (CGraph* chart : {view.Get3DChart(), view.GetThermoChart(), view.GetTrendChart()})
        chart->ChartMouseUp(2, 2, 10, 10);
    const std::vector<CGraph*> charts = {view.GetProfileChart(), view.Get3DChart(), view.GetThermoChart(),
                                         view.GetTrendChart()};
    EXPECT_EQ(edited, charts);
}

// Records the bottom axis' labels as the chart finally writes them (it asks
// its plug-ins in turn; attached last, this one sees the others' texts).
class CBottomLabelRecorder : public CGraphPlugin
{
public:
    std::vector<std::string> labels;
    int DoOnGetAxisLabel(CGraph*, long axis, long, long, std::string* text) override
    {
        if (axis == atBottom && text)
            labels.push_back(*text);
        return 0;
    }
};

// The time axis reads in the time unit chosen in the options, each label
// once, while the oven bar under it keeps its distances in centimetres.
TEST(GraphViewCallbacks, TimeAxisLabelsInTheChosenTimeUnit)
{
    struct Case {
        int timeFormat;
        const char* firstAfterZero;
    };
    for (const Case& c : {Case{1, "60.00"}, Case{2, "01:00.00"}, Case{3, "00:01:00"}, Case{4, "1.00"}}) {
        SCOPED_TRACE(c.timeFormat);
        CViewSetUp s(kFamilyOven);
        s.formatter.SetTimeUnit(c.timeFormat);
        s.formatter.SetLengthUnit(1);
        s.SetRun(4, 600);
        CGraphView& view = s.Make(900, 600);
        view.OnUpdate(kHintRedraw, DWORD(0));
        CGraph* chart = view.GetProfileChart();
        ASSERT_NE(view.FindElement(chart, "OvenBar"), nullptr);
        CBottomLabelRecorder recorder;
        ASSERT_TRUE(chart->AttachPlugin(&recorder));
        chart->GetPicture();
        chart->DetachPlugin(&recorder);
        ASSERT_GE(recorder.labels.size(), 3u);
        std::vector<std::string> sorted = recorder.labels;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "each label once";
        EXPECT_NE(std::find(recorder.labels.begin(), recorder.labels.end(), c.firstAfterZero), recorder.labels.end())
            << ::testing::PrintToString(recorder.labels);
    }
}

// Under a comma-decimal desktop the numbers the graph shows carry the comma:
// the temperature axis's own labels (the deviation graph's too), the oven
// bar's distance ruler and the mouse position read-out; under a
// point-decimal one they keep the point.
TEST(GraphViewCallbacks, NumbersOnTheGraphTakeTheUsersDecimalSeparator)
{
    for (const char separator : {'.', ','}) {
        SCOPED_TRACE(separator);
        CViewSetUp s(kFamilyReflow);
        CFakeAppServices services;
        services.unitsFormatter = &s.formatter;
        CLocaleSettings locale;
        locale.decimalSeparator = separator;
        locale.thousandsSeparator = separator == ',' ? '.' : ',';
        s.formatter.LoadLocaleSettings(locale);
        s.formatter.SetLengthUnit(2);   // metres, shown with two decimals
        s.SetRun(4, 600);
        CGraphView& view = s.Make(900, 600);
        view.OnUpdate(kHintRedraw, DWORD(0));
        CGraph* chart = view.GetProfileChart();
        const auto withSeparator = [separator](std::string text) {
            std::replace(text.begin(), text.end(), '.', separator);
            return text;
        };
        EXPECT_EQ(chart->GetAxis(atLeft).FormatValue(23.5), withSeparator("23.5"));
        ASSERT_NE(view.GetDeviationGraph(), nullptr);
        EXPECT_EQ(view.GetDeviationGraph()->GetAxis(atLeft).FormatValue(23.5), withSeparator("23.5"));

        auto* bar = dynamic_cast<CGFloatingBar*>(view.FindElement(chart, "OvenBar"));
        ASSERT_NE(bar, nullptr);
        BOOL show = FALSE;
        std::string format;
        AxisLabelHandler label;
        bar->GetScaleLabels(show, format, label);
        ASSERT_TRUE(label);
        std::string ruler;
        SAxisLabelRequest request;
        request.plugin = bar;
        request.run = s.run.get();
        request.value = 1.25;
        request.text = &ruler;
        EXPECT_GT(label(request), 0);
        EXPECT_EQ(ruler, withSeparator("1.25"));

        const std::string readout = view.FormatMousePosition(60000.0, 123.45, 0.0);
        EXPECT_NE(readout.find(withSeparator("123.45")), std::string::npos) << readout;
    }
}

// The hover label names the trace nearest the mouse within 3 % of the
// left axis's span, the first of two equally near; it sits 10 pixels right
// of the mouse, one at a time, and goes when the hover is withdrawn.
TEST(GraphViewCallbacks, HoverLabelNamesTheNearestTrace)
{
    CViewSetUp s(kFamilyOven);
    // Probes 1 and 2 read alike, probe 3 a hundred degrees above them.
    s.run = MakeSampleRun(3, 200, [](int p, int i) { return (p == 2 ? 200.0 : 100.0) + i * 0.1; }, true);
    s.run->UpdateFullZoom(0, 0, true, true);
    s.run->SetUserZoom(s.run->GetFullZoom());
    s.run->SetZoomMode(0);
    CGraphView& view = s.Make(1000, 600);
    view.OnUpdate(kHintRedraw, DWORD(0));
    CGraph* chart = view.GetProfileChart();
    ASSERT_TRUE(view.IsProfileChartVisible());
    const double span = chart->GetAxisScalesMax(atLeft) - chart->GetAxisScalesMin(atLeft);
    ASSERT_GT(span, 0.0);
    const double time = 100000.0;   // sample 100: probes 1 and 2 at 110, probe 3 at 210
    auto titleOf = [&](int probe) {
        auto* trace = dynamic_cast<CGProbeResult*>(view.FindElement(chart, ("Probe " + std::to_string(probe)).c_str()));
        CTSeries series;
        return trace != nullptr && trace->GetSeries(series) ? series.GetTitle() : std::string("?");
    };
    ASSERT_NE(titleOf(1), titleOf(3));
    struct Case {
        double value;
        int probe;   // 0: no label
    } cases[] = {
        {110.0, 1},                 // probes 1 and 2 equally near: the first
        {110.0 - 0.02 * span, 1},
        {210.0 + 0.02 * span, 3},
        {210.0 + 0.04 * span, 0},   // beyond 3 % of the span
        {160.0, 0},                 // halfway between
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(view.FindHoverTraceTitle(time, c.value, 0.0), c.probe == 0 ? std::string() : titleOf(c.probe));
    }

    view.ShowProbeHoverLabel(time, 210.0, 0.0, 300, 120);
    QWidget* label = view.GetProbeHoverLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->parentWidget(), chart);
    EXPECT_EQ(label->pos(), QPoint(310, 120));
    view.ShowProbeHoverLabel(time, 110.0, 0.0, 50, 50);
    EXPECT_EQ(view.GetProbeHoverLabel(), label) << "one label at a time";
    view.HideProbeHoverLabel();
    EXPECT_EQ(view.GetProbeHoverLabel(), nullptr);
    view.ShowProbeHoverLabel(time, 160.0, 0.0, 50, 50);
    EXPECT_EQ(view.GetProbeHoverLabel(), nullptr) << "no trace near: no label";
}

// The status read-out: the time in the user's unit or as a time of day,
// the left axis's value with two decimals; the first report outside the
// chart clears it, later ones leave it.
TEST(GraphViewCallbacks, MouseReadOutInTheStatusBar)
{
    CScopedStringTable texts({{475, "Time"}, {33145, "time of day"}, {33171, "C"}});
    CViewSetUp s(kFamilyOven);
    s.SetRun(3, 300);
    std::vector<std::string> shown;
    CGraphView& view = s.Make(1000, 600, false);
    SGraphViewContext context = s.Context();
    context.showStatusText = [&shown](const std::string& text) { shown.push_back(text); };
    view.SetContext(context);
    view.Create("Graph");
    view.OnUpdate(kHintRedraw, DWORD(0));
    view.GetProfileChart()->GetAxis(atLeft).SetTitle("Temperature");
    s.formatter.SetTimeUnit(1);

    view.ShowMousePosition(120000.0, 150.0, 0.0, 1);
    EXPECT_EQ(shown.size(), 0u) << "nothing while the view is hidden";
    view.show();
    view.ShowMousePosition(120000.0, 150.0, 0.0, 1);
    ASSERT_EQ(shown.size(), 1u);
    const std::string elapsed = "Time (" + s.formatter.GetTimeUnitName(false, 0, false) + ") "
                                + s.formatter.FormatTime(120000) + "   Temperature 150.00 "
                                + s.formatter.GetTemperatureUnitText();
    EXPECT_EQ(shown[0], elapsed) << "the unit after the value where the axis's title does not name it";
    EXPECT_EQ(s.formatter.FormatTime(120000).find("120000"), std::string::npos) << "seconds, not milliseconds";

    s.formatter.SetTimeOfDayFormat(true);
    view.ShowMousePosition(120000.0, 150.0, 0.0, 1);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].rfind("Time (time of day) ", 0), 0u) << shown[1];

    view.ShowMousePosition(0.0, 0.0, 0.0, 0);
    view.ShowMousePosition(0.0, 0.0, 0.0, 0);
    ASSERT_EQ(shown.size(), 3u) << "cleared once";
    EXPECT_EQ(shown[2], "");
}

// The thermo graph's colour key is placed by the view, as the probe key is:
// the rectangle the chart offers goes through the view's placement.
TEST(GraphViewLayout, TheThermoGraphsKeyIsPlacedByTheView)
{
    CViewSetUp s(kFamilyOven);
    s.SetRun(3, 300);
    CGraphView& view = s.Make(1000, 600);
    view.OnUpdate(kHintRedraw, DWORD(0));
    view.SetDisplayMode(6);
    view.OnUpdate(kHintGraphModeChanged, DWORD(0));
    CGraph* chart = view.GetThermoChart();
    auto* thermo = dynamic_cast<CGThermoGraph*>(CGraphView::FindPluginByType(chart, "CGThermoGraph"));
    ASSERT_NE(thermo, nullptr);
    long left = 700, top = 40, right = 960, bottom = 500;
    thermo->DoOnGetLegendRect(chart, &left, &top, &right, &bottom);
    EXPECT_EQ(view.GetLegendRect().left, 700);
    EXPECT_EQ(view.GetLegendRect().right, 960);
    EXPECT_EQ(view.GetLegendRect().top, top) << "the view's placement is the key's";
}

// The thermo graph reads out too: with the mouse over it the status bar
// shows the time and the thermo graph's temperature at the point.
TEST(GraphViewCallbacks, TheThermoGraphReadsOutInTheStatusBar)
{
    CScopedStringTable texts({{475, "Time"}});
    CViewSetUp s(kFamilyOven);
    s.SetRun(3, 300);
    std::vector<std::string> shown;
    CGraphView& view = s.Make(1000, 600, false);
    SGraphViewContext context = s.Context();
    context.showStatusText = [&shown](const std::string& text) { shown.push_back(text); };
    view.SetContext(context);
    view.Create("Graph");
    view.show();
    view.OnUpdate(kHintRedraw, DWORD(0));
    // The thermo graph chosen: built and shown, it reads out (the chart
    // hidden does not).
    view.SetDisplayMode(6);
    view.OnUpdate(kHintGraphModeChanged, DWORD(0));
    CGraph* chart = view.GetThermoChart();
    ASSERT_NE(CGraphView::FindPluginByType(chart, "CGThermoGraph"), nullptr);
    chart->GetPicture();
    chart->GetAxis(atLeft).SetTitle("Distance");
    auto* readout = dynamic_cast<CGMousePosition*>(view.FindElement(chart, "ThermoMousePosition"));
    ASSERT_NE(readout, nullptr);
    const CRect plot = chart->GetPlotRect();
    chart->ChartMouseMove(0, (plot.left + plot.right) / 2, (plot.top + plot.bottom) / 2);
    readout->DoOnTimer(chart);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].rfind("Time (" + s.formatter.GetTimeUnitName(false, 0, false) + ") ", 0), 0u) << shown[0];
    EXPECT_NE(shown[0].find("   Distance "), std::string::npos) << shown[0];
    EXPECT_NE(shown[0].find(" " + s.formatter.GetTemperatureUnitText()), std::string::npos) << shown[0];
}

// The chart shown reads out the mouse position, a hidden one does not: a
// run closed switches the read-outs off, the next run shown switches its
// chart's on again (here the thermo graph's), and a change of display hands
// the read-out to the chart shown.
TEST(GraphViewCallbacks, TheChartShownReadsOutTheMouse)
{
    CViewSetUp s(kFamilyOven);
    s.SetRun(3, 100);
    CGraphView& view = s.Make();
    view.OnUpdate(kHintRedraw, DWORD(0));
    auto* profile = dynamic_cast<CGMousePosition*>(view.FindElement(view.GetProfileChart(), "2DMousePosition"));
    auto* thermo = dynamic_cast<CGMousePosition*>(view.FindElement(view.GetThermoChart(), "ThermoMousePosition"));
    ASSERT_NE(profile, nullptr);
    ASSERT_NE(thermo, nullptr);
    EXPECT_TRUE(profile->IsEnabled());
    view.SetDisplayMode(6);
    view.OnUpdate(kHintGraphModeChanged, DWORD(0));
    ASSERT_FALSE(view.GetThermoChart()->isHidden());
    EXPECT_TRUE(thermo->IsEnabled());
    EXPECT_FALSE(profile->IsEnabled());
    view.OnUpdate(kHintClosing, DWORD(0));
    EXPECT_FALSE(thermo->IsEnabled());
    s.SetRun(3, 100);
    view.OnUpdate(kHintRedraw, DWORD(0));
    ASSERT_EQ(view.GetDisplayMode(), 6);
    EXPECT_TRUE(thermo->IsEnabled()) << "the thermo graph of the next run reads out";
    view.SetDisplayMode(0);
    view.OnUpdate(kHintGraphModeChanged, DWORD(0));
    EXPECT_TRUE(profile->IsEnabled());
    EXPECT_FALSE(thermo->IsEnabled());
}

// The time axes are titled by the unit their labels are in: the short unit
// of a count ("s"), the picture of a clock form, the words for times of day
// on the profile while they are shown; the 3-D chart's stays elapsed.
TEST(GraphViewCallbacks, TimeAxisTitlesNameTheUnitOfTheirLabels)
{
    CScopedStringTable texts{CStringTable::Texts{{152, "Time (%s)"}, {33123, "s"}, {33127, "ss.ss"},
                                                 {33128, "mm:ss.ss"}, {33145, "time of day"}}};
    const struct
    {
        int format;
        bool timeOfDay;
        const char* profile;
        const char* chart3D;
    } cases[] = {
        {1, false, "Time (s)", "Time (s)"},
        {2, false, "Time (mm:ss.ss)", "Time (mm:ss.ss)"},
        {1, true, "Time (time of day)", "Time (s)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.profile);
        CViewSetUp s(kFamilyOven);
        s.formatter.SetTimeUnit(c.format);
        s.formatter.SetTimeOfDayFormat(c.timeOfDay);
        s.SetRun(3, 300);
        CGraphView& view = s.Make();
        view.OnUpdate(kHintRedraw, DWORD(0));
        ASSERT_EQ(view.Build3DChart(), 1);
        auto title = [](CGraph* chart) {
            auto* axes = dynamic_cast<CGAxes*>(CGraphView::FindPluginByType(chart, "CGAxes"));
            return axes != nullptr ? axes->GetAxisTitle(atBottom) : std::string("no axes");
        };
        EXPECT_EQ(title(view.GetProfileChart()), c.profile);
        EXPECT_EQ(title(view.Get3DChart()), c.chart3D);
    }
}

// With a time-of-day display the profile's time axis reads clock times of
// the run (elapsed times otherwise); the 3-D chart's stays elapsed.
TEST(GraphViewCallbacks, TimeAxisLabelsReadTheRunsClockTimes)
{
    CViewSetUp s(kFamilyOven);
    CVekfile* run = s.SetRun(3, 300);
    run->SetStartDateTime(COleDateTime(2026, 3, 4, 10, 0, 0));
    CGraphView& view = s.Make();
    view.OnUpdate(kHintRedraw, DWORD(0));
    ASSERT_EQ(view.Build3DChart(), 1);
    auto label = [](CGraph* chart) {
        auto* axes = dynamic_cast<CGAxes*>(CGraphView::FindPluginByType(chart, "CGAxes"));
        std::string text = "120000";
        if (axes != nullptr && axes->GetAxisLabelCallback(atBottom) != nullptr)
            (*axes->GetAxisLabelCallback(atBottom))(SAxisLabelRequest{axes, nullptr, nullptr, atBottom, 0, 0, 120000.0, &text, 1});
        return text;
    };
    EXPECT_EQ(label(view.GetProfileChart()), s.formatter.FormatTime(120000));
    s.formatter.SetTimeOfDayFormat(true);
    const std::string clock = s.formatter.FormatRunTime(run->GetStartDateTime(), run->GetFirstStartTime().GetMilliseconds(),
                                                        run->GetRunDuration().GetMilliseconds(), 120000, false, 0);
    EXPECT_NE(clock, s.formatter.FormatTime(120000));
    EXPECT_EQ(label(view.GetProfileChart()), clock);
    EXPECT_EQ(label(view.Get3DChart()), s.formatter.FormatTime(120000));
    // The turned surface's labels keep wider gaps than the flat charts'.
    struct Gaps {
        CGraph* chart;
        int vertical;
        int horizontal;
    };
    for (const Gaps& c : {Gaps{view.Get3DChart(), 20, 30}, Gaps{view.GetProfileChart(), 10, 10}}) {
        auto* axes = dynamic_cast<CGAxes*>(CGraphView::FindPluginByType(c.chart, "CGAxes"));
        ASSERT_NE(axes, nullptr);
        ASSERT_NE(axes->GetAxisLabeller(), nullptr);
        EXPECT_EQ(axes->GetAxisLabeller()->m_verticalWideGap, c.vertical);
        EXPECT_EQ(axes->GetAxisLabeller()->m_horizontalWideGap, c.horizontal);
    }
}

// The context menu: none in the empty displays; one command per saved zoom.
TEST(GraphViewMenu, EmptyDisplaysAndSavedZooms)
{
    CViewSetUp s(kFamilyOven);
    CVekfile* run = s.SetRun(2, 100);
    CGraphView& view = s.Make();
    SGraphViewContext context = s.Context();
    UINT asked = 0;
    context.loadMenu = [&asked](UINT resource) {
        asked = resource;
        SGraphMenuItem saved;
        saved.text = "Saved zooms";
        saved.popup = true;
        for (UINT id = 32845; id <= 32854; ++id)
            saved.items.push_back({id, "zoom"});
        std::vector<SGraphMenuItem> items = {{32835, "Options"}, saved, {32856, "More"}, {32871, "Oven"}, {32924, "x"}};
        return items;
    };
    view.SetContext(context);
    SGraphMenu menu;
    for (int mode : {3, 4, 5}) {
        view.SetDisplayMode(mode);
        EXPECT_FALSE(view.BuildContextMenu(menu)) << mode;
    }
    view.SetDisplayMode(0);
    for (int k = 0; k < 3; ++k)
        run->AddSavedZoom(CZoom(CMilliseconds(0), CMilliseconds(1000 * (k + 1)), 0, 100));
    ASSERT_TRUE(view.BuildContextMenu(menu));
    EXPECT_EQ(asked, 3016u) << "the oven family's menu";
    for (UINT id = 32845; id <= 32847; ++id)
        EXPECT_NE(menu.Find(id), nullptr) << id;
    EXPECT_EQ(menu.Find(32848), nullptr);
    EXPECT_EQ(menu.Find(32856), nullptr);
    EXPECT_EQ(menu.Find(32924), nullptr);
}

// The zone lengths can be adjusted only where the oven has zones inside it:
// an oven of its entry and exit alone leaves the command grey.
TEST(GraphViewMenu, ZoneLengthsNeedZonesInsideTheOven)
{
    CViewSetUp s(kFamilyOven);
    CVekfile* run = s.SetRun(2, 100);
    CGraphView& view = s.Make();
    SGraphViewContext context = s.Context();
    context.loadMenu = [](UINT) { return std::vector<SGraphMenuItem>{{32835, "Options"}, {32871, "Zone lengths"}}; };
    view.SetContext(context);
    COven* oven = run->GetOven();
    ASSERT_NE(oven, nullptr);
    ASSERT_GT(oven->GetZoneCount(0, 1), 0);
    SGraphMenu menu;
    ASSERT_TRUE(view.BuildContextMenu(menu));
    ASSERT_NE(menu.Find(32871), nullptr);
    EXPECT_TRUE(menu.Find(32871)->enabled);
    // Only the entry and the exit are left.
    oven->RemoveZones(1);
    ASSERT_EQ(oven->GetZoneCount(0, 1), 0);
    SGraphMenu bare;
    ASSERT_TRUE(view.BuildContextMenu(bare));
    ASSERT_NE(bare.Find(32871), nullptr);
    EXPECT_FALSE(bare.Find(32871)->enabled);
}

// A memo that asks for its end point's value shows the time and the value
// in the display unit on a second line of its box; the others show their
// text alone.
TEST(GraphViewMenu, AMemoShowsItsEndPointsValueWhenItAsks)
{
    CViewSetUp s(kFamilyOven);
    CVekfile* run = s.SetRun(2, 100);
    for (const int showValue : {0, 1}) {
        CMemo memo;
        memo.SetMemoType(0);
        memo.SetPosition(CMilliseconds(40000 + 20000 * showValue), 150.0);
        memo.SetEndPoint(CMilliseconds(30000), 100.0);
        memo.SetText("Peak here");
        memo.m_bShowValue = showValue;
        run->AddMemo(memo);
    }
    s.formatter.SetTemperatureUnit(1);
    CGraphView& view = s.Make();
    view.OnUpdate(kHintRedraw, DWORD(0));
    CGraph* chart = view.GetProfileChart();
    chart->GetPicture();
    auto* memos = dynamic_cast<CGMemos*>(view.FindElement(chart, "2DMemos"));
    ASSERT_NE(memos, nullptr);
    ASSERT_EQ(memos->ItemCount(), 2);
    const CRect plain = memos->GetItem(0)->boxRect;
    const CRect valued = memos->GetItem(1)->boxRect;
    ASSERT_GT(plain.Height(), 0);
    EXPECT_GT(valued.Height(), plain.Height() + plain.Height() / 3) << "a second line";
    EXPECT_EQ(memos->m_valueFormat, "%s @ %s " + s.formatter.GetTemperatureUnitText());
}

// A memo of the run dragged on the chart reaches the document in degrees C
// and its menu's delete acts on it, without the chart's own menu at the
// release; a slope marker likewise. A memo only given to the chart is not
// the document's.
TEST(GraphViewMenu, MemosAndSlopeMarkersOnTheChartReachTheDocument)
{
    CViewSetUp s(kFamilyOven);
    CVekfile* run = s.SetRun(2, 100);
    CMemo memo;
    memo.SetMemoType(0);
    memo.SetPosition(CMilliseconds(40000), 150.0);
    memo.SetEndPoint(CMilliseconds(30000), 100.0);
    memo.SetText("Peak here");
    run->AddMemo(memo);
    s.formatter.SetTemperatureUnit(1);
    CGraphView& view = s.Make();
    SGraphViewContext context = s.Context();
    struct SMoved
    {
        int index = -1;
        BOOL runMemo = FALSE;
        long long endTime = 0, textTime = 0;
        double endValue = 0.0, textValue = 0.0;
    } moved;
    std::vector<std::pair<UINT, int>> commands;
    std::vector<UINT> menus;
    context.moveMemo = [&moved](int index, BOOL runMemo, const CMilliseconds& endTime, double endValue,
                                const CMilliseconds& textTime, double textValue) {
        moved = {index, runMemo, endTime.GetMilliseconds(), textTime.GetMilliseconds(), endValue, textValue};
    };
    std::vector<double> marker;
    context.moveSlopeMarker = [&marker](int index, const CMilliseconds& a, double av, const CMilliseconds& b,
                                        double bv) {
        marker = {double(index), double(a.GetMilliseconds()), av, double(b.GetMilliseconds()), bv};
    };
    context.markerCommand = [&commands](UINT command, int index) { commands.emplace_back(command, index); };
    context.loadMenu = [&menus](UINT resource) {
        menus.push_back(resource);
        std::vector<SGraphMenuItem> items;
        if (resource == CGraphView::kMemoMenuResource)
            items = {{ID_EDIT_MEMO, "Edit"}, {ID_DELETE_MEMO, "Delete"}};
        else if (resource == CGraphView::kSlopeMarkerMenuResource)
            items = {{ID_DELETE_SLOPE_MARKER, "Delete"}};
        else
            items = {{32835, "Options"}};
        return items;
    };
    view.SetContext(context);
    view.OnUpdate(kHintRedraw, DWORD(0));
    CGraph* chart = view.GetProfileChart();
    chart->GetPicture();
    auto* memos = dynamic_cast<CGMemos*>(view.FindElement(chart, "2DMemos"));
    ASSERT_NE(memos, nullptr);
    ASSERT_EQ(memos->ItemCount(), 1);
    const CRect box = memos->GetItem(0)->boxRect;
    const CPoint grab((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    chart->ChartMouseDown(1, 4, grab.x, grab.y);
    chart->GetPicture();
    chart->ChartMouseMove(4, grab.x + 40, grab.y);
    chart->ChartMouseUp(1, 4, grab.x + 40, grab.y);
    EXPECT_EQ(moved.index, 0);
    EXPECT_TRUE(moved.runMemo);
    EXPECT_EQ(moved.endTime, 30000);
    EXPECT_NEAR(moved.endValue, 100.0, 1e-6) << "back in degrees C";
    EXPECT_GT(moved.textTime, 40000);
    EXPECT_NEAR(moved.textValue, 150.0, 1e-6);

    kalvix::ui::CScopedPopupMenuHandler pick([](QMenu& menu, const QPoint&) -> QAction* {
        for (QAction* action : menu.actions())
            if (action->data().toUInt() == ID_DELETE_MEMO || action->data().toUInt() == ID_DELETE_SLOPE_MARKER)
                return action;
        return nullptr;
    });
    chart->GetPicture();
    const CRect now = memos->GetItem(0)->boxRect;
    const CPoint click((now.left + now.right) / 2, (now.top + now.bottom) / 2);
    chart->ChartMouseDown(2, 0, click.x, click.y);
    chart->ChartMouseUp(2, 0, click.x, click.y);
    EXPECT_EQ(menus, std::vector<UINT>{CGraphView::kMemoMenuResource}) << "no chart menu at the release";
    EXPECT_EQ(commands, (std::vector<std::pair<UINT, int>>{{ID_DELETE_MEMO, 0}}));

    // The marker's head at 5 s, 32 °F, its tail at 1 s, 212 °F.
    const SSlopeMarkerMovedEvent dragged{nullptr, nullptr, 1, 5000, 32.0, 1000, 212.0};
    EXPECT_EQ(view.OnSlopeMarkerMoved(dragged), 1);
    EXPECT_EQ(marker, (std::vector<double>{1, 1000, 100.0, 5000, 0.0}));
    EXPECT_EQ(view.OnSlopeMarkerContextMenu(1, QPoint(10, 10)), 1);
    EXPECT_EQ(commands.back(), (std::pair<UINT, int>{ID_DELETE_SLOPE_MARKER, 1}));
    SMemoMovedEvent other;
    other.marker = 2;
    EXPECT_EQ(view.OnMemoMoved(other), 0);
}

// Zoom entries, the zoom kind in the title and the live window.
TEST(GraphViewZooms, EntriesTitlesAndTheLiveWindow)
{
    CScopedStringTable texts({{762, "Full"}, {765, "User"}});
    CViewSetUp s(kFamilyOven);
    CVekfile* run = s.SetRun(2, 100);
    // A saved zoom the run no longer has: the entry falls back to full.
    run->SetUserZoom(CZoom(CMilliseconds(0), CMilliseconds(5000), 0, 50));
    run->SetZoomMode(2);
    CGraphView& view = s.Make();
    SGraphZooms* entry = view.SelectZoomList(run, true);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->current.kind, 0);
    EXPECT_EQ(entry->current.index, -1);
    // A saved zoom past the run's: nothing.
    run->SetZoomMode(0);
    const CZoom before = run->GetUserZoom();
    view.ApplyZoom(2, nullptr, run->GetSavedZoomCount());
    EXPECT_TRUE(run->GetUserZoom() == before);

    CGraph* chart = view.GetProfileChart();
    chart->SetTitleText(0, "Run [ Full ]");
    view.UpdateZoomTitle(chart, 3, -1);
    EXPECT_EQ(chart->GetTitleText(0), "Run [ User ]\r\n") << "replaced, not appended";
    chart->SetTitleText(0, "[Lot] Run");
    view.UpdateZoomTitle(chart, 0, -1);
    EXPECT_EQ(chart->GetTitleText(0), "[Lot] Run [ Full ]\r\n") << "a bracket at the start stays";

    // The live window of 180 s: from 0 while the data are shorter, then
    // the last data 1 % before its end.
    CZoom live;
    CVekfile* shortRun = s.SetRun(1, 101);
    ASSERT_TRUE(view.ComputeLiveZoom(shortRun, live));
    EXPECT_EQ(live.GetStartTime().GetMilliseconds(), 0);
    EXPECT_EQ(live.GetEndTime().GetMilliseconds(), 180000);
    CVekfile* longRun = s.SetRun(1, 201);
    ASSERT_TRUE(view.ComputeLiveZoom(longRun, live));
    EXPECT_EQ(live.GetStartTime().GetMilliseconds(), 21800);
    EXPECT_EQ(live.GetEndTime().GetMilliseconds(), 201800);
}

// Zoomed in (any zoom but the full one) the view-data cursor and the run's
// view-data time move to the middle of the window and the other views hear
// of it; the full zoom leaves them, and so does a zoom whose window takes in
// all the data (an imported run's automatic zoom, unset, reaches to the end
// of time: its middle lay past the last sample, and every data page opened
// at its last row).
TEST(GraphViewZooms, AZoomBringsTheViewDataCursorToItsMiddle)
{
    struct Case
    {
        const char* name;
        int kind;
        long long from, to;
        long long cursor;
    };
    const long long endOfTime = 2147483647LL * 2;
    for (const Case& c : {Case{"mouse zoom", 3, 20000, 80000, 50000}, Case{"automatic zoom", 1, 20000, 80000, 50000},
                          Case{"full zoom", 0, -1, -1, 7000}, Case{"automatic zoom past the data", 1, 0, endOfTime, 7000},
                          Case{"reaching past the end", 3, 60000, endOfTime, 79500}}) {
        SCOPED_TRACE(c.name);
        CViewSetUp s(kFamilyOven);
        CVekfile* run = s.SetRun(2, 100);
        CGraphView& view = s.Make();
        view.OnUpdate(kHintRedraw, DWORD(0));
        auto* cursor =
            dynamic_cast<CGViewDataCursor*>(CGraphView::FindPluginByType(view.GetProfileChart(), "CGViewDataCursor"));
        ASSERT_NE(cursor, nullptr);
        run->SetCursorTime(CMilliseconds(7000), run->GetCursorValue());
        s.hintsSent.clear();
        run->SetUserZoom(c.from < 0 ? run->GetFullZoom() : CZoom(CMilliseconds(c.from), CMilliseconds(c.to), 50.0, 150.0));
        run->SetZoomMode(c.kind);
        view.OnUpdate(kHintZoomChanged, DWORD(0));
        EXPECT_EQ(run->GetCursorTime().GetMilliseconds(), c.cursor);
        const bool moved = c.cursor != 7000;
        const bool heard = std::find(s.hintsSent.begin(), s.hintsSent.end(), int(kHintSettingsPageChanged)) != s.hintsSent.end();
        EXPECT_EQ(heard, moved);
        if (moved) {
            EXPECT_EQ(cursor->GetCursorTime(0).GetMilliseconds(), c.cursor);
        }
    }
}

// Changed options (hints 5 and 9) give the view-data cursor's value label
// the units shown: the temperature unit for traces on the left axis, the
// right axis's unit (here humidity) for those on the right.
TEST(GraphViewHints, ChangedOptionsGiveTheCursorLabelItsUnits)
{
    CScopedStringTable texts({{33171, "C"}, {33172, "F"}, {33147, "%RH"}, {33148, "g/kg"}});
    for (const int hint : {int(kHintOptionsChanged), int(kHintAnalysesChanged)}) {
        SCOPED_TRACE(hint);
        CViewSetUp s(kFamilyOven);
        CVekfile* run = s.SetRun(2, 100);
        run->GetProbeResult(1)->SetMeasurementType(3);
        s.options->GetGraphOptions().RightAxisSensorType = 3;
        CGraphView& view = s.Make();
        view.OnUpdate(kHintRedraw, DWORD(0));
        auto* cursor =
            dynamic_cast<CGViewDataCursor*>(CGraphView::FindPluginByType(view.GetProfileChart(), "CGViewDataCursor"));
        ASSERT_NE(cursor, nullptr);
        s.formatter.SetTemperatureUnit(1);
        view.OnUpdate(hint, DWORD(kHintFlagKindElevenOff));
        CGraph* chart = view.GetProfileChart();
        CTSeries left, right;
        for (long i = 0; i < chart->GetSeriesCount(); ++i) {
            CTSeries series = chart->GetSeries(i);
            (series.GetVerticalAxis() == atRight ? right : left) = series;
        }
        ASSERT_GT(left.GetCount(), 3);
        ASSERT_GT(right.GetCount(), 3);
        const std::string temperature = s.formatter.GetTemperatureUnitText();
        const std::string humidity = view.GetRightAxis().GetUnitText();
        ASSERT_NE(temperature.find('F'), std::string::npos);
        ASSERT_NE(humidity.find("%RH"), std::string::npos);
        const std::string leftLabel = cursor->GetValueLabelText(left, 3);
        const std::string rightLabel = cursor->GetValueLabelText(right, 3);
        EXPECT_EQ(leftLabel.substr(leftLabel.size() - temperature.size()), temperature) << leftLabel;
        EXPECT_EQ(rightLabel.substr(rightLabel.size() - humidity.size()), humidity) << rightLabel;
    }
}

// A zoom chosen while the thermo graph is shown (a zoom command) reaches the
// thermo graph already built, not only the next one built.
TEST(GraphViewZooms, ABuiltThermoGraphTakesTheZoomChosenSince)
{
    CViewSetUp s(kFamilyOven);
    CVekfile* run = s.SetRun(3, 200);
    CGraphView& view = s.Make(1000, 600);
    view.OnUpdate(kHintRedraw, DWORD(0));
    view.SetDisplayMode(6);
    view.OnUpdate(kHintGraphModeChanged, DWORD(0));
    auto* thermo = dynamic_cast<CGThermoGraph*>(CGraphView::FindPluginByType(view.GetThermoChart(), "CGThermoGraph"));
    ASSERT_NE(thermo, nullptr);
    double from = 0.0;
    double to = 0.0;
    ASSERT_TRUE(thermo->GetAxisRange(atBottom, from, to));
    ASSERT_LT(from, 20000.0);
    run->SetUserZoom(CZoom(CMilliseconds(20000), CMilliseconds(80000), 50.0, 150.0));
    run->SetZoomMode(3);
    view.OnUpdate(kHintZoomChanged, DWORD(0));
    EXPECT_EQ(CGraphView::FindPluginByType(view.GetThermoChart(), "CGThermoGraph"), thermo) << "not rebuilt";
    ASSERT_TRUE(thermo->GetAxisRange(atBottom, from, to));
    EXPECT_DOUBLE_EQ(from, 20000.0);
    EXPECT_DOUBLE_EQ(to, 80000.0);
}

// The mouse on the thermo graph: the right button opens the menu and never
// scrolls it; a left drag zooms the time window only (the run keeps the
// temperatures it had) and a scroll of the chart is the run's window too.
TEST(GraphViewZooms, TheThermoGraphZoomsAndScrollsItsTimeWindowAndTheRightButtonIsTheMenus)
{
    CViewSetUp s(kFamilyOven);
    CVekfile* run = s.SetRun(3, 200);
    CGraphView& view = s.Make(1000, 600);
    SGraphViewContext context = view.GetContext();
    context.loadMenu = [](UINT) { return std::vector<SGraphMenuItem>{{32835, "Graph options"}}; };
    view.SetContext(context);
    view.OnUpdate(kHintRedraw, DWORD(0));
    view.SetDisplayMode(6);
    view.OnUpdate(kHintGraphModeChanged, DWORD(0));
    CGraph* chart = view.GetThermoChart();
    ASSERT_NE(chart, nullptr);
    chart->GetPicture();
    SGraphZooms* entry = view.SelectZoomList(run, true);
    ASSERT_NE(entry, nullptr);
    ASSERT_GT(chart->GetPlotRect().Width(), 200);
    graph_view_fixture::SPlotDrags mouse(chart);
    const long x0 = mouse.x0, y0 = mouse.y0, x1 = mouse.x1, y1 = mouse.y1;
    const double left = chart->GetAxisScalesMin(atBottom), right = chart->GetAxisScalesMax(atBottom);
    const CZoom before = run->GetUserZoom();
    mouse.Drag(2, x1, y1, x0, y0);
    EXPECT_EQ(mouse.menus, 1);
    EXPECT_DOUBLE_EQ(chart->GetAxisScalesMin(atBottom), left);
    EXPECT_DOUBLE_EQ(chart->GetAxisScalesMax(atBottom), right);
    EXPECT_EQ(run->GetUserZoom(), before);

    const double from = chart->GetAxis(atBottom).CalcPosPoint(x0), to = chart->GetAxis(atBottom).CalcPosPoint(x1);
    const double low = entry->current.zoom.GetLowValue(), high = entry->current.zoom.GetHighValue();
    s.hintsSent.clear();
    mouse.Drag(1, x0, y0, x1, y1);
    EXPECT_NEAR(run->GetUserZoom().GetStartTime().GetMillisecondsAsDouble(), from, 1.0);
    EXPECT_NEAR(run->GetUserZoom().GetEndTime().GetMillisecondsAsDouble(), to, 1.0);
    EXPECT_DOUBLE_EQ(run->GetUserZoom().GetLowValue(), low);
    EXPECT_DOUBLE_EQ(run->GetUserZoom().GetHighValue(), high);
    EXPECT_EQ(entry->current.kind, 3);
    EXPECT_GE(std::count(s.hintsSent.begin(), s.hintsSent.end(), kHintZoomChanged), 1);

    // The chart's own scroll (the left button scrolls where zooming is off)
    // is the run's window as well, its temperatures kept.
    chart->SetZoomEnabled(FALSE);
    mouse.Drag(1, x1, y1, x0, y1);
    const double shownFrom = chart->GetAxisScalesMin(atBottom);
    EXPECT_GT(shownFrom, from + 1.0) << "scrolled to later times";
    EXPECT_NEAR(run->GetUserZoom().GetStartTime().GetMillisecondsAsDouble(), shownFrom, 1.0);
    EXPECT_NEAR(run->GetUserZoom().GetEndTime().GetMillisecondsAsDouble(), chart->GetAxisScalesMax(atBottom), 1.0);
    EXPECT_DOUBLE_EQ(run->GetUserZoom().GetLowValue(), low);
}

// Dragging a zoom rubber band on the profile chart: while the band moves
// the window it spans is the run's user zoom and the entry's (the zoom is
// the user's), the other views hear of it once the button comes up, and the
// chart then shows the band's window.
TEST(GraphViewZooms, ARubberBandIsTheUsersZoomWhileItMovesAndTheViewsHearOfItOnRelease)
{
    CViewSetUp s(kFamilyOven);
    CVekfile* run = s.SetRun(3, 200);
    CGraphView& view = s.Make(1000, 600);
    view.OnUpdate(kHintRedraw, DWORD(0));
    CGraph* chart = view.GetProfileChart();
    ASSERT_NE(chart, nullptr);
    chart->GetPicture();
    SGraphZooms* entry = view.SelectZoomList(run, true);
    ASSERT_NE(entry, nullptr);
    entry->userZoomFlag = FALSE;
    const CRect plot = chart->GetPlotRect();
    ASSERT_GT(plot.Width(), 200);
    const long x0 = plot.left + plot.Width() / 4, y0 = plot.top + plot.Height() / 4;
    const long x1 = plot.left + plot.Width() / 2, y1 = plot.top + plot.Height() / 2;
    const double from = chart->GetAxis(atBottom).CalcPosPoint(x0);
    const double to = chart->GetAxis(atBottom).CalcPosPoint(x1);
    s.hintsSent.clear();
    chart->ChartMouseDown(1, 0, x0, y0);
    chart->ChartMouseMove(0, x1, y1);
    EXPECT_TRUE(entry->userZoomFlag);
    EXPECT_EQ(entry->current.kind, 3);
    EXPECT_NEAR(run->GetUserZoom().GetStartTime().GetMillisecondsAsDouble(), from, 1.0);
    EXPECT_NEAR(run->GetUserZoom().GetEndTime().GetMillisecondsAsDouble(), to, 1.0);
    EXPECT_EQ(std::count(s.hintsSent.begin(), s.hintsSent.end(), kHintZoomChanged), 0) << "not while it moves";
    chart->ChartMouseUp(1, 0, x1, y1);
    EXPECT_GE(std::count(s.hintsSent.begin(), s.hintsSent.end(), kHintZoomChanged), 1);
    EXPECT_NEAR(chart->GetAxisScalesMin(atBottom), from, 1.0);
    EXPECT_NEAR(chart->GetAxisScalesMax(atBottom), to, 1.0);
}

// A live run's zoom as data come in, by the run's zoom mode: the automatic
// zoom grows to the data's maximum (never shrinks), saved and user zooms
// stay, the full zoom follows the live window; a changed set-up ends the
// automatic zoom for the live window.
TEST(GraphViewZooms, ALiveRunsZoomFollowsItsZoomMode)
{
    CViewSetUp s(kFamilyOven);
    CVekfile* run = s.SetRun(2, 201);
    double maximum = 0.0;
    for (int p = 0; p < run->GetProbeCount(); ++p)
        for (int i = 0; i < run->GetProbeResult(p)->GetMeasurements()->GetCount(); ++i)
            maximum = std::max(maximum, run->GetProbeResult(p)->GetMeasurements()->GetValue(i));
    CGraphView& view = s.Make();
    view.OnUpdate(kHintLiveRunChanged, DWORD(0));
    CZoom live;
    ASSERT_TRUE(view.ComputeLiveZoom(run, live));
    const CZoom user(CMilliseconds(10000), CMilliseconds(60000), 30, 90);

    struct Case {
        const char* name;
        int mode;
        double automaticHigh;
        DWORD flags;
        int kind;          // the entry's kind after the update
        double high;       // the run's zoom high after it
        long long end;     // and its end
    };
    const Case cases[] = {
        {"automatic below the data", 1, maximum - 30, 0, 1, maximum, 50000},
        {"automatic above the data", 1, maximum + 40, 0, 1, maximum + 40, 50000},
        {"the user's zoom stays", 3, maximum - 30, 0, 3, 90, 60000},
        {"full follows the window", 0, maximum - 30, 0, 0, live.GetHighValue(), live.GetEndTime().GetMilliseconds()},
        {"a changed set-up ends it", 1, maximum - 30, kHintFlagLiveSetUpChanged, 0, live.GetHighValue(),
         live.GetEndTime().GetMilliseconds()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run->SetThirdZoom(CZoom(CMilliseconds(0), CMilliseconds(50000), 20, c.automaticHigh));
        run->SetUserZoom(user);
        run->SetZoomMode(c.mode);
        SGraphZooms* entry = view.SelectZoomList(run, true);
        ASSERT_NE(entry, nullptr);
        entry->current = {user, 3, -1};
        view.UpdateLiveZoom(run, entry, c.flags);
        EXPECT_EQ(entry->current.kind, c.kind);
        EXPECT_DOUBLE_EQ(run->GetUserZoom().GetHighValue(), c.high);
        EXPECT_EQ(run->GetUserZoom().GetEndTime().GetMilliseconds(), c.end);
        EXPECT_EQ(run->GetZoomMode(), c.kind == 0 ? 0 : c.mode);
        if (c.kind == 0) {
            EXPECT_TRUE(entry->full == live);
            EXPECT_EQ(entry->previous.kind, 0);
        }
    }
    EXPECT_DOUBLE_EQ(view.GetLiveLastMaximum(), maximum);

    // Through the hint: an automatic zoom in the entry grows with the data.
    run->SetThirdZoom(CZoom(CMilliseconds(0), CMilliseconds(50000), 20, maximum - 30));
    run->SetZoomMode(1);
    view.SelectZoomList(run, true)->current = {*run->GetZoomForMode(true, 1), 1, -1};
    view.OnUpdate(kHintLiveRunChanged, DWORD(0));
    EXPECT_DOUBLE_EQ(run->GetUserZoom().GetHighValue(), maximum);
    EXPECT_DOUBLE_EQ(view.GetCurrentZoomEntry()->current.zoom.GetHighValue(), maximum);

    // Choosing the automatic zoom during the live run takes in the data at
    // once, not only with the next readings; the loggers follow.
    auto* logger = MakeSampleRun(2, 201, [](int, int i) { return 20.0 + i; }, false).release();
    logger->m_bMultiLogger = 1;
    run->AddOverlay(logger);
    run->SetThirdZoom(CZoom(CMilliseconds(0), CMilliseconds(50000), 20, maximum - 30));
    run->SetUserZoom(user);
    run->SetZoomMode(1);
    view.OnUpdate(kHintZoomChanged, DWORD(0));
    const double grown = std::max(run->GetProcessZoom().GetHighValue(), maximum);
    ASSERT_NE(view.GetCurrentZoomEntry(), nullptr);
    EXPECT_EQ(view.GetCurrentZoomEntry()->current.kind, 1);
    EXPECT_DOUBLE_EQ(view.GetCurrentZoomEntry()->current.zoom.GetHighValue(), grown);
    EXPECT_TRUE(run->GetUserZoom() == view.GetCurrentZoomEntry()->current.zoom);
    EXPECT_EQ(run->GetZoomMode(), 1);
    EXPECT_TRUE(logger->GetUserZoom() == run->GetUserZoom());
    EXPECT_EQ(logger->GetZoomMode(), 1);

    // A run without readings: the last maximum found still raises the zoom.
    CVekfile empty;
    CZoom low(CMilliseconds(0), CMilliseconds(1000), 0, 10);
    view.ExtendZoomToDataMaximum(low, &empty);
    EXPECT_DOUBLE_EQ(low.GetHighValue(), maximum);

    // The zoom the user goes back to becomes the automatic one.
    SGraphZooms* entry = view.GetCurrentZoomEntry();
    entry->previous.kind = 3;
    view.SetAnalysisZoomMark();
    EXPECT_EQ(entry->previous.kind, 1);
}

// A mouse zoom into a live run that reaches past its data is followed: the
// live window takes the zoom's length and, as the options say
// ("CenterRTMouseZoomAroundLastDataPoint"), either keeps the zoom's
// temperatures or centres the zoom's span on the data.
TEST(GraphViewZooms, AMouseZoomPastTheLiveDataIsFollowed)
{
    CViewSetUp s(kFamilyOven);
    CVekfile* run = s.SetRun(2, 201);
    double minimum = 1e9, maximum = -1e9;
    for (int p = 0; p < run->GetProbeCount(); ++p)
        for (int i = 0; i < run->GetProbeResult(p)->GetMeasurements()->GetCount(); ++i) {
            minimum = std::min(minimum, run->GetProbeResult(p)->GetMeasurements()->GetValue(i));
            maximum = std::max(maximum, run->GetProbeResult(p)->GetMeasurements()->GetValue(i));
        }
    CGraphView& view = s.Make();
    view.OnUpdate(kHintLiveRunChanged, DWORD(0));
    // 100 s wide, 500 degrees high, ending after the last reading.
    const CZoom mouse(CMilliseconds(150000), CMilliseconds(250000), -100, 400);
    for (const int centre : {0, 1}) {
        SCOPED_TRACE(centre);
        s.options->SetCenterRTMouseZoomAroundLastDataPoint(centre);
        run->SetUserZoom(mouse);
        run->SetZoomMode(3);
        view.OnUpdate(kHintZoomChanged, DWORD(0));
        CZoom live;
        ASSERT_TRUE(view.ComputeLiveZoom(run, live));
        EXPECT_EQ((live.GetEndTime() - live.GetStartTime()).GetMilliseconds(), 100000) << "the zoom's length";
        if (centre) {
            EXPECT_DOUBLE_EQ(live.GetLowValue(), (minimum + maximum) / 2 - 250);
            EXPECT_DOUBLE_EQ(live.GetHighValue(), (minimum + maximum) / 2 + 250);
        } else {
            EXPECT_DOUBLE_EQ(live.GetLowValue(), -100);
            EXPECT_DOUBLE_EQ(live.GetHighValue(), 400);
        }
    }
    // A zoom inside the data is not followed: the usual live window.
    run->SetUserZoom(CZoom(CMilliseconds(10000), CMilliseconds(60000), 30, 90));
    run->SetZoomMode(3);
    view.OnUpdate(kHintZoomChanged, DWORD(0));
    CZoom live;
    ASSERT_TRUE(view.ComputeLiveZoom(run, live));
    EXPECT_EQ((live.GetEndTime() - live.GetStartTime()).GetMilliseconds(), 180000);
}

// A followed mouse zoom centres on the probes it held: the probes drawn
// inside the user's zoom decide the temperatures, not those it left out;
// a new zoom takes its own probes.
TEST(GraphViewZooms, AFollowedMouseZoomCentresOnTheProbesItHeld)
{
    CViewSetUp s(kFamilyOven);
    // Probe 1 from 40 to 60 degrees, probe 2 from 300 to 320.
    s.run = MakeSampleRun(2, 201, [](int p, int i) { return (p == 0 ? 40.0 : 300.0) + i / 10.0; }, true);
    s.run->UpdateFullZoom(0, 0, true, true);
    s.run->SetUserZoom(s.run->GetFullZoom());
    s.run->SetZoomMode(0);
    CVekfile* run = s.run.get();
    s.options->SetCenterRTMouseZoomAroundLastDataPoint(1);
    CGraphView& view = s.Make();
    view.OnUpdate(kHintLiveRunChanged, DWORD(0));
    struct SCase { double low, high, centre; };
    for (const SCase& c : {SCase{0, 100, 50.0}, SCase{250, 350, 310.0}, SCase{-100, 400, 180.0}}) {
        SCOPED_TRACE(c.low);
        run->SetUserZoom(CZoom(CMilliseconds(150000), CMilliseconds(250000), c.low, c.high));
        run->SetZoomMode(3);
        view.OnUpdate(kHintZoomChanged, DWORD(0));
        CZoom live;
        ASSERT_TRUE(view.ComputeLiveZoom(run, live));
        EXPECT_DOUBLE_EQ((live.GetLowValue() + live.GetHighValue()) / 2, c.centre);
        EXPECT_DOUBLE_EQ(live.GetHighValue() - live.GetLowValue(), c.high - c.low);
    }
}

// A live run longer than the live window (180 s) follows it; once the
// session ends, the run is shown whole: the full zoom and the bottom axis
// start at its first reading again, not where the window last stood.
// While the run is still live a recalculation keeps the window.
TEST(GraphViewZooms, AnEndedLiveRunsFullZoomIsItsWholeRecording)
{
    CViewSetUp s(kFamilyOven);
    CVekfile* run = s.SetRun(2, 301);
    run->SetRealTime(1, false);
    CGraphView& view = s.Make();
    view.OnUpdate(kHintLiveRunChanged, DWORD(0));
    CZoom live;
    ASSERT_TRUE(view.ComputeLiveZoom(run, live));
    ASSERT_GT(live.GetStartTime().GetMilliseconds(), 100000);
    ASSERT_NE(view.GetCurrentZoomEntry(), nullptr);
    EXPECT_TRUE(view.GetCurrentZoomEntry()->full == live);
    view.OnUpdate(kHintRunRecalculated, DWORD(0));
    EXPECT_TRUE(view.GetCurrentZoomEntry()->full == live) << "still live";

    // What the document does at the end of the session.
    run->SetRealTime(0, true);
    run->UpdateFullZoom(0, 0, true, true);
    run->SetUserZoom(run->GetFullZoom());
    run->SetZoomMode(0);
    ASSERT_EQ(run->GetFullZoom().GetStartTime().GetMilliseconds(), 0);
    view.OnUpdate(kHintDownloaded, DWORD(0));
    view.OnUpdate(kHintRunRecalculated, DWORD(0));
    const SGraphZooms* entry = view.GetCurrentZoomEntry();
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->full == run->GetFullZoom());
    EXPECT_EQ(entry->current.kind, 0);
    EXPECT_EQ(entry->current.zoom.GetStartTime().GetMilliseconds(), 0);
    EXPECT_FALSE(entry->liveWindow);
    CGraph* chart = view.GetProfileChart();
    chart->GetPicture();
    auto* axes = dynamic_cast<CGAxes*>(view.FindElement(chart, "2DGraphAxes"));
    ASSERT_NE(axes, nullptr);
    double low = -1.0;
    double high = -1.0;
    ASSERT_TRUE(axes->GetAxisRange(atBottom, low, high));
    EXPECT_LE(low, 0.0);
    EXPECT_GE(high, 300000.0 * 0.99);
}

// The document closes a run that is not the one shown (a download given up,
// a live logger that sent nothing): the view forgets that run's zooms and
// keeps the shown run's, the user's zoom with them; a run made later where
// the closed one was finds none of the closed run's zooms.
TEST(GraphViewZooms, ARunClosedBehindTheShownOneTakesOnlyItsOwnZoomsAlong)
{
    CViewSetUp s(kFamilyOven);
    CVekfile* kept = s.SetRun(2, 100);
    std::unique_ptr<CVekfile> closing = MakeSampleRun(2, 60, [](int p, int i) { return 30.0 + p + i; }, false);
    closing->UpdateFullZoom(0, 0, true, true);
    closing->SetUserZoom(closing->GetFullZoom());
    closing->SetZoomMode(0);
    const auto firstHalf = [](const CVekfile& run) {
        const CZoom full = run.GetFullZoom();
        return CZoom(full.GetStartTime(),
                     CMilliseconds(full.GetStartTime().GetMilliseconds() + full.GetDuration().GetMilliseconds() / 2),
                     full.GetLowValue(), full.GetHighValue());
    };
    CVekfile* shown = closing.get();
    CGraphView& view = s.MakeShowing(shown);
    view.OnUpdate(kHintRedraw, DWORD(0));
    const CZoom closingZoom = firstHalf(*closing);
    view.ApplyZoom(3, &closingZoom, -1);
    shown = kept;
    view.OnUpdate(kHintRedraw, DWORD(0));
    const CZoom keptZoom = firstHalf(*kept);
    view.ApplyZoom(3, &keptZoom, -1);

    s.closingEntry = closing.get();
    view.OnUpdate(kHintClosing, DWORD(0));
    s.closingEntry = nullptr;
    EXPECT_EQ(view.SelectZoomList(closing.get(), false), nullptr) << "the closed run's zooms stayed behind";
    const SGraphZooms* zooms = view.SelectZoomList(kept, false);
    ASSERT_NE(zooms, nullptr) << "the shown run's zooms went with the other run";
    EXPECT_EQ(zooms->current.kind, 3);
    EXPECT_TRUE(zooms->userZoomFlag);
    EXPECT_EQ(zooms->current.zoom.GetEndTime(), keptZoom.GetEndTime());

    // The shown run closing itself, the document naming none: its own go.
    view.OnUpdate(kHintClosing, DWORD(0));
    EXPECT_EQ(view.SelectZoomList(kept, false), nullptr);
}

// A recorded run's tab chosen during a live session: the document tells the
// view that it no longer shows a live run, so the run's full zoom is titled
// "Full" and drawn with its margins, as outside a session; the live run's
// tab chosen again is "Live" once more.
TEST(GraphViewZooms, ARecordedRunChosenDuringASessionIsTitledAsRecorded)
{
    CScopedStringTable texts({{762, "Full"}, {1563, "Live"}});
    CViewSetUp s(kFamilyOven);
    std::unique_ptr<CVekfile> live = MakeSampleRun(2, 301, [](int p, int i) { return 20.0 + p + 0.1 * i; }, false);
    live->SetRealTime(1, false);
    live->UpdateFullZoom(0, 0, true, true);
    live->SetUserZoom(live->GetFullZoom());
    live->SetZoomMode(0);
    CVekfile* recorded = s.SetRun(2, 100);
    CVekfile* shown = live.get();
    CGraphView& view = s.MakeShowing(shown);
    const auto drawnTitle = [&view] {
        view.grab();
        return std::string(view.GetProfileChart()->GetTitleText(0));
    };
    view.OnUpdate(kHintLiveRunChanged, DWORD(0));
    {
        const std::string shownTitle = drawnTitle();
        EXPECT_NE(shownTitle.find("[ Live ]"), std::string::npos) << shownTitle;
    }

    view.SetShowsLiveRun(FALSE);
    shown = recorded;
    view.OnUpdate(kHintRedraw, DWORD(0));
    const std::string title = drawnTitle();
    EXPECT_NE(title.find("[ Full ]"), std::string::npos) << title;
    EXPECT_EQ(title.find("Live"), std::string::npos) << title;
    auto* axes = dynamic_cast<CGAxes*>(view.FindElement(view.GetProfileChart(), "2DGraphAxes"));
    ASSERT_NE(axes, nullptr);
    double low = 0.0;
    double high = 0.0;
    ASSERT_TRUE(axes->GetAxisRange(atBottom, low, high));
    const double end = static_cast<double>(recorded->GetFullZoom().GetEndTime().GetMilliseconds());
    EXPECT_LT(low, 0.0) << "the full zoom's margin before the start";
    EXPECT_GT(high, end) << "and after the end";

    view.SetShowsLiveRun(TRUE);
    shown = live.get();
    view.OnUpdate(kHintRedraw, DWORD(kHintFlagLiveRun));
    view.OnUpdate(kHintLiveRunChanged, DWORD(0));
    {
        const std::string shownTitle = drawnTitle();
        EXPECT_NE(shownTitle.find("[ Live ]"), std::string::npos) << shownTitle;
    }
}

// A live run's logger falls silent: the note saying since when is drawn in
// the graph's title at once, with no reading coming to redraw the chart.
TEST(GraphViewLive, TheSilenceNoteIsDrawnAtOnce)
{
    CScopedStringTable texts({{1563, "Live"}});
    CViewSetUp s(kFamilyOven);
    std::unique_ptr<CVekfile> live = MakeSampleRun(2, 301, [](int p, int i) { return 20.0 + p + 0.1 * i; }, false);
    live->SetRealTime(1, false);
    live->UpdateFullZoom(0, 0, true, true);
    live->SetUserZoom(live->GetFullZoom());
    live->SetZoomMode(0);
    CVekfile* shown = live.get();
    CGraphView& view = s.MakeShowing(shown);
    view.OnUpdate(kHintDownloaded, DWORD(kHintFlagSessionReset));
    view.OnUpdate(kHintLiveRunChanged, DWORD(0));
    CGraph* chart = view.GetProfileChart();
    ASSERT_NE(chart, nullptr);
    const QImage before = chart->GetPicture().copy();
    ASSERT_NE(chart->GetTitleText(0).find("[ Live ]"), std::string::npos) << chart->GetTitleText(0);
    view.SetLiveNote("No data since 10:00:00");
    EXPECT_NE(chart->GetTitleText(0).find("[ Live: No data since 10:00:00 ]"), std::string::npos)
        << chart->GetTitleText(0);
    const QImage noted = chart->GetPicture().copy();
    EXPECT_NE(noted, before) << "the chart still shows the title without the note";
    view.SetLiveNote(std::string());
    EXPECT_EQ(chart->GetTitleText(0).find("No data"), std::string::npos) << chart->GetTitleText(0);
    EXPECT_NE(chart->GetPicture(), noted) << "heard again, the note goes";
}

// A live session of two loggers: the traces grow with every reading; a
// logger hidden and shown again from the logger toolbar rebuilds them, and
// the readings that follow still join every trace whole and in order.
TEST(GraphViewLive, TracesHoldEveryReadingAcrossALoggerHiddenAndShown)
{
    CScopedStringTable texts({{156, "Probe %ld"}});
    CViewSetUp s(kFamilyOven);
    CVekfile* run = s.SetRun(2, 20);
    run->AddOverlay(MakeSampleRun(2, 20, [](int p, int i) { return 30.0 + p + i; }, false).release());
    CVekfile* second = run->GetOverlay(0);
    for (CVekfile* each : {run, second})
        each->SetLiveGroupMember(1);
    run->SetRealTime(1, true);
    CGraphView& view = s.Make();
    CGraph* chart = view.GetProfileChart();
    auto grow = [&](int readings) {
        for (CVekfile* each : {run, second})
            for (int p = 0; p < each->GetProbeCount(); ++p)
                for (int k = 0; k < readings; ++k) {
                    CProbeResult* probe = each->GetProbeResult(p);
                    const double value = 40.0 + 10.0 * p + probe->GetSampleCount();
                    probe->AppendValues(&value, &value, 1, 1);
                }
        view.OnUpdate(kHintLiveRunChanged, DWORD(0));
        chart->GetPicture();
    };
    auto showLogger = [&](bool shown) {
        run->m_bShowBaseRun = shown ? 1 : 0;
        view.OnUpdate(kHintAnalysesChanged, DWORD(kHintFlagKeepLoggerToolBar));
        chart->GetPicture();
    };
    // The first readings show the run whole, as the document sends them.
    view.OnUpdate(kHintDownloaded, DWORD(kHintFlagSessionReset));
    chart->GetPicture();
    grow(5);
    showLogger(false);
    EXPECT_EQ(view.FindElement(chart, "Probe 1"), nullptr) << "the hidden logger's traces went with the rebuild";
    grow(3);
    showLogger(true);
    grow(4);
    struct Trace {
        const char* element;
        CVekfile* run;
        int probe;
    };
    for (const Trace& t : {Trace{"Probe 1", run, 0}, Trace{"Probe 2", run, 1}, Trace{"Probe 1_Overlay00", second, 0},
                           Trace{"Probe 2_Overlay00", second, 1}}) {
        SCOPED_TRACE(t.element);
        auto* trace = dynamic_cast<CGProbeResult*>(view.FindElement(chart, t.element));
        ASSERT_NE(trace, nullptr);
        CTSeries series;
        ASSERT_TRUE(trace->GetSeries(series));
        const CMeasurements* values = t.run->GetProbeResult(t.probe)->GetMeasurements();
        ASSERT_EQ(series.GetCount(), values->GetCount());
        for (long i = 0; i < series.GetCount(); ++i) {
            EXPECT_FALSE(series.IsNull(i)) << i;
            EXPECT_DOUBLE_EQ(series.GetYValue(i), values->GetValue(static_cast<int>(i))) << i;
            if (i > 0) {
                EXPECT_GT(series.GetXValue(i), series.GetXValue(i - 1)) << i;
            }
        }
    }
}

// Activated while the view data show, the view asks for its bottom axis to
// be drawn again by the next zoom that moves no axis; a zoom that moves one
// keeps the request, and without the view data nothing is asked.
TEST(GraphViewActivation, TheViewDataAskTheNextStillZoomToRedrawTheBottomAxis)
{
    CViewSetUp s(kFamilyOven);
    CVekfile* run = s.SetRun(2, 100);
    CGraphView& view = s.Make();
    view.OnUpdate(kHintRedraw, DWORD(0));
    auto* axes = dynamic_cast<CGAxes*>(view.FindElement(view.GetProfileChart(), "2DGraphAxes"));
    ASSERT_NE(axes, nullptr);
    const CZoom full = run->GetFullZoom();
    view.SetAxesToZoom(full, FALSE, TRUE, FALSE, run);
    CGraphView::SetAxisRedrawPending(FALSE);

    view.SetViewDataVisible(FALSE);
    view.OnActivateView(true, &view, nullptr);
    EXPECT_FALSE(CGraphView::IsAxisRedrawPending());
    view.SetViewDataVisible(TRUE);
    QWidget other;
    view.OnActivateView(false, &other, &view);
    EXPECT_FALSE(CGraphView::IsAxisRedrawPending()) << "another view was activated";
    view.OnActivateView(true, &view, &other);
    EXPECT_TRUE(CGraphView::IsAxisRedrawPending());

    const CZoom half(full.GetStartTime(), CMilliseconds(full.GetEndTime().GetMilliseconds() / 2), full.GetLowValue(),
                     full.GetHighValue());
    view.SetAxesToZoom(half, FALSE, TRUE, FALSE, run);
    EXPECT_TRUE(CGraphView::IsAxisRedrawPending()) << "the axis moved";
    view.SetAxesToZoom(half, FALSE, TRUE, FALSE, run);
    EXPECT_FALSE(CGraphView::IsAxisRedrawPending());
    EXPECT_TRUE(axes->IsAxisVisible(atBottom));
    view.SetViewDataVisible(FALSE);
}

// The right axis: its type, title and range from the traces registered.
TEST(GraphViewRightAxis, TypeTitleAndRange)
{
    CScopedStringTable texts({{24147, "Difference"}});
    CViewSetUp s(kFamilyOven);
    auto make = [](int probes, const std::function<double(int, int)>& reading, int type) {
        std::unique_ptr<CVekfile> run = MakeSampleRun(probes, 50, reading, false);
        for (int p = 0; p < probes; ++p)
            run->GetProbeResult(p)->SetMeasurementType(type);
        return run;
    };
    s.run = make(5, [](int p, int i) { return 4.0 + (i % 17) + p * 0.0; }, 6);
    s.run->GetProbeResult(0)->GetMeasurements()->SetValue(0, 20.0);
    s.run->UpdateFullZoom(0, 0, true, true);
    CGraphView& view = s.Make();
    view.OnUpdate(kHintRedraw, DWORD(0));
    CGraphRightAxisController& axis = view.GetRightAxis();
    ASSERT_TRUE(axis.IsActive());
    EXPECT_EQ(axis.GetCurrentType(), 6);
    CGAxes* axes = dynamic_cast<CGAxes*>(view.FindElement(view.GetProfileChart(), "2DGraphAxes"));
    double low = 0, high = 0;
    axes->GetAxisRange(CGraphRightAxisController::kRightAxis, low, high);
    EXPECT_NEAR(low, 3.2, 1e-9);
    EXPECT_NEAR(high, 20.8, 1e-9);
    EXPECT_DOUBLE_EQ(axis.GetShownMin(), 4.0);
    EXPECT_DOUBLE_EQ(axis.GetShownMax(), 20.0);
    // The same type again changes nothing.
    axis.SetMeasurementType(6);
    EXPECT_EQ(axis.GetCurrentType(), 6);

    // The run's fixed range for its type is shown exactly, whatever the
    // data; a fixed range of another type, or an empty one, leaves the
    // data's range.
    struct FixedCase {
        int type;
        double low, high;
        double expectedLow, expectedHigh;
    };
    for (const FixedCase& c : {FixedCase{6, 10, 30, 10, 30}, FixedCase{5, 10, 30, 3.2, 20.8},
                               FixedCase{6, 15, 15, 3.2, 20.8}}) {
        SCOPED_TRACE(c.type);
        s.run->m_nAxisMeasurementType = c.type;
        s.run->SetAxisPair(c.low, c.high);
        view.OnUpdate(kHintRedraw, DWORD(0));
        axes = dynamic_cast<CGAxes*>(view.FindElement(view.GetProfileChart(), "2DGraphAxes"));
        axes->GetAxisRange(CGraphRightAxisController::kRightAxis, low, high);
        EXPECT_NEAR(low, c.expectedLow, 1e-9);
        EXPECT_NEAR(high, c.expectedHigh, 1e-9);
    }

    // The labels of the right axis show the stored value once scaled: type 6
    // in thousands, type 5 in thousands with the formatter's mass unit 1.
    const auto label = [&view](double value) {
        auto* shown = dynamic_cast<CGAxes*>(view.FindElement(view.GetProfileChart(), "2DGraphAxes"));
        const AxisLabelHandler* handler = shown->GetAxisLabelCallback(CGraphRightAxisController::kRightAxis);
        std::string text;
        SAxisLabelRequest request;
        request.axis = CGraphRightAxisController::kRightAxis;
        request.value = value;
        request.text = &text;
        EXPECT_EQ(handler != nullptr && *handler ? (*handler)(request) : -1, 2);
        return text;
    };
    ASSERT_EQ(s.formatter.GetMassUnit(), 1);
    EXPECT_EQ(label(12000.0), "12.00");
    s.run = make(2, [](int, int i) { return 2000.0 + 10.0 * i; }, 5);
    s.run->UpdateFullZoom(0, 0, true, true);
    view.OnUpdate(kHintRedraw, DWORD(0));
    ASSERT_EQ(view.GetRightAxis().GetCurrentType(), 5);
    EXPECT_EQ(label(2500.0), "2.500");

    // A constant humidity trace: a tenth either side.
    s.run = make(1, [](int, int) { return 50.0; }, 3);
    s.run->UpdateFullZoom(0, 0, true, true);
    view.OnUpdate(kHintRedraw, DWORD(0));
    axes = dynamic_cast<CGAxes*>(view.FindElement(view.GetProfileChart(), "2DGraphAxes"));
    axes->GetAxisRange(CGraphRightAxisController::kRightAxis, low, high);
    EXPECT_NEAR(low, 49.9, 1e-9);
    EXPECT_NEAR(high, 50.1, 1e-9);

    // A type-7 title with the temperature unit.
    s.run = make(1, [](int, int i) { return 1.0 * i; }, 7);
    s.run->UpdateFullZoom(0, 0, true, true);
    view.OnUpdate(kHintRedraw, DWORD(0));
    const std::string unit = s.formatter.GetTemperatureUnitText();
    EXPECT_EQ(view.GetProfileChart()->GetAxis(atRight).GetTitle(), unit.empty() ? "Difference" : "Difference (" + unit + ")");
}

// The zones of the profile chart show the lower heater's set points only
// where the installation's ovens have both heaters; that option is the oven
// family's alone.
TEST(GraphViewZones, TheLowerHeaterFollowsTheOvensHaveBothHeatersOption)
{
    const struct
    {
        int family;
        int bothHeaters;
        bool lower;
    } cases[] = {{kFamilyOven, 1, true}, {kFamilyOven, 0, false}, {kFamilyReflow, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.family << " " << c.bothHeaters);
        CViewSetUp s(c.family);
        s.options->SetOvenZonesHaveLowerAndUpperHeaters(c.bothHeaters);
        s.SetRun(2, 100);
        CGraphView& view = s.Make();
        view.OnUpdate(kHintRedraw, DWORD(0));
        auto* zones = dynamic_cast<CGZones*>(CGraphView::FindPluginByType(view.GetProfileChart(), "CGZones"));
        ASSERT_NE(zones, nullptr);
        EXPECT_TRUE(zones->GetDrawSecondTemperature());
        EXPECT_EQ(zones->GetDrawFirstTemperature() != FALSE, c.lower);
    }
}

// The profile zones draw the recipe's bands alone: with the oven zones
// switched off in the graph options, a run shown anew draws no zone
// boundaries, neither through the zones element nor through the bands.
TEST(GraphViewZones, TheProfileZonesDrawNoOvenZonesOfTheirOwn)
{
    CViewSetUp s(kFamilyReflow);
    s.options->GetGraphOptions().OvenZonesVisible = 0;
    s.options->GetGraphOptions().ProfileZonesVisible = 1;
    CVekfile* run = s.SetRun(2, 100);
    CGraphView& view = s.Make();
    view.OnUpdate(kHintRedraw, DWORD(0));
    CGraph* chart = view.GetProfileChart();
    auto* profile = dynamic_cast<CGProfileZones*>(CGraphView::FindPluginByType(chart, "CGProfileZones"));
    ASSERT_NE(profile, nullptr);
    ASSERT_TRUE(profile->IsVisible());
    EXPECT_EQ(profile->GetDisplayMode(), 0);
    std::vector<CZoom> windows;
    ASSERT_TRUE(run->GetZoneWindows(windows, 0));
    ASSERT_FALSE(windows.empty());
    const QImage& picture = chart->GetPicture();
    const CRect plot = chart->GetPlotRect();
    int boundaryPixels = 0;
    for (const CZoom& w : windows) {
        const long x = chart->GetAxis(atBottom).CalcXPosValue(w.GetStartTime().GetMillisecondsAsDouble());
        if (x <= plot.left + 1 || x >= plot.right - 1)
            continue;
        for (long y = plot.top + 20; y < plot.bottom - 20; ++y)
            boundaryPixels += picture.pixel(static_cast<int>(x), static_cast<int>(y)) == qRgb(0x80, 0x80, 0x80);
    }
    EXPECT_EQ(boundaryPixels, 0);
}

// The deviation graph takes its share of the height under the chart; the
// run tab strip stays over the chart.
TEST(GraphViewLayout, DeviationGraphAndTopMargin)
{
    CViewSetUp s(kFamilyReflow);
    CGraphView& view = s.Make(600, 500);
    EXPECT_DOUBLE_EQ(view.GetDeviationGraphHeight(), 0.2);
    view.SetTopMargin(20);
    EXPECT_EQ(view.GetProfileChart()->geometry().top(), 20);
    EXPECT_EQ(view.GetProfileChart()->geometry().height(), 480);
}

// A comparison run (type 7 over its reference overlay) on the profile
// chart, with the deviation graph shown under it.
struct SComparison
{
    CViewSetUp s{kFamilyReflow};
    CVekfile* run = nullptr;
    CGraphView* view = nullptr;
    CSimpleGraphView* deviation = nullptr;

    void Show()
    {
        run = s.SetRun(2, 100);
        run->SetRunType(7);
        run->AddOverlay(MakeSampleRun(2, 100, [](int p, int i) { return 20.0 + i + p; }, false).release());
        view = &s.Make(900, 600);
        view->OnUpdate(kHintRedraw, DWORD(0));
        deviation = view->GetDeviationGraph();
        ASSERT_NE(deviation, nullptr);
        ASSERT_NE(view->GetSecondGraph(), nullptr) << "the deviation graph shows";
    }
};

// The deviation graph zooms and scrolls with the left button; its
// temperatures and times take 3 to 20 labels (a tenth of a degree and ten
// seconds the finest steps), the temperatures as little as 4 pixels apart.
TEST(GraphViewLayout, TheDeviationGraphsLabelsAndMouse)
{
    SComparison c;
    ASSERT_NO_FATAL_FAILURE(c.Show());
    EXPECT_TRUE(c.deviation->GetZoomEnabled());
    EXPECT_TRUE(c.deviation->GetLeftMouseScrolling());
    CGAxes* axes = c.deviation->GetAxes();
    ASSERT_NE(axes, nullptr);
    for (int axis : {atLeft, atBottom}) {
        SCOPED_TRACE(axis);
        const SAxisLabellerRecord* record = axes->GetLabellerRecord(axis);
        ASSERT_NE(record, nullptr);
        EXPECT_DOUBLE_EQ(record->smallestStep, axis == atLeft ? 0.1 : 10.0);
        EXPECT_EQ(record->fewestLabels, 3);
        EXPECT_EQ(record->mostLabels, 20);
    }
    ASSERT_NE(axes->GetAxisLabeller(), nullptr);
    EXPECT_EQ(axes->GetAxisLabeller()->m_verticalWideGap, 4);
}

// The deviation graph under a comparison's profile shares its time axis:
// the two plots' left edges line up, whichever needs the wider labels.
TEST(GraphViewLayout, TheDeviationGraphLinesUpWithTheProfile)
{
    SComparison comparison;
    ASSERT_NO_FATAL_FAILURE(comparison.Show());
    CGraphView& view = *comparison.view;
    CSimpleGraphView* deviation = comparison.deviation;
    CGraph* profile = view.GetProfileChart();
    auto* profileAxes = dynamic_cast<CGAxes*>(CGraphView::FindPluginByType(profile, "CGAxes"));
    ASSERT_NE(profileAxes, nullptr);
    // Labels with more decimals on one chart, then on the other.
    for (CGAxes* widened : {profileAxes, deviation->GetAxes()}) {
        SCOPED_TRACE(widened == profileAxes ? "profile" : "deviation");
        for (CGAxes* axes : {profileAxes, deviation->GetAxes()})
            axes->SetAxisLabels(atLeft, TRUE, axes == widened ? "###0.00000" : "###0.#", nullptr);
        for (int pass = 0; pass < 3; ++pass) {
            profile->GetPicture();
            deviation->GetPicture();
        }
        const long own = widened->GetMeasuredLabelWidth(atLeft);
        const CGAxes* other = widened == profileAxes ? deviation->GetAxes() : profileAxes;
        EXPECT_GT(own, other->GetMeasuredLabelWidth(atLeft));
        EXPECT_EQ(profile->GetAxis(atLeft).GetLabelsSize(), own);
        EXPECT_EQ(deviation->GetAxis(atLeft).GetLabelsSize(), own);
    }
}

// Painted, the deviation graph takes for its right margin the share of the
// profile chart's width right of the profile's plot, so that the two plots
// end at the same place; once aligned, painting again changes nothing.
TEST(GraphViewLayout, TheDeviationGraphEndsWhereTheProfileEnds)
{
    SComparison comparison;
    ASSERT_NO_FATAL_FAILURE(comparison.Show());
    CGraph* profile = comparison.view->GetProfileChart();
    CSimpleGraphView* deviation = comparison.deviation;
    for (const long profileRight : {25L, 4L}) {
        SCOPED_TRACE(profileRight);
        long l = 0, t = 0, r = 0, b = 0;
        profile->GetPanelMargin(l, t, r, b);
        profile->SetPanelMargin(l, t, profileRight, b);
        profile->GetPicture();
        ASSERT_GT(profile->width(), 0);
        const long expected = static_cast<long>(
            (profile->width() - profile->GetPlotRect().right) / static_cast<double>(profile->width()) * 100 + 0.5);
        deviation->grab();
        deviation->GetPanelMargin(l, t, r, b);
        EXPECT_EQ(r, expected);
        deviation->grab();
        long again = 0;
        deviation->GetPanelMargin(l, t, again, b);
        EXPECT_EQ(again, expected);
    }
}

// Zooming the deviation graph zooms the run: its user zoom takes the
// window, every view of the document is told once, and the zoom the
// update hands back does not undo the window shown. Undoing the zoom
// restores the run's zoom before it.
TEST(GraphViewLayout, ZoomingTheDeviationGraphZoomsTheRunForEveryView)
{
    SComparison c;
    ASSERT_NO_FATAL_FAILURE(c.Show());
    const CZoom before = c.run->GetUserZoom();
    const int modeBefore = c.run->GetZoomMode();
    // The document's update reaches the graph view, which hands its zooms
    // to the deviation graph again.
    c.s.hintsSent.clear();
    SGraphViewContext context = c.s.Context();
    context.updateAllViews = [&c](int hint) {
        c.s.hintsSent.push_back(hint);
        c.view->OnUpdate(hint, DWORD(0));
    };
    c.view->SetContext(context);
    CTRect window(20000, 150, 60000, 40);
    EXPECT_EQ(c.deviation->OnAxesZoom({.axes = c.deviation->GetAxes(), .run = c.run, .zoomed = 1, .rect = &window}), 1);
    EXPECT_EQ(c.run->GetZoomMode(), 3);
    EXPECT_EQ(c.run->GetUserZoom().GetStartTime().GetMilliseconds(), 20000);
    EXPECT_EQ(c.run->GetUserZoom().GetEndTime().GetMilliseconds(), 60000);
    // Once: the zoom handed back by that update is not taken as a new one
    // (the graph view's own follow-ups, such as the cursor's, may come too).
    ASSERT_FALSE(c.s.hintsSent.empty());
    EXPECT_EQ(c.s.hintsSent.front(), kHintZoomChanged);
    EXPECT_EQ(std::count(c.s.hintsSent.begin(), c.s.hintsSent.end(), kHintZoomChanged), 1);
    EXPECT_EQ(c.deviation->GetCurrentZoom().GetStartTime().GetMilliseconds(), 20000);
    // Undone: the run gets back the zoom the graph was handed before.
    c.s.hintsSent.clear();
    EXPECT_EQ(c.deviation->OnAxesZoom({.axes = c.deviation->GetAxes(), .run = c.run, .zoomed = 0, .rect = &window}), 1);
    EXPECT_EQ(std::count(c.s.hintsSent.begin(), c.s.hintsSent.end(), kHintZoomChanged), 1);
    EXPECT_EQ(c.run->GetZoomMode(), modeBefore);
    EXPECT_EQ(c.run->GetUserZoom().GetStartTime(), before.GetStartTime());
}

// The deviation graph shades the reflow survey's warning and alarm limits
// of the recipe as bands either side of zero, over the tolerance curve.
TEST(GraphViewLayout, TheDeviationGraphShadesTheSurveyLimitsAroundZero)
{
    SComparison c;
    ASSERT_NO_FATAL_FAILURE(c.Show());
    CRecipe* recipe = c.run->GetRecipe();
    ASSERT_NE(recipe, nullptr);
    auto* curve = new CToleranceCurve;
    curve->AddProbeResult(results_run::Trace(1, std::vector<double>(41, 0)));   // 0 to 40 s
    recipe->AddToleranceCurve(curve);
    auto* parameters = new CReflowMarquonAnalysisParameters;   // alarm 5, warning 3
    for (int i = 0; i < parameters->GetAlarmParametersCount(); ++i)
        parameters->GetAlarmParameters(i)->SetEnabled(1);
    recipe->AddAnalysisParameters(parameters);
    c.view->OnUpdate(kHintRedraw, DWORD(0));
    CGAreaRange* range = c.deviation->GetAreaRange();
    ASSERT_NE(range, nullptr);
    EXPECT_TRUE(range->m_bandMode);
    EXPECT_TRUE(range->IsEnabled());
    EXPECT_TRUE(range->m_drawAlarmBands);
    EXPECT_TRUE(range->m_drawWarningBands);
    c.deviation->GetAxis(atLeft).SetMinMax(-10, 10);
    const QImage& picture = c.deviation->GetPicture();
    const long x = c.deviation->GetAxis(atBottom).CalcXPosValue(20000);
    const QRgb red = qRgb(0xff, 0xae, 0xad), yellow = qRgb(0xff, 0xff, 0x80);
    struct Case { double value; QRgb colour; };
    for (const Case& k : {Case{7.3, red}, Case{3.7, yellow}, Case{-3.7, yellow}, Case{-7.3, red}})
        EXPECT_EQ(picture.pixel(static_cast<int>(x), static_cast<int>(c.deviation->GetAxis(atLeft).CalcYPosValue(k.value))),
                  k.colour)
            << k.value;
}

// The deviation graph shows the run's oven zones as the graph options
// say, limits only when they are on, and keeps its narrow axis titles.
TEST(GraphViewLayout, TheDeviationGraphsZonesFollowTheGraphOptions)
{
    SComparison c;
    // The program's options, which every small graph reads.
    CFakeAppServices services;
    services.options = c.s.options.get();
    services.unitsFormatter = &c.s.formatter;
    ASSERT_NO_FATAL_FAILURE(c.Show());
    struct Case { int zonesVisible; int limitsVisible; };
    for (const Case k : {Case{1, 1}, Case{0, 0}, Case{1, 0}}) {
        SCOPED_TRACE(k.zonesVisible * 10 + k.limitsVisible);
        c.s.options->GetGraphOptions().OvenZonesVisible = k.zonesVisible;
        c.s.options->GetGraphOptions().ZoneLimitsVisible = k.limitsVisible;
        c.view->OnUpdate(kHintRedraw, DWORD(0));
        CGZones* zones = c.deviation->GetZones();
        ASSERT_NE(zones, nullptr);
        EXPECT_TRUE(zones->IsEnabled());
        EXPECT_EQ(zones->IsVisible(), k.zonesVisible != 0);
        EXPECT_EQ(zones->GetDrawSecondTemperature() != 0, k.limitsVisible != 0);
    }
    for (const auto& [axis, size] : {std::pair{atLeft, 2L}, {atTop, 0L}, {atRight, 1L}, {atBottom, 0L}})
        EXPECT_EQ(c.deviation->GetAxisTitleSize(axis), size) << axis;
}

// The deviation graph's right-click menu switches its height: Large gives
// it 0.47 of the view and keeps the choice in the options, Small 0.2; the
// menu offers the other height each time.
TEST(GraphViewLayout, TheDeviationGraphsMenuSwitchesItsHeight)
{
    CViewSetUp s(kFamilyReflow);
    CGraphView& view = s.Make(600, 500);
    CSimpleGraphView* deviation = view.GetDeviationGraph();
    ASSERT_NE(deviation, nullptr);
    for (const UINT command : {ID_GRAPH_HEIGHT_LARGE, ID_GRAPH_HEIGHT_SMALL}) {
        SCOPED_TRACE(command);
        bool offered = false;
        deviation->SetMenuRunner([command, &offered](QMenu* menu, const QPoint&) {
            for (QAction* action : menu->actions())
                if (action->data().toInt() == static_cast<int>(command) && action->isEnabled()) {
                    offered = true;
                    action->trigger();
                }
        });
        deviation->ChartMouseUp(2, 0, 20, 20);
        ASSERT_TRUE(offered);
        const bool large = command == ID_GRAPH_HEIGHT_LARGE;
        EXPECT_DOUBLE_EQ(view.GetDeviationGraphHeight(), large ? 0.47 : 0.2);
        EXPECT_EQ(s.options->GetDeviationGraphLarge(), large ? 1 : 0);
    }
}

// The animation hint makes the window once, lays it 10 pixels right of the
// narrowed chart and shows it; the next hint hides it with its time line,
// and showing again reuses it. A step of the animation moves the time line.
TEST(GraphViewLayout, AnimationWindowOpensBesideTheChartAndFollowsItsTime)
{
    CViewSetUp s(kFamilyReflow);
    CVekfile* run = s.SetRun(3, 100);
    int made = 0;
    QWidget* animation = nullptr;
    CGraphView& view = s.Make(900, 600, false);
    SGraphViewContext context = s.Context();
    context.createAnimationWindow = [&made, &animation, &s, run](QWidget* parent) -> QWidget* {
        ++made;
        animation = new QWidget(parent);
        animation->resize(150, 100);
        s.animatedRun = run;
        s.animatedProbe = 0;
        return animation;
    };
    view.SetContext(context);
    view.Create("Graph");
    view.resize(900, 600);
    view.OnUpdate(kHintRedraw, DWORD(0));
    s.animationTime = 30000;

    view.OnUpdate(kHintAnimationWindow, DWORD(0));
    ASSERT_EQ(made, 1);
    ASSERT_EQ(view.GetAnimationWindow(), animation);
    EXPECT_EQ(animation->parent(), &view);
    EXPECT_TRUE(view.IsAnimationShown());
    EXPECT_FALSE(animation->isHidden());
    const QRect chart = view.GetProfileChart()->geometry();
    EXPECT_EQ(chart.width(), 900 - 150);
    EXPECT_EQ(animation->geometry(), QRect(chart.right() + 1 + 10, chart.top(), 150, 600 - chart.top()));

    auto* lines = dynamic_cast<CGColouredLine*>(view.FindElement(view.GetProfileChart(), "ColouredLines"));
    ASSERT_NE(lines, nullptr);
    s.animationTime = 61000;
    EXPECT_EQ(view.ShowAnimationTimeLine(), 1);
    BOOL active = FALSE;
    double value = 0;
    lines->GetActive(1, active);
    lines->GetValue(1, value);
    EXPECT_TRUE(active);
    EXPECT_DOUBLE_EQ(value, 61000.0);

    view.OnUpdate(kHintAnimationWindow, DWORD(0));
    EXPECT_FALSE(view.IsAnimationShown());
    EXPECT_TRUE(animation->isHidden());
    lines->GetActive(1, active);
    EXPECT_FALSE(active);
    EXPECT_EQ(view.ShowAnimationTimeLine(), 0) << "no time line while the animation is hidden";
    EXPECT_EQ(view.GetProfileChart()->geometry().width(), 900);

    view.OnUpdate(kHintAnimationWindow, DWORD(0));
    EXPECT_EQ(made, 1) << "the window is kept for the life of the view";
    EXPECT_FALSE(animation->isHidden());
    // The window's own close takes the view out of animation mode.
    view.OnUpdate(kHintPredictionLeft, DWORD(0));
    EXPECT_FALSE(view.IsAnimationShown());
    EXPECT_TRUE(animation->isHidden());
    // New content (a download) ends the animation too, with its time line.
    view.OnUpdate(kHintAnimationWindow, DWORD(0));
    ASSERT_EQ(view.ShowAnimationTimeLine(), 1);
    view.OnUpdate(kHintDownloaded, DWORD(0));
    EXPECT_FALSE(view.IsAnimationShown());
    EXPECT_TRUE(animation->isHidden());
    lines->GetActive(1, active);
    EXPECT_FALSE(active);
    EXPECT_EQ(view.GetProfileChart()->geometry().width(), 900);
}

// Without a prediction to animate nothing is made and the chart keeps its
// width.
TEST(GraphViewLayout, AnimationWithoutAPredictionOpensNothing)
{
    CViewSetUp s(kFamilyReflow);
    s.SetRun(2, 50);
    CGraphView& view = s.Make(800, 500, false);
    SGraphViewContext context = s.Context();
    int asked = 0;
    context.createAnimationWindow = [&asked](QWidget*) -> QWidget* { ++asked; return nullptr; };
    view.SetContext(context);
    view.Create("Graph");
    view.resize(800, 500);
    view.OnUpdate(kHintRedraw, DWORD(0));
    view.OnUpdate(kHintAnimationWindow, DWORD(0));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(view.GetAnimationWindow(), nullptr);
    EXPECT_EQ(view.GetProfileChart()->geometry().width(), 800);
    EXPECT_EQ(view.ShowAnimationTimeLine(), 0);
}

// The docked oven bar sits under the time axis' labels and title, inside
// the chart, whatever the chart's height.
// The live displays waiting for readings show the assistant's balloon with
// the text of the display (and its title when the assistant is on); a view
// with nothing to show is white.
TEST(GraphViewLayout, EmptyViewsAndTheAssistant)
{
    CScopedStringTable texts({{1536, "Waiting for readings"}, {1539, "No readings"}, {1542, "Waiting for the start"},
                              {1545, "Live run"}, {510, "DejaVu Serif"}});
    struct Case {
        int hint;
        bool assistantOn;
        const char* text;
        const char* title;
    };
    for (const Case& c : std::vector<Case>{{kHintLiveDisplayMode3, false, "Waiting for readings", ""},
                                           {kHintLiveDisplayMode4, true, "No readings", "Live run"},
                                           {kHintLiveDisplayMode5, false, "Waiting for the start", ""}}) {
        SCOPED_TRACE(c.hint);
        CViewSetUp s(kFamilyOven);
        s.SetRun(2, 100);
        s.options->SetUseTuvelar(c.assistantOn ? 1 : 0);
        CGraphView& view = s.Make(800, 500);
        view.OnUpdate(c.hint, DWORD(0));
        const QImage image = view.grab().toImage();
        if (const char* path = std::getenv("GRAPH_VIEW_DUMP"))
            image.save(path);
        EXPECT_FALSE(view.IsProfileChartVisible());
        EXPECT_EQ(view.GetAssistant().GetText(), c.text);
        EXPECT_EQ(view.GetAssistant().GetSubText(), c.title);
        EXPECT_EQ(view.GetAssistant().IsEnabled(), c.assistantOn);
        // The balloon's fonts take the language's face name.
        EXPECT_TRUE(view.GetAssistant().IsInitialised());
        EXPECT_EQ(view.GetAssistant().GetFaceName(), "DejaVu Serif");
        const COLORREF balloon = CTuvelar::kBalloonColour;
        EXPECT_EQ(image.pixel(400, 200), qRgb(GetRValue(balloon), GetGValue(balloon), GetBValue(balloon)));
    }
    CViewSetUp idle(kFamilyOven);
    CGraphView& view = idle.Make(800, 500);
    const QImage image = view.grab().toImage();
    EXPECT_EQ(image.pixel(400, 200), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(10, 10), qRgb(255, 255, 255));
}

// A live session's run waits for its first readings behind its notice;
// another run's tab chosen meanwhile is drawn, and the live run's tab shows
// the notice again.
TEST(GraphViewLayout, ARecordedRunsTabIsDrawnWhileTheLiveRunWaits)
{
    CScopedStringTable texts({{1542, "Waiting for the start"}});
    CViewSetUp s(kFamilyOven);
    std::unique_ptr<CVekfile> live = std::make_unique<CVekfile>();
    live->SetRealTime(1, false);
    std::unique_ptr<CVekfile> recorded = MakeSampleRun(2, 100, [](int p, int i) { return 20.0 + p + i; }, false);
    recorded->UpdateFullZoom(0, 0, true, true);
    recorded->SetUserZoom(recorded->GetFullZoom());
    CVekfile* shown = live.get();
    CGraphView& view = s.MakeShowing(shown);
    view.OnUpdate(kHintLiveDisplayMode5, DWORD(0));
    ASSERT_EQ(view.GetDisplayMode(), 5);
    struct Step {
        CVekfile* run;
        int mode;
        bool chart;
    };
    for (const Step& step : {Step{recorded.get(), 0, true}, Step{live.get(), 5, false}, Step{recorded.get(), 0, true}}) {
        SCOPED_TRACE(step.mode);
        shown = step.run;
        // What the views told before the graph (the analysis pane) learn of it.
        EXPECT_EQ(view.ShowsLiveNoticeFor(step.run), step.mode == 5);
        view.OnUpdate(kHintRedraw, DWORD(0));
        EXPECT_EQ(view.ShowsLiveNoticeFor(step.run), step.mode == 5);
        EXPECT_EQ(view.GetDisplayMode(), step.mode);
        EXPECT_EQ(view.IsProfileChartVisible() != 0, step.chart);
    }
    // Once the session's readings came, the notice is not brought back.
    shown = live.get();
    view.OnUpdate(kHintDownloaded, DWORD(kHintFlagSessionReset));
    shown = recorded.get();
    view.OnUpdate(kHintRedraw, DWORD(0));
    shown = live.get();
    view.OnUpdate(kHintRedraw, DWORD(0));
    EXPECT_EQ(view.GetDisplayMode(), 0);
    EXPECT_FALSE(view.ShowsLiveNoticeFor(live.get()));
}

// The profile chart's oven bar is titled by the oven type: an oven laid out
// by length with the distance unit, a cyclic oven with its cycles (and the
// formatter's degree mark, when it shows it), a kiln with its pushes or its
// cars; any other timed oven (a batch oven, a retort) has no title and no
// bar.
TEST(GraphViewLayout, TheOvenBarTitleFollowsTheOvenType)
{
    CScopedStringTable texts({{130, "Distance (%s)"}, {2673, "Cycles%s"}, {2702, "Pushes"}, {2703, "Cars"}, {33115, "*"}});
    struct Case
    {
        int ovenType;
        bool degreeMark;
        bool kilnPushes;
        const char* title;   // null: the distance title
    };
    for (const Case& c : {Case{0, true, true, nullptr}, Case{3, true, true, nullptr}, Case{2, true, true, "Cycles*"},
                          Case{2, false, true, "Cycles"}, Case{4, true, true, "Pushes"}, Case{4, true, false, "Cars"},
                          Case{1, true, true, ""}, Case{6, true, true, ""}, Case{8, true, true, ""},
                          Case{10, true, true, ""}}) {
        SCOPED_TRACE(c.ovenType);
        CViewSetUp s(kFamilyOven);
        s.formatter.SetLengthUnit(1);
        s.formatter.SetShowDegreeSymbol(c.degreeMark);
        s.options->SetShowKilnPushes(c.kilnPushes ? 1 : 0);
        s.SetRun(4, 600)->GetOven()->SetOvenTypeCode(c.ovenType);
        CGraphView& view = s.Make(900, 600);
        view.OnUpdate(kHintRedraw, DWORD(0));
        auto* bar = dynamic_cast<CGFloatingBar*>(view.FindElement(view.GetProfileChart(), "OvenBar"));
        ASSERT_NE(bar, nullptr);
        const bool timedOnly = c.title != nullptr && std::string(c.title).empty();
        EXPECT_EQ(bar->IsVisible(), !timedOnly);
        EXPECT_EQ(bar->GetCaption(),
                  c.title == nullptr ? "Distance (" + s.formatter.GetLengthUnitText() + ")" : std::string(c.title));
    }
}

// The thermo graph's oven bar: a cyclic oven counts cycles, titled with the
// formatter's degree mark as the profile chart's bar is; any other oven
// titles its distances with the length unit.
TEST(GraphViewLayout, TheThermoGraphsOvenBarTitleFollowsTheOvenType)
{
    CScopedStringTable texts({{130, "Distance (%s)"}, {2673, "Cycles%s"}, {33115, "*"}});
    for (const int ovenType : {0, 2, 3}) {
        SCOPED_TRACE(ovenType);
        CViewSetUp s(kFamilyOven);
        s.formatter.SetLengthUnit(1);
        s.SetRun(4, 600)->GetOven()->SetOvenTypeCode(ovenType);
        CGraphView& view = s.Make(900, 600);
        view.OnUpdate(kHintRedraw, DWORD(0));
        view.SetDisplayMode(6);
        view.OnUpdate(kHintGraphModeChanged, DWORD(0));
        auto* bar = dynamic_cast<CGFloatingBar*>(view.FindElement(view.GetThermoChart(), "ThermoOvenBar"));
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->GetCaption(),
                  ovenType == 2 ? std::string("Cycles*") : "Distance (" + s.formatter.GetLengthUnitText() + ")");
    }
}

// On a kiln installation the bar's kiln scale counts every push or only the
// cars, as the "ShowKilnPushes" option says; its distances start again after
// a timed zone when "ResetDistanceAfterDeadZone" asks for it.
TEST(GraphViewLayout, TheKilnBarCountsPushesByTheOption)
{
    for (const int on : {0, 1}) {
        SCOPED_TRACE(on);
        CViewSetUp s(kFamilyKiln);
        s.options->SetShowKilnPushes(on);
        const int reset = 1 - on;
        s.options->SetResetDistanceAfterDeadZone(reset);
        s.SetRun(4, 600);
        CGraphView& view = s.Make(900, 600);
        view.OnUpdate(kHintRedraw, DWORD(0));
        auto* bar = dynamic_cast<CGKilnBar*>(view.FindElement(view.GetProfileChart(), "OvenBar"));
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->m_countPerCar, on);
        EXPECT_EQ(bar->m_conversionFlag, reset);
    }
}

TEST(GraphViewLayout, OvenBarUnderTheTimeAxisTitle)
{
    CScopedStringTable texts({{150, "Temperature %s"}, {152, "Time %s"}});
    for (const int height : {420, 600, 900}) {
        SCOPED_TRACE(height);
        CViewSetUp s(kFamilyOven);
        // A conveyor oven: a batch oven has no bar.
        s.SetRun(4, 600)->GetOven()->SetOvenTypeCode(0);
        CGraphView& view = s.Make(900, height);
        view.OnUpdate(kHintRedraw, DWORD(0));
        CGraph* chart = view.GetProfileChart();
        chart->GetPicture();
        auto* bar = dynamic_cast<CGFloatingBar*>(view.FindElement(chart, "OvenBar"));
        ASSERT_NE(bar, nullptr);
        ASSERT_TRUE(bar->IsVisible() && bar->IsDocked());
        EXPECT_FALSE(chart->GetAxis(atBottom).GetTitle().empty());
        const CRect plot = chart->GetPlotRect();
        const CRect& rect = bar->GetBarRect();
        EXPECT_GT(rect.top, plot.bottom + chart->GetBottomAxisRoom());
        EXPECT_LE(rect.bottom, chart->height());
        EXPECT_EQ(rect.Height(), 32);
    }
}

} // namespace graph_view_test

namespace graph_view_test {

// The threshold lines fill the slots up to 19, never below 2.
TEST(GraphViewLimits, ThresholdSlots)
{
    struct Case {
        int levels;
        bool ovenStart;
        int first;
    };
    for (const Case& c : std::vector<Case>{{3, false, 17}, {3, true, 16}, {25, false, 2}, {25, true, 2}, {0, false, 20}}) {
        SCOPED_TRACE(c.levels);
        EXPECT_EQ(CGraphView::FirstThresholdSlot(c.levels, c.ovenStart), c.first);
    }
}

} // namespace graph_view_test

namespace graph_view_test {

// A furnace draws one threshold line, the first level of its recipe's own
// time-at-level settings, in the last slot; a solar run whose analysis
// calculates its time above a level draws that level in slot 0.
TEST(GraphViewLimits, FurnaceAndSolarThresholdLines)
{
    struct Case {
        int family;
        unsigned solarFlags;
        int slot;            // the line expected (-1 none)
        double value;
    };
    for (const Case& c : {Case{kFamilyFurnace, 0u, 19, 150.0}, Case{kFamilySolar, 0x4u, 0, 250.0},
                          Case{kFamilySolar, 0u, -1, 0.0}}) {
        SCOPED_TRACE(::testing::Message() << c.family << " " << c.solarFlags);
        CViewSetUp s(c.family);
        CVekfile* run = s.SetRun(2, 50);
        if (c.family == kFamilyFurnace) {
            auto* recipe = new CFurnaceRecipe;
            auto* levels = dynamic_cast<CTimeAtMeasurementAnalysisParameters*>(recipe->GetTimeAtLevelParameters());
            ASSERT_NE(levels, nullptr);
            for (double level : {150.0, 200.0, 250.0})
                levels->AddLevel(level, 1, -1);
            run->GetProcessFile()->SetRecipe(recipe, 1);
        } else {
            auto* solar = dynamic_cast<CSolarAnalysisParameters*>(
                run->GetRecipe()->FindAnalysisParameters(CSolarAnalysisParameters::kTypeCode, 0));
            if (solar == nullptr) {
                solar = new CSolarAnalysisParameters;
                run->GetRecipe()->AddAnalysisParameters(solar);
            }
            solar->GetTimeAtParameters().ClearLevels();
            solar->GetTimeAtParameters().AddLevel(250.0, 1, -1);
            CSolarAnalysis analysis;
            analysis.SetFlags(c.solarFlags);
            CResultsSet set;
            set.AddAnalysis(&analysis);
            run->AddResultsSet(set);
        }
        s.options->GetGraphOptions().ThresholdLinesVisible = 1;
        CGraphView& view = s.Make();
        view.OnUpdate(kHintRedraw, DWORD(0));
        auto* lines = dynamic_cast<CGColouredLine*>(view.FindElement(view.GetProfileChart(), "ColouredLines"));
        ASSERT_NE(lines, nullptr);
        for (int slot = 0; slot < 20; ++slot) {
            SCOPED_TRACE(slot);
            BOOL active = FALSE;
            lines->GetActive(slot, active);
            EXPECT_EQ(active != 0, slot == c.slot);
            if (slot == c.slot) {
                double value = 0.0;
                lines->GetValue(slot, value);
                EXPECT_DOUBLE_EQ(value, c.value);
            }
        }
    }
}

// A humidity level is drawn on the right axis in the humidity unit shown: a
// dew point (unit 4) is a temperature, in Fahrenheit when the display is;
// relative humidity is never converted.
TEST(GraphViewLimits, HumidityThresholdLineInTheUnitShown)
{
    struct Case {
        int humidityUnit;
        int temperatureUnit;
        double value;
        const char* label;
    };
    for (const Case& c : {Case{4, 1, 50.0, "50.0"}, Case{4, 0, 10.0, "10.0"}, Case{0, 1, 10.0, "10.0"}}) {
        SCOPED_TRACE(::testing::Message() << c.humidityUnit << " " << c.temperatureUnit);
        CViewSetUp s(kFamilyOven);
        s.formatter.SetHumidityUnit(c.humidityUnit);
        s.formatter.SetTemperatureUnit(c.temperatureUnit);
        s.formatter.SetTemperatureDecimals(1);
        CVekfile* run = s.SetRun(2, 50);
        run->GetProbeResult(1)->SetMeasurementType(3);
        auto* levels = new CTimeAtMeasurementAnalysisParameters;
        levels->SetInstance(3);
        levels->AddLevel(10.0, 1, -1);
        run->GetRecipe()->AddAnalysisParameters(levels);
        s.options->GetGraphOptions().ThresholdLinesVisible = 1;
        CGraphView& view = s.Make();
        view.OnUpdate(kHintRedraw, DWORD(0));
        auto* lines = dynamic_cast<CGColouredLine*>(view.FindElement(view.GetProfileChart(), "ColouredLines"));
        ASSERT_NE(lines, nullptr);
        int found = -1;
        for (int slot = 0; slot < 20; ++slot) {
            BOOL active = FALSE;
            int axis = -1;
            lines->GetActive(slot, active);
            lines->GetAxis(slot, axis);
            if (active && axis == 2)
                found = slot;
        }
        ASSERT_GE(found, 0);
        double value = 0.0;
        lines->GetValue(found, value);
        EXPECT_DOUBLE_EQ(value, c.value);
        std::string label;
        lines->GetLabel(found, label);
        EXPECT_EQ(label, std::string(c.label) + " " + s.formatter.GetHumidityUnitText());
    }
}

// The options reach the recipe's curves 1 to 4 by the last digit of their
// name; a tenth curve keeps its looks.
TEST(GraphViewLimits, CurveOptionsByName)
{
    CViewSetUp s(kFamilyOven);
    s.SetRun(1, 50);
    CGraphView& view = s.Make();
    view.OnUpdate(kHintRedraw, DWORD(0));
    CGraph* chart = view.GetProfileChart();
    CGToleranceCurve first;
    first.SetName("GraphProbe 1");
    first.SetInnerColour(RGB(1, 2, 3));
    CGToleranceCurve tenth;
    tenth.SetName("GraphProbe 10");
    tenth.SetInnerColour(RGB(1, 2, 3));
    ASSERT_TRUE(chart->AttachPlugin(&first));
    ASSERT_TRUE(chart->AttachPlugin(&tenth));
    s.options->GetGraphOptions().SetToleranceInnerColour(0, RGB(9, 8, 7));
    view.ApplyOptionsToProfileChart(chart);
    EXPECT_EQ(first.GetInnerColour(), RGB(9, 8, 7));
    EXPECT_EQ(tenth.GetInnerColour(), RGB(1, 2, 3));
    chart->DetachPlugin(&tenth);
    chart->DetachPlugin(&first);
}

// The analysis view's table and the view-data cursor move together, and the
// probe windows hear of it.
// The test profile's window applies its profile through the document's
// command; the survey's set-point window makes the furnace ranges editable
// from the recipe's selected set point, and read-only again when it ends.
// The ranges draw the run's own set points, and a drag of the selected
// window reaches the document with both of the set point's windows.
TEST(GraphViewMessages, PredictionAndFurnaceRangeMessages)
{
    CViewSetUp s(kFamilyFurnace);
    CVekfile* run = s.SetRun(2, 100);
    const long long duration = run->GetFullZoom().GetEndTime().GetMilliseconds();
    ASSERT_GT(duration, 0);
    auto* survey = new CFurnaceSurveyAnalysisParameters;
    for (int i = 0; i < 3; ++i) {
        CFurnaceSurveyAnalysisSetPoint point;
        point.SetSetPointTemperature(CDegreesC(100.0 + 50.0 * i, kUnitCelsius));
        point.SetUpperTolerance(CDegreesC(10.0, kUnitCelsius));
        point.SetLowerTolerance(CDegreesC(-10.0, kUnitCelsius));
        point.SetStartTime(CMilliseconds(duration * (2 * i + 1) / 7));
        point.SetEndTime(CMilliseconds(duration * (2 * i + 2) / 7));
        point.SetSecondStartTime(CMilliseconds(duration * (4 * i + 3) / 14));
        point.SetSecondEndTime(CMilliseconds(duration * (4 * i + 3) / 14 + 1000));
        survey->AddSetPoint(point);
    }
    survey->SetSelectedSetPoint(2);
    ASSERT_NE(run->GetRecipe(), nullptr);
    run->GetRecipe()->AddAnalysisParameters(survey);
    CGraphView& view = s.Make();
    view.OnUpdate(kHintRedraw, DWORD(0));
    SendMessage(&view, RegisterWindowMessage("Test Profile: Apply To Prediction"), 0, 0);
    EXPECT_EQ(s.commands, std::vector<UINT>{32874u});
    auto* ranges = dynamic_cast<CGRanges*>(view.FindElement(view.GetProfileChart(), "FurnaceRanges"));
    ASSERT_NE(ranges, nullptr);
    EXPECT_EQ(ranges->GetParameters(), survey);
    EXPECT_TRUE(ranges->IsReady());
    EXPECT_DOUBLE_EQ(ranges->GetWindowStart(1), static_cast<double>(duration * 3 / 7));
    // Something of the windows is drawn on the chart.
    CGraph* chart = view.GetProfileChart();
    const QImage drawn = chart->GetPicture().copy();
    ranges->SetEnabled(FALSE);
    EXPECT_NE(chart->GetPicture(), drawn);
    ranges->SetEnabled(TRUE);

    SendMessage(&view, RegisterWindowMessage("Analysis View: Edit Furnace Ranges"), 0, 1);
    EXPECT_TRUE(ranges->IsEditable());
    EXPECT_EQ(ranges->GetSelectedSetPoint(), 2);
    ASSERT_GE(ranges->GetEndCursor(), 0);
    const double newEnd = static_cast<double>(duration * 13 / 14);
    const long pixel = chart->GetAxis(atBottom).CalcXPosValue(newEnd);
    ranges->DoOnCursorToolChange(chart, ranges->GetEndCursor(), pixel, 10, newEnd, 0, 0, 0);
    EXPECT_TRUE(s.rangesDragged.empty()) << "not an option window's range";
    ASSERT_EQ(s.setPointRangesDragged.size(), 1u);
    const std::array<double, 4>& reported = s.setPointRangesDragged[0];
    EXPECT_DOUBLE_EQ(reported[0], static_cast<double>(duration * 5 / 7));
    EXPECT_NEAR(reported[1], newEnd, 1.0);
    EXPECT_DOUBLE_EQ(reported[2], static_cast<double>(duration * 11 / 14)) << "the second window as it was";
    EXPECT_DOUBLE_EQ(reported[3], static_cast<double>(duration * 11 / 14 + 1000));
    // A drag the survey stores on a reading of its own: the line moves
    // there, and the window's duration is the stored one.
    const double stored = static_cast<double>((static_cast<long long>(newEnd) + 2000) / 10000 * 10000);
    s.storeDragged = [&](double, double, double, double) {
        survey->GetSetPoint(2)->SetEndTime(CMilliseconds(static_cast<long long>(stored)));
    };
    const double between = stored + 3400.0;
    ranges->DoOnCursorToolChange(chart, ranges->GetEndCursor(), chart->GetAxis(atBottom).CalcXPosValue(between), 10,
                                 between, 0, 0, 0);
    EXPECT_DOUBLE_EQ(ranges->GetWindowEnd(2), stored);
    EXPECT_DOUBLE_EQ(chart->GetTool(ranges->GetEndCursor()).GetValue(), stored);
    s.storeDragged = nullptr;
    SendMessage(&view, RegisterWindowMessage("Analysis View: Edit Furnace Ranges"), 0, 0);
    EXPECT_FALSE(ranges->IsEditable());
    // Stopping reads the set points again: a time put back shows.
    survey->GetSetPoint(2)->SetEndTime(CMilliseconds(duration * 6 / 7));
    SendMessage(&view, RegisterWindowMessage("Analysis View: Edit Furnace Ranges"), 0, 0);
    EXPECT_DOUBLE_EQ(ranges->GetWindowEnd(2), static_cast<double>(duration * 6 / 7));
    // Closing the run takes its set points away from the chart.
    view.OnUpdate(kHintClosing, DWORD(0));
    EXPECT_EQ(ranges->GetParameters(), nullptr);
}

// The results set the user selects decides what the chart marks: a solar
// installation fills the area under the curve only while the area-under-
// curve results are selected (other installations always fill it), and the
// furnace ranges mark the survey's selected window while the survey's
// results are selected, but not while the windows are being edited.
TEST(GraphViewHints, TheSelectedResultsSetDecidesTheAreaFillAndTheMarkedSurveyWindow)
{
    auto addSet = [](CVekfile* run, const CAnalysis& analysis) {
        CResultsSet set;
        set.AddAnalysis(&analysis);
        run->AddResultsSet(set);
    };
    struct Case
    {
        int family;
        int selected;
        BOOL fill;
    };
    // Set 0 holds the area under the curve, set 1 the solar analysis.
    for (const Case& c : {Case{kFamilySolar, 1, FALSE}, Case{kFamilySolar, 0, TRUE}, Case{kFamilySolar, -1, FALSE},
                          Case{kFamilySolar, 5, FALSE}, Case{kFamilyOven, 1, TRUE}}) {
        SCOPED_TRACE(testing::Message() << c.family << " selected " << c.selected);
        CViewSetUp s(c.family);
        CVekfile* run = s.SetRun(2, 100);
        addSet(run, CAreaUnderCurveAnalysis());
        addSet(run, CSolarAnalysis());
        s.selectedResultsSet = c.selected;
        CGraphView& view = s.Make();
        view.OnUpdate(kHintRedraw, DWORD(0));
        auto* area = dynamic_cast<CGAreaUnderCurveRange*>(view.FindElement(view.GetProfileChart(), "AreaUnderCurveRange"));
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(area->m_fillEnabled, c.fill) << "as the chart is built";
        // Selecting the other set of a solar installation turns the fill over.
        s.selectedResultsSet = c.selected == 0 ? 1 : 0;
        view.OnUpdate(kHintResultsSetSelected, DWORD(0));
        EXPECT_EQ(area->m_fillEnabled, c.family == kFamilySolar ? !c.fill : TRUE) << "after the selection";
    }

    CViewSetUp s(kFamilyFurnace);
    CVekfile* run = s.SetRun(2, 100);
    const long long duration = run->GetFullZoom().GetEndTime().GetMilliseconds();
    auto* survey = new CFurnaceSurveyAnalysisParameters;
    for (int i = 0; i < 3; ++i) {
        CFurnaceSurveyAnalysisSetPoint point;
        point.SetSetPointTemperature(CDegreesC(100.0 + 50.0 * i, kUnitCelsius));
        point.SetStartTime(CMilliseconds(duration * (i + 1) / 5));
        point.SetEndTime(CMilliseconds(duration * (i + 2) / 5));
        survey->AddSetPoint(point);
    }
    survey->SetSelectedSetPoint(2);
    run->GetRecipe()->AddAnalysisParameters(survey);
    addSet(run, CAreaUnderCurveAnalysis());
    addSet(run, CFurnaceSurveyAnalysis());
    CGraphView& view = s.Make();
    view.OnUpdate(kHintRedraw, DWORD(0));
    auto* ranges = dynamic_cast<CGRanges*>(view.FindElement(view.GetProfileChart(), "FurnaceRanges"));
    ASSERT_NE(ranges, nullptr);
    EXPECT_FALSE(ranges->IsEditable()) << "nothing edits the windows yet";
    EXPECT_FALSE(ranges->GetHighlightSelected());
    s.selectedResultsSet = 1;
    view.OnUpdate(kHintResultsSetSelected, DWORD(0));
    EXPECT_TRUE(ranges->GetHighlightSelected());
    EXPECT_EQ(ranges->GetSelectedSetPoint(), 2);
    s.selectedResultsSet = 0;
    view.OnUpdate(kHintResultsSetSelected, DWORD(0));
    EXPECT_FALSE(ranges->GetHighlightSelected());
    // While the windows are edited the selection leaves them as they are.
    SendMessage(&view, RegisterWindowMessage("Analysis View: Edit Furnace Ranges"), 0, 1);
    ASSERT_TRUE(ranges->IsEditable());
    survey->SetSelectedSetPoint(0);
    view.OnUpdate(kHintResultsSetSelected, DWORD(0));
    EXPECT_EQ(ranges->GetSelectedSetPoint(), 2);
    SendMessage(&view, RegisterWindowMessage("Analysis View: Edit Furnace Ranges"), 0, 0);
    s.selectedResultsSet = 1;
    view.OnUpdate(kHintResultsSetSelected, DWORD(0));
    EXPECT_TRUE(ranges->GetHighlightSelected());
    EXPECT_EQ(ranges->GetSelectedSetPoint(), 0);
}

// The survey's display options reach the furnace ranges on every update:
// the window and current-window colours, the limit lines, and whether the
// windows are drawn at all.
TEST(GraphViewMessages, FurnaceRangesFollowTheSurveyDisplayOptions)
{
    using Display = CFurnaceSurveyAnalysisDisplayOptions;
    CViewSetUp s(kFamilyFurnace);
    CVekfile* run = s.SetRun(2, 100);
    const long long duration = run->GetFullZoom().GetEndTime().GetMilliseconds();
    auto* survey = new CFurnaceSurveyAnalysisParameters;
    CFurnaceSurveyAnalysisSetPoint point;
    point.SetSetPointTemperature(CDegreesC(150.0, kUnitCelsius));
    point.SetStartTime(CMilliseconds(duration / 4));
    point.SetEndTime(CMilliseconds(duration / 2));
    survey->AddSetPoint(point);
    run->GetRecipe()->AddAnalysisParameters(survey);
    {
        CFurnaceSurveyAnalysis analysis;
        analysis.SetDisplayOptions(new Display);
        CResultsSet set;
        set.AddAnalysis(&analysis);
        run->AddResultsSet(set);
    }
    auto* display = dynamic_cast<Display*>(run->GetResultsSet(0)->GetAnalysis(0)->GetDisplayOptions());
    ASSERT_NE(display, nullptr);
    CGraphView& view = s.Make();
    auto* ranges = dynamic_cast<CGRanges*>(view.FindElement(view.GetProfileChart(), "FurnaceRanges"));
    ASSERT_NE(ranges, nullptr);
    struct Case {
        int shown, limits;
        COLORREF fill, current;
    };
    for (const Case& c : {Case{1, 1, RGB(10, 20, 30), RGB(40, 50, 60)}, Case{1, 0, RGB(70, 80, 90), RGB(1, 2, 3)},
                          Case{0, 1, RGB(5, 6, 7), RGB(8, 9, 10)}, Case{1, 1, RGB(11, 12, 13), RGB(14, 15, 16)}}) {
        SCOPED_TRACE(c.fill);
        display->SetSwitch(Display::kShowGraphRange, c.shown);
        display->SetSwitch(Display::kShowHorizontalLimits, c.limits);
        display->SetSwitch(Display::kGraphRangeColour, static_cast<int>(c.fill));
        display->SetSwitch(Display::kCurrentRangeColour, static_cast<int>(c.current));
        view.OnUpdate(kHintRedraw, DWORD(0));
        EXPECT_EQ(ranges->GetParameters(), survey);
        EXPECT_EQ(ranges->IsEnabled() != 0, c.shown != 0);
        EXPECT_EQ(ranges->GetShowLimits() != 0, c.limits != 0);
        EXPECT_EQ(ranges->GetFillColour(), c.fill);
        EXPECT_EQ(ranges->GetSelectedFillColour(), c.current);
    }
}

// The survey's set points changed in place (the survey's Finish finds their
// approach starts, its settings move a window) are drawn as they are now at
// the next update, as they would be once the run is opened again.
TEST(GraphViewMessages, FurnaceRangesDrawTheSetPointsAsTheyAreNow)
{
    CViewSetUp s(kFamilyFurnace);
    CVekfile* run = s.SetRun(2, 100);
    const long long duration = run->GetFullZoom().GetEndTime().GetMilliseconds();
    ASSERT_GT(duration, 0);
    auto* survey = new CFurnaceSurveyAnalysisParameters;
    survey->m_nShowApproachStart = 1;
    CFurnaceSurveyAnalysisSetPoint point;
    point.SetSetPointTemperature(CDegreesC(150.0, kUnitCelsius));
    point.SetStartTime(CMilliseconds(duration / 2));
    point.SetEndTime(CMilliseconds(duration * 3 / 4));
    survey->AddSetPoint(point);
    run->GetRecipe()->AddAnalysisParameters(survey);
    CGraphView& view = s.Make();
    view.OnUpdate(kHintRedraw, DWORD(0));
    auto* ranges = dynamic_cast<CGRanges*>(view.FindElement(view.GetProfileChart(), "FurnaceRanges"));
    ASSERT_NE(ranges, nullptr);
    ASSERT_EQ(ranges->GetParameters(), survey);
    const double start = static_cast<double>(duration / 2);
    EXPECT_DOUBLE_EQ(ranges->GetLeadIn(0), start) << "no approach found yet: none drawn";

    CFurnaceSurveyAnalysisSetPoint* stored = survey->GetSetPoint(0);
    stored->SetApproachStart(CMilliseconds(duration / 4));
    stored->SetEndTime(CMilliseconds(duration * 7 / 8));
    view.OnUpdate(kHintRedraw, DWORD(0));
    EXPECT_DOUBLE_EQ(ranges->GetLeadIn(0), static_cast<double>(duration / 4));
    EXPECT_DOUBLE_EQ(ranges->GetWindowEnd(0), static_cast<double>(duration * 7 / 8));
}

TEST(GraphViewMessages, TopRowMovesTheCursorAndTheProbeWindows)
{
    CViewSetUp s(kFamilyOven);
    s.SetRun(2, 100);
    CGraphView& view = s.Make();
    view.OnUpdate(kHintRedraw, DWORD(0));
    SendMessage(&view, RegisterWindowMessage("Analysis View: View Data Visible"), 0, 1);
    auto* cursor = dynamic_cast<CGViewDataCursor*>(CGraphView::FindPluginByType(view.GetProfileChart(), "CGViewDataCursor"));
    ASSERT_NE(cursor, nullptr);
    EXPECT_TRUE(cursor->IsVisible());
    std::vector<long long> heard;
    view.SetProbeWindowCursorCallback(0, [&heard](const CMilliseconds& time) { heard.push_back(time.GetMilliseconds()); });
    CMilliseconds time(42000);
    SendMessage(&view, RegisterWindowMessage("Analysis View: Top Row Changed"), 1, reinterpret_cast<LPARAM>(&time));
    EXPECT_EQ(s.run->GetCursorTime().GetMilliseconds(), 42000);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], 42000);
    // The cursor is drawn there: a line down the plot on the run's
    // view-data probe.
    CGraph* chart = view.GetProfileChart();
    const QImage shown = chart->GetPicture().copy();
    cursor->SetVisible(FALSE);
    const QImage hidden = chart->GetPicture().copy();
    cursor->SetVisible(TRUE);
    const CRect plot = chart->GetPlotRect();
    const int x = static_cast<int>(chart->GetAxis(atBottom).CalcXPosValue(42000.0));
    int differing = 0;
    for (int y = plot.top + 1; y < plot.bottom - 1; ++y)
        for (int dx = -1; dx <= 1; ++dx)
            if (shown.pixel(x + dx, y) != hidden.pixel(x + dx, y)) {
                ++differing;
                break;
            }
    EXPECT_GT(differing, (plot.bottom - plot.top) / 2);
    // Dragged on the chart, the cursor takes the run's view-data position
    // with it and the analysis view's table is told (hint 21).
    s.hintsSent.clear();
    const int y = (plot.top + plot.bottom) / 2;
    const int to = static_cast<int>(chart->GetAxis(atBottom).CalcXPosValue(70000.0));
    cursor->DoOnMouseMove(chart, 0, x, y);
    ASSERT_EQ(cursor->DoOnMouseDown(chart, 1, 0, x, y), 2);
    cursor->DoOnMouseMove(chart, 0, to, y);
    cursor->DoOnMouseUp(chart, 1, 0, to, y);
    EXPECT_NEAR(static_cast<double>(s.run->GetCursorTime().GetMilliseconds()), 70000.0, 2000.0);
    EXPECT_NE(std::find(s.hintsSent.begin(), s.hintsSent.end(), kHintSettingsPageChanged), s.hintsSent.end());
    EXPECT_NEAR(static_cast<double>(heard.back()), 70000.0, 2000.0);
    SendMessage(&view, RegisterWindowMessage("Analysis View: View Data Visible"), 0, 0);
    EXPECT_FALSE(cursor->IsVisible());
}

} // namespace graph_view_test

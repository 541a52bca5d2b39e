/*
 * Renders whole 800 x 600 charts with several plug-ins attached and compares each picture with a
 * stored image. The probe curves are computed from a formula, so the same data is drawn on each
 * run. Each test builds a run, attaches the axes plug-in before the plug-ins that draw the run,
 * and reports the comparison's message on failure.
 */
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/plugins/g_axes.h"
#include "kalvix/graph/ui/plugins/g_floating_bar.h"
#include "kalvix/graph/ui/plugins/g_legend.h"
#include "kalvix/graph/ui/plugins/g_memos.h"
#include "kalvix/graph/ui/plugins/g_probe_result.h"
#include "kalvix/graph/ui/plugins/g_surface.h"
#include "kalvix/graph/ui/plugins/g_thermo_graph.h"
#include "kalvix/graph/ui/plugins/g_zones.h"
#include "kalvix/graph/ui/tests/oven_run_fixture.h"
#include "kalvix/graph/ui/tests/plain_chart.h"
#include "kalvix/model/process/memo.h"
#include "kalvix/model/process/product.h"
#include "platform/chart/graph.h"
#include "platform/ui/tests/golden_image.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

// Pictures of whole charts where no pixel is fixed by design: compared with
// stored images within the golden-image tolerance. Regenerate with
// KALVIX_UPDATE_GOLDEN=1 build/kalvix/graph_ui_tests --gtest_filter=PluginGolden*
namespace plugin_golden_test {

// A probe sampled every 100 ms from the start times given, rising and
// falling like a reflow profile.
CProbeResult* ProfileProbe(int number, std::vector<std::pair<long long, int>> segments)
{
    // The curve is half a sine wave over 12 s, lowered by 12 degrees per probe number. Probe 2
    // starts at 25 - 24 = 1 degree, peaks at 201 after 6 s and is back near 1 at 12 s.
    auto* probe = new CProbeResult(number);
    probe->SetMeasurementType(0);
    probe->SetProbeType(2);
    for (const auto& [start, count] : segments) {
        std::vector<double> values;
        for (int i = 0; i < count; ++i) {
            // The time includes the segment's start, so a later segment carries on along the same
            // curve instead of beginning a new one.
            const double t = (start + i * 100) / 12000.0;
            values.push_back(25 + 200 * std::sin(t * 3.14159) - number * 12);
        }
        probe->AppendSegment(values.data(), CMilliseconds(100), CMilliseconds(start), count);
    }
    return probe;
}

TEST(PluginGolden, MainGraphWithItsPlugins)
{
    kalvix::ui::test::App();
    // The zones add up to 12000 mm, which at 1 mm/ms fills the chart's 12 s exactly. With 0
    // samples the fixture's own probe stays empty.
    oven_run_fixture::COvenRun r({{3000, "Preheat", 1, 150, 140}, {4000, "Soak", 1, 180, 180},
                                  {3000, "Peak", 1, 240, 230}, {2000, "Cool", 0, 50, 50}},
                                 0);
    // 121 samples, not 120, because both ends count: the last one falls on 12000 ms.
    r.run.AddProbeResult(ProfileProbe(2, {{0, 121}}));
    r.run.AddProbeResult(ProfileProbe(3, {{0, 50}, {7000, 51}}));   // a break at 5-7 s
    r.run.AddMemo([] {
        CMemo memo;
        memo.SetMemoType(0);
        memo.SetPosition(CMilliseconds(8000), 60);
        // The end point lies just above the 201 degree peak of probe 2 at 6 s.
        memo.SetEndPoint(CMilliseconds(6000), 210);
        memo.SetText("Peak zone");
        memo.SetColour(RGB(255, 255, 160));
        return memo;
    }());
    plain_chart::CRunChart chart;
    ASSERT_TRUE(chart.attached);
    CGraph& graph = chart.graph;
    CGZones zones(&r.run);
    ASSERT_TRUE(graph.AttachPlugin(&zones));
    // The graph is given the plug-ins' addresses, so they are held by pointer and stay in place
    // when the vector grows.
    std::vector<std::unique_ptr<CGProbeResult>> traces;
    // Index 0 is the fixture's empty probe, so the traces start at 1.
    for (int i = 1; i < 3; ++i) {
        traces.push_back(std::make_unique<CGProbeResult>(&r.run, -1));
        traces.back()->SetProbeIndex(i);
        ASSERT_TRUE(graph.AttachPlugin(traces.back().get()));
    }
    CGOvenBar bar(&r.run);
    bar.SetCaption("mm");
    ASSERT_TRUE(graph.AttachPlugin(&bar));
    CGMemos memos(&r.run);
    ASSERT_TRUE(graph.AttachPlugin(&memos));
    CGLegend legend;
    ASSERT_TRUE(graph.AttachPlugin(&legend));
    // One drawing goes ahead of the compared one, so the stored image shows a chart that has been
    // drawn before.
    graph.GetPicture();
    const auto result = kalvix::ui::test::CompareWithGolden(
        graph.GetPicture(), QStringLiteral(KALVIX_TEST_DATA_DIR "/main_graph_plugins.png"));
    EXPECT_TRUE(result.passed) << result.message;
}

TEST(PluginGolden, SurfaceInTheDefaultAspect)
{
    kalvix::ui::test::App();
    CVekfile run;
    // The 12 degree steps between the probes give the surface a slope across them. The values run
    // from about -35 for probe 5 at the ends to 213 for probe 1 at 6 s, and the palette has to
    // cover that span.
    for (int number = 1; number <= 5; ++number)
        run.AddProbeResult(ProfileProbe(number, {{0, 121}}));
    CGraph graph;
    graph.resize(800, 600);
    CGAxes axes;
    ASSERT_TRUE(graph.AttachPlugin(&axes));
    CGSurface surface(&run);
    surface.SetPaletteFollowsData(TRUE);
    ASSERT_TRUE(graph.AttachPlugin(&surface));
    const auto result = kalvix::ui::test::CompareWithGolden(graph.GetPicture(),
                                                            QStringLiteral(KALVIX_TEST_DATA_DIR "/surface.png"));
    EXPECT_TRUE(result.passed) << result.message;
}

TEST(PluginGolden, ThermographWithItsScale)
{
    kalvix::ui::test::App();
    oven_run_fixture::COvenRun r({{6000, "A", 1, 150, 150}, {6000, "B", 1, 200, 200}}, 0);
    // At 1 mm/ms a product of 300 mm takes 300 ms to pass a point, three sampling steps.
    r.run.GetProcessFile()->GetProduct()->SetLength(CMillimeters(300, kLengthMillimeters));
    for (int number = 2; number <= 5; ++number)
        r.run.AddProbeResult(ProfileProbe(number, {{0, 121}}));
    // Passed on by address, so it is declared ahead of the plug-in and outlives it.
    CUnitsFormatter formatter;
    CGraph graph;
    graph.resize(800, 600);
    CGAxes axes;
    ASSERT_TRUE(graph.AttachPlugin(&axes));
    CGThermoGraph thermo(&r.run);
    thermo.SetUnitsFormatter(&formatter);
    ASSERT_TRUE(graph.AttachPlugin(&thermo));
    graph.GetPicture();
    const auto result = kalvix::ui::test::CompareWithGolden(graph.GetPicture(),
                                                            QStringLiteral(KALVIX_TEST_DATA_DIR "/thermograph.png"));
    EXPECT_TRUE(result.passed) << result.message;
}

} // namespace plugin_golden_test

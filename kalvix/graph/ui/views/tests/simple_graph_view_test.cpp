#include "kalvix/foundation/command_ids.h"
#include "kalvix/foundation/view_hints.h"
#include "kalvix/graph/ui/plugins/g_axes.h"
#include "kalvix/graph/ui/views/simple_graph_view.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/ui/tests/test_app.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace simple_graph_view_test {

// Probes 1..n, one sample a second for the given seconds, probe k at 100 + 10k.
std::unique_ptr<CVekfile> MakeRun(int probes, int seconds)
{
    auto run = std::make_unique<CVekfile>();
    for (int n = 1; n <= probes; ++n) {
        std::vector<double> values(static_cast<size_t>(seconds) + 1, 100.0 + 10 * n);
        auto* probe = new CProbeResult(n);
        probe->SetMeasurementType(0);
        probe->SetData(values.data(), static_cast<int>(values.size()), CMilliseconds(1000), 0);
        run->AddProbeResult(probe);
    }
    run->UpdateFullZoom();
    return run;
}

class SimpleGraphViewTest : public ::testing::Test
{
protected:
    void SetUp() override { kalvix::ui::test::App(); }
};

TEST_F(SimpleGraphViewTest, PaddingWidensTimeByThreeAndValuesByFivePercentAtLeastATenth)
{
    CSimpleGraphView view;
    CZoom zoom;
    zoom.Set(CMilliseconds(0), CMilliseconds(1000000), 20, 20);
    view.PadZoom(zoom, true, true);
    EXPECT_EQ(zoom.GetStartTime().GetMilliseconds(), -30000);
    EXPECT_EQ(zoom.GetEndTime().GetMilliseconds(), 1030000);
    EXPECT_NEAR(zoom.GetLowValue(), 19.9, 1e-12);
    EXPECT_NEAR(zoom.GetHighValue(), 20.1, 1e-12);
}

TEST_F(SimpleGraphViewTest, ShowingARunTwiceKeepsOneTracePerTemperatureProbe)
{
    QWidget parent;
    auto run = MakeRun(3, 100);
    run->GetProbeResult(2)->SetMeasurementType(1);
    CSimpleGraphView view;
    view.resize(400, 300);
    ASSERT_TRUE(view.Create(&parent, 1));
    view.SetVekfile(run.get());
    view.SetVekfile(run.get());
    EXPECT_EQ(view.GetTraceCount(), 2);
    long traces = 0;
    for (long i = 0; i < view.GetNumberOfPlugins(); ++i)
        traces += view.GetPlugin(i)->IsType("CGProbeResult") ? 1 : 0;
    EXPECT_EQ(traces, 2);
    view.SetVekfile(nullptr);
    EXPECT_EQ(view.GetTraceCount(), 0);
}

TEST_F(SimpleGraphViewTest, ZoomsNarrowerThanFiftyMillisecondsOrATenthAreRefused)
{
    QWidget parent;
    auto run = MakeRun(1, 100);
    CSimpleGraphView view;
    view.resize(400, 300);
    view.Create(&parent, 1);
    view.SetVekfile(run.get());
    const CZoom before = view.GetCurrentZoom();
    struct Case { CTRect rect; int answer; };
    const Case cases[] = {{CTRect(1000, 120, 1040, 100), 0}, {CTRect(1000, 100.05, 9000, 100), 0},
                          {CTRect(1000, 130, 9000, 100), 1}};
    for (const Case& c : cases) {
        CTRect rect = c.rect;
        EXPECT_EQ(view.OnAxesZoom({.axes = view.GetAxes(), .run = run.get(), .zoomed = 1, .rect = &rect}), c.answer);
    }
    double minimum = 0, maximum = 0;
    view.GetAxes()->GetAxisRange(atBottom, minimum, maximum);
    EXPECT_NE(before.GetStartTime().GetMilliseconds(), 1000);
    EXPECT_EQ(view.GetCurrentZoom().GetStartTime().GetMilliseconds(), 1000);
}

TEST_F(SimpleGraphViewTest, TheZoomTargetsFirstReleaseWritesItsUserZoomOnce)
{
    QWidget parent;
    auto run = MakeRun(1, 100);
    CSimpleGraphView view;
    view.resize(400, 300);
    view.Create(&parent, 1);
    std::vector<int> hints;
    view.SetUpdateViewsHandler([&hints](int hint) { hints.push_back(hint); });
    view.SetZoomTarget(run.get());
    view.SetVekfile(run.get());
    view.OnChartMouseUp({.chart = &view, .button = 1});
    view.OnChartMouseUp({.chart = &view, .button = 1});
    ASSERT_EQ(hints, (std::vector<int>{kHintZoomChanged}));
    EXPECT_EQ(run->GetZoomMode(), 3);
    EXPECT_EQ(run->GetUserZoom().GetStartTime(), view.GetCurrentZoom().GetStartTime());
}

TEST_F(SimpleGraphViewTest, NoTooltipFartherThanThreePercentAndTheLargeStateGreysItsCommand)
{
    QWidget parent;
    auto run = MakeRun(2, 100);
    CSimpleGraphView view;
    view.resize(400, 300);
    view.Create(&parent, 1);
    view.SetVekfile(run.get());
    double minimum = 0, maximum = 0;
    ASSERT_TRUE(view.GetAxes()->GetAxisRange(atLeft, minimum, maximum));
    const double span = maximum - minimum;
    EXPECT_FALSE(view.FindNearestProbeTip(50000, 110 + 0.02 * span).empty());
    EXPECT_TRUE(view.FindNearestProbeTip(50000, 110 - 0.04 * span).empty());
    view.OnGraphHeightLarge();
    EXPECT_FALSE(view.IsMenuCommandEnabled(ID_GRAPH_HEIGHT_LARGE));
    EXPECT_TRUE(view.IsMenuCommandEnabled(ID_GRAPH_HEIGHT_SMALL));
    view.HighlightProbe(2);
    EXPECT_EQ(view.GetSeries(1).GetLinePen().GetWidth(), 2);
    view.HighlightProbe(9);
    EXPECT_EQ(view.GetSeries(1).GetLinePen().GetWidth(), 1);
}

} // namespace simple_graph_view_test

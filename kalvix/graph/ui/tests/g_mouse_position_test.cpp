/*
 * Checks how the mouse position plugin finds the sample nearest to the mouse and reports clicks
 * and hovers on it. The fixture fills a chart with four level series, attaches the plugin and
 * draws once; tests then turn axis values into pixels and call the plugin directly or through the
 * chart. Owner gathers the reports in order, so a test can check both what was reported and that
 * nothing else was.
 */
#include "kalvix/graph/ui/plugins/g_mouse_position.h"
#include "kalvix/graph/ui/tests/plain_chart.h"
#include "platform/chart/graph.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <vector>

namespace g_mouse_position_test {

// Keeps the kind and the series and point of each report: 8 a click, 5 a
// point hover, 1 a hover withdrawn.
struct Owner
{
    struct Report { int code; long series; long point; };
    std::vector<Report> reports;
    std::vector<SMouseClickEvent> clicks;
    int OnClick(const SMouseClickEvent& e)
    {
        clicks.push_back(e);
        reports.push_back({8, e.series, e.point});
        return 1;
    }
    SMouseHoverHandlers Hover()
    {
        SMouseHoverHandlers handlers;
        handlers.point = [this](const SMousePointHoverEvent& e) { return reports.push_back({5, e.series, e.point}), 1; };
        // A withdrawn hover has no series or point to record, so both are stored as -1.
        handlers.withdrawn = [this](const SMouseHoverWithdrawnEvent&) { return reports.push_back({1, -1, -1}), 1; };
        return handlers;
    }
};

class GMousePositionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kalvix::ui::test::App();
        plain_chart::SetUpPlainChart(graph, 100, 0, 100);
        // Four series sampled alike at x = 0, 10, ... 100: y = 20, 50, 52
        // and 20 again.
        int n = 0;
        // Point i of a series lies at x = 10 * i, which the tests use to get from an index to a
        // value. The levels 50 and 52 are close enough to test the choice between neighbours, and
        // the two at 20 test a tie.
        for (double level : {20.0, 50.0, 52.0, 20.0}) {
            CTSeries s = graph.GetSeries(graph.AddSeries(nullptr, "S" + std::to_string(n++), scLine));
            for (int i = 0; i <= 10; ++i)
                s.AddXY(i * 10.0, level);
        }
        ASSERT_TRUE(graph.AttachPlugin(&mouse));
        graph.GetPicture();
        mouse.SetClickCallback([this](const SMouseClickEvent& e) { return owner.OnClick(e); });
    }
    long X(double v) { return graph.GetAxis(atBottom).CalcXPosValue(v); }
    long Y(double v) { return graph.GetAxis(atLeft).CalcYPosValue(v); }
    // Calls App() before graph is constructed, which SetUp would be too late for.
    struct AppFirst { AppFirst() { kalvix::ui::test::App(); } } appFirst;
    CGraph graph;
    CGMousePosition mouse;
    Owner owner;
};

TEST_F(GMousePositionTest, ReadoutIntervalDrivesTheChartTimer)
{
    mouse.SetReadoutInterval(CMilliseconds(250));
    EXPECT_TRUE(graph.GetTimerEnabled());
    EXPECT_EQ(graph.GetTimerInterval(), 250);
    mouse.SetReadoutInterval(CMilliseconds(0));
    EXPECT_FALSE(graph.GetTimerEnabled());
    // Switched on by hand, behind the plugin's back, so that a repeated interval of 0 would be
    // noticed if it switched the timer off again.
    graph.SetTimerEnabled(TRUE);
    mouse.SetReadoutInterval(CMilliseconds(0));   // the same interval: nothing happens
    EXPECT_TRUE(graph.GetTimerEnabled());
    graph.SetTimerEnabled(FALSE);
}

TEST_F(GMousePositionTest, ThePointIsChosenByXAndTheSeriesByVerticalDistance)
{
    struct Case { double x, y; long series, point; };
    // For 31, 53 the nearest sample is at x = 30, index 3; there the levels are 33, 3, 1 and 33
    // away, so series 2 wins. For 70, 50.2 the distance is 0.2 to series 1 and 1.8 to series 2.
    const Case cases[] = {
        {30, 21, 0, 3},     // as near the last series as the first: the lower index wins
        {31, 53, 2, 3},     // x goes to the sample at 30, the series by vertical distance
        {70, 50.2, 1, 7},
    };
    for (const Case& c : cases) {
        long point = -1, series = -1;
        double xv = 0, yv = 0;
        // HitTest fills the point before the series, the other way round from Case. Both are long,
        // so a swap would compile.
        ASSERT_TRUE(mouse.HitTest(X(c.x), Y(c.y), point, series, xv, yv)) << c.x;
        EXPECT_EQ(series, c.series) << c.x << "," << c.y;
        EXPECT_EQ(point, c.point) << c.x << "," << c.y;
        // The value returned is that of the sample, not of the mouse: at 31 it is 30.
        EXPECT_EQ(xv, c.point * 10.0);
    }
    long point = -1, series = -1;
    double xv = 0, yv = 0;
    // The nearest level, 52, is 38 units below the mouse.
    EXPECT_FALSE(mouse.HitTest(X(30), Y(90), point, series, xv, yv)) << "no series within 10 pixels";
}

TEST_F(GMousePositionTest, TwoDimensionalSearchAndClicks)
{
    mouse.SetNearestInTwoDimensions(1);
    long point = -1, series = -1;
    double xv = 0, yv = 0;
    // The sample at 40, 52 is one unit away along x and none along y.
    ASSERT_TRUE(mouse.HitTest(X(41), Y(52), point, series, xv, yv));
    EXPECT_EQ(series, 2);
    EXPECT_EQ(point, 4);

    // A press inside the plot reports code 8 and is taken; outside it is
    // left to the chart.
    EXPECT_EQ(mouse.DoOnMouseDown(&graph, 1, 0, X(41), Y(52)), 1);
    ASSERT_EQ(owner.reports.size(), 1u);
    EXPECT_EQ(owner.reports[0].code, 8);
    EXPECT_EQ(owner.reports[0].series, 2);
    const CRect plot = graph.GetPlotRect();
    EXPECT_EQ(mouse.DoOnMouseDown(&graph, 1, 0, plot.left - 3, plot.top + 5), 0);
    EXPECT_EQ(owner.reports.size(), 1u);
}

TEST_F(GMousePositionTest, APressAndAReleaseReportEveryDatumInItsField)
{
    struct Case { bool press; long button, shift; int pressed; };
    // Button and shift differ within each case and between the two, so swapped or fixed fields
    // would fail.
    const Case cases[] = {{true, 1, 4, 1}, {false, 2, 1, 0}};
    for (const Case& c : cases) {
        owner.clicks.clear();
        if (c.press)
            mouse.DoOnMouseDown(&graph, c.button, c.shift, X(41), Y(52));
        else
            mouse.DoOnMouseUp(&graph, c.button, c.shift, X(41), Y(52));
        ASSERT_EQ(owner.clicks.size(), 1u) << c.press;
        const SMouseClickEvent& e = owner.clicks[0];
        EXPECT_EQ(e.plugin, &mouse);
        EXPECT_EQ(e.pressed, c.pressed);
        EXPECT_EQ(e.button, c.button);
        EXPECT_EQ(e.shift, c.shift);
        EXPECT_EQ(e.series, 2);
        EXPECT_EQ(e.point, 4);
        // The mouse is at 41, but the event carries the sample's own x.
        EXPECT_DOUBLE_EQ(e.x, 40);
        EXPECT_DOUBLE_EQ(e.y, 52);
    }
}

TEST_F(GMousePositionTest, HoverWaitsShowsAndIsWithdrawn)
{
    mouse.SetHoverCallback(owner.Hover());
    // The first move onto a point starts the wait: state 1, with nothing reported yet.
    graph.ChartMouseMove(0, X(50), Y(20));
    EXPECT_EQ(mouse.GetHoverState(), 1);
    // Called directly in place of waiting for the delay to run out.
    mouse.ShowHover();
    EXPECT_EQ(mouse.GetHoverState(), 2);
    ASSERT_EQ(owner.reports.size(), 1u);
    EXPECT_EQ(owner.reports[0].code, 5);
    EXPECT_EQ(owner.reports[0].point, 5);
    // Moving on the same point keeps the report; leaving the plot withdraws it.
    graph.ChartMouseMove(0, X(50) + 1, Y(20));
    EXPECT_EQ(mouse.GetHoverState(), 2);
    const CRect plot = graph.GetPlotRect();
    graph.ChartMouseMove(0, plot.left - 3, plot.top + 3);
    EXPECT_EQ(mouse.GetHoverState(), 0);
    // Two reports in all, so the small move on the same point added none.
    ASSERT_EQ(owner.reports.size(), 2u);
    EXPECT_EQ(owner.reports[1].code, 1);
}

} // namespace g_mouse_position_test

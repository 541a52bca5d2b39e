#include "kalvix/graph/ui/g_axes.h"
#include "platform/ui/tests/test_app.h"
#include "platform/chart/graph.h"

#include <gtest/gtest.h>

#include <cmath>

namespace g_axes_test {

namespace {

class GAxesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kalvix::ui::test::App();
        graph.resize(800, 500);
        ASSERT_TRUE(graph.AttachPlugin(&axes));
        axes.PiAddSeries("trace", scLine);
        CTSeries s = graph.GetSeries(0);
        s.AddXY(0, 10);
        s.AddXY(600000, 30);
        graph.GetPicture();
    }
    struct AppFirst { AppFirst() { kalvix::ui::test::App(); } } appFirst;
    CGraph graph;
    CGAxes axes;
};

TEST_F(GAxesTest, ASecondAxesPluginIsRefused)
{
    CGAxes second;
    EXPECT_FALSE(graph.AttachPlugin(&second));
    EXPECT_FALSE(second.IsAttached());
    EXPECT_EQ(graph.CountPlugins("CGAxes"), 1);
}

TEST_F(GAxesTest, ADisabledPluginHidesAllAxes)
{
    EXPECT_TRUE(graph.GetAxis(atLeft).GetVisible());
    EXPECT_TRUE(graph.GetAxis(atBottom).GetVisible());
    axes.SetAxisVisible(atRight, TRUE);
    axes.SetEnabled(FALSE);
    for (int a = atLeft; a <= atDepth; ++a)
        EXPECT_FALSE(graph.GetAxis(a).GetVisible()) << a;
    axes.SetEnabled(TRUE);
    EXPECT_TRUE(graph.GetAxis(atRight).GetVisible());
}

TEST_F(GAxesTest, ARangeIsHeldInsideTheLimits)
{
    axes.SetAxisLimits(atLeft, 0, 300);
    axes.SetAxisRange(atLeft, -50, 400);
    double mn, mx;
    axes.GetAxisRange(atLeft, mn, mx);
    EXPECT_EQ(mn, 0);
    EXPECT_EQ(mx, 300);
    EXPECT_EQ(graph.GetAxis(atLeft).GetMinimum(), 0);
    EXPECT_EQ(graph.GetAxis(atLeft).GetMaximum(), 300);
}

TEST_F(GAxesTest, NarrowZoomsWidenToTheSmallestStepAboutTheSameCentre)
{
    struct Case { int axis; double lo, hi, smallest, wantLo, wantHi; };
    const Case cases[] = {
        {atLeft, 20.0, 20.05, 0.1, 19.95, 20.10},             // 0.05 high -> 0.15
        {atBottom, 10000, 12000, 5000, 7500, 14500},          // 2 s -> 7 s
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.axis);
        graph.UndoZoom();
        axes.SetLabellerMinStep(c.axis, c.smallest);
        // Zoom to the window through the chart, as a drag would.
        CTAxis axis = graph.GetAxis(c.axis);
        CTAxis other = graph.GetAxis(c.axis == atLeft ? atBottom : atLeft);
        graph.GetPicture();
        if (c.axis == atLeft) {
            graph.GetAxis(atLeft).SetMinMax(c.lo, c.hi);
        } else {
            graph.GetAxis(atBottom).SetMinMax(c.lo, c.hi);
        }
        axes.DoOnZoom(&graph);
        EXPECT_TRUE(axes.IsZoomed());
        EXPECT_NEAR(axis.GetMinimum(), c.wantLo, 1e-9);
        EXPECT_NEAR(axis.GetMaximum(), c.wantHi, 1e-9);
        (void)other;
    }
}

TEST_F(GAxesTest, TimeAxisLabelsComeFromTheLabeller)
{
    graph.GetAxis(atBottom).SetMinMax(0, 600000);
    double value = 0;
    BOOL more = FALSE;
    EXPECT_EQ(axes.DoOnGetNextAxisLabel(&graph, atBottom, 0, &value, &more), 2);
    EXPECT_EQ(axes.GetLabellerRecord(atBottom)->step, 60000);
}

struct LabelOwner
{
    double seen = 0;
    int OnLabel(int count, va_list args)
    {
        if (count != 9)
            return 0;
        va_arg(args, CGAxes*);
        va_arg(args, CVekfile*);
        va_arg(args, CProcessFile*);
        va_arg(args, int);
        va_arg(args, long);
        va_arg(args, long);
        seen = va_arg(args, double);
        std::string* text = va_arg(args, std::string*);
        *text = "t=" + *text;
        return 1;
    }
};

TEST_F(GAxesTest, TheLabelCallbackRewritesScaleLabels)
{
    LabelOwner owner;
    axes.SetAxisLabels(atLeft, TRUE, "###0.#", new CMemberPtr<LabelOwner>(&owner, &LabelOwner::OnLabel));
    std::string text = "-12.5";
    EXPECT_EQ(axes.DoOnGetAxisLabel(&graph, atLeft, -1, -1, &text), 1);
    EXPECT_EQ(owner.seen, -12.5);
    EXPECT_EQ(text, "t=-12.5");
}

} // namespace

} // namespace g_axes_test

#include "kalvix/graph/ui/plugins/g_axes.h"
#include "platform/ui/tests/test_app.h"
#include "platform/chart/graph.h"

#include <gtest/gtest.h>

#include <QFontMetrics>

#include <cmath>
#include <vector>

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

// Pixels of one colour in a column between two rows.
int CountInColumn(const QImage& image, int x, int top, int bottom, QRgb colour)
{
    int n = 0;
    for (int y = top; y < bottom; ++y)
        n += image.pixel(x, y) == colour ? 1 : 0;
    return n;
}

TEST_F(GAxesTest, TicksMinorTicksAndInnerTicksLieWhereTheirSettingsPutThem)
{
    axes.SetAxisRange(atLeft, 0, 100);
    graph.GetSeries(0).SetActive(FALSE);   // no trace over the ticks
    const SGAxisPen red{RGB(255, 0, 0), psSolid, 1, TRUE};
    const SGAxisPen blue{RGB(0, 0, 255), psSolid, 1, TRUE};
    const SGAxisPen green{RGB(0, 160, 0), psSolid, 1, TRUE};
    axes.SetAxisTicks(atLeft, TRUE, red, 6);
    axes.SetAxisMinorTicks(atLeft, TRUE, blue, 2, 4);   // length 2, four between labels
    axes.SetAxisInnerTicks(atLeft, TRUE, green, 3);
    const QImage on = graph.GetPicture().copy();
    const CRect plot = graph.GetPlotRect();
    const int axisX = graph.GetAxis(atLeft).GetPosAxis();
    const int majors = CountInColumn(on, axisX - 3, plot.top, plot.bottom, qRgb(255, 0, 0));
    EXPECT_GE(majors, 3);
    // Minor ticks are 2 pixels long: at x - 2 but not at x - 4, four per gap.
    const int minors = CountInColumn(on, axisX - 2, plot.top, plot.bottom, qRgb(0, 0, 255));
    EXPECT_EQ(minors, 4 * (majors - 1));
    EXPECT_EQ(CountInColumn(on, axisX - 4, plot.top, plot.bottom, qRgb(0, 0, 255)), 0);
    // Inner ticks reach 3 pixels into the plot, one per label.
    EXPECT_EQ(CountInColumn(on, axisX + 2, plot.top, plot.bottom, qRgb(0, 160, 0)), majors);
    EXPECT_EQ(CountInColumn(on, axisX + 4, plot.top, plot.bottom, qRgb(0, 160, 0)), 0);

    // Hidden again: the getters give the settings back and nothing is drawn.
    BOOL visible = TRUE;
    SGAxisPen pen;
    int length = 0, first = 0, second = 0;
    ASSERT_TRUE(axes.GetAxisTicks(atLeft, visible, pen, length));
    axes.SetAxisTicks(atLeft, FALSE, pen, length);
    ASSERT_TRUE(axes.GetAxisMinorTicks(atLeft, visible, pen, second, first));
    EXPECT_EQ(first, 4);
    EXPECT_EQ(second, 2);
    axes.SetAxisMinorTicks(atLeft, FALSE, pen, second, first);
    ASSERT_TRUE(axes.GetAxisInnerTicks(atLeft, visible, pen, length));
    EXPECT_EQ(length, 3);
    axes.SetAxisInnerTicks(atLeft, FALSE, pen, length);
    const QImage off = graph.GetPicture().copy();
    EXPECT_EQ(CountInColumn(off, axisX - 3, plot.top, plot.bottom, qRgb(255, 0, 0)), 0);
    EXPECT_EQ(CountInColumn(off, axisX - 2, plot.top, plot.bottom, qRgb(0, 0, 255)), 0);
    EXPECT_EQ(CountInColumn(off, axisX + 2, plot.top, plot.bottom, qRgb(0, 160, 0)), 0);
    EXPECT_FALSE(axes.GetAxisTicks(9, visible, pen, length));
}

TEST_F(GAxesTest, TheGridGetterReturnsWhatWasSet)
{
    const SGAxisPen grid{RGB(1, 2, 3), psDash, 2, TRUE};
    const SGAxisPen minor{RGB(4, 5, 6), psDot, 1, FALSE};
    axes.SetAxisGrid(atTop, FALSE, grid, minor, 2);
    BOOL visible = TRUE;
    SGAxisPen g, m;
    int option = 0;
    ASSERT_TRUE(axes.GetAxisGrid(atTop, visible, g, m, option));
    EXPECT_FALSE(visible);
    EXPECT_EQ(g.colour, RGB(1, 2, 3));
    EXPECT_EQ(g.style, psDash);
    EXPECT_EQ(m.colour, RGB(4, 5, 6));
    EXPECT_EQ(option, 2);
    EXPECT_FALSE(axes.GetAxisGrid(-1, visible, g, m, option));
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

// A zoom, its undoing and a scroll reach their handlers with the axes, the
// run and process file set, and the rectangle then visible; the handlers'
// answers join the plug-in's.
TEST_F(GAxesTest, ZoomUndoAndScrollReportTheVisibleRectangle)
{
    std::vector<SAxesZoomEvent> zooms;
    std::vector<SAxesScrollEvent> scrolls;
    std::vector<double> lefts;
    axes.SetZoomCallback([&](const SAxesZoomEvent& e) {
        zooms.push_back(e);
        lefts.push_back(e.rect->GetLeft());
        return 2;
    });
    axes.SetScrollCallback([&](const SAxesScrollEvent& e) { return scrolls.push_back(e), 4; });
    graph.GetAxis(atBottom).SetMinMax(100000, 200000);
    EXPECT_EQ(axes.DoOnZoom(&graph), 3);
    EXPECT_EQ(axes.DoOnUndoZoom(&graph), 3);
    EXPECT_EQ(axes.DoOnScroll(&graph), 5);
    ASSERT_EQ(zooms.size(), 2u);
    EXPECT_EQ(zooms[0].axes, &axes);
    EXPECT_EQ(zooms[0].run, nullptr);
    EXPECT_EQ(zooms[0].process, nullptr);
    EXPECT_EQ(zooms[0].zoomed, 1);
    EXPECT_EQ(lefts[0], 100000);
    EXPECT_EQ(zooms[1].zoomed, 0);
    EXPECT_EQ(zooms[1].rect, &axes.GetZoomRect());
    ASSERT_EQ(scrolls.size(), 1u);
    EXPECT_EQ(scrolls[0].axes, &axes);
    EXPECT_EQ(scrolls[0].rect, &axes.GetZoomRect());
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
    int OnLabel(const SAxisLabelRequest& e)
    {
        if (!e.drawn)
            return 0;
        seen = e.value;
        *e.text = "t=" + *e.text;
        return 1;
    }
};

TEST_F(GAxesTest, TheLabelCallbackRewritesScaleLabels)
{
    LabelOwner owner;
    axes.SetAxisLabels(atLeft, TRUE, "###0.#", [&owner](const SAxisLabelRequest& e) { return owner.OnLabel(e); });
    std::string text = "-12.5";
    EXPECT_EQ(axes.DoOnGetAxisLabel(&graph, atLeft, -1, -1, &text), 1);
    EXPECT_EQ(owner.seen, -12.5);
    EXPECT_EQ(text, "t=-12.5");
}

// The room left of the plot follows what the left axis can show: the width
// of its format text, or of a wider label at either end of its range
// (negative values, a label callback that writes more than the format).
TEST_F(GAxesTest, TheLeftLabelRoomFollowsTheWidestLabel)
{
    struct Case
    {
        const char* format;
        double minimum, maximum;
        const char* suffix; // appended by a label callback; null: none
    };
    const Case cases[] = {
        {"0", 0, 10, nullptr},
        {"###0.###", 0, 10, nullptr},
        {"0", -10000, 10, nullptr},
        {"0", 0, 10, " degrees"},
    };
    std::vector<long> lefts;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        AxisLabelHandler handler;
        if (c.suffix)
            handler = [suffix = std::string(c.suffix)](const SAxisLabelRequest& e) { *e.text += suffix; return 1; };
        axes.SetAxisLabels(atLeft, TRUE, c.format, handler);
        axes.SetAxisRange(atLeft, c.minimum, c.maximum);
        graph.GetPicture();
        CTAxis axis = graph.GetAxis(atLeft);
        QFont font(QString::fromStdString(axis.GetLabelsFont().GetState()->name));
        font.setPixelSize(axis.GetLabelsFont().GetState()->height);
        const QFontMetrics fm(font);
        for (double v : {c.minimum, c.maximum}) {
            const std::string shown = axis.FormatValue(v) + (c.suffix ? c.suffix : "");
            EXPECT_LE(fm.horizontalAdvance(QString::fromStdString(shown)), axis.GetLabelsSize()) << shown;
        }
        EXPECT_LE(fm.horizontalAdvance(QString::fromLatin1(c.format)), axis.GetLabelsSize());
        lefts.push_back(graph.GetPlotRect().left);
    }
    // A narrow format gives the plot more room than the chart's fixed width
    // did; each wider case moves the plot's edge to the right.
    CGraph plain;
    plain.resize(800, 500);
    plain.GetAxis(atLeft).SetTitle(axes.GetAxisTitle(atLeft));
    plain.GetPicture();
    EXPECT_LT(lefts[0], plain.GetPlotRect().left);
    for (size_t i = 1; i < lefts.size(); ++i)
        EXPECT_GT(lefts[i], lefts[0]) << i;
    // A room given for lining up with another graph widens it, and goes
    // again when taken back; the measured width stays the labels' own.
    const long own = axes.GetMeasuredLabelWidth(atLeft);
    ASSERT_GT(own, 0);
    axes.SetAxisLabelRoom(atLeft, own + 40);
    EXPECT_EQ(graph.GetAxis(atLeft).GetLabelsSize(), own + 40);
    EXPECT_EQ(axes.GetMeasuredLabelWidth(atLeft), own);
    axes.SetAxisLabelRoom(atLeft, 0);
    EXPECT_EQ(graph.GetAxis(atLeft).GetLabelsSize(), own);
}

} // namespace

} // namespace g_axes_test

// What the editors need of the chart: bars from an origin, line shapes,
// marks, hit tests along them, repaint batching and a lost mouse grab.
#include "platform/chart/graph.h"
#include "platform/chart/graph_plugin.h"
#include "platform/ui/tests/test_app.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

#include <gtest/gtest.h>

namespace editing_series_test {

namespace {

// Counts its capture-lost calls, so a test can tell one notification from a repeated one.
class CGrabbingPlugin : public CGraphPlugin
{
public:
    CGrabbingPlugin() : CGraphPlugin("CGrabbing") {}
    int lost = 0;
    int DoOnMouseCaptureLost(CGraph*) override
    {
        ++lost;
        return 1;
    }
};

// Gives each test a 400 by 300 graph without a legend and with both axes set to 0..100, so
// positions can be written as axis values and turned into pixels by the axes.
class EditingSeriesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kalvix::ui::test::App();
        graph.resize(400, 300);
        graph.SetLegendVisible(FALSE);
        graph.GetAxis(atBottom).SetMinMax(0, 100);
        graph.GetAxis(atLeft).SetMinMax(0, 100);
        // Renders once up front, so that the plot rectangle and the render count the tests read
        // first come from a drawn chart.
        graph.GetPicture();
    }
    CGraph graph;
};

} // namespace

TEST_F(EditingSeriesTest, BarFromAnOriginIsHitAlongItsWholeLength)
{
    CTSeries bar = graph.GetSeries(graph.AddSeries(nullptr, "bars", scBar));
    // The bar runs from -1000 to 2000 on an axis of 0..100, so both ends lie far outside the plot
    // and the visible part has to fill its full height.
    bar.SetBarUseOrigin(TRUE);
    bar.SetBarOrigin(-1000);
    bar.SetBarWidthPixels(2);
    bar.SetColor(RGB(200, 0, 0));
    bar.AddXY(50, 2000);
    graph.Repaint();
    const QImage& picture = graph.GetPicture();
    const long x = graph.GetAxis(atBottom).CalcXPosValue(50);
    const CRect plot = graph.GetPlotRect();
    // A line of the bar's colour from the top of the plot to its bottom.
    for (long y : {plot.top + 2, (plot.top + plot.bottom) / 2, plot.bottom - 2})
        EXPECT_EQ(picture.pixel(x, y), qRgb(200, 0, 0)) << y;
    long series = -1, point = -1;
    // The middle of the plot is far from the point at 2000, so a hit here must come from the bar's
    // body. Two pixels beside the centre still count for a bar 2 pixels wide; eight do not.
    EXPECT_TRUE(graph.HitTestSeries(x + 2, (plot.top + plot.bottom) / 2, series, point));
    EXPECT_EQ(point, 0);
    EXPECT_FALSE(graph.HitTestSeries(x + 8, (plot.top + plot.bottom) / 2, series, point));
}

TEST_F(EditingSeriesTest, LineShapeIsDrawnAndHitOnItsSegmentOnly)
{
    CTSeries shape = graph.GetSeries(graph.AddSeries(nullptr, "limit", scShape));
    shape.SetShapeStyle(6);
    shape.GetLinePen().SetColor(RGB(0, 0, 200));
    shape.GetLinePen().SetWidth(2);
    // A level segment at y = 40 from x = 20 to x = 60: x = 40 lies on it, while x = 80 lies on its
    // extension, where neither colour nor hit may appear.
    shape.SetShapeBounds(20, 40, 60, 40);
    graph.Repaint();
    const QImage& picture = graph.GetPicture();
    const long y = graph.GetAxis(atLeft).CalcYPosValue(40);
    EXPECT_EQ(picture.pixel(graph.GetAxis(atBottom).CalcXPosValue(40), y), qRgb(0, 0, 200));
    EXPECT_NE(picture.pixel(graph.GetAxis(atBottom).CalcXPosValue(80), y), qRgb(0, 0, 200));
    long series = -1, point = -1;
    // The hit test allows some slack across the line: 2 pixels below it still hits, 10 pixels
    // misses.
    EXPECT_TRUE(graph.HitTestSeries(graph.GetAxis(atBottom).CalcXPosValue(30), y + 2, series, point));
    EXPECT_FALSE(graph.HitTestSeries(graph.GetAxis(atBottom).CalcXPosValue(30), y + 10, series, point));
    EXPECT_FALSE(graph.HitTestSeries(graph.GetAxis(atBottom).CalcXPosValue(80), y, series, point));
    shape.SetShapeY(70, 70);
    EXPECT_DOUBLE_EQ(shape.GetYValue(1), 70);
}

TEST_F(EditingSeriesTest, MarksWriteEveryNthValue)
{
    CTSeries line = graph.GetSeries(graph.AddSeries(nullptr, "line", scLine));
    line.AddXY(10, 20);
    line.AddXY(50, 60);
    line.SetMarksStyle(0);
    graph.Repaint();
    // The value is written without padding zeros, 60 and not 60.0; the separator argument below
    // changes 62.5 to 62,5.
    EXPECT_EQ(line.GetMarkText(1), "60");
    line.AddXY(70, 62.5);
    EXPECT_EQ(line.GetMarkText(2), "62.5");
    EXPECT_EQ(line.GetMarkText(2, ','), "62,5");
    // The setter raises anything below 1 to 1, so 0 means a mark at each point and the step can't
    // become zero.
    line.SetMarksDrawEvery(0);
    EXPECT_EQ(line.GetMarksDrawEvery(), 1);
    // A deep copy, so the next render can't change the picture it is compared with.
    const QImage before = graph.GetPicture().copy();
    line.SetMarksVisible(TRUE);
    graph.Repaint();
    EXPECT_NE(graph.GetPicture(), before);
}

TEST_F(EditingSeriesTest, RepaintsWaitWhileBlockedAndChartRepaintDrawsNow)
{
    const long renders = graph.GetRenderCount();
    graph.SetChartAutoRepaint(FALSE);
    graph.SetBlockRepaints(TRUE);
    // The axis change and the repaint request both fall in the blocked period, and even GetPicture
    // must return without rendering.
    graph.GetAxis(atLeft).SetMinMax(0, 50);
    graph.Repaint();
    graph.GetPicture();
    EXPECT_EQ(graph.GetRenderCount(), renders);
    graph.SetChartAutoRepaint(TRUE);
    // What was held back is drawn in a single render, not one per request, and the block is lifted
    // afterwards.
    graph.ChartRepaint();
    EXPECT_EQ(graph.GetRenderCount(), renders + 1);
    EXPECT_FALSE(graph.GetBlockRepaints());
}

TEST_F(EditingSeriesTest, LostCaptureTellsTheHolderAndEndsTheGrab)
{
    CGrabbingPlugin plugin;
    graph.AttachPlugin(&plugin);
    ASSERT_TRUE(plugin.PiGrabMouseEvents());
    graph.ChartMouseCaptureLost();
    EXPECT_EQ(plugin.lost, 1);
    EXPECT_EQ(graph.GetMouseHolder(), nullptr);
    // The first call has already released the holder, so a second one finds nobody to tell and the
    // count stays at 1.
    graph.ChartMouseCaptureLost();
    EXPECT_EQ(plugin.lost, 1);
    // The plugin is a local and dies before the fixture's graph, which was given its address, so
    // it has to be detached here.
    graph.DetachPlugin(&plugin);
}

TEST_F(EditingSeriesTest, OwnerHandlersHearTheMouseTheLegendAndTheEndOfDrawing)
{
    std::vector<long> buttons;
    graph.SetOnMouseUp([&buttons](const SChartMouseEvent& e) {
        buttons.push_back(e.button);
        return 1;
    });
    int drawn = 0;
    graph.SetOnAfterDraw([&drawn](CGraph*) { return ++drawn; });
    graph.SetOnGetLegendText([](const SChartLegendTextEvent& e) {
        *e.text = "short";
        return 1;
    });
    graph.SetLegendVisible(TRUE);
    CTSeries s = graph.GetSeries(graph.AddSeries(nullptr, "a rather long legend entry", scLine));
    s.AddXY(0, 10);
    s.AddXY(100, 20);
    graph.Repaint();
    graph.GetPicture();
    // Repaint and GetPicture together make one drawing, so the handler has run once.
    EXPECT_EQ(drawn, 1);
    const CRect plot = graph.GetPlotRect();
    graph.ChartMouseDown(2, 0, plot.left + 10, plot.top + 10);
    graph.ChartMouseUp(2, 0, plot.left + 10, plot.top + 10);
    // A press and a release were sent, but the list holds a single 2, which comes from the
    // release.
    EXPECT_EQ(buttons, (std::vector<long>{2}));
}

TEST_F(EditingSeriesTest, LeftMouseScrollsWhenZoomIsOffAndRightMouseCanBeSwitchedOff)
{
    const CRect plot = graph.GetPlotRect();
    graph.SetZoomEnabled(FALSE);
    graph.SetLeftMouseScrolling(TRUE);
    graph.ChartMouseDown(1, 0, plot.left + 50, plot.top + 50);
    graph.ChartMouseMove(0, plot.left + 90, plot.top + 50);
    graph.ChartMouseUp(1, 0, plot.left + 90, plot.top + 50);
    // Dragging 40 pixels to the right pulls the chart along, so lower values come into view and
    // the minimum drops below its starting 0.
    EXPECT_LT(graph.GetAxisScalesMin(atBottom), 0);
    const double before = graph.GetAxisScalesMin(atBottom);
    graph.SetDisableRightMouseScroll(TRUE);
    graph.ChartMouseDown(2, 0, plot.left + 50, plot.top + 50);
    graph.ChartMouseMove(0, plot.left + 90, plot.top + 50);
    graph.ChartMouseUp(2, 0, plot.left + 90, plot.top + 50);
    // The same drag with button 2 must leave the minimum exactly where the left drag put it.
    EXPECT_DOUBLE_EQ(graph.GetAxisScalesMin(atBottom), before);
}

TEST_F(EditingSeriesTest, HiddenTitlesTakeNoRoomAndTheClipboardGetsThePicture)
{
    graph.SetTitleText(0, "Title");
    graph.Repaint();
    graph.GetPicture();
    const long withTitle = graph.GetPlotRect().top;
    graph.SetTitleVisible(0, FALSE);
    // No Repaint in between: fetching the picture has to be enough for the layout to give the
    // title's room back to the plot.
    graph.GetPicture();
    EXPECT_LT(graph.GetPlotRect().top, withTitle);
    EXPECT_EQ(graph.GetTitleText(0), "Title");
    graph.ExportCopyToClipboardBitmap();
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), graph.GetPicture().size());
}

} // namespace editing_series_test

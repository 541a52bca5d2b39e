/*
 * Tests a cursor line that the user drags along the time axis with the mouse. The fixture attaches
 * the axes plug-in first, because the cursor refuses a chart without one, then adds a trace and
 * draws the chart so that times can be turned into pixels. The tests send mouse events through the
 * chart and read back the cursor's state, its time and the drop reported to the owner.
 */
#include "kalvix/graph/ui/plugins/g_axes.h"
#include "kalvix/graph/ui/plugins/g_draggable_cursor.h"
#include "platform/chart/graph.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

namespace g_draggable_cursor_test {

namespace {

struct DropOwner
{
    int drops = 0;
    long long time = 0;
    int OnDrop(const SCursorMovedEvent& e)
    {
        // The event holds a pointer to the time, so the number is taken out during the call and
        // the pointer is not kept.
        time = e.time->GetMilliseconds();
        ++drops;
        return 1;
    }
};

class DraggableCursorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        graph.resize(600, 400);
        ASSERT_TRUE(graph.AttachPlugin(&axes));
        axes.SetAxisRange(atBottom, 0, 1000);
        axes.SetAxisRange(atLeft, 0, 100);
        CTSeries s = graph.GetSeries(axes.PiAddSeries("trace", scLine));
        s.AddXY(0, 10);
        s.AddXY(1000, 90);
        ASSERT_TRUE(graph.AttachPlugin(&cursor));
        graph.GetPicture();
    }
    long Pixel(double t) { return graph.GetAxis(atBottom).CalcXPosValue(t); }
    struct AppFirst { AppFirst() { kalvix::ui::test::App(); } } appFirst;
    CGraph graph;
    CGAxes axes;
    CGDraggableCursor cursor;
};

TEST(DraggableCursorAttach, NeedsAnAxesPlugin)
{
    kalvix::ui::test::App();
    CGraph graph;
    CGDraggableCursor cursor;
    EXPECT_FALSE(graph.AttachPlugin(&cursor));
    // One cursor exists from construction, even when attaching fails, and its time of -1 means
    // that none has been set.
    EXPECT_EQ(cursor.GetCursorCount(), 1);
    EXPECT_EQ(cursor.GetCursorTime(0).GetMilliseconds(), -1);
}

TEST_F(DraggableCursorTest, NoLineWithinTwoPixelsOfThePlotEdge)
{
    const CRect plot = graph.GetPlotRect();
    // The first and last pixel columns stand for 0 and 1000, so the range is divided by the steps
    // between them, one less than the width. A plot 501 wide gives 2 ms a pixel.
    const double perPixel = 1000.0 / (plot.Width() - 1);
    struct Case { double time; bool drawn; };
    const Case cases[] = {
        {500, true},
        {1 * perPixel, false},     // 1 pixel inside the left edge
        {2 * perPixel, false},
        {4 * perPixel, true},
        {1000, false},             // on the right edge
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        // The cast cuts off the fraction, so 0.5 is added to round to the nearest millisecond.
        cursor.SetCursorTime(CMilliseconds(static_cast<long long>(c.time + 0.5)), FALSE, 0);
        graph.Repaint();
        graph.GetPicture();
        EXPECT_EQ(cursor.IsCursorDrawn(0) != 0, c.drawn);
    }
}

TEST_F(DraggableCursorTest, HoverWithinFivePixelsDragsAndDrops)
{
    DropOwner owner;
    cursor.SetDropCallback([&owner](const SCursorMovedEvent& e) { return owner.OnDrop(e); });
    cursor.SetCursorTime(CMilliseconds(500), TRUE, 0);
    const QImage before = graph.GetPicture().copy();
    const long x = Pixel(500);
    // Six pixels away is just too far and five still counts, on the same height, so distance along
    // the time axis decides.
    graph.ChartMouseMove(0, x + 6, 100);
    EXPECT_FALSE(cursor.IsHovering());
    graph.ChartMouseMove(1, x + 5, 100);   // a shift key held: no hover
    EXPECT_FALSE(cursor.IsHovering());
    graph.ChartMouseMove(0, x + 5, 100);
    EXPECT_TRUE(cursor.IsHovering());
    EXPECT_EQ(graph.GetChartCursor(), crSizeWE);
    // The press relies on the hover found by the move before it; here it starts a drag where the
    // chart would otherwise begin a zoom.
    graph.ChartMouseDown(1, 0, x + 5, 100);
    EXPECT_TRUE(cursor.IsDragging());
    EXPECT_FALSE(graph.IsZoomed());
    graph.ChartMouseMove(0, Pixel(700), 100);
    graph.ChartMouseUp(1, 0, Pixel(700), 100);
    EXPECT_EQ(owner.drops, 1);
    // The time is worked out from a whole pixel, and with at most 600 pixels for 1000 ms one pixel
    // is over 1.6 ms, so an exact 700 cannot be expected.
    EXPECT_NEAR(static_cast<double>(owner.time), 700, 5);
    EXPECT_FALSE(graph.IsZoomed());   // the drag was the cursor's, not a zoom
    EXPECT_EQ(graph.GetChartCursor(), crDefault);
    (void)before;
}

TEST_F(DraggableCursorTest, CursorsKeepTheirOrder)
{
    cursor.SetCursorTime(CMilliseconds(200), TRUE, 0);
    cursor.AddCursor(CMilliseconds(600));
    // A move beyond the next cursor is dropped as a whole, not stopped at the neighbour: the time
    // stays 200 and does not become 600.
    cursor.MoveCursor(CMilliseconds(700), 0);   // past its neighbour: ignored
    EXPECT_EQ(cursor.GetCursorTime(0).GetMilliseconds(), 200);
    cursor.MoveCursor(CMilliseconds(600), 0);   // equal is allowed
    EXPECT_EQ(cursor.GetCursorTime(0).GetMilliseconds(), 600);
    // Numbers without a cursor do no harm: removing one changes nothing, and asking for its time
    // gives 0, unlike the -1 of a cursor not yet set.
    cursor.RemoveCursor(5);
    EXPECT_EQ(cursor.GetCursorCount(), 2);
    EXPECT_EQ(cursor.GetCursorTime(9).GetMilliseconds(), 0);
}

} // namespace

} // namespace g_draggable_cursor_test

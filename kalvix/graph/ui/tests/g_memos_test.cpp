/*
 * Checks how memos of a run are drawn on a chart, hit, dragged and printed. A typical test adds
 * memos to the fixture's run, attaches a CGMemos plugin built over that run, and calls GetPicture
 * so that the chart draws and the items get their rectangles. Expected pixels come from the
 * chart's own axes, and mouse input goes through the chart's mouse entry points, so the path from
 * chart to plugin to callback is covered too. Item rectangles belong to the latest drawing, so a
 * test reads them after GetPicture or Print.
 */
#include "kalvix/graph/ui/plugins/g_memos.h"
#include "kalvix/foundation/ui/dib_bitmap.h"
#include "kalvix/graph/ui/tests/oven_run_fixture.h"
#include "kalvix/model/process/memo.h"
#include "kalvix/graph/ui/tests/plain_chart.h"
#include "platform/chart/graph.h"
#include "platform/ui/tests/test_app.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace g_memos_test {

using oven_run_fixture::COvenRun;

// Type 0 is a box at its position with a pointer to the end point, type 1 an event line at a time,
// type 2 a label placed by its end point. Times are milliseconds, and values are in units of the
// left axis.
CMemo MakeMemo(int type, long long positionMs, double positionValue, long long endMs, double endValue,
               const char* text, COLORREF colour, int pointerStyle = 1)
{
    CMemo memo;
    memo.SetMemoType(type);
    memo.SetPosition(CMilliseconds(positionMs), positionValue);
    memo.SetEndPoint(CMilliseconds(endMs), endValue);
    memo.SetText(text);
    memo.SetColour(colour);
    memo.SetPointerStyle(pointerStyle);
    return memo;
}

struct MovedOwner
{
    // Counted rather than flagged, so that a drag which reported twice would fail.
    int calls = 0;
    double positionTime = 0;
    int OnMoved(const SMemoMovedEvent& e)
    {
        ++calls;
        positionTime = e.positionTime;
        return 1;
    }
};

class GMemosTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kalvix::ui::test::App();
        // The tests rely on 10000 being the right end of the time axis and 300 the top of the
        // value axis: a memo at 10000, 300 sits in the top right corner, and one at 20000 is out
        // of sight.
        plain_chart::SetUpPlainChart(graph, 10000, 0, 300);
    }
    // Expected places are computed with the same axes the chart draws by, so no pixel number
    // depends on the size of the window.
    long X(double v) { return graph.GetAxis(atBottom).CalcXPosValue(v); }
    long Y(double v) { return graph.GetAxis(atLeft).CalcYPosValue(v); }
    COvenRun r{{{3000, "A", 1, 150, 150}}};
    // Members are constructed in the order of their declaration and before SetUp runs, so this
    // member calls App() before graph is built. Moved below graph, it would come too late.
    struct AppFirst { AppFirst() { kalvix::ui::test::App(); } } appFirst;
    CGraph graph;
};

TEST(GMemosColours, DarkMemosGetWhiteText)
{
    struct Case { COLORREF colour; bool white; };
    // The cases close in on the limits: with red 200, blue 59 still asks for white text and blue
    // 60 no longer does. For pure green the switch lies somewhere between 0xA0 and 0xB0. A failure
    // prints the COLORREF with blue in the high byte, so RGB(200, 0, 59) appears as 3b00c8.
    const Case cases[] = {{RGB(0, 0xA0, 0), true}, {RGB(0, 0xB0, 0), false}, {RGB(0, 0, 0), true},
                          {RGB(255, 255, 255), false}, {RGB(200, 0, 59), true}, {RGB(200, 0, 60), false}};
    for (const Case& c : cases)
        EXPECT_EQ(CGMemos::NeedsWhiteText(c.colour), c.white) << std::hex << c.colour;
}

TEST_F(GMemosTest, ABoxMemoIsDrawnInItsColourWithWhiteTextWhenDark)
{
    r.run.AddMemo(MakeMemo(0, 5000, 200, 2000, 100, "Peak", RGB(0, 0xA0, 0)));
    CGMemos memos(&r.run);
    ASSERT_TRUE(graph.AttachPlugin(&memos));
    const QImage& picture = graph.GetPicture();
    const SMemoItem* item = memos.GetItem(0);
    ASSERT_NE(item, nullptr);
    ASSERT_FALSE(item->boxRect.IsRectEmpty());
    // The pointer must end at the memo's end point, 2000 and 100, and not at its position of 5000
    // and 200.
    EXPECT_EQ(item->endPixel, CPoint(static_cast<int>(X(2000)), static_cast<int>(Y(100))));
    // Two pixels in from the corner the fill is expected, clear of the text.
    EXPECT_EQ(picture.pixel(item->boxRect.left + 2, item->boxRect.top + 2), qRgb(0, 0xA0, 0));
    // The fill has no red and no blue, so it cannot be counted as white. The margin of four pixels
    // keeps the box's edge out of the count, and the limit of 200 lets slightly blended text
    // pixels in.
    int white = 0;
    for (int x = item->boxRect.left + 4; x < item->boxRect.right - 4; ++x)
        for (int y = item->boxRect.top + 4; y < item->boxRect.bottom - 4; ++y)
            white += qRed(picture.pixel(x, y)) > 200 && qBlue(picture.pixel(x, y)) > 200;
    EXPECT_GT(white, 5) << "the text is white";
}

// A memo placed at the very start of the run, or at its top, is moved inside
// the plot whole: its box is never cut at the plot's edge. One whose place is
// outside what the graph shows stays out of sight.
TEST_F(GMemosTest, AMemoAtAnEdgeOfThePlotIsShownWhole)
{
    // The literal is split before the C because a hex escape takes in every hex digit that
    // follows: written together, \xB0C would be one escape too large for a char.
    r.run.AddMemo(MakeMemo(0, 0, 150, 0, 100, "speed checked \x96 5 \xB0" "C", RGB(255, 255, 0)));
    // In the corner the box has to be moved along both axes, while the memo before it needs a move
    // along the time axis.
    r.run.AddMemo(MakeMemo(0, 10000, 300, 9000, 250, "top right", RGB(255, 255, 0)));
    r.run.AddMemo(MakeMemo(0, 50000, 150, 50000, 100, "far away", RGB(255, 255, 0)));
    CGMemos memos(&r.run);
    ASSERT_TRUE(graph.AttachPlugin(&memos));
    graph.GetPicture();
    const CRect plot = graph.GetPlotRect();
    for (int i = 0; i < 2; ++i) {
        const SMemoItem* item = memos.GetItem(i);
        ASSERT_NE(item, nullptr);
        SCOPED_TRACE(item->text);
        ASSERT_FALSE(item->boxRect.IsRectEmpty());
        EXPECT_GE(item->boxRect.left, plot.left);
        EXPECT_LE(item->boxRect.right, plot.right);
        EXPECT_GE(item->boxRect.top, plot.top);
        EXPECT_LE(item->boxRect.bottom, plot.bottom);
    }
    const SMemoItem* away = memos.GetItem(2);
    ASSERT_NE(away, nullptr);
    // The rectangle is still computed for a memo out of sight, but it must lie wholly to the right
    // of the plot: pulling it in to the edge, as for the first two, would show a memo at a wrong
    // time.
    EXPECT_GT(away->boxRect.left, plot.right) << "a memo beyond the shown part is not drawn into it";
}

TEST_F(GMemosTest, RubberDrawingTwiceLeavesTheCanvasAsBefore)
{
    r.run.AddMemo(MakeMemo(0, 5000, 200, 2000, 100, "Drag me", RGB(255, 255, 0)));
    r.run.AddMemo(MakeMemo(1, 7000, 0, 7000, 0, "Door", RGB(255, 0, 0)));
    CGMemos memos(&r.run);
    ASSERT_TRUE(graph.AttachPlugin(&memos));
    // A deep copy, because rubber drawing changes the chart's own picture; a reference to it would
    // compare the picture with itself.
    const QImage before = graph.GetPicture().copy();
    for (int i = 0; i < memos.ItemCount(); ++i) {
        // DrawMemo takes an item it may change, while GetItem hands out a const one.
        SMemoItem& item = const_cast<SMemoItem&>(*memos.GetItem(i));
        // The first drawing must leave a mark and the second must take away exactly that mark.
        // This is how a dragged outline is erased without drawing the chart again, and both a box
        // and an event line have to obey it.
        memos.DrawMemo(item, CGMemos::EMode::Rubber);
        EXPECT_NE(graph.GetPicture(), before) << i;
        memos.DrawMemo(item, CGMemos::EMode::Rubber);
        EXPECT_EQ(graph.GetPicture(), before) << i;
    }
}

TEST_F(GMemosTest, CtrlDragMovesTheMemoAndReportsIt)
{
    r.run.AddMemo(MakeMemo(0, 5000, 200, 2000, 100, "Drag me", RGB(255, 255, 0)));
    CGMemos memos(&r.run);
    MovedOwner owner;
    // The callback holds owner by reference, so owner has to outlive the mouse calls below.
    memos.SetMovedCallback([&owner](const SMemoMovedEvent& e) { return owner.OnMoved(e); });
    ASSERT_TRUE(graph.AttachPlugin(&memos));
    graph.GetPicture();
    const CRect box = memos.GetItem(0)->boxRect;
    const CPoint grab((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    // Button 1 with shift value 4 is the Ctrl press that starts a drag; the same 4 is passed on
    // for the move and the release.
    graph.ChartMouseDown(1, 4, grab.x, grab.y);
    ASSERT_TRUE(memos.IsDragging());
    // The chart is drawn between the press and the first move, so the drag has to survive a
    // redraw.
    graph.GetPicture();
    graph.ChartMouseMove(4, grab.x + 40, grab.y);
    graph.ChartMouseUp(1, 4, grab.x + 40, grab.y);
    EXPECT_FALSE(memos.IsDragging());
    EXPECT_TRUE(graph.GetZoomEnabled());
    ASSERT_EQ(owner.calls, 1);
    // The memo moves by the distance the mouse travelled, not to the mouse itself, so the place
    // grabbed inside the box does not matter. If 40 pixels spanned 800 ms, the reported time would
    // be 5800.
    const double moved = graph.GetAxis(atBottom).CalcPosPoint(grab.x + 40) - graph.GetAxis(atBottom).CalcPosPoint(grab.x);
    EXPECT_NEAR(owner.positionTime, 5000 + moved, 1e-6);
}

// The moved and right-click reports carry each datum in its own field: the
// second memo of the run's list is dragged by its box (the end point stays)
// and then right-clicked.
TEST_F(GMemosTest, TheMovedAndContextReportsCarryEachDatumInItsField)
{
    // The two memos differ in every time and value, so a report that mixed up memos or swapped
    // fields could not pass by chance.
    r.run.AddMemo(MakeMemo(0, 8000, 50, 9000, 40, "First", RGB(0, 255, 0)));
    r.run.AddMemo(MakeMemo(0, 3000, 200, 2000, 100, "Second", RGB(255, 255, 0)));
    CGMemos memos(&r.run);
    std::vector<SMemoMovedEvent> moved;
    std::vector<SMemoContextEvent> clicks;
    // push_back returns nothing, so the comma operator supplies the int that the callback has to
    // return.
    memos.SetMovedCallback([&](const SMemoMovedEvent& e) { return moved.push_back(e), 1; });
    memos.SetContextCallback([&](const SMemoContextEvent& e) { return clicks.push_back(e), 1; });
    ASSERT_TRUE(graph.AttachPlugin(&memos));
    graph.GetPicture();
    // The item is looked up by its index in the run's list, so the test does not depend on the
    // plugin keeping its items in that order.
    int item = -1;
    for (int i = 0; i < memos.ItemCount(); ++i)
        if (memos.GetItem(i)->sourceIndex == 1)
            item = i;
    ASSERT_GE(item, 0);
    const CRect box = memos.GetItem(item)->boxRect;
    const CPoint grab((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    graph.ChartMouseDown(1, 4, grab.x, grab.y);
    graph.GetPicture();
    // Pixel rows count downwards, so 20 pixels less means a higher value and dv below is positive.
    graph.ChartMouseMove(4, grab.x + 40, grab.y - 20);
    graph.ChartMouseUp(1, 4, grab.x + 40, grab.y - 20);
    ASSERT_EQ(moved.size(), 1u);
    const SMemoMovedEvent& e = moved[0];
    const double dt = graph.GetAxis(atBottom).CalcPosPoint(grab.x + 40) - graph.GetAxis(atBottom).CalcPosPoint(grab.x);
    const double dv = graph.GetAxis(atLeft).CalcPosPoint(grab.y - 20) - graph.GetAxis(atLeft).CalcPosPoint(grab.y);
    EXPECT_EQ(e.memos, &memos);
    EXPECT_EQ(e.run, &r.run);
    EXPECT_EQ(e.process, memos.GetProcessFile());  // the run's recipe
    EXPECT_EQ(e.memoIndex, 1);
    EXPECT_EQ(e.marker, 1);   // a run-file memo
    EXPECT_DOUBLE_EQ(e.endTime, 2000);
    EXPECT_DOUBLE_EQ(e.endValue, 100);
    EXPECT_NEAR(e.positionTime, 3000 + dt, 1e-6);
    EXPECT_NEAR(e.positionValue, 200 + dv, 1e-6);

    // Drawn again so that boxRect follows the memo to its new place; a click at the old centre
    // could miss it.
    graph.GetPicture();
    const CRect now = memos.GetItem(item)->boxRect;
    const CPoint click((now.left + now.right) / 2, (now.top + now.bottom) / 2);
    // The context report is expected on the press of button 2, as no release is sent.
    graph.ChartMouseDown(2, 0, click.x, click.y);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].memoIndex, 1);
    EXPECT_EQ(clicks[0].marker, 1);
    EXPECT_EQ(clicks[0].point, click);
}

// Renders a second chart while the first chart's mouse moves: the drawing
// state is each chart's own, so the drag on the first chart goes on.
struct CMoveDuringRender : CGraphPlugin
{
    CGraph* other = nullptr;
    CPoint to;
    int DoOnBeforeDrawChart(CGraph*) override
    {
        // Runs in the middle of the other chart's drawing, which is the moment the test needs.
        // With other left null the plugin does nothing.
        if (other)
            other->ChartMouseMove(4, to.x, to.y);
        return 0;
    }
};

TEST_F(GMemosTest, AnotherChartsDrawingDoesNotHoldUpADrag)
{
    r.run.AddMemo(MakeMemo(0, 5000, 200, 2000, 100, "Drag me", RGB(255, 255, 0)));
    CGMemos memos(&r.run);
    ASSERT_TRUE(graph.AttachPlugin(&memos));
    graph.GetPicture();
    const CRect box = memos.GetItem(0)->boxRect;
    const CPoint grab((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    graph.ChartMouseDown(1, 4, grab.x, grab.y);
    graph.GetPicture();

    COvenRun second{{{3000, "A", 1, 150, 150}}};
    CGraph otherGraph;
    otherGraph.resize(300, 200);
    CGMemos otherMemos(&second.run);
    CMoveDuringRender mover;
    mover.other = &graph;
    mover.to = CPoint(grab.x + 40, grab.y);
    ASSERT_TRUE(otherGraph.AttachPlugin(&otherMemos));
    ASSERT_TRUE(otherGraph.AttachPlugin(&mover));
    // This drawing is what sends the move to the first chart, through mover.
    otherGraph.GetPicture();
    // Checked before the release: a move ignored while some chart was drawing would leave the time
    // at 5000.
    EXPECT_GT(memos.GetItem(0)->positionTime, 5000) << "the memo moved";
    graph.ChartMouseUp(1, 4, grab.x + 40, grab.y);
    // mover is declared after otherGraph and so is destroyed before it; detaching it here keeps
    // the chart from holding a plugin that is gone.
    otherGraph.DetachPlugin(&mover);
}

TEST_F(GMemosTest, OnePluginOfATypePerChart)
{
    CGMemos first, second;
    CGNoteMemos notes;
    CGTargetPointMemos targets;
    EXPECT_TRUE(graph.AttachPlugin(&first));
    // Refused because a CGMemos is already attached; the note and target point plugins are of
    // other types and are accepted.
    EXPECT_FALSE(graph.AttachPlugin(&second));
    EXPECT_TRUE(graph.AttachPlugin(&notes));
    EXPECT_TRUE(graph.AttachPlugin(&targets));
    // Without memos nothing is drawn and the mouse does nothing.
    EXPECT_EQ(first.DoOnAfterDraw(&graph), 0);
    EXPECT_EQ(first.DoOnMouseDown(&graph, 1, 4, 100, 100), 0);
    EXPECT_FALSE(first.IsDragging());
}

TEST_F(GMemosTest, LabelsAndEventLinesArePlacedByTheirPoints)
{
    r.run.AddMemo(MakeMemo(2, 0, 0, 4000, 150, "Bare", RGB(255, 255, 255), 3));
    r.run.AddMemo(MakeMemo(1, 20000, 0, 20000, 0, "Late", RGB(255, 0, 0)));
    CGMemos memos(&r.run);
    ASSERT_TRUE(graph.AttachPlugin(&memos));
    graph.GetPicture();
    // A label with a symbol style but no picture is centred on its end point.
    const CRect box = memos.GetItem(0)->boxRect;
    // The memo's position is 0, so a label placed by its position instead of its end point would
    // be far off. One pixel of tolerance covers the rounding of the halves.
    EXPECT_NEAR((box.left + box.right) / 2.0, X(4000), 1.0);
    // An event line outside the visible time range is not drawn and cannot
    // be hit before its first drawing.
    EXPECT_EQ(memos.GetItem(1)->tooltip, nullptr);
    int part = -1;
    // Tested just inside the right end of the axis, where a line at 20000 would be found if it
    // were pulled in to the edge.
    EXPECT_EQ(memos.HitTest(CPoint(static_cast<int>(X(9999)), static_cast<int>(Y(150))), part), -1);
}

TEST_F(GMemosTest, ASymbolLeavesOutTheColourItsMemoNames)
{
    // A 9 x 9 picture: a red frame around a green square. The memo names
    // green as its transparent colour, so the frame shows and the centre
    // lets the chart through (the corner pixel says nothing about it).
    QImage picture(9, 9, QImage::Format_RGB32);
    picture.fill(qRgb(255, 0, 0));
    // Columns and rows 2 to 6 are green, which leaves a red frame two pixels wide and puts the
    // centre pixel 4, 4 inside the green.
    for (int x = 2; x < 7; ++x)
        for (int y = 2; y < 7; ++y)
            picture.setPixel(x, y, qRgb(0, 255, 0));
    CMemo memo = MakeMemo(2, 0, 0, 4000, 150, "", RGB(255, 255, 255), 3);
    memo.SetSymbol(DibFromImage(picture));
    memo.m_nTransparentColour = RGB(0, 255, 0);
    r.run.AddMemo(memo);
    // Taken before the plugin is attached, as the measure of what the chart shows without the
    // symbol.
    const QImage empty = graph.GetPicture().copy();
    CGMemos memos(&r.run);
    ASSERT_TRUE(graph.AttachPlugin(&memos));
    EXPECT_EQ(memos.GetItem(0)->transparent, RGB(0, 255, 0));
    const QImage& drawn = graph.GetPicture();
    const int cx = static_cast<int>(X(4000)), cy = static_cast<int>(Y(150));
    // Nine pixels centred on cx run from cx - 4 to cx + 4, so left + 8 is the last column and left
    // + 4 the centre.
    const int left = cx - 4, top = cy - 4;
    EXPECT_EQ(drawn.pixel(left, top), qRgb(255, 0, 0)) << "the frame is drawn";
    EXPECT_EQ(drawn.pixel(left + 8, top + 8), qRgb(255, 0, 0));
    EXPECT_EQ(drawn.pixel(left + 4, top + 4), empty.pixel(left + 4, top + 4)) << "the centre is left out";
}

} // namespace g_memos_test

namespace g_memos_test {

TEST_F(GMemosTest, PrintedEventLabelsStackOnlyOnTheLabelBeforeThem)
{
    // Three event lines close together, given out of time order: on paper
    // their labels sit on one baseline, a label that meets the one before it
    // goes above it, and the third is compared with the second alone.
    r.run.AddMemo(MakeMemo(1, 3200, 0, 3200, 0, "Third event label", RGB(255, 0, 0)));
    r.run.AddMemo(MakeMemo(1, 3000, 0, 3000, 0, "First event label", RGB(255, 0, 0)));
    r.run.AddMemo(MakeMemo(1, 3100, 0, 3100, 0, "Second event label", RGB(255, 0, 0)));
    // Items keep the order in which the memos were added, so item 0 is the third label in time,
    // item 1 the first and item 2 the second.
    CGMemos memos(&r.run);
    ASSERT_TRUE(graph.AttachPlugin(&memos));
    QImage page(800, 600, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        // The inner block ends the painter as soon as the page is printed.
        QPainter painter(&page);
        graph.Print(painter, page.rect());
    }
    const CRect third = memos.GetItem(0)->boxRect;
    const CRect first = memos.GetItem(1)->boxRect;
    const CRect second = memos.GetItem(2)->boxRect;
    ASSERT_FALSE(first.IsRectEmpty());
    ASSERT_FALSE(second.IsRectEmpty());
    // On the page a smaller y is higher, so the second label's bottom edge lies above the first
    // label's top edge.
    EXPECT_LT(second.bottom, first.top) << "the second label goes above the first";
    EXPECT_EQ(third.bottom, first.bottom) << "the third stays on the baseline";
    CRect meet;
    // Without this overlap the baseline check would prove nothing: the third label stays down
    // although it covers part of the first, because the second has already moved up out of its
    // way.
    EXPECT_TRUE(meet.IntersectRect(&third, &first)) << "though it meets the first";
    // Back on screen the lines are hit where they are drawn.
    graph.GetPicture();
    int part = -1;
    // Printing left the items with places on the page; after a drawing on screen the hit must be
    // found by screen pixels again. The answer is item 1, the line at 3000.
    EXPECT_EQ(memos.HitTest(CPoint(static_cast<int>(X(3000)), static_cast<int>(Y(150))), part), 1);
    EXPECT_EQ(part, 2);
}

} // namespace g_memos_test

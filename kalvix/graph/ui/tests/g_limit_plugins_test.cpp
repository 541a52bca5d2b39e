// Marks drawn over a chart: limit lines and slope indicators, slope
// markers, line tools, and the temperature and time limit strips.
#include "kalvix/graph/ui/plugins/g_graph_limits.h"
#include "kalvix/graph/ui/plugins/g_limits.h"
#include "kalvix/graph/ui/plugins/g_line_tools.h"
#include "kalvix/graph/ui/plugins/g_slope_markers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/tests/plain_chart.h"
#include "kalvix/graph/ui/plugins/g_plugin_utils.h"
#include "platform/chart/graph.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace g_limit_plugins_test {

namespace {

// Adds 100 to every converted value.
struct PlusHundred
{
    int Convert(const SValueConversion& c)
    {
        *c.value += 100;
        return 1;
    }
};

// Fixture for marks checked pixel by pixel: Px and Py turn a time and a value into a picture
// position, and At reads the colour there.
class LimitMarksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        plain_chart::SetUpPlainChart(graph, 100000, 0, 100, false);
        plain_chart::AddFlatSeries(graph, 0, 100000, 50);
        // Drawn once before the test body, so Px and Py are first asked after the chart has been
        // rendered.
        graph.GetPicture();
    }
    // Uses the axis as it is at the time of the call, so a test that changes the axis range or the
    // margins has to ask again instead of keeping old pixels.
    long Px(double time) const { return graph.GetAxis(atBottom).CalcXPosValue(time); }
    int Py(double value) const { return static_cast<int>(graph.GetAxis(atLeft).CalcYPosValue(value)); }
    // The picture is fetched at each call and not kept, so a check after a Repaint or a direct
    // drawing call reads the chart's present state.
    QRgb At(long x, long y) { return graph.GetPicture().pixel(static_cast<int>(x), static_cast<int>(y)); }
    // Members are built in the order they are declared: this one has to stay above graph, so that
    // the application exists before the chart is constructed.
    struct AppFirst { AppFirst() { kalvix::ui::test::App(); } } appFirst;
    CGraph graph;
};

// Compared for equality, so a pixel blended with its neighbours would count neither as black nor
// as white.
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kWhite = qRgb(255, 255, 255);

// A horizontal limit line of pen width 1 from start to end (ms) at a value.
SGraphLimit HorizontalLimit(double start, double end, double position)
{
    // Fields left out here, such as label, openStart and openEnd, keep the defaults of
    // SGraphLimit; a test sets just those it is about.
    SGraphLimit line;
    line.startValue = start;
    line.endValue = end;
    line.position = position;
    line.penWidth = 1;
    return line;
}

TEST_F(LimitMarksTest, AnOpenHorizontalLimitSpansTheVisibleWidth)
{
    CGGraphLimits limits;
    ASSERT_TRUE(graph.AttachPlugin(&limits));
    // Start and end are both 0, so without the two open flags the line would have no length. Black
    // across the plot can therefore come only from the flags.
    SGraphLimit line = HorizontalLimit(0, 0, 50);
    line.openStart = 1;
    line.openEnd = 1;
    limits.AddLimit(line);
    limits.AddLimit(HorizontalLimit(20000, 40000, 20));
    graph.Repaint();
    const CRect plot = graph.GetPlotRect();
    // The loop leaves out the plot's outermost columns, and ASSERT stops at the first gap instead
    // of reporting hundreds of pixels.
    for (long x = plot.left + 1; x < plot.right - 1; ++x)
        ASSERT_EQ(At(x, Py(50)), kBlack) << x;
    EXPECT_EQ(At(Px(20000), Py(20)), kBlack);
    EXPECT_EQ(At(Px(30000), Py(20)), kBlack);
    // Two pixels beyond either end must be white: near enough to catch a line drawn too long, with
    // a pixel to spare for the end itself.
    EXPECT_EQ(At(Px(20000) - 2, Py(20)), kWhite);
    EXPECT_EQ(At(Px(40000) + 2, Py(20)), kWhite);
    // With the limits gone the row at 50 has to be white again. This shows that the black came
    // from the limit and not from the fixture's series, which lies at the same value.
    limits.ClearLimits();
    graph.Repaint();
    EXPECT_EQ(At(Px(30000), Py(50)), kWhite);
}

// A limit line's label sits above its left end (0) or its right end (2),
// or across the line on the walls' colour (1), centred by the width of the
// label alone, so the leading space pushes the text right of the centre.
TEST_F(LimitMarksTest, LimitLabelsSitAtTheirPlacements)
{
    // A tinted wall lets the label's background be told from plain white. Its grey value is about
    // 208, far above the threshold of 100 used below, so it is not taken for text.
    const COLORREF walls = RGB(200, 200, 255);
    graph.SetBackWallColor(walls);
    for (int placement : {0, 1, 2}) {
        SCOPED_TRACE(placement);
        CGGraphLimits limits;
        ASSERT_TRUE(graph.AttachPlugin(&limits));
        SGraphLimit line = HorizontalLimit(20000, 80000, 50);
        line.label = "MMMM";
        line.labelPlacement = placement;
        limits.AddLimit(line);
        graph.Repaint();
        const long x1 = Px(20000), x2 = Px(80000), y = Py(50);
        // The dark pixels of the text, off the line's row.
        long left = x2, right = x1, above = 0, below = 0;
        // The scan reaches 5 pixels past both ends, so a label starting too early shows as left <
        // x1. The line's own row is skipped, as its black would count as text. left and right
        // start swapped, so the first dark pixel sets both.
        for (long row = y - 20; row <= y + 20; ++row)
            for (long x = x1 - 5; x <= x2 + 5; ++x)
                if (row != y && qGray(At(x, row)) < 100) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    (row < y ? above : below) += 1;
                }
        // Holds for the three placements alike, and makes sure that left and right have been set
        // from real text before they are compared.
        ASSERT_GT(above, 0);
        if (placement == 0) {
            EXPECT_LE(left - x1, 3);
            EXPECT_GE(left, x1);
            EXPECT_EQ(below, 0);
        } else if (placement == 2) {
            // Together the two checks allow the last dark column to be 3 to 6 pixels before the
            // line's end: with x2 = 500, from 494 to 497.
            EXPECT_LE(x2 - 2 - right, 4);
            EXPECT_LT(right, x2 - 2);
            EXPECT_EQ(below, 0);
        } else {
            EXPECT_GT(below, 0) << "centred on the line";
            // The text may lie at most 6 pixels right of the line's middle, the shift that the
            // leading space causes.
            const long centre = x1 + (x2 - x1) / 2;
            EXPECT_GT((left + right) / 2, centre);
            EXPECT_LE((left + right) / 2 - centre, 6);
            // The line is covered by the opaque background before the text.
            EXPECT_EQ(At(left - 3, y), qRgb(200, 200, 255));
            // The background hides only the part of the line behind the label; near its start the
            // line still shows.
            EXPECT_EQ(At(x1 + 5, y), kBlack);
        }
        // The plug-in is local to this pass, so it is taken off the chart before it is destroyed
        // and the next pass attaches a new one.
        graph.DetachPlugin(&limits);
    }
}

TEST_F(LimitMarksTest, ArrowHeadStrokesSpreadByThePenWidth)
{
    // ArrowHead is called directly, without an attached plug-in, so the test sets the canvas pen
    // itself. The pen is set to 1 for both cases; only the penWidth argument differs.
    graph.GetCanvas().GetPen().SetWidth(1);
    graph.GetCanvas().GetPen().SetColor(RGB(0, 0, 0));
    struct Case { int penWidth; long y; };
    for (const Case& c : {Case{1, 100}, Case{3, 200}}) {
        const long x = 100;
        CGGraphLimits::ArrowHead(&graph, false, true, x, c.y, c.penWidth);
        // Width 1 gives d = 0: both strokes start at (100, 100). Width 3 gives d = 2: one stroke
        // runs from (100, 200) up to (103, 197), the other from (100, 198) down to (103, 201), so
        // (103, 203) stays white.
        const long d = c.penWidth < 2 ? 0 : c.penWidth - 1;
        EXPECT_EQ(At(x + 3, c.y - 3), kBlack) << c.penWidth;
        EXPECT_EQ(At(x + 3, c.y - d + 3), kBlack) << c.penWidth;
        EXPECT_EQ(At(x, c.y - d), kBlack) << c.penWidth;
        if (d > 0) {
            EXPECT_EQ(At(x + 3, c.y + 3), kWhite) << "the second stroke starts " << d << " pixels up";
        }
    }
    // The end of a vertical line: strokes downwards.
    CGGraphLimits::ArrowHead(&graph, true, false, 300, 100, 1);
    EXPECT_EQ(At(297, 103), kBlack);
    EXPECT_EQ(At(303, 103), kBlack);
}

TEST_F(LimitMarksTest, AddingConvertsOnlyTheValuesTheEntryUses)
{
    PlusHundred converter;
    CGGraphLimits limits;
    // Set before anything is added, because the values are expected to be converted on the way in.
    // The plug-in is not attached to a chart, so the conversion can't wait for a drawing.
    limits.SetValueCallback([&converter](const SValueConversion& c) { return converter.Convert(c); });
    // A vertical line has values at its ends and a time as its position. The end goes from 2 to
    // 102, the position stays 3, and the start stays 1 because an open start is not used.
    SGraphLimit vertical;
    vertical.vertical = 1;
    vertical.openStart = 1;
    vertical.startValue = 1;
    vertical.endValue = 2;
    vertical.position = 3;
    limits.AddLimit(vertical);
    // Here the roles are swapped: start is a time and stays 1, position is a value and goes from 3
    // to 103.
    SGraphLimit horizontal;
    horizontal.startValue = 1;
    horizontal.position = 3;
    limits.AddLimit(horizontal);
    SSlopeIndicator slope;
    slope.firstValue = 1;
    slope.secondValue = 2;
    limits.AddSlopeIndicator(slope);
    ASSERT_EQ(limits.GetLimits().size(), 2u);
    EXPECT_EQ(limits.GetLimits()[0].startValue, 1);
    EXPECT_EQ(limits.GetLimits()[0].endValue, 102);
    EXPECT_EQ(limits.GetLimits()[0].position, 3);
    EXPECT_EQ(limits.GetLimits()[1].startValue, 1);
    EXPECT_EQ(limits.GetLimits()[1].position, 103);
    EXPECT_EQ(limits.GetSlopeIndicators()[0].firstValue, 101);
    EXPECT_EQ(limits.GetSlopeIndicators()[0].secondValue, 102);
}

TEST_F(LimitMarksTest, ASlopeIndicatorIsARightAngledTriangle)
{
    CGGraphLimits limits;
    ASSERT_TRUE(graph.AttachPlugin(&limits));
    SSlopeIndicator slope;
    slope.firstTime = 20000;
    slope.firstValue = 20;
    slope.secondTime = 60000;
    slope.secondValue = 80;
    slope.penWidth = 1;
    limits.AddSlopeIndicator(slope);
    graph.Repaint();
    // The right angle is at time 20000 and value 80. Both legs are probed away from their corners,
    // so a pixel of the other leg can't pass for them.
    EXPECT_EQ(At(Px(40000), Py(80)), kBlack) << "the top leg";
    EXPECT_EQ(At(Px(20000), Py(50)), kBlack) << "the upright leg";
    EXPECT_EQ(At(Px(40000), Py(20)), kWhite) << "no bottom leg";
}

// --- slope markers --------------------------------------------------------------------------

struct MarkerOwner
{
    std::vector<double> moved;   // head time, head value, tail time, tail value
    int contextIndex = -1;
    // Only the latest report is kept; an empty vector means that none has come, which is why the
    // test checks the size before it reads the entries.
    int OnMoved(const SSlopeMarkerMovedEvent& e)
    {
        moved = {e.headTime, e.headValue, e.tailTime, e.tailValue};
        return 1;
    }
    int OnContext(const SSlopeMarkerContextEvent& e)
    {
        contextIndex = e.index;
        return 1;
    }
};

TEST_F(LimitMarksTest, SlopeLabelsGiveDegreesPerMillisecondInTheUsersUnits)
{
    CUnitsFormatter formatter;
    CGSlopeMarkers markers;
    EXPECT_EQ(markers.BuildLabel(0, 100, 10000, 150), "") << "no formatter";
    markers.m_formatter = &formatter;
    // Built from the formatter's own unit texts, so the test doesn't depend on which units are
    // set.
    const std::string suffix = " " + formatter.GetTemperatureUnitText() + "/" + formatter.GetSlopeUnitText();
    // A rise of 50 over 10000 ms is 0.005 per millisecond.
    EXPECT_EQ(markers.BuildLabel(0, 100, 10000, 150), formatter.FormatSlope(0.005) + suffix);
    // Head before tail: the sign of the swapped marker.
    EXPECT_EQ(markers.BuildLabel(10000, 150, 0, 100), formatter.FormatSlope(-0.005) + suffix);
    // Here the minus sign comes from the value falling from 150 to 100 as time goes on, not from
    // the order of the two points.
    EXPECT_EQ(markers.BuildLabel(0, 150, 10000, 100), formatter.FormatSlope(-0.005) + suffix);
    // Equal times would mean dividing by zero; the label is left empty instead.
    EXPECT_EQ(markers.BuildLabel(5000, 100, 5000, 150), "") << "equal times";
}

TEST_F(LimitMarksTest, ACtrlDragOnTheHeadMovesOnlyTheHeadAndReportsAtTheRelease)
{
    CUnitsFormatter formatter;
    MarkerOwner owner;
    CGSlopeMarkers markers;
    markers.m_formatter = &formatter;
    markers.SetMovedCallback([&owner](const SSlopeMarkerMovedEvent& e) { return owner.OnMoved(e); });
    markers.SetContextCallback([&owner](const SSlopeMarkerContextEvent& e) { return owner.OnContext(e); });
    ASSERT_TRUE(graph.AttachPlugin(&markers));
    // The first pair of numbers is the tail and the second the head: handle 1 is found at (20000,
    // 20) and handle 0 at (60000, 60).
    markers.AddMarker(20000, 20, 60000, 60);
    markers.AddMarker(20000, 20, 80000, 90);   // shares the tail handle
    graph.Repaint();
    const QImage& picture = graph.GetPicture();
    // Middle of the first marker's shaft, at time 40000 and value 40. A slanted line may miss this
    // rounded pixel, so the 3 x 3 block around it is searched.
    const int mx = static_cast<int>((Px(20000) + Px(60000)) / 2), my = (Py(20) + Py(60)) / 2;
    int dark = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            dark += picture.pixel(mx + dx, my + dy) == kBlack ? 1 : 0;
    EXPECT_GT(dark, 0) << "the shaft";
    int index = -1, handle = -1;
    ASSERT_TRUE(markers.HitTest(Px(20000), Py(20), index, handle));
    EXPECT_EQ(index, 0) << "the first marker wins";
    EXPECT_EQ(handle, 1);
    // A press two pixels off in both directions still takes hold of the handle.
    ASSERT_TRUE(markers.HitTest(Px(60000) + 2, Py(60) - 2, index, handle));
    EXPECT_EQ(handle, 0);
    EXPECT_FALSE(markers.HitTest(Px(40000), Py(90), index, handle));

    // Without Ctrl no drag; a right click on a handle asks for the menu.
    markers.DoOnMouseDown(&graph, 1, 0, Px(60000), Py(60));
    EXPECT_FALSE(markers.IsDragging());
    // This is the head of the second marker, so the index reported is 1.
    markers.DoOnMouseDown(&graph, 2, 0, Px(80000), Py(90));
    EXPECT_EQ(owner.contextIndex, 1);

    const QImage before = graph.GetPicture().copy();
    // The same press as above, now with 4 for Ctrl in place of 0. During the drag the plug-in
    // holds the mouse and zooming is off; the release has to undo both, or the chart would stay
    // locked.
    markers.DoOnMouseDown(&graph, 1, 4, Px(60000), Py(60));
    ASSERT_TRUE(markers.IsDragging());
    EXPECT_EQ(graph.GetMouseHolder(), &markers);
    EXPECT_FALSE(graph.GetZoomEnabled());
    graph.GetPicture();
    EXPECT_EQ(markers.DoOnMouseMove(&graph, 4, Px(70000), Py(50)), 2);
    EXPECT_EQ(markers.DoOnMouseUp(&graph, 1, 4, Px(70000), Py(50)), 2);
    ASSERT_EQ(owner.moved.size(), 4u);
    // The pointer moves in whole pixels, so the time and value read back may be slightly off. The
    // tail was not touched and is compared exactly.
    EXPECT_NEAR(owner.moved[0], 70000, 400);
    EXPECT_NEAR(owner.moved[1], 50, 1);
    EXPECT_EQ(owner.moved[2], 20000) << "the tail stays";
    EXPECT_EQ(owner.moved[3], 20);
    EXPECT_TRUE(graph.GetZoomEnabled());
    EXPECT_EQ(graph.GetMouseHolder(), nullptr);
    // A release with no drag under way returns 1, while the move and the release of the drag
    // returned 2.
    EXPECT_EQ(markers.DoOnMouseUp(&graph, 1, 0, 0, 0), 1);
}

// --- line tools ------------------------------------------------------------------------------

struct LinesOwner
{
    long long position = -1;
    int index = -1;
    int OnMoved(const SLineToolMovedEvent& e)
    {
        // The time is copied out as a number during the call, so the test keeps no pointer from
        // the event.
        position = e.position->GetMilliseconds();
        index = e.index;
        return 1;
    }
};

class LineToolsTest : public LimitMarksTest
{
protected:
    // Vertical lines at the given pixels of the bottom axis.
    void AddLines(CGLineTools& tools, const std::vector<long>& pixels, const std::string& label = {})
    {
        // A failed ASSERT leaves only this helper, not the test that called it, and it needs a
        // function returning void.
        ASSERT_TRUE(graph.AttachPlugin(&tools));
        for (long x : pixels) {
            // Made with new and handed over to AddLine; the tests don't delete the lines
            // themselves.
            auto* line = new SLineTool;
            line->position = graph.GetAxis(atBottom).CalcPosPoint(x);
            line->label = label;
            line->showValue = 0;
            tools.AddLine(line);
        }
        graph.GetPicture();
    }
    // Gives the pixel of the position stored in the line's record, not of what is drawn.
    long LinePixel(const CGLineTools& tools, int i) const { return Px(tools.GetLine(i)->position); }
    // Counts dark pixels with right and bottom left out, so neighbouring areas don't share a
    // column or row.
    int DarkIn(long left, long top, long right, long bottom)
    {
        int n = 0;
        for (long y = top; y < bottom; ++y)
            for (long x = left; x < right; ++x)
                n += qGray(At(x, y)) < 128 ? 1 : 0;
        return n;
    }
    // The tools hold this member's address. A test's local tools are destroyed before the fixture
    // is, so the pointer stays valid for them.
    CUnitsFormatter formatter;
    LinesOwner owner;
};

TEST_F(LineToolsTest, RightSideLabelsTooWideForTheGapAreWrittenOnlyAtTheLastLine)
{
    graph.SetMargins(5, 40, 5, 5);   // room for captions above the plot
    // Rendered with the new margins before AddLines turns pixels into axis positions; if the plot
    // moved afterwards, the lines would no longer stand at 150, 200 and 250.
    graph.GetPicture();
    CGLineTools tools;
    tools.m_formatter = &formatter;
    AddLines(tools, {150, 200, 250}, "WWWWWWWWWW");
    ASSERT_EQ(tools.GetLineCount(), 3);
    const SPixelBox box = GetPixelChartBox(&graph);
    const long top = box.top + 3, bottom = box.top + 20;
    // The lines are 50 pixels apart. The areas searched start 4 pixels after one line and end 4
    // before the next, so the lines themselves are not counted as text.
    EXPECT_EQ(DarkIn(154, top, 196, bottom), 0);
    EXPECT_EQ(DarkIn(204, top, 246, bottom), 0);
    EXPECT_GT(DarkIn(254, top, 300, bottom), 0);
    // A caption is written above the box, centred on its line.
    graph.DetachPlugin(&tools);
    CGLineTools captioned;
    captioned.m_formatter = &formatter;
    ASSERT_TRUE(graph.AttachPlugin(&captioned));
    auto* line = new SLineTool;
    line->position = 50000;
    line->caption = "Zone";
    line->showValue = 0;
    captioned.AddLine(line);
    const long x = Px(50000);
    // Text on both sides of the line, within 15 pixels of it, stands for a centred caption.
    EXPECT_GT(DarkIn(x - 15, box.top - 20, x, box.top - 1), 0);
    EXPECT_GT(DarkIn(x, box.top - 20, x + 15, box.top - 1), 0);
}

TEST_F(LineToolsTest, DragModeOneStopsFourPixelsRightOfThePreviousLineAndCarriesTheLaterLines)
{
    CGLineTools tools;
    tools.m_dragMode = 1;
    tools.SetMovedCallback([this](const SLineToolMovedEvent& e) { return owner.OnMoved(e); });
    AddLines(tools, {150, 250, 350});
    // Both positions are noted before the drag, so that the shift of the third line can be
    // compared with that of the second.
    const double third = tools.GetLine(2)->position;
    const double second = tools.GetLine(1)->position;
    graph.ChartMouseDown(1, 0, 250, 200);
    graph.ChartMouseMove(0, 120, 200);
    graph.ChartMouseUp(1, 0, 120, 200);
    // The pointer goes to 120, beyond the first line at 150, so the line stops at 150 + 4 = 154.
    // The third line shifts by the same amount, about 96 pixels to the left.
    EXPECT_EQ(LinePixel(tools, 1), 154);
    EXPECT_DOUBLE_EQ(tools.GetLine(1)->position, graph.GetAxis(atBottom).CalcPosPoint(154));
    EXPECT_DOUBLE_EQ(tools.GetLine(2)->position - third, tools.GetLine(1)->position - second);
    // A line is held twice, as a record and as a tool of the chart; a line carried along has to
    // change in both.
    EXPECT_EQ(graph.GetTool(tools.GetLine(2)->toolIndex).GetValue(), tools.GetLine(2)->position);
    EXPECT_EQ(owner.index, 1);
    EXPECT_EQ(owner.position, static_cast<long long>(tools.GetLine(1)->position));
}

TEST_F(LineToolsTest, FixedLinesSnapBackAndModeTwoKeepsALineBetweenItsNeighbours)
{
    CGLineTools tools;
    tools.m_dragMode = 2;
    AddLines(tools, {150, 250, 350});
    const double first = tools.GetLine(0)->position;
    graph.ChartMouseDown(1, 0, 250, 200);
    graph.ChartMouseMove(0, 400, 200);
    graph.ChartMouseUp(1, 0, 400, 200);
    // The third line at 350 stops the drag to 400 at 350 - 4 = 346.
    EXPECT_EQ(LinePixel(tools, 1), 346);
    EXPECT_EQ(tools.GetLine(0)->position, first);

    // GetLine gives a pointer to const, so the cast is needed to pin a line that has already been
    // added.
    const_cast<SLineTool*>(tools.GetLine(2))->movable = 0;
    const double fixed = tools.GetLine(2)->position;
    graph.ChartMouseDown(1, 0, 350, 200);
    graph.ChartMouseMove(0, 500, 200);
    graph.ChartMouseUp(1, 0, 500, 200);
    EXPECT_EQ(tools.GetLine(2)->position, fixed);
    // Checking the record alone would miss a line whose tool was left where the pointer dropped
    // it.
    EXPECT_EQ(graph.GetTool(tools.GetLine(2)->toolIndex).GetValue(), fixed);

    // The first line goes to the given position and the last shifts by the same 1000 ms, although
    // its movable flag is 0: the flag stops a drag, not this call.
    tools.MoveAllTo(first + 1000);
    EXPECT_EQ(tools.GetLine(0)->position, first + 1000);
    EXPECT_EQ(tools.GetLine(2)->position, fixed + 1000);
    graph.DetachPlugin(&tools);
    EXPECT_EQ(graph.GetToolCount(), 0);
}

// --- limit strips --------------------------------------------------------------------------

TEST_F(LimitMarksTest, TemperatureStripFillsBetweenTheExactRowsOfItsLimits)
{
    // The strips span the value scale of the active series.
    CTSeries s = graph.GetSeries(0);
    s.SetActive(TRUE);
    s.Clear();
    s.AddXY(0, 0.5);
    s.AddXY(100000, 0.5);
    CGTempLimits limits;
    // From the top: red above 80, yellow down to 60, green down to 40, yellow down to 20, and red
    // below.
    limits.m_upperOuter = 80;
    limits.m_upperInner = 60;
    limits.m_lowerInner = 40;
    limits.m_lowerOuter = 20;
    ASSERT_TRUE(graph.AttachPlugin(&limits));
    const QRgb red = qRgb(0xff, 0xae, 0xad), yellow = qRgb(0xff, 0xff, 0xd6), green = qRgb(0x6b, 0xe7, 0x6b);
    EXPECT_EQ(limits.m_passColour, RGB(0x6b, 0xe7, 0x6b));
    const long x = Px(100000) - 2;
    EXPECT_EQ(At(Px(50000), Py(90)), kWhite) << "only a strip at the right edge";
    EXPECT_EQ(At(Px(50000), Py(80)), kBlack) << "a limit line";
    // The strip alone again over the marks: its exact rows.
    graph.GetPicture();
    limits.DoOnBeforeDrawAxes(&graph);
    struct Case { int y; QRgb colour; };
    // Rows count downwards, and the row of a limit belongs to the band below it: Py(80) - 1 is
    // still red, Py(80) already yellow.
    const Case cases[] = {{Py(90), red},     {Py(80) - 1, red},   {Py(80), yellow}, {Py(60) - 1, yellow},
                          {Py(60), green},   {Py(40) - 1, green}, {Py(40), yellow}, {Py(20) - 1, yellow},
                          {Py(20), red},     {Py(10), red}};
    for (const Case& c : cases)
        EXPECT_EQ(At(x, c.y), c.colour) << c.y;

    // All limits at 0: red except a band of no height.
    limits.m_upperOuter = limits.m_upperInner = limits.m_lowerInner = limits.m_lowerOuter = 0;
    graph.Repaint();
    EXPECT_EQ(At(x, Py(50)), red);
    // The last row above the limits is red too, so no yellow or green row remains of the empty
    // bands.
    EXPECT_EQ(At(x, Py(0) - 1), red);
}

TEST_F(LimitMarksTest, TimeStripCentresItsWindowsOnTheCentreTimeEvenAfterTwentyFiveDays)
{
    // 30 days in: past the reach of 32-bit milliseconds.
    const double centre = 30.0 * 24 * 3600 * 1000;
    // 30 days are 2 592 000 000 ms, above the 2 147 483 647 that a signed 32-bit integer can hold.
    // The axis shows 100000 ms on either side.
    graph.GetAxis(atBottom).SetMinMax(centre - 100000, centre + 100000);
    CTSeries s = graph.GetSeries(0);
    s.SetActive(TRUE);
    s.Clear();
    s.AddXY(centre - 100000, 0.5);
    s.AddXY(centre + 100000, 0.5);
    CGTimeLimits limits;
    limits.m_centre = CMilliseconds(static_cast<long long>(centre));
    // The limits are whole widths, half of which lies on each side of the centre. 160000, 120000,
    // 80000 and 40000 put the borders at 80000, 60000, 40000 and 20000 ms, so an offset of 50000
    // is green and 70000 is yellow.
    limits.m_outerMaximum = CMilliseconds(160000);
    limits.m_innerMaximum = CMilliseconds(120000);
    limits.m_innerMinimum = CMilliseconds(80000);
    limits.m_outerMinimum = CMilliseconds(40000);
    ASSERT_TRUE(graph.AttachPlugin(&limits));
    const QRgb red = qRgb(0xff, 0xae, 0xad), yellow = qRgb(0xff, 0xff, 0xd6), green = qRgb(0x6b, 0xe7, 0x6b);
    const CRect plot = graph.GetPlotRect();
    const long y = plot.top + 3;
    struct Case { double offset; QRgb colour; };
    const Case cases[] = {{0, red},       {10000, red},      {30000, yellow}, {-30000, yellow},
                          {50000, green}, {-50000, green},   {70000, yellow}, {90000, red}};
    for (const Case& c : cases)
        EXPECT_EQ(At(Px(centre + c.offset), y), c.colour) << c.offset;
    EXPECT_EQ(At(Px(centre), Py(50)), kWhite) << "the strip lies along the top only";
}

// Each duration is shown by two black lines at the window's edges, from the
// top of the plot down to its level (40 % to 70 % of the plot height), and a
// blue dimension arrow between them 5 pixels above the level.
TEST_F(LimitMarksTest, TimeMarksDrawEachWindowDownToItsLevel)
{
    CTSeries s = graph.GetSeries(0);
    s.SetActive(TRUE);
    CGTimeLimits limits;
    limits.m_centre = CMilliseconds(50000);
    limits.m_outerMinimum = CMilliseconds(20000);
    limits.m_innerMinimum = CMilliseconds(40000);
    limits.m_innerMaximum = CMilliseconds(60000);
    limits.m_outerMaximum = CMilliseconds(80000);
    ASSERT_TRUE(graph.AttachPlugin(&limits));
    graph.Repaint();
    CTRect scale;
    ASSERT_TRUE(GetAxesScaleRect(&limits, scale, TRUE));
    // The rectangle is in axis values; its top and bottom are turned into pixel rows, from which
    // the levels are measured.
    const long yT = Py(scale.GetTop()), yB = Py(scale.GetBottom());
    const QRgb blue = qRgb(0, 0, 255);
    struct Case { long long width; double level; };
    for (const Case& c : {Case{20000, 0.4}, Case{40000, 0.5}, Case{60000, 0.6}, Case{80000, 0.7}}) {
        SCOPED_TRACE(c.width);
        // With a scale from row 100 to row 400, the level 0.4 is row 220: the arrow is looked for
        // at 215, the edge lines at 208, and their absence at 223.
        const long level = static_cast<long>(yT + (yB - yT) * c.level);
        const double half = static_cast<double>(c.width) / 2;
        // Probed halfway between centre and edge. For the width 40000 these are the columns of the
        // 20000 window's edges, but those lines end at 40 % of the height, above this row.
        EXPECT_EQ(At(Px(50000 + half / 2), level - 5), blue);
        EXPECT_EQ(At(Px(50000 - half / 2), level - 5), blue);
        for (double edge : {50000 - half, 50000 + half}) {
            EXPECT_EQ(At(Px(edge), level - 12), kBlack);
            EXPECT_NE(At(Px(edge), level + 3), kBlack) << "the line ends at its level";
        }
    }
}

} // namespace

} // namespace g_limit_plugins_test

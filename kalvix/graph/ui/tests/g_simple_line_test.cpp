/*
 * Puts a plain line plug-in and its editable variant on a real chart and checks the drawn series,
 * hit testing and editing by mouse. Attach loads the points, attaches the line and has the picture
 * drawn. The tests then turn chart values into pixels through Px and Py and hand those to the
 * line's own mouse handlers, so a click lands on a vertex whatever the size of the chart. At the
 * other end LineOwner collects the index of each report the line makes.
 */
#include "kalvix/foundation/milliseconds.h"
#include "kalvix/graph/ui/plugins/g_simple_line.h"
#include "kalvix/graph/ui/tests/plain_chart.h"
#include "platform/chart/graph.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace g_simple_line_test {

namespace {

// Records the editable line's reports; may move a dragged point's x.
struct LineOwner
{
    std::vector<int> indexes;
    // A negative value leaves the dragged x alone, so only zero or more can be forced on the line.
    double rewriteX = -1;
    // The new x is written through the event's pointer, so the line can read it back once the
    // callback returns. A null pointer is skipped and the index is recorded all the same.
    int OnLine(const SLineEditEvent& e)
    {
        indexes.push_back(e.index);
        if (e.x && rewriteX >= 0)
            *e.x = rewriteX;
        return 1;
    }
};

class GSimpleLineTest : public ::testing::Test
{
protected:
    // The picture is requested before a test calls Px or Py, so that pixel positions come from a
    // chart that has been drawn.
    void SetUp() override
    {
        plain_chart::SetUpPlainChart(graph, 100000, 0, 100);
        graph.GetPicture();
    }
    long Px(double time) const { return graph.GetAxis(atBottom).CalcXPosValue(time); }
    long Py(double value) const { return graph.GetAxis(atLeft).CalcYPosValue(value); }
    // The count comes from x alone, so y must be at least as long. A failed assertion in here
    // leaves only this helper; the calling test runs on.
    void Attach(CGSimpleLine& line, std::vector<double> x, std::vector<double> y)
    {
        line.SetTitle("line");
        line.SetPoints(static_cast<int>(x.size()), x.data(), y.data());
        ASSERT_TRUE(graph.AttachPlugin(&line));
        graph.GetPicture();
    }
    // Members are built in the order they are declared, so this one creates the application before
    // the chart. Qt needs the application object to exist before any widget.
    struct AppFirst { AppFirst() { kalvix::ui::test::App(); } } appFirst;
    CGraph graph;
    LineOwner owner;
};

TEST_F(GSimpleLineTest, TheSeriesCarriesThePointsAndTheStyle)
{
    CGSimpleLine line;
    line.SetColour(RGB(0, 0, 255));
    line.SetWidth(3);
    Attach(line, {0, 50000, 100000}, {10, 90, 10});
    CTSeries series;
    ASSERT_TRUE(line.GetSeries(series));
    EXPECT_EQ(line.GetType(), "CGSimpleLine");
    EXPECT_EQ(series.GetSeriesClass(), scLine);
    EXPECT_EQ(series.GetCount(), 3);
    EXPECT_EQ(series.GetYValue(1), 90);
    EXPECT_EQ(series.GetColor(), RGB(0, 0, 255));
    EXPECT_EQ(series.GetLinePen().GetWidth(), 3);
    EXPECT_EQ(series.GetTitle(), "line");
    // One pixel below the peak is still inside the pen, which is 3 pixels wide. RGB and qRgb pack
    // their bytes differently, but both values here are pure blue.
    EXPECT_EQ(graph.GetPicture().pixel(Px(50000), Py(90) + 1), qRgb(0, 0, 255));
    // Points mode: a point series; detaching takes the series away.
    graph.DetachPlugin(&line);
    EXPECT_EQ(graph.GetSeriesCount(), 0);
    line.SetLineMode(0);
    ASSERT_TRUE(graph.AttachPlugin(&line));
    ASSERT_TRUE(line.GetSeries(series));
    EXPECT_EQ(series.GetSeriesClass(), scPoint);
    const CMilliseconds times[2] = {CMilliseconds(1000), CMilliseconds(2000)};
    const double values[2] = {5, 6};
    // The series handle was fetched before this call and still shows the new count, so it refers
    // to the line's live series and not to a snapshot. Times arrive as plain milliseconds: 2000 ms
    // becomes x = 2000.
    line.SetTimedPoints(2, times, values);
    EXPECT_EQ(series.GetCount(), 2);
    EXPECT_EQ(series.GetXValue(1), 2000);
}

TEST_F(GSimpleLineTest, HitTestingFindsSegmentsAndVerticesWithinFivePixels)
{
    CGSimpleLine single;
    Attach(single, {50000}, {50});
    // Both start at 0, a valid index, so the -1 below proves that a miss writes the vertex too.
    int vertex = 0, segment = 0;
    EXPECT_FALSE(single.HitTest(Px(50000), Py(50), vertex, segment)) << "one point is never hit";
    EXPECT_EQ(vertex, -1);
    graph.DetachPlugin(&single);

    // A closed triangle: the closing segment (2 -> 0) counts; its last vertex
    // is found by the loop.
    CGSimpleLine triangle;
    triangle.m_closed = 1;
    Attach(triangle, {10000, 90000, 50000}, {10, 10, 90});
    // Halfway along the side from vertex 2 (50000, 90) to vertex 0 (10000, 10). A segment carries
    // the index of the vertex it starts from, hence 2.
    const long midX = (Px(50000) + Px(10000)) / 2, midY = (Py(90) + Py(10)) / 2;
    EXPECT_TRUE(triangle.HitTest(midX, midY, vertex, segment));
    EXPECT_EQ(segment, 2);
    EXPECT_EQ(vertex, -1);
    // An offset of 2 and 3 pixels is about 3.6 pixels away, inside the limit; the 6 pixels tried
    // further down are outside it.
    EXPECT_TRUE(triangle.HitTest(Px(50000) + 2, Py(90) + 3, vertex, segment));
    EXPECT_EQ(vertex, 2);
    EXPECT_FALSE(triangle.HitTest(Px(50000), Py(50), vertex, segment)) << "inside, far from every edge";
    EXPECT_FALSE(triangle.HitTest(Px(90000) + 6, Py(10), vertex, segment));
    graph.DetachPlugin(&triangle);

    // A closed window with level and upright edges: each corner is found at
    // its own place, never a corner that only shares its time or its value
    // (the one above a clicked corner, or beside it on a level edge).
    CGSimpleLine window;
    window.m_closed = 1;
    // Corners 1 and 4 share a time, as do 2 and 3, and 0 and 5; corners 1 and 2 share the value
    // 20, and 3 and 4 the value 80. Comparing one coordinate alone would therefore pick a wrong
    // corner.
    Attach(window, {10000, 50000, 90000, 90000, 50000, 10000}, {30, 20, 20, 80, 80, 70});
    struct Case
    {
        double time, value;
        int vertex;
    };
    for (const Case& c : {Case{50000, 20, 1}, Case{50000, 80, 4}, Case{90000, 20, 2}, Case{90000, 80, 3},
                          Case{10000, 70, 5}, Case{10000, 30, 0}}) {
        SCOPED_TRACE(c.vertex);
        window.HitTest(Px(c.time), Py(c.value), vertex, segment);
        EXPECT_EQ(vertex, c.vertex);
    }
    window.HitTest(Px(50000), Py(50), vertex, segment);
    EXPECT_EQ(vertex, -1) << "between two corners of the same time";
}

TEST_F(GSimpleLineTest, ShiftClickDeletesOnlyWhileFourPointsRemainAndCtrlClickInserts)
{
    CGEditableLine line;
    line.m_canDelete = 1;
    line.m_canInsert = 1;
    line.SetCallback([this](const SLineEditEvent& e) { return owner.OnLine(e); });
    Attach(line, {0, 30000, 60000}, {20, 80, 20});
    line.SetEditable(TRUE);
    EXPECT_EQ(line.GetType(), "CGEditableLine");
    // The third argument holds the modifier keys: 1 is Shift and 4 is Ctrl. A result of 2 means
    // the line took the click, even when it changed nothing; 1 leaves it to the chart.
    EXPECT_EQ(line.DoOnMouseDown(&graph, 1, 1, Px(30000), Py(80)), 2);
    EXPECT_EQ(line.GetPointCount(), 3) << "three points: nothing deleted";
    EXPECT_TRUE(owner.indexes.empty());
    // Ctrl-click on the first segment inserts a vertex there and drags it.
    const long x = (Px(0) + Px(30000)) / 2, y = (Py(20) + Py(80)) / 2;
    EXPECT_EQ(line.DoOnMouseDown(&graph, 1, 4, x, y), 2);
    EXPECT_EQ(line.GetPointCount(), 4);
    EXPECT_TRUE(line.IsDragging());
    EXPECT_EQ(line.GetDragIndex(), 1);
    // The index doubles as a message: -1 follows an inserted or deleted vertex, -2 the end of a
    // drag.
    EXPECT_EQ(owner.indexes, std::vector<int>({-1}));
    line.DoOnMouseUp(&graph, 1, 0, x, y);
    EXPECT_EQ(owner.indexes, std::vector<int>({-1, -2}));
    // Four points: Shift-click deletes the vertex.
    EXPECT_EQ(line.DoOnMouseDown(&graph, 1, 1, Px(30000), Py(80)), 2);
    EXPECT_EQ(line.GetPointCount(), 3);
    EXPECT_EQ(owner.indexes.back(), -1);
    CTSeries series;
    ASSERT_TRUE(line.GetSeries(series));
    EXPECT_EQ(series.GetCount(), 3);
    // Not editable, or not the left button: left to the chart.
    EXPECT_EQ(line.DoOnMouseDown(&graph, 2, 0, Px(0), Py(20)), 1);
    line.SetEditable(FALSE);
    EXPECT_EQ(line.DoOnMouseDown(&graph, 1, 0, Px(0), Py(20)), 1);
}

TEST_F(GSimpleLineTest, DragsSnapToTheStepsAndFollowTheCallbacksRewrite)
{
    // 12499 is 499 past a multiple of 1000, under half a step, and falls back to 12000; 12501 is
    // 501 past it and goes up to 13000.
    EXPECT_EQ(CGEditableLine::Snap(12499, 1000), 12000);
    EXPECT_EQ(CGEditableLine::Snap(12501, 1000), 13000);
    EXPECT_EQ(CGEditableLine::Snap(12500, 1000), 12000) << "half a step goes down";
    EXPECT_DOUBLE_EQ(CGEditableLine::Snap(20.5, 1), 20.0);
    EXPECT_DOUBLE_EQ(CGEditableLine::Snap(20.6, 1), 21.0);
    EXPECT_DOUBLE_EQ(CGEditableLine::Snap(-20.6, 1), -20.0) << "towards zero";

    CGEditableLine line;
    line.m_snap = 1;
    line.SetCallback([this](const SLineEditEvent& e) { return owner.OnLine(e); });
    Attach(line, {0, 30000, 60000}, {20, 80, 20});
    line.SetEditable(TRUE);
    ASSERT_EQ(line.DoOnMouseDown(&graph, 1, 0, Px(30000), Py(80)), 2);
    EXPECT_EQ(graph.GetMouseHolder(), &line);
    EXPECT_EQ(line.DoOnMouseMove(&graph, 0, Px(41700), Py(35.3)), 2);
    int count = 0;
    const double* xs = nullptr;
    const double* ys = nullptr;
    line.GetPoints(count, xs, ys);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(std::fmod(xs[1], 1000.0), 0.0);
    // A whole step of tolerance covers the rounding to whole pixels as well as the snapping, so
    // 41000 and 42000 both pass.
    EXPECT_NEAR(xs[1], 41700, 1000);
    EXPECT_EQ(std::fmod(ys[1], 1.0), 0.0);
    owner.rewriteX = 5000;
    // The mouse position is the same as before, so a change in x can only come from the callback.
    line.DoOnMouseMove(&graph, 0, Px(41700), Py(35.3));
    line.GetPoints(count, xs, ys);
    EXPECT_EQ(xs[1], 5000) << "the callback's value, not the mouse's";
    CTSeries series;
    ASSERT_TRUE(line.GetSeries(series));
    EXPECT_EQ(series.GetXValue(1), 5000);
    line.DoOnMouseUp(&graph, 1, 0, 0, 0);
    EXPECT_EQ(owner.indexes.back(), -2);
    EXPECT_EQ(graph.GetMouseHolder(), nullptr);
}

TEST_F(GSimpleLineTest, CursorsFollowTheModifierKeysOverVerticesAndSegments)
{
    CGEditableLine line;
    line.m_canDelete = 1;
    line.m_canInsert = 1;
    // Four points are the fewest from which a vertex may be deleted.
    Attach(line, {0, 30000, 60000, 90000}, {20, 80, 20, 80});
    line.SetEditable(TRUE);
    line.DoOnMouseMove(&graph, 1, Px(30000), Py(80));
    EXPECT_EQ(GetGraphEditCursor(&graph), kEditCursorHandMinus);
    line.DoOnMouseMove(&graph, 0, Px(30000), Py(80));
    EXPECT_EQ(GetGraphEditCursor(&graph), kEditCursorHand);
    const long x = (Px(0) + Px(30000)) / 2, y = (Py(20) + Py(80)) / 2;
    EXPECT_EQ(line.DoOnMouseMove(&graph, 4, x, y), 2);
    EXPECT_EQ(GetGraphEditCursor(&graph), kEditCursorHandPlus);
    // At time 45000 the line is at 50, halfway between 80 and 20, so a pointer at 95 is over
    // neither a vertex nor a segment.
    EXPECT_EQ(line.DoOnMouseMove(&graph, 0, Px(45000), Py(95)), 1);
    EXPECT_EQ(line.DoOnKeyDown(&graph, 17, 0), 1);
}

} // namespace

} // namespace g_simple_line_test

/*
 * Tests a plug-in that draws up to twenty straight, labelled lines across a chart. The fixture
 * attaches it to a plain chart of 0 to 100 across and 0 to 300 up; the tests then set a line's
 * axis, value, label and state by index. Whether a line shows and where its label goes is settled
 * while the chart draws, so each check of these follows a call of GetPicture.
 */
#include "kalvix/graph/ui/plugins/g_coloured_line.h"
#include "kalvix/graph/ui/tests/plain_chart.h"
#include "platform/chart/graph.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

namespace g_coloured_line_test {

class GColouredLineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kalvix::ui::test::App();
        plain_chart::SetUpPlainChart(graph, 100, 0, 300, false);
        ASSERT_TRUE(graph.AttachPlugin(&lines));
    }
    // Declared before graph so that App() is called before the chart is constructed.
    struct AppFirst { AppFirst() { kalvix::ui::test::App(); } } appFirst;
    CGraph graph;
    CGColouredLine lines;
};

TEST_F(GColouredLineTest, TwentyLinesAndASecondPluginIsRefused)
{
    long tool = -1;
    // Indices run from 0 to 19; 20 is the first one refused.
    EXPECT_TRUE(lines.FindColourLineTool(19, tool));
    EXPECT_FALSE(lines.FindColourLineTool(20, tool));
    CGColouredLine second;
    // A chart takes one plug-in of this kind at a time. Detaching the first removes all of its
    // tools, and only then can the second be attached.
    EXPECT_FALSE(graph.AttachPlugin(&second));
    graph.DetachPlugin(&lines);
    EXPECT_EQ(graph.GetToolCount(), 0);
    EXPECT_TRUE(graph.AttachPlugin(&second));
}

TEST_F(GColouredLineTest, LinesOutsideOrOnTheVisibleEdgeAreHidden)
{
    struct Case { int axis; double value; bool shown; };
    // A value must lie strictly between the axis ends. On the left axis from 0 to 300, both 0 and
    // 300 are hidden just like 400, so no line covers the plot's border.
    const Case cases[] = {
        {atLeft, 150, true}, {atLeft, 300, false}, {atLeft, 0, false}, {atLeft, 400, false},
        {atBottom, 50, true}, {atBottom, 100, false}, {atTop, 20, true},
    };
    for (const Case& c : cases) {
        lines.SetAxis(0, c.axis);
        lines.SetValue(0, c.value);
        lines.SetActive(0, TRUE);
        graph.Repaint();
        graph.GetPicture();
        // SetActive states the wish; the tool's own state after drawing tells whether the line was
        // shown. The two differ for values on or beyond the edge.
        EXPECT_EQ(lines.GetLineTool(0).GetActive() != 0, c.shown) << c.axis << " " << c.value;
    }
    // An active line of a hidden plug-in stays hidden.
    lines.SetVisible(FALSE);
    graph.Repaint();
    graph.GetPicture();
    EXPECT_FALSE(lines.GetLineTool(0).GetActive());
}

TEST_F(GColouredLineTest, ALineIsDrawnAndItsLabelSitsBesideIt)
{
    lines.SetPen(0, RGB(255, 0, 0), psSolid, 3);
    lines.SetAxis(0, atLeft);
    lines.SetValue(0, 150);
    lines.SetLabel(0, "Limit");
    lines.SetLabelPosition(0, 3);
    lines.SetActive(0, TRUE);
    const QImage& picture = graph.GetPicture();
    const CRect plot = graph.GetPlotRect();
    const long y = graph.GetAxis(atLeft).CalcYPosValue(150);
    EXPECT_EQ(picture.pixel(plot.left + 100, y), qRgb(255, 0, 0));
    // Position 3: the label starts 3 pixels (the pen width) below the line,
    // 10 pixels in from the plot's left edge.
    int firstDark = -1;
    // The 3-pixel pen covers the rows y - 1 to y + 1, so the search starts on the first row below
    // it.
    for (long row = y + 2; row < y + 30 && firstDark < 0; ++row)
        for (long x = plot.left + 10; x < plot.left + 40; ++x)
            if (qGray(picture.pixel(x, row)) < 100 && picture.pixel(x, row) != qRgb(255, 0, 0)) {
                firstDark = static_cast<int>(row);
                break;
            }
    ASSERT_GE(firstDark, 0);
    EXPECT_GE(firstDark, y + 3);
    // Letters do not fill their box to the top, so the first dark row may lie a few pixels below
    // the label's start.
    EXPECT_LE(firstDark, y + 8);

    // Out of range indices are ignored.
    lines.SetValue(20, 5);
    double value = 0;
    EXPECT_FALSE(lines.GetValue(-1, value));
    EXPECT_TRUE(lines.GetValue(0, value));
    EXPECT_EQ(value, 150);
}

// Lines a pixel or two apart keep their labels apart: each label stays at
// its own line's height and moves along the line past the ones before it;
// lines far apart keep their labels at the plain place.
TEST_F(GColouredLineTest, LabelsOfLinesCloseTogetherDoNotOverlap)
{
    struct Case { std::vector<double> values; int position; bool plainPlaces; };
    const Case cases[] = {
        {{150, 150.5, 151, 151.5}, 0, false},
        {{150, 150.5, 151}, 2, false},
        {{50, 150, 250}, 0, true},
    };
    const std::string texts[] = {"Target", "Upper Warning", "Upper Alarm", "Lower Alarm"};
    for (const Case& c : cases) {
        // Marks the failing case by its number of lines and its position: 40, 32 and 30.
        SCOPED_TRACE(c.values.size() * 10 + c.position);
        // The first case uses four lines and the others three. Without this reset its fourth line
        // would stay on and push the later labels about.
        for (int i = 0; i < 4; ++i)
            lines.SetActive(i, FALSE);
        for (size_t i = 0; i < c.values.size(); ++i) {
            const int line = static_cast<int>(i);
            lines.SetAxis(line, atLeft);
            lines.SetValue(line, c.values[i]);
            lines.SetLabel(line, texts[i]);
            lines.SetLabelPosition(line, c.position);
            lines.SetActive(line, TRUE);
        }
        graph.Repaint();
        graph.GetPicture();
        const CRect plot = graph.GetPlotRect();
        std::vector<CRect> boxes;
        for (size_t i = 0; i < c.values.size(); ++i) {
            CRect box;
            ASSERT_TRUE(lines.GetLabelBox(static_cast<int>(i), box)) << i;
            const long y = graph.GetAxis(atLeft).CalcYPosValue(c.values[i]);
            EXPECT_EQ(box.bottom, y - 1) << "label " << i << " sits just above its line";
            if (c.plainPlaces) {
                // Position 0 starts at the left end of the line and position 2 ends at the right,
                // each 10 pixels in. Only widely spaced lines are held to this, as labels of close
                // lines may move along.
                EXPECT_EQ(c.position == 0 ? box.left : box.right,
                          c.position == 0 ? plot.left + 10 : plot.right - 10) << i;
            }
            // Comparing each box with all before it covers every pair once.
            for (const CRect& other : boxes) {
                CRect both;
                EXPECT_FALSE(both.IntersectRect(&box, &other)) << "label " << i << " overlaps one before it";
            }
            boxes.push_back(box);
        }
    }
    // A label not drawn has no place.
    lines.SetVisible(FALSE);
    graph.Repaint();
    graph.GetPicture();
    CRect box;
    EXPECT_FALSE(lines.GetLabelBox(0, box));
}

} // namespace g_coloured_line_test

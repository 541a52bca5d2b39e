/*
 * Checks that a border set as the custom chart background changes what is painted at the chart's
 * left edge.
 */
#include "kalvix/graph/ui/views/graph_border.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

namespace graph_border_test {

TEST(GraphBorderTest, TheProgramsChartBackgroundFramesTheChart)
{
    kalvix::ui::test::App();
    CGraph graph;
    graph.resize(200, 150);
    graph.SetPanelColor(RGB(255, 255, 255));
    // Read first, so the later difference comes from the border.
    EXPECT_EQ(graph.GetPicture().pixel(0, 75), qRgb(255, 255, 255));
    CGraphBorder border(&graph);
    SetGraphCustomBackground(&border);
    EXPECT_NE(graph.GetPicture().pixel(0, 75), qRgb(255, 255, 255));
}

} // namespace graph_border_test

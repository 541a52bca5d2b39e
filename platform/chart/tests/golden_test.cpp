/*
 * Builds one chart of fixed size, data, colours and tools, renders it and compares the picture
 * with a stored PNG, so that a change in how these parts are drawn shows up as a difference from
 * that file.
 */
#include "platform/chart/graph.h"
#include "platform/chart/graph_plugin.h"
#include "platform/ui/tests/golden_image.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <cmath>

namespace golden_test {

namespace {

// An 800 x 600 chart with axes, grid, two traces (one with a break), a
// colour line, a cursor line, an annotation and the legend. Regenerate with
// KALVIX_UPDATE_GOLDEN=1 build/platform/chart_tests --gtest_filter=Golden*
TEST(GoldenTest, MainChartPicture)
{
    kalvix::ui::test::App();
    CGraph graph;
    graph.resize(800, 600);
    CGraphPlugin owner;
    graph.AttachPlugin(&owner);
    graph.SetTitleText(0, "Run 12");
    graph.GetAxis(atLeft).SetTitle("Temperature");
    graph.GetAxis(atBottom).SetTitle("Time");
    for (int probe = 0; probe < 2; ++probe) {
        CTSeries s = graph.GetSeries(owner.PiAddSeries("Probe" + std::to_string(probe + 1), scLine));
        s.SetColor(probe == 0 ? RGB(200, 0, 0) : RGB(0, 0, 200));
        s.GetLinePen().SetWidth(2);
        for (int i = 0; i <= 600; ++i) {
            // A half sine arch: the first trace climbs from 25 to 225 at point 300 and falls back
            // to about 25; the second lies 20 lower, so the two do not cover each other.
            const double y = 25 + 200 * std::sin(i * 3.14159 / 600) - probe * 20;
            // The second trace gets no points 281 to 299, and point 300 comes with no colour, so
            // the line stops at x 280000 instead of bridging the gap.
            if (probe == 1 && i == 300)
                s.AddXY(i * 1000.0, y, {}, clNone);   // a break
            else if (!(probe == 1 && i > 280 && i < 300))
                s.AddXY(i * 1000.0, y);
        }
    }
    const long line = graph.AddTool(tcColorLine);
    graph.GetTool(line).SetAxis(atLeft);
    graph.GetTool(line).SetValue(183);
    graph.GetTool(line).GetPen().SetColor(RGB(0, 160, 0));
    const long cursor = graph.AddTool(tcCursor);
    graph.GetTool(cursor).SetValue(420000);
    const long note = graph.AddTool(tcAnnotation);
    graph.GetTool(note).SetText("Peak");
    graph.GetTool(note).SetPosition(560, 240);
    const auto result = kalvix::ui::test::CompareWithGolden(graph.GetPicture(),
                                                            QStringLiteral(KALVIX_TEST_DATA_DIR "/main_chart.png"));
    EXPECT_TRUE(result.passed) << result.message;
}

} // namespace

} // namespace golden_test

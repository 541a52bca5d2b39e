// A plain test chart: 600 x 400, no legend, fixed bottom and left ranges
// and, when asked, no grid lines over what the plug-ins draw.
#pragma once

#include "kalvix/graph/ui/g_axes.h"
#include "platform/chart/graph.h"

namespace plain_chart {

inline void SetUpPlainChart(CGraph& graph, double timeMax, double valueMin, double valueMax, bool grid = true,
                            double timeMin = 0)
{
    graph.resize(600, 400);
    graph.SetLegendVisible(FALSE);
    graph.GetAxis(atBottom).SetMinMax(timeMin, timeMax);
    graph.GetAxis(atLeft).SetMinMax(valueMin, valueMax);
    graph.GetAxis(atLeft).SetGridVisible(grid);
    graph.GetAxis(atBottom).SetGridVisible(grid);
}

// An 800 x 600 chart with the axes plug-in showing 0..12 s and 0..260
// degrees, as the run charts of the tests use it.
struct CRunChart
{
    CGraph graph;
    CGAxes axes;
    bool attached;
    CRunChart()
    {
        graph.resize(800, 600);
        attached = graph.AttachPlugin(&axes) != FALSE;
        axes.SetAxisRange(atBottom, 0, 12000);
        axes.SetAxisRange(atLeft, 0, 260);
    }
};

} // namespace plain_chart

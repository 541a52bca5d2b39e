// A plain test chart: 600 x 400, no legend, fixed bottom and left ranges
// and, when asked, no grid lines over what the plug-ins draw.
#pragma once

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

} // namespace plain_chart

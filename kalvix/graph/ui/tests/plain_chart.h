// A plain test chart: 600 x 400, no legend, fixed bottom and left ranges
// and, when asked, no grid lines over what the plug-ins draw.
#pragma once

#include "kalvix/graph/ui/plugins/g_axes.h"
#include "kalvix/graph/ui/plugins/g_legend.h"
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

// A series of two points at one value over the time range, for plug-ins
// that need a series on the chart (cursor tools stand on series 0; limit
// strips scale to the active series), inactive unless asked.
inline CTSeries AddFlatSeries(CGraph& graph, double timeMin, double timeMax, double value, bool active = false)
{
    CTSeries s = graph.GetSeries(graph.AddSeries(nullptr, "trace", scLine));
    s.AddXY(timeMin, value);
    s.AddXY(timeMax, value);
    s.SetActive(active);
    return s;
}

// The legend-rectangle handler of a legend plug-in that puts the legend at
// a fixed place.
struct CFixedLegendRect
{
    long left = 0, top = 0, right = 0, bottom = 0;
    int OnRect(const SLegendRectRequest& request)
    {
        *request.left = left;
        *request.top = top;
        *request.right = right;
        *request.bottom = bottom;
        return 1;
    }
    LegendRectHandler Handler()
    {
        return [this](const SLegendRectRequest& request) { return OnRect(request); };
    }
};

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

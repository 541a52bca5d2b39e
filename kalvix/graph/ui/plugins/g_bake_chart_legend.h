// The bake chart's legend: beside the chart's own legend symbols, a white
// rounded box with the rows of the bake chart: its tolerance texts, its
// lines (with a numbered logger-coloured box), the titles of its editable
// areas and one row per overlap level of those areas.
#pragma once

#include "kalvix/graph/ui/plugins/g_legend.h"

class CBakeChartGraph;

class CGBakeChartLegend : public CGLegend
{
public:
    CGBakeChartLegend() = default;

    int DrawLegend(CGraph* chart) override;

    CBakeChartGraph* m_bakeChart = nullptr;
};

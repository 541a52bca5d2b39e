// The bake chart's legend: beside the chart's own legend symbols, a white
// rounded box with the rows of the bake chart: its tolerance texts, its
// lines (with a numbered logger-coloured box), the titles of its editable
// areas and one row per overlap level of those areas.
#pragma once

#include "kalvix/graph/ui/plugins/g_legend.h"

#include <vector>

class CBakeChartGraph;

class CGBakeChartLegend : public CGLegend
{
public:
    CGBakeChartLegend() = default;

    int DrawLegend(CGraph* chart) override;
    // Its titles stand beside the chart's own legend symbols.
    ELegendDrawn DrawsLegend() const override
    {
        return IsLegendVisible() && m_bakeChart != nullptr ? kLegendTitles : kLegendByChart;
    }

    CBakeChartGraph* m_bakeChart = nullptr;
    // The tops of the rows written at the last drawing.
    const std::vector<long>& GetDrawnRows() const { return m_drawnRows; }

private:
    std::vector<long> m_drawnRows;
};

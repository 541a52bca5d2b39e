// The program's chart-border settings reaching a chart: CGraph lives below
// the program's helpers, so this adapter gives it the border interface they
// take (SetGraphCustomBackground and the like).
#pragma once

#include "kalvix/foundation/ui/grid_helpers.h"
#include "platform/chart/graph.h"

class CGraphBorder : public IChartBorder
{
public:
    explicit CGraphBorder(CGraph* graph) : m_graph(graph) {}
    void SetDrawBorder(BOOL draw) override
    {
        if (m_graph) {
            m_graph->SetDrawBorder(draw);
            m_graph->Repaint();
        }
    }
    void SetBorderColor(COLORREF colour) override
    {
        if (m_graph) {
            m_graph->SetBorderColor(colour);
            m_graph->Repaint();
        }
    }

private:
    CGraph* m_graph;
};

// The standard border of a chart that a dialog or a wizard page creates.
inline void SetGraphCustomBackground(CGraph* graph)
{
    if (graph == nullptr)
        return;
    CGraphBorder border(graph);
    SetGraphCustomBackground(&border);
}

/*
 * Refreshes the view by sending itself two update hints, added then redraw, before it builds the
 * trend chart.
 */
#include "kalvix/graph/ui/views/results_graph_view.h"

#include "kalvix/foundation/view_hints.h"

CResultsGraphView::CResultsGraphView(QWidget* parent) : CGraphView(parent) {}

CResultsGraphView::~CResultsGraphView() = default;

void CResultsGraphView::RefreshTrendGraph()
{
    OnUpdate(kHintAdded, DWORD(0));
    OnUpdate(kHintRedraw, DWORD(0));
    SetTrendChartMargins();
    BuildTrendChart();
}

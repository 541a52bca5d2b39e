// A graph view that shows a run or a trend away from the main window: the
// wizard pages that preview a run's results and the printed SPC report,
// which draws the trend of every trended item, not only the one on screen.
#pragma once

#include "kalvix/graph/ui/views/graph_view.h"

class CResultsGraphView : public CGraphView
{
public:
    explicit CResultsGraphView(QWidget* parent = nullptr);
    ~CResultsGraphView() override;

    // The view takes its data afresh, then lays out and builds its trend
    // chart again (the trend's current parameter set). The operator-mode
    // wizards print their run's profile through the program's print request,
    // which draws its own chart.
    void RefreshTrendGraph();
};

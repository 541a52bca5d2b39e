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

    // The view takes its data afresh, then lays out and builds its profile
    // chart again.
    void RefreshProfileGraph();
    // The same for its trend chart (the trend's current parameter set).
    void RefreshTrendGraph();
};

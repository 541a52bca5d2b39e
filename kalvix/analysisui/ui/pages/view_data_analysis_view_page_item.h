// The one item of the view-data tab: the view-data grid of the run, set up
// from the view's options and the view-data settings and kept in step with
// the run's cursor.
#pragma once

#include "kalvix/analysisui/ui/analysis_view_page_item.h"

class CViewDataGrid;
struct CViewDataAnalysisParameters;

class CViewDataAnalysisViewPageItem : public CAnalysisViewPageItem
{
    Q_OBJECT
public:
    explicit CViewDataAnalysisViewPageItem(CAnalysisViewPage* page);
    ~CViewDataAnalysisViewPageItem() override;

    void SetViewDataParameters(CViewDataAnalysisParameters* parameters) { m_pParameters = parameters; }
    // Makes (or remakes) the grid for the run; FALSE without run or view.
    BOOL CreateContents() override;
    BOOL RefreshContents() override;
    // 52 the selected run, 53 all runs together, 54 disabled probes shown or
    // hidden, 57 the settings changed: the grid is set up again; others as
    // the base.
    void OnPageUpdate(int hint) override;
    CViewDataGrid* GetViewDataGrid() const { return m_pGrid; }
    void SetOverlaysShown(int shown) { m_nOverlaysShown = shown; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Configure();

    CViewDataAnalysisParameters* m_pParameters = nullptr;
    CViewDataGrid* m_pGrid = nullptr;
    int m_nOverlaysShown = 0;
};

// The view-data tab of the analysis view: the readings of the run, sample by
// sample, in the view-data grid under a bold title.
#pragma once

#include "kalvix/analysisui/ui/pages/analysis_view_page.h"

class CViewDataAnalysisViewPageItem;
class CViewDataGrid;
struct CViewDataAnalysisParameters;

class CViewDataAnalysisViewPage : public CAnalysisViewPage
{
    Q_OBJECT
public:
    CViewDataAnalysisViewPage(CAnalysisView* view, CVekfile* run);
    ~CViewDataAnalysisViewPage() override;

    void SetViewDataParameters(CViewDataAnalysisParameters* parameters) { m_pParameters = parameters; }
    CViewDataAnalysisParameters* GetViewDataParameters() const { return m_pParameters; }
    // Only the first run given builds the page.
    int SetVekfile(CVekfile* run) override;
    void UpdateItems(int reason) override;
    int RefreshContents() override;
    // The item and its grid of the readings; null before the page is built.
    CViewDataAnalysisViewPageItem* GetViewDataItem() const { return m_pItem; }
    CViewDataGrid* GetViewDataGrid() const;
    void GetGridPosition(int& topRow, int& leftColumn) const;
    void SetGridPosition(int topRow, int leftColumn);

private:
    int BuildPage();

    CViewDataAnalysisParameters* m_pParameters = nullptr;
    CViewDataAnalysisViewPageItem* m_pItem = nullptr;
    bool m_bBuilt = false;
};

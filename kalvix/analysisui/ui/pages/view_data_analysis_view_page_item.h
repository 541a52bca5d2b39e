// The one item of the view-data tab: the view-data grid of the run, set up
// from the view's options and the view-data settings and kept in step with
// the run's cursor.
#pragma once

#include "kalvix/analysisui/ui/analysis_view_page_item.h"

class CViewDataAnalysisViewPage;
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
    int GetOverlaysShown() const { return m_nOverlaysShown; }
    // The run switch of the page: with more than one run shown and the
    // page allowing it; its pictures say which way it goes.
    BOOL HasSortButton() const override;
    BOOL GetSortButtonBitmaps(int* first, int* second) const override;
    CString GetSortButtonTip() const override;
    // The run the grid shows: the base run with its overlays in all-runs
    // mode (the selected run when the base run shows none), else the run
    // chosen in the page's selector.
    CVekfile* GetShownRun() const;
    // Keeps the run's cursor time inside its full zoom (taking the previous
    // run's time when given and not an overlay) and scrolls the grid there.
    void FitCursorTime(CVekfile* run, const CVekfile* previous);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Configure();
    CViewDataAnalysisViewPage* GetViewDataPage() const;
    void UpdateNote();
    // The line-speed note applies: the run shown alone differs in line
    // speed from the base run whose overlays keep their own settings.
    bool IsSpeedNoteShown() const;

    CViewDataAnalysisParameters* m_pParameters = nullptr;
    CViewDataGrid* m_pGrid = nullptr;
    int m_nOverlaysShown = 0;
};

#pragma once
// Page 21 of the operator-mode wizard: the downloaded run on a chart with its
// tolerance curve and oven zones, and under it its results, one row per
// probe with the result sets the operator-mode settings choose.

#include "kalvix/workflows/ui/operator_wizard_graph_results_dlg.h"

#include <vector>

class CGlobalOptions;
class COperatorModeWizard;
class COperatorModeWizardResultsGrid;

inline constexpr UINT IDD_OPERATOR_MODE_DISPLAY_RESULTS = 3152;
inline constexpr int IDC_OPERATOR_RESULTS_GRID = IDC_GRAPH_RESULTS_GRID;
inline constexpr int IDC_OPERATOR_RESULTS_CHART = IDC_GRAPH_RESULTS_CHART;
inline constexpr int IDC_OPERATOR_RESULTS_OVEN_START = 4938;
// Beside the oven-start button: what it is for, and what follows.
inline constexpr int IDC_OPERATOR_RESULTS_OVEN_START_HINT = 2985;
inline constexpr int IDC_OPERATOR_RESULTS_OVEN_START_NOTE = 1931;

class COperatorModeWizardDisplayResults : public COperatorWizardGraphResultsDlg
{
    Q_OBJECT

public:
    explicit COperatorModeWizardDisplayResults(COperatorModeWizard* wizard);
    // The page in another operator wizard (the reflow operator wizard): its
    // kind and downloaded run are the hosting wizard's; the full-zoom
    // selector and the save-pending cell are the wizard's, or none.
    COperatorModeWizardDisplayResults(CWizard* host, int* savePending, int* fullZoomSelector);
    ~COperatorModeWizardDisplayResults() override;

    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    int HasNoPicture() override { return 1; }
    void OnActivatePage(BOOL activate, BOOL forward) override;
    COperatorModeWizardResultsGrid* GetGrid() const { return m_pGrid; }
    int RefreshResultsGrid(int mode) override;
    int OnLeavePage(BOOL forward) override;
    // The oven-start button: one adjustment at a time.
    void OnAdjustOvenStart();
    QWidget* GetOvenStartButton() const { return m_pOvenStartButton; }
    // The button and its two companions, in that order.
    std::vector<QWidget*> GetOvenStartControls() const;
    // The oven-start button and its companions are shown (1 by default).
    int m_bShowOvenStartControls = 1;
    // The rows the grid shows without scrolling, the header counted as one.
    int GetGridVisibleRows() const { return m_nGridVisibleRows; }
    // The hosting wizard's kind code: 14, the operator-mode wizard, without
    // a hosting logger wizard.
    virtual int GetWizardKind() const;
    // The run shown: the hosting wizard's downloaded run.
    virtual CVekfile* GetWizardRun() const;
    static constexpr int kOperatorModeWizardKind = 14;

protected:
    // A page of another wizard: no operator-mode wizard behind it.
    COperatorModeWizardDisplayResults(CWizard* host, int* savePending);
    BOOL OnInitDialog() override;
    // The page shows this grid instead of the one it has (which is deleted).
    void ReplaceGrid(COperatorModeWizardResultsGrid* grid);
    virtual CGlobalOptions* GetWizardOptions() const;

private:
    void LayOutGrid();
    // A run named automatically: the caption and the banner show where it
    // went, the path fitted to the room each leaves.
    void ShowRunPath();
    CString RunPathTitle(const QFont& font, int room) const;

    COperatorModeWizard* m_pOwner;
    bool IsRunNamedAutomatically() const;

    COperatorModeWizardResultsGrid* m_pGrid = nullptr;
    QWidget* m_pOvenStartButton = nullptr;
    int m_nGridVisibleRows = 0;
};

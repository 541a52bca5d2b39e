#pragma once
// Page 21 of the operator-mode wizard: the downloaded run on a chart with its
// tolerance curve and oven zones, and under it its results, one row per
// probe with the result sets the operator-mode settings choose.

#include "kalvix/workflows/ui/operator_wizard_graph_results_dlg.h"

class COperatorModeWizard;
class COperatorModeWizardResultsGrid;

inline constexpr UINT IDD_OPERATOR_MODE_DISPLAY_RESULTS = 3152;
inline constexpr int IDC_OPERATOR_RESULTS_GRID = IDC_GRAPH_RESULTS_GRID;
inline constexpr int IDC_OPERATOR_RESULTS_CHART = IDC_GRAPH_RESULTS_CHART;
inline constexpr int IDC_OPERATOR_RESULTS_OVEN_START = 4938;

class COperatorModeWizardDisplayResults : public COperatorWizardGraphResultsDlg
{
    Q_OBJECT

public:
    explicit COperatorModeWizardDisplayResults(COperatorModeWizard* wizard);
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
    // The oven-start button and its companions are shown (1 by default).
    int m_bShowOvenStartControls = 1;
    // The rows the grid shows without scrolling, the header counted as one.
    int GetGridVisibleRows() const { return m_nGridVisibleRows; }

protected:
    BOOL OnInitDialog() override;

private:
    void LayOutGrid();

    COperatorModeWizard* m_pOwner;
    bool IsRunNamedAutomatically() const;

    COperatorModeWizardResultsGrid* m_pGrid = nullptr;
    QWidget* m_pOvenStartButton = nullptr;
    int m_nGridVisibleRows = 0;
};

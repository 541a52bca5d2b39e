// The recipe wizard's rise/fall pages: the temperature ranges the rise and
// fall times are measured over (at most 200), the range the alarms apply to
// and the alarms, in a common list or one row per alarm; the chill page
// edits the food recipe's own chill rise/fall set the same way.
#pragma once

#include "kalvix/setup/ui/recipe/recipe_calculate_page.h"

class CRangeGrid;

class CRecipeSetupWizardCalculateRiseFallDlg : public CRecipeSetupWizardCalculateDlg
{
    Q_OBJECT

public:
    enum { IDD = 709, IDC_GRID = 33552, IDC_RANGES = 33966, IDC_ADD_RANGE = 1938, IDC_DELETE_RANGE = 1939,
           IDC_ALARM_RANGE = 1948 };
    static constexpr int kMostRanges = 200;

    CRecipeSetupWizardCalculateRiseFallDlg(CWizard* wizard, CRecipe* recipe, int probeCount,
                                           int* returnedFromCalculation);

    void OnAddRange();
    void OnDeleteRange();
    int GetRangeRowCount() const;

protected:
    // A page of another template, title and instance of the analysis.
    CRecipeSetupWizardCalculateRiseFallDlg(CWizard* wizard, CRecipe* recipe, int probeCount,
                                           int* returnedFromCalculation, UINT templateId, UINT titleId, int instance);

    BOOL OnInitDialog() override;
    void LoadOwnControls(CDataExchange* pDX) override;
    void StoreOwnControls(CDataExchange* pDX) override;
    void RefreshControls() override;
    int ProbeColumn() const override { return IsPerRowMode() ? 4 : 3; }
    int* PerRowFlag() const override;
    void ResetDefaultAlarms() override;
    void BeforeGridFill() override;
    void OnModeSwitched() override { FillRangeBox(); }
    // A range chosen in a row of the per-row list: the row follows it.
    bool NotifiesTypeChanges() const override { return true; }
    // The chill page: falling ranges (second temperature first), only the
    // chill time alarm offered, no limit on the ranges.
    virtual bool IsChillPage() const { return false; }

private:
    void FillRangeBox();

    CRangeGrid* m_ranges;
};

class CRecipeSetupWizardCalculateRiseFallChillDlg : public CRecipeSetupWizardCalculateRiseFallDlg
{
    Q_OBJECT

public:
    enum { IDD = 3054 };

    CRecipeSetupWizardCalculateRiseFallChillDlg(CWizard* wizard, CRecipe* recipe, int probeCount,
                                                int* returnedFromCalculation);

protected:
    CAnalysisParameters* FindStored() const override;
    bool IsChillPage() const override { return true; }
};

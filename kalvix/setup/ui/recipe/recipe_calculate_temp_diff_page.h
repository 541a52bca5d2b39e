// The recipe wizard's temperature-difference page: the two probes whose
// difference is analysed and the alarms on that difference.
#pragma once

#include "kalvix/setup/ui/recipe/recipe_calculate_page.h"

class CProbeColourComboBox;

class CRecipeSetupWizardCalculateTempDiffDlg : public CRecipeSetupWizardCalculateDlg
{
    Q_OBJECT

public:
    enum { IDD = 5181, IDC_GRID = 33955, IDC_FIRST_PROBE = 5384, IDC_SECOND_PROBE = 5385 };

    CRecipeSetupWizardCalculateTempDiffDlg(CWizard* wizard, CRecipe* recipe, int probeCount,
                                           int* returnedFromCalculation);

    CProbeColourComboBox* GetProbeBox(bool second) const { return second ? m_pSecond : m_pFirst; }

protected:
    BOOL OnInitDialog() override;
    void LoadOwnControls(CDataExchange* pDX) override;
    void StoreOwnControls(CDataExchange* pDX) override;
    void RefreshControls() override;
    // The alarms watch the two chosen probes: the grid offers none.
    void SetUpAlarmGrid(CAlarmGrid& grid, CAnalysisParameters* parameters) const override;

private:
    CProbeColourComboBox* m_pFirst;
    CProbeColourComboBox* m_pSecond;
};

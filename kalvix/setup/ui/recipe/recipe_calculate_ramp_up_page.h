// The recipe wizard's ramp-up page: the temperature that starts the ramp
// periods and the nominal cure temperature, the ramp-rate alarms with their
// periods (at most 200 rows) and the nominal cure time alarms in a grid of
// their own. Leaving forward stores the ramp-rate alarms first, then the
// nominal ones.
#pragma once

#include "kalvix/setup/ui/recipe/recipe_calculate_page.h"

class CNominalCureTempAlarmGrid;

class CRecipeSetupWizardCalculateRampUpDlg : public CRecipeSetupWizardCalculateDlg
{
    Q_OBJECT

public:
    enum {
        IDD = 5182,
        IDC_GRID = 5340,
        IDC_NOMINAL_GRID = 5341,
        IDC_FIRST = 5336,
        IDC_SECOND = 5339,
        IDC_FIRST_UNIT = 5343,
        IDC_SECOND_UNIT = 5342,
        IDC_ADD_RAMP = 5337,
        IDC_DELETE_RAMP = 5338,
    };
    static constexpr int kMostRampRows = 200;

    CRecipeSetupWizardCalculateRampUpDlg(CWizard* wizard, CRecipe* recipe, int probeCount,
                                         int* returnedFromCalculation);
    ~CRecipeSetupWizardCalculateRampUpDlg() override;

    CAnalysisParameters* GetNominalCopy() const { return m_nominal.get(); }
    CNominalCureTempAlarmGrid* GetNominalGrid() const { return m_nominalGrid; }

protected:
    BOOL OnInitDialog() override;
    void AfterCopyFromStored(CAnalysisParameters* stored) override;
    void LoadOwnControls(CDataExchange* pDX) override;
    void StoreOwnControls(CDataExchange* pDX) override;
    void WriteBack(CAnalysisParameters* stored) override;
    void RefreshControls() override;

private:
    std::unique_ptr<CAnalysisParameters> m_nominal;
    CNominalCureTempAlarmGrid* m_nominalGrid;
    double m_dFirst = 0.0;
    double m_dSecond = 0.0;
};

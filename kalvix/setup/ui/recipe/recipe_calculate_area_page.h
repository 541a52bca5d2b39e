// The recipe wizard's area-under-curve page: the area counted above an
// optional temperature and within an optional time window, and its alarms.
#pragma once

#include "kalvix/setup/ui/recipe/recipe_calculate_page.h"

class CRecipeSetupWizardCalculateAreaDlg : public CRecipeSetupWizardCalculateDlg
{
    Q_OBJECT

public:
    enum {
        IDD = 3237,
        IDC_GRID = 5137,
        IDC_USE_TEMPERATURE = 5130,
        IDC_TEMPERATURE = 5131,
        IDC_TEMPERATURE_UNIT = 5132,
        IDC_USE_WINDOW = 5133,
        IDC_START = 5134,
        IDC_END = 5135,
        IDC_TIME_UNIT = 5136,
    };
    static constexpr UINT IDS_END_BEFORE_START = 40400;

    CRecipeSetupWizardCalculateAreaDlg(CWizard* wizard, CRecipe* recipe, int probeCount, int* returnedFromCalculation);

    // The temperature and the window are edited only while their boxes are
    // ticked.
    void ApplyCheckRules();

protected:
    BOOL OnInitDialog() override;
    void LoadOwnControls(CDataExchange* pDX) override;
    void StoreOwnControls(CDataExchange* pDX) override;
};

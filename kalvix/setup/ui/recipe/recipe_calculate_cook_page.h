// The recipe wizard's cook page: the one lethality set of the cook value
// (name, reference temperature, z value) and its alarms.
#pragma once

#include "kalvix/setup/ui/recipe/recipe_calculate_page.h"

// Keeps no data members of its own; the values live in the base class's working copy between load
// and store.
class CRecipeSetupWizardCalculateCookDlg : public CRecipeSetupWizardCalculateDlg
{
    Q_OBJECT

public:
    enum {
        IDD = 5274,
        IDC_GRID = 33955,
        IDC_NAME = 4681,
        IDC_REFERENCE = 33537,
        IDC_Z_VALUE = 33538,
        IDC_REFERENCE_UNIT = 33957,
        IDC_Z_UNIT = 33958,
    };
    static constexpr int kCookHelpTopic = 3046;
    // Counted in characters: a name of 50 passes and one of 51 is refused.
    static constexpr int kLongestCookName = 50;
    // The limits are in Celsius whatever unit the user sees; StoreOwnControls wraps them in
    // CDegreesC for the check.
    static constexpr double kLowestReferenceCelsius = -200.0;
    static constexpr double kHighestReferenceCelsius = 1370.0;
    // A width rather than a temperature, and above zero because lethality divides by it.
    static constexpr double kSmallestZCelsius = 0.1;
    static constexpr double kLargestZCelsius = 1370.0;

    CRecipeSetupWizardCalculateCookDlg(CWizard* wizard, CRecipe* recipe, int probeCount,
                                       int* returnedFromCalculation);

    int OnHelp() override;

protected:
    BOOL OnInitDialog() override;
    void LoadOwnControls(CDataExchange* pDX) override;
    void StoreOwnControls(CDataExchange* pDX) override;
    void RefreshControls() override;
};

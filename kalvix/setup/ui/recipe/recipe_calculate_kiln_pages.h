// The kiln family's analysis pages of the recipe wizard: the quality index
// (a band around the quartz inversion at 573 °C) and the heat work index
// (one threshold temperature), each with its alarms.
#pragma once

#include "kalvix/setup/ui/recipe/recipe_calculate_page.h"

class CRecipeSetupWizardCalculateQIDlg : public CRecipeSetupWizardCalculateDlg
{
    Q_OBJECT

public:
    enum {
        IDD = 3068,
        IDC_GRID = 4740,
        IDC_UPPER = 4741,
        IDC_LOWER = 4747,
        IDC_BAND_HIGH = 4742,
        IDC_BAND_LOW = 4743,
        IDC_UPPER_UNIT = 4744,
        IDC_LOWER_UNIT = 4745,
        IDC_REFERENCE = 4746,
        IDC_RELATIVE = 4750,
    };
    static constexpr double kInversionCelsius = 573.0;

    CRecipeSetupWizardCalculateQIDlg(CWizard* wizard, CRecipe* recipe, int probeCount, int* returnedFromCalculation);

    // The edits' changes: the upper difference sets both, the lower one
    // only itself.
    void OnUpperChanged();
    void OnLowerChanged();

protected:
    BOOL OnInitDialog() override;
    void OnActivatePage(BOOL show, BOOL forward) override;
    void LoadOwnControls(CDataExchange* pDX) override;
    void StoreOwnControls(CDataExchange* pDX) override;

private:
    // A typed difference in Celsius degrees; false outside 0 to 100 °C.
    bool ReadDifference(int id, double& celsius) const;
    void ShowBand();

    double m_dLower = 0.0;
    double m_dUpper = 0.0;
    bool m_bFilling = false;
};

class CRecipeSetupWizardCalculateHWIDlg : public CRecipeSetupWizardCalculateDlg
{
    Q_OBJECT

public:
    enum { IDD = 3069, IDC_GRID = 4739, IDC_TEMPERATURE = 4738, IDC_TEMPERATURE_UNIT = 1891 };

    CRecipeSetupWizardCalculateHWIDlg(CWizard* wizard, CRecipe* recipe, int probeCount, int* returnedFromCalculation);

protected:
    BOOL OnInitDialog() override;
    void OnActivatePage(BOOL show, BOOL forward) override;
    void LoadOwnControls(CDataExchange* pDX) override;
    void StoreOwnControls(CDataExchange* pDX) override;
};

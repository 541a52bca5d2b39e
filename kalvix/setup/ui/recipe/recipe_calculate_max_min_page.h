// The recipe wizard's maximum/minimum page: the reference temperature the
// deviations are reported from, the zone calculation and the alarms, in a
// common list or one row per alarm (leaving the per-row list restores the
// kind's default alarms).
#pragma once

#include "kalvix/setup/ui/recipe/recipe_calculate_page.h"

class CRecipeSetupWizardCalculateMaxMinDlg : public CRecipeSetupWizardCalculateDlg
{
    Q_OBJECT

public:
    enum { IDD = 705, IDC_GRID = 1894, IDC_REFERENCE = 1893, IDC_REFERENCE_UNIT = 1891, IDC_MODE = 33962 };

    // oven: the oven whose heated zones the zone choice offers (not owned).
    CRecipeSetupWizardCalculateMaxMinDlg(CWizard* wizard, COven* oven, CRecipe* recipe, int probeCount,
                                         int* returnedFromCalculation);

    // Switches between the common list and one row per alarm.
    void OnModeSwitch();
    bool IsPerRowMode() const;
    // The installation offers the window-spread alarm (reflow, or a furnace
    // exporting for Brenhold).
    bool OffersWindowSpread() const;

protected:
    BOOL OnInitDialog() override;
    void LoadOwnControls(CDataExchange* pDX) override;
    void StoreOwnControls(CDataExchange* pDX) override;
    void RefreshControls() override;
    int ProbeColumn() const override { return IsPerRowMode() ? 4 : 3; }

private:
    COven* m_pOven;
    CRecipeCalculateZoneBlock m_zones;
};

// The recipe wizard's maximum/minimum and peak difference pages: the zone
// calculation and the alarms, in a common list or one row per alarm; the
// maximum/minimum page also takes the reference temperature the deviations
// are reported from, the peak difference page the whole-profile option.
#pragma once

#include "kalvix/setup/ui/recipe/process_analysis_zone_block.h"
#include "kalvix/setup/ui/recipe/recipe_calculate_page.h"

class CRecipeSetupWizardCalculateMaxMinDlg : public CRecipeSetupWizardCalculateDlg
{
    Q_OBJECT

public:
    enum { IDD = 705, IDC_GRID = 1894, IDC_REFERENCE = 1893, IDC_REFERENCE_UNIT = 1891 };

    // oven: the oven whose heated zones the zone choice offers (not owned).
    CRecipeSetupWizardCalculateMaxMinDlg(CWizard* wizard, COven* oven, CRecipe* recipe, int probeCount,
                                         int* returnedFromCalculation);

    // The installation offers the window-spread alarm (reflow, or a furnace
    // exporting for Brenhold).
    bool OffersWindowSpread() const;

protected:
    BOOL OnInitDialog() override;
    void LoadOwnControls(CDataExchange* pDX) override;
    void StoreOwnControls(CDataExchange* pDX) override;
    int ProbeColumn() const override { return IsPerRowMode() ? 4 : 3; }
    int* PerRowFlag() const override;
    void ResetDefaultAlarms() override;
    void BeforeGridFill() override;
    bool NotifiesTypeChanges() const override { return true; }

private:
    COven* m_pOven;
    CProcessZoneBlock m_zones;
};

class CRecipeSetupWizardCalculatePeakDiffDlg : public CRecipeSetupWizardCalculateDlg
{
    Q_OBJECT

public:
    enum { IDD = 713, IDC_GRID = 33955, IDC_WHOLE_OPTION = 33577 };

    // The probe count is not used: the peak difference has no probe column.
    CRecipeSetupWizardCalculatePeakDiffDlg(CWizard* wizard, COven* oven, CRecipe* recipe, int probeCount,
                                           int* returnedFromCalculation);

protected:
    BOOL OnInitDialog() override;
    void StoreOwnControls(CDataExchange* pDX) override;
    int* PerRowFlag() const override;
    void ResetDefaultAlarms() override;
    void BeforeGridFill() override;
    bool NotifiesTypeChanges() const override { return true; }

private:
    COven* m_pOven;
    CProcessZoneBlock m_zones;
};

// The recipe wizard's slopes page: the slope time (and the falling slope's
// own time when the analysis keeps one), the zone calculation and the slope
// alarms.
#pragma once

#include "kalvix/setup/ui/recipe/process_analysis_zone_block.h"
#include "kalvix/setup/ui/recipe/recipe_calculate_page.h"

class CRecipeSetupWizardCalculateSlopesDlg : public CRecipeSetupWizardCalculateDlg
{
    Q_OBJECT

public:
    enum {
        IDD = 711,
        IDC_GRID = 33569,
        IDC_FIRST_TIME = 5449,
        IDC_SECOND_TIME = 5450,
        IDC_SECOND_LABEL = 5451,
        IDC_SECOND_UNIT = 5452,
        IDC_FIRST_UNIT = 5453,
    };
    static constexpr long long kShortestSlopeTimeMs = 50;
    static constexpr long long kLongestSlopeTimeMs = 604800000; // 7 days

    // oven: the oven whose heated zones the zone choice offers (not owned).
    CRecipeSetupWizardCalculateSlopesDlg(CWizard* wizard, COven* oven, CRecipe* recipe, int probeCount,
                                         int* returnedFromCalculation);

    const CProcessZoneBlock& GetZoneBlock() const { return m_zones; }

protected:
    BOOL OnInitDialog() override;
    void LoadOwnControls(CDataExchange* pDX) override;
    void StoreOwnControls(CDataExchange* pDX) override;
    int ProbeColumn() const override { return IsPerRowMode() ? 4 : 3; }
    // The slope alarms in a common list or one row per alarm (each with its
    // own zone); the common list is the kind's default alarms.
    int* PerRowFlag() const override;
    void ResetDefaultAlarms() override;
    void BeforeGridFill() override;
    bool NotifiesTypeChanges() const override { return true; }

private:
    COven* m_pOven;
    CProcessZoneBlock m_zones;
    bool m_bSecondTime = false;
};

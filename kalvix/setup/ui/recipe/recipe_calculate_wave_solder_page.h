// The recipe wizard's wave-solder page: the contact time, the optional
// temperature range of the rise time, the contact level (machines with a
// level sensor) or the pallet option (contact-sensor machines) and the
// alarms, in a fixed list or one row per alarm.
#pragma once

#include "kalvix/setup/ui/recipe/recipe_calculate_page.h"

#include <cstdint>

class CRecipeSetupWizardCalculateWaveSolderDlg : public CRecipeSetupWizardCalculateDlg
{
    Q_OBJECT

public:
    enum {
        IDD = 3057,
        IDC_GRID = 4726,
        IDC_CONTACT_TIME = 33539,
        IDC_CONTACT_TIME_UNIT = 33943,
        IDC_USE_RANGE = 33968,
        IDC_RANGE_LOW = 33846,
        IDC_RANGE_HIGH = 33848,
        IDC_RANGE_LOW_UNIT = 33851,
        IDC_RANGE_HIGH_UNIT = 33852,
        IDC_PALLET = 1792,
        IDC_USE_LEVEL = 5194,
        IDC_LEVEL = 5102,
        IDC_LEVEL_LABEL = 5101,
        IDC_LEVEL_UNIT = 5103,
    };
    static constexpr UINT IDS_RANGE_ORDER = 33875;
    static constexpr std::int64_t kShortestContactMs = 50;
    static constexpr std::int64_t kLongestContactMs = 604800000;

    CRecipeSetupWizardCalculateWaveSolderDlg(CWizard* wizard, CRecipe* recipe, int probeCount,
                                             int* returnedFromCalculation);

    void OnActivatePage(BOOL show, BOOL forward) override;
    // The check boxes' rules: the range edits and the level edit follow
    // their boxes.
    void ApplyCheckRules();

protected:
    BOOL OnInitDialog() override;
    void AfterCopyFromStored(CAnalysisParameters* stored) override;
    void LoadOwnControls(CDataExchange* pDX) override;
    void StoreOwnControls(CDataExchange* pDX) override;
    void WriteBack(CAnalysisParameters* stored) override;
    void RefreshControls() override;
    int* PerRowFlag() const override;
    void ResetDefaultAlarms() override;
    int ProbeColumn() const override { return IsPerRowMode() ? 4 : 3; }
    bool NotifiesTypeChanges() const override { return true; }

private:
    int RecipeType() const;

    std::int64_t m_nContactMs = 0;
    double m_dRangeLow = 0.0;
    double m_dRangeHigh = 0.0;
    double m_dLevel = 0.0;
};

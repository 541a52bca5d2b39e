// The recipe wizard's humidity page: the humidity levels and the alarms on
// humidity in one list. The levels and the time alarms belong to the
// recipe's humidity time-at set, the value alarms to its humidity
// maximum/minimum set; leaving the page forward hands each alarm back to
// its own set in the order of the list.
#pragma once

#include "kalvix/setup/ui/recipe/recipe_calculate_time_at_page.h"

class CRecipeSetupWizardCalculateHumidityDlg : public CRecipeSetupWizardCalculateTimeAtTempDlg
{
    Q_OBJECT

public:
    enum { IDD = 3049 };
    // The instance of the two humidity sets.
    static constexpr int kHumidityInstance = 3;

    CRecipeSetupWizardCalculateHumidityDlg(CWizard* wizard, CRecipe* recipe, int probeCount,
                                           int* returnedFromCalculation);

protected:
    // None unless the recipe holds both humidity sets.
    CAnalysisParameters* FindStored() const override;
    void AfterCopyFromStored(CAnalysisParameters* stored) override;
    void WriteBack(CAnalysisParameters* stored) override;
    int* PerRowFlag() const override;
    void ResetDefaultAlarms() override;
    int ProbeColumn() const override { return IsPerRowMode() ? 4 : 3; }
    int& LevelAlarmsFlag() const override;
    void GiveGridLevelCount(int count) override;
    void SetUpLevelGrid() override;
    bool NotifiesTypeChanges() const override { return true; }
    void OnAlarmTypeStored() override;

private:
    CAnalysisParameters* FindValueSet() const;
};

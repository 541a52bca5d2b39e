// The recipe wizard's time-at-temperature page: the measurement levels
// (at most 200), the level the alarms apply to, the zone calculation and the
// alarms on the time spent above or below the levels.
#pragma once

#include "kalvix/setup/ui/recipe/process_analysis_zone_block.h"
#include "kalvix/setup/ui/recipe/recipe_calculate_page.h"

class CThresholdGrid;

class CRecipeSetupWizardCalculateTimeAtTempDlg : public CRecipeSetupWizardCalculateDlg
{
    Q_OBJECT

public:
    enum {
        IDD = 707,
        IDC_GRID = 33548,
        IDC_LEVELS = 33519,
        IDC_ADD_LEVEL = 1899,
        IDC_DELETE_LEVEL = 1914,
        IDC_ALARM_LEVEL = 1937,
        IDC_CONDITIONS = 33571,
    };
    static constexpr int kMostLevels = 200;

    // oven: the oven whose heated zones the zone choice offers (not owned).
    CRecipeSetupWizardCalculateTimeAtTempDlg(CWizard* wizard, COven* oven, CRecipe* recipe, int probeCount,
                                             int* returnedFromCalculation);

    void OnAddLevel();
    void OnDeleteLevel();
    // The conditional-alarm check box: the grid shows or hides its
    // conditional columns.
    void OnConditions();
    CThresholdGrid* GetLevelGrid() const { return m_levels; }
    int GetLevelRowCount() const;

protected:
    // A page of levels of another kind: without an oven it has no zone
    // choice.
    CRecipeSetupWizardCalculateTimeAtTempDlg(CWizard* wizard, COven* oven, CRecipe* recipe, int probeCount,
                                             int* returnedFromCalculation, const SCalculatePageKind& kind,
                                             CAlarmGrid* grid, bool zoneChoice);

    BOOL OnInitDialog() override;
    void LoadOwnControls(CDataExchange* pDX) override;
    void StoreOwnControls(CDataExchange* pDX) override;
    void RefreshControls() override;
    // The time-at grid places its columns by its layout.
    int ProbeColumn() const override;
    int* PerRowFlag() const override { return &LevelAlarmsFlag(); }
    void ResetDefaultAlarms() override;
    bool NotifiesTypeChanges() const override { return true; }
    void GiveZoneChoices(const CString& text, int count) override;
    // The alarm grid's one-row-per-alarm flag and its level count.
    virtual int& LevelAlarmsFlag() const;
    virtual void GiveGridLevelCount(int count);
    // Before the levels are filled: the grid's display settings.
    virtual void SetUpLevelGrid() {}
    void OnModeSwitched() override { FillLevelBox(); }
    void BeforeGridFill() override;
    void FillLevelBox();

    COven* m_pOven;
    // The time-at page itself: the zone choice and the conditional alarms.
    bool m_bZoneChoice;
    bool m_bConditionsAllowed = false;
    CProcessZoneBlock m_zones;
    CThresholdGrid* m_levels;
};

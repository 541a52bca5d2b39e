// The settings page of the humidity analysis. The analysis rests on three
// parameter objects of the recipe (humidity, maximum/minimum and
// time-at-level, all of the humidity instance); the page shows them as one:
// the humidity levels, one alarm grid with the value alarms first and the
// time alarms after them, one zone or the whole run, the result columns and
// the probe order, and the probes the humidity comes from. Parameters are
// edited on a working copy that OK splits back while the process file is
// not locked.
#pragma once

#include "kalvix/analysisui/ui/settings/set_list_settings_page.h"

class CHumidityAlarmGrid;
class CHumidityAnalysis;
class CHumidityAnalysisParameters;
class CMaximumMinimumAnalysisParameters;
class CThresholdGrid;
class CTimeAtMeasurementAnalysisParameters;

inline constexpr UINT IDD_HUMIDITY_PAGE = 24089;

class CAnalysisPropertyPageHumidityMaxMin : public CSetListSettingsPage
{
    Q_OBJECT
public:
    enum {
        IDC_SHOW_MAXIMUM = 33502,
        IDC_SHOW_MINIMUM = 33504,
        IDC_SHOW_MEAN = 33508,
        IDC_PAIR_PROBE = 33971,
        IDC_PAIRED_PROBE = 33972,
        IDC_LEVEL_LIST = 33543,
        IDC_ADD_LEVEL = 33546,
        IDC_DELETE_LEVEL = 33547,
        IDC_HUMIDITY_ALARM_GRID = 33548,
        IDC_LEVEL_GRID = 33519,
        IDC_DRY_BULB_1 = 33988,
        IDC_WET_BULB_1 = 33990,
        IDC_DRY_BULB_2 = 33989,
        IDC_WET_BULB_2 = 33991
    };
    static constexpr int kHumidityInstance = 3;

    explicit CAnalysisPropertyPageHumidityMaxMin(CAnalysis* analysis = nullptr);
    ~CAnalysisPropertyPageHumidityMaxMin() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    CTimeAtMeasurementAnalysisParameters* GetWorkingCopy() const { return m_pWorkingCopy.get(); }
    CThresholdGrid* GetLevelGrid() const;
    CHumidityAlarmGrid* GetAlarmGrid() const { return Grid(); }
    bool IsWetAndDryBulb() const;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int IsCustomList() const override;
    void SetCustomList(int custom) override;
    void ResetFixedAlarms() override;
    void GetGridColumns(int& check, int& type, int& probe) const override;
    void OnGridTypeChanged() override;
    void OnResultBoxClicked(int id) override;

    CAnalysisParameters* WorkingCopy() const override;
    int SetRowCount() const override;
    bool IsSetPlaceholderShown() const override;
    int MaxSetCount() const override;
    // Every level may go: no level shows the placeholder row.
    int FewestSetCount() const override { return 0; }
    void AddSetRow() override;
    int DeleteSetRow() override;
    void SetAlarmSetChoices(int count) override;
    void EnableAlarmCells(bool on) override;
    void EnableSetGrid(bool on) override;
    void OnParametersLoaded() override {}

private:
    CHumidityAlarmGrid* Grid() const;
    void SetUpProbes();
    void SplitAlarmsBack();
    // OK's part after the bulb probes: the live run's check told, then the
    // recipe written.
    void WriteBack(bool bulbProbesChanged, int custom);
    void StoreInRecipe(int custom);

    CHumidityAnalysisParameters* m_pHumidityParameters = nullptr;
    CMaximumMinimumAnalysisParameters* m_pMaxMinParameters = nullptr;
    CTimeAtMeasurementAnalysisParameters* m_pTimeAtParameters = nullptr;
    std::unique_ptr<CTimeAtMeasurementAnalysisParameters> m_pWorkingCopy;
};

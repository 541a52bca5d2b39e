// The settings page of the time-at-level analysis: the sort order, the part
// of the run, the levels (with which of their results are shown) and the
// alarms, fixed at one chosen level or a custom list. The recipe's
// parameters change through a working copy that OK writes back while the
// process file is not locked.
#pragma once

#include "kalvix/analysisui/ui/settings/limit_settings_page.h"

class CThresholdGrid;
class CTimeAtAlarmGrid;
class CTimeAtMeasurementAnalysisParameters;

inline constexpr UINT IDD_TIME_AT_PAGE = 24052;

class CAnalysisPropertyPageTimeAtMeasurement : public CLimitSettingsPage
{
    Q_OBJECT
public:
    enum {
        IDC_SORT_BY_PROBE = 33544,
        IDC_SORT_BY_RUN = 33545,
        IDC_WHOLE_RUN = 33563,
        IDC_EACH_ZONE = 33560,
        IDC_ZONE_RANGES = 33561,
        IDC_ZONE_RANGE_EDIT = 33562,
        IDC_ADD_THRESHOLD = 33546,
        IDC_DELETE_THRESHOLD = 33547,
        IDC_LEVEL_LABEL = 33991,
        IDC_ALARM_LEVEL = 33543,
        IDC_ALARM_GRID = 33548,
        IDC_THRESHOLD_GRID = 33519,
        IDC_CONDITIONAL_ALARMS = 33571
    };
    // The most levels a recipe keeps.
    static constexpr int kMaxThresholds = 200;

    explicit CAnalysisPropertyPageTimeAtMeasurement(CAnalysis* analysis = nullptr);
    ~CAnalysisPropertyPageTimeAtMeasurement() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void UpdateAlarmControls() override;
    void OnAddThreshold();
    void OnDeleteThreshold();
    void OnConditionalAlarms();
    CTimeAtMeasurementAnalysisParameters* GetWorkingCopy() const { return m_pWorkingCopy.get(); }
    CThresholdGrid* GetThresholdGrid() const { return m_pThresholdGrid.get(); }
    CTimeAtAlarmGrid* GetAlarmGrid() const { return Grid(); }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int IsCustomList() const override;
    void SetCustomList(int custom) override;
    void SetGridZoneColumn(BOOL on) override;
    void SetGridZoneChoices(const CString& list, int count, BOOL keepChoices, BOOL force) override;
    void ResetFixedAlarms() override;
    void GetGridColumns(int& check, int& type, int& probe) const override;

private:
    void FillLevelCombo();
    int SelectedLevel() const;
    CTimeAtAlarmGrid* Grid() const;

    CTimeAtMeasurementAnalysisParameters* m_pRecipeParameters = nullptr;
    std::unique_ptr<CTimeAtMeasurementAnalysisParameters> m_pWorkingCopy;
    std::unique_ptr<CThresholdGrid> m_pThresholdGrid;
};

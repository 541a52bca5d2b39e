// The settings page of the maximum/minimum analysis: which result columns
// the grid shows and its sort order (display options, stored with the
// analysis), and what the recipe's parameters evaluate: the part of the run,
// the deviation reference temperature and the alarms (stored in the process
// file). The parameters are edited on a working copy that OK writes back,
// and only while the process file is not locked by a password.
#pragma once

#include "kalvix/analysisui/ui/settings/limit_settings_page.h"

class CMaxMinAlarmGrid;
class CMaximumMinimumAnalysisParameters;

inline constexpr UINT IDD_MAXIMUM_MINIMUM_PAGE = 24051;

class CAnalysisPropertyPageMaximumMinimum : public CLimitSettingsPage
{
    Q_OBJECT
public:
    enum {
        IDC_SHOW_MAXIMUM = 33502,
        IDC_SHOW_TIME_MAXIMUM = 33503,
        IDC_SHOW_MINIMUM = 33504,
        IDC_SHOW_TIME_MINIMUM = 33505,
        IDC_SHOW_DEVIATION = 33506,
        IDC_SHOW_STANDARD_DEVIATION = 33507,
        IDC_SHOW_MEAN = 33508,
        IDC_SHOW_DELTA_T = 33836,
        IDC_CHECK_ALL = 33537,
        IDC_SORT_BY_PROBE = 33531,
        IDC_SORT_BY_RUN = 33532,
        IDC_WHOLE_RUN = 33533,
        IDC_EACH_ZONE = 33534,
        IDC_ZONE_RANGES = 33535,
        IDC_ZONE_RANGE_EDIT = 33536,
        IDC_TEMPERATURE = 33538,
        IDC_TEMPERATURE_UNIT = 33541,
        IDC_ALARM_GRID = 33542,
        IDC_ADVANCED_ALARMS = IDC_LIMIT_ADVANCED_ALARMS,
        IDC_ADD_ALARM = IDC_LIMIT_ADD_ALARM,
        IDC_DELETE_ALARM = IDC_LIMIT_DELETE_ALARM,
        IDC_READ_ONLY = IDC_LIMIT_READ_ONLY,
        IDC_DELTA_T_LABEL = 33527,
        IDC_DELTA_T_NOTE = 33971
    };

    explicit CAnalysisPropertyPageMaximumMinimum(CAnalysis* analysis = nullptr);
    ~CAnalysisPropertyPageMaximumMinimum() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCheckAll();
    CMaximumMinimumAnalysisParameters* GetWorkingCopy() const { return m_pWorkingCopy.get(); }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int IsCustomList() const override;
    void SetCustomList(int custom) override;
    void SetGridZoneColumn(BOOL on) override;
    void SetGridZoneChoices(const CString& list, int count, BOOL keepChoices, BOOL force) override;
    void ResetFixedAlarms() override;
    void GetGridColumns(int& check, int& type, int& probe) const override;

private:
    CMaxMinAlarmGrid* Grid() const;

    double m_dTemperature = 0.0;
    CMaximumMinimumAnalysisParameters* m_pRecipeParameters = nullptr;
    std::unique_ptr<CMaximumMinimumAnalysisParameters> m_pWorkingCopy;
};

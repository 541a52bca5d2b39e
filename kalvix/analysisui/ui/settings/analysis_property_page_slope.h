// The settings page of the slope analysis: the slope result columns and the
// sort order (display options), the part of the run, the one or two slope
// intervals and the alarms (the recipe's parameters, through a working copy
// that OK writes back while the process file is not locked).
#pragma once

#include "kalvix/analysisui/ui/settings/limit_settings_page.h"

#include <cstdint>

class CSlopeAlarmGrid;
class CSlopeAnalysisParameters;

inline constexpr UINT IDD_SLOPE_PAGE = 24054;
inline constexpr UINT IDS_LAST_RESULT_COLUMN = 33598;

class CAnalysisPropertyPageSlope : public CLimitSettingsPage
{
    Q_OBJECT
public:
    enum {
        IDC_SHOW_POSITIVE = 33514,
        IDC_SHOW_TIME_POSITIVE = 33515,
        IDC_SHOW_NEGATIVE = 33516,
        IDC_SHOW_TIME_NEGATIVE = 33517,
        IDC_SHOW_MEAN = 33518,
        IDC_SORT_BY_PROBE = 33570,
        IDC_SORT_BY_RUN = 33571,
        IDC_WHOLE_RUN = 33564,
        IDC_EACH_ZONE = 33565,
        IDC_ZONE_RANGES = 33566,
        IDC_ZONE_RANGE_EDIT = 33567,
        IDC_SELECT_ALL = 33568,
        IDC_ALARM_GRID = 33569,
        IDC_FIRST_INTERVAL = 33996,
        IDC_SECOND_INTERVAL = 33991,
        IDC_SECOND_LABEL = 33971,
        IDC_SECOND_UNIT = 33974,
        IDC_INTERVAL_LABEL = 33978
    };

    explicit CAnalysisPropertyPageSlope(CAnalysis* analysis = nullptr);
    ~CAnalysisPropertyPageSlope() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnSelectAll();
    CSlopeAnalysisParameters* GetWorkingCopy() const { return m_pWorkingCopy.get(); }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int IsCustomList() const override;
    void SetCustomList(int custom) override;
    void SetGridZoneColumn(BOOL on) override;
    void SetGridZoneChoices(const CString& list, int count, BOOL keepChoices, BOOL force) override;
    void ResetFixedAlarms() override;
    void GetGridColumns(int& check, int& type, int& probe) const override;

protected:
    void OnResultBoxClicked(int id) override;

private:
    CSlopeAlarmGrid* Grid() const;

    std::int64_t m_firstIntervalMs = 0;
    std::int64_t m_secondIntervalMs = 0;
    int m_bSecondInterval = 0;
    CSlopeAnalysisParameters* m_pRecipeParameters = nullptr;
    std::unique_ptr<CSlopeAnalysisParameters> m_pWorkingCopy;
};

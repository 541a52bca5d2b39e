// The settings page of a trend analysis over many runs: which statistics
// the trend result grid shows. It edits display options only, whatever the
// lock of a process file.
#pragma once

#include "kalvix/analysisui/ui/settings/limit_settings_page.h"

class CSimpleTrendAnalysis;

inline constexpr UINT IDD_TREND_ANALYSIS_PAGE = 24107;

class CAnalysisPropertyPageTrendAnalysis : public CFixedAlarmSettingsPage
{
    Q_OBJECT
public:
    enum {
        IDC_SHOW_MAX = 33817,
        IDC_SHOW_MIN = 33819,
        IDC_SHOW_MEAN = 33821,
        IDC_SHOW_SD = 33510,
        IDC_SHOW_PP = 33506,
        IDC_SHOW_PPK = 33507,
        IDC_SHOW_CP = 33508,
        IDC_SHOW_CPK = 33509,
        IDC_SHOW_OVERALL = 33998,
        IDC_SHOW_WITHIN_SPEC = 33997,
        IDC_CHECK_ALL = 33537
    };

    explicit CAnalysisPropertyPageTrendAnalysis(CSimpleTrendAnalysis* trend = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCheckAll();

protected:
    void OnResultBoxClicked(int id) override;

private:
    // The overall value needs one of the capability indices.
    void ApplyOverallRule();

    CSimpleTrendAnalysis* m_pTrend = nullptr;
};

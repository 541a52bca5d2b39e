// The settings pages of the simplified (lite) analyses: the one cure
// schedule of the product value lite analysis, the four result columns of
// the maximum/minimum lite analysis and the up to three levels of the
// time-at-level lite analysis. They have no alarms, zones or probe order.
// A process file locked by a password leaves their parameters as they are.
#pragma once

#include "kalvix/analysisui/ui/settings/limit_settings_page.h"

class CCureScheduleGrid;
class CThresholdGrid;
class CTimeAtMeasurementAnalysisParameters;
class CVantrelValueAnalysisParameters;

inline constexpr UINT IDD_VANTREL_VALUE_LITE_PAGE = 24090;
inline constexpr UINT IDD_TIME_AT_LITE_PAGE = 24091;
inline constexpr UINT IDD_MAXIMUM_MINIMUM_LITE_PAGE = 24092;

class CAnalysisPropertyPageMaximumMinimumLite : public CFixedAlarmSettingsPage
{
    Q_OBJECT
public:
    enum { IDC_SHOW_MAXIMUM = 33502, IDC_SHOW_TIME_MAXIMUM = 33503, IDC_SHOW_MINIMUM = 33504,
           IDC_SHOW_TIME_MINIMUM = 33505, IDC_CHECK_ALL = 33537 };

    explicit CAnalysisPropertyPageMaximumMinimumLite(CAnalysis* analysis = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void OnResultBoxClicked(int id) override;
};

class CAnalysisPropertyPageTimeAtMeasurementLite : public CFixedAlarmSettingsPage
{
    Q_OBJECT
public:
    enum { IDC_ADD_LEVEL = 33546, IDC_DELETE_LEVEL = 33547, IDC_LEVEL_GRID = 33519 };
    static constexpr int kMaxLiteLevels = 3;

    explicit CAnalysisPropertyPageTimeAtMeasurementLite(CAnalysis* analysis = nullptr);
    ~CAnalysisPropertyPageTimeAtMeasurementLite() override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnAddLevel();
    void OnDeleteLevel();
    CThresholdGrid* GetLevelGrid() const { return m_pLevelGrid.get(); }
    int GetLevelCount() const;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void UpdateLevelButtons();

    CTimeAtMeasurementAnalysisParameters* m_pTarget = nullptr;
    std::unique_ptr<CTimeAtMeasurementAnalysisParameters> m_pWorkingCopy;
    std::unique_ptr<CThresholdGrid> m_pLevelGrid;
};

class CAnalysisPropertyPageVantrelValueLite : public CFixedAlarmSettingsPage
{
    Q_OBJECT
public:
    enum { IDC_SCHEDULE_GRID = 33956, IDC_LOAD_SCHEDULE = 33522 };

    explicit CAnalysisPropertyPageVantrelValueLite(CAnalysis* analysis = nullptr);
    ~CAnalysisPropertyPageVantrelValueLite() override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    // Schedule 0 from the first schedule of a parameter file (1 when taken).
    int OnLoadSchedule();
    CVantrelValueAnalysisParameters* GetWorkingCopy() const { return m_pWorkingCopy.get(); }
    CCureScheduleGrid* GetScheduleGrid() const { return m_pScheduleGrid.get(); }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CVantrelValueAnalysisParameters* m_pTarget = nullptr;
    std::unique_ptr<CVantrelValueAnalysisParameters> m_pWorkingCopy;
    std::unique_ptr<CCureScheduleGrid> m_pScheduleGrid;
};

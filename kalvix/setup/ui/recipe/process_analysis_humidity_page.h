// The humidity parameters on the process sheet's calculations page. The
// recipe keeps them as a maximum/minimum set and a time-at-level set of
// humidity; the page shows both as one: the humidity levels, the level the
// fixed alarms watch and one alarm list holding the alarms of both sets.
#pragma once

#include "kalvix/setup/ui/recipe/process_analysis_page.h"

#include <memory>

class CHumidityAlarmGrid;
class CMaximumMinimumAnalysisParameters;
class CProduct;
class CThresholdGrid;
class CTimeAtMeasurementAnalysisParameters;
class CVekfile;

class CPPageProcessAnalysisHumidityDlg : public CPPageProcessAnalysisDlg
{
    Q_OBJECT

public:
    enum {
        IDD = 3048,
        IDC_LEVEL_GRID = 33519,
        IDC_GRID = 33548,
        IDC_ADD_LEVEL = 1899,
        IDC_DELETE_LEVEL = 1914,
        IDC_LEVEL = 1937,
    };
    static constexpr int kMostLevels = 200;

    CPPageProcessAnalysisHumidityDlg(QWidget* parent, CMaximumMinimumAnalysisParameters* values,
                                     CTimeAtMeasurementAnalysisParameters* times, CVekfile* run, CProduct* product,
                                     int probeCount);
    ~CPPageProcessAnalysisHumidityDlg() override;

    void SetEditable(BOOL editable) override;
    void OnShowPage() override;
    void OnAddLevel();
    void OnDeleteLevel();
    CThresholdGrid* GetLevelGrid() const { return m_levels; }
    CHumidityAlarmGrid* GetGrid() const { return m_grid; }

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    CAlarmGrid* ButtonGrid() const override;
    bool IsConditionalLayout() const override;
    void SetConditionalLayout(bool conditional) override;
    void ResetDefaultAlarms() override;
    void AfterAlarmChange() override;

private:
    int LevelRows() const;
    void FillLevelCombo();
    void UpdateControls();

    CMaximumMinimumAnalysisParameters* m_pValues;
    CTimeAtMeasurementAnalysisParameters* m_pTimes;
    CVekfile* m_pRun;
    CProduct* m_pProduct;
    int m_nProbeCount;
    // The levels of the time-at-level set with the alarms of both sets,
    // rebuilt at every show.
    std::unique_ptr<CTimeAtMeasurementAnalysisParameters> m_working;
    CThresholdGrid* m_levels = nullptr;
    CHumidityAlarmGrid* m_grid = nullptr;
};

// The time-at-temperature parameters on the process sheet's calculations
// page: the temperature levels, the level the fixed alarm list watches, the
// zone calculation and the alarms, whose conditional layout may also carry
// per-alarm conditions on the levels.
#pragma once

#include "kalvix/setup/ui/recipe/process_analysis_page.h"
#include "kalvix/setup/ui/recipe/process_analysis_zone_block.h"

// Declares a dialog page that keeps its state in two child grids and a zone block and works on
// parameters handed in by the caller. OnInitDialog must succeed before OnShowPage fills the
// controls, and DoDataExchange carries the edits back on saving. The protected overrides give the
// base class access to the alarm grid and its layout.
class COven;
class CProduct;
class CThresholdGrid;
class CTimeAtAlarmGrid;
class CTimeAtMeasurementAnalysisParameters;
class CVekfile;

class CPPageProcessAnalysisTimeAtTempDlg : public CPPageProcessAnalysisDlg
{
    Q_OBJECT

public:
    enum {
        IDD = 269,
        IDC_LEVEL_GRID = 33519,
        IDC_GRID = 33548,
        IDC_ADD_LEVEL = 1899,
        IDC_DELETE_LEVEL = 1914,
        IDC_LEVEL = 1937,
        IDC_CONDITIONS = 33571,
    };
    static constexpr int kMostLevels = 200;

    CPPageProcessAnalysisTimeAtTempDlg(QWidget* parent, CTimeAtMeasurementAnalysisParameters* parameters,
                                       CVekfile* run, COven* oven, CProduct* product, int probeCount);
    ~CPPageProcessAnalysisTimeAtTempDlg() override;

    void SetEditable(BOOL editable) override;
    void OnShowPage() override;
    // Takes effect in OnInitDialog, which passes the flag on to hide the zone controls, so it has
    // to be called before then.
    void SetCompact(bool compact) { m_bCompact = compact; }
    void OnAddLevel();
    void OnDeleteLevel();
    void OnConditions();
    CThresholdGrid* GetLevelGrid() const { return m_levels; }
    CTimeAtAlarmGrid* GetGrid() const { return m_grid; }

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    CAlarmGrid* ButtonGrid() const override;
    bool IsConditionalLayout() const override;
    void SetConditionalLayout(bool conditional) override;
    void ResetDefaultAlarms() override;
    bool CanAddAlarm() const override { return LevelRows() > 0; }
    void AfterAlarmChange() override;

private:
    int LevelRows() const;
    void FillLevelCombo();
    void UpdateAlarmButtons();

    // This pointer and the three object pointers below are borrowed: the page does not delete
    // them, so they must outlive it.
    CTimeAtMeasurementAnalysisParameters* m_pParameters;
    CVekfile* m_pRun;
    COven* m_pOven;
    CProduct* m_pProduct;
    int m_nProbeCount;
    bool m_bCompact = false;
    bool m_bReady = false;
    bool m_bConditionsAllowed = false;
    CProcessZoneBlock m_zones;
    // Both grids are created in the constructor and added to the page's layout, so Qt deletes them
    // with their parent widget.
    CThresholdGrid* m_levels = nullptr;
    CTimeAtAlarmGrid* m_grid = nullptr;
};

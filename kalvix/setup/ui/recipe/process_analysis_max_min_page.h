// The maximum/minimum parameters on the process sheet's calculations page:
// the reference temperature, whether the analysis runs over the whole oven,
// each zone or typed zone ranges, and the alarms (a fixed list, or a
// conditional list whose rows may refer to a zone or zone range).
#pragma once

#include "kalvix/setup/ui/recipe/process_analysis_page.h"
#include "kalvix/setup/ui/recipe/process_analysis_zone_block.h"

class CMaxMinAlarmGrid;
class CMaximumMinimumAnalysisParameters;
class COven;
class CProduct;
class CUnitsFormatter;
class CVekfile;

class CPPageProcessAnalysisMaxMinDlg : public CPPageProcessAnalysisDlg
{
    Q_OBJECT

public:
    enum {
        IDD = 265,
        IDC_TEMPERATURE = 1893,
        IDC_TEMPERATURE_UNIT = 1891,
        IDC_WHOLE_OVEN = 33533,
        IDC_EACH_ZONE = 33534,
        IDC_ZONE_RANGES = 33535,
        IDC_ZONE_RANGE_EDIT = 33536,
        IDC_ZONE_RANGE_LABEL = 24079,
        IDC_GRID = 1894,
        IDC_CONDITIONAL = 33962,
        IDC_ADD_ALARM = 33964,
        IDC_DELETE_ALARM = 33965,
    };

    CPPageProcessAnalysisMaxMinDlg(QWidget* parent, CMaximumMinimumAnalysisParameters* parameters, CVekfile* run,
                                   COven* oven, CProduct* product, int probeCount);
    ~CPPageProcessAnalysisMaxMinDlg() override;

    void SetEditable(BOOL editable) override;
    void OnShowPage() override;
    // The simplified process dialog hides the calculation-type controls.
    void SetCompact(bool compact) { m_bCompact = compact; }

    void OnConditionalAlarms() override;
    void OnAddAlarm() override;
    void OnDeleteAlarm() override;
    // Whether zone calculation may be chosen: the oven has heated zones and
    // the run is not being recorded.
    bool IsZoneCalculationAvailable() const { return m_zones.AreZoneOptionsAvailable(); }
    CMaxMinAlarmGrid* GetGrid() const { return m_grid; }
    const CProcessZoneBlock& GetZoneBlock() const { return m_zones; }

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void ApplyControlRules();

    CMaximumMinimumAnalysisParameters* m_pParameters;
    CVekfile* m_pRun;
    COven* m_pOven;
    CProduct* m_pProduct;
    int m_nProbeCount;
    bool m_bCompact = false;
    bool m_bReady = false;
    double m_dTemperature = 0.0;
    CProcessZoneBlock m_zones;
    const CUnitsFormatter* m_formatter = nullptr;
    CMaxMinAlarmGrid* m_grid = nullptr;
};

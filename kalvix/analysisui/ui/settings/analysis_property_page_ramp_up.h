// The settings page of the ramp-up analysis: the start temperature, the
// nominal cure temperature, the time periods with their rate alarms (one
// grid), the time alarms at the nominal cure temperature (another grid),
// which result groups the grid shows and the probe order. Each grid edits
// its own working copy; OK writes the recipe's parameters field by field,
// the rate alarms first and the time alarms after them.
#pragma once

#include "platform/afx/types.h"
#include "platform/ui/property_sheet.h"

#include <memory>

class CAnalysis;
class CAnalysisDisplayOptions;
class CAnalysisPropertySheet;
class CNominalCureTempAlarmGrid;
class CRampRateAlarmGrid;
class CRampUpAnalysisParameters;
class CUnitsFormatter;
class CVekfile;

inline constexpr UINT IDD_RAMP_UP_PAGE = 24137;

class CAnalysisPropertyPageRampUp : public CPropertyPage
{
    Q_OBJECT
public:
    enum {
        IDC_SORT_BY_PROBE = 33531,
        IDC_SORT_BY_RUN = 33532,
        IDC_SHOW_RAMP_RATE = 24065,
        IDC_SHOW_NOMINAL_CURE = 24066,
        IDC_START_TEMPERATURE = 24062,
        IDC_START_UNIT = 24061,
        IDC_NOMINAL_CURE = 33962,
        IDC_NOMINAL_UNIT = 33542,
        IDC_ADD_PERIOD = 24064,
        IDC_DELETE_PERIOD = 24063,
        IDC_TIME_GRID = 33520,
        IDC_RATE_GRID = 24060,
        IDC_READ_ONLY = 33918
    };
    static constexpr int kMaxRateRows = 200;

    explicit CAnalysisPropertyPageRampUp(CAnalysis* analysis = nullptr);
    ~CAnalysisPropertyPageRampUp() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnAddPeriod();
    void OnDeletePeriod();
    void UpdateRateButtons();
    CRampRateAlarmGrid* GetRateGrid() const { return m_pRateGrid.get(); }
    CNominalCureTempAlarmGrid* GetTimeGrid() const { return m_pTimeGrid.get(); }
    bool IsEditable() const { return m_bEditable != 0; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void OnShowBoxClicked(int id);
    void ConnectGrids();

    double m_dStartTemperature = 0.0;
    double m_dNominalCureTemperature = 0.0;
    CAnalysis* m_pAnalysis = nullptr;
    CVekfile* m_pRun = nullptr;
    std::unique_ptr<CRampUpAnalysisParameters> m_pTimeCopy;
    std::unique_ptr<CRampUpAnalysisParameters> m_pRateCopy;
    CRampUpAnalysisParameters* m_pTarget = nullptr;
    std::unique_ptr<CNominalCureTempAlarmGrid> m_pTimeGrid;
    std::unique_ptr<CRampRateAlarmGrid> m_pRateGrid;
    int m_bEditable = 1;
    const CUnitsFormatter* m_pFormatter = nullptr;
    CAnalysisDisplayOptions* m_pDisplayOptions = nullptr;
};

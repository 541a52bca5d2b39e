// The settings page of the maximum/minimum analysis: which result columns
// the grid shows and its sort order (display options, stored with the
// analysis), and what the recipe's parameters evaluate: the part of the run
// (whole run, each heated zone or chosen zone ranges), the deviation
// reference temperature and the alarms (stored in the process file). The
// parameters are edited on a working copy that OK writes back, and only
// while the process file is not locked by a password.
#pragma once

#include "platform/afx/types.h"
#include "platform/ui/property_sheet.h"

#include <memory>
#include <vector>

class CAnalysis;
class CAnalysisDisplayOptions;
class CAnalysisPropertySheet;
class CAnalysisView;
class CAnalysisViewOptions;
class CMaxMinAlarmGrid;
class CMaximumMinimumAnalysisParameters;
class COven;
class COvenZoneGroup;
class CUnitsFormatter;
class CVekfile;

inline constexpr UINT IDD_MAXIMUM_MINIMUM_PAGE = 24051;

class CAnalysisPropertyPageMaximumMinimum : public CPropertyPage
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
        IDC_ZONE_RANGE_LABEL = 24079,
        IDC_TEMPERATURE = 33538,
        IDC_TEMPERATURE_UNIT = 33541,
        IDC_ALARM_GRID = 33542,
        IDC_ADVANCED_ALARMS = 33962,
        IDC_ADD_ALARM = 33964,
        IDC_DELETE_ALARM = 33965,
        IDC_READ_ONLY = 33918,
        IDC_ALARMS_FRAME = 33901,
        IDC_ALARMS_LABEL = 33904,
        IDC_ALARMS_NOTE = 33994,
        IDC_DELTA_T_LABEL = 33527,
        IDC_DELTA_T_NOTE = 33971
    };

    explicit CAnalysisPropertyPageMaximumMinimum(CAnalysis* analysis = nullptr);
    ~CAnalysisPropertyPageMaximumMinimum() override;

    BOOL OnInitDialog() override;
    void OnOK() override;

    // The zone radios' state onto the edit and the grid; with refresh the
    // grid's zone choices are rebuilt for the mode.
    void UpdateZoneControls(BOOL refresh);
    // The zone-range text as the grid's zone choices (several ranges only).
    void ApplyZoneRangeText(BOOL keepChoices);
    void UpdateAlarmControls();
    void OnAdvancedAlarms();
    void OnAddAlarm();
    void OnDeleteAlarm();
    void OnCheckAll();
    CMaxMinAlarmGrid* GetAlarmGrid() const { return m_pGrid.get(); }
    CMaximumMinimumAnalysisParameters* GetWorkingCopy() const { return m_pWorkingCopy.get(); }
    bool IsEditable() const { return m_bEditable != 0; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void OnResultBoxClicked(int id);
    void OnZoneRadio();
    void CreateAlarmGrid(const CAnalysisView* view);
    void ConnectGridNotifications();
    CString BuildCustomZoneChoices(int& count) const;
    int ZoneMode() const;
    bool ZonesOffered() const;

    std::vector<int> m_rangeStarts;
    std::vector<int> m_rangeEnds;
    double m_dTemperature = 0.0;
    std::vector<COvenZoneGroup> m_zoneGroups;
    std::vector<COvenZoneGroup>* m_pZoneGroups = nullptr;
    CAnalysis* m_pAnalysis = nullptr;
    CMaximumMinimumAnalysisParameters* m_pRecipeParameters = nullptr;
    std::unique_ptr<CMaximumMinimumAnalysisParameters> m_pWorkingCopy;
    std::unique_ptr<CMaxMinAlarmGrid> m_pGrid;
    const CUnitsFormatter* m_pFormatter = nullptr;
    int m_nHeatedZoneCount = 0;
    COven* m_pOven = nullptr;
    int m_bZoneGroups = 0;
    int m_bEditable = 0;
    CAnalysisView* m_pView = nullptr;
    CAnalysisViewOptions* m_pViewOptions = nullptr;
    CVekfile* m_pRun = nullptr;
    CAnalysisDisplayOptions* m_pDisplayOptions = nullptr;
};

// The settings sheet of the view-data tab: one page of the view-data table's
// display settings and the rising-temperature alarms of the run's recipe,
// then the colour page. It has no general page.
#pragma once

#include "kalvix/analysisui/ui/settings/analysis_property_sheet.h"
#include "platform/ui/property_sheet.h"

#include <memory>

class CRisingTempAlarmGrid;
class CRisingTempAnalysisParameters;
class CVekfile;
struct CViewDataAnalysisParameters;

inline constexpr UINT IDD_VIEW_DATA_PAGE = 24058;

// Edits one settings object and, where the recipe has them, its rising-temperature alarms. Both
// constructor arguments may be null; OnInitDialog then returns FALSE.
class CAnalysisPropertyPageViewData : public CPropertyPage
{
    Q_OBJECT
public:
    enum {
        IDC_SHOW_DISTANCE = 33521,
        IDC_SHOW_ALARMS = 33522,
        IDC_SHOW_ZONES = 33578,
        IDC_ALARMS_LABEL = 33999,
        IDC_ADD_ALARM = 33964,
        IDC_DELETE_ALARM = 33965,
        IDC_READ_ONLY = 33918,
        IDC_ALARM_GRID = 33955
    };

    CAnalysisPropertyPageViewData(CViewDataAnalysisParameters* settings = nullptr, CVekfile* run = nullptr);
    ~CAnalysisPropertyPageViewData() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnAddAlarm();
    void OnDeleteAlarm();
    // Null until OnInitDialog has found alarms to edit, as is the grid; the copy belongs to the
    // page.
    CRisingTempAnalysisParameters* GetWorkingCopy() const { return m_pWorkingCopy.get(); }
    CRisingTempAlarmGrid* GetAlarmGrid() const { return m_pGrid.get(); }
    bool IsEditable() const { return m_bEditable != 0; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void UpdateAlarmButtons();

    // Not owned: the settings and the run have to outlive the page, since OnOK writes through the
    // first and reads the second.
    CViewDataAnalysisParameters* m_pSettings = nullptr;
    CVekfile* m_pRun = nullptr;
    const CAnalysisView* m_pView = nullptr;
    std::unique_ptr<CRisingTempAnalysisParameters> m_pWorkingCopy;
    // The recipe's own parameters, not owned and written only by OnOK.
    CRisingTempAnalysisParameters* m_pTarget = nullptr;
    // Declared after the working copy and therefore destroyed before it, because the grid is given
    // a raw pointer to that copy.
    std::unique_ptr<CRisingTempAlarmGrid> m_pGrid;
    int m_bEditable = 0;
};

// Replaces the base sheet's choice of pages through BuildPages.
class CViewDataPropertySheet : public CAnalysisPropertySheet
{
    Q_OBJECT
public:
    CViewDataPropertySheet(const CString& caption, QWidget* parent, UINT firstPage, CHelpUtility* help, int live);

    int BuildPages() override;
    CAnalysisPropertyPageViewData* GetViewDataPage() const;
};

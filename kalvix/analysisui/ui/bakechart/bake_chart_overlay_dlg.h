// The overlays page of a bake chart: further bake chart files whose cure
// windows are drawn over the chart's own, added, replaced from a row's
// button or removed on a working copy that OK writes back. A chart holds at
// most five cure windows: adding stops there and a file with more gives its
// first ones.
#pragma once

#include "platform/ui/property_sheet.h"

#include <memory>

class CAnalysisView;
class CBakeChartAnalysisParameters;
class CBCOverlayGrid;
class CHelpUtility;

class CBakeChartOverlayDlg : public CPropertyPage
{
    Q_OBJECT
public:
    static constexpr UINT kTemplateId = 24128;
    enum { IDC_ADD = 33953, IDC_REMOVE = 33995, IDC_READ_ONLY_NOTE = 33918, IDC_GRID = 33521 };

    // sheet: the sheet the page runs in (its time-out ends it).
    CBakeChartOverlayDlg(CPropertySheet* sheet = nullptr, CHelpUtility* help = nullptr);
    ~CBakeChartOverlayDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnAdd();
    void OnRemove();
    // A cell of the grid clicked: a row's button replaces that overlay.
    void OnGridClicked(int row, int column);

    CBCOverlayGrid* GetGrid() const { return m_grid.get(); }
    const CBakeChartAnalysisParameters* GetWorkingParameters() const { return m_working.get(); }

    CBakeChartAnalysisParameters* m_pTarget = nullptr;
    int m_bEditable = 1;
    CAnalysisView* m_pView = nullptr;
    // The file dialog closes itself after two minutes (a live run's sheet).
    int m_bAutoClose = 0;

private:
    // A bake chart file loaded through the view; a time-out ends the sheet.
    bool LoadOverlay(CBakeChartAnalysisParameters& loaded);
    void UpdateButtons();

    CPropertySheet* m_pSheet;
    CHelpUtility* m_pHelp;
    std::unique_ptr<CBakeChartAnalysisParameters> m_working;
    std::unique_ptr<CBCOverlayGrid> m_grid;
};

// The first page of a bake chart's settings: the name of the chart's own
// cure window, the chart with its memos and the calculation levels with the
// target points in two child panes, the overlays
// (cure windows of other bake-chart files drawn over the chart), and the
// chart loaded from and saved as a bake-chart file. The page edits the
// sheet's working copy, which OK writes into the recipe while the process
// file is not locked; Restore goes back to the windows the page began with.
#pragma once

#include "platform/afx/types.h"
#include "platform/ui/property_sheet.h"

#include <memory>

class CAnalysis;
class CAnalysisBakeChartDlg;
class CAnalysisPropertyPageChildDlg;
class CAnalysisPropertyPageCureWindowDlg;
class CAnalysisPropertySheet;
class CAnalysisView;
class CBakeChartAnalysisDisplayOptions;
class CBakeChartAnalysisParameters;
class CBakeChartOverlayTargets;
class CBCOverlayGrid;
class CBitmapListControl;
class CHelpUtility;
class CUnitsFormatter;

inline constexpr UINT IDD_BAKE_CHART_MAIN_PAGE = 24100;

class CAnalysisPropertyPageBakeChartMainDlg : public CPropertyPage
{
    Q_OBJECT
public:
    enum {
        IDC_WINDOW_NAME = 33431,
        IDC_LOAD_CHART = 33522,
        IDC_SAVE_CHART = 33510,
        IDC_SAVE_CHART_AS = 33563,
        IDC_WINDOW_POINTS = 33523,
        IDC_CHILD_LIST = 33503,
        IDC_CHILD_PLACE = 33537,
        IDC_OVERLAY_GRID = 33521,
        IDC_ADD_OVERLAY = 33953,
        IDC_DELETE_OVERLAY = 33995,
        IDC_RESTORE = 33972,
        IDC_READ_ONLY = 33918
    };
    // The chart's own windows and its overlays' together.
    static constexpr int kMaxCureWindows = 5;

    CAnalysisPropertyPageBakeChartMainDlg(CAnalysis* analysis, CBakeChartAnalysisDisplayOptions* options,
                                          CHelpUtility* help);
    ~CAnalysisPropertyPageBakeChartMainDlg() override;

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    void OnOK() override;
    // Each 1 when done.
    int OnLoad();
    int OnSave(BOOL toOwnFile);
    int OnAddOverlay();
    void OnDeleteOverlay();
    // A click on the overlay grid: its replace column loads another file
    // for the overlay of the row (1 when handled).
    int OnOverlayGridClicked(int row, int column);
    void OnRestore();
    void OnWindowPoints();
    // The child of the list entry shown, the one before kept when it does
    // not take its values.
    void OnChildListClicked();

    CBakeChartAnalysisParameters* GetWorkingCopy() const { return m_pWorkingCopy; }
    CBCOverlayGrid* GetOverlayGrid() const { return m_pOverlayGrid.get(); }
    CBitmapListControl* GetChildList() const { return m_pChildList; }
    QWidget* GetShownChild() const { return m_pShownChild; }
    CAnalysisPropertyPageCureWindowDlg* GetCureWindowChild() const { return m_pCureWindowChild; }
    CAnalysisBakeChartDlg* GetBakeChartChild() const { return m_pBakeChartChild; }
    bool IsEditable() const { return m_bEditable != 0; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // The child list's click message.
    bool event(QEvent* e) override;

private:
    void RebuildChildren();
    void UpdateOverlayButtons();
    void RefreshCureWindowChild();
    // The first window of overlay r (1-based).
    // The temporary's windows, at most what still fits, named after its file.
    // A file operation closed by the sheet's time-out ends the sheet.
    void EndSheetAfterTimeOut(int timedOut);
    // A bake-chart file the user picks (false when none was loaded; a
    // dialog closed by the time-out ends the sheet).
    bool LoadChartFile(CBakeChartAnalysisParameters& loaded);
    int AskBakeChartFile(int mode, CBakeChartAnalysisParameters* parameters, BOOL saveDirectly, int& timedOut);

    CAnalysis* m_pAnalysis;
    CBakeChartAnalysisParameters* m_pTarget = nullptr;
    CBakeChartAnalysisParameters* m_pWorkingCopy = nullptr;   // the sheet's
    std::unique_ptr<CBakeChartAnalysisParameters> m_pSnapshot;
    // The targets each overlay brought, now and at the snapshot.
    std::unique_ptr<CBakeChartOverlayTargets> m_pTargets;
    std::unique_ptr<CBakeChartOverlayTargets> m_pSnapshotTargets;
    CBakeChartAnalysisDisplayOptions* m_pDisplayOptions;
    CHelpUtility* m_pHelpUtility;
    CAnalysisPropertySheet* m_pSheet = nullptr;
    CAnalysisView* m_pView = nullptr;
    const CUnitsFormatter* m_pFormatter = nullptr;
    CBitmapListControl* m_pChildList = nullptr;
    CAnalysisPropertyPageCureWindowDlg* m_pCureWindowChild = nullptr;   // children of the page
    CAnalysisBakeChartDlg* m_pBakeChartChild = nullptr;
    QWidget* m_pShownChild = nullptr;
    std::unique_ptr<CBCOverlayGrid> m_pOverlayGrid;
    int m_nSelectedEntry = 0;
    int m_bChildValid = 1;
    int m_bEditable = 1;
};

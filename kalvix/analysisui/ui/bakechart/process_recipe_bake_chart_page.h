// The bake chart page of the process sheet: the recipe's bake chart named,
// loaded from and saved to bake chart files, its cure window points, the
// overlays (other bake charts whose cure windows are drawn with the
// recipe's own, five windows in all), and two child pages for the chart
// itself and for how it is calculated. The sheet also shows this page alone
// to edit a bake chart file.
#pragma once

#include "platform/afx/afxstring.h"
#include "platform/ui/property_sheet.h"

#include <functional>
#include <memory>

class CAnalysisDisplayOptions;
class CBakeChartAnalysisParameters;
class CBakeChartOverlayTargets;
class CBCOverlayGrid;
class CBitmapListControl;
class CPPageProcessAnalysisBakeChartDlg;
class CPPageProcessAnalysisDlg;
class CPPageProcessCureWindowDlg;
class CPSheetProcess;
class CRecipe;

class CPPageProcessRecipeBakeChartDlg : public CPropertyPage
{
    Q_OBJECT

public:
    enum {
        IDD = 3090,
        IDC_NAME = 1744,
        IDC_LOAD = 4794,
        IDC_SAVE = 2127,
        IDC_SAVE_AS = 2003,
        IDC_POINTS = 4810,
        IDC_CHILD_LIST = 1910,
        IDC_ADD_OVERLAY = 96,
        IDC_REMOVE_OVERLAY = 97,
        IDC_RESTORE = 4822,
        IDC_CHILD_PLACE = 4795,
        IDC_LOCKED = 2690,
        IDC_OVERLAY_GRID = 4811,
    };
    static constexpr int kMostCureWindows = 5;
    static constexpr int kNameLength = 60;

    // recipeLock: the recipe's own password locks the page too.
    CPPageProcessRecipeBakeChartDlg(CPSheetProcess* sheet, BOOL recipeLock);
    ~CPPageProcessRecipeBakeChartDlg() override;

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnQueryCancel() override;

    void OnLoad();
    void OnSave();
    void OnSaveAs();
    void OnCureWindowPoints();
    void OnAddOverlay();
    void OnRemoveOverlay();
    // A click on the overlay grid: its button replaces the row's overlay
    // (1 when handled).
    int OnOverlayButton(int row, int column);
    void OnRestoreCureWindows();
    void OnChildPageSelected();

    CBakeChartAnalysisParameters* GetParameters() const { return m_pParameters; }
    CBCOverlayGrid* GetOverlayGrid() const { return m_overlays.get(); }
    CBitmapListControl* GetChildList() const { return m_pChildList; }
    CPPageProcessCureWindowDlg* GetCureWindowPage() const { return m_pCureWindowPage; }
    CPPageProcessAnalysisBakeChartDlg* GetCalculationPage() const { return m_pCalculationPage; }
    CPPageProcessAnalysisDlg* GetShownChild() const { return m_pShown; }
    bool IsEditable() const { return m_bEditable != 0; }

    CAnalysisDisplayOptions* m_pDisplayOptions = nullptr;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    bool FindParameters();
    void CreateChildPages();
    void DestroyChildPages();
    void UpdateOverlayButtons();
    void RefreshCureWindowPage();
    void ShowFileTitle();
    bool LeaveChildPage();
    bool PromptForPath(CString& path, int open, const CString& proposed);
    // A bake chart file the user picks, read into loaded.
    bool LoadChosenFile(CBakeChartAnalysisParameters& loaded);
    bool SaveTo(const CString& path);

    CPSheetProcess* m_pSheet;
    BOOL m_bRecipeLock;
    CRecipe* m_pRecipe = nullptr;
    CBakeChartAnalysisParameters* m_pParameters = nullptr;
    std::unique_ptr<CBakeChartAnalysisParameters> m_restore;
    // The targets each overlay brought, now and at the last activation.
    std::unique_ptr<CBakeChartOverlayTargets> m_targets;
    std::unique_ptr<CBakeChartOverlayTargets> m_restoreTargets;
    int m_bEditable = 1;
    int m_bChildValid = 1;
    CBitmapListControl* m_pChildList = nullptr;
    CPPageProcessCureWindowDlg* m_pCureWindowPage = nullptr;
    CPPageProcessAnalysisBakeChartDlg* m_pCalculationPage = nullptr;
    CPPageProcessAnalysisDlg* m_pShown = nullptr;
    int m_nSelected = 0;
    int m_nShownIndex = -1;
    std::unique_ptr<CBCOverlayGrid> m_overlays;
};

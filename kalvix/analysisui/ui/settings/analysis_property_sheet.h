// The settings sheet of one tab of the analysis view: a general page (the
// set's name), one page per analysis of the tab's results set and a colour
// page (the result grids' pass, warning and fail colours). The sheet keeps
// copies of the recipe's parameters so that it can tell afterwards whether
// OK changed them, picks the help topic by analysis type and, on a live run,
// cancels itself after two minutes.
#pragma once

#include "kalvix/controls/ui/resizing_property_sheet.h"
#include "platform/afx/afxstring.h"

#include <memory>
#include <vector>

class CAnalysisParameters;
class CAnalysisPropertyPageColor;
class CAnalysisPropertyPageGeneral;
class CAnalysisView;
class CAnalysisViewOptions;
class CAnalysisViewPage;
class CBakeChartAnalysisDisplayOptions;
class CBakeChartAnalysisParameters;
class CHelpUtility;
class CProbeColors;
class CResultsSet;
class CSimpleTrendAnalysis;
class CTimer;
class CVekfile;
struct SAnalysisSettingsRequest;

// The auto-cancel of a sheet opened on a live run.
inline constexpr unsigned kAnalysisSheetAutoCancelMs = 120000;
inline constexpr UINT IDS_ANALYSIS_SETTINGS_CAPTION = 33806;
inline constexpr UINT IDS_VIEW_DATA_SETTINGS_CAPTION = 33808;
// The caption of the run viewer's sheet, which has no help.
inline constexpr UINT IDS_RUN_VIEWER_SETTINGS_CAPTION = 33935;

class CAnalysisPropertySheet : public CResizingPropertySheet
{
    Q_OBJECT
public:
    CAnalysisPropertySheet(UINT captionId, QWidget* parent, UINT firstPage, CHelpUtility* help, int autoCancel);
    CAnalysisPropertySheet(const CString& caption, QWidget* parent, UINT firstPage, CHelpUtility* help,
                           int autoCancel);
    ~CAnalysisPropertySheet() override;

    // Keeps the first set given.
    void SetResultsSet(CResultsSet* set);
    CResultsSet* GetResultsSet() const { return m_pResultsSet; }
    void SetTrendAnalysis(CSimpleTrendAnalysis* trend) { m_pTrendAnalysis = trend; }
    // 1 when built; 0 without the owner page, its analysis view or its
    // view options.
    virtual int BuildPages();
    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;
    // After OK: the colour page's colours into the view options.
    virtual int StoreColours();
    bool IsModified() const { return m_bParametersChanged != 0 || m_bPeakDifferenceShown != 0; }
    int GetAnalysisPageCount() const { return static_cast<int>(m_analysisPages.size()); }
    CPropertyPage* GetAnalysisPage(int index) const;
    CAnalysisPropertyPageGeneral* GetGeneralPage() const { return m_pGeneralPage; }
    CAnalysisPropertyPageColor* GetColourPage() const { return m_pColourPage; }
    CAnalysisViewPage* GetOwnerPage() const { return m_pOwnerPage; }
    CAnalysisView* GetAnalysisView() const;
    CAnalysisViewOptions* GetViewOptions() const;
    const CProbeColors* GetProbeColours() const;
    CHelpUtility* GetHelpUtility() const { return m_pHelpUtility; }
    // False only when the set's run has a process file locked by a password
    // that was not given since the program started.
    bool IsProcessFileEditable() const;
    static bool IsRunProcessFileEditable(const CVekfile* run);
    // The help topic of the Help button (0: none).
    virtual UINT GetHelpTopic() const;
    // The topic of F1: the colour page's own while it is shown, else the
    // Help button's.
    UINT GetHelpKeyTopic() const;
    void OnHelp();
    CTimer* GetAutoCancelTimer() const { return m_pAutoCancel.get(); }
    // Whether the sheet cancels itself after a while (a live run).
    int IsAutoCancel() const { return m_bAutoCancel; }
    // The bake chart's parameters the bake-chart pages edit, and their
    // copy of the chart's display options (made with the pages).
    CBakeChartAnalysisParameters* GetBakeChartWorkingCopy() const { return m_pBakeChartCopy.get(); }
    CBakeChartAnalysisDisplayOptions* GetBakeChartOptions() const { return m_pBakeChartOptions.get(); }
    // The auto-cancel tick: ends the sheet as Cancel does.
    int OnAutoCancel();

protected:
    void ShowHelpTopic(UINT topic);
    void RemoveAnalysisPages();
    void AddAnalysisPage(CPropertyPage* page);
    void AddColourPage(bool showWarning);
    // The page of one analysis of a plain set; sets noColourPage for the
    // kinds that bring their own colours.
    CPropertyPage* MakeAnalysisPage(int index, bool& noColourPage);
    void TakeParameterCopies();
    void CompareParameterCopies();

    CAnalysisViewPage* m_pOwnerPage = nullptr;
    CResultsSet* m_pResultsSet = nullptr;
    CSimpleTrendAnalysis* m_pTrendAnalysis = nullptr;
    CAnalysisPropertyPageGeneral* m_pGeneralPage = nullptr;
    CAnalysisPropertyPageColor* m_pColourPage = nullptr;
    CHelpUtility* m_pHelpUtility = nullptr;
    std::unique_ptr<CTimer> m_pAutoCancel;
    int m_nCurrentAnalysisType = 2;
    std::vector<CPropertyPage*> m_analysisPages;
    std::vector<std::unique_ptr<CAnalysisParameters>> m_parameterCopies;
    std::unique_ptr<CAnalysisParameters> m_pHumidityMaxMinCopy;
    std::unique_ptr<CAnalysisParameters> m_pHumidityTimeAtCopy;
    std::unique_ptr<CBakeChartAnalysisParameters> m_pBakeChartCopy;
    std::unique_ptr<CBakeChartAnalysisDisplayOptions> m_pBakeChartOptions;
    int m_bPeakDifferenceShown = 0;
    int m_bParametersChanged = 0;
    int m_bAutoCancel = 0;
    int m_bHasHelp = 1;
    // Whether the sheet keeps copies of the parameters to tell afterwards
    // whether OK changed them (sheets of display options only do not).
    int m_bTrackParameters = 1;

private:
    void Setup(QWidget* parent);
};

// The opener the analysis view calls for a tab's settings button: builds
// the sheet over the tab, runs it and, on OK, stores the colours; 1 for OK.
int OpenAnalysisPropertySheet(const SAnalysisSettingsRequest& request);

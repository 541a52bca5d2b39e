// The analysis view: the tabbed results pane in the lower part of the main
// view. It shows the current run (one page per results set, the view-data
// page and, when alarms were raised, the alarms page) or the current trend
// analysis (one page per trended analysis and a summary page), never both.
// The tab strip runs along its bottom edge; only the selected page is
// visible. Each rebuild keeps the user's place: the selected tab and each
// tab's grid and scroll positions, by tab index.
#pragma once

#include "kalvix/analysisui/ui/analysis_page_requests.h"
#include "kalvix/analysisui/ui/pages/analysis_view_page.h"
#include "platform/afx/afxstring.h"
#include "platform/afx/types.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class C3DGraphView;
class CAlarmsAnalysisViewPage;
class CAnalysisDataPage;
class CAnalysisCatalogue;
class CAnalysisViewOptions;
class CAnalysisViewPage;
class CAnalysisViewPageItem;
class CGXGrid;
class CHelpUtility;
class CGraph;
class CLoggerColors;
class CProbeColors;
class CResultsSet;
class CSimpleTrendAnalysis;
class CUnitsFormatter;
class CVantrelTabControl;
class CVekfile;
class CViewDataAnalysisViewPage;
class QFont;
class QPixmap;
struct CViewDataAnalysisParameters;

// What the settings sheet of a page is opened with; the opener answers 1
// for OK.
struct SAnalysisSettingsRequest
{
    QWidget* parent = nullptr;
    CResultsSet* set = nullptr;
    CSimpleTrendAnalysis* trend = nullptr;
    CString caption;
    bool autoCancel = false;
    // The view-data settings sheet rather than a results set's.
    bool viewData = false;
    // The settings sheet of the F0 data page (the set's F0 display).
    bool f0Data = false;
};
using AnalysisSettingsOpener = std::function<int(const SAnalysisSettingsRequest&)>;

// The ids of the pane's windows.
inline constexpr UINT kAnalysisPageFirstId = 33904;
inline constexpr UINT kViewDataPageId = 33761;
inline constexpr UINT kAlarmsPageId = 33762;
inline constexpr UINT kAnalysisTabStripId = 33763;
// Texts of the pages the pane makes.
inline constexpr UINT IDS_EMPTY_RESULTS_SET_PAGE = 33646;
inline constexpr UINT IDS_VIEW_DATA_PAGE = 33647;
inline constexpr UINT IDS_ALARMS_PAGE = 33648;
inline constexpr UINT IDS_TREND_ANALYSIS_PAGE = 33453;
inline constexpr UINT IDS_TREND_SUMMARY_PAGE = 33454;
inline constexpr UINT IDS_BAKE_CHART_DATA_PAGE = 33918;
inline constexpr UINT IDS_VNV_DATA_PAGE = 33635;
inline constexpr UINT IDS_3D_NO_DATA = 24164;
inline constexpr UINT IDS_F0_DATA_PAGE = 33996;
inline constexpr UINT IDS_PU_DATA_PAGE = 33902;

class CAnalysisView : public QWidget
{
    Q_OBJECT
public:
    explicit CAnalysisView(QWidget* parent = nullptr);
    ~CAnalysisView() override;

    // --- creation and wiring (the main view, in this order)
    void SetUnitsFormatter(const CUnitsFormatter* formatter) { m_formatter = formatter; }
    const CUnitsFormatter* GetUnitsFormatter() const { return m_formatter; }
    // The document's; a later call is ignored.
    void SetViewDataParameters(CViewDataAnalysisParameters* parameters);
    CViewDataAnalysisParameters* GetViewDataParameters() const { return m_pViewDataParameters; }
    void SetProbeColors(const CProbeColors* colours) { m_probeColours = colours; }
    void SetLoggerColors(const CLoggerColors* colours) { m_loggerColours = colours; }
    const CProbeColors* GetProbeColours() const { return m_probeColours; }
    const CLoggerColors* GetLoggerColours() const { return m_loggerColours; }
    // The window: a child of the parent over the rectangle, with the id as
    // its name; false without a parent.
    bool Create(QWidget* parent, const QRect& rect, UINT id);
    bool IsCreated() const { return m_bCreated; }
    // The options record and the tab strip (hidden until pages come).
    int CreateTabStrip();
    CVantrelTabControl* GetTabStrip() const { return m_tabs; }
    CAnalysisViewOptions* GetViewOptions() const { return m_options.get(); }
    void SetHelp(CHelpUtility* help) { m_help = help; }
    CHelpUtility* GetHelp() const { return m_help; }
    // The graph view window that hears "View Data Visible".
    void SetGraphViewWindow(QWidget* graph) { m_graphView = graph; }
    QWidget* GetGraphViewWindow() const { return m_graphView; }
    // The main graph view's chart: the view-data grid follows the moves of
    // its view-data cursor plug-in ("CGViewDataCursor"). The graph view
    // gives it when its chart is made (null when the chart goes) and answers
    // "Analysis View: Top Row Changed" by moving that cursor.
    void SetGraphViewChart(CGraph* chart);
    CGraph* GetGraphViewChart() const;
    int GetLastViewDataVisible() const { return m_nLastViewDataVisible; }
    // The trend summary's list of run files, kept across rebuilds: its sort
    // column (0 name, 1 folder, 2 date), direction (1 ascending) and
    // selected row.
    int m_nTrendFileSortColumn = 2;
    int m_nTrendFileSortAscending = 1;
    int m_nTrendFileRow = 0;

    // --- what is shown
    int SetRun(CVekfile* run, int reselect);
    int SetTrendAnalysis(CSimpleTrendAnalysis* trend, int reselect);
    CVekfile* GetVekfile() const { return m_run; }
    CSimpleTrendAnalysis* GetTrendAnalysis() const { return m_trend; }
    int Rebuild(int reselect);
    int RefreshInPlace();
    void SaveViewState();
    int DestroyPages();
    // Set by the main view around one Rebuild: try RefreshInPlace first; keep
    // the view-data page.
    int m_bRefreshInPlace = 0;
    int m_bKeepViewDataPage = 0;

    // --- pages
    CAnalysisViewPage* GetPage(int index) const;
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    int GetTabCount() const;
    int GetSelectedTab() const;
    CAnalysisViewPage* FindPageByResultsSet(int kind, int category, int analysisType, int* outIndex) const;
    int SelectPageByAnalysisType(int type);
    int SelectPageByResultsSetIndex(int index);
    int ShowPage(int index, int reason);
    CViewDataAnalysisViewPage* GetViewDataPage() const { return m_pViewDataPage; }
    CAlarmsAnalysisViewPage* GetAlarmsPage() const { return m_pAlarmsPage; }
    CAnalysisViewPage* GetBakeChartGraphPage() const { return PageAt(m_nBakeChartGraphPage); }
    CAnalysisViewPage* GetF0DataPage() const { return PageAt(m_nF0DataPage); }
    CAnalysisViewPage* GetTemperatureDifferenceDataPage() const { return PageAt(m_nTemperatureDifferencePage); }
    CAnalysisViewPage* GetVNVDataPage() const { return PageAt(m_nVNVDataPage); }
    // The 3-D view the solar pages share (made with the first of them).
    C3DGraphView* Get3DView() const { return m_p3DView.get(); }
    // Where the 3-D view stands beside a grid of the width: never narrower
    // than 390 pixels from its left edge at 8.
    QRect Get3DViewRect(int gridWidth) const;
    int GetSolarPageIndex() const { return m_nSolarPage; }
    bool HasAlarmsPage() const { return m_pAlarmsPage != nullptr; }
    bool IsAlarmsPageSelected() const { return IsSelected(m_nAlarmsPage); }
    bool IsBakeChartPageSelected() const { return IsSelected(m_nBakeChartGraphPage) || IsSelected(m_nBakeChartDataPage); }
    bool IsVNVDataPageSelected() const { return IsSelected(m_nVNVDataPage); }
    bool IsF0DataPageSelected() const { return IsSelected(m_nF0DataPage); }
    bool IsTemperatureDifferenceDataPageSelected() const { return IsSelected(m_nTemperatureDifferencePage); }
    bool IsViewDataPageSelected() const { return IsSelected(m_nViewDataPage); }
    int GetViewDataPageIndex() const { return m_nViewDataPage; }
    int GetAlarmsPageIndex() const { return m_nAlarmsPage; }
    int GetSelectedRunPage() const { return m_nSelectedRunPage; }
    // The tab the first run opens at (the page the program was closed on).
    void SetSelectedRunPage(int index) { m_nSelectedRunPage = index; }
    int GetSelectedTrendPage() const { return m_nSelectedTrendPage; }
    // The grid of the selected page the main view exports: the alarms grid
    // while that tab is shown, else the first item's grid of the page (of
    // the trend's current analysis for the summary page).
    CGXGrid* GetCurrentGrid() const;

    // --- per-tab view state
    void SetPageGridPosition(int index, int topRow, int leftColumn);
    void GetPageGridPosition(int index, int& topRow, int& leftColumn) const;
    void SetPageScrollState(int index, int maximum, int position);
    void GetPageScrollState(int index, int& maximum, int& position) const;
    int GetSavedStateCount() const { return static_cast<int>(m_gridTops.size()); }

    // --- probes
    // The highest probe number over the run and its overlays; -1 without
    // probes.
    int GetHighestProbeNumber() const { return m_nHighestProbeNumber; }
    // The probe map, by global probe index (run order): the index among
    // its run's temperature probes (-1 for a probe of another measurement
    // type: humidity, voltage, current ...); 0 (out 0) out of range. The result grids place their probes in probe-number order
    // and find a humidity probe's row from the probes of their own run
    // (CAnalysisGrid::ListProbePlaces).
    int GetTemperatureProbeIndex(int globalProbe, int& out) const;
    void BuildProbeMaps();
    int HasLineSpeedMismatch() const { return m_bLineSpeedMismatch; }
    static int IsLineSpeedEqual(const CVekfile* run, const CVekfile* overlay);

    // --- fonts and hooks
    // The item font: the face of the string, the analysis font height (or
    // the override), the weight.
    QFont CreateItemFont(UINT faceId, int weight) const;
    void SetFontOverride(int on, int height)
    {
        m_bFontOverride = on;
        m_nFontOverrideHeight = height;
    }
    int OpenCurrentPageSettings();
    int EditProbeLabelsOnCurrentPage();
    int RefreshViewDataPage();
    void ResetTabFont();
    // The handlers that answer the pages' requests, one per kind.
    SAnalysisPageHandlers& PageHandlers() { return m_pageHandlers; }
    const SAnalysisPageHandlers& PageHandlers() const { return m_pageHandlers; }
    // A bake-chart file loaded into the parameters (mode 1) or the
    // parameters saved as one (mode 0; saveDirectly: to their own file when
    // they have one) through the main view's handler; 1 when done. With a
    // time-out the file dialog closes itself after span and timedOut says so.
    int LoadOrSaveBakeChart(int mode, CBakeChartAnalysisParameters* parameters, BOOL saveDirectly,
                            int closeAfterTimeOut, const CMilliseconds* span, int& timedOut) const;
    // Renders the run's product picture once; GetProductPicture gives it.
    int RequestProductPicture(const CRect* target, const CVekfile* run);
    const QPixmap* GetProductPicture() const { return m_productPicture.get(); }
    // The settings sheet, registered by the windows that build it
    // (process-wide); without one nothing opens.
    static void SetAnalysisSettingsOpener(AnalysisSettingsOpener opener);
    int OpenAnalysisSettings(const SAnalysisSettingsRequest& request) const;
    void UpdateTabAlarmStates();

protected:
    // The alarm state a run page's tab shows (2 for a set whose kind never
    // marks its tab); checked when one of its analyses checks alarms.
    int GetRunTabAlarmState(const CAnalysisViewPage& page, bool& checked) const;

    void resizeEvent(QResizeEvent* event) override;

private:
    bool IsSelected(int index) const { return index != -1 && m_nSelectedRunPage == index; }
    // The page at a recorded index; null for -1.
    CAnalysisViewPage* PageAt(int index) const { return index < 0 ? nullptr : GetPage(index); }
    void BuildPages(int tab);
    void BuildRunPages(int tab);
    void BuildTrendPages(int tab);
    // A plain (or special) page for the results set at tab n; false when it
    // could not be made.
    CAnalysisViewPage* AddResultsSetPage(CAnalysisViewPage* page, int setIndex, CResultsSet* set, const CString& title,
                                         COLORREF colour, bool hasColour, bool horizontal = false);
    int AddTab(const CString& caption, COLORREF colour);
    void Prepare3DView();
    void Set3DWindowFromRun();
    // A data page for the set at tab n: given the set, then the run (which
    // builds its controls); its tab index, -1 when it could not be made.
    int AddDataPage(CAnalysisDataPage* page, int setIndex, CResultsSet* set, const CString& caption, COLORREF colour,
                    bool hasColour);
    void SaveLeavingPageState();
    void SavePageState(int index);
    LRESULT OnTabClicked(WPARAM wParam, LPARAM lParam);
    QRect PageRect() const;

    CVekfile* m_run = nullptr;
    CSimpleTrendAnalysis* m_trend = nullptr;
    CVantrelTabControl* m_tabs = nullptr;
    std::unique_ptr<CAnalysisViewOptions> m_options;
    CHelpUtility* m_help = nullptr;
    const CProbeColors* m_probeColours = nullptr;
    const CLoggerColors* m_loggerColours = nullptr;
    QWidget* m_graphView = nullptr;
    int m_nLastViewDataVisible = 0;
    CViewDataAnalysisParameters* m_pViewDataParameters = nullptr;
    QPointer<CGraph> m_graphViewChart;
    std::vector<CAnalysisViewPage*> m_pages;
    CViewDataAnalysisViewPage* m_pViewDataPage = nullptr;
    CAlarmsAnalysisViewPage* m_pAlarmsPage = nullptr;
    int m_nViewDataPage = -1;
    int m_nF0DataPage = -1;
    int m_nVNVDataPage = -1;
    int m_nTemperatureDifferencePage = -1;
    int m_nBakeChartGraphPage = -1;
    int m_nBakeChartDataPage = -1;
    int m_nAlarmsPage = -1;
    const CUnitsFormatter* m_formatter = nullptr;
    int m_nHighestProbeNumber = 0;
    int m_bFontOverride = 0;
    int m_nFontOverrideHeight = -13;
    std::vector<int> m_temperatureProbes;
    std::vector<int> m_gridTops;
    std::vector<int> m_gridLefts;
    int m_nAlarmsGridTop = 0;
    int m_viewDataGridPosition[2] = {0, 0};
    std::vector<int> m_scrollMaxima;
    std::vector<int> m_scrollPositions;
    int m_bLineSpeedMismatch = 0;
    int m_nSelectedRunPage = 0;
    int m_nSelectedTrendPage = 0;
    int m_nSolarPage = -1;
    std::unique_ptr<QPixmap> m_productPicture;
    std::unique_ptr<C3DGraphView> m_p3DView;
    int m_b3DNeedsRun = 1;
    bool m_bCreated = false;
    SAnalysisPageHandlers m_pageHandlers;
};

// "Analysis View: Bake Chart Copy" asks the main view to copy a page's bake
// chart. The message carries a token of the chart, not the chart itself:
// the page (and its chart) may be gone by the time the message arrives.
UINT BakeChartCopyMessage();
WPARAM RegisterBakeChartGraph(QWidget* graph);
// The chart of a token; null when it was deleted (or never registered).
QWidget* FindBakeChartGraph(WPARAM token);
// Posts the request for the chart to the main view.
BOOL PostBakeChartCopy(QObject* mainView, QWidget* graph);

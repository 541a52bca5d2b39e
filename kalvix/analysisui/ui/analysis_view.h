// The analysis view: the results of the current run (or trend analysis) page
// by page, as tabs. Its first page lists the probes of the run (number,
// label, peak); each results set of the run has a page after it. A trend
// analysis shows a summary page and one page per parameter set. The result
// pages of the analysis kinds take the places of these pages as they land.
#pragma once

#include "kalvix/analysisui/ui/analysis_page_requests.h"
#include "platform/afx/types.h"

#include <QTabWidget>

#include <memory>

class CAnalysisCatalogue;
class CAnalysisView;
class CAnalysisViewOptions;
class CAnalysisViewPageItem;
class CGXGrid;
class CHelpUtility;
class CLoggerColors;
class CProbeColors;
class CSimpleTrendAnalysis;
class CUnitsFormatter;
class CVekfile;
class QStatusBar;
class QTreeWidget;

// The message a page gets when the selection of the view changes: wParam
// and lParam a pair (-1, -1: the current run or trend changed; -99, -99:
// the current run's selection).
inline constexpr UINT kAnalysisPageSelectionMessage = 0x0400 + 64;   // WM_USER + 64
// A command sent to a page as a window message (wParam the command).
inline constexpr UINT kAnalysisPageCommandMessage = 0x0400 + 65;
// The command that tells the settings page to show its values again.
inline constexpr int kPageCommandRefresh = 57;

// One page of the analysis view.
class CAnalysisPage : public QWidget
{
    Q_OBJECT
public:
    explicit CAnalysisPage(int pageId, QWidget* parent = nullptr);
    int GetPageId() const { return m_nPageId; }
    // The data page shows the run's values; a summary page sums up a trend
    // analysis.
    bool IsDataPage() const { return m_bDataPage; }
    void SetDataPage(bool data) { m_bDataPage = data; }
    bool IsSummaryPage() const { return m_bSummaryPage; }
    void SetSummaryPage(bool summary) { m_bSummaryPage = summary; }
    // The grid of the page (of its first item); null when it has none.
    CGXGrid* GetGrid() const { return m_pGrid; }
    void SetGrid(CGXGrid* grid) { m_pGrid = grid; }
    // The view the page is shown in; null before it is added.
    CAnalysisView* GetAnalysisView() const;
    // The index of the page's results set among the run's; -1 for a page
    // of its own (the probe page, a summary).
    int GetResultsSetIndex() const;
    // The item that shows the page's results (owned by the page); null when
    // it has none.
    CAnalysisViewPageItem* GetPageItem() const { return m_pItem; }
    void SetPageItem(CAnalysisViewPageItem* item);
    // Set while a rebuild keeps the page's state.
    bool m_bKeepState = false;

private:
    int m_nPageId;
    bool m_bDataPage = false;
    bool m_bSummaryPage = false;
    CGXGrid* m_pGrid = nullptr;
    CAnalysisViewPageItem* m_pItem = nullptr;
};

class CAnalysisView : public QTabWidget
{
    Q_OBJECT
public:
    // Page ids: a results set's page has the set's index (for a trend
    // analysis: the parameter set's), the document's selected results set;
    // the probe page and a trend's summary have ids of their own.
    static constexpr int kProbePageId = 1000;
    static constexpr int kSummaryPageId = 1001;

    explicit CAnalysisView(QWidget* parent = nullptr);
    ~CAnalysisView() override;

    // The window: a child of the parent over the rectangle, with the id as
    // its name; false without a parent.
    bool Create(QWidget* parent, const QRect& rect, UINT id);
    bool IsCreated() const { return m_bCreated; }
    // The probe page and the display settings record.
    void BuildTabControl();
    CAnalysisViewOptions* GetViewOptions() const { return m_options.get(); }
    // The probe list of the first page.
    QTreeWidget* GetProbeList() const { return m_probeList; }

    // --- services the pages use
    void SetUnitsFormatter(const CUnitsFormatter* formatter) { m_formatter = formatter; }
    const CUnitsFormatter* GetUnitsFormatter() const { return m_formatter; }
    // The first owner given stays; later ones are ignored.
    void SetResultsOwner(CAnalysisCatalogue* owner);
    CAnalysisCatalogue* GetResultsOwner() const { return m_owner; }
    void SetProbeColors(const CProbeColors* colours) { m_probeColours = colours; }
    void SetSecondColours(const CLoggerColors* colours) { m_secondColours = colours; }
    void SetStatusBar(QStatusBar* bar) { m_statusBar = bar; }
    QStatusBar* GetStatusBar() const { return m_statusBar; }
    void SetHelp(CHelpUtility* help) { m_help = help; }
    void SetGraph(QWidget* graph) { m_graph = graph; }

    // --- pages
    // Every page goes and the probe list is emptied.
    void ClearAllPages();
    // Remembers the current page so that the next build selects it again.
    void StorePagePositions();
    int GetStoredPage() const { return m_nStoredPage; }
    // Builds the pages again for what is shown; with keepSelection the
    // current page id is selected again (each page's keep-state mark set
    // during the build).
    void RebuildPages(bool keepSelection);
    // The run (null: none) shown, its pages built.
    void ShowVekfile(CVekfile* run);
    const CVekfile* GetShownVekfile() const { return m_run; }
    CVekfile* GetVekfile() const { return m_run; }
    const CProbeColors* GetProbeColours() const { return m_probeColours; }
    const CLoggerColors* GetLoggerColours() const { return m_secondColours; }
    // The highest probe number over the run and its overlays; -1 without a
    // run.
    int GetHighestProbeNumber() const;
    // The global probe index (run order) at a position of the probe-number
    // order; false (index 0) when the position lies beyond the probes.
    bool GetSortedProbeIndex(int position, int& index) const;
    // The index of a probe (global, run order) within the results of its
    // own run: its place among that run's probes of its measurement type;
    // false (index 0) out of range.
    bool GetTemperatureProbeIndex(int globalIndex, int& index) const;
    // The trend analysis (null: none) shown; force builds its pages even
    // when it is shown already.
    void ShowTrendAnalysis(CSimpleTrendAnalysis* trend, bool force);
    CSimpleTrendAnalysis* GetShownTrendAnalysis() const { return m_trend; }
    // Adds a page at the end; the view owns it.
    int AddPage(CAnalysisPage* page, const QString& caption);
    // The page at the index (-1 the current page), or null.
    CAnalysisPage* GetPage(int index) const;
    bool IsCurrentPageDataPage() const;
    // The id of the page at the index (-1 the current one); -1 for none.
    int GetPageId(int index) const;
    // Selects the page with the id; false when there is none.
    bool SelectPageById(int pageId);
    // The page opened for settings (null when none is open).
    void SetSettingsPage(QWidget* page) { m_settingsPage = page; }
    QWidget* GetSettingsPage() const { return m_settingsPage; }
    // Tells the settings page, when open, to show its values again.
    void RefreshSettingsPage();
    // Sends the current page the selection message with the pair.
    LRESULT SendSelectionToCurrentPage(int first, int second);

    // The handlers that answer the pages' requests, one per kind.
    SAnalysisPageHandlers& PageHandlers() { return m_pageHandlers; }
    const SAnalysisPageHandlers& PageHandlers() const { return m_pageHandlers; }

    // The page index the first run opens at.
    int m_nStartPage = 0;
    bool m_bPageSettings = true;
    // 1 while a rebuild recalculates the pages of a run that is not live.
    int m_nRebuildMark = 0;

private:
    void BuildPages();
    void FillProbeList();

    bool m_bCreated = false;
    std::unique_ptr<CAnalysisViewOptions> m_options;
    QTreeWidget* m_probeList = nullptr;
    CAnalysisPage* m_probePage = nullptr;
    const CUnitsFormatter* m_formatter = nullptr;
    CAnalysisCatalogue* m_owner = nullptr;
    const CProbeColors* m_probeColours = nullptr;
    const CLoggerColors* m_secondColours = nullptr;
    QStatusBar* m_statusBar = nullptr;
    CHelpUtility* m_help = nullptr;
    QWidget* m_graph = nullptr;
    QWidget* m_settingsPage = nullptr;
    CVekfile* m_run = nullptr;
    CSimpleTrendAnalysis* m_trend = nullptr;
    int m_nStoredPage = -1;
    bool m_bStartPageUsed = false;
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

// The height of the analysis view's item fonts: string 24140, outside 5..22
// it becomes 10.
int GetAnalysisFontHeight();

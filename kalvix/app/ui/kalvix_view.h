// The main view: the lower pane of the main window. It draws nothing of its
// own: it holds the analysis view of the current run (and, for the kinds that
// predict, the prediction pane on its left), owns the two probe windows and
// the scanner-data window, keeps the probe and logger tool bars in step with
// the document, turns the document's hints into rebuilds and answers the
// requests of the analysis pages.
//
// Its work is spread over four sources: kalvix_view.cpp (creation, layout,
// hints, the analysis view's messages and options), kalvix_view_windows.cpp
// (prediction pane, probe windows, scanner data, tool bars),
// kalvix_view_page_requests.cpp (the parameter and bake-chart files the
// analysis pages ask for) and kalvix_view_page_services.cpp (the
// process-file password and product pictures for printing).
#pragma once

#include "kalvix/app/ui/kalvix_doc.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class CAnalysisView;
class CAnalysisViewOptions;
class CGXGrid;
class CGraphView;
class CGlobalOptions;
class CKalvixApp;
class CLiveMeasurementsDlg;
class CMilliseconds;
class CPredictionSelectDlg;
class CProbeWindowDlg;
class CScannerDataDlg;
struct SAnalysisParametersFileRequest;
struct SBakeChartCsvRequest;
struct SBakeChartFileRequest;
struct SProbeWindowClosedEvent;
struct SProcessFilePasswordRequest;
struct SProductPictureRequest;
struct SLiveAlarmChecksRequest;
class QRect;
class QWidget;

class CKalvixView : public QWidget, public IDocumentView
{
    Q_OBJECT
public:
    explicit CKalvixView(CKalvixDoc* document, QWidget* parent = nullptr);
    ~CKalvixView() override;

    CKalvixDoc* GetDocument() const { return m_document; }
    CAnalysisView* GetAnalysisView() const { return m_pAnalysisView; }

    // --- creation, hints and what the document and the frame call
    // Makes the analysis view (and the prediction pane for the kinds that
    // predict); -1 when the view cannot work (no frame, customisation or
    // document).
    int OnCreate();
    void OnUpdate(int hint, const CHintFlag* flag) override;
    // Selects the analysis page of the results set; TRUE when found.
    BOOL SelectAnalysisPage(int resultsSetIndex);
    // The grid of the current analysis page to export, or null.
    CGXGrid* GetCurrentResultGrid() const;
    // The analysis view's state goes back into the options, its pages are
    // cleared and it goes (the frame is closing).
    void CloseAnalysisView();
    // The close preparation before the main window closes.
    void PrepareToClose() { CloseAnalysisView(); }
    // The window goes (its destructor, also while the frame is torn down):
    // the prediction pane, both probe windows and the scanner-data window
    // go first, and nothing outside the view keeps a way back into it.
    void OnDestroy();

    // --- the analysis view's options
    // The display settings of the global options copied into the record.
    void SyncAnalysisViewOptions(CAnalysisViewOptions& options) const;
    // The analysis view takes the customisation's choices: whether the oven
    // set-up features are shown and which data pages are offered.
    void ApplyFeatureChoices();
    // The user changed an analysis option (mode 0 probe tool bar, 1 no
    // modified mark, 2 logger tool bar): recalculate when asked, then hint 9
    // with the hint bits.
    void ApplyAnalysisOptionsChange(int mode, BOOL recalculate, DWORD hintBits);
    // What an options change asks of the run's set-up before it is
    // recalculated: the pane's predictions and the run's slope analyses, and
    // the solar recipe's slope settings.
    void PrepareRunForOptionsChange(CVekfile* run);
    // The approach settings of the recipe's furnace survey go into the
    // options' overshoot settings.
    void CopyOvershootSettingsToOptions(const CVekfile* run) const;

    // --- prediction pane (kalvix_view_windows.cpp)
    void CreatePredictionPane();
    CPredictionSelectDlg* GetPredictionPane() const { return m_pPredictionPane; }
    bool ShouldShowPredictionPane() const;
    // The document's predictor, the current run and its predictions.
    void SetPredictionPaneContent();
    void ClearPredictionPaneContent();
    // Hidden, emptied, and the analysis view over the whole client area.
    void HidePredictionPane();
    // What the layout asks of the pane: its width (0 without a pane),
    // whether it has either kind of content, is shown or busy.
    int GetPredictionPaneWidth() const;
    bool PredictionPaneHasContent() const;
    bool IsPredictionPaneVisible() const;
    bool IsPredictionPaneBusy() const;
    // The pane moved to the area and shown (updated unless busy).
    void ShowPredictionPane(const QRect& area);
    // The pane's list made again from its predictions.
    void UpdatePredictionPane();

    // --- probe windows, scanner data and tool bars (kalvix_view_windows.cpp)
    // window: 0 the first probe window, 1 the second.
    CProbeWindowDlg* GetProbeWindow(int window) const { return m_pProbeWindow[window & 1]; }
    CScannerDataDlg* GetScannerDataWindow() const { return m_pScannerData; }
    void RefreshSideWindows(BOOL refreshProbeToolBar);
    void OpenFirstProbeWindow();
    void OpenSecondProbeWindow();
    void CloseProbeWindow(int window);
    // Both probe-window requests of the options cleared.
    void ClearProbeWindowRequests();
    void RefreshProbeWindow(int window);
    void SetProbeWindowTime(int window, const CMilliseconds& time);
    void* GetOtherProbeWindowData(const CProbeWindowDlg* caller) const;
    void SyncOtherProbeWindows(const CProbeWindowDlg* caller, const CMilliseconds& time);
    void StopOtherProbeWindowTimers(const CProbeWindowDlg* caller);
    bool IsOtherProbeWindowPlaying(const CProbeWindowDlg* caller) const;
    LRESULT NotifyOtherProbeWindows(const CProbeWindowDlg* caller, WPARAM wParam, LPARAM lParam);
    void RedrawProbeWindows();
    void UpdateScannerDataWindow();
    void RefreshProbeToolBar();
    void RefreshLoggerToolBar();
    // Handlers of the probe windows and the tool bars.
    int OnProbeWindowClosed(const SProbeWindowClosedEvent& closed);
    int OnProbeToolBarChange();
    int OnLoggerToolBarChange();

    // --- what the analysis pages ask for (kalvix_view_page_requests.cpp,
    // kalvix_view_page_services.cpp)
    // Handlers given to the analysis view; the requests are in
    // kalvix/analysisui/ui/analysis_page_requests.h.
    int OnBakeChartFile(int code, SBakeChartFileRequest* request);
    int OnImportBakeChartCsv(int code, SBakeChartCsvRequest* request);
    int OnProcessFilePassword(int code, SProcessFilePasswordRequest* request);
    int OnAnalysisParametersFile(int code, SAnalysisParametersFileRequest* request);
    int OnRenderProductPicture(int code, SProductPictureRequest* request);
    int OnLiveAlarmChecks(int code, SLiveAlarmChecksRequest* request);
    static bool ValidateBakeChartFile(const CString& path);
    static bool ValidateBakeChartToleranceCurve(const CString& path);
    bool ValidateBakeChartCsv(const CString& path) const;
    // Registers the page callbacks with the analysis view (the bake-chart
    // ones only in oven installations).
    void RegisterPageCallbacks();

    // Copies a bake chart (to the clipboard unless replaced).
    std::function<void(QWidget* graph)> m_copyBakeChart;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    CKalvixDoc* m_document;
    CAnalysisView* m_pAnalysisView = nullptr;
    CPredictionSelectDlg* m_pPredictionPane = nullptr;
    CProbeWindowDlg* m_pProbeWindow[2] = {nullptr, nullptr};
    CScannerDataDlg* m_pScannerData = nullptr;
    CKalvixApp* m_pApp = nullptr;
    CGlobalOptions* m_pOptions = nullptr;
    // The graph view that holds the probe windows' cursor callbacks; it may
    // go before the view does.
    QPointer<CGraphView> m_probeCursorGraph;
    bool m_destroyed = false;
    // What the tool bars switch in the current run (its loggers shown, its
    // probes on) when it was last unchanged, taken as the bars are set up
    // and before each click on the logger bar, and the entry's change count
    // after the bars alone marked it changed since: a click that brings
    // back what was shown then leaves the run unchanged.
    struct SShownUnchanged
    {
        const CVekfile* run = nullptr;
        std::vector<int> shown;
        bool markedByBars = false;
        unsigned changeCount = 0;
    };
    SShownUnchanged m_shownUnchanged;
    static std::vector<int> ShownByToolBars(const CVekfile& run);
    void NoteShownWhileUnchanged();
    // A tool bar's click applied (ApplyAnalysisOptionsChange's mode and
    // hint bits), the run marked changed unless it shows what it showed
    // while unchanged.
    void ApplyToolBarChange(int mode, DWORD hintBits);

    // --- side windows
    // The options (the application's, else the document's), the main frame
    // and its graph view, and the installation's product kind.
    CGlobalOptions* SideWindowOptions() const;
    class CMainFrame* SideWindowFrame() const;
    int SideWindowProductKind() const;
    // A probe window made (hidden) when it does not exist yet, with the
    // hooks through which it reaches the other probe window and the graph.
    CProbeWindowDlg* MakeProbeWindow(int window);
    // --- creation, layout, hints and the analysis view's messages
    class CCustomizeableFeatures* GetFeatures() const;
    class CHelpUtility* GetHelp() const;
    class CGraphView* GetGraphView() const;
    bool IsLiveDisplayMode(bool includeMode4) const;
    // The analysis view emptied: no pages, no run and no trend.
    void ClearAnalysisView();
    // The pane and the analysis view laid out over the client area.
    void LayOut();
    void UpdateForRunOrTrend(int hint);   // step G
    void UpdateWithoutRun(int hint);      // step A
    void UpdateSideWindowsAfterHint(int hint);   // step F
    void UpdateOptionsAndLayout(const CHintFlag* flag);   // kHintOptionsChanged, kHintLayoutChanged
    // The document's live-measurements window refreshed for the run it
    // shows (hint 9).
    void RefreshLiveMeasurements();
    void ConnectLiveMeasurements(CLiveMeasurementsDlg& live);
    // The open run (an entry's run or one of its overlays) at that address,
    // or null when none is open there any more.
    CVekfile* FindOpenRun(const CVekfile* wanted) const;
    // The registered message at the index of the message table.
    LRESULT OnAnalysisViewMessage(int message, WPARAM wParam, LPARAM lParam);
    // The side-window steps the hints take, as they are taken (diagnosis:
    // the debug trace).
    void TraceStep(const char* step) const;
    std::function<void(const char*)> m_stepTrace;
};

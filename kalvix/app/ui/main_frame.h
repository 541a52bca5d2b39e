// The main window: menus made from the installation's menu, the main toolbar
// built at run time, the status bar, the graph view above the main view in a
// splitter, the run tabs over the graph view, and the messages addressed to
// the running program (from the device manager and a second start).
#pragma once

#include "kalvix/app/main_toolbar_layout.h"
#include "kalvix/app/menu_model.h"
#include "kalvix/app/ui/kalvix_doc.h"
#include "kalvix/graph/ui/views/sdi_frame_wnd.h"

#include <functional>
#include <memory>
#include <vector>

// The string id of the status bar's text while a run's results are being
// updated.
inline constexpr UINT IDS_UPDATING_RESULTS = 61723;

class CCancelPredictionDlg;
class CCmdTarget;
class CCustomizeableFeatures;
class CDocTemplateList;
class CSDIDocTemplate;
class CToolBarInfo;
class CUIntArray;
class CGlobalDebugOptions;
class CGlobalOptions;
class CGraphView;
class CKalvixInterfaceServer;
class CDeviceChangeMonitor;
class CKalvixView;
class CLoggerToolBar;
class CProbeToolBar;
class CVantrelTabControl;
class CWindowMessageEvent;
class QLabel;
class QProgressBar;
class QMenu;
class QToolBar;

// The worker thread of a reflow prediction as the frame sees it. The worker
// sends its messages and waits in the send until the frame has handled them.
class IPredictionWorker
{
public:
    virtual ~IPredictionWorker() = default;
    // Asks the worker to stop; returns at once.
    virtual void RequestStop() = 0;
    // Waits for the worker to end.
    virtual void Join() = 0;
};

// What the frame needs from the application.
struct SFrameContext
{
    CGlobalOptions* options = nullptr;
    CCustomizeableFeatures* features = nullptr;
    CGlobalDebugOptions* debugOptions = nullptr;
    int productFamily = 2;
    int startupMode = 0;
    bool zavSurveyActive = false;
    bool veradazActive = false;
    std::function<CString(UINT)> textOf;
    // The application's document templates; without them the frame
    // registers the two main views itself.
    CDocTemplateList* templates = nullptr;
    // Opens a file from outside (a drop) as the application does.
    std::function<BOOL(const CString&)> openDocumentFile;
};

class CMainFrame : public CSDIFrameWnd, public IRunTabHost
{
    Q_OBJECT
public:
    CMainFrame(CKalvixDoc* document, const SFrameContext& context, QWidget* parent = nullptr);
    ~CMainFrame() override;

    // The creation steps: -1 without options or customisation, or when a
    // view cannot be made.
    int OnCreate();
    // The views of every template (the template keeps its view), the
    // splitter rows and the run tabs over the graph view; false when a view
    // cannot be made.
    bool OnCreateClient();
    const CDocTemplateList& GetDocTemplates() const { return *m_templates; }
    // Shows the graph view's group when the document has a current run.
    void ShowGraphViewIfRunOpen();
    CKalvixDoc* GetDocument() const { return m_document; }
    CGraphView* GetGraphView() const { return m_graphView; }
    CKalvixView* GetKalvixView() const { return m_kalvixView; }
    CCustomizeableFeatures* GetCustomizeableFeatures() const { return m_context.features; }
    QLabel* GetStatusPane() const { return m_statusPane; }
    // Pane 0 is the status bar's message area, pane 1 the read-out pane
    // beside it; an empty text clears the pane. False for another pane.
    bool SetStatusPaneText(int pane, const QString& text);
    // The caps-, num- and scroll-lock indicators after the read-out pane:
    // their text while the lock is on, empty while it is off.
    QLabel* GetLockIndicator(int index) const { return index >= 0 && index < 3 ? m_lockPanes[index] : nullptr; }
    void UpdateLockIndicators();

    // --- menus
    void SetMainMenu(const CMenuBar& menu);
    const CMenuBar& GetMainMenu() const { return m_menu; }
    void SetDeveloperMenu(BOOL show);
    // The real-time items of the menu bar (remove 1 takes them away).
    void SetRealTimeStartItems(int remove);
    void SetRealTimeStopItem(int remove);
    bool IsDeveloperMenuShown() const { return m_developerMenuShown; }

    // --- toolbars
    void BuildMainToolbar(BOOL withCaptions);
    const std::vector<SToolbarEntry>& GetToolbarEntries() const { return m_toolbarEntries; }
    // The description the main toolbar is built from.
    CToolBarInfo* GetToolbarInfo() const { return m_toolbarInfo.get(); }
    QToolBar* GetMainToolbar() const { return m_toolbar; }
    // The tool bars' buttons enabled and checked by the commands' rules, as
    // a menu's items are when it opens; a timer runs it four times a second
    // so that the buttons follow the runs as they open, go live and close.
    void UpdateToolbarButtons();
    // The probe toolbar (none in the Ambrel line) and the logger toolbar (when
    // the options support it): floating bars, hidden until asked for.
    QToolBar* GetProbeToolbar() const { return m_probeToolbar; }
    QToolBar* GetLoggerToolbar() const { return m_loggerToolbar; }
    void ShowMainToolbar(BOOL show);
    // The main toolbar's buttons: large pictures (32 wide), enabling by
    // command, the enabled commands, and a button made a check button
    // (state 1 checked; 2, indeterminate, shows unchecked: tool buttons have
    // no third look). The check returns 0 without a toolbar or for state 1,
    // else the button's index (-1 when the command has no button).
    BOOL HasLargeToolbarButtons() const;
    void EnableAllToolbarButtons(BOOL enable);
    void EnableToolbarButtons(BOOL enable, const CUIntArray* commands);
    void GetEnabledToolbarCommands(CUIntArray& commands) const;
    int SetToolbarButtonCheck(UINT command, int state);
    void ShowProbeToolbar(BOOL show);
    bool IsProbeToolBarVisible() const override;
    // A command's text as its menu shows it, without the mnemonic and the
    // dots (the floating bars are titled so).
    QString MenuCommandCaption(UINT command) const;
    QToolBar* ShowLoggerToolbar(BOOL show);
    // The probe and logger bars inside the two floating toolbars (null
    // where the toolbar is not made), and the layout of the floating bars
    // fitted again to what they hold.
    CProbeToolBar* GetProbeToolBar() const { return m_probeBar; }
    CLoggerToolBar* GetLoggerToolBar() const { return m_loggerBar; }
    void RecalcLayout();
    void RestoreBarsAndMenus();

    // --- run tabs
    int AddRunTab(const CString& name, const CString& prefix, BOOL select, BOOL showGraph, int position) override;
    void RemoveRunTab(int index) override;
    void SelectRunTab(int index, BOOL showGraph) override;
    void SetRunTabTextAll(int index, const CString& name, const CString& prefix) override;
    bool HasGraphView() const override { return m_graphView != nullptr; }
    // The graph view's last right-click on the profile chart with the
    // chart's visible ranges.
    bool GetChartClick(SChartClick& click) const override;
    // The run of the trend point the graph view's menu was opened on.
    int GetSelectedTrendFile() const override;
    QWidget* GetWindow() override { return this; }
    void SetWindowTitle(const CString& title) override;
    int GetRunTabCount() const;
    void SetRunTabLoggerMark(int index, int number) override;
    void EnableRunTabs(BOOL enable) override;
    // The graph view's display mode (the frame's own without a view).
    int GetGraphMode() const override;
    // The saved-zoom popup of the third menu made again for the run shown
    // (greyed without saved zooms).
    void RefreshSavedZoomMenu(QMenu* zooms);
    void SetGraphMode(int mode) override;
    void SetGraphModeButtons(int mode) override;
    void SetGraphShowsLiveRun(bool live) override;
    void SetGraphLiveNote(const CString& note) override;
    void SetGraphLoggerAttributes(int sampleCount, const CMilliseconds& duration) override;
    void SetAnalysisZoomMark() override;
    void SetLiveMode(bool live, const std::vector<UINT>& enabledCommands) override;
    void EnableToolbarCommands(const std::vector<UINT>& commands) override;
    bool SelectAnalysisPage(int resultsSetIndex) override;
    bool IsInLiveMode() const { return m_liveMode; }
    // A busy bar in the status bar while results are calculated off the
    // window's thread.
    void ShowResultsUpdating(bool updating) override;
    QProgressBar* GetUpdatingBar() const { return m_updatingBar; }
    void RefreshRunTabs();
    CVantrelTabControl* GetRunTabStrip(int index = 0) const;
    // A strip of run tabs over the template's view, hidden while empty.
    CVantrelTabControl* CreateRunTabStrip(CSDIDocTemplate* viewTemplate, UINT id);
    // " " + [prefix + " - "] + name shortened to max(5, 28 - prefix length) + " ".
    static CString BuildRunTabText(const CString& name, const CString& prefix);
    // Fills a drop-down menu with the entries of the first popup of a menu
    // resource (each action's data its command id); false for an unknown
    // menu or one without popup.
    static bool FillMenuFromResource(UINT menuId, QMenu& menu, const std::function<CString(UINT)>& textOf);

    // --- messages
    LRESULT OnTabClicked();
    // A click on a run tab (right: on the selected one, at a screen point):
    // a left click makes its run current, a right click opens the tab menu.
    // Nothing during a live session unless more files are allowed then.
    void OnRunTabClicked(bool right, const QPoint& point);
    LRESULT OnReadCanActivate();
    LRESULT OnReadCanDoComms();
    // The hand-over of a file: "KALVIX-" + path in the first bytes of the
    // payload (read up to a zero byte, never past the payload).
    BOOL OnCopyData(const std::string& payload);
    // Listens for the running program's messages from other processes, and
    // for devices that come and go.
    bool StartInterfaceServer();
    // WM_DEVICECHANGE: the document's device-change handling; TRUE.
    LRESULT OnDeviceChange(WPARAM event);
    // The logger tool bar's drop-down commands (main_frame_logger_commands.cpp).
    // The value names the logger: 1 the current run, n >= 2 its overlay
    // n - 2; nothing happens when that run does not exist. Each answers 0.
    // Stop: after a Yes, the logger's packets are no longer collected; the
    // last logger collecting ends the live session.
    LRESULT OnStopLoggerDataCollection(LPARAM logger);
    // Discard: after a Yes, the logger leaves the run recorded by several
    // loggers (the run's own logger gives way to its next one).
    LRESULT OnDiscardLoggerData(LPARAM logger);
    // Save: the logger's run alone saved as a run file of its own (always
    // under a name the user chooses); the run shown is not changed.
    LRESULT OnSaveLoggerVekfile(LPARAM logger);

    // --- a running prediction
    void SetPredictionWorker(IPredictionWorker* worker) { m_predictionWorker = worker; }
    IPredictionWorker* GetPredictionWorker() const { return m_predictionWorker; }
    CCancelPredictionDlg* GetCancelPredictionDialog() const { return m_cancelPrediction; }
    // The tray icon while a prediction runs: -1 when it cannot be made (no
    // tray, as on the offscreen platform), 0 when it is not there, else 1.
    // The end of the desktop session may close the program only when the
    // document lets its runs go; coming back to the program redraws the
    // views (hint 0).
    BOOL OnQueryEndSession();
    void OnActivateApp(BOOL active);
    LRESULT OnShowTrayIcon();
    LRESULT OnHideTrayIcon();
    LRESULT OnPredictionStatus(WPARAM value);
    // The tray icon's tip names the recipes found so far.
    LRESULT OnPredictionMatchFound(WPARAM count);
    const CString& GetTrayToolTip() const { return m_trayToolTip; }
    LRESULT OnPredictionComplete();
    LRESULT OnPredictionAborted();
    LRESULT OnPredictionError();
    std::function<void(int event)> m_onPredictionEvent;   // 0 complete, 1 aborted, 2 error

    // Geometry kept in the options.
    void SaveFrameState();
    // Hooks for the device change and the document's logger commands.
    std::function<void()> m_onDeviceChange;
    std::function<void()> m_onStartReset;
    std::function<void()> m_onStartDownload;
    std::function<void()> m_onResumeTelemetry;

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // The run tabs follow the width of their view.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RegisterMessages();
    void RebuildMenuBar();
    CString Text(UINT id) const;

    CKalvixDoc* m_document;
    SFrameContext m_context;
    std::unique_ptr<CDocTemplateList> m_ownTemplates;
    CDocTemplateList* m_templates = nullptr;
    CGraphView* m_graphView = nullptr;
    int m_graphMode = 0;
    QToolBar* m_probeToolbar = nullptr;
    QToolBar* m_loggerToolbar = nullptr;
    CProbeToolBar* m_probeBar = nullptr;
    CLoggerToolBar* m_loggerBar = nullptr;
    CKalvixView* m_kalvixView = nullptr;
    QToolBar* m_toolbar = nullptr;
    QLabel* m_statusPane = nullptr;
    QLabel* m_lockPanes[3] = {nullptr, nullptr, nullptr};
    QProgressBar* m_updatingBar = nullptr;
    std::vector<CVantrelTabControl*> m_strips;
    std::vector<SToolbarEntry> m_toolbarEntries;
    std::unique_ptr<CToolBarInfo> m_toolbarInfo;
    // The main toolbar floated when the frame was last closed: the first
    // build floats it where, and in the rows, it was.
    bool m_bRestoreFloatingToolbar = false;
    CMenuBar m_menu;
    bool m_liveMode = false;
    bool m_developerMenuShown = false;
    bool m_menuSourcesSet = false;
    std::unique_ptr<CKalvixInterfaceServer> m_server;
    std::unique_ptr<CDeviceChangeMonitor> m_devices;
    std::unique_ptr<IDocumentView> m_graphAdapter;
    IPredictionWorker* m_predictionWorker = nullptr;
    std::unique_ptr<class CSystemTray> m_tray;
    // The window a background prediction runs under (one at a time).
    CCancelPredictionDlg* m_cancelPrediction = nullptr;
    void DestroyCancelPrediction();
    // The frame's own commands (the tray menu's cancel-prediction).
    std::unique_ptr<CCmdTarget> m_commands;
    CString m_trayToolTip;
    CString TrayToolTip(int matches);
};

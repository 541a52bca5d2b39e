// The main view's creation, layout, update hints, the analysis view's
// registered messages and the analysis view's display settings.
#include "kalvix/app/ui/kalvix_view.h"
#include "kalvix/foundation/debug_trace.h"

#include "kalvix/analysisui/bake_chart_export.h"
#include "kalvix/analysisui/ui/analysis_view.h"
#include "kalvix/analysisui/ui/analysis_view_options.h"
#include "kalvix/analysisui/ui/settings/analysis_property_sheet.h"
#include "kalvix/app/customizeable_features.h"
#include "kalvix/app/installation_profile.h"
#include "kalvix/app/ui/kalvix_app.h"
#include "kalvix/app/ui/main_frame.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/milliseconds.h"
#include "kalvix/graph/graph_options.h"
#include "kalvix/graph/ui/views/bake_chart_export_dlg.h"
#include "kalvix/graph/ui/views/graph_view.h"
#include "kalvix/graph/ui/views/scanner_data_dlg.h"
#include "kalvix/logger/ui/live_measurements_dlg.h"
#include "kalvix/logger/ui/logger_tool_bar.h"
#include "kalvix/analysis/recipe_parameter_updates.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/model/recipes/solar_recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "kalvix/prediction/predictor/predictor.h"
#include "kalvix/prediction/ui/prediction_select_dlg.h"
#include "kalvix/setup/ui/probe_tool_bar.h"
#include "kalvix/setup/ui/probe_window_dlg.h"
#include "kalvix/options/global_options.h"
#include "kalvix/spc/simple_trend_analysis.h"
#include "platform/ui/kit_text.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/registered_message.h"
#include "platform/ui/sys_colors.h"

#include <QApplication>
#include <QClipboard>
#include <QPainter>
#include <QStatusBar>

#include <chrono>
#include <thread>

namespace {

// The wait cursor while a step of the view runs (in a window application).
class CKalvixViewWaitCursor
{
public:
    // Qt keeps override cursors on a stack, so each push needs one pop. Nested waits, such as
    // OnUpdate around a helper that has its own guard, therefore keep the wait cursor until the
    // outermost guard ends.
    CKalvixViewWaitCursor()
    {
        // The cast gives null when no application object exists or when it is a plain
        // QCoreApplication without a GUI. Nothing is pushed then, and m_set stays false so that
        // the destructor pops nothing.
        if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            m_set = true;
        }
    }
    ~CKalvixViewWaitCursor()
    {
        if (m_set)
            QApplication::restoreOverrideCursor();
    }
    // A copy would restore the cursor a second time and so pop an override that belongs to an
    // outer step.
    CKalvixViewWaitCursor(const CKalvixViewWaitCursor&) = delete;
    CKalvixViewWaitCursor& operator=(const CKalvixViewWaitCursor&) = delete;

private:
    bool m_set = false;
};

// The registered messages of the analysis view and its pages, in the order
// the view handles them (OnAnalysisViewMessage takes the index).
enum EKalvixViewMessage : int {
    kViewMsgTabClicked,
    kViewMsgOptionsChanged,
    kViewMsgRecipeSelected,
    kViewMsgEditProbeLabels,
    kViewMsgEditFurnaceSetPoints,
    kViewMsgEditGraphPlugins,
    kViewMsgNewCureTolerance,
    kViewMsgBakeChartCopy,
    kViewMsgOverlaySelected,
    kViewMsgAreaOptions,
    kViewMsgReflowBaselineSurvey,
    kViewMsgSolarUniformity,
    kViewMsgSpcRemoveFile,
    kViewMsgRealTimeTool,
    // Must stay last: it sizes the name table and bounds the constructor's registration loop. With
    // tab-clicked at 0 and the real-time tool at 13 it comes to 14.
    kViewMsgCount
};

// Indexed by EKalvixViewMessage, so a new message goes into both lists at the same place. Too many
// names fail to compile, but a name too few leaves a null pointer at the end. The bake chart copy
// entry only holds its place here, since the constructor takes that id from
// BakeChartCopyMessage().
constexpr const char* kKalvixViewMessageNames[kViewMsgCount] = {
    "Analysis View: Tab Clicked",
    "Analysis View: Options Changed",
    "Prediction: Recipe Selected",
    "Analysis View: Edit Probe Labels",
    "Analysis View: Edit Furnace Set Points",
    "Analysis View: Edit Graph Plugins",
    "Analysis View: New Cure Tolerance",
    "Analysis View: Bake Chart Copy",
    "Analysis View: Overlay Vekfile Selected",
    "Analysis View: Show Area Options dlg",
    "Analysis View: Show Reflow Marquon Options dlg",
    "Analysis View: Show Solar Uniformity Options dlg",
    "Analysis View: SPC Remove File",
    "KalvixDoc: Update RealTime Tool dlg",
};

constexpr int kAnalysisViewId = 4105;
// Width in pixels of the strip between the prediction pane and the analysis view. LayOut keeps it
// free and paintEvent fills it, so both must use the same value.
constexpr int kPaneGap = 9;

// Hints are often sent without a flag object; a null flag counts as no bits set.
bool HasHintBit(const CHintFlag* flag, DWORD bit)
{
    return flag != nullptr && (flag->flags & bit) != 0;
}

} // namespace

CKalvixView::CKalvixView(CKalvixDoc* document, QWidget* parent)
    : QWidget(parent), m_document(document), m_pApp(CKalvixApp::GetApp())
{
    // The application's options win, then the document's. The pointer can stay null when neither
    // is there, which is why the methods below test m_pOptions before they use it.
    m_pOptions = m_pApp != nullptr && m_pApp->GetGlobalOptions() != nullptr ? m_pApp->GetGlobalOptions()
                 : m_document != nullptr                                    ? m_document->GetOptions()
                                                                            : nullptr;
    if (m_document) {
        // The document now holds this view in its list and in a callback that captures the raw
        // pointer. The destructor takes both back, or the document would call into a deleted view.
        m_document->AddView(this);
        m_document->m_refreshProbeWindow = [this](int window) { RefreshProbeWindow(window); };
    }
    // The default copy puts a picture of the chart on the clipboard. It is kept as a replaceable
    // function and handed to the export dialog when a bake chart copy is asked for.
    m_copyBakeChart = [](QWidget* graph) { QApplication::clipboard()->setPixmap(graph->grab()); };
    // The side-window steps go to the debug trace (nowhere unless a trace is
    // switched on).
    m_stepTrace = [](const char* step) { DebugTrace("KalvixView: %s\n", step); };
    for (int i = 0; i < kViewMsgCount; ++i) {
        // One handler is hooked up per message. The index is captured by value because the loop
        // variable is gone by the time a message arrives, and OnAnalysisViewMessage chooses its
        // case from that index.
        const UINT message = i == kViewMsgBakeChartCopy ? BakeChartCopyMessage()
                                                        : RegisterWindowMessage(kKalvixViewMessageNames[i]);
        kalvix::ui::OnWindowMessage(this, message, [this, i](CWindowMessageEvent& event) -> LRESULT {
            return OnAnalysisViewMessage(i, event.m_wParam, event.m_lParam);
        });
    }
}

CKalvixView::~CKalvixView()
{
    // The side windows go first, while the document still knows this view and the analysis view
    // still exists. Only then is the view taken off the document and the analysis view deleted.
    OnDestroy();
    if (m_document) {
        m_document->RemoveView(this);
        m_document->m_refreshProbeWindow = nullptr;
    }
    delete m_pAnalysisView;
    m_pAnalysisView = nullptr;
}

void CKalvixView::OnDestroy()
{
    // This can run on its own before the destructor, which calls it again. The flag turns the
    // second call into a no-op, so nothing is deleted or disconnected twice.
    if (m_destroyed)
        return;
    m_destroyed = true;
    delete m_pPredictionPane;
    m_pPredictionPane = nullptr;
    for (int window = 0; window < 2; ++window) {
        // The pointer is held before CloseProbeWindow runs, so the delete does not depend on what
        // that call leaves in the slot. An empty slot gives null, which delete accepts.
        CProbeWindowDlg* probeWindow = m_pProbeWindow[window];
        CloseProbeWindow(window);
        // Not left for the event loop: the view and its children go now.
        delete probeWindow;
    }
    delete m_pScannerData;
    m_pScannerData = nullptr;
    // The frame's tool bars outlive a view that goes on its own (while the
    // frame is torn down the document no longer names it).
    if (CMainFrame* frame = SideWindowFrame()) {
        // The bars' change callbacks are dropped here so that a later change on a bar cannot call
        // into the deleted view.
        if (CProbeToolBar* bar = frame->GetProbeToolBar())
            bar->SetChangeCallback(nullptr);
        if (CLoggerToolBar* bar = frame->GetLoggerToolBar())
            bar->SetChangeCallback(nullptr);
    }
}

CCustomizeableFeatures* CKalvixView::GetFeatures() const
{
    // Looks in the application, then in the surrounding frame, then in the document, and takes the
    // first one found. The result can be null: OnCreate then fails and OnUpdate returns without
    // touching the pages.
    if (m_pApp != nullptr && m_pApp->GetCustomizeableFeatures() != nullptr)
        return m_pApp->GetCustomizeableFeatures();
    // A frame made without an application carries its own.
    if (const auto* frame = qobject_cast<const CMainFrame*>(window()); frame && frame->GetCustomizeableFeatures())
        return frame->GetCustomizeableFeatures();
    return m_document != nullptr ? m_document->GetCustomizeableFeatures() : nullptr;
}

CHelpUtility* CKalvixView::GetHelp() const
{
    return m_pApp != nullptr ? m_pApp->GetHelpUtility() : nullptr;
}

CGraphView* CKalvixView::GetGraphView() const
{
    // The graph view is looked up through the frame on each call and not stored, so a graph that
    // is replaced or gone is noticed. Callers must expect null.
    CMainFrame* frame = SideWindowFrame();
    return frame != nullptr ? frame->GetGraphView() : nullptr;
}

bool CKalvixView::IsLiveDisplayMode(bool includeMode4) const
{
    // Without a graph the mode counts as 0, which is not live. Modes 3 and 5 always count as live,
    // mode 4 only when the caller asks: in mode 4, paintEvent passes false and so does not grey
    // out the view.
    const CGraphView* graph = GetGraphView();
    const int mode = graph != nullptr ? graph->GetDisplayMode() : 0;
    return mode == 3 || mode == 5 || (includeMode4 && mode == 4);
}

void CKalvixView::TraceStep(const char* step) const
{
    if (m_stepTrace)
        m_stepTrace(step);
}

// --- creation

int CKalvixView::OnCreate()
{
    // A widget without a parent is its own window(), so this test refuses a view that has not been
    // put into a frame. It also needs the document and the features, and returns -1 before
    // anything is made if one is missing; 0 means success.
    QWidget* frame = window();
    if (frame == this || frame == nullptr || GetFeatures() == nullptr || m_document == nullptr)
        return -1;
    // Made only when there is none, so a repeated call keeps the existing view and just sets its
    // callbacks and options again. After CloseAnalysisView the pointer is null and a new view is
    // made.
    if (m_pAnalysisView == nullptr) {
        m_pAnalysisView = new CAnalysisView;
        m_pAnalysisView->SetUnitsFormatter(m_pApp != nullptr ? m_pApp->GetUnitsFormatter() : nullptr);
        m_pAnalysisView->SetViewDataParameters(m_document->GetViewDataParameters());
        if (m_pOptions != nullptr) {
            m_pAnalysisView->SetProbeColors(m_pOptions->GetProbeColors());
            m_pAnalysisView->SetLoggerColors(m_pOptions->GetLoggerColors());
        }
        m_pAnalysisView->Create(this, rect(), kAnalysisViewId);
        m_pAnalysisView->CreateTabStrip();
        // The opener belongs to the class and not to this object, so it holds for other analysis
        // views too.
        CAnalysisView::SetAnalysisSettingsOpener(OpenAnalysisPropertySheet);
    }
    RegisterPageCallbacks();

    CAnalysisViewOptions& options = *m_pAnalysisView->GetViewOptions();
    // The values from the global options come first, then the ones fixed by this view.
    // ApplyFeatureChoices reaches the same options object through m_pAnalysisView, so it can run
    // only after the view has been made.
    SyncAnalysisViewOptions(options);
    options.m_bOptionsKnown = 1;
    options.m_nVisibleTabs = 63;
    options.m_nFlag = 0;
    options.m_bPageControls = 1;
    options.m_nPageButtons = 63;
    ApplyFeatureChoices();
    for (int& limit : options.m_limits)
        limit = 200;
    // These four values make a round trip: they are read from the global options here and
    // CloseAnalysisView writes them back. A value added to one side needs its partner on the
    // other, or the user's choice is lost when the view closes.
    if (m_pOptions != nullptr) {
        const CGraphOptions& graph = m_pOptions->GetGraphOptions();
        options.m_graphBackColour = graph.GraphBgColour;
        options.m_nDataPageComboIndex = graph.CurrentDataPageComboIndex;
        options.m_bExcludeDisabledProbes = graph.ExcludeDisabledProbesFromZoomCalculation;
        options.m_bWaveSolderToggle = m_pOptions->GetAnalysisViewWaveSolderToggle();
    }
    options.m_switches[0] = options.m_switches[1] = 1;

    // Only reflow, oven and food documents get a prediction pane here. For other families
    // GetPredictionPane() may stay null, so the update code tests it before use.
    const int family = m_document->GetProductFamily();
    if (GetPredictionPane() == nullptr
        && (family == kProductReflow || family == kProductOven || family == kProductFood))
        CreatePredictionPane();
    return 0;
}

// --- layout

void CKalvixView::LayOut()
{
    if (m_pAnalysisView == nullptr)
        return;
    // Without a pane to show, or with one that has no content, the analysis view takes the whole
    // client area.
    const QRect client = rect();
    if (!ShouldShowPredictionPane() || !PredictionPaneHasContent()) {
        m_pAnalysisView->setGeometry(client);
        m_pAnalysisView->update();
    } else if (GetPredictionPane() != nullptr) {
        // The analysis view starts behind the pane and the gap. With a client 1000 wide and a pane
        // of 300 it starts at 309 and is 691 wide. With a client only 305 wide the rest would be
        // -4, so it is held at 0.
        const int width = GetPredictionPaneWidth();
        ShowPredictionPane(QRect(0, 0, width, client.height()));
        m_pAnalysisView->setGeometry(QRect(width + kPaneGap, 0, std::max(client.width() - width - kPaneGap, 0),
                                           client.height()));
        m_pAnalysisView->update();
    }
    update();
}

void CKalvixView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayOut();
}

void CKalvixView::paintEvent(QPaintEvent*)
{
    if (m_document == nullptr || m_pAnalysisView == nullptr)
        return;
    QPainter painter(this);
    const QRect client = rect();
    // The same three conditions as in LayOut decide whether the pane belongs on screen. Painting
    // thus also corrects its visibility: a wanted pane that is hidden gets shown, and a visible
    // one that is no longer wanted gets hidden in the other branch.
    if (GetPredictionPane() != nullptr && ShouldShowPredictionPane() && PredictionPaneHasContent()) {
        const int width = GetPredictionPaneWidth();
        painter.fillRect(QRect(width, 0, kPaneGap, client.height()), kalvix::ui::ToQColor(0x800000));
        // Placed by the layout once shown: a paint does not update it again.
        if (!IsPredictionPaneVisible())
            ShowPredictionPane(QRect(0, 0, width, client.height()));
    } else if (IsPredictionPaneVisible()) {
        HidePredictionPane();
    }
    // With no current entry, or in display mode 3 or 5, the plain button colour covers the whole
    // client. It comes last so that it also covers the gap strip drawn above.
    if (m_document->GetCurrentIndex() < 0 || IsLiveDisplayMode(false))
        painter.fillRect(client, kalvix::ui::ToQColor(GetSysColor(COLOR_BTNFACE)));
}

// --- update hints

void CKalvixView::ClearAnalysisView()
{
    if (m_pAnalysisView == nullptr)
        return;
    // Leaves the analysis view in place but without pages, run or trend, so it keeps no pointer to
    // a run that the document may be about to drop.
    m_pAnalysisView->DestroyPages();
    m_pAnalysisView->SetRun(nullptr, 0);
    m_pAnalysisView->SetTrendAnalysis(nullptr, 0);
}

void CKalvixView::UpdateSideWindowsAfterHint(int hint)
{
    // Only a plain redraw refreshes the side windows from here. The hints that need more do so in
    // their own cases of OnUpdate, and a second refresh here would repeat that work.
    if (hint != kHintRedraw)
        return;
    TraceStep("side windows");
    RefreshSideWindows(TRUE);
    TraceStep("logger tool bar");
    RefreshLoggerToolBar();
}

// Handles a document whose current entry is a trend or nothing at all. It uses m_pAnalysisView
// without a test when there is a trend, so callers must have made sure that it exists, as OnUpdate
// does.
void CKalvixView::UpdateWithoutRun(int hint)
{
    CSimpleTrendAnalysis* trend = m_document->GetCurrentTrendAnalysis();
    if (trend == nullptr) {
        UpdateSideWindowsAfterHint(hint);
        return;
    }
    // A trend is set up anew only on a redraw. For other hints the pages it already has are left
    // as they are.
    if (hint != kHintRedraw)
        return;
    {
        // The inner block ends the wait cursor before the side windows are refreshed.
        CKalvixViewWaitCursor wait;
        // The old pages go first, then the view takes the full width, since a trend is shown
        // without the prediction pane. The run is dropped before the trend is set, so the view
        // does not hold both at once.
        m_pAnalysisView->DestroyPages();
        m_pAnalysisView->setGeometry(rect());
        m_pAnalysisView->SetRun(nullptr, 0);
        m_pAnalysisView->SetTrendAnalysis(trend, 1);
        TraceStep("hide pane");
        HidePredictionPane();
        update();
    }
    UpdateSideWindowsAfterHint(hint);
}

void CKalvixView::UpdateForRunOrTrend(int hint)
{
    CVekfile* run = m_document->GetVekfile();
    // Only kHintRedraw and kHintRunRecalculated get past this test, and only with a run. With
    // kHintZoomChanged, for example, the call goes to UpdateWithoutRun, which returns without any
    // change because the hint is not a redraw. The cases in OnUpdate that end with this call must
    // therefore do their own work first.
    if (run == nullptr || (hint != kHintRedraw && hint != kHintRunRecalculated)) {
        UpdateWithoutRun(hint);
        return;
    }
    CKalvixViewWaitCursor wait;
    m_pAnalysisView->SetViewDataParameters(m_document->GetViewDataParameters());
    m_pAnalysisView->SetGraphViewWindow(GetGraphView());
    // The View Data table follows the data cursor of the profile chart.
    m_pAnalysisView->SetGraphViewChart(GetGraphView() != nullptr ? GetGraphView()->GetProfileChart() : nullptr);
    // The graph is told after this view: another run's tab chosen while the
    // live run shows its notice is drawn by the graph, so its pages are shown.
    const CGraphView* graph = GetGraphView();
    // Asked once, before the pages are destroyed. If the graph shows its live notice for this run,
    // the branch without a pane leaves the analysis view empty and does not set the run.
    const bool live = graph != nullptr && graph->ShowsLiveNoticeFor(run);
    m_pAnalysisView->SetTrendAnalysis(nullptr, 0);
    // Must come before ClearAnalysisView: once the pages are destroyed there is no state left in
    // them to save.
    m_pAnalysisView->SaveViewState();
    if (!ShouldShowPredictionPane()) {
        ClearAnalysisView();
        TraceStep("hide pane");
        HidePredictionPane();
        if (!live)
            m_pAnalysisView->SetRun(run, 1);
        update();
    } else if (GetPredictionPane() != nullptr) {
        // Painting is off while the pages go, the pane is filled and the layout changes, so the
        // half-built states do not flicker. Each call with false needs its call with true: an
        // early return in between would leave the view and its children unpainted.
        setUpdatesEnabled(false);
        ClearAnalysisView();
        TraceStep("pane content");
        SetPredictionPaneContent();
        LayOut();
        setUpdatesEnabled(true);
        ShowPredictionPane(QRect(0, 0, GetPredictionPaneWidth(), height()));
        m_pAnalysisView->SetRun(run, 1);
        // repaint() draws at once instead of waiting for the event loop. It is left out while the
        // pane is busy.
        if (!IsPredictionPaneBusy())
            repaint();
    }
    // The run shown (opened, or another tab chosen): the probe bar's buttons
    // are its probes, the logger bar's its loggers.
    if (hint == kHintRedraw) {
        // Not needed for kHintRunRecalculated, since OnUpdate has already refreshed the side
        // windows and the logger bar for that hint.
        RefreshProbeToolBar();
        RefreshLoggerToolBar();
    }
}

void CKalvixView::UpdateOptionsAndLayout(const CHintFlag* flag)
{
    CKalvixViewWaitCursor wait;
    // The options are copied before the rebuild further down. In the other order the new pages
    // would be built while the view still held the old settings.
    if (CAnalysisViewOptions* options = m_pAnalysisView->GetViewOptions())
        SyncAnalysisViewOptions(*options);
    if (m_document->GetVekfile() != nullptr || m_document->IsCurrentTrendAnalysis()) {
        // With the full-layout bit an existing pane is made again, refilled and laid out, with
        // painting held back meanwhile. Without it the pane is only updated where it stands.
        const bool full = HasHintBit(flag, kHintFlagFullLayout);
        if (full)
            setUpdatesEnabled(false);
        // A pane is remade only if there was one, so an options change does not give a pane to a
        // product family for which OnCreate made none.
        if (GetPredictionPane() != nullptr) {
            if (full) {
                TraceStep("pane made again");
                CreatePredictionPane();
            }
            if (ShouldShowPredictionPane()) {
                if (full)
                    SetPredictionPaneContent();
                TraceStep("pane updated");
                UpdatePredictionPane();
                if (full)
                    LayOut();
            }
        }
        if (full)
            setUpdatesEnabled(true);
        // Runs after painting is switched on again and after the layout, so the pages are rebuilt
        // at their final size.
        m_pAnalysisView->Rebuild(1);
        if (full)
            repaint();
        TraceStep("side windows");
        RefreshSideWindows(TRUE);
        TraceStep("logger tool bar");
        RefreshLoggerToolBar();
    }
    TraceStep("scanner data");
    // Outside the test for a run or trend, so the scanner window follows an options change even
    // when the document shows neither.
    UpdateScannerDataWindow();
}

// The one entry point for the document's hints. Most cases do their own work and then call
// UpdateForRunOrTrend, which acts fully only on a redraw or a recalculated run; the others return
// directly.
void CKalvixView::OnUpdate(int hint, const CHintFlag* flag)
{
    // A view hidden in its frame (another view shown in its place) only
    // keeps the side windows in step.
    if (isHidden()) {
        // The analysis view is not touched while this view is hidden, so its pages can be out of
        // date when it is shown again and need a kHintRedraw then. Of the hints that arrive here,
        // only kHintRedraw has an effect.
        if (m_document != nullptr)
            UpdateSideWindowsAfterHint(hint);
        return;
    }
    // The help object is required only when there is an application. A view without one passes
    // this test and is given a null help pointer below.
    if (GetFeatures() == nullptr || m_document == nullptr || m_pAnalysisView == nullptr
        || (m_pApp != nullptr && GetHelp() == nullptr))
        return;
    m_pAnalysisView->SetHelp(GetHelp());
    CVekfile* run = m_document->GetVekfile();
    CSimpleTrendAnalysis* trend = m_document->GetCurrentTrendAnalysis();

    switch (hint) {
    case kHintRedraw:
        if (run != nullptr && run->IsRealTime() && m_pOptions != nullptr
            && m_pOptions->GetShowMultipleLoggersOnSeparateTabs())
            if (CLiveMeasurementsDlg* live = m_document->GetLiveMeasurementsWindow()) {
                CKalvixViewWaitCursor wait;
                TraceStep("live measurements");
                // The window gets its run finder and main view before the rebuild, so it is fully
                // connected once it shows the run.
                ConnectLiveMeasurements(*live);
                live->Rebuild(run, FALSE);
            }
        // With neither a run nor a trend the pages are emptied here. The call below then ends in
        // UpdateWithoutRun, which still refreshes the side windows and the logger bar.
        if (run == nullptr && trend == nullptr) {
            CKalvixViewWaitCursor wait;
            ClearAnalysisView();
        }
        UpdateForRunOrTrend(hint);
        return;
    case kHintZoomChanged:
        // The sender can leave out either half through the flag bits. With no flag the run is
        // recalculated and the pages are rebuilt; with both bits set this case leaves the run and
        // the pages alone.
        if (run != nullptr) {
            CKalvixViewWaitCursor wait;
            if (!HasHintBit(flag, kHintFlagNoRecalculation))
                m_document->RecalculateVekfile(run, {.calculateResults = true, .offUiThread = true});
            if (!HasHintBit(flag, kHintFlagNoRebuild)) {
                // A recalculated run that is not being recorded keeps its
                // view-data page (and the user's place in it).
                m_pAnalysisView->m_bKeepViewDataPage = run->IsRealTime() ? 0 : 1;
                m_pAnalysisView->SetTrendAnalysis(nullptr, 0);
                if (m_pAnalysisView->GetVekfile() == run)
                    m_pAnalysisView->Rebuild(1);
                else
                    m_pAnalysisView->SetRun(run, 1);
                // The setting holds for this one rebuild only. Left on, it would also keep the old
                // view-data page when a different run is set later.
                m_pAnalysisView->m_bKeepViewDataPage = 0;
            }
        }
        UpdateForRunOrTrend(hint);
        return;
    case kHintRunRecalculated: {
        {
            CKalvixViewWaitCursor wait;
            TraceStep("side windows");
            RefreshSideWindows(TRUE);
            TraceStep("logger tool bar");
            RefreshLoggerToolBar();
            if (run != nullptr) {
                // The cursor goes back to time 0 while its value is kept, for the run and for its
                // overlays, so that they stay together. Empty overlay places are skipped.
                run->SetCursorTime(CMilliseconds(0), run->GetCursorValue());
                for (int i = 0; i < run->GetOverlayCount(); ++i)
                    if (CVekfile* overlay = run->GetOverlay(i))
                        overlay->SetCursorTime(CMilliseconds(0), overlay->GetCursorValue());
            }
        }
        UpdateForRunOrTrend(hint);
        return;
    }
    case kHintOptionsChanged:
    case kHintLayoutChanged:
        UpdateOptionsAndLayout(flag);
        UpdateForRunOrTrend(hint);
        return;
    case kHintAnalysesChanged: {
        {
            CKalvixViewWaitCursor wait;
            m_pAnalysisView->Rebuild(1);
            // TRUE lets the refresh include the probe tool bar. A flag with
            // kHintFlagKeepProbeToolBar gives FALSE, so the bar keeps its state while the other
            // side windows are refreshed; the logger bar has its own bit for the same purpose.
            const BOOL probeToolBar = HasHintBit(flag, kHintFlagKeepProbeToolBar) ? FALSE : TRUE;
            TraceStep(probeToolBar ? "side windows" : "side windows without probe tool bar");
            RefreshSideWindows(probeToolBar);
            if (!HasHintBit(flag, kHintFlagKeepLoggerToolBar)) {
                TraceStep("logger tool bar");
                RefreshLoggerToolBar();
            }
            RefreshLiveMeasurements();
        }
        UpdateForRunOrTrend(hint);
        return;
    }
    case kHintDownloaded:
    case kHintAdded: {
        {
            CKalvixViewWaitCursor wait;
            // The pages stay empty after this case, because UpdateForRunOrTrend does nothing for
            // these two hints. A later hint such as kHintRedraw sets the run that is to be shown.
            ClearAnalysisView();
            if (GetPredictionPane() != nullptr) {
                TraceStep("hide pane");
                HidePredictionPane();
                if (!ShouldShowPredictionPane()) {
                    m_pAnalysisView->setGeometry(rect());
                    m_pAnalysisView->repaint();
                }
            }
            // Only a download refreshes the side windows. An added entry leaves them until the
            // next hint that does.
            if (hint == kHintDownloaded) {
                TraceStep("side windows");
                RefreshSideWindows(TRUE);
                TraceStep("logger tool bar");
                RefreshLoggerToolBar();
            }
        }
        UpdateForRunOrTrend(hint);
        return;
    }
    case kHintClosing: {
        CKalvixViewWaitCursor wait;
        // Non-zero flags together with a current run mean that the pages are kept, and only a pane
        // that is no longer wanted is hidden. Otherwise everything is emptied: the pages, the
        // pane, both tool bars and the two probe windows.
        if (flag != nullptr && flag->flags != 0 && run != nullptr) {
            if (GetPredictionPane() != nullptr && !ShouldShowPredictionPane()) {
                TraceStep("hide pane");
                HidePredictionPane();
            }
            return;
        }
        ClearAnalysisView();
        TraceStep("hide pane");
        HidePredictionPane();
        TraceStep("probe tool bar");
        RefreshProbeToolBar();
        TraceStep("logger tool bar");
        RefreshLoggerToolBar();
        TraceStep("close probe windows");
        CloseProbeWindow(0);
        CloseProbeWindow(1);
        update();
        return;
    }
    case kHintSettingsPageChanged:
        m_pAnalysisView->RefreshViewDataPage();
        return;
    case kHintPageSelectionReset:
        if (run != nullptr || trend != nullptr) {
            CKalvixViewWaitCursor wait;
            m_pAnalysisView->OpenCurrentPageSettings();
        }
        return;
    case kHintPageSelectionCleared:
        if (run != nullptr) {
            CKalvixViewWaitCursor wait;
            m_pAnalysisView->EditProbeLabelsOnCurrentPage();
        }
        return;
    case kHintLiveDisplayMode3:
    case kHintLiveDisplayMode4:
    case kHintLiveDisplayMode5:
        ClearAnalysisView();
        TraceStep("hide pane");
        HidePredictionPane();
        TraceStep("probe window requests cleared");
        // The pending requests are cleared before the side windows are refreshed, so the refresh
        // starts from the cleared state.
        ClearProbeWindowRequests();
        TraceStep("side windows");
        RefreshSideWindows(TRUE);
        TraceStep("logger tool bar");
        RefreshLoggerToolBar();
        repaint();
        return;
    case kHintLiveRunChanged:
        if (run == nullptr) {
            UpdateWithoutRun(hint);
            return;
        }
        // The graph takes the changed run before the analysis pages do, as the pages can follow
        // the graph's data cursor.
        if (CGraphView* graph = GetGraphView())
            graph->RefreshRunDependent(run);
        m_pAnalysisView->SetTrendAnalysis(nullptr, 0);
        if (m_pAnalysisView->GetVekfile() == run) {
            // The run shown refreshes its pages in place when it can.
            m_pAnalysisView->m_bRefreshInPlace = 1;
            m_pAnalysisView->Rebuild(1);
            // Switched off again at once, so that later rebuilds make their pages anew and only
            // this hint refreshes them in place.
            m_pAnalysisView->m_bRefreshInPlace = 0;
        } else {
            m_pAnalysisView->SetRun(run, 1);
        }
        return;
    case kHintPredictionLeft:
    case kHintAnimationWindow:
    case kHintTimeRangesChanged:
    case kHintSelectedNodeChanged:
    case kHintReserved20:
    case kHintZonesChanged:
    case kHintSheetOpening:
    case kHintSheetClosed:
    case kHintRunDisplayChanged:
        return;
    default:
        UpdateForRunOrTrend(hint);
        return;
    }
}

void CKalvixView::ConnectLiveMeasurements(CLiveMeasurementsDlg& live)
{
    // Its clicks reach runs only through the open runs and tell this view.
    live.SetRunFinder([this](const CVekfile* wanted) { return FindOpenRun(wanted); });
    live.SetMainView(this);
    if (m_pOptions != nullptr)
        live.SetOptions(m_pOptions);
}

// Searches the open entries and their overlays, one level deep, for the same address. The wanted
// pointer is only compared and not read, so it may belong to a run that has been closed meanwhile.
// Null, or a run that is not open, gives null.
CVekfile* CKalvixView::FindOpenRun(const CVekfile* wanted) const
{
    for (int i = 0; wanted != nullptr && i < m_document->GetEntryCount(); ++i) {
        CVekfile* run = m_document->GetVekfile(0, i);
        if (run == wanted)
            return run;
        for (int o = 0; run != nullptr && o < run->GetOverlayCount(); ++o)
            if (run->GetOverlay(o) == wanted)
                return run->GetOverlay(o);
    }
    return nullptr;
}

void CKalvixView::RefreshLiveMeasurements()
{
    CLiveMeasurementsDlg* live = m_document->GetLiveMeasurementsWindow();
    // Nothing is done for a window that shows no run, so this refresh cannot fill a window that
    // was left empty.
    if (live == nullptr || !live->ShowsRun())
        return;
    TraceStep("live measurements");
    ConnectLiveMeasurements(*live);
    // The window's run is looked up among the open runs: one that was
    // closed meanwhile is never read, the window is emptied instead.
    if (CVekfile* shown = FindOpenRun(live->GetShownRun()))
        live->Update(shown, TRUE);
    else
        live->Reset();
}

// --- the analysis view's messages

LRESULT CKalvixView::OnAnalysisViewMessage(int message, WPARAM wParam, LPARAM lParam)
{
    // Without a document no message can be carried out. In the cases below the result goes back to
    // the sender and is mostly 1 for a message dealt with.
    if (m_document == nullptr)
        return 0;
    switch (message) {
    case kViewMsgTabClicked: {
        // The tab's results set (for a trend: its trended analysis) becomes
        // the document's current one; the view-data and alarms tabs have none.
        const CAnalysisViewPage* page =
            m_pAnalysisView != nullptr ? m_pAnalysisView->GetPage(static_cast<int>(wParam)) : nullptr;
        // wParam is the position of the tab, while the document counts results sets, so the page
        // translates one into the other. A position without a page gives -1, which selects no
        // results set.
        m_document->SelectResultsSet(page != nullptr ? page->GetResultsSetIndex() : -1);
        return 1;
    }
    case kViewMsgOptionsChanged:
        // wParam carries the mode and lParam says whether to recalculate. No hint bits are given,
        // so both tool bars are refreshed with the rest.
        ApplyAnalysisOptionsChange(static_cast<int>(wParam), static_cast<BOOL>(lParam), 0);
        return 1;
    case kViewMsgRecipeSelected: {
        // Needs both a predictor and the document's callback. If one is missing, the result is 0
        // and no prediction is started.
        if (m_document->FindPredictor() == nullptr || !m_document->m_predictWithSelectedRecipe)
            return 0;
        CKalvixViewWaitCursor wait;
        return m_document->m_predictWithSelectedRecipe(wParam, 0, 0, lParam);
    }
    case kViewMsgEditProbeLabels: {
        CKalvixViewWaitCursor wait;
        // The entry's title is brought up to date before the views are told, so they redraw with
        // the new state.
        m_document->UpdateEntryTitle(TRUE, m_document->GetCurrentIndex());
        m_document->UpdateAllViews(kHintAnalysesChanged);
        return 1;
    }
    case kViewMsgEditFurnaceSetPoints:
        m_document->OpenSetPointSelection(static_cast<int>(lParam), FALSE);
        return 1;
    case kViewMsgEditGraphPlugins:
        m_document->UpdateEntryTitle(TRUE, m_document->GetCurrentIndex());
        return 1;
    case kViewMsgNewCureTolerance:
        m_document->OnCmdMsg(ID_BAKE_CHART_TOLERANCE_WIZARD, nullptr);
        return 1;
    case kViewMsgBakeChartCopy: {
        // The message carries a token of the chart: a chart that went away
        // before the request arrived is left alone.
        QWidget* graph = FindBakeChartGraph(wParam);
        if (graph == nullptr || m_document->GetVekfile() == nullptr)
            return 1;
        CBakeChartExportDlg dialog(graph, this);
        if (m_copyBakeChart)
            dialog.m_export = m_copyBakeChart;
        // The dialog calls this for a text export. The run is taken from the document at the time
        // of the call and not when the dialog opened. An empty file base leaves the exporter's
        // file setting alone; a result of 0 tells the dialog that there was nothing to export.
        dialog.m_exportText = [this](int definition, int csv, const std::string& fileBase) {
            CBakeChartExport exporter(this, m_pApp != nullptr ? m_pApp->GetUnitsFormatter() : nullptr, csv);
            exporter.SetRun(m_document->GetVekfile());
            if (!fileBase.empty()) {
                exporter.m_bFile = 1;
                exporter.SetFileName(fileBase);
            }
            exporter.Export(definition);
            return exporter.IsNothingToExport() ? 0 : 1;
        };
        if (m_pOptions != nullptr) {
            // The last folder is used only if the user wants it remembered and it is not empty.
            // With remembering off the string is empty, so the dialog starts in the general folder
            // for run files.
            CString folder = m_pOptions->GetRememberLastDirectory() ? m_pOptions->GetLastVekfileDir() : CString();
            dialog.m_startFolder = (folder.IsEmpty() ? m_pOptions->GetVekfileDir() : folder).str();
        }
        dialog.DoModal();
        return 1;
    }
    case kViewMsgOverlaySelected:
        m_document->UpdateAllViews(kHintOverlaySelected);
        return 1;
    case kViewMsgAreaOptions:
        // A non-zero lParam opens the window and 0 closes it, so one message serves both ways. The
        // solar uniformity message below works alike.
        if (lParam != 0)
            m_document->OpenAreaOptionsWindow();
        else
            m_document->CloseAreaOptionsWindow();
        return 1;
    case kViewMsgReflowBaselineSurvey:
        m_document->RunReflowBaselineSurveyWizard();
        return 1;
    case kViewMsgSolarUniformity:
        if (lParam != 0)
            m_document->OpenSolarUniformityWindow();
        else
            m_document->CloseSolarUniformityWindow();
        return 1;
    case kViewMsgSpcRemoveFile:
        m_document->RemoveTrendFile(static_cast<int>(lParam));
        return 0;
    case kViewMsgRealTimeTool:
        // The window is refreshed only in real-time mode, as the second call is skipped otherwise.
        // After a successful refresh the handling thread waits 100 ms, so a stream of these
        // messages gets through at most about ten times a second.
        if (m_document->IsRealTimeModeActive() && m_document->RefreshRealTimeToolWindow())
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return 0;
    default:
        return 0;
    }
}

// --- analysis pages and the analysis view's life

BOOL CKalvixView::SelectAnalysisPage(int pageId)
{
    // The id is the index of a results set and not the position of a tab. FALSE means that there
    // is no analysis view or that it did not select a page.
    return m_pAnalysisView != nullptr && m_pAnalysisView->SelectPageByResultsSetIndex(pageId) ? TRUE : FALSE;
}

CGXGrid* CKalvixView::GetCurrentResultGrid() const
{
    return m_pAnalysisView != nullptr ? m_pAnalysisView->GetCurrentGrid() : nullptr;
}

// This is the way of closing that keeps the user's settings: the destructor deletes the analysis
// view without writing anything back.
void CKalvixView::CloseAnalysisView()
{
    if (m_pAnalysisView == nullptr)
        return;
    if (m_pOptions != nullptr) {
        // Read while the pages still exist. After DestroyPages there would be no selected page to
        // remember.
        m_pOptions->SetCurrentAnalysisPageIndex(m_pAnalysisView->GetSelectedRunPage());
        if (const CAnalysisViewOptions* options = m_pAnalysisView->GetViewOptions()) {
            CGraphOptions& graph = m_pOptions->GetGraphOptions();
            graph.GraphBgColour = options->m_graphBackColour;
            graph.CurrentDataPageComboIndex = options->m_nDataPageComboIndex;
            graph.ExcludeDisabledProbesFromZoomCalculation = options->m_bExcludeDisabledProbes;
            m_pOptions->SetAnalysisViewWaveSolderToggle(options->m_bWaveSolderToggle);
        }
    }
    m_pAnalysisView->DestroyPages();
    delete m_pAnalysisView;
    // The view itself can live on, and its other methods take a null pointer to mean that there is
    // no analysis view.
    m_pAnalysisView = nullptr;
}

// --- the analysis view's options

void CKalvixView::ApplyFeatureChoices()
{
    CCustomizeableFeatures* features = GetFeatures();
    CAnalysisViewOptions* options = m_pAnalysisView != nullptr ? m_pAnalysisView->GetViewOptions() : nullptr;
    if (features == nullptr || options == nullptr)
        return;
    options->m_bSetUpFeatureShown = features->IsFeatureShown(368);
    options->m_bZoneFeatures = options->m_bSetUpFeatureShown;
    // The bake-chart data, product-value data and F0 (or PU) data pages.
    const bool puForFo = m_pOptions != nullptr && m_pOptions->GetShowPuForFo() != 0;
    // The third page shows either PU or F0, depending on the user's option, so the entry looked up
    // changes with it. The order of this list fixes the meaning of m_entryVisible[0] to [2], which
    // are copied to the named switches below.
    const int entries[3] = {kSubEntryBakeChart, kSubEntryProductValue, puForFo ? kSubEntryPuForFo : kSubEntryF0};
    for (int i = 0; i < 3; ++i) {
        // An entry is looked for among the features first and then among the analysis entries. If
        // neither has it, the earlier value stays, so a missing entry does not hide its page.
        const CCustomizeableFeature* entry = features->FindFeature(entries[i], true);
        if (entry == nullptr)
            entry = features->FindAnalysisEntry(entries[i], true);
        if (entry != nullptr)
            options->m_entryVisible[i] = entry->m_bShown;
    }
    options->m_bBakeChartDataPage = options->m_entryVisible[0];
    options->m_bVNVDataPage = options->m_entryVisible[1];
    options->m_bF0DataPage = options->m_entryVisible[2];
}

void CKalvixView::SyncAnalysisViewOptions(CAnalysisViewOptions& options) const
{
    // Values go one way here, from the global options into the analysis view. Without global
    // options the view's values stay as they are. Changes made in the view must be stored in the
    // global options before the next call, or they are overwritten.
    if (m_pOptions == nullptr)
        return;
    CGlobalOptions& global = *m_pOptions;
    options.m_resultColours[0] = global.GetValidResultColor();
    options.m_resultColours[1] = global.GetAlarmResultColor();
    options.m_resultColours[2] = global.GetWarningColor();
    const CGraphOptions& graph = global.GetGraphOptions();
    options.m_nUnitSensorType = graph.RightAxisSensorType;
    options.m_bShowProbeKey = graph.ShowProbeKey;
    options.m_bResetDistanceAfterDeadZone = global.GetResetDistanceAfterDeadZone();
    options.m_bShowKilnPushes = global.GetShowKilnPushes();
    options.m_bShowPuForFo = global.GetShowPuForFo();
    options.m_bHighlightAlarmTabs = global.GetHighlightAlarmTabs();
    for (int probe = 0; probe < CAnalysisViewOptions::kProbeColumns; ++probe)
        options.m_probeColours[probe] = graph.GetProbeColour(probe);
    const UINT titles[3] = {653, 1311, 1312};
    for (int i = 0; i < 3; ++i)
        options.m_columnTitles[i] = kalvix::ui::LoadKitString(titles[i]);
    // Locked only when a password is set and has not been entered. No password gives 1, a password
    // that was entered gives 1, and one still to be entered gives 0.
    options.m_bUnlocked = global.HasPassword() && global.GetPasswordEntered() == 0 ? 0 : 1;
    options.m_rangeTop = graph.PaletteTopValue3D;
    options.m_rangeBottom = graph.PaletteBottomValue3D;
    options.m_limit = graph.TelemetryYAxisRange.GetCelsius();
    options.m_times[0] = graph.TelemetryViewPeriod.GetMilliseconds();
    options.m_times[1] = graph.XAxisMajorTickInterval.GetMilliseconds();
    // With the flag off only the switch is cleared. The height keeps its old value, so it must not
    // be read without looking at m_bGridFont.
    if (global.GetGridFontFlag() != 0) {
        options.m_bGridFont = 1;
        options.m_nGridFontHeight = global.GetGridFontHeight();
    } else {
        options.m_bGridFont = 0;
    }
    options.m_bForceDialogFont = global.GetForceDialogFont();
    options.m_nDialogFontHeight = global.GetDialogFontHeight();
    const int family = m_document != nullptr ? m_document->GetProductFamily() : 0;
    // Only these six families can show the product image and the probe labels. For others both are
    // set to 0, whatever the global options say.
    const bool kindWithProduct = family == kProductReflow || family == kProductFurnace || family == kProductOven
                                 || family == kProductFood || family == kProductKiln || family == kProductSolar;
    options.m_bShowProductImage = kindWithProduct ? global.GetShowProductImageInAnalysisView() : 0;
    options.m_nProductImageWidth = global.GetProductImageWidth();
    options.m_nProductImageHeight = global.GetProductImageHeight();
    options.m_nWaveSolderGraphWidth = global.GetAnalysisViewWaveSolderGraphWidth();
    options.m_nWaveSolderNoPalletGraphWidth = global.GetAnalysisViewWaveSolderNoPalletGraphWidth();
    options.m_nWaveSolderGraphHeight = global.GetAnalysisViewWaveSolderGraphHeight();
    options.m_bShowProbeLabels = kindWithProduct ? global.GetShowProbeLabelsInAnalysisView() : 0;
    options.m_bRoundAccordingToASTME29 = global.GetRoundAccordingToASTME29();
    options.m_bEnableAlarmsByZone = global.GetEnableAlarmsByZone();
    options.m_bEnableConditionalAlarms = global.GetEnableConditionalAlarms();
    options.m_bReflow = family == kProductReflow ? 1 : 0;
    options.m_bExport = global.GetBrenholdExport();
    // Takes the value set one line earlier, so the two must stay in this order. The same holds for
    // m_bDeltaTExtras, which follows m_bReflow.
    options.m_bZoneGroupNames = options.m_bExport;
    options.m_bDeltaTExtras = options.m_bReflow;
    options.m_graphBackColour = graph.GraphBgColour;
    options.m_bGridVisible = graph.GridVisible;
    options.m_bOvenZonesVisible = graph.OvenZonesVisible;
    options.m_bZoneLabelsVertical = graph.ZoneLabelsVertical;
    options.m_bYTickSet = graph.SpecifyYAxisTickInterval;
    options.m_yMajorTick = graph.YAxisMajorTickInterval;
    options.m_yMinorTick = graph.YAxisMinorTickInterval;
    options.m_bXTickSet = graph.SpecifyXAxisTickInterval;
    options.m_xMajorTickMs = graph.XAxisMajorTickInterval.GetMilliseconds();
    options.m_xMinorTickMs = graph.XAxisMinorTickInterval.GetMilliseconds();
    options.m_b3DReverseProbeOrder = graph.ReverseProbeZOrder3D;
    options.m_n3DRotation = graph.Rotation3D;
    options.m_n3DElevation = graph.Elevation3D;
    options.m_b3DOpenGL = graph.UseOpenGLIn3DGraph;
    options.m_n3DStepValues = graph.NumberOfStepValuesIn3DGraph;
    // The tolerance curves' colours and texts.
    for (int curve = 0; curve < options.GetToleranceCurveCount(); ++curve) {
        options.SetToleranceInnerColour(curve, static_cast<COLORREF>(graph.GetToleranceInnerColour(curve)));
        options.SetToleranceOuterColour(curve, static_cast<COLORREF>(graph.GetToleranceOuterColour(curve)));
        // The texts take the column titles in another order: text 0 takes title 0, text 1 takes
        // title 2 and text 2 takes title 1. The titles must therefore be loaded before this loop.
        for (int text = 0; text < 3; ++text)
            options.SetToleranceText(curve, text, options.m_columnTitles[text == 0 ? 0 : 3 - text]);
    }
}

// Called before the run is recalculated, so that the new results come from the settings brought
// into line here. A run without a process file or recipe needs no such step.
void CKalvixView::PrepareRunForOptionsChange(CVekfile* run)
{
    CProcessFile* file = run->GetProcessFile();
    CRecipe* recipe = file != nullptr ? file->GetRecipe() : nullptr;
    if (recipe == nullptr)
        return;
    // The predictions shown in the pane take the analysis settings of the
    // run predicted for one of them, and its slope analyses the recipe's
    // slope windows and reflow temperature.
    if (CPredictor* predictor = m_document->FindPredictor(); predictor != nullptr && IsPredictionPaneVisible()) {
        // Done only while the pane is visible. The slope parameters are applied after the reset,
        // and only for a reflow recipe.
        predictor->ResetPredictionAnalyses(*recipe);
        if (dynamic_cast<const CReflowRecipe*>(recipe) != nullptr)
            ApplyRecipeSlopeParameters(run, 0);
    }
    // Both the document's family and the recipe's own type must be solar; a different recipe in a
    // solar document is left alone.
    if (m_document->GetProductFamily() == kProductSolar)
        if (auto* solar = dynamic_cast<CSolarRecipe*>(recipe))
            solar->SyncSolarTimes();
}

void CKalvixView::CopyOvershootSettingsToOptions(const CVekfile* run) const
{
    const CProcessFile* file = run->GetProcessFile();
    const CRecipe* recipe = file != nullptr ? file->GetRecipe() : nullptr;
    const auto* survey = recipe != nullptr ? dynamic_cast<const CFurnaceSurveyAnalysisParameters*>(
                                                 recipe->FindAnalysisParameters(CFurnaceSurveyAnalysisParameters::kTypeCode, 0))
                                           : nullptr;
    // A recipe without furnace survey parameters, or with parameters of another type under that
    // code, gives null here. The global options then keep their overshoot settings.
    if (survey == nullptr || m_pOptions == nullptr)
        return;
    // The approach to a set point is where the overshoot check starts: its
    // mode, its band below the set point and whether its start is shown.
    m_pOptions->SetExtrapolateMeasuredValuesForOvershootCheck(survey->m_nApproachBandMode);
    // The band is stored as a plain number in degrees Celsius, whatever unit the user sees.
    m_pOptions->SetTemperatureToSubtract(survey->GetApproachBand().GetCelsius());
    m_pOptions->SetDisplayDataUsedForOvershootCheck(survey->m_nShowApproachStart);
}

void CKalvixView::ApplyAnalysisOptionsChange(int mode, BOOL recalculate, DWORD hintBits)
{
    if (m_document == nullptr || m_pAnalysisView == nullptr || m_pAnalysisView->GetViewOptions() == nullptr)
        return;
    CKalvixViewWaitCursor wait;
    CVekfile* run = m_document->GetVekfile();
    // Without the recalculate argument the run and the trend are left alone, and only the views
    // and colours below are brought up to date.
    if (recalculate && run != nullptr) {
        for (int i = 0; i < run->GetOverlayCount(); ++i)
            if (CVekfile* overlay = run->GetOverlay(i))
                overlay->SetBaseRun(run);
        // Mode 1 leaves the entry's title as it is, here and for the trend below.
        if (mode != 1)
            m_document->UpdateEntryTitle(TRUE, m_document->GetCurrentIndex());
        PrepareRunForOptionsChange(run);
        BOOL withResults = FALSE;
        // Zooms are renewed only in mode 2, with the calculation option on and for a run that is
        // not being recorded. If such a run has no results set yet, the hint also carries the
        // new-results bit, which must be read before the recalculation makes one. In mode 0 the
        // results are still calculated, but the zooms stay.
        if (mode == 2 && m_document->GetCalculationOption() != 0 && !run->IsRealTime()) {
            withResults = TRUE;
            if (run->GetResultsSetCount() == 0)
                hintBits |= kHintFlagNewResults;
        }
        m_document->RecalculateVekfile(run, {.renewZooms = withResults != 0, .calculateResults = true});
        CopyOvershootSettingsToOptions(run);
    }
    if (recalculate)
        if (CSimpleTrendAnalysis* trend = m_document->GetCurrentTrendAnalysis()) {
            if (mode != 1)
                m_document->UpdateEntryTitle(TRUE, m_document->GetCurrentIndex());
            trend->Compute(0);
        }
    CHintFlag flag(hintBits);
    // This hint reaches OnUpdate of this view too, where it rebuilds the pages without calling
    // SyncAnalysisViewOptions. That matters: kHintOptionsChanged would copy the old global colours
    // over the user's new ones before they are stored below.
    m_document->UpdateAllViews(kHintAnalysesChanged, &flag);
    // The result colours the user changed go back into the options.
    const CAnalysisViewOptions* options = m_pAnalysisView != nullptr ? m_pAnalysisView->GetViewOptions() : nullptr;
    if (options != nullptr && m_pOptions != nullptr) {
        // Only a colour that really differs is stored, so an unchanged one does not call its
        // setter.
        if (m_pOptions->GetValidResultColor() != options->m_resultColours[0])
            m_pOptions->SetValidResultColor(options->m_resultColours[0]);
        if (m_pOptions->GetAlarmResultColor() != options->m_resultColours[1])
            m_pOptions->SetAlarmResultColor(options->m_resultColours[1]);
        if (m_pOptions->GetWarningColor() != options->m_resultColours[2])
            m_pOptions->SetWarningColor(options->m_resultColours[2]);
    }
    // Comes last, after the changed colours have reached the global options.
    RedrawProbeWindows();
}

// The main view's side windows: the prediction pane, the two probe windows,
// the scanner-data window and the probe and logger tool bars.
#include "kalvix/app/ui/kalvix_view.h"

#include "kalvix/analysisui/ui/analysis_view.h"
#include "kalvix/app/installation_profile.h"
#include "kalvix/app/ui/kalvix_app.h"
#include "kalvix/app/ui/main_frame.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/foundation/milliseconds.h"
#include "kalvix/graph/ui/views/graph_view.h"
#include "kalvix/graph/ui/views/scanner_data_dlg.h"
#include "kalvix/logger/ui/logger_tool_bar.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/prediction/predictor/predictor.h"
#include "kalvix/prediction/product/noded_pcb.h"
#include "kalvix/prediction/ui/prediction_select_dlg.h"
#include "kalvix/setup/ui/probe_tool_bar.h"
#include "kalvix/setup/ui/probe_window_dlg.h"
#include "kalvix/spc/simple_trend_analysis.h"

#include <QPointer>
#include <QToolBar>

namespace {

// A product with at least one probe placed away from the origin.
bool HasProbePositions(const CProduct* product)
{
    // The null test sits in the loop condition, so a missing product simply counts as one without
    // positions.
    for (int i = 0; product != nullptr && i < product->GetProbeMapEntryCount(); ++i) {
        const CProbeMapEntry* entry = product->GetProbeMapEntry(i);
        if (entry->GetX().GetMillimeters() != 0.0 || entry->GetY().GetMillimeters() != 0.0 ||
            entry->GetZ().GetMillimeters() != 0.0)
            return true;
    }
    return false;
}

// Whether the run's oven allows the second probe window in the product kind.
bool OvenQualifiesForSecondProbeWindow(int kind, const CVekfile* run)
{
    const COven* oven = run != nullptr ? run->GetOven() : nullptr;
    if (oven == nullptr)
        return false;
    const int type = oven->GetOvenTypeCode();
    // The same oven type can pass for one kind and fail for another: type 6 qualifies for a solar
    // product but not for a reflow one. Kinds not listed, such as food and kiln, never qualify.
    switch (kind) {
    case kProductSolar:
        return type == 0 || type == 6 || type == 7 || type == 9 || type == 10;
    case kProductReflow:
    case kProductOven:
    case kProductFurnace:
        return type == 0;
    default:
        return false;
    }
}

}  // namespace

// --- helpers

CGlobalOptions* CKalvixView::SideWindowOptions() const
{
    // The view's own options win over the document's, and the result is null when there are
    // neither, so callers have to test it.
    if (m_pOptions != nullptr)
        return m_pOptions;
    return m_document != nullptr ? m_document->GetOptions() : nullptr;
}

CMainFrame* CKalvixView::SideWindowFrame() const
{
    // The cast also gives null when the document's frame is of another type; the tool bar methods
    // then do nothing.
    return m_document != nullptr ? dynamic_cast<CMainFrame*>(m_document->GetFrame()) : nullptr;
}

int CKalvixView::SideWindowProductKind() const
{
    // Without a document the kind falls back to kProductOven.
    return m_document != nullptr ? m_document->GetProductFamily() : kProductOven;
}

// --- prediction pane

void CKalvixView::CreatePredictionPane()
{
    // A repeated call replaces the pane. Deleting a null pointer does nothing, so the first call
    // needs no test, and the new pane starts hidden and empty until ShowPredictionPane places it.
    delete m_pPredictionPane;
    m_pPredictionPane = new CPredictionSelectDlg(this);
    m_pPredictionPane->Create(this);
    m_pPredictionPane->hide();
    ClearPredictionPaneContent();
}

// This only answers the question and neither shows nor fills the pane.
bool CKalvixView::ShouldShowPredictionPane() const
{
    if (m_pPredictionPane == nullptr || m_document == nullptr)
        return false;
    const CVekfile* run = m_document->GetVekfile();
    if (run == nullptr)
        return false;
    // For run type 11 the product kind alone decides, and no predictor is looked for.
    if (run->GetRunType() == 11) {
        const int kind = SideWindowProductKind();
        return kind == kProductOven || kind == kProductFood;
    }
    int index = -1;
    // The predictor must belong to the entry on display: one found at index 2 while entry 3 is
    // current keeps the pane away.
    return m_document->FindPredictor(&index) != nullptr && index == m_document->GetCurrentIndex();
}

void CKalvixView::SetPredictionPaneContent()
{
    if (m_pPredictionPane == nullptr || m_document == nullptr)
        return;
    // A missing predictor is allowed: the pane then gets the run with a null predictor and a null
    // recipe list.
    CPredictor* predictor = m_document->FindPredictor();
    m_pPredictionPane->SetContent(predictor, m_document->GetVekfile(), 0,
                                  predictor != nullptr ? predictor->GetRecipeList() : nullptr);
}

void CKalvixView::ClearPredictionPaneContent()
{
    if (m_pPredictionPane != nullptr)
        m_pPredictionPane->ClearContent();
}

// Hiding also empties the pane and gives the analysis view the whole client area, since the pane
// no longer takes a share of it. Without a pane the analysis view's geometry is left alone.
void CKalvixView::HidePredictionPane()
{
    if (m_pPredictionPane == nullptr)
        return;
    m_pPredictionPane->hide();
    ClearPredictionPaneContent();
    if (m_pAnalysisView != nullptr)
        m_pAnalysisView->setGeometry(rect());
}

int CKalvixView::GetPredictionPaneWidth() const
{
    // Visibility plays no part in this width, so a layout that wants only the space in use must
    // also ask IsPredictionPaneVisible.
    return m_pPredictionPane != nullptr ? m_pPredictionPane->GetWidth() : 0;
}

bool CKalvixView::PredictionPaneHasContent() const
{
    return m_pPredictionPane != nullptr &&
           (m_pPredictionPane->HasPredictionContent() || m_pPredictionPane->HasRunContent());
}

bool CKalvixView::IsPredictionPaneVisible() const
{
    return m_pPredictionPane != nullptr && m_pPredictionPane->isVisible();
}

bool CKalvixView::IsPredictionPaneBusy() const
{
    return m_pPredictionPane != nullptr && m_pPredictionPane->IsBusy();
}

void CKalvixView::ShowPredictionPane(const QRect& area)
{
    if (m_pPredictionPane == nullptr)
        return;
    m_pPredictionPane->setGeometry(area);
    m_pPredictionPane->show();
    m_pPredictionPane->raise();
    // A busy pane is still placed and raised, but its update is left out here.
    if (!m_pPredictionPane->IsBusy())
        m_pPredictionPane->Update();
}

void CKalvixView::UpdatePredictionPane()
{
    if (m_pPredictionPane != nullptr)
        m_pPredictionPane->Update();
}

// --- probe windows

void CKalvixView::RefreshSideWindows(BOOL refreshProbeToolBar)
{
    // Without a document or options the windows stay as they are, neither opened nor closed.
    // Otherwise each call brings them in line with the requests in the options, and it may be
    // repeated because a window already held is used again.
    CGlobalOptions* options = SideWindowOptions();
    if (m_document == nullptr || options == nullptr)
        return;
    CVekfile* run = m_document->GetVekfile();

    if (run != nullptr && options->GetFirstProbeWindowRequest()) {
        // The order matters: opening sets the display mode with product and run detached, and only
        // the refresh after it hands them over and shows the window.
        OpenFirstProbeWindow();
        RefreshProbeWindow(0);
    } else {
        CloseProbeWindow(0);
    }

    bool wanted = options->GetSecondProbeWindowRequest() != 0;
    // With no run the oven isn't asked, as the test below closes the window in that case anyway.
    if (run != nullptr && !OvenQualifiesForSecondProbeWindow(SideWindowProductKind(), run))
        wanted = false;
    // The second window is not offered for a live run while real-time mode is active. It is closed
    // without its request being cleared here, so a later refresh can open it again.
    const bool liveRunShown = m_document->IsRealTimeModeActive() && run != nullptr && run->IsRealTimeRun();
    if (run == nullptr || !wanted || liveRunShown) {
        CloseProbeWindow(1);
    } else {
        OpenSecondProbeWindow();
        RefreshProbeWindow(1);
    }

    if (refreshProbeToolBar)
        RefreshProbeToolBar();
}

// Returns the window already held for the slot, or builds one and connects it to its neighbour and
// the graph. The callbacks are thus set up once for each window made. The mask keeps the slot at 0
// or 1.
CProbeWindowDlg* CKalvixView::MakeProbeWindow(int window)
{
    CProbeWindowDlg*& held = m_pProbeWindow[window & 1];
    if (held != nullptr)
        return held;
    held = new CProbeWindowDlg(this, window & 1);
    held->Create(this);
    // The callbacks capture this copy of the pointer and not the slot, because CloseProbeWindow
    // sets the slot to null.
    CProbeWindowDlg* made = held;
    made->m_syncOthers = [this, made](const CMilliseconds& time) { SyncOtherProbeWindows(made, time); };
    made->m_stopOthers = [this, made] { StopOtherProbeWindowTimers(made); };
    // The graph is looked up at each call, so the cursor moves in whichever graph view is current
    // then.
    made->m_moveGraphCursor = [this](const CMilliseconds& time) {
        if (CGraphView* graph = GetGraphView())
            graph->MoveDataCursor(time);
    };
    made->m_otherPlaying = [this, made] { return IsOtherProbeWindowPlaying(made); };
    // An empty rectangle means that no other probe window is visible.
    made->m_otherWindowRect = [this, made] {
        for (const CProbeWindowDlg* other : m_pProbeWindow)
            if (other != nullptr && other != made && other->isVisible())
                return other->frameGeometry();
        return QRect();
    };
    // The graph may outlive the view.
    if (CGraphView* graph = GetGraphView()) {
        // CloseProbeWindow removes the callback from the graph remembered here, which need not be
        // the one GetGraphView returns by then.
        m_probeCursorGraph = graph;
        graph->SetProbeWindowCursorCallback(window & 1, [self = QPointer<CKalvixView>(this),
                                                         window](const CMilliseconds& time) {
            if (self)
                self->SetProbeWindowTime(window, time);
        });
    }
    return made;
}

// Chooses the picture mode and the display switches from the product and the run, but shows
// nothing yet; RefreshProbeWindow does that. Without a product no window is made.
void CKalvixView::OpenFirstProbeWindow()
{
    CVekfile* run = m_document != nullptr ? m_document->GetVekfile() : nullptr;
    CProduct* product = run != nullptr ? run->GetProduct() : nullptr;
    if (product == nullptr)
        return;
    CProbeWindowDlg* window = MakeProbeWindow(0);
    window->BeginUpdate();
    // Product and run are detached first, so the old ones are not combined with the new mode while
    // it is being set.
    window->SetProduct(nullptr);
    window->SetRun(nullptr);

    const int kind = SideWindowProductKind();
    const int pictureType = product->GetPictureType();
    const bool positions = HasProbePositions(product);
    if (const auto* board = dynamic_cast<const CNodedPcb*>(product)) {
        if (board->IsNodeModelEnabled())
            window->ShowBoardView();
        else
            window->ShowProductPicture();
    } else if ((kind == kProductFood && pictureType != 3 && positions) ||
               (kind == kProductKiln && pictureType == 4 && positions) ||
               (kind == kProductFurnace && run->GetRunType() == 1 && positions)) {
        // All three cases need a placed probe. A furnace product also needs run type 1: with type
        // 2 it gets the plain product picture even if its probes are placed.
        window->ShowSecondPictureMode();
    } else {
        window->ShowProductPicture();
    }

    const BOOL live = run->IsRealTimeRun() ? TRUE : FALSE;
    const BOOL typed = pictureType >= 3 ? TRUE : FALSE;
    const BOOL notBaseline = run->GetRunType() != 4 && run->GetRunType() != 5 ? TRUE : FALSE;
    // These values stand for any product kind the switch below doesn't name.
    BOOL switches[CProbeWindowDlg::kSwitchCount] = {FALSE, TRUE, TRUE, FALSE, FALSE};
    switch (kind) {
    case kProductReflow:
        switches[0] = FALSE, switches[1] = TRUE, switches[2] = typed, switches[3] = FALSE, switches[4] = FALSE;
        break;
    case kProductSolar:
        // For a solar run of type 1 that isn't live, switches 0, 3 and 4 are on; if it is live,
        // only switch 0 is. Types 4 and 5 turn switch 0 off.
        switches[0] = notBaseline, switches[1] = FALSE, switches[2] = FALSE, switches[3] = !live, switches[4] = !live;
        break;
    case kProductFurnace:
    case kProductFood:
        switches[0] = notBaseline, switches[1] = FALSE, switches[2] = FALSE, switches[3] = FALSE, switches[4] = FALSE;
        break;
    case kProductOven:
        // Picture type 3 or above turns on switches 1 and 2, while type 2 leaves all five off.
        switches[0] = FALSE, switches[1] = typed, switches[2] = typed, switches[3] = FALSE, switches[4] = FALSE;
        break;
    case kProductKiln:
        switches[0] = FALSE, switches[1] = FALSE, switches[2] = FALSE, switches[3] = !live, switches[4] = FALSE;
        break;
    default:
        break;
    }
    for (int i = 0; i < CProbeWindowDlg::kSwitchCount; ++i)
        window->SetDisplaySwitch(i, switches[i]);
    // With the player the markers follow the readings at its time.
    window->SetColourByTemperature(switches[3]);
    window->EndUpdate();
    window->ApplyDisplaySwitches();
    window->SetCloseCallback([this](const SProbeWindowClosedEvent& e) { return OnProbeWindowClosed(e); });
}

// Unlike the first window, this one has the same picture mode and switches for each product kind.
// RefreshSideWindows has already checked the kind and the oven before it calls this.
void CKalvixView::OpenSecondProbeWindow()
{
    CVekfile* run = m_document != nullptr ? m_document->GetVekfile() : nullptr;
    CGlobalOptions* options = SideWindowOptions();
    if (run == nullptr || run->GetProduct() == nullptr)
        return;
    CProbeWindowDlg* window = MakeProbeWindow(1);
    window->BeginUpdate();
    window->SetProduct(nullptr);
    window->SetRun(nullptr);
    window->ShowProductPicture();
    window->SetDisplaySwitch(0, FALSE);
    window->SetDisplaySwitch(1, FALSE);
    window->SetDisplaySwitch(2, FALSE);
    window->SetDisplaySwitch(3, TRUE);
    // Only this switch depends on the options, and it is off when there are none.
    window->SetDisplaySwitch(4, options != nullptr && options->GetUseVekfileMinMaxForContourPlot() ? TRUE : FALSE);
    window->EndUpdate();
    window->ApplyDisplaySwitches();
    window->SetCloseCallback([this](const SProbeWindowClosedEvent& e) { return OnProbeWindowClosed(e); });
}

void CKalvixView::CloseProbeWindow(int window)
{
    CProbeWindowDlg*& held = m_pProbeWindow[window & 1];
    if (held == nullptr)
        return;
    // The graph is told first, so that it stops sending cursor times for a slot about to be
    // emptied.
    if (CGraphView* graph = m_probeCursorGraph.data())
        graph->ClearProbeWindowCursorCallback(window & 1);
    CProbeWindowDlg* closing = held;
    // The slot is emptied before the window is stopped and hidden. Anything that calls back into
    // the view meanwhile finds no window there, and a second close returns at once.
    held = nullptr;
    closing->StopPlayTimer();
    closing->hide();
    // The window may be closing from inside its own button's handler.
    closing->deleteLater();
}

void CKalvixView::ClearProbeWindowRequests()
{
    // Only the requests are cleared. Windows that are open stay until RefreshSideWindows or
    // CloseProbeWindow deals with them.
    if (CGlobalOptions* options = SideWindowOptions()) {
        options->SetFirstProbeWindowRequest(0);
        options->SetSecondProbeWindowRequest(0);
    }
}

// Gives an already opened window its product and run and shows it. The graph's cursor time is
// taken over only if the graph displays the same run, since a time from another run would not
// belong to these readings.
void CKalvixView::RefreshProbeWindow(int window)
{
    CProbeWindowDlg* held = m_pProbeWindow[window & 1];
    CVekfile* run = m_document != nullptr ? m_document->GetVekfile() : nullptr;
    CProduct* product = run != nullptr ? run->GetProduct() : nullptr;
    if (held == nullptr || product == nullptr)
        return;
    held->BeginUpdate();
    held->SetProduct(product);
    held->SetRun(run);
    // The window opens at the time the graph's cursor stands at.
    if (const CGraphView* graph = GetGraphView(); graph != nullptr && graph->GetRun() == run)
        held->SetTime(graph->GetDataCursorTime());
    held->EndUpdate();
    held->Redraw();
    held->show();
}

void CKalvixView::SetProbeWindowTime(int window, const CMilliseconds& time)
{
    // A time for a closed window is dropped, so the graph's callback needs no test of its own.
    if (CProbeWindowDlg* held = m_pProbeWindow[window & 1])
        held->SetTime(time);
}

void* CKalvixView::GetOtherProbeWindowData(const CProbeWindowDlg* caller) const
{
    // Slot 1 is asked before slot 0, and a window without data is passed over. The caller's own
    // data is never returned.
    for (int window : {1, 0}) {
        const CProbeWindowDlg* other = m_pProbeWindow[window];
        if (other != nullptr && other != caller && other->GetData() != nullptr)
            return other->GetData();
    }
    return nullptr;
}

void CKalvixView::SyncOtherProbeWindows(const CProbeWindowDlg* caller, const CMilliseconds& time)
{
    // The caller is left out because the time comes from it; only its neighbour has to catch up
    // and redraw.
    for (CProbeWindowDlg* other : m_pProbeWindow)
        if (other != nullptr && other != caller) {
            other->SetTime(time);
            other->Redraw();
        }
}

void CKalvixView::StopOtherProbeWindowTimers(const CProbeWindowDlg* caller)
{
    for (CProbeWindowDlg* other : m_pProbeWindow)
        if (other != nullptr && other != caller)
            other->StopPlayTimer();
}

bool CKalvixView::IsOtherProbeWindowPlaying(const CProbeWindowDlg* caller) const
{
    for (const CProbeWindowDlg* other : m_pProbeWindow)
        if (other != nullptr && other != caller && other->IsPlaying())
            return true;
    return false;
}

LRESULT CKalvixView::NotifyOtherProbeWindows(const CProbeWindowDlg* caller, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    // With a null caller both windows get the message, and the result is the answer of slot 1 if
    // it is open, because the last answer replaces the earlier one. With no other window it is 0.
    for (CProbeWindowDlg* other : m_pProbeWindow)
        if (other != nullptr && other != caller)
            result = other->OnUserMessage(wParam, lParam);
    return result;
}

void CKalvixView::RedrawProbeWindows()
{
    for (CProbeWindowDlg* window : m_pProbeWindow)
        if (window != nullptr)
            window->Redraw();
}

// Called when the user closes a window. The request in the options is cleared as well, since
// otherwise the next RefreshSideWindows would open the window again. The answer is 1 even if the
// window is in neither slot.
int CKalvixView::OnProbeWindowClosed(const SProbeWindowClosedEvent& closed)
{
    CProbeWindowDlg* caller = closed.window;
    for (int window = 0; window < 2; ++window) {
        // The null test is needed because an empty slot is null too and would match a null caller.
        if (caller == nullptr || m_pProbeWindow[window] != caller)
            continue;
        CloseProbeWindow(window);
        if (CGlobalOptions* options = SideWindowOptions()) {
            if (window == 0)
                options->SetFirstProbeWindowRequest(0);
            else
                options->SetSecondProbeWindowRequest(0);
        }
    }
    return 1;
}

// --- scanner data

void CKalvixView::UpdateScannerDataWindow()
{
    // The option decides: when it is off the window is deleted, and when it is on the window is
    // created or brought to the front and then given its data.
    CGlobalOptions* options = SideWindowOptions();
    if (options == nullptr || m_document == nullptr)
        return;
    if (!options->GetShowScannerImportWindow()) {
        delete m_pScannerData;
        // The null pointer makes the next call with the option on build a new window.
        m_pScannerData = nullptr;
        options->SetShowScannerImportWindow(0);
        return;
    }
    if (m_pScannerData == nullptr) {
        m_pScannerData = new CScannerDataDlg(this);
        m_pScannerData->Create(this);
        // Closing the window switches it off through the document's command.
        m_pScannerData->SetCloseHandler([this] {
            // The document is tested when the window closes, not when the handler is set, as the
            // view may have lost it in between.
            if (m_document != nullptr)
                m_document->OnCmdMsg(ID_SHOW_SCANNER_IMPORT_WINDOW, nullptr);
        });
    } else {
        m_pScannerData->raise();
    }
    const CKalvixApp* app = m_pApp != nullptr ? m_pApp : CKalvixApp::GetApp();
    // Formatter, range and data are handed over on each call, so a window that is already open
    // follows changed units and palette limits.
    m_pScannerData->SetUnitsFormatter(app != nullptr ? app->GetUnitsFormatter() : nullptr);
    CGraphOptions& graph = options->GetGraphOptions();
    m_pScannerData->SetRange(graph.PaletteBottomValue3D, graph.PaletteTopValue3D);
    m_pScannerData->SetData(&m_document->GetScannerData());
    m_pScannerData->show();
}

// --- tool bars

void CKalvixView::RefreshProbeToolBar()
{
    CMainFrame* frame = SideWindowFrame();
    CProbeToolBar* bar = frame != nullptr ? frame->GetProbeToolBar() : nullptr;
    if (bar == nullptr || m_document == nullptr)
        return;
    CVekfile* run = m_document->GetVekfile();
    int probes = 0;
    // The bar gets either a run or a trend analysis, and the other is set to null, so that nothing
    // from the previous entry remains.
    if (run != nullptr) {
        bar->SetRun(run);
        bar->SetTrendAnalysis(nullptr);
        probes = run->GetProbeCount(true, false, true);
    } else {
        bar->SetRun(nullptr);
        bar->SetTrendAnalysis(m_document->GetCurrentTrendAnalysis());
    }
    bar->Refresh();
    bar->update();
    bar->SetChangeCallback([this](int, CProbeToolBar*) { return OnProbeToolBarChange(); });
    // The probe bar's clicks reach the view only once they acted: what it
    // shows now is what they may bring back.
    NoteShownWhileUnchanged();
    // Only a run without probes hides the bar. The count is also 0 when there is no run, but then
    // the bar may be showing a trend analysis.
    if (run != nullptr && probes == 0)
        frame->ShowProbeToolbar(FALSE);
    // The layout comes last so that it takes account of a bar just hidden.
    frame->RecalcLayout();
}

void CKalvixView::RefreshLoggerToolBar()
{
    CMainFrame* frame = SideWindowFrame();
    CLoggerToolBar* bar = frame != nullptr ? frame->GetLoggerToolBar() : nullptr;
    CGlobalOptions* options = SideWindowOptions();
    if (bar == nullptr || m_document == nullptr)
        return;
    CVekfile* run = m_document->GetVekfile();
    // The two callbacks below capture the document itself, so they can work without the view. The
    // document therefore has to exist for as long as the bar may call them.
    CKalvixDoc* document = m_document;
    // The bar may outlive this view: it reaches the view only while it stands.
    bar->SetBeforeClick([self = QPointer<CKalvixView>(this), document] {
        // The edit tools are closed before the state is noted, so the snapshot holds what is shown
        // just before the click acts.
        document->CloseEditTools();
        if (self)
            self->NoteShownWhileUnchanged();
    });
    bar->SetCollectionStoppedQuery(
        [document](const CVekfile* logger) { return document->IsTransmitterIgnored(logger->GetLoggerNumber()); });
    bar->SetRun(run);
    bar->Refresh();
    bar->update();
    bar->SetChangeCallback([this](int, CLoggerToolBar*) { return OnLoggerToolBarChange(); });
    frame->RecalcLayout();
    // A run of several loggers, or a live session's run hearing several.
    const bool multiLogger = run != nullptr && (run->IsMultiLoggerRun() || run->CountMultiLoggerRuns(false) > 0
                                                || run->IsLiveGroupMember());
    // Both conditions must hold: a run of a single logger keeps the bar hidden even with the
    // option on. The bar's content was refreshed above in either case.
    frame->ShowLoggerToolbar(multiLogger && options != nullptr && options->GetShowLoggerToolBar() ? TRUE : FALSE);
}

int CKalvixView::OnProbeToolBarChange()
{
    ApplyToolBarChange(0, 0x300);
    return 1;
}

int CKalvixView::OnLoggerToolBarChange()
{
    ApplyToolBarChange(2, 0x200);
    return 1;
}

// Builds a flat list of 0 and 1: the base run, each overlay, the base run's probes, then the
// probes of each overlay. A visible base run with two enabled probes and a hidden overlay with one
// disabled probe gives 1, 0, 1, 1, 0. Lists are compared as a whole, so the order must stay fixed.
std::vector<int> CKalvixView::ShownByToolBars(const CVekfile& run)
{
    std::vector<int> shown{run.IsBaseRunShown() ? 1 : 0};
    for (int i = 0; i < run.GetOverlayCount(); ++i)
        shown.push_back(run.IsOverlayVisible(i) ? 1 : 0);
    const auto probesOn = [&shown](const CVekfile& each) {
        // Missing probe results and overlays add nothing to the list.
        for (int p = 0; p < each.GetProbeCount(); ++p)
            if (const CProbeResult* probe = each.GetProbeResult(p))
                shown.push_back(probe->IsEnabled() ? 1 : 0);
    };
    probesOn(run);
    for (int i = 0; i < run.GetOverlayCount(); ++i)
        if (const CVekfile* overlay = run.GetOverlay(i))
            probesOn(*overlay);
    return shown;
}

void CKalvixView::NoteShownWhileUnchanged()
{
    const CVekfile* run = m_document != nullptr ? m_document->GetVekfile() : nullptr;
    // A new snapshot is taken for another run or while the current entry is unmodified. For a
    // modified entry the old one is kept, since overwriting it would lose the state that the bars'
    // clicks may return to.
    if (run != nullptr && (m_shownUnchanged.run != run || !m_document->IsEntryModified(m_document->GetCurrentIndex())))
        m_shownUnchanged = {run, ShownByToolBars(*run), false, 0};
}

void CKalvixView::ApplyToolBarChange(int mode, DWORD hintBits)
{
    const CVekfile* run = m_document->GetVekfile();
    const int index = m_document->GetCurrentIndex();
    // Modified state and change count are read before the change is applied, because afterwards
    // they would include this click.
    const bool wasModified = m_document->IsEntryModified(index);
    const unsigned changesBefore = m_document->GetEntryChangeCount(index);
    ApplyAnalysisOptionsChange(mode, TRUE, hintBits);
    SShownUnchanged& unchanged = m_shownUnchanged;
    // The snapshot is of use only if it was taken of this run and the document still holds the
    // same run after the change.
    if (run == nullptr || unchanged.run != run || m_document->GetVekfile() != run)
        return;
    // Changed by nothing but the bars' clicks since it was unchanged.
    const bool onlyByBars = !wasModified || (unchanged.markedByBars && changesBefore == unchanged.changeCount);
    // Say an unmodified entry has count 4 and hiding a logger makes it 5: the lists differ, so
    // markedByBars becomes true with count 5. Showing the logger again finds 5 before the click
    // and an equal list, so the modified mark is removed. Had another edit raised the count to 6
    // in between, the mark would stay.
    if (onlyByBars && ShownByToolBars(*run) == unchanged.shown) {
        // It shows what it showed (a double click, or a logger hidden and
        // shown again): the run is as it was, with nothing to save or undo.
        m_document->UpdateEntryTitle(FALSE, index);
        unchanged.markedByBars = false;
    } else {
        // Once another edit is involved this turns false, and it stays false for later clicks
        // until the entry is unmodified again or a new snapshot is taken.
        unchanged.markedByBars = onlyByBars;
        // The count is read again after the change, so the next click can tell whether anything
        // else has changed the entry since.
        unchanged.changeCount = m_document->GetEntryChangeCount(index);
    }
}

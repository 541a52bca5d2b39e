#include "kalvix/app/customizeable_features.h"
#include "kalvix/app/installation_profile.h"
#include "kalvix/app/ui/kalvix_view.h"
#include "kalvix/app/command_rules.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/app/ui/main_frame.h"
#include "kalvix/app/ui/tests/app_ui_fixture.h"
#include "kalvix/dialogs/ui/g3d_probe_window.h"
#include "kalvix/foundation/milliseconds.h"
#include "kalvix/foundation/ui/probe_map_editor.h"
#include "kalvix/graph/ui/views/graph_view.h"
#include "kalvix/graph/ui/views/scanner_data_dlg.h"
#include "kalvix/logger/ui/logger_tool_bar.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/options/global_options.h"
#include "kalvix/prediction/predictor/predictor.h"
#include "kalvix/prediction/product/noded_pcb.h"
#include "kalvix/prediction/ui/prediction_select_dlg.h"
#include "kalvix/setup/ui/probe_tool_bar.h"
#include "kalvix/controls/ui/buttons/button_bank.h"
#include "kalvix/setup/ui/probe_window_dlg.h"
#include "kalvix/spc/simple_trend_analysis.h"

#include <functional>

#include <QApplication>
#include <QMouseEvent>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

namespace kalvix_view_windows_test {

using namespace app_ui_fixture;

// A prediction entry whose result is the given run, with named predictions.
class FakePredictor : public CPredictor
{
public:
    FakePredictor(CVekfile* result, int predictions)
    {
        m_predictedRun = result;
        for (int i = 0; i < predictions; ++i) {
            auto* recipe = new CRecipe;
            recipe->SetName(i == 0 ? "Best" : "");
            GetRecipeList()->push_back(recipe);
        }
    }
};

struct SRunSetUp
{
    int runType = 0;
    // -1: the run has no oven.
    int ovenType = 0;
    int pictureType = 0;
    bool positions = false;
    bool live = false;
    // A board model whose node grid is on.
    bool board = false;
    int probes = 3;
};

class ViewWindowsTest : public ::testing::Test
{
protected:
    ViewWindowsTest()
    {
        options.SetIniFile(folder.Path("Vantrel.ini"));
        features.BuildDefaults();
        doc.SetOptions(&options);
        SFrameContext context;
        context.options = &options;
        context.features = &features;
        frame = std::make_unique<CMainFrame>(&doc, context);
        EXPECT_EQ(frame->OnCreate(), 0);
        view = frame->GetKalvixView();
        recorder.Clear();
        doc.AddView(&recorder);
    }
    ~ViewWindowsTest() override
    {
        doc.RemoveView(&recorder);
        frame.reset();
        FlushDeletes();
    }

    static void FlushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // A run with the set-up, appended as a new entry and made current.
    CVekfile* AddCurrentRun(const SRunSetUp& setUp)
    {
        CVekfile* run = MakeRun(setUp.probes, 20).release();
        run->SetRunType(setUp.runType);
        auto* process = new CProcessFile;
        if (setUp.ovenType >= 0) {
            auto* oven = new COven;
            oven->SetOvenTypeCode(setUp.ovenType);
            process->SetOven(oven, 0);
        }
        CProduct* product = nullptr;
        if (setUp.board) {
            auto* board = new CNodedPcb;
            board->SetNodeModelEnabled(1);
            product = board;
        } else {
            product = new CProduct;
        }
        product->SetProbeCount(setUp.probes, 1);
        product->SetPictureType(setUp.pictureType);
        if (setUp.positions && product->GetProbeMapEntryCount() > 0)
            product->GetProbeMapEntry(0)->SetX(CMillimeters(25.0, kLengthMillimeters));
        process->SetProduct(product);
        run->SetProcessFile(process);
        if (setUp.live)
            run->SetRealTime(1, false);
        AddCurrentEntry(run);
        return run;
    }
    // The current run of a recorded set: logger A's run with logger B's as
    // its member.
    CVekfile* AddCurrentLoggerSet()
    {
        CVekfile* run = AddCurrentRun({});
        run->m_bMultiLogger = 1;
        run->SetLoggerName("A");
        CVekfile* member = MakeRun(2, 20).release();
        member->m_bMultiLogger = 1;
        member->SetLoggerName("B");
        run->AddOverlay(member);
        return run;
    }
    void AddCurrentEntry(CObject* object)
    {
        doc.AppendEntry("", object);
        frame->AddRunTab("entry", "", TRUE, FALSE, -1);
        ASSERT_TRUE(doc.SetCurrentEntry(doc.GetEntryCount() - 1));
    }

    // The window's five switches as its controls show them.
    static std::vector<int> ShownSwitches(const CProbeWindowDlg* window)
    {
        std::vector<int> shown;
        for (int i = 0; i < CProbeWindowDlg::kSwitchCount; ++i)
            shown.push_back(window->GetSwitchControl(i)->isHidden() ? 0 : 1);
        return shown;
    }

    ScratchFolder folder;
    CGlobalOptions options{kProductOven};
    CCustomizeableFeatures features{kProductOven};
    CKalvixDoc doc;
    std::unique_ptr<CMainFrame> frame;
    CKalvixView* view = nullptr;
    RecordingView recorder;
};

// The first probe window: what it shows and which of its controls it shows,
// by product kind, run type, liveness and the product's picture.
TEST_F(ViewWindowsTest, FirstProbeWindowFollowsTheProductKind)
{
    ASSERT_NE(view, nullptr);
    struct Case
    {
        const char* name;
        int kind;
        SRunSetUp run;
        int display;
        std::vector<int> switches;
    };
    const int picture = CProbeWindowDlg::kProductPicture;
    const int second = CProbeWindowDlg::k3DView;
    const int board = CProbeWindowDlg::kBoardView;
    const Case cases[] = {
        {"reflow", kProductReflow, {}, picture, {0, 1, 0, 0, 0}},
        {"reflow, picture type 3", kProductReflow, {.pictureType = 3}, picture, {0, 1, 1, 0, 0}},
        {"reflow board with node grid", kProductReflow, {.board = true}, board, {0, 1, 0, 0, 0}},
        {"solar", kProductSolar, {}, picture, {1, 0, 0, 1, 1}},
        {"solar, live baseline survey", kProductSolar, {.runType = 4, .live = true}, picture, {0, 0, 0, 0, 0}},
        {"furnace survey with positions", kProductFurnace, {.runType = 1, .positions = true}, second,
         {1, 0, 0, 0, 0}},
        {"furnace survey without positions", kProductFurnace, {.runType = 1}, picture, {1, 0, 0, 0, 0}},
        {"furnace, run type 5", kProductFurnace, {.runType = 5, .positions = true}, picture, {0, 0, 0, 0, 0}},
        {"food with positions", kProductFood, {.positions = true}, second, {1, 0, 0, 0, 0}},
        {"food, picture type 3", kProductFood, {.pictureType = 3, .positions = true}, picture, {1, 0, 0, 0, 0}},
        {"oven, picture type 2", kProductOven, {.pictureType = 2}, picture, {0, 0, 0, 0, 0}},
        {"oven, picture type 4", kProductOven, {.pictureType = 4}, picture, {0, 1, 1, 0, 0}},
        {"kiln, picture type 4, live", kProductKiln, {.pictureType = 4, .positions = true, .live = true}, second,
         {0, 0, 0, 0, 0}},
        {"kiln, picture type 0", kProductKiln, {.positions = true}, picture, {0, 0, 0, 1, 0}},
        {"another kind", kProductAmbrel, {}, picture, {0, 1, 1, 0, 0}},
    };
    options.SetFirstProbeWindowRequest(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc.SetProductFamily(c.kind);
        CVekfile* run = AddCurrentRun(c.run);
        view->RefreshSideWindows(TRUE);
        CProbeWindowDlg* window = view->GetProbeWindow(0);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->GetVariant(), 0);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->GetRun(), run);
        // The window shows a copy of its own of the run's product.
        ASSERT_NE(window->GetProduct(), nullptr);
        EXPECT_NE(window->GetProduct(), run->GetProduct());
        EXPECT_EQ(window->GetProduct()->GetProbeMapEntryCount(), run->GetProduct()->GetProbeMapEntryCount());
        EXPECT_EQ(window->GetDisplay(), c.display);
        EXPECT_EQ(ShownSwitches(window), c.switches);
    }
    // Without a current run the window goes.
    options.SetSecondProbeWindowRequest(0);
    doc.AppendEntry("", new CSimpleTrendAnalysis);
    frame->AddRunTab("trend", "", TRUE, FALSE, -1);
    ASSERT_TRUE(doc.SetCurrentEntry(doc.GetEntryCount() - 1));
    view->RefreshSideWindows(TRUE);
    EXPECT_EQ(view->GetProbeWindow(0), nullptr);
}

// The second probe window opens only where the run's oven qualifies for the
// product kind, never beside a live run of a real-time session.
TEST_F(ViewWindowsTest, SecondProbeWindowNeedsAQualifyingOven)
{
    struct Case
    {
        int kind;
        int ovenType;  // -1: no oven
        bool opens;
    };
    const Case cases[] = {
        {kProductSolar, 0, true},    {kProductSolar, 6, true},    {kProductSolar, 7, true},
        {kProductSolar, 9, true},    {kProductSolar, 10, true},   {kProductSolar, 1, false},
        {kProductSolar, 8, false},   {kProductReflow, 0, true},   {kProductReflow, 6, false},
        {kProductOven, 0, true},     {kProductOven, 1, false},    {kProductFurnace, 0, true},
        {kProductFood, 0, false},    {kProductKiln, 0, false},    {kProductOven, -1, false},
    };
    options.SetSecondProbeWindowRequest(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.kind << ", oven type " << c.ovenType);
        doc.SetProductFamily(c.kind);
        AddCurrentRun({.ovenType = c.ovenType});
        view->RefreshSideWindows(FALSE);
        CProbeWindowDlg* window = view->GetProbeWindow(1);
        ASSERT_EQ(window != nullptr, c.opens);
        // Refusing a window does not forget the request.
        EXPECT_EQ(options.GetSecondProbeWindowRequest(), 1);
        if (window == nullptr)
            continue;
        EXPECT_EQ(window->GetVariant(), 1);
        // Its product picture is the contour map.
        EXPECT_EQ(window->GetDisplay(), CProbeWindowDlg::kSecondPicture);
        EXPECT_EQ(ShownSwitches(window), (std::vector<int>{0, 0, 0, 1, 0}));
    }

    // The last switch follows the options' contour range setting.
    doc.SetProductFamily(kProductOven);
    options.SetUseVekfileMinMaxForContourPlot(1);
    CVekfile* run = AddCurrentRun({});
    view->RefreshSideWindows(FALSE);
    ASSERT_NE(view->GetProbeWindow(1), nullptr);
    EXPECT_EQ(ShownSwitches(view->GetProbeWindow(1)), (std::vector<int>{0, 0, 0, 1, 1}));

    // A live run of a real-time session closes it; the run alone does not.
    run->SetRealTime(1, false);
    view->RefreshSideWindows(FALSE);
    EXPECT_NE(view->GetProbeWindow(1), nullptr);
    doc.SetRealTimeSession(true);
    view->RefreshSideWindows(FALSE);
    EXPECT_EQ(view->GetProbeWindow(1), nullptr);
    doc.SetRealTimeSession(false);
    view->RefreshSideWindows(FALSE);
    EXPECT_NE(view->GetProbeWindow(1), nullptr);
}

// A probe window closed with its own button or its title bar clears its
// request, is deleted, lets go of the graph's cursor and does not come back
// at the next refresh; the other window stays.
// The Probe Window command opens and closes the probe window of the run
// shown, and its check mark follows the window, also when the user closes it.
TEST_F(ViewWindowsTest, TheProbeWindowCommandOpensAndClosesTheWindow)
{
    AddCurrentRun({});
    ASSERT_EQ(view->GetProbeWindow(0), nullptr);
    doc.OnCmdMsg(ID_SHOW_PROBE_WINDOW, nullptr);
    ASSERT_NE(view->GetProbeWindow(0), nullptr);
    EXPECT_TRUE(doc.GetCommandState().showProbeWindow);
    doc.OnCmdMsg(ID_SHOW_PROBE_WINDOW, nullptr);
    EXPECT_EQ(view->GetProbeWindow(0), nullptr);
    EXPECT_FALSE(doc.GetCommandState().showProbeWindow);

    doc.OnCmdMsg(ID_SHOW_PROBE_WINDOW, nullptr);
    ASSERT_NE(view->GetProbeWindow(0), nullptr);
    view->GetProbeWindow(0)->close();
    EXPECT_EQ(view->GetProbeWindow(0), nullptr);
    EXPECT_FALSE(doc.GetCommandState().showProbeWindow);
    FlushDeletes();
}

// File > Close (Ctrl+W) on the run the probe window and the tool bars
// show: with another run left they show that one and work on it (a probe
// switched from the bar, the window's player stepped); with none left they
// hold no run. None is left on the run closed.
TEST_F(ViewWindowsTest, TheSideWindowsLeaveARunClosedWithTheCloseCommand)
{
    // A run changed from the bar is closed without saving.
    kalvix::ui::CScopedMessageBoxHandler no([](const kalvix::ui::SMessageBoxRequest&) { return IDNO; });
    options.SetShowLoggerToolBar(1);
    frame->ShowProbeToolbar(TRUE);
    for (const bool another : {true, false}) {
        SCOPED_TRACE(another ? "another run left" : "the last run");
        options.SetFirstProbeWindowRequest(1);
        CVekfile* left = another ? AddCurrentRun({.probes = 4}) : nullptr;
        CVekfile* closed = AddCurrentLoggerSet();
        doc.UpdateAllViews(kHintRedraw);
        view->RefreshSideWindows(TRUE);
        ASSERT_NE(view->GetProbeWindow(0), nullptr);
        ASSERT_EQ(frame->GetLoggerToolBar()->GetRun(), closed);
        QPointer<CProbeWindowDlg> window = view->GetProbeWindow(0);
        doc.OnCmdMsg(ID_CLOSE_RUN, nullptr);
        FlushDeletes();
        ASSERT_EQ(doc.GetEntryCount(), another ? 1 : 0);
        EXPECT_EQ(frame->GetProbeToolBar()->GetRun(), left);
        EXPECT_EQ(frame->GetLoggerToolBar()->GetRun(), left);
        EXPECT_EQ(frame->GetLoggerToolBar()->GetItemCount(), 0);
        EXPECT_TRUE(window.isNull() || window->GetRun() == left) << "the probe window kept the run closed";
        if (!another) {
            EXPECT_EQ(view->GetProbeWindow(0), nullptr);
            continue;
        }
        // The window again, as the next redraw of the side windows gives it.
        view->RefreshSideWindows(TRUE);
        ASSERT_NE(view->GetProbeWindow(0), nullptr);
        EXPECT_EQ(view->GetProbeWindow(0)->GetRun(), left);
        view->GetProbeWindow(0)->SetTime(CMilliseconds(1000));
        view->GetProbeWindow(0)->Redraw();
        ASSERT_EQ(frame->GetProbeToolBar()->GetRowBank(0)->GetButtonCount(), 4);
        frame->GetProbeToolBar()->ClickButton(0, 1);
        EXPECT_EQ(left->IsProbeEnabled(1), 0);
        doc.OnCmdMsg(ID_CLOSE_RUN, nullptr);
        FlushDeletes();
    }
}

TEST_F(ViewWindowsTest, ClosingAProbeWindowClearsItsRequest)
{
    options.SetFirstProbeWindowRequest(1);
    options.SetSecondProbeWindowRequest(1);
    AddCurrentRun({});
    view->RefreshSideWindows(TRUE);
    CGraphView* graph = frame->GetGraphView();
    ASSERT_NE(graph, nullptr);
    ASSERT_NE(view->GetProbeWindow(0), nullptr);
    ASSERT_NE(view->GetProbeWindow(1), nullptr);
    EXPECT_TRUE(graph->HasProbeWindowCursorCallback(0));
    EXPECT_TRUE(graph->HasProbeWindowCursorCallback(1));

    QPointer<CProbeWindowDlg> first = view->GetProbeWindow(0);
    auto* close = qobject_cast<QPushButton*>(first->GetDlgItem(CProbeWindowDlg::IDC_PROBE_WINDOW_CLOSE));
    ASSERT_NE(close, nullptr);
    close->click();
    EXPECT_EQ(view->GetProbeWindow(0), nullptr);
    EXPECT_EQ(options.GetFirstProbeWindowRequest(), 0);
    EXPECT_EQ(options.GetSecondProbeWindowRequest(), 1);
    EXPECT_FALSE(graph->HasProbeWindowCursorCallback(0));
    EXPECT_TRUE(graph->HasProbeWindowCursorCallback(1));
    FlushDeletes();
    EXPECT_TRUE(first.isNull());

    view->RefreshSideWindows(TRUE);
    EXPECT_EQ(view->GetProbeWindow(0), nullptr);
    ASSERT_NE(view->GetProbeWindow(1), nullptr);

    // The title bar's close reaches the same path.
    view->GetProbeWindow(1)->close();
    EXPECT_EQ(view->GetProbeWindow(1), nullptr);
    EXPECT_EQ(options.GetSecondProbeWindowRequest(), 0);
    view->RefreshSideWindows(TRUE);
    EXPECT_EQ(view->GetProbeWindow(1), nullptr);

    // Asked for again, it comes back.
    options.SetFirstProbeWindowRequest(1);
    view->RefreshSideWindows(TRUE);
    EXPECT_NE(view->GetProbeWindow(0), nullptr);
    // A close of another window changes nothing.
    CProbeWindowDlg stranger(view, 0);
    EXPECT_EQ(view->OnProbeWindowClosed(SProbeWindowClosedEvent{&stranger}), 1);
    EXPECT_NE(view->GetProbeWindow(0), nullptr);
    EXPECT_EQ(options.GetFirstProbeWindowRequest(), 1);
}

// The frame torn down with both probe windows, the scanner-data window and
// the prediction pane open (one probe window closed by its button just
// before, its deletion still pending): every one goes with the view, and the
// user's requests and settings stay as they were.
TEST_F(ViewWindowsTest, TearingDownTheFrameTakesTheSideWindowsAlong)
{
    options.SetFirstProbeWindowRequest(1);
    options.SetSecondProbeWindowRequest(1);
    AddCurrentRun({});
    view->RefreshSideWindows(TRUE);
    options.SetShowScannerImportWindow(1);
    view->UpdateScannerDataWindow();
    view->ShowPredictionPane(QRect(0, 0, 100, 100));
    QPointer<CProbeWindowDlg> first = view->GetProbeWindow(0);
    QPointer<CProbeWindowDlg> second = view->GetProbeWindow(1);
    QPointer<CScannerDataDlg> scanner = view->GetScannerDataWindow();
    QPointer<CPredictionSelectDlg> pane = view->GetPredictionPane();
    QPointer<CGraphView> graph = frame->GetGraphView();
    ASSERT_TRUE(first && second && scanner && pane && graph);
    qobject_cast<QPushButton*>(first->GetDlgItem(CProbeWindowDlg::IDC_PROBE_WINDOW_CLOSE))->click();
    EXPECT_FALSE(first.isNull());   // deleted later
    options.SetFirstProbeWindowRequest(1);

    frame.reset();
    view = nullptr;
    FlushDeletes();
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(second.isNull());
    EXPECT_TRUE(scanner.isNull());
    EXPECT_TRUE(pane.isNull());
    EXPECT_TRUE(graph.isNull());
    EXPECT_EQ(options.GetFirstProbeWindowRequest(), 1);
    EXPECT_EQ(options.GetSecondProbeWindowRequest(), 1);
    EXPECT_EQ(options.GetShowScannerImportWindow(), 1);
}

// A view that goes while the frame stays: the graph keeps no cursor
// callback into it and the tool bars no callback, so moving the cursor and
// switching a probe or a logger afterwards reach nothing of it.
TEST_F(ViewWindowsTest, AViewGoneLeavesTheGraphAndTheToolBarsNoWayBack)
{
    options.SetFirstProbeWindowRequest(1);
    options.SetSecondProbeWindowRequest(1);
    options.SetShowLoggerToolBar(1);
    AddCurrentLoggerSet();
    view->RefreshSideWindows(TRUE);
    view->RefreshLoggerToolBar();
    CGraphView* graph = frame->GetGraphView();
    ASSERT_TRUE(graph->HasProbeWindowCursorCallback(0));
    ASSERT_TRUE(graph->HasProbeWindowCursorCallback(1));
    QPointer<CProbeWindowDlg> first = view->GetProbeWindow(0);
    ASSERT_GT(frame->GetProbeToolBar()->GetRowCount(), 1);
    ASSERT_GT(frame->GetLoggerToolBar()->GetItemCount(), 1);

    delete view;
    view = nullptr;
    EXPECT_TRUE(first.isNull());
    EXPECT_FALSE(graph->HasProbeWindowCursorCallback(0));
    EXPECT_FALSE(graph->HasProbeWindowCursorCallback(1));
    graph->OnDataCursorMoved(CMilliseconds(4000LL));
    recorder.Clear();
    frame->GetProbeToolBar()->ClickButton(0, 1);
    frame->GetLoggerToolBar()->ClickItem(1);
    EXPECT_TRUE(recorder.hints.empty());
    FlushDeletes();
}

// Discarding a logger's data from its button's menu takes its button off
// the bar.
TEST_F(ViewWindowsTest, ADiscardedLoggersButtonLeavesTheLoggerToolBar)
{
    options.SetShowLoggerToolBar(1);
    CVekfile* run = AddCurrentRun({});
    run->m_bMultiLogger = 1;
    run->SetLoggerName("A");
    for (const char* name : {"B", "C"}) {
        CVekfile* member = MakeRun(2, 20).release();
        member->m_bMultiLogger = 1;
        member->SetLoggerName(name);
        run->AddOverlay(member);
    }
    view->RefreshLoggerToolBar();
    CLoggerToolBar* bar = frame->GetLoggerToolBar();
    ASSERT_EQ(bar->GetItemCount(), 3);
    kalvix::ui::CScopedMessageBoxHandler yes([](const kalvix::ui::SMessageBoxRequest&) { return IDYES; });
    frame->OnDiscardLoggerData(3);
    ASSERT_EQ(run->GetOverlayCount(), 1);
    EXPECT_EQ(bar->GetItemCount(), 2);
    frame->OnDiscardLoggerData(2);
    EXPECT_EQ(run->GetOverlayCount(), 0);
    EXPECT_LE(bar->GetItemCount(), 1);
    FlushDeletes();
}

// The graph's cursor and playback keep both windows on one time; each
// cross-window service skips the caller.
TEST_F(ViewWindowsTest, ProbeWindowsFollowTheCursorAndEachOther)
{
    options.SetFirstProbeWindowRequest(1);
    options.SetSecondProbeWindowRequest(1);
    AddCurrentRun({});
    view->RefreshSideWindows(TRUE);
    CProbeWindowDlg* first = view->GetProbeWindow(0);
    CProbeWindowDlg* second = view->GetProbeWindow(1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);

    frame->GetGraphView()->OnDataCursorMoved(CMilliseconds(5000LL));
    EXPECT_EQ(first->GetTime().GetMilliseconds(), 5000);
    EXPECT_EQ(second->GetTime().GetMilliseconds(), 5000);

    view->SyncOtherProbeWindows(first, CMilliseconds(7000LL));
    EXPECT_EQ(first->GetTime().GetMilliseconds(), 5000);
    EXPECT_EQ(second->GetTime().GetMilliseconds(), 7000);

    // A playback tick moves the slider one position on and the other window
    // follows; at the run's end (20 samples at 1 s) playing stops there.
    const long long end = first->GetRangeEnd();
    ASSERT_EQ(end, 19000);
    const int before = first->GetSliderPosition();
    first->OnPlayTimer();
    EXPECT_EQ(first->GetSliderPosition(), before + 1);
    EXPECT_EQ(first->GetTime().GetMilliseconds(), CProbeWindowDlg::TimeAtSliderPosition(0, end, before + 1));
    EXPECT_EQ(second->GetTime().GetMilliseconds(), first->GetTime().GetMilliseconds());
    first->SetTime(CMilliseconds(end));
    first->StartPlayTimer();
    first->OnPlayTimer();
    EXPECT_FALSE(first->IsPlaying());
    EXPECT_EQ(first->GetTime().GetMilliseconds(), end);

    // The playback row: forward one position, to the end, back to the
    // start; the other window follows each.
    auto control = [first](int id) { return qobject_cast<QToolButton*>(first->GetDlgItem(id)); };
    ASSERT_NE(control(CProbeWindowDlg::IDC_PROBE_WINDOW_TO_END), nullptr);
    control(CProbeWindowDlg::IDC_PROBE_WINDOW_TO_START)->click();
    EXPECT_EQ(second->GetTime().GetMilliseconds(), 0);
    control(CProbeWindowDlg::IDC_PROBE_WINDOW_STEP_FORWARD)->click();
    EXPECT_EQ(first->GetTime().GetMilliseconds(), CProbeWindowDlg::TimeAtSliderPosition(0, end, 1));
    EXPECT_EQ(second->GetTime().GetMilliseconds(), first->GetTime().GetMilliseconds());
    control(CProbeWindowDlg::IDC_PROBE_WINDOW_TO_END)->click();
    EXPECT_EQ(second->GetTime().GetMilliseconds(), end);
    control(CProbeWindowDlg::IDC_PROBE_WINDOW_TO_START)->click();
    EXPECT_EQ(second->GetTime().GetMilliseconds(), 0);

    // One window plays at a time: the other's play waits, any other player
    // command stops the other.
    first->StartPlayTimer();
    EXPECT_TRUE(first->IsPlaying());
    second->StartPlayTimer();
    EXPECT_FALSE(second->IsPlaying());
    EXPECT_TRUE(first->IsPlaying());
    second->PlayerStepForward();
    EXPECT_FALSE(first->IsPlaying());
    second->StartPlayTimer();
    EXPECT_TRUE(second->IsPlaying());
    view->StopOtherProbeWindowTimers(first);
    EXPECT_FALSE(second->IsPlaying());

    int firstData = 1, secondData = 2;
    EXPECT_EQ(view->GetOtherProbeWindowData(first), nullptr);
    first->SetData(&firstData);
    EXPECT_EQ(view->GetOtherProbeWindowData(first), nullptr);
    EXPECT_EQ(view->GetOtherProbeWindowData(second), &firstData);
    second->SetData(&secondData);
    EXPECT_EQ(view->GetOtherProbeWindowData(first), &secondData);
    EXPECT_EQ(view->GetOtherProbeWindowData(nullptr), &secondData);

    EXPECT_EQ(view->NotifyOtherProbeWindows(first, 42, 0), 1);
    EXPECT_EQ(second->GetLastUserMessage(), 42u);
    EXPECT_EQ(first->GetLastUserMessage(), 0u);

    view->SetProbeWindowTime(1, CMilliseconds(1500LL));
    EXPECT_EQ(second->GetTime().GetMilliseconds(), 1500);
}

// A probe window opened, or given its run again, starts at the time the
// graph's cursor stands at, with its slider there.
TEST_F(ViewWindowsTest, AProbeWindowOpensAtTheGraphsCursorTime)
{
    AddCurrentRun({});
    CGraphView* graph = frame->GetGraphView();
    ASSERT_NE(graph, nullptr);
    for (const long long time : {5000LL, 12000LL}) {
        SCOPED_TRACE(time);
        graph->MoveDataCursor(CMilliseconds(time));
        ASSERT_EQ(graph->GetDataCursorTime().GetMilliseconds(), time);
        options.SetFirstProbeWindowRequest(1);
        view->RefreshSideWindows(TRUE);
        CProbeWindowDlg* window = view->GetProbeWindow(0);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->GetTime().GetMilliseconds(), time);
        EXPECT_EQ(window->GetSliderPosition(),
                  CProbeWindowDlg::SliderPositionOfTime(window->GetRangeStart(), window->GetRangeEnd(), time));
    }
}

// The probe window's player drives the graph: each step, a jump to either
// end, a playback tick and a slider move put the run's cursor and the
// graph's time cursor at the window's time (the cursor on the nearest
// sample).
TEST_F(ViewWindowsTest, ThePlayerMovesTheGraphsTimeCursor)
{
    options.SetFirstProbeWindowRequest(1);
    CVekfile* run = AddCurrentRun({});
    view->RefreshSideWindows(TRUE);
    CProbeWindowDlg* window = view->GetProbeWindow(0);
    ASSERT_NE(window, nullptr);
    CGraphView* graph = frame->GetGraphView();
    ASSERT_NE(graph, nullptr);
    auto control = [window](int id) { return qobject_cast<QToolButton*>(window->GetDlgItem(id)); };
    const long long end = window->GetRangeEnd();
    ASSERT_GT(end, 0);
    struct Step
    {
        const char* what;
        std::function<void()> act;
    };
    const Step steps[] = {
        {"to the end", [&] { control(CProbeWindowDlg::IDC_PROBE_WINDOW_TO_END)->click(); }},
        {"a step back", [&] { control(CProbeWindowDlg::IDC_PROBE_WINDOW_STEP_BACK)->click(); }},
        {"to the start", [&] { control(CProbeWindowDlg::IDC_PROBE_WINDOW_TO_START)->click(); }},
        {"a step on", [&] { control(CProbeWindowDlg::IDC_PROBE_WINDOW_STEP_FORWARD)->click(); }},
        {"a playback tick", [&] { window->OnPlayTimer(); }},
        {"the slider", [&] { window->SetSliderPosition(250); }},
    };
    long long last = -1;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        const long long time = window->GetTime().GetMilliseconds();
        EXPECT_NE(time, last) << "the window's time moved";
        EXPECT_EQ(run->GetCursorTime().GetMilliseconds(), time);
        // The graph's cursor stands on the run's sample nearest the time
        // (one a second).
        EXPECT_NEAR(static_cast<double>(graph->GetDataCursorTime().GetMilliseconds()), static_cast<double>(time),
                    500.0);
        last = time;
    }
}

// A furnace survey's first probe window shows the 3-D view of its probes;
// the second window's contour map takes each mapped probe's reading at the
// window's time.
TEST_F(ViewWindowsTest, SecondPictureModeShowsTheReadingsAtTheTime)
{
    doc.SetProductFamily(kProductFurnace);
    options.SetFirstProbeWindowRequest(1);
    options.SetSecondProbeWindowRequest(1);
    AddCurrentRun({.runType = 1, .positions = true});
    view->RefreshSideWindows(FALSE);
    CProbeWindowDlg* first = view->GetProbeWindow(0);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->GetDisplay(), CProbeWindowDlg::k3DView);
    ASSERT_NE(first->Get3DView(), nullptr);
    EXPECT_EQ(first->Get3DView()->GetScene().size(), 3u);
    CProbeWindowDlg* window = view->GetProbeWindow(1);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->GetDisplay(), CProbeWindowDlg::kSecondPicture);
    frame->GetGraphView()->OnDataCursorMoved(CMilliseconds(5000LL));
    const auto* map = window->findChildren<CProbeMapEditor*>().value(1);
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->m_contourMode, 1);
    // The test runs rise by (probe + 1) * 5 degrees a second from 20.
    EXPECT_EQ(map->GetProbeValues(), (std::vector<double>{45.0, 70.0, 95.0}));
}

// The logger tool bar shows exactly for a run of a multi-logger set while
// the options ask for it; switching a logger hides its run and tells the
// views (hint 9 with 0x200). The probe tool bar lists the run's probes,
// switching one disables it (hint 9 with 0x300), and it hides for a run
// without probes.
TEST_F(ViewWindowsTest, ToolBarsFollowTheRun)
{
    ASSERT_NE(frame->GetLoggerToolbar(), nullptr);
    CLoggerToolBar* loggers = frame->GetLoggerToolBar();
    ASSERT_NE(loggers, nullptr);
    struct Case
    {
        bool multiLogger;
        int option;
        bool shown;
    };
    for (const Case c : {Case{false, 1, false}, Case{false, 0, false}, Case{true, 0, false}, Case{true, 1, true}}) {
        SCOPED_TRACE(::testing::Message() << "multi-logger " << c.multiLogger << ", option " << c.option);
        options.SetShowLoggerToolBar(c.option);
        CVekfile* run = c.multiLogger ? AddCurrentLoggerSet() : AddCurrentRun({});
        if (c.multiLogger)
            run->AddOverlay(MakeRun(2, 20).release());
        view->RefreshLoggerToolBar();
        EXPECT_EQ(!frame->GetLoggerToolbar()->isHidden(), c.shown);
        EXPECT_EQ(loggers->GetRun(), run);
        // The run and its member, not the plain overlay.
        EXPECT_EQ(loggers->GetItemCount(), c.multiLogger ? 2 : 0);
    }
    CVekfile* run = doc.GetVekfile();
    ASSERT_EQ(loggers->GetItemCount(), 2);
    EXPECT_EQ(loggers->GetItemRunIndex(1), 0);
    recorder.Clear();
    loggers->ClickItem(1);
    EXPECT_EQ(run->IsOverlayVisible(0), 0);
    ASSERT_EQ(recorder.hints, std::vector<int>{9});
    EXPECT_EQ(recorder.flags[0], 0x200u);
    // The last logger shown stays.
    loggers->ClickItem(0);
    EXPECT_TRUE(run->IsBaseRunShown());

    CProbeToolBar* probes = frame->GetProbeToolBar();
    ASSERT_NE(probes, nullptr);
    frame->ShowProbeToolbar(TRUE);
    run = AddCurrentRun({.probes = 4});
    run->SetProbeEnabled(2, 0);
    view->RefreshProbeToolBar();
    EXPECT_FALSE(frame->GetProbeToolbar()->isHidden());
    ASSERT_EQ(probes->GetRowCount(), 1);
    ASSERT_EQ(probes->GetRowBank(0)->GetButtonCount(), 4);
    EXPECT_TRUE(probes->IsButtonOn(0, 0));
    EXPECT_FALSE(probes->IsButtonOn(0, 2));
    recorder.Clear();
    probes->ClickButton(0, 1);
    EXPECT_EQ(run->IsProbeEnabled(1), 0);
    ASSERT_EQ(recorder.hints, std::vector<int>{9});
    EXPECT_EQ(recorder.flags[0], 0x300u);

    // A trend analysis leaves the bar without probes but shown.
    doc.AppendEntry("", new CSimpleTrendAnalysis);
    frame->AddRunTab("trend", "", TRUE, FALSE, -1);
    ASSERT_TRUE(doc.SetCurrentEntry(doc.GetEntryCount() - 1));
    view->RefreshProbeToolBar();
    ASSERT_EQ(probes->GetRowCount(), 1);
    EXPECT_EQ(probes->GetRowBank(0)->GetButtonCount(), 0) << "a row of the trend's probes in use: none";
    EXPECT_NE(probes->GetTrendAnalysis(), nullptr);
    EXPECT_FALSE(frame->GetProbeToolbar()->isHidden());
    // A run without probes hides it.
    AddCurrentRun({.probes = 0});
    view->RefreshProbeToolBar();
    EXPECT_TRUE(frame->GetProbeToolbar()->isHidden());
    FlushDeletes();
}

// The logger bar follows the run shown, as the document redraws it when a
// run is opened or its tab chosen: a set's loggers, none for another run.
TEST_F(ViewWindowsTest, TheLoggerBarFollowsTheRunShown)
{
    options.SetShowLoggerToolBar(1);
    CLoggerToolBar* loggers = frame->GetLoggerToolBar();
    ASSERT_NE(loggers, nullptr);
    CVekfile* set = AddCurrentLoggerSet();
    CVekfile* single = AddCurrentRun({});
    struct Step {
        int entry;
        const CVekfile* run;
        int buttons;
    };
    for (const Step& step : {Step{0, set, 2}, Step{1, single, 0}, Step{0, set, 2}}) {
        SCOPED_TRACE(step.entry);
        ASSERT_TRUE(doc.SetCurrentEntry(step.entry));
        doc.UpdateAllViews(kHintRedraw);
        EXPECT_EQ(loggers->GetRun(), step.run);
        EXPECT_EQ(loggers->GetItemCount(), step.buttons);
        EXPECT_EQ(frame->GetLoggerToolbar()->isHidden(), step.buttons == 0);
    }
    FlushDeletes();
}

// Hiding the logger bar through the window's tool-bar menu (right click on
// the tool-bar area) keeps it hidden: it does not come back with the next
// redraw of the run.
TEST_F(ViewWindowsTest, TheLoggerBarHiddenFromTheToolBarMenuStaysHidden)
{
    CFakeAppServices services;
    services.options = &options;
    options.SetShowLoggerToolBar(1);
    ASSERT_NE(frame->GetLoggerToolbar(), nullptr);
    AddCurrentLoggerSet();
    doc.UpdateAllViews(kHintRedraw);
    ASSERT_FALSE(frame->GetLoggerToolbar()->isHidden());
    // The menu's entry is ticked for a bar on screen (the test's window is
    // not shown, so the bar's show event never ticked it).
    QAction* toggle = frame->GetLoggerToolbar()->toggleViewAction();
    toggle->setChecked(true);
    toggle->trigger();
    EXPECT_TRUE(frame->GetLoggerToolbar()->isHidden());
    EXPECT_EQ(options.GetShowLoggerToolBar(), 0);
    doc.UpdateAllViews(kHintRedraw);
    EXPECT_TRUE(frame->GetLoggerToolbar()->isHidden());
    FlushDeletes();
}

// The prediction pane is shown for the prediction entry, and for a run of
// type 11 only in oven and food installations.
TEST_F(ViewWindowsTest, PredictionPaneRules)
{
    // An oven installation's view has its pane from its creation on.
    EXPECT_FALSE(view->ShouldShowPredictionPane());
    EXPECT_NE(view->GetPredictionPane(), nullptr);
    view->CreatePredictionPane();
    ASSERT_NE(view->GetPredictionPane(), nullptr);
    EXPECT_FALSE(view->GetPredictionPane()->isVisible());
    // No run: nothing to show.
    EXPECT_FALSE(view->ShouldShowPredictionPane());

    struct Case
    {
        int kind;
        int runType;
        bool shown;
    };
    const Case cases[] = {{kProductOven, 11, true},   {kProductFood, 11, true}, {kProductReflow, 11, false},
                          {kProductKiln, 11, false},  {kProductOven, 0, false}, {kProductFood, 7, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.kind << ", run type " << c.runType);
        doc.SetProductFamily(c.kind);
        AddCurrentRun({.runType = c.runType});
        EXPECT_EQ(view->ShouldShowPredictionPane(), c.shown);
    }

    // The prediction entry as current item shows it, whatever the kind; its
    // content is the predictor's predictions.
    doc.SetProductFamily(kProductReflow);
    CVekfile* result = MakeRun(2, 20).release();
    auto* predictor = new FakePredictor(result, 2);
    AddCurrentEntry(predictor);
    EXPECT_TRUE(view->ShouldShowPredictionPane());
    CPredictionSelectDlg* pane = view->GetPredictionPane();
    view->ClearPredictionPaneContent();
    EXPECT_FALSE(view->PredictionPaneHasContent());
    view->SetPredictionPaneContent();
    EXPECT_TRUE(view->PredictionPaneHasContent());
    EXPECT_EQ(pane->GetPredictor(), predictor);
    EXPECT_EQ(pane->GetRun(), result);
    EXPECT_EQ(pane->GetListCount(), 2);
    view->ShowPredictionPane(QRect(0, 0, view->GetPredictionPaneWidth(), 100));
    EXPECT_EQ(view->GetPredictionPaneWidth(), pane->GetWidth());
    EXPECT_GT(pane->GetWidth(), 0);
    EXPECT_EQ(pane->geometry(), QRect(0, 0, pane->GetWidth(), 100));
    view->HidePredictionPane();
    EXPECT_FALSE(view->IsPredictionPaneVisible());
    EXPECT_FALSE(view->PredictionPaneHasContent());
    EXPECT_EQ(pane->GetListCount(), 0);

    // A run entry after it: not shown any more.
    AddCurrentRun({});
    EXPECT_FALSE(view->ShouldShowPredictionPane());
    // Made again, the pane starts empty.
    view->CreatePredictionPane();
    EXPECT_NE(view->GetPredictionPane(), nullptr);
    EXPECT_FALSE(view->PredictionPaneHasContent());
}

// The scanner-data window follows its option: made and shown on the
// document's matrix, drawn in the graph settings' palette range, and gone
// (with the option cleared) when the option is off.
TEST_F(ViewWindowsTest, ScannerDataWindowFollowsItsOption)
{
    view->UpdateScannerDataWindow();
    EXPECT_EQ(view->GetScannerDataWindow(), nullptr);

    doc.GetScannerData().Assign({{0, 1000, 5000}, {2500, 0, 0}});
    options.GetGraphOptions().PaletteBottomValue3D = 50.7;
    options.GetGraphOptions().PaletteTopValue3D = 300.2;
    options.SetShowScannerImportWindow(1);
    view->UpdateScannerDataWindow();
    CScannerDataDlg* window = view->GetScannerDataWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->GetScannerData(), &doc.GetScannerData());
    // The range in whole degrees; the picture one pixel per cell, in tenths.
    EXPECT_EQ(window->GetRangeLow(), 50.0);
    EXPECT_EQ(window->GetRangeHigh(), 300.0);
    const QImage& image = window->GetImageWindow()->GetBitmap();
    ASSERT_EQ(image.size(), QSize(3, 2));
    EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFFu, 0x000000u);
    EXPECT_EQ(image.pixel(2, 0) & 0xFFFFFFu, 0xFFFFFFu);

    // Closing asks the document, which switches the window off.
    window->OnCancel();
    QCoreApplication::processEvents();
    EXPECT_EQ(options.GetShowScannerImportWindow(), 0);
    options.SetShowScannerImportWindow(1);
    view->UpdateScannerDataWindow();
    window = view->GetScannerDataWindow();
    ASSERT_NE(window, nullptr);

    // A second update keeps the window.
    view->UpdateScannerDataWindow();
    EXPECT_EQ(view->GetScannerDataWindow(), window);
    options.SetShowScannerImportWindow(0);
    view->UpdateScannerDataWindow();
    EXPECT_EQ(view->GetScannerDataWindow(), nullptr);
    EXPECT_EQ(options.GetShowScannerImportWindow(), 0);
}

// A click on a tool bar's button as the mouse makes it; a double click is
// two, the second through the double-click event.
void MouseClick(QWidget* button, bool twice)
{
    const QPoint at(20, 10);
    QMouseEvent press(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(button, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(button, &release);
    if (twice) {
        QMouseEvent again(QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(button, &again);
        QApplication::sendEvent(button, &release);
    }
    QApplication::processEvents();
}

// The logger and probe tool bars' clicks mark the run changed only while it
// shows other than it showed unchanged: a double click on a logger's or a
// probe's button, or a logger hidden and shown again, leaves it unchanged,
// with nothing to save; a logger left hidden marks it; a run changed
// otherwise meanwhile stays changed whatever the bars show.
TEST_F(ViewWindowsTest, AToolBarClickThatChangesNothingLeavesTheRunUnchanged)
{
    options.SetShowLoggerToolBar(1);
    frame->ShowProbeToolbar(TRUE);
    CVekfile* run = AddCurrentLoggerSet();
    view->RefreshLoggerToolBar();
    view->RefreshProbeToolBar();
    CLoggerToolBar* loggers = frame->GetLoggerToolBar();
    CProbeToolBar* probes = frame->GetProbeToolBar();
    ASSERT_EQ(loggers->GetItemCount(), 2);
    ASSERT_NE(probes->GetButton(0, 1), nullptr);
    const int index = doc.GetCurrentIndex();
    ASSERT_FALSE(doc.IsEntryModified(index));
    const auto logger = [&](int item, bool twice) { MouseClick(loggers->GetItemButton(item), twice); };
    const auto probe = [&](bool twice) {
        probes->ClickButton(0, 1);
        if (twice)
            probes->ClickButton(0, 1);
    };
    const struct
    {
        const char* name;
        std::function<void()> clicks;
        bool editedBefore;
        bool modified;
        int overlayShown;
    } cases[] = {
        {"a double click on a logger", [&] { logger(1, true); }, false, false, 1},
        {"a logger hidden and shown again", [&] { logger(1, false); logger(1, false); }, false, false, 1},
        {"the run's own logger hidden and shown again", [&] { logger(0, false); logger(0, false); }, false, false, 1},
        {"a probe switched off and on again", [&] { probe(true); }, false, false, 1},
        {"a logger left hidden", [&] { logger(1, false); }, false, true, 0},
        {"a logger hidden and shown on an edited run", [&] { logger(1, false); logger(1, false); }, true, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        run->SetOverlayVisible(0, 1);
        run->m_bShowBaseRun = 1;
        for (int p = 0; p < run->GetProbeCount(); ++p)
            run->SetProbeEnabled(p, 1);
        doc.UpdateEntryTitle(c.editedBefore ? TRUE : FALSE, index);
        view->RefreshLoggerToolBar();
        view->RefreshProbeToolBar();
        c.clicks();
        EXPECT_EQ(doc.IsEntryModified(index), c.modified);
        EXPECT_EQ(run->IsOverlayVisible(0), c.overlayShown);
        EXPECT_TRUE(run->IsBaseRunShown());
    }
}

}  // namespace kalvix_view_windows_test

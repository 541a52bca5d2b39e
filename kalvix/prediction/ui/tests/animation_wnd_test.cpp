#include "kalvix/controls/ui/buttons/enhanced_button.h"
#include "kalvix/controls/ui/tests/control_test_helpers.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/options/global_debug_options.h"
#include "kalvix/testing/test_case_folder.h"
#include "kalvix/graph/ui/editors/g_oven_editor.h"
#include "kalvix/graph/ui/editors/large_animation_wnd.h"
#include "kalvix/graph/ui/tests/oven_run_fixture.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/prediction/oven/sample_oven.h"
#include "kalvix/prediction/predictor/predictor.h"
#include "kalvix/prediction/tests/oven_fixture.h"
#include "kalvix/prediction/ui/animation_board_view.h"
#include "kalvix/prediction/ui/animation_wnd.h"
#include "kalvix/prediction/ui/g_noded_pcb_window.h"
#include "platform/ui/dialog.h"
#include "platform/ui/modal_loop.h"
#include "platform/ui/tests/test_app.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSlider>

#include "kalvix/model/probes/probe_result.h"

#include <gtest/gtest.h>

#include <QColor>

#include <algorithm>
#include <fstream>
#include <memory>
#include <set>

namespace animation_wnd_test {

class AnimationWndTest : public ::testing::Test
{
protected:
    void SetUp() override { kalvix::ui::test::App(); }
};

TEST_F(AnimationWndTest, BoardViewReadsBlockTemperaturesFromTheTable)
{
    CPredictor predictor;
    predictor.SetStartTemperature(CDegreesC(21.5, kUnitCelsius));
    C2DArray<CDegreesC> table;
    QWidget parent;
    CAnimationBoardView view(&parent, &predictor, &table);
    ASSERT_NE(view.GetWindow(), nullptr);
    EXPECT_EQ(view.GetWidget()->parent(), &parent);
    EXPECT_EQ(view.GetWidget()->objectName(), QStringLiteral("LargePCBWindowOpenIdf"));

    // Without a board map nothing is computed: the table stays as it was.
    table.SetSize(2, 3);
    table.GetAt(1, 2)->SetValue(180.0, kUnitCelsius);
    view.ShowTimeIndex(7);
    EXPECT_EQ(view.GetWindow()->GetTimeIndex(), 7);
    EXPECT_EQ(table.GetAt(1, 2)->GetCelsius(), 180.0);

    double value = -1;
    EXPECT_EQ(view.GetPcbNodeValue(CGNodedPcbWindow::kValueRequest, 2, 1, &value), 2);
    EXPECT_EQ(value, 180.0);
    // A block the table does not hold: answered, no value.
    value = -1;
    EXPECT_EQ(view.GetPcbNodeValue(CGNodedPcbWindow::kValueRequest, 3, 1, &value), 2);
    EXPECT_EQ(value, -1);
    EXPECT_EQ(view.GetPcbNodeValue(1, 2, 1, &value), 0);
    EXPECT_EQ(value, -1);

    CAnimationBoardView withoutTable(&parent, &predictor, nullptr);
    EXPECT_EQ(withoutTable.GetPcbNodeValue(CGNodedPcbWindow::kValueRequest, 0, 0, &value), 2);
    EXPECT_EQ(value, -1);
}

TEST_F(AnimationWndTest, EnlargeStopsTheSmallAnimationAndHandsOverTheBoardView)
{
    CPredictor predictor;
    CVekfile run;
    auto* probe = new CProbeResult(0);
    const std::vector<double> values(101, 25.0);
    probe->AppendRawValues(values.data(), static_cast<int>(values.size()), 0);
    run.AddProbeResult(probe);
    QWidget parent;
    CAnimationWnd wnd(&predictor, &run);
    ASSERT_TRUE(wnd.Create(&parent));
    EXPECT_TRUE(wnd.HasCommandHandler(CAnimationWnd::kEnlargeCommand));
    wnd.StartAnimation();
    EXPECT_TRUE(wnd.IsAnimating());
    EXPECT_EQ(wnd.GetPlayback().GetStepSamples(), 2);
    // The window's button opens the large view modally, over the stopped
    // small animation.
    auto* button = qobject_cast<QPushButton*>(kalvix::ui::FindControl(&wnd, CAnimationWnd::kEnlargeCommand));
    ASSERT_NE(button, nullptr);
    int shown = 0;
    {
        kalvix::ui::CScopedModalLoopHandler modal([&](QDialog& dialog) {
            ++shown;
            EXPECT_NE(qobject_cast<CLargeAnimationWnd*>(&dialog), nullptr);
            EXPECT_EQ(dialog.parentWidget(), &wnd);
            EXPECT_FALSE(wnd.IsAnimating());
            return IDCANCEL;
        });
        button->click();
    }
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(wnd.IsAnimating());
    std::unique_ptr<CLargeAnimationWnd> large = wnd.CreateLargeWindow();
    ASSERT_TRUE(large);
    EXPECT_EQ(large->parentWidget(), &wnd);
    CStringTable::Instance().Set(1123, "Play");
    large->EnsureInitialised();
    auto* board = large->findChild<CGNodedPcbWindow*>(QStringLiteral("LargePCBWindowOpenIdf"));
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->GetTimeIndex(), 0);
    // A large view, with its playback buttons to be seen: a button whose
    // picture is missing says what it does.
    EXPECT_GE(large->width(), 640);
    EXPECT_GE(large->height(), 420);
    for (int id : {2863, 2864, 2865, 2866, 2867, 2966, 2967}) {
        const QWidget* control = large->GetDlgItem(id);
        ASSERT_NE(control, nullptr) << id;
        EXPECT_GT(control->minimumWidth(), 10) << id;
        EXPECT_GT(control->minimumHeight(), 10) << id;
    }
    auto* play = qobject_cast<CEnhancedButton*>(large->GetDlgItem(CLargeAnimationWnd::kPlay));
    ASSERT_NE(play, nullptr);
    if (play->GetBitmap() == nullptr) {
        EXPECT_EQ(play->GetCaption(), CString("Play"));
    }
}

// The small window shows the board map and steps it with the playback;
// every sample shown is told to the owner, whose time line follows the
// predicted run's time of that sample.
TEST_F(AnimationWndTest, BoardMapStepsAndTheOwnerHearsEachSample)
{
    CPredictor predictor;
    CVekfile run;
    auto* probe = new CProbeResult(0);
    const std::vector<double> values(101, 25.0);
    probe->AppendRawValues(values.data(), static_cast<int>(values.size()), 0);
    run.AddProbeResult(probe);
    QWidget parent;
    CAnimationWnd wnd(&predictor, &run);
    int told = 0;
    wnd.SetSampleShownHandler([&told] { ++told; });
    ASSERT_TRUE(wnd.Create(&parent));
    ASSERT_NE(wnd.GetBoardView(), nullptr);
    auto* board = wnd.findChild<CGNodedPcbWindow*>();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->parentWidget(), &wnd);

    wnd.StartAnimation();
    EXPECT_EQ(told, 1) << "the first sample is shown at the start";
    wnd.OnPause();
    wnd.OnStepForward();
    wnd.OnStepForward();
    EXPECT_EQ(told, 3);
    const int sample = wnd.GetPlayback().GetSampleIndex();
    EXPECT_EQ(sample, 4);
    EXPECT_EQ(board->GetTimeIndex(), sample);
    EXPECT_EQ(wnd.GetCurrentTime().GetMilliseconds(), 0) << "a run without a line speed has no time on the oven";
    int index = -1;
    EXPECT_EQ(wnd.GetVirtualProbe(index), &run);
    EXPECT_EQ(index, 0);

    wnd.OnEnd();
    EXPECT_EQ(board->GetTimeIndex(), 99);
    EXPECT_EQ(told, 4);
    wnd.OnStepForward();
    EXPECT_EQ(board->GetTimeIndex(), 100) << "the last step stops at the last sample";
    EXPECT_EQ(told, 5);
}

// On a screen smaller than the developer's least animation-window size in
// both directions the board gets half its height; a screen as large as
// either side keeps the full layout. (The offscreen screen is 800 x 600.)
TEST_F(AnimationWndTest, ASmallScreenGetsTheCompactLayout)
{
    struct Case
    {
        const char* name;
        const char* keys;   // the "DEBUG" section's least size, none for the defaults
        bool compact;
    };
    const Case cases[] = {
        {"defaults 940 x 680", "", true},
        {"narrower only", "MinimumWidthAnimationWindow=700\nMinimumHeightAnimationWindow=700\n", false},
        {"lower only", "MinimumWidthAnimationWindow=900\nMinimumHeightAnimationWindow=500\n", false},
        {"larger screen", "MinimumWidthAnimationWindow=640\nMinimumHeightAnimationWindow=480\n", false},
        {"smaller both ways", "MinimumWidthAnimationWindow=1200\nMinimumHeightAnimationWindow=900\n", true},
    };
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    ASSERT_EQ(screen, QSize(800, 600));
    kalvix::testing::TestCaseFolder folder("kalvix-animation");
    CPredictor predictor;
    CVekfile run;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(folder.Path("Debug.ini"), std::ios::trunc) << "[DEBUG]\n" << c.keys;
        CGlobalDebugOptions debug;
        debug.SetIniFile(folder.Path("Debug.ini"));
        debug.Load();
        CFakeAppServices services;
        services.debugOptions = &debug;
        QWidget parent;
        CAnimationWnd wnd(&predictor, &run);
        ASSERT_TRUE(wnd.Create(&parent));
        EXPECT_EQ(wnd.IsCompact(), c.compact);
        QWidget* board = wnd.GetBoardView()->GetWidget();
        if (c.compact)
            EXPECT_EQ(board->maximumHeight(), std::max(1, board->sizeHint().height() / 2));
        else
            EXPECT_EQ(board->maximumHeight(), QWIDGETSIZE_MAX);
    }
}

// The user drives the small window's playback with its buttons and the
// slider: each press moves the shown sample and starts or stops the timer
// the way its picture says.
TEST_F(AnimationWndTest, TheTransportButtonsAndTheSliderMoveThePlayback)
{
    CPredictor predictor;
    // 101 samples through an oven of 2000 mm: two samples and 40 mm a frame.
    oven_run_fixture::COvenRun oven{{{1000, "A", 1, 0, 0}, {1000, "B", 1, 0, 0}}, 101};
    oven.oven->SetLength(CMillimeters(2000, kLengthMillimeters));
    CVekfile& run = oven.run;
    QWidget parent;
    parent.resize(900, 700);
    CAnimationWnd wnd(&predictor, &run);
    ASSERT_TRUE(wnd.Create(&parent));
    wnd.resize(parent.size());
    parent.show();
    ASSERT_TRUE(wnd.IsAnimating()) << "showing the window starts it";
    auto* board = wnd.findChild<CGNodedPcbWindow*>();
    ASSERT_NE(board, nullptr);
    auto* slider = qobject_cast<QSlider*>(kalvix::ui::FindControl(&wnd, CLargeAnimationWnd::kSlider));
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->maximum(), 100);
    // The oven the board travels through, drawn below it with its marker.
    auto* ovenChart = kalvix::ui::FindControl(&wnd, CAnimationWnd::kOvenChart);
    ASSERT_NE(ovenChart, nullptr);
    EXPECT_FALSE(ovenChart->size().isEmpty());
    ASSERT_NE(wnd.GetOvenEditor(), nullptr);
    EXPECT_EQ(wnd.GetOvenEditor()->GetName(), "PhysicalOvenEditor");
    EXPECT_TRUE(wnd.GetOvenEditor()->GetShowMarker());

    struct SStep { const char* action; int control; int slideTo; int sample; int slider; bool animating; double markerMm; };
    const SStep steps[] = {
        {"pause", CLargeAnimationWnd::kPause, -1, 0, 0, false, 0},
        {"step forward", CLargeAnimationWnd::kStepForward, -1, 2, 2, false, 40},
        {"step forward again", CLargeAnimationWnd::kStepForward, -1, 4, 4, false, 80},
        {"step back", CLargeAnimationWnd::kStepBack, -1, 2, 2, false, 40},
        {"end", CLargeAnimationWnd::kEnd, -1, 99, 100, false, 2000},
        {"rewind", CLargeAnimationWnd::kRewind, -1, 0, 0, false, 0},
        {"slider let go at 40", CLargeAnimationWnd::kSlider, 40, 40, 40, false, 800},
        {"play", CLargeAnimationWnd::kPlay, -1, 40, 40, true, 800},
        {"close", CLargeAnimationWnd::kClose, -1, 40, 40, false, 800},
    };
    for (const SStep& step : steps) {
        SCOPED_TRACE(step.action);
        if (step.slideTo >= 0) {
            slider->setSliderDown(true);
            slider->setValue(step.slideTo);
            slider->setSliderDown(false);
        } else {
            auto* button = qobject_cast<CEnhancedButton*>(kalvix::ui::FindControl(&wnd, step.control));
            ASSERT_NE(button, nullptr);
            ASSERT_FALSE(button->size().isEmpty());
            kalvix::controls::test::Click(button, button->rect().center());
        }
        EXPECT_EQ(wnd.GetPlayback().GetSampleIndex(), step.sample);
        EXPECT_EQ(board->GetTimeIndex(), step.sample);
        EXPECT_EQ(slider->value(), step.slider);
        EXPECT_EQ(wnd.IsAnimating(), step.animating);
        CMillimeters marker;
        ASSERT_TRUE(wnd.GetOvenEditor()->GetMarkerPosition(marker));
        EXPECT_DOUBLE_EQ(marker.GetMillimeters(), step.markerMm);
        // The graph's cursor: the marker's distance at 1 mm/ms.
        EXPECT_EQ(wnd.GetCurrentTime().GetMilliseconds(), static_cast<long long>(step.markerMm));
    }
}

// F1 in the window and its help command both open the window's help topic.
TEST_F(AnimationWndTest, HelpOpensTheWindowsTopic)
{
    CFakeAppServices services;
    CPredictor predictor;
    CVekfile run;
    QWidget parent;
    CAnimationWnd wnd(&predictor, &run);
    ASSERT_TRUE(wnd.Create(&parent));
    QShortcut* f1 = nullptr;
    for (QShortcut* key : wnd.findChildren<QShortcut*>())
        if (key->key() == QKeySequence(QKeySequence::HelpContents))
            f1 = key;
    ASSERT_NE(f1, nullptr);
    emit f1->activated();
    wnd.OnCmdMsg(CAnimationWnd::kHelpCommand, nullptr);
    EXPECT_EQ(services.helpTopics, (std::vector<UINT>{CAnimationWnd::kWindowId, CAnimationWnd::kWindowId}));
}

TEST_F(AnimationWndTest, APredictedRunTooShortDoesNotPlay)
{
    CPredictor predictor;
    for (int samples : {0, 1}) {
        CVekfile run;
        if (samples > 0) {
            auto* probe = new CProbeResult(0);
            probe->AppendValue(25.0);
            run.AddProbeResult(probe);
        }
        CAnimationWnd wnd(&predictor, &run);
        wnd.StartAnimation();
        EXPECT_FALSE(wnd.IsAnimating()) << samples;
        wnd.OnPlay();
        wnd.OnEnd();
        wnd.OnStepForward();
        EXPECT_FALSE(wnd.IsAnimating()) << samples;
        EXPECT_EQ(wnd.GetPlayback().GetSampleIndex(), 0) << samples;
        EXPECT_EQ(wnd.GetPlayback().GetSliderPosition(), 0) << samples;
    }
}

// A prediction made as the program makes it holds only its probes' run: the
// large view's board is coloured from the board map, made for the predicted
// recipe when the view opens, and its colours follow the steps.
TEST_F(AnimationWndTest, TheLargeViewColoursTheBoardByThePredictedTemperatures)
{
    int code = 0;
    std::unique_ptr<CCharacterizedOven> oven(sample_oven::CreateSampleCharacterizedOven(&code));
    ASSERT_TRUE(oven) << code;
    ASSERT_TRUE(oven->BuildMetaZones());
    CNodedPcb* board =
        oven_fixture::ImportSampleBoard(KALVIX_SOURCE_DIR "/kalvix/prediction/tests/data/idf/sample_board.emn", 3);
    ASSERT_TRUE(board);
    CPredictor predictor;
    predictor.SetOven(oven.get());
    predictor.SetOwnsOven(0);
    predictor.SetProduct(board);
    predictor.SetLineSpeed(sample_oven::kLineSpeed);
    predictor.AddRecipe(sample_oven::CreateSampleRecipe(), FALSE);
    CVekfile* run = predictor.PredictRecipe(0);
    ASSERT_TRUE(run);
    ASSERT_EQ(predictor.GetBoardMapRun(), nullptr);

    QWidget parent;
    CAnimationWnd wnd(&predictor, run);
    ASSERT_TRUE(wnd.Create(&parent));
    std::unique_ptr<CLargeAnimationWnd> large = wnd.CreateLargeWindow();
    large->EnsureInitialised();
    EXPECT_EQ(predictor.GetPredictedRun(), run) << "the run the windows play is kept";
    ASSERT_NE(predictor.GetBoardMapRun(), nullptr);
    auto* window = large->findChild<CGNodedPcbWindow*>(QStringLiteral("LargePCBWindowOpenIdf"));
    ASSERT_NE(window, nullptr);
    int columns = 0, rows = 0;
    window->GetCellGrid(columns, rows);
    ASSERT_GT(columns * rows, 1);
    auto colours = [&] {
        std::vector<COLORREF> all;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                COLORREF colour = 0;
                if (window->GetCellColour(c, r, colour))
                    all.push_back(colour);
            }
        return all;
    };
    large->OnRewind();
    const std::vector<COLORREF> atStart = colours();
    ASSERT_EQ(atStart.size(), static_cast<size_t>(columns * rows));
    // Half way through the oven the board is being heated: the blocks differ
    // from each other and from the cold board at the start.
    const int steps = large->GetLastIndex() / std::max(1, large->GetStep()) / 2;
    for (int i = 0; i < steps; ++i)
        large->OnStepForward();
    ASSERT_GT(window->GetTimeIndex(), 0);
    const std::vector<COLORREF> halfWay = colours();
    EXPECT_NE(halfWay, atStart);
    EXPECT_GT(std::set<COLORREF>(halfWay.begin(), halfWay.end()).size(), 1u) << "one flat colour";
}

// A click on the small window's board picks the node under it: a node the
// predicted run has a trace for becomes the graph's trace and the views are
// told; a click elsewhere, or on a node without a trace, changes nothing.
TEST_F(AnimationWndTest, AClickedNodeBecomesTheTraceTheGraphFollows)
{
    int code = 0;
    std::unique_ptr<CCharacterizedOven> oven(sample_oven::CreateSampleCharacterizedOven(&code));
    ASSERT_TRUE(oven) << code;
    ASSERT_TRUE(oven->BuildMetaZones());
    CNodedPcb* board =
        oven_fixture::ImportSampleBoard(KALVIX_SOURCE_DIR "/kalvix/prediction/tests/data/idf/sample_board.emn", 3);
    ASSERT_TRUE(board);
    CPredictor predictor;
    predictor.SetOven(oven.get());
    predictor.SetOwnsOven(0);
    predictor.SetProduct(board);
    predictor.SetLineSpeed(sample_oven::kLineSpeed);
    predictor.AddRecipe(sample_oven::CreateSampleRecipe(), FALSE);
    CVekfile* run = predictor.PredictRecipe(0);
    ASSERT_TRUE(run);
    const int traces = run->GetProbeCount(true);
    ASSERT_GT(traces, 1);
    int rows = 0, columns = 0;
    board->GetGridSize(rows, columns);
    ASSERT_GT(columns, 1);

    QWidget parent;
    CAnimationWnd wnd(&predictor, run);
    int told = 0;
    wnd.SetNodeSelectedHandler([&told] { ++told; });
    ASSERT_TRUE(wnd.Create(&parent));
    int index = -1;
    EXPECT_EQ(wnd.GetVirtualProbe(index), run);
    EXPECT_EQ(index, 0) << "the first node at the start";
    struct Case
    {
        int x, y;
        int selected;
        int told;
    };
    const int lastTrace = traces - 1;
    for (const Case& c : {Case{1, 0, 1, 1}, Case{1, 0, 1, 1}, Case{-1, 0, 1, 1}, Case{columns, 0, 1, 1},
                          Case{lastTrace % columns, lastTrace / columns, lastTrace, 2},
                          Case{0, rows - 1, rows * columns - columns < traces ? rows * columns - columns : lastTrace, 2}}) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        wnd.OnNodeClicked(c.x, c.y);
        EXPECT_EQ(wnd.GetSelectedNode(), c.selected);
        EXPECT_EQ(told, c.told);
    }
    EXPECT_EQ(wnd.GetVirtualProbe(index), run);
    EXPECT_EQ(index, lastTrace);

    // A probe of the board picked by the click: the graph follows that
    // probe of the measured run; the next click that picks none goes back
    // to the node's trace, and a pick let go (or another window's) forgets
    // the probe.
    if (predictor.GetSourceRun() == nullptr)
        predictor.SetSourceRun(run);
    const CVekfile* measured = predictor.GetSourceRun();
    ASSERT_NE(measured, nullptr);
    struct SPick
    {
        int probe;          // -1: no pick before the click
        bool picked;
        const CVekfile* followed;
        int index;
        int told;
    };
    for (const SPick& p : {SPick{2, true, measured, 2, 3}, SPick{-1, false, run, 1, 4}, SPick{2, true, measured, 2, 5},
                           SPick{2, false, run, 1, 6}}) {
        SCOPED_TRACE(std::to_string(p.probe) + (p.picked ? " picked" : ""));
        if (p.probe >= 0)
            wnd.OnProbePicked(p.probe, p.picked);
        wnd.OnNodeClicked(1, 0);
        EXPECT_EQ(wnd.GetVirtualProbe(index), p.followed);
        EXPECT_EQ(index, p.index);
        EXPECT_EQ(told, p.told);
    }
    // Hidden and shown again, the window follows the first node.
    parent.show();
    ASSERT_TRUE(wnd.isVisible());
    wnd.hide();
    wnd.show();
    EXPECT_EQ(wnd.GetVirtualProbe(index), run);
    EXPECT_EQ(index, 0);
}

} // namespace animation_wnd_test

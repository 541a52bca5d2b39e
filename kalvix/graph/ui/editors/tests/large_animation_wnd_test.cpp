/*
 * Steps a window that animates a recorded run through its samples and checks position, frame,
 * slider and the sample shown. The tests call OnTimer themselves, so playback advances without
 * waiting for real time. Position counts samples and frame counts steps, and both can run past the
 * end while the slider and the shown values stay within it. EnsureInitialised comes first in these
 * tests, and it already starts playback when the run has enough samples.
 */
#include "kalvix/controls/ui/buttons/enhanced_button.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/graph/ui/editors/g_oven_editor.h"
#include "kalvix/graph/ui/editors/large_animation_wnd.h"
#include "kalvix/graph/ui/tests/oven_run_fixture.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <vector>

namespace large_animation_wnd_test {

using oven_run_fixture::COvenRun;

// A board view that records the time indexes it was shown.
struct CRecordingBoard : IAnimationBoardView
{
    QWidget widget;
    // Borrowed from the test, which declares the vector before the window so that it outlives the
    // board.
    std::vector<int>* shown;
    explicit CRecordingBoard(std::vector<int>* log) : shown(log) {}
    QWidget* GetWidget() override { return &widget; }
    void ShowTimeIndex(int index) override { shown->push_back(index); }
};

class LargeAnimationWndTest : public ::testing::Test
{
protected:
    void SetUp() override { kalvix::ui::test::App(); }
};

TEST_F(LargeAnimationWndTest, ThousandAndOneSamplesPlayFiftyFramesAndStopAtTheEnd)
{
    // 1001 samples have the indexes 0 to 1000. Fifty frames over 1000 give a step of 20.
    COvenRun run{{{1000, "A", 1, 0, 0}, {1000, "B", 1, 0, 0}}, 1001};
    run.oven->SetLength(CMillimeters(2000, kLengthMillimeters));
    std::vector<int> shown;
    CLargeAnimationWnd wnd(nullptr, &run.run, [&shown](QWidget*) { return std::make_unique<CRecordingBoard>(&shown); });
    wnd.EnsureInitialised();
    EXPECT_EQ(wnd.GetLastIndex(), 1000);
    EXPECT_EQ(wnd.GetStep(), 20);
    EXPECT_EQ(wnd.GetFrameCount(), 50);
    EXPECT_TRUE(wnd.IsPlaying());
    // The bound of 60 ends the loop even if playback never stopped by itself; 51 ticks are enough.
    for (int i = 0; i < 60 && wnd.IsPlaying(); ++i)
        wnd.OnTimer();
    EXPECT_FALSE(wnd.IsPlaying());
    // The tick after the last sample still adds a step, 1000 + 20 = 1020 and frame 51, and
    // playback stops there. The slider and the shown values are held at sample 1000 and frame 50.
    EXPECT_EQ(wnd.GetPosition(), 1020);
    EXPECT_EQ(wnd.GetFrame(), 51);
    EXPECT_EQ(wnd.GetSliderPosition(), 1000);
    EXPECT_EQ(wnd.GetShownPosition(), 1000);
    EXPECT_EQ(wnd.GetShownFrame(), 50);
    EXPECT_EQ(shown.back(), 1000);
    CMillimeters marker;
    ASSERT_TRUE(wnd.GetOvenEditor()->GetMarkerPosition(marker));
    // At the last sample the marker has travelled the whole oven length of 2000 mm set above.
    EXPECT_DOUBLE_EQ(marker.GetMillimeters(), 2000);
    // To the end, then a frame back.
    wnd.OnEnd();
    // The end command puts the position one before the last index, 1000 - 1 = 999, though the
    // slider shows 1000. A step back then gives 999 - 20 = 979.
    EXPECT_EQ(wnd.GetPosition(), 999);
    EXPECT_EQ(wnd.GetFrame(), 50);
    EXPECT_EQ(wnd.GetSliderPosition(), 1000);
    wnd.OnStepBack();
    EXPECT_EQ(wnd.GetPosition(), 979);
    EXPECT_EQ(wnd.GetFrame(), 49);
    // Past the end forward clamps.
    wnd.OnEnd();
    wnd.OnStepForward();
    // 999 + 20 would be 1019. A step by hand is cut to the last index, unlike the timer's tick.
    EXPECT_EQ(wnd.GetPosition(), 1000);
    EXPECT_EQ(wnd.GetFrame(), 50);
}

TEST_F(LargeAnimationWndTest, ThirtySamplesStepOneAndFrameOneBackGoesToZero)
{
    COvenRun run{{{1000, "A", 1, 0, 0}}, 30};
    CLargeAnimationWnd wnd(nullptr, &run.run);
    wnd.EnsureInitialised();
    // The last index 29 is below fifty, so the step is 1 and there are 29 frames.
    EXPECT_EQ(wnd.GetStep(), 1);
    EXPECT_EQ(wnd.GetFrameCount(), 29);
    // Pausing stops playback, but a tick called by hand still moves one frame on, which gives the
    // step back a frame to undo.
    wnd.OnPause();
    wnd.OnTimer();
    EXPECT_EQ(wnd.GetFrame(), 1);
    wnd.OnStepBack();
    EXPECT_EQ(wnd.GetPosition(), 0);
    EXPECT_EQ(wnd.GetFrame(), 0);
    wnd.SetSliderPosition(12);
    // The release makes the slider's place the current one. With a step of 1, sample 12 is frame
    // 12.
    wnd.OnSliderReleased();
    EXPECT_EQ(wnd.GetFrame(), 12);
}

TEST_F(LargeAnimationWndTest, WithoutAFirstProbeNothingPlays)
{
    CVekfile run;
    CLargeAnimationWnd wnd(nullptr, &run);
    wnd.EnsureInitialised();
    EXPECT_FALSE(wnd.IsPlaying());
    wnd.OnPlay();
    EXPECT_FALSE(wnd.IsPlaying());
    // One sample: the end and the slider never address a sample before it.
    COvenRun single{{{1000, "A", 1, 0, 0}}, 1};
    CLargeAnimationWnd one(nullptr, &single.run);
    one.EnsureInitialised();
    EXPECT_FALSE(one.IsPlaying());
    // The last index is 0 here, so one before the last would be -1. The position has to stay at 0.
    one.OnEnd();
    one.OnStepForward();
    one.OnSliderReleased();
    EXPECT_EQ(one.GetPosition(), 0);
    EXPECT_EQ(one.GetShownPosition(), 0);
    EXPECT_EQ(one.GetSliderPosition(), 0);
}

TEST_F(LargeAnimationWndTest, BitmapButtonsRunTheCommandTheyCarry)
{
    // 101 samples end at index 100, so the step is 100 / 50 = 2. Two steps forward reach 4, and
    // the end command reaches 99.
    COvenRun run{{{1000, "A", 1, 0, 0}}, 101};
    CLargeAnimationWnd wnd(nullptr, &run.run);
    wnd.EnsureInitialised();
    const struct
    {
        int id;
        UINT tooltip;
    } buttons[] = {{CLargeAnimationWnd::kClose, 1121},    {CLargeAnimationWnd::kRewind, 1124},
                   {CLargeAnimationWnd::kPause, 1122},    {CLargeAnimationWnd::kPlay, 1123},
                   {CLargeAnimationWnd::kEnd, 1127},      {CLargeAnimationWnd::kStepBack, 1125},
                   {CLargeAnimationWnd::kStepForward, 1126}};
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.id);
        auto* button = wnd.GetDlgItemAs<CEnhancedButton>(b.id);
        ASSERT_NE(button, nullptr);
        // In bitmap mode with its picture; without one it says what it does.
        EXPECT_EQ(button->GetBitmapMode(), button->GetBitmap() != nullptr ? 1 : 0);
        if (button->GetBitmap() == nullptr) {
            EXPECT_EQ(button->GetCaption(), CLargeAnimationWnd::GetToolTipText(b.id));
        }
        // The user data pointer carries the command number itself and points at nothing, hence the
        // cast back to an integer.
        EXPECT_EQ(reinterpret_cast<intptr_t>(button->GetUserData()), b.id);
        EXPECT_EQ(CLargeAnimationWnd::GetToolTipText(b.id), CString(LoadStringText(b.tooltip).c_str()));
        EXPECT_EQ(button->GetTooltipText(), CLargeAnimationWnd::GetToolTipText(b.id));
    }
    EXPECT_TRUE(CLargeAnimationWnd::GetToolTipText(CLargeAnimationWnd::kSlider).IsEmpty());
    // A click reaches the handler by the button's command: pause, two steps
    // forward, play, to the end.
    auto notify = [&wnd](int id) { return wnd.OnButtonNotify(wnd.GetDlgItemAs<CEnhancedButton>(id)); };
    // Playback has run since initialisation, so the pause click has something to stop.
    EXPECT_TRUE(wnd.IsPlaying());
    EXPECT_EQ(notify(CLargeAnimationWnd::kPause), 0);
    EXPECT_FALSE(wnd.IsPlaying());
    notify(CLargeAnimationWnd::kStepForward);
    notify(CLargeAnimationWnd::kStepForward);
    EXPECT_EQ(wnd.GetPosition(), 4);
    EXPECT_EQ(wnd.GetFrame(), 2);
    notify(CLargeAnimationWnd::kStepBack);
    EXPECT_EQ(wnd.GetPosition(), 2);
    notify(CLargeAnimationWnd::kPlay);
    EXPECT_TRUE(wnd.IsPlaying());
    notify(CLargeAnimationWnd::kEnd);
    EXPECT_FALSE(wnd.IsPlaying());
    EXPECT_EQ(wnd.GetPosition(), 99);
    notify(CLargeAnimationWnd::kRewind);
    EXPECT_EQ(wnd.GetPosition(), 0);
    // A null button is accepted and answered with 0.
    EXPECT_EQ(wnd.OnButtonNotify(nullptr), 0);
    // Help opens the dialog's own topic.
    CFakeAppServices services;
    // The fake services are built just before this call, so the log holds this one topic.
    wnd.OnHelp();
    EXPECT_EQ(services.helpTopics, (std::vector<UINT>{CLargeAnimationWnd::kTemplateId}));
}

} // namespace large_animation_wnd_test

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
    COvenRun run{{{1000, "A", 1, 0, 0}, {1000, "B", 1, 0, 0}}, 1001};
    run.oven->SetLength(CMillimeters(2000, kLengthMillimeters));
    std::vector<int> shown;
    CLargeAnimationWnd wnd(nullptr, &run.run, [&shown](QWidget*) { return std::make_unique<CRecordingBoard>(&shown); });
    wnd.EnsureInitialised();
    EXPECT_EQ(wnd.GetLastIndex(), 1000);
    EXPECT_EQ(wnd.GetStep(), 20);
    EXPECT_EQ(wnd.GetFrameCount(), 50);
    EXPECT_TRUE(wnd.IsPlaying());
    for (int i = 0; i < 60 && wnd.IsPlaying(); ++i)
        wnd.OnTimer();
    EXPECT_FALSE(wnd.IsPlaying());
    EXPECT_EQ(wnd.GetPosition(), 1020);
    EXPECT_EQ(wnd.GetFrame(), 51);
    EXPECT_EQ(wnd.GetSliderPosition(), 1000);
    EXPECT_EQ(wnd.GetShownPosition(), 1000);
    EXPECT_EQ(wnd.GetShownFrame(), 50);
    EXPECT_EQ(shown.back(), 1000);
    CMillimeters marker;
    ASSERT_TRUE(wnd.GetOvenEditor()->GetMarkerPosition(marker));
    EXPECT_DOUBLE_EQ(marker.GetMillimeters(), 2000);
    // To the end, then a frame back.
    wnd.OnEnd();
    EXPECT_EQ(wnd.GetPosition(), 999);
    EXPECT_EQ(wnd.GetFrame(), 50);
    EXPECT_EQ(wnd.GetSliderPosition(), 1000);
    wnd.OnStepBack();
    EXPECT_EQ(wnd.GetPosition(), 979);
    EXPECT_EQ(wnd.GetFrame(), 49);
    // Past the end forward clamps.
    wnd.OnEnd();
    wnd.OnStepForward();
    EXPECT_EQ(wnd.GetPosition(), 1000);
    EXPECT_EQ(wnd.GetFrame(), 50);
}

TEST_F(LargeAnimationWndTest, ThirtySamplesStepOneAndFrameOneBackGoesToZero)
{
    COvenRun run{{{1000, "A", 1, 0, 0}}, 30};
    CLargeAnimationWnd wnd(nullptr, &run.run);
    wnd.EnsureInitialised();
    EXPECT_EQ(wnd.GetStep(), 1);
    EXPECT_EQ(wnd.GetFrameCount(), 29);
    wnd.OnPause();
    wnd.OnTimer();
    EXPECT_EQ(wnd.GetFrame(), 1);
    wnd.OnStepBack();
    EXPECT_EQ(wnd.GetPosition(), 0);
    EXPECT_EQ(wnd.GetFrame(), 0);
    wnd.SetSliderPosition(12);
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
}

} // namespace large_animation_wnd_test

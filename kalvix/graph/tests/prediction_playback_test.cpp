// Stepping a prediction's playback: the timer, the end and step buttons,
// the slider, and a predicted run too short to play.
#include "kalvix/graph/prediction_playback.h"

#include <gtest/gtest.h>

namespace prediction_playback_test {

int FramesUntilTheEnd(CPredictionPlayback& playback)
{
    int shown = 0;
    while (playback.Tick())
        ++shown;
    return shown;
}

TEST(PredictionPlayback, TheTimerStepsAFiftiethOfTheRun)
{
    struct Case
    {
        int samples, step, frames;
    };
    const Case cases[] = {{1001, 20, 50}, {40, 1, 39}, {51, 1, 50}, {2, 1, 1}};
    for (const Case& c : cases) {
        CPredictionPlayback playback;
        playback.SetUp(c.samples, 5000.0);
        ASSERT_TRUE(playback.Start()) << c.samples;
        EXPECT_EQ(playback.GetStepSamples(), c.step) << c.samples;
        EXPECT_EQ(FramesUntilTheEnd(playback), c.frames) << c.samples;
        EXPECT_FALSE(playback.IsPlaying()) << c.samples;
        EXPECT_LE(playback.GetSliderPosition(), c.samples - 1) << c.samples;
    }
    // The oven marker moves the oven's length in the run's frames.
    CPredictionPlayback playback;
    playback.SetUp(1001, 5000.0);
    playback.Start();
    for (int i = 0; i < 50; ++i)
        playback.Tick();
    EXPECT_DOUBLE_EQ(playback.GetMarkerMm(), 5000.0);
    EXPECT_EQ(playback.GetSampleIndex(), 1000);
}

TEST(PredictionPlayback, ButtonsAndSlider)
{
    CPredictionPlayback playback;
    playback.SetUp(1001, 5000.0);
    playback.Start();
    playback.Tick();
    ASSERT_TRUE(playback.End());
    EXPECT_EQ(playback.GetSampleIndex(), 999);
    EXPECT_EQ(playback.GetFrame(), 50);
    EXPECT_EQ(playback.GetSliderPosition(), 1000);
    EXPECT_FALSE(playback.IsPlaying());
    // Back at frame 1 returns to sample 0; at frame 0 nothing happens.
    playback.Rewind();
    playback.StepForward();
    EXPECT_EQ(playback.GetFrame(), 1);
    ASSERT_TRUE(playback.StepBack());
    EXPECT_EQ(playback.GetSampleIndex(), 0);
    EXPECT_EQ(playback.GetFrame(), 0);
    EXPECT_FALSE(playback.StepBack());
    EXPECT_EQ(playback.GetSampleIndex(), 0);
    // Forward past the end stops at the last sample.
    playback.SliderReleased(995);
    EXPECT_EQ(playback.GetFrame(), 49);
    playback.StepForward();
    EXPECT_EQ(playback.GetSampleIndex(), 1000);
    EXPECT_EQ(playback.GetFrame(), 50);
    EXPECT_EQ(playback.GetSliderPosition(), 1000);
    playback.SliderReleased(5000);
    EXPECT_EQ(playback.GetSampleIndex(), 1000);
}

TEST(PredictionPlayback, ARunOfFewerThanTwoSamplesPlaysNothing)
{
    for (int samples : {0, 1}) {
        CPredictionPlayback playback;
        playback.SetUp(samples, 3000.0);
        EXPECT_FALSE(playback.CanPlay()) << samples;
        EXPECT_FALSE(playback.Start()) << samples;
        playback.Play();
        EXPECT_FALSE(playback.IsPlaying()) << samples;
        EXPECT_FALSE(playback.Tick()) << samples;
        EXPECT_FALSE(playback.End()) << samples;
        EXPECT_FALSE(playback.StepForward()) << samples;
        EXPECT_FALSE(playback.SliderReleased(0)) << samples;
        // Never a sample before the first.
        EXPECT_EQ(playback.GetSampleIndex(), 0) << samples;
        EXPECT_EQ(playback.GetSliderPosition(), 0) << samples;
        EXPECT_EQ(playback.GetFrame(), 0) << samples;
    }
}

} // namespace prediction_playback_test

// The 3-D graph without its window: ranges, ticks, fitting, keys, swing,
// mouse, and the pacing of frames.
#include "kalvix/graph/three_d_graph_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace three_d_graph_model_test {

// BuildAxis adds the minors below the first major downwards and the later ones upwards, so they
// need sorting before they are compared.
std::vector<float> Sorted(std::vector<float> values)
{
    std::sort(values.begin(), values.end());
    return values;
}

C3DGraphLine LineOf(std::vector<float> times, std::vector<float> values)
{
    C3DGraphLine line;
    line.times = std::move(times);
    line.values = std::move(values);
    return line;
}

TEST(ThreeDGraphModel, TicksOfAValueRange)
{
    // A step of 20 would need 100 / 20 + 1 = 6 ticks, over the limit of 5; 50 needs 3. The 50 is
    // at index 23 of the table, and 23 % 3 = 2 selects four minor ticks.
    const S3DTickStep step = Choose3DTickStep(Value3DTickSteps(), 100.0, 5);
    EXPECT_DOUBLE_EQ(step.step, 50.0);
    EXPECT_EQ(step.count, 3);
    EXPECT_EQ(step.minorDivisions, 4);
    // A range under 1e-9 gets the step 0, which BuildAxis takes to mean no ticks.
    EXPECT_EQ(Choose3DTickStep(Value3DTickSteps(), 1e-10, 5).step, 0.0);
    EXPECT_EQ(Value3DTickSteps().size(), 36u);
    EXPECT_EQ(Time3DTickSteps().size(), 29u);

    C3DGraphModel model;
    model.AddLine(LineOf({0.0f, 1000.0f}, {0.0f, 100.0f}));
    model.ComputeDataRange();
    model.BuildAxisTicks();
    const S3DAxisTicks& values = model.GetValueTicks();
    // The minimum is a multiple of the step: no major tick on it.
    EXPECT_EQ(values.majors, (std::vector<float>{50.0f, 100.0f}));
    EXPECT_EQ(values.labels, (std::vector<std::string>{"50.00", "100.00"}));
    const std::vector<float> minors = Sorted(values.minors);
    // The minors are 50 / 5 = 10 apart: five from 40 down to 0, four from 60 to 90. The one after
    // 100 would be 110, outside the range.
    ASSERT_EQ(minors.size(), 9u);
    const float expected[] = {0, 10, 20, 30, 40, 60, 70, 80, 90};
    for (size_t i = 0; i < minors.size(); ++i)
        EXPECT_NEAR(minors[i], expected[i], 1e-4) << i;
    // Labels come from the formatters when given.
    model.BuildAxisTicks([](double v) { return "v" + std::to_string(static_cast<int>(v)); },
                         [](double t) { return "t" + std::to_string(static_cast<int>(t)); });
    EXPECT_EQ(model.GetValueTicks().labels.front(), "v50");
    EXPECT_EQ(model.GetTimeTicks().labels.front().front(), 't');
}

TEST(ThreeDGraphModel, RangesAndFitting)
{
    C3DGraphModel empty;
    // Without samples the range falls back to 0 … 1 instead of the reversed extremes the search
    // starts with.
    empty.ComputeDataRange();
    EXPECT_EQ(empty.GetTimeMin(), 0.0);
    EXPECT_EQ(empty.GetTimeMax(), 1.0);
    EXPECT_EQ(empty.GetValueMin(), 0.0);
    EXPECT_EQ(empty.GetValueMax(), 1.0);
    // With no lines the call returns before it builds anything.
    empty.BuildAxisTicks();
    EXPECT_TRUE(empty.GetValueTicks().majors.empty());

    C3DGraphModel model;
    model.AddLine(LineOf({1000.0f, 3000.0f}, {20.0f, 220.0f}));
    model.ComputeDataRange();
    model.BuildAxisTicks();
    model.FitDataToBox();
    // The box is 24 deep and 12 high here, so 3000 maps to (3000 - 1000) * 24 / 2000 = 24, and the
    // values 20 and 220 map to 0 and 12.
    EXPECT_FLOAT_EQ(model.GetLines()[0].times[1], 24.0f);
    EXPECT_FLOAT_EQ(model.GetLines()[0].values[0], 0.0f);
    EXPECT_FLOAT_EQ(model.GetLines()[0].values[1], 12.0f);
    for (float tick : model.GetValueTicks().majorsInBox) {
        EXPECT_GE(tick, 0.0f);
        EXPECT_LE(tick, 12.0f);
    }
    // Samples of one time or one value sit in the middle of the box.
    C3DGraphModel flat;
    flat.AddLine(LineOf({500.0f, 500.0f}, {150.0f, 150.0f}));
    flat.ComputeDataRange();
    flat.FitDataToBox();
    for (float v : flat.GetLines()[0].values) {
        EXPECT_TRUE(std::isfinite(v));
        EXPECT_FLOAT_EQ(v, 6.0f);
    }
    for (float t : flat.GetLines()[0].times)
        EXPECT_FLOAT_EQ(t, 12.0f);
    // A single line stands at the full width, (0 + 1) * 12 / 1.
    EXPECT_FLOAT_EQ(flat.LineX(0), 12.0f);
}

TEST(ThreeDGraphModel, HeldKeysStopAtTheirLimits)
{
    C3DGraphModel model;
    model.AddLine(LineOf({0.0f, 10.0f}, {0.0f, 1.0f}));
    model.ComputeDataRange();
    // At 50 frames a second T and F take off 0.096 a call and Q 0.36. Depth needs about 213 calls
    // to its limit, height 122 and the camera 884, so 1000 calls reach them all.
    for (int i = 0; i < 1000; ++i)
        model.ProcessKeys(k3DKeyT | k3DKeyF | k3DKeyQ | k3DKeyZ, 50.0f, 0.0);
    EXPECT_FLOAT_EQ(model.depth, 3.6000001f);
    EXPECT_FLOAT_EQ(model.height, 0.3f);
    EXPECT_FLOAT_EQ(model.cameraZ, -360.0f);
    EXPECT_FLOAT_EQ(model.swingSpeed, 0.0f);
    // The lines follow the box at once.
    EXPECT_FLOAT_EQ(model.GetLines()[0].times[1], 3.6000001f);
    EXPECT_FLOAT_EQ(model.GetLines()[0].values[1], 0.3f);
    // Without a frame rate the fixed steps apply.
    C3DGraphModel still;
    // A rate of 0 cannot be divided by, so each key moves the camera by the fallback of 0.6.
    still.ProcessKeys(k3DKeyW | k3DKeyD, 0.0f, 0.0);
    EXPECT_FLOAT_EQ(still.cameraY, 0.6f);
    EXPECT_FLOAT_EQ(still.cameraX, -6.0f + 0.6f);
}

TEST(ThreeDGraphModel, HoldingGTogglesTheNamesEveryTwoHundredMilliseconds)
{
    C3DGraphModel model;
    int toggles = 0;
    bool shown = model.showLineNames;
    // The toggles come at 0, 200, 400, 600 and 800 ms; the last call, at 995, is still too early
    // for a sixth.
    for (double now = 0.0; now < 1000.0; now += 5.0) {
        model.ProcessKeys(k3DKeyG, 200.0f, now);
        if (model.showLineNames != shown) {
            ++toggles;
            shown = model.showLineNames;
        }
    }
    EXPECT_EQ(toggles, 5);
}

TEST(ThreeDGraphModel, TheSwingStaysWithinItsAmplitudeAndRestsAtEachEnd)
{
    C3DGraphModel model;
    float lowest = model.yaw, highest = model.yaw;
    std::vector<int> rests;   // paused frames of each finished rest
    int run = 0;
    for (int frame = 0; frame < 4000; ++frame) {
        const float before = model.yaw;
        model.Animate(0.05, false);
        lowest = std::min(lowest, model.yaw);
        highest = std::max(highest, model.yaw);
        // The first paused frame is the one that moved the yaw to the end, so standing still is
        // checked only from the second on.
        if (model.IsSwingPaused()) {
            if (run > 0) {
                EXPECT_EQ(model.yaw, before);
            }
            ++run;
        } else if (run > 0) {
            rests.push_back(run);
            run = 0;
        }
    }
    // The ends are the centre 224 less and plus an amplitude of 20, met exactly because an
    // overshoot is set back to the end.
    EXPECT_FLOAT_EQ(lowest, 204.0f);
    EXPECT_FLOAT_EQ(highest, 244.0f);
    // The frame that reaches an end and four more rest there.
    ASSERT_GE(rests.size(), 4u);
    // The fifth call after the end is reached lifts the pause, so that frame no longer counts as
    // paused.
    for (int length : rests)
        EXPECT_EQ(length, 5);
    // While the left button drags nothing swings.
    const float held = model.yaw;
    model.Animate(1.0, true);
    EXPECT_EQ(model.yaw, held);
}

TEST(ThreeDGraphModel, OneDegreePerMouseMessage)
{
    C3DGraphModel model;
    // The first message only records a position, so the drag below has something to compare with.
    model.TrackMouse(100, 100, false);
    // 300 pixels to the right still turn by one degree, and the swing's centre moves along. The
    // unchanged y leaves the pitch at 26.
    model.TrackMouse(400, 100, true);
    EXPECT_FLOAT_EQ(model.yaw, 225.0f);
    EXPECT_FLOAT_EQ(model.swingCentre, 225.0f);
    model.TrackMouse(10, 300, true);
    EXPECT_FLOAT_EQ(model.yaw, 224.0f);
    EXPECT_FLOAT_EQ(model.pitch, 27.0f);
    model.TrackMouse(10, 0, true);
    EXPECT_FLOAT_EQ(model.pitch, 26.0f);
    // Not dragging: only the position is kept.
    model.TrackMouse(500, 500, false);
    EXPECT_FLOAT_EQ(model.yaw, 224.0f);
}

TEST(ThreeDFramePacer, FramesAtMostEveryFiveMilliseconds)
{
    double now = 10.0;
    // The clock is a variable the test moves by hand, so the counts do not depend on the machine's
    // speed.
    C3DFramePacer pacer([&now] { return now; });
    EXPECT_EQ(pacer.GetElapsed(), 0.0);
    pacer.MarkTime();
    int frames = 0;
    for (int i = 0; i < 100; ++i) {
        now += 0.001;
        if (pacer.FrameDue())
            ++frames;
    }
    // 100 steps of 1 ms with a frame at every fifth. The last frame falls on the last step, so the
    // 0.5 s added next is the whole elapsed time.
    EXPECT_EQ(frames, 20);
    double elapsed = 0.0;
    now += 0.5;
    ASSERT_TRUE(pacer.FrameDue(&elapsed));
    EXPECT_NEAR(elapsed, 0.5, 1e-9);
}

TEST(ThreeDFramePacer, APaintDuringAPaintIsDroppedAndAnsweredOne)
{
    C3DFramePacer pacer([] { return 0.0; });
    int drawn = 0;
    int inner = 0;
    const int outer = pacer.PaintFrame([&] {
        ++drawn;
        // The inner call comes while the outer one is still drawing: its draw function is skipped,
        // yet it answers 1 like a finished paint.
        inner = pacer.PaintFrame([&] { ++drawn; });
    });
    EXPECT_EQ(outer, 1);
    EXPECT_EQ(inner, 1);
    EXPECT_EQ(drawn, 1);
    EXPECT_FALSE(pacer.IsPainting());
    EXPECT_EQ(ViewportHeightOf(0), 1);
    EXPECT_EQ(ViewportHeightOf(240), 240);
}

} // namespace three_d_graph_model_test

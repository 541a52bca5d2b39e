// The reflow window of a run: the time-at-level analysis at the recipe's
// reflow temperature, over the enabled temperature probes.
#include "kalvix/analysis/tests/results_run_fixture.h"
#include "kalvix/model/probes/zoom.h"

#include <gtest/gtest.h>

namespace reflow_window_test {

using results_run::TestRun;
using results_run::Trace;

// One run and what its window should be: the return value, the mask of probes that never rose
// above the level, and the window's ends in milliseconds.
struct WindowCase {
    const char* what;
    std::vector<std::vector<double>> probes;  // one reading a second
    std::vector<int> disabled;                // probe indexes switched off
    int result;
    unsigned failed;
    long long start, end;
};

TEST(ReflowWindow, SpansEveryProbesTimeAboveOnlyWhenAllRoseAboveIt)
{
    // The level is 183. In the first case the first probe reads 190 at 1 s and the third still
    // reads 230 at its last reading, 5 s, giving 1000 to 5000; the start is the reading's time,
    // not an interpolated crossing. In the last case index 0 is off, so the cold probe at index 2
    // is the second one counted and sets bit 1, 0x2 rather than 0x4.
    const std::vector<WindowCase> cases = {
        {"all above: earliest rise to latest fall",
         {{100, 190, 220, 230, 200, 150}, {100, 150, 210, 220, 215, 100}, {100, 100, 200, 240, 240, 230}},
         {}, 1, 0, 1000, 5000},
        {"the second never rises above: no window, its bit set",
         {{100, 190, 220, 230, 200, 150}, {100, 150, 160, 170, 175, 100}, {100, 100, 200, 240, 240, 230}},
         {}, 0, 0x2, 0, 0},
        {"a switched-off probe that stays cold is not counted",
         {{100, 150, 160, 170, 175, 100}, {100, 190, 220, 230, 200, 150}, {100, 100, 200, 240, 240, 230}},
         {0}, 1, 0, 1000, 5000},
        {"bits count the enabled probes only",
         {{100, 150, 160, 170, 175, 100}, {100, 190, 220, 230, 200, 150}, {100, 100, 100, 100, 100, 100}},
         {0}, 0, 0x2, 0, 0},
    };
    for (const WindowCase& c : cases) {
        TestRun run;
        run.recipe->SetReflowTemperature(CDegreesC(183, kUnitCelsius));
        for (size_t i = 0; i < c.probes.size(); ++i)
            run.Add(Trace(static_cast<int>(i) + 1, c.probes[i]));
        for (int d : c.disabled)
            run->GetProbeResult(d)->SetEnabled(0);
        // The window and the mask start with values no case expects, so a result left unwritten
        // shows up as a failure.
        CZoom window(CMilliseconds(7), CMilliseconds(9), 0, 0);
        unsigned failed = 0xFFu;
        EXPECT_EQ(run.recipe->GetReflowWindow(run.get(), window, failed), c.result) << c.what;
        EXPECT_EQ(failed, c.failed) << c.what;
        EXPECT_EQ(window.GetStartTime().GetMilliseconds(), c.start) << c.what;
        EXPECT_EQ(window.GetEndTime().GetMilliseconds(), c.end) << c.what;
    }
}

TEST(ReflowWindow, ARunWithoutItsRecipeHasNone)
{
    CReflowRecipe recipe;
    CZoom window(CMilliseconds(7), CMilliseconds(9), 0, 0);
    unsigned failed = 0;
    EXPECT_EQ(recipe.GetReflowWindow(nullptr, window, failed), 0);
    // The end was 9 ms before the call, so a refused run also clears the window.
    EXPECT_EQ(window.GetEndTime().GetMilliseconds(), 0);
    CVekfile bare(0);
    // This run has readings but was given no process file, and so no recipe to take a level from.
    bare.AddProbeResult(Trace(1, {200, 250, 200}));
    EXPECT_EQ(recipe.GetReflowWindow(&bare, window, failed), 0);
}

}  // namespace reflow_window_test

// The probe window's time slider: positions and times over the run's range
// (the last position is the run's end), and one window playing at a time.
#include "kalvix/setup/ui/probe_window_dlg.h"

#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <memory>

namespace probe_window_slider_test {

TEST(ProbeWindowSlider, PositionsSpanTheWholeRange)
{
    struct Case
    {
        long long start, end;
        int position;
        long long time;
    };
    // Over 0 to 499000 each step is 1000 ms, so position 250 gives 250000. Positions outside the
    // slider are clamped: 600 gives the end time, -3 the start time.
    const Case cases[] = {
        {0, 499000, 0, 0}, {0, 499000, 499, 499000}, {0, 499000, 250, 250000},
        {1000, 2000, 499, 2000}, {0, 100, 600, 100}, {0, 100, -3, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CProbeWindowDlg::TimeAtSliderPosition(c.start, c.end, c.position), c.time) << c.position;
        // A clamped position can't round-trip: 600 gives time 100, which maps back to 499, so the
        // reverse check is limited to real positions.
        if (c.position >= 0 && c.position <= CProbeWindowDlg::kSliderLast)
            EXPECT_EQ(CProbeWindowDlg::SliderPositionOfTime(c.start, c.end, c.time), c.position) << c.time;
    }
    // The end must land on the last position even when the step isn't a whole number of
    // milliseconds, here 100000 / 499.
    EXPECT_EQ(CProbeWindowDlg::SliderPositionOfTime(0, 100000, 100000), 499);
    // A range of zero length has no position, which is reported as -1.
    EXPECT_EQ(CProbeWindowDlg::SliderPositionOfTime(500, 500, 500), -1);
}

TEST(ProbeWindowSlider, TheLastPositionShowsTheRunsEndAndOnlyOneWindowPlays)
{
    kalvix::ui::test::App();
    // Declared before the windows, so it is destroyed after them; SetRun gets only a raw pointer.
    std::unique_ptr<CVekfile> run = MakeSampleRun(2, 11, [](int p, int i) { return 20.0 + p + i; }, false);
    CProbeWindowDlg first(nullptr, 0);
    CProbeWindowDlg second(nullptr, 1);
    ASSERT_TRUE(first.Create(nullptr));
    ASSERT_TRUE(second.Create(nullptr));
    first.SetRun(run.get());
    second.SetRun(run.get());
    // Each handler stops the other window's timer, which is how starting one ends playback in the
    // other.
    first.m_stopOthers = [&] { second.StopPlayTimer(); };
    second.m_stopOthers = [&] { first.StopPlayTimer(); };
    CMilliseconds end;
    ASSERT_TRUE(run->GetProbeResult(0)->GetEndTime(end));
    // With an end of 0, the first and last positions would show the same time and the checks below
    // would prove nothing.
    ASSERT_GT(end.GetMilliseconds(), 0);

    first.SetSliderPosition(CProbeWindowDlg::kSliderLast);
    EXPECT_EQ(first.GetTime().GetMilliseconds(), end.GetMilliseconds());
    first.SetSliderPosition(0);
    EXPECT_EQ(first.GetTime().GetMilliseconds(), 0);
    first.SetTime(end);
    EXPECT_EQ(first.GetSliderPosition(), CProbeWindowDlg::kSliderLast);

    first.StartPlayTimer();
    second.StartPlayTimer();
    // Starting the second window has to stop the first without a direct call here.
    EXPECT_FALSE(first.IsPlaying());
    EXPECT_TRUE(second.IsPlaying());
    second.StopPlayTimer();
}

}  // namespace probe_window_slider_test

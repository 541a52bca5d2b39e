// Queries over a run and the runs shown with it: common sample intervals,
// one probe's value in every run, the set's time range and whether a live
// view follows the newest data.
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/model/tests/vekfile_fixture.h"

#include <gtest/gtest.h>

namespace vekfile_run_set_test {

using namespace vekfile_test;

// Base run with probes 1 and 2 (4 samples, 1 s apart) and one overlay with
// probe 1 whose samples and interval are given.
struct RunSet {
    CVekfile base{0};
    CVekfile* overlay = nullptr;
    RunSet(int overlaySamples, long long overlayInterval, double overlayFirst = 100.0)
    {
        base.AddProbeResult(MakeProbe(1));
        base.AddProbeResult(MakeProbe(2));
        overlay = new CVekfile(0);
        overlay->AddProbeResult(MakeProbe(1, 0, 2, overlaySamples, overlayInterval, overlayFirst));
        base.AddOverlay(overlay);
        base.SetOverlayVisible(0, 1);
    }
};

TEST(VekfileRunSet, SameSampleIntervalsFollowTheIncludedOverlays)
{
    struct Case {
        const char* name;
        bool overlayMember, overlayVisible;
        bool other, allOther, multi, multiVisible;
        bool expected;
    };
    const Case cases[] = {
        {"overlays left out", false, true, false, false, false, false, true},
        {"visible other overlay", false, true, true, false, false, false, false},
        {"hidden other overlay, visible only", false, false, true, false, false, false, true},
        {"hidden other overlay, all", false, false, true, true, false, false, false},
        {"member without the multi-logger flag", true, true, true, true, false, false, true},
        {"member with the multi-logger flag", true, true, false, false, true, false, false},
        {"hidden member, visible members only", true, false, false, false, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunSet set(4, 2000);
        set.overlay->m_bMultiLogger = c.overlayMember ? 1 : 0;
        set.base.SetOverlayVisible(0, c.overlayVisible ? 1 : 0);
        EXPECT_EQ(set.base.HaveSameSampleIntervals(false, c.other, c.allOther, c.multi, c.multiVisible), c.expected);
    }
}

TEST(VekfileRunSet, SameSampleIntervalsWithinTheRunAndEnabledOnly)
{
    CVekfile run(0);
    run.AddProbeResult(MakeProbe(1));
    run.AddProbeResult(MakeProbe(2, 0, 2, 4, 500));
    EXPECT_FALSE(run.HaveSameSampleIntervals(false, false, false, false, false));
    run.GetProbeResult(1)->SetEnabled(0);
    EXPECT_TRUE(run.HaveSameSampleIntervals(true, false, false, false, false));
    EXPECT_FALSE(run.HaveSameSampleIntervals(false, false, false, false, false));
}

TEST(VekfileRunSet, ProbeValueInEveryRunFollowsMaskAndCounts)
{
    RunSet set(4, 1000, 100.0);
    std::vector<double> values{1.0, 2.0, 3.0, 4.0};
    const CMilliseconds at(1000);
    ASSERT_TRUE(set.base.GetProbeValueAtTimeAllRuns(1, at, values, false, 0, {1, 1}, {1, 1}));
    ASSERT_EQ(values.size(), 2u);
    EXPECT_DOUBLE_EQ(values[0], 31.0);    // 20 + 10 + 1
    EXPECT_DOUBLE_EQ(values[1], 111.0);   // 100 + 10 + 1

    for (const auto& [mask, counts] : {std::pair<std::vector<int>, std::vector<int>>{{1, 0}, {1, 1}},
                                       {{1, 1}, {1, 0}}, {{}, {}}}) {
        ASSERT_TRUE(set.base.GetProbeValueAtTimeAllRuns(1, at, values, false, 0, mask, counts));
        EXPECT_DOUBLE_EQ(values[0], 31.0);
        EXPECT_EQ(values[1], kUnsetValue);
    }
    // A number no run holds gives nothing anywhere.
    EXPECT_FALSE(set.base.GetProbeValueAtTimeAllRuns(9, at, values, false, 0, {1, 1}, {1, 1}));
    EXPECT_EQ(values[0], kUnsetValue);
}

TEST(VekfileRunSet, LatestEndingRunAndMultiLoggerRangeCoverMembers)
{
    RunSet set(8, 1000);   // the overlay ends at 7 s, the base run at 3 s
    CMilliseconds start, end;
    EXPECT_EQ(set.base.GetLatestEndingRun(start, end), -1);   // no member: this run only
    EXPECT_EQ(end.GetMilliseconds(), 3000);
    ASSERT_TRUE(set.base.GetMultiLoggerTimeRange(start, end, false));
    EXPECT_EQ(end.GetMilliseconds(), 3000);

    set.base.m_bMultiLogger = set.overlay->m_bMultiLogger = 1;
    EXPECT_EQ(set.base.GetLatestEndingRun(start, end), 0);
    EXPECT_EQ(start.GetMilliseconds(), 0);
    EXPECT_EQ(end.GetMilliseconds(), 7000);
    ASSERT_TRUE(set.base.GetMultiLoggerTimeRange(start, end, false));
    EXPECT_EQ(end.GetMilliseconds(), 7000);

    // A hidden member leaves the range; a hidden base run leaves it with the flag.
    set.base.SetOverlayVisible(0, 0);
    ASSERT_TRUE(set.base.GetMultiLoggerTimeRange(start, end, false));
    EXPECT_EQ(end.GetMilliseconds(), 3000);
    set.base.m_bShowBaseRun = 0;
    EXPECT_FALSE(set.base.GetMultiLoggerTimeRange(start, end, true));
}

TEST(VekfileRunSet, FollowingLiveDataNeedsALiveUnfixedViewAtTheEnd)
{
    struct Case {
        const char* name;
        int realTime, fixed;
        long long zoomEnd;
        bool expected;
    };
    const Case cases[] = {
        {"not live", 0, 0, 3000, false},
        {"view fixed", 1, 1, 3000, false},
        {"within one sample of the end", 1, 0, 2000, true},
        {"further back", 1, 0, 1500, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CVekfile run(0);
        run.AddProbeResult(MakeProbe(1));
        run.m_bRealTime = c.realTime;
        run.m_bRealTimeViewFixed = c.fixed;
        run.m_zoomUser = CZoom(CMilliseconds(0), CMilliseconds(c.zoomEnd), 0.0, 100.0);
        EXPECT_EQ(run.IsFollowingLiveData(), c.expected);
    }
    CVekfile empty(0);
    empty.m_bRealTime = 1;
    EXPECT_TRUE(empty.IsFollowingLiveData());   // no range yet
}

TEST(VekfileRunSet, FinalValueRangeOverTheShownMultiLoggerSet)
{
    // Last samples: base probes 1 and 2 end at 51 and 52, the overlay's
    // probe 1 at 131 (first value 100).
    RunSet set(4, 1000, 100.0);
    set.base.m_bMultiLogger = set.overlay->m_bMultiLogger = 1;
    double low = 1000.0, high = -1000.0;
    set.base.GetFinalValueRange(low, high, false, 0, false, nullptr, false, nullptr, false, nullptr);
    EXPECT_DOUBLE_EQ(low, 51.0);
    EXPECT_DOUBLE_EQ(high, 131.0);

    // The include list counts on across the runs; the mark list shows use.
    const std::vector<int> include{0, 1, 1};
    std::vector<int> marks;
    low = 1000.0, high = -1000.0;
    set.base.GetFinalValueRange(low, high, false, 0, false, nullptr, true, &marks, true, &include);
    EXPECT_DOUBLE_EQ(low, 52.0);
    EXPECT_EQ(marks, (std::vector<int>{0, 1, 1}));

    // A value window of 0..100 leaves the overlay's probe out.
    const CZoom window(CMilliseconds(0), CMilliseconds(1000), 0.0, 100.0);
    low = 1000.0, high = -1000.0;
    set.base.GetFinalValueRange(low, high, false, 0, true, &window, false, nullptr, false, nullptr);
    EXPECT_DOUBLE_EQ(high, 52.0);

    // One run: the overlay alone; a hidden base run gives nothing and the
    // bounds stay.
    low = 1000.0, high = -1000.0;
    set.base.GetFinalValueRange(low, high, true, 1, false, nullptr, false, nullptr, false, nullptr);
    EXPECT_DOUBLE_EQ(low, 131.0);
    set.base.m_bShowBaseRun = 0;
    low = 1000.0, high = -1000.0;
    set.base.GetFinalValueRange(low, high, true, 0, false, nullptr, false, nullptr, false, nullptr);
    EXPECT_DOUBLE_EQ(low, 1000.0);
    EXPECT_DOUBLE_EQ(high, -1000.0);
}

TEST(VekfileRunSet, TimeOfDayBecomesTimeSinceTheStart)
{
    struct Case {
        const char* name;
        int hours, minutes, seconds, milliseconds;
        long long firstStart;
        long long expected;
    };
    const Case cases[] = {
        {"after the start", 9, 30, 15, 250, 0, 5415250},
        {"less the first start time", 9, 30, 15, 250, 1000, 5414250},
        {"before the start", 7, 0, 0, 0, 0, -3600000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CVekfile run(0);
        run.m_dtStart = COleDateTime(2026, 3, 14, 8, 0, 0);
        run.m_aStartTimes.assign(1, CMilliseconds(c.firstStart));
        CMilliseconds time;
        time.Set(c.hours, c.minutes, c.seconds, c.milliseconds);
        run.TimeOfDayToRunTime(time);
        EXPECT_EQ(time.GetMilliseconds(), c.expected);
    }
}

}  // namespace vekfile_run_set_test

// A run recorded live: the live group of runs recorded together, when the
// real-time checks may look at it, its probe numbers and time range, and
// finding analyses by category.
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/model/tests/vekfile_fixture.h"
#include "kalvix/model/run/vekfile.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vekfile_live_test {

using vekfile_test::MakeProbe;
using vekfile_test::MakeRunWithProbes;

TEST(VekfileLive, ReadyForRealTimeChecksWhileTheUserZoomFollowsTheData)
{
    struct Case
    {
        const char* name;
        int live, held;
        long long zoomStart, zoomEnd;
        int ready;
    };
    // Data from 0 to 3000 ms, one sample a second.
    const Case cases[] = {
        {"not live", 0, 0, 0, 3000, 0},
        {"held", 1, 1, 0, 3000, 0},
        {"zoom reaching the end", 1, 0, 0, 3000, 1},
        {"zoom one interval short", 1, 0, 0, 2000, 1},
        {"zoom left behind", 1, 0, 0, 1999, 0},
        {"no user zoom", 1, 0, 5000, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CVekfile> run(MakeRunWithProbes({1, 2}));
        run->m_bRealTime = c.live;
        run->SetRealTimeChecksHeld(c.held);
        run->SetUserZoom(CZoom(CMilliseconds(c.zoomStart), CMilliseconds(c.zoomEnd), 0.0, 100.0));
        EXPECT_EQ(run->IsReadyForRealTimeChecks(), c.ready);
    }
}

TEST(VekfileLive, LiveGroupIndexProbeCountAndConsistency)
{
    std::unique_ptr<CVekfile> base(MakeRunWithProbes({1, 2}));
    base->SetLiveGroupMember(1);
    base->SetLoggerName("A");
    CVekfile* plain = MakeRunWithProbes({1});
    CVekfile* member = MakeRunWithProbes({1, 2, 3});
    member->SetLiveGroupMember(1);
    ASSERT_EQ(base->AddOverlay(plain), 0);
    ASSERT_EQ(base->AddOverlay(member), 1);
    EXPECT_EQ(base->GetLiveGroupIndex(), -1);
    EXPECT_EQ(plain->GetLiveGroupIndex(), -1);
    EXPECT_EQ(member->GetLiveGroupIndex(), 1);
    EXPECT_EQ(member->GetLiveGroupProbeCount(), 5);
    EXPECT_EQ(base->GetLiveGroupProbeCount(), 5);
    // The member has no logger name yet.
    EXPECT_EQ(member->IsLiveGroupConsistent(), 0);
    member->SetLoggerName("B");
    EXPECT_EQ(member->IsLiveGroupConsistent(), 1);
    base->SetLoggerName("");
    EXPECT_EQ(base->IsLiveGroupConsistent(), 0);
}

TEST(VekfileLive, ProbeNumbersTimeRangeAndAnalysesByCategory)
{
    std::unique_ptr<CVekfile> run(MakeRunWithProbes({4, 7}));
    std::vector<int> numbers{99};
    EXPECT_EQ(run->GetProbeNumbers(numbers, false, false), 1);
    EXPECT_EQ(numbers, (std::vector<int>{99, 4, 7}));
    EXPECT_EQ(run->GetProbeNumbers(numbers, true, false), 1);
    EXPECT_EQ(numbers, (std::vector<int>{4, 7}));
    CVekfile empty;
    EXPECT_EQ(empty.GetProbeNumbers(numbers, true, false), 0);

    CMilliseconds start;
    CMilliseconds end;
    ASSERT_TRUE(run->GetCombinedTimeRange(start, end, false));
    EXPECT_EQ(start.GetMilliseconds(), 0);
    EXPECT_EQ(end.GetMilliseconds(), 3000);
    EXPECT_FALSE(empty.GetCombinedTimeRange(start, end, false));

    CResultsSet set;
    set.SetCategory(3);
    CMaximumMinimumAnalysis analysis;
    analysis.SetInstance(3);
    set.AddAnalysis(&analysis);
    run->AddResultsSet(set);
    EXPECT_NE(run->FindAnalysis(2, 3, 3), nullptr);
    EXPECT_EQ(run->FindAnalysis(2, 0, 3), nullptr);
    EXPECT_EQ(run->FindAnalysis(2, 3, 0), nullptr);
}

namespace {

// A survey run: probes 1 and 2 at one sample a second.
std::unique_ptr<CVekfile> SurveyRun(const std::vector<double>& first, const std::vector<double>& second)
{
    auto run = std::make_unique<CVekfile>(0);
    for (const auto* values : {&first, &second}) {
        auto* probe = MakeProbe(static_cast<int>(run->m_aProbeResults.size()) + 1, 0, 2, 1);
        probe->SetData(values->data(), static_cast<int>(values->size()), CMilliseconds(1000), 0);
        run->AddProbeResult(probe);
    }
    return run;
}

} // namespace

TEST(VekfileLive, SurveySearchesFindToleranceStabilisationAndProbesLeavingTheBand)
{
    // 100 +- 5: the first probe is in from 2 s, the second from 3 s; the
    // second leaves at 6 s.
    auto run = SurveyRun({20, 60, 98, 100, 101, 100, 99, 100}, {20, 50, 93, 99, 100, 101, 110, 100});
    CMilliseconds time;
    // The second probe left again at 6 s and came back at 7 s.
    ASSERT_TRUE(run->FindProbesInTolerance(105.0, 95.0, time, 0, 0, CMilliseconds(0), false));
    EXPECT_EQ(time.GetMilliseconds(), 7000);
    // With the band up to 115 and watched from 4 s on, both are in from 4 s.
    ASSERT_TRUE(run->FindProbesInTolerance(115.0, 95.0, time, 0, 1, CMilliseconds(4000), false));
    EXPECT_EQ(time.GetMilliseconds(), 4000);

    // Stable (spread at most 10, in band) for 2 s from 3 s on.
    ASSERT_TRUE(run->FindStabilisation(100.0, 5.0, -5.0, time, 0, 2, 10.0, CMilliseconds(2000), 0,
                                       CMilliseconds(0), false, true));
    EXPECT_EQ(time.GetMilliseconds(), 3000);
    EXPECT_FALSE(run->FindStabilisation(100.0, 5.0, -5.0, time, 0, 2, 10.0, CMilliseconds(3000), 0,
                                        CMilliseconds(0), false, true));

    int kind = 0;
    EXPECT_FALSE(run->FindInToleranceForSurveyTime(100.0, 5.0, -5.0, CMilliseconds(3000), 0, kind, 0,
                                                   CMilliseconds(0), false));
    ASSERT_TRUE(run->FindInToleranceForSurveyTime(100.0, 5.0, -5.0, CMilliseconds(2000), 0, kind, 0,
                                                  CMilliseconds(0), false));
    EXPECT_EQ(kind, 1);

    int probe = -1;
    int finished = -1;
    ASSERT_TRUE(run->FindProbeOutOfTolerance(100.0, 5.0, CMilliseconds(10000), 0, probe, finished, 0, 0,
                                             CMilliseconds(0), false));
    EXPECT_EQ(probe, 1);
    // The warm-up below the band is no leaving; a survey time ending before
    // 6 s finds nothing and is over.
    EXPECT_FALSE(run->FindProbeOutOfTolerance(100.0, 5.0, CMilliseconds(3000), 0, probe, finished, 0, 0,
                                              CMilliseconds(0), false));
    EXPECT_EQ(finished, 1);
}

}  // namespace vekfile_live_test

// A run's calculation over its results sets and overlays, and a run that is
// built, saved, reopened and recalculated.
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/analysis_results.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/analysis/tests/results_run_fixture.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/process/product.h"
#include "kalvix/storage/vek_store.h"
#include "kalvix/testing/model_a_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace vekfile_calculate_run_test {

using results_run::TestRun;
using results_run::Trace;

namespace {

// A set of one maximum/minimum analysis (or a kind built on it) with its
// own parameters.
template <class Analysis = CMaximumMinimumAnalysis>
CResultsSet MaximumMinimumSet()
{
    // The analysis is a local and the set is only given its address, so what the returned set
    // holds has to be a copy. That is why an analysis type passed in here must clone itself
    // correctly.
    Analysis analysis;
    auto* parameters = new CMaximumMinimumAnalysisParameters;
    parameters->DeleteAlarmParameters();
    analysis.SetParameters(parameters);
    CResultsSet set;
    set.AddAnalysis(&analysis);
    return set;
}

// A missing set also reads as not calculated, so an expected false alone doesn't prove that the
// set exists. Check the set count first, as the overlay test does.
bool Calculated(const CVekfile* run, int set)
{
    return run->GetResultsSet(set) != nullptr && run->GetResultsSet(set)->IsCalculated() != 0;
}

// Base run with a maximum/minimum set and an empty set, and one overlay
// holding copies of both.
struct RunWithOverlay {
    // The sets go into the base run before the overlay is attached, because AddOverlay is what
    // gives the overlay its copies. Attached earlier, the overlay would have no sets to calculate.
    TestRun base;
    CVekfile* overlay = nullptr;
    RunWithOverlay()
    {
        base.Add(Trace(1, {20.0, 80.0, 40.0}));
        base->AddResultsSet(MaximumMinimumSet());
        base->AddResultsSet(CResultsSet());
        base->ResetResultsSets(false, false, 99);
        overlay = new CVekfile(0);
        overlay->AddProbeResult(Trace(1, {25.0, 85.0, 45.0}));
        base->AddOverlay(overlay);
    }
};

// Records, in order, each calculation and each run-level pass, and by which
// run; the run-level pass answers as told.
struct PassLog {
    std::vector<std::string> events;
    // 1 stands for success and 0 for failure, as in the return value of CalculateRun.
    int runLevelResult = 1;
};
// The sets hold clones that a test never creates itself, so the log is reached through a global
// instead of being handed to each analysis. Only one RecordedRuns may be alive at a time, since
// each one sets and clears this pointer.
PassLog* g_passLog = nullptr;

class CRecordingAnalysis : public CMaximumMinimumAnalysis
{
public:
    // Copies in the base run's set and in the overlay must keep this type. A plain maximum/minimum
    // copy would calculate as usual but leave no entry in the log.
    CAnalysis* Clone() const override { return new CRecordingAnalysis(*this); }
    int Calculate() override
    {
        // Logged before the real calculation, so a calculation that fails is recorded too.
        Log("calculate");
        return CMaximumMinimumAnalysis::Calculate();
    }
    int CalculateRunLevel() override
    {
        Log("run level");
        // The base class's pass is not run. The answer comes from the log alone, or is 1 when no
        // log is installed.
        return g_passLog ? g_passLog->runLevelResult : 1;
    }

private:
    void Log(const std::string& what) const
    {
        // An analysis that has no run yet is logged as "base", like one in the base run.
        if (g_passLog)
            g_passLog->events.push_back(what + (GetVekfile() && GetVekfile()->IsOverlay() ? " overlay" : " base"));
    }
};

struct RecordedRuns {
    PassLog log;
    TestRun base;
    CVekfile* overlay = nullptr;
    RecordedRuns()
    {
        g_passLog = &log;
        base.Add(Trace(1, {20.0, 80.0, 40.0}));
        base->AddResultsSet(MaximumMinimumSet<CRecordingAnalysis>());
        base->ResetResultsSets(false, false, 99);
        overlay = new CVekfile(0);
        overlay->AddProbeResult(Trace(1, {25.0, 85.0, 45.0}));
        base->AddOverlay(overlay);
        // Building the runs may already have calculated something. Clearing last makes the events
        // start with the test's own call.
        log.events.clear();
    }
    // The destructor body runs before the members are destroyed, so the pointer is already null
    // while the runs and then the log go away.
    ~RecordedRuns() { g_passLog = nullptr; }
};

}  // namespace

TEST(VekfileCalculateRunWithResults, RunLevelPassComesAfterTheOverlaysOnTheBaseRunOnly)
{
    using Events = std::vector<std::string>;
    {
        SCOPED_TRACE("with overlays");
        RecordedRuns r;
        EXPECT_EQ(r.base->CalculateRun(true, false, 99), 1);
        EXPECT_EQ(r.log.events, (Events{"calculate base", "calculate overlay", "run level base"}));
    }
    {
        SCOPED_TRACE("without overlays: no run-level pass");
        RecordedRuns r;
        EXPECT_EQ(r.base->CalculateRun(false, false, 99), 1);
        EXPECT_EQ(r.log.events, (Events{"calculate base"}));
    }
    {
        SCOPED_TRACE("a failing run-level pass fails the calculation");
        RecordedRuns r;
        r.log.runLevelResult = 0;
        EXPECT_EQ(r.base->CalculateRun(true, false, 99), 0);
        // The failure also shows when the sets are calculated directly. In the next check
        // runLevelResult is still 0, but type 7 matches no set, so no run-level pass is reached
        // and the answer is 1.
        EXPECT_EQ(r.base->CalculateResultsSets(false, 99), 0);
        EXPECT_EQ(r.base->CalculateResultsSets(true, 7), 1);   // no set of that type
    }
    {
        SCOPED_TRACE("with analysis windows: the base run's pass once, after every run");
        RecordedRuns r;
        r.base->CalculateWithAnalysisZooms(false, false);
        ASSERT_FALSE(r.log.events.empty());
        // The number of "calculate" entries is left open here. Only the place and the count of the
        // run-level pass are fixed.
        EXPECT_EQ(r.log.events.back(), "run level base");
        EXPECT_EQ(std::count(r.log.events.begin(), r.log.events.end(), "run level base"), 1);
        EXPECT_EQ(std::count(r.log.events.begin(), r.log.events.end(), "run level overlay"), 0);
    }
}

TEST(VekfileCalculateRunWithResults, AnalysisZoomsHandedToTheAnalysesUntilRebuilt)
{
    // A null window means that the analysis works over its usual span. The lambda needs a set 0
    // with an analysis in it.
    auto windowOf = [](const CVekfile* run) { return run->GetResultsSet(0)->GetAnalysis(0)->GetWindow(); };
    RunWithOverlay r;
    r.overlay->AddResultsSet(MaximumMinimumSet());
    r.overlay->ResetResultsSets(false, false, 99);
    r.base->SetFullZoom(CZoom());   // nothing computed yet

    // First build: the full zooms are computed, and each run's window covers
    // what the run has beyond its smallest interval.
    r.base->BuildAnalysisZooms(false);
    for (const CVekfile* run : {static_cast<const CVekfile*>(r.base.get()), static_cast<const CVekfile*>(r.overlay)}) {
        const CZoom* window = windowOf(run);
        ASSERT_NE(window, nullptr);
        // The three samples lie at 0, 1000 and 2000 ms. With a smallest interval of 1000 ms the
        // window starts at 1000 and ends at the last sample, 2000.
        EXPECT_EQ(window->GetStartTime().GetMilliseconds(), 1000);
        EXPECT_EQ(window->GetEndTime().GetMilliseconds(), 2000);
        EXPECT_EQ(*window, run->GetFourthZoom());
    }

    // Nothing new since: the window would run backwards, the analyses take
    // their usual span again.
    r.base->BuildAnalysisZooms(false);
    EXPECT_EQ(windowOf(r.base.get()), nullptr);

    // A full zoom spanning the overlays is the analyses' span as it stands.
    r.base->UpdateFullZoom(0, 0, true, true);
    r.base->BuildAnalysisZooms(false);
    EXPECT_EQ(windowOf(r.base.get()), nullptr);
    EXPECT_EQ(windowOf(r.overlay), nullptr);

    // Built from an overlay, the base run's windows are rebuilt the same way.
    r.overlay->GetResultsSet(0)->GetAnalysis(0)->SetWindow(&r.base->GetFullZoom());
    r.overlay->BuildAnalysisZooms(false);
    EXPECT_EQ(windowOf(r.overlay), nullptr);
}

TEST(VekfileCalculateRunWithResults, OverlaysAndSetsCalculatedAsAsked)
{
    struct Case {
        const char* name;
        bool withOverlays;
        bool oneType;
        // Counts only when oneType is true: with false, passing 99 still calculates both sets.
        int type;
        int showBase;
        bool base0, base1, overlay0;
    };
    // Set 0 holds the maximum/minimum analysis and set 1 is empty. Without a type filter the empty
    // set counts as calculated as well; with one it is passed over, hence base1 is false in the
    // third case.
    const Case cases[] = {
        {"base run only", false, false, 99, 1, true, true, false},
        {"with overlays", true, false, 99, 1, true, true, true},
        {"one analysis type", true, true, CMaximumMinimumAnalysis::kType, 1, true, false, true},
        {"hidden base run", true, false, 99, 0, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunWithOverlay r;
        ASSERT_EQ(r.overlay->GetResultsSetCount(), 2);   // copies of the base run's sets
        EXPECT_EQ(r.overlay->GetResultsSet(0)->GetVekfile(), r.overlay);
        r.base->m_bShowBaseRun = c.showBase;
        // A value the calculation doesn't leave behind, so the 2 expected below must have been
        // written by CalculateRun, even with the base run hidden.
        r.base->m_nRunStatus = 9;
        EXPECT_EQ(r.base->CalculateRun(c.withOverlays, c.oneType, c.type), 1);
        EXPECT_EQ(Calculated(r.base.get(), 0), c.base0);
        EXPECT_EQ(Calculated(r.base.get(), 1), c.base1);
        EXPECT_EQ(Calculated(r.overlay, 0), c.overlay0);
        EXPECT_EQ(r.base->m_nRunStatus, 2);   // the status is always taken
    }
}

TEST(VekfileCalculateRunWithResults, SavedReopenedAndRecalculatedRunGivesTheSameResults)
{
    model_a::ScratchDir dir;
    const std::string path = dir.File("run.vek");
    TestRun built;
    built.Add(Trace(1, {20.0, 80.0, 120.0, 60.0}));
    built.Add(Trace(2, {25.0, 90.0, 110.0, 50.0}));
    built->AddResultsSet(MaximumMinimumSet());
    built->ResetResultsSets(false, false, 99);
    ASSERT_EQ(built->CalculateRun(true, false, 99), 1);
    {
        // The inner block closes and destroys the store before the same file is loaded again
        // below.
        CVekStore store(path.c_str());
        ASSERT_NE(store.Create(), 0);
        // The parent path is created before the run is written beneath it.
        ASSERT_NE(store.GetRootStorage()->CreatePath("Vekfiles"), 0);
        ASSERT_NE(store.WriteObject(built.get(), nullptr, "Vekfiles\\Vekfile0"), 0);
        ASSERT_NE(store.Close(), 0);
    }

    CVekfile reopened(0);
    CString error;
    ASSERT_EQ(LoadVekfile(&reopened, CString(path.c_str()), error, 1), 1);
    reopened.AddResultsSet(MaximumMinimumSet());   // sets are rebuilt, not stored
    reopened.ResetResultsSets(false, false, 99);
    ASSERT_EQ(reopened.CalculateRun(true, false, 99), 1);

    CAnalysisResults* before = built->GetResultsSet(0)->GetAnalysis(0)->GetResults();
    CAnalysisResults* after = reopened.GetResultsSet(0)->GetAnalysis(0)->GetResults();
    ASSERT_NE(before, nullptr);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->HasResults(), 1);
    // Values are compared exactly, without a tolerance, so the samples must survive saving and
    // loading unchanged.
    for (int probe = 0; probe < 2; ++probe)
        for (unsigned item = 0; item < 4; ++item)
            EXPECT_EQ(after->GetResultValue(probe, item, 0), before->GetResultValue(probe, item, 0))
                << "probe " << probe << " item " << item;
    EXPECT_EQ(reopened.m_nRunStatus, built->m_nRunStatus);
}

TEST(VekfileCalculateRunWithResults, SetsFoundByKindCategoryAndFirstAnalysisType)
{
    TestRun r;
    r.Add(Trace(1, {20.0, 80.0, 40.0}));
    // Holds no analysis, so it can only be found with type 0, as the lookup for kind 1 below does.
    CResultsSet combined;
    combined.SetKind(1);
    combined.SetCategory(3);
    CResultsSet other = MaximumMinimumSet();
    other.SetKind(2);
    other.SetCategory(3);
    CResultsSet first = MaximumMinimumSet();
    first.SetCategory(3);
    // The order fixes the indices expected below: 0 is the kind 2 set, 1 and 2 are identical, 3 is
    // the combined one.
    r->AddResultsSet(other);
    r->AddResultsSet(first);
    r->AddResultsSet(first);
    r->AddResultsSet(combined);
    r->ResetResultsSets(false, false, 99);

    int index = -1;
    EXPECT_EQ(r->FindResultsSet(2, 3, CMaximumMinimumAnalysis::kType), nullptr);
    // Index 0 has the right category and analysis but kind 2, so it is skipped. Of the identical
    // sets 1 and 2 the first is returned.
    EXPECT_EQ(r->FindResultsSet(0, 3, CMaximumMinimumAnalysis::kType, &index), r->GetResultsSet(1));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(r->FindResultsSet(0, 3, CF0Analysis::kType), nullptr);
    EXPECT_EQ(r->FindResultsSet(1, 3, 0, &index), r->GetResultsSet(3));
    EXPECT_EQ(index, 3);
    // Kind plays no part here, so the kind 2 set at index 0 is found.
    EXPECT_EQ(r->FindResultsSetByCategory(3), r->GetResultsSet(0));

    EXPECT_EQ(r->GetResultsSetStatus(9, false), 2);   // no such set
    r->CalculateRun(false, false, 99);
    EXPECT_NE(r->GetAnalysisResults(0, 3, CMaximumMinimumAnalysis::kType), nullptr);
    EXPECT_EQ(r->GetAnalysisResults(0, 3, CF0Analysis::kType), nullptr);
    // The setter takes the category before the analysis type, the getter below the type before the
    // category. Both are plain numbers, so a swap would compile.
    r->SetAnalysisFlags(3, CMaximumMinimumAnalysis::kType, 0, 0x5u, false);
    EXPECT_EQ(r->GetAnalysisFlags(CMaximumMinimumAnalysis::kType, 3, 0), 0x5u);
    EXPECT_TRUE(r->HasAnalysisOutput());
}

TEST(VekfileCalculateRunWithResults, PlateauWindowFromTheAnalyses)
{
    TestRun r;
    r.file->SetProduct(new CProduct);
    std::vector<double> values;
    // One sample a second: 20 at 0 s rising by 3 to 197 at 59 s, 200 from 60 to 120 s, then
    // falling to 23 at 179 s. The checks below allow 5 s either side of 60 s and 120 s.
    for (int t = 0; t < 180; ++t)
        values.push_back(t < 60 ? 20.0 + 3.0 * t : t <= 120 ? 200.0 : 200.0 - 3.0 * (t - 120));
    r.Add(Trace(1, values));
    r.Add(Trace(2, values));
    CMilliseconds start, end;
    r->FindPlateauWindow(start, end);
    EXPECT_GE(start.GetMilliseconds(), 55000);
    EXPECT_LE(start.GetMilliseconds(), 65000);
    EXPECT_GE(end.GetMilliseconds(), 115000);
    EXPECT_LE(end.GetMilliseconds(), 125000);
}

}  // namespace vekfile_calculate_run_test

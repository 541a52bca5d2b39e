// What a run reads of its results sets and of the run check it is lent:
// the steepest slope over its probes and overlays, the area-under-curve
// results, the F0 display check state, and the furnace run check's verdict
// and set-point removal.
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/checks/furnace_run_check.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/results/slope_analysis_results.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/analysis/tests/results_run_fixture.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "kalvix/model/survey/furnace_survey_set_point.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace vekfile_results_queries_test {

using results_run::TestRun;
using results_run::Trace;

namespace {

// Gives the run a set of one analysis (a copy of it) and returns the run's
// copy.
CAnalysis* AddSetOf(CVekfile* run, CAnalysis&& analysis)
{
    CResultsSet set;
    set.AddAnalysis(&analysis);
    run->AddResultsSet(set);
    return run->GetResultsSet(run->GetResultsSetCount() - 1)->GetAnalysis(0);
}

// Slope results that give row i the steepest rise rises[i] at (i + 1) s;
// NaN leaves the row invalid.
void FillSlopes(CAnalysis* analysis, const std::vector<double>& rises)
{
    analysis->CreateResults();
    auto* results = dynamic_cast<CSlopeAnalysisResults*>(analysis->GetResults());
    ASSERT_NE(results, nullptr);
    results->ResetTable(static_cast<int>(rises.size()), 1);
    for (int i = 0; i < static_cast<int>(rises.size()); ++i) {
        CSlopeResult entry;
        if (rises[static_cast<size_t>(i)] == rises[static_cast<size_t>(i)]) {
            entry.SetSteepestRise(rises[static_cast<size_t>(i)]);
            entry.SetSteepestRiseTime(CMilliseconds(1000LL * (i + 1)));
            entry.SetValid(1);
        }
        results->SetSlopeResult(i, 0, entry);
    }
}

void AddSlopes(CVekfile* run, const std::vector<double>& rises)
{
    FillSlopes(AddSetOf(run, CSlopeAnalysis()), rises);
}

// Temperature probes 1, 3 and 4 (4 disabled) around a humidity probe 2:
// slope rows 0, 1 and 2 belong to probe indices 0, 2 and 3.
void AddProbes(TestRun& r)
{
    r.Add(Trace(1, {20.0, 30.0}));
    CProbeResult* humidity = Trace(2, {50.0, 60.0});
    humidity->SetMeasurementType(1);
    r.Add(humidity);
    r.Add(Trace(3, {20.0, 40.0}));
    r.Add(Trace(4, {20.0, 90.0}));
    r->GetProbeResult(3)->SetEnabled(0);
}

}  // namespace

TEST(VekfileSteepestSlope, EnabledProbesOfTheTypeInTheRunAndVisibleOverlays)
{
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        std::vector<double> rises;
        std::vector<int> filter;   // empty: none
        int analysisType;
        double steepest;
        int probe;
        long long time;
    };
    const Case cases[] = {
        {"the steepest enabled probe", {2.0, 3.5, 9.0}, {}, 5, 3.5, 2, 2000},
        {"filtered out by probe index", {2.0, 3.5, 9.0}, {1, 1, 0}, 5, 2.0, 0, 1000},
        {"a filter shorter than the probes includes the rest", {2.0, 3.5}, {1}, 5, 3.5, 2, 2000},
        {"an invalid row is passed over", {2.0, kNaN, 9.0}, {}, 5, 2.0, 0, 1000},
        {"only rises above 0 count", {-1.0, 0.0}, {}, 5, 0.0, -7, -7},
        {"only slope analyses are read", {2.0, 3.5}, {}, 4, 0.0, -7, -7},
    };
    for (const Case& c : cases) {
        TestRun r;
        AddProbes(r);
        AddSlopes(r.get(), c.rises);
        int probe = -7;
        double steepest = -1.0;
        CMilliseconds time(-7);
        r->FindSteepestSlope(false, 0, c.analysisType, 0, probe, steepest, time, c.filter.empty() ? nullptr : &c.filter);
        EXPECT_DOUBLE_EQ(steepest, c.steepest) << c.name;
        EXPECT_EQ(probe, c.probe) << c.name;
        EXPECT_EQ(time.GetMilliseconds(), c.time) << c.name;
    }

    TestRun r;
    AddProbes(r);
    AddSlopes(r.get(), {2.0, 3.5});
    auto* overlay = new CVekfile(0);
    overlay->AddProbeResult(Trace(1, {20.0, 60.0}));
    r->AddOverlay(overlay);   // takes copies of the base run's sets
    FillSlopes(overlay->GetResultsSet(0)->GetAnalysis(0), {6.0});
    int probe = -7;
    double steepest = -1.0;
    CMilliseconds time(-7);
    r->FindSteepestSlope(true, 0, 5, 0, probe, steepest, time);
    EXPECT_DOUBLE_EQ(steepest, 6.0);
    EXPECT_EQ(probe, 0);   // the index within the overlay
    r->SetOverlayVisible(0, 0);
    r->FindSteepestSlope(true, 0, 5, 0, probe, steepest, time);
    EXPECT_DOUBLE_EQ(steepest, 3.5);

    // The base run hidden and no visible overlay: 0, nothing else written.
    r->m_bShowBaseRun = 0;
    probe = -7;
    time = CMilliseconds(-7);
    r->FindSteepestSlope(true, 0, 5, 0, probe, steepest, time);
    EXPECT_DOUBLE_EQ(steepest, 0.0);
    EXPECT_EQ(probe, -7);
    EXPECT_EQ(time.GetMilliseconds(), -7);
}

TEST(VekfileResultsQueries, AreaUnderCurveResultsOfTheFirstShownRunThatHasThem)
{
    TestRun r;
    r.Add(Trace(1, {20.0, 30.0}));
    EXPECT_EQ(r->GetFirstAnalysisOutput(true, false), nullptr);   // no sets

    auto* overlay = new CVekfile(0);
    overlay->AddProbeResult(Trace(1, {20.0, 30.0}));
    r->AddOverlay(overlay);
    CAnalysis* overlayArea = AddSetOf(overlay, CAreaUnderCurveAnalysis());
    overlayArea->CreateResults();
    CAnalysis* baseArea = AddSetOf(r.get(), CAreaUnderCurveAnalysis());
    EXPECT_EQ(r->GetFirstAnalysisOutput(false, false), nullptr);   // without results
    EXPECT_EQ(r->GetFirstAnalysisOutput(true, false), overlayArea->GetResults());

    baseArea->CreateResults();
    EXPECT_EQ(r->GetFirstAnalysisOutput(true, true), baseArea->GetResults());
    r->m_bShowBaseRun = 0;
    EXPECT_EQ(r->GetFirstAnalysisOutput(true, true), overlayArea->GetResults());
    EXPECT_EQ(r->GetFirstAnalysisOutput(true, false), baseArea->GetResults());
    r->SetOverlayVisible(0, 0);
    EXPECT_EQ(r->GetFirstAnalysisOutput(true, true), nullptr);
}

TEST(VekfileResultsQueries, F0CheckStateOnlyFromASetThatAnF0AnalysisLeads)
{
    CAnalysisDisplayOptions options;   // the leading analysis only points at them
    TestRun r;
    EXPECT_EQ(r->GetF0DisplayCheckState(), 0);

    // An F0 analysis behind another analysis does not count.
    CResultsSet mixed;
    CSlopeAnalysis slope;
    CF0Analysis behind;
    auto* behindOptions = new CAnalysisDisplayOptions;
    behindOptions->SetViewSwitchState(1);
    behind.SetDisplayOptions(behindOptions);
    mixed.AddAnalysis(&slope);
    mixed.AddAnalysis(&behind);
    r->AddResultsSet(mixed);
    EXPECT_EQ(r->GetF0DisplayCheckState(), 0);

    CAnalysis* leading = AddSetOf(r.get(), CF0Analysis());
    leading->SetDisplayOptions(nullptr);
    EXPECT_EQ(r->GetF0DisplayCheckState(), 0);   // no display options
    options.SetViewSwitchState(1);
    leading->SetDisplayOptions(&options);
    EXPECT_EQ(r->GetF0DisplayCheckState(), 1);
    options.SetViewSwitchState(0);
    EXPECT_EQ(r->GetF0DisplayCheckState(), 0);
}

TEST(VekfileRunCheck, VerdictAndSurveyParametersHandedToTheCheck)
{
    TestRun r;
    EXPECT_FALSE(r->IsRunCheckPassed(nullptr));
    CRunCheck plain;
    EXPECT_TRUE(r->IsRunCheckPassed(&plain));

    auto* survey = new CFurnaceSurveyAnalysisParameters;
    for (double temperature : {100.0, 200.0, 300.0}) {
        CFurnaceSurveyAnalysisSetPoint point;
        point.SetSetPointTemperature(CDegreesC(temperature, kUnitCelsius));
        survey->AddSetPoint(point);
    }
    r.recipe->AddAnalysisParameters(survey);
    CFurnaceRunCheck check;
    check.SetUp(survey, 0, 0, 0, 0);
    ASSERT_EQ(check.GetSetPointCheckCount(), 3);
    EXPECT_FALSE(r->IsRunCheckPassed(&check));
    check.GetSetPointCheck(0)->m_nState = CFurnaceSurveySetPointCheck::stateStabilised;

    // Value 1 takes the reached set points out of the recipe's parameters.
    ApplyFurnaceSurveyParametersToRunCheck(r.get(), 1, &check);
    ASSERT_EQ(survey->GetSetPointCount(), 2);
    EXPECT_DOUBLE_EQ(survey->GetSetPoint(0)->GetSetPointTemperature().GetCelsius(), 200.0);

    // Nothing without a check or a run; the plain check ignores them.
    ApplyFurnaceSurveyParametersToRunCheck(r.get(), 0, nullptr);
    ApplyFurnaceSurveyParametersToRunCheck(nullptr, 0, &check);
    ApplyFurnaceSurveyParametersToRunCheck(r.get(), 0, &plain);
    EXPECT_EQ(survey->GetSetPointCount(), 2);

    check.GetSetPointCheck(1)->m_nState = CFurnaceSurveySetPointCheck::stateInTolerance;
    check.GetSetPointCheck(2)->m_nState = CFurnaceSurveySetPointCheck::stateSearching;
    EXPECT_TRUE(r->IsRunCheckPassed(&check));
}

}  // namespace vekfile_results_queries_test

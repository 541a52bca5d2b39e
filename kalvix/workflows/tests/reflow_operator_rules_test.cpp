// A reflow operator run's name, the survey alarms its bands switch on, the
// survey's mean probes and where the run is laid against its baseline.
#include "kalvix/workflows/reflow_operator_rules.h"

#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/results/reflow_marquon_analysis_results.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/reflow_marquon_analysis_parameters.h"
#include "kalvix/logger/measurements.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/oven_start.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/run/vekfile_overlay_parameters.h"
#include "kalvix/model/run/virtual_probe_calculation_parameters.h"
#include "platform/afx/datetime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace reflow_operator_rules_test {
namespace {

TEST(ReflowOperatorRun, NamedAfterTheSurveyAndKeptBesideARunOfTheSameMinute)
{
    // The set stands for the files on disk and is captured by reference, so the path inserted
    // below is seen by the later calls.
    std::set<std::string> taken;
    auto exists = [&taken](const CString& path) { return taken.count(path.GetString()) != 0; };
    // The 59 seconds show that the stamp cuts to the minute and does not round up to 09-06.
    const COleDateTime start(2026, 12, 20, 9, 5, 59);
    // The run takes the survey's folder and its name without the extension, followed by the stamp
    // and the new extension.
    const CString first = ReflowOperatorRunPath("/surveys/Line 2 survey.vek", start, ".vkm", exists);
    EXPECT_EQ(first, CString("/surveys/Line 2 survey 2026-12-20 09-05.vkm"));
    taken.insert(first.GetString());
    EXPECT_EQ(ReflowOperatorRunPath("/surveys/Line 2 survey.vek", start, ".vkm", exists),
              CString("/surveys/Line 2 survey 2026-12-20 09-05 (2).vkm"));
    EXPECT_EQ(ReflowOperatorRunPath("", start, ".vkm", exists), CString(" 2026-12-20 09-05.vkm"))
        << "a survey without a name gives the stamp alone, without a folder";
}

TEST(ReflowOperatorRun, TheInnerBandsAlarmsNeedTwoBands)
{
    for (const int bands : {1, 2}) {
        SCOPED_TRACE(bands);
        CReflowMarquonAnalysisParameters parameters;
        // The alarms are created first and then all switched off, so one found enabled later was
        // enabled by the call under test.
        parameters.ResetAlarmParameters(0);
        for (int i = 0; i < parameters.GetAlarmParametersCount(); ++i)
            parameters.GetAlarmParameters(i)->SetEnabled(0);
        EnableReflowSurveyAlarms(&parameters, bands);
        // The counts prove that alarms of both types exist. Without them the checks in the loop
        // could pass by never running.
        int typeOne = 0, typeTwo = 0;
        for (int i = 0; i < parameters.GetAlarmParametersCount(); ++i) {
            const CAlarmParameters* alarm = parameters.GetAlarmParameters(i);
            if (alarm->GetAlarmType() == 1) {
                ++typeOne;
                EXPECT_TRUE(alarm->IsEnabled());
            } else if (alarm->GetAlarmType() == 2) {
                ++typeTwo;
                // Type 2 alarms must stay off with one band and come on with two, whereas type 1
                // alarms are on in both cases.
                EXPECT_EQ(alarm->IsEnabled() != 0, bands == 2);
            }
        }
        EXPECT_GT(typeOne, 0);
        EXPECT_GT(typeTwo, 0);
    }
}

TEST(ReflowOperatorRun, TheVerdictLightsOneLampAndAWarningOnlyWithThreeLamps)
{
    struct SLightsCase
    {
        int verdict;
        bool threeLights;
        bool red, amber, green;
    };
    // Verdicts 0, 1 and 2 stand for red, amber and green. With two lamps verdict 1 lights nothing,
    // and an unknown verdict such as 7 lights nothing either.
    for (const SLightsCase& c : {SLightsCase{0, true, true, false, false}, SLightsCase{1, true, false, true, false},
                                 SLightsCase{2, true, false, false, true}, SLightsCase{0, false, true, false, false},
                                 SLightsCase{1, false, false, false, false}, SLightsCase{2, false, false, false, true},
                                 SLightsCase{7, true, false, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.verdict << (c.threeLights ? " three" : " two"));
        const SReflowTrafficLights lights = ReflowTrafficLights(c.verdict, c.threeLights);
        EXPECT_EQ(lights.red, c.red);
        EXPECT_EQ(lights.amber, c.amber);
        EXPECT_EQ(lights.green, c.green);
        // Each text goes with its lamp, so a warning shown on two lamps has neither amber nor a
        // warning text.
        EXPECT_EQ(lights.failText, c.red);
        EXPECT_EQ(lights.warningText, c.amber);
        EXPECT_EQ(lights.passText, c.green);
    }
}

// A survey without a curve leaves every survey result unset ("n/a"): such a
// run was judged nowhere, and it lights the amber lamp with its reason
// rather than green.
TEST(ReflowOperatorRun, ARunIsJudgedOnlyWhenItsSurveyResultsHoldAValidEntry)
{
    std::unique_ptr<CVekfile> run = MakeSampleRun(2, 20, [](int, int sample) { return 20.0 + sample; }, true);
    EXPECT_FALSE(ReflowSurveyJudgedRun(*run)) << "no survey results at all";
    CResultsSet set;
    CReflowMarquonAnalysis analysis(run.get());
    set.AddAnalysis(&analysis);
    run->AddResultsSet(set);
    // The results are fetched back from the run because ReflowSurveyJudgedRun is given only the
    // run; changing the local set would not be a reliable way to reach them.
    CResultsSet* stored = run->GetResultsSet(0);
    ASSERT_NE(stored, nullptr);
    stored->SetVekfile(run.get());
    // The cast gives null if the results are of another kind, and the assertion then ends the test
    // before they are used.
    auto* results = dynamic_cast<CReflowMarquonAnalysisResults*>(stored->GetAnalysis(0)->GetResults());
    ASSERT_NE(results, nullptr);
    // The table now has two probes and one column, but no entry is valid yet, so having a table
    // does not by itself count as being judged.
    results->ResetTable(2, 1);
    EXPECT_FALSE(ReflowSurveyJudgedRun(*run)) << "every probe n/a";
    // One valid entry is enough, although the other probe's entry is still unset.
    results->GetEntry(1, 0)->SetValid(1);
    EXPECT_TRUE(ReflowSurveyJudgedRun(*run));

    const SReflowTrafficLights lights = ReflowNotJudgedLights();
    // Amber is shared with the warning verdict, so the separate text is what tells an unjudged run
    // from a run with a warning.
    EXPECT_TRUE(lights.amber && lights.notJudgedText);
    EXPECT_FALSE(lights.red || lights.green || lights.passText || lights.failText || lights.warningText);
}

TEST(ReflowOperatorRun, ARunIsPreparedOnceUnlessItLostItsNameOrCorrectionsComeFirst)
{
    // The arguments say in order whether there is a run, whether it has a file name, whether it
    // was prepared before and whether the correction page comes first. A prepared run is prepared
    // again only for a missing name or for corrections, and nothing happens without a run.
    EXPECT_TRUE(ShouldPrepareReflowRun(true, true, false, false)) << "the first visit";
    EXPECT_FALSE(ShouldPrepareReflowRun(true, true, true, false)) << "a second visit keeps the lights";
    EXPECT_TRUE(ShouldPrepareReflowRun(true, true, true, true)) << "the correction page lies before";
    EXPECT_TRUE(ShouldPrepareReflowRun(true, false, true, false)) << "a run without a file name";
    EXPECT_FALSE(ShouldPrepareReflowRun(false, false, true, false)) << "no run to rename";
}

// The survey's mean definitions come over with the entries of its
// measured temperature probes; the run's own definitions go, and its mean
// probe is built.
TEST(ReflowOperatorRun, TheSurveysMeanProbesComeOverOnTheRunsProbes)
{
    // The two runs differ in probe count and in values, so a mean worked out from the survey's
    // probes could not pass for the run's own.
    std::unique_ptr<CVekfile> survey = MakeSampleRun(4, 20, [](int p, int s) { return 20.0 + p + s; }, false);
    survey->GetProbeResult(2)->SetMeasurementType(1);   // a humidity probe has no entry
    survey->AddDerivedProbe(1, {1, 0, 1, 1}, CVirtualProbeCalculationParameters::kindMean);
    // This second definition is not a mean and must stay behind in the survey.
    survey->AddDerivedProbe(1, {1, 1, 1, 1}, CVirtualProbeCalculationParameters::kindFirstDerivative);
    std::unique_ptr<CVekfile> run = MakeSampleRun(3, 20, [](int p, int s) { return 20.0 + 2 * p + s; }, true);
    run->GetProcessFile()->SetProduct(new CProduct);
    // The run's own definition is there to be removed; its kind differs from a mean, so a leftover
    // would be noticed.
    run->AddDerivedProbe(1, {1, 1, 1}, CVirtualProbeCalculationParameters::kindMaximumPeakDifference);

    TakeSurveyMeanProbes(*survey, *run);
    const CVirtualProbeCalculationParameters* taken = run->GetDerivedProbeParameters(0);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->m_nKind, CVirtualProbeCalculationParameters::kindMean);
    EXPECT_EQ(taken->m_nEnabled, 1);
    // The survey's selection was 1, 0, 1, 1. Its third entry belongs to the humidity probe and
    // drops out, which leaves 1, 0, 1 for the run's three probes.
    EXPECT_EQ(taken->m_probeSelection, (std::vector<int>{1, 0, 1}));
    // One definition is left, so both the run's old one and the survey's derivative are gone.
    EXPECT_EQ(run->GetDerivedProbeParameters(1), nullptr);
    // The mean of probes 1 and 3 of the run: 20 + 2 at the first sample.
    ASSERT_EQ(run->GetProbeCount(), 4);
    const CProbeResult* mean = run->GetProbeResult(3);
    ASSERT_TRUE(mean->IsDerived());
    ASSERT_NE(mean->GetMeasurements(), nullptr);
    // The selected probes are those at index 0 and 2, which start at 20 and 24, so their mean is
    // 22.
    EXPECT_DOUBLE_EQ(mean->GetMeasurements()->GetValue(0), 22.0);
}

namespace {

// An oven profile on one-second samples peaking at the sample.
std::unique_ptr<CVekfile> ProfileRun(int peak)
{
    // The curve has the same shape whatever the peak, so moving the peak by 7 samples moves the
    // whole profile by 7 seconds. Probe p lies p degrees higher, which does not change the timing.
    return MakeSampleRun(2, 120, [peak](int p, int s) { return 25.0 + p + 200.0 * std::exp(-std::pow((s - peak) / 15.0, 2)); },
                         true);
}

} // namespace

// The run's oven start moves so that its profile lies on the baseline's;
// the baseline's probe offsets are cleared unless they are the survey's own.
TEST(ReflowOperatorRun, TheRunIsLaidOnItsBaselineInTime)
{
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        // This run peaks at sample 67 and its baseline at 60; the alignment has to find that
        // difference from the curves.
        std::unique_ptr<CVekfile> run = ProfileRun(67);
        auto* curve = new CToleranceCurve;
        // The trace must be a copy, because the run it is taken from is a temporary that is gone
        // at the end of this statement.
        curve->SetTrace(new CProbeResult(*ProfileRun(60)->GetProbeResult(0)), CToleranceCurve::traceOuterUpper);
        // An offset other than zero is set so that its clearing can be seen after the alignment.
        curve->GetTrace(CToleranceCurve::traceOuterUpper)->SetAlignmentOffset(CMilliseconds(2000));
        run->GetRecipe()->AddToleranceCurve(curve);
        std::unique_ptr<CVekfile> baseline = ProfileRun(60);
        // A baseline that does not start at zero shows that the new start is counted from the
        // baseline's start and is not just the shift.
        baseline->SetStartTimes(CMilliseconds(5000));
        baseline->GetProbeResult(1)->SetAlignmentOffset(CMilliseconds(3000));
        // The plain pointer is taken before release() empties the unique_ptr, since the test still
        // needs the baseline after handing it over.
        CVekfile* overlay = baseline.get();
        ASSERT_GE(run->AddOverlay(baseline.release()), 0);
        ASSERT_NE(overlay->GetOverlayParameters(), nullptr);

        ASSERT_TRUE(AlignRunOnBaseline(*run, *overlay, keep));
        // Peaks 7 s apart: the run starts 7 s after the baseline does.
        EXPECT_EQ(run->GetFirstStartTime().GetMilliseconds(), 12000);
        EXPECT_EQ(overlay->GetFirstStartTime().GetMilliseconds(), 5000) << "the baseline stays";
        EXPECT_EQ(overlay->GetOverlayParameters()->GetProbeAlignmentMode(), 1);
        // The flag decides here: the 3000 set above survives when the offsets are to be kept and
        // becomes 0 otherwise.
        EXPECT_EQ(overlay->GetProbeResult(1)->GetAlignmentOffset().GetMilliseconds(), keep ? 3000 : 0);
        // The tolerance trace loses its offset of 2000 in both cases, whatever the flag says.
        EXPECT_EQ(curve->GetTrace(CToleranceCurve::traceOuterUpper)->GetAlignmentOffset().GetMilliseconds(), 0);
        // The recipe must agree with the run, so its oven start is a fixed time with the same 5000
        // + 7000 = 12000.
        const COvenStart& start = run->GetRecipe()->GetOvenStart();
        EXPECT_EQ(start.GetStartMode(), COvenStart::modeValue);
        EXPECT_EQ(start.GetStartType(), COvenStart::typeTime);
        EXPECT_EQ(start.GetTime().GetMilliseconds(), 12000);
    }
    // A run that is no overlay has nothing to be laid on.
    std::unique_ptr<CVekfile> run = ProfileRun(67);
    // This baseline is never added to the run as an overlay, so the alignment is refused and the
    // run's start stays at 0.
    std::unique_ptr<CVekfile> loose = ProfileRun(60);
    EXPECT_FALSE(AlignRunOnBaseline(*run, *loose, false));
    EXPECT_EQ(run->GetFirstStartTime().GetMilliseconds(), 0);
}

TEST(ReflowOperatorRun, ARunIsSetUpWhenItsOvenAndRecipeHaveNames)
{
    // A missing process file gives the same flag, 1, as a missing name.
    EXPECT_EQ(PrepareReflowRunSetUp(nullptr, "Baseline"), 1);
    struct SSetUpCase
    {
        const char* oven;
        const char* recipe;
        int flag;
    };
    // The flag is 0 only when both names are there; one empty name is enough for 1.
    for (const SSetUpCase& c : {SSetUpCase{"Line 4", "Lead free", 0}, SSetUpCase{"", "Lead free", 1},
                                SSetUpCase{"Line 4", "", 1}}) {
        SCOPED_TRACE(testing::Message() << c.oven << "/" << c.recipe);
        std::unique_ptr<CVekfile> run = ProfileRun(60);
        run->GetOven()->SetManufacturer(c.oven);
        run->GetRecipe()->SetName(c.recipe);
        auto* curve = new CToleranceCurve;
        run->GetRecipe()->AddToleranceCurve(curve);
        EXPECT_EQ(PrepareReflowRunSetUp(run->GetProcessFile(), "Baseline"), c.flag);
        // The curve gets the baseline's name in every case, including those where the flag reports
        // a missing name.
        EXPECT_EQ(curve->GetFilename(), CString("Baseline"));
    }
}

} // namespace
} // namespace reflow_operator_rules_test

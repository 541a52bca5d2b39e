// The reflow operator verdict page: which lamps a run lights, how often the
// run is prepared, and the page as the last one of a wizard started from
// the main window.
#include "kalvix/prediction/ui/reflow_operator_traffic_lights.h"

#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/results/reflow_marquon_analysis_results.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/records/alarm.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QLabel>

#include <memory>
#include <vector>

namespace reflow_operator_traffic_lights_test {
namespace {

// Stands in for the wizard behind the page. It owns the run and lends the page a raw pointer,
// which is null until a test sets one. Preparing only counts the calls and leaves the run as it
// is.
class CFakeReflowRunSource : public IReflowOperatorRunSource
{
public:
    CVekfile* GetDownloadedRun() const override { return run.get(); }
    void PrepareDownloadedRun() override { ++preparations; }
    bool IsStartedFromDocument() const override { return fromDocument; }
    void SetRunComplete() override { complete = true; }
    std::unique_ptr<CVekfile> run;
    int preparations = 0;
    bool fromDocument = false;
    bool complete = false;
};

// Ids come back in the order of the list below, lamps before texts, so expected vectors must use
// that order too. isHidden is asked because the page itself is never shown: isVisible would be
// false for all its controls.
std::vector<int> ShownControls(const CWizardDlgBase& page)
{
    std::vector<int> shown;
    for (int id : {IDC_REFLOW_TWO_RED, IDC_REFLOW_TWO_GREEN, IDC_REFLOW_THREE_RED, IDC_REFLOW_THREE_AMBER,
                   IDC_REFLOW_THREE_GREEN, IDC_REFLOW_FAIL_TEXT, IDC_REFLOW_WARNING_TEXT, IDC_REFLOW_PASS_TEXT,
                   IDC_REFLOW_NOT_JUDGED_TEXT})
        if (!page.GetDlgItem(id)->isHidden())
            shown.push_back(id);
    return shown;
}

TEST(ReflowOperatorTrafficLights, WithoutARunTheTwoLampPageShowsGreenAndThePassText)
{
    kalvix::ui::test::App();
    CFakeAppServices services;
    CFakeReflowRunSource source;
    CReflowMarquonOperatorModeWizardTrafficLights page(nullptr, &source);
    EXPECT_TRUE(ShownControls(page).empty()) << "nothing lit before the verdict";
    page.OnActivatePage(TRUE, TRUE);
    // Preparation is requested even when the source has no run, so an implementation has to cope
    // with that.
    EXPECT_EQ(source.preparations, 1);
    EXPECT_EQ(ShownControls(page), (std::vector<int>{IDC_REFLOW_TWO_GREEN, IDC_REFLOW_PASS_TEXT}));
    EXPECT_EQ(page.HideFinish(), 1);
}

TEST(ReflowOperatorTrafficLights, AFailedRunAgainstTwoBandsLightsRedAndIsPreparedOnce)
{
    kalvix::ui::test::App();
    CFakeAppServices services;
    CFakeReflowRunSource source;
    source.run = MakeSampleRun(2, 30, [](int, int sample) { return 20.0 + sample; }, true);
    source.run->SetFilename("/runs/line 1.vek");
    auto* curve = new CToleranceCurve;
    // Two bands bring up the three-lamp set, where the page without a run used the two-lamp set.
    // The recipe takes the curve over.
    curve->SetBandCount(2);
    source.run->GetProcessFile()->GetRecipe()->AddToleranceCurve(curve);
    source.run->AddAlarm(CAlarm());
    // Guards the set-up: the one alarm turns the status to 0, while the same kind of run without
    // alarms has status 2 in the next test.
    ASSERT_EQ(source.run->GetRunStatus(), 0);
    CReflowMarquonOperatorModeWizardTrafficLights page(nullptr, &source);
    page.OnActivatePage(TRUE, TRUE);
    EXPECT_EQ(ShownControls(page), (std::vector<int>{IDC_REFLOW_THREE_RED, IDC_REFLOW_FAIL_TEXT}));

    // Back and forward again: the lamps stay, the run is not judged twice.
    page.OnActivatePage(TRUE, FALSE);
    page.OnActivatePage(TRUE, TRUE);
    EXPECT_EQ(source.preparations, 1);
    // With the correction factors asked for first it is judged anew.
    page.m_bCorrectionPrompt = 1;
    // The flag lifts the once-only rule, since correction factors can change between two visits.
    // The count therefore goes from 1 to 2.
    page.OnActivatePage(TRUE, TRUE);
    EXPECT_EQ(source.preparations, 2);
}

// A run without alarms whose survey results are all unset (its survey had
// no curve: a plain run file made into a survey) has not passed. Once a
// probe is judged, the run's own verdict lights again.
TEST(ReflowOperatorTrafficLights, ARunTheSurveyJudgedNowhereLightsAmberWithItsReason)
{
    kalvix::ui::test::App();
    CFakeAppServices services;
    // 0 stands for no curve at all. The two-lamp set has no amber lamp, so the page must use the
    // three-lamp set here whatever the number of bands.
    for (int bands : {0, 1, 2}) {
        SCOPED_TRACE(bands);
        CFakeReflowRunSource source;
        source.run = MakeSampleRun(2, 30, [](int, int sample) { return 20.0 + sample; }, true);
        source.run->SetFilename("/runs/line 1.vek");
        if (bands > 0) {
            auto* curve = new CToleranceCurve;
            curve->SetBandCount(bands);
            source.run->GetProcessFile()->GetRecipe()->AddToleranceCurve(curve);
        }
        // The run's own status is the one that goes with a pass, so the amber lamp can only come
        // from the missing survey results.
        ASSERT_EQ(source.run->GetRunStatus(), 2);
        CReflowMarquonOperatorModeWizardTrafficLights page(nullptr, &source);
        page.OnActivatePage(TRUE, TRUE);
        EXPECT_EQ(ShownControls(page), (std::vector<int>{IDC_REFLOW_THREE_AMBER, IDC_REFLOW_NOT_JUDGED_TEXT}));
    }

    CFakeReflowRunSource source;
    source.run = MakeSampleRun(2, 30, [](int, int sample) { return 20.0 + sample; }, true);
    CResultsSet set;
    CReflowMarquonAnalysis analysis(source.run.get());
    set.AddAnalysis(&analysis);
    source.run->AddResultsSet(set);
    // The run's own results set is fetched back and tied to the run, and the entry is changed
    // there. Changing the local set would not surely reach what the page reads.
    source.run->GetResultsSet(0)->SetVekfile(source.run.get());
    auto* results =
        dynamic_cast<CReflowMarquonAnalysisResults*>(source.run->GetResultsSet(0)->GetAnalysis(0)->GetResults());
    ASSERT_NE(results, nullptr);
    // One valid entry is enough: the table is 1 by 1 although the run has two probes. With no
    // curve in the recipe the verdict returns to the two-lamp set, unlike the amber of the round
    // with 0 bands.
    results->ResetTable(1, 1);
    results->GetEntry(0, 0)->SetValid(1);
    CReflowMarquonOperatorModeWizardTrafficLights page(nullptr, &source);
    page.OnActivatePage(TRUE, TRUE);
    EXPECT_EQ(ShownControls(page), (std::vector<int>{IDC_REFLOW_TWO_GREEN, IDC_REFLOW_PASS_TEXT})) << "judged";
}

TEST(ReflowOperatorTrafficLights, StartedFromTheMainWindowThePageFinishesWithTheRunComplete)
{
    kalvix::ui::test::App();
    CFakeAppServices services;
    CFakeReflowRunSource source;
    source.fromDocument = true;
    CReflowMarquonOperatorModeWizardTrafficLights page(nullptr, &source);
    // Finish is offered here, while a source not started from the document gives 1. This is asked
    // before activation, so it depends on the source alone and not on a verdict.
    EXPECT_EQ(page.HideFinish(), 0);
    page.OnActivatePage(TRUE, TRUE);
    // Activating the page is what reports the run complete; no press of Finish is involved.
    EXPECT_TRUE(source.complete);
    const auto* pass = page.GetDlgItemAs<QLabel>(IDC_REFLOW_PASS_TEXT);
    ASSERT_NE(pass, nullptr);
    EXPECT_FALSE(pass->isHidden());
    // The same label serves both starts and only its wording differs, so the test checks that the
    // ordinary pass text was replaced.
    EXPECT_NE(pass->text().toStdString(), "The run is within the survey's limits.") << "the completion text";
}

} // namespace
} // namespace reflow_operator_traffic_lights_test

// The baseline-survey operator wizard offscreen: where it starts, how a
// downloaded run is set up from its survey, named and judged, and what its
// save and run-again pages do.
#include "kalvix/workflows/ui/operator_wizard.h"

#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/tests/support/fake_comms_host.h"
#include "kalvix/dialogs/ui/vekfile_save.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/bitmap_resources.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/temperature_limits.h"
#include "kalvix/model/recipes/furnace_recipe.h"
#include "kalvix/model/run/records/alarm.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/users_manager.h"
#include "kalvix/testing/scoped_string_loader.h"
#include "kalvix/workflows/operator_mode_options.h"
#include "kalvix/workflows/operator_mode_rules.h"
#include "kalvix/workflows/survey_verdict.h"
#include "kalvix/workflows/ui/operator_mode_pages.h"
#include "kalvix/workflows/ui/operator_run_services.h"
#include "kalvix/workflows/ui/operator_wizard_pages.h"
#include "kalvix/workflows/ui/baseline_results_grid.h"
#include "kalvix/workflows/ui/tests/support/fake_operator_runs.h"
#include "kalvix/workflows/ui/tests/support/wizard_download_run.h"
#include "platform/afx/datetime.h"
#include "platform/afx/system_path.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QLabel>
#include <QListWidget>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace operator_wizard_test {
namespace {

// Peak limits (red-low, amber-low, amber-high, red-high) and time limits in
// seconds of the survey; the survey level is 0 unless given.
struct SSurveyLimits
{
    // The defaults grade the sample run green: its peaks of 69 to 71 lie between amber-low 10 and
    // amber-high 80. A test moves just the limit it is about.
    double peak[4] = {0, 10, 80, 90};
    // With the level at 0 the sample run is above it for its whole 49 s, which lies between
    // amber-low 2 and amber-high 1000, so time does not spoil a green verdict either.
    long long seconds[4] = {1, 2, 1000, 2000};
    double level = 0.0;
};

// Owns everything a wizard is built on, and gtest makes a new one for each test, so accounts,
// settings and saved files do not carry over. Tests fill users and options, build a wizard with
// MakeWizard, hand it a survey and a run, and then drive its pages directly instead of clicking
// through them.
class OperatorWizardTest : public ::testing::Test
{
protected:
    OperatorWizardTest() : manager(0, &host)
    {
        // Comes first because Qt needs its application object before the first widget, and every
        // wizard here is one.
        kalvix::ui::test::App();
        services.options = &options;
        services.commsManager = &manager;
        // This hands a pointer to a fixture member to code outside the fixture, so the destructor
        // has to take it back.
        SetVekfileSaveOptions(&options);
        options.SetVekfileDir(Folder());
        // The tests compare against these texts: the message box texts tell which question or
        // refusal came up, and the suffixes and "Untitled" turn up in the expected file names.
        for (const auto& [id, text] : std::vector<std::pair<UINT, const char*>>{
                 {2727, "Blank title"}, {1182, "Bad title"}, {2728, "Replace?"}, {761, ".vek"}, {786, ".vkm"},
                 {1647, ".pdf"}, {149, "Untitled"}, {343, "Lose the run?"}})
            CStringTable::Instance().Set(id, text);
    }
    // The body runs before the members are destroyed, so the save code lets go of the options
    // while they still exist.
    ~OperatorWizardTest() override { SetVekfileSaveOptions(nullptr); }

    COperatorWizardSettings& Settings() { return *options.GetOperatorWizardSettings(); }
    // Accounts have to be added before this call, because the page the wizard starts on depends on
    // them. Save mode passes no comms manager, as there is nothing to download then. The wizard
    // keeps pointers to the fixture's options and users, so it must not outlive the test.
    std::unique_ptr<COperatorWizard> MakeWizard(int saveMode = 0, int fromMainWindow = 0)
    {
        auto wizard =
            std::make_unique<COperatorWizard>(nullptr, saveMode ? nullptr : &manager, saveMode, fromMainWindow,
                                              &options, &users);
        wizard->EnsureInitialised();
        wizard->show();
        // Lets the events queued by show() be handled, so that the tests find the first page
        // already up.
        QApplication::processEvents();
        return wizard;
    }
    // Three probes rising one degree a second from 20, 21 and 22: peaks 69,
    // 70 and 71 after 49 s.
    static std::unique_ptr<CVekfile> Run()
    {
        // Sample 49 is the last of 50, so probe 2 ends at 20 + 2 + 49 = 71. The readings never
        // fall, which puts every probe's peak on the last sample.
        return MakeSampleRun(3, 50, [](int probe, int sample) { return 20.0 + probe + sample; }, false);
    }
    // A survey in the temporary folder whose recipe carries the limits.
    CVekfile* Survey(const SSurveyLimits& limits)
    {
        // The survey has the same readings as the run, so their peaks already coincide and the
        // judged values stay easy to work out by hand.
        std::unique_ptr<CVekfile> survey = Run();
        survey->SetRunType(4);
        // Automatic names take their folder and the title "Furnace 3" from here.
        survey->SetFilename(Folder() + "Furnace 3.vek");
        auto* recipe = new CFurnaceRecipe;
        CTemperatureLimits* peak = recipe->GetTemperatureLimits();
        peak->SetLowerFail(limits.peak[0]);
        peak->SetLowerWarning(limits.peak[1]);
        peak->SetUpperWarning(limits.peak[2]);
        peak->SetUpperFail(limits.peak[3]);
        CTimeLimits* time = recipe->GetTimeLimits();
        // The limits are given in seconds but stored in milliseconds: 25 becomes 25000.
        time->SetLowerFail(CMilliseconds(limits.seconds[0] * 1000));
        time->SetLowerWarning(CMilliseconds(limits.seconds[1] * 1000));
        time->SetUpperWarning(CMilliseconds(limits.seconds[2] * 1000));
        time->SetUpperFail(CMilliseconds(limits.seconds[3] * 1000));
        if (auto* levels = dynamic_cast<CTimeAtMeasurementAnalysisParameters*>(recipe->GetTimeAtLevelParameters())) {
            // Cleared first so that the level given is the only one the times are measured
            // against.
            levels->ClearLevels();
            levels->AddLevel(limits.level, 1, -1);
        }
        auto* process = new CProcessFile;
        process->SetOven(MakeSampleOven(49000, 4), 1);
        process->SetRecipe(recipe, 1);
        survey->SetProcessFile(process);
        // The process file comes from new and is not deleted here; with this the survey answers
        // for it.
        survey->SetProcessFileOwned(true);
        // The caller gets a bare pointer. The tests pass it to SetReferenceRun and never delete it
        // themselves.
        return survey.release();
    }
    // Ends in a slash so that a file name can be appended as it is. The folder and what was saved
    // in it go away with the fixture.
    CString Folder() const { return CString(folder.path().toUtf8().constData()) + "/"; }

    kalvix::testing::ScopedStringLoader strings;
    QTemporaryDir folder;
    CGlobalOptions options;
    CUsersManager users;
    CFakeAppServices services;
    // Must stay declared before the manager, which is constructed with its address and, as members
    // are destroyed in reverse order, is gone before the host is.
    CFakeCommsHost host;
    CCommsManager manager;
    // Collects what the wizard prints: printed for reports sent to the printer, pdfPaths for the
    // files of PDF reports. A test that loops over cases has to clear it itself.
    CFakeOperatorRuns runs;
};

// The same wizard starts on different pages depending on the accounts: none leads to the survey
// page, operator accounts lead to the name page, and opening it from the main window skips the
// names even though the accounts are there.
TEST_F(OperatorWizardTest, OperatorAccountsLeadInThroughTheNamePageAndAPasswordOnlyWhenThereIsOne)
{
    {
        auto wizard = MakeWizard();
        ASSERT_NE(wizard->GetShownPage(), nullptr);
        EXPECT_EQ(wizard->GetPageNumber(wizard->GetShownPage()), kSurveyPageSurvey) << "no accounts: the survey";
        EXPECT_EQ(wizard->m_nWizardKind, kSurveyOperatorWizardKind);
    }
    // An empty password is what lets Anna go straight on to the survey, while Ben has to pass the
    // password page.
    users.AddUser("Anna", "", CUser::kOperator);
    users.AddUser("Ben", "Secret", CUser::kOperator);
    auto wizard = MakeWizard();
    ASSERT_NE(wizard->GetShownPage(), nullptr);
    EXPECT_EQ(wizard->GetPageNumber(wizard->GetShownPage()), kSurveyPageName);
    // The page constants count from 1 but GetPage counts from 0, hence the - 1 here and in the
    // other tests.
    auto* names = dynamic_cast<COperatorWizardSelectOperatorName*>(wizard->GetPage(kSurveyPageName - 1));
    ASSERT_NE(names, nullptr);
    const struct {
        const char* name;
        int choice;  // 0 the survey page, 1 the password page
    } picks[] = {{"Anna", 0}, {"Ben", 1}};
    ASSERT_EQ(names->GetList()->count(), 2);
    for (const auto& pick : picks) {
        SCOPED_TRACE(pick.name);
        const QList<QListWidgetItem*> found = names->GetList()->findItems(QString::fromLatin1(pick.name), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        names->GetList()->setCurrentItem(found.front());
        // Completing the page is the step that takes the selected name over, so it comes before
        // the checks of the operator name and the next page.
        EXPECT_EQ(names->IsPageComplete(TRUE), 1);
        EXPECT_EQ(wizard->m_strOperatorName, CString(pick.name));
        EXPECT_EQ(names->GetNextChoice(), pick.choice);
    }
    // From the main window the accounts are not asked for, and the verdict
    // is the last page.
    auto main = MakeWizard(0, 1);
    EXPECT_EQ(main->GetPageNumber(main->GetShownPage()), kSurveyPageSurvey);
    EXPECT_FALSE(main->HasSuccessors(main->GetPage(kSurveyPageVerdict - 1)));
    auto* lights = dynamic_cast<COperatorWizardTrafficLights*>(main->GetPage(kSurveyPageVerdict - 1));
    ASSERT_NE(lights, nullptr);
    // As the last page it keeps its Finish button. In a wizard not opened from the main window the
    // same call gives 1, because more pages follow.
    EXPECT_EQ(lights->HideFinish(), 0);
}

// Every shown temperature probe's peak and time above the survey level are
// graded by the survey's limits; the lowest grade wins, and an amber or red
// run holds one alarm saying so.
TEST_F(OperatorWizardTest, TheRunIsGradedByItsSurveysPeakAndTimeLimits)
{
    // Verdicts are 0 for red, 1 for amber and 2 for green, so the worst result is the smallest
    // number.
    struct Case {
        const char* name;
        SSurveyLimits limits;
        int verdict;
    };
    SSurveyLimits green;
    SSurveyLimits redHigh;  // the hottest probe exactly at red-high
    // Amber-high is moved out of reach so that red-high alone can decide. Probe 2 peaks at exactly
    // 71, which shows that reaching a limit already counts as breaking it.
    redHigh.peak[2] = 200;
    redHigh.peak[3] = 71;
    SSurveyLimits amber;
    // Only probe 2, at 71, is above 70.5. One probe out of three is enough to turn the whole run
    // amber.
    amber.peak[2] = 70.5;
    SSurveyLimits shortTime;  // about 20 s above 50 degrees
    // Probe 0 reaches 50 at sample 30 and ends at 49, about 19 s; probes 1 and 2 get about 20 and
    // 21 s. All are under the 25 s amber-low but well over the 1 s red-low, so the run is amber.
    shortTime.level = 50;
    shortTime.seconds[1] = 25;
    SSurveyLimits coldTime;
    coldTime.level = 50;
    // The same 19 to 21 s now fall below red-low. Amber-low goes up to 26 as well to keep the
    // limits in ascending order.
    coldTime.seconds[0] = 25;
    coldTime.seconds[1] = 26;
    const Case cases[] = {{"inside the amber limits", green, 2},
                          {"one probe at red-high", redHigh, 0},
                          {"one probe above amber-high", amber, 1},
                          {"a short time above the level", shortTime, 1},
                          {"a time at red-low", coldTime, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto wizard = MakeWizard();
        wizard->SetReferenceRun(Survey(c.limits));
        std::unique_ptr<CVekfile> run = Run();
        // A leftover alarm shows what judging does to earlier ones. Amber and red must replace it,
        // leaving one alarm with code 840 and not two; green must leave it where it is.
        CAlarm old;
        old.SetTextCode(3);
        run->AddAlarm(old);
        // The run is moved into the wizard, so from here on it is reached through
        // GetDownloadedRun.
        wizard->SetDownloadedRun(std::move(run));
        // Must run before the judging: it gives the run the survey's process file, where the
        // limits are, and adds the survey as an overlay.
        wizard->PrepareRun();
        CVekfile* prepared = wizard->GetDownloadedRun();
        EXPECT_EQ(prepared->GetRunType(), 5);
        ASSERT_NE(dynamic_cast<CFurnaceRecipe*>(prepared->GetRecipe()), nullptr) << "the survey's process file";
        ASSERT_EQ(prepared->GetOverlayCount(), 1) << "the survey as the reference";
        // The survey is attached for reference but not drawn until someone switches it on.
        EXPECT_EQ(prepared->IsOverlayVisible(0), 0);
        EXPECT_EQ(wizard->EvaluateTrafficLight(), c.verdict);
        if (c.verdict == 2) {
            EXPECT_EQ(prepared->GetAlarmCount(), 1) << "green leaves the alarms alone";
        } else {
            ASSERT_EQ(prepared->GetAlarmCount(), 1);
            EXPECT_EQ(prepared->GetAlarm(0)->GetTextCode(), 840);
            // The warning flag is what tells the two alarms apart, since amber and red share the
            // same text code.
            EXPECT_EQ(prepared->GetAlarm(0)->GetWarning(), c.verdict == 1 ? 1 : 0);
        }
    }
}

// A probe of another measurement has no row in the temperature results:
// the peaks judged are those of the shown temperature probes themselves.
// Probe maxima are 69, 70 and 71; probe 0 measures humidity.
TEST_F(OperatorWizardTest, AProbeOfAnotherMeasurementDoesNotShiftTheProbesJudged)
{
    struct Case {
        const char* name;
        int hiddenProbe;
        int verdict;
    };
    SSurveyLimits lowPeak;  // amber below 70.5
    lowPeak.peak[1] = 70.5;
    // Probe 1 peaks at 70, under 70.5, so any case that shows it is amber. With probe 2 alone the
    // peak is 71 and the run is green; taking the row number for the probe number would judge 69
    // or 70 there and give amber. A hiddenProbe of -1 hides none.
    const Case cases[] = {{"both temperature probes shown: probe 1 peaks at 70", -1, 1},
                          {"only probe 1 shown", 2, 1},
                          {"only probe 2 shown, peaking at 71", 1, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto wizard = MakeWizard();
        wizard->SetReferenceRun(Survey(lowPeak));
        std::unique_ptr<CVekfile> run = Run();
        ASSERT_NE(run->GetProbeResult(0), nullptr);
        // Set before the run is handed over, so that the wizard sees the other measurement from
        // the start.
        run->GetProbeResult(0)->SetMeasurementType(3);
        if (c.hiddenProbe >= 0)
            run->SetProbeEnabled(c.hiddenProbe, 0);
        wizard->SetDownloadedRun(std::move(run));
        wizard->PrepareRun();
        EXPECT_EQ(wizard->EvaluateTrafficLight(), c.verdict);
    }
}

// Going back to the page must not prepare or judge the run a second time. Each preparation would
// add the survey as another overlay, so the overlay count gives a repeat away.
TEST_F(OperatorWizardTest, TheTrafficLightsPageJudgesOnceAndLightsOneLamp)
{
    SSurveyLimits amber;
    amber.peak[2] = 70.5;
    auto wizard = MakeWizard();
    wizard->SetReferenceRun(Survey(amber));
    wizard->SetDownloadedRun(Run());
    auto* page = dynamic_cast<COperatorWizardTrafficLights*>(wizard->GetPage(kSurveyPageVerdict - 1));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->HideFinish(), 1);
    page->OnActivatePage(TRUE, TRUE);
    // Leaves the page, so that the next call is a real return to it.
    page->OnActivatePage(FALSE, TRUE);
    page->OnActivatePage(TRUE, TRUE);
    EXPECT_EQ(page->GetVerdict(), 1);
    EXPECT_EQ(wizard->GetDownloadedRun()->GetOverlayCount(), 1) << "prepared once";
    // Asks whether the lamp would show if the page did. That works although the wizard is not on
    // this page, where plain isVisible() would be false for every lamp.
    for (int id : {IDC_SURVEY_AMBER_LAMP, IDC_SURVEY_AMBER_TEXT})
        EXPECT_TRUE(page->GetDlgItem(id)->isVisibleTo(page)) << id;
    for (int id : {IDC_SURVEY_RED_LAMP, IDC_SURVEY_RED_TEXT, IDC_SURVEY_GREEN_LAMP, IDC_SURVEY_GREEN_TEXT})
        EXPECT_FALSE(page->GetDlgItem(id)->isVisibleTo(page)) << id;
}

// The run is judged as the survey was: moved in time onto the survey by
// its peak and corrected by the survey's thermocouple correction before the
// traffic lights page grades it.
TEST_F(OperatorWizardTest, TheRunIsAlignedWithItsSurveyAndCorrectedLikeItBeforeItIsJudged)
{
    SSurveyLimits limits;  // amber above 65: the run's own peaks of 69 to 71 are amber
    limits.peak[2] = 65;
    // Peaks of the survey 30 s in, of the run 20 s in.
    const auto bell = [](int peakSample) {
        // Each probe climbs one degree a sample to 70 + probe at peakSample and falls at the same
        // rate afterwards, so the peaks are 70, 71 and 72. The inner lambda copies peakSample
        // because it is used after the outer one has returned.
        return [peakSample](int probe, int sample) { return 70.0 + probe - std::abs(sample - peakSample); };
    };
    struct Case {
        const char* name;
        bool corrected;
        int verdict;
    };
    const Case cases[] = {{"the survey reads 10 degrees low: corrected to 59..61", true, 2},
                          {"no correction: the run's own readings", false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CVekfile* survey = Survey(limits);
        // Supplies readings only. They are copied over the survey's own, which keeps its file
        // name, recipe and limits.
        std::unique_ptr<CVekfile> shape = MakeSampleRun(3, 60, bell(30), false);
        for (int i = 0; i < 3; ++i)
            *survey->GetProbeResult(i) = *shape->GetProbeResult(i);
        if (c.corrected) {
            auto* correction = new CMeasurementCorrection;
            CMeasurementCorrectionProbes set;
            // Correction probes are numbered from 1, while GetProbeResult counts the same probes
            // from 0.
            for (unsigned probe = 1; probe <= 3; ++probe)
                set.AddProbe(probe);
            set.AddSetPoint(CMeasurementCorrectionSetPoint(100.0, 110.0, 110.0));
            correction->AddCorrectionProbes(&set);
            // Comes after the probes and the set point, which the coefficients are worked out
            // from.
            correction->CalculateCoefficients();
            survey->SetMeasurementCorrection(correction, true);
        }
        auto wizard = MakeWizard();
        // The survey is handed over once its readings and correction are in place; the correction
        // is never set on the run, so the run can only get it through the wizard.
        wizard->SetReferenceRun(survey);
        wizard->SetDownloadedRun(MakeSampleRun(3, 60, bell(20), false));
        auto* page = dynamic_cast<COperatorWizardTrafficLights*>(wizard->GetPage(kSurveyPageVerdict - 1));
        ASSERT_NE(page, nullptr);
        page->OnActivatePage(TRUE, TRUE);
        EXPECT_EQ(page->GetVerdict(), c.verdict);
        const CVekfile* run = wizard->GetDownloadedRun();
        // Offsets on the run show that the survey's correction was carried over, and their absence
        // that none was made up.
        EXPECT_EQ(run->GetProbeCalibrationOffsets() != nullptr, c.corrected);
        const CProbeResult* probe = run->GetProbeResult(2);
        ASSERT_NE(probe, nullptr);
        // Not-set samples in front move the run's peak onto the survey's
        // (within the sample the smoothing may shift it).
        const CMeasurements* values = probe->GetMeasurements();
        // Finds the first highest sample that is set. It is -1 until one is found, and testing
        // that first keeps the index from being used while it is negative.
        int peak = -1;
        for (int i = 0; i < values->GetCount(); ++i)
            if (const double v = *values->GetValuePointer(i); !IsUnsetSample(v) && (peak < 0 || v > *values->GetValuePointer(peak)))
                peak = i;
        ASSERT_GE(peak, 0);
        // The run peaked at sample 20 and the survey at 30, so about ten samples have to be put in
        // front of the run.
        EXPECT_NEAR(peak, 30, 1) << "the run's peak on the survey's";
        // Probe 2 peaks at 70 + 2 = 72, and the correction takes off 10, giving 62. Against
        // amber-high 65 that is the difference between green and amber.
        EXPECT_NEAR(*values->GetValuePointer(peak), c.corrected ? 62.0 : 72.0, 0.01) << "the peak as judged";
    }
}

// After the verdict the results page shows the run with the survey level
// and, below the chart, each shown probe's peak graded by the survey's
// limits; the operator cannot change the level there.
TEST_F(OperatorWizardTest, TheResultsPageGradesEachProbeBelowTheChart)
{
    SSurveyLimits limits;  // peaks 69, 70, 71: amber from 70, red from 71
    limits.peak[2] = 70;
    limits.peak[3] = 71;
    limits.level = 50;
    // Declared before the wizard so that it is still there when the wizard and its pages are
    // destroyed.
    CUnitsFormatter units;
    services.unitsFormatter = &units;
    auto wizard = MakeWizard();
    wizard->SetReferenceRun(Survey(limits));
    wizard->SetDownloadedRun(Run());
    auto* lights = dynamic_cast<COperatorWizardTrafficLights*>(wizard->GetPage(kSurveyPageVerdict - 1));
    auto* results = dynamic_cast<COperatorWizardDisplayResults*>(wizard->GetPage(kSurveyPageResults - 1));
    ASSERT_NE(lights, nullptr);
    ASSERT_NE(results, nullptr);
    // The verdict page comes first, as it does for the operator: activating it prepares and judges
    // the run that the results page then shows.
    lights->OnActivatePage(TRUE, TRUE);
    results->EnsureInitialised();
    // Gives the page a real size to lay out, without which comparing the positions of chart and
    // grid would mean little.
    results->resize(700, 500);
    results->OnActivatePage(TRUE, TRUE);
    EXPECT_DOUBLE_EQ(results->GetSurveyLevel(), 50.0);
    CBaseLineSurveyResultsGrid* grid = results->GetGrid();
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(grid->isVisibleTo(results));
    ASSERT_EQ(grid->GetRowCount(), 3u);
    // Grid rows count from 1 here, so row 1 is probe 0. The column checked holds the peaks.
    EXPECT_EQ(grid->GetGrade(1, 1), 2) << "69";
    EXPECT_EQ(grid->GetGrade(2, 1), 1) << "70: at amber-high";
    EXPECT_EQ(grid->GetGrade(3, 1), 0) << "71: at red-high";
    ASSERT_NE(results->GetChart(), nullptr);
    EXPECT_LE(results->GetChart()->geometry().bottom(), grid->geometry().top()) << "the chart above the grid";
    for (int id : {CBaseLineSurveyWizardToleranceDlg::IDC_BAND_START, CBaseLineSurveyWizardToleranceDlg::IDC_LEVEL})
        EXPECT_FALSE(results->GetField(id)->isVisibleTo(results)) << id;
}

// A survey whose recipe gives no limits (a plain recipe, not the oven
// installation's) judges nothing: the run is not passed but marked with a
// warning, and the page lights amber saying why.
TEST_F(OperatorWizardTest, ARunNothingJudgedIsAmberWithItsReasonNotGreen)
{
    // One number serves twice: it is the text code of the alarm and the string shown beside the
    // amber lamp. The text has to be in the table before the page is activated.
    CStringTable::Instance().Set(42685, "Not judged");
    CVekfile* survey = Survey(SSurveyLimits{});
    // Replaces the furnace recipe made by Survey, and with it the limits set there, so no probe
    // can be graded.
    survey->GetProcessFile()->SetRecipe(new CRecipe, 1);
    auto wizard = MakeWizard();
    wizard->SetReferenceRun(survey);
    wizard->SetDownloadedRun(Run());
    auto* page = dynamic_cast<COperatorWizardTrafficLights*>(wizard->GetPage(kSurveyPageVerdict - 1));
    ASSERT_NE(page, nullptr);
    page->OnActivatePage(TRUE, TRUE);
    EXPECT_EQ(page->GetVerdict(), kSurveyRunNotJudged);
    const CVekfile* run = wizard->GetDownloadedRun();
    ASSERT_EQ(run->GetAlarmCount(), 1);
    EXPECT_EQ(run->GetAlarm(0)->GetTextCode(), 42685);
    EXPECT_EQ(run->GetAlarm(0)->GetWarning(), 1);
    EXPECT_NE(run->GetRunStatus(), 2) << "the saved run does not read as passed";
    for (int id : {IDC_SURVEY_AMBER_LAMP, IDC_SURVEY_AMBER_TEXT})
        EXPECT_TRUE(page->GetDlgItem(id)->isVisibleTo(page)) << id;
    for (int id : {IDC_SURVEY_RED_LAMP, IDC_SURVEY_RED_TEXT, IDC_SURVEY_GREEN_LAMP, IDC_SURVEY_GREEN_TEXT})
        EXPECT_FALSE(page->GetDlgItem(id)->isVisibleTo(page)) << id;
    const auto* text = qobject_cast<QLabel*>(page->GetDlgItem(IDC_SURVEY_AMBER_TEXT));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text().toStdString(), "Not judged");
}

// The run goes beside its survey under the survey's title and its start
// minute; a second run of the same minute is kept beside the first.
TEST_F(OperatorWizardTest, AutomaticNamesFollowTheSurveyAndNeverReplaceAnEarlierRun)
{
    std::vector<CString> paths;
    // Each pass uses a new wizard, so the second can learn of the first run only from the file
    // left in the folder.
    for (int pass = 0; pass < 2; ++pass) {
        auto wizard = MakeWizard();
        wizard->SetReferenceRun(Survey(SSurveyLimits{}));
        std::unique_ptr<CVekfile> run = Run();
        // The seconds do not go into the name: 09:41:05 becomes "09-41", which makes both passes
        // ask for the same name.
        run->SetStartDateTime(COleDateTime(2026, 12, 20, 9, 41, 5));
        wizard->SetDownloadedRun(std::move(run));
        // Set before PrepareRun, which writes the operator's name into the run.
        wizard->m_strOperatorName = "Anna";
        wizard->PrepareRun();
        CVekfile* named = wizard->GetDownloadedRun();
        EXPECT_EQ(named->GetOperatorName(), CString("Anna"));
        auto* prompt = dynamic_cast<COperatorWizardPromptViewResults*>(wizard->GetPage(kSurveyPageViewResults - 1));
        ASSERT_NE(prompt, nullptr);
        prompt->OnActivatePage(TRUE, TRUE);
        // Activated twice on purpose. If every activation saved, the two passes would write four
        // files and "(3)" would exist.
        prompt->OnActivatePage(TRUE, TRUE);
        EXPECT_EQ(wizard->m_bRunSaved, 1);
        paths.push_back(named->GetFilename());
    }
    EXPECT_EQ(paths[0], Folder() + "Furnace 3 2026-12-20 09-41.vkm");
    EXPECT_EQ(paths[1], Folder() + "Furnace 3 2026-12-20 09-41 (2).vkm");
    for (const CString& path : paths)
        EXPECT_TRUE(kalvix::afx::IsFilePath(path.GetString())) << path.GetString();
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("Furnace 3 2026-12-20 09-41 (3).vkm"))))
        << "each page saves its run once";

    // From the main window the run stays untitled for the document.
    auto main = MakeWizard(0, 1);
    main->SetReferenceRun(Survey(SSurveyLimits{}));
    main->SetDownloadedRun(Run());
    main->PrepareRun();
    EXPECT_EQ(main->GetDownloadedRun()->GetFilename(), CString("Untitled"));
}

// The save page takes a title, not a path. Titles it cannot use are refused with a message, an
// existing file is replaced only after a question, and a page that returns 0 has written nothing
// over it.
TEST_F(OperatorWizardTest, TheSavePageRefusesUnusableTitlesAndKeepsAnExistingFileOnNo)
{
    // In save mode the wizard consists of the save page alone, which is therefore page 0.
    auto wizard = MakeWizard(1, 1);
    ASSERT_EQ(wizard->GetPageCount(), 1);
    std::unique_ptr<CVekfile> run = Run();
    run->SetNotes("first shift");
    wizard->SetDownloadedRun(std::move(run));
    auto* page = dynamic_cast<COperatorWizardSave*>(wizard->GetPage(0));
    ASSERT_NE(page, nullptr);
    page->OnActivatePage(TRUE, TRUE);
    EXPECT_EQ(page->GetFolder(), Folder()) << "no folder of its own: the run-file folder";
    EXPECT_EQ(page->GetNotesEdit()->toPlainText(), QStringLiteral("first shift"));
    // A colon cannot stand in a Windows file name, and a dot inside the title is refused too. A
    // trailing ".vkm" is accepted, as the "Batch 7.vkm" below shows by getting as far as the
    // replace question.
    const struct {
        const char* title;
        const char* message;
    } refused[] = {{"   ", "Blank title"}, {"Batch: 7", "Bad title"}, {"Batch.7", "Bad title"}};
    for (const auto& c : refused) {
        SCOPED_TRACE(c.title);
        // A new recorder for each title, so that texts holds just the message of this one.
        SOperatorBoxes boxes;
        page->GetTitleEdit()->setText(QString::fromLatin1(c.title));
        EXPECT_EQ(page->IsPageComplete(TRUE), 0);
        EXPECT_EQ(boxes.texts, std::vector<std::string>{c.message});
    }
    // A file with known contents, closed at the end of its block so that the bytes are on disk
    // before the page looks for it.
    const QString existing = folder.filePath(QStringLiteral("Batch 7.vkm"));
    {
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("kept");
    }
    SOperatorBoxes no;
    no.answer = IDNO;
    page->GetTitleEdit()->setText(QStringLiteral("Batch 7.vkm"));
    EXPECT_EQ(page->IsPageComplete(TRUE), 0);
    EXPECT_EQ(no.texts, std::vector<std::string>{"Replace?"});
    QFile kept(existing);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("kept"));

    // A free title goes through without any box, gets its suffix added, and the edited notes end
    // up in the run.
    SOperatorBoxes none;
    page->GetTitleEdit()->setText(QStringLiteral("Batch 8"));
    page->GetNotesEdit()->setPlainText(QStringLiteral("second shift"));
    EXPECT_EQ(page->IsPageComplete(TRUE), 1);
    EXPECT_TRUE(none.texts.empty());
    EXPECT_EQ(wizard->GetDownloadedRun()->GetFilename(), Folder() + "Batch 8.vkm");
    EXPECT_EQ(wizard->GetDownloadedRun()->GetNotes(), CString("second shift"));
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("Batch 8.vkm"))));
}

// Saving the document's run asks nothing on cancel: the run stays the
// document's. A downloaded run that was not saved is confirmed first, and
// No keeps the wizard open.
TEST_F(OperatorWizardTest, CancelAsksAboutAnUnsavedRunOnlyWhenTheWizardDownloadedIt)
{
    struct Case {
        const char* name;
        int saveMode;
        int answer;
        std::vector<std::string> asked;
        int endCode;
    };
    // The first case answers No to a box that must not appear: if it did, the wizard would stay
    // open and the end code would be 0 instead of IDCANCEL.
    const Case cases[] = {
        {"saving the document's run", 1, IDNO, {}, IDCANCEL},
        {"a downloaded run, No", 0, IDNO, {"Lose the run?"}, 0},
        {"a downloaded run, Yes", 0, IDYES, {"Lose the run?"}, IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto wizard = MakeWizard(c.saveMode, 1);
        wizard->SetDownloadedRun(Run());
        SOperatorBoxes boxes;
        boxes.answer = c.answer;
        wizard->OnCommand(IDCANCEL);
        EXPECT_EQ(boxes.texts, c.asked);
        // An end code of 0 means that the wizard has not been closed.
        EXPECT_EQ(wizard->GetEndCode(), c.endCode);
    }
}

// The view and print questions show their pictures from the language pack,
// marker magenta mapped to the button colour; without one they stay empty.
TEST_F(OperatorWizardTest, TheViewAndPrintPagesShowTheirPictures)
{
    const struct {
        int page;
        int control;
        UINT bitmap;
    } pictured[] = {{kSurveyPageViewResults, IDC_SURVEY_VIEW_PICTURE, IDB_SURVEY_VIEW_PICTURE},
                    {kSurveyPagePrint, IDC_SURVEY_PRINT_PICTURE, IDB_SURVEY_PRINT_PICTURE}};
    for (const bool shipped : {true, false}) {
        std::vector<UINT> asked;
        // Installed before the wizard is made, so that no page can load its picture past it.
        // Returning false stands for a language pack without the picture. It writes to asked,
        // which is declared first and so outlives it.
        kalvix::ui::CScopedBitmapSource source([&asked, shipped](UINT id, QImage& image) {
            asked.push_back(id);
            if (!shipped)
                return false;
            image = QImage(8, 6, QImage::Format_RGB32);
            // Filled with the marker colour throughout, so a single pixel is enough to show
            // whether it was mapped.
            image.fill(QColor(255, 0, 255));
            return true;
        });
        auto wizard = MakeWizard();
        for (const auto& c : pictured) {
            SCOPED_TRACE(c.page);
            CWizardDlgBase* page = wizard->GetPage(c.page - 1);
            ASSERT_NE(page, nullptr);
            page->EnsureInitialised();
            const auto* label = qobject_cast<QLabel*>(page->GetDlgItem(c.control));
            ASSERT_NE(label, nullptr);
            // Checked in both rounds: a page without a picture must still have asked for its own.
            EXPECT_NE(std::find(asked.begin(), asked.end(), c.bitmap), asked.end());
            const QPixmap shown = label->pixmap(Qt::ReturnByValue);
            EXPECT_EQ(shown.isNull(), !shipped);
            if (shipped) {
                EXPECT_EQ(shown.size(), QSize(8, 6));
                EXPECT_NE(shown.toImage().pixelColor(0, 0), QColor(255, 0, 255)) << "magenta is mapped";
            }
        }
    }
}

// Printing without a question takes three things together: the print page switched off,
// always-print on, and a wizard not opened from the main window. Each of the other cases lacks one
// of them and must print nothing.
TEST_F(OperatorWizardTest, RunAgainPrintsOnlyWhenAlwaysPrintStandsInForThePrintPage)
{
    struct Case {
        const char* name;
        int disablePrinting, alwaysPrint, fromMainWindow;
        bool again;
        size_t prints;
    };
    const Case cases[] = {{"always print with printing off", 1, 1, 0, true, 1},
                          {"printing off", 1, 0, 0, false, 0},
                          {"print page in use", 0, 1, 0, true, 0},
                          {"from the main window", 1, 1, 1, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder and the settings belong to the fixture and last through the loop, so the
        // prints are cleared and both settings written again for every case.
        runs.printed.clear();
        Settings().SetDisablePrinting(c.disablePrinting);
        Settings().SetAlwaysPrint(c.alwaysPrint);
        auto wizard = MakeWizard(0, c.fromMainWindow);
        wizard->SetDownloadedRun(Run());
        EXPECT_EQ(wizard->IsAutoPrint(), c.prints > 0 ? 1 : 0);
        // Declared after the wizard it points to, so it is destroyed first.
        COperatorWizardRunAgain page(wizard.get(), wizard.get());
        page.Choose(c.again);
        EXPECT_EQ(wizard->m_bRunAgain, c.again ? 1 : 0);
        EXPECT_EQ(wizard->m_bFinished, 1);
        EXPECT_EQ(runs.printed.size(), c.prints);
    }
}

// The place of a PDF depends on the run's name: an unnamed run goes to the reports folder, a named
// one beside its run file under the same title.
TEST_F(OperatorWizardTest, PdfReportsOfUnnamedRunsGoToTheReportsFolder)
{
    auto wizard = MakeWizard();
    wizard->SetDownloadedRun(Run());
    Settings().SetPrintToPDF(1);
    const CString reports = Folder() + "reports";
    ASSERT_TRUE(kalvix::afx::MakeFolders(reports.GetString()));
    options.SetReportsDir(reports);
    wizard->PrintResults();
    ASSERT_EQ(runs.pdfPaths.size(), 1u);
    // Only the start is compared, since the rest of the generated name is not fixed. The 5 is the
    // length of "/PDF ".
    EXPECT_EQ(runs.pdfPaths[0].Left(reports.GetLength() + 5), reports + "/PDF ");
    // Once the run has a file name, the reports folder no longer counts: the PDF takes the run's
    // path with .pdf in place of .vkm.
    wizard->GetDownloadedRun()->SetFilename(Folder() + "Furnace 3 2026-12-20 09-41.vkm");
    wizard->PrintResults();
    EXPECT_EQ(runs.pdfPaths.back(), Folder() + "Furnace 3 2026-12-20 09-41.pdf");
}

// The run downloaded is the wizard's own: the download page is handed it,
// so the logger's run never goes into a run the document has open.
TEST_F(OperatorWizardTest, TheDownloadPageFillsTheWizardsOwnRun)
{
    // Unlike the other tests this one sets no downloaded run itself, because where that run comes
    // from is what is being checked.
    auto wizard = MakeWizard();
    ExpectTheDownloadFillsTheWizardsOwnRun(*wizard);
}

} // namespace
} // namespace operator_wizard_test

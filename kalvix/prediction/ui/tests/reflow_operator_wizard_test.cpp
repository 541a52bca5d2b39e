// The reflow operator wizard offscreen: where it starts and ends, the sensor
// check against the survey's start, the sensor page, and how a downloaded
// run is named and set up from its survey.
#include "kalvix/prediction/ui/reflow_operator_wizard.h"

#include "grid/grid.h"
#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/telemetry/logger_data_packet.h"
#include "kalvix/comms/tests/support/fake_comms_host.h"
#include "kalvix/comms/tests/support/pty_logger.h"
#include "kalvix/dialogs/ui/vekfile_save.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/reflow_marquon_analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/users_manager.h"
#include "kalvix/prediction/ui/reflow_check_sensors_page.h"
#include "kalvix/prediction/ui/reflow_survey_logger_pages.h"
#include "kalvix/testing/scoped_string_loader.h"
#include "kalvix/workflows/ui/operator_mode_display_results.h"
#include "kalvix/workflows/ui/tests/support/fake_operator_runs.h"
#include "kalvix/workflows/ui/tests/support/wizard_download_run.h"
#include "kalvix/workflows/ui/tests/support/wizard_successors.h"
#include "kalvix/wizard/ui/wizard_select_calibration_offset_file.h"
#include "platform/afx/datetime.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace reflow_operator_wizard_test {
namespace {

using kalvix::ui::CScopedMessageBoxHandler;
using kalvix::ui::SMessageBoxRequest;

// A trace of count one-second samples: from + the seconds.
CProbeResult* SurveyTrace(double from, int count)
{
    auto* probe = new CProbeResult(0);
    std::vector<double> values;
    for (int i = 0; i < count; ++i)
        values.push_back(from + i);
    probe->SetData(values.data(), count, CMilliseconds(1000), 0);
    return probe;
}

class ReflowOperatorWizardTest : public ::testing::Test
{
protected:
    ReflowOperatorWizardTest() : manager(0, &host)
    {
        kalvix::ui::test::App();
        services.options = &options;
        services.commsManager = &manager;
        SetVekfileSaveOptions(&options);
        options.SetVekfileDir(Folder());
        CStringTable::Instance().Set(1471, "Go on?");
        CStringTable::Instance().Set(786, ".vkm");
        runs.adoptChoice = true;
    }
    ~ReflowOperatorWizardTest() override { SetVekfileSaveOptions(nullptr); }

    std::unique_ptr<CReflowMarquonOperatorModeWizard> MakeWizard(int fromDocument = 0)
    {
        auto wizard = std::make_unique<CReflowMarquonOperatorModeWizard>(nullptr, &manager, 0, fromDocument,
                                                                         &options, &users);
        wizard->EnsureInitialised();
        wizard->show();
        QApplication::processEvents();
        return wizard;
    }
    // Three probes starting at 20, 21 and 22 degrees; the survey's curve
    // starts at 30 degrees; riseLimit < 0: no rise alarm at all.
    static CVekfile* Survey(int bands, double riseLimit, bool withCurve = true)
    {
        std::unique_ptr<CVekfile> survey =
            MakeSampleRun(3, 50, [](int probe, int sample) { return 20.0 + probe + sample; }, true);
        survey->SetRunType(6);
        CRecipe* recipe = survey->GetProcessFile()->GetRecipe();
        if (withCurve) {
            auto* curve = new CToleranceCurve;
            curve->SetBandCount(bands);
            curve->SetTrace(SurveyTrace(bands == 2 ? 40.0 : 30.0, 50), CToleranceCurve::traceOuterUpper);
            curve->SetTrace(SurveyTrace(30.0, 50), CToleranceCurve::traceInnerUpper);
            recipe->AddToleranceCurve(curve);
        }
        auto* parameters = new CReflowMarquonAnalysisParameters(0);
        parameters->ClearAlarmParameters();
        if (riseLimit >= 0)
            parameters->AddAlarmParameters(new CAlarmParametersDouble(1, riseLimit, 1));
        parameters->AddAlarmParameters(new CAlarmParametersDouble(2, 3.0, 1));
        recipe->AddAnalysisParameters(parameters);
        return survey.release();
    }
    CString Folder() const { return CString(folder.path().toUtf8().constData()) + "/"; }
    // A downloaded run of three probes that started then, prepared against
    // the wizard's survey.
    static CVekfile* PrepareRun(CReflowMarquonOperatorModeWizard& wizard, const COleDateTime& start)
    {
        std::unique_ptr<CVekfile> run =
            MakeSampleRun(3, 50, [](int probe, int sample) { return 20.0 + probe + sample; }, true);
        run->SetStartDateTime(start);
        wizard.SetDownloadedRun(std::move(run));
        wizard.PrepareDownloadedRun();
        return wizard.GetDownloadedRun();
    }

    kalvix::testing::ScopedStringLoader strings;
    QTemporaryDir folder;
    CGlobalOptions options;
    CUsersManager users;
    CFakeAppServices services;
    CFakeCommsHost host;
    CCommsManager manager;
    CFakeOperatorRuns runs;
};

TEST_F(ReflowOperatorWizardTest, ItStartsOnTheSurveyAndFromTheMainWindowEndsAtTheVerdict)
{
    users.AddUser("Anna", "", CUser::kOperator);
    const struct {
        const char* name;
        int fromDocument;
        int first;
        bool verdictLast;
    } cases[] = {{"operator mode", 0, kReflowPageName, false}, {"from the main window", 1, kReflowPageSurvey, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto wizard = MakeWizard(c.fromDocument);
        ASSERT_NE(wizard->GetShownPage(), nullptr);
        EXPECT_EQ(wizard->GetPageNumber(wizard->GetShownPage()), c.first);
        EXPECT_EQ(wizard->m_nWizardKind, kReflowOperatorWizardKind);
        EXPECT_EQ(wizard->HasSuccessors(wizard->GetPage(kReflowPageVerdict - 1)) == FALSE, c.verdictLast);
        EXPECT_TRUE(wizard->HasSuccessors(wizard->GetPage(kReflowPageBattery - 1)));
    }
}

// The oven waits on the survey's own stabilise page (its title is the
// set-up page's), and the results are the operator-mode results page on the
// run the wizard downloaded, without the oven-start move.
TEST_F(ReflowOperatorWizardTest, TheStabiliseAndResultsPagesAreTheSurveysAndTheOperatorModes)
{
    CStringTable::Instance().Set(825, "Set up the oven");
    CStringTable::Instance().Set(826, "Let the oven settle");
    auto wizard = MakeWizard();
    auto* stabilise =
        dynamic_cast<CReflowMarquonBaseLineSurveyOvenStabilize*>(wizard->GetPage(kReflowPageStabilise - 1));
    ASSERT_NE(stabilise, nullptr);
    EXPECT_EQ(stabilise->GetPageTitle(), CString("Set up the oven"));
    auto* results = dynamic_cast<COperatorModeWizardDisplayResults*>(wizard->GetPage(kReflowPageResults - 1));
    ASSERT_NE(results, nullptr);
    EXPECT_EQ(results->GetWizardKind(), kReflowOperatorWizardKind);
    EXPECT_EQ(results->m_bShowOvenStartControls, 0);
    EXPECT_EQ(results->GetWizardRun(), nullptr);
    wizard->SetDownloadedRun(MakeSampleRun(3, 20, [](int probe, int sample) { return 20.0 + probe + sample; }, true));
    ASSERT_NE(wizard->GetDownloadedRun(), nullptr);
    EXPECT_EQ(results->GetWizardRun(), wizard->GetDownloadedRun());
}

// Saving a run the document holds closes on Cancel without asking: the run
// is the document's. A run downloaded in operator mode is asked about.
TEST_F(ReflowOperatorWizardTest, CancelAsksAboutADownloadedRunOnlyInOperatorMode)
{
    for (const int saveOnly : {1, 0}) {
        SCOPED_TRACE(saveOnly);
        auto wizard = std::make_unique<CReflowMarquonOperatorModeWizard>(nullptr, saveOnly ? nullptr : &manager,
                                                                         saveOnly, saveOnly, &options, &users);
        wizard->EnsureInitialised();
        wizard->show();
        QApplication::processEvents();
        wizard->SetDownloadedRun(
            MakeSampleRun(3, 20, [](int probe, int sample) { return 20.0 + probe + sample; }, true));
        int asked = 0;
        CScopedMessageBoxHandler boxes([&asked](const SMessageBoxRequest&) {
            ++asked;
            return IDNO;
        });
        wizard->OnCancel();
        EXPECT_EQ(asked, saveOnly ? 0 : 1);
        EXPECT_EQ(wizard->isVisible(), saveOnly == 0);
    }
}

// With the correction prompt on, the run just downloaded (or chosen from a
// file) gets its correction factors before its verdict; without it there is
// no such page and both lead straight to the verdict.
TEST_F(ReflowOperatorWizardTest, TheCorrectionPromptPutsTheFactorsPageBeforeTheVerdict)
{
    for (int prompt : {0, 1}) {
        SCOPED_TRACE(prompt);
        options.SetPromptForCorrectionFactorsWhenDownloading(prompt);
        auto wizard = MakeWizard();
        const int beforeVerdict = prompt ? kReflowPageCorrections : kReflowPageVerdict;
        EXPECT_EQ(wizard->GetPageCount(), prompt ? 20 : 19);
        EXPECT_EQ(WizardSuccessorNumbers(*wizard, kReflowPageDownload), std::vector<int>{beforeVerdict});
        EXPECT_EQ(WizardSuccessorNumbers(*wizard, kReflowPageNewOrDownload),
                  (std::vector<int>{kReflowPageOvenSetup, kReflowPageStabilise, kReflowPageInformDownload, beforeVerdict}));
        if (prompt) {
            auto* corrections = dynamic_cast<CWizardSelectCalibrationOffsetFile*>(wizard->GetPage(kReflowPageCorrections - 1));
            ASSERT_NE(corrections, nullptr);
            EXPECT_EQ(corrections->m_nWizardKind, kReflowOperatorWizardKind);
            EXPECT_EQ(WizardSuccessorNumbers(*wizard, kReflowPageCorrections), std::vector<int>{kReflowPageVerdict});
        }
    }
    options.SetPromptForCorrectionFactorsWhenDownloading(0);
}

// A new run sets the oven up from the survey's recipe file when its oven
// has zones, else only waits for the oven; a logger that has been through
// the oven already goes straight to the download.
TEST_F(ReflowOperatorWizardTest, ANewRunStartsAtTheOvenADownloadAtTheLoggerARunFileAtItsVerdict)
{
    const struct {
        const char* name;
        const char* recipeFile;
        COperatorWizardNewOrDownload::EChoice choice;
        int next;
    } cases[] = {{"recipe file and zones", "/runs/Line 4.rcx", COperatorWizardNewOrDownload::kNewRun,
                  kReflowPageOvenSetup},
                 {"no recipe file", "", COperatorWizardNewOrDownload::kNewRun, kReflowPageStabilise},
                 {"download now", "/runs/Line 4.rcx", COperatorWizardNewOrDownload::kDownloadNow,
                  kReflowPageInformDownload},
                 {"a run file", "/runs/Line 4.rcx", COperatorWizardNewOrDownload::kRunFile, kReflowPageVerdict}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto wizard = MakeWizard();
        CVekfile* survey = Survey(1, 5);
        survey->GetProcessFile()->GetRecipe()->SetFilePath(c.recipeFile);
        wizard->SetReferenceRun(survey);
        auto* page = dynamic_cast<COperatorWizardNewOrDownload*>(wizard->GetPage(kReflowPageNewOrDownload - 1));
        ASSERT_NE(page, nullptr);
        page->Choose(c.choice);
        const int choice = page->GetNextChoice();
        ASSERT_GE(choice, 0);
        const std::vector<int> next{kReflowPageOvenSetup, kReflowPageStabilise, kReflowPageInformDownload,
                                    kReflowPageVerdict};
        ASSERT_LT(static_cast<size_t>(choice), next.size());
        EXPECT_EQ(next[static_cast<size_t>(choice)], c.next);
    }
}

// A run recorded before is judged as a downloaded one: offered only where
// the options allow it, refused without a file or with one that does not
// open, else it replaces whatever run the wizard held, unnamed so that it
// is named afresh; a new run afterwards drops it again.
TEST_F(ReflowOperatorWizardTest, ARunFileRecordedBeforeBecomesTheRunToJudge)
{
    CStringTable::Instance().Set(42682, "Choose a run file.");
    CStringTable::Instance().Set(42686, "Where does the run come from?");
    const CString path = Folder() + "Earlier.vek";
    {
        std::unique_ptr<CVekfile> earlier =
            MakeSampleRun(3, 40, [](int probe, int sample) { return 25.0 + probe + sample; }, true);
        earlier->SetFilename(path);
        ASSERT_EQ(SaveVekfile(earlier.get(), 0, 0, 0, nullptr), 1);
    }
    std::vector<std::string> asked;
    CScopedMessageBoxHandler boxes([&](const SMessageBoxRequest& box) {
        asked.push_back(box.text);
        return IDOK;
    });
    for (int allowed : {0, 1}) {
        options.SetAllowVekfileSelectionInMarquonProfileWizard(allowed);
        auto wizard = MakeWizard();
        auto* page = dynamic_cast<COperatorWizardNewOrDownload*>(wizard->GetPage(kReflowPageNewOrDownload - 1));
        ASSERT_NE(page, nullptr);
        page->OnInitDialog();
        EXPECT_EQ(page->GetHeaderText(), CString("Where does the run come from?")) << "the banner explains the choices";
        for (int id : {IDC_NEW_OR_DOWNLOAD_FILE, IDC_NEW_OR_DOWNLOAD_PATH, IDC_NEW_OR_DOWNLOAD_BROWSE})
            EXPECT_EQ(page->GetDlgItem(id)->isVisibleTo(page), allowed == 1) << id;
    }
    auto wizard = MakeWizard();
    auto* page = dynamic_cast<COperatorWizardNewOrDownload*>(wizard->GetPage(kReflowPageNewOrDownload - 1));
    ASSERT_NE(page, nullptr);
    page->Choose(COperatorWizardNewOrDownload::kRunFile);
    EXPECT_TRUE(page->GetDlgItem(IDC_NEW_OR_DOWNLOAD_BROWSE)->isEnabled());
    wizard->SetDownloadedRun(MakeSampleRun(1, 5, [](int, int) { return 20.0; }, true));

    // Nothing chosen yet: asked, the page and the run stay.
    EXPECT_EQ(page->IsPageComplete(TRUE), 0);
    EXPECT_EQ(asked, std::vector<std::string>{"Choose a run file."});
    EXPECT_NE(wizard->GetDownloadedRun(), nullptr);

    // A browsed file that is gone by Next: the page stays, with no run.
    {
        kalvix::ui::CScopedFileChooserHandler chooser(
            [&](const kalvix::ui::SFileChooserRequest& request, std::vector<CString>& paths, int&) {
                EXPECT_TRUE(request.open);
                paths = {path};
                return true;
            });
        page->Browse();
    }
    EXPECT_EQ(page->GetRunFile(), path);
    EXPECT_EQ(page->GetDlgItem(IDC_NEW_OR_DOWNLOAD_PATH)->toolTip().toStdString(), path.GetString());
    page->SetRunFile(Folder() + "Gone.vek");
    EXPECT_EQ(page->IsPageComplete(TRUE), 0);
    EXPECT_EQ(wizard->GetDownloadedRun(), nullptr);

    page->SetRunFile(path);
    ASSERT_EQ(page->IsPageComplete(TRUE), 1);
    const CVekfile* judged = wizard->GetDownloadedRun();
    ASSERT_NE(judged, nullptr);
    EXPECT_EQ(judged->GetProbeCount(), 3);
    EXPECT_TRUE(judged->GetFilename().IsEmpty());

    page->Choose(COperatorWizardNewOrDownload::kNewRun);
    EXPECT_FALSE(page->GetDlgItem(IDC_NEW_OR_DOWNLOAD_BROWSE)->isEnabled());
    ASSERT_EQ(page->IsPageComplete(TRUE), 1);
    EXPECT_EQ(wizard->GetDownloadedRun(), nullptr) << "a new run makes its own";
}

// One set of live readings against the survey's start: every reading set
// and no warmer than the curve's start, none more than the rise limit above
// the survey's own probe; a check that compared nothing has not passed.
TEST_F(ReflowOperatorWizardTest, TheSensorCheckComparesTheReadingsWithTheSurveysStart)
{
    struct Case {
        const char* name;
        int bands;
        double rise;  // < 0: no rise alarm
        std::vector<double> readings;
        ESensorCheckResult expected;
    };
    const Case cases[] = {
        {"like the survey", 1, 5, {20, 21, 22}, kSensorCheckPassed},
        {"a reading not set", 1, 5, {20, kUnsetValue, 22}, kSensorCheckFailed},
        {"exactly the rise limit above", 1, 5, {25, 21, 22}, kSensorCheckPassed},
        {"above the rise limit", 1, 5, {25.5, 21, 22}, kSensorCheckFailed},
        {"exactly the start temperature", 1, 20, {30, 21, 22}, kSensorCheckPassed},
        {"warmer than the start", 1, 20, {30.5, 21, 22}, kSensorCheckFailed},
        {"two bands start on the inner band", 2, 20, {35, 21, 22}, kSensorCheckFailed},
        {"no rise alarm: limit 0", 1, -1, {20.5, 21, 22}, kSensorCheckFailed},
        {"no rise alarm, no rise", 1, -1, {20, 21, 22}, kSensorCheckPassed},
        {"no readings", 1, 5, {}, kSensorCheckNotChecked},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto wizard = MakeWizard();
        wizard->SetReferenceRun(Survey(c.bands, c.rise));
        EXPECT_EQ(wizard->JudgeSensors(c.readings), c.expected);
    }
    auto wizard = MakeWizard();
    wizard->SetReferenceRun(Survey(1, 5, false));
    EXPECT_EQ(wizard->JudgeSensors({20, 21, 22}), kSensorCheckNotChecked) << "no tolerance curve";
    // No logger to ask: the check does not pass.
    EXPECT_EQ(wizard->CheckSensors(), 0);
    EXPECT_EQ(wizard->GetLastSensorCheck(), kSensorCheckNotChecked);
}

TEST_F(ReflowOperatorWizardTest, ALivePacketFillsOneProbeFewerThanItsReadingsAtMostTheSurveysProbes)
{
    const struct {
        std::vector<double> packet;
        size_t filled;
    } cases[] = {{{20, 21, 99}, 2}, {{20, 21, 22, 23, 99}, 3}, {{99}, 0}};
    for (const auto& c : cases) {
        auto wizard = MakeWizard();
        wizard->SetReferenceRun(Survey(1, 5));
        CLoggerDataPacket packet;
        for (double value : c.packet)
            packet.m_Readings.AddReading(value);
        EXPECT_EQ(wizard->OnLoggerEvent(5, &packet), -1);
        EXPECT_EQ(wizard->OnLoggerEvent(4, &packet), -1);
        EXPECT_EQ(wizard->GetReadings().size(), c.filled) << c.packet.size();
    }
}

TEST_F(ReflowOperatorWizardTest, LeavingTheSensorPageWithFailedSensorsAsksFirst)
{
    auto wizard = MakeWizard();
    auto* page = dynamic_cast<CReflowMarquonOperatorModeWizardCheckSensorsDlg*>(
        wizard->GetPage(kReflowPageCheckSensors - 1));
    ASSERT_NE(page, nullptr);
    page->OnActivatePage(TRUE, TRUE);
    EXPECT_TRUE(page->IsWarningShown()) << "the page opens failed";
    for (int answer : {IDNO, IDYES}) {
        std::vector<std::string> asked;
        CScopedMessageBoxHandler boxes([&](const SMessageBoxRequest& box) {
            asked.push_back(box.text);
            return answer;
        });
        EXPECT_EQ(page->IsPageComplete(TRUE), answer == IDYES ? 1 : 0);
        EXPECT_EQ(asked, std::vector<std::string>{"Go on?"});
    }
    // Checked again without a logger: still failed, and the wizard can be
    // left again.
    page->OnCheckAgain();
    EXPECT_TRUE(page->IsWarningShown());
    EXPECT_TRUE(wizard->IsButtonEnabled(CWizard::NextButton));
    EXPECT_TRUE(wizard->IsButtonEnabled(CWizard::CancelButton));
    page->ShowSensorState(false);
    CScopedMessageBoxHandler none([](const SMessageBoxRequest&) {
        ADD_FAILURE() << "no question after a passed check";
        return IDNO;
    });
    EXPECT_EQ(page->IsPageComplete(TRUE), 1);
}

TEST_F(ReflowOperatorWizardTest, TheSensorGridNamesEachProbeOnAButtonInItsColour)
{
    auto wizard = MakeWizard();
    wizard->SetReferenceRun(Survey(1, 5));
    CLoggerDataPacket packet;
    for (double value : {30.0, 31.0, 99.0})
        packet.m_Readings.AddReading(value);
    wizard->OnLoggerEvent(5, &packet);
    auto* page = dynamic_cast<CReflowMarquonOperatorModeWizardCheckSensorsDlg*>(
        wizard->GetPage(kReflowPageCheckSensors - 1));
    ASSERT_NE(page, nullptr);
    page->OnActivatePage(TRUE, TRUE);
    CGXGrid* grid = page->GetGrid();
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->GetRowCount(), 2u);
    for (ROWCOL row = 1; row <= 2; ++row) {
        SCOPED_TRACE(row);
        EXPECT_TRUE(grid->IsProbeButton(row, 0));
        EXPECT_EQ(grid->LookupStyleRowCol(row, 0).GetTextColor(),
                  options.GetProbeColors()->GetProbeColour(static_cast<int>(row) - 1, -1));
        EXPECT_TRUE(grid->LookupStyleRowCol(row, 0).GetReadOnly()) << "shown only";
    }
    EXPECT_NE(grid->LookupStyleRowCol(1, 0).GetTextColor(), grid->LookupStyleRowCol(2, 0).GetTextColor());
}

// The run is named after the survey and its start minute; a second run of
// the same minute goes beside the first. Its alarms follow the survey's
// bands, and the survey rides along hidden.
TEST_F(ReflowOperatorWizardTest, ThePreparedRunIsNamedAfterItsSurveyAndSetUpFromIt)
{
    const QString first = folder.filePath(QStringLiteral("Line 4 2026-12-20 09-41.vkm"));
    for (int bands : {1, 2}) {
        SCOPED_TRACE(bands);
        auto wizard = MakeWizard();
        CVekfile* survey = Survey(bands, 5);
        survey->SetFilename(Folder() + "Line 4.vek");
        wizard->SetReferenceRun(survey);
        CVekfile* prepared = PrepareRun(*wizard, COleDateTime(2026, 12, 20, 9, 41, 30));
        EXPECT_EQ(prepared->GetRunType(), 7);
        EXPECT_EQ(prepared->GetFilename(),
                  bands == 1 ? Folder() + "Line 4 2026-12-20 09-41.vkm" : Folder() + "Line 4 2026-12-20 09-41 (2).vkm");
        ASSERT_EQ(prepared->GetOverlayCount(), 1);
        EXPECT_EQ(prepared->IsOverlayVisible(0), 0);
        const CAnalysisParameters* parameters = prepared->GetRecipe()->FindAnalysisParameters(17, 0);
        ASSERT_NE(parameters, nullptr);
        for (int i = 0; i < parameters->GetAlarmParametersCount(); ++i) {
            const CAlarmParameters* alarm = parameters->GetAlarmParameters(i);
            EXPECT_EQ(alarm->IsEnabled() != 0, alarm->GetAlarmType() == 1 || bands == 2) << alarm->GetAlarmType();
        }
        if (bands == 1) {
            QFile file(first);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }
    // Each run recalculated once; without survey results there is no
    // baseline position to search.
    EXPECT_EQ(runs.recalculations, 2);
}

// Started from the main window the prepared run is saved under its name;
// from the start-up screen the save page does it. Without the analysis
// alarms the run is judged by the document's survey analysis alone. The
// set-up flag follows the names of the survey's oven and recipe.
TEST_F(ReflowOperatorWizardTest, FromTheMainWindowThePreparedRunIsSaved)
{
    const struct {
        const char* what;
        int fromDocument;
        int analysisAlarms;
        const char* recipeName;
        bool saved;
        int setUp;
    } cases[] = {
        {"main window", 1, 1, "Lead free", true, 0},
        {"start-up screen", 0, 0, "Lead free", false, 0},
        {"recipe without a name", 0, 1, "", false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        options.SetIncludeAnalysisAlarmsWhenCheckingProfile(c.analysisAlarms);
        runs.surveySets.clear();
        auto wizard = MakeWizard(c.fromDocument);
        CVekfile* survey = Survey(2, 5);
        survey->SetFilename(Folder() + c.what + ".vek");
        survey->GetOven()->SetManufacturer("Line 4");
        survey->GetRecipe()->SetName(c.recipeName);
        wizard->SetReferenceRun(survey);
        PrepareRun(*wizard, COleDateTime(2026, 12, 20, 10, 2, 0));
        const QString name = folder.filePath(QString::fromUtf8(c.what) + " 2026-12-20 10-02.vkm");
        EXPECT_EQ(QFile::exists(name), c.saved);
        EXPECT_EQ(wizard->m_bRunSaved != 0, c.saved);
        EXPECT_EQ(runs.surveySets.size(), c.analysisAlarms ? 0u : 1u);
        EXPECT_EQ(wizard->m_nFullZoom, c.setUp);
        // The survey's curve travels with the run under the baseline's name.
        const CToleranceCurve* curve = wizard->GetDownloadedRun()->GetRecipe()->GetToleranceCurve(0);
        ASSERT_NE(curve, nullptr);
        EXPECT_EQ(curve->GetFilename(), CString("Baseline survey"));
    }
}

// The run's probes are laid over each other like the survey's, when the
// survey's are and the installation asks for it.
TEST_F(ReflowOperatorWizardTest, TheRunsProbesAreAlignedWhenTheSurveysWere)
{
    const struct {
        const char* what;
        long long surveyOffset;
        int option;
        bool aligned;
    } cases[] = {
        {"aligned survey", 3000, 1, true},
        {"survey as recorded", 0, 1, false},
        {"alignment switched off", 3000, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        options.SetAlignProbesUsingMinimumDifference(c.option);
        auto wizard = MakeWizard();
        CVekfile* survey = Survey(2, 5);
        survey->GetProbeResult(1)->SetAlignmentOffset(CMilliseconds(c.surveyOffset));
        wizard->SetReferenceRun(survey);
        // Probe 1 peaks 4 s after probe 0.
        wizard->SetDownloadedRun(MakeSampleRun(
            2, 60, [](int probe, int sample) { return 200.0 - 4.0 * std::abs(sample - 25 - 4 * probe); }, true));
        wizard->PrepareDownloadedRun();
        const long long offset = wizard->GetDownloadedRun()->GetProbeResult(1)->GetAlignmentOffset().GetMilliseconds();
        EXPECT_EQ(std::llabs(offset), c.aligned ? 4000 : 0);
    }
}

// The run downloaded is the wizard's own: the download page is handed it,
// so the logger's run never goes into a run the document has open.
TEST_F(ReflowOperatorWizardTest, TheDownloadPageFillsTheWizardsOwnRun)
{
    auto wizard = MakeWizard();
    ExpectTheDownloadFillsTheWizardsOwnRun(*wizard);
}

// The sensor page checked again against the simulator program: while the
// logger is asked, neither Next nor Cancel leaves the page; both come back
// once it answered, and its answer was judged.
class ReflowOperatorWizardOnPty : public ReflowOperatorWizardTest
{
protected:
    static constexpr int kSensorCheckPtyPort = 74;
    CPtyLogger logger{host, kSensorCheckPtyPort};
};

TEST_F(ReflowOperatorWizardOnPty, CheckingTheSensorsAgainHoldsTheWizardOnThePageWhileTheLoggerIsAsked)
{
    ASSERT_TRUE(logger.IsRunning());
    auto wizard = MakeWizard();
    wizard->SetReferenceRun(Survey(1, 5));
    auto* page = dynamic_cast<CReflowMarquonOperatorModeWizardCheckSensorsDlg*>(
        wizard->GetPage(kReflowPageCheckSensors - 1));
    ASSERT_NE(page, nullptr);
    page->OnActivatePage(TRUE, TRUE);
    struct SButtons {
        bool next;
        bool cancel;
    };
    std::vector<SButtons> whileAsked;
    const int slot = manager.RegisterEventHandler(kCommsEventDataRecord, [&](const SCommsManagerEvent&) {
        whileAsked.push_back({wizard->IsButtonEnabled(CWizard::NextButton) != FALSE,
                              wizard->IsButtonEnabled(CWizard::CancelButton) != FALSE});
        return 0;
    });
    page->OnCheckAgain();
    manager.RemoveEventHandler(slot);
    ASSERT_FALSE(whileAsked.empty()) << "the logger answered";
    for (const SButtons& buttons : whileAsked) {
        EXPECT_FALSE(buttons.next);
        EXPECT_FALSE(buttons.cancel);
    }
    EXPECT_NE(wizard->GetLastSensorCheck(), kSensorCheckNotChecked) << "its readings were judged";
    EXPECT_TRUE(wizard->IsButtonEnabled(CWizard::NextButton));
    EXPECT_TRUE(wizard->IsButtonEnabled(CWizard::CancelButton));
}

} // namespace
} // namespace reflow_operator_wizard_test

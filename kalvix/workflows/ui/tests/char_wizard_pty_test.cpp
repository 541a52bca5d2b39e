// The oven characterisation's logger pages against the simulator program on
// a pseudo-terminal: the logger is identified and set up for an artefact
// run, programmed, and its run downloaded into the run the wizard records;
// and a whole characterisation, page by page, from an oven file and a
// recipe to a characterised oven file, with the artefact run the simulated
// logger records.
#include "kalvix/workflows/ui/char_wizard.h"

#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/tests/support/fake_comms_host.h"
#include "kalvix/comms/tests/support/simulator_process.h"
#include "kalvix/comms/transport/serial_port.h"
#include "kalvix/comms/ui/download_logger_progress_dlg.h"
#include "kalvix/comms/ui/retry_dlg.h"
#include "kalvix/comms/ui/reset/logger_programming_pages.h"
#include "kalvix/dialogs/ui/setup_file_list_boxes.h"
#include "kalvix/logger/logger_attributes.h"
#include "kalvix/logger/logger_capabilities.h"
#include "kalvix/logger/sample_profile.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_debug_options.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/program_options.h"
#include "kalvix/prediction/oven/characterized_oven.h"
#include "kalvix/prediction/oven/sample_oven.h"
#include "kalvix/wizard/ui/wizard_pause.h"
#include "kalvix/workflows/ui/tests/battery_page_answer.h"
#include "kalvix/workflows/char_oven_rules.h"
#include "kalvix/workflows/ui/char_wizard_pages.h"
#include "kalvix/workflows/ui/char_wizard_save_page.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"
#include "platform/ui/tests/wait_for_events.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace char_wizard_pty_test {
namespace {

constexpr int kCharPtyPort = 73;

class CharacterisationOnPty : public ::testing::Test
{
protected:
    CharacterisationOnPty() : simulator({"--persona", "vek21-16", "--hot-data", "0", "--log", log.path})
    {
        kalvix::ui::test::App();
        services.options = &options;
        services.debugOptions = &debug;
        host.settings.port = kCharPtyPort;
        host.settings.binary = 0;
        host.settings.lookForVek21First = 1;
        SetSerialDevicePath(kCharPtyPort, simulator.SlavePath());
    }
    ~CharacterisationOnPty() override { SetSerialDevicePath(kCharPtyPort, ""); }

    bool Received(const std::string& command) const
    {
        for (const std::string& line : log.Lines())
            if (line.find(command) != std::string::npos)
                return true;
        return false;
    }
    template <typename Page> static void WaitFor(Page* page)
    {
        kalvix::ui::test::ProcessEventsUntil([&] { return page->m_nResult == 1; }, 30000);
    }
    // The wizard's pages made and the logger identified on its identify
    // page, as the wizard does first: the page, or null when it failed.
    static CCharWizardResetLoggerProgressDlg* IdentifyLogger(CCharWizardDlg& wizard)
    {
        if (wizard.CreatePages() != 1 || wizard.DefineSequence() != 1)
            return nullptr;
        auto* identify = dynamic_cast<CCharWizardResetLoggerProgressDlg*>(wizard.GetPage(kCharPageResetLogger - 1));
        if (identify == nullptr)
            return nullptr;
        identify->OnEnterPage(TRUE);
        WaitFor(identify);
        return identify->m_nResult == 1 ? identify : nullptr;
    }

    CGlobalOptions options;
    CGlobalDebugOptions debug;
    CFakeAppServices services;
    CFakeCommsHost host;
    SSimulatorLog log;
    SimulatorProcess simulator;
};

TEST_F(CharacterisationOnPty, TheLoggerIsSetUpForTheArtefactAndItsRunDownloadedIntoTheWizard)
{
    ASSERT_FALSE(simulator.SlavePath().empty());
    CCommsManager manager(0, &host);
    manager.ConfigurePort();
    CCharWizardDlg wizard(nullptr, &manager, nullptr, CString());
    CCharWizardResetLoggerProgressDlg* identify = IdentifyLogger(wizard);
    ASSERT_NE(identify, nullptr) << "the identify page did not identify the logger";
    EXPECT_FALSE(Received("MODE")) << "identifying programs nothing";
    // Left forward, the logger's set-up becomes that of an artefact run.
    identify->OnLeavePage(TRUE);
    // The battery page's sensor check reads the logger once over a fresh
    // logger object that keeps the artefact set-up.
    EXPECT_EQ(wizard.CheckSensors(), 1);

    // Whatever sampling the set-up was left with, the artefact run is
    // programmed with normal sampling.
    ASSERT_NE(manager.GetLogger(), nullptr);
    manager.GetLogger()->GetResetParameters()->GetSampleProfile()->SetSamplingMode(1);
    auto* program = dynamic_cast<CResetLoggerProgressDlg*>(wizard.GetPage(kCharPageProgram - 1));
    ASSERT_NE(program, nullptr);
    program->OnEnterPage(TRUE);
    WaitFor(program);
    if (program->m_nResult != 1)
        for (const std::string& line : log.Lines())
            std::cerr << line << "\n";
    ASSERT_EQ(program->m_nResult, 1) << program->GetLastCommsError();
    EXPECT_TRUE(Received("MODE"));
    EXPECT_EQ(program->IsRealTimeSampling(), 0);

    // The logger came back through the oven with three sensors recorded.
    SSimulatorLog recordedLog;
    SimulatorProcess recorded({"--persona", "vek21-16", "--hot-data", "0", "--probes", "3", "--log", recordedLog.path});
    ASSERT_FALSE(recorded.SlavePath().empty());
    SetSerialDevicePath(kCharPtyPort, recorded.SlavePath());
    ASSERT_EQ(wizard.PrepareArtefactRun(), 1);
    CVekfile* run = wizard.GetCurrentRun();
    ASSERT_NE(run, nullptr);
    ASSERT_NE(run->GetProcessFile(), nullptr) << "the run carries the oven and the artefact";
    CDownloadLoggerProgressDlg* download = wizard.GetDownloadPage();
    ASSERT_NE(download, nullptr);
    download->OnEnterPage(TRUE);
    WaitFor(download);
    ASSERT_EQ(download->m_nResult, 1) << download->GetLastError();
    ASSERT_GE(run->GetProbeCount(), 3);
    EXPECT_GT(run->GetProbeResult(0)->GetSampleCount(), 0);
    EXPECT_EQ(download->GetNextChoice(), 0) << "a completed download goes on to the run's check";
    EXPECT_EQ(wizard.IsDownloadFailed(), 0);
}

// The battery page asks when the logger's mains rejection differs from the
// options'; No keeps the logger's own for the artefact run and lets the
// user go on, Yes programs the options'.
TEST_F(CharacterisationOnPty, TheBatteryPagesMainsAnswerDecidesWhatIsProgrammed)
{
    ASSERT_FALSE(simulator.SlavePath().empty());
    SetWizardPauseFunction([](int) {});
    CScopedProgramOptions programOptions(&options);
    for (const int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer);
        CCommsManager manager(0, &host);
        manager.ConfigurePort();
        CCharWizardDlg wizard(nullptr, &manager, nullptr, CString());
        CCharWizardResetLoggerProgressDlg* identify = IdentifyLogger(wizard);
        ASSERT_NE(identify, nullptr) << "the identify page did not identify the logger";
        identify->OnLeavePage(TRUE);
        ASSERT_NE(manager.GetLogger(), nullptr);
        CLoggerAttributes* attributes = manager.GetLogger()->GetCapabilities()->GetAttributes();
        const int own = attributes->GetMainsRejection() != 0 ? 1 : 0;
        options.SetLastLoggersNoiseRejectionType(1 - own);
        options.SetVek21NoiseRejection60Hz(1 - own);
        auto* battery = dynamic_cast<CWizardDisplayBatteryCharge*>(wizard.GetPage(kCharPageBattery - 1));
        ASSERT_NE(battery, nullptr);
        const SBatteryPageOutcome left = LeaveBatteryPageAnswering(*battery, answer);
        EXPECT_EQ(left.complete, 1) << "either answer lets the user go on";
        EXPECT_EQ(left.asked, 1);
        EXPECT_EQ(wizard.m_bApplyLoggerOption, answer == IDYES ? 1 : 0);

        auto* program = dynamic_cast<CResetLoggerProgressDlg*>(wizard.GetPage(kCharPageProgram - 1));
        ASSERT_NE(program, nullptr);
        program->OnEnterPage(TRUE);
        WaitFor(program);
        ASSERT_EQ(program->m_nResult, 1) << program->GetLastCommsError();
        attributes = manager.GetLogger()->GetCapabilities()->GetAttributes();
        EXPECT_EQ(attributes->GetMainsRejection(), answer == IDYES ? 1 - own : own);
    }
    SetWizardPauseFunction(nullptr);
}

constexpr int kCharSensorsPort = 75;

// The sensor check on the live readings of the logger on the artefact:
// sensors within 3 degrees of the first pass; otherwise the page of the
// check by hand keeps the user and shows what the sensors read.
TEST(CharacterisationSensorsOnPty, TheCheckReadsTheLoggersLiveReadings)
{
    kalvix::ui::test::App();
    CGlobalOptions options;
    CGlobalDebugOptions debug;
    CUnitsFormatter units;
    CFakeAppServices services;
    services.options = &options;
    services.debugOptions = &debug;
    services.unitsFormatter = &units;
    struct Case {
        const char* live;
        int passes;
        const char* second;
    };
    for (const Case& c : {Case{"200.0,203.0,197.0", 1, "203.0"}, Case{"200.0,203.1,200.0", 0, "203.1"}}) {
        SSimulatorLog log;
        SimulatorProcess simulator({"--persona", "vek21-16", "--hot-data", "0", "--live", c.live, "--log", log.path});
        ASSERT_FALSE(simulator.SlavePath().empty());
        CFakeCommsHost host;
        host.settings.port = kCharSensorsPort;
        host.settings.binary = 0;
        host.settings.lookForVek21First = 1;
        SetSerialDevicePath(kCharSensorsPort, simulator.SlavePath());
        CCommsManager manager(0, &host);
        manager.ConfigurePort();
        CCharWizardDlg wizard(nullptr, &manager, nullptr, CString());
        ASSERT_EQ(wizard.CreatePages(), 1);
        // The logger is identified first, as the wizard's pages do.
        auto* identify = dynamic_cast<CCharWizardResetLoggerProgressDlg*>(wizard.GetPage(kCharPageResetLogger - 1));
        ASSERT_NE(identify, nullptr);
        identify->OnEnterPage(TRUE);
        kalvix::ui::test::ProcessEventsUntil([&] { return identify->m_nResult == 1; }, 30000);
        ASSERT_EQ(identify->m_nResult, 1);
        // The battery page checks first; only sensors apart lead to the
        // check by hand, which opens on what they read.
        EXPECT_EQ(wizard.CheckSensors(), c.passes) << c.live;
        auto* page = dynamic_cast<CCharWizardCheckSensorsDlg*>(wizard.GetPage(kCharPageCheckSensors - 1));
        ASSERT_NE(page, nullptr);
        page->EnsureInitialised();
        page->OnActivatePage(TRUE, TRUE);
        EXPECT_EQ(page->GetReading(1)->text().toStdString(), c.second) << c.live;
        page->OnCheck();
        EXPECT_EQ(wizard.CheckSensors(), c.passes) << c.live;
        EXPECT_DOUBLE_EQ(wizard.GetSensorReading1(), 200.0) << c.live;
        EXPECT_EQ(page->GetReading(1)->isHidden(), c.passes == 1) << c.live;
        if (!c.passes) {
            EXPECT_EQ(page->GetReading(1)->text().toStdString(), c.second);
        }
        SetSerialDevicePath(kCharSensorsPort, "");
    }
}

constexpr int kCharRoadPort = 74;

// The sample oven's artefact run as the simulated logger records it.
std::string WriteArtefactTrace(const std::string& path)
{
    return sample_oven::WriteSampleArtefactTrace(path.c_str()) ? path : std::string();
}

// A new user's characterisation: the oven and recipe files the wizard
// starts from, the simulated logger that records the sample artefact run
// and reports live readings, and the wizard walked with Next.
class CharacterisationRoadOnPty : public ::testing::Test
{
protected:
    CharacterisationRoadOnPty()
        : strings({{362, "*.ovn"}, {361, "Ovens (*.ovn)|*.ovn||"}, {369, "*.rcx"}, {371, "Recipes (*.rcx)|*.rcx||"},
                   {489, ".ovn"}, {1038, "Run %1"}}),
          trace(WriteArtefactTrace(dir.path().toStdString() + "/artefact.txt")),
          simulator({"--persona", "vek21-16", "--hot-data", "0", "--trace", trace, "--live", "200.0,201.5,199.0", "--log", log.path})
    {
        kalvix::ui::test::App();
        services.options = &options;
        services.debugOptions = &debug;
        services.unitsFormatter = &units;
        ovens = Folder("ovens");
        options.SetOvenDir(ovens.c_str());
        options.SetRecipeDir(Folder("recipes").c_str());
        host.settings.port = kCharRoadPort;
        host.settings.binary = 0;
        host.settings.lookForVek21First = 1;
        SetSerialDevicePath(kCharRoadPort, simulator.SlavePath());
    }
    ~CharacterisationRoadOnPty() override { SetSerialDevicePath(kCharRoadPort, ""); }

    std::string Folder(const char* sub)
    {
        const std::string path = dir.path().toStdString() + "/" + sub;
        QDir().mkpath(QString::fromStdString(path));
        return path;
    }
    bool Received(const std::string& command) const
    {
        for (const std::string& line : log.Lines())
            if (line == command)
                return true;
        return false;
    }
    static int Shown(CCharWizardDlg& wizard) { return wizard.GetPageNumber(wizard.GetShownPage()); }
    // One artefact run from the oven set-up prompt: the logger programmed
    // and started, sent through the oven, its run downloaded and checked.
    // Returns the page it ends on (the check's page when all went well).
    static int RecordRun(CCharWizardDlg& wizard)
    {
        int page = Shown(wizard);
        for (int step = 0; step < 16 && page != kCharPageGraphResults && page != kCharPageCheckSensors; ++step)
            page = Next(wizard);
        return page;
    }
    // A programming or download page that has not finished with the logger.
    static bool Working(CWizardDlgBase* page)
    {
        if (auto* reset = dynamic_cast<CResetLoggerProgressDlg*>(page))
            return reset->m_nResult == 0;
        if (auto* download = dynamic_cast<CDownloadLoggerProgressDlg*>(page))
            return download->m_nResult == 0;
        return false;
    }
    // Next, then the logger pages' work against the simulator, until the
    // page shown has finished its work or moved on by itself.
    static int Next(CCharWizardDlg& wizard)
    {
        wizard.OnNext();
        kalvix::ui::test::ProcessEventsUntil([&] { return !Working(wizard.GetShownPage()); }, 30000);
        QApplication::processEvents();
        return Shown(wizard);
    }

    QTemporaryDir dir;
    CScopedStringTable strings;
    CGlobalOptions options;
    CGlobalDebugOptions debug;
    CUnitsFormatter units;
    // The oven described before (its zones only) and the recipe the
    // wizard's file pages choose.
    void SaveSampleOvenAndRecipe()
    {
        std::unique_ptr<CCharacterizedOven> sample(sample_oven::CreateSampleOvenDescription());
        COven plain;
        plain = *sample;
        ASSERT_TRUE(SaveOven(&plain, (ovens + "/line.ovn").c_str()));
        std::unique_ptr<CRecipe> recipe(sample_oven::CreateSampleRecipe());
        ASSERT_TRUE(SaveRecipe(recipe.get(), (Folder("recipes") + "/mid.rcx").c_str()));
    }
    // Opens the wizard and walks it from its first page to the oven set-up
    // prompt: the saved sample oven and recipe chosen on the way.
    static void OpenAtOvenSetup(CCharWizardDlg& wizard)
    {
        wizard.EnsureInitialised();
        wizard.show();
        QApplication::processEvents();
        ASSERT_EQ(Shown(wizard), kCharPageNewOrContinue);
        ASSERT_EQ(Next(wizard), kCharPageSelectOven);
        ASSERT_EQ(Next(wizard), kCharPageZoneSettings) << "the oven file chosen";
        ASSERT_EQ(Next(wizard), kCharPageSelectRecipe);
        ASSERT_EQ(Next(wizard), kCharPagePromptOvenSetup) << "the recipe file chosen";
        ASSERT_NE(wizard.GetRunRecipe(0), nullptr);
    }
    static int FailOnAnyMessage(const kalvix::ui::SMessageBoxRequest& request)
    {
        ADD_FAILURE() << "unexpected message " << request.helpId << ": " << request.text;
        return IDOK;
    }

    CFakeAppServices services;
    CFakeCommsHost host;
    std::string ovens;
    std::string trace;
    SSimulatorLog log;
    SimulatorProcess simulator;
};

TEST_F(CharacterisationRoadOnPty, AnOvenIsCharacterisedFromOneRecordedRunStoppedAndContinued)
{
    ASSERT_FALSE(trace.empty());
    ASSERT_FALSE(simulator.SlavePath().empty());
    SaveSampleOvenAndRecipe();
    if (HasFatalFailure())
        return;
    kalvix::ui::CScopedMessageBoxHandler boxes(FailOnAnyMessage);
    CCommsManager manager(0, &host);
    manager.ConfigurePort();
    const std::string saved = ovens + "/line characterised.ovn";
    {
        CCharWizardDlg wizard(nullptr, &manager, nullptr, CString());
        OpenAtOvenSetup(wizard);
        if (HasFatalFailure())
            return;
        ASSERT_EQ(Next(wizard), kCharPageStabilise);
        ASSERT_EQ(Next(wizard), kCharPageConnect);
        // The logger is identified (the page goes on by itself once done).
        if (Next(wizard) == kCharPageResetLogger)
            Next(wizard);
        ASSERT_EQ(Shown(wizard), kCharPageBattery);
        // The battery page checks the sensors on the logger's live readings.
        int page = Next(wizard);
        EXPECT_NE(page, kCharPageCheckSensors) << "the sensors agree: no check by hand";
        EXPECT_DOUBLE_EQ(wizard.GetSensorReading1(), 200.0);
        EXPECT_DOUBLE_EQ(wizard.GetSensorReading2(), 201.5);
        EXPECT_DOUBLE_EQ(wizard.GetSensorReading3(), 199.0);
        // Programmed, the logger is started and sent through the oven.
        for (int i = 0; i < 3 && (page == kCharPageProgram || page == kCharPageInformReset); ++i)
            page = Next(wizard);
        ASSERT_EQ(page, kCharPageInformDownload);
        EXPECT_TRUE(Received("STRT"));
        // Back from the oven, its run is downloaded and checked.
        if (Next(wizard) == kCharPageDownload)
            Next(wizard);
        ASSERT_EQ(Shown(wizard), kCharPageGraphResults) << wizard.GetDownloadPage()->GetLastError();
        auto* results = dynamic_cast<CCharWizardGraphResultsDlg*>(wizard.GetShownPage());
        ASSERT_NE(results, nullptr);
        ASSERT_EQ(wizard.GetCharacterizedOven()->GetArtefactRunCount(), 1)
            << results->GetResultText().GetString() << " (" << wizard.GetCharacterizedOven()->GetErrorDetail() << ")";
        CVekfile* recorded = wizard.GetCharacterizedOven()->GetArtefactRun(0);
        ASSERT_GE(recorded->GetProbeCount(), 3);
        {
            // The three sensors read what the logger recorded, to its tenth
            // of a degree.
            std::unique_ptr<CCharacterizedOven> sample(sample_oven::CreateSampleOvenDescription());
            std::unique_ptr<CVekfile> expected(sample_oven::CreateSampleArtefactRun(*sample));
            const int samples = expected->GetProbeResult(0)->GetSampleCount();
            ASSERT_EQ(recorded->GetProbeResult(0)->GetSampleCount(), samples);
            for (int p = 0; p < 3; ++p)
                for (const unsigned s : {0u, static_cast<unsigned>(samples / 2), static_cast<unsigned>(samples - 1)})
                    EXPECT_NEAR(recorded->GetProbeResult(p)->GetValue(s), expected->GetProbeResult(p)->GetValue(s), 0.06)
                        << p << " " << s;
        }
        // Stop for now: the oven is saved with its one run.
        ASSERT_EQ(Next(wizard), kCharPageAnotherRun);
        auto* another = dynamic_cast<CCharWizardAnotherArtefactRunDlg*>(wizard.GetShownPage());
        ASSERT_NE(another, nullptr);
        another->GetSaveRadio()->setChecked(true);
        ASSERT_EQ(Next(wizard), kCharPageSave);
        auto* save = dynamic_cast<CCharWizardSaveDlg*>(wizard.GetShownPage());
        ASSERT_NE(save, nullptr);
        save->GetNameEdit()->setText(QStringLiteral("line characterised"));
        wizard.OnFinish();
        EXPECT_EQ(wizard.result(), IDOK);
    }
    EXPECT_TRUE(Received("CIMP")) << "the live readings were read";

    // Continued from the saved file: align, fit and save over it.
    auto* continued = new CCharacterizedOven;
    ASSERT_TRUE(LoadOven(continued, saved.c_str(), 0, 0));
    ASSERT_EQ(continued->GetArtefactRunCount(), 1);
    ASSERT_FALSE(continued->IsCharacterised());
    {
        CCharWizardDlg wizard(nullptr, &manager, continued, CString(saved.c_str()));
        wizard.EnsureInitialised();
        wizard.show();
        QApplication::processEvents();
        ASSERT_EQ(Shown(wizard), kCharPageAnotherRun);
        auto* another = dynamic_cast<CCharWizardAnotherArtefactRunDlg*>(wizard.GetShownPage());
        ASSERT_NE(another, nullptr);
        another->GetFinishRadio()->setChecked(true);
        ASSERT_EQ(Next(wizard), kCharPageAlign);
        ASSERT_EQ(Next(wizard), kCharPageSave) << "the fit succeeded";
        EXPECT_TRUE(wizard.GetCharacterizedOven()->IsCharacterised());
        wizard.OnFinish();
        EXPECT_EQ(wizard.result(), IDOK);
    }
    CCharacterizedOven reread;
    ASSERT_TRUE(LoadOven(&reread, saved.c_str(), 0, 0));
    EXPECT_TRUE(reread.IsCharacterised());
    EXPECT_EQ(reread.GetArtefactRunCount(), 1);
    // The characterised-oven list finds it among the finished ovens only.
    for (const int finished : {1, 0}) {
        CCharOvenFileListBox list;
        list.FillCharacterizedOvens(ovens.c_str(), "*.ovn", 0, 1, 1, finished);
        EXPECT_EQ(list.count(), finished) << finished;
    }
}

TEST_F(CharacterisationRoadOnPty, AnOvenIsCharacterisedFromThreeRecordedRunsInOneSitting)
{
    ASSERT_FALSE(trace.empty());
    ASSERT_FALSE(simulator.SlavePath().empty());
    SaveSampleOvenAndRecipe();
    if (HasFatalFailure())
        return;
    kalvix::ui::CScopedMessageBoxHandler boxes(FailOnAnyMessage);
    CCommsManager manager(0, &host);
    manager.ConfigurePort();
    const std::string saved = ovens + "/line three runs.ovn";
    {
        CCharWizardDlg wizard(nullptr, &manager, nullptr, CString());
        OpenAtOvenSetup(wizard);
        if (HasFatalFailure())
            return;
        CCharacterizedOven* oven = wizard.GetCharacterizedOven();
        for (int k = 0; k < 3; ++k) {
            ASSERT_EQ(Shown(wizard), kCharPagePromptOvenSetup) << k;
            ASSERT_EQ(RecordRun(wizard), kCharPageGraphResults) << k << ": " << wizard.GetDownloadPage()->GetLastError();
            auto* results = dynamic_cast<CCharWizardGraphResultsDlg*>(wizard.GetShownPage());
            ASSERT_NE(results, nullptr);
            // Each run is checked against the ones before and kept.
            ASSERT_EQ(oven->GetArtefactRunCount(), k + 1)
                << k << ": " << results->GetResultText().GetString() << " (" << oven->GetErrorDetail() << ")";
            if (k == 2)
                break;
            // Another run: back to the oven set-up with the next recipe.
            ASSERT_EQ(Next(wizard), kCharPageAnotherRun) << k;
            auto* another = dynamic_cast<CCharWizardAnotherArtefactRunDlg*>(wizard.GetShownPage());
            ASSERT_NE(another, nullptr);
            EXPECT_TRUE(another->GetAnotherRadio()->isChecked()) << k;
            EXPECT_EQ(another->GetFinishRadio()->isVisible(), k == 0) << "a fit takes one run or three";
            ASSERT_EQ(Next(wizard), kCharPagePromptOvenSetup) << k;
        }
        // Each run was recorded with its own recipe.
        for (int k = 0; k < 3; ++k)
            ASSERT_NE(oven->GetArtefactRecipe(k), nullptr) << k;
        // The third run goes straight to the alignment, and the fit over the
        // three runs to the save page.
        ASSERT_EQ(Next(wizard), kCharPageAlign);
        ASSERT_EQ(Next(wizard), kCharPageSave) << "the fit failed: " << oven->GetErrorDetail();
        EXPECT_TRUE(oven->IsCharacterised());
        auto* save = dynamic_cast<CCharWizardSaveDlg*>(wizard.GetShownPage());
        ASSERT_NE(save, nullptr);
        save->GetNameEdit()->setText(QStringLiteral("line three runs"));
        wizard.OnFinish();
        EXPECT_EQ(wizard.result(), IDOK);
    }
    // The logger was started once for each run.
    const std::vector<std::string> lines = log.Lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string("STRT")), 3);
    CCharacterizedOven reread;
    ASSERT_TRUE(LoadOven(&reread, saved.c_str(), 0, 0));
    EXPECT_TRUE(reread.IsCharacterised());
    ASSERT_EQ(reread.GetArtefactRunCount(), 3);
    // The three runs are the logger's three recordings of the trace.
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(reread.GetArtefactRun(k)->GetProbeResult(0)->GetSampleCount(),
                  reread.GetArtefactRun(0)->GetProbeResult(0)->GetSampleCount()) << k;
}

} // namespace
} // namespace char_wizard_pty_test

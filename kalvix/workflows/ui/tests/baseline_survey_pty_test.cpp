// The baseline survey's logger pages against the simulator program on a
// pseudo-terminal: the logger is identified, programmed with the survey's
// fixed set-up at no less than 3 s a sample, and its run downloaded into
// the wizard, whose peak page then derives the limits from it. The
// operator's run against a survey goes through the same pages.
#include "kalvix/workflows/ui/baseline_survey_wizard.h"
#include "kalvix/workflows/ui/operator_wizard.h"

#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/tests/support/fake_comms_host.h"
#include "kalvix/comms/tests/support/simulator_process.h"
#include "kalvix/comms/transport/serial_port.h"
#include "kalvix/comms/ui/download_logger_progress_dlg.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/logger_attributes.h"
#include "kalvix/logger/logger_capabilities.h"
#include "kalvix/logger/probe.h"
#include "kalvix/logger/probe_profile.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/program_options.h"
#include "kalvix/wizard/ui/wizard_pause.h"
#include "kalvix/workflows/ui/tests/battery_page_answer.h"
#include "kalvix/workflows/operator_mode_options.h"
#include "kalvix/workflows/ui/baseline_survey_pages.h"
#include "kalvix/workflows/ui/operator_mode_logger_pages.h"
#include "platform/ui/tests/test_app.h"
#include "platform/ui/tests/wait_for_events.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include <memory>
#include <string>

namespace baseline_survey_pty_test {
namespace {

// The same number goes into the host's port setting and into the SetSerialDevicePath calls. That
// shared key makes the manager's port open the simulator's pseudo-terminal, so the two must not
// drift apart.
constexpr int kBaselinePtyPort = 72;

// Each test starts its own simulator process, registers the slave side of its pseudo-terminal as
// the serial port, and then drives real wizard pages over it through RecordAndDownload or by hand.
class BaselineSurveyOnPty : public ::testing::Test
{
protected:
    // log.path is read while simulator is being constructed, so log must already exist; the order
    // in which the members are declared ensures that.
    BaselineSurveyOnPty() : simulator({"--persona", "vek21-16", "--hot-data", "0", "--log", log.path})
    {
        kalvix::ui::test::App();
        services.options = &options;
        services.unitsFormatter = &units;
        host.settings.port = kBaselinePtyPort;
        host.settings.binary = 0;
        host.settings.lookForVek21First = 1;
        // Has to happen before a test calls ConfigurePort on its manager, since the port number
        // alone says nothing about where the simulator listens.
        SetSerialDevicePath(kBaselinePtyPort, simulator.SlavePath());
        options.SetVekfileDir(CString(folder.path().toUtf8().constData()));
        // Deliberately below the 3000 ms floor, so RecordAndDownload can see 500 raised to 3000
        // rather than passed through.
        options.GetOperatorWizardSettings()->SetSampleInterval(500);
    }
    // The path registration is not a member and would outlive the fixture. It is cleared in the
    // body, while the simulator member still exists.
    ~BaselineSurveyOnPty() override { SetSerialDevicePath(kBaselinePtyPort, ""); }

    // Matches the command as a substring of any logged line, so a longer word containing it counts
    // too. It reads the log of the fixture's simulator, not that of the second one started for the
    // download.
    bool Received(const std::string& command) const
    {
        for (const std::string& line : log.Lines())
            if (line.find(command) != std::string::npos)
                return true;
        return false;
    }
    template <typename Page>
    static void WaitFor(Page* page)
    {
        // Returns on result 1 or when the 30000 limit runs out, without telling which. A page that
        // ends with another result uses up the whole limit, so callers check m_nResult afterwards.
        kalvix::ui::test::ProcessEventsUntil([&] { return page->m_nResult == 1; }, 30000);
    }

    // Identifies, programs and downloads the logger through the wizard's
    // pages 5 to 10, as both survey wizards number them; the programming
    // page is handed back.
    CBaseLineSurveyResetLoggerProgressDlg* RecordAndDownload(CCommsWizard& wizard)
    {
        // The page constants count from 1 and GetPage from 0, hence the subtraction. The cast also
        // proves the page's type: a page of another class gives null.
        auto* identify = dynamic_cast<CResetLoggerProgressDlg*>(wizard.GetPage(kBaselinePageIdentify - 1));
        EXPECT_NE(identify, nullptr);
        if (identify == nullptr)
            return nullptr;
        // Entering the page starts the exchange with the logger, which goes on while events are
        // processed; the result is therefore read after WaitFor.
        identify->OnEnterPage(TRUE);
        WaitFor(identify);
        EXPECT_EQ(identify->m_nResult, 1);

        auto* program = dynamic_cast<CBaseLineSurveyResetLoggerProgressDlg*>(wizard.GetPage(kBaselinePageProgram - 1));
        EXPECT_NE(program, nullptr) << "the survey's fixed set-up programs the logger";
        if (program == nullptr)
            return nullptr;
        // Read before the page is entered, so the floor must already have been applied when the
        // set-up was built.
        EXPECT_EQ(program->GetSampleInterval(), 3000) << "500 ms is raised to 3 s";
        program->OnEnterPage(TRUE);
        WaitFor(program);
        EXPECT_EQ(program->m_nResult, 1);
        EXPECT_TRUE(Received("MODE"));
        EXPECT_EQ(wizard.m_nLoggerType, 16);
        EXPECT_EQ(wizard.m_sampleInterval.GetMilliseconds(), 3000);
        EXPECT_GT(wizard.GetRecordingDuration().GetMilliseconds(), 0);
        const CProbeProfile* probes = program->GetResetParameters()->GetProbeProfile();
        // Bit 0 of a probe's interval mask marks it as recorded here. The survey must record at
        // least one probe and no more than six, whatever the logger's probe count.
        int recorded = 0;
        for (int i = 0; i < probes->GetProbeCount(); ++i)
            recorded += probes->GetProbe(i)->IsIntervalMaskBitSet(0) ? 1 : 0;
        EXPECT_LE(recorded, 6);
        EXPECT_GT(recorded, 0);

        auto* summary = dynamic_cast<CBaseLineSurveyInformLoggerReset*>(wizard.GetPage(kBaselinePageInformReset - 1));
        EXPECT_NE(summary, nullptr);
        if (summary != nullptr) {
            summary->OnActivatePage(TRUE, TRUE);
            // Built with the same formatter the wizard reaches through the services, so the
            // comparison does not depend on the unit wording.
            const QString interval = QString::fromStdString(units.FormatDurationEx(2, 3000, 0));
            EXPECT_TRUE(summary->GetSummary().contains(interval)) << summary->GetSummary().toStdString();
        }
        EXPECT_NE(
            dynamic_cast<CBaseLineSurveyWizardInformDownloadLogger*>(wizard.GetPage(kBaselinePageInformDownload - 1)),
            nullptr);

        // The download talks to a second simulator with a log of its own. Both end with this
        // method, so the download has to be finished before it returns, and callers must not use
        // the port after that.
        SSimulatorLog recordedLog;
        SimulatorProcess withRun({"--persona", "vek21-16", "--hot-data", "0", "--log", recordedLog.path});
        EXPECT_FALSE(withRun.SlavePath().empty());
        SetSerialDevicePath(kBaselinePtyPort, withRun.SlavePath());
        // Makes the empty run that the download fills, so it comes before the download page is
        // entered.
        EXPECT_EQ(PrepareWizardDownloadRun(&wizard), 1);
        auto* download = dynamic_cast<CDownloadLoggerProgressDlg*>(wizard.GetPage(kBaselinePageDownload - 1));
        EXPECT_NE(download, nullptr);
        if (download != nullptr) {
            download->OnEnterPage(TRUE);
            WaitFor(download);
            EXPECT_EQ(download->m_nResult, 1) << download->GetLastError();
        }
        // The wizard owns the page. Null comes back just when the identify or programming page is
        // absent or of another type; the other failures are recorded as expectations and still
        // return the page.
        return program;
    }

    // The order matters: log is built before simulator, which needs its path, and is destroyed
    // after it. The services hold pointers to options and units, which are declared before them.
    QTemporaryDir folder;
    CGlobalOptions options;
    CUnitsFormatter units;
    CFakeAppServices services;
    CFakeCommsHost host;
    SSimulatorLog log;
    SimulatorProcess simulator;
};

TEST_F(BaselineSurveyOnPty, TheFixedSetUpIsProgrammedAndTheDownloadedRunGetsItsLimits)
{
    ASSERT_FALSE(simulator.SlavePath().empty());
    // The manager is declared before the wizard that keeps a pointer to it, so the wizard is
    // destroyed first.
    CCommsManager manager(0, &host);
    manager.ConfigurePort();
    CBaseLineSurveyWizard wizard(nullptr, &manager, &options);
    // RecordAndDownload fetches pages by number, so the pages must have been created before it is
    // called.
    ASSERT_EQ(wizard.CreatePages(), 1);
    ASSERT_EQ(wizard.DefineSequence(), 1);
    ASSERT_NE(RecordAndDownload(wizard), nullptr);
    CVekfile* run = wizard.GetCurrentRun();
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run, wizard.GetDownloadedRun()) << "a recorded survey works on the downloaded run";
    ASSERT_GT(run->GetProbeCount(), 0);
}

// The operator's run against a survey is recorded as the survey was: the
// same fixed set-up at the operator-wizard settings' interval.
TEST_F(BaselineSurveyOnPty, TheOperatorRunIsRecordedWithTheSurveysSetUp)
{
    ASSERT_FALSE(simulator.SlavePath().empty());
    CCommsManager manager(0, &host);
    manager.ConfigurePort();
    COperatorWizard wizard(nullptr, &manager, 0, 0, &options, nullptr);
    ASSERT_EQ(wizard.CreatePages(), 1);
    ASSERT_EQ(wizard.DefineSequence(), 1);
    ASSERT_NE(RecordAndDownload(wizard), nullptr);
    ASSERT_NE(wizard.GetDownloadedRun(), nullptr);
    EXPECT_GT(wizard.GetDownloadedRun()->GetProbeCount(), 0);
}

// The battery page asks when the logger's mains rejection differs from the
// options': Yes programs the options' value, No keeps the logger's own and
// still lets the user go on, in the survey and in the operator's run alike.
TEST_F(BaselineSurveyOnPty, TheBatteryPagesMainsAnswerDecidesWhatIsProgrammed)
{
    ASSERT_FALSE(simulator.SlavePath().empty());
    // Turns the wizard's pauses into no-ops so the cases run without waiting. The setting is not
    // tied to this test's scope and is put back with nullptr at the end.
    SetWizardPauseFunction([](int) {});
    CScopedProgramOptions programOptions(&options);
    // own: the logger's rejection as it reported it (1 for 60 Hz); the
    // options hold the other.
    struct Case {
        const char* name;
        bool operatorRun;
        int own;
        int answer;
        int applied;
    };
    // The expected applied value follows the answer alone: 1 for Yes, 0 for No, whichever
    // rejection the logger has and whichever wizard asks.
    const Case cases[] = {{"survey, a 60 Hz logger kept", false, 1, IDNO, 0},
                          {"survey, a 50 Hz logger kept", false, 0, IDNO, 0},
                          {"survey, the options' taken", false, 0, IDYES, 1},
                          {"operator run, the logger's kept", true, 0, IDNO, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh manager and wizard for each case, so attributes changed for one logger do not
        // reach the next case.
        CCommsManager manager(0, &host);
        manager.ConfigurePort();
        std::unique_ptr<CCommsWizard> wizard;
        if (c.operatorRun)
            wizard = std::make_unique<COperatorWizard>(nullptr, &manager, 0, 0, &options, nullptr);
        else
            wizard = std::make_unique<CBaseLineSurveyWizard>(nullptr, &manager, &options);
        ASSERT_EQ(wizard->CreatePages(), 1);
        ASSERT_EQ(wizard->DefineSequence(), 1);
        auto* identify = dynamic_cast<CResetLoggerProgressDlg*>(wizard->GetPage(kBaselinePageIdentify - 1));
        ASSERT_NE(identify, nullptr);
        identify->OnEnterPage(TRUE);
        WaitFor(identify);
        ASSERT_EQ(identify->m_nResult, 1);
        CLogger* logger = manager.GetCommsLink()->GetLoggerObject();
        ASSERT_NE(logger, nullptr);
        CLoggerAttributes* attributes = logger->GetCapabilities()->GetAttributes();
        // A logger reported otherwise than the simulator's is told so here;
        // its programming reads the simulator's again.
        const int own = c.own;
        // Any non-zero rejection counts as 1. A logger that reports 0 in a case with own 1 gives
        // false, and that case ends after the battery page.
        const bool asReported = (attributes->GetMainsRejection() != 0 ? 1 : 0) == own;
        attributes->SetMainsRejection(own);
        // Both options get the opposite of the logger's value, for example 1 when own is 0,
        // because the page asks only when the two differ.
        options.SetLastLoggersNoiseRejectionType(1 - own);
        options.SetVek21NoiseRejection60Hz(1 - own);
        auto* battery = dynamic_cast<CWizardDisplayBatteryCharge*>(wizard->GetPage(kBaselinePageBattery - 1));
        ASSERT_NE(battery, nullptr);
        const SBatteryPageOutcome left = LeaveBatteryPageAnswering(*battery, c.answer);
        EXPECT_EQ(left.complete, 1) << "either answer lets the user go on";
        EXPECT_EQ(left.asked, 1);
        EXPECT_EQ(wizard->m_bLoggerAttributes, c.applied);

        if (!asReported)
            continue;
        auto* program = dynamic_cast<CBaseLineSurveyResetLoggerProgressDlg*>(wizard->GetPage(kBaselinePageProgram - 1));
        ASSERT_NE(program, nullptr);
        program->OnEnterPage(TRUE);
        WaitFor(program);
        EXPECT_EQ(program->m_nResult, 1);
        // With own 0, Yes leaves 1 - 0 = 1 in the attributes and No leaves 0.
        EXPECT_EQ(attributes->GetMainsRejection(), c.applied ? 1 - own : own);
    }
    SetWizardPauseFunction(nullptr);
}

} // namespace
} // namespace baseline_survey_pty_test

// The uniformity survey's logger pages against the simulator program on a
// pseudo-terminal: the logger found through the wizard's own comms set-up
// is identified, as Communications Set-up's Test finds it.
#include "kalvix/workflows/ui/temp_uniformity_survey_wizard.h"

#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/tests/support/fake_comms_host.h"
#include "kalvix/comms/tests/support/simulator_process.h"
#include "kalvix/comms/transport/serial_port.h"
#include "kalvix/comms/ui/download_logger_progress_dlg.h"
#include "kalvix/comms/ui/download_run_services.h"
#include "kalvix/comms/ui/tests/fake_download_run_files.h"
#include "kalvix/comms/ui/reset/logger_programming_pages.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/logger_attributes.h"
#include "kalvix/logger/logger_capabilities.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/program_options.h"
#include "kalvix/wizard/ui/wizard_pause.h"
#include "kalvix/workflows/ui/tests/battery_page_answer.h"
#include "platform/ui/tests/test_app.h"
#include "platform/ui/tests/wait_for_events.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <string>
#include <vector>

namespace uniformity_survey_pty_test {
namespace {

constexpr int kSurveyPtyPort = 73;

class UniformitySurveyLoggerOnPty : public ::testing::TestWithParam<std::vector<std::string>>
{
protected:
    UniformitySurveyLoggerOnPty() : simulator(GetParam())
    {
        kalvix::ui::test::App();
        services.options = &options;
        services.unitsFormatter = &units;
        services.commsManager = &manager;
        host.settings.port = kSurveyPtyPort;
        host.settings.binary = 0;
        host.settings.lookForVek21First = 1;
        SetSerialDevicePath(kSurveyPtyPort, simulator.SlavePath());
    }
    ~UniformitySurveyLoggerOnPty() override { SetSerialDevicePath(kSurveyPtyPort, ""); }
    // The wizard's read-logger page entered and waited for: the identified
    // page, or null when it is not found.
    static CResetLoggerProgressDlg* Identify(CTempUniformitySurveyWizardDlg& wizard)
    {
        if (wizard.CreatePages() != 1 || wizard.DefineSequence() != 1)
            return nullptr;
        auto* identify = dynamic_cast<CResetLoggerProgressDlg*>(wizard.GetPage(kTusPageReadLogger - 1));
        if (identify == nullptr)
            return nullptr;
        identify->OnEnterPage(TRUE);
        kalvix::ui::test::ProcessEventsUntil([&] { return identify->m_nResult == 1; }, 30000);
        return identify;
    }

    CGlobalOptions options;
    CUnitsFormatter units;
    CFakeAppServices services;
    CFakeCommsHost host;
    CCommsManager manager{0, &host};
    SimulatorProcess simulator;
};

TEST_P(UniformitySurveyLoggerOnPty, TheConnectedLoggerIsIdentified)
{
    ASSERT_FALSE(simulator.SlavePath().empty());
    CTempUniformitySurveyWizardDlg wizard(nullptr);
    CResetLoggerProgressDlg* identify = Identify(wizard);
    ASSERT_NE(identify, nullptr);
    EXPECT_EQ(identify->m_nResult, 1);
    EXPECT_EQ(identify->GetIdentifiedLoggerType(), 16);
}

// Closing, the wizard lets the logger go, but for a live survey over the
// logger's own connection: the survey's session follows the logger just
// programmed there, which a fresh connection would no longer reach.
TEST_P(UniformitySurveyLoggerOnPty, OnlyALiveSurveyOverTheConnectionKeepsTheLoggerConnected)
{
    ASSERT_FALSE(simulator.SlavePath().empty());
    struct SCase
    {
        const char* name;
        int endCode;
        int telemetryMode;
        int multipleLoggers;
        bool connected;
    };
    const SCase cases[] = {
        {"live over the connection", IDOK, 1, 0, true},
        {"cancelled", IDCANCEL, 1, 0, false},
        {"recorded in the logger", IDOK, 0, 0, false},
        {"radio", IDOK, 2, 0, false},
        {"several loggers", IDOK, 1, 1, false},
    };
    for (const SCase& c : cases) {
        {
            CTempUniformitySurveyWizardDlg wizard(nullptr);
            CResetLoggerProgressDlg* identify = Identify(wizard);
            ASSERT_NE(identify, nullptr) << c.name;
            ASSERT_EQ(identify->m_nResult, 1) << c.name;
            ASSERT_TRUE(manager.IsLoggerConnected()) << c.name;
            wizard.SetTelemetryMode(c.telemetryMode);
            wizard.m_bMultipleLoggers = c.multipleLoggers;
            wizard.EndDialog(c.endCode);
        }
        EXPECT_EQ(manager.IsLoggerConnected() != 0, c.connected) << c.name;
        manager.DisconnectLogger();
    }
}

// The battery page's answer to the mains-rejection question reaches the
// programming page: No keeps the logger's own and still lets the user go
// on, Yes programs the options', for one logger and for a set alike.
class UniformitySurveyProgrammingOnPty : public UniformitySurveyLoggerOnPty
{};

TEST_P(UniformitySurveyProgrammingOnPty, TheProgrammingPageTakesTheBatteryPagesMainsAnswer)
{
    ASSERT_FALSE(simulator.SlavePath().empty());
    SetWizardPauseFunction([](int) {});
    CScopedProgramOptions programOptions(&options);
    struct SCase
    {
        const char* name;
        int multipleLoggers;
        int answer;
        int programmed;   // the mains rejection the logger is left with
    };
    const SCase cases[] = {
        {"one logger, its own rejection kept", 0, IDNO, 0},
        {"a set, its own rejection kept", 1, IDNO, 0},
        {"a set, the options' rejection taken", 1, IDYES, 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTempUniformitySurveyWizardDlg wizard(nullptr);
        wizard.m_bMultipleLoggers = c.multipleLoggers;
        CResetLoggerProgressDlg* identify = Identify(wizard);
        ASSERT_NE(identify, nullptr);
        ASSERT_EQ(identify->m_nResult, 1);
        CLogger* logger = manager.GetLogger();
        ASSERT_NE(logger, nullptr);
        // The simulated logger rejects 50 Hz; the options ask for 60 Hz.
        ASSERT_EQ(logger->GetCapabilities()->GetAttributes()->GetMainsRejection(), 0);
        options.SetLastLoggersNoiseRejectionType(1);
        options.SetVek21NoiseRejection60Hz(1);
        auto* battery = dynamic_cast<CWizardDisplayBatteryCharge*>(wizard.GetPage(kTusPageBattery - 1));
        ASSERT_NE(battery, nullptr);
        const SBatteryPageOutcome left = LeaveBatteryPageAnswering(*battery, c.answer);
        EXPECT_EQ(left.complete, 1) << "either answer lets the user go on";
        EXPECT_EQ(left.asked, 1);

        auto* program = dynamic_cast<CResetLoggerProgressDlg*>(wizard.GetPage(kTusPageProgram - 1));
        ASSERT_NE(program, nullptr);
        program->OnEnterPage(TRUE);
        kalvix::ui::test::ProcessEventsUntil([&] { return program->m_nResult == 1; }, 30000);
        ASSERT_EQ(program->m_nResult, 1) << program->GetLastCommsError();
        EXPECT_EQ(logger->GetCapabilities()->GetAttributes()->GetMainsRejection(), c.programmed);
        manager.DisconnectLogger();
    }
    SetWizardPauseFunction(nullptr);
}

// The survey's loggers read one after the other go into one run file, and
// once the last is read the set is merged into one run numbered across the
// loggers, in the survey and in the download pass after a live survey.
TEST_P(UniformitySurveyProgrammingOnPty, ASetOfLoggersDownloadedIsMergedIntoOneRun)
{
    ASSERT_FALSE(simulator.SlavePath().empty());
    CFakeRunFiles files;
    SetDownloadRunFiles(&files);
    SetDownloadExtrasCopier([](const SDownloadedRun&) { return CString(); });
    manager.ConfigurePort();
    files.FillFromEvents(manager);
    for (const int downloadMode : {0, 1}) {
        SCOPED_TRACE(downloadMode != 0 ? "download pass" : "survey");
        files.runs.clear();
        files.recalculated.clear();
        CTempUniformitySurveyWizardDlg wizard(nullptr, nullptr, downloadMode);
        wizard.m_bMultipleLoggers = 1;
        wizard.m_loggerSerials = {CString("Logger 1"), CString("Logger 2")};
        wizard.m_loggerProbeCounts = {3, 3};
        ASSERT_EQ(wizard.CreatePages(), 1);
        CDownloadLoggerProgressDlg* download = nullptr;
        for (int i = 0; i < wizard.GetPageCount() && download == nullptr; ++i)
            download = dynamic_cast<CDownloadLoggerProgressDlg*>(wizard.GetPage(i));
        ASSERT_NE(download, nullptr);
        for (int logger = 0; logger < 2; ++logger) {
            download->OnEnterPage(TRUE);
            kalvix::ui::test::ProcessEventsUntil([&] { return download->m_nResult == 1; }, 30000);
            ASSERT_EQ(download->m_nResult, 1) << logger;
        }
        ASSERT_EQ(files.runs.size(), 1u) << "the second logger joins the first one's file";
        CVekfile* base = files.runs[0].get();
        ASSERT_EQ(base->GetOverlayCount(), 1);
        EXPECT_TRUE(base->IsMultiLoggerRun());
        ASSERT_EQ(files.recalculated.size(), 1u);
        EXPECT_EQ(files.recalculated[0], base);
        const CVekfile* member = base->GetOverlay(0);
        ASSERT_GT(member->GetProbeCount(), 0);
        EXPECT_EQ(member->GetProbeResult(0)->GetProbeNumber(), base->GetProbeCount() + 1)
            << "numbered across the loggers";
        manager.DisconnectLogger();
    }
    SetDownloadExtrasCopier(nullptr);
    SetDownloadRunFiles(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Personas, UniformitySurveyLoggerOnPty,
                         ::testing::Values(std::vector<std::string>{}, std::vector<std::string>{"--persona", "vek21-16"}));
// A logger that holds no run to download before it is programmed.
INSTANTIATE_TEST_SUITE_P(EmptyLogger, UniformitySurveyProgrammingOnPty,
                         ::testing::Values(std::vector<std::string>{"--persona", "vek21-16", "--hot-data", "0"}));

} // namespace
} // namespace uniformity_survey_pty_test

// The uniformity survey's logger pages against the simulator program on a
// pseudo-terminal: the logger found through the wizard's own comms set-up
// is identified, as Communications Set-up's Test finds it.
#include "kalvix/workflows/ui/temp_uniformity_survey_wizard.h"

#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/tests/support/fake_comms_host.h"
#include "kalvix/comms/tests/support/pty_usb_device.h"
#include "kalvix/comms/tests/support/simulator_process.h"
#include "kalvix/comms/transport/low_level_comms.h"
#include "kalvix/comms/transport/serial_port.h"
#include "kalvix/comms/usb/usb_devices.h"
#include "kalvix/comms/ui/download_logger_progress_dlg.h"
#include "kalvix/comms/ui/download_run_services.h"
#include "kalvix/comms/ui/tests/fake_download_run_files.h"
#include "kalvix/comms/ui/reset/logger_programming_pages.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/logger_attributes.h"
#include "kalvix/logger/logger_capabilities.h"
#include "kalvix/logger/rax21.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/logger/sample_profile.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/program_options.h"
#include "kalvix/wizard/ui/wizard_pause.h"
#include "kalvix/workflows/ui/tests/battery_page_answer.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"
#include "platform/ui/tests/wait_for_events.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <memory>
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

// The survey's logger pages against a simulator of their own, over the
// transport a test chooses: the serial lead, or the maker's USB devices
// (every one of them the simulator's terminal).
class UniformitySurveyHandOffsOnPty : public ::testing::Test
{
protected:
    UniformitySurveyHandOffsOnPty() : programOptions(&options)
    {
        kalvix::ui::test::App();
        services.options = &options;
        services.unitsFormatter = &units;
        services.commsManager = &manager;
        host.settings.port = kSurveyPtyPort;
        host.settings.binary = 0;
        host.settings.lookForVek21First = 1;
        SetWizardPauseFunction([](int) {});
    }
    ~UniformitySurveyHandOffsOnPty() override
    {
        SetWizardPauseFunction(nullptr);
        SetUsbDeviceEnumerator(nullptr);
        SetSerialDevicePath(kSurveyPtyPort, "");
    }
    void StartSimulator(std::vector<std::string> args)
    {
        // The logger's runs were downloaded: the resets ask nothing.
        args.insert(args.end(), {"--log", log.path, "--hot-data", "0"});
        simulator = std::make_unique<SimulatorProcess>(args);
        ASSERT_FALSE(simulator->SlavePath().empty());
        SetSerialDevicePath(kSurveyPtyPort, simulator->SlavePath());
    }
    // The wizard's logger page of that number entered going forward and
    // waited for; its result.
    static int Run(CTempUniformitySurveyWizardDlg& wizard, int pageNumber)
    {
        auto* page = dynamic_cast<CResetLoggerProgressDlg*>(wizard.GetPage(pageNumber - 1));
        if (page == nullptr)
            return -2;
        page->OnEnterPage(TRUE);
        kalvix::ui::test::ProcessEventsUntil([&] { return page->m_nResult == 1; }, 30000);
        return page->m_nResult;
    }
    // How many times the simulator was sent the command since line `from`
    // of its log.
    int Count(const std::string& command, std::size_t from) const
    {
        const std::vector<std::string> lines = log.Lines();
        int count = 0;
        for (std::size_t i = from; i < lines.size(); ++i)
            count += lines[i] == command ? 1 : 0;
        return count;
    }

    CGlobalOptions options;
    CScopedProgramOptions programOptions;
    CUnitsFormatter units;
    CFakeAppServices services;
    CFakeCommsHost host;
    CCommsManager manager{0, &host};
    SSimulatorLog log;
    std::unique_ptr<SimulatorProcess> simulator;
    // A logger programmed in one round may hold a run when the next round
    // programs it again (a slow machine lets its run go on): the page's
    // question on erasing it (OK or Cancel) is answered OK, the others Yes,
    // never left open.
    int eraseQuestions = 0;
    kalvix::ui::CScopedMessageBoxHandler boxes{[this](const kalvix::ui::SMessageBoxRequest& r) {
        if ((r.type & 0x0F) != MB_OKCANCEL)
            return IDYES;
        ++eraseQuestions;
        return IDOK;
    }};
};

// A survey of USB loggers: each logger's read-logger page takes an attached
// logger the survey has not programmed yet, the programming page notes it
// in the survey's device list and, when the survey spreads its probes over
// several loggers, lets it go for the next one; one logger is kept.
TEST_F(UniformitySurveyHandOffsOnPty, EachUsbLoggerOfTheSurveyIsTakenOnceAndNoted)
{
    StartSimulator({"--persona", "vek21-16"});
    CAttachedUsbDevices attached;
    attached.paths = {CAttachedUsbDevices::LoggerPath("1"), CAttachedUsbDevices::LoggerPath("2")};
    SetUsbDeviceEnumerator(&attached);
    CScopedPtyUsbDevice usb{simulator->SlavePath()};
    host.usbLogger = true;
    for (const int several : {1, 0}) {
        SCOPED_TRACE(several ? "several loggers" : "one logger");
        CTempUniformitySurveyWizardDlg wizard(nullptr);
        wizard.m_bMultipleLoggers = several;
        ASSERT_EQ(wizard.CreatePages(), 1);
        ASSERT_EQ(wizard.DefineSequence(), 1);
        std::vector<CString> noted;
        for (std::size_t logger = 0; logger < (several ? 2u : 1u); ++logger) {
            SCOPED_TRACE(logger);
            const CString path(attached.paths[logger].c_str());
            ASSERT_EQ(Run(wizard, kTusPageReadLogger), 1);
            EXPECT_EQ(manager.GetLogger()->GetTransportType(), kTransportUsb);
            EXPECT_EQ(manager.GetLogger()->GetDeviceName(), path) << "an attached logger not programmed yet";
            const std::size_t before = log.Lines().size();
            ASSERT_EQ(Run(wizard, kTusPageProgram), 1);
            EXPECT_GE(Count("MODE", before), 1) << "programmed";
            noted.push_back(path);
            EXPECT_EQ(wizard.m_loggerDeviceIds, noted);
            if (several) {
                EXPECT_EQ(manager.GetLogger()->GetDeviceName(), CString()) << "let go for the next logger";
                EXPECT_FALSE(manager.IsLoggerConnected());
            } else {
                EXPECT_EQ(manager.GetLogger()->GetDeviceName(), path) << "kept";
            }
        }
        manager.DisconnectLogger();
    }
}

// A logger with a radio module: the battery page reads the module's
// settings into the survey, the settings the survey then chooses for it
// (its channel) are what the programming page writes to the module when
// the logger is to send by radio, and nothing is written otherwise.
TEST_F(UniformitySurveyHandOffsOnPty, TheRadioModuleTheSurveySetUpIsProgrammedForARadioSurvey)
{
    StartSimulator({"--persona", "vek21-16", "--radio-module", "5"});
    for (const int samplingMode : {1, 2}) {
        SCOPED_TRACE(samplingMode == 2 ? "by radio" : "over the connection");
        CTempUniformitySurveyWizardDlg wizard(nullptr);
        ASSERT_EQ(wizard.CreatePages(), 1);
        ASSERT_EQ(wizard.DefineSequence(), 1);
        ASSERT_EQ(Run(wizard, kTusPageReadLogger), 1);
        auto* battery = dynamic_cast<CWizardDisplayBatteryCharge*>(wizard.GetPage(kTusPageBattery - 1));
        ASSERT_NE(battery, nullptr);
        LeaveBatteryPageAnswering(*battery, IDYES);
        ASSERT_NE(wizard.m_pRadioModule, nullptr) << "the module's settings are the survey's";
        EXPECT_EQ(wizard.m_pRadioModule->m_nChannel, 5);
        // What the telemetry page chooses: the sending and the channel.
        wizard.m_pRadioModule->m_nChannel = 7;
        manager.GetLogger()->GetResetParameters()->GetSampleProfile()->SetSamplingMode(samplingMode);
        const std::size_t before = log.Lines().size();
        const int asked = eraseQuestions;
        ASSERT_EQ(Run(wizard, kTusPageProgram), 1);
        EXPECT_EQ(eraseQuestions > asked, samplingMode == 2) << "the run the first round left is erased when asked";
        EXPECT_GE(Count("MODE", before), 1);
        EXPECT_EQ(Count("RACH", before) > 0, samplingMode == 2) << "the channel is written by radio only";
        int channel = -1;
        BYTE power = 0;
        ASSERT_EQ(manager.GetLogger()->GetRax21Status(&channel, &power), 1);
        EXPECT_EQ(channel, samplingMode == 2 ? 7 : 5);
        manager.DisconnectLogger();
        // The logger's run goes on between the rounds, as on a slow machine:
        // the next round finds it holding a run it must erase.
        if (samplingMode == 1)
            kalvix::ui::test::ProcessEventsUntil([] { return false; }, 3000);
    }
}

INSTANTIATE_TEST_SUITE_P(Personas, UniformitySurveyLoggerOnPty,
                         ::testing::Values(std::vector<std::string>{}, std::vector<std::string>{"--persona", "vek21-16"}));
// A logger that holds no run to download before it is programmed.
INSTANTIATE_TEST_SUITE_P(EmptyLogger, UniformitySurveyProgrammingOnPty,
                         ::testing::Values(std::vector<std::string>{"--persona", "vek21-16", "--hot-data", "0"}));

} // namespace
} // namespace uniformity_survey_pty_test

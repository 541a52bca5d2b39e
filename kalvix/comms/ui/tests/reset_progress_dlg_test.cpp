// The logger programming dialog and page against the in-process simulator:
// the dialog alone, the records written beside the programming, the
// file-system check of a type-26 logger and a series of USB loggers.
#include "kalvix/comms/bluetooth/bluetooth_device.h"
#include "kalvix/comms/layer/comms_layer.h"
#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/layer/logger_link.h"
#include "kalvix/comms/tests/support/fake_comms_host.h"
#include "kalvix/comms/tests/support/logger_session.h"
#include "kalvix/comms/tests/support/pty_usb_device.h"
#include "kalvix/comms/tests/support/refused_serial_port.h"
#include "kalvix/comms/ui/reset/logger_programming_pages.h"
#include "kalvix/comms/ui/reset/meter_inputs_manager.h"
#include "kalvix/comms/ui/reset/reset_screens.h"
#include "kalvix/comms/ui/retry_dlg.h"
#include "kalvix/comms/usb/usb_devices.h"
#include "kalvix/foundation/code_texts.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/logger/logger_attributes.h"
#include "kalvix/logger/logger_capabilities.h"
#include "kalvix/logger/probe.h"
#include "kalvix/logger/probe_profile.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/logger/sample_profile.h"
#include "kalvix/logger/trigger_profile.h"
#include "kalvix/model/recipes/oven_pass_fail_parameters.h"
#include "kalvix/options/global_debug_options.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/program_options.h"
#include "kalvix/testing/scoped_string_loader.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace reset_progress_dlg_test {
namespace {

using kalvix::ui::CScopedMessageBoxHandler;
using kalvix::ui::SMessageBoxRequest;

constexpr UINT kAskRepairText = 38900;
constexpr UINT kRepairRefusedText = 38901;
constexpr UINT kPassFailNotWrittenText = 1999;

// Services whose pass/fail records are kept here rather than in a logger.
class CPassFailServices : public CFakeAppServices
{
public:
    int ReadLoggerPassFailParameters(CCommsManager* manager, COvenPassFailParameters* parameters) override
    {
        reads.push_back(parameters);
        readManager = manager;
        return 1;
    }
    int WriteLoggerPassFailParameters(CCommsManager* /*manager*/, COvenPassFailParameters* parameters) override
    {
        writes.push_back(parameters);
        return writeResult;
    }
    std::vector<COvenPassFailParameters*> reads;
    std::vector<COvenPassFailParameters*> writes;
    CCommsManager* readManager = nullptr;
    int writeResult = 1;
};

// What a reset screen leaves for an 8-probe logger: one interval set of
// 2 s on every probe, in the sampling mode given, and one start condition.
CResetParameters ScreenParameters(int samplingMode)
{
    CResetParameters parameters;
    CSampleProfile samples;
    CProbeSampleIntervals list;
    CProbeProfile probes;
    for (int probe = 0; probe < 8; ++probe) {
        list.AddInterval(CSampleInterval(CMilliseconds(2000), 0, CMilliseconds()));
        CProbe entry;
        entry.SetIntervalMask(1);
        probes.AddProbe(entry);
    }
    samples.AddProbeSampleIntervals(list);
    samples.m_nGroupSetting = 1;
    samples.SetSamplingMode(samplingMode);
    parameters.SetSampleProfile(samples);
    parameters.SetProbeProfile(probes);
    CTriggerDefinitions event;
    CTriggerQuantity condition;
    condition.SetTriggerType(4);
    event.AddTriggerQuantity(condition);
    CTriggerProfile triggers;
    triggers.AddTriggerDefinitions(event);
    parameters.SetTriggerProfile(triggers);
    return parameters;
}

class ResetProgressInProcess : public ::testing::Test
{
protected:
    ResetProgressInProcess() : scope(&options)
    {
        kalvix::ui::test::App();
        services.options = &options;
        host.settings.lookForVek21First = 1;
        // The simulated logger's runs were downloaded: the resets here erase
        // them without the question.
        CSessionTransport::s_hotData = false;
    }
    ~ResetProgressInProcess() override
    {
        SetTransportMaker(kTransportUsb, nullptr);
        CSessionTransport::s_hotData = true;
    }

    // A manager whose logger object is of the type given, as an earlier
    // identification left it, holding what a reset screen put into it; what
    // is sent to the logger from now on is recorded (the session is made
    // before).
    std::unique_ptr<CCommsManager> Manager(int type, int transport = kTransportSerial, int samplingMode = 0)
    {
        sent.clear();
        CSessionTransport::s_onSend = [this](const std::string& data) { sent.push_back(data); };
        host.usbLogger = transport == kTransportUsb;
        auto manager = std::make_unique<CCommsManager>(0, &host);
        manager->ConfigurePort();
        CLogger* logger = manager->GetLogger();
        logger->SetTransportType(transport);
        logger->GetCapabilities()->GetAttributes()->SetLoggerType(type);
        *logger->GetResetParameters() = ScreenParameters(samplingMode);
        return manager;
    }
    // Whether a command (its four letters) went to the logger.
    bool Sent(const std::string& name) const
    {
        for (const std::string& data : sent)
            if (data.find(name) != std::string::npos)
                return true;
        return false;
    }
    // The run mode of the last mode write to the logger ("MR" several
    // runs, "ME" one), empty when none went.
    std::string SentModeCode() const
    {
        std::string code;
        for (const std::string& data : sent) {
            const size_t at = data.find("MODEW");
            if (at == std::string::npos)
                continue;
            // The two letters come after the frame's length digits.
            const size_t letters = data.find('M', at + 5);
            if (letters != std::string::npos && data.size() >= letters + 2)
                code = data.substr(letters, 2);
        }
        return code;
    }
    // Runs the dialog alone until it ends; while the retry panel shows, its
    // Cancel is pressed.
    int RunDialogAlone(CResetLoggerProgressDlg& dialog)
    {
        auto* poll = new QTimer(&dialog);
        QObject::connect(poll, &QTimer::timeout, &dialog, [&dialog] {
            CRetryDlg* panel = dialog.GetRetryPanel();
            if (panel && !panel->isHidden())
                panel->GetCancelButton()->click();
        });
        poll->start(20);
        // A dialog that neither ends nor offers the panel fails the test.
        QTimer::singleShot(10000, &dialog, [&dialog] { dialog.EndDialog(-1); });
        return static_cast<int>(dialog.DoModal());
    }

    CGlobalOptions options;
    CScopedProgramOptions scope;
    CPassFailServices services;
    CFakeCommsHost host;
    kalvix::testing::ScopedStringLoader loader;
    std::vector<std::string> sent;
};

// The dialog alone: it runs its road once it is shown and closes with IDOK
// when the road finished; a logger that does not answer, or that cannot be
// read again before its records are written, gets the retry panel (the
// text of communications error 1), nothing is programmed, and giving up
// closes it with IDCANCEL.
TEST_F(ResetProgressInProcess, TheDialogAloneFinishesOrWaitsInTheRetryPanel)
{
    struct Case {
        const char* name;
        const char* persona;
        bool identify;
        const char* silentCommand;  // never answered
        int endCode;
    };
    const Case cases[] = {
        {"identify", "vek21-16", true, nullptr, IDOK},
        {"identify, no answer", "silent", true, nullptr, IDCANCEL},
        {"program", "vek21-16", false, nullptr, IDOK},
        {"program, logger not read again", "vek21-16", false, "LDET", IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sent.clear();
        options.SetLastLoggerType(25);
        const std::string silent = c.silentCommand ? c.silentCommand : "";
        CSessionTransport::s_setup = [silent](loggersim::LoggerSimulator& logger) {
            if (!silent.empty()) {
                loggersim::CommandFaults never;
                never.silentSends = 1000;
                logger.SetFaults(silent, never);
            }
        };
        CLoggerSession session(c.persona);
        auto manager = Manager(16);
        CResetLoggerProgressDlg dialog(nullptr, manager->GetCommsLink(),
                                       {.pageMode = false, .identifyOnly = c.identify});
        EXPECT_EQ(RunDialogAlone(dialog), c.endCode);
        EXPECT_EQ(dialog.HasFinished(), c.endCode == IDOK ? 1 : 0);
        if (c.endCode == IDOK) {
            EXPECT_EQ(dialog.GetRetryPanel(), nullptr);
            EXPECT_EQ(Sent("MODE"), !c.identify) << "only the program road programs";
            if (c.identify) {
                EXPECT_EQ(options.GetLastLoggerType(), 16);
            }
        } else {
            ASSERT_NE(dialog.GetRetryPanel(), nullptr);
            EXPECT_EQ(dialog.GetRetryPanel()->GetLineText(0), CString(GetCommsErrorText(1).c_str()));
            EXPECT_TRUE(dialog.GetRetryPanel()->IsLineShown(1)) << "with the advice";
            EXPECT_FALSE(Sent("MODE"));
            EXPECT_EQ(options.GetLastLoggerType(), 25);
        }
    }
}

// The programming call is left out only when the host page asks for it and
// the developer's wizard short-cut is on; the road still finishes.
TEST_F(ResetProgressInProcess, TheWizardShortCutLeavesOutTheProgrammingOfAPageThatAsksForIt)
{
    struct Case {
        const char* name;
        int pageSkip;
        BOOL shortCut;
        bool programmed;
    };
    const Case cases[] = {
        {"neither", 0, FALSE, true},
        {"short-cut only", 0, TRUE, true},
        {"page only", 1, FALSE, true},
        {"both", 1, TRUE, false},
    };
    CGlobalDebugOptions debug;
    services.debugOptions = &debug;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        debug.SetSkipLoggerReset(c.shortCut);
        CLoggerSession session("vek21-16");
        auto manager = Manager(16);
        CResetLoggerProgressDlg dialog(nullptr, manager->GetCommsLink(), {.pageMode = false});
        dialog.m_bDeveloperSkip = c.pageSkip;
        EXPECT_EQ(RunDialogAlone(dialog), IDOK);
        EXPECT_EQ(dialog.HasFinished(), 1);
        EXPECT_EQ(Sent("MODE"), c.programmed);
    }
    services.debugOptions = nullptr;
}

// The dialog alone tries again on a fresh logger object with the values as
// they stood: a logger that could not be read before its records answers
// the second time and is programmed with what the screen left.
TEST_F(ResetProgressInProcess, RetryInTheDialogAloneProgramsOnAFreshLoggerObject)
{
    CSessionTransport::s_setup = [](loggersim::LoggerSimulator& logger) {
        loggersim::CommandFaults never;
        never.silentSends = 1000;
        logger.SetFaults("LDET", never);
    };
    CLoggerSession session("vek21-16");
    auto manager = Manager(16);
    CResetLoggerProgressDlg dialog(nullptr, manager->GetCommsLink(), {.pageMode = false});
    int retries = 0;
    auto* poll = new QTimer(&dialog);
    QObject::connect(poll, &QTimer::timeout, &dialog, [&] {
        CRetryDlg* panel = dialog.GetRetryPanel();
        if (!panel || panel->isHidden())
            return;
        if (retries++ == 0) {
            // The logger answers from now on.
            CSessionTransport::s_setup = nullptr;
            panel->GetRetryButton()->click();
        } else {
            panel->GetCancelButton()->click();
        }
    });
    poll->start(20);
    QTimer::singleShot(10000, &dialog, [&dialog] { dialog.EndDialog(-1); });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(retries, 1);
    EXPECT_TRUE(Sent("MODE"));
    const CProbeSampleIntervals* programmed = manager->GetLogger()->GetResetParameters()->GetSampleProfile()->GetProbeSampleIntervals(0);
    ASSERT_NE(programmed, nullptr);
    EXPECT_EQ(programmed->GetInterval(0)->GetInterval().GetMilliseconds(), 2000);
}

// A type-24 wizard's pages: the identify page reads the oven pass/fail
// parameters afresh and the logger's first trigger option; the program
// page writes the parameters before it programs, and a refused write is
// told (1999) without stopping the programming.
TEST_F(ResetProgressInProcess, AType24LoggersPassFailParametersAreReadThenWrittenBeforeProgramming)
{
    CScopedStringTable texts({{kPassFailNotWrittenText, "pass/fail not written"}});
    std::vector<std::string> boxes;
    CScopedMessageBoxHandler handler([&boxes](const SMessageBoxRequest& request) {
        boxes.push_back(request.text);
        return IDOK;
    });
    CSessionTransport::s_setup = [](loggersim::LoggerSimulator& logger) { logger.Events().SetLoggerType(24); };
    CLoggerSession session("vek21-16");
    auto manager = Manager(0);

    COvenPassFailParameters* held = new COvenPassFailParameters;
    int optionA = -1;
    {
        CResetLoggerProgressDlg identify(nullptr, manager->GetCommsLink(), {.identifyOnly = true});
        identify.m_ppPassFailParameters = &held;
        identify.m_pTriggerOptionA = &optionA;
        identify.OnEnterPage(TRUE);
        ASSERT_EQ(identify.m_nResult, 1);
        ASSERT_EQ(services.reads.size(), 1u);
        EXPECT_EQ(services.reads[0], held) << "the object held is the one read";
        EXPECT_EQ(services.readManager, manager.get());
        EXPECT_NE(optionA, -1);
        identify.m_ppPassFailParameters = nullptr; // the wizard keeps it for the next page
    }
    ASSERT_NE(held, nullptr);

    for (const int writeResult : {1, 0}) {
        SCOPED_TRACE(writeResult);
        services.writeResult = writeResult;
        services.writes.clear();
        boxes.clear();
        sent.clear();
        *manager->GetLogger()->GetResetParameters() = ScreenParameters(0);
        CResetLoggerProgressDlg program(nullptr, manager->GetCommsLink(), {});
        program.m_ppPassFailParameters = &held;
        program.OnEnterPage(TRUE);
        EXPECT_EQ(program.m_nResult, 1);
        ASSERT_EQ(services.writes.size(), 1u);
        EXPECT_EQ(services.writes[0], held);
        EXPECT_EQ(boxes, writeResult ? std::vector<std::string>{} : std::vector<std::string>{"pass/fail not written"});
        EXPECT_TRUE(Sent("MODE")) << "programmed all the same";
        program.m_ppPassFailParameters = nullptr;
    }
    delete held;
}

// The trigger options and the type-25 layout of ten identical conditions
// and interval sets belong to the wizards' pages; the dialog alone, which
// the document opens after a reset screen, programs what that screen chose:
// its trigger options and every event with its interval set.
TEST_F(ResetProgressInProcess, TheDialogAloneKeepsTheResetScreensEventsAndTriggerOptions)
{
    struct Case
    {
        const char* name;
        bool pageMode;
        int optionA;   // what the wizard lends the page; -1: nothing
        int sets, conditions, triggerOptionA, triggerOptionB;
    };
    const Case cases[] = {
        {"dialog alone", false, -1, 2, 2, 0, 2},
        {"page, first option off", true, 0, 10, 10, 0, 1},
        {"page, first option on", true, 1, 1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSessionTransport::s_setup = [](loggersim::LoggerSimulator& logger) { logger.Events().SetLoggerType(25); };
        CLoggerSession session("vek21-16");
        auto manager = Manager(25);
        // The screen's choice: two events, each with its own interval set,
        // and the first trigger option off.
        CResetParameters* parameters = manager->GetLogger()->GetResetParameters();
        CSampleProfile* samples = parameters->GetSampleProfile();
        samples->AddProbeSampleIntervals(*samples->GetProbeSampleIntervals(0));
        CTriggerDefinitions* event = parameters->GetTriggerProfile()->GetTriggerDefinitions(0);
        event->AddTriggerQuantity(*event->GetTriggerQuantity(0));
        CLoggerAttributes* attributes = manager->GetLogger()->GetCapabilities()->GetAttributes();
        attributes->SetTriggerOptionA(0);
        attributes->SetTriggerOptionB(2);
        int optionA = c.optionA;
        CResetLoggerProgressDlg program(nullptr, manager->GetCommsLink(), {.pageMode = c.pageMode});
        if (c.optionA >= 0)
            program.m_pTriggerOptionA = &optionA;
        if (c.pageMode) {
            program.OnEnterPage(TRUE);
            EXPECT_EQ(program.m_nResult, 1);
        } else {
            EXPECT_EQ(RunDialogAlone(program), IDOK);
        }
        EXPECT_TRUE(Sent("MODE")) << "programmed";
        parameters = manager->GetLogger()->GetResetParameters();
        EXPECT_EQ(parameters->GetSampleProfile()->GetCount(), c.sets);
        EXPECT_EQ(parameters->GetTriggerProfile()->GetTriggerDefinitions(0)->GetCount(), c.conditions);
        attributes = manager->GetLogger()->GetCapabilities()->GetAttributes();
        EXPECT_EQ(attributes->GetTriggerOptionA(), c.triggerOptionA);
        EXPECT_EQ(attributes->GetTriggerOptionB(), c.triggerOptionB);
        CSessionTransport::s_setup = nullptr;
    }
}

// The wizards' first trigger option is the logger's single-run flag: a
// logger that keeps several runs ("MR") is read as the option off, and the
// option the wizard hands on is the run mode the logger is programmed with.
TEST_F(ResetProgressInProcess, TheFirstTriggerOptionIsTheRunModeTheLoggerIsProgrammedWith)
{
    for (const int type : {19, 24, 25}) {
        for (const int chosen : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "type " << type << " option " << chosen);
            CSessionTransport::s_setup = [type](loggersim::LoggerSimulator& logger) {
                logger.Events().SetLoggerType(type);
            };
            CLoggerSession session("vek21-16");
            auto manager = Manager(0);
            int optionA = -1;
            {
                CResetLoggerProgressDlg identify(nullptr, manager->GetCommsLink(), {.identifyOnly = true});
                identify.m_pTriggerOptionA = &optionA;
                identify.OnEnterPage(TRUE);
                ASSERT_EQ(identify.m_nResult, 1);
            }
            CLoggerAttributes* attributes = manager->GetLogger()->GetCapabilities()->GetAttributes();
            EXPECT_EQ(attributes->GetTriggerOptionA(), 0) << "read as several runs";
            if (type != 19) {
                EXPECT_EQ(optionA, 0) << "the wizard starts from the logger's own";
            }
            optionA = chosen;
            *manager->GetLogger()->GetResetParameters() = ScreenParameters(0);
            CResetLoggerProgressDlg program(nullptr, manager->GetCommsLink(), {.pageMode = true});
            program.m_pTriggerOptionA = &optionA;
            program.OnEnterPage(TRUE);
            EXPECT_EQ(program.m_nResult, 1);
            EXPECT_EQ(attributes->GetSingleRunFlag(), chosen);
            EXPECT_EQ(attributes->GetEventCount(), 1);
            EXPECT_EQ(SentModeCode(), chosen ? "ME" : "MR");
            CSessionTransport::s_setup = nullptr;
        }
    }
}

// The Ambrel3 and Orbix2 screens open on what the logger reported: one
// read as keeping several runs ("MR") shows several events; the choice made
// on the screen is the run mode the logger is then programmed with.
TEST_F(ResetProgressInProcess, TheAmbrel3AndOrbix2ScreensProgramTheRunModeChosen)
{
    for (const int type : {19, 24}) {
        for (const bool one : {false, true}) {
            SCOPED_TRACE(testing::Message() << "type " << type << (one ? " one event" : " several"));
            CSessionTransport::s_setup = [type](loggersim::LoggerSimulator& logger) {
                logger.Events().SetLoggerType(type);
            };
            CLoggerSession session("vek21-16");
            auto manager = Manager(0);
            {
                CResetLoggerProgressDlg identify(nullptr, manager->GetCommsLink(), {.identifyOnly = true});
                identify.OnEnterPage(TRUE);
                ASSERT_EQ(identify.m_nResult, 1);
            }
            *manager->GetLogger()->GetResetParameters() = ScreenParameters(0);
            COvenPassFailParameters passFail;
            std::unique_ptr<CResetScreenDlg> screen = CreateResetScreen(nullptr, manager->GetCommsLink(), &passFail);
            ASSERT_NE(screen, nullptr);
            screen->EnsureInitialised();
            if (CMeterInputsManager* inputs = screen->GetMeterInputs())
                inputs->Stop(false);
            auto* single = screen->GetDlgItemAs<QRadioButton>(IDC_RESET_SINGLE_EVENT);
            auto* several = screen->GetDlgItemAs<QRadioButton>(IDC_RESET_SEVERAL_EVENTS_RADIO);
            ASSERT_NE(single, nullptr);
            ASSERT_NE(several, nullptr);
            EXPECT_TRUE(several->isChecked());
            EXPECT_FALSE(single->isChecked());
            if (one)
                single->click();
            screen->OnOK();
            ASSERT_EQ(screen->GetEndCode(), IDOK);
            EXPECT_EQ(manager->GetLogger()->GetCapabilities()->GetAttributes()->GetSingleRunFlag(), one ? 1 : 0);
            // The document programs what the screen stored with the dialog alone.
            CResetLoggerProgressDlg program(nullptr, manager->GetCommsLink(), {.pageMode = false});
            EXPECT_EQ(RunDialogAlone(program), IDOK);
            EXPECT_EQ(SentModeCode(), one ? "ME" : "MR");
            CSessionTransport::s_setup = nullptr;
        }
    }
}

// A type-26 logger over USB is checked before it is programmed when the
// options ask; a file system with errors is repaired only when the user
// agrees, for the repair erases runs not yet downloaded. Kept, the reset
// stops with the verdict in the retry panel.
TEST_F(ResetProgressInProcess, AType26FileSystemWithErrorsIsRepairedOnlyWhenTheUserAgrees)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("kalvix-resetfs-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    CScopedStringTable texts({{kAskRepairText, "repair?"}, {kRepairRefusedText, "not repaired"}});
    options.SetCheckFileSystemAtReset(1);
    options.SetVekfileDir(CString(folder.string().c_str()));
    struct Case {
        const char* name;
        bool damaged;
        int answer;
        std::vector<std::string> asked;
        bool erased;
        bool programmed;
    };
    const Case cases[] = {
        {"sound", false, IDNO, {}, false, true},
        {"errors, kept", true, IDNO, {"repair?"}, false, false},
        {"errors, repaired", true, IDYES, {"repair?"}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sent.clear();
        std::vector<std::string> asked;
        CScopedMessageBoxHandler handler([&asked, &c](const SMessageBoxRequest& request) {
            asked.push_back(request.text);
            return c.answer;
        });
        const bool damaged = c.damaged;
        CSessionTransport::s_setup = [damaged](loggersim::LoggerSimulator& logger) {
            logger.Events().SetLoggerType(26);
            logger.SetCommandLineAnswer("flashInfo -i", {"NAND flash device information"});
            logger.SetCommandLineAnswer("flashInfo -s", {"Blocks: 1024 good, 0 bad"});
            // Without its "Logger" folder the file system has errors.
            if (damaged)
                logger.SetCommandLineAnswer("dir", {"  <DIR>  Run00"});
            else
                logger.SetCommandLineAnswer("dir", {"  <DIR>  Logger", "  <DIR>  Run00"});
            logger.SetCommandLineAnswer("dir /Logger", {"Events 120", "RunStates 40", "Config 10", "State 4"});
            for (const char* path : {"/Logger/Events", "/Logger/RunStates", "/Logger/Config", "/Logger/State"})
                logger.Service().Files()[path] = "data";
            for (const char* file : {"/Run00/Events", "/Run00/LogProbes", "/Run00/PhyProbes", "/Run00/Thumbnail.csv"})
                logger.Service().Files()[file] = "run data";
            logger.SetCommandLineAnswer("testFlash -e", {"Erase the flash? (yes/no)"});
            logger.SetCommandLineAnswer("yes", {"Flash erased"});
        };
        CLoggerSession session("vek21-16");
        SetTransportMaker(kTransportUsb, &CSessionTransport::Make);
        auto manager = Manager(26, kTransportUsb);
        CResetLoggerProgressDlg page(nullptr, manager->GetCommsLink(), {});
        page.OnEnterPage(TRUE);
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(Sent("testFlash -e"), c.erased);
        EXPECT_EQ(Sent("MODE"), c.programmed);
        if (!c.programmed) {
            EXPECT_EQ(page.m_nResult, 0);
            ASSERT_NE(page.GetRetryPanel(), nullptr);
            EXPECT_FALSE(page.GetRetryPanel()->isHidden());
            EXPECT_EQ(page.GetRetryPanel()->GetLineText(0), CString("not repaired"));
        }
    }
    EXPECT_TRUE(std::filesystem::exists(folder / "CheckFileSystem.txt"));
    std::filesystem::remove_all(folder);
}

// The identify page of a reset wizard on a serial port this user may not
// open: both attempts fail, and the retry panel says which group owns the
// port and how to join it, not that the logger did not answer; nothing is
// sent anywhere.
TEST_F(ResetProgressInProcess, TheIdentifyPageOnARefusedSerialPortSaysHowToJoinItsGroup)
{
    CScopedRefusedSerialPort refused(57);
    host.settings.port = 57;
    host.settings.connectionMethod = 2;
    CCommsManager manager(0, &host);
    manager.ConfigurePort();
    CResetLoggerProgressDlg identify(nullptr, manager.GetCommsLink(), {.identifyOnly = true});
    identify.OnEnterPage(TRUE);
    EXPECT_NE(identify.m_nResult, 1);
    CRetryDlg* panel = identify.GetRetryPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetLineText(0), CString(refused.Advice().c_str()));
    EXPECT_NE(panel->GetLineText(0).Find("usermod -aG"), -1) << panel->GetLineText(0).GetString();
    EXPECT_NE(panel->GetLineText(0).Find(refused.Path().c_str()), -1) << "the port is named";
}

// A series of USB loggers: each page takes the first attached logger not
// yet programmed and adds it to the series.
TEST_F(ResetProgressInProcess, AUsbSeriesTakesTheFirstLoggerNotYetProgrammed)
{
    CAttachedUsbDevices devices;
    devices.paths = {CAttachedUsbDevices::LoggerPath("1"), CAttachedUsbDevices::LoggerPath("2")};
    SetUsbDeviceEnumerator(&devices);
    CLoggerSession session("vek21-16");
    SetTransportMaker(kTransportUsb, &CSessionTransport::Make);
    std::vector<CString> programmed{CString(devices.paths[0].c_str())};
    int moreFollow = 1;
    for (const std::string& expected : {devices.paths[1], std::string()}) {
        SCOPED_TRACE(expected);
        auto manager = Manager(16, kTransportUsb);
        CResetLoggerProgressDlg page(nullptr, manager->GetCommsLink(), {});
        page.m_pProgrammedLoggers = &programmed;
        page.m_pMoreLoggersFollow = &moreFollow;
        page.OnEnterPage(TRUE);
        if (expected.empty()) {
            // Both programmed: no device is left to take.
            EXPECT_EQ(programmed.size(), 2u);
            continue;
        }
        EXPECT_EQ(page.m_nResult, 1);
        ASSERT_EQ(programmed.size(), 2u);
        EXPECT_EQ(programmed[1], CString(expected.c_str()));
        EXPECT_EQ(manager->GetLogger()->GetDeviceName(), CString()) << "let go for the next logger";
    }
    SetUsbDeviceEnumerator(nullptr);
}

// A series of Bluetooth loggers: each page adds the logger it programmed to
// the series, takes it off the wizard's device list, lets it go for the
// next one and leaves the series on the logger object and its link, which
// a live connection without a device name listens to.
TEST_F(ResetProgressInProcess, ABluetoothSeriesLeavesItsLoggersForTheLiveView)
{
    const char* kEarlier = "66:77:88:99:AA:BB";
    const char* kThisOne = "00:11:22:33:44:55";
    CLoggerSession session("vek21-16");
    SetTransportMaker(kTransportBluetooth, &CSessionTransport::Make);
    host.settings.enableBluetooth = 1;
    host.settings.connectionMethod = 1;
    host.settings.bluetoothAddress = kThisOne;
    host.settings.alwaysOverrideWithUsb = 0;
    for (const int moreFollow : {1, 0}) {
        SCOPED_TRACE(moreFollow);
        std::vector<CString> programmed{CString(kEarlier)};
        std::vector<SBluetoothDevice> devices(2);
        devices[0].m_address = kThisOne;
        devices[1].m_address = kEarlier;
        auto manager = Manager(16, kTransportBluetooth);
        CResetLoggerProgressDlg page(nullptr, manager->GetCommsLink(), {});
        page.m_pProgrammedLoggers = &programmed;
        page.m_pBluetoothDevices = &devices;
        int follows = moreFollow;
        page.m_pMoreLoggersFollow = &follows;
        page.OnEnterPage(TRUE);
        ASSERT_EQ(page.m_nResult, 1);
        EXPECT_TRUE(Sent("MODE"));
        ASSERT_EQ(programmed.size(), 2u);
        EXPECT_EQ(programmed[1], CString(kThisOne));
        ASSERT_EQ(devices.size(), 1u);
        EXPECT_EQ(devices[0].m_address, kEarlier);
        CLogger* logger = manager->GetLogger();
        if (moreFollow) {
            EXPECT_EQ(logger->GetDeviceName(), CString()) << "let go for the next logger";
            EXPECT_EQ(logger->GetProgrammedLoggerList(), programmed);
            EXPECT_EQ(logger->GetCommsLayer()->GetBluetoothDeviceNames(),
                      (std::vector<std::string>{kEarlier, kThisOne}));
        } else {
            EXPECT_TRUE(logger->GetProgrammedLoggerList().empty()) << "one logger: nothing to hand on";
            EXPECT_TRUE(logger->GetCommsLayer()->GetBluetoothDeviceNames().empty());
        }
    }
    SetTransportMaker(kTransportBluetooth, nullptr);
}

// After programming, a wizard that offers the live view goes to it when
// the logger samples live and no other logger follows, unless the live
// runs are shown on tabs of their own (serial telemetry only where the
// options allow it).
TEST_F(ResetProgressInProcess, AfterProgrammingTheWizardGoesToTheLiveViewWhenTheLoggerSamplesLive)
{
    struct Case {
        const char* name;
        int kind;
        int offerLiveView;
        int samplingMode;
        int moreFollow;
        int separateTabs;
        int serialTabs;
        int choice;
    };
    const Case cases[] = {
        {"profile wizard, live", 3, 1, 1, 0, 0, 1, 1},
        {"profile wizard, recording only", 3, 1, 0, 0, 0, 1, 0},
        {"no live view offered", 3, 0, 1, 0, 0, 1, 0},
        {"another wizard", 16, 1, 1, 0, 0, 1, 0},
        {"another logger follows", 3, 1, 1, 1, 0, 1, 0},
        {"tabs, serial telemetry on tabs", 15, 1, 1, 0, 1, 1, 0},
        {"tabs, serial telemetry not on tabs", 15, 1, 1, 0, 1, 0, 1},
        {"tabs, radio telemetry", 15, 1, 2, 0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        options.SetShowMultipleLoggersOnSeparateTabs(c.separateTabs);
        options.SetAllowMultiTabsForSerialTelemetry(c.serialTabs);
        CLoggerSession session("vek21-16");
        auto manager = Manager(16, kTransportSerial, c.samplingMode);
        CResetLoggerProgressDlg page(nullptr, manager->GetCommsLink(), {});
        page.m_iWizardKind = c.kind;
        page.m_bOfferLiveView = c.offerLiveView;
        int moreFollow = c.moreFollow;
        page.m_pMoreLoggersFollow = &moreFollow;
        page.OnEnterPage(TRUE);
        ASSERT_EQ(page.m_nResult, 1);
        EXPECT_EQ(page.GetNextChoice(), c.choice);
    }
}

// While a reset screen is open it reads the logger's status and shows it;
// Cancel stops the logger's live link, OK leaves it.
TEST_F(ResetProgressInProcess, AResetScreenShowsTheLoggersStatusWhileItIsOpen)
{
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel);
        CLoggerSession session("vek21-16");
        auto manager = Manager(16);
        CResetScreenVantrel21Dlg screen(nullptr, manager->GetCommsLink(), IDD_RESET_SCREEN_VANTREL21);
        screen.EnsureInitialised();
        CMeterInputsManager* inputs = screen.GetMeterInputs();
        ASSERT_NE(inputs, nullptr);
        EXPECT_TRUE(inputs->IsRunning());
        inputs->Poll();
        ASSERT_EQ(screen.GetStatusReports(), 1);
        EXPECT_TRUE(Sent("STAT") || Sent("LDET")) << "the status was asked for";
        if (cancel)
            screen.OnCancel();
        else
            screen.OnOK();
        EXPECT_EQ(screen.GetEndCode(), cancel ? IDCANCEL : IDOK);
        EXPECT_FALSE(inputs->IsRunning());
        EXPECT_EQ(manager->GetLogger()->GetCancel(), cancel ? 1 : 0);
        inputs->Poll();
        EXPECT_EQ(screen.GetStatusReports(), 1) << "no reads once stopped";
    }
}

} // namespace
} // namespace reset_progress_dlg_test

// The logger programming page against the simulator program on a
// pseudo-terminal: it identifies the logger on the port as it stands,
// refuses types outside its list, programs the values it was entered with
// (also when Retry runs it again after a logger that did not answer) and
// shapes a type-25 logger's triggers and interval sets.
#include "kalvix/comms/layer/comms_event_handler.h"
#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/layer/logger_link.h"
#include "kalvix/comms/layer/radio_module_config.h"
#include "kalvix/comms/vek21/vek21_protocol.h"
#include "kalvix/options/global_debug_options.h"
#include "kalvix/comms/layer/radio_module_location.h"
#include "kalvix/comms/tests/support/fake_comms_host.h"
#include "kalvix/comms/tests/support/pty_logger.h"
#include "kalvix/comms/tests/support/simulator_process.h"
#include "kalvix/comms/transport/serial_port.h"
#include "kalvix/comms/ui/reset/logger_programming_pages.h"
#include "kalvix/comms/ui/reset/reset_screen_dlg.h"
#include "kalvix/comms/ui/reset/reset_screens.h"
#include "kalvix/comms/ui/reset/meter_inputs_manager.h"
#include "kalvix/comms/ui/reset/reset_screens_polled.h"
#include "grid/grid.h"
#include "kalvix/controls/ui/buttons/probe_button.h"
#include "kalvix/comms/ui/retry_dlg.h"
#include "kalvix/comms/ui/comms_ui_texts.h"
#include "kalvix/foundation/code_texts.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/logger/logger_attributes.h"
#include "kalvix/logger/logger_capabilities.h"
#include "kalvix/logger/probe.h"
#include "kalvix/logger/probe_profile.h"
#include "kalvix/logger/rax21.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/logger/sample_profile.h"
#include "kalvix/logger/trigger_profile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/program_options.h"
#include "kalvix/wizard/ui/wizard.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/testing/scoped_string_loader.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"
#include "platform/ui/tests/wait_for_events.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace reset_page_pty_test {
namespace {

constexpr int kResetTestPort = 63;

// What a reset screen leaves for an 8-probe logger: `sets` interval sets,
// set i at (i + 1) times `seconds` on every probe, and one event whose
// conditions are of the types given.
CResetParameters ProgrammableParameters(int sets, const std::vector<int>& conditions, int seconds = 1)
{
    CResetParameters parameters;
    CSampleProfile samples;
    for (int i = 0; i < sets; ++i) {
        CProbeSampleIntervals list;
        for (int probe = 0; probe < 8; ++probe)
            list.AddInterval(CSampleInterval(CMilliseconds(1000 * seconds * (i + 1)), 0, CMilliseconds()));
        samples.AddProbeSampleIntervals(list);
    }
    samples.m_nGroupSetting = 1;
    parameters.SetSampleProfile(samples);
    CProbeProfile probes;
    for (int probe = 0; probe < 8; ++probe) {
        CProbe entry;
        entry.SetIntervalMask(1);
        probes.AddProbe(entry);
    }
    parameters.SetProbeProfile(probes);
    CTriggerDefinitions event;
    for (int type : conditions) {
        CTriggerQuantity condition;
        condition.SetTriggerType(type);
        event.AddTriggerQuantity(condition);
    }
    CTriggerProfile triggers;
    triggers.AddTriggerDefinitions(event);
    parameters.SetTriggerProfile(triggers);
    return parameters;
}

class ResetPageOnPty : public ::testing::Test
{
protected:
    ResetPageOnPty() : scope(&options)
    {
        kalvix::ui::test::App();
        services.options = &options;
        host.settings.port = kResetTestPort;
        host.settings.binary = 0;
        host.settings.lookForVek21First = 1;
    }
    ~ResetPageOnPty() override { SetSerialDevicePath(kResetTestPort, ""); }

    void StartSimulator(std::vector<std::string> args)
    {
        // The logger's runs were downloaded: the resets here ask nothing.
        args.insert(args.end(), {"--log", log.path, "--hot-data", "0"});
        simulator = std::make_unique<SimulatorProcess>(args);
        ASSERT_FALSE(simulator->SlavePath().empty());
        SetSerialDevicePath(kResetTestPort, simulator->SlavePath());
    }
    // Retry on the page's panel; whether the page then programmed the logger.
    static bool RetryUntilProgrammed(CResetLoggerProgressDlg& page, CRetryDlg& panel)
    {
        panel.GetRetryButton()->click();
        kalvix::ui::test::ProcessEventsUntil([&] { return page.m_nResult == 1; }, 30000);
        return page.m_nResult == 1;
    }
    // Whether the simulator was sent the command, as its log names it.
    bool Received(const std::string& command) const
    {
        for (const std::string& line : log.Lines())
            if (line.find(command) != std::string::npos)
                return true;
        return false;
    }

    CGlobalOptions options;
    CScopedProgramOptions scope;
    CFakeAppServices services;
    CFakeCommsHost host;
    SSimulatorLog log;
    std::unique_ptr<SimulatorProcess> simulator;
};

TEST_F(ResetPageOnPty, RetryAfterASilentLoggerProgramsTheValuesKeptOnEntry)
{
    // Nothing on the port at first.
    CCommsManager manager(0, &host);
    manager.ConfigurePort();
    const CResetParameters entered = ProgrammableParameters(1, {4});
    *manager.GetLogger()->GetResetParameters() = entered;
    CResetLoggerProgressDlg page(nullptr, manager.GetCommsLink(), {});
    page.resize(400, 300);
    page.OnEnterPage(TRUE);
    EXPECT_EQ(page.m_nResult, 0);
    EXPECT_EQ(page.GetIdentifyAttempts(), 2) << "a cable logger is asked twice";
    CRetryDlg* panel = page.GetRetryPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->isHidden());
    EXPECT_EQ(panel->GetLineText(0), CString(GetCommsErrorText(1).c_str()));
    EXPECT_TRUE(panel->IsLineShown(1)) << "with the advice";
    EXPECT_EQ(panel->geometry(), page.rect());

    StartSimulator({"--persona", "vek21-16"});
    ASSERT_TRUE(RetryUntilProgrammed(page, *panel));
    EXPECT_TRUE(panel->isHidden());
    EXPECT_EQ(page.GetIdentifiedLoggerType(), 16);
    EXPECT_TRUE(Received("MODE"));
    // The logger object was made afresh for the attempts; what it programmed
    // is what it held when the page was entered.
    const CSampleProfile* programmed = manager.GetLogger()->GetResetParameters()->GetSampleProfile();
    ASSERT_EQ(programmed->GetCount(), 1);
    EXPECT_TRUE(*programmed == *entered.GetSampleProfile());
}

// A logger that does not take its configuration word would run with other
// open-circuit and button settings than the user set: it is not programmed,
// the panel says why, and Retry programs it with the word in place.
TEST_F(ResetPageOnPty, ARefusedConfigurationWordStopsTheProgrammingUntilRetry)
{
    StartSimulator({"--persona", "vek21-16", "--refuse-write", "CONF=1"});
    CCommsManager manager(0, &host);
    manager.ConfigurePort();
    *manager.GetLogger()->GetResetParameters() = ProgrammableParameters(1, {4});
    CResetLoggerProgressDlg page(nullptr, manager.GetCommsLink(), {});
    page.resize(400, 300);
    page.OnEnterPage(TRUE);
    EXPECT_EQ(page.m_nResult, 0);
    EXPECT_FALSE(Received("STRT")) << "the logger was not started";
    CRetryDlg* panel = page.GetRetryPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->isHidden());
    EXPECT_EQ(panel->GetLineText(0), LoadCommsUiText(42121));

    ASSERT_TRUE(RetryUntilProgrammed(page, *panel));
    EXPECT_TRUE(panel->isHidden());
    EXPECT_TRUE(Received("STRT"));
    manager.GetLogger()->Disconnect();
    CCommsManager fresh(0, &host);
    fresh.ConfigurePort();
    ASSERT_EQ(fresh.GetLogger()->ReadLoggerDetails(CString()), 1);
    unsigned char table[256] = {};
    ASSERT_EQ(fresh.GetVek21ConfigTable(table), 1);
    const unsigned word = table[196] | table[197] << 8 | table[198] << 16 | static_cast<unsigned>(table[199]) << 24;
    EXPECT_NE(word & kConfigOpenCircuitBit, 0u) << "open-circuit detection on, as set up";
    fresh.GetLogger()->Disconnect();
}

// The radio module read before the programming must take the channel
// chosen for it: when it refuses it the logger is not programmed (it would
// send where nobody listens), the panel says why, and Retry programs the
// logger with the module on its channel.
TEST_F(ResetPageOnPty, ARefusedRadioChannelStopsTheProgrammingUntilRetry)
{
    StartSimulator({"--persona", "vek21-16", "--radio-module", "3", "--refuse-write", "RACH=1"});
    CCommsManager manager(0, &host);
    manager.ConfigurePort();
    CLogger* logger = manager.GetLogger();
    ASSERT_EQ(logger->ReadLoggerDetails(CString()), 1);
    CRax21 module;
    ASSERT_EQ(ReadRadioModule(&module, logger, 0, 0), 0);
    ASSERT_EQ(module.m_nChannel, 3);
    module.m_nChannel = 5;
    CResetParameters parameters = ProgrammableParameters(1, {4});
    CSampleProfile samples = *parameters.GetSampleProfile();
    samples.SetSamplingMode(2);
    parameters.SetSampleProfile(samples);
    *logger->GetResetParameters() = parameters;
    CRax21* attached = &module;
    const kalvix::testing::ScopedStringLoader loader;
    const CScopedStringTable texts{{{kRadioModuleWriteRefusedMessage, "radio module refused"}}};
    std::vector<std::string> told;
    kalvix::ui::CScopedMessageBoxHandler boxes([&](const kalvix::ui::SMessageBoxRequest& request) {
        told.emplace_back(request.text);
        return IDOK;
    });
    CResetLoggerProgressDlg page(nullptr, manager.GetCommsLink(), {});
    page.m_ppRadioModule = &attached;
    page.resize(400, 300);
    page.OnEnterPage(TRUE);
    EXPECT_EQ(page.m_nResult, 0);
    EXPECT_FALSE(Received("STRT")) << "the logger was not started";
    EXPECT_TRUE(told.empty()) << "the panel tells it, not a box";
    CRetryDlg* panel = page.GetRetryPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->isHidden());
    EXPECT_EQ(panel->GetLineText(0), CString("radio module refused"));

    ASSERT_TRUE(RetryUntilProgrammed(page, *panel));
    EXPECT_TRUE(panel->isHidden());
    EXPECT_TRUE(Received("STRT"));
    logger->Disconnect();
    CCommsManager fresh(0, &host);
    fresh.ConfigurePort();
    ASSERT_EQ(fresh.GetLogger()->ReadLoggerDetails(CString()), 1);
    CRax21 readBack;
    ASSERT_EQ(ReadRadioModule(&readBack, fresh.GetLogger(), 0, 0), 0);
    EXPECT_EQ(readBack.m_nChannel, 5);
    fresh.GetLogger()->Disconnect();
}

// With the developer's "WriteListenBeforeTransmit" the reset in radio mode
// also sets the module's listen before transmit: off with
// "DisableListenBeforeTransmit", else on; without it the module keeps its
// setting.
TEST_F(ResetPageOnPty, TheRadioModuleTakesTheDevelopersListenBeforeTransmit)
{
    StartSimulator({"--persona", "vek21-16", "--radio-module", "3"});
    CGlobalDebugOptions debug;
    services.debugOptions = &debug;
    const kalvix::testing::ScopedStringLoader loader;
    kalvix::ui::CScopedMessageBoxHandler boxes([](const kalvix::ui::SMessageBoxRequest&) { return IDOK; });
    struct SCase {
        BOOL write, disable;
        unsigned char listen;   // the module's byte after the reset
    };
    for (const SCase& c : {SCase{TRUE, TRUE, 0}, SCase{TRUE, FALSE, 1}, SCase{FALSE, TRUE, 1}}) {
        SCOPED_TRACE(std::to_string(c.write) + " " + std::to_string(c.disable));
        debug.SetWriteListenBeforeTransmit(c.write);
        debug.SetDisableListenBeforeTransmit(c.disable);
        CCommsManager manager(0, &host);
        manager.ConfigurePort();
        CLogger* logger = manager.GetLogger();
        ASSERT_EQ(logger->ReadLoggerDetails(CString()), 1);
        CRax21 module;
        ASSERT_EQ(ReadRadioModule(&module, logger, 0, 0), 0);
        CResetParameters parameters = ProgrammableParameters(1, {4});
        CSampleProfile samples = *parameters.GetSampleProfile();
        samples.SetSamplingMode(2);
        parameters.SetSampleProfile(samples);
        *logger->GetResetParameters() = parameters;
        CRax21* attached = &module;
        CResetLoggerProgressDlg page(nullptr, manager.GetCommsLink(), {});
        page.m_ppRadioModule = &attached;
        page.resize(400, 300);
        page.OnEnterPage(TRUE);
        ASSERT_EQ(page.m_nResult, 1);
        unsigned char listen = 0xFF;
        ASSERT_TRUE(RadioModuleProtocol(logger)->ReadRax21EEPROMBlock(25, &listen, 1, kTransmitterModuleAddress, 20));
        EXPECT_EQ(listen, c.listen);
        logger->Disconnect();
    }
    services.debugOptions = nullptr;
}

TEST_F(ResetPageOnPty, TheIdentifyRoadRemembersTheLoggerOrRefusesItsType)
{
    StartSimulator({"--persona", "vek21-16"});
    struct Case {
        const char* name;
        std::vector<int> supported;  // empty: the page's own list
        int result;
    };
    const Case cases[] = {{"own list", {}, 1}, {"host's list without 16", {18, 24}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        options.SetLastLoggerType(25);
        CCommsManager manager(0, &host);
        manager.ConfigurePort();
        CResetLoggerProgressDlg page(nullptr, manager.GetCommsLink(), {.identifyOnly = true, .checkLoggerType = true});
        if (!c.supported.empty()) {
            page.ClearSupportedLoggerTypes();
            for (int type : c.supported)
                page.AddSupportedLoggerType(type);
        }
        page.OnEnterPage(TRUE);
        EXPECT_EQ(page.m_nResult, c.result);
        EXPECT_EQ(page.GetIdentifiedLoggerType(), 16);
        if (c.result == 1) {
            EXPECT_EQ(page.GetRetryPanel(), nullptr);
            EXPECT_EQ(options.GetLastLoggerType(), 16);
            EXPECT_EQ(options.GetDefaultNumberOfProbes(), 8);
        } else {
            CRetryDlg* panel = page.GetRetryPanel();
            ASSERT_NE(panel, nullptr);
            const CString refusal = panel->GetLineText(0);
            EXPECT_NE(refusal.Find(CString(GetLoggerTypeName(16).c_str())), -1) << refusal.GetString();
            EXPECT_EQ(refusal.Find("%s"), -1);
            EXPECT_FALSE(panel->IsLineShown(1)) << "a refusal has no advice";
            EXPECT_EQ(options.GetLastLoggerType(), 25) << "a refused logger is not remembered";
        }
        EXPECT_FALSE(Received("MODE")) << "identifying programs nothing";
    }
}

// A logger that answers its identification but not the read of its state
// (it stays busy) is refused as the communications layer reports it, not
// as a logger that did not answer.
TEST_F(ResetPageOnPty, AnIdentifiedLoggerWhoseStateCannotBeReadIsNotCalledSilent)
{
    const CScopedStringTable texts{{{212, "did not answer"}, {189, "state unreadable"}}};
    StartSimulator({"--persona", "vek21-16", "--busy", "BATT=1"});
    CCommsManager manager(0, &host);
    manager.ConfigurePort();
    CResetLoggerProgressDlg page(nullptr, manager.GetCommsLink(), {.identifyOnly = true});
    page.resize(400, 300);
    page.OnEnterPage(TRUE);
    EXPECT_EQ(page.m_nResult, 0);
    CRetryDlg* panel = page.GetRetryPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->isHidden());
    EXPECT_EQ(panel->GetLineText(0), CString("state unreadable"));
}

// A type-25 logger keeps one trigger condition and one interval set, or ten
// identical ones when its first trigger option is off; open-circuit
// detection is switched off for one programming only, unless another
// logger of the series follows.
TEST_F(ResetPageOnPty, AType25LoggerGetsOneOrTenConditionsAndIntervalSets)
{
    StartSimulator({"--persona", "vek21-16", "--logger-type", "25"});
    struct Case {
        const char* name;
        int optionA;
        int moreFollow;
        int copies;
        int openCircuitAfter;
    };
    const Case cases[] = {{"option A off", 0, 0, 10, 0}, {"option A on, another logger follows", 1, 1, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        options.SetDisableOpenCircuitDetection(1);
        CCommsManager manager(0, &host);
        manager.ConfigurePort();
        *manager.GetLogger()->GetResetParameters() = ProgrammableParameters(3, {4, 5, 5});
        // A stop condition left from an earlier reset screen.
        CTriggerQuantity* stop =
            manager.GetLogger()->GetResetParameters()->GetTriggerProfile()->GetTriggerDefinitions(0)->GetEndTrigger();
        stop->SetTriggerType(CTriggerQuantity::typeDateTime);
        CResetLoggerProgressDlg page(nullptr, manager.GetCommsLink(), {});
        int optionA = c.optionA;
        int moreFollow = c.moreFollow;
        page.m_pTriggerOptionA = &optionA;
        page.m_pMoreLoggersFollow = &moreFollow;
        page.OnEnterPage(TRUE);
        ASSERT_EQ(page.m_nResult, 1);
        EXPECT_EQ(page.GetIdentifiedLoggerType(), 25);

        const CResetParameters* programmed = manager.GetLogger()->GetResetParameters();
        const CTriggerDefinitions* first = programmed->GetTriggerProfile()->GetTriggerDefinitions(0);
        ASSERT_NE(first, nullptr);
        ASSERT_EQ(first->GetCount(), c.copies);
        EXPECT_EQ(first->GetEndTrigger()->GetTriggerType(), CTriggerQuantity::typeNone)
            << "the wizard programs no stop condition";
        const CSampleProfile* samples = programmed->GetSampleProfile();
        ASSERT_EQ(samples->GetCount(), c.copies);
        for (int i = 0; i < c.copies; ++i) {
            EXPECT_EQ(first->GetTriggerQuantity(i)->GetTriggerType(), 4) << i;
            EXPECT_EQ(samples->GetProbeSampleIntervals(i)->GetInterval(0)->GetInterval().GetMilliseconds(), 1000)
                << i;
        }
        EXPECT_EQ(manager.GetLogger()->GetCapabilities()->GetAttributes()->GetTriggerOptionA(), c.optionA);
        EXPECT_EQ(options.GetDisableOpenCircuitDetection(), c.openCircuitAfter);
    }
}

// A Zel18's interval typed on its reset screen in minutes, seconds and
// hundredths is what the logger is programmed with, and the screen opened
// on the logger read again shows it back in that form.
TEST_F(ResetPageOnPty, AFiftyMillisecondIntervalIsProgrammedAndShownBackInHundredths)
{
    StartSimulator({"--persona", "vek21-16"});
    const CScopedStringTable texts({{33128, "mm:ss.ss"}});
    const auto readLogger = [this](CCommsManager& manager) {
        manager.ConfigurePort();
        CResetLoggerProgressDlg reading(nullptr, manager.GetCommsLink(), {.identifyOnly = true});
        reading.OnEnterPage(TRUE);
        return reading.m_nResult == 1;
    };
    const auto shownInterval = [](CResetScreenDlg& screen) {
        return kalvix::ui::ToCString(screen.GetDlgItemAs<QLineEdit>(IDC_RESET_INTERVAL)->text()).str();
    };
    {
        CCommsManager manager(0, &host);
        ASSERT_TRUE(readLogger(manager));
        std::unique_ptr<CResetScreenDlg> screen = CreateResetScreen(nullptr, manager.GetCommsLink());
        ASSERT_NE(screen, nullptr);
        screen->m_bStatusDisplay = 0;
        screen->EnsureInitialised();
        EXPECT_EQ(kalvix::ui::ToCString(screen->GetDlgItemAs<QLabel>(IDC_RESET_INTERVAL_UNIT)->text()).str(),
                  "mm:ss.ss");
        auto* edit = screen->GetDlgItemAs<QLineEdit>(IDC_RESET_INTERVAL);
        ASSERT_NE(edit, nullptr);
        edit->setText(QStringLiteral("0:00.05"));
        emit edit->textEdited(edit->text());
        emit edit->editingFinished();
        EXPECT_EQ(shownInterval(*screen), "0:00.05");
        screen->OnOK();
        ASSERT_EQ(screen->GetEndCode(), IDOK);
        EXPECT_EQ(screen->m_programmedInterval, 50);
        CResetLoggerProgressDlg programming(nullptr, manager.GetCommsLink(), {});
        programming.OnEnterPage(TRUE);
        ASSERT_EQ(programming.m_nResult, 1);
    }
    CCommsManager again(0, &host);
    ASSERT_TRUE(readLogger(again));
    const CProbeSampleIntervals* intervals =
        again.GetLogger()->GetResetParameters()->GetSampleProfile()->GetProbeSampleIntervals(0);
    ASSERT_NE(intervals, nullptr);
    ASSERT_GT(intervals->GetIntervalCount(), 0);
    EXPECT_EQ(intervals->GetInterval(0)->GetInterval().GetMilliseconds(), 50);
    std::unique_ptr<CResetScreenDlg> shown = CreateResetScreen(nullptr, again.GetCommsLink());
    ASSERT_NE(shown, nullptr);
    shown->m_bStatusDisplay = 0;
    shown->EnsureInitialised();
    EXPECT_EQ(shownInterval(*shown), "0:00.05");
}

// A logger that reports type 0 is asked again; on the last attempt its
// answer is taken as it stands.
TEST_F(ResetPageOnPty, ALoggerOfType0IsAskedAgainAndTakenOnTheLastAttempt)
{
    struct Case {
        const char* type;
        int attempts;
    };
    const Case cases[] = {{"16", 1}, {"0", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        StartSimulator({"--persona", "vek21-16", "--logger-type", c.type});
        CCommsManager manager(0, &host);
        manager.ConfigurePort();
        CResetLoggerProgressDlg page(nullptr, manager.GetCommsLink(), {.identifyOnly = true});
        page.OnEnterPage(TRUE);
        EXPECT_EQ(page.m_nResult, 1);
        EXPECT_EQ(page.GetIdentifyAttempts(), c.attempts);
        EXPECT_EQ(page.GetIdentifiedLoggerType(), std::atoi(c.type));
    }
}

// The user changed the port after the logger object was set up (and had
// tried the old port): entering the page, the identify page and the
// program page alike, reaches the logger on the port as it stands now at
// the first attempt, on the same logger object, so what the wizard and
// its earlier pages hold of it stays live and the program page programs
// the values the earlier pages set.
TEST_F(ResetPageOnPty, EnteringThePageTakesThePortAsItStandsNow)
{
    constexpr int kNoDevicePort = 64;
    SetSerialDevicePath(kNoDevicePort, "/nonexistent/kalvix-tty");
    StartSimulator({"--persona", "vek21-16"});
    for (const bool identify : {true, false}) {
        SCOPED_TRACE(identify ? "identify page" : "program page");
        host.settings.port = kNoDevicePort;
        CCommsManager manager(0, &host);
        manager.ConfigurePort();
        CLogger* held = manager.GetLogger();
        const CLoggerAttributes* attributes = held->GetCapabilities()->GetAttributes();
        CResetParameters* parameters = held->GetResetParameters();
        *parameters = ProgrammableParameters(1, {4}, 7);
        EXPECT_EQ(held->ReadLoggerDetails(CString()), 0) << "nothing on the old port";
        host.settings.port = kResetTestPort;
        const std::size_t before = log.Lines().size();
        CResetLoggerProgressDlg page(nullptr, manager.GetCommsLink(), {.identifyOnly = identify});
        page.resize(400, 300);
        page.OnEnterPage(TRUE);
        EXPECT_EQ(page.m_nResult, 1);
        EXPECT_EQ(page.GetIdentifyAttempts(), 1);
        EXPECT_EQ(page.GetIdentifiedLoggerType(), 16);
        ASSERT_EQ(manager.GetLogger(), held) << "the same logger object";
        EXPECT_EQ(attributes->GetLoggerType(), 16);
        if (identify)
            continue;
        const std::vector<std::string> lines = log.Lines();
        bool programmed = false;
        for (std::size_t i = before; i < lines.size(); ++i)
            programmed = programmed || lines[i].find("MODE") != std::string::npos;
        EXPECT_TRUE(programmed);
        // What the earlier pages set is what the logger holds now.
        EXPECT_EQ(FirstIntervalReadAfresh(manager, host), 7000);
    }
    SetSerialDevicePath(kNoDevicePort, "");
}

// A wizard that holds the page without showing it.
class CResetHostWizard : public CWizard
{
public:
    CResetHostWizard() : CWizard(0, nullptr, 2, -1) {}
    int CreatePages() override { return 1; }
    int DefineSequence() override { return 1; }
};

// Giving up in the panel cancels the wizard the page belongs to.
TEST_F(ResetPageOnPty, GivingUpCancelsTheWizard)
{
    CCommsManager manager(0, &host);
    manager.ConfigurePort();
    CResetHostWizard wizard;
    CResetLoggerProgressDlg page(&wizard, manager.GetCommsLink(), {.identifyOnly = true});
    page.OnEnterPage(TRUE);
    ASSERT_NE(page.GetRetryPanel(), nullptr);
    ASSERT_NE(page.GetRetryPanel()->GetCancelButton(), nullptr);
    page.GetRetryPanel()->GetCancelButton()->click();
    // The cancel reaches the wizard once the exchange in hand has stopped,
    // late on a loaded machine.
    kalvix::ui::test::ProcessEventsUntil([&] { return wizard.GetEndCode() == IDCANCEL; }, 30000);
    EXPECT_EQ(wizard.GetEndCode(), IDCANCEL);
}

// The document's road for one reset: the dialog alone identifies the
// logger, the family's reset screen edits what was read, the dialog alone
// programs it.
TEST_F(ResetPageOnPty, ALoggerIsProgrammedFromItsResetScreen)
{
    struct Case {
        const char* persona;
        const char* cmType;  // the CM persona's logger type; null: its own
        int type;
        const char* programmedCommand;  // as the simulator's log names it
        bool readsBack;
    };
    // The TVEK (2) chooses its probes in a grid, the MemvekXL (7) on its
    // channel buttons; both keep their own status display.
    const Case cases[] = {{"vek21-16", nullptr, 16, "MODE", true},
                          {"cm", nullptr, 8, "CM:", true},
                          {"cm", "2", 2, "CM:", true},
                          {"cm", "7", 7, "CM:", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        if (c.cmType != nullptr)
            StartSimulator({"--persona", c.persona, "--cm-type", c.cmType});
        else
            StartSimulator({"--persona", c.persona});
        host.settings.lookForVek21First = std::string(c.persona) != "cm" ? 1 : 0;
        CCommsManager manager(0, &host);
        manager.ConfigurePort();
        {
            CResetLoggerProgressDlg identify(nullptr, manager.GetCommsLink(), {.pageMode = false, .identifyOnly = true});
            identify.EnsureInitialised();
            identify.RunReset();
            ASSERT_EQ(identify.HasFinished(), 1);
        }
        ASSERT_EQ(manager.GetLogger()->GetCapabilities()->GetAttributes()->GetLoggerType(), c.type);
        std::unique_ptr<CResetScreenDlg> screen = CreateResetScreen(nullptr, manager.GetCommsLink());
        ASSERT_NE(screen, nullptr);
        screen->EnsureInitialised();
        // Followed live after the reset, where the screen offers it.
        if (auto* live = screen->GetDlgItemAs<QRadioButton>(IDC_RESET_MODE1);
            live != nullptr && live->isVisibleTo(screen.get()) && live->isEnabled())
            live->click();
        auto* interval = screen->GetDlgItemAs<QLineEdit>(IDC_RESET_INTERVAL);
        ASSERT_NE(interval, nullptr);
        interval->setText(QStringLiteral("2"));
        emit interval->editingFinished();
        screen->GetDlgItemAs<QRadioButton>(IDC_RESET_START_RISE)->click();
        screen->GetDlgItemAs<QLineEdit>(IDC_RESET_START_RISE_LEVEL)->setText(QStringLiteral("120"));
        if (auto* tvek = dynamic_cast<CResetScreenTVEK*>(screen.get())) {
            tvek->GetGrid()->SetProbeButtonState(3, 0, GX_PROBE_OFF);
            tvek->OnGridClick(3, 0);
        } else {
            ASSERT_NE(screen->GetProbeButtons(), nullptr);
            screen->GetProbeButtons()->GetButton(2)->SetState(CEnhancedButton::StateLatched);
            screen->OnProbeButtonNotify();
        }
        screen->OnOK();
        ASSERT_EQ(screen->GetEndCode(), IDOK);
        EXPECT_EQ(screen->m_programmedInterval, 2000);
        const std::size_t before = log.Lines().size();
        // A CM logger keeps no hot-data flag: the run it holds counts as not
        // downloaded, and the reset asks before it erases it (No: erase).
        std::vector<std::string> asked;
        kalvix::ui::CScopedMessageBoxHandler runsAsked([&asked](const kalvix::ui::SMessageBoxRequest& request) {
            asked.emplace_back(request.text);
            return (request.type & 0xF) == MB_YESNOCANCEL ? IDNO : IDOK;
        });
        CResetLoggerProgressDlg program(nullptr, manager.GetCommsLink(), {.pageMode = false});
        program.EnsureInitialised();
        program.RunReset();
        EXPECT_EQ(program.HasFinished(), 1);
        const bool cm = std::string(c.persona) == "cm";
        ASSERT_EQ(asked.size(), cm ? 1u : 0u);
        if (cm) {
            EXPECT_NE(asked.front().find("1 run(s) that have not been downloaded"), std::string::npos) << asked.front();
        }
        EXPECT_EQ(program.GetRetryPanel(), nullptr);
        const std::vector<std::string> lines = log.Lines();
        bool programmed = false;
        for (std::size_t i = before; i < lines.size(); ++i)
            programmed = programmed || lines[i].find(c.programmedCommand) != std::string::npos;
        EXPECT_TRUE(programmed);
        const CProbeSampleIntervals* first = manager.GetLogger()->GetResetParameters()->GetSampleProfile()->GetProbeSampleIntervals(0);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->GetInterval(0)->GetInterval().GetMilliseconds(), 2000);
        if (c.readsBack) {
            // A fresh logger object reads back what was programmed (the
            // first one leaves the port, which it keeps for a live run).
            manager.GetLogger()->Disconnect();
            CCommsManager fresh(0, &host);
            fresh.ConfigurePort();
            ASSERT_EQ(fresh.GetLogger()->ReadLoggerDetails(CString()), 1);
            const CResetParameters* back = fresh.GetLogger()->GetResetParameters();
            const CProbeSampleIntervals* interval = back->GetSampleProfile()->GetProbeSampleIntervals(0);
            ASSERT_NE(interval, nullptr);
            EXPECT_EQ(interval->GetInterval(0)->GetInterval().GetMilliseconds(), 2000);
            // A CM logger keeps no logging mode of its own to read back.
            if (std::string(c.persona) != "cm") {
                EXPECT_EQ(manager.GetLogger()->GetResetParameters()->GetSampleProfile()->GetSamplingMode(), 1);
                EXPECT_EQ(back->GetSampleProfile()->GetSamplingMode(), 1);
            }
            EXPECT_EQ(back->GetProbeProfile()->GetEnabledMask(),
                      manager.GetLogger()->GetResetParameters()->GetProbeProfile()->GetEnabledMask());
            EXPECT_FALSE(back->GetProbeProfile()->GetProbe(2)->IsIntervalMaskBitSet(0));
            const CTriggerDefinitions* start = back->GetTriggerProfile()->GetTriggerDefinitions(0);
            ASSERT_NE(start, nullptr);
            ASSERT_GT(start->GetCount(), 0);
            EXPECT_EQ(start->GetTriggerQuantity(0)->GetTriggerType(), 1);
            EXPECT_NEAR(start->GetTriggerQuantity(0)->GetTriggerLevel(), 120.0, 0.5);
        }
        simulator.reset();
    }
}

// A Vantrel 21 screen that presses OK from inside its first status report,
// while that poll still talks to the logger.
class CResetScreenClosedWhilePolling : public CResetScreenVantrel21Dlg
{
public:
    using CResetScreenVantrel21Dlg::CResetScreenVantrel21Dlg;
    void OnStatusReport(const CVolatile& status) override
    {
        CResetScreenVantrel21Dlg::OnStatusReport(status);
        if (closeOnReport && GetStatusReports() == 1) {
            busyWhenClosed = GetMeterInputs()->IsBusy();
            OnOK();
            endCodeRightAfter = GetEndCode();
        }
    }
    bool closeOnReport = false;
    bool busyWhenClosed = false;
    int endCodeRightAfter = -1;
};

// While a reset screen is open its status and the channels' live readings
// come every five seconds, the first once it is shown; the communications
// manager's data and status listeners are suspended meanwhile and given
// back when it closes; OK during a poll closes it once that poll ends.
TEST_F(ResetPageOnPty, TheResetScreenShowsTheLoggersLiveReadings)
{
    StartSimulator({"--persona", "vek21-16"});
    CCommsManager manager(0, &host);
    manager.ConfigurePort();
    {
        CResetLoggerProgressDlg identify(nullptr, manager.GetCommsLink(), {.pageMode = false, .identifyOnly = true});
        identify.EnsureInitialised();
        identify.RunReset();
        ASSERT_EQ(identify.HasFinished(), 1);
    }
    int heard = 0;
    const auto listen = [&heard](const SCommsManagerEvent&) {
        ++heard;
        return 1;
    };
    const int records = manager.RegisterEventHandler(kCommsEventDataRecord, listen);
    const int statuses = manager.RegisterEventHandler(kCommsEventStatusCode, listen);

    for (const bool closeWhilePolling : {false, true}) {
        SCOPED_TRACE(closeWhilePolling);
        CResetScreenClosedWhilePolling screen(nullptr, manager.GetCommsLink(), IDD_RESET_SCREEN_VANTREL21);
        screen.closeOnReport = closeWhilePolling;
        screen.EnsureInitialised();
        CGXGrid* grid = screen.GetMeterGrid();
        ASSERT_NE(grid, nullptr);
        CMeterInputsManager* inputs = screen.GetMeterInputs();
        ASSERT_NE(inputs, nullptr);
        EXPECT_TRUE(manager.GetHandlerMask(records) & kCommsSlotSuspended);
        EXPECT_TRUE(manager.GetHandlerMask(statuses) & kCommsSlotSuspended);
        EXPECT_EQ(screen.GetStatusReports(), 0) << "nothing is read before the screen shows";
        const auto filled = [grid] {
            const auto rows = static_cast<ROWCOL>(grid->GetRowCount());
            const auto cols = static_cast<ROWCOL>(grid->GetColCount());
            int cells = 0;
            for (ROWCOL row = 1; row <= rows; ++row)
                for (ROWCOL col = 0; col <= cols; ++col)
                    cells += grid->GetValueRowCol(row, col).IsEmpty() ? 0 : 1;
            return cells;
        };
        const int before = filled();
        screen.show();
        QElapsedTimer waited;
        waited.start();
        if (closeWhilePolling) {
            while (screen.GetEndCode() == 0 && waited.elapsed() < 30000)
                QApplication::processEvents(QEventLoop::AllEvents, 10);
            EXPECT_TRUE(screen.busyWhenClosed);
            EXPECT_EQ(screen.endCodeRightAfter, 0) << "not while the poll still talks to the logger";
            EXPECT_EQ(screen.GetEndCode(), IDOK);
            EXPECT_FALSE(inputs->IsRunning());
        } else {
            while ((screen.GetStatusReports() == 0 || filled() == before) && waited.elapsed() < 30000)
                QApplication::processEvents(QEventLoop::AllEvents, 10);
            EXPECT_EQ(screen.GetStatusReports(), 1) << "the first poll comes at once, the next five seconds later";
            EXPECT_GT(filled(), before);
            EXPECT_EQ(heard, 0) << "the readings were the screen's";
            screen.OnOK();
            EXPECT_EQ(screen.GetEndCode(), IDOK) << "no poll was busy";
        }
        EXPECT_FALSE(manager.GetHandlerMask(records) & kCommsSlotSuspended) << "given back";
        EXPECT_FALSE(manager.GetHandlerMask(statuses) & kCommsSlotSuspended);
        EXPECT_EQ(manager.GetLogger()->GetCancel(), 0) << "OK leaves the logger's exchange";
    }
    manager.RemoveEventHandler(records);
    manager.RemoveEventHandler(statuses);
}

} // namespace
} // namespace reset_page_pty_test

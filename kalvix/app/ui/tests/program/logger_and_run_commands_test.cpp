// The menu commands of the logger and of the current run that open a window
// of another part or change the run: through the document's command routing
// as the menu sends them.
#include "kalvix/app/command_requests.h"
#include "kalvix/app/command_rules.h"
#include "kalvix/app/command_runners.h"
#include "kalvix/app/ui/kalvix_doc.h"
#include "kalvix/app/ui/live/live_tools_runner.h"
#include "kalvix/app/ui/tests/app_ui_fixture.h"
#include "kalvix/app/ui/tests/certificate_records.h"
#include "kalvix/app/ui/tests/command_windows_fixture.h"
#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/telemetry/radio_receiver_network.h"
#include "kalvix/comms/tests/support/comms_session.h"
#include "kalvix/comms/tests/support/fake_comms_host.h"
#include "kalvix/comms/tests/support/raise_comms_event.h"
#include "kalvix/comms/tests/support/simulator_process.h"
#include "kalvix/comms/protocol/protocol.h"
#include "kalvix/comms/transport/low_level_comms.h"
#include "kalvix/comms/transport/serial_port.h"
#include "kalvix/comms/ui/communications_setup_dlg.h"
#include "kalvix/comms/ui/logger_file_system_viewer_dlg.h"
#include "kalvix/comms/ui/radio_receivers_dlg.h"
#include "kalvix/comms/ui/receiver_mimic.h"
#include "kalvix/comms/layer/logger_link.h"
#include "kalvix/dialogs/ui/runfile/advanced_spc_options_dlg.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/wizard/ui/brisko_demo_dlg.h"
#include "kalvix/wizard/ui/logger_adapters.h"
#include "kalvix/wizard/ui/wizard_pause.h"
#include "platform/ui/modal_loop.h"
#include "scripts/loggersim/vek21_service.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/model/process/line_speed.h"
#include "kalvix/model/process/memo.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/records/audit_trail.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/logger/measurement_correction.h"
#include "platform/ui/message_box.h"

#include <QApplication>
#include <QDialog>
#include <QKeySequence>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace logger_and_run_commands_test {

using namespace app_ui_fixture;

class LoggerAndRunCommands : public DocumentFixture
{
protected:
    LoggerAndRunCommands()
        : m_boxes([this](const kalvix::ui::SMessageBoxRequest& request) {
              messages.emplace_back(request.text);
              return answer;
          })
    {
    }
    int AuditEntries(const CVekfile* run) const
    {
        return run->GetAuditTrail() != nullptr ? run->GetAuditTrail()->GetCount() : 0;
    }
    kalvix::ui::CScopedMessageBoxHandler m_boxes;
    std::vector<std::string> messages;
    int answer = IDYES;
};

// Each logger command opens its window, the busy logger holding back all
// but the file-system viewer; the set-up's search command asks the dialog to
// search at once.
TEST_F(LoggerAndRunCommands, LoggerCommandsOpenTheirWindows)
{
    int viewer = 0, receivers = 0, brisko = 0;
    std::vector<int> setupModes;
    CScopedCommandRunner<SLoggerFileSystemRequest> a([&](SLoggerFileSystemRequest&) { return ++viewer, IDOK; });
    CScopedCommandRunner<SRadioReceiversRequest> b([&](SRadioReceiversRequest&) {
        EXPECT_TRUE(doc.IsBusy()) << "no other logger command starts while the receivers are read";
        return ++receivers, IDOK;
    });
    CScopedCommandRunner<SBriskoDemoRequest> c([&](SBriskoDemoRequest&) { return ++brisko, IDOK; });
    CScopedCommandRunner<SCommunicationsSetupRequest> d([&](SCommunicationsSetupRequest& r) {
        setupModes.push_back(r.mode);
        EXPECT_TRUE(r.diagnostics) << "the dialog can start the logger diagnostics";
        return IDOK;
    });
    for (bool busy : {false, true}) {
        SCOPED_TRACE(busy ? "busy" : "idle");
        doc.SetBusy(busy);
        for (UINT id : {ID_VIEW_LOGGER_FILE_SYSTEM, ID_RADIO_RECEIVERS, ID_BRISKO_USB_MODE, ID_COMMUNICATIONS_SETUP,
                        ID_COMMUNICATIONS_SETUP_SEARCH})
            Run(id);
    }
    doc.SetBusy(false);
    EXPECT_EQ(viewer, 2) << "the viewer opens also while the logger is busy";
    EXPECT_EQ(receivers, 1);
    EXPECT_EQ(brisko, 2);
    EXPECT_EQ(setupModes, (std::vector<int>{0, 1}));
    EXPECT_FALSE(doc.IsBusy());
}

// The communications set-up talks to the logger with handlers of its own:
// while it is open the logger's events reach none of the document's, and
// once it closes they reach each of them again, once however often it
// opened. A busy logger keeps the dialog shut and the document's handlers.
class CommunicationsSetUpEvents : public LoggerAndRunCommands
{
protected:
    CommunicationsSetUpEvents()
    {
        run = AddRun();
        // As the application does when it starts.
        doc.RegisterCommsEventHandlers(&manager);
    }
    ~CommunicationsSetUpEvents() override
    {
        doc.UnregisterCommsEventHandlers();
        doc.SetCommsManager(nullptr);
    }
    int TakenSlots() const
    {
        int taken = 0;
        for (int i = 0; i < manager.GetHandlerSlotCount(); ++i)
            taken += (manager.GetHandlerMask(i) & kCommsSlotFree) == 0 ? 1 : 0;
        return taken;
    }
    // The logger reports its status word, which the current run takes.
    void Report(int word)
    {
        kalvix::testing::RaiseCommsEvent(manager, kCommsEventFirstStatusWord, 4, nullptr, nullptr, word);
    }
    CFakeCommsHost host;
    CCommsManager manager{0, &host};
    CVekfile* run = nullptr;
};

TEST_F(CommunicationsSetUpEvents, TheOpenDialogHasTheLoggersEventsToItself)
{
    const struct { UINT command; int mode; } cases[] = {
        {ID_COMMUNICATIONS_SETUP, 0}, {ID_COMMUNICATIONS_SETUP_SEARCH, 1}};
    int word = 0x10;
    for (const auto& c : cases)
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(::testing::Message() << c.command << " round " << round);
            int opened = 0, heardByDialog = 0;
            CScopedCommandRunner<SCommunicationsSetupRequest> dialog([&](SCommunicationsSetupRequest& r) {
                ++opened;
                EXPECT_EQ(r.mode, c.mode);
                EXPECT_EQ(TakenSlots(), 0) << "none of the document's handlers is left on the manager";
                const int own = manager.RegisterEventHandler(
                    kCommsEventFirstStatusWord, [&](const SCommsManagerEvent&) { return ++heardByDialog, 0; });
                Report(++word);
                manager.RemoveEventHandler(own);
                return IDOK;
            });
            const unsigned short before = run->GetStatusWord();
            Run(c.command);
            EXPECT_EQ(opened, 1);
            EXPECT_EQ(heardByDialog, 1) << "the dialog hears the logger";
            EXPECT_EQ(run->GetStatusWord(), before) << "the run heard nothing while the dialog was open";
            EXPECT_EQ(TakenSlots(), CKalvixDoc::kCommsHandlerCount) << "each of the document's handlers once";
            for (int i = 0; i < CKalvixDoc::kCommsHandlerCount; ++i)
                EXPECT_NE(doc.GetCommsHandlerId(i), -1) << i;
            Report(++word);
            EXPECT_EQ(run->GetStatusWord(), word) << "the run hears the logger again";
        }

    int opened = 0;
    CScopedCommandRunner<SCommunicationsSetupRequest> dialog([&](SCommunicationsSetupRequest&) { return ++opened, IDOK; });
    doc.SetBusy(true);
    for (UINT command : {ID_COMMUNICATIONS_SETUP, ID_COMMUNICATIONS_SETUP_SEARCH})
        Run(command);
    doc.SetBusy(false);
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(TakenSlots(), CKalvixDoc::kCommsHandlerCount);
    Report(++word);
    EXPECT_EQ(run->GetStatusWord(), word);
}

// Reading the logger's calibration: a run that has a logger correction
// keeps it unless the user agrees; a failed read changes nothing and leaves
// the logger free.
TEST_F(LoggerAndRunCommands, ReadingTheLoggersCalibrationAsksBeforeReplacing)
{
    CVekfile* run = AddRun(2, 40);
    auto* correction = new CMeasurementCorrection;
    correction->m_nLoggerCorrection = 1;
    run->SetLoggerMeasurementCorrection(correction, false);
    int reads = 0;
    CScopedCommandRunner<SLoggerCertificatesRequest> read([&](SLoggerCertificatesRequest& r) {
        EXPECT_NE(r.certificates, nullptr);
        EXPECT_TRUE(doc.IsBusy());
        ++reads;
        return IDCANCEL;
    });
    answer = IDNO;
    Run(ID_READ_LOGGER_CERTIFICATES);
    EXPECT_EQ(reads, 0);
    ASSERT_EQ(messages.size(), 1u);
    answer = IDYES;
    Run(ID_READ_LOGGER_CERTIFICATES);
    EXPECT_EQ(reads, 1);
    EXPECT_FALSE(doc.IsBusy());
    EXPECT_EQ(run->GetLoggerMeasurementOffsets(), correction) << "a failed read keeps the run's correction";
}

// The set-point mode rounds the corrected readings to whole degrees after
// the user agrees; switching it off asks nothing; each writes its audit
// entry, and the menu offers the other command afterwards.
TEST_F(LoggerAndRunCommands, SetPointModeRoundsTheReadingsAndIsAudited)
{
    CVekfile* run = AddRun(2, 40);
    const double raw = run->GetProbeResult(0)->GetValue(7);
    ASSERT_NE(raw, std::round(raw)) << "the fixture's readings have fractions";
    auto enabled = [this](UINT id) {
        SCommandState state = doc.GetCommandState();
        return EvaluateCommandRule(id, state).enable == ECommandEnable::Enabled;
    };
    EXPECT_TRUE(enabled(ID_SET_POINT_MODE_ON));
    EXPECT_FALSE(enabled(ID_SET_POINT_MODE_OFF));

    answer = IDCANCEL;
    Run(ID_SET_POINT_MODE_ON);
    EXPECT_EQ(run->GetRoundValues(), 0) << "only Yes switches it on";
    const int entries = AuditEntries(run);

    answer = IDYES;
    Run(ID_SET_POINT_MODE_ON);
    EXPECT_EQ(run->GetRoundValues(), 1);
    EXPECT_EQ(run->GetProbeResult(0)->GetValue(7), std::round(raw));
    EXPECT_EQ(AuditEntries(run), entries + 1);
    EXPECT_TRUE(enabled(ID_SET_POINT_MODE_OFF));
    EXPECT_FALSE(enabled(ID_SET_POINT_MODE_ON));

    messages.clear();
    Run(ID_SET_POINT_MODE_OFF);
    EXPECT_TRUE(messages.empty()) << "switching off asks nothing";
    EXPECT_EQ(run->GetRoundValues(), 0);
    EXPECT_DOUBLE_EQ(run->GetProbeResult(0)->GetValue(7), raw);
    EXPECT_EQ(AuditEntries(run), entries + 2);
}

// The combined run: a new entry of type 11 that carries a copy of the run
// as its overlay; a recipe whose line speed cannot be used says so and
// makes nothing.
TEST_F(LoggerAndRunCommands, TheCombinedRunIsANewEntryOverItsOwnCopy)
{
    CVekfile* run = AddRun(3, 40);
    ASSERT_NE(run->GetRecipe(), nullptr);
    CLineSpeed& speed = run->GetRecipe()->GetLineSpeed();
    speed.Initialise(1, 2);   // two speeds: no combined run
    Run(ID_CREATE_DERIVED_RUN);
    EXPECT_EQ(doc.GetEntryCount(), 1);
    ASSERT_EQ(messages.size(), 1u);

    speed.Initialise(0, 1);
    speed.SetFirstSpeed(1.5);
    Run(ID_CREATE_DERIVED_RUN);
    ASSERT_EQ(doc.GetEntryCount(), 2);
    CVekfile* combined = doc.GetVekfile();
    ASSERT_NE(combined, run);
    EXPECT_EQ(combined->GetRunType(), 11);
    EXPECT_EQ(combined->GetSourceType(), 1) << "the combined run may be edited";
    EXPECT_EQ(combined->GetProbeCount(), 3);
    ASSERT_EQ(combined->GetOverlayCount(), 1);
    EXPECT_EQ(combined->GetOverlay(0)->GetRunType(), 0);
    EXPECT_EQ(run->GetRunType(), 0) << "the current run stays as it was";
}

// The developer aids put memos on the run: one per peak of the first
// probe, two per probe window from the fourth probe on.
TEST_F(LoggerAndRunCommands, DeveloperAidsMarkPeaksAndProbeWindows)
{
    // Two humps on every probe.
    auto humps = [](int, int i) { return 20.0 + 100.0 * std::exp(-std::pow((i % 50 - 25) / 6.0, 2.0)); };
    CVekfile* run = AddRunEntry(MakeSampleRun(5, 100, humps, false), "humps.vek");
    const int before = run->GetMemoCount();
    Run(ID_TEST_MARK_PEAKS);
    const int peaks = run->GetMemoCount() - before;
    EXPECT_GE(peaks, 1);
    if (peaks > 0) {
        const CMemo* first = run->GetMemo(before);
        CMilliseconds tip, anchor;
        double tipValue = 0, anchorValue = 0;
        first->GetEndPoint(tip, tipValue);
        first->GetPosition(anchor, anchorValue);
        EXPECT_NEAR(anchorValue - tipValue, 10.0, 1e-9) << "the text 10 above the peak";
        EXPECT_EQ(std::string(first->GetText()).rfind("0: ", 0), 0u);
    }
    Run(ID_TEST_MARK_WINDOWS);
    EXPECT_EQ(run->GetMemoCount() - before - peaks, 4) << "probes 4 and 5, start and end";
    EXPECT_EQ(std::string(run->GetMemo(before + peaks)->GetText()).rfind("4: ", 0), 0u);
}

}  // namespace logger_and_run_commands_test

namespace logger_and_run_commands_test {

// The logger commands with the windows the program registers for them, on a
// simulated logger: in-process, or the simulator program on a serial port.
class LoggerWindows : public CommandWindowsFixture
{
protected:
    LoggerWindows()
        : m_boxes([this](const kalvix::ui::SMessageBoxRequest& request) {
              messages.emplace_back(request.text != nullptr ? request.text : "");
              return IDOK;
          })
    {
        options.SetLookForVek21LoggerFirst(1);
    }
    ~LoggerWindows() override
    {
        doc.SetCommsManager(nullptr);
        services.commsManager = nullptr;
    }
    void UseManager(CCommsManager& manager, CFakeCommsHost& host)
    {
        host.settings.lookForVek21First = 1;
        manager.GetLogger()->SetLookForVek21First(1);
        services.commsManager = &manager;
        doc.SetCommsManager(&manager);
    }
    kalvix::ui::CScopedMessageBoxHandler m_boxes;
    std::vector<std::string> messages;
};

class LoggerWindowsInProcess : public LoggerWindows
{
protected:
    LoggerWindowsInProcess() { UseManager(session.manager, session.host); }
    ~LoggerWindowsInProcess() override { CSessionTransport::s_setup = nullptr; }
    CCommsSession session;
};

// Read Calibration from Logger: the logger's certificate becomes the run's
// logger correction (its results are the probes' offsets; probe 4 is 0.4
// off at every set point and now reads that much higher), the run is
// recalculated and the user told.
TEST_F(LoggerWindowsInProcess, TheLoggersCertificateCorrectsTheRun)
{
    CSessionTransport::s_setup = [](loggersim::LoggerSimulator& logger) {
        logger.Service().CalibrationAreas()[17] = certificate_records::CertificateRecord(
            {4}, 4321, [](int probe, int) { return 0.1f * static_cast<float>(probe + 1); });
    };
    CScopedStringTable texts({{1920, "calibration applied"}});
    CVekfile* run = AddRun(4, 40);
    ASSERT_EQ(run->GetLoggerMeasurementOffsets(), nullptr);
    const double before = run->GetProbeResult(3)->GetValue(20);
    Run(ID_READ_LOGGER_CERTIFICATES);
    ASSERT_NE(run->GetLoggerMeasurementOffsets(), nullptr) << (messages.empty() ? "" : messages.back());
    EXPECT_NEAR(run->GetProbeResult(3)->GetValue(20) - before, 0.4, 0.01);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), "calibration applied");
    EXPECT_TRUE(doc.IsEntryModified(0));
    EXPECT_FALSE(doc.IsBusy());
    EXPECT_EQ(session.manager.GetLogger()->IsConnected(), 0) << "the logger let go";
}

// USB Mode: the dialog's buttons read the logger attached over USB; the
// program's logger protocols carry no demonstration-mode command, so a
// Brisko logger is told nothing and the user learns it was not switched,
// without the wait a switch takes.
TEST_F(LoggerWindowsInProcess, TheUsbModeDialogAsksTheLoggerOnUsb)
{
    // The simulated logger stands on USB in place of a device.
    SetTransportMaker(kTransportUsb, &CSessionTransport::Make);
    CBriskoDemoDlg::SetUsbLoggerOpener([]() -> std::unique_ptr<IUsbLoggerSession> {
        return std::make_unique<CUsbLoggerSession>();
    });
    std::vector<int> pauses;
    SetWizardPauseFunction([&](int ms) { pauses.push_back(ms); });
    CScopedStringTable texts({{IDS_DEMO_NOT_DONE, "not switched"}});
    CSessionTransport::s_setup = [](loggersim::LoggerSimulator& logger) {
        logger.Events().SetLoggerType(kBriskoLoggerType);
    };
    int shown = 0;
    kalvix::ui::CScopedModalLoopHandler dialogs([&](QDialog& dialog) {
        auto* demo = qobject_cast<CBriskoDemoDlg*>(&dialog);
        if (demo == nullptr)
            return static_cast<int>(QDialog::Rejected);
        ++shown;
        for (int button : {IDC_DEMO_ON, IDC_DEMO_OFF}) {
            CSessionTransport::s_lastCommands.clear();
            demo->GetDlgItemAs<QPushButton>(button)->click();
            EXPECT_FALSE(CSessionTransport::s_lastCommands.empty()) << "the logger on USB was read";
            EXPECT_TRUE(demo->isEnabled()) << "the dialog is usable again";
        }
        demo->GetDlgItemAs<QPushButton>(IDOK)->click();
        return demo->GetEndCode();
    });
    Run(ID_BRISKO_USB_MODE);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(messages, (std::vector<std::string>{"not switched", "not switched"}));
    EXPECT_TRUE(pauses.empty());
    CBriskoDemoDlg::SetUsbLoggerOpener(nullptr);
    SetWizardPauseFunction(nullptr);
    SetTransportMaker(kTransportUsb, nullptr);
}

// Against the simulator program on a pseudo-terminal: run on their own.
class LoggerWindowsOnPty : public LoggerWindows
{
protected:
    LoggerWindowsOnPty() { UseManager(manager, host); }
    ~LoggerWindowsOnPty() override
    {
        SetCommsSetupPortLister(nullptr);
        GetLiveReceiverNetwork()->RemoveAll();
    }
    CFakeCommsHost host;
    CCommsManager manager{0, &host};
};

// Search for Loggers opens the set-up dialog searching the ports at once:
// every port is tried, each logger that answers is named in the status (two
// loggers, two lines), and the first port a logger answers on ends selected
// and tested; the plain set-up command opens it without a search, and its
// Find Logger button searches the same way.
TEST_F(LoggerWindowsOnPty, SearchForLoggersSearchesAsTheDialogOpens)
{
    constexpr int kLoggerPort = 67;
    constexpr int kSecondLoggerPort = 68;
    // The status names each logger by its type, its serial number and the
    // port it answers on.
    CScopedStringTable texts({{2730, "Type 16"}, {1865, "Type 23"}});
    SimulatorProcess simulator({"--persona", "vek21-16"});
    SimulatorProcess second({"--persona", "vek21-23"});
    ASSERT_FALSE(simulator.SlavePath().empty());
    ASSERT_FALSE(second.SlavePath().empty());
    SetSerialDevicePath(kLoggerPort, simulator.SlavePath());
    SetSerialDevicePath(kSecondLoggerPort, second.SlavePath());
    SetCommsSetupPortLister([](bool) { return std::vector<unsigned>{3, kLoggerPort, kSecondLoggerPort}; });
    SetSerialDevicePath(3, "/nonexistent/kalvix-tty3");
    options.SetConnectionMethod(2);
    options.SetEnableBluetooth(0);
    options.SetPort(3);
    for (UINT command : {ID_COMMUNICATIONS_SETUP, ID_COMMUNICATIONS_SETUP_SEARCH}) {
        SCOPED_TRACE(command);
        int port = -1, portAfterFind = -1;
        bool tested = false;
        bool multiLine = false;
        QString status, statusAfterFind;
        kalvix::ui::CScopedModalLoopHandler dialogs([&](QDialog& dialog) {
            auto* setup = qobject_cast<CCommunicationsSetupDlg*>(&dialog);
            if (setup == nullptr)
                return static_cast<int>(QDialog::Rejected);
            // What the dialog does once it is open.
            QApplication::processEvents();
            port = setup->GetSelectedPort();
            tested = setup->IsConnectionTested();
            status = kalvix::ui::ToQString(setup->GetDlgItemText(IDC_COMMS_STATUS));
            // Shown a line a logger, not run on in one line.
            multiLine = qobject_cast<QPlainTextEdit*>(setup->GetDlgItem(IDC_COMMS_STATUS)) != nullptr;
            // Find Logger, as the user clicks it.
            setup->OnFindLogger();
            portAfterFind = setup->GetSelectedPort();
            statusAfterFind = kalvix::ui::ToQString(setup->GetDlgItemText(IDC_COMMS_STATUS));
            return static_cast<int>(QDialog::Rejected);
        });
        Run(command);
        EXPECT_EQ(port, command == ID_COMMUNICATIONS_SETUP_SEARCH ? kLoggerPort : 3);
        EXPECT_EQ(tested, command == ID_COMMUNICATIONS_SETUP_SEARCH);
        EXPECT_EQ(portAfterFind, kLoggerPort);
        EXPECT_TRUE(multiLine);
        for (const QString& shown : command == ID_COMMUNICATIONS_SETUP_SEARCH ? QStringList{status, statusAfterFind}
                                                                              : QStringList{statusAfterFind}) {
            const QStringList lines = shown.split('\n');
            ASSERT_EQ(lines.size(), 2) << shown.toStdString();
            EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Type 16 "))) << shown.toStdString();
            EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Type 23 "))) << shown.toStdString();
        }
    }
}

// Radio Receivers: without a known network the detection dialog finds the
// receivers the master receiver reports, then the network dialog shows them;
// the next time the network is read again and shown at once.
TEST_F(LoggerWindowsOnPty, RadioReceiversDetectsTheNetworkThenShowsIt)
{
    constexpr int kMasterPort = 73;
    SimulatorProcess simulator({"--persona", "vek21-16", "--receivers", "11,12,13"});
    ASSERT_FALSE(simulator.SlavePath().empty());
    SetSerialDevicePath(kMasterPort, simulator.SlavePath());
    host.settings.port = kMasterPort;
    CRadioReceiverNetwork* network = GetLiveReceiverNetwork();
    ASSERT_NE(network, nullptr);
    network->RemoveAll();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        std::vector<std::string> shown;
        int receiversShown = -1;
        kalvix::ui::CScopedModalLoopHandler dialogs([&](QDialog& dialog) {
            if (auto* detect = qobject_cast<CRadioReceiversDetectDlg*>(&dialog)) {
                shown.push_back("detect");
                detect->GetDlgItemAs<QPushButton>(CRadioReceiversDetectDlg::kDetectId)->click();
                return detect->GetEndCode();
            }
            if (auto* receivers = qobject_cast<CRadioReceiversDlg*>(&dialog)) {
                shown.push_back("network");
                receiversShown = receivers->GetNetworkControl()->GetMimicCount();
                return static_cast<int>(QDialog::Rejected);
            }
            return static_cast<int>(QDialog::Rejected);
        });
        Run(ID_RADIO_RECEIVERS);
        EXPECT_EQ(shown, round == 0 ? (std::vector<std::string>{"detect", "network"})
                                    : (std::vector<std::string>{"network"}));
        EXPECT_EQ(network->GetReceiverCount(), 3);
        EXPECT_EQ(receiversShown, 3);
        EXPECT_FALSE(doc.IsBusy());
    }
}

// The Help button and F1 of the logger's service windows and of the SPC
// options open the window's own help topic.
TEST(LoggerWindowsHelp, HelpButtonAndF1OpenTheWindowsTopic)
{
    CRadioReceiverNetwork network;
    CUnitsFormatter units;
    const struct {
        const char* name;
        std::function<std::unique_ptr<CDialog>()> make;
        int helpButton;
        UINT topic;
    } cases[] = {
        {"logger file system", [] { return std::make_unique<CViewLoggerFileSystemDlg>(); },
         CViewLoggerFileSystemDlg::kHelpId, IDD_VIEW_LOGGER_FILE_SYSTEM},
        {"radio receivers",
         [&] { return std::make_unique<CRadioReceiversDlg>(nullptr, nullptr, &network, &units); },
         CRadioReceiversDlg::kHelpId, IDD_RADIO_RECEIVERS},
        {"SPC options", [] { return std::make_unique<CAdvancedSPCOptionsDlg>(); },
         CAdvancedSPCOptionsDlg::IDC_HELP_BUTTON, CAdvancedSPCOptionsDlg::IDD},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CFakeAppServices services;
        std::unique_ptr<CDialog> dialog = c.make();
        dialog->EnsureInitialised();
        auto* help = qobject_cast<QPushButton*>(dialog->GetDlgItem(c.helpButton));
        ASSERT_NE(help, nullptr);
        EXPECT_TRUE(help->isEnabled());
        help->click();
        int f1 = 0;
        for (QShortcut* key : dialog->findChildren<QShortcut*>())
            if (key->key() == QKeySequence(QKeySequence::HelpContents))
                ++f1, emit key->activated();
        EXPECT_EQ(f1, 1);
        EXPECT_EQ(services.helpTopics, (std::vector<UINT>{c.topic, c.topic}));
    }
}

}  // namespace logger_and_run_commands_test

// The logger dump: stored, sent to the chosen service region, and a dump
// file already there replaced only when the user agrees.
#include "kalvix/app/command_requests.h"
#include "kalvix/app/command_runners.h"
#include "kalvix/app/installation_profile.h"
#include "kalvix/app/ui/advanced_logger_diagnostics_dlg.h"
#include "kalvix/app/ui/kalvix_doc.h"
#include "kalvix/app/ui/tests/app_ui_fixture.h"
#include "kalvix/app/ui/tests/command_windows_fixture.h"
#include "kalvix/app/ui/tests/pty_session_fixture.h"
#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/tests/support/fake_comms_host.h"
#include "kalvix/comms/tests/support/simulator_process.h"
#include "kalvix/comms/transport/serial_port.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/logger/logger_attributes.h"
#include "kalvix/logger/logger_capabilities.h"
#include "kalvix/logger/logger_volatile.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal_loop.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <cstdio>

namespace kalvix_doc_logger_dump_test {

using namespace app_ui_fixture;

// Every way out of the document is replaced here: the program starter records mail arguments, the
// address and disconnect hooks are lambdas, and Script() installs runners that answer the
// diagnostics and dump requests at once. A test scripts the answers, calls SendLoggerDump, then
// compares the recorded mails, the disconnect count and the file in the scratch folder.
class LoggerDumpTest : public ::testing::Test
{
protected:
    LoggerDumpTest()
    {
        options.SetIniFile(folder.Path("Vantrel.ini"));
        options.SetUse64BitEmailProgram(0);
        doc.SetFrame(&frame);
        doc.SetOptions(&options);
        // Nothing is launched: returning true reports a started program, and each start adds one
        // argument list, so mails.size() counts the mails.
        doc.SetProgramStarter([this](const std::string& program, const std::vector<std::string>& arguments) {
            mails.push_back(arguments);
            EXPECT_EQ(program, "xdg-email");
            return true;
        });
        // Only choice 2 gives the americas address; every other choice gives europe, so a lost or
        // altered choice shows up in the mail.
        doc.m_serviceAddress = [](int choice) { return CString(choice == 2 ? "americas@service" : "europe@service"); };
        // The hook checks the finishing flag from inside the disconnect, since the flag is
        // expected to be down again once SendLoggerDump has returned.
        doc.m_disconnectLogger = [this] {
            ++disconnects;
            EXPECT_TRUE(doc.IsFinishingLoggerDump());
        };
    }
    // A destructor body runs before the members are destroyed, so the document meets its own
    // destructor with no frame set.
    ~LoggerDumpTest() override { doc.SetFrame(nullptr); }
    // The diagnostics dialog answers OK with the folder, name and choice;
    // the dump reader writes the file it is given.
    void Script(int choice, const char* reference = "REF7")
    {
        // emplace drops an earlier runner first, so Script can be called again within a test. The
        // lambda outlives this call, hence the copies of choice and reference; reference is copied
        // as a pointer only, so its text must live as long as the runner.
        diagnostics.emplace([this, choice, reference](SLoggerDiagnosticsRequest& request) {
            // The slash makes folder plus file name come out as the same path that ReadDump opens.
            request.folder = CString(folder.Folder().c_str()) + "/";
            request.fileName = "dump.kdmp";
            request.sendChoice = choice;
            request.reference = reference;
            request.loggerType = 11;
            return IDOK;
        });
        reader.emplace([this](SLoggerDumpRequest& request) {
            // With an empty path no file is written, but the request is still recorded and
            // answered with OK.
            if (!request.path.IsEmpty())
                std::ofstream(request.path.GetString()) << "new dump";
            written.push_back(request.path);
            return IDOK;
        });
    }
    // A missing file reads as an empty string, so comparing with "new dump" also proves that the
    // file exists.
    std::string ReadDump() const
    {
        std::ifstream in(folder.Path("dump.kdmp"));
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Declared first and therefore destroyed last: the options' ini file and the dumps lie in this
    // folder.
    ScratchFolder folder;
    CGlobalOptions options{kProductOven};
    FakeFrame frame;
    CKalvixDoc doc;
    std::vector<std::vector<std::string>> mails;
    std::vector<CString> written;
    // Neither Script nor the loops reset this count, so it covers all dumps of one test.
    int disconnects = 0;
    // Optional, so that a test can put in its own runners instead, as the cancel test does, or
    // swap one of them after Script.
    std::optional<CScopedCommandRunner<SLoggerDiagnosticsRequest>> diagnostics;
    std::optional<CScopedCommandRunner<SLoggerDumpRequest>> reader;
};

// The reference passed in is empty, so the "#REF7" in the subject can only come from the dialog's
// answer.
TEST_F(LoggerDumpTest, ServiceRequestGoesToTheChosenRegion)
{
    Script(2);
    doc.SendLoggerDump("", 27, true, nullptr);
    ASSERT_EQ(mails.size(), 1u);
    const std::vector<std::string>& args = mails[0];
    ASSERT_GE(args.size(), 2u);
    EXPECT_EQ(args[0], "--subject");
    // rfind from position 0 is a prefix test: it returns 0 only if the subject starts with this
    // text.
    EXPECT_EQ(args[1].rfind("Automated Service Request ", 0), 0u) << args[1];
    EXPECT_NE(args[1].find("#REF7"), std::string::npos);
    EXPECT_EQ(args.back(), "americas@service");
    EXPECT_EQ(disconnects, 1);
}

TEST_F(LoggerDumpTest, PlainDumpWithoutSendingOnlyWritesTheFile)
{
    Script(0);
    doc.SendLoggerDump("", 27, false, nullptr);
    EXPECT_TRUE(mails.empty());
    EXPECT_EQ(ReadDump(), "new dump");
    EXPECT_EQ(disconnects, 1);
}

// Both answers start from the same old file and the same sending choice, so the differing results
// come from the answer alone.
TEST_F(LoggerDumpTest, ExistingDumpIsReplacedOnlyWhenAsked)
{
    for (int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer);
        // The temporary stream closes at the end of the statement, so the old text is on disk
        // before the dump looks for the file.
        std::ofstream(folder.Path("dump.kdmp")) << "old dump";
        mails.clear();
        int asked = 0;
        // The comma expression counts the question and then returns this round's answer.
        kalvix::ui::CScopedMessageBoxHandler box([&](const kalvix::ui::SMessageBoxRequest&) { return ++asked, answer; });
        Script(1);
        doc.SendLoggerDump("REF", 27, false, nullptr);
        EXPECT_EQ(asked, 1);
        // No: the old file stays and nothing goes out as the new dump.
        EXPECT_EQ(ReadDump(), answer == IDYES ? "new dump" : "old dump");
        EXPECT_EQ(mails.size(), answer == IDYES ? 1u : 0u);
    }
}

// The reader runner only counts here: a cancelled dialog must end the dump before any read, yet
// still pass through the disconnect once and lower the finishing flag.
TEST_F(LoggerDumpTest, CancelledDialogStillDisconnects)
{
    CScopedCommandRunner<SLoggerDiagnosticsRequest> cancelled([](SLoggerDiagnosticsRequest&) { return IDCANCEL; });
    int reads = 0;
    CScopedCommandRunner<SLoggerDumpRequest> dump([&](SLoggerDumpRequest&) { return ++reads, IDOK; });
    doc.SendLoggerDump("", 27, true, nullptr);
    EXPECT_EQ(reads, 0);
    EXPECT_EQ(disconnects, 1);
    EXPECT_FALSE(doc.IsFinishingLoggerDump());
}

// The document reaches a Bluetooth logger, whose wait reads its attributes:
// a logger of the type given answers as "SN4410"; with type 0 none answers.
void UseBluetoothLogger(CKalvixDoc& doc, CFakeCommsHost& host, CCommsManager& manager, std::function<int()> type)
{
    host.settings.enableBluetooth = 1;
    host.settings.connectionMethod = 1;
    host.settings.bluetoothAddress = "00:11:22:33:44:55";
    host.settings.alwaysOverrideWithUsb = 0;
    doc.SetCommsManager(&manager);
    doc.m_bluetoothLoggerChoice = [](CString& device, int& number) {
        device = "66:77:88:99:AA:BB";
        number = 1;
        return IDOK;
    };
    // The type is asked for at each wait, not fixed at setup, so a test can change the answering
    // logger between commands.
    doc.m_bluetoothWait = [type](CLogger*, CLoggerCapabilities* capabilities, const CString&) {
        const int answering = type();
        // Leaves before the attributes are touched, so a silent logger gives neither a type nor a
        // serial text.
        if (answering == 0)
            return 0;
        capabilities->GetAttributes()->SetLoggerType(answering);
        capabilities->GetAttributes()->SetIdentityString("SN4410", 0);
        return 1;
    };
}

// The Service Request command: the dialog identifies the connected logger
// before it closes, refusing one that cannot give a dump; the dump then
// goes out under the logger's serial text.
class ServiceRequestCommand : public LoggerDumpTest
{
protected:
    ServiceRequestCommand()
    {
        UseBluetoothLogger(doc, host, manager, [this] { return connectedType; });
        doc.m_loggerNotReadyPrompt = [](bool, CCommsManager*) { return IDCANCEL; };
    }
    // The manager belongs to this class and the document to the base, so the manager is destroyed
    // first; without this reset the document would keep a pointer to it.
    ~ServiceRequestCommand() override { doc.SetCommsManager(nullptr); }
    CFakeCommsHost host;
    // Holds the address of host, which is declared before it and so outlives it.
    CCommsManager manager{0, &host};
    int connectedType = 23;
};

// The scripted dialog calls the request's identify callback itself and copies serial and type into
// its answer. Types 23 and 10 run through to a mail; 21 and 7 end in one message box, with nothing
// read or sent.
TEST_F(ServiceRequestCommand, TheLoggerIsIdentifiedBeforeTheDumpIsSent)
{
    struct SCase {
        int type;
        bool accepted;
    };
    for (const SCase c : {SCase{23, true}, SCase{10, true}, SCase{21, false}, SCase{7, false}}) {
        SCOPED_TRACE(c.type);
        connectedType = c.type;
        // A dump left by the round for type 23 would raise the replace question in the round for
        // type 10, where no box is expected.
        std::remove(folder.Path("dump.kdmp").c_str());
        mails.clear();
        written.clear();
        std::vector<std::string> boxes;
        kalvix::ui::CScopedMessageBoxHandler box([&](const kalvix::ui::SMessageBoxRequest& request) {
            boxes.push_back(request.text);
            return IDOK;
        });
        // Puts in both runners; the diagnostics one is replaced just below, so only the dump
        // reader stays from this call.
        Script(2);
        int identified = -1;
        CString serial;
        int type = 0;
        // Captures this round's locals by reference. The next round's Script replaces the runner
        // before another command is sent.
        diagnostics.emplace([&](SLoggerDiagnosticsRequest& request) {
            EXPECT_TRUE(request.serviceRequest);
            // The 27 comes with the command: it is neither the connected type nor the last type,
            // which is set to 25 before the command.
            EXPECT_EQ(request.loggerType, 27);
            EXPECT_TRUE(request.reference.IsEmpty());
            if (!request.identify)
                return IDCANCEL;
            // The dialog closes only on an accepted logger.
            identified = request.identify(&serial, &type, nullptr) ? 1 : 0;
            if (identified == 0)
                return IDCANCEL;
            request.folder = CString(folder.Folder().c_str()) + "/";
            request.fileName = "dump.kdmp";
            request.sendChoice = 2;
            request.reference = serial;
            request.loggerType = type;
            return IDOK;
        });
        // 25 is none of the tested types, so the check further down passes only if identifying
        // stores the new one, for example 25 becoming 21 although 21 is refused.
        options.SetLastLoggerType(25);
        doc.OnCmdMsg(ID_SERVICE_REQUEST, nullptr);
        EXPECT_EQ(identified, c.accepted ? 1 : 0);
        // The type is handed back for a refused logger as well, not just for an accepted one.
        EXPECT_EQ(type, c.type);
        // Every logger read counts as the last one seen, a refused one too.
        EXPECT_EQ(options.GetLastLoggerType(), c.type);
        EXPECT_EQ(boxes.size(), c.accepted ? 0u : 1u);
        if (c.accepted) {
            ASSERT_EQ(mails.size(), 1u);
            // The serial text travels from the logger's attributes through identify into the
            // request's reference, and from there into the subject.
            EXPECT_NE(mails[0][1].find("#SN4410"), std::string::npos) << mails[0][1];
        } else {
            EXPECT_TRUE(mails.empty());
            EXPECT_TRUE(written.empty());
        }
        EXPECT_FALSE(doc.IsBusy());
    }
}

// After a dump the document lets the logger go: the one its comms manager
// holds open on the simulator's port is closed, also when the user cancels
// the diagnostics dialog.
TEST(LoggerDumpOnPty, TheDumpLetsTheConnectedLoggerGo)
{
    constexpr int kPort = 62;
    SimulatorProcess simulator({});
    // Without a path the document would have no port to open, so the test stops here.
    ASSERT_FALSE(simulator.SlavePath().empty());
    CDocumentOnPty onPty(kPort, simulator.SlavePath());
    CCommsManager& manager = *onPty.manager;
    CKalvixDoc& doc = onPty.doc;
    // The logger is created before its port is configured; the assertions below confirm that it is
    // present and connected, without which a closed connection at the end would prove nothing.
    manager.CreateLogger();
    manager.ConfigurePort();
    CLogger* logger = manager.GetLogger();
    ASSERT_NE(logger, nullptr);
    ASSERT_TRUE(logger->IsLoggerPresent());
    ASSERT_TRUE(logger->IsConnected());
    bool connectedWhileAsked = false;
    {
        CScopedCommandRunner<SLoggerDiagnosticsRequest> cancelled([&](SLoggerDiagnosticsRequest&) {
            // Sampled while the dialog is being asked, which shows that the connection is closed
            // after the dialog and not before it.
            connectedWhileAsked = logger->IsConnected() != 0;
            return IDCANCEL;
        });
        doc.SendLoggerDump("", 27, false, nullptr);
    }
    EXPECT_TRUE(connectedWhileAsked);
    // Only the connection ends: the manager keeps the same logger object, so the pointer can still
    // be used in the next check.
    EXPECT_EQ(manager.GetLogger(), logger);
    EXPECT_FALSE(logger->IsConnected());
}

// Identifying the logger on its port for the diagnostics: a type 18 also
// tells its changing state (its battery here); every type is let go after.
TEST(LoggerDumpOnPty, IdentifyingAType18ReadsItsStateToo)
{
    constexpr int kPort = 63;
    // Type 16 is the counterpart: its battery value stays 0 because its state is not read, while
    // type 18 gives 85.
    for (const int loggerType : {18, 16}) {
        SCOPED_TRACE(loggerType);
        // Simulator, options and document are new in each round, so the battery value read for 18
        // cannot carry over to 16.
        SimulatorProcess simulator({"--persona", "vek21-16", "--logger-type", std::to_string(loggerType)});
        ASSERT_FALSE(simulator.SlavePath().empty());
        // Declared before the document that is given its address, so it is destroyed after it.
        CGlobalOptions options{kProductOven};
        CDocumentOnPty onPty(kPort, simulator.SlavePath());
        CKalvixDoc& doc = onPty.doc;
        doc.SetOptions(&options);
        CString serial;
        int type = 0;
        EXPECT_EQ(doc.IdentifyLoggerForDiagnostics(true, &serial, &type, nullptr), 1);
        EXPECT_EQ(type, loggerType);
        EXPECT_FALSE(serial.IsEmpty());
        CLogger* logger = onPty.manager->GetLogger();
        ASSERT_NE(logger, nullptr);
        // The simulated logger's battery answer says 85 per cent.
        EXPECT_EQ(logger->GetVolatileState()->GetBatteryState(), loggerType == 18 ? 85 : 0);
        EXPECT_FALSE(logger->IsConnected());
        EXPECT_FALSE(doc.IsBusy());
    }
}

// The Service Request of the Help menu in its own dialog, as the program
// sets it up from the installation's file: each service address is offered
// once (choice 3 mails to region 1's department, so it is not a choice of
// its own), and a logger that does not answer is met with the question
// whether to try again, not the download's prompt.
class ServiceRequestDialog : public CommandWindowsFixture
{
protected:
    ServiceRequestDialog()
    {
        options.SetVekfileDir(CString(folder.Folder().c_str()));
        options.SetRememberLastDirectory(0);
        options.SetUse64BitEmailProgram(0);
        // answeringType starts at 0, so no logger answers until a test sets a type.
        UseBluetoothLogger(doc, host, manager, [this] { return answeringType; });
        doc.SetProgramStarter([this](const std::string&, const std::vector<std::string>& arguments) {
            mails.push_back(arguments);
            return true;
        });
    }
    ~ServiceRequestDialog() override { doc.SetCommsManager(nullptr); }
    // Writes the installation file anew and reads it back through the profile. The address hook
    // keeps its own copy of that profile, so a later call replaces all addresses of an earlier
    // one.
    void UseInstallation(const std::string& keys)
    {
        const std::string path = folder.Path("Installation.ini");
        std::ofstream(path) << "[INSTALLATION]\nProductFamily=" << kProductOven << "\n" << keys;
        const SInstallationProfile profile = SInstallationProfile::Read(path);
        doc.m_serviceAddress = [profile](int choice) { return CString(profile.ServiceAddressOf(choice).c_str()); };
    }
    CFakeCommsHost host;
    CCommsManager manager{0, &host};
    std::vector<std::vector<std::string>> mails;
    int answeringType = 0;
};

// A logger that answers: a dump file of the chosen name already there is
// replaced after one question (the dialog's), and the new dump goes to the
// address of the chosen region.
TEST_F(ServiceRequestDialog, AnExistingDumpIsAskedAboutOnceAndTheNewOneIsMailed)
{
    UseInstallation("ServiceAddressRegion1=service@vantrel.example\n"
                    "ServiceAddressRegion4=service.asia@vantrel.example\n");
    options.SetSendLoggerDumpAsZipFile(0);
    answeringType = 23;
    std::ofstream(folder.Path("dump.dmp")) << "old dump";
    // The path takes the place of %1, so the expected question names the very file that would be
    // replaced.
    const CScopedStringTable texts({{1918, "replace %1?"}});
    CScopedCommandRunner<SLoggerDumpRequest> reader([](SLoggerDumpRequest& request) {
        if (!request.path.IsEmpty())
            std::ofstream(request.path.GetString()) << "new dump";
        return IDOK;
    });
    // Stands in for the dialog's modal loop: it works the real controls and returns the dialog's
    // end code. Another kind of dialog would be cancelled.
    kalvix::ui::CScopedModalLoopHandler loop([](QDialog& dialog) {
        auto* diagnostics = dynamic_cast<CAdvancedLoggerDiagnosticsDlg*>(&dialog);
        if (diagnostics == nullptr)
            return IDCANCEL;
        // Typed without an extension; the checks expect the dump under dump.dmp.
        diagnostics->GetNameEdit()->setText("dump");
        // The button for choice 4: the choices from 1 on have the id 1687 plus the choice, so 1687
        // + 4 = 1691.
        qobject_cast<QRadioButton*>(diagnostics->GetDlgItem(1691))->click();
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        return diagnostics->GetEndCode();
    });
    std::vector<std::string> asked;
    kalvix::ui::CScopedMessageBoxHandler box([&](const kalvix::ui::SMessageBoxRequest& request) {
        asked.emplace_back(request.text);
        return IDYES;
    });
    Run(ID_SERVICE_REQUEST);
    // Comparing the whole list also proves that the document does not ask a second time once the
    // dialog has its answer.
    EXPECT_EQ(asked, std::vector<std::string>{"replace " + folder.Path("dump.dmp") + "?"});
    std::ifstream in(folder.Path("dump.dmp"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "new dump");
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].back(), "service.asia@vantrel.example");
    EXPECT_NE(mails[0][1].find("#SN4410"), std::string::npos) << mails[0][1];
}

// For each set of addresses the handler lists the visible choices, then presses OK with no logger
// answering. That leads to the retry question twice, answered yes and then no, after which the
// dialog must still be open and nothing mailed.
TEST_F(ServiceRequestDialog, OffersEachAddressOnceAndAsksToTryAgain)
{
    struct SCase {
        const char* keys;
        std::vector<int> offered;
    };
    const SCase cases[] = {
        // As shipped: regions 1, 2 and 4.
        {"ServiceAddressRegion1=service@vantrel.example\nServiceAddressRegion2=service.americas@vantrel.example\n"
         "ServiceAddressRegion4=service.asia@vantrel.example\n",
         {0, 1, 2, 4, 5}},
        // No address for region 4; region 2 the same department as region 1.
        {"ServiceAddressRegion1=service@vantrel.example\nServiceAddressRegion2=service@vantrel.example\n", {0, 1, 5}},
        // No service department at all: store it, or mail it yourself.
        {"", {0, 5}},
    };
    const CScopedStringTable texts({{41603, "store"}, {41604, "send to %1"}, {41605, "send to %1"},
                                    {41606, "send to %1"}, {41607, "send to %1"}, {41608, "mail"},
                                    {1779, "not read: try again?"}});
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.keys);
        UseInstallation(c.keys);
        std::vector<std::string> shown;
        std::vector<int> offered;
        std::vector<std::string> labels;
        int endCode = -1;
        kalvix::ui::CScopedModalLoopHandler loop([&](QDialog& dialog) {
            // Noted before the type check, so an unexpected window appears in the list even though
            // it is cancelled.
            shown.emplace_back(dialog.metaObject()->className());
            auto* diagnostics = dynamic_cast<CAdvancedLoggerDiagnosticsDlg*>(&dialog);
            if (diagnostics == nullptr)
                return IDCANCEL;
            for (int choice = 0; choice < 6; ++choice) {
                // Choice 0 has an id of its own, 5569; choices 1 to 5 map to 1688 to 1692.
                auto* radio = qobject_cast<QRadioButton*>(diagnostics->GetDlgItem(choice == 0 ? 5569 : 1687 + choice));
                // isHidden reports the button's own hidden state, so the result does not depend on
                // the dialog being on screen.
                if (radio != nullptr && !radio->isHidden()) {
                    offered.push_back(choice);
                    labels.push_back(radio->text().toStdString());
                }
            }
            QPushButton* ok = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
            ok->click();
            // Read right after the click, because the cancel returned below is the handler's own
            // way out and not the dialog's answer.
            endCode = diagnostics->GetEndCode();
            return IDCANCEL;
        });
        std::vector<std::pair<std::string, UINT>> asked;
        kalvix::ui::CScopedMessageBoxHandler box([&](const kalvix::ui::SMessageBoxRequest& request) {
            // The mask keeps the bits that tell the button set and drops those for icon and
            // default button. The entry is added before the size is tested, so the first question
            // sees size 1 and gets yes, the second gets no.
            asked.emplace_back(request.text, request.type & 0xF);
            // Once more, then give up.
            return asked.size() == 1 ? IDYES : IDNO;
        });
        Run(ID_SERVICE_REQUEST);
        EXPECT_EQ(shown, std::vector<std::string>{"CAdvancedLoggerDiagnosticsDlg"}) << "no other window";
        EXPECT_EQ(offered, c.offered);
        // More than two choices means that a region stands between 0 and 5. In these cases
        // offered[1] is choice 1, so labels[1] is region 1's text.
        if (c.offered.size() > 2) {
            EXPECT_EQ(labels[1], "send to service@vantrel.example");
        }
        const std::pair<std::string, UINT> question{"not read: try again?", MB_YESNOCANCEL};
        EXPECT_EQ(asked, (std::vector<std::pair<std::string, UINT>>{question, question}));
        EXPECT_EQ(endCode, 0) << "the dialog stays open without a logger";
        EXPECT_TRUE(mails.empty());
        EXPECT_FALSE(doc.IsBusy());
    }
}

TEST(ServiceAddresses, RegionChoices)
{
    SInstallationProfile profile;
    profile.serviceAddresses[0] = "a";
    profile.serviceAddresses[1] = "b";
    profile.serviceAddresses[2] = "c";
    // Three stored addresses serve four sending choices: 1 and 3 share the first, 2 takes the
    // second and 4 the third. Choices 0 and 5 have no service address and give an empty text.
    const std::pair<int, const char*> cases[] = {{1, "a"}, {3, "a"}, {2, "b"}, {4, "c"}, {0, ""}, {5, ""}};
    for (const auto& [choice, address] : cases)
        EXPECT_EQ(profile.ServiceAddressOf(choice), address) << choice;
}

} // namespace kalvix_doc_logger_dump_test

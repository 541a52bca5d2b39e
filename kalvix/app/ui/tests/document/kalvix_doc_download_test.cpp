// The document's handlers of the logger's events: registered once, let go
// with the document, and filling the current run outside a live session.
#include "kalvix/app/command_requests.h"
#include "kalvix/app/command_runners.h"
#include "kalvix/app/customizeable_features.h"
#include "kalvix/app/ui/kalvix_doc.h"
#include "kalvix/app/ui/tests/app_ui_fixture.h"
#include "kalvix/app/ui/tests/doc_units_services.h"
#include "kalvix/foundation/view_hints.h"
#include "kalvix/comms/protocol/protocol.h"
#include "kalvix/comms/protocol/protocol_supervisor.h"
#include "kalvix/comms/layer/comms_layer.h"
#include "kalvix/app/ui/tests/live_packet_fixture.h"
#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/tests/support/raise_comms_event.h"
#include "kalvix/comms/tests/support/fake_comms_host.h"
#include "kalvix/comms/ui/bluetooth_list_grid.h"
#include "kalvix/comms/ui/comms_wait_dlg.h"
#include "kalvix/comms/ui/ready_to_reset_or_download_dlg.h"
#include "kalvix/comms/ui/select_bluetooth_device_dlg.h"
#include "kalvix/logger/logger_attributes.h"
#include "kalvix/logger/logger_capabilities.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/logger/trigger_profile.h"
#include "kalvix/options/bluetooth_loggers.h"
#include "platform/ui/modal_loop.h"
#include "kalvix/app/installation_profile.h"
#include "kalvix/logger/logger_attributes.h"
#include "kalvix/logger/logger_information.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/model/run/records/audit_trail.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/lite_options.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/options/program_options.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/probe_map_entry.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/options/global_debug_options.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

namespace kalvix_doc_download_test {
namespace {

using namespace app_ui_fixture;

// A document on a fake frame with one family's options and features; its
// runs are closed and its frame and features let go at the end.
struct SFinishingDocument
{
    SFinishingDocument(CGlobalOptions& options, CCustomizeableFeatures& features, int family)
    {
        doc.SetFrame(&frame);
        doc.SetOptions(&options);
        doc.SetCustomizeableFeatures(&features);
        doc.SetProductFamily(family);
    }
    ~SFinishingDocument()
    {
        doc.CloseAllEntries();
        doc.SetCustomizeableFeatures(nullptr);
        doc.SetFrame(nullptr);
    }
    FakeFrame frame;
    CKalvixDoc doc;
};

class DocumentEvents : public ::testing::Test
{
protected:
    DocumentEvents()
    {
        kalvix::ui::test::App();
        doc.SetFrame(&frame);
    }
    ~DocumentEvents() override { doc.SetFrame(nullptr); }
    int Raise(int mask, int count, void* first = nullptr, void* second = nullptr, long value = 0)
    {
        return kalvix::testing::RaiseCommsEvent(manager, mask, count, first, second, value);
    }
    int Registered() const
    {
        int taken = 0;
        for (int i = 0; i < manager.GetHandlerSlotCount(); ++i)
            taken += (manager.GetHandlerMask(i) & kCommsSlotFree) == 0 ? 1 : 0;
        return taken;
    }

    CFakeCommsHost host;
    CCommsManager manager{0, &host};
    FakeFrame frame;
    CKalvixDoc doc;
};

TEST_F(DocumentEvents, RegisteredOnceAndLetGo)
{
    doc.RegisterCommsEventHandlers(&manager);
    EXPECT_EQ(Registered(), CKalvixDoc::kCommsHandlerCount);
    EXPECT_EQ(doc.GetCommsManager(), &manager);
    doc.RegisterCommsEventHandlers(&manager);
    EXPECT_EQ(Registered(), CKalvixDoc::kCommsHandlerCount) << "a second call adds nothing";
    doc.UnregisterCommsEventHandlers();
    EXPECT_EQ(Registered(), 0);
    for (int i = 0; i < CKalvixDoc::kCommsHandlerCount; ++i)
        EXPECT_EQ(doc.GetCommsHandlerId(i), -1) << i;
    // Registered again after a dialog with handlers of its own.
    doc.RegisterCommsEventHandlers(&manager);
    EXPECT_EQ(Registered(), CKalvixDoc::kCommsHandlerCount);
}

TEST_F(DocumentEvents, TheCurrentRunTakesWhatTheLoggerReports)
{
    doc.RegisterCommsEventHandlers(&manager);
    // Without a run nothing is filled.
    EXPECT_EQ(Raise(kCommsEventFirstStatusWord, 4, nullptr, nullptr, 3), 0);
    CVekfile* run = doc.AddVekfile(nullptr);
    ASSERT_NE(run, nullptr);
    Raise(kCommsEventFirstStatusWord, 4, nullptr, nullptr, 0x11);
    Raise(kCommsEventSecondStatusWord, 4, nullptr, nullptr, 0x22);
    EXPECT_EQ(run->GetStatusWord(), 0x11);
    EXPECT_EQ(run->GetStatusWord2(), 0x22);
    CLoggerAttributes attributes;
    attributes.SetLoggerType(23);
    attributes.SetIdentityString("Logger #B77", 0);
    Raise(kCommsEventAttributesAndTrigger, 5, nullptr, &attributes);
    EXPECT_EQ(run->GetLoggerType(), 23);
    EXPECT_EQ(run->GetLoggerName(), CString("Logger #B77")) << "the wording is not doubled";
    EXPECT_GT(static_cast<double>(run->GetDownloadDateTime()), 0.0);
    // A data record without its packet, or with another count, is refused.
    EXPECT_EQ(Raise(kCommsEventDataRecord, 5), -1);
    EXPECT_EQ(Raise(kCommsEventDataRecord, 4), -1);
    EXPECT_EQ(Raise(kCommsEventResetParameters, 3), 1);
    EXPECT_NE(run->GetResetParameters(), nullptr);
}

// A run the logger is reset for is the signed-in user's, and of the
// installation's site and company unless the family keeps no site.
TEST_F(DocumentEvents, ANewRunIsStampedWithUserSiteAndCompany)
{
    doc.RegisterCommsEventHandlers(&manager);
    const struct { int family; bool stamped; } cases[] = {
        {kFamilyOven, true}, {kFamilyReflow, true},
        {kFamilyAmbrel, false}, {kFamilyLite, false},
        {kFamilyReflowLite, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.family);
        CGlobalOptions options(c.family);
        options.SetDefaultSite("Line 4");
        options.SetDefaultCompanyName("Ovenworks");
        CScopedProgramOptions scoped(&options);
        CVekfile* run = doc.AddVekfile(nullptr);
        ASSERT_NE(run, nullptr);
        run->SetOperatorName("");
        EXPECT_EQ(Raise(kCommsEventResetParameters, 3), 1);
        EXPECT_EQ(run->m_strSite, CString(c.stamped ? "Line 4" : ""));
        EXPECT_EQ(run->m_strCompany, CString(c.stamped ? "Ovenworks" : ""));
        EXPECT_EQ(run->GetOperatorName(), CVekfile::GetUserName());
    }
}


// The wizards that talk to the logger through handlers of their own run with
// the document's handlers off the manager; they are back afterwards, also
// after a cancel.
TEST_F(DocumentEvents, WizardsWithHandlersOfTheirOwnRunWithoutTheDocuments)
{
    doc.RegisterCommsEventHandlers(&manager);
    std::vector<int> during;
    CScopedCommandRunner<SBoardSetupWizardRequest> board([&](SBoardSetupWizardRequest&) {
        during.push_back(Registered());
        return IDCANCEL;
    });
    CScopedCommandRunner<SCharacterisationWizardRequest> characterisation([&](SCharacterisationWizardRequest&) {
        during.push_back(Registered());
        return IDOK;
    });
    CScopedCommandRunner<SSurveyWizardRequest> survey([&](SSurveyWizardRequest&) {
        during.push_back(Registered());
        return IDCANCEL;
    });
    for (UINT id : {ID_BOARD_SETUP_WIZARD, ID_NEW_BOARD_WIZARD, ID_OVEN_CHARACTERISATION_WIZARD,
                    ID_NEW_CHARACTERISATION_WIZARD}) {
        doc.OnCmdMsg(id, nullptr);
        EXPECT_EQ(Registered(), CKalvixDoc::kCommsHandlerCount) << id;
    }
    doc.RunSurveyWizard(SSurveyWizardRequest::Operator);
    EXPECT_EQ(during, (std::vector<int>{0, 0, 0, 0, 0}));
    EXPECT_EQ(Registered(), CKalvixDoc::kCommsHandlerCount);
}

// A download of several loggers into one file: the events fill the member
// of the logger being read.
TEST_F(DocumentEvents, TheLoggerOfAMultiLoggerFileBeingReadTakesTheEvents)
{
    doc.RegisterCommsEventHandlers(&manager);
    CVekfile* run = doc.AddVekfile(nullptr);
    ASSERT_NE(run, nullptr);
    run->SetLoggerNumber(1);
    auto* member = new CVekfile;
    member->SetLoggerNumber(2);
    member->m_bMultiLogger = 1;
    run->AddOverlay(member);
    doc.SetDownloadLogger(2);
    Raise(kCommsEventFirstStatusWord, 4, nullptr, nullptr, 0x44);
    EXPECT_EQ(member->GetStatusWord(), 0x44);
    EXPECT_NE(run->GetStatusWord(), 0x44);
    doc.SetDownloadLogger(0);
    Raise(kCommsEventFirstStatusWord, 4, nullptr, nullptr, 0x55);
    EXPECT_EQ(run->GetStatusWord(), 0x55);
    doc.SetDownloadLogger(2);
    doc.CreateDownloadVekfile(0);
    EXPECT_EQ(doc.GetDownloadLogger(), 0) << "a new download run is filled itself";
}

// With "RealTimeUpdate" the run a transfer fills is redrawn once more than
// a thousand records came since the last time (more than four of a two-way
// logger that has named itself); without the option the views wait for the
// end.
TEST_F(DocumentEvents, TheRunBeingReadIsRedrawnNowAndThenWhenTheOptionsSaySo)
{
    CGlobalOptions options;
    doc.SetOptions(&options);
    doc.RegisterCommsEventHandlers(&manager);
    RecordingView view;
    doc.AddView(&view);
    const auto records = [this](int count) {
        for (int i = 0; i < count; ++i)
            DispatchLivePacket(manager, {20.0 + i % 7});
    };
    const struct
    {
        const char* name;
        int option;
        bool twoWay;
        bool named;
        long long intervalMs;
        int records;
        int redraws;
    } cases[] = {
        {"a thousand records and one", 1, false, false, 0, 1001, 0},
        {"a thousand records and two", 1, false, false, 0, 1002, 1},
        {"without the option", 0, false, false, 0, 3000, 0},
        {"a two-way logger before it named itself", 1, true, false, 0, 12, 0},
        {"a two-way logger", 1, true, true, 0, 12, 2},
        // 512 s of samples at 1 s: redrawn every 512 / 256 = 2 records.
        {"a two-way logger's run at an interval", 1, true, true, 1000, 12, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        options.SetRealTimeUpdate(c.option);
        if (c.twoWay)
            manager.GetLogger()->GetCommsLayer()->GetSupervisor()->CreateProtocol(kProtocolVek21, nullptr, 0, nullptr);
        // Each transfer fills a run of its own, counted from its first record.
        if (c.intervalMs > 0)
            ASSERT_NE(doc.AddVekfile(MakeSampleRun(1, 2, [](int, int) { return 20.0; }, false, c.intervalMs).get()),
                      nullptr);
        else
            ASSERT_NE(doc.AddVekfile(nullptr), nullptr);
        if (c.named) {
            CLoggerAttributes attributes;
            attributes.SetLoggerType(16);
            *attributes.GetClockReading() = CMilliseconds(512000);
            ASSERT_EQ(Raise(kCommsEventAttributesAndTrigger, 5, nullptr, &attributes), 0);
        }
        view.Clear();
        records(c.records);
        EXPECT_EQ(view.Count(kHintRedraw), c.redraws);
    }
    doc.CloseAllEntries();
    doc.RemoveView(&view);
    doc.SetOptions(nullptr);
}

// The logger's text names the run's logger; a MemvekXL's text names the
// channels on its board before its ")" (4 or 6), and the channels of its
// interface board, numbered from 9, follow straight on from them.
TEST_F(DocumentEvents, AMemvekXLsTextNumbersItsInterfaceBoardChannelsOnFromItsOwn)
{
    doc.RegisterCommsEventHandlers(&manager);
    const struct
    {
        const char* text;
        int type;
        std::vector<int> numbers;
    } cases[] = {
        {"MemvekXL (4)", 7, {1, 2, 3, 4, 5, 6, 7}},
        {"MemvekXL (6)", 7, {1, 2, 3, 4, 7, 8, 9}},
        {"MemvekXL (8)", 7, {1, 2, 3, 4, 9, 10, 11}},
        {")4", 7, {1, 2, 3, 4, 9, 10, 11}},
        {"Vek21 (4)", 16, {1, 2, 3, 4, 9, 10, 11}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CVekfile* run = doc.AddVekfile(nullptr);
        ASSERT_NE(run, nullptr);
        run->SetLoggerType(c.type);
        for (const int number : {1, 2, 3, 4, 9, 10, 11})
            run->AddProbeResult(new CProbeResult(number));
        manager.GetLogger()->ReportLoggerMessage(c.text);
        EXPECT_EQ(run->GetLoggerName(), CString(c.text));
        std::vector<int> numbers;
        for (int p = 0; p < run->GetProbeCount(); ++p)
            numbers.push_back(run->GetProbeResult(p)->GetProbeNumber());
        EXPECT_EQ(numbers, c.numbers);
    }
    doc.CloseAllEntries();
}

// A run whose logger tells its details takes what the program keeps of
// that logger: its calibration date and certificate text, and in a food
// installation its stored offsets as the run's logger correction.
TEST_F(DocumentEvents, ARunTakesWhatTheProgramKeepsOfItsLogger)
{
    for (const int family : {kProductOven, kProductFood}) {
        SCOPED_TRACE(family);
        CGlobalOptions options{family};
        CLoggerInformation record;
        record.SetLoggerName("B77");
        record.SetLoggerText("certificate 12");
        record.SetExpiryDate(46000.0);
        auto offsets = std::make_unique<CMeasurementCorrection>();
        CMeasurementCorrectionProbes set;
        set.AddProbe(1);
        offsets->AddCorrectionProbes(&set);
        record.SetCorrection(std::move(offsets));
        options.GetLoggerInformation().Add(record);
        doc.SetOptions(&options);
        doc.SetProductFamily(family);
        doc.RegisterCommsEventHandlers(&manager);
        CVekfile* run = doc.AddVekfile(nullptr);
        ASSERT_NE(run, nullptr);
        CLoggerAttributes attributes;
        attributes.SetLoggerType(23);
        attributes.SetIdentityString("B77", 0);
        Raise(kCommsEventAttributesAndTrigger, 5, nullptr, &attributes);
        EXPECT_EQ(run->GetCorrectionText(), CString("certificate 12"));
        EXPECT_DOUBLE_EQ(static_cast<double>(run->GetCorrectionDate()), 46000.0);
        EXPECT_EQ(run->GetLoggerMeasurementOffsets() != nullptr, family == kProductFood);
        doc.CloseAllEntries();
        doc.UnregisterCommsEventHandlers();
        doc.SetOptions(nullptr);
    }
}

// Over Bluetooth the download waits for the server to reach the logger
// with the chosen address; giving up there ends the command without the
// not-ready prompt.
TEST_F(DocumentEvents, ABluetoothDownloadWaitsForTheLogger)
{
    host.settings.enableBluetooth = 1;
    host.settings.connectionMethod = 1;
    host.settings.bluetoothAddress = "00:11:22:33:44:55";
    host.settings.alwaysOverrideWithUsb = 0;
    int prompts = 0;
    doc.m_loggerNotReadyPrompt = [&](bool, CCommsManager*) {
        ++prompts;
        return IDCANCEL;
    };
    doc.m_bluetoothLoggerChoice = [](CString& device, int& number) {
        device = "66:77:88:99:AA:BB";
        number = 7;
        return IDOK;
    };
    std::vector<CString> waitedFor;
    int answer = -1;
    doc.m_bluetoothWait = [&](CLogger* logger, CLoggerCapabilities* capabilities, const CString& address) {
        EXPECT_EQ(logger, manager.GetLogger());
        EXPECT_EQ(capabilities, logger->GetCapabilities());
        waitedFor.push_back(address);
        return answer;
    };
    EXPECT_EQ(doc.ReachLoggerForDownload(&manager, true), nullptr);
    EXPECT_EQ(waitedFor, (std::vector<CString>{CString("66:77:88:99:AA:BB")}));
    EXPECT_EQ(prompts, 0) << "the user gave up in the wait";

    answer = 1;
    // The call may make the manager a new logger: asked after it.
    CLogger* reached = doc.ReachLoggerForDownload(&manager, false);
    EXPECT_EQ(reached, manager.GetLogger());
    EXPECT_EQ(waitedFor.back(), CString("00:11:22:33:44:55"));

    // Reached but its capabilities unread: the not-ready prompt.
    answer = 0;
    EXPECT_EQ(doc.ReachLoggerForDownload(&manager, false), nullptr);
    EXPECT_EQ(prompts, 1);
}

// The document's own windows on the way to the logger: with several known
// Bluetooth loggers the chooser offers them, the wait for the one taken
// shows over the main window and reads its details; a logger on a cable
// that does not answer brings the not-ready prompt, whose Cancel ends it.
TEST_F(DocumentEvents, TheWayToTheLoggerShowsTheChooserTheWaitAndTheNotReadyPrompt)
{
    CGlobalOptions options;
    CFakeAppServices services;
    services.options = &options;
    options.SetEnableBluetooth(1);
    options.SetConnectionMethod(1);
    for (const auto& [serial, address] : {std::pair{1201, "00:11:22:33:44:55"}, std::pair{1202, "66:77:88:99:AA:BB"}}) {
        SBluetoothDevice device;
        device.m_serialNumber = serial;
        device.m_address = address;
        options.GetBluetoothDevices().push_back(device);
    }
    RegisterBluetoothLoggerChooser();
    struct SReset
    {
        ~SReset() { SetBluetoothLoggerChooser(nullptr); }
    } reset;

    struct SCase
    {
        const char* name;
        int bluetooth;
        int waitAnswer;  // what the wait dialog ends with
        bool reached;
        std::vector<std::string> shown;
    };
    const SCase cases[] = {
        {"the wait reads the chosen logger", 1, IDOK, true, {"chooser", "wait 66:77:88:99:AA:BB"}},
        {"the user gives up in the wait", 1, IDCANCEL, false, {"chooser", "wait 66:77:88:99:AA:BB"}},
        {"a cable logger that does not answer", 0, IDOK, false, {"not ready"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        host.settings.enableBluetooth = c.bluetooth;
        host.settings.connectionMethod = c.bluetooth;
        host.settings.bluetoothAddress = "00:11:22:33:44:55";
        host.settings.alwaysOverrideWithUsb = 0;
        std::vector<std::string> shown;
        kalvix::ui::CScopedModalLoopHandler loop([&](QDialog& dialog) {
            if (auto* chooser = dynamic_cast<CSelectBluetoothDeviceDlg*>(&dialog)) {
                shown.push_back("chooser");
                EXPECT_EQ(dialog.parentWidget(), frame.GetWindow());
                SelectBluetoothDeviceRow(chooser->GetGrid(), 2);  // the second logger
                chooser->OnOK();
                return chooser->GetEndCode();
            }
            if (auto* wait = dynamic_cast<CCommsWaitDlg*>(&dialog)) {
                CLogger* logger = manager.GetLogger();
                shown.push_back("wait " + std::string(logger->GetDeviceName().GetString()));
                EXPECT_EQ(wait->m_pCapabilities, logger->GetCapabilities());
                EXPECT_EQ(dialog.parentWidget(), frame.GetWindow());
                wait->m_nResult = 1;
                return c.waitAnswer;
            }
            if (dynamic_cast<CReadyToResetOrDownloadDlg*>(&dialog) != nullptr) {
                shown.push_back("not ready");
                return IDCANCEL;
            }
            shown.push_back("other");
            return IDCANCEL;
        });
        CLogger* reached = doc.ReachLoggerForDownload(&manager, true);
        EXPECT_EQ(reached != nullptr, c.reached);
        EXPECT_EQ(shown, c.shown);
    }
}

// A furnace installation records in the run's audit trail which of its
// loggers are due for calibration, by the date of the logger's own
// correction, else by the logger's record in the options; a survey run also
// records a logger without a calibration date. Other installations record
// nothing.
TEST(LoggerCalibrationDates, AuditEntriesForLoggersDueOrUndated)
{
    const double past = static_cast<double>(COleDateTime(2020, 1, 1, 0, 0, 0));
    const double future = static_cast<double>(COleDateTime(2090, 1, 1, 0, 0, 0));
    struct SCase
    {
        int family;
        int runType;
        double recordDate;       // -1: no record of the logger
        double correctionDate;   // 0: no correction of its own
        std::vector<int> codes;  // audit events recorded
    };
    const SCase cases[] = {
        {kProductFurnace, 0, past, 0, {7}},
        {kProductFurnace, 0, future, 0, {}},
        {kProductFurnace, 0, -1, 0, {}},
        {kProductFurnace, 1, -1, 0, {8}},
        {kProductFurnace, 1, 0, 0, {8}},
        {kProductFurnace, 1, future, 0, {}},
        // The correction's date comes before the record's.
        {kProductFurnace, 0, future, past, {7}},
        {kProductFurnace, 1, past, future, {}},
        {kProductOven, 1, past, 0, {}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "family " << c.family << " type " << c.runType << " record "
                                          << c.recordDate << " correction " << c.correctionDate);
        CGlobalOptions options{c.family};
        if (c.recordDate >= 0) {
            CLoggerInformation record;
            record.SetLoggerName("4321");
            record.SetExpiryDate(c.recordDate);
            options.GetLoggerInformation().Add(record);
        }
        CKalvixDoc doc;
        doc.SetOptions(&options);
        doc.SetProductFamily(c.family);
        CVekfile run;
        run.SetLoggerName("4321");
        run.SetRunType(c.runType);
        if (c.correctionDate != 0) {
            auto correction = std::make_unique<CMeasurementCorrection>();
            CMeasurementCorrectionProbes set;
            set.AddProbe(1);
            set.m_expiryDate = COleDateTime(c.correctionDate);
            correction->AddCorrectionProbes(&set);
            run.SetLoggerMeasurementCorrection(correction.release(), false);
        }
        const int before = run.GetAuditTrail() != nullptr ? run.GetAuditTrail()->GetCount() : 0;
        EXPECT_EQ(doc.CheckLoggerCalibrationDates(&run, false), static_cast<int>(c.codes.size()));
        std::vector<int> codes;
        if (const CAuditTrail* trail = run.GetAuditTrail())
            for (int i = before; i < trail->GetCount(); ++i)
                codes.push_back(trail->GetEntry(i)->GetEventCode());
        EXPECT_EQ(codes, c.codes);
        doc.SetOptions(nullptr);
    }
}

// A downloaded run is finished with the developer's wave-solder probe
// distance on a reflow installation (the RQ7300's for its pallet), none
// elsewhere; its probe labels go into a set-up product that has none.
TEST(DownloadedRunFinish, TheWaveSolderDistanceAndTheProbeLabelsGoWithTheRun)
{
    kalvix::ui::test::App();
    kalvix::ui::CScopedMessageBoxHandler boxes([](const kalvix::ui::SMessageBoxRequest&) { return IDNO; });
    CGlobalDebugOptions debug;
    debug.SetWaveSolderProbeDistance(300);
    debug.SetWaveSolderProbeDistanceRQ7300(450);
    SDocUnitsServices app;
    app.services.debugOptions = &debug;
    struct SCase
    {
        int family;
        int pallet;
        int distance;
    };
    for (const SCase& c : {SCase{kProductReflow, 0, 300}, SCase{kProductReflow, 1, 450}, SCase{kProductOven, 0, 240}}) {
        SCOPED_TRACE(::testing::Message() << "family " << c.family << " pallet " << c.pallet);
        CGlobalOptions options{c.family};
        options.SetWaveSolderWizardDefaultPalletType(c.pallet);
        CCustomizeableFeatures features{c.family};
        SFinishingDocument finishing(options, features, c.family);
        CKalvixDoc& doc = finishing.doc;
        FakeFrame& frame = finishing.frame;
        std::unique_ptr<CVekfile> made = MakeRun(2, 10);
        made->GetProbeResult(0)->SetLabel("Board top");
        made->GetProbeResult(1)->SetLabel("Board bottom");
        CVekfile* run = made.get();
        doc.AppendEntry("", made.release());
        frame.AddRunTab("x", "", TRUE, FALSE, -1);
        doc.SetCurrentEntry(0);
        doc.FinishDownloadedRun(run, 0, 0, CString(), 0, 0);
        EXPECT_EQ(run->m_nSpeedProbeDistance, c.distance);
        const CProduct* product = run->GetProduct();
        ASSERT_NE(product, nullptr);
        ASSERT_GE(product->GetProbeMapEntryCount(), 2);
        EXPECT_EQ(product->GetProbeMapEntry(0)->GetLabel(), CString("Board top"));
        EXPECT_EQ(product->GetProbeMapEntry(1)->GetLabel(), CString("Board bottom"));
    }
}

// A downloaded run given a set-up whose oven has zones inside is shown in
// its analysis zoom, and the graph view is told; through an oven without a
// zone inside it is not.
TEST(DownloadedRunFinish, ARunThroughTheOvenMarksTheGraphsAnalysisZoom)
{
    kalvix::ui::test::App();
    kalvix::ui::CScopedMessageBoxHandler boxes([](const kalvix::ui::SMessageBoxRequest&) { return IDNO; });
    ScratchFolder folder;
    CGlobalOptions options{kProductOven};
    CCustomizeableFeatures features{kProductOven};
    for (const bool zoneInside : {true, false}) {
        SCOPED_TRACE(zoneInside);
        SFinishingDocument finishing(options, features, kProductOven);
        CKalvixDoc& doc = finishing.doc;
        FakeFrame& frame = finishing.frame;
        doc.BuildAnalysisCatalogue();
        CProcessFile setUp;
        doc.FillDefaultProcessFile(&setUp, 2, false);
        if (zoneInside) {
            CZone inner;
            inner.SetInsideOven(1);
            setUp.GetOven()->InsertZone(1, inner);
        }
        const std::string path = folder.Path(zoneInside ? "through.pro" : "outside.pro");
        ASSERT_TRUE(SaveProcessFile(&setUp, CString(path.c_str())));
        std::unique_ptr<CVekfile> made = MakeRun(2, 10);
        CVekfile* run = made.get();
        doc.AppendEntry("", made.release());
        frame.AddRunTab("x", "", TRUE, FALSE, -1);
        doc.SetCurrentEntry(0);
        doc.FinishDownloadedRun(run, 0, 0, CString(path.c_str()), 0, 0);
        EXPECT_EQ(frame.zoomMarks, zoneInside ? 1 : 0);
    }
}

// A test installation lays the run of a clock-started type-10 logger from
// the moment its trigger was set; other loggers, a trigger without a valid
// time and ordinary installations keep the run where the logger put it.
TEST(DownloadedRunFinish, SpecialTestModeStartsAType10RunAtItsClockTrigger)
{
    kalvix::ui::test::App();
    kalvix::ui::CScopedMessageBoxHandler boxes([](const kalvix::ui::SMessageBoxRequest&) { return IDNO; });
    CGlobalOptions options{kProductOven};
    CCustomizeableFeatures features{kProductOven};
    const COleDateTime start(2026, 3, 4, 10, 0, 0);
    struct SCase
    {
        int mode;
        int loggerType;
        bool validTrigger;
        bool shifted;
    };
    for (const SCase& c : {SCase{1, 10, true, true}, SCase{0, 10, true, false}, SCase{1, 23, true, false},
                           SCase{1, 10, false, false}}) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " type " << c.loggerType << " valid "
                                          << c.validTrigger);
        CFakeCommsHost host;
        CCommsManager manager{0, &host};
        manager.CreateLogger();
        manager.GetLogger()->GetCapabilities()->GetAttributes()->SetLoggerType(c.loggerType);
        SFinishingDocument finishing(options, features, kProductOven);
        CKalvixDoc& doc = finishing.doc;
        FakeFrame& frame = finishing.frame;
        doc.SetCommsManager(&manager);
        doc.SetSpecialTestMode(c.mode);
        std::unique_ptr<CVekfile> made = MakeRun(2, 10);
        made->SetStartDateTime(start);
        auto* reset = new CResetParameters;
        CTriggerQuantity clock;
        clock.SetTriggerType(CTriggerQuantity::typeDateTime);
        COleDateTime when = start + COleDateTimeSpan(0, 0, 1, 30);
        if (!c.validTrigger)
            when.SetStatus(COleDateTime::invalid);
        clock.SetTriggerTime(when);
        CTriggerDefinitions definitions;
        definitions.AddTriggerQuantity(clock);
        reset->GetTriggerProfile()->RemoveAll();
        reset->GetTriggerProfile()->AddTriggerDefinitions(definitions);
        // The run owns them, as a downloaded run owns the logger's copy.
        made->SetResetParameters(reset);
        made->SetOwnsResetParameters(1);
        CVekfile* run = made.get();
        doc.AppendEntry("", made.release());
        frame.AddRunTab("x", "", TRUE, FALSE, -1);
        doc.SetCurrentEntry(0);
        const long long before = run->GetFirstStartTime().GetMilliseconds();
        doc.FinishDownloadedRun(run, 0, 0, CString(), 0, 0);
        EXPECT_EQ(run->GetFirstStartTime().GetMilliseconds(), c.shifted ? 90000 : before);
        doc.SetCommsManager(nullptr);
    }
}


// In the simplified reflow variant a downloaded run takes the probe names and
// limits the variant kept (a name it does not know leaves the probe's own
// label), and a recalculated run leaves its names and limits with the
// variant for the next run; elsewhere the runs keep their own.
TEST(DownloadedRunFinish, TheSimplifiedReflowVariantCarriesNamesAndLimitsFromRunToRun)
{
    kalvix::ui::test::App();
    kalvix::ui::CScopedMessageBoxHandler boxes([](const kalvix::ui::SMessageBoxRequest&) { return IDNO; });
    SDocUnitsServices app;
    for (const int family : {int(kProductReflowLite), int(kProductReflow)}) {
        SCOPED_TRACE(family);
        CGlobalOptions options{family};
        CCustomizeableFeatures features{family};
        auto* variant = dynamic_cast<CDuvozuZidiOptions*>(options.GetLiteOptions());
        ASSERT_EQ(variant != nullptr, family == kProductReflowLite);
        if (variant != nullptr) {
            variant->ClearProbeNames();
            for (const char* name : {"Lead", "", "Tail"})
                variant->AddProbeName(name);
            variant->SetLimitTemperature2(CDegreesC(183.0, kUnitCelsius));
        }
        SFinishingDocument finishing(options, features, family);
        CKalvixDoc& doc = finishing.doc;
        std::unique_ptr<CVekfile> made = MakeRun(3, 10);
        for (int i = 0; i < 3; ++i)
            made->GetProbeResult(i)->SetLabel(CString(("own " + std::to_string(i)).c_str()));
        CVekfile* run = made.get();
        doc.AppendEntry("", made.release());
        finishing.frame.AddRunTab("x", "", TRUE, FALSE, -1);
        doc.SetCurrentEntry(0);

        doc.FinishDownloadedRun(run, 0, 0, CString(), 0, 0);

        const bool lite = variant != nullptr;
        EXPECT_EQ(run->GetProbeResult(0)->GetLabel(), CString(lite ? "Lead" : "own 0"));
        EXPECT_EQ(run->GetProbeResult(1)->GetLabel(), CString("own 1"));
        EXPECT_EQ(run->GetProbeResult(2)->GetLabel(), CString(lite ? "Tail" : "own 2"));
        auto* recipe = dynamic_cast<CReflowRecipe*>(run->GetRecipe());
        ASSERT_NE(recipe, nullptr);
        if (!lite)
            continue;
        EXPECT_DOUBLE_EQ(recipe->GetLimitTemperature2().GetCelsius(), 183.0);
        const CProduct* product = run->GetProduct();
        ASSERT_NE(product, nullptr);
        ASSERT_GE(product->GetProbeMapEntryCount(), 1);
        EXPECT_EQ(product->GetProbeMapEntry(0)->GetLabel(), CString("Lead"));

        // The user renames a probe and changes a limit; the recalculation
        // leaves both with the variant.
        run->GetProbeResult(1)->SetLabel("Middle");
        recipe->SetLimitTemperature2(CDegreesC(190.0, kUnitCelsius));
        doc.RecalculateVekfile(run, {.calculateResults = true});
        ASSERT_EQ(variant->GetProbeNameCount(), 3);
        EXPECT_EQ(variant->GetProbeName(0), CString("Lead"));
        EXPECT_EQ(variant->GetProbeName(1), CString("Middle"));
        EXPECT_EQ(variant->GetProbeName(2), CString("Tail"));
        EXPECT_DOUBLE_EQ(variant->GetLimitTemperature2().GetCelsius(), 190.0);

        // The next downloaded run starts from them.
        std::unique_ptr<CVekfile> next = MakeRun(3, 10);
        CVekfile* second = next.get();
        doc.AppendEntry("", next.release());
        finishing.frame.AddRunTab("y", "", TRUE, FALSE, -1);
        doc.SetCurrentEntry(1);
        doc.FinishDownloadedRun(second, 0, 0, CString(), 0, 0);
        EXPECT_EQ(second->GetProbeResult(1)->GetLabel(), CString("Middle"));
        auto* secondRecipe = dynamic_cast<CReflowRecipe*>(second->GetRecipe());
        ASSERT_NE(secondRecipe, nullptr);
        EXPECT_DOUBLE_EQ(secondRecipe->GetLimitTemperature2().GetCelsius(), 190.0);
    }
}

// The run whose tab is shown is the document's current entry after every
// step of a download: the new run's entry made (its tab selected), a run
// that could not be set up dropped (the tab the user had stays current),
// the downloaded run named while another tab was clicked (the name is the
// path of the downloaded run's own entry, not of the run shown); File >
// Close then closes the run whose tab is shown, and each closing leaves the
// tab shown the current entry.
TEST(DownloadedRunEntry, TheTabShownIsTheCurrentEntryAfterEveryDownloadStep)
{
    kalvix::ui::test::App();
    int questions = 0;
    kalvix::ui::CScopedMessageBoxHandler boxes([&questions](const kalvix::ui::SMessageBoxRequest&) {
        ++questions;
        return IDNO;
    });
    ScratchFolder folder;
    CGlobalOptions options{kProductOven};
    options.SetIniFile(folder.Path("Vantrel.ini"));
    CCustomizeableFeatures features{kProductOven};
    SFinishingDocument finishing(options, features, kProductOven);
    CKalvixDoc& doc = finishing.doc;
    FakeFrame& frame = finishing.frame;
    doc.BuildAnalysisCatalogue();
    std::vector<CVekfile*> open;
    for (int i = 0; i < 3; ++i) {
        std::unique_ptr<CVekfile> made = MakeRun(2, 10);
        const std::string path = folder.Path("open" + std::to_string(i) + ".vek");
        made->SetFilename(path.c_str());
        open.push_back(made.get());
        doc.AppendEntry(path.c_str(), made.release());
        frame.AddRunTab("x", "", TRUE, FALSE, -1);
    }
    const auto shownIsCurrent = [&](const char* step) {
        EXPECT_EQ(frame.tabs.size(), static_cast<size_t>(doc.GetEntryCount())) << step;
        EXPECT_EQ(frame.selected, doc.GetCurrentIndex()) << step;
    };
    ASSERT_TRUE(doc.SetCurrentEntry(1));
    shownIsCurrent("a run clicked");

    // A run that cannot be set up (no features to set it up by): no entry,
    // no tab, the run clicked still current.
    doc.SetCustomizeableFeatures(nullptr);
    EXPECT_EQ(doc.CreateDownloadVekfile(0), nullptr);
    doc.SetCustomizeableFeatures(&features);
    EXPECT_EQ(doc.GetEntryCount(), 3);
    EXPECT_EQ(doc.GetVekfile(), open[1]);
    shownIsCurrent("a failed download run");

    // The downloaded run: its own tab, shown and current.
    CVekfile* run = doc.CreateDownloadVekfile(0);
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(doc.GetCurrentIndex(), 3);
    EXPECT_EQ(doc.GetVekfile(), run);
    shownIsCurrent("the downloaded run's entry");
    // Named by the rule while the user had clicked the first run's tab.
    CProcessFile setUp;
    doc.FillDefaultProcessFile(&setUp, 2, false);
    const std::string process = folder.Path("Line A.pro");
    ASSERT_TRUE(SaveProcessFile(&setUp, CString(process.c_str())));
    options.SetAutoGenerateFilename(1);
    options.SetVekfileDir(folder.Folder().c_str());
    std::unique_ptr<CVekfile> readings = MakeRun(2, 20);
    *run = *readings;
    run->SetStartDateTime(COleDateTime(2024, 3, 3, 14, 5, 0));
    ASSERT_TRUE(doc.SetCurrentEntry(0));
    doc.FinishDownloadedRun(run, 1, 0, CString(process.c_str()), 0, 0);
    const CString named = folder.Path("Line A 2024-03-03 14-05").c_str();
    EXPECT_EQ(run->GetFilename(), named);
    EXPECT_EQ(doc.GetEntry(3)->GetPath(), named) << "the downloaded run's entry has no path to save to";
    EXPECT_EQ(doc.GetEntry(0)->GetPath(), CString(folder.Path("open0.vek").c_str()))
        << "the run shown took the downloaded run's name";
    EXPECT_TRUE(doc.IsEntryModified(3));
    EXPECT_FALSE(doc.IsEntryModified(0));
    shownIsCurrent("the downloaded run named");

    // File > Close, tab by tab: the run shown goes, the others stay.
    questions = 0;
    ASSERT_TRUE(doc.SetCurrentEntry(1));
    doc.OnCmdMsg(ID_FILE_CLOSE, nullptr);
    ASSERT_EQ(doc.GetEntryCount(), 3);
    EXPECT_EQ(doc.GetEntryRun(0), open[0]);
    EXPECT_EQ(doc.GetEntryRun(1), open[2]);
    EXPECT_EQ(doc.GetEntryRun(2), run);
    EXPECT_EQ(questions, 0) << "an unchanged run was asked about";
    shownIsCurrent("a run closed");
    ASSERT_TRUE(doc.SetCurrentEntry(2));
    doc.OnCmdMsg(ID_FILE_CLOSE, nullptr);
    ASSERT_EQ(doc.GetEntryCount(), 2);
    EXPECT_EQ(questions, 1) << "the downloaded run went unasked";
    EXPECT_EQ(doc.GetEntryRun(1), open[2]);
    shownIsCurrent("the downloaded run closed");
}

} // namespace
} // namespace kalvix_doc_download_test

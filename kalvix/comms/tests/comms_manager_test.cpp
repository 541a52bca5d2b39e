/*
 * Checks the communications manager from its callers' side, with a fake host standing in for
 * options, ports, USB devices, timer and the user interface queue. Most tests make the manager's
 * logger report something, then look at what registered handlers received, at the filed failure
 * state or at the logger's cancel flag. Handlers, failure codes and the cancel flag persist
 * between calls, so the order of steps within a test matters. The session tests at the end replace
 * the bare logger with one connected to a simulated device and read runs and files through it.
 */
#include "kalvix/comms/layer/comms_interpreter.h"
#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/layer/comms_manager_link.h"
#include "kalvix/comms/layer/comms_monitors.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/tests/support/fake_comms_host.h"
#include "kalvix/comms/tests/support/logger_session.h"
#include "kalvix/comms/bluetooth/bluetooth_manager.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/member_ptr.h"
#include "kalvix/logger/logger_capabilities.h"
#include "kalvix/logger/logger_communication_capabilities.h"
#include "scripts/loggersim/vek21_service.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace comms_manager_test {
namespace {

// Keeps a copy of each event it is handed, while the pointers inside the copy still refer to the
// reporter's objects. Handler() captures this, so a recorder must stay at its address while events
// may still reach its callback.
struct Recorder {
    std::vector<SCommsManagerEvent> seen;
    CommsEventCallback Handler()
    {
        return [this](const SCommsManagerEvent& e) {
            seen.push_back(e);
            return 1;
        };
    }
};

class CommsManagerTest : public ::testing::Test
{
protected:
    // Declared before the manager because the manager is built with its address: members are
    // constructed in this order and destroyed in reverse, so the host outlives the manager.
    CFakeCommsHost host;
    CCommsManager manager{0, &host};
};

TEST_F(CommsManagerTest, AFreedSlotIsReusedAndOtherIdsStayValid)
{
    Recorder a, b, c;
    EXPECT_EQ(manager.RegisterEventHandler(kCommsEventDataRecord, a.Handler()), 0);
    EXPECT_EQ(manager.RegisterEventHandler(kCommsEventDataRecord, b.Handler()), 1);
    EXPECT_EQ(manager.RegisterEventHandler(kCommsEventDataRecord, c.Handler()), 2);
    // Removal returns 1 for a slot in use. It returns 0 for id 3, which has not been handed out
    // yet, and for the negative id below.
    EXPECT_EQ(manager.RemoveEventHandler(1), 1);
    EXPECT_EQ(manager.GetHandlerMask(1), kCommsSlotFree);
    EXPECT_EQ(manager.RemoveEventHandler(3), 0);
    EXPECT_EQ(manager.RemoveEventHandler(-1), 0);

    Recorder d;
    // The lowest free slot is taken first, so d gets the 1 that b gave up. With 0 to 2 occupied
    // again, e extends the table to 3.
    EXPECT_EQ(manager.RegisterEventHandler(kCommsEventStatusCode, d.Handler()), 1);
    Recorder e;
    EXPECT_EQ(manager.RegisterEventHandler(kCommsEventStatusCode, e.Handler()), 3);

    // A data record separates the handlers: a and c keep ids 0 and 2 and hear it, b is gone, and d
    // hears nothing because slot 1 now carries d's status code mask and not the one b had.
    manager.GetLogger()->ReportDataPacket(nullptr, 1);
    EXPECT_EQ(a.seen.size(), 1u);
    EXPECT_TRUE(b.seen.empty());
    EXPECT_EQ(c.seen.size(), 1u);
    EXPECT_TRUE(d.seen.empty());
}

TEST_F(CommsManagerTest, ASuspendedHandlerHearsNothingUntilEnabled)
{
    Recorder both, one;
    manager.RegisterEventHandler(kCommsEventStatusCode | kCommsEventDataRecord, both.Handler());
    manager.RegisterEventHandler(kCommsEventDataRecord, one.Handler());

    // The mask selects handlers, not event kinds. The first handler has the status code bit, so it
    // is suspended as a whole and misses data records too; the second lacks that bit and goes on
    // hearing them.
    manager.EnableEventHandlers(kCommsEventStatusCode, 0);
    EXPECT_TRUE(manager.GetHandlerMask(0) & kCommsSlotSuspended);
    EXPECT_FALSE(manager.GetHandlerMask(1) & kCommsSlotSuspended);
    manager.GetLogger()->ReportDataPacket(nullptr, 0);
    EXPECT_TRUE(both.seen.empty());
    EXPECT_EQ(one.seen.size(), 1u);

    // Enabling with the same mask lifts the suspension. The record reported meanwhile is not
    // delivered afterwards, so the count becomes 1 and not 2.
    manager.EnableEventHandlers(kCommsEventStatusCode, 1);
    manager.GetLogger()->ReportDataPacket(nullptr, 0);
    EXPECT_EQ(both.seen.size(), 1u);
}

TEST_F(CommsManagerTest, EventsReachHandlersWithTheirDataAndCount)
{
    Recorder r;
    // Asks for the low 21 bits but leaves out the bit that marks a slot as free, since a handler's
    // mask and its slot state share one word.
    manager.RegisterEventHandler(0x1FFFFF & ~kCommsSlotFree, r.Handler());
    CLogger* logger = manager.GetLogger();
    CDegreesC attributes, trigger, sample, probes;
    logger->ReportAttributesAndTrigger(&attributes, &trigger);
    logger->ReportProfiles(&sample, &probes);
    logger->ReportLoggerMessage("hello");
    CDegreesC temperature;
    // The same report gives different counts: 4 with one object, 5 with two, and no event when
    // both pointers are null.
    logger->ReportTemperatures(&temperature, nullptr);
    logger->ReportTemperatures(&temperature, &probes);
    logger->ReportTemperatures(nullptr, nullptr);  // nothing dispatched
    logger->ReportStatusCode(7, &sample);
    logger->ReportStatusLevel();

    // Eight reports were made and one dispatched nothing, which leaves seven. This is an ASSERT
    // because the lines below index up to seen[6].
    ASSERT_EQ(r.seen.size(), 7u);
    // The trigger profile comes before the attributes.
    EXPECT_EQ(r.seen[0].mask, kCommsEventAttributesAndTrigger);
    EXPECT_EQ(r.seen[0].count, 5);
    // The order is swapped on the way: attributes were passed first and trigger second, yet the
    // event carries the trigger in first.
    EXPECT_EQ(r.seen[0].first, &trigger);
    EXPECT_EQ(r.seen[0].second, &attributes);
    EXPECT_EQ(r.seen[1].first, &sample);
    EXPECT_EQ(r.seen[1].second, &probes);
    EXPECT_EQ(r.seen[2].mask, kCommsEventMessage);
    EXPECT_STREQ(static_cast<const char*>(r.seen[2].text), "hello");
    EXPECT_EQ(r.seen[3].count, 4);
    EXPECT_EQ(r.seen[4].count, 5);
    EXPECT_EQ(r.seen[5].mask, kCommsEventLoggerStatus);
    EXPECT_EQ(r.seen[5].value, 7);
    EXPECT_EQ(r.seen[5].first, &sample);
    // ReportStatusLevel takes no arguments and arrives as the memory event, with a count of 3, one
    // less than an event carrying a single object.
    EXPECT_EQ(r.seen[6].mask, kCommsEventMemoryFull);
    EXPECT_EQ(r.seen[6].count, 3);
    for (const SCommsManagerEvent& e : r.seen)
        EXPECT_EQ(e.manager, &manager);
}

// A member-function callback receives the count, the manager, the mask and
// the record.
struct SMemberTarget {
    int count = 0;
    int mask = 0;
    CCommsManager* manager = nullptr;
    long value = 0;
    // The arguments have to be fetched in the order and with the types they were passed: manager,
    // mask, then a pointer to the record. Swapping two reads or changing a type would be undefined
    // behaviour, with no help from the compiler.
    int OnEvent(int n, va_list args)
    {
        count = n;
        manager = va_arg(args, CCommsManager*);
        mask = va_arg(args, int);
        value = va_arg(args, const SCommsManagerEvent*)->value;
        return 1;
    }
};

TEST_F(CommsManagerTest, AMemberCallbackIsCalledWithCountManagerAndMask)
{
    SMemberTarget target;
    // Registers through the member pointer form instead of a function object, so the event is
    // unpacked into a variable argument list. The target is held by address and must outlive the
    // reports.
    manager.RegisterEventHandler(kCommsEventStatusCode,
                                 new CMemberPtr<SMemberTarget>(&target, &SMemberTarget::OnEvent));
    manager.GetLogger()->ReportCommsError(7);
    EXPECT_EQ(target.count, 4);
    EXPECT_EQ(target.manager, &manager);
    EXPECT_EQ(target.mask, kCommsEventStatusCode);
    EXPECT_EQ(target.value, 7);
}

TEST_F(CommsManagerTest, StatusCodesAreFiledByClass)
{
    struct SCase {
        std::vector<int> codes;
        int failure;
    };
    // Codes are filed in slots, and a later code replaces an earlier one in the same slot. Codes 0
    // and 2 share slot 4: after {0, 2} it holds 2 and there is no failure, while after {2, 0} it
    // holds 0 and there is one.
    const SCase cases[] = {
        {{4}, 0},             // not filed
        {{0, 2}, 0},          // slot 4 holds 2
        {{2, 0}, 1},          // slot 4 holds 0
        {{8}, 1},             // slot 1
        {{103}, 1},           // slot 2
        {{110}, 1},           // slot 3
        {{5}, 1},             // slot 5
        {{2}, 0},
    };
    for (const SCase& c : cases) {
        // A fresh logger for each row keeps the codes filed by the previous row from deciding this
        // one.
        manager.CreateLogger();
        for (const int code : c.codes)
            manager.GetLogger()->ReportCommsError(code);
        EXPECT_EQ(manager.HasCommsFailure(), c.failure) << c.codes.front();
    }
    // Code 4 leaves no trace: after it alone, slot 4 has nothing to give and GetCode4 returns 0.
    manager.CreateLogger();
    manager.GetLogger()->ReportCommsError(4);
    int code = -1;
    EXPECT_EQ(manager.GetInterpreter()->GetCode4(&code), 0);
}

TEST_F(CommsManagerTest, AfterAFailureOnlyCodes7And1000LeaveTheExchangeRunning)
{
    Recorder r;
    manager.RegisterEventHandler(kCommsEventStatusCode, r.Handler());
    CLogger* logger = manager.GetLogger();
    logger->ReportCommsError(8);
    EXPECT_EQ(logger->GetCancel(), 1);
    for (const int code : {7, 1000}) {
        // Code 8 has raised the cancel flag, so it is lowered before each code; otherwise a flag
        // left over from code 8 could not be told from one raised by 7 or 1000.
        logger->ClearCancel();
        logger->ReportCommsError(code);
        EXPECT_EQ(logger->GetCancel(), 0) << code;
    }
    logger->ReportCommsError(3);
    EXPECT_EQ(logger->GetCancel(), 1);
    // Codes 8, 7, 1000 and 3 make four events: handlers hear of a code whether or not it cancels
    // the exchange.
    EXPECT_EQ(r.seen.size(), 4u);
}

TEST_F(CommsManagerTest, ANewLoggerStartsWithoutTheEarlierFailure)
{
    // Files a failure on the first logger. The assertion after it makes sure there is something
    // for CreateLogger to drop; without it the later zero would prove nothing.
    manager.GetLogger()->ReportCommsError(8);
    ASSERT_EQ(manager.HasCommsFailure(), 1);
    manager.CreateLogger();
    EXPECT_EQ(manager.HasCommsFailure(), 0);
    // Code 2 alone is no failure: the old code 8 would have aborted it.
    manager.GetLogger()->ReportCommsError(2);
    EXPECT_EQ(manager.GetLogger()->GetCancel(), 0);
}

TEST_F(CommsManagerTest, CloseLoggerReportsItsReasonAndCancels)
{
    Recorder r;
    manager.RegisterEventHandler(kCommsEventLoggerStatus, r.Handler());
    // Started by hand so that there is a running timer for CloseLogger to stop.
    host.timer->Start(500);
    manager.CloseLogger(42);
    ASSERT_EQ(r.seen.size(), 1u);
    EXPECT_EQ(r.seen[0].value, 42);
    // The reason travels in the event's value, and no object comes with it.
    EXPECT_EQ(r.seen[0].first, nullptr);
    EXPECT_EQ(manager.GetLogger()->GetCancel(), 1);
    EXPECT_FALSE(host.timer->IsRunning());
}

TEST_F(CommsManagerTest, ChooseTransportFollowsTheOptionsAndTheUsbDevices)
{
    struct SCase {
        const char* name;
        int mode, prefer, override_, bluetooth, method;
        const char* address;
        bool usbLogger, usbOther;
        // The expected transport is 0 for USB, 1 for Bluetooth and 2 for serial. It must be both
        // returned and stored.
        int expected;
        // The Bluetooth address when that transport is chosen, otherwise empty. One manager serves
        // the whole table, so the last row, which follows a Bluetooth row, also shows that an
        // earlier device name is cleared.
        const char* device;
    };
    const SCase cases[] = {
        {"receiver: other USB device", 1, 0, 1, 1, 1, "AA", false, true, 0, ""},
        {"receiver: never Bluetooth", 1, 0, 0, 1, 1, "AA", false, false, 2, ""},
        {"other mode", 2, 0, 1, 1, 1, "AA", true, false, 2, ""},
        {"no override: Bluetooth", 0, 0, 0, 1, 1, "AA", true, false, 1, "AA"},
        {"no override: empty address", 0, 0, 0, 1, 1, "", true, false, 0, ""},
        {"no override: serial", 0, 0, 0, 0, 1, "AA", false, false, 2, ""},
        {"override: USB logger first", 0, 0, 1, 1, 1, "AA", true, false, 0, ""},
        {"override: serial before receiver", 0, 1, 1, 1, 1, "AA", false, true, 2, ""},
        {"override: Bluetooth", 0, 0, 1, 1, 1, "AA", false, true, 1, "AA"},
        {"override: method serial", 0, 0, 1, 1, 2, "AA", false, false, 2, ""},
    };
    // Each row sets every option and USB flag it depends on, so rows do not inherit from one
    // another. For instance, an empty address rules out Bluetooth although it is enabled, and the
    // plugged-in USB logger gives 0.
    for (const SCase& c : cases) {
        host.settings.alwaysOverrideWithUsb = c.override_;
        host.settings.enableBluetooth = c.bluetooth;
        host.settings.connectionMethod = c.method;
        host.settings.bluetoothAddress = c.address;
        host.usbLogger = c.usbLogger;
        host.usbOther = c.usbOther;
        EXPECT_EQ(manager.ChooseTransport(c.mode, c.prefer), c.expected) << c.name;
        EXPECT_EQ(manager.GetTransportType(), c.expected) << c.name;
        EXPECT_STREQ(static_cast<const char*>(manager.GetLogger()->GetDeviceName()), c.device) << c.name;
    }
    host.hasOptions = false;
    // The last row left 2 stored, the same number the next call returns. Setting 0 first makes it
    // visible that without options the answer is returned but not stored.
    manager.SetTransportType(0);
    EXPECT_EQ(manager.ChooseTransport(0, 0), 2);
    EXPECT_EQ(manager.GetTransportType(), 0);  // untouched
}

TEST_F(CommsManagerTest, IsPortPresentOpensThePortByName)
{
    host.ports = {"COM9", "\\\\.\\COM10"};
    for (const int port : {9, 10, 11}) {
        host.settings.port = port;
        EXPECT_EQ(manager.IsPortPresent(), port == 11 ? 0 : 1) << port;
    }
    // Port 11 is absent, but the attempt to open it still shows the name that was built.
    EXPECT_EQ(host.opened, "\\\\.\\COM11");
    host.hasOptions = false;
    EXPECT_EQ(manager.IsPortPresent(), 0);
}

// The wizard pages set up a radio module only for a logger whose link says
// it carries one (kind 2): the logger object's communication capabilities
// decide, and a kind without telemetry support counts as none.
TEST_F(CommsManagerTest, TheLinksLoggerReportsTheTelemetryModuleOfItsCapabilities)
{
    struct Case {
        int supported;
        int kind;
        int reported;
    };
    const Case cases[] = {{1, 2, 2}, {1, 1, 1}, {0, 2, 0}};
    for (const Case& c : cases) {
        // Labels the rows 12, 11 and 2, so a failure shows both inputs in one number.
        SCOPED_TRACE(c.kind + 10 * c.supported);
        // The capabilities are changed in place on the manager's logger, and the link must report
        // the new state without the logger being made again. In the last row kind 2 stays set, but
        // the missing support turns it into 0.
        CLoggerCommunicationCapabilities* link = manager.GetLogger()->GetCapabilities()->GetCommunicationCapabilities();
        link->SetTelemetrySupported(c.supported);
        link->SetTelemetryKind(c.kind);
        ILoggerLink* logger = manager.GetCommsLink()->GetLogger();
        ASSERT_NE(logger, nullptr);
        EXPECT_EQ(logger->GetTelemetryModuleKind(), c.reported);
    }
}

TEST(CommsManagerFunctions, UsbProductIdIsReadAfterTheVendorId)
{
    // The four digits after the pid marker are read as hexadecimal in either letter case: 000a
    // gives 10 and 00F3 gives 243. A path without the marker gives 0.
    EXPECT_EQ(UsbProductIdOfPath("\\\\?\\usb#vid_1234&pid_000a#5&1"), 0x000A);
    EXPECT_EQ(UsbProductIdOfPath("\\\\?\\USB#VID_1234&PID_00F3#5&1"), 0xF3);
    EXPECT_EQ(UsbProductIdOfPath("/dev/ttyUSB0"), 0);
    EXPECT_EQ(IsTelemetryType1Or3(1) + IsTelemetryType1Or3(3), 2);
    EXPECT_EQ(IsTelemetryType1Or3(2), 0);
}

TEST_F(CommsManagerTest, RawTelemetryFromAnotherThreadMeetsRegistrationsSafely)
{
    // The relay is switched on before the thread starts. From then on one thread reports packets
    // while this one adds and removes a handler 2000 times, so dispatch and registration overlap.
    manager.EnableRawTelemetry(1);
    std::atomic<int> heard{0};
    std::atomic<bool> stop{false};
    CDegreesC packet;
    std::thread telemetry([&] {
        while (!stop)
            manager.GetLogger()->ReportTelemetryPacket(&packet);
    });
    for (int i = 0; i < 2000; ++i) {
        const int id = manager.RegisterEventHandler(kCommsEventRawTelemetry, [&](const SCommsManagerEvent& e) {
            // Runs on the telemetry thread, hence the atomic counter. No minimum is expected of
            // it, because scheduling may let few packets or none meet a registered handler.
            heard += e.first == &packet ? 1 : 0;
            return 1;
        });
        manager.RemoveEventHandler(id);
    }
    // The thread uses locals of this test by reference, so it is stopped and joined before they go
    // away. Joining also fixes the counter, which makes the value saved in before reliable.
    stop = true;
    telemetry.join();
    manager.EnableRawTelemetry(0);
    const int before = heard;
    manager.RegisterEventHandler(kCommsEventRawTelemetry, [&](const SCommsManagerEvent&) {
        ++heard;
        return 1;
    });
    manager.GetLogger()->ReportTelemetryPacket(&packet);
    EXPECT_EQ(heard, before);  // the relay was removed
}

TEST_F(CommsManagerTest, TheDisconnectNoticeStartsNoTimerUnlessRecoveryApplies)
{
    ASSERT_NE(host.timer, nullptr);
    host.realTime = true;
    // Each call below lacks one condition for recovery: first the address is empty, then real time
    // is off, then the recovery option is 0, and last the connection is of the wrong kind.
    manager.OnBluetoothDisconnect("logger", "");
    host.realTime = false;
    manager.OnBluetoothDisconnect("logger", "00:11");
    host.realTime = true;
    host.settings.attemptBluetoothRecovery = 0;
    manager.OnBluetoothDisconnect("logger", "00:11");
    host.settings.attemptBluetoothRecovery = 1;
    // Not a telemetry connection over Bluetooth.
    manager.OnBluetoothDisconnect("logger", "00:11");
    EXPECT_EQ(host.timer->starts, 0);
    // The number of starts is checked before this line, because this start is the test's own. The
    // tick then has to end the timer instead of leaving it running.
    host.timer->Start(500);
    host.timer->Tick();
    EXPECT_FALSE(host.timer->IsRunning());
}

// The application's Bluetooth manager may be made before the
// communications manager or after it (the program's start-up connects to
// the Bluetooth server later): either way the notices reach it.
TEST(CommsManagerHook, TheDisconnectNoticeIsHandedToTheUserInterfaceThread)
{
    CFakeCommsHost host;
    host.settings.enableBluetooth = 1;
    CBluetoothManager bluetooth;
    for (const bool bluetoothFirst : {true, false}) {
        SCOPED_TRACE(bluetoothFirst);
        // In the second pass the manager is constructed while no Bluetooth manager is set, so it
        // has to be told to listen once there is one.
        CBluetoothManager::SetApplicationManager(bluetoothFirst ? &bluetooth : nullptr);
        CCommsManager manager(1, &host);
        if (!bluetoothFirst) {
            CBluetoothManager::SetApplicationManager(&bluetooth);
            manager.ListenToApplicationBluetooth();
        }
        // The notice comes from another thread, and the join makes sure it is queued before the
        // tasks are run here. One task in either pass means the notice is neither lost nor
        // doubled.
        std::thread notice([] { CBluetoothManager::ForwardDisconnect("logger", "00:11"); });
        notice.join();
        EXPECT_EQ(host.RunUiTasks(), 1);
    }
    // The manager is gone: a late notice is still queued, and does nothing.
    CBluetoothManager::ForwardDisconnect("logger", "00:11");
    EXPECT_EQ(host.RunUiTasks(), 0);
    // The application pointer is static and outlives this test, while the object it points to is a
    // local, so it is reset before leaving.
    CBluetoothManager::SetApplicationManager(nullptr);
}

// ---- against the simulated 21-series logger

class CommsManagerSession : public ::testing::Test
{
protected:
    // Installs the simulator setup before the first exchange, since the setup is kept in a static
    // that the session's transport uses. A failed ASSERT in a helper returns from the helper, not
    // from the calling test.
    void Connect(const std::function<void(loggersim::LoggerSimulator&)>& setup)
    {
        CSessionTransport::s_setup = setup;
        manager.GetLogger()->SetLookForVek21First(1);
        ASSERT_EQ(manager.GetLogger()->ReadAttributes(manager.GetLogger()->GetCapabilities(), CString()), 1);
    }
    CLoggerSession session{"vek21-16"};
    CFakeCommsHost host;
    CCommsManager manager{0, &host};
};

TEST_F(CommsManagerSession, StoredRunsStopAtTheFirstEmptySlot)
{
    Connect([](loggersim::LoggerSimulator& logger) {
        auto& slots = logger.Service().RunSlots();
        // Slot 1 answers but lacks the 0x4000 bit and has a zero start time, so it is passed over
        // without ending the search. Slot 3 has no entry and ends it, so slot 4 is not reached and
        // the result is runs 0 and 2.
        slots[0] = loggersim::Vek21Service::RunSlotAnswer(0, 0x4001, "240303140500", "000000000000");
        slots[1] = loggersim::Vek21Service::RunSlotAnswer(1, 0x0001, "000000000000", "000000000000");
        slots[2] = loggersim::Vek21Service::RunSlotAnswer(2, 0x4001, "240303150500", "000000000000");
        slots[4] = loggersim::Vek21Service::RunSlotAnswer(4, 0x4001, "240303160500", "000000000000");
    });
    std::vector<unsigned> runs;
    EXPECT_EQ(manager.GetStoredRuns(23, &runs), 2);
    EXPECT_EQ(runs, (std::vector<unsigned>{0, 2}));
    // With 16 as the first argument the same slots give 0 runs.
    EXPECT_EQ(manager.GetStoredRuns(16, nullptr), 0);
}

TEST_F(CommsManagerSession, StoredRunsNeverReadPastSlot9)
{
    Connect([](loggersim::LoggerSimulator& logger) {
        for (int slot = 0; slot < 12; ++slot)
            logger.Service().RunSlots()[slot] = loggersim::Vek21Service::RunSlotAnswer(slot, 0x4001, "240303140500", "000000000000");
    });
    // Twelve slots are filled, yet 0 to 9 are the ones counted. The null list is accepted, and the
    // count is still returned.
    EXPECT_EQ(manager.GetStoredRuns(26, nullptr), 10);
    auto* transport = static_cast<CSimulatedTransport*>(manager.GetLogger()->GetProtocol()->GetTransport(0));
    // Counts the commands the simulator received: ten results alone would not reveal an eleventh
    // read whose answer was dropped.
    int reads = 0;
    for (const std::string& command : CSessionTransport::Commands(transport->Logger()))
        reads += command == "RUNS R" ? 1 : 0;
    EXPECT_EQ(reads, 10);
}

TEST_F(CommsManagerSession, PassThroughsReachTheProtocolOnlyWhenOpen)
{
    std::vector<std::string> entries;
    // Nothing is connected yet, so the request is turned down with 0. After DisconnectLogger the
    // file read that worked before is turned down in the same way.
    EXPECT_EQ(manager.ReadLoggerDirectory("/", &entries), 0);
    Connect([](loggersim::LoggerSimulator& logger) {
        logger.Service().Directories().insert("/Run00");
        logger.Service().Files()["/Run00/EventMarks.txt"] = "12 mark\r\n";
    });
    std::vector<unsigned char> data;
    EXPECT_EQ(manager.ReadLoggerFile("/Run00/EventMarks.txt", &data), 1);
    // Compares the nine bytes of the stored line and says nothing about what may follow them.
    EXPECT_EQ(std::string(data.begin(), data.begin() + 9), "12 mark\r\n");
    manager.DisconnectLogger();
    EXPECT_EQ(manager.ReadLoggerFile("/Run00/EventMarks.txt", &data), 0);
}

TEST_F(CommsManagerSession, TheLinkForwardsTheLoggersEventsUnderTheLinksBits)
{
    ICommsLink* link = manager.GetCommsLink();
    std::vector<std::pair<int, long>> heard;
    const int id = link->RegisterPayloadHandler(
        [&](int code, const SCommsEventPayload& payload) {
            heard.emplace_back(code, payload.value);
            return 1;
        },
        kCommsMaskRunStart | kCommsMaskStatusFlags | kCommsMaskAlarm);
    manager.GetLogger()->ReportRunStart(3, nullptr, nullptr, nullptr);
    manager.GetLogger()->ReportLoggerStatusFlags(0x42);
    manager.GetLogger()->ReportLoggerAlarm(1);
    manager.GetLogger()->ReportDataPacket(nullptr, 0);
    // The three events the mask asks for arrive under the same code 4 and differ in their value:
    // 3, 0x42 and 1. The data packet is outside the mask and does not appear.
    EXPECT_EQ(heard, (std::vector<std::pair<int, long>>{{4, 3}, {4, 0x42}, {4, 1}}));
    link->UnregisterEventHandler(id);
    // The link's id is also the manager's slot number, so unregistering through the link frees the
    // slot in the manager.
    EXPECT_EQ(manager.GetHandlerMask(id), kCommsSlotFree);
    EXPECT_EQ(link->GetLoggerObject(), manager.GetLogger());
    // Making a logger through the link replaces the manager's own, so both must still name the
    // same object afterwards.
    link->CreateLogger();
    EXPECT_EQ(link->GetLoggerObject(), manager.GetLogger());
}

} // namespace
} // namespace comms_manager_test

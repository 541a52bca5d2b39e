// The protocol base and the 21-series protocol object: transports and their
// kinds, options, cancelling, the telemetry queue and the state a snapshot
// copies.
#include "kalvix/comms/layer/comms_layer.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/tests/support/simulated_transport.h"
#include "kalvix/comms/tests/support/vek21_session.h"
#include "kalvix/comms/usb/usb_devices.h"
#include "kalvix/comms/vek21/vek21_protocol.h"
#include "kalvix/testing/invalid_argument.h"
#include "platform/win/thread_priority.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <string>

namespace vek21_protocol_test {

// A plain function, because makers are registered as function pointers. The transport is made with
// new and belongs to whoever asked for it.
CLowLevelComms* MakeUsbTransport()
{
    return new CSimulatedTransport(kTransportUsb);
}

CLowLevelComms* MakeBluetoothTransport()
{
    return new CSimulatedTransport(kTransportBluetooth);
}

// Installs simulated USB and Bluetooth transports for one test.
class WithTransportMakers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetTransportMaker(kTransportUsb, &MakeUsbTransport);
        SetTransportMaker(kTransportBluetooth, &MakeBluetoothTransport);
    }
    // Makers, message pump and cancel flag are shared by the whole process. Left in place, they
    // would change the tests that run afterwards, so they are put back even when a test has
    // failed.
    void TearDown() override
    {
        SetTransportMaker(kTransportUsb, nullptr);
        SetTransportMaker(kTransportBluetooth, nullptr);
        SetCommsMessagePump(nullptr);
        CVek21Protocol::m_bStaticCancelOperation = 0;
    }
};

TEST_F(WithTransportMakers, CreateTransportTakesItsMakerOrFallsBackToSerial)
{
    // 2 is the serial type itself; 7 has no meaning and no maker, and ends up as serial too
    // instead of giving null.
    const struct {
        int type;
        int kind;
    } cases[] = {{0, kTransportUsb}, {1, kTransportBluetooth}, {2, kTransportSerial}, {7, kTransportSerial}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        std::unique_ptr<CLowLevelComms> transport(CreateTransport(c.type));
        ASSERT_NE(transport, nullptr);
        EXPECT_EQ(transport->GetTransportKind(), c.kind);
    }
    // A maker that is registered but returns null is treated like a missing one, so a caller still
    // gets a transport.
    SetTransportMaker(kTransportUsb, []() -> CLowLevelComms* { return nullptr; });
    std::unique_ptr<CLowLevelComms> fallback(CreateTransport(kTransportUsb));
    EXPECT_EQ(fallback->GetTransportKind(), kTransportSerial);
}

TEST_F(WithTransportMakers, SetTransportTypeReplacesOnlyAMismatchedTransport)
{
    const struct {
        const char* name;
        int start;
        int type;
        bool replaced;
        int kind;
    } cases[] = {
        {"serial replaces USB", kTransportUsb, 2, true, kTransportSerial},
        {"serial replaces Bluetooth", kTransportBluetooth, 2, true, kTransportSerial},
        {"serial keeps serial", kTransportSerial, 2, false, kTransportSerial},
        {"USB replaces serial", kTransportSerial, 0, true, kTransportUsb},
        {"USB keeps USB", kTransportUsb, 0, false, kTransportUsb},
        {"Bluetooth replaces USB", kTransportUsb, 1, true, kTransportBluetooth},
        {"an unknown type keeps what is there", kTransportUsb, 7, false, kTransportUsb},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CVek21Protocol protocol(nullptr, 1);
        // Handed over to the protocol by ReplaceTransport, so the test does not delete it.
        auto* first = new CSimulatedTransport(c.start);
        protocol.ReplaceTransport(first);
        first->Connect(1, 0, 0, nullptr, nullptr);
        protocol.SetTransportType(c.type);
        // The type is recorded even when it is unknown: after 7 the protocol reports 7, while the
        // USB transport stays in place.
        EXPECT_EQ(protocol.GetTransportType(), c.type);
        ASSERT_NE(protocol.GetTransport(0), nullptr);
        // A replaced transport may already be gone, so the old pointer is compared and not
        // followed; the kind is read from the transport now in the slot.
        EXPECT_EQ(protocol.GetTransport(0) != first, c.replaced);
        EXPECT_EQ(protocol.GetTransport(0)->GetTransportKind(), c.kind);
    }
}

TEST_F(WithTransportMakers, TransportsTakeTheLoggersThreadPriority)
{
    CLogger logger(0);
    // Set before the protocol exists, because the protocol passes the priority to its transport
    // while it is being built.
    logger.SetTransportThreadPriority(THREAD_PRIORITY_BELOW_NORMAL);
    CProtocolSupervisor* supervisor = logger.GetCommsLayer()->GetSupervisor();
    EXPECT_EQ(CProtocol::GetLoggerThreadPriority(supervisor), THREAD_PRIORITY_BELOW_NORMAL);
    // Without a supervisor there is no logger to ask, and the normal priority is used.
    EXPECT_EQ(CProtocol::GetLoggerThreadPriority(nullptr), THREAD_PRIORITY_NORMAL);

    CVek21Protocol protocol(supervisor, 1);
    EXPECT_EQ(protocol.GetTransport(0)->GetThreadPriority(), THREAD_PRIORITY_BELOW_NORMAL);
    // A transport made for another kind takes it too.
    protocol.SetTransportType(kTransportUsb);
    ASSERT_EQ(protocol.GetTransport(0)->GetTransportKind(), kTransportUsb);
    EXPECT_EQ(protocol.GetTransport(0)->GetThreadPriority(), THREAD_PRIORITY_BELOW_NORMAL);
}

// The protocol starts with one transport. Indexes outside the array read as null and are ignored
// on writing, and advancing past the last transport comes back to the first.
TEST(ProtocolBase, TransportArrayAndOptions)
{
    CVek21Protocol protocol(nullptr, 1);
    EXPECT_EQ(protocol.GetTransportCount(), 1);
    EXPECT_EQ(protocol.GetTransport(-1), nullptr);
    EXPECT_EQ(protocol.GetTransport(1), nullptr);
    CLowLevelComms* first = protocol.GetTransport(0);
    CSimulatedTransport other;
    // Index 1 lies outside the array, so the call has no effect. This matters here, as the object
    // lives on the stack and must not end up owned by the protocol.
    protocol.SetTransport(&other, 1);
    EXPECT_EQ(protocol.GetTransport(0), first);
    protocol.AdvanceTransport();
    EXPECT_EQ(protocol.GetCurrentTransport(), first);

    // Either of the two lowest bits turns tracing on; bit 4 alone does not.
    const struct {
        unsigned short bits;
        int on;
    } traces[] = {{4, 0}, {2, 1}, {1, 1}, {0, 0}};
    for (const auto& t : traces) {
        protocol.SetTraceOptions(t.bits);
        EXPECT_EQ(protocol.IsTraceOn(), t.on) << t.bits;
    }
    // The option setters return the value they replace. Setting 1 gives the initial 0, and setting
    // 0 then gives back the 1.
    EXPECT_EQ(protocol.SetChannelOption(1), 0);
    EXPECT_EQ(protocol.SetChannelOption(0), 1);
    EXPECT_EQ(protocol.SetRetryOption(3), 0);
    EXPECT_EQ(protocol.SetRetryOption(0), 3);
    EXPECT_EQ(protocol.GetRunOption(), 1);
    EXPECT_EQ(protocol.GetDownloadKind(), 5);
}

// Counts its messages; a message stays waiting until pumped.
struct QueuedPump : ICommsMessagePump {
    bool HasWaitingMessage() override { return waiting > 0; }
    // Returning true lets the pumping go on. The waiting count has to fall here, or a caller that
    // loops until nothing is waiting would not end.
    bool PumpWaitingMessage() override
    {
        --waiting;
        ++pumped;
        return true;
    }
    int waiting = 0;
    int pumped = 0;
};

// The cancel flag matters just when there is a message: with none waiting the answer is 1 even
// while cancelled. With one waiting the answer is 0 and the message is not taken.
TEST(ProtocolBase, PumpMessagesLeavesAMessageWaitingWhileCancelled)
{
    CVek21Protocol protocol(nullptr, 1);
    QueuedPump pump;
    SetCommsMessagePump(&pump);
    protocol.SetCancelFlag(1);
    EXPECT_EQ(protocol.PumpMessages(), 1);
    pump.waiting = 1;
    EXPECT_EQ(protocol.PumpMessages(), 0);
    EXPECT_EQ(pump.waiting, 1);
    protocol.SetCancelFlag(0);
    pump.waiting = 2;
    EXPECT_EQ(protocol.PumpMessages(), 1);
    // One call empties the queue, so both messages are gone.
    EXPECT_EQ(pump.pumped, 2);
    // The pump is a local object and this test has no fixture to clean up, so the process-wide
    // pointer is cleared before the pump goes out of scope.
    SetCommsMessagePump(nullptr);
}

// Receives the transport's data requests through the protocol.
struct DataSink {
    CProtocol* caller = nullptr;
    // The buffer is allocated with new[] and handed to the requester; the sink keeps no pointer to
    // it and does not free it.
    int Request(const SProtocolDataRequest& request)
    {
        caller = request.protocol;
        *request.data = new char[2]{'o', 'k'};
        *request.length = 2;
        return 1;
    }
};

TEST(ProtocolBase, AnEventSinkServesTheTransportsDataRequests)
{
    CVek21Protocol protocol(nullptr, 1);
    DataSink sink;
    // Captured by reference, so that the caller recorded during the request can be read from this
    // same object afterwards.
    protocol.SetEventSink([&sink](const SProtocolDataRequest& request) { return sink.Request(request); });
    CLowLevelComms* transport = protocol.GetTransport(0);
    // With a sink installed the transport asks for its data on demand and does not go through the
    // ring buffer.
    EXPECT_EQ(transport->UsesRingBuffer(), 0);
    char buffer[4];
    int count = 0;
    EXPECT_EQ(transport->GetPacket(buffer, &count, 0, nullptr, 0), 1);
    // The two bytes come without a terminator, so the string is built from the returned count.
    EXPECT_EQ(std::string(buffer, static_cast<size_t>(count)), "ok");
    EXPECT_EQ(sink.caller, &protocol);
}

TEST(Vek21Protocol, ANewObjectStartsFromTheRecordDefaults)
{
    // Raised on purpose beforehand: the flag is static, and the check further down shows that
    // creating an object resets it.
    CVek21Protocol::m_bDoubleNextTimeout = 1;
    CVek21Protocol protocol(nullptr, 1);
    EXPECT_EQ(protocol.GetProtocolType(), kProtocolVek21);
    EXPECT_EQ(protocol.GetSessionState(), 0);
    EXPECT_EQ(protocol.AreLoggerDetailsValid(), 0);
    EXPECT_EQ(protocol.AreEventHeadersValid(), 0);
    EXPECT_DOUBLE_EQ(protocol.GetProtocolVersion(), 1.21);
    EXPECT_EQ(CVek21Protocol::m_bDoubleNextTimeout.load(), 0);
    EXPECT_EQ(protocol.GetTelemetryStatusCount(), 1);

    const SVek21LoggerDetails& details = protocol.GetLoggerDetailsRecord();
    EXPECT_EQ(details.m_loggerType, 10u);
    EXPECT_EQ(details.m_serialNumber, 162534u);
    EXPECT_EQ(details.m_capabilities, 0x1FFD);
    // The mode fields are compared as two characters with an explicit length, so the test does not
    // rely on a terminator behind them.
    EXPECT_EQ(std::string(details.m_commsMode, 2), "NT");
    EXPECT_EQ(std::string(details.m_loggerMode, 2), "ME");

    for (int i = 0; i < CVek21Protocol::kEventHeaders; ++i) {
        const SVek21EventHeader& header = protocol.GetEventHeader(i);
        EXPECT_EQ(header.m_status, 0xFF);
        EXPECT_EQ(header.m_triggerFlags, 1);
        EXPECT_EQ(header.m_triggerLevel, 2000);
        EXPECT_EQ(header.m_terminationReason, 255u);
        EXPECT_EQ(header.m_dataReadings, 0u);
        EXPECT_TRUE(header.m_channelNumbers.empty());
    }
    // Years count from 1900 and months from 0, so this is midnight on 1 January 2010 in local
    // time. A tm_isdst of -1 lets mktime work out daylight saving, which keeps the expected value
    // right in any time zone.
    std::tm start{};
    start.tm_year = 110;
    start.tm_mday = 1;
    start.tm_isdst = -1;
    EXPECT_EQ(protocol.GetEventHeadersReadTime(), std::mktime(&start));
}

// The second constructor argument decides whether the static flag is cleared. The object made with
// 0 comes first, since one made with 1 would clear the flag and hide the difference.
TEST(Vek21Protocol, CreationClearsTheProcessCancelFlagOnlyWhenAsked)
{
    CVek21Protocol::m_bStaticCancelOperation = 1;
    CVek21Protocol snapshot(nullptr, 0);
    EXPECT_EQ(CVek21Protocol::m_bStaticCancelOperation.load(), 1);
    CVek21Protocol live(nullptr, 1);
    EXPECT_EQ(CVek21Protocol::m_bStaticCancelOperation.load(), 0);
}

// The object's own two flags are raised in both rounds. The process-wide flag, which other
// protocol objects see as well, stays down when the state is to be kept.
TEST(Vek21Protocol, CancellingRaisesTheFlagsTheOptionAllowsAndStopsTheTransport)
{
    for (const int keep : {0, 1}) {
        SCOPED_TRACE(keep);
        CVek21Protocol::m_bStaticCancelOperation = 0;
        CVek21Protocol protocol(nullptr, 1);
        auto* transport = new CSimulatedTransport;
        protocol.ReplaceTransport(transport);
        transport->Connect(1, 0, 0, nullptr, nullptr);
        // Leaves unread bytes in the transport, so that the zero count below shows that cancelling
        // discards them.
        transport->Deliver("unread");
        protocol.SetKeepStateOnStop(keep);
        protocol.CancelCommunication();
        EXPECT_EQ(protocol.GetOperationCancel(), 1);
        EXPECT_EQ(protocol.GetCancelFlag(), 1);
        EXPECT_EQ(CVek21Protocol::m_bStaticCancelOperation.load(), keep ? 0 : 1);
        EXPECT_EQ(transport->GetBytesAvailable(), 0);
        EXPECT_FALSE(transport->IsCommsEnabled());
        EXPECT_EQ(transport->GetStopFlag(), 1);
    }
    CVek21Protocol bare(nullptr, 1);
    // Takes the transport over before its slot is cleared, so it is deleted once, by this pointer.
    // Cancelling then has to manage without a transport and must still raise the flags.
    const std::unique_ptr<CLowLevelComms> taken(bare.GetTransport(0));
    bare.SetTransport(nullptr, 0);
    bare.CancelCommunication();
    EXPECT_EQ(bare.GetOperationCancel(), 1);
    EXPECT_EQ(CVek21Protocol::m_bStaticCancelOperation.load(), 1);
    // There is no fixture here to lower the flag again, and a raised one would reach the tests
    // that follow.
    CVek21Protocol::m_bStaticCancelOperation = 0;
}

// A USB transport that keeps the path it was connected to and refuses the
// paths a test names.
class CReceiverTransport : public CSimulatedTransport
{
public:
    // Static, because the protocol makes the transports through the maker and the test has no
    // object to configure beforehand. The list outlives each test, so whoever fills it has to
    // clear it.
    static inline std::vector<std::string> s_refused;
    CReceiverTransport() : CSimulatedTransport(kTransportUsb) {}
    int Connect(int port, int flag, int deviceKind, const char* deviceName, int* cancelFlag) override
    {
        // The name is kept before the refusal is decided, with null stored as an empty string. A
        // transport that refused would therefore still carry its path.
        m_deviceName = deviceName != nullptr ? deviceName : "";
        if (std::find(s_refused.begin(), s_refused.end(), m_deviceName) != s_refused.end())
            return 0;
        return CSimulatedTransport::Connect(port, flag, deviceKind, deviceName, cancelFlag);
    }
    static CLowLevelComms* Make() { return new CReceiverTransport; }
};

struct SReceiverPaths : IUsbDeviceEnumerator {
    std::vector<std::string> paths;
    std::vector<std::string> EnumerateDevicePaths() override { return paths; }
    bool GetDriverGeneration(const std::string&, int* generation) override
    {
        *generation = 3;
        return true;
    }
};

// Each device that connects keeps a transport, in the order of the paths, and those that refuse
// leave no gap. With no USB device at all, the ordinary connect is used with the given name.
TEST_F(WithTransportMakers, ReceiversGetOneTransportPerUsbDeviceInPathOrder)
{
    SetTransportMaker(kTransportUsb, &CReceiverTransport::Make);
    // The result follows the last device: with p2 refusing between p1 and p3 it is 1, with p2
    // refusing at the end it is 0 although p1 stays connected. When every device refuses, one
    // transport without a name remains.
    const struct {
        const char* what;
        std::vector<std::string> paths;
        std::vector<std::string> refused;
        int result;
        std::vector<std::string> connected;
    } cases[] = {
        {"three devices", {"p1", "p2", "p3"}, {}, 1, {"p1", "p2", "p3"}},
        {"the second refuses", {"p1", "p2", "p3"}, {"p2"}, 1, {"p1", "p3"}},
        {"the last refuses", {"p1", "p2"}, {"p2"}, 0, {"p1"}},
        {"every one refuses", {"p1"}, {"p1"}, 0, {""}},
        {"no device: the base connect", {}, {}, 1, {"COM7"}},
    };
    SReceiverPaths enumerator;
    SetUsbDeviceEnumerator(&enumerator);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        enumerator.paths = c.paths;
        CReceiverTransport::s_refused = c.refused;
        // Declared before the protocol, which works with its supervisor, so the layer is destroyed
        // after it.
        CCommsLayer layer(nullptr);
        CVek21Protocol protocol(layer.GetSupervisor(), 1);
        protocol.SetTransportType(kTransportUsb);
        EXPECT_EQ(protocol.ConnectReceivers(1, "COM7"), c.result);
        std::vector<std::string> connected;
        for (int k = 0; k < protocol.GetTransportCount(); ++k)
            connected.push_back(protocol.GetTransport(k)->GetDeviceName());
        EXPECT_EQ(connected, c.connected);
    }
    // The enumerator is a local object, so the process-wide pointer to it must be cleared before
    // the test returns.
    SetUsbDeviceEnumerator(nullptr);
    CReceiverTransport::s_refused.clear();
    // Without a communications layer nothing is connected.
    CVek21Protocol alone(nullptr, 1);
    EXPECT_EQ(alone.ConnectReceivers(1, nullptr), 0);
}

// A restore does not just reconnect the transports it has. It lists the devices again, so one
// receiver can become two, and p2, which refuses, is left out.
TEST_F(WithTransportMakers, ATelemetryRestoreFindsTheUsbReceiversAfresh)
{
    kalvix::win::FakeClock clock;
    kalvix::win::ScopedTestClock useClock{&clock};
    SetTransportMaker(kTransportUsb, &CReceiverTransport::Make);
    SReceiverPaths enumerator;
    enumerator.paths = {"p1"};
    SetUsbDeviceEnumerator(&enumerator);
    CCommsLayer layer(nullptr);
    CVek21Protocol protocol(layer.GetSupervisor(), 1);
    protocol.SetTransportType(kTransportUsb);
    ASSERT_EQ(protocol.ConnectReceivers(1, nullptr), 1);

    // Two more receivers were plugged in; the second one refuses.
    enumerator.paths = {"p1", "p2", "p3"};
    CReceiverTransport::s_refused = {"p2"};
    protocol.RestoreTelemetry(0, nullptr);
    std::vector<std::string> connected;
    for (int k = 0; k < protocol.GetTransportCount(); ++k) {
        EXPECT_EQ(protocol.GetTransport(k)->IsConnected(), 1);
        connected.push_back(protocol.GetTransport(k)->GetDeviceName());
    }
    EXPECT_EQ(connected, (std::vector<std::string>{"p1", "p3"}));
    // The restore starts at the first transport; the thread it started may
    // already have moved on to the next one.
    EXPECT_GE(protocol.GetCurrentTransportIndex(), 0);
    EXPECT_LT(protocol.GetCurrentTransportIndex(), 2);
    EXPECT_EQ(protocol.IsRestoreInProgress(), 0);
    EXPECT_EQ(protocol.IsTelemetryThreadRunning(), 1);
    // The reading thread has to stop before the paths and the refusal list change, since it works
    // on the protocol's transports.
    protocol.StopTelemetryThread();

    // None left: one unconnected transport stays and nothing is read.
    enumerator.paths = {"p1"};
    CReceiverTransport::s_refused = {"p1"};
    protocol.SetCommsCancelled(1);
    protocol.RestoreTelemetry(0, nullptr);
    // The array does not become empty: GetTransport(0) still gives an object, but it is
    // unconnected, so no reading thread is started.
    ASSERT_EQ(protocol.GetTransportCount(), 1);
    EXPECT_EQ(protocol.GetTransport(0)->IsConnected(), 0);
    EXPECT_EQ(protocol.IsTelemetryThreadRunning(), 0);
    SetUsbDeviceEnumerator(nullptr);
    CReceiverTransport::s_refused.clear();
}

// The second argument of SetupCommunicationsPort turns autobauding on. With it a change of speed
// is sent to the logger as a BAUD command; without it neither side changes.
TEST_F(Vek21Session, TheLinkSpeedIsAnnouncedOnlyWithAutobauding)
{
    protocol->SetupCommunicationsPort(9600, 1, 0, 0, 8, 2);
    protocol->RestoreBaudRate();  // already at 9600
    EXPECT_TRUE(Sent("BAUD").empty());
    protocol->RaiseBaudRate();
    // The data are a code for the speed and not the speed itself: "2" goes with 38400 and "0" with
    // 9600.
    EXPECT_EQ(Sent("BAUD", 'A'), std::vector<std::string>{"2"});
    EXPECT_EQ(transport->GetPortSettings().GetBaudRate(), 38400);
    // A cancel takes the link back to 9600 before it stops the transport.
    protocol->CancelCommunication();
    EXPECT_EQ(Sent("BAUD", 'A'), (std::vector<std::string>{"2", "0"}));
    EXPECT_EQ(transport->GetPortSettings().GetBaudRate(), 9600);
    EXPECT_EQ(protocol->GetPortSettings().GetBaudRate(), 9600);
    // The cancel above raised the process-wide flag. It is lowered so that the silence checked
    // next comes from the settings and not from a cancelled session.
    CVek21Protocol::m_bStaticCancelOperation = 0;

    protocol->SetupCommunicationsPort(19200, 0, 0, 0, 8, 2);
    protocol->RaiseBaudRate();
    protocol->RestoreBaudRate();
    // Sent lists the whole session, so the two commands from before are still there and the count
    // must not grow.
    EXPECT_EQ(Sent("BAUD").size(), 2u);
    EXPECT_EQ(protocol->GetPortSettings().GetBaudRate(), 19200);
    protocol->SetupCommunicationsPort(57600, 1, 0, 0, 8, 2);
    // 57600 is not announced even with autobauding on: the call returns 0 and nothing goes out.
    EXPECT_EQ(protocol->SendBaudCommand(), 0);
    EXPECT_EQ(Sent("BAUD").size(), 2u);
}

TEST(Vek21Protocol, EndingASessionPurgesTheTransport)
{
    CVek21Protocol protocol(nullptr, 1);
    auto* transport = new CSimulatedTransport;
    protocol.ReplaceTransport(transport);
    transport->Connect(1, 0, 0, nullptr, nullptr);
    transport->Deliver("left");
    EXPECT_EQ(protocol.EndDownload(), 1);
    EXPECT_EQ(transport->GetBytesAvailable(), 0);
    // The purge has to be the last thing that happens to the transport, with no command sent after
    // it.
    EXPECT_EQ(transport->Events().back(), "purge");
}

// The bytes are copied without a length check, so the text has to fit the entry's frame array. The
// rest of the array stays zero, which the queue test looks at.
SVek21TelemetryQueueEntry Entry(int tick, const std::string& bytes)
{
    SVek21TelemetryQueueEntry entry;
    entry.tickCount = tick;
    entry.length = static_cast<int>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), entry.frame);
    return entry;
}

TEST(Vek21Protocol, TheTelemetryQueueKeepsArrivalOrder)
{
    CVek21Protocol protocol(nullptr, 1);
    EXPECT_EQ(protocol.GetTelemetryQueueCount(), 0);
    EXPECT_EQ(protocol.IsTelemetryQueueEmpty(), 1);
    EXPECT_EQ(protocol.PeekTelemetryQueue(), nullptr);

    protocol.BuildTelemetryQueue();
    protocol.AddToTelemetryQueue(Entry(1, "A"));
    protocol.AddToTelemetryQueue(Entry(2, "B"));
    // Lock with a timeout of 0 does not wait; it succeeds because adding an entry has signalled
    // the event. A further entry added after this has to signal it again.
    EXPECT_TRUE(protocol.GetDataQueueEvent().Lock(0));
    protocol.AddToTelemetryQueue(Entry(3, "new"));
    EXPECT_EQ(protocol.GetTelemetryQueueCount(), 3);
    EXPECT_EQ(protocol.IsTelemetryQueueEmpty(), 0);
    ASSERT_NE(protocol.PeekTelemetryQueue(), nullptr);
    // Peeking gives the oldest entry, tick 1, and leaves it in the queue: the line before has
    // already peeked once.
    EXPECT_EQ(protocol.PeekTelemetryQueue()->tickCount, 1);
    EXPECT_TRUE(protocol.GetDataQueueEvent().Lock(0));

    const SVek21TelemetryQueueEntry copy = Entry(9, "xyz");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(copy.frame), 3), "xyz");
    EXPECT_EQ(copy.frame[3], 0);
}

TEST(Vek21Protocol, ASnapshotCopiesTheStatusesDeeplyAndDropsItsOwn)
{
    CVek21Protocol live(nullptr, 1);
    CVek21Protocol snapshot(nullptr, 0);
    live.SetReadingMode(3);
    live.GetTelemetryStatusAt(0)->SetLoggerState(6);
    CVek21Protocol::CopyProtocolState(live, snapshot);
    EXPECT_EQ(snapshot.GetReadingMode(), 3);
    ASSERT_EQ(snapshot.GetTelemetryStatusCount(), 1);
    // The two objects must not share a status, or a change in the live one would show in the
    // snapshot and both would own the same object. The copy has a different address but the same
    // logger state.
    EXPECT_NE(snapshot.GetTelemetryStatusAt(0), live.GetTelemetryStatusAt(0));
    EXPECT_EQ(snapshot.GetTelemetryStatusAt(0)->GetLoggerState(), 6);

    snapshot.AddLostDevice("00:11");
    snapshot.AddLostDevice("00:11");
    snapshot.AddLostDevice("00:12");
    // An address that is already listed is not added again, so three calls leave two entries.
    EXPECT_EQ(snapshot.GetLostDeviceCount(), 2);
}

// Sectors have 512 bytes: an offset of 513 from the base is sector 1, byte 1. The span is 0x80000
// bytes, so 0x7FFFF is the last one that fits, in sector 1023 at byte 511.
TEST(Vek21Protocol, ProgramAddressesSplitIntoSectorsWithinTheirSpan)
{
    const struct {
        unsigned long address;
        long sector;
        long offset;
    } cases[] = {
        {0x10000, 0, 0}, {0x10000 + 513, 1, 1}, {0x10000 + 0x7FFFF, 1023, 511}, {0x10000 + 0x80000, -1, 77},
        {0xFFFF, -1, 77},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        // Both start from values that no valid row expects. Outside the span the sector is set to
        // -1 while the offset keeps its 77, so a caller has to test the sector before using the
        // offset.
        long sector = 55;
        long offset = 77;
        CVek21Protocol::SplitProgramAddress(c.address, &sector, &offset, 0x10000);
        EXPECT_EQ(sector, c.sector);
        EXPECT_EQ(offset, c.offset);
    }
    // Either result may be left out; null pointers must not be written through.
    CVek21Protocol::SplitProgramAddress(0x10000, nullptr, nullptr, 0x10000);
}

TEST(Vek21Protocol, LocalTimesFormatAndAnInvalidTimeIsRefused)
{
    std::tm noon{};
    noon.tm_year = 121;
    // Months count from 0, so 5 is June, and year 121 is 2021.
    noon.tm_mon = 5;
    noon.tm_mday = 3;
    noon.tm_hour = 12;
    noon.tm_isdst = -1;
    const std::time_t time = std::mktime(&noon);
    EXPECT_STREQ(CVek21Protocol::FormatLocalTime(time, "%Y-%m-%d %H").GetString(), "2021-06-03 12");
    // A negative time cannot be turned into a local time. The call reports an invalid argument and
    // does not return an empty or made-up text.
    EXPECT_TRUE(kalvix::testing::RaisesInvalidArgument([] { CVek21Protocol::FormatLocalTime(-5, "%Y"); }));
}

}  // namespace vek21_protocol_test

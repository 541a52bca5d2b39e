// The protocol supervisor against in-process simulated loggers under the
// test clock: which protocol each logger is identified as, which transports
// get which probe, port settings held for the next protocol, passive
// listening for telemetry and the supervisor's own error codes.
#include "kalvix/comms/cm/cm_protocol.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/protocol/packet_checks.h"
#include "kalvix/comms/protocol/protocol_supervisor.h"
#include "kalvix/comms/tests/support/scripted_pump.h"
#include "kalvix/comms/tests/support/simulated_transport.h"
#include "kalvix/comms/vek21/vek21_protocol.h"
#include "platform/win/clock.h"
#include "platform/win/program_folder.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace protocol_supervisor_test {

using kalvix::win::FakeClock;
using kalvix::win::ScopedTestClock;

// A simulated logger that the test shapes before the supervisor makes its
// transport: the persona, an answer of 'S' to the wake-up on top of it,
// bytes it sends unasked once connected, or a port that cannot be opened.
struct LoggerScript {
    std::string persona = "cm";
    bool alsoWakes = false;
    std::string burst;
    bool openFails = false;
};

// The persona is read when a transport is constructed, so it must be set before the supervisor
// makes one. The other fields are read at the moment of Connect or SendPacket, from this one
// global.
LoggerScript g_script;
// Transports in the order they were made. The pointers do not own anything and may be used only
// while the supervisor, or whoever asked for the transport, still keeps it alive.
std::vector<CSimulatedTransport*> g_made;

// Adds the scripted behaviour around the simulated transport. The base class does its own work
// first, so the extra bytes arrive after whatever the persona answers.
class ScriptedTransport : public CSimulatedTransport
{
public:
    explicit ScriptedTransport(int kind) : CSimulatedTransport(kind) { Logger().SetPersona(g_script.persona); }
    int Connect(int port, int flag, int deviceKind, const char* deviceName, int* cancelFlag) override
    {
        // The base class is not called, so no connection exists after this. The code -5 belongs to
        // the transport, and the tests check that the supervisor reports a code of its own
        // instead.
        if (g_script.openFails) {
            m_lastError.SetCode(-5);
            return 0;
        }
        const int result = CSimulatedTransport::Connect(port, flag, deviceKind, deviceName, cancelFlag);
        if (!g_script.burst.empty())
            Deliver(g_script.burst);
        return result;
    }
    int SendPacket(const char* data, int length) override
    {
        const int result = CSimulatedTransport::SendPacket(data, length);
        // Only a packet of the single byte 0x11, the wake-up, gets this answer. On top of the
        // "vek21" persona it makes a logger that passes both probes, which is how the tests see
        // which probe was sent first.
        if (g_script.alsoWakes && length == 1 && data[0] == 0x11)
            Deliver("SSSS");
        return result;
    }
};

// A transport maker is a plain function without arguments, so the kind it builds has to be a
// template argument. Each kind then has its own function to register.
template <int Kind>
CLowLevelComms* MakeScripted()
{
    auto* transport = new ScriptedTransport(Kind);
    g_made.push_back(transport);
    return transport;
}

// Counts only writes of exactly one byte. A 'Z' within a longer packet, such as a query frame,
// must not be taken for a CM probe.
bool SentAny(const CSimulatedTransport* transport, char byte)
{
    const auto& writes = transport->Writes();
    return std::any_of(writes.begin(), writes.end(),
                       [byte](const std::string& w) { return w.size() == 1 && w[0] == byte; });
}

// Puts a supervisor on scripted transports, a scripted message pump and a test clock. Tests that
// run a table call SetUp and TearDown again for each case, so both must work when repeated and
// must leave nothing behind from the case before.
class Supervisor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Back to the defaults, so that a burst or a failing open from an earlier case cannot
        // reach the next one.
        g_script = LoggerScript();
        g_made.clear();
        SetCommsMessagePump(&pump);
        SetTransportMaker(kTransportUsb, &MakeScripted<kTransportUsb>);
        SetTransportMaker(kTransportBluetooth, &MakeScripted<kTransportBluetooth>);
        SetTransportMaker(kTransportSerial, &MakeScripted<kTransportSerial>);
        // Built last, when the pump and the makers are in place. On a repeated SetUp the
        // assignment also destroys the supervisor of the previous round.
        supervisor = std::make_unique<CProtocolSupervisor>(nullptr);
    }
    void TearDown() override
    {
        // The supervisor goes first, while the pump and the makers it worked with are still
        // registered. In table tests this runs again after the last case, when the pointer is
        // already empty and the reset does nothing.
        supervisor.reset();
        for (int type : {kTransportUsb, kTransportBluetooth, kTransportSerial})
            SetTransportMaker(type, nullptr);
        SetCommsMessagePump(nullptr);
        g_made.clear();
    }
    // The transport the probe used: the first one the supervisor made.
    CSimulatedTransport* Probed() const { return g_made.empty() ? nullptr : g_made.front(); }

    // Members are destroyed in reverse order, so the supervisor goes before the pump and the clock
    // outlives the guard that points to it. Keep this order when adding members.
    FakeClock clock;
    ScopedTestClock useClock{&clock};
    CScriptedPump pump;
    std::unique_ptr<CProtocolSupervisor> supervisor;
};

// Over serial the wake-up for CM loggers normally comes before the 21-series query, and the
// preference turns that round. The order shows only with a logger that answers both: it is CM
// without the preference and 21-series with it. A plain CM logger is still found when the
// 21-series is preferred, as the second probe follows when the first fails.
TEST_F(Supervisor, SerialLoggersAreIdentifiedByTheProbeOrder)
{
    struct Case {
        const char* name;
        const char* persona;
        bool alsoWakes;
        int prefer21;
        int expected;
    };
    const Case cases[] = {
        {"CM logger", "cm", false, 0, kProtocolCm},
        {"CM logger, prefer 21-series", "cm", false, 1, kProtocolCm},
        {"21-series logger", "vek21", false, 0, kProtocolVek21},
        {"answers both", "vek21", true, 0, kProtocolCm},
        {"answers both, prefer 21-series", "vek21", true, 1, kProtocolVek21},
    };
    for (const Case& c : cases) {
        SetUp();
        // The script is filled in after SetUp, which resets it, and before Connect, which makes
        // the transport that reads it.
        g_script.persona = c.persona;
        g_script.alsoWakes = c.alsoWakes;
        supervisor->SetPrefer21Series(c.prefer21);
        EXPECT_EQ(supervisor->Connect(1, 0, nullptr), 1) << c.name;
        EXPECT_EQ(supervisor->GetProtocolType(), c.expected) << c.name;
        // The protocol keeps the probed transport.
        EXPECT_EQ(supervisor->GetProtocol()->GetTransport(0), Probed()) << c.name;
        EXPECT_EQ(supervisor->GetErrorCode(), 0) << c.name;
        TearDown();
    }
}

TEST_F(Supervisor, TheCmProbeReadsTenTimesBeforeTheQuery)
{
    g_script.persona = "vek21";
    const DWORD start = GetTickCount();
    ASSERT_EQ(supervisor->Connect(1, 0, nullptr), 1);
    EXPECT_EQ(supervisor->GetProtocolType(), kProtocolVek21);
    // A logger that stays silent to the CM probe costs all its reads at their full timeout,
    // measured here in ticks of the test clock. The unsigned subtraction stays right even if the
    // tick count wraps.
    EXPECT_GE(GetTickCount() - start, DWORD{CProtocolSupervisor::kProbeReads * CProtocolSupervisor::kProbeTimeoutMs});
    const auto& writes = Probed()->Writes();
    ASSERT_GE(writes.size(), 3u);
    // The order on the wire matters: the wake-up byte, then 'Z', and the query last. The last
    // command the simulated logger noted must therefore be the query.
    EXPECT_EQ(writes[0], "\x11");
    EXPECT_EQ(writes[1], "Z");
    EXPECT_EQ(Probed()->Logger().CommandLog().back(), "QUERY");
}

// The wake-up byte and the 'Z' belong to the serial probe alone. For USB and Bluetooth, in both
// connect modes, neither may be sent, and the logger has to be told from its answer to the query.
TEST_F(Supervisor, UsbAndBluetoothGetOnlyTheQuery)
{
    for (const int type : {kTransportUsb, kTransportBluetooth}) {
        for (const int mode : {0, 1}) {
            SetUp();
            g_script.persona = "vek21";
            supervisor->SetTransportType(type);
            EXPECT_EQ(supervisor->Connect(1, mode, "logger"), 1) << type;
            EXPECT_EQ(supervisor->GetProtocolType(), kProtocolVek21) << type;
            // An assertion and not an expectation, because the lines below dereference the
            // transport.
            ASSERT_NE(Probed(), nullptr);
            EXPECT_EQ(Probed()->GetTransportKind(), type);
            EXPECT_FALSE(SentAny(Probed(), 0x11)) << type;
            EXPECT_FALSE(SentAny(Probed(), 'Z')) << type;
            TearDown();
        }
    }
    // A CM logger over Bluetooth is not found, and that is no error.
    SetUp();
    supervisor->SetTransportType(kTransportBluetooth);
    // SetUp has put the persona back to "cm". Such a logger does not answer the query, so Connect
    // returns 0, and the error code stays 0 because the port itself opened. Callers need the code
    // to tell "nobody there" from a failure.
    EXPECT_EQ(supervisor->Connect(1, 0, nullptr), 0);
    EXPECT_FALSE(supervisor->HasProtocol());
    EXPECT_EQ(supervisor->GetErrorCode(), 0);
}

TEST_F(Supervisor, ConnectWithAProtocolPresentChangesNothing)
{
    ASSERT_EQ(supervisor->Connect(1, 0, nullptr), 1);
    CProtocol* first = supervisor->GetProtocol();
    // Counts taken before the second Connect. Equal counts afterwards prove that the refused call
    // made no transport and sent nothing over the one in use.
    const size_t writes = Probed()->Writes().size();
    const size_t made = g_made.size();
    EXPECT_EQ(supervisor->Connect(1, 0, nullptr), 0);
    EXPECT_EQ(supervisor->GetProtocol(), first);
    EXPECT_EQ(g_made.size(), made);
    EXPECT_EQ(Probed()->Writes().size(), writes);

    // Releasing reports whether there was a protocol to release, so the second call returns 0.
    EXPECT_EQ(supervisor->ReleaseProtocol(), 1);
    EXPECT_EQ(supervisor->ReleaseProtocol(), 0);
    EXPECT_EQ(supervisor->GetProtocolType(), kProtocolNone);
}

TEST_F(Supervisor, PortSettingsWithoutAProtocolWaitForTheNext)
{
    // Returns 1 although no protocol exists yet: the settings are accepted and held. Connect hands
    // them to the protocol it creates and clears the pending mark.
    EXPECT_EQ(supervisor->SetPortSettings(1, 19200, 0, 1, 0, 8, 2), 1);
    EXPECT_EQ(supervisor->ArePortSettingsPending(), 1);
    ASSERT_EQ(supervisor->Connect(1, 0, nullptr), 1);
    EXPECT_EQ(supervisor->ArePortSettingsPending(), 0);
    auto* cm = dynamic_cast<CCmProtocol*>(supervisor->GetProtocol());
    ASSERT_NE(cm, nullptr);
    EXPECT_EQ(cm->GetPortRecord().GetBaudRate(), 19200);
    EXPECT_EQ(cm->GetPortRecord().GetBinary(), 1);
    // Applied without reconnecting: the transport is still the probed one
    // and still connected.
    EXPECT_EQ(Probed()->IsConnected(), 1);
    EXPECT_EQ(std::count(Probed()->Events().begin(), Probed()->Events().end(), "disconnect"), 0);

    // With a protocol the settings go straight to it.
    EXPECT_EQ(supervisor->SetPortSettings(1, 38400, 0, 0, 0, 8, 2), 1);
    // The pointer from before can still be used here, since new settings change the present
    // protocol and do not replace it.
    EXPECT_EQ(cm->GetPortRecord().GetBaudRate(), 38400);
    EXPECT_EQ(supervisor->ArePortSettingsPending(), 0);
}

// Creating a protocol directly skips the probes. Unlike Connect, CreateProtocol replaces a
// protocol that is already there: the 21-series one made first gives way to the CM one.
TEST_F(Supervisor, CreateProtocolTakesTheTransportAndTheKeepStateFlag)
{
    // Not deleted in the test, since the protocol takes the transport over.
    auto* transport = new CSimulatedTransport;
    // Has to be set before the protocol is created, which receives the flag at that moment. The CM
    // protocol made further down reports 0, although the test never sets the flag back.
    supervisor->SetKeepStateOnStop(1);
    EXPECT_EQ(supervisor->CreateProtocol(kProtocolVek21, nullptr, 0, transport), 1);
    EXPECT_EQ(supervisor->GetProtocol()->GetTransport(0), transport);
    EXPECT_EQ(supervisor->GetProtocol()->GetKeepStateOnStop(), 1);
    // Such a protocol's cancel leaves the process-wide cancel flag alone.
    CVek21Protocol::m_bStaticCancelOperation = 0;
    supervisor->GetProtocol()->CancelCommunication();
    EXPECT_EQ(CVek21Protocol::m_bStaticCancelOperation.load(), 0);
    EXPECT_EQ(supervisor->CreateProtocol(kProtocolCm, nullptr, 0, nullptr), 1);
    EXPECT_EQ(supervisor->GetProtocolType(), kProtocolCm);
    EXPECT_EQ(supervisor->GetProtocol()->GetKeepStateOnStop(), 0);
    // 7 is no known protocol type. The call fails before it touches the present protocol, which
    // must still be the CM one.
    EXPECT_EQ(supervisor->CreateProtocol(7, nullptr, 0, nullptr), 0);
    EXPECT_EQ(supervisor->GetProtocolType(), kProtocolCm);
}

// USB and Bluetooth are reported as 21-series at once, with no transport made and no bytes read.
// Only on a serial port does the supervisor open a transport and judge by what arrives, and it
// then hands back the bytes it read so that they are not lost.
TEST_F(Supervisor, ListeningTellsTheProtocolFromTheTelemetryBurst)
{
    // Twelve bytes that hold the pair 91 B3 twice and the byte F4 twice. The trace test below uses
    // the same burst and expects a count of 2 for both marks.
    const std::string cmBurst = std::string("\x0c\x80\x81\x82\x83\x84\x91\xB3\x91\xB3\xF4\xF4", 12);
    // The frame stands behind some noise, so recognition cannot depend on the burst starting with
    // a frame.
    const std::string vek21Burst = std::string("noise[QZZZZ]]");
    struct Case {
        const char* name;
        int transportType;
        std::string burst;
        int result;
        int code;
        int madeTransports;
    };
    const Case cases[] = {
        {"Bluetooth", kTransportBluetooth, "", 1, kProtocolVek21, 0},
        {"USB", kTransportUsb, "", 1, kProtocolVek21, 0},
        {"CM burst", kTransportSerial, cmBurst, 1, kProtocolCm, 1},
        {"21-series burst", kTransportSerial, vek21Burst, 1, kProtocolVek21, 1},
    };
    for (const Case& c : cases) {
        SetUp();
        supervisor->SetTransportType(c.transportType);
        g_script.burst = c.burst;
        int code = 0;
        std::vector<unsigned char> bytes;
        // Starts at -1 so that the 0 expected for USB and Bluetooth must have been written by the
        // call.
        int count = -1;
        EXPECT_EQ(supervisor->ListenForTelemetry(&code, &bytes, &count), c.result) << c.name;
        EXPECT_EQ(code, c.code) << c.name;
        EXPECT_EQ(static_cast<int>(g_made.size()), c.madeTransports) << c.name;
        if (!c.burst.empty()) {
            // The buffer may be longer than the data, and only the first count bytes are valid.
            // The check has to stop the test when it fails, because the next line reads that many
            // bytes.
            ASSERT_GE(bytes.size(), static_cast<size_t>(count));
            EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes.data()), static_cast<size_t>(count)), c.burst) << c.name;
        } else {
            EXPECT_TRUE(bytes.empty());
            EXPECT_EQ(count, 0);
        }
        TearDown();
    }
}

// A logger whose telemetry output is on notes in the telemetry file how it
// told CM telemetry from the burst; with the output off nothing is written.
TEST_F(Supervisor, ListeningForALoggerTracesTheCmRecognitionWhenItsOutputIsOn)
{
    const auto folder =
        std::filesystem::temp_directory_path() / ("kalvix_listen_trace_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream((folder / kalvix::win::kBuildMarkerFile).string()) << "build\n";
    kalvix::win::SetProgramFolderPathForTesting(folder.string());
    const auto traced = [] {
        std::ifstream in(TelemetryOutputPath(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    for (const int output : {0, 1}) {
        // The writers append, so the file is removed before each pass; otherwise text from one
        // pass could be found in the next.
        std::filesystem::remove(TelemetryOutputPath());
        g_script.burst = std::string("\x0c\x80\x81\x82\x83\x84\x91\xB3\x91\xB3\xF4\xF4", 12);
        // The logger gets its transport from the makers the fixture registered, so it hears the
        // same scripted burst without the fixture's supervisor.
        CLogger logger{0};
        logger.SetTransportType(kTransportSerial);
        logger.SetTelemetryOutput(output, 1);
        int kind = kProtocolNone;
        EXPECT_EQ(logger.ProbeTelemetryKind(&kind), 1) << output;
        EXPECT_EQ(kind, kProtocolCm) << output;
        const std::string text = traced();
        // Compares "the trace is there" with "the output is on", so one line covers both passes.
        // The recognition itself must succeed either way; only the notes depend on the output
        // setting.
        EXPECT_EQ(text.find("\r\nIsCMTelemetry() found 2 EOBs.\r\nIsCMTelemetry() found 2 F4s.") != std::string::npos,
                  output == 1)
            << text;
    }
    kalvix::win::SetProgramFolderPathForTesting(std::string());
    std::filesystem::remove_all(folder);
}

TEST_F(Supervisor, ListeningStopsOnTheAbortFlag)
{
    // Nothing but noise arrives; the user cancels during the third read.
    g_script.burst = "noise";
    // The pump runs the action at its third turn, so the cancel comes from inside the listening
    // loop, as it would from a user interface that handles messages during a read.
    pump.at = 3;
    pump.action = [this] { supervisor->Cancel(); };
    int code = 0;
    EXPECT_EQ(supervisor->DetectTelemetryProtocol(&code), 0);
    EXPECT_EQ(code, kProtocolNone);
    // Once aborted, listening refuses at once.
    EXPECT_EQ(supervisor->DetectTelemetryProtocol(&code), 0);
}

TEST_F(Supervisor, APortThatCannotBeOpenedIsError6WithTheSupervisorsFacility)
{
    g_script.openFails = true;
    EXPECT_EQ(supervisor->Connect(1, 0, nullptr), 0);
    EXPECT_FALSE(supervisor->HasProtocol());
    // Read as an HRESULT, 0x87110006 is the failure bit, facility 0x711 and code 6. The top bit
    // makes the int negative, hence the cast before it is compared with an unsigned literal.
    EXPECT_EQ(static_cast<std::uint32_t>(supervisor->GetErrorCode()), 0x87110006u);

    int code = 0;
    // Listening on a serial port has to open it too, so the same failure must lead to the same
    // code on this path.
    EXPECT_EQ(supervisor->DetectTelemetryProtocol(&code), 0);
    EXPECT_EQ(static_cast<std::uint32_t>(supervisor->GetErrorCode()), 0x87110006u);
}

// The frame may have other bytes before and after it, but it must be complete: "[QZZZZ" without
// its closing brackets is refused. CM telemetry and empty input are refused as well, which keeps
// the two kinds apart.
TEST(Vek21Telemetry, ACompleteFrameOfAKnownKindIsTelemetry)
{
    struct Case {
        std::string bytes;
        int expected;
    };
    const Case cases[] = {
        {"[QZZZZ]]", 1},
        {"xx[QZZZZ]]yy", 1},
        {"[QZZZZ", 0},
        {"\x0c\x80\x91\xB3\x91\xB3\xF4\xF4", 0},
        {"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CVek21Protocol::IsVek21Telemetry(reinterpret_cast<const unsigned char*>(c.bytes.data()),
                                                   static_cast<int>(c.bytes.size()), 0, nullptr),
                  c.expected)
            << c.bytes;
}

}  // namespace protocol_supervisor_test

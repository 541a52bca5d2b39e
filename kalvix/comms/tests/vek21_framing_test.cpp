// The 21-series frames on the byte stream: the frame search in a ring, the
// wait for a response and the bytes a frame goes out as. Reference frames
// come from the logger simulator, which builds them with its own code.
#include "kalvix/comms/layer/comms_layer.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/transport/ring_buffer.h"
#include "kalvix/comms/tests/support/scripted_pump.h"
#include "kalvix/comms/tests/support/simulated_transport.h"
#include "kalvix/comms/vek21/vek21_protocol.h"
#include "kalvix/comms/vek21/vek21_wire.h"
#include "platform/win/clock.h"
#include "scripts/loggersim/logger_simulator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vek21_framing_test {

using kalvix::win::FakeClock;
using kalvix::win::ScopedTestClock;

const std::string kShort = loggersim::BuildResponse('A', "STAT", 'R', "0040");
const std::string kLong = loggersim::BuildResponse('A', "DUMP", 'R', std::string(40, 'd'));
const std::string kQuery = "[QZZZZ]]";

struct SearchCase {
    const char* name;
    std::string held;
    bool found;
    std::string frame;
    std::string rest;
};

TEST(Vek21FrameSearch, FindsTheFrameTheGrammarAllowsAndDropsWhatCannotBecomeOne)
{
    const SearchCase cases[] = {
        {"garbage before a frame", "xy" + kShort + "tail", true, kShort, "tail"},
        {"a later start byte opens the frame", "[abc" + kShort, true, kShort, ""},
        {"an end pair before the start is dropped", "]]ab" + kQuery, true, kQuery, ""},
        {"a lone end byte with more after it drops the damaged frame", "[ab]cd", false, "", ""},
        {"a lone end byte at the end waits for more", "[ab]", false, "", "[ab]"},
        {"no start byte empties the ring", "no frame here ]] }}", false, "", ""},
        {"a long frame first is returned first", kLong + kShort, true, kLong, kShort},
        {"a short frame first is returned first", kShort + kLong, true, kShort, kLong},
        {"a frame without its end stays", "zz[RASTAT", false, "", "zz[RASTAT"},
        {"a long frame closed by a lone end byte", "{abc}d" + kShort, true, kShort, ""},
    };
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(c.name);
        CRingBuffer ring(1024);
        ring.SetEnabled(TRUE);
        ring.Write(c.held.data(), static_cast<int>(c.held.size()));
        std::vector<unsigned char> frame;
        long length = -1;
        EXPECT_EQ(CVek21Protocol::LookForPacketInRingBuffer(&ring, &frame, &length, 0, nullptr), c.found ? 1 : 0);
        if (c.found) {
            EXPECT_EQ(std::string(reinterpret_cast<char*>(frame.data()), static_cast<size_t>(length)), c.frame);
            EXPECT_EQ(frame.size(), static_cast<size_t>(length));
        } else {
            EXPECT_TRUE(frame.empty());
        }
        std::string rest(static_cast<size_t>(ring.GetCount()), '\0');
        ring.Peek(rest.data(), ring.GetCount());
        EXPECT_EQ(rest, c.rest);
    }
}

// What the status monitor is shown of the search: the bytes held and the
// start and end found, one look per pass.
struct SFeedLook {
    std::string bytes;
    long start;
    long end;
    bool operator==(const SFeedLook&) const = default;
};

struct SFeedRecorder {
    std::vector<SFeedLook> looks;
    int On(const SReceivedBytesEvent& e)
    {
        looks.push_back(
            {std::string(reinterpret_cast<const char*>(e.bytes), static_cast<size_t>(e.count)), e.start, e.end});
        return 1;
    }
};

TEST(Vek21FrameSearch, TheStatusMonitorSeesTheBytesOfEachPassWhenItWatches)
{
    struct Case {
        const char* name;
        std::string held;
        std::vector<SFeedLook> looks;
    };
    const long frameEnd = static_cast<long>(kShort.size()) - 2;
    const Case cases[] = {
        {"garbage before a frame: up to the end pair", "xy" + kShort + "tail",
         {{"xy" + kShort, 2, 2 + frameEnd}}},
        {"no start byte: everything, nothing found", "no frame", {{"no frame", -1, -1}}},
        {"no end yet: everything, the start", "zz[RASTAT", {{"zz[RASTAT", 2, -1}}},
        {"an end pair before the start, then the frame", "]]ab" + kQuery,
         {{"]]ab" + kQuery, -1, -1}, {kQuery, 0, 6}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLogger logger(0);
        auto* recorder = new SFeedRecorder;
        std::unique_ptr<SFeedRecorder> owned(recorder);
        CLoggerStatusMonitor* monitor = logger.GetCommsLayer()->GetStatusMonitor();
        EXPECT_EQ(monitor->IsActive(), 0);
        monitor->SetReceivedBytesHandler([recorder](const SReceivedBytesEvent& e) { return recorder->On(e); });
        EXPECT_EQ(monitor->IsActive(), 1);
        CRingBuffer ring(1024);
        ring.SetEnabled(TRUE);
        ring.Write(c.held.data(), static_cast<int>(c.held.size()));
        std::vector<unsigned char> frame;
        long length = 0;
        CVek21Protocol::LookForPacketInRingBuffer(&ring, &frame, &length, 0, logger.GetCommsLayer()->GetSupervisor());
        EXPECT_EQ(recorder->looks, c.looks);
        monitor->SetReceivedBytesHandler(nullptr);
    }
}

TEST(Vek21FrameSearch, NothingToSearch)
{
    std::vector<unsigned char> frame(3, 'x');
    long length = 5;
    EXPECT_EQ(CVek21Protocol::LookForPacketInRingBuffer(nullptr, &frame, &length, 0, nullptr), 0);
    EXPECT_TRUE(frame.empty());
    EXPECT_EQ(length, 0);
    CRingBuffer disabled(64);
    disabled.Write("[QZZZZ]]", 8);
    EXPECT_EQ(CVek21Protocol::LookForPacketInRingBuffer(&disabled, &frame, &length, 0, nullptr), 0);
}

class Vek21Reception : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetCommsMessagePump(&pump);
        transport.Connect(1, 0, 0, nullptr, nullptr);
        transport.SetPacketTimeout(1000);
    }
    void TearDown() override
    {
        SetCommsMessagePump(nullptr);
        CVek21Protocol::m_bStaticCancelOperation = 0;
    }

    FakeClock clock;
    ScopedTestClock useClock{&clock};
    CScriptedPump pump;
    CSimulatedTransport transport;
};

TEST_F(Vek21Reception, ATelemetryFrameIsDroppedAndTheWaitGoesOn)
{
    const std::string telemetry = "[T\x03" "abc\x01\x02]]";
    transport.Deliver(telemetry);
    pump.at = 3;
    pump.action = [&] { transport.Deliver(kShort); };
    CVek21Response response;
    int status = 99;
    ASSERT_EQ(CVek21Protocol::ReceivePacket(&transport, response, &status, 0, nullptr), 1);
    EXPECT_EQ(status, kVek21Received);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(response.GetPacket()), static_cast<size_t>(response.GetPacketLength())),
              kShort);
    EXPECT_EQ(transport.GetBytesAvailable(), 0);
}

TEST_F(Vek21Reception, AWaitEndsAtItsTimeOutOrOnCancel)
{
    CVek21Response response;
    int status = 0;
    const ULONGLONG start = GetTickCount64();
    EXPECT_EQ(CVek21Protocol::ReceivePacket(&transport, response, &status, 0, nullptr), 0);
    EXPECT_EQ(status, kVek21ReceiveTimedOut);
    EXPECT_GE(GetTickCount64() - start, 1000u);

    pump.looks = 0;
    pump.at = 2;
    pump.action = [] { CVek21Protocol::m_bStaticCancelOperation = 1; };
    const ULONGLONG cancelled = GetTickCount64();
    EXPECT_EQ(CVek21Protocol::ReceivePacket(&transport, response, &status, 0, nullptr), 0);
    EXPECT_EQ(status, kVek21ReceiveCancelled);
    EXPECT_LT(GetTickCount64() - cancelled, 100u);

    transport.Disconnect();
    EXPECT_EQ(CVek21Protocol::ReceivePacket(&transport, response, &status, 0, nullptr), 0);
    EXPECT_EQ(status, kVek21NothingReceived);
}

TEST_F(Vek21Reception, FramesGoOutEscapedAndPaddedOffTheSixtyFourByteMark)
{
    struct {
        const char* name;
        std::string data;
    } cases[] = {
        // A long command is 20 bytes and its data: 44 data bytes make 64.
        {"a 64-byte command gets a pad byte", std::string(44, 'p')},
        {"a 128-byte command gets a pad byte", std::string(108, 'q')},
        {"a payload 0x5D is escaped", std::string("a]b")},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        CVek21Command command("ECHO", 'W', static_cast<long>(c.data.size()),
                              reinterpret_cast<const unsigned char*>(c.data.data()));
        int status = 1;
        ASSERT_EQ(CVek21Protocol::SendFrame(&transport, command, &status), 1);
        EXPECT_EQ(status, 0);
        const std::string& wire = transport.Writes().back();
        if (c.data.size() > 32) {
            const size_t frame = c.data.size() + 20;
            EXPECT_EQ(wire.size(), frame + 1);
            EXPECT_EQ(wire[frame], '\0');
            EXPECT_EQ(wire.substr(frame - 2, 2), "}}");
        } else {
            EXPECT_EQ(wire.substr(10, 4), std::string("a\x1B\x0D" "b"));
        }
        // The simulator reads back the very command that was built.
        ASSERT_FALSE(transport.Logger().Commands().empty());
        EXPECT_EQ(transport.Logger().Commands().back().data, c.data);
    }
    transport.Disconnect();
    CVek21Command command("ECHO", 'W', 0, nullptr);
    int status = 0;
    EXPECT_EQ(CVek21Protocol::SendFrame(&transport, command, &status), 0);
    EXPECT_EQ(status, -1);
}

TEST(Vek21Grammar, TheSimulatorAndTheProgramReadEachOthersFrames)
{
    const std::string digits = "123456789";
    const auto* bytes = reinterpret_cast<const unsigned char*>(digits.data());
    EXPECT_EQ(loggersim::FrameCheck(bytes, digits.size()), 0x6F91);
    EXPECT_EQ(Vek21Crc(bytes, 9), 0x6F91);

    std::string special;
    for (const char c : std::string("\x11\x13\x18\x1B[]{}")) special += c;
    const struct {
        const char* name;
        std::string data;
        char start;
    } cases[] = {
        {"short with every special byte", special, '['},
        {"32 bytes stay short", std::string(32, 's'), '['},
        {"33 bytes make a long frame", std::string(33, 'l'), '{'},
        {"long with special bytes", special + std::string(40, 'x') + special, '{'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string wire = loggersim::BuildResponse('A', "DUMP", 'R', c.data);
        EXPECT_EQ(wire[0], c.start);
        CVek21Response response;
        response.SetPacket(reinterpret_cast<unsigned char*>(const_cast<char*>(wire.data())),
                           static_cast<long>(wire.size()), 1);
        Vek21Unescape(&response);
        ASSERT_TRUE(response.IsValid());
        ASSERT_EQ(response.GetDataLength(), static_cast<long>(c.data.size()));
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(response.GetData()), c.data.size()), c.data);
        EXPECT_EQ(loggersim::UnescapeBytes(loggersim::EscapeBytes(c.data)), c.data);
    }
}

TEST(Vek21Grammar, TheSimulatorIgnoresWakeUpBytesAndAnswersTheQuery)
{
    loggersim::LoggerSimulator logger;
    EXPECT_TRUE(logger.Receive("\x11ZZ").empty());
    EXPECT_EQ(logger.CommandLog(), (std::vector<std::string>{"XON"}));
    EXPECT_EQ(logger.Receive("[QXXXX]]"), (std::vector<std::string>{"[QZZZZ]]"}));
    // A command whose check value is wrong gets no answer.
    std::string command = "[CSTATR000";
    command += "0000]]";
    EXPECT_TRUE(logger.Receive(command).empty());
    EXPECT_EQ(logger.CommandLog().back(), "BADCHECK");
    EXPECT_FALSE(logger.SetPersona("unknown"));
}

}  // namespace vek21_framing_test

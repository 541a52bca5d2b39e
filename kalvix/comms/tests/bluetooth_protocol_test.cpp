#include "kalvix/comms/bluetooth/bluetooth_protocol.h"
#include "kalvix/comms/bluetooth/bluetooth_server_start.h"
#include "kalvix/comms/transport/ring_buffer.h"

#include <gtest/gtest.h>

#ifndef MSGPACK_NO_BOOST
#define MSGPACK_NO_BOOST
#endif
#include <msgpack.hpp>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace bluetooth_protocol_test {

// A reply frame as the server sends it, encoded with msgpack-cxx (not the
// codec the client uses): the marker, the body length, the body.
template <typename... Items>
std::string ReplyFrame(const Items&... items)
{
    msgpack::sbuffer body;
    msgpack::packer<msgpack::sbuffer> pack(body);
    (pack.pack(items), ...);
    msgpack::sbuffer frame;
    frame.write("\x1B\x1B\x1B\x1B", 4);
    msgpack::packer<msgpack::sbuffer>(frame).pack(static_cast<unsigned>(body.size()));
    frame.write(body.data(), body.size());
    return std::string(frame.data(), frame.size());
}

// Feeds the parser's ring piece by piece at the given times and steps it
// until a reply is ready or the bytes run out; the body when one came.
struct ParserRun {
    CRingBuffer ring{kBtReplyRingSize};
    CBtReplyParser parser{ring};
    std::vector<std::vector<uint8_t>> replies;

    ParserRun() { ring.SetEnabled(TRUE); }
    void Deliver(const std::string& bytes, ULONGLONG now)
    {
        ring.Write(bytes.data(), static_cast<int>(bytes.size()));
        for (int i = 0; i < 20000 && !ring.IsEmpty(); ++i) {
            const int before = ring.GetCount();
            const int state = parser.GetState();
            parser.Step(now);
            if (parser.IsReplyReady())
                replies.push_back(parser.TakeReply());
            if (ring.GetCount() == before && parser.GetState() == state)
                break;  // waiting for more bytes
        }
    }
};

TEST(BluetoothReplies, FramesAreFoundAmongTheBytes)
{
    const std::string reply = ReplyFrame(1008, 0, 17);
    {
        // Split across reads: assembled.
        ParserRun run;
        run.parser.Reset(0);
        run.Deliver(reply.substr(0, 3), 0);
        run.Deliver(reply.substr(3, 3), 100);
        run.Deliver(reply.substr(6), 400);
        ASSERT_EQ(run.replies.size(), 1u);
        std::vector<SBtValue> values;
        EXPECT_EQ(DecodeBtReply(run.replies[0], values), 3);
        EXPECT_TRUE(CheckBtReply(1008, values));
        EXPECT_EQ(values[2].integer, 17);
    }
    {
        // The pieces come more than 500 ms apart: dropped.
        ParserRun run;
        run.parser.Reset(0);
        run.Deliver(reply.substr(0, 6), 0);
        run.Deliver(reply.substr(6), 700);
        EXPECT_TRUE(run.replies.empty());
        EXPECT_TRUE(run.ring.IsEmpty());
    }
    {
        // Garbage and the server's query frame are skipped; a false start
        // of the query frame goes byte by byte.
        ParserRun run;
        run.parser.Reset(0);
        run.Deliver("xy\x1B" + std::string("[QXXXX]]") + "[QXXab" + reply + "[QXXXX]]" + reply, 0);
        EXPECT_EQ(run.replies.size(), 2u);
    }
}

TEST(BluetoothReplies, LengthsUpTo3FFFAreTaken)
{
    for (unsigned length : {0x3FFFu, 0x4000u}) {
        std::string frame = "\x1B\x1B\x1B\x1B";
        msgpack::sbuffer header;
        msgpack::packer<msgpack::sbuffer>(header).pack(length);
        frame.append(header.data(), header.size());
        frame.append(length, '\xC0');  // nil items
        ParserRun run;
        run.parser.Reset(0);
        run.Deliver(frame, 0);
        EXPECT_EQ(run.replies.size(), length == 0x3FFF ? 1u : 0u) << length;
        if (!run.replies.empty()) {
            EXPECT_EQ(run.replies[0].size(), 0x3FFFu);
        }
    }
}

TEST(BluetoothReplies, CheckingReplies)
{
    struct Case {
        std::string body;
        int command;
        bool good;
    } const cases[] = {
        {ReplyFrame(1009, 0, 5), 1009, false},        // one result short
        {ReplyFrame(1008, 0, 12), 1009, false},       // the reply of another command
        {ReplyFrame(1007, 10004), 1007, true},        // an error status needs no results
        {ReplyFrame(1007, 0, true, "name"), 1007, false},  // one result short
        {ReplyFrame(1007, 0, false), 1007, true},          // the answer to a disconnect
        {ReplyFrame(1007, 0, true, "name", "AA"), 1007, true},
        {ReplyFrame(1000, "0", true), 1000, false},   // the status is no integer
        {ReplyFrame(1019, 0, 1), 1019, false},        // no such command
    };
    for (const Case& c : cases) {
        ParserRun run;
        run.parser.Reset(0);
        run.Deliver(c.body, 0);
        ASSERT_EQ(run.replies.size(), 1u);
        std::vector<SBtValue> values;
        DecodeBtReply(run.replies[0], values);
        EXPECT_EQ(CheckBtReply(c.command, values), c.good) << c.command;
    }
    // Arrays count as integers, bytes and strings keep their kinds, maps and
    // nil are skipped.
    std::vector<SBtValue> values;
    const std::string frame = ReplyFrame(1009, 0, std::vector<int>{}, msgpack::type::nil_t(), -3);
    const std::vector<uint8_t> body(frame.begin() + 5, frame.end());
    ASSERT_EQ(DecodeBtReply(body, values), 4);
    EXPECT_EQ(values[2].kind, SBtValue::kInteger);
    EXPECT_EQ(values[2].integer, 0);
    EXPECT_EQ(values[3].integer, -3);
}

TEST(BluetoothRequests, RequestsAreFramedAndReadableByTheServer)
{
    std::vector<uint8_t> frame;
    ASSERT_EQ(EncodeBtRequest(1010, {SBtValue::Integer(7), SBtValue::Integer(100), SBtValue::Integer(3),
                                     SBtValue::Bytes("abc")},
                              frame),
              0);
    ASSERT_GT(frame.size(), 5u);
    EXPECT_EQ(std::memcmp(frame.data(), "\x1B\x1B\x1B\x1B", 4), 0);
    std::size_t offset = 4;
    const char* bytes = reinterpret_cast<const char*>(frame.data());
    const unsigned length = msgpack::unpack(bytes, frame.size(), offset).get().as<unsigned>();
    EXPECT_EQ(length, frame.size() - offset);
    EXPECT_EQ(msgpack::unpack(bytes, frame.size(), offset).get().as<int>(), 1010);
    EXPECT_EQ(msgpack::unpack(bytes, frame.size(), offset).get().as<int>(), 7);
    EXPECT_EQ(msgpack::unpack(bytes, frame.size(), offset).get().as<int>(), 100);
    EXPECT_EQ(msgpack::unpack(bytes, frame.size(), offset).get().as<int>(), 3);
    const msgpack::object_handle bin = msgpack::unpack(bytes, frame.size(), offset);
    ASSERT_EQ(bin.get().type, msgpack::type::BIN);
    EXPECT_EQ(std::string(bin.get().via.bin.ptr, bin.get().via.bin.size), "abc");
    EXPECT_EQ(offset, frame.size());

    // Unknown commands, wrong argument lists and arguments that do not fit
    // the body are refused, never sent cut short.
    EXPECT_EQ(EncodeBtRequest(1019, {}, frame), kBtErrorNotSent);
    EXPECT_EQ(EncodeBtRequest(1008, {}, frame), kBtErrorNotSent);
    EXPECT_EQ(EncodeBtRequest(1008, {SBtValue::String("1")}, frame), kBtErrorNotSent);
    const std::string big(2100, 'x');
    EXPECT_EQ(EncodeBtRequest(1010, {SBtValue::Integer(7), SBtValue::Integer(100), SBtValue::Integer(2100),
                                     SBtValue::Bytes(big)},
                              frame),
              kBtErrorNotSent);
    EXPECT_TRUE(frame.empty());
    EXPECT_STREQ(BtCommandName(1016), "  MgrDoScan");
    EXPECT_STREQ(BtCommandName(1018), "UNKNOWN");
    EXPECT_STREQ(BtCommandName(42), "UNKNOWN");
}

TEST(BluetoothNotices, NoticesAreReadWithinTheirFields)
{
    uint8_t data[48] = {};
    std::memcpy(data, "DaTa", 4);
    data[8] = 5;
    data[16] = 0x34;
    data[17] = 0x12;
    SBtNotice notice = ParseBtNotice(data, sizeof data);
    EXPECT_EQ(notice.tag, "DaTa");
    EXPECT_EQ(notice.deviceHandle, 5);
    EXPECT_EQ(notice.value, 0x1234u);

    std::memset(data, 'N', sizeof data);  // no terminating zeros anywhere
    std::memcpy(data, "DiSc", 4);
    notice = ParseBtNotice(data, sizeof data);
    EXPECT_EQ(notice.name, std::string(15, 'N'));
    EXPECT_EQ(notice.address, std::string(19, 'N'));

    notice = ParseBtNotice(reinterpret_cast<const uint8_t*>("DiSc"), 4);
    EXPECT_EQ(notice.tag, "DiSc");
    EXPECT_EQ(notice.name, "");
    EXPECT_EQ(notice.address, "");
    EXPECT_EQ(notice.deviceHandle, 0);
}


// Waits (at most five seconds) for a started program to end.
bool WaitForEnd(const SBtServerLaunch& launch)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (launch.launchStatus.load() != 3 && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return launch.launchStatus.load() == 3;
}

TEST(BluetoothServerStart, TheServerRunsInItsFolderAndItsExitCodeIsKept)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("kalvix-btstart-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    {
        std::ofstream stub(folder / "stub-server");
        stub << "#!/bin/sh\npwd > started-in.txt\necho \"$@\" > arguments.txt\nexit 3\n";
    }
    chmod((folder / "stub-server").c_str(), 0755);

    std::shared_ptr<SBtServerLaunch> launch;
    ASSERT_TRUE(StartBluetoothServer(folder.string(), "stub-server", 42123, &launch));
    EXPECT_TRUE(launch->started.load());
    EXPECT_EQ(LastBluetoothServerLaunch(), launch);
    ASSERT_TRUE(WaitForEnd(*launch));
    EXPECT_EQ(launch->exitCode.load(), 3);
    std::ifstream where(folder / "started-in.txt");
    std::string line;
    std::getline(where, line);
    EXPECT_EQ(std::filesystem::canonical(line), std::filesystem::canonical(folder));
    // The server is told the port its clients connect to.
    std::ifstream arguments(folder / "arguments.txt");
    std::getline(arguments, line);
    EXPECT_EQ(line, "--port 42123");

    EXPECT_FALSE(StartBluetoothServer(folder.string(), "no-such-server", 0, &launch));
    EXPECT_FALSE(launch->started.load());
    EXPECT_FALSE(StartBluetoothServer(folder.string(), "", 0, &launch));
    std::filesystem::remove_all(folder);
}

}  // namespace bluetooth_protocol_test

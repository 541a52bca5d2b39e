/*
 * Exercises the Bluetooth manager, its transport, the logger search and the protocol layer against
 * a simulated server in the same process, or a stub program where starting the server is the
 * subject. SBtSetup joins server, manager and message pump. A test scripts the reply to a command
 * number, calls the manager and then checks the result, the error codes and how often the server
 * saw each command. Actions hung on the pump run in the middle of a reply wait, which is how
 * cancels, nested requests and disconnects are timed. The application manager and the pump are
 * process-wide pointers, so the tests clear them at their end.
 */
#include "kalvix/comms/bluetooth/bluetooth_comms.h"
#include "kalvix/comms/bluetooth/bluetooth_device_list.h"
#include "kalvix/comms/bluetooth/bluetooth_manager.h"
#include "kalvix/comms/bluetooth/bluetooth_protocol.h"
#include "kalvix/comms/bluetooth/bluetooth_server_start.h"
#include "kalvix/comms/layer/comms_layer.h"
#include "kalvix/comms/tests/support/logger_session.h"
#include "kalvix/comms/tests/support/scripted_pump.h"
#include "kalvix/comms/vek21/vek21_protocol.h"
#include "platform/win/clock.h"

#include "bluetooth_server_simulator.h"
#include "vek21_event_logger.h"

#include <gtest/gtest.h>

#ifndef MSGPACK_NO_BOOST
#define MSGPACK_NO_BOOST
#endif
#include <msgpack.hpp>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace bluetooth_manager_test {

using loggersim::BluetoothServerSimulator;
using loggersim::BtReplyScript;

// The expected device lists and notice texts spell this address out again, so a change here has to
// be made there too.
const char* const kLoggerAddress = "00:11:22:33:44:55";

// A reply body packed with msgpack-cxx: the items in order.
template <typename... Items>
std::string Body(const Items&... items)
{
    msgpack::sbuffer body;
    msgpack::packer<msgpack::sbuffer> pack(body);
    (pack.pack(items), ...);
    // Copies by length because a packed body holds zero bytes: 1008, 0, 17 becomes CD 03 F0 00 11.
    return std::string(body.data(), body.size());
}

// A byte-array result as the server sends it: the count, then one bin item.
std::string ByteArray(unsigned count, const std::string& bytes)
{
    msgpack::sbuffer body;
    msgpack::packer<msgpack::sbuffer> pack(body);
    // Writes just the array header, so the count can promise more than the bytes that follow. A
    // count of 300 with 40 bytes is one of the receive cases.
    pack.pack_array(count);
    pack.pack_bin(static_cast<uint32_t>(bytes.size()));
    pack.pack_bin_body(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return std::string(body.data(), body.size());
}

// Scripts a reply as literal bytes. Callers frame the body themselves with FrameBody, which lets
// one reply hold two frames or a frame of a refused length.
BtReplyScript Raw(const std::string& bytes)
{
    BtReplyScript script;
    script.raw = true;
    script.rawBytes = bytes;
    return script;
}

// Polls a condition for at most ms milliseconds.
bool WaitFor(const std::function<bool()>& condition, int ms = 10000)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    // The condition is tested before the time, so one that already holds succeeds even with a
    // limit of 0.
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= limit)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// A port nothing listens on.
int FreePort()
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port in the zeroed address is 0, which asks the system to pick a free one. getsockname
    // then reads the choice back before the socket is closed.
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t size = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size);
    close(fd);
    return ntohs(a.sin_port);
}

// What a listener was called with.
struct SNoticeLog {
    // Guards calls, which the manager's notice thread appends to while the test thread waits and
    // reads.
    std::mutex lock;
    std::condition_variable changed;
    std::vector<std::string> calls;

    int OnDisconnect(const SBluetoothDisconnectNotice& notice)
    {
        // The brackets keep an empty name or address visible in the text, as in "disconnect []
        // []".
        Add(std::string("disconnect [") + notice.name + "] [" + notice.address + "]");
        return 0;
    }
    int OnData(const SBluetoothDataNotice& notice)
    {
        Add("data " + std::to_string(notice.deviceHandle) + " " + std::to_string(notice.value));
        return 0;
    }
    BluetoothDisconnectListener DisconnectListener()
    {
        // The function holds a plain pointer to this log and does not prolong its life.
        return [this](const SBluetoothDisconnectNotice& notice) { return OnDisconnect(notice); };
    }
    BluetoothDataListener DataListener()
    {
        return [this](const SBluetoothDataNotice& notice) { return OnData(notice); };
    }
    void Add(const std::string& call)
    {
        {
            std::lock_guard<std::mutex> guard(lock);
            calls.push_back(call);
        }
        // Signalled after the inner block has released the lock, so a woken waiter can take it at
        // once.
        changed.notify_all();
    }
    bool WaitForCount(size_t n)
    {
        std::unique_lock<std::mutex> guard(lock);
        // The count is tested under the lock before the first wait, so calls that came earlier
        // count too. False means that fewer than n calls came within 10 seconds.
        return changed.wait_for(guard, std::chrono::seconds(10), [&] { return calls.size() >= n; });
    }
};

// The fake server with two loggers, a manager pointed at it and a pump the
// waits look at.
struct SBtSetup {
    // Declared first and therefore destroyed last, after the manager that connects to it.
    BluetoothServerSimulator server;
    CBluetoothManager manager;
    CScriptedPump pump;
    int logger = 0;
    int other = 0;

    SBtSetup()
    {
        logger = server.AddDevice("VT5_1001", kLoggerAddress, "vek21-16");
        // The last argument puts this logger out of range. The device list shows it with 00, and a
        // search limited to loggers in range leaves it out.
        other = server.AddDevice("Korb3_1002", "00:11:22:33:44:66", "vek21", false);
        EXPECT_TRUE(server.Start());
        manager.SetServerPort(server.Port());
        SetCommsMessagePump(&pump);
    }
    ~SBtSetup()
    {
        // The pump is a member, so the global pointer to it is cleared before it goes. The manager
        // then shuts down while the server still runs.
        SetCommsMessagePump(nullptr);
        manager.Shutdown();
        server.Stop();
    }
    // A copy would clear the global pump pointer in its own destructor while the first object
    // still relied on it.
    SBtSetup(const SBtSetup&) = delete;
    SBtSetup& operator=(const SBtSetup&) = delete;
};

TEST(BluetoothClientReplies, RepliesAreFoundAmongTheBytesTheConnectionDelivers)
{
    // A frame of 0x4000 announced bytes (nil items after 1008, 0, 99) is
    // refused; so is a whole frame longer than the parser takes.
    std::string tooLong = Body(1008, 0, 99);
    // The packed start takes 5 bytes, so 16379 nil bytes bring the body to exactly 0x4000. The
    // value 99 is expected nowhere, so reading this frame by mistake would show up in the result.
    tooLong.append(0x4000 - tooLong.size(), '\xC0');
    std::string longest = Body(1008, 0, 23);
    // One byte shorter than the refused body, which makes it the longest one that is still
    // accepted.
    longest.append(0x3FFF - longest.size(), '\xC0');
    const std::string good = BluetoothServerSimulator::FrameBody(Body(1008, 0, 17));

    struct Case {
        const char* what;
        BtReplyScript script;
        int value;
    };
    BtReplyScript split = Raw(good);
    split.pieces = 4;
    split.pieceDelayMs = 20;
    BtReplyScript noise = Raw(good);
    // The last part begins like the query frame but breaks off, so the reader has to give up on it
    // and still find the real reply behind it.
    noise.prefix = std::string("xy\x1B") + "[QXXXX]]" + "[QXXab";
    const Case cases[] = {
        {"split across reads", split, 17},
        {"garbage and the query frame before it", noise, 17},
        {"length 0x3FFF", Raw(BluetoothServerSimulator::FrameBody(longest)), 23},
        {"length 0x4000 skipped, the next frame taken", Raw(BluetoothServerSimulator::FrameBody(tooLong) + good), 17},
    };
    // All cases share one connection, so bytes left over from one reply would spoil the next case.
    SBtSetup setup;
    ASSERT_TRUE(setup.manager.EnsureConnected());
    for (const Case& c : cases) {
        setup.server.ScriptReply(1008, c.script);
        EXPECT_EQ(setup.manager.GetBytesAvailable(setup.logger), c.value) << c.what;
        EXPECT_EQ(setup.manager.GetLastClientError(), 0) << c.what;
    }

    // An error status with nothing after it is a good reply that fails the
    // operation.
    BtReplyScript refused;
    refused.status = 10004;
    setup.server.ScriptReply(1008, refused);
    EXPECT_EQ(setup.manager.GetBytesAvailable(setup.logger), 0);
    // The server's verdict and the client's view of the reply are separate: the status carries
    // 10004 while the client error stays 0.
    EXPECT_EQ(setup.manager.GetLastStatus(), 10004);
    EXPECT_EQ(setup.manager.GetLastClientError(), 0);
}

TEST(BluetoothClientReplies, AReplyWhosePiecesComeTooFarApartOrACancelEndsTheWaitWith10005)
{
    SBtSetup setup;
    ASSERT_TRUE(setup.manager.EnsureConnected());
    // The wait looks at the pump once a slice; a cancel ends it.
    setup.pump.looks = 0;
    // The look count was set back to 0 just before, so looks made while connecting do not bring
    // the cancel forward.
    setup.pump.at = 15;
    setup.pump.action = [] { CBluetoothManager::CancelWait(); };
    BtReplyScript late = Raw(BluetoothServerSimulator::FrameBody(Body(1008, 0, 17)));
    late.pieces = 2;
    // The second piece comes 700 ms after the first. The gap and the cancel lead to the same
    // error, so the checks below hold whichever ends the wait.
    late.pieceDelayMs = 700;
    setup.server.ScriptReply(1008, late);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(setup.manager.GetBytesAvailable(setup.logger), 0);
    EXPECT_EQ(setup.manager.GetLastClientError(), kBtErrorNoReply);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));

    // A cancel given while no wait runs is forgotten; the next reply is read
    // from a clean ring.
    CBluetoothManager::CancelWait();
    // Without this the scripted action could cancel the second wait as well.
    setup.pump.action = nullptr;
    setup.server.ScriptReply(1008, Raw(BluetoothServerSimulator::FrameBody(Body(1008, 0, 5))));
    EXPECT_EQ(setup.manager.GetBytesAvailable(setup.logger), 5);
    EXPECT_EQ(setup.manager.GetLastClientError(), 0);
}

TEST(BluetoothClientReplies, AReceiveCopiesWhatFitsAndChecksTheReply)
{
    // The copied length is the smallest of the buffer size and the bytes really carried, whatever
    // the reply's count claims. A reply to another command, or an item of the wrong type, copies
    // nothing and is reported as malformed.
    struct Case {
        const char* what;
        std::string body;
        int copied;
        int clientError;
    };
    const Case cases[] = {
        {"300 bytes into a buffer of 100", Body(1009, 0) + ByteArray(300, std::string(300, 'x')), 100, 0},
        {"a count of 300 with 40 bytes", Body(1009, 0) + ByteArray(300, std::string(40, 'x')), 40, 0},
        {"the reply of command 1008", Body(1008, 0, 5, 6), 0, kBtErrorMalformedReply},
        {"text where the bytes belong", Body(1009, 0, 3, "abc"), 0, kBtErrorMalformedReply},
    };
    SBtSetup setup;
    ASSERT_TRUE(setup.manager.EnsureConnected());
    for (const Case& c : cases) {
        setup.server.ScriptReply(1009, Raw(BluetoothServerSimulator::FrameBody(c.body)));
        // Only 100 of the 120 bytes are offered to Receive. The last 20 keep their dashes unless
        // it writes past the size it was given.
        char buffer[120];
        std::memset(buffer, '-', sizeof buffer);
        // Starts at -1 so that a failed receive must itself set the count to 0.
        int count = -1;
        EXPECT_EQ(setup.manager.Receive(setup.logger, buffer, 100, &count, 0), c.copied) << c.what;
        EXPECT_EQ(count, c.copied) << c.what;
        EXPECT_EQ(setup.manager.GetLastClientError(), c.clientError) << c.what;
        EXPECT_EQ(std::string(buffer + 100, 20), std::string(20, '-')) << c.what;
    }
}

TEST(BluetoothClientRequests, ASecondRequestOnTheWaitingThreadIsRefusedWithoutSending)
{
    SBtSetup setup;
    ASSERT_TRUE(setup.manager.EnsureConnected());
    BtReplyScript slow = Raw(BluetoothServerSimulator::FrameBody(Body(1008, 0, 17)));
    // Holds the reply back long enough for the pump to be looked at while the request is still
    // open.
    slow.delayMs = 300;
    setup.server.ScriptReply(1008, slow);
    int nested = -1, nestedError = -1, nestedCount = -1;
    setup.pump.looks = 0;
    setup.pump.at = 1;
    // Runs on the thread that is inside GetBytesAvailable, so both calls in it are second requests
    // on top of an unfinished one. The results start at -1, which would betray an action that did
    // not run.
    setup.pump.action = [&] {
        EXPECT_TRUE(setup.manager.IsBusy());
        nested = setup.manager.IsAvailable(false);
        nestedError = setup.manager.GetLastClientError();
        nestedCount = setup.manager.GetDeviceCount();
    };
    // The outer request still gets its own answer, so the refused ones have not disturbed the wait
    // or its reply.
    EXPECT_EQ(setup.manager.GetBytesAvailable(setup.logger), 17);
    EXPECT_EQ(nested, 0);
    EXPECT_EQ(nestedError, kBtErrorBusy);
    EXPECT_EQ(nestedCount, 0);
    // IsAvailable and GetDeviceCount would have shown up here as commands 1000 and 1002.
    EXPECT_EQ(setup.server.CountCommand(1000), 0);
    EXPECT_EQ(setup.server.CountCommand(1002), 0);
    EXPECT_FALSE(setup.manager.IsBusy());
}

TEST(BluetoothClientRequests, ALoggerAbortEndsAReplyWaitOfTheApplicationsManager)
{
    SBtSetup setup;
    // Abort is called on a logger that was not given this manager, so the application-wide pointer
    // is the link between the two.
    CBluetoothManager::SetApplicationManager(&setup.manager);
    ASSERT_TRUE(setup.manager.EnsureConnected());
    BtReplyScript slow = Raw(BluetoothServerSimulator::FrameBody(Body(1008, 0, 17)));
    // Longer than the 2500 ms allowed below, so passing in time shows that the abort ended the
    // wait and not the reply.
    slow.delayMs = 3000;
    setup.server.ScriptReply(1008, slow);
    CLogger logger(0);
    setup.pump.looks = 0;
    setup.pump.at = 2;
    setup.pump.action = [&] { logger.Abort(); };
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(setup.manager.GetBytesAvailable(setup.logger), 0);
    EXPECT_EQ(setup.manager.GetLastClientError(), kBtErrorNoReply);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2500));
    // The manager dies with this test, so the global pointer must not outlast it.
    CBluetoothManager::SetApplicationManager(nullptr);
}

TEST(BluetoothManagerOperations, OperationsReadTheServersResults)
{
    SBtSetup setup;
    CBluetoothManager& m = setup.manager;
    // Not connected: refused before anything is sent.
    EXPECT_EQ(m.GetDeviceCount(), 0);
    EXPECT_EQ(m.GetClientState(), 0);
    ASSERT_EQ(m.IsAvailable(false), 0);
    EXPECT_EQ(m.GetLastClientError(), kBtErrorNotConnected);

    ASSERT_TRUE(m.EnsureConnected());
    EXPECT_EQ(m.IsAvailable(false), 1);
    EXPECT_EQ(m.GetDeviceCount(), 2);
    std::vector<std::string> list;
    ASSERT_EQ(m.GetDeviceList(list), 2);
    // Each entry is address, name and range flag, where 01 means in range and 00 out of range.
    EXPECT_EQ(list, (std::vector<std::string>{"00:11:22:33:44:55,VT5_1001,01", "00:11:22:33:44:66,Korb3_1002,00"}));
    // A device is found by its name or by its address, and both lead to the handle that AddDevice
    // returned. An unknown one gives -1, which cannot be mistaken for a handle.
    EXPECT_EQ(m.GetDevice("VT5_1001"), setup.logger);
    EXPECT_EQ(m.GetDevice("00:11:22:33:44:66"), setup.other);
    EXPECT_EQ(m.GetDevice("nobody"), -1);
    EXPECT_EQ(m.GetDeviceInfoText("VT5_1001"), kLoggerAddress);
    EXPECT_EQ(m.GetDeviceInfoValue(516, 4), 520);
    EXPECT_EQ(m.Pair(setup.logger, true), 1);
    EXPECT_EQ(m.Purge(setup.logger), 1);
    EXPECT_EQ(m.GetDeviceServiceList(setup.logger, list), 1);
    EXPECT_EQ(list, std::vector<std::string>{"Serial"});
    std::string bytes;
    EXPECT_EQ(m.CharacteristicRead(setup.logger, "Serial", "Rx", bytes), 3);
    EXPECT_EQ(bytes, "\x01\x02\x03");
    // The server answers a scan with a boolean.
    EXPECT_EQ(m.DoScan(), 1);
    EXPECT_EQ(m.GetLastClientError(), 0);

    // A device that cannot open its socket: a good reply, a failed connect.
    setup.server.SetConnectRefusals(1);
    EXPECT_FALSE(m.Connect(setup.logger));
    EXPECT_EQ(m.GetLastClientError(), 0);
    EXPECT_EQ(m.GetLastStatus(), 0);
    // The reason sits with the device: the exchange went well and the server status is 0, so this
    // further request is needed to learn why the connect failed.
    EXPECT_EQ(m.GetLastError(setup.logger), 10061);
    // One refusal was set and the first attempt used it up.
    EXPECT_TRUE(m.Connect(setup.logger));

    // Bytes that do not fit a request are refused, never sent cut short.
    const std::string big(2100, 'x');
    int sent = -1;
    EXPECT_EQ(m.Send(setup.logger, big.data(), static_cast<int>(big.size()), &sent, 100), 0);
    EXPECT_EQ(sent, 0);
    EXPECT_EQ(m.GetLastClientError(), kBtErrorNotSent);
    // Proves that the oversized send was turned down before any part of it reached the server.
    EXPECT_EQ(setup.server.CountCommand(1010), 0);
    EXPECT_EQ(m.Send(setup.logger, "[QXXXX]]", 8, &sent, 100), 8);
    EXPECT_EQ(sent, 8);

    // Malformed replies: a list claiming more names than it carries, a
    // number that is no number.
    setup.server.ScriptReply(1002, Raw(BluetoothServerSimulator::FrameBody(Body(1002, 0, 5, "a", "b", "c"))));
    // Filled beforehand to show that a failed call empties the list and leaves no old or partial
    // names in it.
    list = {"left over"};
    EXPECT_EQ(m.GetDeviceList(list), -1);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(m.GetLastClientError(), kBtErrorMalformedReply);
    for (const char* text : {"", "x17"}) {
        setup.server.ScriptReply(1004, Raw(BluetoothServerSimulator::FrameBody(Body(1004, 0, 1, text))));
        EXPECT_EQ(m.GetLastError(setup.logger), 0) << text;
        EXPECT_EQ(m.GetLastClientError(), kBtErrorMalformedReply) << text;
    }
    // Leading blanks and trailing text are accepted as long as a number comes first, so this
    // yields 17 where "x17" is malformed.
    setup.server.ScriptReply(1004, Raw(BluetoothServerSimulator::FrameBody(Body(1004, 0, 1, " 17 tries"))));
    EXPECT_EQ(m.GetLastError(setup.logger), 17);

    EXPECT_EQ(m.RemoveDevice("00:11:22:33:44:66"), 1);
    EXPECT_EQ(m.GetDeviceCount(), 1);

    // Settings.
    m.SetServerAddressText("not an address");
    // Text that is not an address is ignored and the setting in force stays.
    EXPECT_EQ(m.GetServerAddressText(), "127.0.0.1");
    m.SetServerAddressText("10.1.2.3");
    // The first octet lands in the highest byte: 10, 1, 2, 3 becomes 0A 01 02 03.
    EXPECT_EQ(m.GetServerAddress(), 0x0A010203u);
}

TEST(BluetoothClientNotices, NoticesReachTheListenersWithBoundedTexts)
{
    SNoticeLog log;  // outlives the manager, whose notice thread calls it
    SBtSetup setup;
    setup.manager.SetOnDisconnect(log.DisconnectListener());
    setup.manager.SetOnDataAvailable(log.DataListener());
    ASSERT_TRUE(setup.manager.EnsureConnected());
    ASSERT_EQ(setup.manager.IsAvailable(false), 1);  // the server knows the client now

    setup.server.DisconnectDevice(setup.logger);
    ASSERT_TRUE(log.WaitForCount(1));
    // The tag alone, without a name or address behind it. The listener is still called, with both
    // texts empty.
    setup.server.SendNotice("DiSc");
    ASSERT_TRUE(log.WaitForCount(2));
    // Builds a 48-byte data notice with the tag at 0, the device handle at 8 and the value at 16,
    // low byte first. 0x34 and 0x12 make 0x1234, which is logged as 4660.
    std::string data(48, '\0');
    std::memcpy(data.data(), "DaTa", 4);
    data[8] = 7;
    data[16] = 0x34;
    data[17] = 0x12;
    setup.server.SendNotice(data);
    ASSERT_TRUE(log.WaitForCount(3));
    // Declared after the setup and so released before the manager shuts down, which keeps a late
    // notice from blocking on the log.
    std::lock_guard<std::mutex> guard(log.lock);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"disconnect [VT5_1001] [00:11:22:33:44:55]", "disconnect [] []",
                                                   "data 7 4660"}));
}

// The stub server program in a folder of its own, with the port it is to
// listen on.
struct SStubFolder {
    std::filesystem::path folder;
    int port = FreePort();

    explicit SStubFolder(const char* script = nullptr)
    {
        // Process id and port in the name keep test runs that go on side by side out of each
        // other's folders.
        folder = std::filesystem::temp_directory_path()
                 / ("kalvix-btstub-" + std::to_string(getpid()) + "-" + std::to_string(port));
        std::filesystem::create_directories(folder);
        // The temporary stream closes at the end of the statement, so the port is on disk before
        // any program is started.
        std::ofstream(folder / "port") << port << "\n";
        if (script != nullptr) {
            std::ofstream(folder / "btserver") << script;
            // A newly written file has no execute permission, so the script could not be started
            // without this.
            chmod((folder / "btserver").c_str(), 0755);
        } else {
            std::filesystem::create_symlink(KALVIX_BTSERVER_STUB, folder / "btserver");
        }
    }
    // Removes the symbolic link itself and leaves the stub program it points to in place.
    ~SStubFolder() { std::filesystem::remove_all(folder); }
    void PointAt(CBluetoothManager& manager) const
    {
        manager.SetServerFolder(folder.string());
        manager.SetServerExe("btserver");
        manager.SetServerPort(port);
    }
};

TEST(BluetoothManagerServer, IsAvailableStartsTheServerOnlyWhenAskedTo)
{
    SStubFolder stub;
    CBluetoothManager manager;
    stub.PointAt(manager);
    // An earlier test in the same process may have left a launch behind, so the checks compare
    // with this pointer instead of with null.
    const std::shared_ptr<SBtServerLaunch> before = LastBluetoothServerLaunch();
    EXPECT_EQ(manager.IsAvailable(false), 0);
    EXPECT_EQ(LastBluetoothServerLaunch(), before);  // nothing started

    ASSERT_EQ(manager.IsAvailable(true), 1);
    const std::shared_ptr<SBtServerLaunch> launch = LastBluetoothServerLaunch();
    ASSERT_NE(launch, before);
    EXPECT_TRUE(launch->started.load());
    // The call can succeed only through the server just started, since nothing listened on this
    // port before.
    EXPECT_EQ(manager.GetDeviceCount(), 2);
    // A second ask connects to the running server without starting another.
    EXPECT_EQ(manager.IsAvailable(true), 1);
    EXPECT_EQ(LastBluetoothServerLaunch(), launch);

    manager.ShutdownServer();
    // The program ends in its own time after the shutdown request, so the exit code is read once
    // the launch has reached this status.
    EXPECT_TRUE(WaitFor([&] { return launch->launchStatus.load() == 3; }, 5000));
    EXPECT_EQ(launch->exitCode.load(), 0);
}

TEST(BluetoothManagerServer, AServerThatEndsAtOnceLeavesItsExitCode)
{
    SStubFolder stub("#!/bin/sh\nexit 7\n");
    CBluetoothManager manager;
    stub.PointAt(manager);
    EXPECT_EQ(manager.IsAvailable(true), 0);
    EXPECT_EQ(manager.GetLastClientError(), kBtErrorServerStartedNoConnection);
    // When the started program is already gone, the status holds its exit code, here the 7 from
    // the script.
    EXPECT_EQ(manager.GetLastStatus(), 7);

    manager.SetServerExe("no-such-program");
    EXPECT_EQ(manager.IsAvailable(true), 0);
    // A program that cannot be started gives a different error from one that started but accepted
    // no connection.
    EXPECT_EQ(manager.GetLastClientError(), kBtErrorNotConnected);
}

// ---- the transport

// The transport's server settings come from the application-wide manager.
struct STransportSetup : SBtSetup {
    // Lends its settings and its disconnect listener but is not connected itself. The transport
    // talks to the server through a manager of its own.
    CBluetoothManager application;
    SNoticeLog applicationLog;
    CLowLevelBluetoothComms transport;
    // Passed by address to the transport's calls, so a test cancels by setting it to 1.
    int cancel = 0;

    STransportSetup()
    {
        application.SetServerPort(server.Port());
        application.SetOnDisconnect(applicationLog.DisconnectListener());
        CBluetoothManager::SetApplicationManager(&application);
    }
    ~STransportSetup()
    {
        // Runs before the base destructor, so the transport lets go of its device while the server
        // is still there, and before the application manager is withdrawn.
        transport.Disconnect();
        CBluetoothManager::SetApplicationManager(nullptr);
    }
    int Connect(const char* address = kLoggerAddress) { return transport.Connect(0, 0, 0, address, &cancel); }
};

TEST(BluetoothTransport, AConnectTriesARefusingDeviceFiveTimesOnceASecond)
{
    // Sleeps are added up instead of waited for, so the retry pauses can be measured without
    // delaying the test.
    kalvix::win::FakeClock clock;
    kalvix::win::ScopedTestClock useClock(&clock);
    STransportSetup setup;
    EXPECT_EQ(setup.Connect(""), 0);
    EXPECT_EQ(setup.transport.Connect(0, 0, 0, nullptr, &setup.cancel), 0);
    EXPECT_EQ(setup.server.ClientCount(), 0);  // the server was not asked

    // Four refusals let the fifth and last try succeed. Four pauses of one second lie between the
    // tries, hence at least 4000 and less than 5000 ms.
    setup.server.SetConnectRefusals(4);
    const ULONGLONG start = clock.TotalSlept();
    ASSERT_EQ(setup.Connect(), 1);
    EXPECT_GE(clock.TotalSlept() - start, 4000u);
    EXPECT_LT(clock.TotalSlept() - start, 5000u);
    EXPECT_EQ(setup.server.CountCommand(1007), 5);
    EXPECT_EQ(CLowLevelComms::TransportsConnected(), 1);
    setup.transport.Disconnect();
    EXPECT_EQ(CLowLevelComms::TransportsConnected(), 0);

    setup.server.SetConnectRefusals(5);
    EXPECT_EQ(setup.Connect(), 0);
    // Command 1007 both connects and disconnects, so the total is 5 tries, 1 release and 5 more
    // tries.
    EXPECT_EQ(setup.server.CountCommand(1007), 5 + 1 + 5);  // one disconnect between
    EXPECT_EQ(CLowLevelComms::TransportsConnected(), 0);
    EXPECT_EQ(setup.Connect("nobody"), 0);

    // A cancel after the device was found disconnects it and gives up.
    setup.cancel = 1;
    EXPECT_EQ(setup.Connect(), 0);
    EXPECT_EQ(setup.server.CommandLog().back(), 1007);
}

TEST(BluetoothTransport, ASendGivesUpWhenAReaderRequestKeepsTheManagerBusy)
{
    STransportSetup setup;
    ASSERT_EQ(setup.Connect(), 1);
    setup.server.SetReadDelay(400);
    ASSERT_EQ(setup.transport.StartThread(), 1);
    std::string data(48, '\0');
    std::memcpy(data.data(), "DaTa", 4);
    setup.server.SendNotice(data);
    // The notice makes the reader thread ask for data. Sending before that request is under way
    // would find the manager free and succeed.
    ASSERT_TRUE(WaitFor([&] { return setup.transport.GetManager()->IsBusy(); }));
    // The reader's request takes 400 ms; the send waits 100 ms for it.
    EXPECT_EQ(setup.transport.SendPacket("[QXXXX]]", 8), 0);
    EXPECT_EQ(setup.server.CountCommand(1010), 0);
}

TEST(BluetoothTransport, ADeviceThatGoesAwayEndsAPacketWaitAndIsClosedByTheOwner)
{
    STransportSetup setup;
    ASSERT_EQ(setup.Connect(), 1);
    // Lies above the 4 seconds allowed below, so a wait that simply ran out would fail the test.
    setup.transport.SetPacketTimeout(5000);
    setup.pump.looks = 0;
    setup.pump.at = 1;
    // The device drops out at the first look of the pump, when GetPacket is already waiting.
    setup.pump.action = [&] { setup.server.DisconnectDevice(setup.logger); };
    char buffer[100];
    int count = -1;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(setup.transport.GetPacket(buffer, &count, 0, &setup.cancel, 0), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(setup.transport.IsConnected(), 0);
    EXPECT_EQ(setup.transport.IsCommsEnabled(), 0);
    // The application heard of it with the device's name and address.
    ASSERT_TRUE(setup.applicationLog.WaitForCount(1));
    EXPECT_EQ(setup.applicationLog.calls[0], "disconnect [VT5_1001] [00:11:22:33:44:55]");
    EXPECT_EQ(setup.transport.SendPacket("x", 1), 0);
}

TEST(BluetoothTransport, BytesTravelBothWaysAndAReconnectReleasesTheOldConnection)
{
    STransportSetup setup;
    ASSERT_EQ(setup.Connect(), 1);
    setup.transport.SetPacketTimeout(2000);
    EXPECT_EQ(setup.transport.SendPacket("[QXXXX]]", 8), 8);
    char buffer[100] = {};
    int count = 0;
    std::string answer;
    // The answer may come in several pieces, so they are joined until all 8 bytes are there or a
    // read fails.
    while (answer.size() < 8 && setup.transport.GetPacket(buffer, &count, 0, &setup.cancel, 0))
        answer.append(buffer, static_cast<size_t>(count));
    EXPECT_EQ(answer, "[QZZZZ]]");
    // A purge of the ring alone asks the server nothing; a full one purges
    // the device too (the connect purged once).
    EXPECT_EQ(setup.server.CountCommand(1011), 1);
    EXPECT_EQ(setup.transport.Purge(1), 1);
    EXPECT_EQ(setup.server.CountCommand(1011), 1);
    EXPECT_EQ(setup.transport.Purge(0), 1);
    EXPECT_EQ(setup.server.CountCommand(1011), 2);

    // Only the transport's manager talks to the server; connecting again
    // closes the old connection.
    EXPECT_EQ(setup.server.ClientCount(), 1);
    setup.transport.Disconnect();
    ASSERT_EQ(setup.Connect(), 1);
    // Polled because the server notices the closed connection on its own thread, and may count
    // both clients for a moment.
    EXPECT_TRUE(WaitFor([&] { return setup.server.ClientCount() == 1; }));
}

// ---- the known Bluetooth loggers

TEST(BluetoothLoggerSearch, ASearchListsTheLoggersTheServerKnows)
{
    kalvix::win::FakeClock clock;
    kalvix::win::ScopedTestClock useClock(&clock);
    SBtSetup setup;
    // Starts with one entry to show that a search without a connection clears the list and does
    // not just leave it alone.
    std::vector<SBluetoothDevice> devices = {SBluetoothDevice{}};
    SBluetoothSearch search;
    search.devices = &devices;
    search.manager = &setup.manager;
    // A fixed time, so the last-seen value of a found logger can be compared exactly.
    search.now = [] { return 100.5; };
    std::vector<std::string> status;
    search.status = [&](const std::string& line) { status.push_back(line); };

    // Not connected: an empty list at once.
    SearchBluetoothDevices(search);
    EXPECT_TRUE(devices.empty());
    EXPECT_EQ(setup.server.CountCommand(1016), 0);

    ASSERT_TRUE(setup.manager.EnsureConnected());
    search.inRangeOnly = true;
    SearchBluetoothDevices(search);
    ASSERT_EQ(devices.size(), 1u);  // the other logger is out of range
    EXPECT_EQ(devices[0].m_type, 25);
    // The serial number is the one in the device name, VT5_1001.
    EXPECT_EQ(devices[0].m_serialNumber, 1001);
    EXPECT_EQ(devices[0].m_address, kLoggerAddress);
    EXPECT_EQ(devices[0].m_inRange, 1);
    EXPECT_EQ(devices[0].m_lastTimeInRange, 100.5);
    // The status line counts both loggers the server knows, although the range filter then keeps
    // one.
    EXPECT_EQ(status, std::vector<std::string>{"BT Devices = 2"});
    EXPECT_GE(clock.TotalSlept(), 5000u);  // the server had its time to scan

    // Rounds go on while a dialog takes them, until it aborts.
    int abort = 0, rounds = 0;
    search.inRangeOnly = false;
    search.repeat = true;
    search.abortFlag = &abort;
    search.notify = [&](const std::vector<SBluetoothDevice>& found) {
        EXPECT_EQ(found.size(), 2u);
        // The search reads the flag through its pointer, so setting it inside the callback ends
        // the repetition after the second report.
        if (++rounds == 2)
            abort = 1;
    };
    SearchBluetoothDevices(search);
    EXPECT_EQ(rounds, 2);
    // The first search asked for one scan and the repeating one for three, one more than the
    // rounds it reported.
    EXPECT_EQ(setup.server.CountCommand(1016), 1 + 3);
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[1].m_type, 23);
}

TEST(BluetoothLoggerSearch, NamesAreListedAndALoggerIsForgotten)
{
    SBtSetup setup;
    std::vector<std::string> names;
    EXPECT_EQ(ListBluetoothLoggerNames(names), 0);  // no application manager
    CBluetoothManager::SetApplicationManager(&setup.manager);
    EXPECT_EQ(ListBluetoothLoggerNames(names), 0);  // not connected: the server is not started
    ASSERT_TRUE(setup.manager.EnsureConnected());
    // Of these entries just the first has all three fields. The one with a single comma and the
    // one with none are passed over.
    setup.server.ScriptReply(1002, Raw(BluetoothServerSimulator::FrameBody(
                                       Body(1002, 0, 3, "AA:01,VT5_7,01", "one comma,x", "VT5_8"))));
    names = {"kept"};
    EXPECT_EQ(ListBluetoothLoggerNames(names), 1);
    // Found addresses are appended, so "kept" remains, and the return value counts the one that
    // was added.
    EXPECT_EQ(names, (std::vector<std::string>{"kept", "AA:01"}));

    EXPECT_EQ(ForgetBluetoothDevice("99:99:99:99:99:99"), 0);
    EXPECT_EQ(ForgetBluetoothDevice("00:11:22:33:44:66"), 1);
    EXPECT_EQ(setup.server.CountCommand(1006), 1);  // unpaired first
    EXPECT_EQ(setup.manager.GetDevice("00:11:22:33:44:66"), -1);
    CBluetoothManager::SetApplicationManager(nullptr);
}

TEST(BluetoothReceivers, OnlyTheListedLoggersTheLayerUsesAreConnected)
{
    SBtSetup setup;
    CBluetoothManager::SetApplicationManager(&setup.manager);
    ASSERT_TRUE(setup.manager.EnsureConnected());
    CCommsLayer layer(nullptr);
    layer.SetBluetoothDeviceNames({kLoggerAddress});
    {
        // Lives in a block of its own so that it is gone before the application manager is
        // withdrawn below.
        CVek21Protocol protocol(layer.GetSupervisor(), 1);
        protocol.SetTransportType(kTransportBluetooth);
        // The server lists both loggers; only the one in use is connected.
        EXPECT_EQ(protocol.ConnectReceivers(1, nullptr), 1);
        ASSERT_EQ(protocol.GetTransportCount(), 1);
        EXPECT_EQ(protocol.GetTransport(0)->GetDeviceName(), kLoggerAddress);
        EXPECT_EQ(protocol.GetTransport(0)->IsConnected(), 1);
        // A single connect request shows that the other listed logger was left alone, not tried
        // and given up.
        EXPECT_EQ(setup.server.CountCommand(1007), 1);

        // None in use: one unconnected transport stays.
        layer.SetBluetoothDeviceNames({});
        protocol.Disconnect();
        EXPECT_EQ(protocol.ConnectReceivers(1, nullptr), 0);
        ASSERT_EQ(protocol.GetTransportCount(), 1);
        EXPECT_EQ(protocol.GetTransport(0)->IsConnected(), 0);

        // A named logger is connected by its name.
        EXPECT_EQ(protocol.ConnectReceivers(1, "VT5_1001"), 1);
        EXPECT_EQ(protocol.GetTransport(0)->IsConnected(), 1);
    }
    CBluetoothManager::SetApplicationManager(nullptr);
}

TEST(BluetoothReceivers, ATelemetryRestoreReplacesOnlyTheLostLoggersTransports)
{
    kalvix::win::FakeClock clock;
    kalvix::win::ScopedTestClock useClock(&clock);
    SBtSetup setup;
    const char* const keptAddress = "00:11:22:33:44:77";
    setup.server.AddDevice("VT5_1003", keptAddress, "vek21");
    CBluetoothManager::SetApplicationManager(&setup.manager);
    ASSERT_TRUE(setup.manager.EnsureConnected());
    CCommsLayer layer(nullptr);
    layer.SetBluetoothDeviceNames({kLoggerAddress, keptAddress});
    {
        CVek21Protocol protocol(layer.GetSupervisor(), 1);
        protocol.SetTransportType(kTransportBluetooth);
        ASSERT_EQ(protocol.ConnectReceivers(1, nullptr), 1);
        ASSERT_EQ(protocol.GetTransportCount(), 2);
        // The order in which the two loggers were connected is not taken for granted, so the one
        // that stays is looked up by its address.
        const int keptIndex = protocol.GetTransport(0)->GetDeviceName() == keptAddress ? 0 : 1;
        // Compared by pointer further down, which proves that the same transport object was kept
        // and not a new one for the same logger.
        const CLowLevelComms* kept = protocol.GetTransport(keptIndex);

        // The first logger drops out; a name the server does not know is lost too.
        setup.server.DisconnectDevice(setup.logger);
        protocol.AddLostDevice(kLoggerAddress);
        protocol.AddLostDevice("nobody");
        protocol.RestoreBluetoothTelemetry();
        ASSERT_EQ(protocol.GetTransportCount(), 2);
        // The lost transport is removed and its replacement added at the end, so the kept one is
        // at 0 wherever it stood before.
        EXPECT_EQ(protocol.GetTransport(0), kept);
        EXPECT_EQ(protocol.GetTransport(1)->GetDeviceName(), kLoggerAddress);
        EXPECT_EQ(protocol.GetTransport(1)->IsConnected(), 1);
        EXPECT_EQ(protocol.GetLostDeviceCount(), 1);  // "nobody" is still lost
        EXPECT_EQ(protocol.GetCurrentTransportIndex(), 0);
        EXPECT_EQ(protocol.IsRestoreInProgress(), 0);
        EXPECT_EQ(protocol.IsTelemetryThreadRunning(), 1);
        // The restore started the thread again. It is stopped here so that the check at the end
        // sees what the cancelled restore does.
        protocol.StopTelemetryThread();

        // Cancelled comms tear the lost transport down but connect nothing.
        protocol.AddLostDevice(keptAddress);
        protocol.SetCommsCancelled(1);
        protocol.RestoreBluetoothTelemetry();
        ASSERT_EQ(protocol.GetTransportCount(), 1);
        EXPECT_EQ(protocol.GetTransport(0)->GetDeviceName(), kLoggerAddress);
        // "nobody" from the first restore and the logger just added both stay listed for a later
        // attempt.
        EXPECT_EQ(protocol.GetLostDeviceCount(), 2);
        EXPECT_EQ(protocol.IsTelemetryThreadRunning(), 0);
    }
    CBluetoothManager::SetApplicationManager(nullptr);
}

// What the logger object hands on of a download.
struct SReadingLog {
    // Collects the values of all packets in the order in which they arrive.
    std::vector<double> readings;
    int ended = 0;
    int OnPacket(const SLoggerDataPacketEvent& e)
    {
        AppendPacketReadings(e, readings);
        return 1;
    }
    int OnEnd(const SLoggerDownloadEndEvent&)
    {
        ++ended;
        return 1;
    }
};

TEST(BluetoothDownload, ARunIsDownloadedFromALoggerBehindTheServer)
{
    SBtSetup setup;
    // The download goes through the application manager's settings, so this one just needs the
    // port of the simulated server.
    CBluetoothManager application;
    application.SetServerPort(setup.server.Port());
    CBluetoothManager::SetApplicationManager(&application);
    SReadingLog log;
    {
        // The handlers refer to log, which is declared outside this block and outlives the logger.
        CLogger logger(0);
        logger.SetDataPacketHandler([&log](const SLoggerDataPacketEvent& e) { return log.OnPacket(e); });
        logger.SetDownloadEndHandler([&log](const SLoggerDownloadEndEvent& e) { return log.OnEnd(e); });
        logger.SetTransportType(kTransportBluetooth);
        logger.SetDeviceName(kLoggerAddress);
        logger.SetPortSettings(1, 9600, 0, 0, 0, 8, 2);

        ASSERT_EQ(logger.Download(1, CString(), 0), 1);
        logger.Disconnect();
    }
    CBluetoothManager::SetApplicationManager(nullptr);
    // Run 1 of the logger: 400 values of eight channels.
    ASSERT_EQ(log.readings.size(), 400u);
    // Each value is checked against the simulator's own code for run 1: a code of 2215 less 2000,
    // divided by 10, must arrive as 21.5. The index in the message names the first value that
    // differs.
    for (size_t k = 0; k < log.readings.size(); ++k)
        ASSERT_DOUBLE_EQ(log.readings[k], (loggersim::Vek21EventLogger::ValueCode(1, static_cast<long>(k)) - 2000) / 10.0)
            << k;
    // The end is reported once for the whole run, not once per packet.
    EXPECT_EQ(log.ended, 1);
    // Every byte went through Write and Read requests of the device.
    EXPECT_GT(setup.server.CountCommand(1010), 0);
    EXPECT_GT(setup.server.CountCommand(1009), 0);
}

}  // namespace bluetooth_manager_test

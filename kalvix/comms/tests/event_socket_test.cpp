// The socket wrapper with both ends on the loopback interface.
#include "kalvix/comms/transport/event_socket.h"

#include "platform/win/clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <arpa/inet.h>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace event_socket_test {

// In network byte order, as the calls below take it and as the address lists return it.
const DWORD kLoopback = htonl(INADDR_LOOPBACK);

// What one ProcessEvents call gave back. received points to a buffer that stays with the socket
// and is good until the next ProcessEvents call, so its bytes must be read before Process runs
// again on that socket.
struct Event {
    int result = -1;
    unsigned events = 0;
    int socket = 0;
    SByteBuffer* received = nullptr;
    int bytes = 0;
};

Event Process(CEventSocket& s)
{
    Event e;
    DWORD peer = 0;
    int sent = 0;
    e.result = s.ProcessEvents(&e.events, &e.socket, &peer, &e.received, &e.bytes, &sent);
    return e;
}

// Processes (at most 50 times) until an event with one of the flags comes.
Event ProcessUntil(CEventSocket& s, unsigned flags)
{
    Event e;
    for (int i = 0; i < 50; ++i) {
        e = Process(s);
        if (e.events & flags)
            return e;
    }
    // Nothing matched in 50 calls. The last event goes back as it is, and the caller's checks have
    // to notice.
    return e;
}

// Port 0 lets the system pick an unused port. The probe ends with this function, so nobody listens
// on the returned port and a connect to it is refused.
int FreePort()
{
    CEventSocket probe;
    EXPECT_EQ(probe.Listen(kLoopback, 0, 10, 0), 0);
    return probe.GetListeningPort();
}

TEST(EventSocket, ARefusedConnectIsReportedThenTheTableIsEmpty)
{
    CEventSocket client;
    ASSERT_EQ(client.ConnectTo(kLoopback, FreePort(), 500, 0), 0);
    EXPECT_EQ(client.GetState(), kSocketConnecting);
    EXPECT_EQ(client.ConnectTo(kLoopback, 1, 500, 0), kSocketIsConnected);
    EXPECT_EQ(client.GetSocketCount(), 1);
    const Event e = ProcessUntil(client, FD_CONNECT);
    EXPECT_EQ(e.events, static_cast<unsigned>(FD_CONNECT));
    EXPECT_EQ(e.result, kSocketConnRefused);
    // Reporting the refusal also removed the entry, so nothing is left to process or close.
    EXPECT_EQ(Process(client).result, kSocketNotConnected);
    EXPECT_EQ(client.Close(), kSocketNotConnected);
}

// A server and one connected client.
class LoopbackPair : public ::testing::Test
{
protected:
    // idleSeconds goes to the server alone; the client gets 0. Both ends run on one thread: the
    // system finishes the handshake from the listen queue, so the server can accept before the
    // client has processed its own connect.
    void Open(int idleSeconds)
    {
        ASSERT_EQ(server.Listen(kLoopback, 0, 20, idleSeconds), 0);
        ASSERT_EQ(client.ConnectTo(kLoopback, server.GetListeningPort(), 20, 0), 0);
        const Event accepted = ProcessUntil(server, FD_ACCEPT);
        ASSERT_EQ(accepted.result, 0);
        serverSide = accepted.socket;
        const Event connected = ProcessUntil(client, FD_CONNECT);
        ASSERT_EQ(connected.result, 0);
        clientSide = connected.socket;
        EXPECT_EQ(server.GetState(), kSocketServing);
        EXPECT_EQ(client.GetState(), kSocketConnected);
    }
    CEventSocket server, client;
    int serverSide = 0, clientSide = 0;
};

TEST_F(LoopbackPair, BytesArriveAndASecondSendWhilePendingIsRefused)
{
    Open(0);
    EXPECT_EQ(server.SendTo(serverSide, "hello", 5), 0);
    const Event read = ProcessUntil(client, FD_READ);
    ASSERT_NE(read.received, nullptr);
    EXPECT_EQ(std::string(read.received->data(), read.received->length()), "hello");

    EXPECT_EQ(client.SendTo(clientSide + 1000, "x", 1), kSocketInvalidParameter);
    const std::vector<char> big(64 << 20, 'b');  // more than the socket buffers hold
    // 64 << 20 is 67,108,864 bytes and the server reads nothing meanwhile, so part of the send
    // stays pending. That is why the four bytes of the next send come back with kSocketIoPending.
    EXPECT_EQ(client.SendTo(clientSide, big.data(), static_cast<int>(big.size())), kSocketWouldBlock);
    EXPECT_EQ(client.SendTo(clientSide, "late", 4), kSocketIoPending);

    SByteBuffer sockets, addresses;
    server.GetAllConnectedSockets(sockets, addresses);
    // Each connection takes 4 bytes in both lists; the listening socket is not among them.
    ASSERT_EQ(sockets.length(), 4u);
    EXPECT_EQ(*reinterpret_cast<const int32_t*>(sockets.data()), serverSide);
    EXPECT_EQ(*reinterpret_cast<const DWORD*>(addresses.data()), kLoopback);
    EXPECT_EQ(server.DisconnectClient(serverSide), 0);
    EXPECT_EQ(server.SendTo(serverSide, "x", 1), kSocketShutDown);
}

// The loop thread reads what it was handed after another thread closed the
// connection (the Bluetooth client's connection thread and its owner's Close).
TEST_F(LoopbackPair, TheReceivedBytesOutliveACloseFromAnotherThreadUntilTheNextCall)
{
    Open(0);
    EXPECT_EQ(server.SendTo(serverSide, "hello", 5), 0);
    const Event read = ProcessUntil(client, FD_READ);
    ASSERT_NE(read.received, nullptr);
    // The join makes Close finish before the bytes are looked at, so this checks the buffer's
    // lifetime and not a race.
    std::thread([this] { EXPECT_EQ(client.Close(), 0); }).join();
    ASSERT_NE(read.received->data(), nullptr);
    EXPECT_EQ(std::string(read.received->data(), read.received->length()), "hello");
    read.received->DeleteLeft(-1);
    EXPECT_EQ(Process(client).result, kSocketNotConnected);
}

TEST_F(LoopbackPair, AnIdleConnectionIsShutDownJustBeforeItsLimit)
{
    kalvix::win::FakeClock clock;
    // The fake clock must be in place before Open, so that the connection's idle time is counted
    // on it from the start.
    kalvix::win::ScopedTestClock scoped(&clock);
    Open(2);
    clock.Advance(1850);
    Process(server);
    SByteBuffer sockets, addresses;
    server.GetAllConnectedSockets(sockets, addresses);
    EXPECT_EQ(sockets.length(), 4u);  // still open at 1.85 s

    clock.Advance(100);  // 1.95 s: within 100 ms of the limit
    Process(server);
    server.GetAllConnectedSockets(sockets, addresses);
    EXPECT_EQ(sockets.length(), 0u);
    // The connection is already off the list, but its close is still to be delivered, with
    // FD_TIMEOUT marking the idle limit as the cause.
    const Event closed = ProcessUntil(server, FD_CLOSE);
    EXPECT_EQ(closed.events, static_cast<unsigned>(FD_CLOSE | FD_TIMEOUT));
    EXPECT_EQ(closed.socket, serverSide);
    // One more call is needed before the entry leaves the table; the count of 1 is the listener.
    Process(server);
    EXPECT_EQ(server.GetSocketCount(), 1);
    EXPECT_EQ(server.GetState(), kSocketListening);
}

// The loop's thread waits up to 5 s per call; the other threads' calls never
// wait for that wait, and Close ends it at once.
TEST_F(LoopbackPair, CallsFromOtherThreadsDoNotWaitForTheLoopsWait)
{
    constexpr int kLongWaitMs = 5000;
    // Open is not used, since it would process the server on this thread; here the loop thread
    // must do that.
    ASSERT_EQ(server.Listen(kLoopback, 0, kLongWaitMs, 0), 0);
    ASSERT_EQ(client.ConnectTo(kLoopback, server.GetListeningPort(), 20, 0), 0);
    std::atomic<int> accepted{0};
    std::atomic<bool> loopEnded{false};
    std::thread loop([&] {
        for (;;) {
            const Event e = Process(server);
            if (e.events & FD_ACCEPT)
                accepted = e.socket;
            if (e.result == kSocketNotConnected)
                break;
        }
        loopEnded = true;
    });
    const Event connected = ProcessUntil(client, FD_CONNECT);
    ASSERT_EQ(connected.result, 0);
    const auto waitedFor = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (accepted == 0 && std::chrono::steady_clock::now() < waitedFor)
        std::this_thread::yield();
    ASSERT_NE(accepted.load(), 0);

    using Clock = std::chrono::steady_clock;
    std::atomic<long long> worstUs{0};
    const auto timed = [&](auto call) {
        const auto t0 = Clock::now();
        call();
        const long long us = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - t0).count();
        long long seen = worstUs.load();
        // Keeps the maximum without a lock. A failed exchange reloads seen, so the loop ends by
        // storing us or on finding a value at least as large.
        while (us > seen && !worstUs.compare_exchange_weak(seen, us)) {}
    };
    std::vector<std::thread> callers;
    for (int t = 0; t < 3; ++t) {
        callers.emplace_back([&, t] {
            for (int i = 0; i < 2000; ++i) {
                // Adding t starts the three threads on different calls. Each kind runs 500 times
                // per thread, so 1500 single bytes go to the client, few enough to fit the socket
                // buffers though nobody reads them.
                switch ((i + t) % 4) {
                case 0: timed([&] { EXPECT_EQ(server.GetSocketCount(), 2); }); break;
                case 1: timed([&] { EXPECT_EQ(server.GetState(), kSocketServing); }); break;
                case 2: timed([&] { EXPECT_EQ(server.SendTo(accepted, "x", 1), 0); }); break;
                default: {
                    SByteBuffer sockets, addresses;
                    timed([&] { server.GetAllConnectedSockets(sockets, addresses); });
                    EXPECT_EQ(sockets.length(), 4u);
                }
                }
            }
        });
    }
    for (std::thread& c : callers)
        c.join();
    EXPECT_LT(worstUs.load(), kLongWaitMs * 1000 / 2);

    const auto closing = Clock::now();
    EXPECT_EQ(server.Close(), 0);
    // The join is inside the measured span, so the limit of 2.5 s covers both Close and the end of
    // the loop's wait.
    loop.join();
    EXPECT_TRUE(loopEnded);
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - closing).count(),
              kLongWaitMs / 2);
}

TEST(EventSocket, TheSixtyThirdClientIsRefused)
{
    CEventSocket server;
    ASSERT_EQ(server.Listen(kLoopback, 0, 50, 0), 0);
    const int port = server.GetListeningPort();
    std::vector<std::unique_ptr<CEventSocket>> clients;
    for (int i = 0; i < 63; ++i) {
        clients.push_back(std::make_unique<CEventSocket>());
        // Succeeds for the 63rd client as well; its refusal shows up in the server's accept event.
        // The final count of 63 is the listener and 62 clients.
        ASSERT_EQ(clients.back()->ConnectTo(kLoopback, port, 50, 0), 0);
        const Event accepted = ProcessUntil(server, FD_ACCEPT);
        if (i < 62) {
            ASSERT_EQ(accepted.result, 0) << i;
        } else {
            EXPECT_EQ(accepted.result, kSocketConnRefused);
        }
    }
    EXPECT_EQ(server.GetSocketCount(), 63);
}

TEST(EventSocket, LocalAddressesComeWithOneEmptySocketEachAndNoRepeats)
{
    SByteBuffer sockets;
    SByteBuffer addresses;
    // The call must clear leftover bytes, on failure too. If they stayed, sockets would end up 4
    // bytes longer than addresses.
    sockets.Append("old!", 4);
    const int result = CEventSocket::GetLocalIPs(sockets, addresses);
    if (result != 0) {
        // A host whose name resolves to nothing: the lists stay empty.
        EXPECT_EQ(sockets.length(), 0u);
        EXPECT_EQ(addresses.length(), 0u);
        return;
    }
    ASSERT_GT(addresses.length(), 0u);
    ASSERT_EQ(addresses.length() % 4, 0u);
    EXPECT_EQ(sockets.length(), addresses.length());
    std::vector<DWORD> seen;
    for (uint32_t i = 0; i < addresses.length(); i += 4) {
        DWORD address = 0;
        std::memcpy(&address, addresses.data() + i, 4);
        int32_t socket = -1;
        std::memcpy(&socket, sockets.data() + i, 4);
        EXPECT_EQ(socket, 0);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), address), 0);
        seen.push_back(address);
    }
}

}  // namespace event_socket_test

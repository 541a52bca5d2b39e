/*
 * Runs BluetoothSocket on ordinary local descriptors: a socketpair or a pipe plays the connection,
 * and injected functions supply the channel and the connect result. The connector answers in errno
 * style, with 0 for connected, EINPROGRESS for pending and other codes for failure. Most signals
 * are awaited with SpinFor because they may need the event loop to arrive.
 */
#include "bluetooth/wrapper/bluez/bluetooth_socket.h"
#include "bluez_test_support.h"

#include <QElapsedTimer>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Two joined stream sockets: a test hands one end to the socket and plays the remote device on the
// other. Only the peer end is closed here, and only if the test has not done so itself.
struct SSocketPair {
    int ours = -1;
    int peer = -1;
    SSocketPair()
    {
        int fds[2];
        socketpair(AF_UNIX, SOCK_STREAM, 0, fds);
        ours = fds[0];
        peer = fds[1];
    }
    ~SSocketPair()
    {
        if (peer >= 0)
            ::close(peer);
    }
};

}  // namespace

TEST(BluetoothSocket, ChunksAreReadAcrossTheirBordersAndAPeerCloseIsReported)
{
    EnsureBluezTestApplication();
    SSocketPair pair;
    BluetoothSocket socket(pair.ours);
    QSignalSpy ready(&socket, &QIODevice::readyRead);
    QSignalSpy dropped(&socket, &BTDeviceSocket::disconnected);
    ASSERT_EQ(::write(pair.peer, "abc", 3), 3);
    ASSERT_TRUE(SpinFor([&] { return socket.bytesAvailable() == 3; }, 1000));
    ASSERT_EQ(::write(pair.peer, "defgh", 5), 5);
    // Two readyRead signals are expected, one for each chunk that arrived.
    ASSERT_TRUE(SpinFor([&] { return socket.bytesAvailable() == 8 && ready.size() == 2; }, 1000));
    // Takes all of "abc" and the first byte of "defgh", which leaves 4 of the 8 bytes.
    EXPECT_EQ(socket.read(4), "abcd");
    EXPECT_EQ(socket.bytesAvailable(), 4);
    EXPECT_EQ(socket.read(0), "");
    EXPECT_EQ(socket.readAll(), "efgh");
    // Written bytes reach the peer.
    EXPECT_EQ(socket.write("xyz"), 3);
    char buffer[8] = {};
    // The peer end blocks and the event loop is not running here, so the written bytes must go out
    // without the loop turning.
    EXPECT_EQ(::read(pair.peer, buffer, sizeof buffer), 3);
    // The peer goes: disconnected within 100 ms; the state stays connected
    // until the owner closes.
    QElapsedTimer timer;
    timer.start();
    ::close(pair.peer);
    // Keeps the destructor from closing the number again, when it might already belong to another
    // descriptor.
    pair.peer = -1;
    ASSERT_TRUE(SpinFor([&] { return dropped.size() == 1; }, 1000));
    // Leaves 50 ms above the expected 100 ms for scheduling delays.
    EXPECT_LT(timer.elapsed(), 150);
    EXPECT_EQ(socket.state(), BluetoothSocket::ConnectedState);
    socket.close();
    EXPECT_EQ(socket.state(), BluetoothSocket::UnconnectedState);
}

TEST(BluetoothSocket, AConnectThatNeverCompletesTimesOutThenFails)
{
    EnsureBluezTestApplication();
    // The read end of a pipe never turns writable, and that is what the socket waits for on a
    // pending connect.
    int never[2];
    ASSERT_EQ(pipe(never), 0);
    BluetoothSocket socket;
    socket.setChannelFinder([](const BluetoothAddress&) { return 5; });
    int channelUsed = 0;
    // A descriptor that never becomes writable: the connect stays pending.
    socket.setConnector([&](int* fd, const BluetoothAddress&, int channel) {
        channelUsed = channel;
        *fd = never[0];
        return EINPROGRESS;
    });
    QSignalSpy errors(&socket, &BluetoothSocket::error);
    QSignalSpy dropped(&socket, &BTDeviceSocket::disconnected);
    QElapsedTimer timer;
    timer.start();
    socket.connectToService(BluetoothAddress(0x001122334455ull));
    // connectToService blocks while it waits: the time is taken right after it returns and must
    // lie around 5 seconds.
    EXPECT_GE(timer.elapsed(), 4900);
    EXPECT_LT(timer.elapsed(), 6000);
    EXPECT_EQ(channelUsed, 5);
    ASSERT_TRUE(SpinFor([&] { return dropped.size() == 1; }, 1000));
    EXPECT_TRUE(socket.errorString().startsWith("Connection Error."));
    EXPECT_TRUE(socket.errorString().contains("Connection timed out."));
    EXPECT_EQ(socket.socketError(), BluetoothSocket::NetworkError);
    // One failed connect may signal error more than once, so listeners must not count the signals
    // as attempts.
    EXPECT_GE(errors.size(), 2);
    ::close(never[1]);
}

// Each case must end in exactly one disconnected signal and no connected one. The null address
// comes with a usable channel and a successful connector, so only a check of the address itself
// can make it fail. Channel 0 stands for a device without the serial service.
TEST(BluetoothSocket, RefusedNullAndServicelessConnectsEndDisconnected)
{
    EnsureBluezTestApplication();
    struct {
        quint64 address;
        int channel;
        int result;
        const char* text;
    } cases[] = {
        {0, 5, 0, ""},
        {0x0011223344ull, 0, 0, "No serial port service found."},
        {0x0011223344ull, 3, ECONNREFUSED, "Connection refused."},
    };
    for (const auto& c : cases) {
        BluetoothSocket socket;
        socket.setChannelFinder([&](const BluetoothAddress&) { return c.channel; });
        socket.setConnector([&](int* fd, const BluetoothAddress&, int) {
            *fd = -1;
            return c.result;
        });
        QSignalSpy connected(&socket, &BTDeviceSocket::connected);
        QSignalSpy dropped(&socket, &BTDeviceSocket::disconnected);
        socket.connectToService(BluetoothAddress(c.address));
        ASSERT_TRUE(SpinFor([&] { return dropped.size() == 1; }, 1000)) << c.text;
        EXPECT_EQ(connected.size(), 0);
        EXPECT_EQ(socket.state(), BluetoothSocket::UnconnectedState);
        if (c.address == 0)
            EXPECT_EQ(socket.socketError(), BluetoothSocket::HostNotFoundError);
        else
            EXPECT_TRUE(socket.errorString().contains(c.text)) << qPrintable(socket.errorString());
    }
}

// A busy device is tried again after a pause, one out of reach at once; a
// device that answers a later attempt is connected, one that never does
// ends disconnected after three attempts.
TEST(BluetoothSocket, BusyAndUnreachableDevicesAreTriedAgain)
{
    EnsureBluezTestApplication();
    struct {
        std::vector<int> results;   // per attempt; the last repeats
        int attempts;
        bool connects;
        long long atLeastMs;
    } cases[] = {
        {{EBUSY, 0}, 2, true, 900},
        {{EHOSTDOWN, EHOSTUNREACH, 0}, 3, true, 0},
        {{EHOSTUNREACH}, 3, false, 0},
        {{ECONNREFUSED}, 1, false, 0},
    };
    for (const auto& c : cases) {
        SSocketPair pair;
        BluetoothSocket socket;
        socket.setChannelFinder([](const BluetoothAddress&) { return 1; });
        int attempts = 0;
        socket.setConnector([&](int* fd, const BluetoothAddress&, int) {
            // The index is held at the last entry: with the single result EHOSTUNREACH, attempts
            // 0, 1 and 2 all read entry 0.
            const int result = c.results[std::min<std::size_t>(static_cast<std::size_t>(attempts), c.results.size() - 1)];
            ++attempts;
            *fd = result == 0 ? pair.ours : -1;
            return result;
        });
        QSignalSpy connected(&socket, &BTDeviceSocket::connected);
        QSignalSpy dropped(&socket, &BTDeviceSocket::disconnected);
        QElapsedTimer timer;
        timer.start();
        socket.connectToService(BluetoothAddress(0x1234ull));
        // For {EBUSY, 0} the pause before the second attempt takes nearly all of the time, hence
        // at least 900 ms. The cases without a pause have no lower bound.
        EXPECT_GE(timer.elapsed(), c.atLeastMs) << c.attempts;
        // ECONNREFUSED is final after one attempt, whereas an unreachable host gets three.
        EXPECT_EQ(attempts, c.attempts);
        // The sum lets either outcome end the wait, and the next check tells which one it was.
        ASSERT_TRUE(SpinFor([&] { return connected.size() + dropped.size() == 1; }, 1000)) << c.attempts;
        EXPECT_EQ(connected.size(), c.connects ? 1 : 0) << c.attempts;
        EXPECT_EQ(socket.state(), c.connects ? BluetoothSocket::ConnectedState : BluetoothSocket::UnconnectedState);
    }
}

TEST(BluetoothSocket, ASuccessfulConnectOpensAndReads)
{
    EnsureBluezTestApplication();
    SSocketPair pair;
    BluetoothSocket socket;
    socket.setChannelFinder([](const BluetoothAddress&) { return 1; });
    socket.setConnector([&](int* fd, const BluetoothAddress&, int) {
        *fd = pair.ours;
        // Covers the pending path with a good end: the socket has to wait for writability, finds
        // it immediately and goes on to connected.
        return EINPROGRESS;  // a socketpair is writable at once
    });
    QSignalSpy connected(&socket, &BTDeviceSocket::connected);
    socket.connectToService(BluetoothAddress(0x1234ull));
    ASSERT_TRUE(SpinFor([&] { return connected.size() == 1; }, 1000));
    EXPECT_TRUE(socket.isOpen());
    ::write(pair.peer, "hello", 5);
    ASSERT_TRUE(SpinFor([&] { return socket.bytesAvailable() == 5; }, 1000));
    EXPECT_EQ(socket.readAll(), "hello");
}

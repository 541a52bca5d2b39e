/*
 * Runs the server inside the test process and talks to it over TCP as a client program would,
 * covering frames, notices, several clients, shutdown and slow requests. The fake stack supplies
 * two devices, and each server fixture here that uses them waits until the first discovery has
 * listed both. Client calls that wait for an answer or a notice run inside WhileServing, so that
 * the server can work meanwhile. Device links are opened with command 1007 before data or a
 * dropped link is played in through the stack.
 */
#include "../server_wire.h"
#include "../tcp_peer_owner.h"
#include "../tcp_server.h"
#include "server_test_support.h"

#include <QElapsedTimer>
#include <QThread>
#include <QtEndian>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// The same addresses the answers show as text, here as the numbers the fake stack is keyed by.
const quint64 kVt5 = 0x001122334455ull;
const quint64 kKorb = 0x001122334466ull;

void ScriptTwoDevices()
{
    FakeBluetoothStack::instance().setDevices({{"VT5_123456789", kVt5, BluetoothDeviceInfo::Classic, 0, ""},
                                               {"Korb6_ABCDEFGHI", kKorb, BluetoothDeviceInfo::LowEnergy, 1, ""}});
}

// A started server whose first discovery has listed the scripted devices.
struct SListedServer : SServerFixture {
    // The devices are scripted before the start so that the first discovery finds them. It lists
    // the low-energy device first, so in these tests index 0 is the Korb6 device and index 1 the
    // VT5 device.
    SListedServer()
    {
        ScriptTwoDevices();
        EXPECT_TRUE(Start());
        // A constructor cannot use the ASSERT macros, so a failure here is recorded and the test
        // body still runs.
        EXPECT_TRUE(SpinUntil([&] { return dialog->deviceList()->count() == 2; }, 5000));
    }
};

}  // namespace

TEST(ServerConnections, AnswersTheWireExampleOverTcp)
{
    SListedServer server;
    TestClient client;
    ASSERT_TRUE(client.Connect(server.Port()));
    const QByteArray body = WhileServing([&] {
        // Four marker bytes, the length 03 and the three bytes that encode command 1000.
        client.Send(QByteArray::fromHex("1b1b1b1b03cd03e8"));
        return client.ReadResponse();
    });
    EXPECT_EQ(body.toHex(), "cd03e800c3");
    const QVariantList list = WhileServing([&] { return client.Call({1002, 1}); });
    // The low-energy scan runs first.
    EXPECT_EQ(list, Answer({1002, 0, 2, "00:11:22:33:44:66,Korb6_ABCDEFGHI,L1", "00:11:22:33:44:55,VT5_123456789,C1"}));
    // Nothing answers the quick message; the next request is answered.
    const QVariantList after = WhileServing([&] {
        client.Send("[QXXXX]]");
        return client.Call({1000});
    });
    EXPECT_EQ(after, Answer({1000, 0, true}));
}

TEST(ServerConnections, ClientsAreTheirPeerPortsAndKeepTheirOwnConnections)
{
    SListedServer server;
    TestClient first, second;
    ASSERT_TRUE(first.Connect(server.Port()));
    ASSERT_TRUE(second.Connect(server.Port()));
    const QVariantList connected = WhileServing([&] { return first.Call({1007, 1, 0}); });
    EXPECT_EQ(connected, Answer({1007, 0, 0, "VT5_123456789", "00:11:22:33:44:55"}));
    // The second client's own object has no connection to read from.
    EXPECT_EQ(WhileServing([&] { return second.Call({1009, 1, 0, 10}); }), Answer({1009, 10007}));
    EXPECT_EQ(WhileServing([&] { return first.Call({1008, 1}); }), Answer({1008, 0, 0}));
    EXPECT_EQ(server.dialog->server()->acceptedCount(), 2);
    EXPECT_EQ(server.dialog->server()->runningCount(), 2);
}

TEST(ServerConnections, NoticesOnTheClientsPortPlusOne)
{
    SListedServer server;
    TestClient client;
    ASSERT_TRUE(client.Connect(server.Port()));
    ASSERT_EQ(WhileServing([&] { return client.Call({1007, 1, 0}); }).value(1), 0);
    FakeBluetoothStack::instance().deliver(kVt5, "data");
    const QByteArray data = WhileServing([&] { return client.Notice(); });
    // The fields are read below at fixed offsets through a raw pointer, so the size has to be
    // certain first.
    ASSERT_EQ(data.size(), 48);
    EXPECT_EQ(data.left(4), "DaTa");
    EXPECT_EQ(qFromLittleEndian<qint32>(data.constData() + 8), 0);  // the handle
    EXPECT_EQ(qFromLittleEndian<quint64>(data.constData() + 16), kVt5);
    // Dropped after the data notice has been read, so the next notice can be matched to this
    // event.
    FakeBluetoothStack::instance().dropLink(kVt5);
    const QByteArray disc = WhileServing([&] { return client.Notice(); });
    ASSERT_EQ(disc.size(), 48);
    EXPECT_EQ(disc.left(4), "DiSc");
    EXPECT_EQ(qFromLittleEndian<qint32>(disc.constData() + 8), 1);  // the index
    // The name starts at offset 12 and ends with a zero byte; the address text follows at 28.
    EXPECT_EQ(disc.mid(12, 14), QByteArray("VT5_123456789") + '\0');
    EXPECT_EQ(disc.mid(28, 17), "00:11:22:33:44:55");
}

TEST(ServerConnections, NoticesDueDuringAResponseFollowItShort)
{
    SListedServer server;
    FakeBluetoothStack& stack = FakeBluetoothStack::instance();
    TestClient client;
    ASSERT_TRUE(client.Connect(server.Port()));
    ASSERT_EQ(WhileServing([&] { return client.Call({1007, 1, 0}); }).value(1), 0);
    // Set after the connection is made. From here a read stays inside the plug-in until
    // releaseRead.
    stack.blockReads = true;
    const auto notices = WhileServing([&] {
        client.Send(RequestFrame({1009, 1, 0, 10}));
        QThread::msleep(200);  // the read is held in the plug-in
        stack.deliver(kVt5, "late");
        stack.dropLink(kVt5);
        QThread::msleep(200);
        // Both events are due by now. Without the release the response awaited on the next line
        // would not come.
        stack.releaseRead();
        const QByteArray response = client.ReadResponse();
        // A braced list is evaluated from left to right, so the notices stand in the order they
        // arrived. The last, short wait shows that no third one follows.
        return QList<QByteArray>{response, client.Notice(), client.Notice(), client.Notice(300)};
    });
    // The stack outlives this test, so a later read must not be held.
    stack.blockReads = false;
    EXPECT_FALSE(notices[0].isEmpty());
    // Sixteen bytes, the tag and twelve zeros, in place of the full 48. The dropped link is told
    // first although the data came before it.
    EXPECT_EQ(notices[1], QByteArray("DiSc") + QByteArray(12, '\0'));
    EXPECT_EQ(notices[2], QByteArray("DaTa") + QByteArray(12, '\0'));
    EXPECT_TRUE(notices[3].isEmpty());
}

TEST(ServerConnections, LeavingEndsTheClientsDeviceConnectionsAndSendsTheEndNotice)
{
    SListedServer server;
    TestClient client;
    ASSERT_TRUE(client.Connect(server.Port()));
    ASSERT_EQ(WhileServing([&] { return client.Call({1007, 1, 0}); }).value(1), 0);
    const QByteArray end = WhileServing([&] {
        // Ends the request connection while the client can still receive notices.
        client.CloseTcp();
        return client.Notice(3000);
    });
    // The tag alone, four bytes, without the fields or zeros of the device notices.
    EXPECT_EQ(end, "DiSc");
    // The device connection did not outlive its client.
    EXPECT_TRUE(SpinUntil([] { return FakeBluetoothStack::instance().written(kVt5).endsWith("[QBTCL]]"); }, 2000));
    ASSERT_TRUE(SpinUntil([&] { return server.dialog->server()->runningCount() == 0; }, 2000));
}

TEST(ServerConnections, ShutdownFromTheOnlyClientEndsTheServerButNotWithTwo)
{
    SListedServer server;
    TestClient first, second;
    ASSERT_TRUE(first.Connect(server.Port()));
    ASSERT_TRUE(second.Connect(server.Port()));
    // Both connections must be running before the request; with one still missing, the first
    // client would count as the only one.
    ASSERT_TRUE(SpinUntil([&] { return server.dialog->server()->runningCount() == 2; }, 2000));
    // The answer is true even though the request has no effect, so a client cannot tell from it
    // whether the server will end.
    EXPECT_EQ(WhileServing([&] { return first.Call({1017, 0}); }), Answer({1017, 0, true}));
    // A condition that stays false keeps the events running for the full 300 ms, time enough for a
    // wrong shutdown to show.
    SpinUntil([] { return false; }, 300);
    ASSERT_NE(server.dialog->server(), nullptr);  // ignored
    second.Close();
    ASSERT_TRUE(SpinUntil([&] { return server.dialog->server()->runningCount() == 1; }, 2000));
    EXPECT_EQ(WhileServing([&] { return first.Call({1017, 0}); }), Answer({1017, 0, true}));
    QElapsedTimer timer;
    timer.start();
    ASSERT_TRUE(SpinUntil([&] { return server.dialog->server() == nullptr; }, 2000));
    // The server does not vanish with its answer: at least 80 ms pass after the client has
    // received it.
    EXPECT_GE(timer.elapsed(), 80);
}

TEST(ServerConnections, TheLookingStateWaitsWithoutSpinning)
{
    SListedServer server;
    TestClient client;
    ASSERT_TRUE(client.Connect(server.Port()));
    LogCapture log;
    // Half a request, then nothing: one time-out, not a busy loop.
    const QVariantList answer = WhileServing([&] {
        // The length byte promises five bytes and two follow.
        client.Send(QByteArray::fromHex("1b1b1b1b05cd03"));
        // Longer than the connection waits for the rest, so the half request has been dropped when
        // the next one arrives and cannot spoil its frame.
        QThread::msleep(700);
        return client.Call({1000});
    });
    EXPECT_EQ(answer, Answer({1000, 0, true}));
    EXPECT_EQ(log.Count("Timed out looking for frame data"), 1);
    EXPECT_LT(log.Count("tcpClientThread::processEvents"), 5);
}

TEST(ServerConnections, BytesArrivingWhileAPairingWaitsAreTakenUpAfterItsResponse)
{
    SListedServer server;
    // The pairing takes 400 ms and the second request is sent after about 100, well inside it.
    FakeBluetoothStack::instance().pairingWaitMs = 400;
    TestClient client;
    ASSERT_TRUE(client.Connect(server.Port()));
    LogCapture log;
    const QVariantList answers = WhileServing([&] {
        client.Send(RequestFrame({1006, 0, 0}));
        QThread::msleep(100);
        client.Send(RequestFrame({1000}));  // wakes the connection in mid-pairing
        QVariantList both;
        // Two responses are read one after the other; the checks below rely on them keeping the
        // order of the requests.
        for (int i = 0; i < 2; ++i)
            both << QVariant(ServerWire::decodeRequestBody(client.ReadResponse()));
        return both;
    });
    ASSERT_EQ(answers.size(), 2);
    EXPECT_EQ(answers.at(0).toList(), Answer({1006, 0, true}));
    EXPECT_EQ(answers.at(1).toList(), Answer({1000, 0, true}));
    // The waiting connection does not keep rerunning its state machine.
    EXPECT_LT(log.Count("request still being handled"), 5);
}

TEST(TcpPeerOwner, FindsTheOwnerOfTheClientEnd)
{
    const QString table =
        "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode\n"
        "   0: 0100007F:A410 00000000:0000 0A 00000000:00000000 00:00000000 00000000  1000        0 1 1\n"
        "   1: 0100007F:C350 0100007F:A410 01 00000000:00000000 00:00000000 00000000  1001        0 2 1\n"
        "   2: 0100007F:A410 0100007F:C350 01 00000000:00000000 00:00000000 00000000  1000        0 3 1\n";
    // In the table a410 is port 42000 and c350 is 50000. Row 1 is the client's end, local 50000
    // and remote 42000, and belongs to user 1001. Row 2 is the same connection seen from the
    // server, so matching the ports the wrong way round would give 1000.
    EXPECT_EQ(TcpPeerOwner::ownerInTable(table, 0xC350, 0xA410), 1001);
    // No row has this local port, and -1 says that no owner was found.
    EXPECT_EQ(TcpPeerOwner::ownerInTable(table, 0xC351, 0xA410), -1);
    // A real connection of this process is this user's.
    SServerFixture server;
    ASSERT_TRUE(server.Start());
    TestClient client;
    ASSERT_TRUE(client.Connect(server.Port()));
    EXPECT_TRUE(TcpPeerOwner::isOwnUser(client.Port(), server.Port()));
    EXPECT_EQ(WhileServing([&] { return client.Call({1000}); }).value(1), 0);
}

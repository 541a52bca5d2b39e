/*
 * Tests QVSPSocket against a fake module that records writes and answers through queued signals,
 * so a handshake advances only while the event loop runs. The cases cover the flow bytes of both
 * makers, chunked sending, the buffer limits, the order of signals on close, and a link that drops
 * in the middle of a read or write. The last one repeats the drop through the plug-in, down to its
 * error code and signal.
 */
#include "bluetooth/tethra10/q_bt_win10_plugin.h"
#include "bluetooth/wrapper/bluez/q_vsp_socket.h"
#include "bluetooth/wrapper/master_device_list.h"
#include "bluez_test_support.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

const QUuid kLairdService("{569a1101-b87f-490c-92cb-11ba5ea5167c}");
const QUuid kBlueRadiosService("{da2b84f1-6279-48de-bdc0-afbea0226079}");
const QUuid kLairdTx("{569a2001-b87f-490c-92cb-11ba5ea5167c}");
const QUuid kLairdRx("{569a2000-b87f-490c-92cb-11ba5ea5167c}");
const QUuid kLairdRts("{569a2003-b87f-490c-92cb-11ba5ea5167c}");
const QUuid kLairdCts("{569a2002-b87f-490c-92cb-11ba5ea5167c}");
const QUuid kBlueRadiosRts("{0A1934F5-24B8-4F13-9842-37BB167C6AFF}");
const QUuid kBlueRadiosCts("{FDD6B4D3-046D-4330-BDEC-1FD0C90CB43B}");
const QUuid kBlueRadiosMode("{A87988B9-694C-479C-900E-95DFA6C00A24}");

// A module that answers every write at once, and records them.
class FakeVspLink : public VspLink
{
public:
    QList<QUuid> offered{kLairdService};
    QList<QPair<QUuid, QByteArray>> writes;
    bool confirmTx = false;  // TX writes wait for ConfirmTx()

    // Queued like the other answers, so the socket's call has returned before the reply arrives.
    void connectToDevice(quint64) override { QMetaObject::invokeMethod(this, &VspLink::connected, Qt::QueuedConnection); }
    void disconnectFromDevice() override {}
    void discoverServices() override { QMetaObject::invokeMethod(this, &VspLink::discoveryFinished, Qt::QueuedConnection); }
    QList<QUuid> services() const override { return offered; }
    void selectService(const QUuid&) override
    {
        QMetaObject::invokeMethod(this, &VspLink::detailsDiscovered, Qt::QueuedConnection);
    }
    bool hasCharacteristic(const QUuid&) const override { return true; }
    bool hasNotificationDescriptor(const QUuid&) const override { return true; }
    void writeCharacteristic(const QUuid& c, const QByteArray& v) override
    {
        // Recorded before the check below, so a chunk whose confirmation is held back still counts
        // as sent.
        writes << qMakePair(c, v);
        if (c == kLairdTx && confirmTx)
            return;
        QMetaObject::invokeMethod(this, [this, c, v] { emit characteristicWritten(c, v); }, Qt::QueuedConnection);
    }
    void writeNotification(const QUuid& c, const QByteArray& v) override
    {
        // Recorded under a null UUID, which keeps notification set-up apart from writes to the
        // characteristic itself; the signal still carries the real one.
        writes << qMakePair(QUuid(), v);
        QMetaObject::invokeMethod(this, [this, c, v] { emit descriptorWritten(c, v); }, Qt::QueuedConnection);
    }
    void ConfirmTx(const QByteArray& chunk) { emit characteristicWritten(kLairdTx, chunk); }
    QList<int> TxSizes() const
    {
        QList<int> sizes;
        for (const auto& w : writes)
            if (w.first == kLairdTx)
                sizes << w.second.size();
        return sizes;
    }
};

// The link must stay declared before the socket, whose initializer uses it. The socket owns the
// link, so nothing is deleted here.
struct SVsp {
    FakeVspLink* link = new FakeVspLink;
    QVSPSocket socket{link};
    // Can be called again to reconnect the same socket, since each call counts connected signals
    // with a new spy.
    bool Open()
    {
        EnsureBluezTestApplication();
        QSignalSpy connected(&socket, &BTDeviceSocket::connected);
        socket.connectToDevice(0x42);
        return SpinFor([&] { return connected.size() == 1; }, 1000);
    }
    // The module goes out of reach: the controller's loss of the link is
    // queued behind what the thread is doing now.
    void DropLinkSoon() { QMetaObject::invokeMethod(link, &VspLink::disconnected, Qt::QueuedConnection); }
};

// Tethra10 whose low-energy logger is in reach and answers on a fake module.
class SVspWin10Plugin : public QBTWin10Plugin, public BTServiceHost
{
public:
    MasterDeviceList list;
    FakeVspLink* link = nullptr;

    SVspWin10Plugin()
    {
        list.setPrefixes({"Korb6_"});
        setServiceDialog(this);
    }
    MasterDeviceList* deviceList() override { return &list; }
    int bleScanTime() const override { return 5000; }
    bool QuickBLEScan(quint64) override { return true; }

protected:
    BTDeviceSocket* openLowEnergy(quint64 address) override
    {
        // The socket owns this link; the pointer is kept so that a test can drop the link and read
        // the recorded writes.
        link = new FakeVspLink;
        auto* socket = new QVSPSocket(link);
        // The connect call is passed in as a function, to be run under the wait's control with a
        // limit of 1000 ms. On success the socket goes to the caller, otherwise it is deleted here
        // together with its link.
        if (waitForConnection(socket, [socket, address] { socket->connectToDevice(address); }, 1000, "VSP "))
            return socket;
        delete socket;
        return nullptr;
    }
};

}  // namespace

TEST(QVSPSocket, TheHandshakeWritesEachMakersFlowBytes)
{
    SVsp laird;
    ASSERT_TRUE(laird.Open());
    EXPECT_EQ(laird.socket.manufacturer(), QVSPSocket::Laird);
    EXPECT_EQ(laird.socket.socketState(), BTDeviceSocket::Connected);
    // The handshake ends by switching RTS on, which for Laird is byte 1.
    EXPECT_EQ(laird.link->writes.last(), qMakePair(kLairdRts, QByteArray(1, '\x01')));
    EXPECT_TRUE(laird.socket.cts());
    EXPECT_TRUE(laird.socket.rts());

    SVsp blueRadios;
    // An unrelated service comes first and both makers are on offer; BlueRadios, listed ahead of
    // Laird, is the one chosen.
    blueRadios.link->offered = {QUuid("{0000180a-0000-1000-8000-00805f9b34fb}"), kBlueRadiosService, kLairdService};
    ASSERT_TRUE(blueRadios.Open());
    EXPECT_EQ(blueRadios.socket.manufacturer(), QVSPSocket::BlueRadios);
    ASSERT_GE(blueRadios.link->writes.size(), 4);
    // For BlueRadios the mode is written before anything else, and RTS on is again the last write.
    EXPECT_EQ(blueRadios.link->writes.first(), qMakePair(kBlueRadiosMode, QByteArray(1, '\x01')));
    EXPECT_EQ(blueRadios.link->writes.last(), qMakePair(kBlueRadiosRts, QByteArray(1, '\x00')));
    // The flow bytes are the reverse of Laird's: 1 stops the flow and 0 allows it.
    emit blueRadios.link->characteristicChanged(kBlueRadiosCts, QByteArray(1, '\x01'));
    EXPECT_FALSE(blueRadios.socket.cts());
    emit blueRadios.link->characteristicChanged(kBlueRadiosCts, QByteArray(1, '\x00'));
    EXPECT_TRUE(blueRadios.socket.cts());
}

TEST(QVSPSocket, WritesLeaveInChunksOfFiftyPacedByConfirmations)
{
    SVsp vsp;
    ASSERT_TRUE(vsp.Open());
    vsp.link->confirmTx = true;
    // Drops the handshake's records, so that only data chunks are left to count.
    vsp.link->writes.clear();
    QSignalSpy written(&vsp.socket, &QIODevice::bytesWritten);
    // All 120 bytes are accepted at once but only 50 leave. Each confirmation then releases the
    // next chunk, 50 and finally 20.
    EXPECT_EQ(vsp.socket.write(QByteArray(120, 'w')), 120);
    EXPECT_EQ(vsp.link->TxSizes(), QList<int>{50});
    vsp.link->ConfirmTx(QByteArray(50, 'w'));
    EXPECT_EQ(vsp.link->TxSizes(), (QList<int>{50, 50}));
    vsp.link->ConfirmTx(QByteArray(50, 'w'));
    EXPECT_EQ(vsp.link->TxSizes(), (QList<int>{50, 50, 20}));
    // Three signals after only two confirmations: bytesWritten goes with the sending of a chunk,
    // and the buffer is empty although the last 20 bytes are unconfirmed.
    EXPECT_EQ(written.size(), 3);
    EXPECT_EQ(vsp.socket.bytesToWrite(), 0);
}

TEST(QVSPSocket, BufferLimitsAndFlowControl)
{
    SVsp vsp;
    ASSERT_TRUE(vsp.Open());
    vsp.link->confirmTx = true;
    const int limit = QVSPSocket::kMaxBufferSize;
    // The write buffer holds at most limit - 1 bytes (each write sends
    // one chunk of 50 at once).
    EXPECT_EQ(vsp.socket.write(QByteArray(limit - 1, 'a')), limit - 1);
    // Of the 8388607 bytes taken in, 50 went straight out, which leaves 8388557.
    EXPECT_EQ(vsp.socket.bytesToWrite(), limit - 51);
    // 51 more would make exactly 8388608, the limit, so the whole write is refused and the buffer
    // stays as it was. The 50 bytes tried next end one below the limit and fit.
    EXPECT_EQ(vsp.socket.write(QByteArray(51, 'b')), -1);
    EXPECT_EQ(vsp.socket.bytesToWrite(), limit - 51);
    EXPECT_EQ(vsp.socket.write(QByteArray(50, 'b')), 50);
    // A notification that would fill the read buffer to the limit is dropped.
    QSignalSpy errors(&vsp.socket, &QVSPSocket::error);
    emit vsp.link->characteristicChanged(kLairdRx, QByteArray(limit, 'r'));
    EXPECT_EQ(vsp.socket.bytesAvailable(), 0);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0][0].toInt(), 5);
    // Overflow also tells the module to stop sending: 0 is Laird's flow-off byte.
    EXPECT_EQ(vsp.link->writes.last(), qMakePair(kLairdRts, QByteArray(1, '\x00')));
    emit vsp.link->characteristicChanged(kLairdRx, QByteArray(limit - 1, 'r'));
    EXPECT_EQ(vsp.socket.bytesAvailable(), limit - 1);
    // RTS off confirmed; reading down to 501 writes nothing, to 500 flow-on.
    emit vsp.link->characteristicChanged(kLairdRts, QByteArray(1, '\x00'));
    vsp.link->writes.clear();
    // Leaves 501 bytes, one too many for the flow to be switched on again; the single byte read
    // next reaches the threshold of 500.
    vsp.socket.read(limit - 1 - 501);
    EXPECT_TRUE(vsp.link->writes.isEmpty());
    vsp.socket.read(1);
    ASSERT_FALSE(vsp.link->writes.isEmpty());
    EXPECT_EQ(vsp.link->writes.last(), qMakePair(kLairdRts, QByteArray(1, '\x01')));
    emit vsp.link->characteristicChanged(kLairdRx, QByteArray("x\n"));
    // The newline sits behind 500 bytes without one, so the whole read buffer has to be searched.
    EXPECT_TRUE(vsp.socket.canReadLine());
}

TEST(QVSPSocket, CloseSignalsInOrder)
{
    // Closing a socket that was never connected must not signal disconnected.
    SVsp never;
    QSignalSpy nothing(&never.socket, &BTDeviceSocket::disconnected);
    never.socket.close();
    EXPECT_EQ(nothing.size(), 0);

    SVsp vsp;
    ASSERT_TRUE(vsp.Open());
    QStringList order;
    QObject::connect(&vsp.socket, &QVSPSocket::stateChanged, [&](int s) { order << QString("state %1").arg(s); });
    QObject::connect(&vsp.socket, &QIODevice::readChannelFinished, [&] { order << "finished"; });
    QObject::connect(&vsp.socket, &BTDeviceSocket::disconnected, [&] { order << "disconnected"; });
    vsp.socket.close();
    // Both the end of the read channel and the final state are announced before disconnected, so a
    // slot on that last signal finds the socket already settled.
    EXPECT_EQ(order, (QStringList{"state 6", "finished", "state 0", "disconnected"}));
    EXPECT_EQ(vsp.socket.write("x"), -1);
}

// A link that drops while a read or write takes in the queued events (a
// logger carried out of reach during a download) refuses that read or
// write: it says why, sends nothing to the gone module, and keeps no bytes
// for the socket's next connection.
TEST(QVSPSocket, ALinkThatDropsDuringAReadOrWriteRefusesIt)
{
    for (const bool writing : {true, false}) {
        SCOPED_TRACE(writing ? "write" : "read");
        SVsp vsp;
        ASSERT_TRUE(vsp.Open());
        QSignalSpy errors(&vsp.socket, &QVSPSocket::error);
        QSignalSpy dropped(&vsp.socket, &BTDeviceSocket::disconnected);
        vsp.link->writes.clear();
        // Only queued here: the drop is delivered when the read or write below processes events,
        // after the call has begun.
        vsp.DropLinkSoon();
        char byte = 0;
        // The result is -1, not 5 or 0, so the caller cannot take the bytes for sent or the read
        // for merely empty.
        EXPECT_EQ(writing ? vsp.socket.write("hello", 5) : vsp.socket.read(&byte, 1), -1);
        EXPECT_EQ(dropped.size(), 1);
        EXPECT_EQ(vsp.socket.errorString(),
                  writing ? "Cannot write while not connected" : "Cannot read while not connected");
        ASSERT_EQ(errors.size(), 1);
        EXPECT_EQ(errors[0][0].toInt(), 1);
        EXPECT_EQ(vsp.socket.serviceError(), 1);
        EXPECT_TRUE(vsp.link->writes.isEmpty()) << "nothing goes to a module out of reach";
        EXPECT_EQ(vsp.socket.bytesToWrite(), 0);
        // Connected again, the socket sends only what is written then.
        ASSERT_TRUE(vsp.Open());
        // Removes the records of the second handshake.
        vsp.link->writes.clear();
        EXPECT_EQ(vsp.socket.write("x", 1), 1);
        // Had "hello" stayed in the buffer, the chunk would hold 6 bytes instead of 1.
        EXPECT_EQ(vsp.link->TxSizes(), QList<int>{1});
    }
}

// Through the plug-in: a client's write during which the logger's link
// drops fails (not a success of the bytes it handed over), and the server
// hears of the lost connection.
TEST(QVSPSocket, APluginWriteDuringALinkDropFails)
{
    EnsureBluezTestApplication();
    SVspWin10Plugin plugin;
    BluetoothDeviceInfo logger(BluetoothAddress(quint64(0x42)), "Korb6_000000001", 0);
    // Marked as low energy so that openSocket takes the route through openLowEnergy; the check on
    // link below confirms it.
    logger.setCoreConfigurations(BluetoothDeviceInfo::LowEnergy);
    ASSERT_TRUE(plugin.list.addOrUpdate(logger));
    const int index = plugin.list.indexOfAddress(quint64(0x42));
    ASSERT_EQ(plugin.openSocket(7, index), 0);
    ASSERT_NE(plugin.link, nullptr);
    // A write on the intact link comes first, to show that the later failure is due to the drop
    // alone.
    EXPECT_EQ(plugin.writeSocket(7, index, "ok", 0), 2);
    EXPECT_EQ(plugin.lastError(), int(kBtOk));

    QSignalSpy lost(&plugin, SIGNAL(deviceDisconnected(int, quint64)));
    plugin.link->writes.clear();
    // Queued, so the loss takes effect inside the following writeSocket call.
    QMetaObject::invokeMethod(plugin.link, &VspLink::disconnected, Qt::QueuedConnection);
    EXPECT_EQ(plugin.writeSocket(7, index, "lost", 0), -1);
    EXPECT_EQ(plugin.lastError(), int(kBtNotConnected));
    EXPECT_EQ(plugin.link->TxSizes(), QList<int>{});
    // The server is told exactly once, although both the failed write and the socket's own signal
    // point to the loss.
    EXPECT_EQ(lost.size(), 1);
}

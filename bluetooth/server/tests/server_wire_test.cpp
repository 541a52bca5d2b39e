#include "../q_ring_buffer.h"
#include "../request_recogniser.h"
#include "../server_wire.h"
#include "server_test_support.h"

#include <QtEndian>

#include <gtest/gtest.h>

namespace {

QByteArray Hex(const char* hex)
{
    return QByteArray::fromHex(hex);
}

}  // namespace

TEST(ServerWire, RequestItemsBecomeValues)
{
    // 1010, bool, -5, "1000\0x", array(3), bin "abc", nil, map(0), double
    const QByteArray body = Hex("cd03f2c3fba63130303000789" "3c403616263c080cb3ff0000000000000");
    const QVariantList values = ServerWire::decodeRequestBody(body);
    ASSERT_EQ(values.size(), 6);
    EXPECT_EQ(values[0].toInt(), 1010);
    EXPECT_EQ(values[1].toBool(), true);
    EXPECT_EQ(values[2].toInt(), -5);
    EXPECT_EQ(values[3].toString(), "1000");
    EXPECT_EQ(values[4].toInt(), 3);
    EXPECT_EQ(values[5].toByteArray(), "abc");
    // A cut item ends the decoding.
    EXPECT_EQ(ServerWire::decodeRequestBody(Hex("cd03e8cd03")).size(), 1);
    bool ok = false;
    EXPECT_EQ(ServerWire::toNumber(QString("1000"), &ok), 1000);
    EXPECT_TRUE(ok);
    EXPECT_EQ(ServerWire::toNumber(QString("abc"), &ok), 0);
    EXPECT_FALSE(ok);
}

TEST(ServerWire, ResponsesUseTheShortestFormsAndFitOrFail)
{
    QByteArray body;
    ASSERT_TRUE(ServerWire::encodeResponseBody(1000, {0, true}, &body));
    EXPECT_EQ(ServerWire::frame(body).toHex(), "1b1b1b1b05cd03e800c3");
    ASSERT_TRUE(ServerWire::encodeResponseBody(1009, {0, QByteArray("xy"), -1, 200u, QStringList{"a", "b"}}, &body));
    EXPECT_EQ(body.toHex(), "cd03f10092c4027879ffccc892a161a162");
    // A read as large as a response may carry fits; one byte more does not.
    EXPECT_TRUE(ServerWire::encodeResponseBody(1009, {0, QByteArray(ServerWire::kMaxReadPayload, 'x')}, &body));
    EXPECT_EQ(body.size(), ServerWire::kResponseBodySize);
    EXPECT_FALSE(ServerWire::encodeResponseBody(1009, {0, QByteArray(ServerWire::kMaxReadPayload + 1, 'x')}, &body));
    // A long body gets a uint 16 length.
    EXPECT_EQ(ServerWire::frame(QByteArray(300, 'a')).left(7).toHex(), "1b1b1b1bcd012c");
}

TEST(ServerWire, NoticeLayouts)
{
    const QByteArray data = ServerWire::dataNotice(2, 0x0011223344556677ull);
    ASSERT_EQ(data.size(), 48);
    EXPECT_EQ(data.left(4), "DaTa");
    EXPECT_EQ(qFromLittleEndian<qint32>(data.constData() + 8), 2);
    EXPECT_EQ(qFromLittleEndian<quint64>(data.constData() + 16), 0x0011223344556677ull);
    EXPECT_EQ(data.mid(24), QByteArray(24, '\0'));

    const QByteArray disc = ServerWire::disconnectNotice(3, "VT5_123456789ABCDEF", "00:11:22:33:44:55");
    ASSERT_EQ(disc.size(), 48);
    EXPECT_EQ(disc.left(4), "DiSc");
    EXPECT_EQ(qFromLittleEndian<qint32>(disc.constData() + 8), 3);
    EXPECT_EQ(disc.mid(12, 16), QByteArray("VT5_123456789AB") + QByteArray(1, '\0'));
    EXPECT_EQ(disc.mid(28, 18), QByteArray("00:11:22:33:44:55") + QByteArray(1, '\0'));
    EXPECT_EQ(ServerWire::shortNotice("DaTa"), QByteArray("DaTa") + QByteArray(12, '\0'));
    EXPECT_EQ(ServerWire::endNotice(), "DiSc");
    EXPECT_EQ(ServerWire::noticePort(65535), 0);
    EXPECT_EQ(ServerWire::noticePort(40000), 40001);
}

TEST(QRingBuffer, WrapsDropsWhatDoesNotFitAndFindsAcrossTheWrap)
{
    QRingBuffer ring(8);
    EXPECT_EQ(ring.write("abc"), 0);  // not active yet
    ring.setActive(true);
    EXPECT_EQ(ring.write("abcdef"), 6);
    EXPECT_EQ(ring.read(4), "abcd");
    EXPECT_EQ(ring.write("ghijklmn"), 6);  // two bytes dropped
    EXPECT_TRUE(ring.contains("fghi"));
    EXPECT_EQ(ring.peek(8), "efghijkl");
    ring.skip(-1);
    EXPECT_TRUE(ring.isEmpty());
}

// The recogniser on a clock the test moves.
struct SRecogniser {
    QRingBuffer ring{ServerWire::kReceiveBufferSize};
    qint64 now = 0;
    RequestRecogniser recogniser{ring, [this] { return now; }};
    SRecogniser() { ring.setActive(true); }

    // Feeds bytes and runs the recogniser as far as it goes; the requests.
    QList<QByteArray> Feed(const QByteArray& bytes)
    {
        ring.write(bytes);
        recogniser.restartTimer();
        return Run();
    }
    QList<QByteArray> Run()
    {
        QList<QByteArray> requests;
        for (;;) {
            const RequestRecogniser::Result result = recogniser.step();
            if (result == RequestRecogniser::RequestReady)
                requests << recogniser.takeRequest();
            else if (result != RequestRecogniser::Progress)
                return requests;
        }
    }
};

TEST(RequestRecogniser, FindsRequestsBehindStrayBytesAndQuickMessages)
{
    SRecogniser r;
    LogCapture log;
    EXPECT_EQ(r.Feed(Hex("0102031b1b1b1b03cd03e8")), QList<QByteArray>{Hex("cd03e8")});
    EXPECT_EQ(log.Count("No frame marker found yet"), 3);
    // The quick message is consumed and answered by nothing.
    EXPECT_TRUE(r.Feed("[QXXXX]]").isEmpty());
    EXPECT_TRUE(log.Contains("Found quick command"));
    EXPECT_TRUE(r.ring.isEmpty());
    // Fed byte by byte, a request is found once.
    QList<QByteArray> found;
    for (char byte : Hex("1b1b1b1b03cd03e8"))
        found += r.Feed(QByteArray(1, byte));
    EXPECT_EQ(found, QList<QByteArray>{Hex("cd03e8")});
    // Length 0: an empty request, which the connection drops.
    EXPECT_EQ(r.Feed(Hex("1b1b1b1b00") + Hex("1b1b")), QList<QByteArray>{QByteArray()});
}

TEST(RequestRecogniser, BadLengthsAreRefusedOneByteAtATime)
{
    SRecogniser r;
    LogCapture log;
    EXPECT_TRUE(r.Feed(Hex("1b1b1b1bcd4000")).isEmpty());
    EXPECT_TRUE(log.Contains("Frame length too big 16384"));
    EXPECT_EQ(r.ring.count(), 2);  // one byte consumed, the marker search again
    r.ring.skip(-1);
    EXPECT_TRUE(r.Feed(Hex("1b1b1b1bce00000003")).isEmpty());
    EXPECT_TRUE(log.Contains("Frame length corrupt"));
}

TEST(RequestRecogniser, AStageWaitsAtMost500MsThenDropsEverything)
{
    SRecogniser r;
    LogCapture log;
    EXPECT_TRUE(r.Feed(Hex("1b1b1b1b05cd03")).isEmpty());
    r.now += 400;
    EXPECT_EQ(r.recogniser.step(), RequestRecogniser::NeedMore);
    EXPECT_EQ(r.recogniser.waitMs(), 101);
    r.now += 101;
    r.Run();
    EXPECT_TRUE(log.Contains("Timed out looking for frame data"));
    // The time-out counts from the connection's last request or response,
    // not from the stage that waited.
    EXPECT_TRUE(log.Contains("timed out @ 501"));
    EXPECT_TRUE(r.ring.isEmpty());
    r.now += 1000;
    r.recogniser.markActivity();
    EXPECT_TRUE(r.Feed(Hex("1b1b1b1b05")).isEmpty());
    r.now += 200;
    EXPECT_TRUE(r.Feed(Hex("cd")).isEmpty());
    r.now += 501;
    r.Run();
    EXPECT_TRUE(log.Contains("timed out @ 701"));
    EXPECT_TRUE(r.ring.isEmpty());
    // The beginning of a quick message waits for its rest ...
    EXPECT_TRUE(r.Feed("[QXX").isEmpty());
    EXPECT_EQ(r.ring.count(), 4);
    // ... and when it never comes the buffer is dropped and requests are
    // found again.
    r.now += 501;
    r.Run();
    EXPECT_TRUE(r.ring.isEmpty());
    EXPECT_EQ(r.Feed(Hex("1b1b1b1b03cd03e8")).size(), 1);
    // "[QXX" followed by something else is passed over.
    EXPECT_EQ(r.Feed(QByteArray("[QXXABCD") + Hex("1b1b1b1b03cd03e8")).size(), 1);
}

/*
 * Feeds a CUaTcpConnection byte buffers through Receive and checks the bytes it hands back, with
 * no socket involved. The helpers play the client: they build Hello, open, message and close
 * chunks, and ChunksOf cuts the replies apart again. A session has to run Hello, then open, then
 * messages, and the tests walk that path as well as departures from it. SEcho supplies the service
 * handler and counts its calls, which shows whether a request got through the protocol checks.
 */
#include "platform/opc/ua_service_header.h"
#include "platform/opc/ua_status_codes.h"
#include "platform/opc/ua_tcp_connection.h"
#include "platform/opc/tests/ua_test_bytes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace ua_tcp_connection_test {

namespace {

using namespace ua_test_bytes;
// Every Receive call gets this same time, so no result depends on the real clock.
constexpr int64_t kNow = 133000000000000000LL;

// Both sizes are seen from the client: the first bounds what the server may send, the second what
// it has to accept.
Bytes Hello(uint32_t receiveBufferSize = 65536, uint32_t sendBufferSize = 65536)
{
    return UaEncodeHello(SUaHello{0, receiveBufferSize, sendBufferSize, 0, 0, "opc.tcp://127.0.0.1:4840"});
}

// Encodes one message as the client would and joins its chunks into one buffer. Numbering starts
// again at 1 in each call, so messages built by separate calls carry no continuous sequence.
Bytes Chunks(const SUaSecureMessage& message, uint32_t chunkSize = 65536)
{
    uint32_t sequence = 1;
    std::vector<Bytes> chunks;
    // The two zeros are the peer's message size and chunk count limits, where 0 means no limit.
    EXPECT_EQ(CUaChunkAssembler::Split(message, chunkSize, 0, 0, sequence, chunks), kUaGood);
    Bytes out;
    for (const Bytes& c : chunks)
        out.insert(out.end(), c.begin(), c.end());
    return out;
}

// Leaves the channel and token ids at their defaults, since the client has neither before the
// server answers.
Bytes Open()
{
    SUaSecureMessage m;
    m.type = EUaTcpMessageType::kOpen;
    m.securityPolicyUri = kUaSecurityPolicyNone;
    m.requestId = 1;
    m.body = OpenRequestBody();
    return Chunks(m);
}

// The request id is always 2, which is the id the answer has to carry back. A chunkSize below the
// body size plus 24 header bytes gives several chunks.
Bytes Request(EUaTcpMessageType type, uint32_t channelId, uint32_t tokenId, Bytes body, uint32_t chunkSize = 65536)
{
    SUaSecureMessage m;
    m.type = type;
    m.secureChannelId = channelId;
    m.tokenId = tokenId;
    m.requestId = 2;
    m.body = std::move(body);
    return Chunks(m, chunkSize);
}

// What the server sent, cut into chunks as a client would.
std::vector<SUaTcpChunk> ChunksOf(const Bytes& bytes)
{
    CUaTcpFramer framer(1 << 20);
    framer.Append(bytes.data(), bytes.size());
    std::vector<SUaTcpChunk> out;
    SUaTcpChunk chunk;
    // The loop ends both when bytes run out and when the framer fails, so the Buffered check below
    // is what notices an incomplete chunk at the end.
    while (framer.Next(chunk) == CUaTcpFramer::kChunk)
        out.push_back(chunk);
    EXPECT_EQ(framer.Buffered(), 0u);
    return out;
}

// Gives the status of a reply that is exactly one Error chunk, and kUaGood for everything else,
// including an empty reply or an Acknowledge. A missing error therefore shows up as kUaGood where
// a bad status was expected.
uint32_t ErrorOf(const Bytes& bytes)
{
    const std::vector<SUaTcpChunk> chunks = ChunksOf(bytes);
    if (chunks.size() != 1 || chunks[0].header.type != EUaTcpMessageType::kError)
        return kUaGood;
    CUaBinaryReader r(chunks[0].body);
    return UaReadTcpError(r).error;
}

// A handler that answers each request with its body reversed, and counts.
struct SEcho {
    int calls = 0;
    std::size_t answerSize = 0;   // when not 0, the answer has this size
    CUaTcpConnection::ServiceHandler Handler()
    {
        // The handler captures this, so the SEcho must outlive the connection that holds the
        // handler; the tests declare it first for that reason. It also means answerSize is read at
        // call time.
        return [this](uint32_t, uint32_t, const Bytes& request) {
            ++calls;
            if (answerSize)
                return Bytes(answerSize, 0x5A);
            return Bytes(request.rbegin(), request.rend());
        };
    }
};

} // namespace

TEST(UaTcpConnection, HelloOpenRequestAndClose)
{
    SEcho echo;
    CUaTcpConnection connection(4, SUaTcpLimits{}, echo.Handler());

    // Hello() runs twice and yields two equal temporaries, one for the pointer and one for the
    // size. Both live to the end of the full expression, so the pointer stays valid during
    // Receive.
    std::vector<SUaTcpChunk> got = ChunksOf(connection.Receive(Hello().data(), Hello().size(), kNow));
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].header.type, EUaTcpMessageType::kAcknowledge);
    EXPECT_EQ(connection.EndpointUrl(), "opc.tcp://127.0.0.1:4840");

    const Bytes open = Open();
    got = ChunksOf(connection.Receive(open.data(), open.size(), kNow));
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].header.type, EUaTcpMessageType::kOpen);

    // Channel 4 is the number given to the constructor, and 1 is the token the connection accepts
    // after its first open.
    const Bytes request = Request(EUaTcpMessageType::kMessage, 4, 1, {1, 2, 3});
    got = ChunksOf(connection.Receive(request.data(), request.size(), kNow));
    ASSERT_EQ(got.size(), 1u);
    CUaChunkAssembler client(0, 0);
    SUaSecureMessage answer;
    ASSERT_EQ(client.Add(got[0], answer), CUaChunkAssembler::kMessage);
    EXPECT_EQ(answer.body, (Bytes{3, 2, 1}));
    EXPECT_EQ(answer.requestId, 2u);
    EXPECT_EQ(answer.secureChannelId, 4u);

    // A close gets no reply and leaves a good status. The request sent after it must be ignored,
    // so the handler count stays at 1.
    const Bytes close = Request(EUaTcpMessageType::kClose, 4, 1, {});
    EXPECT_TRUE(connection.Receive(close.data(), close.size(), kNow).empty());
    EXPECT_TRUE(connection.IsClosed());
    EXPECT_EQ(connection.CloseStatus(), kUaGood);
    EXPECT_TRUE(connection.Receive(request.data(), request.size(), kNow).empty());
    EXPECT_EQ(echo.calls, 1);
}

TEST(UaTcpConnection, ChunksBothWaysWithinTheAgreedSizes)
{
    SEcho echo;
    echo.answerSize = 20000;
    CUaTcpConnection connection(4, SUaTcpLimits{}, echo.Handler());
    const Bytes hello = Hello(8192, 8192);
    connection.Receive(hello.data(), hello.size(), kNow);
    EXPECT_EQ(connection.Limits().sendBufferSize, 8192u);
    const Bytes open = Open();
    connection.Receive(open.data(), open.size(), kNow);

    // A request in chunks of 8192 bytes, fed in pieces of 1000.
    const Bytes request = Request(EUaTcpMessageType::kMessage, 4, 1, Bytes(20000, 7), 8192);
    Bytes sent;
    // The request is 20000 + 3 * 24 = 20072 bytes, so it takes 21 calls, the last with 72 bytes.
    // Pieces and chunks end at different places, which makes the connection keep partial chunks
    // between calls.
    for (std::size_t at = 0; at < request.size(); at += 1000) {
        const std::size_t n = std::min<std::size_t>(1000, request.size() - at);
        const Bytes part = connection.Receive(request.data() + at, n, kNow);
        sent.insert(sent.end(), part.begin(), part.end());
    }
    EXPECT_EQ(echo.calls, 1);
    const std::vector<SUaTcpChunk> got = ChunksOf(sent);
    // Each 8192-byte chunk has room for 8168 bytes of body, so 20000 splits into 8168 + 8168 +
    // 3664.
    ASSERT_EQ(got.size(), 3u);
    CUaChunkAssembler client(0, 0);
    SUaSecureMessage answer;
    for (const SUaTcpChunk& c : got) {
        EXPECT_LE(c.header.size, 8192u);
        client.Add(c, answer);
    }
    EXPECT_EQ(answer.body, Bytes(20000, 0x5A));
}

TEST(UaTcpConnection, ResponseAboveTheClientsLimitBecomesAFault)
{
    SEcho echo;
    echo.answerSize = 5000;
    CUaTcpConnection connection(4, SUaTcpLimits{}, echo.Handler());
    // The fourth field limits a message to 4096 bytes. The 5000-byte answer would fit in one
    // 8192-byte chunk, so it is the message limit alone that stops it.
    const Bytes hello = UaEncodeHello(SUaHello{0, 8192, 8192, 4096, 0, "opc.tcp://x"});
    connection.Receive(hello.data(), hello.size(), kNow);
    const Bytes open = Open();
    connection.Receive(open.data(), open.size(), kNow);
    const Bytes request = Request(EUaTcpMessageType::kMessage, 4, 1, {1});
    const std::vector<SUaTcpChunk> got = ChunksOf(connection.Receive(request.data(), request.size(), kNow));
    ASSERT_EQ(got.size(), 1u);
    CUaChunkAssembler client(0, 0);
    SUaSecureMessage answer;
    ASSERT_EQ(client.Add(got[0], answer), CUaChunkAssembler::kMessage);
    CUaBinaryReader r(answer.body);
    // The type id precedes the response header in the body, so it has to be read first.
    EXPECT_EQ(UaReadMessageTypeId(r), kUaServiceFaultId);
    EXPECT_EQ(UaReadResponseHeader(r).serviceResult, kUaBadResponseTooLarge);
    EXPECT_FALSE(connection.IsClosed());
}

TEST(UaTcpConnection, BadInputGetsAnErrorAndClosesOnlyThisConnection)
{
    struct SCase {
        const char* name;
        std::vector<Bytes> before;   // accepted first
        Bytes bad;
        uint32_t status;
    };
    const Bytes garbage{'G', 'E', 'T', ' ', '/', ' ', 'H', 'T', 'T', 'P', '/', '1', '.', '1'};
    // Cuts 3 of the 24 URL bytes and lowers the size in the header from 56 to 53 to match. With
    // the old size the framer would wait for the missing bytes, and the Hello decoder would never
    // run.
    Bytes truncatedHello = Hello();
    truncatedHello.resize(truncatedHello.size() - 3);
    truncatedHello[4] = static_cast<uint8_t>(truncatedHello.size());
    Bytes lengthHello = UaEncodeHello(SUaHello{0, 65536, 65536, 0, 0, ""});
    // Bytes 28 to 31 hold the URL length, after the 8-byte header and five 4-byte fields; the
    // lowest byte comes first, so byte 31 is the top one.
    lengthHello[28] = 0x00;
    lengthHello[31] = 0x80;   // URL length 2^31
    // In the case above the agreed size, the body of 9000 plus 24 header bytes gives one chunk of
    // 9024, because the split size is 10000. That exceeds the 8192 the client announced as its
    // send size.
    const SCase cases[] = {
        {"bytes before HEL", {}, garbage, kUaBadTcpMessageTypeInvalid},
        {"OPN before HEL", {}, Open(), kUaBadTcpMessageTypeInvalid},
        {"truncated HEL body", {}, truncatedHello, kUaBadDecodingError},
        {"HEL with a URL length of 2^31", {}, lengthHello, kUaBadDecodingError},
        {"HEL with tiny buffers", {}, Hello(1024, 1024), kUaBadTcpNotEnoughResources},
        {"second HEL", {Hello()}, Hello(), kUaBadTcpMessageTypeInvalid},
        {"MSG before OPN", {Hello()}, Request(EUaTcpMessageType::kMessage, 4, 1, {1}), kUaBadTcpSecureChannelUnknown},
        {"unknown message type", {Hello()}, Bytes{'X', 'Y', 'Z', 'F', 8, 0, 0, 0}, kUaBadTcpMessageTypeInvalid},
        {"chunk above the agreed size", {Hello(65536, 8192)},
         Request(EUaTcpMessageType::kMessage, 4, 1, Bytes(9000, 1), 10000), kUaBadTcpMessageTooLarge},
        {"MSG on another channel", {Hello(), Open()}, Request(EUaTcpMessageType::kMessage, 5, 1, {1}),
         kUaBadTcpSecureChannelUnknown},
        {"MSG under an unknown token", {Hello(), Open()}, Request(EUaTcpMessageType::kMessage, 4, 9, {1}),
         kUaBadSecureChannelTokenUnknown},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SEcho echo;
        CUaTcpConnection connection(4, SUaTcpLimits{}, echo.Handler());
        for (const Bytes& b : c.before) {
            const Bytes reply = connection.Receive(b.data(), b.size(), kNow);
            ASSERT_FALSE(connection.IsClosed());
            // An Acknowledge or open reply also reads as kUaGood here, so this only rules out an
            // Error.
            ASSERT_EQ(ErrorOf(reply), kUaGood);
        }
        EXPECT_EQ(ErrorOf(connection.Receive(c.bad.data(), c.bad.size(), kNow)), c.status);
        EXPECT_TRUE(connection.IsClosed());
        EXPECT_EQ(connection.CloseStatus(), c.status);
        EXPECT_EQ(echo.calls, 0);
    }
}

TEST(UaTcpConnection, OneConnectionsFailureLeavesAnotherServing)
{
    SEcho echo;
    CUaTcpConnection healthy(1, SUaTcpLimits{}, echo.Handler());
    CUaTcpConnection broken(2, SUaTcpLimits{}, echo.Handler());
    // The braced list keeps its Bytes alive until the loop ends, so b never dangles.
    for (const Bytes& b : {Hello(), Open()})
        healthy.Receive(b.data(), b.size(), kNow);
    const Bytes garbage(16, 0xEE);
    broken.Receive(garbage.data(), garbage.size(), kNow);
    EXPECT_TRUE(broken.IsClosed());
    const Bytes request = Request(EUaTcpMessageType::kMessage, 1, 1, {9});
    EXPECT_EQ(ChunksOf(healthy.Receive(request.data(), request.size(), kNow)).size(), 1u);
    EXPECT_FALSE(healthy.IsClosed());
}

} // namespace ua_tcp_connection_test

namespace ua_tcp_connection_test {

// The fuzz seed of a whole session (Hello, open, one request, close) in one
// piece: every message is answered and the close is clean.
TEST(UaTcpConnection, ServesTheSessionSeedInOnePiece)
{
    std::FILE* f = std::fopen(KALVIX_SOURCE_DIR "/platform/opc/fuzz/corpus/stream-session.bin", "rb");
    ASSERT_NE(f, nullptr);
    Bytes stream(4096);
    // fread gives the true length and the buffer shrinks to it. A seed longer than 4096 bytes
    // would be cut off here.
    stream.resize(std::fread(stream.data(), 1, stream.size(), f));
    std::fclose(f);

    SEcho echo;
    // The request in the seed has to name channel 1, since a message for another channel is
    // refused.
    CUaTcpConnection connection(1, SUaTcpLimits{}, echo.Handler());
    const std::vector<SUaTcpChunk> got = ChunksOf(connection.Receive(stream.data(), stream.size(), kNow));
    // Four messages give three replies, because the close is not answered.
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].header.type, EUaTcpMessageType::kAcknowledge);
    EXPECT_EQ(got[1].header.type, EUaTcpMessageType::kOpen);
    EXPECT_EQ(got[2].header.type, EUaTcpMessageType::kMessage);
    EXPECT_EQ(echo.calls, 1);
    EXPECT_TRUE(connection.IsClosed());
    EXPECT_EQ(connection.CloseStatus(), kUaGood);
}

} // namespace ua_tcp_connection_test

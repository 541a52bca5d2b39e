/*
 * Checks the layers below a connection one at a time: the header and Hello codecs, the size
 * negotiation, the framer that cuts a byte stream into chunks, and the assembler that joins chunks
 * into messages and splits them again. Most input and expected output is put together field by
 * field with Header and MessageChunk, so a mistake shared by encoder and decoder can't hide.
 * ChunkOf passes such bytes through a framer to get the parsed chunk the assembler takes. Failures
 * are read from the Status of the reader, framer or assembler.
 */
#include "platform/opc/ua_chunk_assembler.h"
#include "platform/opc/ua_status_codes.h"
#include "platform/opc/ua_tcp_framer.h"
#include "platform/opc/ua_tcp_message.h"
#include "platform/opc/tests/ua_test_bytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ua_tcp_framing_test {

namespace {

using namespace ua_test_bytes;

// Writes the size exactly as given, without comparing it to what follows, so that wrong headers
// can be built too. The type needs at least three characters.
Bytes Header(const char* type, char chunkType, uint32_t size)
{
    return Concat({Bytes{static_cast<uint8_t>(type[0]), static_cast<uint8_t>(type[1]), static_cast<uint8_t>(type[2]),
                         static_cast<uint8_t>(chunkType)},
                   U32(size)});
}

// A MSG chunk: channel 7, token 1, its sequence number, request 42 and the body.
Bytes MessageChunk(char chunkType, uint32_t sequence, const Bytes& body, uint32_t requestId = 42)
{
    // Four fields of 4 bytes come before the body, so with the 8-byte header a chunk is 24 bytes
    // longer than its body: 3 bytes of body give a size of 27.
    const Bytes rest = Concat({U32(7), U32(1), U32(sequence), U32(requestId), body});
    return Concat({Header("MSG", chunkType, static_cast<uint32_t>(8 + rest.size())), rest});
}

// Expects the bytes to start with one whole chunk. When they don't, the expectation fails but the
// test goes on with a chunk that was never completed.
SUaTcpChunk ChunkOf(const Bytes& bytes)
{
    CUaTcpFramer framer(65536);
    framer.Append(bytes.data(), bytes.size());
    SUaTcpChunk chunk;
    EXPECT_EQ(framer.Next(chunk), CUaTcpFramer::kChunk);
    return chunk;
}

} // namespace

TEST(UaTcpMessages, HelloAcknowledgeAndErrorMatchTheirFixtures)
{
    SUaHello hello{0, 65536, 65536, 0, 0, "opc.tcp://127.0.0.1:4840"};
    // The size is 8 for the header, 20 for five numbers, 4 for the URL length and 24 for the URL:
    // 56.
    const Bytes helloBytes = Concat({Header("HEL", 'F', 56), U32(0), U32(65536), U32(65536), U32(0), U32(0),
                                     Text("opc.tcp://127.0.0.1:4840")});
    EXPECT_EQ(UaEncodeHello(hello), helloBytes);

    CUaBinaryReader reader(helloBytes);
    const SUaTcpHeader header = UaReadTcpHeader(reader);
    EXPECT_EQ(header.type, EUaTcpMessageType::kHello);
    EXPECT_EQ(header.size, 56u);
    const SUaHello back = UaReadHello(reader);
    // AtEnd proves that the decoder used up the whole message, which the field checks alone would
    // not show.
    EXPECT_TRUE(reader.Ok() && reader.AtEnd());
    EXPECT_EQ(back.endpointUrl, hello.endpointUrl);
    EXPECT_EQ(back.receiveBufferSize, 65536u);

    const SUaAcknowledge ack{0, 8192, 16384, 1000000, 10};
    EXPECT_EQ(UaEncodeAcknowledge(ack),
              Concat({Header("ACK", 'F', 28), U32(0), U32(8192), U32(16384), U32(1000000), U32(10)}));

    const Bytes error = UaEncodeTcpError(kUaBadTcpMessageTypeInvalid, "unknown message");
    // The size is 8 + 4 for the status + 4 for the text length + 15 for the text: 31.
    EXPECT_EQ(error, Concat({Header("ERR", 'F', 31), U32(kUaBadTcpMessageTypeInvalid), Text("unknown message")}));
    CUaBinaryReader errorReader(error);
    // Called only to move the reader past the 8 header bytes; UaReadTcpError starts at the status
    // field.
    UaReadTcpHeader(errorReader);
    const SUaTcpError e = UaReadTcpError(errorReader);
    EXPECT_EQ(e.error, kUaBadTcpMessageTypeInvalid);
    EXPECT_EQ(e.reason, "unknown message");
}

TEST(UaTcpMessages, BadHeadersAndHellosAreRefused)
{
    struct SCase {
        const char* name;
        Bytes bytes;
        bool hello;   // read a Hello after the header
        uint32_t status;
    };
    // The truncated Hello declares 20 bytes and has them: the header and three of the five
    // numbers. Its header is therefore accepted, and the failure comes from the Hello decoder
    // running out of input.
    const SCase cases[] = {
        {"unknown type", Header("XYZ", 'F', 8), false, kUaBadTcpMessageTypeInvalid},
        {"lower-case type", Header("hel", 'F', 8), false, kUaBadTcpMessageTypeInvalid},
        {"chunked hello", Header("HEL", 'C', 8), false, kUaBadTcpMessageTypeInvalid},
        {"message with chunk type X", Header("MSG", 'X', 24), false, kUaBadTcpMessageTypeInvalid},
        {"size below the header", Header("MSG", 'F', 7), false, kUaBadTcpMessageTypeInvalid},
        {"truncated header", Bytes{'H', 'E', 'L', 'F', 0x20}, false, kUaBadDecodingError},
        {"truncated hello", Concat({Header("HEL", 'F', 20), U32(0), U32(8192), U32(8192)}), true,
         kUaBadDecodingError},
        {"url above 4096 bytes",
         Concat({Header("HEL", 'F', 4125), U32(0), U32(8192), U32(8192), U32(0), U32(0), Text(std::string(4097, 'u'))}),
         true, kUaBadTcpEndpointUrlInvalid},
        {"url length 2^31", Concat({Header("HEL", 'F', 32), U32(0), U32(8192), U32(8192), U32(0), U32(0), U32(0x80000000u)}),
         true, kUaBadDecodingError},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CUaBinaryReader reader(c.bytes);
        UaReadTcpHeader(reader);
        if (c.hello)
            UaReadHello(reader);
        // The values returned by the reads are ignored, because the reader itself remembers the
        // failure.
        EXPECT_EQ(reader.Status(), c.status);
    }
}

TEST(UaTcpMessages, HelloNegotiationShrinksToTheClient)
{
    SUaTcpLimits limits;   // 65535 both ways
    SUaAcknowledge ack;
    // The sizes cross over: the client's receive size caps our send size, min(65535, 8192) = 8192,
    // and its send size caps our receive size, min(65535, 1048576) = 65535.
    const SUaHello hello{0, 8192, 1 << 20, 4096, 3, "opc.tcp://x"};
    ASSERT_EQ(UaNegotiateHello(hello, limits, ack), kUaGood);
    EXPECT_EQ(limits.sendBufferSize, 8192u);      // the client receives no more
    EXPECT_EQ(limits.receiveBufferSize, 65535u);  // ours is the smaller
    EXPECT_EQ(limits.peerMaxMessageSize, 4096u);
    EXPECT_EQ(limits.peerMaxChunkCount, 3u);
    // The Acknowledge repeats the agreed sizes from the server's side, so it must equal limits; if
    // the two differed, each end would work with other sizes.
    EXPECT_EQ(ack.receiveBufferSize, 65535u);
    EXPECT_EQ(ack.sendBufferSize, 8192u);

    SUaTcpLimits small;
    // One side that is too small is enough for a refusal: the send size of 8192 is acceptable, the
    // receive size of 1024 is not.
    const SUaHello tiny{0, 1024, 8192, 0, 0, ""};
    EXPECT_EQ(UaNegotiateHello(tiny, small, ack), kUaBadTcpNotEnoughResources);
}

TEST(UaTcpFramer, CutsTheStreamIntoChunksAsBytesArrive)
{
    const Bytes first = MessageChunk('F', 1, {1, 2, 3});
    const Bytes second = MessageChunk('F', 2, {4});
    const Bytes stream = Concat({first, second});
    CUaTcpFramer framer(65536);
    SUaTcpChunk chunk;
    std::vector<SUaTcpChunk> got;
    // One byte at a time: a chunk comes out only when it is whole.
    for (uint8_t b : stream) {
        // b is a copy that changes with each round, so the framer has to store the byte and not
        // the pointer.
        framer.Append(&b, 1);
        while (framer.Next(chunk) == CUaTcpFramer::kChunk)
            got.push_back(chunk);
    }
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].header.size, first.size());
    // The framer takes off only the 8-byte header. The channel, token, sequence and request fields
    // are still at the front of the body, for the assembler to read.
    EXPECT_EQ(got[0].body, Bytes(first.begin() + 8, first.end()));
    EXPECT_EQ(got[1].body, Bytes(second.begin() + 8, second.end()));
    EXPECT_EQ(framer.Buffered(), 0u);
    EXPECT_EQ(framer.Next(chunk), CUaTcpFramer::kNeedMore);
}

TEST(UaTcpFramer, GarbageOrAChunkAboveTheBufferStopsIt)
{
    struct SCase {
        const char* name;
        Bytes bytes;
        uint32_t status;
    };
    // The two oversized cases consist of a header alone, so the size has to be refused before any
    // of the body arrives; 8193 is just one above the limit of 8192.
    const SCase cases[] = {
        {"bytes before a header", Bytes{'G', 'E', 'T', ' ', '/', ' ', 'H', 'T', 'T', 'P'}, kUaBadTcpMessageTypeInvalid},
        {"chunk above the buffer", Header("MSG", 'F', 8193), kUaBadTcpMessageTooLarge},
        {"size 2^31", Header("MSG", 'F', 0x80000000u), kUaBadTcpMessageTooLarge},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CUaTcpFramer framer(8192);
        framer.Append(c.bytes.data(), c.bytes.size());
        SUaTcpChunk chunk;
        EXPECT_EQ(framer.Next(chunk), CUaTcpFramer::kFailed);
        EXPECT_EQ(framer.Status(), c.status);
        // It stays stopped, whatever comes after.
        const Bytes good = MessageChunk('F', 1, {});
        // This chunk is valid and would be accepted by a fresh framer, so the failure below can
        // only come from the remembered state.
        framer.Append(good.data(), good.size());
        EXPECT_EQ(framer.Next(chunk), CUaTcpFramer::kFailed);
    }
}

TEST(UaChunkAssembler, JoinsChunksAndHonoursAbort)
{
    CUaChunkAssembler assembler(0, 0);
    SUaSecureMessage message;
    EXPECT_EQ(assembler.Add(ChunkOf(MessageChunk('C', 5, {1, 2})), message), CUaChunkAssembler::kNeedMore);
    EXPECT_EQ(assembler.Add(ChunkOf(MessageChunk('C', 6, {3})), message), CUaChunkAssembler::kNeedMore);
    ASSERT_EQ(assembler.Add(ChunkOf(MessageChunk('F', 7, {4, 5})), message), CUaChunkAssembler::kMessage);
    EXPECT_EQ(message.body, (Bytes{1, 2, 3, 4, 5}));
    EXPECT_EQ(message.secureChannelId, 7u);
    EXPECT_EQ(message.tokenId, 1u);
    // A joined message keeps the sequence number of its first chunk, 5, and not that of its last,
    // 7.
    EXPECT_EQ(message.sequenceNumber, 5u);
    EXPECT_EQ(message.requestId, 42u);

    EXPECT_EQ(assembler.Add(ChunkOf(MessageChunk('C', 8, {9})), message), CUaChunkAssembler::kNeedMore);
    // The abort drops the byte 9 collected just before. The next message then has the body 6 alone
    // and may use another request id, so nothing of the aborted request is left behind.
    EXPECT_EQ(assembler.Add(ChunkOf(MessageChunk('A', 9, Concat({U32(kUaBadRequestTooLarge), Text("")}))), message),
              CUaChunkAssembler::kAborted);
    ASSERT_EQ(assembler.Add(ChunkOf(MessageChunk('F', 10, {6}, 43)), message), CUaChunkAssembler::kMessage);
    EXPECT_EQ(message.body, (Bytes{6}));
    EXPECT_EQ(message.requestId, 43u);
}

TEST(UaChunkAssembler, ReadsTheOpenSecurityHeader)
{
    const std::string none = "http://opcfoundation.org/UA/SecurityPolicy#None";
    // An open chunk has no token id. The policy text follows the channel id, then come two byte
    // strings with length -1, meaning absent, and then the sequence number and request id.
    const Bytes rest = Concat({U32(0), Text(none), U32(0xFFFFFFFFu), U32(0xFFFFFFFFu), U32(1), U32(1), Bytes{0xBE}});
    SUaSecureMessage message;
    CUaChunkAssembler assembler(0, 0);
    ASSERT_EQ(assembler.Add(ChunkOf(Concat({Header("OPN", 'F', static_cast<uint32_t>(8 + rest.size())), rest})), message),
              CUaChunkAssembler::kMessage);
    EXPECT_EQ(message.type, EUaTcpMessageType::kOpen);
    EXPECT_EQ(message.securityPolicyUri, none);
    EXPECT_EQ(message.body, (Bytes{0xBE}));
}

TEST(UaChunkAssembler, BrokenChunksAndLimitsFailTheConnection)
{
    struct SCase {
        const char* name;
        std::vector<Bytes> chunks;
        uint32_t maxMessageSize;
        uint32_t maxChunkCount;
        uint32_t status;
    };
    // The declared sizes match the bytes in every case, so ChunkOf passes them and the failure is
    // the assembler's own. The limits are just exceeded: a third chunk where 2 are allowed, and 3
    // + 2 = 5 bytes of body where 4 are.
    const SCase cases[] = {
        {"too many chunks", {MessageChunk('C', 1, {1}), MessageChunk('C', 2, {2}), MessageChunk('F', 3, {3})}, 0, 2,
         kUaBadTcpMessageTooLarge},
        {"message too large", {MessageChunk('C', 1, {1, 2, 3}), MessageChunk('F', 2, {4, 5})}, 4, 0,
         kUaBadTcpMessageTooLarge},
        {"interleaved requests", {MessageChunk('C', 1, {1}), MessageChunk('F', 2, {2}, 99)}, 0, 0,
         kUaBadTcpMessageTypeInvalid},
        {"truncated sequence header", {Concat({Header("MSG", 'F', 18), U32(7), U32(1), Bytes{0, 0}})}, 0, 0,
         kUaBadDecodingError},
        {"hello where a secure chunk belongs", {Concat({Header("HEL", 'F', 8)})}, 0, 0, kUaBadTcpMessageTypeInvalid},
        {"open with a policy length of 2^31", {Concat({Header("OPN", 'F', 16), U32(0), U32(0x80000000u)})}, 0, 0,
         kUaBadDecodingError},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CUaChunkAssembler assembler(c.maxMessageSize, c.maxChunkCount);
        SUaSecureMessage message;
        // Starts as kNeedMore so that a case which never reaches a failure can't pass.
        CUaChunkAssembler::EResult last = CUaChunkAssembler::kNeedMore;
        for (const Bytes& bytes : c.chunks) {
            last = assembler.Add(ChunkOf(bytes), message);
            // Stops at the first failure, so that last and Status both describe the chunk that
            // caused it.
            if (last == CUaChunkAssembler::kFailed)
                break;
        }
        EXPECT_EQ(last, CUaChunkAssembler::kFailed);
        EXPECT_EQ(assembler.Status(), c.status);
    }
}

TEST(UaChunkAssembler, SplitsWithinTheSendBufferAndJoinsBack)
{
    SUaSecureMessage out;
    out.secureChannelId = 7;
    out.tokenId = 1;
    out.requestId = 42;
    for (int i = 0; i < 100; ++i)
        out.body.push_back(static_cast<uint8_t>(i));
    // 24 bytes of headers leave 40 bytes of body in a 64-byte chunk: 3 chunks.
    uint32_t sequence = 10;
    std::vector<Bytes> chunks;
    ASSERT_EQ(CUaChunkAssembler::Split(out, 64, 0, 0, sequence, chunks), kUaGood);
    ASSERT_EQ(chunks.size(), 3u);
    // Split takes the first number to use and leaves the next free one: the chunks get 10, 11 and
    // 12. The caller passes the same variable on to continue the numbering.
    EXPECT_EQ(sequence, 13u);
    EXPECT_EQ(chunks[0].size(), 64u);
    EXPECT_EQ(chunks[2].size(), 24u + 20u);
    // Byte 3 of a chunk is its chunk type: C for one with more to follow, F for the final one.
    EXPECT_EQ(chunks[0][3], 'C');
    EXPECT_EQ(chunks[2][3], 'F');

    CUaChunkAssembler assembler(0, 0);
    SUaSecureMessage back;
    CUaChunkAssembler::EResult result = CUaChunkAssembler::kNeedMore;
    for (const Bytes& c : chunks)
        result = assembler.Add(ChunkOf(c), back);
    ASSERT_EQ(result, CUaChunkAssembler::kMessage);
    EXPECT_EQ(back.body, out.body);
    EXPECT_EQ(back.sequenceNumber, 10u);

    // An empty body is one final chunk.
    SUaSecureMessage empty = out;
    empty.body.clear();
    ASSERT_EQ(CUaChunkAssembler::Split(empty, 64, 0, 0, sequence, chunks), kUaGood);
    // The vector still held three chunks from the first call, so a count of 1 also shows that
    // Split replaces its contents.
    EXPECT_EQ(chunks.size(), 1u);

    // The peer's limits.
    EXPECT_EQ(CUaChunkAssembler::Split(out, 64, 99, 0, sequence, chunks), kUaBadResponseTooLarge);
    // The 100-byte body needs 3 chunks of 64 bytes, one more than this peer takes.
    EXPECT_EQ(CUaChunkAssembler::Split(out, 64, 0, 2, sequence, chunks), kUaBadResponseTooLarge);
    // 24 bytes are used up by the headers alone and leave no room for body, so no number of chunks
    // would do. That is an error of its own, apart from the peer's limits.
    EXPECT_EQ(CUaChunkAssembler::Split(out, 24, 0, 0, sequence, chunks), kUaBadTcpInternalError);
}

} // namespace ua_tcp_framing_test

/*
 * Add reads the security and sequence headers of an incoming chunk, appends the rest to m_pending
 * and hands the message over at its final chunk. Split does the reverse without touching any
 * object state; the caller keeps the sequence counter. One assembler holds one unfinished message
 * at a time, and its first failure is final.
 */
#include "platform/opc/ua_chunk_assembler.h"

#include "platform/opc/ua_status_codes.h"

#include <algorithm>

CUaChunkAssembler::CUaChunkAssembler(uint32_t maxMessageSize, uint32_t maxChunkCount)
    : m_maxMessageSize(maxMessageSize), m_maxChunkCount(maxChunkCount)
{
}

void CUaChunkAssembler::SetLimits(uint32_t maxMessageSize, uint32_t maxChunkCount)
{
    m_maxMessageSize = maxMessageSize;
    m_maxChunkCount = maxChunkCount;
}

CUaChunkAssembler::EResult CUaChunkAssembler::Add(const SUaTcpChunk& chunk, SUaSecureMessage& message)
{
    // A failure stays, so no chunk after a broken one can be joined to the half-built message.
    if (m_status != 0)
        return kFailed;
    const EUaTcpMessageType type = chunk.header.type;
    if (type != EUaTcpMessageType::kOpen && type != EUaTcpMessageType::kMessage && type != EUaTcpMessageType::kClose) {
        m_status = kUaBadTcpMessageTypeInvalid;
        return kFailed;
    }
    CUaBinaryReader reader(chunk.body);
    SUaSecureMessage part;
    part.type = type;
    part.secureChannelId = reader.ReadUInt32();
    // An OPN chunk carries the policy and certificates where the other types carry a token id.
    // Reading the wrong set would shift the sequence number and the body.
    if (type == EUaTcpMessageType::kOpen) {
        part.securityPolicyUri = reader.ReadString();
        part.senderCertificate = reader.ReadByteString();
        part.receiverThumbprint = reader.ReadByteString();
    } else {
        part.tokenId = reader.ReadUInt32();
    }
    part.sequenceNumber = reader.ReadUInt32();
    part.requestId = reader.ReadUInt32();
    if (!reader.Ok()) {
        m_status = reader.Status();
        return kFailed;
    }

    if (m_open && (part.type != m_pending.type || part.requestId != m_pending.requestId ||
                   part.secureChannelId != m_pending.secureChannelId)) {
        // Chunks of two messages are never interleaved.
        m_status = kUaBadTcpMessageTypeInvalid;
        return kFailed;
    }
    // The abort is handled only after the checks above, so it cannot drop another request's
    // message. Its own body is not kept.
    if (chunk.header.chunkType == 'A') {
        m_open = false;
        m_chunkCount = 0;
        m_pending = {};
        return kAborted;
    }
    // The header fields of the whole message, among them the sequence number, come from this first
    // chunk.
    if (!m_open) {
        m_pending = part;
        m_pending.body.clear();
        m_open = true;
        m_chunkCount = 0;
    }
    ++m_chunkCount;
    const std::size_t piece = reader.Remaining();
    // Checked before the insert, so the stored body never exceeds the limit.
    if ((m_maxChunkCount != 0 && m_chunkCount > m_maxChunkCount) ||
        (m_maxMessageSize != 0 && m_pending.body.size() + piece > m_maxMessageSize)) {
        m_status = kUaBadTcpMessageTooLarge;
        return kFailed;
    }
    const std::size_t at = reader.Position();
    m_pending.body.insert(m_pending.body.end(), chunk.body.begin() + static_cast<std::ptrdiff_t>(at), chunk.body.end());
    if (chunk.header.chunkType == 'C')
        return kNeedMore;
    message = std::move(m_pending);
    // Moving leaves the plain numbers in place, so the pending message is reset explicitly.
    m_pending = {};
    m_open = false;
    m_chunkCount = 0;
    return kMessage;
}

uint32_t CUaChunkAssembler::Split(const SUaSecureMessage& message, uint32_t sendBufferSize, uint32_t peerMaxMessageSize,
                                  uint32_t peerMaxChunkCount, uint32_t& nextSequenceNumber,
                                  std::vector<std::vector<uint8_t>>& chunks)
{
    chunks.clear();
    CUaBinaryWriter security;
    if (message.type == EUaTcpMessageType::kOpen) {
        security.WriteString(message.securityPolicyUri);
        if (message.senderCertificate.empty())
            security.WriteNullString();
        else
            security.WriteByteString(message.senderCertificate);
        if (message.receiverThumbprint.empty())
            security.WriteNullString();
        else
            security.WriteByteString(message.receiverThumbprint);
    } else {
        security.WriteUInt32(message.tokenId);
    }
    // The bytes each chunk spends besides its body: TCP header, channel id, security header, then
    // sequence number and request id. With an 8-byte TCP header a MSG chunk spends 24.
    const std::size_t overhead = kUaTcpHeaderSize + 4 + security.Size() + 8;
    if (sendBufferSize <= overhead)
        return kUaBadTcpInternalError;
    const std::size_t room = sendBufferSize - overhead;
    if (peerMaxMessageSize != 0 && message.body.size() > peerMaxMessageSize)
        return kUaBadResponseTooLarge;
    // Rounds up. With 65511 bytes of room, a body of 70000 gives two chunks, the second holding
    // 4489 bytes. An empty body still needs one chunk to carry its headers.
    const std::size_t count = std::max<std::size_t>(1, (message.body.size() + room - 1) / room);
    if (peerMaxChunkCount != 0 && count > peerMaxChunkCount)
        return kUaBadResponseTooLarge;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t from = i * room;
        const std::size_t length = std::min(room, message.body.size() - std::min(from, message.body.size()));
        CUaBinaryWriter w;
        UaWriteTcpHeader(w, message.type, i + 1 == count ? 'F' : 'C', static_cast<uint32_t>(overhead + length));
        w.WriteUInt32(message.secureChannelId);
        w.WriteBytes(security.Bytes());
        // The counter moves only here, after the limit checks, so a refused message uses up no
        // sequence numbers.
        w.WriteUInt32(nextSequenceNumber++);
        w.WriteUInt32(message.requestId);
        w.WriteBytes(message.body.data() + from, length);
        chunks.push_back(w.Take());
    }
    return kUaGood;
}

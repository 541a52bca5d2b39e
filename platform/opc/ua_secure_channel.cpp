/*
 * Issues and renews the token of one connection's channel and judges later messages by it. Open
 * checks and decodes the whole request before it changes any state, so a refused OPN leaves the
 * tokens as they were. Accept then admits messages under the current token or, after a renewal,
 * the one before it, and Reply stamps answers with the current one. Time comes in from the caller
 * as DateTime ticks, so no clock is read here.
 */
#include "platform/opc/ua_secure_channel.h"

#include "platform/opc/ua_service_header.h"
#include "platform/opc/ua_status_codes.h"

#include <algorithm>

const char* const kUaSecurityPolicyNone = "http://opcfoundation.org/UA/SecurityPolicy#None";

CUaSecureChannel::CUaSecureChannel(uint32_t channelId) : m_channelId(channelId) {}

// DateTime ticks are 100 ns, 10000 to a millisecond: a lifetime of 3600000 ms gives 45000000000
// ticks, or 75 minutes. The cast comes first because that product does not fit in 32 bits.
bool CUaSecureChannel::Expired(int64_t createdAt, int64_t now) const
{
    // A quarter of the lifetime more, as the client renews late on a busy machine.
    const int64_t ticks = static_cast<int64_t>(m_lifetime) * 10000 * 5 / 4;
    return now - createdAt > ticks;
}

uint32_t CUaSecureChannel::Open(const SUaSecureMessage& request, int64_t now, SUaSecureMessage& response)
{
    if (request.type != EUaTcpMessageType::kOpen)
        return kUaBadTcpMessageTypeInvalid;
    if (request.securityPolicyUri != kUaSecurityPolicyNone)
        return kUaBadSecurityPolicyRejected;
    CUaBinaryReader reader(request.body);
    // A type id that could not be read also compares unequal; the Ok test leaves that failure its
    // own status.
    if (UaReadMessageTypeId(reader) != kUaOpenSecureChannelRequestId && reader.Ok())
        reader.Fail(kUaBadTcpMessageTypeInvalid);
    const SUaRequestHeader header = UaReadRequestHeader(reader);
    SUaOpenSecureChannelRequest open;
    open.clientProtocolVersion = reader.ReadUInt32();
    open.requestType = reader.ReadInt32();
    open.securityMode = reader.ReadInt32();
    open.clientNonce = reader.ReadByteString();
    open.requestedLifetime = reader.ReadUInt32();
    if (!reader.Ok())
        return reader.Status();
    if (open.securityMode != 1)
        return kUaBadSecurityModeRejected;
    if (open.requestType == 0) {
        if (m_open)
            return kUaBadRequestTypeInvalid;
    } else if (open.requestType == 1) {
        if (!m_open)
            return kUaBadRequestTypeInvalid;
        if (request.secureChannelId != m_channelId)
            return kUaBadTcpSecureChannelUnknown;
    } else {
        return kUaBadRequestTypeInvalid;
    }

    // A request for 0 ms gets 10000 and one for two hours gets 3600000; the client learns the
    // granted value from the response.
    m_lifetime = std::clamp(open.requestedLifetime, kMinLifetime, kMaxLifetime);
    // The outgoing token is kept before its id is overwritten; on a first issue there is none to
    // keep.
    if (m_open) {
        m_previousTokenId = m_tokenId;
        m_previousCreatedAt = m_tokenCreatedAt;
    }
    m_open = true;
    // After 4294967295 the id goes to 1, since 0 stands for no previous token.
    m_tokenId = m_tokenId + 1 == 0 ? 1 : m_tokenId + 1;
    m_tokenCreatedAt = now;

    CUaBinaryWriter body;
    UaWriteMessageTypeId(body, kUaOpenSecureChannelResponseId);
    UaWriteResponseHeader(body, SUaResponseHeader{now, header.requestHandle, kUaGood});
    body.WriteUInt32(0);   // server protocol version
    body.WriteUInt32(m_channelId);
    body.WriteUInt32(m_tokenId);
    body.WriteDateTime(now);
    body.WriteUInt32(m_lifetime);
    body.WriteNullString();   // server nonce: none under policy None

    response = SUaSecureMessage{};
    response.type = EUaTcpMessageType::kOpen;
    response.secureChannelId = m_channelId;
    response.securityPolicyUri = kUaSecurityPolicyNone;
    response.requestId = request.requestId;
    response.body = body.Take();
    return kUaGood;
}

uint32_t CUaSecureChannel::Accept(const SUaSecureMessage& message, int64_t now)
{
    if (message.type != EUaTcpMessageType::kMessage && message.type != EUaTcpMessageType::kClose)
        return kUaBadTcpMessageTypeInvalid;
    if (!m_open || message.secureChannelId != m_channelId)
        return kUaBadTcpSecureChannelUnknown;
    if (message.tokenId == m_tokenId) {
        if (Expired(m_tokenCreatedAt, now))
            return kUaBadSecureChannelTokenUnknown;
        m_previousTokenId = 0;   // the client has moved to the new token
        return kUaGood;
    }
    if (m_previousTokenId != 0 && message.tokenId == m_previousTokenId && !Expired(m_previousCreatedAt, now))
        return kUaGood;
    return kUaBadSecureChannelTokenUnknown;
}

SUaSecureMessage CUaSecureChannel::Reply(uint32_t requestId, std::vector<uint8_t> body) const
{
    SUaSecureMessage m;
    m.type = EUaTcpMessageType::kMessage;
    m.secureChannelId = m_channelId;
    m.tokenId = m_tokenId;
    m.requestId = requestId;
    m.body = std::move(body);
    return m;
}

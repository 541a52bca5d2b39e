/*
 * Turns one client's bytes into protocol steps and gathers the reply bytes in the `out` vector
 * handed down the calls. Receive takes chunks from the framer; Handle answers the Hello itself and
 * gives later chunks to the assembler; HandleMessage takes each whole message through the secure
 * channel to the service handler. Replies leave through Send, which cuts them to sizes the client
 * accepts. Each of these steps can end in Close, and m_state then stops the loop in Receive.
 */
#include "platform/opc/ua_tcp_connection.h"

#include "platform/opc/ua_service_header.h"
#include "platform/opc/ua_status_codes.h"

// The framer starts with the server's own buffer size, because the Hello must be cut before
// anything is agreed; Handle sets the agreed size afterwards. The assembler's two limits stay
// valid, since the negotiation does not change them.
CUaTcpConnection::CUaTcpConnection(uint32_t channelId, const SUaTcpLimits& limits, ServiceHandler handler)
    : m_limits(limits),
      m_handler(std::move(handler)),
      m_framer(limits.receiveBufferSize),
      m_assembler(limits.maxMessageSize, limits.maxChunkCount),
      m_channel(channelId)
{
}

std::vector<uint8_t> CUaTcpConnection::Receive(const uint8_t* data, std::size_t size, int64_t now)
{
    std::vector<uint8_t> out;
    if (m_state == kClosed)
        return out;
    m_framer.Append(data, size);
    SUaTcpChunk chunk;
    // One call may bring several chunks or only part of one; an incomplete chunk stays in the
    // framer for the next call. After a close the remaining bytes are not looked at.
    while (m_state != kClosed) {
        const CUaTcpFramer::EResult result = m_framer.Next(chunk);
        if (result == CUaTcpFramer::kNeedMore)
            break;
        if (result == CUaTcpFramer::kFailed) {
            Close(m_framer.Status(), out);
            break;
        }
        Handle(chunk, now, out);
    }
    return out;
}

void CUaTcpConnection::Close(uint32_t status, std::vector<uint8_t>& out)
{
    m_state = kClosed;
    m_closeStatus = status;
    // kUaGood closes without a word. A Bad status is put behind what `out` already holds, so
    // earlier answers still go first.
    if (status != kUaGood) {
        const std::vector<uint8_t> error = UaEncodeTcpError(status, "");
        out.insert(out.end(), error.begin(), error.end());
    }
}

void CUaTcpConnection::Handle(const SUaTcpChunk& chunk, int64_t now, std::vector<uint8_t>& out)
{
    if (m_state == kWaitHello) {
        if (chunk.header.type != EUaTcpMessageType::kHello) {
            Close(kUaBadTcpMessageTypeInvalid, out);
            return;
        }
        CUaBinaryReader reader(chunk.body);
        const SUaHello hello = UaReadHello(reader);
        if (!reader.Ok()) {
            Close(reader.Status(), out);
            return;
        }
        SUaAcknowledge ack;
        const uint32_t status = UaNegotiateHello(hello, m_limits, ack);
        if (status != kUaGood) {
            Close(status, out);
            return;
        }
        m_endpointUrl = hello.endpointUrl;
        // If the client sends at most 8192 bytes per chunk, a later chunk of 9000 fails the framer
        // even when the server itself would take 65535.
        m_framer.SetReceiveBufferSize(m_limits.receiveBufferSize);
        const std::vector<uint8_t> bytes = UaEncodeAcknowledge(ack);
        out.insert(out.end(), bytes.begin(), bytes.end());
        m_state = kWaitOpen;
        return;
    }
    SUaSecureMessage message;
    switch (m_assembler.Add(chunk, message)) {
    case CUaChunkAssembler::kNeedMore:
    // An aborted message gets no answer, and the connection goes on.
    case CUaChunkAssembler::kAborted:
        return;
    case CUaChunkAssembler::kFailed:
        Close(m_assembler.Status(), out);
        return;
    case CUaChunkAssembler::kMessage:
        HandleMessage(message, now, out);
        return;
    }
}

void CUaTcpConnection::HandleMessage(const SUaSecureMessage& message, int64_t now, std::vector<uint8_t>& out)
{
    if (message.type == EUaTcpMessageType::kOpen) {
        SUaSecureMessage response;
        const uint32_t status = m_channel.Open(message, now, response);
        if (status != kUaGood) {
            Close(status, out);
            return;
        }
        m_state = kOpen;
        Send(response, out);
        return;
    }
    const uint32_t status = m_channel.Accept(message, now);
    if (status != kUaGood) {
        Close(status, out);
        return;
    }
    if (message.type == EUaTcpMessageType::kClose) {
        Close(kUaGood, out);
        return;
    }
    // Runs inside Receive, so a slow handler holds up the caller. The two ids are what a later
    // answer needs to find its channel and request.
    std::vector<uint8_t> body = m_handler(m_channel.ChannelId(), message.requestId, message.body);
    if (!body.empty())
        Send(m_channel.Reply(message.requestId, std::move(body)), out);
}

std::vector<uint8_t> CUaTcpConnection::Respond(uint32_t requestId, std::vector<uint8_t> body)
{
    std::vector<uint8_t> out;
    if (m_state == kOpen && !body.empty())
        Send(m_channel.Reply(requestId, std::move(body)), out);
    return out;
}

void CUaTcpConnection::Send(const SUaSecureMessage& message, std::vector<uint8_t>& out)
{
    std::vector<std::vector<uint8_t>> chunks;
    uint32_t status = CUaChunkAssembler::Split(message, m_limits.sendBufferSize, m_limits.peerMaxMessageSize,
                                               m_limits.peerMaxChunkCount, m_sequenceNumber, chunks);
    if (status == kUaBadResponseTooLarge) {
        // The client cannot take the answer: a fault in its place.
        SUaSecureMessage replacement = message;
        replacement.body = UaEncodeServiceFault(0, kUaBadResponseTooLarge);
        // Zero for both peer limits means no limit, so the fault is not refused by the same limits
        // that stopped the answer.
        status = CUaChunkAssembler::Split(replacement, m_limits.sendBufferSize, 0, 0, m_sequenceNumber, chunks);
    }
    if (status != kUaGood) {
        Close(status, out);
        return;
    }
    for (const std::vector<uint8_t>& chunk : chunks)
        out.insert(out.end(), chunk.begin(), chunk.end());
}

#pragma once
// CUaTcpConnection: the protocol of one client connection, without the
// socket. Bytes from the socket go in, bytes to send come out: the Hello and
// its Acknowledge, the secure channel's open, then each request message
// handed whole to the service handler and its response sent back in chunks
// (at once, or later through Respond when the service answers later).
// Anything that breaks the protocol is answered with an Error message and
// the connection is closed; only this connection ends.

#include "platform/opc/ua_chunk_assembler.h"
#include "platform/opc/ua_secure_channel.h"
#include "platform/opc/ua_tcp_framer.h"
#include "platform/opc/ua_tcp_message.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CUaTcpConnection
{
public:
    // Gives the response body (type id first) for a request body that came
    // on the secure channel `channelId` in the message `requestId`; empty
    // when the answer comes later (Respond).
    using ServiceHandler = std::function<std::vector<uint8_t>(uint32_t channelId, uint32_t requestId,
                                                              const std::vector<uint8_t>& request)>;

    CUaTcpConnection(uint32_t channelId, const SUaTcpLimits& limits, ServiceHandler handler);

    // Takes what the socket gave (`now` in DateTime ticks) and returns what to
    // send. Once IsClosed(), the caller sends that and closes the socket.
    std::vector<uint8_t> Receive(const uint8_t* data, std::size_t size, int64_t now);
    bool IsClosed() const { return m_state == kClosed; }
    // The bytes that answer the request of message `requestId` with a body
    // the service gave later; nothing once closed.
    std::vector<uint8_t> Respond(uint32_t requestId, std::vector<uint8_t> body);
    // Why it closed: Good after the client's CloseSecureChannel.
    uint32_t CloseStatus() const { return m_closeStatus; }
    const std::string& EndpointUrl() const { return m_endpointUrl; }
    const SUaTcpLimits& Limits() const { return m_limits; }

private:
    enum EState { kWaitHello, kWaitOpen, kOpen, kClosed };

    void Handle(const SUaTcpChunk& chunk, int64_t now, std::vector<uint8_t>& out);
    void HandleMessage(const SUaSecureMessage& message, int64_t now, std::vector<uint8_t>& out);
    void Send(const SUaSecureMessage& message, std::vector<uint8_t>& out);
    void Close(uint32_t status, std::vector<uint8_t>& out);

    SUaTcpLimits m_limits;
    ServiceHandler m_handler;
    CUaTcpFramer m_framer;
    CUaChunkAssembler m_assembler;
    CUaSecureChannel m_channel;
    EState m_state = kWaitHello;
    uint32_t m_closeStatus = 0;
    uint32_t m_sequenceNumber = 1;
    std::string m_endpointUrl;
};

#pragma once
// CUaChunkAssembler: joins the chunks of secure-channel messages (OPN, MSG,
// CLO) into whole messages and splits outgoing messages into chunks, both
// within the agreed sizes. Only the None security policy is spoken, so the
// chunks carry their bodies in the clear.

#include "platform/opc/ua_tcp_framer.h"

#include <cstdint>
#include <string>
#include <vector>

struct SUaSecureMessage {
    EUaTcpMessageType type = EUaTcpMessageType::kMessage;
    uint32_t secureChannelId = 0;
    // OPN: the asymmetric security header.
    std::string securityPolicyUri;
    std::string senderCertificate;
    std::string receiverThumbprint;
    // MSG, CLO: the token the chunks were sent under.
    uint32_t tokenId = 0;
    uint32_t sequenceNumber = 0;   // of the first chunk
    uint32_t requestId = 0;
    std::vector<uint8_t> body;
};

class CUaChunkAssembler
{
public:
    enum EResult { kNeedMore, kMessage, kAborted, kFailed };

    // Limits of what is taken: the whole body and the count of chunks (0: no limit).
    CUaChunkAssembler(uint32_t maxMessageSize, uint32_t maxChunkCount);
    void SetLimits(uint32_t maxMessageSize, uint32_t maxChunkCount);

    // Takes one chunk of type OPN, MSG or CLO. kMessage: the message is whole
    // in `message`; kAborted: the sender gave the message up; kFailed: the
    // chunk breaks the protocol or a limit (Status() says which) and the
    // connection ends.
    EResult Add(const SUaTcpChunk& chunk, SUaSecureMessage& message);
    uint32_t Status() const { return m_status; }

    // The chunks of one outgoing message, each at most sendBufferSize bytes,
    // their sequence numbers counted on from nextSequenceNumber. Fails with
    // BadResponseTooLarge (BadRequestTooLarge is for the other direction)
    // when the message breaks the peer's limits (0: none).
    static uint32_t Split(const SUaSecureMessage& message, uint32_t sendBufferSize, uint32_t peerMaxMessageSize,
                          uint32_t peerMaxChunkCount, uint32_t& nextSequenceNumber,
                          std::vector<std::vector<uint8_t>>& chunks);

private:
    uint32_t m_maxMessageSize;
    uint32_t m_maxChunkCount;
    uint32_t m_status = 0;
    bool m_open = false;        // chunks of a message have come, its final one not yet
    uint32_t m_chunkCount = 0;
    SUaSecureMessage m_pending;
};

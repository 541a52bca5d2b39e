#pragma once
// CUaSecureChannel: the secure channel of one connection, security policy
// None only. It answers OpenSecureChannel requests (issuing the channel's
// first token, renewing it later) and checks that each message comes on this
// channel under a token still valid. The token the client renewed from stays
// good until the client first uses the new one.

#include "platform/opc/ua_chunk_assembler.h"

#include <cstdint>
#include <string>

extern const char* const kUaSecurityPolicyNone;

struct SUaOpenSecureChannelRequest {
    uint32_t clientProtocolVersion = 0;
    int32_t requestType = 0;    // 0 issue, 1 renew
    int32_t securityMode = 1;   // 1 None, 2 Sign, 3 SignAndEncrypt
    std::string clientNonce;
    uint32_t requestedLifetime = 0;   // ms
};

class CUaSecureChannel
{
public:
    // Shortest and longest token lifetimes granted, in milliseconds.
    static constexpr uint32_t kMinLifetime = 10 * 1000;
    static constexpr uint32_t kMaxLifetime = 60 * 60 * 1000;

    explicit CUaSecureChannel(uint32_t channelId);

    // Answers an OPN message (`now` in DateTime ticks). Good: `response` is
    // the OPN message to send. Bad: the status for the Error message that
    // closes the connection.
    uint32_t Open(const SUaSecureMessage& request, int64_t now, SUaSecureMessage& response);
    // Checks a MSG or CLO message: Good, or the status that closes the connection.
    uint32_t Accept(const SUaSecureMessage& message, int64_t now);
    // The MSG message of a response body under the current token.
    SUaSecureMessage Reply(uint32_t requestId, std::vector<uint8_t> body) const;

    bool IsOpen() const { return m_open; }
    uint32_t ChannelId() const { return m_channelId; }
    uint32_t TokenId() const { return m_tokenId; }
    uint32_t RevisedLifetime() const { return m_lifetime; }

private:
    bool Expired(int64_t createdAt, int64_t now) const;

    uint32_t m_channelId;
    bool m_open = false;
    uint32_t m_tokenId = 0;
    int64_t m_tokenCreatedAt = 0;
    uint32_t m_previousTokenId = 0;   // 0: none
    int64_t m_previousCreatedAt = 0;
    uint32_t m_lifetime = 0;
};

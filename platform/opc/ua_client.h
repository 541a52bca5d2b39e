#pragma once
// The client side of the services this server offers: request bodies, the
// reading of their responses, and CUaClient, a small blocking client over a
// socket (Hello, secure channel, anonymous session). The tests, the
// benchmark and the fuzz target's seeds speak through them.

#include "platform/opc/ua_address_space.h"
#include "platform/opc/ua_binary_reader.h"

#include <cstdint>
#include <string>
#include <vector>

struct SUaReadValueId {
    SUaNodeId nodeId;
    uint32_t attributeId = kUaAttrValue;
};

struct SUaBrowseResult {
    uint32_t status = 0;
    std::string continuationPoint;
    std::vector<SUaReferenceDescription> references;
};

// A service's answer: the response's type id and service result (a
// ServiceFault has type 397), and the reader placed after the header.
struct SUaResponse {
    uint32_t typeId = 0;
    uint32_t serviceResult = 0;
};

namespace UaRequests {

// The bodies (type id, request header with the token, the fields).
std::vector<uint8_t> CreateSession(const std::string& endpointUrl, double timeoutMs = 60000);
// identityTypeId 0: a null identity; 321 anonymous with `policyId`; any
// other id an identity of that type with an empty body.
std::vector<uint8_t> ActivateSession(const SUaNodeId& token, uint32_t identityTypeId = 321,
                                     const std::string& policyId = "anonymous");
std::vector<uint8_t> CloseSession(const SUaNodeId& token);
std::vector<uint8_t> Browse(const SUaNodeId& token, const std::vector<SUaNodeId>& nodes, uint32_t maxReferences = 0,
                            int32_t direction = 0, const SUaNodeId& referenceType = SUaNodeId::Numeric(0, 33));
std::vector<uint8_t> BrowseNext(const SUaNodeId& token, const std::vector<std::string>& points, bool release = false);
std::vector<uint8_t> Read(const SUaNodeId& token, const std::vector<SUaReadValueId>& items, int32_t timestamps = 2);
std::vector<uint8_t> Write(const SUaNodeId& token, const std::vector<SUaNodeId>& nodes, const SUaVariant& value);

// Reads the type id and response header.
SUaResponse ReadResponse(CUaBinaryReader& reader);
// The session id and token of a CreateSession response body.
bool ReadCreateSession(const std::vector<uint8_t>& body, SUaNodeId& sessionId, SUaNodeId& token);
std::vector<SUaBrowseResult> ReadBrowse(const std::vector<uint8_t>& body, uint32_t* serviceResult = nullptr);
std::vector<SUaDataValue> ReadRead(const std::vector<uint8_t>& body, uint32_t* serviceResult = nullptr);
std::vector<uint32_t> ReadWrite(const std::vector<uint8_t>& body, uint32_t* serviceResult = nullptr);

} // namespace UaRequests

class CUaClient
{
public:
    CUaClient() = default;
    ~CUaClient();
    CUaClient(const CUaClient&) = delete;
    CUaClient& operator=(const CUaClient&) = delete;

    // Connects, says Hello, opens a secure channel and, when asked, an
    // activated anonymous session. False when any step fails.
    bool Connect(const std::string& host, uint16_t port, bool withSession = true);
    void Close();
    // Sends a request body and waits for the response body (empty when the
    // connection failed or closed; Error() says why).
    std::vector<uint8_t> Call(const std::vector<uint8_t>& request);
    // Sends raw bytes (for bad-input tests).
    bool SendRaw(const std::vector<uint8_t>& bytes);
    // The next whole chunk's type and body; false when the connection closed.
    bool ReceiveChunk(std::string& type, std::vector<uint8_t>& body, int timeoutMs = 5000);

    const SUaNodeId& Token() const { return m_token; }
    uint32_t ChannelId() const { return m_channelId; }
    uint32_t TokenId() const { return m_tokenId; }
    const std::string& Error() const { return m_error; }

    std::vector<SUaDataValue> Read(const std::vector<SUaReadValueId>& items);
    std::vector<SUaBrowseResult> Browse(const std::vector<SUaNodeId>& nodes, uint32_t maxReferences = 0);

private:
    int m_fd = -1;
    std::vector<uint8_t> m_inbox;
    uint32_t m_channelId = 0;
    uint32_t m_tokenId = 0;
    uint32_t m_sequence = 1;
    uint32_t m_requestId = 1;
    SUaNodeId m_token;
    std::string m_error;
};

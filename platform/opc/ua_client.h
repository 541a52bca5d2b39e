#pragma once
// The client side of the services this server offers: request bodies, the
// reading of their responses, and CUaClient, a small blocking client over a
// socket (Hello, secure channel, anonymous session). The tests, the
// benchmark and the fuzz target's seeds speak through them.

#include "platform/opc/ua_address_space.h"
#include "platform/opc/ua_binary_reader.h"
#include "platform/opc/ua_subscription.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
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

// One item to monitor (MonitoredItemCreateRequest).
struct SUaMonitoredItemRequest {
    SUaReadValueId item;
    int32_t mode = kUaMonitoringReporting;
    SUaMonitoringParameters parameters;
};

// A CreateSubscription or ModifySubscription answer (id 0 for Modify).
struct SUaSubscriptionAnswer {
    uint32_t serviceResult = 0;
    uint32_t subscriptionId = 0;
    double publishingInterval = 0;
    uint32_t lifetimeCount = 0;
    uint32_t maxKeepAliveCount = 0;
};

// One value of a DataChangeNotification.
struct SUaDataChange {
    uint32_t clientHandle = 0;
    SUaDataValue value;
};

// A PublishResponse (or a Republish's message): its subscription, the
// message's number and data, the acknowledgements' results.
struct SUaPublishAnswer {
    uint32_t serviceResult = 0;
    uint32_t subscriptionId = 0;
    std::vector<uint32_t> availableSequenceNumbers;
    bool moreNotifications = false;
    uint32_t sequenceNumber = 0;
    int64_t publishTime = 0;
    // No notification data: a keep-alive.
    bool keepAlive = false;
    std::vector<SUaDataChange> changes;
    std::vector<uint32_t> statusChanges;
    std::vector<uint32_t> results;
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
std::vector<uint8_t> CreateSubscription(const SUaNodeId& token, double publishingIntervalMs, uint32_t lifetimeCount = 60,
                                        uint32_t maxKeepAliveCount = 10, uint32_t maxNotifications = 0,
                                        bool publishingEnabled = true);
std::vector<uint8_t> ModifySubscription(const SUaNodeId& token, uint32_t subscriptionId, double publishingIntervalMs,
                                        uint32_t lifetimeCount, uint32_t maxKeepAliveCount,
                                        uint32_t maxNotifications = 0);
std::vector<uint8_t> SetPublishingMode(const SUaNodeId& token, bool enabled, const std::vector<uint32_t>& subscriptions);
std::vector<uint8_t> DeleteSubscriptions(const SUaNodeId& token, const std::vector<uint32_t>& subscriptions);
std::vector<uint8_t> CreateMonitoredItems(const SUaNodeId& token, uint32_t subscriptionId,
                                          const std::vector<SUaMonitoredItemRequest>& items, int32_t timestamps = 2);
std::vector<uint8_t> ModifyMonitoredItems(const SUaNodeId& token, uint32_t subscriptionId,
                                          const std::vector<std::pair<uint32_t, SUaMonitoringParameters>>& items,
                                          int32_t timestamps = 2);
std::vector<uint8_t> SetMonitoringMode(const SUaNodeId& token, uint32_t subscriptionId, int32_t mode,
                                       const std::vector<uint32_t>& items);
std::vector<uint8_t> DeleteMonitoredItems(const SUaNodeId& token, uint32_t subscriptionId,
                                          const std::vector<uint32_t>& items);
// Acknowledgements as (subscription id, sequence number).
std::vector<uint8_t> Publish(const SUaNodeId& token, const std::vector<std::pair<uint32_t, uint32_t>>& acknowledgements,
                             uint32_t timeoutHintMs = 0);
std::vector<uint8_t> Republish(const SUaNodeId& token, uint32_t subscriptionId, uint32_t sequenceNumber);
// A DataChangeFilter as a monitoring filter.
SUaExtensionObject DataChangeFilter(int32_t trigger, uint32_t deadbandType = 0, double deadbandValue = 0);

// Reads the type id and response header.
SUaResponse ReadResponse(CUaBinaryReader& reader);
// The session id and token of a CreateSession response body.
bool ReadCreateSession(const std::vector<uint8_t>& body, SUaNodeId& sessionId, SUaNodeId& token);
std::vector<SUaBrowseResult> ReadBrowse(const std::vector<uint8_t>& body, uint32_t* serviceResult = nullptr);
std::vector<SUaDataValue> ReadRead(const std::vector<uint8_t>& body, uint32_t* serviceResult = nullptr);
std::vector<uint32_t> ReadWrite(const std::vector<uint8_t>& body, uint32_t* serviceResult = nullptr);
SUaSubscriptionAnswer ReadSubscription(const std::vector<uint8_t>& body);
// Create (with the item ids) or Modify results.
std::vector<SUaMonitoredItemResult> ReadMonitoredItems(const std::vector<uint8_t>& body,
                                                       uint32_t* serviceResult = nullptr);
// The results of SetPublishingMode, DeleteSubscriptions, SetMonitoringMode
// and DeleteMonitoredItems.
std::vector<uint32_t> ReadStatusResults(const std::vector<uint8_t>& body, uint32_t* serviceResult = nullptr);
// A PublishResponse or a RepublishResponse.
SUaPublishAnswer ReadPublish(const std::vector<uint8_t>& body);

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
    // connection failed or closed; Error() says why). Answers to other
    // requests that come meanwhile are kept for Receive.
    std::vector<uint8_t> Call(const std::vector<uint8_t>& request);
    // Sends a request without waiting: its request id, 0 when sending failed.
    uint32_t Send(const std::vector<uint8_t>& request);
    // The answer to a request sent (empty when it did not come in time).
    std::vector<uint8_t> Receive(uint32_t requestId, int timeoutMs = 5000);
    // The next answer to any request, kept or arriving; false when none came in time.
    bool ReceiveAny(uint32_t& requestId, std::vector<uint8_t>& body, int timeoutMs);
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
    // The next whole message from the server; false on time-out or a fault.
    bool ReceiveMessage(uint32_t& requestId, std::vector<uint8_t>& body, int timeoutMs);

    int m_fd = -1;
    std::map<uint32_t, std::vector<uint8_t>> m_kept;   // answers not asked for yet
    std::vector<uint8_t> m_inbox;
    uint32_t m_channelId = 0;
    uint32_t m_tokenId = 0;
    uint32_t m_sequence = 1;
    uint32_t m_requestId = 1;
    SUaNodeId m_token;
    std::string m_error;
};

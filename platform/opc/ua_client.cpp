/*
 * Builds OPC UA request bodies, decodes the matching answers, and carries both over one blocking
 * TCP connection. The UaRequests functions only turn values into bytes and back, while CUaClient
 * owns the socket and the ids the server hands out. Connect goes through hello, secure channel and
 * session in that order, and each step stores what later requests must carry. Send returns a
 * request id, and Receive waits for the answer with that id, putting answers to other requests
 * into m_kept.
 */
#include "platform/opc/ua_client.h"

#include "platform/opc/ua_chunk_assembler.h"
#include "platform/opc/ua_discovery_services.h"
#include "platform/opc/ua_node_services.h"
#include "platform/opc/ua_secure_channel.h"
#include "platform/opc/ua_session_services.h"
#include "platform/opc/ua_status_codes.h"
#include "platform/opc/ua_subscription_services.h"
#include "platform/opc/ua_tcp_framer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace {

// Writes what every request starts with: the type id, then the header. The request handle can be
// the same each time because answers are matched by the request id in the chunk, not by this
// handle.
void Begin(CUaBinaryWriter& w, uint32_t typeId, const SUaNodeId& token)
{
    UaWriteMessageTypeId(w, typeId);
    SUaRequestHeader header;
    header.authenticationToken = token;
    header.timestamp = UaDateTimeNow();
    header.requestHandle = 1;
    header.timeoutHint = 10000;
    UaWriteRequestHeader(w, header);
}

// The response's header and its operation count; 0 when it is a fault.
uint32_t BeginResults(CUaBinaryReader& r, uint32_t expected, uint32_t* serviceResult, std::size_t minSize)
{
    const SUaResponse response = UaRequests::ReadResponse(r);
    // When the header itself cannot be decoded, the reader's error takes the place of the service
    // result, so the caller sees a failure either way.
    if (serviceResult)
        *serviceResult = r.Ok() ? response.serviceResult : r.Status();
    // A fault comes under its own type id. Returning 0 keeps the caller's loop from reading its
    // bytes as results.
    if (!r.Ok() || response.typeId != expected)
        return 0;
    // The smallest size of one element lets the reader refuse a count that cannot fit in the bytes
    // left, before any element is read.
    return r.ReadArrayLength(minSize);
}

} // namespace

namespace UaRequests {

// The server answers with a session id and an authentication token, which ReadCreateSession picks
// out. The session cannot be used until ActivateSession has been called with that token.
std::vector<uint8_t> CreateSession(const std::string& endpointUrl, double timeoutMs)
{
    CUaBinaryWriter w;
    Begin(w, kUaCreateSessionRequestId, {});
    UaWriteApplicationDescription(w, SUaApplicationDescription{"urn:kalvix:client", "urn:kalvix", "client", ""}, "");
    w.WriteNullString();   // server URI
    w.WriteString(endpointUrl);
    w.WriteString("session");
    w.WriteByteString(std::string(32, 'n'));
    w.WriteNullString();   // no certificate
    w.WriteDouble(timeoutMs);
    // Largest response the client takes; 0 sets no limit.
    w.WriteUInt32(0);
    return w.Take();
}

// An identityTypeId of 0 sends the extension object as it is constructed, with no identity set.
// Only the anonymous token gets a body here, its policy id; another type goes out with an empty
// one.
std::vector<uint8_t> ActivateSession(const SUaNodeId& token, uint32_t identityTypeId, const std::string& policyId)
{
    CUaBinaryWriter w;
    Begin(w, kUaActivateSessionRequestId, token);
    // The client signature, an algorithm and the signature bytes. Both are null because the
    // channel has no security.
    w.WriteNullString();
    w.WriteNullString();
    w.WriteInt32(0);       // software certificates
    w.WriteInt32(0);       // locales
    SUaExtensionObject identity;
    if (identityTypeId != 0) {
        identity.typeId = SUaNodeId::Numeric(0, identityTypeId);
        identity.encoding = SUaExtensionObject::kBinaryBody;
        if (identityTypeId == kUaAnonymousIdentityTokenId) {
            CUaBinaryWriter body;
            body.WriteString(policyId);
            // The body is a std::string used as a byte container, so the encoded bytes are copied
            // over as they are. WriteExtensionObject puts the length in front.
            identity.body.assign(body.Bytes().begin(), body.Bytes().end());
        }
    }
    w.WriteExtensionObject(identity);
    // The signature for the identity token, again algorithm and bytes.
    w.WriteNullString();
    w.WriteNullString();
    return w.Take();
}

std::vector<uint8_t> CloseSession(const SUaNodeId& token)
{
    CUaBinaryWriter w;
    Begin(w, kUaCloseSessionRequestId, token);
    // Asks the server to delete the session's subscriptions along with it.
    w.WriteBoolean(true);
    return w.Take();
}

// One request browses several nodes, all with the same direction and reference type. The limit on
// references holds for each node; 0 leaves it to the server, and what does not fit is fetched
// through BrowseNext.
std::vector<uint8_t> Browse(const SUaNodeId& token, const std::vector<SUaNodeId>& nodes, uint32_t maxReferences,
                            int32_t direction, const SUaNodeId& referenceType)
{
    CUaBinaryWriter w;
    Begin(w, kUaBrowseRequestId, token);
    // A null view with no timestamp and version 0 stands for the whole address space.
    w.WriteNodeId({});
    w.WriteDateTime(0);
    w.WriteUInt32(0);
    w.WriteUInt32(maxReferences);
    w.WriteInt32(static_cast<int32_t>(nodes.size()));
    for (const SUaNodeId& node : nodes) {
        w.WriteNodeId(node);
        w.WriteInt32(direction);
        w.WriteNodeId(referenceType);
        // Subtypes of the reference type count as well, so asking for an abstract type finds its
        // concrete ones.
        w.WriteBoolean(true);
        // A node class mask of 0 lets all classes through.
        w.WriteUInt32(0);
        // Six bits ask for all six fields of a reference, so that what ReadBrowse decodes comes
        // back filled in.
        w.WriteUInt32(0x3F);
    }
    return w.Take();
}

// Takes the continuation points from an earlier ReadBrowse. With release set, the server frees
// them and returns no further references.
std::vector<uint8_t> BrowseNext(const SUaNodeId& token, const std::vector<std::string>& points, bool release)
{
    CUaBinaryWriter w;
    Begin(w, kUaBrowseNextRequestId, token);
    w.WriteBoolean(release);
    w.WriteInt32(static_cast<int32_t>(points.size()));
    for (const std::string& p : points)
        w.WriteByteString(p);
    return w.Take();
}

std::vector<uint8_t> Read(const SUaNodeId& token, const std::vector<SUaReadValueId>& items, int32_t timestamps)
{
    CUaBinaryWriter w;
    Begin(w, kUaReadRequestId, token);
    // A maximum age of 0 asks for a fresh value instead of a cached one.
    w.WriteDouble(0);
    w.WriteInt32(timestamps);
    w.WriteInt32(static_cast<int32_t>(items.size()));
    for (const SUaReadValueId& item : items) {
        w.WriteNodeId(item.nodeId);
        w.WriteUInt32(item.attributeId);
        // No index range and an empty encoding name: the whole value in its default encoding.
        w.WriteNullString();
        w.WriteQualifiedName({});
    }
    return w.Take();
}

// Writes the same value to the Value attribute of each node. ReadWrite then gives one status for
// each node, in this order.
std::vector<uint8_t> Write(const SUaNodeId& token, const std::vector<SUaNodeId>& nodes, const SUaVariant& value)
{
    CUaBinaryWriter w;
    Begin(w, kUaWriteRequestId, token);
    w.WriteInt32(static_cast<int32_t>(nodes.size()));
    for (const SUaNodeId& node : nodes) {
        w.WriteNodeId(node);
        w.WriteUInt32(kUaAttrValue);
        w.WriteNullString();
        SUaDataValue dv;
        // Without this flag WriteDataValue would leave the value out and send just the mask.
        dv.hasValue = true;
        dv.value = value;
        w.WriteDataValue(dv);
    }
    return w.Take();
}

// The interval and both counts are requests. The server may revise them, and ReadSubscription
// returns the values in force. The lifetime count should be at least three times the keep-alive
// count, as the standard demands.
std::vector<uint8_t> CreateSubscription(const SUaNodeId& token, double publishingIntervalMs, uint32_t lifetimeCount,
                                        uint32_t maxKeepAliveCount, uint32_t maxNotifications, bool publishingEnabled)
{
    CUaBinaryWriter w;
    Begin(w, kUaCreateSubscriptionRequestId, token);
    w.WriteDouble(publishingIntervalMs);
    w.WriteUInt32(lifetimeCount);
    w.WriteUInt32(maxKeepAliveCount);
    w.WriteUInt32(maxNotifications);
    w.WriteBoolean(publishingEnabled);
    w.WriteByte(0);   // priority
    return w.Take();
}

// Takes no publishing flag, since that is changed through SetPublishingMode. The remaining fields
// are all sent anew, so a caller must repeat the ones it wants to keep.
std::vector<uint8_t> ModifySubscription(const SUaNodeId& token, uint32_t subscriptionId, double publishingIntervalMs,
                                        uint32_t lifetimeCount, uint32_t maxKeepAliveCount, uint32_t maxNotifications)
{
    CUaBinaryWriter w;
    Begin(w, kUaModifySubscriptionRequestId, token);
    w.WriteUInt32(subscriptionId);
    w.WriteDouble(publishingIntervalMs);
    w.WriteUInt32(lifetimeCount);
    w.WriteUInt32(maxKeepAliveCount);
    w.WriteUInt32(maxNotifications);
    // The priority, which is sent as 0 as it is on creation.
    w.WriteByte(0);
    return w.Take();
}

namespace {

void WriteIds(CUaBinaryWriter& w, const std::vector<uint32_t>& ids)
{
    w.WriteInt32(static_cast<int32_t>(ids.size()));
    for (const uint32_t id : ids)
        w.WriteUInt32(id);
}

// Shared by the create and modify requests, which carry the same parameter block. The client
// handle is the caller's own number; the server repeats it in each data change, where ReadPublish
// returns it.
void WriteParameters(CUaBinaryWriter& w, const SUaMonitoringParameters& p)
{
    w.WriteUInt32(p.clientHandle);
    w.WriteDouble(p.samplingInterval);
    w.WriteExtensionObject(p.filter);
    w.WriteUInt32(p.queueSize);
    w.WriteBoolean(p.discardOldest);
}

} // namespace

// Answered with one status for each id in the order sent, which ReadStatusResults decodes. The
// same holds for the two delete requests and for SetMonitoringMode.
std::vector<uint8_t> SetPublishingMode(const SUaNodeId& token, bool enabled, const std::vector<uint32_t>& subscriptions)
{
    CUaBinaryWriter w;
    Begin(w, kUaSetPublishingModeRequestId, token);
    w.WriteBoolean(enabled);
    WriteIds(w, subscriptions);
    return w.Take();
}

std::vector<uint8_t> DeleteSubscriptions(const SUaNodeId& token, const std::vector<uint32_t>& subscriptions)
{
    CUaBinaryWriter w;
    Begin(w, kUaDeleteSubscriptionsRequestId, token);
    WriteIds(w, subscriptions);
    return w.Take();
}

// The result for each item holds the id the server gave it. Later modify, mode and delete requests
// use that id, while notifications use the client handle.
std::vector<uint8_t> CreateMonitoredItems(const SUaNodeId& token, uint32_t subscriptionId,
                                          const std::vector<SUaMonitoredItemRequest>& items, int32_t timestamps)
{
    CUaBinaryWriter w;
    Begin(w, kUaCreateMonitoredItemsRequestId, token);
    w.WriteUInt32(subscriptionId);
    w.WriteInt32(timestamps);
    w.WriteInt32(static_cast<int32_t>(items.size()));
    for (const SUaMonitoredItemRequest& item : items) {
        w.WriteNodeId(item.item.nodeId);
        w.WriteUInt32(item.item.attributeId);
        w.WriteNullString();
        w.WriteQualifiedName({});
        w.WriteInt32(item.mode);
        WriteParameters(w, item.parameters);
    }
    return w.Take();
}

// Each pair is the server's item id and its complete new parameters, including the client handle,
// which is replaced too.
std::vector<uint8_t> ModifyMonitoredItems(const SUaNodeId& token, uint32_t subscriptionId,
                                          const std::vector<std::pair<uint32_t, SUaMonitoringParameters>>& items,
                                          int32_t timestamps)
{
    CUaBinaryWriter w;
    Begin(w, kUaModifyMonitoredItemsRequestId, token);
    w.WriteUInt32(subscriptionId);
    w.WriteInt32(timestamps);
    w.WriteInt32(static_cast<int32_t>(items.size()));
    for (const auto& [id, parameters] : items) {
        w.WriteUInt32(id);
        WriteParameters(w, parameters);
    }
    return w.Take();
}

std::vector<uint8_t> SetMonitoringMode(const SUaNodeId& token, uint32_t subscriptionId, int32_t mode,
                                       const std::vector<uint32_t>& items)
{
    CUaBinaryWriter w;
    Begin(w, kUaSetMonitoringModeRequestId, token);
    w.WriteUInt32(subscriptionId);
    w.WriteInt32(mode);
    WriteIds(w, items);
    return w.Take();
}

std::vector<uint8_t> DeleteMonitoredItems(const SUaNodeId& token, uint32_t subscriptionId,
                                          const std::vector<uint32_t>& items)
{
    CUaBinaryWriter w;
    Begin(w, kUaDeleteMonitoredItemsRequestId, token);
    w.WriteUInt32(subscriptionId);
    WriteIds(w, items);
    return w.Take();
}

// Writes its own header instead of using Begin because of the timeout hint. A server holds a
// publish request until it has something to report, which can take longer than the fixed ten
// seconds of the other requests.
std::vector<uint8_t> Publish(const SUaNodeId& token, const std::vector<std::pair<uint32_t, uint32_t>>& acknowledgements,
                             uint32_t timeoutHintMs)
{
    CUaBinaryWriter w;
    UaWriteMessageTypeId(w, kUaPublishRequestId);
    SUaRequestHeader header;
    header.authenticationToken = token;
    header.timestamp = UaDateTimeNow();
    header.requestHandle = 1;
    header.timeoutHint = timeoutHintMs;
    UaWriteRequestHeader(w, header);
    w.WriteInt32(static_cast<int32_t>(acknowledgements.size()));
    // Each pair tells the server that a notification has arrived and need not be kept for
    // Republish. The statuses for them come back in SUaPublishAnswer::results.
    for (const auto& [subscription, sequence] : acknowledgements) {
        w.WriteUInt32(subscription);
        w.WriteUInt32(sequence);
    }
    return w.Take();
}

// Asks again for a notification that was missed. It works only while the server still holds that
// sequence number, and ReadPublish decodes the answer.
std::vector<uint8_t> Republish(const SUaNodeId& token, uint32_t subscriptionId, uint32_t sequenceNumber)
{
    CUaBinaryWriter w;
    Begin(w, kUaRepublishRequestId, token);
    w.WriteUInt32(subscriptionId);
    w.WriteUInt32(sequenceNumber);
    return w.Take();
}

// Encodes the filter on its own first, 4 + 4 + 8 = 16 bytes, then wraps it in an extension object
// ready for SUaMonitoringParameters::filter.
SUaExtensionObject DataChangeFilter(int32_t trigger, uint32_t deadbandType, double deadbandValue)
{
    CUaBinaryWriter body;
    body.WriteInt32(trigger);
    body.WriteUInt32(deadbandType);
    body.WriteDouble(deadbandValue);
    SUaExtensionObject filter;
    filter.typeId = SUaNodeId::Numeric(0, kUaDataChangeFilterId);
    filter.encoding = SUaExtensionObject::kBinaryBody;
    filter.body.assign(body.Bytes().begin(), body.Bytes().end());
    return filter;
}

// Leaves the reader right after the response header, where the fields of the particular service
// begin. The result means something only if the reader is still Ok.
SUaResponse ReadResponse(CUaBinaryReader& reader)
{
    SUaResponse out;
    out.typeId = UaReadMessageTypeId(reader);
    out.serviceResult = UaReadResponseHeader(reader).serviceResult;
    return out;
}

// Stops after the two ids and leaves the rest of the response unread. A refused or foreign answer
// returns false before either output is touched.
bool ReadCreateSession(const std::vector<uint8_t>& body, SUaNodeId& sessionId, SUaNodeId& token)
{
    CUaBinaryReader r(body);
    const SUaResponse response = ReadResponse(r);
    if (!r.Ok() || response.typeId != kUaCreateSessionResponseId || UaIsBad(response.serviceResult))
        return false;
    sessionId = r.ReadNodeId();
    token = r.ReadNodeId();
    return r.Ok();
}

std::vector<SUaBrowseResult> ReadBrowse(const std::vector<uint8_t>& body, uint32_t* serviceResult)
{
    CUaBinaryReader r(body);
    uint32_t typeId = 0;
    {
        // A second reader looks at the type id, because BeginResults must start from the first
        // byte itself. A type that is neither of the two fails its comparison and gives no
        // results.
        CUaBinaryReader peek(body);
        typeId = UaReadMessageTypeId(peek);
    }
    const uint32_t expected = typeId == kUaBrowseNextResponseId ? kUaBrowseNextResponseId : kUaBrowseResponseId;
    // The smallest result is 12 bytes: a status, the length of the continuation point and the
    // count of references, four bytes each.
    const uint32_t n = BeginResults(r, expected, serviceResult, 12);
    std::vector<SUaBrowseResult> results;
    for (uint32_t i = 0; i < n && r.Ok(); ++i) {
        SUaBrowseResult result;
        result.status = r.ReadStatusCode();
        result.continuationPoint = r.ReadByteString();
        const uint32_t refs = r.ReadArrayLength(8);
        for (uint32_t j = 0; j < refs && r.Ok(); ++j) {
            SUaReferenceDescription d;
            d.referenceType = r.ReadNodeId();
            d.isForward = r.ReadBoolean();
            // The URI and server index of the expanded id are read but dropped; only the local
            // node id is kept.
            d.target = r.ReadExpandedNodeId().nodeId;
            d.browseName = r.ReadQualifiedName();
            d.displayName = r.ReadLocalizedText();
            d.nodeClass = static_cast<EUaNodeClass>(r.ReadInt32());
            d.typeDefinition = r.ReadExpandedNodeId().nodeId;
            result.references.push_back(std::move(d));
        }
        results.push_back(std::move(result));
    }
    // All or nothing: a body that breaks off halfway gives an empty list, not the results read so
    // far.
    return r.Ok() ? results : std::vector<SUaBrowseResult>{};
}

std::vector<SUaDataValue> ReadRead(const std::vector<uint8_t>& body, uint32_t* serviceResult)
{
    CUaBinaryReader r(body);
    // A data value can be as short as its mask byte, hence the minimum of 1.
    const uint32_t n = BeginResults(r, kUaReadResponseId, serviceResult, 1);
    std::vector<SUaDataValue> values;
    for (uint32_t i = 0; i < n && r.Ok(); ++i)
        values.push_back(r.ReadDataValue());
    return r.Ok() ? values : std::vector<SUaDataValue>{};
}

std::vector<uint32_t> ReadWrite(const std::vector<uint8_t>& body, uint32_t* serviceResult)
{
    CUaBinaryReader r(body);
    const uint32_t n = BeginResults(r, kUaWriteResponseId, serviceResult, 4);
    std::vector<uint32_t> results;
    for (uint32_t i = 0; i < n && r.Ok(); ++i)
        results.push_back(r.ReadStatusCode());
    return r.Ok() ? results : std::vector<uint32_t>{};
}

// Serves both create and modify. The two answers differ only in the subscription id, which a
// modify answer lacks, so subscriptionId then keeps its initial value.
SUaSubscriptionAnswer ReadSubscription(const std::vector<uint8_t>& body)
{
    CUaBinaryReader r(body);
    const SUaResponse response = ReadResponse(r);
    SUaSubscriptionAnswer answer;
    answer.serviceResult = r.Ok() ? response.serviceResult : r.Status();
    // A refused request carries no fields after the header, so reading on would replace the
    // server's reason with a decoding error.
    if (!r.Ok() || UaIsBad(response.serviceResult))
        return answer;
    if (response.typeId == kUaCreateSubscriptionResponseId)
        answer.subscriptionId = r.ReadUInt32();
    else if (response.typeId != kUaModifySubscriptionResponseId)
        r.Fail(kUaBadDecodingError);
    answer.publishingInterval = r.ReadDouble();
    answer.lifetimeCount = r.ReadUInt32();
    answer.maxKeepAliveCount = r.ReadUInt32();
    if (!r.Ok())
        answer.serviceResult = r.Status();
    return answer;
}

std::vector<SUaMonitoredItemResult> ReadMonitoredItems(const std::vector<uint8_t>& body, uint32_t* serviceResult)
{
    // The type is needed before decoding, as only the create answer has an item id in each result.
    CUaBinaryReader peek(body);
    const bool create = UaReadMessageTypeId(peek) == kUaCreateMonitoredItemsResponseId;
    CUaBinaryReader r(body);
    const uint32_t n = BeginResults(r, create ? kUaCreateMonitoredItemsResponseId : kUaModifyMonitoredItemsResponseId,
                                    serviceResult, 19);
    std::vector<SUaMonitoredItemResult> results;
    for (uint32_t i = 0; i < n && r.Ok(); ++i) {
        SUaMonitoredItemResult result;
        result.status = r.ReadStatusCode();
        if (create)
            result.monitoredItemId = r.ReadUInt32();
        result.revisedSamplingInterval = r.ReadDouble();
        result.revisedQueueSize = r.ReadUInt32();
        // The filter result is not used but must be read to reach the next element.
        r.ReadExtensionObject();
        results.push_back(result);
    }
    return r.Ok() ? results : std::vector<SUaMonitoredItemResult>{};
}

// Decodes the four answers that consist of a plain list of statuses. For another type the
// comparison in BeginResults is made to fail, which gives an empty list.
std::vector<uint32_t> ReadStatusResults(const std::vector<uint8_t>& body, uint32_t* serviceResult)
{
    CUaBinaryReader peek(body);
    const uint32_t typeId = UaReadMessageTypeId(peek);
    const bool known = typeId == kUaSetPublishingModeResponseId || typeId == kUaDeleteSubscriptionsResponseId ||
                       typeId == kUaSetMonitoringModeResponseId || typeId == kUaDeleteMonitoredItemsResponseId;
    CUaBinaryReader r(body);
    const uint32_t n = BeginResults(r, known ? typeId : kUaSetPublishingModeResponseId, serviceResult, 4);
    std::vector<uint32_t> results;
    for (uint32_t i = 0; i < n && r.Ok(); ++i)
        results.push_back(r.ReadStatusCode());
    return r.Ok() ? results : std::vector<uint32_t>{};
}

// Handles Publish and Republish answers. A Republish answer holds just the notification message,
// so the subscription id, available numbers and acknowledgement results are read only for Publish.
SUaPublishAnswer ReadPublish(const std::vector<uint8_t>& body)
{
    CUaBinaryReader r(body);
    const SUaResponse response = ReadResponse(r);
    SUaPublishAnswer answer;
    answer.serviceResult = r.Ok() ? response.serviceResult : r.Status();
    if (!r.Ok() || UaIsBad(response.serviceResult))
        return answer;
    const bool publish = response.typeId == kUaPublishResponseId;
    if (!publish && response.typeId != kUaRepublishResponseId) {
        answer.serviceResult = kUaBadDecodingError;
        return answer;
    }
    if (publish) {
        answer.subscriptionId = r.ReadUInt32();
        const uint32_t available = r.ReadArrayLength(4);
        for (uint32_t i = 0; i < available && r.Ok(); ++i)
            answer.availableSequenceNumbers.push_back(r.ReadUInt32());
        answer.moreNotifications = r.ReadBoolean();
    }
    answer.sequenceNumber = r.ReadUInt32();
    answer.publishTime = r.ReadDateTime();
    // The smallest extension object takes 3 bytes: a two-byte node id and the encoding byte.
    const uint32_t notifications = r.ReadArrayLength(3);
    // A message without notifications only shows that the subscription is alive. A failed count
    // also reads as 0, so serviceResult must be looked at first.
    answer.keepAlive = notifications == 0;
    for (uint32_t i = 0; i < notifications && r.Ok(); ++i) {
        const SUaExtensionObject data = r.ReadExtensionObject();
        // Each notification is decoded within its own body, so unread fields at its end, or a kind
        // not handled below, do not disturb the outer position. The reader only points into data,
        // which must outlive it.
        CUaBinaryReader d(reinterpret_cast<const uint8_t*>(data.body.data()), data.body.size());
        if (data.typeId == SUaNodeId::Numeric(0, kUaDataChangeNotificationId)) {
            // A change takes at least a 4-byte handle and the mask byte of its value.
            const uint32_t changes = d.ReadArrayLength(5);
            for (uint32_t j = 0; j < changes && d.Ok(); ++j) {
                SUaDataChange change;
                change.clientHandle = d.ReadUInt32();
                change.value = d.ReadDataValue();
                answer.changes.push_back(std::move(change));
            }
        } else if (data.typeId == SUaNodeId::Numeric(0, kUaStatusChangeNotificationId)) {
            answer.statusChanges.push_back(d.ReadStatusCode());
        }
        // The inner error is passed outward, which ends the loop and shows up in serviceResult.
        if (!d.Ok())
            r.Fail(d.Status());
    }
    if (publish) {
        const uint32_t results = r.ReadArrayLength(4);
        for (uint32_t i = 0; i < results && r.Ok(); ++i)
            answer.results.push_back(r.ReadStatusCode());
    }
    if (!r.Ok())
        answer.serviceResult = r.Status();
    return answer;
}

} // namespace UaRequests

CUaClient::~CUaClient()
{
    Close();
}

// May be called repeatedly, since the descriptor is set to -1. Buffered bytes and kept answers go
// too, so that nothing from the old connection is taken for an answer on the next one.
void CUaClient::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_inbox.clear();
    m_kept.clear();
}

// send may take only part of the bytes, so the loop goes on from where it stopped. MSG_NOSIGNAL
// turns a connection closed by the peer into an error return instead of a SIGPIPE that would end
// the process.
bool CUaClient::SendRaw(const std::vector<uint8_t>& bytes)
{
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(m_fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            m_error = std::strerror(errno);
            return false;
        }
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

// Bytes collect in m_inbox until one whole chunk is there, and what lies beyond it stays for the
// next call. The type comes back as four characters, the message type and the chunk type, such as
// "MSGF". The timeout holds for each wait for data, not for the whole chunk.
bool CUaClient::ReceiveChunk(std::string& type, std::vector<uint8_t>& body, int timeoutMs)
{
    for (;;) {
        if (m_inbox.size() >= kUaTcpHeaderSize) {
            // The size is little-endian and includes the header: 1C 00 00 00 means 28 bytes, 20 of
            // them body. The last byte is widened first, as shifting it by 24 as an int could
            // reach the sign bit.
            const uint32_t size = m_inbox[4] | (m_inbox[5] << 8) | (m_inbox[6] << 16) |
                                  (static_cast<uint32_t>(m_inbox[7]) << 24);
            // A smaller size would put the end of the body before its start.
            if (size < kUaTcpHeaderSize) {
                m_error = "bad chunk size";
                return false;
            }
            if (m_inbox.size() >= size) {
                type.assign(m_inbox.begin(), m_inbox.begin() + 4);
                body.assign(m_inbox.begin() + kUaTcpHeaderSize, m_inbox.begin() + size);
                m_inbox.erase(m_inbox.begin(), m_inbox.begin() + size);
                return true;
            }
        }
        pollfd p{m_fd, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0) {
            m_error = "timed out";
            return false;
        }
        uint8_t buffer[65536];
        const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, 0);
        // 0 means that the peer closed the connection; only an interrupted call is tried again.
        if (n <= 0) {
            if (n < 0 && errno == EINTR)
                continue;
            m_error = "connection closed";
            return false;
        }
        m_inbox.insert(m_inbox.end(), buffer, buffer + n);
    }
}

// Returns the id to wait for, or 0 on failure, with the reason in m_error.
uint32_t CUaClient::Send(const std::vector<uint8_t>& request)
{
    SUaSecureMessage message;
    message.type = EUaTcpMessageType::kMessage;
    message.secureChannelId = m_channelId;
    message.tokenId = m_tokenId;
    message.requestId = m_requestId++;
    message.body = request;
    std::vector<std::vector<uint8_t>> chunks;
    // 65535 is the buffer size announced in the hello. m_sequence runs on across all messages of
    // the connection, including the one that opened the channel.
    if (CUaChunkAssembler::Split(message, 65535, 0, 0, m_sequence, chunks) != kUaGood) {
        m_error = "request too large";
        return 0;
    }
    for (const std::vector<uint8_t>& chunk : chunks)
        if (!SendRaw(chunk))
            return 0;
    return message.requestId;
}

bool CUaClient::ReceiveMessage(uint32_t& requestId, std::vector<uint8_t>& body, int timeoutMs)
{
    // The chunks of one message come one after the other.
    CUaTcpFramer framer(1u << 24);
    // Joined messages may reach 64 MiB, while a single chunk is held to the framer's 16 MiB. The
    // number of chunks is not limited.
    CUaChunkAssembler assembler(1u << 26, 0);
    for (;;) {
        std::string type;
        std::vector<uint8_t> chunkBody;
        if (!ReceiveChunk(type, chunkBody, timeoutMs))
            return false;
        // Comes from the server when it is about to end the connection. It has no secure-channel
        // headers, so it must not reach the assembler.
        if (type.compare(0, 3, "ERR") == 0) {
            m_error = "error message";
            return false;
        }
        // ReceiveChunk has cut the header off, so it is put back here for the framer, which
        // expects the chunk as it was on the wire.
        CUaBinaryWriter chunk;
        chunk.WriteBytes(reinterpret_cast<const uint8_t*>(type.data()), 4);
        chunk.WriteUInt32(static_cast<uint32_t>(chunkBody.size() + kUaTcpHeaderSize));
        chunk.WriteBytes(chunkBody);
        framer.Append(chunk.Bytes().data(), chunk.Size());
        SUaTcpChunk framed;
        if (framer.Next(framed) != CUaTcpFramer::kChunk) {
            m_error = "bad chunk";
            return false;
        }
        SUaSecureMessage answer;
        const CUaChunkAssembler::EResult result = assembler.Add(framed, answer);
        if (result == CUaChunkAssembler::kMessage) {
            requestId = answer.requestId;
            body = std::move(answer.body);
            return true;
        }
        // An aborted message ends the call in the same way as a failed one.
        if (result != CUaChunkAssembler::kNeedMore) {
            m_error = "bad message";
            return false;
        }
    }
}

// Answers that Receive set aside come first, without touching the socket; otherwise they could
// wait there while this call blocks for new data.
bool CUaClient::ReceiveAny(uint32_t& requestId, std::vector<uint8_t>& body, int timeoutMs)
{
    if (!m_kept.empty()) {
        requestId = m_kept.begin()->first;
        body = std::move(m_kept.begin()->second);
        m_kept.erase(m_kept.begin());
        return true;
    }
    return ReceiveMessage(requestId, body, timeoutMs);
}

// Returns an empty body on a timeout or an error. Answers to other requests, such as a pending
// Publish, may arrive first and are stored for a later call.
std::vector<uint8_t> CUaClient::Receive(uint32_t requestId, int timeoutMs)
{
    // A fixed deadline on the steady clock keeps unrelated answers from extending the wait. If one
    // arrives after 3 of 5 seconds, the next read gets the 2 seconds left.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const auto kept = m_kept.find(requestId);
        if (kept != m_kept.end()) {
            std::vector<uint8_t> body = std::move(kept->second);
            m_kept.erase(kept);
            return body;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        uint32_t id = 0;
        std::vector<uint8_t> body;
        if (left.count() <= 0 || !ReceiveMessage(id, body, static_cast<int>(left.count())))
            return {};
        if (id == requestId)
            return body;
        m_kept[id] = std::move(body);
    }
}

// On failure the body is empty, and a decoder given it fails at its first read, so callers need no
// separate check.
std::vector<uint8_t> CUaClient::Call(const std::vector<uint8_t>& request)
{
    const uint32_t id = Send(request);
    return id ? Receive(id) : std::vector<uint8_t>{};
}

// With withSession false it stops once the channel is open, which is enough for services that need
// no session, such as discovery. A false return leaves the reason in m_error.
bool CUaClient::Connect(const std::string& host, uint16_t port, bool withSession)
{
    Close();
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    // inet_pton takes a numeric IPv4 address only, so a host name such as "localhost" fails here.
    // The order matters, as connect needs both a valid socket and a filled address.
    if (m_fd < 0 || ::inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1 ||
        ::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        m_error = "cannot connect";
        Close();
        return false;
    }
    // Requests are small and each waits for its answer, so they should leave at once instead of
    // being held back to be merged.
    const int one = 1;
    ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    const std::string url = "opc.tcp://" + host + ":" + std::to_string(port);
    SUaHello hello;
    hello.receiveBufferSize = hello.sendBufferSize = 65535;
    hello.endpointUrl = url;
    std::string type;
    std::vector<uint8_t> body;
    // The F marks a final chunk. Only the arrival of the acknowledge is checked; its contents are
    // not read.
    if (!SendRaw(UaEncodeHello(hello)) || !ReceiveChunk(type, body) || type != "ACKF") {
        m_error = "no acknowledge";
        return false;
    }
    // The secure channel.
    SUaSecureMessage open;
    // The channel id is not set, because the server assigns it in its answer.
    open.type = EUaTcpMessageType::kOpen;
    open.securityPolicyUri = kUaSecurityPolicyNone;
    open.requestId = m_requestId++;
    CUaBinaryWriter request;
    UaWriteMessageTypeId(request, kUaOpenSecureChannelRequestId);
    UaWriteRequestHeader(request, SUaRequestHeader{});
    // The fields in order: protocol version 0, request type 0 to issue a new token, security mode
    // 1 for none, no nonce, and a requested lifetime of 600000 ms, ten minutes.
    request.WriteUInt32(0);
    request.WriteInt32(0);
    request.WriteInt32(1);
    request.WriteNullString();
    request.WriteUInt32(600000);
    open.body = request.Take();
    std::vector<std::vector<uint8_t>> chunks;
    CUaChunkAssembler::Split(open, 65535, 0, 0, m_sequence, chunks);
    for (const std::vector<uint8_t>& chunk : chunks)
        if (!SendRaw(chunk))
            return false;
    // Only a single final chunk is accepted as the answer.
    if (!ReceiveChunk(type, body) || type != "OPNF") {
        m_error = "no secure channel";
        return false;
    }
    CUaTcpFramer framer(1u << 24);
    CUaBinaryWriter chunk;
    // The header is restored for the framer, as in ReceiveMessage.
    chunk.WriteBytes(reinterpret_cast<const uint8_t*>("OPNF"), 4);
    chunk.WriteUInt32(static_cast<uint32_t>(body.size() + kUaTcpHeaderSize));
    chunk.WriteBytes(body);
    framer.Append(chunk.Bytes().data(), chunk.Size());
    SUaTcpChunk framed;
    CUaChunkAssembler assembler(1u << 24, 0);
    SUaSecureMessage opened;
    if (framer.Next(framed) != CUaTcpFramer::kChunk || assembler.Add(framed, opened) != CUaChunkAssembler::kMessage) {
        m_error = "bad secure channel answer";
        return false;
    }
    CUaBinaryReader r(opened.body);
    const SUaResponse response = UaRequests::ReadResponse(r);
    // Skips the server's protocol version; the channel id and token id that follow go into each
    // later message.
    r.ReadUInt32();
    m_channelId = r.ReadUInt32();
    m_tokenId = r.ReadUInt32();
    if (!r.Ok() || UaIsBad(response.serviceResult)) {
        m_error = "secure channel refused";
        return false;
    }
    if (!withSession)
        return true;
    SUaNodeId sessionId;
    // m_token is filled here and identifies the session in all later requests, so it must be set
    // before the activation below is built.
    if (!UaRequests::ReadCreateSession(Call(UaRequests::CreateSession(url)), sessionId, m_token)) {
        m_error = "no session";
        return false;
    }
    // Kept in a variable because the reader only points at the bytes; its constructor for
    // temporaries is deleted for that reason.
    const std::vector<uint8_t> activation = Call(UaRequests::ActivateSession(m_token));
    CUaBinaryReader activated(activation);
    const SUaResponse answer = UaRequests::ReadResponse(activated);
    if (!activated.Ok() || answer.typeId != kUaActivateSessionResponseId) {
        m_error = "session not activated";
        return false;
    }
    return true;
}

// Returns the values in the order of the items, or an empty list when sending, waiting or decoding
// fails.
std::vector<SUaDataValue> CUaClient::Read(const std::vector<SUaReadValueId>& items)
{
    return UaRequests::ReadRead(Call(UaRequests::Read(m_token, items)));
}

// References beyond maxReferences are not fetched here; the result then holds a continuation point
// for UaRequests::BrowseNext.
std::vector<SUaBrowseResult> CUaClient::Browse(const std::vector<SUaNodeId>& nodes, uint32_t maxReferences)
{
    return UaRequests::ReadBrowse(Call(UaRequests::Browse(m_token, nodes, maxReferences)));
}

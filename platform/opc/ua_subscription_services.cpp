/*
 * Answers the OPC UA subscription, monitored item and Publish requests of the sessions and drives
 * the subscriptions by time. A handler decodes its whole request first, then takes the one mutex
 * that guards subscriptions, sessions, counters and outbox, and writes a response or a fault.
 * Publish may instead write nothing and park its request with the session, to be answered when a
 * message is due. Tick samples, runs the publishing timers, matches parked requests with messages
 * and returns how long the caller may wait. Answers to a request other than the one in hand go
 * into the outbox, which Tick hands out, so they leave with the next Tick.
 */
#include "platform/opc/ua_subscription_services.h"

#include "platform/opc/ua_address_space.h"
#include "platform/opc/ua_node_services.h"
#include "platform/opc/ua_session_services.h"
#include "platform/opc/ua_status_codes.h"

#include <algorithm>
#include <chrono>

namespace {

// The smallest encodings of the requests' elements, which bound the counts read.
constexpr std::size_t kMinItemCreateSize = 40;
// Adds up the shortest binary form of each field: item id 4, client handle 4, sampling interval 8,
// empty filter 3, queue size 4, discard flag 1, together 24. The 40 above is the last 20 of these
// plus node id 2, attribute 4, index range 4, encoding name 6 and mode 4. A new field in either
// reader changes its sum.
constexpr std::size_t kMinItemModifySize = 24;
// Two UInt32 values, the subscription id and the sequence number.
constexpr std::size_t kMinAcknowledgementSize = 8;

// Steady, so that a change of the wall clock neither fires nor delays timers and deadlines. The
// times sent to clients come from UaDateTimeNow instead.
int64_t SteadyMicroseconds()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The statements follow the order of the fields on the wire and must not be rearranged. A short
// read is left in the reader's state, so callers test Ok() before they use the result.
SUaMonitoringParameters ReadMonitoringParameters(CUaBinaryReader& r)
{
    SUaMonitoringParameters p;
    p.clientHandle = r.ReadUInt32();
    p.samplingInterval = r.ReadDouble();
    p.filter = r.ReadExtensionObject();
    p.queueSize = r.ReadUInt32();
    p.discardOldest = r.ReadBoolean();
    return p;
}

// A list of subscription or item ids: none and too many are faults.
std::vector<uint32_t> ReadIds(CUaBinaryReader& r, uint32_t& status)
{
    // One id takes 4 bytes, which lets the count be checked against the data. After a failed read
    // the loop stops, but the list may then end in a meaningless id: callers must check both Ok()
    // and status before using it.
    const uint32_t n = UaReadOperationCount(r, 4, status);
    std::vector<uint32_t> ids;
    for (uint32_t i = 0; i < n && r.Ok() && status == kUaGood; ++i)
        ids.push_back(r.ReadUInt32());
    return ids;
}

// The results go out in the order of the request's elements, since a client matches them by
// position. It also ends a Publish response, with the results of the acknowledgements.
void WriteStatusResults(CUaBinaryWriter& w, const std::vector<uint32_t>& results)
{
    w.WriteInt32(static_cast<int32_t>(results.size()));
    for (const uint32_t r : results)
        w.WriteStatusCode(r);
    w.WriteInt32(0);   // diagnostics
}

// Create results carry the new item's id. Modify results have no such field, because the client
// named the item itself, so an id written there would shift everything after it.
void WriteItemResult(CUaBinaryWriter& w, const SUaMonitoredItemResult& r, bool withId)
{
    w.WriteStatusCode(r.status);
    if (withId)
        w.WriteUInt32(r.monitoredItemId);
    w.WriteDouble(r.revisedSamplingInterval);
    w.WriteUInt32(r.revisedQueueSize);
    // The field has no length of its own to skip by, so an empty object must still be written to
    // keep the following results aligned.
    w.WriteExtensionObject(SUaExtensionObject{});   // no filter result
}

// Makes a complete fault message for the outbox, where no response writer of a running handler is
// at hand. The request handle lets the client match it to the parked request.
std::vector<uint8_t> FaultBody(uint32_t requestHandle, uint32_t status)
{
    return UaEncodeServiceFault(requestHandle, status);
}

} // namespace

// Each subscription created later keeps a reference to the address space, so the space must live
// at least as long as they do.
CUaSubscriptionManager::CUaSubscriptionManager(const CUaAddressSpace& space)
    : m_space(space), m_clock(SteadyMicroseconds)
{
}

// An empty function puts the steady clock back, so m_clock can be called without a test. Change
// the clock before there are subscriptions or parked requests, because their stored times are
// compared with later readings of it.
void CUaSubscriptionManager::SetClock(std::function<int64_t()> nowUs)
{
    std::lock_guard lock(m_mutex);
    m_clock = nowUs ? std::move(nowUs) : std::function<int64_t()>(SteadyMicroseconds);
}

// The registered functions hold this manager's pointer, so it must outlive their use by the
// dispatcher and the session manager.
void CUaSubscriptionManager::Register(CUaServiceDispatcher& dispatcher, CUaSessionManager& sessions)
{
    using Method = void (CUaSubscriptionManager::*)(const SUaRequestHeader&, CUaBinaryReader&, CUaBinaryWriter&);
    const std::pair<uint32_t, Method> services[] = {
        {kUaCreateSubscriptionRequestId, &CUaSubscriptionManager::CreateSubscription},
        {kUaModifySubscriptionRequestId, &CUaSubscriptionManager::ModifySubscription},
        {kUaSetPublishingModeRequestId, &CUaSubscriptionManager::SetPublishingMode},
        {kUaDeleteSubscriptionsRequestId, &CUaSubscriptionManager::DeleteSubscriptions},
        {kUaPublishRequestId, &CUaSubscriptionManager::Publish},
        {kUaRepublishRequestId, &CUaSubscriptionManager::Republish},
        {kUaCreateMonitoredItemsRequestId, &CUaSubscriptionManager::CreateMonitoredItems},
        {kUaModifyMonitoredItemsRequestId, &CUaSubscriptionManager::ModifyMonitoredItems},
        {kUaSetMonitoringModeRequestId, &CUaSubscriptionManager::SetMonitoringMode},
        {kUaDeleteMonitoredItemsRequestId, &CUaSubscriptionManager::DeleteMonitoredItems},
    };
    // Each lambda copies its method pointer, so nothing refers to the local table once Register
    // returns.
    for (const auto& [id, method] : services)
        sessions.RegisterSessionService(dispatcher, id,
                                        [this, method](const SUaRequestHeader& h, CUaBinaryReader& rq,
                                                       CUaBinaryWriter& rs) { (this->*method)(h, rq, rs); });
    sessions.SetSessionEndedHandler(
        [this](uint32_t sessionNumber, bool channelOpen) { SessionEnded(sessionNumber, channelOpen); });
}

std::size_t CUaSubscriptionManager::SubscriptionCount() const
{
    std::lock_guard lock(m_mutex);
    return m_subscriptions.size();
}

// Reads a running total instead of adding up the subscriptions. Each path that creates or deletes
// an item or ends a subscription must adjust m_itemCount, or the limit in CreateMonitoredItems
// goes wrong.
std::size_t CUaSubscriptionManager::MonitoredItemCount() const
{
    std::lock_guard lock(m_mutex);
    return m_itemCount;
}

// A subscription of another session is treated like an unknown id, so a client can neither use it
// nor tell that it exists. The pointer holds only under the mutex and until the subscription is
// ended.
CUaSubscription* CUaSubscriptionManager::FindLocked(uint32_t sessionNumber, uint32_t subscriptionId)
{
    const auto found = m_subscriptions.find(subscriptionId);
    if (found == m_subscriptions.end() || found->second->SessionNumber() != sessionNumber)
        return nullptr;
    return found->second.get();
}

bool CUaSubscriptionManager::HasSubscriptionsLocked(uint32_t sessionNumber) const
{
    return std::any_of(m_subscriptions.begin(), m_subscriptions.end(),
                       [sessionNumber](const auto& entry) { return entry.second->SessionNumber() == sessionNumber; });
}

// Picks the subscription that the session's next Publish answer serves, or null when none is late.
// With priority 10 late since 500, priority 20 since 900 and priority 20 since 700, the second
// replaces the first by priority and the third replaces the second by its earlier time.
CUaSubscription* CUaSubscriptionManager::LateLocked(uint32_t sessionNumber)
{
    CUaSubscription* best = nullptr;
    for (const auto& [id, s] : m_subscriptions) {
        if (s->SessionNumber() != sessionNumber || !s->IsLate())
            continue;
        // The higher priority first, then the one that has waited longest.
        if (!best || s->Settings().priority > best->Settings().priority ||
            (s->Settings().priority == best->Settings().priority && s->LateSinceUs() < best->LateSinceUs()))
            best = s.get();
    }
    return best;
}

void CUaSubscriptionManager::EndSubscriptionLocked(uint32_t subscriptionId)
{
    const auto found = m_subscriptions.find(subscriptionId);
    if (found == m_subscriptions.end())
        return;
    // The items must be taken off the total before the erase, which destroys the subscription and
    // its count with it.
    m_itemCount -= found->second->ItemCount();
    m_subscriptions.erase(found);
}

// Refuses the session's parked requests once nothing can answer them any more. A status change
// still queued holds this back, since it needs a request to carry it even though its subscription
// is gone.
void CUaSubscriptionManager::ReleaseRequestsLocked(uint32_t sessionNumber)
{
    const auto session = m_sessions.find(sessionNumber);
    if (session == m_sessions.end() || HasSubscriptionsLocked(sessionNumber) || !session->second.statusChanges.empty())
        return;
    for (const SWaitingPublish& r : session->second.requests)
        m_outbox.push_back({r.channelId, r.requestId, FaultBody(r.requestHandle, kUaBadNoSubscription)});
    session->second.requests.clear();
}

// Drops all that belongs to the session, status changes not yet delivered included. Parked
// requests get a fault only while their channel is open, as otherwise there is nowhere to send it.
void CUaSubscriptionManager::SessionEnded(uint32_t sessionNumber, bool channelOpen)
{
    std::lock_guard lock(m_mutex);
    const auto session = m_sessions.find(sessionNumber);
    if (session != m_sessions.end()) {
        if (channelOpen)
            for (const SWaitingPublish& r : session->second.requests)
                m_outbox.push_back({r.channelId, r.requestId, FaultBody(r.requestHandle, kUaBadSessionClosed)});
        m_sessions.erase(session);
    }
    // Erases while walking, so it goes on from the iterator erase returns rather than calling
    // EndSubscriptionLocked, which would leave this one invalid.
    for (auto it = m_subscriptions.begin(); it != m_subscriptions.end();) {
        if (it->second->SessionNumber() == sessionNumber) {
            m_itemCount -= it->second->ItemCount();
            it = m_subscriptions.erase(it);
        } else {
            ++it;
        }
    }
}

void CUaSubscriptionManager::CreateSubscription(const SUaRequestHeader& header, CUaBinaryReader& request,
                                                CUaBinaryWriter& response)
{
    SUaSubscriptionSettings requested;
    requested.publishingInterval = request.ReadDouble();
    requested.lifetimeCount = request.ReadUInt32();
    requested.maxKeepAliveCount = request.ReadUInt32();
    requested.maxNotificationsPerPublish = request.ReadUInt32();
    requested.publishingEnabled = request.ReadBoolean();
    requested.priority = request.ReadByte();
    // A request that does not decode leaves before the lock, with no state changed and no response
    // written.
    if (!request.Ok())
        return;
    std::lock_guard lock(m_mutex);
    // Two limits apply, one over all sessions and one for this session, so that one client cannot
    // take every place.
    const auto onSession = std::count_if(m_subscriptions.begin(), m_subscriptions.end(), [&](const auto& entry) {
        return entry.second->SessionNumber() == header.sessionNumber;
    });
    if (m_subscriptions.size() >= kMaxSubscriptions ||
        static_cast<std::size_t>(onSession) >= kMaxSubscriptionsPerSession) {
        UaWriteServiceFault(response, header, kUaBadTooManySubscriptions);
        return;
    }
    // Skips 0 and ids still in use, which matters once the counter wraps: after 4294967295 it
    // becomes 0, and the next call moves on to 1 or the first free id. The limit checked above
    // keeps far fewer subscriptions than ids, so the loop ends.
    while (m_nextSubscriptionId == 0 || m_subscriptions.count(m_nextSubscriptionId))
        ++m_nextSubscriptionId;
    const uint32_t id = m_nextSubscriptionId++;
    const SUaSubscriptionSettings revised = UaReviseSubscription(requested);
    m_subscriptions.emplace(id, std::make_unique<CUaSubscription>(m_space, id, header.sessionNumber, revised, m_clock()));
    // Makes the session's record when it has none. An existing one keeps its parked requests.
    m_sessions[header.sessionNumber];
    UaBeginResponse(response, kUaCreateSubscriptionResponseId, header);
    // The client gets the revised values, which may differ from those it asked for, and has to
    // time its keep-alive and lifetime by them.
    response.WriteUInt32(id);
    response.WriteDouble(revised.publishingInterval);
    response.WriteUInt32(revised.lifetimeCount);
    response.WriteUInt32(revised.maxKeepAliveCount);
}

void CUaSubscriptionManager::ModifySubscription(const SUaRequestHeader& header, CUaBinaryReader& request,
                                                CUaBinaryWriter& response)
{
    const uint32_t id = request.ReadUInt32();
    SUaSubscriptionSettings requested;
    requested.publishingInterval = request.ReadDouble();
    requested.lifetimeCount = request.ReadUInt32();
    requested.maxKeepAliveCount = request.ReadUInt32();
    requested.maxNotificationsPerPublish = request.ReadUInt32();
    requested.priority = request.ReadByte();
    if (!request.Ok())
        return;
    std::lock_guard lock(m_mutex);
    CUaSubscription* subscription = FindLocked(header.sessionNumber, id);
    if (!subscription) {
        UaWriteServiceFault(response, header, kUaBadSubscriptionIdInvalid);
        return;
    }
    // ModifySubscription has no publishing flag on the wire. Without this line the default of true
    // would switch on a subscription that SetPublishingMode had switched off.
    requested.publishingEnabled = subscription->Settings().publishingEnabled;
    const SUaSubscriptionSettings revised = UaReviseSubscription(requested);
    subscription->Modify(revised, m_clock());
    UaBeginResponse(response, kUaModifySubscriptionResponseId, header);
    response.WriteDouble(revised.publishingInterval);
    response.WriteUInt32(revised.lifetimeCount);
    response.WriteUInt32(revised.maxKeepAliveCount);
}

void CUaSubscriptionManager::SetPublishingMode(const SUaRequestHeader& header, CUaBinaryReader& request,
                                               CUaBinaryWriter& response)
{
    const bool enabled = request.ReadBoolean();
    uint32_t status = kUaGood;
    const std::vector<uint32_t> ids = ReadIds(request, status);
    if (!request.Ok())
        return;
    if (status != kUaGood) {
        UaWriteServiceFault(response, header, status);
        return;
    }
    std::lock_guard lock(m_mutex);
    std::vector<uint32_t> results;
    for (const uint32_t id : ids) {
        CUaSubscription* subscription = FindLocked(header.sessionNumber, id);
        if (subscription)
            subscription->SetPublishingEnabled(enabled);
        // An unknown id fails alone: the other subscriptions are still switched, and each id has
        // its own result.
        results.push_back(subscription ? kUaGood : kUaBadSubscriptionIdInvalid);
    }
    UaBeginResponse(response, kUaSetPublishingModeResponseId, header);
    WriteStatusResults(response, results);
}

void CUaSubscriptionManager::DeleteSubscriptions(const SUaRequestHeader& header, CUaBinaryReader& request,
                                                 CUaBinaryWriter& response)
{
    uint32_t status = kUaGood;
    const std::vector<uint32_t> ids = ReadIds(request, status);
    if (!request.Ok())
        return;
    if (status != kUaGood) {
        UaWriteServiceFault(response, header, status);
        return;
    }
    std::lock_guard lock(m_mutex);
    std::vector<uint32_t> results;
    for (const uint32_t id : ids) {
        // Looked up for each id in turn, so an id listed twice gives Good first and
        // BadSubscriptionIdInvalid the second time.
        const bool found = FindLocked(header.sessionNumber, id) != nullptr;
        if (found)
            EndSubscriptionLocked(id);
        results.push_back(found ? kUaGood : kUaBadSubscriptionIdInvalid);
    }
    // Requests waiting for the last of them get their answer now.
    ReleaseRequestsLocked(header.sessionNumber);
    UaBeginResponse(response, kUaDeleteSubscriptionsResponseId, header);
    WriteStatusResults(response, results);
}

// Builds a whole Publish response for one request from the session's next message. False means
// nothing was waiting: body is untouched and the request can stay parked. On true the message has
// been taken, so the caller has to send the body.
bool CUaSubscriptionManager::AnswerLocked(uint32_t sessionNumber, SSession& session, const SWaitingPublish& request,
                                          std::vector<uint8_t>& body)
{
    uint32_t subscriptionId = 0;
    SUaNotificationMessage message;
    std::vector<uint32_t> available;
    bool more = false;
    // Status changes go first. Their subscription has already been erased, so there are no
    // sequence numbers to list and nothing more to follow.
    if (!session.statusChanges.empty()) {
        subscriptionId = session.statusChanges.front().subscriptionId;
        message = std::move(session.statusChanges.front().message);
        session.statusChanges.pop_front();
    } else if (CUaSubscription* late = LateLocked(sessionNumber)) {
        subscriptionId = late->Id();
        message = late->TakeMessage(UaDateTimeNow(), more);
        // Asked for after TakeMessage, so the list shows the kept messages as they stand once this
        // one was taken.
        available = late->AvailableSequenceNumbers();
    } else {
        return false;
    }
    // Uses a writer of its own because the same bytes go into the handler's response when Publish
    // answers at once and into the outbox when Tick answers later.
    CUaBinaryWriter w;
    UaWriteMessageTypeId(w, kUaPublishResponseId);
    UaWriteResponseHeader(w, SUaResponseHeader{UaDateTimeNow(), request.requestHandle, kUaGood});
    w.WriteUInt32(subscriptionId);
    w.WriteInt32(static_cast<int32_t>(available.size()));
    for (const uint32_t n : available)
        w.WriteUInt32(n);
    w.WriteBoolean(more);
    UaWriteNotificationMessage(w, message);
    WriteStatusResults(w, request.acknowledgements);
    body = w.Take();
    return true;
}

void CUaSubscriptionManager::Publish(const SUaRequestHeader& header, CUaBinaryReader& request,
                                     CUaBinaryWriter& response)
{
    // A Publish without acknowledgements is normal, so this reads a plain array length and not
    // ReadIds, which faults an empty list. The upper limit is checked below.
    const uint32_t n = request.ReadArrayLength(kMinAcknowledgementSize);
    std::vector<std::pair<uint32_t, uint32_t>> acknowledgements;
    for (uint32_t i = 0; i < n && request.Ok(); ++i) {
        const uint32_t subscription = request.ReadUInt32();
        const uint32_t sequence = request.ReadUInt32();
        acknowledgements.emplace_back(subscription, sequence);
    }
    if (!request.Ok())
        return;
    if (acknowledgements.size() > kUaMaxNodesPerRequest) {
        UaWriteServiceFault(response, header, kUaBadTooManyOperations);
        return;
    }
    std::lock_guard lock(m_mutex);
    const int64_t now = m_clock();
    SWaitingPublish waiting;
    waiting.channelId = header.channelId;
    waiting.requestId = header.requestId;
    waiting.requestHandle = header.requestHandle;
    // The hint is in milliseconds and is widened before the multiplication: 5,000,000 ms gives
    // 5,000,000,000 microseconds, more than 32 bits hold. A hint of 0 leaves the deadline at 0,
    // which Tick reads as no deadline.
    waiting.deadlineUs = header.timeoutHint ? now + static_cast<int64_t>(header.timeoutHint) * 1000 : 0;
    // Acknowledgements take effect on arrival, even if the request is then parked. Their results
    // wait with it and go out in its answer.
    for (const auto& [id, sequence] : acknowledgements) {
        CUaSubscription* subscription = FindLocked(header.sessionNumber, id);
        waiting.acknowledgements.push_back(subscription ? subscription->Acknowledge(sequence)
                                                        : kUaBadSubscriptionIdInvalid);
    }
    // The request could serve any of the session's subscriptions, so it restarts the lifetime of
    // each, not just of the one that answers it.
    for (const auto& [id, s] : m_subscriptions)
        if (s->SessionNumber() == header.sessionNumber)
            s->PublishRequestArrived();
    SSession& session = m_sessions[header.sessionNumber];
    // With the last subscription gone, a queued status change still lets the request through, so
    // the client learns why it ended before it is told that it has none.
    if (!HasSubscriptionsLocked(header.sessionNumber) && session.statusChanges.empty()) {
        UaWriteServiceFault(response, header, kUaBadNoSubscription);
        return;
    }
    // A message waiting for a request goes at once.
    std::vector<uint8_t> body;
    if (AnswerLocked(header.sessionNumber, session, waiting, body)) {
        response.WriteBytes(body);
        return;
    }
    // A full queue gives up its oldest request to make room for the new one, so the number parked
    // stays bounded. The entry is copied first because pop_front destroys it.
    if (session.requests.size() >= kMaxPublishRequestsPerSession) {
        const SWaitingPublish oldest = session.requests.front();
        session.requests.pop_front();
        m_outbox.push_back(
            {oldest.channelId, oldest.requestId, FaultBody(oldest.requestHandle, kUaBadTooManyPublishRequests)});
    }
    // Answered later: nothing is written now.
    session.requests.push_back(std::move(waiting));
}

// Sends a kept message again under its old sequence number. The lookup is const and fills a copy,
// so the message stays kept and can be asked for again until it is acknowledged.
void CUaSubscriptionManager::Republish(const SUaRequestHeader& header, CUaBinaryReader& request,
                                       CUaBinaryWriter& response)
{
    const uint32_t id = request.ReadUInt32();
    const uint32_t sequence = request.ReadUInt32();
    if (!request.Ok())
        return;
    std::lock_guard lock(m_mutex);
    const CUaSubscription* subscription = FindLocked(header.sessionNumber, id);
    SUaNotificationMessage message;
    if (!subscription || !subscription->Retransmission(sequence, message)) {
        UaWriteServiceFault(response, header, subscription ? kUaBadMessageNotAvailable : kUaBadSubscriptionIdInvalid);
        return;
    }
    UaBeginResponse(response, kUaRepublishResponseId, header);
    UaWriteNotificationMessage(response, message);
}

void CUaSubscriptionManager::CreateMonitoredItems(const SUaRequestHeader& header, CUaBinaryReader& request,
                                                  CUaBinaryWriter& response)
{
    const uint32_t id = request.ReadUInt32();
    const int32_t timestamps = request.ReadInt32();
    uint32_t status = kUaGood;
    const uint32_t n = UaReadOperationCount(request, kMinItemCreateSize, status);
    struct SCreate {
        SUaNodeId node;
        uint32_t attributeId = 0;
        std::string indexRange;
        SUaQualifiedName encoding;
        int32_t mode = 0;
        SUaMonitoringParameters parameters;
    };
    std::vector<SCreate> items;
    // Items are decoded before the mutex is taken, so a long request does not hold up Tick or
    // other sessions.
    for (uint32_t i = 0; i < n && request.Ok() && status == kUaGood; ++i) {
        SCreate c;
        c.node = request.ReadNodeId();
        c.attributeId = request.ReadUInt32();
        c.indexRange = request.ReadString();
        c.encoding = request.ReadQualifiedName();
        c.mode = request.ReadInt32();
        c.parameters = ReadMonitoringParameters(request);
        items.push_back(std::move(c));
    }
    if (!request.Ok())
        return;
    // Faults of the whole request are tried in order, and the first one found stays: the operation
    // count, the timestamps choice, then the subscription id. Faults of single items come in the
    // results instead.
    if (status == kUaGood && (timestamps < kUaTimestampsSource || timestamps > kUaTimestampsNeither))
        status = kUaBadTimestampsToReturnInvalid;
    std::lock_guard lock(m_mutex);
    CUaSubscription* subscription = status == kUaGood ? FindLocked(header.sessionNumber, id) : nullptr;
    if (status == kUaGood && !subscription)
        status = kUaBadSubscriptionIdInvalid;
    if (status != kUaGood) {
        UaWriteServiceFault(response, header, status);
        return;
    }
    // One reading serves the whole batch, so the items of a request start from the same time.
    const int64_t now = m_clock();
    std::vector<SUaMonitoredItemResult> results;
    for (const SCreate& c : items) {
        SUaMonitoredItemResult result;
        // Checked again for each item, so a request can succeed in part: with room for 2 items and
        // 5 valid ones asked for, the first 2 are created and the other 3 get
        // BadTooManyMonitoredItems.
        if (m_itemCount >= kMaxMonitoredItems || subscription->ItemCount() >= kMaxMonitoredItemsPerSubscription) {
            result.status = kUaBadTooManyMonitoredItems;
        } else {
            // 0 is not given out as an id. The counter moves on only after a success, so a refused
            // item uses up neither an id nor a place in the total.
            while (m_nextItemId == 0)
                ++m_nextItemId;
            result = subscription->CreateItem(m_space, m_nextItemId, c.node, c.attributeId, c.indexRange, c.encoding,
                                              c.mode, c.parameters, timestamps, now);
            if (result.status == kUaGood) {
                ++m_nextItemId;
                ++m_itemCount;
            }
        }
        results.push_back(result);
    }
    UaBeginResponse(response, kUaCreateMonitoredItemsResponseId, header);
    response.WriteInt32(static_cast<int32_t>(results.size()));
    for (const SUaMonitoredItemResult& r : results)
        WriteItemResult(response, r, true);
    response.WriteInt32(0);   // diagnostics
}

void CUaSubscriptionManager::ModifyMonitoredItems(const SUaRequestHeader& header, CUaBinaryReader& request,
                                                  CUaBinaryWriter& response)
{
    const uint32_t id = request.ReadUInt32();
    const int32_t timestamps = request.ReadInt32();
    uint32_t status = kUaGood;
    const uint32_t n = UaReadOperationCount(request, kMinItemModifySize, status);
    std::vector<std::pair<uint32_t, SUaMonitoringParameters>> items;
    for (uint32_t i = 0; i < n && request.Ok() && status == kUaGood; ++i) {
        const uint32_t itemId = request.ReadUInt32();
        items.emplace_back(itemId, ReadMonitoringParameters(request));
    }
    if (!request.Ok())
        return;
    if (status == kUaGood && (timestamps < kUaTimestampsSource || timestamps > kUaTimestampsNeither))
        status = kUaBadTimestampsToReturnInvalid;
    std::lock_guard lock(m_mutex);
    CUaSubscription* subscription = status == kUaGood ? FindLocked(header.sessionNumber, id) : nullptr;
    if (status == kUaGood && !subscription)
        status = kUaBadSubscriptionIdInvalid;
    if (status != kUaGood) {
        UaWriteServiceFault(response, header, status);
        return;
    }
    const int64_t now = m_clock();
    // The response can begin before the items are modified, because from here on a failure belongs
    // to one item and is written as that item's status.
    UaBeginResponse(response, kUaModifyMonitoredItemsResponseId, header);
    response.WriteInt32(static_cast<int32_t>(items.size()));
    for (const auto& [itemId, parameters] : items)
        WriteItemResult(response, subscription->ModifyItem(m_space, itemId, parameters, timestamps, now), false);
    response.WriteInt32(0);   // diagnostics
}

void CUaSubscriptionManager::SetMonitoringMode(const SUaRequestHeader& header, CUaBinaryReader& request,
                                               CUaBinaryWriter& response)
{
    const uint32_t id = request.ReadUInt32();
    const int32_t mode = request.ReadInt32();
    uint32_t status = kUaGood;
    const std::vector<uint32_t> ids = ReadIds(request, status);
    if (!request.Ok())
        return;
    // The range test relies on the three modes being the consecutive values 0 to 2.
    if (status == kUaGood && (mode < kUaMonitoringDisabled || mode > kUaMonitoringReporting))
        status = kUaBadMonitoringModeInvalid;
    std::lock_guard lock(m_mutex);
    CUaSubscription* subscription = status == kUaGood ? FindLocked(header.sessionNumber, id) : nullptr;
    if (status == kUaGood && !subscription)
        status = kUaBadSubscriptionIdInvalid;
    if (status != kUaGood) {
        UaWriteServiceFault(response, header, status);
        return;
    }
    const int64_t now = m_clock();
    std::vector<uint32_t> results;
    for (const uint32_t itemId : ids)
        results.push_back(subscription->SetItemMode(itemId, mode, m_space, now));
    UaBeginResponse(response, kUaSetMonitoringModeResponseId, header);
    WriteStatusResults(response, results);
}

void CUaSubscriptionManager::DeleteMonitoredItems(const SUaRequestHeader& header, CUaBinaryReader& request,
                                                  CUaBinaryWriter& response)
{
    const uint32_t id = request.ReadUInt32();
    uint32_t status = kUaGood;
    const std::vector<uint32_t> ids = ReadIds(request, status);
    if (!request.Ok())
        return;
    std::lock_guard lock(m_mutex);
    CUaSubscription* subscription = status == kUaGood ? FindLocked(header.sessionNumber, id) : nullptr;
    if (status == kUaGood && !subscription)
        status = kUaBadSubscriptionIdInvalid;
    if (status != kUaGood) {
        UaWriteServiceFault(response, header, status);
        return;
    }
    std::vector<uint32_t> results;
    for (const uint32_t itemId : ids) {
        // Only a deletion that succeeded lowers the total, so an id that is refused leaves it
        // equal to the items that exist.
        const uint32_t result = subscription->DeleteItem(itemId);
        if (result == kUaGood)
            --m_itemCount;
        results.push_back(result);
    }
    UaBeginResponse(response, kUaDeleteMonitoredItemsResponseId, header);
    WriteStatusResults(response, results);
}

// Does all timed work in one pass and appends the responses to send to `out`. It returns the
// milliseconds until it is next needed, or -1 when nothing is timed. The order of the steps
// matters: each works on the state the one before it left.
int CUaSubscriptionManager::Tick(std::vector<SUaChannelResponse>& out)
{
    std::lock_guard lock(m_mutex);
    const int64_t now = m_clock();
    // Requests that waited out their timeout hint.
    for (auto& [number, session] : m_sessions) {
        // Timed out requests go first, so that they neither count as waiting for the publishing
        // timer nor receive a message the client has stopped waiting for.
        for (auto it = session.requests.begin(); it != session.requests.end();) {
            if (it->deadlineUs != 0 && now >= it->deadlineUs) {
                m_outbox.push_back({it->channelId, it->requestId, FaultBody(it->requestHandle, kUaBadTimeout)});
                it = session.requests.erase(it);
            } else {
                ++it;
            }
        }
    }
    // The samples and publishing timers due; a lifetime that ran out ends
    // its subscription, which tells its session on the next request.
    std::vector<uint32_t> expired;
    for (const auto& [id, s] : m_subscriptions) {
        // Sampling comes before the publishing timer, so a change sampled in this pass can go out
        // in the message of this pass.
        s->Sample(m_space, now);
        if (!s->PublishingDue(now))
            continue;
        const auto session = m_sessions.find(s->SessionNumber());
        // The result is not needed here: a subscription with a message to send reports it by
        // IsLate, which AnswerLocked asks below. Expired subscriptions are gathered and ended
        // after the loop, since erasing here would break the iteration.
        s->OnPublishingTimer(now, session != m_sessions.end() && !session->second.requests.empty());
        if (s->Expired())
            expired.push_back(id);
    }
    for (const uint32_t id : expired) {
        CUaSubscription& s = *m_subscriptions.at(id);
        // The sequence number has to be read before EndSubscriptionLocked destroys the
        // subscription. The message moves to the session, which outlives it.
        m_sessions[s.SessionNumber()].statusChanges.push_back(
            {id, UaStatusChangeMessage(s.NextSequenceNumber(), kUaBadTimeout)});
        EndSubscriptionLocked(id);
    }
    // Waiting requests take the messages now due, oldest request first.
    for (auto& [number, session] : m_sessions) {
        // Goes on until the session has run out of requests or of messages. A subscription with
        // notifications left over can thus use up several requests in one pass.
        while (!session.requests.empty()) {
            std::vector<uint8_t> body;
            if (!AnswerLocked(number, session, session.requests.front(), body))
                break;
            m_outbox.push_back({session.requests.front().channelId, session.requests.front().requestId,
                                std::move(body)});
            session.requests.pop_front();
        }
    }
    // Comes after the answers, so a request that can still carry a message does so before the
    // remaining ones are refused.
    for (const auto& entry : m_sessions)
        ReleaseRequestsLocked(entry.first);
    // Includes what the handlers and SessionEnded queued since the last pass. Clearing is still
    // needed, because moving the elements out leaves empty ones behind that would be sent next
    // time.
    for (SUaChannelResponse& r : m_outbox)
        out.push_back(std::move(r));
    m_outbox.clear();
    // The next time anything is due.
    int64_t next = INT64_MAX;
    for (const auto& [id, s] : m_subscriptions)
        next = std::min(next, s->NextWakeUs());
    for (const auto& [number, session] : m_sessions)
        for (const SWaitingPublish& r : session.requests)
            if (r.deadlineUs != 0)
                next = std::min(next, r.deadlineUs);
    // No subscription and no deadline is left, so there is no time to wait for, and new timed work
    // can only come from a request.
    if (next == INT64_MAX)
        return -1;
    const int64_t waitUs = std::max<int64_t>(0, next - now);
    // Rounds up to whole milliseconds: 1 microsecond gives 1 and 1500 give 2. Rounding down would
    // wake the caller just before the time and make it spin on waits of 0. Times already past give
    // 0, and very long waits are capped to fit an int.
    return static_cast<int>(std::min<int64_t>((waitUs + 999) / 1000, INT32_MAX));
}

#pragma once
// CUaSubscriptionManager: the Subscription and MonitoredItem service sets
// (CreateSubscription, ModifySubscription, SetPublishingMode,
// DeleteSubscriptions, Publish, Republish, CreateMonitoredItems,
// ModifyMonitoredItems, SetMonitoringMode, DeleteMonitoredItems) over the
// sessions of a CUaSessionManager, for data changes of the address space's
// nodes. A Publish request waits in its session's queue until a subscription
// of the session has a message for it (notifications, a keep-alive, or the
// status change of one whose lifetime ran out) or until its timeout hint
// runs out; Tick, which the server thread calls after every wake, runs the
// subscriptions' timers and gives the answers due. Subscriptions end with
// their session. One lock guards it all; it is taken after the sessions'
// lock and before the address space's, never the other way round.

#include "platform/opc/ua_service_dispatcher.h"
#include "platform/opc/ua_subscription.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

class CUaAddressSpace;
class CUaSessionManager;

constexpr uint32_t kUaCreateMonitoredItemsRequestId = 751;
constexpr uint32_t kUaCreateMonitoredItemsResponseId = 754;
constexpr uint32_t kUaModifyMonitoredItemsRequestId = 763;
constexpr uint32_t kUaModifyMonitoredItemsResponseId = 766;
constexpr uint32_t kUaSetMonitoringModeRequestId = 769;
constexpr uint32_t kUaSetMonitoringModeResponseId = 772;
constexpr uint32_t kUaDeleteMonitoredItemsRequestId = 781;
constexpr uint32_t kUaDeleteMonitoredItemsResponseId = 784;
constexpr uint32_t kUaCreateSubscriptionRequestId = 787;
constexpr uint32_t kUaCreateSubscriptionResponseId = 790;
constexpr uint32_t kUaModifySubscriptionRequestId = 793;
constexpr uint32_t kUaModifySubscriptionResponseId = 796;
constexpr uint32_t kUaSetPublishingModeRequestId = 799;
constexpr uint32_t kUaSetPublishingModeResponseId = 802;
constexpr uint32_t kUaPublishRequestId = 826;
constexpr uint32_t kUaPublishResponseId = 829;
constexpr uint32_t kUaRepublishRequestId = 832;
constexpr uint32_t kUaRepublishResponseId = 835;
constexpr uint32_t kUaDeleteSubscriptionsRequestId = 847;
constexpr uint32_t kUaDeleteSubscriptionsResponseId = 850;

class CUaSubscriptionManager
{
public:
    static constexpr std::size_t kMaxSubscriptions = 100;
    static constexpr std::size_t kMaxSubscriptionsPerSession = 10;
    static constexpr std::size_t kMaxMonitoredItems = 50000;
    static constexpr std::size_t kMaxMonitoredItemsPerSubscription = 5000;
    // Publish requests a session may have waiting; one more answers the
    // oldest with BadTooManyPublishRequests.
    static constexpr std::size_t kMaxPublishRequestsPerSession = 20;

    explicit CUaSubscriptionManager(const CUaAddressSpace& space);
    CUaSubscriptionManager(const CUaSubscriptionManager&) = delete;
    CUaSubscriptionManager& operator=(const CUaSubscriptionManager&) = delete;

    // Registers the ten services (each needs an activated session) and
    // follows the sessions' ends.
    void Register(CUaServiceDispatcher& dispatcher, CUaSessionManager& sessions);

    // Runs the timers: takes the samples due, runs out publishing timers,
    // answers the Publish requests that now have a message and those whose
    // timeout ran out, and adds every answer due (also those the services
    // left, e.g. the requests of a closed session). Gives the milliseconds
    // until it is due again, -1 when only a request can change anything.
    int Tick(std::vector<SUaChannelResponse>& out);
    // A session ended: its subscriptions go; its waiting Publish requests
    // are answered with BadSessionClosed when its channel is still open.
    void SessionEnded(uint32_t sessionNumber, bool channelOpen);

    std::size_t SubscriptionCount() const;
    std::size_t MonitoredItemCount() const;
    // The clock the timers run on, in microseconds (a monotonic clock unless
    // replaced).
    void SetClock(std::function<int64_t()> nowUs);

private:
    struct SWaitingPublish {
        uint32_t channelId = 0;
        uint32_t requestId = 0;
        uint32_t requestHandle = 0;
        int64_t deadlineUs = 0;   // 0: none
        std::vector<uint32_t> acknowledgements;
    };
    // The message of a subscription whose lifetime ran out, for the next request.
    struct SStatusChange {
        uint32_t subscriptionId = 0;
        SUaNotificationMessage message;
    };
    struct SSession {
        std::deque<SWaitingPublish> requests;
        std::deque<SStatusChange> statusChanges;
    };

    void CreateSubscription(const SUaRequestHeader& header, CUaBinaryReader& request, CUaBinaryWriter& response);
    void ModifySubscription(const SUaRequestHeader& header, CUaBinaryReader& request, CUaBinaryWriter& response);
    void SetPublishingMode(const SUaRequestHeader& header, CUaBinaryReader& request, CUaBinaryWriter& response);
    void DeleteSubscriptions(const SUaRequestHeader& header, CUaBinaryReader& request, CUaBinaryWriter& response);
    void Publish(const SUaRequestHeader& header, CUaBinaryReader& request, CUaBinaryWriter& response);
    void Republish(const SUaRequestHeader& header, CUaBinaryReader& request, CUaBinaryWriter& response);
    void CreateMonitoredItems(const SUaRequestHeader& header, CUaBinaryReader& request, CUaBinaryWriter& response);
    void ModifyMonitoredItems(const SUaRequestHeader& header, CUaBinaryReader& request, CUaBinaryWriter& response);
    void SetMonitoringMode(const SUaRequestHeader& header, CUaBinaryReader& request, CUaBinaryWriter& response);
    void DeleteMonitoredItems(const SUaRequestHeader& header, CUaBinaryReader& request, CUaBinaryWriter& response);

    // The session's subscription of an id, null when it has none of that id.
    CUaSubscription* FindLocked(uint32_t sessionNumber, uint32_t subscriptionId);
    bool HasSubscriptionsLocked(uint32_t sessionNumber) const;
    // The subscription of the session that has waited longest for a request.
    CUaSubscription* LateLocked(uint32_t sessionNumber);
    // The PublishResponse for `request` with the session's next message
    // (a status change first); false when it has none.
    bool AnswerLocked(uint32_t sessionNumber, SSession& session, const SWaitingPublish& request,
                      std::vector<uint8_t>& body);
    void EndSubscriptionLocked(uint32_t subscriptionId);
    // Answers the waiting requests of a session left without subscriptions.
    void ReleaseRequestsLocked(uint32_t sessionNumber);

    const CUaAddressSpace& m_space;
    std::function<int64_t()> m_clock;
    mutable std::mutex m_mutex;
    std::map<uint32_t, std::unique_ptr<CUaSubscription>> m_subscriptions;   // by id
    std::map<uint32_t, SSession> m_sessions;                               // by session number
    std::vector<SUaChannelResponse> m_outbox;
    std::size_t m_itemCount = 0;
    uint32_t m_nextSubscriptionId = 1;
    uint32_t m_nextItemId = 1;
};

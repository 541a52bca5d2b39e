#pragma once
// CUaSubscription: one subscription of a session and its monitored items.
// Each item samples its node's attribute at its sampling interval (through
// the address space's lock, so a sample never sees an update half written)
// and queues the samples that changed by its data change filter, up to its
// queue size. An item of a node's Value watches the node: its sample takes
// every value change the node's journal holds since the last one, so values
// written faster than it samples are queued each (the program writes a
// logger's samples in bursts), as far as the queue size the client asked for
// holds them. The publishing timer turns what the reporting items queued
// into notification messages, sends a keep-alive when maxKeepAliveCount
// intervals went by without a message, keeps each message until the client
// acknowledges it, and counts the intervals that found no Publish request
// waiting (the subscription ends at its lifetime count). The manager
// (CUaSubscriptionManager) holds the Publish requests and drives it; times
// are microseconds of a monotonic clock.

#include "platform/opc/ua_address_space.h"

class CUaBinaryWriter;

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

// What the server can keep, and how a requested value is revised to it.
namespace UaSubscriptionLimits {
constexpr double kMinPublishingIntervalMs = 50;
constexpr double kMaxPublishingIntervalMs = 60.0 * 60 * 1000;
constexpr double kMinSamplingIntervalMs = 50;
constexpr double kMaxSamplingIntervalMs = 60.0 * 60 * 1000;
constexpr uint32_t kMaxKeepAliveCount = 10000;
constexpr uint32_t kMaxLifetimeCount = 100000;
// Most notifications in one message, also when the client asks for no limit.
constexpr uint32_t kMaxNotificationsPerPublish = 1000;
constexpr uint32_t kMaxQueueSize = 100;
// Messages kept for Republish until acknowledged.
constexpr std::size_t kMaxRetransmissionMessages = 16;
} // namespace UaSubscriptionLimits

enum EUaMonitoringMode : int32_t {
    kUaMonitoringDisabled = 0,
    kUaMonitoringSampling = 1,
    kUaMonitoringReporting = 2,
};

enum EUaTimestampsToReturn : int32_t {
    kUaTimestampsSource = 0,
    kUaTimestampsServer = 1,
    kUaTimestampsBoth = 2,
    kUaTimestampsNeither = 3,
};

// A data change filter: which differences between two samples count, and an
// absolute deadband for numbers.
struct SUaDataChangeFilter {
    enum ETrigger : int32_t { kStatus = 0, kStatusValue = 1, kStatusValueTimestamp = 2 };
    enum EDeadband : uint32_t { kNone = 0, kAbsolute = 1, kPercent = 2 };
    int32_t trigger = kStatusValue;
    uint32_t deadbandType = kNone;
    double deadbandValue = 0;
};

// The parameters a client asks an item for (MonitoringParameters).
struct SUaMonitoringParameters {
    uint32_t clientHandle = 0;
    double samplingInterval = -1;   // ms; -1 the publishing interval
    SUaExtensionObject filter;
    uint32_t queueSize = 1;
    bool discardOldest = true;
};

// What an item was created or modified with, as revised.
struct SUaMonitoredItemResult {
    uint32_t status = 0;
    uint32_t monitoredItemId = 0;
    double revisedSamplingInterval = 0;
    uint32_t revisedQueueSize = 0;
};

// A subscription's settings, as requested or as revised.
struct SUaSubscriptionSettings {
    double publishingInterval = 0;   // ms
    uint32_t lifetimeCount = 0;
    uint32_t maxKeepAliveCount = 0;
    uint32_t maxNotificationsPerPublish = 0;
    bool publishingEnabled = true;
    uint8_t priority = 0;
};

// One NotificationMessage as sent (and kept for Republish).
struct SUaNotificationMessage {
    uint32_t sequenceNumber = 0;
    int64_t publishTime = 0;               // DateTime ticks
    std::vector<SUaExtensionObject> data;  // none: a keep-alive
};

// The encoding ids of the notification and filter structures.
constexpr uint32_t kUaDataChangeFilterId = 724;
constexpr uint32_t kUaEventFilterId = 727;
constexpr uint32_t kUaAggregateFilterId = 730;
constexpr uint32_t kUaDataChangeNotificationId = 811;
constexpr uint32_t kUaStatusChangeNotificationId = 820;

// The settings as this server keeps them.
SUaSubscriptionSettings UaReviseSubscription(const SUaSubscriptionSettings& requested);
// Reads a MonitoringParameters' filter: Good with the filter (the default
// one when none is given) or the status that refuses it.
uint32_t UaReadMonitoringFilter(const SUaExtensionObject& filter, uint32_t attributeId, SUaDataChangeFilter& out,
                                bool& given);
void UaWriteNotificationMessage(CUaBinaryWriter& writer, const SUaNotificationMessage& message);
// A message with one StatusChangeNotification.
SUaNotificationMessage UaStatusChangeMessage(uint32_t sequenceNumber, uint32_t status);

class CUaSubscription
{
public:
    CUaSubscription(const CUaAddressSpace& space, uint32_t id, uint32_t sessionNumber,
                    const SUaSubscriptionSettings& revised, int64_t nowUs);
    ~CUaSubscription();
    CUaSubscription(const CUaSubscription&) = delete;
    CUaSubscription& operator=(const CUaSubscription&) = delete;

    uint32_t Id() const { return m_id; }
    uint32_t SessionNumber() const { return m_session; }
    const SUaSubscriptionSettings& Settings() const { return m_settings; }
    // New revised settings (ModifySubscription); the timer keeps its phase
    // when the interval stays.
    void Modify(const SUaSubscriptionSettings& revised, int64_t nowUs);
    void SetPublishingEnabled(bool enabled) { m_settings.publishingEnabled = enabled; }
    std::size_t ItemCount() const { return m_items.size(); }

    // Creates an item (its first sample taken at once) or gives the status
    // that refuses it (BadNodeIdUnknown, BadAttributeIdInvalid, a filter's).
    SUaMonitoredItemResult CreateItem(const CUaAddressSpace& space, uint32_t itemId, const SUaNodeId& node,
                                      uint32_t attributeId, const std::string& indexRange,
                                      const SUaQualifiedName& encoding, int32_t mode,
                                      const SUaMonitoringParameters& parameters, int32_t timestamps, int64_t nowUs);
    SUaMonitoredItemResult ModifyItem(const CUaAddressSpace& space, uint32_t itemId,
                                      const SUaMonitoringParameters& parameters, int32_t timestamps, int64_t nowUs);
    // Good, or BadMonitoredItemIdInvalid.
    uint32_t SetItemMode(uint32_t itemId, int32_t mode, const CUaAddressSpace& space, int64_t nowUs);
    uint32_t DeleteItem(uint32_t itemId);

    // Samples every item whose sampling time has come.
    void Sample(const CUaAddressSpace& space, int64_t nowUs);
    // Whether the publishing timer has run out at `nowUs`.
    bool PublishingDue(int64_t nowUs) const { return nowUs >= m_nextPublishUs; }
    // One run-out of the publishing timer: whether a message (notifications
    // or a keep-alive) now waits for a Publish request; `requestWaiting`
    // says whether the session holds one (the lifetime counts the runs-out
    // without). The timer moves on by one interval.
    bool OnPublishingTimer(int64_t nowUs, bool requestWaiting);
    // Whether the lifetime ran out: the manager ends the subscription.
    bool Expired() const { return m_lifetimeCounter >= m_settings.lifetimeCount; }
    // A Publish request of the session came.
    void PublishRequestArrived() { m_lifetimeCounter = 0; }
    // Whether a message waits for a Publish request, and since when.
    bool IsLate() const { return m_late; }
    int64_t LateSinceUs() const { return m_lateSinceUs; }
    // The message for a Publish request (the subscription must be late):
    // the queued notifications, up to the most per message, or a keep-alive;
    // `more` when notifications are left for the next request.
    SUaNotificationMessage TakeMessage(int64_t publishTime, bool& more);
    // Acknowledges a message: Good or BadSequenceNumberUnknown.
    uint32_t Acknowledge(uint32_t sequenceNumber);
    // A message kept for Republish: false when it is not kept.
    bool Retransmission(uint32_t sequenceNumber, SUaNotificationMessage& out) const;
    std::vector<uint32_t> AvailableSequenceNumbers() const;
    // The sequence number the next message takes.
    uint32_t NextSequenceNumber() const { return m_sequence; }
    // When it next needs the timer (a sample or the publishing timer).
    int64_t NextWakeUs() const;

private:
    struct SItem {
        uint32_t id = 0;
        SUaNodeId node;
        uint32_t attributeId = kUaAttrValue;
        int32_t mode = kUaMonitoringReporting;
        int32_t timestamps = kUaTimestampsSource;
        uint32_t clientHandle = 0;
        double samplingIntervalMs = 0;
        uint32_t queueSize = 1;
        bool discardOldest = true;
        SUaDataChangeFilter filter;
        int64_t nextSampleUs = 0;
        bool hasLast = false;
        SUaDataValue last;
        std::deque<SUaDataValue> queue;
        // Watching the node's value changes, and the number of the last taken.
        bool watching = false;
        uint64_t seenChange = 0;
    };

    // Revises the sampling interval and queue size and reads the filter;
    // the status refusing them, else Good.
    uint32_t ApplyParameters(SItem& item, const SUaMonitoringParameters& parameters, int32_t timestamps,
                             SUaMonitoredItemResult& result) const;
    void SampleItem(SItem& item, const CUaAddressSpace& space, int64_t nowUs) const;
    // Queues a sample that changed by the item's filter.
    void Offer(SItem& item, SUaDataValue sample) const;
    void ScheduleItem(SItem& item, int64_t nowUs) const;
    bool HasNotifications() const;
    uint32_t TakeSequenceNumber();

    const CUaAddressSpace& m_space;
    uint32_t m_id;
    uint32_t m_session;
    SUaSubscriptionSettings m_settings;
    int64_t m_anchorUs;        // the publishing timer's phase
    int64_t m_nextPublishUs;
    uint32_t m_keepAliveCounter;
    uint32_t m_lifetimeCounter = 0;
    bool m_late = false;
    int64_t m_lateSinceUs = 0;
    uint32_t m_sequence = 1;
    std::map<uint32_t, SItem> m_items;
    std::deque<SUaNotificationMessage> m_sent;   // not yet acknowledged
};

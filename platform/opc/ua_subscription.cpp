/*
 * Samples monitored items, queues the values that changed and packs the queues into numbered
 * notification messages. Sample feeds each due item through SampleItem and Offer into its queue;
 * OnPublishingTimer decides whether a message or keep-alive is owed, and TakeMessage empties the
 * queues into it and keeps a copy until it is acknowledged. When both are due at the same time,
 * Sample has to run first for the newest values to be in the message. Scheduling uses the caller's
 * microsecond clock, while the times sent to the client are date-times. No method here takes a
 * lock, so calls on one subscription must be serialised by the caller.
 */
#include "platform/opc/ua_subscription.h"

#include "platform/opc/ua_binary_reader.h"
#include "platform/opc/ua_binary_writer.h"
#include "platform/opc/ua_status_codes.h"

#include <algorithm>
#include <cmath>

namespace {

using namespace UaSubscriptionLimits;

constexpr int64_t kUsPerMs = 1000;
// The InfoBits of a queued value that stands after values the queue dropped.
constexpr uint32_t kUaOverflowInfoBits = 0x00000480;

// A requested interval as kept: whole milliseconds within the bounds; a value
// that is no interval (NaN, 0 or less) the shortest.
double ReviseInterval(double requested, double shortest, double longest)
{
    // Written as a negation because every comparison with NaN is false: NaN lands here and never
    // reaches std::clamp.
    if (!(requested > 0))
        return shortest;
    // Rounds up before clamping: 250.2 becomes 251 when the bounds allow it, and infinity becomes
    // the longest.
    return std::clamp(std::ceil(requested), shortest, longest);
}

int64_t IntervalUs(double ms)
{
    return static_cast<int64_t>(ms * kUsPerMs);
}

// The first time after `nowUs` on the grid anchor + k * interval.
int64_t NextOnGrid(int64_t anchorUs, int64_t intervalUs, int64_t nowUs)
{
    // Guards the division below against a zero interval.
    if (intervalUs <= 0)
        return nowUs;
    if (nowUs < anchorUs)
        return anchorUs;
    // Strictly after now, even when now is on the grid: anchor 1000, interval 500 and now 2000
    // give 2500. Points that were missed are skipped, not made up for: now 3700 gives 4000. The
    // phase never drifts, however late the caller wakes.
    return anchorUs + ((nowUs - anchorUs) / intervalUs + 1) * intervalUs;
}

bool IsNumeric(EUaBuiltInType type)
{
    // A range test, which relies on the numeric types standing together in the enumeration.
    return type >= kUaSByte && type <= kUaDouble;
}

double NumberOf(const UaScalar& value)
{
    if (const auto* i = std::get_if<int64_t>(&value))
        return static_cast<double>(*i);
    if (const auto* u = std::get_if<uint64_t>(&value))
        return static_cast<double>(*u);
    if (const auto* d = std::get_if<double>(&value))
        return *d;
    // Reached only by a scalar that holds none of the three number forms; ValueChanged tests the
    // type before it calls this.
    return 0;
}

uint32_t StatusOf(const SUaDataValue& v)
{
    // A missing status means Good, so a value without a status and one with an explicit Good
    // compare as equal.
    return v.hasStatus ? v.status : kUaGood;
}

// Whether a new value differs from the last reported one beyond the deadband.
bool ValueChanged(const SUaDataValue& last, const SUaDataValue& now, const SUaDataChangeFilter& filter)
{
    if (last.hasValue != now.hasValue)
        return true;
    // The deadband applies only between numeric values of the same type and shape. In the other
    // cases, such as an array that grew, there is no distance to measure and an exact comparison
    // decides.
    if (filter.deadbandType != SUaDataChangeFilter::kAbsolute || !IsNumeric(now.value.type) ||
        last.value.type != now.value.type || last.value.isArray != now.value.isArray ||
        last.value.values.size() != now.value.values.size())
        return !(last.value == now.value);
    // One element beyond the deadband is enough. The limit itself does not count: with a deadband
    // of 0.5 and a last value of 10.0, 10.5 is no change and 10.75 is.
    for (std::size_t i = 0; i < now.value.values.size(); ++i)
        if (std::fabs(NumberOf(now.value.values[i]) - NumberOf(last.value.values[i])) > filter.deadbandValue)
            return true;
    return false;
}

bool Changed(const SUaDataValue& last, const SUaDataValue& now, const SUaDataChangeFilter& filter)
{
    // A change of status is reported under every trigger, and the deadband cannot hide it.
    if (StatusOf(last) != StatusOf(now))
        return true;
    // The triggers are ordered, each including the one before it, which is why this is a
    // comparison and not an equality.
    if (filter.trigger >= SUaDataChangeFilter::kStatusValue && ValueChanged(last, now, filter))
        return true;
    return filter.trigger == SUaDataChangeFilter::kStatusValueTimestamp &&
           (last.hasSourceTimestamp != now.hasSourceTimestamp || last.sourceTimestamp != now.sourceTimestamp ||
            last.sourcePicoseconds != now.sourcePicoseconds);
}

// The sample as the item reports it: the timestamps it asked for.
SUaDataValue Reported(SUaDataValue v, int32_t timestamps, int64_t serverTime)
{
    const bool source = timestamps == kUaTimestampsSource || timestamps == kUaTimestampsBoth;
    const bool server = timestamps == kUaTimestampsServer || timestamps == kUaTimestampsBoth;
    // Both the flags and the fields are cleared, so nothing of an unwanted timestamp stays in the
    // queued value. With neither timestamp asked for, both go.
    if (!source) {
        v.hasSourceTimestamp = false;
        v.sourceTimestamp = 0;
        v.hasSourcePicoseconds = false;
        v.sourcePicoseconds = 0;
    }
    v.hasServerTimestamp = server;
    v.serverTimestamp = server ? serverTime : 0;
    v.hasServerPicoseconds = false;
    v.serverPicoseconds = 0;
    return v;
}

void MarkOverflow(SUaDataValue& v)
{
    // The flag is needed for a value that had no status of its own. The severity bits stay as they
    // were: 0x80340000 becomes 0x80340480 and is still bad.
    v.hasStatus = true;
    v.status |= kUaOverflowInfoBits;
}

SUaExtensionObject Encoded(uint32_t typeId, const CUaBinaryWriter& body)
{
    SUaExtensionObject e;
    e.typeId = SUaNodeId::Numeric(0, typeId);
    e.encoding = SUaExtensionObject::kBinaryBody;
    e.body.assign(body.Bytes().begin(), body.Bytes().end());
    return e;
}

} // namespace

// Turns what a client asked for into settings the rest of the class can rely on: a positive
// interval, a keep-alive count of at least 1 and a message limit that is not 0. Fields not revised
// here are copied as requested.
SUaSubscriptionSettings UaReviseSubscription(const SUaSubscriptionSettings& requested)
{
    SUaSubscriptionSettings s = requested;
    s.publishingInterval =
        ReviseInterval(requested.publishingInterval, kMinPublishingIntervalMs, kMaxPublishingIntervalMs);
    // The bound of a third of the longest lifetime keeps 3 * maxKeepAliveCount from overflowing
    // and from passing the upper limit of the lifetime clamp below, which std::clamp does not
    // allow. A keep-alive count of 10 with a lifetime of 5 gives a lifetime of 30.
    s.maxKeepAliveCount = std::clamp<uint32_t>(requested.maxKeepAliveCount, 1, kMaxLifetimeCount / 3);
    s.maxKeepAliveCount = std::min(s.maxKeepAliveCount, kMaxKeepAliveCount);
    // The lifetime is at least three keep-alive periods.
    s.lifetimeCount = std::clamp<uint32_t>(requested.lifetimeCount, 3 * s.maxKeepAliveCount, kMaxLifetimeCount);
    // 0 stands for no limit asked for and gets the server's own.
    if (requested.maxNotificationsPerPublish == 0 || requested.maxNotificationsPerPublish > kMaxNotificationsPerPublish)
        s.maxNotificationsPerPublish = kMaxNotificationsPerPublish;
    return s;
}

// Decodes and checks a monitoring filter. No filter at all is Good and leaves the default one in
// out. On failure out may hold part of what was read, so a caller should use it only when the
// result is Good.
uint32_t UaReadMonitoringFilter(const SUaExtensionObject& filter, uint32_t attributeId, SUaDataChangeFilter& out,
                                bool& given)
{
    out = SUaDataChangeFilter{};
    given = false;
    if (filter.typeId.IsNull() && filter.encoding == SUaExtensionObject::kNoBody)
        return kUaGood;
    given = true;
    if (filter.typeId == SUaNodeId::Numeric(0, kUaEventFilterId) ||
        filter.typeId == SUaNodeId::Numeric(0, kUaAggregateFilterId))
        return kUaBadMonitoredItemFilterUnsupported;
    if (filter.typeId != SUaNodeId::Numeric(0, kUaDataChangeFilterId) ||
        filter.encoding != SUaExtensionObject::kBinaryBody)
        return kUaBadMonitoredItemFilterInvalid;
    if (attributeId != kUaAttrValue)
        return kUaBadFilterNotAllowed;
    CUaBinaryReader r(reinterpret_cast<const uint8_t*>(filter.body.data()), filter.body.size());
    out.trigger = r.ReadInt32();
    out.deadbandType = r.ReadUInt32();
    out.deadbandValue = r.ReadDouble();
    // The reader is asked once, after the three reads, so no decoded field may be relied on before
    // this line.
    if (!r.Ok() || out.trigger < SUaDataChangeFilter::kStatus || out.trigger > SUaDataChangeFilter::kStatusValueTimestamp)
        return kUaBadMonitoredItemFilterInvalid;
    switch (out.deadbandType) {
    case SUaDataChangeFilter::kNone:
        return kUaGood;
    case SUaDataChangeFilter::kAbsolute:
        // NaN and infinity are refused here because ValueChanged could make no sensible comparison
        // with them.
        return std::isfinite(out.deadbandValue) && out.deadbandValue >= 0 ? kUaGood : kUaBadDeadbandFilterInvalid;
    case SUaDataChangeFilter::kPercent:
        // A percent deadband needs the item's range, which no node here has.
        return kUaBadMonitoredItemFilterUnsupported;
    default:
        return kUaBadDeadbandFilterInvalid;
    }
}

// The order of the writes is the wire format: number, time, then the count followed by that many
// notifications.
void UaWriteNotificationMessage(CUaBinaryWriter& writer, const SUaNotificationMessage& message)
{
    writer.WriteUInt32(message.sequenceNumber);
    writer.WriteDateTime(message.publishTime);
    writer.WriteInt32(static_cast<int32_t>(message.data.size()));
    for (const SUaExtensionObject& notification : message.data)
        writer.WriteExtensionObject(notification);
}

// Builds the message that tells a client its subscription changed state. The caller supplies the
// sequence number, and the message is not put among those kept for retransmission.
SUaNotificationMessage UaStatusChangeMessage(uint32_t sequenceNumber, uint32_t status)
{
    SUaNotificationMessage m;
    m.sequenceNumber = sequenceNumber;
    m.publishTime = UaDateTimeNow();
    CUaBinaryWriter body;
    body.WriteStatusCode(status);
    body.WriteEmptyDiagnosticInfo();
    m.data.push_back(Encoded(kUaStatusChangeNotificationId, body));
    return m;
}

CUaSubscription::CUaSubscription(const CUaAddressSpace& space, uint32_t id, uint32_t sessionNumber,
                                 const SUaSubscriptionSettings& revised, int64_t nowUs)
    : m_space(space),
      m_id(id),
      m_session(sessionNumber),
      m_settings(revised),
      m_anchorUs(nowUs),
      m_nextPublishUs(nowUs + IntervalUs(revised.publishingInterval)),
      // The first run-out of the timer sends a keep-alive when there is
      // nothing to report, so the client hears from it at once.
      m_keepAliveCounter(revised.maxKeepAliveCount)
{
}

// Gives back each watch that CreateItem took. CreateItem watches the space passed to it and this
// releases on m_space, so the two must be the same space.
CUaSubscription::~CUaSubscription()
{
    for (const auto& [id, item] : m_items)
        if (item.watching)
            m_space.Unwatch(item.node);
}

// Takes over new settings except publishingEnabled, which keeps its present state. The timer
// restarts only if the interval changed, so repeating the same settings does not put off a message
// that is nearly due. Items keep their sampling intervals, even those that were derived from the
// old publishing interval.
void CUaSubscription::Modify(const SUaSubscriptionSettings& revised, int64_t nowUs)
{
    const bool newInterval = revised.publishingInterval != m_settings.publishingInterval;
    const bool enabled = m_settings.publishingEnabled;
    m_settings = revised;
    m_settings.publishingEnabled = enabled;
    m_lifetimeCounter = 0;
    if (newInterval) {
        m_anchorUs = nowUs;
        m_nextPublishUs = nowUs + IntervalUs(m_settings.publishingInterval);
    }
}

uint32_t CUaSubscription::ApplyParameters(SItem& item, const SUaMonitoringParameters& parameters, int32_t timestamps,
                                          SUaMonitoredItemResult& result) const
{
    bool given = false;
    SUaDataChangeFilter filter;
    // The filter is read into a local and checked before the item is touched, so a refused filter
    // leaves the item as it was.
    const uint32_t status = UaReadMonitoringFilter(parameters.filter, item.attributeId, filter, given);
    if (status != kUaGood)
        return status;
    double interval = parameters.samplingInterval;
    // -1 (any negative, or no number) takes the publishing interval; 0 the fastest.
    if (!(interval >= 0))
        interval = m_settings.publishingInterval;
    interval = interval == 0 ? kMinSamplingIntervalMs
                             : std::clamp(std::ceil(interval), kMinSamplingIntervalMs, kMaxSamplingIntervalMs);
    item.filter = filter;
    item.samplingIntervalMs = interval;
    // A requested size of 0 becomes 1, so Offer can count on room for one value.
    item.queueSize = std::clamp<uint32_t>(parameters.queueSize, 1, kMaxQueueSize);
    item.discardOldest = parameters.discardOldest;
    item.clientHandle = parameters.clientHandle;
    item.timestamps = timestamps;
    // A shortened queue keeps its newest values: five queued with a new size of 2 leaves the last
    // two. Offer removes only one value at a time and needs the queue within its size beforehand.
    while (item.queue.size() > item.queueSize)
        item.queue.pop_front();
    result.revisedSamplingInterval = item.samplingIntervalMs;
    result.revisedQueueSize = item.queueSize;
    return kUaGood;
}

void CUaSubscription::ScheduleItem(SItem& item, int64_t nowUs) const
{
    // On the publishing timer's grid: an item sampled at the publishing
    // interval is sampled just before each message is made.
    item.nextSampleUs = NextOnGrid(m_anchorUs, IntervalUs(item.samplingIntervalMs), nowUs);
}

SUaMonitoredItemResult CUaSubscription::CreateItem(const CUaAddressSpace& space, uint32_t itemId,
                                                   const SUaNodeId& node, uint32_t attributeId,
                                                   const std::string& indexRange, const SUaQualifiedName& encoding,
                                                   int32_t mode, const SUaMonitoringParameters& parameters,
                                                   int32_t timestamps, int64_t nowUs)
{
    // The checks below run only while the status is Good, so the first failure is the one
    // reported. Until all have passed nothing is watched or stored, and a refused item leaves
    // nothing behind.
    SUaMonitoredItemResult result;
    const SUaAttributeValue current = space.ReadAttribute(node, attributeId);
    result.status = current.status;
    // Events are not offered: an event notifier cannot be monitored.
    if (result.status == kUaGood && attributeId == kUaAttrEventNotifier)
        result.status = kUaBadMonitoredItemFilterUnsupported;
    if (result.status == kUaGood && !indexRange.empty())
        result.status = kUaBadIndexRangeInvalid;
    // Only the value attribute has an encoding to choose, and only the default binary one in
    // namespace 0 is accepted. An empty name means no choice was made.
    if (result.status == kUaGood && !encoding.name.empty() &&
        (attributeId != kUaAttrValue || encoding.name != "Default Binary" || encoding.namespaceIndex != 0))
        result.status = kUaBadDataEncodingInvalid;
    if (result.status == kUaGood && (mode < kUaMonitoringDisabled || mode > kUaMonitoringReporting))
        result.status = kUaBadMonitoringModeInvalid;
    SItem item;
    item.id = itemId;
    item.node = node;
    item.attributeId = attributeId;
    item.mode = mode;
    if (result.status == kUaGood)
        result.status = ApplyParameters(item, parameters, timestamps, result);
    // A deadband is a distance between numbers.
    if (result.status == kUaGood && item.filter.deadbandType == SUaDataChangeFilter::kAbsolute &&
        (!current.isNodeValue || !IsNumeric(current.dataValue.value.type)))
        result.status = kUaBadFilterNotAllowed;
    if (result.status != kUaGood) {
        // ApplyParameters may have filled these in before the deadband check failed.
        result.revisedSamplingInterval = 0;
        result.revisedQueueSize = 0;
        return result;
    }
    result.monitoredItemId = itemId;
    // The changes of a node's value from now on reach the item each.
    if (attributeId == kUaAttrValue) {
        // Starting from the latest change keeps what was written before the item existed out of
        // its queue. The mark has to be set before the first sample, which asks for the changes
        // after it.
        space.Watch(node);
        item.watching = true;
        item.seenChange = space.LastChange(node);
    }
    // The first sample is taken at once: the next message reports it.
    if (mode != kUaMonitoringDisabled)
        SampleItem(item, space, nowUs);
    ScheduleItem(item, nowUs);
    // The id must be new to this subscription: emplace does not replace an item that already has
    // it.
    m_items.emplace(itemId, std::move(item));
    return result;
}

SUaMonitoredItemResult CUaSubscription::ModifyItem(const CUaAddressSpace& space, uint32_t itemId,
                                                   const SUaMonitoringParameters& parameters, int32_t timestamps,
                                                   int64_t nowUs)
{
    SUaMonitoredItemResult result;
    const auto found = m_items.find(itemId);
    if (found == m_items.end()) {
        result.status = kUaBadMonitoredItemIdInvalid;
        return result;
    }
    // Works on a copy that replaces the item only at the end, so a refused change leaves the old
    // parameters in force. Queued values and the last reported one are carried over.
    SItem changed = found->second;
    result.status = ApplyParameters(changed, parameters, timestamps, result);
    if (result.status == kUaGood && changed.filter.deadbandType == SUaDataChangeFilter::kAbsolute) {
        const SUaAttributeValue current = space.ReadAttribute(changed.node, changed.attributeId);
        if (!current.isNodeValue || !IsNumeric(current.dataValue.value.type))
            result.status = kUaBadFilterNotAllowed;
    }
    if (result.status != kUaGood) {
        result.revisedSamplingInterval = 0;
        result.revisedQueueSize = 0;
        return result;
    }
    result.monitoredItemId = itemId;
    // The sampling interval may have changed, so the time set under the old one no longer holds.
    ScheduleItem(changed, nowUs);
    found->second = std::move(changed);
    return result;
}

uint32_t CUaSubscription::SetItemMode(uint32_t itemId, int32_t mode, const CUaAddressSpace& space, int64_t nowUs)
{
    const auto found = m_items.find(itemId);
    if (found == m_items.end())
        return kUaBadMonitoredItemIdInvalid;
    SItem& item = found->second;
    // A repeated mode must not clear the queue or take an extra sample. Changing between sampling
    // and reporting also keeps the queue, so values gathered while only sampling go out once
    // reporting is on.
    if (item.mode == mode)
        return kUaGood;
    const bool wasDisabled = item.mode == kUaMonitoringDisabled;
    item.mode = mode;
    if (mode == kUaMonitoringDisabled) {
        // Sampled again from scratch when enabled: the value then is reported.
        item.queue.clear();
        // Without a last value Offer skips its comparison, so the first sample after enabling is
        // queued even if it equals the one sent before.
        item.hasLast = false;
    } else if (wasDisabled) {
        // What changed while it was disabled is not reported: its value now is.
        if (item.watching)
            item.seenChange = space.LastChange(item.node);
        SampleItem(item, space, nowUs);
        ScheduleItem(item, nowUs);
    }
    return kUaGood;
}

uint32_t CUaSubscription::DeleteItem(uint32_t itemId)
{
    const auto found = m_items.find(itemId);
    if (found == m_items.end())
        return kUaBadMonitoredItemIdInvalid;
    // Must come before the erase, which destroys the node id that is passed.
    if (found->second.watching)
        m_space.Unwatch(found->second.node);
    m_items.erase(found);
    return kUaGood;
}

void CUaSubscription::SampleItem(SItem& item, const CUaAddressSpace& space, int64_t) const
{
    // Every value the node held since the last sample, in order; the node as
    // it is when nothing was written (a value made when read, a deleted node).
    if (item.watching) {
        std::vector<SUaDataValue> changes;
        // The returned mark is stored at once so that the next sample starts after these changes
        // and none is offered twice.
        item.seenChange = space.ChangesSince(item.node, item.seenChange, changes);
        if (!changes.empty()) {
            for (SUaDataValue& change : changes)
                Offer(item, std::move(change));
            return;
        }
    }
    const SUaAttributeValue a = space.ReadAttribute(item.node, item.attributeId);
    SUaDataValue sample;
    // A failed read becomes a sample of its own, with a status and no value. The client thus
    // learns that a node is gone, once, since the same status again is no change.
    if (a.status != kUaGood) {
        sample.hasStatus = true;
        sample.status = a.status;
    } else if (a.isNodeValue) {
        sample = a.dataValue;
    } else {
        sample.hasValue = true;
        sample.value = a.value;
    }
    Offer(item, std::move(sample));
}

void CUaSubscription::Offer(SItem& item, SUaDataValue sample) const
{
    // Compares with the last value accepted, not the last one seen, so slow drift adds up. With a
    // deadband of 0.5, the values 10.0, 10.3 and 10.6 report the first and third.
    if (item.hasLast && !Changed(item.last, sample, item.filter))
        return;
    SUaDataValue reported = Reported(sample, item.timestamps, UaDateTimeNow());
    // Keeps the sample as it was before timestamps were stripped and overflow was marked. A
    // timestamp trigger therefore works even if the client asked for no source timestamp, and an
    // overflow mark is not later mistaken for a change of status.
    item.last = std::move(sample);
    item.hasLast = true;
    // With a size of 3 and A, B, C queued, D gives B, C, D with B marked when the oldest is
    // discarded, else A, B, D with D marked. A queue of one just holds the latest value and is not
    // marked; after the pop it is empty, so front() must not be called.
    if (item.queue.size() >= item.queueSize) {
        if (item.discardOldest) {
            item.queue.pop_front();
            if (item.queueSize > 1)
                MarkOverflow(item.queue.front());
        } else {
            item.queue.pop_back();
            if (item.queueSize > 1)
                MarkOverflow(reported);
        }
    }
    item.queue.push_back(std::move(reported));
}

void CUaSubscription::Sample(const CUaAddressSpace& space, int64_t nowUs)
{
    for (auto& [id, item] : m_items) {
        // Items that only sample are included: their queues fill although nothing is sent.
        if (item.mode == kUaMonitoringDisabled || nowUs < item.nextSampleUs)
            continue;
        SampleItem(item, space, nowUs);
        ScheduleItem(item, nowUs);
    }
}

bool CUaSubscription::HasNotifications() const
{
    // Disabling publishing holds values back but does not stop sampling, so the queues go on
    // filling up to their size.
    if (!m_settings.publishingEnabled)
        return false;
    return std::any_of(m_items.begin(), m_items.end(), [](const auto& entry) {
        return entry.second.mode == kUaMonitoringReporting && !entry.second.queue.empty();
    });
}

// Runs one tick of the publishing timer and returns whether a message is owed, with values or as a
// keep-alive. It stays owed across ticks until TakeMessage is called.
bool CUaSubscription::OnPublishingTimer(int64_t nowUs, bool requestWaiting)
{
    m_nextPublishUs = NextOnGrid(m_anchorUs, IntervalUs(m_settings.publishingInterval), nowUs);
    // A message already owed keeps the time it first became late, and the keep-alive count rests
    // meanwhile.
    if (!m_late) {
        bool due = HasNotifications();
        if (!due) {
            if (m_keepAliveCounter < m_settings.maxKeepAliveCount)
                ++m_keepAliveCounter;
            // With a count of 3, the third quiet tick after a message is due. Modify can lower the
            // limit below the counter, so this must not be a test for equality.
            due = m_keepAliveCounter >= m_settings.maxKeepAliveCount;
        }
        if (due) {
            m_late = true;
            m_lateSinceUs = nowUs;
        }
    }
    // Counts only ticks on which the client had no request waiting, and stops at the limit so that
    // it cannot wrap around.
    if (!requestWaiting && m_lifetimeCounter < m_settings.lifetimeCount)
        ++m_lifetimeCounter;
    return m_late;
}

uint32_t CUaSubscription::TakeSequenceNumber()
{
    const uint32_t n = m_sequence;
    // Wraps from the largest number to 1, because 0 is not used as a sequence number.
    m_sequence = m_sequence == UINT32_MAX ? 1 : m_sequence + 1;
    return n;
}

// Makes the message that is owed and settles the debt, restarting the keep-alive count. Sets more
// when values remain that did not fit.
SUaNotificationMessage CUaSubscription::TakeMessage(int64_t publishTime, bool& more)
{
    SUaNotificationMessage message;
    message.publishTime = publishTime;
    m_late = false;
    m_keepAliveCounter = 0;
    more = false;
    if (!HasNotifications()) {
        // A keep-alive names the number the next message will take.
        message.sequenceNumber = m_sequence;
        // A keep-alive uses up no sequence number and is not kept, so there is nothing to
        // acknowledge or send again.
        return message;
    }
    // Round by round one value of each reporting item, so that with a limit
    // on the message no item waits behind another's queue.
    CUaBinaryWriter body;
    // The count comes before the values but is known only after the loop, so its place is
    // remembered and filled in later.
    const std::size_t countAt = body.Size();
    body.WriteInt32(0);
    uint32_t count = 0;
    bool left = true;
    // With a limit of 3, item A holding three values and B one, the message carries A1, B1, A2,
    // and A3 waits for the next. The limit must be above 0, as UaReviseSubscription ensures, or no
    // value would ever be taken.
    while (left && count < m_settings.maxNotificationsPerPublish) {
        left = false;
        for (auto& [id, item] : m_items) {
            if (item.mode != kUaMonitoringReporting || item.queue.empty())
                continue;
            if (count == m_settings.maxNotificationsPerPublish) {
                left = true;
                break;
            }
            body.WriteUInt32(item.clientHandle);
            body.WriteDataValue(item.queue.front());
            item.queue.pop_front();
            ++count;
            left = left || !item.queue.empty();
        }
    }
    body.PatchUInt32(countAt, count);
    body.WriteInt32(0);   // diagnostics
    message.sequenceNumber = TakeSequenceNumber();
    message.data.push_back(Encoded(kUaDataChangeNotificationId, body));
    // Kept for retransmission until acknowledged. If the client does not acknowledge, the oldest
    // is dropped to bound the memory, and can then no longer be sent again.
    m_sent.push_back(message);
    if (m_sent.size() > kMaxRetransmissionMessages)
        m_sent.pop_front();
    more = HasNotifications();
    if (more) {
        // The rest goes with the next Publish request, at once.
        m_late = true;
    }
    return message;
}

// Forgets a sent message the client has received. A second acknowledgement of the same number
// fails, as the first removed it.
uint32_t CUaSubscription::Acknowledge(uint32_t sequenceNumber)
{
    const auto found = std::find_if(m_sent.begin(), m_sent.end(), [sequenceNumber](const SUaNotificationMessage& m) {
        return m.sequenceNumber == sequenceNumber;
    });
    if (found == m_sent.end())
        return kUaBadSequenceNumberUnknown;
    m_sent.erase(found);
    return kUaGood;
}

// Copies a kept message without removing it, so it can be asked for again. When it returns false,
// out is unchanged.
bool CUaSubscription::Retransmission(uint32_t sequenceNumber, SUaNotificationMessage& out) const
{
    for (const SUaNotificationMessage& m : m_sent)
        if (m.sequenceNumber == sequenceNumber) {
            out = m;
            return true;
        }
    return false;
}

std::vector<uint32_t> CUaSubscription::AvailableSequenceNumbers() const
{
    // Oldest first, since messages are added at the back and acknowledging one does not reorder
    // the rest.
    std::vector<uint32_t> numbers;
    for (const SUaNotificationMessage& m : m_sent)
        numbers.push_back(m.sequenceNumber);
    return numbers;
}

// The earliest time at which Sample or OnPublishingTimer has work. Disabled items are left out
// because their sample time is no longer moved on, and a stale one would wake the caller again and
// again.
int64_t CUaSubscription::NextWakeUs() const
{
    int64_t next = m_nextPublishUs;
    for (const auto& [id, item] : m_items)
        if (item.mode != kUaMonitoringDisabled)
            next = std::min(next, item.nextSampleUs);
    return next;
}

#include "platform/opc/ua_client.h"
#include "platform/opc/ua_server.h"
#include "platform/opc/ua_status_codes.h"
#include "platform/opc/ua_subscription_services.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace ua_subscription_test {

namespace {

using Bytes = std::vector<uint8_t>;
using namespace UaSubscriptionLimits;

constexpr uint32_t kChannel = 7;

SUaNodeId Tag(int i)
{
    return SUaNodeId::String(1, "Tag" + std::to_string(i));
}

uint32_t ServiceResult(const Bytes& body)
{
    CUaBinaryReader r(body);
    const SUaResponse response = UaRequests::ReadResponse(r);
    return r.Ok() ? response.serviceResult : r.Status();
}

SUaServerConfig Config()
{
    SUaServerConfig c;
    c.identity.applicationUri = "urn:test:server";
    c.identity.namespaceUri = "urn:test:names";
    return c;
}

SUaMonitoredItemRequest Item(const SUaNodeId& node, uint32_t handle, double samplingMs = -1, uint32_t queue = 1,
                             SUaExtensionObject filter = {}, bool discardOldest = true)
{
    SUaMonitoredItemRequest r;
    r.item.nodeId = node;
    r.parameters.clientHandle = handle;
    r.parameters.samplingInterval = samplingMs;
    r.parameters.queueSize = queue;
    r.parameters.filter = std::move(filter);
    r.parameters.discardOldest = discardOldest;
    return r;
}

// A server answered in-process on one channel, its subscriptions on a clock
// the test moves, with a session and five float variables Tag0..Tag4 (and a
// text Label).
struct SSubscriptionFixture {
    CUaServer server{Config()};
    int64_t nowUs = 5'000'000'000;
    uint32_t nextRequest = 1;
    SUaNodeId token;

    SSubscriptionFixture()
    {
        server.Subscriptions().SetClock([this] { return nowUs; });
        CUaAddressSpace& space = server.AddressSpace();
        const SUaNodeId folder = SUaNodeId::Numeric(1, 50000);
        space.AddObjectNode(folder, {1, "Folder"}, {"en", "Folder"}, SUaNodeId::Numeric(0, UaId::kObjectsFolder),
                            SUaNodeId::Numeric(0, UaId::kOrganizes), SUaNodeId::Numeric(0, UaId::kFolderType));
        for (int i = 0; i < 5; ++i)
            space.AddVariableNode(Tag(i), {1, "Tag"}, {"en", "Tag"}, folder, SUaNodeId::Numeric(0, UaId::kOrganizes),
                                  SUaVariant::Scalar(kUaFloat, 10.0 * i));
        space.AddVariableNode(SUaNodeId::String(1, "Label"), {1, "Label"}, {"en", "Label"}, folder,
                              SUaNodeId::Numeric(0, UaId::kOrganizes), SUaVariant::Scalar(kUaString, std::string("a")));
        token = Session();
    }
    SUaNodeId Session()
    {
        SUaNodeId sessionId, t;
        EXPECT_TRUE(UaRequests::ReadCreateSession(Call(UaRequests::CreateSession("opc.tcp://x:1")), sessionId, t));
        EXPECT_EQ(ServiceResult(Call(UaRequests::ActivateSession(t))), kUaGood);
        return t;
    }
    Bytes Call(const Bytes& request) { return server.Handle(kChannel, request, nextRequest++); }
    SUaSubscriptionAnswer Subscribe(double intervalMs, uint32_t lifetime = 30, uint32_t keepAlive = 3,
                                    uint32_t maxNotifications = 0)
    {
        return UaRequests::ReadSubscription(
            Call(UaRequests::CreateSubscription(token, intervalMs, lifetime, keepAlive, maxNotifications)));
    }
    std::vector<SUaMonitoredItemResult> Monitor(uint32_t subscription, const std::vector<SUaMonitoredItemRequest>& items,
                                                uint32_t* result = nullptr, int32_t timestamps = 2)
    {
        return UaRequests::ReadMonitoredItems(Call(UaRequests::CreateMonitoredItems(token, subscription, items, timestamps)),
                                              result);
    }
    void Write(int tag, double value) { server.AddressSpace().WriteValue(Tag(tag), SUaVariant::Scalar(kUaFloat, value)); }
    // Moves the clock and runs the timers: the answers that went out.
    std::vector<SUaChannelResponse> Advance(int ms)
    {
        nowUs += int64_t{ms} * 1000;
        std::vector<SUaChannelResponse> out;
        server.Tick(out);
        return out;
    }
    // A Publish request: answered at once (the answer) or waiting (empty).
    Bytes Publish(const std::vector<std::pair<uint32_t, uint32_t>>& acks = {}, uint32_t timeoutHintMs = 0)
    {
        return Call(UaRequests::Publish(token, acks, timeoutHintMs));
    }
    // Runs the clock in steps until a waiting Publish request is answered.
    SUaPublishAnswer NextAnswer(int stepMs, int maxSteps = 100)
    {
        for (int i = 0; i < maxSteps; ++i) {
            const std::vector<SUaChannelResponse> out = Advance(stepMs);
            if (!out.empty()) {
                EXPECT_EQ(out.size(), 1u);
                EXPECT_EQ(out[0].channelId, kChannel);
                return UaRequests::ReadPublish(out[0].body);
            }
        }
        ADD_FAILURE() << "no answer";
        return {};
    }
};

float FloatOf(const SUaDataValue& v)
{
    return v.value.values.empty() ? NAN : static_cast<float>(std::get<double>(v.value.values[0]));
}

} // namespace

// Requested settings as the server keeps them.
TEST(UaSubscriptionSettings, AreRevisedToWhatTheServerKeeps)
{
    struct SCase {
        double interval;
        uint32_t lifetime, keepAlive, maxNotifications;
        double revisedInterval;
        uint32_t revisedLifetime, revisedKeepAlive, revisedMaxNotifications;
    };
    const SCase cases[] = {
        {100, 60, 10, 0, 100, 60, 10, kMaxNotificationsPerPublish},
        {0, 0, 0, 5, kMinPublishingIntervalMs, 3, 1, 5},            // fastest, smallest keep-alive
        {-5, 10, 10, 0, kMinPublishingIntervalMs, 30, 10, kMaxNotificationsPerPublish},   // lifetime 3 x keep-alive
        {NAN, 90, 30, 2000, kMinPublishingIntervalMs, 90, 30, kMaxNotificationsPerPublish},
        {10, 60, 10, 0, kMinPublishingIntervalMs, 60, 10, kMaxNotificationsPerPublish},
        {100.2, 60, 10, 0, 101, 60, 10, kMaxNotificationsPerPublish},   // whole milliseconds
        {1e12, 1u << 31, 1u << 31, 0, kMaxPublishingIntervalMs, kMaxLifetimeCount, kMaxKeepAliveCount,
         kMaxNotificationsPerPublish},
    };
    for (const SCase& c : cases) {
        SUaSubscriptionSettings requested;
        requested.publishingInterval = c.interval;
        requested.lifetimeCount = c.lifetime;
        requested.maxKeepAliveCount = c.keepAlive;
        requested.maxNotificationsPerPublish = c.maxNotifications;
        const SUaSubscriptionSettings s = UaReviseSubscription(requested);
        SCOPED_TRACE(c.interval);
        EXPECT_EQ(s.publishingInterval, c.revisedInterval);
        EXPECT_EQ(s.lifetimeCount, c.revisedLifetime);
        EXPECT_EQ(s.maxKeepAliveCount, c.revisedKeepAlive);
        EXPECT_EQ(s.maxNotificationsPerPublish, c.revisedMaxNotifications);
        EXPECT_GE(s.lifetimeCount, 3 * s.maxKeepAliveCount);
    }
}

// The whole cycle: the first values, a change of one item only, a
// keep-alive after three quiet intervals, acknowledgements and Republish.
TEST(UaSubscriptions, ReportFirstValuesChangesKeepAlivesAndKeepMessagesUntilAcknowledged)
{
    SSubscriptionFixture f;
    const SUaSubscriptionAnswer s = f.Subscribe(100, 30, 3);
    ASSERT_EQ(s.serviceResult, kUaGood);
    EXPECT_EQ(s.publishingInterval, 100);
    uint32_t result = 0;
    const auto items = f.Monitor(s.subscriptionId, {Item(Tag(0), 10), Item(Tag(1), 11, 0)}, &result);
    ASSERT_EQ(result, kUaGood);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].status, kUaGood);
    EXPECT_EQ(items[0].revisedSamplingInterval, 100);                      // -1: the publishing interval
    EXPECT_EQ(items[1].revisedSamplingInterval, kMinSamplingIntervalMs);   // 0: the fastest
    EXPECT_NE(items[0].monitoredItemId, items[1].monitoredItemId);

    // A request waits for the timer; the first message holds both first values.
    EXPECT_TRUE(f.Publish().empty());
    SUaPublishAnswer first = f.NextAnswer(10);
    EXPECT_EQ(first.subscriptionId, s.subscriptionId);
    EXPECT_EQ(first.sequenceNumber, 1u);
    ASSERT_EQ(first.changes.size(), 2u);
    EXPECT_EQ(first.changes[0].clientHandle, 10u);
    EXPECT_EQ(FloatOf(first.changes[0].value), 0.0f);
    EXPECT_EQ(FloatOf(first.changes[1].value), 10.0f);
    EXPECT_TRUE(first.changes[0].value.hasSourceTimestamp);
    EXPECT_TRUE(first.changes[0].value.hasServerTimestamp);
    EXPECT_EQ(first.availableSequenceNumbers, std::vector<uint32_t>{1});

    // One item changes: only it is reported, within one interval.
    f.Write(1, 12.5);
    EXPECT_TRUE(f.Publish({{s.subscriptionId, 1}}).empty());
    const int64_t asked = f.nowUs;
    SUaPublishAnswer change = f.NextAnswer(10);
    EXPECT_LE(f.nowUs - asked, 100'000);
    EXPECT_EQ(change.results, std::vector<uint32_t>{kUaGood});
    EXPECT_EQ(change.sequenceNumber, 2u);
    ASSERT_EQ(change.changes.size(), 1u);
    EXPECT_EQ(change.changes[0].clientHandle, 11u);
    EXPECT_EQ(FloatOf(change.changes[0].value), 12.5f);
    EXPECT_EQ(change.availableSequenceNumbers, std::vector<uint32_t>{2});

    // A value written again unchanged is no change; three quiet intervals
    // bring a keep-alive naming the next number without using it.
    f.Write(1, 12.5);
    EXPECT_TRUE(f.Publish().empty());
    const int64_t quiet = f.nowUs;
    SUaPublishAnswer keepAlive = f.NextAnswer(10);
    EXPECT_TRUE(keepAlive.keepAlive);
    EXPECT_EQ(keepAlive.sequenceNumber, 3u);
    EXPECT_GE(f.nowUs - quiet, 200'000);
    EXPECT_LE(f.nowUs - quiet, 300'000);

    // Message 2 is not acknowledged yet: Republish gives it again; an
    // acknowledged one, or one never sent, is not available.
    const SUaPublishAnswer again = UaRequests::ReadPublish(f.Call(UaRequests::Republish(f.token, s.subscriptionId, 2)));
    EXPECT_EQ(again.serviceResult, kUaGood);
    ASSERT_EQ(again.changes.size(), 1u);
    EXPECT_EQ(FloatOf(again.changes[0].value), 12.5f);
    EXPECT_EQ(ServiceResult(f.Call(UaRequests::Republish(f.token, s.subscriptionId, 1))), kUaBadMessageNotAvailable);
    EXPECT_EQ(ServiceResult(f.Call(UaRequests::Republish(f.token, s.subscriptionId + 9, 2))),
              kUaBadSubscriptionIdInvalid);
    // Acknowledging: a known number, one acknowledged before, another subscription.
    f.Write(0, 1.0);
    EXPECT_TRUE(f.Publish({{s.subscriptionId, 2}, {s.subscriptionId, 1}, {s.subscriptionId + 9, 1}}).empty());
    const SUaPublishAnswer acked = f.NextAnswer(10);
    EXPECT_EQ(acked.results,
              (std::vector<uint32_t>{kUaGood, kUaBadSequenceNumberUnknown, kUaBadSubscriptionIdInvalid}));
    EXPECT_EQ(acked.availableSequenceNumbers, std::vector<uint32_t>{3});
}

// The queue keeps the changes between two messages up to its size, marks
// where it dropped some, and the filter decides what a change is.
TEST(UaSubscriptions, QueuesDeadbandsAndModes)
{
    SSubscriptionFixture f;
    const SUaSubscriptionAnswer s = f.Subscribe(500, 30, 100);
    const auto items = f.Monitor(s.subscriptionId, {Item(Tag(0), 1, 50, 3),
                                                    Item(Tag(1), 2, 50, 3, {}, false),
                                                    Item(Tag(2), 3, 50, 1, UaRequests::DataChangeFilter(1, 1, 1.0)),
                                                    Item(Tag(3), 4, 50)});
    ASSERT_EQ(items.size(), 4u);
    for (const SUaMonitoredItemResult& r : items)
        EXPECT_EQ(r.status, kUaGood);
    EXPECT_EQ(items[0].revisedQueueSize, 3u);
    ASSERT_EQ(ServiceResult(f.Call(UaRequests::SetMonitoringMode(f.token, s.subscriptionId, kUaMonitoringSampling,
                                                                 {items[3].monitoredItemId}))),
              kUaGood);
    EXPECT_TRUE(f.Publish().empty());
    f.NextAnswer(50);   // the first values
    // Five changes of Tag0 and Tag1, a sample apart; Tag2 moves by less than its deadband, then by more.
    for (int i = 1; i <= 5; ++i) {
        f.Write(0, 100 + i);
        f.Write(1, 200 + i);
        f.Write(2, 20 + 0.4 * i);
        f.Write(3, 30 + i);
        EXPECT_TRUE(f.Advance(50).empty());
    }
    f.Write(2, 21.5);
    EXPECT_TRUE(f.Publish().empty());
    const SUaPublishAnswer a = f.NextAnswer(50);
    std::vector<float> tag0, tag1, tag2;
    std::vector<uint32_t> tag0Status, tag1Status;
    for (const SUaDataChange& c : a.changes) {
        if (c.clientHandle == 1)
            tag0.push_back(FloatOf(c.value)), tag0Status.push_back(c.value.status);
        if (c.clientHandle == 2)
            tag1.push_back(FloatOf(c.value)), tag1Status.push_back(c.value.status);
        if (c.clientHandle == 3)
            tag2.push_back(FloatOf(c.value));
        EXPECT_NE(c.clientHandle, 4u) << "an item in sampling mode reports nothing";
    }
    // Oldest dropped: the last three, the first of them marked.
    EXPECT_EQ(tag0, (std::vector<float>{103, 104, 105}));
    EXPECT_EQ(tag0Status, (std::vector<uint32_t>{0x480, 0, 0}));
    // Newest replaced: the first two and the last, marked.
    EXPECT_EQ(tag1, (std::vector<float>{201, 202, 205}));
    EXPECT_EQ(tag1Status, (std::vector<uint32_t>{0, 0, 0x480}));
    // 20.4 .. 21.6 by 0.4: only past 1.0 from the last reported value (20).
    ASSERT_FALSE(tag2.empty());
    EXPECT_FLOAT_EQ(tag2.front(), 21.2f);

    // Reporting again: the samples it kept are reported.
    ASSERT_EQ(ServiceResult(f.Call(UaRequests::SetMonitoringMode(f.token, s.subscriptionId, kUaMonitoringReporting,
                                                                 {items[3].monitoredItemId}))),
              kUaGood);
    EXPECT_TRUE(f.Publish().empty());
    const SUaPublishAnswer b = f.NextAnswer(50);
    ASSERT_FALSE(b.changes.empty());
    EXPECT_EQ(b.changes.back().clientHandle, 4u);
    EXPECT_EQ(FloatOf(b.changes.back().value), 35.0f);
}

// Values written faster than an item samples (a logger's samples reach the
// server in bursts): each write is one change, queued as far as the queue
// the client asked for holds it, dropped by its discard policy and marked;
// the writes of one hold of the lock are one change, whose passing states
// nobody sees; what changed while an item was disabled is not reported.
TEST(UaSubscriptions, EveryValueWrittenBetweenTwoSamplesIsAChangeOfItsOwn)
{
    SSubscriptionFixture f;
    const SUaSubscriptionAnswer s = f.Subscribe(100, 300, 100);
    const auto items = f.Monitor(s.subscriptionId, {Item(Tag(0), 1, 50, 10), Item(Tag(1), 2, 50, 3),
                                                    Item(Tag(2), 3, 50, 3, {}, false), Item(Tag(3), 4, 50, 1),
                                                    Item(Tag(4), 5, 50, 10)});
    ASSERT_EQ(items.size(), 5u);
    EXPECT_TRUE(f.Publish().empty());
    f.NextAnswer(10);   // the first values
    CUaAddressSpace& space = f.server.AddressSpace();
    // Five samples at once, each written as the program writes an update:
    // the value, a bad status, the value again, under one hold.
    const auto burst = [&](int from) {
        for (int i = from; i < from + 5; ++i) {
            for (int tag = 0; tag < 4; ++tag)
                f.Write(tag, 100 + i);
            auto hold = space.Lock();
            const SUaVariant value = SUaVariant::Scalar(kUaFloat, 100.0 + i);
            space.WriteValue(Tag(4), value);
            SUaDataValue bad;
            bad.hasStatus = true;
            bad.status = kUaBadNotConnected;
            space.WriteDataValue(Tag(4), bad);
            space.WriteValue(Tag(4), value);
        }
    };
    const auto values = [](const SUaPublishAnswer& a, uint32_t handle, std::vector<uint32_t>* statuses = nullptr) {
        std::vector<float> out;
        for (const SUaDataChange& c : a.changes)
            if (c.clientHandle == handle) {
                out.push_back(FloatOf(c.value));
                if (statuses)
                    statuses->push_back(c.value.status);
            }
        return out;
    };
    burst(1);
    EXPECT_TRUE(f.Publish().empty());
    const SUaPublishAnswer a = f.NextAnswer(10);
    std::vector<uint32_t> all, oldestDropped, newestReplaced, passing;
    EXPECT_EQ(values(a, 1, &all), (std::vector<float>{101, 102, 103, 104, 105}));
    EXPECT_EQ(all, (std::vector<uint32_t>(5, kUaGood)));
    EXPECT_EQ(values(a, 2, &oldestDropped), (std::vector<float>{103, 104, 105}));
    EXPECT_EQ(oldestDropped, (std::vector<uint32_t>{0x480, 0, 0}));
    EXPECT_EQ(values(a, 3, &newestReplaced), (std::vector<float>{101, 102, 105}));
    EXPECT_EQ(newestReplaced, (std::vector<uint32_t>{0, 0, 0x480}));
    EXPECT_EQ(values(a, 4), (std::vector<float>{105})) << "a queue of one keeps the latest";
    EXPECT_EQ(values(a, 5, &passing), (std::vector<float>{101, 102, 103, 104, 105}));
    EXPECT_EQ(passing, (std::vector<uint32_t>(5, kUaGood))) << "the bad status between the writes is never seen";

    // 10 samples a second in bursts of five every 500 ms for 6 s, answered
    // as the messages come: every sample arrives once, in order.
    // One request waiting at a time, another sent as each is answered.
    bool waiting = false;
    const auto run = [&](int ms, std::vector<float>& into) {
        for (int t = 0; t < ms; t += 10) {
            if (!waiting) {
                EXPECT_TRUE(f.Publish().empty());
                waiting = true;
            }
            for (const SUaChannelResponse& r : f.Advance(10)) {
                const std::vector<float> got = values(UaRequests::ReadPublish(r.body), 1);
                into.insert(into.end(), got.begin(), got.end());
                waiting = false;
            }
        }
    };
    std::vector<float> received;
    std::vector<float> sent;
    for (int next = 6; next < 66; next += 5) {
        burst(next);
        for (int i = next; i < next + 5; ++i)
            sent.push_back(100.0f + i);
        run(500, received);
    }
    EXPECT_EQ(received, sent);

    // Disabled, its node written, enabled: its value now, nothing before.
    ASSERT_EQ(ServiceResult(f.Call(UaRequests::SetMonitoringMode(f.token, s.subscriptionId, kUaMonitoringDisabled,
                                                                 {items[0].monitoredItemId}))),
              kUaGood);
    for (int i = 0; i < 3; ++i)
        f.Write(0, 500 + i);
    ASSERT_EQ(ServiceResult(f.Call(UaRequests::SetMonitoringMode(f.token, s.subscriptionId, kUaMonitoringReporting,
                                                                 {items[0].monitoredItemId}))),
              kUaGood);
    f.Write(0, 600);
    std::vector<float> enabled;
    run(300, enabled);
    EXPECT_EQ(enabled, (std::vector<float>{502, 600}));
}

// A limit on the notifications of a message: the rest goes with the next
// request at once, flagged as more to come.
TEST(UaSubscriptions, NotificationsBeyondTheLimitFollowInTheNextMessage)
{
    SSubscriptionFixture f;
    const SUaSubscriptionAnswer s = f.Subscribe(100, 30, 3, 2);
    f.Monitor(s.subscriptionId, {Item(Tag(0), 0), Item(Tag(1), 1), Item(Tag(2), 2), Item(Tag(3), 3), Item(Tag(4), 4)});
    EXPECT_TRUE(f.Publish().empty());
    const SUaPublishAnswer first = f.NextAnswer(10);
    EXPECT_EQ(first.changes.size(), 2u);
    EXPECT_TRUE(first.moreNotifications);
    const SUaPublishAnswer second = UaRequests::ReadPublish(f.Publish());
    EXPECT_EQ(second.changes.size(), 2u);
    EXPECT_TRUE(second.moreNotifications);
    const SUaPublishAnswer third = UaRequests::ReadPublish(f.Publish());
    ASSERT_EQ(third.changes.size(), 1u);
    EXPECT_FALSE(third.moreNotifications);
    EXPECT_EQ(third.sequenceNumber, first.sequenceNumber + 2);
    std::vector<uint32_t> handles;
    for (const SUaPublishAnswer* a : {&first, &second, &third})
        for (const SUaDataChange& c : a->changes)
            handles.push_back(c.clientHandle);
    std::sort(handles.begin(), handles.end());
    EXPECT_EQ(handles, (std::vector<uint32_t>{0, 1, 2, 3, 4}));
}

// What is refused, and how: per item, or the whole request.
TEST(UaSubscriptions, RefuseWhatTheyCannotMonitor)
{
    SSubscriptionFixture f;
    EXPECT_EQ(ServiceResult(f.Publish()), kUaBadNoSubscription);
    const SUaSubscriptionAnswer s = f.Subscribe(100);
    ASSERT_EQ(s.serviceResult, kUaGood);

    SUaExtensionObject eventFilter;
    eventFilter.typeId = SUaNodeId::Numeric(0, kUaEventFilterId);
    eventFilter.encoding = SUaExtensionObject::kBinaryBody;
    SUaMonitoredItemRequest displayName = Item(Tag(0), 1, -1, 1, UaRequests::DataChangeFilter(1));
    displayName.item.attributeId = kUaAttrDisplayName;
    SUaMonitoredItemRequest badMode = Item(Tag(0), 1);
    badMode.mode = 5;
    SUaMonitoredItemRequest notifier = Item(SUaNodeId::Numeric(0, UaId::kServer), 1);
    notifier.item.attributeId = kUaAttrEventNotifier;
    SUaMonitoredItemRequest objectValue = Item(SUaNodeId::Numeric(0, UaId::kServer), 1);
    const struct {
        const char* what;
        SUaMonitoredItemRequest item;
        uint32_t status;
    } cases[] = {
        {"unknown node", Item(SUaNodeId::String(1, "Nothing"), 1), kUaBadNodeIdUnknown},
        {"an object has no value", objectValue, kUaBadAttributeIdInvalid},
        {"events are not offered", notifier, kUaBadMonitoredItemFilterUnsupported},
        {"event filter", Item(Tag(0), 1, -1, 1, eventFilter), kUaBadMonitoredItemFilterUnsupported},
        {"percent deadband", Item(Tag(0), 1, -1, 1, UaRequests::DataChangeFilter(1, 2, 5)),
         kUaBadMonitoredItemFilterUnsupported},
        {"negative deadband", Item(Tag(0), 1, -1, 1, UaRequests::DataChangeFilter(1, 1, -1)),
         kUaBadDeadbandFilterInvalid},
        {"unknown trigger", Item(Tag(0), 1, -1, 1, UaRequests::DataChangeFilter(7)), kUaBadMonitoredItemFilterInvalid},
        {"a deadband on text", Item(SUaNodeId::String(1, "Label"), 1, -1, 1, UaRequests::DataChangeFilter(1, 1, 1)),
         kUaBadFilterNotAllowed},
        {"a data change filter on another attribute", displayName, kUaBadFilterNotAllowed},
        {"mode 5", badMode, kUaBadMonitoringModeInvalid},
        {"a good one beside them", Item(Tag(0), 1), kUaGood},
    };
    std::vector<SUaMonitoredItemRequest> requests;
    for (const auto& c : cases)
        requests.push_back(c.item);
    const auto results = f.Monitor(s.subscriptionId, requests);
    ASSERT_EQ(results.size(), std::size(cases));
    for (std::size_t i = 0; i < results.size(); ++i) {
        EXPECT_EQ(results[i].status, cases[i].status) << cases[i].what;
        EXPECT_EQ(results[i].monitoredItemId != 0, cases[i].status == kUaGood) << cases[i].what;
    }
    EXPECT_EQ(f.server.Subscriptions().MonitoredItemCount(), 1u);

    // The whole request: the timestamps, the subscription, no items.
    uint32_t result = 0;
    f.Monitor(s.subscriptionId, {Item(Tag(0), 1)}, &result, 7);
    EXPECT_EQ(result, kUaBadTimestampsToReturnInvalid);
    f.Monitor(s.subscriptionId + 1, {Item(Tag(0), 1)}, &result);
    EXPECT_EQ(result, kUaBadSubscriptionIdInvalid);
    f.Monitor(s.subscriptionId, {}, &result);
    EXPECT_EQ(result, kUaBadNothingToDo);
    EXPECT_EQ(ServiceResult(f.Call(UaRequests::SetMonitoringMode(f.token, s.subscriptionId, 9, {results.back().monitoredItemId}))),
              kUaBadMonitoringModeInvalid);
    const std::vector<uint32_t> deleted = UaRequests::ReadStatusResults(
        f.Call(UaRequests::DeleteMonitoredItems(f.token, s.subscriptionId, {results.back().monitoredItemId, 999})));
    EXPECT_EQ(deleted, (std::vector<uint32_t>{kUaGood, kUaBadMonitoredItemIdInvalid}));
    EXPECT_EQ(f.server.Subscriptions().MonitoredItemCount(), 0u);

    // Another session cannot reach this one's subscription.
    const SUaNodeId other = f.Session();
    EXPECT_EQ(UaRequests::ReadStatusResults(f.Call(UaRequests::SetPublishingMode(other, false, {s.subscriptionId}))),
              std::vector<uint32_t>{kUaBadSubscriptionIdInvalid});
    EXPECT_EQ(ServiceResult(f.Call(UaRequests::ModifySubscription(other, s.subscriptionId, 200, 30, 3))),
              kUaBadSubscriptionIdInvalid);
    EXPECT_EQ(ServiceResult(f.Call(UaRequests::Publish(other, {}))), kUaBadNoSubscription);
    // No session: refused before any of it.
    EXPECT_EQ(ServiceResult(f.Call(UaRequests::CreateSubscription(SUaNodeId{}, 100))), kUaBadSessionIdInvalid);
}

// A subscription nobody asks for messages ends at its lifetime and tells
// the session once; Publish requests time out, overflow, and are answered
// when the session or its last subscription goes.
TEST(UaSubscriptions, LifetimesTimeoutsAndTheEndsOfSessions)
{
    SSubscriptionFixture f;
    const SUaSubscriptionAnswer s = f.Subscribe(100, 9, 3);
    ASSERT_EQ(s.lifetimeCount, 9u);
    f.Monitor(s.subscriptionId, {Item(Tag(0), 1)});
    for (int i = 0; i < 8; ++i)
        f.Advance(100);
    EXPECT_EQ(f.server.SubscriptionCount(), 1u);
    f.Advance(100);
    EXPECT_EQ(f.server.SubscriptionCount(), 0u);
    const SUaPublishAnswer ended = UaRequests::ReadPublish(f.Publish());
    EXPECT_EQ(ended.subscriptionId, s.subscriptionId);
    EXPECT_EQ(ended.statusChanges, std::vector<uint32_t>{kUaBadTimeout});
    EXPECT_EQ(ServiceResult(f.Publish()), kUaBadNoSubscription);

    // A request waits no longer than its timeout hint.
    const SUaSubscriptionAnswer quiet = f.Subscribe(100, 3000, 1000);
    f.Monitor(quiet.subscriptionId, {Item(Tag(0), 1)});
    EXPECT_TRUE(f.Publish().empty());
    f.NextAnswer(100);   // the first values
    EXPECT_TRUE(f.Publish({}, 250).empty());
    EXPECT_TRUE(f.Advance(200).empty());
    std::vector<SUaChannelResponse> timedOut = f.Advance(100);
    ASSERT_EQ(timedOut.size(), 1u);
    EXPECT_EQ(ServiceResult(timedOut[0].body), kUaBadTimeout);

    // One request too many answers the oldest.
    std::vector<uint32_t> ids;
    for (std::size_t i = 0; i <= CUaSubscriptionManager::kMaxPublishRequestsPerSession; ++i) {
        ids.push_back(f.nextRequest);
        EXPECT_TRUE(f.Publish().empty());
    }
    std::vector<SUaChannelResponse> overflow = f.Advance(0);
    ASSERT_EQ(overflow.size(), 1u);
    EXPECT_EQ(overflow[0].requestId, ids.front());
    EXPECT_EQ(ServiceResult(overflow[0].body), kUaBadTooManyPublishRequests);

    // The last subscription deleted: the waiting requests learn there is none.
    EXPECT_EQ(UaRequests::ReadStatusResults(f.Call(UaRequests::DeleteSubscriptions(f.token, {quiet.subscriptionId}))),
              std::vector<uint32_t>{kUaGood});
    std::vector<SUaChannelResponse> released = f.Advance(0);
    EXPECT_EQ(released.size(), CUaSubscriptionManager::kMaxPublishRequestsPerSession);
    for (const SUaChannelResponse& r : released)
        EXPECT_EQ(ServiceResult(r.body), kUaBadNoSubscription);

    // Closing the session answers its waiting request; a closed channel
    // takes the session's subscriptions with it and answers nothing.
    const SUaSubscriptionAnswer again = f.Subscribe(100, 300, 100);
    f.Monitor(again.subscriptionId, {Item(Tag(0), 1)});
    EXPECT_TRUE(f.Publish().empty());
    f.NextAnswer(100);
    EXPECT_TRUE(f.Publish().empty());
    EXPECT_EQ(ServiceResult(f.Call(UaRequests::CloseSession(f.token))), kUaGood);
    std::vector<SUaChannelResponse> closed = f.Advance(0);
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(ServiceResult(closed[0].body), kUaBadSessionClosed);
    EXPECT_EQ(f.server.SubscriptionCount(), 0u);
    f.token = f.Session();
    f.Subscribe(100);
    EXPECT_TRUE(f.Publish().empty());
    EXPECT_EQ(f.server.SubscriptionCount(), 1u);
    f.server.ChannelClosed(kChannel);
    EXPECT_EQ(f.server.SubscriptionCount(), 0u);
    EXPECT_TRUE(f.Advance(100).empty());
}

// Over the network, on the server thread's own timer: a change written by
// another thread reaches the client within two publishing intervals, and
// the capabilities say what the server offers.
TEST(UaSubscriptions, ChangesReachAClientOverTheNetwork)
{
    CUaServer server(Config());
    CUaAddressSpace& space = server.AddressSpace();
    space.AddVariableNode(Tag(0), {1, "Tag"}, {"en", "Tag"}, SUaNodeId::Numeric(0, UaId::kObjectsFolder),
                          SUaNodeId::Numeric(0, UaId::kOrganizes), SUaVariant::Scalar(kUaFloat, 1.0));
    ASSERT_TRUE(server.Start("127.0.0.1:0"));
    CUaClient client;
    ASSERT_TRUE(client.Connect("127.0.0.1", server.Port())) << client.Error();
    const auto capabilities = client.Read({{SUaNodeId::Numeric(0, 11714)}, {SUaNodeId::Numeric(0, 2269)},
                                           {SUaNodeId::Numeric(0, 2272)}});
    ASSERT_EQ(capabilities.size(), 3u);
    EXPECT_EQ(capabilities[0].value, SUaVariant::Scalar(kUaUInt32, uint64_t{1000}));
    ASSERT_EQ(capabilities[1].value.values.size(), 2u);
    EXPECT_EQ(std::get<std::string>(capabilities[1].value.values[1]),
              "http://opcfoundation.org/UA-Profile/Server/EmbeddedDataChangeSubscription");
    EXPECT_EQ(capabilities[2].value, SUaVariant::Scalar(kUaDouble, kMinSamplingIntervalMs));

    const SUaSubscriptionAnswer s = UaRequests::ReadSubscription(client.Call(UaRequests::CreateSubscription(client.Token(), 50, 600, 4)));
    ASSERT_EQ(s.serviceResult, kUaGood);
    ASSERT_EQ(UaRequests::ReadMonitoredItems(client.Call(UaRequests::CreateMonitoredItems(client.Token(), s.subscriptionId, {Item(Tag(0), 5)}))).size(), 1u);
    // Two requests in the pipeline, as clients keep them.
    const auto next = [&](std::vector<std::pair<uint32_t, uint32_t>> acks) {
        client.Send(UaRequests::Publish(client.Token(), acks, 10000));
        uint32_t id = 0;
        Bytes body;
        EXPECT_TRUE(client.ReceiveAny(id, body, 2000)) << client.Error();
        return UaRequests::ReadPublish(body);
    };
    client.Send(UaRequests::Publish(client.Token(), {}, 10000));
    const SUaPublishAnswer first = next({});
    ASSERT_EQ(first.changes.size(), 1u);
    EXPECT_EQ(FloatOf(first.changes[0].value), 1.0f);
    // Times on the server's clock: what the client's own scheduling adds
    // does not count. Nothing changes: a keep-alive after four intervals.
    constexpr int64_t kTicksPerMs = 10000;
    const SUaPublishAnswer keepAlive = next({{s.subscriptionId, first.sequenceNumber}});
    EXPECT_TRUE(keepAlive.keepAlive);
    EXPECT_GE(keepAlive.publishTime - first.publishTime, 3 * 50 * kTicksPerMs);
    EXPECT_LE(keepAlive.publishTime - first.publishTime, 10 * 50 * kTicksPerMs);
    for (int i = 0; i < 5; ++i) {
        space.WriteValue(Tag(0), SUaVariant::Scalar(kUaFloat, 2.0 + i));
        const SUaPublishAnswer a = next({});
        ASSERT_EQ(a.changes.size(), 1u) << i;
        EXPECT_EQ(FloatOf(a.changes[0].value), 2.0f + i);
        EXPECT_LE(a.publishTime - a.changes[0].value.sourceTimestamp, 2 * 50 * kTicksPerMs) << i;
    }
    client.Close();
    server.Stop();
}

} // namespace ua_subscription_test

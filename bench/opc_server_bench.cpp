// The OPC server under load: 10 loggers of 74 items each (18 properties and
// the elements of 14 probes), every item updated per telemetry packet (each
// update three writes to its OPC UA node) while an OPC UA client reads every
// node in a loop. Prints
//   bench=opc_update_tag loggers=10 items=740 calls=<n> ms=<t> rate=<calls/s>
//         client_reads=<whole reads> bad_reads=<reads seeing a bad status>
//         limit=20000 result=<pass|fail>
// and exits non-zero when fewer than 20,000 UpdateTag calls a second were made
// or a client read saw the bad status an update passes through. Then the
// subscriptions: 10 loggers' 18 property tags (their 14 OPC UA items each)
// updated every 200 ms as telemetry updates them, to 10 OPC UA clients each
// subscribed to all 140 items at a publishing interval of 100 ms. Prints
//   bench=opc_subscriptions loggers=10 tags=18 clients=10 items=140
//         publishing_ms=100 rounds=<r> ms=<t> notifications=<n> rate=<n/s>
//         server_cpu=<share of one core> lost=<changes not delivered>
//         limit_cpu=0.25 result=<pass|fail>
// and fails when a change did not reach every client, or the server thread
// took more than a quarter of a core. Last a radio session's sample stream:
// two loggers at 10 samples a second for 60 s, reaching the server as the
// program receives them (five at a time every 500 ms, the telemetry
// thread's pace), each sample written as every update writes it, to a
// client subscribed at 100 ms publishing, 50 ms sampling and a queue of 10
// to each logger's SequenceID and first reading, on the subscriptions'
// clock run by the bench (60 s in a fraction of one). Prints
//   bench=opc_sample_stream loggers=2 rate_hz=10 seconds=60 publishing_ms=100
//         sampling_ms=50 queue=10 samples=<per item> items=4
//         received=<notifications> lost=<samples not delivered in order>
//         limit_lost=0 result=<pass|fail>
#include "bench/bench_timing.h"
#include "kalvix/app/opc/opc_logger_tags.h"
#include "kalvix/app/opc/opc_server.h"
#include "platform/opc/ua_client.h"
#include "platform/opc/ua_status_codes.h"

#include "platform/opc/ua_server.h"
#include "platform/opc/ua_subscription.h"
#include "platform/opc/ua_subscription_services.h"

#include <dirent.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kLoggers = 10;
constexpr int kProbes = 14;
const double kLimitPerSecond = bench::PassRate(20000);  // on the machine the limits were set on
constexpr int kPackets = 300;   // per logger

std::string List(int probes, double base)
{
    std::string text;
    for (int p = 0; p < probes; ++p) {
        if (p)
            text += ", ";
        char value[32];
        std::snprintf(value, sizeof value, "%.1f", base + p);
        text += value;
    }
    return text;
}

// The CPU seconds the named thread of this process has used.
double ThreadCpuSeconds(const char* name)
{
    DIR* tasks = ::opendir("/proc/self/task");
    if (!tasks)
        return 0;
    double seconds = 0;
    while (const dirent* task = ::readdir(tasks)) {
        if (task->d_name[0] == '.')
            continue;
        const std::string folder = std::string("/proc/self/task/") + task->d_name;
        std::string comm;
        std::getline(std::ifstream(folder + "/comm"), comm);
        if (comm != name)
            continue;
        std::string stat;
        std::getline(std::ifstream(folder + "/stat"), stat);
        // The fields after the name in parentheses; utime and stime are the 14th and 15th.
        std::istringstream fields(stat.substr(stat.rfind(')') + 2));
        std::string field;
        long long ticks = 0;
        for (int i = 3; i <= 15 && fields >> field; ++i)
            if (i >= 14)
                ticks += std::stoll(field);
        seconds = static_cast<double>(ticks) / static_cast<double>(::sysconf(_SC_CLK_TCK));
    }
    ::closedir(tasks);
    return seconds;
}

constexpr int kClients = 10;
constexpr int kRounds = 30;
constexpr int kRoundMs = 200;
constexpr double kPublishingMs = 100;
constexpr double kCpuLimit = 0.25;

// One subscribed client: every item's values in the order they came.
struct SSubscriber {
    std::vector<std::vector<SUaVariant>> values;
    bool ok = false;
};

void Subscribe(uint16_t port, const std::vector<SUaNodeId>& nodes, const std::atomic<bool>& fed,
               std::atomic<int>& ready, SSubscriber& out)
{
    CUaClient c;
    if (!c.Connect("127.0.0.1", port))
        return;
    const SUaSubscriptionAnswer s =
        UaRequests::ReadSubscription(c.Call(UaRequests::CreateSubscription(c.Token(), kPublishingMs, 600, 10)));
    std::vector<SUaMonitoredItemRequest> items;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        SUaMonitoredItemRequest item;
        item.item.nodeId = nodes[i];
        item.parameters.clientHandle = static_cast<uint32_t>(i);
        item.parameters.queueSize = 4;
        items.push_back(item);
    }
    if (UaRequests::ReadMonitoredItems(c.Call(UaRequests::CreateMonitoredItems(c.Token(), s.subscriptionId, items)))
            .size() != nodes.size())
        return;
    out.values.assign(nodes.size(), {});
    ++ready;
    // Two requests in the pipeline, each answer acknowledged by the next.
    std::vector<std::pair<uint32_t, uint32_t>> acks;
    for (int i = 0; i < 2; ++i)
        c.Send(UaRequests::Publish(c.Token(), {}, 10000));
    auto quiet = std::chrono::steady_clock::now();
    for (;;) {
        uint32_t id = 0;
        std::vector<uint8_t> body;
        if (c.ReceiveAny(id, body, 500)) {
            const SUaPublishAnswer a = UaRequests::ReadPublish(body);
            if (UaIsBad(a.serviceResult))
                return;
            for (const SUaDataChange& change : a.changes)
                if (change.clientHandle < out.values.size())
                    out.values[change.clientHandle].push_back(change.value.value);
            if (!a.keepAlive)
                quiet = std::chrono::steady_clock::now();
            c.Send(UaRequests::Publish(c.Token(), a.keepAlive ? std::vector<std::pair<uint32_t, uint32_t>>{}
                                                              : std::vector<std::pair<uint32_t, uint32_t>>{
                                                                    {a.subscriptionId, a.sequenceNumber}},
                                       10000));
        }
        // Done once the feeding is over and nothing came for a second.
        if (fed && std::chrono::steady_clock::now() - quiet > std::chrono::seconds(1))
            break;
    }
    c.Call(UaRequests::DeleteSubscriptions(c.Token(), {s.subscriptionId}));
    out.ok = true;
}

// The subscriptions' figures; false when a change was lost or the server
// took too much of a core.
bool SubscriptionBench(COPCServer& server, COPCLoggerTags& tags)
{
    tags.Reset();
    for (int l = 0; l < kLoggers; ++l)
        tags.Create(l + 1, 2000 + l);
    std::vector<SUaNodeId> nodes;
    for (int l = 0; l < kLoggers; ++l)
        for (int p = 0; p < kOpcPropertyCount; ++p) {
            const std::string name = OPCTagName(OPCLoggerPrefix(2000 + l), p);
            if (server.GetOPCUAServer()->AddressSpace().Exists(SUaNodeId::String(1, name)))
                nodes.push_back(SUaNodeId::String(1, name));
        }
    std::atomic<bool> fed{false};
    std::atomic<int> ready{0};
    std::vector<SSubscriber> subscribers(kClients);
    std::vector<std::thread> clients;
    for (int i = 0; i < kClients; ++i)
        clients.emplace_back(Subscribe, server.OPCUAPort(), std::cref(nodes), std::cref(fed), std::ref(ready),
                             std::ref(subscribers[static_cast<std::size_t>(i)]));
    const auto readyBy = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (ready < kClients && std::chrono::steady_clock::now() < readyBy)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // What the loggers' telemetry sets, round by round.
    const double cpuBefore = ThreadCpuSeconds("opcua-server");
    const auto start = std::chrono::steady_clock::now();
    for (int round = 1; round <= kRounds; ++round) {
        const auto due = start + std::chrono::milliseconds(kRoundMs * round);
        for (int l = 0; l < kLoggers; ++l) {
            const int t = l + 1;
            const long n = 2000 + l;
            for (const int p : {kOpcDeviceType, kOpcSequenceID, kOpcBatteryType, kOpcBatteryLevel, kOpcSampleInterval,
                                kOpcRunAlarmsCount, kOpcRunAlertsCount}) {
                const int32_t value = round;
                tags.UpdateProperty(t, n, p, &value);
            }
            const int16_t stopped = static_cast<int16_t>(round % 2);
            tags.UpdateProperty(t, n, kOpcStopped, &stopped);
            const std::string text = "round " + std::to_string(round);
            for (const int p : {kOpcInternalTemperature, kOpcSerialNumber, kOpcFirmwareVersion,
                                kOpcLastRunAlarmDescription, kOpcLastRunAlertDescription})
                tags.UpdateProperty(t, n, p, text.c_str());
        }
        std::this_thread::sleep_until(due);
    }
    fed = true;
    for (std::thread& c : clients)
        c.join();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const double cpu = ThreadCpuSeconds("opcua-server") - cpuBefore;
    // Every item but TransmitterID changed each round: its first value and
    // one value a round, in order, at every client.
    long notifications = 0, lost = 0;
    for (const SSubscriber& s : subscribers) {
        if (!s.ok) {
            lost += static_cast<long>(nodes.size()) * (kRounds + 1);
            continue;
        }
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            const bool fixed = nodes[i].text.find(".TransmitterID") != std::string::npos;
            const long expected = fixed ? 1 : kRounds + 1;
            const long got = static_cast<long>(s.values[i].size());
            notifications += got;
            lost += std::max(0L, expected - got) + std::max(0L, got - expected);
        }
    }
    const double share = cpu / (ms / 1000.0);
    const bool pass = lost == 0 && share <= kCpuLimit;
    std::printf("bench=opc_subscriptions loggers=%d tags=%d clients=%d items=%zu publishing_ms=%.0f rounds=%d ms=%.1f "
                "notifications=%ld rate=%.0f server_cpu=%.3f lost=%ld limit_cpu=%.2f result=%s\n",
                kLoggers, kOpcPropertyCount, kClients, nodes.size(), kPublishingMs, kRounds, ms, notifications,
                notifications / (ms / 1000.0), share, lost, kCpuLimit, pass ? "pass" : "fail");
    std::fflush(stdout);
    return pass;
}

// The sample stream on the server's own clock; false when a sample was lost.
bool SampleStreamBench()
{
    constexpr int kStreamLoggers = 2, kRateHz = 10, kSeconds = 60, kBurstMs = 500, kStepMs = 10;
    constexpr double kStreamPublishingMs = 100, kSamplingMs = 50;
    constexpr uint32_t kQueue = 10, kChannel = 1;
    SUaServerConfig config;
    config.identity.applicationUri = config.identity.namespaceUri = "urn:bench:stream";
    CUaServer server(config);
    int64_t nowUs = 1'000'000'000;
    server.Subscriptions().SetClock([&nowUs] { return nowUs; });
    CUaAddressSpace& space = server.AddressSpace();
    const SUaNodeId folder = SUaNodeId::Numeric(1, COPCServer::kFolderId);
    space.AddObjectNode(folder, {1, "Vantrel"}, {"en", "Vantrel"}, SUaNodeId::Numeric(0, UaId::kObjectsFolder),
                        SUaNodeId::Numeric(0, UaId::kOrganizes), SUaNodeId::Numeric(0, UaId::kFolderType));
    std::vector<SUaNodeId> nodes;
    for (int l = 0; l < kStreamLoggers; ++l)
        for (const char* item : {"SequenceID", "Reading[0]"}) {
            const std::string name = OPCLoggerPrefix(1234 + 4444L * l) + "." + item;
            nodes.push_back(SUaNodeId::String(1, name));
            space.AddVariableNode(nodes.back(), {1, name}, {"en", name}, folder,
                                  SUaNodeId::Numeric(0, UaId::kOrganizes), SUaVariant::Scalar(kUaInt32, int64_t{0}));
        }
    uint32_t request = 1;
    const auto call = [&](const std::vector<uint8_t>& body) { return server.Handle(kChannel, body, request++); };
    SUaNodeId sessionId, token;
    UaRequests::ReadCreateSession(call(UaRequests::CreateSession("opc.tcp://bench:4840")), sessionId, token);
    call(UaRequests::ActivateSession(token));
    const SUaSubscriptionAnswer subscription =
        UaRequests::ReadSubscription(call(UaRequests::CreateSubscription(token, kStreamPublishingMs, 600, 10)));
    std::vector<SUaMonitoredItemRequest> items;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        SUaMonitoredItemRequest item;
        item.item.nodeId = nodes[i];
        item.parameters.clientHandle = static_cast<uint32_t>(i);
        item.parameters.samplingInterval = kSamplingMs;
        item.parameters.queueSize = kQueue;
        items.push_back(item);
    }
    UaRequests::ReadMonitoredItems(call(UaRequests::CreateMonitoredItems(token, subscription.subscriptionId, items)));
    // Each item's values as they came: SequenceID counts the samples, the
    // reading is 20 + the sample's number.
    std::vector<std::vector<int64_t>> received(nodes.size());
    long notifications = 0;
    int waiting = 0;
    std::vector<std::pair<uint32_t, uint32_t>> acks;
    int sample = 0;
    const int samples = kRateHz * kSeconds;
    for (int t = 0; t <= kSeconds * 1000 + 1000; t += kStepMs) {
        if (t % kBurstMs == 0)
            for (int n = 0; n < kRateHz * kBurstMs / 1000 && sample < samples; ++n) {
                ++sample;
                for (std::size_t i = 0; i < nodes.size(); ++i)
                    OPCWriteNodeValue(space, nodes[i], SUaVariant::Scalar(kUaInt32, int64_t{i % 2 ? 20 + sample : sample}));
            }
        // Two requests waiting, as clients keep them; each answer acknowledged by the next.
        while (waiting < 2) {
            call(UaRequests::Publish(token, acks));
            acks.clear();
            ++waiting;
        }
        nowUs += int64_t{kStepMs} * 1000;
        std::vector<SUaChannelResponse> out;
        server.Tick(out);
        for (const SUaChannelResponse& r : out) {
            const SUaPublishAnswer a = UaRequests::ReadPublish(r.body);
            --waiting;
            if (!a.keepAlive)
                acks.emplace_back(a.subscriptionId, a.sequenceNumber);
            for (const SUaDataChange& change : a.changes)
                if (change.clientHandle < received.size() && !change.value.value.values.empty()) {
                    received[change.clientHandle].push_back(std::get<int64_t>(change.value.value.values[0]));
                    ++notifications;
                }
        }
    }
    // Every sample once, in order, after the first value (0).
    long lost = 0;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        std::vector<int64_t> expected{0};
        for (int n = 1; n <= samples; ++n)
            expected.push_back(i % 2 ? 20 + n : n);
        std::size_t matched = 0;
        for (const int64_t v : received[i])
            if (matched < expected.size() && v == expected[matched])
                ++matched;
        lost += static_cast<long>(expected.size() - matched) + static_cast<long>(received[i].size() - matched);
    }
    const bool pass = lost == 0;
    std::printf("bench=opc_sample_stream loggers=%d rate_hz=%d seconds=%d publishing_ms=%.0f sampling_ms=%.0f "
                "queue=%u samples=%d items=%zu received=%ld lost=%ld limit_lost=0 result=%s\n",
                kStreamLoggers, kRateHz, kSeconds, kStreamPublishingMs, kSamplingMs, kQueue, samples, nodes.size(),
                notifications, lost, pass ? "pass" : "fail");
    std::fflush(stdout);
    return pass;
}

} // namespace

int main()
{
    COPCServer server;
    server.SetClassId(SOPCKitGuid{0xCECF85F5, 0xFC97, 0x41DC, {0xA3, 0x17, 0x09, 0x17, 0xDA, 0xCB, 0x80, 0x71}});
    server.SetKitPath(KALVIX_OPC_KIT);
    server.SetListenAddress("127.0.0.1:0");
    server.Start(250);
    COPCLoggerTags tags(server);
    tags.Reset();
    std::string types, units, numbers;
    for (int p = 0; p < kProbes; ++p) {
        types += (p ? ", K" : "K");
        units += (p ? ", C" : "C");
        numbers += (p ? ", " : "") + std::to_string(p + 1);
    }
    // The items first, so that the client reads them all.
    for (int l = 0; l < kLoggers; ++l) {
        tags.UpdateProperty(l + 1, 1000 + l, kOpcReadings, List(kProbes, 20).c_str());
        tags.UpdateProperty(l + 1, 1000 + l, kOpcModuleUnits, units.c_str());
        tags.UpdateProperty(l + 1, 1000 + l, kOpcModuleType, types.c_str());
        tags.UpdateProperty(l + 1, 1000 + l, kOpcProbeNumbers, numbers.c_str());
    }
    const int items = server.GetTagCount();
    std::vector<SUaReadValueId> nodes;
    for (int i = 0; i < items; ++i) {
        COPCTag tag;
        server.GetTag(i, tag);
        if (!tag.value.IsArray())
            nodes.push_back({SUaNodeId::String(1, tag.name)});
    }

    std::atomic<bool> stop{false};
    std::atomic<long> reads{0}, badReads{0};
    std::thread client([&] {
        CUaClient c;
        if (!c.Connect("127.0.0.1", server.OPCUAPort()))
            return;
        while (!stop) {
            const std::vector<SUaDataValue> values = c.Read(nodes);
            for (const SUaDataValue& v : values)
                badReads += UaIsBad(v.status);
            reads += values.size() == nodes.size();
        }
    });
    while (reads == 0)
        std::this_thread::yield();

    const std::string message = "OK";
    long calls = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int packet = 0; packet < kPackets; ++packet) {
        const std::string readings = List(kProbes, 20 + packet % 7);
        for (int l = 0; l < kLoggers; ++l) {
            const int t = l + 1;
            const long n = 1000 + l;
            tags.UpdateProperty(t, n, kOpcReadings, readings.c_str());
            tags.UpdateProperty(t, n, kOpcModuleUnits, units.c_str());
            tags.UpdateProperty(t, n, kOpcModuleType, types.c_str());
            tags.UpdateProperty(t, n, kOpcProbeNumbers, numbers.c_str());
            calls += 4 + 4 * kProbes;
            for (const int p : {kOpcDeviceType, kOpcSequenceID, kOpcBatteryType, kOpcBatteryLevel, kOpcSampleInterval,
                                kOpcRunAlarmsCount, kOpcRunAlertsCount}) {
                const int32_t value = packet;
                tags.UpdateProperty(t, n, p, &value);
            }
            const int16_t stopped = 0;
            tags.UpdateProperty(t, n, kOpcStopped, &stopped);
            for (const int p : {kOpcInternalTemperature, kOpcSerialNumber, kOpcFirmwareVersion,
                                kOpcLastRunAlarmDescription, kOpcLastRunAlertDescription})
                tags.UpdateProperty(t, n, p, message.c_str());
            calls += 13;   // TransmitterID, the 74th item, is never updated
        }
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    stop = true;
    client.join();
    const double rate = calls / (ms / 1000.0);
    const bool pass = rate >= kLimitPerSecond && badReads == 0 && reads > 0;
    std::printf("bench=opc_update_tag loggers=%d items=%d calls=%ld ms=%.1f rate=%.0f client_reads=%ld bad_reads=%ld "
                "limit=%.0f result=%s\n",
                kLoggers, items, calls, ms, rate, reads.load(), badReads.load(), kLimitPerSecond, pass ? "pass" : "fail");
    std::fflush(stdout);
    const bool subscribed = SubscriptionBench(server, tags);
    const bool streamed = SampleStreamBench();
    return pass && subscribed && streamed ? 0 : 1;
}

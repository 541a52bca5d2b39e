// The OPC server under load: 10 loggers of 74 items each (18 properties and
// the elements of 14 probes), every item updated per telemetry packet (each
// update three writes to its OPC UA node) while an OPC UA client reads every
// node in a loop. Prints
//   bench=opc_update_tag loggers=10 items=740 calls=<n> ms=<t> rate=<calls/s>
//         client_reads=<whole reads> bad_reads=<reads seeing a bad status>
//         limit=20000 result=<pass|fail>
// and exits non-zero when fewer than 20,000 UpdateTag calls a second were made
// or a client read saw the bad status an update passes through.
#include "kalvix/app/opc/opc_logger_tags.h"
#include "kalvix/app/opc/opc_server.h"
#include "platform/opc/ua_client.h"
#include "platform/opc/ua_status_codes.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kLoggers = 10;
constexpr int kProbes = 14;
constexpr double kLimitPerSecond = 20000;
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
    return pass ? 0 : 1;
}

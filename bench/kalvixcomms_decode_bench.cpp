// The service program's download decoder: a run of 64 probes at mixed
// intervals, 1,000,000 readings, shared out block by block (250 readings a
// block, each block's tick records handed to its header as a download
// does). Prints
//   bench=kalvixcomms_decode readings=<n> ms=<best of 3> limit=200 result=<pass|fail>
#include "bench/bench_timing.h"
#include "kalvix/comms/telemetry/logger_data_packet.h"
#include "kalvix/logger/packet_data.h"
#include "kalvixcomms/comms_manager.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

int main()
{
    constexpr long kReadings = 1000000;
    constexpr int kBlock = kalvixcomms::CCommsManager::kBlockReadings;
    constexpr double kLimitMs = 200.0;
    // Intervals of 0.1 s to 2 s across the probes.
    std::uint16_t codes[64];
    const std::uint16_t choices[] = {1, 2, 5, 10, 20};
    for (int k = 0; k < 64; ++k)
        codes[k] = choices[k % 5];
    kalvixcomms::SLoggerDetails details;
    details.boardCount = 4;
    for (auto& board : details.boards)
        board = {2, 16};
    std::vector<std::uint16_t> words(kReadings);
    for (long i = 0; i < kReadings; ++i)
        words[static_cast<size_t>(i)] = static_cast<std::uint16_t>(2000 + i % 1000);

    double best = 1e30;
    long long decoded = 0;
    for (int round = 0; round < 3; ++round) {
        kalvixcomms::CCommsManager manager;
        manager.PrepareDecoder(codes, 64, details);
        CPacketData packet;
        CPacketHeader header;
        const auto start = std::chrono::steady_clock::now();
        for (long at = 0; at < kReadings; at += kBlock) {
            const int count = static_cast<int>(std::min<long>(kBlock, kReadings - at));
            manager.DecodeBlock(words.data() + at, count, &packet, nullptr);
            manager.FillPacketHeader(&header);
        }
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        best = std::min(best, ms);
        decoded = manager.GetReadingsDecoded();
    }
    const double limitMs = bench::PassLimit(kLimitMs);
    std::printf("bench=kalvixcomms_decode readings=%lld ms=%.1f limit=%.0f result=%s\n", decoded, best, limitMs,
                best < limitMs ? "pass" : "fail");
    return best < limitMs ? 0 : 1;
}

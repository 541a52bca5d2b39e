#pragma once
// The run records a download reads from the logger and the probe records
// it fills.

#include <cstdint>
#include <vector>

namespace kalvixcomms {

// One run as the logger describes it ("EVDA" read of record '0' to '9'
// and 'A').
struct SRunRecord {
    static constexpr std::uint8_t kEmpty = 0xFF;
    std::uint8_t state = kEmpty;       // 0 downloadable, 1 counted only
    std::uint16_t runOption = 0;
    std::uint32_t firstTime = 0;       // bytes 2 and 3: second and minute
    std::uint32_t secondTime = 0;      // hour, day, month, year - 2000
    std::uint16_t value = 0;
    std::uint8_t byte = 0;
    std::uint16_t codes[64] = {};      // interval codes, 0xFFFE = 50 ms
    std::int32_t readings = 0;
    std::int32_t furtherReadings = 0;
    std::uint32_t lastByte = 255;

    // Seconds of the run's start on a linear scale (differences only).
    long long StartSeconds() const;
};

// Where a probe's values change interval.
struct SSampleInfo {
    long long start = 0;    // ms from the collection start
    int firstIndex = 0;
    long long interval = 0; // ms
};

struct SProbe {
    std::vector<double> values;
    std::vector<SSampleInfo> changes;
    int number = 0;
};

}  // namespace kalvixcomms

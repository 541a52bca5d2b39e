#pragma once
// A thermocouple type table file as a logger takes it: the 20-byte header of
// a calibration record (its table number, version 1, no date, its whole
// length, not marked empty), then the pattern bytes of the simulator.

#include "scripts/loggersim/logger_simulator.h"

#include <cstdint>
#include <string>

inline std::string ThermocoupleTable(int number, size_t size)
{
    std::string table = loggersim::PatternBytes(size);
    const auto put = [&table](size_t at, std::uint32_t value) {
        for (size_t i = 0; i < 4 && at + i < table.size(); ++i)
            table[at + i] = static_cast<char>(value >> (8 * i));
    };
    put(0, static_cast<std::uint32_t>(number));
    put(4, 1);
    put(8, 0);
    put(12, static_cast<std::uint32_t>(size));
    put(16, 0);
    return table;
}

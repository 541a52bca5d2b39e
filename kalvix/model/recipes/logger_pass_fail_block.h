// The 208-byte pass/fail block exchanged with loggers that grade a run
// themselves: its layout, the conversions of its values, and checked reading
// of what a logger reports.
#pragma once

#include "platform/afx/afxstring.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class CLoggerPassFailBlock
{
public:
    static constexpr std::size_t kSize = 208;
    static constexpr std::size_t kOldSize = 181;   // layout 1
    static constexpr std::int32_t kRecordNumber = 14;
    static constexpr int kMaxProbes = 16;
    static constexpr int kMaxLevels = 3;

    enum Offset : std::size_t {
        offRecord = 0,
        offLayout = 4,
        offFlags = 20,
        offCureLower = 24,
        offCureUpper = 28,
        offCurePoint3 = 32,   // temperature, then time; points 2 and 1 follow
        offMinimumValue = 56,
        offMaximumValue = 60,
        offPeak = 64,
        offLevels = 68,       // three entries of 12 bytes: temperature, minimum time, maximum time
        offValueMask = 104,
        offName = 112,
        offValueCount = 176,
        offLevelWord = 180,
        offPeakMask = 184,
        offPeakCount = 192,
        offLevelMask = 196,
        offLevelCount = 204,
    };
    static constexpr std::size_t kNameField = 64;

    enum Flag : std::uint32_t {
        flagValueTest = 0x1,
        flagMinimumValue = 0x2,
        flagMaximumValue = 0x4,
        flagPeakTest = 0x8,
        flagMaximumPeak = 0x10,
        flagFourthSwitch = 0x4000,
    };
    // Flag bits of level i (0..2): the level test switch, minimum and maximum time enabled.
    static std::uint32_t LevelSwitchBit(int level) { return 0x20u << (3 * level); }
    static std::uint32_t LevelMinimumBit(int level) { return 0x40u << (3 * level); }
    static std::uint32_t LevelMaximumBit(int level) { return 0x80u << (3 * level); }
    static constexpr std::uint32_t kLevelTestBit = 0x80000000u;

    CLoggerPassFailBlock() = default;

    // Takes a block as a logger reported it: the 208-byte layout 2 as it is,
    // the 181-byte layout 1 converted. False (and the block unchanged) for a
    // null or short buffer, another record or another layout.
    bool Load(const std::uint8_t* data, std::size_t length);

    const std::uint8_t* Data() const { return m_bytes.data(); }
    std::uint8_t* Data() { return m_bytes.data(); }

    std::uint32_t GetU32(std::size_t offset) const;
    std::int32_t GetI32(std::size_t offset) const { return static_cast<std::int32_t>(GetU32(offset)); }
    void SetU32(std::size_t offset, std::uint32_t value);
    void SetI32(std::size_t offset, std::int32_t value) { SetU32(offset, static_cast<std::uint32_t>(value)); }
    std::uint64_t GetMask(std::size_t offset) const;
    void SetMask(std::size_t offset, std::uint64_t mask);

    // At most 63 characters, ending at the first NUL inside the field.
    CString GetRecipeName() const;
    void SetRecipeName(const CString& name);

    // The levels present: the entry index of every set bit 0-2 of the level word.
    std::vector<int> GetPresentLevels() const;

    // Replaces each test's probe count that is 0 or above 16 by the given
    // count and selects all of its probes.
    void NormaliseProbeCounts(int probeCount);

    // Value conversions. Temperatures in sixteenths of a degree, rounded to
    // nearest; times in units of 50 ms; product values as unsigned integers,
    // 0 for values below 0.
    static std::int32_t TemperatureToBlock(double celsius);
    static double TemperatureFromBlock(std::int32_t value) { return value * 0.0625; }
    static std::int32_t TimeToBlock(long long milliseconds);
    static long long TimeFromBlock(std::int32_t value) { return static_cast<long long>(value) * 50; }
    static std::uint32_t ValueToBlock(double value);
    // Bits 0 to count-1 (count clamped to 0..64).
    static std::uint64_t AllProbesMask(int count);

private:
    std::array<std::uint8_t, kSize> m_bytes{};
};

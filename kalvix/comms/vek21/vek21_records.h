#pragma once
// The records the 21-series protocol keeps about its logger: the ten run
// (event) headers and the parsed logger details, each with the values it
// holds until the first reading from the logger.

#include <cstdint>
#include <vector>

// A probe period code meaning 50 ms.
constexpr std::uint16_t kVek21Period50ms = 0xFFFE;

// A probe period in units of 100 ms, the 50 ms code counted as 1.
inline std::uint32_t Vek21PeriodUnits(std::uint16_t period)
{
    return period == kVek21Period50ms ? 1u : period;
}

// A probe period (and a telemetry frame's sample interval code) in
// milliseconds: units of 100 ms, the 50 ms code apart; 0 for none.
inline long long Vek21PeriodMilliseconds(std::uint16_t period)
{
    return period == kVek21Period50ms ? 50 : static_cast<long long>(period) * 100;
}

// A little-endian 32-bit field of a reply or table.
inline std::uint32_t Vek21Read32(const unsigned char* b)
{
    return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
           static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

// One run of the logger as its header describes it.
struct SVek21EventHeader {
    static constexpr std::uint8_t kStatusRecorded = 0;
    static constexpr std::uint8_t kStatusToWrite = 1;
    static constexpr std::uint8_t kStatusEmpty = 0xFF;
    static constexpr std::uint32_t kReasonNotSet = 255;
    static constexpr int kChannels = 64;

    std::uint8_t m_status = kStatusEmpty;
    std::uint16_t m_triggerFlags = 1;
    // Whole minutes of a duration trigger; in a recorded run the fraction of
    // a second of its start (hundredths, then tenths).
    std::uint16_t m_triggerDelay = 0;
    // Second, minute, hour, day, month, year since 2000.
    std::uint8_t m_triggerTime[6] = {};
    std::uint16_t m_triggerLevel = 2000;  // temperature code, 0 degrees
    std::uint8_t m_triggerChannel = 0;
    // Per channel, in 100 ms; 0 off, 0xFFFE 50 ms.
    std::uint16_t m_probePeriods[kChannels] = {};
    std::uint32_t m_preTriggerReadings = 0;
    std::uint32_t m_dataReadings = 0;
    std::uint32_t m_terminationReason = kReasonNotSet;
    // Working values that go with a header while it is prepared or read;
    // a copy has its own.
    std::vector<std::uint16_t> m_channelNumbers;
    std::vector<std::uint16_t> m_channelValues;
};

// The logger's "LDET" answer and the values derived from it.
struct SVek21LoggerDetails {
    struct Module {
        std::uint8_t type = 0;
        std::uint8_t channels = 0;
    };
    struct TiEntry {
        std::uint16_t minimumTemperature = 0;
        std::uint16_t maximumTemperature = 0;
        std::uint32_t serialNumber = 0;
    };

    std::uint32_t m_loggerType = 10;
    std::uint32_t m_serialNumber = 162534;
    std::uint8_t m_protocolMajor = 1;
    std::uint8_t m_protocolMinor = 0;
    std::uint8_t m_firmwareMajor = 0;
    std::uint8_t m_firmwareMinor = 10;
    std::uint8_t m_digitalBoardMajor = 0;
    std::uint8_t m_digitalBoardMinor = 0;
    std::uint8_t m_analogBoards[4][2] = {};
    std::uint16_t m_capabilities = 0x1FFD;
    std::uint32_t m_minimumSamplePeriod = 5;
    std::uint8_t m_peripheral = 0x20;
    std::uint16_t m_maximumWorkingTemperature = 3000;  // 100 degrees
    std::uint32_t m_moduleCount = 0;
    Module m_modules[4];
    char m_commsMode[2] = {'N', 'T'};
    char m_loggerMode[2] = {'M', 'E'};
    std::uint32_t m_activeEvents = 0;
    std::uint32_t m_statusWord = 0;
    std::uint32_t m_calibrationComplete = 0;
    std::uint32_t m_dataMemorySize = 0;
    std::uint32_t m_optionDigit = 0;
    std::uint8_t m_boardStates[5] = {1, 1, 1, 1, 1};
    std::uint16_t m_minimumTemperature = 0;
    std::uint16_t m_maximumTemperature = 0;
    TiEntry m_tiTable[4];
};

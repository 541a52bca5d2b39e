#pragma once
// SLoggerDetails: what the service program knows of a logger from its
// details answer ("LDET", 99 characters), laid out as the tools dump it
// (112 bytes).

#include <cstdint>

namespace kalvixcomms {

struct SLoggerBoard {
    std::uint8_t type = 0;         // 0 or 0x7F: no board
    std::uint8_t probeCount = 0;
};

struct SLoggerDetails {
    int type = 10;
    int serialNumber = 162534;
    std::uint8_t versionMajor = 1;
    std::uint8_t versionMinor = 0;
    std::uint8_t firmwareMajor = 0;
    std::uint8_t firmwareMinor = 10;
    // Five component versions (major, minor); the second and third are
    // the analog processors'.
    std::uint8_t componentVersions[5][2] = {};
    std::uint16_t options = 0x1FFD;
    int memoryFigure = 5;
    std::uint8_t optionByte = 0x20;
    // Tenths of a degree plus 2000.
    std::uint16_t maxInternalTemperature = 3000;
    int boardCount = 0;
    SLoggerBoard boards[4];
    char startMode[2] = {'N', 'T'};
    char loggerMode[2] = {'M', 'E'};
    int statusDigit = 0;
    std::uint16_t statusWord = 0;
    int flagDigit = 0;
    int memorySize = 0;
    int modeFlag = 0;
    std::uint8_t componentFlags[5] = {1, 1, 1, 1, 1};
    std::uint8_t reserved[39] = {};

    // The logger's version as one number: major + minor / 100.
    double Version() const { return versionMajor + versionMinor / 100.0; }
    // The probes of the first boardCount boards that are fitted.
    int ProbeCount() const;
    // Whether a radio telemetry transmitter is fitted.
    bool HasRadioModule() const
    {
        return (options & 0x0008) != 0 && (optionByte & 0x20) != 0 && (options & 0x4000) != 0;
    }
};

static_assert(sizeof(SLoggerDetails) == 112, "the details dump is 112 bytes");

// A record as it is before any read.
inline SLoggerDetails DefaultLoggerDetails()
{
    return SLoggerDetails{};
}

}  // namespace kalvixcomms

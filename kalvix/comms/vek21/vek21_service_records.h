#pragma once
// Records the 21-series service operations hand in and out: the stored test
// sheet, what the "INFO" query tells about the logger's memories, and the
// progress sink of the long transfers (memory dump, firmware and
// calibration uploads).

#include <cstdint>
#include <string>
#include <vector>

// The test sheet a logger keeps from its production test.
struct SVek21TestSheet {
    static constexpr int kTextSize = 16;
    static constexpr int kLaterFields = 5;

    // Only characters 4 to 19 travel to and from the logger.
    char m_firstText[20] = {};
    std::int32_t m_firstValue = 0;
    char m_secondText[kTextSize] = {};
    std::int32_t m_secondValue = 0;
    char m_thirdText[kTextSize] = {};
    std::int32_t m_thirdValue = 0;
    // Only characters 20 to 35 travel.
    char m_longText[36] = {};
    std::int32_t m_longValue = 0;
    char m_fifthText[kTextSize] = {};
    std::int32_t m_fifthValue = 0;
    char m_comment[100] = {};
    std::uint8_t m_flag = 0;
    // Sent and read in the pages after page 0.
    std::vector<std::uint8_t> m_data;
    char m_laterTexts[kLaterFields][kTextSize] = {};
    std::int32_t m_laterValues[kLaterFields] = {};
};

// What the "INFO" query reports, in the order the logger's memories are
// described.
struct SINFOCmdValues {
    std::int32_t m_programMemorySize = 0;
    std::int32_t m_programAddress = 0;
    std::int32_t m_ramSize = 0;
    std::int32_t m_ramAddress = 0;
    std::int32_t m_flashSize = 0;
    std::int32_t m_flashAddress = 0;
    std::string m_bluetoothModule;
};

// Progress of a long transfer; the caller owns it.
//  - memory dump: code 1 with the position in percent; code 3 with (0, 1, 0)
//    before the sector scan and (the scan's share in percent, 0, 1) after it;
//  - uploads: code 6 at the start with the number of steps and the start
//    time (seconds since 1970, local clock), then code 3 after each step with
//    the steps done and the start time.
class IVek21Progress
{
public:
    virtual ~IVek21Progress() = default;
    virtual void Report(int code, double value, std::int64_t first, std::int64_t second) = 0;
    // Asked before each block of a firmware image: true stops the transfer
    // there, and the logger is not told to program itself.
    virtual bool IsStopRequested() const { return false; }
};

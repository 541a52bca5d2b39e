/*
 * Answers questions about a logger from its integer type code alone: whether it belongs to a
 * family, and which battery type, memory capacity, probe count or dump region to assume for it.
 * The functions keep no state and can be called in any order; some predicates and the dump region
 * build on smaller tests. Unknown codes are not rejected: they fail the tests that list their
 * codes, pass the negated and open-ended ones, and take the default branch of the switches.
 */
#include "kalvix/logger/logger_types.h"

#include <initializer_list>

namespace {

bool LoggerTypeInRange(int type, int first, int last)
{
    return type >= first && type <= last;
}

}  // namespace

bool IsVek21LoggerType(int type)
{
    return type == 10 || LoggerTypeInRange(type, 15, 26);
}

bool IsVek21NewSeriesType(int type)
{
    // Code 21 lies inside the range and has to be cut out by hand; 10 and 15 fall outside it.
    return LoggerTypeInRange(type, 16, 26) && type != 21;
}

bool IsVek21TypeExcept21(int type)
{
    return IsVek21LoggerType(type) && type != 21;
}

bool IsTVLoggerType(int type)
{
    return type == 23 || type == 26;
}

bool IsMultiTriggerLoggerType(int type)
{
    return type == 15 || type == 16 || IsTVLoggerType(type);
}

bool HasRunDirectory(int type)
{
    return type == 23 || type == 24 || type == 26;
}

bool IsBluetoothLoggerType(int type)
{
    return LoggerTypeInRange(type, 23, 26);
}

bool IsTelemetryLoggerType(int type)
{
    return type == 10 || type == 15 || type == 16 || type == 22 || type == 23 || type == 25 || type == 26;
}

bool HasTransducerInterfaces(int type)
{
    return type == 19 || type == 23 || type == 24 || type == 26;
}

bool IsVT5LoggerType(int type)
{
    return type == 25;
}

bool IsHalfDegreeResolutionType(int type)
{
    return LoggerTypeInRange(type, 0, 12) && type != 10;
}

bool IsLoggerTypeAbove22(int type)
{
    // No upper bound: a code of 27 passes here but fails IsBluetoothLoggerType, though the two
    // agree up to 26.
    return type > 22;
}

bool IsLoggerType10Or19Or23To26(int type)
{
    return type == 10 || type == 19 || LoggerTypeInRange(type, 23, 26);
}

bool IsLoggerType19Or24(int type)
{
    return type == 19 || type == 24;
}

bool IsLoggerType7Or23To26(int type)
{
    return type == 7 || LoggerTypeInRange(type, 23, 26);
}

bool IsLoggerType7Or16To26Except21(int type)
{
    return type == 7 || (LoggerTypeInRange(type, 16, 26) && type != 21);
}

bool IsLoggerType10Or15Or21Or23To26(int type)
{
    return type == 10 || type == 15 || type == 21 || LoggerTypeInRange(type, 23, 26);
}

bool IsNotOldCmLoggerType(int type)
{
    // Written as an exclusion, so codes that no family lists, such as -1 or 27, give true as well.
    return !(LoggerTypeInRange(type, 0, 9) || type == 11 || type == 12 || type == 14);
}

bool IsNotLoggerType23Or25Or26(int type)
{
    return !IsLoggerType23Or25Or26(type);
}

bool IsLoggerType23Or25Or26(int type)
{
    return type == 23 || type == 25 || type == 26;
}

int GetDefaultBatteryType(int type)
{
    switch (type) {
    case 2: case 9: case 15: case 23: case 26:
        return 15;
    case 11: case 18: case 24:
        return 11;
    default:
        return 12;
    }
}

bool IsFirmwareAtLeast6(int type, double version)
{
    const bool family = type == 16 || type == 17 || type == 20 || type == 22 || type == 25;
    return family && version >= 6.0;
}

int GetDefaultMemoryCapacity(int type, int probeCount)
{
    switch (type) {
    case 10: return 949248;
    case 16: case 22: return 576000;
    case 17: case 20: return 288000;
    case 18: return 192000;
    case 19: return 327680;
    case 21: return 60032;
    case 25: case 26: return 25000;
    case 15: case 23: case 24: return 130048;
    case 7:
        if (probeCount == 4)
            return 3000;
        if (probeCount == 6)
            return 6000;
        // Must come before the division: a count of -1 would make the divisor 2 * -1 + 2 = 0.
        if (probeCount < 0)
            return 0;
        // The integer division drops the remainder before the multiplication: 8 probes give 28672
        // / 18 = 1592, then 4 * 1592 = 6368.
        return 4 * (28672 / (2 * probeCount + 2));
    case 9: case 11: case 12: case 14: return 57336;
    default: return 57264;
    }
}

void GetMemoryDumpRegion(unsigned& length, unsigned& start, int type, int fwMajor, int fwMinor, int which)
{
    // Cleared first, so that the early return and the default branch need not set them.
    length = 0;
    start = 0;
    if (which != kDumpExternalFlash && which != kDumpProcessorMemory)
        return;
    const bool flash = which == kDumpExternalFlash;
    const auto set = [&](unsigned flashLength, unsigned flashStart, unsigned memLength, unsigned memStart) {
        length = flash ? flashLength : memLength;
        start = flash ? flashStart : memStart;
    };
    // The 100.0 keeps the division in floating point: 5 and 99 give 5.99, still below 6, where
    // integer division would lose the minor number.
    const bool newFirmware = IsFirmwareAtLeast6(type, fwMajor + fwMinor / 100.0);
    switch (type) {
    case 10: case 15:
        set(0x200000, 0x400000, 0x20000, 0);
        break;
    case 16: case 17: case 20: case 22:
        // The newer firmware names its processor memory itself; without that
        // answer the dump reads none rather than guess at its place.
        if (newFirmware)
            set(0x800000, 0x80000000u, 0, 0);
        else
            set(0x400000, 0xF4000000u, 0x80000, 0xC8000000u);
        break;
    case 18: case 19:
        set(0x400000, 0xF4000000u, 0x80000, 0xC8000000u);
        break;
    case 25:
        set(0x800000, 0x60000000u, 0x80000, 0x80000);
        break;
    case 23: case 24: case 26:
        set(0x2000000, 0x80000000u, 0x80000, 0x80000);
        break;
    default:
        break;
    }
}

int GetSupportedProbeCount(int type, int count)
{
    // Returns the count when it is listed, else the fallback. For type 15 the list is 6 and 8, so
    // 8 stays 8 and 9 becomes 10; a count of 10 needs no entry because the fallback gives it.
    const auto keep = [count](std::initializer_list<int> kept, int otherwise) {
        for (int n : kept)
            if (n == count)
                return count;
        return otherwise;
    };
    switch (type) {
    case 2: return keep({8}, 10);
    case 3: return 8;
    // Any count from 4 to 16 is kept; 3 or 17 becomes 6.
    case 7: return count >= 4 && count <= 16 ? count : 6;
    case 8: return keep({3, 4, 6}, 6);
    case 9: return 10;
    case 10: return keep({6, 10}, 10);
    case 11: return 5;
    case 14: case 20: return 4;
    case 15: return keep({6, 8}, 10);
    case 16: return keep({4, 6, 10, 12}, 12);
    case 18: case 24: return keep({4, 6}, 6);
    case 19: return 64;
    case 22: return 12;
    case 23: case 26: return keep({10, 20}, 20);
    case 25: return keep({6, 12}, 12);
    default: return 6;
    }
}

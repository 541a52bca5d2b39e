#include "kalvix/logger/logger_capacity.h"

#include "kalvix/foundation/string_table.h"
#include "kalvix/logger/logger_attributes.h"
#include "kalvix/logger/logger_types.h"
#include "kalvix/logger/probe_profile.h"

#include <cmath>
#include <cstdint>

namespace {

// Unsigned, truncating; a division by 0 gives 0.
std::uint64_t CapacityQuotient(std::uint64_t a, std::uint64_t b)
{
    return b == 0 ? 0 : a / b;
}

std::uint64_t CapacityCount(int value)
{
    return static_cast<std::uint32_t>(value);
}

struct SProbeTypePictures {
    int probeType;
    int thermocoupleCode;
    unsigned smallPicture;
    unsigned largePicture;
};

constexpr SProbeTypePictures kThermocoupleProbeTypes[] = {
    {0, 2, 24254, 24283},  {1, 3, 24251, 24280},  {2, 7, 24258, 24287},
    {3, 4, 24255, 24284},  {4, 6, 24257, 24286},  {5, 5, 24256, 24285},
    {6, 8, 24252, 24281},  {9, 9, 24253, 24282},  {15, 10, 24254, 24283},
};

constexpr int kNoThermocoupleProbeType = 18;

const SProbeTypePictures* FindThermocoupleProbeType(int probeType)
{
    for (const SProbeTypePictures& entry : kThermocoupleProbeTypes)
        if (entry.probeType == probeType)
            return &entry;
    return nullptr;
}

struct SOffsetProbeType {
    unsigned nameId;
    unsigned bitmapId;
};

// K, B, N, R, S, T, E, J.
constexpr SOffsetProbeType kOffsetProbeTypes[kOffsetProbeTypeCount] = {
    {2401, 24254}, {2402, 24251}, {2404, 24255}, {2406, 24256},
    {2405, 24257}, {2403, 24258}, {2407, 24252}, {2715, 24253},
};

int OffsetProbeTypeIndex(int index)
{
    return index >= 1 && index < kOffsetProbeTypeCount ? index : 0;
}

}  // namespace

void GetMaximumRecordingDuration(CMilliseconds& duration, const CProbeProfile* profile, int loggerType,
                                 int probeCount, int memorySize, int firmwareMajor, int enabledChannels,
                                 const CMilliseconds& interval, int divisor)
{
    const int type = loggerType;
    const std::int64_t i = interval.GetMilliseconds();
    const std::uint64_t n = CapacityCount(probeCount);
    const std::uint64_t k = CapacityCount(enabledChannels);
    std::uint64_t m = CapacityCount(memorySize);
    if (m == 0 || type == 7)
        m = CapacityCount(GetDefaultMemoryCapacity(type, probeCount));

    std::int64_t result = 0;
    const auto times = [i](std::uint64_t samples) { return i * static_cast<std::int64_t>(samples); };
    switch (type) {
    case 7:
        result = times(CapacityQuotient(m * (n + 1), k + 1));
        break;
    case 14:
        result = times(CapacityQuotient(m, n));
        break;
    case 2: case 4: case 8: case 9: case 11: case 12: case 15: case 21: {
        std::uint64_t samples = CapacityQuotient(m, k);
        if (type == 9 && samples > 32754)
            samples = 32754;
        result = times(samples);
        break;
    }
    case 10:
        result = times(CapacityQuotient(CapacityQuotient(m, CapacityCount(divisor)), k));
        break;
    case 23: case 24: case 26: {
        const std::uint64_t header = n <= 10 ? 24 : 34;
        const double width = static_cast<double>(header + 4 * k);
        if (type == 26) {
            result = times(static_cast<std::uint64_t>(std::trunc(static_cast<double>(m) * 1024.0 / width)));
        } else {
            const auto samples = static_cast<std::uint64_t>(std::trunc(20119552.0 / width));
            result = static_cast<std::int64_t>(std::trunc(static_cast<double>(i) * static_cast<double>(samples) * 0.95));
        }
        break;
    }
    case 25:
        result = times(2 * m) - i;
        break;
    case 16: case 17: case 18: case 19: case 20: case 22: {
        std::uint64_t group = 0;
        if (type == 18 || (type == 16 && firmwareMajor < 3)) {
            group = 64;
        } else {
            std::uint64_t runs = 1;
            if (type == 19 && k == 16)
                runs = 2;
            else if (type == 22 && profile)
                runs = CapacityCount(CountProbeTypeRuns(profile, true));
            group = 4 * (k + 2 * runs) + 12;
        }
        result = times(CapacityQuotient(2 * m, group));
        if (type == 18 || type == 22)
            result -= i;
        break;
    }
    default:
        break;
    }
    duration = CMilliseconds(result);
}

void GetLoggerMaximumRecordingDuration(CMilliseconds& duration, const CProbeProfile* profile,
                                       const CLoggerAttributes& attributes, int enabledChannels,
                                       const CMilliseconds& interval, int divisor)
{
    GetMaximumRecordingDuration(duration, profile, attributes.GetLoggerType(), attributes.GetProbeCount(),
                                attributes.GetMemoryCapacity(), attributes.GetFirmwareMajor(), enabledChannels,
                                interval, divisor);
}

int CountProbeTypeRuns(const CProbeProfile* profile, bool enabledOnly)
{
    if (!profile)
        return 0;
    int runs = 1;
    const CProbe* previous = nullptr;
    for (int p = 0; p < profile->GetProbeCount(); ++p) {
        const CProbe* probe = profile->GetProbe(p);
        if (enabledOnly && !probe->IsIntervalMaskBitSet(0))
            continue;
        if (previous && previous->GetProbeType() != probe->GetProbeType())
            ++runs;
        previous = probe;
    }
    return runs;
}

int GetThermocoupleTypeCode(int probeType, int measurementType)
{
    if (const SProbeTypePictures* entry = FindThermocoupleProbeType(probeType))
        return entry->thermocoupleCode;
    switch (measurementType) {
    case 3: return 17;
    case 5: return 100;
    case 6: return 101;
    default: return 127;
    }
}

int GetProbeTypeFromThermocoupleCode(int code)
{
    // The first row of a code wins: code 10 is probe type 15, but code 2
    // (K) is probe type 0.
    for (const SProbeTypePictures& entry : kThermocoupleProbeTypes)
        if (entry.thermocoupleCode == code)
            return entry.probeType;
    return kNoThermocoupleProbeType;
}

unsigned GetProbeTypeBitmapId(int measurementType, int probeType, bool large)
{
    if (measurementType == 5)
        return large ? 24288 : 24508;
    if (measurementType == 6)
        return large ? 24289 : 24509;
    if (measurementType != 0)
        return 0;
    const SProbeTypePictures* entry = FindThermocoupleProbeType(probeType);
    if (!entry)
        return 0;
    return large ? entry->largePicture : entry->smallPicture;
}

unsigned GetOffsetProbeTypeNameId(int index)
{
    return kOffsetProbeTypes[OffsetProbeTypeIndex(index)].nameId;
}

unsigned GetOffsetProbeTypeBitmapId(int index)
{
    return kOffsetProbeTypes[OffsetProbeTypeIndex(index)].bitmapId;
}

CString GetOffsetProbeTypeName(int index)
{
    return CString(LoadStringText(GetOffsetProbeTypeNameId(index)).c_str());
}

int FindOffsetProbeType(const CString& text)
{
    for (int index = 0; index < kOffsetProbeTypeCount; ++index)
        if (GetOffsetProbeTypeName(index) == text)
            return index;
    return -1;
}

unsigned GetLoggerBitmapId(int loggerType)
{
    switch (loggerType) {
    case 10: return 3316;
    case 15: return 3187;
    case 16: return 3317;
    case 22: return 3319;
    case 23: return 4642;
    case 24: return 3454;
    case 26: return 4641;
    default: return 3318;
    }
}


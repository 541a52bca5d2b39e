#include "kalvix/logger/sample_interval_rules.h"

#include "kalvix/logger/logger_types.h"

#include <algorithm>

namespace {

constexpr long long kIntervalSecond = 1000;
constexpr long long kIntervalTenth = 100;
constexpr long long kHumidityLeastInterval = 2000;
constexpr long long kOrbix2MostInterval = 3000000;

bool IsFastSamplingType(int type)
{
    return type == 16 || type == 17 || type == 20 || type == 25;
}

long long Orbix2Least(long long option)
{
    return option > 0 ? std::min(option, kOrbix2MostInterval) : 500;
}

// The nearest multiple of the step, a tie going down; a value below one
// step becomes one step.
long long RoundIntervalToStep(long long value, long long step)
{
    if (value == 0 || value % step == 0)
        return value;
    const long long lower = value / step * step;
    if (lower == 0)
        return step;
    return value - lower > lower + step - value ? lower + step : lower;
}

// The nearest whole second, 500 ms going up.
long long RoundIntervalToSecond(long long value)
{
    const long long rest = value % kIntervalSecond;
    if (rest == 0)
        return value;
    return rest >= 500 ? value - rest + kIntervalSecond : value - rest;
}

} // namespace

SSampleIntervalRange GetResetIntervalRange(int loggerType, long long orbix2Least)
{
    SSampleIntervalRange range;
    switch (loggerType) {
    case 11: range = {1000, 3600000}; break;
    case 16: case 17: case 20: case 25: range = {50, 600000}; break;
    case 18: case 24: range = {500, 3000000}; break;
    case 22: range = {1000, 600000}; break;
    case 19: range = {Orbix2Least(orbix2Least), kOrbix2MostInterval}; break;
    default: break;
    }
    return range;
}

long long RaiseRadioLeastForLanguage(long long least, bool japaneseLeast)
{
    constexpr long long kJapaneseLibraryRadioLeast = 5000;
    return japaneseLeast ? std::max(least, kJapaneseLibraryRadioLeast) : least;
}

long long GetMultiTriggerRadioLeast(const SMultiTriggerRadioInput& input)
{
    if (!input.hasSettings)
        return RaiseRadioLeastForLanguage(input.batteryType == 15 ? 3000 : 2000, input.japaneseLeast);
    const long long slots = input.slotCount;
    long long least = 0;
    if (input.probeCount <= 2)
        least = (slots + 1) * 1000;
    else
        least = slots == 3 ? 5000 : slots * 2000;
    return input.fasterNarrowBand || input.wideBand ? least : 2 * least;
}

long long GetMultiTriggerLeastInterval(int probeCount)
{
    if (probeCount <= 0)
        return 300;
    if (probeCount <= 3)
        return 100;
    if (probeCount <= 9)
        return 200;
    return probeCount >= 20 ? 1000 : 300;
}

void ApplyResetIntervalLimits(int loggerType, int probeCount, SSampleIntervalLimits& limits)
{
    if (loggerType == 10) {
        limits.least = 500;
        limits.most = 3276000;
        limits.leastLive = 500;
        limits.radioFromModule = true;
    } else if (loggerType == 15 || IsTVLoggerType(loggerType)) {
        limits.most = 3000000;
        limits.leastLive = 1000;
        limits.least = GetMultiTriggerLeastInterval(probeCount);
        limits.radioFromModule = true;
    } else if (IsFastSamplingType(loggerType)) {
        limits.least = 50;
        limits.most = 600000;
        limits.leastLive = probeCount == 12 ? 200 : 100;
        limits.leastRadio = 1000;
        limits.radioFromModule = true;
    } else if (loggerType == 21) {
        limits.least = 1000;
        limits.most = 3000000;
        limits.leastLive = 1000;
        limits.leastRadio = 2000;
        limits.radioFromModule = false;
    } else if (loggerType == 22) {
        limits.least = 1000;
        limits.most = 600000;
        limits.leastLive = 1000;
        limits.leastRadio = 1000;
        limits.radioFromModule = true;
    }
}

long long ClampSampleIntervalForType(long long interval, int loggerType, int probeCount, bool radio,
                                     long long orbix2Least)
{
    long long least = -1;
    long long most = -1;
    switch (loggerType) {
    case 2: least = 2000; most = 3600000; break;
    case 7: least = 500; most = 3600000; break;
    case 8: case 12: case 14: least = 100; most = 3600000; break;
    case 9: least = probeCount > 9 ? 200 : 100; most = 3600000; break;
    case 10: least = radio ? 2000 : 500; most = 3276000; break;
    case 11: least = 1000; most = 3600000; break;
    case 18: case 24: least = 500; most = 3000000; break;
    case 16: case 17: case 20: case 25: least = 50; most = 600000; break;
    case 19: least = Orbix2Least(orbix2Least); most = kOrbix2MostInterval; break;
    case 21: least = 1000; most = 3000000; break;
    case 22: least = 1000; most = 600000; break;
    default:
        if (loggerType == 15 || IsTVLoggerType(loggerType)) {
            least = GetMultiTriggerLeastInterval(probeCount);
            most = 3000000;
        }
        break;
    }
    if (least < 0)
        return interval;
    return std::clamp(interval, least, most);
}

long long StepSampleInterval(int loggerType, long long interval, int delta)
{
    const int d = delta < 0 ? -1 : 1;
    // Tenths below a second, seconds above; at a second, a tenth down and
    // a second up.
    const auto tenthsThenSeconds = [&] {
        if (interval < kIntervalSecond)
            return interval + d * kIntervalTenth;
        if (interval == kIntervalSecond)
            return interval + (d < 0 ? -kIntervalTenth : kIntervalSecond);
        return interval + d * kIntervalSecond;
    };
    if (loggerType == 11)
        return interval + d * kIntervalTenth;
    if (loggerType == 18 || loggerType == 24 || loggerType == 19 || loggerType == 10 || loggerType == 15 ||
        loggerType == 21 || IsTVLoggerType(loggerType))
        return tenthsThenSeconds();
    if (IsFastSamplingType(loggerType)) {
        if (interval < kIntervalTenth || (interval == kIntervalTenth && d < 0))
            return interval + d * 50;
        return tenthsThenSeconds();
    }
    if (loggerType == 22)
        return interval + d * kIntervalSecond;
    return interval + d * kIntervalTenth;
}

long long NormaliseSampleIntervalForType(int loggerType, long long interval, long long least, long long most)
{
    long long v = std::clamp(interval, least, std::max(least, most));
    if (loggerType == 10 || loggerType == 15 || loggerType == 21 || IsTVLoggerType(loggerType) || loggerType == 22) {
        if (v > kIntervalSecond)
            v = RoundIntervalToSecond(v);
    } else if (loggerType == 18 || loggerType == 24) {
        if (v > 50 && v < kIntervalSecond)
            v = RoundIntervalToStep(v, kIntervalTenth);
        if (v > kIntervalSecond)
            v = RoundIntervalToSecond(v);
    } else if (IsFastSamplingType(loggerType)) {
        if (v > kIntervalTenth && v < kIntervalSecond)
            v = RoundIntervalToStep(v, kIntervalTenth);
        if (v > 50 && v < kIntervalTenth)
            v = RoundIntervalToStep(v, kIntervalTenth);
        if (v > kIntervalSecond)
            v = RoundIntervalToSecond(v);
    } else if (loggerType == 19) {
        if (v > kIntervalTenth && v < kIntervalSecond)
            v = RoundIntervalToStep(v, kIntervalTenth);
        else if (v > kIntervalSecond)
            v = RoundIntervalToSecond(v);
    }
    return v;
}

bool IsSampleIntervalAllowed(int loggerType, long long interval, const SSampleIntervalLimits& limits,
                             const SSampleIntervalChoice& choice)
{
    const bool inRange = interval >= limits.least && interval <= limits.most;
    const int mode = choice.loggingMode;
    const bool belowLive = interval < limits.leastLive;
    const bool belowRadio = interval < limits.leastRadio;
    if (loggerType == 16 || loggerType == 17 || loggerType == 20 || loggerType == 22)
        return !(mode == 2 && belowRadio) && !(mode == 1 && belowLive) && inRange;
    if (loggerType == 10 || loggerType == 15 || loggerType == 21 || loggerType == 25 || IsTVLoggerType(loggerType))
        return !(choice.humiditySelected && interval < kHumidityLeastInterval) &&
               !(mode == 2 && choice.radioMinimumInForce && belowRadio) && !((mode == 1 || mode == 3) && belowLive) &&
               inRange;
    return !(mode == 1 && belowLive) && !(mode == 2 && belowRadio) &&
           !(loggerType == 9 && choice.selectedProbes >= 10 && interval < 200) && inRange;
}

long long ApplyModeMinimum(int loggerType, long long interval, const SSampleIntervalLimits& limits,
                           const SSampleIntervalChoice& choice)
{
    long long v = interval;
    if (choice.loggingMode == 2 && choice.radioMinimumInForce && v < limits.leastRadio)
        v = limits.leastRadio;
    else if ((choice.loggingMode == 1 || choice.loggingMode == 3) && v < limits.leastLive)
        v = limits.leastLive;
    if (loggerType == 9 && choice.selectedProbes > 9 && v < 200)
        v = 200;
    return std::clamp(v, limits.least, std::max(limits.least, limits.most));
}

// ---- the run wizards' channel page

namespace {

bool IsChannelMinimumType(int type)
{
    return type == 15 || type == 21 || type == 23 || type == 26;
}

bool IsProbePageFastType(int type)
{
    return IsFastSamplingType(type) || type == 18 || type == 24;
}

bool IsLiveLoggingMode(int mode)
{
    return mode == 1 || mode == 3;
}

// The lower bound of the types without a least interval of their own.
long long ProbePageOtherLeast(const SProbePageIntervalInput& input)
{
    long long least = 100;
    if (IsLiveLoggingMode(input.loggingMode))
        least = std::max(least, 500LL);
    else if (input.loggingMode == 2)
        least = std::max(least, input.loggerType == 9 ? input.vtl11RadioMinimum : 500LL);
    if (input.loggerType == 9 && input.selectedChannels >= 10)
        least = std::max(least, 200LL);
    return least;
}

} // namespace

long long GetProbePageLeastInterval(const SProbePageIntervalInput& input)
{
    const int type = input.loggerType;
    const int mode = input.loggingMode;
    long long least = 100;
    if (type == 10) {
        least = input.humiditySelected ? kHumidityLeastInterval : 500;
        if (mode == 2)
            least = std::max(least, input.moduleMinimum >= 0 ? input.moduleMinimum : input.type10RadioWithoutModule);
        else if (IsLiveLoggingMode(mode))
            least = std::max(least, 500LL);
    } else if (IsChannelMinimumType(type)) {
        least = input.profileProbes == 6 ? kIntervalSecond : GetMultiTriggerLeastInterval(input.selectedChannels);
        if (mode == 2)
            least = input.radioMinimum;
        else if (IsLiveLoggingMode(mode))
            least = kIntervalSecond;
    } else if (IsProbePageFastType(type)) {
        least = 50;
        if (mode == 2)
            least = std::max(least, input.moduleMinimum >= 0 ? input.moduleMinimum : kIntervalSecond);
        else if (IsLiveLoggingMode(mode))
            least = std::max(least, input.attributeChannels == 12 ? 200LL : 100LL);
    } else if (type == 22) {
        least = kIntervalSecond;
        if (mode == 2 && input.moduleMinimum >= 0)
            least = std::max(least, input.moduleMinimum);
    } else {
        least = ProbePageOtherLeast(input);
    }
    return least;
}

long long ClampProbePageInterval(long long interval, const SProbePageIntervalInput& input)
{
    const int type = input.loggerType;
    const long long least = GetProbePageLeastInterval(input);
    switch (type) {
    case 7: return std::clamp(interval, 500LL, 3600000LL);
    case 2: return std::clamp(interval, 2000LL, 3600000LL);
    case 10: return std::clamp(interval, least, std::max(least, 3276000LL));
    case 22: return std::max(interval, least);
    case 19: return IsLiveLoggingMode(input.loggingMode) ? std::max(interval, 500LL) : interval;
    default: break;
    }
    if (IsChannelMinimumType(type))
        return std::clamp(interval, least, std::max(least, 3000000LL));
    if (IsProbePageFastType(type))
        return std::max(interval, least);
    return std::clamp(interval, least, 3600000LL);
}

SSampleIntervalRange GetProbePageIntervalRange(const SProbePageIntervalInput& input)
{
    const int type = input.loggerType;
    const long long least = GetProbePageLeastInterval(input);
    switch (type) {
    case 10: return {least, 3276000};
    case 7: return {500, 3600000};
    case 2: return {2000, 3600000};
    case 16: case 17: case 20: case 25: case 22: return {least, 600000};
    case 19:
        return {std::max(IsLiveLoggingMode(input.loggingMode) ? 500LL : 0LL, input.orbix2Minimum), kOrbix2MostInterval};
    default: break;
    }
    if (IsChannelMinimumType(type))
        return {least, 3000000};
    return {ProbePageOtherLeast(input), 3600000};
}

bool IsProbePageIntervalInLimits(long long interval, const SProbePageIntervalInput& input)
{
    const SSampleIntervalRange range = GetProbePageIntervalRange(input);
    return interval >= range.least && interval <= range.most;
}

long long RoundProbePageInterval(long long interval, const SProbePageIntervalInput& input)
{
    const int type = input.loggerType;
    if (type == 10)
        return NormaliseSampleIntervalForType(type, interval, 500, 3276000);
    if (IsFastSamplingType(type))
        return NormaliseSampleIntervalForType(type, interval, 50, 600000);
    if (IsChannelMinimumType(type))
        return NormaliseSampleIntervalForType(type, interval, GetProbePageLeastInterval(input), 3000000);
    if (type == 22)
        return NormaliseSampleIntervalForType(type, interval, kIntervalSecond, 600000);
    return interval;
}

long long StepProbePageInterval(int loggerType, long long interval, int delta)
{
    // The loggers of the other channel page step by tenths here.
    if (loggerType == 11 || loggerType == 18 || loggerType == 19 || loggerType == 24)
        return interval + (delta < 0 ? -kIntervalTenth : kIntervalTenth);
    return StepSampleInterval(loggerType, interval, delta);
}

SSampleIntervalRange GetOperatorModeIntervalRange(const SOperatorModeIntervalInput& input)
{
    const int type = input.loggerType;
    switch (type) {
    case 2: case 3: return {2000, 3600000};
    case 7: return {500, 3600000};
    case 9: return {input.selectedProbes >= 10 ? 200 : 100, 3600000};
    case 10: return {input.twoCellSelected ? 2000 : 500, 3276000};
    case 15: case 21: case 23: case 26: return {GetMultiTriggerLeastInterval(input.selectedProbes), 3000000};
    case 16: case 17: case 20: case 25: return {50, 600000};
    case 18: case 24: return {500, 3000000};
    case 19: return {Orbix2Least(input.orbix2Least), kOrbix2MostInterval};
    case 22: return {1000, 600000};
    default: return {100, 3600000};
    }
}

long long StepOperatorModeInterval(int loggerType, long long interval, int delta)
{
    const int d = delta < 0 ? -1 : 1;
    if (loggerType == 18 || loggerType == 19 || loggerType == 24)
        return StepSampleInterval(loggerType, interval + d * kIntervalTenth, d);
    const long long first = StepSampleInterval(loggerType, interval, d);
    return loggerType == 11 ? first + d * kIntervalTenth : first;
}

int LoggerIntervalFractionDigits(int loggerType)
{
    switch (loggerType) {
    case 16:
    case 17:
    case 20:
    case 25: return 2;
    default: return 1;
    }
}

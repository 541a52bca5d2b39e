#include "kalvix/logger/reset_trigger_rules.h"

#include "platform/afx/datetime.h"

#include <algorithm>
#include <initializer_list>

namespace {

constexpr double kHalfSecondInDays = 0.5 / 86400.0;
constexpr double kMillisecondsPerDay = 86400000.0;

bool IsOneOf(int value, std::initializer_list<int> codes)
{
    for (int code : codes)
        if (value == code)
            return true;
    return false;
}

} // namespace

int CorrectStartTriggerType(int loggerType, int triggerType, bool externalTrigger)
{
    int a = triggerType;
    switch (loggerType) {
    case 4: a = (a != 4 && a != 2) ? a : 0; break;
    case 11: case 18: a = IsOneOf(a, {1, 4}) ? a : 4; break;
    case 14: a = a != 2 ? a : 0; break;
    case 17: case 20: case 24: a = IsOneOf(a, {0, 1, 4}) ? a : 4; break;
    case 19: a = IsOneOf(a, {0, 1, 3}) ? a : 0; break;
    case 22: a = IsOneOf(a, {1, 2, 3, 4}) ? a : 4; break;
    default: break;
    }
    if (a == 5 && !externalTrigger)
        a = 0;
    return a;
}

STriggerLevelRange GetTriggerLevelRange(int loggerType, bool stopCondition)
{
    if (!stopCondition && (loggerType == 2 || loggerType == 3 || loggerType == 11 || loggerType == 18 || loggerType == 24))
        return {0, 1750};
    return {};
}

bool IsStopMetAtStart(const SResetCondition& start, const SResetCondition& stop)
{
    if (!start.hasValue || !stop.hasValue || start.type != stop.type)
        return false;
    switch (stop.type) {
    case 1: return start.value >= stop.value;
    case 2: return start.value <= stop.value;
    case 3: return start.value + kHalfSecondInDays >= stop.value;
    default: return false;
    }
}

bool IsStopMetAtStartOfEvents(const std::vector<SResetCondition>& events, const SResetCondition& stop)
{
    if (events.empty() || !stop.hasValue)
        return false;
    // The delays of the events after the first; false when one of them is
    // no delay.
    const auto laterDelays = [&events](double& sum) {
        sum = 0;
        for (std::size_t i = 1; i < events.size(); ++i) {
            if (events[i].type != 6 || !events[i].hasValue)
                return false;
            sum += events[i].value;
        }
        return true;
    };
    double delays = 0;
    switch (stop.type) {
    case 1:
    case 2:
        return std::any_of(events.begin(), events.end(), [&stop](const SResetCondition& event) {
            return event.type == stop.type && event.hasValue &&
                   (stop.type == 1 ? event.value >= stop.value : event.value <= stop.value);
        });
    case 3: {
        const SResetCondition& first = events.front();
        if (first.type != 3 || !first.hasValue)
            return false;
        if (first.value + kHalfSecondInDays >= stop.value)
            return true;
        return laterDelays(delays) && first.value + delays / kMillisecondsPerDay + kHalfSecondInDays >= stop.value;
    }
    case 6:
        return laterDelays(delays) && delays >= stop.value;
    default: return false;
    }
}

bool IsStartAheadOf(const COleDateTime& when, const COleDateTime& now)
{
    if (when.GetStatus() != COleDateTime::valid || now.GetStatus() != COleDateTime::valid)
        return false;
    return static_cast<double>(static_cast<DATE>(when)) >= static_cast<double>(static_cast<DATE>(now)) + kHalfSecondInDays;
}

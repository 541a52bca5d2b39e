// The start a logger type keeps from a stored plan, the trigger level
// range and the stop that would hold as soon as the run starts.
#include "kalvix/logger/reset_trigger_rules.h"

#include "platform/afx/datetime.h"

#include <gtest/gtest.h>

namespace reset_trigger_rules_test {
namespace {

TEST(ResetTriggerRules, AStoredStartIsCorrectedByLoggerType)
{
    struct Case {
        int loggerType;
        int stored;
        bool external;
        int expected;
    };
    // A start the type does not keep falls back to a value that also depends on the type: 4 for
    // types 24, 22 and 11, and 0 for types 19, 14, 4 and 12. A stored 3 shows the difference, kept
    // by types 22 and 19 but turned into 4 by type 11. Type 12 keeps a stored 5 only when the
    // external flag is set.
    const Case cases[] = {
        {24, 2, false, 4}, {24, 1, false, 1}, {22, 0, false, 4}, {22, 3, false, 3}, {19, 4, false, 0},
        {19, 3, false, 3}, {14, 2, false, 0}, {4, 4, false, 0},  {11, 3, false, 4}, {12, 5, false, 0},
        {12, 5, true, 5},  {16, 2, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.loggerType << " stored " << c.stored);
        EXPECT_EQ(CorrectStartTriggerType(c.loggerType, c.stored, c.external), c.expected);
    }
}

TEST(ResetTriggerRules, LevelRangesAndStopsThatHoldAtTheStart)
{
    EXPECT_EQ(GetTriggerLevelRange(16, false).least, -150);
    EXPECT_EQ(GetTriggerLevelRange(16, false).most, 1750);
    EXPECT_EQ(GetTriggerLevelRange(7, false).least, -150);
    // For these types a start level may not go below 0, while the second argument, true for a
    // stop, restores the lower limit of -150.
    for (const int type : {2, 3, 11, 18, 24}) {
        EXPECT_EQ(GetTriggerLevelRange(type, false).least, 0) << type;
        EXPECT_EQ(GetTriggerLevelRange(type, true).least, -150) << "a stop keeps the whole range";
    }
    struct Case {
        const char* name;
        SResetCondition start;
        SResetCondition stop;
        bool met;
    };
    const double noon = 47000.5;
    // Times are in days, so half a second is 0.5 divided by the 86400 seconds of a day.
    const double halfSecond = 0.5 / 86400.0;
    // A rising start at 200 is already past a stop at 150 but not one at 250, and falling triggers
    // work the other way round. Two times count as the same when they are less than half a second
    // apart: 0.8 of halfSecond is 0.4 s and is met. Different kinds of trigger are not compared.
    const Case cases[] = {
        {"rise 200, stop rise 150", {1, 200, true}, {1, 150, true}, true},
        {"rise 200, stop rise 250", {1, 200, true}, {1, 250, true}, false},
        {"fall 50, stop fall 80", {2, 50, true}, {2, 80, true}, true},
        {"fall 50, stop fall 20", {2, 50, true}, {2, 20, true}, false},
        {"same start and stop time", {3, noon, true}, {3, noon, true}, true},
        {"stop 0.4 s after the start", {3, noon, true}, {3, noon + 0.8 * halfSecond, true}, true},
        {"stop an hour after the start", {3, noon, true}, {3, noon + 1.0 / 24, true}, false},
        {"manual start", {4, 0, false}, {1, 150, true}, false},
        {"rise start, fall stop", {1, 200, true}, {2, 150, true}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsStopMetAtStart(c.start, c.stop), c.met);
    }
}

// Several events: the first event's time and the later events' delays
// (ms) against a stop at a time or after a run time; any event's level
// against a level stop.
TEST(ResetTriggerRules, StopsThatHoldAtTheStartOfSeveralEvents)
{
    const double noon = 47000.5;
    const double minute = 1.0 / 1440.0;
    const SResetCondition atNoon{3, noon, true};
    const SResetCondition rise200{1, 200, true};
    const SResetCondition fall50{2, 50, true};
    // The value of a type 6 condition is in milliseconds, unlike the days of type 3, so 600000 is
    // ten minutes.
    const SResetCondition tenMinutes{6, 600000, true};
    const SResetCondition manual{4, 0, false};
    struct Case {
        const char* name;
        std::vector<SResetCondition> events;
        SResetCondition stop;
        bool met;
    };
    // Delays add up from the first event. Noon and two delays of ten minutes reach 12:20, so stops
    // at 12:15 and 12:20 are met and one at 12:25 is not. As a run time the same delays make
    // 1200000 ms, and one millisecond more is out of reach. The sum needs every later event to be
    // a delay that was read; otherwise the answer is false. Level stops need no sum, as one
    // matching event is enough.
    const Case cases[] = {
        {"stop at the first event's time", {atNoon, tenMinutes}, {3, noon, true}, true},
        {"stop before the delays run out", {atNoon, tenMinutes, tenMinutes}, {3, noon + 15 * minute, true}, true},
        {"stop as the delays run out", {atNoon, tenMinutes, tenMinutes}, {3, noon + 20 * minute, true}, true},
        {"stop after the delays", {atNoon, tenMinutes, tenMinutes}, {3, noon + 25 * minute, true}, false},
        {"a later event that is no delay", {atNoon, rise200}, {3, noon + 5 * minute, true}, false},
        {"a first event not at a time", {rise200, tenMinutes}, {3, noon, true}, false},
        {"run time the delays reach", {manual, tenMinutes, tenMinutes}, {6, 1200000, true}, true},
        {"run time beyond the delays", {manual, tenMinutes, tenMinutes}, {6, 1200001, true}, false},
        {"run time of one event", {manual}, {6, 1000, true}, false},
        {"run time, a delay not read", {manual, {6, 0, false}}, {6, 0, true}, false},
        {"rise stop a later event meets", {manual, tenMinutes, rise200}, {1, 150, true}, true},
        {"rise stop no event meets", {rise200, fall50}, {1, 250, true}, false},
        {"fall stop an event meets", {rise200, fall50}, {2, 80, true}, true},
        {"fall stop no event meets", {rise200, fall50}, {2, 20, true}, false},
        {"a stop by hand", {rise200}, {4, 0, false}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsStopMetAtStartOfEvents(c.events, c.stop), c.met);
    }
}

TEST(ResetTriggerRules, AStartMustLieHalfASecondAhead)
{
    const double noon = 47000.5;
    const double second = 1.0 / 86400.0;
    struct Case {
        const char* name;
        double offsetSeconds;
        bool valid;
        bool accepted;
    };
    // The accepted case uses 0.5001 s because a double near 47000 days cannot hold exactly half a
    // second, and rounding could put it on either side of the limit.
    const Case cases[] = {
        {"0.4 s ahead", 0.4, true, false},   {"half a second ahead", 0.5001, true, true},
        {"a minute ahead", 60, true, true},  {"now", 0, true, false},
        {"a second ago", -1, true, false},   {"a start that did not convert", 60, false, false},
    };
    // The current time is passed in, so the result does not depend on the clock.
    COleDateTime now(noon);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        COleDateTime when(noon + c.offsetSeconds * second);
        // Only the status changes. The time is still a minute ahead, so the refusal can come from
        // the status alone.
        if (!c.valid)
            when.SetStatus(COleDateTime::invalid);
        EXPECT_EQ(IsStartAheadOf(when, now), c.accepted);
    }
}

} // namespace
} // namespace reset_trigger_rules_test

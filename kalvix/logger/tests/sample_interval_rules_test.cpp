// The reset's sample-interval rules by logger type: the spin steps at the
// edges of their ladders, the rounding of typed intervals, the least
// intervals that the probes and the logging modes impose, and the clamp the
// wizards use.
#include "kalvix/logger/sample_interval_rules.h"

#include <gtest/gtest.h>

namespace sample_interval_rules_test {
namespace {

TEST(SampleIntervalRules, SpinStepsStayInsideTheRangeOfTheirType)
{
    struct Case {
        int type;
        long long from;
        int delta;
        long long expected;  // after the range of the type
    };
    const Case cases[] = {
        {16, 100, -1, 50},  {16, 50, -1, 50},     {16, 100, +1, 200},  {16, 1000, -1, 900}, {16, 1000, +1, 2000},
        {18, 1000, +1, 2000}, {18, 1000, -1, 900}, {18, 500, -1, 500}, {18, 3000000, +1, 3000000},
        {11, 1000, +1, 1100}, {22, 1000, -1, 1000}, {22, 5000, +1, 6000}, {8, 100, +1, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " from " << c.from << " by " << c.delta);
        const SSampleIntervalRange range = GetResetIntervalRange(c.type, 0);
        const long long stepped = StepSampleInterval(c.type, c.from, c.delta);
        EXPECT_EQ(NormaliseSampleIntervalForType(c.type, stepped, range.least, range.most), c.expected);
    }
}

TEST(SampleIntervalRules, TypedIntervalsAreRoundedAsTheTypeCounts)
{
    struct Case {
        int type;
        long long typed;
        long long expected;
    };
    const Case cases[] = {
        {10, 1500, 2000},   // whole seconds, half a second going up
        {10, 1499, 1000},
        {16, 150, 100},     // a tie goes down
        {16, 60, 100},      // below one step: one step
        {16, 20, 50},       // the least of the type
        {16, 2400, 2000},
        {18, 450, 500},
        {18, 950, 900},
        {19, 250, 500},     // the type-19 least
        {22, 500, 1000},
        {9, 150, 150},      // no rounding
        {16, 700000, 600000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " typed " << c.typed);
        SSampleIntervalLimits limits;
        const SSampleIntervalRange range = GetResetIntervalRange(c.type, 0);
        limits.least = range.least;
        limits.most = range.most;
        ApplyResetIntervalLimits(c.type, 8, limits);
        EXPECT_EQ(NormaliseSampleIntervalForType(c.type, c.typed, limits.least, limits.most), c.expected);
    }
}

TEST(SampleIntervalRules, ProbesAndLoggingModesRaiseTheLeastInterval)
{
    struct Case {
        const char* name;
        int type;
        int probes;
        SSampleIntervalChoice choice;
        long long interval;
        bool allowed;
        long long raised;
    };
    const Case cases[] = {
        {"type 9, 10 probes", 9, 10, {.selectedProbes = 10}, 100, false, 200},
        {"type 9, 9 probes", 9, 9, {.selectedProbes = 9}, 100, true, 100},
        {"humidity on type 21", 21, 8, {.humiditySelected = true}, 1500, false, 1500},
        {"humidity on type 21, two seconds", 21, 8, {.humiditySelected = true}, 2000, true, 2000},
        {"type 16 live", 16, 8, {.loggingMode = 1}, 50, false, 100},
        {"type 16 live, 12 probes", 16, 12, {.loggingMode = 1}, 100, false, 200},
        {"type 16 radio", 16, 8, {.loggingMode = 2}, 500, false, 1000},
        {"type 23 radio after the first event", 23, 8, {.loggingMode = 2, .radioMinimumInForce = false}, 300, true,
         300},
        {"type 21 radio", 21, 8, {.loggingMode = 2}, 1000, false, 2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SSampleIntervalLimits limits;
        const SSampleIntervalRange range = GetResetIntervalRange(c.type, 0);
        limits.least = range.least;
        limits.most = range.most;
        ApplyResetIntervalLimits(c.type, c.probes, limits);
        EXPECT_EQ(IsSampleIntervalAllowed(c.type, c.interval, limits, c.choice), c.allowed);
        EXPECT_EQ(ApplyModeMinimum(c.type, c.interval, limits, c.choice), c.raised);
    }
}

TEST(SampleIntervalRules, TheWizardsClampKeepsEachTypesRange)
{
    struct Case {
        int type;
        int probes;
        bool radio;
        long long interval;
        long long orbix2Least;
        long long expected;
    };
    const Case cases[] = {
        {15, 15, false, 100, 0, 300},  {15, 20, false, 100, 0, 1000}, {15, 3, false, 50, 0, 100},
        {26, 5, false, 100, 0, 200},   {10, 8, true, 1000, 0, 2000},   {10, 8, false, 1000, 0, 1000},
        {19, 8, false, 100, 0, 500},   {19, 8, false, 100, 800, 800},  {19, 8, false, 100, 9000000, 3000000},
        {2, 8, false, 100, 0, 2000},   {24, 8, false, 4000000, 0, 3000000}, {27, 8, false, 5, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " with " << c.probes << " probes");
        EXPECT_EQ(ClampSampleIntervalForType(c.interval, c.type, c.probes, c.radio, c.orbix2Least), c.expected);
    }
}

} // namespace
} // namespace sample_interval_rules_test

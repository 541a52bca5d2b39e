// The reset's sample-interval rules by logger type: the spin steps at the
// edges of their ladders, the rounding of typed intervals, the least
// intervals that the probes and the logging modes impose, and the clamp the
// wizards use.
#include "kalvix/logger/sample_interval_rules.h"

#include <gtest/gtest.h>

namespace sample_interval_rules_test {
namespace {

// A step is judged only after it has been brought back into the type's range, so the test fixes
// what the two functions give together, not the bare value of the step.
TEST(SampleIntervalRules, SpinStepsStayInsideTheRangeOfTheirType)
{
    struct Case {
        int type;
        long long from;
        int delta;
        long long expected;  // after the range of the type
    };
    // The rows at 1000 ms sit where the step size changes. Type 16 goes down by 100 to 900 but up
    // by 1000 to 2000, while type 11 goes up by only 100 to 1100. The rows for type 16 at 50 and
    // type 18 at 500 and 3000000 step outwards from an end of the range and have to come back to
    // it.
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
    // Type 18 at 950 shows its ties going down, so 450 would become 400 by rounding alone and
    // reaches 500 through the least of the type. Type 16 counts in hundreds below a second and in
    // whole seconds above, which takes 2400 to 2000.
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
        // The limits start as the bare range of the type and pass through this call before the
        // rounding uses them. The probe count is fixed at eight, so it cannot explain a difference
        // between rows.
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
    // Refusing and raising are separate. Humidity on type 21 refuses 1500 ms, yet ApplyModeMinimum
    // leaves it at 1500, whereas type 16 by radio at 500 is refused and raised to 1000. The
    // type-23 row switches the radio minimum off, so 300 ms passes unchanged in the radio mode.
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
        // The probe count enters here as well as through the choice. The type-16 row with twelve
        // probes sets no selectedProbes, so its 200 ms, against 100 with eight, comes from the
        // limits prepared by this call.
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
    // For type 15 the least grows with the probes: 100 ms with three, 300 with fifteen and 1000
    // with twenty. An orbix2Least of 800 lifts type 19 from 500 to 800, but the upper end still
    // wins, so 9000000 gives 3000000.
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

// A type-15 or TV logger's least radio interval: from its radio module's
// slots and channel, or from its battery pack without the module.
TEST(SampleIntervalRules, TheMultiTriggerRadioLeastFollowsTheModuleOrThePack)
{
    struct Case {
        const char* name;
        SMultiTriggerRadioInput input;
        long long expected;
    };
    // With settings present and the wide band, three slots give 5000 ms and four give 8000.
    // Leaving wideBand unset means the narrow band, which doubles 8000 to 16000 unless
    // fasterNarrowBand is set. The Japanese least turns the 3000 ms of the lithium pack into 5000
    // but leaves a module's own 3000 alone.
    const Case cases[] = {
        {"no module, lithium pack", {.probeCount = 8, .batteryType = 15}, 3000},
        {"no module, other pack", {.probeCount = 8, .batteryType = 2}, 2000},
        {"two probes, wide band", {.probeCount = 2, .hasSettings = true, .slotCount = 2, .wideBand = true}, 3000},
        {"three slots, wide band", {.probeCount = 8, .hasSettings = true, .slotCount = 3, .wideBand = true}, 5000},
        {"four slots, wide band", {.probeCount = 8, .hasSettings = true, .slotCount = 4, .wideBand = true}, 8000},
        {"narrow band doubles", {.probeCount = 8, .hasSettings = true, .slotCount = 4}, 16000},
        {"narrow band allowed as fast",
         {.probeCount = 8, .hasSettings = true, .slotCount = 4, .fasterNarrowBand = true}, 8000},
        {"Japanese library, no module", {.probeCount = 8, .batteryType = 15, .japaneseLeast = true}, 5000},
        {"Japanese library, the module's settings hold",
         {.probeCount = 2, .hasSettings = true, .slotCount = 2, .wideBand = true, .japaneseLeast = true}, 3000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GetMultiTriggerRadioLeast(c.input), c.expected);
    }
}

// The run wizards' channel page: its least intervals, clamping, typed limits,
// rounding and spin steps.
TEST(ProbePageIntervalRules, LeastIntervalFollowsTypeChannelsAndMode)
{
    struct Case {
        const char* name;
        SProbePageIntervalInput input;
        long long least;
    };
    // The selected channels and the profile's probes get the same count, so a row that needs them
    // to differ has to change one afterwards.
    const auto in = [](int type, int mode, int channels) {
        SProbePageIntervalInput input;
        input.loggerType = type;
        input.loggingMode = mode;
        input.selectedChannels = channels;
        input.profileProbes = channels;
        return input;
    };
    SProbePageIntervalInput humidity = in(10, 0, 4);
    humidity.humiditySelected = true;
    // Five channels alone give type 21 a least of 200 ms. A profile of six probes takes it to
    // 1000, although only five channels are selected.
    SProbePageIntervalInput sixProbes = in(21, 0, 5);
    sixProbes.profileProbes = 6;
    SProbePageIntervalInput radioModule = in(16, 2, 8);
    radioModule.moduleMinimum = 250;
    // Eight channels are selected but the attributes count twelve, and that count makes live
    // logging ask for 200 ms rather than 100.
    SProbePageIntervalInput twelveChannels = in(16, 1, 8);
    twelveChannels.attributeChannels = 12;
    SProbePageIntervalInput type21Radio = in(21, 2, 5);
    type21Radio.radioMinimum = 4000;
    // Modes 1 and 3 both act as live logging here. For type 21 the least does not simply grow with
    // the channels: none gives 300 ms, three give 100 and five give 200. A module minimum of 250
    // takes the place of the 1000 ms that type 16 has by radio without a module.
    const Case cases[] = {
        {"type 21, 20 channels", in(21, 0, 20), 1000},
        {"type 21, 5 channels", in(21, 0, 5), 200},
        {"type 21, 3 channels", in(21, 0, 3), 100},
        {"type 21, no channel", in(21, 0, 0), 300},
        {"a six-probe profile", sixProbes, 1000},
        {"type 21 live", in(21, 1, 5), 1000},
        {"type 21 by radio", type21Radio, 4000},
        {"type 10", in(10, 0, 4), 500},
        {"type 10 with humidity", humidity, 2000},
        {"type 10 by radio without a module", in(10, 2, 4), 2000},
        {"type 16", in(16, 0, 8), 50},
        {"type 16 live", in(16, 3, 8), 100},
        {"type 16 live, twelve channels", twelveChannels, 200},
        {"type 16 by radio without a module", in(16, 2, 8), 1000},
        {"type 16 by radio module", radioModule, 250},
        {"type 22", in(22, 0, 8), 1000},
        {"type 9, 10 channels", in(9, 0, 10), 200},
        {"type 9 by radio", in(9, 2, 4), 3000},
        {"type 8 live", in(8, 1, 4), 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GetProbePageLeastInterval(c.input), c.least);
    }
}

TEST(ProbePageIntervalRules, ClampLimitsRoundingAndStepsByType)
{
    struct Case {
        const char* name;
        int type;
        int channels;
        long long interval;
        long long clamped;
        bool inLimits;
        long long rounded;
    };
    // The three expectations are independent, and each starts from the typed interval. Type 2 at
    // 1000 ms is clamped to 2000 but rounded to 1000, so rounding does not enforce that least.
    // Type 22 goes the other way: the clamp lets 700000 pass, while the limits refuse it and the
    // rounding caps it at 600000.
    const Case cases[] = {
        {"type 16 typed 75 ms stands, rounds to 100", 16, 8, 75, 75, true, 100},
        {"type 16 above 600 s", 16, 8, 700000, 700000, false, 600000},
        {"type 21 with 20 channels below a second", 21, 20, 500, 1000, false, 1000},
        {"type 21 above 1 s to the second", 21, 5, 1499, 1499, true, 1000},
        {"type 10 above its range", 10, 4, 4000000, 3276000, false, 3276000},
        {"type 2 below 2 s", 2, 4, 1000, 2000, false, 1000},
        {"type 7 at its least", 7, 4, 500, 500, true, 500},
        {"type 22 has no upper clamp", 22, 8, 700000, 700000, false, 600000},
        {"type 8 above an hour", 8, 4, 3700000, 3600000, false, 3700000},
        {"type 9 with 10 channels", 9, 10, 150, 200, false, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SProbePageIntervalInput input;
        input.loggerType = c.type;
        input.selectedChannels = c.channels;
        input.profileProbes = c.channels;
        EXPECT_EQ(ClampProbePageInterval(c.interval, input), c.clamped);
        EXPECT_EQ(IsProbePageIntervalInLimits(c.interval, input), c.inLimits);
        EXPECT_EQ(RoundProbePageInterval(c.interval, input), c.rounded);
    }

    struct Step {
        int type;
        long long from;
        int delta;
        long long to;
    };
    // These are bare steps with no range applied, which is why type 16 goes from 50 to 0 here but
    // stays at 50 in the reset's test. The ladders differ as well: type 18 goes from 1000 up to
    // 1100 on this page and to 2000 in the reset.
    const Step steps[] = {
        {16, 100, -1, 50}, {16, 100, 1, 200}, {16, 1000, -1, 900}, {16, 1000, 1, 2000}, {16, 50, -1, 0},
        {21, 1000, 1, 2000}, {21, 900, 1, 1000},  {22, 2000, -1, 1000}, {8, 1000, 1, 1100},  {18, 1000, 1, 1100},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "type " << s.type << " from " << s.from << " by " << s.delta);
        EXPECT_EQ(StepProbePageInterval(s.type, s.from, s.delta), s.to);
    }
}

} // namespace
} // namespace sample_interval_rules_test

// Rules of the uniformity survey pages: added set points, furnace class
// ordering, probe numbering across loggers and set point windows on samples.
#include "kalvix/workflows/uniformity_survey_rules.h"

#include "kalvix/model/survey/tests/survey_run_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace uniformity_survey_rules_test {
namespace {

using namespace uniformity_survey;

TEST(UniformitySurveySetPoints, DefaultsComeInPairsByTheUsersUnit)
{
    const SSetPointDefaults celsius = FirstSetPoint(false);
    EXPECT_DOUBLE_EQ(celsius.temperature, 100.0);
    EXPECT_DOUBLE_EQ(celsius.tolerance, 10.0);
    const SSetPointDefaults fahrenheit = FirstSetPoint(true);
    // The Fahrenheit defaults come back in Celsius as well. The set point is a temperature, (200 -
    // 32) / 1.8 = 93.333, while the band is a difference and scales without the offset, 20 / 1.8 =
    // 11.111.
    EXPECT_NEAR(fahrenheit.temperature, 93.33334, 1e-4) << "200 °F";
    EXPECT_NEAR(fahrenheit.tolerance, 11.11112, 1e-4) << "a 20 °F band";

    // No range check on add: 1950 gives 2050 although the grid stops at 2000;
    // the row above's band (±6, or -4/+8) is the added one's.
    const SSetPointDefaults last{1950.0, 6.0, -6.0};
    const SSetPointDefaults below = AddedSetPoint(&last, false);
    EXPECT_DOUBLE_EQ(below.temperature, 2050.0);
    EXPECT_DOUBLE_EQ(below.tolerance, 6.0);
    EXPECT_DOUBLE_EQ(below.lowerTolerance, -6.0);
    EXPECT_GT(below.temperature, SetPointLimits(false).highestSetPoint);
    const SSetPointDefaults uneven{400.0, 8.0, -4.0};
    EXPECT_DOUBLE_EQ(AddedSetPoint(&uneven, false).tolerance, 8.0);
    EXPECT_DOUBLE_EQ(AddedSetPoint(&uneven, false).lowerTolerance, -4.0);
    EXPECT_DOUBLE_EQ(AddedSetPoint(nullptr, false).temperature, 100.0);
    EXPECT_DOUBLE_EQ(AddedSetPoint(nullptr, false).lowerTolerance, -10.0);
    EXPECT_NEAR(AddedSetPoint(nullptr, true).lowerTolerance, -11.11112, 1e-4);
    // The step to the next set point is a difference too: 200 °F is 200 / 1.8 = 111.111 in
    // Celsius, against 100 in the Celsius case.
    EXPECT_NEAR(AddedSetPoint(&last, true).temperature, 1950.0 + 111.11112, 1e-4);

    EXPECT_DOUBLE_EQ(NonPositiveTolerance(15.0), -15.0);
    EXPECT_DOUBLE_EQ(NonPositiveTolerance(-4.0), -4.0);
}

struct SClassCase
{
    const char* name;
    std::vector<SFurnaceClassRow> before;
    int row;      // 0-based
    int column;   // 2 upper, 3 lower
    double typed;
    std::vector<SFurnaceClassRow> after;
};

TEST(FurnaceClassTable, EditsKeepEveryClassStrictlyWiderThanTheOneBefore)
{
    // Classes that are pushed end up 1 degree apart. In the first case 10 typed into row 1 is
    // mirrored to -10 and row 2 moves from 6 to 11. In the second, 0 in row 2 forces row 1 to 0
    // and is itself lifted to 1. In the last, 100 in row 1 would leave no room for row 2 inside
    // the maximum, so row 2 takes 100 and row 1 drops back to 99.
    const std::vector<SClassCase> cases = {
        {"widening row 1 pushes row 2 out", {{3, -3}, {6, -6}}, 0, 2, 10, {{10, -10}, {11, -11}}},
        {"zero in row 2 squeezes row 1 to 0 and keeps both columns ordered",
         {{3, -3}, {6, -6}}, 1, 2, 0, {{0, -3}, {1, -4}}},
        {"a lower value only moves the lower column", {{3, -3}, {6, -6}, {9, -9}}, 1, 3, -2,
         {{3, -1}, {6, -2}, {9, -9}}},
        {"the widest class stops at the maximum", {{3, -3}, {99.5, -99.5}}, 0, 2, 100, {{99, -99}, {100, -100}}},
    };
    for (const SClassCase& c : cases) {
        std::vector<SFurnaceClassRow> rows = c.before;
        if (c.column == 2)
            rows[static_cast<std::size_t>(c.row)].upper = c.typed;
        else
            rows[static_cast<std::size_t>(c.row)].lower = c.typed;
        // The typed value is already in the table here. The row and column tell the ordering which
        // limit was edited, and it corrects the rows in place.
        OrderFurnaceClassesAfterEdit(rows, c.row, c.column, FurnaceClassMaximum(false));
        ASSERT_EQ(rows.size(), c.after.size()) << c.name;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_DOUBLE_EQ(rows[i].upper, c.after[i].upper) << c.name << ", row " << i + 1;
            EXPECT_DOUBLE_EQ(rows[i].lower, c.after[i].lower) << c.name << ", row " << i + 1;
        }
    }
}

TEST(FurnaceClassTable, AddedRowsWidenByThreeOrFiveDegrees)
{
    std::vector<SFurnaceClassRow> rows;
    rows.push_back(DefaultFurnaceClassRow(rows, false));
    // A default builds on the last row present: an empty table gives 3, then 3 gives 6 and 6 gives
    // 9.
    rows.push_back(DefaultFurnaceClassRow(rows, false));
    OrderFurnaceClassesAfterAdd(rows, 100.0);
    rows.push_back(DefaultFurnaceClassRow(rows, false));
    OrderFurnaceClassesAfterAdd(rows, 100.0);
    ASSERT_EQ(rows.size(), 3u);
    const double expected[] = {3, 6, 9};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(rows[i].upper, expected[i]);
        EXPECT_DOUBLE_EQ(rows[i].lower, -expected[i]);
    }
    // Class limits are in the user's unit, unlike the set points above: the first Fahrenheit class
    // is a plain 5, and the maximum of 180 is the Celsius span of 100 times 1.8.
    const SFurnaceClassRow fahrenheit = DefaultFurnaceClassRow({}, true);
    EXPECT_DOUBLE_EQ(fahrenheit.upper, 5.0);
    EXPECT_DOUBLE_EQ(fahrenheit.lower, -5.0);
    EXPECT_DOUBLE_EQ(FurnaceClassMaximum(true), 180.0);

    // A row added beyond the maximum is held just inside it by the ordering.
    std::vector<SFurnaceClassRow> full = {{98, -98}, {100, -100}};
    full.push_back(DefaultFurnaceClassRow(full, false));
    // The default is overwritten with a copy of row 2, so that two classes tie at the maximum. The
    // checks ask for strict order on both sides and leave the exact numbers open.
    full.back() = {100, -100};
    OrderFurnaceClassesAfterAdd(full, 100.0);
    EXPECT_LT(full[1].upper, full[2].upper);
    EXPECT_GT(full[1].lower, full[2].lower);
}

TEST(SurveyLoggers, ProbesAreNumberedAcrossTheLoggersAndCoverTheSurvey)
{
    // Counts per logger turn into inclusive ranges that start at 1: 6 and 4 probes give 1 to 6,
    // then 7 to 6 + 4 = 10.
    const auto ranges = LoggerProbeRanges({6, 4});
    ASSERT_EQ(ranges.size(), 2u);
    EXPECT_EQ(ranges[0], (std::pair<unsigned, unsigned>(1, 6)));
    EXPECT_EQ(ranges[1], (std::pair<unsigned, unsigned>(7, 10)));
    EXPECT_EQ(LoggerProbeRanges({1})[0], (std::pair<unsigned, unsigned>(1, 1)));

    // With several loggers the counts are added up: 6 falls short of 10, 6 + 4 reaches it. With
    // the first argument false, even an empty list covers the survey.
    EXPECT_FALSE(AllSurveyProbesCovered(true, {6}, 10)) << "the second logger is still to come";
    EXPECT_TRUE(AllSurveyProbesCovered(true, {6, 4}, 10));
    EXPECT_TRUE(AllSurveyProbesCovered(false, {}, 10)) << "one logger carries them all";

    EXPECT_EQ(SamplingModeForTelemetry(1, true), 3);
    EXPECT_EQ(SamplingModeForTelemetry(1, false), 1);
    EXPECT_EQ(SamplingModeForTelemetry(2, true), 2);
    EXPECT_EQ(SamplingModeForTelemetry(0, false), 0);
}

TEST(SetPointWindow, WindowsSnapToTheSamplesAndNeverCollapse)
{
    struct SWindowCase
    {
        long long start, end, expectedStart, expectedEnd;
    };
    // Times are rounded to multiples of 5000: 12400 / 5000 = 2.48 becomes 2 and 58900 / 5000 =
    // 11.78 becomes 12. In the second case 0.2 and 0.4 both round to 0, so the end is moved one
    // sample on to 5000.
    const SWindowCase cases[] = {
        {12400, 58900, 10000, 60000},
        {1000, 2000, 0, 5000},         // both on sample 0: the end moves on
        {2500, 7500, 5000, 10000},     // halves away from zero
        {-2500, 2400, -5000, 0},
    };
    for (const SWindowCase& c : cases) {
        const auto mapped = MapWindowToDataPoints(c.start, c.end, 5000, 5000);
        EXPECT_EQ(mapped.first, c.expectedStart) << c.start << ".." << c.end;
        EXPECT_EQ(mapped.second, c.expectedEnd) << c.start << ".." << c.end;
    }
    // A zero spacing cannot be divided by, so the window comes back unchanged.
    EXPECT_EQ(MapWindowToDataPoints(1234, 5678, 0, 0), (std::pair<long long, long long>(1234, 5678)));
}

// Probes sampled every minute: the set point is settled when the last
// probe has come inside the band to stay for the hold time; a probe that
// leaves again starts over, a probe that never settles leaves the set point
// unsettled, and only data after the previous set point count.
TEST(SetPointStabilisation, TheLastProbeToSettleIsNamed)
{
    using survey_run::Steps;
    struct SCase
    {
        const char* name;
        long long previousEnd;
        bool settled;
        int probe;
        long long time;
    };
    // Probes count from 0 in the order of adding. In the first case probe 1 settles last, at 6
    // min. Probe 2 reads 105, exactly on the edge of 100 ± 5, and still counts as inside. In the
    // second case the first sample after 420000 is at 480000, where the three are already in the
    // band, so they tie and the lowest number is named. The hold of 180000 then ends exactly at
    // 660000.
    const SCase cases[] = {
        {"whole run", -1, true, 1, 360000},
        {"after the previous set point", 420000, true, 0, 480000},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        survey_run::SurveyRun survey;
        survey.Add(1, Steps({{2, 80.0}, {10, 101.0}}), 60000);
        // in at 2 min, out at 4, in to stay at 6 min
        survey.Add(2, Steps({{2, 80.0}, {2, 99.0}, {2, 120.0}, {6, 100.0}}), 60000);
        survey.Add(3, Steps({{1, 80.0}, {11, 105.0}}), 60000);
        SSettledProbe settled;
        EXPECT_EQ(FindSetPointStabilisation(survey.run.get(), 100.0, 5.0, 180000, c.previousEnd, 660000, false,
                                            settled),
                  c.settled);
        EXPECT_EQ(settled.global, c.probe);
        if (c.settled) {
            EXPECT_EQ(settled.run, survey.run.get());
            EXPECT_EQ(settled.local, c.probe);
            EXPECT_EQ(settled.time, c.time);
        }
    }

    survey_run::SurveyRun cold;
    cold.Add(1, Steps({{12, 101.0}}), 60000);
    cold.Add(2, Steps({{12, 90.0}}), 60000);
    SSettledProbe settled;
    EXPECT_FALSE(FindSetPointStabilisation(cold.run.get(), 100.0, 5.0, 180000, -1, 660000, false, settled))
        << "a probe that never reaches the band";
    survey_run::SurveyRun empty;
    // With no probes nothing can settle, even though a hold of 0 would be met at once.
    EXPECT_FALSE(FindSetPointStabilisation(empty.run.get(), 100.0, 5.0, 0, -1, 660000, false, settled));
}

TEST(SurveyTemperatureToSubtract, FiftyFiveDegreesInTheUsersUnitUnlessOverridden)
{
    // The 30 counts only when the second argument is true; otherwise the first one chooses between
    // 55 and 55.6.
    EXPECT_DOUBLE_EQ(SurveyTemperatureToSubtract(false, false, 30.0), 55.0);
    EXPECT_DOUBLE_EQ(SurveyTemperatureToSubtract(true, false, 30.0), 55.6);
    EXPECT_DOUBLE_EQ(SurveyTemperatureToSubtract(true, true, 30.0), 30.0);
}

} // namespace
} // namespace uniformity_survey_rules_test

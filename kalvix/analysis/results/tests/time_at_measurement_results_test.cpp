// Time-at-measurement results: per probe, level and window the time a probe
// met a level (one sample interval per sample), when it first and last met
// it, and the time alarms raised against the limits.
#include "kalvix/model/run/records/alarm.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/tests/results_run_fixture.h"
#include "kalvix/model/parameters/time_at_conditional_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/analysis/results/time_at_measurement_analysis_results.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/logger/measurements.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace time_at_measurement_results_test {

using results_run::TestRun;
using results_run::Trace;

namespace {

constexpr long long kUnset = std::numeric_limits<long long>::max();
constexpr double kNoValue = kSampleNoValue;

struct Level
{
    double value;
    int above;
    int zone = -1;
};

// An analysis on the run with its own parameters (no active alarm rules).
struct TimeAt
{
    CTimeAtMeasurementAnalysis analysis;
    CTimeAtMeasurementAnalysisParameters* parameters = new CTimeAtMeasurementAnalysisParameters;

    TimeAt(CVekfile* run, const std::vector<Level>& levels, unsigned flags = 3)
    {
        for (const Level& level : levels)
            parameters->AddLevel(level.value, level.above, level.zone);
        analysis.SetParameters(parameters);
        analysis.SetFlags(flags);
        analysis.SetVekfile(run);
    }

    CTimeAtMeasurementAnalysisResults* Results()
    {
        return dynamic_cast<CTimeAtMeasurementAnalysisResults*>(analysis.GetResults());
    }
    const CTimeAtMeasurementResult* Entry(int row, int level, int window = 0)
    {
        return Results()->GetResult(row, level, window);
    }
    CAlarmParametersTime* AddRule(int id, long long limit, int level = -1)
    {
        auto* rule = new CAlarmParametersTime;
        rule->SetAlarmId(id);
        rule->SetActive(1);
        rule->SetLevelIndex(level);
        rule->SetValue(CMilliseconds(limit));
        parameters->AddAlarmParameters(rule);
        return rule;
    }
};

struct Expected
{
    long long total;
    long long first;
    long long last;
};

void ExpectEntry(const CTimeAtMeasurementResult* entry, const Expected& expected)
{
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->IsValid());
    EXPECT_EQ(entry->GetTime().GetMilliseconds(), expected.total);
    EXPECT_EQ(entry->GetFirstTime().GetMilliseconds(), expected.first);
    EXPECT_EQ(entry->GetLastTime().GetMilliseconds(), expected.last);
}

// Each level from `from` on as `all` gives it: what an analysis of that
// level alone gives on the run.
void ExpectEachLevelAsAlone(CVekfile* run, const std::vector<Level>& levels, TimeAt& all, size_t from = 0)
{
    for (size_t j = from; j < levels.size(); ++j) {
        SCOPED_TRACE(j);
        TimeAt alone(run, {levels[j]});
        ASSERT_EQ(alone.analysis.Calculate(), 1);
        const CTimeAtMeasurementResult* expected = alone.Entry(0, 0);
        ASSERT_NE(expected, nullptr);
        ExpectEntry(all.Entry(0, static_cast<int>(j)),
                    {expected->GetTime().GetMilliseconds(), expected->GetFirstTime().GetMilliseconds(),
                     expected->GetLastTime().GetMilliseconds()});
    }
}

} // namespace

TEST(TimeAtMeasurementResults, TotalsFirstAndLastTimesPerLevel)
{
    TestRun run;
    run.Add(Trace(1, {20, 40, 60, 80, 60, 40, 20}));
    TimeAt timeAt(run.get(), {{50, 1}, {30, 0}, {100, 1}, {60, 1}, {60, 0}, {0, 1}});
    ASSERT_EQ(timeAt.analysis.Calculate(), 1);
    ASSERT_EQ(timeAt.Results()->GetRowCount(), 1);
    ASSERT_EQ(timeAt.Results()->GetLevelCount(), 6);
    ASSERT_EQ(timeAt.Results()->GetWindowCount(), 1);

    const Expected expected[] = {
        {3000, 2000, 4000},     // above 50
        {2000, 6000, 6000},     // below 30: reached when the probe comes back down
        {0, kUnset, kUnset},    // above 100: never met, still a value
        {3000, 2000, 4000},     // a value exactly on an above-level counts
        {4000, 5000, 6000},     // ... and does not count for a below-level
        {7000, 0, 6000},        // met throughout: sample count x interval
    };
    for (int j = 0; j < 6; ++j) {
        SCOPED_TRACE(j);
        ExpectEntry(timeAt.Entry(0, j), expected[j]);
    }
    double value = 0;
    EXPECT_EQ(timeAt.Results()->GetResultValue(0, 1, 0), 3000.0);
    EXPECT_EQ(timeAt.Entry(0, 0)->GetValue(0x40, value), 1);
    EXPECT_EQ(timeAt.Results()->GetPassFailStatus(), 2);
    EXPECT_EQ(timeAt.Results()->HasResults(), 1);
}

// A below level is a cooling check: a probe that starts below it (the cold
// start) reaches it when it comes back below after having been at or above
// it; one that never was above does not reach it, and says why. A probe that
// starts above reaches it when it first falls below. The time below is every
// sample below, the cold start's too.
TEST(TimeAtMeasurementResults, BelowLevelIsReachedWhenTheProbeComesDownThroughIt)
{
    struct Case
    {
        const char* name;
        std::vector<double> trace;
        Expected expected;
        bool neverAbove;
    };
    const Case cases[] = {
        {"cold start, heated, cooled", {20, 50, 90, 90, 60, 35, 30}, {3000, 5000, 6000}, false},
        {"starts above", {90, 60, 35, 30, 45}, {2000, 2000, 3000}, false},
        {"on the level counts as above", {30, 40, 39, 20}, {3000, 2000, 3000}, false},
        {"never above", {20, 30, 35}, {3000, kUnset, 2000}, true},
        {"dips below again later", {30, 50, 38, 50, 20}, {3000, 2000, 4000}, false},
        {"heated, never back below", {20, 50, 90}, {1000, kUnset, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestRun run;
        run.Add(Trace(1, c.trace));
        TimeAt timeAt(run.get(), {{40, 0}, {40, 1}});
        ASSERT_EQ(timeAt.analysis.Calculate(), 1);
        ExpectEntry(timeAt.Entry(0, 0), c.expected);
        EXPECT_EQ(timeAt.Entry(0, 0)->IsNeverAboveLevel(), c.neverAbove);
        // The above level beside it keeps its own first time.
        EXPECT_FALSE(timeAt.Entry(0, 1)->IsNeverAboveLevel());
    }
}

// "Time reached too late" judges the cooling time, not the cold start.
TEST(TimeAtMeasurementResults, ReachedAlarmJudgesTheCoolingTime)
{
    TestRun run;
    run.Add(Trace(1, {20, 50, 90, 90, 60, 35, 30}));
    TimeAt timeAt(run.get(), {{40, 0}});
    timeAt.AddRule(CTimeAtMeasurementAnalysisResults::alarmReachedTooLate, 4000, 0);
    ASSERT_EQ(timeAt.analysis.Calculate(), 1);
    EXPECT_EQ(timeAt.Entry(0, 0)->GetFirstTime().GetMilliseconds(), 5000);
    EXPECT_NE(timeAt.Entry(0, 0)->GetAlarmFlags() & CTimeAtMeasurementAnalysisResults::alarmReachedTooLate, 0u);
}

TEST(TimeAtMeasurementResults, HysteresisKeepsAnAboveLevelMetUntilTheValueDropsBelowIt)
{
    TestRun run;
    run.Add(Trace(1, {20, 60, 45, 35, 25, 60}));
    TimeAt plain(run.get(), {{50, 1}});
    ASSERT_EQ(plain.analysis.Calculate(), 1);
    ExpectEntry(plain.Entry(0, 0), {2000, 1000, 5000});

    TimeAt withHysteresis(run.get(), {{50, 1}});
    withHysteresis.parameters->AddHysteresisLevel(30);
    ASSERT_EQ(withHysteresis.analysis.Calculate(), 1);
    // 60, 45 and 35 count against 30 once 50 was met; 25 does not.
    ExpectEntry(withHysteresis.Entry(0, 0), {4000, 1000, 5000});
}

TEST(TimeAtMeasurementResults, FlagsExactlyEightStopOnceEveryLevelIsMet)
{
    TestRun run;
    run.Add(Trace(1, {20, 40, 80, 90, 50}));
    TimeAt stopping(run.get(), {{30, 1}, {70, 1}}, 8);
    ASSERT_EQ(stopping.analysis.Calculate(), 1);
    ExpectEntry(stopping.Entry(0, 0), {2000, 1000, 2000});
    ExpectEntry(stopping.Entry(0, 1), {1000, 2000, 2000});

    TimeAt full(run.get(), {{30, 1}, {70, 1}}, 9);
    ASSERT_EQ(full.analysis.Calculate(), 1);
    ExpectEntry(full.Entry(0, 0), {4000, 1000, 4000});
    ExpectEntry(full.Entry(0, 1), {2000, 2000, 3000});
}

TEST(TimeAtMeasurementResults, MissingSamplesCountWithTheLastValueOnlyWithFlag32)
{
    struct Case
    {
        const char* label;
        std::vector<double> values;
        unsigned flags;
        Expected expected;
    };
    const Case cases[] = {
        {"gap after a value above the level", {40, 60, kNoValue, kNoValue, 60}, 32, {4000, 1000, 4000}},
        {"the same gap without the flag", {40, 60, kNoValue, kNoValue, 60}, 3, {2000, 1000, 4000}},
        {"gap after a value below the level", {60, 40, kNoValue, 60}, 32, {2000, 0, 3000}},
        {"a sample without reading is no gap", {40, 60, kSampleNoReading, 60}, 32, {2000, 1000, 3000}},
        {"gap at the end of the trace", {40, 60, kNoValue}, 32, {2000, 1000, 2000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TestRun run;
        run.Add(Trace(1, c.values));
        TimeAt timeAt(run.get(), {{50, 1}}, c.flags);
        ASSERT_EQ(timeAt.analysis.Calculate(), 1);
        ExpectEntry(timeAt.Entry(0, 0), c.expected);
    }
}

TEST(TimeAtMeasurementResults, LevelZonesMatchOnlyTheirHeatedZone)
{
    // Inside zones: heated, unheated, heated, heated; 2 s each.
    TestRun run(results_run::TimedOven({1, 0, 1, 1}));
    run.Add(Trace(1, {100, 100, 100, 100, 100, 100, 100, 100}));
    TimeAt timeAt(run.get(), {{50, 1, 2}, {50, 1, -1}});
    timeAt.parameters->GetZoneCalculation().SetCalculationType(CZoneCalculation::typePerZone);
    ASSERT_EQ(timeAt.analysis.Calculate(), 1);
    ASSERT_EQ(timeAt.Results()->GetWindowCount(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // Level zone 2 is the third heated zone: the fourth window.
        EXPECT_EQ(timeAt.Entry(0, 0, i)->IsValid(), i == 3 ? 1 : 0);
        EXPECT_EQ(timeAt.Entry(0, 1, i)->IsValid(), 1);
        EXPECT_GT(timeAt.Entry(0, 1, i)->GetTime().GetMilliseconds(), 0);
    }
}

TEST(TimeAtMeasurementResults, DisabledProbeGetsEntriesWithoutValue)
{
    TestRun run;
    run.Add(Trace(1, {60, 60}));
    const int second = run.Add(Trace(2, {60, 60}));
    run->GetProbeResult(second)->SetEnabled(0);
    TimeAt timeAt(run.get(), {{50, 1}});
    timeAt.AddRule(CTimeAtMeasurementAnalysisResults::alarmAboveTooShort, 5000);
    ASSERT_EQ(timeAt.analysis.Calculate(), 1);
    ExpectEntry(timeAt.Entry(0, 0), {2000, 0, 1000});
    EXPECT_FALSE(timeAt.Entry(1, 0)->IsValid());
    EXPECT_TRUE(IsTimeUnset(timeAt.Entry(1, 0)->GetTime()));
    EXPECT_FALSE(timeAt.Entry(1, 0)->HasAlarm());
    EXPECT_EQ(run->GetAlarmCount(), 1);
}

TEST(TimeAtMeasurementResults, TimeAlarmsRaiseTheirIdsAndMessages)
{
    // Above 50: total 3000, first 2000. Below 30: total 1000, not reached.
    struct Case
    {
        unsigned id;
        long long limit;
        int level;   // 0 above 50, 1 below 30
        bool raised;
        int message;
        double measured;
        int above;
    };
    const Case cases[] = {
        {1, 2000, 0, true, 33009, 3000, 1},  {1, 3000, 0, false, 0, 0, 0},     {1, 1000, 1, false, 0, 0, 0},
        {2, 4000, 0, true, 33010, 3000, 0},  {2, 3000, 0, false, 0, 0, 0},     {4, 500, 1, true, 33011, 1000, 1},
        {4, 1000, 0, false, 0, 0, 0},        {8, 2500, 1, true, 33012, 1000, 0}, {16, 1000, 0, true, 33013, 2000, 1},
        {16, 2000, 0, false, 0, 0, 0},       {32, 5000, 0, true, 33014, 2000, 0},
        // Below 30 from the cold start and never back below: not reached, so
        // never reached too early either.
        {32, 5000, 1, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "id " << c.id << " limit " << c.limit << " level " << c.level);
        TestRun run;
        run.Add(Trace(1, {20, 40, 60, 80, 60, 40}));
        TimeAt timeAt(run.get(), {{50, 1}, {30, 0}});
        timeAt.parameters->SetAlarmsPerLevel(1);
        timeAt.AddRule(static_cast<int>(c.id), c.limit, c.level);
        ASSERT_EQ(timeAt.analysis.Calculate(), 1);
        const CTimeAtMeasurementResult* entry = timeAt.Entry(0, c.level);
        EXPECT_EQ(entry->AreAlarmFlagsSet(c.id) == 1, c.raised);
        EXPECT_EQ(timeAt.Results()->GetPassFailStatus(), c.raised ? 0 : 2);
        ASSERT_EQ(run->GetAlarmCount(), c.raised ? 1 : 0);
        if (c.raised) {
            const CAlarm* alarm = run->m_aAlarms[0];
            EXPECT_EQ(alarm->GetSource(), 0);
            EXPECT_EQ(alarm->GetWarning(), 0);
            EXPECT_EQ(alarm->GetTextCode(), c.message);
            EXPECT_EQ(alarm->GetValueFormat(), 2);
            EXPECT_EQ(alarm->GetAnalysisType(), 3);
            EXPECT_EQ(alarm->m_nProbe, 0);
            EXPECT_EQ(alarm->m_nItemIndex, c.level);
            EXPECT_EQ(alarm->GetMeasuredValue(), c.measured);
            EXPECT_EQ(alarm->GetLimit(), static_cast<double>(c.limit));
            EXPECT_EQ(alarm->GetAbove(), c.above);
            EXPECT_EQ(alarm->GetFirstZone(), -1);
        }
    }
}

TEST(TimeAtMeasurementResults, SelectedLevelProbeSelectionAndSwitchesDecideWhatIsChecked)
{
    struct Case
    {
        const char* label;
        int selectedLevel;
        int ruleProbe;         // -1 every probe
        int active;
        int analysisEnabled;
        int overlay;
        int raised;            // alarms on the run
        int flagged;           // entries flagged
    };
    const Case cases[] = {
        {"selected level 0 is checked", 0, -1, 1, 1, 0, 1, 1},
        {"a below-level selected: id 1 needs an above-level", 1, -1, 1, 1, 0, 0, 0},
        {"a rule for another probe", 0, 5, 1, 1, 0, 0, 0},
        {"an inactive rule", 0, -1, 0, 1, 0, 0, 0},
        {"alarm checking switched off", 0, -1, 1, 0, 0, 0, 0},
        {"a run shown as an overlay: flagged, its own alarm", 0, -1, 1, 1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TestRun run;
        run.Add(Trace(1, {60, 60, 10}));
        TimeAt timeAt(run.get(), {{50, 1}, {50, 0}});
        timeAt.parameters->SetSelectedLevel(c.selectedLevel);
        // Longer than 1 s: level 0 has 2 s, level 1 has 1 s.
        CAlarmParametersTime* rule = timeAt.AddRule(1, 500);
        rule->SetActive(c.active);
        if (c.ruleProbe >= 0) {
            rule->GetProbes()->AddProbe(c.ruleProbe);
        }
        timeAt.analysis.SetEnabled(c.analysisEnabled);
        run->m_bIsOverlay = c.overlay;
        ASSERT_EQ(timeAt.analysis.Calculate(), 1);
        EXPECT_EQ(run->GetAlarmCount(), c.raised);
        EXPECT_EQ(timeAt.Entry(0, 0)->HasAlarm() + timeAt.Entry(0, 1)->HasAlarm(), c.flagged);
        run->m_bIsOverlay = 0;
    }
}

TEST(TimeAtMeasurementResults, ConditionalRuleTakesLevelAndLimitFromThePeak)
{
    // Peak 80: above 50 (entry 0: level 0, 1 s) but not above 100 (entry 1).
    struct Case
    {
        double firstTemperature;
        int firstLevel;
        int raisedOnLevel;   // -1 none
    };
    const Case cases[] = {{50, 0, 0}, {50, 1, 1}, {80, 0, -1}, {50, -1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.firstTemperature << " / " << c.firstLevel);
        TestRun run;
        run.Add(Trace(1, {20, 60, 80, 60, 20}));
        TimeAt timeAt(run.get(), {{50, 1}, {70, 1}});
        timeAt.parameters->SetAlarmsPerLevel(1);
        timeAt.parameters->SetSecondValueAlarms(1);
        CAlarmParametersTime* rule = timeAt.AddRule(1, 100000);
        rule->SetSecondValue(1);
        auto* conditional = new CTimeAtConditionalParameters;
        conditional->AddTemperature(CDegreesC(c.firstTemperature, kUnitCelsius));
        conditional->AddThresholdIndex(c.firstLevel);
        conditional->AddTime(CMilliseconds(500));
        conditional->AddTemperature(CDegreesC(100, kUnitCelsius));
        conditional->AddThresholdIndex(1);
        conditional->AddTime(CMilliseconds(500));
        rule->SetConditionalParameters(conditional);
        ASSERT_EQ(timeAt.analysis.Calculate(), 1);
        ASSERT_EQ(run->GetAlarmCount(), c.raisedOnLevel >= 0 ? 1 : 0);
        if (c.raisedOnLevel >= 0) {
            EXPECT_EQ(run->m_aAlarms[0]->GetLimit(), 500.0);
            EXPECT_TRUE(timeAt.Entry(0, c.raisedOnLevel)->HasAlarm());
        }
    }
}

TEST(TimeAtMeasurementResults, FailuresReturnZeroAndKeepTheTable)
{
    TestRun run;
    run.Add(Trace(1, {60, 60}));
    TimeAt timeAt(run.get(), {{50, 1}});
    ASSERT_EQ(timeAt.analysis.Calculate(), 1);
    ExpectEntry(timeAt.Entry(0, 0), {2000, 0, 1000});

    // No probe of the analysis's measurement type.
    timeAt.analysis.SetInstance(3);
    timeAt.analysis.SetVekfile(run.get());
    EXPECT_EQ(timeAt.analysis.Calculate(), 0);
    timeAt.analysis.SetInstance(0);
    timeAt.analysis.SetVekfile(run.get());
    ASSERT_EQ(timeAt.analysis.Calculate(), 1);

    // No levels.
    timeAt.parameters->ClearLevels();
    EXPECT_EQ(timeAt.analysis.Calculate(), 0);
    ExpectEntry(timeAt.Entry(0, 0), {2000, 0, 1000});
    timeAt.parameters->AddLevel(50, 1, -1);

    // No parameters of its own and none in the recipe.
    timeAt.analysis.SetParameters(nullptr);
    EXPECT_EQ(timeAt.analysis.Calculate(), 0);
    // The recipe's parameters serve when the analysis has none.
    auto* recipeParameters = new CTimeAtMeasurementAnalysisParameters;
    recipeParameters->AddLevel(55, 1, -1);
    run.recipe->AddAnalysisParameters(recipeParameters);
    ASSERT_EQ(timeAt.analysis.Calculate(), 1);
    ExpectEntry(timeAt.Entry(0, 0), {2000, 0, 1000});

    // No oven.
    COven* oven = run.file->GetOven();
    run.file->SetOven(nullptr, 0);
    EXPECT_EQ(timeAt.analysis.Calculate(), 0);
    run.file->SetOven(oven, 0);
    delete oven;
    run.file->SetOven(nullptr, 0);
}

// A reset empties every entry, whether the sizes stay (a recalculation of
// the same run) or change.
TEST(TimeAtMeasurementResults, AResetEmptiesEveryEntryAtTheSameSizesOrOthers)
{
    TestRun run;
    run.Add(Trace(1, {60, 60}));
    run.Add(Trace(2, {60, 40}));
    TimeAt timeAt(run.get(), {{50, 1}, {30, 1}});
    ASSERT_EQ(timeAt.analysis.Calculate(), 1);
    struct Case
    {
        const char* label;
        int rows, levels, windows;
    };
    const Case cases[] = {{"the same sizes", 2, 2, 1}, {"more windows", 2, 2, 3}, {"fewer rows and levels", 1, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_EQ(timeAt.analysis.Calculate(), 1);
        ASSERT_TRUE(timeAt.Entry(1, 1)->IsValid());
        timeAt.Results()->Reset(c.rows, c.levels, c.windows);
        EXPECT_EQ(timeAt.Results()->GetRowCount(), c.rows);
        EXPECT_EQ(timeAt.Results()->GetLevelCount(), c.levels);
        EXPECT_EQ(timeAt.Results()->GetWindowCount(), c.windows);
        for (int row = 0; row < c.rows; ++row)
            for (int level = 0; level < c.levels; ++level)
                for (int window = 0; window < c.windows; ++window) {
                    const CTimeAtMeasurementResult* entry = timeAt.Entry(row, level, window);
                    ASSERT_NE(entry, nullptr);
                    EXPECT_FALSE(entry->IsValid());
                    EXPECT_TRUE(IsTimeUnset(entry->GetTime()));
                    EXPECT_TRUE(IsTimeUnset(entry->GetFirstTime()));
                }
    }
}

TEST(TimeAtMeasurementResults, OneProbeInAWindowKeepsTheOtherRows)
{
    TestRun run;
    run.Add(Trace(1, {60, 60, 60, 60}));
    run.Add(Trace(2, {60, 60, 60, 60}));
    TimeAt timeAt(run.get(), {{50, 1}});
    ASSERT_EQ(timeAt.analysis.Calculate(), 1);
    const CZoom window(CMilliseconds(2000), CMilliseconds(3000), -1000, 1000);
    timeAt.analysis.SetWindow(&window);
    timeAt.analysis.SetProbeIndex(1);
    ASSERT_EQ(timeAt.analysis.Calculate(), 1);
    ExpectEntry(timeAt.Entry(0, 0), {4000, 0, 3000});
    ExpectEntry(timeAt.Entry(1, 0), {2000, 2000, 3000});
}

TEST(TimeAtMeasurementResults, LiveRunAddsNewDataToTheStoredEntries)
{
    TestRun run;
    run.Add(Trace(1, {60, 60, 20, 20}));
    run->m_bRealTime = 1;
    TimeAt timeAt(run.get(), {{50, 1}});
    const CZoom first(CMilliseconds(0), CMilliseconds(1000), -1000, 1000);
    timeAt.analysis.SetSharedWindow(&first);
    ASSERT_EQ(timeAt.analysis.Calculate(), 1);
    ExpectEntry(timeAt.Entry(0, 0), {2000, 0, 1000});
    EXPECT_EQ(timeAt.Entry(0, 0)->GetLastValue(), 60.0);

    // The new stretch never meets the level: the total and both times stay.
    const CZoom second(CMilliseconds(2000), CMilliseconds(3000), -1000, 1000);
    timeAt.analysis.SetSharedWindow(&second);
    ASSERT_EQ(timeAt.analysis.Calculate(), 1);
    ExpectEntry(timeAt.Entry(0, 0), {2000, 0, 1000});
    EXPECT_EQ(timeAt.Entry(0, 0)->GetLastValue(), 20.0);

    // New data meeting the level add up; the first time stays.
    run->GetProbeResult(0)->SetData(std::vector<double>{60, 60, 20, 20, 70, 70}.data(), 6, CMilliseconds(1000), 0);
    const CZoom third(CMilliseconds(4000), CMilliseconds(5000), -1000, 1000);
    timeAt.analysis.SetSharedWindow(&third);
    ASSERT_EQ(timeAt.analysis.Calculate(), 1);
    ExpectEntry(timeAt.Entry(0, 0), {4000, 0, 5000});
}

TEST(TimeAtMeasurementResults, SecondLevelFollowsTheProbeMaximumWithFlag16)
{
    TestRun run;
    run.recipe->SetLimitTemperature5(CDegreesC(20, kUnitCelsius));
    run.Add(Trace(1, {20, 40, 60, 80, 60, 40}));
    run.Add(Trace(2, {10, 30, 40, 30}));
    // The stored second level (10) is replaced by the maximum less 20.
    TimeAt timeAt(run.get(), {{50, 1}, {10, 1}}, 16);
    ASSERT_EQ(timeAt.analysis.Calculate(), 1);
    ExpectEntry(timeAt.Entry(0, 0), {3000, 2000, 4000});
    ExpectEntry(timeAt.Entry(0, 1), {3000, 2000, 4000});   // at or above 60
    ExpectEntry(timeAt.Entry(1, 1), {3000, 1000, 3000});   // at or above 20

    TimeAt stored(run.get(), {{50, 1}, {10, 1}}, 3);
    ASSERT_EQ(stored.analysis.Calculate(), 1);
    ExpectEntry(stored.Entry(0, 1), {6000, 0, 5000});
}

// From eight levels on the levels share one scan of the samples, their
// order taken once for every probe; the second level still follows each
// probe's own maximum.
TEST(TimeAtMeasurementResults, SecondLevelFollowsEachProbesMaximumInTheSharedScan)
{
    TestRun run;
    run.recipe->SetLimitTemperature5(CDegreesC(20, kUnitCelsius));
    run.Add(Trace(1, {20, 40, 60, 80, 60, 40}));
    run.Add(Trace(2, {10, 30, 40, 30}));
    const std::vector<Level> levels = {{50, 1}, {10, 1}, {15, 1}, {25, 1}, {35, 1}, {45, 1}, {55, 1}, {65, 1}};
    TimeAt timeAt(run.get(), levels, 16);
    ASSERT_EQ(timeAt.analysis.Calculate(), 1);
    ExpectEntry(timeAt.Entry(0, 1), {3000, 2000, 4000});   // at or above 60
    ExpectEntry(timeAt.Entry(1, 1), {3000, 1000, 3000});   // at or above 20
    ExpectEntry(timeAt.Entry(0, 0), {3000, 2000, 4000});
    ExpectEntry(timeAt.Entry(1, 3), {3000, 1000, 3000});   // at or above 25
}

TEST(TimeAtMeasurementResults, HumidityTracesGiveWhatTemperatureTracesGive)
{
    // A humidity trace and a temperature trace of the same readings give
    // the same entries, hysteresis included.
    std::vector<double> values;
    for (int i = 0; i < 400; ++i)
        values.push_back(50.0 + 40.0 * std::sin(i * 0.05) + (i % 7) * 1.5);
    const std::vector<Level> levels = {{50, 1}, {70, 1}, {30, 0}, {88, 1}, {200, 1}, {-5, 0}, {60, 0}};
    CTimeAtMeasurementResult scanned[2][7];
    for (int humidity = 0; humidity < 2; ++humidity) {
        TestRun run;
        run.Add(Trace(1, values, 500, humidity ? 3 : 0));
        TimeAt timeAt(run.get(), levels);
        timeAt.analysis.SetInstance(humidity ? 3 : 0);
        timeAt.analysis.SetVekfile(run.get());
        timeAt.parameters->AddHysteresisLevel(40);
        timeAt.parameters->AddHysteresisLevel(65);
        ASSERT_EQ(timeAt.analysis.Calculate(), 1);
        for (int j = 0; j < 7; ++j) {
            ASSERT_NE(timeAt.Entry(0, j), nullptr);
            scanned[humidity][j] = *timeAt.Entry(0, j);
        }
    }
    for (int j = 0; j < 7; ++j) {
        SCOPED_TRACE(j);
        ExpectEntry(&scanned[0][j], {scanned[1][j].GetTime().GetMilliseconds(),
                                     scanned[1][j].GetFirstTime().GetMilliseconds(),
                                     scanned[1][j].GetLastTime().GetMilliseconds()});
    }
    EXPECT_GT(scanned[0][0].GetTime().GetMilliseconds(), 0);
    EXPECT_GT(scanned[0][2].GetTime().GetMilliseconds(), 0);
}

// A long humidity trace with unset samples (kUnsetGap and above, above every
// level met from above) and samples without a reading among its readings:
// each level's total, first and last time are those of the readings meeting
// it, counted one by one; no unset sample ever meets a level.
TEST(TimeAtMeasurementResults, HumidityUnsetSamplesNeverMeetALevel)
{
    std::vector<double> values;
    for (int i = 0; i < 3000; ++i)
        values.push_back(50.0 + 35.0 * std::sin(i * 0.011) + (i % 5) * 0.7);
    const double markers[] = {kUnsetGap, kUnsetValue, kSampleNoReading, kNoValue, 1e300};
    for (int i = 3; i < 3000; i += 41)
        values[static_cast<size_t>(i)] = markers[(i / 41) % 5];
    values[0] = kUnsetValue;
    values[2999] = kUnsetGap;
    const std::vector<Level> levels = {{60, 1}, {20, 0}, {85, 1}, {-1, 1}};
    TestRun run;
    run.Add(Trace(1, values, 100, 3));
    TimeAt timeAt(run.get(), levels);
    timeAt.analysis.SetInstance(3);
    timeAt.analysis.SetVekfile(run.get());
    ASSERT_EQ(timeAt.analysis.Calculate(), 1);
    for (size_t j = 0; j < levels.size(); ++j) {
        SCOPED_TRACE(j);
        Expected want{0, kUnset, kUnset};
        for (size_t i = 0; i < values.size(); ++i) {
            const double v = values[i];
            if (v >= kSampleNoReading || !(levels[j].above ? v >= levels[j].value : v < levels[j].value))
                continue;
            want.total += 100;
            if (want.first == kUnset)
                want.first = static_cast<long long>(i) * 100;
            want.last = static_cast<long long>(i) * 100;
        }
        ASSERT_GT(want.total, 0);
        ExpectEntry(timeAt.Entry(0, static_cast<int>(j)), want);
    }
}

namespace {

// Each level's entry as a walk over the samples one by one, interval ms
// apart, finds it (a sample without a reading meets none).
void ExpectLevelsAsWalked(TimeAt& timeAt, const std::vector<double>& values, const std::vector<Level>& levels,
                          long long interval = 1000)
{
    const int n = static_cast<int>(values.size());
    for (size_t j = 0; j < levels.size(); ++j) {
        SCOPED_TRACE(j);
        long long count = 0;
        long long first = -1;
        long long last = -1;
        bool wasAbove = false;
        long long reached = -1;
        for (int i = 0; i < n; ++i) {
            const double v = values[static_cast<size_t>(i)];
            if (!(v < kSampleNoReading))
                continue;
            const bool meets = levels[j].above ? v >= levels[j].value : v < levels[j].value;
            if (meets) {
                ++count;
                first = first < 0 ? i : first;
                last = i;
            }
            // A below level the first sample meets is reached coming back
            // below after a sample at or above it.
            if (!meets)
                wasAbove = true;
            else if (wasAbove && reached < 0)
                reached = i;
        }
        if (!levels[j].above && first == 0)
            first = reached;
        if (count == 0)
            ExpectEntry(timeAt.Entry(0, static_cast<int>(j)), {0, kUnset, kUnset});
        else
            ExpectEntry(timeAt.Entry(0, static_cast<int>(j)),
                        {count * interval, first < 0 ? kUnset : first * interval, last * interval});
    }
}

} // namespace

// The level-by-level scan passes over several samples at a time where none
// meets the level: on runs of every length up to past two such steps, with
// the samples meeting it at every place, the first, the last and the total
// are those of the samples one by one, for levels met above and below.
TEST(TimeAtMeasurementResults, ScansFindTheSamplesMeetingALevelAtEveryPlace)
{
    for (int n = 1; n <= 41; n += (n < 20 ? 1 : 7)) {
        for (int p = 0; p < n; ++p) {
            SCOPED_TRACE(testing::Message() << n << " samples, meeting at " << p);
            std::vector<double> values(static_cast<size_t>(n), 10.0);
            values[static_cast<size_t>(p)] = 50.0;
            values[static_cast<size_t>(p * 7 % n)] = 30.0;
            const std::vector<Level> levels = {{30, 1}, {30, 0}, {50, 1}, {10, 0}};
            TestRun run;
            run.Add(Trace(1, values));
            TimeAt timeAt(run.get(), levels);
            ASSERT_EQ(timeAt.analysis.Calculate(), 1);
            ExpectLevelsAsWalked(timeAt, values, levels);
        }
    }
}

// Long traces are passed over by the blocks of their readings that lie
// wholly on one side of a level: samples meeting it at and beside the
// blocks' borders, a lone one deep inside a block, a gap that makes runs
// start and end inside blocks, a trace that meets a level throughout but
// for one sample, give what the samples one by one give.
TEST(TimeAtMeasurementResults, LongTracesPassedOverByBlocksGiveWhatASampleWalkGives)
{
    constexpr int kBlock = CMeasurements::kReadingBlock;
    constexpr int kCount = 3 * kBlock + 100;
    const auto trace = [](double level, std::initializer_list<std::pair<int, double>> at) {
        std::vector<double> values(kCount);
        for (int i = 0; i < kCount; ++i)
            values[static_cast<size_t>(i)] = level + ((i * 37) % 11) * 0.1;
        for (const auto& [index, value] : at)
            values[static_cast<size_t>(index)] = value;
        return values;
    };
    const struct
    {
        const char* name;
        std::vector<double> values;
    } cases[] = {
        {"a pulse inside the second block, the last sample up", trace(10.0, {{700, 50}, {701, 50}, {kCount - 1, 30}})},
        {"samples up on the blocks' borders",
         trace(10.0, {{kBlock - 1, 50}, {kBlock, 30}, {2 * kBlock - 1, 30}, {2 * kBlock, 50}})},
        {"the first sample up, one deep in the third block", trace(10.0, {{0, 50}, {2 * kBlock + 300, 30}})},
        {"gaps inside blocks", [&] {
             std::vector<double> values = trace(10.0, {{200, 50}, {kBlock + 400, 30}, {2 * kBlock + 20, 50}});
             std::fill(values.begin() + kBlock - 30, values.begin() + kBlock + 30, kSampleNoReading);
             std::fill(values.begin() + 2 * kBlock + 10, values.begin() + 2 * kBlock + 15, kSampleNoValue);
             return values;
         }()},
        {"up throughout but for one sample", trace(60.0, {{kBlock + 77, 20}})},
        {"a climb through the levels and back", [&] {
             std::vector<double> values(kCount);
             for (int i = 0; i < kCount; ++i)
                 values[static_cast<size_t>(i)] = 70.0 - 65.0 * std::cos(i * 6.283 / kCount) + ((i * 37) % 11) * 0.2;
             return values;
         }()},
    };
    const std::vector<Level> levels = {{30, 1}, {30, 0}, {50, 1}, {10.5, 0}, {60.5, 1}, {100, 0}};
    for (const auto& c : cases) {
        for (const bool kept : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.name << (kept ? ", the blocks kept" : ", no blocks kept"));
            // Half a second apart: the whole trace lies in the run's window.
            TestRun run;
            run.Add(Trace(1, c.values, 500));
            // As the failed-reading search a run's calculation begins with
            // leaves them.
            if (kept) {
                ASSERT_NE(run->GetProbeResult(0)->GetMeasurements()->GetReadingBlocks(), nullptr);
            }
            TimeAt timeAt(run.get(), levels);
            ASSERT_EQ(timeAt.analysis.Calculate(), 1);
            ExpectLevelsAsWalked(timeAt, c.values, levels, 500);
        }
    }
}

TEST(TimeAtMeasurementResults, ManyLevelsInOneScanGiveWhatEachLevelGivesAlone)
{
    // From eight levels met at or above them on, the levels share one scan
    // of the samples; each entry is what an analysis of that level alone
    // gives. Levels out of order, two alike, one on sample values, one
    // never met and one met throughout; the trace rises and falls through
    // them with noise, and a gap splits it so that levels carry across it.
    std::vector<double> values;
    for (int i = 0; i < 600; ++i)
        values.push_back(100.0 + 80.0 * std::sin(i * 0.02) + ((i * 37) % 11) * 0.8 - 4.0);
    for (int i = 250; i < 280; ++i)
        values[static_cast<size_t>(i)] = kUnsetGap;
    const std::vector<Level> levels = {{150, 1}, {40, 1}, {120, 1}, {120, 1}, {96, 1},  {400, 1},
                                       {-300, 1}, {175, 1}, {60, 1},  {20.4, 1}, {140, 1}, {100, 1}};
    struct Case {
        const char* name;
        bool hysteresis;   // a hysteresis level on the first level: one level at a time
        long long interval;
    };
    const Case cases[] = {{"together", false, 500}, {"a second interval", false, 1000}, {"hysteresis", true, 500}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestRun run;
        run.Add(Trace(1, values, c.interval));
        TimeAt all(run.get(), levels);
        if (c.hysteresis)
            all.parameters->AddHysteresisLevel(130);
        ASSERT_EQ(all.analysis.Calculate(), 1);
        ExpectEachLevelAsAlone(run.get(), levels, all, c.hysteresis ? 1 : 0);
        EXPECT_EQ(all.Entry(0, 5)->GetTime().GetMilliseconds(), 0);
        EXPECT_EQ(all.Entry(0, 6)->GetTime().GetMilliseconds(), 570 * c.interval);
    }
}

// The shared scan takes stretches of samples that all lie between the same
// two levels at once: readings that jump between the levels in stretches
// of every length, ending in and out of such stretches, rising and falling
// through several levels at a time, give what each level gives alone.
// Stretches longer than the store's blocks of readings are taken by them,
// wholly or the part of a block where a stretch begins or ends.
TEST(TimeAtMeasurementResults, ManyLevelsOverStretchesOfOneRankGiveWhatEachGivesAlone)
{
    const std::vector<double> plateaus = {10.0, 55.0, 20.0, 95.0, 60.0, 140.0, 5.0, 100.0, 100.0, 75.0, 130.0, 30.0};
    const std::vector<Level> levels = {{50, 1}, {25, 1}, {90, 1}, {70, 1}, {100, 1}, {120, 1},
                                       {15, 1}, {135, 1}, {60, 1}, {45, 1}};
    struct Case
    {
        int length;
        int longestStretch;
        // Samples this many ms apart: the whole trace in the run's window.
        long long interval = 1000;
    };
    for (const Case& c : {Case{31, 80}, Case{32, 80}, Case{33, 80}, Case{95, 80}, Case{2000, 80}, Case{2017, 80},
                          Case{9000, 3 * CMeasurements::kReadingBlock, 100}}) {
        const int length = c.length;
        SCOPED_TRACE(testing::Message() << length << " samples, stretches up to " << c.longestStretch);
        std::vector<double> values;
        // The middle of each stretch and the next level above its plateau.
        std::vector<std::pair<size_t, double>> middles;
        unsigned seed = 12345u;
        size_t plateau = 0;
        while (static_cast<int>(values.size()) < length) {
            seed = seed * 1103515245u + 12345u;
            const int stretch = 1 + static_cast<int>((seed >> 16) % c.longestStretch);
            double above = std::numeric_limits<double>::infinity();
            for (const Level& level : levels)
                above = level.value > plateaus[plateau] + 1.2 ? std::min(above, level.value) : above;
            middles.emplace_back(values.size() + static_cast<size_t>(stretch / 2), above);
            for (int k = 0; k < stretch && static_cast<int>(values.size()) < length; ++k)
                values.push_back(plateaus[plateau] + ((k * 7) % 5) * 0.3);
            plateau = (plateau + 1 + (seed >> 8) % 3) % plateaus.size();
        }
        enum Odd { none, notANumber, onALevel, onTheLevelAbove };
        for (const Odd odd : {none, notANumber, onALevel, onTheLevelAbove}) {
            SCOPED_TRACE(odd == notANumber          ? "NaN readings, which meet no level"
                         : odd == onALevel          ? "readings exactly on a level, which meet it"
                         : odd == onTheLevelAbove ? "a reading on the level above its stretch's in each"
                                                    : "no odd readings");
            std::vector<double> readings = values;
            // At every place in a block's steps of eight.
            for (size_t k = 5; (odd == notANumber || odd == onALevel) && k < readings.size(); k += 37)
                readings[k] = odd == notANumber ? std::numeric_limits<double>::quiet_NaN()
                                                : levels[(k / 37) % levels.size()].value;
            for (const auto& [k, above] : middles)
                if (odd == onTheLevelAbove && k < readings.size() && std::isfinite(above))
                    readings[k] = above;
            TestRun run;
            run.Add(Trace(1, readings, c.interval));
            // The blocks the failed-reading search keeps; the analyses of
            // each level alone take them too.
            run->GetProbeResult(0)->GetMeasurements()->GetReadingBlocks();
            TimeAt all(run.get(), levels);
            ASSERT_EQ(all.analysis.Calculate(), 1);
            ExpectEachLevelAsAlone(run.get(), levels, all);
        }
    }
}

// Readings that wander about one level, above and below it sample by
// sample (a logger's noise on a plateau or a slow ramp at a level), give
// what each level gives alone: the level first met anywhere in a stretch
// of such readings or on its first sample, last met on the last sample of
// a stretch, the one before it or throughout, the run ending above and
// below the level, readings about two levels at once, and a noisy ramp up
// and down through every level.
TEST(TimeAtMeasurementResults, ManyLevelsOverReadingsAboutALevelGiveWhatEachGivesAlone)
{
    std::vector<Level> levels;
    for (int t = 10; t <= 20; ++t)
        levels.push_back({static_cast<double>(t), 1});
    // Thirty-two samples from a mask: a sample above level 15 where its
    // bit is set, below it elsewhere; about levels 15 and 16 at once when
    // wide.
    const auto about = [](std::vector<double>& values, unsigned mask, bool wide = false) {
        for (int k = 0; k < 32; ++k)
            values.push_back((mask >> k) & 1U ? (wide ? 16.3 : 15.2) : 14.8);
    };
    const std::vector<unsigned> masks = {0x00000002U, 0x80000000U, 0x7FFFFFFFU, 0xAAAAAAAAU, 0x55555555U,
                                         0xFFFFFFFEU, 0x00000001U, 0x00010000U, 0x0000FFFFU, 0xFFFF0000U};
    struct Case
    {
        const char* name;
        std::vector<double> values;
    };
    std::vector<Case> cases;
    for (const unsigned mask : masks) {
        Case first{"first met about the level", {}};
        about(first.values, mask);
        about(first.values, 0x0F0F0F0FU);
        about(first.values, mask);
        cases.push_back(first);
        Case after{"about the level after readings below and above it", {}};
        about(after.values, 0U);
        about(after.values, 0xFFFFFFFFU);
        about(after.values, mask);
        about(after.values, 0U);
        about(after.values, mask);
        // The run ends a few samples past the blocks.
        for (int k = 0; k < 5; ++k)
            after.values.push_back(k % 2 ? 15.2 : 14.8);
        cases.push_back(after);
        Case wide{"about two levels", {}};
        about(wide.values, mask, true);
        about(wide.values, mask);
        about(wide.values, ~mask, true);
        cases.push_back(wide);
    }
    Case ramp{"a noisy ramp up and down through every level", {}};
    unsigned seed = 2027u;
    for (int i = 0; i < 4000; ++i) {
        seed = seed * 1103515245u + 12345u;
        const double noise = static_cast<double>((seed >> 16) % 1000) / 1000.0 - 0.5;
        const double trend = i < 2000 ? 8.0 + i * 0.0065 : 21.0 - (i - 2000) * 0.0065;
        ramp.values.push_back(trend + noise);
    }
    cases.push_back(ramp);
    for (size_t c = 0; c < cases.size(); ++c) {
        SCOPED_TRACE(testing::Message() << cases[c].name << ", case " << c);
        TestRun run;
        run.Add(Trace(1, cases[c].values, 1000));
        TimeAt all(run.get(), levels);
        ASSERT_EQ(all.analysis.Calculate(), 1);
        ExpectEachLevelAsAlone(run.get(), levels, all);
    }
}

// A caller asking only when each level is first met (the furnace survey's
// arrivals) gets the first times of the whole walk, across a gap, for
// levels met above and below and with a hysteresis level; the totals and
// last times stay unset.
TEST(TimeAtMeasurementResults, FirstTimesOnlyAreTheFirstTimesOfTheWholeWalk)
{
    std::vector<double> values;
    for (int i = 0; i < 600; ++i)
        values.push_back(100.0 + 80.0 * std::sin(i * 0.02) + ((i * 37) % 11) * 0.8 - 4.0);
    for (int i = 250; i < 280; ++i)
        values[static_cast<size_t>(i)] = kUnsetGap;
    values[400] = 190.0;
    const std::vector<Level> levels = {{150, 1}, {185, 1}, {400, 1}, {60, 0}, {25, 0}, {120, 1}};
    for (const bool hysteresis : {false, true}) {
        SCOPED_TRACE(hysteresis);
        TestRun run;
        run.Add(Trace(1, values, 500));
        TimeAt whole(run.get(), levels);
        if (hysteresis)
            whole.parameters->AddHysteresisLevel(130);
        CTimeAtMeasurementAnalysisResults all(&whole.analysis);
        ASSERT_EQ(all.Calculate(run.get(), 3, whole.parameters, 0), 1);
        CTimeAtMeasurementAnalysisResults firsts(&whole.analysis);
        firsts.SetFirstTimesOnly(true);
        ASSERT_EQ(firsts.Calculate(run.get(), 3, whole.parameters, 0), 1);
        for (int j = 0; j < static_cast<int>(levels.size()); ++j) {
            SCOPED_TRACE(j);
            const CTimeAtMeasurementResult* expected = all.GetResult(0, j, 0);
            const CTimeAtMeasurementResult* entry = firsts.GetResult(0, j, 0);
            ASSERT_TRUE(expected && entry);
            EXPECT_EQ(entry->GetFirstTime().GetMilliseconds(), expected->GetFirstTime().GetMilliseconds());
            EXPECT_EQ(entry->GetTime().GetMilliseconds(), kUnset);
            EXPECT_EQ(entry->GetLastTime().GetMilliseconds(), kUnset);
        }
        // A level first met after the gap and one never met.
        EXPECT_GT(all.GetResult(0, 1, 0)->GetFirstTime().GetMilliseconds(), 280 * 500);
        EXPECT_EQ(all.GetResult(0, 2, 0)->GetFirstTime().GetMilliseconds(), kUnset);
    }
}

// Stopping once every level is met walks the samples one at a time; until
// a level is met it goes straight to the first sample meeting one. The
// entries are those of the humidity walk, which takes every sample, over
// the same readings: a level met only after a gap, one met below, one
// never met, several runs of the probe.
TEST(TimeAtMeasurementResults, StoppingOnceEveryLevelIsMetSkipsNoSampleThatMeetsOne)
{
    std::vector<double> values;
    for (int i = 0; i < 700; ++i)
        values.push_back(60.0 + 0.2 * i + ((i * 37) % 11) * 0.8);
    for (int i = 300; i < 330; ++i)
        values[static_cast<size_t>(i)] = kUnsetGap;
    struct Case
    {
        const char* name;
        std::vector<Level> levels;
    };
    const Case cases[] = {
        {"one level after the gap", {{150, 1}}},
        {"one level met at the first sample", {{50, 1}}},
        {"levels above and below", {{120, 1}, {65, 0}, {170, 1}}},
        {"a level never met", {{100, 1}, {900, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTimeAtMeasurementResult walked[2][3];
        for (int humidity = 0; humidity < 2; ++humidity) {
            TestRun run;
            run.Add(Trace(1, values, 500, humidity ? 3 : 0));
            TimeAt timeAt(run.get(), c.levels, CTimeAtMeasurementAnalysisResults::flagStopWhenAllMet);
            timeAt.analysis.SetInstance(humidity ? 3 : 0);
            timeAt.analysis.SetVekfile(run.get());
            ASSERT_EQ(timeAt.analysis.Calculate(), 1);
            for (size_t j = 0; j < c.levels.size(); ++j)
                walked[humidity][j] = *timeAt.Entry(0, static_cast<int>(j));
        }
        for (size_t j = 0; j < c.levels.size(); ++j) {
            SCOPED_TRACE(j);
            ExpectEntry(&walked[0][j], {walked[1][j].GetTime().GetMilliseconds(),
                                        walked[1][j].GetFirstTime().GetMilliseconds(),
                                        walked[1][j].GetLastTime().GetMilliseconds()});
        }
    }
}

}  // namespace time_at_measurement_results_test

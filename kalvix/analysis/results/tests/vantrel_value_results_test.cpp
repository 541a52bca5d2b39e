// Value analysis results: the cure value of each probe against each cure
// schedule, the times at or above the cure temperatures, the peak, the value
// traces, the alarms, and the cure curve helpers of the graphs.
//
// Most cases use a schedule with round numbers: 100 C for 10 s is a full
// cure, 110 C doubles the rate and 90 C halves it (both rate constants are
// ln 2 / 10). With 1 s samples a sample at 80, 90, 100 or 110 C adds 2.5, 5,
// 10 or 20 percent.
#include "kalvix/model/run/records/alarm.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/model/curves/cure_schedule.h"
#include "kalvix/analysis/tests/results_run_fixture.h"
#include "kalvix/model/parameters/vantrel_value_analysis_parameters.h"
#include "kalvix/analysis/results/vantrel_value_analysis_results.h"
#include "kalvix/logger/measurements.h"
#include "kalvix/logger/sample_interval.h"
#include "kalvix/model/process/zone_calculation.h"
#include "kalvix/foundation/maths/unset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace vantrel_value_results_test {

using results_run::TestRun;
using results_run::Trace;

namespace {

// The largest finite double. Values past the cap are read back as this number, and its negative
// serves as the starting peak in PlainSum, so that any real temperature is higher.
constexpr double kLargest = 1.7976931348623157e308;

// The points lie 10 C apart and each step doubles the time, so both rate constants are ln(10 s / 5
// s) / 10 = ln(20 s / 10 s) / 10. A second at 120 C therefore adds 10 * 2 * 2 = 40 percent. The
// limits are parameters because the lower one cuts off the cure and the upper one is the limit of
// the peak alarm.
CCureSchedule RoundSchedule(double lower = 80.0, double upper = 130.0)
{
    CCureSchedule schedule;
    schedule.SetTime1(CMilliseconds(5000));
    schedule.SetTime2(CMilliseconds(10000));
    schedule.SetTime3(CMilliseconds(20000));
    schedule.SetTemperature1(CDegreesC(110.0, kUnitCelsius));
    schedule.SetTemperature2(CDegreesC(100.0, kUnitCelsius));
    schedule.SetTemperature3(CDegreesC(90.0, kUnitCelsius));
    schedule.SetLowerTemperatureLimit(CDegreesC(lower, kUnitCelsius));
    schedule.SetUpperTemperatureLimit(CDegreesC(upper, kUnitCelsius));
    return schedule;
}

// An analysis on the run with its own parameters: the round schedule, the
// first schedule selected, and no alarm rules.
struct Value
{
    CVantrelValueAnalysis analysis;
    // The analysis is handed this same object and it is never deleted here. The pointer is kept so
    // that a test can add schedules, rules or zones after construction and have the next Calculate
    // use them.
    CVantrelValueAnalysisParameters* parameters = new CVantrelValueAnalysisParameters;

    explicit Value(CVekfile* run, unsigned flags = 0)
    {
        // Any rules the new parameters come with are dropped first, so that index 0 is the test's
        // own rule and no other rule sets flags or raises alarms.
        parameters->DeleteAlarmParameters();
        parameters->AddCureSchedule(RoundSchedule());
        // The selection is an index into the schedule list, so the schedule is added first.
        // Without alarms per schedule, only the selected schedule is checked against the rules.
        parameters->SetSelectedCureSchedule(0);
        analysis.SetParameters(parameters);
        analysis.SetFlags(flags);
        analysis.SetDescription(CString("Cure"));
        analysis.SetVekfile(run);
    }

    // The cast gives null when the analysis holds results of another type. Entry goes through this
    // pointer, so the tests call both after a Calculate that returned 1.
    CVantrelValueAnalysisResults* Results()
    {
        return dynamic_cast<CVantrelValueAnalysisResults*>(analysis.GetResults());
    }
    // All three arguments are indexes from 0. The probe is its position in the run and not the
    // number passed to Trace, and the window is a zone or zone range when the parameters ask for
    // these.
    const CVantrelValueResult* Entry(int probe, int window = 0, int schedule = 0)
    {
        return Results()->GetResultAt(probe, window, schedule);
    }
    // A schedule of -1 leaves the rule open to every schedule that is checked, while an index ties
    // it to that one. The rule is returned so that a test can move its limit between two
    // calculations.
    CAlarmParametersDouble* AddRule(int id, double limit, int schedule = -1)
    {
        auto* rule = new CAlarmParametersDouble(id);
        rule->SetActive(1);
        rule->SetLevelIndex(schedule);
        rule->SetValue(limit);
        parameters->AddAlarmParameters(rule);
        return rule;
    }
};

// Expected numbers of one entry. The times are in milliseconds and count samples at or above T1
// (high), T2 (mid) and T3 (low), so a sample at T1 counts in all three. The peak is in Celsius.
struct Expected
{
    double value;
    long long aboveHigh;
    long long aboveMid;
    long long aboveLow;
    double peak;
};

// Checks an entry that must be valid. The ASSERT leaves only this helper on a null entry, and the
// calling test goes on with its next check.
void ExpectEntry(const CVantrelValueResult* entry, const Expected& expected)
{
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->IsValid());
    EXPECT_DOUBLE_EQ(entry->GetCureValue(), expected.value);
    EXPECT_EQ(entry->GetTimeAboveHigh().GetMilliseconds(), expected.aboveHigh);
    EXPECT_EQ(entry->GetTimeAboveMid().GetMilliseconds(), expected.aboveMid);
    EXPECT_EQ(entry->GetTimeAboveLow().GetMilliseconds(), expected.aboveLow);
    EXPECT_DOUBLE_EQ(entry->GetPeak(), expected.peak);
}

} // namespace

TEST(VantrelValueResults, CureValueTimesAndPeakPerProbe)
{
    TestRun run;
    run.Add(Trace(1, {70, 80, 90, 100, 110, 100, 90, 75}));
    run.Add(Trace(2, std::vector<double>(10, 100.0)));
    run.Add(Trace(3, std::vector<double>(5, 100.0)));
    // Held exactly at T1 for t1, and at T3 for t3: both are full cures.
    run.Add(Trace(4, std::vector<double>(5, 110.0)));
    run.Add(Trace(5, std::vector<double>(20, 90.0)));
    Value value(run.get());
    ASSERT_EQ(value.analysis.Calculate(), 1);
    // Each probe gets one entry per window and schedule. Without zones or a second schedule that
    // makes five entries, which is why the flat index used below equals the probe index.
    ASSERT_EQ(value.Results()->GetProbeCount(), 5);
    ASSERT_EQ(value.Results()->GetWindowCount(), 1);
    ASSERT_EQ(value.Results()->GetScheduleCount(), 1);

    const Expected expected[] = {
        // 0 + 2.5 + 5 + 10 + 20 + 10 + 5 + 0 = 52.5, stored whole as 53.
        {53, 1000, 3000, 5000, 110},
        {100, 0, 10000, 10000, 100},
        {50, 0, 5000, 5000, 100},
        {100, 5000, 5000, 5000, 110},
        {100, 0, 0, 20000, 90},
    };
    // In the first row 110 C occurs once, 100 C or more three times and 90 C or more five times,
    // which gives the 1000, 3000 and 5000 ms. The samples at 80, 75 and 70 C reach none of the
    // three temperatures.
    for (int p = 0; p < 5; ++p) {
        SCOPED_TRACE(p);
        ExpectEntry(value.Entry(p), expected[p]);
    }
    EXPECT_EQ(value.Results()->HasResults(), 1);
    // Status 2 is what a run without a broken rule reports. The alarm test further down gets 0 for
    // a run with alarms.
    EXPECT_EQ(value.Results()->GetPassFailStatus(), 2);
    EXPECT_EQ(value.Results()->GetResult(1), value.Entry(1));
    // An index past the last entry gives null and not the last entry.
    EXPECT_EQ(value.Results()->GetResult(5), nullptr);
    EXPECT_DOUBLE_EQ(value.Results()->GetResultValue(2, 0, 0), 50.0);
}

TEST(VantrelValueResults, ValueTraceRunsWithTheCureValue)
{
    TestRun run;
    run.Add(Trace(7, {70, 80, 90, 100, 110, 100, 90, 75}));
    Value value(run.get());
    ASSERT_EQ(value.analysis.Calculate(), 1);
    const CProbeResult* trace = value.Results()->GetValueTrace(0, 0);
    ASSERT_NE(trace, nullptr);
    // The trace carries the probe's own number, 7, although it is fetched by the probe's index, 0.
    EXPECT_EQ(trace->GetProbeNumber(), 7);
    EXPECT_EQ(trace->IsEnabled(), 1);
    EXPECT_EQ(trace->GetSampleIntervalCount(), 1);
    ASSERT_EQ(trace->GetSampleCount(), 8);
    // The trace keeps the fraction; only the stored value is rounded.
    const double running[] = {0, 2.5, 7.5, 17.5, 37.5, 47.5, 52.5, 52.5};
    // The samples at 70 and 75 C lie below the lower limit of 80 C, so the trace starts at 0 and
    // repeats 52.5 at its end.
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(trace->GetValue(static_cast<unsigned>(i)), running[i]);
    }
    // The first argument is the probe and the second the schedule. With one of each, index 1 is
    // out of range in both places and gives null.
    EXPECT_EQ(value.Results()->GetValueTrace(1, 0), nullptr);
    EXPECT_EQ(value.Results()->GetValueTrace(0, 1), nullptr);
}

TEST(VantrelValueResults, ValueIsRoundedToAWholeNumberOnAFinishedRunOnly)
{
    // 10 samples of 995 ms at T2: 99.5 percent.
    TestRun run;
    // Each sample adds 9.95 percent, because the contribution follows the sample interval: 10
    // percent * 995 / 1000. Ten of them end just half a percent short of a full cure, so rounding
    // shows.
    run.Add(Trace(1, std::vector<double>(10, 100.0), 995));
    Value value(run.get());
    ASSERT_EQ(value.analysis.Calculate(), 1);
    EXPECT_DOUBLE_EQ(value.Entry(0)->GetCureValue(), 100.0);

    TestRun live;
    live.Add(Trace(1, std::vector<double>(10, 100.0), 995));
    // A live run adds the next stretch to the stored value, so the fraction has to stay. Rounding
    // after each stretch would let the errors pile up.
    live->m_bRealTime = 1;
    Value liveValue(live.get());
    ASSERT_EQ(liveValue.analysis.Calculate(), 1);
    EXPECT_DOUBLE_EQ(liveValue.Entry(0)->GetCureValue(), 99.5);
}

TEST(VantrelValueResults, NoCureBelowTheLowerLimitWhileTimesStillCount)
{
    TestRun run;
    run.Add(Trace(1, {60, 92, 95, 92, 60}));
    Value value(run.get());
    // A lower limit above T3: 92 and 95 count as time above T3 but give no cure.
    value.parameters->SetCureSchedule(0, RoundSchedule(96.0));
    // The times are compared with T1, T2 and T3 alone and the cure with the lower limit, so the
    // two can disagree. Three samples reach 90 C and none reaches 96 C, hence 3000 ms and a value
    // of 0.
    ASSERT_EQ(value.analysis.Calculate(), 1);
    ExpectEntry(value.Entry(0), {0, 0, 0, 3000, 95});
}

TEST(VantrelValueResults, ValuesPastTheCapReadAsTenThousand)
{
    // 200 C doubles the rate ten times: one second gives 10240 percent.
    TestRun run;
    // The first sample adds 10 percent and the second 10 * 2^10 = 10240, so the sum passes the cap
    // at sample 1 and the third sample shows what happens after it.
    run.Add(Trace(1, {100, 200, 100}));
    Value value(run.get());
    ASSERT_EQ(value.analysis.Calculate(), 1);
    // The entry itself stores the cap of 10000, while the two read functions below turn it into
    // the largest double.
    EXPECT_DOUBLE_EQ(value.Entry(0)->GetCureValue(), 10000.0);
    double read = 0.0;
    // The call still reports success, so a caller sees the capped value by the number and not by
    // the return value.
    EXPECT_EQ(value.Entry(0)->GetValue(0, read), 1);
    EXPECT_EQ(read, kLargest);
    EXPECT_EQ(value.Results()->GetResultValue(0, 0, 0), kLargest);
    const CProbeResult* trace = value.Results()->GetValueTrace(0, 0);
    ASSERT_NE(trace, nullptr);
    EXPECT_DOUBLE_EQ(trace->GetValue(0), 10.0);
    EXPECT_DOUBLE_EQ(trace->GetValue(1), 10000.0);
    // Another 10 percent on top of 10000 is above the limit again and is set back to the cap, so
    // the trace stays flat from there on.
    EXPECT_DOUBLE_EQ(trace->GetValue(2), 10000.0);
}

TEST(VantrelValueResults, NoValueMarkersCountAsTheLastTemperatureOnlyWithFlags)
{
    struct Case
    {
        unsigned flags;
        double value;
        long long aboveMid;
    };
    // With the flag, the marker between two samples at 100 C counts as a third one. This adds 10
    // percent and one second to the times at T2 and T3.
    const Case cases[] = {{0, 20, 2000}, {1, 30, 3000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        TestRun run;
        run.Add(Trace(1, {100, kMeasurementNoValueAtTime, 100}));
        // Other markers never count.
        run.Add(Trace(2, {100, kMeasurementNoReading, 100}));
        Value value(run.get(), c.flags);
        ASSERT_EQ(value.analysis.Calculate(), 1);
        ExpectEntry(value.Entry(0), {c.value, 0, c.aboveMid, c.aboveMid, 100});
        // The second probe must give 20 percent in both cases, since a lost reading is left out
        // whatever the flags are.
        ExpectEntry(value.Entry(1), {20, 0, 2000, 2000, 100});
    }
}

TEST(VantrelValueResults, GivenWindowLimitsTheSamplesAndMarksTheTraceBeforeIt)
{
    TestRun run;
    run.Add(Trace(1, {110, 110, 100, 100, 100, 110}));
    Value value(run.get());
    // Both ends of the window belong to it: 2000 to 4000 ms covers samples 2, 3 and 4. The 110 C
    // samples on either side would show up in the peak and the time above T1 if one of them
    // slipped in.
    const CZoom window(CMilliseconds(2000), CMilliseconds(4000), -1000, 1000);
    value.analysis.SetWindow(&window);
    ASSERT_EQ(value.analysis.Calculate(), 1);
    ExpectEntry(value.Entry(0), {30, 0, 3000, 3000, 100});
    const CProbeResult* trace = value.Results()->GetValueTrace(0, 0);
    ASSERT_NE(trace, nullptr);
    // The trace keeps the sample numbers of the run, so it runs from sample 0 to the last sample
    // of the window and not over the window's three samples only.
    ASSERT_EQ(trace->GetSampleCount(), 5);
    // Values from kMeasurementNoReading up are markers and not numbers. A cure of 0 here would
    // look like a measured result.
    EXPECT_GE(trace->GetValue(0), kMeasurementNoReading);
    EXPECT_GE(trace->GetValue(1), kMeasurementNoReading);
    EXPECT_DOUBLE_EQ(trace->GetValue(2), 10.0);
    EXPECT_DOUBLE_EQ(trace->GetValue(4), 30.0);
}

// One calculation rates every schedule in the list, not only the selected one. The selection
// matters for alarms.
TEST(VantrelValueResults, EverySchedulesGetsItsOwnEntriesAndTraces)
{
    TestRun run;
    run.Add(Trace(1, std::vector<double>(5, 100.0)));
    Value value(run.get());
    // Twice as long at every point: half the cure.
    CCureSchedule slow = RoundSchedule();
    slow.SetTime1(CMilliseconds(10000));
    slow.SetTime2(CMilliseconds(20000));
    slow.SetTime3(CMilliseconds(40000));
    value.parameters->AddCureSchedule(slow);
    ASSERT_EQ(value.analysis.Calculate(), 1);
    ASSERT_EQ(value.Results()->GetScheduleCount(), 2);
    EXPECT_DOUBLE_EQ(value.Entry(0, 0, 0)->GetCureValue(), 50.0);
    // At 100 C the slow schedule needs 20 s, so a sample of 1 s adds 5 percent and five samples
    // give 25.
    EXPECT_DOUBLE_EQ(value.Entry(0, 0, 1)->GetCureValue(), 25.0);
    ASSERT_NE(value.Results()->GetValueTrace(0, 1), nullptr);
    EXPECT_DOUBLE_EQ(value.Results()->GetValueTrace(0, 1)->GetValue(4), 25.0);
    // A schedule, window or probe index outside its range, negative ones included, gives null.
    EXPECT_EQ(value.Results()->GetResultAt(0, 0, 2), nullptr);
    EXPECT_EQ(value.Results()->GetResultAt(0, 1, 0), nullptr);
    EXPECT_EQ(value.Results()->GetResultAt(-1, 0, 0), nullptr);
}

TEST(VantrelValueResults, DisabledProbeKeepsAnEmptyEntry)
{
    TestRun run;
    run.Add(Trace(1, std::vector<double>(5, 100.0)));
    // The probe is switched off before Calculate. The entry then stays in its place, so the
    // indexes of other probes would not shift, but it is not valid and its value reads as 0.
    run->GetProbeResult(0)->SetEnabled(0);
    Value value(run.get());
    ASSERT_EQ(value.analysis.Calculate(), 1);
    ASSERT_NE(value.Entry(0), nullptr);
    EXPECT_FALSE(value.Entry(0)->IsValid());
    EXPECT_DOUBLE_EQ(value.Entry(0)->GetCureValue(), 0.0);
}

// The return value 0 means that nothing was rated. Each block builds its own run, so that only one
// condition is missing at a time.
TEST(VantrelValueResults, CalculationRefusesRunsItCannotRate)
{
    {
        SCOPED_TRACE("no oven");
        TestRun run(nullptr);
        run.Add(Trace(1, {100}));
        Value value(run.get());
        EXPECT_EQ(value.analysis.Calculate(), 0);
    }
    {
        SCOPED_TRACE("no parameters in the recipe");
        TestRun run;
        run.Add(Trace(1, {100}));
        CVantrelValueAnalysisResults results(nullptr);
        // With null parameters the calculation looks in the run's recipe, and this recipe holds
        // none. The next call checks a null run, and neither of them leaves entries behind.
        EXPECT_EQ(results.Calculate(run.get(), 0, nullptr, 0), 0);
        EXPECT_EQ(results.Calculate(nullptr, 0, nullptr, 0), 0);
        EXPECT_EQ(results.HasResults(), 0);
    }
    {
        SCOPED_TRACE("no probe of the measurement type");
        TestRun run;
        // The last argument gives the trace another measurement type. The run has a probe then,
        // but none that can be rated for cure.
        run.Add(Trace(1, {100}, 1000, 2));
        Value value(run.get());
        EXPECT_EQ(value.analysis.Calculate(), 0);
    }
}

TEST(VantrelValueResults, RecipeParametersServeWhenNoneAreGiven)
{
    TestRun run;
    run.Add(Trace(1, std::vector<double>(5, 100.0)));
    auto* parameters = new CVantrelValueAnalysisParameters;
    parameters->AddCureSchedule(RoundSchedule());
    // The recipe's parameters take the place of the null passed to Calculate below. The results
    // object works without an analysis here, and the first schedule is rated although none was
    // selected.
    run.recipe->AddAnalysisParameters(parameters);
    CVantrelValueAnalysisResults results(nullptr);
    ASSERT_EQ(results.Calculate(run.get(), 0, nullptr, 0), 1);
    ASSERT_NE(results.GetResultAt(0, 0, 0), nullptr);
    EXPECT_DOUBLE_EQ(results.GetResultAt(0, 0, 0)->GetCureValue(), 50.0);
}

// ---------------------------------------------------------------------------
// Alarms

TEST(VantrelValueResults, AlarmsAndWarningsOfTheRules)
{
    TestRun run;
    run.Add(Trace(1, std::vector<double>(6, 100.0)));   // 60
    run.Add(Trace(2, std::vector<double>(3, 100.0)));   // 30
    // 130 C adds 10 * 2^3 = 80 percent and 140 C adds 160, which makes the 240.
    run.Add(Trace(3, {130, 140}));                      // 240, peak above 130
    Value value(run.get());
    value.AddRule(CVantrelValueAnalysisParameters::alarmValueAbove, 200);
    value.AddRule(CVantrelValueAnalysisParameters::alarmValueAboveWarning, 45);
    value.AddRule(CVantrelValueAnalysisParameters::alarmValueBelow, 40)->SetSecondSwitch(1);
    // The rule's own limit of 0 is not used. The peak is compared with the upper limit of the
    // schedule, 130 C, which is also the limit reported in the alarm.
    value.AddRule(CVantrelValueAnalysisParameters::alarmPeakAboveUpperLimit, 0);
    ASSERT_EQ(value.analysis.Calculate(), 1);

    struct Flags
    {
        unsigned alarms;
        unsigned warnings;
    };
    // Alarm bits: 1 is value above, 2 value below, 4 peak above the upper limit. The warning bits
    // 8 and 16 appear together when the value is above 45, so 60 and 240 set them and 30 does not.
    const Flags expected[] = {{0, 8 | 16}, {2, 0}, {1 | 4, 8 | 16}};
    for (int p = 0; p < 3; ++p) {
        SCOPED_TRACE(p);
        ASSERT_NE(value.Entry(p), nullptr);
        EXPECT_EQ(value.Entry(p)->GetAlarmFlags(), expected[p].alarms);
        EXPECT_EQ(value.Entry(p)->GetWarningFlags(), expected[p].warnings);
    }
    // One broken alarm rule on any probe is enough to fail the run, even though the first probe
    // has warnings only.
    EXPECT_EQ(value.Results()->GetPassFailStatus(), 0);

    struct Raised
    {
        int probe;
        int code;
        int format;
        double measured;
        double limit;
        int above;
    };
    // Alarms come in probe order, and on one probe the value alarm comes before the peak alarm.
    // The probe is stored as an index from 0. Values use format 5 and the peak format 0.
    const Raised raised[] = {
        {1, 33067, 5, 30, 40, 0},
        {2, 33068, 5, 240, 200, 1},
        {2, 33069, 0, 140, 130, 1},
    };
    // Warnings set flags on the entry but raise no alarm on the run. The first probe therefore has
    // no alarm here.
    ASSERT_EQ(run->GetAlarmCount(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const CAlarm* alarm = run->GetAlarm(i);
        ASSERT_NE(alarm, nullptr);
        EXPECT_EQ(alarm->m_nProbe, raised[i].probe);
        EXPECT_EQ(alarm->GetTextCode(), raised[i].code);
        EXPECT_EQ(alarm->GetValueFormat(), raised[i].format);
        EXPECT_DOUBLE_EQ(alarm->GetMeasuredValue(), raised[i].measured);
        EXPECT_DOUBLE_EQ(alarm->GetLimit(), raised[i].limit);
        EXPECT_EQ(alarm->GetAbove(), raised[i].above);
        EXPECT_EQ(alarm->GetSource(), 0);
        EXPECT_EQ(alarm->GetUnitKind(), 0);
        EXPECT_EQ(alarm->GetAnalysisType(), 7);
        // Without zones in the parameters the alarm names no zone, which is stored as -1. The item
        // index that follows is the index of the schedule.
        EXPECT_EQ(alarm->GetFirstZone(), -1);
        EXPECT_EQ(alarm->m_nItemIndex, 0);
        EXPECT_EQ(alarm->GetAnalysisName(), CString("Cure"));
    }
}

TEST(VantrelValueResults, ValuesAreComparedWithTheLimitRoundedToWholeNumbers)
{
    // 50 against 49.6 (rounded 50) is not above it; against 49.4 it is.
    struct Case
    {
        double limit;
        unsigned alarms;
    };
    // 49.4 is rounded to 49 and 50 is above that. The last case has equal numbers and shows that
    // the comparison is strict.
    const Case cases[] = {{49.6, 0}, {49.4, 1}, {50.0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        TestRun run;
        run.Add(Trace(1, std::vector<double>(5, 100.0)));
        Value value(run.get());
        value.AddRule(CVantrelValueAnalysisParameters::alarmValueAbove, c.limit);
        ASSERT_EQ(value.analysis.Calculate(), 1);
        EXPECT_EQ(value.Entry(0)->GetAlarmFlags(), c.alarms);
        EXPECT_EQ(run->GetAlarmCount(), c.alarms != 0 ? 1 : 0);
    }
}

TEST(VantrelValueResults, AboveCapAlarmReportsTheValueAsNotSet)
{
    TestRun run;
    // Two samples of 10240 percent each, far past the cap. The rule still fires, but the measured
    // value in the alarm is the unset value, since the cap is not a measured number.
    run.Add(Trace(1, {200, 200}));
    Value value(run.get());
    value.AddRule(CVantrelValueAnalysisParameters::alarmValueAbove, 150);
    ASSERT_EQ(value.analysis.Calculate(), 1);
    ASSERT_EQ(run->GetAlarmCount(), 1);
    EXPECT_DOUBLE_EQ(run->GetAlarm(0)->GetMeasuredValue(), kUnsetValue);
}

TEST(VantrelValueResults, AlarmsOfOtherSchedulesOnlyWhenAlarmsPerScheduleIsOn)
{
    struct Case
    {
        int perSchedule;
        int ruleSchedule;
        unsigned flags[2];
        int alarms;
    };
    // Both schedules are the same and both give 100 percent, so the flags differ only by which
    // schedules a rule is checked on.
    const Case cases[] = {
        {0, -1, {0, 1}, 1},   // only the selected schedule (1)
        {1, -1, {1, 1}, 2},   // every schedule
        {1, 0, {1, 0}, 1},    // the rule of schedule 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.perSchedule * 10 + c.ruleSchedule);
        TestRun run;
        run.Add(Trace(1, std::vector<double>(10, 100.0)));
        Value value(run.get());
        value.parameters->AddCureSchedule(RoundSchedule());
        value.parameters->SetSelectedCureSchedule(1);
        value.parameters->SetAlarmsPerSchedule(c.perSchedule);
        value.AddRule(CVantrelValueAnalysisParameters::alarmValueAbove, 50, c.ruleSchedule);
        ASSERT_EQ(value.analysis.Calculate(), 1);
        for (int s = 0; s < 2; ++s) {
            SCOPED_TRACE(s);
            EXPECT_EQ(value.Entry(0, 0, s)->GetAlarmFlags(), c.flags[s]);
        }
        ASSERT_EQ(run->GetAlarmCount(), c.alarms);
        // The last alarm must name the last schedule that broke the rule: index 1 in the first two
        // cases, index 0 when the rule belongs to schedule 0.
        EXPECT_EQ(run->GetAlarm(c.alarms - 1)->m_nItemIndex, c.flags[1] ? 1 : 0);
    }
}

TEST(VantrelValueResults, NoAlarmsWhereTheyDoNotApply)
{
    struct Case
    {
        const char* name;
        // Lambdas without a capture convert to this plain function pointer. Each gets the run and
        // the analysis and changes one thing on them.
        void (*prepare)(TestRun&, Value&);
    };
    const Case cases[] = {
        {"disabled analysis", [](TestRun&, Value& v) { v.analysis.SetEnabled(0); }},
        {"difference probe", [](TestRun& r, Value&) { r->GetProbeResult(0)->SetProbeType(7); }},
        {"inactive rule", [](TestRun&, Value& v) { v.parameters->GetAlarmParameters(0)->SetActive(0); }},
        {"overlay without base run", [](TestRun& r, Value&) { r->m_bIsOverlay = 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestRun run;
        run.Add(Trace(1, std::vector<double>(10, 100.0)));
        Value value(run.get());
        value.AddRule(CVantrelValueAnalysisParameters::alarmValueAbove, 50);
        // This has to come after AddRule, because the inactive case fetches the rule at index 0,
        // and before Calculate, which reads all of these settings.
        c.prepare(run, value);
        // The calculation itself still succeeds and the value of 100 percent is above the limit of
        // 50. Only the check against the rules is left out, so the run passes.
        ASSERT_EQ(value.analysis.Calculate(), 1);
        EXPECT_EQ(value.Entry(0)->GetAlarmFlags(), 0u);
        EXPECT_EQ(run->GetAlarmCount(), 0);
        EXPECT_EQ(value.Results()->GetPassFailStatus(), 2);
    }
}

TEST(VantrelValueResults, OutOfLimitsFollowsTheRules)
{
    TestRun run;
    CVantrelValueAnalysisParameters parameters;
    parameters.DeleteAlarmParameters();
    parameters.AddCureSchedule(RoundSchedule());
    parameters.SetSelectedCureSchedule(0);
    // Without rules nothing can be out of limits, not even a value of 500.
    EXPECT_EQ(IsVantrelValueOutOfLimits(run.get(), &parameters, 100, 500, 0, 0), 0);

    // The rules are given no schedule index here, so they keep the one they are built with.
    auto add = [&](int id, double limit) {
        auto* rule = new CAlarmParametersDouble(id);
        rule->SetActive(1);
        rule->SetValue(limit);
        parameters.AddAlarmParameters(rule);
    };
    add(CVantrelValueAnalysisParameters::alarmValueAbove, 120);
    add(CVantrelValueAnalysisParameters::alarmValueBelow, 80);
    add(CVantrelValueAnalysisParameters::alarmPeakAboveUpperLimit, 0);
    struct Case
    {
        double peak;
        double value;
        int schedule;
        int broken;
    };
    // The value is rounded before it is compared: 120.4 becomes 120 and is not above 120, 120.6
    // becomes 121 and is. In the same way 79.6 counts as 80 and 79.4 as 79. An unset peak or value
    // is not compared at all.
    const Case cases[] = {
        {100, 100, 0, 0},   {100, 120.4, 0, 0}, {100, 120.6, 0, 1}, {100, 79.6, 0, 0},
        {100, 79.4, 0, 1},  {131, 100, 0, 1},   {kUnsetValue, 100, 0, 0},  {100, kUnsetValue, 0, 0},
        // Not the selected schedule, and no such schedule.
        {131, 500, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.peak << " " << c.value << " " << c.schedule);
        EXPECT_EQ(IsVantrelValueOutOfLimits(run.get(), &parameters, c.peak, c.value, 0, c.schedule), c.broken);
    }
    // With alarms per schedule a schedule outside the list has no upper limit.
    parameters.SetAlarmsPerSchedule(1);
    // A peak of 500 is in order because there is no upper limit to hold it against. The next line
    // shows that the value rule still applies to such a schedule.
    EXPECT_EQ(IsVantrelValueOutOfLimits(run.get(), &parameters, 500, 100, 0, 3), 0);
    EXPECT_EQ(IsVantrelValueOutOfLimits(run.get(), &parameters, 100, 500, 0, 3), 1);
    // Without a run or without parameters the answer is 0, which means not out of limits.
    EXPECT_EQ(IsVantrelValueOutOfLimits(nullptr, &parameters, 100, 500, 0, 0), 0);
    EXPECT_EQ(IsVantrelValueOutOfLimits(run.get(), nullptr, 100, 500, 0, 0), 0);
}

// ---------------------------------------------------------------------------
// Cure model of the graphs

TEST(VantrelValueCureModel, ContributionOfAHeldTemperature)
{
    const CCureSchedule schedule = RoundSchedule();
    struct Case
    {
        double temperature;
        long long duration;
        double percent;
    };
    // 120 C is 20 C above T2, so one second adds 10 * 2^2 = 40 percent. 80 C is the lower limit
    // itself and still counts, while 79.9 C gives exactly 0 even after 100 s.
    const Case cases[] = {
        {100, 10000, 100}, {100, 5000, 50}, {110, 5000, 100}, {90, 20000, 100},
        {120, 1000, 40},   {80, 1000, 2.5}, {79.9, 100000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.temperature);
        EXPECT_NEAR(CalculateCureContribution(&schedule, c.temperature, CMilliseconds(c.duration)), c.percent,
                    1e-9);
    }
    EXPECT_EQ(CalculateCureContribution(nullptr, 100, CMilliseconds(10000)), 0.0);

    // The default schedule has different constants above and below T2:
    // each cure point held for its time is a full cure.
    const CCureSchedule standard;
    EXPECT_NEAR(CalculateCureContribution(&standard, 210, CMilliseconds(540000)), 100.0, 1e-9);
    EXPECT_NEAR(CalculateCureContribution(&standard, 200, CMilliseconds(600000)), 100.0, 1e-9);
    EXPECT_NEAR(CalculateCureContribution(&standard, 190, CMilliseconds(720000)), 100.0, 1e-9);
    // Above T2 each 10 C cuts the time to 540 / 600 = 0.9 of what it was. 220 C thus needs 600 s *
    // 0.9 * 0.9 = 486 s, a temperature that is none of the three cure points.
    EXPECT_NEAR(CalculateCureContribution(&standard, 220, CMilliseconds(486000)), 100.0, 1e-9);
    // 159 C is below the lower limit of the default schedule, so ten minutes give no cure at all.
    // The zero is exact and needs no tolerance.
    EXPECT_EQ(CalculateCureContribution(&standard, 159, CMilliseconds(600000)), 0.0);
}

TEST(VantrelValueCureModel, CurveOfTheDefaultSchedule)
{
    const CCureSchedule schedule;
    std::vector<double> times;
    std::vector<double> temperatures;
    // Each point is a temperature with the time in milliseconds that gives a full cure at it. The
    // points go from hot and short to cool and long.
    const int count = CalculateCureCurve(&schedule, 1000.0, times, temperatures);
    ASSERT_EQ(count, 200);
    ASSERT_EQ(times.size(), 200u);
    ASSERT_EQ(temperatures.size(), 200u);
    EXPECT_NEAR(times[0], 486000.0, 1e-3);
    EXPECT_NEAR(temperatures[0], 220.0, 1e-9);
    // Point 100 is T2 itself, where the rate constant changes. The points before it use the
    // constant of T1 and T2, those after it the constant of T2 and T3.
    EXPECT_NEAR(times[100], 600000.0, 1e-6);
    EXPECT_NEAR(temperatures[100], 200.0, 1e-9);
    // Below T2 each 10 C lengthens the time by 720 / 600 = 1.2. At 160 C, 40 C below T2, that is
    // 600 s * 1.2^4 = 1244.16 s.
    EXPECT_NEAR(times[199], 1244160.0, 1e-3);
    EXPECT_NEAR(temperatures[199], 160.0, 1e-9);
    for (int i = 1; i < count; ++i) {
        SCOPED_TRACE(i);
        EXPECT_GT(times[i], times[i - 1]);
        EXPECT_LT(temperatures[i], temperatures[i - 1]);
    }
}

TEST(VantrelValueCureModel, CurvePutsDisorderedPointsInOrderAndEndsAfterThreeWeeks)
{
    // Equal times and temperatures would give no rate constant at all.
    CCureSchedule flat;
    // Points 1 and 3 are moved onto the default point 2, 600 s at 200 C. Unordered, the constant
    // would be ln(1) / 0, which is not a number, so finite and strictly ordered points show that
    // the helper spreads them.
    flat.SetTime1(CMilliseconds(600000));
    flat.SetTime3(CMilliseconds(600000));
    flat.SetTemperature1(CDegreesC(200.0, kUnitCelsius));
    flat.SetTemperature3(CDegreesC(200.0, kUnitCelsius));
    std::vector<double> times;
    std::vector<double> temperatures;
    int count = CalculateCureCurve(&flat, 1000.0, times, temperatures);
    ASSERT_EQ(count, 200);
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(std::isfinite(times[i]));
        EXPECT_TRUE(std::isfinite(temperatures[i]));
        if (i > 0) {
            EXPECT_GT(times[i], times[i - 1]);
            EXPECT_LT(temperatures[i], temperatures[i - 1]);
        }
    }

    // A slow low-temperature cure: the curve stops at 21 days.
    CCureSchedule slow;
    // 60000 s at 190 C against 600 s at 200 C is a factor of 100 per 10 C. The curve reaches 21
    // days near 182.6 C, well before it gets down to 160 C.
    slow.SetTime3(CMilliseconds(60000000));
    count = CalculateCureCurve(&slow, 1000.0, times, temperatures);
    // The first 101 points up to T2 are not shortened, and at least one point of the slow part
    // follows. Count and vector sizes must agree, as the vectors still held 200 points from the
    // call before.
    ASSERT_GT(count, 101);
    ASSERT_EQ(times.size(), static_cast<size_t>(count));
    // 21 days are 21 * 86400 s = 1814400 s, or 1.8144e9 ms.
    EXPECT_NEAR(times[count - 1], 1.8144e9, 1.0);
    EXPECT_GT(temperatures[count - 1], 160.0);

    // A null schedule gives no points and also empties the vectors, so a caller cannot draw the
    // curve of the call before by mistake.
    EXPECT_EQ(CalculateCureCurve(nullptr, 1000.0, times, temperatures), 0);
    EXPECT_TRUE(times.empty());
    EXPECT_TRUE(temperatures.empty());
}

TEST(VantrelValueCureModel, ScaledScheduleForIsoCureLines)
{
    CCureSchedule source = RoundSchedule(75.0, 135.0);
    // An odd number of milliseconds: half of 5001 is 2500.5, which ends up as 2500.
    source.SetTime1(CMilliseconds(5001));
    CCureSchedule target;
    // Only the times are scaled, with 50 as a percentage. Temperatures and limits are taken over
    // unchanged, so the target's default values must all be replaced.
    ScaleCureSchedule(source, 50.0, target);
    EXPECT_EQ(target.GetTime1().GetMilliseconds(), 2500);
    EXPECT_EQ(target.GetTime2().GetMilliseconds(), 5000);
    EXPECT_EQ(target.GetTime3().GetMilliseconds(), 10000);
    EXPECT_DOUBLE_EQ(target.GetTemperature1().GetCelsius(), 110.0);
    EXPECT_DOUBLE_EQ(target.GetTemperature2().GetCelsius(), 100.0);
    EXPECT_DOUBLE_EQ(target.GetTemperature3().GetCelsius(), 90.0);
    EXPECT_DOUBLE_EQ(target.GetLowerTemperatureLimit().GetCelsius(), 75.0);
    EXPECT_DOUBLE_EQ(target.GetUpperTemperatureLimit().GetCelsius(), 135.0);
}

// ---------------------------------------------------------------------------
// Windows and live runs

TEST(VantrelValueResults, LiveRunContinuesFromTheStoredEntries)
{
    TestRun run;
    run.Add(Trace(1, {100, 100, kMeasurementNoValueAtTime, 110}));
    run->m_bRealTime = 1;
    // Flags on: the marker at the start of the second stretch takes the last
    // temperature of the first calculation.
    Value value(run.get(), 1);
    const CZoom first(CMilliseconds(0), CMilliseconds(1000), -1000, 1000);
    value.analysis.SetSharedWindow(&first);
    ASSERT_EQ(value.analysis.Calculate(), 1);
    ExpectEntry(value.Entry(0), {20, 0, 2000, 2000, 100});
    // The last temperature is stored on the entry, because the next calculation reads only its own
    // window and could not find it again.
    EXPECT_DOUBLE_EQ(value.Entry(0)->GetLastValidTemperature(), 100.0);

    const CZoom second(CMilliseconds(2000), CMilliseconds(3000), -1000, 1000);
    value.analysis.SetSharedWindow(&second);
    ASSERT_EQ(value.analysis.Calculate(), 1);
    // The marker counts as 100 C and adds 10, the 110 C sample adds 20, and both go on top of the
    // stored 20. Times and peak continue in the same way, so only one of the four seconds lies
    // above T1.
    ExpectEntry(value.Entry(0), {50, 1000, 4000, 4000, 110});
    EXPECT_DOUBLE_EQ(value.Entry(0)->GetLastValidTemperature(), 110.0);
    const CProbeResult* trace = value.Results()->GetValueTrace(0, 0);
    ASSERT_NE(trace, nullptr);
    ASSERT_EQ(trace->GetSampleCount(), 4);
    // The running sum goes on from the stored 20 in the second stretch and does not start again at
    // 0.
    const double running[] = {10, 20, 30, 50};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(trace->GetValue(static_cast<unsigned>(i)), running[i]);
    }
}

TEST(VantrelValueResults, OneEntryPerOvenZoneWithTheZoneOnItsAlarms)
{
    // Two heated zones of 3 s each. The samples at 50 C sit where the zones meet and end, and they
    // add neither cure nor time, so the result does not hang on which zone a border sample falls
    // into.
    TestRun run(results_run::TimedOven({1, 1}, 3000));
    run.Add(Trace(1, {100, 100, 50, 50, 110, 110, 50}));
    Value value(run.get());
    CZoneCalculation zones;
    zones.SetCalculationType(CZoneCalculation::typePerZone);
    value.parameters->SetZoneCalculation(zones);
    value.AddRule(CVantrelValueAnalysisParameters::alarmValueAbove, 30);
    ASSERT_EQ(value.analysis.Calculate(), 1);
    ASSERT_EQ(value.Results()->GetWindowCount(), 2);
    ExpectEntry(value.Entry(0, 0), {20, 0, 2000, 2000, 100});
    ExpectEntry(value.Entry(0, 1), {40, 2000, 2000, 2000, 110});
    EXPECT_EQ(value.Entry(0, 0)->GetAlarmFlags(), 0u);
    EXPECT_EQ(value.Entry(0, 1)->GetAlarmFlags(), 1u);
    // Both zones are checked against the limit on their own: 20 is not above 30, 40 is. The alarm
    // carries the zone's index from 0, so 1 is the second zone.
    ASSERT_EQ(run->GetAlarmCount(), 1);
    EXPECT_EQ(run->GetAlarm(0)->GetFirstZone(), 1);
}

// The trace is the running sum of every sample's contribution at its own
// interval: held temperatures repeat over many samples, a second time
// segment changes the interval, and readings below the lower limit or
// without a value add nothing.
TEST(VantrelValueResults, ValueTraceSumsEverySampleAtItsOwnInterval)
{
    TestRun run;
    const std::vector<double> readings = {95.25, 95.25, 95.25, 104.75, 104.75, 60.0, kMeasurementNoReading,
                                          104.75, 104.75, 95.25, 95.25, 112.5};
    CProbeResult* probe = Trace(1, readings);
    // From sample 5 on a sample every 3 s.
    ASSERT_GE(probe->AddSampleInterval(CSampleInterval(CMilliseconds(3000), 5, CMilliseconds(5000))), 0);
    run.Add(probe);
    Value value(run.get());
    ASSERT_EQ(value.analysis.Calculate(), 1);
    const CProbeResult* trace = value.Results()->GetValueTrace(0, 0);
    ASSERT_NE(trace, nullptr);
    ASSERT_EQ(trace->GetSampleCount(), static_cast<int>(readings.size()));

    const CCureSchedule schedule = RoundSchedule();
    double sum = 0.0;
    for (int i = 0; i < static_cast<int>(readings.size()); ++i) {
        SCOPED_TRACE(i);
        // The lost reading adds nothing but still has a place in the trace, which repeats the sum
        // at that sample.
        if (readings[static_cast<size_t>(i)] < kMeasurementNoReading)
            sum += CalculateCureContribution(&schedule, readings[static_cast<size_t>(i)],
                                             CMilliseconds(i < 5 ? 1000 : 3000));
        // Compared without a tolerance. Floating-point sums depend on the order of the additions,
        // so the trace must add one sample after the other in this same order.
        EXPECT_EQ(trace->GetValue(static_cast<unsigned>(i)), sum);
    }
    EXPECT_EQ(value.Entry(0)->GetCureValue(), std::floor(sum + 0.5));
}

// A finished run's trace is written when it is asked for, from the readings
// the calculation read: it holds no array of its own until then (the
// readings are shared with the run), and an edit of the run's readings in
// between leaves it as the calculation would have written it.
TEST(VantrelValueResults, ValueTraceAskedForLaterHoldsTheValuesOfTheCalculation)
{
    TestRun run(results_run::TimedOven({1, 1}, 3000));
    const std::vector<double> readings = {100, 100, 50, 50, 110, 110, 50, 100};
    CProbeResult* probe = Trace(1, readings);
    run.Add(probe);
    Value value(run.get());
    // The second schedule has its own trace, so two traces must come out right after the readings
    // have changed. Its limits of 70 and 120 C leave the 50 C samples without cure.
    value.parameters->AddCureSchedule(RoundSchedule(70.0, 120.0));
    CZoneCalculation zones;
    zones.SetCalculationType(CZoneCalculation::typePerZone);
    value.parameters->SetZoneCalculation(zones);
    ASSERT_EQ(value.analysis.Calculate(), 1);
    ASSERT_EQ(value.Results()->GetWindowCount(), 2);
    // Nothing has asked for a trace yet. Asking for one before this check would already write it
    // and spoil the test of the late case.
    EXPECT_TRUE(probe->GetMeasurements()->IsShared());

    // The same run calculated again from scratch: the traces it gives.
    TestRun same(results_run::TimedOven({1, 1}, 3000));
    same.Add(Trace(1, readings));
    Value reference(same.get());
    reference.parameters->AddCureSchedule(RoundSchedule(70.0, 120.0));
    reference.parameters->SetZoneCalculation(zones);
    ASSERT_EQ(reference.analysis.Calculate(), 1);

    // Every reading becomes 200 C. A trace written from the edited readings would hit the cap at
    // once, so the comparison with the untouched run shows which readings were used.
    for (int i = 0; i < static_cast<int>(readings.size()); ++i)
        probe->SetSampleValue(i, 200.0, 1);
    for (int s = 0; s < 2; ++s) {
        SCOPED_TRACE(s);
        const CProbeResult* trace = value.Results()->GetValueTrace(0, s);
        const CProbeResult* expected = reference.Results()->GetValueTrace(0, s);
        ASSERT_NE(trace, nullptr);
        ASSERT_NE(expected, nullptr);
        ASSERT_EQ(trace->GetSampleCount(), expected->GetSampleCount());
        ASSERT_GT(trace->GetSampleCount(), 5);
        for (int i = 0; i < trace->GetSampleCount(); ++i)
            EXPECT_EQ(trace->GetValue(static_cast<unsigned>(i)), expected->GetValue(static_cast<unsigned>(i))) << i;
        EXPECT_EQ(trace->GetSampleIntervalCount(), expected->GetSampleIntervalCount());
    }
    // Sample 5 is the second sample at 110 C in the second zone: 20 + 20 = 40, without the 20 of
    // the first zone. It also guards against both runs being wrong in the same way.
    EXPECT_EQ(value.Results()->GetValueTrace(0, 0)->GetValue(5), 40.0);
}

// Per zone, each window continues the one trace: a later window leaves what
// the earlier ones wrote, and a recalculation over a shorter window cuts
// the trace back and marks the part before the window anew.
TEST(VantrelValueResults, ValueTraceOverZonesAndAfterAShorterWindow)
{
    TestRun run(results_run::TimedOven({1, 1}, 3000));
    run.Add(Trace(1, {100, 100, 50, 50, 110, 110, 50, 100}));
    Value value(run.get());
    CZoneCalculation zones;
    zones.SetCalculationType(CZoneCalculation::typePerZone);
    value.parameters->SetZoneCalculation(zones);
    ASSERT_EQ(value.analysis.Calculate(), 1);
    ASSERT_EQ(value.Results()->GetWindowCount(), 2);
    const CProbeResult* trace = value.Results()->GetValueTrace(0, 0);
    ASSERT_NE(trace, nullptr);
    ASSERT_GE(trace->GetSampleCount(), 6);
    // Zone 1 sums from the start, zone 2 afresh from its first sample.
    EXPECT_EQ(trace->GetValue(0), 10.0);
    EXPECT_EQ(trace->GetValue(1), 20.0);
    // Sample 4 adds 20 at 110 C. The trace shows 20 and not 40, as the 20 percent of the first
    // zone are not carried over.
    EXPECT_EQ(trace->GetValue(4), 20.0);
    EXPECT_EQ(trace->GetValue(5), 40.0);

    TestRun shorter;
    shorter.Add(Trace(1, {110, 110, 100, 100, 100, 110, 110, 110}));
    Value again(shorter.get());
    ASSERT_EQ(again.analysis.Calculate(), 1);
    // This call has the full trace of 8 samples written before the window is made shorter, so the
    // next calculation must cut back a trace that already exists.
    ASSERT_EQ(again.Results()->GetValueTrace(0, 0)->GetSampleCount(), 8);
    const CZoom window(CMilliseconds(2000), CMilliseconds(4000), -1000, 1000);
    again.analysis.SetWindow(&window);
    ASSERT_EQ(again.analysis.Calculate(), 1);
    const CProbeResult* cut = again.Results()->GetValueTrace(0, 0);
    ASSERT_EQ(cut->GetSampleCount(), 5);
    EXPECT_GE(cut->GetValue(0), kMeasurementNoReading);
    EXPECT_GE(cut->GetValue(1), kMeasurementNoReading);
    // The sum starts again at the first sample of the window. The 40 percent of the two samples at
    // 110 C before it are gone.
    EXPECT_EQ(cut->GetValue(2), 10.0);
    EXPECT_EQ(cut->GetValue(3), 20.0);
    EXPECT_EQ(cut->GetValue(4), 30.0);
}

TEST(VantrelValueResults, ZoneRangeAlarmsNameTheRangesFirstZone)
{
    TestRun run(results_run::TimedOven({1, 1, 1}, 3000));
    run.Add(Trace(1, std::vector<double>(9, 100.0)));
    Value value(run.get());
    CZoneCalculation zones;
    zones.SetCalculationType(CZoneCalculation::typeRanges);
    // The ranges a new zone calculation may hold are cleared first, so the range added next is the
    // only one and gives the single window checked below.
    zones.ClearRanges();
    zones.AddRange(1, 2);
    value.parameters->SetZoneCalculation(zones);
    value.AddRule(CVantrelValueAnalysisParameters::alarmValueAbove, 30);
    ASSERT_EQ(value.analysis.Calculate(), 1);
    ASSERT_EQ(value.Results()->GetWindowCount(), 1);
    ASSERT_EQ(run->GetAlarmCount(), 1);
    // The range covers the second and third zones, samples 3 to 8 with 60 percent. The alarm names
    // the oven index of the range's first zone, 1, and not the index of the range, 0.
    EXPECT_EQ(run->GetAlarm(0)->GetFirstZone(), 1);
}

TEST(VantrelValueResults, RecalculatingAFinishedRunStartsAfresh)
{
    TestRun run;
    run.Add(Trace(1, std::vector<double>(6, 100.0)));
    Value value(run.get());
    CAlarmParametersDouble* rule = value.AddRule(CVantrelValueAnalysisParameters::alarmValueAbove, 50);
    ASSERT_EQ(value.analysis.Calculate(), 1);
    EXPECT_EQ(value.Results()->GetPassFailStatus(), 0);

    // The same window again on a finished run: nothing adds up.
    const CZoom window(CMilliseconds(0), CMilliseconds(5000), -1000, 1000);
    value.analysis.SetWindow(&window);
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        ASSERT_EQ(value.analysis.Calculate(), 1);
        ExpectEntry(value.Entry(0), {60, 0, 6000, 6000, 100});
        ASSERT_NE(value.Results()->GetValueTrace(0, 0), nullptr);
        // The time segments of the trace must also be written anew. Appending them with each pass
        // would raise this count.
        EXPECT_EQ(value.Results()->GetValueTrace(0, 0)->GetSampleIntervalCount(), 1);
        EXPECT_DOUBLE_EQ(value.Results()->GetValueTrace(0, 0)->GetValue(5), 60.0);
    }

    // A raised limit clears the alarm flags of the entry.
    rule->SetValue(70);
    ASSERT_EQ(value.analysis.Calculate(), 1);
    EXPECT_EQ(value.Entry(0)->GetAlarmFlags(), 0u);
    EXPECT_EQ(value.Results()->GetPassFailStatus(), 2);
}

TEST(VantrelValueResults, LiveRunAppendsOnlyNewSegmentsToTheValueTrace)
{
    TestRun run;
    run.Add(Trace(1, {100, 100}));
    run->m_bRealTime = 1;
    Value value(run.get());
    const CZoom first(CMilliseconds(0), CMilliseconds(1000), -1000, 1000);
    value.analysis.SetSharedWindow(&first);
    ASSERT_EQ(value.analysis.Calculate(), 1);
    ASSERT_NE(value.Results()->GetValueTrace(0, 0), nullptr);
    EXPECT_EQ(value.Results()->GetValueTrace(0, 0)->GetSampleIntervalCount(), 1);

    // New data arrive at half-second samples: 110 C for 0.5 s adds 10.
    const double more[] = {110, 110};
    // Two samples 500 ms apart, starting at 2000 ms. The probe then has two segments, and the
    // first is already in the value trace.
    run->GetProbeResult(0)->AppendSegment(more, CMilliseconds(500), CMilliseconds(2000), 2);
    const CZoom second(CMilliseconds(2000), CMilliseconds(2500), -1000, 1000);
    value.analysis.SetSharedWindow(&second);
    ASSERT_EQ(value.analysis.Calculate(), 1);
    // Twice 10 percent on top of the stored 20. The time above T1 is 2 * 500 ms and the time above
    // T2 is 2000 + 1000 ms, since each sample counts with the interval of its own segment.
    ExpectEntry(value.Entry(0), {40, 1000, 3000, 3000, 110});
    const CProbeResult* trace = value.Results()->GetValueTrace(0, 0);
    ASSERT_NE(trace, nullptr);
    // The trace takes over the new segment only. Copying all segments again would give three and
    // shift the times of the samples.
    EXPECT_EQ(trace->GetSampleIntervalCount(), 2);
    ASSERT_EQ(trace->GetSampleCount(), 4);
    EXPECT_DOUBLE_EQ(trace->GetValue(2), 30.0);
    EXPECT_DOUBLE_EQ(trace->GetValue(3), 40.0);
    CMilliseconds interval;
    ASSERT_TRUE(trace->GetSampleInterval(3, interval));
    EXPECT_EQ(interval.GetMilliseconds(), 500);
}

TEST(VantrelValueResults, SamplesWithoutReadingGiveAValueOfZeroAndNoPeak)
{
    TestRun run;
    run.Add(Trace(1, {kMeasurementNoReading, kMeasurementNoValueAtTime, kMeasurementNoReading}));
    // The flag is on, but no temperature comes before the marker, so there is nothing to hold and
    // the marker is left out like a lost reading.
    Value value(run.get(), 1);
    // No peak: nothing to compare with the upper limit.
    value.AddRule(CVantrelValueAnalysisParameters::alarmPeakAboveUpperLimit, 0);
    ASSERT_EQ(value.analysis.Calculate(), 1);
    ASSERT_NE(value.Entry(0), nullptr);
    // The entry is valid because the window did cover samples. A cure of 0 is a result here,
    // unlike for a disabled probe.
    EXPECT_TRUE(value.Entry(0)->IsValid());
    EXPECT_DOUBLE_EQ(value.Entry(0)->GetCureValue(), 0.0);
    EXPECT_GE(value.Entry(0)->GetPeak(), kUnsetValue);
    EXPECT_EQ(value.Entry(0)->GetTimeAboveLow().GetMilliseconds(), 0);
    EXPECT_EQ(value.Entry(0)->GetAlarmFlags(), 0u);
    EXPECT_EQ(run->GetAlarmCount(), 0);
}

TEST(VantrelValueResults, WindowMissingTheTraceGivesNoEntry)
{
    TestRun run;
    run.Add(Trace(1, {100, 100, 100}));
    Value value(run.get());
    // The run ends after three seconds and the window starts at 50. The calculation succeeds all
    // the same, and the entry is present but not valid.
    const CZoom window(CMilliseconds(50000), CMilliseconds(60000), -1000, 1000);
    value.analysis.SetWindow(&window);
    ASSERT_EQ(value.analysis.Calculate(), 1);
    ASSERT_NE(value.Entry(0), nullptr);
    EXPECT_FALSE(value.Entry(0)->IsValid());
}

TEST(VantrelValueResults, LiveEntriesAreRecheckedAgainstTheCurrentLimits)
{
    TestRun run;
    run.Add(Trace(1, std::vector<double>(4, 100.0)));
    run->m_bRealTime = 1;
    Value value(run.get());
    // The first stretch gives 20 percent, which is above the limit of 5, so the entry starts with
    // an alarm flag that the second calculation has to take back.
    CAlarmParametersDouble* rule = value.AddRule(CVantrelValueAnalysisParameters::alarmValueAbove, 5);
    const CZoom first(CMilliseconds(0), CMilliseconds(1000), -1000, 1000);
    value.analysis.SetSharedWindow(&first);
    ASSERT_EQ(value.analysis.Calculate(), 1);
    EXPECT_EQ(value.Entry(0)->GetAlarmFlags(), 1u);

    rule->SetValue(100);
    const CZoom second(CMilliseconds(2000), CMilliseconds(3000), -1000, 1000);
    value.analysis.SetSharedWindow(&second);
    ASSERT_EQ(value.analysis.Calculate(), 1);
    // The check uses the whole stored value, 20 + 20 = 40, against the new limit of 100. The flag
    // of the first stretch is not carried over, although value and times are.
    EXPECT_DOUBLE_EQ(value.Entry(0)->GetCureValue(), 40.0);
    EXPECT_EQ(value.Entry(0)->GetAlarmFlags(), 0u);
    EXPECT_EQ(value.Results()->GetPassFailStatus(), 2);
}

TEST(VantrelValueResults, ZoneRangeAlarmZoneIsTheOvenPositionOfTheFirstHeatedZone)
{
    // The first inside zone is not heated: heated zone 0 is the second one.
    TestRun run(results_run::TimedOven({0, 1, 1}, 3000));
    run.Add(Trace(1, std::vector<double>(12, 100.0)));
    Value value(run.get());
    CZoneCalculation zones;
    zones.SetCalculationType(CZoneCalculation::typeRanges);
    zones.ClearRanges();
    // The range counts heated zones only: 0 and 1 are the zones at oven positions 1 and 2. The
    // alarm gives the oven position, so 1 is expected and not 0.
    zones.AddRange(0, 1);
    value.parameters->SetZoneCalculation(zones);
    value.AddRule(CVantrelValueAnalysisParameters::alarmValueAbove, 30);
    ASSERT_EQ(value.analysis.Calculate(), 1);
    ASSERT_EQ(run->GetAlarmCount(), 1);
    EXPECT_EQ(run->GetAlarm(0)->GetFirstZone(), 1);
}

// A rule with a time has no number to compare the value with, so the number last read, 150 from
// the warning before it, stays in force. This makes the order of the two rules matter.
TEST(VantrelValueResults, TimeValuedRuleKeepsTheLimitOfTheRuleBeforeIt)
{
    TestRun run;
    CVantrelValueAnalysisParameters parameters;
    parameters.DeleteAlarmParameters();
    parameters.AddCureSchedule(RoundSchedule());
    parameters.SetSelectedCureSchedule(0);
    auto* warning = new CAlarmParametersDouble(CVantrelValueAnalysisParameters::alarmValueAboveWarning);
    warning->SetActive(1);
    warning->SetValue(150);
    parameters.AddAlarmParameters(warning);
    auto* timed = new CAlarmParametersTime(CVantrelValueAnalysisParameters::alarmValueAbove, CMilliseconds(60000), 1);
    parameters.AddAlarmParameters(timed);
    // 120 would be out of limits if the timed rule fell back to a limit of 0. The next line shows
    // that a value just over 150 is reported.
    EXPECT_EQ(IsVantrelValueOutOfLimits(run.get(), &parameters, 100, 120, 0, 0), 0);
    EXPECT_EQ(IsVantrelValueOutOfLimits(run.get(), &parameters, 100, 151, 0, 0), 1);
}

TEST(VantrelValueResults, LiveStretchWithoutCureKeepsTheStoredValue)
{
    TestRun run;
    run.Add(Trace(1, {100, 100, 50, 50}));
    run->m_bRealTime = 1;
    Value value(run.get());
    const CZoom first(CMilliseconds(0), CMilliseconds(1000), -1000, 1000);
    value.analysis.SetSharedWindow(&first);
    ASSERT_EQ(value.analysis.Calculate(), 1);
    const CZoom second(CMilliseconds(2000), CMilliseconds(3000), -1000, 1000);
    value.analysis.SetSharedWindow(&second);
    ASSERT_EQ(value.analysis.Calculate(), 1);
    // The two samples at 50 C add 0. The stored 20 must be kept as it is and not replaced by the
    // sum of the stretch, and the trace goes on at 20 too.
    ExpectEntry(value.Entry(0), {20, 0, 2000, 2000, 100});
    const CProbeResult* trace = value.Results()->GetValueTrace(0, 0);
    ASSERT_NE(trace, nullptr);
    EXPECT_DOUBLE_EQ(trace->GetValue(3), 20.0);
}


// The entries and traces against a plain sum over the samples, one sample
// after the other, on runs long enough for several blocks of samples: lost
// readings, no-value markers with and without the flag, a second interval,
// a zoom, sums that reach the cap (and leave it for a rate that is not a
// number), a live run in two stretches. Every value must match to the bit.
namespace {

// Two values that are not a number count as equal, which a plain == would deny, and 0.0 differs
// from -0.0, which == would accept. All other values must be exactly equal.
bool SameBits(double a, double b)
{
    return (std::isnan(a) && std::isnan(b)) || (a == b && std::signbit(a) == std::signbit(b));
}

// The cap applies from just above 9999, while 9999 itself stays. A value that is not a number
// fails the comparison and is returned as it is, which is how a capped sum can leave the cap.
double CapOf(double value)
{
    return value > 9999.0 ? CVantrelValueResult::kValueCap : value;
}

// What an entry holds after a calculation, summed sample by sample.
struct PlainEntry
{
    bool valid = false;
    double value = kUnsetValue;
    long long aboveHigh = 0;
    long long aboveMid = 0;
    long long aboveLow = 0;
    double peak = kUnsetValue;
    double lastValid = kUnsetValue;
    std::vector<double> trace;
};

// Adds up the samples first to last, both included, with the same additions in the same order as
// the results must show. With live set it goes on from the entry: value, last temperature, times
// and peak. Otherwise the sum is rounded at the end. The probe is used for the sample intervals
// only, the temperatures come from the readings.
void PlainSum(const CCureSchedule& schedule, const CProbeResult& probe, const std::vector<double>& readings, int first,
              int last, bool markers, bool live, PlainEntry& entry)
{
    const double T1 = schedule.GetTemperature1().GetCelsius();
    const double T2 = schedule.GetTemperature2().GetCelsius();
    const double T3 = schedule.GetTemperature3().GetCelsius();
    const double lower = schedule.GetLowerTemperatureLimit().GetCelsius();
    // The stored value lifts the trace of a later stretch. It is kept apart from the sum of the
    // stretch, because adding sample by sample onto the stored value could round differently.
    const double before = IsUnsetValue(entry.value) ? 0.0 : entry.value;
    double held = live && entry.valid ? entry.lastValid : kUnsetValue;
    double peak = IsUnsetValue(entry.peak) ? -kLargest : entry.peak;
    bool newPeak = false;
    double sum = 0.0;
    if (static_cast<int>(entry.trace.size()) < last + 1)
        entry.trace.resize(static_cast<size_t>(last + 1), 0.0);
    for (int i = first; i <= last; ++i) {
        const double x = i < static_cast<int>(readings.size()) ? readings[static_cast<size_t>(i)] : 0.0;
        bool has = true;
        double t = 0.0;
        // Real temperatures lie below kMeasurementNoReading, and the markers lie at or above it.
        // Only a real reading renews the temperature that later markers take.
        if (x < kMeasurementNoReading) {
            t = x;
            held = x;
        } else if (markers && x == kMeasurementNoValueAtTime && held < kMeasurementNoReading) {
            t = held;
        } else {
            has = false;
        }
        if (has) {
            CMilliseconds interval;
            probe.GetSampleInterval(i, interval);
            // At or above counts, so a sample exactly at T1 is added to all three times. This
            // happens before the check of the lower limit, which concerns the cure alone.
            if (t >= T1)
                entry.aboveHigh += interval.GetMilliseconds();
            if (t >= T2)
                entry.aboveMid += interval.GetMilliseconds();
            if (t >= T3)
                entry.aboveLow += interval.GetMilliseconds();
            if (t > peak) {
                peak = t;
                newPeak = true;
            }
            if (t >= lower)
                sum += CalculateCureContribution(&schedule, t, interval);
        }
        // The cap is applied after every sample, not once at the end, and samples without a
        // reading write the trace too. It then repeats the value before them.
        sum = CapOf(sum);
        entry.trace[static_cast<size_t>(i)] = CapOf(before + sum);
    }
    // A stretch with cure is added to a stored value if there is one. A stretch without cure keeps
    // the stored value, which may still be unset. A sum that is not a number passes both
    // conditions and replaces it.
    if (live) {
        entry.lastValid = held;
        if (sum > 0.0 && !IsUnsetValue(entry.value))
            sum += entry.value;
        else if (sum <= 0.0)
            sum = entry.value;
        sum = CapOf(sum);
    } else {
        // Halves go up: 52.5 + 0.5 = 53.0 gives 53. The trace was written before this and keeps
        // its fractions.
        sum = std::floor(sum + 0.5);
    }
    entry.valid = true;
    entry.value = sum;
    // Without a higher temperature in this stretch the stored peak stays, or stays unset.
    if (newPeak)
        entry.peak = peak;
}

// The entry and its trace over the samples first..last hold the plain sum's
// values to the bit.
void ExpectPlainSum(Value& value, const PlainEntry& expected, int first, int last)
{
    const CVantrelValueResult* entry = value.Entry(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(SameBits(entry->GetCureValue(), expected.value)) << entry->GetCureValue() << " " << expected.value;
    EXPECT_EQ(entry->GetTimeAboveHigh().GetMilliseconds(), expected.aboveHigh);
    EXPECT_EQ(entry->GetTimeAboveMid().GetMilliseconds(), expected.aboveMid);
    EXPECT_EQ(entry->GetTimeAboveLow().GetMilliseconds(), expected.aboveLow);
    EXPECT_TRUE(SameBits(entry->GetPeak(), expected.peak)) << entry->GetPeak() << " " << expected.peak;
    const CProbeResult* trace = value.Results()->GetValueTrace(0, 0);
    ASSERT_NE(trace, nullptr);
    ASSERT_EQ(trace->GetSampleCount(), last + 1);
    for (int i = first; i <= last; ++i)
        if (!SameBits(trace->GetValue(static_cast<unsigned>(i)), expected.trace[static_cast<size_t>(i)])) {
            // Only the first difference is reported. One wrong sum carries on into every later
            // sample and would give over a thousand messages.
            ADD_FAILURE() << "trace differs from sample " << i << ": " << trace->GetValue(static_cast<unsigned>(i))
                          << " " << expected.trace[static_cast<size_t>(i)];
            return;
        }
}

// Readings from a seeded sequence between low and high, with lost readings
// and markers scattered over them.
std::vector<double> SeededReadings(int count, double low, double high, unsigned seed)
{
    std::vector<double> readings;
    unsigned state = seed;
    double t = (low + high) / 2.0;
    for (int i = 0; i < count; ++i) {
        state = state * 1664525u + 1013904223u;
        // The top byte picks the kind of sample, with 32-bit numbers a value from 0 to 255: below
        // 6 a lost reading, 6 to 15 a marker, 16 to 39 a repeat of the reading before if that was
        // a real one. All others are the temperature in hundredths.
        const unsigned pick = state >> 24;
        t += (static_cast<double>(state >> 8 & 0xffff) / 65535.0 - 0.5) * (high - low) / 20.0;
        t = std::min(high, std::max(low, t));
        if (pick < 6)
            readings.push_back(kMeasurementNoReading);
        else if (pick < 16)
            readings.push_back(kMeasurementNoValueAtTime);
        else if (pick < 40 && i > 0 && readings.back() < kMeasurementNoReading)
            readings.push_back(readings.back());
        else
            readings.push_back(std::round(t * 100.0) / 100.0);
    }
    return readings;
}

// Rates that are not a number from 100 C up (both upper points at 100 C for
// 10 s), a finite rate below.
CCureSchedule FlatTopSchedule()
{
    CCureSchedule schedule = RoundSchedule();
    schedule.SetTime1(CMilliseconds(10000));
    schedule.SetTemperature1(CDegreesC(100.0, kUnitCelsius));
    return schedule;
}

struct SumCase
{
    const char* name;
    std::vector<double> readings;
    CCureSchedule schedule;
    unsigned flags;
    // From this sample on a sample every second interval (0: one interval).
    int secondFrom;
    // In milliseconds, and not read when secondFrom is 0.
    long long secondInterval;
    // The zoom's samples (last -1: to the end of the run).
    int zoomFirst;
    int zoomLast;
};

} // namespace

TEST(VantrelValueResults, EntriesAndTracesMatchASampleBySampleSum)
{
    // At 95 C a sample adds 10 / sqrt(2) = 7.07 percent, so the cap is reached near sample 1414,
    // before the changed readings begin at 1500. The first multiple of 7 after that is 1505, where
    // 105 C gives a rate that is not a number and the sum leaves the cap for good.
    std::vector<double> hotThenNan(1600, 95.0);
    for (int i = 1500; i < 1600; ++i)
        hotThenNan[static_cast<size_t>(i)] = i % 7 == 0 ? 105.0 : 96.0;
    // The first two cases share seed 1 and differ only in the flag, so the same markers are held
    // once and left out once. The case below the lower limit still has a peak although its value
    // is 0.
    const std::vector<SumCase> cases = {
        {"mild run, markers held", SeededReadings(1500, 60.0, 112.0, 1), RoundSchedule(), 1, 0, 0, 0, -1},
        {"mild run, markers lost", SeededReadings(1500, 60.0, 112.0, 1), RoundSchedule(), 0, 0, 0, 0, -1},
        {"hot run past the cap", SeededReadings(2100, 120.0, 230.0, 2), RoundSchedule(), 1, 0, 0, 0, -1},
        {"cap reached in the second interval", SeededReadings(1800, 85.0, 140.0, 3), RoundSchedule(), 1, 700, 3000, 0,
         -1},
        {"zoom over blocks", SeededReadings(1800, 85.0, 160.0, 4), RoundSchedule(), 1, 0, 0, 300, 1300},
        {"rate not a number after the cap", hotThenNan, FlatTopSchedule(), 0, 0, 0, 0, -1},
        {"below the lower limit", SeededReadings(1100, 20.0, 79.0, 5), RoundSchedule(), 1, 0, 0, 0, -1},
    };
    for (const SumCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestRun run;
        CProbeResult* probe = Trace(1, c.readings);
        // The first interval is one second, so sample 700 starts at 700 * 1000 ms. The segment is
        // added before the calculation and PlainSum reads its intervals from the same probe.
        if (c.secondFrom > 0) {
            ASSERT_GE(probe->AddSampleInterval(CSampleInterval(CMilliseconds(c.secondInterval), c.secondFrom,
                                                               CMilliseconds(c.secondFrom * 1000LL))),
                      0);
        }
        run.Add(probe);
        Value value(run.get(), c.flags);
        // Removing the round schedule first puts the case's schedule at index 0, the one
        // ExpectPlainSum looks at.
        value.parameters->RemoveCureSchedule(0);
        value.parameters->AddCureSchedule(c.schedule);
        const int last = c.zoomLast < 0 ? static_cast<int>(c.readings.size()) - 1 : c.zoomLast;
        CMilliseconds start;
        CMilliseconds end;
        // The window is given in times, and with a second interval the sample number times 1000 no
        // longer fits: sample 1799 lies at 700 s + 1099 * 3 s = 3997 s.
        ASSERT_TRUE(probe->CalculateSampleTime(c.zoomFirst, start));
        ASSERT_TRUE(probe->CalculateSampleTime(last, end));
        const CZoom zoom(start, end, -1000, 1000);
        value.analysis.SetWindow(&zoom);
        ASSERT_EQ(value.analysis.Calculate(), 1);

        PlainEntry expected;
        PlainSum(c.schedule, *probe, c.readings, c.zoomFirst, last, c.flags != 0, false, expected);
        ExpectPlainSum(value, expected, c.zoomFirst, last);
    }
}

TEST(VantrelValueResults, LiveStretchesMatchASampleBySampleSum)
{
    struct LiveCase
    {
        const char* name;
        std::vector<double> readings;
        // The first sample of the second stretch. The first window ends one sample earlier, at 649
        // s for a split of 650, so no sample is counted twice or missed.
        int split;
    };
    const std::vector<LiveCase> cases = {
        {"mild", SeededReadings(1400, 70.0, 115.0, 6), 650},
        {"reaching the cap in the first stretch", SeededReadings(1400, 140.0, 220.0, 7), 900},
        {"reaching the cap in the second stretch", SeededReadings(1400, 95.0, 130.0, 8), 1100},
    };
    for (const LiveCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestRun run;
        CProbeResult* probe = Trace(1, c.readings);
        run.Add(probe);
        run->m_bRealTime = 1;
        Value value(run.get(), 1);
        const CCureSchedule schedule = RoundSchedule();
        const int last = static_cast<int>(c.readings.size()) - 1;
        // Goes through both PlainSum calls below without a reset, just as the analysis keeps its
        // entry between the two calculations.
        PlainEntry expected;
        const CZoom first(CMilliseconds(0), CMilliseconds((c.split - 1) * 1000LL), -1000, 1000);
        value.analysis.SetSharedWindow(&first);
        ASSERT_EQ(value.analysis.Calculate(), 1);
        PlainSum(schedule, *probe, c.readings, 0, c.split - 1, true, true, expected);
        const CZoom second(CMilliseconds(c.split * 1000LL), CMilliseconds(last * 1000LL), -1000, 1000);
        value.analysis.SetSharedWindow(&second);
        ASSERT_EQ(value.analysis.Calculate(), 1);
        PlainSum(schedule, *probe, c.readings, c.split, last, true, true, expected);

        // The whole trace from sample 0 is compared after the second stretch, so a change to the
        // part written by the first calculation would be found as well.
        ExpectPlainSum(value, expected, 0, last);
        EXPECT_TRUE(SameBits(value.Entry(0)->GetLastValidTemperature(), expected.lastValid));
    }
}

} // namespace vantrel_value_results_test

// The run check on small live runs: alarms when live recording ends, the
// logger's internal temperature in status packets, probes crossing a
// rising-temperature level, live maximum and time-at results breaking their
// rules, and how the checks are built and kept when rules change.
#include "kalvix/model/run/records/alarm.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/checks/internal_logger_temperature_check.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/analysis/results/maximum_minimum_analysis_results.h"
#include "kalvix/model/parameters/ramp_up_analysis_parameters.h"
#include "kalvix/analysis/checks/real_time_checks.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/analysis/checks/run_check.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/analysis/results/time_at_measurement_analysis_results.h"
#include "kalvix/comms/telemetry/telemetry_status.h"
#include "kalvix/logger/measurements.h"
#include "kalvix/analysis/tests/results_run_fixture.h"
#include "kalvix/foundation/maths/unset.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace run_check_test {

using results_run::TestRun;
using results_run::Trace;

namespace {


// A live run named after its logger, with the probes given.
struct LiveRun : TestRun
{
    // Trace numbers start at 1, while the probe indexes used by the checks and alarms start at 0.
    // The first probe is therefore number 1 at index 0.
    explicit LiveRun(const std::vector<std::vector<double>>& probes = {{20.0, 30.0}, {21.0, 31.0}})
    {
        run->SetLoggerName("LOGGER-1");
        run->m_bRealTime = 1;
        for (size_t i = 0; i < probes.size(); ++i)
            Add(Trace(static_cast<int>(i) + 1, probes[i]));
    }

    // A rule of the id with the limit; active and watched live unless told.
    static CAlarmParameters* Rule(CAnalysisParameters* parameters, int id, double limit, int active = 1,
                                  int live = 1)
    {
        // Active and watched live are two separate switches, and a rule has to have both set to
        // count as a check that can raise something. Tests turn them off one at a time.
        auto* rule = new CAlarmParametersDouble(id, limit, active);
        rule->SetRealTime(live);
        parameters->AddAlarmParameters(rule);
        return rule;
    }
    static CAlarmParameters* TimeRule(CAnalysisParameters* parameters, int id, long long limit, int level = -1)
    {
        // The limit is given in milliseconds. A level of -1 covers every level; any other value is
        // the zero-based index of one level.
        auto* rule = new CAlarmParametersTime(id, CMilliseconds(limit), 1);
        rule->SetRealTime(1);
        rule->SetLevelIndex(level);
        parameters->AddAlarmParameters(rule);
        return rule;
    }

    // The recipe's record of the rising-temperature rules.
    CRisingTempAnalysisParameters* Rising()
    {
        // Each call creates a new record and adds it to the recipe, so a test should call this
        // once and keep the pointer if it needs several rules.
        auto* parameters = new CRisingTempAnalysisParameters;
        parameters->DeleteAlarmParameters();
        recipe->AddAnalysisParameters(parameters);
        return parameters;
    }

    // Adds samples to a probe that the run already has, the way live data arrive. The checks are
    // not rebuilt, so they continue from what they have seen so far.
    void Append(int probe, const std::vector<double>& values)
    {
        for (double v : values)
            run->GetProbeResult(probe)->AppendValue(v);
    }
};

// Reads only the alarm list. Alerts are kept in a list of their own, which the next helper reads.
std::vector<int> TextCodes(const CVekfile* run)
{
    std::vector<int> codes;
    for (int i = 0; i < run->GetAlarmCount(); ++i)
        codes.push_back(run->GetAlarm(i)->GetTextCode());
    return codes;
}

std::vector<int> AlertCodes(const CVekfile* run)
{
    std::vector<int> codes;
    for (const CAlarm* alert : run->m_aAlerts)
        codes.push_back(alert->GetTextCode());
    return codes;
}

} // namespace

// ---------------------------------------------------------------------------
// When live recording ends

TEST(RunCheckFinishedRun, RaisesBatteryTemperatureAndInvalidValueAlarmsByTheirSwitches)
{
    // A case gives the three switches, the logger's warning state and whether the traces contain a
    // gap. Alarms stored in the run and pending alarms are counted separately because they can
    // differ.
    struct Case
    {
        const char* name;
        int battery, internal, invalid;
        int warning;
        bool gap;
        std::vector<int> alarms;
        int pending;
    };
    // Warning 1 gives code 1 under the battery switch, warning 2 gives code 2 under the
    // temperature switch. An invalid value gives code 3, which is stored in the run but not made
    // pending. Battery and gap together therefore give the codes 1 and 3 with just one pending
    // alarm.
    const Case cases[] = {
        {"battery off", 0, 1, 1, 1, false, {}, 0},
        {"battery on", 1, 0, 0, 1, false, {1}, 1},
        {"hot logger", 0, 1, 0, 2, false, {2}, 1},
        {"hot logger, switch off", 1, 0, 0, 2, false, {}, 0},
        {"invalid value", 0, 0, 1, 0, true, {3}, 0},
        {"invalid value, switch off", 1, 1, 0, 0, true, {}, 0},
        {"battery and a gap", 1, 0, 1, 1, true, {1, 3}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The gap is put in both probes, yet a single code 3 is expected: the alarm is raised once
        // for the run, not once per probe.
        LiveRun live({{20.0, c.gap ? kUnsetNoReading : 25.0, 30.0}, {21.0, c.gap ? kUnsetNoReading : 26.0, 31.0}});
        live->SetLoggerWarning(c.warning);
        CRunCheck check;
        check.SetCheckBatteryCharge(c.battery);
        check.SetCheckInternalTemp(c.internal);
        check.SetCheckInvalidResults(c.invalid);
        // The result follows the pending alarms, not the alarms stored in the run. An invalid
        // value alone stores an alarm and still returns 0.
        const int expectedResult = c.pending > 0 ? 1 : 0;
        EXPECT_EQ(check.CheckFinishedRun(live.get()), expectedResult);
        EXPECT_EQ(TextCodes(live.get()), c.alarms);
        ASSERT_EQ(check.GetPendingAlarmCount(), c.pending);
        if (c.pending > 0) {
            const CAlarm* pending = check.GetPendingAlarm(0);
            EXPECT_EQ(pending->GetSource(), 1);
            EXPECT_EQ(pending->GetNotificationLevel(), 2);
            EXPECT_EQ(pending->GetTextId(), c.warning == 1 ? 33033 : 33034);
        }
        // Any switch set means the checks can raise alarms.
        EXPECT_EQ(live->GetHasRealTimeChecks(), c.battery || c.internal || c.invalid ? 1 : 0);
    }
}

TEST(RunCheckFinishedRun, ExaminesTheLiveOverlaysOfTheGroupWithTheirRunIndex)
{
    LiveRun live;
    // The main run and its overlay are both marked as members of the live group, and the check is
    // then called on the main run only.
    live->SetLiveGroupMember(1);
    auto* overlay = new CVekfile(0);
    overlay->SetLoggerName("LOGGER-2");
    overlay->SetLiveGroupMember(1);
    overlay->SetLoggerWarning(1);
    overlay->AddProbeResult(Trace(1, {20.0}));
    // The overlay gets index 0, and that index is what its alarm must carry as run index, both in
    // the overlay's own list and in the pending copy.
    ASSERT_EQ(live->AddOverlay(overlay), 0);
    CRunCheck check;
    check.SetCheckBatteryCharge(1);
    EXPECT_EQ(check.CheckFinishedRun(live.get()), 1);
    // The main run has no warning and stays without an alarm. The alarm is stored in the run whose
    // logger gave the warning.
    EXPECT_EQ(live->GetAlarmCount(), 0);
    ASSERT_EQ(overlay->GetAlarmCount(), 1);
    EXPECT_EQ(overlay->GetAlarm(0)->m_nRunIndex, 0);
    ASSERT_EQ(check.GetPendingAlarmCount(), 1);
    EXPECT_EQ(check.GetPendingAlarm(0)->m_nRunIndex, 0);
    // A null run is accepted and gives 0.
    EXPECT_EQ(CRunCheck().CheckFinishedRun(nullptr), 0);
}

// ---------------------------------------------------------------------------
// Status packets: the logger's internal temperature

TEST(RunCheckTelemetryStatus, AlarmsOnceWhenThePacketReachesTheConfiguredTemperature)
{
    LiveRun live;
    // Passed to the check by pointer, so it must outlive the check. The higher temperature comes
    // first to show that the result does not depend on ascending order.
    std::vector<CInternalLoggerTemperatureCheck> levels(2);
    levels[0].SetLimit(60.0);
    levels[0].m_level = 1;
    levels[1].SetLimit(45.0);
    levels[1].m_level = 0;
    CRunCheck check;
    check.SetInternalTemperatureChecks(&levels);

    // Just below the lower limit, so nothing is raised. Together with the next packet this shows
    // that reaching 45.0 exactly is enough.
    const CTelemetryStatus cool(CDegreesC(44.9, kUnitCelsius));
    EXPECT_EQ(check.CheckTelemetryStatus(live.get(), &cool), 0);
    EXPECT_EQ(live->GetAlarmCount(), 0);

    const CTelemetryStatus warm(CDegreesC(45.0, kUnitCelsius));   // exactly the level
    EXPECT_EQ(check.CheckTelemetryStatus(live.get(), &warm), 1);
    ASSERT_EQ(live->GetAlarmCount(), 1);
    const CAlarm* alarm = live->GetAlarm(0);
    EXPECT_EQ(alarm->GetTextCode(), 4);
    EXPECT_EQ(alarm->GetTextId(), 33040);
    // The notification level comes from the temperature entry that was reached, here the one for
    // 45 degrees, and not from its place in the list.
    EXPECT_EQ(alarm->GetNotificationLevel(), 0);
    EXPECT_DOUBLE_EQ(alarm->GetLimit(), 45.0);
    EXPECT_EQ(alarm->GetValueFormat(), 0);
    EXPECT_EQ(check.GetPendingAlarmCount(), 1);

    // The same run does not raise it again; a hotter packet reaches the next level.
    EXPECT_EQ(check.CheckTelemetryStatus(live.get(), &warm), 0);
    // 61 degrees is above both limits, but the 45 degree entry has already alarmed for this run.
    // Only the 60 degree entry is left, so this packet adds one alarm and the repeated one adds
    // none.
    const CTelemetryStatus hot(CDegreesC(61.0, kUnitCelsius));
    EXPECT_EQ(check.CheckTelemetryStatus(live.get(), &hot), 1);
    EXPECT_EQ(check.CheckTelemetryStatus(live.get(), &hot), 0);
    ASSERT_EQ(live->GetAlarmCount(), 2);
    EXPECT_EQ(live->GetAlarm(1)->GetNotificationLevel(), 1);

    // Another logger's run has its own state.
    LiveRun other;
    // The check remembers what it raised by run name. Under a new name the same packet of 45
    // degrees alarms again.
    other->SetLoggerName("LOGGER-2");
    EXPECT_EQ(check.CheckTelemetryStatus(other.get(), &warm), 1);

    EXPECT_EQ(check.CheckTelemetryStatus(nullptr, &warm), 0);
    EXPECT_EQ(check.CheckTelemetryStatus(live.get(), nullptr), 0);
}

// ---------------------------------------------------------------------------
// Rising-temperature crossings

TEST(RunCheckCrossings, RaiseOneAlertPerCrossingOfTheLevel)
{
    struct Case
    {
        const char* name;
        int alarmId;   // 1 rise, 2 fall
        std::vector<double> values;
        int alerts;
    };
    // A crossing needs an earlier valid sample on the other side of the level, so a first sample
    // already beyond it does not count. {90, 101, 99, 102} crosses 100 upwards twice, at 101 and
    // at 102. Reaching the level exactly completes a crossing in either direction, and invalid
    // samples are skipped, so 99, gap, 100 is one rise.
    const Case cases[] = {
        {"rise through the level", 1, {90.0, 95.0, 100.0, 105.0}, 1},
        {"first sample already above: no rise", 1, {110.0, 120.0}, 0},
        {"above, below, above again", 1, {110.0, 90.0, 100.0}, 1},
        {"two rises", 1, {90.0, 101.0, 99.0, 102.0}, 2},
        {"a gap between two valid samples changes nothing", 1, {90.0, kUnsetNoReading, 99.0, kUnsetNoReading, 100.0}, 1},
        {"fall reaching the level exactly", 2, {120.0, 110.0, 100.0}, 1},
        {"first sample already below: no fall", 2, {90.0, 80.0}, 0},
        {"below, above, below again", 2, {90.0, 101.0, 99.0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LiveRun live({c.values});
        LiveRun::Rule(live.Rising(), c.alarmId, 100.0);
        CRunCheck check;
        check.BuildChecks(live.get(), -1);
        ASSERT_EQ(check.GetTelemetryCheckCount(), 1);
        // One call works through all samples that are waiting and can raise several alerts. Two
        // rises still return 1 but leave two pending entries.
        EXPECT_EQ(check.CheckTelemetryData(live.get(), CMilliseconds(0), nullptr), c.alerts > 0 ? 1 : 0);
        const int expectedCode = c.alarmId == 1 ? 18 : 19;
        // Expects one equal code per crossing: 18 for a rise, 19 for a fall. With zero alerts the
        // vector is empty.
        EXPECT_EQ(AlertCodes(live.get()), std::vector<int>(static_cast<size_t>(c.alerts), expectedCode));
        // Crossings are reported as alerts, so the alarm list stays empty.
        EXPECT_EQ(live->GetAlarmCount(), 0);
        EXPECT_EQ(check.GetPendingAlarmCount(), c.alerts);
        if (c.alerts > 0) {
            const CAlarm* alert = live->m_aAlerts.front();
            EXPECT_EQ(alert->GetAnalysisType(), 29);
            EXPECT_EQ(alert->GetNotificationLevel(), 2);
            EXPECT_DOUBLE_EQ(alert->GetLimit(), 100.0);
            EXPECT_EQ(alert->m_nProbe, 0);
            EXPECT_EQ(alert->GetTextId(), c.alarmId == 1 ? 34124 : 34125);
        }
    }
}

TEST(RunCheckCrossings, ContinueFromTheNextSampleAsDataArrive)
{
    LiveRun live({{90.0, 95.0}, {80.0, 85.0}});
    CRisingTempAnalysisParameters* rising = live.Rising();
    CAlarmParameters* rule = LiveRun::Rule(rising, 1, 100.0);
    // The list is emptied first, so that adding index 0 leaves the first probe as the only one
    // watched.
    rule->GetProbes()->RemoveAll();
    rule->GetProbes()->AddProbe(0);   // only the first probe
    CRunCheck check;
    check.BuildChecks(live.get(), -1);
    EXPECT_EQ(check.CheckTelemetryData(live.get(), CMilliseconds(0), nullptr), 0);

    // The rise runs from 95, read in the previous call, to 101. It is found only because the check
    // keeps the last state of the probe between calls.
    live.Append(0, {101.0});
    // The second probe goes from 85 to 120 and crosses the level too, but it is not in the rule's
    // list and adds no alert.
    live.Append(1, {120.0});
    EXPECT_EQ(check.CheckTelemetryData(live.get(), CMilliseconds(0), nullptr), 1);
    EXPECT_EQ(live->m_aAlerts.size(), 1u);
    // Nothing new arrived: the crossing is not reported twice.
    EXPECT_EQ(check.CheckTelemetryData(live.get(), CMilliseconds(0), nullptr), 0);
    // The drop to 99 rearms the probe, so 100.5 counts as a new rise. Without a value below the
    // level in between, there would be no second alert.
    live.Append(0, {99.0, 100.5});
    EXPECT_EQ(check.CheckTelemetryData(live.get(), CMilliseconds(0), nullptr), 1);
    EXPECT_EQ(live->m_aAlerts.size(), 2u);
}

TEST(RunCheckCrossings, RulesNotWatchedLiveOrWithoutRecipeRecordCheckNothing)
{
    LiveRun live({{90.0, 110.0}});
    CRunCheck check;
    // Called before any check was built and without a record in the recipe; this must simply do
    // nothing.
    EXPECT_EQ(check.CheckTelemetryData(live.get(), CMilliseconds(0), nullptr), 0);
    // The samples 90 and 110 cross the level of 100, so the live switch is the only thing that
    // keeps the alert back.
    LiveRun::Rule(live.Rising(), 1, 100.0, 1, 0);   // not watched live
    check.BuildChecks(live.get(), -1);
    EXPECT_EQ(check.CheckTelemetryData(live.get(), CMilliseconds(0), nullptr), 0);
    EXPECT_TRUE(live->m_aAlerts.empty());
}

// ---------------------------------------------------------------------------
// Live maximum and time-at results

namespace {

// A live run with the maximum/minimum and time-at analyses attached through
// a results set, and their recipe records.
struct LiveAnalyses : LiveRun
{
    // Both records are handed to the recipe in the constructor and stay reachable here, so that
    // tests can add rules, levels or changed copies.
    CMaximumMinimumAnalysisParameters* maximum = new CMaximumMinimumAnalysisParameters;
    CTimeAtMeasurementAnalysisParameters* timeAt = new CTimeAtMeasurementAnalysisParameters;

    LiveAnalyses()
    {
        // Starts both records without rules, so that the check counts in the tests come only from
        // the rules they add.
        maximum->DeleteAlarmParameters();
        timeAt->DeleteAlarmParameters();
        recipe->AddAnalysisParameters(maximum);
        recipe->AddAnalysisParameters(timeAt);
        const CMaximumMinimumAnalysis maximumAnalysis;
        const CTimeAtMeasurementAnalysis timeAtAnalysis;
        AddAttachedSet({&maximumAnalysis, &timeAtAnalysis});
    }

    CMaximumMinimumAnalysisResults* MaximumResults()
    {
        // Type 2 is the maximum/minimum analysis and type 3 the time-at analysis. The lookup is
        // dereferenced directly, so the constructor must have attached the set first.
        return dynamic_cast<CMaximumMinimumAnalysisResults*>(run->FindAnalysis(2, 0, 0)->GetResults());
    }
    CTimeAtMeasurementAnalysisResults* TimeAtResults()
    {
        return dynamic_cast<CTimeAtMeasurementAnalysisResults*>(run->FindAnalysis(3, 0, 0)->GetResults());
    }

    // The live results of each probe: its maximum with the rule's flag.
    void SetMaxima(const std::vector<double>& maxima, unsigned flags = 1)
    {
        CMaximumMinimumAnalysisResults* results = MaximumResults();
        results->Reset(static_cast<int>(maxima.size()), 1);
        for (size_t i = 0; i < maxima.size(); ++i) {
            CMaximumMinimumResult entry;
            // Entries are marked valid even when the maximum passed in is unset. The case without
            // a maximum therefore tests the missing value and not an invalid entry.
            entry.SetValid(1);
            entry.SetMaximum(maxima[i]);
            entry.AddAlarmFlags(flags);
            results->SetResult(static_cast<int>(i), 0, entry);
        }
    }
    // times[probe][level]
    void SetTimes(const std::vector<std::vector<long long>>& times, unsigned flags = 1)
    {
        CTimeAtMeasurementAnalysisResults* results = TimeAtResults();
        // The level count is taken from the first row, so there must be at least one probe and all
        // rows need the same length. Times are in milliseconds.
        results->Reset(static_cast<int>(times.size()), static_cast<int>(times.front().size()), 1);
        for (size_t p = 0; p < times.size(); ++p) {
            for (size_t l = 0; l < times[p].size(); ++l) {
                CTimeAtMeasurementResult entry;
                entry.SetValid(1);
                entry.SetTime(CMilliseconds(times[p][l]));
                entry.AddAlarmFlags(flags);
                results->SetResult(static_cast<int>(p), static_cast<int>(l), 0, entry);
            }
        }
    }
};

} // namespace

TEST(RunCheckAnalysisAlarms, MaximumAboveTheLimitAlarmsOncePerProbe)
{
    LiveAnalyses live;
    LiveRun::Rule(live.maximum, 1, 100.0);
    CRunCheck check;
    check.BuildChecks(live.get(), -1);
    ASSERT_EQ(check.GetAnalysisCheckCount(), 1);

    live.SetMaxima({100.0, 99.0});   // exactly the limit: no alarm
    EXPECT_EQ(check.CheckAnalysisAlarms(live.get()), 0);
    // Both probes now exceed the limit. Each call returns after its first alarm, so the caller has
    // to call again until it gets 0 to collect them all.
    live.SetMaxima({100.5, 120.0});
    EXPECT_EQ(check.CheckAnalysisAlarms(live.get()), 1);   // the first probe only: one alarm per call
    EXPECT_EQ(check.CheckAnalysisAlarms(live.get()), 1);   // then the second
    EXPECT_EQ(check.CheckAnalysisAlarms(live.get()), 0);   // each probe once per run
    ASSERT_EQ(live->GetAlarmCount(), 2);
    const CAlarm* first = live->GetAlarm(0);
    EXPECT_EQ(first->GetTextCode(), 6);
    EXPECT_EQ(first->GetTextId(), 33062);
    EXPECT_EQ(first->GetAnalysisType(), 2);
    EXPECT_EQ(first->m_nProbe, 0);
    // A maximum has no level or schedule, so the item index stays at -1. Time-at alarms carry the
    // level index in this field.
    EXPECT_EQ(first->m_nItemIndex, -1);
    EXPECT_EQ(first->GetNotificationLevel(), 1);
    EXPECT_DOUBLE_EQ(first->GetLimit(), 100.0);
    EXPECT_EQ(first->GetAbove(), 1);
    EXPECT_EQ(live->GetAlarm(1)->m_nProbe, 1);
    // Pending alarms add up over the calls until they are cleared or taken.
    EXPECT_EQ(check.GetPendingAlarmCount(), 2);
}

TEST(RunCheckAnalysisAlarms, NothingWithoutTheRuleFlagALiveRunOrAWatchedRule)
{
    struct Case
    {
        const char* name;
        unsigned flags;
        int live;
        int realTime;
        double maximum;
    };
    // Each case breaks exactly one of the conditions for an alarm and leaves the others met, so a
    // failure points to the condition that is no longer honoured.
    const Case cases[] = {
        {"result without the rule's flag", 0, 1, 1, 150.0},
        {"run no longer live", 1, 0, 1, 150.0},
        {"rule not watched live", 1, 1, 0, 150.0},
        {"maximum not set", 1, 1, 1, kUnsetValue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LiveAnalyses live;
        LiveRun::Rule(live.maximum, 1, 100.0, 1, c.realTime);
        // Set after the constructor, which marks the run live. The results are still filled in
        // afterwards, so only the live flag differs from a run that would alarm.
        live->m_bRealTime = c.live;
        CRunCheck check;
        check.BuildChecks(live.get(), -1);
        live.SetMaxima({c.maximum, c.maximum}, c.flags);
        EXPECT_EQ(check.CheckAnalysisAlarms(live.get()), 0);
        EXPECT_EQ(live->GetAlarmCount(), 0);
    }
}

TEST(RunCheckAnalysisAlarms, TimeAtLevelAlarmsAtTheSelectedLevelOrEveryLevel)
{
    // Level rule per level (alarms-per-level on): the rule's own level.
    {
        LiveAnalyses live;
        live.timeAt->AddLevel(100.0, 1, -1);
        live.timeAt->AddLevel(150.0, 1, -1);
        live.timeAt->SetAlarmsPerLevel(1);
        // The rule is tied to level index 1, the one at 150, with a limit of 5000 ms.
        LiveRun::TimeRule(live.timeAt, 1, 5000, 1);
        CRunCheck check;
        check.BuildChecks(live.get(), -1);
        // Only the second column counts for this rule. The 9000 belongs to level 0 and is ignored,
        // 5000 is not beyond the limit, and the 6000 of the second probe is the single alarm.
        live.SetTimes({{9000, 5000}, {1000, 6000}});   // 5000 is the limit itself
        EXPECT_EQ(check.CheckAnalysisAlarms(live.get()), 1);
        EXPECT_EQ(check.CheckAnalysisAlarms(live.get()), 0);
        ASSERT_EQ(live->GetAlarmCount(), 1);
        const CAlarm* alarm = live->GetAlarm(0);
        EXPECT_EQ(alarm->GetTextCode(), 7);
        EXPECT_EQ(alarm->GetTextId(), 33063);
        EXPECT_EQ(alarm->GetAnalysisType(), 3);
        EXPECT_EQ(alarm->m_nProbe, 1);
        EXPECT_EQ(alarm->m_nItemIndex, 1);
        EXPECT_EQ(alarm->GetValueFormat(), 2);
        EXPECT_DOUBLE_EQ(alarm->GetLimit(), 5000.0);
    }
    // Every level (rule level -1): one alarm per probe and level.
    {
        LiveAnalyses live;
        live.timeAt->AddLevel(100.0, 1, -1);
        live.timeAt->AddLevel(150.0, 1, -1);
        live.timeAt->SetAlarmsPerLevel(1);
        LiveRun::TimeRule(live.timeAt, 1, 5000, -1);
        CRunCheck check;
        check.BuildChecks(live.get(), -1);
        // The first probe exceeds 5000 ms at both levels and the second at neither. The levels are
        // reported in turn, so the alarms carry item indexes 0 and 1 for the same probe.
        live.SetTimes({{9000, 7000}, {1000, 1000}});
        int calls = 0;
        // Calls until nothing is left to raise. The bound of 10 ends the loop if a check went on
        // raising the same alarm, and the count of 2 below would then fail.
        while (check.CheckAnalysisAlarms(live.get()) == 1 && calls < 10)
            ++calls;
        EXPECT_EQ(calls, 2);
        ASSERT_EQ(live->GetAlarmCount(), 2);
        EXPECT_EQ(live->GetAlarm(0)->m_nItemIndex, 0);
        EXPECT_EQ(live->GetAlarm(1)->m_nItemIndex, 1);
        EXPECT_EQ(live->GetAlarm(1)->m_nProbe, 0);
    }
}

// ---------------------------------------------------------------------------
// Building and keeping the checks

TEST(RunCheckBuild, OneCheckPerRuleOfTheWatchedIdsAndHasChecksOnWatchedRules)
{
    // Separates two questions: which rules get a check, and whether some rule could raise
    // anything. Building looks at the rule id, HasChecks at the switches as well.
    LiveAnalyses live;
    CRunCheck check;
    EXPECT_EQ(check.HasChecks(nullptr), 0);
    EXPECT_EQ(check.HasChecks(live.get()), 0);

    LiveRun::Rule(live.maximum, 1, 100.0, 1, 0);    // id 1, not live
    LiveRun::Rule(live.maximum, 2, 10.0);           // id 2: not watched
    LiveRun::TimeRule(live.timeAt, 1, 5000);
    CRisingTempAnalysisParameters* rising = live.Rising();
    // An inactive rule still gets its check, just like the maximum rule that is not watched live.
    // The fall rule is added before the rise rule, so type 19 comes before type 18.
    LiveRun::Rule(rising, 2, 80.0, 0, 1);   // fall, inactive
    LiveRun::Rule(rising, 1, 90.0, 1, 1);   // rise
    check.BuildChecks(live.get(), -1);
    ASSERT_EQ(check.GetAnalysisCheckCount(), 2);
    EXPECT_EQ(check.GetAnalysisCheck(0)->GetType(), 6);
    EXPECT_EQ(check.GetAnalysisCheck(1)->GetType(), 7);
    EXPECT_EQ(check.GetAnalysisCheck(0)->GetLevel(), 1);
    ASSERT_EQ(check.GetTelemetryCheckCount(), 2);
    EXPECT_EQ(check.GetTelemetryCheck(0)->GetType(), 19);
    EXPECT_EQ(check.GetTelemetryCheck(1)->GetType(), 18);
    EXPECT_EQ(check.HasChecks(live.get()), 1);

    // Rebuilding one type leaves the others.
    check.BuildChecks(live.get(), 18);
    EXPECT_EQ(check.GetTelemetryCheckCount(), 2);
    EXPECT_EQ(check.GetTelemetryCheck(1)->GetType(), 18);
    // Without a run there are no rules to build from, so the checks of type 6 are removed and none
    // take their place. The time-at check, type 7, is left.
    check.BuildChecks(nullptr, 6);
    EXPECT_EQ(check.GetAnalysisCheckCount(), 1);

    // Only rules with both switches set count for HasChecks.
    LiveAnalyses quiet;
    // Each of the two rules has just one of its switches on, so neither counts.
    LiveRun::Rule(quiet.maximum, 1, 100.0, 1, 0);
    LiveRun::Rule(quiet.timeAt, 1, 100.0, 0, 1);
    EXPECT_EQ(CRunCheck().HasChecks(quiet.get()), 0);
    CRunCheck withSwitch;
    withSwitch.SetCheckInvalidResults(1);
    // One of the switches for finished runs is enough on its own, even without a run to look at.
    EXPECT_EQ(withSwitch.HasChecks(nullptr), 1);
}

TEST(RunCheckBuild, ChangedRulesClearTheirChecksStateAndTheCountFollowsTheRules)
{
    LiveAnalyses live;
    CAlarmParameters* watched = LiveRun::Rule(live.maximum, 1, 100.0);
    CRunCheck check;
    check.BuildChecks(live.get(), -1);
    live.SetMaxima({120.0, 10.0});
    ASSERT_EQ(check.CheckAnalysisAlarms(live.get()), 1);
    // The check now holds state for one run, made when the alarm was raised. The cases below use
    // this count to see whether the state survived.
    ASSERT_EQ(check.GetAnalysisCheck(0)->GetRunCount(), 1);

    struct Case
    {
        double newLimit;
        bool stateKept;
    };
    // A limit changed from 100 to 100.04 counts as unchanged and keeps the state, while 100.06
    // counts as a new rule and clears it. Both cases compare with the recipe's own limit of 100,
    // not with each other.
    for (const Case& c : {Case{100.04, true}, Case{100.06, false}}) {
        SCOPED_TRACE(c.newLimit);
        // The change is made on a clone, so the recipe's record can still serve as the old rules
        // in the comparison.
        std::unique_ptr<CAnalysisParameters> changed(live.maximum->Clone());
        changed->GetAlarmParameters(0)->SetDoubleValue(c.newLimit);
        check.UpdateAlarmChecks(live.get(), live.maximum, changed.get(), 1, 6);
        EXPECT_EQ(check.GetAnalysisCheck(0)->GetRunCount(), c.stateKept ? 1 : 0);
    }
    // After the state was cleared the probe alarms again.
    EXPECT_EQ(check.CheckAnalysisAlarms(live.get()), 1);

    // A second rule adds a check; removing rules removes checks.
    std::unique_ptr<CAnalysisParameters> two(live.maximum->Clone());
    // A clone is added because the original rule already belongs to the recipe's record. Sharing
    // it would leave two records holding one object.
    two->AddAlarmParameters(watched->Clone());
    check.UpdateAlarmChecks(live.get(), live.maximum, two.get(), 1, 6);
    EXPECT_EQ(check.GetAnalysisCheckCount(), 2);
    std::unique_ptr<CAnalysisParameters> none(live.maximum->Clone());
    none->DeleteAlarmParameters();
    check.UpdateAlarmChecks(live.get(), two.get(), none.get(), 1, 6);
    EXPECT_EQ(check.GetAnalysisCheckCount(), 0);

    // Only for a live run.
    live->m_bRealTime = 0;
    // Going from no rules to two would add two checks for a live run. With the live flag off the
    // call changes nothing.
    check.UpdateAlarmChecks(live.get(), none.get(), two.get(), 1, 6);
    EXPECT_EQ(check.GetAnalysisCheckCount(), 0);
}

TEST(RunCheckBuild, CopiesOwnTheirPendingAlarmsAndRenamedRunsKeepTheirState)
{
    LiveAnalyses live;
    LiveRun::Rule(live.maximum, 1, 100.0);
    CRunCheck check;
    check.SetCheckBatteryCharge(1);
    check.BuildChecks(live.get(), -1);
    live.SetMaxima({120.0, 10.0});
    ASSERT_EQ(check.CheckAnalysisAlarms(live.get()), 1);

    CRunCheck copy(check);
    ASSERT_EQ(copy.GetPendingAlarmCount(), 1);
    // The copy has its own alarm objects, so clearing the original below leaves the copy's pending
    // alarm readable.
    EXPECT_NE(copy.GetPendingAlarm(0), check.GetPendingAlarm(0));
    EXPECT_EQ(copy.GetCheckBatteryCharge(), 1);
    check.ClearPendingAlarms();
    EXPECT_EQ(copy.GetPendingAlarm(0)->GetTextCode(), 6);
    // Taking the alarms empties the list and passes ownership to the caller, which is why they are
    // deleted here.
    std::vector<CAlarm*> taken = copy.TakePendingAlarms();
    EXPECT_EQ(taken.size(), 1u);
    EXPECT_EQ(copy.GetPendingAlarmCount(), 0);
    for (CAlarm* alarm : taken)
        delete alarm;

    // The renamed run's state goes with the old name: the probe alarms again
    // under the new name.
    check.RunRenamed("LOGGER-1", "LOGGER-9");
    EXPECT_EQ(check.GetAnalysisCheck(0)->FindRun("LOGGER-1"), -1);
    // RunRenamed changes only the state in the checks. The run itself has to be given the new name
    // separately, otherwise the next call would look it up under the old one.
    live->SetLoggerName("LOGGER-9");
    EXPECT_EQ(check.CheckAnalysisAlarms(live.get()), 1);
    // The entry for the old name is gone, so the new one takes index 0 instead of being added
    // behind it.
    EXPECT_EQ(check.GetAnalysisCheck(0)->FindRun("LOGGER-9"), 0);
}

TEST(RunCheckCrossings, AnOverlayIsCheckedOnlyWhileItsLiveGroupIsConsistent)
{
    for (const char* overlayName : {"LOGGER-2", ""}) {
        SCOPED_TRACE(overlayName);
        LiveRun live({{90.0, 95.0}});
        live->SetLiveGroupMember(1);
        // The rule is added to the recipe of the main run only. The overlay is examined with the
        // checks built from that run.
        LiveRun::Rule(live.Rising(), 1, 100.0);
        auto* overlay = new CVekfile(0);
        overlay->SetLoggerName(overlayName);
        overlay->SetLiveGroupMember(1);
        overlay->AddProbeResult(Trace(1, {90.0, 110.0}));
        // The overlay must be attached before it is checked. The assertions that follow make sure
        // that both runs share one process file, so that the name is the only thing that differs
        // between the two passes.
        ASSERT_EQ(live->AddOverlay(overlay), 0);
        ASSERT_TRUE(overlay->IsOverlay());
        ASSERT_EQ(overlay->GetProcessFile(), live->GetProcessFile());
        CRunCheck check;
        check.BuildChecks(live.get(), -1);
        // The group counts as consistent only when the overlay has a logger name. Its rise from 90
        // to 110 is the same in both passes, so a missing alert can come only from the name.
        const bool consistent = *overlayName != '\0';
        EXPECT_EQ(check.CheckTelemetryData(overlay, CMilliseconds(0), nullptr), consistent ? 1 : 0);
        ASSERT_EQ(overlay->m_aAlerts.size(), consistent ? 1u : 0u);
        if (consistent) {
            EXPECT_EQ(overlay->m_aAlerts.front()->m_nRunIndex, 0);
            // The overlay's state is kept but is not the check's own run.
            EXPECT_EQ(check.GetTelemetryCheck(0)->FindRun("LOGGER-2"), 0);
            EXPECT_EQ(check.GetTelemetryCheck(0)->GetCurrentRun(), -1);
        }
        EXPECT_TRUE(live->m_aAlerts.empty());
    }
}

TEST(RunCheckBuild, FewerRulesKeepTheFirstChecksAndTheLastWithTheirState)
{
    LiveAnalyses live;
    // Three rules of the same id give three checks of type 6, which can be told apart only by
    // their position and state.
    for (double limit : {100.0, 110.0, 120.0})
        LiveRun::Rule(live.maximum, 1, limit);
    CRunCheck check;
    check.BuildChecks(live.get(), -1);
    ASSERT_EQ(check.GetAnalysisCheckCount(), 3);
    // Mark each check by the run name its state holds.
    const char* names[] = {"A", "B", "C"};
    for (int i = 0; i < 3; ++i)
        check.GetAnalysisCheck(i)->SetTable({1, 2}, 1, names[i], true);
    std::unique_ptr<CAnalysisParameters> fewer(live.maximum->Clone());
    // Two rules are left for three checks. The middle check is the one dropped: A stays at index 0
    // and C moves from index 2 to index 1 with its state, although the rule deleted was the third.
    fewer->DeleteAlarmParametersAt(2);
    check.UpdateAlarmChecks(live.get(), live.maximum, fewer.get(), 1, 6);
    ASSERT_EQ(check.GetAnalysisCheckCount(), 2);
    EXPECT_EQ(check.GetAnalysisCheck(0)->GetRunName(0), "A");
    EXPECT_EQ(check.GetAnalysisCheck(1)->GetRunName(0), "C");
}

}  // namespace run_check_test

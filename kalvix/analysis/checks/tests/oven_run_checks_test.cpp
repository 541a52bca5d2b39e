// The oven, food and kiln run checks on small live runs whose analyses hold
// hand-made live results: cure values and peaks against their rules, F0
// warnings, humidity maxima, and the checks each industry builds.
#include "kalvix/model/run/records/alarm.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/model/curves/cure_schedule.h"
#include "kalvix/model/parameters/f0_analysis_parameters.h"
#include "kalvix/analysis/results/f0_analysis_results.h"
#include "kalvix/analysis/results/humidity_analysis_results.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/analysis/results/maximum_minimum_analysis_results.h"
#include "kalvix/analysis/results/rise_fall_analysis_results.h"
#include "kalvix/model/parameters/rise_fall_analysis_parameters.h"
#include "kalvix/model/parameters/rise_fall_range.h"
#include "kalvix/model/recipes/food_recipe.h"
#include "kalvix/analysis/checks/oven_run_checks.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/model/parameters/vantrel_value_analysis_parameters.h"
#include "kalvix/analysis/results/vantrel_value_analysis_results.h"
#include "kalvix/analysis/tests/results_run_fixture.h"
#include "kalvix/foundation/maths/unset.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace oven_run_checks_test {

using results_run::TestRun;
using results_run::Trace;

namespace {

// Builds a rule that is active and watched live, then hands it to the record. The caller gets the
// pointer back only to adjust the rule further; nothing here deletes it. A level of -1 ties the
// rule to no single schedule or level.
CAlarmParameters* Rule(CAnalysisParameters* parameters, int id, double limit, int level = -1)
{
    auto* rule = new CAlarmParametersDouble(id, limit, 1);
    rule->SetRealTime(1);
    rule->SetLevelIndex(level);
    parameters->AddAlarmParameters(rule);
    return rule;
}

// Passing kUnsetValue gives a schedule that has no upper limit, which the peak test uses to show
// that a missing limit raises nothing.
CCureSchedule Schedule(double upperLimit)
{
    CCureSchedule schedule;
    schedule.SetUpperTemperatureLimit(CDegreesC(upperLimit, kUnitCelsius));
    return schedule;
}

// A live run of two temperature probes and one humidity probe whose results
// set holds the value, F0, maximum/minimum and humidity maximum analyses.
struct IndustryRun : TestRun
{
    // The four records are plain pointers handed to the recipe in the constructor. Tests keep
    // using them afterwards to add rules and schedules, so they must do so while the run and its
    // recipe exist.
    CVantrelValueAnalysisParameters* value = new CVantrelValueAnalysisParameters;
    CF0AnalysisParameters* f0 = new CF0AnalysisParameters;
    CMaximumMinimumAnalysisParameters* maximum = new CMaximumMinimumAnalysisParameters;
    CMaximumMinimumAnalysisParameters* humidity = new CMaximumMinimumAnalysisParameters;

    IndustryRun()
    {
        run->SetLoggerName("OVEN-1");
        // The checks look only at runs marked live, so without this flag the tests that expect an
        // alarm would get none.
        run->m_bRealTime = 1;
        Add(Trace(1, {20.0, 30.0}));
        Add(Trace(2, {21.0, 31.0}));
        // The humidity probe is added last, so its index in the run is 2, while it is the first
        // and only row of the humidity maximum results. The kiln test depends on that difference.
        Add(Trace(3, {50.0, 55.0}, 1000, 3));
        for (CAnalysisParameters* p : {static_cast<CAnalysisParameters*>(value), static_cast<CAnalysisParameters*>(f0),
                                       static_cast<CAnalysisParameters*>(maximum),
                                       static_cast<CAnalysisParameters*>(humidity)}) {
            // Any rules a record starts with are dropped, so the number of checks built depends on
            // nothing but the rules a test adds itself.
            p->DeleteAlarmParameters();
            recipe->AddAnalysisParameters(p);
        }
        // The humidity record and the humidity analysis carry the same instance, 3. This tells
        // them apart from the temperature maximum, which has the same analysis type, 2, but keeps
        // the default instance.
        humidity->SetInstance(3);
        CResultsSet set;
        CVantrelValueAnalysis valueAnalysis;
        CF0Analysis f0Analysis;
        CMaximumMinimumAnalysis maximumAnalysis;
        CMaximumMinimumAnalysis humidityAnalysis;
        humidityAnalysis.SetInstance(3);
        set.AddAnalysis(&valueAnalysis);
        set.AddAnalysis(&f0Analysis);
        set.AddAnalysis(&maximumAnalysis);
        set.AddAnalysis(&humidityAnalysis);
        run->AddResultsSet(set);
        // The run is attached to the set as the run stores it, not to the local set, so this has
        // to come after AddResultsSet.
        run->GetResultsSet(0)->SetVekfile(run.get());
    }

    // Looks the results up in the run by analysis type: 7 for cure values, 10 for F0, 2 for
    // maxima, and 2 with instance 3 for humidity maxima. The analysis must be present, because the
    // lookup is dereferenced directly. A T that does not match the type gives a null pointer.
    template <class T> T* Results(int type, int instance = 0)
    {
        return dynamic_cast<T*>(run->FindAnalysis(type, 0, instance)->GetResults());
    }

    // cure[probe][schedule], with the flags given.
    void SetCure(const std::vector<std::vector<double>>& cure, unsigned alarmFlags, unsigned warningFlags,
                 double peak = kUnsetValue)
    {
        auto* results = Results<CVantrelValueAnalysisResults>(7);
        // The schedule count is taken from the first row, so cure must hold at least one probe and
        // its rows must have equal length. {{150, 160}, {10, 10}} makes a table of two probes by
        // two schedules.
        results->ResizeTables(static_cast<int>(cure.size()), 1, static_cast<int>(cure.front().size()));
        for (size_t p = 0; p < cure.size(); ++p) {
            for (size_t s = 0; s < cure[p].size(); ++s) {
                CVantrelValueResult* entry = results->GetResultAt(static_cast<int>(p), 0, static_cast<int>(s));
                entry->SetValid(1);
                entry->SetCureValue(cure[p][s]);
                // Every entry gets the same peak and the same flags, so within one call only the
                // cure values differ between probes and schedules. Left at its default, the peak
                // counts as not measured.
                entry->SetPeak(peak);
                entry->AddAlarmFlags(alarmFlags);
                entry->AddWarningFlags(warningFlags);
            }
        }
    }
    // Writes one row per maximum, in a table with a single column. The row is the place among the
    // probes of that analysis, which for humidity is not the probe's index in the run.
    void SetMaxima(CMaximumMinimumAnalysisResults* results, const std::vector<double>& maxima)
    {
        results->Reset(static_cast<int>(maxima.size()), 1);
        for (size_t i = 0; i < maxima.size(); ++i) {
            CMaximumMinimumResult entry;
            entry.SetValid(1);
            entry.SetMaximum(maxima[i]);
            // Flag 1 belongs to rules of id 1. A maximum beyond the limit raises nothing unless
            // its result carries the flag of the rule being checked.
            entry.AddAlarmFlags(1);
            results->SetResult(static_cast<int>(i), 0, entry);
        }
    }
};

// Alarms and alerts are kept in separate lists of the same element type, so one helper serves
// both. An empty list gives an empty vector, which is what the cases without an alarm compare
// with.
std::vector<int> Codes(const std::vector<CAlarm*>& list)
{
    std::vector<int> codes;
    for (const CAlarm* alarm : list)
        codes.push_back(alarm->GetTextCode());
    return codes;
}

} // namespace

TEST(OvenRunCheck, CureValuesAboveTheRuleRaiseByTheirRoundedValues)
{
    // Each case pairs one rule id with the flags set on the results. The codes expected in the
    // alarm list and in the alert list are kept apart, so a message landing in the wrong list
    // fails the test.
    struct Case
    {
        const char* name;
        int id;
        unsigned alarmFlags, warningFlags;
        double cure;
        std::vector<int> alarms, alerts;
        // Compared only when the case raises something, so its value has no effect in the cases
        // that expect no message.
        int above;
    };
    // With a limit of 100, a cure of 100.4 rounds to 100 and is not above it, while 100.6 rounds
    // to 101 and is. Id 1 answers to alarm flag 1, id 8 to warning flag 8 and id 2 to warning flag
    // 16. Id 2 with flag 8 therefore stays silent even at 120.
    const Case cases[] = {
        {"100.4 rounds to the limit", 1, 1, 0, 100.4, {}, {}, 1},
        {"100.6 is above it", 1, 1, 0, 100.6, {8}, {}, 1},
        {"without the rule's flag", 1, 0, 0, 150.0, {}, {}, 1},
        {"warning above the limit", 8, 0, 8, 100.6, {}, {33097}, 1},
        {"low-cure warning", 2, 0, 16, 120.0, {}, {33096}, 0},
        {"warning flag missing", 2, 0, 8, 120.0, {}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IndustryRun oven;
        oven.value->AddCureSchedule(Schedule(250.0));
        oven.value->SetSelectedCureSchedule(0);
        Rule(oven.value, c.id, 100.0);
        COvenRunCheck check;
        // A type of -1 builds the checks of every type. The checks come from the rules, so they
        // can be built before any result exists.
        check.BuildChecks(oven.get(), -1);
        ASSERT_EQ(check.GetAnalysisCheckCount(), 1);
        // The second probe has a cure of 0.0 with the same flags and must stay silent in every
        // case. That is why the repeated call at the end of the loop can expect 0.
        oven.SetCure({{c.cure}, {0.0}}, c.alarmFlags, c.warningFlags);
        // The return value and the pending list do not tell alarms from alerts: either one gives a
        // result of 1 and one pending entry.
        const bool any = !c.alarms.empty() || !c.alerts.empty();
        EXPECT_EQ(check.CheckAnalysisAlarms(oven.get()), any ? 1 : 0);
        EXPECT_EQ(Codes(oven->m_aAlarms), c.alarms);
        EXPECT_EQ(Codes(oven->m_aAlerts), c.alerts);
        EXPECT_EQ(check.GetPendingAlarmCount(), any ? 1 : 0);
        if (any) {
            const CAlarm* raised = check.GetPendingAlarm(0);
            EXPECT_EQ(raised->GetAnalysisType(), 7);
            EXPECT_EQ(raised->GetValueFormat(), 5);
            EXPECT_EQ(raised->m_nProbe, 0);
            EXPECT_EQ(raised->m_nItemIndex, 0);
            EXPECT_DOUBLE_EQ(raised->GetLimit(), 100.0);
            EXPECT_EQ(raised->GetAbove(), c.above);
            // The notification level separates the two kinds: 1 for an alarm from the alarm flags,
            // 2 for an alert from the warning flags.
            EXPECT_EQ(raised->GetNotificationLevel(), c.alarms.empty() ? 2 : 1);
        }
        // Once per probe and schedule.
        EXPECT_EQ(check.CheckAnalysisAlarms(oven.get()), 0);
    }
    // A separate run checks the text id, which is a different number from the text code: the cure
    // alarm has code 8 and text id 33072. No schedule is selected explicitly here.
    IndustryRun oven;
    oven.value->AddCureSchedule(Schedule(250.0));
    Rule(oven.value, 1, 100.0);
    COvenRunCheck check;
    check.BuildChecks(oven.get(), -1);
    oven.SetCure({{101.0}, {0.0}}, 1, 0);
    ASSERT_EQ(check.CheckAnalysisAlarms(oven.get()), 1);
    EXPECT_EQ(oven->GetAlarm(0)->GetTextId(), 33072);
}

TEST(OvenRunCheck, PeakAboveTheSchedulesUpperLimitNeedsBothValues)
{
    struct Case
    {
        const char* name;
        double upper, peak;
        bool alarm;
    };
    // The peak has to be strictly above the schedule's limit: 260 against 250 alarms, 250 against
    // 250 does not. If either number is unset there is nothing to compare and no alarm is raised.
    const Case cases[] = {
        {"peak above", 250.0, 260.0, true},
        {"peak at the limit", 250.0, 250.0, false},
        {"no peak", 250.0, kUnsetValue, false},
        {"no upper limit", kUnsetValue, 260.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IndustryRun oven;
        oven.value->AddCureSchedule(Schedule(c.upper));
        oven.value->SetSelectedCureSchedule(0);
        // The rule's own limit of 0.0 plays no part in the comparison. The cure of 10.0 set below
        // lies above it, yet the cases without a peak or at the limit raise nothing.
        Rule(oven.value, 4, 0.0);
        COvenRunCheck check;
        check.BuildChecks(oven.get(), -1);
        oven.SetCure({{10.0}, {10.0}}, 4, 0, c.peak);
        // Both probes have the same peak, so both are above the limit in the first case, yet one
        // call raises one alarm. A call ends with the first alarm it finds.
        EXPECT_EQ(check.CheckAnalysisAlarms(oven.get()), c.alarm ? 1 : 0);
        ASSERT_EQ(oven->GetAlarmCount(), c.alarm ? 1 : 0);
        if (c.alarm) {
            const CAlarm* alarm = oven->GetAlarm(0);
            EXPECT_EQ(alarm->GetTextCode(), 16);
            EXPECT_EQ(alarm->GetTextId(), 33098);
            // The limit reported is the upper limit of the cure schedule, 250, not the rule's 0.0.
            // The measured value is the peak rather than the cure value.
            EXPECT_DOUBLE_EQ(alarm->GetLimit(), 250.0);
            EXPECT_DOUBLE_EQ(alarm->GetMeasuredValue(), 260.0);
            EXPECT_EQ(alarm->GetValueFormat(), 0);
        }
    }
}

TEST(OvenRunCheck, EverySchedulesInTurnWhenNoneIsSelected)
{
    IndustryRun oven;
    oven.value->AddCureSchedule(Schedule(250.0));
    oven.value->AddCureSchedule(Schedule(250.0));
    // With no schedule selected and a rule level of -1, the check covers each schedule of the
    // probe. Selecting one would narrow it to that schedule.
    oven.value->SetSelectedCureSchedule(-1);
    Rule(oven.value, 1, 100.0, -1);
    COvenRunCheck check;
    check.BuildChecks(oven.get(), -1);
    // The first probe exceeds the limit of 100 in both schedules, the second in neither. One alarm
    // per call means 150 on the first call, 160 on the second, and nothing left for the third.
    oven.SetCure({{150.0, 160.0}, {10.0, 10.0}}, 1, 0);
    EXPECT_EQ(check.CheckAnalysisAlarms(oven.get()), 1);
    EXPECT_EQ(check.CheckAnalysisAlarms(oven.get()), 1);
    EXPECT_EQ(check.CheckAnalysisAlarms(oven.get()), 0);
    ASSERT_EQ(oven->GetAlarmCount(), 2);
    EXPECT_EQ(oven->GetAlarm(0)->m_nItemIndex, 0);
    EXPECT_EQ(oven->GetAlarm(1)->m_nItemIndex, 1);
    EXPECT_DOUBLE_EQ(oven->GetAlarm(1)->GetMeasuredValue(), 160.0);
}

TEST(OvenRunCheck, WithoutCureScheduleOnlyTheBaseMaximumAndTimeAtChecksRun)
{
    // The value, maximum and humidity records each get a rule that their results will break. No
    // cure schedule is added, and that alone keeps the value and humidity rules silent.
    IndustryRun oven;
    Rule(oven.value, 1, 100.0);
    Rule(oven.maximum, 1, 50.0);
    Rule(oven.humidity, 1, 40.0);
    COvenRunCheck check;
    check.BuildChecks(oven.get(), -1);
    oven.SetCure({{150.0}, {150.0}}, 1, 0);
    // Only the 60 of the first probe can alarm, being above its limit of 50. The cure of 150
    // against 100 and the humidity of 70 against 40 are beyond their limits as well but raise
    // nothing, so the list holds just code 6.
    oven.SetMaxima(oven.Results<CMaximumMinimumAnalysisResults>(2), {60.0, 10.0});
    oven.SetMaxima(oven.Results<CMaximumMinimumAnalysisResults>(2, 3), {70.0});
    EXPECT_EQ(check.CheckAnalysisAlarms(oven.get()), 1);
    EXPECT_EQ(check.CheckAnalysisAlarms(oven.get()), 0);
    EXPECT_EQ(Codes(oven->m_aAlarms), std::vector<int>{6});
}

TEST(OvenRunCheck, BuildsOneCheckPerValueAndHumidityRule)
{
    IndustryRun oven;
    COvenRunCheck check;
    // Analyses and recipe records alone do not count as checks; at least one watched rule is
    // needed.
    EXPECT_EQ(check.HasChecks(oven.get()), 0);
    // The ids are added out of numeric order to show that the checks follow the order of the
    // rules. Six rules give five checks: id 4 gives type 16, id 1 type 8, ids 8 and 2 types 14 and
    // 15, the humidity rule type 12, and id 16 gives none.
    for (int id : {4, 1, 16, 8, 2})
        Rule(oven.value, id, 100.0);
    Rule(oven.humidity, 1, 80.0);
    check.BuildChecks(oven.get(), -1);
    std::vector<int> types;
    for (int i = 0; i < check.GetAnalysisCheckCount(); ++i)
        types.push_back(check.GetAnalysisCheck(i)->GetType());
    EXPECT_EQ(types, (std::vector<int>{16, 8, 14, 15, 12}));
    EXPECT_EQ(check.HasChecks(oven.get()), 1);
    // Rebuilding a single type removes its checks and appends the new ones at the end. The count
    // stays 5, but type 14 moves from index 2 to index 4, so an index kept from before the call
    // may now name another check.
    check.BuildChecks(oven.get(), 14);
    EXPECT_EQ(check.GetAnalysisCheckCount(), 5);
    EXPECT_EQ(check.GetAnalysisCheck(4)->GetType(), 14);
}

TEST(KilnRunCheck, HumidityMaximumAlarmsByTheProbesPlaceAmongHumidityProbes)
{
    IndustryRun kiln;
    Rule(kiln.humidity, 1, 60.0);
    Rule(kiln.value, 1, 100.0);   // not a kiln check
    CKilnRunCheck check;
    check.BuildChecks(kiln.get(), -1);
    // Two rules were added but one check is expected, since the kiln check builds nothing from
    // cure value rules.
    ASSERT_EQ(check.GetAnalysisCheckCount(), 1);
    EXPECT_EQ(check.GetAnalysisCheck(0)->GetType(), 12);
    EXPECT_EQ(check.HasChecks(kiln.get()), 1);
    // The table has one row because the run has one humidity probe. Row 0 has to be turned back
    // into the probe's index in the run, which is 2, before it goes into the alarm.
    kiln.SetMaxima(kiln.Results<CMaximumMinimumAnalysisResults>(2, 3), {65.0});
    EXPECT_EQ(check.CheckAnalysisAlarms(kiln.get()), 1);
    EXPECT_EQ(check.CheckAnalysisAlarms(kiln.get()), 0);
    ASSERT_EQ(kiln->GetAlarmCount(), 1);
    const CAlarm* alarm = kiln->GetAlarm(0);
    EXPECT_EQ(alarm->GetTextCode(), 12);
    EXPECT_EQ(alarm->GetTextId(), 33062);
    // The alarm names the humidity analysis, type 19, although the maximum was read from an
    // analysis of type 2 with instance 3.
    EXPECT_EQ(alarm->GetAnalysisType(), 19);
    EXPECT_EQ(alarm->GetUnitKind(), 3);
    EXPECT_EQ(alarm->m_nProbe, 2);
    EXPECT_DOUBLE_EQ(alarm->GetLimit(), 60.0);
}

TEST(FoodRunCheck, F0WarningsBecomeAlertsOfTheSetInUse)
{
    struct Case
    {
        const char* name;
        int id;
        unsigned warningFlags;
        std::vector<int> alerts;
        int format;
    };
    // Id 2 answers to warning flag 16 and id 8 to flag 32. The last case gives id 2 the flag of id
    // 8 and must stay silent; its format is never compared.
    const Case cases[] = {
        {"time warning", 2, 16, {33077}, 2},
        {"value warning", 8, 32, {33078}, 7},
        {"flag of the other rule", 2, 32, {}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IndustryRun food;
        food.f0->SetSelectedSet(0);
        Rule(food.f0, c.id, 12.0);
        CFoodRunCheck check;
        check.BuildChecks(food.get(), -1);
        ASSERT_EQ(check.GetAnalysisCheckCount(), 1);
        EXPECT_EQ(check.HasChecks(food.get()), 0);   // F0 rules do not count
        auto* results = food.Results<CF0AnalysisResults>(10);
        results->ResizeTables(2, 1, 1);
        // Only the flag is set on the result; no value is stored and it is not marked valid. In
        // these cases the flag alone decides whether the alert is raised.
        results->GetResultAt(1, 0, 0)->AddWarningFlags(c.warningFlags);
        EXPECT_EQ(check.CheckAnalysisAlarms(food.get()), c.alerts.empty() ? 0 : 1);
        EXPECT_EQ(Codes(food->m_aAlerts), c.alerts);
        // Warnings go to the run's alert list and leave the alarm count at 0.
        EXPECT_EQ(food->GetAlarmCount(), 0);
        if (!c.alerts.empty()) {
            const CAlarm* alert = food->m_aAlerts.front();
            EXPECT_EQ(alert->GetAnalysisType(), 10);
            EXPECT_EQ(alert->GetValueFormat(), c.format);
            EXPECT_EQ(alert->m_nProbe, 1);
            EXPECT_EQ(alert->m_nItemIndex, 0);
            EXPECT_EQ(alert->GetAbove(), 0);
            EXPECT_EQ(alert->GetNotificationLevel(), 2);
        }
        EXPECT_EQ(check.CheckAnalysisAlarms(food.get()), 0);
    }
}

TEST(FoodRunCheck, AlternativeAlarmTextsOfTheF0DisplayOptions)
{
    // Declared before the run so that it outlives it, since locals are destroyed in reverse order
    // and the analysis holds a pointer to it.
    CF0AnalysisDisplayOptions options;
    options.SetSwitch(CF0AnalysisDisplayOptions::kShowPu, 1);
    IndustryRun food;
    CAnalysis* analysis = food->FindAnalysis(10, 0, 0);
    // The options object lives on the stack, so the analysis must be told that it does not own it
    // before it receives the pointer. Otherwise it could try to delete a local variable.
    analysis->SetOwnsDisplayOptions(0);
    analysis->SetDisplayOptions(&options);
    Rule(food.f0, 2, 12.0);
    CFoodRunCheck check;
    check.BuildChecks(food.get(), -1);
    auto* results = food.Results<CF0AnalysisResults>(10);
    results->ResizeTables(2, 1, 1);
    results->GetResultAt(0, 0, 0)->AddWarningFlags(16);
    EXPECT_EQ(check.CheckAnalysisAlarms(food.get()), 1);
    // The same rule id 2 and flag 16 gave text 33077 in the test before; with the switch set the
    // alert has text 33095 instead.
    EXPECT_EQ(Codes(food->m_aAlerts), std::vector<int>{33095});
    // Takes the pointer to the local options out of the analysis before the run is torn down.
    analysis->SetDisplayOptions(nullptr);
}

}  // namespace oven_run_checks_test

namespace oven_run_checks_test {

namespace {

// A live food run whose chill set (combined, category 3) holds a rise/fall
// analysis with one range; the food recipe's chill rule has id 64 and a
// limit of one minute.
struct ChillRun : TestRun
{
    CFoodRecipe* food = new CFoodRecipe;
    // Points into the results held by the run and is filled at the end of the constructor, so it
    // may be used only while the run keeps that set.
    CRiseFallAnalysisResults* chill = nullptr;

    explicit ChillRun(bool chillSet = true)
    {
        file->SetRecipe(food, 1);
        run->SetLoggerName("FOOD-1");
        run->m_bRealTime = 1;
        Add(Trace(1, {20.0, 30.0}));
        Add(Trace(2, {21.0, 31.0}));
        CAnalysisParameters* rules = food->GetRiseFallParameters();
        // Clears the rules the recipe starts with, so that the chill rule is the only one and
        // exactly one check is built.
        rules->DeleteAlarmParameters();
        auto* rule = new CAlarmParametersTime(64, CMilliseconds(60000), 1);
        rule->SetRealTime(1);
        rules->AddAlarmParameters(rule);
        CResultsSet set;
        // With chillSet false only the kind changes; category, analysis and results stay the same.
        // A silent check then depends on the kind of the set and nothing else.
        set.SetKind(chillSet ? 1 : 0);
        set.SetCategory(3);
        CRiseFallAnalysis analysis;
        auto* own = new CRiseFallAnalysisParameters;
        own->AddRange(CRiseFallRange());
        analysis.SetParameters(own);
        set.AddAnalysis(&analysis);
        run->AddResultsSet(set);
        run->GetResultsSet(0)->SetVekfile(run.get());
        // The results are fetched from the set stored in the run. Those of the local analysis
        // would be gone once the constructor ends.
        chill = dynamic_cast<CRiseFallAnalysisResults*>(run->GetResultsSet(0)->GetAnalysis(0)->GetResults());
        // Two probes by the one range added above. SetFall writes to range 0, so the table must
        // have this size before it is called.
        chill->ResetTable(2, own->GetRangeCount());
    }
    void SetFall(int probe, long long fall, unsigned flags)
    {
        CRiseFallResult* entry = chill->GetResult(probe, 0);
        entry->SetValid(1);
        entry->SetFallTime(CMilliseconds(fall));
        entry->AddAlarmFlags(flags);
    }
};

}  // namespace

TEST(FoodRunCheck, ChillAlarmNeedsFlag64AndATimeBeyondTheLimit)
{
    struct Case
    {
        const char* name;
        unsigned flags;
        long long fall;
        int alarm;
    };
    // Both conditions are needed: 90000 ms with flag 64 is beyond the 60000 ms limit and alarms,
    // without the flag it does not, and exactly 60000 ms does not count as beyond.
    const Case cases[] = {
        {"flag and time beyond", 64, 90000, 1},
        {"time beyond, flag missing", 0, 90000, 0},
        {"flag, time at the limit", 64, 60000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChillRun food;
        CFoodRunCheck check;
        // The chill rule is read from the food recipe, so this holds before any check is built. It
        // also differs from F0 rules, which do not make HasChecks return 1.
        EXPECT_EQ(check.HasChecks(food.get()), 1);
        check.BuildChecks(food.get(), -1);
        ASSERT_EQ(check.GetAnalysisCheckCount(), 1);
        food.SetFall(1, c.fall, c.flags);
        EXPECT_EQ(check.CheckAnalysisAlarms(food.get()), c.alarm);
        ASSERT_EQ(food->GetAlarmCount(), c.alarm);
        if (c.alarm) {
            const CAlarm* alarm = food->GetAlarm(0);
            EXPECT_EQ(alarm->GetTextCode(), 9);
            EXPECT_EQ(alarm->GetAnalysisType(), 4);
            EXPECT_EQ(alarm->m_nProbe, 1);
            EXPECT_DOUBLE_EQ(alarm->GetLimit(), 60000.0);
            EXPECT_EQ(check.CheckAnalysisAlarms(food.get()), 0);   // once per probe
        }
    }

    ChillRun withoutSet(false);   // no combined set of category 3
    CFoodRunCheck check;
    check.BuildChecks(withoutSet.get(), -1);
    // The same time and flag raised an alarm in the first case above, so the missing combined set
    // is the only reason for silence here.
    withoutSet.SetFall(1, 90000, 64);
    EXPECT_EQ(check.CheckAnalysisAlarms(withoutSet.get()), 0);
}

// In the program the humidity maximum and time at level are parts of the
// humidity analysis, not analyses of their own: each industry's check reads
// the humidity analysis's maximum part.
TEST(IndustryRunChecks, HumidityMaximumAlarmsFromTheHumidityAnalysis)
{
    struct Case
    {
        const char* name;
        // Held through the base class so that one loop can run all three industries. The array is
        // walked by reference because a unique_ptr cannot be copied.
        std::unique_ptr<CRunCheck> check;
    };
    Case cases[] = {
        {"oven", std::make_unique<COvenRunCheck>()},
        {"food", std::make_unique<CFoodRunCheck>()},
        {"kiln", std::make_unique<CKilnRunCheck>()},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestRun live;
        live->SetLoggerName("HUMID-1");
        live->m_bRealTime = 1;
        live.Add(Trace(1, {20.0, 30.0}));
        live.Add(Trace(2, {50.0, 55.0}, 1000, 3));
        auto* value = new CVantrelValueAnalysisParameters;
        value->DeleteAlarmParameters();
        // Needed for the oven case: without a cure schedule the oven check does not raise humidity
        // alarms. The value record gets no rules, so it adds no check of its own.
        value->AddCureSchedule(Schedule(250.0));
        live.recipe->AddAnalysisParameters(value);
        auto* humidityMaximum = new CMaximumMinimumAnalysisParameters;
        humidityMaximum->DeleteAlarmParameters();
        humidityMaximum->SetInstance(3);
        live.recipe->AddAnalysisParameters(humidityMaximum);
        Rule(humidityMaximum, 1, 60.0);
        const CVantrelValueAnalysis valueAnalysis;
        const CHumidityAnalysis humidityAnalysis;
        live.AddAttachedSet({&valueAnalysis, &humidityAnalysis});
        auto* values = dynamic_cast<CVantrelValueAnalysisResults*>(live->FindAnalysis(7, 0, 0)->GetResults());
        ASSERT_NE(values, nullptr);
        values->ResizeTables(2, 1, 1);
        auto* humidity = dynamic_cast<CHumidityAnalysisResults*>(live->FindAnalysis(19, 0, 3)->GetResults());
        ASSERT_NE(humidity, nullptr);
        // Taken by reference because this part lives inside the humidity results. Writing to a
        // copy would leave the results the check reads unchanged.
        CMaximumMinimumAnalysis& part = humidity->GetMaximumMinimumAnalysis();
        part.SetVekfile(live.get());
        auto* maxima = dynamic_cast<CMaximumMinimumAnalysisResults*>(part.GetResults());
        ASSERT_NE(maxima, nullptr);
        // One row for the one humidity probe. Its row is 0 while its index in the run is 1, and
        // the alarm must report 1.
        maxima->Reset(1, 1);
        CMaximumMinimumResult entry;
        entry.SetValid(1);
        entry.SetMaximum(65.0);
        entry.AddAlarmFlags(1);
        maxima->SetResult(0, 0, entry);

        c.check->BuildChecks(live.get(), -1);
        ASSERT_EQ(c.check->GetAnalysisCheckCount(), 1);
        EXPECT_EQ(c.check->GetAnalysisCheck(0)->GetType(), 12);
        EXPECT_EQ(c.check->CheckAnalysisAlarms(live.get()), 1);
        ASSERT_EQ(live->GetAlarmCount(), 1);
        const CAlarm* alarm = live->GetAlarm(0);
        EXPECT_EQ(alarm->GetTextCode(), 12);
        EXPECT_EQ(alarm->GetAnalysisType(), 19);
        EXPECT_EQ(alarm->m_nProbe, 1);
        EXPECT_DOUBLE_EQ(alarm->GetLimit(), 60.0);
    }
}

}  // namespace oven_run_checks_test

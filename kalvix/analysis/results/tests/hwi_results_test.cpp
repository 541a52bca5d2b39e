// The heat work calculation over small traces whose sums are worked out by
// hand: the threshold, unset samples carried forward, the equivalent
// temperature, a live run that extends its sums, failures and the alarms on
// the whole-degree equivalent temperature.
#include "kalvix/model/run/records/alarm.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/model/parameters/hwi_analysis_parameters.h"
#include "kalvix/analysis/results/hwi_analysis_results.h"
#include "kalvix/analysis/tests/results_run_fixture.h"
#include "kalvix/model/process/zone_calculation.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/foundation/maths/unset.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace hwi_results_test {

namespace {

using Results = CHWIAnalysisResults;
using results_run::Trace;

constexpr long long kHour = 3600000;

// One sample's share of the heat work: exp(90 - 100000 / T) for the hours.
double Work(double celsius, double hours)
{
    return std::exp(90.0 - 100000.0 / (celsius + 273.15)) * hours;
}

double Equivalent(double heatWork)
{
    return 100000.0 / (90.0 - std::log(heatWork)) - 273.15;
}

// A run with an oven, the HWI analysis attached and parameters of its own
// (threshold 750, no alarm rules).
struct HwiRun {
    results_run::TestRun run;
    CHWIAnalysis analysis;
    CHWIAnalysisParameters* parameters = new CHWIAnalysisParameters;

    explicit HwiRun(const std::vector<std::vector<double>>& traces, long long interval = 1000)
    {
        for (size_t i = 0; i < traces.size(); ++i)
            run.Add(Trace(static_cast<int>(i + 1), traces[i], interval));
        // The whole-run window covers hour-long samples too.
        const CZoom whole(CMilliseconds(0), CMilliseconds(100 * interval), -1000.0, 1000.0);
        run->SetFullZoom(whole);
        run->SetUserZoom(whole);
        analysis.SetVekfile(run.get());
        parameters->DeleteAlarmParameters();
        analysis.SetParameters(parameters);
    }

    Results* results() { return dynamic_cast<Results*>(analysis.GetResults()); }
    const CHWIResult* entry(int row, int column = 0) { return results()->GetEntry(row, column); }
    int Calculate() { return analysis.Calculate(); }

    // A window for each of the oven's first two zones (one second each).
    void TwoZoneWindows()
    {
        run.file->SetOven(results_run::TimedOven({1, 1}), 1);
        CZoneCalculation& zones = parameters->GetZoneCalculation();
        zones.SetCalculationType(CZoneCalculation::typeRanges);
        zones.ClearRanges();
        zones.AddRange(0, 0);
        zones.AddRange(1, 1);
    }

    CAlarmParameters* AddRule(int type, double limit)
    {
        auto* rule = new CAlarmParametersDouble(type, limit, 1);
        rule->GetProbes()->AddProbe(-1);
        parameters->AddAlarmParameters(rule);
        return rule;
    }
};

TEST(HwiResults, HeatWorkAndEquivalentTemperature)
{
    const double second = 1.0 / 3600.0;
    struct Case {
        const char* name;
        std::vector<double> values;
        long long interval;
        double heatWork;
        int valid;
    } cases[] = {
        {"only samples above the threshold count", {700, 800, 900}, 1000, Work(800, second) + Work(900, second), 1},
        {"a sample at the threshold adds nothing", {750, 760}, 1000, Work(760, second), 1},
        {"never above: nothing, but valid", {700, 740}, 1000, 0.0, 1},
        {"unset samples repeat the last value", {800, kUnsetValue, kUnsetValue}, 1000, 3 * Work(800, second), 1},
        {"leading unset samples add nothing", {kUnsetValue, kUnsetValue, 800}, 1000, Work(800, second), 1},
        {"a minute at 1100", {1100, 700}, 60000, Work(1100, 1.0 / 60.0), 1},
        {"nothing set at all", {kUnsetValue, kUnsetValue}, 1000, 0.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HwiRun f({c.values}, c.interval);
        ASSERT_EQ(f.Calculate(), 1);
        ASSERT_EQ(f.results()->GetRowCount(), 1);
        ASSERT_EQ(f.results()->GetColumnCount(), 1);
        const CHWIResult* e = f.entry(0);
        EXPECT_EQ(e->IsValid(), c.valid);
        EXPECT_NEAR(e->GetHeatWork(), c.heatWork, std::fabs(c.heatWork) * 1e-12);
        const double expected = c.heatWork > 0.0 ? Equivalent(c.heatWork) : 0.0;
        EXPECT_NEAR(e->GetEquivalentTemperature(), expected, 1e-9);
        // Every item reads the equivalent temperature.
        EXPECT_NEAR(f.results()->GetResultValue(0, 0x40, 0), expected, 1e-9);
        EXPECT_EQ(f.results()->GetPassFailStatus(), 2);
    }
}

TEST(HwiResults, AnHourAtOneTemperatureIsThatTemperature)
{
    HwiRun f({{1000.0, 20.0}}, kHour);
    ASSERT_EQ(f.Calculate(), 1);
    EXPECT_NEAR(f.entry(0)->GetEquivalentTemperature(), 1000.0, 1e-9);
    EXPECT_DOUBLE_EQ(f.entry(0)->GetLastValue(), 20.0);
}

TEST(HwiResults, ThresholdComesFromTheParameters)
{
    HwiRun f({{700, 800, 900}});
    f.parameters->SetThresholdTemperature(CDegreesC(850.0, kUnitCelsius));
    ASSERT_EQ(f.Calculate(), 1);
    EXPECT_NEAR(f.entry(0)->GetHeatWork(), Work(900, 1.0 / 3600.0), 1e-20);
}

TEST(HwiResults, DisabledProbesAndRowsOutsideTheTable)
{
    HwiRun f({{800, 900}, {800, 900}});
    f.run->GetProbeResult(1)->SetEnabled(0);
    ASSERT_EQ(f.Calculate(), 1);
    EXPECT_EQ(f.entry(0)->IsValid(), 1);
    EXPECT_EQ(f.entry(1)->IsValid(), 0);
    EXPECT_EQ(f.entry(1)->GetHeatWork(), kUnsetValue);
    EXPECT_EQ(f.results()->GetResult(2), nullptr);
    EXPECT_EQ(f.results()->GetResultValue(2, 1, 0), CAnalysisResults::kNoResultValue);
    EXPECT_EQ(f.results()->HasResults(), 1);
}

TEST(HwiResults, OneColumnPerZoneRange)
{
    HwiRun f({{800, 900}});
    CZoneCalculation& zones = f.parameters->GetZoneCalculation();
    zones.SetCalculationType(CZoneCalculation::typeRanges);
    zones.ClearRanges();
    zones.AddRange(0, 0);
    zones.AddRange(1, 1);
    ASSERT_EQ(f.Calculate(), 1);
    EXPECT_EQ(f.results()->GetRowCount(), 1);
    EXPECT_EQ(f.results()->GetColumnCount(), 2);
}

TEST(HwiResults, AWindowStartingWithUnsetSamplesTakesThePreviousWindowsValue)
{
    // Two inside zones: the first window holds the readings at 0 and 1 s,
    // the second those at 2 to 4 s, none of them set.
    HwiRun f({{800, 800, kUnsetValue, kUnsetValue, kUnsetValue, 700}});
    f.TwoZoneWindows();
    ASSERT_EQ(f.Calculate(), 1);
    ASSERT_EQ(f.results()->GetColumnCount(), 2);
    const double second = Work(800, 1.0 / 3600.0);
    EXPECT_NEAR(f.entry(0, 0)->GetHeatWork(), 2 * second, second * 1e-12);
    // The second window carries 800 over its unset readings.
    EXPECT_NEAR(f.entry(0, 1)->GetHeatWork(), 3 * second, second * 1e-12);
    EXPECT_EQ(f.entry(0, 1)->GetLastValue(), 800.0);
    EXPECT_NEAR(f.entry(0, 1)->GetEquivalentTemperature(), Equivalent(3 * second), 1e-9);
}

TEST(HwiResults, Failures)
{
    // No oven.
    {
        HwiRun f({{800, 900}});
        f.run->GetProcessFile()->SetOven(nullptr, 1);
        EXPECT_EQ(f.Calculate(), 0);
    }
    // No parameters of its own and none in the recipe.
    {
        HwiRun f({{800, 900}});
        f.analysis.SetParameters(nullptr);
        EXPECT_EQ(f.Calculate(), 0);
    }
    // No temperature probe to calculate.
    {
        HwiRun f({});
        EXPECT_EQ(f.Calculate(), 0);
    }
    // Without a run.
    {
        Results results(nullptr);
        CHWIAnalysisParameters parameters;
        EXPECT_EQ(results.Calculate(nullptr, 1, &parameters, 0), 0);
    }
}

TEST(HwiResults, RecipeParametersAreUsedWithoutOwnOnes)
{
    HwiRun f({{700, 800, 900}});
    f.analysis.SetParameters(nullptr);
    auto* stored = new CHWIAnalysisParameters;
    stored->SetThresholdTemperature(CDegreesC(850.0, kUnitCelsius));
    f.run.recipe->AddAnalysisParameters(stored);
    ASSERT_EQ(f.Calculate(), 1);
    EXPECT_NEAR(f.entry(0)->GetHeatWork(), Work(900, 1.0 / 3600.0), 1e-20);
}

TEST(HwiResults, SeparateLoggerTabsContinueTheHeatWork)
{
    HwiRun f({{800, 900}});
    Results* r = f.results();
    const CZoom window(CMilliseconds(0), CMilliseconds(5000), -1000.0, 1000.0);
    const double once = Work(800, 1.0 / 3600.0) + Work(900, 1.0 / 3600.0);

    f.run->SetSeparateLoggerTabs(1, false);
    ASSERT_EQ(r->CalculateZoom(f.run.get(), &window, -1, 1, f.parameters, 0), 1);
    EXPECT_NEAR(r->GetEntry(0, 0)->GetHeatWork(), once, once * 1e-12);
    ASSERT_EQ(r->CalculateZoom(f.run.get(), &window, -1, 1, f.parameters, 0), 1);
    EXPECT_NEAR(r->GetEntry(0, 0)->GetHeatWork(), 2 * once, once * 1e-12);
    EXPECT_NEAR(r->GetEntry(0, 0)->GetEquivalentTemperature(), Equivalent(2 * once), 1e-9);

    // Without the setting each calculation stands alone.
    f.run->SetSeparateLoggerTabs(0, false);
    ASSERT_EQ(r->CalculateZoom(f.run.get(), &window, -1, 1, f.parameters, 0), 1);
    EXPECT_NEAR(r->GetEntry(0, 0)->GetHeatWork(), once, once * 1e-12);
}

TEST(HwiResults, AlarmsCompareWholeDegrees)
{
    struct Case {
        const char* name;
        double temperature;   // held for an hour: the equivalent temperature
        int type;
        double limit;
        unsigned mask;
        int message;
        double measured;
        double shownLimit;
        int above;
    } cases[] = {
        {"1000.4 reads as the limit 1000", 1000.4, 1, 1000.0, 0u, 0, 0, 0, 0},
        {"1000.6 reads as 1001, above 1000", 1000.6, 1, 1000.0, 0x1u, 33090, 1001.0, 1000.0, 1},
        {"below the limit", 1000.6, 2, 1100.2, 0x2u, 33091, 1001.0, 1100.0, 0},
        {"1099.6 reads as the lower limit 1100", 1099.6, 2, 1100.0, 0u, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HwiRun f({{c.temperature, 20.0}}, kHour);
        f.analysis.SetDescription("Heat work");
        f.AddRule(c.type, c.limit);
        ASSERT_EQ(f.Calculate(), 1);
        EXPECT_EQ(f.entry(0)->GetAlarmFlags(), c.mask);
        EXPECT_EQ(f.results()->GetPassFailStatus(), c.mask != 0 ? 0 : 2);
        if (c.mask == 0) {
            EXPECT_EQ(f.run->GetAlarmCount(), 0);
            continue;
        }
        ASSERT_EQ(f.run->GetAlarmCount(), 1);
        const CAlarm* alarm = f.run->GetAlarm(0);
        EXPECT_EQ(alarm->GetTextCode(), c.message);
        EXPECT_EQ(alarm->GetMeasuredValue(), c.measured);
        EXPECT_EQ(alarm->GetLimit(), c.shownLimit);
        EXPECT_EQ(alarm->GetAbove(), c.above);
        EXPECT_EQ(alarm->GetAnalysisType(), 8);
        EXPECT_EQ(alarm->GetValueFormat(), CAlarm::formatNumber);
        EXPECT_EQ(alarm->GetSource(), CAlarm::sourceAnalysis);
        EXPECT_EQ(alarm->GetWarning(), 0);
        EXPECT_EQ(alarm->m_nProbe, 0);
        EXPECT_EQ(alarm->GetFirstZone(), -1);
        EXPECT_EQ(alarm->GetAnalysisName(), CString("Heat work"));
    }
}

TEST(HwiResults, AlarmsOnlyWhereTheRulesAndProbesAllow)
{
    struct Case {
        const char* name;
        void (*prepare)(HwiRun&, CAlarmParameters&);
        int alarms;
    } cases[] = {
        {"every probe", [](HwiRun&, CAlarmParameters&) {}, 2},
        {"rule switched off", [](HwiRun&, CAlarmParameters& rule) { rule.SetEnabled(0); }, 0},
        {"rule for the second probe",
         [](HwiRun&, CAlarmParameters& rule) {
             rule.GetProbes()->RemoveAll();
             rule.GetProbes()->AddProbe(1);
         },
         1},
        {"analysis disabled", [](HwiRun& f, CAlarmParameters&) { f.analysis.SetEnabled(0); }, 0},
        {"difference probe", [](HwiRun& f, CAlarmParameters&) { f.run->GetProbeResult(0)->SetProbeType(7); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HwiRun f({{1000.0, 20.0}, {1000.0, 20.0}}, kHour);
        CAlarmParameters* rule = f.AddRule(1, 900.0);
        c.prepare(f, *rule);
        ASSERT_EQ(f.Calculate(), 1);
        EXPECT_EQ(f.run->GetAlarmCount(), c.alarms);
        if (c.alarms == 1) {
            EXPECT_EQ(f.run->GetAlarm(0)->m_nProbe, 1);
        }
    }
}

TEST(HwiResults, CopyKeepsTheValues)
{
    CHWIResult source;
    source.SetHeatWork(2.5);
    source.SetEquivalentTemperature(980.0);
    source.SetLastValue(700.0);
    source.SetValid(1);
    source.AddAlarmFlags(0x1);
    CHWIResult copy;
    copy.CopyFrom(&source);
    EXPECT_EQ(copy.GetHeatWork(), 2.5);
    EXPECT_EQ(copy.GetEquivalentTemperature(), 980.0);
    EXPECT_EQ(copy.GetLastValue(), 700.0);
    EXPECT_EQ(copy.GetAlarmFlags(), 0x1u);
    // A plain entry copies only the common part.
    CResult plain;
    copy.CopyFrom(&plain);
    EXPECT_EQ(copy.GetHeatWork(), 2.5);
    EXPECT_EQ(copy.GetAlarmFlags(), 0u);
}

} // namespace

// Stretches of set samples at or below the threshold are passed over at
// once; the heat work is still the sum sample by sample in the readings'
// order, to the last bit, with readings above the threshold, unset samples
// and a NaN at every place of a stretch and a last stretch cut short.
// Readings never above the threshold: each window has no heat work and
// keeps its last set sample (a NaN too; markers after it stand for it), a
// window of markers only the window's before; the same once the values
// keep their range, and an edit that lifts a reading above the threshold
// finds its heat work.
TEST(HwiResults, ReadingsNeverAboveTheThresholdKeepTheLastSample)
{
    const double nan = std::nan("");
    struct Case {
        const char* name;
        std::vector<double> values;
        double firstLast;   // the windows' last values: 0 to 1 s, 2 to 4 s
        double secondLast;
        int secondValid;
    };
    const Case cases[] = {
        {"readings in both", {700, 710, 720, 730, 740, 745}, 710, 740, 1},
        {"markers after the last reading", {700, 710, 720, kUnsetGap, kUnsetValue, 745}, 710, 720, 1},
        {"a window of markers only", {700, 710, kUnsetValue, kUnsetValue, kUnsetValue, 745}, 710, 710, 0},
        {"a NaN last", {700, 710, 720, nan, kUnsetValue, 745}, 710, nan, 1},
        {"at the threshold", {750, 750, 750, 750, 750, 750}, 750, 750, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HwiRun f({c.values});
        f.TwoZoneWindows();
        for (int round = 0; round < 2; ++round) {
            ASSERT_EQ(f.Calculate(), 1);
            ASSERT_EQ(f.results()->GetColumnCount(), 2);
            for (int column = 0; column < 2; ++column) {
                const CHWIResult* e = f.entry(0, column);
                ASSERT_NE(e, nullptr);
                EXPECT_EQ(e->GetHeatWork(), 0.0);
                EXPECT_EQ(e->GetEquivalentTemperature(), 0.0);
            }
            EXPECT_EQ(f.entry(0, 0)->IsValid(), 1);
            EXPECT_EQ(f.entry(0, 0)->GetLastValue(), c.firstLast);
            EXPECT_EQ(f.entry(0, 1)->IsValid(), c.secondValid);
            if (std::isnan(c.secondLast))
                EXPECT_TRUE(std::isnan(f.entry(0, 1)->GetLastValue()));
            else
                EXPECT_EQ(f.entry(0, 1)->GetLastValue(), c.secondLast);
        }
        f.run->GetProbeResult(0)->SetValueAt(1, 800.0);
        ASSERT_EQ(f.Calculate(), 1);
        EXPECT_EQ(f.entry(0, 0)->GetHeatWork(), Work(800, 1.0 / 3600.0));
    }
}

TEST(HwiResults, StretchesBelowTheThresholdLeaveTheSumAsSampleBySample)
{
    std::vector<double> values(99, 700.0);
    for (int i = 0; i < 99; ++i)
        values[static_cast<size_t>(i)] = 700.0 + (i * 37 % 11);
    const std::vector<std::pair<int, double>> marks = {{8, 760.0},  {9, 800.0},  {16, kUnsetValue}, {17, 900.0},
                                                       {30, std::nan("")}, {31, 720.0}, {45, 751.0},
                                                       {63, kUnsetValue}, {64, kUnsetValue}, {97, 850.0}};
    for (const auto& [at, value] : marks)
        values[static_cast<size_t>(at)] = value;
    HwiRun f({values});
    ASSERT_EQ(f.Calculate(), 1);
    double expected = 0.0;
    double last = kUnsetValue;
    for (double value : values) {
        if (IsUnsetSample(value))
            value = last;
        else
            last = value;
        if (value == kUnsetValue || !(value > 750.0))
            continue;
        expected += std::exp(90.0 - 100000.0 / (value + 273.15)) * (1000.0 / 3600000.0);
    }
    const CHWIResult* e = f.entry(0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetHeatWork(), expected);
    EXPECT_EQ(e->GetLastValue(), last);
    EXPECT_EQ(e->IsValid(), 1);

    // One reading above the threshold among 40 below it, at every place:
    // it is found wherever it lies against the stretches passed over.
    for (int at = 0; at < 40; ++at) {
        SCOPED_TRACE(at);
        std::vector<double> below(40, 700.0);
        below[static_cast<size_t>(at)] = 800.0;
        HwiRun one({below});
        ASSERT_EQ(one.Calculate(), 1);
        ASSERT_NE(one.entry(0), nullptr);
        EXPECT_EQ(one.entry(0)->GetHeatWork(), std::exp(90.0 - 100000.0 / (800.0 + 273.15)) * (1000.0 / 3600000.0));
    }
}

}  // namespace hwi_results_test

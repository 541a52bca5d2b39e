// The ramp rates after the start temperature is first reached, worked by
// hand on traces of one reading every 30 s: consecutive periods, empty
// periods, a period running past the data, a start that is never reached,
// the table's layers, and the rate and cure-time alarms raised on the run.
#include "kalvix/model/run/records/alarm.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/model/parameters/ramp_up_analysis_parameters.h"
#include "kalvix/analysis/results/ramp_up_analysis_results.h"
#include "kalvix/analysis/tests/results_run_fixture.h"
#include "kalvix/model/process/zone_calculation.h"
#include "kalvix/foundation/maths/unset.h"

#include <gtest/gtest.h>

#include <vector>

namespace ramp_up_results_test {

namespace {

using Results = CRampUpAnalysisResults;
using results_run::Trace;

// Rates are in degrees per millisecond and of the order 0.001, so this margin absorbs rounding
// only.
constexpr double kTolerance = 1e-12;
constexpr unsigned kBoth = Results::itemRates | Results::itemCureTime;

// 50 is first reached at 60 s (100); then 130 at 90 s, 190 at 120 s.
const std::vector<double> kHeating = {20, 40, 100, 130, 190};

// The run is declared before the analysis, so the analysis is destroyed first, while the run it
// was given still exists. The parameters are handed to the analysis and not deleted here; tests
// keep changing them through this pointer until they call Calculate.
struct RampRun {
    results_run::TestRun run;
    CRampUpAnalysis analysis;
    CRampUpAnalysisParameters* parameters = new CRampUpAnalysisParameters;

    // Periods are in milliseconds and keep the order given, which becomes the period index. Trace
    // numbers start at 1, while the result rows start at 0.
    RampRun(const std::vector<long long>& periods, const std::vector<std::vector<double>>& traces = {kHeating})
    {
        for (size_t i = 0; i < traces.size(); ++i)
            run.Add(Trace(static_cast<int>(i + 1), traces[i], 30000));
        analysis.SetVekfile(run.get());
        // Clears the rules first, so that the alarm counts come only from rules a test adds
        // itself.
        parameters->DeleteAlarmParameters();
        // The ramp starts at the first reading that reaches 50, not at an interpolated crossing.
        // In kHeating that is 100 at 60 s; a crossing interpolated at 35 s would give (105 - 50) /
        // 30000, about 0.0018, for the first 30 s instead of 0.001.
        parameters->SetRampStartTemperature(CDegreesC(50.0, kUnitCelsius));
        parameters->SetNominalCureTemperature(CDegreesC(120.0, kUnitCelsius));
        for (long long period : periods)
            parameters->AddTimePeriod(CMilliseconds(period));
        analysis.SetParameters(parameters);
        analysis.SetFlags(kBoth);
    }

    Results* results() { return dynamic_cast<Results*>(analysis.GetResults()); }
    // The entry is used unchecked, so row, period and layer must lie inside the calculated table.
    double rate(int row, int period, int layer = 0) { return results()->GetEntry(row, period, layer)->GetRate(); }
    int valid(int row, int period, int layer = 0) { return results()->GetEntry(row, period, layer)->IsValid(); }
};

TEST(RampUpResults, RatesOverConsecutivePeriods)
{
    struct Case {
        const char* name;
        std::vector<long long> periods;
        std::vector<double> rates;   // kUnsetValue: default entry
    };
    // Each period starts where the last one ended: (130 - 100) / 30000 = 0.001, then (190 - 130) /
    // 30000 = 0.002. One period of 60 s spans both: (190 - 100) / 60000 = 0.0015.
    const Case cases[] = {
        {"two periods", {30000, 30000}, {0.001, 0.002}},
        {"one long period", {60000}, {0.0015}},
        // An empty period moves neither the start time nor the start value.
        {"empty first period", {0, 30000}, {kUnsetValue, 0.001}},
        {"empty middle period", {30000, 0, 30000}, {0.001, kUnsetValue, 0.002}},
        // The third period would end at 150 s, past the last reading.
        {"lookup fails in the third period", {30000, 30000, 30000, 30000}, {0.001, 0.002, kUnsetValue, kUnsetValue}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RampRun f(c.periods);
        ASSERT_EQ(f.analysis.Calculate(), 1);
        ASSERT_EQ(f.results()->GetRowCount(), 1);
        ASSERT_EQ(f.results()->GetPeriodCount(), static_cast<int>(c.periods.size()));
        ASSERT_EQ(f.results()->GetLayerCount(), 1);
        for (size_t j = 0; j < c.rates.size(); ++j) {
            SCOPED_TRACE(j);
            // An entry without a rate holds the unset constant itself, so it is compared exactly.
            // After a failed lookup the later periods stay unset too, as the fourth one shows.
            if (c.rates[j] == kUnsetValue) {
                EXPECT_EQ(f.rate(0, static_cast<int>(j)), kUnsetValue);
                EXPECT_EQ(f.valid(0, static_cast<int>(j)), 0);
            } else {
                EXPECT_NEAR(f.rate(0, static_cast<int>(j)), c.rates[j], kTolerance);
                EXPECT_EQ(f.valid(0, static_cast<int>(j)), 1);
            }
        }
        // Also holds when the first period is empty: both sides are then the unset value.
        EXPECT_NEAR(f.results()->GetResultValue(0, 1, 0), c.rates[0], kTolerance);
        EXPECT_EQ(f.results()->GetPassFailStatus(), 2);
    }
}

TEST(RampUpResults, ProbeNeverReachingTheStartKeepsDefaults)
{
    // The second trace peaks at 49, just under the start. Its row keeps the defaults, yet the
    // calculation succeeds and the first row is filled.
    RampRun f({30000}, {kHeating, {20, 30, 40, 45, 49}});
    ASSERT_EQ(f.analysis.Calculate(), 1);
    EXPECT_NEAR(f.rate(0, 0), 0.001, kTolerance);
    EXPECT_EQ(f.rate(1, 0), kUnsetValue);
    EXPECT_EQ(f.valid(1, 0), 0);
}

TEST(RampUpResults, OnlyTheFirstLayerIsFilled)
{
    RampRun f({30000});
    CZoneCalculation perZone;
    perZone.SetCalculationType(CZoneCalculation::typePerZone);
    f.parameters->SetZoneCalculation(perZone);
    f.run.file->SetOven(results_run::TimedOven({1, 1}, 60000), 1);
    ASSERT_EQ(f.analysis.Calculate(), 1);
    // Without a second layer the loop below would check nothing and still pass.
    ASSERT_GT(f.results()->GetLayerCount(), 1);
    for (int layer = 1; layer < f.results()->GetLayerCount(); ++layer) {
        EXPECT_EQ(f.rate(0, 0, layer), kUnsetValue);
        EXPECT_EQ(f.valid(0, 0, layer), 0);
    }
}

TEST(RampUpResults, FailuresGiveZero)
{
    RampRun f({30000});
    // The results object exists before any calculation, so it can be called directly with bad
    // arguments.
    Results* results = f.results();
    EXPECT_EQ(results->Calculate(nullptr, kBoth, f.parameters, 0), 0);
    EXPECT_EQ(results->Calculate(f.run.get(), kBoth, nullptr, 0), 0) << "the recipe holds no parameters";
    EXPECT_EQ(results->CalculateZoom(f.run.get(), nullptr, 3, kBoth, f.parameters, 0), 0) << "no such probe";
    // Refused calls leave no table behind: row 0 is null, not a default entry.
    EXPECT_EQ(results->HasResults(), 0);
    EXPECT_EQ(results->GetResult(0), nullptr);
}

TEST(RampUpResults, RateAlarmsPerPeriod)
{
    RampRun f({30000, 30000});
    // Period 0 (0.001) above 0.0005; period 1 (0.002) not above 0.003; a
    // rule of another period does not apply to period 0.
    for (auto [limit, item] : {std::pair{0.0005, 0}, std::pair{0.003, 1}}) {
        auto* rule = new CAlarmParametersDouble(CRampUpAnalysisParameters::alarmRampRate, limit, 1, item);
        // Probe -1 is no index here: the rule raises its alarm for probe 0.
        rule->GetProbes()->AddProbe(-1);
        f.parameters->AddAlarmParameters(rule);
    }
    // Alarms are raised on the run during the calculation, so the rules have to be added before
    // it.
    ASSERT_EQ(f.analysis.Calculate(), 1);
    ASSERT_EQ(f.run->GetAlarmCount(), 1);
    const CAlarm* alarm = f.run->GetAlarm(0);
    EXPECT_EQ(alarm->GetTextCode(), 34120);
    EXPECT_EQ(alarm->GetAnalysisType(), 26);
    EXPECT_EQ(alarm->GetValueFormat(), CAlarm::formatSlope);
    EXPECT_EQ(alarm->GetAbove(), 1);
    // For a rate alarm the item index is the period.
    EXPECT_EQ(alarm->m_nItemIndex, 0);
    EXPECT_EQ(alarm->m_nProbe, 0);
    EXPECT_NEAR(alarm->GetMeasuredValue(), 0.001, kTolerance);
    EXPECT_DOUBLE_EQ(alarm->GetLimit(), 0.0005);
    // The flag marks only the period that broke its limit, but one alarm is enough to turn the
    // status to 0.
    EXPECT_EQ(f.results()->GetEntry(0, 0, 0)->GetAlarmFlags(), Results::alarmRateAbove);
    EXPECT_EQ(f.results()->GetEntry(0, 1, 0)->GetAlarmFlags(), 0u);
    EXPECT_EQ(f.results()->GetPassFailStatus(), 0);

    // A disabled analysis calculates but raises nothing.
    RampRun quiet({30000});
    // A limit of 0 lies below the rate of 0.001, so only the disabled analysis keeps the alarm
    // count at 0.
    auto* rule = new CAlarmParametersDouble(CRampUpAnalysisParameters::alarmRampRate, 0.0, 1, 0);
    rule->GetProbes()->AddProbe(-1);
    quiet.parameters->AddAlarmParameters(rule);
    quiet.analysis.SetEnabled(0);
    ASSERT_EQ(quiet.analysis.Calculate(), 1);
    EXPECT_EQ(quiet.run->GetAlarmCount(), 0);
    EXPECT_NEAR(quiet.rate(0, 0), 0.001, kTolerance);
}

TEST(RampUpResults, CureTimeAlarmWhenTheTargetIsReachedTooSoon)
{
    struct Case {
        const char* name;
        double target;
        long long limit;
        int fires;
    };
    // 120 is first reached at 90 s.
    const Case cases[] = {
        {"reached sooner than the limit", 120.0, 100000, 1},
        {"reached at the limit", 120.0, 90000, 0},
        {"never reached", 500.0, 100000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RampRun f({30000});
        f.parameters->SetNominalCureTemperature(CDegreesC(c.target, kUnitCelsius));
        auto* rule = new CAlarmParametersTime(CRampUpAnalysisParameters::alarmNominalCureTime,
                                              CMilliseconds(c.limit), 1);
        rule->GetProbes()->AddProbe(-1);
        f.parameters->AddAlarmParameters(rule);
        ASSERT_EQ(f.analysis.Calculate(), 1);
        // The flag doubles as the expected number of alarms.
        ASSERT_EQ(f.run->GetAlarmCount(), c.fires);
        EXPECT_EQ(f.results()->GetPassFailStatus(), c.fires ? 0 : 2);
        if (c.fires) {
            const CAlarm* alarm = f.run->GetAlarm(0);
            EXPECT_EQ(alarm->GetTextCode(), 34121);
            EXPECT_EQ(alarm->GetValueFormat(), CAlarm::formatDuration);
            EXPECT_EQ(alarm->GetAbove(), 0);
            // The cure time belongs to no period, hence -1.
            EXPECT_EQ(alarm->m_nItemIndex, -1);
            // Counted from the start of the trace; from the ramp start at 60 s it would be 30000.
            EXPECT_DOUBLE_EQ(alarm->GetMeasuredValue(), 90000.0);
            EXPECT_DOUBLE_EQ(alarm->GetLimit(), static_cast<double>(c.limit));
        }
    }
}

} // namespace

}  // namespace ramp_up_results_test

// A run laid over another only to be compared is checked against the alarm
// rules like the run itself: its row beyond a limit is flagged and the alarm
// goes into its own list (the report lists it under the overlay's name); the
// run it lies on counts the alarms of multi-logger members alone, so its
// verdict stays its own. A member of a multi-logger run set shown as an
// overlay raises its alarms as the run does. One table over the analysis
// kinds that flag their rows.
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/results/maximum_minimum_analysis_results.h"
#include "kalvix/analysis/results/peak_difference_analysis_results.h"
#include "kalvix/analysis/results/rise_fall_analysis_results.h"
#include "kalvix/analysis/results/slope_analysis_results.h"
#include "kalvix/analysis/results/temperature_difference_analysis_results.h"
#include "kalvix/analysis/results/time_at_measurement_analysis_results.h"
#include "kalvix/analysis/tests/results_run_fixture.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/parameters/peak_difference_analysis_parameters.h"
#include "kalvix/model/parameters/rise_fall_analysis_parameters.h"
#include "kalvix/model/parameters/rise_fall_range.h"
#include "kalvix/model/parameters/slope_analysis_parameters.h"
#include "kalvix/model/parameters/temperature_difference_analysis_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace overlay_alarm_rows_test {

using results_run::TestRun;
using results_run::Trace;

// What one calculation left: whether the first row is flagged, and the
// alarms the run raised.
struct SOutcome
{
    // A failed calculation hands back these defaults: the flag false and the count -1. Both checks
    // in the test then fail, and -1 stays distinct from the 0 of a run that was calculated and
    // raised nothing.
    bool flagged = false;
    int alarms = -1;
};

enum class ERole { plainRun, overlay, multiLoggerMember };

// A multi-logger member gets both flags, since it is an overlay as well; the plain run gets
// neither. The functions below call this before they calculate, because the role has to be on the
// run by the time its rules are checked.
void TakeRole(CVekfile& run, ERole role)
{
    run.m_bIsOverlay = role != ERole::plainRun ? 1 : 0;
    run.m_bMultiLogger = role == ERole::multiLoggerMember ? 1 : 0;
}

// A rise from 20 to 120 and back, one reading a second.
const std::vector<double> kRiseAndFall = {20, 40, 60, 80, 100, 120, 120, 100, 80, 60, 40, 20};

// This function and the five after it share one shape: build a run, give it its role, attach one
// rule the readings break, calculate, then read the first row and the run's alarm count. Here the
// curve peaks at 120 against a limit of 100.
SOutcome MaximumAbove(ERole role)
{
    TestRun run;
    run.Add(Trace(1, kRiseAndFall));
    TakeRole(*run.get(), role);
    CMaximumMinimumAnalysis analysis;
    auto* parameters = new CMaximumMinimumAnalysisParameters;
    // Rules the new parameters may already hold are removed, so that the alarm count depends on
    // the one rule added next.
    parameters->DeleteAlarmParameters();
    parameters->AddAlarmParameters(
        new CAlarmParametersDouble(CMaximumMinimumAnalysisResults::alarmMaximumAbove, 100.0, 1));
    analysis.SetParameters(parameters);
    analysis.SetVekfile(run.get());
    analysis.SetFlags(0x1);
    // Without a successful calculation there may be no row to read, so the empty outcome is
    // returned before the results are touched.
    if (analysis.Calculate() != 1)
        return {};
    const auto* results = dynamic_cast<CMaximumMinimumAnalysisResults*>(analysis.GetResults());
    return {results->GetResult(0, 0)->HasAlarm() != 0, run->GetAlarmCount()};
}

// Drawn as straight lines between readings, the curve passes 90 at 3.5 s going up and at 7.5 s
// coming down, so it stays above the level longer than the 3000 ms the rule allows.
SOutcome TimeAboveTooLong(ERole role)
{
    TestRun run;
    run.Add(Trace(1, kRiseAndFall));
    TakeRole(*run.get(), role);
    CTimeAtMeasurementAnalysis analysis;
    auto* parameters = new CTimeAtMeasurementAnalysisParameters;
    parameters->AddLevel(90.0, 1, -1);   // above 90 for 5 s
    auto* rule = new CAlarmParametersTime;
    rule->SetAlarmId(CTimeAtMeasurementAnalysisResults::alarmAboveTooLong);
    rule->SetActive(1);
    rule->SetLevelIndex(-1);
    rule->SetValue(CMilliseconds(3000));
    parameters->AddAlarmParameters(rule);
    analysis.SetParameters(parameters);
    analysis.SetFlags(3);
    analysis.SetVekfile(run.get());
    if (analysis.Calculate() != 1)
        return {};
    const auto* results = dynamic_cast<CTimeAtMeasurementAnalysisResults*>(analysis.GetResults());
    return {results->GetResult(0, 0, 0)->HasAlarm() != 0, run->GetAlarmCount()};
}

// The climb is 20 in 1000 ms, and over the period of 2000 ms it is 40 / 2000, the same 0.02 per
// ms. That is four times the limit of 0.005.
SOutcome SteepestRiseAbove(ERole role)
{
    TestRun run;
    run.Add(Trace(1, kRiseAndFall));
    TakeRole(*run.get(), role);
    CSlopeAnalysis analysis;
    auto* parameters = new CSlopeAnalysisParameters;
    parameters->DeleteAlarmParameters();
    parameters->SetSlopePeriod(CMilliseconds(2000));
    parameters->SetNegativeSlopePeriod(CMilliseconds(2000));
    auto* rule = new CAlarmParametersDouble(0x1, 0.005, 1);   // 0.02 per ms rises
    rule->GetProbes()->AddProbe(-1);
    parameters->AddAlarmParameters(rule);
    analysis.SetParameters(parameters);
    analysis.SetVekfile(run.get());
    analysis.SetFlags(0x3);
    if (analysis.Calculate() != 1)
        return {};
    const auto* results = dynamic_cast<CSlopeAnalysisResults*>(analysis.GetResults());
    return {results->GetSlopeResult(0, 0)->HasAlarm() != 0, run->GetAlarmCount()};
}

// The curve crosses 50 at 1.5 s and reaches 100 at 4 s, so the rise through the range takes 2.5 s
// against a limit of 500 ms.
SOutcome RiseTooLong(ERole role)
{
    TestRun run;
    run.Add(Trace(1, kRiseAndFall));
    TakeRole(*run.get(), role);
    CRiseFallAnalysis analysis;
    auto* parameters = new CRiseFallAnalysisParameters;
    parameters->DeleteAlarmParameters();
    CRiseFallRange range;
    range.SetLow(50.0);
    range.SetHigh(100.0);
    parameters->AddRange(range);
    auto* rule = new CAlarmParametersTime;
    rule->SetAlarmId(16);   // the rise takes longer than its limit
    rule->SetActive(1);
    rule->SetItemIndex(-1);
    rule->GetProbes()->SelectAll();
    rule->SetValue(CMilliseconds(500));
    parameters->AddAlarmParameters(rule);
    analysis.SetParameters(parameters);
    analysis.SetFlags(0x3);
    analysis.SetVekfile(run.get());
    if (analysis.Calculate() != 1)
        return {};
    const auto* results = dynamic_cast<CRiseFallAnalysisResults*>(analysis.GetResults());
    return {results->GetResult(0, 0)->HasAlarm() != 0, run->GetAlarmCount()};
}

// The two probes agree at the first reading and are 20 apart at the second, against a limit of 1.
SOutcome PeakDifferenceAbove(ERole role)
{
    TestRun run;
    run.Add(Trace(1, {10, 10}));
    run.Add(Trace(2, {10, 30}));
    TakeRole(*run.get(), role);
    CPeakDifferenceAnalysis analysis;
    auto* parameters = new CPeakDifferenceAnalysisParameters;
    parameters->DeleteAlarmParameters();
    auto* rule = new CAlarmParametersDouble(1, 1.0);
    rule->SetActive(1);
    parameters->AddAlarmParameters(rule);
    auto* options = new CPeakDifferenceAnalysisDisplayOptions;
    // In this order the probes of one run are compared with each other, which is what the two
    // traces above are built for.
    options->SetSortBy(1);
    analysis.SetParameters(parameters);
    analysis.SetDisplayOptions(options);
    analysis.SetVekfile(run.get());
    analysis.CreateResults();
    if (analysis.Calculate() != 1)
        return {};
    const auto* results = dynamic_cast<CPeakDifferenceAnalysisResults*>(analysis.GetResults());
    return {results->GetResultAt(0, 0)->HasAlarm() != 0, run->GetAlarmCount()};
}

SOutcome TemperatureDifferenceBeyond(ERole role)
{
    TestRun run;
    run.Add(Trace(1, {100, 100}));
    run.Add(Trace(2, {20, 20}));
    TakeRole(*run.get(), role);
    CTemperatureDifferenceAnalysis analysis;
    auto* parameters = new CTemperatureDifferenceAnalysisParameters;
    // Unlike the functions above, this one keeps the rule that comes with the parameters and just
    // switches it on. Its limit is not set here, so the constant 80 between the probes has to lie
    // beyond the default one.
    parameters->GetAlarmParameters(0)->SetActive(1);
    analysis.SetParameters(parameters);
    analysis.SetVekfile(run.get());
    analysis.CreateResults();
    if (analysis.Calculate() != 1)
        return {};
    const auto* results = dynamic_cast<CTemperatureDifferenceAnalysisResults*>(analysis.GetResults());
    return {results->GetResultAt(0, 0)->HasAlarm() != 0, run->GetAlarmCount()};
}

// Six kinds in three roles make 18 checks. Each builds a run of its own, so no alarm carries over
// from one check to the next.
TEST(OverlayAlarmRows, AnOverlayIsFlaggedLikeTheRunAndKeepsItsOwnAlarms)
{
    struct SKind
    {
        const char* name;
        std::function<SOutcome(ERole)> check;
    };
    const SKind kinds[] = {
        {"maximum above", MaximumAbove},
        {"time above a level too long", TimeAboveTooLong},
        {"steepest rise above", SteepestRiseAbove},
        {"rise too long", RiseTooLong},
        {"peak difference above", PeakDifferenceAbove},
        {"temperature difference beyond", TemperatureDifferenceBeyond},
    };
    struct SRole
    {
        const char* name;
        ERole role;
        // Whether the run must end with at least one alarm. It is true for all three roles, so a
        // role that silenced the rules would fail here.
        bool raises;
    };
    const SRole roles[] = {
        {"the run itself", ERole::plainRun, true},
        {"an overlay laid over it", ERole::overlay, true},
        {"a member of a multi-logger run set", ERole::multiLoggerMember, true},
    };
    for (const SKind& kind : kinds)
        for (const SRole& role : roles) {
            SCOPED_TRACE(std::string(kind.name) + ", " + role.name);
            const SOutcome outcome = kind.check(role.role);
            EXPECT_TRUE(outcome.flagged) << "the row beyond the limit is flagged";
            // Just the presence of alarms is compared, not their number. The -1 of a failed
            // calculation counts as none.
            EXPECT_EQ(outcome.alarms > 0, role.raises);
        }
}

}  // namespace overlay_alarm_rows_test

/*
 * Checks when an analysis reports active alarms, which depends on its type, its flags and where
 * its alarm parameters are kept. The solar and F0 tests attach a parameter record directly to the
 * analysis, while the humidity test puts records into a run's recipe and gives the analysis only
 * the run. Each test switches on a single alarm and compares HasActiveAlarms with 0 or 1, so the
 * answer can be traced to that alarm.
 */
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/tests/results_run_fixture.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/f0_analysis_parameters.h"
#include "kalvix/model/parameters/humidity_analysis_parameters.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/parameters/solar_analysis_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace kind_alarms_test {

using namespace results_run;

namespace {

// Switches on the first alarm parameter of the list with the id.
void Activate(CAnalysisParameters& parameters, int id)
{
    // Only the first match is enabled; a later rule with the same id keeps its state. With no
    // match, the loop falls through and a new rule is appended.
    for (int i = 0; i < parameters.GetAlarmParametersCount(); ++i)
        if (parameters.GetAlarmParameters(i)->GetAlarmId() == id) {
            parameters.GetAlarmParameters(i)->SetEnabled(1);
            return;
        }
    parameters.AddAlarmParameters(new CAlarmParametersDouble(id, 0.0, 1));
}

// Recipe parameters of a type for the humidity instance, with one active
// alarm when asked.
CAnalysisParameters* HumidityInstance(CAnalysisParameters* parameters, bool active)
{
    // Rules the constructor may have added are dropped first, so that the active argument alone
    // decides whether the record has an alarm.
    parameters->DeleteAlarmParameters();
    parameters->SetInstance(3);
    if (active)
        parameters->AddAlarmParameters(new CAlarmParametersDouble(1, 0.0, 1));
    return parameters;
}

}  // namespace

TEST(KindAlarms, SolarKindsWatchTheirOwnIds)
{
    struct Case {
        short type;
        int list;   // 0 max/min, 1 time-at, 2 slope
        int id;
        int expected;
    };
    // The two types split the max/min ids: 2048 counts for 27 but not for 28, and id 1 the other
    // way round. Time-at and slope rows expect 1 for type 28, while the time-at row of type 27
    // expects 0.
    const Case cases[] = {
        {27, 0, 2048, 1}, {27, 0, 4096, 1}, {27, 0, 1, 0}, {27, 1, 1, 0},
        {28, 0, 1, 1},    {28, 0, 512, 1},  {28, 0, 2048, 0}, {28, 1, 2, 1}, {28, 2, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << "/" << c.list << "/" << c.id);
        CSolarAnalysis analysis;
        analysis.SetType(c.type);
        auto* parameters = new CSolarAnalysisParameters;
        analysis.SetParameters(parameters);
        // Baseline: new parameters report nothing, so a later 1 comes from Activate.
        EXPECT_EQ(analysis.HasActiveAlarms(), 0);
        // The order must match the list codes in Case, as c.list indexes this array.
        CAnalysisParameters* lists[] = {&parameters->GetMaximumMinimumParameters(),
                                        &parameters->GetTimeAtParameters(), &parameters->GetSlopeParameters()};
        Activate(*lists[c.list], c.id);
        EXPECT_EQ(analysis.HasActiveAlarms(), c.expected);
    }
}

TEST(KindAlarms, F0VariantWithoutFlagsHasNoAlarms)
{
    CF0Analysis analysis;
    auto* parameters = new CF0AnalysisParameters;
    parameters->AddAlarmParameters(new CAlarmParametersDouble(1, 0.0, 1));
    analysis.SetParameters(parameters);
    EXPECT_EQ(analysis.HasActiveAlarms(), 1);
    analysis.SetType(24);
    // The alarm stays enabled throughout; for type 24 flags 0 hides it, and flags 1 below brings
    // it back.
    analysis.SetFlags(0);
    EXPECT_EQ(analysis.HasActiveAlarms(), 0);
    analysis.SetFlags(1);
    EXPECT_EQ(analysis.HasActiveAlarms(), 1);
}

TEST(KindAlarms, HumidityAsksItsRecipeKindsInOrder)
{
    struct Case {
        bool humidity, extremes, timeAt;
        int expected;
    };
    // At most one kind is active per row, so a kind left unasked would turn its row's 1 into 0.
    const Case cases[] = {
        {false, false, false, 0}, {true, false, false, 1}, {false, true, false, 1}, {false, false, true, 1},
    };
    for (const Case& c : cases) {
        TestRun run;
        run.recipe->AddAnalysisParameters(HumidityInstance(new CHumidityAnalysisParameters, c.humidity));
        run.recipe->AddAnalysisParameters(HumidityInstance(new CMaximumMinimumAnalysisParameters(3), c.extremes));
        run.recipe->AddAnalysisParameters(HumidityInstance(new CTimeAtMeasurementAnalysisParameters(3), c.timeAt));
        CHumidityAnalysis analysis;
        // SetParameters is not called here, so an alarm can only be found through the run's
        // recipe.
        analysis.SetVekfile(run.get());
        EXPECT_EQ(analysis.HasActiveAlarms(), c.expected);
    }
    CHumidityAnalysis without;   // no run, no parameters
    EXPECT_EQ(without.HasActiveAlarms(), 0);
}

}  // namespace kind_alarms_test

// Limit records for the report tests: a logger's pass/fail limits with
// cure schedules and levels, and F0 lethality sets in a recipe.
#pragma once

#include "kalvix/model/curves/cure_schedule.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/f0_analysis_parameters.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/parameters/vantrel_value_analysis_parameters.h"
#include "kalvix/model/recipes/oven_pass_fail_parameters.h"
#include "kalvix/model/recipes/recipe.h"

#include <memory>

namespace limits_fixture {

// A limits record whose recipe holds product value parameters with the
// given cure schedules, time-at-level parameters with the given levels and
// maximum/minimum parameters with a peak limit of 250 degrees.
inline std::unique_ptr<COvenPassFailParameters> MakeLimits(int schedules, int levels)
{
    auto limits = std::make_unique<COvenPassFailParameters>();
    limits->m_bValueTest = 1;
    CRecipe& recipe = *limits->GetRecipe();
    auto* value = new CVantrelValueAnalysisParameters;
    for (int i = 0; i < schedules; ++i) {
        CCureSchedule schedule;
        schedule.SetTemperature3(CDegreesC(120.0 + i, kUnitCelsius));
        schedule.SetTime3(CMilliseconds(600000));
        schedule.SetTemperature2(CDegreesC(140.0, kUnitCelsius));
        schedule.SetTemperature1(CDegreesC(160.0, kUnitCelsius));
        schedule.SetLowerTemperatureLimit(CDegreesC(110.0, kUnitCelsius));
        schedule.SetUpperTemperatureLimit(CDegreesC(180.0, kUnitCelsius));
        value->AddCureSchedule(schedule);
    }
    value->DeleteAlarmParameters();
    // A number as the lower limit prints; a time as the upper does not.
    value->AddAlarmParameters(new CAlarmParametersDouble(2, 85.4, 1, 0));
    value->AddAlarmParameters(new CAlarmParametersTime(1, CMilliseconds(60000), 1, 0));
    recipe.AddAnalysisParameters(value);
    auto* level = new CTimeAtMeasurementAnalysisParameters;
    for (int k = 0; k < levels; ++k)
        level->AddLevel(150.0 + 10.0 * k, 1, -1);
    level->DeleteAlarmParameters();
    // A time as the minimum prints; a number as the maximum does not.
    level->AddAlarmParameters(new CAlarmParametersTime(2, CMilliseconds(90000), 1, 0));
    level->AddAlarmParameters(new CAlarmParametersDouble(1, 5.0, 1, 0));
    recipe.AddAnalysisParameters(level);
    auto* peak = new CMaximumMinimumAnalysisParameters;
    peak->DeleteAlarmParameters();
    peak->AddAlarmParameters(new CAlarmParametersDouble(1, 250.0, 1, -1));
    recipe.AddAnalysisParameters(peak);
    return limits;
}

// F0 parameters with `sets` lethality sets named "Set 1".. in the recipe.
inline CF0AnalysisParameters* AddF0Parameters(CRecipe& recipe, int sets, short typeCode = CF0AnalysisParameters::kTypeCode)
{
    auto* f0 = new CF0AnalysisParameters;
    f0->SetType(typeCode);
    f0->RemoveAllLethalityParameters();
    for (int v = 0; v < sets; ++v) {
        CString name;
        name.Format("Set %d", v + 1);
        f0->AddLethalityParameters(new CLethalityParameters(CDegreesC(121.1, kUnitCelsius), CDegreesC(10.0, kUnitCelsius),
                                                            CMilliseconds(60000), name));
    }
    recipe.AddAnalysisParameters(f0);
    return f0;
}

} // namespace limits_fixture

// Parameters of every analysis kind the factory knows, for a run calculated
// with one analysis of every kind (the results-set tests and the run core
// benchmark): time at 180 degrees and above, a rise/fall range of 50 to 200
// degrees, F0 at 121.1 degrees (z = 10 degrees, D = 1 min), slopes over
// 10 s, and the furnace survey's set points as the caller gives them.
#pragma once

#include "kalvix/model/documents/analysis_parameters_file.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/analysis_parameters.h"
#include "kalvix/model/parameters/f0_analysis_parameters.h"
#include "kalvix/model/parameters/rise_fall_analysis_parameters.h"
#include "kalvix/model/parameters/rise_fall_range.h"
#include "kalvix/model/parameters/slope_analysis_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"

#include <vector>

namespace every_kind {

constexpr double kTimeAtLevel = 180.0;

// Adds the parameters to the recipe; with alarmsOn every alarm rule of
// every kind is switched on.
inline void AddEveryKindParameters(CRecipe& recipe, const std::vector<CFurnaceSurveyAnalysisSetPoint>& setPoints,
                                   bool alarmsOn)
{
    for (int type = 2; type <= 29; ++type) {
        CAnalysisParameters* parameters = CreateAnalysisParameters(type);
        if (parameters == nullptr)
            continue;
        if (auto* timeAt = dynamic_cast<CTimeAtMeasurementAnalysisParameters*>(parameters)) {
            timeAt->ClearLevels();
            timeAt->AddLevel(kTimeAtLevel, 1, -1);
        }
        if (auto* riseFall = dynamic_cast<CRiseFallAnalysisParameters*>(parameters)) {
            CRiseFallRange range;
            range.SetLow(50.0);
            range.SetHigh(200.0);
            riseFall->ClearRanges();
            riseFall->AddRange(range);
        }
        if (auto* f0 = dynamic_cast<CF0AnalysisParameters*>(parameters)) {
            f0->SetReferenceTemperature(0, CDegreesC(121.1, kUnitCelsius));
            f0->SetZValue(0, CDegreesC(10.0, kUnitCelsius));
            f0->SetDValue(0, CMilliseconds(60000));
        }
        if (auto* survey = dynamic_cast<CFurnaceSurveyAnalysisParameters*>(parameters))
            for (const CFurnaceSurveyAnalysisSetPoint& point : setPoints)
                survey->AddSetPoint(point);
        if (auto* slope = dynamic_cast<CSlopeAnalysisParameters*>(parameters)) {
            slope->SetSlopePeriod(CMilliseconds(10000));
            slope->SetNegativeSlopePeriod(CMilliseconds(10000));
        }
        if (alarmsOn)
            for (int i = 0; i < parameters->GetAlarmParametersCount(); ++i)
                parameters->GetAlarmParameters(i)->SetEnabled(1);
        recipe.AddAnalysisParameters(parameters);
    }
}

} // namespace every_kind

// Furnace surveys on the run: the set-point windows and the zoom shift by the
// probes' first samples.
#include "kalvix/model/run/vekfile.h"

#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"

#include <limits>

void CVekfile::ShiftZoomByProbeStart(CZoom& zoom, int measurementType) const
{
    long long earliest = std::numeric_limits<long long>::max();
    for (const CProbeResult* probe : m_aProbeResults) {
        CMilliseconds first;
        if (probe && probe->GetMeasurementType() == measurementType && probe->GetSampleCount() > 0 &&
            probe->GetSampleTime(0, first))
            earliest = std::min(earliest, first.GetMilliseconds());
    }
    if (earliest == std::numeric_limits<long long>::max())
        return;
    zoom.SetStartTime(zoom.GetStartTime() + CMilliseconds(earliest));
    zoom.SetEndTime(zoom.GetEndTime() + CMilliseconds(earliest));
}

int CVekfile::CalculateSetPointTimes(bool force, bool fixedDuration)
{
    CRecipe* recipe = GetRecipe();
    auto* parameters = recipe ? dynamic_cast<CFurnaceSurveyAnalysisParameters*>(recipe->FindAnalysisParameters(
                                    CFurnaceSurveyAnalysisParameters::kTypeCode, 0))
                              : nullptr;
    if (!parameters)
        return 0;
    const int n = parameters->GetSetPointCount();
    for (int i = 0; i < n; ++i) {
        CFurnaceSurveyAnalysisSetPoint* point = parameters->GetSetPoint(i);
        if (!force && point->GetDuration().GetMilliseconds() != 0)
            continue;
        const CFurnaceSurveyAnalysisSetPoint* previous = i > 0 ? parameters->GetSetPoint(i - 1) : nullptr;
        const CFurnaceSurveyAnalysisSetPoint* next = i + 1 < n ? parameters->GetSetPoint(i + 1) : nullptr;
        const CDegreesC t = point->GetSetPointTemperature();
        const bool risingFromPrevious = !previous || previous->GetSetPointTemperature() == t ||
                                        previous->GetSetPointTemperature() < t;
        const bool sameAsNext = next && next->GetSetPointTemperature() == t;
        const bool risingToNext = next && !sameAsNext ? t < next->GetSetPointTemperature() : n != 1;
        point->DetectWindow(this, parameters, previous != nullptr,
                            previous ? previous->GetEndTime() : CMilliseconds(0), fixedDuration || sameAsNext,
                            risingFromPrevious, risingToNext);
    }
    return 1;
}

// A furnace-survey run for the searches and checks over its probes: an
// oven, a product and a recipe that holds the survey parameters, with probe
// traces from literal values.
#pragma once

#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"

#include <memory>
#include <utility>
#include <vector>

namespace survey_run {

// A survey run: oven, product and a recipe holding the survey parameters;
// probes sampled every `interval` ms from run time 0.
struct SurveyRun
{
    std::unique_ptr<CVekfile> run = std::make_unique<CVekfile>(0);
    CFurnaceSurveyAnalysisParameters* survey = new CFurnaceSurveyAnalysisParameters;

    SurveyRun()
    {
        auto* file = new CProcessFile;
        file->SetOven(new COven, 0);
        file->SetProduct(new CProduct);
        auto* recipe = new CReflowRecipe;
        recipe->AddAnalysisParameters(survey);
        file->SetRecipe(recipe, 0);
        run->SetProcessFile(file);
        survey->SetStabilizeByTimeTime(CMilliseconds(0));
    }
    void Add(int number, const std::vector<double>& values, long long interval, int measurementType = 0)
    {
        auto* probe = new CProbeResult(number);
        probe->SetMeasurementType(measurementType);
        probe->SetProbeType(2);
        probe->SetData(values.data(), static_cast<int>(values.size()), CMilliseconds(interval), 0);
        run->AddProbeResult(probe);
    }
    CFurnaceSurveyAnalysisSetPoint* AddSetPoint(double temperature, double tolerance)
    {
        CFurnaceSurveyAnalysisSetPoint point;
        point.SetSetPointTemperature(CDegreesC(temperature, kUnitCelsius));
        point.SetLowerTolerance(CDegreesC(-tolerance, kUnitCelsius));
        point.SetUpperTolerance(CDegreesC(tolerance, kUnitCelsius));
        return survey->AddSetPoint(point);
    }
};

inline std::vector<double> Steps(const std::vector<std::pair<int, double>>& runs)
{
    std::vector<double> values;
    for (const auto& [count, value] : runs)
        values.insert(values.end(), static_cast<size_t>(count), value);
    return values;
}

}  // namespace survey_run

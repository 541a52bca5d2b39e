#include "kalvix/analysis/recipe_parameter_updates.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/model/parameters/rise_fall_analysis_parameters.h"
#include "kalvix/model/parameters/slope_analysis_parameters.h"
#include "kalvix/model/recipes/food_recipe.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/model/run/vekfile.h"

#include <cmath>
#include <functional>

namespace {

// Every analysis of the run's sets of the type and instance that has
// parameters of its own, with the set it sits in.
void ForEachOwnParameters(const CVekfile& run, int type, int instance,
                          const std::function<void(const CResultsSet&, CAnalysisParameters&)>& visit)
{
    for (int s = 0; s < run.GetResultsSetCount(); ++s) {
        const CResultsSet* set = run.GetResultsSet(s);
        for (int a = 0; set && a < set->GetAnalysisCount(); ++a) {
            CAnalysis* analysis = set->GetAnalysis(a);
            if (analysis && analysis->GetType() == type && analysis->GetInstance() == instance &&
                analysis->GetParameters())
                visit(*set, *analysis->GetParameters());
        }
    }
}

// Within 1e-9 of each other, both set.
bool SameThreshold(double a, double b)
{
    return IsValidValue(a) && IsValidValue(b) && std::fabs(a - b) <= 1e-9;
}

}  // namespace

int ApplyRecipeRiseFallParameters(CVekfile* run, int instance)
{
    const auto* recipe = run ? dynamic_cast<const CFoodRecipe*>(run->GetRecipe()) : nullptr;
    const auto* chill =
        recipe ? dynamic_cast<const CRiseFallAnalysisParameters*>(recipe->GetRiseFallParameters()) : nullptr;
    if (!chill)
        return 0;
    int updated = 0;
    ForEachOwnParameters(*run, 4, instance, [&](const CResultsSet& set, CAnalysisParameters& own) {
        auto* parameters = dynamic_cast<CRiseFallAnalysisParameters*>(&own);
        if (set.GetKind() == 1 && set.GetCategory() == 3 && parameters) {
            *parameters = *chill;
            updated = 1;
        }
    });
    return updated;
}

int ApplyRecipeSlopeParameters(CVekfile* run, int instance)
{
    CRecipe* recipe = run ? run->GetRecipe() : nullptr;
    auto* slope = recipe ? dynamic_cast<CSlopeAnalysisParameters*>(recipe->FindAnalysisParameters(5, instance))
                         : nullptr;
    if (!slope)
        return 0;
    const auto* reflow = dynamic_cast<const CReflowRecipe*>(recipe);
    const double threshold = reflow ? reflow->GetReflowTemperature().GetCelsius() : 0.0;
    int changed = 0;
    if (!SameThreshold(slope->GetThresholdTemperature(), threshold)) {
        slope->SetThresholdTemperature(threshold);
        changed = 1;
    }
    ForEachOwnParameters(*run, 5, instance, [&](const CResultsSet&, CAnalysisParameters& own) {
        auto* parameters = dynamic_cast<CSlopeAnalysisParameters*>(&own);
        if (!parameters || parameters == slope)
            return;
        if (parameters->GetSlopePeriod() != slope->GetSlopePeriod()) {
            parameters->SetSlopePeriod(slope->GetSlopePeriod());
            changed = 1;
        }
        parameters->SetSeparateNegativePeriod(slope->GetSeparateNegativePeriod());
        if (parameters->GetNegativeSlopePeriod() != slope->GetNegativeSlopePeriod()) {
            parameters->SetNegativeSlopePeriod(slope->GetNegativeSlopePeriod());
            changed = 1;
        }
        if (!SameThreshold(parameters->GetThresholdTemperature(), threshold)) {
            parameters->SetThresholdTemperature(threshold);
            changed = 1;
        }
    });
    return changed;
}

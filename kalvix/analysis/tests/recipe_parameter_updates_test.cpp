/*
 * Checks that a recipe's slope and rise/fall settings reach the analyses a run already holds, and
 * that an update returns 1 after a change and 0 when there was nothing to do. Both tests give the
 * run's recipe its records, add results sets whose analyses have parameters of their own, apply
 * the update and read those parameters back.
 */
#include "kalvix/analysis/recipe_parameter_updates.h"

#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/analysis/tests/results_run_fixture.h"
#include "kalvix/model/parameters/rise_fall_analysis_parameters.h"
#include "kalvix/model/parameters/rise_fall_range.h"
#include "kalvix/model/parameters/slope_analysis_parameters.h"
#include "kalvix/model/recipes/food_recipe.h"

#include <gtest/gtest.h>

namespace recipe_parameter_updates_test {

using namespace results_run;

namespace {

// A results set of one analysis with parameters of its own.
template <class Analysis, class Parameters>
Parameters* AddOwnSet(TestRun& run, Parameters* parameters, int kind = 0, int category = 0)
{
    Analysis analysis;
    analysis.SetParameters(parameters);
    CResultsSet set;
    set.SetKind(kind);
    set.SetCategory(category);
    set.AddAnalysis(&analysis);
    run->AddResultsSet(set);
    // The set and the analysis above are locals, so the parameters are fetched from the set the
    // run holds, the last one added. Tests must watch this pointer, which is null if the
    // parameters are of another type.
    CResultsSet* kept = run->GetResultsSet(run->GetResultsSetCount() - 1);
    return dynamic_cast<Parameters*>(kept->GetAnalysis(0)->GetParameters());
}

}  // namespace

TEST(RecipeParameterUpdates, SlopeAnalysesFollowTheRecipe)
{
    TestRun run;
    run.recipe->SetReflowTemperature(CDegreesC(217.0, kUnitCelsius));
    auto* recipeSlope = new CSlopeAnalysisParameters;
    recipeSlope->SetSlopePeriod(CMilliseconds(20000));
    run.recipe->AddAnalysisParameters(recipeSlope);
    CSlopeAnalysisParameters* own = AddOwnSet<CSlopeAnalysis>(run, new CSlopeAnalysisParameters);
    ASSERT_NE(own, nullptr);
    // Both the recipe's record and the set's own change here, yet the result is 1, so it does not
    // count every record touched.
    EXPECT_EQ(ApplyRecipeSlopeParameters(run.get(), 0), 1);
    EXPECT_DOUBLE_EQ(recipeSlope->GetThresholdTemperature(), 217.0);
    EXPECT_DOUBLE_EQ(own->GetThresholdTemperature(), 217.0);
    EXPECT_EQ(own->GetSlopePeriod().GetMilliseconds(), 20000);
    EXPECT_EQ(ApplyRecipeSlopeParameters(run.get(), 0), 0);   // nothing left to change

    // Any other recipe kind: every threshold becomes 0.
    auto* food = new CFoodRecipe;
    auto* foodSlope = new CSlopeAnalysisParameters;
    // A threshold other than 0 to start with, so that the 0 expected below can only come from the
    // update.
    foodSlope->SetThresholdTemperature(150.0);
    food->AddAnalysisParameters(foodSlope);
    run.file->SetRecipe(food, 1);
    EXPECT_EQ(ApplyRecipeSlopeParameters(run.get(), 0), 1);
    EXPECT_DOUBLE_EQ(foodSlope->GetThresholdTemperature(), 0.0);
    EXPECT_DOUBLE_EQ(own->GetThresholdTemperature(), 0.0);
    EXPECT_EQ(ApplyRecipeSlopeParameters(nullptr, 0), 0);
}

TEST(RecipeParameterUpdates, ChillAnalysesTakeTheFoodRecipesChillParameters)
{
    TestRun run;
    EXPECT_EQ(ApplyRecipeRiseFallParameters(run.get(), 3), 0);   // a reflow recipe has none
    auto* food = new CFoodRecipe;
    run.file->SetRecipe(food, 1);
    auto* chill = dynamic_cast<CRiseFallAnalysisParameters*>(food->GetRiseFallParameters());
    ASSERT_NE(chill, nullptr);
    chill->AddRange(CRiseFallRange());
    auto* inChillSet = new CRiseFallAnalysisParameters;
    inChillSet->SetInstance(3);
    CRiseFallAnalysisParameters* updated = AddOwnSet<CRiseFallAnalysis>(run, inChillSet, 1, 3);
    CRiseFallAnalysisParameters* elsewhere = AddOwnSet<CRiseFallAnalysis>(run, new CRiseFallAnalysisParameters, 1, 2);
    // Both analyses get instance 3, so that alone cannot tell them apart; the sets differ in
    // category, 3 against 2.
    run->GetResultsSet(0)->GetAnalysis(0)->SetInstance(3);
    run->GetResultsSet(1)->GetAnalysis(0)->SetInstance(3);
    EXPECT_EQ(ApplyRecipeRiseFallParameters(run.get(), 3), 1);
    // Compared with the recipe's own count, not a literal, so ranges the recipe already held do
    // not matter.
    EXPECT_EQ(updated->GetRangeCount(), chill->GetRangeCount());
    EXPECT_EQ(elsewhere->GetRangeCount(), 0);
}

}  // namespace recipe_parameter_updates_test

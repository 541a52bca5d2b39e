// Oven and solar recipe kinds: comparison and clones keep the kind; solar result masks.
#include "kalvix/model/recipes/kiln_recipe.h"
#include "kalvix/model/recipes/oven_recipe.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/model/recipes/solar_recipe.h"
#include "kalvix/model/parameters/slope_analysis_parameters.h"
#include "kalvix/model/parameters/solar_analysis_parameters.h"

#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

namespace recipe_kinds_test {

namespace {

// Compares objects that agree in everything the test sets, so that only their class can make them
// unequal.
TEST(RecipeKinds, EveryKindClonesAsItselfAndOnlyEqualsItsOwnKind)
{
    // Holding them through base pointers means that Clone and IsEqual have to find the kind at run
    // time.
    std::vector<std::unique_ptr<CRecipe>> kinds;
    kinds.emplace_back(new CRecipe);
    kinds.emplace_back(new COvenRecipe);
    kinds.emplace_back(new CSolarRecipe);
    kinds.emplace_back(new CKilnRecipe);
    kinds.emplace_back(new CReflowRecipe);
    for (auto& r : kinds) {
        r->SetName("same");
        r->SetOvenSettings(COvenSettings(3));
    }
    for (const auto& r : kinds) {
        std::unique_ptr<CRecipe> clone(r->Clone());
        // On dereferenced pointers to polymorphic objects typeid gives the actual class, so a
        // clone cut down to a plain CRecipe would fail here.
        EXPECT_EQ(typeid(*clone), typeid(*r));
        EXPECT_TRUE(clone->IsEqual(*r)) << typeid(*r).name();
        for (const auto& other : kinds) {
            // The same object is skipped, and so is a plain CRecipe on the left side: only a
            // derived kind is required to refuse the others, including the plain one.
            if (other == r || typeid(*r) == typeid(CRecipe))
                continue;
            EXPECT_FALSE(r->IsEqual(*other)) << typeid(*r).name() << " vs " << typeid(*other).name();
        }
    }
}

TEST(RecipeKinds, SolarRecipeHasNoOvenStartAndResultMasksByType)
{
    EXPECT_EQ(CSolarRecipe().GetOvenStart().GetStartMode(), COvenStart::modeNone);
    // Types 12 to 16 have a mask, with the two batch types 14 and 15 sharing theirs; the
    // neighbours 11 and 17 and type 0 must give 0.
    const struct {
        int type, mask;
    } masks[] = {{11, 0}, {12, 28}, {13, 380}, {14, 296}, {15, 296}, {16, 444}, {17, 0}, {0, 0}};
    for (const auto& m : masks)
        EXPECT_EQ(CSolarRecipe::GetSolarResultMask(m.type), m.mask) << m.type;
}

// The solar parameters' nested slope settings follow the recipe's slope
// parameters; periods that are not above 0 become 10 s.
TEST(RecipeKinds, SolarTimesFollowTheRecipeSlopeParameters)
{
    struct Case
    {
        long long slope, negative;
        int separate;
        long long wantSlope, wantNegative;
    };
    // The second row has both periods replaced, 0 as well as -5; the third has only the negative
    // one replaced. The separate switch is passed on unchanged in each row.
    const Case cases[] = {
        {3000, 4000, 1, 3000, 4000},
        {0, -5, 0, 10000, 10000},
        {2500, 0, 1, 2500, 10000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slope);
        CSolarRecipe recipe;
        // The pointer is still used after it is handed to the recipe, which works because the
        // recipe keeps this very object and not a copy.
        auto* slope = new CSlopeAnalysisParameters;
        slope->SetSlopePeriod(CMilliseconds(c.slope));
        slope->SetNegativeSlopePeriod(CMilliseconds(c.negative));
        slope->SetSeparateNegativePeriod(c.separate);
        recipe.AddAnalysisParameters(slope);
        auto* solar = new CSolarAnalysisParameters;
        solar->StartTime = CMilliseconds(7000);
        recipe.AddAnalysisParameters(solar);
        recipe.SyncSolarTimes();
        const CSlopeAnalysisParameters& nested = solar->GetSlopeParameters();
        EXPECT_EQ(nested.GetSlopePeriod().GetMilliseconds(), c.wantSlope);
        EXPECT_EQ(nested.GetNegativeSlopePeriod().GetMilliseconds(), c.wantNegative);
        EXPECT_EQ(nested.GetSeparateNegativePeriod(), c.separate);
        // The recipe's own slope parameters and the solar window stay.
        EXPECT_EQ(slope->GetSlopePeriod().GetMilliseconds(), c.slope);
        EXPECT_EQ(solar->StartTime.GetMilliseconds(), 7000);
    }
    // Without slope parameters the nested settings keep their values.
    CSolarRecipe alone;
    auto* solar = new CSolarAnalysisParameters;
    // The value is noted before syncing, so the test does not depend on what the default period
    // is.
    const long long before = solar->GetSlopeParameters().GetSlopePeriod().GetMilliseconds();
    alone.AddAnalysisParameters(solar);
    alone.SyncSolarTimes();
    EXPECT_EQ(solar->GetSlopeParameters().GetSlopePeriod().GetMilliseconds(), before);
    CSolarRecipe noSolar;
    noSolar.AddAnalysisParameters(new CSlopeAnalysisParameters);
    // Nothing is compared here; the call only has to return when there are no solar parameters to
    // fill.
    noSolar.SyncSolarTimes();
}

// The batch processes keep no time window of their own and no level other
// than the one at 0 °C; a recipe missing either parameter set is left alone.
TEST(RecipeKinds, SolarBatchTypesMeasureTheWholeRunAndMissingParametersChangeNothing)
{
    for (int type : {14, 15}) {
        SCOPED_TRACE(type);
        CSolarRecipe recipe;
        recipe.SetRecipeType(type);
        recipe.AddAnalysisParameters(new CSlopeAnalysisParameters);
        auto* solar = new CSolarAnalysisParameters;
        // The window and both levels start away from the expected result, so each of them has to
        // be changed by ApplyTypeDefaults.
        solar->StartTime = CMilliseconds(7000);
        solar->EndTime = CMilliseconds(9000);
        solar->TimeAtParameters.SetLevel(0, 250.0);
        solar->TimeAtParameters.AddLevel(300.0, 1, -1);
        recipe.AddAnalysisParameters(solar);
        // Has to come after the parameters are added, since it works on those the recipe holds at
        // that moment.
        recipe.ApplyTypeDefaults(1);
        EXPECT_EQ(solar->StartTime.GetMilliseconds(), 0);
        EXPECT_EQ(solar->EndTime.GetMilliseconds(), 0);
        // Of the levels 250 and 300 neither survives: one level at 0 remains, counted above it, so
        // the time above 0 °C is measured.
        ASSERT_EQ(solar->TimeAtParameters.GetLevelCount(), 1);
        EXPECT_EQ(solar->TimeAtParameters.GetLevel(0), 0.0);
        EXPECT_EQ(solar->TimeAtParameters.IsLevelAbove(0), 1);
    }
    // With type 13 but no slope parameters the start time of 7000 set here must stay.
    CSolarRecipe noSlope;
    noSlope.SetRecipeType(13);
    auto* solar = new CSolarAnalysisParameters;
    solar->StartTime = CMilliseconds(7000);
    noSlope.AddAnalysisParameters(solar);
    noSlope.ApplyTypeDefaults(1);
    EXPECT_EQ(solar->StartTime.GetMilliseconds(), 7000);
    // The test sets neither temperature; 300 and 400 are what the solar parameters hold after the
    // call.
    EXPECT_DOUBLE_EQ(solar->GetLowTemperature().GetCelsius(), 300.0);
    EXPECT_DOUBLE_EQ(solar->GetHighTemperature().GetCelsius(), 400.0);
}

}  // namespace

}  // namespace recipe_kinds_test

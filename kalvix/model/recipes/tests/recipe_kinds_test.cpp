// Oven and solar recipe kinds: comparison and clones keep the kind; solar result masks.
#include "kalvix/model/recipes/kiln_recipe.h"
#include "kalvix/model/recipes/oven_recipe.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/model/recipes/solar_recipe.h"

#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

namespace recipe_kinds_test {

namespace {

TEST(RecipeKinds, EveryKindClonesAsItselfAndOnlyEqualsItsOwnKind)
{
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
        EXPECT_EQ(typeid(*clone), typeid(*r));
        EXPECT_TRUE(clone->IsEqual(*r)) << typeid(*r).name();
        for (const auto& other : kinds) {
            if (other == r || typeid(*r) == typeid(CRecipe))
                continue;
            EXPECT_FALSE(r->IsEqual(*other)) << typeid(*r).name() << " vs " << typeid(*other).name();
        }
    }
}

TEST(RecipeKinds, SolarRecipeHasNoOvenStartAndResultMasksByType)
{
    EXPECT_EQ(CSolarRecipe().GetOvenStart().GetStartMode(), COvenStart::modeNone);
    const struct {
        int type, mask;
    } masks[] = {{11, 0}, {12, 28}, {13, 380}, {14, 296}, {15, 296}, {16, 444}, {17, 0}, {0, 0}};
    for (const auto& m : masks)
        EXPECT_EQ(CSolarRecipe::GetSolarResultMask(m.type), m.mask) << m.type;
}

}  // namespace

}  // namespace recipe_kinds_test

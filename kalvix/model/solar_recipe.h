#pragma once

// Recipe of solar-cell firing lines (recipe types 12 to 16).

#include "kalvix/model/recipe.h"

class CSolarRecipe : public CRecipe
{
public:
    CSolarRecipe();
    CSolarRecipe(const CSolarRecipe& other) = default;
    CSolarRecipe& operator=(const CSolarRecipe& other) = default;

    CRecipe* Clone() const override { return new CSolarRecipe(*this); }
    bool IsEqual(const CRecipe& other) const override;

    // Results the solar analysis of a run reports for a recipe type (0 for
    // non-solar types).
    static int GetSolarResultMask(int recipeType);
};

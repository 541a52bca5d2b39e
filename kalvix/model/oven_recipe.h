#pragma once

// Recipe of the industrial-oven industry: the base recipe, compared and
// copied as its own kind.

#include "kalvix/model/recipe.h"

class COvenRecipe : public CRecipe
{
public:
    COvenRecipe() = default;
    COvenRecipe(const COvenRecipe& other) = default;
    COvenRecipe& operator=(const COvenRecipe& other) = default;

    CRecipe* Clone() const override { return new COvenRecipe(*this); }
    bool IsEqual(const CRecipe& other) const override;
};

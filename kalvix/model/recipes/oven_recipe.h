#pragma once

// Recipe of the industrial-oven industry: the base recipe, compared and
// copied as its own kind.

#include "kalvix/model/recipes/recipe.h"

class COvenRecipe : public CRecipe
{
    DECLARE_SERIAL(COvenRecipe)
public:
    static constexpr int kSchema = 1;

    COvenRecipe() = default;
    COvenRecipe(const COvenRecipe& other) = default;
    COvenRecipe& operator=(const COvenRecipe& other) = default;

    bool IsEqual(const CRecipe& other) const override;
    void Serialize(CArchive& ar) override;
    int CreateDefaultAnalyses() override;
    int HasDefaultAnalyses() const override;
};

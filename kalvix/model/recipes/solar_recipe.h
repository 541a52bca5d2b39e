#pragma once

// Recipe of solar-cell firing lines (recipe types 12 to 16).

#include "kalvix/model/recipes/recipe.h"

class CSolarRecipe : public CRecipe
{
    DECLARE_SERIAL(CSolarRecipe)
public:
    static constexpr int kSchema = 1;

    CSolarRecipe();
    CSolarRecipe(const CSolarRecipe& other) = default;
    CSolarRecipe& operator=(const CSolarRecipe& other) = default;

    bool IsEqual(const CRecipe& other) const override;
    void Serialize(CArchive& ar) override;
    int CreateDefaultAnalyses() override;
    int HasDefaultAnalyses() const override;
    // The settings the recipe's process type starts with: the level of the
    // time above it and the temperature band of the solar analysis, and
    // for contact firing the slope periods; Fahrenheit users get round
    // Fahrenheit temperatures. Nothing without the slope and solar
    // parameters.
    void ApplyTypeDefaults(int celsius) override;

    // Results the solar analysis of a run reports for a recipe type (0 for
    // non-solar types).
    static int GetSolarResultMask(int recipeType);

    // The slope settings nested in the recipe's solar parameters (type 28)
    // take the recipe's slope parameters' (type 5) two periods, each 10 s
    // where it is not above 0, and their separate-negative-period switch;
    // nothing without either parameter set.
    void SyncSolarTimes();
};

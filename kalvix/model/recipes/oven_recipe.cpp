/*
 * Adds to the base recipe what is particular to an oven: a comparison that also requires the same
 * kind, a class record stored after the base data, and its set of default analyses.
 */
#include "kalvix/model/recipes/oven_recipe.h"

#include "platform/afx/archive.h"

IMPLEMENT_SERIAL(COvenRecipe, CRecipe, COvenRecipe::kSchema | VERSIONABLE_SCHEMA)

bool COvenRecipe::IsEqual(const CRecipe& other) const
{
    if (this == &other)
        return true;
    return dynamic_cast<const COvenRecipe*>(&other) && CRecipe::IsEqual(other);
}

void COvenRecipe::Serialize(CArchive& ar)
{
    SerializeBase(ar);
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(COvenRecipe));
        return;
    }
    UINT schema = 0;
    ReadKindClass(ar, RUNTIME_CLASS(COvenRecipe), schema);
}

int COvenRecipe::CreateDefaultAnalyses()
{
    // The second numbers, 0 and 3, form the two groups that HasDefaultAnalyses checks, so both
    // lists must change together.
    return BuildDefaultAnalyses({{11, 0, true}, {7, 0, true},  {2, 3, false},  {3, 3, false}, {19, 3, false},
                                 {2, 0, false}, {3, 0, true},  {26, 0, true},  {4, 0, true},  {5, 0, true},
                                 {6, 0, false}, {25, 0, true}, {12, 0, true}, {29, 0, true}});
}

int COvenRecipe::HasDefaultAnalyses() const
{
    return HasAnalyses({{2}, {3, 21}, {4}, {5}, {6}, {7}, {11}, {25}, {26}, {12}, {29}}, 0) &&
           HasAnalyses({{2}, {3}, {19}}, 3);
}

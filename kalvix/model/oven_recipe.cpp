#include "kalvix/model/oven_recipe.h"

bool COvenRecipe::IsEqual(const CRecipe& other) const
{
    if (this == &other)
        return true;
    return dynamic_cast<const COvenRecipe*>(&other) && CRecipe::IsEqual(other);
}

#include "kalvix/model/solar_recipe.h"

CSolarRecipe::CSolarRecipe()
{
    m_ovenStart.SetStartMode(COvenStart::modeNone);
}

bool CSolarRecipe::IsEqual(const CRecipe& other) const
{
    if (this == &other)
        return true;
    return dynamic_cast<const CSolarRecipe*>(&other) && CRecipe::IsEqual(other);
}

int CSolarRecipe::GetSolarResultMask(int recipeType)
{
    switch (recipeType) {
    case 12:
        return 28;
    case 13:
        return 380;
    case 14:
    case 15:
        return 296;
    case 16:
        return 444;
    default:
        return 0;
    }
}

#include "kalvix/model/documents/creation_hooks.h"

#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/recipe.h"

#include <memory>

namespace {

std::unique_ptr<COvenCreator>& OvenHook()
{
    static std::unique_ptr<COvenCreator> hook;
    return hook;
}

std::unique_ptr<CProductCreator>& ProductHook()
{
    static std::unique_ptr<CProductCreator> hook;
    return hook;
}

std::unique_ptr<CRecipeCreator>& RecipeHook()
{
    static std::unique_ptr<CRecipeCreator> hook;
    return hook;
}

}  // namespace

void SetOvenCreator(COvenCreator* creator)
{
    OvenHook().reset(creator);
}

void SetProductCreator(CProductCreator* creator)
{
    ProductHook().reset(creator);
}

void SetRecipeCreator(CRecipeCreator* creator)
{
    RecipeHook().reset(creator);
}

COven* CreateOven()
{
    if (OvenHook())
        if (COven* oven = OvenHook()->CreateOven())
            return oven;
    return new COven;
}

CProduct* CreateProduct()
{
    if (ProductHook())
        if (CProduct* product = ProductHook()->CreateProduct())
            return product;
    return new CProduct;
}

CRecipe* CreateRecipe()
{
    if (RecipeHook())
        if (CRecipe* recipe = RecipeHook()->CreateRecipe())
            return recipe;
    return new CRecipe;
}

#include "kalvix/model/documents/creation_hooks.h"

#include "kalvix/foundation/member_ptr.h"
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

// Adapts a callback object to the creator interface. Kind 1 is the default
// object of the installation.
template <class Creator, class Made>
class CFactoryHookCreator : public Creator
{
public:
    explicit CFactoryHookCreator(CMemberPtrBase* callback) : m_callback(callback) {}
    CMemberPtrBase* GetCallback() const { return m_callback.get(); }

protected:
    Made* Make()
    {
        Made* made = nullptr;
        if (!m_callback->Invoke(2, 1, &made)) {
            delete made;
            return nullptr;
        }
        return made;
    }

private:
    std::unique_ptr<CMemberPtrBase> m_callback;
};

class CProductFactoryHook : public CFactoryHookCreator<CProductCreator, CProduct>
{
public:
    using CFactoryHookCreator::CFactoryHookCreator;
    CProduct* CreateProduct() override { return Make(); }
};

class CRecipeFactoryHook : public CFactoryHookCreator<CRecipeCreator, CRecipe>
{
public:
    using CFactoryHookCreator::CFactoryHookCreator;
    CRecipe* CreateRecipe() override { return Make(); }
};

}  // namespace

void SetProductFactoryHook(CMemberPtrBase* callback)
{
    ProductHook().reset(callback ? new CProductFactoryHook(callback) : nullptr);
}

void SetRecipeFactoryHook(CMemberPtrBase* callback)
{
    RecipeHook().reset(callback ? new CRecipeFactoryHook(callback) : nullptr);
}

CMemberPtrBase* GetProductFactoryHook()
{
    const auto* hook = dynamic_cast<const CProductFactoryHook*>(ProductHook().get());
    return hook ? hook->GetCallback() : nullptr;
}

CMemberPtrBase* GetRecipeFactoryHook()
{
    const auto* hook = dynamic_cast<const CRecipeFactoryHook*>(RecipeHook().get());
    return hook ? hook->GetCallback() : nullptr;
}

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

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

// Adapts a factory handler to the creator interface. Kind 1 is the default
// object of the installation.
template <class Creator, class Made>
class CFactoryHookCreator : public Creator
{
public:
    using Handler = std::function<int(const SFactoryRequest<Made>&)>;
    CFactoryHookCreator(Handler handler, const void* owner) : m_handler(std::move(handler)), m_owner(owner) {}
    const void* GetOwner() const { return m_owner; }

protected:
    Made* Make()
    {
        Made* made = nullptr;
        if (!m_handler(SFactoryRequest<Made>{1, &made})) {
            delete made;
            return nullptr;
        }
        return made;
    }

private:
    Handler m_handler;
    const void* m_owner;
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

void SetProductFactoryHook(ProductFactoryHandler handler, const void* owner)
{
    ProductHook().reset(handler ? new CProductFactoryHook(std::move(handler), owner) : nullptr);
}

void SetRecipeFactoryHook(RecipeFactoryHandler handler, const void* owner)
{
    RecipeHook().reset(handler ? new CRecipeFactoryHook(std::move(handler), owner) : nullptr);
}

bool HasProductFactoryHook()
{
    return dynamic_cast<const CProductFactoryHook*>(ProductHook().get()) != nullptr;
}

bool HasRecipeFactoryHook()
{
    return dynamic_cast<const CRecipeFactoryHook*>(RecipeHook().get()) != nullptr;
}

const void* GetProductFactoryHookOwner()
{
    const auto* hook = dynamic_cast<const CProductFactoryHook*>(ProductHook().get());
    return hook ? hook->GetOwner() : nullptr;
}

const void* GetRecipeFactoryHookOwner()
{
    const auto* hook = dynamic_cast<const CRecipeFactoryHook*>(RecipeHook().get());
    return hook ? hook->GetOwner() : nullptr;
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

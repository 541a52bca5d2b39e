// Which oven, product and recipe objects the model creates when it needs new
// ones. The document installs hooks that choose the kinds it wants (the recipe
// kind of the installation's industry); without a hook, or when the hook gives
// nothing, a plain object is made.
#pragma once

#include <functional>

class COven;
class CProduct;
class CRecipe;

class COvenCreator
{
public:
    virtual ~COvenCreator() = default;
    virtual COven* CreateOven() = 0;
};

class CProductCreator
{
public:
    virtual ~CProductCreator() = default;
    virtual CProduct* CreateProduct() = 0;
};

class CRecipeCreator
{
public:
    virtual ~CRecipeCreator() = default;
    virtual CRecipe* CreateRecipe() = 0;
};

// Each setter deletes the previous hook and keeps the given one (null clears).
void SetOvenCreator(COvenCreator* creator);
void SetProductCreator(CProductCreator* creator);
void SetRecipeCreator(CRecipeCreator* creator);

// The model asks a factory handler for a new object: kind 1 asks for a
// default object, which the handler stores through made and answers nonzero;
// a zero answer or a null object means "not handled".
template <class Made>
struct SFactoryRequest {
    int kind = 1;
    Made** made = nullptr;
};
using ProductFactoryHandler = std::function<int(const SFactoryRequest<CProduct>&)>;
using RecipeFactoryHandler = std::function<int(const SFactoryRequest<CRecipe>&)>;

// Handler forms of the product and recipe hooks, with the object they
// answer for (owner, compared only). Installing another one (or an empty
// one, which removes the hook) drops the one held.
void SetProductFactoryHook(ProductFactoryHandler handler, const void* owner = nullptr);
void SetRecipeFactoryHook(RecipeFactoryHandler handler, const void* owner = nullptr);
// Whether a handler is installed through the setters above, and its owner.
bool HasProductFactoryHook();
bool HasRecipeFactoryHook();
const void* GetProductFactoryHookOwner();
const void* GetRecipeFactoryHookOwner();

// A new object from the hook, or a plain one. The caller owns it.
COven* CreateOven();
CProduct* CreateProduct();
CRecipe* CreateRecipe();

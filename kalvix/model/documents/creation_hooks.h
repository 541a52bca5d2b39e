// Which oven, product and recipe objects the model creates when it needs new
// ones. The document installs hooks that choose the kinds it wants (the recipe
// kind of the installation's industry); without a hook, or when the hook gives
// nothing, a plain object is made.
#pragma once

class CMemberPtrBase;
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

// Callback-object forms of the product and recipe hooks. The model calls the
// callback with Invoke(2, kind, out): kind 1 asks for a default object, which
// the callback stores through the out pointer (CProduct** or CRecipe**) and
// answers nonzero; a zero answer or a null object means "not handled". The
// hook owns the callback: installing another one (or null) deletes it.
void SetProductFactoryHook(CMemberPtrBase* callback);
void SetRecipeFactoryHook(CMemberPtrBase* callback);
// The callback currently installed through the setters above, or null.
CMemberPtrBase* GetProductFactoryHook();
CMemberPtrBase* GetRecipeFactoryHook();

// A new object from the hook, or a plain one. The caller owns it.
COven* CreateOven();
CProduct* CreateProduct();
CRecipe* CreateRecipe();

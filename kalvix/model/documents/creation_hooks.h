// Which oven, product and recipe objects the model creates when it needs new
// ones. The document installs hooks that choose the kinds it wants (the recipe
// kind of the installation's industry); without a hook, or when the hook gives
// nothing, a plain object is made.
#pragma once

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

// A new object from the hook, or a plain one. The caller owns it.
COven* CreateOven();
CProduct* CreateProduct();
CRecipe* CreateRecipe();

#include "kalvix/model/oven_recipe.h"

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

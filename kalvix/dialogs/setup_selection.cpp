/*
 * Turns a choice of oven, recipe and product into one consistent process file, and keeps the type
 * lists that restrict such a choice. CommitSetUpChoice works in a fixed order: fill the gaps with
 * defaults, adapt the recipe to the oven, settle line speeds and product layout, run the caller's
 * services, then test the fit once more. Steps may replace the recipe inside the file, so pointers
 * taken from it are fetched again where that matters. The services are optional, and an empty one
 * is skipped.
 */
#include "kalvix/dialogs/setup_selection.h"

#include "kalvix/foundation/string_table.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/kiln_recipe.h"
#include "kalvix/model/recipes/recipe.h"

#include <algorithm>

namespace setup_selection {
bool Holds(const std::vector<unsigned>& list, int type)
{
    // Types are stored as unsigned, so the value sought is cast the same way and even a negative
    // type would match its stored form.
    return list.empty() || std::find(list.begin(), list.end(), static_cast<unsigned>(type)) != list.end();
}

void ResetLineSpeed(CRecipe& recipe)
{
    recipe.GetLineSpeed().Initialise(0, 1);
}
} // namespace setup_selection

bool RecipeTypeKeepsLineSpeed(int recipeType)
{
    // CommitSetUpChoice uses this list twice: a default recipe of a listed type is not reset for
    // being a default, and a change from a listed to an unlisted type forces a reset.
    return recipeType == 8 || recipeType == 9 || recipeType == 12 || recipeType == 14 || recipeType == 16;
}

void SSetUpTypeFilter::Clear()
{
    // Emptying the lists lifts the restriction: until AddOvenType is called again, all three
    // Allows methods return true.
    ovenTypes.clear();
    recipeTypes.clear();
    productTypes.clear();
}

void SSetUpTypeFilter::AddOvenType(int ovenType)
{
    ovenTypes.push_back(static_cast<unsigned>(ovenType));
    recipeTypes.push_back(static_cast<unsigned>(RecipeTypeForOvenType(ovenType)));
    const auto product = static_cast<unsigned>(ProductTypeForOvenType(ovenType));
    // Two oven types that share a product type leave two entries in ovenTypes and recipeTypes but
    // one in productTypes, so the lists cannot be read in parallel by index.
    if (std::find(productTypes.begin(), productTypes.end(), product) == productTypes.end())
        productTypes.push_back(product);
}

bool SSetUpTypeFilter::AllowsOven(int type) const
{
    return setup_selection::Holds(ovenTypes, type);
}

bool SSetUpTypeFilter::AllowsRecipe(int type) const
{
    return setup_selection::Holds(recipeTypes, type);
}

bool SSetUpTypeFilter::AllowsProduct(int type) const
{
    return setup_selection::Holds(productTypes, type);
}

COven* MakeOutsideZonesOven()
{
    // Allocated with new and returned as a raw pointer; CommitSetUpChoice hands it straight to the
    // process file.
    auto* oven = new COven;
    for (UINT name : {1105u, 1106u}) {
        CZone zone;
        zone.SetName(CString(LoadStringText(name).c_str()));
        zone.SetInsideOven(0);
        oven->AddZone(zone);
    }
    oven->SetLength(CMillimeters(0.0, kLengthMillimeters));
    return oven;
}

int CommitSetUpChoice(CProcessFile& file, const SSetUpChoice& choice, const SSetUpCommitServices& services,
                      UINT* refusal)
{
    using setup_selection::ResetLineSpeed;
    if (refusal != nullptr)
        *refusal = 0;
    // Tested before anything is set, so this refusal leaves the file untouched. The later refusals
    // come after defaults may have been put in.
    if (!choice.oven && choice.recipe) {
        if (refusal != nullptr)
            *refusal = IDS_SETUP_RECIPE_WITHOUT_OVEN;
        return 0;
    }
    if (!choice.oven)
        file.SetOven(MakeOutsideZonesOven(), 1);
    if (!choice.recipe) {
        if (services.makeDefaultRecipe)
            if (CRecipe* recipe = services.makeDefaultRecipe())
                file.SetRecipe(recipe, 1);
    } else if (services.setUpDefaults) {
        // A chosen recipe gets the defaults here, before it is adapted, and again near the end; a
        // default recipe gets only the later round.
        services.setUpDefaults(file);
    }
    if (!choice.product && services.makeDefaultProduct)
        if (CProduct* product = services.makeDefaultProduct())
            file.SetProduct(product);
    COven* oven = file.GetOven();
    CRecipe* recipe = file.GetRecipe();
    CProduct* product = file.GetProduct();
    // The recipe can be null when none was chosen and the service is empty or returned null. A
    // null product is allowed and only skips the layout step.
    if (oven == nullptr || recipe == nullptr) {
        if (refusal != nullptr)
            *refusal = IDS_SETUP_RECIPE_MISFITS_OVEN;
        return 0;
    }
    // Taken before AdaptToOven and SetUpWaveSolder, since the speed rules below compare the type
    // at the start with the type after both.
    const int typeBefore = recipe->GetRecipeType();
    if (!recipe->IsCompatibleWithOven(oven, 1))
        recipe->AdaptToOven(*oven);
    int typeNow = recipe->GetRecipeType();
    if (!choice.recipe && !RecipeTypeKeepsLineSpeed(typeNow))
        ResetLineSpeed(*recipe);
    const int ovenType = oven->GetOvenTypeCode();
    if (ovenType == 3 || ovenType == 5) {
        file.SetUpWaveSolder();
        // The recipe is read from the file again because the wave solder set-up may have put
        // another in its place; the old pointer must not be used after it.
        recipe = file.GetRecipe();
        typeNow = recipe->GetRecipeType();
    }
    if (typeBefore != typeNow) {
        // A recipe that became a kiln push recipe starts from one push every
        // 50 minutes over the oven's car length; line speeds of the types
        // that keep theirs do not carry over to the other types.
        auto* kiln = dynamic_cast<CKilnRecipe*>(recipe);
        // Both the type code and the class must say kiln. If the cast fails for a kiln type, the
        // next branch resets the line speed instead. From 8 to an unlisted type also resets, while
        // the reverse does not unless a kiln type is involved.
        if (typeNow == CKilnRecipe::kKilnRecipeType && kiln != nullptr)
            kiln->ResetKilnSpeeds();
        else if (typeBefore == CKilnRecipe::kKilnRecipeType || typeNow == CKilnRecipe::kKilnRecipeType
                 || (RecipeTypeKeepsLineSpeed(typeBefore) && !RecipeTypeKeepsLineSpeed(typeNow)))
            ResetLineSpeed(*recipe);
    }
    if (product != nullptr) {
        // The new layout depends on the product's present kind as well as the oven type, so it is
        // worked out before the kind is overwritten.
        const int kind = ProductLayoutForOvenType(ovenType, product->Get3DObjectKind());
        product->Set3DObjectKind(kind);
        if (kind <= 2)
            product->SetProbeAlignmentParameter(0);
    }
    if (services.applyAnalysisParameters)
        services.applyAnalysisParameters(file);
    if (services.setUpDefaults)
        services.setUpDefaults(file);
    // Oven and recipe are fetched afresh, since the services above were given the whole file and
    // could have changed either.
    if (!file.GetRecipe()->IsCompatibleWithOven(file.GetOven(), 0)) {
        if (refusal != nullptr)
            *refusal = IDS_SETUP_RECIPE_MISFITS_OVEN;
        return 0;
    }
    return 1;
}

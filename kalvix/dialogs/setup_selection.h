// The rules of building a run's set-up from an oven, a recipe and a product
// chosen apart: which recipe and product types go with an oven type, the
// type filter of a restricted choice, and the commit that turns the choice
// into one process file.
#pragma once

#include "platform/afx/types.h"

#include <functional>
#include <vector>

class COven;
class CProcessFile;
class CProduct;
class CRecipe;

// The recipe types whose line speed survives a change of type.
bool RecipeTypeKeepsLineSpeed(int recipeType);

// The types a restricted choice lists; an empty list allows every type.
struct SSetUpTypeFilter
{
    std::vector<unsigned> ovenTypes;
    std::vector<unsigned> recipeTypes;
    std::vector<unsigned> productTypes;

    void Clear();
    // The oven type with its recipe type (appended every time) and its
    // product type (appended once), as the process file pairs them.
    void AddOvenType(int ovenType);
    bool AllowsOven(int type) const;
    bool AllowsRecipe(int type) const;
    bool AllowsProduct(int type) const;
};

// An oven with only the entry and the exit outside it (names: strings 1105
// and 1106) and no length: the oven of a set-up chosen without one.
COven* MakeOutsideZonesOven();

// What the commit needs of the document.
struct SSetUpCommitServices
{
    // The document's default recipe with its default analysis parameters,
    // and its default product; both owned by the caller.
    std::function<CRecipe*()> makeDefaultRecipe;
    std::function<CProduct*()> makeDefaultProduct;
    // Fills the process file with the document's defaults.
    std::function<void(CProcessFile&)> setUpDefaults;
    // Takes a chosen analysis-parameters file into the recipe, before the
    // last round of defaults; empty without one.
    std::function<void(CProcessFile&)> applyAnalysisParameters;
};

// Which lists name a file (false: the list is on its none entry).
struct SSetUpChoice
{
    bool oven = false;
    bool recipe = false;
    bool product = false;
};

inline constexpr UINT IDS_SETUP_RECIPE_WITHOUT_OVEN = 24403;
inline constexpr UINT IDS_SETUP_RECIPE_MISFITS_OVEN = 542;

// Completes the working process file from the choice: the default oven,
// recipe and product for lists on none, the recipe adapted to the oven,
// line speeds reset across recipe types, wave soldering for oven types 3
// and 5, the product's load kind. 0 with the refusal's message id in
// *refusal: a recipe without an oven (nothing is changed then) or a recipe
// that still does not fit its oven.
int CommitSetUpChoice(CProcessFile& file, const SSetUpChoice& choice, const SSetUpCommitServices& services,
                      UINT* refusal);

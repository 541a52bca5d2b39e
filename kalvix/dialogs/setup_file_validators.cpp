/*
 * Checks a chosen file by its kind first, and loads it only where the answer depends on its
 * contents. Each validator completes the path through InCurrentFolder, then stops at the first
 * failed test, with Tell showing a string by its id. The oven and recipe objects are temporary and
 * go when the function returns, so a caller gets only the 1 or 0. The mimic functions work on a
 * list the caller owns: CollectMimicFiles appends the folder's files, and AddOvenMimics then adds
 * from the oven what is not there by name.
 */
#include "kalvix/dialogs/setup_file_validators.h"

#include "kalvix/dialogs/zone_error_text.h"

#include "kalvix/foundation/industry_customizer.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/process/mimic.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/storage/file_list.h"
#include "kalvix/model/process/oven_settings.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/prediction/oven/characterized_oven.h"
#include "kalvix/storage/path_functions.h"

#include <algorithm>
#include <filesystem>
#include <memory>

namespace setup_file_validators {

constexpr unsigned kExclamation = 0x30;
constexpr unsigned kNoIcon = 0;

void Tell(unsigned id, bool industry = false, unsigned style = kExclamation)
{
    // With industry set, the id is first exchanged for the one the industry customisation gives
    // it, so the text shown may belong to another id than the one in the call.
    const unsigned shown = industry ? static_cast<unsigned>(GetIndustryResourceId(static_cast<int>(id), kIndustryResourceText)) : id;
    ShowDocumentMessage(CString(LoadStringText(shown).c_str()), style);
}

CString InCurrentFolder(const CString& path)
{
    // An empty path stays empty instead of turning into the bare folder, and a path that names a
    // folder is left as it is.
    if (path.IsEmpty() || !GetDirectoryFromPath(path).IsEmpty())
        return path;
    // The error_code overload reports a failure without throwing; the path then goes on without a
    // folder.
    std::error_code ec;
    const std::filesystem::path current = std::filesystem::current_path(ec);
    return ec ? path : JoinLocalPath(current.string().c_str(), path);
}

// The oven in a characterised-oven file is (or is not) characterised.
int ValidateCharacterisation(CString path, int characterised)
{
    path = InCurrentFolder(path);
    if (!IsCharacterizedOvenFile(path, 0)) {
        Tell(1167);
        return 0;
    }
    auto oven = std::make_unique<CCharacterizedOven>();
    if (!LoadOven(oven.get(), path, 0, 0))
        return 0;
    // The state is reduced to 1 or 0 before the comparison, so characterised must be exactly 1 or
    // 0: a 2 would match no oven.
    if ((oven->IsCharacterised() ? 1 : 0) == characterised)
        return 1;
    // Only a mismatch gets here: 1166 when a characterised oven was wanted and this one is not,
    // 1168 for the reverse.
    Tell(characterised ? 1166 : 1168);
    return 0;
}

} // namespace setup_file_validators

int ValidateCharacterisedOvenFile(CString path)
{
    return setup_file_validators::ValidateCharacterisation(path, 1);
}

int ValidateUncharacterisedOvenFile(CString path)
{
    return setup_file_validators::ValidateCharacterisation(path, 0);
}

int ValidatePlainOvenFile(CString path)
{
    using namespace setup_file_validators;
    path = InCurrentFolder(path);
    if (!IsOvenFile(path, 0)) {
        Tell(1170, true);
        return 0;
    }
    // Being an oven file is not enough: one that also counts as a characterised-oven file is
    // refused with 1169. Neither test loads the oven here.
    if (!IsCharacterizedOvenFile(path, 0))
        return 1;
    Tell(1169);
    return 0;
}

int ValidateRecipeForOven(CString path, int zoneCount, CCharacterizedOven* oven, int checkFlag)
{
    using namespace setup_file_validators;
    path = InCurrentFolder(path);
    if (!IsRecipeFile(path, 0)) {
        Tell(1171);
        return 0;
    }
    auto recipe = std::make_unique<CReflowRecipe>();
    // Zero zones is caught before the comparison below, which would otherwise report such a recipe
    // as having too few zones.
    if (!LoadRecipe(recipe.get(), path, 0, 0) || recipe->GetOvenSettings().GetZoneCount() == 0)
        return 0;
    const int zones = recipe->GetOvenSettings().GetZoneCount();
    if (zones != zoneCount) {
        // Both cases refuse and differ only in text and icon. With zoneCount 7, a recipe of 5
        // zones gives 1135 with the exclamation icon and one of 10 gives 1136 without an icon.
        if (zones < zoneCount)
            Tell(1135, true, kExclamation);
        else
            Tell(1136, true, kNoIcon);
        return 0;
    }
    if (oven && !oven->ValidateRecipe(recipe.get(), checkFlag ? TRUE : FALSE)) {
        // The text is asked of the oven that has just failed the recipe, so this must follow
        // ValidateRecipe. An empty text still refuses, only silently.
        const CString text = OvenCheckErrorText(oven);
        if (!text.IsEmpty())
            ShowDocumentMessage(text, kExclamation);
        return 0;
    }
    return 1;
}

int ValidateRecipeFile(CString path, int checkZoneCount, int zoneCount, int checkType, int recipeType)
{
    using namespace setup_file_validators;
    path = InCurrentFolder(path);
    if (!IsRecipeFile(path, 0)) {
        Tell(1171);
        return 0;
    }
    if (!checkZoneCount && !checkType)
        return 1;
    auto recipe = std::make_unique<CReflowRecipe>();
    // Unlike ValidateRecipeForOven, this accepts a recipe without zones, and the type check below
    // is then skipped as well.
    if (!LoadRecipe(recipe.get(), path, 0, 0) || recipe->GetOvenSettings().GetZoneCount() == 0)
        return 1;
    const int zones = recipe->GetOvenSettings().GetZoneCount();
    if (checkZoneCount && zones != zoneCount) {
        // Too few zones is an error; too many only a notice.
        if (zones < zoneCount)
            Tell(1135, true, kExclamation);
        else
            Tell(1136, true, kNoIcon);
        return 0;
    }
    // Reached only when the zone check passed or was not asked, so a recipe wrong in both respects
    // reports its zones alone.
    if (checkType && recipe->GetRecipeType() != recipeType) {
        Tell(176);
        return 0;
    }
    return 1;
}

void CollectMimicFiles(const CString& folder, std::vector<CMimicFile>& list)
{
    CString extension(LoadStringText(2691).c_str());
    if (extension.IsEmpty())
        extension = "mim";
    // The empty case is settled above, so reading the first character is valid. Both ".mim" and
    // "mim" end as the pattern "*.mim".
    if (extension[0] == '.')
        extension = extension.Mid(1);
    CFileSearch search;
    search.Search(folder, "*." + extension, 0, 1, 1);
    for (int i = 0; i < search.GetCount(); ++i) {
        const CFileStatus* status = search.GetAt(i);
        CMimicFile mimic;
        if (status && mimic.LoadFromFile(status->m_szFullName))
            list.push_back(mimic);
    }
}

void AddOvenMimics(std::vector<CMimicFile>& list, const COven* oven)
{
    if (!oven)
        return;
    for (int i = 0; i < oven->GetMimicCount(); ++i) {
        const CMimic* mimic = oven->GetMimic(i);
        if (!mimic)
            continue;
        const CString name = mimic->GetName();
        // The search covers entries added earlier in this loop too, so of two oven mimics with the
        // same name only the first is taken.
        const bool held = std::any_of(list.begin(), list.end(), [&](const CMimicFile& f) { return f.GetName() == name; });
        if (!held)
            list.push_back(mimic->m_picture);
    }
}

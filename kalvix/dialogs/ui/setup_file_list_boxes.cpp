/*
 * Fills list boxes with the set-up files of a folder that pass a test. Control takes the same path
 * in each fill: BeginFill starts the search, GetFoundCount and GetFoundPath step through its
 * results, AddFoundFile takes the index of a file to keep, and EndFill closes the fill. Where a
 * fill tests both the kind and the content of a file, the kind comes first, so files of another
 * kind are not loaded. Type codes are looked up in the caller's array by ListHolds.
 */
#include "kalvix/dialogs/ui/setup_file_list_boxes.h"

#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/oven_settings.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/prediction/oven/characterized_oven.h"
#include "kalvix/prediction/product/noded_pcb.h"
#include "platform/afx/collections.h"

#include <memory>

namespace {

// The array stores unsigned values, so each is cast back to int before comparing; a code of -1
// stored in it is still found. An empty array holds nothing, so a fill given one keeps no file,
// which differs from the null array that CProcessFileListBox takes as no type test.
bool ListHolds(const CUIntArray& codes, int code)
{
    for (INT_PTR i = 0; i < codes.GetSize(); ++i)
        if (static_cast<int>(codes.GetAt(i)) == code)
            return true;
    return false;
}

}  // namespace

void COvenFileListBox::FillList(const char* folder, const char* pattern, int recurse, bool removeExtension,
                                int plainOvens, int ovenFiles)
{
    BeginFill(folder, pattern, recurse);
    for (int i = 0; i < GetFoundCount(); ++i) {
        const CString path = GetFoundPath(i);
        if (plainOvens && !IsUncharacterizedOvenFile(path, 0))
            continue;
        if (ovenFiles && !IsOvenFile(path, 0))
            continue;
        AddFoundFile(i, removeExtension);
    }
    EndFill();
}

void COvenFileListBox::FillListByOvenType(const char* folder, const char* pattern, int recurse,
                                          bool removeExtension, const CUIntArray* types, int plainOvens)
{
    // Returning before BeginFill leaves the list box untouched, so what it showed before stays.
    if (!types)
        return;
    BeginFill(folder, pattern, recurse);
    COven oven;
    for (int i = 0; i < GetFoundCount(); ++i) {
        const CString path = GetFoundPath(i);
        if (plainOvens && !IsUncharacterizedOvenFile(path, 0))
            continue;
        // One oven object serves the whole loop, so the mask is set before each load and does not
        // depend on what the previous file left behind.
        oven.SetLoadMask(0);
        if (!LoadOven(&oven, path, 0, 0))
            continue;
        if (ListHolds(*types, oven.GetOvenTypeCode()))
            AddFoundFile(i, removeExtension);
    }
    EndFill();
}

void CCharOvenFileListBox::FillCharacterizedOvens(const char* folder, const char* pattern, int recurse,
                                                  int removeExtension, int checkState, int wantCharacterized)
{
    BeginFill(folder, pattern, recurse);
    auto oven = std::make_unique<CCharacterizedOven>();
    for (int i = 0; i < GetFoundCount(); ++i) {
        const CString path = GetFoundPath(i);
        if (!IsCharacterizedOvenFile(path, 0))
            continue;
        // Without checkState the kind of the file alone decides and wantCharacterized is ignored.
        if (checkState) {
            oven->SetLoadHeaderOnly(1);
            if (!LoadOven(oven.get(), path, 0, 0))
                continue;
            // Reduced to 0 or 1 so that it can be compared with wantCharacterized; a request of 2
            // matches neither and drops the file.
            const int characterised = oven->IsCharacterised() ? 1 : 0;
            if ((wantCharacterized != 0 && wantCharacterized != 1) || characterised != wantCharacterized)
                continue;
        }
        // Compared with 1, not with zero: a value of 2 leaves the extension on.
        AddFoundFile(i, removeExtension == 1);
    }
    EndFill();
}

void CProcessFileListBox::FillListByOvenType(const char* folder, const char* pattern, int recurse,
                                             bool removeExtension, const CUIntArray* types, int clearFirst)
{
    BeginFill(folder, pattern, recurse, clearFirst != 0);
    for (int i = 0; i < GetFoundCount(); ++i) {
        const CString path = GetFoundPath(i);
        if (!IsProcessFile(path, 0))
            continue;
        if (types) {
            // A new object for each file, so the oven tested below cannot be one left from an
            // earlier file. The load and the null test must stay in front of ListHolds, which
            // reads through the pointer.
            CProcessFile file;
            file.SetLoadMask(CProcessFile::kLoadOven);
            if (!LoadProcessFile(&file, path, 0, 0) || !file.m_pOven ||
                !ListHolds(*types, file.m_pOven->GetOvenTypeCode()))
                continue;
        }
        AddFoundFile(i, removeExtension);
    }
    EndFill();
}

void CProductFileListBox::FillList(const char* folder, const char* pattern, int recurse, bool removeExtension,
                                   int productFiles)
{
    BeginFill(folder, pattern, recurse);
    for (int i = 0; i < GetFoundCount(); ++i)
        if (!productFiles || IsProductFile(GetFoundPath(i), 0))
            AddFoundFile(i, removeExtension);
    EndFill();
}

void CProductFileListBox::FillListByProductType(const char* folder, const char* pattern, int recurse,
                                                int removeExtension, const CUIntArray* types)
{
    if (!types)
        return;
    BeginFill(folder, pattern, recurse);
    for (int i = 0; i < GetFoundCount(); ++i) {
        const CString path = GetFoundPath(i);
        if (!IsProductFile(path, 0))
            continue;
        CProduct product;
        product.SetLoadMask(0);
        if (LoadProduct(&product, path, 0, 0) && ListHolds(*types, product.GetProductType()))
            AddFoundFile(i, removeExtension == 1);
    }
    EndFill();
}

void CProductFileListBox::FillListByBoardModel(const char* folder, const char* pattern, int recurse,
                                               bool removeExtension, int wantBoardModel)
{
    BeginFill(folder, pattern, recurse);
    for (int i = 0; i < GetFoundCount(); ++i) {
        const CString path = GetFoundPath(i);
        // Stays false for a file that is no noded board, fails to load or has no ready model. With
        // wantBoardModel 0 such files are therefore listed, so here a failed load does not drop
        // the file.
        bool model = false;
        if (IsNodedPcbFile(path, 0)) {
            CNodedPcb board;
            model = LoadProduct(&board, path, 0, 0) && board.GetNodeHolder() != nullptr && board.IsModelReady();
        }
        if (model == (wantBoardModel != 0))
            AddFoundFile(i, removeExtension);
    }
    EndFill();
}

void CRecipeFileListBox::FillList(const char* folder, const char* pattern, int recurse, bool removeExtension,
                                  int recipeFiles)
{
    BeginFill(folder, pattern, recurse);
    for (int i = 0; i < GetFoundCount(); ++i)
        if (!recipeFiles || IsRecipeFile(GetFoundPath(i), 0))
            AddFoundFile(i, removeExtension);
    EndFill();
}

void CRecipeFileListBox::FillListByZoneCount(const char* folder, const char* pattern, int recurse,
                                             bool removeExtension, int zoneCount, int check,
                                             CCharacterizedOven* oven, int checkArgument)
{
    BeginFill(folder, pattern, recurse);
    for (int i = 0; i < GetFoundCount(); ++i) {
        CRecipe recipe;
        if (!LoadRecipe(&recipe, GetFoundPath(i), 0, 0))
            continue;
        if (recipe.GetOvenSettings().GetZoneCount() != zoneCount)
            continue;
        // The oven matters only when check is exactly 1; a null oven then rejects every recipe.
        if (check == 1 && (!oven || !oven->CheckRecipe(recipe, checkArgument)))
            continue;
        AddFoundFile(i, removeExtension);
    }
    EndFill();
}

void CRecipeFileListBox::FillListByZoneCountAndType(const char* folder, const char* pattern, int recurse,
                                                    bool removeExtension, int zoneCount, const CUIntArray* types)
{
    if (!types)
        return;
    BeginFill(folder, pattern, recurse);
    for (int i = 0; i < GetFoundCount(); ++i) {
        CRecipe recipe;
        // The zone count is tested after this load, so the mask asks for the zone temperatures;
        // FillListByType tests just the recipe type and loads with mask 0.
        recipe.SetLoadMask(CRecipe::loadZoneTemperatures);
        if (LoadRecipe(&recipe, GetFoundPath(i), 0, 0) && recipe.GetOvenSettings().GetZoneCount() == zoneCount &&
            ListHolds(*types, recipe.GetRecipeType()))
            AddFoundFile(i, removeExtension);
    }
    EndFill();
}

void CRecipeFileListBox::FillListByType(const char* folder, const char* pattern, int recurse,
                                        bool removeExtension, const CUIntArray* types)
{
    if (!types)
        return;
    BeginFill(folder, pattern, recurse);
    for (int i = 0; i < GetFoundCount(); ++i) {
        CRecipe recipe;
        recipe.SetLoadMask(0);
        if (LoadRecipe(&recipe, GetFoundPath(i), 0, 0) && ListHolds(*types, recipe.GetRecipeType()))
            AddFoundFile(i, removeExtension);
    }
    EndFill();
}

// The lists of set-up files: ovens, process files, products and recipes.
// Each fill searches a folder and opens every file it finds to test what it
// holds; files that cannot be read, or do not pass, are left out silently.
// An item leads back to its file through its index in the search, so two
// files of the same name in different sub-folders stay two items.
#pragma once

#include "kalvix/controls/ui/file_list_box.h"

class CCharacterizedOven;
class CUIntArray;

class COvenFileListBox : public CFileListBox
{
    Q_OBJECT

public:
    using CFileListBox::CFileListBox;

    // plainOvens: only ovens that are not characterised; ovenFiles: only
    // files that hold an oven. Both clear: every file the pattern matches.
    void FillList(const char* folder, const char* pattern, int recurse, bool removeExtension, int plainOvens,
                  int ovenFiles);
    // The ovens whose type code is one of the types; nothing without a list.
    void FillListByOvenType(const char* folder, const char* pattern, int recurse, bool removeExtension,
                            const CUIntArray* types, int plainOvens);
};

// The ovens that carry a characterisation (the prediction's ovens).
class CCharOvenFileListBox : public CFileListBox
{
    Q_OBJECT

public:
    using CFileListBox::CFileListBox;

    // The characterised-oven files of the folder; with checkState only those
    // whose oven reads (header only) and is characterised (wantCharacterized
    // 1) or not (0; any other value keeps none). The first item is selected.
    void FillCharacterizedOvens(const char* folder, const char* pattern, int recurse, int removeExtension,
                                int checkState, int wantCharacterized);
};

class CProcessFileListBox : public CFileListBox
{
    Q_OBJECT

public:
    using CFileListBox::CFileListBox;

    // Every process file, or with types only those whose oven reads and has
    // one of the type codes.
    void FillListByOvenType(const char* folder, const char* pattern, int recurse, bool removeExtension,
                            const CUIntArray* types, int clearFirst);
};

class CProductFileListBox : public CFileListBox
{
    Q_OBJECT

public:
    using CFileListBox::CFileListBox;

    void FillList(const char* folder, const char* pattern, int recurse, bool removeExtension, int productFiles);
    // The products whose type is one of the codes; nothing without a list.
    // Names lose their extension only when removeExtension is exactly 1.
    void FillListByProductType(const char* folder, const char* pattern, int recurse, int removeExtension,
                               const CUIntArray* types);
    // With wantBoardModel the boards that carry a ready node model; without
    // it every other file, files that hold no product among them.
    void FillListByBoardModel(const char* folder, const char* pattern, int recurse, bool removeExtension,
                              int wantBoardModel);
};

class CRecipeFileListBox : public CFileListBox
{
    Q_OBJECT

public:
    using CFileListBox::CFileListBox;

    void FillList(const char* folder, const char* pattern, int recurse, bool removeExtension, int recipeFiles);
    // The recipes with zoneCount zone settings (entry and exit included);
    // with check 1 the oven must accept each one as well.
    void FillListByZoneCount(const char* folder, const char* pattern, int recurse, bool removeExtension,
                             int zoneCount, int check, CCharacterizedOven* oven, int checkArgument);
    void FillListByZoneCountAndType(const char* folder, const char* pattern, int recurse, bool removeExtension,
                                    int zoneCount, const CUIntArray* types);
    void FillListByType(const char* folder, const char* pattern, int recurse, bool removeExtension,
                        const CUIntArray* types);
};

// Load and save functions of process files, recipes and oven pass/fail
// parameters.
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/documents/document_files_internal.h"

#include "kalvix/model/parameters/analysis_parameters.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/model/documents/analysis_parameters_file.h"
#include "kalvix/model/recipes/oven_pass_fail_parameters.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/storage/path_functions.h"
#include "kalvix/storage/stored_class.h"
#include "kalvix/storage/structured_storage.h"
#include "kalvix/storage/vek_store.h"
#include "platform/afx/exceptions.h"


#include <memory>

namespace {

constexpr const char* kProcessFileRoot = "ProcessFile";
constexpr const char* kRecipeRoot = "Recipe";

constexpr unsigned kMsgSaveException = 24309;
constexpr unsigned kMsgProcessWrongClass = 24315;
constexpr unsigned kMsgProcessReadOnly = 24316;
constexpr unsigned kMsgRecipeReadOnly = 24317;
constexpr unsigned kMsgRecipeWrongClass = 24320;
constexpr unsigned kStrOldRecipeExtension = 24318;
constexpr unsigned kStrRecipeExtension = 24319;
constexpr unsigned kStrProcessExtension = 24435;
constexpr const char* kPassFailRoot = "OvenPassFailParameters";
constexpr unsigned kMsgPassFailWrongClass = 24396;
constexpr unsigned kMsgPassFailSaveException = 24398;
constexpr unsigned kStrPassFailExtension = 24390;

constexpr int kWaveRecipeType = 7;
constexpr int kWaveSolderRecipeType = 11;
constexpr int kWaveSolderAnalysisType = 23;

void WarnIfReadOnly(int readOnlyWarning, int locked, const CString& path, unsigned id)
{
    if (readOnlyWarning == 1 && !locked && !DocumentFileIsWritable(path))
        ShowString(id);
}

// The kind part of the recipe at the root path (empty for a plain recipe).
CString StoredRecipeKind(CVekStore* store)
{
    CStructuredStorage* root = store->GetRootStorage();
    if (!root)
        return CString();
    try {
        CStructuredStorage recipe(kRecipeRoot, root);
        return CRecipe::ReadStoredKindName(&recipe, "ClassData");
    } catch (CException* e) {
        e->Delete();
        return CString();
    }
}

// The recipe file of `path`: opened, checked for a recipe and read into the
// recipe (straight in when the stored kind fits it, else through a plain
// recipe that is copied over). `requiredKind`, when given, must be the
// stored kind.
int ReadRecipeFile(CRecipe* recipe, const CString& path, int messages, int readOnlyWarning, const char* requiredKind)
{
    if (!recipe)
        return 0;
    try {
        CDocumentCallStore store(path);
        if (!store->Open(0)) {
            if (messages)
                ShowDocumentMessage(FormatStoreErrorMessage(store->GetLastError(), path));
            return 0;
        }
        const CString kind = StoredRecipeKind(store.get());
        const bool isRecipe = IsStoredClass(store.get(), "CRecipe", kRecipeRoot) != 0;
        if (!isRecipe || (requiredKind && kind != requiredKind)) {
            ShowDocumentMessage(FormatResourceString(kMsgRecipeWrongClass, store->GetPath()));
            return 0;
        }
        if (CanReadRecipeKindDirectly(kind, *recipe)) {
            if (!store->ReadObject(recipe, nullptr, kRecipeRoot))
                return 0;
        } else {
            CRecipe temporary;
            temporary.SetLoadMask(recipe->GetLoadMask());
            if (!store->ReadObject(&temporary, nullptr, kRecipeRoot))
                return 0;
            recipe->CopyFrom(temporary, 1);
        }
        WarnIfReadOnly(readOnlyWarning, recipe->IsLocked(), path, kMsgRecipeReadOnly);
        return 1;
    } catch (CException* e) {
        e->Delete();
        if (messages)
            ShowString(kMsgException);
        return 0;
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// Process files

int LoadProcessFile(CProcessFile* processFile, CString path, int messages, int readOnlyWarning)
{
    if (!processFile)
        return 0;
    return LoadDocumentRecord(processFile, path, "CProcessFile", kProcessFileRoot, messages, kMsgProcessWrongClass,
                              kMsgException, [&] {
                                  WarnIfReadOnly(readOnlyWarning, 0, path, kMsgProcessReadOnly);
                                  ApplyRecipeLoadFixups(processFile->GetRecipe());
                              });
}

int SaveProcessFile(CProcessFile* processFile, CString path)
{
    if (!processFile)
        return 0;
    CString finalPath = RemoveFileExtension(path);
    finalPath += DocumentExtension(kStrProcessExtension, ".pro");
    return SaveDocumentRecord(processFile, finalPath, kProcessFileRoot, kMsgSaveException);
}

int IsProcessFile(CString path, int messages)
{
    return IsStoredClassFile(path, messages, "CProcessFile", kProcessFileRoot);
}

// ---------------------------------------------------------------------------
// Recipes

void ApplyRecipeLoadFixups(CRecipe* recipe)
{
    if (!recipe)
        return;
    const int type = recipe->GetRecipeType();
    if (type != kWaveRecipeType && type != kWaveSolderRecipeType)
        return;
    if (CAnalysisParameters* waveSolder = recipe->FindAnalysisParameters(kWaveSolderAnalysisType, 0))
        ClearWaveSolderTimeSetting(waveSolder);
}

int LoadRecipe(CRecipe* recipe, CString path, int messages, int readOnlyWarning)
{
    if (!recipe)
        return 0;
    const int result = ReadRecipeFile(recipe, path, messages, readOnlyWarning, nullptr);
    if (result)
        ApplyRecipeLoadFixups(recipe);
    return result;
}

int LoadReflowRecipe(CReflowRecipe* recipe, CString path, int messages, int readOnlyWarning)
{
    if (!recipe)
        return 0;
    const int result = ReadRecipeFile(recipe, path, messages, readOnlyWarning, "CReflowRecipe");
    // A recipe that lacks one of the standard analyses gets the standard set
    // (keeping the settings of those it has); one that holds them all keeps
    // every setting as stored. The test is which analyses it holds, not how
    // many: a recipe with an analysis the user added beside the five
    // standard ones would otherwise be rebuilt for nothing, and one holding
    // five analyses of which one twice would keep its gap.
    if (result && !recipe->HasDefaultAnalyses())
        recipe->CreateDefaultAnalyses();
    return result;
}

int SaveRecipe(CRecipe* recipe, CString path)
{
    if (!recipe)
        return 0;
    const CString oldExtension = DocumentExtension(kStrOldRecipeExtension, ".rcp");
    const CString newExtension = DocumentExtension(kStrRecipeExtension, ".rcx");
    const CString extension = GetFileExtension(path);
    CString finalPath = path;
    const bool fromOldFormat = extension == oldExtension || recipe->IsOldFormat();
    if (fromOldFormat) {
        finalPath = RemoveFileExtension(path);
        finalPath += newExtension;
    } else if (extension.IsEmpty()) {
        finalPath += newExtension;
    }
    if (!SaveDocumentRecord(recipe, finalPath, kRecipeRoot, kMsgSaveException))
        return 0;
    recipe->SetFilePath(finalPath);
    if (fromOldFormat)
        recipe->SetOldFormat(0);
    return 1;
}

int IsRecipeFile(CString path, int messages)
{
    return IsStoredClassFile(path, messages, "CRecipe", kRecipeRoot);
}

// ---------------------------------------------------------------------------
// Oven pass/fail parameters

int LoadOvenPassFailParameters(COvenPassFailParameters* parameters, CString path, int messages)
{
    if (!parameters)
        return 0;
    return LoadDocumentRecord(parameters, path, "COvenPassFailParameters", kPassFailRoot, messages,
                              kMsgPassFailWrongClass, kMsgException, [&] { parameters->SetFilePath(path); });
}

int SaveOvenPassFailParameters(COvenPassFailParameters* parameters, CString path)
{
    if (!parameters)
        return 0;
    CString finalPath = RemoveFileExtension(path);
    finalPath += DocumentExtension(kStrPassFailExtension, ".opf");
    return SaveDocumentRecord(parameters, finalPath, kPassFailRoot, kMsgPassFailSaveException);
}

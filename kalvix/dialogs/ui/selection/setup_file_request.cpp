/*
 * Turns a set-up file kind into the resource ids, document names, folder kind and search options
 * that a file prompt needs. FillSetUpFileRequest takes the fixed values from a table and the
 * folder options from the global options, and SetUpFileFolder gives the matching folder.
 */
#include "kalvix/dialogs/ui/selection/setup_file_request.h"

#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/foundation/industry_customizer.h"
#include "kalvix/options/global_options.h"

namespace setup_file_request {
struct SSetUpFileKindRow
{
    UINT filter, extension;
    const char* className;
    const char* root;
    UINT kindName;
    int folderKind;
    bool mapped;
};
// The rows are indexed by ESetUpFileKind, so their order must follow that enum: kind 2, a product,
// reads the third row with filter 372 and extension 370.
constexpr SSetUpFileKindRow kSetUpFileKinds[] = {
    {361, 362, "COven", "Oven", 1283, kFolderOvens, true},
    {371, 369, "CRecipe", "Recipe", 1285, kFolderRecipes, false},
    {372, 370, "CProduct", "Product", 1284, kFolderProducts, false},
    {1825, 1826, "CAnalysisParametersFile", "AnalysisParametersFile", 1827, kFolderRecipes, false},
    {485, 33407, "CProcessFile", "ProcessFile", 368, kFolderProcessFiles, false},
};

UINT MappedIf(bool mapped, UINT id)
{
    return mapped ? static_cast<UINT>(GetIndustryResourceId(static_cast<int>(id), kIndustryResourceText)) : id;
}
} // namespace setup_file_request

void FillSetUpFileRequest(int kind, CGlobalOptions& options, SFilePromptRequest& request)
{
    using namespace setup_file_request;
    // The range test keeps the index inside the table; a kind such as 7 or -1 reads row 0.
    const SSetUpFileKindRow& row = kSetUpFileKinds[kind >= kSetUpOvenFile && kind <= kSetUpProcessFile ? kind : 0];
    request.filterId = MappedIf(row.mapped, row.filter);
    request.defaultExtensionId = MappedIf(row.mapped, row.extension);
    request.className = row.className;
    request.rootPath = row.root;
    request.kindNameId = MappedIf(row.mapped, row.kindName);
    request.folderKind = row.folderKind;
    // The request holds a pointer to the caller's options, so these must outlive it.
    request.options = &options;
    switch (kind) {
    case kSetUpOvenFile:
        request.fixedFolder = options.GetFixOvenDir();
        request.searchSubFolders = options.GetSearchSubOvenDir();
        break;
    case kSetUpProductFile:
        request.fixedFolder = options.GetFixProductDir();
        request.searchSubFolders = options.GetSearchSubProductDir();
        break;
    case kSetUpProcessFile:
        request.fixedFolder = options.GetFixProcessDir();
        request.searchSubFolders = options.GetSearchSubProcessDir();
        break;
    // Recipe and analysis-parameters files both land here, because the latter share the recipe
    // folder and its options.
    default:
        request.fixedFolder = options.GetFixRecipeDir();
        request.searchSubFolders = options.GetSearchSubRecipeDir();
        break;
    }
}

CString SetUpFileFolder(int kind, CGlobalOptions& options)
{
    switch (kind) {
    case kSetUpOvenFile: return options.GetOvenDir();
    case kSetUpProductFile: return options.GetProductDir();
    case kSetUpProcessFile: return options.GetProcessDir();
    default: return options.GetRecipeDir();
    }
}

/*
 * Loads the recipe files a folder search finds and has the predictor rate them in one batch. Files
 * that hold no recipe or fail to load are skipped, so one bad file does not end the run. The
 * return value tells at which stage the work stopped, and the predictor is touched only once at
 * least one recipe has loaded.
 */
#include "kalvix/prediction/predictor/recipe_folder_evaluation.h"

#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/prediction/predictor/predictor.h"
#include "kalvix/storage/file_list.h"

#include <memory>
#include <vector>

ERecipeFolderEvaluation EvaluateRecipeFolder(CPredictor& predictor, const CString& folder, const CString& pattern,
                                             int searchSubFolders)
{
    if (folder.IsEmpty())
        return ERecipeFolderEvaluation::kNoRecipeFiles;
    CFileSearch search;
    search.Search(folder, pattern.IsEmpty() ? "*.rcx" : static_cast<const char*>(pattern), searchSubFolders ? 1 : 0,
                  1, 1);
    std::vector<std::unique_ptr<CReflowRecipe>> loaded;
    std::vector<CRecipe*> list;
    if (search.GetFiles().empty())
        return ERecipeFolderEvaluation::kNoRecipeFiles;
    for (const CFileStatus& file : search.GetFiles()) {
        const CString path(file.m_szFullName);
        // Files of the pattern that hold no recipe are passed over quietly.
        if (!IsRecipeFile(path, 0))
            continue;
        auto recipe = std::make_unique<CReflowRecipe>();
        if (!LoadRecipe(recipe.get(), path, 0, 0))
            continue;
        // A reflow recipe is judged with its standard analyses.
        if (recipe->GetAnalysisParametersCount() != 5)
            recipe->CreateDefaultAnalyses();
        recipe->SetFilePath(path);
        // The raw pointer stays good after the move below, which transfers ownership without
        // moving the recipe itself; loaded must outlive the EvaluateRecipes call.
        list.push_back(recipe.get());
        loaded.push_back(std::move(recipe));
    }
    if (list.empty())
        return ERecipeFolderEvaluation::kNoRecipesLoaded;
    // The predictor keeps copies; the files' own recipes go here.
    const int rated = predictor.EvaluateRecipes(list);
    // Set on failure too, so a failed rating switches the file names off.
    predictor.SetShowFileNames(rated ? 1 : 0);
    return rated ? ERecipeFolderEvaluation::kRated : ERecipeFolderEvaluation::kNotRated;
}

// The folder search of the prediction wizard: every recipe file of a folder
// predicted for the predictor's oven and board and rated against its ideal
// profile; the best stay as the predictor's recipes, named by their files.
#pragma once

#include "platform/afx/afxstring.h"

class CPredictor;

enum class ERecipeFolderEvaluation {
    kNoRecipeFiles,     // the folder holds no file of the pattern
    kNoRecipesLoaded,   // none of its files holds a recipe
    kNotRated,          // the recipes could not be predicted and rated
    kRated,             // the predictor holds the best of them
};

// The recipe files (pattern, e.g. "*.rcx") of the folder, with its
// sub-folders when searchSubFolders is set, read as reflow recipes; files
// that hold no recipe are left out without a message. Once rated the
// predictor shows the recipes by their file names.
ERecipeFolderEvaluation EvaluateRecipeFolder(CPredictor& predictor, const CString& folder, const CString& pattern,
                                             int searchSubFolders);

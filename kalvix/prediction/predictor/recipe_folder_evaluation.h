// The folder search of the prediction wizard: every recipe file of a folder
// predicted for the predictor's oven and board and rated against its ideal
// profile; the best stay as the predictor's recipes, named by their files.
#pragma once

#include "platform/afx/afxstring.h"

class CPredictor;

// The recipe files (pattern, e.g. "*.rcx") of the folder, with its
// sub-folders when searchSubFolders is set, read as reflow recipes; files
// that hold no recipe are left out without a message. 1 when at least one recipe was
// rated (the predictor then shows file names), 0 otherwise.
int EvaluateRecipeFolder(CPredictor& predictor, const CString& folder, const CString& pattern,
                         int searchSubFolders);

// The file dialog request of a set-up part (oven, recipe, product or
// analysis-parameters file, or a whole process file): its folder, filter, default extension, the
// document class and root its preview expects, the kind's name and the
// fixed-folder and sub-folder options. The caller adds the path, the
// direction, a validator and the parent.
#pragma once

class CGlobalOptions;
class CString;
struct SFilePromptRequest;

enum ESetUpFileKind : int {
    kSetUpOvenFile = 0,
    kSetUpRecipeFile = 1,
    kSetUpProductFile = 2,
    kSetUpAnalysisFile = 3,
    kSetUpProcessFile = 4,
};

void FillSetUpFileRequest(int kind, CGlobalOptions& options, SFilePromptRequest& request);
// The kind's folder option ("OvenDir", "RecipeDir", "ProductDir",
// "ProcessDir").
CString SetUpFileFolder(int kind, CGlobalOptions& options);

// The program's open and save dialogs: where a dialog starts, its filter,
// title and default extension from the language pack, the check a chosen
// file must pass, and the folder remembered per kind of document.
#pragma once

#include "kalvix/foundation/milliseconds.h"
#include "platform/afx/afxstring.h"
#include "platform/afx/types.h"

#include <functional>
#include <vector>

class CTrendAnalysis;
class CGlobalOptions;
class QWidget;

// Accepts (true) or refuses a chosen file; a refused file keeps the dialog
// open.
using FilePromptValidator = std::function<bool(const CString& path)>;

// Folder kinds: where a dialog starts and which folder it remembers.
enum EFileFolderKind : int {
    kFolderRunFiles = 0,
    kFolderRecipes = 1,
    kFolderOvens = 2,
    kFolderProducts = 3,
    kFolderProcessFiles = 4,
    kFolderToleranceCurves = 5,
    kFolderCharacterisedOvens = 7,   // the oven folder, remembered apart
    kFolderBoards = 8,               // the product folder, remembered apart
    kFolderBakeCharts = 10,
    kFolderFurther = 15,      // a folder of its own, first the run-file folder
    kFolderNone = 18,
};

struct SFilePromptRequest
{
    UINT filterId = 0;             // "description|patterns|...||"
    UINT defaultExtensionId = 0;   // 0: none
    CString* path = nullptr;       // in: the start folder; out: the chosen path
    int open = 1;                  // 1 open, 0 save
    int preview = 1;
    CString className{};             // the document class a preview expects
    CString rootPath{};              // and where
    CString fileName{};              // proposed name
    int fixedFolder = 0;           // only files of the folder (and, with
    int searchSubFolders = 0;      // searchSubFolders, of its sub-folders)
    FilePromptValidator validator{};
    int overwritePrompt = 0;
    int* secondFileType = nullptr;
    UINT kindNameId = 0;           // the kind of document, for the title
    int closeAfterTimeOut = 0;
    CMilliseconds timeOut{};
    int* timedOut = nullptr;
    int folderKind = kFolderNone;
    QWidget* parent = nullptr;
    // Null: the application's options. Without options nothing is asked.
    CGlobalOptions* options = nullptr;
    // Texts in place of the ids when not empty.
    CString filterText{};
    CString defaultExtensionText{};
    CString kindNameText{};
    // Several files may be chosen; every chosen path is appended here.
    int multipleSelection = 0;
    std::vector<CString>* chosenFiles = nullptr;
};

// 1 when the user chose a file (in *request.path), 0 on cancel.
int PromptFileName(const SFilePromptRequest& request);
// A process file to open, from the options' process folder with its fix
// and sub-folder flags; 1 with the path chosen, 0 on cancel or without
// options.
int PromptProcessFileName(CString& path, CGlobalOptions* options, QWidget* parent,
                          FilePromptValidator validator = {});

// The export dialogs' file field: the folder a new export file starts in
// (the remembered run-file folder while folders are remembered, else the
// run-file folder), ending in a separator; empty without options.
CString GetExportStartFolder(const CGlobalOptions* options);
// Their Browse: the save dialog of export files from the typed folder (the
// start folder when it does not exist) and name, text or CSV. True with
// the chosen folder and name, without extension, in typed.
bool BrowseExportFileName(CString& typed, bool text, QWidget* parent, CGlobalOptions* options);

// The remembered folder of a folder kind; empty when the kind's folder is
// fixed or the kind has none.
CString GetLastFolderForKind(const CGlobalOptions* options, int kind);
void SetLastFolderForKind(CGlobalOptions* options, const CString& folder, int kind);
// The request keeps to its kind's folder and searches its sub-folders as
// the options' "Fix..." and "SearchSub..." settings of that folder say
// (recipes, ovens, products, process files, tolerance curves).
void ApplyFolderSettingsOfKind(SFilePromptRequest& request);

// The run-file and trend-analysis dialog: the chosen paths replace names.
// Run kinds 0, 11, 12, 13, 14 and 17 use the fixed-folder dialog while the
// options fix the run-file folder; allRunKinds offers every kind of run.
int PromptFileNames(std::vector<CString>* names, int multiSelect, int open, int overwritePrompt, int allRunKinds,
                    int kind, FilePromptValidator validator, const char* initialName, QWidget* parent,
                    CGlobalOptions* options = nullptr);
// PromptFileNames for one file: path is the first chosen.
int PromptFirstFileName(CString& path, int open, int overwritePrompt, int allRunKinds, int kind,
                        FilePromptValidator validator, const char* initialName, QWidget* parent,
                        CGlobalOptions* options = nullptr);
// The options' oven folder, or the program folder without one.
CString GetOvenFolder(CGlobalOptions* options = nullptr);
// Where a user's new files go without a folder of their own: the run-file
// folder when it is not the program's, else the documents folder, else the
// home folder. Curves and bake charts are saved there and their open
// dialogs start there.
CString UserFilesFallbackFolder(const CGlobalOptions* options);
// Whether a folder (or a file's path) lies in the program folder (the
// build's or the installation's samples among them).
bool IsInProgramFolder(const CString& folder);
// The folder a file dialog of the kind proposes: the one given when it is
// the user's own (outside the program folder); else the folder the user
// last used for the kind, else the documents folder (never the program's
// samples). A fixed folder of the kind stays as given.
CString UserFolderProposal(const CGlobalOptions* options, int kind, const CString& given);
// Where report templates and survey print options are saved and looked for:
// the reports folder, or the home folder while that folder does not exist
// (a fresh installation never made it).
CString ReportsFolderInUse(const CGlobalOptions* options);

// A tolerance curve to open from the tolerance folder (folder kind 5; no
// class check for kiln installations), and one to lay over a graph
// (folder kind 9). The prompt's result; the path in *path.
int PromptToleranceCurveFile(CString* path, int closeAfterTimeOut, const CMilliseconds& timeOut, int* timedOut,
                             FilePromptValidator validator, QWidget* parent = nullptr,
                             CGlobalOptions* options = nullptr);
int PromptOverlayToleranceCurveFile(CString* path, QWidget* parent = nullptr, CGlobalOptions* options = nullptr);
// The name a trend analysis is saved under (folder kind 11): the folder
// given when it exists, else the run-file folder.
// The save dialog of a prediction: from the folder of the path given, else
// the run-file folder; the path's name, else the default prediction name.
// 1 with the chosen path; 0 on cancel or without options.
int PromptSavePredictionName(CString& path, QWidget* parent = nullptr, CGlobalOptions* options = nullptr);
int PromptSaveTrendAnalysisName(CString& path, const CString& folder, QWidget* parent = nullptr,
                                CGlobalOptions* options = nullptr);
// Saves a trend analysis under its own file, or asks for a name first when
// it has none (or only the untitled name) or forcePrompt is set; the dialog
// starts in the folder of the trend's first run. A name without extension
// gets the trend extension. 1 when saved; 0 on cancel or failure (shown
// only with showErrors).
int SaveTrendAnalysis(CTrendAnalysis* trend, int forcePrompt, int showErrors, QWidget* parent = nullptr,
                      CGlobalOptions* options = nullptr);

// A bake-chart file (folder kind 10): in *path the proposed name, out the
// chosen path.
int PromptBakeChartFile(CString* path, int open, FilePromptValidator validator, int closeAfterTimeOut,
                        const CMilliseconds& timeOut, int* timedOut, QWidget* parent = nullptr,
                        CGlobalOptions* options = nullptr);
// A bake-chart tolerance curve (folder kind 5).
int PromptBakeChartToleranceCurveFile(CString* path, int open, FilePromptValidator validator, int closeAfterTimeOut,
                                      const CMilliseconds& timeOut, int* timedOut, QWidget* parent = nullptr,
                                      CGlobalOptions* options = nullptr);

// A picture file to open (bitmap, PNG or JPEG), starting in the folder
// given; the chosen path, empty on cancel.
CString PromptPictureFile(const CString& startFolder, QWidget* parent = nullptr);
// A product's picture (folder kind 3) from the folder given: with fixed,
// only that folder's pictures (and its sub-folders' with searchSub), the
// folder of a chosen picture then becoming the product folder. The
// validator refuses a file that keeps the dialog open. 1 with *path set
// when a picture was chosen.
int PromptProductPictureFile(CString* path, const CString& folder, int searchSub, int fixed,
                             FilePromptValidator validator, QWidget* parent = nullptr);

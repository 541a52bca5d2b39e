/*
 * Asks the user for files to open or save, for the kinds of file the program keeps. The prompt
 * functions fill a request with texts, start folder and kind number, and PromptFileName turns it
 * into a dialog whose folder cannot be left or into the enhanced one with previews. The kind
 * number selects which options hold the set folder and the last folder. The request's path carries
 * the start folder in and the chosen file out, and the chosen file's folder becomes the kind's
 * last folder. The two picture prompts build the fixed dialog themselves when the folder is fixed.
 */
#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/dialogs/ui/file_prompt_variant.h"

#include "kalvix/dialogs/ui/enhanced_file_dialog.h"
#include "kalvix/dialogs/ui/fixed_file_dialog.h"
#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/graph/ui/editors/g_oven_preview.h"
#include "kalvix/graph/ui/editors/g_probe_result_preview.h"
#include "kalvix/graph/ui/editors/g_tolerance_preview.h"
#include "kalvix/graph/ui/editors/oven_editor_factory.h"

#include "kalvix/foundation/industry_customizer.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/options/global_options.h"
#include "kalvix/spc/trend_analysis.h"
#include "kalvix/spc/trend_storage.h"
#include "kalvix/storage/path_functions.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/wait_cursor.h"
#include "platform/afx/system_path.h"
#include "platform/ui/qt_convert.h"

#include <QDir>
#include <QStandardPaths>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

constexpr UINT kFilePromptOpenTitle = 2590;
constexpr UINT kFilePromptSaveTitle = 2591;

// The picture prompt's texts in a fixed folder: three filters, the kind of
// file and the title.
constexpr UINT kPicturePromptBitmaps = 24425;
constexpr UINT kPicturePromptJpegs = 24424;
constexpr UINT kPicturePromptOthers = 24426;
constexpr UINT kPicturePromptKind = 24427;
constexpr UINT kPicturePromptTitle = 2587;
constexpr UINT kPicturePromptFilter = 515;
constexpr UINT kProductPictureFilter = 24328;
constexpr UINT kProductPictureKind = 2586;
constexpr UINT kProductPicturePatterns[] = {24433, 24455, 24408, 24410};

// The caller's options win over the application's. The result is null when neither exists, so a
// caller tests it before use.
CGlobalOptions* FilePromptOptions(CGlobalOptions* given)
{
    if (given)
        return given;
    IAppServices* app = GetAppServices();
    return app ? app->GetGlobalOptions() : nullptr;
}

// Id 0 stands for no text and gives an empty string, which PromptFileName takes as no filter or no
// default extension.
CString FilePromptText(UINT id)
{
    return id ? CString(LoadStringText(id)) : CString();
}

// Drops one trailing separator so that two spellings of a folder compare equal: "/runs/" becomes
// "/runs". The length test keeps a lone "/" as the root.
CString FilePromptFolder(CString folder)
{
    const int n = folder.GetLength();
    if (n > 1 && (folder[n - 1] == '/' || folder[n - 1] == '\\'))
        folder.Truncate(n - 1);
    return folder;
}

}  // namespace

// A kind whose folder is fixed reports no last folder, so an earlier choice cannot lead a prompt
// away from the fixed one. Kinds that share an option share their memory: a folder stored for kind
// 6 is where kind 0 starts next. Null options and unknown kinds give an empty string.
CString GetLastFolderForKind(const CGlobalOptions* options, int kind)
{
    if (!options)
        return CString();
    switch (kind) {
    case 0: case 6: case 11: case 12: case 13: case 14: case 17:
        return options->GetFixVekfileDir() ? CString() : options->GetLastVekfileDir();
    case 1:
        return options->GetFixRecipeDir() ? CString() : options->GetLastRecipeDir();
    case 2: case 7:
        return options->GetFixOvenDir() ? CString() : options->GetLastOvenDir();
    case 3: case 8:
        return options->GetFixProductDir() ? CString() : options->GetLastProductDir();
    case 4:
        return options->GetFixProcessDir() ? CString() : options->GetLastProcessDir();
    case 5: case 9:
        return options->GetFixToleranceDir() ? CString() : options->GetLastToleranceDir();
    case 10:
        return options->GetFixBakeChartDir() ? CString() : options->GetLastBakeChartDir();
    case 15: case 16:
        // Kinds 15 and 16 have places 0 and 1 of their own for the last folder, yet obey the run
        // files' fixed-folder switch.
        return options->GetFixVekfileDir() ? CString() : options->GetLastExtraDir(kind - 15);
    default:
        return CString();
    }
}

// Groups the kinds as GetLastFolderForKind does. A kind moved in one switch must move in the
// other, or its folder is stored where no prompt of that kind reads it. The folder is stored even
// while the kind's folder is fixed; the reading side hides it then.
void SetLastFolderForKind(CGlobalOptions* options, const CString& folder, int kind)
{
    if (!options)
        return;
    switch (kind) {
    case 0: case 6: case 11: case 12: case 13: case 14: case 17: options->SetLastVekfileDir(folder); break;
    case 1: options->SetLastRecipeDir(folder); break;
    case 2: case 7: options->SetLastOvenDir(folder); break;
    case 3: case 8: options->SetLastProductDir(folder); break;
    case 4: options->SetLastProcessDir(folder); break;
    case 5: case 9: options->SetLastToleranceDir(folder); break;
    case 10: options->SetLastBakeChartDir(folder); break;
    case 15: case 16: options->SetLastExtraDir(kind - 15, folder); break;
    default: break;
    }
}

// Copies the fixed-folder and sub-folder switches of the request's kind from the options into the
// request. Kinds without a case, such as 0 and 10, keep what the request already holds, as does a
// request for which no options are found.
void ApplyFolderSettingsOfKind(SFilePromptRequest& request)
{
    const CGlobalOptions* options = FilePromptOptions(request.options);
    if (!options)
        return;
    switch (request.folderKind) {
    case 1:
        request.fixedFolder = options->GetFixRecipeDir();
        request.searchSubFolders = options->GetSearchSubRecipeDir();
        break;
    case 2: case 7:
        request.fixedFolder = options->GetFixOvenDir();
        request.searchSubFolders = options->GetSearchSubOvenDir();
        break;
    case 3: case 8:
        request.fixedFolder = options->GetFixProductDir();
        request.searchSubFolders = options->GetSearchSubProductDir();
        break;
    case 4:
        request.fixedFolder = options->GetFixProcessDir();
        request.searchSubFolders = options->GetSearchSubProcessDir();
        break;
    case 5: case 9:
        request.fixedFolder = options->GetFixToleranceDir();
        request.searchSubFolders = options->GetSearchSubToleranceDir();
        break;
    default: break;
    }
}

namespace {

// The patterns of the filter's first entry, split at ';'; with fewer than
// two '|' the default extension alone.
std::vector<CString> FilePromptFixedPatterns(const CString& filter, const CString& extension)
{
    // In "Runs|*.vek;*.txt||" the bars stand at 4 and 16, so the list taken below is the 11
    // characters "*.vek;*.txt".
    const int first = filter.Find('|');
    const int second = first < 0 ? -1 : filter.Find('|', first + 1);
    std::vector<CString> patterns;
    if (second < 0) {
        // An extension that already holds a dot is taken as a whole pattern, while "vek" becomes
        // "*.vek". With no extension either, the list stays empty and the caller has to cope with
        // that.
        if (!extension.IsEmpty())
            patterns.push_back(extension.Find('.') >= 0 ? extension : "*." + extension);
        return patterns;
    }
    const CString list = filter.Mid(first + 1, second - first - 1);
    int at = 0;
    // The position may equal the length, as after a trailing ';' or with an empty list. The piece
    // is then empty and is dropped, and the position moves past the end, which stops the loop.
    while (at <= list.GetLength()) {
        int end = list.Find(';', at);
        if (end < 0)
            end = list.GetLength();
        CString pattern = list.Mid(at, end - at);
        pattern.Trim();
        if (!pattern.IsEmpty())
            patterns.push_back(pattern);
        at = end + 1;
    }
    return patterns;
}

// A default extension from its text: ".vek", "*.vek" or a filter whose
// first pattern names it.
CString FilePromptExtension(CString text)
{
    // A bar marks a whole filter, of which the first pattern counts: "Runs|*.vek;*.txt||" is cut
    // to "*.vek" here and to "vek" below.
    const int bar = text.Find('|');
    if (bar >= 0) {
        const int next = text.Find('|', bar + 1);
        text = text.Mid(bar + 1, next < 0 ? -1 : next - bar - 1);
        const int semicolon = text.Find(';');
        if (semicolon >= 0)
            text = text.Left(semicolon);
    }
    // Cuts at the first dot, so a double extension such as ".a.b" keeps both parts as "a.b".
    const int dot = text.Find('.');
    if (dot >= 0)
        text = text.Mid(dot + 1);
    // "*.*" has become "*" by now, which names no extension, so the result is empty.
    return text == "*" ? CString() : text;
}

// The preview windows of one dialog, deleted with it.
struct SFilePromptPreviews
{
    // PromptFileName hands the dialog plain pointers to these windows, so this object has to be
    // created before the dialog and outlive it.
    std::unique_ptr<CGProbeResultPreview> run;
    std::unique_ptr<CGOvenPreview> oven;
    std::unique_ptr<CGOvenPreview> waveSolder;
    std::unique_ptr<CGOvenPreview> timed;
    std::unique_ptr<CGOvenPreview> type4;
    std::unique_ptr<CGTolerancePreview> tolerance;

    explicit SFilePromptPreviews(CGlobalOptions* options)
    {
        IAppServices* app = GetAppServices();
        CUnitsFormatter* formatter = app ? app->GetUnitsFormatter() : nullptr;
        run = std::make_unique<CGProbeResultPreview>();
        run->SetUnitsFormatter(formatter);
        run->SetProbeColours(options->GetProbeColors());
        // The family preview steps in when there is none for 0, because the formatter is set on
        // this one without a null test.
        oven = CreateOvenPreview(0);
        if (!oven)
            oven = MakeOvenPreviewForFamily(0, 0);
        oven->SetUnitsFormatter(formatter);
        waveSolder = MakeOvenPreviewByType(3);
        timed = CreateOvenPreview(1);
        type4 = CreateOvenPreview(4);
        tolerance = std::make_unique<CGTolerancePreview>();
        tolerance->SetUnitsFormatter(formatter);
    }
};

// The bake-chart display options the document's runs share: those of the
// current run's first bake-chart analysis; null without one.
const CBakeChartAnalysisDisplayOptions* DocumentBakeChartDisplayOptions()
{
    constexpr int kBakeChartAnalysisType = 11;
    IAppServices* app = GetAppServices();
    const CVekfile* run = app ? app->GetCurrentVekfile() : nullptr;
    if (run == nullptr)
        return nullptr;
    // Looks at the first analysis of each results set; a bake chart further back in a set does not
    // count. A set whose first analysis has display options of another class is passed over and
    // the search goes on.
    for (int s = 0; s < run->GetResultsSetCount(); ++s) {
        const CResultsSet* set = run->GetResultsSet(s);
        const CAnalysis* first = set != nullptr && set->GetAnalysisCount() > 0 ? set->GetAnalysis(0) : nullptr;
        if (first != nullptr && first->GetType() == kBakeChartAnalysisType)
            if (const auto* options = dynamic_cast<const CBakeChartAnalysisDisplayOptions*>(first->GetDisplayOptions()))
                return options;
    }
    return nullptr;
}

// The folder the options set for a kind of file (where its wizards save).
CString GetSetFolderForKind(CGlobalOptions* options, int kind)
{
    // Kinds without a case give an empty string, and PromptFileName then starts from the program's
    // folder as a first guess, which it may replace with a user's folder.
    switch (kind) {
    case kFolderRecipes: return options->GetRecipeDir();
    case kFolderOvens: case kFolderCharacterisedOvens: return options->GetOvenDir();
    case kFolderProducts: case kFolderBoards: return options->GetProductDir();
    case kFolderProcessFiles: return options->GetProcessDir();
    default: return CString();
    }
}

// The folder the options set for a kind (where its last folder starts).
CString KindSettingFolder(CGlobalOptions* options, int kind)
{
    // Adds the run-file, tolerance and bake-chart kinds to those of GetSetFolderForKind.
    // PromptFileName compares the remembered folder with this one to tell a folder the user went
    // to from the one the options set.
    switch (kind) {
    case 0: case 6: case 11: case 12: case 13: case 14: case 15: case 16: case 17: return options->GetVekfileDir();
    case kFolderToleranceCurves: case 9: return options->GetToleranceDir();
    case kFolderBakeCharts: return options->GetBakeChartDir();
    default: return GetSetFolderForKind(options, kind);
    }
}

}  // namespace

namespace {

// Read while PromptFileName builds an enhanced dialog, so a change shows from the next dialog on.
int g_processDetails = 1;

}  // namespace

void SetFilePromptProcessDetails(int on)
{
    g_processDetails = on != 0 ? 1 : 0;
}

int GetFilePromptProcessDetails()
{
    return g_processDetails;
}

// Shows the dialog the request describes. Returns 1 with the chosen file in the request's path, or
// 0 when options or path are missing or nothing was chosen; the path then still holds the start
// folder it came with. A caller that must keep its own text on a cancel therefore passes a copy.
int PromptFileName(const SFilePromptRequest& request)
{
    CGlobalOptions* options = FilePromptOptions(request.options);
    if (!options || !request.path)
        return 0;
    // Both results are reset before the dialog runs, so an early return of 0 leaves no value from
    // an earlier prompt in them.
    if (request.timedOut)
        *request.timedOut = 0;
    if (request.secondFileType)
        *request.secondFileType = 0;

    // The start folder is looked for in order: the one the caller gave, the one the options set
    // for the kind, then the program's folder.
    CString folder = *request.path;
    if (folder.IsEmpty())
        folder = GetSetFolderForKind(options, request.folderKind);
    if (folder.IsEmpty()) {
        if (IAppServices* app = GetAppServices())
            folder = app->GetProgramFolder();
    }
    CString fileName = request.fileName;
    // With remembering switched on, the last folder outranks even a start folder the caller gave.
    // The file name then loses its own folder part, which could point somewhere else.
    const CString remembered = GetLastFolderForKind(options, request.folderKind);
    // Turns true when the remembered folder differs from the kind's set folder, trailing
    // separators aside. Such a folder is kept below even if it lies inside the program's folder;
    // an unchanged set folder is not.
    bool userChosen = false;
    if (options->GetRememberLastDirectory() && !remembered.IsEmpty()) {
        folder = remembered;
        fileName = GetFileNameFromPath(fileName);
        // A folder the user went to is theirs, wherever it is.
        userChosen = FilePromptFolder(remembered) != FilePromptFolder(KindSettingFolder(options, request.folderKind));
    }
    // Never the program's own folder (its samples): the user's.
    if (!request.fixedFolder && !userChosen && IsInProgramFolder(folder)) {
        // The folder given here lies in the program's, so the proposal moves on to the kind's last
        // folder, then to the run-file folder, then to the documents or home folder.
        folder = UserFolderProposal(options, request.folderKind, folder);
        fileName = GetFileNameFromPath(fileName);
    }
    // Trimmed after all the choices above, since a folder from any of these sources may end in a
    // separator.
    folder = FilePromptFolder(folder);

    // Text in the request outranks the text of an id. PromptFileNames relies on this to pass
    // filters it has put together itself.
    const CString filter = request.filterText.IsEmpty() ? FilePromptText(request.filterId) : request.filterText;
    const CString extension = FilePromptExtension(
        request.defaultExtensionText.IsEmpty() ? FilePromptText(request.defaultExtensionId) : request.defaultExtensionText);
    const std::string kind = request.kindNameText.IsEmpty() ? LoadStringText(request.kindNameId)
                                                           : std::string(request.kindNameText.GetString());
    const CString title(FormatMessageText(LoadStringText(request.open ? kFilePromptOpenTitle : kFilePromptSaveTitle), {kind}));

    CString chosen;
    if (request.fixedFolder) {
        // The program's own dialog: the folder cannot be left.
        for (;;) {
            // Each round builds a new dialog. A second round comes when the validator refuses a
            // save name, which is tested after the dialog has closed. For opening, the validator
            // is given to the dialog as its accept callback, and the loop ends after one round.
            CFixedFileDialog dialog(request.open, fileName, folder, CString(kind.c_str()), request.searchSubFolders,
                                    FilePromptFixedPatterns(filter, extension), request.multipleSelection ? TRUE : FALSE,
                                    request.closeAfterTimeOut,
                                    request.timeOut, request.parent);
            if (request.open && request.validator) {
                // The callback is set through a static function and gets its own copy of the
                // validator, so it holds no reference to the request.
                const FilePromptValidator validator = request.validator;
                CFixedFileDialog::SetAcceptCallback([validator](int, const CString& path) { return validator(path) ? 1 : 0; });
            }
            const INT_PTR answer = dialog.DoModal();
            // Written before the answer is tested, so the caller can tell a dialog that timed out
            // from one the user cancelled.
            if (request.timedOut)
                *request.timedOut = dialog.IsTimedOut();
            if (answer != IDOK || dialog.GetFileCount() == 0)
                return 0;
            chosen = dialog.GetFile(0);
            if (request.chosenFiles) {
                // A refused save name runs the loop again; without the clearing, the refused file
                // would stay in the list beside the accepted one.
                request.chosenFiles->clear();
                for (int i = 0; i < dialog.GetFileCount(); ++i)
                    request.chosenFiles->push_back(dialog.GetFile(i));
            }
            if (request.open || !request.validator || request.validator(chosen))
                break;
        }
    } else {
        DWORD flags = OFN_EXPLORER | OFN_HIDEREADONLY | (request.open ? 0 : OFN_FILEMUSTEXIST);
        if (request.open)
            flags |= OFN_FILEMUSTEXIST;
        if (request.overwritePrompt)
            flags |= OFN_OVERWRITEPROMPT;
        if (request.multipleSelection)
            flags |= OFN_ALLOWMULTISELECT;
        // A save dialog proposes the name in the folder; an open one no name.
        const CString proposed =
            request.open || fileName.IsEmpty() ? CString() : JoinLocalPath(folder, GetFileNameFromPath(fileName));
        IAppServices* app = GetAppServices();
        // Declared ahead of the dialog so that it is destroyed after it; the dialog works with
        // pointers into this object.
        SFilePromptPreviews previews(options);
        CEnhancedFileDialog dialog(request.open, extension.IsEmpty() ? nullptr : extension.GetString(), proposed, flags,
                                   filter, request.parent, app ? app->GetUnitsFormatter() : nullptr, request.className,
                                   request.rootPath, previews.run.get(), previews.oven.get(),
                                   previews.tolerance.get(), request.closeAfterTimeOut, request.timeOut);
        dialog.SetOvenPreviews(previews.waveSolder.get(), previews.timed.get(), previews.type4.get());
        // Process files preview with their details unless the installation's
        // variant says otherwise.
        dialog.SetProcessPreviewLayout(GetFilePromptProcessDetails());
        // The heater setting counts for product family 2 alone; other families get 1 whatever the
        // options say.
        dialog.SetFirstTemperatureFlag(options->GetProductFamily() == 2 ? options->GetOvenZonesHaveLowerAndUpperHeaters() : 1);
        // The previews in the user's graph colours and grid font.
        const CGraphOptions& graph = options->GetGraphOptions();
        dialog.SetBackgroundColour(graph.GraphBgColour);
        dialog.SetProbeColours(options->GetProbeColors());
        dialog.SetBakeChartDisplayOptions(DocumentBakeChartDisplayOptions());
        // The preview draws with the colours of the first curve in the options. The test guards
        // the index 0, and without a curve the dialog keeps the colours it has.
        if (!graph.ToleranceCurves.empty()) {
            dialog.SetToleranceInnerColour(static_cast<COLORREF>(graph.ToleranceCurves[0].InnerColour));
            dialog.SetToleranceOuterColour(static_cast<COLORREF>(graph.ToleranceCurves[0].OuterColour));
        }
        // The height in the options counts when their font flag is set; otherwise the dialog gets
        // flag 0 and height -12.
        dialog.SetGridFont(options->GetGridFontFlag() ? 1 : 0, options->GetGridFontFlag() ? options->GetGridFontHeight() : -12);
        dialog.SetTitleText(title);
        dialog.SetInitialFolder(folder);
        if (request.validator) {
            const FilePromptValidator validator = request.validator;
            CEnhancedFileDialog::SetAcceptCallback([validator](int, const CString& path) { return validator(path) ? 1 : 0; });
        }
        const INT_PTR answer = dialog.DoModal();
        if (request.timedOut)
            *request.timedOut = dialog.IsTimedOut();
        if (answer != IDOK || dialog.GetSelectedFileCount() == 0)
            return 0;
        chosen = dialog.GetSelectedFile(0);
        // The files are added to what the list holds, so it has to come in empty. PromptFileNames
        // clears its list before the call.
        if (request.chosenFiles)
            for (int i = 0; i < dialog.GetSelectedFileCount(); ++i)
                request.chosenFiles->push_back(dialog.GetSelectedFile(i));
        // Gives 1 when filter index 2 was in use and the filter text begins with "PCB"; under any
        // other filter the result is 0.
        if (request.secondFileType)
            *request.secondFileType = filter.Left(3) == "PCB" && dialog.GetFilterIndex() == 2 ? 1 : 0;
    }
    if (chosen.IsEmpty())
        return 0;
    *request.path = chosen;
    if (request.chosenFiles && request.chosenFiles->empty())
        request.chosenFiles->push_back(chosen);
    // Stored whether or not the options ask for folders to be remembered. That switch is tested
    // when the next prompt picks its start folder, so turning it on later brings back the folder
    // of this choice.
    SetLastFolderForKind(options, GetDirectoryFromPath(chosen), request.folderKind);
    return 1;
}

// True for the program's folder and for what lies below it. The separator added to the prefix
// keeps a neighbour out: with "/opt/kx" as the program's folder, "/opt/kx/samples" is inside and
// "/opt/kx2" is not. An empty folder on either side gives false. The texts are compared as they
// stand, without resolving links or "..".
bool IsInProgramFolder(const CString& folder)
{
    IAppServices* app = GetAppServices();
    std::string program = app != nullptr ? app->GetProgramFolder().str() : std::string();
    // A separator left at the end would double in the prefix, and "/opt/kx//" would match no
    // folder below "/opt/kx".
    while (program.size() > 1 && program.back() == '/')
        program.pop_back();
    const std::string path = folder.str();
    return !program.empty() && !path.empty() && (path == program || path.rfind(program + "/", 0) == 0);
}

// Returns the first folder outside the program's: the one given, the kind's last folder, then the
// general fallback. The result is empty when the fallback finds none, so a caller cannot count on
// a folder.
CString UserFolderProposal(const CGlobalOptions* options, int kind, const CString& given)
{
    if (!given.IsEmpty() && !IsInProgramFolder(given))
        return given;
    // A kind whose folder is fixed remembers none: the documents folder.
    const CString last = GetLastFolderForKind(options, kind);
    if (!last.IsEmpty() && !IsInProgramFolder(last))
        return last;
    return UserFilesFallbackFolder(options);
}

// Tries the run-file folder, then the user's documents folder, then the home folder. Null options
// are allowed and skip the first step. A run-file folder inside the program's is passed over, so
// the program's samples are not proposed by this way round.
CString UserFilesFallbackFolder(const CGlobalOptions* options)
{
    if (options != nullptr && !options->GetVekfileDir().IsEmpty() && !IsInProgramFolder(options->GetVekfileDir()))
        return options->GetVekfileDir();
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Qt can name a documents folder that does not exist on the disk, so the name alone is not
    // enough.
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    // A folder whose name the program cannot hold is not proposed.
    CString held;
    return kalvix::ui::ToCStringExact(folder, held) ? held : CString();
}

// The reports folder counts while it exists; one that has been removed gives the home folder
// instead. The path is converted for the test alone, and the text returned is the options' own.
// The result is empty when the home folder's name cannot be held exactly.
CString ReportsFolderInUse(const CGlobalOptions* options)
{
    const CString reports = options != nullptr ? options->GetReportsDir() : CString();
    if (!reports.IsEmpty() &&
        QDir(QString::fromUtf8(kalvix::afx::ToSystemPath(static_cast<const char*>(reports)).c_str())).exists())
        return reports;
    CString home;
    return kalvix::ui::ToCStringExact(QDir::homePath(), home) ? home : CString();
}

namespace {

// The bake-chart file dialogs: the chart itself or a tolerance curve of one.
int PromptBakeChartKindFile(bool curve, CString* path, int open, FilePromptValidator validator,
                            int closeAfterTimeOut, const CMilliseconds& timeOut, int* timedOut, QWidget* parent,
                            CGlobalOptions* options)
{
    CGlobalOptions* own = FilePromptOptions(options);
    if (!path || !own)
        return 0;
    // A local copy serves as the request's path, first as start folder and then as chosen file, so
    // the caller's text is untouched when the user cancels.
    CString result = curve ? own->GetToleranceDir() : own->GetBakeChartDir();
    if (result.IsEmpty())
        result = UserFilesFallbackFolder(own);
    SFilePromptRequest request;
    request.filterId = curve ? 937 : 600;
    request.defaultExtensionId = curve ? 635 : 601;
    request.kindNameId = curve ? 637 : 603;
    request.path = &result;
    request.open = open;
    // The preview class is named when a curve is opened. Charts and saved curves leave the
    // request's own defaults in place.
    if (curve && open) {
        request.className = "CBakeChartToleranceCurve";
        request.rootPath = "ToleranceCurves\\ToleranceCurve0";
    }
    // The chart proposes its file's name, the curve the whole path given.
    request.fileName = curve ? *path : GetFileNameFromPath(*path);
    // PromptFileName takes both switches from the request and does not look them up by kind. Left
    // out here, the options' fixed folder would have no effect on these prompts.
    request.fixedFolder = curve ? own->GetFixToleranceDir() : own->GetFixBakeChartDir();
    request.searchSubFolders = curve ? own->GetSearchSubToleranceDir() : own->GetSearchSubBakeChartDir();
    request.validator = std::move(validator);
    // A save asks before it replaces a file; opening replaces nothing, so the question is left
    // out.
    request.overwritePrompt = open ? 0 : 1;
    request.closeAfterTimeOut = closeAfterTimeOut;
    request.timeOut = timeOut;
    request.timedOut = timedOut;
    request.folderKind = curve ? kFolderToleranceCurves : kFolderBakeCharts;
    request.parent = parent;
    request.options = own;
    if (!PromptFileName(request))
        return 0;
    *path = result;
    return 1;
}

}  // namespace

int PromptBakeChartFile(CString* path, int open, FilePromptValidator validator, int closeAfterTimeOut,
                        const CMilliseconds& timeOut, int* timedOut, QWidget* parent, CGlobalOptions* options)
{
    return PromptBakeChartKindFile(false, path, open, std::move(validator), closeAfterTimeOut, timeOut, timedOut,
                                   parent, options);
}

int PromptBakeChartToleranceCurveFile(CString* path, int open, FilePromptValidator validator, int closeAfterTimeOut,
                                      const CMilliseconds& timeOut, int* timedOut, QWidget* parent,
                                      CGlobalOptions* options)
{
    return PromptBakeChartKindFile(true, path, open, std::move(validator), closeAfterTimeOut, timeOut, timedOut,
                                   parent, options);
}

// An empty string means that no picture was chosen. The fixed branch shows its dialog directly and
// stores no last folder, while the other branch goes through PromptFileName, which stores the
// products' last folder.
CString PromptPictureFile(const CString& startFolder, QWidget* parent)
{
    // With the product folder fixed, only its pictures (and, when asked, its
    // sub-folders') are offered.
    if (const CGlobalOptions* options = FilePromptOptions(nullptr); options && options->GetFixProductDir()) {
        std::vector<CString> patterns;
        // Joins the patterns of three filter texts into one list. The empty extension matters: a
        // text that is missing then adds nothing instead of a default pattern.
        for (UINT id : {kPicturePromptBitmaps, kPicturePromptJpegs, kPicturePromptOthers})
            for (const CString& pattern : FilePromptFixedPatterns(FilePromptText(id), CString()))
                patterns.push_back(pattern);
        // Used when none of the three texts yields a pattern, so that the dialog still has picture
        // types to look for.
        if (patterns.empty())
            patterns = {"*.bmp", "*.png", "*.jpg", "*.jpeg", "*.gif"};
        CFixedFileDialog dialog(TRUE, CString(), startFolder, CString(LoadStringText(kPicturePromptKind).c_str()),
                                options->GetSearchSubProductDir() ? 1 : 0, patterns, FALSE, 0, CMilliseconds(),
                                parent);
        dialog.setWindowTitle(kalvix::ui::ToQString(LoadStringText(kPicturePromptTitle)));
        return dialog.DoModal() == IDOK && dialog.GetFileCount() > 0 ? dialog.GetFile(0) : CString();
    }
    // The program's open dialog with its picture preview; the folder the
    // user ended in is remembered with the products'.
    const CGlobalOptions* options = FilePromptOptions(nullptr);
    CString path = startFolder;
    SFilePromptRequest request;
    request.filterId = kPicturePromptFilter;
    request.kindNameId = kPicturePromptTitle;
    request.path = &path;
    // The options may be missing here, so they are tested before use; PromptFileName then returns
    // 0 and the result is empty.
    request.searchSubFolders = options && options->GetSearchSubProductDir() ? 1 : 0;
    request.folderKind = kFolderProducts;
    request.parent = parent;
    return PromptFileName(request) ? path : CString();
}

// Folder, sub-folder search and fixed folder come from the arguments, not from the options. In the
// fixed case a chosen picture changes the options' product folder itself; otherwise PromptFileName
// changes the products' last folder. A cancel changes neither and leaves the path alone.
int PromptProductPictureFile(CString* path, const CString& folder, int searchSub, int fixed,
                             FilePromptValidator validator, QWidget* parent)
{
    if (!path)
        return 0;
    if (fixed) {
        std::vector<CString> patterns;
        for (UINT id : kProductPicturePatterns)
            for (const CString& pattern : FilePromptFixedPatterns(FilePromptText(id), CString()))
                patterns.push_back(pattern);
        // Steps in when the filter texts give no pattern at all.
        if (patterns.empty())
            patterns = {"*.bmp", "*.jpg", "*.jpeg", "*.png", "*.gif"};
        CFixedFileDialog dialog(TRUE, CString(), folder, CString(LoadStringText(kProductPictureKind).c_str()),
                                searchSub, patterns, FALSE, 0, CMilliseconds(), parent);
        if (validator)
            CFixedFileDialog::SetAcceptCallback([validator](int, const CString& chosen) { return validator(chosen) ? 1 : 0; });
        const CString chosen = dialog.DoModal() == IDOK && dialog.GetFileCount() > 0 ? dialog.GetFile(0) : CString();
        // The product folder follows a chosen picture; a cancelled choice
        // leaves it as it was.
        if (chosen.IsEmpty())
            return 0;
        if (CGlobalOptions* options = FilePromptOptions(nullptr))
            options->SetProductDir(GetDirectoryFromPath(chosen));
        *path = chosen;
        return 1;
    }
    // Start folder on the way in and chosen picture on the way out; the caller's path is written
    // after success.
    CString chosen = folder;
    SFilePromptRequest request;
    request.filterId = kProductPictureFilter;
    request.kindNameId = kProductPictureKind;
    request.path = &chosen;
    request.searchSubFolders = searchSub;
    request.validator = std::move(validator);
    request.folderKind = kFolderProducts;
    request.parent = parent;
    if (!PromptFileName(request) || chosen.IsEmpty())
        return 0;
    *path = chosen;
    return 1;
}

// Gives the program's folder when no oven folder is set, without the user-folder check that
// PromptFileName makes. It is empty when there is no application to ask either.
CString GetOvenFolder(CGlobalOptions* options)
{
    CGlobalOptions* own = FilePromptOptions(options);
    const CString folder = own ? own->GetOvenDir() : CString();
    if (!folder.IsEmpty())
        return folder;
    IAppServices* app = GetAppServices();
    return app ? app->GetProgramFolder() : CString();
}

namespace {

// What a run-file dialog offers for a kind of run: the filter, the
// patterns (the last is the default extension), the kind's name and the
// class the preview expects.
struct SRunPromptKind
{
    UINT filter = 0;
    std::vector<UINT> patterns;
    UINT kindName = 0;
    // This and the root path stay empty when all run kinds are offered together or when the kind
    // has no case of its own.
    const char* className = "";
    const char* rootPath = "";
};

// Kinds 6, 15 and 16 use run-file options for their folders elsewhere but do not count here, so
// PromptFileNames gives them neither the run-file start folder nor its fixed-folder switch.
bool IsRunFolderKind(int kind)
{
    return kind == 0 || kind == 11 || kind == 12 || kind == 13 || kind == 14 || kind == 17;
}

// Offering all run kinds outranks the single kind. The order of the patterns matters, because
// PromptFileNames takes the default extension from the last one.
SRunPromptKind RunPromptKind(int allRunKinds, int kind, int productFamily)
{
    SRunPromptKind shown;
    if (allRunKinds) {
        shown.filter = 1148;
        shown.patterns = {1062, 1906};
        // Family 3 gets two more patterns at the end, which also moves the default extension from
        // text 1906 to text 749.
        if (productFamily == 3)
            shown.patterns.insert(shown.patterns.end(), {747, 749});
        shown.kindName = 1119;
        return shown;
    }
    // Each assignment replaces the whole structure and sets class name and root path back to empty
    // text, so those two have to be filled after the switch.
    switch (kind) {
    case 0: shown = {1063, {1062}, 2583}; break;
    case 11: shown = {1150, {1151}, 2705}; break;
    case 12: shown = {1153, {747}, 2723}; break;
    case 13: shown = {1154, {749}, 2724}; break;
    case 14: shown = {1439, {1062, 747, 749}, 2583}; break;
    case 17: shown = {1905, {1906}, 1898}; break;
    default: break;
    }
    if (kind == 11) {
        shown.className = "CTrendAnalysis";
        shown.rootPath = "TrendAnalysis";
    } else if (IsRunFolderKind(kind)) {
        shown.className = "CVekfile";
        shown.rootPath = "Vekfiles\\Vekfile0";
    }
    return shown;
}

} // namespace

// The path is an output alone: it is overwritten with the process folder at once, and after a
// return of 0 it holds that folder, not the caller's earlier text. The options have to be given,
// since null returns 0 without falling back to the application's.
int PromptProcessFileName(CString& path, CGlobalOptions* options, QWidget* parent, FilePromptValidator validator)
{
    if (options == nullptr)
        return 0;
    path = options->GetProcessDir();
    SFilePromptRequest request;
    request.filterId = 485;
    request.defaultExtensionId = 33407;
    request.path = &path;
    request.className = "CProcessFile";
    request.rootPath = "ProcessFile";
    request.fixedFolder = options->GetFixProcessDir();
    request.searchSubFolders = options->GetSearchSubProcessDir();
    request.kindNameId = 368;
    request.folderKind = kFolderProcessFiles;
    request.parent = parent;
    request.options = options;
    request.validator = std::move(validator);
    return PromptFileName(request);
}

// Fills the list with the chosen files and returns 1, or returns 0 with the list empty. The kind
// decides the texts, the preview class and whether the run-file folder and its fixed-folder switch
// apply. The list is also the request's list of chosen files, so PromptFileName writes straight
// into it.
int PromptFileNames(std::vector<CString>* names, int multiSelect, int open, int overwritePrompt, int allRunKinds,
                    int kind, FilePromptValidator validator, const char* initialName, QWidget* parent,
                    CGlobalOptions* options)
{
    CGlobalOptions* own = FilePromptOptions(options);
    if (!names || !own)
        return 0;
    names->clear();
    const SRunPromptKind shown = RunPromptKind(allRunKinds, kind, own->GetProductFamily());
    CString folder = IsRunFolderKind(kind) ? own->GetVekfileDir() : CString();
    const bool fixed = IsRunFolderKind(kind) && own->GetFixVekfileDir();
    SFilePromptRequest request;
    request.filterId = shown.filter;
    // The kind's patterns make the filter when it has no text of its own.
    request.filterText = FilePromptText(shown.filter);
    // A fixed folder needs a built filter even when the kind has a text, because
    // FilePromptFixedPatterns reads the first entry of a filter and would miss patterns in later
    // ones.
    if (request.filterText.IsEmpty() || fixed) {
        CString patterns;
        for (UINT id : shown.patterns) {
            // Brings the texts to a bare extension whatever their form, so ".vek" and "*.vek" both
            // add "*.vek". Texts without an extension are skipped and leave no empty piece between
            // semicolons.
            const CString extension = FilePromptExtension(FilePromptText(id));
            if (extension.IsEmpty())
                continue;
            patterns += (patterns.IsEmpty() ? "" : ";") + CString("*.") + extension;
        }
        // With the name "Runs" and two patterns, the first form gives "Runs
        // (*.vek;*.txt)|*.vek;*.txt||". When the kind has a text but the folder is fixed, the
        // second form "|*.vek;*.txt||" is enough, since the fixed dialog is given the patterns and
        // not the entry's name.
        if (!patterns.IsEmpty() && request.filterText.IsEmpty())
            request.filterText = CString(LoadStringText(shown.kindName).c_str()) + " (" + patterns + ")|" + patterns + "||";
        else if (!patterns.IsEmpty())
            request.filterText = "|" + patterns + "||";
    }
    if (!shown.patterns.empty())
        request.defaultExtensionText = FilePromptExtension(FilePromptText(shown.patterns.back()));
    request.kindNameId = shown.kindName;
    request.path = &folder;
    request.open = open;
    if (!allRunKinds) {
        request.className = shown.className;
        request.rootPath = shown.rootPath;
    }
    // A fixed folder gets no proposed name, and a null initial name is turned into an empty one.
    request.fileName = fixed || !initialName ? CString() : CString(initialName);
    request.fixedFolder = fixed ? 1 : 0;
    request.searchSubFolders = own->GetSearchSubVekfileDir();
    request.validator = std::move(validator);
    request.overwritePrompt = overwritePrompt;
    request.multipleSelection = multiSelect;
    request.chosenFiles = names;
    request.folderKind = kind;
    request.parent = parent;
    request.options = own;
    if (!PromptFileName(request)) {
        // The list can hold files when the prompt fails, as when the validator refuses a save name
        // in a fixed folder and the user then cancels the next round.
        names->clear();
        return 0;
    }
    if (!names->empty())
        SetLastFolderForKind(own, GetDirectoryFromPath(names->front()), kind);
    return 1;
}

// Single-file form of PromptFileNames. The path is written on success alone, so it keeps its value
// after a cancel.
int PromptFirstFileName(CString& path, int open, int overwritePrompt, int allRunKinds, int kind,
                        FilePromptValidator validator, const char* initialName, QWidget* parent,
                        CGlobalOptions* options)
{
    std::vector<CString> names;
    if (!PromptFileNames(&names, 0, open, overwritePrompt, allRunKinds, kind, std::move(validator), initialName,
                         parent, options) ||
        names.empty())
        return 0;
    path = names.front();
    return 1;
}

namespace {

// A tolerance curve from the tolerance folder.
int PromptToleranceKindFile(bool overlay, CString* path, int closeAfterTimeOut, const CMilliseconds& timeOut,
                            int* timedOut, FilePromptValidator validator, QWidget* parent, CGlobalOptions* options)
{
    CGlobalOptions* own = FilePromptOptions(options);
    if (!path || !own)
        return 0;
    // The filter and the kind's name of a plain curve go through the industry's mapping. The
    // default extension and all the overlay's texts are used as they are.
    auto mapped = [](UINT id) { return static_cast<UINT>(GetIndustryResourceId(static_cast<int>(id), kIndustryResourceText)); };
    // Start folder first, chosen file after the prompt; the caller's path is written once the
    // prompt has succeeded.
    CString folder = own->GetToleranceDir();
    if (folder.IsEmpty())
        folder = UserFilesFallbackFolder(own);
    SFilePromptRequest request;
    request.filterId = overlay ? 1146 : mapped(935);
    request.defaultExtensionId = overlay ? 1145 : 933;
    request.kindNameId = overlay ? 948 : mapped(2585);
    request.path = &folder;
    // A plain curve in the kiln family gets no preview class, whereas an overlay names one in
    // every family.
    if (overlay || own->GetProductFamily() != kFamilyKiln) {
        request.className = "CToleranceCurve";
        request.rootPath = "ToleranceCurves\\ToleranceCurve0";
    }
    request.fixedFolder = own->GetFixToleranceDir();
    request.searchSubFolders = own->GetSearchSubToleranceDir();
    request.validator = std::move(validator);
    request.closeAfterTimeOut = closeAfterTimeOut;
    request.timeOut = timeOut;
    request.timedOut = timedOut;
    // Kind 9 keeps its last folder in the tolerance option and obeys the tolerance folder's fixed
    // switch.
    request.folderKind = overlay ? 9 : kFolderToleranceCurves;
    request.parent = parent;
    request.options = own;
    if (!PromptFileName(request))
        return 0;
    *path = folder;
    return 1;
}

} // namespace

int PromptToleranceCurveFile(CString* path, int closeAfterTimeOut, const CMilliseconds& timeOut, int* timedOut,
                             FilePromptValidator validator, QWidget* parent, CGlobalOptions* options)
{
    return PromptToleranceKindFile(false, path, closeAfterTimeOut, timeOut, timedOut, std::move(validator), parent,
                                   options);
}

int PromptOverlayToleranceCurveFile(CString* path, QWidget* parent, CGlobalOptions* options)
{
    return PromptToleranceKindFile(true, path, 0, CMilliseconds(), nullptr, nullptr, parent, options);
}

namespace {

// A save prompt of a kind kept beside the run files: it starts in `start`
// (the run-file folder when that is no folder) with `name` and the run-file
// folder's fixed-folder and sub-folder settings; the chosen path replaces
// `path`.
int PromptSaveBesideRunFiles(CString& path, CString start, const CString& name, UINT filterId,
                             UINT defaultExtensionId, UINT kindNameId, int folderKind, QWidget* parent,
                             CGlobalOptions* own)
{
    // The options are used without a null test, so the callers resolve them first. An empty start
    // folder is replaced here too, which lets a caller pass one when it knows no better place.
    if (start.IsEmpty() || !kalvix::afx::IsFolderPath(start))
        start = own->GetVekfileDir();
    SFilePromptRequest request;
    request.filterId = filterId;
    request.defaultExtensionId = defaultExtensionId;
    request.kindNameId = kindNameId;
    request.path = &start;
    request.open = 0;
    request.fileName = name;
    request.fixedFolder = own->GetFixVekfileDir();
    request.searchSubFolders = own->GetSearchSubVekfileDir();
    request.overwritePrompt = 1;
    request.folderKind = folderKind;
    request.parent = parent;
    request.options = own;
    if (!PromptFileName(request))
        return 0;
    path = start;
    return 1;
}

} // namespace

// The path is the proposed name on the way in and the chosen file on the way out. An empty one
// proposes text 149 and stays empty when the user cancels.
int PromptSaveTrendAnalysisName(CString& path, const CString& folder, QWidget* parent, CGlobalOptions* options)
{
    CGlobalOptions* own = FilePromptOptions(options);
    if (!own)
        return 0;
    const CString name = path.IsEmpty() ? CString(LoadStringText(149).c_str()) : path;
    return PromptSaveBesideRunFiles(path, folder, name, 1150, 1151, 2705, 11, parent, own);
}

// Finds a full name for the trend, asking the user when it has none or when the caller forces the
// question, and hands it to the storage function of the same name. Returns 0 for a null trend or a
// cancelled prompt, and otherwise what the storage function returns.
int SaveTrendAnalysis(CTrendAnalysis* trend, int forcePrompt, int showErrors, QWidget* parent,
                      CGlobalOptions* options)
{
    if (trend == nullptr)
        return 0;
    CWaitCursor wait;
    CString name = trend->GetPathName();
    // The prompt starts where the trend's first run lies. A trend without files passes an empty
    // folder, which PromptSaveBesideRunFiles replaces with the run-file folder.
    const CString firstRun = trend->GetFileCount() > 0 ? trend->GetFilePathAt(0) : CString();
    const CString folder = firstRun.IsEmpty() ? CString() : GetDirectoryFromPath(firstRun);
    // A name counts as a place to save when it has a folder part and is not the default name of
    // text 149. A bare name leads to the prompt, which proposes it.
    const bool named = !name.IsEmpty() && !GetDirectoryFromPath(name).IsEmpty() &&
                       name != CString(LoadStringText(149).c_str());
    if (!named || forcePrompt) {
        if (!PromptSaveTrendAnalysisName(name, folder, parent, options))
            return 0;
    }
    // Done after the prompt, so it covers a name typed without an extension as well as one the
    // trend already had.
    if (GetFileExtension(name).IsEmpty())
        name += CString(LoadStringText(764).c_str());
    return SaveTrendAnalysis(trend, name, showErrors);
}

int PromptSavePredictionName(CString& path, QWidget* parent, CGlobalOptions* options)
{
    CGlobalOptions* own = FilePromptOptions(options);
    if (!own)
        return 0;
    // A prediction saved before starts where it lies; a new one in the
    // run-file folder, where predictions are kept beside their runs.
    CString name = GetFileNameFromPath(path);
    // A path without a file name, as for a prediction not saved before, proposes text 1073.
    if (name.IsEmpty())
        name = CString(LoadStringText(1073).c_str());
    // Kind 6 shares the run files' last folder. With remembering switched on and such a folder
    // stored, PromptFileName starts there and not in the prediction's own folder.
    return PromptSaveBesideRunFiles(path, GetDirectoryFromPath(path), name, 1074, 1075, 101, 6, parent, own);
}

namespace export_file_prompt {
constexpr UINT kFilter = 2720;
constexpr UINT kDefaultExtension = 2563;
constexpr UINT kTitle = 2589;

// An empty folder stays empty, because a separator alone would name the root.
CString WithSeparator(CString folder)
{
    if (!folder.IsEmpty() && folder[folder.GetLength() - 1] != '/' && folder[folder.GetLength() - 1] != '\\')
        folder += "/";
    return folder;
}
} // namespace export_file_prompt

// The last run-file folder counts when remembering is on. If it is off or nothing is stored, the
// set run-file folder is taken. The result ends in a separator unless it is empty.
CString GetExportStartFolder(const CGlobalOptions* options)
{
    if (options == nullptr)
        return CString();
    CString folder = options->GetRememberLastDirectory() ? options->GetLastVekfileDir() : CString();
    if (folder.IsEmpty())
        folder = options->GetVekfileDir();
    return export_file_prompt::WithSeparator(folder);
}

// Takes and returns the export's name without an extension: with "/runs/a" typed, the prompt
// proposes "a.txt" or "a.csv" as the text flag says. A cancel or null options return false and
// leave the typed text as it was.
bool BrowseExportFileName(CString& typed, bool text, QWidget* parent, CGlobalOptions* options)
{
    using namespace export_file_prompt;
    if (options == nullptr)
        return false;
    CString folder = GetDirectoryFromPath(typed.GetString());
    const CString name = RemoveFileExtension(GetFileNameFromPath(typed.GetString()).GetString());
    // A typed folder that does not exist is dropped in favour of the export's start folder, while
    // the typed name is kept.
    if (folder.IsEmpty() || !kalvix::afx::IsFolderPath(folder))
        folder = GetExportStartFolder(options);
    CString path = WithSeparator(folder);
    SFilePromptRequest request;
    request.filterId = kFilter;
    request.defaultExtensionId = kDefaultExtension;
    request.kindNameId = kTitle;
    request.path = &path;
    request.fileName = name + (text ? ".txt" : ".csv");
    request.open = 0;
    request.preview = 0;
    request.fixedFolder = options->GetFixVekfileDir();
    request.searchSubFolders = options->GetSearchSubVekfileDir();
    request.parent = parent;
    request.options = options;
    if (PromptFileName(request) != 1)
        return false;
    // The chosen extension is removed again: "/runs/batch.csv" comes back as "/runs/batch".
    typed = WithSeparator(GetDirectoryFromPath(path.GetString())) +
            RemoveFileExtension(GetFileNameFromPath(path.GetString()).GetString());
    return true;
}

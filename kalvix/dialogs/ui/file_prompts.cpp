#include "kalvix/dialogs/ui/file_prompts.h"

#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/options/global_options.h"
#include "kalvix/storage/path_functions.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"
#include "platform/afx/system_path.h"

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

constexpr UINT kFilePromptOpenTitle = 2590;
constexpr UINT kFilePromptSaveTitle = 2591;

CGlobalOptions* FilePromptOptions(CGlobalOptions* given)
{
    if (given)
        return given;
    IAppServices* app = GetAppServices();
    return app ? app->GetGlobalOptions() : nullptr;
}

CString FilePromptText(UINT id)
{
    return id ? CString(LoadStringText(id)) : CString();
}

CString FilePromptFolder(CString folder)
{
    const int n = folder.GetLength();
    if (n > 1 && (folder[n - 1] == '/' || folder[n - 1] == '\\'))
        folder.Truncate(n - 1);
    return folder;
}

// The filter text cut to its first entry (the fixed-folder dialog offers
// only that one); with fewer than two '|' the default extension alone.
CString FilePromptFixedFilter(const CString& filter, const CString& extension)
{
    const int first = filter.Find('|');
    const int second = first < 0 ? -1 : filter.Find('|', first + 1);
    if (second < 0) {
        const CString pattern = "*." + extension;
        return pattern + "|" + pattern + "||";
    }
    return filter.Left(second) + "||";
}

// Whether the path lies in the folder (or, with sub-folders, below it).
bool FilePromptIsInFolder(const CString& path, const CString& folder, int searchSubFolders)
{
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::weakly_canonical(kalvix::afx::ToFsPath(folder.str()), ec);
    const std::filesystem::path parent =
        std::filesystem::weakly_canonical(kalvix::afx::ToFsPath(path.str()).parent_path(), ec);
    if (parent == base)
        return true;
    if (!searchSubFolders)
        return false;
    const std::string b = base.string() + "/";
    return parent.string().rfind(b, 0) == 0;
}

}  // namespace

CString GetLastFolderForKind(CGlobalOptions* options, int kind)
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
        return options->GetFixVekfileDir() ? CString() : options->GetLastExtraDir(kind - 15);
    default:
        return CString();
    }
}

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

int PromptFileName(const SFilePromptRequest& request)
{
    CGlobalOptions* options = FilePromptOptions(request.options);
    if (!options || !request.path)
        return 0;
    if (request.timedOut)
        *request.timedOut = 0;
    if (request.secondFileType)
        *request.secondFileType = 0;

    CString folder = *request.path;
    if (folder.IsEmpty()) {
        if (IAppServices* app = GetAppServices())
            folder = app->GetProgramFolder();
    }
    CString fileName = request.fileName;
    const CString remembered = GetLastFolderForKind(options, request.folderKind);
    if (options->GetRememberLastDirectory() && !remembered.IsEmpty()) {
        folder = remembered;
        fileName = GetFileNameFromPath(fileName);
    }
    folder = FilePromptFolder(folder);

    const CString filter = FilePromptText(request.filterId);
    CString extension = FilePromptText(request.defaultExtensionId);
    if (!extension.IsEmpty() && extension[0] == '.')
        extension = extension.Mid(1);
    const std::string kind = LoadStringText(request.kindNameId);
    const CString title(FormatMessageText(LoadStringText(request.open ? kFilePromptOpenTitle : kFilePromptSaveTitle), {kind}));

    DWORD flags = OFN_EXPLORER | OFN_HIDEREADONLY;
    if (request.open)
        flags |= OFN_FILEMUSTEXIST;
    if (request.overwritePrompt)
        flags |= OFN_OVERWRITEPROMPT;
    // A save dialog proposes the name in the folder; an open one no name.
    const CString proposed =
        request.open || fileName.IsEmpty() ? CString() : JoinLocalPath(folder, GetFileNameFromPath(fileName));
    const CString dialogFilter = request.fixedFolder ? FilePromptFixedFilter(filter, extension) : filter;

    // A refused file leaves the dialog open for another choice.
    for (;;) {
        CFileDialog dialog(request.open ? TRUE : FALSE, extension.IsEmpty() ? nullptr : extension.GetString(),
                           proposed, flags, dialogFilter, request.parent);
        dialog.SetTitle(title);
        dialog.SetInitialFolder(folder);
        if (dialog.DoModal() != IDOK)
            return 0;
        const CString chosen = dialog.GetPathName();
        if (chosen.IsEmpty())
            return 0;
        if (request.fixedFolder && !FilePromptIsInFolder(chosen, folder, request.searchSubFolders))
            continue;
        if (request.validator && !request.validator(chosen))
            continue;
        *request.path = chosen;
        if (request.secondFileType)
            *request.secondFileType = filter.Left(3) == "PCB" && dialog.GetFilterIndex() == 2 ? 1 : 0;
        SetLastFolderForKind(options, GetDirectoryFromPath(chosen), request.folderKind);
        return 1;
    }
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
    CString result = curve ? own->GetToleranceDir() : own->GetBakeChartDir();
    SFilePromptRequest request;
    request.filterId = curve ? 937 : 600;
    request.defaultExtensionId = curve ? 635 : 601;
    request.kindNameId = curve ? 637 : 603;
    request.path = &result;
    request.open = open;
    if (curve && open) {
        request.className = "CBakeChartToleranceCurve";
        request.rootPath = "ToleranceCurves\\ToleranceCurve0";
    }
    // The chart proposes its file's name, the curve the whole path given.
    request.fileName = curve ? *path : GetFileNameFromPath(*path);
    request.fixedFolder = curve ? own->GetFixToleranceDir() : own->GetFixBakeChartDir();
    request.searchSubFolders = curve ? own->GetSearchSubToleranceDir() : own->GetSearchSubBakeChartDir();
    request.validator = std::move(validator);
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

CString PromptPictureFile(const CString& startFolder, QWidget* parent)
{
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_EXPLORER | OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                       "Pictures (*.bmp;*.png;*.jpg;*.jpeg)|*.bmp;*.png;*.jpg;*.jpeg|All Files (*.*)|*.*||", parent);
    dialog.SetInitialFolder(startFolder);
    if (dialog.DoModal() != IDOK)
        return CString();
    return dialog.GetPathName();
}

#include "kalvix/dialogs/ui/vekfile_save.h"

#include "kalvix/dialogs/run_file_names.h"
#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/foundation/file_version_info.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/run/records/audit_trail_extra.h"
#include "kalvix/model/curves/ideal_curve.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/prediction/product/noded_pcb.h"
#include "platform/afx/exceptions.h"
#include "kalvix/storage/stored_class.h"
#include "kalvix/storage/vek_store.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/options/global_options.h"
#include "kalvix/storage/path_functions.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/kit_text.h"
#include "platform/ui/message_box.h"
#include "platform/ui/wait_cursor.h"
#include "platform/afx/system_path.h"

#include <filesystem>
#include <memory>

namespace {

CGlobalOptions* g_saveOptions = nullptr;

// "The document could not be saved to %1."
constexpr UINT kSaveFailedText = 24474;

CString RunSaveText(UINT id)
{
    return CString(LoadStringText(id).c_str());
}

CString FolderOfPath(const CString& path)
{
    const std::string text = static_cast<const char*>(path);
    const size_t slash = text.find_last_of('/');
    return slash == std::string::npos ? CString() : CString(text.substr(0, slash + 1).c_str());
}

CString ExtensionOf(const CString& path)
{
    const std::string text = static_cast<const char*>(path);
    const size_t slash = text.find_last_of('/');
    const size_t dot = text.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return CString();
    return CString(text.substr(dot).c_str());
}

CString WithoutExtension(const CString& path)
{
    const CString extension = ExtensionOf(path);
    return path.Left(path.GetLength() - extension.GetLength());
}

bool VerifySavedRun(const CString& path)
{
    try {
        if (!IsStoredClassFile(path, 0, "CVekfile", kVekfileStoragePath))
            return false;
        CVekfile check(0);
        check.SetLoadMask(CVekfile::loadProbeResults);
        check.SetLoadMask2(0);
        if (!LoadStoredObject(&check, path, "CVekfile", kVekfileStoragePath, 0))
            return false;
        return check.GetProbeCount(true) > 0;
    } catch (...) {
        return false;
    }
}

} // namespace

void SetVekfileSaveOptions(CGlobalOptions* options)
{
    g_saveOptions = options;
}

int PromptSaveVekfileName(CString& path, int runType, QWidget* parent)
{
    if (g_saveOptions == nullptr)
        return 0;
    // Baseline-survey runs, runs measured against a baseline and converted
    // runs have dialogs (and folders) of their own.
    UINT kindName = 2583, extension = 1062, filter = 1063;
    int folderKind = kFolderRunFiles;
    if (runType == 4 || runType == 6) {
        kindName = 2723, extension = 747, filter = 1153, folderKind = 12;
    } else if (runType == 5 || runType == 7) {
        kindName = 2724, extension = 749, filter = 1154, folderKind = 13;
    } else if (runType == 11) {
        kindName = 1898, extension = 1906, filter = 1905;
    }
    CString folder = g_saveOptions->GetVekfileDir();
    SFilePromptRequest request;
    request.filterId = filter;
    request.defaultExtensionId = extension;
    request.path = &folder;
    request.open = 0;
    request.fileName = path.IsEmpty() ? (RunSaveText(149).IsEmpty() ? CString("Untitled") : RunSaveText(149)) : path;
    request.fixedFolder = g_saveOptions->GetFixVekfileDir();
    request.searchSubFolders = g_saveOptions->GetSearchSubVekfileDir();
    request.overwritePrompt = 1;
    request.kindNameId = kindName;
    request.folderKind = folderKind;
    request.parent = parent;
    request.options = g_saveOptions;
    if (!PromptFileName(request))
        return 0;
    path = folder;
    return 1;
}

double GetSavingProgramVersion()
{
    const CFileVersionInfo info(std::string(GetExeFileName()), nullptr);
    return ProgramVersionNumber(info.GetFileVersion().c_str());
}

int SaveVekfile(CVekfile* run, int forcePrompt, int showErrors, int saveType, QWidget* parent)
{
    if (run == nullptr || g_saveOptions == nullptr)
        return 0;
    CString path = run->GetFilename();
    const int type = saveType < 12 ? saveType : run->GetRunType();
    const bool ask = FolderOfPath(path).IsEmpty() || path.IsEmpty() || path == RunSaveText(149)
                     || forcePrompt != 0 || run->GetKeepFilenameOnLoad() != 0;
    if (ask && !PromptSaveVekfileName(path, type, parent))
        return 0;
    // Busy from the chosen name to the written file.
    const CWaitCursor wait;
    // Names without an extension, or with one of the older run extensions,
    // are saved with the run-file extension; any other extension stays.
    const CString extension = ExtensionOf(path);
    const CString runExtension = RunSaveText(761).IsEmpty() ? CString(".vek") : RunSaveText(761);
    bool replace = extension.IsEmpty();
    for (UINT id : {755u, 751u, 1402u}) {
        const CString older = RunSaveText(id);
        replace = replace || (!older.IsEmpty() && extension.CompareNoCase(older) == 0);
    }
    if (replace)
        path = WithoutExtension(path) + runExtension;
    const CString folder = FolderOfPath(path);
    // A folder that cannot be made fails the save as loudly as a failed write.
    if (!folder.IsEmpty() && !kalvix::afx::PathExists(folder) && kalvix::afx::MakeFolder(folder) != 0) {
        if (showErrors)
            AfxMessageBox(FormatResourceString(kSaveFailedText, path), MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    // The program that saves is stamped in; the first save only once.
    if (CVersionInfo* version = run->GetVersionInfo())
        version->RecordSave(GetSavingProgramVersion());
    const int previousType = run->GetRunType();
    if (saveType < 12)
        run->SetRunType(saveType);
    // The file holds the name it is saved under (with the extension just
    // added), which opening it again shows.
    const CString previousName = run->GetFilename();
    run->SetFilename(path);
    // The store writes a new file beside the old one and puts it in place
    // only when the whole run was written, so a failed save loses nothing.
    // It tells the user why a write failed (once), unless the caller saves
    // quietly and tells the user itself.
    const bool saved = SaveStoredObject(run, path, ExtensionOf(path), kVekfileStoragePath, showErrors) != 0;
    if (saveType < 12)
        run->SetRunType(previousType);
    if (!saved) {
        run->SetFilename(previousName);
        return 0;
    }
    run->SetFilename(path);
    run->SetKeepFilenameOnLoad(0);
    return 1;
}

int SaveVekfileVerified(CVekfile* run, int forcePrompt, int showErrors, int saveType, QWidget* parent, int verify)
{
    if (run == nullptr || g_saveOptions == nullptr)
        return 0;
    for (;;) {
        const int saved = SaveVekfile(run, forcePrompt, showErrors, saveType, parent);
        if (!saved || !verify || !g_saveOptions->GetVerifySavingOfVekfiles())
            return saved;
        if (VerifySavedRun(run->GetFilename()))
            return 1;
        CString text;
        text.Format(static_cast<const char*>(RunSaveText(2033)),
                    static_cast<const char*>(run->GetFilename()));
        if (AfxMessageBox(text, MB_YESNOCANCEL | MB_ICONEXCLAMATION) != IDYES)
            return 0;
    }
}

bool LoadVekfile(CVekfile* run, const CString& path, int showErrors, CString* error)
{
    if (run == nullptr)
        return false;
    try {
        // One read of the file: the loader checks the stored class itself.
        if (!LoadStoredObject(run, path, "CVekfile", kVekfileStoragePath, showErrors)) {
            if (error)
                error->Format("%s is not a run file or cannot be read.", static_cast<const char*>(path));
            return false;
        }
    } catch (...) {
        if (error)
            error->Format("The run file %s is damaged.", static_cast<const char*>(path));
        return false;
    }
    // The stored file name stays: the caller decides the name the run takes.
    return true;
}

CVekfile* OpenVekfile(const CString& path, int showErrors, int loadMask, int loadMask2)
{
    auto* run = new CVekfile(0);
    run->SetLoadMask(static_cast<unsigned>(loadMask));
    run->SetLoadMask2(static_cast<unsigned>(loadMask2));
    CString error;
    const CWaitCursor wait;
    // The loader tells the user why a file does not open (another class,
    // an unreadable store) when asked to.
    if (!::LoadVekfile(run, path, error, showErrors)) {
        delete run;
        return nullptr;
    }
    return run;
}

int LoadIdealCurve(CIdealCurve* curve, const CString& path)
{
    if (curve == nullptr)
        return 0;
    try {
        CVekStore store;
        if (!store.Open(FALSE, path)) {
            AfxMessageBox(FormatStoreErrorMessage(store.GetLastError(), path), MB_OK | MB_ICONEXCLAMATION);
            return 0;
        }
        if (!IsStoredClass(&store, "CIdealCurve", kVekfileStoragePath)) {
            AfxMessageBox(CString(FormatMessageText(LoadStringText(576), {store.GetPath().GetString()}).c_str()),
                          MB_OK | MB_ICONEXCLAMATION);
            return 0;
        }
        if (!store.ReadObject(curve, "ClassData", kVekfileStoragePath))
            return 0;
    } catch (CException* e) {
        e->Delete();
        AfxMessageBox(RunSaveText(366), MB_OK | MB_ICONEXCLAMATION);
        return 0;
    } catch (...) {
        AfxMessageBox(RunSaveText(366), MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    if (!curve->GetKeepFilenameOnLoad())
        curve->SetFilename(path);
    return 1;
}

CVekfile* LoadBoardProfile(int* found, const CString& path, CString* errorText)
{
    if (found)
        *found = 0;
    auto board = std::make_unique<CNodedPcb>();
    if (!LoadProduct(board.get(), path, 1, 0)) {
        if (errorText)
            *errorText = RunSaveText(1308);
        return nullptr;
    }
    const CVekfile* profile = board->GetFitProfile();
    if (profile == nullptr) {
        if (errorText)
            *errorText = RunSaveText(1307);
        return nullptr;
    }
    auto* copy = new CVekfile(0);
    *copy = *profile;
    if (found)
        *found = 1;
    return copy;
}

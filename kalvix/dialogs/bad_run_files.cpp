#include "kalvix/dialogs/bad_run_files.h"

#include "kalvix/dialogs/run_file_names.h"
#include "kalvix/foundation/debug_trace.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/model/legacy/v4_vek_index.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/storage/path_functions.h"
#include "kalvix/storage/stored_class.h"
#include "kalvix/storage/vek_store.h"
#include "platform/afx/system_path.h"

#include <cctype>
#include <memory>

namespace {

constexpr unsigned kRunFileExtensionId = 761;
constexpr const char* kRunStoragePath = "Vekfiles\\Vekfile0";

CString RunFileExtension()
{
    CString extension(LoadStringText(kRunFileExtensionId).c_str());
    return extension.IsEmpty() ? CString(".vek") : extension;
}

bool EndsWithBad(const CString& name)
{
    const int n = name.GetLength();
    return n > 4 && name.Right(4).CompareNoCase(".bad") == 0;
}

// The file name the run in the file was stored under; empty when the file
// holds no readable run.
CString StoredRunFileName(const CString& path)
{
    try {
        CVekStore store;
        if (!store.Open(FALSE, path) || !IsStoredClass(&store, "CVekfile", kRunStoragePath))
            return CString();
        auto run = std::make_unique<CVekfile>(0);
        run->SetLoadMask(0);
        run->SetLoadMask2(0);
        if (!store.ReadObject(run.get(), "ClassData", kRunStoragePath))
            return CString();
        return run->GetFilename();
    } catch (...) {
        return CString();
    }
}

} // namespace

bool IsCurrentFormatStore(const char* path)
{
    try {
        CVekStore store;
        if (!store.Open(FALSE, path))
            return false;
        // Opening reads the version; legacy files report 4.
        const double version = store.GetVersion() > 0 || store.ReadVersion() ? store.GetVersion() : 0.0;
        store.Close();
        return version >= 5.0;
    } catch (...) {
        return false;
    }
}

bool RecoverBadRunFile(const char* folder, const char* fileName)
{
    if (!IsV4IndexEnabled() || !fileName)
        return false;
    const CString name(fileName);
    const CString from = JoinLocalPath(folder, name);
    const CString stored = name.Find('~') >= 0 ? StoredRunFileName(from) : CString();
    const CString wanted = BuildRecoveredRunFileName(name, stored, RunFileExtension());
    const CString target = JoinLocalPath(folder, MakeUniqueFileName(folder, wanted));
    if (kalvix::afx::RenamePath(from, target) != 0) {
        DebugTrace("The run file %s could not be renamed to %s\n", from.GetString(), target.GetString());
        return false;
    }
    return true;
}

int RecoverBadRunFiles(const char* folder)
{
    if (!IsV4IndexEnabled() || !folder || !*folder)
        return 0;
    std::vector<kalvix::afx::SFolderEntry> entries;
    if (!kalvix::afx::ListFolder(folder, entries))
        return 0;
    int renamed = 0;
    for (const kalvix::afx::SFolderEntry& entry : entries) {
        if (entry.folder || !EndsWithBad(entry.name))
            continue;
        if (IsCurrentFormatStore(JoinLocalPath(folder, entry.name)) && RecoverBadRunFile(folder, entry.name))
            ++renamed;
    }
    return renamed;
}

CString GetIndexedFileTitle(const char* path)
{
    const CString folder = GetDirectoryFromPath(path);
    const CString title = GetFileNameFromPath(path);
    RecoverBadRunFiles(folder);
    CV4VekIndex index;
    index.Refresh(folder);
    CString description;
    const int entry = index.FindByFileName(title, description);
    if (entry < 0)
        return title;
    return CV4VekIndex::GetKindLabel(index.GetKind(entry)) + " " + index.GetDescription(entry);
}

CString GetRunDisplayName(const char* folder, const char* name)
{
    const CString text(name ? name : "");
    if (text.IsEmpty() || kalvix::afx::IsFolderPath(JoinLocalPath(folder, text)) || !IsV4IndexEnabled())
        return text;
    CV4VekIndex index;
    index.Refresh(folder);
    CString upper = text;
    upper.MakeUpper();
    if (upper.Right(4) != ".VEK")
        upper += ".VEK";
    CString description;
    const int entry = index.FindByFileName(upper, description);
    if (entry < 0)
        return text;
    return CV4VekIndex::GetKindLabel(index.GetKind(entry)) + " " + index.GetDescription(entry);
}

CString GetSelectionDisplayText(const char* folder, const std::vector<CString>& names)
{
    if (names.empty())
        return CString();
    if (names.size() == 1)
        return GetRunDisplayName(folder, names.front());
    CString text;
    for (const CString& name : names)
        text += "\"" + GetRunDisplayName(folder, name) + "\" ";
    return text;
}

/*
 * Keeps the reset methods of a folder in memory, shows them as list entries and writes the changes
 * back on request. Load reads the files; adding, renaming and deleting then alter only the CMethod
 * objects and rebuild the entries through Refill. A method's name is what the list shows, while
 * its file name is what it was read from, and CommitChanges compares the two to decide what to
 * save and what to unlink. Rows are not tied to objects, so Refill and GetMethodAt have to skip
 * the same methods in the same order.
 */
#include "kalvix/comms/ui/method_list.h"

#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/logger/reset_method.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/options/global_options.h"
#include "kalvix/storage/file_list.h"
#include "kalvix/storage/path_functions.h"
#include "platform/ui/qt_convert.h"

#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace method_list {

constexpr unsigned kNewMethodName = 548;
constexpr unsigned kMethodExtension = 550;
constexpr unsigned kCurrentSettingsName = 553;

CString MethodText(unsigned id)
{
    return CString(LoadStringText(id).c_str());
}

// Names differing only in case count as the same method, so "Fast" and "FAST" cannot stand side by
// side in the list.
bool SameMethodName(const CString& a, const CString& b)
{
    return strcasecmp(a.GetString(), b.GetString()) == 0;
}

bool MethodFileExists(const CString& path)
{
    struct stat info;
    return ::stat(ToLocalPath(path).GetString(), &info) == 0;
}

}  // namespace method_list

using namespace method_list;

CMethodList::CMethodList(QWidget* parent) : QListWidget(parent) {}

CMethodList::~CMethodList() = default;

// File names are appended directly to m_strFolder elsewhere, which is why the separator is added
// here. A text of fewer than three characters is stored as it is.
void CMethodList::SetFolder(const CString& folder)
{
    m_strFolder = folder;
    if (m_strFolder.GetLength() >= 3)
        AppendBackslash(m_strFolder);
}

void CMethodList::Load()
{
    IAppServices* services = GetAppServices();
    const CGlobalOptions* options = services != nullptr ? services->GetGlobalOptions() : nullptr;
    // Subfolders are searched only if the options ask for it; without application services or
    // options the search stays in the folder itself.
    const int recurse = options != nullptr ? options->GetSearchSubResetMethodDir() : 0;
    CFileSearch search;
    const CString pattern = "*" + MethodText(kMethodExtension);
    search.Search(m_strFolder.GetString(), pattern.GetString(), recurse, 1, 1);
    for (int i = 0; i < search.GetCount(); ++i) {
        const CString path = search.GetAt(i)->m_szFullName;
        auto method = std::make_unique<CMethod>();
        if (!LoadResetParameters(method.get(), path))
            continue;
        // Name and file name start out equal, which marks the method as unchanged on disk. The
        // folder is taken from each path because a recursive search can find methods below
        // m_strFolder.
        method->SetName(GetFileNameFromPath(path));
        method->SetFileName(method->GetName());
        method->SetFolder(GetDirectoryFromPath(path));
        m_methods.push_back(std::move(method));
    }
    Refill();
}

// Clearing the list drops the selection, so callers that want to keep one set the row again
// afterwards.
void CMethodList::Refill()
{
    clear();
    if (m_bShowCurrentSettings && m_pCurrentSettings)
        addItem(kalvix::ui::ToQString(m_pCurrentSettings->GetName()));
    for (const auto& method : m_methods)
        if (!method->IsDeleted())
            addItem(kalvix::ui::ToQString(RemoveFileExtension(method->GetName())));
}

CMethod* CMethodList::GetMethodAt(int entry) const
{
    if (entry < 0)
        return nullptr;
    if (m_bShowCurrentSettings) {
        if (entry == 0)
            return m_pCurrentSettings.get();
        --entry;
    }
    // Counts down over the methods that are not deleted. With the settings entry shown and methods
    // A (deleted), B and C, entry 2 becomes 1 above, A is skipped, B brings it to 0 and C is
    // returned.
    for (const auto& method : m_methods) {
        if (method->IsDeleted())
            continue;
        if (entry-- == 0)
            return method.get();
    }
    return nullptr;
}

bool CMethodList::CopySelectedTo(CResetParameters& parameters) const
{
    const CMethod* method = GetMethodAt(currentRow());
    if (method == nullptr)
        return false;
    parameters.CopyFrom(*method);
    return true;
}

CString CMethodList::GetSelectedName() const
{
    const CMethod* method = GetMethodAt(currentRow());
    return method != nullptr ? RemoveFileExtension(method->GetName()) : CString();
}

bool CMethodList::IsNameTaken(const CString& name, const CMethod* except) const
{
    for (const auto& method : m_methods)
        if (method.get() != except && !method->IsDeleted() && SameMethodName(method->GetName(), name))
            return true;
    // A file of the folder that no method of the list was read from (one
    // that could not be read, say) must not be overwritten either.
    if (!MethodFileExists(m_strFolder + name))
        return false;
    // The file exists, but if a listed method was read from it the name is free again, since that
    // method has been renamed or deleted. CommitChanges then sorts out which file stays.
    for (const auto& method : m_methods)
        if (SameMethodName(method->GetFileName(), name))
            return false;
    return true;
}

void CMethodList::AddMethod(const CResetParameters& parameters)
{
    auto method = std::make_unique<CMethod>();
    method->CopyFrom(parameters);
    // The count includes deleted methods and is only a starting point; the loop raises it until
    // the name is free. With three methods the first try is 4 when the settings entry is shown and
    // 5 when it is not.
    int number = static_cast<int>(m_methods.size()) + 1 + (m_bShowCurrentSettings ? 0 : 1);
    CString name;
    for (;; ++number) {
        name.Format("%s %d%s", MethodText(kNewMethodName).GetString(), number,
                    MethodText(kMethodExtension).GetString());
        if (!IsNameTaken(name, nullptr))
            break;
    }
    method->SetName(name);
    method->SetFolder(m_strFolder);
    // The file name is left empty, which is how CommitChanges recognises a method that has never
    // been saved. Being last in m_methods, it is also the last row after Refill.
    m_methods.push_back(std::move(method));
    Refill();
    setCurrentRow(count() - 1);
}

// Keeps the same row after a rebuild, or takes the last one if the list has become shorter: after
// deleting row 4 of rows 0 to 4, row 3 is selected.
void CMethodList::SelectAfterChange(int entry)
{
    if (count() == 0)
        return;
    setCurrentRow(entry < count() ? entry : count() - 1);
}

bool CMethodList::RenameSelected(const CString& name)
{
    const int entry = currentRow();
    if (m_bShowCurrentSettings && entry == 0)
        return false;
    CMethod* method = GetMethodAt(entry);
    if (method == nullptr)
        return false;
    CString title = name;
    title.Trim();
    if (title.IsEmpty() || !IsValidFileTitle(title.GetString()))
        return false;
    const CString full = title + MethodText(kMethodExtension);
    // The method itself is left out of the comparison, so a change of case alone is accepted.
    if (IsNameTaken(full, method))
        return false;
    method->SetName(full);
    method->SetNameChanged(1);
    Refill();
    SelectAfterChange(entry);
    return true;
}

int CMethodList::DeleteSelected()
{
    const int entry = currentRow();
    CMethod* method = GetMethodAt(entry);
    if (method == nullptr)
        return 0;
    // The object is only marked and stays in m_methods, because CommitChanges still needs its file
    // name to remove the file.
    method->SetDeleted(1);
    Refill();
    SelectAfterChange(entry);
    update();
    return 1;
}

void CMethodList::SetCurrentSettings(const CResetParameters& parameters)
{
    auto method = std::make_unique<CMethod>();
    method->CopyFrom(parameters);
    method->SetName(MethodText(kCurrentSettingsName));
    m_pCurrentSettings = std::move(method);
    m_bShowCurrentSettings = 1;
    Refill();
}

void CMethodList::CommitChanges()
{
    // Removals are collected first and carried out after all saves, when it is settled which names
    // are in use.
    std::vector<const CMethod*> removals;
    for (const auto& method : m_methods) {
        if (method->IsDeleted()) {
            removals.push_back(method.get());
            continue;
        }
        if (method->GetFileName().IsEmpty()) {
            SaveResetParameters(method.get(), method->GetFolder() + method->GetName());
        } else if (method->IsNameChanged()) {
            // The old file goes only once the method is safe under its new
            // name: a save that fails (reported by the writer) keeps it.
            const bool saved = SaveResetParameters(method.get(), method->GetFolder() + method->GetName()) == 1;
            if (saved && method->GetFileName() != method->GetName())
                removals.push_back(method.get());
        }
    }
    // With A renamed to C and B renamed to A, the saves write C and then A. A's old file is kept
    // because B now has that name, and only B's old file is unlinked.
    for (const CMethod* removed : removals) {
        // A method added and deleted before any commit has no file to remove.
        if (removed->GetFileName().IsEmpty())
            continue;
        bool named = false;
        for (const auto& method : m_methods)
            named = named || (method.get() != removed && !method->IsDeleted() &&
                              SameMethodName(method->GetName(), removed->GetFileName()));
        if (!named)
            ::unlink(ToLocalPath(removed->GetFolder() + removed->GetFileName()).GetString());
    }
}

/*
 * Fills two Qt list widgets with document files and keeps the link from a visible row back to its
 * file. CFileListBox stores in an item the index of its entry in m_search, so the items are valid
 * only together with that search; CFileStringListBox stores the full path itself. Both take
 * readable names from a CFileDisplayNamer, which caches the index of one folder. A derived list
 * that tests files calls BeginFill, then AddFoundFile for the files it accepts, then EndFill.
 */
#include "kalvix/controls/ui/file_list_box.h"

#include "kalvix/dialogs/bad_run_files.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/storage/path_functions.h"
#include "platform/ui/qt_convert.h"

using kalvix::ui::ToCString;
using kalvix::ui::ToQString;

namespace {

constexpr int kFileListEntryRole = Qt::UserRole;
constexpr int kFileListPathRole = Qt::UserRole + 1;

// A null path compares as an empty one.
bool FileListSamePath(const CString& a, const char* b)
{
    return a.CompareNoCase(b ? b : "") == 0;
}

}  // namespace

CString CFileDisplayNamer::GetDisplayName(const char* path, bool removeExtension)
{
    const CString folder = GetDirectoryFromPath(path);
    // m_bLoaded is needed besides the folder comparison, because a path without a folder could
    // equal the initially empty m_strFolder and the index would not be read. Files added later to
    // the same folder are not noticed until another folder has been asked for.
    if (!m_bLoaded || folder != m_strFolder) {
        // Run files a crash left as ".bad" get their names back before the
        // folder's index is read (only with the legacy run index on).
        RecoverBadRunFiles(folder);
        m_index.RemoveAllEntries();
        m_index.Refresh(folder);
        m_strFolder = folder;
        m_bLoaded = true;
    }
    const CString fileName = GetFileNameFromPath(path);
    CString name = fileName;
    CString description;
    // Looked up with the extension still on; it is removed only from the finished name.
    const int entry = m_index.FindByFileName(fileName, description);
    if (entry >= 0)
        name = CV4VekIndex::GetKindLabel(m_index.GetKind(entry)) + " " + fileName;
    if (removeExtension)
        name = RemoveFileExtension(name);
    return name;
}

CFileListBox::CFileListBox(QWidget* parent) : QListWidget(parent) {}

void CFileListBox::AddEntryItem(int entry, const CString& name)
{
    CString text = name;
    const CFileStatus* status = m_search.GetAt(entry);
    if (m_bShowDates && status && status->m_ctime.GetTime() != 0)
        text += " - " + status->m_ctime.Format("%Y-%m-%d");
    auto* item = new QListWidgetItem(ToQString(text), this);
    // The row cannot stand in for the entry: a special first item shifts the rows by one, and
    // entries that were filtered out leave gaps.
    item->setData(kFileListEntryRole, entry);
}

void CFileListBox::Fill(const char* folder, const char* pattern, int searchOption, bool removeExtension,
                        const char* specialItemText)
{
    // The items listed so far refer to the old search result, so the list is emptied and rebuilt
    // right after the search.
    m_search.Search(folder, pattern, searchOption, 1, 1);
    clear();
    if (m_bSpecialFirstItem) {
        CString text = specialItemText ? specialItemText : "";
        if (text.IsEmpty())
            text = LoadStringText(kDefaultSpecialItemText).c_str();
        auto* item = new QListWidgetItem(ToQString(text), this);
        // -1 marks an item that has no search entry.
        item->setData(kFileListEntryRole, -1);
    }
    for (int i = 0; i < m_search.GetCount(); ++i) {
        const CString path = m_search.GetAt(i)->m_szFullName;
        if (!path.IsEmpty())
            AddEntryItem(i, m_namer.GetDisplayName(path, removeExtension));
    }
    if (count() > 0)
        setCurrentRow(0);
}

void CFileListBox::BeginFill(const char* folder, const char* pattern, int searchOption, bool clearList)
{
    m_search.Search(folder, pattern, searchOption, 1, 1);
    if (!clearList)
        return;
    clear();
    if (m_bSpecialFirstItem) {
        auto* item = new QListWidgetItem(ToQString(LoadStringText(kDefaultSpecialItemText).c_str()), this);
        item->setData(kFileListEntryRole, -1);
    }
}

CString CFileListBox::GetFoundPath(int entry) const
{
    const CFileStatus* status = m_search.GetAt(entry);
    return status ? CString(status->m_szFullName) : CString();
}

// Unlike Fill, this does not ask the namer, so no kind label appears. An entry without a path adds
// nothing.
void CFileListBox::AddFoundFile(int entry, bool removeExtension)
{
    const CString name = GetFileNameFromPath(GetFoundPath(entry));
    if (!name.IsEmpty())
        AddEntryItem(entry, removeExtension ? RemoveFileExtension(name) : name);
}

void CFileListBox::EndFill()
{
    if (count() > 0)
        setCurrentRow(0);
}

void CFileListBox::AddFile(const char* path, bool select)
{
    // A successful add is expected to put the file at the end of the search, hence the last index.
    // Otherwise the file is looked up among the entries, and its row is then found through the
    // stored index.
    if (m_search.AddFile(path, 1)) {
        const int entry = m_search.GetCount() - 1;
        AddEntryItem(entry, m_namer.GetDisplayName(path, true));
        if (select)
            setCurrentRow(count() - 1);
        return;
    }
    for (int i = 0; i < m_search.GetCount(); ++i) {
        if (!FileListSamePath(m_search.GetAt(i)->m_szFullName, path))
            continue;
        for (int item = 0; item < count(); ++item) {
            if (EntryOfItem(item) == i) {
                if (select)
                    setCurrentRow(item);
                return;
            }
        }
        // Found by the search but left out by the list's filter (an oven
        // not yet characterised when the list was filled): listed now.
        AddEntryItem(i, m_namer.GetDisplayName(path, true));
        if (select)
            setCurrentRow(count() - 1);
        return;
    }
}

int CFileListBox::EntryOfItem(int item) const
{
    const QListWidgetItem* it = this->item(item);
    return it ? it->data(kFileListEntryRole).toInt() : -1;
}

int CFileListBox::FindFile(const char* path) const
{
    for (int item = 0; item < count(); ++item) {
        // The special item passes -1 to GetAt, so this relies on a null result for it.
        const CFileStatus* status = m_search.GetAt(EntryOfItem(item));
        if (status && FileListSamePath(status->m_szFullName, path))
            return item;
    }
    return -1;
}

CString CFileListBox::GetFileName(int index) const
{
    if (index < 0 || index >= count())
        return CString();
    // Decided by the current flag, not by the stored -1, so the flag must match the one the list
    // was filled with.
    if (m_bSpecialFirstItem && index == 0)
        return ToCString(item(0)->text());
    const CFileStatus* status = m_search.GetAt(EntryOfItem(index));
    return status ? CString(status->m_szFullName) : CString();
}

CString CFileListBox::GetSelectedFileName() const
{
    // With nothing selected the row is -1, which gives an empty name.
    return GetFileName(currentRow());
}

void CFileListBox::ResetContent()
{
    // Search and items are emptied together, as an item's index means nothing without its entry.
    m_search.RemoveAll();
    clear();
}

CFileStringListBox::CFileStringListBox(QWidget* parent) : QListWidget(parent) {}

void CFileStringListBox::AddPath(const char* path, bool select, int index)
{
    // Only the displayed text is shortened; the item keeps the full path for FindPath and GetPath.
    CString text = JoinLocalPath(GetDirectoryFromPath(path), m_namer.GetDisplayName(path, true));
    if (CompactPath(text, kMaxDisplayLength) != 1)
        return;
    InsertItem(index, text, path, select);
}

void CFileStringListBox::InsertItem(int index, const char* displayText, const char* path, bool select)
{
    // Created without a parent list, which would append it at once instead of at the wanted row.
    auto* item = new QListWidgetItem(ToQString(displayText));
    item->setData(kFileListPathRole, ToQString(path));
    // An index outside the list means the end: with 3 items, both -1 and 5 give row 3.
    const int row = index < 0 || index > count() ? count() : index;
    insertItem(row, item);
    if (select)
        setCurrentRow(row);
}

int CFileStringListBox::FindPath(const char* path) const
{
    for (int i = 0; i < count(); ++i) {
        if (FileListSamePath(GetPath(i), path))
            return i;
    }
    return -1;
}

CString CFileStringListBox::GetPath(int index) const
{
    const QListWidgetItem* it = item(index);
    return it ? ToCString(it->data(kFileListPathRole).toString()) : CString();
}

CString CFileStringListBox::GetSelectedPath() const
{
    return GetPath(currentRow());
}

void CFileStringListBox::DeleteItem(int index)
{
    // takeItem hands the item over to the caller, so it must be deleted here; for a row that does
    // not exist it returns null, and deleting null does nothing.
    delete takeItem(index);
}

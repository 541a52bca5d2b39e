#include "kalvix/controls/ui/file_string_list_ctrl.h"

#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/run/run_file_filter.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/spc/file_object.h"
#include "kalvix/storage/file_list.h"
#include "kalvix/storage/path_functions.h"
#include "platform/ui/qt_convert.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <memory>

using kalvix::ui::ToCString;
using kalvix::ui::ToQString;

namespace {

constexpr int kFileObjectRole = Qt::UserRole;

bool FileListEqualsNoCase(const CString& a, const char* b)
{
    return a.CompareNoCase(b ? b : "") == 0;
}

// What a run file must be loaded with for the tests asked.
unsigned FileListLoadMask(int filterFlags)
{
    unsigned mask = RunFileFilterLoadMask(filterFlags);
    if (filterFlags & 0x10)
        mask |= CVekfile::loadProbeResults;
    return mask;
}

// The file object of a file found, or null when the run does not load or a
// test asked for fails.
std::unique_ptr<SFileObject> MakeFileListObject(const CFileStatus& status, bool removeExtension, int filterFlags,
                                           const char* name, int kind, unsigned loadMask, CFileDisplayNamer& namer)
{
    auto file = std::make_unique<SFileObject>();
    file->m_strPath = status.m_szFullName;
    if (filterFlags == 0) {
        file->m_date = COleDateTime(status.m_ctime.GetTime());
    } else {
        CVekfile run(0);
        run.SetLoadMask(loadMask);
        CString error;
        if (!LoadVekfile(&run, file->m_strPath, error, 0))
            return nullptr;
        file->m_date = run.GetStartDateTime();
        file->m_nRunType = run.GetRunType();
        if (!RunPassesFileFilter(run, filterFlags, name, kind))
            return nullptr;
    }
    file->m_strDisplayText = namer.GetDisplayName(file->m_strPath, removeExtension);
    return file;
}

bool IsFileListed(const CString& path, const CFileStringListCtrl::FileArray& selected,
              const CFileStringListCtrl::FileArray& available)
{
    return CFileStringListCtrl::FindPathInArray(0, path, &selected) >= 0
        || CFileStringListCtrl::FindPathInArray(0, path, &available) >= 0;
}

void SearchFileListFolder(CFileSearch& search, const char* folder, const char* pattern, int option, int searchFlag)
{
    CString trimmed = folder ? folder : "";
    TrimBackslash(trimmed, 1);
    search.Search(trimmed, pattern, option, 1, searchFlag);
}

}  // namespace

CModifiedHeaderCtrl::CModifiedHeaderCtrl(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

void CModifiedHeaderCtrl::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    painter->save();
    painter->fillRect(rect, QColor(GetRValue(m_clrBackground), GetGValue(m_clrBackground), GetBValue(m_clrBackground)));
    const QVariant text = model() ? model()->headerData(logicalIndex, orientation(), Qt::DisplayRole) : QVariant();
    painter->drawText(rect.adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter, text.toString());
    painter->restore();
}

CFileStringListCtrl::CFileStringListCtrl(QWidget* parent) : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    UpdateColumns();
}

CFileStringListCtrl::~CFileStringListCtrl()
{
    DeleteAllItems();
}

void CFileStringListCtrl::UpdateColumns()
{
    setColumnCount(m_bShowDate ? 3 : m_bShowFolder ? 2 : 1);
}

void CFileStringListCtrl::SetShowDate(int on)
{
    m_bShowDate = on;
    UpdateColumns();
}

void CFileStringListCtrl::SetShowFolder(int on)
{
    m_bShowFolder = on;
    UpdateColumns();
}

void CFileStringListCtrl::AddFile(SFileObject* file, bool select, int index, bool removeExtension, bool refreshText)
{
    if (!file)
        return;
    if (refreshText || file->m_strDisplayText.IsEmpty())
        file->m_strDisplayText = m_namer.GetDisplayName(file->m_strPath, removeExtension);
    auto* item = new QTreeWidgetItem;
    item->setText(0, ToQString(file->m_strDisplayText));
    if (m_bShowFolder)
        item->setText(1, ToQString(GetDirectoryFromPath(file->m_strPath)));
    if (m_bShowDate && m_pFormatter)
        item->setText(2, ToQString(FormatFileDate(file->m_date, m_pFormatter)));
    item->setData(0, kFileObjectRole, QVariant::fromValue(reinterpret_cast<quintptr>(file)));
    if (m_nRowHeight > 0)
        item->setSizeHint(0, QSize(1, m_nRowHeight));
    const int row = index < 0 || index > topLevelItemCount() ? topLevelItemCount() : index;
    insertTopLevelItem(row, item);
    if (select)
        setCurrentItem(item);
}

void CFileStringListCtrl::AddFiles(const FileArray& files, bool removeExtension, bool refreshText)
{
    for (SFileObject* file : files)
        AddFile(file, false, -1, removeExtension, refreshText);
    // The names whole ("Sample Reto..." was cut in a column of its first
    // width); the last column takes the rest of the list's width.
    for (int column = 0; column + 1 < columnCount(); ++column)
        if (!isColumnHidden(column))
            resizeColumnToContents(column);
}

int CFileStringListCtrl::FindPath(int start, const char* path) const
{
    for (int i = start < 0 ? 0 : start; i < topLevelItemCount(); ++i) {
        if (FileListEqualsNoCase(GetItemPath(i), path))
            return i;
    }
    return -1;
}

int CFileStringListCtrl::FindPathInArray(int start, const char* path, const FileArray* files)
{
    if (!files)
        return -1;
    for (int i = start < 0 ? 0 : start; i < static_cast<int>(files->size()); ++i) {
        const SFileObject* file = (*files)[static_cast<size_t>(i)];
        if (file && FileListEqualsNoCase(file->m_strPath, path))
            return i;
    }
    return -1;
}

SFileObject* CFileStringListCtrl::GetItemFile(int index) const
{
    const QTreeWidgetItem* item = topLevelItem(index);
    return item ? reinterpret_cast<SFileObject*>(item->data(0, kFileObjectRole).value<quintptr>()) : nullptr;
}

CString CFileStringListCtrl::GetItemPath(int index) const
{
    const SFileObject* file = GetItemFile(index);
    return file ? file->m_strPath : CString();
}

void CFileStringListCtrl::DeleteItem(int index)
{
    if (index == -1)
        index = currentItem() ? indexOfTopLevelItem(currentItem()) : -1;
    if (index < 0 || index >= topLevelItemCount())
        return;
    delete GetItemFile(index);
    delete takeTopLevelItem(index);
}

void CFileStringListCtrl::DeleteAllItems()
{
    for (int i = topLevelItemCount() - 1; i >= 0; --i) {
        delete GetItemFile(i);
        delete takeTopLevelItem(i);
    }
}

void CFileStringListCtrl::SetRightClickHandler(RightClickHandler handler)
{
    m_rightClick = std::move(handler);
}

void CFileStringListCtrl::mousePressEvent(QMouseEvent* event)
{
    // What the right click runs may close the window the list stands in.
    const QPointer<CFileStringListCtrl> alive(this);
    if (event->button() == Qt::RightButton && m_rightClick)
        m_rightClick(2, 0, event->pos());
    if (alive)
        QTreeWidget::mousePressEvent(event);
}

void CFileStringListCtrl::SetRowHeight(int height)
{
    if (height <= 0)
        return;
    m_nRowHeight = height;
    for (int i = 0; i < topLevelItemCount(); ++i)
        topLevelItem(i)->setSizeHint(0, QSize(1, height));
}

void CFileStringListCtrl::SetColourHeader(int on)
{
    m_bColourHeader = on;
    if (on && !m_pHeader) {
        m_pHeader = new CModifiedHeaderCtrl(this);
        // The tree's own header lets its last column take the rest of the
        // width; a header set in its place starts without that, and left the
        // folders cut short in a column of 100 pixels.
        m_pHeader->setStretchLastSection(header()->stretchLastSection());
        m_pHeader->setDefaultAlignment(header()->defaultAlignment());
        setHeader(m_pHeader);
    }
}

CString CFileStringListCtrl::FormatFileDate(const COleDateTime& date, const CUnitsFormatter* formatter)
{
    static const COleDateTime earliest(1977, 1, 1, 0, 0, 0);
    if (!formatter || date.GetStatus() != COleDateTime::valid || static_cast<DATE>(date) <= static_cast<DATE>(earliest))
        return CString();
    return CString((formatter->FormatDate(date) + " " + formatter->FormatClockTime(date, false)).c_str());
}

void CFileStringListCtrl::BuildAvailableFilesByRun(const char* folder, const char* pattern, int option,
                                                   bool removeExtension, int maxCount, int filterFlags,
                                                   const char* name, int kind, CFileSearch& search,
                                                   const FileArray& selected, FileArray& available, int searchFlag)
{
    SearchFileListFolder(search, folder, pattern, option, searchFlag);
    CFileDisplayNamer namer;
    const unsigned mask = FileListLoadMask(filterFlags);
    std::vector<std::unique_ptr<SFileObject>> ordered;
    for (int i = 0; i < search.GetCount(); ++i) {
        std::unique_ptr<SFileObject> file =
            MakeFileListObject(*search.GetAt(i), removeExtension, filterFlags, name, kind, mask, namer);
        if (!file)
            continue;
        auto at = ordered.begin();
        while (at != ordered.end() && !(static_cast<DATE>(file->m_date) > static_cast<DATE>((*at)->m_date)))
            ++at;
        ordered.insert(at, std::move(file));
    }
    for (int i = 0; i < maxCount && i < static_cast<int>(ordered.size()); ++i) {
        std::unique_ptr<SFileObject>& file = ordered[static_cast<size_t>(i)];
        if (!IsFileListed(file->m_strPath, selected, available))
            available.push_back(file.release());
    }
}

void CFileStringListCtrl::BuildAvailableFiles(const char* folder, const char* pattern, int option,
                                              bool removeExtension, bool useDateRange, const COleDateTime& from,
                                              const COleDateTime& to, int filterFlags, const char* name, int kind,
                                              CFileSearch& search, const FileArray& selected, FileArray& available,
                                              int searchFlag)
{
    SearchFileListFolder(search, folder, pattern, option, searchFlag);
    CFileDisplayNamer namer;
    const unsigned mask = FileListLoadMask(filterFlags);
    for (int i = 0; i < search.GetCount(); ++i) {
        const CFileStatus& status = *search.GetAt(i);
        if (IsFileListed(status.m_szFullName, selected, available))
            continue;
        std::unique_ptr<SFileObject> file =
            MakeFileListObject(status, removeExtension, filterFlags, name, kind, mask, namer);
        if (!file)
            continue;
        const DATE date = file->m_date;
        if (useDateRange && (date < static_cast<DATE>(from) || date > static_cast<DATE>(to)))
            continue;
        available.push_back(file.release());
    }
}

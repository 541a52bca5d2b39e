/*
 * Shows files as rows of a tree widget and keeps each row's SFileObject pointer as an integer in
 * the data of column 0, so lookups and deletions go from row to file. Rows are made in AddFile,
 * which AddFiles calls once per file before it fits the column widths. The column switches and the
 * formatter are read while a row is built, so they have to be set before files are added; rows
 * already there get no folder or date text later. Deleting a row frees its file too, which ends
 * the use of pointers got from GetItemFile.
 */
#include "kalvix/controls/ui/file_string_list_ctrl.h"

#include "kalvix/foundation/units/units_formatter.h"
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

// A null b compares as an empty string, so a search for null stops at the first row with an empty
// path.
bool FileListEqualsNoCase(const CString& a, const char* b)
{
    return a.CompareNoCase(b ? b : "") == 0;
}

}  // namespace

CModifiedHeaderCtrl::CModifiedHeaderCtrl(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

void CModifiedHeaderCtrl::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    painter->save();
    // A COLORREF holds red in its lowest byte while QColor's packed form holds blue there, so the
    // channels are passed one by one; 0x0000FF has to come out red.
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
    // The base class frees the items but knows the files just as integers, so they have to be
    // freed here first.
    DeleteAllItems();
}

void CFileStringListCtrl::UpdateColumns()
{
    // The date sits at index 2, so showing it takes three columns even with the folder off; the
    // middle one then stays blank.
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
    // The text is kept in the file, so removeExtension has no effect on a file that already has
    // one unless refreshText is set.
    if (refreshText || file->m_strDisplayText.IsEmpty())
        file->m_strDisplayText = m_namer.GetDisplayName(file->m_strPath, removeExtension);
    auto* item = new QTreeWidgetItem;
    item->setText(0, ToQString(file->m_strDisplayText));
    if (m_bShowFolder)
        item->setText(1, ToQString(GetDirectoryFromPath(file->m_strPath)));
    if (m_bShowDate && m_pFormatter)
        item->setText(2, ToQString(FormatFileDate(file->m_date, m_pFormatter)));
    // GetItemFile casts back from the same integer type and role; change both together.
    item->setData(0, kFileObjectRole, QVariant::fromValue(reinterpret_cast<quintptr>(file)));
    if (m_nRowHeight > 0)
        item->setSizeHint(0, QSize(1, m_nRowHeight));
    // With 3 rows, index 3 appends, and so do -1 and 7.
    const int row = index < 0 || index > topLevelItemCount() ? topLevelItemCount() : index;
    insertTopLevelItem(row, item);
    // An item can become current once it is in the tree, so this follows the insertion.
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
    // The file goes first, since it is found through its row; the item taken out then belongs to
    // the caller and needs its own delete.
    delete GetItemFile(index);
    delete takeTopLevelItem(index);
}

void CFileStringListCtrl::DeleteAllItems()
{
    // Runs from the end because removing a row shifts those after it; counting up would skip every
    // second one.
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
    // The handler runs before the base class moves the selection, so the current item is still the
    // one from before the click.
    if (event->button() == Qt::RightButton && m_rightClick)
        m_rightClick(2, 0, event->pos());
    if (alive)
        QTreeWidget::mousePressEvent(event);
}

void CFileStringListCtrl::SetRowHeight(int height)
{
    // Zero stands for the natural height, which cannot be restored through this method once a
    // height is set.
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
        // setHeader deletes the header it replaces, so the old settings are copied before this
        // call.
        setHeader(m_pHeader);
    }
}

CString CFileStringListCtrl::FormatFileDate(const COleDateTime& date, const CUnitsFormatter* formatter)
{
    static const COleDateTime earliest(1977, 1, 1, 0, 0, 0);
    // Midnight on the earliest day itself still gives an empty text; one minute later is shown.
    if (!formatter || date.GetStatus() != COleDateTime::valid || static_cast<DATE>(date) <= static_cast<DATE>(earliest))
        return CString();
    return CString((formatter->FormatDate(date) + " " + formatter->FormatClockTime(date, false)).c_str());
}

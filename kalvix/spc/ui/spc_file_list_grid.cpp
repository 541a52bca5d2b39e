/*
 * Shows runs as grid rows and keeps the list, the rows and the window size in step. The run at
 * index i of m_files always sits in row i + 1, because row 0 is the header. SetUpGrid must run
 * first, since it measures the row heights and visible row counts that the other methods use.
 * Adding, removing and clearing follow one pattern: lift the marking of unused rows, change runs
 * and rows, refill the visible rows, set their height, mark the unused rows again and fit the
 * window.
 */
#include "kalvix/spc/ui/spc_file_list_grid.h"

#include "kalvix/controls/ui/grids/grid_text_measure.h"
#include "kalvix/dialogs/bad_run_files.h"

#include "kalvix/foundation/ui/drawing_helpers.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/legacy/v4_vek_index.h"
#include "kalvix/spc/file_object.h"
#include "kalvix/storage/path_functions.h"
#include "platform/ui/gdi_objects.h"

#include <memory>

namespace spc_file_list_grid {
// The position in this array is the picture number that GetStatusPicture returns, so both must
// change together.
constexpr UINT kStatusBitmaps[5] = {157, 160, 154, 156, 155};
constexpr UINT kRunHeader = 33434;
constexpr UINT kDateHeader = 412;
constexpr UINT kStatusHeader = 2795;
constexpr UINT kColumnWidthList = 2792;
constexpr int kDefaultColumnWidths[3] = {155, 120, 70};
constexpr COLORREF kStatusBackground = RGB(241, 235, 221);
constexpr COLORREF kUnusedRowBackground = RGB(255, 251, 240);
// A provisional row count for the set-up; it is replaced once the number of visible rows is known.
constexpr int kSetUpRows = 50;

CString GridText(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

// The date and the time, or nothing for a date not valid or not past the
// first day of 1977.
CString FormatRunDate(const CUnitsFormatter& units, const COleDateTime& date)
{
    // The bound is midnight at the start of 1 January 1977 and is itself excluded, so one second
    // later already gives a text.
    if (date.GetStatus() != COleDateTime::valid || !(date > COleDateTime(1977, 1, 1, 0, 0, 0)))
        return CString();
    return CString((units.FormatDate(date) + " " + units.FormatClockTime(date, false)).c_str());
}
} // namespace spc_file_list_grid

CSPCFileListGrid::CSPCFileListGrid(QWidget* parent) : CGXGrid(parent) {}

CSPCFileListGrid::~CSPCFileListGrid()
{
    for (SFileObject* file : m_files)
        delete file;
}

// Alarm state 2 means within limits. With one band every other state gives picture 1; with two
// bands state 1 gives 3 and the rest 4. So kind 2 with state 0 gives 4, and kind 1 with state 0
// gives 1.
int CSPCFileListGrid::GetStatusPicture(const SFileObject* file)
{
    if (file == nullptr)
        return 0;
    if (file->m_nToleranceBandKind != 2)
        return file->m_nAlarmState == 2 ? 0 : 1;
    return file->m_nAlarmState == 2 ? 2 : file->m_nAlarmState == 1 ? 3 : 4;
}

void CSPCFileListGrid::SetUpGrid()
{
    using namespace spc_file_list_grid;
    Initialize();
    ApplyOptionsGridFont(this, 510, 1);
    for (UINT id : kStatusBitmaps) {
        auto picture = std::make_unique<CBitmap>();
        // The grid takes over a loaded picture, hence the release; one that fails to load is freed
        // by the smart pointer.
        if (LoadMappedBitmap(picture.get(), id))
            AddBitmapForBitmapCells(picture.release());
    }
    // The previous lock state is kept and restored at the end, so a caller that had already locked
    // the grid keeps its lock.
    const BOOL locked = LockUpdate(TRUE);
    EnableHeaders(FALSE, TRUE);
    SetMode(1);
    SetRowCount(kSetUpRows);
    SetColCount(3);
    HideCols(0, 0, TRUE);
    const UINT headers[3] = {kRunHeader, kDateHeader, kStatusHeader};
    for (int col = 1; col <= 3; ++col) {
        SetValueRange(CGXRange(0, static_cast<ROWCOL>(col)), GridText(headers[col - 1]));
        SetCellHorizontalAlignment(0, static_cast<DWORD>(col), 1);
        int width = kDefaultColumnWidths[col - 1];
        // The default is assigned again on failure, so the width does not depend on what the call
        // left in the variable.
        if (!GetResourceListInt(col - 1, kColumnWidthList, &width))
            width = kDefaultColumnWidths[col - 1];
        SetColWidth(col, col, width);
    }
    EnableCells(DWORD{0}, DWORD{1}, DWORD{0}, DWORD{3}, FALSE);
    EnableRowSizing(FALSE);
    EnableColSizing(FALSE);
    // The window takes every column: it never scrolls sideways.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The rows that fit at one and at two lines a row; the empty list shows
    // rows of two lines.
    m_nSingleRowHeight = std::max(1, GetRowHeight(1));
    // Both counts are taken now, while the window still has its original height. FitToWindow fixes
    // a new size later, and measuring after that would give the size of the last fit.
    m_nSingleVisibleRows = VisibleRowsAt(m_nSingleRowHeight);
    m_nDoubleVisibleRows = VisibleRowsAt(2 * m_nSingleRowHeight);
    m_nRowHeight = 2 * m_nSingleRowHeight;
    m_nVisibleRows = m_nDoubleVisibleRows;
    SetRowCount(static_cast<ROWCOL>(m_nVisibleRows));
    ApplyRowHeight();
    MarkUnusedRows(true);
    FitToWindow();
    LockUpdate(locked);
    Redraw();
}

void CSPCFileListGrid::FitToWindow()
{
    const DWORD rows = std::min(static_cast<DWORD>(m_nVisibleRows), static_cast<DWORD>(GetRowCount()));
    // The previous call fixed the size, which set the minimum and maximum alike. Without lifting
    // both, the resize below could not change anything.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    ResizeToFitApplyTheme(rows, static_cast<DWORD>(GetColCount()), 24);
    setFixedSize(size());
}

// The first unused row follows from the current size of m_files. The marking therefore has to be
// lifted before runs are added or removed, and set again once both the list and the row count are
// final. In both cases the selection is limited to the rows that hold runs.
void CSPCFileListGrid::MarkUnusedRows(bool mark)
{
    using namespace spc_file_list_grid;
    const DWORD first = static_cast<DWORD>(m_files.size()) + 1;
    const DWORD rows = static_cast<DWORD>(GetRowCount());
    if (first <= rows) {
        EnableCells(first, DWORD{1}, rows, DWORD{3}, mark ? FALSE : TRUE);
        if (mark) {
            MakeCellStatic(first, 1, "");
            SetCellBackgroundColor(first, 1, kUnusedRowBackground);
        } else {
            MakeCellAnEditControl(first, 1, "");
            SetCellBackgroundColor(first, 1, RGB(255, 255, 255));
        }
    }
    SetMaxRowForSelection(static_cast<DWORD>(m_files.size()));
}

// A window 230 high with a frame of 1 and a header of 20 leaves 208, which holds 10 rows of 20 or
// 5 rows of 40. The result is at least 1, even when the window is lower than its header.
int CSPCFileListGrid::VisibleRowsAt(int rowHeight) const
{
    // The rows that lie wholly inside the frame, below the header.
    return std::max(1, (height() - 2 * frameWidth() - GetRowHeight(0)) / std::max(1, rowHeight));
}

void CSPCFileListGrid::ApplyRowHeight()
{
    if (GetRowCount() > 0)
        SetRowHeight(ROWCOL{1}, static_cast<ROWCOL>(GetRowCount()), m_nRowHeight, GX_INVALIDATE);
}

// Adds rows but never removes them: with 12 visible rows, 3 runs need 12 rows and 20 runs need 20.
void CSPCFileListGrid::KeepVisibleRowsFilled()
{
    const int wanted = std::max(m_nVisibleRows, GetFileCount());
    if (GetRowCount() < wanted)
        SetRowCount(static_cast<ROWCOL>(wanted));
}

void CSPCFileListGrid::AddFiles(const std::vector<SFileObject*>& files, bool hideExtension, bool rebuildText)
{
    using namespace spc_file_list_grid;
    // On this early return no run is taken over, so the caller still owns those it passed.
    if (m_pUnits == nullptr || files.empty())
        return;
    const BOOL locked = LockUpdate(TRUE);
    MarkUnusedRows(false);
    const bool wasEmpty = m_files.empty();
    // Null entries are left out of the count because they get no row below.
    size_t wanted = m_files.size();
    for (const SFileObject* file : files)
        wanted += file != nullptr ? 1 : 0;
    if (wasEmpty) {
        // A fresh list starts from clean rows, as many as the runs.
        ClearEntireGrid(0);
        SetRowCount(static_cast<ROWCOL>(wanted));
    } else if (static_cast<size_t>(GetRowCount()) < wanted) {
        SetRowCount(static_cast<ROWCOL>(wanted));
    }
    EnableGridTooltips(TRUE);
    // The folder index is read once for a row of runs of one folder.
    std::unique_ptr<CV4VekIndex> index;
    CString indexFolder;
    for (SFileObject* file : files) {
        if (file == nullptr)
            continue;
        if (rebuildText || file->m_strDisplayText.IsEmpty()) {
            const CString folder = GetDirectoryFromPath(file->m_strPath);
            // The index is kept only while the folder stays the same from one run to the next,
            // ignoring case. Runs from folders A, A, B, A load three indexes, so callers do well
            // to pass runs grouped by folder.
            if (!index || folder.CompareNoCase(indexFolder) != 0) {
                // Runs a save left half renamed are listed by their names.
                RecoverBadRunFiles(folder);
                index = std::make_unique<CV4VekIndex>(folder);
                index->Refresh(folder);
                indexFolder = folder;
                ++m_nIndexLoads;
            }
            const CString name = GetFileNameFromPath(file->m_strPath);
            CString description;
            // A negative entry means the index does not know the file, and the plain file name
            // remains the text.
            const int entry = index->FindByFileName(name, description);
            CString text = name;
            if (entry >= 0)
                text = CV4VekIndex::GetKindLabel(index->GetKind(entry)) + " " + description;
            file->m_strDisplayText = hideExtension ? RemoveFileExtension(text) : text;
        }
        // The row is computed before the run is appended, so the first run of an empty list goes
        // to row 1.
        const DWORD row = static_cast<DWORD>(m_files.size()) + 1;
        SetCellValue(row, 1, file->m_strDisplayText.GetString());
        SetCellTooltip(row, 1, TRUE, file->m_strDisplayText.GetString());
        SetCellValue(row, 2, FormatRunDate(*m_pUnits, file->m_date).GetString());
        MakeCellABitmap(row, 3, GetStatusPicture(file));
        SetCellBackgroundColor(row, 3, kStatusBackground);
        // From here on the grid owns the run and deletes it on removal, on clearing or in the
        // destructor.
        m_files.push_back(file);
    }
    // The first runs decide the row height: two lines a row when the first
    // one's text is wider than its column. Runs added later keep it.
    if (wasEmpty) {
        // A text exactly as wide as the column still counts as fitting. The visible row count
        // changes with the height, so that the window keeps about the same size.
        const bool wide = CalcGridCellTextWidth(this, 1, 1, FALSE) > GetColWidth(1);
        m_nRowHeight = wide ? 2 * m_nSingleRowHeight : m_nSingleRowHeight;
        m_nVisibleRows = wide ? m_nDoubleVisibleRows : m_nSingleVisibleRows;
    }
    // The order matters: new rows must exist before they get their height, the marking needs the
    // final row count, and the fit needs the final heights.
    KeepVisibleRowsFilled();
    ApplyRowHeight();
    MarkUnusedRows(true);
    FitToWindow();
    LockUpdate(locked);
    // The last run becomes the current cell, which after adding is the newest one.
    if (!m_files.empty())
        SetCurrentCell(static_cast<ROWCOL>(m_files.size()), 1);
    Redraw();
}

void CSPCFileListGrid::RemoveFile(int index, bool redraw)
{
    if (m_pUnits == nullptr || index < 0 || index >= GetFileCount())
        return;
    // Without redraw the grid is neither locked nor repainted here, which leaves both to a caller
    // that removes several runs in a row.
    const BOOL locked = redraw ? LockUpdate(TRUE) : FALSE;
    MarkUnusedRows(false);
    delete m_files[static_cast<size_t>(index)];
    m_files.erase(m_files.begin() + index);
    // Removing index 2 deletes row 3; later runs move up by one in the list and in the grid, so
    // the two still match.
    const ROWCOL row = static_cast<ROWCOL>(index) + 1;
    DeleteRows(row, row);
    KeepVisibleRowsFilled();
    ApplyRowHeight();
    MarkUnusedRows(true);
    FitToWindow();
    if (redraw) {
        LockUpdate(locked);
        Redraw();
    }
}

// Works without a units formatter, as no date is written. The row height of the old list stays
// until AddFiles next fills the empty list and decides anew.
void CSPCFileListGrid::ClearFiles()
{
    if (m_files.empty())
        return;
    const BOOL locked = LockUpdate(TRUE);
    MarkUnusedRows(false);
    if (GetRowCount() > 0)
        DeleteRows(1, static_cast<ROWCOL>(GetRowCount()));
    for (SFileObject* file : m_files)
        delete file;
    m_files.clear();
    KeepVisibleRowsFilled();
    ApplyRowHeight();
    MarkUnusedRows(true);
    FitToWindow();
    LockUpdate(locked);
    Redraw();
}

// The grid keeps ownership, so the pointer is valid only until that run is removed or the list is
// cleared.
SFileObject* CSPCFileListGrid::GetFileObject(int index) const
{
    return index >= 0 && index < GetFileCount() ? m_files[static_cast<size_t>(index)] : nullptr;
}

// A negative start searches from the beginning. To find further runs with the same path, pass the
// last result plus one.
int CSPCFileListGrid::FindFile(int start, const char* path) const
{
    for (int i = std::max(0, start); i < GetFileCount(); ++i)
        if (m_files[static_cast<size_t>(i)]->m_strPath.CompareNoCase(path) == 0)
            return i;
    return -1;
}

BOOL CSPCFileListGrid::OnStartSelection(ROWCOL row, ROWCOL col, UINT flags, CPoint pt)
{
    if (col == 0)
        return FALSE;
    return CGXGrid::OnStartSelection(row, col, flags, pt);
}

BOOL CSPCFileListGrid::OnLButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT flags, CPoint pt)
{
    // With a handler set, the click is consumed here and does not reach the base class; without
    // one, header clicks get the grid's usual treatment.
    if (row == 0 && col >= 1 && col <= 3 && m_headerClick) {
        m_headerClick(static_cast<int>(col));
        return TRUE;
    }
    return CGXGrid::OnLButtonClickedRowCol(row, col, flags, pt);
}

// CGXGrid: the right-click options menu and its commands.
#include "grid/cell_routines.h"
#include "grid/grid.h"
#include "grid/grid_dialogs.h"
#include "grid/number_edit_control.h"
#include "platform/gridkit/gx_clipboard.h"
#include "platform/ui/popup_menu.h"

#include <QAction>
#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>

#include <algorithm>
#include <memory>

// Command ids of the options menu; its item texts are the strings of the same ids.
enum : UINT {
    // The ids run on without gaps from 50400, and LoadGridString looks up each item text by the
    // same number. Inserting an id in the middle shifts every later one, so the strings have to
    // move with it. The last entry, ID_GX_OPT_FORMATCELLS, comes to 50418, and the sheet caption
    // takes the next number, 50419.
    ID_GX_OPT_COPY = 50400, ID_GX_OPT_CUT, ID_GX_OPT_PASTE, ID_GX_OPT_FILL, ID_GX_OPT_INSERTROWS,
    ID_GX_OPT_INSERTCOLS, ID_GX_OPT_INSERT, ID_GX_OPT_DELETEROWS, ID_GX_OPT_DELETECOLS, ID_GX_OPT_DELETE,
    ID_GX_OPT_CLEAR, ID_GX_OPT_HIDEROWS, ID_GX_OPT_HIDECOLS, ID_GX_OPT_HIDE, ID_GX_OPT_UNHIDEROWS,
    ID_GX_OPT_UNHIDECOLS, ID_GX_OPT_GRIDOFF, ID_GX_OPT_GRIDON, ID_GX_OPT_FORMATCELLS,
};
inline constexpr UINT IDS_GX_FORMAT_CELLS_CAPTION = 50419;

// Builds the menu from the user options, the selection and the clipboard, shows it at the mouse
// cursor and passes the chosen id to OnOptionsMenuCommand. The point argument is not used.
void CGXGrid::DisplayOptionsMenu(CPoint)
{
    QMenu menu(this);
    auto add = [&](UINT id, bool enabled = true) {
        const CString text = LoadGridString(id);
        // An id without a text gets no item, so an empty string in the resources removes that
        // command from the menu.
        if (text.IsEmpty())
            return;
        QAction* action = menu.addAction(QString::fromUtf8(text.GetString()));
        // The id travels with the action; it is read back from there once the user has chosen.
        action->setData(id);
        action->setEnabled(enabled);
    };
    CGXRange block;
    // The qualified call goes straight to the base class. Only its result counts here, to enable
    // Cut and Copy; the block itself is not used.
    const bool canTake = CGXGridCore::GetSelectedBlock(block) != FALSE;
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    // mimeData() can return null, so it is tested first. Plain text is enough for a paste, as is
    // the grid's own styles format.
    const bool canPaste = !IsReadOnly() && mime && (mime->hasText() || mime->hasFormat(GXStylesClipboardFormat()));
    if (m_bCut && GetUserOption(GXUO_CUT))
        add(ID_GX_OPT_CUT, canTake && !IsReadOnly());
    if (m_bCopy && GetUserOption(GXUO_COPY))
        add(ID_GX_OPT_COPY, canTake);
    if (m_bPaste && GetUserOption(GXUO_PASTE))
        add(ID_GX_OPT_PASTE, canPaste);
    DWORD top = 0, left = 0, bottom = 0, right = 0;
    const BOOL selected = GetCellSelection(top, left, bottom, right);
    // With nothing selected the corners become 0, so in a grid that has rows and columns the tests
    // below offer no insert, delete or hide command, while the unhide commands still appear.
    if (!selected)
        top = left = bottom = right = 0;
    if (selected && GetUserOption(GXUO_FILL))
        add(ID_GX_OPT_FILL);
    // A selection counts as whole rows when it runs from column 0 to the last column, and as whole
    // columns in the same way. With 10 rows and 5 columns, rows 2 to 4 across columns 0 to 5 give
    // rows true and cols false.
    const bool rows = left == 0 && right == m_nCols;
    const bool cols = top == 0 && bottom == m_nRows;
    const bool table = rows && cols;
    const BOOL rowOption[2] = {GetUserOption(GXUO_INSERTROWS), GetUserOption(GXUO_DELETEROWS)};
    const BOOL colOption[2] = {GetUserOption(GXUO_INSERTCOLS), GetUserOption(GXUO_DELETECOLS)};
    // The first index picks insert or delete, the second the form of the command: 0 for the whole
    // selected block, 1 for a single row, 2 for a single column.
    const UINT ids[2][3] = {{ID_GX_OPT_INSERT, ID_GX_OPT_INSERTROWS, ID_GX_OPT_INSERTCOLS},
                            {ID_GX_OPT_DELETE, ID_GX_OPT_DELETEROWS, ID_GX_OPT_DELETECOLS}};
    // With the whole table selected neither insert nor delete is offered. OnOptionsMenuInsert and
    // OnOptionsMenuDelete rely on this, as their block form tests for whole rows first and would
    // treat the table as rows.
    for (int i = 0; i < 2 && !table; ++i) {
        if ((rows && rowOption[i]) || (cols && colOption[i])) {
            add(ids[i][0]);
        } else {
            // Row 0 and column 0 are left out, so the single forms are never offered with a start
            // of 0.
            if (rowOption[i] && top != 0)
                add(ids[i][1]);
            if (colOption[i] && left != 0)
                add(ids[i][2]);
        }
    }
    if (GetUserOption(GXUO_CLEAR))
        add(ID_GX_OPT_CLEAR);
    if (!table) {
        const BOOL hideRows = GetUserOption(GXUO_HIDEROWS), hideCols = GetUserOption(GXUO_HIDECOLS);
        if ((rows && hideRows) || (cols && hideCols)) {
            add(ID_GX_OPT_HIDE);
            if (hideRows)
                add(ID_GX_OPT_UNHIDEROWS);
            if (hideCols)
                add(ID_GX_OPT_UNHIDECOLS);
        } else {
            if (hideRows) {
                if (top != 0)
                    add(ID_GX_OPT_HIDEROWS);
                add(ID_GX_OPT_UNHIDEROWS);
            }
            if (hideCols) {
                if (left != 0)
                    add(ID_GX_OPT_HIDECOLS);
                add(ID_GX_OPT_UNHIDECOLS);
            }
        }
    }
    // One item serves both directions: if either kind of line is showing it offers to turn lines
    // off, and only when both are off does it offer to turn them on.
    if (GetUserOption(GXUO_GRIDLINES))
        add(GetHorzGridLines() || GetVertGridLines() ? ID_GX_OPT_GRIDOFF : ID_GX_OPT_GRIDON);
    if (GetUserOption(GXUO_FORMATCELLS))
        add(ID_GX_OPT_FORMATCELLS);
    // A null action means that nothing was chosen. The action belongs to the local menu, so its id
    // has to be read before this function returns.
    if (QAction* chosen = kalvix::ui::TrackPopupMenu(menu, QCursor::pos()))
        OnOptionsMenuCommand(chosen->data().toUInt());
}

// Returns FALSE only for an id that is not in the menu. A known command gives TRUE even if its
// dialog was cancelled or there was no selection to work on.
BOOL CGXGrid::OnOptionsMenuCommand(UINT id)
{
    DWORD top = 0, left = 0, bottom = 0, right = 0;
    const BOOL selected = GetCellSelection(top, left, bottom, right);
    switch (id) {
    case ID_GX_OPT_COPY: Copy(); break;
    case ID_GX_OPT_CUT: Cut(); break;
    case ID_GX_OPT_PASTE: Paste(); break;
    case ID_GX_OPT_FILL: OnOptionsMenuFill(); break;
    case ID_GX_OPT_INSERTROWS: OnOptionsMenuInsert(1); break;
    case ID_GX_OPT_INSERTCOLS: OnOptionsMenuInsert(2); break;
    case ID_GX_OPT_INSERT: OnOptionsMenuInsert(0); break;
    case ID_GX_OPT_DELETEROWS:
        if (selected) {
            // The single form removes just the first selected row: with rows 3 to 5 selected, only
            // row 3 goes.
            DeleteRows(top, top, 0, TRUE);
            Redraw();
        }
        break;
    case ID_GX_OPT_DELETECOLS:
        if (selected) {
            DeleteCols(left, left, 0, TRUE);
            Redraw();
        }
        break;
    case ID_GX_OPT_DELETE: OnOptionsMenuDelete(); break;
    case ID_GX_OPT_CLEAR:
        if (selected)
            ClearCellsData(top, left, bottom, right);
        break;
    case ID_GX_OPT_HIDEROWS: OnOptionsMenuHide(1); break;
    case ID_GX_OPT_HIDECOLS: OnOptionsMenuHide(2); break;
    case ID_GX_OPT_HIDE: OnOptionsMenuHide(0); break;
    case ID_GX_OPT_UNHIDEROWS: OnOptionsMenuUnhide(TRUE); break;
    case ID_GX_OPT_UNHIDECOLS: OnOptionsMenuUnhide(FALSE); break;
    case ID_GX_OPT_GRIDOFF:
    case ID_GX_OPT_GRIDON:
        SetHorzGridLines(id == ID_GX_OPT_GRIDON);
        SetVertGridLines(id == ID_GX_OPT_GRIDON);
        break;
    case ID_GX_OPT_FORMATCELLS: FormatSelection(); break;
    default: return FALSE;
    }
    return TRUE;
}

// Translates the dialog's numbers: direction 1 becomes 0, 2 becomes 1 and anything else 2. The
// step is used only by fill type 1, and a type outside 0 to 2 fills nothing.
void CGXGrid::OnOptionsMenuFill()
{
    CGXFillDlg dialog(GetInternational());
    if (dialog.DoModal() != IDOK)
        return;
    const WORD direction = dialog.m_nDirection == 1 ? 0 : dialog.m_nDirection == 2 ? 1 : 2;
    if (dialog.m_nFillType == 0)
        FillSelection(direction, 2);
    else if (dialog.m_nFillType == 1)
        FillSeriesSelection(dialog.m_dStep, direction, 2);
    else if (dialog.m_nFillType == 2)
        FillAutoSelection(direction, 2);
}

// Inserts one row (1), one column (2) or as many as are selected (0). Whole rows 3 to 5 give 5 - 3
// + 1 = 3 new rows at row 3. Both a selection and a current cell are required, because both are
// restored afterwards.
void CGXGrid::OnOptionsMenuInsert(int what)
{
    DWORD top = 0, left = 0, bottom = 0, right = 0;
    ROWCOL row = 0, col = 0;
    if (!GetCellSelection(top, left, bottom, right) || !GetCurrentCell(row, col))
        return;
    const BOOL locked = LockUpdate(TRUE);
    if (what == 1)
        InsertRows(top, 1, 0);
    else if (what == 2)
        InsertCols(left, 1, 0);
    else if (left == 0 && right == m_nCols)
        InsertRows(top, bottom - top + 1, 0);
    else
        InsertCols(left, right - left + 1, 0);
    // Puts back the lock state found on entry rather than simply unlocking, so a caller's own lock
    // survives. The selection and current cell then return to their old coordinates without
    // drawing, and a single Redraw shows the result.
    LockUpdate(locked);
    CGXGridCore::ClearSelection(GX_NOUPDATE);
    SetSelection(CGXRange(top, left, bottom, right), GX_NOUPDATE);
    SetCurrentCell(row, col, GX_NOUPDATE);
    Redraw();
}

void CGXGrid::OnOptionsMenuDelete()
{
    DWORD top = 0, left = 0, bottom = 0, right = 0;
    if (!GetCellSelection(top, left, bottom, right))
        return;
    if (left == 0 && right == m_nCols)
        DeleteRows(top, bottom, 0, TRUE);
    else
        DeleteCols(left, right, 0, TRUE);
    Redraw();
}

// Takes the same 1, 2 and 0 as OnOptionsMenuInsert. The block form starts at 1 at the lowest, so a
// selection of rows 0 to 3 hides rows 1 to 3 and leaves row 0 visible.
void CGXGrid::OnOptionsMenuHide(int what)
{
    DWORD top = 0, left = 0, bottom = 0, right = 0;
    if (!GetCellSelection(top, left, bottom, right))
        return;
    if (what == 1)
        HideRows(top, top, TRUE, GX_UPDATENOW);
    else if (what == 2)
        HideCols(left, left, TRUE, GX_UPDATENOW);
    else if (left == 0 && right == m_nCols)
        HideRows(std::max<DWORD>(top, 1), bottom, TRUE, GX_UPDATENOW);
    else
        HideCols(std::max<DWORD>(left, 1), right, TRUE, GX_UPDATENOW);
    CGXGridCore::ClearSelection(GX_UPDATENOW);
}

void CGXGrid::OnOptionsMenuUnhide(BOOL rows)
{
    std::unique_ptr<CGXUnhideDlg> dialog;
    if (rows)
        dialog = std::make_unique<CGXUnhideRowsDlg>(m_nRows);
    else
        dialog = std::make_unique<CGXUnhideColsDlg>(m_nCols);
    if (dialog->DoModal() != IDOK)
        return;
    // Choice 1 means everything, for example 1 to 20 in a grid of 20 rows; otherwise the entered
    // number is both ends of the range.
    const DWORD from = dialog->m_nChoice == 1 ? 1 : dialog->m_nNumber;
    const DWORD to = dialog->m_nChoice == 1 ? (rows ? m_nRows : m_nCols) : dialog->m_nNumber;
    if (rows)
        HideRows(from, to, FALSE, GX_UPDATENOW);
    else
        HideCols(from, to, FALSE, GX_UPDATENOW);
    setFocus();
}

void CGXGrid::FormatSelection()
{
    DWORD top = 0, left = 0, bottom = 0, right = 0;
    if (!GetCellSelection(top, left, bottom, right))
        return;
    CGXFormatCellsSheet sheet(IDS_GX_FORMAT_CELLS_CAPTION, GetStylesMap(), this, this);
    sheet.CreatePages(m_nFormatCellsFlags);
    // The pages open with the composed style of the first selected cell, moved to row 1 or column
    // 1 when the selection starts at 0.
    sheet.SetStyle(LookupStyleRowCol(std::max<DWORD>(top, 1), std::max<DWORD>(left, 1)));
    if (sheet.DoModal() != IDOK)
        return;
    // Only what the pages edit goes to the block: the cell's value, control
    // and other attributes of the composed style stay each cell's own.
    sheet.SetStyle(CGXStyle());
    // Reads the pages into the style just emptied, so the order of these two calls matters: the
    // other way round, the edits would be wiped.
    sheet.UpdateData(TRUE);
    const CGXStyle& changed = sheet.GetStyle();
    StoreBlockStyle(std::max<DWORD>(top, 1), std::max<DWORD>(left, 1), bottom, right, changed);
    OnCellsStyleChange(top, left, bottom, right);
}

/*
 * Extends the kit's grid window with the library's cell types, locale-aware reformatting and a
 * notification system. Store, sizing, mouse, current cell and key events arrive in overrides that
 * test a notification bit, fill a record on the stack and pass it to SendNotificationMessage,
 * which emits Qt signals and returns the listeners' reply. Initialize registers the cell types and
 * user attributes, so it has to run before cells use them. Number, date and time cells share one
 * formatter per grid, made on first use from settings common to all grids. The end of the file
 * holds class registration and the dialog validation hook.
 */
#include "grid/grid.h"

#include "grid/cell_routines.h"
#include "grid/combo_control.h"
#include "grid/date_time_edit_control.h"
#include "grid/enh_time_edit_control.h"
#include "grid/extended_check_box.h"
#include "grid/formula_edit_control.h"
#include "grid/number_edit_control.h"
#include "grid/probe_button.h"
#include "grid/hex_dump_grid.h"
#include "grid/marker_cell.h"
#include "grid/probe_button_bank.h"
#include "grid/range_cells.h"
#include "grid/special_static_cell.h"
#include "grid/static_cells.h"
#include "grid/toggle_control.h"
#include "kalvix/foundation/units/locale_formatter.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/message_box.h"

#include <QWidget>

#include <algorithm>

GX_THEME CGXGrid::m_staticNewTheme;

namespace {
// The function-local static is built on first use, so it does not depend on the order in which
// other statics are set up. All grids share this one object.
CLocaleSettings& SystemLocaleSettings()
{
    static CLocaleSettings settings;
    return settings;
}

// Controls the Delete key leaves alone.
bool DeleteLeavesAlone(WORD id)
{
    // Ids not listed can be cleared, though ProcessKeys still holds back number and date cells
    // according to the grid's own switches.
    switch (id) {
    case 50201: case 50202: case 50203: case 50207: case 50210: case 50213: case 50218: case 50219: case 50220:
    case 52513: case 52514: case 52515: case 52516: case 52520: case 52523: case 52524: case 52527:
        return true;
    default:
        return false;
    }
}

// The user attributes the grid registers, in their order.
constexpr WORD kUserAttributes[] = {50250, 50251, 50252, 50253, 50254, 50255, 50256, 50261, 50262, 50263, 50258,
                                    50259, 50260, 50264, 50265, 50277, 50266, 50267, 50268, 50269, 50270, 50271,
                                    50272, 50273, 50274, 50275, 50276, 50278, 50279, 50280, 50281, 50289, 50284,
                                    50285, 50290, 50257, 50286, 50287, 50288, 50291, 50292};
// The library's cell types: each grid gets its own object of each, owned by
// the kit.
struct SCellType
{
    WORD id;
    // Returns a new object made for one grid. The lambdas in the table capture nothing, which is
    // what lets them convert to this plain function pointer.
    CGXControl* (*make)(CGXGrid* grid, WORD id);
};
// Initialize walks this table, so a new cell type needs a row here. The two combo rows make the
// same class and differ only in the flag that sets text fitting.
const SCellType kCellTypes[] = {
    {GX_IDS_CTRL_NUMBEREDIT, [](CGXGrid* g, WORD id) -> CGXControl* { return new CGXNumberEditControl(g, id); }},
    {GX_IDS_CTRL_DATETIMEEDIT, [](CGXGrid* g, WORD id) -> CGXControl* { return new CGXDateTimeEditControl(g, id); }},
    {GX_IDS_CTRL_ENHTIMEEDIT, [](CGXGrid* g, WORD id) -> CGXControl* { return new CGXEnhTimeEditControl(g, id); }},
    {GX_IDS_CTRL_TOGGLE, [](CGXGrid* g, WORD id) -> CGXControl* { return new CGXToggle(g, id); }},
    {GX_IDS_CTRL_TICKTOGGLE, [](CGXGrid* g, WORD id) -> CGXControl* { return new CGXTickToggle(g, id); }},
    {GX_IDS_CTRL_INVISIBLE, [](CGXGrid* g, WORD id) -> CGXControl* { return new CGXInvisible(g, id); }},
    {GX_IDS_CTRL_FORMULAEDIT, [](CGXGrid* g, WORD id) -> CGXControl* { return new CGXFormulaEditControl(g, id); }},
    {GX_IDS_CTRL_COMBO_TEXT, [](CGXGrid* g, WORD id) -> CGXControl* { return new CGXCombo(g, id, GXCOMBO_NOTEXTFIT); }},
    {GX_IDS_CTRL_COMBO_LIST, [](CGXGrid* g, WORD id) -> CGXControl* { return new CGXCombo(g, id, GXCOMBO_TEXTFIT); }},
    {GX_IDS_CTRL_ARROW, [](CGXGrid* g, WORD id) -> CGXControl* { return new CGXArrow(g, id); }},
    {GX_IDS_CTRL_SPLIT, [](CGXGrid* g, WORD id) -> CGXControl* { return new CGXSplitCell(g, id); }},
    {GX_IDS_CTRL_EXTCHECKBOX, [](CGXGrid* g, WORD id) -> CGXControl* { return new CGXExtendedCheckBox(g, id); }},
    {GX_IDS_CTRL_COLOR, [](CGXGrid* g, WORD id) -> CGXControl* { return new CGXColorCell(g, id); }},
    {GX_IDS_CTRL_PROBEBUTTON, [](CGXGrid* g, WORD id) -> CGXControl* { return new CGXProbeButton(g, id); }},
    {GX_IDS_CTRL_MARKER, [](CGXGrid* g, WORD id) -> CGXControl* { return new CGXMarker(g, id); }},
    {GX_IDS_CTRL_BITMAP, [](CGXGrid* g, WORD id) -> CGXControl* { return new CGXBitmapCell(g, id); }},
    {GX_IDS_CTRL_BITMAPBUTTON, [](CGXGrid* g, WORD id) -> CGXControl* { return new CGXBitmapButtonEx(g, id); }},
    {GX_IDS_CTRL_RANGE, [](CGXGrid* g, WORD id) -> CGXControl* { return new CGXRangeCell(g, id); }},
    {GX_IDS_CTRL_HORZRANGE, [](CGXGrid* g, WORD id) -> CGXControl* { return new CGXHorzRangeCell(g, id); }},
    {GX_IDS_CTRL_DROPDOWN, [](CGXGrid* g, WORD id) -> CGXControl* { return new CGXDropDown(g, id); }},
    {GX_IDS_CTRL_COLORDROPDOWN, [](CGXGrid* g, WORD id) -> CGXControl* { return new CGXColorDropDown(g, id); }},
    {GX_IDS_CTRL_PROBEBANK, [](CGXGrid* g, WORD id) -> CGXControl* { return new CGXProbeButtonBank(g, id); }},
    {GX_IDS_CTRL_SPECIALSTATIC, [](CGXGrid* g, WORD id) -> CGXControl* { return new CGXSpecialStaticCell(g, id); }},
};
} // namespace

void CGXGrid::SetSystemLocaleSettings(const CLocaleSettings& settings)
{
    // Only replaces the shared settings; no cell is rewritten here. A grid that already has a
    // formatter is handed them by OnWinIniChange(TRUE) or OnCellsStyleChange.
    SystemLocaleSettings() = settings;
}

CGXGrid::CGXGrid(QWidget* parent) : CGXGridWnd(parent)
{
}

CGXGrid::~CGXGrid()
{
    // Only a formatter made by GetInternational belongs to the grid. One passed to
    // SetInternational stays the caller's and has to live for as long as the grid uses it.
    if (m_bCreatedInternational)
        delete m_pInternational;
}

BOOL CGXGrid::Create(DWORD style, const CRect& rect, QWidget* parent, UINT id)
{
    return CGXGridWnd::Create(style, rect, parent, id);
}

void CGXGrid::Initialize()
{
    OnGridInitialUpdate();
    // The id from the table serves both as the registration key and as the constructor argument,
    // so the control and its registration agree.
    for (const SCellType& type : kCellTypes)
        RegisterControl(type.id, type.make(this, type.id));
    // Each attribute takes its name from the string resource that has the same number as the
    // attribute.
    for (WORD id : kUserAttributes)
        GetStylesMap()->AddUserAttribute(id, LoadGridString(id));
    EnableUndo(FALSE);
    SetMaxTextLength(30000);
    CGXGridCore::EnableMoveRows(FALSE);
    CGXGridCore::EnableMoveCols(FALSE);
    // This is not the value EnableCellSelection(TRUE) sets: that call uses 0xFF, which also turns
    // on bit 0x10.
    SetAllowSelection(0xEF);
    MakeHeadersShowCurrentCell(FALSE);
}

// --- settings -------------------------------------------------------------------------

void CGXGrid::ShowCurrentCell(BOOL show, DWORD row, DWORD col)
{
    // Set first, because CanSelectCurrentCell refuses every cell while this flag is off and has to
    // see the new value before the move below. A row or column of 0 turns the display on without
    // moving.
    m_bShowCurrentCell = show;
    if (!show) {
        ResetCurrentCell(FALSE);
        Redraw(GX_UPDATENOW);
    } else if (row && col) {
        SetCurrentCell(row, col, 10);
    }
}

void CGXGrid::EnableRowSizing(BOOL enable)
{
    m_bRowSizing = enable;
    SetTrackRowHeight(enable ? 0xB2 : 8);
}

void CGXGrid::EnableColSizing(BOOL enable)
{
    m_bColSizing = enable;
    SetTrackColWidth(enable ? 0xB2 : 8);
}

void CGXGrid::SetClipboardOptions(BOOL cut, BOOL copy, BOOL paste)
{
    m_bCut = cut;
    m_bCopy = copy;
    m_bPaste = paste;
}

void CGXGrid::EnableCellSelection(BOOL enable)
{
    SetAllowSelection(enable ? 0xFF : 0);
    // Switching selection off only stops new selections, so the existing one is cleared as well.
    if (!enable)
        CGXGridCore::ClearSelection(GX_UPDATENOW);
}

void CGXGrid::MakeHeadersShowCurrentCell(BOOL show)
{
    SetRowHeaderMarksCurrentCell(show);
    SetColHeaderMarksCurrentCell(show);
}

void CGXGrid::DisplayUserMessage(const char* text)
{
    AfxMessageBox(text, MB_OK);
    // The message box takes the keyboard focus; this gives it back to the grid once the user has
    // closed the box.
    setFocus();
}

void CGXGrid::DisplayWarningText(const CString& text)
{
    DisplayUserMessage(text);
}

void CGXGrid::SetUserOption(DWORD bits, BOOL on)
{
    if (on)
        m_nUserOptions |= bits;
    else
        m_nUserOptions &= ~bits;
}

// --- international settings --------------------------------------------------------------

CInternational* CGXGrid::GetInternational()
{
    // Made on first use, with the shared settings as they are at that moment. The flag is set
    // together with the pointer because the destructor and SetInternational decide by it whether
    // to delete.
    if (!m_pInternational) {
        m_pInternational = new CLocaleFormatter(true, SystemLocaleSettings());
        m_bCreatedInternational = true;
    }
    return m_pInternational;
}

void CGXGrid::SetInternational(CInternational* international)
{
    // The old formatter is deleted before its pointer is overwritten, and only if the grid made
    // it. Passing null goes back to the default: the next GetInternational call makes a new one.
    if (m_bCreatedInternational)
        delete m_pInternational;
    m_pInternational = international;
    m_bCreatedInternational = false;
}

void CGXGrid::ReformatEditCells(DWORD top, DWORD left, DWORD bottom, DWORD right, bool datesAndTimes)
{
    // Updates are held while the cells are rewritten, so the block is painted once at the end. The
    // earlier lock state is kept and put back afterwards, which lets this run inside a caller's
    // own lock.
    const BOOL locked = LockUpdate(TRUE);
    // The block may reach past the grid: with 10 rows, a bottom of 50 becomes 10. A block that
    // starts beyond the last row or column leaves the loops with nothing to do.
    bottom = std::min<DWORD>(bottom, m_nRows);
    right = std::min<DWORD>(right, m_nCols);
    for (DWORD r = top; r <= bottom; ++r)
        for (DWORD c = left; c <= right; ++c) {
            const CGXStyle style = LookupStyleRowCol(r, c);
            if (!style.GetIncludeControl())
                continue;
            CGXControl* control = GetRegisteredControl(style.GetControl());
            if (!control)
                continue;
            // Number cells are reformatted on every call. The datesAndTimes test stands after
            // them, so passing false stops the chain before date and time cells are reached.
            if (auto* number = dynamic_cast<CGXNumberEditControl*>(control))
                number->OnWinIniChange(r, c);
            else if (!datesAndTimes)
                continue;
            else if (auto* date = dynamic_cast<CGXDateTimeEditControl*>(control))
                date->OnWinIniChange(r, c);
            else if (auto* time = dynamic_cast<CGXEnhTimeEditControl*>(control))
                time->OnWinIniChange(r, c);   // time cells follow the locale too
            else
                continue;
            // The control of the current cell may still hold the old text, so it is loaded again
            // from the cell just rewritten.
            if (IsCurrentCell(r, c))
                control->Init(r, c);
        }
    LockUpdate(locked);
    Redraw(GX_UPDATENOW);
}

void CGXGrid::OnWinIniChange(BOOL reread)
{
    // Without a formatter there is nothing to reload, since GetInternational will take the shared
    // settings when it makes one.
    if (m_pInternational && reread)
        m_pInternational->LoadLocaleSettings(SystemLocaleSettings());
    // A grid with no rows or no columns has no cells to rewrite, and this also spares it the
    // redraw.
    if (m_nRows && m_nCols)
        ReformatEditCells(1, 1, m_nRows, m_nCols, true);
}

void CGXGrid::OnCellsStyleChange(DWORD top, DWORD left, DWORD bottom, DWORD right)
{
    // Goes through GetInternational, so unlike OnWinIniChange it makes a formatter if there is
    // none. The false below limits the pass to number cells.
    GetInternational()->LoadLocaleSettings(SystemLocaleSettings());
    ReformatEditCells(top, left, bottom, right, false);
}

// --- notifications --------------------------------------------------------------------------

void CGXGrid::EnableNotification(DWORD bits, BOOL on)
{
    // These bits are tested by the senders before they build a record; SendNotificationMessage
    // itself does not look at them. Bits outside the mask keep their state.
    if (on)
        m_nNotifications |= bits;
    else
        m_nNotifications &= ~bits;
}

// The message decides which type the untyped record is cast to, and the cast is not checked, so
// each sender must pair the two as the switch does. The typed signal goes out first and the
// general one second, both with the same result, so a later listener can overwrite an earlier
// reply. The result is 0 if nobody answers. Record and result live on the caller's stack, so
// listeners need direct connections; a queued one would read them too late.
LRESULT CGXGrid::SendNotificationMessage(UINT msg, WPARAM id, void* record)
{
    LRESULT result = 0;
    switch (msg) {
    case GXN_CURRENTCELLCHANGING:
    case GXN_CURRENTCELLCHANGED:
        emit currentCellNotification(msg, id, static_cast<GX_CHANGECELL*>(record), &result);
        break;
    case GXN_LBUTTONCLICKED:
    case GXN_RBUTTONCLICKED:
    case GXN_LBUTTONDBLCLK:
    case GXN_RBUTTONDBLCLK:
        emit mouseNotification(msg, id, static_cast<GX_MOUSE*>(record), &result);
        break;
    case GXN_DATACHANGE:
        emit dataChangeNotification(msg, id, static_cast<GX_DATACHANGE*>(record), &result);
        break;
    case GXN_COLWIDTHCHANGING:
    case GXN_ROWHEIGHTCHANGING:
        emit sizeChangeNotification(msg, id, static_cast<GX_SIZECHANGE*>(record), &result);
        break;
    case GXN_BUTTONCLICKED:
        emit buttonNotification(msg, id, static_cast<GX_BUTTON*>(record), &result);
        break;
    case GXN_STYLECHANGED:
        emit styleChangeNotification(msg, id, static_cast<GX_STYLECHANGE*>(record), &result);
        break;
    case GXN_ROWSCHANGED:
    case GXN_COLSCHANGED:
        emit rowsColsNotification(msg, id, static_cast<GX_ROWSCOLS*>(record), &result);
        break;
    case GXN_ROWHIDDEN:
    case GXN_COLHIDDEN:
        emit hideNotification(msg, id, static_cast<GX_HIDE*>(record), &result);
        break;
    case GXN_ENTERKEY:
    case GXN_CELLSDELETED:
        emit keyNotification(msg, id, static_cast<GX_KEY*>(record), &result);
        break;
    default:
        break;
    }
    emit notification(msg, id, record, &result);
    return result;
}

BOOL CGXGrid::OnDataChange(DWORD, DWORD, GX_DATACHANGE* record)
{
    // Sends without testing the notification bit; OnEndEditing does that before it calls. The row
    // and column arguments are not needed because the record carries them.
    SendNotificationMessage(GXN_DATACHANGE, GetID(), record);
    return TRUE;
}

BOOL CGXGrid::SetupCurrentCell(DWORD row, DWORD col, GX_CHANGECELL* record)
{
    // The current position stays 0, 0 in the record if the lookup finds no current cell. bAllow
    // starts as TRUE, so a listener has to clear it on purpose to refuse a move.
    ROWCOL curRow = 0, curCol = 0;
    record->bCurrentCell = GetCurrentCell(curRow, curCol);
    record->nCurrentRow = curRow;
    record->nCurrentCol = curCol;
    record->nNewRow = row;
    record->nNewCol = col;
    record->bAllow = TRUE;
    return record->bCurrentCell;
}

// --- store overrides -------------------------------------------------------------------------

BOOL CGXGrid::StoreStyleRowCol(ROWCOL row, ROWCOL col, const CGXStyle* style, GXModifyType mt, int type)
{
    if (!CGXGridWnd::StoreStyleRowCol(row, col, style, mt, type))
        return FALSE;
    if (IsNotificationEnabled(GXNB_STYLECHANGED)) {
        // Listeners get a copy, so changing it cannot alter the caller's style or the stored one.
        // A null style is passed on as a null pointer, and the copy lives only until the send
        // returns.
        std::unique_ptr<CGXStyle> copy = style ? std::make_unique<CGXStyle>(*style) : nullptr;
        GX_STYLECHANGE record{row, col, copy.get()};
        SendNotificationMessage(GXN_STYLECHANGED, GetID(), &record);
    }
    return TRUE;
}

BOOL CGXGrid::SetRowCount(ROWCOL count, UINT flags)
{
    const BOOL ok = CGXGridWnd::SetRowCount(count, flags);
    // The theme is applied again after the count changes, whatever the base call returned.
    // SetColCount does the same.
    InitializeTheme();
    return ok;
}

BOOL CGXGrid::SetColCount(ROWCOL count, UINT flags)
{
    const BOOL ok = CGXGridWnd::SetColCount(count, flags);
    InitializeTheme();
    return ok;
}

BOOL CGXGrid::StoreInsertRows(ROWCOL row, ROWCOL count, int)
{
    if (!CGXGridWnd::StoreInsertRows(row, count, 1))
        return FALSE;
    if (IsNotificationEnabled(GXNB_ROWSCHANGED)) {
        // The last field tells the two cases of this message apart: 1 for inserted rows, 0 for
        // removed ones. The column versions use it in the same way.
        GX_ROWSCOLS record{row, count, 1};
        SendNotificationMessage(GXN_ROWSCHANGED, GetID(), &record);
    }
    return TRUE;
}

BOOL CGXGrid::StoreInsertCols(ROWCOL col, ROWCOL count, int)
{
    if (!CGXGridWnd::StoreInsertCols(col, count, 1))
        return FALSE;
    if (IsNotificationEnabled(GXNB_COLSCHANGED)) {
        GX_ROWSCOLS record{col, count, 1};
        SendNotificationMessage(GXN_COLSCHANGED, GetID(), &record);
    }
    return TRUE;
}

BOOL CGXGrid::StoreRemoveRows(ROWCOL from, ROWCOL to, int)
{
    if (!CGXGridWnd::StoreRemoveRows(from, to, 1))
        return FALSE;
    if (IsNotificationEnabled(GXNB_ROWSCHANGED)) {
        // The range is inclusive at both ends, so the count needs the extra one: rows 3 to 5 give
        // 5 - 3 + 1 = 3.
        GX_ROWSCOLS record{from, to - from + 1, 0};
        SendNotificationMessage(GXN_ROWSCHANGED, GetID(), &record);
    }
    return TRUE;
}

BOOL CGXGrid::StoreRemoveCols(ROWCOL from, ROWCOL to, int)
{
    if (!CGXGridWnd::StoreRemoveCols(from, to, 1))
        return FALSE;
    if (IsNotificationEnabled(GXNB_COLSCHANGED)) {
        GX_ROWSCOLS record{from, to - from + 1, 0};
        SendNotificationMessage(GXN_COLSCHANGED, GetID(), &record);
    }
    return TRUE;
}

BOOL CGXGrid::StoreHideRow(ROWCOL row, BOOL hide)
{
    if (!CGXGridWnd::StoreHideRow(row, hide))
        return FALSE;
    if (IsNotificationEnabled(GXNB_ROWHIDDEN)) {
        // One message serves both hiding and showing; the second field says which it was.
        GX_HIDE record{row, hide};
        SendNotificationMessage(GXN_ROWHIDDEN, GetID(), &record);
    }
    return TRUE;
}

BOOL CGXGrid::StoreHideCol(ROWCOL col, BOOL hide)
{
    if (!CGXGridWnd::StoreHideCol(col, hide))
        return FALSE;
    if (IsNotificationEnabled(GXNB_COLHIDDEN)) {
        GX_HIDE record{col, hide};
        SendNotificationMessage(GXN_COLHIDDEN, GetID(), &record);
    }
    return TRUE;
}

// --- sizing veto ---------------------------------------------------------------------------------

BOOL CGXGrid::SendColWidthChangeNotification(DWORD col, int width)
{
    // TRUE means the change may go ahead, so with the notification switched off no width is
    // refused.
    if (!IsNotificationEnabled(GXNB_COLWIDTHCHANGING))
        return TRUE;
    DWORD first = col, last = col;
    const CGXRange* active = GetSelectionList()->GetActiveRange();
    if (active && col != 0) {
        const CGXRange block = active->ExpandedTo(m_nRows, m_nCols);
        // If the column lies in an active range that covers all rows, the record describes the
        // whole block. With columns 2 to 4 selected, resizing column 3 reports 2 to 4 and three
        // widths, while resizing column 6 reports column 6 alone.
        if (block.top == 0 && block.bottom == m_nRows && col >= block.left && col <= block.right) {
            // A range that starts at the header column is reported from column 1, so the header's
            // width is not listed among the data columns.
            first = block.left == 0 ? 1 : block.left;
            last = block.right;
        }
    }
    std::vector<int> widths;
    for (DWORD c = first; c <= last; ++c)
        widths.push_back(CGXGridCore::GetColWidth(c));
    // The record points into the vector, so the widths are valid only while the send is running.
    // They are the widths before the change; the new one is passed separately.
    GX_SIZECHANGE record{first, last, widths.data(), width, TRUE};
    // A refusal takes both a reply of 1 and a cleared bAllow. Either one without the other lets
    // the change through.
    return !(SendNotificationMessage(GXN_COLWIDTHCHANGING, GetID(), &record) == 1 && !record.bAllow);
}

BOOL CGXGrid::SendRowHeightChangeNotification(DWORD row, int height)
{
    if (!IsNotificationEnabled(GXNB_ROWHEIGHTCHANGING))
        return TRUE;
    DWORD first = row, last = row;
    const CGXRange* active = GetSelectionList()->GetActiveRange();
    if (active && row != 0) {
        const CGXRange block = active->ExpandedTo(m_nRows, m_nCols);
        // The same rule as for columns with the axes swapped: the active range must cover all
        // columns and contain the row. With rows 2 to 4 selected, resizing row 3 reports three
        // heights.
        if (block.left == 0 && block.right == m_nCols && row >= block.top && row <= block.bottom) {
            first = block.top == 0 ? 1 : block.top;
            last = block.bottom;
        }
    }
    std::vector<int> heights;
    for (DWORD r = first; r <= last; ++r)
        heights.push_back(CGXGridCore::GetRowHeight(r));
    GX_SIZECHANGE record{first, last, heights.data(), height, TRUE};
    return !(SendNotificationMessage(GXN_ROWHEIGHTCHANGING, GetID(), &record) == 1 && !record.bAllow);
}

BOOL CGXGrid::OnTrackColWidthEnd(ROWCOL col, int width)
{
    // Listeners are asked before the base class applies the width, so a refusal leaves the column
    // as it was.
    if (!SendColWidthChangeNotification(col, width))
        return FALSE;
    // Measured before the width is applied, because the deferred fit needs the grid's size from
    // before the change.
    const int height = GetGridRect().Height();
    const BOOL ok = CGXGridWnd::OnTrackColWidthEnd(col, width);
    if (m_bSnapCols)
        QMetaObject::invokeMethod(this, [this, height] { OnResizeToFitCols(0, height); }, Qt::QueuedConnection);
    return ok;
}

BOOL CGXGrid::OnTrackRowHeightEnd(ROWCOL row, int height)
{
    if (!SendRowHeightChangeNotification(row, height))
        return FALSE;
    // The mirror of the column case: the old width is kept for the deferred fit of the rows.
    const int width = GetGridRect().Width();
    const BOOL ok = CGXGridWnd::OnTrackRowHeightEnd(row, height);
    if (m_bSnapRows)
        QMetaObject::invokeMethod(this, [this, width] { OnResizeToFitRows(0, width); }, Qt::QueuedConnection);
    return ok;
}

LRESULT CGXGrid::OnResizeToFitCols(WPARAM, LPARAM lParam)
{
    ResizeToFitCols(m_nCols, static_cast<int>(lParam));
    return 1;
}

LRESULT CGXGrid::OnResizeToFitRows(WPARAM, LPARAM lParam)
{
    ResizeToFitRows(m_nRows, static_cast<int>(lParam));
    return 1;
}

// --- mouse ----------------------------------------------------------------------------------------

BOOL CGXGrid::OnStartSelection(ROWCOL row, ROWCOL col, UINT flags, CPoint pt)
{
    // 0xFFFFFFFF means that there is no limit. With a limit of 20, a selection can start in row 20
    // but not in row 21; CanSelectCurrentCell applies the same limit to the current cell.
    if (m_nMaxRowForSelection != 0xFFFFFFFF && row > m_nMaxRowForSelection)
        return FALSE;
    return CGXGridWnd::OnStartSelection(row, col, flags, pt);
}

BOOL CGXGrid::OnLButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT flags, CPoint pt)
{
    // The mouse handlers notify first and call the base class afterwards, so listeners see the
    // click before the kit acts on it. Their reply is not used and cannot stop it.
    if (IsNotificationEnabled(GXNB_LBUTTONCLICKED)) {
        GX_MOUSE record{row, col, flags, pt.x, pt.y};
        SendNotificationMessage(GXN_LBUTTONCLICKED, GetID(), &record);
    }
    // Edit cells with a raised or inset frame get their whole text selected on a click, so typing
    // replaces it. IsKindOf also accepts controls derived from the kit's edit, such as the time
    // cell.
    if (CGXControl* control = GetControl(row, col);
        control && control->IsKindOf(&CGXEditControl::ctrlCGXEditControl)) {
        const int frame = LookupStyleRowCol(row, col).GetDraw3dFrame();
        if (frame == GX_FRAME_RAISED || frame == GX_FRAME_INSET)
            control->SetSel(0, -1);
    }
    return CGXGridWnd::OnLButtonClickedRowCol(row, col, flags, pt);
}

BOOL CGXGrid::OnRButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT flags, CPoint pt)
{
    // The options menu comes before the notification, so a listener hears of the click only after
    // DisplayOptionsMenu has returned.
    if (m_bRButtonOptions)
        DisplayOptionsMenu(pt);
    if (IsNotificationEnabled(GXNB_RBUTTONCLICKED)) {
        GX_MOUSE record{row, col, flags, pt.x, pt.y};
        SendNotificationMessage(GXN_RBUTTONCLICKED, GetID(), &record);
    }
    return CGXGridWnd::OnRButtonClickedRowCol(row, col, flags, pt);
}


BOOL CGXGrid::OnLButtonDblClkRowCol(ROWCOL row, ROWCOL col, UINT flags, CPoint pt)
{
    if (IsNotificationEnabled(GXNB_LBUTTONDBLCLK)) {
        GX_MOUSE record{row, col, flags, pt.x, pt.y};
        SendNotificationMessage(GXN_LBUTTONDBLCLK, GetID(), &record);
    }
    return CGXGridWnd::OnLButtonDblClkRowCol(row, col, flags, pt);
}

BOOL CGXGrid::OnRButtonDblClkRowCol(ROWCOL row, ROWCOL col, UINT flags, CPoint pt)
{
    if (IsNotificationEnabled(GXNB_RBUTTONDBLCLK)) {
        GX_MOUSE record{row, col, flags, pt.x, pt.y};
        SendNotificationMessage(GXN_RBUTTONDBLCLK, GetID(), &record);
    }
    return CGXGridWnd::OnRButtonDblClkRowCol(row, col, flags, pt);
}

BOOL CGXGrid::OnClickedButtonRowCol(ROWCOL row, ROWCOL col)
{
    if (IsNotificationEnabled(GXNB_BUTTONCLICKED)) {
        GX_BUTTON record{row, col, LookupStyleRowCol(row, col).GetControl()};
        SendNotificationMessage(GXN_BUTTONCLICKED, GetID(), &record);
    }
    return CGXGridWnd::OnClickedButtonRowCol(row, col);
}

BOOL CGXGrid::DoLButtonDblClk(UINT flags, CPoint pt)
{
    // A double click on a line between rows or columns stops here and does not reach the base
    // class as a click on a cell.
    const int hit = HitTest(pt);
    if (hit == GX_VERTLINE || hit == GX_HORZLINE)
        return FALSE;
    return CGXGridWnd::DoLButtonDblClk(flags, pt);
}

void CGXGrid::DrawInvertCell(CDC* dc, ROWCOL row, ROWCOL col, CRect rect)
{
    // Bitmap cells keep their own colours inside a selection unless m_bInvertBitmapCells is set.
    if (!m_bInvertBitmapCells && LookupStyleRowCol(row, col).GetControl() == GX_IDS_CTRL_BITMAP)
        return;
    CGXGridWnd::DrawInvertCell(dc, row, col, rect);
}

BOOL CGXGrid::OnEndEditing(ROWCOL row, ROWCOL col)
{
    // The base class goes first, so the comparison below is with the value stored after editing
    // has ended. Its result is returned whatever the listeners reply.
    const BOOL result = CGXGridWnd::OnEndEditing(row, col);
    if (IsNotificationEnabled(GXNB_DATACHANGE)) {
        CGXControl* control = GetControl(row, col);
        CString text;
        if (control)
            control->GetCurrentText(text);
        const CString stored = GetCellCStringValue(row, col);
        // Listeners hear of a change only if the control's text differs from the stored one. The
        // record carries both, the control's text first.
        if (text != stored) {
            GX_DATACHANGE record{row, col, text, stored};
            OnDataChange(row, col, &record);
        }
    }
    return result;
}

// --- current cell ---------------------------------------------------------------------------------

BOOL CGXGrid::CanSelectCurrentCell(BOOL select, ROWCOL row, ROWCOL col, ROWCOL oldRow, ROWCOL oldCol)
{
    // The row limit and the show flag are checked before the kit's own rules, so neither can be
    // bypassed by a cell the kit would accept.
    if (m_nMaxRowForSelection != 0xFFFFFFFF && row > m_nMaxRowForSelection)
        return FALSE;
    if (!m_bShowCurrentCell)
        return FALSE;
    return CGXGridWnd::CanSelectCurrentCell(select, row, col, oldRow, oldCol);
}

BOOL CGXGrid::SetCurrentCell(ROWCOL row, ROWCOL col, UINT flags)
{
    GX_CHANGECELL changing, changed;
    // Both records are filled before the move, so the second still holds the old position when it
    // is sent afterwards. They are kept apart because a listener may write to the first.
    SetupCurrentCell(row, col, &changing);
    SetupCurrentCell(row, col, &changed);
    if (IsNotificationEnabled(GXNB_CURRENTCELLCHANGING)) {
        ROWCOL curRow = 0, curCol = 0;
        GetCurrentCell(curRow, curCol);
        // The grid's own rules are asked first, so listeners are not consulted about a move that
        // would be refused anyway.
        if (!CanSelectCurrentCell(FALSE, row, col, curRow, curCol))
            return FALSE;
        if (SendNotificationMessage(GXN_CURRENTCELLCHANGING, GetID(), &changing) == 1 && !changing.bAllow)
            return FALSE;
    }
    if (!CGXGridWnd::SetCurrentCell(row, col, flags))
        return FALSE;
    // In this mode the selection follows the current cell: the active range becomes the whole row,
    // with its anchor at the cell just chosen.
    if (IsMode(3)) {
        GetSelectionList()->SetActiveRange(CGXRange().SetRows(row));
        GetSelectionList()->SetAnchor(row, col);
        Redraw(GX_UPDATENOW);
    }
    if (IsNotificationEnabled(GXNB_CURRENTCELLCHANGED))
        SendNotificationMessage(GXN_CURRENTCELLCHANGED, GetID(), &changed);
    return TRUE;
}

void CGXGrid::ReinitCurrentCell()
{
    // Loads the control of the current cell again after its stored value has changed under it.
    // Without a current cell nothing happens.
    ROWCOL row = 0, col = 0;
    if (GetCurrentCell(row, col))
        if (CGXControl* control = GetControl(row, col))
            control->Init(row, col);
}

// --- keys -------------------------------------------------------------------------------------------

BOOL CGXGrid::ProcessKeys(void* sender, UINT message, UINT key, UINT repeat, UINT flags)
{
    // Delete clears the selected block here only without Shift, with a block selected and no
    // editor active. In the other cases the key goes to the base class, so an open editor can use
    // it on its own text.
    if (message == WM_KEYDOWN && key == VK_DELETE && !IsGridCapturingMouse()) {
        if (GetKeyState() & MK_SHIFT)
            return CGXGridWnd::ProcessKeys(sender, message, key, repeat, flags);
        CGXRange block;
        if (!CGXGridCore::GetSelectedBlock(block))
            return CGXGridWnd::ProcessKeys(sender, message, key, repeat, flags);
        CGXControl* current = GetCurrentCellControl();
        if (current && current->IsActive())
            return CGXGridWnd::ProcessKeys(sender, message, key, repeat, flags);
        const BOOL locked = LockUpdate(TRUE);
        // Ctrl+Delete removes the style as well, but only if the grid has been set up for it;
        // otherwise it clears just the value, like a plain Delete.
        const bool clearStyle = (GetKeyState() & MK_CONTROL) && m_bCtrlDeleteClearsStyle;
        for (ROWCOL r = block.top; r <= block.bottom; ++r)
            for (ROWCOL c = block.left; c <= block.right; ++c) {
                const CGXStyle style = LookupStyleRowCol(r, c);
                // Cells whose control is not meant to be emptied are skipped, as are number and
                // date cells if their switches are off. A cell with no control set goes straight
                // to the next test.
                if (style.GetIncludeControl()) {
                    const WORD id = style.GetControl();
                    if (DeleteLeavesAlone(id) || (id == GX_IDS_CTRL_NUMBEREDIT && !m_bDeleteNumeric) ||
                        (id == GX_IDS_CTRL_DATETIMEEDIT && !m_bDeleteDateTime))
                        continue;
                }
                // Disabled cells keep their contents unless the grid explicitly allows them to be
                // changed.
                if (!style.GetEnabled() && !m_bChangeDisabledCells)
                    continue;
                // A null style with gxCopy goes through the override above, so style listeners
                // receive a null style for the cell. The other branch replaces only the value and
                // leaves the formatting.
                if (clearStyle)
                    StoreStyleRowCol(r, c, nullptr, gxCopy, 0);
                else
                    SetValueRange(CGXRange(r, c), CString(), gxOverride, GX_NOUPDATE);
                ReinitCurrentCell();
            }
        CGXGridCore::ClearSelection(GX_NOUPDATE);
        LockUpdate(locked);
        RedrawRowCol(block, GX_UPDATENOW);
        ROWCOL row = 0, col = 0;
        // Sent after the block has been cleared and repainted. The record names the current cell,
        // not the deleted block, and without a current cell nothing is sent.
        if (IsNotificationEnabled(GXNB_CELLSDELETED) && GetCurrentCell(row, col)) {
            GX_KEY record{row, col, 1};
            SendNotificationMessage(GXN_CELLSDELETED, GetID(), &record);
        }
        return TRUE;
    }
    if (message == WM_KEYDOWN && key == VK_RETURN && IsNotificationEnabled(GXNB_ENTERKEY)) {
        ROWCOL row = 0, col = 0;
        if (GetCurrentCell(row, col)) {
            GX_KEY record{row, col, 1};
            // A reply of 1 means the listener has dealt with Enter, and the key goes no further;
            // after any other reply the kit handles it as usual.
            if (SendNotificationMessage(GXN_ENTERKEY, GetID(), &record) == 1)
                return TRUE;
        }
    }
    return CGXGridWnd::ProcessKeys(sender, message, key, repeat, flags);
}

// --- selection ----------------------------------------------------------------------------------------

BOOL CGXGrid::GetCellSelection(DWORD& top, DWORD& left, DWORD& bottom, DWORD& right) const
{
    // Reports one block even if several are selected: the first column range combined with the
    // first row range. Column ranges 2 to 3 and 6 to 6 with rows 4 to 5 give top 4, left 2, bottom
    // 5, right 3.
    std::vector<std::pair<ROWCOL, ROWCOL>> rows, cols;
    const BOOL haveCols = GetSelectedCols(cols, TRUE);
    if (haveCols) {
        left = cols.front().first;
        right = cols.front().second;
    }
    // The columns are written before the rows are known, so left and right may already have
    // changed when this returns FALSE. Use the four values only after TRUE.
    if (!GetSelectedRows(rows, TRUE) || !haveCols)
        return FALSE;
    top = rows.front().first;
    bottom = rows.front().second;
    return TRUE;
}

BOOL CGXGrid::GetSelectedBlock(DWORD& top, DWORD& left, DWORD& bottom, DWORD& right) const
{
    return GetCellSelection(top, left, bottom, right);
}

void CGXGrid::WithSelectedBlock(const std::function<void(DWORD, DWORD, DWORD, DWORD)>& apply)
{
    DWORD top = 0, left = 0, bottom = 0, right = 0;
    // The callback is not run at all when there is no selected block, so callers need no test of
    // their own.
    if (GetCellSelection(top, left, bottom, right))
        apply(top, left, bottom, right);
}

void CGXGrid::SetCellSelection(DWORD top, DWORD left, DWORD bottom, DWORD right, BOOL makeCurrent)
{
    CGXRangeList* list = GetSelectionList();
    // With no active range the list is emptied and given this block as its first entry, so that
    // there is a range to set below.
    if (!list->GetActiveRange()) {
        list->DeleteAll();
        list->AddTail(CGXRange(top, left, bottom, right), TRUE);
    }
    list->SetActiveRange(CGXRange(top, left, bottom, right));
    // The anchor goes to the top left cell, the same one that makeCurrent turns into the current
    // cell.
    list->SetAnchor(top, left);
    if (makeCurrent)
        SetCurrentCell(top, left, 10);
    Redraw(GX_UPDATENOW);
}

void CGXGrid::RemoveCellSelection(BOOL redraw)
{
    // The selection is cleared and repainted in either case. The redraw argument decides only
    // whether the current cell is reset too.
    CGXGridCore::ClearSelection(GX_UPDATENOW);
    if (redraw)
        ResetCurrentCell(TRUE);
}

void CGXGrid::RedrawSelection()
{
    DWORD top = 0, left = 0, bottom = 0, right = 0;
    if (GetCellSelection(top, left, bottom, right))
        RedrawRowCol(CGXRange(top, left, bottom, right), GX_UPDATENOW);
}

// --- enabling cells --------------------------------------------------------------------------------

void CGXGrid::EnableCells(DWORD top, DWORD left, DWORD bottom, DWORD right, BOOL enable)
{
    CGXStyle style;
    style.SetEnabled(enable);
    SetStyleRange(CGXRange(top, left, bottom, right), style, gxOverride, GX_UPDATENOW);
    ROWCOL row = 0, col = 0;
    // A disabled cell must not stay current. If the block contains the current cell, it is moved
    // to 0, 0 and reset, and the block is painted again without its marker.
    if (!enable && GetCurrentCell(row, col) && CGXRange(top, left, bottom, right).IsCellInRange(row, col)) {
        SetCurrentCell(0, 0, 10);
        ResetCurrentCell(FALSE);
        RedrawRowCol(CGXRange(top, left, bottom, right), GX_UPDATENOW);
    }
}

void CGXGrid::EnableCells(int top, int left, int bottom, int right, BOOL enable)
{
    // The casts pick the DWORD overload; without them this function would call itself.
    EnableCells(static_cast<DWORD>(top), static_cast<DWORD>(left), static_cast<DWORD>(bottom),
                static_cast<DWORD>(right), enable);
}

void CGXGrid::EnableAllCells(BOOL enable)
{
    if (!m_nRows || !m_nCols)
        return;
    CGXStyle style;
    style.SetEnabled(enable);
    // The range starts at row 1 and column 1, so the headers keep their state. It covers all data
    // cells, so no range test is needed for the current cell below.
    SetStyleRange(CGXRange(1, 1, m_nRows, m_nCols), style, gxOverride, GX_UPDATENOW);
    if (!enable && HasCurrentCell()) {
        SetCurrentCell(0, 0, 10);
        ResetCurrentCell(FALSE);
        Redraw(GX_UPDATENOW);
    }
}

void CGXGrid::EnableSelection(BOOL enable)
{
    DWORD top = 0, left = 0, bottom = 0, right = 0;
    if (GetCellSelection(top, left, bottom, right))
        EnableCells(top, left, bottom, right, enable);
}

BOOL CGXGrid::IsCellEnabled(DWORD row, DWORD col) const
{
    return LookupStyleRowCol(row, col).GetEnabled();
}

// --- tooltips --------------------------------------------------------------------------------------

BOOL CGXGrid::EnableGridTooltips(BOOL enable)
{
    if (!EnableTooltips(enable))
        return FALSE;
    if (enable) {
        if (!GetStylesMap())
            return FALSE;
        CGXStyle defaultStyle;
        // The attribute is registered with an empty text as its default, so a cell that was given
        // no tooltip has an empty one.
        defaultStyle.SetUserAttribute(GX_IDS_UA_TOOLTIPTEXT, CString());
        GetStylesMap()->AddUserAttribute(GX_IDS_UA_TOOLTIPTEXT, "Tooltip text", &defaultStyle);
    }
    return TRUE;
}

BOOL CGXGrid::SetCellTooltip(DWORD row, DWORD col, BOOL set, const char* text)
{
    if (!IsTooltipsEnabled())
        return FALSE;
    CGXStyle style;
    // Clearing a tooltip stores an empty text rather than removing the attribute; a null text has
    // the same effect as set being FALSE.
    style.SetUserAttribute(GX_IDS_UA_TOOLTIPTEXT, set && text ? CString(text) : CString());
    return SetStyleRange(CGXRange(row, col), style, gxOverride, GX_UPDATENOW);
}

// --- static and header cells, modes ------------------------------------------------------------------

void CGXGrid::StoreCellStyle(DWORD row, DWORD col, const CGXStyle& style, UINT flags)
{
    SetStyleRange(CGXRange(row, col), &style, gxOverride, 0, nullptr, flags, 0);
}

void CGXGrid::StoreBlockStyle(DWORD top, DWORD left, DWORD bottom, DWORD right, const CGXStyle& style)
{
    SetStyleRange(CGXRange(top, left, bottom, right), &style, gxOverride, 0, nullptr, GX_UPDATENOW, 0);
}

void CGXGrid::MakeCellStatic(DWORD row, DWORD col, const char* text)
{
    CGXStyle style;
    style.SetControl(GX_IDS_CTRL_STATIC).SetValue(CString(text));
    StoreCellStyle(row, col, style);
}

void CGXGrid::MakeCellAHeader(DWORD row, DWORD col, const char* text)
{
    // Starts from a copy of the row header style, so the cell takes on the look of a header
    // wherever it stands and the shared style is not changed.
    CGXStyle style = *GetStylesMap()->LookupStyle(GX_STYLE_ROWHEADER);
    style.SetControl(GX_IDS_CTRL_STATIC).SetDraw3dFrame(GX_FRAME_RAISED).SetValue(CString(text));
    StoreCellStyle(row, col, style);
}

void CGXGrid::MakeAllCellsStatic(BOOL all)
{
    // Changing the standard style reaches cells that name no control of their own. Passing TRUE
    // also writes the control to each data cell, which overrides any set there earlier.
    // GetControlID relies on this change to the standard style.
    GetStylesMap()->GetStandardStyle().SetControl(GX_IDS_CTRL_STATIC);
    if (all && m_nRows && m_nCols)
        StoreBlockStyle(1, 1, m_nRows, m_nCols, CGXStyle().SetControl(GX_IDS_CTRL_STATIC));
}

BOOL CGXGrid::GetControlID(DWORD row, DWORD col, DWORD& id) const
{
    // The standard style always names the kit's edit control; only a control
    // set on the cell, its row or column, or made the standard by
    // MakeAllCellsStatic counts.
    CGXStyle style;
    // Settings are gathered from the cell, then its row, then its column. Row styles are skipped
    // for column 0 and column styles for row 0.
    if (const CGXStyle* own = GetStoredStyle(row, col))
        style = *own;
    if (col > 0 && row < m_rowStyles.size() && m_rowStyles[row])
        style.Inherit(*m_rowStyles[row]);
    if (row > 0 && col < m_colStyles.size() && m_colStyles[col])
        style.Inherit(*m_colStyles[col]);
    if (!style.GetIncludeControl()) {
        const CGXStyle& standard = GetStylesMap()->GetStandardStyle();
        // Any other standard control does not count as a choice, so the result is FALSE and id
        // keeps the caller's value.
        if (standard.GetControl() != GX_IDS_CTRL_STATIC)
            return FALSE;
        style.SetControl(GX_IDS_CTRL_STATIC);
    }
    id = style.GetControl();
    return TRUE;
}

void CGXGrid::SetMode(WORD mode)
{
    SetSpecialMode(mode);
    // Either of the two low bits is enough. Leaving such a mode also drops the selection.
    if (mode & 3) {
        SetCurrentCellDisplay(1);
        ROWCOL row = 0, col = 0;
        if (GetCurrentCell(row, col))
            RedrawRowCol(row, col, GX_UPDATENOW);
    } else {
        CGXGridCore::ClearSelection(GX_UPDATENOW);
        SetCurrentCellDisplay(2);
    }
}

// --- the foundation's grid interfaces --------------------------------------------------------------------

void CGXGrid::SetGridFont(const LOGFONT& font)
{
    CGXFont gxFont;
    gxFont.SetFaceName(font.lfFaceName)
        .SetWeight(font.lfWeight)
        .SetItalic(font.lfItalic)
        .SetUnderline(font.lfUnderline)
        .SetStrikeOut(font.lfStrikeOut);
    // Turns a height in pixels into points at 96 pixels per inch, and the 48 rounds to the
    // nearest: -13 gives (936 + 48) / 96 = 10. Negative heights are valid in a LOGFONT, hence the
    // absolute value. A height of 0 leaves the size unset.
    if (font.lfHeight)
        gxFont.SetSize((std::abs(static_cast<int>(font.lfHeight)) * 72 + 48) / 96);
    SetFont(gxFont, FALSE);
}

BOOL CGXGrid::SetColWidth(int column, int width)
{
    // Widths set by code can be refused just like those dragged with the mouse. The record may
    // describe a whole selected block, but only this one column is changed.
    if (!SendColWidthChangeNotification(static_cast<DWORD>(column), width))
        return FALSE;
    return CGXGridCore::SetColWidth(static_cast<ROWCOL>(column), static_cast<ROWCOL>(column), width);
}

BOOL CGXGrid::SetRowHeight(int row, int height)
{
    // Row heights pass through the same question, and FALSE tells the caller that a listener
    // refused.
    if (!SendRowHeightChangeNotification(static_cast<DWORD>(row), height))
        return FALSE;
    return CGXGridCore::SetRowHeight(static_cast<ROWCOL>(row), static_cast<ROWCOL>(row), height);
}

CString CGXGrid::GetCellText(int row, int column) const
{
    return GetCellCStringValue(static_cast<DWORD>(row), static_cast<DWORD>(column));
}

BOOL CGXGrid::IsExtendedCheckBox(int row, int column) const
{
    return LookupStyleRowCol(static_cast<ROWCOL>(row), static_cast<ROWCOL>(column)).GetControl() ==
           GX_IDS_CTRL_EXTCHECKBOX;
}

void CGXGrid::SetCellTextColor(int row, int column, COLORREF colour)
{
    SetCellTextColor(static_cast<DWORD>(row), static_cast<DWORD>(column), colour);
}

// --- entry points ----------------------------------------------------------------------------------------------

namespace {
int& InitializeCount()
{
    static int count = 0;
    return count;
}
} // namespace

CString CGXGrid::RegisterClassA(void*)
{
    // A grid made by the class is its dialog's child and goes with it.
    kalvix::gridkit::RegisterWindowClass("CGXGrid", [](QWidget* parent) -> QWidget* { return new CGXGrid(parent); });
    return "CGXGrid";
}

BOOL CGXGrid::UnregisterClassA(void*)
{
    return kalvix::gridkit::UnregisterWindowClass("CGXGrid");
}

CString CHexDumpGrid::RegisterClassA(void*)
{
    kalvix::gridkit::RegisterWindowClass("CHexDumpGrid",
                                         [](QWidget* parent) -> QWidget* { return new CHexDumpGrid(parent); });
    return "CHexDumpGrid";
}

BOOL CHexDumpGrid::UnregisterClassA(void*)
{
    return kalvix::gridkit::UnregisterWindowClass("CHexDumpGrid");
}

void GXInitialize(void* instance)
{
    // Has to run before a dialog creates a window by the names CGXGrid or CHexDumpGrid, because
    // their makers are registered below.
    GXInit(new CGXControlFactory);
    ++InitializeCount();
    CGXGrid::RegisterClassA();
    CHexDumpGrid::RegisterClassA();
    if (instance) {
        CGXGrid::RegisterClassA(instance);
        CHexDumpGrid::RegisterClassA(instance);
    }
}

void GXExit()
{
    CGXGrid::UnregisterClassA();
}

void DDV_Grid(CDataExchange* pDX, CGXGrid* grid)
{
    // Only the saving direction needs a check; when a dialog is being filled there is no entry to
    // validate.
    if (!pDX->m_bSaveAndValidate || !grid)
        return;
    // If the current cell is refused, control leaves by an exception, so the dialog's exchange
    // stops and the code after this block does not run.
    if (!grid->ValidateCurrentCell()) {
        // The grid is the control at fault; one placed on the window without
        // an id of its own (a panel's, a page's made in code) is focused as it
        // is, the caret still in the cell refused.
        const int id = static_cast<int>(grid->GetID());
        if (kalvix::ui::FindControl(pDX->m_pDlgWnd, id) != nullptr) {
            pDX->PrepareCtrl(id);
            pDX->Fail();
        }
        grid->setFocus(Qt::OtherFocusReason);
        throw kalvix::ui::DataExchangeFailure();
    }
    // An edit still open is stored first, so that cells read afterwards contain what was typed.
    // The control is then loaded again from the stored value and reset, and the cell is repainted
    // to match.
    ROWCOL row = 0, col = 0;
    if (grid->GetCurrentCell(row, col)) {
        CGXControl* control = grid->GetControl(row, col);
        if (control && control->IsActive())
            control->Store();
        if (control) {
            control->Init(row, col);
            control->Reset();
        }
        grid->RedrawRowCol(row, col, GX_UPDATENOW);
    }
}

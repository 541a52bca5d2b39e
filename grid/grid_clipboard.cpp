// CGXGrid: copy, cut and a paste that checks every cell it writes; filling
// a block with one value, an automatic series or a numeric series.
#include "grid/cell_routines.h"
#include "grid/grid.h"
#include "grid/number_edit_control.h"
#include "kalvix/foundation/units/locale_formatter.h"
#include "platform/afx/exceptions.h"
#include "platform/gridkit/gx_clipboard.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>

inline constexpr UINT IDS_GX_PASTE_SIZE_DIFFERS = 50300;
inline constexpr UINT IDS_GX_PASTE_BEYOND_GRID = 50301;

namespace {

// The controls a pasted text never goes into.
bool RefusesPastedText(WORD id)
{
    switch (id) {
    case GX_IDS_CTRL_TOGGLE: case GX_IDS_CTRL_TICKTOGGLE: case GX_IDS_CTRL_INVISIBLE: case GX_IDS_CTRL_COMBO_TEXT:
    case GX_IDS_CTRL_COMBO_LIST: case GX_IDS_CTRL_PROBEBUTTON: case GX_IDS_CTRL_SPLIT: case GX_IDS_CTRL_BITMAP:
    case GX_IDS_CTRL_SPECIALSTATIC:
        return true;
    default:
        return (id >= 52513 && id <= 52517) || id == 52520 || (id >= 52522 && id <= 52530);
    }
}

}  // namespace

// Copy and cut take a selected block, or a single current cell with a value.
static bool HasBlockToTake(const CGXGrid& grid)
{
    // The qualified call picks the base class version that fills a CGXRange. CGXGrid is also
    // called with four separate numbers, as in GetFillBlock.
    CGXRange block;
    if (!grid.CGXGridCore::GetSelectedBlock(block))
        return false;
    // A block of two or more cells is taken even if its cells are empty. A single cell must be the
    // current cell and hold some text, so copying an empty cell does not reach the base class.
    return block.GetHeight() > 1 || block.GetWidth() > 1
           || (grid.IsCurrentCell(block.top, block.left) && !grid.GetValueRowCol(block.top, block.left).IsEmpty());
}

BOOL CGXGrid::Copy()
{
    return m_bCopy && HasBlockToTake(*this) ? CGXGridWnd::Copy() : FALSE;
}

BOOL CGXGrid::Cut()
{
    return m_bCut && HasBlockToTake(*this) ? CGXGridWnd::Cut() : FALSE;
}

// Asks whether a text may go into a cell, without writing anything. The paste and the series fills
// call it before CopyValue, which does not test the paste switch or the enabled state itself.
BOOL CGXGrid::CanCopyValueToCell(DWORD row, DWORD col, const char* text)
{
    if (!m_bPaste)
        return FALSE;
    const CGXStyle style = LookupStyleRowCol(row, col);
    // A style that names no control is treated as a plain edit cell, which takes any text.
    const WORD id = style.GetIncludeControl() ? style.GetControl() : GX_IDS_CTRL_EDIT;
    if (id == GX_IDS_CTRL_NUMBEREDIT) {
        if (GetControl(row, col)) {
            // Grouped digits are accepted only where the cell itself shows thousands separators.
            // With a comma as separator, "1,250" suits a cell that groups and is refused by one
            // that does not.
            const unsigned flags = CGXNumberEditControl::UseThousandSeparators(style) ? kNumGroup | kNumDecimal
                                                                                     : kNumDecimal;
            if (!GetInternational()->IsNumberText(text ? text : "", nullptr, flags))
                return FALSE;
        }
    } else if (RefusesPastedText(id)) {
        return FALSE;
    }
    // A disabled cell refuses text unless m_bChangeDisabledCells is set. A style that says nothing
    // about being enabled is not treated as disabled.
    if (style.GetIncludeEnabled() && !style.GetEnabled() && !m_bChangeDisabledCells)
        return FALSE;
    return TRUE;
}

// Writes a text as the cell's own kind of value: number cells go through their control's
// FormatNumber, other cells get the text as it is. A number cell that cannot take the text is left
// alone without a message, so a caller that must know compares the value before and after, as
// ReportPastedChange does.
void CGXGrid::CopyValue(DWORD row, DWORD col, const char* text, BOOL isCurrentCell)
{
    CGXStyle style = LookupStyleRowCol(row, col);
    if (style.GetIncludeControl() && style.GetControl() == GX_IDS_CTRL_NUMBEREDIT) {
        int status = 0;
        const double value = GetInternational()->StringToDouble(text ? text : "", kNumGroup, &status);
        auto* control = dynamic_cast<CGXNumberEditControl*>(GetControl(row, col));
        // Text that does not parse, a style without a number type and a control of another class
        // all end here with the cell unchanged.
        if (status != 0 || !style.GetIncludeUserAttribute(GX_UA_NUMBER_TYPE) || !control)
            return;
        switch (TextToInt(style.GetUserAttribute(GX_UA_NUMBER_TYPE))) {
        case GX_NUMBER_SHORT:
            // The range is tested on the double, before the cast, because converting a double that
            // does not fit the integer type is undefined. The cast drops the fraction: 12.7 is
            // stored as 12 and -12.7 as -12, while 40000 is refused.
            if (value > 32767 || value < -32768)
                return;
            control->FormatNumber(row, col, style, static_cast<long>(value), GX_UPDATENOW);
            break;
        case GX_NUMBER_LONG:
            if (value > 2147483647.0 || value < -2147483648.0)
                return;
            control->FormatNumber(row, col, style, static_cast<long>(value), GX_UPDATENOW);
            break;
        case GX_NUMBER_FLOAT:
            // Rejects what a float cannot hold in normal form: sizes above FLT_MAX, and non-zero
            // sizes below FLT_MIN, about 1.18e-38. Zero is let through by its own test.
            if (std::fabs(value) > FLT_MAX || (value != 0 && std::fabs(value) < FLT_MIN))
                return;
            control->FormatNumber(row, col, style, value, TRUE, GX_UPDATENOW);
            break;
        default:
            control->FormatNumber(row, col, style, value, TRUE, GX_UPDATENOW);
            break;
        }
    } else {
        CGXStyle value;
        value.SetValue(CString(text ? text : ""));
        SetStyleRange(CGXRange(row, col), &value, gxOverride, 0, nullptr, GX_UPDATENOW, 0);
    }
    // The current cell's control may still show the old content, so it is set up again after the
    // write.
    if (isCurrentCell)
        ReinitCurrentCell();
}

// Gives a cell a style together with a text. Number cells marked GX_UA_NUMBER_RAW need a real
// number, so the text is parsed here and passed to the overload that takes a double; if it does
// not parse, neither style nor value is written.
void CGXGrid::CopyStyleAndValue(DWORD row, DWORD col, CGXStyle* style, const char* text)
{
    // The work is done on a copy, so the caller's style keeps its own value and can be used again
    // for the next cell of a fill.
    CGXStyle copy = *style;
    if (copy.GetControl() == GX_IDS_CTRL_NUMBEREDIT && copy.GetIncludeUserAttribute(GX_UA_NUMBER_RAW)) {
        int status = 0;
        const char* t = text ? text : "";
        if (!GetInternational()->IsNumberText(t, nullptr, kNumGroup | kNumDecimal))
            return;
        const double value = GetInternational()->StringToDouble(t, kNumGroup, &status);
        if (status != 0)
            return;
        CopyStyleAndValue(row, col, style, text, value);
        return;
    }
    copy.SetValue(CString(text ? text : ""));
    SetStyleRange(CGXRange(row, col), &copy, gxCopy, 0, nullptr, GX_UPDATENOW, 0);
}

void CGXGrid::CopyStyleAndValue(DWORD row, DWORD col, CGXStyle* style, const char* text, double value)
{
    CGXStyle copy = *style;
    if (copy.GetControl() == GX_IDS_CTRL_NUMBEREDIT && copy.GetIncludeUserAttribute(GX_UA_NUMBER_RAW)) {
        // The style must be in the cell before GetControl is called, since the lookup should find
        // the number control that this style names. Drawing is held back here because FormatNumber
        // updates the cell once the value is in.
        SetStyleRange(CGXRange(row, col), &copy, gxCopy, 0, nullptr, GX_NOUPDATE, 0);
        if (auto* control = dynamic_cast<CGXNumberEditControl*>(GetControl(row, col)))
            control->FormatNumber(row, col, copy, value, TRUE, GX_UPDATENOW);
        return;
    }
    copy.SetValue(CString(text ? text : ""));
    SetStyleRange(CGXRange(row, col), &copy, gxCopy, 0, nullptr, GX_UPDATENOW, 0);
}

// Called after a write, with the text read before it. Equal texts report nothing, so the paste
// loops can call it even for a cell that refused the paste.
void CGXGrid::ReportPastedChange(DWORD row, DWORD col, const CString& before)
{
    if (!IsNotificationEnabled(GXNB_DATACHANGE) || !m_bDataChangeOnPaste)
        return;
    const CString after = GetValueRowCol(row, col);
    if (after == before)
        return;
    GX_DATACHANGE record;
    record.nRow = row;
    record.nCol = col;
    record.strFirst = before;
    record.strSecond = after;
    OnDataChange(row, col, &record);
}

BOOL CGXGrid::DoPaste(UINT type)
{
    if (!m_bPaste || IsReadOnly())
        return FALSE;
    const CGXRangeList* selection = GetSelectionList();
    // A paste needs one target block, so two or more selected areas are refused before the
    // clipboard is looked at.
    if (selection->GetCount() >= 2) {
        AfxMessageBox("Pasting is not possible for multi-area selections.", MB_OK);
        return FALSE;
    }
    CGXRange target;
    if (!CGXGridCore::GetSelectedBlock(target) || !target.IsValid())
        return FALSE;
    // Whole rows or columns start at the first data cell, not the headers.
    target.top = std::max<ROWCOL>(target.top, 1);
    target.left = std::max<ROWCOL>(target.left, 1);
    // The range can turn empty after the step above: a selection of header row 0 alone has top 1
    // and bottom 0, and there is nothing to paste into.
    if (target.top > target.bottom || target.left > target.right)
        return FALSE;
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    if (!mime)
        return FALSE;
    // The grid's own format comes first because it carries whole styles. Text from the same
    // clipboard is used only when that format is absent, and type has no effect on it.
    if (mime->hasFormat(GXStylesClipboardFormat()))
        return PasteStylesBlock(type, target, mime->data(GXStylesClipboardFormat()));
    if (mime->hasText()) {
        // Text with characters a cell cannot hold is refused whole, the
        // cells keep what they have.
        CString text;
        if (!kalvix::ui::ToCStringExact(mime->text(), text)) {
            AfxMessageBox(kalvix::ui::UnstorableTextMessage(mime->text()), MB_OK | MB_ICONEXCLAMATION);
            return FALSE;
        }
        return PasteText(target, text);
    }
    return TRUE;
}

BOOL CGXGrid::PasteStylesBlock(UINT type, const CGXRange& target, const QByteArray& data)
{
    // The block is checked against the data and the grid before anything
    // is written: damaged or short data is refused whole.
    CGXStylesBlock block;
    if (!GXReadStylesBlock(data, GetStylesMap(), m_nRows + 1, m_nCols + 1, block))
        return FALSE;
    // A single copied cell is spread over the whole selection. Any other block keeps its own size
    // and starts at the selection's top left corner: 2 rows by 3 columns pasted at row 5, column 2
    // end at row 6, column 4.
    const bool spread = block.rows == 1 && block.cols == 1 && (target.GetHeight() > 1 || target.GetWidth() > 1);
    const ROWCOL bottom = spread ? target.bottom : target.top + block.rows - 1;
    const ROWCOL right = spread ? target.right : target.left + block.cols - 1;
    if (bottom > m_nRows || right > m_nCols) {
        AfxMessageBox(LoadGridString(IDS_GX_PASTE_BEYOND_GRID), MB_OK);
        return FALSE;
    }
    // A single selected cell only marks where the block starts, so a different size needs no
    // question there.
    const bool single = target.GetHeight() == 1 && target.GetWidth() == 1;
    if ((bottom != target.bottom || right != target.right) && !single && !spread && m_bClipboardWarning
        && AfxMessageBox(LoadGridString(IDS_GX_PASTE_SIZE_DIFFERS), MB_OKCANCEL) == IDCANCEL)
        return FALSE;
    // Comes after the last check and question and before the first write, so a refused or
    // cancelled paste never gets this far.
    TransferCurrentCell();
    for (ROWCOL row = target.top; row <= bottom; ++row)
        for (ROWCOL col = target.left; col <= right; ++col) {
            // The styles lie row by row: in a block 3 columns wide, the cell one row down and two
            // to the right is entry 1 * 3 + 2 = 5. A spread paste uses entry 0 throughout.
            const size_t entry = spread ? 0 : (row - target.top) * block.cols + (col - target.left);
            const CGXStyle* style = block.styles[entry].get();
            // An entry without a style leaves its target cell untouched.
            if (!style)
                continue;
            const CString before = GetValueRowCol(row, col);
            if (type == 1) {
                // A format paste has no text to test, so "1" stands in: it also reads as a number,
                // and a number cell is not refused because of it. What remains is the check on the
                // control kind, the paste switch and the enabled state.
                if (m_bPasteStyleAlways || CanCopyValueToCell(row, col, "1"))
                    SetStyleRange(CGXRange(row, col), style, gxCopy, 0, nullptr, GX_UPDATENOW, 0);
            } else if (CanCopyValueToCell(row, col, style->GetValue())) {
                CopyValue(row, col, style->GetValue(), IsCurrentCell(row, col));
            }
            ReportPastedChange(row, col, before);
        }
    return TRUE;
}

BOOL CGXGrid::PasteText(const CGXRange& target, const CString& text)
{
    if (CGXControl* control = GetCurrentCellControl();
        control && control->IsActive() && !GetPasteWholeCellsWhileEditing()) {
        // An edited cell takes the text itself, at its caret over what is
        // selected there.
        control->PasteText(text);
        return TRUE;
    }
    TransferCurrentCell();
    const std::string& s = text.str();
    // The text counts only up to its first zero character, or whole if it has none.
    const size_t end = s.find('\0') == std::string::npos ? s.size() : s.find('\0');
    // The text's block: tabs add columns (not one directly before a carriage
    // return), line breaks end rows.
    ROWCOL rows = 1, cols = 1, width = 1;
    // A first pass that only measures. "1\t2\r\n3\t4\r\n" gives 2 rows and 2 columns: a carriage
    // return with its line feed is one break, and a break at the very end opens no further row.
    for (size_t i = 0; i < end; ++i) {
        const char ch = s[i];
        if (ch == '\t' && !(i + 1 < end && s[i + 1] == '\r')) {
            ++width;
        } else if (ch == '\r' || ch == '\n') {
            if (ch == '\r' && i + 1 < end && s[i + 1] == '\n')
                ++i;
            cols = std::max(cols, width);
            width = 1;
            if (i + 1 < end)
                ++rows;
            // Tested while still counting, so no pasted cell has been written when the block is
            // refused here.
            if (target.top + rows - 1 > m_nRows || target.left + cols - 1 > m_nCols) {
                AfxMessageBox(LoadGridString(IDS_GX_PASTE_BEYOND_GRID), MB_OK);
                return FALSE;
            }
        }
    }
    const bool single = target.GetHeight() == 1 && target.GetWidth() == 1;
    const bool matches = rows == target.GetHeight() && cols == target.GetWidth();
    // The question is asked only for a selection of several cells whose size differs. If the user
    // goes on, the text is written in its own size from the top left corner, not cut to the
    // selection.
    if (!matches && !single && m_bClipboardWarning
        && AfxMessageBox(LoadGridString(IDS_GX_PASTE_SIZE_DIFFERS), MB_OKCANCEL) == IDCANCEL)
        return FALSE;
    ROWCOL row = target.top, col = target.left;
    std::string cell;
    // Ends one field: writes the collected text to the current row and column if the cell accepts
    // it, and drops it if it lies outside the grid. The text is cleared either way, or a refused
    // field would run into the next one.
    auto write = [&] {
        if (row <= m_nRows && col <= m_nCols && CanCopyValueToCell(row, col, cell.c_str())) {
            const CString before = GetValueRowCol(row, col);
            CopyValue(row, col, cell.c_str(), IsCurrentCell(row, col));
            ReportPastedChange(row, col, before);
        }
        cell.clear();
    };
    try {
        for (size_t i = 0; i < end; ++i) {
            const char ch = s[i];
            if (ch == '\t') {
                write();
                ++col;
            } else if (ch == '\r' || ch == '\n') {
                write();
                if (ch == '\r' && i + 1 < end && s[i + 1] == '\n')
                    ++i;
                // A break at the end of the text finishes the paste. Going on would write an empty
                // text into the first column of the row below.
                if (i + 1 >= end)
                    return TRUE;
                ++row;
                col = target.left;
            } else {
                cell += ch;
            }
        }
        // The last field has no tab or break after it, so it is written here.
        write();
    } catch (CUserException* e) {
        // An MFC exception caught by pointer has to be released with Delete. Cells written before
        // it was thrown keep their new content.
        e->Delete();
        return FALSE;
    }
    return TRUE;
}

// --- filling -----------------------------------------------------------------------------------

BOOL CGXGrid::GetFillBlock(WORD direction, DWORD& top, DWORD& left, DWORD& bottom, DWORD& right) const
{
    // Cuts the selected block to the part to fill: direction 0 keeps its first row, 1 its first
    // column and 2 the whole block. Higher numbers are refused, and on FALSE the caller must not
    // use the four bounds.
    if (direction > 2 || !GetSelectedBlock(top, left, bottom, right))
        return FALSE;
    if (direction == 0)
        bottom = top;
    else if (direction == 1)
        right = left;
    return TRUE;
}

void CGXGrid::FillCells(DWORD top, DWORD left, DWORD bottom, DWORD right, const char* text, WORD type,
                        CGXStyle* style)
{
    // The earlier lock state is kept and put back at the end, so a fill started under a caller's
    // lock does not release it. The single Redraw afterwards stands for the updates of the
    // separate cells.
    const BOOL locked = LockUpdate(TRUE);
    if (type == 1 && style) {
        SetStyleRange(CGXRange(top, left, bottom, right), style, gxCopy, 0, nullptr, GX_NOUPDATE, 0);
    } else {
        for (DWORD row = top; row <= bottom; ++row)
            for (DWORD col = left; col <= right; ++col)
                CopyValue(row, col, text, IsCurrentCell(row, col));
    }
    LockUpdate(locked);
    Redraw(GX_UPDATENOW);
}

void CGXGrid::FillSelection(WORD direction, WORD type)
{
    FillFromSelection(direction, type, &CGXGrid::FillCells);
}

// Shared start of the plain and the automatic fill, which have the same parameters and are passed
// in as a member function pointer. The style goes along only for type 1.
void CGXGrid::FillFromSelection(WORD direction, WORD type, FillBlockFn fill)
{
    DWORD top = 0, left = 0, bottom = 0, right = 0;
    if (!GetFillBlock(direction, top, left, bottom, right))
        return;
    // Style and text are copied before the fill starts, because the source is the top left cell of
    // the block and is written over too.
    CGXStyle style = LookupStyleRowCol(top, left);
    const CString text = GetValueRowCol(top, left);
    (this->*fill)(top, left, bottom, right, text, type, type == 1 ? &style : nullptr);
}

void CGXGrid::FillAutoCells(DWORD top, DWORD left, DWORD bottom, DWORD right, const char* text, WORD type,
                            CGXStyle* style)
{
    if (!text || !*text)
        return;
    CString digits;
    const int count = SplitTrailingDigits(CString(text), digits);
    if (count == 0) {
        // Without a number at the end there is nothing to count up, so every cell gets the same
        // text; type 2 and no style mean text only.
        FillCells(top, left, bottom, right, text, 2, nullptr);
        return;
    }
    const std::string all(text);
    const std::string prefix = all.substr(0, all.size() - static_cast<size_t>(count));
    // Counting starts at the source's own number and runs along each row before going down.
    // "Item9" over three cells gives "Item9", "Item10" and "Item11", the first cell getting its
    // own text again.
    int n = TextToInt(digits);
    const BOOL locked = LockUpdate(TRUE);
    for (DWORD row = top; row <= bottom; ++row)
        for (DWORD col = left; col <= right; ++col) {
            // Room for the longest int, "-2147483648", which is 11 characters and the closing
            // zero.
            char number[16];
            std::snprintf(number, sizeof number, "%d", n++);
            const std::string value = prefix + number;
            if (type == 1 && style)
                CopyStyleAndValue(row, col, style, value.c_str());
            else if (CanCopyValueToCell(row, col, value.c_str()))
                CopyValue(row, col, value.c_str(), IsCurrentCell(row, col));
        }
    LockUpdate(locked);
    Redraw(GX_UPDATENOW);
}

void CGXGrid::FillAutoSelection(WORD direction, WORD type)
{
    FillFromSelection(direction, type, &CGXGrid::FillAutoCells);
}

// Writes start, start + step and so on, row by row. With start 1.5 and step 0.5, a block of 2 by 2
// gets 1.5 and 2.0, then 2.5 and 3.0.
void CGXGrid::FillSeriesCells(DWORD top, DWORD left, DWORD bottom, DWORD right, double start, double step,
                              WORD formatFlags, WORD decimals, WORD type, CGXStyle* style)
{
    CInternational* intl = GetInternational();
    double value = start;
    const BOOL locked = LockUpdate(TRUE);
    for (DWORD row = top; row <= bottom; ++row)
        for (DWORD col = left; col <= right; ++col, value += step) {
            const std::string text = intl->FormatDouble(value, formatFlags, decimals, 0);
            // The styled path also hands over the double itself, so a raw number cell gets the
            // full value and not the one rounded for the text.
            if (type == 1 && style)
                CopyStyleAndValue(row, col, style, text.c_str(), value);
            else if (CanCopyValueToCell(row, col, text.c_str()))
                CopyValue(row, col, text.c_str(), IsCurrentCell(row, col));
        }
    LockUpdate(locked);
    Redraw(GX_UPDATENOW);
}

void CGXGrid::FillSeriesSelection(double step, WORD direction, WORD type)
{
    DWORD top = 0, left = 0, bottom = 0, right = 0;
    CInternational* intl = GetInternational();
    if (!GetFillBlock(direction, top, left, bottom, right) || !intl)
        return;
    CGXStyle style = LookupStyleRowCol(top, left);
    const CString text = GetValueRowCol(top, left);
    int fraction = 0, status = 0;
    // The series needs a number to start from. If the top left cell does not hold one, the fill
    // ends without changing a cell.
    if (!intl->IsNumberText(text.view(), &fraction, kNumGroup | kNumDecimal))
        return;
    const double start = intl->StringToDouble(text.view(), kNumGroup, &status);
    if (status != 0)
        return;
    WORD formatFlags = 0, decimals = 0;
    // A number cell's style decides the decimal places and the grouping of the series. For other
    // cells they are taken from how the first text is written, so a start with a thousands
    // separator gives a grouped series.
    if (style.GetControl() == GX_IDS_CTRL_NUMBEREDIT) {
        if (!GetControl(top, left))
            return;
        if (CGXNumberEditControl::UseDecimalPlaces(style)) {
            formatFlags = kNumPrecision;
            CGXNumberEditControl::GetDecimalPlaces(style, decimals);
        }
        if (CGXNumberEditControl::UseThousandSeparators(style))
            formatFlags |= kNumGroup;
    } else {
        decimals = static_cast<WORD>(fraction);
        formatFlags = text.str().find(intl->GetThousandsSeparator()) != std::string::npos ? kNumPrecision | kNumGroup
                                                                                          : kNumPrecision;
    }
    FillSeriesCells(top, left, bottom, right, start, step, formatFlags, decimals, type,
                    type == 1 ? &style : nullptr);
}

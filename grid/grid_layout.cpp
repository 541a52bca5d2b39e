// CGXGrid: rows, columns and clearing, cell formatting, sizing to fit and
// the banded theme.
#include "grid/grid.h"

#include "grid/cell_routines.h"

#include "platform/ui/gdi_objects.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/sys_colors.h"

#include <QFontMetrics>
#include <QScrollBar>
#include <QStyle>

#include <cstring>

#include <algorithm>

// --- rows and columns ------------------------------------------------------------------------

BOOL CGXGrid::AddRows(DWORD n)
{
    // The goal is fixed before the call because SetRowCount changes m_nRows; comparing afterwards
    // shows whether the rows really arrived. With n of 0 nothing is called and the result is TRUE.
    const DWORD wanted = m_nRows + n;
    if (n)
        SetRowCount(wanted, GX_UPDATENOW);
    return m_nRows == wanted;
}

BOOL CGXGrid::AddCols(DWORD n)
{
    const DWORD wanted = m_nCols + n;
    if (n)
        SetColCount(wanted, GX_UPDATENOW);
    return m_nCols == wanted;
}

BOOL CGXGrid::InsertRows(DWORD row, DWORD count, WORD flags)
{
    const BOOL ok = CGXGridCore::InsertRows(row, count, flags);
    // Inserting an odd number of rows flips the parity of the rows below, so a banded row would
    // meet another band or a gap. After an even count they still alternate among themselves.
    if (ok && (count % 2) == 1 && m_bThemeApplied)
        ReapplyThemeAfterRowChange();
    return ok;
}

BOOL CGXGrid::InsertCols(DWORD col, DWORD count, WORD flags)
{
    return CGXGridCore::InsertCols(col, count, flags);
}

BOOL CGXGrid::DeleteRows(DWORD from, DWORD to, WORD flags, BOOL moveCurrentCell)
{
    // The row count and the current cell are read before the removal, since both may be different
    // after it.
    const DWORD before = m_nRows;
    ROWCOL curRow = 0, curCol = 0;
    const BOOL hadCurrent = GetCurrentCell(curRow, curCol);
    const BOOL ok = CGXGridCore::RemoveRows(from, to, flags);
    if (!ok)
        return FALSE;
    // Rows 3 to 5 are three rows, an odd number, so the bands below fall out of step. When the
    // deletion reaches the old last row nothing is left below to shift, and the bands are kept.
    if (m_bThemeApplied && ((to - from + 1) % 2) == 1 && to < before)
        ReapplyThemeAfterRowChange();
    if (hadCurrent && moveCurrentCell) {
        // A current cell inside the deleted block goes to the row that took the block's place,
        // then is held to the new last row. Deleting 8 to 10 of 10 rows with row 9 current gives
        // 8, then 7.
        DWORD row = curRow;
        if (row >= from && row <= to)
            row = from;
        if (row > m_nRows)
            row = m_nRows;
        // The cell is reset and set again only if it moved or the grid no longer holds it as
        // current; otherwise it is left undisturbed.
        if (IsCurrentCell(row, curCol) == FALSE || row != curRow) {
            ResetCurrentCell(FALSE);
            SetCurrentCell(row, curCol, 10);
        }
    }
    return ok;
}

BOOL CGXGrid::DeleteCols(DWORD from, DWORD to, WORD flags, BOOL moveCurrentCell)
{
    ROWCOL curRow = 0, curCol = 0;
    const BOOL hadCurrent = GetCurrentCell(curRow, curCol);
    const BOOL ok = CGXGridCore::RemoveCols(from, to, flags);
    if (!ok)
        return FALSE;
    if (hadCurrent && moveCurrentCell) {
        // Same placing as in DeleteRows: deleting columns 2 to 3 with column 3 current leads to
        // column 2, or to the last column if fewer remain.
        DWORD col = curCol;
        if (col >= from && col <= to)
            col = from;
        if (col > m_nCols)
            col = m_nCols;
        ResetCurrentCell(FALSE);
        SetCurrentCell(curRow, col, 10);
    }
    return ok;
}

int CGXGrid::GetNumberOfHiddenRows(DWORD from, DWORD to) const
{
    // 0, 0 stands for the whole grid without its header, so this call cannot ask about row 0
    // alone. Other ranges are cut at the last row.
    if (from == 0 && to == 0) {
        from = 1;
        to = m_nRows;
    }
    int count = 0;
    for (DWORD r = from; r <= to && r <= m_nRows; ++r)
        count += IsRowHidden(r) ? 1 : 0;
    return count;
}

int CGXGrid::GetNumberOfHiddenCols(DWORD from, DWORD to) const
{
    if (from == 0 && to == 0) {
        from = 1;
        to = m_nCols;
    }
    int count = 0;
    for (DWORD c = from; c <= to && c <= m_nCols; ++c)
        count += IsColHidden(c) ? 1 : 0;
    return count;
}

void CGXGrid::EnableHeaders(BOOL rowHeaders, BOOL colHeaders)
{
    // Equal values mean the present state is the opposite of the wanted one: hidden while wanted,
    // or shown while not wanted. The comparison is by value, so the arguments must be exactly TRUE
    // or FALSE.
    if (IsColHidden(0) == rowHeaders)
        HideCols(0, 0, !rowHeaders);
    if (IsRowHidden(0) == colHeaders)
        HideRows(0, 0, !colHeaders);
}

// --- clearing -----------------------------------------------------------------------------------

void CGXGrid::ClearCellsData(DWORD top, DWORD left, DWORD bottom, DWORD right)
{
    // Only the value is in this style; colours, fonts and the control are not named in the change.
    StoreBlockStyle(top, left, bottom, right, CGXStyle().SetValue(CString()));
    ReinitCurrentCell();
}

void CGXGrid::ClearCellsColor(DWORD top, DWORD left, DWORD bottom, DWORD right)
{
    const CGXStyle& standard = GetStylesMap()->GetStandardStyle();
    // The colours are taken from the standard style, with black on white where it has none. They
    // are written into the cells as attributes of their own, so GetCellTextColor and
    // GetCellBackgroundColor find them there afterwards.
    const COLORREF text = standard.GetIncludeTextColor() ? standard.GetTextColor() : RGB(0, 0, 0);
    const COLORREF interior = standard.GetIncludeInterior() ? standard.GetInterior().GetColor() : RGB(255, 255, 255);
    StoreBlockStyle(top, left, bottom, right, CGXStyle().SetTextColor(text).SetInterior(CGXBrush(interior)));
    ReinitCurrentCell();
}

void CGXGrid::ClearCellsTextFormatting(DWORD top, DWORD left, DWORD bottom, DWORD right)
{
    // Cells are stored one by one without painting, and the earlier lock state is put back rather
    // than simply cleared, so a caller that had already locked the grid keeps its lock. The single
    // repaint of the block follows.
    const BOOL locked = LockUpdate(TRUE);
    // The ends are cut to the grid's size, so a block that reaches past the last row or column
    // touches existing cells only.
    for (DWORD r = top; r <= std::min<DWORD>(bottom, m_nRows); ++r)
        for (DWORD c = left; c <= std::min<DWORD>(right, m_nCols); ++c)
            if (LookupStyleRowCol(r, c).GetIncludeFont())
                StoreCellStyle(r, c, CGXStyle().SetFont(CGXFont().SetWeight(400).SetItalic(FALSE).SetUnderline(FALSE).SetStrikeOut(FALSE)),
                               GX_NOUPDATE);
    LockUpdate(locked);
    RedrawRowCol(CGXRange(top, left, bottom, right), GX_UPDATENOW);
    ReinitCurrentCell();
}

void CGXGrid::ClearCellsStyle(DWORD top, DWORD left, DWORD bottom, DWORD right)
{
    const CGXStyle& standard = GetStylesMap()->GetStandardStyle();
    for (DWORD r = top; r <= std::min<DWORD>(bottom, m_nRows); ++r)
        for (DWORD c = left; c <= std::min<DWORD>(right, m_nCols); ++c) {
            // Each cell gets a full copy of the standard style carrying its own old value. gxCopy
            // replaces the cell's style, so the value has to be put in first or it would be lost;
            // that is also why this goes cell by cell.
            CGXStyle style = standard;
            style.SetValue(GetCellCStringValue(r, c));
            SetStyleRange(CGXRange(r, c), &style, gxCopy, 0, nullptr, GX_UPDATENOW, 0);
        }
    ReinitCurrentCell();
}

void CGXGrid::ClearCellsAll(DWORD top, DWORD left, DWORD bottom, DWORD right)
{
    // Unlike ClearCellsStyle, the values are not rescued: the whole block becomes the standard
    // style in one call.
    SetStyleRange(CGXRange(top, left, bottom, right), &GetStylesMap()->GetStandardStyle(), gxCopy, 0, nullptr,
                  GX_UPDATENOW, 0);
    ReinitCurrentCell();
}

// The bits of what are 1 text formatting, 2 colours, 4 the whole style and 8 the data; 0 clears
// everything. Bit 4 covers bits 1 and 2, so 13 (8 + 4 + 1) runs ClearCellsStyle and then
// ClearCellsData.
void CGXGrid::ClearCells(DWORD top, DWORD left, DWORD bottom, DWORD right, UINT what)
{
    if (what == 0) {
        ClearCellsAll(top, left, bottom, right);
        return;
    }
    if (what & 4) {
        ClearCellsStyle(top, left, bottom, right);
    } else {
        if (what & 2)
            ClearCellsColor(top, left, bottom, right);
        if (what & 1)
            ClearCellsTextFormatting(top, left, bottom, right);
    }
    if (what & 8)
        ClearCellsData(top, left, bottom, right);
}

void CGXGrid::ClearEntireGrid(UINT what)
{
    // Starts at cell 1, 1, so the headers keep their content. The test matters because a grid
    // without rows or columns has no such cell.
    if (m_nRows && m_nCols)
        ClearCells(1, 1, m_nRows, m_nCols, what);
}

void CGXGrid::ClearSelection(UINT what)
{
    WithSelectedBlock([&](DWORD t, DWORD l, DWORD b, DWORD r) { ClearCells(t, l, b, r, what); });
}

// --- formatting -----------------------------------------------------------------------------------

namespace {
DWORD HorizontalOf(DWORD align)
{
    // Values other than centre and right, unknown ones included, become left. Getters and setters
    // both pass through here, so callers see one of three values.
    return align == GX_CENTER || align == GX_RIGHT ? align : GX_LEFT;
}
DWORD VerticalOf(DWORD align)
{
    // The vertical counterpart: whatever is neither centred nor bottom becomes top.
    return align == GX_VCENTER || align == GX_BOTTOM ? align : GX_TOP;
}
// All four attributes are set whether their bit is on or not, so applying the font also switches
// formatting off. Bits 5 give bold and underline and remove italic and strike-out; bits 0 remove
// all four.
CGXFont FontOfBits(UINT bits)
{
    CGXFont font;
    font.SetWeight(bits & 1 ? 700 : 400)
        .SetItalic((bits & 2) != 0)
        .SetUnderline((bits & 4) != 0)
        .SetStrikeOut((bits & 8) != 0);
    return font;
}
UINT BitsOfFont(const CGXFont& font)
{
    // The reverse of FontOfBits: bold starts at weight 700, so a weight of 600 reads as not bold.
    UINT bits = font.GetWeight() >= 700 ? 1 : 0;
    if (font.GetIncludeItalic() && font.GetItalic())
        bits |= 2;
    if (font.GetIncludeUnderline() && font.GetUnderline())
        bits |= 4;
    if (font.GetIncludeStrikeOut() && font.GetStrikeOut())
        bits |= 8;
    return bits;
}
} // namespace

BOOL CGXGrid::GetCellBackgroundColor(DWORD row, DWORD col, COLORREF& colour) const
{
    // In this and the similar getters FALSE means the cell's looked-up style does not carry the
    // attribute, and the output argument keeps what the caller had in it.
    const CGXStyle style = LookupStyleRowCol(row, col);
    if (!style.GetIncludeInterior())
        return FALSE;
    colour = style.GetInterior().GetColor();
    return TRUE;
}

BOOL CGXGrid::GetCellTextColor(DWORD row, DWORD col, COLORREF& colour) const
{
    const CGXStyle style = LookupStyleRowCol(row, col);
    if (!style.GetIncludeTextColor())
        return FALSE;
    colour = style.GetTextColor();
    return TRUE;
}

BOOL CGXGrid::GetCellFont(DWORD row, DWORD col, CGXFont& font) const
{
    const CGXStyle style = LookupStyleRowCol(row, col);
    if (!style.GetIncludeFont())
        return FALSE;
    font = style.GetFont();
    return TRUE;
}

BOOL CGXGrid::GetCellTextFormatting(DWORD row, DWORD col, UINT& bits) const
{
    CGXFont font;
    if (!GetCellFont(row, col, font))
        return FALSE;
    bits = BitsOfFont(font);
    return TRUE;
}

BOOL CGXGrid::GetCellHorizontalAlignment(DWORD row, DWORD col, DWORD& align) const
{
    const CGXStyle style = LookupStyleRowCol(row, col);
    if (!style.GetIncludeHorizontalAlignment())
        return FALSE;
    align = HorizontalOf(style.GetHorizontalAlignment());
    return TRUE;
}

BOOL CGXGrid::GetCellVerticalAlignment(DWORD row, DWORD col, DWORD& align) const
{
    const CGXStyle style = LookupStyleRowCol(row, col);
    if (!style.GetIncludeVerticalAlignment())
        return FALSE;
    align = VerticalOf(style.GetVerticalAlignment());
    return TRUE;
}

BOOL CGXGrid::GetBackgroundColor(COLORREF& colour) const
{
    // The getters without a row and column read the grid's standard style, so they do not notice a
    // colour set on single cells.
    const CGXStyle& s = GetStylesMap()->GetStandardStyle();
    if (!s.GetIncludeInterior())
        return FALSE;
    colour = s.GetInterior().GetColor();
    return TRUE;
}

BOOL CGXGrid::GetTextColor(COLORREF& colour) const
{
    const CGXStyle& s = GetStylesMap()->GetStandardStyle();
    if (!s.GetIncludeTextColor())
        return FALSE;
    colour = s.GetTextColor();
    return TRUE;
}

BOOL CGXGrid::GetFont(CGXFont& font) const
{
    const CGXStyle& s = GetStylesMap()->GetStandardStyle();
    if (!s.GetIncludeFont())
        return FALSE;
    font = s.GetFont();
    return TRUE;
}

BOOL CGXGrid::GetTextFormatting(UINT& bits) const
{
    CGXFont font;
    if (!GetFont(font))
        return FALSE;
    bits = BitsOfFont(font);
    return TRUE;
}

BOOL CGXGrid::GetHorizontalAlignment(DWORD& align) const
{
    const CGXStyle& s = GetStylesMap()->GetStandardStyle();
    if (!s.GetIncludeHorizontalAlignment())
        return FALSE;
    align = HorizontalOf(s.GetHorizontalAlignment());
    return TRUE;
}

BOOL CGXGrid::GetVerticalAlignment(DWORD& align) const
{
    const CGXStyle& s = GetStylesMap()->GetStandardStyle();
    if (!s.GetIncludeVerticalAlignment())
        return FALSE;
    align = VerticalOf(s.GetVerticalAlignment());
    return TRUE;
}

void CGXGrid::SetCellBackgroundColor(DWORD row, DWORD col, COLORREF colour)
{
    SetCellsBackgroundColor(row, col, row, col, colour);
}

void CGXGrid::SetCellsBackgroundColor(DWORD top, DWORD left, DWORD bottom, DWORD right, COLORREF colour)
{
    // The change holds nothing but the interior, and the single-cell and selection setters both
    // end here. The text colour, font and alignment setters below are built the same way.
    StoreBlockStyle(top, left, bottom, right, CGXStyle().SetInterior(CGXBrush(colour)));
}

void CGXGrid::SetSelectionBackgroundColor(COLORREF colour)
{
    WithSelectedBlock([&](DWORD t, DWORD l, DWORD b, DWORD r) { SetCellsBackgroundColor(t, l, b, r, colour); });
}

void CGXGrid::SetCellTextColor(DWORD row, DWORD col, COLORREF colour)
{
    SetCellsTextColor(row, col, row, col, colour);
}

void CGXGrid::SetCellsTextColor(DWORD top, DWORD left, DWORD bottom, DWORD right, COLORREF colour)
{
    StoreBlockStyle(top, left, bottom, right, CGXStyle().SetTextColor(colour));
}

void CGXGrid::SetSelectionTextColor(COLORREF colour)
{
    WithSelectedBlock([&](DWORD t, DWORD l, DWORD b, DWORD r) { SetCellsTextColor(t, l, b, r, colour); });
}

void CGXGrid::SetCellsTextColorGrayed(DWORD top, DWORD left, DWORD bottom, DWORD right)
{
    // The system's grey is looked up at the time of the call and stored as a plain colour, so a
    // later change of the system colours does not reach these cells.
    SetCellsTextColor(top, left, bottom, right, GetSysColor(COLOR_GRAYTEXT));
}

void CGXGrid::SetCellFont(DWORD row, DWORD col, const CGXFont& font)
{
    SetCellsFont(row, col, row, col, font);
}

void CGXGrid::SetCellsFont(DWORD top, DWORD left, DWORD bottom, DWORD right, const CGXFont& font)
{
    StoreBlockStyle(top, left, bottom, right, CGXStyle().SetFont(font));
}

void CGXGrid::SetSelectionFont(const CGXFont& font)
{
    WithSelectedBlock([&](DWORD t, DWORD l, DWORD b, DWORD r) { SetCellsFont(t, l, b, r, font); });
}

void CGXGrid::SetCellTextFormatting(DWORD row, DWORD col, UINT bits)
{
    SetCellsTextFormatting(row, col, row, col, bits);
}

void CGXGrid::SetCellsTextFormatting(DWORD top, DWORD left, DWORD bottom, DWORD right, UINT bits)
{
    // Replaces the formatting rather than adding to it: a bold cell given bits 2 ends up italic
    // and not bold.
    StoreBlockStyle(top, left, bottom, right, CGXStyle().SetFont(FontOfBits(bits)));
}

void CGXGrid::SetSelectionTextFormatting(UINT bits)
{
    WithSelectedBlock([&](DWORD t, DWORD l, DWORD b, DWORD r) { SetCellsTextFormatting(t, l, b, r, bits); });
}

void CGXGrid::SetCellHorizontalAlignment(DWORD row, DWORD col, DWORD align)
{
    SetCellsHorizontalAlignment(row, col, row, col, align);
}

void CGXGrid::SetCellsHorizontalAlignment(DWORD top, DWORD left, DWORD bottom, DWORD right, DWORD align)
{
    StoreBlockStyle(top, left, bottom, right, CGXStyle().SetHorizontalAlignment(HorizontalOf(align)));
}

void CGXGrid::SetSelectionHorizontalAlignment(DWORD align)
{
    WithSelectedBlock([&](DWORD t, DWORD l, DWORD b, DWORD r) { SetCellsHorizontalAlignment(t, l, b, r, align); });
}

void CGXGrid::SetCellVerticalAlignment(DWORD row, DWORD col, DWORD align)
{
    SetCellsVerticalAlignment(row, col, row, col, align);
}

void CGXGrid::SetCellsVerticalAlignment(DWORD top, DWORD left, DWORD bottom, DWORD right, DWORD align)
{
    StoreBlockStyle(top, left, bottom, right, CGXStyle().SetVerticalAlignment(VerticalOf(align)));
}

void CGXGrid::SetSelectionVerticalAlignment(DWORD align)
{
    WithSelectedBlock([&](DWORD t, DWORD l, DWORD b, DWORD r) { SetCellsVerticalAlignment(t, l, b, r, align); });
}

namespace {
// The standard style changes; with all, every cell (headers too) gets the
// attribute as well; one repaint at the end.
void SetOnWholeGrid(CGXGrid* grid, const CGXStyle& change, BOOL all)
{
    // The standard style is changed even without all; cells with an attribute of their own need
    // the range call below to get the new one. That call does not paint, so Redraw shows both
    // changes together.
    grid->GetStylesMap()->GetStandardStyle().ChangeStyle(change, gxOverride);
    if (all)
        grid->SetStyleRange(CGXRange(0, 0, grid->CGXGridCore::GetRowCount(), grid->CGXGridCore::GetColCount()), &change,
                            gxOverride, 0, nullptr, GX_NOUPDATE, 0);
    grid->Redraw(GX_UPDATENOW);
}
} // namespace

void CGXGrid::SetBackgroundColor(COLORREF colour, BOOL all)
{
    SetOnWholeGrid(this, CGXStyle().SetInterior(CGXBrush(colour)), all);
}

void CGXGrid::SetTextColor(COLORREF colour, BOOL all)
{
    SetOnWholeGrid(this, CGXStyle().SetTextColor(colour), all);
}

void CGXGrid::SetHorizontalAlignment(DWORD align, BOOL all)
{
    SetOnWholeGrid(this, CGXStyle().SetHorizontalAlignment(HorizontalOf(align)), all);
}

void CGXGrid::SetVerticalAlignment(DWORD align, BOOL all)
{
    SetOnWholeGrid(this, CGXStyle().SetVerticalAlignment(VerticalOf(align)), all);
}

void CGXGrid::SetTextFormatting(UINT bits, BOOL all)
{
    SetOnWholeGrid(this, CGXStyle().SetFont(FontOfBits(bits)), all);
}

namespace {
// The kit's font-dependent size: a row of the default height holds one line
// of the standard font in its text area (1 pixel inside the cell at the top
// and the bottom, as the controls draw it). Rows only grow: a smaller font
// keeps the kit's height, so every grid laid out at it stays as it was.
void FitDefaultRowHeightToFont(CGXGrid* grid)
{
    // A grid sets its font often while it fills (a result grid per block
    // of cells): the height of the font last measured is kept.
    struct SMeasured
    {
        // Kept per thread, so it needs no lock. The height of -1 marks that nothing has been
        // measured yet.
        LOGFONT font{};
        int height = -1;
    };
    thread_local SMeasured last;
    const LOGFONT lf = grid->GetStylesMap()->GetStandardStyle().GetFont().GetLogFont();
    // The fonts are compared byte by byte; a difference that does not matter costs one more
    // measurement and nothing else.
    if (last.height < 0 || std::memcmp(&last.font, &lf, sizeof lf) != 0) {
        last.font = lf;
        last.height = QFontMetrics(CFont::ToQFont(lf)).height();
    }
    // The two extra pixels are the one above and the one below the text: a font 19 pixels high
    // needs a row of 21. A default height of 21 or more stays.
    const int needed = last.height + 2;
    if (needed > grid->GetDefaultRowHeight())
        grid->SetDefaultRowHeight(needed);
}
} // namespace

void CGXGrid::SetFont(const CGXFont& font, BOOL all)
{
    // The standard style must have the font before FitDefaultRowHeightToFont, which reads it from
    // there. SetOnWholeGrid then makes the same change again, which alters nothing further, and
    // repaints with the new row height already in place.
    GetStylesMap()->GetStandardStyle().ChangeStyle(CGXStyle().SetFont(font), gxOverride);
    FitDefaultRowHeightToFont(this);
    SetOnWholeGrid(this, CGXStyle().SetFont(font), all);
}

// --- borders -------------------------------------------------------------------------------------

namespace {
BOOL ReadBorder(const CGXStyle& style, GXBorderType side, int& width, COLORREF& colour)
{
    if (!style.GetIncludeBorders(side))
        return FALSE;
    // The output arguments are filled only when the style has a border on that side; on FALSE they
    // are untouched.
    const CGXPen pen = style.GetBorders(side);
    width = pen.GetWidth();
    colour = pen.GetColor();
    return TRUE;
}
CGXStyle NullBorders()
{
    // Removing a border stores a null pen on every side instead of taking the attribute away.
    // ReadBorder may therefore find a border of width 0 on a cell after a removal.
    return CGXStyle().SetBorders(gxBorderAll, CGXPen(GX_PS_NULL, 0, 0));
}
} // namespace

BOOL CGXGrid::GetCellBorder(DWORD row, DWORD col, GXBorderType side, int& width, COLORREF& colour) const
{
    return ReadBorder(LookupStyleRowCol(row, col), side, width, colour);
}

BOOL CGXGrid::GetBorder(GXBorderType side, int& width, COLORREF& colour) const
{
    return ReadBorder(GetStylesMap()->GetStandardStyle(), side, width, colour);
}

void CGXGrid::SetCellBorder(DWORD row, DWORD col, GXBorderType side, int width, COLORREF colour, BOOL clearFirst)
{
    SetCellsBorder(row, col, row, col, side, width, colour, clearFirst);
}

void CGXGrid::SetCellsBorder(DWORD top, DWORD left, DWORD bottom, DWORD right, GXBorderType side, int width,
                             COLORREF colour, BOOL clearFirst)
{
    const CGXRange block(top, left, bottom, right);
    // Clearing covers all sides, not just the one being set, and has to come first or it would
    // wipe out the new pen. Both stores skip painting, so the block is drawn once at the end.
    if (clearFirst) {
        const CGXStyle none = NullBorders();
        SetStyleRange(block, &none, gxOverride, 0, nullptr, GX_NOUPDATE, 0);
    }
    const CGXStyle pen = CGXStyle().SetBorders(side, CGXPen(0, width, colour));
    SetStyleRange(block, &pen, gxOverride, 0, nullptr, GX_NOUPDATE, 0);
    RedrawRowCol(block, GX_UPDATENOW);
}

void CGXGrid::SetSelectionBorder(GXBorderType side, int width, COLORREF colour, BOOL clearFirst)
{
    WithSelectedBlock([&](DWORD t, DWORD l, DWORD b, DWORD r) { SetCellsBorder(t, l, b, r, side, width, colour, clearFirst); });
}

void CGXGrid::RemoveCellsBorder(DWORD top, DWORD left, DWORD bottom, DWORD right)
{
    StoreBlockStyle(top, left, bottom, right, NullBorders());
}

void CGXGrid::RemoveSelectionBorder()
{
    WithSelectedBlock([&](DWORD t, DWORD l, DWORD b, DWORD r) { RemoveCellsBorder(t, l, b, r); });
}

void CGXGrid::SetBorder(GXBorderType side, int width, COLORREF colour, BOOL all)
{
    // The standard style gets this one side and keeps its others. With all, the cells lose every
    // side before the new one is put on them, headers included.
    const CGXStyle pen = CGXStyle().SetBorders(side, CGXPen(0, width, colour));
    GetStylesMap()->GetStandardStyle().ChangeStyle(pen, gxOverride);
    if (all) {
        const CGXRange whole(0, 0, m_nRows, m_nCols);
        const CGXStyle none = NullBorders();
        SetStyleRange(whole, &none, gxOverride, 0, nullptr, GX_NOUPDATE, 0);
        SetStyleRange(whole, &pen, gxOverride, 0, nullptr, GX_NOUPDATE, 0);
    }
    Redraw(GX_UPDATENOW);
}

void CGXGrid::RemoveBorder()
{
    // Has no choice like SetBorder's all: both the standard style and every cell, headers
    // included, get the null pens.
    const CGXStyle none = NullBorders();
    GetStylesMap()->GetStandardStyle().ChangeStyle(none, gxOverride);
    SetStyleRange(CGXRange(0, 0, m_nRows, m_nCols), &none, gxOverride, 0, nullptr, GX_UPDATENOW, 0);
}

void CGXGrid::SetHorzGridLines(BOOL on)
{
    CGXGridCore::SetHorzGridLines(on);
}

void CGXGrid::SetVertGridLines(BOOL on)
{
    CGXGridCore::SetVertGridLines(on);
}

// --- parent fonts -------------------------------------------------------------------------------------

namespace {
// The font the parent was given, if any (the application's default does not count).
bool ParentFont(const QWidget* grid, CGXFont& font)
{
    const QWidget* parent = grid->parentWidget();
    // Qt sets WA_SetFont on a widget that was given a font explicitly; without this test the
    // inherited default would be taken for a choice of the parent's.
    if (!parent || !parent->testAttribute(Qt::WA_SetFont))
        return false;
    const QFont qfont = parent->font();
    font = CGXFont().SetFaceName(kalvix::ui::ToCString(qfont.family())).SetSize(qfont.pointSize());
    return true;
}
} // namespace

BOOL CGXGrid::UseParentFont()
{
    CGXFont parent;
    if (!ParentFont(this, parent))
        return FALSE;
    const QFont qfont = parentWidget()->font();
    // Two fonts are used on purpose: the standard style takes the parent's face, size, weight and
    // slant, while the cells below get face and size alone and so keep their own bold or italic.
    CGXFont whole = parent;
    whole.SetWeight(qfont.weight() >= QFont::Bold ? 700 : 400)
        .SetItalic(qfont.italic())
        .SetUnderline(qfont.underline())
        .SetStrikeOut(qfont.strikeOut());
    // FALSE keeps the weight and slant out of the cells, yet the default row height can still grow
    // to the new font.
    SetFont(whole, FALSE);
    const CGXStyle faceAndSize = CGXStyle().SetFont(parent);
    SetStyleRange(CGXRange(0, 0, m_nRows, m_nCols), &faceAndSize, gxOverride, 0, nullptr, GX_UPDATENOW, 0);
    return TRUE;
}

BOOL CGXGrid::UseParentFontSize()
{
    CGXFont parent;
    CGXStyle& standard = GetStylesMap()->GetStandardStyle();
    if (!ParentFont(this, parent) || !standard.GetIncludeFont())
        return FALSE;
    // Starts from the standard font so that its face and formatting stay and just the size
    // changes. Passing TRUE then writes this whole font, not merely the size, to every cell.
    CGXFont font = standard.GetFont();
    font.SetSize(parent.GetSize());
    SetFont(font, TRUE);
    return TRUE;
}

// --- sizing to fit ----------------------------------------------------------------------------------

void CGXGrid::Resize(UINT cx, UINT cy)
{
    resize(static_cast<int>(cx), static_cast<int>(cy));
    // The frame takes its width on both sides: an outer width of 200 with a frame of 1 leaves 198
    // for the client. Scroll bars are not subtracted here.
    SetClientSize(static_cast<int>(cx) - 2 * frameWidth(), static_cast<int>(cy) - 2 * frameWidth());
    Redraw(GX_UPDATENOW);
}

void CGXGrid::GetBorderSizes(int& cx, int& cy) const
{
    // Measured as the outer size less the viewport, so besides the frame it holds whatever else
    // takes room from the viewport, such as a visible scroll bar.
    cx = width() - viewport()->width();
    cy = height() - viewport()->height();
}

namespace {
int ScrollBarExtent(const QWidget* widget)
{
    return widget->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, widget);
}
} // namespace

void CGXGrid::ResizeIntelligently(const CRect& rect)
{
    // The rectangle is the wanted client area; bars and frame are added outside it. For 300 by 200
    // with a vertical bar of 16 and a frame of 1, the widget becomes 318 by 202.
    int w = rect.Width(), h = rect.Height();
    const bool vertical = IsVerticalScrollBarNeeded(rect);
    const bool horizontal = IsHorizontalScrollBarNeeded(rect);
    if (vertical)
        w += ScrollBarExtent(this);
    if (horizontal)
        h += ScrollBarExtent(this);
    AdjustSizeForBorders(w, h, horizontal, vertical, TRUE);
    // A negative size would wrap to a huge unsigned number, so it is held at 0.
    Resize(static_cast<UINT>(std::max(w, 0)), static_cast<UINT>(std::max(h, 0)));
    // Must follow Resize, which hands over the outer size less the frame alone: 316 in the
    // example, with the bar still in it. This call sets the client width back to 300 before the
    // scroll bars are updated.
    SetClientSize(rect.Width(), rect.Height());
    UpdateScrollBars();
}

// The frame of the scroll area stands for the window border; dialog frames
// and sizing frames do not exist on a grid here.
void CGXGrid::AdjustSizeForBorders(int& cx, int& cy, BOOL, BOOL, BOOL add) const
{
    // With add the frame turns a client size into an outer one, without it the reverse. The two
    // unnamed flags for the bars have no effect, so a caller adds the bar widths itself.
    const int s = add ? 1 : -1;
    const int frame = frameWidth();
    cx += 2 * s * frame;
    cy += 2 * s * frame;
}

namespace {
// Whether the rows (columns) from 0 and then from the first shown one to the
// last fit into the extent, and their whole size from 0 to the last.
template <class Size>
bool LastFits(int extent, DWORD first, DWORD count, Size size, int& whole)
{
    // The header counts first, then the rows from the first shown one on, which leaves out those
    // scrolled away. whole is summed apart because it includes them.
    int shown = size(0);
    for (DWORD i = first; i <= count; ++i)
        shown += size(i);
    whole = 0;
    for (DWORD i = 0; i <= count; ++i)
        whole += size(i);
    // The comparison is strict: rows of 200 pixels in all do not fit into an extent of 200.
    // Callers that size the grid to its content add one pixel for this.
    return shown < extent;
}
} // namespace

BOOL CGXGrid::IsVerticalScrollBarNeeded(const CRect& rect) const
{
    if (GetScrollBarMode() != GX_SCROLL_AUTO)
        return FALSE;
    int whole = 0;
    const bool fits = LastFits(rect.Height(), GetTopRow(), m_nRows,
                               [this](DWORD r) { return CGXGridCore::GetRowHeight(r); }, whole);
    // Not scrolled, the top row is at most the first one after the frozen rows, and the strict
    // test decides. Once scrolled, rows above are out of sight, so the whole height is compared
    // and the bar stays for as long as it exceeds the rectangle.
    if (GetTopRow() <= m_nFrozenRows + 1)
        return !fits;
    return rect.Height() < whole;
}

BOOL CGXGrid::IsHorizontalScrollBarNeeded(const CRect& rect) const
{
    if (GetScrollBarMode() != GX_SCROLL_AUTO)
        return FALSE;
    int whole = 0;
    const bool fits = LastFits(rect.Width(), GetLeftCol(), m_nCols,
                               [this](DWORD c) { return CGXGridCore::GetColWidth(c); }, whole);
    if (GetLeftCol() <= m_nFrozenCols + 1)
        return !fits;
    return rect.Width() < whole;
}

CRect CGXGrid::GetGridRectWithNoTitles() const
{
    CRect rect = GetGridRect();
    rect.left += CGXGridCore::GetColWidth(0);
    rect.top += CGXGridCore::GetRowHeight(0);
    return rect;
}

CRect CGXGrid::GetWindowRectRelativeToParent() const
{
    return CalcWindowRectInParent(this);
}

void CGXGrid::ShowFormulaBar(BOOL show)
{
    if (show)
        move(pos());   // its current place in the parent
    else
        move(0, 0);
}

void CGXGrid::ResizeToFit(DWORD rows, DWORD cols)
{
    // 28 is 0x04 + 0x08 + 0x10: rows of another height, heading-like controls and covered cells
    // are left out of the bands. Without bit 0x01, earlier bands are not taken off.
    ResizeToFitApplyTheme(rows, cols, 28);
}

void CGXGrid::ResizeToFitApplyTheme(DWORD rows, DWORD cols, WORD themeFlags)
{
    int width = 0, height = 0;
    // Counting starts at 0 so that the header is included, and stops at the last column when cols
    // asks for more.
    for (DWORD c = 0; c <= std::min<DWORD>(cols, m_nCols); ++c)
        width += CGXGridCore::GetColWidth(c);
    for (DWORD r = 0; r <= std::min<DWORD>(rows, m_nRows); ++r)
        height += CGXGridCore::GetRowHeight(r);
    // The extra pixel meets the strict comparison in LastFits; without it a grid sized to exactly
    // all its rows would still ask for a scroll bar.
    ResizeIntelligently(CRect(0, 0, width + 1, height + 1));
    ApplyTheme(themeFlags);
}

void CGXGrid::ResizeToFit(DWORD rows, DWORD cols, const CRect& rect, GX_MAXIMUM_SIZE limit)
{
    // Both counts are worked out from the rectangle, but only those named by limit cap the
    // request. Asking for 50 rows where 12 fit gives 12 with GX_MAXIMUM_ROWS, while the columns
    // stay as asked.
    DWORD fitRows = 0, fitCols = 0;
    GetRowColForRect(rect, fitRows, fitCols);
    if (limit == GX_MAXIMUM_BOTH || limit == GX_MAXIMUM_ROWS)
        rows = std::min(rows, fitRows);
    if (limit == GX_MAXIMUM_BOTH || limit == GX_MAXIMUM_COLS)
        cols = std::min(cols, fitCols);
    ResizeToFit(rows, cols);
}

void CGXGrid::ResizeToFitRect(const CRect& rect)
{
    DWORD rows = 0, cols = 0;
    GetRowColForRect(rect, rows, cols);
    // With the header hidden, a count of 0 would leave nothing to show, so at least one row or
    // column is asked for.
    if (rows < 1 && IsRowHidden(0))
        rows = 1;
    if (cols < 1 && IsColHidden(0))
        cols = 1;
    // GetRowColForRect does not return more than the grid has, so this fails only when a count was
    // raised to 1 in a grid with no rows or no columns; the size then stays as it is.
    if (m_nRows >= rows && m_nCols >= cols)
        ResizeToFit(rows, cols);
}

void CGXGrid::ResizeToFitRectApplyTheme(const CRect& rect, WORD themeFlags)
{
    // The resize applies the theme with its own flags when it takes place; the call below then
    // applies it again with the caller's.
    ResizeToFitRect(rect);
    ApplyTheme(themeFlags);
}

void CGXGrid::ResizeToFitRows(DWORD rows, int width)
{
    int height = 0;
    for (DWORD r = 0; r <= std::min<DWORD>(rows, m_nRows); ++r)
        height += CGXGridCore::GetRowHeight(r);
    // The rectangle starts from the present one, so a width of 0 keeps the current width and only
    // the height follows the rows.
    CRect rect = GetGridRect();
    rect.bottom = rect.top + height + 1;
    if (width)
        rect.right = rect.left + width;
    ResizeIntelligently(rect);
}

void CGXGrid::ResizeToFitCols(DWORD cols, int height)
{
    int width = 0;
    for (DWORD c = 0; c <= std::min<DWORD>(cols, m_nCols); ++c)
        width += CGXGridCore::GetColWidth(c);
    // As in ResizeToFitRows, the other dimension is kept when height is 0.
    CRect rect = GetGridRect();
    rect.right = rect.left + width + 1;
    if (height)
        rect.bottom = rect.top + height;
    ResizeIntelligently(rect);
}

namespace {
// How many rows (columns) after the header fit below the limit: a row that
// crosses the edge, or ends on it, does not count. Frozen rows come first,
// so counting from row 1 takes them in their order.
template <class Size>
DWORD CountFitting(int limit, DWORD count, Size size)
{
    // With a header of 20 and rows of 20, a limit of 100 gives 3 rows, because the fourth would
    // end on the edge; a limit of 101 gives 4. The result does not exceed count.
    int sum = size(0);
    if (sum >= limit)
        return 0;
    DWORD added = 0;
    for (DWORD i = 1; i <= count; ++i) {
        sum += size(i);
        if (sum >= limit)
            return added;
        ++added;
    }
    return count;
}
} // namespace

DWORD CGXGrid::GetRowsInClientRect(const CRect& rect) const
{
    // An inverted rectangle has a negative height and is treated as having no room, so the result
    // is 0. GetRowColForRect relies on this after taking scroll bars off a small rectangle.
    return CountFitting(std::max(0, rect.Height()), m_nRows,
                        [this](DWORD r) { return CGXGridCore::GetRowHeight(r); });
}

DWORD CGXGrid::GetColsInClientRect(const CRect& rect) const
{
    return CountFitting(std::max(0, rect.Width()), m_nCols,
                        [this](DWORD c) { return CGXGridCore::GetColWidth(c); });
}

// Finds how many rows and columns fit once the scroll bars they bring about have taken their room.
void CGXGrid::GetRowColForRect(const CRect& input, DWORD& rows, DWORD& cols)
{
    CRect rect = input;
    // A rectangle turned upside down or inside out is flattened to no height or width before it is
    // measured.
    if (rect.bottom < rect.top)
        rect.bottom = rect.top;
    if (rect.right < rect.left)
        rect.right = rect.left;
    rows = GetRowsInClientRect(rect);
    cols = GetColsInClientRect(rect);
    if (rows == m_nRows && cols == m_nCols)
        return;
    const bool autoBars = GetScrollBarMode() == GX_SCROLL_AUTO;
    const int bar = ScrollBarExtent(this);
    // Each bar can force the other. Columns of 95 pixels fit into 100, but a vertical bar of 16
    // leaves 84, so a horizontal bar comes too and its height is taken from the rows. Both counts
    // are therefore made again after every cut.
    if (rows < m_nRows && autoBars) {
        rect.right -= bar;
        rows = GetRowsInClientRect(rect);
        cols = GetColsInClientRect(rect);
        if (cols < m_nCols) {
            rect.bottom -= bar;
            rows = GetRowsInClientRect(rect);
            cols = GetColsInClientRect(rect);
        }
    } else if (cols < m_nCols && autoBars) {
        rect.bottom -= bar;
        rows = GetRowsInClientRect(rect);
        cols = GetColsInClientRect(rect);
        if (rows < m_nRows) {
            rect.right -= bar;
            rows = GetRowsInClientRect(rect);
            cols = GetColsInClientRect(rect);
        }
    }
}

// Mode 1 looks upwards, so that start becomes the lowest row wanted; other modes take start as the
// first row. last may be a row that is cut off at the edge, and TRUE means the last row ends
// exactly on it.
BOOL CGXGrid::CalcVisibleRows(DWORD start, UINT mode, CRect rect, BOOL header, DWORD& first, DWORD& last) const
{
    const int room = rect.Height() - 1;
    const int headerHeight = header ? CGXGridCore::GetRowHeight(0) : 0;
    first = start;
    if (mode == 1) {
        // Upwards from start as far as the rows fill the room.
        int sum = headerHeight;
        start = std::min(start, m_nRows);
        DWORD row = start, topAdded = start + 1;
        // Rows are added from start upwards until the room is used up or row 1 has been taken;
        // topAdded remembers the highest row added.
        while (sum < room && row > 0) {
            sum += CGXGridCore::GetRowHeight(row);
            topAdded = row--;
        }
        // The row that used up the room is dropped. With room 95, a header and rows of 20 and
        // start 10, rows 10 to 7 bring the sum to 100, so first is 8. The upper bound keeps start
        // itself when that row alone is too tall; if the rows run out first, first is 1.
        first = (row > 0 || sum >= room) ? std::min(topAdded + 1, std::max<DWORD>(start, 1)) : 1;
    }
    int sum = headerHeight;
    last = first;
    // Counts down from first; the row that reaches or crosses the edge is still taken as last. If
    // first lies past the last row the loop does not run and last equals first.
    for (DWORD r = first; r <= m_nRows && sum < room; ++r) {
        sum += CGXGridCore::GetRowHeight(r);
        last = r;
    }
    return sum == room;
}

BOOL CGXGrid::CalcVisibleCols(DWORD start, CRect rect, BOOL header, DWORD& first, DWORD& last) const
{
    // The columns have no upward mode: start is the first column, and last may be one cut off at
    // the edge.
    const int room = rect.Width() - 1;
    int sum = header ? CGXGridCore::GetColWidth(0) : 0;
    first = start;
    last = first;
    for (DWORD c = first; c <= m_nCols && sum < room; ++c) {
        sum += CGXGridCore::GetColWidth(c);
        last = c;
    }
    return sum == room;
}

BOOL CGXGrid::GetVisibleRows(DWORD& first, DWORD& last) const
{
    return CalcVisibleRows(GetTopRow(), 3, GetGridRect(), TRUE, first, last);
}

BOOL CGXGrid::GetVisibleCols(DWORD& first, DWORD& last) const
{
    return CalcVisibleCols(GetLeftCol(), GetGridRect(), TRUE, first, last);
}

BOOL CGXGrid::SetBottomRow(DWORD row, UINT flags)
{
    DWORD first = 0, last = 0;
    const BOOL exact = GetVisibleRows(first, last);
    // The number of rows now on show serves as the page size. With rows 5 to 9 showing, n is 5,
    // and row 12 at the bottom asks for top row 8.
    const DWORD n = last - first + 1;
    DWORD top = row < n ? 1 : row - n + 1;
    // Without an exact fit the last row counted can be cut off, so the top moves one further down,
    // to 9 in the example, to bring the wanted row fully into view.
    if (!exact && row >= n)
        ++top;
    SetTopRow(top, flags);
    return exact;
}

// --- themes ---------------------------------------------------------------------------------------------

void CGXGrid::SetupTheme(int on, DWORD bandColour, DWORD lineColour)
{
    // Only stores the theme: bands already in the cells stay until ApplyTheme runs, while
    // GetCellBackgroundColorForTheme uses the new values from its next call.
    m_staticNewTheme = GX_THEME{on, bandColour, lineColour};
}

void CGXGrid::InitializeTheme()
{
    // 0xFFFFFFFF marks a row or column not yet looked for. The band counts were made from these
    // values, so they are dropped along with them.
    m_nFirstNormalRow = m_nFirstNormalCol = m_nLastNonNormalRow = 0xFFFFFFFF;
    m_bandCounts.perColumn.clear();
}

namespace {
// The tests IsNormalCell can be asked for: a row height other than the
// default, a covered cell, a coloured interior, a heading-like control.
constexpr WORD kNormalCellTests = 0x02 | 0x04 | 0x08 | 0x10;
} // namespace

BOOL CGXGrid::IsNormalCell(DWORD row, DWORD col, WORD flags)
{
    // Once GetLastNonNormalRow has found its row, everything below it is normal without a test.
    // While the mark is 0xFFFFFFFF this shortcut is off.
    if (m_nLastNonNormalRow != 0xFFFFFFFF && row > m_nLastNonNormalRow)
        return TRUE;
    // Only the interior and control tests need the cell's style: composing
    // it is the dear part of asking.
    if (!(flags & (0x02 | 0x08)))
        return IsNormalStyledCell(row, col, flags, CGXStyle());
    return IsNormalStyledCell(row, col, flags, LookupStyleRowCol(row, col));
}

// The tests of IsNormalCell on a style already composed (only read when the
// interior or control test is asked).
BOOL CGXGrid::IsNormalStyledCell(DWORD row, DWORD col, WORD flags, const CGXStyle& style)
{
    if (m_nLastNonNormalRow != 0xFFFFFFFF && row > m_nLastNonNormalRow)
        return TRUE;
    if ((flags & 0x04) && CGXGridCore::GetRowHeight(row) != GetDefaultRowHeight())
        return FALSE;
    CGXRange covered;
    // Only a cover spanning more than one row makes the cell not normal; one that joins columns
    // within a single row passes.
    if ((flags & 0x10) && GetCoveredCellsRowCol(row, col, covered) && covered.bottom > covered.top)
        return FALSE;
    if ((flags & 0x02) && style.GetInterior().GetColor() != RGB(255, 255, 255))
        return FALSE;
    if (flags & 0x08) {
        const WORD id = style.GetControl();
        if (id == GX_IDS_CTRL_HEADER || id == GX_IDS_CTRL_PROBEBUTTON || id == GX_IDS_CTRL_CHECKBOX3D ||
            (id == GX_IDS_CTRL_STATIC && style.GetDraw3dFrame() == GX_FRAME_RAISED))
            return FALSE;
    }
    return TRUE;
}

BOOL CGXGrid::GetFirstNormalRow(DWORD& row, WORD flags)
{
    // The stored answer is returned whatever flags the later call passes, so InitializeTheme has
    // to run before a search with other tests. A search that finds nothing is not stored and scans
    // the grid again next time.
    if (m_nFirstNormalRow != 0xFFFFFFFF) {
        row = m_nFirstNormalRow;
        return TRUE;
    }
    for (DWORD r = 0; r <= m_nRows; ++r)
        for (DWORD c = 0; c <= m_nCols; ++c)
            if (IsNormalCell(r, c, flags)) {
                row = m_nFirstNormalRow = r;
                return TRUE;
            }
    row = 0;
    return FALSE;
}

BOOL CGXGrid::GetFirstNormalCol(DWORD& col, WORD flags)
{
    if (m_nFirstNormalCol != 0xFFFFFFFF) {
        col = m_nFirstNormalCol;
        return TRUE;
    }
    // Goes column by column, so the leftmost column with a normal cell wins, even if another
    // column has one in a higher row.
    for (DWORD c = 0; c <= m_nCols; ++c)
        for (DWORD r = 0; r <= m_nRows; ++r)
            if (IsNormalCell(r, c, flags)) {
                col = m_nFirstNormalCol = c;
                return TRUE;
            }
    col = 0;
    return FALSE;
}

BOOL CGXGrid::GetLastNonNormalRow(DWORD& row, WORD flags)
{
    if (m_nLastNonNormalRow != 0xFFFFFFFF) {
        row = m_nLastNonNormalRow;
        return TRUE;
    }
    // With no test asked, every cell is a normal one.
    if (!(flags & kNormalCellTests)) {
        row = 0xFFFFFFFF;
        return FALSE;
    }
    // Counts down with an unsigned index: r-- > 0 tests before decreasing, so row 0 is still
    // visited and the loop ends there. Each row is judged by its cell in column 0.
    for (DWORD r = m_nRows + 1; r-- > 0;)
        if (!IsNormalCell(r, 0, flags)) {
            row = m_nLastNonNormalRow = r;
            return TRUE;
        }
    row = 0xFFFFFFFF;
    return FALSE;
}

// Works out a cell's band without storing it: the row is banded when an odd number of normal rows
// lies between the first normal row and it. On FALSE the colour is white.
BOOL CGXGrid::GetCellBackgroundColorForTheme(DWORD row, DWORD col, COLORREF& colour, WORD flags)
{
    colour = RGB(255, 255, 255);
    DWORD first = 0;
    if (!m_staticNewTheme.on || !(m_nThemeMask & 1) || !GetFirstNormalRow(first, flags))
        return FALSE;
    DWORD lastNonNormal = 0;
    // Called for the member it fills, which the lines below read; the local value is not needed.
    GetLastNonNormalRow(lastNonNormal, flags);
    // Rows below the last one that is not normal are normal without asking,
    // and so is every row when no test is asked: only the rest are looked at.
    DWORD asked = row;
    if (!(flags & kNormalCellTests))
        asked = first;
    else if (m_nLastNonNormalRow != 0xFFFFFFFF && m_nLastNonNormalRow < row)
        asked = std::max(first, m_nLastNonNormalRow + 1);
    // Rows from asked on are counted by subtraction. With first 1, last not normal 3 and row 9,
    // asked is 4 and gives 5; if two of rows 1 to 3 are normal the count is 7, odd, so row 9 is
    // banded.
    DWORD count = row > asked ? row - asked : 0;
    if (first < asked && first < row)
        count += CountNormalRowsAbove(first, std::min(asked, row), col, flags);
    if (count % 2 == 1) {
        colour = m_staticNewTheme.bandColour;
        return TRUE;
    }
    return FALSE;
}

// The normal rows among first..row-1 of the column. Every passed cell of a
// filling grid asks for its band, so the counts are kept per column and
// counted again only when the cells' layout has changed since.
DWORD CGXGrid::CountNormalRowsAbove(DWORD first, DWORD row, DWORD col, WORD flags)
{
    SBandCounts& counts = m_bandCounts;
    const bool interiorMatters = (flags & 0x02) != 0;
    // The stored counts hold for one set of flags, first row, last row that is not normal and
    // state of the layout. Changes of cell interiors matter only when the flags test the interior,
    // so colouring cells does not otherwise discard the counts.
    if (counts.flags != flags || counts.first != first || counts.lastNonNormal != m_nLastNonNormalRow ||
        counts.layoutChanges != GetLayoutChangeCount() ||
        (interiorMatters && counts.interiorChanges != GetInteriorChangeCount())) {
        counts.perColumn.clear();
        counts.flags = flags;
        counts.first = first;
        counts.lastNonNormal = m_nLastNonNormalRow;
        counts.layoutChanges = GetLayoutChangeCount();
        counts.interiorChanges = GetInteriorChangeCount();
    }
    if (counts.perColumn.size() <= col)
        counts.perColumn.resize(col + 1);
    std::vector<DWORD>& column = counts.perColumn[col];
    // Entry k of a column holds the normal rows among the first k rows from first, so entry 0 is 0
    // and has to be there before the loop uses back().
    if (column.empty())
        column.push_back(0);
    // row must not be less than first, or the unsigned difference wraps; the caller checks that
    // first is smaller.
    const DWORD wanted = row - first;
    // Extends the sums from where an earlier call stopped. With first 1 and row 4, wanted is 3,
    // and a new column tests rows 1, 2 and 3; asking for row 5 later tests row 4 alone.
    while (column.size() <= wanted) {
        const DWORD r = first + static_cast<DWORD>(column.size()) - 1;
        column.push_back(column.back() + (IsNormalCell(r, col, flags) ? 1 : 0));
    }
    return column[wanted];
}

void CGXGrid::ReapplyThemeAfterRowChange()
{
    // Under a lock the work is put off, so several row changes cost one banding. 29 is the 28 of
    // ResizeToFit plus bit 0x01, which takes off bands that are now in the wrong rows.
    if (IsLockUpdate())
        m_bThemePending = TRUE;
    else
        ApplyTheme(29);
}

void CGXGrid::OnUpdateUnlocked()
{
    // The flag is dropped even if no theme has been applied, so an old request does not linger
    // into the next lock.
    if (m_bThemePending && m_bThemeApplied)
        ApplyTheme(29);
    m_bThemePending = FALSE;
}

void CGXGrid::ApplyTheme(WORD flags)
{
    // Rows changed under the lock are banded first, as they would have been
    // when they changed.
    if (m_bThemePending) {
        // Cleared before the nested call, which would otherwise enter this branch again. With
        // flags 29 no nested call is needed, since this call does the same work.
        m_bThemePending = FALSE;
        if (flags != 29)
            ApplyTheme(29);
    }
    const GX_THEME& theme = m_staticNewTheme;
    if (theme.on && (m_nThemeMask & 1)) {
        // Rows may have been added or removed since the last run, so the remembered rows and
        // counts are forgotten before GetFirstNormalRow searches.
        InitializeTheme();
        DWORD first = 0;
        if (GetFirstNormalRow(first, flags)) {
            const BOOL locked = LockUpdate(TRUE);
            DWORD firstCol = 0;
            const bool clear = (flags & 0x01) && GetFirstNormalCol(firstCol, flags);
            // Only the 24 colour bits are kept, so that the value can be compared with a cell's
            // interior colour.
            const COLORREF band = theme.bandColour & 0xFFFFFF;
            // One pass, each cell's style composed once: the bands of an
            // earlier look taken off (from the first normal column), then
            // every other normal row banded where its cells are white.
            int counter = 0;
            for (DWORD r = first; r <= m_nRows; ++r) {
                const bool banded = counter % 2 == 1;
                for (DWORD c = 0; c <= m_nCols; ++c) {
                    const bool clearing = clear && c >= firstCol;
                    // Cells in rows without a band and outside the clearing area need no change,
                    // so their style is not looked up.
                    if (!clearing && !banded)
                        continue;
                    CGXStyle style = LookupStyleRowCol(r, c);
                    if (!style.GetIncludeInterior())
                        continue;
                    if (clearing && style.GetInterior().GetColor() == band) {
                        SetCellBackgroundColor(r, c, RGB(255, 255, 255));
                        // The local copy is brought in line with the cell just whitened. Without
                        // this the test below would still see the old band colour, and a row that
                        // is to stay banded would be left white.
                        style.SetInterior(CGXBrush(RGB(255, 255, 255)));
                    }
                    // The interior has to be white here whatever the flags say, so a cell coloured
                    // by the user keeps its colour inside a band.
                    if (banded && style.GetInterior().GetColor() == RGB(255, 255, 255) &&
                        IsNormalStyledCell(r, c, flags, style))
                        SetCellBackgroundColor(r, c, theme.bandColour);
                }
                // Column 1 speaks for the row. The counter moves on normal rows only, so when row
                // 3 is not normal, rows 2 and 5 are banded and row 4 is not.
                if (IsNormalCell(r, 1, flags))
                    ++counter;
            }
            LockUpdate(locked);
            Redraw(GX_UPDATENOW);
        }
    }
    // Mask bit 2 colours the grid lines and does not depend on the bands, so it works even if no
    // normal row was found.
    if (theme.on && (m_nThemeMask & 2)) {
        SetGridLineColor(theme.lineColour);
        Redraw(GX_UPDATENOW);
    }
    // From now on InsertRows and DeleteRows reapply the bands after an odd number of rows, and
    // OnUpdateUnlocked carries out a postponed request.
    m_bThemeApplied = TRUE;
}

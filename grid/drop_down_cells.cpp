/*
 * Draws the entries of three drop-down cells: plain texts, bitmaps with optional text, and colour
 * blocks with names. The texts come from the cell's own choice list, while bitmaps and colours are
 * asked of the grid by item number. Each DrawItem has PrepareDropDownEntry paint the background
 * and set the text colour before it draws its content. The bitmap and colour cells need the grid
 * to be a CGXGrid and draw no content in any other.
 */
#include "grid/drop_down_cells.h"

#include "grid/cell_routines.h"
#include "grid/grid.h"
#include "platform/gridkit/gx_grid_core.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/sys_colors.h"

GRID_IMPLEMENT_CONTROL(CGXDropDown, CGXComboBoxWnd)
GRID_IMPLEMENT_CONTROL(CGXBitmapDropDown, CGXComboBoxWnd)
GRID_IMPLEMENT_CONTROL(CGXColorDropDown, CGXComboBoxWnd)

namespace {
// The colours of an entry: inverted window text on the highlight when it is
// drawn selected and focused.
COLORREF PrepareDropDownEntry(CDC* dc, const CRect& rect, UINT state, bool fill)
{
    // Both flags are needed: an entry that is selected but has no focus is drawn in the normal
    // colours.
    const bool selected = (state & ODS_SELECTED) && (state & ODS_FOCUS);
    COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
    if (selected)
        InvertColor(text);
    if (fill)
        dc->FillSolidRect(&rect, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    dc->SetTextColor(text);
    dc->SetBkMode(TRANSPARENT);
    return text;
}

void SetupDropDownKit(CGXComboBoxWnd& control, BOOL fillFromChoices)
{
    control.m_bDispChoice = TRUE;
    control.m_bFillWithChoiceList = fillFromChoices;
    control.m_nFrameWidth = 2;
    control.m_bInactiveDrawFrame = FALSE;
}
} // namespace

// --- enhanced drop-down ------------------------------------------------------------------------------

CGXDropDown::CGXDropDown(CGXGridCore* grid, WORD id) : CGXComboBoxWnd(grid, id, 0x200013)
{
    // TRUE has the kit fill the list from the cell's choice list. The bitmap and colour cells pass
    // FALSE, as their entries come from the grid.
    SetupDropDownKit(*this, TRUE);
    m_bSizeWithFrame = TRUE;
}

void CGXDropDown::DrawItem(CDC* dc, const CRect& rect, int item, UINT state)
{
    PrepareDropDownEntry(dc, rect, state, true);
    // The control's cell can lie outside the grid's present rows and columns; its style is then
    // not looked up, and the entry shows only its background.
    if (!m_pGrid || m_nRow > m_pGrid->GetRowCount() || m_nCol > m_pGrid->GetColCount())
        return;
    // The entry comes from the choice list of the cell being drawn (the kit
    // makes the drawn cell the control's cell for its face).
    const CGXStyle style = m_pGrid->LookupStyleRowCol(m_nRow, m_nCol);
    CRect text = rect;
    // An offset of 0 counts as not set and gives a margin of 4 pixels.
    text.left += m_nTextOffset ? m_nTextOffset : 4;
    CGXDrawingAndFormatting::DrawText(dc, GetTextLine(style.GetChoiceList(), item), &text, DT_VCENTER | DT_SINGLELINE);
}

// --- bitmap drop-down ---------------------------------------------------------------------------------

CGXBitmapDropDown::CGXBitmapDropDown(CGXGridCore* grid, WORD id) : CGXComboBoxWnd(grid, id, 0x200013)
{
    SetupDropDownKit(*this, FALSE);
}

void CGXBitmapDropDown::DrawItem(CDC* dc, const CRect& rect, int item, UINT state)
{
    PrepareDropDownEntry(dc, rect, state, true);
    auto* grid = dynamic_cast<CGXGrid*>(m_pGrid);
    if (!grid)
        return;
    // The special text takes place 0 in the list and moves the bitmaps down by one, so list item 1
    // is the grid's bitmap 0.
    if (UsingSpecialFirstItemText()) {
        if (item == 0) {
            CRect text = rect;
            text.left += 2;
            CGXDrawingAndFormatting::DrawText(dc, m_special, &text, DT_VCENTER | DT_SINGLELINE);
            return;
        }
        --item;
    }
    GX_BITMAP_INFO info;
    if (!grid->GetDropDownBitmapInfo(item, info))
        return;
    int offset = m_nTextOffset;
    if (info.pBitmap && !info.pBitmap->Image().isNull()) {
        const int w = info.pBitmap->Width(), h = info.pBitmap->Height();
        // A bitmap without text is centred: one 20 wide in a rectangle 100 wide starts 40 from the
        // left. With text it starts at the left edge to leave room.
        const int x = info.text.IsEmpty() ? rect.left + (rect.Width() - w) / 2 : rect.left;
        if (info.transparent != 0) {
            CGXDrawingAndFormatting::DrawTransparentBitmap(dc, info.pBitmap->Image(), x, rect.top, info.transparent);
        } else {
            // Only a bitmap drawn without transparency shows the selection, by inverted pixels; a
            // transparent one lets the highlight behind it show through.
            const bool selected = (state & ODS_SELECTED) && (state & ODS_FOCUS);
            const RECT dest = {x, rect.top, x + w, rect.top + h};
            dc->DrawImage(&dest, info.pBitmap->Image(), nullptr, selected ? NOTSRCCOPY : SRCCOPY);
        }
        // Without a set offset the text starts 5 pixels after the bitmap, so at 21 for one 16
        // wide. With neither offset nor bitmap it starts at the left edge.
        if (offset == 0)
            offset = w + 5;
    }
    CRect text = rect;
    text.left += offset;
    CGXDrawingAndFormatting::DrawText(dc, info.text, &text, DT_VCENTER | DT_SINGLELINE);
}

void CGXBitmapDropDown::OnGetListboxRect(CRect& rect)
{
    auto* grid = dynamic_cast<CGXGrid*>(m_pGrid);
    GX_BITMAP_INFO first;
    // The first bitmap's height stands for every item: four items at 20 pixels add 81 to the
    // bottom. Without a first bitmap the rectangle keeps its height, subject to the limit below.
    if (grid && grid->GetDropDownBitmapInfo(0, first) && first.pBitmap && !first.pBitmap->Image().isNull())
        rect.bottom += grid->GetNumberOfBitmapDropDownItems() * first.pBitmap->Height() + 1;
    // At most twice the grid's default row height.
    if (m_pGrid) {
        const int cap = 2 * m_pGrid->GetDefaultRowHeight();
        if (rect.Height() > cap)
            rect.bottom = rect.top + cap;
    }
}

// --- colour drop-down ----------------------------------------------------------------------------------

CGXColorDropDown::CGXColorDropDown(CGXGridCore* grid, WORD id) : CGXComboBoxWnd(grid, id, 0x200013)
{
    SetupDropDownKit(*this, FALSE);
    m_bOneLineHigh = TRUE;
}

void CGXColorDropDown::DrawItem(CDC* dc, const CRect& rect, int item, UINT state)
{
    auto* grid = dynamic_cast<CGXGrid*>(m_pGrid);
    GX_COLOR_INFO info;
    // Tested before anything is painted, so an item without a colour leaves its rectangle
    // untouched, background included.
    if (!grid || !grid->GetDropDownColor(item, info))
        return;
    PrepareDropDownEntry(dc, rect, state, true);
    // The block stays one pixel clear of the top and bottom. The name follows after a gap of a
    // fifth of the block's width: with a width of 20 it starts 24 from the left.
    CRect block(rect.left, rect.top + 1, rect.left + m_nBlockWidth, rect.bottom - 1);
    dc->FillSolidRect(&block, info.colour);
    // The black brush is a stock object owned by the system, so it is not deleted here.
    dc->FrameRect(&block, static_cast<CBrush*>(GetStockObject(BLACK_BRUSH)));
    dc->TextOut(rect.left + m_nBlockWidth + m_nBlockWidth / 5, rect.top + 1, info.name);
}

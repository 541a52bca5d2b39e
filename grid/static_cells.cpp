/*
 * Paints simple read-only cells straight from their style, with no state of their own. The colour
 * cell reads its value as a number, the arrow is laid over the normal static drawing, and the
 * split cell places two texts in halves of the cell.
 */
#include "grid/static_cells.h"

#include "grid/cell_routines.h"
#include "platform/gridkit/gx_grid_core.h"
#include "platform/gridkit/gx_style.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"

GRID_IMPLEMENT_CONTROL(CGXColorCell, CGXStatic)
GRID_IMPLEMENT_CONTROL(CGXArrow, CGXStatic)
GRID_IMPLEMENT_CONTROL(CGXSplitCell, CGXStatic)
GRID_IMPLEMENT_CONTROL(CGXInvisible, CGXStatic)

// --- colour -----------------------------------------------------------------------

CRect CGXColorCell::ComputeSwatch(const CRect& rect)
{
    // A cell 100 wide and 30 high gives e = (100 - 61) / 2 = 19 and v = 12, so the swatch runs
    // from 19 to 81 across and from 12 to 19 down.
    CRect swatch = rect;
    const int width = rect.Width();
    const int e = (width - (width * 60 / 100 + 1)) / 2;
    swatch.left += e;
    swatch.right -= e;
    const int v = static_cast<int>((rect.Height() - 5) * 0.5);
    swatch.top += v;
    swatch.bottom = rect.bottom - v + 1;
    return swatch;
}

void CGXColorCell::Draw(CDC* dc, CRect rect, ROWCOL, ROWCOL, const CGXStyle& style, const CGXStyle*)
{
    if (!m_pGrid)
        return;
    DrawBackground(dc, rect, style);
    const auto colour = static_cast<COLORREF>(TextToInt(style.GetValue()));
    const CRect swatch = ComputeSwatch(rect);
    CBrush brush(colour);
    CPen pen(PS_SOLID, 1, RGB(0xD5, 0xDB, 0xE2));
    CBrush* oldBrush = dc->SelectObject(&brush);
    CPen* oldPen = dc->SelectObject(&pen);
    dc->RoundRect(&swatch, CPoint(2, 2));
    // The brush and pen are locals, so they must be out of the dc before they are destroyed at the
    // end of the method.
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
}

// --- arrow ------------------------------------------------------------------------------

void CGXArrow::DrawArrowHead(CDC* dc, int x, int y, BOOL up)
{
    // With the tip at (50, 10) and up set, the lines lie in rows 11, 12 and 13 and span 49 to 51,
    // 48 to 52 and 47 to 53. Each is drawn back again because LineTo omits its end point.
    for (int i = 1; i <= 3; ++i) {
        const int row = up ? y + i : y - i;
        dc->MoveTo(x - i, row);
        dc->LineTo(x + i, row);
        dc->LineTo(x - i, row);
    }
}

void CGXArrow::Draw(CDC* dc, CRect rect, ROWCOL row, ROWCOL col, const CGXStyle& style, const CGXStyle* standard)
{
    CGXStatic::Draw(dc, rect, row, col, style, standard);
    if (!style.GetIncludeUserAttribute(GX_UA_ARROW_TYPE))
        return;
    const int type = TextToInt(style.GetUserAttribute(GX_UA_ARROW_TYPE));
    if (type == GX_ARROW_NONE)
        return;
    const int l = rect.Height() / 8;
    const int y1 = rect.top + l, y2 = rect.bottom - l, x = rect.right - 9;
    dc->MoveTo(x, y1);
    // One past y2, so that the pixel at y2, the tip of a down arrow, is set too.
    dc->LineTo(x, y2 + 1);
    if (type == GX_ARROW_UP)
        DrawArrowHead(dc, x, y1, TRUE);
    else
        DrawArrowHead(dc, x, y2, FALSE);
}

// --- split --------------------------------------------------------------------------------

void CGXSplitCell::Draw(CDC* dc, CRect rect, ROWCOL, ROWCOL, const CGXStyle& style, const CGXStyle*)
{
    const CString left = style.GetValue();
    // The second text is read only for a style whose control is 50218; for others the right half
    // stays empty.
    const CString right = style.GetControl() == 50218 && style.GetIncludeUserAttribute(50288)
                              ? style.GetUserAttribute(50288)
                              : CString();
    if (style.GetIncludeInterior())
        dc->FillSolidRect(&rect, style.GetInterior().GetColor());
    const COLORREF oldColour = dc->GetTextColor();
    if (style.GetIncludeTextColor())
        dc->SetTextColor(style.GetTextColor());
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    CRect text = rect;
    text.left += 2;
    text.right -= style.GetIncludeHorizontalAlignment() && style.GetHorizontalAlignment() == GX_RIGHT ? 3 : 1;
    // A width of 100 from 0 gives a text area of 2 to 99 and middle = 50: the halves are 2 to 50
    // and 51 to 99, one pixel apart. With right alignment the area ends at 97.
    const int middle = text.left + (text.right - text.left) / 2;
    CGdiObject* oldFont = dc->GetCurrentFont();
    CGXDrawingAndFormatting::SelectStyleFont(dc, style);
    CRect leftRect(text.left, text.top, middle, text.bottom);
    CRect rightRect(middle + 1, text.top, text.right, text.bottom);
    CGXDrawingAndFormatting::DrawText(dc, left, &leftRect, DT_WORDBREAK | DT_VCENTER);
    CGXDrawingAndFormatting::DrawText(dc, right, &rightRect, DT_WORDBREAK | DT_VCENTER);
    if (oldFont)
        dc->SelectObject(oldFont);
    dc->SetTextColor(oldColour);
    dc->SetBkMode(oldMode);
}

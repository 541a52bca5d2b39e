/*
 * Draws a check box set in from the cell's left edge, with the style's choice list text as its
 * label. Draw and ComputeCheckBoxRect both use GetCheckBoxOffset, so box and label move together.
 * The offset depends on the font in the device context, so Draw selects the style's font before it
 * measures.
 */
#include "grid/extended_check_box.h"

#include "grid/cell_routines.h"
#include "platform/gridkit/gx_grid_core.h"
#include "platform/gridkit/gx_style.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"

GRID_IMPLEMENT_CONTROL(CGXExtendedCheckBox, CGXCheckBox)

int CGXExtendedCheckBox::GetCheckBoxOffset(CDC* dc) const
{
    TEXTMETRIC metrics;
    if (!dc || !dc->GetTextMetrics(&metrics))
        return 0;
    return 3 * metrics.tmAveCharWidth;
}

CRect CGXExtendedCheckBox::ComputeCheckBoxRect(CDC* dc, const CRect& rect, const CString& text, const CGXStyle& style)
{
    CRect box = CGXCheckBox::ComputeCheckBoxRect(dc, rect, text, style);
    box.OffsetRect(GetCheckBoxOffset(dc), 0);
    return box;
}

void CGXExtendedCheckBox::Draw(CDC* dc, CRect rect, ROWCOL, ROWCOL, const CGXStyle& style, const CGXStyle*)
{
    const int state = GetCheckState(style);
    UINT format = GetStyleAlignmentFormat(style, 0);
    CGdiObject* oldFont = dc->GetCurrentFont();
    CGXDrawingAndFormatting::SelectStyleFont(dc, style);
    DrawBackground(dc, rect, style);
    dc->SetBkMode(TRANSPARENT);
    dc->SetBkColor(style.GetInterior().GetColor());
    dc->SetTextColor(style.GetTextColor());
    CRect text = GetTextRect(rect, style);
    const CString label = style.GetChoiceList();
    DrawCheckBox(dc, ComputeCheckBoxRect(dc, rect, label, style), state, IsCellEnabled(style));
    // The label starts after the indent plus one and a half box widths; an average character width
    // of 6 makes the indent 18. A label that would start at or past the right edge is not drawn.
    text.left += GetCheckBoxOffset(dc) + kBoxSize * 3 / 2;
    if (!label.IsEmpty() && text.left < rect.right) {
        format |= DT_NOPREFIX | (style.GetWrapText() ? DT_WORDBREAK : DT_SINGLELINE);
        CGXDrawingAndFormatting::DrawText(dc, label, &text, format);
    }
    if (oldFont)
        dc->SelectObject(oldFont);
}

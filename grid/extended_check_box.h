// The extended check box: the kit's 3-D check box with its box indented
// from the cell's left edge by three average character widths, for drawing
// and for the mouse alike.
#pragma once

#include "platform/gridkit/gx_check_box.h"

class CGXExtendedCheckBox : public CGXCheckBox
{
    GRID_DECLARE_CONTROL(CGXExtendedCheckBox)
    CGXExtendedCheckBox(CGXGridCore* grid, WORD id = 50221) : CGXCheckBox(grid, id, TRUE, 0, 0) {}

    // Three times the average character width of the font selected in the
    // device context; 0 without one.
    int GetCheckBoxOffset(CDC* dc) const;
    CRect ComputeCheckBoxRect(CDC* dc, const CRect& rect, const CString& text, const CGXStyle& style) override;
    void Draw(CDC* dc, CRect rect, ROWCOL row, ROWCOL col, const CGXStyle& style,
              const CGXStyle* standardStyle) override;
};

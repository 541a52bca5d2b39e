// Small static cells: a colour swatch, a text with an up or down arrow at
// its right, two texts side by side, and a cell that draws nothing.
#pragma once

#include "platform/gridkit/gx_control.h"

enum GX_ARROW_TYPE { GX_ARROW_UP = 0, GX_ARROW_DOWN = 1, GX_ARROW_NONE = 2 };
inline constexpr WORD GX_UA_ARROW_TYPE = 50266;

class CGXColorCell : public CGXStatic
{
    GRID_DECLARE_CONTROL(CGXColorCell)
    CGXColorCell(CGXGridCore* grid, WORD id = 50222) : CGXStatic(grid, id) {}
    // The swatch of a cell rectangle: 60 % of the width plus one, centred,
    // and five pixels (less the rounding) high in the middle.
    static CRect ComputeSwatch(const CRect& rect);
    void Draw(CDC* dc, CRect rect, ROWCOL row, ROWCOL col, const CGXStyle& style,
              const CGXStyle* standardStyle) override;
};

class CGXArrow : public CGXStatic
{
    GRID_DECLARE_CONTROL(CGXArrow)
    CGXArrow(CGXGridCore* grid, WORD id = 50209) : CGXStatic(grid, id) {}
    // Three widening lines away from the tip at (x, y), both end points set.
    static void DrawArrowHead(CDC* dc, int x, int y, BOOL up);
    void Draw(CDC* dc, CRect rect, ROWCOL row, ROWCOL col, const CGXStyle& style,
              const CGXStyle* standardStyle) override;
};

class CGXSplitCell : public CGXStatic
{
    GRID_DECLARE_CONTROL(CGXSplitCell)
    CGXSplitCell(CGXGridCore* grid, WORD id = 50218) : CGXStatic(grid, id) {}
    void Draw(CDC* dc, CRect rect, ROWCOL row, ROWCOL col, const CGXStyle& style,
              const CGXStyle* standardStyle) override;
};

class CGXInvisible : public CGXStatic
{
    GRID_DECLARE_CONTROL(CGXInvisible)
    CGXInvisible(CGXGridCore* grid, WORD id = 50203) : CGXStatic(grid, id) {}
    void Draw(CDC*, CRect, ROWCOL, ROWCOL, const CGXStyle&, const CGXStyle*) override {}
};

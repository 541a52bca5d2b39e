#pragma once
// The symbols that stand for the fill and line styles of bands and traces
// in legends and style lists: a filled box, hatchings and dashed lines,
// drawn in the style's colour into a rectangle.

#include "platform/afx/types.h"
#include "platform/afx/geometry.h"

class CDC;

// The style id of a style's place in the lists (0 to 9); any other number is
// returned unchanged.
UINT GetLegendStyleId(int styleIndex);
// Draws the symbol of a style id into the rectangle, its lines in a solid pen
// two units wide in the colour; the fill styles end with the rectangle's
// outline in the device context's current pen (an id that names no style
// draws only that outline).
void DrawLegendStyleSymbol(CDC* dc, const CRect& rect, UINT styleId, COLORREF colour);
// Four lines in the current pen round the rectangle, closing at its start.
void DrawRectangleOutline(CDC* dc, int left, int top, int right, int bottom);

// Drawing a picture with one colour left out: the mimic pictures of the oven
// bars and the memo pictures are drawn this way over the chart.
#pragma once

#include "platform/afx/types.h"

class CBitmap;
class CDC;

// Draws the bitmap with its top-left corner at (x, y), leaving out every
// pixel of the transparent colour; each row goes down as runs of one colour.
// Nothing is drawn without a DC or bitmap.
void DrawTransparentBitmap(CDC* dc, const CBitmap* bitmap, int x, int y, COLORREF transparent);


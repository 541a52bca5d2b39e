// A probe's marker symbol (the ESymbol values 0 to 7 of the probe display
// properties), optionally through a short line sample, so that a legend entry
// or list item looks like the probe's trace on the chart.
#pragma once

#include "platform/afx/types.h"

class CDC;

// Without fitToBox the symbol's centre line is y = top and bottom is unused;
// with it the line, symbol and pen are scaled to the box. The DC is left as
// it was found.
void DrawProbeSymbol(CDC* dc, int symbol, COLORREF colour, int left, int top, int right, int bottom, BOOL filled,
                     BOOL fitToBox, BOOL drawLine);

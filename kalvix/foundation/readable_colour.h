#pragma once
// Colours that read on a background. Colours are 0x00BBGGRR.

#include "platform/afx/types.h"

// A probe's colour as text on a background: the colour itself where it
// stands out from the background (a contrast of at least 3 to 1), else the
// same hue darkened (on a light background) or lightened (on a dark one)
// until it does, so that a light palette colour (the light cyan or
// yellow) still reads on a button's face or on paper.
COLORREF ReadableColourOn(COLORREF colour, COLORREF background);
// The contrast of two colours, from 1 (the same) to 21 (black on white).
double ColourContrast(COLORREF a, COLORREF b);

// The colour scale the thermograph and the probe surface draw in the chart's
// legend area: rows of palette colours with their values, in a rounded
// frame, with the legend's shadow.
#pragma once

#include "platform/afx/geometry.h"

class CCalculatedPalette;
class CGraph;
class CUnitsFormatter;

struct SPaletteScale
{
    double step = 0.1;
    int rows = 0;
    double first = 0;   // the value of the top row
};

// The step for rows that fit between low and high: the first of 2000, 1000,
// 500 ... 0.1 that reaches high exactly, else the one before the first that
// falls short; then the rows from the first value down.
double ChooseScaleStep(double low, double high, int rowsThatFit);
SPaletteScale LayOutPaletteScale(double low, double high, int rowsThatFit);

// Draws the scale for values low..high beside the chart, in the legend
// rectangle's column down to the bottom of the chart; a range below 0.1
// draws only the outline.
void DrawPaletteScale(CGraph* chart, const CRect& legend, const CCalculatedPalette& palette,
                      const CUnitsFormatter& formatter, double low, double high);

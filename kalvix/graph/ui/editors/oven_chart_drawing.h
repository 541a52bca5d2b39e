// The oven pictures the oven editors and the oven previews draw on their
// charts: the block arrow of the direction of travel, the base oven with its
// ramps, and the process kinds' machines. Pixel coordinates of the canvas;
// every routine puts back the canvas pen and brush it changes.
#pragma once

#include "kalvix/graph/ui/plugins/g_plugin_utils.h"
#include "platform/afx/geometry.h"
#include "platform/chart/canvas.h"

#include <string>

class COven;

// The label of an oven zone on the charts: empty for an unheated zone; the
// zone's name when names are used, else (or when it has none) "#n" with n
// its place among the heated zones.
std::string MakeOvenZoneLabel(const COven& oven, int index, int useNames);

// A block arrow pointing right: tip (tipX, y), length a, with the canvas's pen.
void DrawOvenBlockArrow(CTCanvas canvas, long tipX, long y, long a, long z);
// The base arrow: with the picture a small one above the plot's left end,
// else a large one from x0 back to the canvas edge at mid height.
void DrawOvenBaseArrow(CTCanvas canvas, const SPixelBox& box, bool picture, long x0, long textHeight);
// The base oven above the plot: entry and exit ramps and the body between
// canvas top + topOffset and the plot; the product box inside the plot when
// asked; the entry line when asked.
void DrawOvenSchematic(CTCanvas canvas, const SPixelBox& box, long canvasTop, COLORREF back, bool productBox,
                       bool entryLine);
// A kiln car in a rectangle: the load starts loadTop of the height down.
void DrawOvenKilnCar(CTCanvas canvas, long left, long top, long right, long bottom, double loadTop);
// The wave-solder machine right of the plot in the canvas rectangle shrunk
// by 10 pixels.
void DrawOvenWaveSolderMachine(CTCanvas canvas, const SPixelBox& box, const CRect& canvasRect, COLORREF back);
// The belt furnace's belt and drums below the plot: the drum centres lie
// leftInset + d and rightInset + d inside the canvas.
void DrawOvenFurnaceBelt(CTCanvas canvas, const SPixelBox& box, const CRect& canvasRect, COLORREF back,
                         long leftInset, long rightInset);

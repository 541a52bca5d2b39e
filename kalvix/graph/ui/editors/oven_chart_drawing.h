// What the oven editors and the oven previews share: the conversions
// between positions and times along the line, the zone labels, and the
// pictures they draw on their charts: the block arrow of the direction of travel, the base oven with its
// ramps, and the process kinds' machines. Pixel coordinates of the canvas;
// every routine puts back the canvas pen and brush it changes.
#pragma once

#include "kalvix/graph/ui/plugins/g_plugin_utils.h"
#include "platform/afx/geometry.h"
#include "platform/chart/canvas.h"

#include <string>

class CMillimeters;
class CMilliseconds;
class COven;

// A position along the line as the time to reach it at the line speed
// (mm/ms), truncated to a whole millisecond; 0 at speed 0.
CMilliseconds OvenDistanceToTime(double speed, const CMillimeters& distance);
CMillimeters OvenTimeToDistance(double speed, const CMilliseconds& time);

// The label of an oven zone on the charts: empty for an unheated zone; the
// zone's name when names are used, else (or when it has none) "#n" with n
// its place among the heated zones.
std::string MakeOvenZoneLabel(const COven& oven, int index, int useNames);

// The arc of the ellipse in the box (left, top)-(right, bottom) from where
// the ray from its centre through (xs, ys) meets it, anticlockwise on the
// screen, to where the ray through (xe, ye) meets it; with the canvas's pen.
void DrawOvenArc(CTCanvas canvas, long left, long top, long right, long bottom, long xs, long ys, long xe, long ye);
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
// by 10 pixels: its housing outlined 2 pixels wide, or (the editors') 1 pixel
// wide on a floor line 2 pixels wide.
void DrawOvenWaveSolderMachine(CTCanvas canvas, const SPixelBox& box, const CRect& canvasRect, COLORREF back,
                               bool floorLine = false);
// The belt furnace's belt, drums and the belt's wraps round them below the
// plot: the drum centres lie leftInset + d and rightInset + d inside the
// canvas.
void DrawOvenFurnaceBelt(CTCanvas canvas, const SPixelBox& box, const CRect& canvasRect, COLORREF back,
                         long leftInset, long rightInset);

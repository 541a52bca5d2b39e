#pragma once
// Arcs of IDF outlines as polygon points. An angle value a on a point is the
// included angle of a circular arc from the previous point to this one,
// counter-clockwise when positive, clockwise when negative; 360 is a full
// circle round the previous point through this one.
//
// Angular positions on a circle are measured clockwise from the positive x
// axis with y pointing up (a point at standard angle t lies at position -t).

#include "kalvix/foundation/millimeters_size.h"

#include <vector>

// Points 5 degrees apart along the arc from (x1, y1) to (x2, y2), in the
// caller's integer units, starting at the start position truncated to whole
// degrees; the exact end point is not added. Returns the number of points
// written to out (resized to it); 0, out untouched, for an angle of 0, one
// above 360 in size, or a chord of length 0 that is not a full circle.
int GenerateArcPoints(int x1, int y1, int x2, int y2, double angle, std::vector<CMillimetersSize>& out);

// The angular position of (px, py) on the circle round (cx, cy), 0..360.
double AngleOnCircle(double px, double py, double cx, double cy, double radius);

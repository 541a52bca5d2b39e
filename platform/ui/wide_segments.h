// Straight segments of a solid pen wider than a pixel, flat-ended and not
// smoothed. The painter strokes each such segment through its general
// outline filler, about a microsecond a segment whatever its length; a
// picture made of tens of thousands of short segments (the lines of the 3-D
// graph) is filled here straight into the painter's picture by the same
// rule, the pixels whose centres lie inside the widened segment. The pixels
// agree with the painter's own but for an odd one at a corner.
#pragma once

class QColor;
class QLineF;
class QPainter;

namespace kalvix::ui {

// Draws the segments as the painter would with a solid pen of that width
// and colour and flat caps: straight into the picture when the painter
// draws on a 32-bit picture without a transform, clip, smoothing or
// transparency and the pen is wider than one pixel, else by the painter.
void DrawWideSegments(QPainter& painter, const QLineF* segments, int count, double width, const QColor& colour);

// Whether DrawWideSegments fills straight into the painter's picture.
bool CanFillWideSegmentsDirectly(const QPainter& painter, double width, const QColor& colour);

} // namespace kalvix::ui

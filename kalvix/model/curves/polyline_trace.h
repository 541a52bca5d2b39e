// A trace through a list of points: one segment per pair of neighbouring
// points starting at the first point's time with the gap to the next as its
// interval; the last segment holds both of its end values.
#pragma once

#include <vector>

class CProbeResult;
struct CBandShapePoint;

// A new trace (probe number 0, enabled); empty with fewer than two points.
CProbeResult* MakePolylineTrace(const std::vector<CBandShapePoint>& points);

#pragma once
// The rules of the wizards' results chart that need no window: which zooms
// are accepted, where the level lines go, the displayed range with its
// margins, and how far a tolerance point may be dragged and a segment split
// or merged.

#include <vector>

// What the chart shows: times in ms, values in the display unit.
struct SGraphResultsRange
{
    double start = 0.0;
    double end = 0.0;
    double low = 0.0;
    double high = 0.0;
};

// A zoom rectangle at least 100 ms wide and 0.1 high.
bool IsAcceptedGraphZoom(const SGraphResultsRange& zoom);
// The coloured-line index of each of n levels: the last lines of the 20
// for fewer than 20 levels, the first 20 levels otherwise.
std::vector<int> GraphLevelLineIndices(int levels);
inline constexpr int kGraphLevelLines = 20;
// Margins: 5% of the value span below and above (twice above when a
// temperature limit raised the top), 3% of the time span before and after.
SGraphResultsRange WidenGraphRange(const SGraphResultsRange& range, bool limitRaisedTop);

// Dragging a tolerance point: a value stays within the product's limits; a
// time stays 1000 ms clear of the points on either side (a negative
// neighbour time: none); the time axis reaches 1000 ms past a point dragged
// beyond it.
inline constexpr long long kGraphPointClearanceMs = 1000;
double ClampGraphPointValue(double value, double productMinimum, double productMaximum);
long long ClampGraphPointTime(long long time, long long previous, long long next);
long long ExtendGraphTimeAxis(long long time, long long axisEnd);
// A segment longer than 4000 ms can be split at its middle (whole ms); a
// trace of more than 2 points can lose one by a merge.
inline constexpr long long kGraphShortestSplitMs = 4000;
bool CanSplitGraphSegment(long long lengthMs);
bool CanMergeGraphSegment(int points);
long long GraphSegmentMiddle(long long start, long long end);

// The points of a tolerance band trace, each a time (ms) and a value in
// Celsius. Segment k of a band runs from point k to point k + 1; a band
// written back keeps one segment a point, each reaching the next point.
class CProbeResult;
struct SGraphBandPoint
{
    long long time = 0;
    double value = 0.0;
};
std::vector<SGraphBandPoint> ReadGraphBandPoints(const CProbeResult& trace);
void WriteGraphBandPoints(CProbeResult& trace, const std::vector<SGraphBandPoint>& points);
// The two points of segment k; false when the trace has no such segment.
bool GetGraphBandSegment(const CProbeResult& trace, int segment, SGraphBandPoint& start, SGraphBandPoint& end);
// The value half way along segment k, linear between its points; false
// when the segment is missing or one of its values is not set.
bool InterpolateGraphSegmentMiddle(const CProbeResult& trace, int segment, long long& middle, double& value);
// Splits segment k at the middle time with the value; false (nothing
// changed) when the segment is missing or not longer than 4000 ms.
bool SplitGraphBandSegment(CProbeResult& trace, int segment, long long middle, double value);
// Removes the point where segment k starts (the second point for the
// first segment), the previous segment reaching on to the following point;
// the segment now selected, -1 when nothing changed (2 points or fewer).
int MergeGraphBandSegment(CProbeResult& trace, int segment);
// Moves point k to the time, kept 1000 ms clear of its neighbours; the
// time it got, -1 when there is no such point.
long long MoveGraphBandPoint(CProbeResult& trace, int point, long long time);

// A reflow tolerance curve stated as a process specification: an upper and
// a lower bound, each a chain of corner points joined by straight segments
// (start and end temperature, duration and slope of each). Point i of a
// bound is sample i of its trace, and sample i's own interval segment lasts
// until point i + 1. The upper bound is trace 0 with traces 1 and 2 equal to
// it, the lower bound trace 4 with trace 3 equal to it.
//
// The operations here edit such a curve as its grid does; temperatures are
// degrees C, times milliseconds and slopes degrees C per millisecond.
#pragma once

#include <vector>

class CProbeResult;
class CToleranceCurve;

struct SSpecificationPoint
{
    long long time = 0;
    double value = 0.0;
};
using SpecificationPoints = std::vector<SSpecificationPoint>;

enum ESpecificationBound { kSpecificationUpper = 0, kSpecificationLower = 4 };

// The points of a trace (none without one).
SpecificationPoints ReadSpecificationPoints(const CProbeResult* trace);
// The trace becomes the points, one interval segment per point; the last
// one as long as the one before it.
void WriteSpecificationPoints(CProbeResult& trace, const SpecificationPoints& points);
// Point `point` of a trace moves to the time, every other point keeping
// its time (the trace becomes one interval segment per point); 0 and
// nothing changed for a point the trace does not have.
int SetTracePointTime(CProbeResult& trace, int point, long long timeMs);

// The built-in specification window over the duration: outer points at 0,
// 16.21, 48.6, 54, 70.2, 75.6 and 100 % of it at 25, 150, 200, 250, 250,
// 200 and 25 degrees C (traces 0 to 2), inner points from 16.21 % to
// 87.83 % at 25, 100, 150, 220, 220, 150 and 25 degrees C (traces 3 and 4);
// times truncated. The curve is marked valid and pointwise.
void FillSpecificationWindow(CToleranceCurve& curve, long long durationMs);

// Grid columns: segment j in column 2j + 1, a separator after it, then the
// time above liquidus and the peak. The segment of a column, -1 for the
// label column, a separator, a summary column or a column past the
// segments.
int SpecificationSegmentOfColumn(int column, int segmentCount);
inline int SpecificationColumnOfSegment(int segment) { return 2 * segment + 1; }
// The larger segment count of the two bounds.
int SpecificationSegmentCount(const CToleranceCurve& curve);

// The value of the chain at a time: needs two points; outside the chain
// the end value when clamp is set, else false. segment (optional) gets the
// segment found.
bool InterpolateSpecificationPoints(const SpecificationPoints& points, double time, double& value, bool clamp,
                                    int* segment = nullptr);
// The time between the first segment that crosses the liquidus upwards or
// downwards and the next one that crosses it; 0 with fewer than two
// crossings.
double SpecificationTimeAboveLiquidus(const SpecificationPoints& points, double liquidus);
// The highest value; the invalid marker without points.
double SpecificationPeak(const SpecificationPoints& points);

// A typed temperature of point `point` of a bound, kept on its side of the
// other bound (raised to it for the upper bound, lowered for the lower)
// and written into the bound's traces. 0 and nothing changed when the other
// bound has fewer than two points or the point does not exist; applied
// gets the value stored.
int SetSpecificationTemperature(CToleranceCurve& curve, int bound, int point, double celsius, double& applied);
// A typed duration of a segment (at least 1000 ms); the points after it
// move by the change. 0 when the segment does not exist.
int SetSpecificationDuration(CToleranceCurve& curve, int bound, int segment, long long durationMs);
// A typed slope of a segment: the segment's duration becomes its rise over
// the slope (whole milliseconds, at least 1000 ms). 0 and nothing changed
// for a slope of 0, a flat segment or a segment that does not exist.
int SetSpecificationSlope(CToleranceCurve& curve, int bound, int segment, double slopePerMs);

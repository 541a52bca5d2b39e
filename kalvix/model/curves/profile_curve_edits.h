// Point edits of a profile-adjusted temperature curve: a curve whose five
// band traces are the same chain of points, one interval segment per point.
// Every edit is made to all five traces alike. Times are milliseconds,
// temperatures degrees C.
#pragma once

#include <memory>

class CToleranceCurve;

inline constexpr long long kProfilePointGap = 1000;
inline constexpr long long kLongestProfileTime = 864000000;   // 10 days
inline constexpr double kHighestProfileTemperature = 2000.0;

// The defined bell profile as such a curve (null for fewer than one segment).
std::unique_ptr<CToleranceCurve> MakeBellProfileCurve(int segments, long long durationMs, double peakCelsius);

int GetProfilePointCount(const CToleranceCurve& curve);
// A point at the mean time (whole ms) and mean temperature of segment i
// (clamped to the last segment) is inserted; 0 with fewer than two points.
int SplitProfileSegment(CToleranceCurve& curve, int segment);
// A point one interval after the last, at its temperature; 0 with fewer
// than two points.
int AppendProfilePoint(CToleranceCurve& curve);
// Removes point `selection` (the last one when it lies beyond) and moves
// the selection back by one; 0 and nothing done for a selection of 0 or
// less or fewer than three points.
int DeleteProfilePoint(CToleranceCurve& curve, int& selection);
// The point's new time (ignored when 0 or less): earlier points closer
// than 1 s move to 1 s before their successor (not below 0), later ones to
// 1 s after their predecessor.
int SetProfilePointTime(CToleranceCurve& curve, int point, long long timeMs);
// Point `point` moves to the previous point's time plus the interval and
// every later point by the same amount; 0 for point 0 or a missing point.
int SetProfileInterval(CToleranceCurve& curve, int point, long long intervalMs);
// 0 and nothing changed outside 0 to 2000 degrees C or for a missing point.
int SetProfilePointTemperature(CToleranceCurve& curve, int point, double celsius);
// Every interval scaled so that the last point falls at the duration (the
// first point stays at 0); 0 when the last point lies at 0.
int RescaleProfileDuration(CToleranceCurve& curve, long long durationMs);
// The time of the last point (0 without points).
long long GetProfileDuration(const CToleranceCurve& curve);
// Traces 0, 1, 3 and 4 become copies of the ideal trace's points.
void CopyIdealToProfileTraces(CToleranceCurve& curve);

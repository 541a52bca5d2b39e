#pragma once
// Where the memo windows put a memo on the chart.

class CMemo;
class CMilliseconds;
class CZoom;

// A memo with a pointer (type 0) at a time: its text at 90 % of the zoom's
// value range, the point it shows at the middle.
void PlaceMemoInZoom(CMemo& memo, const CZoom& zoom, const CMilliseconds& time);
// The middle of the zoom's time range.
CMilliseconds ZoomMiddleTime(const CZoom& zoom);
// After the memo's type was changed from oldType: to type 0 it is placed at
// its own time and a colour of 0 becomes white; from type 0 to type 1 its
// text moves to the time of the point it showed, keeping its value.
void ApplyMemoTypeChange(CMemo& memo, int oldType, const CZoom& zoom);

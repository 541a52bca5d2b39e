// The zoom a run-editing tool works in: the run's extents with room around
// them, so that the line the tool moves is in view.
#pragma once

struct SToolZoom
{
    long long startMs = 0;
    long long endMs = 0;
    double low = 0.0;
    double high = 0.0;
};

// The extents widened by 3 % of the value range at each side (by 1 more
// when that range is below 2), starting 2000 ms earlier.
SToolZoom FitZoomForTool(const SToolZoom& extents);

/*
 * Pads a copy of the extents, so endMs passes through unchanged and a flat range still opens up.
 */
#include "kalvix/app/tool_zoom.h"

SToolZoom FitZoomForTool(const SToolZoom& extents)
{
    SToolZoom zoom = extents;
    const double range = extents.high - extents.low;
    double margin = range * 0.03;
    if (range < 2.0)
        margin += 1.0;
    zoom.low -= margin;
    zoom.high += margin;
    zoom.startMs -= 2000;
    return zoom;
}

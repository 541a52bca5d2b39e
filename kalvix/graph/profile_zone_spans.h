// The profile zones of a reflow recipe over its oven, without the chart: on
// which of the two rows each zone's span is drawn, where a span starts and
// ends along the oven, and the rows' pixel positions.
#pragma once

#include <vector>

// A profile zone: its first and last oven zone.
struct SProfileZoneRange
{
    int first = 0;
    int last = 0;
};

// The row (0 or 1) of each profile zone, -1 for a zone that overlaps spans
// on both rows. zoneEdges: the oven zones the editor shows; entryExitHidden:
// the editor leaves the oven's entry and exit zones out (zone indices then
// start one lower). A zone outside the shown zones takes the rows it can.
std::vector<int> AssignProfileZoneRows(int zoneEdges, bool entryExitHidden,
                                       const std::vector<SProfileZoneRange>& zones);

// The span of a profile zone in millimetres along the oven from the zones'
// start positions and lengths; in time mode the same divided by the line
// speed (mm per ms), truncated to whole milliseconds (0 when it cannot be
// worked out).
struct SProfileZoneSpan
{
    double start = 0.0;
    double end = 0.0;
};
SProfileZoneSpan ProfileZoneDistanceSpan(const std::vector<double>& zoneStarts,
                                         const std::vector<double>& zoneLengths, const SProfileZoneRange& zone);
SProfileZoneSpan ProfileZoneTimeSpan(const std::vector<double>& zoneStarts, const std::vector<double>& zoneLengths,
                                     const SProfileZoneRange& zone, double mmPerMs);

// The row of the arrow line and the top of the name for a row (-1 counts
// as a row above the first), around the chart box's middle cy, with the
// text height h.
struct SProfileZoneRow
{
    int lineY = 0;
    int textTop = 0;
};
SProfileZoneRow ProfileZoneRowPosition(int cy, int textHeight, int row);
// Whether a span is seen in the visible range.
bool IsProfileZoneSpanVisible(const SProfileZoneSpan& span, double visibleMin, double visibleMax);

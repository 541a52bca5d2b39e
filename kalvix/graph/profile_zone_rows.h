// The profile zones of a reflow recipe over its oven, without the chart: on
// which of the two rows each zone's span is drawn.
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
// start one lower). A zone with no shown zone (or its last before its
// first) gets -1 as well.
std::vector<int> AssignProfileZoneRows(int zoneEdges, bool entryExitHidden,
                                       const std::vector<SProfileZoneRange>& zones);

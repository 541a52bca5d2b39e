/*
 * Works out how profile zones are laid over the oven: a row for each, a start and end in distance
 * or time, and the pixel position of a row. The functions keep no state, and a row or span from
 * one can be passed on to the next.
 */
#include "kalvix/graph/profile_zone_spans.h"

#include <algorithm>
#include <cmath>

std::vector<int> AssignProfileZoneRows(int zoneEdges, bool entryExitHidden,
                                       const std::vector<SProfileZoneRange>& zones)
{
    const int shift = entryExitHidden ? 1 : 0;
    const int rows = std::max(0, zoneEdges);
    // Which profile zone holds each oven zone on each of the two rows.
    std::vector<int> held(static_cast<size_t>(rows) * 2, -1);
    std::vector<int> levels;
    levels.reserve(zones.size());
    for (size_t i = 0; i < zones.size(); ++i) {
        const int from = std::max(0, zones[i].first - shift);
        const int to = std::min(rows - 1, zones[i].last - shift);
        int chosen = -1;
        // A span whose from lies above its to meets nothing that is held, so it gets row 0 and
        // marks no oven zone.
        for (int level = 0; level < 2 && chosen < 0; ++level) {
            bool free = true;
            for (int r = from; r <= to && free; ++r)
                free = held[static_cast<size_t>(r) * 2 + static_cast<size_t>(level)] == -1;
            if (free)
                chosen = level;
        }
        if (chosen >= 0)
            for (int r = from; r <= to; ++r)
                held[static_cast<size_t>(r) * 2 + static_cast<size_t>(chosen)] = static_cast<int>(i);
        levels.push_back(chosen);
    }
    return levels;
}

SProfileZoneSpan ProfileZoneDistanceSpan(const std::vector<double>& zoneStarts,
                                         const std::vector<double>& zoneLengths, const SProfileZoneRange& zone)
{
    const int count = static_cast<int>(std::min(zoneStarts.size(), zoneLengths.size()));
    if (zone.first < 0 || zone.first >= count)
        return {};
    SProfileZoneSpan span;
    span.start = zoneStarts[static_cast<size_t>(zone.first)];
    span.end = span.start;
    // Lengths are added up from the first start: starts 0, 300, 600 with lengths of 300 give zones
    // 1 to 2 the span 300 to 900. A last before first leaves end equal to start.
    for (int z = zone.first; z <= zone.last && z < count; ++z)
        span.end += zoneLengths[static_cast<size_t>(z)];
    return span;
}

SProfileZoneSpan ProfileZoneTimeSpan(const std::vector<double>& zoneStarts, const std::vector<double>& zoneLengths,
                                     const SProfileZoneRange& zone, double mmPerMs)
{
    const int count = static_cast<int>(std::min(zoneStarts.size(), zoneLengths.size()));
    const auto inOven = [count](int z) { return z >= 0 && z < count; };
    // The negated test turns away NaN as well as zero and negative speeds.
    if (!(mmPerMs > 0.0))
        return {};
    SProfileZoneSpan span;
    if (inOven(zone.first))
        span.start = std::trunc(zoneStarts[static_cast<size_t>(zone.first)] / mmPerMs);
    // Each end is checked by itself, so a first zone outside the oven leaves start at 0 while end
    // is still worked out.
    if (inOven(zone.last) && zone.last >= zone.first)
        span.end = std::trunc((zoneStarts[static_cast<size_t>(zone.last)] + zoneLengths[static_cast<size_t>(zone.last)])
                              / mmPerMs);
    return span;
}

SProfileZoneRow ProfileZoneRowPosition(int cy, int textHeight, int row)
{
    // With cy 100 and textHeight 10, row 0 gives 94 and 88, row 1 gives 106 and 100.
    return {cy + (textHeight + 2) * row - textHeight / 2 - 1, cy + (textHeight + 2) * row - textHeight - 2};
}

bool IsProfileZoneSpanVisible(const SProfileZoneSpan& span, double visibleMin, double visibleMax)
{
    return span.end >= visibleMin && span.start <= visibleMax;
}

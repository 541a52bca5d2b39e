/*
 * Places the profile zones in list order, each on the first of two rows where its oven zones are
 * still free, so earlier zones win and a different order can give different rows.
 */
#include "kalvix/graph/profile_zone_rows.h"

#include <algorithm>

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
        // With the ends hidden, a zone from 3 to 5 becomes 2 to 4. The clamping keeps r inside
        // held.
        const int from = std::max(0, zones[i].first - shift);
        const int to = std::min(rows - 1, zones[i].last - shift);
        int chosen = -1;
        // A span left empty by the clamping skips this loop and keeps -1.
        for (int level = 0; level < 2 && chosen < 0 && from <= to; ++level) {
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

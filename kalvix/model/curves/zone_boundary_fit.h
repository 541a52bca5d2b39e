// Moving the interior points of a profile onto zone boundaries of an oven.
//
// Each interior point of a profile (positions q along the oven, in mm) may go
// to the start or to the end of the zone that holds it. A choice is scored by
// how much it changes the distances between neighbouring points, relative to
// those distances; a choice that would put a point at or before the bound of
// the point in front of it is not allowed. The best choice has the smallest
// score and, among equal scores, the lowest choice number (bit i - 1 set when
// interior point i goes to its zone start).
#pragma once

#include <cstdint>
#include <vector>

class CZoneBoundaryFit
{
public:
    // Speed that carries a product through `innerLength` mm of oven in
    // `duration` ms. False when either is not positive: the profile cannot be
    // laid along the oven.
    static bool ComputeSpeed(double innerLength, std::int64_t duration, double& speed);

    // Time spent in the entrance zone at `speed`, truncated to whole ms.
    // False for a speed that is not positive.
    static bool ComputeEntranceTime(double entranceLength, double speed, std::int64_t& time);

    // Time to add in front of a profile lasting `duration` ms for the
    // unheated inner length `unheated` out of the untimed oven length
    // `total`: duration x unheated / (total - unheated), truncated. False
    // unless 0 < unheated < total.
    static bool ComputeEntryExtension(std::int64_t duration, double unheated, double total,
                                      std::int64_t& extension);

    // Best choice for the points at `positions`, whose zones begin at
    // `zoneStarts` and end at `zoneEnds` (both 0 for a point outside every
    // zone). `toStart[i]` is set for the interior points that go to their
    // zone start; the first and last points and points without a zone get 0.
    // False when the lists differ in length, there are fewer than 3 points,
    // or no choice is allowed. The search is linear in the number of points.
    static bool FindBestChoice(const std::vector<double>& positions,
                               const std::vector<double>& zoneStarts,
                               const std::vector<double>& zoneEnds, std::vector<int>& toStart);

    // Score of one choice, as the search defines it; false when the choice is
    // not allowed. Choice bit i - 1 belongs to interior point i.
    static bool ScoreChoice(const std::vector<double>& positions,
                            const std::vector<double>& zoneStarts,
                            const std::vector<double>& zoneEnds, std::uint64_t choice,
                            double& score);
};

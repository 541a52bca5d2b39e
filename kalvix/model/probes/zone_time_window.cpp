/*
 * Turns an oven's zones and a recipe's line speeds into elapsed-time windows, and derives recipe
 * and product settings from the oven type code. ComputeZoneTimes walks the zones once, carrying a
 * running clock and the current line speed from zone to zone; GetZoneTime reruns it from zone 0
 * and takes the last window. ApplyOvenType writes the derived settings and then realigns the line
 * speed positions through ResetLineSpeedDistances. No state is kept between calls.
 */
#include "kalvix/model/probes/zone_time_window.h"

#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/recipe.h"

#include <algorithm>
#include <cfloat>

// The clock starts at 0 with the first zone asked for, so a window's times depend on `first`.
// `windows` is emptied even when 0 is returned. A timed oven needs no recipe, since its zones last
// their own duration.
int ComputeZoneTimes(const COven* oven, const CRecipe* recipe, std::vector<CZoneTimeWindow>& windows, int first,
                     int last)
{
    windows.clear();
    if (!oven)
        return 0;
    const bool timedOven = IsTimedOvenType(oven->GetOvenTypeCode());
    if (!recipe && !timedOven)
        return 0;
    const int zoneCount = oven->GetZoneCount();
    if (zoneCount == 0)
        return 0;
    // std::clamp needs a lower bound no higher than the upper, hence the return on a zero count
    // above. If `first` is still above `last` here, the loop adds nothing and the result is 0.
    first = std::clamp(first, 0, zoneCount - 1);
    last = std::clamp(last, 0, zoneCount - 1);

    const CLineSpeed* line = recipe ? &recipe->GetLineSpeed() : nullptr;
    const int speedCount = line ? line->GetSpeedCount() : 0;
    const bool stepping = line && line->IsMultiSpeed() && speedCount > 1;
    double speed = speedCount > 0 ? line->GetSpeed(0) : 0.0;
    double changePoint = stepping ? line->GetPosition(1).GetMillimeters() : DBL_MAX;
    int s = 0;
    double t = 0.0;

    for (int i = first; i <= last; ++i) {
        const CZone* zone = oven->GetZone(i);
        if (!zone || !zone->IsInsideOven())
            continue;
        const double start = t;
        if (zone->IsTimedZone() || timedOven) {
            t += static_cast<double>(zone->GetDuration().GetMilliseconds());
        } else if (speed > 0.0) {
            double pos = zone->GetStartPosition().GetMillimeters();
            const double end = pos + zone->GetLength().GetMillimeters();
            if (!stepping) {
                t += (end - pos) / speed;
            } else {
                while (s < speedCount) {
                    // Zone from 0 to 400 mm, speeds 0.5 and 0.25, change at 100 mm: 100 / 0.5 +
                    // 300 / 0.25 = 1400 ms. A change exactly at the zone's end is left for the
                    // next zone.
                    if (changePoint < end) {
                        t += (changePoint - pos) / speed;
                        pos = changePoint;
                        ++s;
                        if (s < speedCount)
                            speed = line->GetSpeed(s);
                        changePoint = s + 1 < speedCount ? line->GetPosition(s + 1).GetMillimeters() : DBL_MAX;
                        // A stopped section of the line: the product never leaves it.
                        if (!(speed > 0.0))
                            break;
                    } else {
                        t += (end - pos) / speed;
                        break;
                    }
                }
            }
        }
        // A zone reached at speed 0 still gets a window, of zero length. Fractions stay in t and
        // are cut only in the stored values, so the truncation does not accumulate.
        windows.push_back({static_cast<long long>(start), static_cast<long long>(t)});
    }
    return windows.empty() ? 0 : 1;
}

// A window starts at the sum of the durations before it, hence the run from zone 0. `window` is
// written only on success.
int GetZoneTime(const COven* oven, const CRecipe* recipe, int index, CZoneTimeWindow& window)
{
    if (!oven || index < 0 || index >= oven->GetZoneCount())
        return 0;
    std::vector<CZoneTimeWindow> windows;
    if (!ComputeZoneTimes(oven, recipe, windows, 0, index))
        return 0;
    window = windows.back();
    return 1;
}

void ResetLineSpeedDistances(const COven* oven, CRecipe* recipe)
{
    if (!oven || !recipe || oven->GetOvenTypeCode() == 4)
        return;
    CLineSpeed& line = recipe->GetLineSpeed();
    const int n = oven->GetZoneCount(0, 1);
    // Must precede the loop, because SetSpeedAndPosition refuses an index past either list.
    // Positions beyond the speed count stay at 0 mm: with three zones and one speed, only position
    // 0 is filled.
    line.SetPositionCount(n);
    for (int i = 0; i < n; ++i) {
        const CZone* zone = oven->GetZone(i + 1);
        if (!zone || i >= line.GetSpeedCount())
            continue;
        const double speed = line.GetSpeed(i);
        line.SetSpeedAndPosition(i, speed == 0.0 ? CLineSpeed::kDefaultSpeed : speed, zone->GetStartPosition());
    }
}

int ProductLayoutForOvenType(int ovenType, int currentLayout)
{
    switch (ovenType) {
    case 1:
    case 6:
    case 8:
    case 10:
        return 0;
    case 2:
        // Layout 2 stays 2, while a 0, 3 or 4 left by another oven type becomes 1.
        return (currentLayout == 1 || currentLayout == 2) ? currentLayout : 1;
    case 4:
        return 4;
    default:
        return 3;
    }
}

int ProductTypeForOvenType(int ovenType)
{
    if (ovenType == 3)
        return 1;
    if (ovenType == 5)
        return 2;
    return 0;
}

void ApplyOvenType(const COven* oven, CProduct* product, CRecipe* recipe)
{
    if (!oven || !product || !recipe)
        return;
    const int type = oven->GetOvenTypeCode();
    product->m_nLayoutKind = ProductLayoutForOvenType(type, product->m_nLayoutKind);
    recipe->SetRecipeType(RecipeTypeForOvenType(type));
    product->SetProductType(ProductTypeForOvenType(type));
    if (type != 4)
        ResetLineSpeedDistances(oven, recipe);
}

#pragma once

// Time windows a product spends in each oven zone at a recipe's line speeds,
// and the mapping of oven types to recipe and product settings.

#include <vector>

class COven;
class CProduct;
class CRecipe;

struct CZoneTimeWindow
{
    long long m_startMs = 0;
    long long m_endMs = 0;
};

// Windows of the zones first..last that lie inside the oven (entry and exit
// pseudo-zones add none); 1 when a window was added.
int ComputeZoneTimes(const COven* oven, const CRecipe* recipe, std::vector<CZoneTimeWindow>& windows, int first,
                     int last);

// The window of zone `index`, or of the last inside zone before it; 0 when the
// index is outside the zone list or no window was computed.
int GetZoneTime(const COven* oven, const CRecipe* recipe, int index, CZoneTimeWindow& window);

// Puts the recipe's line-speed positions at the starts of the oven's inner zones.
void ResetLineSpeedDistances(const COven* oven, CRecipe* recipe);

// Product layout for an oven type; `currentLayout` is kept for indexing ovens
// when it is 1 or 2.
int ProductLayoutForOvenType(int ovenType, int currentLayout);
int ProductTypeForOvenType(int ovenType);

// Gives the product and the recipe the settings that follow the oven's type;
// nothing without all three.
void ApplyOvenType(const COven* oven, CProduct* product, CRecipe* recipe);

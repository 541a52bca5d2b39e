#pragma once
// The column layout of the operator-mode results grid: one column group per
// result set that the operator-mode settings switch on, the user's
// customisation shows and the run holds, in the settings' order, each but the
// last followed by a separator column; and the limits its cells keep.

#include <vector>

// One entry of the operator-mode analysis list, as the run and the user's
// customisation see it.
struct SOperatorResultsEntry
{
    int kind = 0;
    int category = 0;
    int type = 0;
    bool on = true;       // switched on in the settings
    bool shown = true;    // shown by the user's customisation
    bool present = true;  // the run holds the result set
};

// What sizes the groups: the recipe's levels, ranges, schedules and sets.
struct SOperatorResultsCounts
{
    int timeAtLevels = 0;
    int riseFallRanges = 0;
    int combinedRiseFallRanges = 0;
    int cureSchedules = 0;
    int f0Sets = 0;
    bool f0CookValue = false;  // "ShowF0CookValue"
    bool humidityProbes = false;
};

// The product family's variant of the grid: 0 oven, 1 food, 2 reflow
// survey (the food and survey grids show minimum and second slope too).
int OperatorResultsVariant(int productFamily);

struct SOperatorResultsGroup
{
    int kind = 0;
    int category = 0;
    int type = 0;
    int firstColumn = 0;
    int columns = 0;
};

struct SOperatorResultsLayout
{
    std::vector<SOperatorResultsGroup> groups;
    std::vector<int> separators;
    // Column 0 holds the probes.
    int columnCount = 1;
};

// The columns a group takes (0: none).
int OperatorResultsGroupColumns(const SOperatorResultsEntry& entry, const SOperatorResultsCounts& counts, int variant);
SOperatorResultsLayout LayOutOperatorResults(const std::vector<SOperatorResultsEntry>& entries,
                                             const SOperatorResultsCounts& counts, int variant);

// The rows the grid shows without scrolling: the header and the probes, at
// most ten of them.
int OperatorResultsVisibleRows(int probes);
// F0 times are shown between 0 and 1,000,000 minutes.
inline constexpr double kOperatorF0TimeLimit = 1000000.0;
bool IsShownOperatorF0Time(double minutes);

// The oven settings grid of a run report's first page: one column a zone
// with the zone names, lengths (or durations), the recipe's set
// temperatures, the zone temperatures measured in the run, a comparison
// recipe's set temperatures and the conveyor speeds.
#pragma once

#include <memory>
#include <vector>

class CDC;
class CFont;
class COven;
class CRecipe;
class CReportGrid;
class CUnitsFormatter;

struct SOvenSettingsGridSource
{
    const COven* oven = nullptr;
    const CRecipe* recipe = nullptr;
    // A second recipe whose set temperatures and speed are shown for
    // comparison (a reflow prediction's); may be absent.
    const CRecipe* comparisonRecipe = nullptr;
    const CUnitsFormatter* units = nullptr;
    CFont* normalFont = nullptr;
    // Zone labels as "Zone n" instead of the zones' own names.
    bool shortLabels = false;
    // Installations that let the global option decide whether zones have
    // lower and upper heaters (and caption the set points accordingly).
    bool heaterOptionFamily = false;
    bool zonesHaveTwoHeaters = true;
    // The measured zone temperatures of the run, by index after the entry
    // zone (invalid values: not set); empty without measurements.
    std::vector<double> measuredFirst;
    std::vector<double> measuredSecond;
};

// Rows and columns of the grid.
enum : int {
    OVEN_GRID_ROW_ZONE = 0,
    OVEN_GRID_ROW_LENGTH = 1,
    OVEN_GRID_ROW_SET_UPPER = 2,
    OVEN_GRID_ROW_SET_LOWER = 3,
    OVEN_GRID_ROW_MEASURED_UPPER = 4,
    OVEN_GRID_ROW_MEASURED_LOWER = 5,
    OVEN_GRID_ROW_COMPARE_UPPER = 6,
    OVEN_GRID_ROW_COMPARE_LOWER = 7,
    OVEN_GRID_ROW_SPEED = 8,
    OVEN_GRID_ROWS = 9,
    OVEN_GRID_COLUMN_GROUP = 0,
    OVEN_GRID_COLUMN_LINE_SPEED = 1,
    OVEN_GRID_COLUMN_CAPTION = 2,
    OVEN_GRID_FIRST_ZONE_COLUMN = 3,
};

// The grid, or null without an oven, a recipe or a units formatter.
std::unique_ptr<CReportGrid> BuildOvenSettingsGrid(CDC* dc, const SOvenSettingsGridSource& source);

// What the bake chart's point grids share: the time and temperature cells in
// the user's units within the product limits, the row numbers, the
// placeholder row of an empty grid and titles with one insert.
#pragma once

#include "grid/grid.h"

#include <string>

class CUnitsFormatter;

// The rows both point grids keep: numbered 1 .. n, or one placeholder row
// while empty.
class CBakeChartPointsGridBase : public CGXGrid
{
public:
    BOOL IsPlaceholderShown() const { return m_bPlaceholderShown; }

protected:
    void Renumber();
    void ShowPlaceholder();
    void RemovePlaceholder();

    BOOL m_bPlaceholderShown = FALSE;
};

void MakeBakeChartTimeCell(CGXGrid& grid, int row, int col, const CUnitsFormatter& units);
void MakeBakeChartTemperatureCell(CGXGrid& grid, int row, int col, const CUnitsFormatter& units);
// Row headers 1 .. n, not editable.
void RenumberBakeChartGridRows(CGXGrid& grid);
// One grey row over every column saying "none", current cell (1, 0).
void ShowBakeChartGridPlaceholder(CGXGrid& grid);
void RemoveBakeChartGridPlaceholder(CGXGrid& grid);
// The text of id with its "%1" or "%s" replaced by insert.
std::string BakeChartGridTitle(UINT id, const std::string& insert);
// Item index of a resource list of integers, fallback when it is missing.
int BakeChartGridLayout(UINT id, int index, int fallback);

/*
 * Sets up cells, row headers and the placeholder row for the bake chart's point grids, and reads
 * their titles and layout numbers from string resources. The free functions work on whatever grid
 * they are given and keep no state. CBakeChartPointsGridBase wraps three of them and adds the flag
 * that tells whether row 1 is the placeholder or a real point. A derived grid has to remove the
 * placeholder before it adds its first point and show it again after the last one has gone.
 */
#include "kalvix/analysisui/ui/bakechart/bake_chart_grid_cells.h"

#include "grid/grid.h"
#include "grid/number_edit_control.h"
#include "kalvix/controls/ui/grids/grid_text_measure.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/product_limits.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"

namespace bake_chart_grid_cells_local {

constexpr COLORREF kBakeGridPlaceholderColour = 0xE1E1E1;
constexpr UINT kTextBakeGridNone = 33543;

} // namespace bake_chart_grid_cells_local

void MakeBakeChartTimeCell(CGXGrid& grid, int row, int col, const CUnitsFormatter& units)
{
    long long minimum = 0, maximum = 604800000;
    // The product's limits replace both default bounds; the defaults stand only while the
    // formatter has no limits to give.
    if (const CProductLimits* limits = units.GetProductLimits()) {
        minimum = limits->GetMinimumTime();
        maximum = limits->GetMaximumTime();
    }
    grid.MakeCellATime(row, col, 1, TimeFormatToGridTimeType(units.GetTimeUnit()));
    grid.SetTimeEditRange(row, col, minimum, maximum);
}

void MakeBakeChartTemperatureCell(CGXGrid& grid, int row, int col, const CUnitsFormatter& units)
{
    double minimum = 0, maximum = 2000;
    if (const CProductLimits* limits = units.GetProductLimits()) {
        minimum = limits->GetMinimumTemperature();
        maximum = limits->GetMaximumTemperature();
    }
    // The bounds are held in degrees Celsius, but the user types in the shown unit. With the
    // defaults, 0 to 2000 becomes 32 to 3632 in Fahrenheit.
    if (units.GetTemperatureUnit() == 1) {
        minimum = CelsiusToFahrenheit(minimum, 1);
        maximum = CelsiusToFahrenheit(maximum, 1);
    }
    grid.MakeCellANumberEdit(row, col, 3, GX_NUMBER_DOUBLE);
    grid.SetNumberEditRange(row, col, minimum, maximum);
    grid.SetNumberEditDecimalPlaces(row, col, static_cast<WORD>(units.GetTemperatureDecimals()));
}

void RenumberBakeChartGridRows(CGXGrid& grid)
{
    for (int row = 1; row <= static_cast<int>(grid.GetRowCount()); ++row) {
        grid.SetCellValue(row, 0, row);
        grid.EnableCells(row, 0, row, 0, FALSE);
    }
}

void ShowBakeChartGridPlaceholder(CGXGrid& grid)
{
    using namespace bake_chart_grid_cells_local;
    grid.SetRowCount(1);
    grid.SetCellBackgroundColor(1, 0, kBakeGridPlaceholderColour);
    grid.SetCoveredCellsRowCol(1, 0, 1, grid.GetColCount());
    grid.SetCellValue(1, 0, LoadStringText(kTextBakeGridNone).c_str());
    grid.SetCurrentCell(1, 0);
}

void RemoveBakeChartGridPlaceholder(CGXGrid& grid)
{
    // The cover is cut back to a single cell before the row goes, so that no joined cells are left
    // behind for the next row 1.
    grid.SetCoveredCellsRowCol(1, 0, 1, 0);
    grid.DeleteRows(1, 1);
}

// Only the first mark found is replaced, and "%1" is looked for before "%s": "Window %1" with "3"
// gives "Window 3". A text without a mark comes back unchanged, and the insert itself is not
// searched for marks.
std::string BakeChartGridTitle(UINT id, const std::string& insert)
{
    std::string text = LoadStringText(id);
    for (const char* mark : {"%1", "%s"})
        if (const size_t at = text.find(mark); at != std::string::npos)
            return text.replace(at, 2, insert);
    return text;
}

int BakeChartGridLayout(UINT id, int index, int fallback)
{
    // The lookup clears its answer when the layout text is missing: the
    // fallback stands then (a width of 0 would hide the column).
    int value = 0;
    return GetResourceListInt(index, id, &value) ? value : fallback;
}

void CBakeChartPointsGridBase::Renumber()
{
    RenumberBakeChartGridRows(*this);
}

void CBakeChartPointsGridBase::ShowPlaceholder()
{
    m_bPlaceholderShown = TRUE;
    ShowBakeChartGridPlaceholder(*this);
}

void CBakeChartPointsGridBase::RemovePlaceholder()
{
    // Without this test a call on a filled grid would delete its first real point.
    if (!m_bPlaceholderShown)
        return;
    m_bPlaceholderShown = FALSE;
    RemoveBakeChartGridPlaceholder(*this);
}

/*
 * Reads the scroll position, giving 0 and 0 without a grid.
 */
#include "kalvix/setup/ui/grid_top_left.h"

#include "platform/gridkit/gx_grid_core.h"

#include <algorithm>

void GetGridTopLeft(const CGXGridCore* grid, int& topRow, int& leftColumn)
{
    topRow = leftColumn = 0;
    if (grid == nullptr)
        return;
    // With two frozen rows the result is at least 3.
    topRow = static_cast<int>(std::max(grid->GetTopRow(), grid->GetFrozenRows() + 1));
    leftColumn = static_cast<int>(std::max(grid->GetLeftCol(), grid->GetFrozenCols() + 1));
}

#pragma once
// Typing into a grid as a user does: the cell is made current and the
// characters go through its editor, which stays open (the cell is not left),
// so a window reading the grid afterwards sees only what it commits itself.
#include "platform/gridkit/gx_grid_core.h"

#include <string_view>

namespace grid_typing {

inline void TypeIntoCell(CGXGridCore& grid, ROWCOL row, ROWCOL col, std::string_view text)
{
    grid.SetCurrentCell(row, col);
    for (const char ch : text)
        grid.ProcessKeys(nullptr, WM_CHAR, static_cast<unsigned char>(ch));
}

} // namespace grid_typing

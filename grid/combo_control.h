// The library's combo cell on the kit's combo box: a free-text combo keeps
// what is typed; a drop-down list fits the typed text to an entry of the
// cell's choice list (equal ignoring case first, then the first entry that
// begins with it) and keeps it unchanged when none fits.
#pragma once

#include "platform/gridkit/gx_combo_box.h"

class CGXCombo : public CGXComboBox
{
    GRID_DECLARE_CONTROL(CGXCombo)
    CGXCombo(CGXGridCore* grid, WORD id, UINT flags) : CGXComboBox(grid, id, 100, 101, flags) {}
    BOOL Store() override;
};

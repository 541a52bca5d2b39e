// The formula edit cell: an edit that takes any text as it is typed.
#pragma once

#include "platform/gridkit/gx_control.h"

class CGXFormulaEditControl : public CGXEditControl
{
    GRID_DECLARE_CONTROL(CGXFormulaEditControl)
    CGXFormulaEditControl(CGXGridCore* grid, WORD id = 50204) : CGXEditControl(grid, id) {}
    // Every text is valid: the kit's own checks are never applied.
    BOOL OnValidate() override;
};

/*
 * Passes every text as valid, whatever the edit holds.
 */
#include "grid/formula_edit_control.h"

GRID_IMPLEMENT_CONTROL(CGXFormulaEditControl, CGXEditControl)

BOOL CGXFormulaEditControl::OnValidate()
{
    CString text;
    GetCurrentText(text);
    return TRUE;
}

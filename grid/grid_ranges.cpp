// The grid's operations on range cells.
#include "grid/cell_routines.h"
#include "grid/grid.h"
#include "grid/range_cells.h"

namespace {
// The value as it was given: its labels, the print and the export round the
// same number to the decimals, so a reading that lies a hair above a half
// shows the same last digit everywhere.
CString RangeNumberText(double value)
{
    CString text;
    // Seventeen significant digits are enough to read the same double back, so 0.1 is stored as
    // 0.10000000000000001.
    text.Format("%.17g", value);
    return text;
}
} // namespace

// The value "0" has to be stored before the two ends are set. It is the range mode, and
// SetRangeEnd looks at it to decide whether to replace the rows or append to them.
void CGXGrid::MakeCellARange(DWORD row, DWORD col, int minimumRow, double minimum, int maximumRow, double maximum,
                             WORD decimals)
{
    StoreCellStyle(row, col, CGXStyle().SetControl(GX_IDS_CTRL_RANGE), GX_NOUPDATE);
    StoreCellStyle(row, col, CGXStyle().SetValue("0"));
    SetRangeMinimum(row, col, minimumRow, minimum, GX_NOUPDATE);
    SetRangeMaximum(row, col, maximumRow, maximum, GX_NOUPDATE);
    StoreCellStyle(row, col, CGXStyle().SetUserAttribute(GX_UA_RANGE_DECIMALS, IntToText(decimals)));
}

// A range cell keeps its mode as the text of its value, so writing any other value into the cell
// changes the mode.
void CGXGrid::SetRangeMode(DWORD row, DWORD col, WORD mode)
{
    CString text;
    text.Format("%u", static_cast<unsigned>(mode));
    StoreCellStyle(row, col, CGXStyle().SetValue(text));
}

// A cell without a value has mode 0.
WORD CGXGrid::GetRangeMode(DWORD row, DWORD col) const
{
    const CGXStyle style = LookupStyleRowCol(row, col);
    return style.GetIncludeValue() ? static_cast<WORD>(TextToInt(style.GetValue())) : 0;
}

void CGXGrid::SetRangeEnd(DWORD row, DWORD col, int offset, double value, UINT flags, WORD rowsId, WORD valueId)
{
    const CGXStyle style = LookupStyleRowCol(row, col);
    CString rows = IntToText(offset), number = RangeNumberText(value);
    // In row list mode an end that already has rows gets the offset appended, and its old number
    // stays; the value passed in is then not used. Rows "3" with offset 5 become "3,5". Without
    // the mode bit, or for the first row, offset and value are stored as given.
    if ((GetRangeMode(row, col) & GX_RANGE_ROW_LISTS) && style.GetIncludeUserAttribute(rowsId)) {
        rows = style.GetUserAttribute(rowsId) + "," + IntToText(offset);
        number = style.GetUserAttribute(valueId);
    }
    StoreCellStyle(row, col, CGXStyle().SetUserAttribute(rowsId, rows).SetUserAttribute(valueId, number), flags);
}

void CGXGrid::SetRangeMinimum(DWORD row, DWORD col, int offset, double value, UINT flags)
{
    SetRangeEnd(row, col, offset, value, flags, GX_UA_RANGE_MIN_ROWS, GX_UA_RANGE_MIN_VALUE);
}

void CGXGrid::SetRangeMaximum(DWORD row, DWORD col, int offset, double value, UINT flags)
{
    SetRangeEnd(row, col, offset, value, flags, GX_UA_RANGE_MAX_ROWS, GX_UA_RANGE_MAX_VALUE);
}

// Adds a row to one end without touching that end's value. Outside row list mode it does nothing.
void CGXGrid::AddRangeMinimumOrMaximumRow(DWORD row, DWORD col, int offset, BOOL minimum, UINT flags)
{
    if (!(GetRangeMode(row, col) & GX_RANGE_ROW_LISTS))
        return;
    const WORD id = minimum ? GX_UA_RANGE_MIN_ROWS : GX_UA_RANGE_MAX_ROWS;
    const CGXStyle style = LookupStyleRowCol(row, col);
    const CString text = style.GetIncludeUserAttribute(id) ? style.GetUserAttribute(id) + "," + IntToText(offset)
                                                           : IntToText(offset);
    StoreCellStyle(row, col, CGXStyle().SetUserAttribute(id, text), flags);
}

// The single value is kept in the attribute of the minimum's value, so a later SetRangeMinimum can
// overwrite it.
void CGXGrid::SetRangeSingleValue(DWORD row, DWORD col, double value, UINT flags)
{
    StoreCellStyle(row, col, CGXStyle().SetUserAttribute(GX_UA_RANGE_MIN_VALUE, RangeNumberText(value)), flags);
}

void CGXGrid::SetRangeClear(DWORD row, DWORD col, UINT flags)
{
    // The mode must be reset first. With the list bit still set, SetRangeEnd would append, turning
    // rows "3,5" into "3,5,0" and keeping the old number, where a reset to "0" is wanted.
    SetRangeMode(row, col, 0);
    SetRangeMinimum(row, col, 0, 0.0, flags);
    SetRangeMaximum(row, col, 0, 0.0, flags);
}

// --- horizontal ranges --------------------------------------------------------------------------------

void CGXGrid::MakeCellAHorizontalRange(DWORD row, DWORD col, int first, int second, const char* label)
{
    // A null label becomes an empty text. This store does not update the display; that is left to
    // the store of the two ends that follows.
    StoreCellStyle(row, col, CGXStyle().SetControl(GX_IDS_CTRL_HORZRANGE).SetValue(CString(label ? label : "")),
                   GX_NOUPDATE);
    SetHorizontalRangeLeftRight(row, col, first, second, GX_UPDATENOW);
}

void CGXGrid::SetHorizontalRangeLeftRight(DWORD row, DWORD col, int first, int second, UINT flags)
{
    StoreCellStyle(row, col,
                   CGXStyle().SetUserAttribute(GX_UA_HRANGE_FIRST, IntToText(first)).SetUserAttribute(
                       GX_UA_HRANGE_SECOND, IntToText(second)),
                   flags);
}

void CGXGrid::SetHorizontalRangeEnds(DWORD row, DWORD col, int ends)
{
    CGXStyle style = LookupStyleRowCol(row, col);
    style.SetUserAttribute(GX_UA_HRANGE_ENDS, IntToText(ends));
    StoreCellStyle(row, col, style);
}

// Combines the two flags into one number: 0 if neither end is open, 3 if the left one is, 1 for
// the other. Without oneOpen, leftOpen has no influence.
void CGXGrid::SetHorizontalRangeMode(DWORD row, DWORD col, BOOL oneOpen, BOOL leftOpen)
{
    SetHorizontalRangeEnds(row, col, !oneOpen ? 0 : leftOpen ? 3 : 1);
}

// Uses the same attribute as SetHorizontalRangeMode, so the later call wins: 4 for arrows replaces
// an open end, and switching arrows off gives 0, not the former mode.
void CGXGrid::SetHorizontalRangeArrowHeads(DWORD row, DWORD col, BOOL arrows)
{
    SetHorizontalRangeEnds(row, col, arrows ? 4 : 0);
}

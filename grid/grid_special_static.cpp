// The grid's operations on special static cells.
#include "grid/cell_routines.h"
#include "grid/grid.h"
#include "grid/special_static_cell.h"

void CGXGrid::MakeCellASpecialStatic(DWORD row, DWORD col, const char* text)
{
    StoreCellStyle(row, col, CGXStyle().SetControl(GX_IDS_CTRL_SPECIALSTATIC).SetValue(CString(text)));
}

BOOL CGXGrid::IsSpecialStatic(DWORD row, DWORD col) const
{
    return LookupStyleRowCol(row, col).GetControl() == GX_IDS_CTRL_SPECIALSTATIC;
}

// The numbers form one comma-separated list. The comma is added only when something is already
// there, so adding 3 and then 7 gives "3" and then "3,7".
void CGXGrid::AddSpecialStaticNumber(DWORD row, DWORD col, int number)
{
    if (!IsSpecialStatic(row, col))
        return;
    CGXStyle style = LookupStyleRowCol(row, col);
    CString list = style.GetUserAttribute(GX_UA_SPECIAL_NUMBERS);
    if (!list.IsEmpty())
        list += ",";
    list += IntToText(number);
    style.SetUserAttribute(GX_UA_SPECIAL_NUMBERS, list);
    StoreCellStyle(row, col, style);
}

void CGXGrid::SetSpecialStaticNumber(DWORD row, DWORD col, int item, int number)
{
    if (!IsSpecialStatic(row, col))
        return;
    CGXStyle style = LookupStyleRowCol(row, col);
    // Without a list the number becomes the whole list, whatever item was asked for.
    if (!style.GetIncludeUserAttribute(GX_UA_SPECIAL_NUMBERS)) {
        style.SetUserAttribute(GX_UA_SPECIAL_NUMBERS, IntToText(number));
        StoreCellStyle(row, col, style);
        return;
    }
    CString list = style.GetUserAttribute(GX_UA_SPECIAL_NUMBERS);
    CString existing;
    // Only an existing item can be replaced; the list is not extended to reach a higher one.
    if (!GetListItem(list, item, existing))
        return;
    SetListItem(list, item, IntToText(number));
    style.SetUserAttribute(GX_UA_SPECIAL_NUMBERS, list);
    StoreCellStyle(row, col, style);
}

// An empty string stands for another kind of cell, a missing list or an item that is not there.
CString CGXGrid::GetSpecialStaticNumberString(DWORD row, DWORD col, int item) const
{
    if (!IsSpecialStatic(row, col))
        return CString();
    const CGXStyle style = LookupStyleRowCol(row, col);
    CString text;
    if (!style.GetIncludeUserAttribute(GX_UA_SPECIAL_NUMBERS) ||
        !GetListItem(style.GetUserAttribute(GX_UA_SPECIAL_NUMBERS), item, text))
        return CString();
    return text;
}

// A missing number and a stored 0 both give 0; GetSpecialStaticNumberString tells them apart.
int CGXGrid::GetSpecialStaticNumber(DWORD row, DWORD col, int item) const
{
    const CString text = GetSpecialStaticNumberString(row, col, item);
    return text.IsEmpty() ? 0 : TextToInt(text);
}

void CGXGrid::AddSpecialStaticNumberBkColor(COLORREF colour)
{
    // Appended to a table of the grid itself, separate from that of the probe buttons.
    m_specialNumberColours.push_back(colour);
}

void CGXGrid::SetSpecialStaticNumberBkColor(int index, COLORREF colour)
{
    SetTableColour(m_specialNumberColours, index, colour);
}

// Returns 0 in every case; the colour is delivered through the reference.
int CGXGrid::GetSpecialStaticNumberBkColor(int index, COLORREF& colour) const
{
    GetTableColour(m_specialNumberColours, index, colour);
    return 0;
}

void CGXGrid::SetSpecialStaticColorMode(int mode)
{
    // The mode is set on the registered control and not in a cell style. A control of another
    // class gives null, and the call is ignored.
    if (auto* cell = dynamic_cast<CGXSpecialStaticCell*>(GetRegisteredControl(GX_IDS_CTRL_SPECIALSTATIC)))
        cell->SetColorMode(mode);
}

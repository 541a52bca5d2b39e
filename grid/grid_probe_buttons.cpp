// The grid's operations on probe button cells.
#include "grid/cell_routines.h"
#include "grid/grid.h"
#include "grid/probe_button.h"

// Builds the style from the row header's, or from an empty one if the map has none. The state is
// both stored as an attribute and passed to SetupFrame, and the two must agree for the frame to
// match the state.
void CGXGrid::MakeCellAProbeButton(DWORD row, DWORD col, const char* label, int index, GX_PROBE_STATE state,
                                   COLORREF colour)
{
    const CGXStyle* rowHeader = GetStylesMap()->LookupStyle(GX_STYLE_ROWHEADER);
    CGXStyle style = rowHeader ? *rowHeader : CGXStyle();
    style.SetUserAttribute(GX_UA_PROBE_STATE, IntToText(state));
    style.SetUserAttribute(GX_UA_PROBE_PRESSED, "4");
    style.SetUserAttribute(GX_UA_PROBE_OVER, "1");
    CGXProbeButton::SetupFrame(style, state);
    style.SetUserAttribute(GX_UA_PROBE_INDEX, IntToText(index));
    style.SetControl(GX_IDS_CTRL_PROBEBUTTON);
    style.SetHorizontalAlignment(GX_CENTER);
    style.SetValue(CString(label));
    style.SetTextColor(colour);
    StoreCellStyle(row, col, style);
}

// The composed style is asked first whether it has a control at all, and only then which one. The
// setters below depend on this test and leave other cells alone.
BOOL CGXGrid::IsProbeButton(DWORD row, DWORD col) const
{
    const CGXStyle style = LookupStyleRowCol(row, col);
    return style.GetIncludeControl() && style.GetControl() == GX_IDS_CTRL_PROBEBUTTON;
}

void CGXGrid::SetProbeButtonState(DWORD row, DWORD col, GX_PROBE_STATE state)
{
    if (!IsProbeButton(row, col))
        return;
    CGXStyle style = LookupStyleRowCol(row, col);
    style.SetUserAttribute(GX_UA_PROBE_STATE, IntToText(state));
    // The frame depends on the state, so both are changed in the same style and reach the cell in
    // one store.
    CGXProbeButton::SetupFrame(style, state);
    StoreCellStyle(row, col, style);
}

// Returns FALSE, with the state set to GX_PROBE_ON, if the cell is not a probe button or has no
// stored state.
BOOL CGXGrid::GetProbeButtonState(DWORD row, DWORD col, GX_PROBE_STATE& state) const
{
    state = GX_PROBE_ON;
    if (!IsProbeButton(row, col))
        return FALSE;
    const CGXStyle style = LookupStyleRowCol(row, col);
    if (!style.GetIncludeUserAttribute(GX_UA_PROBE_STATE))
        return FALSE;
    const int value = TextToInt(style.GetUserAttribute(GX_UA_PROBE_STATE));
    // Numbers outside 1 to 3 are read as GX_PROBE_ON, and the call still succeeds: a stored 7
    // gives GX_PROBE_ON and TRUE.
    state = value >= 1 && value <= 3 ? static_cast<GX_PROBE_STATE>(value) : GX_PROBE_ON;
    return TRUE;
}

void CGXGrid::SetProbeButtonIndex(DWORD row, DWORD col, int index)
{
    // The style passed on holds nothing but the index.
    if (IsProbeButton(row, col))
        StoreCellStyle(row, col, CGXStyle().SetUserAttribute(GX_UA_PROBE_INDEX, IntToText(index)));
}

BOOL CGXGrid::GetProbeButtonIndex(DWORD row, DWORD col, int& index) const
{
    index = 0;
    if (!IsProbeButton(row, col))
        return FALSE;
    const CGXStyle style = LookupStyleRowCol(row, col);
    if (!style.GetIncludeUserAttribute(GX_UA_PROBE_INDEX))
        return FALSE;
    index = TextToInt(style.GetUserAttribute(GX_UA_PROBE_INDEX));
    return TRUE;
}

void CGXGrid::SetProbeButtonProperties(DWORD row, DWORD col, DWORD bits)
{
    if (!IsProbeButton(row, col))
        return;
    CString text;
    // Written as an unsigned number, so a set top bit does not turn the text negative.
    text.Format("%lu", static_cast<unsigned long>(bits));
    StoreCellStyle(row, col, CGXStyle().SetUserAttribute(GX_UA_PROBE_PROPERTIES, text));
}

// A probe button without the attribute counts as having no properties set: TRUE with bits 0. For
// any other cell the result is FALSE and bits keeps the caller's value.
BOOL CGXGrid::GetProbeButtonProperties(DWORD row, DWORD col, DWORD& bits) const
{
    if (!IsProbeButton(row, col))
        return FALSE;
    bits = 0;
    const CGXStyle style = LookupStyleRowCol(row, col);
    if (!style.GetIncludeUserAttribute(GX_UA_PROBE_PROPERTIES))
        return TRUE;
    return ParseProbeProperties(style.GetUserAttribute(GX_UA_PROBE_PROPERTIES), bits);
}

void CGXGrid::SetProbeButtonLoggerNumber(DWORD row, DWORD col, int number)
{
    if (IsProbeButton(row, col))
        StoreCellStyle(row, col, CGXStyle().SetUserAttribute(GX_UA_PROBE_LOGGER, IntToText(number)));
}

// A percentage outside 1 to 100 is ignored rather than clamped, so 0 or 101 leaves the earlier
// width in place.
void CGXGrid::SetDisabledProbeWidthPercent(DWORD row, DWORD col, int percent)
{
    if (IsProbeButton(row, col) && percent >= 1 && percent <= 100)
        StoreCellStyle(row, col, CGXStyle().SetUserAttribute(GX_UA_PROBE_WIDTH_PERCENT, IntToText(percent)));
}

// The colours belong to the grid, not to a cell; their order of adding determines their place in
// the table.
void CGXGrid::AddProbeButtonNumberBkColor(COLORREF colour)
{
    m_probeNumberColours.push_back(colour);
}

void CGXGrid::SetProbeButtonNumberBkColor(int index, COLORREF colour)
{
    SetTableColour(m_probeNumberColours, index, colour);
}

// The return value is 0 in every case; the colour comes back through the reference.
int CGXGrid::GetProbeButtonNumberBkColor(int index, COLORREF& colour) const
{
    GetTableColour(m_probeNumberColours, index, colour);
    return 0;
}

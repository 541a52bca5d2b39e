// The grid's operations on marker cells, bitmap cells and bitmap buttons,
// and the lists of bitmaps the grid owns for them.
#include "grid/cell_routines.h"
#include "grid/grid.h"
#include "grid/marker_cell.h"
#include "platform/ui/gdi_objects.h"

namespace {
bool HasControl(const CGXStyle& style, WORD id)
{
    return style.GetIncludeControl() && style.GetControl() == id;
}

int AddOwnedBitmap(std::vector<std::unique_ptr<CBitmap>>& list, CBitmap* bitmap)
{
    if (!bitmap)
        return -1;
    list.emplace_back(bitmap);
    return static_cast<int>(list.size()) - 1;
}

CBitmap* OwnedBitmap(const std::vector<std::unique_ptr<CBitmap>>& list, int index)
{
    return index >= 0 && static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)].get() : nullptr;
}
} // namespace

// --- markers -----------------------------------------------------------------------------------------

void CGXGrid::MakeCellAMarker(DWORD row, DWORD col, int type, BOOL visible)
{
    StoreCellStyle(row, col, CGXStyle().SetControl(GX_IDS_CTRL_MARKER));
    SetMarkerType(row, col, type);
    ShowMarker(row, col, visible);
}

void CGXGrid::SetNthMarkerParameter(DWORD row, DWORD col, int n, int value)
{
    const CGXStyle style = LookupStyleRowCol(row, col);
    CString list = "0,0,0,0,0,0";
    if (style.GetIncludeUserAttribute(GX_UA_MARKER_PARAMETERS)) {
        list = style.GetUserAttribute(GX_UA_MARKER_PARAMETERS);
    } else if (auto* marker = dynamic_cast<CGXMarker*>(GetRegisteredControl(GX_IDS_CTRL_MARKER))) {
        SetListItem(list, 1, IntToText(marker->GetDefaultMarkerType()));
        SetListItem(list, 3, IntToText(marker->GetDefaultMarkerMode()));
        SetListItem(list, 4, IntToText(marker->GetDefaultMarkerSize()));
        SetListItem(list, 5, IntToText(marker->GetDefaultInvertOnHighlight()));
    }
    SetListItem(list, n, IntToText(value));
    StoreCellStyle(row, col, CGXStyle().SetUserAttribute(GX_UA_MARKER_PARAMETERS, list));
}

void CGXGrid::SetMarkerInvertOnHighlight(DWORD row, DWORD col, int invert)
{
    SetNthMarkerParameter(row, col, 5, invert);
    if (auto* marker = dynamic_cast<CGXMarker*>(GetRegisteredControl(GX_IDS_CTRL_MARKER)))
        marker->SetRowRepaintOnHighlight(TRUE);
}

void CGXGrid::ShowMarker(DWORD row, DWORD col, BOOL visible)
{
    StoreCellStyle(row, col, CGXStyle().SetUserAttribute(GX_UA_MARKER_VISIBLE, IntToText(visible)));
}

void CGXGrid::SetNumberOfMarkers(DWORD row, DWORD col, UINT count)
{
    CString text;
    text.Format("%u", count);
    StoreCellStyle(row, col, CGXStyle().SetUserAttribute(GX_UA_MARKER_COUNT, text));
}

void CGXGrid::SetMarkerColor(DWORD row, DWORD col, COLORREF colour)
{
    StoreCellStyle(row, col, CGXStyle().SetTextColor(colour));
}

COLORREF CGXGrid::GetMarkerColor(DWORD row, DWORD col) const
{
    const CGXStyle style = LookupStyleRowCol(row, col);
    if (!HasControl(style, GX_IDS_CTRL_MARKER) || !style.GetIncludeTextColor())
        return 0;
    return style.GetTextColor();
}

void CGXGrid::SetMarkerCellDefaults(int type, int mode, int visibility, int size, int invert)
{
    auto* marker = dynamic_cast<CGXMarker*>(GetRegisteredControl(GX_IDS_CTRL_MARKER));
    if (!marker)
        return;
    marker->SetDefaultMarkerType(type);
    marker->SetDefaultMarkerMode(mode);
    marker->SetDefaultVisibility(visibility);
    marker->SetDefaultMarkerSize(size);
    marker->SetDefaultInvertOnHighlight(invert);
}

// --- bitmap cells and buttons -------------------------------------------------------------------------

int CGXGrid::AddBitmapForBitmapCells(CBitmap* bitmap)
{
    return AddOwnedBitmap(m_bitmapCells, bitmap);
}

int CGXGrid::AddBitmapForBitmapButtonEx(CBitmap* bitmap)
{
    return AddOwnedBitmap(m_bitmapButtons, bitmap);
}

CBitmap* CGXGrid::GetBitmapForBitmapCells(int index) const
{
    return OwnedBitmap(m_bitmapCells, index);
}

CBitmap* CGXGrid::GetBitmapForBitmapButtonEx(int index) const
{
    return OwnedBitmap(m_bitmapButtons, index);
}

void CGXGrid::MakeCellABitmap(DWORD row, DWORD col, int index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_bitmapCells.size())
        return;
    CString value;
    value.Format("%ld", static_cast<long>(index));
    StoreCellStyle(row, col, CGXStyle().SetControl(GX_IDS_CTRL_BITMAP).SetValue(value));
    const CBitmap* picture = m_bitmapCells[static_cast<size_t>(index)].get();
    if (picture && CGXGridCore::GetRowHeight(row) < picture->Height() + 1)
        CGXGridCore::SetRowHeight(row, row, picture->Height() + 1, GX_UPDATENOW);
}

void CGXGrid::SetBitmapForBitmapCells(DWORD row, DWORD col, int index)
{
    if (index >= 0 && static_cast<size_t>(index) < m_bitmapCells.size())
        SetCellValue(row, col, index);
}

void CGXGrid::MakeCellABitmapButtonEx(DWORD row, DWORD col, int index)
{
    StoreCellStyle(row, col, CGXStyle().SetControl(GX_IDS_CTRL_BITMAPBUTTON).SetUserAttribute(
                                 GX_UA_BITMAP_BUTTON_INDEX, IntToText(index)));
}

void CGXGrid::SetBitmapForBitmapButtonEx(DWORD row, DWORD col, int index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_bitmapButtons.size())
        return;
    CGXStyle style = LookupStyleRowCol(row, col);
    style.SetUserAttribute(GX_UA_BITMAP_BUTTON_INDEX, IntToText(index));
    StoreCellStyle(row, col, style);
}

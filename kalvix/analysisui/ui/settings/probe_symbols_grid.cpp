/*
 * Builds a grid in which column 0 numbers the probes and column 1 holds a picture drop-down preset
 * from the probe display properties. FillGrid rebuilds everything from m_pProbeColours, the row
 * count and the editable flag, so the owner sets these before calling it. Choices are not written
 * back to the properties here; they are read row by row with GetRowSymbol.
 */
#include "kalvix/analysisui/ui/settings/probe_symbols_grid.h"

#include "kalvix/controls/probe_colors.h"
#include "kalvix/controls/ui/probe_symbol_pictures.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/kit_text.h"

#include <algorithm>

namespace probe_symbols_grid {

constexpr UINT IDS_SYMBOL_PROBE_HEADING = 33605;
constexpr UINT IDS_SYMBOL_HEADING = 33988;
constexpr UINT IDS_SYMBOL_ROW_HEADING = 33886;
constexpr UINT IDS_SYMBOL_COLUMN_WIDTHS = 33989;
constexpr int kSymbolHeaderWidth = 60;
constexpr int kSymbolColumnWidth = 80;

} // namespace probe_symbols_grid

using namespace probe_symbols_grid;

CProbeSymbolsGrid::CProbeSymbolsGrid() = default;
CProbeSymbolsGrid::~CProbeSymbolsGrid() = default;

int CProbeSymbolsGrid::LoadSymbolBitmaps(std::initializer_list<UINT> ids)
{
    return AddProbeSymbolPictures(*this, ids);
}

void CProbeSymbolsGrid::FillGrid()
{
    if (m_pProbeColours == nullptr)
        return;
    LockUpdate(TRUE);
    const int rows = std::max(m_nProbeRows, 0);
    SetRowCount(0);
    SetColCount(1);
    SetRowCount(static_cast<ROWCOL>(rows));
    EnableHeaders(TRUE, TRUE);
    SetCellValue(0, 0, kalvix::ui::LoadKitString(IDS_SYMBOL_PROBE_HEADING).GetString());
    SetCellValue(0, 1, kalvix::ui::LoadKitString(IDS_SYMBOL_HEADING).GetString());
    SetColWidth(0, GetResourceListWidth(0, IDS_SYMBOL_COLUMN_WIDTHS, kSymbolHeaderWidth));
    SetColWidth(1, GetResourceListWidth(1, IDS_SYMBOL_COLUMN_WIDTHS, kSymbolColumnWidth));
    // Without this a second fill would append the same pictures behind the old ones.
    RemoveAllBitmapDropDownItems();
    const int symbols = LoadSymbolBitmaps({24113, 24108, 24116, 24115, 24109, 24110, 24114, 24112});
    const CProbeDisplayProperties& properties = m_pProbeColours->m_displayProperties;
    for (int i = 1; i <= rows; ++i) {
        CString number;
        number.Format("%d", i);
        CString heading;
        AfxFormatString1(heading, IDS_SYMBOL_ROW_HEADING, number.GetString());
        SetCellValue(static_cast<DWORD>(i), 0, heading.GetString());
        // Row 3 takes the symbol of probe index 2. A probe beyond the stored properties gets
        // symbol 0, and so does a stored value outside the loaded pictures: with eight loaded, 7
        // is kept and 8 becomes 0.
        const int symbol = i - 1 < properties.GetCount() ? properties.GetSymbol(i - 1) : 0;
        MakeCellABitmapDropDown(static_cast<DWORD>(i), 1, symbol >= 0 && symbol < symbols ? symbol : 0, FALSE);
    }
    // Fixed widths and heights; a cell is picked, never a block.
    EnableColSizing(FALSE);
    EnableRowSizing(FALSE);
    EnableCellSelection(FALSE);
    EnableCells(0, 0, GetRowCount(), 1, m_bEditable ? TRUE : FALSE);
    // The call above also covered the heading row and column, so both are disabled again
    // afterwards, whatever m_bEditable says.
    EnableCells(0, 0, 0, 1, FALSE);
    EnableCells(0, 0, GetRowCount(), 0, FALSE);
    LockUpdate(FALSE);
    ResizeToFit(static_cast<ROWCOL>(std::min(m_nMaxVisibleRows, rows)), 1);
    Redraw();
}

int CProbeSymbolsGrid::GetRowSymbol(int row) const
{
    return GetBitmapDropDownCurSel(static_cast<DWORD>(row), 1);
}

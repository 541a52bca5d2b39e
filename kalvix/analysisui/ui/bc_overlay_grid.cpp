/*
 * Lists the overlays of a bake chart by name, each with a replace button, and keeps a disabled
 * placeholder row when there are none. FillGrid reads the parameters; adding and deleting change
 * only the rows, so the owner has to keep the parameters in step. The placeholder is a real row,
 * so the flag that marks it, not the row count, tells whether overlays exist.
 */
#include "kalvix/analysisui/ui/bc_overlay_grid.h"

#include "kalvix/analysisui/ui/bakechart/bake_chart_grid_cells.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/model/parameters/bake_chart_analysis_parameters.h"
#include "platform/ui/kit_text.h"

#include <algorithm>

namespace bc_overlay_grid {

constexpr UINT IDS_NO_OVERLAYS = 33543;
constexpr UINT IDS_REPLACE_OVERLAY = 33936;
constexpr COLORREF kOverlayPlaceholderColour = 0xE1E1E1;
constexpr UINT IDS_OVERLAY_NAME_HEADER = 33938;
constexpr UINT kOverlayGridLayout = 33940;
constexpr int kOverlayNameWidth = 200;
constexpr int kOverlayButtonWidth = 80;

} // namespace bc_overlay_grid

using namespace bc_overlay_grid;

void CBCOverlayGrid::Fit()
{
    // Keeps the height between one row and m_nMaxVisibleRows: with a maximum of 5, 8 rows show 5
    // and 0 rows still take 1.
    ResizeToFit(static_cast<ROWCOL>(std::max(1, std::min(m_nMaxVisibleRows, static_cast<int>(GetRowCount())))), 2);
}

// Leaves the resizing to the caller, which must call Fit() afterwards.
void CBCOverlayGrid::ShowPlaceholder()
{
    SetRowCount(1);
    SetCellValue(1, 1, kalvix::ui::LoadKitString(IDS_NO_OVERLAYS).GetString());
    SetCellValue(1, 2, "");
    SetCellsBackgroundColor(1, 0, 1, 2, kOverlayPlaceholderColour);
    EnableCells(1, 0, 1, 2, FALSE);
    m_bPlaceholderShown = 1;
}

void CBCOverlayGrid::SetOverlayRow(int row, const CString& name)
{
    const auto r = static_cast<DWORD>(row);
    constexpr DWORD nameColumn = 1;
    constexpr DWORD buttonColumn = 2;
    SetCellValue(r, 1, name.GetString());
    // The name stays read only even in an editable grid; m_bEditable governs just the button.
    EnableCells(r, nameColumn, r, nameColumn, FALSE);
    MakeCellAPushButton(r, 2, kalvix::ui::LoadKitString(IDS_REPLACE_OVERLAY).GetString());
    EnableCells(r, buttonColumn, r, buttonColumn, m_bEditable ? TRUE : FALSE);
}

void CBCOverlayGrid::FillGrid()
{
    LockUpdate(TRUE);
    SetRowCount(0);
    SetColCount(2);
    EnableHeaders(FALSE, TRUE);
    SetCellValue(0, 1, LoadStringText(IDS_OVERLAY_NAME_HEADER).c_str());
    SetCellValue(0, 2, "");
    // The layout list holds the name width at position 0, the button width at 1 and the other name
    // width at 2.
    SetColWidth(1, BakeChartGridLayout(kOverlayGridLayout, m_nNameColumnMode ? 2 : 0, kOverlayNameWidth));
    SetColWidth(2, BakeChartGridLayout(kOverlayGridLayout, 1, kOverlayButtonWidth));
    m_bPlaceholderShown = 0;
    const int groups = m_pParameters != nullptr ? m_pParameters->GetCureWindowGroupCount() : 0;
    // Group 0 is the chart's own windows, so one group means no overlays, and otherwise a row
    // number equals its group index.
    if (groups <= 1) {
        ShowPlaceholder();
    } else {
        SetRowCount(static_cast<ROWCOL>(groups - 1));
        // Running index of the group's first window. With group sizes 2, 3 and 1, group 1 starts
        // at window 2 and group 2 at 2 + 3 = 5.
        int first = m_pParameters->GetCureWindowGroupSize(0);
        for (int group = 1; group < groups; ++group) {
            const CCureWindow* window = m_pParameters->GetCureWindow(first);
            SetOverlayRow(group, window != nullptr ? window->GetName() : CString());
            first += m_pParameters->GetCureWindowGroupSize(group);
        }
    }
    LockUpdate(FALSE);
    Fit();
}

void CBCOverlayGrid::AddOverlayRow(const CString& name)
{
    if (m_bPlaceholderShown) {
        // Cleared before the row goes, so that the new row 1 does not take over the placeholder's
        // look.
        ClearCellsAll(1, 0, 1, 2);
        SetRowCount(0);
        m_bPlaceholderShown = 0;
    }
    const int row = static_cast<int>(GetRowCount()) + 1;
    SetRowCount(static_cast<ROWCOL>(row));
    SetOverlayRow(row, name);
    Fit();
    SetCurrentCell(static_cast<ROWCOL>(row), 2);
}

int CBCOverlayGrid::DeleteCurrentOverlay()
{
    if (m_bPlaceholderShown || GetRowCount() == 0)
        return -1;
    ROWCOL row = 0;
    ROWCOL column = 0;
    // Without a current cell, or with the heading current, the last row is taken.
    if (!GetCurrentCell(row, column) || row == 0)
        row = GetRowCount();
    row = std::min<ROWCOL>(row, GetRowCount());
    DeleteRows(row, row);
    if (GetRowCount() == 0) {
        ShowPlaceholder();
        Fit();
        SetCurrentCell(1, 0);
    } else {
        // The row now in the removed one's place, or the last one, is the
        // next to remove or replace.
        Fit();
        // Deleting row 3 of 3 makes row 2 current; deleting row 1 of 3 keeps row 1.
        SetCurrentCell(std::min<ROWCOL>(row, GetRowCount()), 2);
    }
    setFocus();
    // The number the row had before it was deleted, which the owner needs to find the matching
    // overlay.
    return static_cast<int>(row);
}

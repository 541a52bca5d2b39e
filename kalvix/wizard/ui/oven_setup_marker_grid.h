// A zone grid's marker cells through the foundation's marker helpers: the
// heated-zone markers of the oven set-up pages' zone grids.
#pragma once

#include "grid/grid.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "platform/ui/dc.h"

// Forwards marker requests written against IMarkerGrid to a CGXGrid, so helpers that know just the
// interface can draw on an oven page's grid. The interface counts rows and columns as int, so each
// call casts them to the grid's unsigned types; a negative index would turn into a very large one.
class COvenSetupMarkerGrid : public IMarkerGrid
{
public:
    explicit COvenSetupMarkerGrid(CGXGrid* grid) : m_grid(grid) {}
    void ApplyStyle(int row, int column, const SMarkerCellStyle& style) override
    {
        CGXStyle cell;
        // Just the parts flagged in the style enter the cell style; an unflagged part is left out,
        // not reset.
        if (style.hasControl)
            cell.SetControl(static_cast<WORD>(style.control));
        // The alignment is compared whole, not bit by bit: DT_CENTER (1) gives GX_CENTER, but
        // DT_CENTER | DT_VCENTER (5) matches neither case and ends as GX_LEFT.
        if (style.hasHorizontal)
            cell.SetHorizontalAlignment(style.horizontalAlignment == DT_CENTER  ? GX_CENTER
                                        : style.horizontalAlignment == DT_RIGHT ? GX_RIGHT
                                                                                : GX_LEFT);
        m_grid->SetStyleRange(CGXRange(static_cast<ROWCOL>(row), static_cast<ROWCOL>(column)), cell);
    }
    void SetCellValue(int row, int column, const CString& text) override
    {
        m_grid->SetValueRange(CGXRange(static_cast<ROWCOL>(row), static_cast<ROWCOL>(column)), text);
    }
    void SetMarkerMode(int row, int column, int mode) override
    {
        m_grid->SetMarkerMode(static_cast<DWORD>(row), static_cast<DWORD>(column), mode);
    }
    void SetMarkerColor(int row, int column, COLORREF colour) override
    {
        m_grid->SetMarkerColor(static_cast<DWORD>(row), static_cast<DWORD>(column), colour);
    }
    void ShowMarker(int row, int column, BOOL show) override
    {
        m_grid->ShowMarker(static_cast<DWORD>(row), static_cast<DWORD>(column), show);
    }
    void SetMarkerSize(int row, int column, int size) override
    {
        m_grid->SetMarkerSize(static_cast<DWORD>(row), static_cast<DWORD>(column), size);
    }

private:
    // Not owned: the grid must outlive this adapter.
    CGXGrid* m_grid;
};

// CProbeSymbolsGrid: one row per probe with a drop-down of the marker
// symbols the bake chart draws the probe's points with; the symbols are the
// probe display properties of the probe colours.
#pragma once

#include "grid/grid.h"

#include <initializer_list>

class CProbeColors;

class CProbeSymbolsGrid : public CGXGrid
{
    Q_OBJECT
public:
    CProbeSymbolsGrid();
    ~CProbeSymbolsGrid() override;

    void SetProbeRowCount(int rows) { m_nProbeRows = rows; }
    int GetProbeRowCount() const { return m_nProbeRows; }
    // The rows from the probe display properties; nothing without colours.
    void FillGrid();
    // Each symbol picture of the list added to the drop-down; how many.
    int LoadSymbolBitmaps(std::initializer_list<UINT> ids);
    // The symbol chosen in row i (probe i - 1).
    int GetRowSymbol(int row) const;

    int m_nMaxVisibleRows = 0;
    int m_bEditable = 1;
    const CProbeColors* m_pProbeColours = nullptr;

private:
    int m_nProbeRows = 0;
};

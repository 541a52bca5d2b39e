// CBCColorsGrid: rows of a colour and a fill pattern, one row a band: the
// cure windows and their overlaps on the bake chart, the bands of the area
// under a curve. Column 1 holds the colour (picked from the probe palette in
// a popup the grid opens under the cell), column 2 a drop-down of pattern
// pictures. The rows edit the grid's own index lists; the owner reads them
// back from the cells.
#pragma once

#include "grid/grid.h"

#include <initializer_list>
#include <vector>

class CProbeColors;
class CSelectColorDlg;

class CBCColorsGrid : public CGXGrid
{
    Q_OBJECT
public:
    CBCColorsGrid();
    ~CBCColorsGrid() override;

    // The number of bands; both index lists get n entries of 0.
    void SetBandCount(int n);
    int GetBandCount() const { return m_nBandCount; }
    // Ignored past the end.
    void SetColourIndex(int index, int paletteIndex);
    void SetPatternIndex(int index, int patternIndex);
    // The rows from the indexes; nothing without a palette.
    void BuildGrid();
    // Each pattern picture of the list added to the drop-down; how many.
    int LoadPatternBitmaps(const std::vector<UINT>& ids);
    // A picker under the cell (row, column), the cell's colour preselected;
    // the caller owns it. Its parent, which hears the colour chosen, is the
    // owner given (the window that holds the grid: the grid itself may sit
    // in a placeholder of that window), else the grid's parent. None
    // without a palette or a parent.
    CSelectColorDlg* OpenColourPicker(int row, int column, QWidget* owner = nullptr);
    // The palette index nearest to row i's colour cell and its pattern.
    int GetRowColourIndex(int row);
    int GetRowPatternIndex(int row) const;

    int m_nVisibleRows = 4;
    int m_bEditable = 1;
    const CProbeColors* m_pPalette = nullptr;
    // The cure-window rows offer three more patterns than the others.
    int m_bExtendedPatterns = 1;

private:
    int m_nBandCount = 4;
    std::vector<int> m_colourIndexes;
    std::vector<int> m_patternIndexes;
};

// The picture of a fill pattern of the bake chart and the area bands, by
// its resource id (an empty picture for an id that has none).
QImage MakeFillPatternImage(UINT id);

// A small table for printed pages: blocks of labels and values laid out in a
// given rectangle and drawn there, each cell holding one or two texts in
// their own fonts. It has no pages, hidden rows or cell kinds (those are the
// report grid's). Fonts stay the caller's.
#pragma once

#include "kalvix/foundation/c2d_array.h"
#include "platform/afx/afxstring.h"
#include "platform/afx/geometry.h"
#include "platform/afx/object.h"

#include <vector>

class CDC;
class CFont;

struct SPrintGridCellInfo
{
    CString text;
    CFont* font = nullptr;
    int format = 4;  // DT_VCENTER
    CString secondText;
    CFont* secondFont = nullptr;
    COLORREF colour = 0xFFFFFF;
    int spansColumns = 0;
    int lastRow = 0;
    int lastColumn = 0;

    void CopyFrom(const SPrintGridCellInfo* other) { *this = *other; }
};

class CPrintGrid : public CObject
{
public:
    explicit CPrintGrid(CDC* dc);
    ~CPrintGrid() override;

    void SetSize(int rows, int columns);
    // The device the table measures and draws on (a job's pages may each
    // bring their own).
    void SetDC(CDC* dc) { m_dc = dc; }
    // An empty text is stored as " "; the second text only with its font.
    void SetCell(int row, int column, const CString& text, CFont* font, int format, COLORREF colour,
                 const CString& secondText = CString(), CFont* secondFont = nullptr);
    void SetSpan(int firstRow, int firstColumn, int lastRow, int lastColumn);
    const SPrintGridCellInfo* GetCell(int row, int column) const;
    void SetColumnWidth(int column, int width);
    void SetRowHeight(int row, int height);
    int GetColumnWidth(int column) const;
    int GetRowHeight(int row) const;
    int GetColumnCount() const { return m_cells.GetRowCount(); }
    int GetRowCount() const { return m_cells.GetColumnCount(); }

    void SetGridLines(int on) { m_gridLines = on; }
    void SetAutoColumnWidths(int on) { m_autoColumnWidths = on; }
    void SetStretchLastColumn(int on) { m_stretchLastColumn = on; }
    void SetHeightFactor(double factor) { m_heightFactor = factor; }
    void SetWidthMarginPercent(double percent) { m_widthMarginPercent = percent; }
    void SetCellMargin(int margin) { m_cellMargin = margin; }
    void SetAttributeMeasure(int on) { m_attributeMeasure = on; }
    void SetRichText(int on) { m_richText = on; }
    void SetDrawRect(const CRect& rect) { m_drawRect = rect; }
    const CRect& GetLayoutRect() const { return m_layoutRect; }

    // Sizes the rows (and with auto widths the columns) to the content for
    // a table of width right - left.
    void Layout(int left, int top, int right, int bottom);
    // Draws the table at the draw rectangle.
    void Draw();

private:
    SPrintGridCellInfo* Cell(int row, int column) { return m_cells.GetAt(column, row); }

    C2DArray<SPrintGridCellInfo> m_cells;  // column first, then row
    CDC* m_dc;
    CRect m_layoutRect;
    CRect m_drawRect;
    int m_gridLines = 0;
    int m_autoColumnWidths = 0;
    int m_stretchLastColumn = 0;
    double m_heightFactor = 1.0;
    double m_widthMarginPercent = 2.0;
    int m_cellMargin = 3;
    std::vector<int> m_rowHeights;
    std::vector<int> m_columnWidths;
    int m_attributeMeasure = 0;
    int m_richText = 0;
};

// Lays the table out in the area and places it with its top at top (its
// laid-out left and right); the bottom it reaches, top + its height. A null
// table leaves top as it is.
int PlacePrintGrid(CPrintGrid* grid, int top, const CRect& area);

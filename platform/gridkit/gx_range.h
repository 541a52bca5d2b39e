// Ranges of cells and the selection list of the grid kit.
#pragma once

#include "platform/gridkit/gx_style.h"

#include <vector>

inline constexpr ROWCOL GX_INVALID = 0xFFFFFFFF;

enum GXRangeType { GX_RANGE_CELLS = 0, GX_RANGE_ROWS = 1, GX_RANGE_COLS = 2, GX_RANGE_TABLE = 3 };

// A block of cells, whole rows, whole columns or the whole table. Bounds are
// inclusive.
class CGXRange
{
public:
    CGXRange() = default;
    CGXRange(ROWCOL row, ROWCOL col) { SetCells(row, col, row, col); }
    CGXRange(ROWCOL top, ROWCOL left, ROWCOL bottom, ROWCOL right) { SetCells(top, left, bottom, right); }

    CGXRange& SetCells(ROWCOL top, ROWCOL left, ROWCOL bottom, ROWCOL right);
    CGXRange& SetCells(ROWCOL row, ROWCOL col) { return SetCells(row, col, row, col); }
    CGXRange& SetRows(ROWCOL top, ROWCOL bottom);
    CGXRange& SetRows(ROWCOL row) { return SetRows(row, row); }
    CGXRange& SetCols(ROWCOL left, ROWCOL right);
    CGXRange& SetCols(ROWCOL col) { return SetCols(col, col); }
    CGXRange& SetTable();

    BOOL IsValid() const { return top != GX_INVALID && top <= bottom && left <= right; }
    BOOL IsCells() const { return rtType == GX_RANGE_CELLS; }
    BOOL IsRows() const { return rtType == GX_RANGE_ROWS; }
    BOOL IsCols() const { return rtType == GX_RANGE_COLS; }
    BOOL IsTable() const { return rtType == GX_RANGE_TABLE; }
    ROWCOL GetHeight() const { return bottom - top + 1; }
    ROWCOL GetWidth() const { return right - left + 1; }
    // The range as a block of cells inside a table of the given size
    // (rows and columns from 0 for whole rows, columns or the table).
    CGXRange ExpandedTo(ROWCOL rowCount, ROWCOL colCount) const;
    BOOL IsCellInRange(ROWCOL row, ROWCOL col) const;
    bool operator==(const CGXRange& o) const
    {
        return top == o.top && left == o.left && bottom == o.bottom && right == o.right && rtType == o.rtType;
    }

    ROWCOL top = GX_INVALID, left = GX_INVALID, bottom = GX_INVALID, right = GX_INVALID;
    GXRangeType rtType = GX_RANGE_CELLS;
};

// The selection: a list of ranges, one of them active, and the anchor the
// active range was drawn from.
class CGXRangeList
{
public:
    void DeleteAll();
    BOOL IsEmpty() const { return m_ranges.empty(); }
    int GetCount() const { return static_cast<int>(m_ranges.size()); }
    const CGXRange& GetAt(int index) const { return m_ranges[index]; }
    CGXRange& GetAt(int index) { return m_ranges[index]; }
    // Appends a range; with active TRUE it becomes the active one.
    void AddTail(const CGXRange& range, BOOL active = TRUE);
    CGXRange* GetActiveRange();
    const CGXRange* GetActiveRange() const;
    void SetActiveRange(const CGXRange& range);
    BOOL IsCellInList(ROWCOL row, ROWCOL col) const;
    void SetAnchor(ROWCOL row, ROWCOL col) { m_anchorRow = row; m_anchorCol = col; }
    ROWCOL GetAnchorRow() const { return m_anchorRow; }
    ROWCOL GetAnchorCol() const { return m_anchorCol; }

private:
    std::vector<CGXRange> m_ranges;
    int m_active = -1;
    ROWCOL m_anchorRow = 0, m_anchorCol = 0;
};

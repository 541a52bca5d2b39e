/*
 * Builds and tests cell ranges and keeps the list of selected ones. Setters put the bounds in
 * order; rows, columns and table reach to GX_INVALID - 1 until ExpandedTo cuts them to a real
 * table. The list holds its active range as an index, with -1 for none.
 */
#include "platform/gridkit/gx_range.h"

#include <algorithm>

// Corners may come in any order: (5, 4, 2, 1) becomes rows 2 to 5, columns 1 to 4.
CGXRange& CGXRange::SetCells(ROWCOL t, ROWCOL l, ROWCOL b, ROWCOL r)
{
    top = std::min(t, b);
    bottom = std::max(t, b);
    left = std::min(l, r);
    right = std::max(l, r);
    rtType = GX_RANGE_CELLS;
    return *this;
}

CGXRange& CGXRange::SetRows(ROWCOL t, ROWCOL b)
{
    top = std::min(t, b);
    bottom = std::max(t, b);
    left = 0;
    // The highest usable index, since GX_INVALID itself marks an unset range.
    right = GX_INVALID - 1;
    rtType = GX_RANGE_ROWS;
    return *this;
}

CGXRange& CGXRange::SetCols(ROWCOL l, ROWCOL r)
{
    left = std::min(l, r);
    right = std::max(l, r);
    top = 0;
    bottom = GX_INVALID - 1;
    rtType = GX_RANGE_COLS;
    return *this;
}

CGXRange& CGXRange::SetTable()
{
    top = left = 0;
    bottom = right = GX_INVALID - 1;
    rtType = GX_RANGE_TABLE;
    return *this;
}

// Rows 3 to 5 in a table of 10 by 4 become rows 3 to 5, columns 0 to 4. A range starting past the
// end, such as row 12, comes out with top above bottom and fails IsValid.
CGXRange CGXRange::ExpandedTo(ROWCOL rowCount, ROWCOL colCount) const
{
    CGXRange r = *this;
    if (rtType == GX_RANGE_ROWS || rtType == GX_RANGE_TABLE) {
        r.left = 0;
        r.right = colCount;
    }
    if (rtType == GX_RANGE_COLS || rtType == GX_RANGE_TABLE) {
        r.top = 0;
        r.bottom = rowCount;
    }
    r.bottom = std::min(r.bottom, rowCount);
    r.right = std::min(r.right, colCount);
    r.rtType = GX_RANGE_CELLS;
    return r;
}

BOOL CGXRange::IsCellInRange(ROWCOL row, ROWCOL col) const
{
    return IsValid() && row >= top && row <= bottom && col >= left && col <= right;
}


// The anchor is kept.
void CGXRangeList::DeleteAll()
{
    m_ranges.clear();
    m_active = -1;
}

void CGXRangeList::AddTail(const CGXRange& range, BOOL active)
{
    m_ranges.push_back(range);
    if (active)
        m_active = static_cast<int>(m_ranges.size()) - 1;
}

// The pointer goes stale at the next AddTail or DeleteAll.
CGXRange* CGXRangeList::GetActiveRange()
{
    return m_active >= 0 ? &m_ranges[m_active] : nullptr;
}

const CGXRange* CGXRangeList::GetActiveRange() const
{
    return m_active >= 0 ? &m_ranges[m_active] : nullptr;
}

void CGXRangeList::SetActiveRange(const CGXRange& range)
{
    if (m_active < 0)
        AddTail(range, TRUE);
    else
        m_ranges[m_active] = range;
}

BOOL CGXRangeList::IsCellInList(ROWCOL row, ROWCOL col) const
{
    return std::any_of(m_ranges.begin(), m_ranges.end(),
                       [&](const CGXRange& r) { return r.IsCellInRange(row, col); });
}

// Report tables with annotations drawn over the finished table: vertical
// range brackets in a column (CRangeReportGrid), horizontal spreads along a
// row (CMaxSpreadReportGrid), and the offsets table (COffsetsReportGrid).
// Each record is drawn on every page, clipped to it.
#pragma once

#include "kalvix/controls/ui/grids/report_grid.h"

#include <memory>
#include <vector>

// One annotation. The first end lies at row (base row + first offset - 1)
// for a range and at column (base column + first offset - 1) for a spread;
// likewise the second end.
class CRangeCellInfo : public CObject
{
public:
    CString firstLabel;
    CString secondLabel;
    int firstOffset = -1;
    int secondOffset = -1;
    int baseRow = -1;
    int baseColumn = -1;
    int arrowEnds = 0;
    int chain = 0;
    CString chainLabel;
    std::vector<int> openPoints;
    std::vector<int> filledPoints;
};

class CRangeReportGrid : public CReportGrid
{
public:
    explicit CRangeReportGrid(CDC* dc);
    ~CRangeReportGrid() override;

    // The lists are copied when given.
    void AddRange(int baseRow, int baseColumn, int secondOffset, const CString& secondLabel, int firstOffset,
                  const CString& firstLabel, int chain, const CString& chainLabel,
                  const std::vector<int>* filledPoints, const std::vector<int>* openPoints, int arrowEnds);
    int GetRangeCount() const { return static_cast<int>(m_ranges.size()); }
    // Record i in the order added, or null.
    const CRangeCellInfo* GetRange(int i) const
    {
        return i >= 0 && i < GetRangeCount() ? m_ranges[static_cast<size_t>(i)].get() : nullptr;
    }
    void SetLineWidth(int width) { m_lineWidth = width; }

    void Draw() override;

protected:
    // The table as CReportGrid draws it, then every record through
    // DrawRecord with the normal font on a transparent background.
    void DrawTableAndRecords();
    virtual void DrawRecord(const CRangeCellInfo& record);
    void DrawRange(const CRangeCellInfo& record);
    void DrawChain(const CRangeCellInfo& record);
    // The dot radius of records on the base row.
    int DotRadius(int baseRow) const;
    // Where a record's dots and bracket stand in its column.
    struct SBracketColumn
    {
        CRect cell;
        int radius = 0;
        int averageWidth = 0;
        int dotX = 0;
        int bracketX = 0;
    };
    SBracketColumn BracketColumn(const CRangeCellInfo& record);
    // The end row's rectangle (cell (row, 0), held to the page's rows) with
    // the column's left and right, and its y held to the page.
    CRect EndRowRect(int row, const CRect& column, int& y);
    bool IsRowOnPage(int row) const { return row >= m_firstRow && row <= m_lastRow; }
    bool IsColumnOnPage(int column) const { return column >= m_firstColumn && column <= m_lastColumn; }

    std::vector<std::unique_ptr<CRangeCellInfo>> m_ranges;
    int m_lineWidth = 3;
};

class CMaxSpreadReportGrid : public CRangeReportGrid
{
public:
    explicit CMaxSpreadReportGrid(CDC* dc);

protected:
    void DrawRecord(const CRangeCellInfo& record) override;
};

class COffsetsReportGrid : public CReportGrid
{
public:
    explicit COffsetsReportGrid(CDC* dc);

    // Two settings the report pages keep with the table.
    int m_option1 = 0;
    int m_option2 = 1;
};

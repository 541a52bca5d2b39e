// A report grid as the result-grid pagination sees it: fitted slice by slice
// into the room a page leaves, and printed slice by slice from the plan.
#pragma once

#include "kalvix/reports/printview/results_pagination.h"

class CReportGrid;

class CReportGridPages : public IPaginatedGrid
{
public:
    // The grid stays the caller's.
    explicit CReportGridPages(CReportGrid* grid) : m_grid(grid) {}

    CReportGrid* GetReportGrid() const { return m_grid; }
    void SetStartsNewBand(bool on) { m_newBand = on; }
    void SetStartsAtColumnZero(bool on) { m_atColumnZero = on; }
    // A grid wider than the page is cut into slices of as even a number of
    // columns as the page allows (9 columns where 7 fit: 5 and 4, not 7 and
    // a remnant of 2 under a squeezed heading).
    void SetEvenColumnSlices(bool on) { m_evenColumns = on; }

    int GetLastVisibleRow() const override;
    int GetLastVisibleColumn() const override;
    bool GetKeepColumnGroups() const override { return m_keepGroups; }
    void SetKeepColumnGroups(bool keep) override { m_keepGroups = keep; }
    bool StartsNewBand() const override { return m_newBand; }
    bool StartsAtColumnZero() const override { return m_atColumnZero; }
    SFit Fit(int startRow, int startColumn, bool headingColumn, const CRect& area, bool keepColumnGroups) override;
    int StretchSlice(int startRow, int startColumn, int endRow, int endColumn, bool headingColumn, int width) override;

    // Prints one planned slice at its rectangle.
    void PrintSlice(const SAnalysisResultsInfo& slice);

private:
    void SetRange(int startRow, int startColumn, int endRow, int endColumn, bool headingColumn);

    CReportGrid* m_grid;
    bool m_keepGroups = true;
    bool m_newBand = false;
    bool m_atColumnZero = false;
    bool m_evenColumns = false;
};

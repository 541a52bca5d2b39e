/*
 * Fits, stretches and prints ranges of a report grid for pagination. The work goes through the one
 * grid held in m_grid: a range is set on it, its table rectangle is recomputed and then read back
 * or drawn. Fit and StretchSlice therefore leave their last range in the grid, and PrintSlice sets
 * range and page area anew from the plan before it draws.
 */
#include "kalvix/reports/ui/printview/report_grid_pages.h"

#include "kalvix/controls/ui/grids/report_grid.h"

int CReportGridPages::GetLastVisibleRow() const
{
    return m_grid != nullptr ? m_grid->GetLastVisibleRow() : -1;
}

int CReportGridPages::GetLastVisibleColumn() const
{
    return m_grid != nullptr ? m_grid->GetLastVisibleColumn() : -1;
}

// Doesn't test m_grid; the callers do that first.
void CReportGridPages::SetRange(int startRow, int startColumn, int endRow, int endColumn, bool headingColumn)
{
    m_grid->SetRepeatHeaders(headingColumn ? 1 : 0, 1);
    m_grid->SetFirstRow(startRow);
    m_grid->SetFirstColumn(startColumn);
    m_grid->SetLastRow(endRow);
    m_grid->SetLastColumn(endColumn);
}

IPaginatedGrid::SFit CReportGridPages::Fit(int startRow, int startColumn, bool headingColumn, const CRect& area,
                                           bool keepColumnGroups)
{
    // With no grid, no rows or no room the default SFit goes back untouched.
    SFit fit;
    if (m_grid == nullptr || m_grid->GetRowCount() == 0 || area.Width() <= 0 || area.Height() <= 0)
        return fit;
    SetRange(startRow, startColumn, m_grid->GetLastVisibleRow(), m_grid->GetLastVisibleColumn(), headingColumn);
    m_grid->SetPageArea(area.left, area.top, area.right, area.bottom);
    m_grid->FitPage(keepColumnGroups ? 1 : 0);
    fit.endRow = m_grid->GetLastRow();
    fit.endColumn = m_grid->GetLastColumn();
    const int last = m_grid->GetLastVisibleColumn();
    // An end column before the start would make the divisor below zero or negative, so it is ruled
    // out here.
    if (m_evenColumns && fit.endColumn >= startColumn && fit.endColumn < last) {
        // The columns left from here shared evenly over the slices they need.
        const int fitted = fit.endColumn - startColumn + 1;
        const int remaining = last - startColumn + 1;
        const int slices = (remaining + fitted - 1) / fitted;
        // Both divisions round up. With 10 columns left and 4 fitting, slices is 3 and each is 4,
        // so nothing changes; the next call has 6 left, slices is 2 and each is 3, which gives 4,
        // 3 and 3.
        const int each = (remaining + slices - 1) / slices;
        if (each < fitted) {
            fit.endColumn = startColumn + each - 1;
            m_grid->SetLastColumn(fit.endColumn);
            // The rectangle still covers the wider range until it is recomputed.
            m_grid->UpdateTableRect();
        }
    }
    m_grid->GetTableRect(&fit.rect);
    return fit;
}

int CReportGridPages::StretchSlice(int startRow, int startColumn, int endRow, int endColumn, bool headingColumn,
                                   int width)
{
    if (m_grid == nullptr)
        return width;
    SetRange(startRow, startColumn, endRow, endColumn, headingColumn);
    m_grid->UpdateTableRect();
    m_grid->ScaleColumnsToWidth(width);
    CRect rect;
    m_grid->GetTableRect(&rect);
    return rect.Width();
}

void CReportGridPages::PrintSlice(const SAnalysisResultsInfo& slice)
{
    if (m_grid == nullptr)
        return;
    SetRange(slice.startRow, slice.startColumn, slice.endRow, slice.endColumn, slice.rowHeadings);
    m_grid->SetPageArea(slice.rect.left, slice.rect.top, slice.rect.right, slice.rect.bottom);
    m_grid->UpdateTableRect();
    m_grid->Draw();
}

// Tables continued over pages in blocks: a slice as big as the room left,
// a table too wide for the page in blocks of columns (each over all its
// rows), a narrow one in columns side by side, and the next table below
// on the same page. The F0 report's data tables and the bake chart table
// are planned and drawn so.
#include "kalvix/reports/ui/printview/print_view.h"

#include "kalvix/reports/ui/printview/report_grid_pages.h"

#include <algorithm>

bool CPrintView::PlanGridBlocksPage(const std::vector<CReportGridPages*>& grids, std::vector<SF0DataGridInfo>& list,
                                    const SGridBlocksLayout& layout, int page)
{
    if (!list.empty() && list.back().page >= page)
        return true;
    const int gap = m_metrics.gap;
    const int firstPage = layout.firstPage;
    const int count = static_cast<int>(grids.size());
    if (page < firstPage) {
        SF0DataGridInfo empty;
        empty.page = page;
        list.push_back(empty);
        return true;
    }
    int grid = 0;
    int row = 0;
    int column = 0;
    int top = layout.top;
    if (page == firstPage) {
        top = layout.firstTop;
    } else {
        // Where the last placed slice left off.
        const SF0DataGridInfo* last = nullptr;
        for (auto it = list.rbegin(); it != list.rend() && last == nullptr; ++it)
            if (it->grid >= 0)
                last = &*it;
        if (last != nullptr) {
            CReportGridPages& pages = *grids[static_cast<std::size_t>(last->grid)];
            grid = last->grid;
            if (last->endRow >= pages.GetLastVisibleRow()) {
                if (last->endColumn >= pages.GetLastVisibleColumn()) {
                    if (++grid >= count)
                        return false;
                } else {
                    column = last->endColumn + 1;
                }
            } else {
                row = last->endRow + 1;
                column = last->startColumn;
            }
        }
    }
    CRect area(m_contentRect.left + gap, top, m_contentRect.right - gap, m_contentRect.bottom - gap);
    const std::size_t before = list.size();
    bool besideAnother = false;
    // The bottom of the slices side by side so far.
    int bandBottom = area.top;
    while (grid < count) {
        CReportGridPages& pages = *grids[static_cast<std::size_t>(grid)];
        const int lastRow = pages.GetLastVisibleRow();
        const int lastColumn = pages.GetLastVisibleColumn();
        if (area.Height() <= 0 || area.Width() <= 0)
            break;
        pages.SetKeepColumnGroups(false);
        const IPaginatedGrid::SFit fit = pages.Fit(row, column, true, area, false);
        const int headings = layout.headingRows;
        const bool placed = !fit.rect.IsRectEmpty() && fit.rect.bottom <= m_contentRect.bottom &&
                            fit.rect.right <= m_contentRect.right && !(row == 0 && fit.endRow <= 0) &&
                            (fit.endRow >= std::max(row, headings) || lastRow < headings) &&
                            (!besideAnother || fit.endColumn >= lastColumn);
        if (!placed)
            break;
        SF0DataGridInfo slice;
        slice.grid = grid;
        slice.page = page;
        slice.startRow = row;
        slice.endRow = fit.endRow;
        slice.startColumn = column;
        slice.endColumn = fit.endColumn;
        slice.rect = fit.rect;
        list.push_back(slice);
        bandBottom = std::max(bandBottom, static_cast<int>(fit.rect.bottom));
        if (fit.endRow >= lastRow) {
            // Rows done: the next columns of the table below, or the next
            // table below.
            row = 0;
            if (fit.endColumn >= lastColumn) {
                ++grid;
                column = 0;
            } else {
                column = fit.endColumn + 1;
            }
            area.left = m_contentRect.left + gap;
            area.top = bandBottom + gap;
            bandBottom = area.top;
            besideAnother = false;
        } else if (fit.endColumn >= lastColumn) {
            // A narrow table goes on in a column to the right.
            row = fit.endRow + 1;
            area.left = fit.rect.right + gap;
            area.top = fit.rect.top;
            besideAnother = true;
        } else {
            // Rows and columns left: the rows go on on the next page in the
            // same columns, the other columns after them.
            break;
        }
    }
    if (list.size() == before) {
        SF0DataGridInfo empty;
        empty.page = page;
        list.push_back(empty);
        // A fresh page that takes nothing never will.
        return page == firstPage;
    }
    return true;
}

int CPrintView::GetLastGridBlocksPage(const std::vector<SF0DataGridInfo>& list)
{
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (it->grid >= 0)
            return it->page;
    return 0;
}

void CPrintView::DrawGridBlocksPage(const std::vector<CReportGridPages*>& grids, const std::vector<SF0DataGridInfo>& list,
                                    int page)
{
    for (const SF0DataGridInfo& info : list) {
        if (info.page > page)
            break;
        if (info.page != page || info.grid < 0 || info.grid >= static_cast<int>(grids.size()))
            continue;
        SAnalysisResultsInfo slice;
        slice.grid = info.grid;
        slice.startRow = info.startRow;
        slice.endRow = info.endRow;
        slice.startColumn = info.startColumn;
        slice.endColumn = info.endColumn;
        slice.rect = info.rect;
        slice.rowHeadings = true;
        grids[static_cast<std::size_t>(info.grid)]->PrintSlice(slice);
        m_resultsTop = info.rect.bottom + m_metrics.gap;
    }
}


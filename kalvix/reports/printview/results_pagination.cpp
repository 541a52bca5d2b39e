/*
 * Cuts a list of grids into slices and lays them out over report pages, left to right in bands
 * that stack down the page. PlanGridPage plans one page: FindPageStart tells it from the page
 * before where to resume, GetGridArea where it may place, and the outcome goes into m_slices and
 * m_pages. Pages therefore have to be planned in ascending order, and a planned page gives back
 * its record until Reset. Stretching and shifting afterwards change the rectangles of placed
 * slices, not their rows or columns.
 */
#include "kalvix/reports/printview/results_pagination.h"

#include "kalvix/reports/printview/report_types.h"

#include <algorithm>
#include <tuple>

IPaginatedGrid* CResultsPagination::GetGrid(int index) const
{
    return index >= 0 && index < GetGridCount() ? m_grids[static_cast<std::size_t>(index)] : nullptr;
}

// Forgets the pages and slices, so planning starts again at page 1. m_trendGraphsOwnPages stays as
// earlier planning left it.
void CResultsPagination::Reset()
{
    m_pages.clear();
    m_slices.clear();
}

// Overwrites the range of a planned page. A later page is appended as the next entry whatever its
// number, so pages have to be added one by one: with 2 entries, page 3 comes next.
void CResultsPagination::SetResultsPageRange(int page, int firstBand, int lastBand)
{
    if (page < 1)
        return;
    if (page <= GetPlannedPageCount()) {
        m_pages[static_cast<std::size_t>(page - 1)] = {firstBand, lastBand};
        return;
    }
    m_pages.push_back({firstBand, lastBand});
}

// Gives -1, -1 both for a page not planned and for one planned empty.
std::pair<int, int> CResultsPagination::GetResultsPageRange(int page) const
{
    if (page < 1 || page > GetPlannedPageCount())
        return {-1, -1};
    const SAnalysisResultsPageInfo& info = m_pages[static_cast<std::size_t>(page - 1)];
    return {info.firstBand, info.lastBand};
}

// Returns the first and last index of the band's slices, or -1, -1 without one. The loops here
// that walk this range still compare the band of each slice.
std::pair<int, int> CResultsPagination::GetBandSlices(int band) const
{
    int first = -1;
    int last = -1;
    for (int i = 0; i < static_cast<int>(m_slices.size()); ++i)
        if (m_slices[static_cast<std::size_t>(i)].band == band) {
            if (first < 0)
                first = i;
            last = i;
        }
    return {first, last};
}

int CResultsPagination::GetBandHeight(int band) const
{
    int height = 0;
    for (const SAnalysisResultsInfo& slice : m_slices)
        if (slice.band == band)
            height = std::max(height, slice.rect.Height());
    return height;
}

int CResultsPagination::GetResultsBottom(int page) const
{
    const auto [first, last] = GetResultsPageRange(page);
    (void)first;
    int bottom = 0;
    if (last < 0)
        return 0;
    for (const SAnalysisResultsInfo& slice : m_slices)
        if (slice.band == last)
            bottom = std::max(bottom, static_cast<int>(slice.rect.bottom));
    return bottom;
}

void CResultsPagination::ShiftResults(int page, int dy)
{
    const auto [first, last] = GetResultsPageRange(page);
    if (first < 0 || dy == 0)
        return;
    for (SAnalysisResultsInfo& slice : m_slices)
        if (slice.band >= first && slice.band <= last)
            slice.rect.OffsetRect(0, dy);
}

// Gives the rectangle the grids of a page may fill. Page 1 starts from currentY and obeys its own
// limits; later pages start at a top set by the report type. The height can come out negative,
// which PlanGridPage takes as a sign to leave the page empty.
CRect CResultsPagination::GetGridArea(int page) const
{
    const SLayout& l = m_layout;
    const bool flush = l.reportType == REPORT_F0 || l.reportType == REPORT_BASELINE_SURVEY;
    CRect area;
    area.left = flush ? l.pageRect.left : l.pageRect.left + l.gap;
    area.right = flush ? l.contentRect.right : l.contentRect.right - l.gap;
    area.bottom = flush ? l.contentRect.bottom : l.contentRect.bottom - l.gap;
    const int laterTop = l.contentRect.top + l.lineHeight + l.gap;
    if (page == 1) {
        area.top = l.currentY + (flush ? 0 : l.gap);
        // A furnace survey report's first grids stay below its title block.
        if (l.reportType == REPORT_FURNACE_SURVEY && l.firstSurveyGridPage == 1)
            area.top = std::max(static_cast<int>(area.top), l.surveyGridTop);
        if (l.reportType == REPORT_SURVEY)
            area.right = l.graphRect.right - l.gap;
        // A limit of 0 means none; a set limit can make the area smaller, not larger.
        if (l.firstPageBottom > 0)
            area.bottom = std::min(static_cast<int>(area.bottom), l.firstPageBottom);
        if (l.firstPageRight > 0)
            area.right = std::min(static_cast<int>(area.right), l.firstPageRight);
        area.top += l.resultsNoteHeight;
        return area;
    }
    switch (l.reportType) {
    case REPORT_F0:
        area.top = l.lineHeight / 2 + l.contentRect.top + l.gap;
        for (int i = 0; i < 2; ++i)
            if (l.f0BlockPage[i] == page)
                area.top = std::max(static_cast<int>(area.top), l.f0BlockGridTop[i]);
        area.left = l.pageRect.left + l.gap;
        break;
    case REPORT_TREND:
        area.top = m_trendGraphsOwnPages ? l.lineHeight / 2 + l.contentRect.top + l.gap : l.graphRect.bottom + l.gap;
        break;
    case REPORT_FURNACE_SURVEY:
        area.top = page == l.firstSurveyGridPage ? l.surveyGridTop
                                                 : l.pageRect.top + l.lineHeight + l.gap + l.surveyCaptionHeight;
        break;
    default:
        // Pages before the last picture page get the page's bottom edge as their top, which leaves
        // the grids no room there.
        if (l.picturesLastPage > 0 && page < l.picturesLastPage)
            area.top = l.pageRect.bottom;
        else if (l.picturesLastPage > 0 && page == l.picturesLastPage)
            area.top = l.picturesBottom + l.gap;
        else
            area.top = laterTop;
        area.top += l.resultsNoteHeight;
        break;
    }
    return area;
}

// Works out from the last band of the page before where a page resumes. A grid of -1 means that
// nothing can follow or that the earlier page is not planned; otherwise the result names the grid,
// row, column and band number, and whether the rows of that band continue across the page break.
CResultsPagination::SPageStart CResultsPagination::FindPageStart(int page) const
{
    SPageStart start;
    if (page <= 1) {
        start.grid = m_layout.firstPageStartGrid;
        return start;
    }
    if (GetPlannedPageCount() < page - 1) {
        start.grid = -1;
        return start;
    }
    int previous = page - 1;
    // Steps back over the empty pages between trend items to the last page with slices, but not
    // past page 2; PlanGridPage leaves page 1 empty in this mode.
    if (m_layout.reportType == REPORT_TREND && m_trendGraphsOwnPages && page > 2)
        while (previous > 2 && m_pages[static_cast<std::size_t>(previous - 1)].lastBand == -1)
            --previous;
    const SAnalysisResultsPageInfo& entry = m_pages[static_cast<std::size_t>(previous - 1)];
    if (entry.lastBand == -1) {
        // Stops a survey from adding empty pages without end: with the first grid page at 2, page
        // 3 may still start after an empty page 2, but page 4 after an empty page 3 gets -1.
        if (m_layout.reportType == REPORT_FURNACE_SURVEY && page > m_layout.firstSurveyGridPage + 1)
            start.grid = -1;
        return start;
    }
    const auto [firstSlice, lastSlice] = GetBandSlices(entry.lastBand);
    if (firstSlice < 0) {
        start.grid = -1;
        return start;
    }
    const SAnalysisResultsInfo& s1 = m_slices[static_cast<std::size_t>(firstSlice)];
    const SAnalysisResultsInfo& s2 = m_slices[static_cast<std::size_t>(lastSlice)];
    IPaginatedGrid* g2 = GetGrid(s2.grid);
    // Band numbers run on over the pages, so a band belongs to one page even when its grids
    // continue on the next.
    start.firstBand = entry.lastBand + 1;
    start.grid = s2.grid + 1;
    // A continued band passes over its ended grids: the next band starts
    // after them too.
    if (entry.lastBand >= 0 && static_cast<std::size_t>(entry.lastBand) < m_bandNextGrid.size())
        start.grid = std::max(start.grid, m_bandNextGrid[static_cast<std::size_t>(entry.lastBand)]);
    // The band goes on while any of its grids has rows left (a tall grid
    // beside shorter ones too), at the row after the ones placed; the grids
    // that ended are passed over on the next page.
    int carryRow = -1;
    for (int i = firstSlice; i <= lastSlice && carryRow < 0; ++i) {
        const SAnalysisResultsInfo& s = m_slices[static_cast<std::size_t>(i)];
        if (s.band != entry.lastBand)
            continue;
        const IPaginatedGrid* g = GetGrid(s.grid);
        if (g != nullptr && s.endRow < g->GetLastVisibleRow())
            carryRow = s.endRow + 1;
    }
    if (carryRow >= 0) {
        // Goes back to the band's first grid although it may have ended: with grid 3 ending at its
        // last row 20 and grid 4 at row 20 of 35, the next page starts at grid 3, row 21, and
        // PlanGridPage passes over grid 3 there.
        start.grid = s1.grid;
        start.row = carryRow;
        start.column = s1.startColumn;
        start.continuing = true;
        start.continuedLastGrid = s2.grid;
    } else if (g2 != nullptr && s2.endColumn < g2->GetLastVisibleColumn()) {
        start.grid = s2.grid;
        start.column = s2.endColumn + 1;
    }
    return start;
}

// Tells whether the grid that opened the last band of the page before is done in rows and columns;
// other grids of that band are not looked at. An empty page before gives false.
bool CResultsPagination::PreviousBandFinishedFirstGrid(int page) const
{
    if (page < 2 || page - 1 > GetPlannedPageCount())
        return false;
    const int band = m_pages[static_cast<std::size_t>(page - 2)].lastBand;
    if (band < 0)
        return false;
    const int first = GetBandSlices(band).first;
    if (first < 0)
        return false;
    const SAnalysisResultsInfo& s1 = m_slices[static_cast<std::size_t>(first)];
    IPaginatedGrid* grid = GetGrid(s1.grid);
    return grid != nullptr && s1.endRow >= grid->GetLastVisibleRow() && s1.endColumn >= grid->GetLastVisibleColumn();
}

// Widens the slices of one band to fill the content width, sharing the spare width in proportion:
// slices of 100 and 300 with 80 to spare ask for 120 and 360.
void CResultsPagination::StretchPageGrids(int band)
{
    const auto [first, last] = GetBandSlices(band);
    if (first < 0)
        return;
    const SLayout& l = m_layout;
    int sum = 0;
    for (int i = first; i <= last; ++i)
        if (m_slices[static_cast<std::size_t>(i)].band == band)
            sum += m_slices[static_cast<std::size_t>(i)].rect.Width();
    // The difference of the grid numbers gives the count of spaces: grids 2 to 4 have two between
    // them.
    const int extra = l.contentRect.Width() - 2 * l.gap -
                      l.gridSpacing * (m_slices[static_cast<std::size_t>(last)].grid -
                                       m_slices[static_cast<std::size_t>(first)].grid) -
                      sum;
    int left = l.contentRect.left + l.gap;
    for (int i = first; i <= last; ++i) {
        SAnalysisResultsInfo& slice = m_slices[static_cast<std::size_t>(i)];
        if (slice.band != band)
            continue;
        const int w = slice.rect.Width();
        const int wanted = sum > 0 ? w + static_cast<int>(static_cast<long long>(extra) * w / sum) : w + extra * w;
        IPaginatedGrid* grid = GetGrid(slice.grid);
        const int taken = grid != nullptr ? grid->StretchSlice(slice.startRow, slice.startColumn, slice.endRow,
                                                               slice.endColumn, slice.rowHeadings, wanted)
                                          : wanted;
        // Places the slice by the width the grid reports as taken, which may differ from the one
        // wanted, so the next slice still starts one spacing after it.
        slice.rect.left = left;
        slice.rect.right = left + taken;
        left = slice.rect.right + l.gridSpacing;
    }
}

// Plans one page and returns whether it was recorded; an empty page counts too and leaves both
// bands at -1. Slices are placed left to right until the width runs out, then in a new band below,
// until rows no longer fit, a rule of the report type ends the page or the grids run out. A trial
// that has placed slices returns instead whether they fitted.
bool CResultsPagination::PlanGridPage(int page, int& firstBand, int& lastBand, bool stretch, bool split, bool trial)
{
    firstBand = -1;
    lastBand = -1;
    if (page < 1)
        return false;
    // A planned page ignores stretch, split and trial and returns its record; planning it anew
    // needs a Reset first.
    if (page <= GetPlannedPageCount()) {
        std::tie(firstBand, lastBand) = GetResultsPageRange(page);
        return true;
    }
    if (m_grids.empty())
        return false;
    const SLayout& l = m_layout;
    const int type = l.reportType;
    auto emptyPage = [this, page]() {
        SetResultsPageRange(page, -1, -1);
        return true;
    };
    // Empty entries keep the index in m_pages in step with the page number.
    if (type == REPORT_FURNACE_SURVEY && page < l.firstSurveyGridPage)
        return emptyPage();
    if (type == REPORT_TREND && m_trendGraphsOwnPages && page == 1)
        return emptyPage();

    const SPageStart start = FindPageStart(page);
    if (start.grid < 0 || start.grid >= GetGridCount())
        return false;
    const bool pairs = type == REPORT_TREND && (l.items & ITEM_TREND_ANALYSIS_GRIDS) != 0;
    // Puts an empty page before a new trend item, but not between the two tables of a pair. On the
    // page after it, PreviousBandFinishedFirstGrid sees the empty entry and returns false, so one
    // empty page is enough.
    if (type == REPORT_TREND && m_trendGraphsOwnPages && !(pairs && start.grid % 2 == 1) &&
        PreviousBandFinishedFirstGrid(page))
        return emptyPage();

    const CRect area = GetGridArea(page);
    if (area.Height() < 0)
        return emptyPage();

    const bool keepFromGrid = type == REPORT_STANDARD || type == REPORT_F0 || type == REPORT_RESULTS ||
                              type == REPORT_RESULTS_BAKE_CHART || (type == REPORT_TREND && !trial);
    const bool keepOtherwise = type != REPORT_FURNACE_SURVEY && type != REPORT_SURVEY;
    // Compared with the index of the last row that fits, not with a count: with 2, a slice has to
    // reach at least row 3.
    const int minimumEndRow = type == REPORT_TREND || type == REPORT_SURVEY ? 1 : 2;
    const bool wholeGrids = type == REPORT_FURNACE_SURVEY || !split;
    const bool pairRules = pairs && !trial;

    int band = start.firstBand;
    int grid = start.grid;
    int row = start.row;
    int column = start.column;
    bool continuing = start.continuing;
    int x = area.left;
    int y = area.top;
    bool bandStart = true;
    int bandBottom = y;
    int slicesInBand = 0;
    int placed = 0;
    int pageLastBand = -1;
    bool ranOut = false;
    bool trendRuleEnded = false;
    bool bandFoundNoRoom = false;
    bool rowsLeftOver = false;
    int newBandClosedFor = -1;

    // Ends the current band and moves to the left edge below it. A band without slices uses up
    // neither a number nor a gap. The grid counter has to point at the grid to go on with before
    // the call, because m_bandNextGrid keeps it for FindPageStart.
    auto closeBand = [&]() {
        if (slicesInBand > 0) {
            if (band >= 0) {
                if (m_bandNextGrid.size() <= static_cast<std::size_t>(band))
                    m_bandNextGrid.resize(static_cast<std::size_t>(band) + 1, -1);
                m_bandNextGrid[static_cast<std::size_t>(band)] = grid;
            }
            pageLastBand = band;
            ++band;
            y = bandBottom + l.gap;
        }
        x = area.left;
        bandBottom = y;
        bandStart = true;
        slicesInBand = 0;
        continuing = false;
    };

    for (;;) {
        if (grid >= GetGridCount()) {
            ranOut = true;
            break;
        }
        IPaginatedGrid* g = GetGrid(grid);
        if (g == nullptr) {
            ++grid;
            continue;
        }
        if (g->StartsNewBand() && !bandStart && newBandClosedFor != grid) {
            newBandClosedFor = grid;
            closeBand();
            row = 0;
            continue;
        }
        if (continuing && start.continuedLastGrid >= 0 && grid > start.continuedLastGrid) {
            // Past the continued band: the next grids were not begun on an
            // earlier page and print from their first row.
            closeBand();
            row = 0;
            continue;
        }
        const int startColumn = g->StartsAtColumnZero() ? 0 : column;
        const bool heading = bandStart && grid != l.waveSolderGrid;
        const bool oddPair = pairRules && grid % 2 == 1;
        const int startRow = oddPair ? 0 : row;
        if (continuing && !oddPair && startRow > g->GetLastVisibleRow()) {
            // A grid of the continued band that ended on an earlier page.
            column = grid == l.waveSolderGrid || (grid == l.contactGrid && l.contactGridMarked) ? 0 : 1;
            // Neither x nor bandStart changes, so the next grid still takes the left edge as the
            // first of its band.
            ++grid;
            continue;
        }
        const bool keep = keepFromGrid ? g->GetKeepColumnGroups() : keepOtherwise;
        const CRect remaining(x, y, area.right, area.bottom);
        const IPaginatedGrid::SFit fit = g->Fit(startRow, startColumn, heading, remaining, keep);
        const bool rowsFail = fit.endRow < startRow || fit.endRow <= minimumEndRow ||
                              ((wholeGrids || oddPair) && fit.endRow < g->GetLastVisibleRow()) ||
                              fit.rect.Height() <= 0;
        const bool columnsFail = fit.rect.Width() <= 0 || startColumn > g->GetLastVisibleColumn() ||
                                 fit.endColumn < startColumn;
        if (rowsFail || columnsFail) {
            if (!rowsFail && bandStart && type == REPORT_STANDARD && keepFromGrid && keep) {
                // Not even the first column group fits: let the grid split it.
                g->SetKeepColumnGroups(false);
                continue;
            }
            // Without rows, a band lower down would have no more height, and a band start already
            // has the full width, so the page ends. When just the width fails beside other slices,
            // the same grid is tried again in a new band below.
            if (rowsFail || bandStart) {
                bandFoundNoRoom = bandStart;
                closeBand();
                break;
            }
            closeBand();
            continue;
        }

        SAnalysisResultsInfo slice;
        slice.band = band;
        slice.grid = grid;
        slice.startRow = startRow;
        slice.startColumn = startColumn;
        slice.endRow = fit.endRow;
        slice.endColumn = fit.endColumn;
        slice.rect = fit.rect;
        slice.rowHeadings = heading;
        bool endPage = false;
        if (oddPair && startRow == 0 && fit.rect.left != area.left) {
            const int width = slice.rect.Width();
            slice.rect.right = l.contentRect.right - l.gap;
            slice.rect.left = slice.rect.right - width;
            endPage = true;
        }
        // A survey report takes what fits as all columns, so it opens no further band for the
        // rest.
        const bool allColumns = fit.endColumn >= g->GetLastVisibleColumn() || type == REPORT_SURVEY;
        if (pairs && m_trendGraphsOwnPages && allColumns && fit.endRow < g->GetLastVisibleRow())
            endPage = true;
        if (type == REPORT_TREND && !pairs && allColumns)
            endPage = true;
        // A trial of a trend item with its pair of tables ends with its
        // second table.
        const bool pairTrialEnded = trial && pairs && allColumns && grid == start.grid + 1;
        if (pairTrialEnded)
            endPage = true;
        if (fit.endRow < g->GetLastVisibleRow())
            rowsLeftOver = true;
        m_slices.push_back(slice);
        ++placed;
        ++slicesInBand;
        bandBottom = std::max(bandBottom, static_cast<int>(slice.rect.bottom));
        bandStart = false;

        if (allColumns) {
            const int justPlaced = grid;
            ++grid;
            // In a continued band the neighbours resume at the same row; elsewhere the next grid
            // starts at row 0.
            row = continuing ? row : 0;
            column = justPlaced == l.waveSolderGrid || (justPlaced == l.contactGrid && l.contactGridMarked) ? 0 : 1;
            if (pairs && justPlaced % 2 == 0)
                column = 0;
            x = slice.rect.right + l.gridSpacing;
            if ((!trial && justPlaced == l.waveSolderGrid) || type == REPORT_FURNACE_SURVEY) {
                closeBand();
                row = 0;
            }
        } else {
            // The columns left over go into a band below: after end column 12 the next slice
            // starts at 13.
            column = fit.endColumn + 1;
            row = 0;
            closeBand();
        }
        if (endPage) {
            // A trial of an item fits only with all its rows.
            trendRuleEnded = type == REPORT_TREND && !(pairTrialEnded && rowsLeftOver);
            closeBand();
            if (grid >= GetGridCount())
                ranOut = true;
            break;
        }
    }
    // When the grids run out the last band can still be open; closing it sets pageLastBand, which
    // the page range needs.
    if (slicesInBand > 0)
        closeBand();

    if (type == REPORT_TREND && page == 1 && (placed == 0 || bandFoundNoRoom)) {
        m_trendGraphsOwnPages = true;
        // The slices tried on the page go: page 2 starts again from grid 0.
        m_slices.erase(std::remove_if(m_slices.begin(), m_slices.end(),
                                      [&start](const SAnalysisResultsInfo& s) { return s.band >= start.firstBand; }),
                       m_slices.end());
        SetResultsPageRange(page, -1, -1);
        return !trial;
    }
    if (placed == 0) {
        // The empty entry lets the next page try the same grid again, until FindPageStart gives
        // up.
        if (type == REPORT_FURNACE_SURVEY) {
            SetResultsPageRange(page, -1, -1);
            return !trial;
        }
        return false;
    }
    firstBand = start.firstBand;
    lastBand = pageLastBand;
    SetResultsPageRange(page, firstBand, lastBand);
    // The survey report's first grids sit on its reference block, a gap
    // above it.
    if (type == REPORT_SURVEY && page == 1 && !trial && l.firstPageBottom > 0) {
        // Needs the page range set just above, since the bottom and the shift are found through
        // it. With the lowest slice at 500 and firstPageBottom at 620 the slices move down by 120.
        const int lowest = GetResultsBottom(1);
        if (lowest > 0 && lowest < l.firstPageBottom)
            ShiftResults(1, l.firstPageBottom - lowest);
    }

    if (page == 1 && stretch) {
        // The baseline survey's first grid takes half the page; the F0
        // report's the width of the lethality parameters above it.
        const int width = type == REPORT_BASELINE_SURVEY ? l.pageRect.Width() / 2
                          : type == REPORT_F0            ? l.f0FirstGridWidth
                                                         : 0;
        if (type == REPORT_BASELINE_SURVEY || (type == REPORT_F0 && width > 0)) {
            const int first = GetBandSlices(firstBand).first;
            if (first >= 0) {
                SAnalysisResultsInfo& s = m_slices[static_cast<std::size_t>(first)];
                IPaginatedGrid* g = GetGrid(s.grid);
                const int taken = g != nullptr ? g->StretchSlice(s.startRow, s.startColumn, s.endRow, s.endColumn,
                                                                 false, width)
                                               : width;
                s.rect.right = s.rect.left + taken;
            }
        } else if (type != REPORT_TREND && type != REPORT_SURVEY && type != REPORT_RESULTS_BAKE_CHART &&
                   type != REPORT_F0) {
            // Here the first band alone is stretched; bands below it keep the widths that Fit gave
            // them.
            StretchPageGrids(firstBand);
        }
    }
    if (trial)
        return (ranOut && !rowsLeftOver) || trendRuleEnded;
    return true;
}

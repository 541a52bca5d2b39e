/*
 * Splits the measurement offset tables and the correction factor tables of a report section into
 * pages. A base holds the layout, the table list and the vertical positions, and each of the two
 * plans records for every page the slices of rows (and columns, for factors) that go on it. Pages
 * are planned in ascending order, since the start of a page is worked out from the last entry of
 * the page before. Nothing is drawn here: the tables are only asked what fits, and the recorded
 * entries are read back by page and index.
 */
#include "kalvix/reports/printview/correction_pages.h"

#include <algorithm>

namespace {

// An offsets table moves to the next page unless more than this many rows
// below its start fit; a correction factor table needs at least this many.
constexpr int kOffsetRowsBeforeSplit = 5;
// Counted below the starting row, so a slice from row 0 must reach row 2, which makes three rows.
constexpr int kFactorRowsBeforeSplit = 2;

} // namespace

// Entries without a table are dropped, which lets the planning code use the table pointer
// unchecked. Table indexes in the recorded entries are positions in this filtered list, and
// recorded pages are not cleared here, so they match a new list only after a Reset.
void CCorrectionPagesPlanBase::SetTables(std::vector<SCorrectionTable> tables)
{
    m_tables.clear();
    for (SCorrectionTable& t : tables)
        if (t.table)
            m_tables.push_back(t);
}

// The first page goes on at freeY, below what is already there; later pages start from the top of
// the body. With a body top of 100, a line height of 40 and a gap of 10, a later page starts at
// 140 for the furnace survey, 150 for the standard report and 100 for the whole report.
int CCorrectionPagesPlanBase::PageTop(int page) const
{
    const int L = m_layout.lineHeight;
    const int G = m_layout.gap;
    if (IsFirstPage(page))
        return m_layout.freeY + (m_layout.report == ECorrectionPagesReport::WholeReport ? 0 : G);
    switch (m_layout.report)
    {
    case ECorrectionPagesReport::FurnaceSurvey:
        return m_layout.body.top + L;
    case ECorrectionPagesReport::Standard:
        return m_layout.body.top + L + G;
    case ECorrectionPagesReport::WholeReport:
        break;
    }
    return m_layout.body.top;
}

// Extra height kept above the first entry of a page; both plans add it only while the page has no
// entries.
int CCorrectionPagesPlanBase::FirstEntryRoom() const
{
    switch (m_layout.report)
    {
    case ECorrectionPagesReport::FurnaceSurvey:
        return m_layout.surveyBand;
    case ECorrectionPagesReport::Standard:
        return m_layout.lineHeight / 2;
    case ECorrectionPagesReport::WholeReport:
        break;
    }
    return m_layout.lineHeight;
}

// ---------------------------------------------------------------------------
// Measurement offsets

void CCorrectionPagesPlanBase::ResetCounts()
{
    // This count bounds every index into the page list of the derived plan, so it must be zeroed
    // together with clearing that list.
    m_recordedPages = 0;
    m_sectionWidth = 0;
    m_widestSlice = 0;
}

void COffsetPagesPlan::Reset()
{
    m_pages.clear();
    ResetCounts();
}

// Zero for a page not planned yet. The count includes entries that carry no slice, which have a
// negative startRow, so a reader must check for them.
int COffsetPagesPlan::GetCOInfoCount(int page) const
{
    return page >= 1 && page <= m_recordedPages ? static_cast<int>(m_pages[static_cast<size_t>(page - 1)].size()) : 0;
}

// The pointer refers into the page lists and does not outlive a Reset.
const SCOInfo* COffsetPagesPlan::GetCOInfo(int page, int index) const
{
    if (index < 0 || index >= GetCOInfoCount(page))
        return nullptr;
    return &m_pages[static_cast<size_t>(page - 1)][static_cast<size_t>(index)];
}

// True when the page is planned, now or earlier; a recorded page is not planned again, whatever
// the layout has become. False means the page is out of order or no table is left, and then
// nothing is recorded.
bool COffsetPagesPlan::PaginatePage(int page)
{
    if (page < 1)
        return false;
    if (page <= m_recordedPages)
        return true;
    if (page != m_recordedPages + 1)
        return false;  // every page is planned from the one before it

    std::vector<SCOInfo> entries;
    if (page < m_layout.firstPage)
    {
        // A page before the section still gets an entry, so that page numbers and positions in the
        // page list stay in step.
        entries.push_back(SCOInfo{});
        m_pages.push_back(entries);
        m_recordedPages = page;
        return true;
    }

    // Where the section goes on.
    int k = 0;
    int row = 0;
    if (page > 1 && !m_pages[static_cast<size_t>(page - 2)].empty())
    {
        const SCOInfo& last = m_pages[static_cast<size_t>(page - 2)].back();
        // No slice was placed on that page, so the position to go on from was stored in the entry
        // itself.
        if (last.startRow < 0)
        {
            k = last.resumeTable;
            row = last.resumeRow;
        }
        else if (last.endRow >= m_tables[static_cast<size_t>(last.table)].table->GetLastVisibleRow())
            k = last.table + 1;
        else
        {
            k = last.table;
            row = last.endRow + 1;
        }
    }
    // Reached after the last row of the last table, or at once with an empty list.
    if (k >= GetTableCount())
        return false;

    const int L = m_layout.lineHeight;
    const int G = m_layout.gap;
    const bool standard = m_layout.report == ECorrectionPagesReport::Standard;
    // A page after the section's first holds nothing but the section.
    const bool pageOfItsOwn = !IsFirstPage(page);
    int y = PageTop(page);
    for (; k < GetTableCount(); ++k, row = 0)
    {
        const SCorrectionTable& t = m_tables[static_cast<size_t>(k)];
        int detailsHeight = 0;
        int detailsWidth = 0;
        const bool head = row == 0 && t.details;
        if (head)
        {
            // The details list is measured in the left half of the body only; the section width
            // below relies on this.
            const CRect half(m_layout.body.left + 2 * G, y, m_layout.body.CenterPoint().x, m_layout.body.bottom);
            const IPaginatedGrid::SFit fit = t.details->Fit(0, 0, false, half, true);
            detailsHeight = fit.rect.Height();
            detailsWidth = fit.rect.Width();
        }
        // With y 150, a line height of 40 and a gap of 10, the first entry of a standard page
        // starts at 150 + 20 + 10 = 180. Details 60 high move the table down by 20 + 20 + 60, to
        // 280.
        int top = y + (entries.empty() ? FirstEntryRoom() : 0) + G;
        if (head)
            top += L / 2 + 2 * G + detailsHeight;
        CRect area(m_layout.body.left, top, m_layout.body.right, m_layout.body.bottom - 2 * G);
        if (standard)
            area.DeflateRect(G, 0);
        IPaginatedGrid::SFit fit = t.table->Fit(row, 0, false, area, true);
        // From row 0 an end row of 5 is refused and 6 is accepted, unless the table ends sooner.
        const int lastRow = t.table->GetLastVisibleRow();
        bool cut = false;
        bool accepted = fit.endRow >= lastRow || fit.endRow > row + kOffsetRowsBeforeSplit;
        if (!accepted && entries.empty() && pageOfItsOwn)
        {
            // Nothing else is on this page, so no later page offers more
            // room: take what fits (one row at least, drawn clipped).
            accepted = true;
            if (fit.endRow < row)
            {
                fit.endRow = row;
                cut = true;
            }
        }
        if (!accepted)
        {
            // Only an empty page needs a stored position. Otherwise the last slice finished its
            // table, and the next page finds the following table from it.
            if (entries.empty())
            {
                SCOInfo keep;
                keep.resumeTable = k;
                keep.resumeRow = row;
                entries.push_back(keep);
            }
            break;
        }
        SCOInfo slice;
        slice.table = k;
        slice.headGrid = head;
        slice.startRow = row;
        slice.endRow = std::min(fit.endRow, lastRow);
        slice.title = t.caption;
        slice.rect = fit.rect;
        slice.cut = cut;
        entries.push_back(slice);
        // The bare table width here, while the factor plan adds two gaps to its widest slice.
        m_widestSlice = std::max(m_widestSlice, fit.rect.Width());
        if (standard)
            m_sectionWidth = std::max({m_sectionWidth, fit.rect.Width() + 2 * G, 2 * (detailsWidth + 2 * G)});
        // The rest of the table goes on from the next row on the following page.
        if (slice.endRow < lastRow)
            break;
        y = fit.rect.bottom + G;
    }
    m_pages.push_back(entries);
    m_recordedPages = page;
    return true;
}

// ---------------------------------------------------------------------------
// Correction factors

void CCorrectionFactorPagesPlan::Reset()
{
    m_pages.clear();
    ResetCounts();
}

int CCorrectionFactorPagesPlan::GetLMOInfoCount(int page) const
{
    return page >= 1 && page <= m_recordedPages ? static_cast<int>(m_pages[static_cast<size_t>(page - 1)].size()) : 0;
}

const SLMOInfo* CCorrectionFactorPagesPlan::GetLMOInfo(int page, int index) const
{
    if (index < 0 || index >= GetLMOInfoCount(page))
        return nullptr;
    return &m_pages[static_cast<size_t>(page - 1)][static_cast<size_t>(index)];
}

// Compares addresses and gives the position in the filtered list, or -1.
int CCorrectionFactorPagesPlan::FindCorrectionTable(const IPaginatedGrid* table) const
{
    for (int i = 0; i < GetTableCount(); ++i)
        if (m_tables[static_cast<size_t>(i)].table == table)
            return i;
    return -1;
}

// Works as the offsets plan does, but a table may also be too wide. One band of columns is taken
// through all its rows before the next band starts again at row 0.
bool CCorrectionFactorPagesPlan::PaginatePage(int page)
{
    if (page < 1)
        return false;
    if (page <= m_recordedPages)
        return true;
    if (page != m_recordedPages + 1)
        return false;

    std::vector<SLMOInfo> entries;
    if (page < m_layout.firstPage)
    {
        entries.push_back(SLMOInfo{});
        m_pages.push_back(entries);
        m_recordedPages = page;
        return true;
    }

    int t = 0;
    int row = 0;
    int column = 0;
    if (page > 1 && !m_pages[static_cast<size_t>(page - 2)].empty())
    {
        const SLMOInfo& last = m_pages[static_cast<size_t>(page - 2)].back();
        if (last.startRow < 0)
        {
            t = last.resumeTable;
            row = last.resumeRow;
            column = last.resumeColumn;
        }
        else
        {
            // For a table of rows 0 to 9 and columns 0 to 7, a slice of rows 0 to 5 and columns 0
            // to 3 is followed by row 6 from column 0. Once row 9 is reached, the next slice is
            // row 0 from column 4.
            const IPaginatedGrid* grid = m_tables[static_cast<size_t>(last.table)].table;
            const bool rowsDone = last.endRow >= grid->GetLastVisibleRow();
            const bool columnsDone = last.endCol >= grid->GetLastVisibleColumn();
            t = last.table;
            column = last.startCol;
            if (rowsDone && columnsDone)
            {
                t = last.table + 1;
                column = 0;
            }
            else if (!columnsDone && rowsDone)
                column = last.endCol + 1;
            else
                row = last.endRow + 1;
        }
    }
    if (t >= GetTableCount())
        return false;

    const int L = m_layout.lineHeight;
    const int G = m_layout.gap;
    const bool standard = m_layout.report == ECorrectionPagesReport::Standard;
    const bool pageOfItsOwn = !IsFirstPage(page);
    int y = PageTop(page);
    while (t < GetTableCount())
    {
        const SCorrectionTable& table = m_tables[static_cast<size_t>(t)];
        // The details list lies above the first slice of a group's readings.
        const bool readingTable = t % 2 == 0;
        int detailsHeight = 0;
        int detailsWidth = 0;
        // Tables at odd positions get no details list, and neither do later column bands or
        // continued rows. The parity is that of the filtered list.
        const bool head = row == 0 && column == 0 && readingTable && table.details;
        if (head)
        {
            const CRect whole(m_layout.body.left, y, m_layout.body.right, m_layout.body.bottom);
            const IPaginatedGrid::SFit fit = table.details->Fit(0, 0, false, whole, true);
            detailsHeight = fit.rect.Height();
            detailsWidth = fit.rect.Width();
        }
        int top = y + (entries.empty() ? FirstEntryRoom() : 0) + G;
        if (head)
            top += L / 2 + 2 * G + detailsHeight;
        CRect area(m_layout.body.left, top, m_layout.body.right, m_layout.body.bottom - 2 * G);
        area.DeflateRect(standard ? 2 * G : G, 0);
        IPaginatedGrid::SFit fit = table.table->Fit(row, column, true, area, false);
        const int lastRow = table.table->GetLastVisibleRow();
        const int lastColumn = table.table->GetLastVisibleColumn();
        bool cut = false;
        bool accepted = fit.endRow >= lastRow || fit.endRow >= row + kFactorRowsBeforeSplit;
        if (!accepted && entries.empty() && pageOfItsOwn)
        {
            // A later page would offer no more height, so refusing here would stop the section
            // from moving on.
            accepted = true;
            if (fit.endRow < row)
            {
                fit.endRow = row;
                cut = true;
            }
        }
        // The width is the same on every page, so waiting for another page would not help. Taking
        // one column also makes each band advance.
        if (fit.endColumn < column)
        {
            // Not even one column fits beside the labels: take one, clipped.
            fit.endColumn = column;
            cut = true;
        }
        if (!accepted)
        {
            // After an earlier slice on this page nothing is stored: that slice reached its last
            // row, so the next page works out the following band or table from it.
            if (entries.empty())
            {
                SLMOInfo keep;
                keep.resumeTable = t;
                keep.resumeRow = row;
                keep.resumeColumn = column;
                entries.push_back(keep);
            }
            break;
        }
        SLMOInfo slice;
        slice.table = t;
        slice.headGrid = head;
        slice.startRow = row;
        slice.endRow = std::min(fit.endRow, lastRow);
        slice.startCol = column;
        slice.endCol = std::min(fit.endColumn, lastColumn);
        slice.title = table.caption;
        slice.rect = fit.rect;
        slice.cut = cut;
        entries.push_back(slice);
        m_widestSlice = std::max(m_widestSlice, fit.rect.Width() + 2 * G);
        // Twice the details width plus four gaps, but no wider than the body less two gaps. A
        // table slice of 500, details of 300 and a gap of 10 give max(520, 640) = 640, cut to 580
        // in a body of 600.
        if (standard)
            m_sectionWidth = std::min(std::max({m_sectionWidth, m_widestSlice, 2 * detailsWidth + 4 * G}),
                                      m_layout.body.Width() - 2 * G);
        const bool rowsDone = slice.endRow >= lastRow;
        const bool columnsDone = slice.endCol >= lastColumn;
        // Rows are left only when the page is full, so no further band or table is tried on it.
        if (!rowsDone)
            break;
        y = fit.rect.bottom;
        if (columnsDone)
        {
            // The extra gap follows a table at an odd position, which sets each pair of tables
            // apart from the next.
            if (!readingTable)
                y += G;
            ++t;
            row = 0;
            column = 0;
        }
        else
        {
            // The next band of columns, from the top of the table.
            row = 0;
            column = slice.endCol + 1;
        }
    }
    m_pages.push_back(entries);
    m_recordedPages = page;
    return true;
}

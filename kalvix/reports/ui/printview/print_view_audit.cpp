// The audit trail of a run as a report section: a numbered grid of every
// entry (date and time, user, what was done) cut into one slice a page
// under its caption band.
#include "kalvix/reports/ui/printview/print_view.h"

#include "kalvix/controls/probe_colors.h"
#include "kalvix/controls/ui/grids/report_grid.h"
#include "kalvix/dialogs/runfile/audit_trail_rows.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/reports/printview/report_types.h"
#include "kalvix/reports/ui/printview/report_grid_pages.h"
#include "platform/ui/dc.h"

#include <algorithm>
#include <array>

namespace {

// The headings are looked up by column index, so the order here is the column order and the number
// of ids must match kAuditTrailColumns.
constexpr std::array<UINT, 4> kAuditTrailHeadings = {2496, 2497, 2498, 2495};
constexpr UINT kAuditTrailCaption = 2499;
constexpr int kAuditTrailColumns = 4;
constexpr int kAuditTrailUserColumn = 2;
constexpr int kAuditTrailTextColumn = 3;
constexpr int kAuditHeadingFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
constexpr int kAuditCellFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
constexpr int kAuditWrappedFormat = DT_LEFT | DT_TOP | DT_WORDBREAK | DT_NOPREFIX;

} // namespace

// Rebuilds the section from nothing. With no run, units or entries the grid stays null, which
// PaginateAuditTrailPages and DrawAuditTrailPage both take as no section.
void CPrintView::BuildAuditTrailGrid(CDC& dc)
{
    m_auditTrailGrid.reset();
    m_auditTrailGridPages.reset();
    m_auditTrailPages.clear();
    if (m_run == nullptr || m_units == nullptr)
        return;
    const std::vector<SAuditTrailRow> rows = BuildAuditTrailRows(*m_run, *m_units);
    if (rows.empty())
        return;
    // With more than one run in the trail, each entry's number gets a box showing which logger it
    // belongs to.
    const bool severalRuns = AuditTrailRuns(*m_run).size() > 1;
    const CLoggerColors* loggerColours = m_globalOptions != nullptr ? m_globalOptions->GetLoggerColors() : nullptr;
    auto grid = std::make_unique<CReportGrid>(&dc);
    // One row more than there are entries, for the headings: 12 entries make 13 rows, and entry i
    // lands in row i + 1.
    grid->SetSize(static_cast<int>(rows.size()) + 1, kAuditTrailColumns);
    grid->SetHeaderRowCount(1);
    grid->SetBoldFont(m_textBoldFont.get());
    grid->SetNormalFont(m_textFont.get());
    grid->SetAlternateFont(m_largeBoldFont.get());
    grid->SetFramePenWidth(m_metrics.thickPen);
    grid->SetDrawUnfittingText(1);
    grid->SetDrawCharByChar(1);
    grid->SetMonochrome(m_monochrome ? 1 : 0);
    for (int c = 0; c < kAuditTrailColumns; ++c) {
        grid->SetCellText(0, c, CString(LoadStringText(kAuditTrailHeadings[static_cast<std::size_t>(c)]).c_str()), 1,
                          kAuditHeadingFormat);
        grid->SetCellBold(0, c, 1);
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const SAuditTrailRow& entry = rows[i];
        const int r = static_cast<int>(i) + 1;
        CString number;
        number.Format("%d", entry.number);
        grid->SetCellText(r, 0, number, 1, kAuditCellFormat);
        if (severalRuns) {
            grid->SetCellKind(r, 0, REPORT_CELL_NUMBER_BOX);
            // The logger index counts from 0 and the printed number from 1, while the colour
            // lookup below takes the index as it is.
            grid->SetCellNumber(r, 0, entry.logger + 1);
            if (loggerColours != nullptr && !m_monochrome)
                grid->SetCellNumberBoxColour(r, 0, loggerColours->GetLoggerColour(entry.logger));
        }
        grid->SetCellText(r, 1, entry.when, 1, kAuditCellFormat);
        if (m_auditTrailUserColumn)
            grid->SetCellText(r, kAuditTrailUserColumn, entry.user, 1, kAuditCellFormat);
        grid->SetCellText(r, kAuditTrailTextColumn, entry.what, 1, kAuditCellFormat);
    }
    // The column is hidden, not removed, so the text keeps its index 3 whether or not users are
    // shown.
    if (!m_auditTrailUserColumn)
        grid->HideColumns(kAuditTrailUserColumn, kAuditTrailUserColumn, 1);

    // The whole grid across the page; a description too wide for what the
    // other columns leave wraps in its column, its row growing to fit.
    const int gap = m_metrics.gap;
    const CRect area(m_pageRect.left + gap, m_pageRect.top, m_pageRect.right - gap, m_pageRect.bottom);
    grid->SetFirstRow(0);
    grid->SetFirstColumn(0);
    grid->SetPageArea(area.left, area.top, area.right, area.bottom);
    // The last row and column are set by hand instead of by a page fit, so the rectangle measured
    // next covers the whole grid, however many pages it will need.
    grid->SetLastRow(grid->GetRowCount() - 1);
    grid->SetLastColumn(kAuditTrailColumns - 1);
    grid->UpdateTableRect();
    CRect whole;
    grid->GetTableRect(&whole);
    if (whole.Width() > area.Width()) {
        const int others = grid->GetColumnsWidth(0, kAuditTrailTextColumn - 1);
        // The text column gets what the others leave, less two gaps: with an area of 1000, others
        // of 400 and a gap of 10 it is 580 wide. The lower bound of 1 keeps the width positive
        // when the others fill the page.
        const int width = std::max(1, area.Width() - others - 2 * gap);
        // Starts at row 1, so the headings keep their centred single line.
        for (int r = 1; r < grid->GetRowCount(); ++r)
            grid->GetCell(r, kAuditTrailTextColumn)->textFormat = kAuditWrappedFormat;
        grid->SetColumnWidth(kAuditTrailTextColumn, width, 1);
    }
    m_auditTrailGrid = std::move(grid);
    // The pager works on a plain pointer to the grid, which m_auditTrailGrid owns; the two must be
    // replaced together.
    m_auditTrailGridPages = std::make_unique<CReportGridPages>(m_auditTrailGrid.get());
}

// Used both to reserve the caption's space in pagination and to draw it, so the two cannot
// disagree about its height.
int CPrintView::GetAuditTrailBandHeight() const
{
    return m_report.reportType == REPORT_FURNACE_SURVEY ? GetSurveyTitleBandHeight() : m_metrics.lineHeight / 2;
}

// Plans the slice for one page. A false result means there is no grid, or that its rows are
// already used up.
bool CPrintView::PaginateAuditTrailPages(int page, int firstPage, int y)
{
    if (!m_auditTrailGrid)
        return false;
    const int gap = m_metrics.gap;
    SGridSliceLayout layout;
    layout.firstTopGap =
        (m_report.reportType == REPORT_STANDARD && (m_report.items & ITEM_CORRECTIONS)) ? 2 * gap : gap;
    layout.caption = GetAuditTrailBandHeight();
    // Row 0 holds the headings, so a slice that reaches no further than that row does not count as
    // a fit.
    layout.firstDataRow = 1;
    return PaginateGridSlices(*m_auditTrailGridPages, m_auditTrailPages, layout, page, firstPage, y);
}

// Plans one page for each call and keeps the entry for page p at index p - 1, so pages must be
// asked for in ascending order from 1. Returns true when the page has an entry, even an empty one,
// and false when the rows are used up or an earlier page was skipped.
bool CPrintView::PaginateGridSlices(CReportGridPages& pages, std::vector<SGridSlicePageInfo>& list,
                                    const SGridSliceLayout& layout, int page, int firstPage, int y)
{
    if (static_cast<int>(list.size()) >= page)
        return true;
    const int gap = m_metrics.gap;
    if (page < firstPage) {
        // Pages before the section get an empty entry, so that index and page number stay in step:
        // with a first page of 3, pages 1 and 2 are fillers.
        list.push_back({-1, -1, CRect()});
        return true;
    }
    int top = 0;
    int startRow = 0;
    const bool freshPage = page > firstPage;
    if (!freshPage) {
        top = y + layout.firstTopGap;
    } else {
        top = m_contentRect.top + m_metrics.lineHeight;
        // The page before must be planned already, as its last row decides where this one starts.
        if (static_cast<int>(list.size()) < page - 1)
            return false;
        const SGridSlicePageInfo& previous = list[static_cast<std::size_t>(page - 2)];
        // An empty entry before this one has printed nothing, so the start row stays 0. Otherwise
        // the slice goes on after the last row: one that ended at row 24 is followed by row 25.
        if (previous.startRow >= 0) {
            if (previous.endRow >= pages.GetLastVisibleRow())
                return false;
            startRow = previous.endRow + 1;
        }
    }
    CRect area(m_contentRect.left + gap, top + gap + layout.caption, m_contentRect.right - gap,
               m_contentRect.bottom - gap);
    // Keeps the area from turning upside down when the start lies too low on the page; its height
    // is then 0 and nothing fits.
    area.bottom = std::max(area.bottom, area.top);
    const IPaginatedGrid::SFit fit = pages.Fit(startRow, 0, false, area, true);
    // From start row 0 a fit has to reach row 1, the first data row; from row 25 it has to reach
    // row 25.
    const int firstDataRow = std::max(startRow, layout.firstDataRow);
    if (fit.endRow >= firstDataRow && !fit.rect.IsRectEmpty()) {
        list.push_back({startRow, fit.endRow, fit.rect});
        return true;
    }
    if (freshPage && area.Height() > 0) {
        // Not even one row fits a whole page: print that row cut at the
        // page's bottom and go on with the next, rather than starting the
        // row again on every page.
        CRect cut = area;
        if (!fit.rect.IsRectEmpty())
            cut.right = std::min(cut.right, fit.rect.right);
        // Recorded as a single data row, so the next page goes on with the row after it.
        list.push_back({firstDataRow, firstDataRow, cut, true});
        return true;
    }
    // No room under the preceding section: the empty entry still returns true, and the following
    // page tries again from row 0.
    list.push_back({-1, -1, CRect()});
    return true;
}

// Draws the slice planned for the page and sets m_auditTrailDone once the last visible row is out,
// or when the page has no entry at all.
void CPrintView::DrawAuditTrailPage(CDC& dc, int page)
{
    if (!m_auditTrailGrid || page < 1 || page > static_cast<int>(m_auditTrailPages.size())) {
        m_auditTrailDone = true;
        return;
    }
    const SGridSlicePageInfo& info = m_auditTrailPages[static_cast<std::size_t>(page - 1)];
    // An empty entry draws nothing and leaves the done flag alone, because the rows may still
    // follow on later pages.
    if (info.startRow < 0)
        return;
    const int gap = m_metrics.gap;
    // The survey's caption band and font in a furnace survey report, the
    // title font under a half line elsewhere.
    const bool survey = m_report.reportType == REPORT_FURNACE_SURVEY;
    const int band = GetAuditTrailBandHeight();
    // Works back from the slice over the space pagination left above it: with a slice top of 150,
    // a gap of 10 and a band of 40 the caption runs from 100 to 140.
    const CRect caption(m_contentRect.left, info.rect.top - gap - band, m_contentRect.right, info.rect.top - gap);
    DrawCaptionBand(dc, caption, CString(LoadStringText(kAuditTrailCaption).c_str()),
                    survey ? SurveyTitleFont() : m_largeBoldFont.get());
    SAnalysisResultsInfo slice;
    slice.startRow = info.startRow;
    slice.endRow = info.endRow;
    slice.startColumn = 0;
    slice.endColumn = kAuditTrailColumns - 1;
    slice.rect = info.rect;
    // Centres the slice in the content: in a content of 0 to 1000, a slice from 10 to 610 moves by
    // 190 and prints from 200 to 800.
    const int shift = (m_contentRect.left + m_contentRect.right) / 2 - (info.rect.left + info.rect.right) / 2;
    slice.rect.OffsetRect(shift, 0);
    const int saved = dc.SaveDC();
    // A row taller than the page is drawn whole and clipped at the rectangle; restoring the DC
    // lifts the clip again.
    if (info.cut) {
        CRect clip = slice.rect;
        dc.IntersectClipRect(&clip);
    }
    m_auditTrailGridPages->PrintSlice(slice);
    dc.RestoreDC(saved);
    // Leaves the position below the slice for whatever is printed next.
    m_resultsTop = info.rect.bottom + gap;
    if (info.endRow >= m_auditTrailGrid->GetLastVisibleRow())
        m_auditTrailDone = true;
}

// The data listing report: the run's view-data table (every n-th reading
// of its probes), one slice of rows a page, the columns that do not fit
// continued on the pages after, at most 999 pages.
#include "kalvix/reports/ui/printview/print_view.h"

#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysisui/ui/pages/view_data_report_grid.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/reports/print_options.h"
#include "kalvix/reports/ui/printview/report_grid_pages.h"
#include "kalvix/storage/path_functions.h"
#include "platform/ui/dc.h"

#include <algorithm>

namespace {

constexpr UINT kViewDataFileLabel = 1006;
constexpr UINT kViewDataPrintedLabel = 1007;

} // namespace

CRect CPrintView::GetViewDataArea() const
{
    const int top = m_pageRect.top + m_metrics.lineHeight / 2 + m_metrics.gap;
    return CRect(m_pageRect.left + m_metrics.gap, top, m_contentRect.right - m_metrics.gap,
                 m_contentRect.bottom - m_metrics.gap);
}

void CPrintView::SetViewDataParameters(const CViewDataAnalysisParameters* parameters)
{
    m_viewDataParameters = parameters != nullptr ? std::make_unique<CViewDataAnalysisParameters>(*parameters) : nullptr;
}

void CPrintView::PlanViewDataPages(CDC& dc)
{
    m_viewDataPages.clear();
    m_viewDataGrid.reset();
    if (m_run == nullptr)
        return;
    if (!m_viewDataParameters)
        m_viewDataParameters = std::make_unique<CViewDataAnalysisParameters>();
    // Sorted by probe number the listing holds every run; sorted by run it
    // holds the run the view-data page has chosen (the run itself when none
    // is).
    const int sortBy = m_options != nullptr ? m_options->SortBy : 1;
    const bool hasOverlays = m_run->GetOverlayCount() > 0;
    CVekfile* listed = m_run;
    if (sortBy != 0 && m_viewDataRun >= 0)
        if (CVekfile* overlay = m_run->GetOverlay(m_viewDataRun))
            listed = overlay;
    // The samples of the run's zoom; without one, of its whole extent.
    CZoom zoom = m_run->GetUserZoom();
    if (m_run->GetZoomMode() == 0) {
        CZoom extents;
        if (sortBy == 0 ? m_run->CalculateExtents(extents, 0, false, true) : listed->CalculateExtents(extents, 0))
            zoom = extents;
    }
    auto grid = std::make_unique<CViewDataReportGrid>(&dc);
    grid->SetNormalFont(m_textFont.get());
    grid->SetBoldFont(m_textBoldFont.get());
    grid->SetFramePenWidth(m_metrics.thickPen);
    grid->SetFormatter(m_units);
    grid->SetViewDataParameters(m_viewDataParameters.get());
    if (m_globalOptions != nullptr) {
        grid->SetProbeColours(m_globalOptions->GetProbeColors());
        grid->SetLoggerColours(m_globalOptions->GetLoggerColors());
        grid->SetKilnPushes(m_globalOptions->GetShowKilnPushes() != 0);
    }
    // Zone badges as the view-data page shows them; a listing of every run
    // names each probe's run, as the page's headers do.
    grid->SetShowZoneNumbers(m_viewDataParameters->GetShowZones() != 0);
    grid->SetRunLinesInHeaders(sortBy == 0 && hasOverlays);
    if (sortBy == 1 && hasOverlays) {
        const CVekfile* named = m_run->IsMultiLoggerRun() ? m_run : listed;
        grid->SetTitle(RemoveFileExtension(GetFileNameFromPath(named->GetFilename())));
    }
    grid->SetMonochrome(m_monochrome ? 1 : 0);
    grid->SetZoom(zoom);
    grid->AttachRun(listed, sortBy == 0 ? 1 : 0);
    grid->SetOnlyRowsWithSamples(m_options != nullptr && m_options->ViewDataHideBlankLines != 0);
    grid->SetTitleRowShown(m_options == nullptr || m_options->ViewDataShowTitleRow != 0);
    grid->SetupRows(m_options != nullptr ? std::max(m_options->ViewDataEveryN, 1) : 1);
    const int lastRow = grid->GetLastVisibleRow();
    const int lastColumn = grid->GetLastVisibleColumn();
    CReportGridPages pages(grid.get());
    const CRect area = GetViewDataArea();
    const int gap = m_metrics.gap;
    // Page by page: a block of rows and columns where the last one ended;
    // a block of every row continues with the next columns below it, a
    // block of every column with the next rows beside it.
    int row = CViewDataReportGrid::kHeaderRows;
    int column = 0;
    bool finished = lastRow < CViewDataReportGrid::kHeaderRows;
    while (!finished) {
        if (static_cast<int>(m_viewDataPages.size()) >= kMaxViewDataPages) {
            m_cutShort = true;
            break;
        }
        std::vector<SAnalysisResultsInfo> blocks;
        CRect free = area;
        bool besides = false;
        while (true) {
            const IPaginatedGrid::SFit fit = pages.Fit(row, column, column > 0, free, false);
            bool placed = !fit.rect.IsRectEmpty() && fit.endRow >= row && fit.endColumn >= column &&
                          fit.rect.bottom <= area.bottom && fit.rect.right <= area.right;
            // Beside a block only the whole width of the columns left.
            if (besides && fit.endColumn < lastColumn)
                placed = false;
            if (!placed)
                break;
            SAnalysisResultsInfo block;
            block.grid = 0;
            block.startRow = row;
            block.startColumn = column;
            block.endRow = fit.endRow;
            block.endColumn = fit.endColumn;
            block.rect = fit.rect;
            block.rowHeadings = column > 0;
            blocks.push_back(block);
            const bool allRows = fit.endRow >= lastRow;
            const bool allColumns = fit.endColumn >= lastColumn;
            if (allRows && allColumns) {
                finished = true;
                break;
            }
            if (allRows) {
                // The next columns below, from the first row.
                column = fit.endColumn + 1;
                row = CViewDataReportGrid::kHeaderRows;
                free = CRect(area.left, fit.rect.bottom + gap, area.right, area.bottom);
                besides = false;
            } else if (allColumns) {
                // The next rows beside, at the same top.
                row = fit.endRow + 1;
                free = CRect(fit.rect.right + gap, fit.rect.top, area.right, area.bottom);
                besides = true;
            } else {
                // Rows and columns left: the page is full.
                row = fit.endRow + 1;
                break;
            }
        }
        if (blocks.empty()) {
            // Nothing fits: a page without data, and the listing ends.
            SAnalysisResultsInfo none;
            none.grid = -1;
            none.startRow = none.endRow = -1;
            blocks.push_back(none);
            finished = true;
        }
        m_viewDataPages.push_back(std::move(blocks));
    }
    m_viewDataGrid = std::move(grid);
    m_pageCount = std::max(1, static_cast<int>(m_viewDataPages.size()));
}

int CPrintView::GetViewDataRowsPerPage() const
{
    if (m_viewDataPages.empty() || m_viewDataPages.front().empty() || m_viewDataPages.front().front().grid < 0)
        return 0;
    const SAnalysisResultsInfo& first = m_viewDataPages.front().front();
    return first.endRow - first.startRow + 1;
}

const std::vector<SAnalysisResultsInfo>& CPrintView::GetViewDataPageBlocks(int page) const
{
    static const std::vector<SAnalysisResultsInfo> none;
    return page >= 1 && page <= static_cast<int>(m_viewDataPages.size())
               ? m_viewDataPages[static_cast<std::size_t>(page - 1)]
               : none;
}

void CPrintView::DrawViewDataPage(CDC& dc, int page)
{
    (void)dc;
    m_reportComplete = true;
    if (!m_viewDataGrid || page < 1 || page > static_cast<int>(m_viewDataPages.size()))
        return;
    CReportGridPages pages(m_viewDataGrid.get());
    for (const SAnalysisResultsInfo& block : m_viewDataPages[static_cast<std::size_t>(page - 1)])
        if (block.grid >= 0)
            pages.PrintSlice(block);
    m_reportComplete = page >= static_cast<int>(m_viewDataPages.size());
}

void CPrintView::DrawCompactPageHeader(CDC& dc)
{
    const int L = m_pageRect.left;
    const int T = m_pageRect.top;
    const int R = m_pageRect.right;
    const int y1 = T + m_metrics.lineHeight / 2;
    const int mid = L + m_pageRect.Width() / 2;
    CString name = m_run != nullptr ? m_run->GetFilename() : m_documentFileName;
    if (name.IsEmpty())
        name = m_documentFileName;
    const UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
    DrawTextCell(dc, CRect(L, T, mid, y1),
                 CString(LoadStringText(kViewDataFileLabel).c_str()) + " " + GetFileNameFromPath(name), nullptr,
                 format);
    DrawTextCell(dc, CRect(mid, T, R, y1), CString(LoadStringText(kViewDataPrintedLabel).c_str()) + " " + m_printTime,
                 nullptr, format);
    DrawRule(dc, L, y1, R, y1);
    DrawRule(dc, mid, y1, mid, T);
}

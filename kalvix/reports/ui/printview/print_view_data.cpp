// The data listing report: the run's view-data table (every n-th reading
// of its probes), one slice of rows a page, the columns that do not fit
// continued on the pages after, at most 999 pages.
#include "kalvix/reports/ui/printview/print_view.h"

#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysisui/ui/pages/view_data_report_grid.h"
#include "kalvix/foundation/string_table.h"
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

void CPrintView::PlanViewDataPages(CDC& dc)
{
    m_viewDataSlices.clear();
    m_viewDataGrid.reset();
    if (m_run == nullptr)
        return;
    if (!m_viewDataParameters)
        m_viewDataParameters = std::make_unique<CViewDataAnalysisParameters>();
    auto grid = std::make_unique<CViewDataReportGrid>(&dc);
    grid->SetNormalFont(m_textFont.get());
    grid->SetBoldFont(m_textBoldFont.get());
    grid->SetFramePenWidth(m_metrics.thinPen);
    grid->SetFormatter(m_units);
    grid->SetViewDataParameters(m_viewDataParameters.get());
    if (m_globalOptions != nullptr)
        grid->SetProbeColours(m_globalOptions->GetProbeColors());
    grid->SetTitle(GetFileNameFromPath(m_run->GetFilename()));
    grid->SetMonochrome(m_monochrome ? 1 : 0);
    grid->AttachRun(m_run, 0);
    grid->SetOnlyRowsWithSamples(m_options != nullptr && m_options->ViewDataHideBlankLines != 0);
    grid->SetupRows(m_options != nullptr ? std::max(m_options->ViewDataEveryN, 1) : 1);
    const int lastRow = grid->GetLastVisibleRow();
    const int lastColumn = grid->GetLastVisibleColumn();
    CReportGridPages pages(grid.get());
    const CRect area = GetViewDataArea();
    int column = 0;
    bool more = lastRow >= CViewDataReportGrid::kHeaderRows;
    while (more && column <= lastColumn) {
        int row = CViewDataReportGrid::kHeaderRows;
        int endColumn = column;
        while (row <= lastRow) {
            if (static_cast<int>(m_viewDataSlices.size()) >= kMaxViewDataPages) {
                m_cutShort = true;
                more = false;
                break;
            }
            const IPaginatedGrid::SFit fit = pages.Fit(row, column, column > 0, area, true);
            if (fit.endRow < row || fit.endColumn < column || fit.rect.IsRectEmpty()) {
                more = false;
                break;
            }
            SAnalysisResultsInfo slice;
            slice.grid = 0;
            slice.startRow = row;
            slice.startColumn = column;
            slice.endRow = fit.endRow;
            slice.endColumn = fit.endColumn;
            slice.rect = fit.rect;
            slice.rowHeadings = column > 0;
            m_viewDataSlices.push_back(slice);
            endColumn = fit.endColumn;
            row = fit.endRow + 1;
        }
        column = endColumn + 1;
    }
    m_viewDataGrid = std::move(grid);
    m_pageCount = std::max(1, static_cast<int>(m_viewDataSlices.size()));
}

int CPrintView::GetViewDataRowsPerPage() const
{
    if (m_viewDataSlices.empty())
        return 0;
    const SAnalysisResultsInfo& first = m_viewDataSlices.front();
    return first.endRow - first.startRow + 1;
}

void CPrintView::DrawViewDataPage(CDC& dc, int page)
{
    (void)dc;
    m_reportComplete = true;
    if (!m_viewDataGrid || page < 1 || page > static_cast<int>(m_viewDataSlices.size()))
        return;
    CReportGridPages pages(m_viewDataGrid.get());
    pages.PrintSlice(m_viewDataSlices[static_cast<std::size_t>(page - 1)]);
    m_reportComplete = page >= static_cast<int>(m_viewDataSlices.size());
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

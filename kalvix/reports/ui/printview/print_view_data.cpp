// The data listing report: the time and every probe's reading, every n-th
// reading of the run, one page of rows after another, at most 999 pages.
#include "kalvix/reports/ui/printview/print_view.h"

#include "kalvix/controls/ui/report_grid.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/reports/print_options.h"
#include "kalvix/storage/path_functions.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"

#include <algorithm>

namespace {

constexpr int kViewDataHeadingRows = 2;
constexpr UINT kViewDataTimeHeading = 33958;
constexpr UINT kViewDataFileLabel = 1006;
constexpr UINT kViewDataPrintedLabel = 1007;

int ViewDataEveryN(const CPrintOptions* options)
{
    return options != nullptr ? std::max(options->ViewDataEveryN, 1) : 1;
}

} // namespace

void CPrintView::PlanViewDataPages(CDC& dc)
{
    m_viewDataRows = 0;
    m_viewDataRowsPerPage = 0;
    const CProbeResult* first = m_run != nullptr ? m_run->GetProbeResult(0) : nullptr;
    if (first == nullptr)
        return;
    const int everyN = ViewDataEveryN(m_options);
    m_viewDataRows = (first->GetSampleCount() + everyN - 1) / everyN;
    CFont* previous = dc.SelectObject(m_textFont.get());
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);
    if (previous != nullptr)
        dc.SelectObject(previous);
    m_viewDataRowHeight = std::max(1, static_cast<int>((tm.tmHeight + tm.tmExternalLeading) * 1.4));
    const int top = m_pageRect.top + m_metrics.lineHeight / 2 + m_metrics.gap;
    const int height = m_contentRect.bottom - m_metrics.gap - top;
    m_viewDataRowsPerPage = std::max(1, height / m_viewDataRowHeight - kViewDataHeadingRows);
    const int pages = (m_viewDataRows + m_viewDataRowsPerPage - 1) / m_viewDataRowsPerPage;
    m_pageCount = std::max(1, std::min(pages, kMaxViewDataPages));
    if (pages > kMaxViewDataPages)
        m_cutShort = true;
}

void CPrintView::DrawViewDataPage(CDC& dc, int page)
{
    m_reportComplete = true;
    if (m_run == nullptr || m_viewDataRowsPerPage <= 0 || page > m_pageCount)
        return;
    const int firstRow = (page - 1) * m_viewDataRowsPerPage;
    const int rows = std::min(m_viewDataRowsPerPage, m_viewDataRows - firstRow);
    if (rows <= 0)
        return;
    std::vector<const CProbeResult*> probes;
    for (int i = 0; i < m_run->GetProbeCount(); ++i)
        if (const CProbeResult* probe = m_run->GetProbeResult(i))
            probes.push_back(probe);
    const int everyN = ViewDataEveryN(m_options);
    CReportGrid grid(&dc);
    grid.SetNormalFont(m_textFont.get());
    grid.SetBoldFont(m_textBoldFont.get());
    grid.SetSize(rows + kViewDataHeadingRows, static_cast<int>(probes.size()) + 1);
    grid.SetHeaderRowCount(kViewDataHeadingRows);
    grid.SetFramePenWidth(m_metrics.thinPen);
    grid.SetCellText(0, 0, CString(LoadStringText(kViewDataTimeHeading).c_str()), 1, 17);
    grid.SetCellBold(0, 0, 1);
    if (m_units != nullptr)
        grid.SetCellText(1, 0, CString(m_units->GetTimeUnitText().c_str()), 1, 17);
    const CString temperatureUnit(m_units != nullptr ? m_units->GetTemperatureUnitText().c_str() : "");
    for (std::size_t p = 0; p < probes.size(); ++p) {
        CString label;
        label.Format("#%d", probes[p]->GetProbeNumber());
        const int column = static_cast<int>(p) + 1;
        grid.SetCellText(0, column, label, 1, 17);
        grid.SetCellBold(0, column, 1);
        grid.SetCellText(1, column, temperatureUnit, 1, 17);
    }
    const CString invalid(m_units != nullptr ? m_units->GetInvalidValueText().c_str() : "");
    for (int r = 0; r < rows; ++r) {
        const int sample = (firstRow + r) * everyN;
        const int row = kViewDataHeadingRows + r;
        double value = 0;
        CMilliseconds time;
        CMilliseconds interval;
        if (probes.front()->GetSample(sample, value, time, interval) && m_units != nullptr)
            grid.SetCellText(row, 0, CString(m_units->FormatTime(time).c_str()), 0, 38);
        for (std::size_t p = 0; p < probes.size(); ++p) {
            const bool read = probes[p]->GetSample(sample, value, time, interval) != 0;
            grid.SetCellText(row, static_cast<int>(p) + 1,
                             read && m_units != nullptr ? CString(m_units->FormatTemperature(value, true).c_str())
                                                        : invalid,
                             0, 38);
        }
    }
    const int top = m_pageRect.top + m_metrics.lineHeight / 2 + m_metrics.gap;
    const CRect area(m_pageRect.left + m_metrics.gap, top, m_contentRect.right - m_metrics.gap,
                     m_contentRect.bottom - m_metrics.gap);
    const int columnWidth = area.Width() / std::max(1, grid.GetColumnCount());
    // The rows take no measuring: every column gets its share of the width.
    for (int c = 0; c < grid.GetColumnCount(); ++c)
        grid.SetColumnWidth(c, columnWidth, FALSE);
    for (int r = 0; r < grid.GetRowCount(); ++r)
        grid.SetRowHeight(r, m_viewDataRowHeight);
    grid.SetRepeatHeaders(0, 0);
    grid.SetFirstRow(0);
    grid.SetFirstColumn(0);
    grid.SetLastRow(grid.GetRowCount() - 1);
    grid.SetLastColumn(grid.GetColumnCount() - 1);
    grid.SetPageArea(area.left, area.top, area.right, area.bottom);
    grid.UpdateTableRect();
    grid.Draw();
    m_reportComplete = page >= m_pageCount;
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

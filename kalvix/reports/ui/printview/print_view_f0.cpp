// The F0 report's first page: the run details with the F0 and cook value
// parameter blocks below them; a block that does not fit there goes to the
// top of the next page.
#include "kalvix/reports/ui/printview/print_view.h"

#include "kalvix/controls/ui/report_grid.h"
#include "kalvix/reports/printview/report_types.h"
#include "kalvix/reports/ui/printview/f0_parameter_grid.h"
#include "platform/ui/dc.h"

#include <algorithm>

namespace {

constexpr int kF0BlockAnalysisTypes[2] = {10, 24};
constexpr int kF0BlockClosingLabelFormat = 10;
constexpr int kF0BlockClosingValueFormat = 6;
constexpr double kF0BlockWidthPercent = 45.0;

} // namespace

CReportGrid* CPrintView::GetF0ParameterGrid(int index) const
{
    return index == 0 || index == 1 ? m_f0ParameterGrids[index].get() : nullptr;
}

int CPrintView::GetF0ParameterPage(int index) const
{
    return index == 0 || index == 1 ? m_f0ParameterPages[index] : 0;
}

CRect CPrintView::GetF0ParameterRect(int index) const
{
    return index == 0 || index == 1 ? m_f0ParameterRects[index] : CRect();
}

void CPrintView::LayOutF0ParameterGrids(CDC& dc)
{
    for (int i = 0; i < 2; ++i) {
        m_f0ParameterGrids[i].reset();
        m_f0ParameterPages[i] = 0;
        m_f0ParameterRects[i] = CRect();
    }
    if (m_report.reportType != REPORT_F0)
        return;
    SF0ParameterGridSource source;
    source.run = m_run;
    source.units = m_units;
    source.globalOptions = m_globalOptions;
    source.text = m_textFont.get();
    source.bold = m_largeBoldFont.get();
    const bool details = !m_runDetailsRect.IsRectEmpty();
    const int left = m_pageRect.left;
    const int right = details ? m_runDetailsRect.right : m_pageRect.left + PercentOfPageWidth(kF0BlockWidthPercent);
    const int width = right - left;
    const int bottom = m_contentRect.bottom;
    int page = 1;
    int top = details ? DrawRunDetails(dc, false) : m_graphRect.bottom;
    for (int i = 0; i < 2; ++i) {
        auto grid = BuildF0ParameterGrid(&dc, source, kF0BlockAnalysisTypes[i]);
        if (!grid)
            continue;
        // Both columns take half the block; the block goes whole to the
        // next page when its rows do not all fit.
        auto place = [&](int x, int y) {
            LayOutWholeGrid(*grid, CRect(x, y, x + width, bottom), 0);
            grid->SetColumnWidth(0, width / 2, 1);
            grid->SetColumnWidth(1, width - width / 2, 1);
            grid->UpdateTableRect();
            CRect rect;
            grid->GetTableRect(&rect);
            return rect;
        };
        const int x = page == 1 ? left : m_contentRect.left + m_metrics.gap;
        CRect rect = place(x, top);
        if (rect.bottom > bottom || rect.IsRectEmpty()) {
            ++page;
            top = m_contentRect.top + m_metrics.lineHeight / 2 + m_metrics.gap;
            rect = place(m_contentRect.left + m_metrics.gap, top);
        }
        if (page > 1) {
            const int last = grid->GetRowCount() - 1;
            if (SCellInfo* label = grid->GetCell(last, 0))
                label->textFormat = kF0BlockClosingLabelFormat;
            if (SCellInfo* value = grid->GetCell(last, 1))
                value->textFormat = kF0BlockClosingValueFormat;
        }
        m_f0ParameterPages[i] = page;
        m_f0ParameterRects[i] = rect;
        m_f0ParameterGrids[i] = std::move(grid);
        m_pageCount = std::max(m_pageCount, page);
        m_currentY = page > 1 ? m_contentRect.bottom : static_cast<int>(rect.bottom);
        top = rect.bottom;
    }
}

void CPrintView::DrawF0SummaryGrids(int page)
{
    for (int i = 0; i < 2; ++i) {
        CReportGrid* grid = m_f0ParameterGrids[i].get();
        if (grid == nullptr || m_f0ParameterPages[i] != page)
            continue;
        const CRect& rect = m_f0ParameterRects[i];
        grid->SetFirstRow(0);
        grid->SetFirstColumn(0);
        grid->SetLastRow(grid->GetLastVisibleRow());
        grid->SetLastColumn(grid->GetLastVisibleColumn());
        grid->SetPageArea(rect.left, rect.top, rect.right, rect.bottom);
        grid->UpdateTableRect();
        grid->Draw();
    }
}

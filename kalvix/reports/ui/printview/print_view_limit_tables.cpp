// The limit tables of a run report after the alarms: the alarm limits of
// the recipe's analyses, then the lethality parameter sets; each continued
// over the pages one slice a page.
#include "kalvix/reports/ui/printview/print_view.h"

#include "kalvix/controls/ui/grids/report_grid.h"
#include "kalvix/options/global_options.h"
#include "kalvix/reports/ui/printview/grids/alarm_limits_table.h"
#include "kalvix/reports/ui/printview/grids/lethality_parameters_table.h"
#include "kalvix/reports/printview/report_types.h"
#include "kalvix/reports/ui/printview/report_grid_pages.h"
#include "platform/ui/dc.h"

namespace {

// Both tables go through the same steps: the old grid is dropped, a new one is built from the run,
// coloured and wrapped for paging, and its planned slices are printed by DrawGridSlicePage. Two
// done flags carry the progress from page to page, and m_resultsTop tells what follows where the
// last slice ended.
constexpr int kF0AnalysisTypeForTable = 10;

} // namespace

void CPrintView::BuildLethalityTable(CDC& dc)
{
    m_lethalityGrid.reset();
    m_lethalityGridPages.reset();
    if (!RunHasAnalysisType(kF0AnalysisTypeForTable))
        return;
    SLethalityGridSource source;
    source.run = m_run;
    source.units = m_units;
    source.globalOptions = m_globalOptions;
    source.text = m_textFont.get();
    source.bold = m_textBoldFont.get();
    source.title = m_largeBoldFont.get();
    // The F0 report lists every set and marks the one it prints.
    if (m_report.reportType == REPORT_F0)
        source.usedSet = GetShownLethalitySet();
    m_lethalityGrid = ::BuildLethalityParametersGrid(&dc, source);
    if (m_lethalityGrid)
        ApplyGridColours(*m_lethalityGrid);
    if (m_lethalityGrid)
        m_lethalityGridPages = std::make_unique<CReportGridPages>(m_lethalityGrid.get());
}

void CPrintView::BuildAlarmLimitsTable(CDC& dc)
{
    m_alarmLimitsGrid.reset();
    m_alarmLimitsGridPages.reset();
    SAlarmLimitsSource source;
    source.run = m_run;
    source.units = m_units;
    source.text = m_textFont.get();
    source.bold = m_textBoldFont.get();
    source.title = m_largeBoldFont.get();
    source.globalOptions = m_globalOptions;
    source.analysisShown = m_installation.analysisShown;
    const int gap = m_metrics.gap;
    // The width handed over is that of the content less a gap on each side, while the height is
    // the whole page's.
    m_alarmLimitsGrid = ::BuildAlarmLimitsGrid(
        &dc, source, CRect(m_contentRect.left + gap, m_pageRect.top, m_contentRect.right - gap, m_pageRect.bottom));
    if (m_alarmLimitsGrid)
        ApplyGridColours(*m_alarmLimitsGrid);
    if (m_alarmLimitsGrid)
        m_alarmLimitsGridPages = std::make_unique<CReportGridPages>(m_alarmLimitsGrid.get());
}

void CPrintView::ApplyGridColours(CReportGrid& grid) const
{
    // The report's frame pen and the user's result colours, or none on a
    // black-and-white printer.
    grid.SetFramePenWidth(m_metrics.thickPen);
    grid.SetMonochrome(m_monochrome ? 1 : 0);
    // Without global options the grid keeps its own highlight and warning colours.
    if (m_globalOptions != nullptr) {
        grid.SetHighlightColour(m_globalOptions->GetAlarmResultColor());
        grid.SetWarningColour(m_globalOptions->GetWarningColor());
    }
}

// The result tells whether the table is finished, not whether something was drawn. A missing grid
// or a page beyond the plan therefore counts as finished, so that it cannot hold up the table
// after it.
bool CPrintView::DrawGridSlicePage(CDC& dc, int page, CReportGridPages* pages,
                                   const std::vector<SGridSlicePageInfo>& list)
{
    if (pages == nullptr || page < 1 || page > static_cast<int>(list.size()))
        return true;
    const SGridSlicePageInfo& info = list[static_cast<std::size_t>(page - 1)];
    // This page has no slice for the table, but rows are still to come on a later one.
    if (info.startRow < 0)
        return false;
    PrintRowsSlice(dc, *pages, info.startRow, info.endRow, info.rect, info.cut);
    return info.endRow >= pages->GetLastVisibleRow();
}

void CPrintView::PrintRowsSlice(CDC& dc, CReportGridPages& pages, int startRow, int endRow, const CRect& rect,
                                bool cut)
{
    SAnalysisResultsInfo slice;
    slice.startRow = startRow;
    slice.endRow = endRow;
    slice.startColumn = 0;
    // Slices are cut by rows alone; the columns run from 0 to the last one of the grid.
    slice.endColumn = pages.GetReportGrid()->GetColumnCount() - 1;
    slice.rect = rect;
    const int saved = dc.SaveDC();
    if (cut) {
        CRect clip = rect;
        dc.IntersectClipRect(&clip);
    }
    pages.PrintSlice(slice);
    dc.RestoreDC(saved);
    m_resultsTop = rect.bottom + m_metrics.gap;
}

// The second test is no else branch: the page that ends the alarm limits can also take the first
// lethality slice. Both tables look up their plans with the same page number, and the later slice
// leaves its bottom in m_resultsTop.
void CPrintView::DrawLimitTablesPage(CDC& dc, int page)
{
    if (!m_alarmLimitsDone)
        m_alarmLimitsDone = DrawGridSlicePage(dc, page, m_alarmLimitsGridPages.get(), m_alarmLimitsPages);
    if (m_alarmLimitsDone && !m_lethalityDone)
        m_lethalityDone = DrawGridSlicePage(dc, page, m_lethalityGridPages.get(), m_lethalityPages);
}

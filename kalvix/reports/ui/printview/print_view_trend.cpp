// The SPC report: the results and limits tables of every trended item,
// paginated with the report's result grids, then the list of the trend's
// runs after the last results page, in columns side by side where the
// page has room.
#include "kalvix/reports/ui/printview/print_view.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/controls/ui/grids/report_grid.h"
#include "kalvix/graph/ui/views/results_graph_view.h"
#include "kalvix/options/global_options.h"
#include "kalvix/reports/printview/report_types.h"
#include "kalvix/reports/ui/printview/report_grid_pages.h"
#include "kalvix/reports/ui/printview/grids/result_grids_builder.h"
#include "kalvix/reports/ui/printview/grids/trend_report_grids.h"
#include "kalvix/spc/simple_trend_analysis.h"
#include "kalvix/spc/trend_analysis.h"
#include "platform/ui/dc.h"

#include <algorithm>

namespace {

constexpr int kTrendPlanPageLimit = 100000;

// The columns an item's table shows: the trend's own choice, else its
// analysis'.
CTrendAnalysisDisplayOptions* TrendDisplayOptions(CTrendAnalysis* trend, int item)
{
    if (auto* simple = dynamic_cast<CSimpleTrendAnalysis*>(trend); simple != nullptr && simple->GetDisplayOptions())
        return simple->GetDisplayOptions();
    const CTrendAnalysisParameters* parameters = trend->GetParameters(item);
    const CAnalysis* analysis = parameters != nullptr ? parameters->GetAnalysis() : nullptr;
    return analysis != nullptr ? dynamic_cast<CTrendAnalysisDisplayOptions*>(analysis->GetDisplayOptions())
                               : nullptr;
}

} // namespace

STrendGridSource CPrintView::MakeTrendGridSource(int item) const
{
    STrendGridSource source;
    source.trend = m_trend;
    source.item = item;
    source.units = m_units;
    source.display = m_trend != nullptr ? TrendDisplayOptions(m_trend, item) : nullptr;
    source.text = m_textFont.get();
    source.bold = m_textBoldFont.get();
    source.title = m_largeBoldFont.get();
    source.thickPen = m_metrics.thickPen;
    source.monochrome = m_monochrome;
    if (m_globalOptions != nullptr) {
        source.probeColours = m_globalOptions->GetProbeColors();
        source.alarmColour = m_globalOptions->GetAlarmResultColor();
        source.warningColour = m_globalOptions->GetWarningColor();
    }
    return source;
}

void CPrintView::AppendTrendGrids(CDC& dc, std::vector<SResultGrid>& grids)
{
    m_trendProbesLeftOut = 0;
    if (m_report.reportType != REPORT_TREND || m_trend == nullptr)
        return;
    const int current = m_trend->GetSelectedParameters();
    const std::size_t first = grids.size();
    m_firstTrendGrid = static_cast<int>(first);
    for (int item = 0; item < m_trend->GetParameterSetCount(); ++item) {
        m_trend->SetCurrentParameters(item);
        const STrendGridSource source = MakeTrendGridSource(item);
        int used = 0;
        SResultGrid results;
        results.grid = BuildTrendResultsGrid(&dc, source, &used);
        m_trendProbesLeftOut = std::max(m_trendProbesLeftOut, used - kMaxPrintedTrendProbes);
        if (results.grid)
            grids.push_back(std::move(results));
        if (m_report.items & ITEM_TREND_ANALYSIS_GRIDS) {
            SResultGrid statistics;
            statistics.grid = BuildTrendStatisticsGrid(&dc, source);
            if (statistics.grid)
                grids.push_back(std::move(statistics));
        }
    }
    m_trend->SetCurrentParameters(current);
    // The heading rows line up across the tables.
    for (int row = 0; row < 2; ++row) {
        int tallest = 0;
        for (std::size_t i = first; i < grids.size(); ++i)
            tallest = std::max(tallest, grids[i].grid->GetRowHeight(row));
        for (std::size_t i = first; i < grids.size(); ++i)
            grids[i].grid->SetRowHeight(row, tallest);
    }
}

CGraph* CPrintView::GetTrendChartForPage(int page, int* itemOut)
{
    if (itemOut != nullptr)
        *itemOut = -1;
    if (m_trend == nullptr)
        return page == 1 ? m_graph : nullptr;
    // A graph on a page of its own heads the results of the next page,
    // else the results below it on its page.
    const bool ownPages = m_pagination.GetTrendGraphsOwnPages();
    const auto here = m_pagination.GetResultsPageRange(page);
    if (ownPages && here.first >= 0)
        return nullptr;
    const auto range = ownPages ? m_pagination.GetResultsPageRange(page + 1) : here;
    const auto band = range.first >= 0 ? m_pagination.GetBandSlices(range.first) : std::make_pair(-1, -1);
    const auto& slices = m_pagination.GetSlices();
    if (band.first < 0 || band.first >= static_cast<int>(slices.size()))
        // A report without result tables still shows the trend on page 1.
        return page == 1 && m_pagination.GetResultsPageRange(1).first < 0 && slices.empty() ? m_graph : nullptr;
    int item = slices[static_cast<std::size_t>(band.first)].grid - m_firstTrendGrid;
    if (m_report.items & ITEM_TREND_ANALYSIS_GRIDS)
        item /= 2;
    if (item < 0 || item >= m_trend->GetParameterSetCount())
        return nullptr;
    if (itemOut != nullptr)
        *itemOut = item;
    m_trend->SetCurrentParameters(item);
    if (item == m_trendShownItem) {
        // The screen's own chart, at the zoom it shows.
        RestoreTrendZoom();
        return m_graph;
    }
    auto* trend = dynamic_cast<CSimpleTrendAnalysis*>(m_trend);
    if (m_trendGraphContext == nullptr || trend == nullptr)
        return nullptr;
    if (!m_trendPrintView) {
        // The job's own view of the trend: it reads what the screen's view
        // reads, but only this trend, and tells the document nothing.
        SGraphViewContext context = *m_trendGraphContext;
        context.run = [] { return static_cast<CVekfile*>(nullptr); };
        context.trend = [trend] { return trend; };
        context.updateAllViews = [](int) {};
        context.runCommand = [](UINT) {};
        context.showStatusText = [](const std::string&) {};
        auto view = std::make_unique<CResultsGraphView>();
        view->setObjectName("SPCPrintingGraphView");
        view->SetContext(std::move(context));
        view->resize(920, 630);
        if (!view->Create("SPCPrintingGraphView"))
            return nullptr;
        m_trendPrintView = std::move(view);
        m_trendPrintItem = -1;
    }
    if (item != m_trendPrintItem) {
        // The item at the zoom the screen's view keeps for it: a user's zoom
        // as it was, any other the full extent.
        const SGraphZooms* kept = m_screenGraphView != nullptr ? m_screenGraphView->GetZoomEntry(item) : nullptr;
        if (kept != nullptr && kept->current.kind == 3) {
            m_trend->SetZoom(kept->current.zoom);
            m_trend->SetZoomMode(3);
        } else {
            m_trend->SetZoomMode(0);
        }
        m_trendPrintView->RemoveZoomList(trend);
        m_trendPrintView->RefreshTrendGraph();
        m_trendPrintItem = item;
    }
    return m_trendPrintView->GetTrendChart();
}

void CPrintView::RestoreTrendZoom()
{
    if (m_trend == nullptr)
        return;
    if (m_savedTrendZoom)
        m_trend->SetZoom(*m_savedTrendZoom);
    m_trend->SetZoomMode(m_savedTrendZoomMode);
}

void CPrintView::FitTrendFirstPageResults(CDC& dc)
{
    // Every later page offers an item the room page 1 offers its first
    // one, so each item is tried there.
    const int saved = m_currentY;
    m_currentY = m_pageRect.top + m_metrics.lineHeight + m_metrics.headerHeight;
    PreparePagination(dc);
    const int grids = m_pagination.GetGridCount();
    const int step = (m_report.items & ITEM_TREND_ANALYSIS_GRIDS) ? 2 : 1;
    bool fits = grids > 0 && !m_pagination.GetTrendGraphsOwnPages() && !m_report.pictures.planned;
    int tallest = 0;
    for (int start = 0; fits && start < grids; start += step) {
        m_pagination.Reset();
        m_pagination.Layout().firstPageStartGrid = start;
        int first = -1;
        int last = -1;
        fits = m_pagination.PlanGridPage(1, first, last, false, true, true) && first >= 0 && first == last &&
               !m_pagination.GetTrendGraphsOwnPages();
        if (fits)
            tallest = std::max(tallest, m_pagination.GetBandHeight(first));
    }
    m_pagination.Layout().firstPageStartGrid = 0;
    m_currentY = saved;
    m_pagination.Reset();
    if (fits) {
        const int room = m_contentRect.bottom - 2 * m_metrics.gap - tallest;
        m_graphRect.bottom = room;
        m_currentY = m_resultsTop = room;
        PreparePagination(dc);
        int first = -1;
        int last = -1;
        m_pagination.PlanGridPage(1, first, last, true, true, false);
        return;
    }
    // Results that do not fit under a graph: page 1 and every page before
    // an item's results carry its graph alone.
    if (grids > 0)
        m_pagination.SetTrendGraphsOwnPages(true);
    m_graphRect.bottom = m_contentRect.bottom;
    m_currentY = m_resultsTop = m_contentRect.bottom;
    PreparePagination(dc);
}

void CPrintView::BuildTrendFileList(CDC& dc)
{
    m_trendFilesGrid.reset();
    m_trendFilesGridPages.reset();
    m_trendFilesPages.clear();
    if (m_report.reportType != REPORT_TREND || m_trend == nullptr || !(m_report.items & ITEM_TREND_GRID))
        return;
    m_trendFilesGrid = BuildTrendFilesGrid(&dc, MakeTrendGridSource(m_trend->GetSelectedParameters()),
                                           m_pageRect.Width() - 2 * m_metrics.gap, m_metrics.lineHeight / 2);
    if (m_trendFilesGrid)
        m_trendFilesGridPages = std::make_unique<CReportGridPages>(m_trendFilesGrid.get());
    else
        m_report.items &= ~ITEM_TREND_GRID;
}

void CPrintView::PlanTrendFileList()
{
    if (!m_trendFilesGridPages)
        return;
    // The list follows the results: below them on their last page when
    // that is not the first, else from the top of the next page.
    int resultsBottom = 0;
    const int lastResults = GetLastResultsPage(&resultsBottom);
    SListColumnsLayout layout;
    layout.firstPage = std::max(2, lastResults);
    layout.firstTop = m_pageRect.top + m_metrics.lineHeight / 2;
    if (lastResults >= 2)
        layout.firstTop = std::max(layout.firstTop, resultsBottom);
    layout.top = m_pageRect.top + m_metrics.lineHeight / 2;
    layout.headingRows = 2;
    for (int page = 1; page <= kTrendPlanPageLimit &&
                       PlanListColumnsPage(*m_trendFilesGridPages, m_trendFilesPages, layout, page);
         ++page)
        m_pageCount = std::max(m_pageCount, page);
}

bool CPrintView::PlanListColumnsPage(CReportGridPages& pages, std::vector<SAlarmsPageInfo>& list,
                                     const SListColumnsLayout& layout, int page)
{
    if (!list.empty() && list.back().page >= page)
        return true;
    if (page < layout.firstPage) {
        list.push_back({-1, -1, CRect(), page});
        return true;
    }
    const int gap = m_metrics.gap;
    const int lastRow = pages.GetLastVisibleRow();
    int startRow = 0;
    int top = layout.firstTop;
    if (page > layout.firstPage) {
        top = layout.top;
        const bool previousPlanned = std::any_of(list.begin(), list.end(),
                                                 [page](const SAlarmsPageInfo& info) { return info.page == page - 1; });
        if (!previousPlanned)
            return false;
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            if (it->startRow >= 0) {
                if (it->endRow >= lastRow)
                    return false;
                startRow = it->endRow + 1;
                break;
            }
    }
    CRect area(m_contentRect.left + gap, top + gap, m_contentRect.right - gap, m_contentRect.bottom - gap);
    area.bottom = std::max(area.bottom, area.top);
    const IPaginatedGrid::SFit fit = pages.Fit(startRow, 0, false, area, true);
    const int firstDataRow = std::max(startRow, layout.headingRows);
    if (fit.endRow < firstDataRow || fit.rect.IsRectEmpty()) {
        if (page > layout.firstPage && area.Height() > 0 && startRow >= layout.headingRows) {
            // A row taller than a whole page: printed cut at the page's
            // bottom, and the list goes on with the next one.
            CRect cut = area;
            if (!fit.rect.IsRectEmpty())
                cut.right = std::min(cut.right, fit.rect.right);
            list.push_back({startRow, startRow, cut, page, true});
            return true;
        }
        list.push_back({-1, -1, CRect(), page});
        // A fresh page that takes nothing: nothing ever will.
        return page == layout.firstPage;
    }
    list.push_back({startRow, fit.endRow, fit.rect, page});
    const int dataRows = fit.endRow - firstDataRow + 1;
    CRect block = fit.rect;
    int end = fit.endRow;
    for (int column = 1; (layout.maxColumns <= 0 || column < layout.maxColumns) && end < lastRow &&
                         block.right + gap + block.Width() < area.right;
         ++column) {
        const int start = end + 1;
        end = std::min(lastRow, start + dataRows - 1);
        block.OffsetRect(block.Width() + gap, 0);
        list.push_back({start, end, block, page});
    }
    return true;
}

bool CPrintView::DrawListColumnsPage(CReportGridPages* pages, const std::vector<SAlarmsPageInfo>& list, int page)
{
    if (pages == nullptr)
        return true;
    bool done = list.empty() || page > list.back().page;
    for (const SAlarmsPageInfo& info : list) {
        if (info.page > page)
            break;
        if (info.page != page || info.startRow < 0)
            continue;
        if (CDC* dc = pages->GetReportGrid()->GetDC())
            PrintRowsSlice(*dc, *pages, info.startRow, info.endRow, info.rect, info.cut);
        done = done || info.endRow >= pages->GetLastVisibleRow();
    }
    return done;
}

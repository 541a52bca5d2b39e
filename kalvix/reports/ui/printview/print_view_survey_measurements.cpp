// The furnace survey report's measurements: after the result tables, the
// readings of every set point's window, a table each under the section's
// caption on every page it reaches. A table runs down the pages; one wider
// than the page goes on in a band of its next columns with the time column
// again. With the graph per set point each table's first slice is headed by
// the run's graph at the set point's window, under the table's title.
#include "kalvix/reports/ui/printview/print_view.h"

#include "kalvix/controls/ui/grids/report_grid.h"
#include "kalvix/graph/ui/views/graph_view.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "kalvix/model/survey/furnace_survey_set_point.h"
#include "kalvix/reports/print_options.h"
#include "kalvix/options/global_options.h"
#include "kalvix/reports/printview/report_types.h"
#include "kalvix/reports/ui/printview/grids/furnace_survey_report_blocks.h"
#include "kalvix/reports/ui/printview/report_grid_pages.h"
#include "kalvix/reports/ui/printview/grids/survey_range_report_grid.h"
#include "platform/ui/dc.h"

#include <algorithm>

namespace {

constexpr UINT kSurveyMeasureCaption = 2491;
constexpr UINT kSurveyMeasureCaptionFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
constexpr int kSurveyMeasurePlanLimit = 100000;
constexpr UINT kSurveyGraphTitleFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
// The set point's graph shows a fifth of the window's length either side.
constexpr double kSurveyGraphTimeMargin = 0.2;

} // namespace

CSurveyRangeReportGrid* CPrintView::GetSurveyRangeGrid(int i) const
{
    return i >= 0 && i < static_cast<int>(m_surveyRangeGrids.size()) ? m_surveyRangeGrids[static_cast<std::size_t>(i)].get()
                                                                       : nullptr;
}

void CPrintView::BuildSurveyMeasureGrids(CDC& dc)
{
    m_surveyMeasureSlices.clear();
    m_surveyRangeGridPages.clear();
    m_surveyRangeGrids.clear();
    m_surveySetPointGraphHeight = 0;
    if (m_run == nullptr || m_units == nullptr || m_run->GetRecipe() == nullptr ||
        (m_report.items & ITEM_SURVEY_MEASUREMENTS) == 0)
        return;
    const CAnalysis* analysis = FindSurveyAnalysis(m_run);
    const auto* parameters = dynamic_cast<const CFurnaceSurveyAnalysisParameters*>(
        m_run->GetRecipe()->FindAnalysisParameters(18, 0));
    if (analysis == nullptr || parameters == nullptr)
        return;
    for (int p = 0; p < parameters->GetSetPointCount(); ++p) {
        auto grid = std::make_unique<CSurveyRangeReportGrid>(&dc);
        grid->SetNormalFont(m_textFont.get());
        grid->SetBoldFont(m_textBoldFont.get());
        grid->SetAlternateFont(m_largeBoldFont.get());
        grid->SetDrawFrame(1);
        grid->SetFramePenWidth(m_metrics.thickPen);
        grid->SetMonochrome(m_monochrome ? 1 : 0);
        grid->SetFormatter(m_units);
        grid->AttachRun(m_run, m_run->IsMultiLoggerRun() ? 1 : 0);
        grid->SetSetPoint(parameters->GetSetPoint(p), p);
        grid->SetOverallMaximum(m_globalOptions != nullptr && m_globalOptions->GetTUSOverallMaximum() != 0);
        if (m_globalOptions != nullptr) {
            grid->SetLoggerColours(m_globalOptions->GetLoggerColors());
            grid->SetProbeColours(m_globalOptions->GetProbeColors());
        }
        if (grid->SetupRows(1) <= 0)
            continue;
        m_surveyRangeGridPages.push_back(std::make_unique<CReportGridPages>(grid.get()));
        m_surveyRangeGrids.push_back(std::move(grid));
    }
    if (!m_surveyRangeGrids.empty() && m_graph != nullptr && (m_report.items & ITEM_SURVEY_MEASUREMENT_GRAPHS) != 0)
        m_surveySetPointGraphHeight =
            PercentOfPageHeight(m_options != nullptr ? m_options->TUSSetPointGraphHeightPercent : 25);
}

bool CPrintView::GetSurveySetPointGraphZoom(int grid, CZoom& zoom) const
{
    const CSurveyRangeReportGrid* table = GetSurveyRangeGrid(grid);
    const CFurnaceSurveyAnalysisSetPoint* point = table != nullptr ? table->GetSetPoint() : nullptr;
    if (point == nullptr)
        return false;
    const long long start = point->GetStartTime().GetMilliseconds();
    const long long end = point->GetEndTime().GetMilliseconds();
    const long long margin = static_cast<long long>(static_cast<double>(end - start) * kSurveyGraphTimeMargin);
    // Twice the band either side of the set point.
    const double setPoint = point->GetSetPointTemperature().GetCelsius();
    double low = setPoint + 2.0 * point->GetLowerTolerance().GetCelsius();
    double high = setPoint + 2.0 * point->GetUpperTolerance().GetCelsius();
    if (low > high)
        std::swap(low, high);
    zoom = CZoom(CMilliseconds(start - margin), CMilliseconds(end + margin), low, high);
    return true;
}

void CPrintView::DrawSurveySetPointGraph(CDC& dc, int grid, const CRect& sliceRect, int page)
{
    CSurveyRangeReportGrid* table = GetSurveyRangeGrid(grid);
    if (table == nullptr || m_graph == nullptr)
        return;
    const int gap = m_metrics.gap;
    const int strip = table->GetRowHeight(0);
    const CRect box(m_contentRect.left + gap, sliceRect.top - m_surveySetPointGraphHeight + strip,
                    m_contentRect.right - gap, sliceRect.top - gap);
    if (box.IsRectEmpty())
        return;
    // The screen's view shows the set point's window while the graph is
    // drawn, and its own zoom again after (only a view that holds a zoom
    // for this run).
    CGraphView* view = m_screenGraphView;
    SGraphZooms* entry = view != nullptr ? view->GetCurrentZoomEntry() : nullptr;
    const bool zoomed = entry != nullptr && entry->owner == m_run && view->GetRun() == m_run;
    const SGraphZoomState kept = zoomed ? entry->current : SGraphZoomState{};
    CZoom window;
    if (zoomed && GetSurveySetPointGraphZoom(grid, window))
        view->ApplyZoom(3, &window, -1);
    PrintGraph(dc, m_graph, box, page, true);
    if (zoomed)
        view->ApplyZoomEntry(kept);
    const CRect title(box.left, box.top - strip, box.right, box.top);
    for (const CRect& r : {title, box}) {
        DrawRule(dc, r.left, r.top, r.right, r.top);
        DrawRule(dc, r.right, r.top, r.right, r.bottom);
        DrawRule(dc, r.right, r.bottom, r.left, r.bottom);
        DrawRule(dc, r.left, r.bottom, r.left, r.top);
    }
    if (const SCellInfo* cell = table->GetCell(0, 0); cell != nullptr && !cell->text.IsEmpty())
        DrawTextCell(dc, title, cell->text, m_textBoldFont.get(), kSurveyGraphTitleFormat);
}

void CPrintView::PlanSurveyMeasurePages(int& page, int& y)
{
    m_surveyMeasureSlices.clear();
    const int grids = static_cast<int>(m_surveyRangeGridPages.size());
    if (grids == 0)
        return;
    const int gap = m_metrics.gap;
    const int band = GetSurveyTitleBandHeight();
    const int headerRows = CSurveyRangeReportGrid::kSurveyHeaderRows;
    int grid = 0;
    int row = 0;
    int column = 0;
    bool entryOnPage = false;
    bool ownPage = false;
    // A narrow table's rows continue beside its slice: from its top, right
    // of it, and only with every column left; the lowest slice of the page
    // is where what follows goes below.
    const int leftEdge = m_contentRect.left + gap;
    int left = leftEdge;
    bool besides = false;
    int besideTop = 0;
    int lowest = y;
    auto newPage = [&] {
        ++page;
        y = GetSurveyTop();
        lowest = y;
        ownPage = true;
        entryOnPage = false;
        besides = false;
        left = leftEdge;
    };
    for (int guard = 0; grid < grids && guard < kSurveyMeasurePlanLimit; ++guard) {
        CReportGridPages& pages = *m_surveyRangeGridPages[static_cast<std::size_t>(grid)];
        const int lastRow = pages.GetLastVisibleRow();
        const int lastColumn = pages.GetLastVisibleColumn();
        // A table's first slice leaves room for its set point's graph.
        const int graph = row == 0 && column == 0 ? m_surveySetPointGraphHeight : 0;
        const int top = besides ? besideTop : y + (entryOnPage ? 0 : band) + gap + graph;
        const CRect area(left, top, m_contentRect.right - gap, m_contentRect.bottom - gap);
        IPaginatedGrid::SFit fit;
        if (area.Height() > 0 && area.Width() > 0)
            fit = pages.Fit(row, column, column > 0, area, true);
        // A first slice holds a reading below the headings.
        const int least = row == 0 ? std::min(headerRows, lastRow) : row;
        bool placed = fit.endRow >= least && fit.endColumn >= column && !fit.rect.IsRectEmpty();
        if (besides && (fit.endColumn < lastColumn || fit.rect.right > area.right))
            placed = false;
        if (!placed) {
            if (ownPage && !entryOnPage && area.Height() > 0) {
                // Not even one row fits a page of its own: it goes cut at
                // the page's bottom.
                const int end = std::max(row, least);
                const int endColumn = std::max(column, fit.endColumn);
                m_surveyMeasureSlices.push_back({page, grid, row, end, column, endColumn, area, true});
                row = end + 1;
                if (row > lastRow) {
                    row = 0;
                    column = endColumn + 1;
                    if (column > lastColumn) {
                        ++grid;
                        column = 0;
                    }
                }
            }
            newPage();
            continue;
        }
        m_surveyMeasureSlices.push_back({page, grid, row, fit.endRow, column, fit.endColumn, fit.rect, false});
        entryOnPage = true;
        lowest = std::max(lowest, static_cast<int>(fit.rect.bottom));
        if (fit.endRow >= lastRow) {
            // The band is done: the next band of columns, or the next table,
            // below the lowest slice.
            y = lowest + gap;
            besides = false;
            left = leftEdge;
            row = 0;
            column = fit.endColumn + 1;
            if (column > lastColumn) {
                ++grid;
                column = 0;
            }
            continue;
        }
        row = fit.endRow + 1;
        if (fit.endColumn >= lastColumn) {
            // Every column in it: the next rows beside it.
            besideTop = fit.rect.top;
            left = fit.rect.right + gap;
            besides = true;
            continue;
        }
        newPage();
    }
    if (!m_surveyMeasureSlices.empty()) {
        page = m_surveyMeasureSlices.back().page;
        // Below the lowest slice of the last page (slices may stand side by
        // side).
        y = m_surveyMeasureSlices.back().rect.bottom;
        for (const SSurveyMeasureSlice& slice : m_surveyMeasureSlices)
            if (slice.page == page)
                y = std::max(y, static_cast<int>(slice.rect.bottom));
        m_pageCount = std::max(m_pageCount, page);
    }
}

int CPrintView::DrawSurveyMeasurePage(CDC& dc, int page)
{
    bool first = true;
    for (const SSurveyMeasureSlice& slice : m_surveyMeasureSlices) {
        if (slice.page != page)
            continue;
        const bool graph = m_surveySetPointGraphHeight > 0 && slice.startRow == 0 && slice.startColumn == 0;
        if (first) {
            // The section's caption in the survey's caption font, like the
            // captions of the result tables and the offsets.
            const int bottom = slice.rect.top - m_metrics.gap - (graph ? m_surveySetPointGraphHeight : 0);
            const int top = bottom - GetSurveyTitleBandHeight();
            DrawTextCell(dc, CRect(m_contentRect.left, top, m_contentRect.right, bottom),
                         LoadReportText(kSurveyMeasureCaption), SurveyTitleFont(), kSurveyMeasureCaptionFormat);
            DrawRule(dc, m_contentRect.left, top, m_contentRect.right, top);
            DrawRule(dc, m_contentRect.left, bottom, m_contentRect.right, bottom);
            first = false;
        }
        if (graph)
            DrawSurveySetPointGraph(dc, slice.grid, slice.rect, page);
        SAnalysisResultsInfo info;
        info.startRow = slice.startRow;
        info.endRow = slice.endRow;
        info.startColumn = slice.startColumn;
        info.endColumn = slice.endColumn;
        info.rect = slice.rect;
        info.rowHeadings = slice.startColumn > 0;
        const int saved = dc.SaveDC();
        if (slice.cut) {
            CRect clip = slice.rect;
            dc.IntersectClipRect(&clip);
        }
        m_surveyRangeGridPages[static_cast<std::size_t>(slice.grid)]->PrintSlice(info);
        dc.RestoreDC(saved);
    }
    return m_surveyMeasureSlices.empty() ? 0 : m_surveyMeasureSlices.back().page;
}

// The F0 report's first page: the run details with the F0 and cook value
// parameter blocks below them; a block that does not fit there goes to the
// top of the next page.
#include "kalvix/reports/ui/printview/print_view.h"

#include "kalvix/controls/ui/grids/report_grid.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/model/parameters/f0_analysis_parameters.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/options/global_options.h"
#include "kalvix/reports/print_options.h"
#include "kalvix/reports/printview/report_types.h"
#include "kalvix/reports/ui/printview/grids/f0_data_report_grid.h"
#include "kalvix/reports/ui/printview/grids/f0_parameter_grid.h"
#include "kalvix/reports/ui/printview/report_grid_pages.h"
#include "kalvix/storage/path_functions.h"
#include "platform/ui/dc.h"

#include <algorithm>

namespace {

// The slot order of the two blocks: index i here is also the index into m_f0ParameterGrids,
// m_f0ParameterPages and m_f0ParameterRects, and the first entry is placed above the second. Type
// 10 is also the one that GetShownLethalitySet and DrawF0PageHeader look up for the lethality
// sets.
constexpr int kF0BlockAnalysisTypes[2] = {10, 24};
constexpr int kF0BlockClosingLabelFormat = 10;
constexpr int kF0BlockClosingValueFormat = 6;
constexpr double kF0BlockWidthPercent = 45.0;
// The data pages' caption: decimal reductions, F0 minutes or, where the
// site calls them so, PU minutes.
constexpr UINT kF0DataCaptionReductions = 2654;
constexpr UINT kF0DataCaptionMinutes = 2645;
constexpr UINT kF0DataCaptionPu = 570;
// Bounds the loop in PlanF0DataPages, which otherwise ends only when PlanGridBlocksPage returns
// false.
constexpr int kF0DataPlanPageLimit = 100000;
// The F0 report's header.
constexpr UINT kF0HeaderFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
constexpr UINT kF0HeaderFileLabel = 1006;
constexpr UINT kF0HeaderParameters = 2644;
constexpr UINT kF0HeaderPuParameters = 569;
// The captions of the run's two report texts (its company and its site).
constexpr UINT kF0HeaderCompanyLabel = 159;
constexpr UINT kF0HeaderSiteLabel = 161;

} // namespace

// Null for an index other than 0 or 1, and also for a block that was not built. The view keeps
// ownership, and the next LayOutF0ParameterGrids destroys the grid.
CReportGrid* CPrintView::GetF0ParameterGrid(int index) const
{
    return index == 0 || index == 1 ? m_f0ParameterGrids[index].get() : nullptr;
}

// Pages count from 1, so 0 means that the block is not placed.
int CPrintView::GetF0ParameterPage(int index) const
{
    return index == 0 || index == 1 ? m_f0ParameterPages[index] : 0;
}

CRect CPrintView::GetF0ParameterRect(int index) const
{
    return index == 0 || index == 1 ? m_f0ParameterRects[index] : CRect();
}

// Builds and places both blocks, and leaves in m_currentY the height down to which page 1 is
// taken, which FitF0FirstPageResults reads afterwards. The run details' rectangle, or the graph's
// when there are no details, must be set before this runs.
void CPrintView::LayOutF0ParameterGrids(CDC& dc)
{
    // Cleared ahead of the report type test, so that a view switched to another report keeps no
    // block of the F0 report.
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
    source.lethalitySet = m_f0LethalitySet;
    // With run details the blocks take their width and start where DrawRunDetails says they end.
    // Without them the blocks start under the graph and take 45 percent of the page width.
    const bool details = !m_runDetailsRect.IsRectEmpty();
    const int left = m_pageRect.left;
    const int right = details ? m_runDetailsRect.right : m_pageRect.left + PercentOfPageWidth(kF0BlockWidthPercent);
    const int width = right - left;
    const int bottom = m_contentRect.bottom;
    int page = 1;
    int top = details ? DrawRunDetails(dc, false) : m_graphRect.bottom;
    // The page and top carry over from one block to the next: when the first block moves to page
    // 2, the second starts below it there and does not go back to page 1. A block that could not
    // be built takes no room.
    for (int i = 0; i < 2; ++i) {
        auto grid = BuildF0ParameterGrid(&dc, source, kF0BlockAnalysisTypes[i]);
        if (!grid)
            continue;
        // Both columns take half the block; the block goes whole to the
        // next page when its rows do not all fit.
        auto place = [&](int x, int y) {
            LayOutWholeGrid(*grid, CRect(x, y, x + width, bottom), 0);
            // The second column takes what the integer division leaves, so the two add up to the
            // full width: 301 gives 150 and 151. The widths change after the layout, so the table
            // rectangle is updated before it is read back.
            grid->SetColumnWidth(0, width / 2, 1);
            grid->SetColumnWidth(1, width - width / 2, 1);
            grid->UpdateTableRect();
            CRect rect;
            grid->GetTableRect(&rect);
            return rect;
        };
        const int x = page == 1 ? left : m_contentRect.left + m_metrics.gap;
        CRect rect = place(x, top);
        // An empty rectangle counts as not fitting, just like one that ends below the content
        // area. The same grid is then laid out a second time from the top of the next page, which
        // replaces the first placing.
        if (rect.bottom > bottom || rect.IsRectEmpty()) {
            ++page;
            top = m_contentRect.top + m_metrics.lineHeight / 2 + m_metrics.gap;
            rect = place(m_contentRect.left + m_metrics.gap, top);
        }
        // The last row's two cells get formats of their own only on pages after the first; on page
        // 1 they keep the ones the grid was built with.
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
        // Once a block has gone past page 1, that page counts as full: FitF0FirstPageResults then
        // finds a room of 0 and sends the results to page 2.
        m_currentY = page > 1 ? m_contentRect.bottom : static_cast<int>(rect.bottom);
        top = rect.bottom;
    }
}

// Decides whether the first result grid fits under the parameter blocks, and sets where the
// results start. It relies on m_currentY as LayOutF0ParameterGrids left it.
void CPrintView::FitF0FirstPageResults(CDC& dc)
{
    (void)dc;
    m_f0FitsOnFirstPage = false;
    CReportGrid* grid = GetResultGrid(0);
    if (grid == nullptr)
        return;
    // Without its title row, at the foot of the block below the run
    // details; too wide or too tall for it: from page 2, with its title.
    grid->HideRows(0, 0, 1);
    const CRect rect = LayOutWholeGrid(*grid, m_contentRect, 1);
    const int room = m_contentRect.bottom - m_currentY;
    // With the content bottom at 1000 and m_currentY at 700 the room is 300: a grid 320 high is
    // refused, while one of 250 is accepted and starts at 750, flush with the foot of the page.
    if (rect.IsRectEmpty() || rect.Width() > m_f0DetailsRect.Width() || rect.Height() > room) {
        grid->HideRows(0, 0, 0);
        // Both positions go to the page's bottom edge, which leaves no room for results on page 1.
        m_currentY = m_resultsTop = m_pageRect.bottom;
        return;
    }
    m_f0FitsOnFirstPage = true;
    m_currentY = m_resultsTop = m_contentRect.bottom - rect.Height();
}

void CPrintView::DrawF0ProductBlock(CDC& dc)
{
    // The F0 report puts its product block in the rectangle kept in m_probeMapRect. Without a
    // rectangle or a product, not even the two rules are drawn.
    const CRect& block = m_probeMapRect;
    if (block.IsRectEmpty() || m_run == nullptr || m_run->GetProduct() == nullptr)
        return;
    DrawRule(dc, block.left, block.top, block.left, block.bottom);
    DrawRule(dc, block.left, block.top, block.right, block.top);
    DrawProductBlock(dc, false);
}

void CPrintView::DrawF0SummaryGrids(int page)
{
    for (int i = 0; i < 2; ++i) {
        CReportGrid* grid = m_f0ParameterGrids[i].get();
        if (grid == nullptr || m_f0ParameterPages[i] != page)
            continue;
        const CRect& rect = m_f0ParameterRects[i];
        // A block is never split, so its whole visible range is set before drawing, together with
        // the rectangle that the layout recorded for it.
        grid->SetFirstRow(0);
        grid->SetFirstColumn(0);
        grid->SetLastRow(grid->GetLastVisibleRow());
        grid->SetLastColumn(grid->GetLastVisibleColumn());
        grid->SetPageArea(rect.left, rect.top, rect.right, rect.bottom);
        grid->UpdateTableRect();
        grid->Draw();
    }
}

CReportGrid* CPrintView::GetF0DataGrid(int index) const
{
    return index >= 0 && index < GetF0DataGridCount() ? m_f0DataGrids[static_cast<std::size_t>(index)].get()
                                                      : nullptr;
}

void CPrintView::BuildF0DataGrids(CDC& dc)
{
    // The slices refer to the grids by index and the page objects are made from grid pointers, so
    // all three lists are emptied together.
    m_f0DataGrids.clear();
    m_f0DataGridPages.clear();
    m_f0DataSlices.clear();
    m_f0DataLastPage = 0;
    if (m_report.reportType != REPORT_F0 || !(m_report.items & ITEM_F0_DATA) || m_run == nullptr || m_units == nullptr)
        return;
    // Sorted by run: a table for the run (unless it is hidden) and one for
    // each shown overlay; sorted by probe: one table holding the probes of
    // every run; any other order lists no table.
    const int sortBy = m_options != nullptr ? m_options->SortBy : 0;
    if (sortBy != 0 && sortBy != 1)
        return;
    const bool perRun = sortBy == 1;
    std::vector<CVekfile*> shown;
    // By probe, the run is listed even when it is hidden, because its one table stands for all the
    // runs. By run, a hidden run with two visible overlays gives two tables. The order of this
    // list becomes the order of the grids.
    if (!perRun || m_run->IsBaseRunShown())
        shown.push_back(m_run);
    if (perRun)
        for (int o = 0; o < m_run->GetOverlayCount(); ++o)
            if (m_run->IsOverlayVisible(o) && m_run->GetOverlay(o) != nullptr)
                shown.push_back(m_run->GetOverlay(o));
    // One set, taken from the main run, serves all tables, so that the overlays' values can be
    // compared with the run's.
    const int lethality = GetShownLethalitySet();
    for (CVekfile* displayed : shown) {
        if (CF0DataReportGrid::FindF0Results(displayed) == nullptr)
            continue;
        auto grid = std::make_unique<CF0DataReportGrid>(&dc);
        grid->SetNormalFont(m_textFont.get());
        grid->SetBoldFont(m_textBoldFont.get());
        grid->SetAlternateFont(m_largeBoldFont.get());
        grid->SetFramePenWidth(m_metrics.thickPen);
        grid->SetMonochrome(m_monochrome ? 1 : 0);
        grid->SetFormatter(m_units);
        // Zone badges as the view-data pages print them.
        if (m_viewDataParameters)
            grid->SetShowZoneNumbers(m_viewDataParameters->GetShowZones() != 0);
        if (m_globalOptions != nullptr) {
            grid->SetProbeColours(m_globalOptions->GetProbeColors());
            grid->SetLoggerColours(m_globalOptions->GetLoggerColors());
            // Failed values in the user's alarm colour, as in the result grids.
            grid->SetHighlightColour(m_globalOptions->GetAlarmResultColor());
            grid->SetWarningColour(m_globalOptions->GetWarningColor());
        }
        grid->SetTitle(GetFileNameFromPath(displayed->GetFilename()));
        // Named by the run: the caption above says they are the F0 data.
        grid->SetTitleAlone(true);
        grid->SetF0SourceRun(m_run);
        grid->SetPageMode(m_f0DataPageMode);
        grid->SetLethalityIndex(lethality);
        // The window the user zoomed the runs to, as the F0 data page shows
        // it; runs that keep no shared zoom print their whole extent.
        if (m_run->GetZoomMode() != 0)
            grid->SetWindow(&m_run->GetUserZoom());
        grid->AttachRun(displayed, perRun ? 0 : 1);
        grid->SetOnlyRowsWithSamples(m_options != nullptr && m_options->ViewDataHideBlankLines != 0);
        // A step of zero or less is raised to 1, which is also the step used without options.
        grid->SetupRows(m_options != nullptr ? std::max(m_options->ViewDataEveryN, 1) : 1);
        // A table without data rows is dropped before either list grows, so both lists keep the
        // same indexes and grid 0 is the first table that has something to print.
        if (grid->GetDataRowCount() <= 0)
            continue;
        // The page object gets the raw pointer before the grid is moved into its list. Moving the
        // unique_ptr leaves the grid at the same address, so the pointer stays valid.
        m_f0DataGridPages.push_back(std::make_unique<CReportGridPages>(grid.get()));
        m_f0DataGrids.push_back(std::move(grid));
    }
}

void CPrintView::PlanF0DataPages()
{
    if (m_f0DataGrids.empty())
        return;
    // The tables start on a page of their own, under their caption band.
    SGridBlocksLayout layout;
    // Read before the loop below raises m_pageCount, so the other blocks must have been planned by
    // now.
    layout.firstPage = m_pageCount + 1;
    const int h = m_metrics.lineHeight / 2;
    // Leaves room for the caption band that DrawF0DataPage draws above the first table. With a
    // content top of 100, a line height of 40 and a gap of 6, the table starts at 146 and the band
    // runs from 120 to 140.
    layout.firstTop = m_contentRect.top + m_metrics.lineHeight / 2 + h + m_metrics.gap;
    layout.top = m_pageRect.top + m_metrics.gap + 2 * h;
    layout.headingRows = CViewDataReportGrid::kHeaderRows;
    std::vector<CReportGridPages*> grids;
    for (const auto& pages : m_f0DataGridPages)
        grids.push_back(pages.get());
    for (int page = 1; page <= kF0DataPlanPageLimit && PlanGridBlocksPage(grids, m_f0DataSlices, layout, page);
         ++page)
        m_pageCount = std::max(m_pageCount, page);
    m_f0DataLastPage = GetLastGridBlocksPage(m_f0DataSlices);
    m_pageCount = std::max(m_pageCount, m_f0DataLastPage);
}

UINT CPrintView::F0DataCaption() const
{
    if (m_f0DataPageMode == 0)
        return kF0DataCaptionReductions;
    return m_globalOptions != nullptr && m_globalOptions->GetShowPuForFo() ? kF0DataCaptionPu : kF0DataCaptionMinutes;
}

void CPrintView::DrawF0DataPage(CDC& dc, int page)
{
    for (const SF0DataGridInfo& info : m_f0DataSlices) {
        // The slices are read as sorted by page, so the search stops at the first later one.
        if (info.page > page)
            break;
        // Only the very first slice of the first table carries the caption; continued rows,
        // continued columns and further tables go without.
        if (info.page == page && info.grid == 0 && info.startRow == 0 && info.startColumn == 0) {
            const UINT caption = F0DataCaption();
            const int gap = m_metrics.gap;
            DrawCaptionBand(dc,
                            CRect(m_contentRect.left, info.rect.top - gap - m_metrics.lineHeight / 2,
                                  m_contentRect.right, info.rect.top - gap),
                            CString(LoadStringText(caption).c_str()), m_largeBoldFont.get());
        }
    }
    std::vector<CReportGridPages*> grids;
    for (const auto& pages : m_f0DataGridPages)
        grids.push_back(pages.get());
    DrawGridBlocksPage(grids, m_f0DataSlices, page);
}

int CPrintView::GetShownLethalitySet() const
{
    // The set the analysis pane's F0 data page shows, else the one the F0
    // parameters have chosen.
    int lethality = std::max(0, m_f0LethalitySet);
    if (m_f0LethalitySet < 0 && m_run != nullptr)
        if (const CRecipe* recipe = m_run->GetRecipe())
            if (const auto* f0 = dynamic_cast<const CF0AnalysisParameters*>(recipe->FindAnalysisParameters(10, 0)))
                lethality = std::max(0, f0->GetSelectedSet());
    return lethality;
}

void CPrintView::DrawF0PageHeader(CDC& dc, int page)
{
    if (m_run == nullptr)
        return;
    const int L = m_pageRect.left;
    const int T = m_pageRect.top;
    const int R = m_pageRect.right;
    const int h = m_metrics.lineHeight;
    // Each header row is half a line height: with T at 100 and a line height of 40, the rows on
    // page 1 end at 120, 140 and 160. Later pages have only the first.
    const int yM = T + h / 2;
    const int yB = T + h;
    const int mid = L + m_pageRect.Width() / 2;
    // The pass/fail indicator narrows only the file name's cell; the rules and the rows below
    // still run to the right edge.
    const int end = HasPassFailIndicator() && m_indicatorLeft >= 1 ? m_indicatorLeft : R;
    auto labelled = [](const CString& label, const CString& value) {
        CString text = label;
        text.TrimRight();
        return text + "  " + value;
    };
    const CString title(m_options != nullptr ? m_options->ReportTitle.c_str() : "");
    DrawTextCell(dc, CRect(L, T, mid, yM), title, nullptr, kF0HeaderFormat);
    DrawTextCell(dc, CRect(mid, T, end, yM), labelled(LoadReportText(kF0HeaderFileLabel), GetFileNameFromPath(m_run->GetFilename())),
                 nullptr, kF0HeaderFormat);
    DrawRule(dc, L, yM, R, yM);
    DrawRule(dc, mid, T, mid, yM);
    if (page != 1)
        return;
    // The run's own texts, then the lethality set the report prints.
    DrawTextCell(dc, CRect(L, yM, mid, yB), labelled(LoadReportText(kF0HeaderCompanyLabel), m_run->m_strCompany), nullptr,
                 kF0HeaderFormat);
    DrawTextCell(dc, CRect(mid, yM, R, yB), labelled(LoadReportText(kF0HeaderSiteLabel), m_run->m_strSite), nullptr, kF0HeaderFormat);
    const bool pu = m_globalOptions != nullptr && m_globalOptions->GetShowPuForFo() != 0;
    CString set = LoadReportText(pu ? kF0HeaderPuParameters : kF0HeaderParameters);
    if (const CRecipe* recipe = m_run->GetRecipe())
        if (const auto* f0 = dynamic_cast<const CF0AnalysisParameters*>(recipe->FindAnalysisParameters(10, 0))) {
            // The same set as in the data tables, so header and values agree. An unnamed set
            // leaves the bare caption.
            const CString name = f0->GetLethalityName(GetShownLethalitySet());
            if (!name.IsEmpty())
                set += " - " + name;
        }
    DrawTextCell(dc, CRect(L, yB, R, yB + h / 2), set, nullptr, kF0HeaderFormat);
    DrawRule(dc, L, yB, R, yB);
    DrawRule(dc, mid, yM, mid, yB);
    DrawRule(dc, L, yB + h / 2, R, yB + h / 2);
}

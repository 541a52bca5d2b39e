// The lethality parameter table of a run report: after the alarms, one
// slice a page, centred in the content frame.
#include "kalvix/reports/ui/printview/print_view.h"

#include "kalvix/controls/ui/report_grid.h"
#include "kalvix/reports/ui/printview/lethality_parameters_table.h"
#include "kalvix/reports/ui/printview/report_grid_pages.h"
#include "platform/ui/dc.h"

namespace {

// The grid is built for a run with analysis type 10 and its slices are printed from the plan in
// m_lethalityPages, whose first entry belongs to page 1. Drawing sets m_lethalityDone once the
// last visible row is out or the plan has no entry for the page.
constexpr int kF0AnalysisTypeForTable = 10;
constexpr int kLethalityTableColumns = 6;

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
    m_lethalityGrid = ::BuildLethalityParametersGrid(&dc, source);
    if (m_lethalityGrid)
        m_lethalityGridPages = std::make_unique<CReportGridPages>(m_lethalityGrid.get());
}

void CPrintView::DrawLethalityPage(CDC& dc, int page)
{
    (void)dc;
    if (!m_lethalityGrid || page < 1 || page > static_cast<int>(m_lethalityPages.size())) {
        m_lethalityDone = true;
        return;
    }
    const SGridSlicePageInfo& info = m_lethalityPages[static_cast<std::size_t>(page - 1)];
    // A negative start row marks a page without a slice. The done flag stays as it is, so a later
    // page can go on with the table.
    if (info.startRow < 0)
        return;
    SAnalysisResultsInfo slice;
    slice.startRow = info.startRow;
    slice.endRow = info.endRow;
    slice.startColumn = 0;
    slice.endColumn = kLethalityTableColumns - 1;
    slice.rect = info.rect;
    const int saved = dc.SaveDC();
    // A cut slice is clipped to its rectangle, and RestoreDC lifts the clip before anything else
    // is drawn.
    if (info.cut) {
        CRect clip = slice.rect;
        dc.IntersectClipRect(&clip);
    }
    m_lethalityGridPages->PrintSlice(slice);
    dc.RestoreDC(saved);
    m_resultsTop = info.rect.bottom + m_metrics.gap;
    if (info.endRow >= m_lethalityGrid->GetLastVisibleRow())
        m_lethalityDone = true;
}

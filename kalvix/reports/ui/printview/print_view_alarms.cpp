// The alarms of a run report: the summary of the first raised alarms on the
// first page, and the alarms section after the result grids, its rows set
// in side-by-side blocks while the page has room and continued on the
// pages after.
#include "kalvix/reports/ui/printview/print_view.h"
#include "kalvix/storage/path_functions.h"

#include "kalvix/analysis/alarm_description.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/controls/ui/grids/report_grid.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/records/alarm.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/reports/printview/report_types.h"
#include "kalvix/reports/ui/printview/report_grid_pages.h"
#include "platform/ui/dc.h"

#include <algorithm>

namespace {

constexpr UINT kAlarmSummaryTitle = 163;
constexpr UINT kAlarmsSectionTitle = 33648;
constexpr UINT kAlarmsNameHeading = 33713;
constexpr UINT kAlarmsProbesHeading = 33661;
constexpr UINT kAlarmsDescriptionHeading = 33711;
constexpr UINT kAlarmsF0Name = 33512;
constexpr UINT kAlarmsPuName = 33907;
constexpr int kAlarmsF0Type = 10;
constexpr int kAlarmsTimeAtType = 3;
constexpr UINT kAlarmsProbeNumber = 33658;
constexpr UINT kAlarmsReferenceProbe = 33995;
constexpr UINT kAlarmsComparedProbe = 33886;
// Upper limit for the first-page summary; later raised alarms are left out there.
constexpr int kAlarmSummaryRows = 4;
// Row 0 holds the section title and row 1 the column headings, so alarm rows start at index 2. The
// fit test and the block arithmetic in PlanAlarmPage count on the same value.
constexpr int kAlarmsHeadingRows = 2;
// Column 0 is hidden; 1 to 4 hold the number, the name, the probes and the description.
constexpr int kAlarmsColumns = 5;
constexpr int kAlarmNumberFormat = 38;
constexpr int kAlarmTitleFormat = 1;
constexpr int kAlarmHeadingFormat = 17;
// An alarm that compares two probes of one run.
constexpr int kAlarmProbePairType = 6;
// An alarm that compares probes of two runs; its run indexes are positions in the run list
// gathered by BuildAlarmsGrid.
constexpr int kAlarmRunPairType = 25;
constexpr UINT kAlarmSummaryTitleFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;

CString AlarmNumberText(int number)
{
    CString text;
    text.Format("%d", number);
    return text;
}

// Takes null, so the result of GetAlarm can be passed straight in. A warning value other than 1
// does not count as raised.
bool IsRaisedAlarm(const CAlarm* alarm)
{
    return alarm != nullptr && alarm->GetWarning() == 1;
}

// "#n" for the probe of the run, the reference text for a built-in sensor.
CString AlarmProbeText(const CVekfile& run, int probe)
{
    // A probe without a result gives an empty text, which BuildAlarmsGrid tests for before it adds
    // a file name or a badge.
    const CProbeResult* result = run.GetProbeResult(probe);
    if (result == nullptr)
        return CString();
    if (result->IsProbeTypeCode7())
        return CPrintView::LoadReportText(kAlarmsReferenceProbe);
    return CPrintView::LoadReportText(kAlarmsProbeNumber) + AlarmNumberText(result->GetProbeNumber());
}

} // namespace

void CPrintView::BuildAlarmSummaryGrid(CDC& dc)
{
    // Dropped before the early returns, so a run without raised alarms leaves no grid and
    // DrawAlarmSummaryBlock draws nothing.
    m_alarmSummaryGrid.reset();
    if (m_run == nullptr)
        return;
    // The raised alarms are counted first because the grid gets its row count before its cells are
    // filled.
    int raised = 0;
    for (int i = 0; i < m_run->GetAlarmCount(); ++i)
        raised += IsRaisedAlarm(m_run->GetAlarm(i)) ? 1 : 0;
    if (raised == 0)
        return;
    auto grid = std::make_unique<CReportGrid>(&dc);
    // With 7 raised alarms the grid has 4 rows, with 2 it has 2. The fill loop below stops at the
    // same limit, so it cannot write past the last row.
    grid->SetSize(std::min(raised, kAlarmSummaryRows), 2);
    grid->SetHeaderRowCount(0);
    grid->SetBoldFont(m_boldFont.get());
    grid->SetNormalFont(m_normalFont.get());
    grid->SetAlternateFont(m_largeBoldFont.get());
    int row = 0;
    for (int i = 0; i < m_run->GetAlarmCount() && row < kAlarmSummaryRows; ++i) {
        const CAlarm* alarm = m_run->GetAlarm(i);
        if (!IsRaisedAlarm(alarm))
            continue;
        // The number is the place among the raised alarms, not the index in the run: raised alarms
        // at indexes 0 and 3 are numbered 1 and 2.
        grid->SetCellText(row, 0, AlarmNumberText(row + 1), 1, kAlarmNumberFormat);
        grid->SetCellText(row, 1, FormatAlarmDescription(m_run, alarm, m_units, false, nullptr), 1,
                          DT_LEFT | DT_VCENTER | DT_NOPREFIX);
        ++row;
    }
    m_alarmSummaryGrid = std::move(grid);
}

void CPrintView::DrawAlarmSummaryBlock(CDC& dc)
{
    if (!m_alarmSummaryGrid || m_alarmSummaryRect.IsRectEmpty())
        return;
    const CRect& r = m_alarmSummaryRect;
    // The title takes a strip half a line high at the top of the block, and the grid gets the area
    // under it.
    const int band = m_metrics.lineHeight / 2;
    DrawTextCell(dc, CRect(r.left, r.top, r.right, r.top + band), LoadReportText(kAlarmSummaryTitle), nullptr,
                 kAlarmSummaryTitleFormat);
    CReportGrid& grid = *m_alarmSummaryGrid;
    grid.SetRepeatHeaders(0, 0);
    grid.SetFirstRow(0);
    grid.SetFirstColumn(0);
    // The text column takes the width that the number column leaves: in a block 1000 wide with a
    // number column of 60 it gets 940. The lower bound of 0 covers a block narrower than the
    // number column.
    grid.SetColumnWidth(1, std::max(0, r.Width() - grid.GetColumnWidth(0)), 1);
    grid.SetPageArea(r.left, r.top + band, r.right, r.bottom);
    grid.FitPage(0);
    grid.Draw();
}

CString CPrintView::AlarmsGridTitle(const CAlarm& alarm) const
{
    const bool pu = m_globalOptions != nullptr && m_globalOptions->GetShowPuForFo() != 0;
    // The lethality name handed over as the second argument follows the global option; without
    // global options it is the F0 name.
    CString title = GetAlarmTitle(&alarm, LoadReportText(pu ? kAlarmsPuName : kAlarmsF0Name));
    // A time-at-temperature rule named by its kind alone says which level
    // it checks.
    if (alarm.GetAnalysisType() != kAlarmsTimeAtType || IsRaisedAlarm(&alarm) || !alarm.GetTitle().IsEmpty() ||
        alarm.GetUnitKind() != 0 || m_run == nullptr || m_run->GetRecipe() == nullptr || m_units == nullptr)
        return title;
    const auto* levels = dynamic_cast<const CTimeAtMeasurementAnalysisParameters*>(
        m_run->GetRecipe()->FindAnalysisParameters(kAlarmsTimeAtType, 0));
    // The alarm's item index picks the level, so it is checked against the recipe's level count.
    // The cast gives null if no such parameters are found or they are of another class, and the
    // plain title is then used.
    if (levels == nullptr || alarm.m_nItemIndex < 0 || alarm.m_nItemIndex >= levels->GetLevelCount())
        return title;
    CString level;
    level.Format(" (%s%s)", m_units->FormatTemperature(levels->GetLevel(alarm.m_nItemIndex)).c_str(),
                 m_units->GetTemperatureUnitText().c_str());
    return title + level;
}

void CPrintView::BuildAlarmsGrid(CDC& dc)
{
    m_alarmsGrid.reset();
    m_alarmsGridPages.reset();
    // The planned pages hold row numbers of the old grid, so they have to go together with it.
    m_alarmPages.clear();
    if (m_run == nullptr || m_run->GetProcessFile() == nullptr || m_run->GetRecipe() == nullptr ||
        m_run->GetOven() == nullptr || m_units == nullptr)
        return;
    // The loggers of the set, then every other run shown over it: the
    // results pages mark the alarms of each.
    std::vector<const CVekfile*> runs = GetMultiLoggerRuns(m_run, 0);
    for (int i = 0; i < m_run->GetOverlayCount(); ++i)
        if (const CVekfile* overlay = m_run->GetOverlay(i);
            overlay != nullptr && m_run->IsOverlayVisible(i) && !(m_run->IsMultiLoggerRun() && overlay->IsMultiLoggerRun()))
            runs.push_back(overlay);
    // This counts the null and filtered alarms too. It is an upper bound for the rows; those that
    // turn out not to be listed are hidden further down, and row numbers stay in step with the
    // loop.
    int alarms = 0;
    for (const CVekfile* run : runs)
        alarms += run->GetAlarmCount();
    if (alarms == 0)
        return;
    const bool f0Report = m_report.reportType == REPORT_F0;
    auto grid = std::make_unique<CReportGrid>(&dc);
    grid->SetSize(alarms + kAlarmsHeadingRows, kAlarmsColumns);
    grid->SetHeaderRowCount(kAlarmsHeadingRows);
    grid->SetBoldFont(f0Report ? m_boldFont.get() : m_textBoldFont.get());
    grid->SetNormalFont(m_textFont.get());
    grid->SetAlternateFont(m_largeBoldFont.get());
    grid->SetFramePenWidth(m_metrics.thickPen);
    grid->SetDrawUnfittingText(1);
    grid->HideColumns(0, 0, 1);
    // The title cell spans the visible columns 1 to 4.
    grid->MergeCells(0, 1, 0, kAlarmsColumns - 1);
    grid->SetCellText(0, 1, LoadReportText(kAlarmsSectionTitle), 1, kAlarmTitleFormat);
    grid->SetCellAlternateFont(0, 1, 1);
    grid->SetCellText(1, 2, LoadReportText(kAlarmsNameHeading), 1, kAlarmHeadingFormat);
    grid->SetCellText(1, 3, LoadReportText(kAlarmsProbesHeading), 1, kAlarmHeadingFormat);
    grid->SetCellText(1, 4, LoadReportText(kAlarmsDescriptionHeading), 1, kAlarmHeadingFormat);
    grid->SetCellBold(1, 2, 1);
    grid->SetCellBold(1, 3, 1);
    grid->SetCellBold(1, 4, 1);
    if (f0Report)
        grid->SetRowHeight(0, m_metrics.lineHeight / 2);
    const CProbeColors* colours = m_globalOptions != nullptr ? m_globalOptions->GetProbeColors() : nullptr;
    // The -1 is never compared with an alarm, since the filter below asks for the F0 report first.
    const int shownLethality = f0Report ? GetShownLethalitySet() : -1;
    const bool multiLogger = m_run->IsMultiLoggerRun();
    const CLoggerColors* loggerColours = m_globalOptions != nullptr ? m_globalOptions->GetLoggerColors() : nullptr;
    // The conditions name the oven's zones by their groups, as on screen.
    std::vector<COvenZoneGroup> zoneGroups;
    m_run->GetOven()->BuildZoneGroups(zoneGroups, "full");
    int row = kAlarmsHeadingRows;
    int number = 0;
    for (std::size_t j = 0; j < runs.size(); ++j) {
        const CVekfile& run = *runs[j];
        // The logger's place in its set (0: the base run), also while the
        // base run is hidden: its badge and colours are the graph's.
        int logger = 0;
        // Overlay index 2 gives logger 3. The base run is not looked up and stays 0, and the
        // position does not depend on which overlays are visible.
        for (int i = 0; &run != m_run && i < m_run->GetOverlayCount(); ++i)
            if (m_run->GetOverlay(i) == &run)
                logger = i + 1;
        for (int t = 0; t < run.GetAlarmCount(); ++t, ++row) {
            const CAlarm* alarm = run.GetAlarm(t);
            // The F0 report lists the lethality alarms of the set it prints.
            if (alarm == nullptr || (f0Report && alarm->GetAnalysisType() == kAlarmsF0Type &&
                                     alarm->m_nItemIndex != shownLethality)) {
                // The row is hidden rather than reused, because the loop advances the row for
                // skipped alarms as well.
                grid->HideRows(row, row, 1);
                continue;
            }
            // Counted after the filter and across the runs, so the printed numbers have no gaps
            // where rows are hidden.
            grid->SetCellText(row, 1, AlarmNumberText(++number), 1, kAlarmTitleFormat);
            grid->SetCellText(row, 2, AlarmsGridTitle(*alarm), 1, DT_LEFT | DT_VCENTER | DT_NOPREFIX);
            CString probes;
            bool pair = false;
            if (alarm->GetAnalysisType() == kAlarmProbePairType && alarm->m_nProbe >= 0 &&
                alarm->m_nSecondProbe >= 0) {
                probes = AlarmProbeText(run, alarm->m_nProbe) + " - " + AlarmProbeText(run, alarm->m_nSecondProbe);
                // A pair has no single probe colour; this flag keeps the text at the default
                // colour 0.
                pair = true;
            } else if (alarm->GetAnalysisType() == kAlarmRunPairType) {
                // The two probes are looked up in the runs named by the alarm, not in the run that
                // owns it. An index outside the list gives null, and the probe text then stays
                // empty.
                const CVekfile* first = alarm->m_nRunIndex >= 0 && alarm->m_nRunIndex < static_cast<int>(runs.size())
                                            ? runs[static_cast<std::size_t>(alarm->m_nRunIndex)]
                                            : nullptr;
                const CVekfile* second = alarm->m_nSecondRunIndex >= 0 &&
                                                 alarm->m_nSecondRunIndex < static_cast<int>(runs.size())
                                             ? runs[static_cast<std::size_t>(alarm->m_nSecondRunIndex)]
                                             : nullptr;
                const CProbeResult* a = first != nullptr ? first->GetProbeResult(alarm->m_nProbe) : nullptr;
                const CProbeResult* b = second != nullptr ? second->GetProbeResult(alarm->m_nSecondProbe) : nullptr;
                if (a != nullptr && b != nullptr) {
                    const std::string pattern = LoadStringText(kAlarmsComparedProbe);
                    probes = CString(FormatMessageText(pattern, {std::to_string(a->GetProbeNumber())}).c_str()) +
                             " - " +
                             CString(FormatMessageText(pattern, {std::to_string(b->GetProbeNumber())}).c_str());
                }
                pair = true;
            } else if (alarm->m_nProbe >= 0) {
                // For an overlay that is not part of a logger set, probe 3 of a file named belt2
                // with any extension reads "#3 (belt2)".
                probes = AlarmProbeText(run, alarm->m_nProbe);
                // An overlay's probe is named with its run.
                if (&run != m_run && !run.IsMultiLoggerRun() && !probes.IsEmpty())
                    probes += " (" + RemoveFileExtension(GetFileNameFromPath(run.GetFilename())) + ")";
            }
            grid->SetCellText(row, 3, probes, 1, DT_LEFT | DT_VCENTER | DT_NOPREFIX);
            COLORREF colour = 0;
            const CProbeResult* probe = alarm->m_nProbe >= 0 ? run.GetProbeResult(alarm->m_nProbe) : nullptr;
            // Probe numbers count from 1 and the colour index from 0. The second argument is -1
            // for the base run and the overlay index for an overlay.
            if (!pair && !m_monochrome && colours != nullptr && probe != nullptr)
                colour = colours->GetProbeColour(probe->GetProbeNumber() - 1, logger - 1);
            grid->SetCellTextColour(row, 3, colour);
            // A comparison of two runs belongs to no single logger and gets no badge.
            if (multiLogger && alarm->GetAnalysisType() != kAlarmRunPairType) {
                // The logger's badge, as on its probe labels.
                if (probes.IsEmpty())
                    grid->SetCellText(row, 3, " ", 1, DT_LEFT | DT_VCENTER | DT_NOPREFIX);
                grid->SetCellKind(row, 3, REPORT_CELL_NUMBER_BOX);
                // Badges count from 1: the base run shows 1 and overlay index 0 shows 2.
                grid->SetCellNumber(row, 3, logger + 1);
                if (loggerColours != nullptr)
                    grid->SetCellNumberBoxColour(row, 3, loggerColours->GetLoggerColour(logger));
            }
            grid->SetCellText(row, 4, FormatAlarmDescription(&run, alarm, m_units, true, &zoneGroups), 1,
                              DT_LEFT | DT_VCENTER | DT_WORDBREAK | DT_NOPREFIX);
        }
    }
    // If the filter hid all the alarms, just the two heading rows are left. The grid is then
    // dropped, and the section is treated as empty by planning and drawing.
    if (grid->GetVisibleRowCount() <= kAlarmsHeadingRows)
        return;
    grid->SetMonochrome(m_monochrome ? 1 : 0);
    m_alarmsGrid = std::move(grid);
    // Made from the member, since the local pointer is null after the move. The pages object works
    // on this grid through a plain pointer, so the two must be replaced together.
    m_alarmsGridPages = std::make_unique<CReportGridPages>(m_alarmsGrid.get());
}

// Plans the alarm blocks of one page and returns false when nothing is left to place or the
// previous page was not planned. True can also mean a page without alarms, stored with start row
// -1. Pages have to be planned in rising order, because a later page continues from the entries of
// the one before.
bool CPrintView::PlanAlarmPage(int page, int firstPage, int y)
{
    if (!m_alarmsGrid)
        return false;
    // A page that was already planned is not planned again, so repeated calls add no second set of
    // blocks.
    if (!m_alarmPages.empty() && m_alarmPages.back().page >= page)
        return true;
    const bool f0Report = m_report.reportType == REPORT_F0;
    const int half = f0Report ? m_metrics.lineHeight / 2 : m_metrics.lineHeight;
    const int gap = m_metrics.gap;
    int top = page == 1 ? m_currentY : m_pageRect.top + half;
    if (page < firstPage) {
        // The empty entry records the page as planned, which moves GetLastAlarmsPage forward
        // although nothing is printed there.
        m_alarmPages.push_back({-1, -1, CRect(), page});
        return true;
    }
    int startRow = 0;
    if (page == firstPage) {
        // On the first page of the section the alarms start below whatever ends lower, the given y
        // or the page's own top.
        top = std::max(y, top) + (f0Report ? gap : 0);
    } else {
        const SAlarmsPageInfo* last = nullptr;
        // Searched from the back to get the last side-by-side block of the previous page. If its
        // blocks held rows 0 to 21 and 22 to 41, this page goes on at row 42.
        for (auto it = m_alarmPages.rbegin(); it != m_alarmPages.rend(); ++it)
            if (it->page == page - 1) {
                last = &*it;
                break;
            }
        if (last == nullptr)
            return false;
        // An empty entry on the previous page means nothing has been placed yet, so the start row
        // stays 0 and the section begins here with its title.
        if (last->startRow >= 0) {
            if (last->endRow >= m_alarmsGrid->GetLastVisibleRow())
                return false;
            startRow = last->endRow + 1;
        }
    }
    // The F0 report's alarms start at the page's left edge unless its
    // result grids ran over more than one page.
    bool leftMoved = !f0Report;
    if (f0Report) {
        int resultPages = 0;
        for (int p = 1; p <= m_pagination.GetPlannedPageCount(); ++p)
            resultPages += m_pagination.GetResultsPageRange(p).second >= 0 ? 1 : 0;
        leftMoved = resultPages > 1;
    }
    CRect area(m_contentRect.left, top, m_contentRect.right, m_contentRect.bottom);
    if (!f0Report)
        area.top += gap;
    if (leftMoved)
        area.left += gap;
    // If the top already lies below the content area, the bottom is first raised to the top and
    // then loses the gap, which leaves no height to fit rows into.
    area.bottom = std::max(static_cast<int>(area.bottom), static_cast<int>(area.top)) - gap;
    IPaginatedGrid::SFit fit = m_alarmsGridPages->Fit(startRow, 0, true, area, true);
    // The section must not open with its headings alone. Its first block needs at least row 2, the
    // first alarm row; with end row 1 the page is stored as empty and the next one tries again
    // from row 0.
    const bool firstBlock = std::none_of(m_alarmPages.begin(), m_alarmPages.end(),
                                         [](const SAlarmsPageInfo& info) { return info.startRow >= 0; });
    if (fit.endRow < 0 || fit.endRow < startRow || fit.rect.IsRectEmpty() ||
        (firstBlock && fit.endRow < kAlarmsHeadingRows)) {
        m_alarmPages.push_back({-1, -1, CRect(), page});
        return true;
    }
    if (f0Report) {
        // Across the page, as the F0 report's other grids.
        const int width = m_pageRect.Width() - (leftMoved ? 2 * gap : 0);
        // The columns are widened in the grid and the stored rectangle is set to the same width,
        // so planning and printing agree.
        m_alarmsGridPages->StretchSlice(startRow, 0, fit.endRow, kAlarmsColumns - 1, true, width);
        fit.rect.right = fit.rect.left + width;
    }
    m_alarmPages.push_back({startRow, fit.endRow, fit.rect, page});
    if (!f0Report) {
        const int lastRow = m_alarmsGrid->GetLastVisibleRow();
        // Heading rows are not counted: a first block of rows 0 to 21 holds 20 alarm rows, and so
        // does a continued block of rows 22 to 41.
        const int dataRows = fit.endRow - std::max(startRow, kAlarmsHeadingRows) + 1;
        CRect block = fit.rect;
        int end = fit.endRow;
        // There must be room for another block of the same width plus a gap on both sides of it.
        // With left 100, width 400 and gap 20, the area has to reach beyond 940; the next block
        // then runs from 520 to 920.
        while (dataRows > 0 && end < lastRow && block.left + 2 * block.Width() + 2 * gap < area.right) {
            const int start = end + 1;
            // The last block may be shorter: with 20 rows a block and last row 50, the blocks end
            // at rows 21, 41 and 50. It keeps the full height of the first block's rectangle.
            end = std::min(lastRow, start + dataRows - 1);
            block.OffsetRect(block.Width() + gap, 0);
            m_alarmPages.push_back({start, end, block, page});
        }
    }
    return true;
}

void CPrintView::DrawAlarmsPage(CDC& dc, int page)
{
    (void)dc;
    // Without a grid there is nothing to wait for, so the section is reported as done at once.
    if (!m_alarmsGrid) {
        m_alarmsDone = true;
        return;
    }
    bool any = false;
    for (const SAlarmsPageInfo& info : m_alarmPages) {
        // The entries are stored in rising page order, so the search can stop at the first later
        // page.
        if (info.page > page)
            break;
        if (info.page != page)
            continue;
        // Set for empty entries too, so a page planned without alarms does not end the section.
        any = true;
        if (info.startRow < 0)
            continue;
        SAnalysisResultsInfo slice;
        slice.startRow = info.startRow;
        slice.endRow = info.endRow;
        slice.startColumn = 0;
        slice.endColumn = kAlarmsColumns - 1;
        // The same heading setting as in the call to Fit, so the slice is printed as it was
        // measured.
        slice.rowHeadings = true;
        slice.rect = info.rect;
        m_alarmsGridPages->PrintSlice(slice);
        // What follows starts below the alarms. Side-by-side blocks are shifted sideways only and
        // share one bottom, so it does not matter which of them sets this last.
        m_resultsTop = info.rect.bottom + m_metrics.gap;
        if (info.endRow >= m_alarmsGrid->GetLastVisibleRow())
            m_alarmsDone = true;
    }
    // A page beyond the planned ones ends the section even if the last row was never printed.
    if (!any && page > GetLastAlarmsPage())
        m_alarmsDone = true;
}

int CPrintView::GetLastAlarmsPage() const
{
    // Pages count from 1, so 0 for an empty plan lies before any real page.
    return m_alarmPages.empty() ? 0 : m_alarmPages.back().page;
}

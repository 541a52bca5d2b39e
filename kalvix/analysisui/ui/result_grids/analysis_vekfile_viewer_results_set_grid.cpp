/*
 * Fills a read-only table with one row per probe: maximum and minimum temperatures with their
 * times, a narrow blank column, then the time at the first level and when it was reached. FillGrid
 * takes the units formatter from the analysis view, empties the grid and calls BuildGrid, which
 * sets up headings and widths before writing values. The figures come from two analyses in the
 * owner's results set, found by type number. When either is absent, its value cells stay empty and
 * the rest is still filled.
 */
#include "kalvix/analysisui/ui/result_grids/analysis_vekfile_viewer_results_set_grid.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/results/maximum_minimum_analysis_results.h"
#include "kalvix/analysis/results/time_at_measurement_analysis_results.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/analysisui/ui/analysis_view.h"
#include "kalvix/analysisui/ui/analysis_view_page_item.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile.h"

namespace {
constexpr unsigned IDS_VIEWER_WIDTHS = 33587;
constexpr unsigned IDS_VIEWER_TIME_AT_WIDTHS = 33641;
constexpr unsigned IDS_VIEWER_TIME_OF_DAY = 33145;
} // namespace

CAnalysisVekfileViewerResultsSetGrid::CAnalysisVekfileViewerResultsSetGrid(CAnalysisViewPageItem* owner,
                                                                           const CProbeColors* probeColours,
                                                                           CAnalysisViewOptions* viewOptions,
                                                                           QObject* notifyWnd)
    : CAnalysisGrid(owner, probeColours, viewOptions, notifyWnd)
{
}

CAnalysisVekfileViewerResultsSetGrid::~CAnalysisVekfileViewerResultsSetGrid()
{
    // The formatter is borrowed from the view, so the pointer is only cleared and not deleted.
    m_pViewerFormatter = nullptr;
}

// Returns the first analysis in the set with the given type, or null when there is no owner, no
// set or no match. BuildGrid asks for type 2 for the extremes and type 3 for the time at a level.
CAnalysis* CAnalysisVekfileViewerResultsSetGrid::FindAnalysisOfType(int type) const
{
    const CResultsSet* set = m_pOwner != nullptr ? m_pOwner->GetResultsSet() : nullptr;
    for (int i = 0; set != nullptr && i < set->GetAnalysisCount(); ++i)
        if (CAnalysis* analysis = set->GetAnalysis(i); analysis != nullptr && analysis->GetType() == type)
            return analysis;
    return nullptr;
}

void CAnalysisVekfileViewerResultsSetGrid::FillGrid()
{
    if (m_pOwner == nullptr || m_pVekfile == nullptr)
        return;
    const CAnalysisView* view = GetAnalysisView();
    // Fetched again on each fill, so the grid follows the view's current formatter. It may be
    // null, which BuildGrid handles.
    m_pViewerFormatter = view != nullptr ? view->GetUnitsFormatter() : nullptr;
    const BOOL locked = LockUpdate(TRUE);
    SetRowCount(0, 0);
    SetColCount(0, 0);
    // The table is built only with probes in rows; in another orientation the grid stays at the
    // zero rows and columns set above.
    if (GetOrientation() == 1)
        BuildGrid(this, m_pVekfile->GetProbeCount(false, true));
    LockUpdate(locked);
    ResizeToParent(this, 0, 0);
    Redraw();
}

// Builds headings, layout and values in one pass. The row count comes from its own count of type 0
// probes and not from the argument.
void CAnalysisVekfileViewerResultsSetGrid::BuildGrid(CGXGrid* grid, int probeCount)
{
    (void)probeCount;
    const int t = m_pVekfile->CountProbesOfType(0, true);
    grid->SetRowCount(static_cast<ROWCOL>(t), 0);
    grid->SetColCount(7, 0);
    ClearGrid(grid);
    grid->MakeCellStatic(0, 0, LoadText(IDS_RESULT_GRID_PROBE_HEADER).GetString());
    const CUnitsFormatter* units = m_pViewerFormatter;
    // Without a formatter neither units nor values can be written, so only the sized grid and its
    // corner heading remain.
    if (units == nullptr)
        return;
    const CString temperature(units->GetTemperatureUnitText().c_str());
    const CString duration(TimeUnitLabel(*units).c_str());
    // Moments in the run are headed as time of day when the formatter uses that format. Durations
    // keep the plain time unit, which is why column 6 uses duration and column 7 runTime.
    const CString runTime = units->IsTimeOfDayFormat() ? LoadText(IDS_VIEWER_TIME_OF_DAY) : duration;
    grid->SetRowHeight(0, 50);
    const unsigned headings[4] = {33606, 33607, 33608, 33609};
    // Odd columns (1 and 3) are temperatures and even ones (2 and 4) the times they occurred, so
    // the unit follows from the column number.
    for (int c = 1; c <= 4; ++c)
        grid->MakeCellStatic(0, static_cast<DWORD>(c),
                             FormatText(headings[c - 1], c % 2 == 1 ? temperature : runTime).GetString());
    for (int c = 0; c <= 4; ++c)
        grid->SetColWidth(c, ResourceListInt(IDS_VIEWER_WIDTHS, c, 85));
    grid->SetColWidth(5, 4);
    grid->MakeCellStatic(0, 5, "");
    grid->SetCellBackgroundColor(0, 5, kResultGridBlankColour);
    // Column 5 is merged from the heading down to the last probe into one blank strip. No values
    // are written there, hence the jump from column 4 to 6 below.
    grid->SetCoveredCellsRowCol(0, 5, static_cast<ROWCOL>(t), 5, 0);
    const CAnalysis* timeAt = FindAnalysisOfType(3);
    const auto* levels =
        timeAt != nullptr ? dynamic_cast<const CTimeAtMeasurementAnalysisParameters*>(timeAt->GetParameters()) : nullptr;
    // Without time-at parameters columns 6 and 7 stay without headings but keep their widths.
    if (levels != nullptr) {
        const CString level(units->FormatTemperature(levels->GetLevel(0)).c_str());
        auto fill = [&](unsigned id, const CString& last) { return FillArguments(LoadText(id), {level, temperature, last}); };
        // The heading text depends on whether the first level counts time above or below it.
        grid->MakeCellStatic(0, 6, fill(levels->IsLevelAbove(0) ? 33709 : 33710, duration).GetString());
        grid->MakeCellStatic(0, 7, fill(33640, runTime).GetString());
    }
    grid->SetColWidth(6, ResourceListInt(IDS_VIEWER_TIME_AT_WIDTHS, 1, 100));
    grid->SetColWidth(7, ResourceListInt(IDS_VIEWER_TIME_AT_WIDTHS, 2, 100));
    // With no probes the range would run from row 1 to row 0, so it is skipped.
    if (t > 0)
        grid->SetCellsHorizontalAlignment(1, 0, static_cast<DWORD>(t), 7, 2);
    // Cells, sizing and selection are all switched off, as the table only displays results.
    grid->EnableCells(DWORD(0), DWORD(0), static_cast<DWORD>(t), DWORD(7), FALSE);
    grid->EnableColSizing(FALSE);
    grid->EnableRowSizing(FALSE);
    grid->EnableCellSelection(FALSE);
    AddProbeButtons({.grid = grid, .probesInRows = 1, .firstRow = 1, .firstCol = 0, .probeOrder = 1,
                     .includeOverlays = 0, .measurementType = 0, .unitKind = 0, .unitOnSecondLine = 0});

    // Null at either step leaves extremes null, and columns 1 to 4 are then skipped for each
    // probe. The time-at results below work the same way for columns 6 and 7.
    const CAnalysis* maxMin = FindAnalysisOfType(2);
    const auto* extremes =
        maxMin != nullptr ? dynamic_cast<const CMaximumMinimumAnalysisResults*>(maxMin->GetResults()) : nullptr;
    const auto* times =
        timeAt != nullptr ? dynamic_cast<const CTimeAtMeasurementAnalysisResults*>(timeAt->GetResults()) : nullptr;
    const long long start = m_pVekfile->GetFirstStartTime().GetMilliseconds();
    const long long length = m_pVekfile->GetRunDuration().GetMilliseconds();
    // Turns a moment in milliseconds into text, giving the formatter the run's start date, first
    // start time and length as context. Durations do not go through here; column 6 uses
    // FormatTime.
    auto runTimeText = [&](long long ms) {
        return CString(units->FormatRunTime(m_pVekfile->GetStartDateTime(), start, length, ms, false, 0).c_str());
    };
    // Writes a cell and then sets its style with false, so no value in this table is marked as
    // failed.
    auto write = [&](int row, int col, const CString& text) {
        grid->SetValueRange(CGXRange(static_cast<ROWCOL>(row), static_cast<ROWCOL>(col)), text, gxOverride, 0);
        SetPassFailStyle(grid, row, col, false);
    };
    int n = 0;
    ForEachProbeLine(1, 0, 1, grid->GetRowCount(), false, [&](int, int row, CProbeResult* probe) {
        // The index counts each probe visited and must advance before the enabled check. If the
        // second of three probes is disabled, the third still reads result 2 and not the result of
        // its neighbour.
        const int index = n++;
        if (!probe->IsEnabled())
            return;
        // An invalid or absent result leaves the cells empty; no invalid text is written here. The
        // two result kinds are tested separately, so a probe can show its extremes without a time
        // at the level.
        if (const CMaximumMinimumResult* result = extremes != nullptr ? extremes->GetResult(index, 0) : nullptr;
            result != nullptr && result->IsValid()) {
            write(row, 1, CString(units->FormatTemperature(result->GetMaximum()).c_str()));
            write(row, 2, runTimeText(result->GetTimeOfMaximum().GetMilliseconds()));
            write(row, 3, CString(units->FormatTemperature(result->GetMinimum()).c_str()));
            write(row, 4, runTimeText(result->GetTimeOfMinimum().GetMilliseconds()));
        }
        if (const CTimeAtMeasurementResult* result = times != nullptr ? times->GetResult(index, 0, 0) : nullptr;
            result != nullptr && result->IsValid()) {
            write(row, 6, CString(units->FormatTime(result->GetTime().GetMilliseconds()).c_str()));
            write(row, 7, runTimeText(result->GetFirstTime().GetMilliseconds()));
        }
    });
    // Disabled probes were skipped above, so the rows shaded here hold no values.
    ShadeDisabledProbeRows(grid, m_pVekfile, 1, 1, 0);
}

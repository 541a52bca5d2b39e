/*
 * Shows a pair of cells for each probe and temperature level: the time above or below the level,
 * and the time at which it was reached. Prepare has to succeed first, as it loads the parameters
 * and the calculation type that the rest relies on. FillGrid then picks one of four layouts, whole
 * run or per zone with probes in rows or in columns, and each of them gives way to an empty layout
 * when no level is shown. A level takes two adjacent lines whether shown or not, so positions
 * follow from the level and zone index alone and unwanted lines are hidden. UpdateValues writes
 * into the existing layout instead of building one.
 */
#include "kalvix/analysisui/ui/result_grids/analysis_time_at_grid.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/display/time_at_reached_text.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/results/time_at_measurement_analysis_results.h"
#include "kalvix/analysisui/ui/analysis_view_page_item.h"
#include "kalvix/analysisui/ui/result_grids/grid_formatting.h"
#include "kalvix/controls/ui/grids/grid_text_measure.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/zone_calculation.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"

namespace {

// Entries 0 to 2 serve the layouts with probes in rows: the probe column, then the two columns of
// a level. Entries 3 and 4 are the heading column and the probe columns of the other layouts.
constexpr unsigned IDS_TIME_AT_WIDTHS = 33641;
constexpr unsigned IDS_TIME_AT_EMPTY_TITLE = 33863;
// These masks split a result's alarm flags between the two cells of its pair. A result flagged
// with 16 alone fails only the second cell.
constexpr unsigned kTimeAtFirstFailFlags = 1 | 2 | 4 | 8;
constexpr unsigned kTimeAtSecondFailFlags = 16 | 32;

} // namespace

CAnalysisTimeAtGrid::CAnalysisTimeAtGrid(CAnalysisViewPageItem* owner, const CProbeColors* probeColours,
                                         CAnalysisViewOptions* viewOptions, QObject* notifyWnd)
    : CAnalysisGrid(owner, probeColours, viewOptions, notifyWnd)
{
    m_bProbeLabels = 1;
}

// Returns false for parameters of another type as well as for none, since the cast gives null in
// both cases. The other methods use the stored pointer without a test, so they may run only after
// a true return.
bool CAnalysisTimeAtGrid::Prepare()
{
    m_pTimeAtParameters = dynamic_cast<CTimeAtMeasurementAnalysisParameters*>(PrepareAnalysisFill(-1, m_nProbeOrder));
    if (m_pTimeAtParameters == nullptr)
        return false;
    m_nCalculationType = m_pTimeAtParameters->GetZoneCalculation().GetCalculationType();
    return true;
}

// Gives 0, which hides the line, when the options are of another type or hold no entry for the
// level. With two entries stored, level 2 is already past the end.
int CAnalysisTimeAtGrid::ShowFirst(int level) const
{
    const auto* options =
        dynamic_cast<const CTimeAtMeasurementAnalysisDisplayOptions*>(m_pOwner->GetAnalysis()->GetDisplayOptions());
    return options != nullptr && level < options->GetShowTimeAboveBelowCount() ? options->GetShowTimeAboveBelow(level) : 0;
}

// Follows the same rule with a separate list, whose length can differ from that of the first.
int CAnalysisTimeAtGrid::ShowSecond(int level) const
{
    const auto* options =
        dynamic_cast<const CTimeAtMeasurementAnalysisDisplayOptions*>(m_pOwner->GetAnalysis()->GetDisplayOptions());
    return options != nullptr && level < options->GetShowTimeReachedCount() ? options->GetShowTimeReached(level) : 0;
}

// Chooses between the level layouts and the empty ones. One switch of one level is enough for
// true; without levels the loop does not run and the answer is false.
bool CAnalysisTimeAtGrid::IsAnythingShown() const
{
    for (int j = 0; j < m_pTimeAtParameters->GetLevelCount(); ++j)
        if (ShowFirst(j) || ShowSecond(j))
            return true;
    return false;
}

// A which of 0 asks for the time above or below, any other value for the time reached. Only the
// first kind of text depends on the direction of the level. All texts get the same three arguments
// in the same order: level, temperature unit, time unit.
CString CAnalysisTimeAtGrid::LevelHeading(int level, int which, bool probesInRows) const
{
    unsigned id = 0;
    if (which == 0)
        id = probesInRows ? (m_pTimeAtParameters->IsLevelAbove(level) ? 33709 : 33710)
                          : (m_pTimeAtParameters->IsLevelAbove(level) ? 33917 : 33751);
    else
        id = probesInRows ? 33640 : 33916;
    return FillArguments(LoadText(id), {CString(m_pUnitsFormatter->FormatTemperature(m_pTimeAtParameters->GetLevel(level)).c_str()),
                                        CString(m_pUnitsFormatter->GetTemperatureUnitText().c_str()),
                                        CString(TimeUnitLabel(*m_pUnitsFormatter).c_str())});
}

// For calculation type 2 the index counts the configured zone ranges, for other types the oven's
// zones, so only type 2 needs a translation.
CString CAnalysisTimeAtGrid::ZoneTitle(int zone)
{
    if (m_nCalculationType != 2)
        return GetZoneText(zone, 0, 1, -1);
    int first = 0, last = 0;
    m_pTimeAtParameters->GetZoneCalculation().GetRange(first, last, zone);
    const COven* oven = m_pVekfile->GetOven();
    // The range limits go through the oven's heated zone lookup, and one is taken off because
    // GetZoneText is given indices from 0: a lookup result of 4 is passed as 3. A range with equal
    // limits passes -1 as its end, just as the title of a single zone does.
    const int firstZone = oven->GetHeatedZoneIndex(first) - 1;
    const int lastZone = last != first ? oven->GetHeatedZoneIndex(last) - 1 : -1;
    return GetZoneText(firstZone, 0, 1, lastZone);
}

// A negative restriction puts the level in every zone, heated or not. A restricted level appears
// only in the one heated zone whose index matches.
bool CAnalysisTimeAtGrid::LevelInZone(int level, int k, bool heated, int unheatedBefore) const
{
    const int restriction = m_pTimeAtParameters->GetLevelZone(level);
    if (restriction < 0)
        return true;
    // For type 0 the restriction counts heated zones only. If the first of three zones is
    // unheated, the third has k = 2 and unheatedBefore = 1, so it matches restriction 1. Other
    // types compare k directly.
    const int index = m_nCalculationType == 0 ? k - unheatedBefore : k;
    return heated && restriction == index;
}

// Finds the analysis of the run that the position belongs to, then reads the entry by the probe's
// index within that run. Returns null when there is no analysis or its results are of another
// type, so callers test the pointer before they ask whether it is valid.
const CTimeAtMeasurementResult* CAnalysisTimeAtGrid::GetTimeAtResult(int probePosition, int probeOrder, int level,
                                                                     int zone)
{
    int runIndex = -1, resultIndex = 0;
    const CAnalysis* analysis = FindPositionAnalysis(probePosition, probeOrder, runIndex, resultIndex);
    const auto* results = analysis != nullptr
                              ? dynamic_cast<const CTimeAtMeasurementAnalysisResults*>(analysis->GetResults())
                              : nullptr;
    return results != nullptr ? results->GetResult(resultIndex, level, zone) : nullptr;
}

void CAnalysisTimeAtGrid::FillGrid()
{
    if (!Prepare())
        return;
    // The fill methods lay out through their grid argument but write values and finish through
    // this object, so the argument has to be this same grid.
    FillByCalculationType(m_nCalculationType, [&](bool perZone, bool rows, int probes, int zones) {
        if (perZone)
            rows ? FillZoneRows(this, probes, zones) : FillZoneColumns(this, probes, zones);
        else
            rows ? FillRunRows(this, probes) : FillRunColumns(this, probes);
    });
}

// Returns 0 if the inputs or the display options are missing, otherwise 1.
int CAnalysisTimeAtGrid::UpdateValues()
{
    if (!Prepare() || m_pOwner->GetAnalysis()->GetDisplayOptions() == nullptr)
        return 0;
    // Both writers assume the whole-run or the empty layout, and the choice repeats the test that
    // the fill methods make. The true argument says that the run separators are already in the
    // grid, which shifts the probe lines.
    RefreshForCalculation(*m_pTimeAtParameters, {1}, [&](bool rows) {
        IsAnythingShown() ? WriteRunValues(rows, true) : WriteEmptyValues(rows, true);
    });
    return 1;
}

// The last step of each layout. It must follow the writing of the values, because the fill methods
// find their probe lines as if no separators were there yet.
void CAnalysisTimeAtGrid::Finish(bool probesInRows, int firstLine)
{
    EnableCells(DWORD(0), DWORD(0), static_cast<DWORD>(GetRowCount()), static_cast<DWORD>(GetColCount()), FALSE);
    EnableColSizing(FALSE);
    EnableRowSizing(FALSE);
    EnableCellSelection(FALSE);
    if (probesInRows)
        ShadeDisabledProbeRows(this, m_pVekfile, m_nProbeOrder, firstLine, 0);
    else
        ShadeDisabledProbeColumns(this, m_pVekfile, m_nProbeOrder, firstLine, 0);
    const int baseCount = m_pVekfile->IsBaseRunShown() ? m_pVekfile->CountProbesOfType(0) : 0;
    AddRunSeparators(this, m_nProbeOrder == 1 ? baseCount + firstLine : firstLine, probesInRows ? 1 : 0, m_nProbeOrder,
                     0, 0);
}

// Writes two neighbouring cells, the time above or below at first and the time reached at first +
// 1, along the axis that the probes do not use. The index i ties each text to its own alarm mask,
// so the two cells pass or fail separately.
void CAnalysisTimeAtGrid::WritePair(bool probesInRows, int line, int first, int level,
                                    const CTimeAtMeasurementResult& result)
{
    const std::string texts[2] = {m_pUnitsFormatter->FormatTime(result.GetTime()),
                                  FormatTimeAtReached(*m_pUnitsFormatter, result, m_pTimeAtParameters->GetLevel(level))};
    const unsigned flags[2] = {kTimeAtFirstFailFlags, kTimeAtSecondFailFlags};
    for (int i = 0; i < 2; ++i) {
        const int row = probesInRows ? line : first + i;
        const int col = probesInRows ? first + i : line;
        SetValueRange(CGXRange(static_cast<ROWCOL>(row), static_cast<ROWCOL>(col)), CString(texts[i].c_str()),
                      gxOverride, 0);
        SetPassFailStyle(this, row, col, (result.GetAlarmFlags() & flags[i]) != 0);
    }
}

// Uses zone index 0, under which the whole-run layouts look up their results. Nothing is written
// for a disabled probe or without a valid result. Hidden levels are written too, since hiding
// concerns the lines and not the values.
void CAnalysisTimeAtGrid::WriteRunValues(bool probesInRows, bool separatorsPresent)
{
    const int lastLine = probesInRows ? GetRowCount() : GetColCount();
    ForEachProbeLine(m_nProbeOrder, 0, 1, lastLine, separatorsPresent, [&](int position, int line, CProbeResult* probe) {
        if (!probe->IsEnabled())
            return;
        for (int j = 0; j < m_pTimeAtParameters->GetLevelCount(); ++j)
            if (const CTimeAtMeasurementResult* result = GetTimeAtResult(position, m_nProbeOrder, j, 0);
                result != nullptr && result->IsValid())
                WritePair(probesInRows, line, 2 * j + 1, j, *result);
    });
}

// The positions here must match FillEmptyRows and FillEmptyColumns.
void CAnalysisTimeAtGrid::WriteEmptyValues(bool probesInRows, bool separatorsPresent)
{
    // Without a level the cells say so; with levels none of which is shown
    // they stay plain.
    const CString invalid(m_pTimeAtParameters->GetLevelCount() == 0
                              ? FormatTimeAtNoLevel(*m_pUnitsFormatter).c_str()
                              : m_pUnitsFormatter->GetInvalidValueText().c_str());
    // With probes in rows there are two heading rows, 0 and 1, so probes start at row 2 and the
    // pair takes columns 1 and 2. With probes in columns they start at column 1, and the pair
    // takes rows 2 and 3 below the title in row 1.
    const int firstLine = probesInRows ? 2 : 1;
    const int lastLine = probesInRows ? GetRowCount() : GetColCount();
    ForEachProbeLine(m_nProbeOrder, 0, firstLine, lastLine, separatorsPresent, [&](int, int line, CProbeResult* probe) {
        if (!probe->IsEnabled())
            return;
        for (int i = 0; i < 2; ++i) {
            const int row = probesInRows ? line : 2 + i;
            const int col = probesInRows ? 1 + i : line;
            SetValueRange(CGXRange(static_cast<ROWCOL>(row), static_cast<ROWCOL>(col)), invalid, gxOverride, 0);
            SetPassFailStyle(this, row, col, false);
        }
    });
}

// The probeCount argument is only passed on to the empty layout; the size comes from the run
// file's own count, taken with the same flag as in the other layouts.
void CAnalysisTimeAtGrid::FillRunRows(CGXGrid* grid, int probeCount)
{
    const int n = m_pTimeAtParameters->GetLevelCount();
    if (n == 0 || !IsAnythingShown()) {
        FillEmptyRows(grid, probeCount);
        return;
    }
    const int t = m_pVekfile->CountProbesOfType(0, true);
    grid->SetRowCount(static_cast<ROWCOL>(t), 0);
    grid->SetColCount(static_cast<ROWCOL>(2 * n), 0);
    ClearGrid(grid);
    HideAllCells(grid, false);
    grid->MakeCellStatic(0, 0, LoadText(IDS_RESULT_GRID_PROBE_HEADER).GetString());
    grid->SetRowHeight(0, 50);
    grid->SetColWidth(0, ResourceListInt(IDS_TIME_AT_WIDTHS, 0, 70));
    // Level j owns columns 2j + 1 and 2j + 2, so level 2 has columns 5 and 6. WriteRunValues
    // computes the same positions, and both have to change together.
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < 2; ++i) {
            grid->MakeCellStatic(0, static_cast<DWORD>(2 * j + 1 + i), LevelHeading(j, i, true).GetString());
            grid->SetColWidth(2 * j + 1 + i, ResourceListInt(IDS_TIME_AT_WIDTHS, 1 + i, 95));
        }
    // Without probes the range would end at row 0, before its first row.
    if (t > 0)
        grid->SetCellsHorizontalAlignment(1, 1, static_cast<DWORD>(t), static_cast<DWORD>(2 * n), 2);
    AddProbeButtons({.grid = grid, .probesInRows = 1, .firstRow = 1, .firstCol = 0, .probeOrder = m_nProbeOrder,
                     .includeOverlays = 1, .measurementType = 0, .unitKind = 0, .unitOnSecondLine = 0});
    WriteRunValues(true, false);
    // Sets both states outright, so each of the two columns follows its own switch and a level can
    // show just one of them.
    for (int j = 0; j < n; ++j) {
        grid->HideCols(static_cast<ROWCOL>(2 * j + 1), static_cast<ROWCOL>(2 * j + 1), ShowFirst(j) ? FALSE : TRUE, 0);
        grid->HideCols(static_cast<ROWCOL>(2 * j + 2), static_cast<ROWCOL>(2 * j + 2), ShowSecond(j) ? FALSE : TRUE, 0);
    }
    Finish(true, 1);
}

// The same layout as FillRunRows with the axes swapped: level j owns rows 2j + 1 and 2j + 2, and
// the probes are columns from 1.
void CAnalysisTimeAtGrid::FillRunColumns(CGXGrid* grid, int probeCount)
{
    const int n = m_pTimeAtParameters->GetLevelCount();
    if (n == 0 || !IsAnythingShown()) {
        FillEmptyColumns(grid, probeCount);
        return;
    }
    const int t = m_pVekfile->CountProbesOfType(0, true);
    grid->SetRowCount(static_cast<ROWCOL>(2 * n), 0);
    grid->SetColCount(static_cast<ROWCOL>(t), 0);
    ClearGrid(grid);
    HideAllCells(grid, false);
    grid->MakeCellStatic(0, 0, LoadText(IDS_RESULT_GRID_PROBE_HEADER).GetString());
    grid->SetRowHeight(0, 50);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < 2; ++i)
            grid->MakeCellStatic(static_cast<DWORD>(2 * j + 1 + i), 0, LevelHeading(j, i, false).GetString());
    grid->SetColWidth(0, ResourceListInt(IDS_TIME_AT_WIDTHS, 3, 150));
    for (int c = 1; c <= t; ++c)
        grid->SetColWidth(c, ResourceListInt(IDS_TIME_AT_WIDTHS, 4, 80));
    if (t > 0)
        grid->SetCellsHorizontalAlignment(1, 1, static_cast<DWORD>(2 * n), static_cast<DWORD>(t), 2);
    AddProbeButtons({.grid = grid, .probesInRows = 0, .firstRow = 0, .firstCol = 1, .probeOrder = m_nProbeOrder,
                     .includeOverlays = 1, .measurementType = 0, .unitKind = 0, .unitOnSecondLine = 0});
    WriteRunValues(false, false);
    for (int j = 0; j < n; ++j) {
        grid->HideRows(static_cast<ROWCOL>(2 * j + 1), static_cast<ROWCOL>(2 * j + 1), ShowFirst(j) ? FALSE : TRUE, 0);
        grid->HideRows(static_cast<ROWCOL>(2 * j + 2), static_cast<ROWCOL>(2 * j + 2), ShowSecond(j) ? FALSE : TRUE, 0);
    }
    // Fits the heading column once its texts are in place, after the width taken from the list.
    AutoSizeColumn(grid, 0);
    Finish(false, 1);
}

// Puts the zones side by side, each as a group of level columns with a narrow spacer column
// between groups. Row 0 carries the zone titles and row 1 the level headings, so the probes begin
// at row 2.
void CAnalysisTimeAtGrid::FillZoneRows(CGXGrid* grid, int probeCount, int ovenZoneCount)
{
    const int n = m_pTimeAtParameters->GetLevelCount();
    if (n == 0 || !IsAnythingShown()) {
        FillEmptyRows(grid, probeCount);
        return;
    }
    // For type 2 the number of groups is that of the configured ranges, not that of the oven's
    // zones.
    const int z = m_nCalculationType == 2 ? m_pTimeAtParameters->GetZoneCalculation().GetRangeCount() : ovenZoneCount;
    const int t = m_pVekfile->CountProbesOfType(0, true);
    const int group = 2 * n;
    grid->SetRowCount(static_cast<ROWCOL>(t + 1), 0);
    // Each zone needs its group and a spacer, except the last, which has no spacer. With 2 levels
    // and 3 zones a group is 4 columns, the total is 5 * 3 - 1 = 14, and the groups start at
    // columns 1, 6 and 11. Without zones the formula gives -1, which the maximum turns into 0.
    grid->SetColCount(static_cast<ROWCOL>(std::max(0, (group + 1) * z - 1)), 0);
    ClearGrid(grid);
    HideAllCells(grid, false);
    grid->MakeCellStatic(0, 0, LoadText(IDS_RESULT_GRID_PROBE_HEADER).GetString());
    // Joins rows 0 and 1 of the first column, as the probe heading stands beside both heading
    // rows.
    grid->SetCoveredCellsRowCol(0, 0, 1, 0, 0);
    grid->SetRowHeight(0, 15);
    grid->SetRowHeight(1, 35);
    const COven* oven = m_pVekfile->GetOven();
    int unheated = 0;
    bool anyVisible = false;
    std::vector<bool> visible(static_cast<size_t>(z), false);
    for (int k = 0; k < z; ++k) {
        const int f = k * (group + 1) + 1;
        grid->MakeCellStatic(0, static_cast<DWORD>(f), ZoneTitle(k).GetString());
        grid->SetCellHorizontalAlignment(0, static_cast<DWORD>(f), 1);
        grid->SetCoveredCellsRowCol(0, static_cast<ROWCOL>(f), 0, static_cast<ROWCOL>(f + group - 1), 0);
        // Ranges of type 2 count as heated throughout. Otherwise the oven is asked with a zone
        // number from 1, while k starts at 0.
        const bool heated = m_nCalculationType == 2 || oven->IsZoneHeated(k + 1);
        for (int j = 0; j < n; ++j) {
            const bool inZone = LevelInZone(j, k, heated, unheated);
            for (int i = 0; i < 2; ++i) {
                const int c = f + 2 * j + i;
                grid->MakeCellAHeader(1, static_cast<DWORD>(c), LevelHeading(j, i, true).GetString());
                grid->SetCellTextFormatting(1, static_cast<DWORD>(c), 1);
                grid->SetCellHorizontalAlignment(1, static_cast<DWORD>(c), 1);
                grid->SetColWidth(c, ResourceListInt(IDS_TIME_AT_WIDTHS, 1 + i, 95));
                // A column needs both the level to belong to this zone and its switch to be on.
                // One shown column is enough to make the whole zone visible for the spacer logic
                // below.
                const bool shown = inZone && (i == 0 ? ShowFirst(j) : ShowSecond(j));
                grid->HideCols(static_cast<ROWCOL>(c), static_cast<ROWCOL>(c), shown ? FALSE : TRUE, 0);
                if (shown)
                    visible[static_cast<size_t>(k)] = true;
            }
        }
        // Raised only after the levels of this zone were tested, because LevelInZone expects the
        // number of unheated zones before k.
        if (!heated)
            ++unheated;
        anyVisible = anyVisible || visible[static_cast<size_t>(k)];
        if (k + 1 < z)
            MakeSpacerBlock(0, f + group, t + 1, f + group, grid);
    }
    // Separators after hidden groups, and the last one when nothing shown follows.
    for (int k = 0; k + 1 < z; ++k) {
        // The result is exactly one spacer between neighbouring visible groups. If zones 0 and 2
        // are visible and zone 1 is not, the spacer after zone 0 stays and the one after zone 1 is
        // hidden.
        bool laterVisible = false;
        for (int later = k + 1; later < z; ++later)
            laterVisible = laterVisible || visible[static_cast<size_t>(later)];
        if (!visible[static_cast<size_t>(k)] || !laterVisible) {
            const auto sep = static_cast<ROWCOL>(k * (group + 1) + group + 1);
            grid->HideCols(sep, sep, TRUE, 0);
        }
    }
    grid->SetColWidth(0, ResourceListInt(IDS_TIME_AT_WIDTHS, 0, 70));
    // This happens when the levels that are switched on are all restricted to zones that do not
    // match here. The probe column would then stand alone, so it is hidden as well.
    if (!anyVisible)
        grid->HideCols(0, 0, TRUE, 0);
    if (t > 0 && grid->GetColCount() > 0)
        grid->SetCellsHorizontalAlignment(2, 1, static_cast<DWORD>(t + 1), static_cast<DWORD>(grid->GetColCount()), 2);
    AddProbeButtons({.grid = grid, .probesInRows = 1, .firstRow = 2, .firstCol = 0, .probeOrder = m_nProbeOrder,
                     .includeOverlays = 1, .measurementType = 0, .unitKind = 0, .unitOnSecondLine = 0});
    ForEachProbeLine(m_nProbeOrder, 0, 2, grid->GetRowCount(), false, [&](int position, int line, CProbeResult* probe) {
        if (!probe->IsEnabled())
            return;
        // Writes all zones, hidden ones included, at positions computed as in the heading loop:
        // with 2 levels, zone 1 and level 1 start at 1 * 5 + 1 + 2 = column 8.
        for (int k = 0; k < z; ++k)
            for (int j = 0; j < n; ++j)
                if (const CTimeAtMeasurementResult* result = GetTimeAtResult(position, m_nProbeOrder, j, k);
                    result != nullptr && result->IsValid())
                    WritePair(true, line, k * (group + 1) + 1 + 2 * j, j, *result);
    });
    // Row 1 holds the level headings and has to stay in view together with row 0 when the probes
    // scroll.
    grid->SetFrozenRows(1);
    Finish(true, 2);
}

// Stacks the zones, each as a title row followed by its level rows. The title row already divides
// the zones, so no spacers are needed.
void CAnalysisTimeAtGrid::FillZoneColumns(CGXGrid* grid, int probeCount, int ovenZoneCount)
{
    const int n = m_pTimeAtParameters->GetLevelCount();
    if (n == 0 || !IsAnythingShown()) {
        FillEmptyColumns(grid, probeCount);
        return;
    }
    const int z = m_nCalculationType == 2 ? m_pTimeAtParameters->GetZoneCalculation().GetRangeCount() : ovenZoneCount;
    const int t = m_pVekfile->CountProbesOfType(0, true);
    const int group = 2 * n;
    // Each zone takes one title row and its group, the last zone too. With 2 levels and 3 zones
    // that makes 15 rows, with titles in rows 1, 6 and 11.
    grid->SetRowCount(static_cast<ROWCOL>((group + 1) * z), 0);
    grid->SetColCount(static_cast<ROWCOL>(t), 0);
    ClearGrid(grid);
    HideAllCells(grid, false);
    grid->MakeCellStatic(0, 0, LoadText(IDS_RESULT_GRID_PROBE_HEADER).GetString());
    grid->SetRowHeight(0, 50);
    const COven* oven = m_pVekfile->GetOven();
    int unheated = 0;
    for (int k = 0; k < z; ++k) {
        const int title = k * (group + 1) + 1;
        grid->MakeCellStatic(static_cast<DWORD>(title), 0, ZoneTitle(k).GetString());
        // The title is joined across all probe columns. With no probes the range shrinks to the
        // heading column itself.
        grid->SetCoveredCellsRowCol(static_cast<ROWCOL>(title), 0, static_cast<ROWCOL>(title), static_cast<ROWCOL>(t), 0);
        grid->SetCellHorizontalAlignment(static_cast<DWORD>(title), 0, 1);
        grid->SetCellTextFormatting(static_cast<DWORD>(title), 0, 1);
        grid->SetRowHeight(title, 15);
        const bool heated = m_nCalculationType == 2 || oven->IsZoneHeated(k + 1);
        bool any = false;
        for (int j = 0; j < n; ++j) {
            const bool inZone = LevelInZone(j, k, heated, unheated);
            for (int i = 0; i < 2; ++i) {
                const int r = title + 1 + 2 * j + i;
                grid->MakeCellStatic(static_cast<DWORD>(r), 0, LevelHeading(j, i, false).GetString());
                const bool shown = inZone && (i == 0 ? ShowFirst(j) : ShowSecond(j));
                grid->HideRows(static_cast<ROWCOL>(r), static_cast<ROWCOL>(r), shown ? FALSE : TRUE, 0);
                any = any || shown;
            }
        }
        // A zone without a shown level loses its title row too, so no title stands above nothing.
        if (!any)
            grid->HideRows(static_cast<ROWCOL>(title), static_cast<ROWCOL>(title), TRUE, 0);
        if (!heated)
            ++unheated;
    }
    grid->SetColWidth(0, ResourceListInt(IDS_TIME_AT_WIDTHS, 3, 150));
    for (int c = 1; c <= t; ++c)
        grid->SetColWidth(c, ResourceListInt(IDS_TIME_AT_WIDTHS, 4, 80));
    if (t > 0 && grid->GetRowCount() > 0)
        grid->SetCellsHorizontalAlignment(1, 1, static_cast<DWORD>(grid->GetRowCount()), static_cast<DWORD>(t), 2);
    AddProbeButtons({.grid = grid, .probesInRows = 0, .firstRow = 0, .firstCol = 1, .probeOrder = m_nProbeOrder,
                     .includeOverlays = 1, .measurementType = 0, .unitKind = 0, .unitOnSecondLine = 0});
    ForEachProbeLine(m_nProbeOrder, 0, 1, grid->GetColCount(), false, [&](int position, int line, CProbeResult* probe) {
        if (!probe->IsEnabled())
            return;
        // The start row is one further than the column in FillZoneRows because of the title row:
        // with 2 levels, zone 1 and level 1 begin at 1 * 5 + 2 + 2 = row 9.
        for (int k = 0; k < z; ++k)
            for (int j = 0; j < n; ++j)
                if (const CTimeAtMeasurementResult* result = GetTimeAtResult(position, m_nProbeOrder, j, k);
                    result != nullptr && result->IsValid())
                    WritePair(false, line, k * (group + 1) + 2 + 2 * j, j, *result);
    });
    AutoSizeColumn(grid, 0);
    Finish(false, 1);
}

// Only ever widens. With the margin of 8, a text of width 100 needs 108, so a column of 95 grows
// to 108 and one of 120 keeps its width. The text must be in the cell before the call, as it is
// measured there.
void CAnalysisTimeAtGrid::FitColumnToCell(CGXGrid* grid, int row, int col)
{
    constexpr int kCellMargin = 8;
    const int needed = CalcGridCellTextWidth(grid, static_cast<DWORD>(row), static_cast<DWORD>(col), FALSE) + kCellMargin;
    if (needed > grid->GetColWidth(static_cast<ROWCOL>(col)))
        grid->SetColWidth(col, needed);
}

// Stands in for both layouts with probes in rows when there is no level to show: two time columns
// under a common title, with the probes from row 2 as WriteEmptyValues expects.
void CAnalysisTimeAtGrid::FillEmptyRows(CGXGrid* grid, int probeCount)
{
    (void)probeCount;
    const int t = m_pVekfile->CountProbesOfType(0, true);
    grid->SetRowCount(static_cast<ROWCOL>(t + 1), 0);
    grid->SetColCount(2, 0);
    ClearGrid(grid);
    HideAllCells(grid, false);
    grid->MakeCellStatic(0, 0, LoadText(IDS_RESULT_GRID_PROBE_HEADER).GetString());
    grid->SetCoveredCellsRowCol(0, 0, 1, 0, 0);
    grid->MakeCellStatic(0, 1, LoadText(IDS_TIME_AT_EMPTY_TITLE).GetString());
    grid->SetCoveredCellsRowCol(0, 1, 0, 2, 0);
    grid->SetRowHeight(0, 15);
    grid->SetRowHeight(1, 35);
    const CString time(TimeUnitLabel(*m_pUnitsFormatter).c_str());
    for (int i = 0; i < 2; ++i) {
        CString heading = LoadText(i == 0 ? 33864 : 33865);
        // These texts mark the time unit with %s, so they are filled by a plain replacement and
        // not through FillArguments as in LevelHeading.
        heading.Replace("%s", time.GetString());
        grid->MakeCellAHeader(1, static_cast<DWORD>(1 + i), heading.GetString());
        grid->SetCellTextFormatting(1, static_cast<DWORD>(1 + i), 1);
        grid->SetCellHorizontalAlignment(1, static_cast<DWORD>(1 + i), 1);
        grid->SetColWidth(1 + i, ResourceListInt(IDS_TIME_AT_WIDTHS, 1 + i, 95));
    }
    grid->SetColWidth(0, ResourceListInt(IDS_TIME_AT_WIDTHS, 0, 70));
    if (t > 0)
        grid->SetCellsHorizontalAlignment(2, 1, static_cast<DWORD>(t + 1), 2, 2);
    AddProbeButtons({.grid = grid, .probesInRows = 1, .firstRow = 2, .firstCol = 0, .probeOrder = m_nProbeOrder,
                     .includeOverlays = 1, .measurementType = 0, .unitKind = 0, .unitOnSecondLine = 0});
    WriteEmptyValues(true, false);
    // The cells' note ("n/a (no level set)") shows whole.
    if (t > 0)
        for (int i = 1; i <= 2; ++i)
            FitColumnToCell(grid, 2, i);
    grid->SetFrozenRows(1);
    Finish(true, 2);
}

// The counterpart with probes in columns: row 1 is the joined title and rows 2 and 3 hold the two
// times. The row count of 3 is fixed, while the number of columns follows the probes and may be 0.
void CAnalysisTimeAtGrid::FillEmptyColumns(CGXGrid* grid, int probeCount)
{
    (void)probeCount;
    const int t = m_pVekfile->CountProbesOfType(0, true);
    grid->SetRowCount(3, 0);
    grid->SetColCount(static_cast<ROWCOL>(t), 0);
    ClearGrid(grid);
    HideAllCells(grid, false);
    grid->MakeCellStatic(0, 0, LoadText(IDS_RESULT_GRID_PROBE_HEADER).GetString());
    grid->MakeCellStatic(1, 0, LoadText(IDS_TIME_AT_EMPTY_TITLE).GetString());
    grid->SetCoveredCellsRowCol(1, 0, 1, static_cast<ROWCOL>(t), 0);
    grid->SetCellHorizontalAlignment(1, 0, 1);
    grid->SetCellTextFormatting(1, 0, 1);
    grid->SetRowHeight(0, 50);
    grid->SetRowHeight(1, 15);
    const CString time(TimeUnitLabel(*m_pUnitsFormatter).c_str());
    for (int i = 0; i < 2; ++i) {
        CString heading = LoadText(i == 0 ? 33899 : 33900);
        heading.Replace("%s", time.GetString());
        grid->MakeCellStatic(static_cast<DWORD>(2 + i), 0, heading.GetString());
    }
    grid->SetColWidth(0, ResourceListInt(IDS_TIME_AT_WIDTHS, 3, 150));
    for (int c = 1; c <= t; ++c)
        grid->SetColWidth(c, ResourceListInt(IDS_TIME_AT_WIDTHS, 4, 80));
    if (t > 0)
        grid->SetCellsHorizontalAlignment(2, 1, 3, static_cast<DWORD>(t), 2);
    AddProbeButtons({.grid = grid, .probesInRows = 0, .firstRow = 0, .firstCol = 1, .probeOrder = m_nProbeOrder,
                     .includeOverlays = 1, .measurementType = 0, .unitKind = 0, .unitOnSecondLine = 0});
    WriteEmptyValues(false, false);
    // Each probe has a column of its own here, so each is fitted separately. Row 2 is enough to
    // measure, because WriteEmptyValues puts the same text in row 3.
    for (int c = 1; c <= t; ++c)
        FitColumnToCell(grid, 2, c);
    AutoSizeColumn(grid, 0);
    Finish(false, 1);
}

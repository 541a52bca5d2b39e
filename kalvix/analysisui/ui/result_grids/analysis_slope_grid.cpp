/*
 * Shows slope analysis results in a grid, with the temperature probes along one axis and five
 * result values along the other, either once for the whole run or repeated per zone or zone range.
 * A fill first prepares the parameters and then picks one of four layouts by calculation type and
 * orientation. Each layout sizes and clears the grid, writes headings and probe buttons, then
 * looks up a result per probe and group and passes it to one shared cell writer. A refresh
 * prepares again but rewrites values with the whole-run writers, leaving headings and layout
 * alone. Value numbers 0 to 4 tie together the heading table, the display switches and the cell
 * offsets.
 */
#include "kalvix/analysisui/ui/result_grids/analysis_slope_grid.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/results/slope_analysis_results.h"
#include "kalvix/analysisui/ui/analysis_view_page_item.h"
#include "kalvix/analysisui/ui/result_grids/grid_formatting.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/slope_analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/zone_calculation.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"

namespace {

// A list of widths read by index: 0 is the probe column and 1 to 5 the value columns when probes
// are in rows, 6 is the heading column and 7 each probe column when probes are in columns.
constexpr unsigned IDS_SLOPE_WIDTHS = 33632;
constexpr unsigned IDS_SLOPE_ZONE_WIDTHS = 33587;

// One entry per value number. The two headings serve the two orientations: rowsHeading when probes
// are in rows, columnsHeading when they are in columns.
struct SSlopeValue
{
    unsigned rowsHeading;
    unsigned columnsHeading;
    bool slope;       // a slope (temperature and slope units), else a time
    // Mask tested against the alarm flags of a result; one common bit is enough to mark the cell.
    // With the mask 4 | 8 = 12, flags of 8 give 8 & 12 = 8 and the cell is marked, while flags of
    // 2 give 0. A mask of 0 can never mark.
    unsigned failFlags;
    int displaySwitch;
};
// The order is binding: the index is the value number, the offset of the cell within a block, and
// the index into the slopes and times arrays of WriteResult. Moving an entry means moving it there
// too.
constexpr SSlopeValue kSlopeValues[CAnalysisSlopeGrid::kValues] = {
    {33626, 33753, true, 1, CSlopeAnalysisDisplayOptions::kShowPositiveSlope},
    {33627, 33627, false, 4 | 8, CSlopeAnalysisDisplayOptions::kShowTimeReachedPositive},
    {33628, 33755, true, 2, CSlopeAnalysisDisplayOptions::kShowNegativeSlope},
    {33629, 33629, false, 16 | 32, CSlopeAnalysisDisplayOptions::kShowTimeReachedNegative},
    {33631, 33757, true, 0, CSlopeAnalysisDisplayOptions::kShowMeanSlope},
};

} // namespace

CAnalysisSlopeGrid::CAnalysisSlopeGrid(CAnalysisViewPageItem* owner, const CProbeColors* probeColours,
                                       CAnalysisViewOptions* viewOptions, QObject* notifyWnd)
    : CAnalysisGrid(owner, probeColours, viewOptions, notifyWnd)
{
    m_bProbeLabels = 1;
}

// Must succeed before anything else here runs, since the layout code dereferences
// m_pSlopeParameters without a check. The pointer and the calculation type are fetched anew on
// every fill and refresh, so neither outlives a change of parameters.
bool CAnalysisSlopeGrid::Prepare()
{
    // The cast yields null both when there are no parameters and when they belong to another kind
    // of analysis, so the one test below covers both cases.
    m_pSlopeParameters = dynamic_cast<CSlopeAnalysisParameters*>(PrepareAnalysisFill(5, m_nProbeOrder));
    if (m_pSlopeParameters == nullptr)
        return false;
    m_nCalculationType = m_pSlopeParameters->GetZoneCalculation().GetCalculationType();
    return true;
}

bool CAnalysisSlopeGrid::IsValueShown(int value) const
{
    const CAnalysisDisplayOptions* options = m_pOwner->GetAnalysis()->GetDisplayOptions();
    // Without display options every value counts as shown; the switches can only take values away.
    return options == nullptr || options->GetSwitch(kSlopeValues[value].displaySwitch) != 0;
}

CString CAnalysisSlopeGrid::Heading(int value, bool probesInRows) const
{
    const SSlopeValue& entry = kSlopeValues[value];
    CString text = LoadText(probesInRows ? entry.rowsHeading : entry.columnsHeading);
    // Time headings have one placeholder, for the time unit. Slope headings go through
    // FillArguments instead because they are given two units, temperature first and slope second.
    if (!entry.slope) {
        text.Replace("%s", TimeUnitLabel(*m_pUnitsFormatter).c_str());
        return text;
    }
    return FillArguments(text, {CString(m_pUnitsFormatter->GetTemperatureUnitText().c_str()),
                                CString(m_pUnitsFormatter->GetSlopeUnitText().c_str())});
}

// Title of one block in the zone layouts. The meaning of group depends on the calculation type:
// for type 2 it numbers a zone range, otherwise it is the zone index itself.
CString CAnalysisSlopeGrid::GroupTitle(int group)
{
    if (m_nCalculationType != 2)
        return GetZoneText(group, 0, 1, -1);
    int first = 0, last = 0;
    m_pSlopeParameters->GetZoneCalculation().GetRange(first, last, group);
    const COven* oven = m_pVekfile->GetOven();
    // GetZoneText gets a zone index one below what GetHeatedZoneIndex returns, so returned values
    // of 3 and 5 are passed as 2 and 4. A range of a single zone passes -1 as its end, just as the
    // plain zone title above does.
    return GetZoneText(oven->GetHeatedZoneIndex(first) - 1, 0, 1, first < last ? oven->GetHeatedZoneIndex(last) - 1 : -1);
}

// Goes from a probe position to the analysis that holds its result and the index within it, then
// picks the zone. Returns null when no analysis is found, or when its results are not slope
// results, so callers have to test the pointer.
const CSlopeResult* CAnalysisSlopeGrid::GetSlopeResult(int position, int probeOrder, int zone)
{
    int runIndex = -1, resultIndex = 0;
    const CAnalysis* analysis = FindPositionAnalysis(position, probeOrder, runIndex, resultIndex);
    const auto* results =
        analysis != nullptr ? dynamic_cast<const CSlopeAnalysisResults*>(analysis->GetResults()) : nullptr;
    return results != nullptr ? results->GetSlopeResult(resultIndex, zone) : nullptr;
}

void CAnalysisSlopeGrid::FillGrid()
{
    if (!Prepare())
        return;
    // perZone selects between repeated blocks and a single block, rows between probes as rows and
    // probes as columns. Zone ranges also arrive here as perZone; the zone layouts work out the
    // number of groups themselves.
    FillByCalculationType(m_nCalculationType, [&](bool perZone, bool rows, int probes, int zones) {
        if (perZone)
            rows ? FillZoneRows(this, probes, zones) : FillZoneColumns(this, probes, zones);
        else
            rows ? FillRunRows(this, probes) : FillRunColumns(this, probes);
    });
}

int CAnalysisSlopeGrid::UpdateValues()
{
    if (!Prepare())
        return 0;
    const int probes = m_pVekfile->GetProbeCount(false, true);
    // The writers are told to skip separators, because the earlier fill has already put the run
    // separators between the probe lines. During a fill the same writers run before the separators
    // exist and get 0.
    RefreshForCalculation(*m_pSlopeParameters, {1}, [&](bool rows) {
        rows ? WriteRunValuesInRows(this, probes, 1) : WriteRunValuesInColumns(this, probes, 1);
    });
    return 1;
}

void CAnalysisSlopeGrid::WriteResult(bool probesInRows, int line, int first, const CSlopeResult& result)
{
    const CString invalid(m_pUnitsFormatter->GetInvalidValueText().c_str());
    const bool valid = result.IsValid() != 0;
    // Both arrays are indexed by value number. The zeros are fillers at the places of the other
    // kind and are never shown, as the slope field of the table decides which array is read.
    const double slopes[kValues] = {result.GetSteepestRise(), 0.0, result.GetSteepestFall(), 0.0, result.GetOverallSlope()};
    const long long times[kValues] = {0, result.GetSteepestRiseTime().GetMilliseconds(), 0,
                                      result.GetSteepestFallTime().GetMilliseconds(), 0};
    for (int v = 0; v < kValues; ++v) {
        const int row = probesInRows ? line : first + v;
        const int col = probesInRows ? first + v : line;
        CString text = invalid;
        if (valid)
            text = kSlopeValues[v].slope ? CString(m_pUnitsFormatter->FormatSlope(slopes[v]).c_str())
                                         : CString(m_pUnitsFormatter->FormatTime(times[v]).c_str());
        SetValueRange(CGXRange(static_cast<ROWCOL>(row), static_cast<ROWCOL>(col)), text, gxOverride, 0);
        // Called for every cell, also with false, and an invalid result is never marked whatever
        // its flags hold.
        SetPassFailStyle(this, row, col, valid && (result.GetAlarmFlags() & kSlopeValues[v].failFlags) != 0);
    }
}

void CAnalysisSlopeGrid::WriteRunValues(bool probesInRows, bool skipSeparators)
{
    // Unlike IsValueShown, which treats absent display options as everything shown, this leaves
    // the cells as they are when there are none.
    if (m_pOwner->GetAnalysis()->GetDisplayOptions() == nullptr)
        return;
    const int lastLine = probesInRows ? GetRowCount() : GetColCount();
    ForEachProbeLine(m_nProbeOrder, 0, 1, lastLine, skipSeparators, [&](int position, int line, CProbeResult* probe) {
        if (!probe->IsEnabled())
            return;
        // The whole-run result is kept under zone 0. A null result leaves the cells untouched,
        // whereas a result that exists but is invalid gets the invalid text in all five.
        if (const CSlopeResult* result = GetSlopeResult(position, m_nProbeOrder, 0))
            WriteResult(probesInRows, line, 1, *result);
    });
}

void CAnalysisSlopeGrid::WriteRunValuesInRows(CGXGrid* grid, int probeCount, int skipSeparators)
{
    (void)grid;
    (void)probeCount;
    WriteRunValues(true, skipSeparators != 0);
}

void CAnalysisSlopeGrid::WriteRunValuesInColumns(CGXGrid* grid, int probeCount, int skipSeparators)
{
    (void)grid;
    (void)probeCount;
    WriteRunValues(false, skipSeparators != 0);
}

// Locks the cells, the sizing and the selection, so the grid is for display. The layouts then
// disable the heading cells of the probe axis or value axis by a separate EnableCells call.
void CAnalysisSlopeGrid::Finish(CGXGrid* grid)
{
    grid->EnableAllCells(FALSE);
    grid->EnableColSizing(FALSE);
    grid->EnableRowSizing(FALSE);
    grid->EnableCellSelection(FALSE);
}

void CAnalysisSlopeGrid::FillRunRows(CGXGrid* grid, int probeCount)
{
    const int t = m_pVekfile->CountProbesOfType(0, true);
    grid->SetRowCount(static_cast<ROWCOL>(t), 0);
    grid->SetColCount(kValues, 0);
    ClearGrid(grid);
    HideAllCells(grid, false);
    grid->SetRowHeight(0, 50);
    grid->MakeCellStatic(0, 0, LoadText(IDS_RESULT_GRID_PROBE_HEADER).GetString());
    // Used for list entries 0 to 5, the probe column followed by the five values.
    const int fallbacks[6] = {70, 95, 95, 95, 95, 95};
    for (int c = 0; c <= kValues; ++c)
        grid->SetColWidth(c, ResourceListInt(IDS_SLOPE_WIDTHS, c, fallbacks[c]));
    for (int v = 0; v < kValues; ++v) {
        grid->MakeCellStatic(0, static_cast<DWORD>(v + 1), Heading(v, true).GetString());
        // A value switched off keeps its column and is merely hidden, so value v stays in column v
        // + 1 and the writers need no mapping.
        grid->HideCols(static_cast<ROWCOL>(v + 1), static_cast<ROWCOL>(v + 1), IsValueShown(v) ? FALSE : TRUE, 0);
    }
    // With no probes the range would run from row 1 to row 0.
    if (t > 0)
        grid->SetCellsHorizontalAlignment(1, 1, static_cast<DWORD>(t), kValues, 2);
    Finish(grid);
    grid->EnableCells(DWORD(0), DWORD(0), DWORD(0), DWORD(kValues), FALSE);
    AddProbeButtons({.grid = grid, .probesInRows = 1, .firstRow = 1, .firstCol = 0, .probeOrder = m_nProbeOrder,
                     .includeOverlays = 1, .measurementType = 0, .unitKind = 0, .unitOnSecondLine = 0});
    ShadeDisabledProbeRows(grid, m_pVekfile, m_nProbeOrder, 1, 0);
    // The values have to go in before AddRunSeparators below, since this call counts probe lines
    // without allowing for separators.
    WriteRunValuesInRows(grid, probeCount, 0);
    const int base = m_pVekfile->IsBaseRunShown() ? m_pVekfile->CountProbesOfType(0) : 0;
    AddRunSeparators(grid, m_nProbeOrder == 1 ? base + 1 : 1, 1, m_nProbeOrder, 0, 0);
}

void CAnalysisSlopeGrid::FillRunColumns(CGXGrid* grid, int probeCount)
{
    const int t = m_pVekfile->CountProbesOfType(0, true);
    grid->SetRowCount(kValues, 0);
    grid->SetColCount(static_cast<ROWCOL>(t), 0);
    ClearGrid(grid);
    HideAllCells(grid, false);
    grid->SetRowHeight(0, 50);
    grid->MakeCellStatic(0, 0, LoadText(IDS_RESULT_GRID_PROBE_HEADER).GetString());
    // The same scheme as in the row layout, turned: value v sits in row v + 1 and is hidden there
    // when switched off.
    for (int v = 0; v < kValues; ++v) {
        grid->MakeCellStatic(static_cast<DWORD>(v + 1), 0, Heading(v, false).GetString());
        grid->HideRows(static_cast<ROWCOL>(v + 1), static_cast<ROWCOL>(v + 1), IsValueShown(v) ? FALSE : TRUE, 0);
    }
    if (t > 0)
        grid->SetCellsHorizontalAlignment(1, 1, kValues, static_cast<DWORD>(t), 2);
    grid->SetColWidth(0, ResourceListInt(IDS_SLOPE_WIDTHS, 6, 150));
    for (int c = 1; c <= t; ++c)
        grid->SetColWidth(c, ResourceListInt(IDS_SLOPE_WIDTHS, 7, 80));
    AddProbeButtons({.grid = grid, .probesInRows = 0, .firstRow = 0, .firstCol = 1, .probeOrder = m_nProbeOrder,
                     .includeOverlays = 1, .measurementType = 0, .unitKind = 0, .unitOnSecondLine = 0});
    ShadeDisabledProbeColumns(grid, m_pVekfile, m_nProbeOrder, 1, 0);
    WriteRunValuesInColumns(grid, probeCount, 0);
    const int base = m_pVekfile->IsBaseRunShown() ? m_pVekfile->CountProbesOfType(0) : 0;
    AddRunSeparators(grid, m_nProbeOrder == 1 ? base + 1 : 1, 0, m_nProbeOrder, 0, 0);
    Finish(grid);
    grid->EnableCells(DWORD(0), DWORD(0), DWORD(kValues), DWORD(0), FALSE);
    AutoSizeColumn(grid, 0);
}

void CAnalysisSlopeGrid::FillZoneRows(CGXGrid* grid, int probeCount, int zoneCount)
{
    (void)probeCount;
    // For calculation type 2 the blocks are the configured zone ranges, and zoneCount is not used.
    const int groups = m_nCalculationType == 2 ? m_pSlopeParameters->GetZoneCalculation().GetRangeCount() : zoneCount;
    const int t = m_pVekfile->CountProbesOfType(0, true);
    grid->SetRowCount(static_cast<ROWCOL>(t + 1), 0);
    // Each group takes five value columns and one spacer, with no spacer after the last: three
    // groups give 17 columns, starting at 1, 7 and 13 with spacers at 6 and 12. Zero groups would
    // give -1, which the unsigned column type would turn into a huge count, hence the lower bound
    // of 0.
    grid->SetColCount(static_cast<ROWCOL>(std::max(0, 6 * groups - 1)), 0);
    ClearGrid(grid);
    HideAllCells(grid, false);
    grid->SetRowHeight(0, 15);
    grid->SetRowHeight(1, 35);
    grid->MakeCellStatic(0, 0, LoadText(IDS_RESULT_GRID_PROBE_HEADER).GetString());
    // Headings take two rows here, group titles in row 0 and value headings in row 1, so the probe
    // header spans both and the probes start at row 2.
    grid->SetCoveredCellsRowCol(0, 0, 1, 0, 0);
    grid->SetColWidth(0, ResourceListInt(IDS_SLOPE_ZONE_WIDTHS, 0, 70));
    for (int g = 0; g < groups; ++g) {
        const int first = 6 * g + 1;
        grid->MakeCellStatic(0, static_cast<DWORD>(first), GroupTitle(g).GetString());
        grid->SetCellHorizontalAlignment(0, static_cast<DWORD>(first), 1);
        grid->SetCoveredCellsRowCol(0, static_cast<ROWCOL>(first), 0, static_cast<ROWCOL>(first + kValues - 1), 0);
        for (int v = 0; v < kValues; ++v) {
            grid->MakeCellAHeader(1, static_cast<DWORD>(first + v), Heading(v, true).GetString());
            grid->SetCellTextFormatting(1, static_cast<DWORD>(first + v), 1);
            grid->SetCellHorizontalAlignment(1, static_cast<DWORD>(first + v), 1);
            grid->SetColWidth(first + v, ResourceListInt(IDS_SLOPE_WIDTHS, 1 + v, 95));
        }
        if (g + 1 < groups)
            MakeSpacerBlock(0, first + kValues, t + 1, first + kValues, grid);
    }
    if (t > 0 && grid->GetColCount() > 0)
        grid->SetCellsHorizontalAlignment(2, 1, static_cast<DWORD>(t + 1), static_cast<DWORD>(grid->GetColCount()), 2);
    AddProbeButtons({.grid = grid, .probesInRows = 1, .firstRow = 2, .firstCol = 0, .probeOrder = m_nProbeOrder,
                     .includeOverlays = 1, .measurementType = 0, .unitKind = 0, .unitOnSecondLine = 0});
    ShadeDisabledProbeRows(grid, m_pVekfile, m_nProbeOrder, 2, 0);
    ForEachProbeLine(m_nProbeOrder, 0, 2, grid->GetRowCount(), false, [&](int position, int line, CProbeResult* probe) {
        if (!probe->IsEnabled())
            return;
        // Invalid results are skipped, so their cells stay as the clearing left them instead of
        // showing the invalid text as in the whole-run layouts.
        for (int g = 0; g < groups; ++g)
            if (const CSlopeResult* result = GetSlopeResult(position, m_nProbeOrder, g); result != nullptr && result->IsValid()) {
                WriteResult(true, line, 6 * g + 1, *result);
                for (int v = 0; v < kValues; ++v)
                    grid->HideCols(static_cast<ROWCOL>(6 * g + 1 + v), static_cast<ROWCOL>(6 * g + 1 + v),
                                   IsValueShown(v) ? FALSE : TRUE, 0);
            }
    });
    // Row 1 holds the value headings but is an ordinary grid row, so it is frozen to stay in view
    // while the probes scroll.
    grid->SetFrozenRows(1);
    Finish(grid);
    if (grid->GetColCount() > 0)
        grid->EnableCells(DWORD(0), DWORD(0), DWORD(0), static_cast<DWORD>(grid->GetColCount()), FALSE);
    const int base = m_pVekfile->IsBaseRunShown() ? m_pVekfile->CountProbesOfType(0) : 0;
    AddRunSeparators(grid, m_nProbeOrder == 1 ? base + 2 : 2, 1, m_nProbeOrder, 0, 0);
}

void CAnalysisSlopeGrid::FillZoneColumns(CGXGrid* grid, int probeCount, int zoneCount)
{
    (void)probeCount;
    const int groups = m_nCalculationType == 2 ? m_pSlopeParameters->GetZoneCalculation().GetRangeCount() : zoneCount;
    const int t = m_pVekfile->CountProbesOfType(0, true);
    // Each group takes six rows, a title and five values. The title itself separates the groups,
    // so nothing is subtracted: three groups give 18 rows with titles at 1, 7 and 13.
    grid->SetRowCount(static_cast<ROWCOL>(6 * groups), 0);
    grid->SetColCount(static_cast<ROWCOL>(t), 0);
    ClearGrid(grid);
    HideAllCells(grid, false);
    grid->SetRowHeight(0, 50);
    grid->MakeCellStatic(0, 0, LoadText(IDS_RESULT_GRID_PROBE_HEADER).GetString());
    for (int g = 0; g < groups; ++g) {
        const int title = 6 * g + 1;
        grid->MakeCellStatic(static_cast<DWORD>(title), 0, GroupTitle(g).GetString());
        // The title spans the heading column and all probe columns of its row.
        grid->SetCoveredCellsRowCol(static_cast<ROWCOL>(title), 0, static_cast<ROWCOL>(title), static_cast<ROWCOL>(t), 0);
        grid->SetCellHorizontalAlignment(static_cast<DWORD>(title), 0, 1);
        grid->SetCellTextFormatting(static_cast<DWORD>(title), 0, 1);
        grid->SetRowHeight(title, 15);
        for (int v = 0; v < kValues; ++v)
            grid->MakeCellStatic(static_cast<DWORD>(title + 1 + v), 0, Heading(v, false).GetString());
    }
    if (t > 0 && groups > 0)
        grid->SetCellsHorizontalAlignment(2, 1, static_cast<DWORD>(6 * groups), static_cast<DWORD>(t), 2);
    grid->SetColWidth(0, ResourceListInt(IDS_SLOPE_WIDTHS, 6, 150));
    for (int c = 1; c <= t; ++c)
        grid->SetColWidth(c, ResourceListInt(IDS_SLOPE_WIDTHS, 7, 80));
    AddProbeButtons({.grid = grid, .probesInRows = 0, .firstRow = 0, .firstCol = 1, .probeOrder = m_nProbeOrder,
                     .includeOverlays = 1, .measurementType = 0, .unitKind = 0, .unitOnSecondLine = 0});
    ShadeDisabledProbeColumns(grid, m_pVekfile, m_nProbeOrder, 1, 0);
    ForEachProbeLine(m_nProbeOrder, 0, 1, grid->GetColCount(), false, [&](int position, int line, CProbeResult* probe) {
        if (!probe->IsEnabled())
            return;
        for (int g = 0; g < groups; ++g)
            if (const CSlopeResult* result = GetSlopeResult(position, m_nProbeOrder, g); result != nullptr && result->IsValid()) {
                // The values start one row below the title at 6 * g + 1, so group 1 has its title
                // in row 7 and its values in rows 8 to 12.
                WriteResult(false, line, 6 * g + 2, *result);
                for (int v = 0; v < kValues; ++v)
                    grid->HideRows(static_cast<ROWCOL>(6 * g + 2 + v), static_cast<ROWCOL>(6 * g + 2 + v),
                                   IsValueShown(v) ? FALSE : TRUE, 0);
            }
    });
    const int base = m_pVekfile->IsBaseRunShown() ? m_pVekfile->CountProbesOfType(0) : 0;
    AddRunSeparators(grid, m_nProbeOrder == 1 ? base + 1 : 1, 0, m_nProbeOrder, 0, 0);
    Finish(grid);
    grid->EnableCells(DWORD(0), DWORD(0), static_cast<DWORD>(6 * groups), DWORD(0), FALSE);
    AutoSizeColumn(grid, 0);
}

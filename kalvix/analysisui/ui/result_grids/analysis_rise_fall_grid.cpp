/*
 * Shows, per probe, the rise and fall times, rates and slopes of each temperature range as a grid,
 * with probes either in rows or in columns. FillGrid and UpdateValues both start with Prepare,
 * which reads the analysis and its recipe parameters and plans one block of values per range. In
 * FillGrid a build method then gives each block its position, writes the headers and probe
 * buttons, and has FillValues write the results. Value numbers 0 to 6 tie everything together:
 * they index the table of headers, widths and fail flags and select the figure to format.
 */
#include "kalvix/analysisui/ui/result_grids/analysis_rise_fall_grid.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/results/rise_fall_analysis_results.h"
#include "kalvix/analysisui/ui/analysis_view_page_item.h"
#include "kalvix/analysisui/ui/result_grids/grid_formatting.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/rise_fall_analysis_parameters.h"
#include "kalvix/model/parameters/rise_fall_range.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/zone_calculation.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"

namespace {

// A resource list of column widths, read by position: entry 0 is the probe column, 8 and 9 serve
// the layout with probes in columns, 10 a block with a single value, and the rest are named in the
// table below. Each read also passes a fallback width.
constexpr unsigned IDS_RISE_FALL_WIDTHS = 33618;
constexpr unsigned IDS_DEFAULT_BLOCK = 33630;
constexpr unsigned IDS_RANGE_TO = 33677;

// One displayed value, found by its value number. The order of the table must match the cases in
// ValueText and the number tests in RangeLabel, so a reordered entry would put a header over the
// wrong figure.
struct SRiseFallValue
{
    // The header text depends on the layout: rowsHeader is used when the probes are in rows,
    // columnsHeader when they are in columns.
    unsigned rowsHeader;
    unsigned columnsHeader;
    int widthEntry;
    int widthFallback;
    // Mask of the result's alarm flags that mark this value as failed; 0, as for value 6, means it
    // is never shown as failed.
    unsigned failFlags;
    int placeholder;   // 0 time unit, 1 temperature unit and slope base, 2 full slope unit
};

constexpr SRiseFallValue kRiseFallValues[CAnalysisRiseFallGrid::kValues] = {
    {33613, 33621, 1, 80, 16 | 32, 0},  {33614, 33622, 3, 80, 1 | 2, 1},     {24191, 24191, 11, 90, 256 | 512, 2},
    {33615, 33623, 4, 80, 64 | 128, 0}, {33616, 33624, 6, 80, 4 | 8, 1},     {24192, 24192, 12, 90, 1024 | 2048, 2},
    {33617, 33625, 7, 80, 0, 0},
};

// One matching bit is enough: with the mask 16 | 32, a result that carries only 32 already counts
// as failed.
bool FailedBy(const CResult& result, unsigned flags)
{
    return (result.GetAlarmFlags() & flags) != 0;
}

} // namespace

CAnalysisRiseFallGrid::CAnalysisRiseFallGrid(CAnalysisViewPageItem* owner, const CProbeColors* probeColours,
                                             CAnalysisViewOptions* viewOptions, QObject* notifyWnd)
    : CAnalysisGrid(owner, probeColours, viewOptions, notifyWnd)
{
    m_bProbeLabels = 1;
}

// Returns false when the analysis, run file, units formatter or rise/fall parameters are missing,
// and the callers then leave the grid untouched. The other methods use these pointers without
// checking them again, so nothing may be built or filled before this has succeeded.
bool CAnalysisRiseFallGrid::Prepare()
{
    const CAnalysis* analysis = m_pOwner != nullptr ? m_pOwner->GetAnalysis() : nullptr;
    if (analysis == nullptr || m_pVekfile == nullptr || m_pUnitsFormatter == nullptr)
        return false;
    // Both flags must be read before PlanBlocks runs, because they take part in deciding which
    // values a block shows.
    m_bSecondRiseValue = (analysis->GetFlags() & 0x20) != 0 ? 1 : 0;
    m_bSecondFallValue = (analysis->GetFlags() & 0x40) != 0 ? 1 : 0;
    m_pParameters = dynamic_cast<CRiseFallAnalysisParameters*>(FindRecipeParameters());
    if (m_pParameters == nullptr)
        return false;
    // Without display options the probe order falls back to 1, the order in which the build
    // methods place the run separator after the base run's probes.
    m_nProbeOrder = analysis->GetDisplayOptions() != nullptr ? analysis->GetDisplayOptions()->GetSortBy() : 1;
    PlanBlocks();
    return true;
}

// Turns the ranges of the parameters into blocks, each listing its visible value numbers in
// ascending order. A range with no visible value gets no block, so a block's index can differ from
// its range index; use block.range to reach the range.
void CAnalysisRiseFallGrid::PlanBlocks()
{
    m_blocks.clear();
    auto* options = dynamic_cast<CRiseFallAnalysisDisplayOptions*>(m_pOwner->GetAnalysis()->GetDisplayOptions());
    const CRangeDisplayOptions everyValue;
    // A null range stands for default display options. The two second-value flags are passed in
    // either case, so they still apply to ranges without options of their own.
    auto shown = [&](int value, const CRangeDisplayOptions* range) {
        return (range != nullptr ? *range : everyValue)
            .IsColumnShown(value, m_bSecondRiseValue != 0, m_bSecondFallValue != 0);
    };
    for (int i = 0; i < m_pParameters->GetRangeCount(); ++i) {
        // A range the display options do not list (added in the process
        // file beyond their ranges) shows every value, as the report prints it.
        const CRangeDisplayOptions* range = options != nullptr ? options->GetRangeDisplayOptions(i) : nullptr;
        SBlock block;
        block.range = i;
        for (int v = 0; v < kValues; ++v)
            if (shown(v, range))
                block.values.push_back(v);
        if (!block.values.empty())
            m_blocks.push_back(block);
    }
    m_bNoRanges = m_blocks.empty() ? 1 : 0;
    if (m_bNoRanges) {
        SBlock block;
        // Every value: the five plain ones and, as the analysis computes
        // them, the two second values.
        for (int v = 0; v < kValues; ++v)
            if (shown(v, nullptr))
                block.values.push_back(v);
        m_blocks.push_back(block);
    }
}

// Builds the name followed by the two limits in the direction of travel, with the unit once at the
// end. For limits 150 and 200, a block with a rise value or the combined time (value 6) puts 150
// first; one with only fall values puts 200 first.
CString CAnalysisRiseFallGrid::RangeLabel(const SBlock& block) const
{
    if (block.range < 0)
        return LoadText(IDS_DEFAULT_BLOCK);
    const CRiseFallRange* range = m_pParameters->GetRange(block.range);
    if (range == nullptr)
        return CString();
    bool riseShown = false;
    for (int v : block.values)
        riseShown = riseShown || v == 0 || v == 1 || v == 2 || v == 6;
    const double first = riseShown ? range->GetLow() : range->GetHigh();
    const double second = riseShown ? range->GetHigh() : range->GetLow();
    CString label = range->GetName();
    label += " (";
    label += m_pUnitsFormatter->FormatTemperature(first).c_str();
    label += " " + LoadText(IDS_RANGE_TO) + " ";
    label += m_pUnitsFormatter->FormatTemperature(second).c_str();
    label += m_pUnitsFormatter->GetTemperatureUnitText().c_str();
    label += ")";
    return label;
}

// The placeholder kind selects the units inserted into the header. Kind 1 takes two arguments in a
// fixed order, temperature unit then slope unit; the others replace a single %s.
CString CAnalysisRiseFallGrid::HeaderText(int value, bool probesInRows) const
{
    const SRiseFallValue& entry = kRiseFallValues[value];
    CString text = LoadText(probesInRows ? entry.rowsHeader : entry.columnsHeader);
    switch (entry.placeholder) {
    case 0: text.Replace("%s", TimeUnitLabel(*m_pUnitsFormatter).c_str()); break;
    case 1:
        text = FillArguments(text, {CString(m_pUnitsFormatter->GetTemperatureUnitText().c_str()),
                                    CString(m_pUnitsFormatter->GetSlopeUnitText().c_str())});
        break;
    default: text.Replace("%s", m_pUnitsFormatter->GetSlopeDisplayUnitText().c_str()); break;
    }
    return text;
}

int CAnalysisRiseFallGrid::ValueWidth(int value, int blockWidth) const
{
    // The range label spans only the columns of its own block, so a lone column has to hold the
    // whole label and takes its own width entry.
    if (blockWidth == 1)
        return ResourceListInt(IDS_RISE_FALL_WIDTHS, 10, 120);
    return ResourceListInt(IDS_RISE_FALL_WIDTHS, kRiseFallValues[value].widthEntry, kRiseFallValues[value].widthFallback);
}

// Rebuilds the grid from nothing while drawing is locked, then restores the earlier lock state.
// For a calculation type other than 1 or 2 nothing is built and the grid stays empty.
void CAnalysisRiseFallGrid::FillGrid()
{
    if (!Prepare())
        return;
    const BOOL locked = LockUpdate(TRUE);
    SetRowCount(0, 0);
    SetColCount(0, 0);
    const int type = m_pParameters->GetZoneCalculation().GetCalculationType();
    const int probes = m_pVekfile->GetProbeCount(false, true);
    if (type == 1 || type == 2) {
        if (GetOrientation() == 1)
            BuildByRows(this, probes);
        else
            BuildByColumns(this, probes);
    }
    LockUpdate(locked);
    ResizeToParent(this, 0, 0);
    Redraw();
}

// Returns 0 when there is nothing to prepare from, otherwise 1. It passes on the same calculation
// types, 1 and 2, that FillGrid builds for.
int CAnalysisRiseFallGrid::UpdateValues()
{
    if (!Prepare())
        return 0;
    RefreshForCalculation(*m_pParameters, {1, 2}, [&](bool rows) { FillValues(rows, true); });
    return 1;
}

void CAnalysisRiseFallGrid::BuildByRows(CGXGrid* grid, int probeCount)
{
    (void)probeCount;
    // Counts probes of type 0, matching the measurementType given to AddProbeButtons below, so
    // that each button has its row.
    const int n = m_pVekfile->CountProbesOfType(0, true);
    int columns = 0;
    // Places the blocks side by side with one spacer column between them. Blocks of 3 and 2 values
    // start at columns 1 and 5, with the spacer in column 4 and 6 columns in all. FillValues
    // relies on these starts.
    for (size_t b = 0; b < m_blocks.size(); ++b) {
        columns += b > 0 ? 1 : 0;
        m_blocks[b].first = columns + 1;
        columns += static_cast<int>(m_blocks[b].values.size());
    }
    // Row 0 holds the range labels and row 1 the value headers, so n probes occupy rows 2 to n +
    // 1.
    grid->SetRowCount(static_cast<ROWCOL>(n + 1), 0);
    grid->SetColCount(static_cast<ROWCOL>(columns), 0);
    ClearGrid(grid);
    HideAllCells(grid, false);
    grid->MakeCellStatic(0, 0, LoadText(IDS_RESULT_GRID_PROBE_HEADER).GetString());
    grid->SetCoveredCellsRowCol(0, 0, 1, 0, 0);
    grid->SetColWidth(0, ResourceListInt(IDS_RISE_FALL_WIDTHS, 0, 70));
    grid->SetRowHeight(0, 15);
    grid->SetRowHeight(1, 35);
    for (size_t b = 0; b < m_blocks.size(); ++b) {
        const SBlock& block = m_blocks[b];
        const int width = static_cast<int>(block.values.size());
        if (b > 0)
            MakeSpacerBlock(0, block.first - 1, n + 1, block.first - 1, grid);
        grid->MakeCellStatic(0, static_cast<DWORD>(block.first), RangeLabel(block).GetString());
        grid->SetCoveredCellsRowCol(0, static_cast<ROWCOL>(block.first), 0, static_cast<ROWCOL>(block.first + width - 1), 0);
        for (int k = 0; k < width; ++k) {
            const int col = block.first + k;
            grid->MakeCellAHeader(1, static_cast<DWORD>(col), HeaderText(block.values[static_cast<size_t>(k)], true).GetString());
            grid->SetCellTextFormatting(1, static_cast<DWORD>(col), 1);
            grid->SetColWidth(col, ValueWidth(block.values[static_cast<size_t>(k)], width));
        }
    }
    grid->SetCellsHorizontalAlignment(0, 0, 1, static_cast<DWORD>(columns), 1);
    if (n > 0 && columns > 0)
        grid->SetCellsHorizontalAlignment(2, 1, static_cast<DWORD>(n + 1), static_cast<DWORD>(columns), 2);
    grid->EnableCells(0, 0, grid->GetRowCount(), grid->GetColCount(), FALSE);
    grid->EnableColSizing(FALSE);
    grid->EnableRowSizing(FALSE);
    grid->EnableCellSelection(FALSE);
    AddProbeButtons({.grid = grid, .probesInRows = 1, .firstRow = 2, .firstCol = 0, .probeOrder = m_nProbeOrder,
                     .includeOverlays = 1, .measurementType = 0, .unitKind = 0, .unitOnSecondLine = 0});
    FillValues(true, false);
    ShadeDisabledProbeRows(grid, m_pVekfile, m_nProbeOrder, 2, 0);
    grid->SetFrozenRows(1);
    // In order 1 the separator goes below the base run's probes: with 4 of them shown it is placed
    // at row 6. A hidden base run counts as 0, which gives row 2.
    const int baseCount = m_pVekfile->IsBaseRunShown() ? m_pVekfile->CountProbesOfType(0) : 0;
    AddRunSeparators(grid, m_nProbeOrder == 1 ? 2 + baseCount : 2, 1, m_nProbeOrder, 0, 0);
}

void CAnalysisRiseFallGrid::BuildByColumns(CGXGrid* grid, int probeCount)
{
    (void)probeCount;
    const int n = m_pVekfile->CountProbesOfType(0, true);
    int rows = 0;
    // Stacks the blocks, each under its own label row. Blocks of 3 and 2 values get label rows 1
    // and 5, value rows 2 to 4 and 6 to 7, and 7 rows in all.
    for (SBlock& block : m_blocks) {
        block.first = rows + 2;   // below the label row
        rows += 1 + static_cast<int>(block.values.size());
    }
    grid->SetRowCount(static_cast<ROWCOL>(rows), 0);
    grid->SetColCount(static_cast<ROWCOL>(n), 0);
    ClearGrid(grid);
    HideAllCells(grid, false);
    grid->SetRowHeight(0, 50);
    grid->MakeCellStatic(0, 0, LoadText(IDS_RESULT_GRID_PROBE_HEADER).GetString());
    for (const SBlock& block : m_blocks) {
        const int labelRow = block.first - 1;
        grid->MakeCellAHeader(static_cast<DWORD>(labelRow), 0, RangeLabel(block).GetString());
        // The label covers the full width of the grid, across all probe columns.
        grid->SetCoveredCellsRowCol(static_cast<ROWCOL>(labelRow), 0, static_cast<ROWCOL>(labelRow), static_cast<ROWCOL>(n), 0);
        grid->SetCellHorizontalAlignment(static_cast<DWORD>(labelRow), 0, 1);
        grid->SetCellTextFormatting(static_cast<DWORD>(labelRow), 0, 1);
        grid->SetRowHeight(labelRow, 15);
        for (size_t k = 0; k < block.values.size(); ++k)
            grid->MakeCellStatic(static_cast<DWORD>(block.first + static_cast<int>(k)), 0,
                                 HeaderText(block.values[k], false).GetString());
    }
    grid->SetColWidth(0, ResourceListInt(IDS_RISE_FALL_WIDTHS, 8, 130));
    for (int c = 1; c <= n; ++c)
        grid->SetColWidth(c, ResourceListInt(IDS_RISE_FALL_WIDTHS, 9, 75));
    if (n > 0 && rows > 0)
        grid->SetCellsHorizontalAlignment(1, 1, static_cast<DWORD>(rows), static_cast<DWORD>(n), 2);
    grid->EnableCells(0, 0, grid->GetRowCount(), grid->GetColCount(), FALSE);
    grid->EnableColSizing(FALSE);
    grid->EnableRowSizing(FALSE);
    grid->EnableCellSelection(FALSE);
    AddProbeButtons({.grid = grid, .probesInRows = 0, .firstRow = 0, .firstCol = 1, .probeOrder = m_nProbeOrder,
                     .includeOverlays = 1, .measurementType = 0, .unitKind = 0, .unitOnSecondLine = 0});
    FillValues(false, false);
    ShadeDisabledProbeColumns(grid, m_pVekfile, m_nProbeOrder, 1, 0);
    AutoSizeColumn(grid, 0);
    const int baseCount = m_pVekfile->IsBaseRunShown() ? m_pVekfile->CountProbesOfType(0) : 0;
    AddRunSeparators(grid, m_nProbeOrder == 1 ? 1 + baseCount : 1, 0, m_nProbeOrder, 0, 0);
}

// Finds the analysis behind a grid position, then the result for that probe and range. Returns
// null when there is no analysis or its results are of another type, so callers must check.
const CRiseFallResult* CAnalysisRiseFallGrid::FindProbeResult(int position, int probeOrder, int rangeIndex)
{
    int runIndex = -1, resultIndex = 0;
    const CAnalysis* analysis = FindPositionAnalysis(position, probeOrder, runIndex, resultIndex);
    const auto* results =
        analysis != nullptr ? dynamic_cast<const CRiseFallAnalysisResults*>(analysis->GetResults()) : nullptr;
    return results != nullptr ? results->GetResult(resultIndex, rangeIndex) : nullptr;
}

CString CAnalysisRiseFallGrid::ValueText(int value, const CRiseFallResult& result) const
{
    const CUnitsFormatter& units = *m_pUnitsFormatter;
    std::string text;
    switch (value) {
    case 0: text = units.FormatTime(result.GetRiseTime().GetMilliseconds()); break;
    case 1: text = units.FormatSlope(result.GetRiseRate()); break;
    case 2: text = units.FormatSlope(result.GetRiseSlope()); break;
    case 3: text = units.FormatTime(result.GetFallTime().GetMilliseconds()); break;
    case 4: text = units.FormatSlope(result.GetFallRate()); break;
    case 5: text = units.FormatSlope(result.GetFallSlope()); break;
    default: text = units.FormatTime(result.GetRisePlusFallTime().GetMilliseconds()); break;
    }
    const bool riseMark = result.IsRiseMarked() != 0;
    const bool fallMark = result.IsFallMarked() != 0;
    // The combined time is starred only if both rise and fall were found and at least one of the
    // three special conditions holds; values 0 to 2 and 3 to 5 follow the mark of their own side.
    const bool bothMark = result.IsRiseFound() && result.IsFallFound() &&
                          (result.IsPartial() || result.IsRiseFromPeak() || result.IsFallFromValley());
    const bool star = value <= 2 ? riseMark : value <= 5 ? fallMark : bothMark;
    if (star)
        text += "*";
    return CString(text.c_str());
}

// Writes a text for every planned value of each enabled probe; disabled probes are skipped. The
// cells belong to this grid, so the build methods must be given this same grid.
void CAnalysisRiseFallGrid::FillValues(bool probesInRows, bool updating)
{
    const int firstLine = probesInRows ? 2 : 1;
    const int lastLine = probesInRows ? GetRowCount() : GetColCount();
    const CString invalid(m_pUnitsFormatter->GetInvalidValueText().c_str());
    ForEachProbeLine(m_nProbeOrder, 0, firstLine, lastLine, updating, [&](int position, int line, CProbeResult* probe) {
        if (!probe->IsEnabled())
            return;
        for (const SBlock& block : m_blocks) {
            // A block without a range has no result to look up, so its cells show the
            // invalid-value text, as do missing or invalid results.
            const CRiseFallResult* result =
                block.range >= 0 ? FindProbeResult(position, m_nProbeOrder, block.range) : nullptr;
            const bool valid = result != nullptr && result->IsValid();
            for (size_t k = 0; k < block.values.size(); ++k) {
                const int other = block.first + static_cast<int>(k);
                const int row = probesInRows ? line : other;
                const int col = probesInRows ? other : line;
                const int value = block.values[k];
                SetValueRange(CGXRange(static_cast<ROWCOL>(row), static_cast<ROWCOL>(col)),
                              valid ? ValueText(value, *result) : invalid, gxOverride, 0);
                // The validity test comes first because result may be null here; an invalid value
                // is never styled as failed.
                SetPassFailStyle(this, row, col, valid && FailedBy(*result, kRiseFallValues[value].failFlags));
            }
        }
    });
}

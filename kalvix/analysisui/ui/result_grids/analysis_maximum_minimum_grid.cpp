/*
 * Shows up to eight values per temperature probe, from the maximum to the Delta T of a run, over
 * the whole run or in one block per zone or zone range. Prepare caches the parameters, the
 * calculation type, the shown values and the probe order, and the rest relies on them. FillGrid
 * picks one of four builders by calculation type and orientation; each sizes the grid, writes the
 * headers and then calls FillValues, directly or through a whole-run wrapper. Every layout creates
 * all eight values and hides the unwanted ones, so a value's place depends only on its index and
 * its block.
 */
#include "kalvix/analysisui/ui/result_grids/analysis_maximum_minimum_grid.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/results/maximum_minimum_analysis_results.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/analysisui/ui/analysis_view.h"
#include "kalvix/analysisui/ui/analysis_view_page_item.h"
#include "kalvix/analysisui/ui/result_grids/grid_formatting.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/zone_calculation.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"

namespace {

constexpr unsigned IDS_WIDTHS = 33587;
constexpr unsigned IDS_DELTA_T_WIDTHS = 24163;
constexpr unsigned IDS_DELTA_T_WHOLE_RUN = 33869;
constexpr unsigned IDS_DELTA_T_ZONE = 33866;

// Describes one value of a block. The index in the table below is also the index into m_show and
// the offset of the value's row or column within its block, so the order of the table can't change
// without ReadDisplayFlags and WriteValue.
struct SMaxMinValue
{
    // The heading used when the probes are in rows and the values therefore run across as columns.
    unsigned rowsHeader;
    unsigned columnsHeader;
    // The entry of the IDS_WIDTHS list with the column width, read only when the values are
    // columns. Delta T takes its width from a list of its own.
    int widthEntry;
    // The alarm bits that mark the value as failed; 0 means it is not marked through this table.
    unsigned failFlags;
    int placeholder;   // 0 temperature unit, 1 time unit, 2 reference and unit, 3 none
};

// The eight values in block order.
constexpr SMaxMinValue kMaxMinValues[CAnalysisMaximumMinimumGrid::kValues] = {
    {33606, 33529, 1, 1 | 256, 0}, {33607, 33607, 2, 0, 1}, {33612, 33747, 7, 64 | 32, 0},
    {33610, 33610, 5, 4, 2},       {33611, 33611, 6, 128, 3}, {33608, 33530, 3, 2, 0},
    {33609, 33609, 4, 0, 1},       {33866, 33869, 8, 0, 0},
};
// Delta T comes last so that loops ending before it cover just the values that belong to a single
// probe. It belongs to a run and is written by WriteDeltaT.
constexpr int kDeltaT = 7;
// Tested against the flags of a block's results as a whole, not against those of one probe's
// result.
constexpr unsigned kOverallSpreadFlag = 512;

// Asks for each bit on its own, so one set alarm is enough. For 1 | 256 the result is asked about
// 1 and then 256; for 0 the loop doesn't run and the answer is false. The test for a zero bit ends
// the loop if the shift runs out of the top of the word.
bool IsFailedBy(const CResult& result, unsigned flags)
{
    for (unsigned bit = 1; bit != 0 && bit <= flags; bit <<= 1)
        if ((flags & bit) && result.AreAlarmFlagsSet(bit))
            return true;
    return false;
}

} // namespace

CAnalysisMaximumMinimumGrid::CAnalysisMaximumMinimumGrid(CAnalysisViewPageItem* owner, const CProbeColors* probeColours,
                                                         CAnalysisViewOptions* viewOptions, QObject* notifyWnd)
    : CAnalysisGrid(owner, probeColours, viewOptions, notifyWnd)
{
    m_bProbeLabels = 1;
}

// Has to return true before anything is laid out or written, because the builders and writers use
// the run, the parameters and the units formatter without checking them.
bool CAnalysisMaximumMinimumGrid::Prepare()
{
    if (m_pOwner == nullptr || m_pVekfile == nullptr || m_pOwner->GetAnalysis() == nullptr || m_pUnitsFormatter == nullptr)
        return false;
    const CProcessFile* file = m_pVekfile->GetProcessFile();
    if (file == nullptr || file->GetOven() == nullptr || file->GetRecipe() == nullptr)
        return false;
    const CAnalysis* analysis = m_pOwner->GetAnalysis();
    m_pParameters = file->GetRecipe()->FindAnalysisParameters(analysis->GetType(), analysis->GetInstance());
    if (m_pParameters == nullptr)
        return false;
    // Parameters of another type are accepted as well; the reference temperature then keeps the
    // value it had.
    if (const auto* own = dynamic_cast<const CMaximumMinimumAnalysisParameters*>(m_pParameters))
        m_ReferenceTemperature = own->m_dNominal;
    m_nCalculationType = m_pParameters->GetZoneCalculation().GetCalculationType();
    ReadDisplayFlags();
    return true;
}

// Turns the display options into m_show, in the order of the value table. Without options of the
// expected type the flags keep their earlier state, but the Delta T rule and the fallback below
// still apply.
void CAnalysisMaximumMinimumGrid::ReadDisplayFlags()
{
    const CAnalysis* analysis = m_pOwner != nullptr ? m_pOwner->GetAnalysis() : nullptr;
    const auto* options =
        analysis != nullptr ? dynamic_cast<const CMaximumMinimumAnalysisDisplayOptions*>(analysis->GetDisplayOptions())
                            : nullptr;
    if (options != nullptr) {
        m_show[0] = options->GetShowMaximum();
        m_show[1] = options->GetShowTimeMaximumReached();
        m_show[2] = options->GetShowMean();
        m_show[3] = options->GetShowDeviation();
        m_show[4] = options->GetShowStandardDeviation();
        m_show[5] = options->GetShowMinimum();
        m_show[6] = options->GetShowTimeMinimumReached();
        // The option alone is not enough: bit 0x40 of the analysis flags has to be set too.
        m_show[kDeltaT] = options->GetShowDeltaT() && (analysis->GetFlags() & 0x40) != 0 ? 1 : 0;
    }
    m_nProbeOrder = analysis != nullptr && analysis->GetDisplayOptions() != nullptr
                        ? analysis->GetDisplayOptions()->GetSortBy()
                        : 1;
    m_nShownRuns = m_pVekfile != nullptr ? m_pVekfile->GetRunCount(true) : 0;
    // Delta T is one cell merged over consecutive lines of a run, starting at the run's first
    // probe. With several runs shown it is dropped in probe order 0.
    if (m_nShownRuns > 1 && m_nProbeOrder == 0)
        m_show[kDeltaT] = 0;
    bool any = m_show[kDeltaT] != 0;
    for (int v = 0; v < kDeltaT; ++v)
        any = any || m_show[v] != 0;
    // At least one value stays visible. If Delta T was the only one chosen and has just been
    // dropped, the maximum is shown in its place.
    if (!any)
        m_show[0] = 1;
}

CAnalysis* CAnalysisMaximumMinimumGrid::FindProbeAnalysis(int position, int probeOrder, int& runIndex,
                                                          int& resultIndex)
{
    return FindPositionAnalysis(position, probeOrder, runIndex, resultIndex);
}

// Calculation type 2 has a block per zone range, the others a block per zone of the oven. The
// result may be 0, which the zone builders have to cope with.
int CAnalysisMaximumMinimumGrid::ZoneBlockCount() const
{
    const COven* oven = m_pVekfile->GetOven();
    if (m_nCalculationType == 2)
        return m_pParameters->GetZoneCalculation().GetRangeCount();
    return oven != nullptr ? oven->GetZoneCount(0, 1) : 0;
}

CString CAnalysisMaximumMinimumGrid::ZoneBlockLabel(int block)
{
    // Outside the range calculation the block number is itself the zone index.
    if (m_nCalculationType != 2)
        return GetZoneText(block, 0, 1, -1);
    int first = 0, last = 0;
    m_pParameters->GetZoneCalculation().GetRange(first, last, block);
    const COven* oven = m_pVekfile->GetOven();
    // Heated zone numbers become inner-zone indices.
    const int firstZone = oven != nullptr ? oven->GetHeatedZoneIndex(first) - 1 : first;
    const int lastZone = oven != nullptr ? oven->GetHeatedZoneIndex(last) - 1 : last;
    // A range of a single zone is labelled with that zone alone: a range from 3 to 3 passes -1 as
    // the second zone, one from 3 to 5 passes both.
    return GetZoneText(firstZone, 0, 1, last > first ? lastZone : -1);
}

CString CAnalysisMaximumMinimumGrid::HeaderText(int value, bool probesInRows) const
{
    const SMaxMinValue& entry = kMaxMinValues[value];
    unsigned id = probesInRows ? entry.rowsHeader : entry.columnsHeader;
    // With probes in columns the table holds the whole-run heading of Delta T, so zone and range
    // layouts swap it here.
    if (value == kDeltaT && !probesInRows && m_nCalculationType != 1)
        id = IDS_DELTA_T_ZONE;
    CString text = LoadText(id);
    const CString temperatureUnit(m_pUnitsFormatter->GetTemperatureUnitText().c_str());
    // The table says what a heading has to be filled with. Case 2 needs two arguments in a fixed
    // order, first the reference temperature and then the unit; the default leaves the text as
    // loaded.
    switch (entry.placeholder) {
    case 0: text.Replace("%s", temperatureUnit.GetString()); break;
    case 1: text.Replace("%s", TimeUnitLabel(*m_pUnitsFormatter).c_str()); break;
    case 2:
        text = FillArguments(text, {CString(m_pUnitsFormatter->FormatDegreesC(m_ReferenceTemperature).c_str()), temperatureUnit});
        break;
    default: break;
    }
    return text;
}

void CAnalysisMaximumMinimumGrid::FillGrid()
{
    if (!Prepare())
        return;
    // Nothing of the last layout stays: a new one may have other counts,
    // covered blocks and separators.
    FillByCalculationType(m_nCalculationType, [&](bool perZone, bool rows, int, int) {
        if (perZone)
            rows ? BuildZonesByRows() : BuildZonesByColumns();
        else
            rows ? BuildWholeRunByRows() : BuildWholeRunByColumns();
    });
}

int CAnalysisMaximumMinimumGrid::UpdateValues()
{
    if (!Prepare())
        return 0;
    const int probes = m_pVekfile->GetProbeCount(false, true);
    RefreshUnderLock([&] {
        // The values go back into the cells of the existing layout, so the orientation tested here
        // has to be the one the grid was built with.
        if (m_nCalculationType == 1)
            GetOrientation() == 1 ? FillWholeRunValuesByRows(this, probes, true)
                                  : FillWholeRunValuesByColumns(this, probes, true);
    });
    return 1;
}

namespace {
// Takes its range from the current row and column counts, so it has to be called after the grid
// has been sized. The range starts at 0, 0 and so includes the headers.
void DisableMaxMinCells(CGXGrid* grid)
{
    grid->EnableCells(0, 0, grid->GetRowCount(), grid->GetColCount(), FALSE);
    grid->EnableColSizing(FALSE);
    grid->EnableRowSizing(FALSE);
    grid->EnableCellSelection(FALSE);
}
} // namespace

void CAnalysisMaximumMinimumGrid::BuildWholeRunByRows()
{
    const int n = m_pVekfile->CountProbesOfType(0, true);
    SetRowCount(static_cast<ROWCOL>(n), 0);
    // All eight columns exist even if some are not shown, which keeps value v in column v + 1.
    SetColCount(kValues, 0);
    ClearGrid(this);
    HideAllCells(this, false);
    MakeCellStatic(0, 0, LoadText(IDS_RESULT_GRID_PROBE_HEADER).GetString());
    for (int v = 0; v < kValues; ++v)
        MakeCellStatic(0, static_cast<DWORD>(v + 1), HeaderText(v, true).GetString());
    SetRowHeight(0, 50);
    SetColWidth(0, ResourceListInt(IDS_WIDTHS, 0, 60));
    for (int v = 0; v < kValues; ++v) {
        const int width = v == kDeltaT ? ResourceListInt(IDS_DELTA_T_WIDTHS, 8, 70)
                                       : ResourceListInt(IDS_WIDTHS, kMaxMinValues[v].widthEntry, 70);
        SetColWidth(v + 1, width);
        HideCols(static_cast<ROWCOL>(v + 1), static_cast<ROWCOL>(v + 1), m_show[v] ? FALSE : TRUE, 0);
    }
    // Without probes the range from row 1 to row 0 would be upside down, so it is skipped.
    if (n > 0)
        SetCellsHorizontalAlignment(1, 1, static_cast<DWORD>(n), kValues, 2);
    DisableMaxMinCells(this);
    AddProbeButtons({.grid = this, .probesInRows = 1, .firstRow = 1, .firstCol = 0, .probeOrder = m_nProbeOrder,
                     .includeOverlays = 1, .measurementType = 0, .unitKind = 0, .unitOnSecondLine = 0});
    ShadeDisabledProbeRows(this, m_pVekfile, m_nProbeOrder, 1, 0);
    FillWholeRunValuesByRows(this, m_pVekfile->GetProbeCount(false, true), false);
    // In probe order 1 the first separator position lies behind the lines of the base run: with 6
    // base probes it is 7. A hidden base run has no lines, which leaves it at 1.
    const int baseCount = m_pVekfile->IsBaseRunShown() ? m_pVekfile->CountProbesOfType(0) : 0;
    AddRunSeparators(this, m_nProbeOrder == 1 ? 1 + baseCount : 1, 1, m_nProbeOrder, 0, 0);
}

void CAnalysisMaximumMinimumGrid::BuildWholeRunByColumns()
{
    const int n = m_pVekfile->CountProbesOfType(0, true);
    SetRowCount(kValues, 0);
    SetColCount(static_cast<ROWCOL>(n), 0);
    ClearGrid(this);
    HideAllCells(this, false);
    SetRowHeight(0, 50);
    MakeCellStatic(0, 0, LoadText(IDS_RESULT_GRID_PROBE_HEADER).GetString());
    for (int v = 0; v < kValues; ++v)
        MakeCellStatic(static_cast<DWORD>(v + 1), 0, HeaderText(v, false).GetString());
    if (n > 0)
        SetCellsHorizontalAlignment(1, 1, kValues, static_cast<DWORD>(n), 2);
    SetColWidth(0, ResourceListInt(IDS_WIDTHS, 8, 120));
    for (int c = 1; c <= n; ++c)
        SetColWidth(c, ResourceListInt(IDS_WIDTHS, 9, 70));
    // The unwanted values are hidden rows here, so value v stays in row v + 1.
    for (int v = 0; v < kValues; ++v)
        HideRows(static_cast<ROWCOL>(v + 1), static_cast<ROWCOL>(v + 1), m_show[v] ? FALSE : TRUE, 0);
    AddProbeButtons({.grid = this, .probesInRows = 0, .firstRow = 0, .firstCol = 1, .probeOrder = m_nProbeOrder,
                     .includeOverlays = 1, .measurementType = 0, .unitKind = 0, .unitOnSecondLine = 0});
    ShadeDisabledProbeColumns(this, m_pVekfile, m_nProbeOrder, 1, 0);
    FillWholeRunValuesByColumns(this, m_pVekfile->GetProbeCount(false, true), false);
    const int baseCount = m_pVekfile->IsBaseRunShown() ? m_pVekfile->CountProbesOfType(0) : 0;
    AddRunSeparators(this, m_nProbeOrder == 1 ? 1 + baseCount : 1, 0, m_nProbeOrder, 0, 0);
    DisableMaxMinCells(this);
    // The sizing measures the texts of column 0, so it comes after the headings have been written.
    AutoSizeColumn(this, 0);
}

// Each block takes 9 columns, 8 for the values and 1 for a spacer, and the probes start at row 2
// below the zone labels and the value headings.
void CAnalysisMaximumMinimumGrid::BuildZonesByRows()
{
    const int n = m_pVekfile->CountProbesOfType(0, true);
    const int blocks = ZoneBlockCount();
    SetRowCount(static_cast<ROWCOL>(n + 1), 0);
    // The last block has no spacer, so 3 blocks need 26 columns. The test keeps the count from
    // becoming -1 when there are no blocks.
    SetColCount(static_cast<ROWCOL>(blocks > 0 ? 9 * blocks - 1 : 0), 0);
    ClearGrid(this);
    HideAllCells(this, false);
    SetRowHeight(0, 15);
    SetRowHeight(1, 35);
    MakeCellStatic(0, 0, LoadText(IDS_RESULT_GRID_PROBE_HEADER).GetString());
    // The probe heading covers both header rows.
    SetCoveredCellsRowCol(0, 0, 1, 0, 0);
    SetColWidth(0, ResourceListInt(IDS_WIDTHS, 0, 60));
    for (int j = 0; j < blocks; ++j) {
        const int first = 9 * j + 1;
        MakeCellStatic(0, static_cast<DWORD>(first), ZoneBlockLabel(j).GetString());
        SetCellHorizontalAlignment(0, static_cast<DWORD>(first), 1);
        // The label is merged over all eight value columns, hidden ones included, so it needs no
        // change when other values are shown.
        SetCoveredCellsRowCol(0, static_cast<ROWCOL>(first), 0, static_cast<ROWCOL>(first + kValues - 1), 0);
        for (int v = 0; v < kValues; ++v) {
            const int col = first + v;
            MakeCellAHeader(1, static_cast<DWORD>(col), HeaderText(v, true).GetString());
            SetCellTextFormatting(1, static_cast<DWORD>(col), 1);
            SetCellHorizontalAlignment(1, static_cast<DWORD>(col), 1);
            const int width = v == kDeltaT ? ResourceListInt(IDS_DELTA_T_WIDTHS, 8, 70)
                                           : ResourceListInt(IDS_WIDTHS, kMaxMinValues[v].widthEntry, 70);
            SetColWidth(col, width);
            HideCols(static_cast<ROWCOL>(col), static_cast<ROWCOL>(col), m_show[v] ? FALSE : TRUE, 0);
        }
        // The spacer follows the eighth value, for the first block in column 9, and the next block
        // starts in column 10.
        if (j + 1 < blocks)
            MakeSpacerBlock(0, first + kValues, n + 1, first + kValues, this);
    }
    if (n > 0 && blocks > 0)
        SetCellsHorizontalAlignment(2, 1, static_cast<DWORD>(n + 1), GetColCount(), 2);
    AddProbeButtons({.grid = this, .probesInRows = 1, .firstRow = 2, .firstCol = 0, .probeOrder = m_nProbeOrder,
                     .includeOverlays = 1, .measurementType = 0, .unitKind = 0, .unitOnSecondLine = 0});
    ShadeDisabledProbeRows(this, m_pVekfile, m_nProbeOrder, 2, 0);
    FillValues(true, 2, 9, blocks, false);
    // Row 1 holds the value headings and stays in view while the probes are scrolled.
    SetFrozenRows(1);
    DisableMaxMinCells(this);
    const int baseCount = m_pVekfile->IsBaseRunShown() ? m_pVekfile->CountProbesOfType(0) : 0;
    AddRunSeparators(this, m_nProbeOrder == 1 ? 2 + baseCount : 2, 1, m_nProbeOrder, 0, 0);
}

// Each block takes 9 rows, its label first and then the 8 values, without a spacer. For 2 blocks
// that is 18 rows, with labels in rows 1 and 10 and values in rows 2 to 9 and 11 to 18.
void CAnalysisMaximumMinimumGrid::BuildZonesByColumns()
{
    const int n = m_pVekfile->CountProbesOfType(0, true);
    const int blocks = ZoneBlockCount();
    SetRowCount(static_cast<ROWCOL>(9 * blocks), 0);
    SetColCount(static_cast<ROWCOL>(n), 0);
    ClearGrid(this);
    HideAllCells(this, false);
    SetRowHeight(0, 50);
    SetColWidth(0, ResourceListInt(IDS_WIDTHS, 8, 120));
    for (int c = 1; c <= n; ++c)
        SetColWidth(c, ResourceListInt(IDS_WIDTHS, 9, 70));
    MakeCellStatic(0, 0, LoadText(IDS_RESULT_GRID_PROBE_HEADER).GetString());
    for (int j = 0; j < blocks; ++j) {
        const int labelRow = 9 * j + 1;
        MakeCellStatic(static_cast<DWORD>(labelRow), 0, ZoneBlockLabel(j).GetString());
        // The label is merged from the header column across all probe columns and so also divides
        // the blocks.
        SetCoveredCellsRowCol(static_cast<ROWCOL>(labelRow), 0, static_cast<ROWCOL>(labelRow), static_cast<ROWCOL>(n), 0);
        SetCellHorizontalAlignment(static_cast<DWORD>(labelRow), 0, 1);
        SetCellTextFormatting(static_cast<DWORD>(labelRow), 0, 1);
        for (int v = 0; v < kValues; ++v) {
            const int row = labelRow + 1 + v;
            MakeCellStatic(static_cast<DWORD>(row), 0, HeaderText(v, false).GetString());
            HideRows(static_cast<ROWCOL>(row), static_cast<ROWCOL>(row), m_show[v] ? FALSE : TRUE, 0);
        }
    }
    if (n > 0 && blocks > 0)
        SetCellsHorizontalAlignment(2, 1, GetRowCount(), static_cast<DWORD>(n), 2);
    AddProbeButtons({.grid = this, .probesInRows = 0, .firstRow = 0, .firstCol = 1, .probeOrder = m_nProbeOrder,
                     .includeOverlays = 1, .measurementType = 0, .unitKind = 0, .unitOnSecondLine = 0});
    ShadeDisabledProbeColumns(this, m_pVekfile, m_nProbeOrder, 1, 0);
    FillValues(false, 1, 9, blocks, false);
    const int baseCount = m_pVekfile->IsBaseRunShown() ? m_pVekfile->CountProbesOfType(0) : 0;
    AddRunSeparators(this, m_nProbeOrder == 1 ? 1 + baseCount : 1, 0, m_nProbeOrder, 0, 0);
    DisableMaxMinCells(this);
    AutoSizeColumn(this, 0);
}

// A stride of 0 tells FillValues that there is a single block without a label. The grid and the
// probe count play no part in the result.
void CAnalysisMaximumMinimumGrid::FillWholeRunValuesByRows(CGXGrid* grid, int probeCount, bool updating)
{
    (void)grid;
    (void)probeCount;
    FillValues(true, 1, 0, 1, updating);
}

void CAnalysisMaximumMinimumGrid::FillWholeRunValuesByColumns(CGXGrid* grid, int probeCount, bool updating)
{
    (void)grid;
    (void)probeCount;
    FillValues(false, 1, 0, 1, updating);
}

// Walks the probe lines and writes all blocks of one probe before going on to the next. The first
// line, the stride and the number of blocks have to describe the layout in place, as nothing here
// checks them against it.
void CAnalysisMaximumMinimumGrid::FillValues(bool probesInRows, int firstLine, int blockStride, int blocks,
                                             bool updating)
{
    const int lastLine = probesInRows ? GetRowCount() : GetColCount();
    ForEachProbeLine(m_nProbeOrder, 0, firstLine, lastLine, updating, [&](int position, int line, CProbeResult* probe) {
        if (!probe->IsEnabled())
            return;
        int runIndex = -1, resultIndex = 0;
        const CAnalysis* analysis = FindProbeAnalysis(position, m_nProbeOrder, runIndex, resultIndex);
        const auto* results =
            analysis != nullptr ? dynamic_cast<const CMaximumMinimumAnalysisResults*>(analysis->GetResults()) : nullptr;
        if (results == nullptr)
            return;
        // A negative run index means the base run, any other an overlay. The run matters for the
        // times and for the number of lines Delta T covers.
        const CVekfile* probeRun = runIndex < 0 ? m_pVekfile : m_pVekfile->GetOverlay(runIndex);
        for (int j = 0; j < blocks; ++j) {
            // A probe without a result for one block leaves the cells of that block alone and
            // still gets its other blocks.
            const CMaximumMinimumResult* result = results->GetResult(resultIndex, j);
            if (result == nullptr)
                continue;
            // Block j's first value: a column (probes in rows) or a row.
            const int blockStart = blockStride == 0 ? 1 : blockStride * j + (probesInRows ? 1 : 2);
            // For stride 9 and block 2 the start is column 19, or row 20 because of the label row.
            // The minimum, value 5, then goes to column 24 or row 25, where the builders put its
            // heading.
            for (int v = 0; v < kDeltaT; ++v) {
                if (!m_show[v])
                    continue;
                WriteValue(probesInRows ? line : blockStart + v, probesInRows ? blockStart + v : line, v, *result,
                           probeRun);
            }
            // Written once per run and block, on the line of the run's first result, from where
            // the cell is stretched over the run's other lines.
            if (m_show[kDeltaT] && resultIndex == 0 && probeRun != nullptr)
                WriteDeltaT(probesInRows ? line : blockStart + kDeltaT, probesInRows ? blockStart + kDeltaT : line,
                            probesInRows, *results, j, probeRun, probeRun->CountProbesOfType(0));
        }
    });
}

void CAnalysisMaximumMinimumGrid::WriteValue(int row, int col, int value, const CMaximumMinimumResult& result,
                                             const CVekfile* probeRun)
{
    const CUnitsFormatter& units = *m_pUnitsFormatter;
    std::string text;
    // An invalid result gives the invalid text for whichever value is asked for, and the style
    // below is then not set to failed.
    if (!result.IsValid()) {
        text = units.GetInvalidValueText();
    } else {
        switch (value) {
        case 0: text = units.FormatTemperature(result.GetMaximum(), true); break;
        case 1:
        case 6: {
            const CMilliseconds& time = value == 1 ? result.GetTimeOfMaximum() : result.GetTimeOfMinimum();
            // The duration is that of the probe's own run, which may be an overlay, while the
            // start times passed along with it come from the base run.
            const long long duration = probeRun != nullptr ? probeRun->GetRunDuration().GetMilliseconds() : 0;
            text = units.FormatRunTime(m_pVekfile->GetStartDateTime(), m_pVekfile->GetFirstStartTime().GetMilliseconds(),
                                       duration, time.GetMilliseconds(), false, 0);
            break;
        }
        case 2: text = units.FormatTemperature(result.GetMean(), true); break;
        case 3: text = units.FormatTemperatureDifference(result.GetMaximumDeviation(), true, true); break;
        case 4: text = units.FormatTemperatureDifference(result.GetStandardDeviation(), true); break;
        case 5: text = units.FormatTemperature(result.GetMinimum(), true); break;
        default: break;
        }
    }
    SetValueRange(CGXRange(static_cast<ROWCOL>(row), static_cast<ROWCOL>(col)), CString(text.c_str()), gxOverride, 0);
    // The two times have no alarm bits in the table and so are not marked as failed.
    SetPassFailStyle(this, row, col, result.IsValid() && IsFailedBy(result, kMaxMinValues[value].failFlags));
}

// The two orientations differ in kind: with probes in rows the cell becomes a range that names the
// probes with the highest and lowest values, with probes in columns it holds just the formatted
// difference. Both merge the cell over runLines lines.
void CAnalysisMaximumMinimumGrid::WriteDeltaT(int row, int col, bool probesInRows,
                                              const CMaximumMinimumAnalysisResults& results, int block,
                                              const CVekfile* probeRun, int runLines)
{
    const double difference = results.GetSpread(block);
    const bool failed = results.AreWindowAlarmFlagsSet(kOverallSpreadFlag, block) != 0;
    const auto r = static_cast<DWORD>(row);
    const auto c = static_cast<DWORD>(col);
    if (probesInRows) {
        // The cell is emptied first, so it shows nothing when the pair of probes needed below
        // isn't there.
        SetValueRange(CGXRange(r, c), CString(), gxOverride, 0);
        const int highs = results.GetSpreadHighProbeCount(block);
        const int lows = results.GetSpreadLowProbeCount(block);
        // A spread needs two different probes; if the first high and the first low are the same
        // one, no range is made.
        if (highs > 0 && lows > 0 && results.GetSpreadHighProbe(block, 0) != results.GetSpreadLowProbe(block, 0)) {
            // The results count probes from 0 and the range cell is given numbers from 1, hence
            // the + 1 here and in the loops below.
            MakeCellARange(r, c, results.GetSpreadLowProbe(block, 0) + 1, 0.0, results.GetSpreadHighProbe(block, 0) + 1,
                           0.0, static_cast<WORD>(m_pUnitsFormatter->GetTemperatureDecimals()));
            SetRangeMode(r, c, 5);
            // Entry 0 went into the range when it was made, so only further probes sharing the
            // extreme are added.
            for (int i = 1; i < highs; ++i)
                AddRangeMaximumRow(r, c, results.GetSpreadHighProbe(block, i) + 1, 0);
            for (int i = 1; i < lows; ++i)
                AddRangeMinimumRow(r, c, results.GetSpreadLowProbe(block, i) + 1, 0);
            if (!IsUnsetSample(difference)) {
                // A difference takes the factor 9/5 but not the offset of 32 used for a
                // temperature: 10 becomes 18.
                const double shown = m_pUnitsFormatter->GetTemperatureUnit() == 1 ? difference * 9.0 / 5.0 : difference;
                SetRangeSingleValue(r, c, shown, 0);
            }
        }
        SetPassFailStyle(this, row, col, failed);
        // Comes after the pass or fail style so that the text is black in either case.
        SetCellTextColor(r, c, RGB(0, 0, 0));
        if (runLines > 0) {
            // The end is inclusive: 6 lines from row 1 cover rows 1 to 6. With 0 lines the end
            // would lie before the start, which the test prevents.
            SetCoveredCellsRowCol(r, c, r + static_cast<DWORD>(runLines) - 1, c, 0);
            EnableCells(r, c, r + static_cast<DWORD>(runLines) - 1, c, FALSE);
        }
        return;
    }
    // With fewer than two probes counted there is no difference to show, and the cell gets no
    // text, though it is still merged below.
    if (probeRun->CountProbesOfType(0, false, true) > 1) {
        std::string text;
        m_pUnitsFormatter->FormatTemperatureDifferenceEx(text, difference, true);
        SetValueRange(CGXRange(r, c), CString(text.c_str()), gxOverride, 0);
        SetPassFailStyle(this, row, col, failed);
        SetCellTextColor(r, c, RGB(0, 0, 0));
    }
    // Here the lines of the run are columns, so the cell grows to the right.
    if (runLines > 0)
        SetCoveredCellsRowCol(r, c, r, c + static_cast<DWORD>(runLines) - 1, 0);
}

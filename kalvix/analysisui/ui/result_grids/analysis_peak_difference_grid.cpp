/*
 * Builds and refreshes a grid in which one result is written once per block of probe rows and its
 * three cells are covered down the whole block. A fill runs Prepare first, since it sets the
 * parameters, probe order and calculation type that the later steps read. FillRunRows or
 * FillZoneRows then sizes the grid, covers the blocks, marks the probes left out and writes the
 * results. ByRun decides what a block is, and the covering and writing code both ask it, so their
 * row arithmetic has to stay in step. Separator rows come last in a fill, so a later refresh
 * counts one more row per block than the fill did.
 */
#include "kalvix/analysisui/ui/result_grids/analysis_peak_difference_grid.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/results/peak_difference_analysis_results.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/analysisui/ui/analysis_view.h"
#include "kalvix/analysisui/ui/analysis_view_page_item.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/peak_difference_analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/zone_calculation.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"

namespace {

constexpr unsigned IDS_PEAK_DIFFERENCE_HEADING = 33655;
constexpr unsigned IDS_PEAK_TIME_HEADING = 33656;
// A list of column widths: entry 0 is for the probe column and entries 1 to 3 for the three value
// columns, which every zone block shares.
constexpr unsigned IDS_PEAK_WIDTHS = 33654;

// The place of a probe number among a run's temperature probes (1 the
// first); 0 when the run has no such probe.
int TypedPlace(const CVekfile* run, int probeNumber)
{
    // Place 0 doubles as "no end to show", so a null run and an unknown number give the same
    // answer.
    if (run == nullptr)
        return 0;
    const int index = run->FindProbeIndex(probeNumber);
    if (index < 0)
        return 0;
    int place = 0;
    // Counts the type 0 probes up to and including the found one, because the block's rows leave
    // out other types. With types 0, 1, 0 the probe at index 2 gets place 2, not 3.
    for (int i = 0; i <= index; ++i)
        if (const CProbeResult* probe = run->GetProbeResult(i); probe != nullptr && probe->GetMeasurementType() == 0)
            ++place;
    return place;
}

// Every shown overlay carries the base run's probes: as many, and at each
// index the same measurement type, probe type and probe number.
bool OverlaysHaveTheBaseProbes(const CVekfile& run)
{
    // The same three arguments must be used for the overlays below, or the two counts would not be
    // comparable. With no visible overlay the loop finds no mismatch and the answer is true.
    const int count = run.GetProbeCount(false, false, true);
    for (int i = 0; i < run.GetOverlayCount(); ++i) {
        if (!run.IsOverlayVisible(i))
            continue;
        const CVekfile* overlay = run.GetOverlay(i);
        if (overlay == nullptr || overlay->GetProbeCount(false, false, true) != count)
            return false;
        for (int p = 0; p < count; ++p) {
            const CProbeResult* own = run.GetProbeResult(p, false, true);
            const CProbeResult* other = overlay->GetProbeResult(p, false, true);
            // A probe missing on either side counts as a mismatch, so true means that an index in
            // the base run stands for the same probe in every shown overlay.
            if (own == nullptr || other == nullptr || own->GetMeasurementType() != other->GetMeasurementType() ||
                own->GetProbeType() != other->GetProbeType() || own->GetProbeNumber() != other->GetProbeNumber())
                return false;
        }
    }
    return true;
}

} // namespace

CAnalysisPeakDifferenceGrid::CAnalysisPeakDifferenceGrid(CAnalysisViewPageItem* owner, const CProbeColors* probeColours,
                                                         CAnalysisViewOptions* viewOptions, QObject* notifyWnd)
    : CAnalysisGrid(owner, probeColours, viewOptions, notifyWnd)
{
    SetThemeMask(2);
    m_bShadeDisabledProbes = 0;
    m_bProbeLabels = 1;
}

bool CAnalysisPeakDifferenceGrid::Prepare()
{
    // The cast of a null pointer is null too, so missing parameters and parameters of another kind
    // both end the fill here. The pointer is fetched again on every fill and refresh and is not
    // kept valid in between.
    m_pPeakDifferenceParameters = dynamic_cast<CPeakDifferenceAnalysisParameters*>(PrepareAnalysisFill(6, m_nProbeOrder));
    if (m_pPeakDifferenceParameters == nullptr)
        return false;
    m_nCalculationType = m_pPeakDifferenceParameters->GetZoneCalculation().GetCalculationType();
    return true;
}

bool CAnalysisPeakDifferenceGrid::ByRun() const
{
    // Probe order 1 gives one block per run. With fewer than two runs there is nothing to compare
    // across runs, so the other order falls back to run blocks as well.
    return m_nProbeOrder == 1 || m_pVekfile->GetRunCount(true) < 2;
}

std::vector<std::pair<int, int>> CAnalysisPeakDifferenceGrid::ShownRunBlocks() const
{
    // The order here is the row order of the grid: base run first as -1, then the visible overlays
    // by overlay index. A run without temperature probes still yields an entry with count 0, which
    // callers have to tolerate.
    std::vector<std::pair<int, int>> blocks;
    if (m_pVekfile->IsBaseRunShown())
        blocks.emplace_back(-1, m_pVekfile->CountProbesOfType(0));
    for (int i = 0; i < m_pVekfile->GetOverlayCount(); ++i)
        if (const CVekfile* overlay = m_pVekfile->GetOverlay(i); overlay != nullptr && m_pVekfile->IsOverlayVisible(i))
            blocks.emplace_back(i, overlay->CountProbesOfType(0));
    return blocks;
}

void CAnalysisPeakDifferenceGrid::FillGrid()
{
    if (!Prepare())
        return;
    // One row per probe whatever the orientation.
    FillByCalculationType(m_nCalculationType, [&](bool perZone, bool, int probes, int zones) {
        if (perZone)
            FillZoneRows(this, probes, zones);
        else
            FillRunRows(this, probes);
    });
}

int CAnalysisPeakDifferenceGrid::UpdateValues()
{
    if (!Prepare())
        return 0;
    // One row per probe whatever the orientation.
    RefreshForCalculation(*m_pPeakDifferenceParameters, {1},
                          [&](bool) { WriteRunValues(this, m_pVekfile->GetProbeCount(false, true), true); });
    return 1;
}

const CVekfile* CAnalysisPeakDifferenceGrid::BlockRun(int index) const
{
    // ShownRunBlocks leaves out null overlays, so an index taken from it gives a real run. That
    // matters because WriteResult reads a null run as a comparison across runs.
    return index < 0 ? m_pVekfile : m_pVekfile->GetOverlay(index);
}

const CPeakDifferenceResult* CAnalysisPeakDifferenceGrid::GetPeakDifferenceResult(int index, int byRun, int zone)
{
    // Starts from the analysis of this page, which serves both the base run (-1) and the
    // comparison by probe number. Only an overlay's block switches to another analysis.
    const CAnalysis* analysis = m_pOwner->GetAnalysis();
    if (byRun) {
        if (index >= 0) {
            const CVekfile* overlay = m_pVekfile->GetOverlay(index);
            // An overlay keeps its results in its own results set, so the matching analysis is
            // found by the page's set index and the same analysis index. Any missing link leaves
            // the analysis null and the caller gets a null result.
            const int setIndex = m_pOwner->GetPage() != nullptr ? m_pOwner->GetPage()->GetResultsSetIndex() : -1;
            const CResultsSet* set = overlay != nullptr ? overlay->GetResultsSet(setIndex) : nullptr;
            analysis = set != nullptr ? set->GetAnalysis(m_pOwner->GetAnalysisIndex()) : nullptr;
        }
        // Within a run's own results the comparison between its probes is read from row 0. The run
        // index must not reach the lookup below, where it would pick a different row.
        index = 0;
    }
    const auto* results =
        analysis != nullptr ? dynamic_cast<const CPeakDifferenceAnalysisResults*>(analysis->GetResults()) : nullptr;
    return results != nullptr ? results->GetResultAt(std::max(index, 0), zone) : nullptr;
}

void CAnalysisPeakDifferenceGrid::CoverProbeNumberGroups(int firstRow, int column, CGXGrid* grid)
{
    const CAnalysisView* view = GetAnalysisView();
    const int highest = view != nullptr ? view->GetHighestProbeNumber() : 0;
    int row = firstRow;
    for (int number = 1; number <= highest; ++number) {
        // Groups follow each other in rising probe number, and a number nobody carries takes no
        // rows. From row 2, number 1 in three runs covers rows 2 to 4 and the next number present
        // starts at row 5.
        const int count = CountProbesWithNumber(number, m_pVekfile, 0, true);
        if (count <= 0)
            continue;
        grid->SetCoveredCellsRowCol(static_cast<ROWCOL>(row), static_cast<ROWCOL>(column),
                                    static_cast<ROWCOL>(row + count - 1), static_cast<ROWCOL>(column), 0);
        row += count;
    }
}

void CAnalysisPeakDifferenceGrid::CoverBlocks(int firstRow, int firstColumn)
{
    // The range, difference and time cells each become one tall cell per block. The results are
    // later written to the first row of each block, so these rows must advance exactly as in the
    // writing loops.
    for (int c = firstColumn; c < firstColumn + 3; ++c) {
        if (ByRun()) {
            int row = firstRow;
            for (const auto& [run, count] : ShownRunBlocks()) {
                // An empty block would give a last row above its first, so it is not covered;
                // adding its count of 0 leaves the row where it is.
                if (count > 0)
                    SetCoveredCellsRowCol(static_cast<ROWCOL>(row), static_cast<ROWCOL>(c),
                                          static_cast<ROWCOL>(row + count - 1), static_cast<ROWCOL>(c), 0);
                row += count;
            }
        } else {
            CoverProbeNumberGroups(firstRow, c, this);
        }
    }
}

void CAnalysisPeakDifferenceGrid::MarkUnselectedProbes(CGXGrid* grid, int probeCount, int firstLine, int probeOrder)
{
    (void)probeCount;
    if (m_pPeakDifferenceParameters == nullptr || m_pVekfile == nullptr)
        return;
    // In this order the results come from the base run's analysis. With that run hidden, every
    // line is marked with a dash and no single probe is looked up.
    if (!m_pVekfile->IsBaseRunShown() && probeOrder == 0) {
        for (int row = firstLine; row <= grid->GetRowCount(); ++row)
            grid->SetValueRange(CGXRange(static_cast<ROWCOL>(row), 0), "-", gxOverride, 0);
        return;
    }
    // Worked out once before the loop, as it compares every probe of every visible overlay.
    const bool overlaysLikeBase = OverlaysHaveTheBaseProbes(*m_pVekfile);
    ForEachProbeLine(probeOrder, 0, firstLine, grid->GetRowCount(), false, [&](int position, int line, CProbeResult* probe) {
        const SProbePlace* place = FindPlace(position, probeOrder);
        if (place == nullptr || !probe->IsEnabled())
            return;
        // Stays -1 when the probe cannot be matched to a position in the parameters; such a line
        // gets no dash.
        int index = -1;
        // Here the parameters number the probes of all runs in one sequence, so the place within
        // the run is shifted by the run's offset. Local place 2 in a run with offset 8 is checked
        // as index 10.
        if (m_pVekfile->IsMultiLoggerRun() && probeOrder == 1) {
            const CVekfile* run = place->runIndex < 0 ? m_pVekfile : m_pVekfile->GetOverlay(place->runIndex);
            const int offset = run != nullptr ? run->GetProbeIndexOffset(false) : -1;
            if (offset >= 0)
                index = place->local + offset;
        } else if (place->runIndex < 0) {
            index = place->local;
        } else if (overlaysLikeBase) {
            // An overlay's probe follows the base run's probe with its number.
            index = m_pVekfile->FindProbeIndex(probe->GetProbeNumber());
        }
        if (index >= 0 && !m_pPeakDifferenceParameters->IsProbeIncluded(index))
            grid->SetValueRange(CGXRange(static_cast<ROWCOL>(line), 0), "-", gxOverride, 0);
    });
}

void CAnalysisPeakDifferenceGrid::WriteResult(int line, int at, const CPeakDifferenceResult* result, const CVekfile* blockRun)
{
    const CString invalid(m_pUnitsFormatter->GetInvalidValueText().c_str());
    const auto r = static_cast<ROWCOL>(line);
    // A null result is a normal input: callers pass it for a block that has nothing to compare.
    // The difference and time cells then show the invalid text, and all three cells lose their
    // alarm style.
    if (result == nullptr || !result->IsValid()) {
        SetPassFailStyle(this, line, at, false);
        for (int c = at + 1; c <= at + 2; ++c) {
            SetValueRange(CGXRange(r, static_cast<ROWCOL>(c)), invalid, gxOverride, 0);
            SetPassFailStyle(this, line, c, false);
        }
        return;
    }
    int low = 0, high = 0;
    if (blockRun != nullptr) {
        // Across one run's probes: the ends are the probes' places among
        // that run's temperature probes, the rows of its block.
        low = TypedPlace(blockRun, result->GetMinimumProbe());
        high = TypedPlace(blockRun, result->GetMaximumProbe());
    } else {
        // Across the runs that show one probe number: the result keeps each
        // end's place among those runs, the rows of the number's group.
        int rows = 0;
        // Counts the shown runs that have this probe number, which is the number of rows in its
        // group. The number is read from the minimum end.
        for (const auto& [index, count] : ShownRunBlocks()) {
            const CVekfile* each = index < 0 ? m_pVekfile : m_pVekfile->GetOverlay(index);
            if (each != nullptr && each->FindProbeIndex(result->GetMinimumProbe()) >= 0)
                ++rows;
        }
        // A run place outside 1 to the group's row count becomes 0, so the range cell never refers
        // to a row beyond its group.
        auto place = [rows](int position) { return position >= 1 && position <= rows ? position : 0; };
        low = place(result->GetMinimumRun());
        high = place(result->GetMaximumRun());
    }
    const bool fahrenheit = m_pUnitsFormatter->GetTemperatureUnit() == 1;
    // The range ends are temperatures, so Fahrenheit needs the factor and the 32 offset: 100
    // becomes 212. The peak difference below goes to the formatter unconverted, since adding 32 to
    // a difference would be wrong.
    auto shown = [&](double celsius) { return fahrenheit ? celsius * 9.0 / 5.0 + 32.0 : celsius; };
    MakeCellARange(r, static_cast<DWORD>(at), low, shown(result->GetMinimumValue()), high, shown(result->GetMaximumValue()),
                   static_cast<WORD>(m_pUnitsFormatter->GetTemperatureDecimals()));
    SetPassFailStyle(this, line, at, false);
    if (!IsUnsetSample(result->GetPeakDifference())) {
        std::string text;
        m_pUnitsFormatter->FormatTemperatureDifferenceEx(text, result->GetPeakDifference());
        SetValueRange(CGXRange(r, static_cast<ROWCOL>(at + 1)), CString(text.c_str()), gxOverride, 0);
    }
    // Flag 1 marks the difference cell, while flag 2 or 4 marks the time cell. The range cell
    // carries no alarm of its own.
    SetPassFailStyle(this, line, at + 1, result->AreAlarmFlagsSet(1) != 0);
    if (!IsTimeNotSet(result->GetTime().GetMilliseconds()))
        SetValueRange(CGXRange(r, static_cast<ROWCOL>(at + 2)),
                      CString(m_pUnitsFormatter->FormatTime(result->GetTime().GetMilliseconds()).c_str()), gxOverride, 0);
    SetPassFailStyle(this, line, at + 2, result->AreAlarmFlagsSet(4) || result->AreAlarmFlagsSet(2));
}

void CAnalysisPeakDifferenceGrid::WriteRunValues(CGXGrid* grid, int probeCount, bool separatorsPresent)
{
    (void)probeCount;
    int line = 1;
    if (ByRun()) {
        for (const auto& [run, count] : ShownRunBlocks()) {
            if (line > grid->GetRowCount())
                break;
            const CPeakDifferenceResult* result = GetPeakDifferenceResult(run, 1, 0);
            WriteResult(line, 1, result, BlockRun(run));
            // Probe order 0 gets here only when fewer than two runs are counted, so the first
            // valid result is the whole answer. An invalid one lets the loop try the next block.
            if (m_nProbeOrder == 0 && result != nullptr && result->IsValid())
                break;
            line += count + (separatorsPresent ? 1 : 0);
        }
        return;
    }
    const CAnalysisView* view = GetAnalysisView();
    const int highest = view != nullptr ? view->GetHighestProbeNumber() : 0;
    for (int number = 1; number <= highest; ++number) {
        int enabled = 0;
        const int count = CountProbesWithNumberEx(number, &enabled, m_pVekfile, 0, true);
        if (line > grid->GetRowCount())
            break;
        const int baseIndex = m_pVekfile->FindProbeIndex(number);
        // A comparison across runs needs the number in more than one run, at least one of them
        // enabled, and in the base run, whose probe index selects the result row. A group that
        // fails this shows the invalid text.
        if (enabled >= 1 && count > 1 && baseIndex >= 0)
            WriteResult(line, 1, GetPeakDifferenceResult(baseIndex, 0, 0), nullptr);
        else if (count > 0)
            WriteResult(line, 1, nullptr, nullptr);
        if (count > 0)
            line += count + (separatorsPresent ? 1 : 0);
    }
}

void CAnalysisPeakDifferenceGrid::FillRunRows(CGXGrid* grid, int probeCount)
{
    // One row per temperature probe, with the headings in row 0. This total has to match the sum
    // of the block sizes, or the covered cells and the rows would part.
    const int t = m_pVekfile->CountProbesOfType(0, true);
    grid->SetRowCount(static_cast<ROWCOL>(t), 0);
    grid->SetColCount(3, 0);
    ClearGrid(grid);
    HideAllCells(grid, false);
    grid->SetRowHeight(0, 50);
    grid->MakeCellStatic(0, 0, LoadText(IDS_RESULT_GRID_PROBE_HEADER).GetString());
    grid->MakeCellStatic(0, 1, PeakDifferenceRangeHeading(*m_pUnitsFormatter).c_str());
    grid->MakeCellStatic(0, 2, FormatText(IDS_PEAK_DIFFERENCE_HEADING, m_pUnitsFormatter->GetTemperatureUnitText().c_str()).GetString());
    grid->MakeCellStatic(0, 3, FormatText(IDS_PEAK_TIME_HEADING, TimeUnitLabel(*m_pUnitsFormatter).c_str()).GetString());
    const int fallbacks[4] = {70, 110, 90, 90};
    for (int c = 0; c <= 3; ++c)
        grid->SetColWidth(c, ResourceListInt(IDS_PEAK_WIDTHS, c, fallbacks[c]));
    // Without probes the range would run from row 1 back to row 0, so it is skipped.
    if (t > 0)
        grid->SetCellsHorizontalAlignment(1, 2, static_cast<DWORD>(t), 3, 2);
    grid->EnableCells(DWORD(0), DWORD(0), static_cast<DWORD>(t), DWORD(3), FALSE);
    grid->EnableColSizing(FALSE);
    grid->EnableRowSizing(FALSE);
    grid->EnableCellSelection(FALSE);
    // Covering, probe buttons, marks and values all count rows without separators, so they must
    // come before AddRunSeparators.
    CoverBlocks(1, 1);
    AddProbeButtons({.grid = grid, .probesInRows = 1, .firstRow = 1, .firstCol = 0, .probeOrder = m_nProbeOrder,
                     .includeOverlays = 1, .measurementType = 0, .unitKind = 0, .unitOnSecondLine = 0});
    MarkUnselectedProbes(grid, probeCount, 1, m_nProbeOrder);
    WriteRunValues(grid, probeCount, false);
    const int baseCount = m_pVekfile->IsBaseRunShown() ? m_pVekfile->CountProbesOfType(0) : 0;
    // In probe order 1 this is the row after the base run's block: row 5 for four base probes, or
    // row 1 when the base run is hidden. The other order starts from the first probe row.
    AddRunSeparators(grid, m_nProbeOrder == 1 ? baseCount + 1 : 1, 1, m_nProbeOrder, 0, 0);
}

void CAnalysisPeakDifferenceGrid::FillZoneRows(CGXGrid* grid, int probeCount, int ovenZoneCount)
{
    // Calculation type 2 gives one block per configured zone range; otherwise there is one per
    // oven zone.
    const int z = m_nCalculationType == 2 ? m_pPeakDifferenceParameters->GetZoneCalculation().GetRangeCount() : ovenZoneCount;
    const int t = m_pVekfile->CountProbesOfType(0, true);
    grid->SetRowCount(static_cast<ROWCOL>(t + 1), 0);
    // Each zone takes three value columns and a spacer, except that the last has no spacer. Two
    // zones need 7 columns: 1 to 3, spacer 4, and 5 to 7. With no zones the formula gives -1,
    // which is raised to 0.
    grid->SetColCount(static_cast<ROWCOL>(std::max(0, 4 * z - 1)), 0);
    ClearGrid(grid);
    HideAllCells(grid, false);
    grid->SetRowHeight(0, 15);
    grid->SetRowHeight(1, 35);
    grid->MakeCellStatic(0, 0, LoadText(IDS_RESULT_GRID_PROBE_HEADER).GetString());
    grid->SetCoveredCellsRowCol(0, 0, 1, 0, 0);
    grid->SetColWidth(0, ResourceListInt(IDS_PEAK_WIDTHS, 0, 70));
    const COven* oven = m_pVekfile->GetOven();
    const int fallbacks[3] = {110, 90, 90};
    for (int k = 0; k < z; ++k) {
        const int c = 4 * k + 1;
        CString title;
        if (m_nCalculationType == 2) {
            int first = 0, last = 0;
            m_pPeakDifferenceParameters->GetZoneCalculation().GetRange(first, last, k);
            // The oven's heated zone index is lowered by one for GetZoneText, which is also given
            // the zero-based k below. A range of a single zone passes -1 as its end.
            title = GetZoneText(oven->GetHeatedZoneIndex(first) - 1, 0, 1, last != first ? oven->GetHeatedZoneIndex(last) - 1 : -1);
        } else {
            title = GetZoneText(k, 0, 1, -1);
        }
        grid->MakeCellStatic(0, static_cast<DWORD>(c), title.GetString());
        grid->SetCoveredCellsRowCol(0, static_cast<ROWCOL>(c), 0, static_cast<ROWCOL>(c + 2), 0);
        const CString headings[3] = {
            CString(PeakDifferenceRangeHeading(*m_pUnitsFormatter).c_str()), FormatText(IDS_PEAK_DIFFERENCE_HEADING, m_pUnitsFormatter->GetTemperatureUnitText().c_str()),
            FormatText(IDS_PEAK_TIME_HEADING, TimeUnitLabel(*m_pUnitsFormatter).c_str())};
        for (int i = 0; i < 3; ++i) {
            grid->MakeCellAHeader(1, static_cast<DWORD>(c + i), headings[i].GetString());
            grid->SetCellTextFormatting(1, static_cast<DWORD>(c + i), 1);
            grid->SetCellHorizontalAlignment(1, static_cast<DWORD>(c + i), 1);
            grid->SetColWidth(c + i, ResourceListInt(IDS_PEAK_WIDTHS, 1 + i, fallbacks[i]));
        }
        // Probe rows start at 2 here, below the zone titles in row 0 and the column headings in
        // row 1.
        CoverBlocks(2, c);
        if (k + 1 < z)
            MakeSpacerBlock(0, c + 3, t + 1, c + 3, grid);
    }
    if (t > 0 && grid->GetColCount() > 0)
        grid->SetCellsHorizontalAlignment(2, 1, static_cast<DWORD>(t + 1), static_cast<DWORD>(grid->GetColCount()), 2);
    AddProbeButtons({.grid = grid, .probesInRows = 1, .firstRow = 2, .firstCol = 0, .probeOrder = m_nProbeOrder,
                     .includeOverlays = 1, .measurementType = 0, .unitKind = 0, .unitOnSecondLine = 0});
    MarkUnselectedProbes(grid, probeCount, 2, m_nProbeOrder);
    for (int k = 0; k < z; ++k) {
        const int c = 4 * k + 1;
        int line = 2;
        if (ByRun()) {
            for (const auto& [run, count] : ShownRunBlocks()) {
                WriteResult(line, c, GetPeakDifferenceResult(run, 1, k), BlockRun(run));
                // The separators are not in yet, so the line moves by the block size alone, and it
                // starts again at row 2 for every zone.
                line += count;
            }
        } else {
            const CAnalysisView* view = GetAnalysisView();
            for (int number = 1; view != nullptr && number <= view->GetHighestProbeNumber(); ++number) {
                int enabled = 0;
                const int count = CountProbesWithNumberEx(number, &enabled, m_pVekfile, 0, true);
                const int baseIndex = m_pVekfile->FindProbeIndex(number);
                if (enabled >= 1 && count > 1 && baseIndex >= 0)
                    WriteResult(line, c, GetPeakDifferenceResult(baseIndex, 0, k), nullptr);
                else if (count > 0)
                    WriteResult(line, c, nullptr, nullptr);
                // A number without probes adds 0 and writes nothing, which keeps the lines in step
                // with CoverProbeNumberGroups.
                line += count;
            }
        }
    }
    grid->SetFrozenRows(1);
    grid->EnableCells(DWORD(0), DWORD(0), static_cast<DWORD>(grid->GetRowCount()), static_cast<DWORD>(grid->GetColCount()),
                      FALSE);
    grid->EnableColSizing(FALSE);
    grid->EnableRowSizing(FALSE);
    grid->EnableCellSelection(FALSE);
    const int baseCount = m_pVekfile->IsBaseRunShown() ? m_pVekfile->CountProbesOfType(0) : 0;
    // The same row as in the whole-run layout, moved down by the second heading row: four base
    // probes give row 6.
    AddRunSeparators(grid, m_nProbeOrder == 1 ? baseCount + 2 : 2, 1, m_nProbeOrder, 0, 0);
}

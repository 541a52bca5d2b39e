/*
 * Builds one table from several analyses of a reflow results set: a block of three values for each
 * profile zone and a general block of twelve items for the whole profile. Prepare gathers options,
 * recipe and formatter, PlanSections assigns each block its first column or row, and the Build
 * methods write headings and hide what is switched off. WriteValues then walks the probes and the
 * planned sections, looking up the analysis for each group of values. The positions are fixed
 * whether or not an item is shown, so hidden columns or rows still hold their place. An update
 * repeats only the planning and the values, and relies on the state left by the last fill.
 */
#include "kalvix/analysisui/ui/result_grids/analysis_reflow_results_set_grid.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/results/entry_exit_analysis_results.h"
#include "kalvix/analysis/results/maximum_minimum_analysis_results.h"
#include "kalvix/analysis/results/rise_fall_analysis_results.h"
#include "kalvix/analysis/results/slope_analysis_results.h"
#include "kalvix/analysis/results/time_at_measurement_analysis_results.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/analysisui/ui/analysis_view.h"
#include "kalvix/analysisui/ui/analysis_view_page_item.h"
#include "kalvix/analysisui/ui/result_grids/grid_formatting.h"
#include "kalvix/analysisui/ui/result_grids/reflow_set_lookup.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/analysis_parameters.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/parameters/slope_analysis_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/profile_zone.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/gridkit/gx_control.h"

#include <cmath>
#include <initializer_list>

namespace {

constexpr unsigned IDS_REFLOW_WIDTHS = 33587;
constexpr unsigned IDS_REFLOW_SPECIFICATION_WIDTHS = 33733;
constexpr unsigned IDS_REFLOW_DELTA_T_WIDTHS = 24163;
constexpr unsigned IDS_REFLOW_SPECIFICATION = 33882;
constexpr unsigned IDS_REFLOW_PROFILE_TITLE = 33726;
constexpr COLORREF kReflowSeparatorColour = 0xFFFFFF;
// The place of the delta T among the general items. It needs its own constant because it belongs
// to a run, not to a probe, and is built, written and blanked apart from the others.
constexpr int kReflowDeltaT = 10;

} // namespace

CAnalysisReflowResultsSetGrid::CAnalysisReflowResultsSetGrid(CAnalysisViewPageItem* owner,
                                                             const CProbeColors* probeColours,
                                                             CAnalysisViewOptions* viewOptions, QObject* notifyWnd)
    : CAnalysisGrid(owner, probeColours, viewOptions, notifyWnd)
{
    m_bProbeLabels = 1;
}

int CAnalysisReflowResultsSetGrid::GetOrientation()
{
    return GetResultsSetOrientation();
}

// Collects what a fill or an update reads. On false the caller must stop, since the pointers it
// would use may be null or left from an earlier call.
bool CAnalysisReflowResultsSetGrid::Prepare(bool updating)
{
    // Run separators are added as the last step of a fill. While filling, lines are therefore
    // counted without them; on an update they are already in the grid and have to be stepped over.
    m_bSeparatorsPresent = updating ? 1 : 0;
    if (m_pOwner == nullptr || m_pVekfile == nullptr)
        return false;
    const CAnalysisView* view = GetAnalysisView();
    m_pFormatter = view != nullptr ? view->GetUnitsFormatter() : nullptr;
    if (m_pFormatter == nullptr)
        return false;
    // Kept as 0 or 1 because it is also added to the row and column counts, to make room for the
    // specification line.
    m_bSpecificationLine = m_pVekfile->GetSourceType() == 1 && m_pVekfile->GetRunType() == 9 ? 1 : 0;
    if (m_pReflowOptions == nullptr && m_pOwner->GetResultsSet() != nullptr)
        m_pReflowOptions = dynamic_cast<CReflowAnalysisDisplayOptions*>(m_pOwner->GetResultsSet()->GetDisplayOptions(-1));
    if (m_pReflowOptions == nullptr)
        return false;
    const CProcessFile* file = m_pVekfile->GetProcessFile();
    m_pRecipe = file != nullptr ? dynamic_cast<CReflowRecipe*>(file->GetRecipe()) : nullptr;
    if (m_pRecipe == nullptr)
        return false;
    m_nProfileZoneCount = m_pRecipe->GetProfileZoneCount();
    // Without profile zones the general block is the only section, so the options are asked to
    // keep something switched on.
    if (m_nProfileZoneCount == 0)
        m_pReflowOptions->EnsureSomethingShown();
    m_nProbeOrder = m_pReflowOptions->GetSortBy();
    return true;
}

// Places the sections in profile order, with the general block in front of the first zone that is
// not rising, or at the end if there is none. With probes in rows and the zones rising, rising,
// falling, the sections start at columns 1, 5, 9 (general) and 22; the last one ends at 24, which
// is the count 4 * 3 + 12 set in BuildProbeRows.
void CAnalysisReflowResultsSetGrid::PlanSections(bool probesInRows)
{
    m_sections.clear();
    // Each span includes one separator. A zone takes 3 values and the general block 12 items; with
    // probes in columns a title row is added to both.
    const int zoneSpan = probesInRows ? 4 : 5;
    const int profileSpan = probesInRows ? 13 : 14;
    int at = 1;
    bool profilePlaced = false;
    for (int z = 0; z < m_nProfileZoneCount; ++z) {
        const CProfileZone* zone = m_pRecipe->GetProfileZone(z);
        if (zone == nullptr)
            continue;
        const bool rising = zone->GetZoneFlag() != 0;
        if (!rising && !profilePlaced) {
            m_sections.push_back({-1, at, false, true});
            at += profileSpan;
            profilePlaced = true;
        }
        // The last section gets no separator. A rising zone is not marked last here, because the
        // general block may still follow it.
        m_sections.push_back({z, at, !rising && z == m_nProfileZoneCount - 1, rising});
        at += zoneSpan;
    }
    if (!profilePlaced)
        m_sections.push_back({-1, at, true, true});
}

bool CAnalysisReflowResultsSetGrid::IsItemShown(int item) const
{
    return m_pReflowOptions->GetSwitch(ReflowItem(item).displaySwitch) != 0;
}

bool CAnalysisReflowResultsSetGrid::IsZoneValueShown(int zone, int value) const
{
    return m_pReflowOptions->GetProfileZoneSwitch(zone, value) != 0;
}

CString CAnalysisReflowResultsSetGrid::GetProfileZoneTitle(const CProfileZone* zone, int zoneNumber) const
{
    return ReflowProfileZoneTitle(zone, zoneNumber);
}

CString CAnalysisReflowResultsSetGrid::ItemHeading(int item, bool probesInRows) const
{
    const SReflowItem& entry = ReflowItem(item);
    return FormatReflowItemHeading(item, probesInRows ? entry.rowsHeading : entry.columnsHeading, *m_pFormatter,
                                   *m_pRecipe);
}

CString CAnalysisReflowResultsSetGrid::ZoneHeading(int value, bool probesInRows) const
{
    return FormatReflowZoneHeading(value, ReflowZoneHeadingId(value, probesInRows), *m_pFormatter);
}

// With probes in columns the first row of a section is its title, so the values start one row
// further. With probes in rows the title shares the heading rows and takes no column.
int CAnalysisReflowResultsSetGrid::ValueStart(const SSection& section, bool probesInRows) const
{
    return probesInRows ? section.first : section.first + 1;
}

void CAnalysisReflowResultsSetGrid::FillGrid()
{
    if (!Prepare(false))
        return;
    // The former lock state is kept and put back, so a caller that had already locked the grid
    // stays locked.
    const BOOL locked = LockUpdate(TRUE);
    SetRowCount(0, 0);
    SetColCount(0, 0);
    const int probes = m_pVekfile->GetProbeCount(false, true);
    if (GetOrientation() == 1)
        BuildProbeRows(probes);
    else
        BuildProbeColumns(probes);
    LockUpdate(locked);
    ResizeToParent(this, 0, 0);
    Redraw();
}

// Rewrites values in the existing layout and returns 0 if Prepare fails, else 1. The sections are
// planned afresh, but m_bGeneralBuilt still comes from the last fill, so a FillGrid has to come
// first.
int CAnalysisReflowResultsSetGrid::UpdateValues()
{
    if (!Prepare(true))
        return 0;
    const BOOL locked = LockUpdate(TRUE);
    const bool rows = GetOrientation() == 1;
    PlanSections(rows);
    WriteValues(rows);
    LockUpdate(locked);
    Redraw();
    return 1;
}

// --- probes down the rows

void CAnalysisReflowResultsSetGrid::InsertSectionSeparatorColumn(int col)
{
    // The column was reserved by PlanSections, so nothing is shifted; it is only narrowed,
    // coloured and merged. The test matters when a rising zone ends the table: it is not marked
    // last, and its separator would lie one past the final column.
    if (col > GetColCount())
        return;
    SetColWidth(col, 3);
    MakeCellStatic(0, static_cast<DWORD>(col), "");
    SetCellBackgroundColor(0, static_cast<DWORD>(col), kReflowSeparatorColour);
    SetCoveredCellsRowCol(0, static_cast<ROWCOL>(col), static_cast<ROWCOL>(GetRowCount()), static_cast<ROWCOL>(col), 0);
}

void CAnalysisReflowResultsSetGrid::InsertSectionSeparatorRow(int row)
{
    if (row > GetRowCount())
        return;
    SetRowHeight(row, 3);
    MakeCellStatic(static_cast<DWORD>(row), 0, "");
    SetCellBackgroundColor(static_cast<DWORD>(row), 0, kReflowSeparatorColour);
    SetCoveredCellsRowCol(static_cast<ROWCOL>(row), 0, static_cast<ROWCOL>(row), static_cast<ROWCOL>(GetColCount()), 0);
}

void CAnalysisReflowResultsSetGrid::BuildProbeRows(int probes)
{
    (void)probes;
    const int t = m_pVekfile->CountProbesOfType(0, true);
    // Rows 0 and 1 are headings and row 0 is not counted. Six probes with a specification line
    // give 8: probes in rows 2 to 7, the specification in row 8.
    SetRowCount(static_cast<ROWCOL>(t + m_bSpecificationLine + 1), 0);
    SetColCount(static_cast<ROWCOL>(4 * m_nProfileZoneCount + 12), 0);
    ClearGrid(this);
    HideAllCells(this, false);
    MakeCellStatic(0, 0, LoadText(IDS_RESULT_GRID_PROBE_HEADER).GetString());
    SetColWidth(0, ResourceListInt(IDS_REFLOW_WIDTHS, 0, 70));
    if (t > 0)
        SetCellsHorizontalAlignment(1, 1, GetRowCount(), GetColCount(), 2);
    AddProbeButtons({.grid = this, .probesInRows = 1, .firstRow = 2, .firstCol = 0, .probeOrder = m_nProbeOrder,
                     .includeOverlays = 1, .measurementType = 0, .unitKind = 0, .unitOnSecondLine = 0});
    if (m_bSpecificationLine) {
        const CString label = LoadText(IDS_REFLOW_SPECIFICATION);
        const auto last = static_cast<DWORD>(GetRowCount());
        // The label takes the form of a probe button to match the rows above it, with -1 since no
        // probe belongs to it; its cell is disabled below.
        MakeCellAProbeButton(last, 0, label.GetString(), -1, GX_PROBE_STATE(3), 0);
        SetCellTooltip(last, 0, TRUE, label.GetString());
        EnableCells(last, DWORD(0), last, DWORD(0), FALSE);
    }
    SetCoveredCellsRowCol(0, 0, 1, 0, 0);
    SetRowHeight(0, 15);
    SetRowHeight(1, 35);
    PlanSections(true);
    // Reset before the loop because BuildGeneralColumns can return early, and WriteValues must
    // then leave the general block alone.
    m_bGeneralBuilt = false;
    for (const SSection& section : m_sections) {
        if (section.zone >= 0)
            BuildZoneColumns(section);
        else
            BuildGeneralColumns(section);
    }
    WriteValues(true);
    ShadeDisabledProbeRows(this, m_pVekfile, m_nProbeOrder, 2, 0);
    // Follows WriteValues and the shading, because it overrides the delta T cells that they have
    // set.
    if (m_bGeneralBuilt)
        BlankPeakDifference(true, m_nPeakDifferenceColumn);
    EnableAllCells(FALSE);
    EnableColSizing(FALSE);
    EnableRowSizing(FALSE);
    EnableCellSelection(FALSE);
    EnableCells(0, 0, 0, GetColCount(), FALSE);
    SetFrozenRows(1);
    const int baseCount = m_pVekfile->IsBaseRunShown() ? m_pVekfile->CountProbesOfType(0) : 0;
    // Has to stay last: the steps above count the probe lines without separators. With the base
    // run's 4 probes in rows 2 to 5, the first boundary is row 4 + 2 = 6; in another probe order
    // the runs are not taken as blocks and the count starts at row 2.
    AddRunSeparators(this, m_nProbeOrder == 1 ? baseCount + 2 : 2, 1, m_nProbeOrder, 0, 0);
}

void CAnalysisReflowResultsSetGrid::BuildZoneColumns(const SSection& section)
{
    const int b = section.first;
    const int z = section.zone;
    bool shown[kZoneValues];
    bool any = false;
    for (int v = 0; v < kZoneValues; ++v)
        any = (shown[v] = IsZoneValueShown(z, v)) || any;
    // A zone without a shown value disappears together with its separator, so that no stray line
    // is left beside the next section.
    if (!any) {
        HideCols(static_cast<ROWCOL>(b), static_cast<ROWCOL>(b + 2), TRUE, 0);
        if (!section.last && b + 3 <= GetColCount())
            HideCols(static_cast<ROWCOL>(b + 3), static_cast<ROWCOL>(b + 3), TRUE, 0);
        return;
    }
    // The title must start in a visible column, or it would vanish with the hidden one. For a zone
    // at column 5 with values 1 and 2 shown, it goes into column 6 and is merged across 6 and 7.
    const int firstShown = shown[0] ? b : shown[1] ? b + 1 : b + 2;
    const int lastShown = shown[2] ? b + 2 : shown[1] ? b + 1 : b + 2;
    MakeCellStatic(0, static_cast<DWORD>(firstShown), GetProfileZoneTitle(m_pRecipe->GetProfileZone(z), z + 1).GetString());
    SetCellHorizontalAlignment(0, static_cast<DWORD>(firstShown), 1);
    if (lastShown > firstShown)
        SetCoveredCellsRowCol(0, static_cast<ROWCOL>(firstShown), 0, static_cast<ROWCOL>(lastShown), 0);
    for (int v = 0; v < kZoneValues; ++v) {
        const auto col = static_cast<DWORD>(b + v);
        MakeCellAHeader(1, col, ZoneHeading(v, true).GetString());
        SetCellTextFormatting(1, col, 1);
        // The width is fitted to the heading and a sample value, since no real values have been
        // written yet.
        AutoSizeColumnRange(this, b + v, 1, 1, ReflowZoneSample(v), true, 12);
        SetCellHorizontalAlignment(1, col, 1);
        if (!shown[v])
            HideCols(col, col, TRUE, 0);
    }
    if (!section.last)
        InsertSectionSeparatorColumn(b + 3);
}

void CAnalysisReflowResultsSetGrid::BuildGeneralColumns(const SSection& section)
{
    // Without slope parameters in the recipe the block is not built, and m_bGeneralBuilt stays
    // false so that the values, the blanking and the specification skip it as well.
    if (m_pRecipe->FindAnalysisParameters(5, 0) == nullptr)
        return;
    m_bGeneralBuilt = true;
    const int b = section.first;
    SetCellsHorizontalAlignment(0, static_cast<DWORD>(b), 0, static_cast<DWORD>(b + kItems - 1), 1);
    // The delta T is one value merged over all the lines of a run, which works only while those
    // lines are neighbours: in probe order 1, or when no more than one run is counted.
    const bool deltaTAllowed = m_nProbeOrder == 1 || m_pVekfile->GetRunCount(true) <= 1;
    bool any = false;
    for (int k = 0; k < kItems; ++k) {
        const auto col = static_cast<DWORD>(b + k);
        const bool on = IsItemShown(k) && (k != kReflowDeltaT || deltaTAllowed);
        if (!on) {
            HideCols(col, col, TRUE, 0);
            continue;
        }
        any = true;
        MakeCellAHeader(0, col, ItemHeading(k, true).GetString());
        SetCellTextFormatting(0, col, 1);
        // An item has no group title above it, so its heading is merged over both heading rows.
        SetCoveredCellsRowCol(0, col, 1, col, 0);
        if (k == kReflowDeltaT) {
            SetColWidth(b + k, ResourceListInt(IDS_REFLOW_DELTA_T_WIDTHS, 8, 70));
            EnableCells(DWORD(0), col, DWORD(1), col, FALSE);
        } else {
            AutoSizeColumnRange(this, b + k, 0, 0, ReflowItem(k).sample, true, 12);
        }
    }
    // Recorded even if the delta T is hidden, because BlankPeakDifference runs whenever the block
    // was built.
    m_nPeakDifferenceColumn = b + kReflowDeltaT;
    if (!section.last)
        InsertSectionSeparatorColumn(b + kItems);
    // Takes the separator along as well. If the block is the last section there is none, and the
    // limit keeps the range inside the grid: for a block at column 9 of 20, b + 12 would be 21.
    if (!any)
        HideCols(static_cast<ROWCOL>(b), static_cast<ROWCOL>(std::min(b + kItems, GetColCount())), TRUE, 0);
}

// --- probes across the columns

void CAnalysisReflowResultsSetGrid::BuildProbeColumns(int probes)
{
    (void)probes;
    const int t = m_pVekfile->CountProbesOfType(0, true);
    const int columns = t + m_bSpecificationLine;
    SetColCount(static_cast<ROWCOL>(columns), 0);
    // Five rows for a zone (title, 3 values, separator) and 13 for the general block (title, 12
    // items). The block's separator, when it has one, makes up for the one that the last zone
    // lacks.
    SetRowCount(static_cast<ROWCOL>(5 * m_nProfileZoneCount + 13), 0);
    ClearGrid(this);
    HideAllCells(this, false);
    SetRowHeight(0, 50);
    MakeCellStatic(0, 0, LoadText(IDS_RESULT_GRID_PROBE_HEADER).GetString());
    AddProbeButtons({.grid = this, .probesInRows = 0, .firstRow = 0, .firstCol = 1, .probeOrder = m_nProbeOrder,
                     .includeOverlays = 1, .measurementType = 0, .unitKind = 0, .unitOnSecondLine = 0});
    for (int c = 1; c <= t; ++c)
        SetColWidth(c, ResourceListInt(IDS_REFLOW_WIDTHS, 9, 75));
    if (GetRowCount() > 0 && columns > 0)
        SetCellsHorizontalAlignment(1, 1, GetRowCount(), static_cast<DWORD>(columns), 2);
    if (m_bSpecificationLine) {
        const auto col = static_cast<DWORD>(columns);
        MakeCellStatic(0, col, LoadText(IDS_REFLOW_SPECIFICATION).GetString());
        EnableCells(DWORD(0), col, DWORD(0), col, FALSE);
        SetColWidth(columns, ResourceListInt(IDS_REFLOW_SPECIFICATION_WIDTHS, 1, 90));
    }
    PlanSections(false);
    m_bGeneralBuilt = false;
    for (const SSection& section : m_sections) {
        if (section.zone >= 0)
            BuildZoneRows(section, t);
        else
            BuildGeneralRows(section, columns);
    }
    WriteValues(false);
    ShadeDisabledProbeColumns(this, m_pVekfile, m_nProbeOrder, 1, 0);
    if (m_bGeneralBuilt) {
        // The title band starts in the first probe's column, so its grey is set again after the
        // shading of disabled probes.
        if (columns > 0)
            SetCellBackgroundColor(static_cast<DWORD>(m_nGeneralTitleRow), 1, kResultGridGreyColour);
        BlankPeakDifference(false, m_nPeakDifferenceRow);
    }
    AutoSizeColumn(this, 0);
    EnableAllCells(FALSE);
    EnableColSizing(FALSE);
    EnableRowSizing(FALSE);
    EnableCellSelection(FALSE);
    EnableCells(0, 0, GetRowCount(), 0, FALSE);
    const int baseCount = m_pVekfile->IsBaseRunShown() ? m_pVekfile->CountProbesOfType(0) : 0;
    // There is a single heading row here, so the first run boundary lies one column past the base
    // run's probes: column 5 for 4 probes.
    AddRunSeparators(this, m_nProbeOrder == 1 ? baseCount + 1 : 1, 0, m_nProbeOrder, 0, 0);
}

// The title is at c, the three values at c + 1 to c + 3 and the separator at c + 4. Headings are
// written for hidden values too; only the row is hidden.
void CAnalysisReflowResultsSetGrid::BuildZoneRows(const SSection& section, int probes)
{
    const int c = section.first;
    const int z = section.zone;
    MakeCellStatic(static_cast<DWORD>(c), 0, GetProfileZoneTitle(m_pRecipe->GetProfileZone(z), z + 1).GetString());
    SetCellTextFormatting(static_cast<DWORD>(c), 0, 1);
    if (probes > 0) {
        SetCoveredCellsRowCol(static_cast<ROWCOL>(c), 1, static_cast<ROWCOL>(c), static_cast<ROWCOL>(probes), 0);
        SetCellBackgroundColor(static_cast<DWORD>(c), 1, kResultGridGreyColour);
    }
    bool any = false;
    for (int v = 0; v < kZoneValues; ++v) {
        const auto row = static_cast<DWORD>(c + 1 + v);
        MakeCellStatic(row, 0, ZoneHeading(v, false).GetString());
        const bool shown = IsZoneValueShown(z, v);
        any = any || shown;
        if (!shown)
            HideRows(row, row, TRUE, 0);
    }
    if (!any)
        HideRows(static_cast<ROWCOL>(c), static_cast<ROWCOL>(c), TRUE, 0);
    if (!section.last) {
        InsertSectionSeparatorRow(c + 4);
        // The hidden zone's own separator stays and the one before it goes, so its neighbours are
        // divided by one line, not two. A zone at row 6 hides row 5 and keeps row 10. The section
        // at row 1 has no separator before it.
        if (!any && c > 1)
            HideRows(static_cast<ROWCOL>(c - 1), static_cast<ROWCOL>(c - 1), TRUE, 0);
    }
}

void CAnalysisReflowResultsSetGrid::BuildGeneralRows(const SSection& section, int columns)
{
    if (m_pRecipe->FindAnalysisParameters(5, 0) == nullptr)
        return;
    m_bGeneralBuilt = true;
    const int b = section.first;
    m_nGeneralTitleRow = b;
    MakeCellStatic(static_cast<DWORD>(b), 0, LoadText(IDS_REFLOW_PROFILE_TITLE).GetString());
    SetCellTextFormatting(static_cast<DWORD>(b), 0, 1);
    if (columns > 0) {
        SetCoveredCellsRowCol(static_cast<ROWCOL>(b), 1, static_cast<ROWCOL>(b), static_cast<ROWCOL>(columns), 0);
        SetCellBackgroundColor(static_cast<DWORD>(b), 1, kResultGridGreyColour);
    }
    // With no zones there is nothing to tell the general block apart from, so its title row is not
    // needed.
    if (m_nProfileZoneCount == 0)
        HideRows(static_cast<ROWCOL>(b), static_cast<ROWCOL>(b), TRUE, 0);
    const bool deltaTAllowed = m_nProbeOrder == 1 || m_pVekfile->GetRunCount(true) <= 1;
    bool any = false;
    for (int k = 0; k < kItems; ++k) {
        const auto row = static_cast<DWORD>(b + 1 + k);
        MakeCellStatic(row, 0, ItemHeading(k, false).GetString());
        const bool on = IsItemShown(k) && (k != kReflowDeltaT || deltaTAllowed);
        any = any || on;
        if (!on)
            HideRows(row, row, TRUE, 0);
        if (k == kReflowDeltaT)
            EnableCells(row, DWORD(0), row, DWORD(0), FALSE);
    }
    m_nPeakDifferenceRow = b + 1 + kReflowDeltaT;
    if (!section.last)
        InsertSectionSeparatorRow(b + 13);
    // The range runs from the title to the separator at b + 13 and is cut at the last row when the
    // block ends the table.
    if (!any)
        HideRows(static_cast<ROWCOL>(b), static_cast<ROWCOL>(std::min(b + 13, GetRowCount())), TRUE, 0);
}

// --- values

CAnalysis* CAnalysisReflowResultsSetGrid::FindReflowAnalysis(int& probePosition, int type, int zoneIndex, int probeOrder,
                                                            int resultsSetIndex)
{
    // Finds the analysis of the given type in the run that owns the probe at this place. The
    // position is both input and output: it comes in as the place in the grid's probe order and
    // leaves as the index in that run's results. Callers therefore pass a fresh copy for each
    // lookup. Zone index -1 asks for the analysis of the whole profile.
    if (GetAnalysisView() == nullptr || m_pVekfile == nullptr)
        return nullptr;
    const SProbePlace* place = FindPlace(probePosition, probeOrder);
    if (place == nullptr)
        return nullptr;
    const int runIndex = place->runIndex;
    const CResultsSet* set = nullptr;
    // A negative run index means the base run; others select an overlay. An overlay may hold fewer
    // results sets than the base run, so the index is checked and the lookup then gives null.
    if (runIndex < 0) {
        set = m_pVekfile->GetResultsSet(resultsSetIndex);
    } else if (const CVekfile* overlay = m_pVekfile->GetOverlay(runIndex);
               overlay != nullptr && resultsSetIndex < overlay->GetResultsSetCount()) {
        set = overlay->GetResultsSet(resultsSetIndex);
    }
    probePosition = place->resultIndex;
    if (set == nullptr)
        return nullptr;
    return FindReflowSetAnalysis(set, type, zoneIndex);
}

void CAnalysisReflowResultsSetGrid::WriteCell(bool probesInRows, int line, int at, const CString& text, bool failed)
{
    const int row = probesInRows ? line : at;
    const int col = probesInRows ? at : line;
    SetValueRange(CGXRange(static_cast<ROWCOL>(row), static_cast<ROWCOL>(col)), text, gxOverride, 0);
    SetPassFailStyle(this, row, col, failed);
}

// Writes one line for each probe, section by section. A result that exists but is not valid gets
// the invalid text, whereas a missing analysis or result leaves the cell as it is. A value that is
// switched off may still be written, since its column or row exists and is merely hidden.
void CAnalysisReflowResultsSetGrid::WriteValues(bool probesInRows)
{
    const CUnitsFormatter& units = *m_pFormatter;
    const CString invalid(units.GetInvalidValueText().c_str());
    const int setIndex = m_pOwner->GetPage() != nullptr ? m_pOwner->GetPage()->GetResultsSetIndex() : 0;
    const int lastLine = probesInRows ? GetRowCount() : GetColCount();
    auto slope = [&](double value) { return CString(units.FormatSlope(value).c_str()); };
    auto time = [&](long long ms) { return CString(units.FormatTime(ms).c_str()); };
    // Starts at the last heading line, so that without any probe the specification still lands on
    // the first line after the headings.
    int lastProbeLine = probesInRows ? 1 : 0;
    ForEachProbeLine(m_nProbeOrder, 0, probesInRows ? 2 : 1, lastLine, m_bSeparatorsPresent != 0,
                     [&](int position, int line, CProbeResult* probe) {
        lastProbeLine = line;
        const bool on = probe->IsEnabled() != 0;
        for (const SSection& section : m_sections) {
            const int start = ValueStart(section, probesInRows);
            if (section.zone >= 0) {
                if (!on)
                    continue;
                const int z = section.zone;
                // The overall and the steepest slope come from the same result, so one lookup
                // serves both and both are written if either is shown.
                if (IsZoneValueShown(z, 0) || IsZoneValueShown(z, 1)) {
                    int index = position;
                    const CAnalysis* analysis = FindReflowAnalysis(index, 5, z, m_nProbeOrder, setIndex);
                    const auto* results = analysis != nullptr
                                              ? dynamic_cast<const CSlopeAnalysisResults*>(analysis->GetResults())
                                              : nullptr;
                    if (const CSlopeResult* result = results != nullptr ? results->GetSlopeResult(index, 0) : nullptr) {
                        const bool valid = result->IsValid() != 0;
                        WriteCell(probesInRows, line, start, valid ? slope(result->GetOverallSlope()) : invalid, false);
                        WriteCell(probesInRows, line, start + 1,
                                  valid ? slope(section.rising ? result->GetSteepestRise() : result->GetSteepestFall())
                                        : invalid,
                                  false);
                    }
                }
                if (IsZoneValueShown(z, 2)) {
                    int index = position;
                    const CAnalysis* analysis = FindReflowAnalysis(index, 15, z, m_nProbeOrder, setIndex);
                    const auto* results = analysis != nullptr
                                              ? dynamic_cast<const CEntryExitAnalysisResults*>(analysis->GetResults())
                                              : nullptr;
                    if (const CEntryExitResult* result = results != nullptr ? results->GetEntry(index, 0) : nullptr)
                        WriteCell(probesInRows, line, start + 2,
                                  result->IsValid() ? CString(units.FormatTemperature(result->GetExitTemperature(), true).c_str())
                                                    : invalid,
                                  false);
                }
                continue;
            }
            if (!m_bGeneralBuilt)
                continue;
            // Six of the twelve items come from the slope analysis of the whole profile, so it is
            // looked up once, and only if at least one of them is shown.
            if (on && (IsItemShown(0) || IsItemShown(1) || IsItemShown(2) || IsItemShown(5) || IsItemShown(6) ||
                       IsItemShown(11))) {
                int index = position;
                const CAnalysis* analysis = FindReflowAnalysis(index, 5, -1, m_nProbeOrder, setIndex);
                const auto* results =
                    analysis != nullptr ? dynamic_cast<const CSlopeAnalysisResults*>(analysis->GetResults()) : nullptr;
                if (const CSlopeResult* result = results != nullptr ? results->GetSlopeResult(index, 0) : nullptr) {
                    const bool valid = result->IsValid() != 0;
                    auto kind = [&](unsigned which) {
                        // Set beforehand so that the formatter gets the unset value, not an
                        // undefined number, if GetValue supplies nothing for this kind.
                        double value = kUnsetValue;
                        result->GetValue(which, value);
                        return slope(value);
                    };
                    WriteCell(probesInRows, line, start + 0, valid ? slope(result->GetSteepestRise()) : invalid, false);
                    WriteCell(probesInRows, line, start + 1,
                              valid ? time(result->GetSteepestRiseTime().GetMilliseconds()) : invalid, false);
                    WriteCell(probesInRows, line, start + 2, valid ? kind(32) : invalid, false);
                    WriteCell(probesInRows, line, start + 5, valid ? kind(8) : invalid, false);
                    WriteCell(probesInRows, line, start + 6, valid ? kind(16) : invalid, false);
                    WriteCell(probesInRows, line, start + 11, valid ? slope(result->GetSteepestFall()) : invalid, false);
                }
            }
            if (on && (IsItemShown(3) || IsItemShown(4))) {
                int index = position;
                const CAnalysis* analysis = FindReflowAnalysis(index, 4, -1, m_nProbeOrder, setIndex);
                const auto* results =
                    analysis != nullptr ? dynamic_cast<const CRiseFallAnalysisResults*>(analysis->GetResults()) : nullptr;
                // The two ranges fill items 3 and 4. An asterisk marks a rise time of the first
                // range whose result carries the mark.
                for (int range = 0; results != nullptr && range < 2; ++range) {
                    const CRiseFallResult* result = results->GetResult(index, range);
                    if (result == nullptr)
                        continue;
                    CString text = invalid;
                    if (result->IsValid()) {
                        text = time(result->GetRiseTime().GetMilliseconds());
                        if (range == 0 && result->IsRiseMarked())
                            text += "*";
                    }
                    WriteCell(probesInRows, line, start + 3 + range, text, false);
                }
            }
            if (on && (IsItemShown(7) || IsItemShown(9))) {
                int index = position;
                const CAnalysis* analysis = FindReflowAnalysis(index, 3, -1, m_nProbeOrder, setIndex);
                const auto* results = analysis != nullptr
                                          ? dynamic_cast<const CTimeAtMeasurementAnalysisResults*>(analysis->GetResults())
                                          : nullptr;
                // The two levels are not neighbours in the table: level 0 is item 7 and level 1 is
                // item 9, with the peak temperature between them. Only level 0 is checked for an
                // alarm.
                for (int level = 0; results != nullptr && level < 2; ++level) {
                    if (!IsItemShown(level == 0 ? 7 : 9))
                        continue;
                    const CTimeAtMeasurementResult* result = results->GetResult(index, level, 0);
                    if (result == nullptr)
                        continue;
                    const bool valid = result->IsValid() != 0;
                    WriteCell(probesInRows, line, start + (level == 0 ? 7 : 9),
                              valid ? time(result->GetTime().GetMilliseconds()) : invalid,
                              valid && level == 0 && IsTimeResultInAlarm(result, analysis->GetParameters()));
                }
            }
            // Enabled is not asked here, unlike in the groups above: the delta T belongs to the
            // run and is written at the run's first probe, even when that probe is disabled. The
            // peak temperature tests it separately below.
            if (IsItemShown(8) || IsItemShown(kReflowDeltaT)) {
                int index = position;
                const CAnalysis* analysis = FindReflowAnalysis(index, 2, -1, m_nProbeOrder, setIndex);
                const auto* results = analysis != nullptr
                                          ? dynamic_cast<const CMaximumMinimumAnalysisResults*>(analysis->GetResults())
                                          : nullptr;
                if (results != nullptr && on && IsItemShown(8))
                    if (const CMaximumMinimumResult* result = results->GetResult(index, 0)) {
                        const bool valid = result->IsValid() != 0;
                        WriteCell(probesInRows, line, start + 8,
                                  valid ? CString(units.FormatTemperature(result->GetMaximum(), true).c_str()) : invalid,
                                  valid && IsMaximumResultInAlarm(result, analysis->GetParameters(), analysis->GetFlags()));
                    }
                // The index is now the one within the run's results, so 0 is met once for each
                // run, at the line where its merged cell begins. The order test is the same as in
                // the Build methods.
                if (results != nullptr && index == 0 && IsItemShown(kReflowDeltaT) &&
                    (m_nProbeOrder == 1 || m_pVekfile->GetRunCount(true) <= 1))
                    WriteDeltaT(probesInRows, line, start + kReflowDeltaT, *analysis);
            }
        }
    });
    // The specification is not a probe line, so the walk above does not reach it; it follows the
    // last probe.
    if (m_bSpecificationLine)
        FillSpecification(probesInRows, lastProbeLine + 1);
}

// Writes a run's spread of peak temperatures into its first line and merges the cell over the
// run's lines. With probes in rows the cell is a range control that names the hottest and coldest
// probes; with probes in columns it is plain text.
void CAnalysisReflowResultsSetGrid::WriteDeltaT(bool probesInRows, int line, int at, const CAnalysis& analysis)
{
    const auto* results = dynamic_cast<const CMaximumMinimumAnalysisResults*>(analysis.GetResults());
    const CVekfile* own = analysis.GetVekfile();
    if (results == nullptr)
        return;
    const int runLines = own != nullptr ? own->CountProbesOfType(0) : 0;
    const double difference = results->GetSpread(0);
    const auto r = static_cast<DWORD>(probesInRows ? line : at);
    const auto c = static_cast<DWORD>(probesInRows ? at : line);
    if (probesInRows) {
        const int highs = results->GetSpreadHighProbeCount(0);
        const int lows = results->GetSpreadLowProbeCount(0);
        const int high = results->GetSpreadHighProbe(0, 0);
        const int low = results->GetSpreadLowProbe(0, 0);
        // A range needs two different probes. If the highest and the lowest are the same or
        // absent, no control is made, but the cell is still merged.
        if (highs > 0 && lows > 0 && high >= 0 && low >= 0 && high != low) {
            SetValueRange(CGXRange(r, c), CString(), gxOverride, 0);
            // The results count probes from 0 and the control is given numbers from 1, hence the +
            // 1 here and in the loops below.
            MakeCellARange(r, c, low + 1, 0.0, high + 1, 0.0, static_cast<WORD>(m_pFormatter->GetTemperatureDecimals()));
            SetRangeMode(r, c, 5);
            // Starts at 1 because the first probe is already in the control; the others share the
            // same extreme.
            for (int i = 1; i < highs; ++i)
                AddRangeMaximumRow(r, c, results->GetSpreadHighProbe(0, i) + 1, 2);
            for (int i = 1; i < lows; ++i)
                AddRangeMinimumRow(r, c, results->GetSpreadLowProbe(0, i) + 1, 2);
            if (!IsUnsetSample(difference))
                SetRangeSingleValue(r, c, m_pFormatter->GetTemperatureUnit() == 1 ? difference * 9.0 / 5.0 : difference, 2);
            SetPassFailStyle(this, static_cast<int>(r), static_cast<int>(c), false);
        }
        if (runLines > 0)
            SetCoveredCellsRowCol(r, c, r + static_cast<DWORD>(runLines) - 1, c, 0);
        return;
    }
    SetValueRange(CGXRange(r, c), CString(m_pFormatter->FormatTemperatureDifference(difference, true).c_str()), gxOverride, 0);
    SetPassFailStyle(this, static_cast<int>(r), static_cast<int>(c), false);
    if (runLines > 0)
        SetCoveredCellsRowCol(r, c, r, c + static_cast<DWORD>(runLines) - 1, 0);
}

// Goes through the shown runs in the order of their lines, the base run first and then the visible
// overlays, and stops at the cell where each run's delta T begins. It hides the value of a run
// that has too few probes to give a difference.
void CAnalysisReflowResultsSetGrid::BlankPeakDifference(bool probesInRows, int at)
{
    int line = probesInRows ? 2 : 1;
    const int lastLine = probesInRows ? GetRowCount() : GetColCount();
    auto visit = [&](const CVekfile* each) {
        if (m_bSeparatorsPresent && IsSeparator(line))
            ++line;
        if (each == nullptr || line > lastLine)
            return;
        const auto r = static_cast<DWORD>(probesInRows ? line : at);
        const auto c = static_cast<DWORD>(probesInRows ? at : line);
        if (each->CountProbesOfType(0, false, true) < 2) {
            if (probesInRows)
                SetValueRange(CGXRange(r, c), CString(), gxOverride, 0);
            // Text and background get the same colour, which also hides a text that was not erased
            // when probes are in columns.
            SetCellBackgroundColor(r, c, kResultGridBlankColour);
            SetCellTextColor(r, c, kResultGridBlankColour);
        } else {
            SetPassFailStyle(this, static_cast<int>(r), static_cast<int>(c), false);
            SetCellTextColor(r, c, RGB(0, 0, 0));
        }
        // Moves on by the run's full probe count, not by the narrower count tested above, because
        // disabled probes keep their lines. A base run of 4 probes from row 2 puts the first
        // overlay at row 6.
        line += each->CountProbesOfType(0);
    };
    if (m_pVekfile->IsBaseRunShown())
        visit(m_pVekfile);
    for (int i = 0; i < m_pVekfile->GetOverlayCount(); ++i)
        if (m_pVekfile->IsOverlayVisible(i))
            visit(m_pVekfile->GetOverlay(i));
}

// Fills the extra line with the targets and limits of the general block and blanks the items that
// have none. Nothing is written if the line lies outside the grid or the block was not built.
void CAnalysisReflowResultsSetGrid::FillSpecification(bool probesInRows, int line)
{
    if (line > (probesInRows ? GetRowCount() : GetColCount()))
        return;
    const SSection* profile = nullptr;
    for (const SSection& section : m_sections)
        if (section.zone < 0)
            profile = &section;
    if (profile == nullptr || !m_bGeneralBuilt)
        return;
    const int start = ValueStart(*profile, probesInRows);
    const int setIndex = m_pOwner->GetPage() != nullptr ? m_pOwner->GetPage()->GetResultsSetIndex() : 0;
    auto analysisOf = [&](int type) {
        // Position 0 is enough, since the parameters are read here and not a probe's results.
        int index = 0;
        return FindReflowAnalysis(index, type, -1, m_nProbeOrder, setIndex);
    };
    if (IsItemShown(7))
        if (const CAnalysis* timeAt = analysisOf(3))
            if (const auto* parameters = dynamic_cast<const CTimeAtMeasurementAnalysisParameters*>(timeAt->GetParameters()))
                WriteCell(probesInRows, line, start + 7,
                          CString(m_pFormatter->FormatTime(parameters->GetReferenceTime().GetMilliseconds()).c_str()), false);
    if (IsItemShown(8))
        if (const CAnalysis* maxMin = analysisOf(2))
            if (const auto* parameters = dynamic_cast<const CMaximumMinimumAnalysisParameters*>(maxMin->GetParameters()))
                // The peak the set was built to aim for (the prediction's
                // target), in the user's unit.
                WriteCell(probesInRows, line, start + 8,
                          CString(m_pFormatter->FormatTemperature(parameters->GetTargetPeak()).c_str()), false);
    bool limitsRead = false;
    double positive = 0.0, negative = 0.0;
    if (const CAnalysis* slopeAnalysis = analysisOf(5); slopeAnalysis != nullptr && slopeAnalysis->GetParameters() != nullptr) {
        const CAnalysisParameters* parameters = slopeAnalysis->GetParameters();
        limitsRead = true;
        // Picks the slope limits out of the alarms: type 1 goes to the steepest rise and type 2 to
        // the steepest fall. If several alarms match, the last one counts.
        for (int i = 0; i < parameters->GetAlarmParametersCount(); ++i) {
            const auto* alarm = dynamic_cast<const CAlarmParametersDouble*>(parameters->GetAlarmParameters(i));
            if (alarm == nullptr || alarm->GetValueKind() != 0)
                continue;
            if (alarm->GetAlarmType() == 1)
                positive = alarm->GetValue();
            else if (alarm->GetAlarmType() == 2)
                negative = alarm->GetValue();
        }
        // Zero stands for no limit. If only one of the two is set, both cells are written and the
        // other shows a slope of 0.
        if (positive != 0.0 || negative != 0.0) {
            WriteCell(probesInRows, line, start + 0, CString(m_pFormatter->FormatSlope(positive).c_str()), false);
            WriteCell(probesInRows, line, start + 11, CString(m_pFormatter->FormatSlope(negative).c_str()), false);
        }
    }
    // True only if the parameters were read and hold no limit; the cells of the steepest rise and
    // fall then join the blanked ranges. Without a slope analysis they are left as they are.
    const bool wide = limitsRead && positive == 0.0 && negative == 0.0;
    auto blank = [&](int from, int to) {
        const int a = start + from, b = start + to;
        const auto top = static_cast<ROWCOL>(probesInRows ? line : a);
        const auto left = static_cast<ROWCOL>(probesInRows ? a : line);
        const auto bottom = static_cast<ROWCOL>(probesInRows ? line : b);
        const auto right = static_cast<ROWCOL>(probesInRows ? b : line);
        SetStyleRange(CGXRange(top, left, bottom, right),
                      CGXStyle().SetInterior(kResultGridBlankColour).SetTextColor(kResultGridBlankColour), gxOverride, 0);
        SetCoveredCellsRowCol(top, left, bottom, right, 0);
    };
    // Items 6, 7 and 8 stay outside both ranges. With the block's values starting at column 9,
    // limits present blank columns 10 to 14 and 18 to 19; without limits the ranges are 9 to 14
    // and 18 to 20.
    blank(wide ? 0 : 1, 5);
    blank(9, wide ? 11 : 10);
}

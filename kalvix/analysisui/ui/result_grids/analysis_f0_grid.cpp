/*
 * Fills a results grid with F0 values, decimal reductions, C0 values and C0 to F0 ratios for the
 * probes of a run and its overlays. FillGrid and UpdateValues both begin with Prepare, which loads
 * the analyses, parameters and option flags that the other methods rely on. Build then lays out
 * m_lines, one entry per value line with its place in the grid, and writes the headings around
 * them. WriteValues walks that list for each probe, so a refresh through UpdateValues writes into
 * the layout left by the last Build. The value lines are columns when the probes are in rows, and
 * rows when the probes are in columns.
 */
#include "kalvix/analysisui/ui/result_grids/analysis_f0_grid.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/display/lethality_description.h"
#include "kalvix/analysis/results/f0_analysis_results.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/analysisui/ui/analysis_view_options.h"
#include "kalvix/analysisui/ui/analysis_view_page_item.h"
#include "kalvix/analysisui/ui/result_grids/grid_formatting.h"
#include "kalvix/controls/ui/grids/grid_text_measure.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/f0_analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/zone_calculation.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"

namespace {
// These type numbers serve both to find an analysis in a run and to find its parameters in the
// recipe.
constexpr int kF0Type = 10;
constexpr int kC0Type = 24;
// The two width resources are lists read by index. Entry 0 is the label column in both; the later
// entries are the value columns in the first list and the probe columns in the second.
constexpr unsigned IDS_F0_ROW_WIDTHS = 33503;
constexpr unsigned IDS_F0_COLUMN_WIDTHS = 33504;
constexpr unsigned IDS_F0_OVER_LIMIT = 33719;
} // namespace

CAnalysisF0Grid::CAnalysisF0Grid(CAnalysisViewPageItem* owner, const CProbeColors* probeColours,
                                 CAnalysisViewOptions* viewOptions, QObject* notifyWnd)
    : CAnalysisGrid(owner, probeColours, viewOptions, notifyWnd)
{
    m_bProbeLabels = 1;
}

// Reloads every pointer and flag from the owner and the run, so nothing is carried over from an
// earlier fill. On false some members may already be changed while others are not, so the callers
// stop before they touch the grid.
bool CAnalysisF0Grid::Prepare()
{
    if (m_pOwner == nullptr || m_pVekfile == nullptr || m_pUnitsFormatter == nullptr)
        return false;
    m_pF0Analysis = m_pOwner->GetAnalysis();
    // The C0 analysis must exist even when its column is switched off, as its options and flags
    // decide below whether the column is shown.
    m_pC0Analysis = m_pVekfile->FindAnalysis(kC0Type, 0, 0);
    const CProcessFile* file = m_pVekfile->GetProcessFile();
    if (m_pF0Analysis == nullptr || m_pC0Analysis == nullptr || file == nullptr || file->GetOven() == nullptr ||
        file->GetRecipe() == nullptr)
        return false;
    // Both analyses keep their parameters in the same class; a missing entry or one of another
    // class gives null from the cast and ends the preparation.
    m_pF0Parameters = dynamic_cast<CF0AnalysisParameters*>(file->GetRecipe()->FindAnalysisParameters(kF0Type, 0));
    m_pC0Parameters = dynamic_cast<CF0AnalysisParameters*>(file->GetRecipe()->FindAnalysisParameters(kC0Type, 0));
    if (m_pF0Parameters == nullptr || m_pC0Parameters == nullptr)
        return false;
    const auto* f0Options = dynamic_cast<const CF0AnalysisDisplayOptions*>(m_pF0Analysis->GetDisplayOptions());
    const auto* c0Options = dynamic_cast<const CF0AnalysisDisplayOptions*>(m_pC0Analysis->GetDisplayOptions());
    // Without display options of the expected class each part counts as shown; C0 still needs its
    // analysis flag as well.
    m_bDecimal = f0Options == nullptr || f0Options->GetDecimalReductionShown();
    // The cook value is calculated only while its analysis is switched on
    // (the options' cook value setting): a switched-off one has no column.
    m_bC0 = (c0Options == nullptr || c0Options->GetTemperatureValueShown()) && (m_pC0Analysis->GetFlags() & 1u) != 0;
    m_bRatio = c0Options == nullptr || c0Options->GetC0ToF0RatioShown();
    m_nProbeOrder = m_pF0Analysis->GetDisplayOptions() != nullptr ? m_pF0Analysis->GetDisplayOptions()->GetSortBy() : 1;
    m_bNoLimit = m_pF0Analysis->HasActiveAlarms() == 0;
    m_bC0NoLimit = m_pC0Analysis->HasActiveAlarms() == 0;
    // The limit with the user's digit grouping ("1,000,000").
    m_strOverLimitTip = LoadText(IDS_F0_OVER_LIMIT) + " " +
                        CString(m_pUnitsFormatter->FormatLong(static_cast<long long>(kLargestShown), kNumGroup).c_str());
    return true;
}

// Picks the text by value kind, by layout and, for F0 and the ratio, by the pasteurisation option.
// The minutes unit name is filled into the F0 and C0 headings only, as decimal reductions and
// ratios are plain numbers. Any kind not named in the switch gets the ratio heading.
CString CAnalysisF0Grid::Heading(ECellKind kind, bool probesInRows) const
{
    const bool pasteurisation = m_pViewOptionsAtCreate != nullptr && m_pViewOptionsAtCreate->m_bShowPuForFo;
    const CString minutes(m_pUnitsFormatter->GetTimeUnitName(true, 2, true).c_str());
    switch (kind) {
    case kCellF0:
        return FormatText(probesInRows ? (pasteurisation ? 33903 : 33501) : (pasteurisation ? 33904 : 33505), minutes);
    case kCellDecimal: return LoadText(probesInRows ? 33502 : 33506);
    case kCellC0: return FormatText(probesInRows ? 24077 : 24078, minutes);
    default: return LoadText(pasteurisation ? 24092 : 24079);
    }
}

// Sets are counted from 0 in the code and from 1 on screen, so set 0 reads "#1." and its name.
// With the probes in columns the description is joined to the title, which has the whole row; with
// the probes in rows Build writes it separately, and only for the whole run.
CString CAnalysisF0Grid::SetTitle(int set, bool probesInRows) const
{
    CString title;
    title.Format("#%d. %s", set + 1, m_pF0Parameters->GetLethalityName(set).GetString());
    if (!probesInRows)
        title += " " + FormatLethalityDescription(*m_pF0Parameters, set, true, m_bDecimal ? 2 : 1);
    if (m_bNoLimit)
        title += CString(" - ") + kLethalityNoLimitText;
    return title;
}

// The width is the number of grid columns the text may cover. A single column has room for the
// reference temperature alone, so the full description is kept for two columns or for a title that
// runs across the probes.
CString CAnalysisF0Grid::FormatLethalityDescription(const CF0AnalysisParameters& parameters, int set,
                                                    bool columnsLayout, int width) const
{
    if (!columnsLayout && width == 1) {
        const CString reference(
            m_pUnitsFormatter->FormatDegreesC(parameters.GetReferenceTemperature(set).GetCelsius(), true, 2).c_str());
        return FillArguments(LoadText(33521), {reference});
    }
    // The leading :: is needed: inside the class the bare name finds this member and hides the
    // free function of the same name.
    return CString(::FormatLethalityDescription(*m_pUnitsFormatter, parameters, set, m_bDecimal != 0).c_str());
}

CString CAnalysisF0Grid::FormatC0Description(bool columnsLayout, int width) const
{
    const CString reference(
        m_pUnitsFormatter->FormatDegreesC(m_pC0Parameters->GetReferenceTemperature(0).GetCelsius(), true, 2).c_str());
    // With the probes in rows, fewer than three columns get the reference temperature alone; the z
    // value is added from three columns on.
    if (!columnsLayout && width < 3)
        return FillArguments(LoadText(33521), {reference});
    std::string z;
    // A z value is a difference between temperatures, not a temperature: 10 °C as a difference is
    // 18 °F, while as a reading it would be 50 °F. It therefore goes through the difference
    // formatter.
    m_pUnitsFormatter->FormatTemperatureDifferenceEx(z, m_pC0Parameters->GetZValue(0).GetCelsius(), false, false, true, 2);
    return FillArguments(LoadText(33923), {reference, CString(z.c_str())});
}

CString CAnalysisF0Grid::C0Title(bool columnsLayout, int width) const
{
    return m_pC0Parameters->GetLethalityName(0) + " " + FormatC0Description(columnsLayout, width);
}

// Translates a grid position into a run and a result index, then reads the requested analysis type
// from that same run. This is how the F0 and C0 values of one probe line come from the same probe.
// Null comes back when the position, the overlay, its analysis or its results are not found, and
// WriteValues then leaves the cell unwritten.
const CF0Result* CAnalysisF0Grid::GetF0Result(int probeOrder, int position, int zone, int set, int analysisType)
{
    int runIndex = -1, resultIndex = 0;
    // A negative run index means the base run if an analysis was found, and an unknown position if
    // not. Both have to be tested, since the index alone cannot tell the two apart.
    if (FindPositionAnalysis(position, probeOrder, runIndex, resultIndex) == nullptr && runIndex < 0)
        return nullptr;
    const CAnalysis* analysis = nullptr;
    if (runIndex < 0)
        analysis = analysisType == kC0Type ? m_pC0Analysis : m_pF0Analysis;
    else if (const CVekfile* overlay = m_pVekfile->GetOverlay(runIndex))
        analysis = overlay->FindAnalysis(analysisType, 0, 0);
    const auto* results = analysis != nullptr ? dynamic_cast<const CF0AnalysisResults*>(analysis->GetResults()) : nullptr;
    return results != nullptr ? results->GetResultAt(resultIndex, zone, set) : nullptr;
}

// Writes a time in minutes and returns whether it lies within the range that can be shown. The
// decimal reduction and ratio cells take that answer, so that they do not show a figure derived
// from a value the grid itself withholds.
bool CAnalysisF0Grid::WriteLethalityCell(CGXGrid* grid, int row, int col, const CF0Result* result, bool cookValue)
{
    const CString invalid(m_pUnitsFormatter->GetInvalidValueText().c_str());
    const auto r = static_cast<ROWCOL>(row);
    const auto c = static_cast<ROWCOL>(col);
    if (result == nullptr || !result->IsValid()) {
        grid->SetValueRange(CGXRange(r, c), invalid, gxOverride, 0);
        SetPassFailStyle(grid, row, col, false);
        // True has no effect on the dependent cells here, because they test the validity of the
        // result themselves.
        return true;
    }
    // Flags 1 and 2 belong to the time and flags 4 and 8 to the decimal reductions, so one of the
    // two cells can fail while the other passes.
    const bool failed = result->AreAlarmFlagsSet(1) || result->AreAlarmFlagsSet(2);
    // The time is held in milliseconds: 90000 becomes 1.5 minutes.
    const double minutes = static_cast<double>(result->GetFTime().GetMilliseconds()) / 60000.0;
    bool inRange = true;
    if (minutes >= 0.0 && minutes <= kLargestShown) {
        grid->SetValueRange(CGXRange(r, c), CString(m_pUnitsFormatter->FormatValue(minutes, 2).c_str()), gxOverride, 0);
    } else {
        // Only a value that is too large gets the tooltip with the limit; a negative one shows the
        // invalid text without it. The failed state is still applied below in both cases.
        if (minutes > kLargestShown)
            grid->SetCellTooltip(r, c, TRUE, m_strOverLimitTip.GetString());
        grid->SetValueRange(CGXRange(r, c), invalid, gxOverride, 0);
        inRange = false;
    }
    WriteJudgedStyle(grid, row, col, failed, cookValue ? m_bC0NoLimit : m_bNoLimit);
    return inRange;
}

void CAnalysisF0Grid::WriteDecimalReductionCell(CGXGrid* grid, int row, int col, const CF0Result* result,
                                                bool valueInRange)
{
    const CString invalid(m_pUnitsFormatter->GetInvalidValueText().c_str());
    const auto r = static_cast<ROWCOL>(row);
    const auto c = static_cast<ROWCOL>(col);
    if (result == nullptr || !result->IsValid()) {
        grid->SetValueRange(CGXRange(r, c), invalid, gxOverride, 0);
        SetPassFailStyle(grid, row, col, false);
        return;
    }
    const bool failed = result->AreAlarmFlagsSet(4) || result->AreAlarmFlagsSet(8);
    const double reductions = result->GetDecimalReductions();
    // The invalid text stands unless the time was in range and the reductions are too. When the
    // time was out of range, its own cell already carries any tooltip, so none is added here.
    CString text = invalid;
    if (valueInRange && reductions >= 0.0 && reductions <= kLargestShown)
        text = CString(m_pUnitsFormatter->FormatValue(reductions, 2).c_str());
    else if (valueInRange && reductions > kLargestShown)
        grid->SetCellTooltip(r, c, TRUE, m_strOverLimitTip.GetString());
    grid->SetValueRange(CGXRange(r, c), text, gxOverride, 0);
    WriteJudgedStyle(grid, row, col, failed, m_bNoLimit);
}

void CAnalysisF0Grid::WriteJudgedStyle(CGXGrid* grid, int row, int col, bool failed, bool noLimit)
{
    // A value no limit judges is not shown passed: it keeps the grid's own
    // colour (an F0 set's title says why).
    if (noLimit && !failed) {
        SetStatusStyle(grid, row, col, kResultUnjudged);
        return;
    }
    SetPassFailStyle(grid, row, col, failed);
}

// Needs both results valid and both times in range; otherwise the invalid text is written. No
// alarm flag is read for a ratio, so it is never styled as failed.
void CAnalysisF0Grid::WriteRatioCell(CGXGrid* grid, int row, int col, const CF0Result* c0Result, bool c0InRange,
                                     const CF0Result* f0Result, bool f0InRange)
{
    CString text(m_pUnitsFormatter->GetInvalidValueText().c_str());
    if (c0Result != nullptr && f0Result != nullptr && c0Result->IsValid() && f0Result->IsValid() && c0InRange &&
        f0InRange) {
        text = CString(m_pUnitsFormatter->FormatValue(c0Result->GetFRatio(f0Result->GetFTime()), 4).c_str());
    }
    grid->SetValueRange(CGXRange(static_cast<ROWCOL>(row), static_cast<ROWCOL>(col)), text, gxOverride, 0);
    SetPassFailStyle(grid, row, col, false);
}

void CAnalysisF0Grid::FillGrid()
{
    if (!Prepare())
        return;
    // The former lock state is kept and put back at the end, so a caller that has already locked
    // the grid keeps its lock.
    const BOOL locked = LockUpdate(TRUE);
    EnableGridTooltips(TRUE);
    // The grid is emptied first, so a calculation type that matches none of the branches below
    // leaves it without value lines.
    SetRowCount(0, 0);
    SetColCount(0, 0);
    const CZoneCalculation& zones = m_pF0Parameters->GetZoneCalculation();
    const bool rows = GetOrientation() == 1;
    if (zones.GetCalculationType() == 1) {
        Build(rows, 1, false, 0);
    } else if (zones.GetCalculationType() == 2) {
        int first = 0, last = 0;
        zones.GetRange(first, last, 0);
        // In range mode this zone number serves the heading only; the results of a range are read
        // at zone index 0, like those of the whole run.
        Build(rows, 1, true, m_pVekfile->GetOven()->GetHeatedZoneIndex(first) - 1);
    } else if (zones.GetCalculationType() == 0) {
        // One group per oven zone; the -1 marks that no single zone was chosen, which Build
        // requires for its per-zone layout.
        Build(rows, m_pVekfile->GetOven()->GetZoneCount(0, 1), false, -1);
    }
    LockUpdate(locked);
    ResizeToParent(this, 0, 0);
    Redraw();
}

int CAnalysisF0Grid::UpdateValues()
{
    if (!Prepare())
        return 0;
    RefreshForCalculation(*m_pF0Parameters, {1, 2}, [&](bool probesInRows) { WriteValues(probesInRows, true); });
    return 1;
}

// Three layouts are asked for: the whole run (one group, zone 0), a zone range (one group, range
// mode) and each zone (one group per zone, zone -1). It works in two passes: first every line gets
// its number, then the grid is sized and the cells are written, since the size depends on the last
// number.
void CAnalysisF0Grid::Build(bool probesInRows, int groups, bool rangeMode, int rangeZone)
{
    const int sets = m_pF0Parameters->GetLethalityParametersCount();
    const int w = m_bDecimal ? 2 : 1;
    const int t = m_pVekfile->CountProbesOfType(0, true);
    const bool perZone = rangeZone < 0 && !rangeMode && groups > 0 && m_pF0Parameters->GetZoneCalculation().GetCalculationType() == 0;
    m_lines.clear();
    // Lay the value lines out: per group, the sets (with a spacer between
    // them in the whole-run layout), then C0 and the ratios.
    int at = 1;
    std::vector<std::pair<int, int>> groupSpans;
    std::vector<int> spacers;
    for (int g = 0; g < groups; ++g) {
        // Across, a zone (or range) has a title line first.
        const int groupStart = at + (!probesInRows && (perZone || rangeMode) ? 1 : 0);
        at = groupStart;
        for (int s = 0; s < sets; ++s) {
            if (!probesInRows)
                ++at;   // the set's title line
            // The order of these entries matters: WriteValues reads a set's F0 before its decimal
            // reductions, and all F0 values and C0 before the ratios of the same zone.
            m_lines.push_back({kCellF0, s, perZone ? g : 0, at++});
            if (m_bDecimal)
                m_lines.push_back({kCellDecimal, s, perZone ? g : 0, at++});
            if (probesInRows && !perZone && s + 1 < sets)
                spacers.push_back(at++);
        }
        if (m_bC0) {
            if (probesInRows && !perZone && sets > 0)
                spacers.push_back(at++);
            if (!probesInRows)
                ++at;   // the C0 title line
            m_lines.push_back({kCellC0, 0, perZone ? g : 0, at++});
            if (m_bRatio)
                for (int s = 0; s < sets; ++s)
                    m_lines.push_back({kCellRatio, s, perZone ? g : 0, at++});
        }
        // The span leaves out the zone's title line, which sits one before its first line; the
        // title code below counts on that.
        groupSpans.emplace_back(groupStart, at - 1);
        if (probesInRows && g + 1 < groups)
            spacers.push_back(at++);
    }
    const int lastLine = at - 1;
    // Row 0 is not part of the row count, so the three heading rows 0 to 2 add only 2. With 4
    // probes the count is 6 and the probes fill rows 3 to 6.
    const int headerLines = probesInRows ? 2 : 0;
    if (probesInRows) {
        SetRowCount(static_cast<ROWCOL>(t + headerLines), 0);
        SetColCount(static_cast<ROWCOL>(std::max(0, lastLine)), 0);
    } else {
        SetRowCount(static_cast<ROWCOL>(std::max(0, lastLine)), 0);
        SetColCount(static_cast<ROWCOL>(t), 0);
    }
    ClearGrid(this);
    HideAllCells(this, false);
    MakeCellStatic(0, 0, LoadText(IDS_RESULT_GRID_PROBE_HEADER).GetString());
    if (probesInRows) {
        SetRowHeight(0, 15);
        SetRowHeight(1, 15);
        SetRowHeight(2, 35);
        SetCoveredCellsRowCol(0, 0, 2, 0, 0);
        SetColWidth(0, ResourceListInt(IDS_F0_ROW_WIDTHS, 0, 70));
    } else {
        SetRowHeight(0, 50);
        SetColWidth(0, ResourceListInt(IDS_F0_COLUMN_WIDTHS, 0, 150));
        for (int c = 1; c <= t; ++c)
            SetColWidth(c, ResourceListInt(IDS_F0_COLUMN_WIDTHS, 1, 80));
    }
    for (int spacer : spacers)
        MakeSpacerBlock(0, spacer, t + headerLines, spacer, this);
    for (size_t g = 0; g < groupSpans.size(); ++g) {
        if (perZone || rangeMode) {
            const CString zoneTitle = GetZoneText(rangeMode ? rangeZone : static_cast<int>(g), 0, 1, -1);
            if (probesInRows) {
                MakeCellStatic(0, static_cast<DWORD>(groupSpans[g].first), zoneTitle.GetString());
                SetCoveredCellsRowCol(0, static_cast<ROWCOL>(groupSpans[g].first), 0, static_cast<ROWCOL>(groupSpans[g].second), 0);
            } else {
                const int title = groupSpans[g].first - 1;
                MakeCellStatic(static_cast<DWORD>(title), 0, zoneTitle.GetString());
                SetCoveredCellsRowCol(static_cast<ROWCOL>(title), 0, static_cast<ROWCOL>(title), static_cast<ROWCOL>(t), 0);
                SetCellTextFormatting(static_cast<DWORD>(title), 0, 1);
            }
        }
    }
    for (const SValueLine& line : m_lines) {
        const auto l = static_cast<DWORD>(line.line);
        if (probesInRows) {
            MakeCellAHeader(2, l, Heading(line.kind, true).GetString());
            SetCellTextFormatting(2, l, 1);
            if (line.kind == kCellF0 || line.kind == kCellC0) {
                const int span = line.kind == kCellF0 ? w : 1 + (m_bRatio ? sets : 0);
                // The C0 description's width: its block, and the spacer
                // before it in the whole-run layout; per zone its columns.
                const int c0Width = perZone ? (m_bRatio ? sets + 1 : 1) : span + (sets > 0 ? 1 : 0);
                const CString title = line.kind == kCellF0 ? SetTitle(line.set, true) : C0Title(false, c0Width);
                // A zone or range title takes row 0 and pushes the set titles down to row 1, which
                // leaves no row for the description.
                const int titleRow = perZone || rangeMode ? 1 : 0;
                MakeCellStatic(static_cast<DWORD>(titleRow), l, title.GetString());
                SetCellTooltip(static_cast<DWORD>(titleRow), l, TRUE, title.GetString());
                if (span > 1)
                    SetCoveredCellsRowCol(static_cast<ROWCOL>(titleRow), l, static_cast<ROWCOL>(titleRow), l + span - 1, 0);
                // The whole run: the set's description in the row under its
                // title.
                if (line.kind == kCellF0 && titleRow == 0) {
                    const CString description = FormatLethalityDescription(*m_pF0Parameters, line.set, false, w);
                    MakeCellAHeader(1, l, description.GetString());
                    SetCellTextFormatting(1, l, 1);
                    SetCellTooltip(1, l, TRUE, description.GetString());
                    if (span > 1)
                        SetCoveredCellsRowCol(1, l, 1, l + span - 1, 0);
                }
            }
            // Replaces the plain heading written above, because there is one ratio per set and the
            // number tells them apart.
            if (line.kind == kCellRatio) {
                CString heading;
                heading.Format("#%d. %s", line.set + 1, Heading(kCellRatio, true).GetString());
                MakeCellAHeader(2, l, heading.GetString());
            }
            const bool value = line.kind == kCellF0 || line.kind == kCellC0;
            // Entries 1 and 2 of the list apply under a zone or range title, 3 and 4 to the whole
            // run; the second of each pair is for decimal reductions and ratios.
            SetColWidth(line.line, ResourceListInt(IDS_F0_ROW_WIDTHS, (perZone || rangeMode ? 1 : 3) + (value ? 0 : 1), 95));
        } else {
            CString heading = Heading(line.kind, false);
            if (line.kind == kCellRatio)
                heading.Format("#%d. %s", line.set + 1, Heading(kCellRatio, false).GetString());
            MakeCellStatic(l, 0, heading.GetString());
            if (line.kind == kCellF0 || line.kind == kCellC0) {
                const CString title = line.kind == kCellF0 ? SetTitle(line.set, false) : C0Title(true, 1);
                // The row before the value was left free for this title when the lines were
                // numbered.
                MakeCellStatic(l - 1, 0, title.GetString());
                SetCoveredCellsRowCol(l - 1, 0, l - 1, static_cast<ROWCOL>(t), 0);
                SetCellTextFormatting(l - 1, 0, 1);
                SetCellTooltip(l - 1, 0, TRUE, title.GetString());
            }
        }
    }
    if (t > 0 && lastLine > 0) {
        if (probesInRows)
            SetCellsHorizontalAlignment(3, 1, static_cast<DWORD>(t + 2), static_cast<DWORD>(lastLine), 2);
        else
            SetCellsHorizontalAlignment(1, 1, static_cast<DWORD>(lastLine), static_cast<DWORD>(t), 2);
    }
    AddProbeButtons({.grid = this, .probesInRows = probesInRows ? 1 : 0, .firstRow = probesInRows ? 3 : 0,
                     .firstCol = probesInRows ? 0 : 1, .probeOrder = m_nProbeOrder, .includeOverlays = 1,
                     .measurementType = 0, .unitKind = 0, .unitOnSecondLine = 0});
    WriteValues(probesInRows, false);
    EnableAllCells(FALSE);
    EnableColSizing(FALSE);
    EnableRowSizing(FALSE);
    EnableCellSelection(FALSE);
    // When the base run is hidden its probes take no lines. With 4 base probes in rows and probe
    // order 1, the separators start at row 7, just after rows 3 to 6.
    const int base = m_pVekfile->IsBaseRunShown() ? m_pVekfile->CountProbesOfType(0) : 0;
    if (probesInRows) {
        if (lastLine > 0)
            EnableCells(DWORD(0), DWORD(0), DWORD(2), static_cast<DWORD>(lastLine), FALSE);
        ShadeDisabledProbeRows(this, m_pVekfile, m_nProbeOrder, 3, 0);
        SetFrozenRows(2);
        AddRunSeparators(this, m_nProbeOrder == 1 ? base + 3 : 3, 1, m_nProbeOrder, 0, 0);
    } else {
        EnableCells(DWORD(0), DWORD(0), static_cast<DWORD>(GetRowCount()), DWORD(0), FALSE);
        ShadeDisabledProbeColumns(this, m_pVekfile, m_nProbeOrder, 1, 0);
        AddRunSeparators(this, m_nProbeOrder == 1 ? base + 1 : 1, 0, m_nProbeOrder, 0, 0);
        // The label column is fitted to its contents first; the widening for long titles measures
        // the resulting widths and must come after it.
        AutoSizeColumn(this, 0);
        FitTitlesAcrossTheProbes(t);
    }
}

void CAnalysisF0Grid::FitTitlesAcrossTheProbes(int lastColumn)
{
    // A set's title and the cook value's run across the probes' columns:
    // where one is wider, the label column takes what it lacks, so that the
    // title shows whole ("... D 00:12.60)", not cut after the "D").
    constexpr int kTitleMargin = 8;
    // Column 0 counts towards the span, as the titles start there. A title of 400 with the margin
    // of 8 over columns of 360 in total lacks 48, and the widest shortfall decides.
    int span = 0;
    for (int c = 0; c <= lastColumn; ++c)
        span += CGXGridCore::GetColWidth(static_cast<ROWCOL>(c));
    int lacking = 0;
    for (const SValueLine& line : m_lines)
        if ((line.kind == kCellF0 || line.kind == kCellC0) && line.line >= 1)
            lacking = std::max(lacking, CalcGridCellTextWidth(this, static_cast<DWORD>(line.line - 1), 0, TRUE) +
                                            kTitleMargin - span);
    if (lacking > 0)
        SetColWidth(0, CGXGridCore::GetColWidth(0) + lacking);
}

// Writes one probe line at a time and keeps its F0 and C0 results while it goes through m_lines,
// so that the dependent cells can use them. The number of sets must be the one m_lines was built
// with, because the set number of an entry indexes the arrays.
void CAnalysisF0Grid::WriteValues(bool probesInRows, bool skipSeparators)
{
    if (m_pF0Analysis == nullptr || m_pC0Analysis == nullptr)
        return;
    const int sets = m_pF0Parameters->GetLethalityParametersCount();
    const int lastLine = probesInRows ? GetRowCount() : GetColCount();
    ForEachProbeLine(m_nProbeOrder, 0, probesInRows ? 3 : 1, lastLine, skipSeparators,
                     [&](int position, int line, CProbeResult* probe) {
        // A disabled probe keeps its line but gets no values; Build shades it.
        if (!probe->IsEnabled())
            return;
        std::vector<const CF0Result*> f0(static_cast<size_t>(sets), nullptr);
        std::vector<bool> inRange(static_cast<size_t>(sets), false);
        const CF0Result* c0 = nullptr;
        bool c0InRange = false;
        for (const SValueLine& cell : m_lines) {
            const int row = probesInRows ? line : cell.line;
            const int col = probesInRows ? cell.line : line;
            const size_t s = static_cast<size_t>(cell.set);
            switch (cell.kind) {
            case kCellF0:
                f0[s] = GetF0Result(m_nProbeOrder, position, cell.zone, cell.set, kF0Type);
                // In the per-zone layout the range flag may still be that of the zone before when
                // no result is found. It is read only after the result has been tested for null,
                // so the old flag is not used.
                if (f0[s] != nullptr)
                    inRange[s] = WriteLethalityCell(this, row, col, f0[s]);
                break;
            case kCellDecimal:
                if (f0[s] != nullptr)
                    WriteDecimalReductionCell(this, row, col, f0[s], inRange[s]);
                break;
            case kCellC0:
                c0 = GetF0Result(m_nProbeOrder, position, cell.zone, 0, kC0Type);
                if (c0 != nullptr)
                    c0InRange = WriteLethalityCell(this, row, col, c0, true);
                break;
            case kCellRatio: {
                // The ratios of a zone are written only if C0 and the F0 results of all sets were
                // found, even though each ratio uses just its own set.
                bool all = c0 != nullptr;
                for (const CF0Result* each : f0)
                    all = all && each != nullptr;
                if (all)
                    WriteRatioCell(this, row, col, c0, c0InRange, f0[s], inRange[s]);
                break;
            }
            }
        }
    });
}

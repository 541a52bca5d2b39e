/*
 * Shows how long each temperature curve stayed at the levels of a bake chart, with optional
 * deviations, group means and a line of cure window verdicts. Prepare picks the results that
 * define the levels, and BuildLines then turns the ordered probes into m_lines, the list of probe
 * and mean lines that the rest works from. Fill sizes the grid for the probes, adds their buttons,
 * inserts the mean lines, writes the values and puts in the run separators last. UpdateValues
 * reuses m_lines and the probe order of the last fill, so both must keep matching the grid's
 * layout.
 */
#include "kalvix/analysisui/ui/result_grids/analysis_bake_chart_grid.h"

#include <algorithm>

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/results/bake_chart_analysis_results.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/analysisui/ui/analysis_view.h"
#include "kalvix/analysisui/ui/analysis_view_page_item.h"
#include "kalvix/analysisui/ui/result_grids/grid_formatting.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/bake_chart_analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/zone_calculation.h"
#include "kalvix/model/run/vekfile.h"

namespace analysis_bake_chart_grid {
constexpr unsigned IDS_BAKE_CORNER = 33920;
constexpr unsigned IDS_BAKE_RUN_MEAN_ROW = 33747;
constexpr unsigned IDS_BAKE_RUN_MEAN_COLUMN = 33612;
constexpr unsigned IDS_BAKE_NUMBER_MEAN_ROW = 33934;
constexpr unsigned IDS_BAKE_NUMBER_MEAN_COLUMN = 33924;
constexpr unsigned IDS_BAKE_RUN_NUMBER = 33653;
constexpr unsigned IDS_BAKE_ROW_WIDTHS = 24053;
constexpr unsigned IDS_BAKE_COLUMN_WIDTHS = 33922;
// Both bits are required: flags of 1 or 2 leave the cells whole, while 3 or 7 split them.
constexpr unsigned kBakeSplitFlags = 3;
// The verdicts' row says the rule: the cumulative time at each level.
constexpr unsigned IDS_BAKE_CURE_WINDOW = 43257;
constexpr unsigned IDS_BAKE_WINDOW_PASS = 42502;
constexpr unsigned IDS_BAKE_WINDOW_FAIL = 42503;
constexpr unsigned IDS_BAKE_MEAN_REACHED = 43181;
// A probe button that only labels (the mean of a probe number).
constexpr int kInertProbeButton = 3;
} // namespace analysis_bake_chart_grid

using namespace analysis_bake_chart_grid;

CAnalysisBakeChartGrid::CAnalysisBakeChartGrid(CAnalysisViewPageItem* owner, const CProbeColors* probeColours,
                                               CAnalysisViewOptions* viewOptions, QObject* notifyWnd)
    : CAnalysisGrid(owner, probeColours, viewOptions, notifyWnd)
{
}

// Splitting does two things at once: each cell gets a second half, and BuildLines adds a mean line
// to the groups. Layout and values both ask here, so they agree as long as the flags do not change
// between a fill and an update.
bool CAnalysisBakeChartGrid::IsSplit() const
{
    const CAnalysis* analysis = m_pOwner != nullptr ? m_pOwner->GetAnalysis() : nullptr;
    return analysis != nullptr && (analysis->GetFlags() & kBakeSplitFlags) == kBakeSplitFlags;
}

// Judged by the results that supply the levels, so Prepare must have set m_pLevelResults. One
// judged curve is enough to add the verdict line, and null entries are passed over.
bool CAnalysisBakeChartGrid::ShowsCureWindowVerdicts() const
{
    if (m_pLevelResults == nullptr)
        return false;
    for (int row = 0; row < m_pLevelResults->GetRowCount(); ++row)
        if (const CBakeChartResult* result = m_pLevelResults->GetResult(row, 0);
            result != nullptr && result->GetCureWindowVerdict() != CBakeChartResult::kCureWindowNotJudged)
            return true;
    return false;
}

// The page item's own analysis wins if it has at least one level. Otherwise the first visible
// overlay whose analysis of the same instance has levels supplies them, so the grid can still be
// built when the base results are empty. Null makes Prepare fail.
const CBakeChartAnalysisResults* CAnalysisBakeChartGrid::GetLevelResults() const
{
    if (m_pOwner == nullptr || m_pVekfile == nullptr)
        return nullptr;
    auto levelled = [](const CAnalysis* analysis) -> const CBakeChartAnalysisResults* {
        const auto* results =
            analysis != nullptr ? dynamic_cast<const CBakeChartAnalysisResults*>(analysis->GetResults()) : nullptr;
        return results != nullptr && results->GetLevelCount() > 0 ? results : nullptr;
    };
    if (const auto* own = levelled(m_pOwner->GetAnalysis()))
        return own;
    const CAnalysis* analysis = m_pOwner->GetAnalysis();
    for (int i = 0; analysis != nullptr && i < m_pVekfile->GetOverlayCount(); ++i) {
        const CVekfile* overlay = m_pVekfile->GetOverlay(i);
        if (overlay == nullptr || !m_pVekfile->IsOverlayVisible(i))
            continue;
        if (const auto* found = levelled(overlay->FindAnalysis(kBakeChartType, analysis->GetInstance(), 0)))
            return found;
    }
    return nullptr;
}

// The order passed must be the one the position was counted in, since the same position can mean
// another probe in another order. Null covers both a run without the analysis and results of
// another class.
const CBakeChartResult* CAnalysisBakeChartGrid::GetResultForProbe(int position, int probeOrder, int column)
{
    int runIndex = -1, resultIndex = 0;
    const CAnalysis* analysis = FindPositionAnalysis(position, probeOrder, runIndex, resultIndex);
    const auto* results = analysis != nullptr ? dynamic_cast<const CBakeChartAnalysisResults*>(analysis->GetResults()) : nullptr;
    return results != nullptr ? results->GetResult(resultIndex, column) : nullptr;
}

// The base run's mean line carries a negative run index, an overlay's mean line the overlay's own
// index.
const CBakeChartResult* CAnalysisBakeChartGrid::GetRunMeanResult(int runIndex, int column) const
{
    const CAnalysis* analysis = GetRunAnalysis(runIndex);
    const auto* results = analysis != nullptr ? dynamic_cast<const CBakeChartAnalysisResults*>(analysis->GetResults()) : nullptr;
    return results != nullptr ? results->GetMeanResult(column) : nullptr;
}

// Looks up the level results and parameters anew before each fill or refresh, because both are
// held as plain pointers into data owned elsewhere. Success guarantees at least one level, which
// Fill and WriteValues rely on without testing again.
bool CAnalysisBakeChartGrid::Prepare()
{
    const CAnalysis* analysis = m_pOwner != nullptr ? m_pOwner->GetAnalysis() : nullptr;
    if (m_pVekfile == nullptr || analysis == nullptr || analysis->GetDisplayOptions() == nullptr ||
        m_pUnitsFormatter == nullptr || GetAnalysisView() == nullptr)
        return false;
    m_pLevelResults = GetLevelResults();
    m_pParameters = dynamic_cast<const CBakeChartAnalysisParameters*>(FindRecipeParameters(kBakeChartType));
    return m_pLevelResults != nullptr && m_pParameters != nullptr;
}

void CAnalysisBakeChartGrid::FillGrid()
{
    if (!Prepare())
        return;
    FillUnderLock([&] {
        // Calculation types other than 1 and 2 are not laid out here, and UpdateValues applies the
        // same test before it writes.
        const int type = m_pParameters->GetZoneCalculation().GetCalculationType();
        if (type == 1 || type == 2) {
            // The grouping is stored, not merely passed on, because UpdateValues does not work it
            // out again and the positions in m_lines are counted in this order.
            m_nProbeOrder =
                CBakeChartAnalysisResults::GetMeanGrouping(m_pOwner->GetAnalysis()->GetDisplayOptions(), *m_pVekfile);
            Fill(GetOrientation() == 1);
        }
    });
}

int CAnalysisBakeChartGrid::UpdateValues()
{
    if (m_pOwner == nullptr || m_pVekfile == nullptr)
        return 0;
    // With no rows or columns there is nothing to refresh, so the whole grid is built instead. The
    // result is 0 here too; 1 is returned only after the refresh step.
    if (GetRowCount() == 0 || GetColCount() == 0) {
        FillGrid();
        return 0;
    }
    if (!Prepare())
        return 0;
    const int type = m_pParameters->GetZoneCalculation().GetCalculationType();
    RefreshUnderLock([&] {
        if (type == 1 || type == 2)
            WriteValues(GetOrientation() == 1, true);
    });
    return 1;
}

// Each entry is either a probe line, with its position in the ordered list, or a mean line with
// position -1 that names its run or a probe of its group. For one run with places temperature,
// other, temperature and split cells, the positions are 0, 2 and then the mean. Positions count
// the skipped places too, so that they still fit FindPlace and GetResultForProbe.
void CAnalysisBakeChartGrid::BuildLines()
{
    m_lines.clear();
    const bool split = IsSplit();
    const std::vector<SProbePlace> places = ListProbePlaces(m_nProbeOrder);
    auto isTemperature = [](const SProbePlace& place) {
        return place.probe != nullptr && place.probe->GetMeasurementType() == 0;
    };
    if (m_nProbeOrder == 1 || m_pVekfile->GetOverlayCount() == 0) {
        // One group per shown run, each closed by its mean.
        for (size_t i = 0; i < places.size();) {
            // The loop relies on the places of one run standing together; a run scattered over the
            // list would get several means. The inner loop takes at least the current place, so
            // the outer one moves on.
            const int run = places[i].runIndex;
            int probes = 0, enabled = 0;
            for (; i < places.size() && places[i].runIndex == run; ++i) {
                if (!isTemperature(places[i]))
                    continue;
                m_lines.push_back({static_cast<int>(i), -1, -1, false});
                ++probes;
                enabled += places[i].probe->IsEnabled() ? 1 : 0;
            }
            // A mean of fewer than two enabled probes says nothing new, so its line is hidden. It
            // stays in the list because the grid still has a line for it, and later lines would
            // shift if it were dropped.
            if (split && probes > 0)
                m_lines.push_back({-1, run, -1, enabled < 2});
        }
        return;
    }
    // One group per probe number across the shown runs.
    for (size_t i = 0; i < places.size();) {
        // Places without a probe share the number -1. They are not temperature places, so their
        // group yields neither probe lines nor a mean.
        const int number = places[i].probe != nullptr ? places[i].probe->GetProbeNumber() : -1;
        int probes = 0, last = -1;
        for (; i < places.size() && (places[i].probe != nullptr ? places[i].probe->GetProbeNumber() : -1) == number; ++i) {
            if (!isTemperature(places[i]))
                continue;
            m_lines.push_back({static_cast<int>(i), -1, -1, false});
            ++probes;
            last = static_cast<int>(i);
        }
        // The mean is tied to the last temperature place of the group: the heading takes the probe
        // number and colour from it, and WriteValues reads the mean times from its result. Hiding
        // goes by the number of probes here, with disabled ones counted.
        if (split && probes > 0)
            m_lines.push_back({-1, -1, last, probes < 2});
    }
}

void CAnalysisBakeChartGrid::Fill(bool probesInRows)
{
    const bool split = IsSplit();
    BuildLines();
    const int levels = m_pLevelResults->GetLevelCount();
    // The verdicts take one more line after the levels: with three levels the items are 4, and the
    // verdict sits at index 4.
    const int items = levels + (ShowsCureWindowVerdicts() ? 1 : 0);
    const int lines = static_cast<int>(m_lines.size());
    // The grid is first sized for probe lines alone, so that the probe buttons fill it without
    // gaps. AddMeanHeaderCells adds the mean lines afterwards.
    int probeLines = 0;
    for (const SLine& line : m_lines)
        probeLines += line.position >= 0 ? 1 : 0;
    SetRowCount(0, 0);
    SetColCount(0, 0);
    SetRowCount(static_cast<ROWCOL>(probesInRows ? probeLines : items), 0);
    SetColCount(static_cast<ROWCOL>(probesInRows ? items : probeLines), 0);
    ClearGrid(this);
    HideAllCells(this, false);
    MakeCellStatic(0, 0, FormatText(IDS_BAKE_CORNER, CString(m_pUnitsFormatter->GetTemperatureUnitText().c_str())).GetString());
    SetRowHeight(0, 50);
    const unsigned widths = probesInRows ? IDS_BAKE_ROW_WIDTHS : IDS_BAKE_COLUMN_WIDTHS;
    SetColWidth(0, ResourceListInt(widths, 0, probesInRows ? 80 : 120));
    // A split cell needs room for two texts, so it has its own entry in the width list.
    const int valueWidth = ResourceListInt(widths, split ? 1 : 2, split ? 130 : 80);
    for (int i = 1; i <= (probesInRows ? items : probeLines); ++i)
        SetColWidth(i, valueWidth);
    // Level 1 in the grid is level 0 in the results, as index 0 is the heading; WriteValues uses
    // the same offset.
    for (int level = 1; level <= levels; ++level) {
        const CString text(m_pUnitsFormatter->FormatTemperature(m_pLevelResults->GetLevelTemperature(level - 1).GetCelsius()).c_str());
        MakeCellStatic(probesInRows ? 0 : static_cast<DWORD>(level), probesInRows ? static_cast<DWORD>(level) : 0,
                       text.GetString());
    }
    if (items > levels) {
        const auto at = static_cast<DWORD>(items);
        MakeCellStatic(probesInRows ? 0 : at, probesInRows ? at : 0, LoadText(IDS_BAKE_CURE_WINDOW).GetString());
    }
    AddProbeButtons({.grid = this, .probesInRows = probesInRows ? 1 : 0, .firstRow = probesInRows ? 1 : 0,
                     .firstCol = probesInRows ? 0 : 1, .probeOrder = m_nProbeOrder, .includeOverlays = 1,
                     .measurementType = 0, .unitKind = 1, .unitOnSecondLine = probesInRows || split ? 0 : 1,
                     .minProbeColumnWidth = probesInRows ? ResourceListInt(IDS_BAKE_ROW_WIDTHS, 3, 60) : -1});
    // The mean lines must exist before the cells are split, since this loop runs over all lines,
    // means included. The verdict line is left whole, because writeVerdict puts a single text into
    // it.
    if (split) {
        AddMeanHeaderCells(probesInRows);
        for (int level = 1; level <= levels; ++level)
            for (int line = 1; line <= lines; ++line)
                MakeCellSplit(probesInRows ? static_cast<DWORD>(line) : static_cast<DWORD>(level),
                              probesInRows ? static_cast<DWORD>(level) : static_cast<DWORD>(line), "", "");
    }
    // Without lines one of the counts is 0, and the range from 1 to that count would be no proper
    // range.
    if (lines > 0)
        SetCellsHorizontalAlignment(1, 1, static_cast<DWORD>(GetRowCount()), static_cast<DWORD>(GetColCount()), 2);
    // No separators exist yet, so refreshing is false and entry i of m_lines is grid line i + 1.
    // The shading below counts on the same match, which is why the separators come last.
    WriteValues(probesInRows, false);

    MakeReadOnly(probesInRows);
    const std::vector<SProbePlace> places = ListProbePlaces(m_nProbeOrder);
    for (int i = 0; i < lines; ++i) {
        const int position = m_lines[static_cast<size_t>(i)].position;
        if (position < 0 || position >= static_cast<int>(places.size()))
            continue;
        if (const CProbeResult* probe = places[static_cast<size_t>(position)].probe; probe != nullptr && !probe->IsEnabled()) {
            if (probesInRows)
                ShadeDisabledProbeRow(this, i + 1);
            else
                ShadeDisabledProbeColumn(this, i + 1);
        }
    }
    // In order 1 the start is the line after the base run's probes: with four of them it is 5, and
    // with the base run hidden it is 1. Mean lines are not in this count, so whether the cells are
    // split is passed along as well.
    const int base = m_pVekfile->IsBaseRunShown() ? m_pVekfile->CountProbesOfType(0) : 0;
    AddRunSeparators(this, m_nProbeOrder == 1 ? base + 1 : 1, probesInRows ? 1 : 0, m_nProbeOrder, 0, split ? 1 : 0);
}

// Needs the grid as Fill leaves it after the probe buttons, with probe lines only. Run means get a
// plain heading cell, means of a probe number a button in that probe's colour.
void CAnalysisBakeChartGrid::AddMeanHeaderCells(bool probesInRows)
{
    const CString time(TimeUnitLabel(*m_pUnitsFormatter).c_str());
    const int multiLoggerRuns = m_pVekfile->CountMultiLoggerRuns(false);
    // A mean column is split as the probes' columns are (the mean and how
    // many curves reached the level): no narrower than they are, so that
    // neither half cuts its text short.
    const int width = std::max(ResourceListInt(IDS_BAKE_COLUMN_WIDTHS, 3, 90),
                               ResourceListInt(IDS_BAKE_COLUMN_WIDTHS, 1, 130));
    const std::vector<SProbePlace> places = ListProbePlaces(m_nProbeOrder);
    // Going upwards makes each index final when it is reached. With two runs of two probes the
    // grid starts with 4 lines: the first mean is inserted at 3, which gives 5 lines, and the
    // second belongs at 6, past the end, and is appended.
    for (int i = 1; i <= static_cast<int>(m_lines.size()); ++i) {
        const SLine& line = m_lines[static_cast<size_t>(i - 1)];
        if (line.position >= 0)
            continue;
        const auto at = static_cast<DWORD>(i);
        // Appended past the end, inserted before the next group otherwise.
        if (probesInRows) {
            if (i > GetRowCount())
                SetRowCount(static_cast<ROWCOL>(i), 0);
            else
                InsertRows(at, 1);
        } else {
            if (i > GetColCount())
                SetColCount(static_cast<ROWCOL>(i), 0);
            else
                InsertCols(at, 1);
        }
        CString text;
        // Set only for the mean of a probe number; a run mean has meanOfPosition -1 and takes the
        // other branch below.
        const SProbePlace* place = line.meanOfPosition >= 0 && line.meanOfPosition < static_cast<int>(places.size())
                                       ? &places[static_cast<size_t>(line.meanOfPosition)]
                                       : nullptr;
        const DWORD row = probesInRows ? at : 0, col = probesInRows ? 0 : at;
        if (place != nullptr && place->probe != nullptr) {
            const int number = place->probe->GetProbeNumber();
            CString n;
            n.Format("%d", number);
            text = FillArguments(LoadText(probesInRows ? IDS_BAKE_NUMBER_MEAN_ROW : IDS_BAKE_NUMBER_MEAN_COLUMN), {n, time});
            // Probe numbers start at 1 and the colour index at 0. Without a colour table the
            // button gets colour 0.
            MakeCellAProbeButton(row, col, text.GetString(), place->global, GX_PROBE_STATE(kInertProbeButton),
                                 m_pProbeColours != nullptr ? m_pProbeColours->GetProbeColour(number - 1, -1) : 0);
        } else {
            text = FormatText(probesInRows ? IDS_BAKE_RUN_MEAN_ROW : IDS_BAKE_RUN_MEAN_COLUMN, time);
            const CVekfile* overlay = line.runIndex >= 0 ? m_pVekfile->GetOverlay(line.runIndex) : nullptr;
            if (!probesInRows && overlay != nullptr && !overlay->IsMultiLoggerRun()) {
                CString n;
                // When the base run is a multi-logger run, the number skips such runs: overlay
                // index 3 with a count of 2 gives 3 - 2 + 2 = 3. Otherwise overlay index 0 is
                // simply run 1.
                n.Format("%d", m_pVekfile->IsMultiLoggerRun() ? line.runIndex - multiLoggerRuns + 2 : line.runIndex + 1);
                text += "\n" + FormatText(IDS_BAKE_RUN_NUMBER, n);
            }
            MakeCellStatic(row, col, text.GetString());
            SetCellTextColor(row, col, RGB(0, 0, 0));
        }
        if (!probesInRows)
            SetColWidth(i, width);
        // The line is hidden after it has been created, so the numbering of grid lines and of
        // m_lines stays in step.
        if (line.hidden) {
            if (probesInRows)
                HideRows(static_cast<ROWCOL>(i), static_cast<ROWCOL>(i), TRUE);
            else
                HideCols(static_cast<ROWCOL>(i), static_cast<ROWCOL>(i), TRUE);
        }
    }
}

// Walks m_lines and the grid lines side by side, so it needs the m_lines from which the present
// layout was built. On a refresh the grid also holds separators, which have no entry in the list.
void CAnalysisBakeChartGrid::WriteValues(bool probesInRows, bool refreshing)
{
    const bool split = IsSplit();
    const int levels = m_pLevelResults->GetLevelCount();
    const CString invalid(m_pUnitsFormatter->GetInvalidValueText().c_str());
    const int lastLine = probesInRows ? GetRowCount() : GetColCount();
    // The second text is dropped when cells are not split. Resetting the style each time keeps
    // level cells neutral, as only the verdict line carries a pass or fail colour.
    auto write = [&](int line, int level, const CString& first, const CString& second) {
        const auto row = static_cast<DWORD>(probesInRows ? line : level);
        const auto col = static_cast<DWORD>(probesInRows ? level : line);
        if (split)
            SetCellValue(row, col, first.GetString(), second.GetString());
        else
            SetValueRange(CGXRange(row, col), first, gxOverride, 0);
        SetPassFailStyle(this, static_cast<int>(row), static_cast<int>(col), false);
    };
    auto timeText = [&](const CMilliseconds& time) { return CString(m_pUnitsFormatter->FormatTime(time.GetMilliseconds()).c_str()); };
    // The verdict line after the levels: Pass or Fail, a failed curve in the
    // fail colour; a curve not judged stays empty.
    const bool verdicts = ShowsCureWindowVerdicts();
    auto writeVerdict = [&](int line, const CBakeChartResult* result) {
        if (!verdicts)
            return;
        const auto row = static_cast<DWORD>(probesInRows ? line : levels + 1);
        const auto col = static_cast<DWORD>(probesInRows ? levels + 1 : line);
        // An invalid result counts as not judged. The empty text is still written, so a verdict
        // from before a refresh does not stay behind.
        const int verdict = result != nullptr && result->IsValid() ? result->GetCureWindowVerdict()
                                                                   : CBakeChartResult::kCureWindowNotJudged;
        CString text;
        if (verdict != CBakeChartResult::kCureWindowNotJudged)
            text = LoadText(verdict == CBakeChartResult::kCureWindowThrough ? IDS_BAKE_WINDOW_PASS : IDS_BAKE_WINDOW_FAIL);
        SetValueRange(CGXRange(row, col), text, gxOverride, 0);
        SetPassFailStyle(this, static_cast<int>(row), static_cast<int>(col),
                         verdict == CBakeChartResult::kCureWindowMissed);
    };
    int lineIndex = 1;
    for (const SLine& line : m_lines) {
        while (refreshing && IsSeparator(lineIndex))
            ++lineIndex;
        if (lineIndex > lastLine)
            break;
        // The line is used up before any of the skips below, so a hidden mean or a disabled probe
        // still takes its place and the next entry stays aligned.
        const int at = lineIndex++;
        if (line.position < 0) {
            if (line.hidden)
                continue;
            for (int level = 1; level <= levels; ++level) {
                CMilliseconds mean;
                const CBakeChartResult* source = nullptr;
                if (line.meanOfPosition >= 0) {
                    // For a probe number the mean is stored with the probe's own result, so it is
                    // read by GetMeanTime from the group's last place.
                    if (const CBakeChartResult* result = GetResultForProbe(line.meanOfPosition, m_nProbeOrder, 0);
                        result != nullptr && result->IsValid()) {
                        mean = result->GetMeanTime(level - 1);
                        source = result;
                    }
                } else if (const CBakeChartResult* result = GetRunMeanResult(line.runIndex, 0); result != nullptr) {
                    // A run's mean is a result in its own right, so its ordinary times are already
                    // the means.
                    mean = result->GetTime(level - 1);
                    source = result;
                }
                // Beside the mean, how many of the curves reached the level
                // (the mean is theirs alone).
                CString reached;
                if (source != nullptr && source->GetCurveCount() > 0) {
                    CString count, of;
                    count.Format("%d", source->GetReachedCount(level - 1));
                    of.Format("%d", source->GetCurveCount());
                    reached = FillArguments(LoadText(IDS_BAKE_MEAN_REACHED), {count, of});
                }
                // The count is written even when the mean is not above zero, so a level that none
                // of the curves reached shows the invalid text beside its count.
                write(at, level, source != nullptr && mean.GetMilliseconds() > 0 ? timeText(mean) : invalid, reached);
            }
            // A probe number's mean has no verdict; passing null leaves its cell empty.
            writeVerdict(at, line.meanOfPosition >= 0 ? nullptr : GetRunMeanResult(line.runIndex, 0));
            continue;
        }
        const SProbePlace* place = FindPlace(line.position, m_nProbeOrder);
        if (place == nullptr || place->probe == nullptr || !place->probe->IsEnabled())
            continue;
        const CBakeChartResult* result = GetResultForProbe(line.position, m_nProbeOrder, 0);
        if (result == nullptr)
            continue;
        for (int level = 1; level <= levels; ++level) {
            const CMilliseconds time = result->GetTime(level - 1);
            // A time of zero or less is treated as no time at this level, and its deviation is
            // blanked too, so that an old one does not remain on a refresh.
            if (!result->IsValid() || time.GetMilliseconds() <= 0) {
                write(at, level, invalid, CString());
                continue;
            }
            CString deviation;
            // Worked out for split cells alone, as write would otherwise discard it.
            if (split) {
                const long long d = result->GetDeviation(level - 1).GetMilliseconds();
                deviation = CString(m_pUnitsFormatter->FormatTime(d, false, false, 0, d > 0).c_str());
            }
            write(at, level, timeText(time), deviation);
        }
        writeVerdict(at, result);
    }
}

/*
 * Lays out bake chart times as a table for the report. Fill checks its inputs, lets BuildCells
 * find the results and size the grid, then writes the header from the columns that BuildCells left
 * in m_columns. BuildCells takes its levels from one source run, has AddProbeColumns list the
 * probes, and has AddCombinedColumns regroup that list and add the means. The order matters: the
 * cells are written from the final list, where entry c stands in grid column c + 1. An empty grid
 * means there was nothing to print.
 */
#include "kalvix/analysisui/ui/bakechart/bake_chart_report_grid.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/results/bake_chart_analysis_results.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/ui/dc.h"

#include <algorithm>
#include <cstdio>

namespace bake_chart_report_local {

constexpr int kReportBakeChartType = 11;
constexpr UINT kTextReportLevel = 33920;
constexpr UINT kTextReportAirProbe = 33995;
constexpr UINT kTextReportOverlay = 33653;
constexpr UINT kTextReportCombinedProbe = 33924;
constexpr UINT kTextReportCombinedRun = 33612;
constexpr UINT kTextReportCombinedOverlay = 33747;
constexpr UINT kTextReportOverlayNumber = 33532;
// The verdicts' row says the rule: the cumulative time at each level.
constexpr UINT kTextReportCureWindow = 43257;
constexpr UINT kTextReportWindowPass = 42502;
constexpr UINT kTextReportWindowFail = 42503;
constexpr UINT kTextReportMeanReached = 43181;

// A text of the pack with its "%s"/"%d" (or "%1"/"%2") inserts in order.
std::string ReportFormat(UINT id, const std::vector<std::string>& inserts)
{
    // Each insert goes to the leftmost mark still in the text, whatever its number: with "%2"
    // standing before "%1", the first insert lands on "%2". Inserts left over are dropped and
    // marks left over stay in the text.
    std::string text = LoadStringText(id);
    for (const std::string& insert : inserts) {
        size_t at = std::string::npos;
        // npos is the largest size_t, so the minimum keeps the earliest mark found and stays npos
        // only when none of the four is there.
        for (const char* mark : {"%s", "%d", "%1", "%2"})
            at = std::min(at, text.find(mark));
        if (at == std::string::npos)
            break;
        text.replace(at, 2, insert);
    }
    return text;
}

// Where the report's levels come from. Without a bake chart in the run, setIndex stays -1 and
// analysis null; results can be null even when an analysis was found, so the two are tested apart.
struct SReportSource
{
    const CVekfile* run = nullptr;
    int setIndex = -1;
    const CAnalysis* analysis = nullptr;
    const CBakeChartAnalysisResults* results = nullptr;
};

// The first results set of a run whose first analysis is a bake chart.
SReportSource FindReportSource(const CVekfile* run)
{
    SReportSource source;
    source.run = run;
    for (int s = 0; run != nullptr && s < run->GetResultsSetCount(); ++s) {
        const CResultsSet* set = run->GetResultsSet(s);
        // Looks at the first analysis of each set only; a bake chart further back in a set does
        // not count.
        const CAnalysis* first = set != nullptr && set->GetAnalysisCount() > 0 ? set->GetAnalysis(0) : nullptr;
        if (first != nullptr && first->GetType() == kReportBakeChartType) {
            source.setIndex = s;
            source.analysis = first;
            source.results = dynamic_cast<const CBakeChartAnalysisResults*>(first->GetResults());
            break;
        }
    }
    return source;
}

// Results without levels or without rows count as none, which sends BuildCells on to the overlays.
bool HoldsEntries(const CBakeChartAnalysisResults* results)
{
    return results != nullptr && results->GetLevelCount() > 0 && results->GetRowCount() > 0;
}

bool HoldsVerdicts(const CBakeChartAnalysisResults* results)
{
    // One judged curve is enough to give the whole table a verdict row. Null results end the loop
    // before its first pass and give false.
    for (int row = 0; results != nullptr && row < results->GetRowCount(); ++row)
        if (const CBakeChartResult* result = results->GetResult(row, 0);
            result != nullptr && result->GetCureWindowVerdict() != CBakeChartResult::kCureWindowNotJudged)
            return true;
    return false;
}

// Measurement type 0 is the type BuildCells passes to CountProbesOfType; the two must agree, or
// AddProbeColumns would aim for the wrong number of columns.
bool IsTemperatureProbe(const CProbeResult* probe)
{
    return probe != nullptr && probe->IsEnabled() && probe->GetMeasurementType() == 0;
}

} // namespace bake_chart_report_local

CBakeChartReportGrid::CBakeChartReportGrid(CDC* dc) : CReportGrid(dc) {}

void CBakeChartReportGrid::Fill()
{
    using namespace bake_chart_report_local;
    if (m_pVekfile == nullptr || m_pUnitsFormatter == nullptr)
        return;
    SetHeaderRowCount(1);
    BuildCells();
    // BuildCells leaves zero rows when it finds nothing to print, and there is then no header cell
    // to write to.
    if (GetRowCount() == 0)
        return;
    SetCellText(0, 0, ReportFormat(kTextReportLevel, {m_pUnitsFormatter->GetTemperatureUnitText()}).c_str(), 1,
                DT_CENTER);
    // Written after BuildCells, since only then are the grid's size and the final order of the
    // columns known. Column 0 belongs to the levels, hence the + 1.
    for (size_t c = 0; c < m_columns.size(); ++c) {
        const int col = static_cast<int>(c) + 1;
        SetCellText(0, col, m_columns[c].title, 1, DT_CENTER);
        SetCellNumberBoxColour(0, col, m_columns[c].colour);
        if (m_columns[c].loggerStyle) {
            SetCellKind(0, col, 2);
            SetCellNumber(0, col, m_columns[c].loggerValue);
            SetCellBackColour(0, col, m_columns[c].loggerColour);
        }
    }
}

void CBakeChartReportGrid::BuildCells()
{
    using namespace bake_chart_report_local;
    // Cleared before any early return, so that a second Fill keeps nothing of the first and Fill
    // can tell an empty result by the row count.
    m_columns.clear();
    m_combinedPositions.clear();
    SetSize(0, 0);
    SReportSource source = FindReportSource(m_pVekfile);
    if (source.analysis == nullptr)
        return;
    // The run has the analysis but no entries: the first visible overlay that has some becomes the
    // source of the levels, the display options and the set index. The run's own probes still get
    // their columns.
    if (!HoldsEntries(source.results)) {
        for (int o = 0; o < m_pVekfile->GetOverlayCount(); ++o) {
            if (!m_pVekfile->IsOverlayVisible(o))
                continue;
            const SReportSource overlay = FindReportSource(m_pVekfile->GetOverlay(o));
            if (HoldsEntries(overlay.results)) {
                source = overlay;
                break;
            }
        }
    }
    // The recipe is the run's own even when an overlay is the source, and it must hold parameters
    // for the source's instance, or the table stays empty.
    const CRecipe* recipe = m_pVekfile->GetRecipe();
    const auto* options = source.analysis != nullptr ? source.analysis->GetDisplayOptions() : nullptr;
    if (!HoldsEntries(source.results) || options == nullptr || recipe == nullptr ||
        recipe->FindAnalysisParameters(kReportBakeChartType, source.analysis->GetInstance()) == nullptr)
        return;
    // The columns are grouped where the calculation formed the means, as the
    // page groups them: by run (each run's mean after its probes) or, for
    // means across the runs shown together, by probe number.
    const int combine = CBakeChartAnalysisResults::GetMeanGrouping(options, *m_pVekfile);
    // Both low bits of the flags must be set: 3 and 7 pass, 1 and 2 do not. Without both there are
    // no combined columns and no deviations beside the times.
    const bool bothTimes = (source.analysis->GetFlags() & 3u) == 3u;
    AddProbeColumns(m_pVekfile->CountProbesOfType(0, true, true));
    AddCombinedColumns(combine != 0, bothTimes);

    const CBakeChartAnalysisResults* levels = source.results;
    const int rows = levels->GetLevelCount();
    // A last row gives each curve's verdict against the cure windows.
    const bool verdicts = HoldsVerdicts(levels);
    // Row 0 is the header, so with five levels they fill rows 1 to 5, the verdicts go to row 6,
    // and the grid has seven rows.
    const int verdictRow = rows + 1;
    SetSize(rows + 1 + (verdicts ? 1 : 0), static_cast<int>(m_columns.size()) + 1);
    for (int i = 0; i < rows; ++i)
        SetCellText(i + 1, 0, m_pUnitsFormatter->FormatDegreesC(levels->GetLevelTemperature(i)).c_str(), 1,
                    DT_RIGHT | DT_WORDBREAK);
    if (verdicts)
        SetCellText(verdictRow, 0, LoadStringText(kTextReportCureWindow).c_str(), 1, DT_RIGHT | DT_WORDBREAK);
    for (int position : m_combinedPositions)
        SetColumnGap(position, 1);

    const std::string invalid = " " + m_pUnitsFormatter->GetInvalidValueText();
    const int plain = DT_SINGLELINE | DT_VCENTER | DT_EXPANDTABS;
    // Declared outside the loop because it must outlive a column: for means across the runs a
    // combined column fetches no result and uses the one left by the column before it, the last
    // probe of its group. Moving it inside would leave those columns blank.
    const CBakeChartResult* result = nullptr;
    for (size_t c = 0; c < m_columns.size(); ++c) {
        const SColumnInfo& column = m_columns[c];
        const CVekfile* run = column.runIndex < 0 ? m_pVekfile : m_pVekfile->GetOverlay(column.runIndex);
        // Each run is read at the source's set index; the search for a bake chart is not repeated
        // per run.
        const CResultsSet* set = run != nullptr ? run->GetResultsSet(source.setIndex) : nullptr;
        const CAnalysis* analysis = set != nullptr && set->GetAnalysisCount() > 0 ? set->GetAnalysis(0) : nullptr;
        const auto* results =
            analysis != nullptr ? dynamic_cast<const CBakeChartAnalysisResults*>(analysis->GetResults()) : nullptr;
        // A run's combined column shows its mean row (the mean of its probes'
        // times) where the calculation formed one; otherwise the mean across
        // the runs that its last probe's result carries.
        const bool meanRow = column.combined && combine != 0 && results != nullptr &&
                             results->GetRowCount() > results->GetProbeNumberCount();
        if (meanRow)
            result = results->GetMeanResult(0);
        else if (!column.combined || combine != 0)
            result = results != nullptr ? results->GetResult(column.resultRow, 0) : nullptr;
        // Nothing is written in this column then, not even the text for an invalid value.
        if (result == nullptr || !result->IsValid())
            continue;
        const int col = static_cast<int>(c) + 1;
        // A probe's own curve, or its run's mean curve, has a verdict; the
        // mean across runs has none.
        if (verdicts && (!column.combined || meanRow) &&
            result->GetCureWindowVerdict() != CBakeChartResult::kCureWindowNotJudged) {
            const bool through = result->GetCureWindowVerdict() == CBakeChartResult::kCureWindowThrough;
            SetCellText(verdictRow, col, (" " + LoadStringText(through ? kTextReportWindowPass : kTextReportWindowFail)).c_str(),
                        1, plain | DT_RIGHT);
            SetCellBold(verdictRow, col, through ? 0 : 1);
        }
        // The rows come from the source's levels, and another run's result may have fewer, so only
        // the levels both have are read.
        for (int i = 0; i < rows && i < result->GetLevelCount(); ++i) {
            // Just the mean across runs starts from GetMeanTime; a run's mean row is a result of
            // its own whose GetTime is already the mean.
            std::int64_t time = column.combined && !meanRow ? result->GetMeanTime(i).GetMilliseconds() : 0;
            if (!column.combined || meanRow || time <= 0)
                time = result->GetTime(i).GetMilliseconds();
            // A mean is over the curves that reached the level: it says how
            // many of them did, as the screen's mean row does.
            std::string reached;
            if (column.combined && result->GetCurveCount() > 0)
                reached = " (" +
                          ReportFormat(kTextReportMeanReached, {std::to_string(result->GetReachedCount(i)),
                                                                std::to_string(result->GetCurveCount())}) +
                          ")";
            if (time <= 0) {
                SetCellText(i + 1, col, (invalid + reached).c_str(), 1, plain | DT_RIGHT);
            } else if (!column.combined && bothTimes) {
                // The tab parts the time from its deviation and needs the DT_EXPANDTABS in plain
                // to take effect.
                const std::string text =
                    " " + m_pUnitsFormatter->FormatTime(time) + "\t " + m_pUnitsFormatter->FormatTime(result->GetDeviation(i), false, false, 0, true);
                SetCellText(i + 1, col, text.c_str(), 1, plain | DT_LEFT);
            } else {
                SetCellText(i + 1, col, (" " + m_pUnitsFormatter->FormatTime(time) + reached).c_str(), 1,
                            plain | DT_RIGHT);
            }
        }
    }
}

void CBakeChartReportGrid::AddProbeColumns(int count)
{
    using namespace bake_chart_report_local;
    const std::string unit = TimeUnitLabel(*m_pUnitsFormatter);
    const bool multiLogger = m_pVekfile->IsMultiLoggerRun();
    const int multiLoggerRuns = m_pVekfile->CountMultiLoggerRuns(true);
    // g steps through the probes of the run and its overlays and moves on for skipped probes too,
    // so it can run ahead of the number of columns. The loop ends at count columns or when
    // LocateProbe finds no more.
    for (int g = 0; static_cast<int>(m_columns.size()) < count; ++g) {
        int probeIndex = 0, runIndex = -1;
        if (!m_pVekfile->LocateProbe(probeIndex, runIndex, g, true))
            break;
        // A run index of -1 is the run itself; 0 and up are its overlays.
        const CVekfile* run = runIndex < 0 ? m_pVekfile : m_pVekfile->GetOverlay(runIndex);
        const CProbeResult* probe = run != nullptr ? run->GetProbeResult(probeIndex) : nullptr;
        if (!IsTemperatureProbe(probe))
            continue;
        SColumnInfo column;
        char number[32];
        std::snprintf(number, sizeof number, "#%d", probe->GetProbeNumber());
        std::string title = probe->GetProbeType() == 7 ? LoadStringText(kTextReportAirProbe) : number;
        title += runIndex >= 0 || multiLogger ? "(" + unit + ") " : "\r\n(" + unit + ") ";
        if (runIndex >= 0 && !multiLogger) {
            // Runs counted by CountMultiLoggerRuns are taken off the overlay's number. With none,
            // index 0 is overlay 1; with two, index 1 gives 1 + 2 - 2, again overlay 1.
            const int overlay = multiLoggerRuns >= 1 ? runIndex + 2 - multiLoggerRuns : runIndex + 1;
            title += "\n" + ReportFormat(kTextReportOverlay, {std::to_string(overlay)});
        }
        column.title = title.c_str();
        COLORREF colour = m_pProbeColours != nullptr ? m_pProbeColours->GetProbeColour(probe->GetProbeNumber() - 1, runIndex) : 0;
        // White becomes 0, which is black; without probe colours it is 0 too.
        column.colour = colour == 0xFFFFFF ? 0 : colour;
        column.probeIndex = probeIndex;
        // Counts the probes of the same type before this one. For temperature, humidity,
        // temperature the probe at index 2 gets row 1. Disabled probes are counted as well.
        for (int k = 0; k < probeIndex; ++k)
            if (const CProbeResult* before = run->GetProbeResult(k);
                before != nullptr && before->GetMeasurementType() == probe->GetMeasurementType())
                ++column.resultRow;
        column.runIndex = runIndex;
        if (multiLogger) {
            column.loggerStyle = TRUE;
            // The run itself, at index -1, gets value 1 and colour index 0; the first overlay gets
            // 2 and 1.
            column.loggerValue = runIndex + 2;
            column.loggerColour = m_pLoggerColours != nullptr ? m_pLoggerColours->GetLoggerColour(runIndex + 1) : 0;
        }
        m_columns.push_back(column);
    }
}

void CBakeChartReportGrid::AddCombinedColumns(bool combineByRun, bool bothTimes)
{
    using namespace bake_chart_report_local;
    const std::string unit = TimeUnitLabel(*m_pUnitsFormatter);
    std::vector<SColumnInfo> columns;
    if (combineByRun) {
        // After each run's probe columns, one column of that run's combined time.
        const int multiLoggerRuns = m_pVekfile->CountMultiLoggerRuns(true);
        for (size_t c = 0; c < m_columns.size(); ++c) {
            columns.push_back(m_columns[c]);
            const int run = m_columns[c].runIndex;
            // Relies on the columns of one run standing next to each other: a change of run index,
            // or the end of the list, closes the group.
            const bool lastOfRun = c + 1 == m_columns.size() || m_columns[c + 1].runIndex != run;
            if (!lastOfRun)
                continue;
            // The number of columns this run has, not a position. A run with a single probe gets
            // no combined column.
            const size_t first = static_cast<size_t>(std::count_if(m_columns.begin(), m_columns.end(),
                                                                   [run](const SColumnInfo& i) { return i.runIndex == run; }));
            if (first > 1 && bothTimes) {
                // Copied from the run's last probe so that it keeps the run index BuildCells uses
                // to find the results.
                SColumnInfo combined = m_columns[c];
                combined.combined = TRUE;
                combined.loggerStyle = FALSE;
                std::string title = ReportFormat(kTextReportCombinedRun, {unit});
                if (run >= 0 && !m_pVekfile->IsMultiLoggerRun()) {
                    const int overlay = multiLoggerRuns >= 1 ? run + 2 - multiLoggerRuns : run + 1;
                    title = ReportFormat(kTextReportCombinedOverlay, {unit}) +
                            ReportFormat(kTextReportOverlayNumber, {std::to_string(overlay)});
                }
                combined.title = title.c_str();
                columns.push_back(combined);
            }
            // The size after the group is also the grid column of its last entry: two probes and
            // their combined column give 3, and grid column 3 is the combined one.
            m_combinedPositions.push_back(static_cast<int>(columns.size()));
        }
    } else {
        // By probe number: the columns of one number together, then their
        // combined time when more than one run has it.
        int highest = 0;
        for (const SColumnInfo& c : m_columns) {
            const CVekfile* run = c.runIndex < 0 ? m_pVekfile : m_pVekfile->GetOverlay(c.runIndex);
            // Used without a null test because AddProbeColumns adds a column only for a probe it
            // has found.
            highest = std::max(highest, run->GetProbeResult(c.probeIndex)->GetProbeNumber());
        }
        for (int n = 1; n <= highest; ++n) {
            std::vector<SColumnInfo> group;
            for (const SColumnInfo& c : m_columns) {
                const CVekfile* run = c.runIndex < 0 ? m_pVekfile : m_pVekfile->GetOverlay(c.runIndex);
                if (run->GetProbeResult(c.probeIndex)->GetProbeNumber() == n)
                    group.push_back(c);
            }
            // Numbers nobody uses are passed over: with probes 1 and 4, the passes for 2 and 3
            // find empty groups.
            if (group.empty())
                continue;
            columns.insert(columns.end(), group.begin(), group.end());
            if (group.size() > 1 && bothTimes) {
                SColumnInfo combined = group.front();
                combined.combined = TRUE;
                combined.loggerStyle = FALSE;
                // Takes the run of the group's last column, the one whose result BuildCells still
                // holds when it comes to this column.
                combined.runIndex = group.back().runIndex;
                combined.title = ReportFormat(kTextReportCombinedProbe, {std::to_string(n), unit}).c_str();
                columns.push_back(combined);
            }
            m_combinedPositions.push_back(static_cast<int>(columns.size()));
        }
    }
    m_columns = std::move(columns);
}

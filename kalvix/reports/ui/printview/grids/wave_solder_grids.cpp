// The printed grids of a wave-solder run: the preheat and peak figures of
// each probe, and each probe's passage over the solder waves with the
// run's wave times and line speed. A machine with contact sensors (oven
// code 3) lists the three leading probes beside the board probes; a plain
// wave machine (oven code 5) gives every probe a full row.
#include "kalvix/reports/ui/printview/grids/result_grids_builder.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/results/wave_solder_analysis_results.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/controls/ui/grids/report_grid.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/wave_solder_analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/reports/ui/printview/report_probe_labels.h"

#include <algorithm>
#include <array>

namespace {

using WaveShow = CWaveSolderAnalysisDisplayOptions;

// Builds the printed table of a wave-solder run in one of two layouts chosen by the oven code.
// Both builders start with FindWaveSource, which checks the run and collects its results, display
// switches and recipe parameters, and then take their probes from WaveGridRows. Row numbers are
// fixed before labels, gaps and figures are written, because those helpers read the row from the
// SWaveRow. Columns are hidden before WaveGroupTitle runs, since it asks the grid which columns
// are visible. An empty SResultGrid is the answer when the run does not fit or the switches leave
// nothing to print.
constexpr int kWaveHeadingRows = 3;
// FindWaveSource refuses a run of another type, so neither builder prints anything for it.
constexpr int kWaveRunType = 2;
constexpr int kWaveContactOvenCode = 3;
constexpr int kWaveFullRowOvenCode = 5;
// The split layout puts a probe in the left block when its result index is below this, so indices
// 0, 1 and 2 go left and 3 onwards go right.
constexpr int kWaveFixtureProbes = 3;
// The column counts also size the arrays of visible columns in the builders. A new column means
// changing the count, the array and the literal column numbers used for headings, titles and
// figures together.
constexpr int kWaveSplitColumns = 17;
constexpr int kWaveFullRowColumns = 12;
constexpr int kWaveGroupTitleFormat = 1;   // centred
constexpr int kWaveLabelFormat = 0;        // left, top
// Limits the finished label with its number, unit, run text and channel label, whereas the limit
// of 20 below applies to the channel label alone and only in the split layout.
constexpr int kWaveLabelMaxChars = 50;
constexpr int kWaveChannelLabelChars = 20;
// These are string table ids. The texts passed to WaveHeading and the overlay run text are format
// strings whose arguments are C strings, so a changed text must keep matching placeholders.
constexpr UINT kWaveLeadingProbesText = 2658;
constexpr UINT kWaveBoardProbesText = 2659;
constexpr UINT kWaveContactLengthText = 2660;
constexpr UINT kWaveContactTimeText = 2661;
constexpr UINT kWaveRunTimeText = 2662;
constexpr UINT kWaveLineSpeedText = 2663;
constexpr UINT kWavePeakText = 2664;
constexpr UINT kWaveDeltaTText = 2665;
constexpr UINT kWaveMaxSlopeText = 2666;
constexpr UINT kWaveBoardPeakText = 2667;
constexpr UINT kWaveRiseTimeText = 2668;
constexpr UINT kWaveTitleText = 2669;
constexpr UINT kWavePreheatText = 2670;
constexpr UINT kWaveMainWaveText = 2671;
constexpr UINT kWaveChipWaveText = 2672;
constexpr UINT kWaveMeanSlopeText = 33795;
constexpr UINT kWaveTotalContactText = 24216;
constexpr UINT kWaveLabelCutText = 24459;
constexpr UINT kWaveLeadText = 33584;
constexpr UINT kWaveCentreText = 33585;
constexpr UINT kWaveTrailText = 33586;
constexpr UINT kWaveProbeHeadingText = 33605;
constexpr UINT kWaveOverlayRunText = 33653;

CString WaveText(UINT id)
{
    return CString(LoadStringText(id).c_str());
}

// Both arguments are passed whether or not the text uses them. A text with one placeholder ignores
// the second, but a text may not hold more than two, and both must be string placeholders.
CString WaveHeading(UINT id, const std::string& first, const std::string& second = std::string())
{
    CString text;
    text.Format(LoadStringText(id).c_str(), first.c_str(), second.c_str());
    return text;
}

// What both layouts read of the run.
struct SWaveSource
{
    CVekfile* run = nullptr;
    CWaveSolderAnalysisResults* results = nullptr;
    const WaveShow* display = nullptr;
    const CWaveSolderAnalysisParameters* parameters = nullptr;
    // Stays -1 until FindWaveSource has read the oven, so an unfilled source matches neither
    // layout.
    int ovenCode = -1;
};

// Fills the source and returns true only when results, display options and parameters all have the
// wave-solder type. On false some members may already be set, so callers must not use the source
// then. After true the builders use run, results, display, parameters and context.units without
// further null checks.
bool FindWaveSource(const SResultGridContext& context, int setIndex, int analysisIndex, SWaveSource& source)
{
    CVekfile* run = context.run;
    if (run == nullptr || context.units == nullptr || run->GetRunType() != kWaveRunType || run->GetOven() == nullptr ||
        context.globalOptions == nullptr)
        return false;
    const CResultsSet* set = run->GetResultsSet(setIndex);
    CAnalysis* analysis = set != nullptr ? set->GetAnalysis(analysisIndex) : nullptr;
    if (analysis == nullptr || analysis->GetDisplayOptions() == nullptr)
        return false;
    const CRecipe* recipe = run->GetRecipe();
    source.run = run;
    // The casts turn an analysis of another kind into null pointers, which the final test rejects.
    // The analysis index alone does not show that the entry is a wave-solder one.
    source.results = dynamic_cast<CWaveSolderAnalysisResults*>(analysis->GetResults());
    source.display = dynamic_cast<const WaveShow*>(analysis->GetDisplayOptions());
    source.parameters = recipe != nullptr ? dynamic_cast<const CWaveSolderAnalysisParameters*>(
                                                recipe->FindAnalysisParameters(CWaveSolderAnalysisResults::kType, 0))
                                          : nullptr;
    source.ovenCode = run->GetOven()->GetOvenTypeCode();
    return source.results != nullptr && source.display != nullptr && source.parameters != nullptr;
}

// The results of the wave-solder analysis in the set of the run that
// holds a probe (null: none).
CWaveSolderAnalysisResults* WaveResultsOf(const CVekfile* holder, int setIndex, int analysisIndex)
{
    // The same set and analysis indices are applied to whichever run holds the probe. An overlay
    // therefore gives results only if it has a wave-solder analysis at the same position as the
    // base run; otherwise the answer is null and the caller decides what to do with the probe.
    const CResultsSet* set = holder != nullptr ? holder->GetResultsSet(setIndex) : nullptr;
    const CAnalysis* analysis = set != nullptr ? set->GetAnalysis(analysisIndex) : nullptr;
    return analysis != nullptr ? dynamic_cast<CWaveSolderAnalysisResults*>(analysis->GetResults()) : nullptr;
}

// One probe of the grid: its run and results, and where it prints.
struct SWaveRow
{
    SPrintedProbeRow place;
    const CProbeResult* probe = nullptr;
    // May be null for an overlay without matching results. The split layout drops such probes,
    // while the full-row layout keeps the row and prints just its labels.
    CWaveSolderAnalysisResults* results = nullptr;
    // Grid row including the heading rows. WaveGridRows leaves it at 0 and each builder assigns
    // it, which must happen before SetWaveRowSeparator or SetWaveLabelCell is called.
    int row = 0;
};

// The temperature probes of the run and its shown overlays that take rows,
// in the report's order; built-in sensors are left out (and noted).
std::vector<SWaveRow> WaveGridRows(const SResultGridContext& context, int setIndex, int analysisIndex,
                                   bool enabledOnly, bool* builtInSensor = nullptr)
{
    std::vector<SWaveRow> rows;
    const int total = context.run->GetProbeCount(false, true);
    for (const SPrintedProbeRow& place : ListPrintedProbeRows(context, total, kWaveHeadingRows, 0, enabledOnly)) {
        // A place without a holder or without a probe result is skipped, so later code may
        // dereference the probe pointer of every returned row.
        const CProbeResult* probe = place.holder != nullptr ? place.holder->GetProbeResult(place.probeIndex) : nullptr;
        if (probe == nullptr)
            continue;
        if (probe->IsProbeTypeCode7()) {
            // The flag is only ever raised here and never cleared, so the caller has to start it
            // at false.
            if (builtInSensor != nullptr)
                *builtInSensor = true;
            continue;
        }
        SWaveRow row;
        row.place = place;
        row.probe = probe;
        row.results = WaveResultsOf(place.holder, setIndex, analysisIndex);
        rows.push_back(row);
    }
    return rows;
}

// Whether a printed run (the base run when shown, each visible overlay)
// reports a second wave.
bool AnyRunHasSecondWave(const CVekfile& run, int setIndex, int analysisIndex)
{
    // A run without wave-solder results counts as having no second wave.
    auto has = [&](const CVekfile* which) {
        const CWaveSolderAnalysisResults* results = WaveResultsOf(which, setIndex, analysisIndex);
        return results != nullptr && results->HasSecondWave() != 0;
    };
    if (run.IsBaseRunShown() && has(&run))
        return true;
    for (int i = 0; i < run.GetOverlayCount(); ++i)
        if (run.IsOverlayVisible(i) && has(run.GetOverlay(i)))
            return true;
    return false;
}

// A gap above the first row of each run (sortBy 1) or probe number
// (sortBy 0).
void SetWaveRowSeparator(CReportGrid& grid, const SWaveRow& row, const SWaveRow* previous, int sortBy)
{
    // The first body row, row 3, gets no gap because the headings lie directly above it. In the
    // split layout this holds for both the left and the right block.
    if (previous == nullptr || row.row <= kWaveHeadingRows)
        return;
    // The comparison is with the preceding probe in list order, not with the probe printed in the
    // row above. With sortBy 0 and two runs, the order #1, #1, #2, #2 starts a new group at the
    // first #2.
    const bool starts = sortBy != 0 ? row.place.runIndex != previous->place.runIndex
                                    : row.probe->GetProbeNumber() != previous->probe->GetProbeNumber();
    if (starts)
        grid.SetRowGap(row.row - 1, 1);
}

// "#n" with the probe's place among the designated ones or its channel
// label, and the temperature unit. The split layout (splitLayout) cuts the
// channel label to 20 characters; the full-row layout prints it whole.
CString WaveProbeLabel(const CProbeResult& probe, int resultIndex, const CVekfile& run,
                       const std::string& temperatureUnit, const CString& runText, bool splitLayout)
{
    // The parts are joined in a fixed order: number, role, unit, run text, channel label. A probe
    // named by its role carries no channel label, because channel then stays empty.
    CString label;
    label.Format("#%d", probe.GetProbeNumber());
    CString channel;
    // The run's lead, centre and trail probes (the contact probe and the two
    // speed probes of its probe layout) are named by their role.
    const bool designated = resultIndex >= 0;
    // The markers are tested from 2 down to 0, so a probe set for more than one of them takes the
    // name of the highest. A negative result index skips all three tests and leads to the channel
    // label.
    if (designated && resultIndex == run.GetWaveMarkerProbe(2)) {
        label += " " + WaveText(kWaveTrailText);
    } else if (designated && resultIndex == run.GetWaveMarkerProbe(1)) {
        label += " " + WaveText(kWaveCentreText);
    } else if (designated && resultIndex == run.GetWaveMarkerProbe(0)) {
        label += " " + WaveText(kWaveLeadText);
    } else {
        channel = probe.GetLabel();
        if (splitLayout && channel.GetLength() > kWaveChannelLabelChars)
            channel = channel.Left(kWaveChannelLabelChars) + WaveText(kWaveLabelCutText);
    }
    if (!temperatureUnit.empty())
        label += CString(" (") + temperatureUnit.c_str() + ") ";
    if (!runText.IsEmpty())
        label += " " + runText;
    if (!channel.IsEmpty())
        label += (splitLayout ? "  " : " ") + channel;
    return label;
}

// The label cell of a probe: a logger of a multi-logger set shows its
// badge, another overlaid run its number; in the probe's colour. The split
// layout names the designated probes and cuts long channel labels.
void SetWaveLabelCell(CReportGrid& grid, int column, const SWaveRow& row, const SResultGridContext& context,
                      const std::string& temperatureUnit, bool splitLayout)
{
    const CVekfile& run = *context.run;
    // The index is negative for the base run and counts overlays from 0, which is why the offsets
    // below differ for run numbers, badges and colours.
    const int overlay = row.place.runIndex;
    const bool multiLogger = row.place.holder != nullptr && row.place.holder->IsMultiLoggerRun();
    CString runText;
    // The base run gets no run text, and a logger of a multi-logger set is told apart by its badge
    // instead.
    if (!multiLogger && overlay >= 0) {
        // In a plain run overlay 0 prints as 1. In a multi-logger run the loggers are taken off
        // the count: with CountMultiLoggerRuns giving 3, overlay 2 becomes 2 + 2 - 3 = 1.
        const int number =
            run.IsMultiLoggerRun() ? overlay + 2 - run.CountMultiLoggerRuns(false) : overlay + 1;
        runText.Format(LoadStringText(kWaveOverlayRunText).c_str(), std::to_string(number).c_str());
    }
    // Passing -1 in the full-row layout switches off the role names, so there each probe shows its
    // own channel label.
    CString label =
        WaveProbeLabel(*row.probe, splitLayout ? row.place.resultIndex : -1, run, temperatureUnit, runText, splitLayout);
    // The cut comes last and works on the whole text, so a long run text or label loses its end
    // while the probe number at the front stays.
    if (label.GetLength() > kWaveLabelMaxChars)
        label = label.Left(kWaveLabelMaxChars);
    grid.SetCellText(row.row, column, label, 1, kWaveLabelFormat);
    // The badge number is the overlay index plus 2 and the colour index is the overlay index plus
    // 1. An index of -1 gives badge 1 with colour 0, and overlay 0 gives badge 2 with colour 1.
    if (multiLogger) {
        grid.SetCellKind(row.row, column, REPORT_CELL_NUMBER_BOX);
        grid.SetCellNumber(row.row, column, overlay + 2);
        if (context.loggerColours != nullptr)
            grid.SetCellNumberBoxColour(row.row, column, context.loggerColours->GetLoggerColour(overlay + 1));
    }
    // Probe numbers count from 1 and the colour lookup from 0, hence the subtraction.
    grid.SetCellTextColour(row.row, column,
                           GetProbeTextColour(context.probeColours, row.probe->GetProbeNumber() - 1, overlay));
}

// The numbers of the run's own temperature probes the wave-solder analysis
// does not include (by their place in the run, whether the run is shown or
// not).
std::vector<int> WaveExcludedProbeNumbers(const CVekfile& run, const CWaveSolderAnalysisParameters& parameters)
{
    std::vector<int> numbers;
    // The index i must mean the same probe in the count, in GetProbeResult and in IsProbeIncluded,
    // so the flags of the first two calls have to stay in step. The result holds probe numbers
    // rather than these indices.
    for (int i = 0; i < run.GetProbeCount(true, false, true); ++i) {
        const CProbeResult* probe = run.GetProbeResult(i, false, true);
        if (probe != nullptr && probe->GetMeasurementType() == 0 && !parameters.IsProbeIncluded(i))
            numbers.push_back(probe->GetProbeNumber());
    }
    return numbers;
}

// A time can be missing in two ways, by the result's own kNoTime mark or by the general unset
// value. Both have to be ruled out before formatting, or the mark would print as if it were a
// measured time.
bool WaveTimeSet(const CMilliseconds& time)
{
    return time.GetMilliseconds() != CWaveSolderResult::kNoTime && !IsUnsetTime(time.GetMilliseconds());
}

// A group title over its columns; when only one column of the group shows
// and it is not the first, that column's heading cell carries the title
// too so that the column is as wide as the title.
void WaveGroupTitle(CReportGrid& grid, int first, int last, const CString& title, bool fitted)
{
    // The title is written to the first cell of the merged range. When that column is hidden, the
    // code below makes sure that a single remaining column is still wide enough.
    grid.MergeCells(1, first, 1, last);
    grid.SetCellText(1, first, title, fitted ? 1 : 0, kWaveGroupTitleFormat);
    grid.SetCellBold(1, first, 1);
    if (grid.IsColumnVisible(first))
        return;
    int shown = -1;
    int count = 0;
    for (int c = first + 1; c <= last; ++c)
        if (grid.IsColumnVisible(c)) {
            shown = c;
            ++count;
        }
    // Take a group over columns 1 to 5 with only column 3 visible: shown is 3 and count is 1, so
    // column 3 is widened. With two or more visible columns nothing is done here.
    if (count == 1) {
        grid.SetCellText(1, shown, title, 1, kWaveGroupTitleFormat);
        // The blank replaces the text just set, which was there only for the width it gives the
        // column. Dropping the first call would lose the width, and dropping this one would leave
        // the title in the cell as well.
        grid.SetCellText(1, shown, CString(" "), 1, kWaveGroupTitleFormat);
    }
}

void SetWaveGridFrame(CReportGrid& grid, const SResultGridContext& context, int rows, int columns)
{
    // The rows passed in include the three headings, which are taken off again because
    // SetUpResultGrid receives them separately. A split grid with 10 body rows comes in as 13 rows
    // and 17 columns and goes on as 10 and 16.
    SetUpResultGrid(grid, context, rows - kWaveHeadingRows, columns - 1, kWaveHeadingRows);
}

// Which of the preheat figures and the board peak are shown, worked out once so that both layouts
// follow the same switches.
struct SWaveGroupA
{
    bool slope1, slope2, peak, delta, rise, boardPeak;
};

SWaveGroupA WaveGroupAColumns(const SWaveSource& s)
{
    auto on = [&s](int k) { return s.display->GetSwitch(k) != 0; };
    // The preheat switch governs the first five figures together. The board peak has its own
    // switch and can print while the preheat group is off.
    const bool groupA = on(WaveShow::kShowPreHeat);
    SWaveGroupA a{};
    a.slope1 = groupA && on(WaveShow::kShowMaxSlope);
    a.slope2 = groupA && on(WaveShow::kShowMeanSlope);
    a.peak = groupA && on(WaveShow::kShowPeakTemp);
    a.delta = groupA && on(WaveShow::kShowDeltaT);
    // The rise time also needs the switch in the recipe parameters, so turning on the display
    // option is not enough.
    a.rise = groupA && on(WaveShow::kShowRiseTime) && s.parameters->m_nRiseTimeSwitch != 0;
    a.boardPeak = on(WaveShow::kShowPCBPeak);
    return a;
}

// The rise/fall range of the heading ("low - high unit"), empty without one.
std::string WaveRiseRange(const SWaveSource& s, const CUnitsFormatter& units)
{
    const CRiseFallRange* range = s.parameters->m_rise.GetRange(0);
    if (range == nullptr)
        return std::string();
    return units.FormatTemperature(range->GetLow()) + " - " + units.FormatTemperature(range->GetHigh());
}

// The per-probe figures of group A into the columns given (-1: none).
void FillWaveGroupA(CReportGrid& grid, int row, CWaveSolderAnalysisResults* results, const CUnitsFormatter& units,
                    int r, const std::array<int, 6>& columns)
{
    const CSlopeResult* slope = results != nullptr ? results->GetSlopeResults().GetSlopeResult(r, 0) : nullptr;
    const CMaximumMinimumResult* peak = results != nullptr ? results->GetPreheatResults().GetResult(r, 0) : nullptr;
    const CRiseFallResult* rise = results != nullptr ? results->GetRiseFallResults().GetResult(r, 0) : nullptr;
    // Null results are accepted here, and every value then becomes the invalid text.
    const CMaximumMinimumResult* boardPeak = results != nullptr ? results->GetPeakResults().GetResult(r, 0) : nullptr;
    const CWaveSolderResult* fixture =
        columns[3] >= 0 && results != nullptr ? results->GetFixtureEntry(r) : nullptr;
    const std::string invalid = units.GetInvalidValueText();
    auto put = [&](int k, const std::string& text, bool alarm) {
        if (columns[static_cast<std::size_t>(k)] >= 0)
            SetResultGridValue(grid, row, columns[static_cast<std::size_t>(k)], text, alarm);
    };
    put(0, slope != nullptr ? units.FormatSlope(slope->GetSteepestRise()) : invalid,
        slope != nullptr && (slope->GetAlarmFlags() & 1u) != 0);
    // The mean slope comes from the same result as the steepest rise but is never marked as an
    // alarm, since the slope flag is applied to the steepest rise.
    put(1, slope != nullptr ? units.FormatSlope(slope->GetOverallSlope()) : invalid, false);
    put(2, peak != nullptr ? units.FormatTemperature(peak->GetMaximum()) : invalid,
        peak != nullptr && (peak->GetAlarmFlags() & (256u | 1u)) != 0);
    if (columns[3] >= 0) {
        // The text starts empty and is filled only from a set value, so a missing entry, an unset
        // difference and an empty formatted text all end as the invalid text.
        std::string delta;
        if (fixture != nullptr && !IsUnsetValue(fixture->m_dTemperatureDifference))
            units.FormatTemperatureDifferenceEx(delta, fixture->m_dTemperatureDifference);
        put(3, fixture != nullptr && !delta.empty() ? delta : invalid,
            fixture != nullptr && (fixture->GetAlarmFlags() & 1u) != 0);
    }
    std::string riseText = invalid;
    if (rise != nullptr && rise->IsRiseFound()) {
        // A rise found only in part, or from a peak, is starred as in the
        // rise/fall grid.
        riseText = units.FormatTime(rise->GetRiseTime()) + (rise->IsRiseMarked() ? "*" : "");
    }
    put(4, riseText, rise != nullptr && (rise->GetAlarmFlags() & (16u | 32u)) != 0);
    put(5, boardPeak != nullptr ? units.FormatTemperature(boardPeak->GetMaximum()) : invalid,
        boardPeak != nullptr && (boardPeak->GetAlarmFlags() & (256u | 1u)) != 0);
}

} // namespace

// Split layout, by column: 0 leading probe label, 1 to 5 preheat, 6 board peak, 7 board probe
// label, 8 to 10 main wave, 11 to 13 chip wave, 14 total contact time, 15 always hidden, 16 line
// speed. A row can hold two different probes, one on each side of column 7.
SResultGrid BuildWaveSolderGrid(const SResultGridContext& context, int setIndex, int analysisIndex, int type)
{
    SWaveSource s;
    if (!FindWaveSource(context, setIndex, analysisIndex, s))
        return {};
    if (s.ovenCode == kWaveFullRowOvenCode)
        return BuildWaveSolderContactGrid(context, setIndex, analysisIndex, type);
    if (s.ovenCode != kWaveContactOvenCode)
        return {};
    const CUnitsFormatter& units = *context.units;
    const CVekfile& run = *s.run;
    // The three leading probes of each run in the left block, its board
    // probes beside them from the same row: run after run (sortBy 1), or
    // interleaved by probe number in one block of each (sortBy 0).
    // A probe whose run holds no wave-solder results takes no row.
    std::vector<SWaveRow> probes = WaveGridRows(context, setIndex, analysisIndex, false);
    // This must come before the rows are handed out, otherwise a dropped probe would leave a hole
    // in its block and be counted in the block's board rows.
    probes.erase(std::remove_if(probes.begin(), probes.end(), [](const SWaveRow& row) { return row.results == nullptr; }),
                 probes.end());
    struct SWaveBlock
    {
        int first = kWaveHeadingRows;
        int board = 0;   // board probe rows
    };
    std::vector<SWaveBlock> blocks;
    // Runs parallel to probes: entry i is the block of probe i. It is used below to find the
    // results that belong to a block.
    std::vector<int> blockOf(probes.size(), 0);
    int leftRow = kWaveHeadingRows;
    int rightRow = kWaveHeadingRows;
    for (std::size_t i = 0; i < probes.size(); ++i) {
        SWaveRow& row = probes[i];
        const bool newBlock = blocks.empty() || (context.sortBy != 0 && i > 0 &&
                                                 row.place.runIndex != probes[i - 1].place.runIndex);
        if (newBlock) {
            SWaveBlock block;
            // A new block starts below the longer side of the one before. With 3 leading and 5
            // board probes in the first run, left ends at 6 and right at 8, so the second run
            // starts both sides at row 8.
            block.first = std::max(leftRow, rightRow);
            blocks.push_back(block);
            leftRow = rightRow = block.first;
        }
        blockOf[i] = static_cast<int>(blocks.size()) - 1;
        if (row.place.resultIndex < kWaveFixtureProbes) {
            row.row = leftRow++;
        } else {
            row.row = rightRow++;
            ++blocks.back().board;
        }
    }
    // The longer side sets the height. If left ends at row 11 and right at row 13, the grid has 13
    // - 3 = 10 body rows.
    const int bodyRows = std::max(leftRow, rightRow) - kWaveHeadingRows;
    auto grid = std::make_unique<CReportGrid>(context.dc);
    SetWaveGridFrame(*grid, context, kWaveHeadingRows + bodyRows, kWaveSplitColumns);
    // One printed run with a second wave is enough to open the chip wave columns for the whole
    // table. Probes without an entry for that wave show the invalid text there.
    const bool secondWave = AnyRunHasSecondWave(run, setIndex, analysisIndex);
    auto on = [&s](int k) { return s.display->GetSwitch(k) != 0; };
    const SWaveGroupA a = WaveGroupAColumns(s);
    const bool wave1 = on(WaveShow::kShowMainWave);
    const bool wave2 = on(WaveShow::kShowChipWave) && secondWave;
    const bool time = on(WaveShow::kShowContactTime);
    const bool length = on(WaveShow::kShowContactLength);
    const bool runTime = on(WaveShow::kShowParallelism);
    // The total is shown only beside the contact times of both waves, so a reader can see the
    // figures it is made from.
    const bool total = on(WaveShow::kShowTotalContactTime) && time && wave1 && wave2;
    // Wave times and line speed belong to a run and are printed once in a cell merged over its
    // rows. That works only if a block holds a single run, so they are left out when several runs
    // are interleaved by probe number.
    const bool runColumns = context.sortBy == 1 || run.GetRunCount(true) <= 1;
    const bool speed = on(WaveShow::kShowLineSpeed) && runColumns;
    const std::string tUnit = units.GetTemperatureUnitText();
    const std::string timeUnit = TimeUnitLabel(units);

    grid->SetCellText(0, 0, WaveText(kWaveLeadingProbesText), 1, kWaveLabelFormat);
    grid->SetCellAlternateFont(0, 0, 1);
    grid->SetCellText(0, 1, WaveText(kWaveTitleText), 0, kWaveGroupTitleFormat);
    grid->SetCellBold(0, 1, 1);
    grid->MergeCells(0, 1, 0, kWaveSplitColumns - 1);
    SetResultGridHeading(*grid, 2, 1, WaveHeading(kWaveMaxSlopeText, tUnit, units.GetSlopeUnitText()));
    SetResultGridHeading(*grid, 2, 2, WaveHeading(kWaveMeanSlopeText, tUnit, units.GetSlopeUnitText()));
    SetResultGridHeading(*grid, 2, 3, WaveHeading(kWavePeakText, tUnit));
    SetResultGridHeading(*grid, 2, 4, WaveHeading(kWaveDeltaTText, tUnit));
    const std::string range = WaveRiseRange(s, units);
    if (!range.empty())
        SetResultGridHeading(*grid, 2, 5, WaveHeading(kWaveRiseTimeText, range, tUnit));
    grid->MergeCells(1, 6, 2, 6);
    SetResultGridHeading(*grid, 1, 6, WaveHeading(kWaveBoardPeakText, tUnit));
    grid->MergeCells(1, 7, 2, 7);
    grid->SetCellText(1, 7, WaveText(kWaveBoardProbesText), 1, kWaveLabelFormat);
    grid->SetCellAlternateFont(1, 7, 1);
    for (int w = 0; w < 2; ++w) {
        // The three columns of wave w start at 8 + 3 * w, which gives 8 to 10 for the main wave
        // and 11 to 13 for the chip wave. The fill loops below use the same formula.
        const int first = 8 + 3 * w;
        SetResultGridHeading(*grid, 2, first, WaveHeading(kWaveContactTimeText, timeUnit));
        SetResultGridHeading(*grid, 2, first + 1, WaveHeading(kWaveContactLengthText, units.GetLengthUnitText()));
        SetResultGridHeading(*grid, 2, first + 2, WaveHeading(kWaveRunTimeText, timeUnit));
    }
    grid->MergeCells(1, 14, 2, 14);
    SetResultGridHeading(*grid, 1, 14, WaveHeading(kWaveTotalContactText, timeUnit));
    grid->MergeCells(1, 16, 2, 16);
    SetResultGridHeading(*grid, 1, 16, WaveHeading(kWaveLineSpeedText, units.GetSpeedUnitText()));

    // Position in this array is the column number. Column 0, the leading probe label, stays as
    // long as either the preheat group or the board peak is on.
    const std::array<bool, kWaveSplitColumns> shown = {
        a.boardPeak || on(WaveShow::kShowPreHeat), a.slope1, a.slope2, a.peak, a.delta, a.rise, a.boardPeak,
        wave1 || secondWave || time || length || runTime,
        time && wave1, length && wave1, runTime && wave1 && runColumns,
        time && wave2, length && wave2, runTime && wave2 && runColumns,
        total, false, speed};
    for (int c = 0; c < kWaveSplitColumns; ++c)
        if (!shown[static_cast<std::size_t>(c)])
            grid->HideColumns(c, c, 1);
    // With neither left block nor main wave nor second wave, the table survives only for the line
    // speed, and then only if contact time, contact length or run time is switched on too.
    if (!shown[0] && !wave1 && !secondWave && (!speed || (!time && !length && !runTime)))
        return {};
    WaveGroupTitle(*grid, 1, 5, WaveText(kWavePreheatText), false);
    // Only the mean slope and the rise time left of the group: the rise time
    // column is made as wide as the group's title.
    if (!a.slope1 && a.slope2 && !a.peak && !a.delta && a.rise) {
        // WaveGroupTitle widens a column only when it is the single visible one, so this pair of
        // columns needs its own handling, with the same title-then-blank order.
        grid->SetCellText(1, 5, WaveText(kWavePreheatText), 1, kWaveGroupTitleFormat);
        grid->SetCellText(1, 5, CString(" "), 1, kWaveGroupTitleFormat);
    }
    WaveGroupTitle(*grid, 8, 10, WaveText(kWaveMainWaveText), false);
    WaveGroupTitle(*grid, 11, 13, WaveText(kWaveChipWaveText), false);

    const std::string invalid = units.GetInvalidValueText();
    for (std::size_t i = 0; i < probes.size(); ++i) {
        const SWaveRow& probeRow = probes[i];
        const int row = probeRow.row;
        const int r = probeRow.place.resultIndex;
        const bool left = r < kWaveFixtureProbes;
        // The previous probe in the list may sit on the other side of the table. Only its run
        // index or probe number matters here, not its row.
        SetWaveRowSeparator(*grid, probeRow, i > 0 ? &probes[i - 1] : nullptr, context.sortBy);
        SetWaveLabelCell(*grid, left ? 0 : 7, probeRow, context, tUnit, true);
        CWaveSolderAnalysisResults* results = probeRow.results;
        if (left) {
            FillWaveGroupA(*grid, row, results, units, r, {1, 2, 3, 4, 5, 6});
            // A leading probe fills only columns 1 to 6. The wave columns of the same row belong
            // to the board probe beside it and must not be touched.
            continue;
        }
        for (int w = 0; w < 2; ++w) {
            const CWaveSolderResult* entry = results != nullptr ? results->GetEntry(r, w) : nullptr;
            const int first = 8 + 3 * w;
            // One alarm covers both cells, so contact time and contact length of a wave are marked
            // together.
            const bool alarm = entry != nullptr && (entry->GetAlarmFlags() & (2u | 4u)) != 0;
            SetResultGridValue(*grid, row, first,
                               entry != nullptr && WaveTimeSet(entry->m_contactTime)
                                   ? units.FormatTime(entry->m_contactTime, false, true, 1)
                                   : invalid,
                               alarm);
            SetResultGridValue(*grid, row, first + 1,
                               entry != nullptr && !IsUnsetValue(entry->m_dContactLength)
                                   ? units.FormatLength(entry->m_dContactLength)
                                   : invalid,
                               alarm);
        }
        if (total) {
            const CMilliseconds sum = results != nullptr ? results->GetTotalContactTime(r) : CMilliseconds();
            SetResultGridValue(*grid, row, 14,
                               results != nullptr && WaveTimeSet(sum) ? units.FormatTime(sum) : invalid, false);
        }
    }
    // Each run's wave times and line speed, over its board probes' rows.
    for (std::size_t b = 0; runColumns && b < blocks.size(); ++b) {
        const SWaveBlock& block = blocks[b];
        // Without board probes there is nothing to merge over; the last row would come out one
        // above the first.
        if (block.board == 0)
            continue;
        CWaveSolderAnalysisResults* results = nullptr;
        // Stops at the block's first probe with results, which may be a leading probe. Any probe
        // of the block will do, as they share the run.
        for (std::size_t i = 0; i < probes.size() && results == nullptr; ++i)
            if (blockOf[i] == static_cast<int>(b))
                results = probes[i].results;
        // A block starting at row 8 with 5 board probes ends at row 8 + 5 - 1 = 12. Rows that hold
        // only leading probes lie below that and stay out of the merged cells.
        const int last = block.first + block.board - 1;
        for (int w = 0; w < 2; ++w) {
            const int column = 10 + 3 * w;
            grid->MergeCells(block.first, column, last, column);
            const CWaveSolderResult* wave = results != nullptr ? results->GetWaveEntry(w) : nullptr;
            // The value goes into the top cell of the merged range, as it does for the line speed
            // below.
            SetResultGridValue(*grid, block.first, column,
                               wave != nullptr && WaveTimeSet(wave->m_parallelism)
                                   ? units.FormatTime(wave->m_parallelism)
                                   : invalid,
                               wave != nullptr && (wave->GetAlarmFlags() & 32u) != 0);
        }
        grid->MergeCells(block.first, 16, last, 16);
        const CWaveSolderResult* overall = results != nullptr ? results->GetOverallEntry() : nullptr;
        SetResultGridValue(*grid, block.first, 16,
                           overall != nullptr && !IsUnsetValue(overall->m_dLineSpeed)
                               ? units.FormatSpeed(overall->m_dLineSpeed, 2)
                               : invalid,
                           overall != nullptr && (overall->GetAlarmFlags() & (8u | 16u)) != 0);
    }
    SResultGrid entry;
    entry.grid = std::move(grid);
    entry.waveSolder = EWaveSolderGridKind::Split;
    return entry;
}

// Full-row layout, by column: 0 probe label, 1 to 4 preheat, 5 board peak, 6 probe label again, 7
// and 8 main wave, 9 and 10 chip wave, 11 total contact time. The source and oven code are checked
// here as well, so a direct call for another machine returns an empty grid. The last parameter is
// not used.
SResultGrid BuildWaveSolderContactGrid(const SResultGridContext& context, int setIndex, int analysisIndex, int)
{
    SWaveSource s;
    if (!FindWaveSource(context, setIndex, analysisIndex, s) || s.ovenCode != kWaveFullRowOvenCode)
        return {};
    const CUnitsFormatter& units = *context.units;
    const CVekfile& run = *s.run;
    // A built-in sensor takes no row but marks the grid for the pagination.
    bool marked = false;
    // Unlike the split layout this asks for enabled probes only, and it keeps probes without
    // results, which later get labels but no figures.
    std::vector<SWaveRow> probes = WaveGridRows(context, setIndex, analysisIndex, true, &marked);
    if (probes.empty())
        return {};
    const int n = static_cast<int>(probes.size());
    auto grid = std::make_unique<CReportGrid>(context.dc);
    SetWaveGridFrame(*grid, context, kWaveHeadingRows + n, kWaveFullRowColumns);
    const bool secondWave = AnyRunHasSecondWave(run, setIndex, analysisIndex);
    auto on = [&s](int k) { return s.display->GetSwitch(k) != 0; };
    const SWaveGroupA a = WaveGroupAColumns(s);
    const bool time = on(WaveShow::kShowContactTime);
    const bool delta = on(WaveShow::kShowWaveDeltaT);
    // A wave group counts as shown only if at least one of its two columns, contact time or
    // temperature difference, is on.
    const bool wave1 = on(WaveShow::kShowMainWave) && (time || delta);
    const bool wave2 = on(WaveShow::kShowChipWave) && secondWave && (time || delta);
    const bool total =
        on(WaveShow::kShowTotalContactTime) && time && on(WaveShow::kShowMainWave) && on(WaveShow::kShowChipWave) &&
        secondWave;
    // The preheat temperature difference is left out of this test because the layout has no column
    // for it. With that switch alone the group is treated as empty.
    const bool groupA = a.slope1 || a.slope2 || a.peak || a.rise;
    if (!groupA && !a.boardPeak && !wave1 && !wave2 && !total)
        return {};
    const std::string tUnit = units.GetTemperatureUnitText();
    const std::string timeUnit = TimeUnitLabel(units);

    grid->SetCellText(0, 1, WaveText(kWaveTitleText), 1, kWaveGroupTitleFormat);
    grid->SetCellBold(0, 1, 1);
    grid->MergeCells(0, 1, 0, kWaveFullRowColumns - 1);
    SetResultGridHeading(*grid, 2, 1, WaveHeading(kWaveMaxSlopeText, tUnit, units.GetSlopeUnitText()));
    SetResultGridHeading(*grid, 2, 2, WaveHeading(kWaveMeanSlopeText, tUnit, units.GetSlopeUnitText()));
    SetResultGridHeading(*grid, 2, 3, WaveHeading(kWavePeakText, tUnit));
    SetResultGridHeading(*grid, 2, 4, WaveHeading(kWaveRiseTimeText, WaveRiseRange(s, units), tUnit));
    grid->MergeCells(1, 5, 2, 5);
    SetResultGridHeading(*grid, 1, 5, WaveHeading(kWaveBoardPeakText, tUnit));
    grid->MergeCells(1, 6, 2, 6);
    grid->SetCellText(1, 6, WaveText(kWaveProbeHeadingText), 1, kWaveLabelFormat);
    grid->SetCellAlternateFont(1, 6, 1);
    for (int w = 0; w < 2; ++w) {
        SetResultGridHeading(*grid, 2, 7 + 2 * w, WaveHeading(kWaveContactTimeText, timeUnit));
        SetResultGridHeading(*grid, 2, 8 + 2 * w, WaveHeading(kWaveDeltaTText, tUnit));
    }
    grid->MergeCells(1, 11, 2, 11);
    SetResultGridHeading(*grid, 1, 11, WaveHeading(kWaveTotalContactText, timeUnit));

    // The label is repeated in column 6 only when figures stand on both sides of it. With the
    // waves alone, the label in column 0 is already next to them.
    const std::array<bool, kWaveFullRowColumns> shown = {
        true, groupA && a.slope1, groupA && a.slope2, groupA && a.peak, groupA && a.rise, a.boardPeak,
        (groupA || a.boardPeak) && (wave1 || wave2),
        wave1 && time, wave1 && delta, wave2 && time, wave2 && delta, total};
    for (int c = 0; c < kWaveFullRowColumns; ++c)
        if (!shown[static_cast<std::size_t>(c)])
            grid->HideColumns(c, c, 1);
    WaveGroupTitle(*grid, 1, 4, WaveText(kWavePreheatText), true);
    WaveGroupTitle(*grid, 7, 8, WaveText(kWaveMainWaveText), true);
    WaveGroupTitle(*grid, 9, 10, WaveText(kWaveChipWaveText), true);

    const std::string invalid = units.GetInvalidValueText();
    const std::vector<int> excluded = WaveExcludedProbeNumbers(run, *s.parameters);
    for (int k = 0; k < n; ++k) {
        SWaveRow& probeRow = probes[static_cast<std::size_t>(k)];
        // The row has to be set before the separator and label calls, which read it from probeRow.
        // Here probe k simply takes row 3 + k.
        probeRow.row = kWaveHeadingRows + k;
        const int row = probeRow.row;
        const int r = probeRow.place.resultIndex;
        CWaveSolderAnalysisResults* results = probeRow.results;
        SetWaveRowSeparator(*grid, probeRow, k > 0 ? &probes[static_cast<std::size_t>(k) - 1] : nullptr,
                            context.sortBy);
        SetWaveLabelCell(*grid, 0, probeRow, context, tUnit, false);
        SetWaveLabelCell(*grid, 6, probeRow, context, tUnit, false);
        // A probe whose run has no matching results keeps both labels, and its figure cells are
        // left unwritten.
        if (results == nullptr)
            continue;
        // The -1 switches off the temperature difference, so rise time and board peak move to
        // columns 4 and 5. It also spares the fixture lookup.
        FillWaveGroupA(*grid, row, results, units, r, {1, 2, 3, -1, 4, 5});
        for (int w = 0; w < 2; ++w) {
            const CWaveSolderResult* entry = results->GetEntry(r, w);
            const bool valid = entry != nullptr && WaveTimeSet(entry->m_contactTime);
            SetResultGridValue(*grid, row, 7 + 2 * w, valid ? units.FormatTime(entry->m_contactTime) : invalid,
                               valid && (entry->GetAlarmFlags() & (2u | 4u)) != 0);
            // The temperature difference counts only when the contact time is set too. A probe
            // that recorded no contact shows the invalid text in both cells, and no alarm.
            const bool deltaValid = valid && !IsUnsetValue(entry->m_dTemperatureDifference);
            SetResultGridValue(*grid, row, 8 + 2 * w,
                               deltaValid ? units.FormatTemperatureDifference(entry->m_dTemperatureDifference)
                                          : invalid,
                               deltaValid && (entry->GetAlarmFlags() & 64u) != 0);
        }
        if (total) {
            const CMilliseconds sum = results->GetTotalContactTime(r);
            SetResultGridValue(*grid, row, 11, WaveTimeSet(sum) ? units.FormatTime(sum) : invalid, false);
        }
    }
    // A probe the analysis leaves out keeps its label on the left; from the
    // second label on, its row shows a dash and no figures or marks.
    for (const SWaveRow& probeRow : probes) {
        // The match is by probe number, so an overlay's probe with the same number as an excluded
        // probe of the base run is dashed as well.
        if (std::find(excluded.begin(), excluded.end(), probeRow.probe->GetProbeNumber()) == excluded.end())
            continue;
        // This pass must follow the loop above, because it overwrites the label and figures
        // written there. Columns 0 to 5 keep their contents.
        grid->SetCellText(probeRow.row, 6, "-", 1, kWaveGroupTitleFormat);
        // Label cells of multi-logger runs were turned into number boxes, so the kind is set back
        // to text for the dash to print without a badge.
        grid->SetCellKind(probeRow.row, 6, REPORT_CELL_TEXT);
        // Writing an empty text with a false alarm replaces both the figure and any alarm mark set
        // earlier.
        for (int c = 7; c < kWaveFullRowColumns; ++c)
            SetResultGridValue(*grid, probeRow.row, c, std::string(), false);
    }
    SResultGrid entry;
    entry.grid = std::move(grid);
    // The kind tells the caller that a built-in sensor was skipped, which cannot be seen from the
    // rows themselves.
    entry.waveSolder = marked ? EWaveSolderGridKind::FullRowMarked : EWaveSolderGridKind::FullRow;
    return entry;
}

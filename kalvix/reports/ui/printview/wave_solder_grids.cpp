// The printed grids of a wave-solder run: the preheat and peak figures of
// each probe, and each probe's passage over the solder waves with the
// run's wave times and line speed. A machine with contact sensors (oven
// code 3) lists the three leading probes beside the board probes; a plain
// wave machine (oven code 5) gives every probe a full row.
#include "kalvix/reports/ui/printview/result_grids_builder.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/results/wave_solder_analysis_results.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/controls/ui/report_grid.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/wave_solder_analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"

#include <algorithm>
#include <array>

namespace {

using WaveShow = CWaveSolderAnalysisDisplayOptions;

// Both layouts put the grid title in row 0, group titles in row 1 and column headings in row 2.
// Body rows therefore start at 3, and the code below derives each body row from this constant.
constexpr int kWaveHeadingRows = 3;
constexpr int kWaveRunType = 2;
constexpr int kWaveContactOvenCode = 3;
constexpr int kWaveFullRowOvenCode = 5;
// Used in two ways: as the number of rows in the left block and as the first result index that
// goes to the right block.
constexpr int kWaveFixtureProbes = 3;
constexpr int kWaveSplitColumns = 17;
constexpr int kWaveFullRowColumns = 12;
constexpr int kWaveGroupTitleFormat = 1;   // centred
constexpr int kWaveLabelFormat = 0;        // left, top
// The limit for the finished label with number, unit and blanks. It is applied by the two
// builders, after the channel label has had its own limit.
constexpr int kWaveLabelMaxChars = 50;
constexpr int kWaveChannelLabelChars = 20;
constexpr UINT kWaveLeadingProbesText = 2658;
constexpr UINT kWaveBoardProbesText = 2659;
constexpr UINT kWaveContactLengthText = 2660;
constexpr UINT kWaveContactTimeText = 2661;
constexpr UINT kWaveRunTimeText = 2662;
constexpr UINT kWaveLineSpeedText = 2663;
constexpr UINT kWavePeakText = 2664;
// Serves two figures: the preheat temperature difference in column 4 of the split layout and the
// difference at each wave in columns 8 and 10 of the full-row layout.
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
// Appended to a channel label that was cut, on top of the 20 characters kept, so a cut label is
// longer than the limit by the length of this text.
constexpr UINT kWaveLabelCutText = 24459;
constexpr UINT kWaveLeadText = 33584;
constexpr UINT kWaveCentreText = 33585;
constexpr UINT kWaveTrailText = 33586;
constexpr UINT kWaveProbeHeadingText = 33605;
// The run's designated probes: lead, centre and trail (result indices).
constexpr std::array<int, 3> kWaveDesignatedProbes = {3, 5, 4};

CString WaveText(UINT id)
{
    return CString(LoadStringText(id).c_str());
}

// The loaded text serves as the format string and is given two strings, so it may hold at most two
// places, both for strings. A heading with one place leaves the second argument unused, which is
// why it may be left empty.
CString WaveHeading(UINT id, const std::string& first, const std::string& second = std::string())
{
    CString text;
    text.Format(LoadStringText(id).c_str(), first.c_str(), second.c_str());
    return text;
}

// What both layouts read of the run.
struct SWaveSource
{
    // The pointers are borrowed from the run and its recipe and must not be used after these are
    // gone. They may be used without a null check once FindWaveSource has returned true.
    CVekfile* run = nullptr;
    CWaveSolderAnalysisResults* results = nullptr;
    const WaveShow* display = nullptr;
    const CWaveSolderAnalysisParameters* parameters = nullptr;
    int ovenCode = -1;
};

// Collects what both builders need and returns true when results, display options and parameters
// are all there and of the wave-solder kind. It may have filled part of the source when it returns
// false, so a caller must drop the source then.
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
    // A dynamic_cast of a null pointer gives null, so an analysis without results and one with
    // results of another kind both end in the false return below.
    source.results = dynamic_cast<CWaveSolderAnalysisResults*>(analysis->GetResults());
    source.display = dynamic_cast<const WaveShow*>(analysis->GetDisplayOptions());
    // Without a recipe the parameters stay null and the run gets no grid, since the rise time
    // column and its heading depend on them.
    source.parameters = recipe != nullptr ? dynamic_cast<const CWaveSolderAnalysisParameters*>(
                                                recipe->FindAnalysisParameters(CWaveSolderAnalysisResults::kType, 0))
                                          : nullptr;
    source.ovenCode = run->GetOven()->GetOvenTypeCode();
    return source.results != nullptr && source.display != nullptr && source.parameters != nullptr;
}

// The run's temperature probes that take rows, built-in sensors left out.
std::vector<int> WaveGridProbes(const CVekfile& run, bool enabledOnly)
{
    std::vector<int> probes;
    // The indices come out in ascending order, and the builders rely on it for the order of the
    // rows. They are result indices from 0, not the probe numbers printed after "#".
    for (int i = 0; i < run.GetProbeCount(); ++i) {
        const CProbeResult* probe = run.GetProbeResult(i);
        // Null results are dropped here, so the builders may dereference the probe of each index
        // returned. The split layout asks for disabled probes too; the full-row layout asks for
        // the enabled ones.
        if (probe != nullptr && probe->GetMeasurementType() == 0 && !probe->IsProbeTypeCode7() &&
            (!enabledOnly || probe->IsEnabled()))
            probes.push_back(i);
    }
    return probes;
}

// "#n" with the probe's place among the designated ones or its channel
// label (cut to 20 characters), and the temperature unit.
CString WaveProbeLabel(const CProbeResult& probe, int resultIndex, const std::string& temperatureUnit)
{
    CString label;
    label.Format("#%d", probe.GetProbeNumber());
    CString channel;
    // Entry 0 of the array is the lead probe (index 3), entry 1 the trail (index 5) and entry 2
    // the centre (index 4), so keep the array and these branches in step. An index of -1 matches
    // none of them and gives the channel label.
    if (resultIndex == kWaveDesignatedProbes[1]) {
        label += " " + WaveText(kWaveTrailText);
    } else if (resultIndex == kWaveDesignatedProbes[2]) {
        label += " " + WaveText(kWaveCentreText);
    } else if (resultIndex == kWaveDesignatedProbes[0]) {
        label += " " + WaveText(kWaveLeadText);
    } else {
        // Only a probe without a role gets its channel label. A label of exactly 20 characters
        // stays whole; from 21 on, the first 20 are kept and the cut text follows.
        channel = probe.GetLabel();
        if (channel.GetLength() > kWaveChannelLabelChars)
            channel = channel.Left(kWaveChannelLabelChars) + WaveText(kWaveLabelCutText);
    }
    // The unit brings a blank on either side and the channel label two more in front, so probe #10
    // with unit "C" and label "Board" reads "#10 (C)   Board". Without a unit it reads "#10
    // Board".
    if (!temperatureUnit.empty())
        label += CString(" (") + temperatureUnit.c_str() + ") ";
    if (!channel.IsEmpty())
        label += "  " + channel;
    return label;
}

bool WaveTimeSet(const CMilliseconds& time)
{
    // A time can be missing in two ways, as the result's own marker or as the general unset value.
    // Both must be caught before formatting, or the marker would print as if it were a time.
    return time.GetMilliseconds() != CWaveSolderResult::kNoTime && !IsUnsetTime(time.GetMilliseconds());
}

// A group title over its columns; when only one column of the group shows
// and it is not the first, that column's heading cell carries the title
// too so that the column is as wide as the title.
void WaveGroupTitle(CReportGrid& grid, int first, int last, const CString& title, bool fitted)
{
    // The title belongs to the first cell of the merged range in row 1, even when that column is
    // hidden.
    grid.MergeCells(1, first, 1, last);
    grid.SetCellText(1, first, title, fitted ? 1 : 0, kWaveGroupTitleFormat);
    grid.SetCellBold(1, first, 1);
    // This reads which columns are hidden, so the builders must call HideColumns before they set
    // the group titles.
    if (grid.IsColumnVisible(first))
        return;
    int shown = -1;
    for (int c = first + 1; c <= last; ++c)
        if (grid.IsColumnVisible(c))
            shown = shown < 0 ? c : -2;
    if (shown > 0) {
        // The title is written for the width and then replaced by one blank, which is the text
        // that stays in the cell. In the other order the title itself would stay there.
        grid.SetCellText(1, shown, title, 1, kWaveGroupTitleFormat);
        grid.SetCellText(1, shown, CString(" "), 1, kWaveGroupTitleFormat);
    }
}

void SetWaveGridFrame(CReportGrid& grid, const SResultGridContext& context, int rows, int columns)
{
    // The set-up call takes the body rows and the columns after the first label column: 10 rows
    // and 17 columns are passed on as 7 and 16, with the three heading rows given separately.
    SetUpResultGrid(grid, context, rows - kWaveHeadingRows, columns - 1, kWaveHeadingRows);
}

// Which of the per-probe figures have a column to show. Both layouts use it, though the full-row
// one has no place for delta.
struct SWaveGroupA
{
    bool slope1, slope2, peak, delta, rise, boardPeak;
};

SWaveGroupA WaveGroupAColumns(const SWaveSource& s)
{
    auto on = [&s](int k) { return s.display->GetSwitch(k) != 0; };
    // The preheat switch governs the five preheat figures together. The board peak does not depend
    // on it and can show by itself.
    const bool groupA = on(WaveShow::kShowPreHeat);
    SWaveGroupA a{};
    a.slope1 = groupA && on(WaveShow::kShowMaxSlope);
    a.slope2 = groupA && on(WaveShow::kShowMeanSlope);
    a.peak = groupA && on(WaveShow::kShowPeakTemp);
    a.delta = groupA && on(WaveShow::kShowDeltaT);
    // The rise time must be switched on twice, in the display options and in the analysis
    // parameters.
    a.rise = groupA && on(WaveShow::kShowRiseTime) && s.parameters->m_nRiseTimeSwitch != 0;
    a.boardPeak = on(WaveShow::kShowPCBPeak);
    return a;
}

// The rise/fall range of the heading ("low - high unit"), empty without one.
std::string WaveRiseRange(const SWaveSource& s, const CUnitsFormatter& units)
{
    // Only the first rise range gets into the heading, matching the rise results, which are also
    // read at range 0.
    const CRiseFallRange* range = s.parameters->m_rise.GetRange(0);
    if (range == nullptr)
        return std::string();
    // No unit is added here; the builders pass it to the heading as its second argument.
    return units.FormatTemperature(range->GetLow()) + " - " + units.FormatTemperature(range->GetHigh());
}

// The per-probe figures of group A into the columns given (-1: none).
void FillWaveGroupA(CReportGrid& grid, int row, const SWaveSource& s, const CUnitsFormatter& units, int r,
                    const std::array<int, 6>& columns)
{
    // The entries of columns stand for maximum slope, mean slope, preheat peak, temperature
    // difference, rise time and board peak, in this order. A result that is missing prints as the
    // invalid text, so a visible cell is not left empty.
    const CSlopeResult* slope = s.results->GetSlopeResults().GetSlopeResult(r, 0);
    const CMaximumMinimumResult* peak = s.results->GetPreheatResults().GetResult(r, 0);
    const CRiseFallResult* rise = s.results->GetRiseFallResults().GetResult(r, 0);
    const CMaximumMinimumResult* boardPeak = s.results->GetPeakResults().GetResult(r, 0);
    // Looked up only if the layout has a column for the temperature difference; with -1 the
    // pointer stays null and the block for it below is skipped.
    const CWaveSolderResult* fixture = columns[3] >= 0 ? s.results->GetFixtureEntry(r) : nullptr;
    const std::string invalid = units.GetInvalidValueText();
    // Figures are written to hidden columns as well, since -1 means that the layout lacks the
    // column and not that it is switched off.
    auto put = [&](int k, const std::string& text, bool alarm) {
        if (columns[static_cast<std::size_t>(k)] >= 0)
            SetResultGridValue(grid, row, columns[static_cast<std::size_t>(k)], text, alarm);
    };
    put(0, slope != nullptr ? units.FormatSlope(slope->GetSteepestRise()) : invalid,
        slope != nullptr && (slope->GetAlarmFlags() & 1u) != 0);
    // The mean slope is never shown as an alarm, while the maximum slope before it follows the
    // lowest alarm bit.
    put(1, slope != nullptr ? units.FormatSlope(slope->GetOverallSlope()) : invalid, false);
    put(2, peak != nullptr ? units.FormatTemperature(peak->GetMaximum()) : invalid,
        peak != nullptr && (peak->GetAlarmFlags() & (256u | 1u)) != 0);
    if (columns[3] >= 0) {
        // An unset difference leaves this string empty, and the empty string then selects the
        // invalid text.
        std::string delta;
        if (fixture != nullptr && !IsUnsetValue(fixture->m_dTemperatureDifference))
            units.FormatTemperatureDifferenceEx(delta, fixture->m_dTemperatureDifference);
        put(3, fixture != nullptr && !delta.empty() ? delta : invalid,
            fixture != nullptr && (fixture->GetAlarmFlags() & 1u) != 0);
    }
    std::string riseText = invalid;
    // A result can exist without a rise in it, so the found flag decides whether a time is
    // printed. The alarm mark is taken from the flags alone and can stand beside the invalid text.
    if (rise != nullptr && rise->IsRiseFound()) {
        riseText = units.FormatTime(rise->GetRiseTime());
    }
    put(4, riseText, rise != nullptr && (rise->GetAlarmFlags() & (16u | 32u)) != 0);
    put(5, boardPeak != nullptr ? units.FormatTemperature(boardPeak->GetMaximum()) : invalid,
        boardPeak != nullptr && (boardPeak->GetAlarmFlags() & (256u | 1u)) != 0);
}

} // namespace

// Entry point for both layouts: oven code 5 is passed on to the full-row builder, code 3 is built
// here, and other codes give an entry whose grid is null. Callers must test for that null, which
// also stands for a run without wave-solder data or with nothing switched on to show.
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
    const std::vector<int> probes = WaveGridProbes(run, false);
    // Ten probes give 3 leading and 7 board probes and 7 body rows. With five probes it is 3 and
    // 2, and the body keeps 3 rows, so that the longer left block fits.
    const int fixtures = std::min(static_cast<int>(probes.size()), kWaveFixtureProbes);
    const int board = static_cast<int>(probes.size()) - fixtures;
    const int bodyRows = std::max(fixtures, board);
    auto grid = std::make_unique<CReportGrid>(context.dc);
    SetWaveGridFrame(*grid, context, kWaveHeadingRows + bodyRows, kWaveSplitColumns);
    const bool secondWave = s.results->HasSecondWave() != 0;
    auto on = [&s](int k) { return s.display->GetSwitch(k) != 0; };
    const SWaveGroupA a = WaveGroupAColumns(s);
    const bool wave1 = on(WaveShow::kShowMainWave);
    // The second wave needs both its switch and a second wave in the results; the switch alone
    // does not open its columns.
    const bool wave2 = on(WaveShow::kShowChipWave) && secondWave;
    const bool time = on(WaveShow::kShowContactTime);
    const bool length = on(WaveShow::kShowContactLength);
    const bool runTime = on(WaveShow::kShowParallelism);
    // The total is shown only next to the times it adds up, so it needs the contact time and both
    // waves.
    const bool total = on(WaveShow::kShowTotalContactTime) && time && wave1 && wave2;
    // Wave run times and line speed belong to the run as a whole and are merged down its board
    // rows. They show if there is no overlay, or if sort order 1 keeps the rows of a run together.
    const bool runColumns = context.sortBy == 1 || run.GetOverlayCount(false) == 0;
    const bool speed = on(WaveShow::kShowLineSpeed) && runColumns;
    const std::string tUnit = units.GetTemperatureUnitText();
    const std::string timeUnit = units.GetTimeUnitText();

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
    // Without a rise range the heading of column 5 is left out.
    if (!range.empty())
        SetResultGridHeading(*grid, 2, 5, WaveHeading(kWaveRiseTimeText, range, tUnit));
    // The board peak stands outside the group titles, so its heading starts in row 1 and takes
    // both heading rows. The board probe labels, the total and the line speed do the same.
    grid->MergeCells(1, 6, 2, 6);
    SetResultGridHeading(*grid, 1, 6, WaveHeading(kWaveBoardPeakText, tUnit));
    grid->MergeCells(1, 7, 2, 7);
    grid->SetCellText(1, 7, WaveText(kWaveBoardProbesText), 1, kWaveLabelFormat);
    grid->SetCellAlternateFont(1, 7, 1);
    for (int w = 0; w < 2; ++w) {
        // Three columns for each wave: 8 to 10 for the first and 11 to 13 for the second. The body
        // below uses the same sum, so the two must change together.
        const int first = 8 + 3 * w;
        SetResultGridHeading(*grid, 2, first, WaveHeading(kWaveContactTimeText, timeUnit));
        SetResultGridHeading(*grid, 2, first + 1, WaveHeading(kWaveContactLengthText, units.GetLengthUnitText()));
        SetResultGridHeading(*grid, 2, first + 2, WaveHeading(kWaveRunTimeText, timeUnit));
    }
    grid->MergeCells(1, 14, 2, 14);
    SetResultGridHeading(*grid, 1, 14, WaveHeading(kWaveTotalContactText, timeUnit));
    grid->MergeCells(1, 16, 2, 16);
    SetResultGridHeading(*grid, 1, 16, WaveHeading(kWaveLineSpeedText, units.GetSpeedUnitText()));

    // One flag per column, in column order. Entry 0 keeps the left labels while any left figure
    // can show, entry 7 does so for the right block, and column 15 stays hidden.
    const std::array<bool, kWaveSplitColumns> shown = {
        a.boardPeak || on(WaveShow::kShowPreHeat), a.slope1, a.slope2, a.peak, a.delta, a.rise, a.boardPeak,
        wave1 || secondWave || time || length || runTime,
        time && wave1, length && wave1, runTime && wave1 && runColumns,
        time && wave2, length && wave2, runTime && wave2 && runColumns,
        total, false, speed};
    for (int c = 0; c < kWaveSplitColumns; ++c)
        if (!shown[static_cast<std::size_t>(c)])
            grid->HideColumns(c, c, 1);
    // The line speed alone does not make a grid: it needs contact time, contact length or run time
    // switched on as well. With speed and contact time on, the grid stays even if both waves are
    // off.
    if (!shown[0] && !wave1 && !secondWave && (!speed || (!time && !length && !runTime)))
        return {};
    // The titles come after the hiding because WaveGroupTitle looks at which columns show.
    WaveGroupTitle(*grid, 1, 5, WaveText(kWavePreheatText), false);
    WaveGroupTitle(*grid, 8, 10, WaveText(kWaveMainWaveText), false);
    WaveGroupTitle(*grid, 11, 13, WaveText(kWaveChipWaveText), false);

    const std::string invalid = units.GetInvalidValueText();
    // Two counters, because the blocks fill the same rows independently: result indices 0 and 3
    // both go to row 3, one in column 0 and the other in column 7.
    int leftRow = kWaveHeadingRows;
    int rightRow = kWaveHeadingRows;
    for (int r : probes) {
        const CProbeResult* probe = run.GetProbeResult(r);
        // The side depends on the result index, not on the printed probe number or on the place in
        // the list.
        const bool left = r < kWaveFixtureProbes;
        const int row = left ? leftRow++ : rightRow++;
        CString label = WaveProbeLabel(*probe, r, tUnit);
        if (label.GetLength() > kWaveLabelMaxChars)
            label = label.Left(kWaveLabelMaxChars);
        grid->SetCellText(row, left ? 0 : 7, label, 1, kWaveLabelFormat);
        if (left) {
            // The split layout has all six figures, in columns 1 to 6. Leading probes have no wave
            // figures, so the rest of the loop is left to the board probes.
            FillWaveGroupA(*grid, row, s, units, r, {1, 2, 3, 4, 5, 6});
            continue;
        }
        for (int w = 0; w < 2; ++w) {
            const CWaveSolderResult* entry = s.results->GetEntry(r, w);
            const int first = 8 + 3 * w;
            // One alarm state covers both the contact time and the contact length of a wave, so
            // either bit marks the two cells together, even if one of them shows the invalid text.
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
        // Summed per probe, and only when the column shows. The sum has its own check for a
        // missing time and carries no alarm mark.
        if (total) {
            const CMilliseconds sum = s.results->GetTotalContactTime(r);
            SetResultGridValue(*grid, row, 14, WaveTimeSet(sum) ? units.FormatTime(sum) : invalid, false);
        }
    }
    // Without board probes there is nothing to merge: board = 0 would give last = 3 + 0 - 1 = 2, a
    // row of the heading.
    if (runColumns && board > 0) {
        const int last = kWaveHeadingRows + board - 1;
        for (int w = 0; w < 2; ++w) {
            const int column = 10 + 3 * w;
            // The value goes into the first body row, the top cell of the merged range. With seven
            // board probes the range is rows 3 to 9.
            grid->MergeCells(kWaveHeadingRows, column, last, column);
            const CWaveSolderResult* wave = s.results->GetWaveEntry(w);
            SetResultGridValue(*grid, kWaveHeadingRows, column,
                               wave != nullptr && WaveTimeSet(wave->m_parallelism)
                                   ? units.FormatTime(wave->m_parallelism)
                                   : invalid,
                               wave != nullptr && (wave->GetAlarmFlags() & 32u) != 0);
        }
        grid->MergeCells(kWaveHeadingRows, 16, last, 16);
        // The line speed comes from the entry for the whole run, while each run time above comes
        // from the entry of its wave.
        const CWaveSolderResult* overall = s.results->GetOverallEntry();
        SetResultGridValue(*grid, kWaveHeadingRows, 16,
                           overall != nullptr && !IsUnsetValue(overall->m_dLineSpeed)
                               ? units.FormatSpeed(overall->m_dLineSpeed, 2)
                               : invalid,
                           overall != nullptr && (overall->GetAlarmFlags() & (8u | 16u)) != 0);
    }
    SResultGrid entry;
    entry.grid = std::move(grid);
    // Tells the pagination which kind of grid this is, so that it can treat the label columns 0
    // and 7 as those of the split layout.
    entry.waveSolder = EWaveSolderGridKind::Split;
    return entry;
}

// Can be called directly as well as through BuildWaveSolderGrid, so it checks the run and the oven
// code again. The last parameter has no name because the layout does not depend on it.
SResultGrid BuildWaveSolderContactGrid(const SResultGridContext& context, int setIndex, int analysisIndex, int)
{
    SWaveSource s;
    if (!FindWaveSource(context, setIndex, analysisIndex, s) || s.ovenCode != kWaveFullRowOvenCode)
        return {};
    const CUnitsFormatter& units = *context.units;
    const CVekfile& run = *s.run;
    const std::vector<int> probes = WaveGridProbes(run, true);
    // From here on there is at least one body row. Unlike the split layout, disabled probes were
    // left out of the list.
    if (probes.empty())
        return {};
    const int n = static_cast<int>(probes.size());
    auto grid = std::make_unique<CReportGrid>(context.dc);
    SetWaveGridFrame(*grid, context, kWaveHeadingRows + n, kWaveFullRowColumns);
    const bool secondWave = s.results->HasSecondWave() != 0;
    auto on = [&s](int k) { return s.display->GetSwitch(k) != 0; };
    const SWaveGroupA a = WaveGroupAColumns(s);
    const bool time = on(WaveShow::kShowContactTime);
    // This is the temperature difference at the waves, with a switch of its own, not the preheat
    // difference of the split layout.
    const bool delta = on(WaveShow::kShowWaveDeltaT);
    // A wave counts as shown only if at least one of its two columns does, so a wave with time and
    // difference both off cannot keep an otherwise empty grid.
    const bool wave1 = on(WaveShow::kShowMainWave) && (time || delta);
    const bool wave2 = on(WaveShow::kShowChipWave) && secondWave && (time || delta);
    const bool total =
        on(WaveShow::kShowTotalContactTime) && time && on(WaveShow::kShowMainWave) && on(WaveShow::kShowChipWave) &&
        secondWave;
    // The preheat difference is not asked about here because this layout has no column for it. If
    // it is the only figure switched on, no grid is made.
    const bool groupA = a.slope1 || a.slope2 || a.peak || a.rise;
    if (!groupA && !a.boardPeak && !wave1 && !wave2 && !total)
        return {};
    const std::string tUnit = units.GetTemperatureUnitText();
    const std::string timeUnit = units.GetTimeUnitText();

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
        // Two columns for each wave: 7 and 8 for the first, 9 and 10 for the second. The body loop
        // uses the same sums.
        SetResultGridHeading(*grid, 2, 7 + 2 * w, WaveHeading(kWaveContactTimeText, timeUnit));
        SetResultGridHeading(*grid, 2, 8 + 2 * w, WaveHeading(kWaveDeltaTText, tUnit));
    }
    grid->MergeCells(1, 11, 2, 11);
    SetResultGridHeading(*grid, 1, 11, WaveHeading(kWaveTotalContactText, timeUnit));

    // Column 0 always shows. The second label in column 6 shows only when it stands between
    // figures on both sides; with the wave figures alone, the label in column 0 is already beside
    // them.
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
    for (int k = 0; k < n; ++k) {
        // k counts rows and r is the result index used for all lookups. If index 2 is disabled,
        // row 5 shows index 3, so the two must not be exchanged.
        const int r = probes[static_cast<std::size_t>(k)];
        const int row = kWaveHeadingRows + k;
        // Passing -1 keeps the lead, centre and trail texts out, so each probe that has a channel
        // label shows it in this layout.
        CString label = WaveProbeLabel(*run.GetProbeResult(r), -1, tUnit);
        if (label.GetLength() > kWaveLabelMaxChars)
            label = label.Left(kWaveLabelMaxChars);
        grid->SetCellText(row, 0, label, 1, kWaveLabelFormat);
        grid->SetCellText(row, 6, label, 1, kWaveLabelFormat);
        // The -1 leaves out the preheat difference, which moves rise time and board peak one
        // column to the left of their split places, to 4 and 5.
        FillWaveGroupA(*grid, row, s, units, r, {1, 2, 3, -1, 4, 5});
        for (int w = 0; w < 2; ++w) {
            const CWaveSolderResult* entry = s.results->GetEntry(r, w);
            // An alarm is marked here only beside a valid time, unlike in the split layout, where
            // the mark does not depend on the value.
            const bool valid = entry != nullptr && WaveTimeSet(entry->m_contactTime);
            SetResultGridValue(*grid, row, 7 + 2 * w, valid ? units.FormatTime(entry->m_contactTime) : invalid,
                               valid && (entry->GetAlarmFlags() & (2u | 4u)) != 0);
            // The difference needs a valid contact time as well as a value of its own. A probe
            // without contact at a wave shows the invalid text in both columns.
            const bool deltaValid = valid && !IsUnsetValue(entry->m_dTemperatureDifference);
            SetResultGridValue(*grid, row, 8 + 2 * w,
                               deltaValid ? units.FormatTemperatureDifference(entry->m_dTemperatureDifference)
                                          : invalid,
                               deltaValid && (entry->GetAlarmFlags() & 64u) != 0);
        }
        if (total) {
            const CMilliseconds sum = s.results->GetTotalContactTime(r);
            SetResultGridValue(*grid, row, 11, WaveTimeSet(sum) ? units.FormatTime(sum) : invalid, false);
        }
    }
    // A built-in sensor among the run's probes takes no row but marks the
    // grid for the pagination.
    bool marked = false;
    // Goes through all of the run's probes, as WaveGridProbes has already dropped the built-in
    // sensors from the list. One such sensor is enough, whether it is enabled or not.
    for (int i = 0; i < run.GetProbeCount(); ++i)
        if (const CProbeResult* probe = run.GetProbeResult(i); probe != nullptr && probe->IsProbeTypeCode7())
            marked = true;
    SResultGrid entry;
    entry.grid = std::move(grid);
    // Both kinds have the same columns and rows; the mark is the only trace that the sensor leaves
    // in the entry.
    entry.waveSolder = marked ? EWaveSolderGridKind::FullRowMarked : EWaveSolderGridKind::FullRow;
    return entry;
}

// The printed grid of a prediction's reflow set: per probe the overall
// slopes, ramp, soak, spike, time above the two levels and the peak, with
// three rows at the foot for the lower limit, the upper limit and the target.
#include "kalvix/reports/ui/printview/grids/result_grids_builder.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/results/maximum_minimum_analysis_results.h"
#include "kalvix/analysis/results/rise_fall_analysis_results.h"
#include "kalvix/analysis/results/slope_analysis_results.h"
#include "kalvix/analysis/results/time_at_measurement_analysis_results.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/controls/ui/grids/report_grid.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/parameters/rise_fall_analysis_parameters.h"
#include "kalvix/model/parameters/rise_fall_range.h"
#include "kalvix/model/parameters/slope_analysis_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/reports/ui/printview/report_probe_labels.h"

namespace {

using PredictionOptions = CEasyRecipePredictionReflowAnalysisDisplayOptions;

// Rows 0 to 2 hold the headings and the probe rows start at row 3. The title fills rows 0 and 1,
// and the column headings sit in row 2. Column 0 is for the probe labels, so the value columns run
// from 1 to 8.
constexpr int kPredictionHeadingRows = 3;
constexpr int kPredictionValueColumns = 8;
constexpr int kPredictionWrappedFormat = 17;
constexpr UINT kPredictionTitleText = 1051;
constexpr UINT kPredictionLowerLimitText = 24114;
constexpr UINT kPredictionUpperLimitText = 24113;
constexpr UINT kPredictionTargetText = 33882;
constexpr UINT kPredictionRisingSlopeText = 24115;
constexpr UINT kPredictionFallingSlopeText = 24117;
constexpr UINT kPredictionRampText = 24119;
constexpr UINT kPredictionSoakText = 24121;
constexpr UINT kPredictionSpikeText = 24123;
constexpr UINT kPredictionTimeAboveText = 24125;
constexpr UINT kPredictionPeakText = 24127;
constexpr UINT kPredictionTimeAboveSecondText = 24129;

// The k-th analysis of the type in the set, from 0.
const CAnalysis* NthPredictionAnalysis(const CResultsSet& set, int type, int k)
{
    // Counts k down only on analyses of the wanted type, so k is a place among its own kind and
    // not an index into the set. With the types 4, 5, 4 and k = 1, the first 4 takes k to 0, the 5
    // is passed over and the last 4 is returned. Fewer than k + 1 matches give null.
    for (int j = 0; j < set.GetAnalysisCount(); ++j) {
        if (set.GetAnalysisType(j) != type)
            continue;
        if (k-- == 0)
            return set.GetAnalysis(j);
    }
    return nullptr;
}

// A missing analysis, missing results and results of another type all come back as null, so
// callers have a single pointer to test.
template <class TResults>
const TResults* PredictionResults(const CAnalysis* analysis)
{
    return analysis != nullptr ? dynamic_cast<const TResults*>(analysis->GetResults()) : nullptr;
}

// Same rule as for the results: null covers both a missing analysis and parameters of another
// class.
template <class TParameters>
const TParameters* PredictionParameters(const CAnalysis* analysis)
{
    return analysis != nullptr ? dynamic_cast<const TParameters*>(analysis->GetParameters()) : nullptr;
}

// The string table text is the format string, so the arguments must match its placeholders in
// number, order and type. They pass through a variadic call, which is why callers hand over
// c_str() pointers and not std::string objects.
template <class... TArgs>
CString PredictionHeading(UINT id, const TArgs&... args)
{
    CString text;
    text.Format(LoadStringText(id).c_str(), args...);
    return text;
}

// The grid being filled, with the foot rows and the rules for their cells.
struct SPredictionGrid
{
    // Held by reference: the grid and the formatter must outlive this helper.
    CReportGrid& grid;
    const CUnitsFormatter& units;
    int footRow = 0;   // the lower-limit row; the upper limit and the target follow
    // Set by Target when it writes a text. If it is still false at the end, the builder hides the
    // target row.
    bool targetWritten = false;

    void Heading(int column, const CString& text)
    {
        SetResultGridHeading(grid, 2, column, text);
    }
    // A foot cell without a value takes part in the row's merging.
    void Empty(int row, int column) { grid.SetCellMergeMark(row, column, 1); }
    void Foot(int row, int column, const std::string& text)
    {
        grid.SetCellText(row, column, CString(text.c_str()), 1, 38);
    }
    // An unwanted target is marked for merging; a wanted one is written and keeps the whole row in
    // print. The caller formats the text before the call either way, so it must be able to produce
    // one even when the target is not wanted.
    void Target(int column, bool wanted, const std::string& text)
    {
        if (!wanted) {
            Empty(footRow + 2, column);
            return;
        }
        Foot(footRow + 2, column, text);
        targetWritten = true;
    }
    // The limit of an alarm rule of that id when it exists and is of the
    // right form; else the cell stays empty and out of the merging.
    void Limit(int row, int column, const CAnalysisParameters* parameters, int alarmId, bool time)
    {
        const CAlarmParameters* alarm = parameters != nullptr ? parameters->FindAlarmParameters(alarmId) : nullptr;
        if (alarm == nullptr)
            return;
        // The rule must be of the right class and also report the matching kind before its limit
        // is read. A rule that fails either test writes nothing.
        if (time) {
            if (const auto* limit = dynamic_cast<const CAlarmParametersTime*>(alarm); limit && alarm->IsTimeKind())
                Foot(row, column, units.FormatTime(limit->GetLimit()));
        } else if (const auto* limit = dynamic_cast<const CAlarmParametersDouble*>(alarm);
                   limit && alarm->IsDoubleKind()) {
            // Column 6 is the peak, the one column with a number limit in temperature; the other
            // number limits, in columns 1 and 8, are slopes.
            Foot(row, column, column == 6 ? units.FormatTemperature(limit->GetLimit()) : units.FormatSlope(limit->GetLimit()));
        }
    }
    // An invalid value prints the formatter's invalid text in place of the text passed in, and
    // never shows as an alarm, whatever flag the caller gives.
    void Value(int row, int column, bool valid, const std::string& text, bool alarm)
    {
        SetResultGridValue(grid, row, column, valid ? text : units.GetInvalidValueText(), valid && alarm);
    }
};

} // namespace

// Builds the grid in a fixed order: labels and title, headings and foot rows from the main run's
// set, probe values from each holder's own set, then hiding and merging. An empty result comes
// back without a run, units, display options of the expected class or a printed probe. The foot
// cells of a row can be merged only once they have all been written or marked, so that step comes
// last.
SResultGrid BuildPredictionReflowGrid(const SResultGridContext& context, int setIndex, int, int)
{
    CVekfile* run = context.run;
    if (run == nullptr || context.units == nullptr)
        return {};
    const CResultsSet* set = run->GetResultsSet(setIndex);
    // A null set also leaves the options null, so the test on the options below covers both before
    // the set is dereferenced.
    const auto* options = set != nullptr ? dynamic_cast<const PredictionOptions*>(set->GetDisplayOptions(-1)) : nullptr;
    const int probes = CountPrintedProbes(*run, 0);
    if (options == nullptr || probes < 1)
        return {};
    const CUnitsFormatter& units = *context.units;
    // n probe rows (the run's and its shown overlays') and three foot rows.
    std::unique_ptr<CReportGrid> grid = MakeResultGrid(context, probes + 3, kPredictionValueColumns);
    AddPrintedProbeLabels(context, *grid, probes, kPredictionHeadingRows);
    grid->SetCellText(0, 1, CString(LoadStringText(kPredictionTitleText).c_str()), 0, kPredictionWrappedFormat);
    grid->SetCellBold(0, 1, 1);
    grid->MergeCells(0, 1, 1, kPredictionValueColumns);
    // With 4 probes the probe rows are 3 to 6 and footRow is 7: the lower limit is in row 7, the
    // upper limit in row 8 and the target in row 9. The gap set next belongs to row 6, the last
    // probe row.
    const int footRow = kPredictionHeadingRows + probes;
    grid->SetRowGap(footRow - 1, 1);
    const UINT footTexts[] = {kPredictionLowerLimitText, kPredictionUpperLimitText, kPredictionTargetText};
    for (int i = 0; i < 3; ++i)
        grid->SetCellText(footRow + i, 0, CString(LoadStringText(footTexts[i]).c_str()), 1, 0);

    // Brings every switch down to exactly 0 or 1. The ramp and soak results are added up below as
    // list positions, so a raw switch value of 2 would point at the wrong analysis.
    auto flag = [options](int which) { return options->GetSwitch(which) != 0 ? 1 : 0; };
    const bool slopesShown = flag(PredictionOptions::kShowOverallProfileSlopes) && flag(PredictionOptions::kOverallProfileSlopesAvailable);
    const int rampAvailable = flag(PredictionOptions::kRampAvailable);
    const int soakAvailable = flag(PredictionOptions::kSoakAvailable);
    const bool rampShown = rampAvailable && flag(PredictionOptions::kShowRamp);
    const bool soakShown = soakAvailable && flag(PredictionOptions::kShowSoak);
    const bool spikeShown = flag(PredictionOptions::kSpikeAvailable) && flag(PredictionOptions::kShowSpike);
    const bool secondTimeShown = flag(PredictionOptions::kTimeAboveAvailable) && flag(PredictionOptions::kShowTimeAbove);

    const CAnalysis* slope = NthPredictionAnalysis(*set, 5, 0);
    const CAnalysis* ramp = NthPredictionAnalysis(*set, 4, 0);
    // Ramp, soak and spike are all of type 4 and are told apart only by their order in the set,
    // where one that is not available takes no place. With ramp and soak available the spike is at
    // position 2; without the ramp, the soak is at 0 and the spike at 1. An unavailable ramp or
    // soak then finds its successor's analysis, but its own column is hidden at the end.
    const CAnalysis* soak = NthPredictionAnalysis(*set, 4, rampAvailable);
    const CAnalysis* spike = NthPredictionAnalysis(*set, 4, rampAvailable + soakAvailable);
    const CAnalysis* timeAbove = NthPredictionAnalysis(*set, 3, 0);
    const CAnalysis* peak = NthPredictionAnalysis(*set, 2, 0);
    // Both times above a level are of type 3; the second one in the set feeds column 7.
    const CAnalysis* secondTimeAbove = NthPredictionAnalysis(*set, 3, 1);

    SPredictionGrid out{*grid, units, footRow};
    const std::string temperatureUnit = units.GetTemperatureUnitText();
    const std::string slopeUnit = units.GetSlopeUnitText();
    const std::string timeUnit = TimeUnitLabel(units);

    // Overall slopes (columns 1 and 8).
    const auto* slopeParameters = PredictionParameters<CSlopeAnalysisParameters>(slope);
    out.Heading(1, PredictionHeading(kPredictionRisingSlopeText, slopeUnit.c_str()));
    out.Heading(8, PredictionHeading(kPredictionFallingSlopeText, slopeUnit.c_str()));
    // The slopes have no lower limit, and the falling slope has no target either, so these cells
    // are marked for merging whether or not the analysis exists.
    out.Empty(footRow, 1);
    out.Empty(footRow, 8);
    out.Target(8, false, {});
    if (slope != nullptr && slopeParameters != nullptr) {
        // The rule ids have the same values as the alarm bits tested for the probes further down:
        // 1 for the rise and 2 for the fall. The other columns follow the same pattern, such as 32
        // and 16 for the soak, so a changed id must be changed in both places.
        out.Limit(footRow + 1, 1, slopeParameters, 1, false);
        out.Limit(footRow + 1, 8, slopeParameters, 2, false);
        out.Target(1, flag(PredictionOptions::kShowSlopeTarget) != 0,
                   units.FormatSlope(slopeParameters->GetTargetSlope()));
    }

    // Ramp, soak and spike read range 0 of their rise and fall analyses.
    struct SRiseItem
    {
        int column;
        const CAnalysis* analysis;
        UINT heading;
        // The probe loop uses this position again in each holder's set, so the place found from
        // the main run's options has to fit the overlays' sets as well.
        int nth;   // among the set's rise and fall analyses
    };
    const SRiseItem riseItems[] = {{2, ramp, kPredictionRampText, 0},
                                   {3, soak, kPredictionSoakText, rampAvailable},
                                   {4, spike, kPredictionSpikeText, rampAvailable + soakAvailable}};
    for (const SRiseItem& item : riseItems) {
        const auto* parameters = PredictionParameters<CRiseFallAnalysisParameters>(item.analysis);
        const CRiseFallRange* range = parameters != nullptr ? parameters->GetRange(0) : nullptr;
        const bool soakColumn = item.column == 3;
        // Without a first range there are no temperatures for the heading, so the heading and the
        // foot cells of the column stay untouched and unmarked.
        if (range == nullptr)
            continue;
        const std::string low = units.FormatTemperature(range->GetLow());
        const std::string high = units.FormatTemperature(range->GetHigh());
        // The spike's heading names only the lower temperature and so takes three arguments. The
        // other two take four: both temperatures, their unit, and then the time unit for the soak
        // or the slope unit for the ramp.
        if (item.column == 4)
            out.Heading(4, PredictionHeading(item.heading, low.c_str(), temperatureUnit.c_str(), slopeUnit.c_str()));
        else
            out.Heading(item.column, PredictionHeading(item.heading, low.c_str(), high.c_str(), temperatureUnit.c_str(),
                                                       (soakColumn ? timeUnit : slopeUnit).c_str()));
        // The soak is judged as a duration, so it has time limits and no target. Ramp and spike
        // are rates with a target and no limits, and their target depends on no display switch.
        if (soakColumn) {
            out.Limit(footRow, 3, parameters, 32, true);
            out.Limit(footRow + 1, 3, parameters, 16, true);
            out.Target(3, false, {});
        } else {
            out.Empty(footRow, item.column);
            out.Empty(footRow + 1, item.column);
            out.Target(item.column, true, units.FormatSlope(range->GetTargetRate()));
        }
    }

    // Time above the first level (column 5) and the second (column 7).
    const auto* timeParameters = PredictionParameters<CTimeAtMeasurementAnalysisParameters>(timeAbove);
    // Level 0 is read for the heading, so an analysis without levels must be passed over here.
    if (timeParameters != nullptr && timeParameters->GetLevelCount() > 0) {
        // The formatted temperature is a temporary that lives until the whole statement ends, so
        // its c_str() is still valid while the heading is put together.
        out.Heading(5, PredictionHeading(kPredictionTimeAboveText, units.FormatTemperature(timeParameters->GetLevel(0)).c_str(),
                                         temperatureUnit.c_str(), timeUnit.c_str()));
        out.Limit(footRow, 5, timeParameters, 2, true);
        out.Limit(footRow + 1, 5, timeParameters, 1, true);
        out.Target(5, flag(PredictionOptions::kShowTimeAboveTarget) != 0,
                   units.FormatTime(timeParameters->GetTargetTime()));
    }
    const auto* secondParameters = PredictionParameters<CTimeAtMeasurementAnalysisParameters>(secondTimeAbove);
    if (secondParameters != nullptr && secondParameters->GetLevelCount() > 0) {
        out.Heading(7, PredictionHeading(kPredictionTimeAboveSecondText,
                                         units.FormatTemperature(secondParameters->GetLevel(0)).c_str(),
                                         temperatureUnit.c_str(), timeUnit.c_str()));
        out.Limit(footRow, 7, secondParameters, 2, true);
        out.Limit(footRow + 1, 7, secondParameters, 1, true);
        out.Target(7, false, {});
    }

    // Peak (column 6).
    out.Heading(6, PredictionHeading(kPredictionPeakText, temperatureUnit.c_str()));
    // The peak heading is written before this test, because column 6 is never hidden and needs its
    // heading even without parameters.
    if (const auto* peakParameters = PredictionParameters<CMaximumMinimumAnalysisParameters>(peak)) {
        out.Limit(footRow, 6, peakParameters, 256, false);
        out.Limit(footRow + 1, 6, peakParameters, 1, false);
        out.Target(6, flag(PredictionOptions::kShowPeakTarget) != 0,
                   units.FormatTemperature(peakParameters->GetTargetPeak()));
    }

    // Each probe reads the set of the run that holds it.
    for (const SPrintedProbeRow& probeRow : ListPrintedProbeRows(context, probes, kPredictionHeadingRows)) {
        // An overlay's probe has its values in the overlay's own run, under the same set index. If
        // that run has no such set, the row keeps its label and its value cells stay blank.
        const CResultsSet* own = probeRow.holder != nullptr ? probeRow.holder->GetResultsSet(setIndex) : nullptr;
        if (own == nullptr)
            continue;
        const int row = probeRow.row;
        const int p = probeRow.resultIndex;
        const auto* slopes = PredictionResults<CSlopeAnalysisResults>(NthPredictionAnalysis(*own, 5, 0));
        const auto* peaks = PredictionResults<CMaximumMinimumAnalysisResults>(NthPredictionAnalysis(*own, 2, 0));
        const auto* times = PredictionResults<CTimeAtMeasurementAnalysisResults>(NthPredictionAnalysis(*own, 3, 0));
        const auto* secondTimes =
            PredictionResults<CTimeAtMeasurementAnalysisResults>(NthPredictionAnalysis(*own, 3, 1));
        if (slopesShown && slopes != nullptr) {
            const CSlopeResult* entry = slopes->GetSlopeResult(p, 0);
            const bool valid = entry != nullptr && entry->IsValid();
            // The arguments are evaluated before Value runs, so the test on valid here is what
            // keeps a null entry from being read. Value then swaps the empty string for the
            // invalid text.
            out.Value(row, 1, valid, valid ? units.FormatSlope(entry->GetSteepestRise()) : std::string(),
                      valid && (entry->GetAlarmFlags() & 1u) != 0);
            out.Value(row, 8, valid, valid ? units.FormatSlope(entry->GetSteepestFall()) : std::string(),
                      valid && (entry->GetAlarmFlags() & 2u) != 0);
        }
        for (const SRiseItem& item : riseItems) {
            const auto* results =
                PredictionResults<CRiseFallAnalysisResults>(NthPredictionAnalysis(*own, 4, item.nth));
            const CRiseFallResult* entry = results != nullptr ? results->GetResult(p, 0) : nullptr;
            // Missing results leave the cell blank, whereas results without a valid entry for this
            // probe print the invalid text.
            if (results == nullptr)
                continue;
            const bool valid = entry != nullptr && entry->IsValid();
            // Only the soak column can show an alarm here, from either of its two limit bits. Ramp
            // and spike have no limits in the foot rows and so pass false.
            if (item.column == 3)
                out.Value(row, 3, valid, valid ? units.FormatTime(entry->GetRiseTime()) : std::string(),
                          valid && (entry->GetAlarmFlags() & (16u | 32u)) != 0);
            else
                out.Value(row, item.column, valid, valid ? units.FormatSlope(entry->GetRiseRate()) : std::string(),
                          false);
        }
        const std::pair<int, const CTimeAtMeasurementAnalysisResults*> timeItems[] = {{5, times}, {7, secondTimes}};
        for (const auto& [column, results] : timeItems) {
            if (results == nullptr)
                continue;
            // The first index is the probe and the second the level; each of the two analyses is
            // read at its own level 0.
            const CTimeAtMeasurementResult* entry = results->GetResult(p, 0, 0);
            const bool valid = entry != nullptr && entry->IsValid();
            out.Value(row, column, valid, valid ? units.FormatTime(entry->GetTime()) : std::string(),
                      valid && (entry->GetAlarmFlags() & (1u | 2u)) != 0);
        }
        if (peaks != nullptr) {
            const CMaximumMinimumResult* entry = peaks->GetResult(p, 0);
            const bool valid = entry != nullptr && entry->IsValid();
            out.Value(row, 6, valid, valid ? units.FormatTemperature(entry->GetMaximum()) : std::string(),
                      valid && (entry->GetAlarmFlags() & (1u | 256u)) != 0);
        }
    }

    // The two slope columns come from one analysis and one pair of switches, so they are hidden
    // together. Columns 5 and 6 have no such test and always print.
    if (!slopesShown) {
        grid->HideColumns(1, 1, 1);
        grid->HideColumns(8, 8, 1);
    }
    if (!rampShown)
        grid->HideColumns(2, 2, 1);
    if (!soakShown)
        grid->HideColumns(3, 3, 1);
    if (!spikeShown)
        grid->HideColumns(4, 4, 1);
    if (!secondTimeShown)
        grid->HideColumns(7, 7, 1);
    if (!out.targetWritten)
        grid->HideRows(footRow + 2, footRow + 2, 1);
    // Joins neighbouring marked cells in each foot row. In the lower-limit row, columns 1 and 2
    // are both marked when the ramp has a range, so they become one cell, while a soak limit in
    // column 3 ends the run.
    for (int i = 0; i < 3; ++i)
        grid->MergeMarkedRunsInRow(footRow + i, 1, kPredictionValueColumns);
    SResultGrid entry;
    entry.grid = std::move(grid);
    return entry;
}

// The printed grid of a run's reflow results set: one row a probe; three
// columns a profile zone (average and steepest slope, exit temperature) and
// the twelve whole-profile figures set between the heating and the cooling
// zones.
#include "kalvix/reports/ui/printview/grids/result_grids_builder.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/results/entry_exit_analysis_results.h"
#include "kalvix/analysis/results/maximum_minimum_analysis_results.h"
#include "kalvix/analysis/results/rise_fall_analysis_results.h"
#include "kalvix/analysis/results/slope_analysis_results.h"
#include "kalvix/analysis/results/time_at_measurement_analysis_results.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/analysisui/ui/result_grids/reflow_set_lookup.h"
#include "kalvix/controls/ui/grids/range_report_grid.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/process/profile_zone.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/reports/ui/printview/report_probe_labels.h"

#include <array>

namespace {

// Row 0 holds the title, row 1 the zone titles and row 2 the headings of the zone columns. The
// whole-profile figures have no zone title, so their headings take rows 1 and 2 together.
constexpr int kReflowHeadingRows = 3;
constexpr int kReflowWrappedFormat = 17;
constexpr UINT kReflowTitleText = 1051;
constexpr UINT kReflowRiseTimeHeading = 33879;
constexpr UINT kReflowDeltaTHeading = 33867;
constexpr int kReflowDeltaTItem = 10;
constexpr UINT kReflowLimitsText = 1365;
// The heading ids of the printed summary block where they differ from the
// screen's.
UINT PrintedReflowItemHeading(int item)
{
    // Only items 3 and 10 have a heading of their own in print; the rest use the rows heading of
    // the shared item table.
    switch (item) {
    case 3: return kReflowRiseTimeHeading;
    case kReflowDeltaTItem: return kReflowDeltaTHeading;
    default: return ReflowItem(item).rowsHeading;
    }
}

// The zone is an index from 0, or -1 for the analysis of the whole profile. No analysis, no
// results and results of another class all give null.
template <class TResults>
const TResults* ReflowResults(const CResultsSet* set, int type, int zone)
{
    const CAnalysis* analysis = FindReflowSetAnalysis(set, type, zone);
    return analysis != nullptr ? dynamic_cast<const TResults*>(analysis->GetResults()) : nullptr;
}

} // namespace

// Gives each zone its first column and puts the summary block once, before the first zone that
// does not heat. With three columns a zone and twelve figures, the zones heating, heating, cooling
// start at columns 1, 4 and 19, and the block starts at 7. A heating zone that follows a cooling
// one stays behind the block.
std::vector<int> PlaceReflowSummaryColumns(const std::vector<bool>& heatingZones, int& summaryColumn)
{
    std::vector<int> first(heatingZones.size(), -1);
    int c = 1;
    summaryColumn = -1;
    for (std::size_t z = 0; z < heatingZones.size(); ++z) {
        // While summaryColumn is negative the block has not been placed, so later cooling zones do
        // not reserve its columns again.
        if (!heatingZones[z] && summaryColumn < 0) {
            summaryColumn = c;
            c += kReflowSetItems;
        }
        first[z] = c;
        c += kReflowZoneValues;
    }
    // Without a cooling zone the block goes after the last zone; with no zones at all it starts at
    // column 1, next to the labels.
    if (summaryColumn < 0)
        summaryColumn = c;
    return first;
}

namespace {

// The last rule of that kind whose limit is a number; 0 when there is none.
double LastNumberLimit(const CAnalysisParameters* parameters, int kind)
{
    // Each match overwrites the one before, so the rules 2.0 and then 3.0 of one kind give 3.0.
    // The null test sits in the loop condition, so missing parameters also end up at 0. The caller
    // takes 0 as no limit.
    double limit = 0.0;
    for (int i = 0; parameters != nullptr && i < parameters->GetAlarmParametersCount(); ++i) {
        const CAlarmParameters* alarm = parameters->GetAlarmParameters(i);
        if (alarm != nullptr && alarm->GetAlarmType() == kind && alarm->IsDoubleKind())
            if (const auto* number = dynamic_cast<const CAlarmParametersDouble*>(alarm))
                limit = number->GetLimit();
    }
    return limit;
}

// The limits a prediction aims at, under the probes: the slope rules, the
// peak and the time above liquidus the whole-profile analyses look for.
void FillReflowLimitRow(CReportGrid& grid, const CResultsSet* set, int row, int b, const CUnitsFormatter& units)
{
    const CAnalysis* slope = FindReflowSetAnalysis(set, 5, -1);
    const double rise = LastNumberLimit(slope != nullptr ? slope->GetParameters() : nullptr, 1);
    const double fall = LastNumberLimit(slope != nullptr ? slope->GetParameters() : nullptr, 2);
    // Without slope limits the row shows only the time and the peak, and the cells on both sides
    // are merged. With b = 7 these are columns 7 to 12 and 16 to 18. With slope limits the rise
    // goes in column 7 and the fall in column 18, which leaves 8 to 12 and 16 to 17 to merge.
    if (rise == 0.0 && fall == 0.0) {
        grid.MergeCells(row, b, row, b + 5);
        grid.MergeCells(row, b + 9, row, b + 11);
    } else {
        SetResultGridValue(grid, row, b, units.FormatSlope(rise));
        SetResultGridValue(grid, row, b + 11, units.FormatSlope(fall));
        grid.MergeCells(row, b + 1, row, b + 5);
        grid.MergeCells(row, b + 9, row, b + 10);
    }
    const CAnalysis* peak = FindReflowSetAnalysis(set, 2, -1);
    // The cast gives null for parameters of another class, and the cell then stays empty. The time
    // cell below follows the same rule.
    if (const auto* limits = peak != nullptr ? dynamic_cast<const CMaximumMinimumAnalysisParameters*>(
                                                   peak->GetParameters())
                                             : nullptr)
        SetResultGridValue(grid, row, b + 8, units.FormatTemperature(limits->GetTargetPeak()));
    const CAnalysis* above = FindReflowSetAnalysis(set, 3, -1);
    if (const auto* limits = above != nullptr ? dynamic_cast<const CTimeAtMeasurementAnalysisParameters*>(
                                                    above->GetParameters())
                                              : nullptr)
        SetResultGridValue(grid, row, b + 7, units.FormatTime(limits->GetTargetTime()));
}

} // namespace

// Lays out the zones and the summary block from the main run's recipe and display options, then
// fills every row from the set of the run that holds its probe. The limit row and the spread cells
// come after the probe rows. An empty result comes back without a run, units or a process file,
// when the recipe is not a reflow recipe, or when the set, its display options or the printed
// probes are missing.
SResultGrid BuildReflowSummaryGrid(const SResultGridContext& context, int setIndex, int, int)
{
    CVekfile* run = context.run;
    if (run == nullptr || context.units == nullptr || run->GetProcessFile() == nullptr)
        return {};
    const auto* recipe = dynamic_cast<const CReflowRecipe*>(run->GetRecipe());
    const CResultsSet* set = run->GetResultsSet(setIndex);
    const auto* display =
        set != nullptr ? dynamic_cast<const CReflowAnalysisDisplayOptions*>(set->GetDisplayOptions(-1)) : nullptr;
    const int probes = CountPrintedProbes(*run, 0);
    if (recipe == nullptr || set == nullptr || display == nullptr || probes < 1)
        return {};
    const CUnitsFormatter& units = *context.units;
    const int zones = recipe->GetProfileZoneCount();
    // The 1 is the label column. With 4 zones, three values a zone and twelve figures there are 25
    // columns, of which 24 hold values, the number passed to SetUpResultGrid.
    const int columns = kReflowZoneValues * zones + kReflowSetItems + 1;

    // The range grid is needed for AddRange in the spread column; it is handed over as a plain
    // report grid only on return.
    auto grid = std::make_unique<CRangeReportGrid>(context.dc);
    grid->SetLineWidth(context.thinPen);
    const bool limitRow = context.predictionLimits;
    SetUpResultGrid(*grid, context, probes + (limitRow ? 1 : 0), columns - 1, kReflowHeadingRows);
    AddPrintedProbeLabels(context, *grid, probes, kReflowHeadingRows);
    // The row right after the last probe: with 5 probes it is row 8. It exists only if limitRow
    // added it to the row count above.
    const int limitsAt = kReflowHeadingRows + probes;
    if (limitRow) {
        grid->SetCellText(limitsAt, 0, CString(LoadStringText(kReflowLimitsText).c_str()), 1, kReflowWrappedFormat);
        grid->SetCellBold(limitsAt, 0, 1);
    }
    // Each probe's values come from the set of the run that holds it.
    const std::vector<SPrintedProbeRow> rows = ListPrintedProbeRows(context, probes, kReflowHeadingRows);
    // Overlays are read at the same set index as the main run; a row without a holder gives null.
    auto setOf = [setIndex](const SPrintedProbeRow& r) -> const CResultsSet* {
        return r.holder != nullptr ? r.holder->GetResultsSet(setIndex) : nullptr;
    };
    grid->MergeCells(0, 1, 0, columns - 1);
    grid->SetCellText(0, 1, CString(LoadStringText(kReflowTitleText).c_str()), 0, kReflowWrappedFormat);
    grid->SetCellBold(0, 1, 1);

    std::vector<bool> heating;
    for (int z = 0; z < zones; ++z) {
        const CProfileZone* zone = recipe->GetProfileZone(z);
        // A zone the recipe does not return counts as heating, so this list keeps one entry a zone
        // and its indices match those of zoneColumns.
        heating.push_back(zone == nullptr || zone->GetZoneFlag() != 0);
    }
    int b = 0;
    const std::vector<int> zoneColumns = PlaceReflowSummaryColumns(heating, b);
    const std::string invalid = units.GetInvalidValueText();
    auto slopeText = [&units](double value) { return units.FormatSlope(value); };

    for (int z = 0; z < zones; ++z) {
        const int a = zoneColumns[static_cast<std::size_t>(z)];
        grid->MergeCells(1, a, 1, a + kReflowZoneValues - 1);
        SetResultGridHeading(*grid, 1, a, ReflowProfileZoneTitle(recipe->GetProfileZone(z), z + 1));
        for (int v = 0; v < kReflowZoneValues; ++v) {
            SetResultGridHeading(*grid, 2, a + v, FormatReflowZoneHeading(v, ReflowZoneHeadingId(v, true), units));
            // Each value of a zone has its own switch, and only the value 1 shows the column. The
            // summary figures below are looser and show for any value other than 0.
            if (display->GetProfileZoneSwitch(z, v) != 1)
                grid->HideColumns(a + v, a + v, 1);
        }
        grid->SetColumnGap(a + kReflowZoneValues - 1, 1);
        for (const SPrintedProbeRow& probeRow : rows) {
            const int row = probeRow.row;
            const int p = probeRow.resultIndex;
            const auto* slopes = ReflowResults<CSlopeAnalysisResults>(setOf(probeRow), 5, z);
            const auto* exits = ReflowResults<CEntryExitAnalysisResults>(setOf(probeRow), 15, z);
            // Without a result for the probe the cells stay blank; a result that is there but not
            // valid prints the invalid text. The exit temperature below keeps the same
            // distinction.
            if (const CSlopeResult* r = slopes != nullptr ? slopes->GetSlopeResult(p, 0) : nullptr) {
                const bool valid = r->IsValid() != 0;
                SetResultGridValue(*grid, row, a, valid ? slopeText(r->GetOverallSlope()) : invalid);
                // The steepest slope follows the direction of the zone: the steepest rise in a
                // heating zone, the steepest fall in a cooling one.
                SetResultGridValue(*grid, row, a + 1,
                               valid ? slopeText(heating[static_cast<std::size_t>(z)] ? r->GetSteepestRise()
                                                                                      : r->GetSteepestFall())
                                     : invalid);
            }
            // ReflowResults returns a pointer to const, so the const has to be cast away for the
            // GetEntry call; the entry is only read.
            if (const CEntryExitResult* r =
                    exits != nullptr ? const_cast<CEntryExitAnalysisResults*>(exits)->GetEntry(p, 0) : nullptr)
                SetResultGridValue(*grid, row, a + 2,
                               r->IsValid() ? units.FormatTemperature(r->GetExitTemperature()) : invalid);
        }
    }

    // The spread cell is merged over the neighbouring rows of one run, which needs the rows in run
    // order. Sort order 1 is therefore required as well as the switch, and in any other order the
    // column is hidden.
    const bool deltaT = context.sortBy == 1 && display->GetSwitch(ReflowItem(kReflowDeltaTItem).displaySwitch) != 0;
    std::array<bool, kReflowSetItems> shown{};
    for (int k = 0; k < kReflowSetItems; ++k) {
        const int column = b + k;
        // The same flags decide which columns are hidden here and which figures are filled in
        // below, so the two cannot drift apart.
        shown[static_cast<std::size_t>(k)] =
            k == kReflowDeltaTItem ? deltaT : display->GetSwitch(ReflowItem(k).displaySwitch) != 0;
        grid->MergeCells(1, column, 2, column);
        SetResultGridHeading(*grid, 1, column, FormatReflowItemHeading(k, PrintedReflowItemHeading(k), units, *recipe));
        if (!shown[static_cast<std::size_t>(k)])
            grid->HideColumns(column, column, 1);
    }
    grid->SetColumnGap(b + kReflowSetItems - 1, 1);
    auto on = [&shown](int k) { return shown[static_cast<std::size_t>(k)]; };

    // Hands back the analysis together with its results, because the alarm test for the peak also
    // needs the analysis' parameters and flags.
    auto maxMinOf = [](const CResultsSet* own, const CAnalysis** analysis) {
        *analysis = FindReflowSetAnalysis(own, 2, -1);
        return *analysis != nullptr ? dynamic_cast<const CMaximumMinimumAnalysisResults*>((*analysis)->GetResults())
                                    : nullptr;
    };
    // These six figures come from one slope result. If any of them shows, all six cells are
    // written, and those in hidden columns simply do not print.
    const bool anySlope = on(0) || on(1) || on(2) || on(5) || on(6) || on(11);
    for (const SPrintedProbeRow& probeRow : rows) {
        const int row = probeRow.row;
        const int p = probeRow.resultIndex;
        const CResultsSet* own = setOf(probeRow);
        const auto* slope = ReflowResults<CSlopeAnalysisResults>(own, 5, -1);
        const auto* riseFall = ReflowResults<CRiseFallAnalysisResults>(own, 4, -1);
        const CAnalysis* timeAtAnalysis = FindReflowSetAnalysis(own, 3, -1);
        const auto* timeAt = timeAtAnalysis != nullptr
                                 ? dynamic_cast<const CTimeAtMeasurementAnalysisResults*>(timeAtAnalysis->GetResults())
                                 : nullptr;
        const CAnalysis* maxMinAnalysis = nullptr;
        const auto* maxMin = maxMinOf(own, &maxMinAnalysis);
        if (anySlope && slope != nullptr)
            if (const CSlopeResult* r = slope->GetSlopeResult(p, 0)) {
                const bool valid = r->IsValid() != 0;
                auto kind = [&](unsigned which) {
                    // Starts as unset, so a figure that GetValue does not write reaches the
                    // formatter as the unset value and not as an uninitialised number.
                    double value = kUnsetValue;
                    r->GetValue(which, value);
                    return slopeText(value);
                };
                SetResultGridValue(*grid, row, b, valid ? slopeText(r->GetSteepestRise()) : invalid);
                SetResultGridValue(*grid, row, b + 1, valid ? units.FormatTime(r->GetSteepestRiseTime()) : invalid);
                SetResultGridValue(*grid, row, b + 2, valid ? kind(32) : invalid);
                SetResultGridValue(*grid, row, b + 5, valid ? kind(8) : invalid);
                SetResultGridValue(*grid, row, b + 6, valid ? kind(16) : invalid);
                SetResultGridValue(*grid, row, b + 11, valid ? slopeText(r->GetSteepestFall()) : invalid);
            }
        // Ranges 0 and 1 of the rise analysis are items 3 and 4, hence the 3 + range for both the
        // flag and the column.
        for (int range = 0; riseFall != nullptr && range < 2; ++range) {
            if (!on(3 + range))
                continue;
            if (const CRiseFallResult* r = riseFall->GetResult(p, range)) {
                std::string text = invalid;
                if (r->IsValid()) {
                    text = units.FormatTime(r->GetRiseTime());
                    // The asterisk goes only on a valid time of the first range whose result is
                    // marked.
                    if (range == 0 && r->IsRiseMarked())
                        text += "*";
                }
                SetResultGridValue(*grid, row, b + 3 + range, text);
            }
        }
        for (int level = 0; timeAt != nullptr && level < 2; ++level) {
            // Level 0 is item 7 and level 1 is item 9, with the peak as item 8 between them.
            const int column = b + (level == 0 ? 7 : 9);
            if (!on(level == 0 ? 7 : 9))
                continue;
            const CTimeAtMeasurementResult* r = timeAt->GetResult(p, level, 0);
            const bool valid = r != nullptr && r->IsValid() != 0;
            // Only level 0 can show an alarm. Testing valid first also keeps a null result from
            // reaching the alarm test.
            SetResultGridValue(*grid, row, column, valid ? units.FormatTime(r->GetTime()) : invalid,
                           valid && level == 0 && IsTimeResultInAlarm(r, timeAtAnalysis->GetParameters()));
        }
        if (maxMin != nullptr && on(8)) {
            const CMaximumMinimumResult* r = maxMin->GetResult(p, 0);
            const bool valid = r != nullptr && r->IsValid() != 0;
            SetResultGridValue(*grid, row, b + 8, valid ? units.FormatTemperature(r->GetMaximum()) : invalid,
                           valid && IsMaximumResultInAlarm(r, maxMinAnalysis->GetParameters(),
                                                           maxMinAnalysis->GetFlags()));
        }
    }
    // The limits come from the main run's set, even when overlay probes are printed above them.
    if (limitRow)
        FillReflowLimitRow(*grid, set, limitsAt, b, units);
    // One spread cell a run, over that run's rows (the rows are run after
    // run whenever the column shows).
    const int column = b + kReflowDeltaTItem;
    // Walks the rows one run at a time. With the run indices 0, 0, 0, 1, 1 the first pass covers
    // entries 0 to 2 and the second entries 3 and 4. If the column is hidden, the loop does not
    // run at all.
    for (std::size_t first = 0; deltaT && first < rows.size();) {
        std::size_t last = first;
        while (last + 1 < rows.size() && rows[last + 1].runIndex == rows[first].runIndex)
            ++last;
        const SPrintedProbeRow& head = rows[first];
        const int top = head.row;
        const int bottom = rows[last].row;
        // Moves on to the next run before any of the exits below, so that a continue cannot repeat
        // the same run for ever.
        first = last + 1;
        const CAnalysis* maxMinAnalysis = nullptr;
        const auto* maxMin = maxMinOf(setOf(head), &maxMinAnalysis);
        if (maxMin == nullptr)
            continue;
        // A run whose first probe has no valid peak has no spread to show.
        if (const CMaximumMinimumResult* r = maxMin->GetResult(head.resultIndex, 0); r == nullptr || r->IsValid() == 0) {
            SetResultGridValue(*grid, top, column, invalid, false);
            grid->MergeCells(top, column, bottom, column);
            continue;
        }
        // The counts are read first, so that entry 0 is asked for only when it exists; -1 stands
        // for no such probe.
        const int highs = maxMin->GetSpreadHighProbeCount(0);
        const int lows = maxMin->GetSpreadLowProbeCount(0);
        const int high = highs > 0 ? maxMin->GetSpreadHighProbe(0, 0) : -1;
        const int low = lows > 0 ? maxMin->GetSpreadLowProbe(0, 0) : -1;
        // A spread needs two different probes. A run with a single probe has the same one at both
        // ends, so no range is added and its cell is merged blank.
        if (high >= 0 && low >= 0 && high != low) {
            // Several probes can share the highest or the lowest place, so full lists go along
            // with the two leading probes. Each index is raised by 1, so the probe with index 0 is
            // passed as 1.
            std::vector<int> hot;
            std::vector<int> cold;
            for (int i = 0; i < highs; ++i)
                hot.push_back(maxMin->GetSpreadHighProbe(0, i) + 1);
            for (int i = 0; i < lows; ++i)
                cold.push_back(maxMin->GetSpreadLowProbe(0, i) + 1);
            const double spread = maxMin->GetSpread(0);
            // An unset spread gives an empty text, but the range with its probes is still added.
            // CString copies the characters within this statement, before the temporary string
            // from the formatter is destroyed.
            const CString text(IsUnsetSample(spread) ? "" : units.FormatTemperatureDifference(spread).c_str());
            grid->AddRange(top, column, low + 1, CString(), high + 1, text, 0, CString(), &hot, &cold, 0);
        }
        grid->MergeCells(top, column, bottom, column);
        grid->SetAlarmMark(top, column, 0);
    }
    SResultGrid entry;
    entry.grid = std::move(grid);
    return entry;
}

/*
 * Builds the tables of analysis results for printed reports. BuildResultGrids picks the work by
 * report type, mostly by walking the run's results sets and looking up a builder function in a map
 * keyed by analysis type, or by kCombinedSetBuilder plus a set category. Builders share one
 * layout: probe labels in column 0, heading rows on top, then one row per printed probe, filled
 * from the results of the run that owns the probe. A builder that lacks its set, analysis or
 * parameters returns an entry without a grid, which the callers drop. Colours, row heights and
 * band order are settled after building.
 */
#include "kalvix/reports/ui/printview/grids/result_grids_builder.h"

#include "kalvix/analysis/display/lethality_description.h"
#include "kalvix/analysis/analysis.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "kalvix/analysis/results/furnace_survey_analysis_results.h"
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/results/area_under_curve_analysis_results.h"
#include "kalvix/analysis/results/f0_analysis_results.h"
#include "kalvix/analysis/results/humidity_analysis_results.h"
#include "kalvix/analysis/results/hwi_analysis_results.h"
#include "kalvix/analysis/results/maximum_minimum_analysis_results.h"
#include "kalvix/analysis/results/peak_difference_analysis_results.h"
#include "kalvix/analysis/results/qi_analysis_results.h"
#include "kalvix/analysis/results/reflow_marquon_analysis_results.h"
#include "kalvix/analysis/results/rise_fall_analysis_results.h"
#include "kalvix/analysis/results/slope_analysis_results.h"
#include "kalvix/analysis/results/vantrel_value_analysis_results.h"
#include "kalvix/analysis/results/time_at_measurement_analysis_results.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/controls/ui/grids/range_report_grid.h"
#include "kalvix/controls/ui/grids/report_grid.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/f0_analysis_parameters.h"
#include "kalvix/model/parameters/humidity_analysis_parameters.h"
#include "kalvix/model/parameters/hwi_analysis_parameters.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/parameters/peak_difference_analysis_parameters.h"
#include "kalvix/model/parameters/qi_analysis_parameters.h"
#include "kalvix/model/parameters/rise_fall_analysis_parameters.h"
#include "kalvix/model/parameters/rise_fall_range.h"
#include "kalvix/model/curves/cure_schedule.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/parameters/vantrel_value_analysis_parameters.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/temperature_limits.h"
#include "kalvix/model/recipes/furnace_recipe.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/reports/printview/print_run_order.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/reports/print_options.h"
#include "kalvix/reports/printview/report_types.h"
#include "kalvix/reports/ui/printview/report_probe_labels.h"
#include "kalvix/reports/ui/printview/grids/furnace_survey_tables.h"

#include <algorithm>
#include <array>
#include <map>

namespace {

// Row 0 holds the grid's title, row 1 the zone, range or band the columns belong to, and row 2 the
// column headings, so body rows start at row 3. Code that lists probe rows has to be given the
// same number.
constexpr int kResultGridHeadingRows = 3;
constexpr int kProbeLabelMaxChars = 50;
constexpr int kCentredWrapped = 17;       // centred, word-wrapped
constexpr int kRightSingleLine = 38;      // right, vertically centred, one line
constexpr int kF0ReportAnalysisType = 10;
constexpr UINT kProbeHeadingText = 33605;
constexpr UINT kBuiltInSensorText = 2444;
constexpr UINT kTimeReachedLevelText = 33792;
constexpr UINT kTimeAboveLevelText = 33793;
constexpr UINT kTimeBelowLevelText = 33794;
constexpr UINT kQualityIndexTitle = 331;
constexpr UINT kHeatWorkIndexTitle = 333;
constexpr UINT kAreaUnderCurveTitle = 945;
constexpr UINT kQISlopeUnitText = 33809;
constexpr UINT kQIBandToText = 33677;
constexpr UINT kQIHeatingSlopeText = 33810;
constexpr UINT kQICoolingSlopeText = 33812;
constexpr UINT kQIHeatingIndexText = 33838;
constexpr UINT kQICoolingIndexText = 33840;
constexpr UINT kHWIValueText = 33825;
constexpr UINT kAreaText = 24057;
constexpr UINT kZoomAreaText = 24090;
constexpr int kCentredSingleLine = 49;    // centred, one line
constexpr UINT kChillTitleText = 33516;
constexpr UINT kChillFallTimeText = 33784;
constexpr unsigned kChillAlarmBits = 64u | 128u;
constexpr UINT kProductValueNameText = 33977;
constexpr UINT kProductScheduleNameText = 33972;
constexpr UINT kProductValueTitleText = 33992;
constexpr UINT kProductLimitsText = 33991;
constexpr UINT kProductLimitsToText = 33993;
constexpr UINT kProductValueHeading = 151;
constexpr double kLargestProductValue = 9999.0;
constexpr UINT kPeakDifferenceTitleText = 33718;
constexpr UINT kReflowSurveyTitleText = 1413;
constexpr UINT kReflowSurveyLargestText = 24096;
constexpr UINT kReflowSurveyTimeText = 24097;
constexpr UINT kReflowSurveyMeanText = 24098;
constexpr int kReflowSurveyRunType = 7;
constexpr int kFurnaceSurveyRunType = 6;
constexpr UINT kUsageNameText = 2014;
constexpr UINT kUsageTimeText = 5540;
constexpr UINT kUsageLastUsedText = 5439;
constexpr int kUsageTimeFormat = 3;
constexpr int kUsagePerSet = 1;
constexpr UINT kMaxTimeAtPeakText = 24060;
constexpr UINT kMaxTimeAtLevelText = 33479;
constexpr int kCentredMiddleWrapped = 21;   // centred both ways, word-wrapped
constexpr int kCentredEllipsis = 32801;      // centred, one line, ellipsis
constexpr int kRightAligned = 2;
constexpr UINT kF0PuValueText = 571;
constexpr UINT kF0ValueText = 2647;
constexpr UINT kF0SecondValueText = 2646;
constexpr UINT kF0CookText = 24077;
constexpr UINT kF0PuRatioText = 24092;
constexpr UINT kF0RatioText = 24079;
constexpr UINT kF0PuTitleText = 33907;
constexpr UINT kF0TitleText = 33512;
constexpr double kLargestF0Minutes = 1000000.0;
constexpr int kReflowSurveyAnalysisType = 17;
constexpr UINT kPeakDifferenceValueText = 33802;
constexpr UINT kPeakDifferenceTimeText = 33803;
constexpr unsigned kProductValueAlarmBits = 1u | 2u | 4u;
constexpr double kQuartzTransitionC = 573.0;
constexpr double kLargestIndexValue = 1000000.0;
constexpr UINT kHumidityTitleText = 33517;
constexpr UINT kHumidityMaximumText = 33775;
constexpr UINT kHumidityMeanText = 33781;
constexpr UINT kHumidityMinimumText = 33777;
constexpr int kHumidityMeasurementType = 3;
constexpr int kHumidityAnalysisInstance = 3;
constexpr int kHumidityTemperatureUnit = 4;

// The map is a function-local static, so it is filled on first use and changes made by
// SetResultGridBuilder last until the program ends. Callers get a reference to the one shared map,
// not a copy.
std::map<int, ResultGridBuilder>& ResultGridBuilders()
{
    // Plain analysis types and combined-set keys share this map, so kCombinedSetBuilder has to be
    // larger than the analysis types or the two kinds of key would collide. Several types may
    // point at one builder, which then tells them apart by its type argument, as
    // BuildProductValueGrid does for 7 and 22.
    static std::map<int, ResultGridBuilder> builders = {
        {2, BuildMaximumMinimumGrid},
        {20, BuildMaximumMinimumGrid},
        {3, BuildTimeAtMeasurementGrid},
        {21, BuildTimeAtMeasurementGrid},
        {4, BuildRiseFallGrid},
        {5, BuildSlopeGrid},
        {26, BuildRampUpGrid},
        {27, BuildSolarGrid},
        {28, BuildSolarGrid},
        {8, BuildHWIGrid},
        {9, BuildQIGrid},
        {12, BuildAreaUnderCurveGrid},
        {23, BuildWaveSolderGrid},
        {kCombinedSetBuilder + 1, BuildReflowSummaryGrid},
        {kCombinedSetBuilder + 5, BuildReflowSummaryGrid},
        {kCombinedSetBuilder + 3, BuildChillGrid},
        {19, BuildHumidityGrid},
        {kCombinedSetBuilder + 7, BuildPredictionReflowGrid},
        {kCombinedSetBuilder + 6, BuildMaxMinTimeAtSetGrid},
        {6, BuildPeakDifferenceGrid},
        {10, BuildF0Grid},
        {kReflowSurveyAnalysisType, BuildReflowSurveyGrid},
        {7, BuildProductValueGrid},
        {22, BuildProductValueGrid},
    };
    return builders;
}

SResultGrid RunResultGridBuilder(int key, const SResultGridContext& context, int set, int analysis, int type)
{
    // The key chooses the builder while type is only handed on. They differ for combined sets,
    // where the key is kCombinedSetBuilder plus the category and type is -1. A key without a
    // builder gives an entry with a null grid, so analysis types that have no grid need no special
    // case in the walk.
    const ResultGridBuilder builder = GetResultGridBuilder(key);
    if (!builder)
        return {};
    return builder(context, set, analysis, type);
}

void FinishResultGrid(const SResultGridContext& context, SResultGrid& entry)
{
    // Builders report "nothing to print" as an entry with a null grid, and callers run this step
    // before they test for that, so the null case has to pass through quietly. Fitting the rows
    // comes last here because it depends on the widths the columns ended up with.
    if (!entry.grid)
        return;
    entry.grid->SetHighlightColour(context.alarmColour);
    entry.grid->SetWarningColour(context.warningColour);
    entry.grid->SetMonochrome(context.monochrome ? 1 : 0);
    entry.grid->SetFramePenWidth(context.thickPen);
    // A heading fitted before its column took its final width (a caption
    // over a narrower column, a later value widening it) still wraps there.
    entry.grid->FitRowsToWrappedText();
}

// The set's analysis, for a run with probes to list and the units to print
// them in; none otherwise.
CAnalysis* FindGridAnalysis(const SResultGridContext& context, int setIndex, int analysisIndex)
{
    // Measurement type 0 is temperature. Builders that go through this helper may use context.run
    // and context.units without testing them again once they hold a non-null analysis.
    if (context.run == nullptr || context.units == nullptr || context.run->CountProbesOfType(0) < 1)
        return nullptr;
    const CResultsSet* set = context.run->GetResultsSet(setIndex);
    return set != nullptr ? set->GetAnalysis(analysisIndex) : nullptr;
}

// Row 0 over the value columns: the set's name.
void SetResultGridTitle(CReportGrid& grid, const CString& title, int lastColumn)
{
    // Column 0 is left out because the probe heading set by SetUpResultGrid already covers its
    // heading rows. The merge runs from column 1 to lastColumn inclusive, so lastColumn equals the
    // number of value columns.
    grid.SetCellText(0, 1, title, 0, kCentredWrapped);
    grid.SetCellBold(0, 1, 1);
    grid.MergeCells(0, 1, 0, lastColumn);
}


// A heading text of the table with its values filled in.
template <class... TArgs>
CString FormatGridHeading(UINT id, const TArgs&... args)
{
    // The arguments go on to a C-style variadic Format, which does not check them against the
    // text's placeholders. Pass c_str() rather than a std::string, and keep the number and order
    // of arguments in step with the string table entry.
    CString text;
    text.Format(LoadStringText(id).c_str(), args...);
    return text;
}

SResultGrid FinishBuiltGrid(std::unique_ptr<CReportGrid> grid)
{
    // Column 0 holds the probe labels, so a last visible column of 0 means the display options hid
    // each value column. An empty entry is returned then, which keeps a table of bare labels off
    // the page.
    if (grid->GetLastVisibleColumn() == 0)
        return {};
    SResultGrid entry;
    entry.grid = std::move(grid);
    return entry;
}

// A grid whose rows stand in another probe order than the report's (each
// probe against the same probe of the overlays while the other grids list
// the probes run by run, or the other way round): beside those grids its
// rows would stand across their probes' labels, so it takes a band of its
// own with its own probe labels, each row the row its page shows.
SResultGrid FinishOwnOrderGrid(std::unique_ptr<CReportGrid> grid, const SResultGridContext& context, int sortBy)
{
    SResultGrid entry = FinishBuiltGrid(std::move(grid));
    // The entry may already be empty, hence the test of entry.grid. With a single run both orders
    // list the same rows, so the grid can stay beside the others. With two runs, a grid in order 1
    // inside a report in order 0 gets its own band, and starting at column zero brings its own
    // labels along.
    if (entry.grid && sortBy != context.sortBy && context.run != nullptr && context.run->GetRunCount(true) > 1) {
        entry.startsNewBand = true;
        entry.startsAtColumnZero = true;
    }
    return entry;
}

// The walk over the run's results sets of report types 0, 12 and 19.
// One table per set point of the run's furnace survey (the analysis of the
// first set of kind 0 and category 2 whose first analysis is a survey).
void AppendFurnaceSurveySetPointTables(const SResultGridContext& context, std::vector<SResultGrid>& grids)
{
    CVekfile* run = context.run;
    // The loop stops at the first set that matches and returns from inside it, so a second furnace
    // survey set in the same run adds no tables.
    for (int i = 0; i < run->GetResultsSetCount(); ++i) {
        const CResultsSet* set = run->GetResultsSet(i);
        if (set == nullptr || set->GetKind() != 0 || set->GetCategory() != 2 || set->GetAnalysisCount() == 0 ||
            set->GetAnalysisType(0) != 18)
            continue;
        CAnalysis* analysis = set->GetAnalysis(0);
        const CRecipe* recipe = run->GetRecipe();
        SFurnaceSurveyTableInput input;
        input.run = run;
        input.results = analysis ? dynamic_cast<const CFurnaceSurveyAnalysisResults*>(analysis->GetResults()) : nullptr;
        input.display =
            analysis ? dynamic_cast<const CFurnaceSurveyAnalysisDisplayOptions*>(analysis->GetDisplayOptions()) : nullptr;
        // The parameters come from the recipe, matched by type 18 and the analysis's instance,
        // with instance 0 when the set holds no analysis object. The casts on results and display
        // options yield null for a missing or different kind, and that null is passed on to the
        // table builder.
        input.parameters = recipe ? dynamic_cast<const CFurnaceSurveyAnalysisParameters*>(
                                        recipe->FindAnalysisParameters(18, analysis ? analysis->GetInstance() : 0))
                                  : nullptr;
        input.units = context.units;
        input.roundE29 = context.globalOptions != nullptr && context.globalOptions->GetRoundAccordingToASTME29() != 0;
        input.loggerCorrectionRuns = run->CountRunsWithCorrection(0, true, false, false);
        input.probeCorrectionRuns = run->CountRunsWithCorrection(1, true, false, false);
        input.boldFont = context.textBoldFont;
        input.textFont = context.textFont;
        input.titleFont = context.largeBoldFont;
        input.probeColours = context.probeColours;
        input.loggerColours = context.loggerColours;
        input.reportType = context.reportType;
        // Only the parameters are required, as they give the number of set points. Without them
        // there is nothing to count and the report gets no survey tables.
        if (!input.parameters)
            return;
        for (int p = 0; p < input.parameters->GetSetPointCount(); ++p) {
            SResultGrid entry;
            entry.grid = BuildFurnaceSurveySetPointTable(context.dc, input, p);
            // A survey of more probes than a page holds continues in a band
            // of as many probes, each under the set point's full heading.
            entry.evenColumnSlices = true;
            FinishResultGrid(context, entry);
            if (entry.grid)
                grids.push_back(std::move(entry));
        }
        return;
    }
}

// Two kinds of set take different paths: a set of kind 1 is printed as one combined grid, another
// set gives one grid per analysis. Only the two run reports and the baseline survey report can add
// grids here. The other report types that BuildResultGrids sends this way, such as REPORT_TREND,
// are turned away by the tests below and leave the list as it was.
void WalkResultsSets(const SResultGridContext& context, std::vector<SResultGrid>& grids)
{
    CVekfile* run = context.run;
    const int type = context.reportType;
    const bool runReport = type == REPORT_STANDARD || type == REPORT_RESULTS_BAKE_CHART;
    for (int i = 0; i < run->GetResultsSetCount(); ++i) {
        const CResultsSet* set = run->GetResultsSet(i);
        if (set == nullptr)
            continue;
        const int kind = set->GetKind();
        const int category = set->GetCategory();
        // An empty set has no first analysis, so 99 fills its place. GetAnalysisType(0) is not
        // called on an empty set.
        const int firstType = set->GetAnalysisCount() > 0 ? set->GetAnalysisType(0) : 99;
        // Furnace survey sets (type 18) are skipped here. Their tables have one grid per set point
        // and are made by AppendFurnaceSurveySetPointTables for the furnace survey report.
        if (kind == 0 && firstType == 18)
            continue;
        const std::vector<CResultsSetOption>* choices = context.options != nullptr ? &context.options->ResultsSetOptions
                                                                                   : nullptr;
        // Sets of category 6 pass even when their print option is off. For the rest, the option
        // chosen by kind, category and first analysis type decides.
        if (!IsResultsSetOptionOn(choices, kind, category, firstType) && category != 6)
            continue;
        if (kind == 1) {
            // The categories 1, 3, 5 and 7 for run reports and 6 for the baseline survey are the
            // ones the builder map holds under kCombinedSetBuilder. A new combined category needs
            // an entry there and a place in this condition, or its grid is not printed.
            const bool printed = (runReport && (category == 1 || category == 5 || category == 7 || category == 3)) ||
                                 (type == REPORT_BASELINE_SURVEY && category == 6);
            if (!printed)
                continue;
            // A combined grid draws on several analyses of the set, so no single analysis index or
            // type applies and -1 is passed for both. Builders such as BuildChillGrid look up the
            // analyses they need by type within the set.
            SResultGrid entry = RunResultGridBuilder(kCombinedSetBuilder + category, context, i, -1, -1);
            FinishResultGrid(context, entry);
            if (entry.grid)
                grids.push_back(std::move(entry));
            continue;
        }
        if (!runReport)
            continue;
        // One grid per analysis, in the order the set holds them. That order is also the print
        // order, apart from grids that start a new band, which BuildResultGrids moves behind the
        // others.
        for (int j = 0; j < set->GetAnalysisCount(); ++j) {
            if (set->GetAnalysis(j) == nullptr)
                continue;
            const int analysisType = set->GetAnalysisType(j);
            SResultGrid entry = RunResultGridBuilder(analysisType, context, i, j, analysisType);
            FinishResultGrid(context, entry);
            if (entry.grid)
                grids.push_back(std::move(entry));
        }
    }
}

// The rows of one probe number when the report interleaves the runs: the
// runs (-1 the base run, else the overlay) whose enabled temperature probe
// carries it, in printed order.
struct SProbeNumberBlock
{
    int probeNumber = 0;
    std::vector<int> runs;
};

// The probe numbers below the limit (0: the run's own) that have a printed
// row, each with its runs.
std::vector<SProbeNumberBlock> ListProbeNumberBlocks(const CVekfile& run, int probeNumberLimit)
{
    // A limit of 0 means "take the run's own", which BuildResultGrids relies on when it hides the
    // overlays of a survey and resets probeNumberLimit. The limit is exclusive: with 5, the
    // numbers 1 to 4 are looked at.
    const int limit = probeNumberLimit > 0 ? probeNumberLimit : CPrintRunOrder::ProbeNumberLimit(run);
    const int total = run.GetProbeCount(false, true);
    std::vector<SProbeNumberBlock> blocks;
    for (int number = 1; number < limit; ++number) {
        SProbeNumberBlock block;
        block.probeNumber = number;
        // The index g runs over the probes of the base run and the overlays together, so for a
        // given number the runs are collected in that global order. Disabled probes and probes of
        // another measurement type have no printed row and must not be counted, or the blocks
        // would cover more rows than they own.
        for (int g = 0; g < total; ++g) {
            const CProbeResult* probe = run.GetProbeResultGlobal(g, true);
            if (probe == nullptr || probe->GetProbeNumber() != number || probe->GetMeasurementType() != 0 ||
                !probe->IsEnabled())
                continue;
            int probeIndex = -1;
            int runIndex = -1;
            // A probe that cannot be placed in a run is booked under -1, the base run.
            if (!run.LocateProbe(probeIndex, runIndex, g, true))
                runIndex = -1;
            block.runs.push_back(runIndex);
        }
        // Numbers without a printed row leave no block. Blocks are laid out one after another by
        // their size, so an empty one would serve no purpose and would give a last row before its
        // first.
        if (!block.runs.empty())
            blocks.push_back(std::move(block));
    }
    return blocks;
}

} // namespace

void SetResultGridHeading(CReportGrid& grid, int row, int column, const CString& text)
{
    // Headings wrap, so their final row height depends on the column width. That is why
    // FinishResultGrid fits the rows again once the grid is complete.
    grid.SetCellText(row, column, text, 1, kCentredWrapped);
    grid.SetCellBold(row, column, 1);
}

void SetResultGridValue(CReportGrid& grid, int row, int column, const std::string& text, bool alarm)
{
    // The mark is written for both outcomes, so writing a cell a second time with alarm false also
    // clears an earlier mark. Pass an alarm only together with a real value; the callers give
    // false when they print the invalid-value text.
    grid.SetCellText(row, column, CString(text.c_str()), 1, kRightSingleLine);
    grid.SetAlarmMark(row, column, alarm ? 1 : 0);
}

ResultGridBuilder GetResultGridBuilder(int key)
{
    // A builder comes back by value, so the caller keeps a usable copy even if the map entry is
    // replaced while it runs. An unknown key yields an empty builder, which must be tested before
    // it is called.
    const auto found = ResultGridBuilders().find(key);
    return found != ResultGridBuilders().end() ? found->second : ResultGridBuilder();
}

ResultGridBuilder SetResultGridBuilder(int key, ResultGridBuilder builder)
{
    // The old builder is read before the map changes and handed back, so a caller can put it in
    // again later with a second call. Passing an empty builder removes the key, and if the key had
    // no builder before, restoring the returned empty one removes it again.
    ResultGridBuilder previous = GetResultGridBuilder(key);
    if (builder)
        ResultGridBuilders()[key] = std::move(builder);
    else
        ResultGridBuilders().erase(key);
    return previous;
}

// While it lives, the overlays of a survey run (a furnace or reflow survey
// compared with its reference runs) are hidden: the run report's grids show
// the surveyed run alone. Each overlay gets its own visibility back after.
class CSurveyOverlaysHidden
{
public:
    CSurveyOverlaysHidden(CVekfile* run, int reportType)
    {
        // For another run type or report the object stays inactive: m_run remains null, no overlay
        // is touched and the destructor has nothing to undo.
        if (run == nullptr || (reportType != REPORT_STANDARD && reportType != REPORT_RESULTS_BAKE_CHART) ||
            (run->GetRunType() != kFurnaceSurveyRunType && run->GetRunType() != kReflowSurveyRunType))
            return;
        m_run = run;
        // The state of overlay k is stored at position k before the overlay is hidden. Reading it
        // after SetOverlayVisible would record 0 for each overlay and the user's choice would be
        // lost.
        for (int k = 0; k < run->GetOverlayCount(); ++k) {
            m_visible.push_back(run->IsOverlayVisible(k));
            run->SetOverlayVisible(k, 0);
        }
    }
    ~CSurveyOverlaysHidden()
    {
        // The stored states go back by index, so overlays must not be added, removed or reordered
        // while the object lives. The run itself has to outlive it too, since only a pointer is
        // kept.
        for (std::size_t k = 0; m_run != nullptr && k < m_visible.size(); ++k)
            m_run->SetOverlayVisible(static_cast<int>(k), m_visible[k]);
    }
    // A copy would hold the same run and restore the overlays a second time when it ended,
    // possibly while the original still needs them hidden.
    CSurveyOverlaysHidden(const CSurveyOverlaysHidden&) = delete;
    CSurveyOverlaysHidden& operator=(const CSurveyOverlaysHidden&) = delete;
    bool Active() const { return m_run != nullptr; }

private:
    CVekfile* m_run = nullptr;
    // One entry per overlay of m_run, in overlay order; empty while inactive.
    std::vector<int> m_visible;
};

std::vector<SResultGrid> BuildResultGrids(const SResultGridContext& shownContext, bool equaliseRows)
{
    std::vector<SResultGrid> grids;
    // This has to stand before the builders run and stay alive until the function returns, because
    // the builders ask the run itself which overlays are visible. Being a local object, it also
    // restores the overlays when a builder throws.
    const CSurveyOverlaysHidden surveyAlone(shownContext.run, shownContext.reportType);
    // The caller's context is constant, so changes for the survey case go into a copy. The copy
    // still points at the same run, whose overlays are hidden at this point.
    SResultGridContext context = shownContext;
    if (surveyAlone.Active()) {
        // The report's probe order counts the overlays: the builders make
        // their own of the run alone.
        context.runOrder = nullptr;
        context.probeNumberLimit = 0;
    }
    const int type = context.reportType;
    if (context.run != nullptr) {
        switch (type) {
        case REPORT_STANDARD:
        case REPORT_BASELINE_SURVEY:
        case REPORT_RESULTS_BAKE_CHART:
        case REPORT_VIEW_DATA:
        case REPORT_UNUSED_3:
        case REPORT_AUDIT_TRAIL:
        case REPORT_TREND:
        case REPORT_SPC_FILE_LIST:
        case REPORT_CORRECTION_DETAILS:
        case REPORT_RESULTS:
            // The report types listed above share the walk, which decides by type and category
            // what is printed. Types that print no result grids come out with an empty list.
            WalkResultsSets(context, grids);
            break;
        case REPORT_FURNACE_SURVEY:
            AppendFurnaceSurveySetPointTables(context, grids);
            break;
        case REPORT_F0: {
            // The F0 report prints the run's F0 grid alone.
            SResultGrid entry = RunResultGridBuilder(kF0ReportAnalysisType, context, -1, -1, kF0ReportAnalysisType);
            FinishResultGrid(context, entry);
            if (entry.grid)
                grids.push_back(std::move(entry));
            break;
        }
        case REPORT_SURVEY:
            // A survey report can carry two grids, the reflow survey results first and then the
            // usage of the thermocouple sets. A furnace survey run gets just the second, and only
            // when the operator item is among the report's items.
            if (context.run->GetRunType() == kReflowSurveyRunType) {
                SResultGrid entry = RunResultGridBuilder(kReflowSurveyAnalysisType, context, -1, -1,
                                                         kReflowSurveyAnalysisType);
                FinishResultGrid(context, entry);
                if (entry.grid)
                    grids.push_back(std::move(entry));
            }
            if ((context.run->GetRunType() == kFurnaceSurveyRunType ||
                 context.run->GetRunType() == kReflowSurveyRunType) &&
                (context.items & ITEM_SURVEY_OPERATOR) != 0) {
                SResultGrid entry = BuildCorrectionOffsetsGrid(context);
                FinishResultGrid(context, entry);
                if (entry.grid)
                    grids.push_back(std::move(entry));
            }
            break;
        default:
            break;
        }
    }
    // Heights are evened out after each grid has been through FinishResultGrid, which fits rows to
    // their wrapped text. In the other order a later fit could undo the common heights. The list
    // holds plain pointers for the length of this call; the entries keep ownership.
    if (equaliseRows) {
        std::vector<CReportGrid*> list;
        for (SResultGrid& entry : grids)
            list.push_back(entry.grid.get());
        EqualiseGridRowHeights(list);
    }
    // Grids that need a band of their own go last, and the order inside both groups is kept. With
    // grids A, H and C where H starts a new band, the result is A, C, H, so A and C can still
    // stand side by side.
    std::stable_partition(grids.begin(), grids.end(), [](const SResultGrid& e) { return !e.startsNewBand; });
    return grids;
}

// Works in two passes over the grids: the first finds the tallest height, the second applies it.
// Heading rows are compared with the same row number in the other grids, while the body rows of
// the whole list share one height. For example, heading rows 1 of 20 and 34 both become 34, and
// body rows of 18 and 22 all become 22.
void EqualiseGridRowHeights(const std::vector<CReportGrid*>& grids)
{
    constexpr int kHeadingRowsKept = 20;
    std::array<int, kHeadingRowsKept> headings{};
    int body = 0;
    // Every row of every grid: heading rows by their number, body rows as one.
    auto eachRow = [&grids](const std::function<void(CReportGrid&, int, int*)>& visit, std::array<int, 20>& heads,
                            int& bodyHeight) {
        for (CReportGrid* grid : grids) {
            if (grid == nullptr)
                continue;
            // Each grid's own heading count decides what is a body row. Row 2 is a heading in a
            // grid with three heading rows and a body row in one with two. Heading rows numbered
            // 20 or above have no slot in the array and keep their height.
            for (int row = 0; row < grid->GetRowCount(); ++row) {
                if (row >= grid->GetHeaderRowCount())
                    visit(*grid, row, &bodyHeight);
                else if (row < kHeadingRowsKept)
                    visit(*grid, row, &heads[static_cast<std::size_t>(row)]);
            }
        }
    };
    eachRow([](CReportGrid& grid, int row, int* tallest) { *tallest = std::max(*tallest, grid.GetRowHeight(row)); },
            headings, body);
    // A slot stays 0 when no grid had such a row or its height was 0. Those rows are skipped, so a
    // height of 0 is not forced on a row.
    eachRow([](CReportGrid& grid, int row, int* height) {
        if (*height > 0)
            grid.SetRowHeight(row, *height);
    }, headings, body);
}

// Shared start of the grids here: fonts, size and the probe heading in the top left corner. The
// size adds one column for the labels and the heading rows to the probe rows, so 6 probes with 4
// value columns and 3 heading rows give 9 rows by 5 columns.
void SetUpResultGrid(CReportGrid& grid, const SResultGridContext& context, int probeRows, int dataColumns,
                     int headingRows)
{
    grid.SetNormalFont(context.textFont);
    grid.SetBoldFont(context.textBoldFont);
    grid.SetAlternateFont(context.largeBoldFont);
    grid.SetSize(probeRows + headingRows, dataColumns + 1);
    grid.SetHeaderRowCount(headingRows);
    grid.SetCellText(0, 0, CString(LoadStringText(kProbeHeadingText).c_str()), 1, kCentredWrapped);
    grid.SetCellAlternateFont(0, 0, 1);
    // The corner cell spans the heading rows of column 0, so later code must leave those cells
    // alone and put titles and headings in column 1 onwards.
    grid.MergeCells(0, 0, headingRows - 1, 0);
}

std::unique_ptr<CReportGrid> MakeResultGrid(const SResultGridContext& context, int probeRows, int dataColumns)
{
    // Grids with a different number of heading rows or a grid class of their own, such as the
    // reflow survey and the peak difference grid, call SetUpResultGrid directly instead.
    auto grid = std::make_unique<CReportGrid>(context.dc);
    SetUpResultGrid(*grid, context, probeRows, dataColumns, kResultGridHeadingRows);
    return grid;
}

int FillProbeLabels(CReportGrid& grid, int firstRow, int column, const CVekfile& run, int count)
{
    // Probe i goes to row firstRow + i with no filter on type or enabled state, and the fill ends
    // at the first missing probe or at the bottom of the grid. It covers the run alone, without
    // overlays. The return value is the number of labels written, which may be less than count.
    int written = 0;
    for (int i = 0; i < count && firstRow + i < grid.GetRowCount(); ++i) {
        const CProbeResult* probe = run.GetProbeResult(i);
        if (probe == nullptr)
            break;
        CString label;
        if (probe->IsProbeTypeCode7()) {
            label = CString(LoadStringText(kBuiltInSensorText).c_str());
        } else {
            label.Format("#%d", probe->GetProbeNumber());
            if (!probe->GetLabel().IsEmpty())
                label += " " + probe->GetLabel();
        }
        // The limit counts the whole label including the number in front. With "#12 " taking 4
        // characters, 46 characters of the probe's name remain.
        if (label.GetLength() > kProbeLabelMaxChars)
            label = label.Left(kProbeLabelMaxChars);
        grid.SetCellText(firstRow + i, column, label, 1, kRightSingleLine);
        ++written;
    }
    return written;
}

namespace {

// An index value printed whole, or the invalid-value text outside 0 to
// 1000000.
std::string FormatIndexValue(const CUnitsFormatter& units, double value)
{
    // Written as a negated range test so that a NaN, for which both comparisons are false, also
    // ends up as the invalid-value text. The limits 0 and 1000000 themselves are still printed as
    // numbers.
    if (!(value >= 0.0 && value <= kLargestIndexValue))
        return units.GetInvalidValueText();
    return units.FormatValue(value, 0);
}

// The recipe's parameters of the analysis, when they are of the kind asked.
template <class TParameters>
const TParameters* FindGridParameters(const SResultGridContext& context, const CAnalysis* analysis)
{
    // Needs a non-null context.run and analysis, which FindGridAnalysis provides. A missing
    // recipe, missing parameters and parameters of another class all come back as null, so callers
    // test one condition.
    const CRecipe* recipe = context.run->GetRecipe();
    return recipe != nullptr ? dynamic_cast<const TParameters*>(
                                   recipe->FindAnalysisParameters(analysis->GetType(), analysis->GetInstance()))
                             : nullptr;
}

} // namespace

SResultGrid BuildQIGrid(const SResultGridContext& context, int setIndex, int analysisIndex, int)
{
    // The rows are listed whether or not the run has been worked out yet: a
    // probe without results keeps only its label.
    CAnalysis* analysis = FindGridAnalysis(context, setIndex, analysisIndex);
    const auto* display =
        analysis != nullptr ? dynamic_cast<const CQIAnalysisDisplayOptions*>(analysis->GetDisplayOptions()) : nullptr;
    const auto* parameters = analysis != nullptr ? FindGridParameters<CQIAnalysisParameters>(context, analysis) : nullptr;
    if (display == nullptr || parameters == nullptr)
        return {};
    const CUnitsFormatter& units = *context.units;
    constexpr int kQIColumns = 4;
    // The same probe count and heading row count go to the grid, the labels and the row list. They
    // have to agree, since the row numbers in the list are what puts a value next to its probe's
    // label.
    const int probes = CountPrintedProbes(*context.run, 0);
    std::unique_ptr<CReportGrid> grid = MakeResultGrid(context, probes, kQIColumns);
    AddPrintedProbeLabels(context, *grid, probes, kResultGridHeadingRows);
    const std::vector<SPrintedProbeRow> rows = ListPrintedProbeRows(context, probes, kResultGridHeadingRows);
    const std::string temperatureUnit = units.GetTemperatureUnitText();
    const std::string slopeUnit =
        FormatMessageText(LoadStringText(kQISlopeUnitText), {temperatureUnit, units.GetSlopeUnitText()});
    grid->MergeCells(0, 1, 0, kQIColumns);
    grid->SetCellText(0, 1, CString(LoadStringText(kQualityIndexTitle).c_str()), 1, kCentredSingleLine);
    grid->SetCellBold(0, 1, 1);
    CString band;
    // Calculation type 1 measures over a temperature band around the quartz transition at 573
    // degrees C, and the two parameters are distances from it. With a low value of 50 and a high
    // value of 20 the heading runs from 523 to 593 degrees C. Otherwise the band names oven zones,
    // and without an oven it stays blank.
    if (parameters->GetZoneCalculation().GetCalculationType() == 1) {
        band = CString(units.FormatDegreesC(kQuartzTransitionC - parameters->GetLowTemperature().GetCelsius()).c_str());
        band += CString(" ") + LoadStringText(kQIBandToText).c_str() + " ";
        band += units.FormatDegreesC(kQuartzTransitionC + parameters->GetHighTemperature().GetCelsius()).c_str();
        band += temperatureUnit.c_str();
    } else if (const COven* oven = context.run->GetOven()) {
        int first = 0;
        int last = 0;
        parameters->GetZoneCalculation().GetRange(first, last, 0);
        oven->GetZoneLabel(band, first, 0, 1, last);
    }
    grid->MergeCells(1, 1, 1, kQIColumns);
    grid->SetCellText(1, 1, band, 1, kCentredSingleLine);
    grid->SetCellBold(1, 1, 1);
    const std::array<CString, kQIColumns> headings = {
        FormatGridHeading(kQIHeatingSlopeText, slopeUnit.c_str()),
        FormatGridHeading(kQICoolingSlopeText, slopeUnit.c_str()),
        CString(LoadStringText(kQIHeatingIndexText).c_str()),
        CString(LoadStringText(kQICoolingIndexText).c_str()),
    };
    // The three arrays for headings, switches and alarm bits are matched by position with the
    // switch further down. A change in the order of one has to be made in the others as well.
    const std::array<bool, kQIColumns> shown = {
        display->GetHeatingSlopeShown() != 0, display->GetCoolingSlopeShown() != 0,
        display->GetHeatingIndexShown() != 0, display->GetCoolingIndexShown() != 0};
    // The slopes each answer to two alarm bits, the indices to one. Note that the heating index
    // takes 32 and the cooling index 16.
    constexpr std::array<unsigned, kQIColumns> alarmBits = {1u | 2u, 4u | 8u, 32u, 16u};
    for (int k = 0; k < kQIColumns; ++k) {
        const int column = 1 + k;
        if (!shown[static_cast<std::size_t>(k)]) {
            // A column that is switched off is hidden, not left out, so column numbers stay 1 to 4
            // whatever the options say. FinishBuiltGrid drops the grid if nothing but labels
            // remains visible.
            grid->HideColumns(column, column, 1);
            continue;
        }
        SetResultGridHeading(*grid, 2, column, headings[static_cast<std::size_t>(k)]);
        for (const SPrintedProbeRow& r : rows) {
            // Each probe's results are those of the run that holds it.
            const auto* own = dynamic_cast<const CQIAnalysisResults*>(
                FindAnalysisResults(context.run, setIndex, analysisIndex, r.runIndex));
            // Two cases look different in print: a run without results for this analysis leaves
            // its cells blank, while a run with results but no valid entry for the probe shows the
            // invalid-value text.
            if (own == nullptr)
                continue;
            const CQIResult* entry = own->GetQIResult(r.resultIndex, 0);
            std::string text = units.GetInvalidValueText();
            bool alarm = false;
            if (entry != nullptr && entry->IsValid()) {
                switch (k) {
                case 0: text = units.FormatSlope(entry->GetHeatingRate()); break;
                case 1: text = units.FormatSlope(entry->GetCoolingRate()); break;
                case 2: text = FormatIndexValue(units, entry->GetHeatingIndex()); break;
                default: text = FormatIndexValue(units, entry->GetCoolingIndex()); break;
                }
                // The flags are read only for a valid entry, so the invalid-value text does not
                // carry an alarm.
                alarm = (entry->GetAlarmFlags() & alarmBits[static_cast<std::size_t>(k)]) != 0;
            }
            SetResultGridValue(*grid, r.row, column, text, alarm);
        }
    }
    return FinishBuiltGrid(std::move(grid));
}

SResultGrid BuildHWIGrid(const SResultGridContext& context, int setIndex, int analysisIndex, int)
{
    CAnalysis* analysis = FindGridAnalysis(context, setIndex, analysisIndex);
    // Display options and parameters are required to exist although their contents are not read
    // here. An analysis without a recipe counterpart therefore prints no grid.
    if (analysis == nullptr || analysis->GetDisplayOptions() == nullptr ||
        FindGridParameters<CHWIAnalysisParameters>(context, analysis) == nullptr)
        return {};
    const CUnitsFormatter& units = *context.units;
    const int probes = CountPrintedProbes(*context.run, 0);
    std::unique_ptr<CReportGrid> grid = MakeResultGrid(context, probes, 1);
    AddPrintedProbeLabels(context, *grid, probes, kResultGridHeadingRows);
    // This grid has one value column and no zone or band line, so its title takes rows 0 and 1
    // together and the heading keeps its usual place in row 2.
    grid->MergeCells(0, 1, 1, 1);
    grid->SetCellText(0, 1, CString(LoadStringText(kHeatWorkIndexTitle).c_str()), 0, kCentredSingleLine);
    grid->SetCellBold(0, 1, 1);
    SetResultGridHeading(*grid, 2, 1, CString(LoadStringText(kHWIValueText).c_str()));
    for (const SPrintedProbeRow& r : ListPrintedProbeRows(context, probes, kResultGridHeadingRows)) {
        const auto* own = dynamic_cast<const CHWIAnalysisResults*>(
            FindAnalysisResults(context.run, setIndex, analysisIndex, r.runIndex));
        if (own == nullptr)
            continue;
        const CHWIResult* entry = own->GetEntry(r.resultIndex, 0);
        // The entry is looked into only when valid is true; both the value and the alarm test
        // depend on it. An alarm is shown for either of the bits 1 and 2.
        const bool valid = entry != nullptr && entry->IsValid();
        SetResultGridValue(*grid, r.row, 1,
                           valid ? FormatIndexValue(units, entry->GetHeatWork()) : units.GetInvalidValueText(),
                           valid && (entry->GetAlarmFlags() & (1u | 2u)) != 0);
    }
    // The only value column has no display switch and cannot be hidden, so the check for visible
    // columns in FinishBuiltGrid is not needed.
    SResultGrid built;
    built.grid = std::move(grid);
    return built;
}

SResultGrid BuildAreaUnderCurveGrid(const SResultGridContext& context, int setIndex, int analysisIndex, int)
{
    CAnalysis* analysis = FindGridAnalysis(context, setIndex, analysisIndex);
    if (analysis == nullptr || dynamic_cast<CAreaUnderCurveAnalysisResults*>(analysis->GetResults()) == nullptr)
        return {};
    const CUnitsFormatter& units = *context.units;
    const int probes = CountPrintedProbes(*context.run, 0);
    const std::vector<SPrintedProbeRow> rows = ListPrintedProbeRows(context, probes, kResultGridHeadingRows);
    // A second area column when any printed run has a second area.
    bool zoomArea = false;
    for (const SPrintedProbeRow& r : rows) {
        auto* own = dynamic_cast<CAreaUnderCurveAnalysisResults*>(
            FindAnalysisResults(context.run, setIndex, analysisIndex, r.runIndex));
        zoomArea = zoomArea || (own != nullptr && own->IsUserZoomColumnFilled() != 0);
    }
    const int columns = zoomArea ? 2 : 1;
    std::unique_ptr<CReportGrid> grid = MakeResultGrid(context, probes, columns);
    AddPrintedProbeLabels(context, *grid, probes, kResultGridHeadingRows);
    grid->MergeCells(0, 1, 1, columns);
    grid->SetCellText(0, 1, CString(LoadStringText(kAreaUnderCurveTitle).c_str()), 1, kCentredWrapped);
    grid->SetCellBold(0, 1, 1);
    const std::string unit = units.GetTemperatureTimeUnitText();
    // Each heading says the level its areas are measured above: each printed
    // run's own, the overlays' named as their rows.
    std::vector<SAreaRunResults> levels;
    for (const SPrintedProbeRow& r : rows)
        if (std::none_of(levels.begin(), levels.end(), [&r](const SAreaRunResults& l) { return l.overlay == r.runIndex; }))
            levels.push_back({dynamic_cast<CAreaUnderCurveAnalysisResults*>(
                                  FindAnalysisResults(context.run, setIndex, analysisIndex, r.runIndex)),
                              r.runIndex});
    // When the report interleaves the runs, the first rows need not follow run order. Sorting by
    // overlay index makes the levels in the heading come out the same way whatever the row order.
    std::sort(levels.begin(), levels.end(),
              [](const SAreaRunResults& a, const SAreaRunResults& b) { return a.overlay < b.overlay; });
    // The base levels go on their own lines below the heading text and are added only when there
    // are some, so a heading without levels does not end in an empty line. The lambda reads levels
    // by reference, so it has to be called after the list is filled and sorted.
    auto heading = [&](UINT id, int column) {
        CString text = FormatGridHeading(id, unit.c_str());
        if (const std::string base = FormatAreaBaseLevels(levels, column, units, "\n"); !base.empty())
            text += CString(("\n" + base).c_str());
        return text;
    };
    SetResultGridHeading(*grid, 2, 1, heading(kAreaText, CAreaUnderCurveAnalysisResults::columnWhole));
    if (zoomArea)
        SetResultGridHeading(*grid, 2, 2, heading(kZoomAreaText, CAreaUnderCurveAnalysisResults::columnUserZoom));
    const std::string invalid = units.GetInvalidValueText();
    for (const SPrintedProbeRow& r : rows) {
        const int row = r.row;
        auto* own = dynamic_cast<CAreaUnderCurveAnalysisResults*>(
            FindAnalysisResults(context.run, setIndex, analysisIndex, r.runIndex));
        if (own == nullptr)
            continue;
        // The area above the base level comes first and also governs the second column: if it is
        // missing, the second area is not looked up and both cells show the invalid-value text.
        const CAreaUnderCurveResult* whole = own->GetEntry(r.resultIndex, CAreaUnderCurveAnalysisResults::columnWhole);
        const bool good = whole != nullptr && whole->HasArea();
        SetResultGridValue(*grid, row, 1, good ? units.FormatTemperatureTime(whole->GetArea()) : invalid,
                           good && (whole->GetAlarmFlags() & (1u | 2u)) != 0);
        if (!zoomArea)
            continue;
        const CAreaUnderCurveResult* zoom =
            good ? own->GetEntry(r.resultIndex, CAreaUnderCurveAnalysisResults::columnUserZoom) : nullptr;
        const bool zoomGood = zoom != nullptr && zoom->HasArea();
        SetResultGridValue(*grid, row, 2, zoomGood ? units.FormatTemperatureTime(zoom->GetArea()) : invalid,
                           zoomGood && (zoom->GetAlarmFlags() & (1u | 2u)) != 0);
    }
    SResultGrid built;
    built.grid = std::move(grid);
    return built;
}

SResultGrid BuildChillGrid(const SResultGridContext& context, int setIndex, int, int)
{
    CVekfile* run = context.run;
    if (run == nullptr || context.units == nullptr || run->CountProbesOfType(0) < 1)
        return {};
    const CResultsSet* set = run->GetResultsSet(setIndex);
    // A combined set passes no analysis index, so the fall analysis is found by type 4 and
    // instance 0. Its index is kept because the results of the overlays are fetched by position
    // within the set.
    int analysisIndex = -1;
    const CAnalysis* analysis = set != nullptr ? set->FindAnalysis(4, 0, &analysisIndex) : nullptr;
    const auto* parameters =
        analysis != nullptr ? dynamic_cast<const CRiseFallAnalysisParameters*>(analysis->GetParameters()) : nullptr;
    // The number of ranges is the number of value columns, so no parameters and no ranges both
    // mean there is nothing to print.
    const int ranges = parameters != nullptr ? parameters->GetRangeCount() : 0;
    if (ranges < 1)
        return {};
    const CUnitsFormatter& units = *context.units;
    const int probes = CountPrintedProbes(*run, 0);
    std::unique_ptr<CReportGrid> grid = MakeResultGrid(context, probes, ranges);
    AddPrintedProbeLabels(context, *grid, probes, kResultGridHeadingRows);
    const std::vector<SPrintedProbeRow> rows = ListPrintedProbeRows(context, probes, kResultGridHeadingRows);
    SetResultGridTitle(*grid, CString(LoadStringText(kChillTitleText).c_str()), ranges);
    const std::string unit = units.GetTemperatureUnitText();
    const CString to(LoadStringText(kQIBandToText).c_str());
    const std::string invalid = units.GetInvalidValueText();
    for (int i = 0; i < ranges; ++i) {
        const int column = 1 + i;
        const CRiseFallRange* range = parameters->GetRange(i);
        CString title = range != nullptr ? range->GetName() : CString();
        // The high temperature stands before the low one, as the grid shows the time a probe takes
        // to fall. A range from 200 down to 50 is headed with 200 first.
        if (range != nullptr)
            title += CString(" (") + units.FormatTemperature(range->GetHigh()).c_str() + " " + to + " " +
                     units.FormatTemperature(range->GetLow()).c_str() + unit.c_str() + ")";
        SetResultGridHeading(*grid, 1, column, title);
        SetResultGridHeading(*grid, 2, column, FormatGridHeading(kChillFallTimeText, TimeUnitLabel(units).c_str()));
        // The gap goes on the last column of a block, so there is one between neighbouring ranges
        // and none after the last.
        if (i + 1 < ranges)
            grid->SetColumnGap(column, 1);
        for (const SPrintedProbeRow& r : rows) {
            const int row = r.row;
            // The fall times of the run that holds the probe.
            const auto* results = dynamic_cast<const CRiseFallAnalysisResults*>(
                FindAnalysisResults(run, setIndex, analysisIndex, r.runIndex));
            // No results for the run gives the invalid-value text, but a missing entry within
            // existing results leaves the cell blank. The alarm mark belongs to the fall side
            // alone, bits 64 and 128.
            if (results == nullptr || results->GetRowCount() < 1) {
                SetResultGridValue(*grid, row, column, invalid, false);
                continue;
            }
            const CRiseFallResult* entry = results->GetResult(r.resultIndex, i);
            if (entry == nullptr)
                continue;
            SetResultGridValue(*grid, row, column, units.FormatTime(entry->GetFallTime()),
                               (entry->GetAlarmFlags() & kChillAlarmBits) != 0);
        }
    }
    return FinishBuiltGrid(std::move(grid));
}

// Splits a grid's value columns into groups, with the label to print and the index under which
// results are stored. Calculation type 0 gives a group per oven zone, type 2 works from zone
// ranges, and other types give a single group without a label. An oven with no zones gives an
// empty list for type 0.
std::vector<SZoneGroup> ResultZoneGroups(const CZoneCalculation& zones, const COven& oven, bool rangePerGroup)
{
    std::vector<SZoneGroup> groups;
    const int type = zones.GetCalculationType();
    if (type == 0) {
        for (int k = 0; k < oven.GetZoneCount(); ++k) {
            SZoneGroup group;
            oven.GetZoneLabel(group.label, k - 1, 0, 1);
            group.labelled = true;
            group.resultIndex = k;
            groups.push_back(group);
        }
    } else if (type == 2) {
        // With rangePerGroup each range gets its own group and result index. Without it only range
        // 0 is used and its results are read at index 0. The count is raised to at least 1, so
        // type 2 yields a group even if no ranges are counted.
        const int ranges = rangePerGroup ? std::max(1, zones.GetRangeCount()) : 1;
        for (int k = 0; k < ranges; ++k) {
            int first = 0;
            int last = 0;
            zones.GetRange(first, last, k);
            SZoneGroup group;
            // Ranges count zones from 1 while the label call takes them from 0. A range from 2 to
            // 4 passes 1 and 3 when ranges are shown one by one. For a range of a single zone, or
            // when rangePerGroup is off, -1 is passed for the end.
            oven.GetZoneLabel(group.label, first - 1, 0, 1, rangePerGroup && last > first ? last - 1 : -1);
            group.labelled = true;
            group.resultIndex = rangePerGroup ? k : 0;
            groups.push_back(group);
        }
    } else {
        // A group without a label tells the callers to leave out the group heading line.
        groups.push_back(SZoneGroup{});
    }
    return groups;
}

SResultGrid BuildProductValueGrid(const SResultGridContext& context, int setIndex, int analysisIndex, int type)
{
    CVekfile* run = context.run;
    // The oven is needed besides the probes, as the zone groups take their labels and number from
    // it.
    if (run == nullptr || context.units == nullptr || run->CountProbesOfType(0) < 1 || run->GetOven() == nullptr)
        return {};
    const CResultsSet* set = run->GetResultsSet(setIndex);
    const CAnalysis* analysis = set != nullptr ? set->GetAnalysis(analysisIndex) : nullptr;
    const auto* display = analysis != nullptr
                              ? dynamic_cast<const CVantrelValueAnalysisDisplayOptions*>(analysis->GetDisplayOptions())
                              : nullptr;
    const CRecipe* recipe = run->GetRecipe();
    const auto* parameters = recipe != nullptr && analysis != nullptr
                                 ? dynamic_cast<const CVantrelValueAnalysisParameters*>(
                                       recipe->FindAnalysisParameters(type, analysis->GetInstance()))
                                 : nullptr;
    if (display == nullptr || parameters == nullptr)
        return {};
    const CUnitsFormatter& units = *context.units;
    const std::vector<SZoneGroup> groups = ResultZoneGroups(parameters->GetZoneCalculation(), *run->GetOven(), false);
    const int schedules = parameters->GetCureScheduleCount();
    const int groupCount = static_cast<int>(groups.size());
    // The probes of the run and its shown overlays in the report's order;
    // each row reads the results of the run that holds the probe.
    const int probes = CountPrintedProbes(*run, 0);
    // Each schedule takes four columns in each group: three times and the value. The lower bound
    // of 1 keeps a data column in the grid when there are no schedules; that grid is thrown away
    // at the end of the function.
    std::unique_ptr<CReportGrid> grid = MakeResultGrid(context, probes, std::max(1, 4 * schedules * groupCount));
    AddPrintedProbeLabels(context, *grid, probes, kResultGridHeadingRows);
    const std::vector<SPrintedProbeRow> probeRows = ListPrintedProbeRows(context, probes, kResultGridHeadingRows);
    const std::array<bool, 3> shown = {display->GetTimeAboveLowShown() != 0, display->GetTimeAboveMidShown() != 0,
                                       display->GetTimeAboveHighShown() != 0};
    // This counts the visible columns of a block, from 1 with just the value to 4 with the three
    // times. It decides how much heading the block can carry.
    const int w = 1 + static_cast<int>(std::count(shown.begin(), shown.end(), true));
    const std::string temperatureUnit = units.GetTemperatureUnitText();
    const std::string timeUnit = TimeUnitLabel(units);
    for (int k = 0; k < groupCount; ++k) {
        const SZoneGroup& group = groups[static_cast<std::size_t>(k)];
        for (int j = 0; j < schedules; ++j) {
            const CCureSchedule* schedule = parameters->GetCureSchedule(j);
            if (schedule == nullptr)
                continue;
            // First column of a schedule's block. With 2 schedules, the second schedule of the
            // second group (k = 1, j = 1) starts at 1 + 8 + 4 = 13 and fills columns 13 to 16.
            const int c = 1 + 4 * schedules * k + 4 * j;
            if (j + 1 < schedules || (group.labelled && k + 1 < groupCount))
                grid->SetColumnGap(c + 3, 1);
            // The headings grow with the visible width. One column gets the short name, two get
            // the schedule's name, and from three upwards the full title surrounds the name and
            // the temperature limits fill row 1.
            CString name = FormatGridHeading(w == 1 ? kProductValueNameText : kProductScheduleNameText, j + 1);
            if (group.labelled)
                name += " " + group.label;
            const CString title = w > 2 ? CString(LoadStringText(kProductValueTitleText).c_str()) + " ( " + name + " )"
                                        : name;
            grid->MergeCells(0, c, 0, c + 3);
            grid->SetCellText(0, c, title, 0, kCentredWrapped);
            grid->SetCellBold(0, c, 1);
            if (w > 2) {
                const CString limits = CString(LoadStringText(kProductLimitsText).c_str()) + " " +
                                       units.FormatTemperature(schedule->GetLowerTemperatureLimit().GetCelsius()).c_str() +
                                       " " + LoadStringText(kProductLimitsToText).c_str() + " " +
                                       units.FormatTemperature(schedule->GetUpperTemperatureLimit().GetCelsius()).c_str() +
                                       temperatureUnit.c_str();
                grid->MergeCells(1, c, 1, c + 3);
                grid->SetCellText(1, c, limits, 0, kCentredWrapped);
                grid->SetCellBold(1, c, 1);
            }
            // The levels are listed from 3 down to 1 to match the columns, so temperature 3 and
            // time 3 head the time above low, and temperature 1 and time 1 head the time above
            // high.
            const std::array<std::pair<CDegreesC, CMilliseconds>, 3> levels = {
                std::make_pair(schedule->GetTemperature3(), schedule->GetTime3()),
                std::make_pair(schedule->GetTemperature2(), schedule->GetTime2()),
                std::make_pair(schedule->GetTemperature1(), schedule->GetTime1())};
            for (int v = 0; v < 3; ++v) {
                const auto& level = levels[static_cast<std::size_t>(v)];
                // The narrower report leaves the unit to the time's own form.
                const std::string heading = units.FormatTemperature(level.first.GetCelsius()) + temperatureUnit + "\n" +
                                            units.FormatTime(level.second) +
                                            (context.dropMinimumTime ? std::string() : " (" + timeUnit + ")");
                SetResultGridHeading(*grid, 2, c + v, CString(heading.c_str()));
                // Hidden time columns still receive their heading and values, which keeps the
                // column arithmetic free of special cases. The value column c + 3 has no switch
                // and stays visible.
                if (!shown[static_cast<std::size_t>(v)])
                    grid->HideColumns(c + v, c + v, 1);
            }
            SetResultGridHeading(*grid, 2, c + 3, CString(LoadStringText(kProductValueHeading).c_str()));
            for (const SPrintedProbeRow& probeRow : probeRows) {
                const auto* results = dynamic_cast<const CVantrelValueAnalysisResults*>(
                    FindAnalysisResults(run, setIndex, analysisIndex, probeRow.runIndex));
                // The lookup takes three indices: the probe's place in its own run, the group's
                // result index and the schedule. A missing entry leaves the block's cells blank
                // for that probe.
                const CVantrelValueResult* entry =
                    results != nullptr ? results->GetResultAt(probeRow.resultIndex, group.resultIndex, j) : nullptr;
                if (entry == nullptr)
                    continue;
                const int row = probeRow.row;
                SetResultGridValue(*grid, row, c, units.FormatTime(entry->GetTimeAboveLow()), false);
                SetResultGridValue(*grid, row, c + 1, units.FormatTime(entry->GetTimeAboveMid()), false);
                SetResultGridValue(*grid, row, c + 2, units.FormatTime(entry->GetTimeAboveHigh()), false);
                const double value = entry->GetCureValue();
                // Above 9999 the value is replaced by the invalid-value text, while a negative one
                // is raised to 0. So 9999 prints as it is, 10000 does not, and -3 prints as 0.
                const std::string text = value > kLargestProductValue ? units.GetInvalidValueText()
                                                                      : units.FormatValue(std::max(0.0, value), 0);
                SetResultGridValue(*grid, row, c + 3, text, (entry->GetAlarmFlags() & kProductValueAlarmBits) != 0);
            }
        }
    }
    if (schedules == 0)
        return {};
    return FinishBuiltGrid(std::move(grid));
}

SResultGrid BuildPeakDifferenceGrid(const SResultGridContext& context, int setIndex, int analysisIndex, int)
{
    CVekfile* run = context.run;
    if (run == nullptr || context.units == nullptr || run->CountProbesOfType(0) < 1 || run->GetOven() == nullptr)
        return {};
    const CResultsSet* set = run->GetResultsSet(setIndex);
    const CAnalysis* analysis = set != nullptr ? set->GetAnalysis(analysisIndex) : nullptr;
    const CRecipe* recipe = run->GetRecipe();
    const auto* parameters = recipe != nullptr && analysis != nullptr
                                 ? dynamic_cast<const CPeakDifferenceAnalysisParameters*>(
                                       recipe->FindAnalysisParameters(analysis->GetType(), analysis->GetInstance()))
                                 : nullptr;
    if (parameters == nullptr)
        return {};
    const CUnitsFormatter& units = *context.units;
    // Here ranges are shown one by one, unlike in the product value grid, so an analysis over
    // three zone ranges gives three groups of three columns.
    const std::vector<SZoneGroup> groups = ResultZoneGroups(parameters->GetZoneCalculation(), *run->GetOven(), true);
    const int groupCount = static_cast<int>(groups.size());
    const bool labelled = groups.front().labelled;
    // The runs in order, each over its own rows.
    std::vector<const CVekfile*> runs = {run};
    for (int i = 0; i < run->GetOverlayCount(); ++i)
        if (const CVekfile* overlay = run->GetOverlay(i); overlay != nullptr && run->IsOverlayVisible(i))
            runs.push_back(overlay);
    // The analysis' own probe order decides what it compares: with overlays
    // shown and order 0 each probe against the same probe of the other
    // runs, else the probes within each run. The grid prints the results
    // the analysis has, in its order, as the results page shows them,
    // whatever order the report gives its other grids.
    const CAnalysisDisplayOptions* display = analysis->GetDisplayOptions();
    SResultGridContext ordered = context;
    // Order 0 needs three things: more than one run shown, display options, and order 0 set in
    // them. In the remaining cases order 1 applies, so a single run is compared probe against
    // probe within itself.
    ordered.sortBy = runs.size() > 1 && display != nullptr && display->GetSortBy() == 0 ? 0 : 1;
    const bool byProbeNumber = ordered.sortBy == 0;
    const int probes = CountPrintedProbes(*run, 0);
    const int rows = probes + kResultGridHeadingRows;
    // This grid class is needed for AddRange, which draws the bar between the lowest and highest
    // place. It also takes the thin pen for its lines, while the frame gets the thick one later.
    auto grid = std::make_unique<CRangeReportGrid>(context.dc);
    grid->SetLineWidth(context.thinPen);
    SetUpResultGrid(*grid, ordered, probes, 3 * groupCount, kResultGridHeadingRows);
    // Labels are written with the ordered context, not with the report's. The merged result cells
    // below follow the analysis's order, and labels in the report's order could stand beside the
    // wrong block.
    AddPrintedProbeLabels(ordered, *grid, probes, kResultGridHeadingRows);
    // Without group labels row 1 would be empty, so the title then covers rows 0 and 1.
    grid->MergeCells(0, 1, labelled ? 0 : 1, 3 * groupCount);
    grid->SetCellText(0, 1, CString(LoadStringText(kPeakDifferenceTitleText).c_str()), 0, kCentredWrapped);
    grid->SetCellBold(0, 1, 1);
    const std::vector<SProbeNumberBlock> blocks =
        byProbeNumber ? ListProbeNumberBlocks(*run, ordered.probeNumberLimit) : std::vector<SProbeNumberBlock>{};
    const auto* baseResults = dynamic_cast<const CPeakDifferenceAnalysisResults*>(analysis->GetResults());
    const std::string invalid = units.GetInvalidValueText();
    // The range bar, the difference and its time of one result from row r;
    // the bar's ends are given as offsets from r counted from 1.
    auto writeResult = [&](int r, int e, const CPeakDifferenceResult* entry, int lowOffset, int highOffset) {
        if (entry == nullptr || !entry->IsValid()) {
            SetResultGridValue(*grid, r, e + 1, invalid, false);
            SetResultGridValue(*grid, r, e + 2, invalid, false);
            return;
        }
        // Called only for a valid entry. The offsets count rows within the merged block from 1, so
        // in a block starting at row 6 an offset of 3 points at row 8.
        grid->AddRange(r, e, lowOffset, CString(units.FormatTemperature(entry->GetMinimumValue()).c_str()), highOffset,
                       CString(units.FormatTemperature(entry->GetMaximumValue()).c_str()), 0, CString(), nullptr,
                       nullptr, 0);
        // A valid entry can still lack its difference or its time. Those cells are left empty, in
        // contrast to the invalid-value text for an entry that is not valid, and the alarm bits
        // are ignored for them.
        const double difference = entry->GetPeakDifference();
        SetResultGridValue(*grid, r, e + 1,
                           IsUnsetSample(difference) ? std::string() : units.FormatTemperatureDifference(difference),
                           !IsUnsetSample(difference) && (entry->GetAlarmFlags() & 1u) != 0);
        const bool timeSet = !IsInvalidTime(entry->GetTime().GetMilliseconds());
        SetResultGridValue(*grid, r, e + 2, timeSet ? units.FormatTime(entry->GetTime()) : std::string(),
                           timeSet && (entry->GetAlarmFlags() & (2u | 4u)) != 0);
    };
    for (int k = 0; k < groupCount; ++k) {
        const SZoneGroup& group = groups[static_cast<std::size_t>(k)];
        // First of the three columns of the group: bar, difference and time. For the groups k = 0,
        // 1, 2 it is 1, 4 and 7.
        const int e = 1 + 3 * k;
        if (labelled) {
            grid->MergeCells(1, e, 1, e + 2);
            grid->SetCellText(1, e, group.label, 0, kCentredWrapped);
            grid->SetCellBold(1, e, 1);
            if (k + 1 < groupCount)
                grid->SetColumnGap(e + 2, 1);
        }
        SetResultGridHeading(*grid, 2, e, CString(PeakDifferenceRangeHeading(units).c_str()));
        SetResultGridHeading(*grid, 2, e + 1,
                             FormatGridHeading(kPeakDifferenceValueText, units.GetTemperatureUnitText().c_str()));
        SetResultGridHeading(*grid, 2, e + 2, FormatGridHeading(kPeakDifferenceTimeText, TimeUnitLabel(units).c_str()));
        // Each group starts again below the headings, since the groups stand side by side over the
        // same probe rows.
        int r = kResultGridHeadingRows;
        if (byProbeNumber) {
            // One cell per probe number: the base run's analysis compares
            // that probe's peaks across the runs that show it.
            for (const SProbeNumberBlock& block : blocks) {
                // A probe number shown by three runs covers three rows: starting at row 6, the
                // cells are merged from 6 to 8 and the next block begins at 9. The blocks must
                // come in the same order as the labels, and a block that would run past the last
                // row ends the loop.
                const int blockRows = static_cast<int>(block.runs.size());
                const int last = r + blockRows - 1;
                if (last >= rows)
                    break;
                for (int c = e; c <= e + 2; ++c)
                    grid->MergeCells(r, c, last, c);
                // The comparison across runs is stored with the base run, under the index the base
                // run gives this probe number. A number shown by one run alone has nothing to be
                // compared with, and a number the base run lacks has no entry; both print as
                // invalid.
                const int baseIndex = run->FindProbeIndex(block.probeNumber);
                const CPeakDifferenceResult* entry =
                    blockRows > 1 && baseIndex >= 0 && baseResults != nullptr
                        ? baseResults->GetResultAt(baseIndex, group.resultIndex)
                        : nullptr;
                // Across runs the ends are the runs' places in the block.
                auto place = [&](int position) { return std::clamp(position, 1, blockRows); };
                // Run positions are kept inside the block so that the bar does not leave its
                // merged cells. In a block of 3 rows, a position of 0 becomes 1 and a position of
                // 5 becomes 3.
                writeResult(r, e, entry, entry != nullptr ? place(entry->GetMinimumRun()) : 1,
                            entry != nullptr ? place(entry->GetMaximumRun()) : 1);
                r = last + 1;
            }
            continue;
        }
        for (const CVekfile* member : runs) {
            // In order 1 a run's block is as tall as its number of printed temperature probes. A
            // run without any is skipped and does not move r.
            const int runRows = member->CountProbesOfType(0, false, true);
            if (r >= rows)
                break;
            if (runRows < 1)
                continue;
            const int last = std::min(rows - 1, r + runRows - 1);
            for (int c = e; c <= e + 2; ++c)
                grid->MergeCells(r, c, last, c);
            // An overlay's results are read from its own set at the same set and analysis position
            // as in the base run. If it has none there, its block still takes its rows and shows
            // the invalid-value text.
            const CResultsSet* memberSet = member->GetResultsSet(setIndex);
            const CAnalysis* own = memberSet != nullptr ? memberSet->GetAnalysis(analysisIndex) : nullptr;
            const auto* results =
                own != nullptr ? dynamic_cast<const CPeakDifferenceAnalysisResults*>(own->GetResults()) : nullptr;
            // The comparison within a run gives one result per group for the run as a whole, so
            // the first index is 0 and not a probe. The ends of the bar are probe places within
            // the run.
            const CPeakDifferenceResult* entry = results != nullptr ? results->GetResultAt(0, group.resultIndex)
                                                                    : nullptr;
            writeResult(r, e, entry, entry != nullptr ? entry->GetMinimumProbe() : 1,
                        entry != nullptr ? entry->GetMaximumProbe() : 1);
            r = last + 1;
        }
    }
    // The order actually used is handed over, so the grid moves to a band with its own labels when
    // it differs from the report's order.
    return FinishOwnOrderGrid(std::move(grid), context, ordered.sortBy);
}

SResultGrid BuildReflowSurveyGrid(const SResultGridContext& context, int, int, int)
{
    CVekfile* run = context.run;
    if (run == nullptr || context.units == nullptr || run->GetRunType() != kReflowSurveyRunType ||
        run->GetProcessFile() == nullptr || run->GetRecipe() == nullptr || run->CountProbesOfType(0) < 1)
        return {};
    int setIndex = -1;
    // The set and analysis are searched by type, so the index arguments are ignored. This lets the
    // survey report call the builder with -1 and the walk over results sets call it with real
    // indices, and both get the same grid.
    const CResultsSet* set = run->FindResultsSet(0, 0, kReflowSurveyAnalysisType, &setIndex);
    const CAnalysis* analysis = set != nullptr ? set->FindAnalysis(kReflowSurveyAnalysisType, 0) : nullptr;
    const auto* display = analysis != nullptr ? dynamic_cast<const CReflowMarquonAnalysisDisplayOptions*>(
                                                    analysis->GetDisplayOptions())
                                              : nullptr;
    // When display is non-null, the analysis was found as well, so reading its instance here is
    // covered by the first test. The parameters only have to exist; their contents are not used.
    if (display == nullptr ||
        run->GetRecipe()->FindAnalysisParameters(kReflowSurveyAnalysisType, analysis->GetInstance()) == nullptr)
        return {};
    const CUnitsFormatter& units = *context.units;
    // Run reports print this grid among others and give it a title in row 0. The survey report
    // leaves the title out, so its headings take rows 0 and 1 and the body starts at row 2 instead
    // of 3.
    const bool titled = context.reportType == REPORT_STANDARD || context.reportType == REPORT_RESULTS_BAKE_CHART;
    const int headingRows = titled ? 3 : 2;
    const int probes = run->CountProbesOfType(0);
    auto grid = std::make_unique<CReportGrid>(context.dc);
    SetUpResultGrid(*grid, context, probes, 3, headingRows);
    grid->SetFramePenWidth(context.thickPen);
    // Only the surveyed run is listed. Row headingRows + p holds probe p for the labels as well as
    // for the results below, so both loops have to count probes in the same way.
    FillProbeLabels(*grid, headingRows, 0, *run, probes);
    if (titled) {
        grid->MergeCells(0, 1, 0, 3);
        grid->SetCellText(0, 1, CString(LoadStringText(kReflowSurveyTitleText).c_str()), 0, kCentredWrapped);
        grid->SetCellBold(0, 1, 1);
    }
    const int first = titled ? 1 : 0;
    const std::string temperature = units.GetTemperatureUnitText();
    const std::array<CString, 3> headings = {
        FormatGridHeading(kReflowSurveyLargestText, temperature.c_str()),
        FormatGridHeading(kReflowSurveyTimeText, TimeAxisUnitLabel(units, true).c_str()),
        FormatGridHeading(kReflowSurveyMeanText, temperature.c_str())};
    const std::array<int, 3> switches = {CReflowMarquonAnalysisDisplayOptions::kShowFirst,
                                         CReflowMarquonAnalysisDisplayOptions::kShowSecond,
                                         CReflowMarquonAnalysisDisplayOptions::kShowThird};
    for (int k = 0; k < 3; ++k) {
        // The headings fill whatever rows the title leaves: rows 1 and 2 in a titled grid, rows 0
        // and 1 otherwise.
        grid->MergeCells(first, 1 + k, headingRows - 1, 1 + k);
        SetResultGridHeading(*grid, first, 1 + k, headings[static_cast<std::size_t>(k)]);
        if (display->GetSwitch(switches[static_cast<std::size_t>(k)]) == 0)
            grid->HideColumns(1 + k, 1 + k, 1);
    }
    const auto* results = dynamic_cast<const CReflowMarquonAnalysisResults*>(analysis->GetResults());
    const std::string invalid = units.GetInvalidValueText();
    for (int p = 0; p < probes; ++p) {
        const int row = headingRows + p;
        // Results may be missing while the set exists. The rows are still printed then, with the
        // invalid-value text in all three columns.
        const CReflowMarquonResult* entry = results != nullptr ? results->GetEntry(p, 0) : nullptr;
        if (entry == nullptr) {
            for (int c = 1; c <= 3; ++c)
                SetResultGridValue(*grid, row, c, invalid, false);
            continue;
        }
        SetResultGridValue(*grid, row, 1, units.FormatTemperatureDifference(entry->GetLargestDifference()), false);
        SetResultGridValue(*grid, row, 2,
                           units.FormatRunTime(run->GetStartDateTime(), run->GetFirstStartTime().GetMilliseconds(),
                                               run->GetRunDuration().GetMilliseconds(),
                                               entry->GetLargestDifferenceTime().GetMilliseconds(), false, 0),
                           false);
        SetResultGridValue(*grid, row, 3, units.FormatTemperatureDifference(entry->GetMeanDifferenceDegrees()), false);
        // This grid has no per-value alarms. One status for the probe marks its three cells alike,
        // which is why the values above are written with alarm false.
        for (int c = 1; c <= 3; ++c)
            grid->SetResultMark(row, c, entry->GetStatus());
    }
    return FinishBuiltGrid(std::move(grid));
}

SResultGrid BuildCorrectionOffsetsGrid(const SResultGridContext& context)
{
    CVekfile* run = context.run;
    const CMeasurementCorrection* correction = run != nullptr ? run->GetProbeCalibrationOffsets() : nullptr;
    // The table lists usage per thermocouple set, so a correction whose usage is kept in another
    // grouping prints nothing.
    if (correction == nullptr || context.units == nullptr || correction->m_nUsagePerGroup != kUsagePerSet)
        return {};
    // One set with a usage time above zero is enough to print the table; probes with unused sets
    // are then listed too. If none has been used, the table is left out.
    bool used = false;
    for (int i = 0; i < correction->GetCorrectionProbesCount(); ++i)
        if (const CMeasurementCorrectionProbes* set = correction->GetCorrectionProbes(i))
            used = used || set->GetUsageTime().GetMilliseconds() > 0;
    const int probes = run->CountProbesOfType(0, false, true);
    if (!used || probes < 1)
        return {};
    const CUnitsFormatter& units = *context.units;
    constexpr int kHeadingRows = 2;
    // A copy of the context lets a furnace survey use the normal font for text, bold text and
    // headings alike without changing the fonts of the other grids.
    SResultGridContext fonts = context;
    const bool furnaceSurvey = run->GetRunType() == kFurnaceSurveyRunType;
    if (furnaceSurvey && context.normalFont != nullptr)
        fonts.textFont = fonts.textBoldFont = fonts.largeBoldFont = context.normalFont;
    auto grid = std::make_unique<CReportGrid>(context.dc);
    SetUpResultGrid(*grid, fonts, probes, 3, kHeadingRows);
    if (!furnaceSurvey)
        grid->SetFramePenWidth(context.thickPen);
    const std::array<CString, 3> headings = {
        CString(LoadStringText(kUsageNameText).c_str()),
        FormatGridHeading(kUsageTimeText, units.GetTimeUnitText(false, true, kUsageTimeFormat).c_str()),
        CString(LoadStringText(kUsageLastUsedText).c_str())};
    for (int c = 0; c < 3; ++c) {
        grid->MergeCells(0, 1 + c, kHeadingRows - 1, 1 + c);
        SetResultGridHeading(*grid, 0, 1 + c, headings[static_cast<std::size_t>(c)]);
    }
    // A row per enabled temperature probe of the run; the set at the
    // probe's own index holds its thermocouple's usage.
    int row = kHeadingRows;
    // Two counters run here: j is the probe's index in the run and row its place in print. If
    // probe index 1 is disabled, index 2 prints in the second body row but still reads the
    // correction set at index 2. Using the row to find the set would show another thermocouple's
    // usage.
    for (int j = 0; j < run->GetProbeCount() && row < kHeadingRows + probes; ++j) {
        const CProbeResult* probe = run->GetProbeResult(j);
        if (probe == nullptr || probe->GetMeasurementType() != 0 || !probe->IsEnabled())
            continue;
        CString label;
        label.Format("#%d", probe->GetProbeNumber());
        grid->SetCellText(row, 0, label, 1, kRightSingleLine);
        // A probe without a correction set keeps its number and leaves the other cells blank, so
        // the rows stay in step with the probes.
        if (const CMeasurementCorrectionProbes* set = correction->GetCorrectionProbes(j)) {
            grid->SetCellText(row, 1, set->m_strGroupText, 1, kRightSingleLine);
            std::string time = units.FormatTime(set->GetUsageTime(), false, true, kUsageTimeFormat);
            // The use count follows the time in brackets, such as [12] after twelve uses, and is
            // omitted when it is zero.
            if (set->m_nUseCount > 0)
                time += " [" + std::to_string(set->m_nUseCount) + "]";
            SetResultGridValue(*grid, row, 2, time);
            // A COleDateTime of 0 is a valid date, 30 December 1899, so the status alone cannot
            // show that a date was entered. The value also has to be above zero, or the cell stays
            // blank.
            const bool dated = set->m_lastUseDate.GetStatus() == COleDateTime::valid &&
                               static_cast<double>(set->m_lastUseDate) > 0.0;
            SetResultGridValue(*grid, row, 3, dated ? units.FormatDate(set->m_lastUseDate) : std::string());
        }
        ++row;
    }
    SResultGrid entry = FinishBuiltGrid(std::move(grid));
    // The table brings its own label column with plain probe numbers, so it is printed from column
    // zero.
    entry.startsAtColumnZero = true;
    return entry;
}

SResultGrid BuildMaxMinTimeAtSetGrid(const SResultGridContext& context, int setIndex, int, int)
{
    CVekfile* run = context.run;
    if (run == nullptr || context.units == nullptr || run->CountProbesOfType(0) < 1)
        return {};
    const CResultsSet* set = run->GetResultsSet(setIndex);
    const CAnalysis* timeAt = set != nullptr ? set->FindAnalysis(3, 0) : nullptr;
    const auto* levels = timeAt != nullptr
                             ? dynamic_cast<const CTimeAtMeasurementAnalysisParameters*>(timeAt->GetParameters())
                             : nullptr;
    // The level for the second heading comes from the time-at analysis (type 3, instance 0) of the
    // set, so the grid needs that analysis even though the peak column does not use it.
    if (levels == nullptr)
        return {};
    const CUnitsFormatter& units = *context.units;
    // Every run's probes, always run after run.
    SResultGridContext byRun = context;
    // Labels and result rows both use this copy, so they agree with each other. The report's own
    // order is kept in context for the comparison at the end of the function.
    byRun.sortBy = 1;
    const int probes = CountPrintedProbes(*run, 0);
    std::unique_ptr<CReportGrid> grid = MakeResultGrid(context, probes, 2);
    AddPrintedProbeLabels(byRun, *grid, probes, kResultGridHeadingRows);
    grid->GetCell(0, 0)->textFormat = kCentredMiddleWrapped;
    // Row 0 is hidden because this grid has no title. The grid still has three heading rows, so
    // body rows start at row 3 as in the other grids and the usual row numbers apply.
    grid->HideRows(0, 0, 1);
    const std::string unit = units.GetTemperatureUnitText();
    grid->MergeCells(0, 1, kResultGridHeadingRows - 1, 1);
    grid->SetCellText(0, 1, FormatGridHeading(kMaxTimeAtPeakText, unit.c_str()), 1, kCentredMiddleWrapped);
    grid->SetCellBold(0, 1, 1);
    // Only the first level is printed, whatever number the analysis has. Without levels the
    // heading is formatted with an empty text in its place.
    const std::string level =
        levels->GetLevelCount() > 0 ? units.FormatTemperature(levels->GetLevel(0)) + unit : std::string();
    grid->MergeCells(0, 2, kResultGridHeadingRows - 1, 2);
    grid->SetCellText(0, 2, FormatGridHeading(kMaxTimeAtLevelText, level.c_str()), 1, kCentredMiddleWrapped);
    grid->SetCellBold(0, 2, 1);
    // Pass and fail marks need limits, which only a furnace recipe carries. With another kind of
    // recipe the cast gives null and the values are printed without marks.
    const auto* recipe = dynamic_cast<const CFurnaceRecipe*>(run->GetRecipe());
    const CTemperatureLimits* temperatureLimits = recipe != nullptr ? recipe->GetTemperatureLimits() : nullptr;
    const CTimeLimits* timeLimits = recipe != nullptr ? recipe->GetTimeLimits() : nullptr;
    const std::string invalid = units.GetInvalidValueText();
    for (const SPrintedProbeRow& r : ListPrintedProbeRows(byRun, probes, kResultGridHeadingRows)) {
        const int row = r.row;
        const int p = r.resultIndex;
        // The peak and time-at results of the run that holds the probe.
        const auto* maxMinResults = dynamic_cast<const CMaximumMinimumAnalysisResults*>(
            FindAnalysisResultsByType(run, setIndex, r.runIndex, 2, 0));
        const auto* timeResults = dynamic_cast<const CTimeAtMeasurementAnalysisResults*>(
            FindAnalysisResultsByType(run, setIndex, r.runIndex, 3, 0));
        const CMaximumMinimumResult* peak = maxMinResults != nullptr && maxMinResults->GetRowCount() > 0
                                                ? maxMinResults->GetResult(p, 0)
                                                : nullptr;
        if (peak != nullptr && peak->IsValid()) {
            SetResultGridValue(*grid, row, 1, units.FormatTemperature(peak->GetMaximum()), false);
            // Limits are applied only to a real peak. An entry can be valid and still hold an
            // unset maximum, and classifying that would mark a cell that has no measurement.
            if (temperatureLimits != nullptr && !IsUnsetSample(peak->GetMaximum()))
                grid->SetResultMark(row, 1, temperatureLimits->Classify(peak->GetMaximum()));
        } else {
            SetResultGridValue(*grid, row, 1, invalid, false);
        }
        const CTimeAtMeasurementResult* time =
            timeResults != nullptr && timeResults->GetRowCount() > 0 ? timeResults->GetResult(p, 0, 0) : nullptr;
        if (time != nullptr && time->IsValid()) {
            SetResultGridValue(*grid, row, 2, units.FormatTime(time->GetTime()), false);
            // The same rule for the time: an invalid time is printed by the formatter but gets no
            // mark.
            if (timeLimits != nullptr && !IsInvalidTime(time->GetTime().GetMilliseconds()))
                grid->SetResultMark(row, 2, timeLimits->Classify(time->GetTime()));
        } else {
            SetResultGridValue(*grid, row, 2, invalid, false);
        }
    }
    // The rows are run by run, order 1. If the report interleaves the runs, the grid takes a band
    // of its own so that its rows do not stand beside another probe's label.
    return FinishOwnOrderGrid(std::move(grid), context, byRun.sortBy);
}

namespace {

// Minutes from 0 to 1000000 with two decimals; the invalid-value text else.
std::string FormatF0Minutes(const CUnitsFormatter& units, double minutes, bool& printed)
{
    // The flag tells the caller whether a number was printed, because other cells depend on it:
    // the second value and the ratios are replaced by the invalid-value text when their time was
    // not printable. A NaN fails both comparisons and counts as not printed.
    printed = minutes >= 0.0 && minutes <= kLargestF0Minutes;
    return printed ? units.FormatValue(minutes, 2) : units.GetInvalidValueText();
}

} // namespace

SResultGrid BuildF0Grid(const SResultGridContext& context, int, int, int)
{
    CVekfile* run = context.run;
    if (run == nullptr || context.units == nullptr || run->GetOven() == nullptr || run->GetRecipe() == nullptr)
        return {};
    int setIndex = -1;
    // The set is searched by analysis type 10, so the index arguments are ignored. That is how the
    // F0 report can ask for the grid with -1 for set and analysis.
    const CResultsSet* set = run->FindResultsSet(0, 0, 10, &setIndex);
    const CAnalysis* f0 = set != nullptr ? set->FindAnalysis(10, 0) : nullptr;
    const auto* parameters =
        f0 != nullptr ? dynamic_cast<const CF0AnalysisParameters*>(run->GetRecipe()->FindAnalysisParameters(10, 0))
                      : nullptr;
    // Parameters can only be non-null when the set and the F0 analysis were found, so this one
    // test also covers the uses of set and f0 further down.
    if (parameters == nullptr)
        return {};
    const CUnitsFormatter& units = *context.units;
    const CGlobalOptions* global = context.globalOptions;
    const bool pu = global != nullptr && global->GetShowPuForFo() != 0;
    const bool cook = global != nullptr && global->GetShowF0CookValue() != 0;
    const CAnalysis* cookAnalysis = set->FindAnalysis(24, 0);
    const auto* cookDisplay = cookAnalysis != nullptr
                                  ? dynamic_cast<const CF0AnalysisDisplayOptions*>(cookAnalysis->GetDisplayOptions())
                                  : nullptr;
    // Ratios of cook value to F0 need both the global option for the cook value and the switch in
    // the display options of the cook analysis (type 24). Without the cook value there is nothing
    // to divide.
    const bool ratios = cook && cookDisplay != nullptr &&
                        cookDisplay->GetSwitch(CF0AnalysisDisplayOptions::kShowC0ToF0Ratio) != 0;
    const auto* display = dynamic_cast<const CF0AnalysisDisplayOptions*>(f0->GetDisplayOptions());
    // Without display options the second column is shown.
    const bool second =
        display == nullptr || display->GetSwitch(CF0AnalysisDisplayOptions::kDisplayDecimalReduction) != 0;
    // The F0 report prints the set its F0 page shows, numbered as it is.
    const int count = parameters->GetLethalityParametersCount();
    // The set chosen on the F0 page counts only in the F0 report and only if its index exists;
    // otherwise all sets are printed. The original number is kept: with lethalitySet 2, the single
    // set is headed #3.
    const bool oneSet = context.reportType == REPORT_F0 && context.lethalitySet >= 0 && context.lethalitySet < count;
    const int sets = oneSet ? 1 : count;
    const int firstSet = oneSet ? context.lethalitySet : 0;
    // The cook value takes one column per group, plus one ratio column per set when ratios are on.
    // With 2 sets, second values and ratios, a group has 3 cook columns and 4 set columns, 7 in
    // all.
    const int cookColumns = !cook ? 0 : ratios ? sets + 1 : 1;
    const int perGroup = cookColumns + sets * (second ? 2 : 1);
    const CZoneCalculation& zones = parameters->GetZoneCalculation();
    const int calculation = zones.GetCalculationType();
    const COven& oven = *run->GetOven();
    std::vector<CString> labels;
    if (calculation == 0) {
        for (int g = 0; g < oven.GetZoneCount(0, 1); ++g) {
            CString label;
            oven.GetZoneLabel(label, g, 0, 1);
            labels.push_back(label);
        }
    } else if (calculation == 2) {
        int first = 0;
        int last = 0;
        zones.GetRange(first, last, 0);
        CString label;
        oven.GetZoneLabel(label, first - 1, 0, 1);
        labels.push_back(label);
    } else {
        labels.emplace_back();
    }
    // No oven zones, or no sets and no cook value, leave no columns, and the grid is not built.
    const int groups = static_cast<int>(labels.size());
    if (groups < 1 || perGroup < 1)
        return {};
    const bool separators = calculation == 0;
    // With calculation per zone, an extra narrow column stands between groups. Three zones of 7
    // columns give 1 + 21 + 2 = 24 columns including the labels. The running column c below has to
    // step over the same separators.
    const int columns = 1 + groups * perGroup + (separators ? groups - 1 : 0);
    // A row for each enabled temperature probe of the run and its shown
    // overlays, each reading the F0 and cook results of its own run.
    const int probes = CountPrintedProbes(*run, 0);
    if (probes < 1)
        return {};
    const std::vector<SPrintedProbeRow> rows = ListPrintedProbeRows(context, probes, kResultGridHeadingRows);
    std::unique_ptr<CReportGrid> grid = MakeResultGrid(context, probes, columns - 1);
    AddPrintedProbeLabels(context, *grid, probes, kResultGridHeadingRows);
    grid->MergeCells(0, 1, 0, columns - 1);
    const std::string unitName = units.GetTimeUnitName(true, 2, true);
    const CString valueHeading = FormatGridHeading(pu ? kF0PuValueText : kF0ValueText, unitName.c_str());
    const CString secondHeading(LoadStringText(kF0SecondValueText).c_str());
    const CString cookHeading = FormatGridHeading(kF0CookText, unitName.c_str());
    const CString ratioHeading(LoadStringText(pu ? kF0PuRatioText : kF0RatioText).c_str());
    // CString::Format takes its arguments as C varargs, so the CString is cast to a plain
    // character pointer before it is passed.
    auto numbered = [](int number, const CString& text) {
        CString out;
        out.Format("#%d. %s", number, static_cast<const char*>(text));
        return out;
    };
    // Each row reads the results of the run that owns its probe. These helpers return null when
    // that run has no such analysis, and the loops then leave its cells blank.
    auto f0ResultsOf = [run, setIndex](const SPrintedProbeRow& r) {
        return dynamic_cast<const CF0AnalysisResults*>(FindAnalysisResultsByType(run, setIndex, r.runIndex, 10, 0));
    };
    auto cookResultsOf = [run, setIndex, cook](const SPrintedProbeRow& r) -> const CF0AnalysisResults* {
        return cook ? dynamic_cast<const CF0AnalysisResults*>(FindAnalysisResultsByType(run, setIndex, r.runIndex, 24, 0))
                    : nullptr;
    };
    const std::string invalid = units.GetInvalidValueText();
    int c = 1;
    for (int g = 0; g < groups; ++g) {
        // Row 1 has two uses. With zones or a range it names the group across its columns, and the
        // set numbers move into the headings of row 2. With calculation type 1 there is no group
        // to name, so row 1 names each set and row 2 carries no numbers.
        if (calculation != 1) {
            grid->MergeCells(1, c, 1, c + perGroup - 1);
            grid->SetCellText(1, c, labels[static_cast<std::size_t>(g)], 1, kCentredEllipsis);
            grid->SetCellBold(1, c, 1);
        }
        int col = c;
        std::vector<const CF0Result*> setResults(static_cast<std::size_t>(sets), nullptr);
        for (int s = 0; s < sets; ++s) {
            const int number = firstSet + s + 1;
            if (calculation == 1) {
                grid->MergeCells(1, col, 1, col + (second ? 1 : 0));
                // Named and described as the screen's grid heads it.
                CString title = numbered(number, parameters->GetLethalityName(firstSet + s)) + " " +
                                CString(FormatLethalityDescription(units, *parameters, firstSet + s, second).c_str());
                // The note about missing limits depends on the parameters as a whole, so it is
                // added to each set's title or to none.
                if (!parameters->HasActiveAlarmParameters())
                    title += CString(" - ") + kLethalityNoLimitText;
                grid->SetCellText(1, col, title, 1, kCentredEllipsis);
                grid->SetCellBold(1, col, 1);
            }
            SetResultGridHeading(*grid, 2, col, calculation == 1 ? valueHeading : numbered(number, valueHeading));
            if (second)
                SetResultGridHeading(*grid, 2, col + 1, secondHeading);
            for (const SPrintedProbeRow& probeRow : rows) {
                const CF0AnalysisResults* results = f0ResultsOf(probeRow);
                if (results == nullptr)
                    continue;
                const int row = probeRow.row;
                const int p = probeRow.resultIndex;
                // The lookup needs the set's own index, firstSet + s, not its position in the
                // printed grid. Using s alone would show the first set's results when the F0
                // report prints a later one.
                const CF0Result* r = results->GetResultAt(p, g, firstSet + s);
                if (r == nullptr || !r->IsValid()) {
                    grid->SetCellText(row, col, CString(invalid.c_str()), 1, kRightAligned);
                    if (second)
                        grid->SetCellText(row, col + 1, CString(invalid.c_str()), 1, kRightAligned);
                    continue;
                }
                bool printed = false;
                // Times are stored in milliseconds, and dividing by 60000.0 keeps the fraction:
                // 90000 ms become 1.5 minutes.
                const std::string value =
                    FormatF0Minutes(units, r->GetFTime().GetMilliseconds() / 60000.0, printed);
                grid->SetCellText(row, col, CString(value.c_str()), 1, kRightAligned);
                grid->SetAlarmMark(row, col, (r->GetAlarmFlags() & (1u | 2u)) != 0 ? 1 : 0);
                if (second) {
                    bool secondPrinted = false;
                    std::string text = FormatF0Minutes(units, r->GetDecimalReductions(), secondPrinted);
                    // The second value is worth printing only beside a time that could be printed.
                    // If the time is out of range, both cells show the invalid-value text even
                    // when the second number itself is in range.
                    if (!printed)
                        text = invalid;
                    grid->SetCellText(row, col + 1, CString(text.c_str()), 1, kRightAligned);
                    grid->SetAlarmMark(row, col + 1, (r->GetAlarmFlags() & (4u | 8u)) != 0 ? 1 : 0);
                }
            }
            col += second ? 2 : 1;
        }
        if (cook) {
            // In this layout row 1 titles the cook columns just as it titles the sets. Without
            // cook parameters the title stays empty, but the cells are still merged.
            if (calculation == 1) {
                const auto* cookParameters =
                    dynamic_cast<const CF0AnalysisParameters*>(run->GetRecipe()->FindAnalysisParameters(24, 0));
                // Named and described (its reference temperature and z) as
                // the screen's grid heads it.
                CString title;
                if (cookParameters != nullptr) {
                    title = cookParameters->GetLethalityName(0);
                    title += CString(title.IsEmpty() ? "" : " ") +
                             CString(FormatLethalityDescription(units, *cookParameters, 0, false).c_str());
                }
                grid->MergeCells(1, col, 1, col + cookColumns - 1);
                grid->SetCellText(1, col, title, 1, kCentredEllipsis);
                grid->SetCellBold(1, col, 1);
            }
            SetResultGridHeading(*grid, 2, col, cookHeading);
            for (int s = 0; ratios && s < sets; ++s)
                SetResultGridHeading(*grid, 2, col + 1 + s, numbered(firstSet + s + 1, ratioHeading));
            for (const SPrintedProbeRow& probeRow : rows) {
                const CF0AnalysisResults* cookResults = cookResultsOf(probeRow);
                if (cookResults == nullptr)
                    continue;
                // The F0 results may be missing while the cook results exist. The cook value is
                // then printed and the ratios beside it show the invalid-value text.
                const CF0AnalysisResults* results = f0ResultsOf(probeRow);
                const int row = probeRow.row;
                const int p = probeRow.resultIndex;
                // There is a single cook set, so its index is 0 whichever F0 sets are printed.
                const CF0Result* k = cookResults->GetResultAt(p, g, 0);
                if (k == nullptr || !k->IsValid()) {
                    for (int i = 0; i < cookColumns; ++i)
                        grid->SetCellText(row, col + i, CString(invalid.c_str()), 1, kRightAligned);
                    continue;
                }
                bool cookPrinted = false;
                const double cookMinutes = k->GetFTime().GetMilliseconds() / 60000.0;
                grid->SetCellText(row, col, CString(FormatF0Minutes(units, cookMinutes, cookPrinted).c_str()), 1,
                                  kRightAligned);
                grid->SetAlarmMark(row, col, (k->GetAlarmFlags() & (1u | 2u)) != 0 ? 1 : 0);
                for (int s = 0; ratios && s < sets; ++s) {
                    const CF0Result* r = results != nullptr ? results->GetResultAt(p, g, firstSet + s) : nullptr;
                    bool f0Printed = false;
                    // The formatted text is dropped here; the call is made for f0Printed, so that
                    // the ratio follows the same limits as the F0 column.
                    if (r != nullptr && r->IsValid())
                        FormatF0Minutes(units, r->GetFTime().GetMilliseconds() / 60000.0, f0Printed);
                    std::string text = invalid;
                    // f0Printed is true only if r was found valid, which makes it right to read r
                    // inside. The ratio is cook time over F0 time: 180000 ms over 120000 ms gives
                    // 1.5, printed with four decimals. An F0 time of 0 prints 0 instead of
                    // dividing by zero.
                    if (f0Printed && cookPrinted) {
                        const double f0Time = static_cast<double>(r->GetFTime().GetMilliseconds());
                        text = units.FormatValue(
                            f0Time == 0.0 ? 0.0 : static_cast<double>(k->GetFTime().GetMilliseconds()) / f0Time, 4);
                    }
                    grid->SetCellText(row, col + 1 + s, CString(text.c_str()), 1, kRightAligned);
                }
            }
            col += cookColumns;
        }
        c += perGroup;
        // The separator column lies after the group's own columns, so c moves past it before the
        // next group. With 7 columns per group, the groups start at 1, 9 and 17 and the gaps are
        // columns 8 and 16.
        if (separators && g + 1 < groups) {
            grid->SetColumnGap(c, 1);
            ++c;
        }
    }
    if (grid->GetVisibleColumnCount() < 3) {
        grid->SetCellText(0, 1, CString(LoadStringText(pu ? kF0PuTitleText : kF0TitleText).c_str()), 1,
                          kCentredWrapped);
    } else {
        grid->SetCellText(0, 1, CString(LoadStringText(pu ? kF0PuTitleText : kF0TitleText).c_str()), 0,
                          kCentredWrapped);
    }
    grid->SetCellBold(0, 1, 1);
    return FinishBuiltGrid(std::move(grid));
}

SResultGrid BuildHumidityGrid(const SResultGridContext& context, int setIndex, int, int type)
{
    CVekfile* run = context.run;
    if (run == nullptr || context.units == nullptr)
        return {};
    // The shown humidity channels of the run and its overlays; a channel's
    // result row is its place among its own run's humidity channels.
    const int probes = CountPrintedProbes(*run, kHumidityMeasurementType);
    const std::vector<SPrintedProbeRow> channels =
        ListPrintedProbeRows(context, probes, kResultGridHeadingRows, kHumidityMeasurementType);
    const CResultsSet* set = run->GetResultsSet(setIndex);
    // The set is searched by type and by the instance used for humidity. The index found is needed
    // again to fetch the same analysis from the overlays.
    int analysisIndex = -1;
    const CAnalysis* analysis =
        set != nullptr ? set->FindAnalysis(type, kHumidityAnalysisInstance, &analysisIndex) : nullptr;
    const auto* display =
        analysis != nullptr ? dynamic_cast<const CHumidityAnalysisDisplayOptions*>(analysis->GetDisplayOptions())
                            : nullptr;
    const CRecipe* recipe = run->GetRecipe();
    if (channels.empty() || display == nullptr || recipe == nullptr || run->GetOven() == nullptr)
        return {};
    const CAnalysisParameters* parameters = recipe->FindAnalysisParameters(type, analysis->GetInstance());
    const auto* levels = dynamic_cast<const CTimeAtMeasurementAnalysisParameters*>(
        recipe->FindAnalysisParameters(3, kHumidityAnalysisInstance));
    // Humidity builds on a maximum/minimum analysis (type 2) and a time-at analysis (type 3) of
    // the same instance, and the recipe has to hold parameters for both. Only the levels of the
    // time-at analysis are read here.
    if (parameters == nullptr || levels == nullptr ||
        recipe->FindAnalysisParameters(2, kHumidityAnalysisInstance) == nullptr)
        return {};
    const CUnitsFormatter& units = *context.units;
    const std::vector<SZoneGroup> groups = ResultZoneGroups(parameters->GetZoneCalculation(), *run->GetOven(), false);
    const int groupCount = static_cast<int>(groups.size());
    const bool labelled = !groups.empty() && groups.front().labelled;
    const int thresholds = levels->GetLevelCount();
    // Each group has maximum, mean and minimum, then two columns per threshold: the time above or
    // below it and the time it was reached. With 2 thresholds a group is 7 columns wide and the
    // second group starts at column 8.
    const int width = 2 * thresholds + 3;
    std::unique_ptr<CReportGrid> grid = MakeResultGrid(context, probes, groupCount * width);
    AddPrintedProbeLabels(context, *grid, probes, kResultGridHeadingRows, kHumidityMeasurementType);
    SetResultGridTitle(*grid, CString(LoadStringText(kHumidityTitleText).c_str()), groupCount * width);
    // With no group labels row 1 would stand empty, so the title is extended down over it.
    if (!labelled)
        grid->MergeCells(0, 1, 1, groupCount * width);
    const bool asTemperature = units.GetHumidityUnit() == kHumidityTemperatureUnit;
    const std::string humidityUnit = units.GetHumidityUnitText();
    const std::string timeUnit = TimeUnitLabel(units);
    const std::string invalid = units.GetInvalidValueText();
    // Values from kUnsetValue upwards mean "not measured". For the unit that expresses humidity as
    // a temperature the temperature formatter is used; the other units get one decimal.
    auto humidityText = [&](double value) {
        if (value >= kUnsetValue)
            return invalid;
        return asTemperature ? units.FormatTemperature(value) : units.FormatValue(value, 1);
    };
    // The analysis's own maximum/minimum and time-at results, in the run
    // that holds the channel.
    auto resultsOf = [&](const SPrintedProbeRow& r) {
        return dynamic_cast<const CHumidityAnalysisResults*>(
            FindAnalysisResults(run, setIndex, analysisIndex, r.runIndex));
    };
    // One entry carries the alarms of both threshold columns, and these masks split them: bits 1
    // to 8 for the time above or below, bits 16 and 32 for the time of reaching the level.
    constexpr unsigned kHumidityTimeAtAlarms = 1u | 2u | 4u | 8u;
    constexpr unsigned kHumidityReachedAlarms = 16u | 32u;
    for (int k = 0; k < groupCount; ++k) {
        const SZoneGroup& group = groups[static_cast<std::size_t>(k)];
        const int c = 1 + k * width;
        if (labelled) {
            grid->MergeCells(1, c, 1, c + width - 1);
            grid->SetCellText(1, c, group.label, 0, kCentredWrapped);
            grid->SetCellBold(1, c, 1);
            if (k + 1 < groupCount)
                grid->SetColumnGap(c + width - 1, 1);
        }
        SetResultGridHeading(*grid, 2, c, FormatGridHeading(kHumidityMaximumText, humidityUnit.c_str()));
        SetResultGridHeading(*grid, 2, c + 1, FormatGridHeading(kHumidityMeanText, humidityUnit.c_str()));
        SetResultGridHeading(*grid, 2, c + 2, FormatGridHeading(kHumidityMinimumText, humidityUnit.c_str()));
        const std::array<int, 3> shown = {display->GetShowMaximum(), display->GetShowMean(), display->GetShowMinimum()};
        // Columns that are switched off are hidden and still filled, so the positions c to c + 2
        // and the threshold columns after them hold for each choice of options.
        for (int v = 0; v < 3; ++v)
            if (shown[static_cast<std::size_t>(v)] == 0)
                grid->HideColumns(c + v, c + v, 1);
        for (int i = 0; i < thresholds; ++i) {
            // Threshold i takes a pair of columns after the three values. In a group starting at
            // 8, threshold 1 uses columns 13 and 14. The same formula is repeated where the values
            // are written and has to stay equal to this one.
            const int column = c + 3 + 2 * i;
            const std::string level = humidityText(levels->GetLevel(i)) + " " + humidityUnit;
            SetResultGridHeading(*grid, 2, column,
                                 FormatGridHeading(levels->IsLevelAbove(i) ? kTimeAboveLevelText : kTimeBelowLevelText,
                                                   level.c_str(), timeUnit.c_str()));
            SetResultGridHeading(*grid, 2, column + 1,
                                 FormatGridHeading(kTimeReachedLevelText, level.c_str(), timeUnit.c_str()));
            // The display options may list fewer thresholds than the recipe. The count is tested
            // first, so the options are not read past their end, and a threshold they do not know
            // stays hidden.
            if (i >= display->GetShowTimeAtCount() || display->GetShowTimeAt(i) == 0)
                grid->HideColumns(column, column, 1);
            if (i >= display->GetShowTimeReachedCount() || display->GetShowTimeReached(i) == 0)
                grid->HideColumns(column + 1, column + 1, 1);
        }
        for (const SPrintedProbeRow& r : channels) {
            const int row = r.row;
            const int p = r.resultIndex;
            const CHumidityAnalysisResults* humidity = resultsOf(r);
            // The humidity results hold two complete analyses of their own, and the numbers come
            // from the results of those. Each step can be missing, in which case the cells it
            // would fill stay blank.
            const auto* peaks = humidity != nullptr ? dynamic_cast<const CMaximumMinimumAnalysisResults*>(
                                                          humidity->GetMaximumMinimumAnalysis().GetResults())
                                                    : nullptr;
            const auto* times = humidity != nullptr ? dynamic_cast<const CTimeAtMeasurementAnalysisResults*>(
                                                          humidity->GetTimeAtMeasurementAnalysis().GetResults())
                                                    : nullptr;
            const CMaximumMinimumResult* peak = peaks != nullptr ? peaks->GetResult(p, group.resultIndex) : nullptr;
            if (peak != nullptr) {
                // The flags of one entry serve three columns: bit 1 for the maximum, bit 2 for the
                // minimum, and 32 or 64 for the mean.
                const unsigned flags = peak->GetAlarmFlags();
                SetResultGridValue(*grid, row, c, humidityText(peak->GetMaximum()), (flags & 1u) != 0);
                SetResultGridValue(*grid, row, c + 1, humidityText(peak->GetMean()), (flags & (32u | 64u)) != 0);
                SetResultGridValue(*grid, row, c + 2, humidityText(peak->GetMinimum()), (flags & 2u) != 0);
            }
            for (int i = 0; i < thresholds && times != nullptr; ++i) {
                // The arguments run probe, level, group, while the peak lookup above has no level
                // in between.
                const CTimeAtMeasurementResult* entry = times->GetResult(p, i, group.resultIndex);
                if (entry == nullptr)
                    continue;
                const int column = c + 3 + 2 * i;
                SetResultGridValue(*grid, row, column, units.FormatTime(entry->GetTime()),
                                   (entry->GetAlarmFlags() & kHumidityTimeAtAlarms) != 0);
                SetResultGridValue(*grid, row, column + 1, units.FormatTime(entry->GetFirstTime()),
                                   (entry->GetAlarmFlags() & kHumidityReachedAlarms) != 0);
            }
        }
    }
    SResultGrid entry;
    entry.grid = std::move(grid);
    // The rows are humidity channels, not temperature probes, so they cannot share the probe
    // labels of the grids beside them. The flag also makes BuildResultGrids move the entry behind
    // the grids that stand side by side.
    entry.startsNewBand = true;
    return entry;
}

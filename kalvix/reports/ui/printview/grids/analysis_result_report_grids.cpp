// The per-probe result grids of the run report: maximum/minimum, time at
// level, rise/fall, slope, ramp-up and solar. Each has the probe label
// column and three heading rows: the title, the zone, range or period
// captions, and one heading a value column. A row is printed for every
// enabled temperature probe of the run and its shown overlays, in the
// report's sort order; each row reads the results of the run that holds
// the probe.
#include "kalvix/reports/ui/printview/grids/result_grids_builder.h"

#include "kalvix/analysis/display/time_at_reached_text.h"
#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/results/maximum_minimum_analysis_results.h"
#include "kalvix/analysis/results/ramp_up_analysis_results.h"
#include "kalvix/analysis/results/rise_fall_analysis_results.h"
#include "kalvix/analysis/results/slope_analysis_results.h"
#include "kalvix/analysis/results/solar_analysis_results.h"
#include "kalvix/analysis/results/time_at_measurement_analysis_results.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/controls/ui/grids/range_report_grid.h"
#include "kalvix/controls/ui/grids/report_grid.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/parameters/ramp_up_analysis_parameters.h"
#include "kalvix/model/parameters/rise_fall_analysis_parameters.h"
#include "kalvix/model/parameters/rise_fall_range.h"
#include "kalvix/model/parameters/slope_analysis_parameters.h"
#include "kalvix/model/parameters/solar_analysis_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/zone_calculation.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/reports/printview/print_run_order.h"
#include "kalvix/reports/ui/printview/report_probe_labels.h"

#include <algorithm>
#include <array>

namespace analysis_result_report_grids {

// The first probe row is therefore row 3. SetCaption and SetHeading write to rows 1 and 2 by
// number, so a change here needs a change there as well.
constexpr int kHeadingRows = 3;
constexpr int kTemperatureType = 0;
constexpr int kHeadingFormat = 17;         // centred, word-wrapped
constexpr int kTitleOneLineFormat = 33;    // centred, one line
constexpr int kValueFormat = 38;           // right, vertically centred, one line
constexpr UINT kProbeHeadingText = 33605;
constexpr UINT kMaximumMinimumTitle = 33714;
constexpr UINT kTimeAtLevelTitle = 33715;
constexpr UINT kRiseFallTitle = 33716;
constexpr UINT kSlopeTitle = 33717;
constexpr UINT kRampUpTitle = 33588;
constexpr UINT kMaximumHeading = 33775;
constexpr UINT kMaximumTimeHeading = 33776;
constexpr UINT kMeanHeading = 33781;
constexpr UINT kAboveReferenceHeading = 33779;
constexpr UINT kStandardDeviationHeading = 33780;
constexpr UINT kMinimumHeading = 33777;
constexpr UINT kMinimumTimeHeading = 33778;
constexpr UINT kSpreadHeading = 33867;
constexpr UINT kPlusSignText = 33137;
constexpr UINT kTimeAboveHeading = 33793;
constexpr UINT kTimeBelowHeading = 33794;
constexpr UINT kTimeReachedHeading = 33792;
constexpr UINT kRiseTimeHeading = 33782;
constexpr UINT kRiseRateHeading = 33783;
constexpr UINT kRiseSlopeHeading = 24191;
constexpr UINT kFallTimeHeading = 33784;
constexpr UINT kFallRateHeading = 33785;
constexpr UINT kFallSlopeHeading = 24192;
constexpr UINT kRiseFallTimeHeading = 33786;
constexpr UINT kRangeToText = 33677;
constexpr UINT kSteepestRiseHeading = 33787;
constexpr UINT kSteepestRiseTimeHeading = 33788;
constexpr UINT kSteepestFallHeading = 33789;
constexpr UINT kSteepestFallTimeHeading = 33790;
constexpr UINT kMeanSlopeHeading = 33795;
constexpr UINT kRampRateCaption = 33432;
constexpr UINT kPeriodHeading = 33485;
constexpr UINT kNoPeriodsCaption = 33494;
constexpr UINT kNominalCureCaption = 33486;
constexpr UINT kNominalCureHeading = 33640;
constexpr UINT kSolarDeltaTHeading = 33866;
constexpr UINT kSolarRunDeltaTHeading = 24153;
constexpr UINT kSolarRisingSlopeHeading = 24154;
constexpr UINT kSolarRisingSlopeTimeHeading = 24156;
constexpr UINT kSolarTimeAboveHeading = 24129;
constexpr UINT kSolarPeakHeading = 24127;
constexpr UINT kSolarBandSlopeHeading = 24159;
constexpr UINT kSolarFallingSlopeHeading = 24161;
constexpr const char* kSpreadWidthText = "Delta T Col";
// The same bit, 0x40, appears again below for falling slopes. The two don't clash, because the
// flags are read from different analyses: the spread flag in the maximum/minimum grid, the slope
// flags in the rise/fall grid.
constexpr unsigned kSpreadFlag = 0x40;
constexpr unsigned kRisingSlopeFlag = 0x20;
constexpr unsigned kFallingSlopeFlag = 0x40;
// Both spread bits are tested on the overall result of a block, not on the result of a single
// probe.
constexpr unsigned kSpreadFailBit = 512;
constexpr unsigned kSolarRunSpreadFailBit = 4096;
constexpr int kRiseFallParametersType = 4;
constexpr int kSolarParametersType = 28;
// The value columns are numbered 1 to 9, column 0 being the probe label; tables indexed by column
// number need one entry more.
constexpr int kSolarColumns = 9;
constexpr int kSolarSwappedOvenType = 7;

CString Text(UINT id)
{
    return CString(LoadStringText(id).c_str());
}

// The language pack's text, or the report's own when the pack has none.
CString TextOr(UINT id, const char* builtIn)
{
    std::string text;
    return CString(CStringTable::Instance().Lookup(id, text) ? text.c_str() : builtIn);
}

// A heading text with its inserts ("%s" in order).
template <class... TArgs>
CString Heading(UINT id, const TArgs&... args)
{
    CString text;
    // The arguments go through printf-style formatting, so callers pass c_str() pointers rather
    // than std::string objects, in number and order as the loaded text has its inserts.
    text.Format(LoadStringText(id).c_str(), args...);
    return text;
}

CString ToText(const std::string& text)
{
    return CString(text.c_str());
}

// What every builder starts from: the analysis and what it reads.
struct SGridInputs
{
    // The pointers are borrowed and may be relied on only after FindGridInputs has returned true.
    // Even then parameters can be null if the caller declared them optional, and oven can be null
    // if the caller did not ask for it.
    CVekfile* run = nullptr;
    const CResultsSet* set = nullptr;
    CAnalysis* analysis = nullptr;
    CAnalysisDisplayOptions* display = nullptr;
    const CAnalysisParameters* parameters = nullptr;
    const COven* oven = nullptr;
    int probes = 0;
};

// Nothing to print without a run with enabled temperature probes, the set,
// the analysis and its display options, the recipe and its parameters of
// the kind (and, unless told, the oven).
bool FindGridInputs(const SResultGridContext& context, int setIndex, int analysisIndex, int parametersType,
                    bool needsOven, SGridInputs& inputs, bool parametersOptional = false)
{
    inputs.run = context.run;
    if (inputs.run == nullptr || context.units == nullptr)
        return false;
    // Temperature probes alone are counted, and this count later sets the number of probe rows, so
    // a run whose enabled probes all measure something else gets no grid.
    inputs.probes = CountPrintedProbes(*inputs.run, kTemperatureType);
    inputs.set = inputs.run->GetResultsSet(setIndex);
    inputs.analysis = inputs.set != nullptr ? inputs.set->GetAnalysis(analysisIndex) : nullptr;
    if (inputs.probes < 1 || inputs.analysis == nullptr)
        return false;
    inputs.display = inputs.analysis->GetDisplayOptions();
    inputs.oven = inputs.run->GetOven();
    const CRecipe* recipe = inputs.run->GetRecipe();
    // The recipe's set of instance 0 comes first. The analysis' own set is the fallback, which
    // also covers a run without a recipe, so a missing recipe does not by itself end the search.
    inputs.parameters = recipe != nullptr ? recipe->FindAnalysisParameters(parametersType, 0) : nullptr;
    // An analysis calculated with parameters of its own reads those.
    if (inputs.parameters == nullptr)
        inputs.parameters = inputs.analysis->GetParameters();
    // The parameters are checked here for presence, not for kind; each builder casts them to the
    // class it needs and deals with a mismatch itself.
    return inputs.display != nullptr && (inputs.parameters != nullptr || parametersOptional) &&
           (!needsOven || inputs.oven != nullptr);
}

// The maximum/minimum and slope analyses calculate over the whole run
// without parameters; their grids then print the whole run's block.
template <class TParameters>
const TParameters* ParametersOrWholeRun(const SGridInputs& inputs, const TParameters& wholeRun)
{
    // A cast of a null pointer gives null, so missing parameters and parameters of another class
    // both end in the whole-run set. The result may point at the caller's wholeRun, which must
    // therefore outlive it; the builders keep it as a local next to the pointer.
    const auto* parameters = dynamic_cast<const TParameters*>(inputs.parameters);
    return parameters != nullptr ? parameters : &wholeRun;
}

using SProbeRow = SPrintedProbeRow;

std::vector<SProbeRow> ListProbeRows(const SResultGridContext& context, int probes)
{
    // Starts the rows right below the headings. The same start row is used for the labels in
    // SetUpFrame, which keeps labels and values on one line.
    return ListPrintedProbeRows(context, probes, kHeadingRows);
}

// The results of the row's run when they are of the kind asked for.
template <class TResults>
TResults* RowResults(const SResultGridContext& context, int setIndex, int analysisIndex, const SProbeRow& row,
                     CAnalysis** analysis = nullptr)
{
    // Gives null both when the run has no such results and when they are of another class, so
    // callers need a single test. The row's run index is passed on, so an overlay's probe is read
    // from the overlay's own results.
    return dynamic_cast<TResults*>(FindAnalysisResults(context.run, setIndex, analysisIndex, row.runIndex, analysis));
}

// The grid's frame: the probe rows and their labels, the probe heading.
void SetUpFrame(const SResultGridContext& context, CReportGrid& grid, int probes, int valueColumns)
{
    // The grid gets its size here, so this has to come before the title, captions and values are
    // written. The labels go into column 0 from the first probe row on.
    SetUpResultGrid(grid, context, probes, valueColumns, kHeadingRows);
    grid.SetDrawFrame(1);
    grid.SetCellText(0, 0, Text(kProbeHeadingText), 1, kHeadingFormat);
    AddPrintedProbeLabels(context, grid, probes, kHeadingRows);
}

void SetTitle(CReportGrid& grid, const CString& title, int lastColumn, bool overCaptionRow, int format, int fit = 0)
{
    grid.SetCellText(0, 1, title, fit, format);
    grid.SetCellBold(0, 1, 1);
    // Without captions the title is merged down over row 1, so that no empty caption row shows;
    // with captions it stays in row 0. For two blocks of eight columns it spans columns 1 to 16 of
    // row 0, for the whole run columns 1 to 8 of rows 0 and 1.
    grid.MergeCells(0, 1, overCaptionRow ? 1 : 0, lastColumn);
}

void SetCaption(CReportGrid& grid, int column, int lastColumn, const CString& caption, int fit)
{
    grid.SetCellText(1, column, caption, fit, kHeadingFormat);
    grid.SetCellBold(1, column, 1);
    // A caption over a single column needs no merge, and lastColumn may equal column.
    if (lastColumn > column)
        grid.MergeCells(1, column, 1, lastColumn);
}

void SetHeading(CReportGrid& grid, int column, const CString& text)
{
    grid.SetCellText(2, column, text, 1, kHeadingFormat);
    grid.SetCellBold(2, column, 1);
}

// A value cell with its fail mark set or cleared.
void SetValue(CReportGrid& grid, int row, int column, const std::string& text, bool fail)
{
    grid.SetCellText(row, column, ToText(text), 1, kValueFormat);
    // The mark is written in both cases, so a cell that is filled a second time does not keep an
    // earlier mark.
    grid.SetAlarmMark(row, column, fail ? 1 : 0);
}

// The blocks of a grid computed per zone: their count and captions (none
// for the whole run).
struct SZoneBlocks
{
    // The defaults describe the whole run: one block without a caption. When captioned is true,
    // captions holds exactly count texts, which SetBlockCaptions relies on when it indexes them.
    int count = 1;
    bool captioned = false;
    int calculationType = CZoneCalculation::typeWholeRun;
    std::vector<CString> captions;
};

SZoneBlocks ZoneBlocks(const CVekfile& run, const CAnalysisParameters& parameters)
{
    SZoneBlocks blocks;
    const CZoneCalculation& zones = parameters.GetZoneCalculation();
    const COven* oven = run.GetOven();
    blocks.calculationType = zones.GetCalculationType();
    if (oven != nullptr && blocks.calculationType == CZoneCalculation::typePerZone) {
        // An oven that reports no zones still gets one block, so the column count of the grids
        // never falls to zero through the zones.
        blocks.count = std::max(1, oven->GetZoneCount(0, 1));
        blocks.captioned = true;
        for (int b = 0; b < blocks.count; ++b)
            blocks.captions.push_back(GetZoneCaption(&run, b, 0, 1, -1));
    } else if (oven != nullptr && blocks.calculationType == CZoneCalculation::typeRanges &&
               zones.GetRangeCount() > 0) {
        blocks.count = zones.GetRangeCount();
        blocks.captioned = true;
        for (int b = 0; b < blocks.count; ++b) {
            int first = 0;
            int last = 0;
            zones.GetRange(first, last, b);
            // The range limits are turned into oven zone numbers first, then lowered by one,
            // because GetZoneCaption is given zero-based zones, as in the per-zone loop above. If
            // the heated zone maps to 5, the caption is asked for index 4. A range of a single
            // zone passes -1 as its last zone, so the caption names one zone instead of a span.
            const int firstZone = oven->GetHeatedZoneIndex(first) - 1;
            const int lastZone = first < last ? oven->GetHeatedZoneIndex(last) - 1 : -1;
            blocks.captions.push_back(GetZoneCaption(&run, firstZone, 0, 1, lastZone));
        }
    } else {
        // Also reached when the parameters ask for zones or ranges but there is no oven, or no
        // range is defined. The type is reset so that later tests on it agree with the single
        // block really laid out.
        blocks.calculationType = CZoneCalculation::typeWholeRun;
    }
    return blocks;
}

// Captions of the blocks in row 1 and a gap after every block but the last.
void SetBlockCaptions(CReportGrid& grid, const SZoneBlocks& blocks, int columnsPerBlock)
{
    for (int b = 0; b < blocks.count; ++b) {
        // Blocks follow each other without a spare column. With eight columns per block, block 0
        // takes columns 1 to 8 and block 1 columns 9 to 16, and the gap is set on column 8.
        const int first = 1 + b * columnsPerBlock;
        if (blocks.captioned)
            SetCaption(grid, first, first + columnsPerBlock - 1, blocks.captions[static_cast<std::size_t>(b)], 0);
        // The gap is set on the block's last column even if that column is hidden later; it does
        // not shift the numbering the builders calculate with.
        if (b + 1 < blocks.count)
            grid.SetColumnGap(first + columnsPerBlock - 1, 1);
    }
}

std::string RunTime(const SResultGridContext& context, const CMilliseconds& time)
{
    // For moments within the run, as against durations, which go through FormatTime: the formatter
    // needs the run's start, first start time and duration to express the moment. They are taken
    // from the context's run.
    const CVekfile& run = *context.run;
    return context.units->FormatRunTime(run.GetStartDateTime(), run.GetFirstStartTime().GetMilliseconds(),
                                        run.GetRunDuration().GetMilliseconds(), time.GetMilliseconds(), false, 0);
}

std::string RateUnit(const CUnitsFormatter& units)
{
    // A temperature unit "C" and a slope unit "s" give "C/s".
    return units.GetTemperatureUnitText() + "/" + units.GetSlopeUnitText();
}

// Widens the column to a sample text in the bold font, then empties it.
void FitSpreadColumn(CReportGrid& grid, int column)
{
    grid.SetCellText(2, column, CString(kSpreadWidthText), 1, kHeadingFormat);
    grid.SetCellBold(2, column, 1);
    // The second call empties the cell without fitting, so the width gained from the sample stays.
    // As it wipes the heading cell, the real heading must be set after this function, not before.
    grid.SetCellText(2, column, CString(), 0, kHeadingFormat);
}

// A probe's row among its run's enabled temperature probes (-1 when the
// row is not such a probe).
int EnabledPosition(const CVekfile& run, int resultRow)
{
    // Counts two things at once: typeIndex numbers all temperature probes, enabled just the
    // enabled ones. With probes enabled, disabled, humidity, enabled, the result row 2 is the last
    // probe and gives position 1, while result row 1 gives -1. The conversion is needed because
    // results number the disabled probes too, whereas the printed rows leave them out.
    int typeIndex = -1;
    int enabled = -1;
    for (int i = 0; i < run.GetProbeCount(); ++i) {
        const CProbeResult* probe = run.GetProbeResult(i);
        if (probe == nullptr || probe->GetMeasurementType() != kTemperatureType)
            continue;
        ++typeIndex;
        if (probe->IsEnabled())
            ++enabled;
        if (typeIndex == resultRow)
            return probe->IsEnabled() ? enabled : -1;
    }
    return -1;
}

// The spread of one run in its column: merged down over the run's rows,
// with a bracket from its highest to its lowest probe carrying the spread.
struct SSpreadLists
{
    // Both lists hold result rows, which count disabled probes as well; SetSpreadCell converts
    // them to printed positions. The spread comes ready from the results and is not recalculated
    // from the lists.
    std::vector<int> high;
    std::vector<int> low;
    double spread = 0;
    bool fail = false;
};

void SetSpreadCell(CRangeReportGrid& grid, const SResultGridContext& context, int row, int column,
                   const CVekfile& holder, const SSpreadLists* lists, bool sameEndsAllowed)
{
    // The row passed in must be the run's first printed row, since the cell is merged downwards
    // from it over the run's probes: a run with four probes starting in row 3 covers rows 3 to 6.
    // The result is capped at the grid's last row, so the merge can't reach past the end.
    const int rows = holder.CountProbesOfType(kTemperatureType, false, true);
    if (rows < 1)
        return;
    grid.MergeCells(row, column, std::min(grid.GetRowCount() - 1, row + rows - 1), column);
    // The merge has been made by now, so a run without a spread still shows one blank cell instead
    // of a row of separate ones.
    if (lists == nullptr || lists->high.empty() || lists->low.empty())
        return;
    // The first probe of each list fixes the ends of the bracket. If either is disabled and so not
    // printed, no bracket is drawn, although another probe in the list might be printed. With both
    // ends on one probe the caller decides through sameEndsAllowed.
    const int high = EnabledPosition(holder, lists->high.front());
    const int low = EnabledPosition(holder, lists->low.front());
    if (high < 0 || low < 0 || (!sameEndsAllowed && high == low))
        return;
    std::vector<int> highRows;
    std::vector<int> lowRows;
    // Several probes can share the highest or lowest value, so whole lists are handed on. Disabled
    // probes have no row and are dropped.
    for (int r : lists->high)
        if (const int p = EnabledPosition(holder, r); p >= 0)
            highRows.push_back(p);
    for (int r : lists->low)
        if (const int p = EnabledPosition(holder, r); p >= 0)
            lowRows.push_back(p);
    // The two ends are passed counted from 1, the low one first, while the lists behind them keep
    // positions counted from 0. A spread between printed positions 0 (high) and 3 (low) is passed
    // as 4 and 1.
    grid.AddRange(row, column, low + 1, CString(), high + 1,
                  ToText(context.units->FormatTemperatureDifference(lists->spread)), 0, CString(), &highRows,
                  &lowRows, 0);
    grid.SetAlarmMark(row, column, lists->fail ? 1 : 0);
}

SResultGrid Finish(std::unique_ptr<CReportGrid> grid)
{
    // A last visible column of 0 means that the probe labels are all that is left, because each
    // value column is hidden or none was made. An empty entry is then returned in place of a grid
    // with labels alone.
    if (grid == nullptr || grid->GetLastVisibleColumn() == 0)
        return {};
    SResultGrid entry;
    entry.grid = std::move(grid);
    return entry;
}

// A value with "*" after it when marked.
std::string Marked(std::string text, bool marked)
{
    return marked ? text + "*" : text;
}

} // namespace analysis_result_report_grids

std::vector<SPrintedProbeRow> ListPrintedProbeRows(const SResultGridContext& context, int probes, int firstRow,
                                                   int measurementType, bool enabledOnly)
{
    using namespace analysis_result_report_grids;
    // Declared out here because order may point at it for the rest of the function. It is built
    // only when the context brings no ready order, which saves the work when many grids are
    // printed from one context.
    CPrintRunOrder ownOrder;
    const CPrintRunOrder* order = context.runOrder;
    if (order == nullptr) {
        ownOrder.Build(context.run, CPrintRunOrder::ProbeNumberLimit(*context.run));
        order = &ownOrder;
    }
    // The run is dereferenced without a test, so callers must have made sure of it; the builders
    // do so through FindGridInputs before they ask for rows.
    const CVekfile& run = *context.run;
    // A non-zero sortBy lists the probes run by run; zero mixes the runs by probe. Several grids
    // rely on this, as they draw a run's spread only where its rows stand together.
    const bool runOrder = context.sortBy != 0;
    const bool overlays = run.GetOverlayCount() > 0;
    std::vector<SPrintedProbeRow> rows;
    const int total = run.GetProbeCount(false, true);
    // Walks all probes of the run and its overlays, but stops once enough rows are gathered, so
    // the list can't outgrow the rows the grid was sized for.
    for (int g = 0; g < total && static_cast<int>(rows.size()) < probes; ++g) {
        const CProbeResult* probe = run.GetProbeResultGlobal(g, runOrder);
        if (probe == nullptr || probe->GetMeasurementType() != measurementType || (enabledOnly && !probe->IsEnabled()))
            continue;
        int position = g;
        // When sorted by probe with overlays present, g counts in the sorted sequence, and the
        // table turns it into the position the lookups below expect. In run order, or without
        // overlays, the two are the same. An index beyond the table is used as it stands.
        if (!runOrder && overlays && position < static_cast<int>(order->GetProbeOrderTable().size()))
            position = order->GetProbeOrder(position);
        SPrintedProbeRow row;
        // Counts the rows accepted so far, so skipped probes leave no gap: with first row 3 and
        // the second of three probes disabled, the others get rows 3 and 4.
        row.row = firstRow + static_cast<int>(rows.size());
        // A probe that can't be located is put down to the main run, which is what index -1 stands
        // for in the line below. For overlays the holder comes from GetOverlay, and the builders
        // test it for null before use.
        if (!run.LocateProbe(row.probeIndex, row.runIndex, position, true))
            row.runIndex = -1;
        row.holder = row.runIndex >= 0 ? run.GetOverlay(row.runIndex) : &run;
        // The probe's place among the probes of its own type, which is how the results are
        // indexed. It is neither the grid row nor the probe number, and must be the one used for
        // GetResult calls.
        row.resultIndex = measurementType == kTemperatureType ? order->GetTemperatureIndex(position)
                                                              : order->GetHumidityIndex(position);
        rows.push_back(row);
    }
    return rows;
}

void AddPrintedProbeLabels(const SResultGridContext& context, CReportGrid& grid, int probes, int firstRow,
                           int measurementType)
{
    // These settings must match those of ListPrintedProbeRows, above all firstRow, sortBy and the
    // measurement type. The labels are written independently of the value rows, so a difference
    // would put values beside the wrong probe.
    SProbeLabelCells cells;
    cells.measurementType = measurementType;
    cells.firstRow = firstRow;
    cells.sortBy = context.sortBy;
    cells.count = probes;
    cells.format = 0;
    cells.units = context.units;
    cells.run = context.run;
    cells.probeColours = context.probeColours;
    cells.loggerColours = context.loggerColours;
    cells.reportType = context.reportType;
    AddProbeLabelCells(grid, cells);
    // The gaps between groups depend on how many probe numbers a run can have. A limit of zero or
    // less in the context means it is not given, and it is then worked out from the run.
    SetProbeGroupGaps(grid, firstRow, context.sortBy, measurementType, probes, context.run,
                      context.probeNumberLimit > 0 ? context.probeNumberLimit
                                                   : CPrintRunOrder::ProbeNumberLimit(*context.run));
}


// Lays out eight columns per block: seven values for each probe and one spread for each run. All
// of them are created and filled first and unwanted ones hidden, so column numbers don't depend on
// the display options. Parameters are optional here, the oven is not.
SResultGrid BuildMaximumMinimumGrid(const SResultGridContext& context, int setIndex, int analysisIndex, int type)
{
    using namespace analysis_result_report_grids;
    SGridInputs in;
    if (!FindGridInputs(context, setIndex, analysisIndex, type, true, in, true))
        return {};
    const auto* display = dynamic_cast<const CMaximumMinimumAnalysisDisplayOptions*>(in.display);
    // Has to stay in scope to the end of the function, because parameters may point at it.
    const CMaximumMinimumAnalysisParameters wholeRun;
    const auto* parameters = ParametersOrWholeRun(in, wholeRun);
    if (display == nullptr)
        return {};
    const CUnitsFormatter& units = *context.units;
    constexpr int kColumns = 8;
    const SZoneBlocks blocks = ZoneBlocks(*in.run, *parameters);
    const int lastColumn = blocks.count * kColumns;
    auto grid = std::make_unique<CRangeReportGrid>(context.dc);
    grid->SetLineWidth(context.thinPen);
    SetUpFrame(context, *grid, in.probes, lastColumn);
    SetTitle(*grid, Text(kMaximumMinimumTitle), lastColumn, !blocks.captioned,
             blocks.captioned ? kTitleOneLineFormat : kHeadingFormat);
    SetBlockCaptions(*grid, blocks, kColumns);

    // The "Delta T" switch of the analysis's settings shows the spread
    // across the probes, which needs the spread calculated (flag 0x40) and
    // the probes listed run by run.
    const bool deltaMode =
        display->GetShowDeltaT() != 0 && (in.analysis->GetFlags() & kSpreadFlag) != 0 && context.sortBy != 0;
    // The index k has the same meaning in this array, in headings, in failBits and in the switch
    // that formats the values. A new column must be added to all four at the same place, and the
    // loops that stop at 7 count on the spread being last.
    std::array<bool, kColumns> shown = {
        display->GetShowMaximum() != 0,
        display->GetShowTimeMaximumReached() != 0,
        display->GetShowMean() != 0,
        display->GetShowDeviation() != 0,
        display->GetShowStandardDeviation() != 0,
        display->GetShowMinimum() != 0 && !context.dropMinimum,
        display->GetShowTimeMinimumReached() != 0 && !context.dropMinimumTime,
        deltaMode,
    };
    // Covers the switches that the context overrides as well: if just the minimum is switched on
    // and dropMinimum is set, nothing would be left, and the maximum is shown. A visible spread
    // column is enough to prevent this.
    if (!deltaMode && std::none_of(shown.begin(), shown.begin() + 7, [](bool on) { return on; }))
        shown[0] = true;   // the maximum is shown anyway

    const std::string temperatureUnit = units.GetTemperatureUnitText();
    const std::string timeUnit = TimeUnitLabel(units);
    const std::string reference = units.FormatTemperature(parameters->m_dNominal);
    const std::array<CString, kColumns> headings = {
        Heading(kMaximumHeading, temperatureUnit.c_str()),
        Heading(kMaximumTimeHeading, timeUnit.c_str()),
        Heading(kMeanHeading, temperatureUnit.c_str()),
        Heading(kAboveReferenceHeading, reference.c_str(), temperatureUnit.c_str()),
        Text(kStandardDeviationHeading),
        Heading(kMinimumHeading, temperatureUnit.c_str()),
        Heading(kMinimumTimeHeading, timeUnit.c_str()),
        Heading(kSpreadHeading, temperatureUnit.c_str()),
    };
    using Results = CMaximumMinimumAnalysisResults;
    // A zero stands for a column that never carries a fail mark: both times, and the spread, whose
    // mark SetSpreadCell sets from the overall result.
    constexpr std::array<unsigned, kColumns> failBits = {
        Results::alarmMaximumAbove | Results::alarmMaximumBelow, 0u,
        Results::alarmMeanBelow | Results::alarmMeanAbove, Results::alarmDeviation,
        Results::alarmStandardDeviation, Results::alarmMinimumBelow, 0u, 0u};
    const std::vector<SProbeRow> rows = ListProbeRows(context, in.probes);
    for (int b = 0; b < blocks.count; ++b) {
        const int first = 1 + b * kColumns;
        for (int k = 0; k < kColumns; ++k) {
            // Comes before SetHeading, because the fitting empties the heading cell. The column is
            // thus as wide as the sample text even if the heading is shorter, which leaves room
            // for the bracket.
            if (k == 7)
                FitSpreadColumn(*grid, first + k);
            SetHeading(*grid, first + k, headings[static_cast<std::size_t>(k)]);
            if (!shown[static_cast<std::size_t>(k)])
                grid->HideColumns(first + k, first + k, 1);
        }
        for (const SProbeRow& row : rows) {
            // A probe without an entry for this block keeps empty cells, while an entry that
            // exists but is not valid shows the formatter's text for invalid values in all seven
            // columns.
            const Results* results = RowResults<Results>(context, setIndex, analysisIndex, row);
            const CMaximumMinimumResult* entry = results != nullptr ? results->GetResult(row.resultIndex, b) : nullptr;
            if (entry == nullptr)
                continue;
            for (int k = 0; k < 7; ++k) {
                const int column = first + k;
                if (!entry->IsValid()) {
                    SetValue(*grid, row.row, column, units.GetInvalidValueText(), false);
                    continue;
                }
                std::string text;
                switch (k) {
                case 0: text = units.FormatTemperature(entry->GetMaximum(), true); break;
                case 1: text = RunTime(context, entry->GetTimeOfMaximum()); break;
                case 2: text = units.FormatTemperature(entry->GetMean(), true); break;
                case 3:
                    text = units.FormatTemperatureDifference(entry->GetMaximumDeviation(), true);
                    // Only a deviation above zero gets the plus sign; zero is printed without one.
                    if (entry->GetMaximumDeviation() > 0)
                        text = LoadStringText(kPlusSignText) + text;
                    break;
                case 4: text = units.FormatTemperatureDifference(entry->GetStandardDeviation(), true); break;
                case 5: text = units.FormatTemperature(entry->GetMinimum(), true); break;
                default: text = RunTime(context, entry->GetTimeOfMinimum()); break;
                }
                const unsigned bits = failBits[static_cast<std::size_t>(k)];
                SetValue(*grid, row.row, column, text, bits != 0 && (entry->GetAlarmFlags() & bits) != 0);
            }
        }
        if (!deltaMode)
            continue;
        // The spread of each run at the row of its first probe.
        for (const SProbeRow& row : rows) {
            // Result index 0 marks the first temperature probe of a run, so the cell is written
            // once per run. The rows of a run stand together here, as deltaMode requires a
            // non-zero sortBy; otherwise the merged cell would run over probes of other runs.
            if (row.resultIndex != 0 || row.holder == nullptr)
                continue;
            const Results* results = RowResults<Results>(context, setIndex, analysisIndex, row);
            SSpreadLists lists;
            if (results != nullptr) {
                for (int i = 0; i < results->GetSpreadHighProbeCount(b); ++i)
                    lists.high.push_back(results->GetSpreadHighProbe(b, i));
                for (int i = 0; i < results->GetSpreadLowProbeCount(b); ++i)
                    lists.low.push_back(results->GetSpreadLowProbe(b, i));
                lists.spread = results->GetSpread(b);
                const CMaximumMinimumOverallResult* overall = results->GetOverallResult(b);
                lists.fail = overall != nullptr && (overall->GetAlarmFlags() & kSpreadFailBit) != 0;
            }
            // Null instead of empty lists tells SetSpreadCell that the run has no results; it
            // merges the cell and draws nothing. The last argument leaves the cell blank when
            // highest and lowest are the same probe.
            SetSpreadCell(*grid, context, row.row, first + 7, *row.holder, results != nullptr ? &lists : nullptr,
                          false);
        }
    }
    return Finish(std::move(grid));
}

// Gives every level two neighbouring columns, the time above or below it and the moment it was
// reached, and repeats all levels in each block. Unlike the maximum/minimum grid it can't do
// without parameters, because the levels are defined there.
SResultGrid BuildTimeAtMeasurementGrid(const SResultGridContext& context, int setIndex, int analysisIndex, int type)
{
    using namespace analysis_result_report_grids;
    SGridInputs in;
    if (!FindGridInputs(context, setIndex, analysisIndex, type, true, in))
        return {};
    const auto* display = dynamic_cast<const CTimeAtMeasurementAnalysisDisplayOptions*>(in.display);
    const auto* parameters = dynamic_cast<const CTimeAtMeasurementAnalysisParameters*>(in.parameters);
    if (display == nullptr || parameters == nullptr)
        return {};
    const CUnitsFormatter& units = *context.units;
    const int levels = parameters->GetLevelCount();
    const SZoneBlocks blocks = ZoneBlocks(*in.run, *parameters);
    const int perBlock = 2 * levels;
    const int lastColumn = perBlock * blocks.count;
    // Without levels there are no value columns, so the function ends before a grid is made.
    if (lastColumn < 1)
        return {};
    auto grid = std::make_unique<CReportGrid>(context.dc);
    SetUpFrame(context, *grid, in.probes, lastColumn);
    SetTitle(*grid, Text(kTimeAtLevelTitle), lastColumn, !blocks.captioned,
             blocks.captioned ? kTitleOneLineFormat : kHeadingFormat);
    SetBlockCaptions(*grid, blocks, perBlock);
    const std::string timeUnit = TimeUnitLabel(units);
    using Results = CTimeAtMeasurementAnalysisResults;
    constexpr unsigned kTimeBits = Results::alarmAboveTooLong | Results::alarmAboveTooShort |
                                   Results::alarmBelowTooLong | Results::alarmBelowTooShort;
    constexpr unsigned kReachedBits = Results::alarmReachedTooLate | Results::alarmReachedTooEarly;
    const std::vector<SProbeRow> rows = ListProbeRows(context, in.probes);
    int unheatedBefore = 0;
    for (int b = 0; b < blocks.count; ++b) {
        // Per zone, the unheated zones have no levels of their own.
        const bool perZone = blocks.calculationType == CZoneCalculation::typePerZone;
        const bool heated = !perZone || in.oven->IsZoneHeated(b + 1) != 0;
        // Levels number the heated zones alone, blocks number all zones. With zones heated,
        // unheated, heated, the blocks 0 and 2 get the level zones 0 and 1. The unheated block 1
        // also works out as 1, which is why the test below needs heated as well as the number.
        const int zone = perZone ? b - unheatedBefore : b;
        if (!heated)
            ++unheatedBefore;
        for (int k = 0; k < levels; ++k) {
            // With two levels a block has four columns: level 1 of block 1 is at 1 + 4 + 2 = 7,
            // and its reached time at 8.
            const int column = 1 + b * perBlock + 2 * k;
            const std::string level = units.FormatTemperature(parameters->GetLevel(k)) + units.GetTemperatureUnitText();
            SetHeading(*grid, column,
                       Heading(parameters->IsLevelAbove(k) ? kTimeAboveHeading : kTimeBelowHeading, level.c_str(),
                               timeUnit.c_str()));
            SetHeading(*grid, column + 1, Heading(kTimeReachedHeading, level.c_str(), timeUnit.c_str()));
            const int levelZone = parameters->GetLevelZone(k);
            // The index is compared with the number of stored switches first, since the display
            // options may hold fewer switches than the parameters have levels. A level without a
            // switch is hidden.
            bool firstShown = k < display->GetShowTimeAboveBelowCount() && display->GetShowTimeAboveBelow(k) != 0;
            bool secondShown = k < display->GetShowTimeReachedCount() && display->GetShowTimeReached(k) != 0;
            // A level tied to a zone appears in that zone's block alone; a negative zone ties it
            // to none, so it appears in all. With a single block there is nothing to choose
            // between, and the switches decide.
            if (levelZone >= 0 && blocks.count > 1 && (levelZone != zone || !heated))
                firstShown = secondShown = false;
            if (!firstShown)
                grid->HideColumns(column, column, 1);
            if (!secondShown)
                grid->HideColumns(column + 1, column + 1, 1);
            for (const SProbeRow& row : rows) {
                const Results* results = RowResults<Results>(context, setIndex, analysisIndex, row);
                const CTimeAtMeasurementResult* entry =
                    results != nullptr ? results->GetResult(row.resultIndex, k, b) : nullptr;
                const bool valid = entry != nullptr && entry->IsValid();
                // Missing and invalid results leave the cell empty here, not filled with the
                // invalid-value text used in some other grids. The checks on valid also keep entry
                // from being read when it is null.
                SetValue(*grid, row.row, column, valid ? units.FormatTime(entry->GetTime()) : std::string(),
                         valid && (entry->GetAlarmFlags() & kTimeBits) != 0);
                SetValue(*grid, row.row, column + 1,
                         valid ? FormatTimeAtReached(units, *entry, parameters->GetLevel(k)) : std::string(),
                         valid && (entry->GetAlarmFlags() & kReachedBits) != 0);
            }
        }
    }
    return Finish(std::move(grid));
}

// Makes one group of columns per range, with just the columns switched on for it, so groups can
// differ in width. The total width is therefore counted first and the columns laid out in a second
// pass, and both passes must agree. The parameters are always looked up under the rise/fall type,
// so the type passed in is not used.
SResultGrid BuildRiseFallGrid(const SResultGridContext& context, int setIndex, int analysisIndex, int)
{
    using namespace analysis_result_report_grids;
    SGridInputs in;
    if (!FindGridInputs(context, setIndex, analysisIndex, kRiseFallParametersType, false, in))
        return {};
    auto* display = dynamic_cast<CRiseFallAnalysisDisplayOptions*>(in.display);
    const auto* parameters = dynamic_cast<const CRiseFallAnalysisParameters*>(in.parameters);
    if (display == nullptr || parameters == nullptr)
        return {};
    const CUnitsFormatter& units = *context.units;
    // The flags tell which slopes the analysis calculated. They are passed along with the
    // switches, since a column may be switched on without there being values for it.
    const unsigned flags = in.analysis->GetFlags();
    const bool rising = (flags & kRisingSlopeFlag) != 0;
    const bool falling = (flags & kFallingSlopeFlag) != 0;
    using Show = CRangeDisplayOptions;
    // The switches of each range; a range with no shown column is left out.
    std::vector<const CRangeDisplayOptions*> rangeSwitches;
    // Stands in for ranges without display options. The vector keeps its address, so it must live
    // as long as the vector does.
    const CRangeDisplayOptions defaults;
    int valueColumns = 0;
    for (int r = 0; r < parameters->GetRangeCount(); ++r) {
        const CRangeDisplayOptions* options = display->GetRangeDisplayOptions(r);
        rangeSwitches.push_back(options != nullptr ? options : &defaults);
        const int shown = rangeSwitches.back()->GetShownColumnCount(rising, falling);
        // Adds one separator column between groups, but none before the first. Ranges with 3, 0
        // and 2 shown columns make 3 + 1 + 2 = 6; the empty range adds neither columns nor a
        // separator.
        if (shown > 0)
            valueColumns += (valueColumns > 0 ? 1 : 0) + shown;
    }
    if (valueColumns == 0)
        return {};
    auto grid = std::make_unique<CReportGrid>(context.dc);
    SetUpFrame(context, *grid, in.probes, valueColumns);
    SetTitle(*grid, Text(kRiseFallTitle), valueColumns, false, kHeadingFormat);
    const std::string temperatureUnit = units.GetTemperatureUnitText();
    const std::string timeUnit = TimeUnitLabel(units);
    const std::string slopeBase = units.GetSlopeUnitText();
    const std::string rateUnit = RateUnit(units);
    const std::array<CString, Show::kSwitches> headings = {
        Heading(kRiseTimeHeading, timeUnit.c_str()),
        Heading(kRiseRateHeading, temperatureUnit.c_str(), slopeBase.c_str()),
        Heading(kRiseSlopeHeading, rateUnit.c_str()),
        Heading(kFallTimeHeading, timeUnit.c_str()),
        Heading(kFallRateHeading, temperatureUnit.c_str(), slopeBase.c_str()),
        Heading(kFallSlopeHeading, rateUnit.c_str()),
        Heading(kRiseFallTimeHeading, timeUnit.c_str()),
    };
    using Results = CRiseFallAnalysisResults;
    constexpr std::array<unsigned, Show::kSwitches> failBits = {
        Results::alarmRiseTimeAbove | Results::alarmRiseTimeBelow,
        Results::alarmRiseRateAbove | Results::alarmRiseRateBelow,
        Results::alarmRiseSlopeAbove | Results::alarmRiseSlopeBelow,
        Results::alarmFallTimeAbove | Results::alarmFallTimeBelow,
        Results::alarmFallRateAbove | Results::alarmFallRateBelow,
        Results::alarmFallSlopeAbove | Results::alarmFallSlopeBelow,
        0u};
    const std::vector<SProbeRow> rows = ListProbeRows(context, in.probes);
    int column = 1;
    for (int r = 0; r < static_cast<int>(rangeSwitches.size()); ++r) {
        const CRangeDisplayOptions& show = *rangeSwitches[static_cast<std::size_t>(r)];
        std::vector<int> columns;
        // Collects the switches that have a column. From here on c is the place within the group
        // and s the switch; headings, failBits and the value switch are indexed by s.
        for (int s = 0; s < Show::kSwitches; ++s)
            if (show.IsColumnShown(s, rising, falling))
                columns.push_back(s);
        if (columns.empty())
            continue;
        // The blank separator column counted earlier. For groups of 3 and 2 columns the first
        // takes columns 1 to 3, the gap is column 4, and the second group takes 5 and 6, which
        // ends at the total of 6.
        if (column > 1) {
            grid->SetColumnGap(column, 1);
            ++column;
        }
        const int first = column;
        const int last = first + static_cast<int>(columns.size()) - 1;
        const CRiseFallRange* range = parameters->GetRange(r);
        if (range != nullptr) {
            // The range reads upwards while a rising switch is on, even one
            // whose column the analysis does not calculate.
            const bool lowFirst = show.m_show[Show::kShowRiseTime] != 0 || show.m_show[Show::kShowRisingSlope] != 0 ||
                                  show.m_show[Show::kShowMaxPositiveSlope] != 0 ||
                                  show.m_show[Show::kShowTimeBetween] != 0;
            // A range from 100 to 200 is captioned from 100 to 200 while a rising switch is on,
            // and from 200 to 100 when just falling ones are.
            const double from = lowFirst ? range->GetLow() : range->GetHigh();
            const double to = lowFirst ? range->GetHigh() : range->GetLow();
            const CString caption = range->GetName() + " (" + ToText(units.FormatTemperature(from)) + " " +
                                    Text(kRangeToText) + " " + ToText(units.FormatTemperature(to)) + " " +
                                    ToText(temperatureUnit) + ")";
            // The text is fitted only if the group is a single column. Over several columns the
            // merged cell has their joint width, and fitting would widen the first column to the
            // whole caption.
            SetCaption(*grid, first, last, caption, first == last ? 1 : 0);
        }
        for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
            const int s = columns[static_cast<std::size_t>(c)];
            SetHeading(*grid, first + c, headings[static_cast<std::size_t>(s)]);
        }
        for (const SProbeRow& row : rows) {
            const Results* results = RowResults<Results>(context, setIndex, analysisIndex, row);
            // HasResults is asked before GetResult; a row without results then takes the same path
            // as an invalid entry and shows the invalid-value text.
            const CRiseFallResult* entry = results != nullptr && results->HasResults() != 0
                                               ? results->GetResult(row.resultIndex, r)
                                               : nullptr;
            for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
                const int s = columns[static_cast<std::size_t>(c)];
                if (entry == nullptr || !entry->IsValid()) {
                    SetValue(*grid, row.row, first + c, units.GetInvalidValueText(), false);
                    continue;
                }
                const bool riseMarked = entry->IsRiseMarked() != 0;
                const bool fallMarked = entry->IsFallMarked() != 0;
                // The sum of rise and fall time gets its star only when both were found, and then
                // if either the rise was taken from the peak or the fall from the valley. The
                // single columns use the marks of their own direction.
                const bool bothMarked = entry->IsRiseFound() && entry->IsFallFound() &&
                                        (entry->IsRiseFromPeak() || entry->IsFallFromValley());
                std::string text;
                switch (s) {
                case Show::kShowRiseTime: text = Marked(units.FormatTime(entry->GetRiseTime()), riseMarked); break;
                case Show::kShowRisingSlope: text = Marked(units.FormatSlope(entry->GetRiseRate()), riseMarked); break;
                case Show::kShowMaxPositiveSlope:
                    text = Marked(units.FormatSlope(entry->GetRiseSlope()), riseMarked);
                    break;
                case Show::kShowFallTime: text = Marked(units.FormatTime(entry->GetFallTime()), fallMarked); break;
                case Show::kShowFallingSlope:
                    text = Marked(units.FormatSlope(entry->GetFallRate()), fallMarked);
                    break;
                case Show::kShowMaxNegativeSlope:
                    text = Marked(units.FormatSlope(entry->GetFallSlope()), fallMarked);
                    break;
                default: text = Marked(units.FormatTime(entry->GetRisePlusFallTime()), bothMarked); break;
                }
                // Taken by switch, not by column position, because hidden columns shift the
                // positions. The zero for the combined time means that this column has no alarm.
                const unsigned bits = failBits[static_cast<std::size_t>(s)];
                SetValue(*grid, row.row, first + c, text, bits != 0 && (entry->GetAlarmFlags() & bits) != 0);
            }
        }
        column = last + 1;
    }
    return Finish(std::move(grid));
}

SResultGrid BuildSlopeGrid(const SResultGridContext& context, int setIndex, int analysisIndex, int type)
{
    using namespace analysis_result_report_grids;
    SGridInputs in;
    if (!FindGridInputs(context, setIndex, analysisIndex, type, true, in, true))
        return {};
    const auto* display = dynamic_cast<const CSlopeAnalysisDisplayOptions*>(in.display);
    const CSlopeAnalysisParameters wholeRun;
    const auto* parameters = ParametersOrWholeRun(in, wholeRun);
    if (display == nullptr)
        return {};
    const CUnitsFormatter& units = *context.units;
    constexpr int kColumns = 5;
    const SZoneBlocks blocks = ZoneBlocks(*in.run, *parameters);
    const int lastColumn = blocks.count * kColumns;
    auto grid = std::make_unique<CReportGrid>(context.dc);
    SetUpFrame(context, *grid, in.probes, lastColumn);
    SetTitle(*grid, Text(kSlopeTitle), lastColumn, !blocks.captioned, kHeadingFormat);
    SetBlockCaptions(*grid, blocks, kColumns);
    const std::string temperatureUnit = units.GetTemperatureUnitText();
    const std::string slopeBase = units.GetSlopeUnitText();
    const std::string timeUnit = TimeUnitLabel(units);
    const std::array<CString, kColumns> headings = {
        Heading(kSteepestRiseHeading, temperatureUnit.c_str(), slopeBase.c_str()),
        Heading(kSteepestRiseTimeHeading, timeUnit.c_str()),
        Heading(kSteepestFallHeading, temperatureUnit.c_str(), slopeBase.c_str()),
        Heading(kSteepestFallTimeHeading, timeUnit.c_str()),
        Heading(kMeanSlopeHeading, temperatureUnit.c_str(), slopeBase.c_str()),
    };
    // The order of the columns is shared by headings, shown, failBits and the switch over k, so
    // they can only be changed together.
    const std::array<bool, kColumns> shown = {
        display->GetShowPositiveSlope() != 0, display->GetShowTimeReachedPositive() != 0,
        display->GetShowNegativeSlope() != 0, display->GetShowTimeReachedNegative() != 0,
        display->GetShowMeanSlope() != 0,
    };
    using Slope = CSlopeAnalysisResults;
    constexpr std::array<unsigned, kColumns> failBits = {
        Slope::alarmRiseAbove, Slope::alarmRiseAfter | Slope::alarmRiseBefore, Slope::alarmFallAbove,
        Slope::alarmFallAfter | Slope::alarmFallBefore, 0u};
    const std::vector<SProbeRow> rows = ListProbeRows(context, in.probes);
    for (int b = 0; b < blocks.count; ++b) {
        const int first = 1 + b * kColumns;
        for (int k = 0; k < kColumns; ++k) {
            SetHeading(*grid, first + k, headings[static_cast<std::size_t>(k)]);
            if (!shown[static_cast<std::size_t>(k)])
                grid->HideColumns(first + k, first + k, 1);
        }
        for (const SProbeRow& row : rows) {
            const Slope* results = RowResults<Slope>(context, setIndex, analysisIndex, row);
            const CSlopeResult* entry = results != nullptr ? results->GetSlopeResult(row.resultIndex, b) : nullptr;
            const bool valid = entry != nullptr && entry->IsValid();
            for (int k = 0; k < kColumns; ++k) {
                // Stays empty for a missing or invalid result, so the cell is written blank and
                // without a mark.
                std::string text;
                if (valid) {
                    switch (k) {
                    case 0: text = units.FormatSlope(entry->GetSteepestRise()); break;
                    case 1: text = units.FormatTime(entry->GetSteepestRiseTime()); break;
                    case 2: text = units.FormatSlope(entry->GetSteepestFall()); break;
                    case 3: text = units.FormatTime(entry->GetSteepestFallTime()); break;
                    default: text = units.FormatSlope(entry->GetOverallSlope()); break;
                    }
                }
                const unsigned bits = failBits[static_cast<std::size_t>(k)];
                // The mean slope has no alarm bits; masking with zero gives zero, so it needs no
                // case of its own.
                SetValue(*grid, row.row, first + k, text, valid && (entry->GetAlarmFlags() & bits) != 0);
            }
        }
    }
    return Finish(std::move(grid));
}

// Combines two independent parts: one column per time period with its ramp rate, and a nominal
// cure column after them. Either can be switched off. The oven is not needed, since the periods
// depend on time alone.
SResultGrid BuildRampUpGrid(const SResultGridContext& context, int setIndex, int analysisIndex, int type)
{
    using namespace analysis_result_report_grids;
    SGridInputs in;
    if (!FindGridInputs(context, setIndex, analysisIndex, type, false, in))
        return {};
    const auto* display = dynamic_cast<const CRampUpAnalysisDisplayOptions*>(in.display);
    const auto* parameters = dynamic_cast<const CRampUpAnalysisParameters*>(in.parameters);
    if (display == nullptr || parameters == nullptr)
        return {};
    const CUnitsFormatter& units = *context.units;
    const bool periodsShown = display->GetShowRampRate() != 0;
    const bool cureShown = display->GetShowNominalCure() != 0;
    const int periods = parameters->GetTimePeriodCount();
    // With the periods switched on but none defined, one column is kept for the notice that says
    // so. Two shown periods and the cure make three value columns, no periods and the cure make
    // two.
    const int periodColumns = periodsShown ? std::max(1, periods) : 0;
    const int valueColumns = periodColumns + (cureShown ? 1 : 0);
    auto grid = std::make_unique<CReportGrid>(context.dc);
    SetUpFrame(context, *grid, in.probes, valueColumns);
    // With both parts switched off there is no column 1 to put the title in. The grid then has its
    // label column alone, and Finish turns it into an empty entry.
    if (valueColumns > 0)
        SetTitle(*grid, Text(kRampUpTitle), valueColumns, false, kHeadingFormat, 0);
    const std::string invalid = units.GetInvalidValueText();
    const std::vector<SProbeRow> rows = ListProbeRows(context, in.probes);
    if (periodsShown && periods > 0) {
        SetCaption(*grid, 1, periods, Heading(kRampRateCaption, RateUnit(units).c_str()), periods == 1 ? 1 : 0);
        long long start = 0;
        for (int k = 1; k <= periods; ++k) {
            // The parameters hold lengths, the headings show from and to, so the lengths are added
            // up. Periods of 60 and 30 seconds are headed 0 to 60 and 60 to 90. Columns count from
            // 1 and periods from 0, hence k - 1.
            const long long end = start + parameters->GetTimePeriod(k - 1).GetMilliseconds();
            SetHeading(*grid, k, Heading(kPeriodHeading, std::to_string(k).c_str(),
                                         units.FormatTime(CMilliseconds(start)).c_str(),
                                         units.FormatTime(CMilliseconds(end)).c_str()));
            start = end;
        }
        for (const SProbeRow& row : rows) {
            const auto* results = RowResults<CRampUpAnalysisResults>(context, setIndex, analysisIndex, row);
            for (int k = 1; k <= periods; ++k) {
                // Rates are read by probe and period, always from block 0. Missing and invalid
                // entries both show the invalid-value text, without a mark.
                const CRampUpResult* entry = results != nullptr ? results->GetEntry(row.resultIndex, k - 1, 0) : nullptr;
                const bool valid = entry != nullptr && entry->IsValid();
                SetValue(*grid, row.row, k, valid ? units.FormatSlope(entry->GetRate()) : invalid,
                         valid && (entry->GetAlarmFlags() & CRampUpAnalysisResults::alarmRateAbove) != 0);
            }
        }
    } else if (periodsShown) {
        grid->SetCellText(1, 1, TextOr(kNoPeriodsCaption, "No Time Periods Selected"), 1, kHeadingFormat);
        grid->SetCellBold(1, 1, 1);
        // The heading keeps its usual form with period 1 and invalid texts for both limits. It is
        // not fitted, so the notice above sets the width of the column.
        grid->SetCellText(2, 1, Heading(kPeriodHeading, "1", invalid.c_str(), invalid.c_str()), 0, kHeadingFormat);
        grid->SetCellBold(2, 1, 1);
        for (const SProbeRow& row : rows)
            SetValue(*grid, row.row, 1, invalid, false);
    }
    if (cureShown) {
        // Directly after the period columns: 4 with three periods, 2 with the notice column, 1
        // with the periods switched off.
        const int c = periodColumns + 1;
        grid->SetCellText(1, c, TextOr(kNominalCureCaption, "Nominal Cure"), 1, kHeadingFormat);
        grid->SetCellBold(1, c, 1);
        const std::string cure = units.FormatDegreesC(parameters->GetNominalCureTemperature());
        grid->SetCellText(2, c,
                          Heading(kNominalCureHeading, cure.c_str(), units.GetTemperatureUnitText().c_str(),
                                  TimeUnitLabel(units).c_str()),
                          0, kHeadingFormat);
        grid->SetCellBold(2, c, 1);
        for (const SProbeRow& row : rows) {
            const auto* results = RowResults<CRampUpAnalysisResults>(context, setIndex, analysisIndex, row);
            // The cure time is not part of the ramp-up entries but comes from a time-at-level
            // analysis nested in the results, read at its first level and block. Results, nested
            // analysis or its results can be missing, and each case ends in the invalid-value
            // text.
            const CAnalysis* cureAnalysis = results != nullptr ? results->GetCureAnalysis() : nullptr;
            const auto* cureResults = cureAnalysis != nullptr ? dynamic_cast<const CTimeAtMeasurementAnalysisResults*>(
                                                                    cureAnalysis->GetResults())
                                                              : nullptr;
            const CTimeAtMeasurementResult* entry =
                cureResults != nullptr ? cureResults->GetResult(row.resultIndex, 0, 0) : nullptr;
            const bool valid = entry != nullptr && entry->IsValid();
            SetValue(*grid, row.row, c, valid ? units.FormatTime(entry->GetFirstTime()) : invalid,
                     valid && (entry->GetAlarmFlags() & CRampUpAnalysisResults::alarmCureTimeBelow) != 0);
        }
    }
    return Finish(std::move(grid));
}

// Brings the results of several nested analyses together in nine columns. A column is visible when
// the analysis calculated its item and, for most of them, when its display switch is on as well.
// Columns 2 and 8 hold the spreads across the probes of a run, the others one value per probe.
SResultGrid BuildSolarGrid(const SResultGridContext& context, int setIndex, int analysisIndex, int)
{
    using namespace analysis_result_report_grids;
    SGridInputs in;
    if (!FindGridInputs(context, setIndex, analysisIndex, kSolarParametersType, true, in))
        return {};
    const auto* display = dynamic_cast<const CSolarAnalysisDisplayOptions*>(in.display);
    const auto* parameters = dynamic_cast<const CSolarAnalysisParameters*>(in.parameters);
    if (display == nullptr || parameters == nullptr)
        return {};
    const CUnitsFormatter& units = *context.units;
    auto grid = std::make_unique<CRangeReportGrid>(context.dc);
    grid->SetLineWidth(context.thinPen);
    SetUpFrame(context, *grid, in.probes, kSolarColumns);
    // The title is the analysis' own name, and as there are no zone blocks it covers the caption
    // row too.
    SetTitle(*grid, in.analysis->GetName(), kSolarColumns, true, kHeadingFormat);
    const unsigned flags = in.analysis->GetFlags();
    auto on = [display](int which) { return display->GetSwitch(which) != 0; };
    using Show = CSolarAnalysisDisplayOptions;
    using Item = CSolarAnalysisResults;
    // Columns 5 to 7 trade places on an oven of type 7.
    const bool swapped = in.oven->GetOvenTypeCode() == kSolarSwappedOvenType;
    // The same three columns are used either way, in another order. Normally 5 is the time above
    // the level, 6 the peak and 7 the slope between two temperatures; swapped, the slope is 5, the
    // time 6 and the peak 7. Headings, hiding and values must all go through these variables.
    const int timeAtColumn = swapped ? 6 : 5;
    const int peakColumn = swapped ? 7 : 6;
    const int bandSlopeColumn = swapped ? 5 : 7;
    const std::string temperatureUnit = units.GetTemperatureUnitText();
    const std::string timeUnit = TimeUnitLabel(units);
    const std::string rateUnit = RateUnit(units);
    // Without a level the heading is still printed, with an empty text in place of the
    // temperature.
    const std::string firstLevel =
        parameters->GetTimeAtParameters().GetLevelCount() > 0
            ? units.FormatTemperature(parameters->GetTimeAtParameters().GetLevel(0))
            : std::string();
    const std::string band = units.FormatDegreesC(parameters->GetLowTemperature()) + " - " +
                             units.FormatDegreesC(parameters->GetHighTemperature()) + temperatureUnit;
    // Done before the headings are set, because it leaves the heading cells of columns 2 and 8
    // empty.
    FitSpreadColumn(*grid, 2);
    FitSpreadColumn(*grid, 8);
    SetHeading(*grid, 1, Heading(kSolarDeltaTHeading, temperatureUnit.c_str()));
    SetHeading(*grid, 2, Heading(kSolarRunDeltaTHeading, temperatureUnit.c_str()));
    SetHeading(*grid, 3, Heading(kSolarRisingSlopeHeading, rateUnit.c_str()));
    SetHeading(*grid, 4, Heading(kSolarRisingSlopeTimeHeading, timeUnit.c_str()));
    SetHeading(*grid, timeAtColumn,
               Heading(kSolarTimeAboveHeading, firstLevel.c_str(), temperatureUnit.c_str(), timeUnit.c_str()));
    SetHeading(*grid, peakColumn, Heading(kSolarPeakHeading, temperatureUnit.c_str()));
    SetHeading(*grid, bandSlopeColumn,
               ToText(FormatMessageText(LoadStringText(kSolarBandSlopeHeading), {band, rateUnit})));
    SetHeading(*grid, 8, Heading(kSolarDeltaTHeading, temperatureUnit.c_str()));
    SetHeading(*grid, 9, Heading(kSolarFallingSlopeHeading, rateUnit.c_str()));
    // Indexed by column number, so entry 0 is a filler for the label column. Entries 5 to 7 are
    // fillers too: what those columns hold depends on the oven type, so they are decided by name
    // below, and the loop leaves them out.
    const bool shown[kSolarColumns + 1] = {
        false,
        (flags & Item::itemMaximum) != 0,
        (flags & Item::itemOverallMaximum) != 0,
        (flags & Item::itemSlope) != 0 && on(Show::kShowMaxPositiveSlope),
        (flags & Item::itemSlope) != 0 && on(Show::kShowMaxPositiveSlopeTime),
        false, false, false,
        (flags & Item::itemSecondDeviation) != 0 && on(Show::kShowDeltaT),
        (flags & Item::itemSecondSlope) != 0 && on(Show::kShowMaxNegativeSlope),
    };
    for (int c = 1; c <= kSolarColumns; ++c)
        if (c != timeAtColumn && c != peakColumn && c != bandSlopeColumn && !shown[c])
            grid->HideColumns(c, c, 1);
    if (!((flags & Item::itemTimeAt) != 0 && on(Show::kShowTimeAbove)))
        grid->HideColumns(timeAtColumn, timeAtColumn, 1);
    if (!((flags & Item::itemSecondMaximum) != 0 && on(Show::kShowPeakTemp)))
        grid->HideColumns(peakColumn, peakColumn, 1);
    // Either of the two item flags is enough for this column; the display switch is needed in both
    // cases.
    if (!((flags & (Item::itemBandSlope | Item::itemBandSlopeToo)) != 0 && on(Show::kShowSlopeBetweenTemps)))
        grid->HideColumns(bandSlopeColumn, bandSlopeColumn, 1);

    const std::string invalid = units.GetInvalidValueText();
    auto resultsOf = [](CAnalysis& analysis) { return analysis.GetResults(); };
    const std::vector<SProbeRow> rows = ListProbeRows(context, in.probes);
    // A spread cell is merged over the rows of its run, which works only if they stand together.
    // That is so when the probes are listed run by run, and also in the other order when there is
    // just one run.
    const bool spreadPerRun = context.sortBy != 0 || context.run->GetRunCount(true) < 2;
    for (const SProbeRow& row : rows) {
        CAnalysis* own = nullptr;
        auto* results = RowResults<CSolarAnalysisResults>(context, setIndex, analysisIndex, row, &own);
        // The nested analyses are there once the solar results are, but their results may be
        // missing or of another class. The casts turn both cases into null, so the code below
        // tests one pointer for each.
        const auto* maximum =
            results != nullptr ? dynamic_cast<const CMaximumMinimumAnalysisResults*>(resultsOf(results->GetMaximumAnalysis()))
                               : nullptr;
        const auto* secondMaximum = results != nullptr ? dynamic_cast<const CMaximumMinimumAnalysisResults*>(
                                                             resultsOf(results->GetSecondMaximumAnalysis()))
                                                       : nullptr;
        const auto* timeAt = results != nullptr ? dynamic_cast<const CTimeAtMeasurementAnalysisResults*>(
                                                      resultsOf(results->GetTimeAtAnalysis()))
                                                : nullptr;
        const auto* slope =
            results != nullptr ? dynamic_cast<const CSlopeAnalysisResults*>(resultsOf(results->GetSlopeAnalysis()))
                               : nullptr;
        const auto* bandSlope =
            results != nullptr ? dynamic_cast<const CSlopeAnalysisResults*>(resultsOf(results->GetBandSlopeAnalysis()))
                               : nullptr;
        const auto* riseFall = results != nullptr ? dynamic_cast<const CRiseFallAnalysisResults*>(
                                                        resultsOf(results->GetRiseFallAnalysis()))
                                                  : nullptr;
        const int p = row.resultIndex;
        // The first maximum analysis supplies the probe's temperature difference in column 1 and
        // the run's spread in column 2; the second supplies the peak and the spread in column 8.
        // All entries are read from block 0.
        const CMaximumMinimumResult* first = maximum != nullptr ? maximum->GetResult(p, 0) : nullptr;
        const CMaximumMinimumResult* second = secondMaximum != nullptr ? secondMaximum->GetResult(p, 0) : nullptr;
        const CTimeAtMeasurementResult* above = timeAt != nullptr ? timeAt->GetResult(p, 0, 0) : nullptr;
        const CSlopeResult* steep = slope != nullptr ? slope->GetSlopeResult(p, 0) : nullptr;
        const CSlopeResult* banded = bandSlope != nullptr ? bandSlope->GetSlopeResult(p, 0) : nullptr;
        const CRiseFallResult* rise = riseFall != nullptr ? riseFall->GetResult(p, 0) : nullptr;
        auto valid = [](const CResult* r) { return r != nullptr && r->IsValid(); };
        auto fails = [](const CResult* r, unsigned bits) { return r != nullptr && (r->GetAlarmFlags() & bits) != 0; };
        SetValue(*grid, row.row, 1, valid(first) ? units.FormatTemperatureDifference(first->GetDeltaT()) : invalid,
                 valid(first) && fails(first, 2048));
        SetValue(*grid, row.row, 3, valid(steep) ? units.FormatSlope(steep->GetSteepestRise()) : invalid,
                 valid(steep) && fails(steep, 1));
        SetValue(*grid, row.row, 4, valid(steep) ? units.FormatTime(steep->GetSteepestRiseTime()) : invalid,
                 valid(steep) && fails(steep, 4 | 8));
        SetValue(*grid, row.row, timeAtColumn, valid(above) ? units.FormatTime(above->GetTime()) : invalid,
                 valid(above) && fails(above, 1 | 2 | 4 | 8));
        SetValue(*grid, row.row, peakColumn, valid(second) ? units.FormatTemperature(second->GetMaximum()) : invalid,
                 valid(second) && fails(second, 1 | 256));
        // The star comes from the rise/fall result of the same probe, the value from the band
        // slope. A missing rise/fall result leaves the value without a star. This column never
        // gets a fail mark, as the false below shows.
        const bool bandMarked = rise != nullptr && (rise->IsRiseMarked() || rise->IsFallMarked());
        SetValue(*grid, row.row, bandSlopeColumn,
                 valid(banded) ? Marked(units.FormatSlope(banded->GetOverallSlope()), bandMarked) : invalid, false);
        SetValue(*grid, row.row, 9, valid(steep) ? units.FormatSlope(steep->GetSteepestFall()) : invalid,
                 valid(steep) && fails(steep, 2));
        // The spreads across the probes, per run or not at all.
        if (row.holder == nullptr || row.holder->CountProbesOfType(kTemperatureType, false, true) < 1)
            continue;
        // Where the rows of several runs are mixed, no cell could cover one run alone. Both spread
        // columns then show the invalid-value text in each row, not a bracket.
        if (!spreadPerRun) {
            SetValue(*grid, row.row, 2, invalid, false);
            SetValue(*grid, row.row, 8, invalid, false);
            continue;
        }
        // From here on once per run, at its first probe; SetSpreadCell covers the other rows by
        // merging.
        if (p != 0)
            continue;
        SSpreadLists runSpread;
        if (maximum != nullptr) {
            for (int i = 0; i < maximum->GetDeltaTHighProbeCount(0); ++i)
                runSpread.high.push_back(maximum->GetDeltaTHighProbe(0, i));
            for (int i = 0; i < maximum->GetDeltaTLowProbeCount(0); ++i)
                runSpread.low.push_back(maximum->GetDeltaTLowProbe(0, i));
            runSpread.spread = maximum->GetDeltaT(0);
            const CMaximumMinimumOverallResult* overall = maximum->GetOverallResult(0);
            runSpread.fail = overall != nullptr && (overall->GetAlarmFlags() & kSolarRunSpreadFailBit) != 0;
        }
        // Called even without results, with null, so that the run's rows are still merged into one
        // blank cell. The last argument allows a bracket whose highest and lowest value lie at the
        // same probe, which a temperature difference within one probe can give.
        SetSpreadCell(*grid, context, row.row, 2, *row.holder, maximum != nullptr ? &runSpread : nullptr, true);
        if (secondMaximum != nullptr) {
            SSpreadLists probeSpread;
            for (int i = 0; i < secondMaximum->GetSpreadHighProbeCount(0); ++i)
                probeSpread.high.push_back(secondMaximum->GetSpreadHighProbe(0, i));
            for (int i = 0; i < secondMaximum->GetSpreadLowProbeCount(0); ++i)
                probeSpread.low.push_back(secondMaximum->GetSpreadLowProbe(0, i));
            probeSpread.spread = secondMaximum->GetSpread(0);
            const CMaximumMinimumOverallResult* overall = secondMaximum->GetOverallResult(0);
            probeSpread.fail = overall != nullptr && (overall->GetAlarmFlags() & kSpreadFailBit) != 0;
            // Here the spread is between different probes, so equal ends give no bracket. Unlike
            // column 2, this column is left unmerged when the second maximum analysis has no
            // results.
            SetSpreadCell(*grid, context, row.row, 8, *row.holder, &probeSpread, false);
        }
    }
    return Finish(std::move(grid));
}

/*
 * Builds the printed table for one set point of a furnace survey, with a column of labels and then
 * a column for each enabled temperature probe, and answers whether a run has probes that would
 * show there. Both jobs take their runs from the same walk over the base run and the visible
 * members of its multi-logger set. The table builder first fixes the list of probe columns; the
 * values, marks and merged cells that follow are placed by the column numbers in that list. The
 * overall result names probes by number and run index, so those pairs are turned back into columns
 * before a row can be marked. Rows that are switched off are hidden rather than left out, which
 * keeps the row constants valid for every combination of display options.
 */
#include "kalvix/reports/ui/printview/grids/furnace_survey_tables.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/results/furnace_survey_analysis_results.h"
#include "kalvix/controls/ui/grids/range_report_grid.h"
#include "kalvix/foundation/maths/numeric_utils.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/run_corrections.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/survey/furnace_class_specification.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "kalvix/model/survey/furnace_survey_set_point.h"
#include "kalvix/reports/ui/printview/grids/furnace_survey_report_blocks.h"
#include "kalvix/reports/ui/printview/report_probe_labels.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The formats are sums of the Win32 DrawText flags, so 36 is DT_VCENTER (4) plus DT_SINGLELINE
// (32), and 38 adds DT_RIGHT (2) to them.
constexpr int kSurveyLabelFormat = 36;       // vertical centre, single line
constexpr int kSurveyWrapLabelFormat = 20;   // vertical centre, word break
constexpr int kSurveyValueFormat = 38;       // right, vertical centre, single line
constexpr COLORREF kSurveyExtremeColour = RGB(255, 0, 0);  // red: outside the tolerance
constexpr int kSurveyHeadingFormat = 0x8014;  // vertical centre, word break, end ellipsis

// Ties a table row to its label text and to the display switch that shows it. The two correction
// rows are not in the table below, because their labels also carry the set point and their
// visibility depends on more than a switch.
struct SSurveyRowLabel
{
    int row;
    UINT text;
    // Picks the unit passed to the label's format. With 0 the text is used as it stands and never
    // goes through the formatter.
    int withUnit;  // 0 none, 1 temperature, 2 time
    int option;
};

constexpr SSurveyRowLabel kSurveyRowLabels[] = {
    {kSurveyRowClass, 24073, 0, CFurnaceSurveyAnalysisDisplayOptions::kShowFurnaceClass},
    {kSurveyRowMinimum, 33530, 1, CFurnaceSurveyAnalysisDisplayOptions::kShowMinimum},
    {kSurveyRowMaximum, 33529, 1, CFurnaceSurveyAnalysisDisplayOptions::kShowMaximum},
    {kSurveyRowAverage, 33747, 1, CFurnaceSurveyAnalysisDisplayOptions::kShowMean},
    {kSurveyRowSpread, 33830, 1, CFurnaceSurveyAnalysisDisplayOptions::kShowSpread},
    {kSurveyRowOverallSpread, 33888, 1, CFurnaceSurveyAnalysisDisplayOptions::kShowMaxSpread},
    {kSurveyRowDeviation, 33889, 1, CFurnaceSurveyAnalysisDisplayOptions::kShowDeviationFromSet},
    {kSurveyRowExtremeDeviation, 24141, 1, CFurnaceSurveyAnalysisDisplayOptions::kShowMaxDeviationFromSet},
    {kSurveyRowLag, 24072, 2, CFurnaceSurveyAnalysisDisplayOptions::kShowRecoveryTime},
    {kSurveyRowCapability, 33850, 0, CFurnaceSurveyAnalysisDisplayOptions::kShowPpk},
    {kSurveyRowOverallCapability, 33852, 0, CFurnaceSurveyAnalysisDisplayOptions::kShowOverallPpk},
};

// "±" before a symmetric tolerance (the degree sign's text is another).
constexpr UINT kSurveyTolerancePrefix = 42513;

CString SurveyText(UINT id)
{
    return CString(LoadStringText(id).c_str());
}

// Fills a text of the string table that has up to two string placeholders. A format with one
// placeholder simply ignores b. The result is cut at 511 characters.
CString SurveyFormat(const CString& format, const std::string& a, const std::string& b = std::string())
{
    char text[512];
    std::snprintf(text, sizeof text, static_cast<const char*>(format), a.c_str(), b.c_str());
    return CString(text);
}

// One probe column of the table. A probe is identified by its number together with its run index,
// since two loggers of a set can use the same probe number.
struct SSurveyProbeColumn
{
    // IsProbeSelected counts runs from 0 for the base run, so it is called with runIndex + 1.
    int runIndex;  // -1 the base run, else its overlay
    int probeIndex;
    int probeNumber;
    // Starts at 1, because column 0 holds the row labels.
    int column;
    const CProbeResult* probe;
    // The results of the run that recorded the probe, not those of the base run for an overlay.
    // Null when an overlay has no survey of its own; its probes then print the invalid text.
    const CFurnaceSurveyAnalysisResults* results;
};

struct SSurveyRun
{
    int runIndex;
    const CVekfile* run;
};

// The runs whose probes the tables print: the base run (unless hidden) and,
// for a run of a multi-logger set, every visible member of the set.
std::vector<SSurveyRun> SurveyRuns(const CVekfile& run)
{
    std::vector<SSurveyRun> runs;
    if (run.IsBaseRunShown())
        runs.push_back({-1, &run});
    // A run outside a multi-logger set may have overlays too, but their probes are not part of its
    // survey.
    if (!run.IsMultiLoggerRun())
        return runs;
    for (int i = 0; i < run.GetOverlayCount(); ++i)
    {
        const CVekfile* overlay = run.GetOverlay(i);
        // The member must be visible and itself belong to a multi-logger set. The stored index is
        // its overlay index, so it can have gaps: with overlay 0 hidden and 1 visible, the list
        // holds -1 and 1.
        if (overlay && run.IsOverlayVisible(i) && overlay->IsMultiLoggerRun())
            runs.push_back({i, overlay});
    }
    return runs;
}

// The results of a run's own furnace survey.
const CFurnaceSurveyAnalysisResults* SurveyResultsOf(const CVekfile& run)
{
    // Null both when the run has no survey and when the analysis holds results of another type, so
    // callers need a single test.
    const CAnalysis* analysis = FindSurveyAnalysis(&run);
    return analysis ? dynamic_cast<const CFurnaceSurveyAnalysisResults*>(analysis->GetResults()) : nullptr;
}

} // namespace

// True as soon as one probe would have a visible column. The test is stricter than the one that
// collects the table's columns: an excluded probe still gets a column there, but it does not count
// here.
bool HasSurveyProbes(const CVekfile* run)
{
    const CRecipe* recipe = run ? run->GetRecipe() : nullptr;
    const auto* parameters =
        recipe ? dynamic_cast<const CFurnaceSurveyAnalysisParameters*>(recipe->FindAnalysisParameters(18, 0)) : nullptr;
    // Without survey parameters no probe can be selected; the test also covers a null run, which
    // makes the dereference below valid.
    if (!parameters)
        return false;
    for (const SSurveyRun& r : SurveyRuns(*run))
    {
        const int count = r.run->GetProbeCount(false, false, true);
        for (int i = 0; i < count; ++i)
        {
            const CProbeResult* probe = r.run->GetProbeResult(i, false, true);
            if (probe && probe->GetMeasurementType() == 0 && probe->IsEnabled() &&
                (probe->GetProbeFlags() & 1) == 0 && parameters->IsProbeSelected(r.runIndex + 1, i))
                return true;
        }
    }
    return false;
}

// Rounds to the given decimals, with a tie going to the even neighbour: at 0 decimals 2.5 gives 2
// and 3.5 gives 4. Negative ties work too, because floor goes downwards: -2.5 has floor -3, which
// is odd, so the result is -2.
double RoundHalfEven(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    const double scaled = value * scale;
    const double floor = std::floor(scaled);
    const double fraction = scaled - floor;
    double rounded = std::round(scaled);
    // The margin catches ties that binary fractions miss. 1.015 times 100 comes out slightly under
    // 101.5, and std::round would give 101; treated as a tie with the odd floor 101 it gives 102,
    // so 1.02.
    if (std::fabs(fraction - 0.5) < 1e-9)
        rounded = std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
    return rounded / scale;
}

// Builds the table in the order columns, labels, overall marks, probe values, heading. It answers
// null if an input is missing or the set point does not exist; a missing or invalid overall result
// only leaves the rows that depend on it without values.
std::unique_ptr<CMaxSpreadReportGrid> BuildFurnaceSurveySetPointTable(CDC* dc, const SFurnaceSurveyTableInput& in,
                                                                      int setPoint)
{
    if (!in.run || !in.results || !in.parameters || !in.display || !in.units)
        return nullptr;
    const CFurnaceSurveyAnalysisSetPoint* point = in.parameters->GetSetPoint(setPoint);
    if (!point)
        return nullptr;
    const CUnitsFormatter& units = *in.units;
    const CFurnaceSurveyOverallResult* overall = in.results->GetOverallResult(setPoint);
    const bool overallValid = overall && overall->IsValid();

    // The enabled temperature probes of every printed run, one column each.
    std::vector<SSurveyProbeColumn> columns;
    for (const SSurveyRun& r : SurveyRuns(*in.run))
    {
        // The base run uses the results handed in, which the caller may have chosen, while an
        // overlay's are looked up from its own survey.
        const CFurnaceSurveyAnalysisResults* results = r.runIndex < 0 ? in.results : SurveyResultsOf(*r.run);
        const int count = r.run->GetProbeCount(false, false, true);
        for (int i = 0; i < count; ++i)
        {
            const CProbeResult* probe = r.run->GetProbeResult(i, false, true);
            // Excluded probes are kept at this stage. They are dealt with in the value loop, so N
            // counts hidden columns as well and the merged cells span them.
            if (!probe || probe->GetMeasurementType() != 0 || !probe->IsEnabled())
                continue;
            columns.push_back(
                {r.runIndex, i, probe->GetProbeNumber(), static_cast<int>(columns.size()) + 1, probe, results});
        }
    }
    const int N = static_cast<int>(columns.size());
    // The column of a probe named by the overall result (its number and run).
    auto columnOf = [&columns](const SProbeNumberOverlayIndexPair& named) {
        // Answers -1 for a probe without a column, for instance one of a hidden run or the pair
        // that stands for no probe. Callers must test the answer before using it as a column.
        for (const SSurveyProbeColumn& c : columns)
            if (c.probeNumber == named.m_nProbeNumber && c.runIndex == named.m_nOverlayIndex)
                return c.column;
        return -1;
    };
    auto sameProbe = [](const SProbeNumberOverlayIndexPair& named, const SSurveyProbeColumn& c) {
        return named.m_nProbeNumber == c.probeNumber && named.m_nOverlayIndex == c.runIndex;
    };

    auto grid = std::make_unique<CMaxSpreadReportGrid>(dc);
    grid->SetSize(kSurveyTableRows, N + 1);
    grid->SetHeaderRowCount(2);
    grid->SetBoldFont(in.boldFont);
    // The first two rows share one label cell, as they are the heading rows and have no label of
    // their own.
    grid->MergeCells(0, 0, 1, 0);

    const std::string tempUnit = units.GetTemperatureUnitText();
    const std::string timeUnit = TimeUnitLabel(units);
    const std::string invalid = units.GetInvalidValueText();
    const CString plus = SurveyText(33137);
    // Formats a temperature difference with an explicit plus for zero and above; nothing is put in
    // front of a negative one.
    auto difference = [&units, &plus](double celsius) {
        const std::string text = units.FormatTemperatureDifference(celsius);
        return celsius >= 0.0 ? plus + text.c_str() : CString(text.c_str());
    };

    // Row labels and the rows that are off.
    for (const SSurveyRowLabel& label : kSurveyRowLabels)
    {
        const CString format = SurveyText(label.text);
        const CString text = label.withUnit == 1   ? SurveyFormat(format, tempUnit)
                             : label.withUnit == 2 ? SurveyFormat(format, timeUnit)
                                                   : format;
        grid->SetCellText(label.row, 0, text, 1, kSurveyLabelFormat);
        // The last argument is 1 to hide and 0 to show. The row keeps its place either way, so
        // later code can fill it without asking whether it is visible.
        grid->HideRows(label.row, label.row, in.display->GetSwitch(label.option) ? 0 : 1);
    }
    const std::string setPointText = units.FormatTemperature(point->GetSetPointTemperature().GetCelsius());
    grid->SetCellText(kSurveyRowLoggerCorrection, 0,
                      SurveyFormat(SurveyText(1907), setPointText, tempUnit), 1, kSurveyWrapLabelFormat);
    grid->SetCellText(kSurveyRowProbeCorrection, 0,
                      SurveyFormat(SurveyText(1908), setPointText, tempUnit), 1, kSurveyWrapLabelFormat);
    // Each correction row needs its switch and at least one run with such a correction. The value
    // loop tests the same two flags, so it works out corrections only for rows that are shown.
    const bool loggerRow =
        in.display->GetSwitch(CFurnaceSurveyAnalysisDisplayOptions::kShowLoggerCorrection) && in.loggerCorrectionRuns > 0;
    const bool probeRow = in.display->GetSwitch(CFurnaceSurveyAnalysisDisplayOptions::kShowThermocoupleCorrection) &&
                          in.probeCorrectionRuns > 0;
    grid->HideRows(kSurveyRowLoggerCorrection, kSurveyRowLoggerCorrection, loggerRow ? 0 : 1);
    grid->HideRows(kSurveyRowProbeCorrection, kSurveyRowProbeCorrection, probeRow ? 0 : 1);

    // Probe headings: the probes' label cells, run after run.
    SProbeLabelCells headings;
    headings.firstRow = kSurveyRowProbes;
    headings.firstColumn = 1;
    headings.sortBy = 1;
    headings.probesDownRows = false;
    headings.allRuns = in.run->IsMultiLoggerRun();
    // The label cells are placed by AddProbeLabelCells, while the values go by the columns list.
    // Both must therefore cover the same probes in the same order, or a heading would stand over
    // another probe's values.
    headings.count = N;
    headings.format = 37;  // centred, vertical centre, single line
    headings.units = in.units;
    headings.run = in.run;
    headings.probeColours = in.probeColours;
    headings.loggerColours = in.loggerColours;
    headings.reportType = in.reportType;
    AddProbeLabelCells(*grid, headings);
    for (const SSurveyProbeColumn& c : columns)
        grid->SetCellBold(kSurveyRowProbes, c.column, 1);
    // With no probes there is no column 1, and the merges would run from column 1 back to 0.
    if (N > 0)
    {
        grid->MergeCells(kSurveyRowClass, 1, kSurveyRowClass, N);
        grid->MergeCells(kSurveyRowOverallSpread, 1, kSurveyRowOverallSpread, N);
        grid->MergeCells(kSurveyRowLag, 1, kSurveyRowLag, N);
    }

    // Row 2: the class reached under each class specification of the survey.
    if (overallValid && in.display->GetSwitch(CFurnaceSurveyAnalysisDisplayOptions::kShowFurnaceClass))
    {
        CString classes;
        for (int j = 0; j < in.parameters->GetClassSpecificationCount(); ++j)
        {
            // The index j also selects the class in the overall result, so a null specification is
            // skipped without shifting the numbering of those after it.
            const CFurnaceClassSpecification* specification = in.parameters->GetClassSpecification(j);
            if (!specification)
                continue;
            const CString name = specification->GetShownName();
            const unsigned reached = overall->GetClass(j);
            char number[16];
            std::snprintf(number, sizeof number, "%u", reached);
            // A class not reached says what stopped it.
            const std::string why = DescribeUnreachedClass(*in.parameters, setPoint, j, *overall, units);
            // A class of 0 means that none was reached. It prints the invalid text, followed by
            // the reason in brackets if there is one; any other class prints its number.
            classes += SurveyFormat(SurveyText(24074), static_cast<const char*>(name),
                                    reached != 0 ? std::string(number)
                                                 : why.empty() ? invalid : invalid + " (" + why + ")");
        }
        classes.TrimRight();
        // Wrapped in the row's width: a line too long for the probes'
        // columns (several specifications, a class not reached and why)
        // would not be printed at all.
        grid->SetCellText(kSurveyRowClass, 1, classes.IsEmpty() ? CString(invalid.c_str()) : classes, N == 1 ? 1 : 0,
                          kSurveyWrapLabelFormat);
    }

    // The probes the overall result names (none without a valid one).
    const SProbeNumberOverlayIndexPair none{-1, -1};
    // Without a valid overall result these stay at number -1, which matches no column, so no probe
    // is set in bold and no mark is drawn.
    const SProbeNumberOverlayIndexPair coldest = overallValid ? overall->m_lowestMinimumProbe : none;
    const SProbeNumberOverlayIndexPair hottest = overallValid ? overall->m_highestMaximumProbe : none;
    const SProbeNumberOverlayIndexPair widest = overallValid ? overall->m_largestSpreadProbe : none;
    const SProbeNumberOverlayIndexPair deviating = overallValid ? overall->m_largestDeviationProbe : none;

    // The marks stand on the merged value cell of their row (column 1): an
    // end at offset k lies in column 1 + k - 1, the probe's own column.

    // Row 7: the overall spread between the coldest and the hottest probe.
    if (overallValid)
    {
        // If either probe has no column the row stays empty. Otherwise the hottest probe's end
        // carries the spread and the coldest one's a zero difference: with the coldest in column
        // 2, the hottest in column 4 and a spread of 10, column 4 reads 10 and column 2 reads 0.
        // One probe that is both gets the plain value without marks.
        const int a = columnOf(coldest);
        const int b = columnOf(hottest);
        const double spread = in.results->GetUniformity(setPoint);
        if (a > 0 && b > 0)
        {
            if (a == b)
                grid->SetCellText(kSurveyRowOverallSpread, 1, CString(units.FormatTemperatureDifference(spread).c_str()),
                                  1, kSurveyValueFormat);
            else
                grid->AddRange(kSurveyRowOverallSpread, 1, b, CString(units.FormatTemperatureDifference(spread).c_str()),
                               a, CString(units.FormatTemperatureDifference(0.0).c_str()), 0, CString(), nullptr,
                               nullptr, 0);
        }
    }
    // Row 10: the lag between the leading and the lagging probe.
    if (overall)
    {
        // This row asks only for an overall result, not for a valid one, unlike the overall
        // spread. The time stands at the lagging probe's end and the leading end has no text. If
        // one probe is both there is no lag to show, and the invalid text is printed.
        const int lead = columnOf(overall->m_earliestArrivalProbe);
        const int lag = columnOf(overall->m_latestArrivalProbe);
        if (lead > 0 && lag > 0)
        {
            if (lead == lag)
                grid->SetCellText(kSurveyRowLag, 1, CString(invalid.c_str()), 1, kSurveyValueFormat);
            else
                grid->AddRange(kSurveyRowLag, 1, lag,
                               CString(units.FormatTime(overall->GetArrivalSpread().GetMilliseconds()).c_str()), lead,
                               CString(), 0, CString(), nullptr, nullptr, 0);
        }
    }

    // The first and last columns with valid results, gathered in the loop below. They become the
    // two ends of the overall capability mark, so that row can only be filled after the loop.
    SProbeNumberOverlayIndexPair firstValid = none;
    SProbeNumberOverlayIndexPair lastValid = none;
    bool singleExcluded = false;
    // Several probes can share the extreme reading, and each of them then prints the extreme
    // deviation in its own column.
    auto inTies = [&sameProbe](const std::vector<SProbeNumberOverlayIndexPair>& ties, const SSurveyProbeColumn& c) {
        for (const SProbeNumberOverlayIndexPair& t : ties)
            if (sameProbe(t, c))
                return true;
        return false;
    };
    for (const SSurveyProbeColumn& c : columns)
    {
        const int Y = c.column;
        const CFurnaceSurveyResult* result = c.results ? c.results->GetSurveyResult(c.probeIndex, setPoint) : nullptr;
        // A probe is left out either by its own flag or because the survey parameters do not
        // select it.
        const bool excluded =
            (c.probe->GetProbeFlags() & 1) != 0 || !in.parameters->IsProbeSelected(c.runIndex + 1, c.probeIndex);
        if (excluded)
        {
            grid->MergeCells(kSurveyRowMinimum, Y, kSurveyRowSpread, Y);
            // The only column of a table stays visible, since hiding it would leave nothing but
            // the labels. With more probes the excluded column is hidden, which keeps the numbers
            // of the others unchanged.
            if (N == 1)
                singleExcluded = true;
            else
                grid->HideColumns(Y, Y, 1);
        }
        else if (result && result->IsValid())
        {
            // The average is rounded in the displayed unit and converted back, because the
            // formatter takes Celsius. With no decimals 600.5 prints as 600 and 601.5 as 602, ties
            // going to the even number.
            double average = result->GetAverage();
            if (in.roundE29)
                average = units.ConvertTemperatureFromDisplay(
                    RoundHalfEven(units.ConvertTemperatureForDisplay(average), units.GetTemperatureDecimals()));
            // Red is a reading outside the set point's tolerance, whichever
            // probe it is; the probe the row's extreme belongs to is bold.
            const SSurveyValuesOutside outside = SurveyValuesOutsideTolerance(*point, *result);
            // One entry for each row filled the same way. The average belongs to no extreme probe
            // and so has no highlight; the spread is never red, as it is not compared with the
            // tolerance.
            struct
            {
                int row;
                CString text;
                const SProbeNumberOverlayIndexPair* highlight;
                bool outside;
            } const cells[] = {
                {kSurveyRowMinimum, CString(units.FormatTemperature(result->GetMinimum()).c_str()), &coldest,
                 outside.minimum},
                {kSurveyRowMaximum, CString(units.FormatTemperature(result->GetMaximum()).c_str()), &hottest,
                 outside.maximum},
                {kSurveyRowAverage, CString(units.FormatTemperature(average).c_str()), nullptr,
                 outside.average},
                {kSurveyRowSpread, CString(units.FormatTemperatureDifference(result->GetSpread()).c_str()), &widest,
                 false},
                {kSurveyRowDeviation,
                 difference(result->GetMaximumDeviation()) + " " + difference(result->GetMinimumDeviation()), &deviating,
                 outside.deviation},
            };
            for (const auto& cell : cells)
            {
                grid->SetCellText(cell.row, Y, cell.text, 1, kSurveyValueFormat);
                // Colour 0 is black. It is set in every case, so colour and bold depend on this
                // probe's own values alone.
                grid->SetCellTextColour(cell.row, Y, cell.outside ? kSurveyExtremeColour : 0);
                grid->SetCellBold(cell.row, Y, cell.highlight && sameProbe(*cell.highlight, c) ? 1 : 0);
            }
            // Collects the extreme deviations this probe shares. A probe that is both the hottest
            // and the coldest prints both, the highest first, as in "+4 -3", and the cell turns
            // red if either is outside the tolerance. A probe that has neither leaves its cell
            // empty.
            CString extreme;
            bool extremeOutside = false;
            if (overallValid && inTies(overall->m_highestMaximumTies, c))
            {
                extreme = difference(overall->m_dHighestMaximumDeviation);
                extremeOutside = IsSurveyDeviationOutsideTolerance(*point, overall->m_dHighestMaximumDeviation);
            }
            if (overallValid && inTies(overall->m_lowestMinimumTies, c))
            {
                extreme = extreme.IsEmpty() ? difference(overall->m_dLowestMinimumDeviation)
                                            : extreme + " " + difference(overall->m_dLowestMinimumDeviation);
                extremeOutside = extremeOutside || IsSurveyDeviationOutsideTolerance(*point, overall->m_dLowestMinimumDeviation);
            }
            if (!extreme.IsEmpty())
            {
                grid->SetCellText(kSurveyRowExtremeDeviation, Y, extreme, 1, kSurveyValueFormat);
                grid->SetCellTextColour(kSurveyRowExtremeDeviation, Y, extremeOutside ? kSurveyExtremeColour : 0);
            }
            double cpk = result->GetCpk();
            // The comparison also fails for infinity and NaN, so a capability that could not be
            // worked out prints the invalid text instead of a huge number.
            const bool cpkValid = std::fabs(cpk) < 1e15;
            if (cpkValid && in.roundE29)
                cpk = RoundHalfEven(cpk, 2);
            grid->SetCellText(kSurveyRowCapability, Y, CString((cpkValid ? units.FormatValue(cpk, 2) : invalid).c_str()),
                              1, kSurveyValueFormat);
            if (firstValid.m_nProbeNumber < 0)
                firstValid = {c.probeNumber, c.runIndex};
            lastValid = {c.probeNumber, c.runIndex};
        }
        else
            for (int row : {kSurveyRowMinimum, kSurveyRowMaximum, kSurveyRowAverage, kSurveyRowSpread, kSurveyRowDeviation,
                            kSurveyRowExtremeDeviation, kSurveyRowCapability})
                grid->SetCellText(row, Y, CString(invalid.c_str()), 1, kSurveyValueFormat);

        // The corrections at the set point, whatever the probe's result.
        for (int kind : {0, 1})
        {
            const int row = kind == 0 ? kSurveyRowLoggerCorrection : kSurveyRowProbeCorrection;
            if ((kind == 0 && !loggerRow) || (kind == 1 && !probeRow))
                continue;
            const double setPointC = point->GetSetPointTemperature().GetCelsius();
            const CMeasurementCorrection* correction = FindRunCorrection(in.run, c.runIndex, kind);
            double delta = 0.0;
            // The correction is the corrected set point less the set point itself: 600 corrected
            // to 601.2 gives 1.2. Without a correction, or for a probe of type 7, it stays at 0
            // and the cell still prints that zero.
            if (correction && c.probe->GetProbeType() != 7)
                delta = correction->CorrectValue(c.probeNumber, setPointC, false, true) - setPointC;
            if (in.roundE29)
                delta = RoundHalfEven(delta, units.GetTemperatureDecimals());
            // A difference: no 32-degree offset in Fahrenheit.
            if (units.GetTemperatureUnit() == 1)
                delta *= 1.8;
            // Kept to tenths after the unit conversion: 1.2 in Celsius becomes 2.16 in Fahrenheit
            // and then 2.2.
            delta = std::round(delta * 10.0) / 10.0;
            const CString text(units.FormatValue(delta, units.GetTemperatureDecimals()).c_str());
            grid->SetCellText(row, Y, (delta >= 0.0 ? plus : CString()) + text, 1, kSurveyValueFormat);
        }
    }

    // Row 12: the overall capability over the valid probes.
    if (firstValid.m_nProbeNumber >= 0 && overallValid)
    {
        double cpk = overall->m_dCpk;
        const bool cpkValid = std::fabs(cpk) < 1e15;
        if (cpkValid && in.roundE29)
            cpk = RoundHalfEven(cpk, 2);
        const CString value = singleExcluded ? CString() : CString((cpkValid ? units.FormatValue(cpk, 2) : invalid).c_str());
        const int a = columnOf(firstValid);
        const int b = columnOf(lastValid);
        // A single valid probe has no span to mark, so the value stands alone in the row's first
        // value cell. Otherwise the mark runs from the first valid column to the last, with the
        // value at the last one's end.
        if (a < 0 || b < 0 || firstValid == lastValid)
            grid->SetCellText(kSurveyRowOverallCapability, 1, value, 1, kSurveyValueFormat);
        else
            grid->AddRange(kSurveyRowOverallCapability, 1, b, value, a, CString(), 0, CString(), nullptr, nullptr, 0);
        // Needed even when the first column is excluded and hidden: the value is stored in column
        // 1, and the merged cell reaches the visible columns.
        if (N > 1)
            grid->MergeCells(kSurveyRowOverallCapability, 1, kSurveyRowOverallCapability, N);
    }

    // Heading: set point, tolerance and window.
    const double lower = point->GetLowerTolerance().GetCelsius();
    const double upper = point->GetUpperTolerance().GetCelsius();
    // Equal limits are written once with the prefix, unequal ones as a pair with signs: -5 and 5
    // give "±5", -5 and 3 give "-5/+3". The small margin lets limits that differ only by
    // conversion error count as equal.
    char tolerance[256];
    if (std::fabs(std::fabs(lower) - std::fabs(upper)) < 1e-9)
        std::snprintf(tolerance, sizeof tolerance, "%s %s%s%s", static_cast<const char*>(SurveyText(1435)),
                      static_cast<const char*>(SurveyText(kSurveyTolerancePrefix)), units.FormatTemperatureDifference(upper).c_str(),
                      tempUnit.c_str());
    else
        std::snprintf(tolerance, sizeof tolerance, "%s %s/%s%s", static_cast<const char*>(SurveyText(1435)),
                      static_cast<const char*>(difference(lower)), static_cast<const char*>(difference(upper)),
                      tempUnit.c_str());
    char heading[512];
    const std::string window =
        FormatTimeWithUnit(units, (point->GetEndTime() - point->GetStartTime()).GetMilliseconds());
    // Set points are indexed from 0 and printed from 1. The window is the time from the set
    // point's start to its end, and the whole heading is cut at 511 characters.
    std::snprintf(heading, sizeof heading, static_cast<const char*>(SurveyText(2493)), setPoint + 1,
                  setPointText.c_str(), tempUnit.c_str(), tolerance, window.c_str());
    if (N > 0)
        grid->MergeCells(kSurveyRowHeading, 1, kSurveyRowHeading, N);
    grid->SetCellText(kSurveyRowHeading, 1, CString(heading), 1, kSurveyHeadingFormat);
    grid->SetCellBold(kSurveyRowHeading, 1, 1);
    return grid;
}

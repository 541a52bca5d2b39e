// Which results sets and analyses of a run become printed grids, in which
// order, and the frame and marks the grids share.
#include "kalvix/reports/ui/printview/grids/result_grids_builder.h"
#include "kalvix/foundation/units/time_with_unit.h"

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
#include "kalvix/analysis/results/time_at_measurement_analysis_results.h"
#include "kalvix/analysis/results/vantrel_value_analysis_results.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/controls/ui/grids/range_report_grid.h"
#include "kalvix/controls/ui/grids/report_grid.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/model/parameters/area_under_curve_analysis_parameters.h"
#include "kalvix/model/parameters/f0_analysis_parameters.h"
#include "kalvix/model/parameters/humidity_analysis_parameters.h"
#include "kalvix/model/parameters/hwi_analysis_parameters.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/parameters/peak_difference_analysis_parameters.h"
#include "kalvix/model/parameters/qi_analysis_parameters.h"
#include "kalvix/model/parameters/reflow_marquon_analysis_parameters.h"
#include "kalvix/model/parameters/rise_fall_analysis_parameters.h"
#include "kalvix/model/parameters/rise_fall_range.h"
#include "kalvix/model/parameters/ramp_up_analysis_parameters.h"
#include "kalvix/model/parameters/solar_analysis_parameters.h"
#include "kalvix/analysis/results/ramp_up_analysis_results.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/slope_analysis_parameters.h"
#include "kalvix/model/curves/cure_schedule.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/parameters/vantrel_value_analysis_parameters.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/profile_zone.h"
#include "kalvix/model/process/temperature_limits.h"
#include "kalvix/model/recipes/furnace_recipe.h"
#include "kalvix/model/recipes/oven_recipe.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/reports/printview/report_types.h"
#include "kalvix/reports/ui/printview/report_probe_labels.h"
#include "kalvix/model/process/zone_calculation.h"
#include "platform/ui/kit_text.h"

#include "kalvix/reports/ui/printview/tests/print_fixture.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cctype>
#include <functional>

namespace result_grids_builder_test {

using print_fixture::PrintFixture;

// Gives a test a SResultGridContext ready for the grid builders: dc draws through painter into a
// small in-memory image, while run, job and units come from PrintFixture. That run already holds a
// maximum/minimum set at index 0, so the first set a test adds sits at index 1, and the
// maximum/minimum grid is built beside the tested one unless the test replaces builder 2.
class ResultGridsTest : public PrintFixture
{
protected:
    // The initialiser list follows the order in which the members are declared, and has to:
    // painter opens on &image and dc wraps &painter. C++ initialises members in declaration order
    // whatever the list says, so moving one of the three declarations would hand an object that is
    // not built yet to the next one.
    ResultGridsTest() : image(400, 300, QImage::Format_RGB32), painter(&image), dc(&painter)
    {
        font.CreateFont(12, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "DejaVu Sans");
        context.dc = &dc;
        context.run = run.get();
        // The context refers to the job's own options object. A test can therefore change
        // job.options->ResultsSetOptions later and the next BuildResultGrids call sees it, without
        // setting up the context again.
        context.options = job.options;
        context.units = &units;
        // One font plays all three roles, and the context keeps only its address. The font is a
        // member, so it lives as long as the context that points to it.
        context.textFont = context.textBoldFont = context.largeBoldFont = &font;
    }
    // The destructor body runs before any member is destroyed, so dc lets go of the painter while
    // painter still exists. After that the members go in reverse order of declaration, dc before
    // painter and painter before image.
    ~ResultGridsTest() override { dc.Detach(); }

    void AddSet(CAnalysis& analysis, int kind = 0, int category = 0)
    {
        // This set is a local that ends with the call, and the run works with its own copy. A test
        // that needs the analysis the builders read must fetch it again with
        // run->GetResultsSet(index)->GetAnalysis(0); changing the results of the object it passed
        // in would not reach the grid.
        CResultsSet set;
        set.SetKind(kind);
        set.SetCategory(category);
        set.AddAnalysis(&analysis);
        run->AddResultsSet(set);
    }
    // A set of the analysis (with the display options it keeps) whose copy
    // in the run takes the parameters; the copy's empty results to fill.
    template <class TResults>
    TResults* AddSetWithResults(CAnalysis& analysis, CAnalysisDisplayOptions* display, CAnalysisParameters* parameters)
    {
        // The display options go on before the set is made, so that the run's copy has them too.
        // The copy refers to the same options object: tests keep their display pointer, flip
        // switches through it after this call, and the next grid follows.
        analysis.SetDisplayOptions(display);
        AddSet(analysis);
        // A new set goes to the end of the run, so its index is the count less one. With the
        // sample run's single set at 0, the first set added here is found at 1.
        CAnalysis* copy = run->GetResultsSet(run->GetResultsSetCount() - 1)->GetAnalysis(0);
        if (parameters != nullptr)
            copy->SetParameters(parameters);
        // The results object is made empty, with no rows yet: the caller sizes its table and fills
        // it. A wrong TResults makes the dynamic_cast return null, which is why the callers assert
        // the pointer before they use it.
        copy->CreateResults();
        return dynamic_cast<TResults*>(copy->GetResults());
    }
    // A builder that answers a small grid and counts its calls.
    ResultGridBuilder Counting(int& calls, bool newBand = false, int columns = 2)
    {
        // The counter is captured by reference and the other two by value, so the int must outlive
        // the registered builder; the tests declare it before the CScopedResultGridBuilder. The
        // grid made has the probe column as well as the value columns asked for: columns = 3 gives
        // GetColumnCount() 4, which lets a test tell by width which builder made a grid.
        return [&calls, newBand, columns](const SResultGridContext& c, int, int, int) {
            ++calls;
            SResultGrid entry;
            entry.grid = MakeResultGrid(c, 2, columns);
            entry.startsNewBand = newBand;
            return entry;
        };
    }

    // image, painter and dc must stay in this order: each one is built on the one before it, and
    // destruction runs the other way round.
    QImage image;
    QPainter painter;
    CDC dc;
    CFont font;
    SResultGridContext context;
};

// Builder 2 serves the maximum/minimum analysis and only counts here. The option {0, 0, 2, 0}
// names kind 0, category 0 and analysis type 2 and ends in the 0 that switches them off: no grid
// comes back and the builder is not even called. The same entry for category 6 has no such effect.
TEST_F(ResultGridsTest, SetsSwitchedOffAreLeftOutButCategorySixAlwaysCounts)
{
    int maxMinCalls = 0;
    CScopedResultGridBuilder counted(2, Counting(maxMinCalls));
    job.options->ResultsSetOptions = {CResultsSetOption{0, 0, 2, 0}};
    EXPECT_TRUE(BuildResultGrids(context, true).empty());
    EXPECT_EQ(maxMinCalls, 0);

    // A second maximum/minimum analysis, this time in a set of category 6. Its option below ends
    // in 0 as well, yet it yields the one grid and the one call, while the run's own set stays
    // switched off.
    CMaximumMinimumAnalysis second;
    AddSet(second, 0, 6);
    job.options->ResultsSetOptions.push_back(CResultsSetOption{0, 6, 2, 0});
    EXPECT_EQ(BuildResultGrids(context, true).size(), 1u);
    EXPECT_EQ(maxMinCalls, 1);

    context.reportType = REPORT_GRAPH;
    EXPECT_TRUE(BuildResultGrids(context, true).empty()) << "a graph report has no result grids";
}

// Three builders of different widths stand in for codes 10, 19 and 2. The sets are added as F0,
// humidity, F0 behind the run's own maximum/minimum set, and the humidity grid asks for a new
// band. It is therefore moved behind the second F0 grid, while the others keep the order of their
// sets.
TEST_F(ResultGridsTest, EveryF0AnalysisAsksTheF0BuilderAndNewBandGridsGoLast)
{
    int f0Calls = 0;
    int humidityCalls = 0;
    int maxMinCalls = 0;
    CScopedResultGridBuilder f0(10, Counting(f0Calls, false, 3));
    CScopedResultGridBuilder humidity(19, Counting(humidityCalls, true, 4));
    CScopedResultGridBuilder maxMin(2, Counting(maxMinCalls, false, 5));
    CF0Analysis first;
    CF0Analysis second;
    CHumidityAnalysis wet;
    AddSet(first);
    AddSet(wet);
    AddSet(second);
    const std::vector<SResultGrid> grids = BuildResultGrids(context, true);
    EXPECT_EQ(f0Calls, 2);
    ASSERT_EQ(grids.size(), 4u);
    std::vector<int> columns;
    for (const SResultGrid& g : grids)
        columns.push_back(g.grid->GetColumnCount());
    // Each width is the column count given to Counting plus the probe column: 5 + 1 for
    // maximum/minimum, 3 + 1 for the two F0 grids, 4 + 1 for humidity. The widths alone prove the
    // order.
    EXPECT_EQ(columns, std::vector<int>({6, 4, 4, 5})) << "max/min, F0, F0, then humidity";
    EXPECT_TRUE(grids.back().startsNewBand);
}

// The value columns of a grid that stay visible.
std::vector<int> VisibleColumns(CReportGrid& grid)
{
    // Counting starts at column 1 because column 0 holds the probe labels. The numbers returned
    // are grid columns, so they compare directly with the positions used in the cell checks.
    std::vector<int> columns;
    for (int c = 1; c < grid.GetColumnCount(); ++c)
        if (grid.IsColumnVisible(c))
            columns.push_back(c);
    return columns;
}

std::string CellText(CReportGrid& grid, int row, int column)
{
    return std::string(grid.GetCell(row, column)->text.GetString());
}

// The grid has one block of eight value columns: maximum, its time, mean, deviation, standard
// deviation, minimum, its time, and the spread. A switch or a compaction hides a column and does
// not remove it, so the column count stays 1 + 8 in all the cases and only the visibility differs.
TEST_F(ResultGridsTest, MaximumMinimumColumnsFollowTheSwitchesAndTheCompaction)
{
    auto* display = dynamic_cast<CMaximumMinimumAnalysisDisplayOptions*>(maxMin.GetDisplayOptions());
    ASSERT_NE(display, nullptr);
    using D = CMaximumMinimumAnalysisDisplayOptions;
    struct SCase
    {
        const char* name;
        std::vector<int> switchedOff;
        bool dropMinimumTime;
        bool dropMinimum;
        std::vector<int> visible;
    };
    // The list contains the maximum's own switch too, so the case built from it asks for nothing
    // at all. The grid still keeps column 1 visible instead of ending up without a value column.
    const std::vector<int> everyOther = {D::kShowMaximumMeasurement, D::kShowTimeReachedMaximum,
                                         D::kShowMinimumMeasurement,  D::kShowTimeReachedMinimum,
                                         D::kShowDeviation,           D::kShowStandardDeviation,
                                         D::kShowMeanMeasurement};
    for (const SCase& c : {
             SCase{"all on; no spread without its flag", {}, false, false, {1, 2, 3, 4, 5, 6, 7}},
             SCase{"mean and deviation off", {D::kShowMeanMeasurement, D::kShowDeviation}, false, false,
                   {1, 2, 5, 6, 7}},
             SCase{"first compaction", {}, true, false, {1, 2, 3, 4, 5, 6}},
             SCase{"second compaction", {}, true, true, {1, 2, 3, 4, 5}},
             SCase{"everything off keeps the maximum", everyOther, false, false, {1}},
         }) {
        SCOPED_TRACE(c.name);
        // The display object is shared by all the cases, so the switches are put back to 1 first.
        // Without this, the mean and deviation switched off in the second case would stay off in
        // the third, and columns 3 and 4 would be missing there.
        for (int k = 0; k < D::kSwitches; ++k)
            display->SetSwitch(k, 1);
        for (int k : c.switchedOff)
            display->SetSwitch(k, 0);
        // The two flags narrow the grid from the right: dropMinimumTime hides column 7, and
        // dropMinimum with it hides column 6 as well, leaving {1, 2, 3, 4, 5}.
        context.dropMinimumTime = c.dropMinimumTime;
        context.dropMinimum = c.dropMinimum;
        const std::vector<SResultGrid> grids = BuildResultGrids(context, true);
        ASSERT_EQ(grids.size(), 1u);
        CReportGrid& grid = *grids[0].grid;
        EXPECT_NE(dynamic_cast<CRangeReportGrid*>(&grid), nullptr);
        ASSERT_EQ(grid.GetColumnCount(), 1 + 8) << "one block for the whole run";
        EXPECT_EQ(VisibleColumns(grid), c.visible);
    }
    context.dropMinimumTime = context.dropMinimum = false;
    // The last case left its switches off, so columns 2 to 6 are hidden in this grid. The checks
    // below still find headings and values in them: a hidden column is filled like a visible one,
    // and only its visibility tells whether it prints.
    const std::vector<SResultGrid> grids = BuildResultGrids(context, true);
    CReportGrid& grid = *grids[0].grid;
    // Three heading rows come first, so probe p (counted from 0) is in row 3 + p. Row 8 is
    // therefore the sixth probe, whose values are compared below with GetResult(5, 0).
    EXPECT_EQ(grid.GetRowCount(), 6 + 3);
    EXPECT_EQ(CellText(grid, 0, 0), "Probe");
    EXPECT_EQ(CellText(grid, 0, 1), "Maximum/Minimum");
    int top = 0, bottom = 0, left = 0, right = 0;
    // GetSpan reports the whole merged area that holds a cell. The title at row 0, column 1 runs
    // over the eight value columns and, since no zone captions need row 1, over rows 0 and 1.
    grid.GetSpan(0, 1, top, bottom, left, right);
    EXPECT_EQ(bottom, 1) << "without zone blocks the title covers the caption row";
    EXPECT_EQ(right, 8);
    const std::string unit = units.GetTemperatureUnitText();
    const std::vector<std::string> headings = {"Maximum\n(" + unit + ")", "Time of maximum\n(" + TimeUnitLabel(units) + ")",
                                               "Mean\n(" + unit + ")", "Above " + units.FormatTemperature(0.0) + "\n(" + unit + ")",
                                               "Standard\ndeviation", "Minimum\n(" + unit + ")"};
    for (std::size_t k = 0; k < headings.size(); ++k)
        EXPECT_EQ(CellText(grid, 2, 1 + static_cast<int>(k)), headings[k]) << k;
    const auto* results = dynamic_cast<CMaximumMinimumAnalysisResults*>(run->GetResultsSet(0)->GetAnalysis(0)->GetResults());
    ASSERT_NE(results, nullptr);
    EXPECT_EQ(CellText(grid, 3, 0), "#1 (" + unit + ")");
    EXPECT_EQ(CellText(grid, 8, 1), units.FormatTemperature(results->GetResult(5, 0)->GetMaximum(), true));
    EXPECT_EQ(CellText(grid, 8, 6), units.FormatTemperature(results->GetResult(5, 0)->GetMinimum(), true));
}

// A second run laid over the sample run: the same probes reading 30 degrees
// more, calculated with the run's set-up.
class OverlaidResultGridsTest : public ResultGridsTest
{
protected:
    void AddOverlay(bool multiLogger = false)
    {
        // The overlay is built like the sample run but reads 30 degrees more, so a value taken
        // from the wrong run shows at once. release() gives up this pointer's ownership when the
        // run is handed over; the tests reach the overlay again through run->GetOverlay(0).
        std::unique_ptr<CVekfile> overlay =
            MakeSampleRun(6, 600, [](int p, int i) { return SampleOvenReading(p, i, 600) + 30.0; }, true);
        overlay->m_bMultiLogger = multiLogger ? 1 : 0;
        // The base run's flag is set together with the overlay's, both before AddOverlay, so the
        // two runs agree on whether they are loggers of one set. A call without an argument sets
        // both to 0.
        run->m_bMultiLogger = multiLogger ? 1 : 0;
        run->AddOverlay(overlay.release(), true);
    }
    const CMaximumMinimumAnalysisResults* MaxMinOf(const CVekfile& which, int set = 0) const
    {
        // Reads the first analysis of the set, by default the maximum/minimum set at index 0 that
        // the sample run brings. Another kind of results gives null through the dynamic_cast.
        return dynamic_cast<const CMaximumMinimumAnalysisResults*>(which.GetResultsSet(set)->GetAnalysis(0)->GetResults());
    }
};

// The base run shows four of its probes (#1, #3, #4, #6) and the overlay all six, so the grid has
// 3 + 4 + 6 = 13 rows. The uneven lists make a mix-up of grid row, probe number and result row
// visible in both orders.
TEST_F(OverlaidResultGridsTest, EveryEnabledTemperatureProbeOfEveryRunInEitherOrder)
{
    AddOverlay();
    // The base run's probe 2 is switched off and its probe 5 measures
    // humidity: neither takes a row.
    run->GetProbeResult(1)->SetEnabled(0);
    run->GetProbeResult(4)->SetMeasurementType(3);
    // The run is calculated again because probe 5 no longer counts as a temperature probe. Its
    // switched-off probe 2, on the other hand, keeps a row in the results, so result rows and
    // printed rows are not the same numbers.
    run->CalculateRun(true, false, 99);
    const std::string unit = " (" + units.GetTemperatureUnitText() + ")";
    const CMaximumMinimumAnalysisResults* base = MaxMinOf(*run);
    const CMaximumMinimumAnalysisResults* overlay = MaxMinOf(*run->GetOverlay(0));
    ASSERT_NE(overlay, nullptr);

    // With sortBy 1 the runs follow one another: the base run takes rows 3 to 6 and the overlay
    // rows 7 to 12. The one gap lies under row 6, where the run changes.
    context.sortBy = 1;
    std::vector<SResultGrid> grids = BuildResultGrids(context, true);
    ASSERT_EQ(grids.size(), 1u);
    CReportGrid* grid = grids[0].grid.get();
    ASSERT_EQ(grid->GetRowCount(), 3 + 4 + 6);
    const std::vector<std::string> byRun = {"#1", "#3", "#4", "#6"};
    for (std::size_t i = 0; i < byRun.size(); ++i)
        EXPECT_EQ(CellText(*grid, 3 + static_cast<int>(i), 0), byRun[i] + unit);
    EXPECT_EQ(CellText(*grid, 7, 0), "#1" + unit + " (run 1)");
    EXPECT_EQ(CellText(*grid, 12, 0), "#6" + unit + " (run 1)");
    // Row 5 is the base run's probe 4: its row 2 among the temperature
    // probes is 3 (probe 2 is switched off, not left out of the results).
    EXPECT_EQ(CellText(*grid, 5, 1), units.FormatTemperature(base->GetResult(3, 0)->GetMaximum(), true));
    EXPECT_EQ(CellText(*grid, 12, 1), units.FormatTemperature(overlay->GetResult(5, 0)->GetMaximum(), true));
    EXPECT_TRUE(grid->HasRowGap(6)) << "a gap between the runs";
    EXPECT_FALSE(grid->HasRowGap(7));

    // With sortBy 0 the rows go by probe number, the base run's probe before the overlay's. Where
    // the base run shows no such probe, the overlay's stands alone, as #2 does in row 5; the full
    // order is #1, #1, #2, #3, #3, #4, #4, #5, #6, #6.
    context.sortBy = 0;
    grids = BuildResultGrids(context, true);
    grid = grids[0].grid.get();
    ASSERT_EQ(grid->GetRowCount(), 3 + 4 + 6);
    const std::vector<std::string> byNumber = {"#1", "#1 (run 1)", "#2 (run 1)", "#3", "#3 (run 1)", "#4"};
    for (std::size_t i = 0; i < byNumber.size(); ++i) {
        std::string expected = byNumber[i];
        // The unit belongs right behind the probe number and already starts with a blank. So "#1
        // (run 1)" takes it before its first blank and ends with the run, while "#3", which has no
        // blank, takes it at the end.
        expected.insert(expected.find(' ') == std::string::npos ? expected.size() : expected.find(' '), unit);
        EXPECT_EQ(CellText(*grid, 3 + static_cast<int>(i), 0), expected) << i;
    }
    EXPECT_EQ(CellText(*grid, 4, 1), units.FormatTemperature(overlay->GetResult(0, 0)->GetMaximum(), true))
        << "the overlay's probe 1 reads the overlay's results";
    // Row 6 is the base run's probe 3. Its values are in result row 2, although it is only the
    // second probe the base run prints, because the switched-off probe 2 is still counted there.
    EXPECT_EQ(CellText(*grid, 6, 1), units.FormatTemperature(base->GetResult(2, 0)->GetMaximum(), true));
    EXPECT_TRUE(grid->HasRowGap(4)) << "after both probes 1";
    EXPECT_TRUE(grid->HasRowGap(5)) << "after the overlay's probe 2 alone";
    EXPECT_FALSE(grid->HasRowGap(3));
    EXPECT_FALSE(grid->HasRowGap(12)) << "nothing under the last row";
}

// The per-probe index and chill tables list the overlay's probes too, each
// row with the results of the run that holds the probe, in either order.
TEST_F(OverlaidResultGridsTest, IndexAndChillTablesReadEachProbesOwnRun)
{
    AddOverlay();
    CVekfile* overlay = run->GetOverlay(0);
    ASSERT_NE(overlay, nullptr);
    run->GetRecipe()->AddAnalysisParameters(new CHWIAnalysisParameters);
    // The same two sets in both runs: heat work 100 + p in the base run and
    // 200 + p in the overlay; fall times of p and 10 + p minutes.
    int hwiSet = -1;
    // The builders take one set index and look it up in the run of each printed probe. Both runs
    // must therefore hold the same set at the same index, and the assertions in the loop check
    // that the two runs stay in step.
    int chillSet = -1;
    for (CVekfile* which : {run.get(), overlay}) {
        SCOPED_TRACE(which == overlay ? "overlay" : "base");
        // The values encode run and probe: 103 can only be the base run's fourth probe and 203
        // only the overlay's. Reading another run's table would put the wrong hundred in the cell.
        const double base = which == overlay ? 200.0 : 100.0;
        CHWIAnalysis hwi;
        hwi.SetDisplayOptions(new CHWIAnalysisDisplayOptions);
        CResultsSet indexSet;
        indexSet.AddAnalysis(&hwi);
        which->AddResultsSet(indexSet);
        const int i = which->GetResultsSetCount() - 1;
        ASSERT_TRUE(hwiSet < 0 || hwiSet == i);
        hwiSet = i;
        CAnalysis* copy = which->GetResultsSet(i)->GetAnalysis(0);
        copy->CreateResults();
        auto* heat = dynamic_cast<CHWIAnalysisResults*>(copy->GetResults());
        ASSERT_NE(heat, nullptr);
        heat->ResetTable(6, 1);
        for (int p = 0; p < 6; ++p) {
            heat->GetEntry(p, 0)->SetValid(1);
            heat->GetEntry(p, 0)->SetHeatWork(base + p);
        }

        CRiseFallAnalysis chill;
        chill.SetDisplayOptions(new CAnalysisDisplayOptions);
        CResultsSet chillSetCopy;
        // Kind 1 with category 3 marks the set that BuildChillGrid prints. The analysis in it is
        // an ordinary rise/fall analysis, of which this grid shows the fall times.
        chillSetCopy.SetKind(1);
        chillSetCopy.SetCategory(3);
        chillSetCopy.AddAnalysis(&chill);
        which->AddResultsSet(chillSetCopy);
        chillSet = which->GetResultsSetCount() - 1;
        CAnalysis* fall = which->GetResultsSet(chillSet)->GetAnalysis(0);
        auto* parameters = new CRiseFallAnalysisParameters;
        CRiseFallRange range;
        range.SetName("Blast");
        range.SetHigh(60.0);
        range.SetLow(5.0);
        parameters->AddRange(range);
        fall->SetParameters(parameters);
        fall->CreateResults();
        auto* falls = dynamic_cast<CRiseFallAnalysisResults*>(fall->GetResults());
        ASSERT_NE(falls, nullptr);
        falls->ResetTable(6, 1);
        for (int p = 0; p < 6; ++p)
            falls->GetResult(p, 0)->SetFallTime(CMilliseconds((which == overlay ? 10 + p : p) * 60000LL));
    }
    auto heatText = [this](double value) { return CString(units.FormatValue(value, 0).c_str()); };
    auto fallText = [this](int minutes) { return CString(units.FormatTime(CMilliseconds(minutes * 60000LL)).c_str()); };
    // Each case names one row and what must stand in it. Run after run, base probe p is in row 3 +
    // p and overlay probe p in row 9 + p. By number they alternate at 3 + 2p and 4 + 2p, so row 4
    // is the overlay's #1 (200, 10 minutes) and row 5 the base run's #2 (101, 1 minute).
    struct SCase
    {
        int sortBy;
        int row;
        const char* label;
        double heat;
        int fallMinutes;
    };
    // Run after run: the overlay's probes from row 9; by probe number each
    // base probe is followed by the overlay's.
    const SCase cases[] = {{1, 3, "#1", 100.0, 0},        {1, 8, "#6", 105.0, 5},
                           {1, 9, "#1", 200.0, 10},       {1, 14, "#6", 205.0, 15},
                           {0, 4, "#1", 200.0, 10},       {0, 5, "#2", 101.0, 1}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.sortBy) + " row " + std::to_string(c.row));
        context.sortBy = c.sortBy;
        SResultGrid heat = BuildHWIGrid(context, hwiSet, 0, 8);
        SResultGrid chill = BuildChillGrid(context, chillSet, 0, 0);
        ASSERT_NE(heat.grid, nullptr);
        ASSERT_NE(chill.grid, nullptr);
        for (CReportGrid* grid : {heat.grid.get(), chill.grid.get()}) {
            ASSERT_EQ(grid->GetRowCount(), 3 + 12) << "every probe of both runs";
            // Find must answer 0, which means the text begins with the label. The unit and the run
            // suffix that may follow are left open here.
            EXPECT_EQ(grid->GetCell(c.row, 0)->text.Find(c.label), 0) << grid->GetCell(c.row, 0)->text.GetString();
        }
        EXPECT_EQ(heat.grid->GetCell(c.row, 1)->text, heatText(c.heat));
        EXPECT_EQ(chill.grid->GetCell(c.row, 1)->text, fallText(c.fallMinutes));
    }
}

// The lethality analysis's results worked out: six probes, one window and
// one set, probe p's F time the milliseconds given.
void FillF0Results(CAnalysis& analysis, const std::function<long long(int)>& milliseconds)
{
    // The results object must exist before its tables can be sized. A failed ASSERT returns from
    // this helper alone and the calling test runs on, so a wrong type shows up again in the test's
    // own cell checks.
    analysis.CreateResults();
    auto* results = dynamic_cast<CF0AnalysisResults*>(analysis.GetResults());
    ASSERT_NE(results, nullptr);
    // The table is addressed as probe, window, set: six probes in one window with one set of
    // parameters. Entry (p, 0, 0) is the one behind the first F0 value of probe p.
    results->ResizeTables(6, 1, 1);
    for (int p = 0; p < 6; ++p) {
        CF0Result* r = results->GetResultAt(p, 0, 0);
        r->SetValid(1);
        r->SetFTime(CMilliseconds(milliseconds(p)));
    }
}

// The lethality table lists the overlay's probes too, each row with the F0
// of the run that holds the probe, in either order.
TEST_F(OverlaidResultGridsTest, TheF0TableReadsEachProbesOwnRun)
{
    AddOverlay();
    CVekfile* overlay = run->GetOverlay(0);
    ASSERT_NE(overlay, nullptr);
    // The parameters go into the base run's recipe only, whereas the results sets are added to
    // both runs below.
    run->GetRecipe()->AddAnalysisParameters(new CF0AnalysisParameters);
    // F0 of p minutes in the base run and 10 + p in the overlay.
    int f0Set = -1;
    CF0Analysis analyses[2];
    for (CVekfile* which : {run.get(), overlay}) {
        SCOPED_TRACE(which == overlay ? "overlay" : "base");
        CF0Analysis& f0 = analyses[which == overlay ? 1 : 0];
        f0.SetDisplayOptions(new CF0AnalysisDisplayOptions);
        CResultsSet set;
        set.AddAnalysis(&f0);
        which->AddResultsSet(set);
        const int i = which->GetResultsSetCount() - 1;
        ASSERT_TRUE(f0Set < 0 || f0Set == i);
        f0Set = i;
        FillF0Results(*which->GetResultsSet(i)->GetAnalysis(0),
                      [which, overlay](int p) { return (which == overlay ? 10 + p : p) * 60000LL; });
    }
    struct SCase
    {
        int sortBy;
        int row;
        const char* label;
        int minutes;
    };
    // The minutes follow from the row: run after run, the overlay's probe 6 is in row 9 + 5 = 14
    // with 10 + 5 = 15 minutes; by number, row 5 is the base run's probe 2 with 1 minute. The
    // results hold milliseconds (15 x 60,000) and the grid prints minutes with two decimals.
    const SCase cases[] = {{1, 3, "#1", 0}, {1, 8, "#6", 5}, {1, 9, "#1", 10}, {1, 14, "#6", 15},
                           {0, 4, "#1", 10}, {0, 5, "#2", 1}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.sortBy) + " row " + std::to_string(c.row));
        context.sortBy = c.sortBy;
        SResultGrid f0 = BuildF0Grid(context, f0Set, 0, 10);
        ASSERT_NE(f0.grid, nullptr);
        ASSERT_EQ(f0.grid->GetRowCount(), 3 + 12) << "every probe of both runs";
        EXPECT_EQ(f0.grid->GetCell(c.row, 0)->text.Find(c.label), 0) << f0.grid->GetCell(c.row, 0)->text.GetString();
        EXPECT_EQ(f0.grid->GetCell(c.row, 1)->text, CString(units.FormatValue(c.minutes, 2).c_str()));
    }
}

// With the cook value shown, its column is headed by its set's name, its
// reference temperature and z in the user's unit, as on screen, and each
// ratio is the cook value's time over that F0's in whole milliseconds (0
// against an F0 of 0).
TEST_F(ResultGridsTest, TheCookValueIsHeadedByItsSetAndRatedAgainstEachF0)
{
    // The recipe gets two parameter blocks of the same class, told apart by their type code: the
    // plain one for the F0 analysis and one of the cook value type for the second analysis in the
    // set. Both analyses sit in one set, so they share one grid.
    auto* f0Parameters = new CF0AnalysisParameters;
    run->GetRecipe()->AddAnalysisParameters(f0Parameters);
    auto* cookParameters = new CF0AnalysisParameters;
    cookParameters->SetType(CF0AnalysisParameters::kCookValueTypeCode);
    cookParameters->SetDefaultLethalityParameters(1, CF0AnalysisParameters::kCookValueTypeCode);
    run->GetRecipe()->AddAnalysisParameters(cookParameters);
    // The default parameters bring exactly one set of lethality values. The F0 part therefore
    // takes one pair of columns, which puts the cook value in column 3 and its ratio in column 4.
    ASSERT_EQ(f0Parameters->GetLethalityParametersCount(), 1);
    CF0Analysis f0;
    f0.SetDisplayOptions(new CF0AnalysisDisplayOptions);
    CF0Analysis cook;
    cook.SetType(CF0AnalysisParameters::kCookValueTypeCode);
    cook.SetDisplayOptions(new CF0AnalysisDisplayOptions);
    CResultsSet set;
    set.AddAnalysis(&f0);
    set.AddAnalysis(&cook);
    run->AddResultsSet(set);
    const int f0Set = run->GetResultsSetCount() - 1;
    // Probe p: an F0 of p x 1,000 ms, a cook value of 3,000 ms.
    FillF0Results(*run->GetResultsSet(f0Set)->GetAnalysis(0), [](int p) { return p * 1000LL; });
    FillF0Results(*run->GetResultsSet(f0Set)->GetAnalysis(1), [](int) { return 3000LL; });
    // The cook value's columns depend on this global option, which reaches the builder only
    // through context.globalOptions; the fixture's constructor leaves that pointer alone.
    options.SetShowF0CookValue(1);
    context.globalOptions = &options;
    struct SCase
    {
        int unit;  // the formatter's: 0 °C, 1 °F
        const char* name;
        const char* title;
    };
    // 100 °C converts to 212 °F with the offset of 32, but z is a temperature difference and only
    // scales: 33 x 1.8 = 59.40. With an empty name the heading starts at its bracket, with no
    // blank in front.
    const SCase cases[] = {
        {0, "Cook value", "Cook value (100.00, z 33.00)"},
        {1, "Cook value", "Cook value (212.00, z 59.40)"},
        {0, "", "(100.00, z 33.00)"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.title);
        // Unit and name are changed on the live objects and the grid is built anew for each case,
        // so the heading must be put together from the current unit and the recipe's current name
        // at build time.
        units.SetTemperatureUnit(c.unit);
        cookParameters->SetLethalityName(0, c.name);
        SResultGrid grid = BuildF0Grid(context, f0Set, 0, 10);
        ASSERT_NE(grid.grid, nullptr);
        // The probe column, F0 and decimal reductions, the cook value and
        // its ratio.
        ASSERT_EQ(grid.grid->GetColumnCount(), 5);
        EXPECT_EQ(CellText(*grid.grid, 1, 3), c.title);
        // 3,000 ms are 0.05 minutes. The ratio divides by probe p's F0 of p x 1,000 ms: row 3 (p =
        // 0) would divide by zero and prints 0, row 6 gives 3,000 / 3,000 = 1 and row 7 gives
        // 3,000 / 4,000 = 0.75.
        EXPECT_EQ(CellText(*grid.grid, 3, 3), units.FormatValue(0.05, 2));
        EXPECT_EQ(CellText(*grid.grid, 3, 4), units.FormatValue(0.0, 4)) << "against an F0 of 0";
        EXPECT_EQ(CellText(*grid.grid, 6, 4), units.FormatValue(1.0, 4));
        EXPECT_EQ(CellText(*grid.grid, 7, 4), units.FormatValue(0.75, 4));
    }
}

// A survey run compared with its reference runs prints its own probes
// alone in a run report; on screen every overlay keeps the visibility it
// had. Another run prints its overlays' probes too.
TEST_F(OverlaidResultGridsTest, ASurveyRunsReportGridsListTheSurveyedRunAlone)
{
    AddOverlay();
    // Of the two overlays the second is hidden before anything is built. An ordinary run then
    // prints its own six probes and the six of the visible overlay, 3 + 12 rows, and not 3 + 18.
    AddOverlay();
    run->SetOverlayVisible(1, 0);   // hidden on screen
    run->CalculateRun(true, false, 99);
    struct SCase
    {
        int runType;
        int reportType;
        int rows;
    };
    // Run types 6 and 7 leave the overlays out in the reports tried here, so the grid keeps 3 + 6
    // rows. Type 0 under the same standard report is the counter-example that prints the visible
    // overlay.
    const SCase cases[] = {
        {6, REPORT_STANDARD, 3 + 6},           {7, REPORT_STANDARD, 3 + 6},
        {7, REPORT_RESULTS_BAKE_CHART, 3 + 6}, {0, REPORT_STANDARD, 3 + 12},
    };
    for (const SCase& c : cases) {
        for (const int sortBy : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "run type " << c.runType << ", report " << c.reportType
                                            << ", SortBy " << sortBy);
            run->SetRunType(c.runType);
            context.reportType = c.reportType;
            context.sortBy = sortBy;
            const std::vector<SResultGrid> grids = BuildResultGrids(context, true);
            ASSERT_FALSE(grids.empty());
            EXPECT_EQ(grids[0].grid->GetRowCount(), c.rows);
            // Row 8 is the base run's sixth probe only if its rows stand together. With the
            // overlay mixed in by number, row 8 = 4 + 2 x 2 is the overlay's probe 3, so that
            // combination is left out of the check.
            if (c.rows == 3 + 6 || sortBy == 1) {
                EXPECT_EQ(CellText(*grids[0].grid, 8, 1),
                          units.FormatTemperature(MaxMinOf(*run)->GetResult(5, 0)->GetMaximum(), true))
                    << "the base run's last probe";
            }
            // Whatever the builder does to leave overlays out, it must not show afterwards: the
            // first overlay is still visible and the second still hidden, in the cases that print
            // the overlay and in those that do not.
            EXPECT_TRUE(run->IsOverlayVisible(0));
            EXPECT_FALSE(run->IsOverlayVisible(1));
        }
    }
}

// With a calculation per zone the eight columns repeat for each of the sample oven's four zones, 1
// + 8 x 4 = 33 columns in all. Block b starts at column 1 + 8b, where its caption stands, and ends
// with its spread column 8 + 8b.
TEST_F(OverlaidResultGridsTest, PerZoneBlocksWithTheirCaptionsAndOneSpreadCellARun)
{
    auto* parameters = new CMaximumMinimumAnalysisParameters;
    parameters->GetZoneCalculation().SetCalculationType(CZoneCalculation::typePerZone);
    run->GetRecipe()->AddAnalysisParameters(parameters);
    CResultsSet* set = run->GetResultsSet(0);
    set->GetAnalysis(0)->SetFlags(0xC3);   // maximum, minimum, spread, delta T
    // The run is calculated with the new parameters and flags before the overlay is laid over it,
    // since AddOverlay hands the run's set-up on to the overlay.
    run->CalculateRun(true, false, 99);
    AddOverlay();
    context.sortBy = 1;
    const std::vector<SResultGrid> grids = BuildResultGrids(context, true);
    ASSERT_EQ(grids.size(), 1u);
    auto* grid = dynamic_cast<CRangeReportGrid*>(grids[0].grid.get());
    ASSERT_NE(grid, nullptr);
    const int blocks = run->GetOven()->GetZoneCount(0, 1);
    ASSERT_EQ(blocks, 4);
    ASSERT_EQ(grid->GetColumnCount(), 1 + 8 * blocks);
    for (int b = 0; b < blocks; ++b) {
        CString caption;
        run->GetOven()->GetZoneLabel(caption, b, 0, 1);
        EXPECT_EQ(grid->GetCell(1, 1 + 8 * b)->text, caption) << b;
        // A gap follows the last column of a block only if another block comes after it: columns
        // 8, 16 and 24 have one, column 32 does not.
        EXPECT_EQ(grid->HasColumnGap(8 + 8 * b) != 0, b + 1 < blocks) << b;
        EXPECT_TRUE(grid->IsColumnVisible(8 + 8 * b)) << "the spread column shows";
    }
    int top = 0, bottom = 0, left = 0, right = 0;
    grid->GetSpan(0, 1, top, bottom, left, right);
    EXPECT_EQ(bottom, 0) << "the title leaves the caption row to the zones";
    // The spread of each run merged down over its rows, with its bracket
    // wherever the run's highest and lowest probe differ.
    for (const int first : {3, 9}) {
        grid->GetSpan(first, 8, top, bottom, left, right);
        EXPECT_EQ(top, first);
        EXPECT_EQ(bottom, first + 5);
    }
    EXPECT_GT(grid->GetRangeCount(), 0);
    // The overlay reads 30 degrees more at each probe, which leaves the distance between its
    // highest and lowest probe as it is in the base run. A block therefore has a bracket for both
    // runs or for neither, and the total is even.
    EXPECT_EQ(grid->GetRangeCount() % 2, 0) << "one bracket a run in each block that has one";

    // By probe number the rows of a run are no longer next to each other, so there is no stretch
    // of rows that one merged spread cell could cover. The column is hidden, though the analysis
    // still calculates the spread.
    context.sortBy = 0;
    const std::vector<SResultGrid> byNumber = BuildResultGrids(context, true);
    EXPECT_FALSE(byNumber[0].grid->IsColumnVisible(8)) << "no spread with the runs' probes mixed";
}

// The reflow summary of a run with an overlay: the overlay's probes read
// its own peaks, and each run gets its own spread cell over its rows.
TEST_F(OverlaidResultGridsTest, ReflowSummaryReadsEachRunsOwnPeaksAndSpread)
{
    // The summary grid needs a reflow recipe, so the run's recipe is replaced before the set is
    // added. The set itself is found by kind 1 and category 1.
    run->GetProcessFile()->SetRecipe(new CReflowRecipe, 1);
    CMaximumMinimumAnalysis peaks;
    peaks.SetDisplayOptions(new CMaximumMinimumAnalysisDisplayOptions);
    CResultsSet set;
    set.SetKind(1);
    set.SetCategory(1);
    set.SetDisplayOptions(new CReflowAnalysisDisplayOptions, 1);
    set.AddAnalysis(&peaks);
    run->AddResultsSet(set);
    const int setIndex = run->GetResultsSetCount() - 1;
    // The overlay comes after the set: AddOverlay with true gives it the run's sets, so the new
    // set is at the same index in both runs. The loop below asserts this before it fills the
    // results.
    AddOverlay();
    // Peaks of 200 + p in the base run and 230 + p in the overlay.
    for (CVekfile* which : {run.get(), run->GetOverlay(0)}) {
        ASSERT_GT(which->GetResultsSetCount(), setIndex);
        CAnalysis* copy = which->GetResultsSet(setIndex)->GetAnalysis(0);
        ASSERT_NE(copy, nullptr);
        copy->CreateResults();
        auto* results = dynamic_cast<CMaximumMinimumAnalysisResults*>(copy->GetResults());
        ASSERT_NE(results, nullptr);
        // The table is sized to six probes and one group, and then filled entry by entry. The
        // overlay's first entry is invalid although it holds a maximum of 230, so the grid has to
        // go by the valid flag and not by the number.
        results->Reset(6, 1);
        for (int p = 0; p < 6; ++p) {
            CMaximumMinimumResult entry;
            // The overlay's first probe found no peak.
            entry.SetValid(which == run.get() || p > 0 ? 1 : 0);
            entry.SetMaximum((which == run.get() ? 200.0 : 230.0) + p);
            results->SetResult(p, 0, entry);
        }
    }
    context.sortBy = 1;
    SResultGrid built = BuildReflowSummaryGrid(context, setIndex, -1, -1);
    ASSERT_NE(built.grid, nullptr);
    CReportGrid& grid = *built.grid;
    ASSERT_EQ(grid.GetRowCount(), 3 + 12) << "every probe of both runs";
    // Without profile zones the summary block starts at column 1. Counted from 0 within the block,
    // the peak is its column 8 and the spread its column 10.
    constexpr int kPeak = 1 + 8;
    constexpr int kSpread = 1 + 10;
    EXPECT_EQ(CellText(grid, 3, kPeak), units.FormatTemperature(200.0));
    EXPECT_EQ(CellText(grid, 8, kPeak), units.FormatTemperature(205.0));
    EXPECT_EQ(CellText(grid, 10, kPeak), units.FormatTemperature(231.0)) << "the overlay's probe 2";
    const std::string invalid = units.GetInvalidValueText();
    EXPECT_EQ(CellText(grid, 9, kPeak), invalid) << "the overlay's probe 1 found no peak";
    // One probe without a peak is enough to make its run's spread invalid, although the other five
    // overlay probes have peaks. The base run's spread in row 3 is not affected.
    EXPECT_EQ(CellText(grid, 9, kSpread), invalid) << "so its run has no spread";
    EXPECT_NE(CellText(grid, 3, kSpread), invalid);
    int top = 0, bottom = 0, left = 0, right = 0;
    for (const int first : {3, 9}) {
        grid.GetSpan(first, kSpread, top, bottom, left, right);
        EXPECT_EQ(top, first);
        EXPECT_EQ(bottom, first + 5) << "one spread cell a run";
    }
}

// With the multi-logger flag on both runs, the overlay is one more logger of the same set. The
// first row of each logger carries a number box, 1 for the base run and 2 for the overlay, in
// place of the "(run 1)" text that an ordinary overlay's labels show.
TEST_F(OverlaidResultGridsTest, TheLoggersOfAMultiLoggerRunShowTheirBadges)
{
    AddOverlay(true);
    context.reportType = REPORT_STANDARD;
    const std::vector<SResultGrid> grids = BuildResultGrids(context, true);
    ASSERT_EQ(grids.size(), 1u);
    CReportGrid& grid = *grids[0].grid;
    ASSERT_EQ(grid.GetRowCount(), 3 + 12);
    for (const int row : {3, 9}) {
        const SCellInfo* cell = grid.GetCell(row, 0);
        EXPECT_EQ(cell->kind, REPORT_CELL_NUMBER_BOX) << row;
        EXPECT_EQ(cell->number, row == 3 ? 1 : 2);
        EXPECT_EQ(cell->text.Find("(run"), -1) << "a logger of the set carries no run suffix";
    }
}

// Three label rows are asked for while the third probe is switched off, so they go to probes 1, 2
// and 4: a skipped probe uses up no row. Probe type 7 is labelled by name instead of by number.
TEST_F(ResultGridsTest, ProbeLabelsLeaveOutSwitchedOffAndOtherProbesAndCutLongOnes)
{
    run->GetProbeResult(0)->SetProbeType(7);
    run->GetProbeResult(1)->SetLabel(CString(std::string(60, 'x').c_str()));
    run->GetProbeResult(2)->SetEnabled(0);
    std::unique_ptr<CReportGrid> grid = MakeResultGrid(context, 3, 1);
    SProbeLabelCells cells;
    cells.firstRow = 3;
    cells.count = 3;
    cells.units = &units;
    cells.run = run.get();
    AddProbeLabelCells(*grid, cells);
    const std::string unit = " (" + units.GetTemperatureUnitText() + ")";
    EXPECT_EQ(CellText(*grid, 3, 0), "Built-in sensor" + unit);
    EXPECT_EQ(CellText(*grid, 4, 0).substr(0, 4), "#2 (");
    // The cell keeps the long label text and gets a limit of 50 characters for drawing. The cut is
    // made when the cell is drawn and not in the stored text.
    EXPECT_EQ(grid->GetCell(4, 0)->maxChars, 50) << "drawn cut at 50 characters, with an ellipsis";
    EXPECT_EQ(CellText(*grid, 5, 0), "#4" + unit) << "probe 3 is switched off";
    // Centred in a width: the odd blank goes behind.
    cells.padWidth = static_cast<int>(("#4" + unit).size()) + 3;
    AddProbeLabelCells(*grid, cells);
    EXPECT_EQ(CellText(*grid, 5, 0), " #4" + unit + "  ");
    // The last argument is what the gaps are worked out with: with one run there is nothing to
    // separate, so the call answers 1 and sets no gap.
    EXPECT_EQ(SetProbeGroupGaps(*grid, 3, 1, 0, 3, run.get(), 7), 1) << "one run: no gaps";
    EXPECT_FALSE(grid->HasRowGap(3));
}


bool IsAlarmMarked(CReportGrid& grid, int row, int column)
{
    // Looks at the alarm highlight alone. A cell that only carries the warning highlight
    // REPORT_STYLE_HIGHLIGHT_B counts as not marked here.
    return (grid.GetCell(row, column)->styleFlags & REPORT_STYLE_HIGHLIGHT_A) != 0;
}

// Each level takes two columns, the time above or below it and the time at which it was reached:
// level 1 has columns 1 and 2, level 2 has 3 and 4. The two alarm flags are tested separately,
// because each may mark only the column whose limit was broken.
TEST_F(ResultGridsTest, TimeAtLevelGridShowsEachLevelsTimesAndMarksTheirLimits)
{
    CTimeAtMeasurementAnalysis timeAt;
    auto* display = new CTimeAtMeasurementAnalysisDisplayOptions;
    auto* parameters = new CTimeAtMeasurementAnalysisParameters;
    // The second argument tells the direction, 1 for above and 0 for below, and the -1 makes the
    // level count in all zones.
    parameters->AddLevel(150.0, 1, -1);
    parameters->AddLevel(50.0, 0, -1);
    auto* results = AddSetWithResults<CTimeAtMeasurementAnalysisResults>(timeAt, display, parameters);
    ASSERT_NE(results, nullptr);
    CAnalysis* analysis = run->GetResultsSet(1)->GetAnalysis(0);
    // Entries are addressed as probe, level, zone. Only probes 1 and 3 get valid results for level
    // 1, so row 4 shows how an entry without a result prints.
    results->Reset(6, 2, 1);
    CTimeAtMeasurementResult long90;
    long90.SetValid(1);
    long90.SetTime(CMilliseconds(90000));
    long90.SetFirstTime(CMilliseconds(30000));
    long90.AddAlarmFlags(CTimeAtMeasurementAnalysisResults::alarmAboveTooLong);
    results->SetResult(0, 0, 0, long90);
    // A copy with the same times and another alarm. The flags have to be cleared first: they add
    // up, and the copied "too long" flag would mark column 1 of row 5 as well.
    CTimeAtMeasurementResult late = long90;
    late.ClearAlarmFlags();
    late.AddAlarmFlags(CTimeAtMeasurementAnalysisResults::alarmReachedTooLate);
    results->SetResult(2, 0, 0, late);
    for (int level = 0; level < 2; ++level) {
        display->AddShowTimeAboveBelow(1);
        display->AddShowTimeReached(level == 0 ? 1 : 0);   // level 2's time reached is switched off
    }
    // A null builder switches off the grid of the run's own maximum/minimum set. The list then
    // holds the tested grid alone, which is why grids[0] can be used without a search.
    CScopedResultGridBuilder noMaxMin(2, nullptr);

    const std::vector<SResultGrid> grids = BuildResultGrids(context, true);
    ASSERT_EQ(grids.size(), 1u);
    CReportGrid& grid = *grids[0].grid;
    ASSERT_EQ(grid.GetColumnCount(), 1 + 4);
    const std::string degrees = units.FormatTemperature(150.0) + units.GetTemperatureUnitText();
    // The position is checked too: five characters stand in front of "above" in the heading,
    // followed by the level with its unit.
    EXPECT_EQ(grid.GetCell(2, 1)->text.Find(("above " + degrees).c_str()), 5) << grid.GetCell(2, 1)->text;
    EXPECT_NE(grid.GetCell(2, 2)->text.Find(("reach " + degrees).c_str()), -1) << grid.GetCell(2, 2)->text;
    EXPECT_NE(grid.GetCell(2, 3)->text.Find("below"), -1) << "level 2 is a below level";
    EXPECT_EQ(grid.GetCell(3, 1)->text, CString(units.FormatTime(CMilliseconds(90000)).c_str()));
    EXPECT_EQ(grid.GetCell(3, 2)->text, CString(units.FormatTime(CMilliseconds(30000)).c_str()));
    EXPECT_TRUE(grid.GetCell(4, 1)->text.IsEmpty()) << "an invalid result leaves its cells empty";
    struct SMark
    {
        int row;
        int column;
        bool marked;
    };
    for (const SMark& m : {SMark{3, 1, true}, SMark{3, 2, false}, SMark{5, 1, false}, SMark{5, 2, true}})
        EXPECT_EQ(IsAlarmMarked(grid, m.row, m.column), m.marked) << m.row << "," << m.column;
    EXPECT_TRUE(grid.IsColumnVisible(3));
    EXPECT_FALSE(grid.IsColumnVisible(4));

    // Hiding the last visible column does not leave an empty frame behind: once no level shows
    // anything, the builder returns no grid and the driver adds none to the list.
    for (int level = 0; level < 2; ++level) {
        display->SetShowTimeAboveBelow(level, 0);
        display->SetShowTimeReached(level, 0);
    }
    EXPECT_TRUE(BuildResultGrids(context, true).empty()) << "every level switched off";
    analysis->SetParameters(new CTimeAtMeasurementAnalysisParameters);
    EXPECT_TRUE(BuildResultGrids(context, true).empty()) << "no level, no grid";
}

// Two ranges of heated zones give two blocks of five columns: steepest rise, its time, steepest
// fall, its time, and the overall slope. Only the second range gets a result, for the first probe,
// so values that land in the wrong block are noticed.
TEST_F(ResultGridsTest, SlopeGridPerZoneWithItsLimitMarks)
{
    CSlopeAnalysis slope;
    auto* display = new CSlopeAnalysisDisplayOptions;
    auto* parameters = new CSlopeAnalysisParameters;
    parameters->GetZoneCalculation().SetCalculationType(CZoneCalculation::typeRanges);
    // The range list is emptied before the two ranges are added, so the grid has exactly these two
    // blocks. The numbers are heated zones counted from 0: the first range covers two of them, the
    // second only one.
    parameters->GetZoneCalculation().ClearRanges();
    parameters->GetZoneCalculation().AddRange(0, 1);
    parameters->GetZoneCalculation().AddRange(2, 2);
    auto* results = AddSetWithResults<CSlopeAnalysisResults>(slope, display, parameters);
    ASSERT_NE(results, nullptr);
    results->ResetTable(6, 2);
    CSlopeResult steep;
    steep.SetValid(1);
    steep.SetSteepestRise(0.002);   // per millisecond
    steep.SetSteepestRiseTime(CMilliseconds(60000));
    steep.SetSteepestFall(-0.001);
    steep.SetSteepestFallTime(CMilliseconds(240000));
    steep.SetOverallSlope(0.0005);
    steep.AddAlarmFlags(CSlopeAnalysisResults::alarmRiseAbove | CSlopeAnalysisResults::alarmFallBefore);
    results->SetSlopeResult(0, 1, steep);
    CScopedResultGridBuilder noMaxMin(2, nullptr);

    std::vector<SResultGrid> grids = BuildResultGrids(context, true);
    ASSERT_EQ(grids.size(), 1u);
    CReportGrid& grid = *grids[0].grid;
    ASSERT_EQ(grid.GetColumnCount(), 1 + 2 * 5);
    EXPECT_EQ(CellText(grid, 0, 1), "Slope");
    const COven& oven = *run->GetOven();
    CString firstRange;
    // GetHeatedZoneIndex counts all the oven's zones, starting with the one outside, while the
    // label call with these arguments counts from the first zone inside; hence the - 1. A range of
    // two zones passes both ends and its label contains a dash.
    oven.GetZoneLabel(firstRange, oven.GetHeatedZoneIndex(0) - 1, 0, 1, oven.GetHeatedZoneIndex(1) - 1);
    CString secondRange;
    oven.GetZoneLabel(secondRange, oven.GetHeatedZoneIndex(2) - 1, 0, 1);
    EXPECT_EQ(grid.GetCell(1, 1)->text, firstRange);
    EXPECT_EQ(grid.GetCell(1, 6)->text, secondRange);
    EXPECT_NE(firstRange.Find("-"), -1) << firstRange;
    EXPECT_TRUE(grid.HasColumnGap(5));
    const int B = 6;   // the second range's first column
    EXPECT_EQ(grid.GetCell(3, B)->text, CString(units.FormatSlope(0.002).c_str()));
    EXPECT_EQ(grid.GetCell(3, B + 1)->text, CString(units.FormatTime(CMilliseconds(60000)).c_str()));
    EXPECT_EQ(grid.GetCell(3, B + 2)->text, CString(units.FormatSlope(-0.001).c_str()));
    EXPECT_EQ(grid.GetCell(3, B + 4)->text, CString(units.FormatSlope(0.0005).c_str()));
    EXPECT_TRUE(grid.GetCell(3, 1)->text.IsEmpty()) << "the first range has no result";
    // The flags say that the rise is too steep and that the fall came too early. They mark the
    // rise itself (column 0 of the block) and the time of the fall (column 3), not the time of the
    // rise and not the fall.
    const bool expected[] = {true, false, false, true, false};
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(IsAlarmMarked(grid, 3, B + k), expected[k]) << "column " << k;
    EXPECT_NE(grid.GetCell(2, B + 4)->text.Find(units.GetSlopeUnitText().c_str()), -1) << grid.GetCell(2, B + 4)->text;

    // One switch acts on all the blocks: the overall slope is the fifth column of each, so columns
    // 5 and 10 go, while column 6, the first of the second block, stays.
    display->SetShowMeanSlope(0);
    grids = BuildResultGrids(context, true);
    ASSERT_EQ(grids.size(), 1u);
    EXPECT_FALSE(grids[0].grid->IsColumnVisible(5));
    EXPECT_FALSE(grids[0].grid->IsColumnVisible(10));
    EXPECT_TRUE(grids[0].grid->IsColumnVisible(6));
}

// A level can belong to one heated zone or to all zones. The sample oven's four zones inside give
// four blocks of four columns; the second of them is switched to unheated, so "the second heated
// zone" and "the second block" are different things.
TEST_F(ResultGridsTest, TimeAtLevelPerZoneShowsAZonesLevelOnlyUnderItsOwnHeatedZone)
{
    COven& oven = *run->GetOven();
    oven.SetZoneHeated(2, 0);   // the second zone inside is not heated
    CTimeAtMeasurementAnalysis timeAt;
    auto* display = new CTimeAtMeasurementAnalysisDisplayOptions;
    auto* parameters = new CTimeAtMeasurementAnalysisParameters;
    parameters->GetZoneCalculation().SetCalculationType(CZoneCalculation::typePerZone);
    parameters->AddLevel(150.0, 1, 1);    // the second heated zone's level
    parameters->AddLevel(50.0, 1, -1);    // every zone's
    for (int level = 0; level < 2; ++level) {
        display->AddShowTimeAboveBelow(1);
        display->AddShowTimeReached(1);
    }
    auto* results = AddSetWithResults<CTimeAtMeasurementAnalysisResults>(timeAt, display, parameters);
    ASSERT_NE(results, nullptr);
    // The results stay empty: the visibility of the columns comes from the levels and the oven
    // alone.
    results->Reset(6, 2, 4);
    CScopedResultGridBuilder noMaxMin(2, nullptr);
    const std::vector<SResultGrid> grids = BuildResultGrids(context, true);
    ASSERT_EQ(grids.size(), 1u);
    CReportGrid& grid = *grids[0].grid;
    ASSERT_EQ(grid.GetColumnCount(), 1 + 4 * 4);
    EXPECT_EQ(CellText(grid, 0, 1), "Time At Temperature");
    // Blocks of four columns: level 1's pair, then level 2's. Block 1 is the
    // unheated zone; block 2 is the second heated zone.
    EXPECT_EQ(VisibleColumns(grid), (std::vector<int>{3, 4, 7, 8, 9, 10, 11, 12, 15, 16}));
}


// The recipe of the run gets the parameters; the set's analysis is
// calculated with them.
template <class TAnalysis>
CAnalysis* AddCalculatedSet(CVekfile& run, TAnalysis& analysis, CAnalysisDisplayOptions* display,
                            CAnalysisParameters* parameters, unsigned flags)
{
    // Options and flags are set before the analysis goes into the set, because the run keeps a
    // copy made from it. The parameters go into the recipe, where the calculation looks for them,
    // and not onto the analysis as in AddSetWithResults.
    analysis.SetDisplayOptions(display);
    analysis.SetFlags(flags);
    run.GetRecipe()->AddAnalysisParameters(parameters);
    CResultsSet set;
    set.AddAnalysis(&analysis);
    run.AddResultsSet(set);
    // The run's copy of the set is told which run it belongs to before the calculation. The
    // pointer returned at the end is the analysis within that copy, whose results the grid reads.
    run.GetResultsSet(run.GetResultsSetCount() - 1)->SetVekfile(&run);
    run.CalculateRun(true, false, 99);
    return run.GetResultsSet(run.GetResultsSetCount() - 1)->GetAnalysis(0);
}

TEST_F(ResultGridsTest, RiseFallGridOneBlockARangeWithItsCaptionMarksAndInvalidValues)
{
    CRiseFallAnalysis riseFall;
    auto* display = new CRiseFallAnalysisDisplayOptions;
    auto* parameters = new CRiseFallAnalysisParameters;
    CRiseFallRange warm;
    warm.SetName("Warm-up");
    warm.SetLow(50.0);
    warm.SetHigh(150.0);
    parameters->AddRange(warm);
    CRiseFallRange never;
    never.SetName("Never");
    never.SetLow(400.0);
    never.SetHigh(500.0);
    parameters->AddRange(never);
    // There must be display options for both ranges before the second one's switches can be
    // reached by index 1.
    display->SetRangeDisplayCount(2);
    // The second range shows its fall time alone; the first everything its
    // analysis calculates (rising slopes only: flag 0x20).
    for (int s = 0; s < CRangeDisplayOptions::kSwitches; ++s)
        display->GetRangeDisplayOptions(1)->m_show[s] = s == CRangeDisplayOptions::kShowFallTime ? 1 : 0;
    const CAnalysis* analysis = AddCalculatedSet(*run, riseFall, display, parameters, 0x0F | 0x20);
    CScopedResultGridBuilder noMaxMin(2, nullptr);
    // The grid is checked against the calculated results and not against fixed numbers, so the
    // test follows the sample readings. The second range starts at 400 degrees, which they do not
    // reach, and must print the invalid text.
    const std::vector<SResultGrid> grids = BuildResultGrids(context, true);
    ASSERT_EQ(grids.size(), 1u);
    CReportGrid& grid = *grids[0].grid;
    // Range 1: rise time, rise rate, steepest rise, fall time, fall rate,
    // rise and fall time; a gap column; range 2: fall time.
    ASSERT_EQ(grid.GetColumnCount(), 1 + 6 + 1 + 1);
    EXPECT_EQ(CellText(grid, 0, 1), "Rise/Fall");
    const std::string unit = units.GetTemperatureUnitText();
    EXPECT_EQ(CellText(grid, 1, 1), "Warm-up (" + units.FormatTemperature(50.0) + " to " +
                                        units.FormatTemperature(150.0) + " " + unit + ")");
    EXPECT_EQ(CellText(grid, 1, 8), "Never (" + units.FormatTemperature(500.0) + " to " +
                                        units.FormatTemperature(400.0) + " " + unit + ")")
        << "a range showing only falling columns names its high temperature first";
    EXPECT_TRUE(grid.HasColumnGap(7));
    EXPECT_EQ(CellText(grid, 2, 1), "Rise time\n(" + TimeUnitLabel(units) + ")");
    EXPECT_EQ(CellText(grid, 2, 3), "Max. rising slope\n(" + unit + "/" + units.GetSlopeUnitText() + ")");
    const auto* results = dynamic_cast<const CRiseFallAnalysisResults*>(analysis->GetResults());
    ASSERT_NE(results, nullptr);
    const CRiseFallResult* first = results->GetResult(0, 0);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->IsValid());
    std::string riseTime = units.FormatTime(first->GetRiseTime());
    // A result can be marked as less than certain; the grid then prints an asterisk behind the
    // time. The expected text follows the result, so the check holds whether or not the sample
    // data cause the mark.
    if (first->IsRiseMarked())
        riseTime += "*";
    EXPECT_EQ(CellText(grid, 3, 1), riseTime);
    EXPECT_EQ(CellText(grid, 3, 8), units.GetInvalidValueText()) << "the probes never reach 400 degrees";
}

// The grid has one column for each time period and one for the nominal cure, 1 + 2 + 1 here. A
// period is stored as a length, and its heading shows where it starts and ends on the run's clock.
TEST_F(ResultGridsTest, RampUpGridAColumnAPeriodAndTheNominalCure)
{
    CRampUpAnalysis rampUp;
    auto* parameters = new CRampUpAnalysisParameters;
    parameters->AddTimePeriod(CMilliseconds(60000));
    parameters->AddTimePeriod(CMilliseconds(120000));
    parameters->SetNominalCureTemperature(CDegreesC(150.0, kUnitCelsius));
    auto* display = new CRampUpAnalysisDisplayOptions;
    const CAnalysis* analysis = AddCalculatedSet(*run, rampUp, display, parameters, 0x3);
    CScopedResultGridBuilder noMaxMin(2, nullptr);
    std::vector<SResultGrid> grids = BuildResultGrids(context, true);
    ASSERT_EQ(grids.size(), 1u);
    CReportGrid* grid = grids[0].grid.get();
    ASSERT_EQ(grid->GetColumnCount(), 1 + 2 + 1);
    EXPECT_EQ(CellText(*grid, 0, 1), "Ramp Up");
    const std::string time0 = units.FormatTime(CMilliseconds(0));
    const std::string time1 = units.FormatTime(CMilliseconds(60000));
    // The second period lasts 120,000 ms but starts when the first ends at 60,000 ms, so it ends
    // at 180,000 ms.
    const std::string time2 = units.FormatTime(CMilliseconds(180000));
    EXPECT_EQ(CellText(*grid, 2, 1), "#1\n" + time0 + " - " + time1);
    EXPECT_EQ(CellText(*grid, 2, 2), "#2\n" + time1 + " - " + time2) << "the periods follow one another";
    EXPECT_EQ(CellText(*grid, 1, 3), "Nominal cure");
    const auto* results = dynamic_cast<const CRampUpAnalysisResults*>(analysis->GetResults());
    ASSERT_NE(results, nullptr);
    const CRampUpResult* rate = results->GetEntry(0, 0, 0);
    ASSERT_NE(rate, nullptr);
    EXPECT_EQ(CellText(*grid, 3, 1), rate->IsValid() ? units.FormatSlope(rate->GetRate()) : units.GetInvalidValueText());

    // Without periods: one column says so, its probes invalid.
    auto* own = dynamic_cast<CRampUpAnalysisParameters*>(run->GetRecipe()->FindAnalysisParameters(26, 0));
    ASSERT_NE(own, nullptr);
    // Only the parameters change and the run is not calculated again. The number of columns
    // follows the recipe at build time, and the single column left prints the invalid text in all
    // its rows whatever the results table still holds.
    own->ClearTimePeriods();
    grids = BuildResultGrids(context, true);
    ASSERT_EQ(grids.size(), 1u);
    grid = grids[0].grid.get();
    ASSERT_EQ(grid->GetColumnCount(), 1 + 1 + 1);
    EXPECT_EQ(CellText(*grid, 1, 1), "No time periods selected");
    for (int row = 3; row < grid->GetRowCount(); ++row)
        EXPECT_EQ(CellText(*grid, row, 1), units.GetInvalidValueText()) << row;
}

// The run written to a PDF of that name, all its pages' text with every
// run of blanks and line ends made one blank (captions wrap in their cells).
std::string PrintedWords(const SPrintJob& job, const std::string& path)
{
    // Fewer than one page counts as a failed print and gives an empty string, so a text the caller
    // expects is reported as missing.
    if (CPrintManager::PrintToPdf(job, path) < 1)
        return std::string();
    std::string words;
    // The trailing "-" sends the text to standard output, which is read back here, and error
    // messages are thrown away. The quotes keep a path with blanks in one piece.
    for (char c : print_fixture::CommandOutput("pdftotext '" + path + "' - 2>/dev/null")) {
        // The cast matters for bytes above 127, such as those of a degree sign: std::isspace is
        // undefined for a negative char. A run of blanks becomes one, blanks at the start are
        // dropped, and one may stay at the end: " Fall\n time " gives "Fall time ".
        const bool blank = std::isspace(static_cast<unsigned char>(c)) != 0;
        if (!blank)
            words += c;
        else if (!words.empty() && words.back() != ' ')
            words += ' ';
    }
    return words;
}

// The printed rise/fall grid gives each range the columns its switches and
// the analysis allow: a steepest-slope switch whose slope the analysis does
// not calculate adds no column, a range left with none is not printed (no
// caption, no gap column), and a range reads from its low temperature up
// while any rising switch is on, even the one that adds no column.
TEST_F(ResultGridsTest, PrintedRiseFallRangesTakeTheColumnsTheirSwitchesAllow)
{
    using Show = CRangeDisplayOptions;
    struct SRange
    {
        const char* name;
        double low;
        double high;
        std::vector<int> switches;
    };
    // The flags of the analysis leave Warm-up only its fall time, as the steepest rise is not
    // calculated; Blocked asks for nothing else and disappears; Cool-down keeps all three of its
    // falling columns. The three pairs of limits differ, so a caption cannot be taken for that of
    // another range.
    const std::vector<SRange> ranges = {
        {"Warm-up", 50.0, 150.0, {Show::kShowMaxPositiveSlope, Show::kShowFallTime}},
        {"Blocked", 60.0, 160.0, {Show::kShowMaxPositiveSlope}},
        {"Cool-down", 70.0, 170.0, {Show::kShowFallTime, Show::kShowFallingSlope, Show::kShowMaxNegativeSlope}},
    };
    CRiseFallAnalysis riseFall;
    auto* display = new CRiseFallAnalysisDisplayOptions;
    auto* parameters = new CRiseFallAnalysisParameters;
    // The count is set before the loop because GetRangeDisplayOptions(r) needs an entry for each
    // range. The inner loop writes every switch, so nothing depends on their defaults.
    display->SetRangeDisplayCount(static_cast<int>(ranges.size()));
    for (std::size_t r = 0; r < ranges.size(); ++r) {
        CRiseFallRange range;
        range.SetName(ranges[r].name);
        range.SetLow(ranges[r].low);
        range.SetHigh(ranges[r].high);
        parameters->AddRange(range);
        Show& show = *display->GetRangeDisplayOptions(static_cast<int>(r));
        for (int s = 0; s < Show::kSwitches; ++s)
            show.m_show[s] = std::count(ranges[r].switches.begin(), ranges[r].switches.end(), s) > 0 ? 1 : 0;
    }
    // The analysis calculates the steepest falling slope (0x40), not the
    // rising one.
    AddCalculatedSet(*run, riseFall, display, parameters, 0x0F | 0x40);
    CScopedResultGridBuilder noMaxMin(2, nullptr);

    const std::string words = PrintedWords(job, PathIn("rise_fall.pdf"));
    ExpectTexts(words, {"Rise/Fall", "Warm-up (", "Cool-down (", "Fall time", "Max. falling slope"},
                {"Blocked", "Rise time", "Max. rising slope"});

    // The PDF's text shows which words are printed but not in which column. The same job is
    // therefore planned once more and its grid read cell by cell.
    print_fixture::SPlannedJob planned(job);
    ASSERT_EQ(planned.view.GetResultGridCount(), 1);
    CReportGrid& grid = *planned.view.GetResultGrid(0);
    // Warm-up's fall time, the gap, Cool-down's three falling columns.
    ASSERT_EQ(grid.GetColumnCount(), 1 + 1 + 1 + 3);
    EXPECT_TRUE(grid.HasColumnGap(2));
    const std::string unit = units.GetTemperatureUnitText();
    // Warm-up shows a falling column only, yet reads 50 to 150, because its rising switch is on.
    // Cool-down has no rising switch and reads 170 to 70.
    EXPECT_EQ(CellText(grid, 1, 1), "Warm-up (" + units.FormatTemperature(50.0) + " to " +
                                        units.FormatTemperature(150.0) + " " + unit + ")");
    EXPECT_EQ(CellText(grid, 1, 3), "Cool-down (" + units.FormatTemperature(170.0) + " to " +
                                        units.FormatTemperature(70.0) + " " + unit + ")");
    EXPECT_EQ(CellText(grid, 2, 1).rfind("Fall time", 0), 0u) << CellText(grid, 2, 1);
    EXPECT_EQ(CellText(grid, 2, 5).rfind("Max. falling slope", 0), 0u) << CellText(grid, 2, 5);
}

// A grid has a row for every enabled temperature probe, and a run whose
// probes are all switched off prints no maximum/minimum grid at all.
TEST_F(ResultGridsTest, AGridRowAnEnabledProbeAndNoGridWithoutOne)
{
    struct SCase
    {
        const char* name;
        int enabledProbes;
    };
    for (const SCase& c : {SCase{"one probe left on", 1}, SCase{"every probe off", 0}}) {
        SCOPED_TRACE(c.name);
        // The enabled flags are rewritten for all probes in each pass, as both cases share the
        // run. One probe left on gives 3 + 1 rows; with none left there is no grid, not even its
        // three heading rows.
        for (int p = 0; p < run->GetProbeCount(); ++p)
            run->GetProbeResult(p)->SetEnabled(p < c.enabledProbes ? 1 : 0);
        const std::vector<SResultGrid> grids = BuildResultGrids(context, true);
        if (c.enabledProbes == 0) {
            EXPECT_TRUE(grids.empty());
            continue;
        }
        ASSERT_EQ(grids.size(), 1u);
        EXPECT_EQ(grids[0].grid->GetRowCount(), 3 + c.enabledProbes);
    }
}

// The ramp-up grid's two captions come from the language pack, or are the
// report's own where the pack has none: over the one column of an analysis
// without time periods and over the nominal cure column.
TEST_F(ResultGridsTest, APrintedRampUpGridCaptionsItsColumnsWithoutTheLanguagePacksTexts)
{
    CRampUpAnalysis rampUp;
    auto* parameters = new CRampUpAnalysisParameters;
    parameters->SetNominalCureTemperature(CDegreesC(150.0, kUnitCelsius));
    AddCalculatedSet(*run, rampUp, new CRampUpAnalysisDisplayOptions, parameters, 0x3);
    CScopedResultGridBuilder noMaxMin(2, nullptr);
    struct SCase
    {
        const char* name;
        bool packHasCaptions;
        std::vector<std::string> captions;
    };
    // The two sources differ only in their capitals, which is enough to tell whether a caption
    // came from the language pack or from the report itself.
    for (const SCase& c : {SCase{"the pack's", true, {"No time periods selected", "Nominal cure"}},
                           SCase{"the report's own", false, {"No Time Periods Selected", "Nominal Cure"}}}) {
        SCOPED_TRACE(c.name);
        CStringTable::Texts pack = print_fixture::EnglishTexts();
        if (!c.packHasCaptions) {
            // The two text numbers are taken out of a copy of the English texts, and everything
            // else stays in the pack. Other headings are therefore not touched by this case.
            pack.erase(33494);
            pack.erase(33486);
        }
        // The table replaces the program's texts until the end of this pass, so both the printed
        // PDF and the job planned after it use the same captions.
        CScopedStringTable language(pack);
        const std::string words = PrintedWords(job, PathIn(c.packHasCaptions ? "pack.pdf" : "built_in.pdf"));
        ExpectTexts(words, c.captions);
        print_fixture::SPlannedJob planned(job);
        ASSERT_EQ(planned.view.GetResultGridCount(), 1);
        CReportGrid& grid = *planned.view.GetResultGrid(0);
        ASSERT_EQ(grid.GetColumnCount(), 1 + 1 + 1);
        EXPECT_EQ(CellText(grid, 1, 1), c.captions[0]);
        EXPECT_EQ(CellText(grid, 1, 2), c.captions[1]);
        for (int row = 3; row < grid.GetRowCount(); ++row)
            EXPECT_EQ(CellText(grid, row, 1), units.GetInvalidValueText()) << "row " << row;
    }
}

// The grid has nine value columns whatever is calculated; the analysis flags decide which of them
// show. The band slope and the falling slope are left out here, and columns 7 and 9 are hidden.
TEST_F(ResultGridsTest, SolarGridNineColumnsByTheAnalysisFlagsAndTheRunsSpread)
{
    CSolarAnalysis solar;
    solar.SetName("Solar uniformity");
    auto* parameters = new CSolarAnalysisParameters;
    // The level list is emptied first, so the 100 degrees added next are the only level, the one
    // the heading of column 5 must name.
    parameters->GetTimeAtParameters().ClearLevels();
    parameters->GetTimeAtParameters().AddLevel(100.0, 1, -1);
    auto* display = new CSolarAnalysisDisplayOptions;
    // Everything but the band slope (0x40, 0x80) and the falling slope (0x100).
    AddCalculatedSet(*run, solar, display, parameters, 0x01 | 0x02 | 0x04 | 0x08 | 0x10 | 0x20);
    CScopedResultGridBuilder noMaxMin(2, nullptr);
    context.sortBy = 1;
    const std::vector<SResultGrid> grids = BuildResultGrids(context, true);
    ASSERT_EQ(grids.size(), 1u);
    auto* grid = dynamic_cast<CRangeReportGrid*>(grids[0].grid.get());
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->GetColumnCount(), 1 + 9);
    EXPECT_EQ(CellText(*grid, 0, 1), "Solar uniformity");
    EXPECT_EQ(VisibleColumns(*grid), (std::vector<int>{1, 2, 3, 4, 5, 6, 8}));
    int top = 0, bottom = 0, left = 0, right = 0;
    grid->GetSpan(3, 2, top, bottom, left, right);
    EXPECT_EQ(bottom, 8) << "the run's spread over all its rows";
    EXPECT_NE(CellText(*grid, 2, 5).find(units.FormatTemperature(100.0)), std::string::npos) << CellText(*grid, 2, 5);
}

// SetResultMark takes a state: 0 marks an alarm, 1 a warning and 2 removes both. SetAlarmMark
// works on the alarm highlight alone, so clearing it after a warning leaves the warning in place.
// The second half covers grids of different length made equal in height.
TEST_F(ResultGridsTest, MarksAndEqualRowHeights)
{
    std::unique_ptr<CReportGrid> a = MakeResultGrid(context, 3, 2);
    std::unique_ptr<CReportGrid> b = MakeResultGrid(context, 5, 1);
    a->SetResultMark(3, 1, 1);
    a->SetAlarmMark(3, 1, 0);
    EXPECT_TRUE(a->GetCell(3, 1)->styleFlags & REPORT_STYLE_HIGHLIGHT_B) << "clearing the alarm keeps the warning";
    a->SetResultMark(3, 1, 2);
    EXPECT_FALSE(a->GetCell(3, 1)->styleFlags & (REPORT_STYLE_HIGHLIGHT_A | REPORT_STYLE_HIGHLIGHT_B));
    a->SetResultMark(4, 1, 0);
    EXPECT_TRUE(a->GetCell(4, 1)->styleFlags & REPORT_STYLE_HIGHLIGHT_A);

    a->SetRowHeight(1, 40);
    b->SetRowHeight(4, 33);
    // The two grids have 3 + 3 and 3 + 5 rows. Heading rows are matched one by one, so row 1
    // becomes 40 in both; the probe rows share a single height, so the 33 of one row in the second
    // grid reaches the first grid's rows. A null entry is passed over, and an empty list is
    // accepted.
    EqualiseGridRowHeights({a.get(), b.get(), nullptr});
    EXPECT_EQ(b->GetRowHeight(1), 40);
    for (int row = 3; row < a->GetRowCount(); ++row)
        EXPECT_EQ(a->GetRowHeight(row), b->GetRowHeight(4));
    EqualiseGridRowHeights({});
}


// The four columns are heating slope, cooling slope, heating index and cooling index. The table of
// cases probes the limits of the index: a negative one and one just above 1,000,000 print the
// invalid text, while 1,000,000 itself still prints as a number.
TEST_F(ResultGridsTest, QualityIndexColumnsByTheirShowFlagsAndIndexRange)
{
    CQIAnalysis qi;
    auto* display = new CQIAnalysisDisplayOptions;
    auto* results = AddSetWithResults<CQIAnalysisResults>(qi, display, nullptr);
    ASSERT_NE(results, nullptr);
    auto* parameters = new CQIAnalysisParameters;
    parameters->GetZoneCalculation().SetCalculationType(1);
    parameters->SetLowTemperature(CDegreesC(20.0, kUnitCelsius));
    parameters->SetHighTemperature(CDegreesC(30.0, kUnitCelsius));
    run->GetRecipe()->AddAnalysisParameters(parameters);
    results->ResetTable(6, 1);
    struct SIndexCase
    {
        double heatingIndex;
        double coolingIndex;
        bool indexValid;
    };
    const SIndexCase cases[] = {{1.0, 3.0, true}, {-0.5, 3.0, false}, {1000000.5, 2.0, false}, {1000000.0, 0.0, true}};
    for (int p = 0; p < 4; ++p) {
        CQIResult entry;
        entry.SetValid(1);
        entry.SetHeatingRate(0.001 * (p + 1));
        entry.SetCoolingRate(-0.002);
        entry.SetHeatingIndex(cases[p].heatingIndex);
        entry.SetCoolingIndex(cases[p].coolingIndex);
        if (p == 0)
            entry.AddAlarmFlags(2u | 32u);
        *results->GetQIResult(p, 0) = entry;
    }
    CScopedResultGridBuilder noMaxMin(2, nullptr);

    // The display options start with all the columns off, and a grid without a visible column is
    // not built. The switches are set only after this check.
    EXPECT_TRUE(BuildResultGrids(context, true).empty()) << "every column switched off";

    display->SetHeatingSlopeShown(1);
    display->SetHeatingIndexShown(1);
    display->SetCoolingIndexShown(1);
    std::vector<SResultGrid> grids = BuildResultGrids(context, true);
    ASSERT_EQ(grids.size(), 1u);
    CReportGrid& grid = *grids[0].grid;
    ASSERT_EQ(grid.GetColumnCount(), 5);
    EXPECT_TRUE(grid.IsColumnVisible(1));
    EXPECT_FALSE(grid.IsColumnVisible(2)) << "the cooling slope is switched off";
    const std::string band = units.FormatDegreesC(553.0) + " to " + units.FormatDegreesC(603.0) +
                             units.GetTemperatureUnitText();
    EXPECT_EQ(grid.GetCell(1, 1)->text, CString(band.c_str()));
    const CString invalid(units.GetInvalidValueText().c_str());
    // Slope and index are judged apart. Probe 2 has an index of -0.5, which prints as invalid, but
    // its slope of 0.002 is still printed.
    for (int p = 0; p < 4; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(grid.GetCell(3 + p, 1)->text, CString(units.FormatSlope(0.001 * (p + 1)).c_str()))
            << "the slope prints whatever the index";
        EXPECT_EQ(grid.GetCell(3 + p, 3)->text,
                  cases[p].indexValid ? CString(units.FormatValue(cases[p].heatingIndex, 0).c_str()) : invalid);
    }
    // The first probe carries two flags, one for its heating slope and one for its heating index,
    // so columns 1 and 3 are marked and column 4 is not.
    EXPECT_TRUE(IsAlarmMarked(grid, 3, 1));
    EXPECT_TRUE(IsAlarmMarked(grid, 3, 3));
    EXPECT_FALSE(IsAlarmMarked(grid, 3, 4));
    EXPECT_EQ(grid.GetCell(3 + 4, 1)->text, invalid) << "a probe without a valid result";

    run->GetRecipe()->RemoveAllAnalysisParameters();
    EXPECT_TRUE(BuildResultGrids(context, true).empty()) << "no parameters, no grid";
}

// Three probes show the three outcomes: 1,234.4 is printed without decimals and marked, -3 counts
// as invalid because heat work cannot be negative, and the third probe, whose entry was not
// filled, is invalid too.
TEST_F(ResultGridsTest, HeatWorkIndexOneColumnAlwaysShown)
{
    CHWIAnalysis hwi;
    auto* results = AddSetWithResults<CHWIAnalysisResults>(hwi, new CHWIAnalysisDisplayOptions, nullptr);
    ASSERT_NE(results, nullptr);
    run->GetRecipe()->AddAnalysisParameters(new CHWIAnalysisParameters);
    results->ResetTable(6, 1);
    CHWIResult entry;
    entry.SetValid(1);
    entry.SetHeatWork(1234.4);
    entry.AddAlarmFlags(1u);
    *results->GetEntry(0, 0) = entry;
    // The same entry object serves the second probe. Its alarm flag is cleared, as it would
    // otherwise be copied along with the new value.
    entry.SetHeatWork(-3.0);
    entry.ClearAlarmFlags();
    *results->GetEntry(1, 0) = entry;
    CScopedResultGridBuilder noMaxMin(2, nullptr);

    std::vector<SResultGrid> grids = BuildResultGrids(context, true);
    ASSERT_EQ(grids.size(), 1u);
    CReportGrid& grid = *grids[0].grid;
    ASSERT_EQ(grid.GetColumnCount(), 2);
    EXPECT_EQ(grid.GetCell(3, 1)->text, CString(units.FormatValue(1234.4, 0).c_str()));
    EXPECT_TRUE(IsAlarmMarked(grid, 3, 1));
    const CString invalid(units.GetInvalidValueText().c_str());
    EXPECT_EQ(grid.GetCell(4, 1)->text, invalid);
    EXPECT_EQ(grid.GetCell(5, 1)->text, invalid);
}


// An analysis the run has not been worked out for still prints its grid: a
// row under each enabled probe's label, empty without a results table and
// the invalid-value text with an empty one. The area needs its table.
TEST_F(ResultGridsTest, AnAnalysisNotWorkedOutStillListsEveryProbe)
{
    CScopedResultGridBuilder noMaxMin(2, nullptr);
    // The expected number of rows is taken from the run itself. Having more than one probe
    // matters, because a single row could not show that the whole list is printed.
    const int probes = run->CountProbesOfType(0);
    ASSERT_GT(probes, 1);
    const CString invalid(units.GetInvalidValueText().c_str());
    // Builds the run's one set and checks its value column.
    auto expectRows = [&](const char* what, const CString& value) {
        std::vector<SResultGrid> grids = BuildResultGrids(context, true);
        // An ASSERT within a lambda leaves only the lambda. The text in what therefore goes into
        // each message, to tell which of the stages failed.
        ASSERT_EQ(grids.size(), 1u) << what;
        CReportGrid& grid = *grids[0].grid;
        ASSERT_EQ(grid.GetRowCount(), 3 + probes) << what;
        for (int p = 0; p < probes; ++p) {
            EXPECT_EQ(grid.GetCell(3 + p, 0)->text.Left(1), CString("#")) << what << ", probe " << p;
            EXPECT_EQ(grid.GetCell(3 + p, 1)->text, value) << what << ", probe " << p;
        }
    };
    auto qiParameters = [] {
        auto* parameters = new CQIAnalysisParameters;
        // Calculation type 1 treats the whole run as one group, so column 1 is the first value
        // column and no zone blocks shift it.
        parameters->GetZoneCalculation().SetCalculationType(1);
        return parameters;
    };
    {
        CQIAnalysis qi;
        auto* display = new CQIAnalysisDisplayOptions;
        display->SetHeatingSlopeShown(1);
        qi.SetDisplayOptions(display);
        AddSet(qi);
        run->GetRecipe()->AddAnalysisParameters(qiParameters());
        // No results object at all leaves the cells empty. The next stage has a results object
        // without rows, and the same cells then show the invalid text; the two states must not be
        // confused.
        expectRows("quality index, no results", CString());
        run->DeleteResultsSets();
        auto* shown = new CQIAnalysisDisplayOptions;
        shown->SetHeatingSlopeShown(1);
        ASSERT_NE(AddSetWithResults<CQIAnalysisResults>(qi, shown, new CQIAnalysisParameters), nullptr);
        expectRows("quality index, an empty table", invalid);
    }
    // Sets and parameters are both removed between the stages. expectRows insists on exactly one
    // grid, and a set left over from the stage before would add a second.
    run->DeleteResultsSets();
    run->GetRecipe()->RemoveAllAnalysisParameters();
    {
        CHWIAnalysis hwi;
        hwi.SetDisplayOptions(new CHWIAnalysisDisplayOptions);
        AddSet(hwi);
        run->GetRecipe()->AddAnalysisParameters(new CHWIAnalysisParameters);
        expectRows("heat work, no results", CString());
    }
    run->DeleteResultsSets();
    {
        CAreaUnderCurveAnalysis area;
        area.SetDisplayOptions(new CAnalysisDisplayOptions);
        AddSet(area);
        EXPECT_TRUE(BuildResultGrids(context, true).empty()) << "the area needs its results table";
        run->DeleteResultsSets();
        ASSERT_NE(AddSetWithResults<CAreaUnderCurveAnalysisResults>(area, new CAnalysisDisplayOptions,
                                                                    new CAreaUnderCurveAnalysisParameters),
                  nullptr);
        expectRows("area, an empty table", invalid);
    }
}

// The printed area grid names the level the areas are measured above under
// its heading, and prints an area of 0 (a probe that never exceeded the
// level) as a number, as it prints the others.
TEST_F(ResultGridsTest, TheAreaGridNamesItsBaseLevelAndPrintsAnAreaOfZero)
{
    CScopedResultGridBuilder noMaxMin(2, nullptr);
    CAreaUnderCurveAnalysis area;
    auto* parameters = new CAreaUnderCurveAnalysisParameters;
    parameters->UseBaseTemperature = 1;
    // No reading comes near 5,000 degrees, so nothing lies above the level and the calculated
    // areas are 0. These are real results of 0, not missing ones, and must be printed as numbers.
    parameters->BaseTemperature = 5000.0;   // above every reading: every area 0
    auto* results = AddSetWithResults<CAreaUnderCurveAnalysisResults>(area, new CAnalysisDisplayOptions, parameters);
    ASSERT_NE(results, nullptr);
    CAnalysis* copy = run->GetResultsSet(run->GetResultsSetCount() - 1)->GetAnalysis(0);
    // The analysis needs to know its run before Calculate can read the probes. Here the real
    // calculation fills the table, so the valid flags in it are its own.
    copy->SetVekfile(run.get());
    ASSERT_EQ(copy->Calculate(), 1);
    std::vector<SResultGrid> grids = BuildResultGrids(context, true);
    ASSERT_EQ(grids.size(), 1u);
    CReportGrid& grid = *grids[0].grid;
    const std::string heading = CellText(grid, 2, 1);
    const std::string level = "above " + units.FormatTemperature(5000.0) + " " + units.GetTemperatureUnitText();
    EXPECT_NE(heading.find(level), std::string::npos) << heading;
    const int probes = run->CountProbesOfType(0);
    ASSERT_GT(probes, 0);
    for (int p = 0; p < probes; ++p)
        EXPECT_EQ(CellText(grid, 3 + p, 1), units.FormatTemperatureTime(0.0)) << p;
}

// A zone takes three columns and the summary twelve, starting at column 1 behind the probe labels.
// With {heating, cooling, cooling} the first zone is at 1, the summary at 4, and the cooling zones
// follow at 4 + 12 = 16 and 19. Without a cooling zone the summary comes last.
TEST(ReflowSummaryLayout, SummaryBlockSitsBeforeTheFirstCoolingZone)
{
    struct SCase
    {
        std::vector<bool> heating;
        std::vector<int> zoneColumns;
        int summary;
    };
    const SCase cases[] = {
        {{}, {}, 1},
        {{true, true}, {1, 4}, 7},
        {{false, true}, {13, 16}, 1},
        {{true, false, false}, {1, 16, 19}, 4},
    };
    for (const SCase& c : cases) {
        // The start value 0 is not a possible answer, since column 0 holds the labels. The case
        // without zones thus proves that the position is written even when there is nothing to
        // place.
        int summary = 0;
        EXPECT_EQ(PlaceReflowSummaryColumns(c.heating, summary), c.zoneColumns);
        EXPECT_EQ(summary, c.summary);
    }
}

TEST_F(ResultGridsTest, ReflowSummaryColumnsZonesAndDeltaT)
{
    // The reflow texts are shared with the screen grid, which reads the
    // program's texts through the kit.
    struct SKitTexts
    {
        SKitTexts()
            : previous(kalvix::ui::SetTextSource(
                  [](UINT id, std::string& text) { return CStringTable::Instance().Lookup(id, text); }))
        {
        }
        ~SKitTexts() { kalvix::ui::SetTextSource(previous); }
        kalvix::ui::TextSource previous;
    } kitTexts;
    // The recipe pointer is kept because the profile zones are added to it later, after the first
    // grids have been built without any.
    auto* recipe = new CReflowRecipe;
    run->GetProcessFile()->SetRecipe(recipe, 1);
    CResultsSet set;
    set.SetKind(1);
    set.SetCategory(1);
    auto* display = new CReflowAnalysisDisplayOptions;
    set.SetDisplayOptions(display, 1);
    run->AddResultsSet(set);
    const int setIndex = run->GetResultsSetCount() - 1;
    // The options are fetched back from the run's own set, and the switches are set on what is
    // found there, so the test works on the object the builder reads. The argument -1 asks for the
    // options of the set and not for those of one of its analyses.
    auto* options = dynamic_cast<CReflowAnalysisDisplayOptions*>(run->GetResultsSet(setIndex)->GetDisplayOptions(-1));
    ASSERT_NE(options, nullptr);

    // Delta T compares the probes of one run, so it shows only with sortBy 1, where they stand
    // together. The peak in the summary's column 8 does not depend on the order.
    context.sortBy = 0;
    SResultGrid built = BuildReflowSummaryGrid(context, setIndex, -1, -1);
    ASSERT_NE(built.grid, nullptr);
    EXPECT_EQ(built.grid->GetColumnCount(), 13) << "no profile zones: the probe column and the summary";
    EXPECT_FALSE(built.grid->IsColumnVisible(1 + 10)) << "delta T needs the probes of each run together";
    EXPECT_TRUE(built.grid->IsColumnVisible(1 + 8));
    context.sortBy = 1;
    built = BuildReflowSummaryGrid(context, setIndex, -1, -1);
    EXPECT_TRUE(built.grid->IsColumnVisible(1 + 10));

    // Preheat is a heating zone and the second one, with a 0 at the end, a cooling zone without a
    // name. With both, the columns are: 1 to 3 Preheat, 4 to 15 the summary, 16 to 18 the cooling
    // zone, 19 columns with the labels.
    CProfileZone preheat("Preheat", 1, 2, 1);
    CProfileZone cooling("", 5, 6, 0);
    recipe->AddProfileZone(&preheat);
    recipe->AddProfileZone(&cooling);
    // The display options keep switches for each profile zone, so their number has to be set
    // before a switch of the second zone can be changed.
    options->SetProfileZoneCount(2);
    options->SetProfileZoneSwitch(1, CReflowAnalysisDisplayOptions::kZoneExitTemperature, 0);
    options->SetSwitch(CReflowAnalysisDisplayOptions::kShowPeakDifference, 0);
    built = BuildReflowSummaryGrid(context, setIndex, -1, -1);
    CReportGrid& grid = *built.grid;
    ASSERT_EQ(grid.GetColumnCount(), 3 * 2 + 13);
    EXPECT_EQ(grid.GetCell(1, 1)->text, CString("Preheat"));
    EXPECT_EQ(grid.GetCell(1, 16)->text, CString("Zone 2")) << "a zone without a name";
    EXPECT_FALSE(grid.IsColumnVisible(18)) << "its exit temperature is switched off";
    EXPECT_TRUE(grid.IsColumnVisible(16));
    // The summary block has moved to column 4 behind the heating zone, so its peak column is now 4
    // + 8 = 12 instead of 9.
    EXPECT_FALSE(grid.IsColumnVisible(4 + 8)) << "the peak is switched off";
    EXPECT_FALSE(grid.GetCell(1, 4)->text.IsEmpty()) << "the summary follows the heating zone";

    run->GetProcessFile()->SetRecipe(new COvenRecipe, 1);
    EXPECT_EQ(BuildReflowSummaryGrid(context, setIndex, -1, -1).grid, nullptr) << "not a reflow recipe";
}


// Goes through the three stages of the grid: no range and so no grid; a range but no results,
// where the cells show the invalid text; and a filled table. The parameters pointer is kept, so
// the range is added to the analysis the grid reads.
TEST_F(ResultGridsTest, ChillGridOneColumnARangeWithItsFallTimes)
{
    CRiseFallAnalysis chill;
    chill.SetDisplayOptions(new CAnalysisDisplayOptions);
    CResultsSet set;
    set.SetKind(1);
    set.SetCategory(3);
    set.AddAnalysis(&chill);
    run->AddResultsSet(set);
    const int setIndex = run->GetResultsSetCount() - 1;
    CAnalysis* copy = run->GetResultsSet(setIndex)->GetAnalysis(0);
    auto* parameters = new CRiseFallAnalysisParameters;
    copy->SetParameters(parameters);
    EXPECT_EQ(BuildChillGrid(context, setIndex, 0, 0).grid, nullptr) << "no range, no grid";

    CRiseFallRange range;
    range.SetName("Blast");
    range.SetHigh(60.0);
    range.SetLow(5.0);
    parameters->AddRange(range);
    SResultGrid built = BuildChillGrid(context, setIndex, 0, 0);
    ASSERT_NE(built.grid, nullptr);
    CReportGrid& empty = *built.grid;
    EXPECT_EQ(empty.GetColumnCount(), 2);
    EXPECT_FALSE(empty.HasColumnGap(1)) << "no separator after the only range";
    EXPECT_EQ(empty.GetCell(3, 1)->text, CString(units.GetInvalidValueText().c_str())) << "not calculated yet";
    EXPECT_NE(empty.GetCell(1, 1)->text.Find("Blast ("), -1);

    copy->CreateResults();
    auto* results = dynamic_cast<CRiseFallAnalysisResults*>(copy->GetResults());
    ASSERT_NE(results, nullptr);
    results->ResetTable(6, 1);
    // 5,400,000 ms are 90 minutes, for the first probe, which also carries an alarm. The second
    // probe gets a time without an alarm and shows that the mark goes by probe and not by column.
    results->GetResult(0, 0)->SetFallTime(CMilliseconds(5400000));
    results->GetResult(0, 0)->AddAlarmFlags(64u);
    results->GetResult(1, 0)->SetFallTime(CMilliseconds(3600000));
    built = BuildChillGrid(context, setIndex, 0, 0);
    CReportGrid& grid = *built.grid;
    EXPECT_EQ(grid.GetCell(3, 1)->text, CString(units.FormatTime(CMilliseconds(5400000)).c_str()));
    EXPECT_TRUE(IsAlarmMarked(grid, 3, 1));
    EXPECT_FALSE(IsAlarmMarked(grid, 4, 1));
}


// A run whose probes 5 and 6 read humidity, with the humidity analysis of
// instance 3 in a set and the recipe's humidity, maximum/minimum and two
// thresholds (60 above, 30 below) of the same instance.
class HumidityGridTest : public ResultGridsTest
{
protected:
    HumidityGridTest()
    {
        // Measurement type 3 makes a probe a humidity channel. The fifth and sixth probes are
        // changed, so the labels in the grid are #5 and #6 although the channels are rows 0 and 1
        // in the results.
        run->GetProbeResult(4)->SetMeasurementType(3);
        run->GetProbeResult(5)->SetMeasurementType(3);
        // The instance ties things together: the analysis finds its own humidity, maximum/minimum
        // and level parameters in the recipe by the same number 3. Parameters of another instance
        // would not be taken for it.
        humidity.SetInstance(3);
        display = new CHumidityAnalysisDisplayOptions;
        display->SetShowTimeAtCount(2, 1, 1);
        display->SetShowTimeReachedCount(2, 1, 1);
        humidity.SetDisplayOptions(display);
        // The set is added after instance and display options are in place, since the run keeps a
        // copy. The index is read straight afterwards and serves the tests as the address of that
        // copy.
        AddSet(humidity);
        setIndex = run->GetResultsSetCount() - 1;
        CAnalysis* copy = run->GetResultsSet(setIndex)->GetAnalysis(0);
        copy->CreateResults();
        results = dynamic_cast<CHumidityAnalysisResults*>(copy->GetResults());
        CRecipe* recipe = run->GetRecipe();
        parameters = new CHumidityAnalysisParameters;
        parameters->SetInstance(3);
        recipe->AddAnalysisParameters(parameters);
        auto* peaks = new CMaximumMinimumAnalysisParameters;
        peaks->SetInstance(3);
        recipe->AddAnalysisParameters(peaks);
        auto* levels = new CTimeAtMeasurementAnalysisParameters;
        levels->SetInstance(3);
        // The level of 60 counts the time above it and the level of 30 the time below it. Each
        // gives a pair of columns behind maximum, mean and minimum.
        levels->AddLevel(60.0, 1, -1);
        levels->AddLevel(30.0, 0, -1);
        recipe->AddAnalysisParameters(levels);
    }
    // Inner results for the two humidity channels over the groups.
    void FillResults(int groups)
    {
        // The pointer is checked here and not in the constructor, because an ASSERT returns from
        // its function and cannot be used in a constructor.
        ASSERT_NE(results, nullptr);
        CAnalysis& peaks = results->GetMaximumMinimumAnalysis();
        peaks.CreateResults();
        auto* maxMin = dynamic_cast<CMaximumMinimumAnalysisResults*>(peaks.GetResults());
        ASSERT_NE(maxMin, nullptr);
        // The humidity results contain two analyses with tables of their own. These have a row for
        // each humidity channel only, two here, and not one for each of the run's six probes.
        maxMin->Reset(2, groups);
        CAnalysis& timeAt = results->GetTimeAtMeasurementAnalysis();
        timeAt.CreateResults();
        auto* times = dynamic_cast<CTimeAtMeasurementAnalysisResults*>(timeAt.GetResults());
        ASSERT_NE(times, nullptr);
        times->Reset(2, 2, groups);
        // Group g adds g to maximum and mean, so a zone's values can be recognised: zone 2 has a
        // maximum of 72.25. The second channel has no minimum, and only the first level gets
        // times.
        for (int g = 0; g < groups; ++g) {
            for (int p = 0; p < 2; ++p) {
                CMaximumMinimumResult* entry = maxMin->GetResult(p, g);
                entry->SetMaximum(70.25 + g);
                entry->SetMean(50.0 + g);
                entry->SetMinimum(p == 1 ? kUnsetValue : 20.0);
                CTimeAtMeasurementResult* at = times->GetResult(p, 0, g);
                at->SetTime(CMilliseconds(60000 * (g + 1)));
                at->SetFirstTime(CMilliseconds(1000 * (g + 1)));
            }
        }
        // The first flag belongs to the first channel's mean and the second to the second
        // channel's time reached. In the grid they are the cells in row 3, column 2 and row 4,
        // column 5.
        maxMin->GetResult(0, 0)->AddAlarmFlags(32u);
        times->GetResult(1, 0, 0)->AddAlarmFlags(16u);
    }
    CString Text(CReportGrid& grid, int row, int column) { return grid.GetCell(row, column)->text; }

    CHumidityAnalysis humidity;
    CHumidityAnalysisDisplayOptions* display = nullptr;
    CHumidityAnalysisParameters* parameters = nullptr;
    CHumidityAnalysisResults* results = nullptr;
    int setIndex = 0;
};

// A run laid over with humidity channels of its own: its channels take rows
// too and print the overlay's readings.
TEST_F(HumidityGridTest, AnOverlaysChannelsPrintTheirOwnReadings)
{
    parameters->GetZoneCalculation().SetCalculationType(1);
    FillResults(1);
    // The overlay is a copy of the whole run, so it has the same set at the same index. It is laid
    // over with false, and its results are made and filled by hand in the next lines.
    run->AddOverlay(new CVekfile(*run), false);
    CVekfile* overlay = run->GetOverlay(0);
    ASSERT_NE(overlay, nullptr);
    ASSERT_GT(overlay->GetResultsSetCount(), setIndex);
    CAnalysis* copy = overlay->GetResultsSet(setIndex)->GetAnalysis(0);
    copy->CreateResults();
    CHumidityAnalysisResults* baseResults = results;
    // FillResults writes to whatever results points to. The pointer is moved to the overlay's
    // results for one call and put back afterwards, so that the fixture again refers to the base
    // run's.
    results = dynamic_cast<CHumidityAnalysisResults*>(copy->GetResults());
    FillResults(1);
    auto* peaks = dynamic_cast<CMaximumMinimumAnalysisResults*>(results->GetMaximumMinimumAnalysis().GetResults());
    results = baseResults;
    ASSERT_NE(peaks, nullptr);
    // The two runs hold equal values apart from this one. In row 5, the overlay's first channel,
    // 91.5 must appear and not the 70.25 of the base run.
    peaks->GetResult(0, 0)->SetMaximum(91.5);
    context.sortBy = 1;
    SResultGrid built = BuildHumidityGrid(context, setIndex, 0, 19);
    ASSERT_NE(built.grid, nullptr);
    CReportGrid& grid = *built.grid;
    ASSERT_EQ(grid.GetRowCount(), 3 + 4) << "both runs' humidity channels";
    EXPECT_EQ(Text(grid, 3, 1), CString(units.FormatValue(70.25, 1).c_str()));
    EXPECT_EQ(Text(grid, 5, 1), CString(units.FormatValue(91.5, 1).c_str())) << "the overlay's first channel";
    EXPECT_EQ(Text(grid, 5, 0).Find("#5"), 0);
}

// Calculation type 1 gives one group without a label. Its seven columns are maximum, mean,
// minimum, and then time and time reached for each of the two levels, so column 5 is when the
// first level was reached and column 6 belongs to the "below" level.
TEST_F(HumidityGridTest, WholeRunIsOneUnlabelledGroupOfTheHumidityChannels)
{
    parameters->GetZoneCalculation().SetCalculationType(1);
    FillResults(1);
    SResultGrid built = BuildHumidityGrid(context, setIndex, 0, 19);
    ASSERT_NE(built.grid, nullptr);
    CReportGrid& grid = *built.grid;
    EXPECT_TRUE(built.startsNewBand);
    ASSERT_EQ(grid.GetRowCount(), 3 + 2) << "the humidity channels only";
    ASSERT_EQ(grid.GetColumnCount(), 1 + 2 * 2 + 3);
    EXPECT_EQ(Text(grid, 3, 0).Left(2), CString("#5"));
    EXPECT_EQ(Text(grid, 4, 0).Left(2), CString("#6"));
    int firstRow = 0, lastRow = 0, firstColumn = 0, lastColumn = 0;
    grid.GetSpan(0, 1, firstRow, lastRow, firstColumn, lastColumn);
    EXPECT_EQ(lastRow, 1) << "no zone labels: the title takes rows 0 and 1";
    EXPECT_EQ(lastColumn, 7);

    const CString invalid(units.GetInvalidValueText().c_str());
    EXPECT_EQ(Text(grid, 3, 1), CString(units.FormatValue(70.25, 1).c_str()));
    EXPECT_EQ(Text(grid, 3, 2), CString(units.FormatValue(50.0, 1).c_str()));
    EXPECT_TRUE(IsAlarmMarked(grid, 3, 2)) << "mean above its limit";
    EXPECT_FALSE(IsAlarmMarked(grid, 3, 1));
    EXPECT_EQ(Text(grid, 4, 3), invalid) << "an unset minimum";
    EXPECT_EQ(Text(grid, 3, 4), CString(units.FormatTime(CMilliseconds(60000)).c_str()));
    EXPECT_EQ(Text(grid, 4, 5), CString(units.FormatTime(CMilliseconds(1000)).c_str()));
    EXPECT_TRUE(IsAlarmMarked(grid, 4, 5)) << "reached too early";
    EXPECT_FALSE(IsAlarmMarked(grid, 4, 4));
    EXPECT_NE(Text(grid, 2, 4).Find("above"), -1);
    EXPECT_NE(Text(grid, 2, 6).Find("below"), -1);
    EXPECT_NE(Text(grid, 2, 4).Find(units.FormatValue(60.0, 1).c_str()), -1);
}

// With calculation type 0 the seven columns repeat for each zone of the oven, and zone k starts at
// column 1 + 7k. The checks read 70.25 + k there, which proves that a group takes the results of
// its own zone.
TEST_F(HumidityGridTest, OneLabelledGroupAnOvenZoneReadAtItsIndex)
{
    parameters->GetZoneCalculation().SetCalculationType(0);
    const int zones = run->GetOven()->GetZoneCount();
    ASSERT_GT(zones, 1);
    FillResults(zones);
    SResultGrid built = BuildHumidityGrid(context, setIndex, 0, 19);
    ASSERT_NE(built.grid, nullptr);
    CReportGrid& grid = *built.grid;
    constexpr int kWidth = 7;
    ASSERT_EQ(grid.GetColumnCount(), 1 + zones * kWidth);
    int firstRow = 0, lastRow = 0, firstColumn = 0, lastColumn = 0;
    grid.GetSpan(0, 1, firstRow, lastRow, firstColumn, lastColumn);
    EXPECT_EQ(lastRow, 0) << "the zone labels take row 1";
    for (int k = 0; k < zones; ++k) {
        const int c = 1 + k * kWidth;
        grid.GetSpan(1, c, firstRow, lastRow, firstColumn, lastColumn);
        EXPECT_EQ(lastColumn, c + kWidth - 1) << "zone " << k;
        // The gap separates neighbouring zones, so the last zone, where k + 1 equals zones, has
        // none behind it.
        EXPECT_EQ(grid.HasColumnGap(c + kWidth - 1), k + 1 < zones) << "zone " << k;
        EXPECT_EQ(Text(grid, 3, c), CString(units.FormatValue(70.25 + k, 1).c_str())) << "zone " << k;
    }
}

// Unlike the time-at-level grid, which is left out once nothing in it shows, this grid is kept
// with all its value columns hidden. Only the label column 0 is then visible.
TEST_F(HumidityGridTest, ShowFlagsHideColumnsButNeverDropTheGrid)
{
    parameters->GetZoneCalculation().SetCalculationType(1);
    FillResults(1);
    display->SetShowMean(0);
    // The first argument is the level counted from 0: the time reached of the second level is
    // hidden, which is column 7. Its time in column 6 stays.
    display->SetShowTimeReached(1, 0);
    SResultGrid built = BuildHumidityGrid(context, setIndex, 0, 19);
    ASSERT_NE(built.grid, nullptr);
    EXPECT_TRUE(built.grid->IsColumnVisible(1));
    EXPECT_FALSE(built.grid->IsColumnVisible(2));
    EXPECT_TRUE(built.grid->IsColumnVisible(6));
    EXPECT_FALSE(built.grid->IsColumnVisible(7));

    display->SetShowMaximum(0);
    display->SetShowMinimum(0);
    display->SetShowTimeAtCount(0, 0, 1);
    display->SetShowTimeReachedCount(0, 0, 1);
    built = BuildHumidityGrid(context, setIndex, 0, 19);
    ASSERT_NE(built.grid, nullptr) << "kept with every column hidden";
    EXPECT_EQ(built.grid->GetLastVisibleColumn(), 0);
}

// In humidity unit 4 the readings are written as temperatures. This must hold for the cells, for
// the threshold in a heading and for the unit text alike, so all three are checked.
TEST_F(HumidityGridTest, TheTemperatureLikeUnitFormatsValuesAndThresholdsAsTemperatures)
{
    parameters->GetZoneCalculation().SetCalculationType(1);
    FillResults(1);
    units.SetHumidityUnit(4);
    SResultGrid built = BuildHumidityGrid(context, setIndex, 0, 19);
    ASSERT_NE(built.grid, nullptr);
    EXPECT_EQ(Text(*built.grid, 3, 1), CString(units.FormatTemperature(70.25).c_str()));
    EXPECT_NE(Text(*built.grid, 2, 4).Find(units.FormatTemperature(60.0).c_str()), -1);
    EXPECT_NE(Text(*built.grid, 2, 1).Find(units.GetTemperatureUnitText().c_str()), -1);
}

// Two things are needed for the grid, the matching analysis type and at least one humidity
// channel; calculated results are not among them. The last check turns both channels back into
// temperature probes.
TEST_F(HumidityGridTest, NoGridWithoutHumidityChannelsOrTheRecipesParameters)
{
    parameters->GetZoneCalculation().SetCalculationType(1);
    EXPECT_NE(BuildHumidityGrid(context, setIndex, 0, 19).grid, nullptr) << "no results yet: empty cells";
    EXPECT_EQ(BuildHumidityGrid(context, setIndex, 0, 2).grid, nullptr) << "not the set's type";
    run->GetProbeResult(4)->SetMeasurementType(0);
    run->GetProbeResult(5)->SetMeasurementType(0);
    EXPECT_EQ(BuildHumidityGrid(context, setIndex, 0, 19).grid, nullptr);
}

// Goes through BuildResultGrids instead of calling the builder directly: the humidity grid comes
// last and asks for a new band, while the first grid, from the run's own set, does not.
TEST_F(HumidityGridTest, TheDriverPrintsTheHumiditySetInABandOfItsOwn)
{
    parameters->GetZoneCalculation().SetCalculationType(1);
    FillResults(1);
    std::vector<SResultGrid> grids = BuildResultGrids(context, true);
    ASSERT_GE(grids.size(), 2u);
    EXPECT_TRUE(grids.back().startsNewBand);
    EXPECT_EQ(grids.back().grid->GetRowCount(), 3 + 2);
    EXPECT_FALSE(grids.front().startsNewBand);
}

// A prediction's reflow set: the slope, three rise and fall analyses (lows
// 100, 150 and 180 °C, each with a lower time limit), the time above 217 °C
// and the peak, with their copies' results.
class PredictionGridTest : public ResultGridsTest
{
protected:
    using Options = CEasyRecipePredictionReflowAnalysisDisplayOptions;
    PredictionGridTest()
    {
        CResultsSet set;
        set.SetKind(1);
        set.SetCategory(7);
        // The order is part of the layout: the builder reads the analyses by position, with the
        // slope at 0, the three rise analyses at 1 to 3, the time above at 4 and the peak at 5.
        // The parameters below are placed by the same numbers.
        set.AddAnalysis(&slope);
        set.AddAnalysis(&first);
        set.AddAnalysis(&second);
        set.AddAnalysis(&third);
        set.AddAnalysis(&timeAt);
        set.AddAnalysis(&peak);
        // held keeps the ownership of these options, so the set gets them with 0, where tests that
        // hand over a new object pass 1.
        set.SetDisplayOptions(options, 0);
        run->AddResultsSet(set);
        setIndex = run->GetResultsSetCount() - 1;
        CResultsSet* copy = run->GetResultsSet(setIndex);
        for (int j = 0; j < copy->GetAnalysisCount(); ++j)
            copy->GetAnalysis(j)->CreateResults();
        auto* slopeParameters = new CSlopeAnalysisParameters;
        slopeParameters->SetTargetSlope(1.5);
        slopeParameters->DeleteAlarmParameters();   // only the rules below
        slopeParameters->AddAlarmParameters(new CAlarmParametersDouble(1, 3.0));
        // The slope columns expect limits given as numbers. A time limit under rule 2 is put there
        // on purpose: its foot cell must stay empty and not print a time as a slope.
        slopeParameters->AddAlarmParameters(new CAlarmParametersTime(2));   // a limit of the wrong form
        copy->GetAnalysis(0)->SetParameters(slopeParameters);
        const double lows[] = {100.0, 150.0, 180.0};
        for (int k = 0; k < 3; ++k) {
            auto* rise = new CRiseFallAnalysisParameters;
            CRiseFallRange range;
            range.SetLow(lows[k]);
            range.SetHigh(200.0);
            rise->AddRange(range);
            rise->DeleteAlarmParameters();
            // Rule 32 is the lower time limit, one minute, and is the same for all three rise
            // analyses. It is what appears in the "Lower limit" row under the soak.
            rise->AddAlarmParameters(new CAlarmParametersTime(32, CMilliseconds(60000)));
            copy->GetAnalysis(1 + k)->SetParameters(rise);
        }
        auto* levels = new CTimeAtMeasurementAnalysisParameters;
        levels->AddLevel(217.0, 1, -1);
        copy->GetAnalysis(4)->SetParameters(levels);
        copy->GetAnalysis(5)->SetParameters(new CMaximumMinimumAnalysisParameters);
        auto* slopes = dynamic_cast<CSlopeAnalysisResults*>(copy->GetAnalysis(0)->GetResults());
        slopes->ResetTable(6, 1);
        for (int p = 0; p < 6; ++p) {
            CSlopeResult* entry = slopes->GetSlopeResult(p, 0);
            // Probe 2 alone has no valid slope but gets the alarm flags like the others. A grid
            // that went by the flags without the valid flag would mark its invalid text.
            entry->SetValid(p != 1);
            entry->SetSteepestRise(2.0 + p);
            entry->SetSteepestFall(-2.0);
            entry->AddAlarmFlags(1u | 2u);
        }
    }
    int Rows() const { return 3 + 6; }   // heading rows and probes; the foot follows

    CSlopeAnalysis slope;
    CRiseFallAnalysis first;
    CRiseFallAnalysis second;
    CRiseFallAnalysis third;
    CTimeAtMeasurementAnalysis timeAt;
    CMaximumMinimumAnalysis peak;
    // held has to stand before options, which takes its pointer while the members are being
    // initialised. Both are ready when the constructor body hands the options to the set.
    std::unique_ptr<Options> held = std::make_unique<Options>();
    Options* options = held.get();
    int setIndex = 0;
};

TEST_F(PredictionGridTest, ProbeRowsThenLimitAndTargetRowsAtTheFoot)
{
    SResultGrid built = BuildPredictionReflowGrid(context, setIndex, -1, -1);
    ASSERT_NE(built.grid, nullptr);
    CReportGrid& grid = *built.grid;
    ASSERT_EQ(grid.GetRowCount(), Rows() + 3);
    ASSERT_EQ(grid.GetColumnCount(), 9);
    EXPECT_TRUE(grid.HasRowGap(Rows() - 1)) << "a separator under the last probe";
    EXPECT_EQ(grid.GetCell(Rows(), 0)->text, CString("Lower limit"));
    EXPECT_EQ(grid.GetCell(Rows() + 1, 0)->text, CString("Upper limit"));
    EXPECT_EQ(grid.GetCell(Rows() + 1, 1)->text, CString(units.FormatSlope(3.0).c_str()));
    EXPECT_TRUE(grid.GetCell(Rows() + 1, 8)->text.IsEmpty()) << "a time limit on a slope is not printed";
    EXPECT_EQ(grid.GetCell(Rows() + 2, 1)->text, CString(units.FormatSlope(1.5).c_str())) << "slope target";
    EXPECT_TRUE(grid.IsRowVisible(Rows() + 2));

    // The invalid slope of probe 2 prints the invalid text, unmarked, in
    // both slope columns.
    const CString invalid(units.GetInvalidValueText().c_str());
    EXPECT_EQ(grid.GetCell(4, 1)->text, invalid);
    EXPECT_EQ(grid.GetCell(4, 8)->text, invalid);
    EXPECT_FALSE(IsAlarmMarked(grid, 4, 1));
    EXPECT_FALSE(IsAlarmMarked(grid, 4, 8));
    EXPECT_EQ(grid.GetCell(3, 1)->text, CString(units.FormatSlope(2.0).c_str()));
    EXPECT_TRUE(IsAlarmMarked(grid, 3, 1));
    EXPECT_TRUE(IsAlarmMarked(grid, 3, 8));
}

// A prediction's run shown with a test profile laid over it: the test
// profile's probes take rows of their own, run after run or interleaved by
// probe number, each with the slopes of its own run; the foot stays under
// them all.
TEST_F(PredictionGridTest, AnOverlaysProbesPrintTheirOwnSlopes)
{
    std::unique_ptr<CVekfile> overlay =
        MakeSampleRun(6, 600, [](int p, int i) { return SampleOvenReading(p, i, 600) + 30.0; }, true);
    run->AddOverlay(overlay.release(), true);
    CVekfile* test = run->GetOverlay(0);
    ASSERT_NE(test, nullptr);
    ASSERT_GT(test->GetResultsSetCount(), setIndex);
    // The overlay has the set but its slope results are made here, with rises of 20 + p against 2
    // + p in the base run. All six are valid, whereas the base run's probe 2 is not.
    CAnalysis* copy = test->GetResultsSet(setIndex)->GetAnalysis(0);
    copy->CreateResults();
    auto* slopes = dynamic_cast<CSlopeAnalysisResults*>(copy->GetResults());
    ASSERT_NE(slopes, nullptr);
    slopes->ResetTable(6, 1);
    for (int p = 0; p < 6; ++p) {
        CSlopeResult* entry = slopes->GetSlopeResult(p, 0);
        entry->SetValid(1);
        entry->SetSteepestRise(20.0 + p);
    }
    struct SCase
    {
        int sortBy;
        int row;
        const char* label;   // how the label begins
        double rise;         // negative: the invalid text
    };
    // By number, overlay probe p is in row 4 + 2p: row 6 is #2 with 21 and row 14 is #6 with 25.
    // The -1 stands for the base run's invalid probe 2, which is expected only in run order, in
    // row 4.
    const SCase cases[] = {
        {1, 3, "#1", 2.0},  {1, 4, "#2", -1.0}, {1, 9, "#1", 20.0}, {1, 14, "#6", 25.0},
        {0, 3, "#1", 2.0},  {0, 4, "#1", 20.0}, {0, 6, "#2", 21.0}, {0, 14, "#6", 25.0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "SortBy " << c.sortBy << ", row " << c.row);
        context.sortBy = c.sortBy;
        std::vector<SResultGrid> grids = BuildResultGrids(context, false);
        // The loop keeps the last grid with nine columns. The maximum/minimum grid of the run also
        // has 1 + 8 = 9, but it comes from an earlier set and is overwritten; the row count of 3 +
        // 12 + 3, with the foot, confirms the choice.
        CReportGrid* grid = nullptr;
        for (SResultGrid& g : grids)
            if (g.grid != nullptr && g.grid->GetColumnCount() == 9)
                grid = g.grid.get();
        ASSERT_NE(grid, nullptr);
        ASSERT_EQ(grid->GetRowCount(), 3 + 12 + 3);
        EXPECT_EQ(grid->GetCell(3 + 12, 0)->text, CString("Lower limit"));
        EXPECT_EQ(grid->GetCell(c.row, 0)->text.Find(c.label), 0) << grid->GetCell(c.row, 0)->text.GetString();
        EXPECT_EQ(grid->GetCell(c.row, 1)->text,
                  c.rise < 0 ? CString(units.GetInvalidValueText().c_str()) : CString(units.FormatSlope(c.rise).c_str()));
    }
}

// With a ramp, the first rise analysis belongs to it and the soak reads the second, whose range
// starts at 150. Without a ramp the soak moves up to the first, which starts at 100, and column 2
// is hidden.
TEST_F(PredictionGridTest, TheRampsSwitchDecidesWhichRiseAnalysisTheSoakReads)
{
    struct SCase
    {
        int rampAvailable;
        const char* soakLow;
    };
    for (const SCase& c : {SCase{1, "150"}, SCase{0, "100"}}) {
        options->SetSwitch(Options::kRampAvailable, c.rampAvailable);
        SResultGrid built = BuildPredictionReflowGrid(context, setIndex, -1, -1);
        ASSERT_NE(built.grid, nullptr);
        const CString soak = built.grid->GetCell(2, 3)->text;
        EXPECT_NE(soak.Find(c.soakLow), -1) << c.rampAvailable << ": " << soak.GetString();
        EXPECT_EQ(built.grid->IsColumnVisible(2), c.rampAvailable == 1);
        // The lower limit is the same in all the rise analyses, so this cell shows only that a
        // limit is found in both cases. Which analysis was read is told by the heading above.
        EXPECT_EQ(built.grid->GetCell(Rows(), 3)->text, CString(units.FormatTime(CMilliseconds(60000)).c_str()));
    }
}

// Neighbouring empty cells in the foot are merged into one. A cell with a limit ends the stretch,
// whereas a hidden column does not, because nothing of it is seen between its neighbours.
TEST_F(PredictionGridTest, EmptyFootCellsMergeOnlyAcrossEmptyNeighbours)
{
    SResultGrid built = BuildPredictionReflowGrid(context, setIndex, -1, -1);
    ASSERT_NE(built.grid, nullptr);
    int firstRow = 0, lastRow = 0, firstColumn = 0, lastColumn = 0;
    // Lower limit row: 1 and 2 empty, 3 the soak's limit, 4 empty.
    built.grid->GetSpan(Rows(), 1, firstRow, lastRow, firstColumn, lastColumn);
    EXPECT_EQ(lastColumn, 2);
    built.grid->GetSpan(Rows(), 4, firstRow, lastRow, firstColumn, lastColumn);
    EXPECT_EQ(firstColumn, 4) << "the soak's limit between them";
    EXPECT_EQ(lastColumn, 4);

    // The soak hidden: the empty cells on either side meet.
    options->SetSwitch(Options::kShowSoak, 0);
    built = BuildPredictionReflowGrid(context, setIndex, -1, -1);
    ASSERT_NE(built.grid, nullptr);
    built.grid->GetSpan(Rows(), 1, firstRow, lastRow, firstColumn, lastColumn);
    // Columns 1 and 2 now join column 4 across the hidden soak column 3, so one cell runs from 1
    // to 4.
    EXPECT_EQ(lastColumn, 4);
}

// The target row disappears only when no column has a target left. The switches take away those of
// slope, peak and time above; the ramp and spike targets come from the ranges, so the rise
// analyses get parameters without a range. The limit rows are not affected.
TEST_F(PredictionGridTest, WithoutTargetsTheTargetRowIsHidden)
{
    options->SetSwitch(Options::kShowSlopeTarget, 0);
    options->SetSwitch(Options::kShowPeakTarget, 0);
    options->SetSwitch(Options::kShowTimeAboveTarget, 0);
    options->SetSwitch(Options::kRampAvailable, 0);
    options->SetSwitch(Options::kSpikeAvailable, 0);
    options->SetSwitch(Options::kSoakAvailable, 0);
    // The rise analyses' ranges give the ramp and spike targets.
    CResultsSet* set = run->GetResultsSet(setIndex);
    for (int j = 1; j <= 3; ++j)
        set->GetAnalysis(j)->SetParameters(new CRiseFallAnalysisParameters);
    SResultGrid built = BuildPredictionReflowGrid(context, setIndex, -1, -1);
    ASSERT_NE(built.grid, nullptr);
    EXPECT_FALSE(built.grid->IsRowVisible(Rows() + 2));
    EXPECT_TRUE(built.grid->IsRowVisible(Rows() + 1));
    EXPECT_FALSE(built.grid->IsColumnVisible(3));

    run->GetResultsSet(setIndex)->SetDisplayOptions(nullptr, 0);
    EXPECT_EQ(BuildPredictionReflowGrid(context, setIndex, -1, -1).grid, nullptr) << "no display options";
}

// A product value is checked and marked separately. 12,000 is beyond the printable range and gives
// the invalid text but keeps its alarm mark; -3 is raised to 0; 250.4 is printed without decimals.
// Columns 1 to 3 are the schedule's times and column 4 is the value.
TEST_F(ResultGridsTest, ProductValueOutOfRangeIsInvalidButStillMarked)
{
    CVantrelValueAnalysis cure;
    auto* display = new CVantrelValueAnalysisDisplayOptions;
    auto* results = AddSetWithResults<CVantrelValueAnalysisResults>(cure, display, nullptr);
    ASSERT_NE(results, nullptr);
    auto* parameters = new CVantrelValueAnalysisParameters;
    parameters->GetZoneCalculation().SetCalculationType(1);   // the whole run
    parameters->AddCureSchedule(CCureSchedule());
    run->GetRecipe()->AddAnalysisParameters(parameters);
    results->ResizeTables(6, 1, 1);
    struct SValue
    {
        double value;
        unsigned alarm;
        bool invalid;
    };
    const SValue values[] = {{12000.0, 2u, true}, {-3.0, 0u, false}, {250.4, 0u, false}};
    for (int p = 0; p < 3; ++p) {
        results->GetResultAt(p, 0, 0)->SetCureValue(values[p].value);
        results->GetResultAt(p, 0, 0)->AddAlarmFlags(values[p].alarm);
    }
    CScopedResultGridBuilder noMaxMin(2, nullptr);

    std::vector<SResultGrid> grids = BuildResultGrids(context, true);
    ASSERT_EQ(grids.size(), 1u);
    CReportGrid& grid = *grids[0].grid;
    ASSERT_EQ(grid.GetColumnCount(), 1 + 4);
    const CString invalid(units.GetInvalidValueText().c_str());
    EXPECT_EQ(grid.GetCell(3, 4)->text, invalid);
    EXPECT_TRUE(IsAlarmMarked(grid, 3, 4)) << "out of range yet in alarm";
    EXPECT_EQ(grid.GetCell(4, 4)->text, CString(units.FormatValue(0.0, 0).c_str())) << "a negative value prints as 0";
    EXPECT_EQ(grid.GetCell(5, 4)->text, CString(units.FormatValue(250.4, 0).c_str()));
    EXPECT_NE(grid.GetCell(1, 1)->text.Find("Limits"), -1) << "three time columns: the limits row";

    // Hiding two of the three time columns leaves two visible columns, too narrow for the full
    // title. The name alone is printed then, and the limits row is empty.
    display->SetTimeAboveMidShown(0);
    display->SetTimeAboveHighShown(0);
    grids = BuildResultGrids(context, true);
    ASSERT_EQ(grids.size(), 1u);
    EXPECT_EQ(grids[0].grid->GetCell(0, 1)->text, CString("Schedule 1")) << "w = 2: the name part alone";
    EXPECT_TRUE(grids[0].grid->GetCell(1, 1)->text.IsEmpty());
    EXPECT_FALSE(grids[0].grid->IsColumnVisible(2));

    // The time headings carry the time unit, but not in a report made
    // narrower.
    const std::string timeUnit = " (" + TimeUnitLabel(units) + ")";
    EXPECT_NE(std::string(grids[0].grid->GetCell(2, 1)->text.GetString()).find(timeUnit), std::string::npos);
    // The flag set for narrower reports works on this grid too: it takes the unit out of the time
    // headings but keeps the line break between temperature and time. It is put back at once, so
    // it serves one build only.
    context.dropMinimumTime = true;
    grids = BuildResultGrids(context, true);
    context.dropMinimumTime = false;
    ASSERT_EQ(grids.size(), 1u);
    const std::string narrow = grids[0].grid->GetCell(2, 1)->text.GetString();
    EXPECT_EQ(narrow.find(timeUnit), std::string::npos) << narrow;
    EXPECT_NE(narrow.find('\n'), std::string::npos) << "the temperature, then the time";
}


// The spread belongs to the run and not to a probe, so columns 2 and 3 hold one cell merged over
// the six probe rows, with a bar in column 1 from the lowest to the highest probe. Before the
// results are sized the same cell prints the invalid text.
TEST_F(ResultGridsTest, PeakDifferenceOneMergedCellARunWithItsRangeBar)
{
    CPeakDifferenceAnalysis peak;
    auto* results =
        AddSetWithResults<CPeakDifferenceAnalysisResults>(peak, new CPeakDifferenceAnalysisDisplayOptions, nullptr);
    ASSERT_NE(results, nullptr);
    auto* parameters = new CPeakDifferenceAnalysisParameters;
    parameters->GetZoneCalculation().SetCalculationType(1);   // the whole run
    run->GetRecipe()->AddAnalysisParameters(parameters);
    CScopedResultGridBuilder noMaxMin(2, nullptr);

    std::vector<SResultGrid> grids = BuildResultGrids(context, true);
    ASSERT_EQ(grids.size(), 1u);
    EXPECT_EQ(grids[0].grid->GetCell(3, 2)->text, CString(units.GetInvalidValueText().c_str())) << "not calculated";

    results->ResizeResults(1, 1);
    // The lowest peak is 190.0 at probe 6 and the highest 202.5 at probe 1 of the same run, which
    // makes the difference 12.5. The alarm added next concerns the difference, so the time in
    // column 3 stays unmarked.
    CPeakDifferenceResult spread(12.5, CMilliseconds(240000), 190.0, 1, 6, 202.5, 1, 1);
    spread.AddAlarmFlags(1u);
    *results->GetResultAt(0, 0) = spread;
    grids = BuildResultGrids(context, true);
    ASSERT_EQ(grids.size(), 1u);
    auto* grid = dynamic_cast<CRangeReportGrid*>(grids[0].grid.get());
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->GetColumnCount(), 4);
    int firstRow = 0, lastRow = 0, firstColumn = 0, lastColumn = 0;
    grid->GetSpan(3, 2, firstRow, lastRow, firstColumn, lastColumn);
    EXPECT_EQ(lastRow - firstRow + 1, 6) << "one cell over the run's six probes";
    EXPECT_EQ(grid->GetRangeCount(), 1);
    EXPECT_EQ(grid->GetCell(3, 2)->text, CString(units.FormatTemperatureDifference(12.5).c_str()));
    EXPECT_TRUE(IsAlarmMarked(*grid, 3, 2));
    EXPECT_EQ(grid->GetCell(3, 3)->text, CString(units.FormatTime(CMilliseconds(240000)).c_str()));
    EXPECT_FALSE(IsAlarmMarked(*grid, 3, 3));
    grid->GetSpan(0, 1, firstRow, lastRow, firstColumn, lastColumn);
    EXPECT_EQ(lastRow, 1) << "without zone groups the title spans two rows";
}


// The cure and peak difference tables of a run with an overlay: every
// printed probe row reads the results of the run that holds the probe, and
// the peak difference gives one cell a run or one a probe number.
class OverlaidZoneGroupGridsTest : public OverlaidResultGridsTest
{
protected:
    void SetUp() override
    {
        // The set-up is done here and not in a constructor because it uses ASSERT. The overlay is
        // laid first; the sets are then added to both runs, in the same order and so at the same
        // indices.
        AddOverlay();
        overlay = run->GetOverlay(0);
        ASSERT_NE(overlay, nullptr);
        // Probe 6 of the base run is switched off: probe number 6 is the
        // overlay's alone.
        run->GetProbeResult(5)->SetEnabled(0);
        auto* cureParameters = new CVantrelValueAnalysisParameters;
        cureParameters->GetZoneCalculation().SetCalculationType(1);   // the whole run
        cureParameters->AddCureSchedule(CCureSchedule());
        run->GetRecipe()->AddAnalysisParameters(cureParameters);
        auto* peakParameters = new CPeakDifferenceAnalysisParameters;
        peakParameters->GetZoneCalculation().SetCalculationType(1);
        run->GetRecipe()->AddAnalysisParameters(peakParameters);
        cure.SetDisplayOptions(new CVantrelValueAnalysisDisplayOptions);
        peak.SetDisplayOptions(new CPeakDifferenceAnalysisDisplayOptions);
        for (CVekfile* which : {run.get(), overlay}) {
            // The cure set goes in first and the peak difference set second. The code below relies
            // on it: sets - 2 is the cure and sets - 1 the peak difference.
            for (CAnalysis* analysis : std::initializer_list<CAnalysis*>{&cure, &peak}) {
                CResultsSet set;
                set.AddAnalysis(analysis);
                which->AddResultsSet(set);
                which->GetResultsSet(which->GetResultsSetCount() - 1)->GetAnalysis(0)->CreateResults();
            }
            const int sets = which->GetResultsSetCount();
            auto* values = dynamic_cast<CVantrelValueAnalysisResults*>(
                which->GetResultsSet(sets - 2)->GetAnalysis(0)->GetResults());
            ASSERT_NE(values, nullptr);
            // Six rows are made for the base run as well, although its probe 6 is switched off.
            // Result rows count the probe all the same, and only the printed grid leaves it out.
            values->ResizeTables(6, 1, 1);
            for (int p = 0; p < 6; ++p)
                values->GetResultAt(p, 0, 0)->SetCureValue((which == overlay ? 200.0 : 100.0) + p);
            peaks[which == overlay ? 1 : 0] = dynamic_cast<CPeakDifferenceAnalysisResults*>(
                which->GetResultsSet(sets - 1)->GetAnalysis(0)->GetResults());
            ASSERT_NE(peaks[which == overlay ? 1 : 0], nullptr);
        }
        ASSERT_EQ(overlay->GetResultsSetCount(), run->GetResultsSetCount()) << "the same sets in both runs";
    }
    // The one grid of the report (the other builders of the sample run's
    // sets are switched off).
    std::unique_ptr<CReportGrid> BuildOnly(int type)
    {
        CScopedResultGridBuilder noMaxMin(2, nullptr);
        // For the type asked for, the builder already registered is put in again, which changes
        // nothing; the other type gets null and builds no grid. Without this, a report would hold
        // both grids and the size check below would fail.
        CScopedResultGridBuilder noCure(7, type == 7 ? GetResultGridBuilder(7) : nullptr);
        CScopedResultGridBuilder noPeak(6, type == 6 ? GetResultGridBuilder(6) : nullptr);
        std::vector<SResultGrid> grids = BuildResultGrids(context, false);
        if (grids.size() != 1u)
            return nullptr;
        // The grid is moved out of its entry, which ends with the local list, and the caller
        // becomes its owner. Any number of grids other than one gives null, and the tests assert
        // against that.
        return std::move(grids[0].grid);
    }
    static int SpanRows(CReportGrid& grid, int row, int column)
    {
        int firstRow = 0, lastRow = 0, firstColumn = 0, lastColumn = 0;
        grid.GetSpan(row, column, firstRow, lastRow, firstColumn, lastColumn);
        // The answer is 0 when the merged area begins above the row asked for. A check such as
        // SpanRows(grid, 3, 2) == 5 therefore proves both where the cell starts and how far it
        // reaches.
        return firstRow == row ? lastRow - firstRow + 1 : 0;
    }

    // The analyses the sets were made from (their display options stay
    // theirs).
    CVantrelValueAnalysis cure;
    CPeakDifferenceAnalysis peak;
    CVekfile* overlay = nullptr;
    CPeakDifferenceAnalysisResults* peaks[2] = {nullptr, nullptr};
};

// The base run prints five probes and the overlay six. In run order the overlay begins in row 3 +
// 5 = 8; by number the two alternate from row 4 on, until the overlay's 205 stands alone at the
// end.
TEST_F(OverlaidZoneGroupGridsTest, ProductValuesOfEveryPrintedProbeFromItsOwnRun)
{
    struct SCase
    {
        int sortBy;
        std::vector<std::string> values;   // product value column, row 3 on
        int overlaysFirstRow;
    };
    const SCase cases[] = {
        {1, {"100", "101", "102", "103", "104", "200", "201", "202", "203", "204", "205"}, 8},
        {0, {"100", "200", "101", "201", "102", "202", "103", "203", "104", "204", "205"}, 4},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.sortBy);
        context.sortBy = c.sortBy;
        std::unique_ptr<CReportGrid> grid = BuildOnly(7);
        ASSERT_NE(grid, nullptr);
        ASSERT_EQ(grid->GetRowCount(), 3 + 5 + 6) << "the base run's five shown probes and the overlay's six";
        for (std::size_t i = 0; i < c.values.size(); ++i)
            EXPECT_EQ(CellText(*grid, 3 + static_cast<int>(i), 4), c.values[i]) << i;
        EXPECT_NE(CellText(*grid, c.overlaysFirstRow, 0).find("(run 1)"), std::string::npos)
            << "the overlay's first row is labelled with its run";
    }
}

// The analysis' own probe order decides what it compares and so how its
// grid is laid out, whatever order the report gives its other grids: the
// printed grid holds the results the results page shows.
TEST_F(OverlaidZoneGroupGridsTest, PeakDifferenceOneCellARunOrOneAProbeNumber)
{
    const std::string invalid = units.GetInvalidValueText();
    // The peak difference set was added last, so it is the last set of the base run. The order set
    // on these options is the one that decides this grid's layout; the report's own sortBy is
    // given the opposite value in both halves.
    CAnalysisDisplayOptions* display =
        run->GetResultsSet(run->GetResultsSetCount() - 1)->GetAnalysis(0)->GetDisplayOptions();
    ASSERT_NE(display, nullptr);
    // By run: each run's own spread over its own rows, in a report in
    // probe-number order.
    peaks[0]->ResizeResults(1, 1);
    *peaks[0]->GetResultAt(0, 0) = CPeakDifferenceResult(8.0, CMilliseconds(60000), 190.0, 1, 4, 198.0, 1, 1);
    peaks[1]->ResizeResults(1, 1);
    *peaks[1]->GetResultAt(0, 0) = CPeakDifferenceResult(11.0, CMilliseconds(120000), 220.0, 1, 6, 231.0, 1, 2);
    display->SetSortBy(1);
    context.sortBy = 0;
    std::unique_ptr<CReportGrid> grid = BuildOnly(6);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->GetRowCount(), 3 + 5 + 6);
    // The base run's five rows are 3 to 7 and the overlay's six are 8 to 13, each with one merged
    // cell. Column 2 shows each run's own difference, 198 - 190 = 8 and 231 - 220 = 11.
    EXPECT_EQ(SpanRows(*grid, 3, 2), 5);
    EXPECT_EQ(SpanRows(*grid, 8, 2), 6);
    EXPECT_EQ(CellText(*grid, 3, 2), units.FormatTemperatureDifference(8.0));
    EXPECT_EQ(CellText(*grid, 8, 2), units.FormatTemperatureDifference(11.0));
    auto* ranges = dynamic_cast<CRangeReportGrid*>(grid.get());
    ASSERT_NE(ranges, nullptr);
    ASSERT_EQ(ranges->GetRangeCount(), 2) << "a bar for each run";
    EXPECT_EQ(ranges->GetRange(1)->baseRow, 8);

    // By probe number: the base run's analysis compares each probe's peaks
    // across the runs; probe 6 is shown by the overlay alone.
    peaks[0]->ResizeResults(6, 1);
    // Each entry compares one probe number across the runs: 190 in run 1 against 220 + p in run 2,
    // a difference of 30 + p. The table is filled for number 6 too, with 35, which the grid must
    // not print.
    for (int p = 0; p < 6; ++p)
        *peaks[0]->GetResultAt(p, 0) =
            CPeakDifferenceResult(30.0 + p, CMilliseconds(60000), 190.0, 1, p + 1, 220.0 + p, 2, p + 1);
    display->SetSortBy(0);
    context.sortBy = 1;
    grid = BuildOnly(6);
    ASSERT_NE(grid, nullptr);
    for (int number = 1; number <= 5; ++number) {
        // Numbers 1 to 5 have two rows each, so number n starts in row 3 + 2(n - 1) and number 5
        // in row 11. Number 6 is left with the single row 13, as the base run's probe is switched
        // off.
        const int row = 3 + 2 * (number - 1);
        EXPECT_EQ(SpanRows(*grid, row, 2), 2) << number;
        EXPECT_EQ(CellText(*grid, row, 2), units.FormatTemperatureDifference(30.0 + number - 1)) << number;
    }
    EXPECT_EQ(SpanRows(*grid, 13, 2), 1);
    EXPECT_EQ(CellText(*grid, 13, 2), invalid) << "one run alone: nothing to compare";
    EXPECT_EQ(CellText(*grid, 13, 3), invalid);
    ranges = dynamic_cast<CRangeReportGrid*>(grid.get());
    ASSERT_NE(ranges, nullptr);
    ASSERT_EQ(ranges->GetRangeCount(), 5) << "no bar for the overlay's lone probe";
    // The offsets count rows from baseRow, starting at 1. The base run's probe is in row 3, offset
    // 1, and the overlay's in row 4, offset 2; the overlay has the higher peak.
    const CRangeCellInfo* first = ranges->GetRange(0);
    EXPECT_EQ(first->baseRow, 3);
    EXPECT_EQ(first->secondOffset, 1) << "the base run's row";
    EXPECT_EQ(first->firstOffset, 2) << "the overlay's row";
}

// A survey report has two heading rows where the other reports have three, so the first probe's
// row moves with the report type. The cells are therefore addressed by headingRows and not by a
// fixed 3.
TEST_F(ResultGridsTest, ReflowSurveyGridHeadingRowsByReportType)
{
    CReflowMarquonAnalysis survey;
    auto* display = new CReflowMarquonAnalysisDisplayOptions;
    auto* results = AddSetWithResults<CReflowMarquonAnalysisResults>(survey, display, nullptr);
    ASSERT_NE(results, nullptr);
    run->GetRecipe()->AddAnalysisParameters(new CReflowMarquonAnalysisParameters);
    results->ResetTable(6, 1);
    results->GetEntry(0, 0)->SetLargestDifference(4.5);
    results->GetEntry(0, 0)->SetMeanDifference(15.0);   // kept in tenths: 1.5 degrees
    // The grid belongs to survey runs. The run type is set before any grid is built, and the last
    // check of the test sets it back to 0 to see the grid go.
    run->SetRunType(7);
    CScopedResultGridBuilder noMaxMin(2, nullptr);
    struct SCase
    {
        int reportType;
        int headingRows;
    };
    for (const SCase c : {SCase{REPORT_STANDARD, 3}, SCase{REPORT_RESULTS_BAKE_CHART, 3}, SCase{REPORT_SURVEY, 2}}) {
        SCOPED_TRACE(c.reportType);
        context.reportType = c.reportType;
        std::vector<SResultGrid> grids = BuildResultGrids(context, true);
        ASSERT_EQ(grids.size(), 1u);
        CReportGrid& grid = *grids[0].grid;
        EXPECT_EQ(grid.GetHeaderRowCount(), c.headingRows);
        EXPECT_EQ(grid.GetRowCount(), 6 + c.headingRows);
        EXPECT_EQ(grid.GetCell(c.headingRows, 1)->text,
                  CString(units.FormatTemperatureDifference(4.5).c_str()));
        EXPECT_EQ(grid.GetCell(c.headingRows, 3)->text,
                  CString(units.FormatTemperatureDifference(1.5).c_str()));
    }
    display->SetSwitch(CReflowMarquonAnalysisDisplayOptions::kShowFirst, 0);
    display->SetSwitch(CReflowMarquonAnalysisDisplayOptions::kShowSecond, 0);
    display->SetSwitch(CReflowMarquonAnalysisDisplayOptions::kShowThird, 0);
    EXPECT_TRUE(BuildResultGrids(context, true).empty()) << "every column switched off";
    run->SetRunType(0);
    // One column is switched on again before the last check. Otherwise the grid would be missing
    // because of its switches, and the check would say nothing about the run type.
    display->SetSwitch(CReflowMarquonAnalysisDisplayOptions::kShowFirst, 1);
    context.reportType = REPORT_STANDARD;
    EXPECT_TRUE(BuildResultGrids(context, true).empty()) << "only a survey run has the grid";
}


// The marks come from the recipe's limits and not from alarm flags in the results. With 180, 190,
// 210 and 220 as limits, a peak of 180 is in alarm because the limit itself counts, 185 is a
// warning between the two lower limits, and 200 is unmarked.
TEST_F(ResultGridsTest, PeakAndTimeAtLevelJudgedByTheRecipesLimits)
{
    auto* recipe = new CFurnaceRecipe;
    recipe->GetTemperatureLimits()->SetLowerFail(180.0);
    recipe->GetTemperatureLimits()->SetLowerWarning(190.0);
    recipe->GetTemperatureLimits()->SetUpperWarning(210.0);
    recipe->GetTemperatureLimits()->SetUpperFail(220.0);
    run->GetProcessFile()->SetRecipe(recipe, 1);
    CMaximumMinimumAnalysis peak;
    peak.SetDisplayOptions(new CMaximumMinimumAnalysisDisplayOptions);
    CTimeAtMeasurementAnalysis timeAt;
    timeAt.SetDisplayOptions(new CTimeAtMeasurementAnalysisDisplayOptions);
    CResultsSet set;
    set.SetKind(1);
    set.SetCategory(6);
    set.AddAnalysis(&peak);
    set.AddAnalysis(&timeAt);
    run->AddResultsSet(set);
    const int setIndex = run->GetResultsSetCount() - 1;
    CResultsSet* copy = run->GetResultsSet(setIndex);
    auto* levels = new CTimeAtMeasurementAnalysisParameters;
    levels->AddLevel(150.0, 1, -1);
    copy->GetAnalysis(1)->SetParameters(levels);
    // Only the peak analysis gets results. The time-at analysis has its level, which the heading
    // needs, but nothing calculated, so column 2 prints the invalid text.
    copy->GetAnalysis(0)->CreateResults();
    auto* peaks = dynamic_cast<CMaximumMinimumAnalysisResults*>(copy->GetAnalysis(0)->GetResults());
    ASSERT_NE(peaks, nullptr);
    peaks->Reset(6, 1);
    const double maxima[] = {180.0, 185.0, 200.0};
    for (int p = 0; p < 3; ++p) {
        CMaximumMinimumResult entry;
        entry.SetValid(1);
        entry.SetMaximum(maxima[p]);
        peaks->SetResult(p, 0, entry);
    }
    context.reportType = REPORT_BASELINE_SURVEY;
    SResultGrid built = BuildMaxMinTimeAtSetGrid(context, setIndex, -1, -1);
    ASSERT_NE(built.grid, nullptr);
    CReportGrid& grid = *built.grid;
    EXPECT_EQ(grid.GetColumnCount(), 3);
    // The title row is hidden in this report type. Its cells are filled nevertheless, and the next
    // check reads the level out of one.
    EXPECT_FALSE(grid.IsRowVisible(0));
    EXPECT_NE(grid.GetCell(0, 2)->text.Find(units.FormatTemperature(150.0).c_str()), -1) << "the first level";
    struct SMark
    {
        int row;
        int flags;
    };
    for (const SMark m : {SMark{3, REPORT_STYLE_HIGHLIGHT_A}, SMark{4, REPORT_STYLE_HIGHLIGHT_B}, SMark{5, 0}})
        EXPECT_EQ(grid.GetCell(m.row, 1)->styleFlags & (REPORT_STYLE_HIGHLIGHT_A | REPORT_STYLE_HIGHLIGHT_B), m.flags)
            << "row " << m.row << ": the low alarm limit itself is in alarm, between the limits a warning";
    EXPECT_EQ(grid.GetCell(3, 2)->text, CString(units.GetInvalidValueText().c_str())) << "no time-at results";

    // An overlaid run's probes follow the run's, read from its own results,
    // run after run whatever the report's order.
    run->AddOverlay(new CVekfile(*run), false);
    // The overlay is a copy of the run, and its peak results are made anew with one hot probe. At
    // 230 it lies above the upper alarm limit of 220, which no probe of the base run does.
    CResultsSet* overlaySet = run->GetOverlay(0)->GetResultsSet(setIndex);
    ASSERT_NE(overlaySet, nullptr);
    overlaySet->GetAnalysis(0)->CreateResults();
    auto* overlayPeaks = dynamic_cast<CMaximumMinimumAnalysisResults*>(overlaySet->GetAnalysis(0)->GetResults());
    ASSERT_NE(overlayPeaks, nullptr);
    overlayPeaks->Reset(6, 1);
    CMaximumMinimumResult hot;
    hot.SetValid(1);
    hot.SetMaximum(230.0);
    overlayPeaks->SetResult(0, 0, hot);
    // By number, the hot probe would follow the base run's first one in row 4. The checks find 185
    // there and 230 in row 9 = 3 + 6, so this grid keeps the runs one after the other even with
    // sortBy 0.
    context.sortBy = 0;
    built = BuildMaxMinTimeAtSetGrid(context, setIndex, -1, -1);
    ASSERT_NE(built.grid, nullptr);
    ASSERT_EQ(built.grid->GetRowCount(), 3 + 12);
    EXPECT_EQ(built.grid->GetCell(4, 1)->text, CString(units.FormatTemperature(185.0).c_str()));
    EXPECT_EQ(built.grid->GetCell(9, 1)->text, CString(units.FormatTemperature(230.0).c_str()));
    EXPECT_NE(built.grid->GetCell(9, 1)->styleFlags & REPORT_STYLE_HIGHLIGHT_A, 0) << "above the high alarm limit";
    context.sortBy = 1;

    // An oven recipe has no limits to judge by. The peak of 180 that was in alarm before is still
    // printed but no longer marked.
    run->GetProcessFile()->SetRecipe(new COvenRecipe, 1);
    built = BuildMaxMinTimeAtSetGrid(context, setIndex, -1, -1);
    ASSERT_NE(built.grid, nullptr);
    EXPECT_EQ(built.grid->GetCell(3, 1)->styleFlags & (REPORT_STYLE_HIGHLIGHT_A | REPORT_STYLE_HIGHLIGHT_B), 0)
        << "no limits, no marks";
}


TEST_F(ResultGridsTest, AreaUnderCurveOfACalculatedRun)
{
    CAreaUnderCurveAnalysis area;
    area.SetDisplayOptions(new CAnalysisDisplayOptions);
    AddSet(area);
    CAnalysis* copy = run->GetResultsSet(run->GetResultsSetCount() - 1)->GetAnalysis(0);
    auto* parameters = new CAreaUnderCurveAnalysisParameters;
    copy->SetParameters(parameters);
    copy->CreateResults();
    auto* calculated = dynamic_cast<CAreaUnderCurveAnalysisResults*>(copy->GetResults());
    ASSERT_NE(calculated, nullptr);
    // The results are worked out from the sample readings and not filled by hand, so the expected
    // texts are formatted from the same table. The row count confirms that the calculation has
    // produced something.
    calculated->Calculate(run.get(), 0, parameters, 0);
    ASSERT_GT(calculated->GetRowCount(), 0) << "calculated";
    CScopedResultGridBuilder noMaxMin(2, nullptr);
    std::vector<SResultGrid> grids = BuildResultGrids(context, true);
    ASSERT_EQ(grids.size(), 1u);
    CReportGrid& grid = *grids[0].grid;
    ASSERT_EQ(grid.GetColumnCount(), 2) << "no user zoom: one area column";
    auto* results = dynamic_cast<CAreaUnderCurveAnalysisResults*>(copy->GetResults());
    ASSERT_NE(results, nullptr);
    int areas = 0;
    for (int p = 0; p < 6; ++p) {
        const CAreaUnderCurveResult* entry = results->GetEntry(p, 0);
        ASSERT_NE(entry, nullptr);
        const bool good = entry->IsValid() && entry->GetArea() > 0;
        areas += good ? 1 : 0;
        EXPECT_EQ(grid.GetCell(3 + p, 1)->text, good ? CString(units.FormatTemperatureTime(entry->GetArea()).c_str())
                                                     : CString(units.GetInvalidValueText().c_str()));
    }
    // Without this the test could pass with nothing but invalid texts on both sides. At least one
    // probe must have a real area.
    EXPECT_GT(areas, 0);
}


TEST_F(ResultGridsTest, F0GridGroupsPerZoneAndItsInvalidMinutes)
{
    // The oven has three zones inside between two outside. Only the inner ones give groups, so
    // with two sets of two columns and a separator between groups there are 1 + 3 x 4 + 2 = 15
    // columns.
    auto* oven = new COven;
    CZone outside;
    outside.SetInsideOven(0);
    outside.SetHeated(0);
    oven->AddZone(outside);
    for (int i = 0; i < 3; ++i)
        oven->AddZone(CZone());
    oven->AddZone(outside);
    run->GetProcessFile()->SetOven(oven, 1);
    CF0Analysis f0;
    auto* results = AddSetWithResults<CF0AnalysisResults>(f0, new CF0AnalysisDisplayOptions, nullptr);
    ASSERT_NE(results, nullptr);
    auto* parameters = new CF0AnalysisParameters;
    parameters->GetZoneCalculation().SetCalculationType(0);
    parameters->AddLethalityParameters(new CLethalityParameters);   // a second set after the default one
    ASSERT_EQ(parameters->GetLethalityParametersCount(), 2);
    // The recipe is emptied first, so that the builder can find no other F0 parameters than these
    // with their two sets.
    run->GetRecipe()->RemoveAllAnalysisParameters();
    run->GetRecipe()->AddAnalysisParameters(parameters);
    results->ResizeTables(6, 3, 2);
    struct SValue
    {
        long long ms;
        bool printed;
    };
    // A negative time and one of 1,000,001 minutes count as invalid, while 90,000 ms print as
    // 1.50. The LL matters in the last value: 60,000 x 1,000,001 does not fit into 32 bits. The
    // reductions are 2.0 throughout, so an invalid second column can only come from the F0 beside
    // it.
    const SValue values[] = {{-30000, false}, {90000, true}, {60000LL * 1000001, false}};
    for (int p = 0; p < 3; ++p) {
        CF0Result* r = results->GetResultAt(p, 0, 0);
        r->SetValid(1);
        r->SetFTime(CMilliseconds(values[p].ms));
        r->SetDecimalReductions(2.0);
    }
    CScopedResultGridBuilder noMaxMin(2, nullptr);
    std::vector<SResultGrid> grids = BuildResultGrids(context, true);
    ASSERT_EQ(grids.size(), 1u);
    CReportGrid& grid = *grids[0].grid;
    EXPECT_EQ(grid.GetColumnCount(), 15) << "3 groups of 2 sets x 2 columns and 2 separators";
    const CString invalid(units.GetInvalidValueText().c_str());
    for (int p = 0; p < 3; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(grid.GetCell(3 + p, 1)->text,
                  values[p].printed ? CString(units.FormatValue(values[p].ms / 60000.0, 2).c_str()) : invalid);
        EXPECT_EQ(grid.GetCell(3 + p, 2)->text,
                  values[p].printed ? CString(units.FormatValue(2.0, 2).c_str()) : invalid)
            << "the second value follows its F0 value";
    }
    EXPECT_NE(grid.GetCell(2, 3)->text.Find("#2. "), -1) << "sets numbered within each zone";

    // The F0 report prints the one set its F0 page shows, under its own
    // number; a set the recipe no longer has prints them all.
    results->GetResultAt(0, 0, 1)->SetValid(1);
    results->GetResultAt(0, 0, 1)->SetFTime(CMilliseconds(120000));
    struct SCase
    {
        int set;
        int columns;
        const char* firstHeading;
    };
    context.reportType = REPORT_F0;
    // Sets are counted from 0, so 1 is headed "#2. ". One set gives 1 + 3 x 2 + 2 = 9 columns.
    // There is no set 5, and the grid falls back to both sets and their 15 columns.
    for (const SCase c : {SCase{1, 9, "#2. "}, SCase{5, 15, "#1. "}}) {
        SCOPED_TRACE(c.set);
        context.lethalitySet = c.set;
        grids = BuildResultGrids(context, true);
        ASSERT_EQ(grids.size(), 1u);
        CReportGrid& one = *grids[0].grid;
        EXPECT_EQ(one.GetColumnCount(), c.columns);
        EXPECT_NE(one.GetCell(2, 1)->text.Find(c.firstHeading), -1);
        if (c.set == 1) {
            EXPECT_EQ(one.GetCell(3, 1)->text, CString(units.FormatValue(2.0, 2).c_str())) << "the set's own values";
        }
    }
}

} // namespace result_grids_builder_test

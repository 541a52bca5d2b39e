// The F0 report's data table: F0 minutes or decimal reductions per probe and
// time step, the invalid-value text for values out of range, fail marks from
// the lethality set's alarms and columns wide enough for the largest value.
#include "kalvix/reports/ui/printview/grids/f0_data_report_grid.h"

#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/results/f0_analysis_results.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/f0_analysis_parameters.h"
#include "kalvix/logger/sample_interval.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/reports/print_options.h"
#include "kalvix/reports/printview/report_types.h"
#include "kalvix/reports/ui/printview/print_manager.h"
#include "kalvix/reports/ui/printview/print_view.h"
#include "kalvix/reports/ui/printview/tests/limits_fixture.h"
#include "kalvix/reports/ui/printview/tests/print_fixture.h"
#include "platform/ui/dc.h"
#include "platform/ui/tests/test_app.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <map>

namespace f0_data_report_grid_test {

// Checks the F0 data table at two levels. F0DataGridFixture drives a grid directly on an in-memory
// painter, giving it a formatter, a source run and an attached run, then calling SetupRows, which
// creates the rows the tests read. F0DataPagesFixture plans or prints a whole job and looks at the
// slices, tables and PDF text that come out. Both get their figures from AddF0Traces, which puts
// hand-written traces into a run so that the expected cells are known exactly. Options, job
// settings and runs are shared state, changed before a plan is built, and a new plan is made after
// each change that is to be checked.
constexpr double kF0TestMinute = 60000.0;
// Stands in a trace for a sample without a valid reading. The first test expects it to print the
// invalid text and, unlike a number that is merely beyond the range, to carry no fail mark.
constexpr double kF0TestNoValue = 9999999999999999.0;

// Gives the run an F0 results set whose probe 0 (and probe 2 when asked)
// holds the F trace (ms) and probe 0 the decimal reductions.
void AddF0Traces(CVekfile& run, const std::vector<double>& fMilliseconds, const std::vector<double>& reductions,
                 bool third)
{
    // This analysis and the set around it end with the function, so the traces below are written
    // through what the run hands back and not through these locals.
    CF0Analysis analysis;
    CResultsSet set;
    set.AddAnalysis(&analysis);
    run.AddResultsSet(set);
    // The set just added is the last one, so count - 1 finds it even when the run already held
    // other results sets.
    CAnalysis* stored = run.GetResultsSet(run.GetResultsSetCount() - 1)->GetAnalysis(0);
    // An analysis may come back without a results object; the cast below would then give null and
    // the helper would stop before writing any trace.
    if (!stored->GetResults())
        stored->CreateResults();
    auto* results = dynamic_cast<CF0AnalysisResults*>(stored->GetResults());
    // An ASSERT leaves only this helper, which is why it returns void; the calling test carries on
    // after it.
    ASSERT_NE(results, nullptr);
    // The tables must have their size before a trace is fetched by probe index. The probe count
    // comes from the run, so asking for the third trace needs a run of at least three probes.
    results->ResizeTables(run.GetProbeCount(true), 1, 1);
    // One value per 1000 ms, the same step as the sample run's rows: sample 0 belongs to the row
    // at 0 ms, sample 4 to the row at 4000 ms.
    results->GetFTrace(0, 0)->SetData(fMilliseconds.data(), static_cast<int>(fMilliseconds.size()),
                                      CMilliseconds(1000), 0);
    results->GetDecimalReductionTrace(0, 0)->SetData(reductions.data(), static_cast<int>(reductions.size()),
                                                     CMilliseconds(1000), 0);
    if (third)
        results->GetFTrace(2, 0)->SetData(fMilliseconds.data(), static_cast<int>(fMilliseconds.size()),
                                          CMilliseconds(1000), 0);
}

struct F0DataGridFixture : ::testing::Test
{
    F0DataGridFixture() { kalvix::ui::test::App(); }

    CScopedStringTable texts{print_fixture::EnglishTexts()};
    // The declaration order of page, painter and dc matters: members are destroyed in reverse, so
    // the painter ends before the image it paints on, and dc before the painter it points to.
    QImage page{400, 400, QImage::Format_RGB32};
    QPainter painter{&page};
    CDC dc{&painter};
    CUnitsFormatter units;
    // Three probes with five samples, all reading 100.0. No test expects 100.0 in a cell, so a
    // table that printed the readings instead of the F0 traces would be noticed.
    std::unique_ptr<CVekfile> run = MakeSampleRun(3, 5, [](int, int) { return 100.0; }, true);
    // Null until AddResults has run. Tests add their alarms through it afterwards, since
    // AddResults clears the alarms as its last step.
    CF0AnalysisParameters* parameters = nullptr;

    // Probe 1's F trace (ms) and decimal reductions; probe 3 disabled.
    void AddResults(const std::vector<double>& fMilliseconds, const std::vector<double>& reductions)
    {
        // Probe index 2 gets the same trace as index 0 and is then disabled, so its empty column
        // shows that the enabled flag counts and not a lack of data. Index 1 stays enabled but has
        // no trace, which is the other way to an empty column.
        AddF0Traces(*run, fMilliseconds, reductions, true);
        run->GetProbeResult(2)->SetEnabled(0);
        parameters = limits_fixture::AddF0Parameters(*run->GetRecipe(), 1);
        // Removes the limits that come with the parameters, so that a fail mark can only stem from
        // an alarm the test added itself.
        parameters->DeleteAlarmParameters();
    }

    // Mode 1 shows F0 minutes and mode 0 decimal reductions. Everything is set before SetupRows,
    // which lays the table out; a test that needs another setting in place first, such as a
    // window, has to build its grid by hand.
    std::unique_ptr<CF0DataReportGrid> Build(int mode)
    {
        auto grid = std::make_unique<CF0DataReportGrid>(&dc);
        grid->SetFormatter(&units);
        grid->SetF0SourceRun(run.get());
        grid->SetPageMode(mode);
        grid->AttachRun(run.get(), 0);
        // EXPECT and not ASSERT, because this function returns a value. Zero is the result of a
        // table that was laid out; without a source run the argument comes back instead.
        EXPECT_EQ(grid->SetupRows(1), 0);
        return grid;
    }

    // Row and column count from the grid's first cell, headers included, so data row r is at
    // kHeaderRows + r. The text is copied into a std::string, which makes the comparisons go by
    // content and not by pointer.
    static std::string Text(CReportGrid& grid, int row, int column)
    {
        return static_cast<const char*>(grid.GetCell(row, column)->text);
    }
    // Masks out the one style bit that marks a failed value, so other style flags on the cell do
    // not disturb the check.
    static bool Failed(CReportGrid& grid, int row, int column)
    {
        return (grid.GetCell(row, column)->styleFlags & REPORT_STYLE_HIGHLIGHT_A) != 0;
    }
};

TEST_F(F0DataGridFixture, MinutesWithTwoDecimalsInvalidOutsideTheRangeAndMarkedByTheAlarms)
{
    // In milliseconds the first value is 30000 and prints as 0.50, the second 180000 and prints as
    // 3.00. The reductions run from 0.1 to 0.5, so a table that took the wrong trace would begin
    // with 0.10.
    AddResults({0.5 * kF0TestMinute, 3.0 * kF0TestMinute, kF0TestNoValue, 1000001.0 * kF0TestMinute,
                -0.5 * kF0TestMinute},
               {0.1, 0.2, 0.3, 0.4, 0.5});
    // Below 1 minute or above 2 minutes fails.
    parameters->AddAlarmParameters(new CAlarmParametersTime(CF0AnalysisParameters::alarmValueBelow,
                                                            CMilliseconds(60000), 1, -1));
    // The last two arguments make the alarm enabled and valid for all lethality sets. With both
    // alarms in place a final value passes from 60000 to 120000 ms.
    parameters->AddAlarmParameters(new CAlarmParametersTime(CF0AnalysisParameters::alarmValueAbove,
                                                            CMilliseconds(120000), 1, -1));
    auto grid = Build(1);
    ASSERT_EQ(grid->GetDataRowCount(), 5);
    // Asked from the same formatter the grid uses, so the expectation follows its wording.
    const std::string invalid = units.GetInvalidValueText();
    struct SF0Row
    {
        std::string text;
        bool failed;
    };
    // A lower limit judges the run's whole F0: a running value below it
    // partway through is not marked, the last one is; a value above the
    // upper limit is marked wherever it stands.
    const SF0Row expected[] = {
        {"0.50", false},     // below the lower limit, partway
        {"3.00", true},      // above the upper limit
        {invalid, false},    // no valid reading: never marked
        {invalid, true},     // beyond a million minutes
        {invalid, true},     // -0.5 min at the end: out of range, still checked, below
    };
    // Two columns come before the probes, so probe index p is in column p + 2: column 2 has the
    // trace, column 3 none, column 4 the disabled probe.
    for (int r = 0; r < 5; ++r) {
        const int row = CViewDataReportGrid::kHeaderRows + r;
        EXPECT_EQ(Text(*grid, row, 2), expected[r].text) << "row " << r;
        EXPECT_EQ(Failed(*grid, row, 2), expected[r].failed) << "row " << r;
        EXPECT_EQ(grid->GetCell(row, 2)->textFormat, 38);
        EXPECT_EQ(Text(*grid, row, 3), "") << "a probe without a trace stays empty";
        EXPECT_EQ(Text(*grid, row, 4), "") << "a disabled probe stays empty";
    }
    const std::string minutes = units.GetTimeUnitName(true, 2, true);
    // Row 1 is a header row that names the unit. Searching in it, instead of comparing the whole
    // cell, leaves room for other words in the heading.
    EXPECT_NE(Text(*grid, 1, 2).find(minutes), std::string::npos) << Text(*grid, 1, 2);
}

TEST_F(F0DataGridFixture, ValueModeShowsDecimalReductionsAgainstTheValueAlarms)
{
    // The F trace is all zero and would print 0.00, so 0.50, 1.25 and 3.00 can only come from the
    // reductions trace.
    AddResults({0.0, 0.0, 0.0, 0.0, 0.0}, {0.5, 1.25, 3.0, 0.0, 0.0});
    // A limit on reductions holds a plain number, a limit on F0 a time. Against 2.0 the value 1.25
    // passes and 3.00 in the third row is marked.
    parameters->AddAlarmParameters(new CAlarmParametersDouble(CF0AnalysisParameters::alarmReductionsAbove, 2.0, 1, -1));
    parameters->AddAlarmParameters(new CAlarmParametersTime(CF0AnalysisParameters::alarmValueBelow,
                                                            CMilliseconds(60000), 1, -1));
    auto grid = Build(0);
    EXPECT_EQ(grid->GetValueUnitText(), "");
    const int first = CViewDataReportGrid::kHeaderRows;
    EXPECT_EQ(Text(*grid, first, 2), "0.50");
    EXPECT_FALSE(Failed(*grid, first, 2)) << "the time alarms do not apply to reductions";
    EXPECT_EQ(Text(*grid, first + 1, 2), "1.25");
    EXPECT_EQ(Text(*grid, first + 2, 2), "3.00");
    EXPECT_TRUE(Failed(*grid, first + 2, 2));
}

TEST_F(F0DataGridFixture, RowsOnWholeStepsOfTheWindowAndOfEveryShownRun)
{
    AddResults({0.0, 0.0, 0.0, 0.0, 0.0}, {0.0, 0.0, 0.0, 0.0, 0.0});
    // Collects the time of each data row. GetDataRowTime fills its second argument and reports
    // success through its return value, so a row without a time fails here instead of adding a
    // default time to the list unnoticed.
    auto rowTimes = [](const CF0DataReportGrid& grid) {
        std::vector<long long> times;
        for (int r = 0; r < grid.GetDataRowCount(); ++r) {
            CMilliseconds time;
            EXPECT_TRUE(grid.GetDataRowTime(r, time));
            times.push_back(time.GetMilliseconds());
        }
        return times;
    };
    // The grid that Build returns is a temporary that lives to the end of the statement, long
    // enough for the lambda to read it by reference.
    EXPECT_EQ(rowTimes(*Build(1)), (std::vector<long long>{0, 1000, 2000, 3000, 4000})) << "the run's whole range";

    // A window from 1.5 s to 3.2 s takes the whole steps around it; every
    // second row of it.
    auto windowed = std::make_unique<CF0DataReportGrid>(&dc);
    windowed->SetFormatter(&units);
    windowed->SetF0SourceRun(run.get());
    windowed->AttachRun(run.get(), 0);
    // With samples every 1000 ms the start moves down from 1500 to 1000 and the end up from 3200
    // to 4000, so no part of the window is left without a row.
    const CZoom window(CMilliseconds(1500), CMilliseconds(3200), -1000.0, 1000.0);
    // The window must be set before SetupRows, and Build calls SetupRows at once, hence the grid
    // put together by hand.
    windowed->SetWindow(&window);
    ASSERT_EQ(windowed->SetupRows(1), 0);
    EXPECT_EQ(rowTimes(*windowed), (std::vector<long long>{1000, 2000, 3000, 4000}));
    // The same grid is laid out again and its old rows are replaced. Every second row counts from
    // the window's first row: 1000 and 3000, not 2000 and 4000 as it would be when counted from
    // the start of the run.
    ASSERT_EQ(windowed->SetupRows(2), 0);
    EXPECT_EQ(rowTimes(*windowed), (std::vector<long long>{1000, 3000}));

    // A shown overlay sampled every 1.5 s: rows every 0.5 s, so that both
    // runs' samples have a row, as far as the overlay's last sample.
    auto overlay = MakeSampleRun(1, 4, [](int, int) { return 90.0; }, false);
    // Four samples 1500 ms apart stand at 0, 1500, 3000 and 4500 ms. The largest step that meets
    // these and the base run's whole seconds is 500 ms.
    overlay->GetProbeResult(0)->GetSampleIntervalSegment(0)->SetInterval(CMilliseconds(1500));
    // The run receives a raw pointer and the unique_ptr is empty afterwards, so the overlay's
    // interval has to be changed before this line.
    run->AddOverlay(overlay.release());
    auto both = std::make_unique<CF0DataReportGrid>(&dc);
    both->SetFormatter(&units);
    both->SetF0SourceRun(run.get());
    both->AttachRun(run.get(), 1);
    ASSERT_EQ(both->SetupRows(1), 0);
    const std::vector<long long> times = rowTimes(*both);
    // From 0 to 4500 ms in steps of 500 ms makes 4500 / 500 + 1 = 10 rows. The assertion also
    // guards the element access below.
    ASSERT_EQ(times.size(), 10u);
    EXPECT_EQ(times[1], 500);
    EXPECT_EQ(times.back(), 4500);

    // Only the times at which a probe of either run has a sample, and all
    // of them: every-n does not thin them out.
    auto sampled = std::make_unique<CF0DataReportGrid>(&dc);
    sampled->SetFormatter(&units);
    sampled->SetF0SourceRun(run.get());
    sampled->AttachRun(run.get(), 1);
    sampled->SetOnlyRowsWithSamples(true);
    // The argument 2 would drop every second row if it applied here. Instead the result is the
    // union of both runs' sample times, with the shared 0 and 3000 listed once: five plus four
    // samples give seven rows.
    ASSERT_EQ(sampled->SetupRows(2), 0);
    EXPECT_EQ(rowTimes(*sampled), (std::vector<long long>{0, 1000, 1500, 2000, 3000, 4000, 4500}));
}

TEST_F(F0DataGridFixture, ValueColumnsFitTheLargestF0AndNothingIsLaidOutWithoutTheSourceRun)
{
    AddResults({0.0, 0.0, 0.0, 0.0, 0.0}, {0.0, 0.0, 0.0, 0.0, 0.0});
    // The trace is all zeros, so a wide column cannot come from the data. The comparison with a
    // plain readings table of the same run avoids fixed pixel widths, which would depend on the
    // font.
    auto grid = Build(1);
    CViewDataReportGrid plain(&dc);
    plain.SetFormatter(&units);
    plain.AttachRun(run.get(), 0);
    plain.SetupRows(1);
    EXPECT_GT(grid->GetColumnWidth(2), plain.GetColumnWidth(2)) << "sized by 1999999.0, not by 2000.0";

    CF0DataReportGrid orphan(&dc);
    orphan.SetFormatter(&units);
    orphan.AttachRun(run.get(), 0);
    // Without SetF0SourceRun the call hands its argument back and creates no rows. Seven cannot be
    // mistaken for the 0 that a successful layout returns.
    EXPECT_EQ(orphan.SetupRows(7), 7);
    EXPECT_EQ(orphan.GetRowCount(), 0);
}

struct F0DataPagesFixture : print_fixture::PrintFixture
{
    // The sample run and two overlays, each with an F trace on its first
    // probe; an F0 report of the data pages only.
    void SetUpRuns()
    {
        // F0 grows by 1000 ms with each sample, so the last of the 600 values is 599000 ms, just
        // under ten minutes and well inside the range that prints as a number.
        std::vector<double> trace(600);
        for (std::size_t i = 0; i < trace.size(); ++i)
            trace[i] = static_cast<double>(i) * 1000.0;
        // No third trace: the overlays built below have two probes, so index 2 would lie outside
        // their tables.
        AddF0Traces(*run, trace, trace, false);
        limits_fixture::AddF0Parameters(*run->GetRecipe(), 1)->DeleteAlarmParameters();
        for (int o = 0; o < 2; ++o) {
            auto overlay = MakeSampleRun(2, 600, [](int, int) { return 90.0; }, true);
            AddF0Traces(*overlay, trace, trace, false);
            run->AddOverlay(overlay.release());
        }
        // A reference into the fixture's options, so these settings stay in force for every plan
        // and print of the test until it changes them.
        CPrintOptions& print = options.GetPrintOptions();
        print.ReportType = REPORT_F0;
        // The job falls back to this type after printing. With both fields set alike, a second
        // print or plan in the same test is still an F0 report.
        print.JobReportType = REPORT_F0;
        print.ItemsToInclude = ITEM_F0_DATA;
        // 1 gives a table for each run, 0 a single table for all runs. Tests that need the single
        // table set 0 after calling SetUpRuns.
        print.SortBy = 1;
    }

    // Prints the job and returns the PDF's text. Error output is dropped, so a failed extraction
    // yields an empty string, which would satisfy any check that a word is absent; callers
    // therefore also look for a word that must be there.
    std::string PdfText(const char* name)
    {
        const std::string path = PathIn(name);
        EXPECT_GE(CPrintManager::PrintToPdf(job, path), 2);
        return print_fixture::CommandOutput("pdftotext '" + path + "' - 2>/dev/null");
    }
};

TEST_F(F0DataPagesFixture, ATableForEveryRunFromPageTwoWhenSortedByRunElseOne)
{
    SetUpRuns();
    options.SetAlarmResultColor(RGB(200, 0, 100));
    {
        print_fixture::SPlannedJob planned(job);
        const CPrintView& view = planned.view;
        ASSERT_EQ(view.GetF0DataGridCount(), 3);
        // Two leading columns and the overlay's own two probes; the base run's probes would make
        // it wider.
        EXPECT_EQ(view.GetF0DataGrid(1)->GetColumnCount(), 2 + 2) << "an overlay's table holds its own probes";
        for (int g = 0; g < 3; ++g) {
            CReportGrid* grid = view.GetF0DataGrid(g);
            EXPECT_EQ(grid->GetFramePenWidth(), view.GetMetrics().thickPen) << "table " << g;
            EXPECT_TRUE(grid->GetCell(0, 0)->styleFlags & REPORT_STYLE_ALTERNATE_FONT) << "a large bold title";
            EXPECT_EQ(grid->GetHighlightColour(), RGB(200, 0, 100)) << "failed values in the user's alarm colour";
        }
        const std::vector<SF0DataGridInfo>& slices = view.GetF0DataSlices();
        ASSERT_GE(slices.size(), 2u);
        EXPECT_EQ(slices[0].page, 1);
        // A page without a table still has its entry, with -1 for the grid. Loops over the slices
        // must skip it before using the number as an index.
        EXPECT_EQ(slices[0].grid, -1) << "page 1 holds none of the tables";
        // The tables follow each other without a gap in the rows.
        std::vector<int> next(3, 0);
        int lastGrid = 0;
        // next holds, for each table, the first row not yet placed. endRow is inclusive, so a
        // slice of rows 0 to 49 sets it to 50 and the table's next slice has to start there. A gap
        // or a repeated row shows up at once.
        for (const SF0DataGridInfo& slice : slices) {
            if (slice.grid < 0)
                continue;
            EXPECT_GE(slice.page, 2);
            EXPECT_GE(slice.grid, lastGrid) << "in table order";
            lastGrid = slice.grid;
            EXPECT_EQ(slice.startRow, next[static_cast<std::size_t>(slice.grid)] == 0
                                          ? 0
                                          : next[static_cast<std::size_t>(slice.grid)])
                << "table " << slice.grid;
            next[static_cast<std::size_t>(slice.grid)] = slice.endRow + 1;
        }
        // With the loop done, next must equal the row count, header rows included; a smaller
        // number would mean that the end of a table was never placed.
        for (int g = 0; g < 3; ++g)
            EXPECT_EQ(next[static_cast<std::size_t>(g)], view.GetF0DataGrid(g)->GetRowCount()) << "table " << g;
        EXPECT_EQ(view.GetPageCount(), view.GetF0DataLastPage());
    }
    options.GetPrintOptions().SortBy = 0;
    print_fixture::SPlannedJob planned(job);
    ASSERT_EQ(planned.view.GetF0DataGridCount(), 1);
    // Twelve columns: six probes of the base run, the two leading columns and two probes for each
    // of the two overlays.
    EXPECT_EQ(planned.view.GetF0DataGrid(0)->GetColumnCount(), 6 + 2 + 2 + 2) << "every run's probes in one table";

    // Sorted by run with the base run hidden: the overlays' tables alone;
    // an order of neither kind lists no table.
    options.GetPrintOptions().SortBy = 1;
    // Without the base run the tables move up, so index 0 now stands for the first overlay. The
    // flag is set back afterwards to keep it out of the next case.
    run->m_bShowBaseRun = 0;
    {
        print_fixture::SPlannedJob hidden(job);
        ASSERT_EQ(hidden.view.GetF0DataGridCount(), 2);
        EXPECT_EQ(hidden.view.GetF0DataGrid(0)->GetColumnCount(), 2 + 2) << "the first overlay's table";
    }
    run->m_bShowBaseRun = 1;
    options.GetPrintOptions().SortBy = 2;
    {
        print_fixture::SPlannedJob other(job);
        EXPECT_EQ(other.view.GetF0DataGridCount(), 0);
    }

    options.GetPrintOptions().ItemsToInclude = ITEM_RUN_DETAILS;
    print_fixture::SPlannedJob without(job);
    EXPECT_EQ(without.view.GetF0DataGridCount(), 0) << "the data item is off";
}

TEST_F(F0DataPagesFixture, TheTablesShowThePanesLethalitySetAndEveryNthOrEverySampledTime)
{
    SetUpRuns();
    CPrintOptions& print = options.GetPrintOptions();
    print.SortBy = 0;
    print.ViewDataEveryN = 5;
    // Null both when there is no table and when it is of another type, so the tests assert on it
    // before reading from it.
    auto table = [](const CPrintView& view) { return dynamic_cast<CF0DataReportGrid*>(view.GetF0DataGrid(0)); };
    {
        print_fixture::SPlannedJob planned(job);
        ASSERT_NE(table(planned.view), nullptr);
        EXPECT_EQ(table(planned.view)->GetLethalityIndex(), 0) << "the set the parameters have chosen";
        // Of 600 samples the rows 0, 5, 10 up to 595 remain, 120 in all.
        EXPECT_EQ(table(planned.view)->GetDataRowCount(), 600 / 5);
    }
    // The set is chosen on the job, apart from the print options, and here it takes precedence
    // over the set selected in the parameters.
    job.f0LethalitySet = 2;
    // ViewDataEveryN is still 5 at this point, so 600 rows instead of 120 show that the sampled
    // times win over the thinning.
    print.ViewDataHideBlankLines = 1;
    print_fixture::SPlannedJob planned(job);
    ASSERT_NE(table(planned.view), nullptr);
    EXPECT_EQ(table(planned.view)->GetLethalityIndex(), 2) << "the set the F0 data page shows";
    EXPECT_EQ(table(planned.view)->GetDataRowCount(), 600) << "every sampled time, every-n left aside";

    // The runs zoomed to 100 s to 200 s: the table covers that window.
    print.ViewDataHideBlankLines = 0;
    // Back to every row, so that only the zoom limits the table. Both bounds are whole seconds and
    // need no rounding, so the first and last rows must match them exactly.
    print.ViewDataEveryN = 1;
    run->SetUserZoom(CZoom(CMilliseconds(100000), CMilliseconds(200000), -1000.0, 1000.0));
    print_fixture::SPlannedJob zoomed(job);
    ASSERT_NE(table(zoomed.view), nullptr);
    CMilliseconds first, last;
    ASSERT_TRUE(table(zoomed.view)->GetDataRowTime(0, first));
    ASSERT_TRUE(table(zoomed.view)->GetDataRowTime(table(zoomed.view)->GetDataRowCount() - 1, last));
    EXPECT_EQ(first.GetMilliseconds(), 100000);
    EXPECT_EQ(last.GetMilliseconds(), 200000);
}

TEST_F(F0DataPagesFixture, AWideTableInColumnBlocksANarrowOneInColumnsSideBySide)
{
    struct SCase
    {
        const char* name;
        int probes;
    };
    for (const SCase c : {SCase{"wide", 40}, SCase{"narrow", 1}}) {
        // Assigning destroys the previous run. job.run is a plain pointer and must be set again
        // before the job is planned, or it would point to the destroyed run.
        run = MakeSampleRun(
            c.probes, 600, [](int, int) { return 95.0; }, true);
        std::vector<double> trace(600);
        for (std::size_t i = 0; i < trace.size(); ++i)
            trace[i] = static_cast<double>(i) * 1000.0;
        AddF0Traces(*run, trace, trace, false);
        limits_fixture::AddF0Parameters(*run->GetRecipe(), 1)->DeleteAlarmParameters();
        job.run = run.get();
        CPrintOptions& print = options.GetPrintOptions();
        print.ReportType = print.JobReportType = REPORT_F0;
        print.ItemsToInclude = ITEM_F0_DATA;
        print.SortBy = 0;
        print_fixture::SPlannedJob planned(job);
        ASSERT_EQ(planned.view.GetF0DataGridCount(), 1) << c.name;
        CReportGrid* grid = planned.view.GetF0DataGrid(0);
        const int lastRow = grid->GetRowCount() - 1;
        const int lastColumn = grid->GetColumnCount() - 1;
        // Every row of every column is placed exactly once.
        std::vector<std::vector<int>> placed(static_cast<std::size_t>(lastColumn + 1),
                                             std::vector<int>(static_cast<std::size_t>(lastRow + 1), 0));
        // The map is ordered by page number, so its first entry is the first page that carries a
        // part of the table.
        std::map<int, std::vector<CRect>> slicesOfPage;
        for (const SF0DataGridInfo& slice : planned.view.GetF0DataSlices()) {
            if (slice.grid < 0)
                continue;
            slicesOfPage[slice.page].push_back(slice.rect);
            EXPECT_LE(slice.rect.right, planned.view.GetContentRect().right) << c.name;
            EXPECT_LE(slice.rect.bottom, planned.view.GetContentRect().bottom) << c.name;
            // Adds one to each cell the slice covers. Rows 0 and 1 are headers that slices may
            // repeat, so counting begins at row 2, whatever row the slice starts at.
            for (int col = slice.startColumn; col <= slice.endColumn; ++col)
                for (int row = std::max(slice.startRow, 2); row <= slice.endRow; ++row)
                    ++placed[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)];
        }
        // A count of 0 would be a lost cell and 2 one printed twice. Column 0 is outside the check
        // and may therefore appear in more than one block.
        for (int col = 1; col <= lastColumn; ++col)
            for (int row = 2; row <= lastRow; ++row)
                ASSERT_EQ(placed[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)], 1)
                    << c.name << ": column " << col << " row " << row;
        if (c.probes == 1) {
            // The first data page carries several columns of rows, side by
            // side at one height.
            const std::vector<CRect>& first = slicesOfPage.begin()->second;
            ASSERT_GE(first.size(), 2u);
            EXPECT_EQ(first[1].top, first[0].top);
            EXPECT_GT(first[1].left, first[0].right);
        } else {
            // Names from the start, middle and end of the 40 probes must be in the printed text,
            // so no column block was left out of the PDF.
            const std::string text = PdfText("f0_wide.pdf");
            for (const char* expected : {"#1", "#20", "#40"})
                EXPECT_NE(text.find(expected), std::string::npos) << expected;
        }
    }
}

TEST_F(F0DataPagesFixture, TheCaptionOnceAboveTheFirstSliceInTheWordingOfThePageMode)
{
    SetUpRuns();
    options.GetPrintOptions().SortBy = 0;
    const std::string f0 = PdfText("f0_data.pdf");
    const std::size_t caption = f0.find("F0 data");
    ASSERT_NE(caption, std::string::npos);
    // The search resumes one character after the first hit, so any second caption in the document
    // would be found.
    EXPECT_EQ(f0.find("F0 data", caption + 1), std::string::npos) << "not above continued slices";
    EXPECT_NE(f0.find("Sample"), std::string::npos) << "the run's table title";
    EXPECT_EQ(f0.find("View Data"), std::string::npos) << "the F0 data are not headed as the readings";

    options.SetShowPuForFo(1);
    const std::string pu = PdfText("pu_data.pdf");
    EXPECT_NE(pu.find("PU data"), std::string::npos);
    EXPECT_EQ(pu.find("F0 data"), std::string::npos);

    // Mode 0 decides the wording here even though the PU option is still on from the step before.
    job.f0DataPageMode = 0;
    const std::string reductions = PdfText("reduction_data.pdf");
    EXPECT_NE(reductions.find("Log reduction data"), std::string::npos);
    EXPECT_EQ(reductions.find("PU data"), std::string::npos);
    // The caption in the title font, over the table's text.
    const std::string path = PathIn("reduction_data.pdf");
    // The height of a word in the table's text font, measured in the file PdfText has just
    // written. The check below it catches a word that was not found and keeps the division valid.
    const double cell = print_fixture::PrintedWordHeight(path, "(ms)", true);
    ASSERT_GT(cell, 0.0);
    print_fixture::SPlannedJob planned(job);
    // Compares ratios, because the PDF's word heights and the view's font heights are in different
    // units; the units cancel out and a small tolerance is enough.
    EXPECT_NEAR(print_fixture::PrintedWordHeight(path, "reduction", true) / cell,
                static_cast<double>(planned.view.GetFontHeight(planned.view.GetLargeBoldFont())) /
                    planned.view.GetFontHeight(planned.view.GetTextFont()),
                0.08);
}

TEST_F(F0DataPagesFixture, ThePositionColumnIsTheDistanceAtTheRunsLineSpeed)
{
    SetUpRuns();
    // The run's conveyor doubles its speed after 100 mm: the run's own
    // position runs ahead of the distance at the line speed after 10 s.
    CLineSpeed& speeds = run->GetRecipe()->GetLineSpeed();
    // Both lists get their length first, so that entries 0 and 1 exist when they are filled.
    speeds.SetSpeedCount(2);
    speeds.SetPositionCount(2);
    ASSERT_TRUE(speeds.SetSpeedAndPosition(0, 0.01, CMillimeters(0.0, kLengthMillimeters)));
    ASSERT_TRUE(speeds.SetSpeedAndPosition(1, 0.02, CMillimeters(100.0, kLengthMillimeters)));
    double position = 0.0;
    // 100 mm at 10 mm per second take 10 s, and the other 10 s at double speed add 200 mm, so the
    // run stands at 300 mm after 20 s. At the line speed alone the distance is 200 mm, which is
    // what the table must print.
    ASSERT_TRUE(run->GetPositionAtTime(CMilliseconds(20000), nullptr, position));
    ASSERT_NEAR(position, 300.0, 1e-9) << "the fixture's run travels faster than its line speed";
    auto cell = [](CReportGrid& grid, int row) { return std::string(static_cast<const char*>(grid.GetCell(row, 1)->text)); };
    {
        print_fixture::SPlannedJob planned(job);
        ASSERT_EQ(planned.view.GetF0DataGridCount(), 3);
        auto* base = dynamic_cast<CF0DataReportGrid*>(planned.view.GetF0DataGrid(0));
        ASSERT_NE(base, nullptr);
        EXPECT_DOUBLE_EQ(base->GetLineSpeed(), 0.01);
        // Rows are one second apart, so the number of seconds is also the data row index; the
        // assertion on the time confirms it. At 0 and 5 s both ways of reckoning agree, and 20 s
        // tells them apart.
        for (const int seconds : {0, 5, 20}) {
            CMilliseconds time;
            ASSERT_TRUE(base->GetDataRowTime(seconds, time));
            ASSERT_EQ(time.GetMilliseconds(), seconds * 1000);
            EXPECT_DOUBLE_EQ(base->GetDistanceForTime(time), seconds * 10.0);
            EXPECT_EQ(cell(*base, CViewDataReportGrid::kHeaderRows + seconds), units.FormatLength(seconds * 10.0))
                << seconds << " s";
        }
    }
    // A recipe without a speed prints no distance.
    speeds.SetSpeedCount(0);
    print_fixture::SPlannedJob planned(job);
    auto* base = dynamic_cast<CF0DataReportGrid*>(planned.view.GetF0DataGrid(0));
    ASSERT_NE(base, nullptr);
    EXPECT_DOUBLE_EQ(base->GetLineSpeed(), 0.0);
    // Row 5 and not row 0: with any speed there would be a distance other than zero here, so the
    // empty text shows that the column is left blank and does not print 0.
    EXPECT_EQ(cell(*base, CViewDataReportGrid::kHeaderRows + 5), "");
}

} // namespace f0_data_report_grid_test

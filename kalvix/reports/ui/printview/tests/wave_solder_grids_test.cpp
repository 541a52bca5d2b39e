// The printed grids of a wave-solder run: which oven gets which layout, the
// leading probes beside the board probes, and the probe labels.
#include "kalvix/reports/ui/printview/grids/result_grids_builder.h"

#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/results/wave_solder_analysis_results.h"
#include "kalvix/analysis/results/maximum_minimum_analysis_results.h"
#include "kalvix/analysis/results/rise_fall_analysis_results.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/controls/ui/grids/report_grid.h"
#include "kalvix/model/parameters/wave_solder_analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/reports/printview/report_types.h"

#include "kalvix/reports/ui/printview/tests/print_fixture.h"

namespace wave_solder_grids_test {

// Checks the wave-solder grids cell by cell against a sample run of ten probes that the fixture
// sets up with wave-solder parameters, display options and results. A test first changes the run,
// its overlay, the parameters or the switches, then either calls Build or plans a whole print job,
// and reads the finished grid by row and column. The oven code decides the layout: 3 gives the
// split one of 17 columns, 5 the full-row one of 12. Body rows begin at row 3 in both, below three
// heading rows. Oven code, sort order and labels stay as last set within a test, so the order of
// its cases can matter.
class WaveSolderGridsTest : public print_fixture::PrintFixture
{
protected:
    WaveSolderGridsTest() : image(400, 300, QImage::Format_RGB32), painter(&image), dc(&painter)
    {
        font.CreateFont(12, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "DejaVu Sans");
        // Ten probes, so that the split layout has three leading and seven board probes. The
        // readings differ by probe: at i = 10, probe 0 reads 30 and probe 2 reads 32.
        run = MakeSampleRun(
            10, 120, [](int p, int i) { return 20.0 + i + p; }, true);
        // The builder returns no grid unless the run type is 2, the run has an oven and its recipe
        // holds wave-solder parameters, so this line and the next are needed before any Build.
        run->SetRunType(2);
        run->GetRecipe()->AddAnalysisParameters(new CWaveSolderAnalysisParameters);
        wave.SetDisplayOptions(new CWaveSolderAnalysisDisplayOptions);
        CResultsSet set;
        set.AddAnalysis(&wave);
        run->AddResultsSet(set);
        // Created on the analysis as the run hands it out, not on the member wave, because the
        // builder reads the results through the run. Without results it would return an empty
        // entry for each oven code.
        run->GetResultsSet(0)->GetAnalysis(0)->CreateResults();
        // The context holds plain pointers to the fixture's own members and to the run, so a test
        // may change those and build again without filling the context anew.
        context.dc = &dc;
        context.run = run.get();
        context.options = job.options;
        context.globalOptions = &options;
        context.units = &units;
        context.reportType = REPORT_STANDARD;
        context.textFont = context.textBoldFont = context.largeBoldFont = &font;
    }
    // The destructor body runs before the members are destroyed, so the device context lets go of
    // the painter while the painter still exists.
    ~WaveSolderGridsTest() override { dc.Detach(); }

    // Set 0 and analysis 0 are the ones the constructor added, and 23 is the type under which the
    // tests also look up the analysis parameters. Each call builds a new grid from the run as it
    // stands, so a change after the call does not show in a grid already returned.
    SResultGrid Build() { return BuildWaveSolderGrid(context, 0, 0, 23); }
    // A second board run (readings 40 degrees above the run's) laid over
    // the run; the overlay as the run holds it.
    CVekfile* AddSecondBoardRun()
    {
        std::unique_ptr<CVekfile> second = MakeSampleRun(
            10, 120, [](int p, int i) { return 60.0 + i + p; }, true);
        second->SetRunType(2);
        // release gives up the pointer, so second is empty from here on. Callers must use the
        // overlay that the run returns.
        run->AddOverlay(second.release(), true);
        return run->GetOverlay(0);
    }

    CWaveSolderAnalysis wave;
    // The order of declaration matters: image, painter and dc are built in this order, each on the
    // one before, and destroyed in reverse, so the painter ends before the image it paints on.
    QImage image;
    QPainter painter;
    CDC dc;
    CFont font;
    SResultGridContext context;
};

TEST_F(WaveSolderGridsTest, OnlyWaveMachinesGetAGrid)
{
    struct SCase
    {
        int ovenCode;
        int columns;   // 0: no grid
    };
    // Codes 0 and 4 stand for ovens without a wave layout; 4 lies between the two accepted codes,
    // so a range check in place of the two comparisons would fail here.
    for (const SCase c : {SCase{3, 17}, SCase{5, 12}, SCase{0, 0}, SCase{4, 0}}) {
        SCOPED_TRACE(c.ovenCode);
        run->GetOven()->SetOvenTypeCode(c.ovenCode);
        SResultGrid entry = Build();
        if (c.columns == 0) {
            EXPECT_EQ(entry.grid, nullptr);
            continue;
        }
        ASSERT_NE(entry.grid, nullptr);
        EXPECT_EQ(entry.grid->GetColumnCount(), c.columns);
    }
    // The loop ends on code 4, which gives no grid by itself. Going back to 3 makes the run type
    // the one reason left for the missing grid.
    run->GetOven()->SetOvenTypeCode(3);
    run->SetRunType(0);
    EXPECT_EQ(Build().grid, nullptr) << "a run that is no wave-solder run";
}

TEST_F(WaveSolderGridsTest, LeadingProbesBesideTheBoardProbes)
{
    run->GetOven()->SetOvenTypeCode(3);
    run->GetProbeResult(9)->SetLabel("Connector J12 under wave");   // 25 characters
    SResultGrid entry = Build();
    ASSERT_NE(entry.grid, nullptr);
    CReportGrid& grid = *entry.grid;
    // The blocks share their rows, so the body is as high as the larger block: max(3, 7) = 7 rows,
    // not 10.
    ASSERT_EQ(grid.GetRowCount(), 3 + 7) << "3 leading probes beside 7 board probes";
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(grid.GetCell(3 + k, 0)->text.Find(CString("#") + std::to_string(k + 1).c_str()), 0);
    // The right block starts again at row 3 with probe #4, so in this run the row of a board probe
    // equals its result index: index 3 in row 3, index 9 in row 9.
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(grid.GetCell(3 + k, 7)->text.Find(CString("#") + std::to_string(k + 4).c_str()), 0);
    // Row 3 is result index 3 and row 5 is index 5. These designated probes show their role text
    // where the others show a channel label.
    EXPECT_NE(grid.GetCell(3, 7)->text.Find(CString(LoadStringText(33584).c_str())), -1) << "the lead probe";
    EXPECT_NE(grid.GetCell(5, 7)->text.Find(CString(LoadStringText(33586).c_str())), -1) << "the trail probe";
    const CString last = grid.GetCell(9, 7)->text;
    // The first 20 characters of the label run up to and include the blank after "under", so the
    // cut text follows that blank directly and nothing of "wave" may remain.
    EXPECT_NE(last.Find(CString("Connector J12 under ") + LoadStringText(24459).c_str()), -1) << last;
    EXPECT_EQ(last.Find("wave"), -1);
    EXPECT_EQ(grid.GetCell(3, 8)->text, CString(units.GetInvalidValueText().c_str())) << "no results yet";
    // Column 11 is the contact time of the second wave, hidden because the results have none.
    // Column 15 is hidden in the split layout whatever the switches say.
    EXPECT_FALSE(grid.IsColumnVisible(11)) << "no second wave";
    EXPECT_FALSE(grid.IsColumnVisible(15));
}

// The lead, centre and trail probes are those of the run's probe layout:
// a run laid out with its speed probes last names those, and the probes
// 5 and 6 show their channel labels instead.
TEST_F(WaveSolderGridsTest, TheRunsProbeLayoutNamesTheLeadCentreAndTrail)
{
    run->GetOven()->SetOvenTypeCode(3);
    // The leading probes 0 to 2 keep their labels, as the cases look at the right block alone.
    // Each board label carries its probe number, so a label in the wrong row would be noticed.
    for (int p = 3; p < 10; ++p)
        run->GetProbeResult(p)->SetLabel(("board " + std::to_string(p + 1)).c_str());
    const CString lead(LoadStringText(33584).c_str());
    const CString centre(LoadStringText(33585).c_str());
    const CString trail(LoadStringText(33586).c_str());
    struct SCase
    {
        bool speedProbesLast;
        int row;   // of the right block, probe #(row + 1)
        CString named;   // empty: the channel label
    };
    for (const SCase& c : {SCase{false, 3, lead}, SCase{false, 4, centre}, SCase{false, 5, trail},
                           SCase{false, 8, CString()}, SCase{true, 3, lead}, SCase{true, 4, CString()},
                           SCase{true, 5, CString()}, SCase{true, 8, trail}, SCase{true, 9, centre}}) {
        SCOPED_TRACE(testing::Message() << c.speedProbesLast << ", row " << c.row);
        // The layout is set on the run and not put back, so the cases with the default layout must
        // come before those with the speed probes last.
        if (c.speedProbesLast)
            run->SetWaveSolderProbeLayout(1, 10);
        SResultGrid entry = Build();
        ASSERT_NE(entry.grid, nullptr);
        const CString label = entry.grid->GetCell(c.row, 7)->text;
        const CString number = CString("#") + std::to_string(c.row + 1).c_str();
        EXPECT_EQ(label.Find(number + " "), 0) << label;
        // Each role text is looked for in each label, so a row must show the expected role and
        // neither of the other two. An empty name equals none of the three, which asks that no
        // role shows at all.
        for (const CString& role : {lead, centre, trail})
            EXPECT_EQ(label.Find(role) >= 0, role == c.named) << label;
        // Role and channel label exclude each other: row 8 must read "board 9" in the default
        // layout and the trail text once the speed probes are last.
        EXPECT_EQ(label.Find(CString("board ") + std::to_string(c.row + 1).c_str()) >= 0, c.named.IsEmpty())
            << label;
    }
}

// An overlaid run without wave-solder results: its probes take no rows in
// the split layout, and rows without figures in the full-row layout.
TEST_F(WaveSolderGridsTest, AnOverlayWithoutResultsTakesNoSplitRows)
{
    CVekfile* overlay = AddSecondBoardRun();
    ASSERT_NE(overlay, nullptr);
    ASSERT_GT(overlay->GetResultsSetCount(), 0);
    ASSERT_NE(overlay->GetResultsSet(0)->GetAnalysis(0), nullptr);
    // Taking the results away leaves the overlay, its results set and its analysis in place, so
    // the test is about an overlay without figures and not about a missing one.
    overlay->GetResultsSet(0)->GetAnalysis(0)->SetResults(nullptr);
    // Sort order 1 asks for the rows run after run, which puts the overlay's first probe in row 3
    // + 10 = 13 of the full-row layout.
    context.sortBy = 1;
    run->GetOven()->SetOvenTypeCode(3);
    SResultGrid split = Build();
    ASSERT_NE(split.grid, nullptr);
    // Three heading rows and the run's own seven board rows. The last of them must still be the
    // run's probe #10, without a run number in its label.
    EXPECT_EQ(split.grid->GetRowCount(), 3 + 7);
    EXPECT_EQ(split.grid->GetCell(9, 7)->text.Find("#10 "), 0);
    EXPECT_EQ(split.grid->GetCell(9, 7)->text.Find("(run"), -1);
    run->GetOven()->SetOvenTypeCode(5);
    SResultGrid full = Build();
    ASSERT_NE(full.grid, nullptr);
    // Here both runs count with their ten probes each, 23 rows in all. The contact time column 7
    // must be empty for the overlay, while the run's own row 3 has some text there, if only the
    // text for an invalid value.
    ASSERT_EQ(full.grid->GetRowCount(), 3 + 20);
    EXPECT_NE(full.grid->GetCell(13, 0)->text.Find("(run 1)"), -1);
    EXPECT_TRUE(full.grid->GetCell(13, 7)->text.IsEmpty()) << "no figures for the overlay's probes";
    EXPECT_FALSE(full.grid->GetCell(3, 7)->text.IsEmpty());
}

// The preheat title widens the one column of its group that shows when
// the first is hidden, and the rise time column when only the mean slope
// and the rise time show.
TEST_F(WaveSolderGridsTest, APreheatGroupOfFewColumnsCarriesItsTitle)
{
    run->GetOven()->SetOvenTypeCode(3);
    auto* parameters = dynamic_cast<CWaveSolderAnalysisParameters*>(run->GetRecipe()->FindAnalysisParameters(23, 0));
    ASSERT_NE(parameters, nullptr);
    // The rise time column needs this parameter as well as the display switch. Left at zero, it
    // would stay hidden in the cases that set rise.
    parameters->m_nRiseTimeSwitch = 1;
    // The switches are changed through the fixture's wave object while Build reads the options
    // through the run, so the test relies on both reaching the same options.
    auto* display = dynamic_cast<CWaveSolderAnalysisDisplayOptions*>(wave.GetDisplayOptions());
    ASSERT_NE(display, nullptr);
    using Show = CWaveSolderAnalysisDisplayOptions;
    struct SCase
    {
        bool slope1, slope2, peak, delta, rise;
        int widened;   // the column whose heading cell carries the title (-1: none)
    };
    // Columns 1 to 5 are maximum slope, mean slope, peak, temperature difference and rise time.
    // With the difference alone, column 4 is the one expected to carry the title; with the maximum
    // slope showing, the title has its place in column 1 and no other cell needs it.
    for (const SCase& c : {SCase{false, true, false, false, false, 2}, SCase{false, true, false, false, true, 5},
                           SCase{true, true, false, false, true, -1}, SCase{false, true, true, false, true, -1},
                           SCase{false, false, false, true, false, 4}}) {
        SCOPED_TRACE(testing::Message() << c.slope1 << c.slope2 << c.peak << c.delta << c.rise);
        display->SetSwitch(Show::kShowMaxSlope, c.slope1);
        display->SetSwitch(Show::kShowMeanSlope, c.slope2);
        display->SetSwitch(Show::kShowPeakTemp, c.peak);
        display->SetSwitch(Show::kShowDeltaT, c.delta);
        display->SetSwitch(Show::kShowRiseTime, c.rise);
        SResultGrid entry = Build();
        ASSERT_NE(entry.grid, nullptr);
        // The check starts at column 2 because column 1 receives the group title in each case,
        // hidden or not. Text that is not empty, even a single blank, counts as carrying the
        // title.
        for (int column = 2; column <= 5; ++column)
            EXPECT_EQ(!entry.grid->GetCell(1, column)->text.IsEmpty(), column == c.widened)
                << column << " [" << entry.grid->GetCell(1, column)->text.GetString() << "]";
    }
}

// A long channel label is cut to 20 characters in the split layout and
// printed whole, after one blank, in the full-row layout.
TEST_F(WaveSolderGridsTest, OnlyTheSplitLayoutCutsLongChannelLabels)
{
    run->GetProbeResult(9)->SetLabel("Connector J12 under wave");   // 25 characters
    const CString cut = CString("Connector J12 under ") + LoadStringText(24459).c_str();
    struct SCase
    {
        int ovenCode, column;
        CString shown;
    } cases[] = {{3, 7, CString("  ") + cut}, {5, 0, CString(" Connector J12 under wave")}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.ovenCode);
        run->GetOven()->SetOvenTypeCode(c.ovenCode);
        SResultGrid entry = Build();
        ASSERT_NE(entry.grid, nullptr);
        // Probe #10 is in the last row of both layouts, so the test needs no row number of its own
        // for each.
        const CString label = entry.grid->GetCell(entry.grid->GetRowCount() - 1, c.column)->text;
        EXPECT_EQ(label.Find("#10"), 0) << label;
        EXPECT_EQ(label.Right(c.shown.GetLength()), c.shown) << label;
    }
}

// The rise time of both layouts is starred when the rise was found only in
// part or from a peak, as the rise/fall grid stars it.
TEST_F(WaveSolderGridsTest, APartialRiseTimeIsStarred)
{
    auto* parameters = dynamic_cast<CWaveSolderAnalysisParameters*>(run->GetRecipe()->FindAnalysisParameters(23, 0));
    ASSERT_NE(parameters, nullptr);
    parameters->m_nRiseTimeSwitch = 1;
    auto* results = dynamic_cast<CWaveSolderAnalysisResults*>(run->GetResultsSet(0)->GetAnalysis(0)->GetResults());
    ASSERT_NE(results, nullptr);
    CRiseFallAnalysisResults& rises = results->GetRiseFallResults();
    // One rise result for each of the ten probes. Only the first three are filled, as these are
    // the leading probes, which have a rise time cell in the split layout too.
    rises.ResetTable(10, 1);
    struct SRise
    {
        bool partial, fromPeak;
    } kinds[] = {{false, false}, {true, false}, {false, true}};
    for (int p = 0; p < 3; ++p) {
        CRiseFallResult* rise = rises.GetResult(p, 0);
        ASSERT_NE(rise, nullptr);
        // A rise that is not marked as found prints as the invalid value, whatever its time, so
        // this flag is needed for the time to show.
        rise->SetRiseFound(1);
        rise->SetRiseTime(CMilliseconds(30000));
        rise->SetPartial(kinds[p].partial ? 1 : 0);
        rise->SetRiseFromPeak(kinds[p].fromPeak ? 1 : 0);
    }
    // The expected text comes from the same formatter as the grid's, so the test does not depend
    // on how 30000 ms is written.
    const std::string plain = units.FormatTime(CMilliseconds(30000));
    // The rise time is in column 5 of the split layout and in column 4 of the full-row one, which
    // has no column for the preheat temperature difference. Rows 3 to 5 are the probes 0 to 2 in
    // both, in the order of kinds.
    for (const auto& [ovenCode, column] : {std::pair<int, int>{3, 5}, {5, 4}}) {
        SCOPED_TRACE(ovenCode);
        run->GetOven()->SetOvenTypeCode(ovenCode);
        SResultGrid entry = Build();
        ASSERT_NE(entry.grid, nullptr);
        EXPECT_EQ(entry.grid->GetCell(3, column)->text, CString(plain.c_str()));
        EXPECT_EQ(entry.grid->GetCell(4, column)->text, CString((plain + "*").c_str()));
        EXPECT_EQ(entry.grid->GetCell(5, column)->text, CString((plain + "*").c_str()));
    }
}

// A second board run laid over the run: its probes take rows of their own,
// its leading probes beside its board probes, each reading its own run's
// figures; run after run, or interleaved by probe number. A logger of a
// multi-logger set shows its badge instead of its run number.
TEST_F(WaveSolderGridsTest, AnOverlaysProbesTakeRowsOfTheirOwn)
{
    CVekfile* overlay = AddSecondBoardRun();
    ASSERT_NE(overlay, nullptr);
    ASSERT_GT(overlay->GetResultsSetCount(), 0);
    // Preheat peaks of 100 + p in the run and 200 + p in the overlay.
    for (CVekfile* which : {run.get(), overlay}) {
        CAnalysis* analysis = which->GetResultsSet(0)->GetAnalysis(0);
        // The fixture has already created the run's results; the overlay's are created here if it
        // came without them.
        if (analysis->GetResults() == nullptr)
            analysis->CreateResults();
        auto* results = dynamic_cast<CWaveSolderAnalysisResults*>(analysis->GetResults());
        ASSERT_NE(results, nullptr);
        results->GetPreheatResults().Reset(10, 1);
        for (int p = 0; p < 10; ++p) {
            CMaximumMinimumResult entry;
            entry.SetValid(1);
            // The two ranges, 100 to 109 and 200 to 209, do not overlap, so a peak read from the
            // wrong run or the wrong probe cannot pass for the right one.
            entry.SetMaximum((which == overlay ? 200.0 : 100.0) + p);
            results->GetPreheatResults().SetResult(p, 0, entry);
        }
    }
    const CString invalid(units.GetInvalidValueText().c_str());
    for (const int ovenCode : {3, 5}) {
        run->GetOven()->SetOvenTypeCode(ovenCode);
        struct SCase
        {
            int sortBy;
            int row;
            int column;       // of the label
            const char* label;
            bool overlaid;    // labelled with the run's number
            double peak;      // negative: not a leading probe's row (split layout)
        };
        // Sort order 1 puts the overlay after the run: split rows 3 to 9 and then 10 to 16, full
        // rows 3 to 12 and then 13 to 22. Sort order 0 alternates: split row 3 is the run's #1 and
        // row 4 the overlay's, so the overlay's #3 comes to row 3 + 2 * 2 + 1 = 8 and its #10 to
        // row 16.
        const std::vector<SCase> cases =
            ovenCode == 3 ? std::vector<SCase>{{1, 3, 0, "#1", false, 100.0},  {1, 5, 0, "#3", false, 102.0},
                                               {1, 10, 0, "#1", true, 200.0},  {1, 10, 7, "#4", true, -1.0},
                                               {1, 16, 7, "#10", true, -1.0},  {0, 3, 0, "#1", false, 100.0},
                                               {0, 4, 0, "#1", true, 200.0},   {0, 8, 0, "#3", true, 202.0},
                                               {0, 3, 7, "#4", false, -1.0},   {0, 4, 7, "#4", true, -1.0},
                                               {0, 16, 7, "#10", true, -1.0}}
                          : std::vector<SCase>{{1, 3, 0, "#1", false, 100.0},  {1, 13, 0, "#1", true, 200.0},
                                               {1, 22, 6, "#10", true, 209.0}, {0, 4, 0, "#1", true, 200.0},
                                               {0, 5, 6, "#2", false, 101.0}};
        for (const SCase& c : cases) {
            SCOPED_TRACE(testing::Message() << "oven " << ovenCode << ", SortBy " << c.sortBy << ", row " << c.row
                                            << ", column " << c.column);
            context.sortBy = c.sortBy;
            SResultGrid entry = Build();
            ASSERT_NE(entry.grid, nullptr);
            CReportGrid& grid = *entry.grid;
            ASSERT_EQ(grid.GetRowCount(), ovenCode == 3 ? 3 + 7 + 7 : 3 + 10 + 10);
            const CString label = grid.GetCell(c.row, c.column)->text;
            // The blank after the number keeps "#1" from matching "#10".
            EXPECT_EQ(label.Find(CString(c.label) + " "), 0) << label.GetString();
            EXPECT_EQ(label.Find("(run 1)") >= 0, c.overlaid) << label.GetString();
            // Column 3 is the preheat peak in both layouts. The board probes of the split layout
            // have no such figure in their own block, so their cases carry a negative peak and
            // skip this check.
            if (c.peak >= 0) {
                EXPECT_EQ(grid.GetCell(c.row, 3)->text, CString(units.FormatTemperature(c.peak).c_str()));
            }
        }
        context.sortBy = 1;
        SResultGrid entry = Build();
        ASSERT_NE(entry.grid, nullptr);
        // Three heading rows plus the run's seven board rows or ten full rows. The gap is expected
        // after the run's last row, 9 or 12.
        const int firstOverlayRow = ovenCode == 3 ? 10 : 13;
        EXPECT_TRUE(entry.grid->HasRowGap(firstOverlayRow - 1)) << "a separator between the runs";
        if (ovenCode == 3) {
            int top = 0, bottom = 0, left = 0, right = 0;
            // The arguments are row 10 and column 16, the line speed. The span is expected to
            // cover the rows 10 to 16 and so to leave out the run's own rows 3 to 9.
            entry.grid->GetSpan(10, 16, top, bottom, left, right);
            EXPECT_EQ(top, 10);
            EXPECT_EQ(bottom, 16) << "the overlay's line speed over its own board probes";
            context.sortBy = 0;
            EXPECT_FALSE(Build().grid->IsColumnVisible(16)) << "no line speed with the runs' probes mixed";
        }
    }

    // A logger of a multi-logger set: its badge, no run number.
    run->m_bMultiLogger = 1;
    overlay->m_bMultiLogger = 1;
    run->GetOven()->SetOvenTypeCode(5);
    context.sortBy = 1;
    context.loggerColours = options.GetLoggerColors();
    SResultGrid entry = Build();
    ASSERT_NE(entry.grid, nullptr);
    // Row 13 is the overlay's first probe. The badge number counts from 1 and the colour index
    // from 0, so the second logger has the number 2 and the colour 1.
    const SCellInfo* badge = entry.grid->GetCell(13, 0);
    EXPECT_EQ(badge->kind, REPORT_CELL_NUMBER_BOX);
    EXPECT_EQ(badge->number, 2);
    EXPECT_EQ(badge->numberBoxColour, options.GetLoggerColors()->GetLoggerColour(1));
    EXPECT_EQ(badge->text.Find("(run"), -1);
}

TEST_F(WaveSolderGridsTest, ReportPaginatesTheGridByItsOwnLabelColumns)
{
    struct SCase
    {
        int ovenCode;
        int builtInSensor;   // a probe of type 7 (-1: none)
        bool split;
        bool marked;
    };
    // The case with the built-in sensor must stay last, since the probe type is not set back
    // afterwards.
    for (const SCase c : {SCase{3, -1, true, false}, SCase{5, -1, false, false}, SCase{5, 9, false, true}}) {
        SCOPED_TRACE(c.ovenCode);
        run->GetOven()->SetOvenTypeCode(c.ovenCode);
        if (c.builtInSensor >= 0)
            run->GetProbeResult(c.builtInSensor)->SetProbeType(7);
        options.GetPrintOptions().JobReportType = REPORT_STANDARD;
        options.GetPrintOptions().ItemsToInclude = ITEM_RUN_DETAILS;
        job.run = run.get();
        // The job is planned as this object is made, so the oven code, the probe type, the print
        // options and the run must all be set before it.
        print_fixture::SPlannedJob planned(job);
        const CResultsPagination::SLayout& layout = planned.view.GetPagination().Layout();
        int wave = -1;
        // The grid is recognised by its column count alone, and the last match counts, so this
        // holds as long as no other grid of the report has 17 or 12 columns.
        for (int i = 0; i < planned.view.GetResultGridCount(); ++i)
            if (planned.view.GetResultGrid(i)->GetColumnCount() == (c.split ? 17 : 12))
                wave = i;
        ASSERT_GE(wave, 0);
        // The pagination keeps the two layouts in separate fields by grid index. The field of the
        // layout not printed must stay at -1.
        EXPECT_EQ(layout.waveSolderGrid, c.split ? wave : -1);
        EXPECT_EQ(layout.contactGrid, c.split ? -1 : wave);
        EXPECT_EQ(layout.contactGridMarked, c.marked);
    }
}

// Probes the wave-solder analysis leaves out keep their label in the printed
// full-row grid but show a dash for the second label, and nothing right of
// it: no figures, no alarm marks.
TEST_F(WaveSolderGridsTest, PrintedRowsOfLeftOutProbesShowADash)
{
    run->GetOven()->SetOvenTypeCode(5);
    auto* parameters = dynamic_cast<CWaveSolderAnalysisParameters*>(run->GetRecipe()->FindAnalysisParameters(23, 0));
    ASSERT_NE(parameters, nullptr);
    // The inclusion table is sized for the ten probes and filled with 1 first, then two entries
    // are set to 0. One of them lies between included rows and the other is the last row.
    parameters->ResetProbeInclusion(10, 1);
    parameters->SetProbeIncluded(4, 0);   // probe #5
    parameters->SetProbeIncluded(9, 0);   // probe #10, the last row
    options.GetPrintOptions().JobReportType = REPORT_STANDARD;
    options.GetPrintOptions().ItemsToInclude = ITEM_RUN_DETAILS;
    job.run = run.get();
    print_fixture::SPlannedJob planned(job);
    CReportGrid* grid = nullptr;
    for (int i = 0; i < planned.view.GetResultGridCount(); ++i)
        if (planned.view.GetResultGrid(i)->GetColumnCount() == 12)
            grid = planned.view.GetResultGrid(i);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->GetRowCount(), 3 + 10);
    const CString invalid(units.GetInvalidValueText().c_str());
    for (int p = 0; p < 10; ++p) {
        SCOPED_TRACE(p);
        // No probe is disabled or a built-in sensor here, so row and result index run together:
        // probe #5 is in row 3 + 4 = 7.
        const int row = 3 + p;
        // This marks the probes left out of the analysis; it has nothing to do with the left block
        // of the split layout.
        const bool left = p == 4 || p == 9;
        const CString number = CString("#") + std::to_string(p + 1).c_str();
        EXPECT_EQ(grid->GetCell(row, 0)->text.Find(number + " "), 0) << "the label stays";
        if (!left) {
            EXPECT_EQ(grid->GetCell(row, 6)->text.Find(number + " "), 0);
            // The run has no wave figures, so an included probe shows the invalid text. This tells
            // its cells from the empty ones asked of a left-out probe.
            EXPECT_EQ(grid->GetCell(row, 7)->text, invalid) << "no results yet";
            continue;
        }
        EXPECT_EQ(grid->GetCell(row, 6)->text, CString("-"));
        // Columns 7 to 11 are everything right of the second label: time and temperature
        // difference of both waves and the total. Hidden columns are checked as well.
        for (int c = 7; c < 12; ++c) {
            EXPECT_TRUE(grid->GetCell(row, c)->text.IsEmpty()) << c;
            EXPECT_EQ(grid->GetCell(row, c)->styleFlags & REPORT_STYLE_HIGHLIGHT_A, 0) << c;
        }
    }
}

} // namespace wave_solder_grids_test

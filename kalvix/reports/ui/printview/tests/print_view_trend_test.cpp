// The SPC report: per trended item the results table (columns by the
// display switches, the overall indices merged over the probes, the
// within-specification marks) and the limits table, at most 1000 probes
// with the user told of the rest, and the list of the trend's runs after
// the results, never on page 1 and in columns side by side.
#include "kalvix/reports/ui/printview/print_view.h"

#include "kalvix/controls/probe_colors.h"
#include "kalvix/foundation/view_hints.h"
#include "kalvix/graph/ui/views/results_graph_view.h"
#include "kalvix/reports/printview/page_metrics.h"
#include "kalvix/reports/printview/report_types.h"
#include "kalvix/reports/ui/printview/grids/trend_report_grids.h"
#include "kalvix/reports/ui/printview/report_probe_labels.h"
#include "kalvix/spc/simple_trend_analysis.h"
#include "kalvix/spc/trend_values.h"
#include "kalvix/storage/file_list.h"

#include "kalvix/reports/ui/printview/tests/print_fixture.h"

#include <QImage>

#include <cstdlib>
#include <cstring>

namespace print_view_trend_test {

using print_fixture::CommandOutput;
using print_fixture::PrintFixture;
using print_fixture::SPlannedJob;

// Each test fills the trend, switches and options first and only then builds an SPlannedJob. The
// job points at this one trend and these options, so a test that changes something afterwards
// builds another SPlannedJob to see the effect instead of looking at the old one again.
struct PrintTrendFixture : PrintFixture
{
    PrintTrendFixture()
    {
        options.GetPrintOptions().JobReportType = REPORT_TREND;
        options.GetPrintOptions().SPCItemsToInclude = ITEM_TREND_GRID | ITEM_TREND_ANALYSIS_GRIDS;
        trend.SetDisplayOptions(&display);
        CMaximumMinimumAnalysis analysis;
        trend.AddParameterSet();
        trend.GetParameters(0)->SetAnalysis(&analysis);
        // The job prints a trend and no single run, so the run pointer is cleared and only the
        // trend is set.
        job.run = nullptr;
        job.trend = &trend;
        job.documentFileName = "/runs/Line 3.spc";
    }
    // Probes with results: statistics 100 + probe + statistic, state 2.
    void SetProbes(int probes, int item = 0)
    {
        // Despite its name the count passed here is the number of probes. It comes before the loop
        // because GetResult is asked for each of those probes.
        trend.SetItemCount(probes);
        for (int j = 0; j < probes; ++j) {
            CTrendAnalysisResult* result = trend.GetResult(item, j);
            result->SetFlags(CTrendAnalysisResult::kHasValues | CTrendAnalysisResult::kShown);
            // The sum makes a cell traceable to its source: the second probe (j = 1) at statistic
            // 4 gives 105, the value the results test expects in the Cp column.
            for (int s = 0; s < CTrendAnalysisResult::kStatistics; ++s)
                result->SetStatistic(static_cast<CTrendAnalysisResult::EStatistic>(s), 100.0 + j + s);
            result->SetSpecificationState(2);
        }
        // The overall statistics share one value far below the probes' 100 and more, so a probe's
        // value in an overall column would show at once.
        for (int s = 0; s < CTrendAnalysisResult::kStatistics; ++s)
            trend.GetOverallResult(item)->SetStatistic(static_cast<CTrendAnalysisResult::EStatistic>(s), 1.5);
    }
    // Names and times both rise with the index: i = 3 gives "Run 1003", created three hours after
    // the first run. The tests search for these names in the grid and in the PDF text.
    void SetFiles(int count)
    {
        CFileList files;
        for (int i = 0; i < count; ++i) {
            CFileStatus status;
            const std::string path = "/runs/line3/Run " + std::to_string(1000 + i) + ".vek";
            std::strncpy(status.m_szFullName, path.c_str(), sizeof status.m_szFullName - 1);
            status.m_ctime = CTime(1767000000LL + 3600LL * i);
            files.Add(status, 0);
        }
        trend.SetFileList(files, false);
    }
    // Rows 0 and 1 of the tables are headings, so the first probe, limit or run is asked for at
    // row 2. The cell is dereferenced directly, so row and column must exist in the grid.
    CString Cell(CReportGrid* grid, int row, int column) const { return grid->GetCell(row, column)->text; }
    // The screen's graph view of the trend.
    std::unique_ptr<CGraphView> MakeScreenView()
    {
        // The caller owns the view and must drop it before the fixture ends: the context holds the
        // addresses of the fixture's options and units, and the trend callback captures the
        // fixture itself.
        auto screen = std::make_unique<CGraphView>();
        SGraphViewContext context;
        context.globalOptions = &options;
        context.unitsFormatter = &units;
        context.trend = [this] { return &trend; };
        screen->SetContext(context);
        EXPECT_TRUE(screen->Create("Graph"));
        screen->resize(900, 600);
        return screen;
    }

    // Declared before the trend, so it is destroyed after it; the trend was handed its address in
    // the constructor.
    CTrendAnalysisDisplayOptions display;
    CSimpleTrendAnalysis trend;
};

TEST_F(PrintTrendFixture, ResultsTableValuesOverallAndMarks)
{
    SetProbes(3);
    trend.GetResult(0, 1)->SetSpecificationState(1);
    // One missing statistic spoils the whole row. This probe's maximum is still 102, yet column 1
    // is expected to print the invalid text below.
    trend.GetResult(0, 2)->SetStatistic(CTrendAnalysisResult::kMinimum, kTrendNoValue);   // no statistics
    SPlannedJob planned(job);
    ASSERT_EQ(planned.view.GetReportType(), REPORT_TREND);
    ASSERT_EQ(planned.view.GetResultGridCount(), 2) << "the results and the limits table";
    CReportGrid* grid = planned.view.GetResultGrid(0);
    // Two heading rows and three probe rows.
    EXPECT_EQ(grid->GetRowCount(), 5);
    EXPECT_EQ(grid->GetColumnCount(), 14);
    EXPECT_EQ(Cell(grid, 2, 0), CString("#1 (") + units.GetTemperatureUnitText().c_str() + ") ");
    EXPECT_EQ(Cell(grid, 2, 1), CString(units.FormatTemperature(100.0).c_str()));
    // Row 3 is the probe with index 1 and column 5 shows statistic 4: 100 + 1 + 4.
    EXPECT_EQ(Cell(grid, 3, 5), CString("105.00")) << "the second probe's Cp";
    EXPECT_EQ(Cell(grid, 2, 6), CString("1.50")) << "the overall Cp";
    int firstRow = 0, lastRow = 0, firstColumn = 0, lastColumn = 0;
    // The span is asked for at the first probe row; with three probes the merged cell runs from
    // row 2 to row 4.
    grid->GetSpan(2, 6, firstRow, lastRow, firstColumn, lastColumn);
    EXPECT_EQ(lastRow, 4) << "merged over every probe row";
    EXPECT_TRUE(grid->IsColumnVisible(6));
    // Within specification: ticked and unshaded; a warning shaded; no
    // statistics: invalid and failed.
    EXPECT_EQ(grid->GetCell(2, 13)->tick, 1);
    EXPECT_EQ(grid->GetCell(2, 13)->styleFlags & (REPORT_STYLE_HIGHLIGHT_A | REPORT_STYLE_HIGHLIGHT_B), 0);
    EXPECT_EQ(grid->GetCell(3, 13)->tick, 0);
    EXPECT_NE(grid->GetCell(3, 13)->styleFlags & REPORT_STYLE_HIGHLIGHT_B, 0);
    const CString invalid(units.GetInvalidValueText().c_str());
    EXPECT_EQ(Cell(grid, 4, 1), invalid);
    // The invalid text also fills the row's cell in an overall column, although the overall
    // statistics themselves are 1.5.
    EXPECT_EQ(Cell(grid, 4, 12), invalid);
    EXPECT_EQ(grid->GetCell(4, 13)->tick, 0);
    EXPECT_NE(grid->GetCell(4, 13)->styleFlags & REPORT_STYLE_HIGHLIGHT_A, 0);
    EXPECT_EQ(planned.view.GetTrendProbesLeftOut(), 0);

    // The labels in the probes' colours as paper shows them: a white probe
    // prints black, not invisible.
    CProbeColors* colours = options.GetProbeColors();
    // The slot takes a palette index, not a colour, so the nearest entry is looked up. The
    // assertion after it makes sure that entry is exactly white, as otherwise the black label
    // would prove nothing.
    colours->SetProbeSlot(0, colours->FindNearestPaletteIndex(RGB(255, 255, 255)));
    ASSERT_EQ(colours->GetProbeColour(0, -1), RGB(255, 255, 255));
    SPlannedJob white(job);
    EXPECT_EQ(white.view.GetResultGrid(0)->GetCell(2, 0)->textColour, 0u);
    EXPECT_EQ(white.view.GetResultGrid(0)->GetCell(3, 0)->textColour, GetProbeTextColour(colours, 1, -1));

    // A probe the user switched off keeps its row hidden.
    trend.GetResult(0, 1)->SetEnabled(0);
    SPlannedJob without(job);
    EXPECT_FALSE(without.view.GetResultGrid(0)->IsRowVisible(3));
    EXPECT_TRUE(without.view.GetResultGrid(0)->IsRowVisible(2));
}

TEST_F(PrintTrendFixture, ColumnsFollowTheDisplaySwitches)
{
    // One setting of the switches and the column numbers that must stay visible with it. Switches
    // not named in "off" are on.
    struct SCase
    {
        const char* name;
        int probes;
        std::vector<int> off;
        bool probeColumn;
        std::vector<int> visible;
    };
    using D = CTrendAnalysisDisplayOptions;
    // The columns 6, 8, 10 and 12 hold the overall indices, each right after its per-probe column.
    // That is why they vanish with a single probe or without the overall switch, and why Cpk alone
    // leaves 7 and 8, with 13 as the within-specification mark.
    const std::vector<SCase> cases = {
        {"every column", 3, {}, true, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
        {"one probe: no overall columns", 1, {}, true, {0, 1, 2, 3, 4, 5, 7, 9, 11, 13}},
        {"overall switched off", 3, {D::kShowOverall}, true, {0, 1, 2, 3, 4, 5, 7, 9, 11, 13}},
        {"everything off: the maximum",
         3,
         {D::kShowMax, D::kShowMin, D::kShowMean, D::kShowSD, D::kShowPp, D::kShowPpk, D::kShowCp, D::kShowCpk,
          D::kShowWithinSpec},
         true,
         {0, 1}},
        {"no probe column, Cpk and within only",
         2,
         {D::kShowMax, D::kShowMin, D::kShowMean, D::kShowSD, D::kShowPp, D::kShowPpk, D::kShowCp},
         false,
         {7, 8, 13}},
    };
    for (const SCase& c : cases) {
        // The display options are shared by the cases and planning a job can write to them, as the
        // case with nothing shown proves. Switching everything on first keeps one case from
        // leaking into the next.
        for (int s = 0; s < D::kSwitches; ++s)
            display.SetSwitch(s, 1);
        for (int s : c.off)
            display.SetSwitch(s, 0);
        trend.GetParameters(0)->GetProbeUsage().SetShowProbeColumn(c.probeColumn ? 1 : 0);
        SetProbes(c.probes);
        SPlannedJob planned(job);
        CReportGrid* grid = planned.view.GetResultGrid(0);
        ASSERT_NE(grid, nullptr) << c.name;
        std::vector<int> visible;
        for (int column = 0; column < grid->GetColumnCount(); ++column)
            if (grid->IsColumnVisible(column))
                visible.push_back(column);
        EXPECT_EQ(visible, c.visible) << c.name;
        // Nine switches off picks out the case that leaves no value column. Another case with nine
        // entries would run into this check too. The expectation reads the switch itself: planning
        // turns it on in the display options, not just in the table.
        if (c.off.size() == 9) {
            EXPECT_EQ(display.GetSwitch(D::kShowMax), 1) << "with nothing shown the maximum is switched on";
        }
    }
}

TEST_F(PrintTrendFixture, LimitsTableOfTwoOrFourLimits)
{
    SetProbes(2);
    CTrendAnalysisParameters& parameters = *trend.GetParameters(0);
    // The dimensions are set before the limits are filled in. The first index of SetLimit then
    // picks the bound: 0 is the lower limit of 180, 1 the upper one of 240.
    parameters.SetLimitDimensions(1, 2);
    parameters.SetLimit(0, 0, 180.0);
    parameters.SetLimit(1, 0, 240.0);
    parameters.SetTarget(0, 210.0);
    SPlannedJob two(job);
    // The limits table follows the item's results table, which is grid 0.
    CReportGrid* grid = two.view.GetResultGrid(1);
    ASSERT_NE(grid, nullptr);
    // Two heading rows, then upper limit, target and lower limit from the top down. Column 0 is
    // hidden, so the captions stand in column 1 and the values in column 2.
    EXPECT_EQ(grid->GetRowCount(), 5);
    EXPECT_FALSE(grid->IsColumnVisible(0));
    const std::string unit = " " + units.GetTemperatureUnitText();
    EXPECT_EQ(Cell(grid, 2, 1), CString(("Upper limit" + unit).c_str()));
    EXPECT_EQ(Cell(grid, 2, 2), CString(units.FormatTemperature(240.0).c_str()));
    EXPECT_EQ(Cell(grid, 3, 2), CString(units.FormatTemperature(210.0).c_str()));
    EXPECT_EQ(Cell(grid, 4, 2), CString(units.FormatTemperature(180.0).c_str()));

    // Warning and alarm limits: outer upper, inner upper, target, inner
    // lower, outer lower.
    const double limits[5] = {250.0, 240.0, 210.0, 180.0, 170.0};
    // The row is handed over in the order the table prints it, from the highest limit to the
    // lowest, so limits[i] can be compared with table row 2 + i below: limits[3] = 180 is the
    // lower warning limit in row 5.
    parameters.SetLimitRow(limits, false);
    SPlannedJob four(job);
    grid = four.view.GetResultGrid(1);
    ASSERT_EQ(grid->GetRowCount(), 7);
    const char* captions[5] = {"Upper alarm limit", "Upper warning limit", "Target", "Lower warning limit",
                               "Lower alarm limit"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Cell(grid, 2 + i, 1), CString((captions[i] + unit).c_str()));
        EXPECT_EQ(Cell(grid, 2 + i, 2), CString(units.FormatTemperature(limits[i]).c_str())) << captions[i];
    }

    // Without the statistics item only the results table.
    options.GetPrintOptions().SPCItemsToInclude = 0;
    SPlannedJob none(job);
    EXPECT_EQ(none.view.GetResultGridCount(), 1);
}

TEST_F(PrintTrendFixture, AtMostAThousandProbesAndTheUserIsTold)
{
    SetProbes(1500);
    options.GetPrintOptions().SPCItemsToInclude = 0;
    SPlannedJob planned(job);
    CReportGrid* grid = planned.view.GetResultGrid(0);
    ASSERT_NE(grid, nullptr);
    // 1000 probe rows and two heading rows, so the last probe printed stands in row 1001. Its
    // label is cut to five characters to leave the unit out of the comparison.
    EXPECT_EQ(grid->GetRowCount(), 1002);
    EXPECT_EQ(Cell(grid, 1001, 0).Left(5), CString("#1000"));
    // 1500 probes less the 1000 that are printed.
    EXPECT_EQ(planned.view.GetTrendProbesLeftOut(), 500);
    CPrintManager::ReportJobNotes(planned.view, CPrintView::kMaxPdfPages);
    // A single message has to name both numbers, the probes printed and the probes left out.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("1000"), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find("500"), std::string::npos) << messages[0];
}

TEST_F(PrintTrendFixture, FileListAfterTheResultsNeverOnPageOne)
{
    SetProbes(2);
    SetFiles(4);
    SPlannedJob planned(job);
    CReportGrid* files = planned.view.GetTrendFilesGrid();
    ASSERT_NE(files, nullptr);
    // Two heading rows and four runs. The run's name is shown without its extension and the folder
    // has a column of its own; the 12 characters compared there are exactly "/runs/line3/".
    EXPECT_EQ(files->GetRowCount(), 6);
    EXPECT_FALSE(files->IsColumnVisible(0));
    EXPECT_EQ(Cell(files, 2, 1), CString("Run 1000 "));
    EXPECT_EQ(Cell(files, 2, 2).Left(12), CString("/runs/line3/"));
    const std::vector<SAlarmsPageInfo>& pages = planned.view.GetTrendFilesPages();
    ASSERT_FALSE(pages.empty());
    EXPECT_EQ(pages.front().page, 1);
    // Page 1 has an entry although it shows nothing of the list; a negative start row marks such
    // an entry, and code walking the pages has to skip it.
    EXPECT_LT(pages.front().startRow, 0) << "page 1 carries none of the list";
    const SAlarmsPageInfo& slice = pages.back();
    EXPECT_EQ(slice.page, 2);
    EXPECT_EQ(slice.startRow, 0);
    // The end row is inclusive: rows 0 to 5 are the two headings and the four runs.
    EXPECT_EQ(slice.endRow, 5);
    EXPECT_LT(slice.rect.top, planned.view.GetPageRect().top + planned.view.GetMetrics().lineHeight)
        << "at the top of page 2 when the results end on page 1";
    EXPECT_EQ(planned.view.GetPageCount(), 2);

    const std::string path = PathIn("spc.pdf");
    ASSERT_EQ(CPrintManager::PrintToPdf(job, path), 2);
    const std::string text = CommandOutput("pdftotext -layout '" + path + "' - 2>/dev/null");
    // pdftotext ends each page with a form feed, so text found after the first one lies beyond
    // page 1.
    const std::size_t page2 = text.find('\f');
    ASSERT_NE(page2, std::string::npos);
    for (const char* expected : {"Probe", "Maximum", "Cpk", "Per Probe", "Overall", "Limits", "Upper limit", "Target"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    for (const char* expected : {"Runs in the Trend", "Run 1003", "Folder"}) {
        // A text that is missing gives npos, the largest value, which would pass this comparison;
        // the check after it catches that.
        EXPECT_GT(text.find(expected), page2) << expected << " on page 2";
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    }

    // Without the item no list.
    options.GetPrintOptions().SPCItemsToInclude = ITEM_TREND_ANALYSIS_GRIDS;
    SPlannedJob without(job);
    EXPECT_EQ(without.view.GetTrendFilesGrid(), nullptr);
    EXPECT_EQ(without.view.GetPageCount(), 1);
}

TEST_F(PrintTrendFixture, LongFileListRunsInColumnsSideBySide)
{
    SetProbes(2);
    SetFiles(300);
    SPlannedJob planned(job);
    CReportGrid* files = planned.view.GetTrendFilesGrid();
    ASSERT_NE(files, nullptr);
    const std::vector<SAlarmsPageInfo>& pages = planned.view.GetTrendFilesPages();
    // Row 1 is the last heading row and serves here as the sign that no slice has been seen yet.
    // The first slice starts at row 0 with the headings, each later one at the row after the
    // previous end.
    int lastRow = 1;
    int columnsOnPage2 = 0;
    for (const SAlarmsPageInfo& info : pages) {
        if (info.startRow < 0)
            continue;
        EXPECT_GE(info.page, 2);
        EXPECT_EQ(info.startRow, lastRow == 1 ? 0 : lastRow + 1) << "each column goes on where the last ended";
        lastRow = info.endRow;
        columnsOnPage2 += info.page == 2 ? 1 : 0;
        EXPECT_LE(info.rect.right, planned.view.GetContentRect().right);
    }
    // 300 runs after two heading rows end at row 301, counted from 0.
    EXPECT_EQ(lastRow, 301) << "every run listed";
    EXPECT_GT(columnsOnPage2, 1) << "narrow columns side by side";
    const std::string path = PathIn("spc_long.pdf");
    ASSERT_EQ(CPrintManager::PrintToPdf(job, path), planned.view.GetPageCount());
    const std::string text = CommandOutput("pdftotext '" + path + "' - 2>/dev/null");
    // The first, a middle and the last run, so a column lost at either end or in between can show
    // up.
    for (const char* expected : {"Run 1000", "Run 1150", "Run 1299"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
}

// A pixel of the picture within 40 of the colour in every channel.
bool NearColour(const QColor& pixel, COLORREF colour)
{
    return std::abs(pixel.red() - GetRValue(colour)) < 40 && std::abs(pixel.green() - GetGValue(colour)) < 40 &&
           std::abs(pixel.blue() - GetBValue(colour)) < 40;
}

// The SPC report of a 30-run trend of two items: each item's trend graph
// stands above that item's results, the item the screen shows drawn by the
// screen's chart, the other by the job's own view built for it; on paper
// each graph carries its own item's traces and its target line, and the
// trend shows its item again afterwards.
TEST_F(PrintTrendFixture, EveryItemPrintsItsOwnTrendGraph)
{
    CMaximumMinimumAnalysis second;
    trend.AddParameterSet();
    trend.GetParameters(1)->SetAnalysis(&second);
    SetProbes(2, 0);
    SetProbes(2, 1);
    // Run offsets count in days from this date, so with offsets 0 to 29 the last run falls on
    // 46029.
    trend.SetStartDate(46000);
    std::vector<unsigned> offsets;
    for (unsigned run = 0; run < 30; ++run)
        offsets.push_back(run);
    trend.SetRunOffsets(offsets);
    for (int item = 0; item < 2; ++item) {
        for (int probe = 0; probe < 2; ++probe) {
            std::vector<double> values;
            // The items' ranges lie far apart, so an axis tells which item it belongs to: the
            // first item runs from 100 to 124, the second from 300 to 324. The second probe's run
            // 7 of the first item is 100 + 20 + 2 = 122.
            for (int run = 0; run < 30; ++run)
                values.push_back(100.0 + 200.0 * item + 20.0 * probe + (run % 5));
            trend.GetResult(item, probe)->SetValues(values);
        }
        trend.GetParameters(item)->SetTarget(0, 102.0 + 200.0 * item);
    }
    // The second item trends its first probe only.
    trend.GetResult(1, 1)->SetFlags(CTrendAnalysisResult::kHasValues);
    trend.SetCurrentParameters(0);

    const std::unique_ptr<CGraphView> screenView = MakeScreenView();
    CGraphView& screen = *screenView;
    // The update comes before the chart is asked for and put into the job, with the first item
    // current, so that is the item the screen's chart carries.
    screen.OnUpdate(kHintRedraw, DWORD(0));
    ASSERT_NE(screen.GetTrendChart(), nullptr);
    job.graph = screen.GetTrendChart();
    job.graphContext = &screen.GetContext();
    options.GetPrintOptions().SPCItemsToInclude = ITEM_TREND_ANALYSIS_GRIDS;

    SPlannedJob planned(job);
    const int pages = planned.view.GetPageCount();
    std::vector<int> graphPages[2];
    for (int page = 1; page <= pages; ++page) {
        int item = -1;
        // The call gives the page's chart and writes the item it belongs to; a null chart means
        // the page has no graph to check.
        CGraph* chart = planned.view.GetTrendChartForPage(page, &item);
        if (chart == nullptr)
            continue;
        ASSERT_TRUE(item == 0 || item == 1) << page;
        graphPages[item].push_back(page);
        if (item == 0) {
            EXPECT_EQ(chart, screen.GetTrendChart()) << "page " << page;
        } else {
            ASSERT_NE(planned.view.GetTrendPrintView(), nullptr);
            EXPECT_EQ(chart, planned.view.GetTrendPrintView()->GetTrendChart()) << "page " << page;
        }
    }
    ASSERT_EQ(graphPages[0].size(), 1u);
    ASSERT_EQ(graphPages[1].size(), 1u);
    EXPECT_LT(graphPages[0][0], graphPages[1][0]);
    CGraph* own = planned.view.GetTrendPrintView()->GetTrendChart();
    // 250 lies above the first item's values and below the second's. The job's own chart must have
    // moved to the second item while the screen's chart, checked next, did not.
    EXPECT_GT(own->GetAxisScalesMin(atLeft), 250.0) << "the second item's values";
    EXPECT_LT(screen.GetTrendChart()->GetAxisScalesMax(atLeft), 200.0) << "the screen keeps the first item";
    // The trend's selected item is read only after printing has ended, the point by which the
    // first item must be selected again.
    planned.view.EndPrinting();
    EXPECT_EQ(trend.GetSelectedParameters(), 0);

    const std::string path = PathIn("spc_graphs.pdf");
    ASSERT_EQ(CPrintManager::PrintToPdf(job, path), pages);
    EXPECT_EQ(print_fixture::PdfPageCount(path), pages);
    EXPECT_EQ(trend.GetSelectedParameters(), 0);
    const CProbeColors& colours = screen.GetProbeColors();
    // Turns page coordinates into pixels of the picture, which is rendered at 40 dots per inch: an
    // edge at 1500 lands on pixel 100.
    const double scale = 40.0 / 600.0;
    const CRect g = planned.view.GetGraphRect();
    for (int item = 0; item < 2; ++item) {
        SCOPED_TRACE(item);
        const int page = graphPages[item][0];
        const std::string prefix = PathIn("graph" + std::to_string(item));
        CommandOutput("pdftoppm -r 40 -f " + std::to_string(page) + " -l " + std::to_string(page) + " -png '" +
                      path + "' '" + prefix + "' 2>/dev/null");
        QImage picture;
        // pdftoppm pads the page number in the file name to suit the length of the document, so
        // page 2 may be saved as -2, -02 or -002. The first name that loads is taken.
        for (const char* format : {"-%d.png", "-%02d.png", "-%03d.png"}) {
            char suffix[16];
            std::snprintf(suffix, sizeof suffix, format, page);
            if (picture.load(QString::fromStdString(prefix + suffix)))
                break;
        }
        ASSERT_FALSE(picture.isNull());
        int traces[2] = {0, 0};
        int longestDark = 0;
        const int left = static_cast<int>(g.left * scale), right = static_cast<int>(g.right * scale);
        const int top = static_cast<int>(g.top * scale), bottom = static_cast<int>(g.bottom * scale);
        // An eighth of the height at the top and at the bottom is left out of the search for the
        // dark line, or the plot's frame could pass for the target.
        const int inset = (bottom - top) / 8;
        for (int y = top; y <= bottom && y < picture.height(); ++y) {
            int run = 0;
            for (int x = left; x <= right && x < picture.width(); ++x) {
                const QColor c = picture.pixelColor(x, y);
                for (int probe = 0; probe < 2; ++probe)
                    traces[probe] += NearColour(c, colours.GetProbeColour(probe, -1)) ? 1 : 0;
                // Counts dark pixels that follow each other in one row; any lighter pixel sets the
                // count back to 0, and each row starts afresh. Scattered dark spots therefore
                // never add up to a line.
                run = c.red() < 70 && c.green() < 70 && c.blue() < 70 ? run + 1 : 0;
                // A dark line across the plot away from its frame: the
                // target.
                if (y > top + inset && y < bottom - inset)
                    longestDark = std::max(longestDark, run);
            }
        }
        EXPECT_GT(traces[0], 10);
        if (item == 0)
            EXPECT_GT(traces[1], 10);
        else
            EXPECT_EQ(traces[1], 0) << "only the second item's own probe";
        EXPECT_GT(longestDark, (right - left) / 2) << "the target line";
    }
}

// An item the screen does not show prints at the zoom the screen's view
// keeps for it: a user's zoom as it was, never zoomed the full extent; the
// trend has its own zoom again after the job.
TEST_F(PrintTrendFixture, EveryItemPrintsAtTheZoomTheScreenKeepsForIt)
{
    trend.SetItemCount(2);
    // The first item uses the parameter set the fixture has already added; only the other two need
    // one of their own.
    for (int item = 0; item < 3; ++item) {
        if (item > 0) {
            CMaximumMinimumAnalysis analysis;
            trend.AddParameterSet();
            trend.GetParameters(item)->SetAnalysis(&analysis);
        }
        SetProbes(2, item);
    }
    trend.SetStartDate(46000);
    std::vector<unsigned> offsets;
    for (unsigned run = 0; run < 30; ++run)
        offsets.push_back(run);
    trend.SetRunOffsets(offsets);
    for (int item = 0; item < 3; ++item)
        for (int probe = 0; probe < 2; ++probe) {
            std::vector<double> values;
            for (int run = 0; run < 30; ++run)
                values.push_back(100.0 + 50.0 * item + 10.0 * probe + (run % 5));
            trend.GetResult(item, probe)->SetValues(values);
        }

    const std::unique_ptr<CGraphView> screenView = MakeScreenView();
    CGraphView& screen = *screenView;
    // The user zooms into runs 10 to 20 of the second item, then goes back
    // to the first.
    constexpr double kDay = 86400000.0;
    const CZoom zoomed(CMilliseconds(static_cast<long long>(46010 * kDay)),
                       CMilliseconds(static_cast<long long>(46020 * kDay)), 140.0, 170.0);
    // The order matters: the screen is updated with the second item current before the zoom is
    // applied, so the zoom is kept under that item. The same two steps with item 0 then bring the
    // first item back, unzoomed.
    trend.SetCurrentParameters(1);
    screen.OnUpdate(kHintRedraw, DWORD(0));
    screen.ApplyZoom(3, &zoomed, -1);
    trend.SetCurrentParameters(0);
    screen.OnUpdate(kHintRedraw, DWORD(0));
    ASSERT_NE(screen.GetZoomEntry(1), nullptr);
    EXPECT_EQ(screen.GetZoomEntry(1)->current.kind, 3);
    EXPECT_EQ(screen.GetZoomEntry(0)->current.kind, 0);
    // Taken as a copy, not as a pointer, so that the comparison after the job is with the zoom as
    // it was before.
    const CZoom before = *trend.GetZoom();
    const int modeBefore = trend.GetZoomMode();

    job.graph = screen.GetTrendChart();
    job.graphContext = &screen.GetContext();
    // Besides the chart the job is given the view itself, which holds the zoom entries of the
    // items.
    job.graphView = &screen;
    options.GetPrintOptions().SPCItemsToInclude = ITEM_TREND_ANALYSIS_GRIDS;
    SPlannedJob planned(job);
    bool printed[3] = {false, false, false};
    for (int page = 1; page <= planned.view.GetPageCount(); ++page) {
        int item = -1;
        CGraph* chart = planned.view.GetTrendChartForPage(page, &item);
        if (chart == nullptr || item < 0 || item > 2)
            continue;
        SCOPED_TRACE(item);
        printed[item] = true;
        const double start = chart->GetAxisScalesMin(atBottom);
        const double end = chart->GetAxisScalesMax(atBottom);
        if (item == 1) {
            EXPECT_NEAR(start, 46010.0, 0.01);
            EXPECT_NEAR(end, 46020.0, 0.01);
        } else {
            // An unzoomed item has to show the full trend, from the first run on day 46000 to the
            // last one on 46029.
            EXPECT_LE(start, 46000.0);
            EXPECT_GE(end, 46029.0);
        }
    }
    // The loop passes over pages without a chart, so without this check an item that was never
    // printed would go unnoticed.
    EXPECT_TRUE(printed[0] && printed[1] && printed[2]);
    planned.view.EndPrinting();
    EXPECT_EQ(trend.GetSelectedParameters(), 0);
    EXPECT_EQ(trend.GetZoomMode(), modeBefore);
    EXPECT_TRUE(*trend.GetZoom() == before);
}

// Items whose tables do not fit under a graph: every graph on a page of its
// own, before the pages of its item's tables, which carry none.
TEST_F(PrintTrendFixture, TallItemsPrintEachGraphOnAPageOfItsOwn)
{
    CMaximumMinimumAnalysis second;
    trend.AddParameterSet();
    trend.GetParameters(1)->SetAnalysis(&second);
    // 40 probes make a results table of 42 rows per item, too tall to share a page with a graph.
    SetProbes(40, 0);
    SetProbes(40, 1);
    options.GetPrintOptions().SPCItemsToInclude = ITEM_TREND_ANALYSIS_GRIDS;
    SPlannedJob planned(job);
    ASSERT_TRUE(planned.view.GetPagination().GetTrendGraphsOwnPages());
    EXPECT_EQ(planned.view.GetMetrics().headerHeight,
              ComputeHeaderHeight(planned.view.GetPageRect(), REPORT_TREND, true))
        << "the graph fills its page";
    const int pages = planned.view.GetPageCount();
    ASSERT_LT(pages, 20);
    std::vector<int> items;
    for (int page = 1; page <= pages; ++page) {
        int item = -1;
        // The call also fills in the item, and the right-hand side is evaluated after it. This job
        // has been given no screen chart, so a page counts as a graph page as soon as an item is
        // named for it, even if no chart comes back.
        const bool graph = planned.view.GetTrendChartForPage(page, &item) != nullptr || item >= 0;
        // A negative first row means that the page carries no tables.
        const bool tables = planned.view.GetPagination().GetResultsPageRange(page).first >= 0;
        EXPECT_FALSE(graph && tables) << "page " << page;
        if (graph)
            items.push_back(item);
    }
    // Exactly one graph page per item and in the items' order; a repeated or missing page would
    // change the list.
    EXPECT_EQ(items, (std::vector<int>{0, 1}));
    EXPECT_EQ(planned.view.GetPagination().GetResultsPageRange(1).first, -1);
    EXPECT_GE(planned.view.GetPagination().GetResultsPageRange(2).first, 0);
}

} // namespace print_view_trend_test

// The bake chart report's graph page: its header block grows with the
// run's notes and a named cure window, the logo takes its band only when it
// loads, the graph ends 47.5 % of the page above the body's bottom and the
// band below is cut into four boxes.
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/model/curves/cure_window.h"
#include "kalvix/model/parameters/bake_chart_analysis_parameters.h"
#include "kalvix/model/process/probe_map_entry.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/reports/print_options.h"
#include "kalvix/reports/printview/page_metrics.h"
#include "kalvix/reports/printview/report_types.h"
#include "kalvix/reports/ui/printview/print_manager.h"
#include "kalvix/reports/ui/printview/print_view.h"
#include "kalvix/reports/ui/printview/tests/print_fixture.h"
#include "platform/chart/graph.h"

#include <QColor>
#include <algorithm>
#include <QImage>

namespace print_view_bake_chart_test {

using print_fixture::SPlannedJob;

struct BakeChartReportFixture : print_fixture::PrintFixture
{
    CBakeChartAnalysis bakeChart;

    void SetUpReport()
    {
        CResultsSet set;
        set.SetName("Bake chart");
        set.AddAnalysis(&bakeChart);
        run->AddResultsSet(set);
        CPrintOptions& print = options.GetPrintOptions();
        print.ReportType = REPORT_BAKE_CHART;
        print.JobReportType = REPORT_BAKE_CHART;
        print.ItemsToInclude = ITEM_BAKE_CHART_DATA;
    }

    // Results at every level: iso-cure set points from 40 to 40 + 2 (n - 1)
    // degrees, the time each probe spends above them.
    void AddBakeChartResults(int levels)
    {
        bakeChart.SetFlags(1);
        bakeChart.SetDisplayOptions(new CBakeChartAnalysisDisplayOptions);
        auto* parameters = new CBakeChartAnalysisParameters;
        CBakeChartCalculationParameters points;
        points.SetCalculationType(CBakeChartCalculationParameters::kSetPoints);
        points.RemoveAllSetPoints();
        for (int i = 0; i < levels; ++i)
            points.AddSetPoint(CDegreesC(40.0 + 2.0 * i, kUnitCelsius));
        parameters->SetCalculationParameters(points);
        parameters->GetZoneCalculation().SetCalculationType(1);
        run->GetRecipe()->AddAnalysisParameters(parameters);
        SetUpReport();
        run->ResetResultsSets(false, false, 99);
        run->CalculateRun(true, false, 99);
    }

    void NameFirstCureWindow(const char* name)
    {
        auto* parameters = new CBakeChartAnalysisParameters;
        parameters->RemoveAllCureWindows();
        CCureWindow window;
        window.SetName(name);
        parameters->AddCureWindow(window);
        run->GetRecipe()->AddAnalysisParameters(parameters);
    }
};

TEST_F(BakeChartReportFixture, WithoutNotesWindowOrLogoTheHeaderIsHalfALineAndFourBoxesFillTheBand)
{
    SetUpReport();
    options.GetPrintOptions().CompanyLogo = PathIn("missing.png");   // does not load
    SPlannedJob planned(job);
    const CPrintView& view = planned.view;
    ASSERT_EQ(view.GetReportType(), REPORT_BAKE_CHART);
    const CRect& page = view.GetPageRect();
    const int lh = view.GetMetrics().lineHeight;
    const int band = PercentOfLength(page.Height(), 47.5);
    const CRect& graph = view.GetGraphRect();
    EXPECT_EQ(graph.top, page.top + lh / 2);
    EXPECT_EQ(graph.bottom, view.GetContentRect().bottom - band);
    EXPECT_EQ(graph.left, page.left);
    EXPECT_EQ(graph.right, page.right);
    EXPECT_TRUE(view.GetBakeChartLogoRect().IsRectEmpty());
    EXPECT_EQ(view.GetBakeChartGridTop(), lh / 2);
    // Top left, top right, bottom right, bottom left: equal quarters.
    const int middleY = graph.bottom + band / 2;
    const int middleX = page.left + page.Width() / 2;
    EXPECT_EQ(view.GetBakeChartBox(0), CRect(page.left, graph.bottom, middleX, middleY));
    EXPECT_EQ(view.GetBakeChartBox(1), CRect(middleX, graph.bottom, page.right, middleY));
    EXPECT_EQ(view.GetBakeChartBox(2), CRect(middleX, middleY, page.right, view.GetContentRect().bottom));
    EXPECT_EQ(view.GetBakeChartBox(3), CRect(page.left, middleY, middleX, view.GetContentRect().bottom));
}

TEST_F(BakeChartReportFixture, CompanyAndSiteANamedCureWindowAndALogoPushTheGraphDown)
{
    SetUpReport();
    run->m_strCompany = "Acme Coatings";
    run->m_strSite = "Oven hall 2";
    NameFirstCureWindow("Epoxy cure");
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    ASSERT_TRUE(logo.save(QString::fromStdString(PathIn("logo.png"))));
    options.GetPrintOptions().CompanyLogo = PathIn("logo.png");
    {
        SPlannedJob planned(job);
        const CPrintView& view = planned.view;
        const int lh = view.GetMetrics().lineHeight;
        const CRect& page = view.GetPageRect();
        const CRect& logoRect = view.GetBakeChartLogoRect();
        EXPECT_EQ(logoRect.top, page.top + lh + lh / 2) << "company and site: a line; the window's name: half a line more";
        EXPECT_EQ(logoRect.Height(), PercentOfLength(page.Height(), 7.0));
        EXPECT_EQ(view.GetGraphRect().top, logoRect.bottom);
        EXPECT_EQ(view.GetBakeChartGridTop(), lh);
    }
    const std::string path = PathIn("bake_chart.pdf");
    ASSERT_GE(CPrintManager::PrintToPdf(job, path), 1) << (messages.empty() ? "" : messages.front());
    const std::string text = print_fixture::CommandOutput("pdftotext '" + path + "' - 2>/dev/null");
    for (const char* expected : {"File:", "Sample Oven Run", "Company:", "Acme Coatings", "Site:",
                                 "Oven hall 2", "Bake Chart: Epoxy cure"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;

    // A path longer than 128 characters is not loaded.
    options.GetPrintOptions().CompanyLogo = std::string(130, 'a') + ".png";
    SPlannedJob longPath(job);
    EXPECT_TRUE(longPath.view.GetBakeChartLogoRect().IsRectEmpty());
}

TEST_F(BakeChartReportFixture, TheSiteAloneMakesTheHeaderALineHigh)
{
    SetUpReport();
    run->m_strSite = "Oven hall 2";
    SPlannedJob planned(job);
    const int lh = planned.view.GetMetrics().lineHeight;
    EXPECT_EQ(planned.view.GetGraphRect().top, planned.view.GetPageRect().top + lh);
    EXPECT_EQ(planned.view.GetBakeChartGridTop(), lh);
}

TEST_F(BakeChartReportFixture, TheTableFollowsTheGraphPageNeverOnPageOne)
{
    AddBakeChartResults(80);
    SPlannedJob planned(job);
    CReportGrid* grid = planned.view.GetBakeChartGrid();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetRowCount(), 82) << "a row a level under the heading row, then the cure window's verdicts";
    const std::vector<SF0DataGridInfo>& slices = planned.view.GetBakeChartSlices();
    ASSERT_FALSE(slices.empty());
    EXPECT_EQ(slices.front().page, 1);
    EXPECT_EQ(slices.front().grid, -1) << "page 1 holds the graph only";
    int next = 1;
    for (const SF0DataGridInfo& slice : slices) {
        if (slice.grid < 0)
            continue;
        EXPECT_GE(slice.page, 2);
        EXPECT_EQ(std::max(slice.startRow, 1), next);
        next = slice.endRow + 1;
    }
    EXPECT_EQ(next, 82) << "every level and the verdicts printed";
    EXPECT_EQ(planned.view.GetPageCount(), slices.back().page);
    const std::string path = PathIn("bake_chart_table.pdf");
    const int pages = CPrintManager::PrintToPdf(job, path);
    EXPECT_GE(pages, 2);
    const std::string text = print_fixture::CommandOutput("pdftotext '" + path + "' - 2>/dev/null");
    const std::size_t page2 = text.find('\f');
    ASSERT_NE(page2, std::string::npos);
    for (const std::string& level : {units.FormatDegreesC(40.0), units.FormatDegreesC(198.0), std::string("#1")})
        EXPECT_GT(text.find(level, page2), page2) << level << " after page 1";

    // The item off, or the installation without the bake chart data: no
    // table and the report ends with its graph page.
    options.GetPrintOptions().ItemsToInclude = 0;
    options.GetPrintOptions().JobReportType = REPORT_BAKE_CHART;
    SPlannedJob off(job);
    EXPECT_EQ(off.view.GetBakeChartGrid(), nullptr);
    EXPECT_EQ(off.view.GetPageCount(), 1);
    options.GetPrintOptions().ItemsToInclude = ITEM_BAKE_CHART_DATA;
    job.installation.bakeChartDataShown = false;
    SPlannedJob hidden(job);
    EXPECT_EQ(hidden.view.GetBakeChartGrid(), nullptr);
    EXPECT_EQ(hidden.view.GetPageCount(), 1);
}

TEST_F(BakeChartReportFixture, TheResultsReportPrintsTheTableWhereItsResultsEnd)
{
    AddBakeChartResults(10);
    options.GetPrintOptions().ReportType = options.GetPrintOptions().JobReportType = REPORT_RESULTS_BAKE_CHART;
    options.GetPrintOptions().ItemsToInclude = ITEM_BAKE_CHART_DATA;
    SPlannedJob planned(job);
    ASSERT_NE(planned.view.GetBakeChartGrid(), nullptr);
    const std::vector<SF0DataGridInfo>& slices = planned.view.GetBakeChartSlices();
    ASSERT_EQ(slices.size(), 1u);
    EXPECT_EQ(slices[0].page, 1) << "ten levels and the verdicts fit below the results";
    EXPECT_EQ(slices[0].endRow, 11);
    for (int i = 0; i < planned.view.GetResultGridCount(); ++i) {
        CRect table;
        planned.view.GetResultGrid(i)->GetTableRect(&table);
        EXPECT_GE(slices[0].rect.top, table.bottom) << "below result grid " << i;
    }
}

TEST_F(BakeChartReportFixture, TheStandardReportPrintsTheTableAfterItsOtherSections)
{
    AddBakeChartResults(10);
    CPrintOptions& print = options.GetPrintOptions();
    print.ReportType = print.JobReportType = REPORT_STANDARD;
    print.ItemsToInclude = ITEM_RUN_DETAILS | ITEM_BAKE_CHART_DATA;
    SPlannedJob planned(job);
    ASSERT_NE(planned.view.GetBakeChartGrid(), nullptr);
    const std::vector<SF0DataGridInfo>& slices = planned.view.GetBakeChartSlices();
    ASSERT_FALSE(slices.empty());
    EXPECT_EQ(slices.back().grid, 0);
    EXPECT_EQ(slices.back().endRow, 11);
    EXPECT_EQ(slices.back().page, 2) << "a page of its own after the results";
    EXPECT_EQ(slices.front().grid, -1);
    EXPECT_EQ(planned.view.GetPageCount(), slices.back().page);
    const std::string path = PathIn("standard_bake_chart.pdf");
    EXPECT_EQ(CPrintManager::PrintToPdf(job, path), slices.back().page);
    const std::string text = print_fixture::CommandOutput("pdftotext '" + path + "' - 2>/dev/null");
    EXPECT_NE(text.find(units.FormatDegreesC(58.0)), std::string::npos) << "the last level";
}

// Pixels of the page image that are clearly blue: the bake chart's trace.
// The blue pixels of the page, or of the part of it given in device units
// (the page images are drawn at an eighth of them); the probe labels of
// the result grids are drawn in the probes' colours, so a page's graph is
// looked at alone.
int CountBakeChartBluePixels(const QImage& image, const CRect& part = CRect())
{
    int count = 0;
    const QRect area = part.IsRectEmpty() ? image.rect()
                                          : QRect(part.left / 8, part.top / 8, part.Width() / 8, part.Height() / 8)
                                                .intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            count += c.blue() > 150 && c.red() < 100 && c.green() < 100 ? 1 : 0;
        }
    return count;
}

// The analysis pane's bake chart: one blue trace.
void DrawBlueCure(CGraph& chart)
{
    chart.resize(800, 500);
    CTSeries line = chart.GetSeries(chart.AddSeries(nullptr, "cure", 0));
    line.SetColor(RGB(0, 0, 255));
    for (int i = 0; i < 600; i += 5)
        line.AddXY(i, 40.0 + i / 10.0);
}

TEST_F(BakeChartReportFixture, TheAnalysisPanesBakeChartGetsAPageBeforeTheStandardReportsTable)
{
    AddBakeChartResults(10);
    CGraph bakeChart;
    DrawBlueCure(bakeChart);
    job.bakeChartGraph = &bakeChart;
    CPrintOptions& print = options.GetPrintOptions();
    print.ReportType = print.JobReportType = REPORT_STANDARD;
    print.ItemsToInclude = ITEM_RUN_DETAILS | ITEM_BAKE_CHART_DATA;
    {
        SPlannedJob planned(job);
        EXPECT_EQ(planned.view.GetBakeChartGraphPage(), 2) << "after the results of page 1";
        EXPECT_EQ(CountBakeChartBluePixels(planned.image, planned.view.GetGraphRect()), 0)
            << "page 1 shows the run's graph only";
        const std::vector<SF0DataGridInfo>& slices = planned.view.GetBakeChartSlices();
        ASSERT_FALSE(slices.empty());
        EXPECT_EQ(slices.back().grid, 0);
        EXPECT_EQ(slices.back().page, 3) << "the table on the page after the graph";
        EXPECT_EQ(planned.view.GetPageCount(), 3);
        planned.Print(2);
        EXPECT_GT(CountBakeChartBluePixels(planned.image), 50);
        const CRect area = planned.view.GetBakeChartGraphPageRect();
        EXPECT_EQ(area.top, planned.view.GetPageRect().top + planned.view.GetMetrics().lineHeight +
                                planned.view.GetMetrics().gap);
        EXPECT_EQ(area.bottom, planned.view.GetContentRect().bottom - 1);
    }
    EXPECT_EQ(CPrintManager::PrintToPdf(job, PathIn("standard_bake_chart_graph.pdf")), 3);

    // The graph-only report: the chart down to the body's bottom.
    print.ReportType = print.JobReportType = REPORT_BAKE_CHART_GRAPH;
    {
        SPlannedJob graphAlone(job);
        ASSERT_EQ(graphAlone.view.GetReportType(), REPORT_BAKE_CHART_GRAPH);
        EXPECT_EQ(graphAlone.view.GetBakeChartGraphPageRect().bottom, graphAlone.view.GetContentRect().bottom);
    }
    print.ReportType = REPORT_STANDARD;

    // Without the data item the graph page still comes, alone at the end.
    print.JobReportType = REPORT_STANDARD;
    print.ItemsToInclude = ITEM_RUN_DETAILS;
    {
        SPlannedJob graphOnly(job);
        EXPECT_EQ(graphOnly.view.GetBakeChartGraphPage(), 2);
        EXPECT_EQ(graphOnly.view.GetPageCount(), 2);
    }

    // The results report prints no graph page; the bake chart report draws
    // the pane's chart on its page 1.
    print.ReportType = print.JobReportType = REPORT_RESULTS_BAKE_CHART;
    print.ItemsToInclude = ITEM_BAKE_CHART_DATA;
    {
        SPlannedJob results(job);
        EXPECT_EQ(results.view.GetBakeChartGraphPage(), 0);
    }
    print.ReportType = print.JobReportType = REPORT_BAKE_CHART;
    SPlannedJob report(job);
    EXPECT_GT(CountBakeChartBluePixels(report.image), 50);
}

} // namespace print_view_bake_chart_test

namespace print_view_bake_chart_test {

// Below the bake chart the report's page 1 has the run details, the notes,
// the product and the run's own graph under its caption, each in a box.
TEST_F(BakeChartReportFixture, PageOneBoxesHoldTheDetailsNotesProductAndTheRunsGraph)
{
    AddBakeChartResults(6);
    run->SetNotes("Panel batch 7");
    GiveTheRunAProduct(1);
    // The run's small graph prints without its time axis title.
    chart.SetAxisTitleSize(0, 3);
    std::vector<long> titleSizes;
    chart.SetOnAfterDraw([&](CGraph* graph) {
        if (graph->GetPrinting())
            titleSizes.push_back(graph->GetAxisTitleSize(0));
        return 0;
    });
    SPlannedJob planned(job, true, true);
    chart.SetOnAfterDraw(nullptr);
    ASSERT_FALSE(titleSizes.empty());
    EXPECT_EQ(std::count(titleSizes.begin(), titleSizes.end(), 0L), static_cast<long>(titleSizes.size()));
    EXPECT_EQ(chart.GetAxisTitleSize(0), 3);
    const CPrintView& view = planned.view;
    ASSERT_EQ(view.GetReportType(), REPORT_BAKE_CHART);
    EXPECT_EQ(view.GetRunDetailsRect().top, view.GetBakeChartBox(0).top);
    EXPECT_EQ(view.GetRunDetailsRect().left, view.GetBakeChartBox(0).left);
    EXPECT_EQ(view.GetNotesRect(), view.GetBakeChartBox(1));
    EXPECT_EQ(view.GetProbeMapRect(), view.GetBakeChartBox(2));
    EXPECT_EQ(view.GetProbeMapDrawing().centres.size(), 1u) << "the product's probe marked";
    const CRect graph = view.GetBakeChartRunGraphRect();
    ASSERT_FALSE(graph.IsRectEmpty());
    EXPECT_GT(graph.top, view.GetBakeChartBox(3).top) << "below its caption";
    int red = 0;
    for (int y = graph.top / 8; y < graph.bottom / 8 && y < planned.image.height(); ++y)
        for (int x = graph.left / 8; x < graph.right / 8 && x < planned.image.width(); ++x) {
            const QColor c = planned.image.pixelColor(x, y);
            red += c.red() > 200 && c.green() < 90 && c.blue() < 90 ? 1 : 0;
        }
    EXPECT_GT(red, 20) << "the run's trace";
    ExpectTexts(FirstPageText("bake_chart_boxes.pdf"), {"Run Details", "Panel batch 7", "Trace:", "Product"});
}

// "Graph only" of the print options' bake chart section: one page with the
// analysis pane's bake chart below the header.
TEST_F(BakeChartReportFixture, TheGraphOnlyReportPrintsTheBakeChartOnOnePage)
{
    AddBakeChartResults(6);
    CGraph bakeChart;
    DrawBlueCure(bakeChart);
    job.bakeChartGraph = &bakeChart;
    CPrintOptions& print = options.GetPrintOptions();
    print.ReportType = print.JobReportType = REPORT_BAKE_CHART_GRAPH;
    SPlannedJob planned(job);
    ASSERT_EQ(planned.view.GetReportType(), REPORT_BAKE_CHART_GRAPH);
    EXPECT_EQ(planned.view.GetPageCount(), 1);
    EXPECT_TRUE(planned.view.IsReportComplete());
    EXPECT_GT(CountBakeChartBluePixels(planned.image), 50) << "the bake chart on the page";
    EXPECT_EQ(CPrintManager::PrintToPdf(job, PathIn("bake_chart_graph_only.pdf")), 1);
}

// The bake chart prints the results the user sees: a report in another
// probe order leaves the chart's own order (and so the curves its mean is
// taken across) as the results page has it.
TEST_F(BakeChartReportFixture, TheBakeChartKeepsTheUsersOrderWhenTheReportPrintsInAnother)
{
    AddBakeChartResults(6);
    ASSERT_GE(run->AddOverlay(MakeSampleRun(2, 600, [](int p, int i) { return 20.0 + p + i * 0.2; }, true).release()),
              0);
    CAnalysis* analysis = nullptr;
    for (int i = 0; analysis == nullptr && i < run->GetResultsSetCount(); ++i)
        analysis = run->GetResultsSet(i)->FindAnalysis(11, 0);
    ASSERT_NE(analysis, nullptr);
    CAnalysisDisplayOptions* display = analysis->GetDisplayOptions();
    ASSERT_NE(display, nullptr);
    display->SetSortBy(1);
    options.GetPrintOptions().SortBy = 0;
    {
        SPlannedJob planned(job);
        ASSERT_EQ(planned.view.GetReport().sortBy, 0);
        EXPECT_EQ(display->GetSortBy(), 1) << "while the report prints";
    }
    ASSERT_GE(CPrintManager::PrintToPdf(job, PathIn("bake_chart_order.pdf")), 1);
    EXPECT_EQ(display->GetSortBy(), 1);
}

} // namespace print_view_bake_chart_test

namespace print_view_bake_chart_test {

// Beside the product the bake chart report keys what its graph shows: each
// probe with its label, the average when the analysis draws it, each cure
// window by its name (unnamed ones by their kind). Without the extended
// header the key takes the whole block and no picture is drawn.
TEST_F(BakeChartReportFixture, TheProductBlockKeysTheProbesTheAverageAndTheCureWindows)
{
    AddBakeChartResults(6);
    CAnalysis* printed = nullptr;
    for (int i = 0; i < run->GetResultsSetCount() && printed == nullptr; ++i)
        printed = run->GetResultsSet(i)->FindAnalysis(11, 0);
    ASSERT_NE(printed, nullptr);
    printed->SetFlags(3);
    auto* parameters = dynamic_cast<CBakeChartAnalysisParameters*>(run->GetRecipe()->FindAnalysisParameters(11, 0));
    ASSERT_NE(parameters, nullptr);
    parameters->RemoveAllCureWindows();
    CCureWindow named;
    named.SetName("Epoxy cure");
    parameters->AddCureWindow(named);
    parameters->AddCureWindow(CCureWindow());
    run->GetProbeResult(0)->SetLabel("Top edge");
    GiveTheRunAProduct(1);
    options.GetPrintOptions().ItemsToInclude |= ITEM_PROBE_MAP;
    std::vector<CString> expected;
    for (int i = 0; i < run->GetProbeCount(); ++i) {
        CString row;
        row.Format("#%d %s", run->GetProbeResult(i)->GetProbeNumber(),
                   static_cast<const char*>(run->GetProbeResult(i)->GetLabel()));
        expected.push_back(row);
    }
    expected.push_back(CPrintView::LoadReportText(2704));
    expected.push_back("Epoxy cure");
    expected.push_back(CPrintView::LoadReportText(34015));
    for (const bool extended : {true, false}) {
        SCOPED_TRACE(extended);
        job.extendedHeader = extended;
        SPlannedJob planned(job, true, true);
        const CPrintView& view = planned.view;
        ASSERT_EQ(view.GetReportType(), REPORT_BAKE_CHART);
        EXPECT_EQ(view.GetBakeChartKeyRows(), expected);
        EXPECT_EQ(view.GetProbeMapDrawing().centres.size(), extended ? 1u : 0u) << "the picture beside the key";
        if (extended)
            ExpectTexts(FirstPageText("bake_chart_key.pdf"), {"#1 Top edge", "Epoxy cure"});
    }
}

// The key's probe markers are the shapes the chart gives each probe's curve
// (the probes' symbols), and where the chart shows the cure windows'
// overlaps the key lists a row for each level of overlap it shows.
TEST_F(BakeChartReportFixture, TheKeyMarksTheProbesAsTheChartDoesAndListsItsOverlapLevels)
{
    AddBakeChartResults(6);
    GiveTheRunAProduct(1);
    options.GetPrintOptions().ItemsToInclude |= ITEM_PROBE_MAP;
    CProbeDisplayProperties& symbols = options.GetProbeColors()->m_displayProperties;
    std::vector<int> expected;
    for (int i = 0; i < run->GetProbeCount(); ++i) {
        const int number = run->GetProbeResult(i)->GetProbeNumber();
        symbols.SetSymbol(number - 1, (i * 3 + 1) % 8);
        expected.push_back(symbols.GetSymbol(number - 1));
    }
    ASSERT_GE(expected.size(), 2u);
    ASSERT_NE(expected[0], expected[1]);
    auto* display = dynamic_cast<CBakeChartAnalysisDisplayOptions*>(bakeChart.GetDisplayOptions());
    ASSERT_NE(display, nullptr);
    // The chart's legend entries of two levels of overlap.
    CGraph chart;
    DrawBlueCure(chart);
    for (int k = 1; k <= 2; ++k)
        chart.AddSeries(nullptr, CPrintView::LoadReportText(34014).GetString() + std::to_string(k), scPoint);
    job.bakeChartGraph = &chart;
    const std::string overlap = CPrintView::LoadReportText(34014).GetString();
    const struct
    {
        const char* what;
        int shown;
        std::vector<std::string> rows;
    } cases[] = {
        {"overlaps not shown", 0, {}},
        {"overlaps shown", 1, {overlap + " 1", overlap + " 2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        display->SetDisplayOverlaps(c.shown);
        SPlannedJob planned(job, true, true);
        const CPrintView& view = planned.view;
        ASSERT_EQ(view.GetReportType(), REPORT_BAKE_CHART);
        EXPECT_EQ(view.GetBakeChartKeyMarkers(), expected);
        std::vector<std::string> overlapRows;
        for (const CString& row : view.GetBakeChartKeyRows())
            if (std::string(row.GetString()).rfind(overlap, 0) == 0)
                overlapRows.emplace_back(row.GetString());
        EXPECT_EQ(overlapRows, c.rows);
    }
    ExpectTexts(FirstPageText("bake_chart_overlaps.pdf"), {overlap + " 2"});
}

// The analysis pane's bake chart and its temperature difference chart both
// asked for: the bake chart's graph page and table come first, the
// difference chart takes the last page.
TEST_F(BakeChartReportFixture, TheTemperatureDifferenceChartFollowsTheBakeChartPages)
{
    AddBakeChartResults(10);
    CGraph bakeChart;
    DrawBlueCure(bakeChart);
    job.bakeChartGraph = &bakeChart;
    CGraph differences;
    DrawBlueCure(differences);
    job.temperatureDifferenceGraph = &differences;
    CTemperatureDifferenceAnalysis analysis;
    CResultsSet set;
    set.SetName("Differences");
    set.AddAnalysis(&analysis);
    run->AddResultsSet(set);
    CPrintOptions& print = options.GetPrintOptions();
    print.ReportType = print.JobReportType = REPORT_STANDARD;
    print.ItemsToInclude = ITEM_RUN_DETAILS | ITEM_BAKE_CHART_DATA | ITEM_TEMPERATURE_DIFFERENCE_GRAPH;
    SPlannedJob planned(job);
    EXPECT_EQ(planned.view.GetBakeChartGraphPage(), 2);
    ASSERT_FALSE(planned.view.GetBakeChartSlices().empty());
    EXPECT_EQ(planned.view.GetBakeChartSlices().back().page, 3);
    EXPECT_EQ(planned.view.GetTemperatureDifferenceGraphPage(), 4);
    EXPECT_EQ(planned.view.GetPageCount(), 4);
    planned.Print(3);
    EXPECT_FALSE(planned.view.IsReportComplete()) << "the difference chart is still to come";
    planned.Print(4);
    EXPECT_TRUE(planned.view.IsReportComplete());
    EXPECT_GT(CountBakeChartBluePixels(planned.image), 50);
    EXPECT_EQ(CPrintManager::PrintToPdf(job, PathIn("bake_chart_then_differences.pdf")), 4);
}

} // namespace print_view_bake_chart_test

// Reports written to PDF files and read back with poppler-utils; the page
// plan of a standard report; the screen chart after printing; the faults
// a job must survive.
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/code_texts.h"
#include "kalvix/foundation/string_table.h"
#include "platform/ui/kit_text.h"
#include "kalvix/analysis/checks/run_check.h"
#include "kalvix/graph/ui/plugins/g_zones.h"
#include "kalvix/graph/ui/plugins/g_probe_result.h"
#include "kalvix/graph/ui/plugins/g_axes.h"
#include "kalvix/graph/ui/plugins/g_memos.h"
#include "kalvix/analysis/tests/results_run_fixture.h"
#include "kalvix/analysis/results/f0_analysis_results.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/f0_analysis_parameters.h"
#include "platform/chart/graph_plugin.h"
#include "kalvix/graph/ui/plugins/g_floating_bar.h"
#include "kalvix/reports/ui/printview/print_manager.h"
#include "kalvix/reports/ui/printview/print_view.h"
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysisui/ui/pages/view_data_report_grid.h"
#include "kalvix/reports/ui/printview/grids/result_grids_builder.h"

#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/controls/ui/grids/report_grid.h"
#include "kalvix/logger/cal_cert_info.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/logger/sample_interval.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/reports/printview/page_metrics.h"
#include "kalvix/reports/printview/report_types.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/spc/simple_trend_analysis.h"
#include "platform/chart/graph_plugin.h"
#include "platform/ui/dc.h"
#include "platform/ui/modal_loop.h"

#include "kalvix/analysis/results/maximum_minimum_analysis_results.h"
#include "kalvix/model/parameters/ramp_up_analysis_parameters.h"
#include "kalvix/graph/ui/plugins/g_floating_bar.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/graph/ui/plugins/g_qi_band.h"
#include "kalvix/prediction/predictor/reflow_predictor.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/parameters/slope_analysis_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/prediction/product/noded_pcb.h"
#include "kalvix/graph/ui/plugins/g_ranges.h"
#include "kalvix/foundation/view_hints.h"
#include "kalvix/graph/ui/views/graph_view.h"
#include "kalvix/reports/ui/printview/tests/print_fixture.h"

#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace print_view_test {

using print_fixture::CommandOutput;
using print_fixture::PdfPageCount;
using print_fixture::PrintFixture;

// A grid of the given size whose cells all read "v<row>.<column>".
SResultGrid WideGrid(const SResultGridContext& context, int rows, int columns)
{
    std::unique_ptr<CReportGrid> grid = MakeResultGrid(context, rows, columns);
    for (int r = 0; r < rows + 3; ++r)
        for (int c = 1; c <= columns; ++c) {
            CString text;
            text.Format("v%d.%d", r, c);
            grid->SetCellText(r, c, text, 1, 38);
        }
    SResultGrid entry;
    entry.grid = std::move(grid);
    return entry;
}

using print_fixture::SPlannedJob;

// A chart with the oven bar docked under its axis labels prints with room
// for it in its bottom margin (the distance strip was cut at the graph's
// bottom edge); the margins on screen come back after the print.
TEST_F(PrintFixture, ThePrintedGraphMakesRoomForTheDockedOvenBar)
{
    // Records the chart's bottom margin each time the chart is drawn.
    struct CMarginProbe : CGraphPlugin
    {
        CMarginProbe() : CGraphPlugin("CMarginProbe") {}
        int DoOnAfterDraw(CGraph* drawn) override
        {
            long left = 0, top = 0, right = 0, bottom = 0;
            if (drawn->GetPanelMargin(left, top, right, bottom))
                bottoms.push_back(bottom);
            return 0;
        }
        std::vector<long> bottoms;
    };
    // The test owns what it attaches (a chart leaves its plug-ins to their
    // creator); each leaves the chart when it goes.
    auto probeOwner = std::make_unique<CMarginProbe>();
    CMarginProbe* probe = probeOwner.get();
    chart.AttachPlugin(probe);
    job.options->JobReportType = REPORT_GRAPH;
    const auto printedBottom = [&] {
        probe->bottoms.clear();
        SPlannedJob planned(job);
        EXPECT_FALSE(probe->bottoms.empty());
        return probe->bottoms.empty() ? 0L : probe->bottoms.back();
    };
    const long without = printedBottom();
    auto barOwner = std::make_unique<CGOvenBar>(run.get());
    CGOvenBar* bar = barOwner.get();
    ASSERT_TRUE(bar->IsDocked());
    chart.AttachPlugin(bar);
    long left = 0, top = 0, right = 0, screenBottom = 0;
    chart.GetPanelMargin(left, top, right, screenBottom);
    const long with = printedBottom();
    EXPECT_GT(with, without) << "the bar's share of the chart's height goes into the bottom margin";
    long after = 0;
    chart.GetPanelMargin(left, top, right, after);
    EXPECT_EQ(after, screenBottom);
    bar->SetVisible(FALSE);
    EXPECT_EQ(printedBottom(), without) << "a hidden bar takes no room";
}

// A run with two overlays printed to PDF, sorted run by run and by probe
// number: the result grid has a row for every probe of each run, each
// labelled with its run and reading its own run's results.
TEST_F(PrintFixture, ARunWithTwoOverlaysPrintsEveryRunsProbesInBothOrders)
{
    for (const double offset : {40.0, 80.0}) {
        std::unique_ptr<CVekfile> overlay = MakeSampleRun(
            6, 600, [offset](int p, int i) { return SampleOvenReading(p, i, 600) + offset; }, true);
        run->AddOverlay(overlay.release(), true);
    }
    const auto* lastOverlay = dynamic_cast<const CMaximumMinimumAnalysisResults*>(
        run->GetOverlay(1)->GetResultsSet(0)->GetAnalysis(0)->GetResults());
    ASSERT_NE(lastOverlay, nullptr);
    const std::string hottest = units.FormatTemperature(lastOverlay->GetResult(0, 0)->GetMaximum(), true);
    for (const int sortBy : {0, 1}) {
        SCOPED_TRACE(sortBy);
        job.options->SortBy = sortBy;
        const std::string path = PathIn("overlays" + std::to_string(sortBy) + ".pdf");
        ASSERT_GE(CPrintManager::PrintToPdf(job, path), 1);
        SPlannedJob planned(job);
        ASSERT_GE(planned.view.GetResultGridCount(), 1);
        CReportGrid* grid = planned.view.GetResultGrid(0);
        EXPECT_EQ(grid->GetRowCount(), 3 + 18);
        // The overlay's probe 1: the third row by probe number, the
        // thirteenth run by run.
        const int row = sortBy == 0 ? 5 : 15;
        EXPECT_NE(grid->GetCell(row, 0)->text.Find("(run 2)"), -1) << grid->GetCell(row, 0)->text;
        EXPECT_EQ(std::string(grid->GetCell(row, 1)->text.GetString()), hottest);
        const std::string text = CommandOutput("pdftotext -layout '" + path + "' - 2>/dev/null");
        EXPECT_NE(text.find("(run 1)"), std::string::npos);
        EXPECT_NE(text.find("(run 2)"), std::string::npos);
        EXPECT_NE(text.find(hottest), std::string::npos) << hottest;
    }
}

TEST_F(PrintFixture, StandardReportWrittenAsPdfReadsBack)
{
    const std::string path = PathIn("standard.pdf");
    const int pages = CPrintManager::PrintToPdf(job, path);
    ASSERT_GE(pages, 1) << (messages.empty() ? "" : messages.front());
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(print_fixture::ReadWholeFile(path).rfind("%PDF", 0), 0u);
    EXPECT_EQ(PdfPageCount(path), pages);
    SPlannedJob planned(job);
    EXPECT_EQ(planned.view.GetPageCount(), pages) << "the file has the planned pages";
    ASSERT_GE(planned.view.GetResultGridCount(), 1);

    const std::string text = CommandOutput("pdftotext -layout '" + path + "' - 2>/dev/null");
    EXPECT_NE(text.find("Run Details"), std::string::npos);
    EXPECT_NE(text.find("Sample Oven Run.vek"), std::string::npos);
    EXPECT_NE(text.find("Number of probes"), std::string::npos);
    EXPECT_NE(text.find("Maximum/Minimum"), std::string::npos);
    EXPECT_NE(text.find("Page 1 of"), std::string::npos);
    const std::string maximum = units.FormatTemperature(planned.view.GetResultGrid(0) != nullptr ? 0 : 0, true);
    CReportGrid* grid = planned.view.GetResultGrid(0);
    const CString firstValue = grid->GetCell(3, 1)->text;
    EXPECT_FALSE(firstValue.IsEmpty());
    EXPECT_NE(text.find(static_cast<const char*>(firstValue)), std::string::npos) << firstValue;
    (void)maximum;

    // Page 1 at 20 dpi: red trace pixels inside the graph rectangle.
    const std::string prefix = PathIn("page");
    CommandOutput("pdftoppm -r 40 -f 1 -l 1 -png '" + path + "' '" + prefix + "' 2>/dev/null");
    QImage picture;
    for (const char* suffix : {"-1.png", "-01.png", "-001.png", "-0001.png"})
        if (picture.load(QString::fromStdString(prefix + suffix)))
            break;
    ASSERT_FALSE(picture.isNull());
    const double scale = 40.0 / 600.0;
    const CRect g = planned.view.GetGraphRect();
    int red = 0;
    int redOutside = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 90 && c.blue() < 90) {
                const bool inside = x >= g.left * scale - 2 && x <= g.right * scale + 2 && y >= g.top * scale - 2 &&
                                    y <= g.bottom * scale + 2;
                ++(inside ? red : redOutside);
            }
        }
    EXPECT_GT(red, 20);
    EXPECT_EQ(redOutside, 0);
}

// Results sets of the analyses, named, added to the run and calculated.
void AddCalculatedSets(CVekfile& run, const std::vector<std::pair<const char*, CAnalysis*>>& sets)
{
    for (const auto& [name, analysis] : sets) {
        CResultsSet set;
        set.SetName(name);
        set.AddAnalysis(analysis);
        run.AddResultsSet(set);
    }
    for (int i = 0; i < run.GetResultsSetCount(); ++i)
        run.GetResultsSet(i)->SetVekfile(&run);
    run.CalculateRun(true, false, 99);
}

// The job planned for a PDF and for the preview, each of its pages printed
// on an A4 page at 600 dpi, then handed to the check with the device.
void ForEachPrintedPage(const SPrintJob& job, int resultGrids, const std::function<void(CPrintView&, CDC&)>& check)
{
    for (const bool pdf : {true, false}) {
        SCOPED_TRACE(pdf ? "to PDF" : "preview");
        SPlannedJob planned(job, pdf);
        QImage page(7016 / 8, 4961 / 8, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter painter(&page);
        painter.scale(0.125, 0.125);
        CDC dc(&painter);
        ASSERT_EQ(planned.view.GetResultGridCount(), resultGrids);
        for (int number = 1; number <= planned.view.GetPageCount(); ++number) {
            SCOPED_TRACE(number);
            planned.view.PrintPage(dc, number);
            check(planned.view, dc);
        }
    }
}

// The headings of the printed result grids are drawn in the bold text font
// and wrapped in their cells: the heading row holds every line of each, so
// the last line of a heading such as "Time of maximum (s)" is not cut off
// where three grids share the page and none is widened beyond its text.
TEST_F(PrintFixture, PrintedResultHeadingsShowEveryLine)
{
    AddCalculatedSets(*run, {{"Second maximum and minimum", &maxMin}, {"Third maximum and minimum", &maxMin}});
    ForEachPrintedPage(job, 3, [](CPrintView& view, CDC& dc) {
        CFont* old = dc.SelectObject(view.GetTextBoldFont());
        for (int g = 0; g < view.GetResultGridCount(); ++g) {
            CReportGrid* grid = view.GetResultGrid(g);
            ASSERT_EQ(grid->GetDC(), &dc);
            for (int column = grid->GetFirstColumn(); column <= grid->GetLastColumn(); ++column) {
                const SCellInfo* cell = grid->GetCell(2, column);
                CRect rect;
                grid->GetCellRect(&rect, 2, column, TRUE);
                if (column == 0 || !cell || cell->text.IsEmpty() || !grid->IsColumnVisible(column) ||
                    rect.Width() <= 0)
                    continue;
                CRect drawn = rect;
                dc.DrawText(cell->text, &drawn, DT_CALCRECT | DT_WORDBREAK);
                EXPECT_LE(drawn.Height(), rect.Height()) << "grid " << g << ": " << cell->text.GetString();
            }
        }
        dc.SelectObject(old);
    });
}

// A report whose grids are wider than the page is made narrower before it
// is split into bands: the maximum/minimum grid of one block a zone leaves
// out the time of the minimum and then the minimum; a grid that fits keeps
// both.
TEST_F(PrintFixture, AReportWiderThanThePageLeavesOutTheMinimumColumns)
{
    auto* parameters = new CMaximumMinimumAnalysisParameters;
    run->GetRecipe()->AddAnalysisParameters(parameters);
    struct SCase
    {
        const char* name;
        int zoneCalculation;
        bool columnsShown;
    };
    for (const SCase& c : {SCase{"the whole run fits", 1, true}, SCase{"a block a zone does not", 0, false}}) {
        SCOPED_TRACE(c.name);
        parameters->GetZoneCalculation().SetCalculationType(c.zoneCalculation);
        SPlannedJob planned(job);
        ASSERT_GE(planned.view.GetResultGridCount(), 1);
        CReportGrid* grid = planned.view.GetResultGrid(0);
        int minimumColumns = 0;
        for (int column = 1; column < grid->GetColumnCount(); ++column) {
            const std::string heading = grid->GetCell(2, column)->text.GetString();
            if (heading.rfind("Minimum", 0) == 0 || heading.rfind("Time of minimum", 0) == 0) {
                ++minimumColumns;
                EXPECT_EQ(grid->IsColumnVisible(column) != 0, c.columnsShown) << heading << " in column " << column;
            }
        }
        EXPECT_GE(minimumColumns, 2);
    }
}

// A heading whose text was set before its column had its final width wraps
// there to more lines than it was measured with: the ramp-up grid's nominal
// cure heading ("Time reached" over "100.0°C (mm:ss.ss)") stands under the
// narrower "Nominal cure" caption and takes three lines. Every heading cell
// of every printed result grid holds all the lines its text wraps to, in
// the font it is drawn in, on the PDF's pages and in the preview's.
TEST_F(PrintFixture, EveryPrintedHeadingHoldsTheLinesItWrapsTo)
{
    units.SetTimeUnit(2);   // mm:ss.ss, the longest unit a heading names
    CRampUpAnalysis rampUp;
    auto* display = new CRampUpAnalysisDisplayOptions;
    display->SetShowRampRate(1);
    display->SetShowNominalCure(1);
    rampUp.SetDisplayOptions(display);
    auto* parameters = new CRampUpAnalysisParameters;
    parameters->SetNominalCureTemperature(CDegreesC(100.0, kUnitCelsius));
    run->GetRecipe()->AddAnalysisParameters(parameters);
    // With more grids beside it than page 1 holds under the graph, the
    // results go to a page of their own, whose grids keep their widths.
    AddCalculatedSets(*run, {{"Second maximum and minimum", &maxMin},
                             {"Third maximum and minimum", &maxMin},
                             {"Ramp up", &rampUp}});
    bool sawCureHeading = false;
    ForEachPrintedPage(job, 4, [&sawCureHeading](CPrintView& view, CDC& dc) {
        EXPECT_EQ(view.GetPagination().GetResultsPageRange(1), std::make_pair(-1, -1));
        for (int g = 0; g < view.GetResultGridCount(); ++g) {
            CReportGrid* grid = view.GetResultGrid(g);
            for (int row = 0; row < grid->GetHeaderRowCount(); ++row)
                for (int column = grid->GetFirstColumn(); column <= grid->GetLastColumn(); ++column) {
                    const SCellInfo* cell = grid->GetCell(row, column);
                    CRect rect;
                    grid->GetCellRect(&rect, row, column, TRUE);
                    if (!cell || cell->text.IsEmpty() || !(cell->textFormat & DT_WORDBREAK) ||
                        (cell->spanFlags & (REPORT_SPAN_UP | REPORT_SPAN_LEFT)) || !grid->IsColumnVisible(column) ||
                        rect.Width() <= 0)
                        continue;
                    CFont* old = dc.SelectObject((cell->styleFlags & REPORT_STYLE_BOLD) ? view.GetTextBoldFont()
                                                                                         : view.GetTextFont());
                    CRect drawn = rect;
                    dc.DrawText(cell->text, &drawn, DT_CALCRECT | DT_WORDBREAK);
                    CRect oneLine = rect;
                    dc.DrawText("X", &oneLine, DT_CALCRECT);
                    dc.SelectObject(old);
                    EXPECT_LE(drawn.Height(), rect.Height())
                        << "grid " << g << " row " << row << ": " << cell->text.GetString();
                    if (cell->text.Find("Time reached") == 0) {
                        sawCureHeading = true;
                        EXPECT_GE(drawn.Height(), 3 * oneLine.Height())
                            << "the heading wraps to three lines: " << cell->text.GetString();
                    }
                }
        }
    });
    EXPECT_TRUE(sawCureHeading);
}

// Every report with a run graph on page 1 prints the run's chart there,
// inside its graph rectangle: the F0, baseline survey and survey reports
// as the standard one.
TEST_F(PrintFixture, RunGraphOnPageOneOfEveryReportThatHasOne)
{
    CF0Analysis f0;
    struct SCase
    {
        const char* name;
        int type;
    };
    const SCase cases[] = {
        {"standard", REPORT_STANDARD},
        {"F0", REPORT_F0},
        {"baseline survey", REPORT_BASELINE_SURVEY},
        {"survey", REPORT_SURVEY},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.type == REPORT_F0) {
            CResultsSet set;
            set.SetName("Lethality");
            set.AddAnalysis(&f0);
            run->AddResultsSet(set);
        }
        if (c.type == REPORT_SURVEY) {
            job.installation.surveyFamily = true;
            run->SetRunType(6);
        }
        job.options->JobReportType = c.type;
        std::vector<CRect> printed;
        chart.SetOnAfterDraw([&](CGraph* graph) {
            if (graph->GetPrinting())
                printed.push_back(graph->GetChartRect());
            return 0;
        });
        SPlannedJob planned(job);
        ASSERT_EQ(planned.view.GetReportType(), c.type);
        EXPECT_EQ(printed.size(), 1u) << "the graph once, on page 1";
        EXPECT_FALSE(planned.view.GetGraphRect().IsRectEmpty());
    }
}

// The F0 report's graph is the F0 data page's chart, the lethality gathered
// over the run; without that chart it falls back to the run's.
TEST_F(PrintFixture, TheF0ReportPrintsTheCumulativeF0Chart)
{
    CF0Analysis f0;
    CResultsSet set;
    set.SetName("Lethality");
    set.AddAnalysis(&f0);
    run->AddResultsSet(set);
    job.options->JobReportType = REPORT_F0;
    CGraph f0Chart;
    f0Chart.resize(800, 500);
    // The F0 data page's chart carries the data cursor the screen shows (a
    // plug-in of the cursor's type: the print finds it by its type).
    struct CCursorOfTheDataPage : CGraphPlugin
    {
        CCursorOfTheDataPage() { SetTypeText("CGViewDataCursor"); }
    } cursor;
    ASSERT_TRUE(f0Chart.AttachPlugin(&cursor));
    cursor.SetVisible(TRUE);
    std::vector<const CGraph*> printed;
    std::vector<bool> cursorShown;
    auto record = [&](CGraph* graph) {
        if (graph->GetPrinting()) {
            printed.push_back(graph);
            cursorShown.push_back(cursor.IsVisible() != FALSE);
        }
        return 0;
    };
    chart.SetOnAfterDraw(record);
    f0Chart.SetOnAfterDraw(record);
    for (CGraph* given : {&f0Chart, static_cast<CGraph*>(nullptr)}) {
        printed.clear();
        cursorShown.clear();
        job.f0Graph = given;
        SPlannedJob planned(job);
        ASSERT_EQ(planned.view.GetReportType(), REPORT_F0);
        ASSERT_EQ(printed.size(), 1u);
        EXPECT_EQ(printed[0], given != nullptr ? given : &chart);
        if (given != nullptr) {
            EXPECT_FALSE(cursorShown[0]) << "the cursor line is not printed";
        }
        EXPECT_TRUE(cursor.IsVisible()) << "and is back on the screen after the print";
    }
    f0Chart.DetachPlugin(&cursor);
}

TEST_F(PrintFixture, TimedNameInTheReportsFolderAndMissingFolder)
{
    std::string written;
    ASSERT_GE(CPrintManager::PrintToPdf(job, "", &written), 1);
    EXPECT_EQ(written.rfind(folder.string() + "/PDF ", 0), 0u) << written;
    EXPECT_TRUE(std::filesystem::exists(written));

    const std::string missing = PathIn("no such folder/run.pdf");
    EXPECT_EQ(CPrintManager::PrintToPdf(job, missing), 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("no such folder"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST_F(PrintFixture, FailedJobLeavesTheEarlierFileIntact)
{
    const std::string path = PathIn("kept.pdf");
    {
        std::ofstream(path) << "an earlier report";
    }
    CScopedResultGridBuilder failing(2, [](const SResultGridContext&, int, int, int) -> SResultGrid {
        throw std::runtime_error("grid failed");
    });
    EXPECT_EQ(CPrintManager::PrintToPdf(job, path), 0);
    EXPECT_EQ(print_fixture::ReadWholeFile(path), "an earlier report");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("could not be written"), std::string::npos);
}

TEST_F(PrintFixture, GridsNeedingTwoBandsLeavePageOneToTheGraph)
{
    CScopedResultGridBuilder wide(
        2, [](const SResultGridContext& context, int, int, int) { return WideGrid(context, 6, 60); });
    SPlannedJob planned(job);
    const CPrintView& view = planned.view;
    EXPECT_EQ(view.GetPagination().GetResultsPageRange(1), std::make_pair(-1, -1));
    EXPECT_EQ(view.GetOvenSettingsRect().bottom, view.GetContentRect().bottom);
    EXPECT_EQ(view.GetGraphRect().bottom, view.GetOvenSettingsRect().top)
        << "the graph fills page 1 down to the oven settings";
    EXPECT_GE(view.GetPageCount(), 2);
    EXPECT_EQ(view.GetPagination().GetResultsPageRange(2).first, 0);

    CScopedResultGridBuilder narrow(
        2, [](const SResultGridContext& context, int, int, int) { return WideGrid(context, 6, 4); });
    SPlannedJob small(job);
    EXPECT_EQ(small.view.GetPagination().GetResultsPageRange(1), std::make_pair(0, 0));
    EXPECT_EQ(small.view.GetPageCount(), 1);
    EXPECT_LT(small.view.GetGraphRect().bottom, small.view.GetContentRect().bottom);
}

// The results that fit on page 1 are stretched across its width, except
// those of a run edited by hand, which keep the widths they were laid out in.
TEST_F(PrintFixture, PageOneResultsStretchUnlessTheRunWasEditedByHand)
{
    CScopedResultGridBuilder narrow(
        2, [](const SResultGridContext& context, int, int, int) { return WideGrid(context, 6, 4); });
    auto widestRight = [](const CPrintView& view) {
        int right = 0;
        for (const SAnalysisResultsInfo& slice : view.GetPagination().GetSlices())
            right = std::max(right, static_cast<int>(slice.rect.right));
        return right;
    };
    SPlannedJob plain(job);
    ASSERT_EQ(plain.view.GetPagination().GetResultsPageRange(1), std::make_pair(0, 0));
    const int stretched = widestRight(plain.view);

    run->SetSourceType(1);
    run->SetRunType(11);
    SPlannedJob edited(job);
    ASSERT_EQ(edited.view.GetPagination().GetResultsPageRange(1), std::make_pair(0, 0));
    EXPECT_LT(widestRight(edited.view), stretched);
}

TEST_F(PrintFixture, GraphReportIsOnePage)
{
    job.options->JobReportType = REPORT_GRAPH;
    CScopedResultGridBuilder tall(
        2, [](const SResultGridContext& context, int, int, int) { return WideGrid(context, 400, 30); });
    const std::string path = PathIn("graph.pdf");
    EXPECT_EQ(CPrintManager::PrintToPdf(job, path), 1);
    EXPECT_EQ(PdfPageCount(path), 1);
    EXPECT_EQ(job.options->JobReportType, job.options->ReportType) << "the job's type goes back after the job";
}

TEST_F(PrintFixture, ScreenChartUnchangedAfterPrinting)
{
    chart.SetBackWallColor(RGB(10, 20, 30));
    chart.SetLegendVisible(TRUE);
    chart.SetTitleVisible(0, TRUE);
    chart.SetPanelMargin(7, 8, 9, 10);
    ASSERT_GE(CPrintManager::PrintToPdf(job, PathIn("chart.pdf")), 1);
    EXPECT_EQ(chart.GetBackWallColor(), RGB(10, 20, 30));
    EXPECT_TRUE(chart.GetLegendVisible());
    EXPECT_TRUE(chart.GetTitleVisible(0));
    long l = 0, t = 0, r = 0, b = 0;
    chart.GetPanelMargin(l, t, r, b);
    EXPECT_EQ(std::vector<long>({l, t, r, b}), std::vector<long>({7, 8, 9, 10}));
    EXPECT_EQ(chart.size(), QSize(800, 500));
}

// On paper a docked oven bar keeps its room below the plot and prints on
// white, the quality index band grey; the F0 report's chart keeps room for
// its value axis. The screen's chart looks as before afterwards.
TEST_F(PrintFixture, ThePrintedChartKeepsRoomForItsBarsAndItsAxis)
{
    CF0Analysis f0;
    CResultsSet set;
    set.SetName("Lethality");
    set.AddAnalysis(&f0);
    run->AddResultsSet(set);
    CGOvenBar ovenBar(run.get());
    CGQIBand band(run.get());
    ASSERT_TRUE(chart.AttachPlugin(&ovenBar));
    ASSERT_TRUE(chart.AttachPlugin(&band));
    ovenBar.SetVisible(TRUE);
    band.SetVisible(TRUE);
    ovenBar.SetFillColour(RGB(200, 10, 10));
    band.SetColour(RGB(0, 200, 0));
    chart.SetPanelMargin(7, 8, 9, 10);
    struct SSeen
    {
        long left, right, bottom;
        COLORREF fill, band;
    };
    std::vector<SSeen> seen;
    chart.SetOnAfterDraw([&](CGraph* graph) {
        if (graph->GetPrinting()) {
            long l = 0, t = 0, r = 0, b = 0;
            graph->GetPanelMargin(l, t, r, b);
            seen.push_back({l, r, b, ovenBar.GetFillColour(), band.GetColour()});
        }
        return 0;
    });
    struct SCase
    {
        const char* name;
        int type;
        int barPosition;
        long left, right, bottom;
    };
    // The graph report's chart is 630 high, the F0 report's 440: the 32 high
    // bar takes 5 and 7 per cent, one more as the only bar, above the 2 kept
    // under the axis (and 2 more for the graph report's legend).
    const SCase cases[] = {
        {"graph report", REPORT_GRAPH, -1, 4, 2, 2 + 5 + 1 + 2},
        {"a bar dragged onto the plot", REPORT_GRAPH, 40, 4, 2, 2 + 2},
        {"F0 report", REPORT_F0, -1, 14, 4, 2 + 7 + 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        seen.clear();
        ovenBar.SetPosition(c.barPosition);
        job.options->JobReportType = c.type;
        SPlannedJob planned(job);
        ASSERT_EQ(planned.view.GetReportType(), c.type);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].left, c.left);
        EXPECT_EQ(seen[0].right, c.right);
        EXPECT_EQ(seen[0].bottom, c.bottom);
        EXPECT_EQ(seen[0].fill, RGB(255, 255, 255)) << "the bar on white";
        EXPECT_EQ(seen[0].band, RGB(0xC0, 0xC0, 0xC0)) << "the band grey";
        EXPECT_EQ(ovenBar.GetFillColour(), RGB(200, 10, 10));
        EXPECT_EQ(band.GetColour(), RGB(0, 200, 0));
        long l = 0, t = 0, r = 0, b = 0;
        chart.GetPanelMargin(l, t, r, b);
        EXPECT_EQ(std::vector<long>({l, t, r, b}), std::vector<long>({7, 8, 9, 10}));
    }
    chart.SetOnAfterDraw(nullptr);
    chart.DetachPlugin(&band);
    chart.DetachPlugin(&ovenBar);
}

// A survey's set-point windows print without the one picked on screen
// picked out; the screen's chart picks it out again afterwards.
TEST_F(PrintFixture, ThePrintedSurveyWindowsPickNoneOut)
{
    CGRanges ranges;
    ASSERT_TRUE(chart.AttachPlugin(&ranges));
    ranges.SetHighlightSelected(TRUE);
    std::vector<BOOL> seen;
    chart.SetOnAfterDraw([&](CGraph* graph) {
        if (graph->GetPrinting())
            seen.push_back(ranges.GetHighlightSelected());
        return 0;
    });
    job.options->JobReportType = REPORT_GRAPH;
    SPlannedJob planned(job);
    EXPECT_EQ(seen, std::vector<BOOL>({FALSE}));
    EXPECT_TRUE(ranges.GetHighlightSelected());
    chart.SetOnAfterDraw(nullptr);
    chart.DetachPlugin(&ranges);
}

// Overlay traces outlined in the palette's white print outlined light grey,
// which white paper shows; the screen keeps their white outlines, and
// traces outlined in another colour are left alone.
TEST_F(PrintFixture, TracesOutlinedInWhitePrintOutlinedGrey)
{
    CProbeColors& colours = *options.GetProbeColors();
    colours.m_colouredOverlayBorders = 1;
    const COLORREF white = colours.GetPaletteColour(colours.FindNearestPaletteIndex(RGB(255, 255, 255)));
    CGProbeResult outlinedWhite(run.get(), 0);
    CGProbeResult outlinedRed(run.get(), 1);
    ASSERT_TRUE(chart.AttachPlugin(&outlinedWhite));
    ASSERT_TRUE(chart.AttachPlugin(&outlinedRed));
    outlinedWhite.SetOutlineColour(white);
    outlinedRed.SetOutlineColour(RGB(200, 0, 0));
    std::vector<std::pair<COLORREF, COLORREF>> seen;
    chart.SetOnAfterDraw([&](CGraph* graph) {
        if (graph->GetPrinting())
            seen.emplace_back(outlinedWhite.GetOutlineColour(), outlinedRed.GetOutlineColour());
        return 0;
    });
    job.options->JobReportType = REPORT_GRAPH;
    {
        SPlannedJob planned(job);
    }
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].first, static_cast<COLORREF>(0xC6C6C6));
    EXPECT_EQ(seen[0].second, RGB(200, 0, 0));
    EXPECT_EQ(outlinedWhite.GetOutlineColour(), white);
    colours.m_colouredOverlayBorders = 0;
    seen.clear();
    {
        SPlannedJob planned(job);
    }
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].first, white) << "without outlined overlays nothing changes";
    chart.SetOnAfterDraw(nullptr);
    chart.DetachPlugin(&outlinedRed);
    chart.DetachPlugin(&outlinedWhite);
}

// On a black-and-white printer the chart's title prints black; the screen
// keeps its colour.
TEST_F(PrintFixture, ABlackAndWhitePrintTitlesTheChartInBlack)
{
    chart.GetTitleFont().SetColor(RGB(0, 0, 200));
    chart.SetTitleText(0, "Line 3");
    std::vector<COLORREF> seen;
    chart.SetOnAfterDraw([&](CGraph* graph) {
        if (graph->GetPrinting())
            seen.push_back(graph->GetTitleFont().GetColor());
        return 0;
    });
    job.options->JobReportType = REPORT_GRAPH;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(PathIn("titled.pdf")));
    for (const int printerType : {1, 2}) {
        SCOPED_TRACE(printerType);
        seen.clear();
        job.options->PrinterType = printerType;
        EXPECT_GE(CPrintManager::PrintToPrinter(job, printer), 1);
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.front(), printerType == 1 ? RGB(0, 0, 0) : RGB(0, 0, 200));
        EXPECT_EQ(chart.GetTitleFont().GetColor(), RGB(0, 0, 200));
    }
    chart.SetOnAfterDraw(nullptr);
}

// A predicted run's details name what the prediction aimed at: the
// profile it matched, or the recipe it searched; a made run without a
// prediction names neither. A board modelled from a run names that run.
TEST_F(PrintFixture, APredictedRunsDetailsNameThePredictionsAim)
{
    run->SetSourceType(1);
    run->SetRunType(9);
    run->GetRecipe()->SetFilePath("/recipes/lead free.rcp");
    // (Labels and values are read apart: the details are two columns.)
    CReflowPredictor prediction;
    auto* aim = new CToleranceCurve;
    aim->SetFilename("/profiles/paste curve.tol");
    prediction.SetIdealProfile(aim);
    CStringTable::Instance().Set(948, "Tolerance curve");
    CStringTable::Instance().Set(921, "Searched recipe");
    job.options->JobReportType = REPORT_STANDARD;
    job.options->ItemsToInclude = ITEM_RUN_DETAILS;
    const struct
    {
        const char* what;
        bool predicted;
        int kind;
        const char* label;
        const char* value;
        const char* notNamed;
    } cases[] = {
        {"a profile prediction", true, 0, "Tolerance curve", "paste curve.tol", "Searched recipe"},
        {"a recipe search", true, 1, "Searched recipe", "lead free.rcp", "Tolerance curve"},
        {"no prediction", false, 0, nullptr, nullptr, "Tolerance curve"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prediction.SetKind(c.kind);
        job.predictor = c.predicted ? &prediction : nullptr;
        std::string text;
        for (const char ch : FirstPageText("predicted.pdf"))
            if (ch != ' ' || text.empty() || text.back() != ' ')
                text += ch == '\n' ? ' ' : ch;
        for (const char* expected : {c.label, c.value})
            if (expected != nullptr) {
                EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
            }
        EXPECT_EQ(text.find(c.notNamed), std::string::npos) << text;
    }
    job.predictor = nullptr;

    // A board modelled from a run of its own names that run, or says it is
    // the board's profile when the run has no name.
    CStringTable::Instance().Set(1398, "Board run");
    CStringTable::Instance().Set(1184, "Board shape");   // (no ligature in the PDF text)
    for (const char* fitName : {"/runs/board trace.vek", ""}) {
        SCOPED_TRACE(fitName);
        auto* board = new CNodedPcb;
        CVekfile fit;
        fit.SetFilename(fitName);
        board->SetFitProfile(&fit);
        run->GetProcessFile()->SetProduct(board);
        std::string text;
        for (const char ch : FirstPageText("board.pdf"))
            if (ch != ' ' || text.empty() || text.back() != ' ')
                text += ch == '\n' ? ' ' : ch;
        EXPECT_NE(text.find("Board run"), std::string::npos) << text;
        EXPECT_NE(text.find(*fitName != 0 ? "board trace.vek" : "Board shape"), std::string::npos) << text;
    }
}

// A prediction's run printed closes its reflow summary with the limits the
// prediction aimed at: the slope rules, the peak and the time above
// liquidus; a run printed on its own has no such row.
TEST_F(PrintFixture, APredictionsReflowSummaryClosesWithItsLimits)
{
    run->GetProcessFile()->SetRecipe(new CReflowRecipe, 1);
    CResultsSet set;
    set.SetKind(1);
    set.SetCategory(1);
    set.SetDisplayOptions(new CReflowAnalysisDisplayOptions, 1);
    CTimeAtMeasurementAnalysis above;
    auto* levels = new CTimeAtMeasurementAnalysisParameters;
    levels->AddLevel(217.0, 1, -1);
    levels->SetReferenceTime(CMilliseconds(75000));
    above.SetParameters(levels);
    set.AddAnalysis(&above);
    CMaximumMinimumAnalysis peak;
    auto* peakLimits = new CMaximumMinimumAnalysisParameters;
    peakLimits->SetTargetPeak(243.0);
    peak.SetParameters(peakLimits);
    set.AddAnalysis(&peak);
    CSlopeAnalysis slope;
    slope.SetName("REFLOW_SLOPE_ANALYSIS");
    auto* slopeLimits = new CSlopeAnalysisParameters;
    slopeLimits->DeleteAlarmParameters();
    slope.SetParameters(slopeLimits);
    set.AddAnalysis(&slope);
    run->AddResultsSet(set);
    CSlopeAnalysisParameters* printedSlope = nullptr;
    for (int i = 0; i < run->GetResultsSet(run->GetResultsSetCount() - 1)->GetAnalysisCount(); ++i)
        if (CAnalysis* a = run->GetResultsSet(run->GetResultsSetCount() - 1)->GetAnalysis(i); a->GetType() == 5)
            printedSlope = dynamic_cast<CSlopeAnalysisParameters*>(a->GetParameters());
    ASSERT_NE(printedSlope, nullptr);
    CStringTable::Instance().Set(1365, "Prediction limits");
    job.options->JobReportType = REPORT_STANDARD;
    job.options->ItemsToInclude = ITEM_RUN_DETAILS;
    CReflowPredictor prediction;
    auto reflowGrid = [](const CPrintView& view) -> CReportGrid* {
        for (int i = 0; i < view.GetResultGridCount(); ++i)
            if (CReportGrid* grid = view.GetResultGrid(i); grid != nullptr && grid->GetColumnCount() == 13)
                return grid;
        return nullptr;
    };
    const int probes = run->CountProbesOfType(0, false, true);
    {
        SPlannedJob plain(job);
        CReportGrid* grid = reflowGrid(plain.view);
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->GetRowCount(), 3 + probes) << "no prediction, no limit row";
    }
    // The rules of both slope kinds: the last of each whose limit is a
    // number; none at all leaves the slope cells merged.
    struct SCase
    {
        const char* what;
        std::vector<std::pair<int, double>> rules;
        const char* rise;   // null: merged away with the columns after it
        const char* fall;
    };
    const SCase cases[] = {
        {"no slope rules", {}, nullptr, nullptr},
        {"both kinds, the last counts", {{1, 1.0}, {2, -2.0}, {1, 2.5}}, "2.5", "-2.0"},
        {"a rise rule only", {{1, 3.0}}, "3.0", "0.0"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        printedSlope->DeleteAlarmParameters();
        for (const auto& [kind, limit] : c.rules)
            printedSlope->AddAlarmParameters(new CAlarmParametersDouble(kind, limit));
        job.predictor = &prediction;
        SPlannedJob predicted(job);
        CReportGrid* grid = reflowGrid(predicted.view);
        ASSERT_NE(grid, nullptr);
        ASSERT_EQ(grid->GetRowCount(), 3 + probes + 1);
        const int row = 3 + probes;
        EXPECT_EQ(grid->GetCell(row, 0)->text, CString("Prediction limits"));
        constexpr int b = 1;
        EXPECT_EQ(grid->GetCell(row, b + 8)->text, CString(units.FormatTemperature(243.0).c_str()));
        EXPECT_EQ(grid->GetCell(row, b + 7)->text, CString(units.FormatTime(CMilliseconds(75000)).c_str()));
        int top = 0, bottom = 0, left = 0, right = 0;
        grid->GetSpan(row, b + 1, top, bottom, left, right);
        if (c.rise == nullptr) {
            EXPECT_EQ(left, b);
            EXPECT_EQ(right, b + 5);
            grid->GetSpan(row, b + 11, top, bottom, left, right);
            EXPECT_EQ(left, b + 9);
        } else {
            EXPECT_EQ(left, b + 1);
            EXPECT_EQ(right, b + 5);
            EXPECT_EQ(grid->GetCell(row, b)->text, CString(units.FormatSlope(std::atof(c.rise)).c_str()));
            EXPECT_EQ(grid->GetCell(row, b + 11)->text, CString(units.FormatSlope(std::atof(c.fall)).c_str()));
            grid->GetSpan(row, b + 11, top, bottom, left, right);
            EXPECT_EQ(left, b + 11) << "the fall limit keeps its own cell";
        }
    }
    const std::string path = PathIn("prediction_limits.pdf");
    ASSERT_GE(CPrintManager::PrintToPdf(job, path), 1);
    // On paper the row sits beside the grid before it in the band, whose
    // probe column names the rows: its limits print.
    const std::string printed = CommandOutput("pdftotext '" + path + "' - 2>/dev/null");
    for (const std::string& limit : {units.FormatTemperature(243.0), units.FormatTime(CMilliseconds(75000))})
        EXPECT_NE(printed.find(limit), std::string::npos) << limit << "\n" << printed;
    job.predictor = nullptr;
}

TEST_F(PrintFixture, ChartFailingMidJobIsRestoredAndReported)
{
    bool failing = true;
    chart.SetOnAfterDraw([&failing](CGraph*) -> int {
        if (failing)
            throw std::out_of_range("element index");
        return 0;
    });
    chart.SetBackWallColor(RGB(1, 2, 3));
    chart.SetLegendVisible(FALSE);
    const std::string path = PathIn("failing.pdf");
    EXPECT_GE(CPrintManager::PrintToPdf(job, path), 1) << "the rest of the report is printed";
    EXPECT_EQ(chart.GetBackWallColor(), RGB(1, 2, 3));
    EXPECT_FALSE(chart.GetLegendVisible());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("element index"), std::string::npos);
    failing = false;
    QImage image(200, 100, QImage::Format_RGB32);
    QPainter painter(&image);
    image.fill(Qt::black);
    chart.Render(painter, QRect(0, 0, 200, 100), FALSE);
    painter.end();
    EXPECT_NE(image.pixelColor(100, 50), QColor(Qt::black)) << "the chart renders again";
    EXPECT_FALSE(chart.GetPrinting());
}

TEST_F(PrintFixture, PrinterRouteWithOutputToAFile)
{
    QPrinter printer(QPrinter::HighResolution);
    const std::string path = PathIn("printer.pdf");
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(path));
    const int pages = CPrintManager::PrintToPrinter(job, printer);
    EXPECT_GE(pages, 1);
    EXPECT_EQ(PdfPageCount(path), pages);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape) << "orientation set for the job";
}

TEST_F(PrintFixture, APrinterThatCannotStartIsReported)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(PathIn("no folder/x.pdf")));
    EXPECT_EQ(CPrintManager::PrintToPrinter(job, printer), 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("could not start"), std::string::npos);
    EXPECT_EQ(job.options->JobReportType, job.options->ReportType);
}

TEST_F(PrintFixture, PrinterDescriptionFromTheChosenPrinter)
{
    CPrinterInformation description;
    description.name = "before";
    {
        kalvix::ui::CScopedModalLoopHandler cancel([](QDialog&) { return static_cast<int>(QDialog::Rejected); });
        EXPECT_FALSE(CPrintManager::ReadPrinterInformation(description, nullptr));
    }
    EXPECT_EQ(description.name, "before") << "a cancelled dialog leaves the description";
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setColorMode(QPrinter::GrayScale);
    CPrintManager::MeasurePrinterCapabilities(printer, description);
    EXPECT_EQ(description.colourSetting, 1);
    EXPECT_EQ(description.calculatedColours, 2);
    EXPECT_EQ(description.solidPens, 0);
    EXPECT_GT(description.dpiX, 0);
    EXPECT_EQ(description.aspectX, description.dpiY);
    EXPECT_EQ(description.aspectY, description.dpiX);
    EXPECT_EQ(description.aspectXY, static_cast<int>(std::lround(std::hypot(description.dpiX, description.dpiY))));
    EXPECT_EQ(description.fonts, static_cast<int>(QFontDatabase().families().size()));
    EXPECT_GT(description.fonts, 0) << "the fonts reports print in";
    EXPECT_NE(description.Format().find("Color Printer setting = Monochrome"), std::string::npos);
    EXPECT_NE(description.Format().find("Pixel Diagonal Length = " + std::to_string(description.aspectXY)),
              std::string::npos);
}

// The printer set-up's paper and colour are where the next print starts,
// its orientation still the report's own; a cancelled set-up keeps the
// choice made before.
TEST_F(PrintFixture, PrinterSetUpIsWhereTheNextPrintStarts)
{
    struct SForgetChoice
    {
        ~SForgetChoice() { CPrintManager::ForgetPrinterChoice(); }
    } forget;
    const auto dialogPrinter = [](QDialog& dialog) {
        auto* print = qobject_cast<QPrintDialog*>(&dialog);
        EXPECT_NE(print, nullptr);
        return print != nullptr ? print->printer() : nullptr;
    };
    {
        kalvix::ui::CScopedModalLoopHandler choose([&](QDialog& dialog) {
            QPrinter* printer = dialogPrinter(dialog);
            if (printer == nullptr)
                return static_cast<int>(QDialog::Rejected);
            auto* buttons = dialog.findChild<QDialogButtonBox*>();
            if (buttons != nullptr && buttons->button(QDialogButtonBox::Ok) != nullptr) {
                EXPECT_EQ(buttons->button(QDialogButtonBox::Ok)->text().toStdString(), "OK") << "it chooses, not prints";
            }
            EXPECT_EQ(dialog.windowTitle().toStdString(), "Printer Set-up");
            printer->setPageSize(QPageSize(QPageSize::Letter));
            printer->setColorMode(QPrinter::GrayScale);
            return static_cast<int>(QDialog::Accepted);
        });
        EXPECT_TRUE(CPrintManager::PrinterSetUp(nullptr));
    }
    {
        kalvix::ui::CScopedModalLoopHandler cancel([&](QDialog& dialog) {
            if (QPrinter* printer = dialogPrinter(dialog)) {
                EXPECT_EQ(printer->pageLayout().pageSize().id(), QPageSize::Letter) << "the dialog opens on the choice";
                printer->setPageSize(QPageSize(QPageSize::A3));
            }
            return static_cast<int>(QDialog::Rejected);
        });
        EXPECT_FALSE(CPrintManager::PrinterSetUp(nullptr));
    }
    const std::string path = PathIn("set up.pdf");
    int pageSize = -1;
    bool grey = false;
    kalvix::ui::CScopedModalLoopHandler print([&](QDialog& dialog) {
        QPrinter* printer = dialogPrinter(dialog);
        if (printer == nullptr)
            return static_cast<int>(QDialog::Rejected);
        pageSize = printer->pageLayout().pageSize().id();
        grey = printer->colorMode() == QPrinter::GrayScale;
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(QString::fromStdString(path));
        return static_cast<int>(QDialog::Accepted);
    });
    EXPECT_GE(CPrintManager::Print(job, nullptr), 1);
    EXPECT_EQ(pageSize, QPageSize::Letter);
    EXPECT_TRUE(grey);
    const std::string info = CommandOutput("pdfinfo '" + path + "' 2>/dev/null");
    EXPECT_NE(info.find("792 x 612"), std::string::npos) << "Letter, landscape as the report asks: " << info;
}

// The run on the screen's graph as the program prints it: the graph view
// shows the run's probe traces, which the printed labels name.
class ScreenGraphPrintFixture : public PrintFixture
{
protected:
    ScreenGraphPrintFixture()
    {
        SGraphViewContext context;
        context.globalOptions = &options;
        context.unitsFormatter = &units;
        context.run = [this] { return run.get(); };
        screen.SetContext(context);
        EXPECT_TRUE(screen.Create("Graph"));
        screen.resize(900, 600);
        screen.OnUpdate(kHintRedraw, DWORD(0));
        EXPECT_TRUE(screen.HasProbeSeries());
        job.graphView = &screen;
    }
    ~ScreenGraphPrintFixture() override { job.graphView = nullptr; }

    // Prints the job to a PDF of that name and answers how many memos the
    // run had while its chart printed (-1: the chart did not print).
    int MemosWhilePrinting(const std::string& name)
    {
        int memos = -1;
        chart.SetOnAfterDraw([&](CGraph* graph) {
            if (graph->GetPrinting())
                memos = run->GetMemoCount();
            return 0;
        });
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(PathIn(name)));
        EXPECT_GE(CPrintManager::PrintToPrinter(job, printer), 1);
        chart.SetOnAfterDraw(nullptr);
        return memos;
    }

    CGraphView screen;
};

// Black-and-white labels only name traces the screen's graph shows: without
// a graph view, or with one that draws no probe trace, nothing is labelled.
TEST_F(ScreenGraphPrintFixture, BlackAndWhiteLabelsNeedTheScreensProbeTraces)
{
    job.options->PrinterType = 1;   // black and white
    job.options->PrintProbeMemos = 1;
    const int memos = run->GetMemoCount();
    struct SCase
    {
        const char* name;
        bool withView;
        bool withTraces;
        bool labelled;
    } cases[] = {
        {"the screen shows the run's traces", true, true, true},
        {"the screen's graph draws no probe trace", true, false, false},
        {"no graph view on screen", false, false, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.withTraces)
            screen.RemoveProbeSeries(screen.GetProfileChart());
        ASSERT_EQ(screen.HasProbeSeries() != FALSE, c.withTraces);
        job.graphView = c.withView ? &screen : nullptr;
        const int memosWhilePrinting = MemosWhilePrinting("labels.pdf");
        EXPECT_EQ(memosWhilePrinting > memos, c.labelled) << memosWhilePrinting;
        EXPECT_EQ(run->GetMemoCount(), memos);
    }
}

TEST_F(ScreenGraphPrintFixture, BlackAndWhitePrintLabelsTheTracesForThePrintOnly)
{
    job.options->PrinterType = 1;   // black and white
    job.options->PrintProbeMemos = 1;
    const int memos = run->GetMemoCount();
    const int memosWhilePrinting = MemosWhilePrinting("mono.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(PathIn("mono.pdf")));
    EXPECT_GT(memosWhilePrinting, memos);
    EXPECT_LE(memosWhilePrinting, memos + 12) << "six probes: one set of labels";
    EXPECT_EQ(run->GetMemoCount(), memos) << "the labels go again";

    // A probe that measures another quantity is drawn against the right
    // axis: without its trace on the chart it gets no label; with one, its
    // label points where the trace is drawn, the converted reading at its
    // height on the temperature axis (0..2000 on the right, 0..1000 on the
    // left: a reading made four times larger lands at twice the reading).
    run->GetProbeResult(2)->SetMeasurementType(5);
    struct SLabelSeen
    {
        std::string text;
        long long time;
        double value;
    };
    std::vector<SLabelSeen> plain;
    chart.SetOnAfterDraw([&](CGraph* graph) {
        if (graph->GetPrinting() && plain.empty())
            for (int m = memos; m < run->GetMemoCount(); ++m) {
                CMilliseconds at;
                double value = 0;
                run->GetMemo(m)->GetEndPoint(at, value);
                plain.push_back({static_cast<const char*>(run->GetMemo(m)->GetText()), at.GetMilliseconds(), value});
                EXPECT_EQ(run->GetMemo(m)->GetPointerStyle(), 2);
            }
        return 0;
    });
    const auto labelOf = [&plain](const std::string& text) {
        return std::find_if(plain.begin(), plain.end(), [&text](const SLabelSeen& l) { return l.text == text; });
    };
    EXPECT_GE(CPrintManager::PrintToPrinter(job, printer), 1);
    ASSERT_FALSE(plain.empty());
    EXPECT_EQ(labelOf("#3"), plain.end()) << "no trace draws it";
    EXPECT_NE(labelOf("#1"), plain.end()) << "a temperature probe";

    CGProbeResult rightTrace(run.get(), -1);
    rightTrace.SetProbeIndex(2);
    rightTrace.SetValueConverter([](const SValueConversion& v) {
        *v.value *= 4.0;
        return 1;
    });
    ASSERT_TRUE(chart.AttachPlugin(&rightTrace));
    chart.GetAxis(atRight).SetMinMax(0.0, 2000.0);
    chart.GetAxis(atLeft).SetMinMax(0.0, 1000.0);
    plain.clear();
    EXPECT_GE(CPrintManager::PrintToPrinter(job, printer), 1);
    chart.DetachPlugin(&rightTrace);
    const auto secondary = labelOf("#3");
    ASSERT_NE(secondary, plain.end()) << "drawn on the right axis";
    double reading = 0;
    int at = 0;
    ASSERT_TRUE(run->GetProbeResult(2)->GetValueAtTime(CMilliseconds(secondary->time), reading, at));
    EXPECT_NEAR(secondary->value, 2.0 * reading, 1e-6);
    const auto temperature = labelOf("#1");
    ASSERT_NE(temperature, plain.end());
    ASSERT_TRUE(run->GetProbeResult(0)->GetValueAtTime(CMilliseconds(temperature->time), reading, at));
    EXPECT_NEAR(temperature->value, reading, 1e-6) << "temperatures are used as they are";
    run->GetProbeResult(2)->SetMeasurementType(0);

    // With a hotter overlay shown its probes are labelled too, led by the
    // overlay's name; a hidden overlay's are not.
    std::unique_ptr<CVekfile> hotter = MakeSampleRun(
        6, 600, [](int p, int i) { return SampleOvenReading(p, i, 600) + 60.0; }, true);
    ASSERT_EQ(run->AddOverlay(hotter.release(), true), 0);
    std::vector<std::string> texts;
    chart.SetOnAfterDraw([&](CGraph* graph) {
        if (graph->GetPrinting() && texts.empty())
            for (int m = memos; m < run->GetMemoCount(); ++m)
                texts.emplace_back(static_cast<const char*>(run->GetMemo(m)->GetText()));
        return 0;
    });
    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown);
        texts.clear();
        run->SetOverlayVisible(0, shown ? 1 : 0);
        EXPECT_GE(CPrintManager::PrintToPrinter(job, printer), 1);
        ASSERT_FALSE(texts.empty());
        const auto overlayLabels = std::count_if(texts.begin(), texts.end(), [](const std::string& t) {
            return t.rfind("(Overlay 1) #", 0) == 0;
        });
        EXPECT_EQ(overlayLabels > 0, shown);
        if (shown) {
            EXPECT_EQ(texts.front().rfind("(Overlay 1) #", 0), 0u) << "the hotter traces head the column";
        }
        EXPECT_EQ(run->GetMemoCount(), memos);
    }
    chart.SetOnAfterDraw(nullptr);
}

// The labels of a zoomed graph stand in the zoom it shows: every pointer
// meets its trace inside the zoom's times, also for a probe that started
// late, and the column of labels steps down from the zoom's top value.
TEST_F(ScreenGraphPrintFixture, BlackAndWhiteLabelsStayInTheZoomTheGraphShows)
{
    job.options->PrinterType = 1;   // black and white
    job.options->PrintProbeMemos = 1;
    const int memos = run->GetMemoCount();
    // Probe #2 started recording half a minute after the run: its readings
    // lie that much later on its own times.
    constexpr long long kLateStart = 30000;
    run->GetProbeResult(1)->SetStartTime(CMilliseconds(kLateStart));
    struct SZoomCase
    {
        long long start, end;
        double low, high;
    } cases[] = {{100000, 300000, 50, 250}, {350000, 550000, 20, 400}};
    for (const SZoomCase& c : cases) {
        SCOPED_TRACE(c.start);
        run->SetUserZoom(CZoom(CMilliseconds(c.start), CMilliseconds(c.end), c.low, c.high));
        struct SLabel
        {
            std::string text;
            long long pointTime, textTime;
            double pointValue, textValue;
        };
        std::vector<SLabel> seen;
        chart.SetOnAfterDraw([&](CGraph* graph) {
            if (graph->GetPrinting() && seen.empty())
                for (int m = memos; m < run->GetMemoCount(); ++m) {
                    SLabel l{};
                    l.text = static_cast<const char*>(run->GetMemo(m)->GetText());
                    CMilliseconds at;
                    run->GetMemo(m)->GetEndPoint(at, l.pointValue);
                    l.pointTime = at.GetMilliseconds();
                    run->GetMemo(m)->GetPosition(at, l.textValue);
                    l.textTime = at.GetMilliseconds();
                    seen.push_back(l);
                }
            return 0;
        });
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(PathIn("zoomed_mono.pdf")));
        EXPECT_GE(CPrintManager::PrintToPrinter(job, printer), 1);
        chart.SetOnAfterDraw(nullptr);
        ASSERT_FALSE(seen.empty());
        const double step = (c.high - c.low) / (6 + 1);
        for (std::size_t i = 0; i < seen.size(); ++i) {
            EXPECT_GE(seen[i].pointTime, c.start) << i;
            EXPECT_LE(seen[i].pointTime, c.end) << i;
            EXPECT_GE(seen[i].textTime, c.start) << i;
            EXPECT_LE(seen[i].textTime, c.end) << i;
        }
        EXPECT_NEAR(seen.front().textValue, c.high - step, 1e-6) << "the first label a step below the zoom's top";
        const auto late = std::find_if(seen.begin(), seen.end(), [](const SLabel& l) { return l.text == "#2"; });
        ASSERT_NE(late, seen.end());
        double reading = 0;
        int index = 0;
        ASSERT_TRUE(run->GetProbeResult(1)->GetValueAtTime(CMilliseconds(late->pointTime + kLateStart), reading, index));
        EXPECT_NEAR(late->pointValue, reading, 1e-6) << "the pointer meets the late probe's reading at its own time";
        EXPECT_EQ(run->GetMemoCount(), memos);
    }
    run->SetUserZoom(CZoom());
    run->GetProbeResult(1)->SetStartTime(CMilliseconds(0));
}

// The printed graph's routes: on a black-and-white printer the traces and
// the axes print black with "UseBlackForColours", and the memos of the run
// and its recipe in paper colours (a line black, a label white), else as a
// picture of their colours; on a colour printer the axes' grid prints black
// with "BlackGraphGridLines". The chart on screen keeps its colours.
TEST_F(PrintFixture, TheGraphPrintsBlackOrInColourAsThePrintOptionsSay)
{
    CGAxes axes;
    ASSERT_TRUE(chart.AttachPlugin(&axes));
    SGAxisPen grid{RGB(0, 0, 255), psDot, 1, TRUE};
    axes.SetAxisGrid(0, TRUE, grid, grid, 0);
    CGProbeResult trace(run.get(), -1);
    trace.SetProbeIndex(0);
    ASSERT_TRUE(chart.AttachPlugin(&trace));
    trace.SetColour(RGB(255, 0, 0));
    const int runMemos = run->GetMemoCount();
    CRecipe* recipe = run->GetRecipe();
    ASSERT_NE(recipe, nullptr);
    const int recipeMemos = recipe->GetMemoCount();
    const COLORREF lineColour = RGB(0, 160, 0), labelColour = RGB(0, 0, 200), recipeColour = RGB(200, 0, 200);
    const auto memoOf = [](const char* text, int type, COLORREF colour) {
        CMemo memo(CString(text), CMilliseconds(20000), 50.0, CMilliseconds(20000), 40.0, type);
        memo.SetMemoType(type);
        memo.SetColour(colour);
        memo.SetSecondColour(RGB(1, 2, 3));
        return memo;
    };
    run->AddMemo(memoOf("line", 1, lineColour));
    run->AddMemo(memoOf("label", 0, labelColour));
    recipe->AddMemo(memoOf("recipe label", 2, recipeColour));
    CGMemos memos(run.get());
    ASSERT_TRUE(chart.AttachPlugin(&memos));
    // The zones shaded on screen print without their fill on every route.
    CGZones zones(run.get());
    ASSERT_TRUE(chart.AttachPlugin(&zones));
    zones.SetShadingOptions(TRUE, FALSE, TRUE);
    const auto zoneShading = [&zones] {
        BOOL shading = FALSE, heated = FALSE, unheated = FALSE;
        zones.GetShadingOptions(shading, heated, unheated);
        return std::vector<int>{shading, heated, unheated};
    };
    // The colour each memo of the chart is drawn in.
    const auto memoColours = [&memos] {
        std::map<std::string, COLORREF> colours;
        for (int i = 0; i < memos.ItemCount(); ++i)
            colours[memos.GetItem(i)->text] = memos.GetItem(i)->colour;
        return colours;
    };
    const auto gridColour = [&axes] {
        BOOL visible = FALSE;
        SGAxisPen major, minor;
        int option = 0;
        axes.GetAxisGrid(0, visible, major, minor, option);
        return major.colour;
    };
    struct SCase {
        const char* name;
        int printerType;   // 1 black and white, 2 colour
        int blackForColours;
        int blackGrid;
        COLORREF traceWhilePrinting;
        COLORREF gridWhilePrinting;
        bool memosOnPaper;
    };
    const SCase cases[] = {
        {"black and white, in black", 1, 1, 0, RGB(0, 0, 0), RGB(0, 0, 0), true},
        {"black and white, as a picture", 1, 0, 0, RGB(255, 0, 0), RGB(0, 0, 255), false},
        {"colour, black grid", 2, 1, 1, RGB(255, 0, 0), RGB(0, 0, 0), false},
        {"colour", 2, 1, 0, RGB(255, 0, 0), RGB(0, 0, 255), false},
    };
    const std::map<std::string, COLORREF> onScreen = {
        {"line", lineColour}, {"label", labelColour}, {"recipe label", recipeColour}};
    const std::map<std::string, COLORREF> onPaper = {
        {"line", RGB(0, 0, 0)}, {"label", RGB(255, 255, 255)}, {"recipe label", RGB(255, 255, 255)}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        job.options->PrinterType = c.printerType;
        job.options->UseBlackForColours = c.blackForColours;
        job.options->BlackGraphGridLines = c.blackGrid;
        job.options->JobReportType = REPORT_GRAPH;
        COLORREF traceSeen = 1, gridSeen = 1;
        std::map<std::string, COLORREF> memosSeen;
        std::vector<int> shadingSeen;
        chart.SetOnAfterDraw([&](CGraph*) {
            shadingSeen = zoneShading();
            traceSeen = trace.GetColour();
            gridSeen = gridColour();
            memosSeen = memoColours();
            return 0;
        });
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(PathIn("graph.pdf")));
        EXPECT_GE(CPrintManager::PrintToPrinter(job, printer), 1);
        EXPECT_EQ(traceSeen, c.traceWhilePrinting);
        EXPECT_EQ(gridSeen, c.gridWhilePrinting);
        ASSERT_FALSE(shadingSeen.empty());
        EXPECT_EQ(shadingSeen[0], FALSE) << "the zones print without their fill";
        EXPECT_EQ(zoneShading(), std::vector<int>({TRUE, FALSE, TRUE})) << "the zones shaded on screen again";
        for (const auto& [text, colour] : c.memosOnPaper ? onPaper : onScreen)
            EXPECT_EQ(memosSeen[text], colour) << text;
        EXPECT_EQ(trace.GetColour(), RGB(255, 0, 0)) << "the screen's colours again";
        EXPECT_EQ(gridColour(), RGB(0, 0, 255));
        EXPECT_EQ(memoColours(), onScreen) << "the memos drawn in their own colours again";
        EXPECT_EQ(run->GetMemo(runMemos)->GetColour(), lineColour);
        EXPECT_EQ(run->GetMemo(runMemos + 1)->GetSecondColour(), RGB(1, 2, 3));
        EXPECT_EQ(recipe->GetMemo(recipeMemos)->GetColour(), recipeColour);
    }
    chart.SetOnAfterDraw(nullptr);
    chart.DetachPlugin(&zones);
    chart.DetachPlugin(&memos);
    chart.DetachPlugin(&trace);
    chart.DetachPlugin(&axes);
    while (run->GetMemoCount() > runMemos)
        run->RemoveMemo(runMemos);
    std::vector<CMemo> kept;
    for (int i = 0; i < recipeMemos; ++i)
        kept.push_back(*recipe->GetMemo(i));
    recipe->RemoveAllMemos();
    for (const CMemo& memo : kept)
        recipe->AddMemo(memo);
}

// The rows of a listing a page: its first page's blocks, each of the rows
// of the first.
int ViewDataRowsOnAPage(const CPrintView& view)
{
    return view.GetViewDataRowsPerPage() * static_cast<int>(view.GetViewDataPageBlocks(1).size());
}

TEST_F(PrintFixture, DataListingPagesAndItsCap)
{
    job.options->JobReportType = REPORT_VIEW_DATA;
    SPlannedJob planned(job);
    ASSERT_EQ(planned.view.GetReportType(), REPORT_VIEW_DATA);
    const int perPage = planned.view.GetViewDataRowsPerPage();
    ASSERT_GT(perPage, 10);
    // Six probes make a narrow table: its rows continue beside each other,
    // every block at the same top and one right of the other.
    const auto& blocks = planned.view.GetViewDataPageBlocks(1);
    ASSERT_GT(blocks.size(), 1u);
    for (std::size_t i = 1; i < blocks.size(); ++i) {
        EXPECT_EQ(blocks[i].rect.top, blocks[0].rect.top);
        EXPECT_GT(blocks[i].rect.left, blocks[i - 1].rect.right);
        EXPECT_EQ(blocks[i].startRow, blocks[i - 1].endRow + 1);
        EXPECT_EQ(blocks[i].startColumn, 0);
    }
    const int onAPage = ViewDataRowsOnAPage(planned.view);
    EXPECT_EQ(planned.view.GetPageCount(), (600 + onAPage - 1) / onAPage);
    EXPECT_FALSE(planned.view.WasCutShort());

    job.options->JobReportType = REPORT_VIEW_DATA;
    job.options->ViewDataEveryN = 10;
    SPlannedJob tenth(job);
    EXPECT_EQ(tenth.view.GetPageCount(), (60 + onAPage - 1) / onAPage) << "every tenth reading";
    job.options->JobReportType = REPORT_VIEW_DATA;
    const std::string path = PathIn("data.pdf");
    ASSERT_EQ(CPrintManager::PrintToPdf(job, path), tenth.view.GetPageCount());
    const std::string text = CommandOutput("pdftotext -layout '" + path + "' - 2>/dev/null");
    EXPECT_NE(text.find("#6"), std::string::npos);
    EXPECT_NE(text.find(units.FormatTemperature(run->GetProbeResult(0)->GetValue(10), true)), std::string::npos);

    // A run of one probe, long enough for more pages than the cap.
    auto oneProbe = [](int samples) {
        return MakeSampleRun(1, samples, [](int, int i) { return 20.0 + i % 7; }, false);
    };
    std::unique_ptr<CVekfile> shortRun = oneProbe(50 * perPage);  // more than a page
    job.run = shortRun.get();
    job.options->JobReportType = REPORT_VIEW_DATA;
    job.options->ViewDataEveryN = 1;
    int oneProbeRows = 0;
    {
        SPlannedJob measured(job);
        oneProbeRows = ViewDataRowsOnAPage(measured.view);
    }
    ASSERT_GT(oneProbeRows, 0);
    std::unique_ptr<CVekfile> longRun = oneProbe(1000 * oneProbeRows);
    job.run = longRun.get();
    job.options->JobReportType = REPORT_VIEW_DATA;
    SPlannedJob capped(job);
    EXPECT_EQ(capped.view.GetPageCount(), CPrintView::kMaxViewDataPages);
    EXPECT_TRUE(capped.view.WasCutShort()) << "the user is told after the job";
}

// The printed listing opens with its title row unless the print options'
// switch says otherwise; the column headers are printed either way.
TEST_F(PrintFixture, TheDataListingsTitleRowFollowsItsSwitch)
{
    const kalvix::ui::TextSource before = kalvix::ui::SetTextSource([](UINT id, std::string& text) {
        if (id != 33647)
            return false;
        text = "Listing of the readings";
        return true;
    });
    for (const int shown : {1, 0}) {
        SCOPED_TRACE(shown);
        job.options->JobReportType = REPORT_VIEW_DATA;
        job.options->ViewDataEveryN = 50;
        job.options->ViewDataShowTitleRow = shown;
        const std::string path = PathIn(shown ? "titled.pdf" : "untitled.pdf");
        ASSERT_GT(CPrintManager::PrintToPdf(job, path), 0);
        const std::string text = CommandOutput("pdftotext -layout '" + path + "' - 2>/dev/null");
        EXPECT_EQ(text.find("Listing of the readings") != std::string::npos, shown == 1);
        EXPECT_NE(text.find("#6"), std::string::npos) << "the probes' headers";
    }
    kalvix::ui::SetTextSource(before);
}

// The printed readings follow the user's view-data settings: without zone
// markers no zone badges, without the distance no position column (on a
// conveyor: the sample's timed oven has no positions to print).
TEST_F(PrintFixture, DataListingFollowsTheUsersViewDataSettings)
{
    run->GetProcessFile()->GetOven()->SetOvenTypeCode(0);
    job.options->JobReportType = REPORT_VIEW_DATA;
    job.options->SortBy = 1;
    for (const int shown : {1, 0}) {
        SCOPED_TRACE(shown);
        CViewDataAnalysisParameters settings;
        settings.m_showZones = shown;
        settings.m_showDistance = shown;
        job.viewDataParameters = &settings;
        SPlannedJob planned(job);
        CViewDataReportGrid* grid = planned.view.GetViewDataGrid();
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->GetShowZoneNumbers(), shown == 1);
        EXPECT_EQ(grid->IsColumnVisible(1) != 0, shown == 1) << "the position column";
    }
    job.viewDataParameters = nullptr;
    // On a printer the table is framed with the report's thick pen, as
    // every other printed table.
    SPlannedJob preview(job, false);
    ASSERT_NE(preview.view.GetViewDataGrid(), nullptr);
    ASSERT_GT(preview.view.GetMetrics().thickPen, preview.view.GetMetrics().thinPen);
    EXPECT_EQ(preview.view.GetViewDataGrid()->GetFramePenWidth(), preview.view.GetMetrics().thickPen);
}

// A listing sorted by run lists the run the view-data page has chosen and
// is titled by its file name; sorted by probe number it lists every run.
// Either lists only the readings of the run's zoom, and without a zoom the
// whole run. A table wider than a page prints its next columns below the
// first ones while the page has room.
TEST_F(PrintFixture, DataListingFollowsTheSortTheChosenRunAndTheZoom)
{
    std::unique_ptr<CVekfile> overlay =
        MakeSampleRun(6, 600, [](int p, int i) { return SampleOvenReading(p, i, 600) + 40.0; }, true);
    overlay->SetFilename("/runs/Second Pass.vek");
    run->SetFilename("/runs/First Pass.vek");
    ASSERT_EQ(run->AddOverlay(overlay.release(), false), 0);
    CMilliseconds interval;
    ASSERT_TRUE(run->GetProbeResult(0)->GetSampleInterval(0, interval));
    const std::int64_t step = interval.GetMilliseconds();

    const struct
    {
        const char* name;
        int sortBy;
        int chosen;
        bool zoomed;
        int probeColumns;
        const char* title;
        std::int64_t firstTime;
    } cases[] = {
        {"by run, nothing chosen", 1, -1, false, 6, "First Pass", 0},
        {"by run, the overlay chosen", 1, 0, false, 6, "Second Pass", 0},
        {"by run, zoomed", 1, -1, true, 6, "First Pass", 100 * step},
        {"by probe number", 0, 0, false, 12, nullptr, 0},
        {"by run without the title", 2, -1, false, 6, nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        job.options->JobReportType = REPORT_VIEW_DATA;
        job.options->SortBy = c.sortBy;
        job.viewDataRun = c.chosen;
        CZoom zoom = run->GetUserZoom();
        zoom.SetStartTime(CMilliseconds(100 * step - step / 2));
        zoom.SetEndTime(CMilliseconds(199 * step));
        run->SetUserZoom(zoom);
        run->SetZoomMode(c.zoomed ? 1 : 0);
        SPlannedJob planned(job);
        CViewDataReportGrid* grid = planned.view.GetViewDataGrid();
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->GetColumnCount() - 2, c.probeColumns);
        EXPECT_EQ(grid->GetDataRowCount(), c.zoomed ? 100 : 600);
        CMilliseconds first;
        ASSERT_TRUE(grid->GetDataRowTime(0, first));
        EXPECT_EQ(first.GetMilliseconds(), c.firstTime);
        const std::string title = grid->GetCell(0, 0)->text.GetString();
        if (c.title != nullptr)
            EXPECT_NE(title.find(std::string(" - ") + c.title), std::string::npos) << title;
        else
            EXPECT_EQ(title.find(" - "), std::string::npos) << title;
        // The overlay's readings are 40 degrees warmer.
        const int column = 2;
        const double expected = SampleOvenReading(0, static_cast<int>(c.firstTime / step), 600) + (c.chosen == 0 && c.sortBy != 0 ? 40.0 : 0.0);
        EXPECT_EQ(std::string(grid->GetCell(CViewDataReportGrid::kHeaderRows, column)->text.GetString()),
                  units.FormatTemperature(expected, true));
    }
    run->SetZoomMode(0);

    // Two runs of 30 probes side by side do not fit across a page: the
    // columns after the first block follow below it on the same page.
    std::unique_ptr<CVekfile> wide = MakeSampleRun(60, 20, [](int p, int i) { return 100.0 + p + i; }, false);
    job.run = wide.get();
    job.options->JobReportType = REPORT_VIEW_DATA;
    job.options->SortBy = 1;
    job.viewDataRun = -1;
    SPlannedJob planned(job);
    const auto& blocks = planned.view.GetViewDataPageBlocks(1);
    ASSERT_GE(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].startColumn, 0);
    EXPECT_EQ(blocks[1].startColumn, blocks[0].endColumn + 1) << "the next columns";
    EXPECT_EQ(blocks[1].startRow, CViewDataReportGrid::kHeaderRows) << "from the first row";
    EXPECT_GT(blocks[1].rect.top, blocks[0].rect.bottom) << "below the first block";
    EXPECT_EQ(planned.view.GetPageCount(), 1);
}

// The standard report that asks for the temperature difference graph prints
// the analysis pane's chart of it on a page of its own at the end, the
// chart's caption as its title, when the run has a temperature difference
// analysis; the chart on screen keeps its own title.
TEST_F(PrintFixture, TheTemperatureDifferenceGraphTakesAPageOfItsOwn)
{
    CGraph difference;
    difference.resize(800, 500);
    const long series = difference.AddSeries(nullptr, "difference", 0);
    for (int i = 0; i < 600; i += 5)
        difference.GetSeries(series).AddXY(i, 3.0);
    job.temperatureDifferenceGraph = &difference;
    job.temperatureDifferenceCaption = "Temperature difference #1 - #2";
    CTemperatureDifferenceAnalysis analysis;
    const struct
    {
        const char* name;
        bool item;
        bool analysis;
    } cases[] = {
        {"no temperature difference analysis", true, false},
        {"item off", false, true},
        {"both", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.analysis && run->GetResultsSetCount() < 2) {
            CResultsSet set;
            set.SetName("Difference");
            set.AddAnalysis(&analysis);
            run->AddResultsSet(set);
        }
        job.options->JobReportType = REPORT_STANDARD;
        job.options->ItemsToInclude = ITEM_RUN_DETAILS | (c.item ? ITEM_TEMPERATURE_DIFFERENCE_GRAPH : 0u);
        SPlannedJob planned(job);
        if (!(c.item && c.analysis)) {
            EXPECT_EQ(planned.view.GetTemperatureDifferenceGraphPage(), 0);
            continue;
        }
        const int page = planned.view.GetTemperatureDifferenceGraphPage();
        ASSERT_GT(page, 1);
        EXPECT_EQ(page, planned.view.GetPageCount()) << "the last page";
    }

    job.options->JobReportType = REPORT_STANDARD;
    difference.SetTitleText(0, "screen title");
    difference.SetTitleVisible(0, FALSE);
    const std::string path = PathIn("difference.pdf");
    const int pages = CPrintManager::PrintToPdf(job, path);
    ASSERT_GE(pages, 2) << (messages.empty() ? "" : messages.front());
    EXPECT_EQ(difference.GetTitleText(0), "screen title");
    EXPECT_FALSE(difference.GetTitleVisible(0));
    const std::string last = CommandOutput("pdftotext -f " + std::to_string(pages) + " -l " + std::to_string(pages) +
                                           " '" + path + "' - 2>/dev/null");
    EXPECT_NE(last.find("#1 - #2"), std::string::npos) << last;
    EXPECT_EQ(CommandOutput("pdftotext -l " + std::to_string(pages - 1) + " '" + path + "' - 2>/dev/null").find("#1 - #2"),
              std::string::npos)
        << "only on its own page";
}

TEST_F(PrintFixture, ReportCutAtThePageCapTellsTheUser)
{
    CScopedResultGridBuilder endless(2, [](const SResultGridContext& context, int, int, int) {
        // Two body rows a page: more than the cap of pages.
        SResultGrid entry = WideGrid(context, 2200, 1);
        for (int row = 3; row < entry.grid->GetRowCount(); ++row)
            entry.grid->SetRowHeight(row, 1500);
        return entry;
    });
    const std::string path = PathIn("long.pdf");
    EXPECT_EQ(CPrintManager::PrintToPdf(job, path), CPrintView::kMaxPdfPages);
    EXPECT_EQ(PdfPageCount(path), CPrintView::kMaxPdfPages);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("cut short after 1001 pages"), std::string::npos);
}

TEST_F(PrintFixture, PaperOfTheWrongShapeStopsBeforeThePrint)
{
    struct Case
    {
        int reportType;
        int width, height;
        const char* message;
    };
    for (const Case& c : {Case{REPORT_STANDARD, 4800, 6600, "landscape paper"},
                          Case{REPORT_AUDIT_TRAIL, 6600, 4800, "portrait paper"}}) {
        SCOPED_TRACE(c.message);
        messages.clear();
        job.options->JobReportType = c.reportType;
        CPrintView view;
        CPrintManager::SetUpView(view, job);
        ASSERT_TRUE(view.PreparePrinting());
        SPrintPage page;
        page.width = c.width;
        page.height = c.height;
        EXPECT_FALSE(view.BeginPrinting(page));
        EXPECT_FALSE(view.ContinuePrinting(1));
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find(c.message), std::string::npos);
        page.pdf = true;
        EXPECT_TRUE(view.BeginPrinting(page)) << "a PDF page is made to measure";
    }
}

TEST_F(PrintFixture, PassFailLampsOfARunWithLimits)
{
    run->SetRunType(5);   // three lamps
    SPlannedJob planned(job);
    const CPrintView& view = planned.view;
    ASSERT_TRUE(view.HasPassFailIndicator());
    const SIndicatorLamps lamps = ComputeIndicatorLamps(view.GetPageRect(), view.GetMetrics().lineHeight,
                                                        view.GetMetrics().gap, view.GetIndicatorLampCount());
    EXPECT_EQ(lamps.count, 3);
    EXPECT_LT(view.GetIndicatorLeft(), lamps.left.left) << "the headers leave room for the verdict left of the lamps";
    // A pass lights the left lamp green; the others stay white.
    auto pixel = [&planned](const CRect& lamp) {
        const int x = (lamp.left + lamp.Width() / 8) / 8;
        const int y = (lamp.CenterPoint().y - lamp.Height() / 5) / 8;
        return planned.image.pixelColor(x, y).rgb() & 0xFFFFFF;
    };
    EXPECT_EQ(view.GetPassFailState(), 2);
    EXPECT_EQ(pixel(lamps.left), 0x00C800u);
    EXPECT_EQ(pixel(lamps.right), 0xFFFFFFu);
    EXPECT_EQ(pixel(lamps.middle), 0xFFFFFFu);
}

// The lamps say their verdict in words, left of them at the top right of
// the page, so that a page printed in black or read by someone who does not
// know the lamps still tells a passed run from a failed one.
TEST_F(PrintFixture, TheLampsSayTheirVerdictInWords)
{
    CF0AnalysisParameters* parameters = results_run::AddF0SetWithLimit(*run, 1);
    // The set's F0 checked against its limit.
    run->GetResultsSet(run->GetResultsSetCount() - 1)->GetAnalysis(0)->SetFlags(CF0AnalysisResults::flagFValueAlarms);
    auto* limit = dynamic_cast<CAlarmParametersDouble*>(parameters->GetAlarmParameters(0));
    ASSERT_NE(limit, nullptr);
    const struct
    {
        const char* what;
        double highestF0;
        int state;
        const char* word;
        const char* otherWord;
    } cases[] = {
        {"every F0 below its limit", 1e12, 2, "Passed", "Failed"},
        {"F0 above its limit", -1.0, 0, "Failed", "Passed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        limit->SetLimit(c.highestF0);
        run->CalculateRun(true, false, 99);
        // An F0 above its limit, as the calculation marks one.
        CAnalysis* analysis = run->GetResultsSet(run->GetResultsSetCount() - 1)->GetAnalysis(0);
        if (analysis->GetResults() == nullptr)
            analysis->CreateResults();
        auto* f0 = dynamic_cast<CF0AnalysisResults*>(analysis->GetResults());
        ASSERT_NE(f0, nullptr);
        f0->ResizeTables(1, 1, 1);
        if (c.highestF0 < 0.0)
            f0->GetResultAt(0, 0, 0)->AddAlarmFlags(CF0AnalysisParameters::alarmValueAbove);
        const std::string path = PathIn(std::string("verdict ") + c.word + ".pdf");
        ASSERT_GE(CPrintManager::PrintToPdf(job, path), 1);
        SPlannedJob planned(job);
        ASSERT_TRUE(planned.view.HasPassFailIndicator());
        ASSERT_EQ(planned.view.GetPassFailState(), c.state);
        const std::string text = CommandOutput("pdftotext -f 1 -l 1 '" + path + "' - 2>/dev/null");
        if (text.empty()) {
            ADD_FAILURE() << kalvix::testing::NoPdfText(path);
            continue;
        }
        EXPECT_NE(text.find(c.word), std::string::npos) << text;
        EXPECT_EQ(text.find(c.otherWord), std::string::npos) << text;
        // The header's "Printed:" stamp ends before the verdict starts.
        const std::string words = CommandOutput("pdftotext -f 1 -l 1 -bbox '" + path + "' - 2>/dev/null");
        auto edge = [&words](size_t line, const char* which) {
            const size_t at = words.find(which, words.rfind("<word", line));
            return at == std::string::npos ? -1.0 : std::stod(words.substr(at + std::strlen(which)));
        };
        const size_t stamp = words.find(">Printed:<");
        ASSERT_NE(stamp, std::string::npos) << words;
        // The stamp's last word: the time after the date.
        const size_t time = words.find("<word", words.find("<word", stamp) + 1);
        const size_t verdict = words.find(std::string(">") + c.word + "<");
        ASSERT_NE(time, std::string::npos);
        ASSERT_NE(verdict, std::string::npos) << words;
        EXPECT_LT(edge(time + 6, "xMax=\""), edge(verdict, "xMin=\"")) << words;
    }
}

// A run checked against limits shows the lamps on every report that has
// them, the F0 report too: a lethality limit switched on is enough; without
// one (and outside the survey run types) there are none.
TEST_F(PrintFixture, PassFailLampsOfAnF0ReportWithAnF0Limit)
{
    CF0AnalysisParameters* parameters = results_run::AddF0SetWithLimit(*run, 0);
    job.options->JobReportType = REPORT_F0;
    {
        SPlannedJob planned(job);
        ASSERT_EQ(planned.view.GetReportType(), REPORT_F0);
        EXPECT_FALSE(planned.view.HasPassFailIndicator()) << "the limit is switched off";
    }
    parameters->GetAlarmParameters(0)->SetEnabled(1);
    SPlannedJob planned(job);
    ASSERT_EQ(planned.view.GetReportType(), REPORT_F0);
    EXPECT_TRUE(planned.view.HasPassFailIndicator());
    EXPECT_EQ(planned.view.GetIndicatorLampCount(), 2);
}

// A logger received live on a tab of its own shows the lamps while the
// check watching it can raise an alarm; the check alone, or the tab alone,
// is not enough.
TEST_F(PrintFixture, PassFailLampsOfALiveLoggerOnItsOwnTab)
{
    struct SCase
    {
        const char* what;
        int separateTabs;
        bool withCheck;
        bool batteryWatched;
        bool shown;
    };
    const SCase cases[] = {
        {"no tab of its own, no check", 0, false, false, false},
        {"a tab of its own, no check", 1, false, false, false},
        {"a tab of its own, a check that watches nothing", 1, true, false, false},
        {"a tab of its own, a check that watches the battery", 1, true, true, true},
        {"one tab for all loggers, a check that watches the battery", 0, true, true, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        CRunCheck check;
        check.SetCheckBatteryCharge(c.batteryWatched ? 1 : 0);
        run->SetSeparateLoggerTabs(c.separateTabs, false);
        run->SetRunCheck(c.withCheck ? &check : nullptr);
        {
            SPlannedJob planned(job);
            EXPECT_EQ(planned.view.HasPassFailIndicator(), c.shown);
        }
        run->SetRunCheck(nullptr);
    }
}

// A run of two probes to hang on the sample run as an overlay or a logger
// of its multi-logger set.
CVekfile* SmallRun(const char* fileName, bool multiLogger)
{
    CVekfile* small = MakeSampleRun(2, 60, [](int p, int i) { return 20.0 + p + i; }, false).release();
    small->SetFilename(fileName);
    small->m_bMultiLogger = multiLogger ? 1 : 0;
    return small;
}

CMeasurementCorrection* CorrectionFile(const char* path)
{
    auto* correction = new CMeasurementCorrection;
    correction->SetFilePath(path);
    return correction;
}

int Occurrences(const std::string& text, const std::string& word)
{
    int n = 0;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + word.size()))
        ++n;
    return n;
}

TEST_F(PrintFixture, RunDetailsListTheRunsOfAMultiLoggerSet)
{
    CVekfile base(0);
    EXPECT_EQ(CPrintView::GetRunDetailsRuns(nullptr, REPORT_STANDARD).size(), 0u);
    ASSERT_EQ(CPrintView::GetRunDetailsRuns(&base, REPORT_STANDARD).size(), 1u);

    base.m_bMultiLogger = 1;
    for (int i = 0; i < 10; ++i)
        ASSERT_GE(base.AddOverlay(SmallRun("/runs/logger.vek", true)), 0);
    base.SetOverlayVisible(9, 0);   // a hidden logger is left out, ...
    struct SCase
    {
        int reportType;
        std::size_t listed;
    };
    for (const SCase& c : {SCase{REPORT_STANDARD, 8}, SCase{REPORT_BAKE_CHART, 3}, SCase{REPORT_F0, 1}}) {
        const auto runs = CPrintView::GetRunDetailsRuns(&base, c.reportType);
        ASSERT_EQ(runs.size(), c.listed) << c.reportType;
        EXPECT_EQ(runs.front(), &base);
        for (std::size_t i = 1; i < runs.size(); ++i)
            EXPECT_EQ(runs[i], base.GetOverlay(static_cast<int>(i) - 1)) << "in overlay order";
    }
    base.m_bShowBaseRun = 0;   // ... and so is a hidden base run
    const auto runs = CPrintView::GetRunDetailsRuns(&base, REPORT_STANDARD);
    ASSERT_EQ(runs.size(), 8u);
    EXPECT_EQ(runs.front(), base.GetOverlay(0));
}

TEST_F(PrintFixture, RunCorrectionOfARunOrOfALoggerOfItsSet)
{
    CVekfile single(0);
    single.SetMeasurementCorrection(CorrectionFile("/cal/probes.cor"), false);
    single.SetLoggerMeasurementCorrection(CorrectionFile("/cal/logger.cor"), false);
    CVekfile set(0);
    set.m_bMultiLogger = 1;
    CVekfile* ordinary = SmallRun("/runs/ordinary.vek", false);
    ASSERT_EQ(set.AddOverlay(ordinary), 0);
    ordinary->SetMeasurementCorrection(CorrectionFile("/cal/ordinary.cor"), false);
    CVekfile* member = SmallRun("/runs/member.vek", true);
    ASSERT_EQ(set.AddOverlay(member), 0);   // members go before the ordinary overlays
    member->SetMeasurementCorrection(CorrectionFile("/cal/member.cor"), false);
    struct SCase
    {
        const CVekfile* run;
        int overlay;
        int which;
        const char* path;   // null: none
    };
    const SCase cases[] = {
        {&single, -1, 0, "/cal/probes.cor"}, {&single, -1, 1, "/cal/logger.cor"}, {&single, -1, 2, nullptr},
        {&single, 0, 0, nullptr},             // an overlay index only for a multi-logger run
        {&set, 0, 0, "/cal/member.cor"},      {&set, 1, 0, nullptr},  // not of the set
        {&set, 5, 0, nullptr},                {&set, -1, 0, nullptr}, {nullptr, -1, 0, nullptr},
    };
    for (const SCase& c : cases) {
        const CMeasurementCorrection* found = CPrintView::GetRunCorrection(c.run, c.overlay, c.which);
        if (c.path == nullptr)
            EXPECT_EQ(found, nullptr) << c.overlay << " " << c.which;
        else
            ASSERT_NE(found, nullptr) << c.path;
        if (c.path != nullptr && found != nullptr) {
            EXPECT_EQ(found->GetFilePath(), CString(c.path));
        }
    }
}

TEST_F(PrintFixture, RunDetailsNameSourcesOverlaysCorrectionsAndWarnings)
{
    run->AddSourceFile("/data/morning part.vek");
    run->AddSourceFile("/data/second part.vek");
    ASSERT_EQ(run->AddOverlay(SmallRun("/runs/Earlier Run.vek", false)), 0);
    run->SetOperatorName("J. Smith");
    run->SetMeasurementCorrection(CorrectionFile("/cal/Oven probes.cor"), false);
    run->SetLoggerMeasurementCorrection(new CMeasurementCorrection, false);
    run->SetStatusWord(0x1000);
    // Recorded live, saved and opened again: no longer live, still a
    // real-time run.
    run->m_bTelemetry = 1;
    ASSERT_FALSE(run->IsRealTime());
    const std::string path = PathIn("details.pdf");
    ASSERT_GE(CPrintManager::PrintToPdf(job, path), 1) << (messages.empty() ? "" : messages.front());
    // (pdftotext writes "fi" and "ff" as ligatures: the texts looked for avoid them)
    const std::string text = CommandOutput("pdftotext -layout '" + path + "' - 2>/dev/null");
    for (const char* expected :
         {"Real-time run", "Source run 1", "morning part", "Source run 2", "second part", "Overlay 1", "Earlier Run.vek", "J. Smith",
          "Probe calibration", "Oven probes.cor", "Logger measurement", "(unnamed)",
          "Warning: the run may be incomplete."})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    EXPECT_EQ(text.find("second part.vek"), std::string::npos) << "source files without extension";
    EXPECT_EQ(Occurrences(text, "Number of probes"), 1);

    // How the logger ended the recording, with the warning unless the user
    // stopped it.
    struct SEnd
    {
        int code;
        const char* text;
        bool warned;
    };
    for (const SEnd e : {SEnd{1, "Real-time recording ended normally.", true},
                         SEnd{2, "Real-time recording was stopped by the user.", false},
                         SEnd{7, "The run was ended by the logger.", true}, SEnd{21, nullptr, true}}) {
        SCOPED_TRACE(e.code);
        run->m_nStopReason = e.code;
        ASSERT_GE(CPrintManager::PrintToPdf(job, path), 1);
        const std::string ended = CommandOutput("pdftotext -layout '" + path + "' - 2>/dev/null");
        for (const char* other : {"ended normally", "stopped by the user", "ended by the logger"})
            if (e.text == nullptr || std::string(e.text).find(other) == std::string::npos) {
                EXPECT_EQ(ended.find(other), std::string::npos) << other;
            }
        if (e.text != nullptr) {
            EXPECT_NE(ended.find(e.text), std::string::npos) << ended;
        }
        EXPECT_EQ(ended.find("Warning: the run may be incomplete.") != std::string::npos, e.warned);
    }
}

// What the logger's rows say depends on how the run came about: a run
// downloaded from a logger names when it was taken from the logger (unless
// the print settings leave that out), its start, the logger's internal
// temperature, type and serial number and how the logger ended it; an
// imported run only its start; a run the program made none of them.
TEST_F(PrintFixture, RunDetailsGiveTheLoggersRowsByHowTheRunCameAbout)
{
    run->SetDownloadDateTime(COleDateTime(2026, 1, 12, 14, 5, 0));
    run->SetLoggerInternalTemperature(CDegreesC(31.5, kUnitCelsius));
    run->SetLoggerType(7);
    run->SetLoggerName("Logger-4711-A");
    run->m_nStopReason = 1;
    const std::string downloaded = "Downloaded " + units.FormatDate(COleDateTime(2026, 1, 12, 0, 0, 0));
    const std::string internal = "Internal temperature " + units.FormatDegreesC(31.5);
    const std::string type = "Logger type " + GetLoggerTypeName(7);
    struct SCase
    {
        const char* name;
        int source;
        bool downloadTimeLeftOut;
        double internalCelsius;
        COleDateTime downloadedAt;
        std::vector<std::string> present, absent;
    };
    const COleDateTime at(2026, 1, 12, 14, 5, 0);
    const SCase cases[] = {
        {"downloaded", 0, false, 31.5, at, {downloaded, "Started", internal, type, "ended normally"}, {}},
        {"download time left out", 0, true, 31.5, at, {"Started", internal}, {downloaded}},
        {"no download time recorded", 0, false, 31.5, COleDateTime(), {"Started", internal}, {"Downloaded"}},
        {"no internal temperature", 0, false, -200, at, {downloaded}, {"Internal temperature"}},
        {"imported", 2, false, 31.5, at, {"Started"},
         {downloaded, "Internal temperature", "Logger type", "ended normally"}},
        {"made by the program", 1, false, 31.5, at, {},
         {downloaded, "Started", "Internal temperature", "Logger type", "ended normally"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        run->SetSourceType(c.source);
        run->SetDownloadDateTime(c.downloadedAt);
        run->SetLoggerInternalTemperature(CDegreesC(c.internalCelsius, kUnitCelsius));
        options.GetPrintOptions().ExcludeDownloadTimeFromPrintout = c.downloadTimeLeftOut ? 1 : 0;
        const std::string path = PathIn("logger_rows.pdf");
        ASSERT_GE(CPrintManager::PrintToPdf(job, path), 1) << (messages.empty() ? "" : messages.front());
        std::string text = CommandOutput("pdftotext -layout -f 1 -l 1 '" + path + "' - 2>/dev/null");
        // One blank between label and value, whatever the layout put there.
        for (std::size_t at; (at = text.find('\n')) != std::string::npos;)
            text[at] = ' ';
        for (std::size_t at; (at = text.find("  ")) != std::string::npos;)
            text.erase(at, 1);
        for (const std::string& expected : c.present)
            EXPECT_NE(text.find(expected), std::string::npos) << expected << " in " << text;
        for (const std::string& unexpected : c.absent)
            EXPECT_EQ(text.find(unexpected), std::string::npos) << unexpected << " in " << text;
    }
}

// A radio run's battery as its packets reported it: what was left, and
// when the logger first said it was low; a run that reported nothing, or a
// run that is not a radio run, prints neither row.
TEST_F(PrintFixture, RunDetailsGiveARadioRunsBattery)
{
    run->m_bTelemetry = 1;
    CMilliseconds lowAt;
    ASSERT_TRUE(run->GetEarliestSampleTimeAt(120, lowAt));
    const std::string after = units.FormatTime(lowAt - run->GetFirstStartTime()) + " from the start";
    struct SCase
    {
        const char* name;
        bool telemetry, reported;
        SRunBatteryRecord battery;
        std::vector<std::string> present, absent;
    };
    const SCase cases[] = {
        {"low battery", true, true, {0.04, true, 120}, {"Battery remaining 99.9%", "Battery low after " + after}, {}},
        {"level only", true, true, {37.5, false, -1}, {"Battery remaining 62.5%"}, {"Battery low"}},
        {"nothing reported", true, false, {}, {}, {"Battery"}},
        {"not a radio run", false, true, {0.04, true, 120}, {}, {"Battery"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        run->m_bTelemetry = c.telemetry ? 1 : 0;
        job.runBatteries.clear();
        if (c.reported)
            job.runBatteries.emplace_back(run.get(), c.battery);
        const std::string path = PathIn("battery.pdf");
        ASSERT_GE(CPrintManager::PrintToPdf(job, path), 1) << (messages.empty() ? "" : messages.front());
        std::string text = CommandOutput("pdftotext -layout -f 1 -l 1 '" + path + "' - 2>/dev/null");
        for (std::size_t at; (at = text.find("  ")) != std::string::npos;)
            text.erase(at, 1);
        for (const std::string& expected : c.present)
            EXPECT_NE(text.find(expected), std::string::npos) << expected << " in " << text;
        for (const std::string& unexpected : c.absent)
            EXPECT_EQ(text.find(unexpected), std::string::npos) << unexpected;
    }
}

// The run details name the process file's set-up (unless the
// customisation hides it), "Mixed intervals" for probes sampled at two
// intervals, and a thermocouple interface's serial number and certificates.
TEST_F(PrintFixture, RunDetailsNameTheSetUpIntervalsAndInterfaceCertificates)
{
    CProcessFile* process = run->GetProcessFile();
    ASSERT_NE(process, nullptr);
    ASSERT_NE(process->GetOven(), nullptr);
    ASSERT_NE(process->GetRecipe(), nullptr);
    process->SetProcessName("/setups/Line 3 solder.prc");
    process->GetOven()->SetManufacturer("Furnace maker 1809");
    process->GetRecipe()->SetName("Lead-free paste");
    CProbeResult* probe = run->GetProbeResult(0);
    probe->AddSampleInterval(CSampleInterval(CMilliseconds(2000), 10, CMilliseconds(400000)));
    run->SetLoggerType(19);
    for (int serial : {4711, 4712}) {
        auto* certificate = new CCalCertInfo;
        certificate->m_nSerialNumber = serial;
        run->AddCalCertInfo(certificate);
    }
    struct SCase
    {
        bool setUpShown;
        std::vector<const char*> present, absent;
    };
    const SCase cases[] = {
        // (the page header names the process file in full: its row ends the
        // line without the extension)
        {true,
         {"Line 3 solder\n", "Oven", "Furnace maker 1809", "Recipe", "Lead-free paste", "Mixed intervals",
          "Thermocouple interface 1", "Thermocouple interface 2", "Probe 4711", "Probe 4712"},
         {"Probe Probe"}},
        {false, {"Mixed intervals"}, {"Line 3 solder\n", "Furnace maker 1809", "Lead-free paste"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.setUpShown);
        job.installation.processDetailsShown = c.setUpShown;
        const std::string path = PathIn(c.setUpShown ? "setup_shown.pdf" : "setup_hidden.pdf");
        ASSERT_GE(CPrintManager::PrintToPdf(job, path), 1) << (messages.empty() ? "" : messages.front());
        const std::string text = CommandOutput("pdftotext -layout -f 1 -l 1 '" + path + "' - 2>/dev/null");
        for (const char* expected : c.present)
            EXPECT_NE(text.find(expected), std::string::npos) << expected;
        for (const char* unexpected : c.absent)
            EXPECT_EQ(text.find(unexpected), std::string::npos) << unexpected;
    }
}

// The probe calibration offsets carry the thermocouples' usage when the
// options keep it (never for a survey's runs); a thermocouple interface
// names, per certificate, the file whose set corrects that certificate's
// probes, and leaves out a certificate no set covers.
TEST_F(PrintFixture, RunDetailsNameTheThermocoupleUsageAndEachCertificatesOffsets)
{
    CMeasurementCorrection* probes = CorrectionFile("/cal/Oven probes.cor");
    probes->m_usageTime = CMilliseconds(5400000);
    probes->m_nUseCount = 7;
    probes->m_firstUseDate = COleDateTime(2026, 3, 14, 0, 0, 0);
    run->SetMeasurementCorrection(probes, false);
    CMeasurementCorrection* interface = CorrectionFile("/cal/Interface 9.cor");
    CMeasurementCorrectionProbes covered;
    covered.AddProbe(1);
    covered.AddProbe(2);
    interface->AddCorrectionProbes(&covered);
    run->SetLoggerMeasurementCorrection(interface, false);
    run->SetLoggerType(19);
    for (int serial : {4711, 4712}) {
        auto* certificate = new CCalCertInfo;
        certificate->m_nSerialNumber = serial;
        certificate->m_boards.resize(1);
        certificate->m_boards[0].m_nProbeCount = 2;
        run->AddCalCertInfo(certificate);
    }
    const CString firstUsed(units.FormatDate(probes->m_firstUseDate).c_str());
    struct SCase
    {
        const char* what;
        int keepTotals;
        int runType;
        bool usageShown;
    };
    const SCase cases[] = {
        {"totals kept", 1, 0, true},
        {"totals not kept", 0, 0, false},
        {"a survey run keeps none", 1, 6, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        options.SetStoreThermocoupleTotalInOffsets(c.keepTotals);
        run->SetRunType(c.runType);
        const std::string path = PathIn("usage.pdf");
        ASSERT_GE(CPrintManager::PrintToPdf(job, path), 1) << (messages.empty() ? "" : messages.front());
        const std::string text = CommandOutput("pdftotext -layout -f 1 -l 1 '" + path + "' - 2>/dev/null");
        EXPECT_EQ(text.find("Total usage") != std::string::npos, c.usageShown);
        EXPECT_EQ(text.find("[7]") != std::string::npos, c.usageShown);
        EXPECT_EQ(text.find(static_cast<const char*>(firstUsed)) != std::string::npos, c.usageShown) << firstUsed;
        // (pdftotext writes "fi" as a ligature: "Certificate" is looked for by its end)
        EXPECT_NE(text.find("cate Interface 9.cor"), std::string::npos) << "the first certificate's set";
        EXPECT_EQ(Occurrences(text, "Interface 9.cor"), 1) << "no set covers probes 3 and 4";
    }
}

TEST_F(PrintFixture, RunDetailsOfAMultiLoggerSetNumberTheOtherOverlaysAfterIt)
{
    run->m_bMultiLogger = 1;
    ASSERT_EQ(run->AddOverlay(SmallRun("/runs/Plain Overlay.vek", false)), 0);
    CVekfile* second = SmallRun("/runs/second logger.vek", true);
    ASSERT_EQ(run->AddOverlay(second), 0);
    second->SetMeasurementCorrection(CorrectionFile("/cal/Second logger.cor"), false);
    ASSERT_EQ(run->AddOverlay(SmallRun("/runs/third logger.vek", true)), 1);   // after the other logger
    const std::string path = PathIn("loggers.pdf");
    ASSERT_GE(CPrintManager::PrintToPdf(job, path), 1) << (messages.empty() ? "" : messages.front());
    const std::string text = CommandOutput("pdftotext -layout '" + path + "' - 2>/dev/null");
    EXPECT_EQ(Occurrences(text, "Number of probes"), 3) << "the base run and its two loggers";
    EXPECT_NE(text.find("Second logger.cor"), std::string::npos) << "a logger's own correction";
    EXPECT_NE(text.find("Overlay 1"), std::string::npos) << "counted after the loggers of the set";
    EXPECT_EQ(text.find("Overlay 3"), std::string::npos);
    EXPECT_NE(text.find("Plain Overlay.vek"), std::string::npos);
    EXPECT_EQ(text.find("third logger.vek"), std::string::npos) << "a logger is no overlay row";
}

// The page header names the run's company and site, and with the extended
// header the process and product (the reflow survey report: the oven and
// recipe files it compares); the short header leaves those out.
TEST_F(PrintFixture, PageHeaderNamesTheRunsTextsAndItsSetUp)
{
    run->m_strCompany = "Acme Boards";
    run->m_strSite = "Plant 4";
    CProcessFile* process = run->GetProcessFile();
    ASSERT_NE(process, nullptr);
    process->SetProcessName("/setups/Line 3 solder.prc");
    process->GetOven()->SetFilePath("/ovens/Eight zone.ovn");
    GiveTheRunAProduct(0)->SetProductName("Control board");
    job.options->ItemsToInclude = ITEM_RUN_DETAILS;
    struct SCase
    {
        const char* name;
        bool extended;
        int reportType;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    const SCase cases[] = {
        {"extended", true, REPORT_STANDARD,
         {"Company: Acme Boards", "Site: Plant 4", "Process: Line 3 solder", "Product: Control board"}, {}},
        {"short", false, REPORT_STANDARD, {"Company: Acme Boards", "Site: Plant 4"}, {"Product: Control board"}},
        {"reflow survey", true, REPORT_SURVEY, {"Site: Plant 4", "Oven: Eight zone", "Recipe: none"}, {}},
        // A predicted run names the run it was predicted from instead of its
        // site.
        {"predicted", true, REPORT_STANDARD,
         {"Company: Acme Boards", "Prediction: Measured line 3.vek", "Product: Control board"},
         {"Site: Plant 4", "Process: Line 3 solder"}},
        // The simplified installation names them by the texts typed into the
        // run's notes.
        {"simplified", true, REPORT_STANDARD,
         {"Process: Solder line three", "Product: Board B"}, {"Process: Line 3 solder", "Product: Control board"}},
    };
    process->SetProcessLite("Solder line three");
    process->SetProductLite("Board B");
    CReflowPredictor predictor;
    {
        CVekfile measured(*run);
        measured.SetFilename("/runs/Measured line 3.vek");
        predictor.SetSourceRun(&measured);
    }
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const bool predicted = std::string(c.name) == "predicted";
        job.extendedHeader = c.extended;
        job.installation.surveyFamily = c.reportType == REPORT_SURVEY;
        job.installation.simplifiedNames = std::string(c.name) == "simplified";
        job.predictor = predicted ? &predictor : nullptr;
        run->SetRunType(c.reportType == REPORT_SURVEY ? 6 : predicted ? 8 : 0);
        job.options->SetReportType(c.reportType);
        ExpectTexts(FirstPageText("header.pdf"), c.present, c.absent);
    }
}

// The graph report's date box holds the run's start and the print stamp;
// a stamp too wide for the box (a language's longer label) keeps its date
// and drops its time rather than being cut off in the middle.
TEST_F(PrintFixture, TheGraphHeadersStampsDropTheirTimesWhenTooWideForTheBox)
{
    run->SetStartDateTime(COleDateTime(2025, 3, 5, 10, 17, 0));
    job.options->SetReportType(REPORT_GRAPH);
    const std::string date = units.FormatDate(COleDateTime(2025, 3, 5, 0, 0, 0));
    const std::string time = units.FormatClockTime(COleDateTime(2025, 3, 5, 10, 17, 0), false);
    struct SCase
    {
        const char* label;
        bool timeShown;
    };
    for (const SCase& c : {SCase{"Started", true}, SCase{"The date on which the run started", false}}) {
        SCOPED_TRACE(c.label);
        CScopedStringTable texts({{1026, c.label}});
        std::string text = FirstPageText("stamps.pdf");
        for (std::size_t at; (at = text.find('\n')) != std::string::npos;)
            text[at] = ' ';
        EXPECT_NE(text.find(date), std::string::npos) << text;
        EXPECT_EQ(text.find(date + " " + time) != std::string::npos, c.timeShown) << text;
        EXPECT_EQ(text.find("..."), std::string::npos) << "nothing cut off: " << text;
        EXPECT_EQ(text.find("\xE2\x80\xA6"), std::string::npos) << "nothing cut off: " << text;
    }
}

// With the full path asked for, the header's file cell shows the whole
// path when it fits, broken at its folders when it is too wide, and a long
// one shortened to its first folder and its tail; without, the file name
// alone.
TEST_F(PrintFixture, TheHeadersFileCellShowsThePathAsFarAsItFits)
{
    // Too deep for the lines of the cell: shortened to its first folder and
    // its tail.
    std::string deep = "/srv/oven data";
    for (const char* folder : {"line three", "second shift", "week 52", "customer audits", "board family A",
                               "revision 7", "approved by quality", "archive copy", "do not edit"})
        deep += std::string("/") + folder;
    deep += deep + deep + deep;
    struct SCase
    {
        const char* name;
        bool fullPath;
        std::string path;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    const SCase cases[] = {
        {"short path", true, "/data/Morning.vek", {"/data/Morning.vek"}, {}},
        // One word too wide for the cell: lines break where a folder starts.
        {"broken at its folders", true, "/srv/ovendata/linethree/secondshift/week52/customeraudits/boardfamilyA/"
                                           "revision7/approvedbyquality/archivecopy/Morning.vek",
         {"/ovendata /linethree /secondshift", "/Morning.vek"}, {}},
        {"long path", true, deep + "/Morning.vek", {"File: /srv/...", "do not edit/Morning.vek"}, {"customer audits"}},
        {"file name only", false, deep + "/Morning.vek", {"Morning.vek"}, {"/srv/oven data"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        job.options->ShowFullPathInPrintout = c.fullPath ? 1 : 0;
        job.documentFileName = CString(c.path.c_str());
        ExpectTexts(FirstPageText("path.pdf"), c.present, c.absent);
    }
}

// The survey reports head their pages with the run they print: the
// baseline survey report names the compared run and the baseline it was
// compared with, the audit trail the run's file, oven and operator.
TEST_F(PrintFixture, SurveyReportsHeadTheirPagesWithTheRunTheyPrint)
{
    run->SetFilename("/runs/Line 2 survey.vek");
    run->SetOperatorName("A. Jones");
    run->GetOven()->SetManufacturer("Belt maker 12");
    CVekfile* baseline = SmallRun("/runs/Line 2 baseline.vek", false);
    baseline->SetRunType(4);
    ASSERT_EQ(run->AddOverlay(baseline), 0);
    job.installation.baselineSurveyReports = true;
    struct SCase
    {
        const char* name;
        int runType;
        int reportType;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    const SCase cases[] = {
        {"survey run", 5, REPORT_STANDARD, {"Comparison: Line 2 survey", "Baseline Survey Run: Line 2 baseline", "Belt maker 12"}, {}},
        {"baseline run", 4, REPORT_STANDARD, {"Comparison: Line 2 survey", "Belt maker 12"}, {"Baseline Survey Run:"}},
        {"audit trail", 0, REPORT_AUDIT_TRAIL, {"Line 2 survey.vek", "A. Jones", "Belt maker 12"}, {}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        run->SetRunType(c.runType);
        job.options->JobReportType = c.reportType;
        ExpectTexts(FirstPageText("survey_header.pdf"), c.present, c.absent);
    }
}

// "Temperature differences" of the sections: the analysis pane's chart of
// them on the standard report's last page, across the page; nothing without
// the item or without temperature difference results.
TEST_F(PrintFixture, TheTemperatureDifferenceGraphGetsTheLastPage)
{
    CGraph differences;
    differences.resize(800, 500);
    CTSeries line = differences.GetSeries(differences.AddSeries(nullptr, "difference", 0));
    line.SetColor(RGB(0, 0, 255));
    for (int i = 0; i < 600; i += 5)
        line.AddXY(i, 5.0 + (i % 50) / 10.0);
    job.temperatureDifferenceGraph = &differences;
    job.options->JobReportType = REPORT_STANDARD;
    job.options->ItemsToInclude = ITEM_RUN_DETAILS;
    const int pagesBefore = SPlannedJob(job).view.GetPageCount();
    EXPECT_EQ(SPlannedJob(job).view.GetTemperatureDifferenceGraphPage(), 0) << "not asked for";
    job.options->ItemsToInclude = ITEM_RUN_DETAILS | ITEM_TEMPERATURE_DIFFERENCE_GRAPH;
    EXPECT_EQ(SPlannedJob(job).view.GetTemperatureDifferenceGraphPage(), 0) << "no temperature difference results";

    CTemperatureDifferenceAnalysis analysis;
    CResultsSet set;
    set.SetName("Differences");
    set.AddAnalysis(&analysis);
    run->AddResultsSet(set);
    SPlannedJob planned(job);
    ASSERT_EQ(planned.view.GetTemperatureDifferenceGraphPage(), pagesBefore + 1);
    EXPECT_EQ(planned.view.GetPageCount(), pagesBefore + 1);
    planned.Print(planned.view.GetTemperatureDifferenceGraphPage());
    EXPECT_TRUE(planned.view.IsReportComplete());
    int blue = 0;
    for (int y = 0; y < planned.image.height(); ++y)
        for (int x = 0; x < planned.image.width(); ++x) {
            const QColor c = planned.image.pixelColor(x, y);
            blue += c.blue() > 200 && c.red() < 90 && c.green() < 90 ? 1 : 0;
        }
    EXPECT_GT(blue, 50);
    EXPECT_EQ(CPrintManager::PrintToPdf(job, PathIn("differences.pdf")), pagesBefore + 1);
}

// The baseline survey report: its zone averages' caption heads the half
// below the graph, and their table goes there when it fits, else on page 2.
TEST_F(PrintFixture, TheBaselineSurveysTableGoesBesideTheRunDetailsWhenItFits)
{
    run->SetRunType(4);
    job.installation.baselineSurveyReports = true;
    CResultsSet averages;
    averages.SetKind(1);
    averages.SetCategory(6);
    averages.SetName("Zone averages");
    run->AddResultsSet(averages);
    struct SCase
    {
        const char* name;
        int rows;
        int columns;
        bool besideDetails;
    };
    for (const SCase& c : {SCase{"narrow", 6, 3, true}, SCase{"wide", 6, 40, false}}) {
        SCOPED_TRACE(c.name);
        CScopedResultGridBuilder table(kCombinedSetBuilder + 6, [&c](const SResultGridContext& context, int, int, int) {
            return WideGrid(context, c.rows, c.columns);
        });
        SPlannedJob planned(job, true, true);
        const CPrintView& view = planned.view;
        ASSERT_EQ(view.GetReportType(), REPORT_BASELINE_SURVEY);
        const CRect half = view.GetProbePairsRect();
        ASSERT_FALSE(half.IsRectEmpty());
        EXPECT_EQ(half.top, view.GetGraphRect().bottom);
        EXPECT_EQ(half.right, view.GetRunDetailsRect().left);
        EXPECT_EQ(view.GetBaselineFitsOnFirstPage(), c.besideDetails);
        const auto first = view.GetPagination().GetResultsPageRange(1);
        if (c.besideDetails) {
            ASSERT_EQ(first.first, 0);
            const CRect slice = view.GetPagination().GetSlices().front().rect;
            EXPECT_GE(slice.top, half.top + view.GetMetrics().lineHeight / 2) << "below the caption";
            EXPECT_LE(slice.right, half.right);
        } else {
            EXPECT_EQ(first.first, -1) << "page 1 carries no table";
            EXPECT_EQ(view.GetPagination().GetResultsPageRange(2).first, 0);
        }
    }
    ExpectTexts(FirstPageText("baseline.pdf"), {LoadStringText(745)});
}

// The baseline survey report's notes and probe pairs start where the run
// details' rows end, with no empty band between them, also when an operator
// and overlays add rows.
TEST_F(PrintFixture, TheBaselineSurveysNotesFollowTheRunDetailsRows)
{
    run->SetRunType(4);
    job.installation.baselineSurveyReports = true;
    GiveTheRunAProduct(4);
    for (const int overlays : {0, 2}) {
        SCOPED_TRACE(overlays);
        for (int i = run->GetOverlayCount(); i < overlays; ++i)
            run->AddOverlay(
                MakeSampleRun(6, 600, [i](int p, int s) { return SampleOvenReading(p, s, 600) + 20 * (i + 1); }, true)
                    .release(),
                true);
        SPlannedJob planned(job, true, true);
        const CPrintView& view = planned.view;
        ASSERT_EQ(view.GetReportType(), REPORT_BASELINE_SURVEY);
        const CRect details = view.GetRunDetailsRect();
        const int laidOut = view.GetGraphRect().bottom + view.GetPageRect().Height() * 19 / 100;
        EXPECT_LT(details.bottom, laidOut - view.GetMetrics().lineHeight) << "the block ends with its rows";
        EXPECT_EQ(view.GetNotesRect().top, details.bottom);
        EXPECT_EQ(view.GetProbeMapRect().top, details.bottom);
        EXPECT_EQ(view.GetNotesRect().bottom, view.GetProbeMapRect().bottom);
        // Each run's row in the block.
        const std::string text = FirstPageText("baseline_notes.pdf");
        EXPECT_EQ(text.find("Overlay 2") != std::string::npos, overlays == 2) << text;
    }
}

// The run details name the tolerance curves the run is judged against, the
// selected ones only.
TEST_F(PrintFixture, RunDetailsNameTheSelectedToleranceCurves)
{
    CRecipe* recipe = run->GetRecipe();
    ASSERT_NE(recipe, nullptr);
    for (const char* name : {"/curves/Lead free.tcv", "/curves/Spare profile.tcv", "/curves/Tin lead.tcv"}) {
        auto* curve = new CToleranceCurve;
        curve->SetFilename(name);
        recipe->SetToleranceCurveSelected(recipe->AddToleranceCurve(curve), 1);
    }
    recipe->SetToleranceCurveSelected(1, 0);
    ExpectTexts(FirstPageText("curves.pdf"), {"Tolerance curve 1", "Lead free.tcv", "Tolerance curve 3", "Tin lead.tcv"},
                {"Spare profile.tcv"});
}

// An SPC report shows its lamps when its item checks limits: two, or three
// with the forecast or warning limits; the trend's alarm state lights one.
TEST_F(PrintFixture, TrendReportLampsFollowTheItemsLimitCheck)
{
    CSimpleTrendAnalysis trend;
    trend.AddAnalysis(2, 0x1, nullptr, 0, 300, true, nullptr);
    job.run = nullptr;
    job.trend = &trend;
    struct SCase
    {
        const char* name;
        short checkLimits;
        int forecast;
        int limitColumns;
        bool shown;
        int lamps;
    };
    const SCase cases[] = {
        {"no limit check", 0, 0, 2, false, 2},
        {"limits checked", 1, 0, 2, true, 2},
        {"with the forecast", 1, 1, 2, true, 3},
        {"with warning limits", 1, 0, 4, true, 3},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTrendAnalysisParameters* item = trend.GetParameters(0);
        ASSERT_NE(item, nullptr);
        item->m_bCheckLimits = c.checkLimits;
        item->SetLimitDimensions(1, c.limitColumns);
        trend.m_bForecast = c.forecast;
        SPlannedJob planned(job);
        ASSERT_EQ(planned.view.GetReportType(), REPORT_TREND);
        EXPECT_EQ(planned.view.HasPassFailIndicator(), c.shown);
        EXPECT_EQ(planned.view.GetIndicatorLampCount(), c.lamps);
        EXPECT_EQ(planned.view.GetPassFailState(), trend.GetAlarmState());
        if (c.shown) {
            EXPECT_GT(planned.view.GetIndicatorLeft(), 0) << "drawn at the top right";
        }
    }
}

// A ZAV trend heads its pages with the trend, the baseline its search
// follows and the oven, then the stamp.
TEST_F(PrintFixture, AZavTrendHeadsItsPagesWithItsBaselineAndOven)
{
    CSimpleTrendAnalysis trend;
    trend.m_nTrendKind = 1;
    trend.SetPathName("/trends/Zone A.spc");
    trend.SetSearchStringCount(2);
    ASSERT_TRUE(trend.SetSearchString(0, "/runs/Baseline 3.vek"));
    ASSERT_TRUE(trend.SetSearchString(1, "Furnace 2"));
    job.run = nullptr;
    job.trend = &trend;
    ExpectTexts(FirstPageText("zav.pdf"), {"Trend: Zone A", "Baseline 3", "Furnace 2", "Printed"},
                {"Baseline 3.vek"});
}

TEST_F(PrintFixture, TrendAnalysisWithoutRunPrintsTheTrendReport)
{
    CSimpleTrendAnalysis trend;
    job.run = nullptr;
    job.trend = &trend;
    job.documentFileName = "/trends/Line 3.spc";
    job.options->SPCReportTitle = "Weekly SPC";
    SPlannedJob planned(job);
    EXPECT_EQ(planned.view.GetReportType(), REPORT_TREND);
    // A trend without runs has no list of them to print.
    EXPECT_EQ(planned.view.GetItemsToInclude(), job.options->SPCItemsToInclude & ~ITEM_TREND_GRID);
    const std::string path = PathIn("trend.pdf");
    ASSERT_EQ(CPrintManager::PrintToPdf(job, path), 1);
    const std::string text = CommandOutput("pdftotext -layout '" + path + "' - 2>/dev/null");
    EXPECT_NE(text.find("Weekly SPC"), std::string::npos);
    EXPECT_NE(text.find("Line 3.spc"), std::string::npos);
    EXPECT_NE(text.find("Page 1 of 1"), std::string::npos) << "the trend report counts from 1";
}

} // namespace print_view_test

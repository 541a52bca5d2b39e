// The report engine on a large run: 40 probes of 3,600 readings with a
// results set of maximum/minimum, time-at-level and slope and a chart of 40 traces, written to PDF as
// the standard report, and a 20-page report of a long result grid planned,
// drawn and written (at most 2 s, 150 ms a page), and the data listing whose
// every-n-th setting gives 20 pages (the same limits); then a preview page turn,
// one page recorded and painted (at most 100 ms).
//
//   report_bench [--repeat N]
// Prints one bench= line per figure and exits 1 when a limit is missed.
#include "bench/bench_timing.h"

#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/controls/ui/grids/report_grid.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/slope_analysis_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/registry/stored_classes.h"
#include "kalvix/reports/print_options.h"
#include "kalvix/reports/ui/printview/kalvix_preview_view.h"
#include "kalvix/reports/ui/printview/print_manager.h"
#include "kalvix/reports/ui/printview/grids/result_grids_builder.h"
#include "platform/chart/graph.h"
#include "platform/chart/series.h"
#include "platform/ui/dc.h"
#include "platform/ui/message_box.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// These three sizes drive the whole benchmark: probes and samples shape the sample run and the
// chart alike, and the page count sets the length of the long grid, the page floor it is checked
// against and the reading step of the data listing. The text "probes=40 samples=3600" in the
// standard report's line is written out by hand, so it has to follow any change here.
constexpr int kReportBenchProbes = 40;
constexpr int kReportBenchSamples = 3600;
constexpr int kReportBenchPages = 20;

// Only six oven curves are used, so the probe number wraps and an offset of 0.5 per probe keeps
// the traces apart: probe 7 takes curve 1 lowered by 3.5. The integer division stretches 1200 oven
// positions over 3600 samples, so samples 0, 1 and 2 all read position 0 and sample 3599 reads
// position 1199.
double ReportBenchReading(int probe, int sample)
{
    return SampleOvenReading(probe % 6, sample * 1200 / kReportBenchSamples, 1200) - probe * 0.5;
}

// Plans the job's report on a PDF page of the size: its page count and
// result grids.
void PlanReportBenchJob(const SPrintJob& job, int width, int height, int* pages, int* grids)
{
    // The view takes the job first, then the page size, and draws page 1 before the counts are
    // read.
    CPrintView view;
    CPrintManager::SetUpView(view, job);
    view.PreparePrinting();
    SPrintPage page;
    page.width = width;
    page.height = height;
    page.pdf = true;
    view.BeginPrinting(page);
    // The drawing itself is thrown away, so a tiny image is enough; the layout size comes from the
    // page's width and height.
    QImage scratch(64, 64, QImage::Format_RGB32);
    QPainter painter(&scratch);
    CDC dc(&painter);
    view.PrintPage(dc, 1);
    if (pages != nullptr)
        *pages = view.GetPageCount();
    if (grids != nullptr)
        *grids = view.GetResultGridCount();
    view.EndPrinting();
    // The device context lets go of the painter while the painter and its image still exist.
    dc.Detach();
}

} // namespace

// Builds one run and one chart, then times four outputs of the same job in turn: standard PDF,
// long grid, data listing and preview. The job holds pointers to locals, so these must outlive
// every print, and a setting changed through job.options stays in force for the later steps.
int main(int argc, char** argv)
{
    int repeat = 5;
    // The bound keeps argv[i + 1] valid, so a trailing --repeat without a value leaves the default
    // of 5. A value that is not a number gives 0 from atoi and is raised to 1.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--repeat") == 0)
            repeat = std::max(1, std::atoi(argv[i + 1]));
    QApplication application(argc, argv);
    RegisterStoredClasses();
    // Message boxes are answered with OK while this object lives, so an unattended run does not
    // wait for a click.
    kalvix::ui::CScopedMessageBoxHandler quiet([](const kalvix::ui::SMessageBoxRequest&) { return IDOK; });

    CMaximumMinimumAnalysis maxMin;
    maxMin.SetDisplayOptions(new CMaximumMinimumAnalysisDisplayOptions);
    maxMin.SetFlags(0x83);
    std::unique_ptr<CVekfile> run = MakeSampleRun(kReportBenchProbes, kReportBenchSamples, ReportBenchReading, true);
    CTimeAtMeasurementAnalysis timeAt;
    auto* timeAtDisplay = new CTimeAtMeasurementAnalysisDisplayOptions;
    timeAt.SetDisplayOptions(timeAtDisplay);
    auto* levels = new CTimeAtMeasurementAnalysisParameters;
    levels->AddLevel(150.0, 1, -1);
    levels->AddLevel(183.0, 1, -1);
    levels->AddLevel(50.0, 0, -1);
    timeAt.SetParameters(levels);
    // One entry of each display setting is added per level, keeping the display options in step
    // with the three levels above.
    for (int level = 0; level < levels->GetLevelCount(); ++level) {
        timeAtDisplay->AddShowTimeAboveBelow(1);
        timeAtDisplay->AddShowTimeReached(1);
    }
    CSlopeAnalysis slope;
    slope.SetDisplayOptions(new CSlopeAnalysisDisplayOptions);
    slope.SetParameters(new CSlopeAnalysisParameters);
    CResultsSet set;
    set.SetName("Maximum and minimum");
    set.AddAnalysis(&maxMin);
    set.AddAnalysis(&timeAt);
    set.AddAnalysis(&slope);
    run->AddResultsSet(set);
    // The set is fetched back from the run and tied to it before the calculation.
    run->GetResultsSet(0)->SetVekfile(run.get());
    run->CalculateRun(true, false, 99);

    CGraph chart;
    chart.resize(900, 600);
    for (int p = 0; p < kReportBenchProbes; ++p) {
        CTSeries line = chart.GetSeries(chart.AddSeries(nullptr, "probe" + std::to_string(p), 0));
        // Runs from red at probe 0 to (60, 195, 0) at probe 39; the components stay within 0 to
        // 255 only up to probe 51.
        line.SetColor(RGB(255 - p * 5, p * 5, 0));
        for (int i = 0; i < kReportBenchSamples; ++i)
            line.AddXY(i, ReportBenchReading(p, i));
    }

    CGlobalOptions options;
    CUnitsFormatter units;
    // The process id keeps benchmarks running at the same time out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("kalvix_report_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    SPrintJob job;
    job.options = &options.GetPrintOptions();
    job.globalOptions = &options;
    job.units = &units;
    job.run = run.get();
    job.graph = &chart;
    job.documentFileName = "/runs/Bench Run.vek";

    bool ok = true;
    int pages = 0;
    int grids = 0;
    PlanReportBenchJob(job, 7016, 4961, nullptr, &grids);
    // Using &= rather than && means every later figure is still measured and printed after a miss.
    ok &= grids == 3;   // maximum/minimum, time at level, slope
    const std::string standardPath = (folder / "standard.pdf").string();
    const bench::Timing standard =
        bench::Measure(repeat, [&] { pages = CPrintManager::PrintToPdf(job, standardPath); });
    ok &= pages >= 1;
    ok &= bench::Report("report_standard_pdf", "probes=40 samples=3600 grids=" + std::to_string(grids) + " pages=" + std::to_string(pages),
                        standard,
                        2000.0);

    // A long grid: 40 rows of values a page, twenty pages after page 1's graph,
    // on its own (grids of other row counts sharing its band are a case of
    // their own).
    CScopedResultGridBuilder noTimeAtLevel(3, nullptr);
    CScopedResultGridBuilder noSlope(5, nullptr);
    // The three replacements last until main returns, so the preview further down also pages
    // through this long grid.
    CScopedResultGridBuilder longGrid(2, [](const SResultGridContext& context, int, int, int) {
        constexpr int kRowsPerPage = 40;
        // 40 rows on each of 19 pages ask for 760 rows with 8 value columns.
        std::unique_ptr<CReportGrid> grid = MakeResultGrid(context, kRowsPerPage * (kReportBenchPages - 1), 8);
        // Filling starts at row 3, which is labelled #1; its first value is 100 + 0.3 + 1 = 101.3.
        for (int r = 3; r < grid->GetRowCount(); ++r) {
            CString label;
            label.Format("#%d", r - 2);
            grid->SetCellText(r, 0, label, 1, 38);
            for (int c = 1; c <= 8; ++c) {
                CString value;
                value.Format("%.1f", 100.0 + r * 0.1 + c);
                grid->SetCellText(r, c, value, 1, 38);
            }
        }
        SResultGrid entry;
        entry.grid = std::move(grid);
        return entry;
    });
    const std::string longPath = (folder / "long.pdf").string();
    const bench::Timing longReport = bench::Measure(repeat, [&] { pages = CPrintManager::PrintToPdf(job, longPath); });
    ok &= bench::Report("report_long_grid_pdf", "pages=" + std::to_string(pages), longReport, 2000.0);
    // The divisor is at least 1, so a failed print with 0 pages does not divide by zero. At 20
    // pages the 2000 ms total already means 100 ms a page; the 150 ms limit is the stricter one
    // only up to 13 pages.
    const bench::Timing perPage{longReport.median / std::max(pages, 1), longReport.p95 / std::max(pages, 1),
                                longReport.max / std::max(pages, 1)};
    ok &= bench::Report("report_long_grid_per_page", "pages=" + std::to_string(pages), perPage, 150.0);
    // Guards the timing's meaning: a report of fewer than 18 pages would be quick simply because
    // it is short.
    ok &= pages >= kReportBenchPages - 2;

    // The data listing: every n-th reading so that it takes twenty pages.
    job.options->JobReportType = 2;
    // Planned once with every reading, outside the timing, to learn the full page count.
    job.options->ViewDataEveryN = 1;
    int pagesOfEveryReading = 0;
    PlanReportBenchJob(job, 4961, 7016, &pagesOfEveryReading, nullptr);
    // Rounds up so that the listing is thinned to about twenty pages at most: 90 full pages give
    // (90 + 19) / 20 = 5, or roughly 18 pages. The lower bound of 1 covers a plan without pages.
    const int everyN = std::max(1, (pagesOfEveryReading + kReportBenchPages - 1) / kReportBenchPages);
    const std::string dataPath = (folder / "data.pdf").string();
    const bench::Timing data = bench::Measure(repeat, [&] {
        job.options->JobReportType = 2;
        job.options->ViewDataEveryN = everyN;
        pages = CPrintManager::PrintToPdf(job, dataPath);
    });
    ok &= bench::Report("report_view_data_pdf", "every_n=" + std::to_string(everyN) + " pages=" + std::to_string(pages),
                        data, 2000.0);
    const bench::Timing dataPerPage{data.median / std::max(pages, 1), data.p95 / std::max(pages, 1),
                                    data.max / std::max(pages, 1)};
    ok &= bench::Report("report_view_data_per_page", "pages=" + std::to_string(pages), dataPerPage, 150.0);
    // Back to the report type used before the listing, since the preview reads the same options.
    job.options->JobReportType = 0;

    CKalvixPreviewView* preview = CPrintManager::PrintPreview(job, nullptr);
    if (preview == nullptr) {
        std::printf("bench=report_preview_page_turn result=fail\n");
        return 1;
    }
    QImage screen(preview->GetPageArea()->size(), QImage::Format_RGB32);
    int page = 1;
    // Each call moves on one page, beginning with page 2, so n calls end on page n + 1. Capping
    // the count at two less than the page count keeps the turns inside the report: 15 turns by
    // default, ending on page 16.
    const bench::Timing turn = bench::Measure(std::min(repeat * 3, preview->GetPageCount() - 2), [&] {
        preview->SetCurrentPage(++page);
        QPainter painter(&screen);
        preview->PaintPages(painter);
    });
    ok &= bench::Report("report_preview_page_turn", "pages=" + std::to_string(preview->GetPageCount()), turn, 100.0);
    preview->close();
    std::filesystem::remove_all(folder);
    return ok ? 0 : 1;
}

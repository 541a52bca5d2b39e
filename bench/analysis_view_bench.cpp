// The analysis view on a large run: 40 temperature probes x 200,000 readings
// with 9 shown overlays of the same size, through an oven of ten zones, with
// a results set of the usual analyses (maximum/minimum per zone, time above
// a level, slope, rise/fall) calculated. Figures:
//   - analysis_view_rebuild: Rebuild of every tab (the results-set page with
//     its items and grids, the view-data tab), median, under 1 s;
//   - analysis_view_data_scroll: one page of the view-data grid scrolled and
//     repainted, 95th percentile, under 16 ms;
//   - analysis_view_f0_data_run: the F0 data page's item building its
//     derived run (an F0 series per probe of the run and of every overlay),
//     median, under 500 ms. The F0 set is a second results set, so Rebuild
//     makes its results page and its data page too.
//
//   analysis_view_bench [--probes N] [--samples N] [--overlays N] [--repeat N]
// Prints one bench= line per figure and exits 1 when a limit is missed.
#include "bench/bench_timing.h"
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/analysisui/ui/analysis_view.h"
#include "kalvix/analysisui/ui/pages/data_page_items.h"
#include "kalvix/analysisui/ui/pages/data_pages.h"
#include "kalvix/analysisui/ui/pages/view_data_analysis_view_page.h"
#include "kalvix/analysisui/ui/pages/view_data_grid.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/foundation/memory_policy.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/f0_analysis_parameters.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/parameters/rise_fall_analysis_parameters.h"
#include "kalvix/model/parameters/slope_analysis_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/zone_calculation.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/model/run/vekfile.h"

#include <QApplication>
#include <QFont>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kZones = 10;

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Percentile(std::vector<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    const size_t index = std::min(values.size() - 1, static_cast<size_t>(fraction * static_cast<double>(values.size())));
    return values[index];
}

void AddProbes(CVekfile& run, int probes, int samples, int seed)
{
    std::vector<double> values(static_cast<size_t>(samples));
    for (int p = 0; p < probes; ++p) {
        for (int i = 0; i < samples; ++i)
            values[static_cast<size_t>(i)] = 25.0 + 210.0 * std::sin(3.14159 * i / samples) - 0.5 * p - seed;
        auto* probe = new CProbeResult(p + 1);
        probe->SetProbeType(2);
        probe->SetData(values.data(), samples, CMilliseconds(1000), 0);
        run.AddProbeResult(probe);
    }
}

std::unique_ptr<CVekfile> MakeRun(int probes, int samples, int overlays)
{
    auto run = std::make_unique<CVekfile>(0);
    auto* oven = new COven;
    oven->SetOvenTypeCode(1);
    CZone outside;
    outside.SetInsideOven(0);
    oven->AddZone(outside);
    for (int z = 0; z < kZones; ++z) {
        CZone zone;
        zone.SetHeated(1);
        zone.SetDuration(CMilliseconds(samples * 1000LL / (kZones + 1)));
        oven->AddZone(zone);
    }
    oven->AddZone(outside);
    auto* file = new CProcessFile;
    file->SetOven(oven, 0);
    auto* recipe = new CReflowRecipe;
    file->SetRecipe(recipe, 0);
    run->SetProcessFile(file);
    auto* maxMin = new CMaximumMinimumAnalysisParameters;
    CZoneCalculation perZone;
    perZone.SetCalculationType(0);
    maxMin->GetZoneCalculation() = perZone;
    recipe->AddAnalysisParameters(maxMin);
    recipe->AddAnalysisParameters(new CSlopeAnalysisParameters);
    recipe->AddAnalysisParameters(new CTimeAtMeasurementAnalysisParameters);
    recipe->AddAnalysisParameters(new CRiseFallAnalysisParameters);
    auto* f0 = new CF0AnalysisParameters;
    f0->SetDefaultLethalityParameters(1, 10);
    recipe->AddAnalysisParameters(f0);
    const CZoom whole(CMilliseconds(0), CMilliseconds(samples * 1000LL), -1000.0, 1000.0);
    run->SetFullZoom(whole);
    run->SetUserZoom(whole);
    run->SetZoomMode(0);
    AddProbes(*run, probes, samples, 0);
    for (int o = 0; o < overlays; ++o) {
        auto* overlay = new CVekfile(0);
        overlay->SetFullZoom(whole);
        overlay->SetUserZoom(whole);
        AddProbes(*overlay, probes, samples, o + 1);
        run->AddOverlay(overlay);
    }
    return run;
}

} // namespace

int main(int argc, char** argv)
{
    KeepFreedMemory();
    int probes = 40, samples = 200000, overlays = 9, repeat = 5;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--probes"))
            probes = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--samples"))
            samples = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--overlays"))
            overlays = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--repeat"))
            repeat = std::max(1, std::atoi(argv[i + 1]));
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));

    QWidget host;
    host.resize(1600, 900);
    CAnalysisView view;
    CUnitsFormatter units;
    CProbeColors probeColours;
    CLoggerColors loggerColours;
    CViewDataAnalysisParameters viewData;
    view.SetUnitsFormatter(&units);
    view.SetViewDataParameters(&viewData);
    view.SetProbeColors(&probeColours);
    view.SetLoggerColors(&loggerColours);
    view.Create(&host, QRect(0, 0, 1600, 900), 4105);
    view.CreateTabStrip();
    host.show();

    // The run's copies share the display options the analyses own: they go
    // after the run.
    CMaximumMinimumAnalysis maxMin;
    maxMin.SetDisplayOptions(new CMaximumMinimumAnalysisDisplayOptions);
    CTimeAtMeasurementAnalysis timeAt;
    CSlopeAnalysis slope;
    CRiseFallAnalysis riseFall;
    std::unique_ptr<CVekfile> run = MakeRun(probes, samples, overlays);
    CResultsSet set;
    set.SetName("Results");
    for (CAnalysis* analysis : std::initializer_list<CAnalysis*>{&maxMin, &timeAt, &slope, &riseFall})
        set.AddAnalysis(analysis);
    run->AddResultsSet(set);
    CF0Analysis f0;
    f0.SetDisplayOptions(new CF0AnalysisDisplayOptions);
    CResultsSet f0Set;
    f0Set.SetName("F0");
    f0Set.AddAnalysis(&f0);
    run->AddResultsSet(f0Set);
    run->CopyResultsSetsToOverlays();
    run->ResetResultsSets(false, false, 99);
    run->CalculateRun(true, false, 99);

    bool failed = false;
    auto report = [&failed, probes, samples, overlays](const char* name, double ms, double referenceLimit,
                                                       const char* what) {
        const double limit = bench::PassLimit(referenceLimit);
        const bool ok = ms < limit;
        failed = failed || !ok;
        std::printf("bench=%s probes=%d samples=%d overlays=%d %s=%.1f limit_ms=%g result=%s\n", name, probes,
                    samples, overlays, what, ms, limit, ok ? "pass" : "fail");
        std::fflush(stdout);
    };

    view.SetRun(run.get(), 0);
    std::vector<double> rebuilds;
    for (int i = 0; i < repeat; ++i) {
        const Clock::time_point start = Clock::now();
        view.Rebuild(1);
        QCoreApplication::processEvents();
        rebuilds.push_back(MsSince(start));
    }
    report("analysis_view_rebuild", Percentile(rebuilds, 0.5), 1000.0, "median_ms");

    // The view-data tab shown, its grid scrolled a page at a time.
    view.ShowPage(view.GetViewDataPageIndex(), 0);
    QCoreApplication::processEvents();
    CViewDataGrid* grid = view.GetViewDataPage() != nullptr ? view.GetViewDataPage()->GetViewDataGrid() : nullptr;
    std::vector<double> paints;
    for (int i = 0; grid != nullptr && i < 100; ++i) {
        const Clock::time_point start = Clock::now();
        grid->OnVScroll(3, 0);
        grid->repaint();
        paints.push_back(MsSince(start));
    }
    if (paints.empty()) {
        std::printf("bench=analysis_view_data_scroll result=fail reason=no_grid\n");
        failed = true;
    } else {
        report("analysis_view_data_scroll", Percentile(paints, 0.95), 16.0, "p95_ms");
    }
    // The F0 data page's item builds its derived run again.
    CAnalysisDataPageItem* item = nullptr;
    if (auto* page = dynamic_cast<CAnalysisDataPage*>(view.GetF0DataPage()))
        item = page->GetDataItem();
    std::vector<double> builds;
    for (int i = 0; item != nullptr && i < repeat; ++i) {
        const Clock::time_point start = Clock::now();
        std::unique_ptr<CVekfile> derived(item->BuildDataRun(run.get(), 10));
        builds.push_back(MsSince(start));
        if (derived->GetProbeCount() != probes) {
            std::printf("bench=analysis_view_f0_data_run result=fail reason=probes_%d\n", derived->GetProbeCount());
            failed = true;
        }
    }
    if (builds.empty()) {
        std::printf("bench=analysis_view_f0_data_run result=fail reason=no_f0_data_page\n");
        failed = true;
    } else {
        report("analysis_view_f0_data_run", Percentile(builds, 0.5), 500.0, "median_ms");
    }
    view.DestroyPages();
    view.SetRun(nullptr, 0);
    return failed ? 1 : 0;
}

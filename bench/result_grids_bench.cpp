// The result grids on a large run: 40 temperature probes with 9 shown
// overlays of 40 probes each, the maximum/minimum grid per zone of an oven of
// ten zones and the reflow results-set grid, each built (FillGrid) and
// refreshed in place (UpdateValues) several times in an analysis view.
// FillGrid's median must stay under 300 ms and UpdateValues' under 60 ms.
// Then the furnace-survey grid with its results table for 40 probes over a
// two-hour window at one reading a second (7,201 rows): under 1 s.
//
//   result_grids_bench [--probes N] [--overlays N] [--repeat N]
// Prints one bench= line per figure and exits 1 when a limit is missed.
#include "bench/bench_timing.h"
#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/analysisui/ui/analysis_view.h"
#include "kalvix/analysisui/ui/analysis_view_page_item.h"
#include "kalvix/analysisui/ui/result_grids/analysis_grid.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/foundation/memory_policy.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/parameters/rise_fall_analysis_parameters.h"
#include "kalvix/model/parameters/slope_analysis_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/profile_zone.h"
#include "kalvix/model/process/zone_calculation.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "kalvix/model/survey/furnace_survey_set_point.h"
#include "kalvix/options/global_options.h"
#include "grid/grid.h"
#include "kalvix/foundation/degrees_c.h"

#include <QApplication>
#include <QFont>
#include <QWidget>

#include <algorithm>
#include <time.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Synthetic runs are built in memory and handed one after another to a single CAnalysisView, and
// the grid that the view makes for them is timed. MakeRun supplies the run and overlays for the
// first two cases, and main attaches the results set, calculates it and passes the run to Measure.
// The survey case builds its own run and times its grid inside main. The view outlives the runs,
// so a case must destroy the pages and detach its run before that run is deleted. A missed limit
// sets one shared flag, which becomes the exit code.
constexpr int kSamples = 600;
constexpr int kZones = 10;

// Sorts its own copy, so the caller's list keeps its order. With an even count it returns the
// upper of the two middle values: five values give index 2, two give index 1, the larger. The list
// must not be empty, since index 0 would then be read past its end.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The processor time of this thread, as grid_bench measures: what a fill
// costs whatever else the machine runs.
double ThreadCpuMs()
{
    // The clock counts only this thread: time spent waiting, or work done on other threads, does
    // not show in the figure. 2 s and 500,000 ns come out as 2000.5 ms.
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void AddProbes(CVekfile& run, int probes, int seed)
{
    std::vector<double> values(kSamples);
    for (int p = 0; p < probes; ++p) {
        for (int i = 0; i < kSamples; ++i)
            values[static_cast<size_t>(i)] = 25.0 + 210.0 * std::sin(3.14159 * i / kSamples) - 0.5 * p - seed;
        // Probe numbers start at 1 while the loop index, which also sets the offset of the
        // readings, starts at 0.
        auto* probe = new CProbeResult(p + 1);
        probe->SetProbeType(2);
        probe->SetData(values.data(), kSamples, CMilliseconds(1000), 0);
        run.AddProbeResult(probe);
    }
}

std::unique_ptr<CVekfile> MakeRun(int probes, int overlays)
{
    auto run = std::make_unique<CVekfile>(0);
    auto* oven = new COven;
    oven->SetOvenTypeCode(1);
    // The same unheated outside zone is added before and after the heated ones, so the oven
    // receives twelve zones for kZones = 10.
    CZone outside;
    outside.SetInsideOven(0);
    oven->AddZone(outside);
    for (int z = 0; z < kZones; ++z) {
        CZone zone;
        zone.SetHeated(1);
        // Integer division gives 600,000 / 11 = 54,545 ms a zone. Ten zones take 545,450 ms, so
        // the heated part ends about one zone's length before the readings do.
        zone.SetDuration(CMilliseconds(kSamples * 1000LL / (kZones + 1)));
        oven->AddZone(zone);
    }
    oven->AddZone(outside);
    auto* file = new CProcessFile;
    file->SetOven(oven, 0);
    auto* recipe = new CReflowRecipe;
    file->SetRecipe(recipe, 0);
    run->SetProcessFile(file);
    for (int z = 0; z < 4; ++z) {
        // The four passes give the number pairs 1-2, 3-4, 5-6 and 7-8, and the last argument is 1
        // for the first two zones and 0 for the others.
        CProfileZone zone(CString(), 2 * z + 1, 2 * z + 2, z < 2 ? 1 : 0);
        recipe->AddProfileZone(&zone);
    }
    auto* maxMin = new CMaximumMinimumAnalysisParameters;
    CZoneCalculation perZone;
    perZone.SetCalculationType(0);
    maxMin->GetZoneCalculation() = perZone;
    recipe->AddAnalysisParameters(maxMin);
    recipe->AddAnalysisParameters(new CSlopeAnalysisParameters);
    recipe->AddAnalysisParameters(new CTimeAtMeasurementAnalysisParameters);
    recipe->AddAnalysisParameters(new CRiseFallAnalysisParameters);
    // One zoom serves the run and its overlays, so they cover the same 600 s. The value range is
    // far wider than the readings, which at the default sizes lie between about -3.5 and 235.
    const CZoom whole(CMilliseconds(0), CMilliseconds(kSamples * 1000LL), -1000.0, 1000.0);
    run->SetFullZoom(whole);
    run->SetUserZoom(whole);
    run->SetZoomMode(0);
    AddProbes(*run, probes, 0);
    for (int o = 0; o < overlays; ++o) {
        auto* overlay = new CVekfile(0);
        overlay->SetFullZoom(whole);
        overlay->SetUserZoom(whole);
        // Seed 0 belongs to the main run, so overlays start at 1. With nine of them the curves lie
        // 1 to 9 degrees below the main run's, and no two overlays have the same readings.
        AddProbes(*overlay, probes, o + 1);
        run->AddOverlay(overlay);
    }
    return run;
}

// Times are in milliseconds. A figure left at its zeros means that no grid was found, which report
// recognises by the row count.
struct SFigure
{
    double fill = 0.0;
    double update = 0.0;
    int rows = 0;
    int cols = 0;
};

// Attaches the run first, because the last page and its first item are looked up for that run. The
// view still refers to the run on return, so the caller has to detach it. repeat must be at least
// 1, or Median would get an empty list.
SFigure Measure(CAnalysisView& view, CVekfile* run, int repeat)
{
    SFigure figure;
    view.SetRun(run, 0);
    CAnalysisViewPage* page = view.GetPage(view.GetPageCount() - 1);
    CAnalysisGrid* grid = page != nullptr && page->GetItem(0) != nullptr ? page->GetItem(0)->GetGrid() : nullptr;
    if (grid == nullptr)
        return figure;
    std::vector<double> fills, updates;
    // Fill and update alternate, so every timed update works on a grid that has just been filled
    // in full.
    for (int i = 0; i < repeat; ++i) {
        double start = ThreadCpuMs();
        grid->FillGrid();
        fills.push_back(ThreadCpuMs() - start);
        start = ThreadCpuMs();
        grid->UpdateValues();
        updates.push_back(ThreadCpuMs() - start);
    }
    figure.fill = Median(fills);
    figure.update = Median(updates);
    figure.rows = grid->GetRowCount();
    figure.cols = grid->GetColCount();
    return figure;
}

} // namespace

int main(int argc, char** argv)
{
    KeepFreedMemory();
    int probes = 40, overlays = 9, repeat = 5;
    // Arguments are read in pairs. An unknown name is skipped together with its value, and a last
    // name without a value is ignored. A repeat of 0 is raised to 1, which keeps the lists of
    // timings from being empty.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--probes"))
            probes = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--overlays"))
            overlays = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--repeat"))
            repeat = std::max(1, std::atoi(argv[i + 1]));
    }
    // Has to happen before the QApplication is constructed, since that is when Qt picks its
    // platform plugin. A platform already set in the environment is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A count of 1 shows Qt only the program name and keeps the bench's own options from it.
    // QApplication holds a reference to this variable, so it must live as long as app.
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    // The grids as the program shows them by default: banded.
    {
        const CGlobalOptions defaults;
        if (defaults.GetNewGridTheme())
            CGXGrid::SetupTheme(1, defaults.GetGridShadedColor(), defaults.GetGridLineColor());
    }

    QWidget host;
    host.resize(1600, 900);
    CAnalysisView view;
    view.Create(&host, QRect(0, 0, 1600, 900), 4105);
    CUnitsFormatter units;
    CProbeColors probeColours;
    CLoggerColors loggerColours;
    view.SetUnitsFormatter(&units);
    view.SetProbeColors(&probeColours);
    view.SetLoggerColors(&loggerColours);
    view.CreateTabStrip();

    bool failed = false;
    const double fillLimit = bench::PassLimit(300.0), updateLimit = bench::PassLimit(60.0);
    auto report = [&](const char* name, const SFigure& figure) {
        // The row check is needed because a missing grid reports 0 ms, which would pass both time
        // limits. A time equal to its limit already fails.
        const bool ok = figure.rows > 0 && figure.fill < fillLimit && figure.update < updateLimit;
        failed = failed || !ok;
        std::printf("bench=%s probes=%d overlays=%d rows=%d cols=%d fill_median_ms=%.1f update_median_ms=%.1f "
                    "fill_limit_ms=%.0f update_limit_ms=%.1f result=%s\n",
                    name, probes, overlays, figure.rows, figure.cols, figure.fill, figure.update, fillLimit,
                    updateLimit, ok ? "pass" : "fail");
    };

    {
        // The run's copies share the display options the analysis owns: it
        // goes after the run.
        CMaximumMinimumAnalysis analysis;
        analysis.SetDisplayOptions(new CMaximumMinimumAnalysisDisplayOptions);
        std::unique_ptr<CVekfile> run = MakeRun(probes, overlays);
        CResultsSet set;
        set.AddAnalysis(&analysis);
        run->AddResultsSet(set);
        // Comes after AddResultsSet, so that the run has a set to hand on, and before the reset
        // and the calculation.
        run->CopyResultsSetsToOverlays();
        run->ResetResultsSets(false, false, 99);
        run->CalculateRun(true, false, 99);
        report("result_grid_max_min_zones", Measure(view, run.get(), repeat));
        // The view lives on into the next case, while the run is deleted at the end of this block,
        // so the pages and the pointer to the run go first.
        view.DestroyPages();
        view.SetRun(nullptr, 0);
    }
    {
        // Declared before the run, so the run is destroyed first and the set after it.
        CResultsSet set;
        std::unique_ptr<CVekfile> run = MakeRun(probes, overlays);
        set.SetCategory(1);
        set.SetKind(1);
        auto* options = new CReflowAnalysisDisplayOptions;
        // This count has to agree with the four profile zones MakeRun puts in the recipe and with
        // the four passes of the loop below.
        options->SetProfileZoneCount(4);
        set.SetDisplayOptions(options, 1);
        // Adds an entry/exit and a slope analysis per profile zone, eight in all. The four added
        // after the loop bring the set to twelve.
        for (int z = 0; z < 4; ++z) {
            CEntryExitAnalysis entryExit;
            set.AddAnalysis(&entryExit);
            CSlopeAnalysis slope;
            set.AddAnalysis(&slope);
        }
        CMaximumMinimumAnalysis maxMin;
        set.AddAnalysis(&maxMin);
        CTimeAtMeasurementAnalysis timeAt;
        set.AddAnalysis(&timeAt);
        CSlopeAnalysis profileSlope;
        // The set holds five slope analyses of the same class; the name marks this one off from
        // the four added per zone.
        profileSlope.SetName("REFLOW_SLOPE_ANALYSIS");
        set.AddAnalysis(&profileSlope);
        CRiseFallAnalysis riseFall;
        set.AddAnalysis(&riseFall);
        run->AddResultsSet(set);
        run->CopyResultsSetsToOverlays();
        run->ResetResultsSets(false, false, 99);
        run->CalculateRun(true, false, 99);
        report("result_grid_reflow_set", Measure(view, run.get(), repeat));
        view.DestroyPages();
        view.SetRun(nullptr, 0);
    }
    {
        // The survey: 40 probes, two hours and a minute at 1 s.
        constexpr int kSurveySamples = 7260;
        CFurnaceSurveyAnalysis analysis;
        analysis.SetDisplayOptions(new CFurnaceSurveyAnalysisDisplayOptions);
        auto run = std::make_unique<CVekfile>(0);
        auto* file = new CProcessFile;
        auto* oven = new COven;
        oven->SetOvenTypeCode(1);
        file->SetOven(oven, 0);
        auto* recipe = new CReflowRecipe;
        file->SetRecipe(recipe, 0);
        run->SetProcessFile(file);
        auto* parameters = new CFurnaceSurveyAnalysisParameters;
        CFurnaceSurveyAnalysisSetPoint point;
        // The tolerances are offsets from the set point, so the band runs from 231 to 239. The
        // readings below swing between 230 and 240 and so leave it on both sides, about every 628
        // s, with each probe shifted in phase.
        point.SetSetPointTemperature(CDegreesC(235.0, kUnitCelsius));
        point.SetLowerTolerance(CDegreesC(-4.0, kUnitCelsius));
        point.SetUpperTolerance(CDegreesC(4.0, kUnitCelsius));
        point.SetStartTime(CMilliseconds(0));
        // The readings go on for a minute past this end, so the window closes inside the data.
        point.SetEndTime(CMilliseconds(7200000));
        parameters->AddSetPoint(point);
        recipe->AddAnalysisParameters(parameters);
        std::vector<double> values(kSurveySamples);
        for (int p = 0; p < probes; ++p) {
            for (int i = 0; i < kSurveySamples; ++i)
                values[static_cast<size_t>(i)] = 235.0 + 5.0 * std::sin(0.01 * i + p);
            auto* probe = new CProbeResult(p + 1);
            probe->SetProbeType(2);
            probe->SetData(values.data(), kSurveySamples, CMilliseconds(1000), 0);
            run->AddProbeResult(probe);
        }
        const CZoom whole(CMilliseconds(0), CMilliseconds(kSurveySamples * 1000LL), -1000.0, 1000.0);
        run->SetFullZoom(whole);
        run->SetUserZoom(whole);
        CResultsSet set;
        set.AddAnalysis(&analysis);
        run->AddResultsSet(set);
        run->ResetResultsSets(false, false, 99);
        view.SetRun(run.get(), 0);
        CAnalysisViewPage* page = view.GetPage(view.GetPageCount() - 1);
        CAnalysisGrid* grid = page != nullptr && page->GetItem(0) != nullptr ? page->GetItem(0)->GetGrid() : nullptr;
        std::vector<double> fills;
        // Half the repeats are used, at least one: 5 gives two fills, of which Median returns the
        // slower. Without a grid the loop does not run and fills stays empty. Only FillGrid is
        // timed here, not UpdateValues.
        for (int i = 0; grid != nullptr && i < std::max(1, repeat / 2); ++i) {
            const double start = ThreadCpuMs();
            grid->FillGrid();
            fills.push_back(ThreadCpuMs() - start);
        }
        const int rows = grid != nullptr ? grid->GetRowCount() : 0;
        const double fill = fills.empty() ? 0.0 : Median(fills);
        const double limit = bench::PassLimit(1000.0);
        // Both ends of the window count, so 7,200 steps of one second need 7,201 rows. A table
        // with fewer fails however fast it was filled, and so does a missing grid with its 0 rows.
        const bool ok = rows > 7200 && fill < limit;
        failed = failed || !ok;
        std::printf("bench=result_grid_furnace_table probes=%d rows=%d fill_median_ms=%.1f fill_limit_ms=%.0f result=%s\n",
                    probes, rows, fill, limit, ok ? "pass" : "fail");
        view.DestroyPages();
        view.SetRun(nullptr, 0);
    }
    return failed ? 1 : 0;
}

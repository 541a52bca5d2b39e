// The bake chart window's costs on a large bake chart: a run and four shown
// overlays of 40 temperature probes each, 200 iso-cure levels, calculated
// once; then the window's Refresh, UpdateLines (every line rebuilt) and one
// render of the chart. One line per measurement:
//   bench=<name> <key>=<value>... median_ms=<m> p95_ms=<p> max_ms=<x> limit_ms=<l> result=<pass|fail>
// Exits 1 when a limit is missed. Runs offscreen.
#include "bench/bench_timing.h"
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/memory_policy.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/views/bake_chart_graph.h"
#include "kalvix/model/parameters/bake_chart_analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/chart/graph.h"

#include <QApplication>
#include <QRect>
#include <QWidget>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

using bench::Measure;
using bench::Report;
using bench::Timing;

namespace {

// The keys string in main spells out runs=5, probes=40 and levels=200 as text, so changing this
// count, the overlay loop or the set-point loop means changing that string too.
constexpr int kBakeBenchProbes = 40;
// With one reading every 1000 ms this gives 3,600,000 ms, the span that main also uses for the
// oven and the zoom.
constexpr int kBakeBenchSamples = 3600;

// Builds half a sine wave that starts at 25 and peaks midway at 245 - number - 3 * run. Probe 1 of
// the base run peaks at 244, probe 40 of the last overlay at 193, so no two probes of one run
// share a curve. The result is a raw pointer that the caller hands to AddProbeResult.
CProbeResult* BakeBenchTrace(int number, int run)
{
    std::vector<double> values(kBakeBenchSamples);
    for (int i = 0; i < kBakeBenchSamples; ++i)
        values[static_cast<size_t>(i)] =
            25.0 + (220.0 - number - 3.0 * run) * std::sin(3.14159 * i / kBakeBenchSamples);
    auto* probe = new CProbeResult(number);
    probe->SetMeasurementType(0);
    probe->SetProbeType(2);
    probe->SetData(values.data(), kBakeBenchSamples, CMilliseconds(1000), 0);
    return probe;
}

} // namespace

int main(int argc, char** argv)
{
    KeepFreedMemory();
    // Must come before QApplication, which picks its platform when constructed. A value already in
    // the environment is kept.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    // Measure adds one untimed warm-up to these. With seven samples the median is the fourth, and
    // the 95th percentile index is ceil(6.65) - 1 = 6, the last one, so p95_ms equals max_ms.
    constexpr int kRuns = 7;

    auto run = std::make_unique<CVekfile>(0);
    auto* file = new CProcessFile;
    // A batch oven of four heated zones over the run.
    file->SetOven(MakeSampleOven(kBakeBenchSamples * 1000LL, 5), 0);
    auto* recipe = new CReflowRecipe;
    file->SetRecipe(recipe, 0);
    run->SetProcessFile(file);
    const CZoom whole(CMilliseconds(0), CMilliseconds(kBakeBenchSamples * 1000LL), -1000.0, 1000.0);
    run->SetFullZoom(whole);
    run->SetUserZoom(whole);
    run->SetZoomMode(0);
    for (int n = 1; n <= kBakeBenchProbes; ++n)
        run->AddProbeResult(BakeBenchTrace(n, 0));
    // The overlays reuse probe numbers 1 to 40, and o + 1 lowers each one's peaks by a further 3
    // degrees.
    for (int o = 0; o < 4; ++o) {
        auto* overlay = new CVekfile(0);
        overlay->SetFullZoom(whole);
        overlay->SetUserZoom(whole);
        for (int n = 1; n <= kBakeBenchProbes; ++n)
            overlay->AddProbeResult(BakeBenchTrace(n, o + 1));
        run->AddOverlay(overlay);
    }
    auto* parameters = new CBakeChartAnalysisParameters;
    CBakeChartCalculationParameters levels;
    levels.SetCalculationType(CBakeChartCalculationParameters::kSetPoints);
    // Cleared first so that the loop below leaves exactly 200 levels, whatever the object starts
    // with.
    levels.RemoveAllSetPoints();
    // Levels run from 30 to 229 in steps of one degree. The higher ones lie above the peaks of
    // many probes: 229 is reached only by probes 1 to 16 of the base run and by fewer in each
    // overlay.
    for (int i = 0; i < 200; ++i)
        levels.AddSetPoint(CDegreesC(30.0 + i, kUnitCelsius));
    parameters->SetCalculationParameters(levels);
    parameters->GetZoneCalculation().SetCalculationType(1);
    recipe->AddAnalysisParameters(parameters);
    CResultsSet set;
    auto* analysis = new CBakeChartAnalysis;
    analysis->SetFlags(3);
    auto* options = new CBakeChartAnalysisDisplayOptions;
    options->SetGridOrientation(0);
    analysis->SetDisplayOptions(options);
    set.AddAnalysis(analysis);
    run->AddResultsSet(set);
    run->m_bShowBaseRun = 1;
    // The overlays and the results set have to be on the run by now, or there is nothing to copy
    // or nowhere to copy it. The calculation then finishes before the chart is made, so it is in
    // none of the figures.
    run->CopyResultsSetsToOverlays();
    run->ResetResultsSets(false, false, 99);
    run->CalculateRun(true, false, 99);

    CUnitsFormatter units;
    CProbeColors colours;
    QWidget parent;
    parent.resize(1000, 600);
    // Declared after the run, units, colours and parent it is given pointers to, so it is
    // destroyed before them.
    CBakeChartGraph graph;
    graph.Units = &units;
    graph.ProbeColours = &colours;
    graph.LegendVisible = 1;
    graph.Create(&parent, QRect(0, 0, 1000, 600), 33897);
    graph.SetRun(run.get());
    // An untimed first pass, so that the line count read below is that of a filled chart.
    graph.Refresh();
    graph.UpdateLines(0);

    // A chart without lines would draw quickly and meet every limit, so an empty one fails from
    // the start.
    bool pass = graph.GetLineCount() > 0;
    const std::string keys = "runs=5 probes=40 levels=200 lines=" + std::to_string(graph.GetLineCount());
    // The &= operator does not short-circuit, so later measurements still run and print after a
    // miss. Report scales the 300 ms itself: a one-pass time of 7.4 ms against the reference 3.7
    // gives a limit of 600 ms.
    pass &= Report("bake_chart_refresh", keys, Measure(kRuns, [&] { graph.Refresh(); }), 300);
    pass &= Report("bake_chart_update_lines", keys, Measure(kRuns, [&] { graph.UpdateLines(0); }), 300);
    pass &= Report("bake_chart_render", keys, Measure(kRuns, [&] {
                       graph.GetChart()->Repaint();
                       graph.GetChart()->GetPicture();
                   }),
                   300);
    return pass ? 0 : 1;
}

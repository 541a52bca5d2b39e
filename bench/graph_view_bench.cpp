// Speed of the main graph view: the redraw hint and first paint of a run of
// 40 probes x 200,000 readings with 9 overlays at 1920 x 1080 (limit
// 1.5 s); a rubber-band zoom with its repaint (limit 100 ms), both where
// the traces are filled on five threads or more (with fewer,
// bench::SharedByThreads); and a live run
// of 8 loggers x 20 probes, one packet a second each for an hour, where
// every hint-driven update with its repaint stays under 20 ms (p95).
//
// Lines as the other benchmarks print them:
//   bench=<name> ... ms=<time> limit=<ms> result=<pass|fail>
// Options: --probes N (40), --samples N (200000), --overlays N (9),
// --seconds N (3600, the live run's length). GV_BENCH_SPLIT=1 prints the
// hint's and the picture's share; GV_BENCH_ZOOMS=N zooms N more times (for
// a profiler).
#include "bench/bench_timing.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/foundation/worker_pool.h"
#include "kalvix/foundation/view_hints.h"
#include "kalvix/graph/ui/views/graph_view.h"
#include "kalvix/logger/measurements.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "platform/chart/graph.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The limit in milliseconds on the machine the limits were set on.
void Print(const char* name, const std::string& keys, double ms, double referenceLimit)
{
    const double limit = bench::PassLimit(referenceLimit);
    std::printf("bench=%s %sbasis=ms ratio_basis=%.1f ms=%.1f ratio_one_pass=0 limit=%g result=%s\n", name,
                keys.c_str(), ms, ms, limit, ms <= limit ? "pass" : "fail");
    std::fflush(stdout);
}

std::unique_ptr<CVekfile> MakeRun(int probes, int samples, double shift)
{
    return MakeSampleRun(probes, samples, [samples, shift](int p, int i) {
        return 25.0 + shift + 200.0 * std::sin(3.14159 * i / samples) + 0.01 * p + (i % 7) * 0.1;
    }, true);
}

// The view over a run, its own options and units.
struct CBenchView
{
    CGlobalOptions options{kFamilyOven};
    CUnitsFormatter formatter;
    CVekfile* run = nullptr;
    CGraphView view;
    CBenchView(int width, int height)
    {
        SGraphViewContext context;
        context.globalOptions = &options;
        context.unitsFormatter = &formatter;
        context.run = [this] { return run; };
        view.SetContext(context);
        view.Create("Bench");
        view.resize(width, height);
    }
    // The hint, then the chart drawn as a paint draws it.
    void Update(int hint, DWORD flags = 0)
    {
        const Clock::time_point a = Clock::now();
        view.OnUpdate(hint, flags);
        const double hintMs = MsSince(a);
        const Clock::time_point b = Clock::now();
        if (CGraph* chart = view.GetVisibleChart())
            chart->GetPicture();
        if (std::getenv("GV_BENCH_SPLIT"))
            std::fprintf(stderr, "hint %d: %.1f ms, picture %.1f ms\n", hint, hintMs, MsSince(b));
    }
};

} // namespace

int main(int argc, char** argv)
{
    int probes = 40;
    int samples = 200000;
    int overlays = 9;
    int seconds = 3600;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--probes") == 0)
            probes = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--samples") == 0)
            samples = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--overlays") == 0)
            overlays = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--seconds") == 0)
            seconds = std::atoi(argv[i + 1]);
    }
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    int qtArgc = 1;
    char name[] = "graph_view_bench";
    char* qtArgv[] = {name, nullptr};
    QApplication application(qtArgc, qtArgv);
    std::setlocale(LC_NUMERIC, "C");

    // 1. The large run with its overlays: the redraw hint and first paint.
    std::unique_ptr<CVekfile> large = MakeRun(probes, samples, 0.0);
    for (int k = 0; k < overlays; ++k)
        large->AddOverlay(MakeRun(probes, samples, 2.0 * (k + 1)).release());
    large->UpdateFullZoom(0, 0, true, true);
    large->SetUserZoom(large->GetFullZoom());
    large->SetZoomMode(0);
    {
        CBenchView bench(1920, 1080);
        bench.run = large.get();
        const Clock::time_point start = Clock::now();
        bench.Update(kHintRedraw);
        const double first = MsSince(start);
        const int threads = CWorkerPool::GetThreadLimit();
        const std::string keys = "probes=" + std::to_string(probes) + " samples=" + std::to_string(samples) +
                                 " overlays=" + std::to_string(overlays) + " threads=" + std::to_string(threads) + " ";
        Print("graph_view_first_paint", keys, first, bench::SharedByThreads(1500.0, threads));

        // 2. A rubber band over the middle third, then its repaint.
        CGraph* chart = bench.view.GetProfileChart();
        const CRect plot = chart->GetPlotRect();
        const Clock::time_point zoom = Clock::now();
        const long renders = chart->GetRenderCount();
        chart->ChartMouseDown(1, 0, plot.left + plot.Width() / 3, plot.top + 10);
        chart->ChartMouseMove(0, plot.left + 2 * plot.Width() / 3, plot.bottom - 10);
        chart->ChartMouseUp(1, 0, plot.left + 2 * plot.Width() / 3, plot.bottom - 10);
        if (std::getenv("GV_BENCH_SPLIT"))
            std::fprintf(stderr, "zoom: %.1f ms, %ld renders before the hint\n", MsSince(zoom), chart->GetRenderCount() - renders);
        bench.Update(kHintZoomChanged);
        Print("graph_view_rubber_band_zoom", keys, MsSince(zoom), bench::SharedByThreads(100.0, threads));
        // For a profiler: zooms in and out again as often as asked.
        for (int again = std::getenv("GV_BENCH_ZOOMS") ? std::atoi(std::getenv("GV_BENCH_ZOOMS")) : 0; again > 0; --again) {
            chart->GetAxis(atBottom).SetMinMax(0, 1000.0 * samples * (again % 2 ? 0.5 : 0.25));
            chart->Repaint();
            chart->GetPicture();
        }
    }
    large.reset();

    // 3. A live run of 8 loggers x 20 probes growing a reading a second.
    std::unique_ptr<CVekfile> live = MakeRun(20, 1, 0.0);
    for (int k = 0; k < 7; ++k)
        live->AddOverlay(MakeRun(20, 1, 1.0 * (k + 1)).release());
    CBenchView bench(1920, 1080);
    bench.run = live.get();
    bench.Update(kHintAdded, kHintFlagSessionReset);
    bench.Update(kHintRedraw);
    std::vector<double> times;
    times.reserve(static_cast<size_t>(seconds));
    for (int s = 1; s < seconds; ++s) {
        for (int k = -1; k < 7; ++k) {
            CVekfile* logger = k < 0 ? live.get() : live->GetOverlay(k);
            for (int p = 0; p < logger->GetProbeCount(); ++p)
                if (CMeasurements* values = logger->GetProbeResult(p)->GetMeasurements())
                    values->AddValue(25.0 + 150.0 * std::sin(s / 900.0) + p * 0.1 + k);
        }
        const Clock::time_point start = Clock::now();
        bench.Update(kHintLiveRunChanged);
        times.push_back(MsSince(start));
    }
    std::sort(times.begin(), times.end());
    const double p95 = times.empty() ? 0.0 : times[static_cast<size_t>(0.95 * (times.size() - 1))];
    Print("graph_view_live_update_p95", "loggers=8 probes=20 seconds=" + std::to_string(seconds) + " ", p95, 20.0);
    return 0;
}

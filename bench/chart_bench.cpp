// Chart redraw benchmark: full redraws of many long traces, a zoomed redraw
// and the growth of the redraw time with the point count. One line per
// measurement:
//   bench=<name> <key>=<value>... median_ms=<m> p95_ms=<p> max_ms=<x> limit_ms=<l> result=<pass|fail>
// Exits 1 when a limit is missed. Runs offscreen.
#include "bench/bench_timing.h"
#include "kalvix/foundation/memory_policy.h"
#include "platform/chart/graph.h"
#include "platform/chart/graph_plugin.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Separate from bench::Timing, as is the Report below from bench::Report: that one scales its
// limit itself, while this one takes it as final and accepts zero for no limit.
struct Timing
{
    double median, p95, max;
};

// Redraws the whole chart `runs` times.
Timing TimeRedraws(CGraph& graph, int runs)
{
    std::vector<double> ms;
    graph.Repaint();
    graph.GetPicture();   // warm-up
    for (int i = 0; i < runs; ++i) {
        // Called before the clock starts, so a sample holds GetPicture alone.
        graph.Repaint();
        const auto start = std::chrono::steady_clock::now();
        graph.GetPicture();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    // For nine runs the index is ceil(8.55) - 1 = 8, the slowest sample, so p95 equals the
    // maximum. At least one run is needed, as an empty list has no last element.
    const size_t p95 = std::min(ms.size() - 1, static_cast<size_t>(std::ceil(ms.size() * 0.95)) - 1);
    return {ms[ms.size() / 2], ms[p95], ms.back()};
}

// The owner must already be attached to the graph, since the index it returns is looked up there.
// The data is the same on every run of the program.
void FillChart(CGraph& graph, CGraphPlugin& owner, int seriesCount, int points, long seriesClass)
{
    std::vector<double> xs(points), ys(points);
    for (int s = 0; s < seriesCount; ++s) {
        const long index = owner.PiAddSeries("Probe" + std::to_string(s + 1), seriesClass);
        CTSeries series = graph.GetSeries(index);
        // A fixed seed per series gives each trace its own noise, yet repeatable figures.
        uint32_t seed = 1234567u + s;
        for (int i = 0; i < points; ++i) {
            // Relies on unsigned 32-bit wrap-around, which is well defined.
            seed = seed * 1664525u + 1013904223u;
            // With 200,000 points the axis runs from 0 to 199,999,000, so the zoom window in main,
            // 2,000,000 wide, shows about 2000 points of each trace.
            xs[i] = i * 1000.0;
            // Noise of 0 to 1.98 in steps of 0.02 on a half sine wave, with each series one unit
            // above the last.
            ys[i] = 25 + 200 * std::sin(i * 3.14159 / points) + s + ((seed >> 12) % 100) / 50.0;
        }
        series.AddArray(points, ys.data(), xs.data());
    }
}

bool Report(const char* name, const std::string& keys, const Timing& t, double limit)
{
    // A limit of zero or less passes whatever the time and is printed as a dash.
    const bool pass = limit <= 0 || t.median <= limit;
    std::printf("bench=%s %s median_ms=%.2f p95_ms=%.2f max_ms=%.2f limit_ms=", name, keys.c_str(), t.median, t.p95,
                t.max);
    if (limit > 0)
        std::printf("%.1f", limit);
    else
        std::printf("-");
    std::printf(" result=%s\n", pass ? "pass" : "fail");
    std::fflush(stdout);
    return pass;
}

} // namespace

int main(int argc, char** argv)
{
    // The program keeps freed memory as the real one does.
    KeepFreedMemory();
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    bool pass = true;
    constexpr double kLimitMs = 50;
    constexpr int kRuns = 9;

    for (long seriesClass : {scFastLine, scLine}) {
        CGraph graph;
        graph.resize(1920, 1080);
        CGraphPlugin owner;
        graph.AttachPlugin(&owner);
        graph.SetLegendVisible(FALSE);
        FillChart(graph, owner, 40, 200000, seriesClass);
        const std::string keys = std::string("series=40 points=200000 size=1920x1080 class=") +
                                 (seriesClass == scFastLine ? "fastline" : "line");
        pass &= Report("chart_full_redraw", keys, TimeRedraws(graph, kRuns), bench::PassLimit(kLimitMs));
        if (seriesClass == scFastLine) {
            // One per cent of the time span, in the middle.
            graph.GetAxis(atBottom).SetMinMax(99000000.0, 101000000.0);
            pass &= Report("chart_zoomed_redraw", keys + " shown=1%", TimeRedraws(graph, kRuns),
                           bench::PassLimit(kLimitMs));
        }
        // The plugin is declared after the graph and so destroyed first; detaching it keeps the
        // graph from holding a pointer to a dead object.
        graph.DetachPlugin(&owner);
    }

    // Holds the median of the 20,000-point chart, the first in the list; zero means not measured
    // yet.
    double first = 0;
    for (int points : {20000, 200000, 2000000}) {
        CGraph graph;
        graph.resize(1920, 1080);
        CGraphPlugin owner;
        graph.AttachPlugin(&owner);
        graph.SetLegendVisible(FALSE);
        FillChart(graph, owner, 4, points, scFastLine);
        const Timing t = TimeRedraws(graph, kRuns);
        if (first == 0)
            first = t.median;
        // Only the largest chart is judged: 100 times the points may take at most twice the time,
        // so a first median of 6 ms allows 12 ms. PassLimit is not applied, because both figures
        // come from the same machine.
        const double limit = points == 2000000 ? 2 * first : 0;
        pass &= Report("chart_point_scaling", "series=4 points=" + std::to_string(points), t, limit);
        graph.DetachPlugin(&owner);
    }
    return pass ? 0 : 1;
}

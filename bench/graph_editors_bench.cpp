// The small charts' costs: a simple graph view shown a large run (40 probes x
// 200,000 samples) up to its first picture, and the smoothing dialog's
// preview of one 200,000-sample probe at value 100 (it runs while the slider
// moves). One line per measurement:
//   bench=<name> <key>=<value>... median_ms=<m> p95_ms=<p> max_ms=<x> limit_ms=<l> result=<pass|fail>
// Exits 1 when a limit is missed. Runs offscreen.
#include "bench/bench_timing.h"
#include "kalvix/foundation/memory_policy.h"
#include "kalvix/graph/ui/views/simple_graph_view.h"
#include "kalvix/logger/measurements.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using bench::Measure;
using bench::Report;
using bench::Timing;

int main(int argc, char** argv)
{
    KeepFreedMemory();
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    bool pass = true;
    constexpr int kRuns = 7;

    {
        auto run = MakeSampleRun(40, 200000, [](int p, int s) { return SampleOvenReading(p, s, 200000); }, true);
        run->UpdateFullZoom();
        QWidget parent;
        CSimpleGraphView view;
        view.resize(800, 400);
        view.Create(&parent, 1);
        const Timing t = Measure(kRuns, [&] {
            view.SetVekfile(run.get());
            view.Repaint();
            view.GetPicture();
        });
        pass &= Report("simple_graph_view_show_run", "probes=40 samples=200000 size=800x400", t, 300);
    }
    {
        auto run = MakeSampleRun(1, 200000, [](int p, int s) { return SampleOvenReading(p, s, 200000); }, false);
        CMilliseconds interval;
        run->GetSmallestProbeInterval(interval);
        std::vector<double> values(200000);
        const CMilliseconds window(100 * interval.GetMilliseconds());
        const Timing t = Measure(kRuns, [&] { run->GetSmoothedValues(0, values.data(), 200000, window); });
        pass &= Report("smoothing_preview", "samples=200000 value=100", t, 100);
    }
    return pass ? 0 : 1;
}

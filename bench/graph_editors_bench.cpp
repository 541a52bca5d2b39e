// The small charts' costs: a simple graph view shown a large run (40 probes x
// 200,000 samples) up to its first picture, and the smoothing dialog's
// preview of one 200,000-sample probe at value 100 (it runs while the slider
// moves). One line per measurement:
//   bench=<name> <key>=<value>... median_ms=<m> p95_ms=<p> max_ms=<x> limit_ms=<l> result=<pass|fail>
// Exits 1 when a limit is missed. Runs offscreen.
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

namespace {

struct Timing
{
    double median, p95, max;
};

Timing Measure(int runs, const std::function<void()>& work)
{
    std::vector<double> ms;
    work();   // warm-up
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    const size_t p95 = std::min(ms.size() - 1, static_cast<size_t>(std::ceil(ms.size() * 0.95)) - 1);
    return {ms[ms.size() / 2], ms[p95], ms.back()};
}

bool Report(const char* name, const std::string& keys, const Timing& t, double limit)
{
    const bool pass = t.median <= limit;
    std::printf("bench=%s %s median_ms=%.2f p95_ms=%.2f max_ms=%.2f limit_ms=%.1f result=%s\n", name, keys.c_str(),
                t.median, t.p95, t.max, limit, pass ? "pass" : "fail");
    return pass;
}

} // namespace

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

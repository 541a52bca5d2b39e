// A windowed probe trace holds a few points a pixel column of the part of
// the probe the chart shows: its picture is the one of the trace holding
// every sample but for a pixel here and there (under 1 %), a value that is
// not set still breaks the line, and a zoom fills it again for the new
// window.
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/worker_pool.h"
#include "kalvix/logger/sample_interval.h"
#include "kalvix/graph/ui/plugins/g_probe_result.h"
#include "kalvix/logger/measurements.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/chart/graph.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace g_probe_result_window_test {

// A chart of 700 x 400 with the time and value axes fixed, one trace of
// probe 0 of the run, windowed or not.
struct CTraceChart
{
    CGraph graph;
    CGProbeResult trace;
    CTraceChart(CVekfile* run, bool windowed, double from, double to, double low, double high)
        : trace(run, -1)
    {
        graph.resize(700, 400);
        graph.SetLegendVisible(FALSE);
        graph.GetAxis(atBottom).SetMinMax(from, to);
        graph.GetAxis(atLeft).SetMinMax(low, high);
        graph.GetAxis(atLeft).SetGridVisible(FALSE);
        graph.GetAxis(atBottom).SetGridVisible(FALSE);
        trace.SetWindowed(windowed);
        trace.SetProbeIndex(0);
        graph.AttachPlugin(&trace);
    }
    ~CTraceChart() { graph.DetachPlugin(&trace); }
    long Points()
    {
        CTSeries series;
        return trace.GetSeries(series) ? series.GetCount() : -1;
    }
};

int Inked(const QImage& image)
{
    int inked = 0;
    for (int r = 0; r < image.height(); ++r)
        for (int k = 0; k < image.width(); ++k)
            inked += image.pixel(k, r) != qRgb(255, 255, 255);
    return inked;
}

TEST(ProbeResultWindow, FewPointsAPixelColumnDrawTheLineThroughEverySample)
{
    kalvix::ui::test::App();
    std::uint32_t seed = 12345;
    std::vector<double> noise(60000);
    for (double& n : noise) {
        seed = seed * 1664525u + 1013904223u;
        n = static_cast<double>(seed >> 8) / static_cast<double>(1u << 24);
    }
    struct Case {
        std::string name;
        int count;
        double from;   // the shown time span, as parts of the run
        double to;
        std::function<double(int)> value;
    };
    const std::vector<Case> cases = {
        {"smooth", 40000, 0.0, 1.0, [](int i) { return 25.0 + 200.0 * std::sin(3.14159 * i / 40000.0); }},
        {"noisy", 30000, 0.0, 1.0, [&](int i) { return 100.0 + 40.0 * noise[static_cast<size_t>(i)] + i * 1e-4; }},
        {"zoomed in", 60000, 0.4, 0.6, [&](int i) { return 100.0 + 40.0 * noise[static_cast<size_t>(i)]; }},
        {"spikes", 40000, 0.1, 0.9, [](int i) { return i % 97 == 0 ? 300.0 : (i % 149 == 0 ? -50.0 : 20.0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CVekfile> run = MakeSampleRun(1, c.count, [&](int, int i) { return c.value(i); }, false);
        const double span = 1000.0 * (c.count - 1);
        CTraceChart every(run.get(), false, span * c.from, span * c.to, -60, 320);
        CTraceChart few(run.get(), true, span * c.from, span * c.to, -60, 320);
        const QImage full = every.graph.GetPicture();
        const QImage drawn = few.graph.GetPicture();
        ASSERT_EQ(every.Points(), c.count);
        const long plot = few.graph.GetPlotRect().Width();
        EXPECT_GT(few.Points(), plot);
        EXPECT_LE(few.Points(), 4 * (plot + 3));
        int differ = 0;
        for (int r = 0; r < full.height(); ++r)
            for (int k = 0; k < full.width(); ++k)
                differ += full.pixel(k, r) != drawn.pixel(k, r);
        const int inked = Inked(full);
        EXPECT_GT(inked, plot);
        EXPECT_LE(differ, inked / 100) << "of " << inked << " pixels of the line";
    }
}

// A value that is not set breaks the windowed line as it breaks the full
// one; a narrower time axis fills the trace again for the new window
// before the chart draws it; a trace of a short probe holds every sample.
TEST(ProbeResultWindow, GapsZoomsAndShortProbes)
{
    kalvix::ui::test::App();
    const int count = 50000;
    std::unique_ptr<CVekfile> run = MakeSampleRun(
        1, count, [](int, int i) { return i >= 20000 && i < 20100 ? kUnsetValue : 100.0 + (i % 50); }, false);
    const double span = 1000.0 * (count - 1);
    CTraceChart every(run.get(), false, 0, span, 0, 200);
    CTraceChart few(run.get(), true, 0, span, 0, 200);
    every.graph.GetPicture();
    few.graph.GetPicture();
    auto breaks = [](CGProbeResult& trace) {
        CTSeries series;
        int count = 0;
        if (trace.GetSeries(series))
            for (long i = 0; i < series.GetCount(); ++i)
                count += series.GetPointColor(i) == clNone;
        return count;
    };
    EXPECT_GT(breaks(few.trace), 0);
    EXPECT_EQ(breaks(few.trace), breaks(every.trace)) << "the line breaks at the unset readings as the full one";
    EXPECT_TRUE(few.graph.GetPicture() == every.graph.GetPicture());
    CTSeries series;

    // Zoomed to a tenth: the window follows the axis.
    few.graph.GetAxis(atBottom).SetMinMax(span * 0.5, span * 0.6);
    few.graph.Repaint();
    few.graph.GetPicture();
    ASSERT_TRUE(few.trace.GetSeries(series));
    EXPECT_GE(series.MinXValue(), span * 0.5 - 2000.0);
    EXPECT_LE(series.MaxXValue(), span * 0.6 + 2000.0);

    std::unique_ptr<CVekfile> shortRun = MakeSampleRun(1, 500, [](int, int i) { return 20.0 + i; }, false);
    CTraceChart small(shortRun.get(), true, 0, 499000.0, 0, 600);
    small.graph.GetPicture();
    EXPECT_EQ(small.Points(), 500);
}

// Readings that are not set, a logger pause, slow traces and a zoom: the
// windowed trace draws the picture of the trace holding every sample, pixel
// for pixel, wherever the line breaks.
TEST(ProbeResultWindow, BreaksAndPausesDrawAsTheFullTrace)
{
    kalvix::ui::test::App();
    const int count = 48000;
    struct Case {
        std::string name;
        std::function<bool(int)> unset;
        bool pause;
        std::function<double(int)> value;
        double from;   // the shown time span, as parts of the run
        double to;
    };
    const auto saw = [](int i) { return 100.0 + (i % 50); };
    const auto rise = [](int i) { return 20.0 + 0.003 * i + (i % 3) * 0.2; };
    const auto fall = [](int i) { return 180.0 - 0.003 * i - (i % 5) * 0.1; };
    const std::vector<Case> cases = {
        {"unset stretches", [](int i) { return (i >= 9000 && i < 9003) || (i >= 30000 && i < 30700); }, false, saw, 0.0, 1.0},
        {"slow rise", [](int i) { return i >= 20000 && i < 20040; }, false, rise, 0.0, 1.0},
        {"slow fall past a pause", [](int i) { return i % 3001 == 0; }, true, fall, 0.0, 1.0},
        {"slow rise zoomed", [](int) { return false; }, false, rise, 0.2, 0.5},
        {"single unset readings", [](int i) { return i % 997 == 0; }, false, saw, 0.0, 1.0},
        {"pause", [](int) { return false; }, true, saw, 0.0, 1.0},
        {"pause and unset about it", [](int i) { return i >= 31990 && i < 32010; }, true, saw, 0.0, 1.0},
        {"zoomed past the pause", [](int i) { return i % 1499 == 0; }, true, saw, 0.5, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CVekfile> run = MakeSampleRun(
            1, count, [&](int, int i) { return c.unset(i) ? kUnsetValue : c.value(i); }, false);
        double span = 1000.0 * (count - 1);
        if (c.pause) {
            // The logger stops for ten minutes two thirds of the way through.
            run->GetProbeResult(0)->AddSampleInterval(
                CSampleInterval(CMilliseconds(1000), 32000, CMilliseconds(32000 * 1000LL + 600000)));
            span += 600000.0;
        }
        CTraceChart every(run.get(), false, span * c.from, span * c.to, 0, 200);
        CTraceChart few(run.get(), true, span * c.from, span * c.to, 0, 200);
        const QImage full = every.graph.GetPicture();
        const QImage drawn = few.graph.GetPicture();
        EXPECT_LT(few.Points(), count / 4);
        EXPECT_GT(Inked(full), 1000);
        EXPECT_TRUE(full == drawn);
    }
}

// Traces of one chart are filled side by side: the picture is the one of
// filling them one after the other.
TEST(ProbeResultWindow, TracesFilledSideBySideGiveThePictureOfOneThread)
{
    kalvix::ui::test::App();
    std::unique_ptr<CVekfile> run = MakeSampleRun(
        12, 30000, [](int p, int i) { return 100.0 + 80.0 * std::sin(0.0005 * i * (p + 1)) + (i % 31) * 0.5; }, false);
    auto picture = [&run](int threads) {
        const int limit = CWorkerPool::GetThreadLimit();
        CWorkerPool::SetThreadLimit(threads);
        CGraph graph;
        graph.resize(640, 360);
        graph.SetLegendVisible(FALSE);
        graph.GetAxis(atBottom).SetMinMax(0, 29999000.0);
        graph.GetAxis(atLeft).SetMinMax(0, 200);
        std::vector<std::unique_ptr<CGProbeResult>> traces;
        for (int p = 0; p < 12; ++p) {
            traces.push_back(std::make_unique<CGProbeResult>(run.get(), -1));
            traces.back()->SetWindowed(TRUE);
            traces.back()->SetProbeIndex(p);
            graph.AttachPlugin(traces.back().get());
        }
        QImage image = graph.GetPicture();
        for (auto& trace : traces)
            graph.DetachPlugin(trace.get());
        CWorkerPool::SetThreadLimit(limit == CWorkerPool::GetAvailableCores() ? 0 : limit);
        return image;
    };
    const QImage alone = picture(1);
    const QImage beside = picture(4);
    EXPECT_GT(Inked(alone), 5000);
    EXPECT_TRUE(alone == beside);
}

} // namespace g_probe_result_window_test

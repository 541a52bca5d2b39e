// Long line series drawn side by side in groups, each on a picture of its
// own laid on the plot in order, give the pixels of drawing them one after
// the other: pen widths and styles, breaks, series drawn alone between
// them, hidden series, lines running off the plot.
#include "platform/chart/graph.h"
#include "platform/ui/tests/test_app.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace series_beside_test {

namespace {

// Every part on a thread of its own.
struct CThreadRunner
{
    std::atomic<int> calls{0};
    void Run(std::size_t count, const std::function<void(std::size_t)>& part)
    {
        ++calls;
        std::vector<std::thread> threads;
        for (std::size_t i = 0; i < count; ++i)
            threads.emplace_back([&part, i] { part(i); });
        for (std::thread& t : threads)
            t.join();
    }
};

struct SCase
{
    const char* name;
    int series;
    int points;
    int penWidth;
    int penStyle;
    bool breaks;
    int aloneAt;     // a series with pointers drawn alone there (-1: none)
    int hiddenAt;    // an inactive series there (-1: none)
    double overshoot;   // values this far beyond the left axis' range
};

void Fill(CGraph& graph, const SCase& c)
{
    graph.resize(480, 320);
    graph.SetLegendVisible(FALSE);
    graph.GetAxis(atBottom).SetMinMax(0, 1000);
    graph.GetAxis(atLeft).SetMinMax(0, 100);
    for (int k = 0; k < c.series; ++k) {
        const long index = graph.AddSeries(nullptr, "S" + std::to_string(k), scLine);
        CTSeries series = graph.GetSeries(index);
        series.SetColor(RGB((37 * k) % 256, (91 * k) % 256, (151 * k) % 256));
        series.GetLinePen().SetWidth(c.penWidth);
        series.GetLinePen().SetStyle(c.penStyle);
        std::vector<double> xs(static_cast<size_t>(c.points)), ys(xs.size());
        for (int i = 0; i < c.points; ++i) {
            xs[static_cast<size_t>(i)] = 1000.0 * i / (c.points - 1);
            ys[static_cast<size_t>(i)] = 50.0 + (40.0 + c.overshoot) * std::sin(0.002 * i * (k + 1) + k) + (i % 13) * 0.7 - 4.0;
        }
        series.AddArray(c.points, ys.data(), xs.data());
        if (c.breaks)
            for (int i = 97 + k; i < c.points; i += 211)
                series.SetPointColor(i, clNone);
        if (k == c.aloneAt)
            series.SetPointerVisible(TRUE);
        if (k == c.hiddenAt)
            series.SetActive(FALSE);
    }
}

QImage Picture(const SCase& c, CThreadRunner* runner)
{
    CGraph graph;
    Fill(graph, c);
    if (runner != nullptr)
        graph.SetSeriesDrawRunner([runner](std::size_t n, const std::function<void(std::size_t)>& part) { runner->Run(n, part); },
                                  [] { return 4; }, 20000);
    return graph.GetPicture().copy();
}

} // namespace

TEST(SeriesBeside, GroupsGiveThePixelsOfOneAfterTheOther)
{
    kalvix::ui::test::App();
    const SCase cases[] = {
        {"long, two pixels wide", 12, 20000, 2, psSolid, false, -1, -1, 0.0},
        {"short, segment by segment", 60, 700, 1, psSolid, false, -1, -1, 0.0},
        {"three pixels wide, dashed", 9, 8000, 3, psDash, false, -1, -1, 0.0},
        {"broken lines", 10, 12000, 2, psSolid, true, -1, -1, 0.0},
        {"a series drawn alone between", 10, 9000, 2, psSolid, false, 4, -1, 0.0},
        {"a hidden series among them", 10, 9000, 1, psDot, false, -1, 6, 0.0},
        {"lines off the plot", 8, 16000, 2, psSolid, false, -1, -1, 30.0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CThreadRunner runner;
        const QImage alone = Picture(c, nullptr);
        const QImage beside = Picture(c, &runner);
        EXPECT_GT(runner.calls.load(), 0);
        ASSERT_EQ(alone.size(), beside.size());
        int differing = 0;
        for (int y = 0; y < alone.height(); ++y)
            for (int x = 0; x < alone.width(); ++x)
                differing += alone.pixel(x, y) != beside.pixel(x, y);
        EXPECT_EQ(differing, 0);
    }
}

// Fewer points than a group takes, a single series, or printing: drawn one
// after the other.
TEST(SeriesBeside, SmallWorkAndPrintingStayOnOneThread)
{
    kalvix::ui::test::App();
    const SCase small{"small", 4, 200, 1, psSolid, false, -1, -1, 0.0};
    const SCase single{"single", 1, 50000, 1, psSolid, false, -1, -1, 0.0};
    for (const SCase& c : {small, single}) {
        CThreadRunner runner;
        Picture(c, &runner);
        EXPECT_EQ(runner.calls.load(), 0) << c.name;
    }
    CGraph graph;
    Fill(graph, {"printed", 8, 20000, 1, psSolid, false, -1, -1, 0.0});
    CThreadRunner runner;
    graph.SetSeriesDrawRunner([&runner](std::size_t n, const std::function<void(std::size_t)>& part) { runner.Run(n, part); },
                              [] { return 4; }, 20000);
    QImage page(480, 320, QImage::Format_RGB32);
    QPainter painter(&page);
    graph.Render(painter, page.rect(), TRUE);
    EXPECT_EQ(runner.calls.load(), 0);
}

} // namespace series_beside_test

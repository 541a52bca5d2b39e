// The main graph draws a probe with a few points a pixel column: the picture
// is the one of the line through every sample but for a pixel here and there
// (under 1 %), and the value range takes every reading.
#include "kalvix/graph/ui/views/graph_view.h"
#include "kalvix/foundation/worker_pool.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/ui/tests/test_app.h"

#include <QImage>
#include <QPainter>
#include <QPolygonF>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace graph_view_line_test {

QImage Draw(const QPolygonF& line, const QRect& plot)
{
    QImage image(plot.right() + 20, plot.bottom() + 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setClipRect(plot.adjusted(1, 1, -1, -1));
    QPen pen(Qt::black);
    pen.setWidth(2);
    painter.setPen(pen);
    painter.drawPolyline(line);
    return image;
}

TEST(GraphViewLine, FewPointsAPixelColumnDrawTheLineThroughEverySample)
{
    struct Case {
        std::string name;
        int count;
        double step;
        double from;   // the plot's time span, as parts of the run
        double to;
        std::function<double(int)> value;
    };
    std::uint32_t seed = 12345;
    std::vector<double> noise(20000);
    for (double& n : noise) {
        seed = seed * 1664525u + 1013904223u;
        n = static_cast<double>(seed >> 8) / static_cast<double>(1u << 24);
    }
    const std::vector<Case> cases = {
        {"smooth", 20000, 100.0, 0.0, 1.0, [](int i) { return 25.0 + 200.0 * std::sin(3.14159 * i / 20000.0); }},
        {"noisy", 8000, 50.0, 0.0, 1.0, [&](int i) { return 100.0 + 40.0 * noise[static_cast<size_t>(i)] + i * 1e-4; }},
        {"zoomed in", 20000, 50.0, 0.4, 0.6, [&](int i) { return 100.0 + 40.0 * noise[static_cast<size_t>(i)]; }},
        {"fewer samples than pixels", 300, 1000.0, 0.0, 1.0, [&](int i) { return 50.0 * noise[static_cast<size_t>(i)]; }},
        {"spikes", 20000, 100.0, 0.1, 0.9, [](int i) { return i % 97 == 0 ? 300.0 : (i % 149 == 0 ? -50.0 : 20.0); }},
    };
    const QRect plot(48, 12, 537, 300);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> values(static_cast<size_t>(c.count));
        for (int i = 0; i < c.count; ++i)
            values[static_cast<size_t>(i)] = c.value(i);
        const double span = c.step * (c.count - 1);
        const double t0 = span * c.from;
        const double t1 = span * c.to;
        CGraphView::SProbeLine line;
        line.values = values.data();
        line.count = c.count;
        line.step = c.step;
        CGraphView::BuildProbeLine(line, plot, t0, t1);
        const auto [lowest, highest] = std::minmax_element(values.begin(), values.end());
        EXPECT_EQ(line.low, *lowest);
        EXPECT_EQ(line.high, *highest);
        EXPECT_LE(line.points.size(), static_cast<size_t>(8 * (plot.width() + 6)));

        auto y = [&](double value) { return plot.bottom() - (value - *lowest) / (*highest - *lowest) * plot.height(); };
        QPolygonF every;
        for (int i = 0; i < c.count; ++i)
            every << QPointF(plot.left() + (i * c.step - t0) / (t1 - t0) * plot.width(), y(values[static_cast<size_t>(i)]));
        QPolygonF few;
        for (const CGraphView::SLinePoint& point : line.points)
            few << QPointF(point.x, y(point.value));
        const QImage full = Draw(every, plot);
        const QImage drawn = Draw(few, plot);
        int differ = 0;
        int inked = 0;
        for (int r = 0; r < full.height(); ++r)
            for (int k = 0; k < full.width(); ++k) {
                differ += full.pixel(k, r) != drawn.pixel(k, r);
                inked += full.pixel(k, r) != qRgb(255, 255, 255);
            }
        EXPECT_GT(inked, plot.width());
        // Extremes and their neighbours are drawn as they are; what differs
        // is where the line crosses a column between them, a pixel here and
        // there.
        EXPECT_LE(differ, inked / 100) << "of " << inked << " pixels of the line";
    }
}

// The probes are drawn in groups side by side and laid on the plot in
// order: the view shows what it shows drawing them one after the other on
// one thread, a later probe over an earlier one.
TEST(GraphViewLine, ProbesDrawnSideBySideGiveThePictureOfOneThread)
{
    kalvix::ui::test::App();
    std::unique_ptr<CVekfile> run = MakeSampleRun(
        12, 30000, [](int p, int i) { return 100.0 + 80.0 * std::sin(0.0005 * i * (p + 1)) + (i % 31) * 0.5; },
        false);
    CGraphView view;
    view.resize(640, 360);
    view.SetRunSource([&run] { return run.get(); });
    const int limit = CWorkerPool::GetThreadLimit();
    CWorkerPool::SetThreadLimit(1);
    const QImage alone = view.grab().toImage();
    CWorkerPool::SetThreadLimit(4);
    const QImage beside = view.grab().toImage();
    CWorkerPool::SetThreadLimit(limit == CWorkerPool::GetAvailableCores() ? 0 : limit);
    ASSERT_EQ(alone.size(), beside.size());
    int inked = 0;
    for (int r = 0; r < alone.height(); ++r)
        for (int k = 0; k < alone.width(); ++k)
            inked += alone.pixel(k, r) != qRgb(255, 255, 255);
    EXPECT_GT(inked, 5000);
    EXPECT_TRUE(alone == beside);
}

}  // namespace graph_view_line_test

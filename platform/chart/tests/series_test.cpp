#include "platform/chart/series.h"
#include "platform/ui/tests/test_app.h"

#include <QImage>
#include <QPainter>
#include <QRect>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace series_test {

namespace {

// The lowest and highest lit row of every column, -1 for an empty column.
struct ColumnExtent { int top = -1, bottom = -1; };

std::vector<ColumnExtent> LitColumns(const QImage& image)
{
    std::vector<ColumnExtent> columns(image.width());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                if (columns[x].top < 0)
                    columns[x].top = y;
                columns[x].bottom = y;
            }
    return columns;
}

ChartAxisMap SeriesTestMap(double lo, double hi, int start, int end, bool vertical)
{
    ChartAxisMap m;
    m.minimum = lo;
    m.maximum = hi;
    m.startPx = start;
    m.endPx = end;
    m.vertical = vertical;
    return m;
}

template <class Draw>
QImage DrawInto(const ChartSeriesState& s, const ChartAxisMap& h, const ChartAxisMap& v, Draw draw)
{
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    draw(painter, s, h, v, QRect(0, 0, 400, 300));
    return image;
}

class SeriesTest : public ::testing::Test
{
protected:
    void SetUp() override { kalvix::ui::test::App(); }
};

TEST_F(SeriesTest, DecimatedDrawingLightsWhatEverySegmentLightsWithinOnePixel)
{
    for (int seriesClass : {scLine, scFastLine}) {
        SCOPED_TRACE(seriesClass);
        ChartSeriesState s;
        s.seriesClass = seriesClass;
        s.colour = RGB(0, 0, 0);
        CTSeries series(std::shared_ptr<ChartSeriesState>(&s, [](ChartSeriesState*) {}));
        uint32_t seed = 12345;
        std::vector<double> xs(200000), ys(200000);
        for (size_t i = 0; i < xs.size(); ++i) {
            seed = seed * 1664525u + 1013904223u;
            xs[i] = static_cast<double>(i);
            ys[i] = 100 + 60 * std::sin(i / 9000.0) + ((seed >> 8) % 2000) / 50.0 - 20 + (i % 50000 == 7 ? 80 : 0);
        }
        series.AddArray(static_cast<long>(xs.size()), ys.data(), xs.data());
        series.SetPointColor(120000, clNone);   // one break
        const ChartAxisMap h = SeriesTestMap(0, 199999, 0, 399, false);
        const ChartAxisMap v = SeriesTestMap(0, 250, 0, 299, true);
        const auto decimated = LitColumns(DrawInto(s, h, v, DrawChartSeries));
        const auto full = LitColumns(DrawInto(s, h, v, DrawChartSeriesAllSegments));
        for (int x = 0; x < 400; ++x) {
            SCOPED_TRACE(x);
            ASSERT_EQ(decimated[x].top < 0, full[x].top < 0);
            EXPECT_NEAR(decimated[x].top, full[x].top, 1);
            EXPECT_NEAR(decimated[x].bottom, full[x].bottom, 1);
        }
    }
}

// A fine trace (a fast logger's readings, one to two pixels apart) drawn as
// the plug-ins set their pens (flat ends, width 1): every row and every
// column its line passes lights a pixel; drawn segment by segment, the
// joints lost pixels and the line showed as dots.
TEST_F(SeriesTest, AFineTraceIsDrawnWithoutHoles)
{
    const struct
    {
        const char* name;
        double xStep;   // pixels per reading
        double yStep;   // upwards; negative: downwards
    } cases[] = {{"steep", 1.5, 1.3},   {"diagonal", 1.2, 1.2}, {"shallow", 1.8, 0.4}, {"steeper", 0.9, 1.7},
                 {"fast", 0.6, 1.1},    {"faster", 0.4, 0.7},   {"falling", 0.6, -1.1}, {"falling steeper", 0.9, -1.7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto state = std::make_shared<ChartSeriesState>();
        state->colour = RGB(0, 0, 0);
        state->linePen->endStyle = 1;
        CTSeries series(state);
        constexpr int kReadings = 150;
        const double start = c.yStep > 0 ? 20 : 280;
        for (int i = 0; i < kReadings; ++i)
            series.AddXY(10 + i * c.xStep, start + i * c.yStep);
        // One unit a pixel, y upwards from the bottom row.
        const ChartAxisMap h = SeriesTestMap(0, 399, 0, 399, false);
        const ChartAxisMap v = SeriesTestMap(0, 299, 0, 299, true);
        // Drawn into a plot inside the picture, as a chart draws it.
        QImage image(400, 300, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            DrawChartSeries(painter, *state, h, v, QRect(5, 5, 390, 290));
        }
        const int left = static_cast<int>(std::lround(h.ToPixel(10)));
        const int right = static_cast<int>(std::lround(h.ToPixel(10 + (kReadings - 1) * c.xStep)));
        const int first = static_cast<int>(std::lround(v.ToPixel(start)));
        const int last = static_cast<int>(std::lround(v.ToPixel(start + (kReadings - 1) * c.yStep)));
        const int top = std::min(first, last);
        const int bottom = std::max(first, last);
        ASSERT_LT(left, right);
        ASSERT_LT(top, bottom);
        auto litInRow = [&](int y) {
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != qRgb(255, 255, 255))
                    return true;
            return false;
        };
        // (Flat ends may leave the end points' own pixels out.)
        const auto columns = LitColumns(image);
        for (int x = left + 1; x < right; ++x)
            EXPECT_GE(columns[static_cast<size_t>(x)].top, 0) << "column " << x;
        for (int y = top + 1; y < bottom; ++y)
            EXPECT_TRUE(litInRow(y)) << "row " << y;
    }
}

TEST_F(SeriesTest, BreakAndNullPointsKeepTheirGaps)
{
    // A flat line at y = 50 with no samples over 38..40 and 68..72: a break
    // point (colour clNone) at 40 and a null point at 70. The segment into
    // the break and both segments around the null are not drawn.
    for (bool many : {false, true}) {
        SCOPED_TRACE(many);
        auto state = std::make_shared<ChartSeriesState>();
        state->colour = RGB(0, 0, 0);
        CTSeries s(state);
        const int perUnit = many ? 2000 : 1;   // many points per column take the decimated path
        for (int i = 0; i <= 100 * perUnit; ++i) {
            const double x = static_cast<double>(i) / perUnit;
            if (i == 40 * perUnit)
                s.AddXY(x, 50, {}, clNone);
            else if (i == 70 * perUnit)
                s.AddNullXY(x, 50);
            else if ((x > 38 && x < 40) || (x > 68 && x < 72))
                continue;
            else
                s.AddXY(x, 50);
        }
        const ChartAxisMap h = SeriesTestMap(0, 100, 0, 399, false);
        const ChartAxisMap v = SeriesTestMap(0, 100, 0, 299, true);
        const QImage image = DrawInto(*state, h, v, DrawChartSeries);
        const int row = static_cast<int>(std::lround(v.ToPixel(50)));
        auto lit = [&](double x) { return image.pixel(static_cast<int>(std::lround(h.ToPixel(x))), row) != qRgb(255, 255, 255); };
        EXPECT_TRUE(lit(20));
        EXPECT_FALSE(lit(39));   // into the break: a gap
        EXPECT_TRUE(lit(55));    // out of the break: drawn
        EXPECT_FALSE(lit(69));   // around the null: gaps
        EXPECT_FALSE(lit(71));
        EXPECT_TRUE(lit(90));
    }
}

TEST_F(SeriesTest, BreaksSetAfterAFillCutAsBreaksAddedOneByOne)
{
    // A long trace with a gap every few points and some null points, filled
    // at once and then given its breaks (as the plug-ins fill a probe), cuts
    // its line exactly where the same points added one by one do; a break
    // taken back joins the line again. Filling 300,000 points with 100,000
    // breaks stays quick (each break used to rebuild the whole index).
    const size_t count = 300000;
    std::vector<double> xs(count), ys(count);
    for (size_t i = 0; i < count; ++i) {
        xs[i] = static_cast<double>(i);
        ys[i] = 20.0 + static_cast<double>(i % 97);
    }
    auto isBreak = [](size_t i) { return i % 3 == 1; };
    auto isNull = [](size_t i) { return i % 1000 == 500; };
    auto filled = std::make_shared<ChartSeriesState>();
    CTSeries fill(filled);
    fill.AddArray(static_cast<long>(count), ys.data(), xs.data());
    for (size_t i = 0; i < count; ++i)
        if (isNull(i))
            filled->kinds[i] = ChartSeriesState::Null;
    filled->RebuildIndex();
    for (size_t i = 0; i < count; ++i)
        if (isBreak(i))
            fill.SetPointColor(static_cast<long>(i), clNone);
    fill.SetPointColor(4, clTeeColor);   // a break taken back
    fill.SetPointColor(7, clTeeColor);

    auto added = std::make_shared<ChartSeriesState>();
    CTSeries add(added);
    for (size_t i = 0; i < count; ++i) {
        if (isNull(i))
            add.AddNullXY(xs[i], ys[i]);
        else
            add.AddXY(xs[i], ys[i], {}, isBreak(i) && i != 4 && i != 7 ? clNone : clTeeColor);
    }
    EXPECT_EQ(filled->cuts, added->cuts);
    auto cutAt = [&](size_t i) { return std::binary_search(filled->cuts.begin(), filled->cuts.end(), i); };
    EXPECT_FALSE(cutAt(4));
    EXPECT_TRUE(cutAt(10));
    EXPECT_TRUE(cutAt(501));   // after a null point
    double lo = 0, hi = 0, loAdded = 0, hiAdded = 0;
    ASSERT_TRUE(filled->RangeMinMax(0, count, lo, hi));
    ASSERT_TRUE(added->RangeMinMax(0, count, loAdded, hiAdded));
    EXPECT_EQ(lo, loAdded);
    EXPECT_EQ(hi, hiAdded);
}

TEST_F(SeriesTest, PointStoreAndLookUps)
{
    auto state = std::make_shared<ChartSeriesState>();
    CTSeries s(state);
    const double ys[] = {5, 1, 9, 3};
    const double xs[] = {0, 10, 20, 30};
    s.AddArray(4, ys, xs);
    EXPECT_EQ(s.GetCount(), 4);
    EXPECT_EQ(s.LocateX(20), 2);
    EXPECT_EQ(s.LocateX(21), -1);
    EXPECT_EQ(s.MinYValue(), 1);
    EXPECT_EQ(s.MaxYValue(), 9);
    s.AddNullXY(40, 100);
    EXPECT_TRUE(s.IsNull(4));
    EXPECT_EQ(s.MaxYValue(), 9);    // a null point is no value
    s.Delete(1);
    EXPECT_EQ(s.MinYValue(), 3);
    EXPECT_EQ(s.GetXValue(1), 20);
    CTSeries empty;
    EXPECT_EQ(empty.GetCount(), 0);
    EXPECT_EQ(empty.AddXY(1, 1), -1);
    EXPECT_TRUE(empty.GetLinePen().IsEmpty());
    empty.GetLinePen().SetWidth(3);   // ignored
    // The line pen of a line series reaches the series.
    s.GetLinePen().SetWidth(4);
    EXPECT_EQ(state->linePen->width, 4);
}

} // namespace

// A point is drawn in its series' pointer style, the symbol the legend shows
// for it: probed inside the pointer's box, at a corner, low on the left edge
// and in the middle of the left edge.
TEST_F(SeriesTest, PointersTakeTheShapeOfTheirStyle)
{
    const struct
    {
        int style;
        const char* name;
        bool corner, lowLeft, middleLeft;
    } cases[] = {
        {0, "square", true, true, true},          {1, "circle", false, false, true},
        {2, "triangle up", false, true, false},   {3, "triangle down", true, false, false},
        {4, "cross", false, false, true},         {5, "diagonal cross", true, true, false},
        {7, "diamond", false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto state = std::make_shared<ChartSeriesState>();
        state->seriesClass = scPoint;
        state->colour = RGB(0, 0, 0);
        state->pointerSize = 6;
        state->pointerStyle = c.style;
        CTSeries series(state);
        series.AddXY(200, 150);
        const ChartAxisMap h = SeriesTestMap(0, 399, 0, 399, false);
        const ChartAxisMap v = SeriesTestMap(0, 299, 0, 299, true);
        const QImage image = DrawInto(*state, h, v, DrawChartSeries);
        const int x = static_cast<int>(std::lround(h.ToPixel(200)));
        const int y = static_cast<int>(std::lround(v.ToPixel(150)));
        auto lit = [&](int px, int py) { return image.pixel(px, py) != qRgb(255, 255, 255); };
        EXPECT_TRUE(lit(x, y));
        EXPECT_EQ(lit(x - 5, y - 5), c.corner);
        EXPECT_EQ(lit(x - 5, y + 5), c.lowLeft);
        EXPECT_EQ(lit(x - 5, y), c.middleLeft);
    }
}

} // namespace series_test

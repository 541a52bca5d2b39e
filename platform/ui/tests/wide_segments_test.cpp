// Wide segments filled straight into a picture against the painter's own
// stroke of the same pen: the same pixels but for an odd one at a corner,
// the painter's drawing kept in order around them, and the painter used
// wherever the picture cannot be filled directly.
#include "platform/ui/wide_segments.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLineF>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <vector>

namespace wide_segments_test {

namespace {

constexpr int kSize = 48;

QImage Blank(QImage::Format format = QImage::Format_RGB32)
{
    QImage picture(kSize, kSize, format);
    picture.fill(Qt::black);
    return picture;
}

QImage ByThePainter(const std::vector<QLineF>& segments, double width)
{
    QImage picture = Blank();
    QPainter painter(&picture);
    painter.setPen(QPen(Qt::white, width, Qt::SolidLine, Qt::FlatCap));
    painter.drawLines(segments.data(), static_cast<int>(segments.size()));
    return picture;
}

QImage Filled(const std::vector<QLineF>& segments, double width)
{
    QImage picture = Blank();
    QPainter painter(&picture);
    EXPECT_TRUE(kalvix::ui::CanFillWideSegmentsDirectly(painter, width, Qt::white));
    kalvix::ui::DrawWideSegments(painter, segments.data(), static_cast<int>(segments.size()), width, Qt::white);
    return picture;
}

struct SCount
{
    int lit = 0;       // by the painter
    int differ = 0;    // lit by one of the two only
};

SCount Compare(const QImage& painted, const QImage& filled)
{
    SCount count;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const bool a = qRed(painted.pixel(x, y)) != 0;
            const bool b = qRed(filled.pixel(x, y)) != 0;
            count.lit += a ? 1 : 0;
            count.differ += a != b ? 1 : 0;
        }
    return count;
}

} // namespace

TEST(WideSegments, FillTheSamePixelsAsThePaintersStroke)
{
    kalvix::ui::test::App();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct SCase
    {
        const char* what;
        QLineF segment;
        double width;
        int mostDiffering;
    };
    const SCase cases[] = {
        {"level, on pixel edges", QLineF(4, 10, 40, 10), 2.0, 0},
        {"level, between pixel edges", QLineF(4.3, 10.7, 40.2, 10.7), 2.0, 0},
        {"upright", QLineF(20.5, 3, 20.5, 44), 2.0, 0},
        {"upright, three wide", QLineF(20.2, 3.4, 20.2, 44.6), 3.0, 0},
        {"diagonal", QLineF(3, 3, 44, 44), 2.0, 1},
        {"shallow", QLineF(2.2, 30.1, 45.7, 22.9), 2.0, 1},
        {"steep, upwards", QLineF(30.3, 45.1, 22.6, 1.8), 2.0, 1},
        {"a pixel long", QLineF(10.2, 10.2, 11.1, 10.9), 2.0, 1},
        {"crossing every edge", QLineF(-30, -20, 90, 70), 2.0, 1},
        {"far outside on both ends", QLineF(-5.0e7, 24.0, 5.0e7, 24.0), 2.0, 0},
        {"wholly outside", QLineF(-20, -20, -5, -3), 2.0, 0},
        {"no length", QLineF(12, 12, 12, 12), 2.0, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        const SCount count = Compare(ByThePainter({c.segment}, c.width), Filled({c.segment}, c.width));
        EXPECT_LE(count.differ, c.mostDiffering) << "of " << count.lit;
    }
    // A point the projection could not place, or ends too far apart to
    // measure, draw nothing and stop nothing.
    const double huge = std::numeric_limits<double>::max();
    const QImage filled =
        Filled({QLineF(nan, 3, 20, 20), QLineF(-huge, 3, huge, 20), QLineF(4, 10, 40, 10)}, 2.0);
    EXPECT_EQ(Compare(ByThePainter({QLineF(4, 10, 40, 10)}, 2.0), filled).differ, 0);

    // Many short joined segments, as the 3-D graph's lines are.
    std::mt19937 random(71);
    std::uniform_real_distribution<double> step(-3.0, 3.0);
    std::vector<QLineF> chain;
    QPointF at(24, 24);
    for (int i = 0; i < 400; ++i) {
        QPointF next = at + QPointF(step(random), step(random));
        next.setX(std::clamp(next.x(), -2.0, kSize + 2.0));
        next.setY(std::clamp(next.y(), -2.0, kSize + 2.0));
        chain.emplace_back(at, next);
        at = next;
    }
    const SCount count = Compare(ByThePainter(chain, 2.0), Filled(chain, 2.0));
    EXPECT_GT(count.lit, 500);
    EXPECT_LT(count.differ * 100, count.lit);
}

TEST(WideSegments, KeepThePaintersOrderAndOnlyTouchTheirPixels)
{
    kalvix::ui::test::App();
    for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
        QImage picture = Blank(format);
        {
            QPainter painter(&picture);
            painter.fillRect(QRect(0, 0, kSize, kSize / 2), Qt::blue);
            const QLineF upright(10.5, 2, 10.5, 46);
            kalvix::ui::DrawWideSegments(painter, &upright, 1, 2.0, QColor(255, 0, 0));
            // Drawn afterwards, over the segment.
            painter.fillRect(QRect(0, 40, kSize, 8), Qt::green);
        }
        EXPECT_EQ(picture.pixel(10, 5), qRgb(255, 0, 0));
        EXPECT_EQ(picture.pixel(11, 30), qRgb(255, 0, 0));
        EXPECT_EQ(picture.pixel(12, 5), qRgb(0, 0, 255));
        EXPECT_EQ(picture.pixel(12, 30), qRgb(0, 0, 0));
        EXPECT_EQ(picture.pixel(10, 44), qRgb(0, 255, 0));
    }
}

TEST(WideSegments, AreLeftToThePainterWhereThePictureCannotBeFilledDirectly)
{
    kalvix::ui::test::App();
    const std::vector<QLineF> segments = {QLineF(3.3, 5.1, 44.2, 40.7), QLineF(44.2, 40.7, 4.1, 30.2)};
    struct SCase
    {
        const char* what;
        std::function<void(QPainter&)> setUp;
        double width = 2.0;
        QColor colour = Qt::white;
    };
    const SCase cases[] = {
        {"smoothed", [](QPainter& p) { p.setRenderHint(QPainter::Antialiasing, true); }},
        {"clipped", [](QPainter& p) { p.setClipRect(QRect(10, 10, 20, 20)); }},
        {"moved", [](QPainter& p) { p.translate(3.5, 1.0); }},
        {"half transparent", [](QPainter& p) { p.setOpacity(0.5); }},
        {"a pixel wide", [](QPainter&) {}, 1.0},
        {"a see-through colour", [](QPainter&) {}, 2.0, QColor(255, 255, 255, 100)},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        QImage expected = Blank();
        QImage drawn = Blank();
        {
            QPainter painter(&expected);
            c.setUp(painter);
            painter.setPen(QPen(c.colour, c.width, Qt::SolidLine, Qt::FlatCap));
            painter.drawLines(segments.data(), static_cast<int>(segments.size()));
        }
        {
            QPainter painter(&drawn);
            c.setUp(painter);
            const QPen pen(Qt::yellow, 5.0);
            painter.setPen(pen);
            EXPECT_FALSE(kalvix::ui::CanFillWideSegmentsDirectly(painter, c.width, c.colour));
            kalvix::ui::DrawWideSegments(painter, segments.data(), static_cast<int>(segments.size()), c.width,
                                         c.colour);
            EXPECT_EQ(painter.pen(), pen);
        }
        EXPECT_EQ(drawn, expected);
    }
    // A widget's painter is not a picture's.
    QImage other = Blank(QImage::Format_RGB16);
    QPainter painter(&other);
    EXPECT_FALSE(kalvix::ui::CanFillWideSegmentsDirectly(painter, 2.0, Qt::white));
}

} // namespace wide_segments_test

// A line of screen text drawn from its font's glyphs puts down the pixels of
// Qt's own unshaped drawing, and a line said to stay inside an area draws
// nothing outside it, so that leaving its clip out changes no pixel.
#include "platform/ui/screen_text.h"

#include "platform/ui/tests/test_app.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace screen_text_test {

using kalvix::ui::CScreenTextLine;

constexpr int kWidth = 140;
constexpr int kHeight = 40;

// The text drawn at the baseline, by the line or by Qt's unshaped drawing,
// clipped to the area when one is given.
QImage Drawn(const QFont& font, const QString& text, const QPointF& baseline, const QRect* clip, bool byLine)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    if (clip != nullptr)
        painter.setClipRect(*clip);
    if (byLine) {
        CScreenTextLine(painter, font, text, false).Draw(baseline);
    } else {
        painter.setFont(font);
        painter.drawText(baseline, text, Qt::TextBypassShaping, 0);
    }
    return image;
}

// The pixels that are not white.
QRect Ink(const QImage& image)
{
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                ink |= QRect(x, y, 1, 1);
    return ink;
}

bool StaysInside(const QFont& font, const QString& text, const QPointF& baseline, const QRect& area)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    QPainter painter(&image);
    return CScreenTextLine(painter, font, text, false).StaysInside(baseline, area);
}

QFont GridFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    font.setKerning(false);
    font.setStyleStrategy(QFont::NoSubpixelAntialias);
    return font;
}

QFont WindowFont(bool bold)
{
    QFont font(QStringLiteral("DejaVu Sans"), 9);
    font.setBold(bold);
    return font;
}

const char* const kTexts[] = {"183.6", "5449000", "-12.5", "Probe jg", "W", "(1)",
                              "\xc3\x89t\xc3\xa9 \xc3\x85", "\xce\xa9 omega", "\xe2\x80\x9c" "5 \xe2\x82\xac\xe2\x80\x9d"};

TEST(ScreenText, ALineDrawsQtsUnshapedPixelsAtWholeAndBetweenPixels)
{
    kalvix::ui::test::App();
    for (const QFont& font : {GridFont(), WindowFont(false), WindowFont(true)})
        for (const char* text : kTexts) {
            const QString line = QString::fromUtf8(text);
            for (const double x : {10.0, 10.25, 10.5, 10.75}) {
                const QPointF baseline(x, 25.0);
                EXPECT_EQ(Drawn(font, line, baseline, nullptr, true), Drawn(font, line, baseline, nullptr, false))
                    << text << " at " << x << " bold " << font.bold();
            }
            QImage image(kWidth, kHeight, QImage::Format_RGB32);
            QPainter painter(&image);
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#endif
            EXPECT_NEAR(CScreenTextLine(painter, font, line, false).Width(),
                        QFontMetrics(font).width(line, line.size(), Qt::TextBypassShaping), 0.5)
                << text;
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
        }
}

// Areas around the ink, each side moved in or out by up to two pixels:
// wherever the line says it stays inside, its clip takes nothing away; the
// ink's own box with a pixel around it is inside for the grid's fonts, and
// an area cutting into the ink never is.
TEST(ScreenText, ALineStaysInsideOnlyAnAreaItsInkLiesIn)
{
    kalvix::ui::test::App();
    for (const bool grid : {true, false})
        for (const char* text : kTexts) {
            const QFont font = grid ? GridFont() : WindowFont(false);
            const QString line = QString::fromUtf8(text);
            const QPointF baseline(20.5, 25.0);
            const QImage whole = Drawn(font, line, baseline, nullptr, true);
            const QRect ink = Ink(whole);
            ASSERT_FALSE(ink.isEmpty()) << text;
            int inside = 0;
            for (int left = -2; left <= 2; ++left)
                for (int top = -2; top <= 2; ++top)
                    for (int right = -2; right <= 2; ++right)
                        for (int bottom = -2; bottom <= 2; bottom += 2) {
                            const QRect area = ink.adjusted(left, top, right, bottom);
                            if (!StaysInside(font, line, baseline, area))
                                continue;
                            ++inside;
                            EXPECT_TRUE(area.contains(ink)) << text << " in " << area.x() << "," << area.y() << " "
                                                            << area.width() << "x" << area.height();
                            EXPECT_EQ(Drawn(font, line, baseline, &area, true), whole) << text;
                        }
            const bool latin = std::all_of(line.begin(), line.end(), [](QChar c) { return c.unicode() < 0x180; });
            if (grid && latin) {
                EXPECT_TRUE(StaysInside(font, line, baseline, ink.adjusted(-1, -1, 1, 1))) << text;
            }
            if (!latin) {
                EXPECT_EQ(inside, 0) << text << ": its glyphs are not looked up, it is clipped";
            }
        }
}

TEST(ScreenText, TextThatIsShapedPrintedOrDecoratedIsDrawnAsQtDrawsIt)
{
    kalvix::ui::test::App();
    QFont underlined = GridFont();
    underlined.setUnderline(true);
    struct Case
    {
        const char* name;
        QFont font;
        const char* text;
        bool printing;
        bool shaped;
    };
    const Case cases[] = {
        {"underlined", underlined, "183.6", false, false},
        {"printed", GridFont(), "183.6", true, true},
        {"combining mark", GridFont(), "e\xcc\x81t\xc3\xa9", false, true},
    };
    for (const Case& c : cases) {
        const QString line = QString::fromUtf8(c.text);
        QImage drawn(kWidth, kHeight, QImage::Format_RGB32), expected(kWidth, kHeight, QImage::Format_RGB32);
        drawn.fill(Qt::white);
        expected.fill(Qt::white);
        {
            QPainter painter(&drawn);
            painter.setPen(Qt::black);
            const CScreenTextLine shown(painter, c.font, line, c.printing);
            EXPECT_FALSE(shown.StaysInside(QPointF(10, 25), QRect(0, 0, kWidth, kHeight))) << c.name;
            shown.Draw(QPointF(10, 25));
        }
        {
            QPainter painter(&expected);
            painter.setPen(Qt::black);
            painter.setFont(c.font);
            if (c.shaped)
                painter.drawText(QPointF(10, 25), line);
            else
                painter.drawText(QPointF(10, 25), line, Qt::TextBypassShaping, 0);
        }
        EXPECT_EQ(drawn, expected) << c.name;
    }
}

TEST(ScreenText, AnotherThreadDrawsTheSamePixelsQtsOwnWay)
{
    kalvix::ui::test::App();
    const QFont font = GridFont();
    const QString line = QStringLiteral("183.6");
    const QImage here = Drawn(font, line, QPointF(10, 25), nullptr, true);
    QImage there;
    bool inside = true;
    std::thread worker([&] {
        there = Drawn(font, line, QPointF(10, 25), nullptr, true);
        inside = StaysInside(font, line, QPointF(10, 25), QRect(0, 0, kWidth, kHeight));
    });
    worker.join();
    EXPECT_EQ(there, here);
    EXPECT_FALSE(inside) << "the glyphs are the window thread's";
}

} // namespace screen_text_test

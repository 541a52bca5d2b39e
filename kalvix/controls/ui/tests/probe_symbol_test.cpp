// Probe symbols: where the circle, the fitted square and the line sample land.
#include "kalvix/controls/ui/probe_symbol.h"

#include "platform/ui/dc.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

namespace probe_symbol_test {

// DrawSymbol paints one probe symbol on a white picture of 40 x 24, and Inked finds the rectangle
// that was painted. The tests compare it pixel by pixel, so a shift of one pixel fails. Expected
// rectangles are given either by two corner points, which both belong to the rectangle, or by
// position and size.
QImage DrawSymbol(int symbol, int left, int top, int right, int bottom, BOOL filled, BOOL fit, BOOL line)
{
    QImage image(40, 24, QImage::Format_RGB32);
    image.fill(qRgb(255, 255, 255));
    CDC dc(&image);
    DrawProbeSymbol(&dc, symbol, RGB(0, 0, 255), left, top, right, bottom, filled, fit, line);
    dc.Flush();
    return image;
}

// The bounding box of the pixels that are not white.
QRect Inked(const QImage& image)
{
    // The rectangle starts out null, and uniting it with a pixel gives just that pixel; a white
    // picture therefore returns a null rectangle.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                box |= QRect(x, y, 1, 1);
    return box;
}

TEST(ProbeSymbol, CircleCentresOnTheLeftRightMiddleAtTop)
{
    kalvix::ui::test::App();
    const QImage image = DrawSymbol(1, 3, 10, 25, 12, TRUE, FALSE, FALSE);
    // The centre is x (3 + 25) / 2 = 14 and y 10, the top.
    EXPECT_EQ(Inked(image), QRect(QPoint(11, 7), QPoint(17, 13)));  // box (11, 7)-(18, 14)
    EXPECT_EQ(image.pixel(14, 10), qRgb(0, 0, 255));
}

TEST(ProbeSymbol, FittedSquareAndLineScaleWithTheBox)
{
    kalvix::ui::test::App();
    const QImage square = DrawSymbol(0, 0, 0, 40, 20, TRUE, TRUE, FALSE);
    // Ten columns from 15 end at 24 and twelve rows from 3 end at 14, the corner checked below.
    EXPECT_EQ(Inked(square), QRect(15, 3, 10, 12));
    EXPECT_EQ(square.pixel(15, 3), qRgb(0, 0, 0));
    EXPECT_EQ(square.pixel(24, 14), qRgb(0, 0, 0));
    EXPECT_EQ(square.pixel(20, 9), qRgb(0, 0, 255));
    const QImage line = DrawSymbol(8, 0, 0, 40, 20, TRUE, TRUE, TRUE);
    const QRect inked = Inked(line);
    // The line keeps 4 pixels from either side of the box of 40; its end may fall on column 35 or
    // 36.
    EXPECT_EQ(inked.left(), 4);
    EXPECT_GE(inked.right(), 35);
    EXPECT_LE(inked.right(), 36);
    EXPECT_EQ(inked.height(), 2);  // pen width 2
    EXPECT_TRUE(inked.contains(20, 9));
}

TEST(ProbeSymbol, UnfilledSquareIsABlackOutline)
{
    kalvix::ui::test::App();
    const QImage image = DrawSymbol(0, 0, 10, 40, 0, FALSE, FALSE, FALSE);
    // cx 20, width 6, height 7: (17, 7) to (22, 13).
    EXPECT_EQ(Inked(image), QRect(QPoint(17, 7), QPoint(22, 13)));
    EXPECT_EQ(image.pixel(17, 7), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(22, 13), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(19, 10), qRgb(255, 255, 255));
}

TEST(ProbeSymbol, UnknownSymbolDrawsOnlyTheLine)
{
    kalvix::ui::test::App();
    for (int symbol : {8, -1}) {
        const QImage image = DrawSymbol(symbol, 2, 10, 30, 0, TRUE, FALSE, TRUE);
        // The line runs from left 2 up to but not including right 30, so it is 28 wide, and it
        // lies on the top value 10.
        EXPECT_EQ(Inked(image), QRect(2, 10, 28, 1)) << symbol;
    }
}

}  // namespace probe_symbol_test

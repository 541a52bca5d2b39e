// The drag cursor: the picture without its transparent colour, the cross at
// the hot spot and the copy mark.
#include "kalvix/foundation/ui/drag_cursor.h"

#include "platform/ui/gdi_objects.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

namespace drag_cursor_test {

TEST(DragCursor, CentredPictureUnderTheCrossWithItsCopyMark)
{
    kalvix::ui::test::App();
    QImage picture(10, 6, QImage::Format_RGB32);
    picture.fill(qRgb(255, 0, 255));
    picture.setPixel(0, 0, qRgb(0, 0, 255));
    CBitmap bitmap;
    bitmap.CreateFromImage(picture);
    const QImage image = CreateDragCursorImage(&bitmap, RGB(255, 0, 255), TRUE, TRUE);
    ASSERT_EQ(image.size(), QSize(32, 32));
    EXPECT_EQ(image.pixel(11, 5), qRgb(0, 0, 255));  // left (32 - 10) / 2, top 5
    EXPECT_EQ(qAlpha(image.pixel(12, 6)), 0);        // the transparent colour
    EXPECT_EQ(image.pixel(16, 2), qRgb(0, 0, 0));    // the cross
    EXPECT_EQ(image.pixel(14, 2), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(16, 4), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(21, 21), qRgb(0, 0, 0));   // the mark's outline
    EXPECT_EQ(image.pixel(31, 31), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(23, 23), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(26, 24), qRgb(0, 0, 0));   // the plus
    EXPECT_EQ(image.pixel(28, 26), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(26, 29), qRgb(255, 255, 255));

    const QImage plain = CreateDragCursorImage(&bitmap, RGB(255, 0, 255), FALSE, FALSE);
    EXPECT_EQ(plain.pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(qAlpha(plain.pixel(16, 2)), 0);
    EXPECT_EQ(qAlpha(plain.pixel(23, 23)), 0);
    const QCursor cursor = CreateDragCursor(&bitmap, RGB(255, 0, 255), FALSE, TRUE);
    EXPECT_EQ(cursor.hotSpot(), QPoint(16, 2));
}

}  // namespace drag_cursor_test

// The named-colour list and the picture list: filling once, selecting by
// colour, the swatch's place and where pictures and texts go.
#include "kalvix/controls/ui/color_picker_combo.h"
#include "kalvix/controls/ui/tests/control_test_helpers.h"

#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

namespace color_picker_combo_test {

// Paints a single entry into a white image without showing the combo. The index is passed on
// unchecked, so a test can also ask for an entry that does not exist.
QImage DrawEntry(COwnerDrawComboBox& combo, int index, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    CDC dc(&image);
    SDrawItem item;
    item.index = index;
    item.rect = CRect(0, 0, width, height);
    combo.DrawItem(&dc, item);
    dc.Flush();
    return image;
}

TEST(ColorPickerCB, FilledOnceWithTheFirstColourSelected)
{
    kalvix::ui::test::App();
    CColorPickerCB combo;
    combo.FillColours();
    // The swatch test below draws entry 0 without calling FillColours, so a new combo already has
    // its colours; the explicit call must not add them again.
    EXPECT_EQ(combo.count(), 18);
    EXPECT_EQ(combo.currentIndex(), 0);
    combo.SelectColour(0x808080);
    EXPECT_EQ(combo.currentIndex(), 13);
    const int added = combo.InsertColour("Grey again", 0x808080);
    combo.SelectColour(0x808080);
    // With two entries of the same colour the newly inserted one is selected, not entry 13.
    EXPECT_EQ(combo.currentIndex(), added);
    EXPECT_EQ(combo.DeleteColour(0x123456), 0);
    EXPECT_EQ(combo.DeleteColour(0x0000FF), 1);
    // One entry inserted and one deleted brings the count back to 18.
    EXPECT_EQ(combo.count(), 18);
}

TEST(ColorPickerCB, SwatchEndsAtAQuarterOfTheEntry)
{
    kalvix::ui::test::App();
    CColorPickerCB combo;
    const QImage image = DrawEntry(combo, 0, 100, 16);   // 0x0000FF, red
    EXPECT_EQ(image.pixel(2, 2), qRgb(0, 0, 0));          // the frame
    EXPECT_EQ(image.pixel(10, 8), qRgb(255, 0, 0));
    // A quarter of 100 is 25, exclusive, so column 24 is the frame's last. Row 13 leaves the same
    // two pixels free below as above.
    EXPECT_EQ(image.pixel(24, 13), qRgb(0, 0, 0));
    EXPECT_NE(image.pixel(25, 8), qRgb(255, 0, 0));
}

TEST(BitmapText, PicturesAndTextsTakeTheirPlaces)
{
    kalvix::ui::test::App();
    CBitmap flag;
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    flag.CreateFromImage(picture);
    CBitmap small;
    QImage smallPicture(20, 10, QImage::Format_RGB32);
    smallPicture.fill(Qt::green);
    small.CreateFromImage(smallPicture);
    CBitmapText combo;
    combo.AddItem("Deutsch", &flag, 0, 2);
    combo.AddItem("Text", &small, 0, 0);
    DrawEntry(combo, 0, 200, 60);
    // The picture is centred in height: (60 - 30) / 2 = 15.
    EXPECT_EQ(combo.GetLastPicturePos(), QPoint(2, 15));
    QImage measure(1, 1, QImage::Format_RGB32);
    CDC dc(&measure);
    const int cx = MeasureTextExtent(&dc, "Text").cx;
    DrawEntry(combo, 1, 200, 60);
    // The text is centred in the space right of the picture, which ends at 2 + 20 = 22: the middle
    // is 22 + 89 = 111, less half the text's width.
    EXPECT_EQ(combo.GetLastTextPos().x(), 22 + (200 - 22) / 2 - cx / 2);
    // Two entries exist, so 2 is the first index past the end. Bad indexes are answered with 0,
    // and drawing one must not throw.
    EXPECT_EQ(combo.DeleteItem(2), 0);
    EXPECT_EQ(combo.DeleteItem(-1), 0);
    EXPECT_EQ(combo.SetItemColour(5, 0), 0);
    EXPECT_NO_THROW(DrawEntry(combo, 7, 200, 60));
}

}  // namespace color_picker_combo_test

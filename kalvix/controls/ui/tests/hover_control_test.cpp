// The hover panel: picture size and place, the hover states, the order of
// leave and command on a click, and its picture (golden image).
#include "kalvix/controls/ui/hover_control.h"
#include "kalvix/controls/ui/static_displays.h"
#include "kalvix/controls/ui/tests/control_test_helpers.h"

#include "kalvix/foundation/ui/bitmap_resources.h"
#include "platform/ui/tests/golden_image.h"
#include "platform/ui/tests/test_app.h"

#include <QEvent>
#include <QImage>

#include <gtest/gtest.h>

#include <string>

namespace hover_control_test {

using kalvix::controls::test::Mouse;
using kalvix::controls::test::Render;

// Pictures 120 x 40 for ids 1 to 4, a different colour each.
kalvix::ui::CScopedBitmapSource HoverPictures()
{
    return kalvix::ui::CScopedBitmapSource([](UINT id, QImage& image) {
        if (id < 1 || id > 4)
            return false;
        image = QImage(120, 40, QImage::Format_RGB32);
        image.fill(qRgb(static_cast<int>(id) * 60, 80, 200));
        return true;
    });
}

TEST(HoverControl, WidePictureTakesHalfThePanel)
{
    kalvix::ui::test::App();
    auto source = HoverPictures();
    CHoverControl panel;
    panel.resize(200, 100);
    EXPECT_EQ(panel.CreatePicture(1, 2, 3, 4, 700), 1);
    EXPECT_EQ(panel.GetPictureButton()->geometry(), QRect(8, 30, 100, 40));
    CHoverControl below;
    below.resize(300, 60);
    below.SetPictureLeft(0);
    below.CreatePicture(1, 2, 3, 4, 700);
    EXPECT_EQ(below.GetPictureButton()->geometry(), QRect(90, 8, 120, 30));
}

TEST(HoverControl, ClickOnThePictureGoesDarkBeforeTheCommand)
{
    kalvix::ui::test::App();
    auto source = HoverPictures();
    CHoverControl panel;
    panel.resize(200, 100);
    panel.CreatePicture(1, 2, 3, 4, 700);
    CHoverButton* picture = panel.GetPictureButton();
    std::string log;
    QObject::connect(picture, &CHoverButton::Left, [&] { log += 'L'; });
    QObject::connect(&panel, &CHoverControl::CommandPosted, [&](int id) {
        log += 'C';
        EXPECT_EQ(id, 700);
        EXPECT_EQ(panel.IsHovering(), 0);
    });
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(picture, &enter);
    EXPECT_EQ(panel.IsHovering(), 1);
    EXPECT_EQ(picture->GetPictureState(), 2);
    EXPECT_EQ(picture->GetPicture()->GetBitmapId(), 3u);
    Mouse(picture, QEvent::MouseButtonPress, QPoint(3, 3), Qt::LeftButton);
    Mouse(picture, QEvent::MouseButtonRelease, QPoint(3, 3), Qt::LeftButton);
    EXPECT_EQ(log, "L");
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(log, "LC");
    EXPECT_EQ(picture->GetPicture()->GetBitmapId(), 1u);
    picture->SetPictureState(3);
    EXPECT_FALSE(picture->isEnabled());
    EXPECT_EQ(picture->GetPicture()->GetBitmapId(), 4u);
}

TEST(HoverControl, PanelWithTitleAndTextMatchesItsPicture)
{
    kalvix::ui::test::App();
    auto source = HoverPictures();
    CHoverControl panel;
    panel.resize(260, 90);
    panel.m_strFontFace = "DejaVu Sans";
    panel.m_nTitleFontHeight = 16;
    panel.m_nTextFontHeight = 13;
    panel.CreatePicture(1, 2, 3, 4, 700);
    panel.SetTitle("Download");
    panel.SetText("Read the runs from the logger");
    panel.OnHoverEnter();
    const QImage image = Render(panel);
    EXPECT_EQ(image.pixel(0, 0), qRgb(0xE6, 0xF2, 0xFA));  // the corner keeps the fill
    EXPECT_EQ(image.pixel(1, 0), qRgb(0xC3, 0xC3, 0xC3));
    const auto result = kalvix::ui::test::CompareWithGolden(image, KALVIX_TEST_DATA_DIR "/hover_panel.png");
    EXPECT_TRUE(result.passed) << result.message;
}

TEST(HoverControl, EmptyTitleCentresTheTextAlone)
{
    kalvix::ui::test::App();
    auto source = HoverPictures();
    CHoverControl panel;
    panel.resize(260, 90);
    panel.CreatePicture(1, 2, 3, 4, 700);
    panel.SetText("Only text");
    const QImage image = Render(panel);
    int top = -1, bottom = -1;
    for (int y = 1; y < 89; ++y)
        for (int x = 110; x < 250; ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                if (top < 0)
                    top = y;
                bottom = y;
            }
    ASSERT_GE(top, 0);
    EXPECT_LE(std::abs((top + bottom) / 2 - 45), 4);
}

TEST(StaticBitmap, SameIdLoadsOnceAndStretchesOverTheWindow)
{
    kalvix::ui::test::App();
    auto source = HoverPictures();
    CStaticBitmap bitmap;
    bitmap.resize(200, 200);
    bitmap.SetBitmap(2);
    bitmap.SetBitmap(2);
    EXPECT_EQ(bitmap.GetLoadCount(), 1);
    EXPECT_EQ(bitmap.GetBitmapWidth(), 120);
    const QImage image = Render(bitmap);
    EXPECT_EQ(image.pixel(0, 0), qRgb(120, 80, 200));
    EXPECT_EQ(image.pixel(199, 199), qRgb(120, 80, 200));
    bitmap.SetBitmap(9);
    EXPECT_EQ(bitmap.GetBitmapWidth(), 0);
}

TEST(SimpleControlStatic, TextStartsThirtyPixelsInWithoutPicture)
{
    kalvix::ui::test::App();
    CSimpleControlStatic panel;
    panel.resize(200, 60);
    panel.m_strText = "Choose an oven";
    const QImage image = Render(panel);
    EXPECT_EQ(panel.GetTextLeft(), 30);
    EXPECT_EQ(image.pixel(2, 2), qRgb(132, 130, 132));
    EXPECT_EQ(image.pixel(1, 1), qRgb(255, 255, 255));
}

}  // namespace hover_control_test

// The hover panel: picture size and place, the hover states, the order of
// leave and command on a click, and its picture (golden image).
#include "kalvix/controls/ui/hover_control.h"
#include "kalvix/controls/ui/displays/static_displays.h"
#include "kalvix/controls/ui/tests/control_test_helpers.h"

#include "kalvix/foundation/ui/bitmap_resources.h"
#include "platform/ui/tests/golden_image.h"
#include "platform/ui/tests/test_app.h"

#include <QEvent>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace hover_control_test {

using kalvix::controls::test::Mouse;
using kalvix::controls::test::Render;

// Pictures 120 x 40 for ids 1 to 4, a different colour each.
kalvix::ui::CScopedBitmapSource HoverPictures()
{
    // Returning false makes the load fail, which the static bitmap test uses with id 9. The tests
    // keep the returned object in a named local so that it lives until they end.
    return kalvix::ui::CScopedBitmapSource([](UINT id, QImage& image) {
        if (id < 1 || id > 4)
            return false;
        image = QImage(120, 40, QImage::Format_RGB32);
        // The red part tells the pictures apart: 60, 120, 180 and 240 for ids 1 to 4, the last
        // still below 255.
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
    // The picture's 120 pixels exceed half of the panel's 200, so the width is cut to 100. Its
    // height of 40 is below half of 100 and stays, which centres it at (100 - 40) / 2 = 30.
    EXPECT_EQ(panel.GetPictureButton()->geometry(), QRect(8, 30, 100, 40));
    CHoverControl below;
    below.resize(300, 60);
    below.SetPictureLeft(0);
    below.CreatePicture(1, 2, 3, 4, 700);
    // With the left set to 0 the picture is centred across the panel at (300 - 120) / 2 = 90 and
    // stands 8 from the top. Now the width fits in half the panel and stays 120, while the height
    // is cut from 40 to 30, half of 60.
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
    // Collects one letter per signal, so that the order of leaving and command can be compared as
    // a string.
    std::string log;
    QObject::connect(picture, &CHoverButton::Left, [&] { log += 'L'; });
    QObject::connect(&panel, &CHoverControl::CommandPosted, [&](int id) {
        log += 'C';
        EXPECT_EQ(id, 700);
        // Checked inside the handler, because the hover must have ended by the time the command
        // arrives and not merely by the end of the test.
        EXPECT_EQ(panel.IsHovering(), 0);
    });
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(picture, &enter);
    EXPECT_EQ(panel.IsHovering(), 1);
    EXPECT_EQ(picture->GetPictureState(), 2);
    // State 2 shows the third id given to CreatePicture, and state 3 further down shows the
    // fourth.
    EXPECT_EQ(picture->GetPicture()->GetBitmapId(), 3u);
    Mouse(picture, QEvent::MouseButtonPress, QPoint(3, 3), Qt::LeftButton);
    Mouse(picture, QEvent::MouseButtonRelease, QPoint(3, 3), Qt::LeftButton);
    // The release ends the hover at once but leaves the command in the event queue. Without
    // sendPostedEvents below, the log would stay at "L".
    EXPECT_EQ(log, "L");
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(log, "LC");
    EXPECT_EQ(picture->GetPicture()->GetBitmapId(), 1u);
    // State 3 also disables the button, so it comes last, after the mouse events that need an
    // enabled one.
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
    // Font face and both heights are set explicitly because the stored picture contains text;
    // another font would change its pixels.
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
    // The second call with the same id must not load again, so the count stays at 1 after two
    // calls.
    EXPECT_EQ(bitmap.GetLoadCount(), 1);
    EXPECT_EQ(bitmap.GetBitmapWidth(), 120);
    const QImage image = Render(bitmap);
    EXPECT_EQ(image.pixel(0, 0), qRgb(120, 80, 200));
    // The source picture is 120 by 40 and the window 200 by 200. Finding id 2's colour (red 2 * 60
    // = 120) in opposite corners shows that it is stretched both ways and not drawn at its own
    // size.
    EXPECT_EQ(image.pixel(199, 199), qRgb(120, 80, 200));
    bitmap.SetBitmap(9);
    // The source refuses id 9, and the width drops to 0: a failed load does not leave the former
    // picture's size behind.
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

TEST(SmallTuvelWnd, BubbleOutlineRunsRoundTheTextBoxWithATailToTheCharacter)
{
    // The bubble reaches 10 pixels beyond this box at the left, top and bottom but not at the
    // right, so it spans x 45 to 200 and y 10 to 50. The tail adds 5 more at the left.
    const int L = 55, T = 20, R = 200, B = 40;
    const std::vector<POINT> outline = CSmallTuvelWnd::BubbleOutline(L, T, R, B);
    // Four quarter circles of seven points, three straight pieces, the tail.
    ASSERT_EQ(outline.size(), 37u);
    // The arcs' points are rounded towards zero: within a pixel.
    auto has = [&](int x, int y) {
        for (const POINT& p : outline)
            if (std::abs(p.x - x) <= 1 && std::abs(p.y - y) <= 1)
                return true;
        return false;
    };
    struct SCorner
    {
        int x, y;
    };
    // These are the ends of the four quarter circles, in pairs. The first pair runs from (190, 10)
    // to (200, 20), so the right-hand arcs turn inside R while the left-hand ones bulge out past
    // L.
    for (const SCorner& c : {SCorner{R - 10, T - 10}, SCorner{R, T}, SCorner{R, B}, SCorner{R - 10, B + 10},
                             SCorner{L, B + 10}, SCorner{L - 10, B}, SCorner{L - 10, T}, SCorner{L, T - 10}})
        EXPECT_TRUE(has(c.x, c.y)) << c.x << "," << c.y;
    // The tail's tip points left, at the middle of the bubble's height.
    const int middle = (B + 10) - ((B + 10) - (T - 10)) / 2;
    // Here the middle is 50 - 40 / 2 = 30, which puts the tip at (40, 30) and the foot of the tail
    // at (45, 35) and (45, 25).
    EXPECT_TRUE(has(L - 15, middle));
    EXPECT_TRUE(has(L - 10, middle + 5));
    EXPECT_TRUE(has(L - 10, middle - 5));
    // The limits are exact, without the one pixel of tolerance used above: rounding may pull a
    // point inwards but must not push it outside.
    for (const POINT& p : outline) {
        EXPECT_GE(p.x, L - 15);
        EXPECT_LE(p.x, R);
        EXPECT_GE(p.y, T - 10);
        EXPECT_LE(p.y, B + 10);
    }
    // First and last point share x 190, and the last lies on the top edge, where the first arc
    // begins.
    EXPECT_EQ(outline.front().x, R - 10);
    EXPECT_EQ(outline.back().x, R - 10);
    EXPECT_EQ(outline.back().y, T - 10);
}

// The assistant character: 40 x 60, dark blue.
kalvix::ui::CScopedBitmapSource AssistantCharacter()
{
    return kalvix::ui::CScopedBitmapSource([](UINT id, QImage& image) {
        // Refusing the other ids means that a window asking for the wrong picture gets none, and
        // the pixel checks on the character then fail.
        if (id != IDB_ASSISTANT_CHARACTER)
            return false;
        image = QImage(40, 60, QImage::Format_RGB32);
        image.fill(qRgb(20, 30, 120));
        return true;
    });
}

TEST(SmallTuvelWnd, CharacterAtTheTopLeftAndTheBubbleCentredOnIt)
{
    kalvix::ui::test::App();
    auto source = AssistantCharacter();
    CSmallTuvelWnd assistant;
    assistant.resize(260, 80);
    assistant.m_strText = "Welcome";
    const QImage image = Render(assistant);
    EXPECT_EQ(image.pixel(0, 0), qRgb(20, 30, 120));
    EXPECT_EQ(image.pixel(39, 59), qRgb(20, 30, 120));
    // This point lies below the character's 60 rows but inside the window's 80, so it shows the
    // background.
    EXPECT_EQ(image.pixel(39, 70), qRgb(255, 255, 255));
    const CRect box = assistant.GetTextBox();
    EXPECT_EQ(box.left, 40 + 15);
    EXPECT_EQ(box.right, 260);
    // Vertically centred on the character's 60 pixels.
    EXPECT_EQ(box.top, (60 - box.Height()) / 2);
    EXPECT_GT(box.Height(), 5);
    // The bubble's fill beside the text, white outside it.
    EXPECT_EQ(image.pixel(box.left - 4, box.top + box.Height() / 2 + 8), qRgb(255, 255, 191));
    // The bubble ends 10 pixels above the text box, so 12 above is just outside it, while 4 to the
    // left is within its span.
    EXPECT_EQ(image.pixel(box.left - 4, box.top - 12), qRgb(255, 255, 255));
    // Without a character the bubble starts 15 pixels in.
    kalvix::ui::CScopedBitmapSource none([](UINT, QImage&) { return false; });
    // Only the picture source changes before this second drawing, yet the box moves from 55 to 15,
    // so the layout must follow the character on hand and not a remembered width. The inner source
    // takes precedence while both are alive.
    Render(assistant);
    EXPECT_EQ(assistant.GetTextBox().left, 15);
}

TEST(SmallTuvelWnd, Golden)
{
    kalvix::ui::test::App();
    auto source = AssistantCharacter();
    CSmallTuvelWnd assistant;
    assistant.resize(300, 90);
    assistant.m_strText = "Good morning. Choose what you want to do.";
    // Covers the whole drawing, character, bubble and a longer text together, where the tests
    // above look at single points.
    const auto result = kalvix::ui::test::CompareWithGolden(Render(assistant),
                                                            QStringLiteral(KALVIX_TEST_DATA_DIR "/small_tuvel.png"));
    EXPECT_TRUE(result.passed) << result.message;
}

}  // namespace hover_control_test

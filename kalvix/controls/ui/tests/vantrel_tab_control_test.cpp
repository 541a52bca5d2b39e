// The tab strip: hit testing in the tabs' overlap, clicks and their
// messages, scrolling, bringing a selected tab into view, deleting, and its
// picture with icons and dots (golden images).
#include "kalvix/controls/ui/tests/control_test_helpers.h"
#include "kalvix/controls/ui/vantrel_tab_control.h"

#include "platform/ui/gdi_objects.h"
#include "platform/ui/registered_message.h"
#include "platform/ui/tests/golden_image.h"
#include "platform/ui/tests/test_app.h"

#include <QToolButton>

#include <gtest/gtest.h>

namespace vantrel_tab_control_test {

using kalvix::controls::test::Click;
using kalvix::controls::test::Render;

TEST(VantrelTabControl, OverlapBelongsToTheLowerTabAndClicksAreReported)
{
    kalvix::ui::test::App();
    QWidget parent;
    auto* strip = new CVantrelTabControl(&parent);
    strip->resize(600, 17);
    for (const char* text : {"One", "Two", "Three", "Four"})
        strip->InsertTab(-1, text);
    std::vector<WPARAM> messages;
    kalvix::ui::OnWindowMessage(&parent, RegisterWindowMessage(kTabControlClickedMessage),
                                [&](CWindowMessageEvent& e) {
                                    messages.push_back(e.m_wParam);
                                    return LRESULT(0);
                                });
    const std::vector<int> p = strip->TabPositions();
    // Tabs 2 and 3 overlap by 8 pixels around p[3].
    EXPECT_EQ(strip->HitTest(QPoint(p[3] + 3, 8)), 2);
    EXPECT_EQ(strip->HitTest(QPoint(p[3] + 4, 8)), 3);
    Click(strip, QPoint(p[3] + 2, 8));
    EXPECT_EQ(strip->GetSelected(), 2);
    // A right click on an unselected tab sends nothing; on the selected one
    // it sends wParam 1.
    Click(strip, QPoint(p[1] + 10, 8), Qt::RightButton);
    EXPECT_EQ(strip->GetSelected(), 2);
    Click(strip, QPoint(p[2] + 10, 8), Qt::RightButton);
    EXPECT_EQ(messages, (std::vector<WPARAM>{0, 1}));
    EXPECT_EQ(strip->HitTest(QPoint(p[4] + 20, 8)), -1);
}

TEST(VantrelTabControl, ScrollsBySixteenUntilThePaintedEndShows)
{
    kalvix::ui::test::App();
    CVantrelTabControl strip;
    strip.m_bUpdateArrows = 1;
    strip.resize(400, 17);
    for (int i = 0; i < 6; ++i)
        strip.InsertTab(-1, "A rather long tab text");
    Render(strip);
    const int extent = strip.GetExtent();
    const int over = extent - (400 - 34);
    ASSERT_GT(over, 32);
    // Each arrow is enabled only while the strip can move its way.
    auto arrows = [&] {
        return std::pair(strip.GetLeftArrow()->isEnabled(), strip.GetRightArrow()->isEnabled());
    };
    EXPECT_EQ(strip.GetScrollState(), 2);
    EXPECT_EQ(arrows(), std::pair(false, true));
    strip.GetRightArrow()->click();
    EXPECT_EQ(strip.GetScrollOffset(), -16);
    EXPECT_EQ(arrows(), std::pair(true, true));
    strip.OnHScroll(SB_LINERIGHT);
    EXPECT_EQ(strip.GetScrollOffset(), -32);
    strip.GetLeftArrow()->click();
    EXPECT_EQ(strip.GetScrollOffset(), -16);
    for (int i = 0; i < 100; ++i)
        strip.OnHScroll(SB_LINERIGHT);
    EXPECT_EQ(strip.GetScrollOffset(), -over);
    EXPECT_EQ(strip.GetScrollState(), 1);
    EXPECT_EQ(arrows(), std::pair(true, false));
    // When everything fits both are off; without update arrows both stay on.
    for (const int update : {1, 0}) {
        CVantrelTabControl fits;
        fits.m_bUpdateArrows = update;
        fits.resize(400, 17);
        fits.InsertTab(-1, "One");
        Render(fits);
        EXPECT_EQ(fits.GetScrollState(), 3);
        EXPECT_EQ(fits.GetLeftArrow()->isEnabled(), update == 0) << update;
        EXPECT_EQ(fits.GetRightArrow()->isEnabled(), update == 0) << update;
    }
}

TEST(VantrelTabControl, SelectingATabBeyondTheEdgeBringsItIn)
{
    kalvix::ui::test::App();
    CVantrelTabControl strip;
    strip.resize(400, 17);
    for (int i = 0; i < 6; ++i)
        strip.InsertTab(-1, "A rather long tab text");
    strip.SelectTab(5);
    EXPECT_EQ(strip.TabPositions()[6], 400 - 3);
    strip.SelectTab(0);
    strip.SelectTab(3);
    EXPECT_EQ(strip.TabPositions()[4], 400 - 18);
    EXPECT_EQ(strip.GetPreviousSelection(), 0);
    // No current run: -1 leaves no tab selected and the strip where it was.
    const int offset = strip.GetScrollOffset();
    EXPECT_EQ(strip.SelectTab(-1), -1);
    EXPECT_EQ(strip.GetSelected(), -1);
    EXPECT_EQ(strip.GetPreviousSelection(), 3);
    EXPECT_EQ(strip.GetScrollOffset(), offset);
}

TEST(VantrelTabControl, DeletingTheSelectedLastTabSelectsTheNewLast)
{
    kalvix::ui::test::App();
    CVantrelTabControl strip;
    strip.resize(400, 17);
    for (const char* text : {"One", "Two", "Three"})
        strip.InsertTab(-1, text);
    strip.SelectTab(2);
    EXPECT_TRUE(strip.DeleteTab(2));
    EXPECT_EQ(strip.GetSelected(), 1);
    EXPECT_FALSE(strip.DeleteTab(5));
    strip.DeleteTab(0);
    strip.DeleteTab(0);
    EXPECT_EQ(strip.GetSelected(), -1);
    EXPECT_EQ(strip.GetItemRecord(0), nullptr);
}

TEST(VantrelTabControl, EmptyStripShowsItsEdgesOnly)
{
    kalvix::ui::test::App();
    CVantrelTabControl strip;
    strip.resize(200, 17);
    strip.SetBackgroundColour(RGB(240, 240, 240));
    const QImage image = Render(strip);
    EXPECT_EQ(image.pixel(100, 0), qRgb(0x80, 0x80, 0x80));
    EXPECT_EQ(image.pixel(100, 16), qRgb(0x80, 0x80, 0x80));
    EXPECT_EQ(image.pixel(100, 8), qRgb(240, 240, 240));
}

TEST(VantrelTabControl, StripsWithIconsAndDotsMatchTheirPictures)
{
    kalvix::ui::test::App();
    CBitmap picture;
    QImage image(24, 12, QImage::Format_RGB32);
    image.fill(qRgb(40, 120, 200));
    picture.CreateFromImage(image);
    CVantrelTabControl icons;
    icons.resize(420, 20);
    icons.m_bIconStyle = 1;
    icons.InsertTab(-1, "Picture", 0, 1, RGB(255, 0, 0), RGB(0, 160, 0), 0, &picture, nullptr, 1, 40, 2);
    icons.InsertTab(-1, "Clock", 0, 0, 0, 0, 0, nullptr, nullptr, 1, 30, 0);
    icons.InsertTab(-1, "Numbered", 0, 0, 0, 0, 0, nullptr, nullptr, 1, 38, 1);
    icons.GetItemRecord(2)->markNumber = 12;
    icons.GetItemRecord(2)->markColour = RGB(255, 255, 0);
    icons.SelectTab(1);
    auto result = kalvix::ui::test::CompareWithGolden(Render(icons), KALVIX_TEST_DATA_DIR "/tab_strip_icons.png");
    EXPECT_TRUE(result.passed) << result.message;

    CVantrelTabControl dots;
    dots.resize(300, 18);
    dots.m_bDotStyle = 1;
    dots.m_bBaseAtBottom = 0;
    dots.InsertTab(-1, "Set 1", RGB(200, 0, 0), 0, 0, 0, 0, nullptr, nullptr, 1, 40, 2);
    dots.InsertTab(-1, "Set 2", RGB(0, 0, 200), 0, 0, 0, 0, nullptr, nullptr, 1, 40, 2);
    dots.SetGreyText(1);
    result = kalvix::ui::test::CompareWithGolden(Render(dots), KALVIX_TEST_DATA_DIR "/tab_strip_dots.png");
    EXPECT_TRUE(result.passed) << result.message;
}

}  // namespace vantrel_tab_control_test

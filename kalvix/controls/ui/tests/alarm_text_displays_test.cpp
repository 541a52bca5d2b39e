// The alarm banner and the text panel of the live alarm and alert pop-ups.
#include "kalvix/controls/ui/displays/alarm_text_displays.h"
#include "kalvix/controls/ui/tests/control_test_helpers.h"
#include "kalvix/foundation/string_table.h"

#include <gtest/gtest.h>

#include <QImage>

#include <string>

namespace alarm_text_displays_test {

using kalvix::controls::test::CQtFixture;
using kalvix::controls::test::Render;

using AlarmTextDisplaysTest = CQtFixture;

// A size text that is a number within its range is used as it stands; the others give 140 for the
// title and 36 for the message. So "300" and "abc" both end at 140, "7" and an empty text both at
// 36.
TEST_F(AlarmTextDisplaysTest, TheBannerTakesItsSizesFromTheTextsWithinTheirRanges)
{
    const struct { const char* title; const char* message; int titleHeight; int messageHeight; } cases[] = {
        {"80", "50", 80, 50}, {"300", "7", 140, 36}, {"abc", "", 140, 36}, {"50", "100", 50, 100},
    };
    // A fresh string table and a fresh banner for each case keep one case's texts out of the next.
    for (const auto& c : cases) {
        CScopedStringTable texts({{33222, "ALARM"}, {33226, c.title}, {33240, c.message}});
        CAlarmStatic banner;
        EXPECT_EQ(banner.GetTitle().str(), "ALARM");
        EXPECT_EQ(banner.GetTitleHeight(), c.titleHeight) << c.title;
        EXPECT_EQ(banner.GetMessageHeight(), c.messageHeight) << c.message;
    }
}

TEST_F(AlarmTextDisplaysTest, TheMessageIsCentredInThePanelOrStartsAtItsTopWhenTooTall)
{
    CScopedStringTable texts({{33222, "ALARM"}, {33226, "60"}, {33240, "20"}});
    CAlarmStatic banner;
    banner.resize(400, 300);
    banner.SetMessage("Probe 3 above 250");
    QImage image = Render(banner);
    // Setting the alpha bits makes the comparison about colour alone, as qRgb always returns an
    // opaque value.
    EXPECT_EQ(image.pixel(5, 5) | 0xFF000000u, qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(40, 275 - 3) | 0xFF000000u, qRgb(255, 255, 255)) << "inside the panel";
    // A short message sits in the middle of the panel, below its top.
    const QRect shortMessage = banner.GetMessageRect();
    // A left edge well inside the panel shows that the message is centred across as well, not
    // started at the left margin.
    EXPECT_GT(shortMessage.left(), 37 + 20);
    const int shortTop = shortMessage.top();

    // A thousand characters wrap to more than the banner's whole height of 300, so centring them
    // would put their top above the panel.
    std::string tall;
    for (int i = 0; i < 200; ++i)
        tall += "word ";
    banner.SetMessage(tall.c_str());
    // The rectangle is read after a new render, so that it belongs to the long text and not to the
    // short one.
    Render(banner);
    const QRect tallMessage = banner.GetMessageRect();
    EXPECT_GT(tallMessage.height(), 300);
    // Too tall for the panel: it starts at the panel's top.
    const int top = tallMessage.top();
    EXPECT_LT(top, shortTop);
    banner.SetSubtitle("Run 12");
    Render(banner);
    EXPECT_GT(banner.GetMessageRect().top(), top) << "the subtitle pushes the message down";
}

TEST_F(AlarmTextDisplaysTest, AFramedPanelIsWhiteInsideWhateverItsBackground)
{
    CTextControl panel;
    panel.resize(200, 80);
    panel.SetBackgroundColour(RGB(0, 0, 200));
    panel.SetText("Alert");
    QImage image = Render(panel);
    EXPECT_EQ(image.pixel(0, 0) | 0xFF000000u, qRgb(0, 0, 0)) << "the frame";
    EXPECT_EQ(image.pixel(3, 3) | 0xFF000000u, qRgb(255, 255, 255));
    const QRect text = panel.GetTextRect();
    // Glyphs may cover part of the scanned row, so one pixel of the background colour is enough.
    // The colour shows behind the text only, while (3, 3) stays white.
    bool backgroundBehindText = false;
    for (int x = text.left(); x < text.right(); ++x)
        backgroundBehindText |= (image.pixel(x, text.top() + 1) | 0xFF000000u) == qRgb(0, 0, 200);
    EXPECT_TRUE(backgroundBehindText);

    // Without a border the white inside goes too: (1, 78), near the lower left corner of the 200 x
    // 80 panel, takes the background colour.
    panel.SetBorder(0);
    panel.SetHeading("Heading");
    image = Render(panel);
    EXPECT_EQ(image.pixel(1, 78) | 0xFF000000u, qRgb(0, 0, 200));
    EXPECT_GT(panel.GetTextRect().top(), 5);
}

}  // namespace alarm_text_displays_test

// The live value displays: segment digits, the trend arrow, the zoned bar
// and the scrolling row of displays, checked on their painted pixels.
#include "kalvix/controls/ui/displays/real_time_control_bank.h"
#include "kalvix/controls/ui/buttons/enhanced_button.h"
#include "kalvix/foundation/ui/bitmap_resources.h"
#include "kalvix/controls/ui/displays/real_time_led_control.h"
#include "kalvix/controls/ui/tests/control_test_helpers.h"

#include <gtest/gtest.h>

#include <QImage>

#include "platform/ui/sys_colors.h"

#include <algorithm>
#include <cmath>

#include <set>
#include <vector>

namespace real_time_displays_test {

using kalvix::controls::test::CQtFixture;
using kalvix::controls::test::Render;

// The tests set values on the displays, paint them with Render and compare single pixels or the
// set of colours found. Rgb turns a COLORREF into an opaque QRgb, and pixels read from a picture
// get their alpha bits set as well, so that the two can be compared. Painting is also a step of
// its own: the bank is rendered before its layout is checked, and the bar drops a hidden text at
// that point. A value display remembers its last accepted value, so the order of the SetValue
// calls matters.
QRgb Rgb(COLORREF colour)
{
    return qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

// The colours inside a rectangle of the picture.
std::set<QRgb> ColoursIn(const QImage& image, const CRect& r)
{
    std::set<QRgb> colours;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            colours.insert(image.pixel(x, y) | 0xFF000000u);
    return colours;
}

using RealTimeDisplaysTest = CQtFixture;

TEST_F(RealTimeDisplaysTest, ABlankDisplayShowsOnlyItsBackgroundAndDigitsLightSegments)
{
    CRealTimeLedControl led;
    led.resize(80, 40);
    // Without a frame the background is the one colour a blank display may show, which the exact
    // comparison of the colour set below relies on.
    led.SetFrameStyle(CRealTimeLedControl::kFrameNone);
    led.SetBackgroundColour(RGB(0, 0, 80));
    led.SetBlank(1);
    led.SetText("88");
    EXPECT_TRUE(led.GetText().IsEmpty());
    EXPECT_EQ(ColoursIn(Render(led), CRect(0, 0, 80, 40)), std::set<QRgb>{Rgb(RGB(0, 0, 80))});

    led.SetBlank(0);
    // The text sent while the display was blank was not kept, so a new one is set after
    // unblanking.
    led.SetText("8");
    const QImage lit = Render(led);
    const std::set<QRgb> colours = ColoursIn(lit, CRect(0, 0, 80, 40));
    EXPECT_TRUE(colours.count(Rgb(RGB(0, 200, 0)))) << "lit segments";
    // "1" lights the two right segments only: the unlit pattern shows
    // the others dimmed.
    led.SetText("1");
    const std::set<QRgb> one = ColoursIn(Render(led), CRect(0, 0, 80, 40));
    EXPECT_TRUE(one.count(Rgb(RGB(0, 66, 0)))) << "unlit pattern";
    EXPECT_TRUE(one.count(Rgb(RGB(0, 200, 0))));
}

TEST_F(RealTimeDisplaysTest, GlyphCodesFollowTheCharacter)
{
    const struct { char c; int n; int first; int second; } cases[] = {
        {'0', 1, 63, 0}, {'o', 1, 63, 0}, {'M', 2, 55, 9}, {'%', 2, 993, 2048}, {'t', 2, 1, 9},
        {' ', 0, 0, 0}, {'?', 0, 0, 0}, {static_cast<char>(176), 1, 991, 0},
    };
    for (const auto& c : cases) {
        // The result says how many codes were written, from 0 for a character without a glyph to 2
        // for a wide one such as M. Codes beyond that count are not checked.
        int codes[2] = {0, 0};
        ASSERT_EQ(CRealTimeLedControl::GetGlyphCodes(c.c, codes), c.n) << c.c;
        if (c.n > 0) {
            EXPECT_EQ(codes[0], c.first) << c.c;
        }
        if (c.n > 1) {
            EXPECT_EQ(codes[1], c.second) << c.c;
        }
    }
}

TEST_F(RealTimeDisplaysTest, TheTrendArrowFollowsTheLastValue)
{
    CRealTimeLedEnhancedControl led;
    led.resize(70, 45);
    const struct { double value; int code; int up; } steps[] = {
        {10, CRealTimeLedEnhancedControl::kTrendRising, 1},
        {10, CRealTimeLedEnhancedControl::kTrendSteadyAfterRise, 1},
        {5, CRealTimeLedEnhancedControl::kTrendFalling, 0},
        {5, CRealTimeLedEnhancedControl::kTrendSteadyAfterFall, 0},
        {5, CRealTimeLedEnhancedControl::kTrendSteadyAfterFall, 0},
    };
    // Each step is judged against the value before it. An equal value keeps the last direction, so
    // 10 after 10 is steady after a rise, while 5 after 5 is steady after a fall and remains so
    // when repeated.
    for (const auto& step : steps) {
        led.SetValue("x", step.value);
        EXPECT_EQ(led.GetTrendCode(), step.code) << step.value;
        EXPECT_EQ(led.IsTrendUp(), step.up) << step.value;
    }
    // The light-blue arrow points down: its tip is below its base.
    const QImage image = Render(led);
    const CRect r = led.GetDrawingRect();
    // The middle row of the drawing area; an area from 0 to 45 gives 45 - 22 = 23.
    const int m = r.bottom - (r.bottom - r.top) / 2;
    const QRgb blue = Rgb(RGB(120, 120, 254));
    // Three points tell the directions apart: the tip is blue below the middle, the left part is
    // blue above it, and the left part is not blue below it. An arrow pointing up would fail here.
    EXPECT_EQ(image.pixel(r.right + 12, m + 3) | 0xFF000000u, blue);
    EXPECT_EQ(image.pixel(r.right + 7, m - 2) | 0xFF000000u, blue);
    EXPECT_NE(image.pixel(r.right + 7, m + 3) | 0xFF000000u, blue);

    // While blank the text empties and the trend stays.
    led.SetBlank(1);
    led.SetValue("y", 100);
    CString text;
    double value = 0;
    led.GetValue(text, value);
    EXPECT_TRUE(text.IsEmpty());
    // The 100 sent while blank is not stored, so the next value will still be compared with 5.
    EXPECT_EQ(value, 5);
    EXPECT_EQ(led.GetTrendCode(), CRealTimeLedEnhancedControl::kTrendSteadyAfterFall);
}

class BarDisplayTest : public CQtFixture
{
protected:
    BarDisplayTest()
    {
        bar.resize(100, 200);
        bar.SetFrameStyle(CRealTimeLedControl::kFrameNone);
        bar.SetColumnCount(1);
    }
    // The colour of the bar's line at a fraction of its height from the top.
    QRgb LineAt(const QImage& image, double fromTop) const
    {
        // These limits repeat the bar's own layout and have to change with it.
        const int yT = 13;
        const int yB = bar.GetDrawingRect().bottom - 2 * 3 - 9;
        int y = yT + static_cast<int>((yB - yT) * fromTop);
        y -= (y - yT) % 3;
        return image.pixel(50, y) | 0xFF000000u;
    }
    CRealTimeLedBarControl bar;
};

TEST_F(BarDisplayTest, AValueOutsideTheScaleIsRefusedUnlessAccepted)
{
    bar.SetValue("50", 50);
    bar.SetValue("120", 120);
    CString text;
    double value = 0;
    bar.GetValue(text, value);
    EXPECT_EQ(text.str(), "50");
    EXPECT_EQ(value, 50);
    // Every ordered comparison with NaN is false, so a range check that looks just for values too
    // low or too high would let it through.
    bar.SetValue("nan", std::nan(""));
    bar.GetValue(text, value);
    EXPECT_EQ(value, 50);

    bar.m_bAcceptOutOfRange = 1;
    bar.SetValue("120", 120);
    const QImage image = Render(bar);
    // The whole bar is lit: its top line in the high colour.
    EXPECT_EQ(LineAt(image, 0.0), Rgb(RGB(255, 0, 0)));
    // With the default colours the low zone is green and the high zone red, so the 120 fills the
    // bar to its top without changing the zones.
    EXPECT_EQ(LineAt(image, 0.99), Rgb(RGB(0, 200, 0)));
}

TEST_F(BarDisplayTest, ZonesColourTheBarFromTheTopAndAnEmptyScaleLeavesItUnlit)
{
    // Reversed zones, as the battery level has them.
    bar.SetLowColour(RGB(255, 0, 0));
    bar.SetMiddleColour(RGB(255, 255, 0));
    bar.SetHighColour(RGB(0, 200, 0));
    bar.SetAlarmLevel(27);
    bar.SetWarningLevel(16);
    bar.SetValue("100", 100);
    QImage image = Render(bar);
    // The fractions count from the top of a scale up to 100: 0.05 is level 95 in the high zone,
    // 0.80 is level 20 between 16 and 27, and 0.95 is level 5 in the low zone.
    EXPECT_EQ(LineAt(image, 0.05), Rgb(RGB(0, 200, 0)));
    EXPECT_EQ(LineAt(image, 0.80), Rgb(RGB(255, 255, 0)));
    EXPECT_EQ(LineAt(image, 0.95), Rgb(RGB(255, 0, 0)));

    // Half full: the upper half unlit.
    bar.SetValue("50", 50);
    image = Render(bar);
    // Level 80 is above the value and shows the high colour at half strength; level 40 is below
    // the value and still above 27, so it is fully green.
    EXPECT_EQ(LineAt(image, 0.2), Rgb(RGB(0, 100, 0)));
    EXPECT_EQ(LineAt(image, 0.6), Rgb(RGB(0, 200, 0)));

    bar.SetMinimum(100);
    bar.SetMaximum(100);
    bar.SetValue("100", 100);
    // With equal ends the scale has no height to take a share of. All sampled lines are then unlit
    // in the high colour, even at 0.95 where the low zone was red before.
    image = Render(bar);
    for (double at : {0.0, 0.5, 0.95})
        EXPECT_EQ(LineAt(image, at), Rgb(RGB(0, 100, 0))) << at;
}

TEST_F(BarDisplayTest, TheVerticalAlignmentStaysAtTheBottomWhileTheBarShows)
{
    bar.SetVerticalAlignment(1);
    // While the bar shows, a request for 1 ends up as 2; once the bar is off, the same request is
    // kept.
    EXPECT_EQ(bar.GetVerticalAlignment(), 2);
    bar.m_bShowBar = 0;
    bar.SetVerticalAlignment(1);
    EXPECT_EQ(bar.GetVerticalAlignment(), 1);
    // Without digits the text is dropped at the paint.
    bar.SetShowDigits(0);
    bar.SetValue("42", 42);
    // The text is still there after SetValue, so the check needs this paint first.
    Render(bar);
    EXPECT_TRUE(bar.GetText().IsEmpty());
}

// The scroll arrows take their pictures from the language pack, normal and
// pressed, with the key colours in the button colours.
TEST_F(RealTimeDisplaysTest, TheBanksScrollArrowsShowTheirPictures)
{
    std::vector<UINT> asked;
    kalvix::ui::CScopedBitmapSource pictures([&asked](UINT id, QImage& image) {
        // The four picture numbers form one unbroken range that starts with the right arrow's
        // pressed picture. Requests outside it are turned down.
        if (id < CRealTimeControlBank::kRightPressedBitmap || id > CRealTimeControlBank::kLeftPressedBitmap)
            return false;
        asked.push_back(id);
        image = QImage(20, 20, QImage::Format_RGB32);
        image.fill(QColor(255, 0, 255));
        return true;
    });
    CRealTimeControlBank bank;
    bank.resize(150, 45);
    for (int i = 0; i < 4; ++i) {
        // The bank is the Qt parent of the display and deletes it, so the test does not.
        auto* led = new CRealTimeLedEnhancedControl(&bank);
        led->resize(70, 45);
        bank.AddControl(led);
    }
    // Four displays of 70 cannot fit into 150, so this paint has to bring up the arrows.
    Render(bank);
    ASSERT_TRUE(bank.AreButtonsShown());
    // The order of the requests does not matter, but the comparison still fails if a picture is
    // missing or asked for twice.
    std::sort(asked.begin(), asked.end());
    EXPECT_EQ(asked, (std::vector<UINT>{24503, 24504, 24505, 24506}));
    const QList<CEnhancedButton*> arrows = bank.findChildren<CEnhancedButton*>();
    ASSERT_EQ(arrows.size(), 2);
    for (const CEnhancedButton* arrow : arrows) {
        ASSERT_NE(arrow->GetBitmap(), nullptr);
        EXPECT_NE(arrow->GetPressedBitmap(), nullptr);
        EXPECT_EQ(arrow->GetBitmapMode(), 1);
    }
}

TEST_F(RealTimeDisplaysTest, ABankScrollsWhenItsDisplaysDoNotFit)
{
    CRealTimeControlBank bank;
    bank.resize(300, 45);
    for (int i = 0; i < 3; ++i) {
        auto* led = new CRealTimeLedEnhancedControl(&bank);
        led->resize(70, 45);
        bank.AddControl(led);
    }
    Render(bank);
    EXPECT_EQ(bank.GetVisibleCount(), 3);
    EXPECT_FALSE(bank.AreButtonsShown());
    // Three displays of 70 and two gaps of 2 make 210 + 4 = 214.
    EXPECT_EQ(bank.GetRequiredWidth(3, false), 214);

    for (int i = 0; i < 3; ++i) {
        auto* led = new CRealTimeLedEnhancedControl(&bank);
        bank.AddControl(led);
    }
    QImage image = Render(bank);
    // 4 x 70 + 3 x 2 passes 300 with the fourth; the buttons need room too.
    EXPECT_EQ(bank.GetVisibleCount(), 3);
    // All six displays at 70 each would need 420 + 10 = 430 of the 300 available.
    EXPECT_TRUE(bank.AreButtonsShown());
    EXPECT_EQ(image.pixel(150, 10) | 0xFF000000u, Rgb(GetSysColor(COLOR_BTNFACE)));
    EXPECT_TRUE(bank.GetControl(0)->isVisibleTo(&bank));
    EXPECT_FALSE(bank.GetControl(3)->isVisibleTo(&bank));

    bank.Scroll(CRealTimeControlBank::kLeftButtonId);
    // Scrolling left from the first display stays at 0.
    EXPECT_EQ(bank.GetFirstVisible(), 0);
    for (int i = 0; i < 5; ++i)
        bank.Scroll(CRealTimeControlBank::kRightButtonId);
    // Five steps stop at 3, because with six displays and three visible, 6 - 3 is the last start
    // that fills the row.
    EXPECT_EQ(bank.GetFirstVisible(), 3);
    EXPECT_FALSE(bank.GetControl(0)->isVisibleTo(&bank));
    EXPECT_TRUE(bank.GetControl(5)->isVisibleTo(&bank));

    // Without pictures in the language pack the arrows carry captions.
    for (const CEnhancedButton* arrow : bank.findChildren<CEnhancedButton*>())
        EXPECT_EQ(arrow->GetBitmap(), nullptr);

    // One display alone sits in the middle.
    while (bank.GetControlCount() > 1)
        bank.RemoveControl(1);
    // An index beyond the one display left is ignored. The loop kept removing index 1, so the
    // survivor is display 0, which had been scrolled out of view and has to come back.
    bank.RemoveControl(7);
    Render(bank);
    // The free width is shared equally: (300 - 70) / 2 = 115.
    EXPECT_EQ(bank.GetControl(0)->geometry(), QRect(115, 0, 70, 45));
}

}  // namespace real_time_displays_test

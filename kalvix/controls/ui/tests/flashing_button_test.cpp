// The flashing button: its timer, the freeze while pressed, its click
// messages, the marquee and the disabled look.
#include "kalvix/controls/ui/buttons/flashing_button.h"
#include "kalvix/controls/ui/tests/control_test_helpers.h"

#include "platform/ui/gdi_objects.h"
#include "platform/ui/registered_message.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <string>

namespace flashing_button_test {

using kalvix::controls::test::Mouse;
using kalvix::controls::test::Render;

// Ticks the timer by hand.
class CTickedFlashingButton : public CFlashingButton
{
public:
    using CFlashingButton::CFlashingButton;
    // Passes the button's current timer id to its handler, so a test can step the flashing without
    // an event loop or waiting for the period.
    void Tick() { OnTimer(GetTimerId()); }
};

// Allocates an appearance that the tests hand to AddAppearance and do not delete themselves.
SAppearanceInfo* Look(COLORREF background, const char* text = "")
{
    auto* look = new SAppearanceInfo;
    look->clrBackground = background;
    look->strText = text;
    return look;
}

TEST(FlashingButton, NewAppearanceIsWhiteWithBlackTextAndNoBorder)
{
    const SAppearanceInfo look;
    EXPECT_EQ(look.pBitmap, nullptr);
    EXPECT_EQ(look.bOwnsBitmap, 1);
    EXPECT_EQ(look.clrBackground, 0xFFFFFFu);
    EXPECT_EQ(look.clrText, 0u);
    EXPECT_EQ(look.bBorder, 0);
    // Border colour and width have their defaults even though the border itself is off.
    EXPECT_EQ(look.clrBorder, 0x808080u);
    EXPECT_EQ(look.nBorderWidth, 1);
}

TEST(FlashingButton, TimerCyclesTheAppearancesUnlessPressed)
{
    kalvix::ui::test::App();
    QWidget parent;
    // The parent deletes the button. The id 77 given here is also the timer id expected once
    // flashing starts.
    auto* button = new CTickedFlashingButton(77, &parent);
    button->resize(60, 20);
    button->AddAppearance(Look(RGB(255, 0, 0)));
    button->AddAppearance(Look(RGB(0, 0, 255)));
    // A period of 0 starts no timer, so the id stays 0 until a real period is set and
    // StartFlashing is called again.
    button->m_nFlashPeriod = 0;
    button->StartFlashing();
    EXPECT_EQ(button->GetTimerId(), 0u);
    button->m_nFlashPeriod = 1000;
    button->StartFlashing();
    EXPECT_EQ(button->GetTimerId(), 77u);
    // No tick has happened yet, so the first appearance added is the one painted.
    EXPECT_EQ(Render(*button).pixel(5, 5), qRgb(255, 0, 0));
    button->Tick();
    EXPECT_EQ(button->GetCurrentAppearance(), 1);
    EXPECT_EQ(Render(*button).pixel(5, 5), qRgb(0, 0, 255));
    Mouse(button, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton);
    button->Tick();
    button->Tick();
    EXPECT_EQ(button->GetCurrentAppearance(), 1);
    Mouse(button, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::LeftButton);
    // Released again, the button moves on: from index 1, the last of two, it wraps to 0.
    button->Tick();
    EXPECT_EQ(button->GetCurrentAppearance(), 0);
    button->StopFlashing();
    EXPECT_EQ(button->GetTimerId(), 0u);
}

TEST(FlashingButton, ClicksAndDoubleClicksReachTheParentAsRegisteredMessages)
{
    kalvix::ui::test::App();
    QWidget parent;
    auto* button = new CFlashingButton(5, &parent);
    button->resize(60, 20);
    std::string log;
    kalvix::ui::OnWindowMessage(&parent, RegisterWindowMessage(kFlashingButtonClickedMessage),
                                [&](CWindowMessageEvent& e) {
                                    log += 'C';
                                    EXPECT_EQ(e.m_lParam, reinterpret_cast<LPARAM>(button));
                                    // The value is 393221: 6, the y of the click, in the high word
                                    // and 5 in the low word. The cast comes before the shift so
                                    // that the shift is done in the wide type.
                                    EXPECT_EQ(e.m_wParam, (WPARAM(6) << 16) | 5);
                                    return LRESULT(0);
                                });
    kalvix::ui::OnWindowMessage(&parent, RegisterWindowMessage(kFlashingButtonDoubleClickedMessage),
                                [&](CWindowMessageEvent&) {
                                    log += 'D';
                                    return LRESULT(0);
                                });
    Mouse(button, QEvent::MouseButtonPress, QPoint(5, 6), Qt::LeftButton);
    Mouse(button, QEvent::MouseButtonRelease, QPoint(5, 6), Qt::LeftButton);
    Mouse(button, QEvent::MouseButtonDblClick, QPoint(5, 6), Qt::LeftButton);
    Mouse(button, QEvent::MouseButtonRelease, QPoint(5, 6), Qt::LeftButton);
    // Pressed, dragged out and released: nothing.
    Mouse(button, QEvent::MouseButtonPress, QPoint(5, 6), Qt::LeftButton);
    // At x 90 the pointer is outside the 60 wide button. The pressed state is dropped during the
    // move, so the later release sends no click.
    Mouse(button, QEvent::MouseMove, QPoint(90, 6), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(button->IsPressed(), 0);
    Mouse(button, QEvent::MouseButtonRelease, QPoint(90, 6), Qt::LeftButton);
    // A disabled button ignores the mouse.
    button->setEnabled(false);
    Mouse(button, QEvent::MouseButtonPress, QPoint(5, 6), Qt::LeftButton);
    Mouse(button, QEvent::MouseButtonRelease, QPoint(5, 6), Qt::LeftButton);
    // The first press and release give C, the double click gives D and its own release another C.
    // The drag and the disabled presses add nothing.
    EXPECT_EQ(log, "CDC");
}

TEST(FlashingButton, MarqueeRestartsOnceTheTextHasLeftAtTheLeft)
{
    kalvix::ui::test::App();
    CFlashingButton button;
    button.resize(100, 20);
    CFont font;
    font.CreatePointFont(90, "DejaVu Sans");
    button.m_pFont = &font;
    // The button now paints m_fixed, so it needs no list of appearances.
    button.m_bUseFixed = 1;
    button.m_bScrolling = 1;
    button.m_fixed.strText = "Marquee";
    Render(button);
    const int textWidth = button.GetLastTextRect().Width();
    ASSERT_GT(textWidth, 0);
    EXPECT_EQ(button.GetLastTextRect().left, 99);
    // Each paint moves the text one pixel left. For a text 50 wide, the first paint and this loop
    // make 149 paints: the position is 149 and the left edge 100 - 149 = -49, with one column
    // still in view. The next paint would reach 150, so the position returns to 0 and the text
    // starts again at 100.
    for (int paint = 2; paint < 100 + textWidth; ++paint)
        Render(button);
    EXPECT_EQ(button.GetScrollPosition(), 100 + textWidth - 1);
    Render(button);
    EXPECT_EQ(button.GetScrollPosition(), 0);
    EXPECT_EQ(button.GetLastTextRect().left, 100);
    Render(button);
    EXPECT_EQ(button.GetLastTextRect().left, 99);
}

TEST(FlashingButton, DisabledTextTakesItsGreyUnlessAlwaysEnabled)
{
    kalvix::ui::test::App();
    CFont font;
    // The size is in tenths of a point, so this is 24 point. Large letters have strokes thick
    // enough to hold pixels of the pure text colour.
    font.CreatePointFont(240, "DejaVu Sans");
    for (int alwaysEnabled : {0, 1}) {
        CFlashingButton button;
        button.resize(120, 40);
        button.m_pFont = &font;
        button.m_bUseFixed = 1;
        button.m_fixed.strText = "WWW";
        button.m_fixed.clrText = RGB(255, 0, 0);
        button.m_bAlwaysEnabledLook = alwaysEnabled;
        // Disabled in both passes, so the flag alone decides between the red set above and the
        // grey.
        button.setEnabled(false);
        const QImage image = Render(button);
        const QRgb expected = alwaysEnabled ? qRgb(255, 0, 0) : qRgb(0xAC, 0xA8, 0x99);
        // Counts exact matches only; blended pixels at the letter edges do not count, which is why
        // a modest minimum is enough.
        int hits = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 120; ++x)
                hits += image.pixel(x, y) == expected;
        EXPECT_GT(hits, 10) << alwaysEnabled;
    }
}

TEST(FlashingButton, EmptyListPaintsNothing)
{
    kalvix::ui::test::App();
    // No appearance is added and m_bUseFixed is not set, so painting has no look to use and must
    // leave the buffer alone.
    CFlashingButton button;
    button.resize(30, 10);
    const QImage image = Render(button);
    EXPECT_EQ(image.pixel(3, 3), qRgb(0, 0, 0));  // the fresh buffer
}

}  // namespace flashing_button_test

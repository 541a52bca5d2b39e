// Picture wheels: stepping with wrap-around, values, shift-clicks copying a
// wheel's position to the wheels after it, and the bank's forwarding.
#include "kalvix/controls/ui/buttons/image_button.h"
#include "kalvix/controls/ui/tests/control_test_helpers.h"

#include "platform/ui/dialog.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/registered_message.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace image_button_test {

using kalvix::controls::test::Click;
using kalvix::controls::test::Mouse;

// Ten digit pictures with the values 100 to 109.
struct SDigits {
    // The pictures are owned here and the buttons receive plain pointers. The tests therefore
    // declare the digits before the buttons, so that the pictures are destroyed last.
    std::vector<std::unique_ptr<CBitmap>> pictures;
    SDigits()
    {
        for (int i = 0; i < 10; ++i) {
            pictures.push_back(std::make_unique<CBitmap>());
            QImage image(10, 20, QImage::Format_RGB32);
            image.fill(qRgb(i * 20, 0, 0));
            pictures.back()->CreateFromImage(image);
        }
    }
    void Fill(CImageButton& button)
    {
        for (int i = 0; i < 10; ++i)
            button.AddImage(pictures[static_cast<size_t>(i)].get(), static_cast<DWORD>(100 + i));
    }
};

TEST(ImageButton, WheelWrapsBothWays)
{
    kalvix::ui::test::App();
    SDigits digits;
    CImageButton button;
    button.resize(23, 44);
    digits.Fill(button);
    // Nine clicks lead from index 0 to 9, and the tenth wraps back to 0. The right click below
    // steps the other way, from 0 to 9.
    for (int i = 0; i < 10; ++i)
        Click(&button, QPoint(3, 3));
    EXPECT_EQ(button.GetIndex(), 0);
    Click(&button, QPoint(3, 3), Qt::RightButton);
    EXPECT_EQ(button.GetIndex(), 9);
    EXPECT_EQ(button.GetValue(), 109u);
    EXPECT_EQ(button.FindValue(105), 5);
    EXPECT_EQ(button.FindValue(100), 0);
    // A value that is not found also gives 0, the same result as value 100 at index 0, so a caller
    // cannot tell the two apart by the result.
    EXPECT_EQ(button.FindValue(7), 0);
    // The valid indices are 0 to 9; setting 10 must neither wrap to 0 nor be stored.
    button.SetIndex(10);
    EXPECT_EQ(button.GetIndex(), 9);
}

TEST(ImageButtonBank, ShiftClickSetsTheWheelsAfterIt)
{
    kalvix::ui::test::App();
    SDigits digits;
    QWidget parent;
    auto* bank = new CImageButtonBank(&parent);
    bank->CreateButtons(5);
    for (int i = 0; i < 5; ++i)
        digits.Fill(*bank->GetButton(i));
    // Control ids count up from 9999 in button order, so the fifth button has 9999 + 4 = 10003.
    EXPECT_EQ(kalvix::ui::GetControlId(bank->GetButton(0)), 9999);
    EXPECT_EQ(kalvix::ui::GetControlId(bank->GetButton(4)), 10003);
    EXPECT_EQ(bank->GetButton(5), nullptr);
    int forwarded = 0;
    kalvix::ui::OnWindowMessage(&parent, RegisterWindowMessage(kImageButtonBankClickedMessage),
                                [&](CWindowMessageEvent& e) {
                                    ++forwarded;
                                    EXPECT_EQ(e.m_lParam, reinterpret_cast<LPARAM>(bank->GetButton(1)));
                                    return LRESULT(0);
                                });
    bank->GetButton(1)->SetIndex(3);
    // The click first steps wheel 1 from 3 to 4, then the wheels after it take over 4, while wheel
    // 0 before it keeps 0. Shift is passed with the press, not with the release.
    Mouse(bank->GetButton(1), QEvent::MouseButtonPress, QPoint(3, 3), Qt::LeftButton, Qt::NoButton,
          Qt::ShiftModifier);
    Mouse(bank->GetButton(1), QEvent::MouseButtonRelease, QPoint(3, 3), Qt::LeftButton);
    const int expected[] = {0, 4, 4, 4, 4};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(bank->GetButton(i)->GetIndex(), expected[i]) << i;
    // Three more wheels changed, but the parent hears of one click, with the clicked button as its
    // parameter.
    EXPECT_EQ(forwarded, 1);
}

TEST(ImageButtonBank, ShowingPlacesTheButtonsInRows)
{
    kalvix::ui::test::App();
    CImageButtonBank bank;
    bank.m_nRows = 2;
    bank.m_nButtonsPerRow = 2;
    bank.CreateButtons(3);
    bank.show();
    // Buttons are 23 by 44 and fill a row before the next begins. With two per row, button 1
    // stands at x 23 and button 2 starts the second row at y 44.
    EXPECT_EQ(bank.GetButton(1)->geometry(), QRect(23, 0, 23, 44));
    EXPECT_EQ(bank.GetButton(2)->geometry(), QRect(0, 44, 23, 44));
}

}  // namespace image_button_test

// The button list: toggling and single choice by clicks, the gaps that
// count for nothing, and the bands of a button that is on.
#include "kalvix/controls/ui/buttons/button_list_ctrl.h"
#include "kalvix/controls/ui/tests/control_test_helpers.h"

#include "platform/ui/dialog.h"
#include "platform/ui/registered_message.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

namespace button_list_ctrl_test {

using kalvix::controls::test::Click;
using kalvix::controls::test::Render;

// Three buttons in a list whose parent records the index carried by each clicked message. The
// tests reckon with a margin of 6, buttons 80 high and gaps of 6, so button n starts at 6 + 86 *
// n.
class ButtonList : public kalvix::controls::test::CQtFixture
{
protected:
    void SetUp() override
    {
        list = new CButtonListCtrl(&parent);
        list->resize(200, 300);
        kalvix::ui::SetControlId(list, 77);
        for (const char* caption : {"Start now", "Start at a time", "Start on a trigger"})
            list->AddItem(caption, 0);
        kalvix::ui::OnWindowMessage(&parent, RegisterWindowMessage(kButtonListClickedMessage),
                                    [this](CWindowMessageEvent& e) {
                                        // The message carries the list's control id in wParam and
                                        // the button's index in lParam.
                                        EXPECT_EQ(e.m_wParam, 77u);
                                        clicked.push_back(static_cast<int>(e.m_lParam));
                                        return LRESULT(0);
                                    });
    }

    QWidget parent;
    CButtonListCtrl* list = nullptr;
    std::vector<int> clicked;
};

TEST_F(ButtonList, ClicksToggleAndGapsCountForNothing)
{
    Click(list, QPoint(100, 6 + 40));           // button 0
    Click(list, QPoint(100, 6 + 80 + 3));       // the gap below it
    // The outer band lies within button 1's height but does not belong to its clickable area.
    Click(list, QPoint(5, 6 + 86 + 40));        // button 1's outer band
    Click(list, QPoint(100, 6 + 86 + 40));      // button 1
    Click(list, QPoint(100, 6 + 40));           // button 0 again
    // Five clicks give three messages: the gap and the outer band send none. Button 0 was clicked
    // twice and is off again, button 1 is on.
    EXPECT_EQ(clicked, (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(list->GetItemState(0), 0);
    EXPECT_EQ(list->GetItemState(1), 1);
    // An index beyond the three buttons reads as off.
    EXPECT_EQ(list->GetItemState(7), 0);
}

TEST_F(ButtonList, SingleChoiceKeepsTheClickedButtonOn)
{
    list->m_bSingleChoice = 1;
    Click(list, QPoint(100, 6 + 40));
    Click(list, QPoint(100, 6 + 86 * 2 + 40));
    // A second click on the button that is on leaves it on, where toggling would turn it off, but
    // the parent is told again.
    Click(list, QPoint(100, 6 + 86 * 2 + 40));
    EXPECT_EQ(clicked, (std::vector<int>{0, 2, 2}));
    EXPECT_EQ(list->GetItemState(0), 0);
    EXPECT_EQ(list->GetItemState(2), 1);
}

TEST_F(ButtonList, ButtonThatIsOnShowsItsOuterBand)
{
    list->SetItemState(1, 1);
    const QImage image = Render(*list);
    const CRect on = list->ButtonRect(1);
    const CRect off = list->ButtonRect(0);
    // Halfway down the 80 high button, so the rounded corners play no part. The colour constant
    // holds red in its lowest byte, so 0x5BD6F2 reads as F2, D6, 5B here.
    EXPECT_EQ(image.pixel(on.left + 2, on.top + 40), qRgb(0xF2, 0xD6, 0x5B));   // 0x5BD6F2
    // Two pixels in from the left of a button that is off there is only the list's background, so
    // the outer band appears with the on state alone.
    EXPECT_EQ(image.pixel(off.left + 2, off.top + 40), qRgb(0xFD, 0xFA, 0xE9)); // the background
    EXPECT_EQ(image.pixel(on.left, on.top), qRgb(0xFD, 0xFA, 0xE9));            // a rounded corner
    EXPECT_EQ(image.pixel(on.left + 7, on.top + 40), qRgb(0xDE, 0xE6, 0xF7));   // the inner band
}

}  // namespace button_list_ctrl_test

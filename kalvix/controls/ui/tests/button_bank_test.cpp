// Button banks: layout by rows, the latch rule of probe banks, the right-click
// gesture, forwarding and dragging.
#include "kalvix/controls/ui/buttons/button_bank.h"
#include "kalvix/controls/ui/buttons/probe_button.h"
#include "kalvix/controls/ui/tests/control_test_helpers.h"

#include "platform/ui/qt_convert.h"
#include "platform/ui/tests/test_app.h"

#include <QApplication>
#include <QPointer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <string>

namespace button_bank_test {

using kalvix::controls::test::Click;
using kalvix::controls::test::Mouse;

// Adds count buttons of 20 x 20 with their size limit saved.
template <class Button = CEnhancedButton>
void AddButtons(CButtonBank& bank, int count, bool toggle = false)
{
    for (int i = 0; i < count; ++i) {
        auto* button = new Button;
        button->resize(20, 20);
        // Saved after the resize, so that the bank measures the button at 20 x 20.
        button->SaveClientRect();
        // Without toggle the button keeps the setting its own class gave it, which matters for the
        // probe buttons.
        button->SetPushOnPushOff(toggle ? 1 : button->GetPushOnPushOff());
        button->SetUserData(new int(10000 + i));
        bank.AddButton(button);
    }
}

// One digit for each button in bank order, '0' for off and '2' for latched, so "2202" means that
// only the third button is off.
std::string States(const CButtonBank& bank)
{
    std::string states;
    for (int i = 0; i < bank.GetButtonCount(); ++i)
        states += static_cast<char>('0' + bank.GetButton(i)->GetState());
    return states;
}

TEST(ButtonBank, RowsOfThreeMeasureByTheirWidestRow)
{
    kalvix::ui::test::App();
    CButtonBank bank;
    bank.SetRowCount(2);
    bank.SetButtonsPerRow(3);
    AddButtons(bank, 5);
    bank.ArrangeButtons();
    // Each button counts 20 plus a gap of 2, the last in a row included: 3 x 22 = 66 wide and 2 x
    // 22 = 44 high. The second row, with two buttons, does not set the width.
    EXPECT_EQ(bank.GetWidth(), 66);
    EXPECT_EQ(bank.GetHeight(), 44);
    EXPECT_EQ(bank.size(), QSize(66, 44));
    EXPECT_EQ(bank.GetButton(2)->geometry(), QRect(44, 0, 20, 20));
    // The fourth button opens the second row: x starts again at 0 and y is 20 + 2.
    EXPECT_EQ(bank.GetButton(3)->geometry(), QRect(0, 22, 20, 20));
    EXPECT_EQ(bank.GetButton(4)->geometry(), QRect(22, 22, 20, 20));
}

// Buttons given a fixed size and never measured, as the wizards' probe rows
// make them: the bank lays them out at their own size and, inside a layout,
// is given the room of its row (it was squeezed to nothing, every button
// hidden).
TEST(ButtonBank, FixedSizeButtonsInALayoutAreShownAtTheirSize)
{
    kalvix::ui::test::App();
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    auto* bank = new CButtonBank;
    layout->addWidget(bank);
    // The stretch takes the spare height of the page, so the bank has to claim its own row through
    // its size hints.
    layout->addStretch(1);
    for (int i = 0; i < 4; ++i) {
        auto* button = new CEnhancedButton;
        button->setFixedSize(25, 25);
        bank->AddButton(button);
    }
    bank->ArrangeButtons();
    page.resize(300, 200);
    page.show();
    // The page's layout is applied while events are processed; the sizes read before that would be
    // the old ones.
    QApplication::processEvents();
    EXPECT_EQ(bank->GetWidth(), 4 * 27);
    EXPECT_EQ(bank->GetHeight(), 27);
    // Lower bounds only, since the layout may give the bank more than it asks for, such as the
    // full width of the page.
    EXPECT_GE(bank->height(), 27);
    EXPECT_GE(bank->width(), 4 * 27);
    // The fourth button is at 3 x 25, with no gaps between the buttons, although the measured
    // width counts 27 for each.
    EXPECT_EQ(bank->GetButton(3)->geometry(), QRect(75, 0, 25, 25));
}

TEST(ButtonBank, LayoutCases)
{
    kalvix::ui::test::App();
    const struct {
        int perRow;
        int count;
        int border;
        QSize size;
    } cases[] = {
        {-1, 3, 0, QSize(66, 22)},  // the default row length puts every button in one row
        {0, 4, 0, QSize(88, 22)},
        {2, 3, 0, QSize(44, 44)},
        {2, 3, 1, QSize(47, 47)},
        {3, 0, 0, QSize(0, 0)},
    };
    // A row length of 0 acts like -1 and keeps four buttons in one row, 4 x 22 = 88. Three buttons
    // in rows of two need two rows, a border adds 3 to both width and height, and an empty bank
    // shrinks to nothing.
    for (const auto& c : cases) {
        CButtonBank bank;
        bank.SetButtonsPerRow(c.perRow);
        bank.m_bBorder = c.border;
        AddButtons(bank, c.count);
        bank.ArrangeButtons();
        EXPECT_EQ(bank.size(), c.size) << c.perRow << " " << c.count << " " << c.border;
    }
}

TEST(ButtonBank, RowGapsAndSeparatorsWidenTheirRow)
{
    kalvix::ui::test::App();
    CButtonBank bank;
    // The row count comes first, so that rows 0 and 1 exist when their gaps are set. The settings
    // for rows 2 and -1 are ignored.
    bank.SetRowCount(2);
    bank.SetButtonsPerRow(2);
    bank.SetRowHorizontalGap(0, 5);
    bank.SetRowVerticalGap(1, 10);
    bank.SetRowHorizontalGap(2, 50);  // no such row
    bank.SetRowVerticalGap(-1, 50);
    AddButtons(bank, 4);
    bank.ArrangeButtons();
    // Row 0 is 2 x (20 + 5) = 50 wide and row 1 is 2 x 22 = 44, so the width is 50. The heights
    // add up to (20 + 2) + (20 + 10) = 52.
    EXPECT_EQ(bank.size(), QSize(50, 52));
    EXPECT_EQ(bank.GetButton(1)->pos(), QPoint(25, 0));
    // Row 1 keeps the usual gap of 2 across, and its own gap of 10 lies below it, so y is still
    // 22.
    EXPECT_EQ(bank.GetButton(3)->pos(), QPoint(22, 22));
}

TEST(ProbeButtonBank, FourthLatchReleasesTheOneLatchedLast)
{
    kalvix::ui::test::App();
    CProbeButtonBank bank;
    AddButtons<CProbeButton>(bank, 4);
    std::string forwarded;
    QObject::connect(&bank, &CButtonBank::ButtonClicked,
                     [&](CEnhancedButton* b, const QPoint&) { forwarded += static_cast<char>('0' + bank.IndexOf(b)); });
    for (int i : {0, 1, 2})
        Click(bank.GetButton(i), QPoint(5, 5));
    EXPECT_EQ(States(bank), "2220");
    EXPECT_EQ(bank.GetLastLatched(), 2);
    Click(bank.GetButton(3), QPoint(5, 5));
    // The button released is the latest one, index 2, and not the first one latched, index 0. The
    // new button then becomes the last latched.
    EXPECT_EQ(States(bank), "2202");
    EXPECT_EQ(bank.GetLastLatched(), 3);
    // Each click is forwarded once; the release of button 2 by the bank itself adds nothing.
    EXPECT_EQ(forwarded, "0123");
}

TEST(ButtonBank, LimitWithoutSingleLatchRefusesButStillForwards)
{
    kalvix::ui::test::App();
    CButtonBank bank;
    bank.SetLatchLimit(1);
    AddButtons(bank, 3, true);
    int forwarded = 0;
    QObject::connect(&bank, &CButtonBank::ButtonClicked, [&](CEnhancedButton*, const QPoint&) { ++forwarded; });
    Click(bank.GetButton(0), QPoint(5, 5));
    Click(bank.GetButton(1), QPoint(5, 5));
    Click(bank.GetButton(2), QPoint(5, 5));
    // With a limit of 1 two buttons latch and the third is refused. Nothing already latched is
    // released to make room, unlike in the probe bank.
    EXPECT_EQ(States(bank), "220");
    EXPECT_EQ(bank.GetButton(2)->IsLatched(), 0);
    EXPECT_EQ(forwarded, 3);
}

TEST(ProbeButtonBank, OneButtonBankNeverLetsItsProbeGo)
{
    kalvix::ui::test::App();
    CProbeButtonBank bank;
    AddButtons<CProbeButton>(bank, 1);
    Click(bank.GetButton(0), QPoint(5, 5));
    // The click leaves the bank's only button in state 0.
    EXPECT_EQ(States(bank), "0");
}

TEST(ButtonBank, DoubleClickReachesTheOwnerAsTwoClicks)
{
    kalvix::ui::test::App();
    CButtonBank bank;
    AddButtons(bank, 1);
    int clicks = 0;
    QObject::connect(&bank, &CButtonBank::ButtonClicked, [&](CEnhancedButton*, const QPoint&) { ++clicks; });
    CEnhancedButton* button = bank.GetButton(0);
    Click(button, QPoint(5, 5));
    // Qt sends the double click in place of the second press, so press, release, double click,
    // release has to count as two clicks.
    Mouse(button, QEvent::MouseButtonDblClick, QPoint(5, 5), Qt::LeftButton);
    Mouse(button, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::LeftButton);
    EXPECT_EQ(clicks, 2);
}

TEST(ButtonBank, RightClickLatchesTheOthersThenReleasesThem)
{
    kalvix::ui::test::App();
    CButtonBank bank;
    AddButtons(bank, 4, true);
    // A button that does not toggle cannot be latched by the gesture, so the last digit stays 0
    // throughout.
    bank.GetButton(3)->SetPushOnPushOff(0);
    int forwarded = 0;
    QObject::connect(&bank, &CButtonBank::ButtonRightClicked, [&](CEnhancedButton*, const QPoint&) { ++forwarded; });
    Click(bank.GetButton(0), QPoint(5, 5));
    Click(bank.GetButton(0), QPoint(5, 5), Qt::RightButton);  // off: only forwarded
    EXPECT_EQ(States(bank), "2000");
    bank.m_bRightClickSelectsOthers = 1;
    Click(bank.GetButton(0), QPoint(5, 5), Qt::RightButton);
    // The clicked button is released and the other toggling buttons latch: "2000" becomes "0220".
    // The same click again finds them latched and releases them.
    EXPECT_EQ(States(bank), "0220");
    Click(bank.GetButton(0), QPoint(5, 5), Qt::RightButton);
    EXPECT_EQ(States(bank), "0000");
    EXPECT_EQ(forwarded, 3);
}

TEST(ButtonBank, RemovingFreesTheButtonAndAnswersOutOfRange)
{
    kalvix::ui::test::App();
    CButtonBank bank;
    AddButtons(bank, 3);
    // A QPointer turns null when its object is destroyed, which shows that RemoveButton deletes
    // the button at once and not merely takes it out of the list.
    QPointer<CEnhancedButton> second = bank.GetButton(1);
    EXPECT_EQ(bank.RemoveButton(3), 0);
    EXPECT_EQ(bank.RemoveButton(-1), 0);
    EXPECT_EQ(bank.RemoveButton(1), 1);
    EXPECT_TRUE(second.isNull());
    EXPECT_EQ(bank.GetButtonCount(), 2);
    EXPECT_EQ(bank.GetButton(2), nullptr);
    EXPECT_EQ(bank.IndexOf(nullptr), -1);
    EXPECT_EQ(bank.EnableButton(5, FALSE), 0);
    // Index 2 equals the count, and inserting there returns 0. The new button has the bank as its
    // Qt parent, so it is freed with the bank all the same.
    EXPECT_EQ(bank.InsertButton(new CEnhancedButton(&bank), 2), 0);
    CEnhancedButton* first = bank.GetButton(0);
    CEnhancedButton* last = bank.GetButton(1);
    EXPECT_EQ(bank.ExchangeButtons(first, last), 1);
    EXPECT_EQ(bank.GetButton(0), last);
    EXPECT_EQ(bank.GetButton(1), first);
}

TEST(ButtonBank, DragMovesTheFeedbackAndDropsOnTheTarget)
{
    kalvix::ui::test::App();
    QWidget owner;
    auto* bank = new CButtonBank(&owner);
    AddButtons<CEnhancedDragDropButton>(*bank, 2);
    bank->ArrangeButtons();
    // The cast is valid because AddButtons was told to create this very type.
    auto* dragged = static_cast<CEnhancedDragDropButton*>(bank->GetButton(1));
    QWidget* receiver = nullptr;
    QObject::connect(bank, &CButtonBank::ButtonDropped,
                     [&](QWidget* r, CEnhancedButton*, const QPoint&) { receiver = r; });
    Mouse(dragged, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton);
    EXPECT_EQ(dragged->IsDragging(), 1);
    EXPECT_EQ(kalvix::ui::ToQRect(bank->GetDragRect()), QRect(20, 0, 20, 20));  // placed without gaps: no row table
    // A move has no button of its own; the left button is passed as held down, which keeps the
    // drag going.
    Mouse(dragged, QEvent::MouseMove, QPoint(12, 8), Qt::NoButton, Qt::LeftButton);
    // Positions are relative to the button, so the move from (5, 5) to (12, 8) shifts the
    // rectangle by (7, 3), from (20, 0) to (27, 3).
    EXPECT_EQ(kalvix::ui::ToQRect(bank->GetDragRect()), QRect(27, 3, 20, 20));
    Mouse(dragged, QEvent::MouseButtonRelease, QPoint(12, 8), Qt::LeftButton);
    EXPECT_TRUE(bank->GetDragRect().IsRectEmpty());
    // With no drop target set, the drop goes to the bank's parent widget.
    EXPECT_EQ(receiver, &owner);
    QWidget target;
    dragged->SetDropTarget(&target);
    Mouse(dragged, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton);
    // A release without a move in between still counts as a drop, now on the target just set.
    Mouse(dragged, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::LeftButton);
    EXPECT_EQ(receiver, &target);
}

}  // namespace button_bank_test

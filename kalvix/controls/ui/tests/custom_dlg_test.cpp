// The tooltip bases: a dialog's shared tooltip and a page's indexed
// tooltips, what they show, and the calls they ignore.
#include "kalvix/controls/ui/custom_dlg.h"

#include "platform/ui/tests/test_app.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QToolTip>

#include <gtest/gtest.h>

#include <memory>

namespace custom_dlg_test {

// Rests the mouse on the control: the text its tooltip shows ("" when
// nothing took the event).
QString HoverText(QWidget* control)
{
    // Sends the tooltip event directly, so no real pointer and no hover delay are involved.
    QHelpEvent event(QEvent::ToolTip, QPoint(2, 2), control->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(control, &event);
    // Visibility alone is not enough: a tip from an earlier call may still be up, and its text
    // would be taken for this control's.
    return event.isAccepted() && QToolTip::isVisible() ? QToolTip::text() : QString();
}

TEST(CustomDlg, ControlsShowTheTextsTheirOwnerGivesLater)
{
    kalvix::ui::test::App();
    CCustomDlg dialog;
    auto* path = new QLabel(&dialog);
    auto* name = new QLabel(&dialog);
    dialog.show();

    dialog.AddToolTip(path, "ignored");   // no tooltip yet
    EXPECT_EQ(dialog.GetToolTip(), nullptr);

    dialog.CreateToolTips();
    ASSERT_NE(dialog.GetToolTip(), nullptr);
    dialog.AddToolTip(path, "");
    dialog.AddToolTip(name, "");
    dialog.AddToolTip(nullptr, "nothing");
    // Controls count as tools even with an empty text, which lets the owner supply it later; the
    // null control is not counted.
    EXPECT_EQ(dialog.GetToolTip()->GetToolCount(), 2);
    EXPECT_TRUE(dialog.GetToolTip()->IsActive());
    EXPECT_EQ(HoverText(path), QString());

    dialog.UpdateToolTip(path, "/data/runs/2026/oven line 4/first shift.vek");
    dialog.UpdateToolTip(nullptr, "nothing");
    EXPECT_EQ(HoverText(path), QStringLiteral("/data/runs/2026/oven line 4/first shift.vek"));
    // An update reaches just the control named, so the other label still has its empty text.
    EXPECT_EQ(dialog.GetToolTip()->GetToolText(name), CString(""));

    // A new tooltip starts without tools; a destroyed one takes no calls.
    dialog.CreateToolTips();
    EXPECT_FALSE(dialog.GetToolTip()->HasTool(path));
    // Called directly, so the dialog object lives on and the calls after it can be tested.
    dialog.OnDestroy();
    EXPECT_EQ(dialog.GetToolTip(), nullptr);
    dialog.UpdateToolTip(path, "after");
    EXPECT_EQ(HoverText(path), QString());
    // QToolTip is shared by the whole application, so it is hidden here and does not reach into
    // the next test.
    QToolTip::hideText();
}

TEST(CustomDlg, AControlDeletedBeforeTheDialogIsForgotten)
{
    kalvix::ui::test::App();
    CCustomDlg dialog;
    dialog.CreateToolTips();
    auto* label = new QLabel(&dialog);
    dialog.AddToolTip(label, "text");
    EXPECT_EQ(dialog.GetToolTip()->GetToolCount(), 1);
    // The label goes before the dialog does. The tooltip must drop it by itself, or it would keep
    // a pointer to a deleted control.
    delete label;
    EXPECT_EQ(dialog.GetToolTip()->GetToolCount(), 0);
}

TEST(CustomPropertyPage, TooltipsAreAddressedByIndex)
{
    kalvix::ui::test::App();
    CCustomPropertyPage page;
    auto* first = new QLabel(&page);
    auto* second = new QLabel(&page);
    page.show();
    // The return value is the new tooltip's index, which the other calls use as their address.
    EXPECT_EQ(page.CreateToolTip(), 0);

    struct SCase
    {
        int index;
        bool added;
    };
    // With one tooltip, 1 and -1 are both out of range. The valid index comes last, because once
    // the tool is added HasTool would stay true for the other rows.
    for (const SCase& c : {SCase{1, false}, SCase{-1, false}, SCase{0, true}}) {
        page.AddToolTip(first, "Logger A", c.index);
        EXPECT_EQ(page.GetToolTip(0)->HasTool(first) != FALSE, c.added) << c.index;
    }
    EXPECT_EQ(page.CreateToolTip(), 1);
    page.AddToolTip(second, "Logger B", 1);
    page.UpdateToolTip(first, "Logger A, probe 3", 0);
    // Updating a control the tooltip does not hold neither adds it there nor touches its text in
    // tooltip 0.
    page.UpdateToolTip(first, "not its tool", 1);
    EXPECT_EQ(HoverText(first), QStringLiteral("Logger A, probe 3"));
    EXPECT_EQ(HoverText(second), QStringLiteral("Logger B"));
    EXPECT_FALSE(page.GetToolTip(1)->HasTool(first));

    page.OnDestroy();
    EXPECT_EQ(page.GetToolTipCount(), 0);
    // The index was valid before OnDestroy; now it is out of range and the call does nothing.
    page.AddToolTip(first, "after", 0);
    EXPECT_EQ(HoverText(first), QString());
    QToolTip::hideText();
}

}  // namespace custom_dlg_test

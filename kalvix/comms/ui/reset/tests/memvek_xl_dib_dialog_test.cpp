// The probe-group dialog: a total preselects the two boards (an unknown
// total reads as 4 and 4), OK reports the boards' sum, Cancel keeps the
// total.
#include "kalvix/comms/ui/reset/memvek_xl_dib_dialog.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QRadioButton>

namespace memvek_xl_dib_dialog_test {
namespace {

using Dlg = CMemvekXlDibDialog;

// Checks how the dialog turns a total into two board choices and back, without running it modally.
// SetTotal comes before EnsureInitialised, which checks the radio buttons from it. OnOK or
// OnCancel is then called directly, and GetTotal shows whether the boards' sum replaced the total.
TEST(ProbeGroupsDialog, ATotalPreselectsBothBoards)
{
    // Qt needs its application object before the first widget is constructed.
    kalvix::ui::test::App();
    struct SCase { int total; int first; int second; int reported; };
    // The last row shows that OK stores the boards and not the given total: 9 preselects 4 and 4
    // and comes back as 8.
    const SCase cases[] = {{8, Dlg::IDC_FIRST_BOARD_4, Dlg::IDC_SECOND_BOARD_4, 8},
                           {10, Dlg::IDC_FIRST_BOARD_6, Dlg::IDC_SECOND_BOARD_4, 10},
                           {12, Dlg::IDC_FIRST_BOARD_6, Dlg::IDC_SECOND_BOARD_6, 12},
                           {14, Dlg::IDC_FIRST_BOARD_8, Dlg::IDC_SECOND_BOARD_6, 14},
                           {16, Dlg::IDC_FIRST_BOARD_8, Dlg::IDC_SECOND_BOARD_8, 16},
                           {9, Dlg::IDC_FIRST_BOARD_4, Dlg::IDC_SECOND_BOARD_4, 8}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.total);
        Dlg dialog;
        dialog.SetTotal(c.total);
        dialog.EnsureInitialised();
        EXPECT_EQ(dialog.GetCheckedRadioButton(Dlg::IDC_FIRST_BOARD_4, Dlg::IDC_FIRST_BOARD_8), c.first);
        EXPECT_EQ(dialog.GetCheckedRadioButton(Dlg::IDC_SECOND_BOARD_4, Dlg::IDC_SECOND_BOARD_8), c.second);
        dialog.OnOK();
        EXPECT_EQ(dialog.GetTotal(), c.reported);
    }
}

TEST(ProbeGroupsDialog, TheBoardsChosenAddUpOnOkOnly)
{
    kalvix::ui::test::App();
    {
        Dlg dialog;
        dialog.SetTotal(16);
        dialog.EnsureInitialised();
        // From 8 and 8 the second board drops to 4, and the first must not follow it.
        dialog.GetDlgItemAs<QRadioButton>(Dlg::IDC_SECOND_BOARD_4)->click();
        EXPECT_EQ(dialog.GetCheckedRadioButton(Dlg::IDC_FIRST_BOARD_4, Dlg::IDC_FIRST_BOARD_8),
                  Dlg::IDC_FIRST_BOARD_8) << "the boards choose apart";
        dialog.OnOK();
        EXPECT_EQ(dialog.GetTotal(), 12) << "8 + 4";
    }
    {
        Dlg dialog;
        dialog.SetTotal(10);
        dialog.EnsureInitialised();
        // The boards now add up to 8 + 4 = 12, so a total of 10 proves that Cancel stored nothing.
        dialog.GetDlgItemAs<QRadioButton>(Dlg::IDC_FIRST_BOARD_8)->click();
        dialog.OnCancel();
        EXPECT_EQ(dialog.GetTotal(), 10);
    }
}

} // namespace
} // namespace memvek_xl_dib_dialog_test

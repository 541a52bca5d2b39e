// The tile choice dialog: it grows by one step per further tile and ends
// with the clicked tile's command.
#include "kalvix/app/ui/startup/hover_button_select_dlg.h"
#include "kalvix/controls/ui/hover_control.h"
#include "platform/ui/modal_loop.h"

#include <gtest/gtest.h>

namespace hover_button_select_dlg_test {

TEST(HoverButtonSelectDlg, GrowsByOneStepPerFurtherChoice)
{
    for (int count : {1, 5}) {
        SCOPED_TRACE(count);
        CHoverButtonSelectDlg dialog;
        const QSize before = dialog.size();
        const int panelBefore = dialog.GetDlgItem(CHoverButtonSelectDlg::IDC_PANEL)->height();
        const int okBefore = dialog.GetDlgItem(IDOK)->y();
        for (int i = 0; i < count; ++i)
            dialog.AddChoice(100 + i, 3401, 2836, 2837);
        dialog.EnsureInitialised();
        // A 40-pixel place: each further tile adds 52 pixels.
        const int growth = (count - 1) * 52;
        EXPECT_EQ(dialog.height(), before.height() + growth);
        EXPECT_EQ(dialog.width(), before.width());
        EXPECT_EQ(dialog.GetDlgItem(CHoverButtonSelectDlg::IDC_PANEL)->height(), panelBefore + growth);
        EXPECT_EQ(dialog.GetDlgItem(IDOK)->y(), okBefore + growth);
        ASSERT_EQ(dialog.GetTiles().size(), static_cast<size_t>(count));
        EXPECT_EQ(dialog.GetTiles().back()->y(), 20 + growth);
    }
}

TEST(HoverButtonSelectDlg, ReturnsTheClickedCommand)
{
    CHoverButtonSelectDlg dialog;
    dialog.AddChoice(100, 3401, 2836, 2837);
    dialog.AddChoice(101, 3399, 2838, 2839);
    dialog.AddChoice(102, 3400, 2840, 2841);
    kalvix::ui::CScopedModalLoopHandler loop([&](QDialog&) {
        dialog.GetTiles()[1]->OnHoverClick();
        QCoreApplication::processEvents();
        return dialog.GetEndCode();
    });
    EXPECT_EQ(dialog.DoModal(), 101);
    // No choice: the template stays as it is and Cancel ends it.
    CHoverButtonSelectDlg empty;
    const QSize size = empty.size();
    empty.EnsureInitialised();
    EXPECT_EQ(empty.size(), size);
    empty.OnChoice(IDCANCEL);
    EXPECT_EQ(empty.GetEndCode(), IDCANCEL);
}

} // namespace hover_button_select_dlg_test

// The small choosers: the kind of new set-up and the printed set-up notes.
#include "kalvix/controls/ui/hover_control.h"
#include "kalvix/dialogs/ui/selection/select_oven_product_recipe_dlg.h"
#include "kalvix/dialogs/ui/selection/setup_notes_dlg.h"
#include "kalvix/reports/print_options.h"
#include "platform/ui/modal_loop.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>

namespace selection_choosers_test {

using kalvix::ui::CScopedModalLoopHandler;

// The button ids double as the dialog's results: clicking 1980 ends the chooser with 1980, while
// Escape and the close box both end it with IDCANCEL.
TEST(SelectOvenProductRecipeDlg, ThreeButtonsWithTheirMarginsAndResults)
{
    kalvix::ui::test::App();
    CSelectOvenProductRecipeDlg chooser;
    chooser.EnsureInitialised();
    const std::pair<int, int> margins[] = {{1979, 10}, {1980, 8}, {1983, 8}};
    for (const auto& [id, margin] : margins) {
        CHoverControl* button = chooser.GetButton(id);
        ASSERT_NE(button, nullptr) << id;
        EXPECT_EQ(button->m_nMargin, margin) << id;
        EXPECT_EQ(kalvix::ui::GetControlId(button), id);
        // Fails only if GetDlgItem finds a visible widget under this id that is not the hover
        // button, so a hidden one sharing the id is allowed.
        EXPECT_FALSE(chooser.GetDlgItem(id)->isVisible() && chooser.GetDlgItem(id) != button) << id;
    }
    chooser.GetButton(1980)->OnHoverClick();
    QCoreApplication::processEvents();
    EXPECT_EQ(chooser.GetEndCode(), 1980);

    // Escape and the close box give IDCANCEL.
    for (bool escape : {true, false}) {
        CSelectOvenProductRecipeDlg closing;
        // The handler takes the place of the modal loop: DoModal hands it the dialog, and the code
        // it returns becomes DoModal's result, so nothing waits for a user.
        CScopedModalLoopHandler loop([escape](QDialog& dialog) {
            auto& d = static_cast<CDialog&>(dialog);
            if (escape) {
                QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QCoreApplication::sendEvent(&d, &key);
            } else {
                // QDialog's own close handling rejects only a visible dialog, so the close event
                // goes to a shown one.
                d.show();
                QCloseEvent close;
                QCoreApplication::sendEvent(&d, &close);
            }
            return d.GetEndCode();
        });
        EXPECT_EQ(closing.DoModal(), IDCANCEL) << escape;
    }
}

// The check boxes hold the edits and only OK writes them back. Starting from 1, 0, 1, 0, flipping
// all four and cancelling leaves 1, 0, 1, 0; the same flips with OK give 0, 1, 0, 1.
TEST(SetupNotesDlg, OkWritesCancelKeeps)
{
    kalvix::ui::test::App();
    CPrintOptions print;
    print.ShowProcessNotesInPrintOut = 1;
    print.ShowOvenNotesInPrintOut = 0;
    print.ShowRecipeNotesInPrintOut = 1;
    print.ShowProductNotesInPrintOut = 0;
    // Same order as the options set above, so ids[0] stands for a set option and ids[1] for a
    // cleared one.
    const int ids[] = {CSetupNotesDlg::IDC_PROCESS_NOTES, CSetupNotesDlg::IDC_OVEN_NOTES,
                       CSetupNotesDlg::IDC_RECIPE_NOTES, CSetupNotesDlg::IDC_PRODUCT_NOTES};
    {
        CSetupNotesDlg dialog(nullptr, &print);
        dialog.EnsureInitialised();
        EXPECT_EQ(dialog.IsDlgButtonChecked(ids[0]), 1u);
        EXPECT_EQ(dialog.IsDlgButtonChecked(ids[1]), 0u);
        for (int id : ids)
            dialog.GetDlgItemAs<QCheckBox>(id)->click();
        dialog.OnCancel();
        EXPECT_EQ(dialog.GetEndCode(), IDCANCEL);
    }
    EXPECT_EQ(print.ShowProcessNotesInPrintOut, 1);
    EXPECT_EQ(print.ShowOvenNotesInPrintOut, 0);
    EXPECT_EQ(print.ShowRecipeNotesInPrintOut, 1);
    EXPECT_EQ(print.ShowProductNotesInPrintOut, 0);
    {
        // A fresh dialog loads its boxes from the options again. Had the cancelled clicks been
        // written, these clicks would turn the values back to 1, 0, 1, 0 and the checks below
        // would fail.
        CSetupNotesDlg dialog(nullptr, &print);
        dialog.EnsureInitialised();
        for (int id : ids)
            dialog.GetDlgItemAs<QCheckBox>(id)->click();
        dialog.OnOK();
        EXPECT_EQ(dialog.GetEndCode(), IDOK);
    }
    EXPECT_EQ(print.ShowProcessNotesInPrintOut, 0);
    EXPECT_EQ(print.ShowOvenNotesInPrintOut, 1);
    EXPECT_EQ(print.ShowRecipeNotesInPrintOut, 0);
    EXPECT_EQ(print.ShowProductNotesInPrintOut, 1);
    // Without print options: four unchecked boxes, OK writes nowhere.
    CSetupNotesDlg bare(nullptr, nullptr);
    bare.EnsureInitialised();
    for (int id : ids)
        EXPECT_EQ(bare.IsDlgButtonChecked(id), 0u);
    bare.OnOK();
    EXPECT_EQ(bare.GetEndCode(), IDOK);
}

} // namespace selection_choosers_test

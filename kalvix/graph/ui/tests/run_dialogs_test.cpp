// The small dialogs of the graph and run commands, offscreen: swapping two
// probes, the colours of overlaid runs and the choice of results sets.
#include "kalvix/controls/probe_colors.h"
#include "kalvix/controls/ui/buttons/color_bank_ctrl.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/graph/ui/options/overlay_outline_colors_dlg.h"
#include "kalvix/graph/ui/views/select_multiple_analyses_dlg.h"
#include "kalvix/graph/ui/views/swap_probes_dlg.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile.h"
#include "grid/grid.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal_loop.h"
#include "platform/ui/tests/test_app.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

CProbeResult* SwapTestProbe(int number)
{
    auto* probe = new CProbeResult(number);
    const std::vector<double> values = {20.0 + number, 30.0 + number, 40.0 + number};
    probe->SetData(values.data(), static_cast<int>(values.size()), CMilliseconds(1000), 0);
    return probe;
}

// Runs a dialog modally with the body working it, then the body's ending.
int RunShown(CDialog& dialog, const std::function<void()>& body)
{
    kalvix::ui::CScopedModalLoopHandler handler([&](QDialog&) {
        body();
        if (dialog.GetEndCode() == 0)
            dialog.EndDialog(IDCANCEL);
        return dialog.GetEndCode();
    });
    return static_cast<int>(dialog.DoModal());
}

class RunDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override { kalvix::ui::test::App(); }
};

// The same probe twice is refused with its message and changes nothing;
// two different probes exchange their data and close the dialog.
TEST_F(RunDialogsTest, SwappingNeedsTwoDifferentProbes)
{
    CVekfile run;
    for (int n = 1; n <= 4; ++n)
        run.AddProbeResult(SwapTestProbe(n));
    std::vector<UINT> messages;
    kalvix::ui::CScopedMessageBoxHandler boxes([&](const kalvix::ui::SMessageBoxRequest& request) {
        messages.push_back(request.helpId);
        return IDOK;
    });
    CSwapProbesDlg dialog(&run);
    bool stayedOpen = false;
    EXPECT_EQ(RunShown(dialog, [&] {
        ASSERT_EQ(dialog.GetFirstList()->count(), 4);
        dialog.GetFirstList()->setCurrentIndex(2);
        dialog.GetSecondList()->setCurrentIndex(2);
        dialog.OnOK();
        stayedOpen = dialog.GetEndCode() == 0;
    }), IDCANCEL);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(messages, (std::vector<UINT>{1500}));
    EXPECT_DOUBLE_EQ(run.GetProbeResult(2)->GetValue(0), 23.0);

    CSwapProbesDlg again(&run);
    EXPECT_EQ(RunShown(again, [&] {
        again.GetFirstList()->setCurrentIndex(0);
        again.GetSecondList()->setCurrentIndex(3);
        again.OnOK();
    }), IDOK);
    EXPECT_DOUBLE_EQ(run.GetProbeResult(0)->GetValue(0), 24.0);
    EXPECT_DOUBLE_EQ(run.GetProbeResult(3)->GetValue(0), 21.0);
    EXPECT_EQ(run.GetProbeResult(0)->GetProbeNumber(), 1);
}

// One row per overlaid run, ten shown at once; a cell clicked twice opens
// and closes the picker; OK stores palette indexes, Cancel nothing.
TEST_F(RunDialogsTest, OverlayColoursArePickedFromThePalette)
{
    CProbeColors colours;
    for (int run = 10; run < 14; ++run)
        colours.SetOverlayOutlineSlot(run, 3);
    ASSERT_EQ(colours.GetOverlayOutlineCount(), 14);
    CSelectOverlayOutlineColorsDlg dialog;
    dialog.SetProbeColors(&colours);
    int visibleRows = 0;
    EXPECT_EQ(RunShown(dialog, [&] {
        CGXGrid* grid = dialog.GetGrid();
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->GetRowCount(), 14u);
        EXPECT_EQ(grid->GetCellCStringValue(14, 0), CString("14"));
        const int rowHeight = grid->GetRowHeight(1);
        visibleRows = rowHeight > 0 ? (grid->height() - grid->GetRowHeight(0)) / rowHeight : 0;
        dialog.OnGridCellClicked(2, 1);
        ASSERT_NE(dialog.GetPicker(), nullptr);
        dialog.OnGridCellClicked(2, 1);
        EXPECT_EQ(dialog.GetPicker(), nullptr);
        dialog.OnGridCellClicked(12, 1);
        dialog.GetPicker()->m_nSelectedIndex = 30;
        dialog.OnColorSelected();
        grid->SetColorCellColor(1, 1, RGB(1, 2, 250));   // not a palette colour
        dialog.OnOK();
    }), IDOK);
    EXPECT_EQ(visibleRows, CSelectOverlayOutlineColorsDlg::kVisibleRows);
    EXPECT_EQ(colours.GetOverlayOutlineSlot(11), 30);
    EXPECT_EQ(colours.GetOverlayOutlineSlot(0), colours.FindNearestPaletteIndex(RGB(1, 2, 250)));

    CSelectOverlayOutlineColorsDlg cancelled;
    cancelled.SetProbeColors(&colours);
    RunShown(cancelled, [&] { cancelled.GetGrid()->SetColorCellColor(12, 1, colours.GetPaletteColour(5)); });
    EXPECT_EQ(colours.GetOverlayOutlineSlot(11), 30);
}

// Nothing to choose: one disabled line and no select-all; two entries or
// more: select all ticks them.
TEST_F(RunDialogsTest, TheExportChoiceOffersSelectAllForSeveralSets)
{
    CSelectMultipleAnalysesDlg none({});
    RunShown(none, [&] {
        ASSERT_EQ(none.GetList()->count(), 1);
        EXPECT_EQ(none.GetList()->item(0)->flags(), Qt::NoItemFlags);
        EXPECT_FALSE(none.GetDlgItem(CSelectMultipleAnalysesDlg::kSelectAll)->isVisibleTo(&none));
    });
    CSelectMultipleAnalysesDlg one({{CString("Peak"), false}});
    RunShown(one, [&] { EXPECT_FALSE(one.GetDlgItem(CSelectMultipleAnalysesDlg::kSelectAll)->isVisibleTo(&one)); });

    CSelectMultipleAnalysesDlg two({{CString("Peak"), false}, {CString("Slope"), true}});
    EXPECT_EQ(RunShown(two, [&] {
        EXPECT_TRUE(two.GetDlgItem(CSelectMultipleAnalysesDlg::kSelectAll)->isVisibleTo(&two));
        two.OnSelectAll();
        two.OnOK();
    }), IDOK);
    EXPECT_TRUE(two.GetEntries()[0].ticked);
    EXPECT_TRUE(two.GetEntries()[1].ticked);
}

// The swap dialog's Help button and F1 in the export choice open each
// dialog's own help topic.
TEST_F(RunDialogsTest, HelpOpensEachDialogsTopic)
{
    CFakeAppServices services;
    CVekfile run;
    run.AddProbeResult(SwapTestProbe(1));
    CSwapProbesDlg swap(&run);
    RunShown(swap, [&] {
        QPushButton* help = swap.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Help);
        ASSERT_NE(help, nullptr);
        help->click();
    });
    CSelectMultipleAnalysesDlg choice({{CString("Peak"), false}});
    RunShown(choice, [&] {
        QShortcut* f1 = nullptr;
        for (QShortcut* key : choice.findChildren<QShortcut*>())
            if (key->key() == QKeySequence(QKeySequence::HelpContents))
                f1 = key;
        ASSERT_NE(f1, nullptr);
        emit f1->activated();
    });
    EXPECT_EQ(services.helpTopics, (std::vector<UINT>{CSwapProbesDlg::kTemplateId, CSelectMultipleAnalysesDlg::kTemplateId}));
}

} // namespace

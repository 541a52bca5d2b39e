/*
 * Drives the saved zooms dialog against runs built in memory, checking both what the dialog shows
 * and what it leaves in the run. MakeRun gives each zoom its own window, so a preview or a user
 * zoom can be traced back to one saved zoom. EnsureInitialised takes the place of showing the
 * dialog, and the screen height is set before it because the number of slots depends on that
 * height. The handlers are then called directly, and the end code tells how the dialog closed.
 */
#include "kalvix/controls/probe_colors.h"
#include "kalvix/foundation/view_hints.h"
#include "kalvix/graph/ui/editors/g_probe_result_preview.h"
#include "kalvix/graph/ui/views/saved_zooms_dlg.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "platform/ui/tests/test_app.h"

#include <QKeySequence>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace saved_zooms_dlg_test {

// A run of one probe over 100 s with n saved zooms, zoom k from k s to k + 10 s.
std::unique_ptr<CVekfile> MakeRun(int zooms)
{
    auto run = std::make_unique<CVekfile>();
    // 101 samples one second apart cover 0 to 100 s with both ends included.
    std::vector<double> values(101, 150.0);
    auto* probe = new CProbeResult(1);
    probe->SetData(values.data(), static_cast<int>(values.size()), CMilliseconds(1000), 0);
    run->AddProbeResult(probe);
    for (int k = 0; k < zooms; ++k) {
        CZoom zoom;
        // Zoom 2, for example, runs from 2000 to 12000 ms and from 102 to 202, so no two zooms of
        // a run are equal.
        zoom.Set(CMilliseconds(k * 1000LL), CMilliseconds(k * 1000LL + 10000), 100 + k, 200 + k);
        run->AddSavedZoom(zoom);
    }
    return run;
}

class SavedZoomsDlgTest : public ::testing::Test
{
protected:
    void SetUp() override { kalvix::ui::test::App(); }
    CProbeColors colours;
};

TEST_F(SavedZoomsDlgTest, SlotsFollowTheScreenHeight)
{
    auto run = MakeRun(7);
    CSavedZoomsDlg tall(run.get(), &colours);
    tall.SetScreenHeight(768);
    tall.EnsureInitialised();
    EXPECT_EQ(tall.GetSlots(), 5);
    EXPECT_EQ(tall.GetScrollBar()->minimum(), 0);
    // The bar's value is the first zoom shown: with 7 zooms in 5 slots the last possible start is
    // 7 - 5 = 2.
    EXPECT_EQ(tall.GetScrollBar()->maximum(), 2);
    EXPECT_EQ(CSavedZoomsDlg::GetSlotCount(7, 480), 3);
    EXPECT_EQ(CSavedZoomsDlg::GetSlotCount(7, 600), 4);
    // There are never more slots than zooms in these cases: 480 lines give 3 slots for 7 zooms,
    // but 2 for 2 zooms.
    EXPECT_EQ(CSavedZoomsDlg::GetSlotCount(2, 480), 2);
    ASSERT_NE(tall.GetPreview(0), nullptr);
    EXPECT_EQ(tall.GetPreview(0)->GetSelectedZoom(), 0);
}

// Lines move the shown zooms by one, pages by the slots shown, and neither
// goes past the ends of the list.
TEST_F(SavedZoomsDlgTest, APageMovesByTheSlotsShownAndALineByOne)
{
    auto run = MakeRun(12);
    CSavedZoomsDlg dlg(run.get(), &colours);
    dlg.SetScreenHeight(768);
    dlg.EnsureInitialised();
    ASSERT_EQ(dlg.GetSlots(), 5);
    QScrollBar* bar = dlg.GetScrollBar();
    struct Step
    {
        QAbstractSlider::SliderAction action;
        int firstVisible;
    };
    // With 12 zooms in 5 slots the start ranges from 0 to 7. The steps give 0 + 5 = 5, 5 + 1 = 6,
    // 6 + 5 held at 7, 7 - 5 = 2, 2 - 5 held at 0, and then the maximum, 7.
    for (const Step& step : {Step{QAbstractSlider::SliderPageStepAdd, 5}, Step{QAbstractSlider::SliderSingleStepAdd, 6},
                             Step{QAbstractSlider::SliderPageStepAdd, 7}, Step{QAbstractSlider::SliderPageStepSub, 2},
                             Step{QAbstractSlider::SliderPageStepSub, 0}, Step{QAbstractSlider::SliderToMaximum, 7}}) {
        bar->triggerAction(step.action);
        EXPECT_EQ(dlg.GetFirstVisible(), step.firstVisible) << step.action;
        EXPECT_EQ(bar->value(), step.firstVisible);
        EXPECT_EQ(dlg.GetPreview(0)->GetSelectedZoom(), step.firstVisible);
    }
}

TEST_F(SavedZoomsDlgTest, TheShownZoomOpensSelectedInTheLastSlot)
{
    auto run = MakeRun(7);
    run->SetUserZoom(*run->GetSavedZoom(6));
    run->SetZoomMode(2);
    CSavedZoomsDlg dlg(run.get(), &colours);
    dlg.SetScreenHeight(768);
    dlg.EnsureInitialised();
    // Zoom 6 sits in the last slot, number 4, so the first one shown is 6 - 4 = 2.
    EXPECT_EQ(dlg.GetFirstVisible(), 2);
    EXPECT_EQ(dlg.GetSelected(), 6);
    EXPECT_EQ(dlg.GetPreview(4)->GetSelectedZoom(), 6);
    EXPECT_TRUE(dlg.GetPreview(4)->GetSelected());
}

TEST_F(SavedZoomsDlgTest, DeletingTheShownZoomSwitchesTheRunToItsUserZoom)
{
    auto run = MakeRun(3);
    run->SetUserZoom(*run->GetSavedZoom(1));
    run->SetZoomMode(2);
    // Kept as a copy, because the deletion must change only the mode and the list: the window the
    // user was looking at has to survive as the user zoom.
    const CZoom shown = run->GetUserZoom();
    CSavedZoomsDlg dlg(run.get(), &colours);
    dlg.EnsureInitialised();
    dlg.OnDeleteZoom();
    dlg.OnOK();
    // OK: the document tells its views.
    EXPECT_EQ(dlg.GetEndCode(), IDOK);
    EXPECT_EQ(run->GetSavedZoomCount(), 2);
    EXPECT_EQ(run->GetZoomMode(), 3);
    EXPECT_TRUE(run->GetUserZoom() == shown);
}

TEST_F(SavedZoomsDlgTest, DeleteAllThenCancelKeepsEveryZoom)
{
    auto run = MakeRun(4);
    CSavedZoomsDlg dlg(run.get(), &colours);
    dlg.EnsureInitialised();
    // The deletion empties only the dialog's own list; the run still holds its four zooms when
    // Cancel closes the dialog.
    dlg.OnDeleteAllZooms();
    EXPECT_EQ(dlg.GetListedCount(), 0);
    dlg.OnCancel();
    EXPECT_EQ(run->GetSavedZoomCount(), 4);
}

TEST_F(SavedZoomsDlgTest, ADoubleClickAppliesThatZoomAndCloses)
{
    auto run = MakeRun(2);
    CSavedZoomsDlg dlg(run.get(), &colours);
    dlg.EnsureInitialised();
    ASSERT_EQ(dlg.GetSlots(), 2);
    // The dialog is never shown here, so isVisible would be false in any case; isVisibleTo tells
    // whether the bar itself has been hidden.
    EXPECT_FALSE(dlg.GetScrollBar()->isVisibleTo(&dlg));
    dlg.GetPreview(1)->PreviewDoubleClick(10, 10);
    EXPECT_EQ(dlg.GetEndCode(), IDOK);
    EXPECT_EQ(run->GetZoomMode(), 2);
    EXPECT_TRUE(run->GetUserZoom() == *run->GetSavedZoom(1));
}

TEST_F(SavedZoomsDlgTest, ARunWithoutSavedZoomsClosesAtOnce)
{
    auto run = MakeRun(0);
    CSavedZoomsDlg dlg(run.get(), &colours);
    dlg.EnsureInitialised();
    EXPECT_EQ(dlg.GetEndCode(), IDCANCEL);
}

} // namespace saved_zooms_dlg_test

namespace saved_zooms_dlg_test {

// The Help button and F1 open the dialog's help.
TEST_F(SavedZoomsDlgTest, HelpButtonAndF1OpenTheDialogsHelp)
{
    CFakeAppServices services;
    auto run = MakeRun(2);
    CSavedZoomsDlg dlg(run.get(), &colours);
    dlg.EnsureInitialised();
    auto* help = qobject_cast<QPushButton*>(dlg.GetDlgItem(CSavedZoomsDlg::kHelp));
    ASSERT_NE(help, nullptr);
    help->click();
    // The shortcut's signal is emitted directly, which needs no shown or focused window.
    for (QShortcut* key : dlg.findChildren<QShortcut*>())
        if (key->key() == QKeySequence(QKeySequence::HelpContents))
            emit key->activated();
    // One topic comes from the click and one from the shortcut, so a second F1 shortcut would fail
    // here as well.
    EXPECT_EQ(services.helpTopics, (std::vector<UINT>{CSavedZoomsDlg::kTemplateId, CSavedZoomsDlg::kTemplateId}));
}

} // namespace saved_zooms_dlg_test

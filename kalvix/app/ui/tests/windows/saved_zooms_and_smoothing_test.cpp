// From the main window's commands to the saved-zooms and smoothing dialogs
// and back into the run, the way a user goes: two zooms saved, one applied
// by a double-click on its preview; the run smoothed at 10, saved and
// opened again.
#include "kalvix/app/command_runners.h"
#include "kalvix/app/ui/command_runner_registrations.h"
#include "kalvix/app/ui/kalvix_doc.h"
#include "kalvix/app/installation_profile.h"
#include "kalvix/app/ui/tests/app_ui_fixture.h"
#include "kalvix/dialogs/ui/vekfile_save.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/foundation/view_hints.h"
#include "kalvix/foundation/ui/grid_bitmap_helpers.h"
#include "kalvix/graph/ui/views/simple_graph_view.h"
#include "kalvix/graph/ui/views/saved_zooms_dlg.h"
#include "kalvix/graph/ui/views/smoothing_dlg.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/options/global_options.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTimer>

#include <functional>

namespace saved_zooms_and_smoothing_test {

using namespace app_ui_fixture;

// The fixture joins a document to a fake frame and a recording view, so a test drives it with
// command ids and reads the outcome from the run, from the hints the view recorded or from the
// saved file. AddRun comes first in a test: it makes the current run and sets the path that
// CheckReopened opens. RunWithDialog then sends a command and lets a script act inside the modal
// window.
class SavedZoomsAndSmoothingTest : public ::testing::Test
{
protected:
    SavedZoomsAndSmoothingTest()
    {
        options.SetIniFile(folder.Path("Vantrel.ini"));
        doc.SetFrame(&frame);
        doc.SetOptions(&options);
        doc.AddView(&view);
        services.options = &options;
        SetVekfileSaveOptions(&options);
        RegisterCommandRunners(&frame.window);
    }
    ~SavedZoomsAndSmoothingTest() override
    {
        // The runners hold the frame's window and the save options point at a member, so both are
        // withdrawn here, while the members still exist.
        UnregisterCommandRunners();
        SetVekfileSaveOptions(nullptr);
        doc.SetFrame(nullptr);
    }
    CVekfile* AddRun()
    {
        std::unique_ptr<CVekfile> run = MakeRun(3, 200);
        // Taken before release() empties the unique_ptr; it is a borrowed pointer from then on,
        // since the run is handed over to the document.
        CVekfile* raw = run.get();
        doc.SetUpProcessFileDefaults(raw);
        path = folder.Path("run.vek");
        raw->SetFilename(path.c_str());
        doc.AppendEntry(path.c_str(), run.release());
        frame.AddRunTab("run", "", TRUE, FALSE, -1);
        // The new entry is the last one, so with one run the index is 1 - 1 = 0. Commands and
        // saving work on the current entry.
        doc.SetCurrentEntry(doc.GetEntryCount() - 1);
        return raw;
    }
    // The saved run opened again in a document of its own, handed to the check.
    void CheckReopened(const std::function<void(const CVekfile&)>& check)
    {
        // A second document reads only the file, so what the check sees cannot come from the run
        // still in memory.
        CKalvixDoc again;
        FakeFrame other;
        again.SetFrame(&other);
        again.SetOptions(&options);
        ASSERT_EQ(again.OpenVekfile(path.c_str()), 1);
        ASSERT_NE(again.GetVekfile(), nullptr);
        check(*again.GetVekfile());
        // `other` is declared after `again` and so destroyed before it; the document must let go
        // of the frame first.
        again.SetFrame(nullptr);
    }
    // Runs the command; the modal window it opens is handed to the script.
    template <typename Dialog>
    bool RunWithDialog(UINT id, std::function<void(Dialog&)> script)
    {
        bool seen = false;
        // Queued before the command is sent, the script runs once the modal window spins its event
        // loop. OnCmdMsg returns only after that window closes, so a script has to end by closing
        // it, and its captured locals are still alive when it runs.
        QTimer::singleShot(0, [&] {
            // The cast gives null for another kind of window as well as for none, so `seen` stays
            // false and the caller's ASSERT_TRUE fails.
            auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr)
                return;
            seen = true;
            script(*dialog);
        });
        doc.OnCmdMsg(id, nullptr);
        return seen;
    }

    ScratchFolder folder;
    CGlobalOptions options{kProductOven};
    CFakeAppServices services;
    FakeFrame frame;
    RecordingView view;
    // Declared after the options, frame and view it points to, so it is destroyed before them;
    // keep this order.
    CKalvixDoc doc;
    std::string path;
};

TEST_F(SavedZoomsAndSmoothingTest, ASavedZoomIsChosenFromItsPreviewAndTheGraphFollows)
{
    CVekfile* run = AddRun();
    const CZoom first(CMilliseconds(1000), CMilliseconds(5000), 10.0, 90.0);
    const CZoom second(CMilliseconds(2000), CMilliseconds(8000), 20.0, 80.0);
    // Storing takes the run's user zoom of the moment, so each zoom is set just before its
    // command. The first one stored lands in slot 0.
    for (const CZoom& zoom : {first, second}) {
        run->SetUserZoom(zoom);
        doc.OnCmdMsg(ID_STORE_ZOOM, nullptr);
    }
    ASSERT_EQ(run->GetSavedZoomCount(), 2);
    // Starting from mode 0, the mode 2 expected below can only come from the choice in the dialog.
    run->SetZoomMode(0);
    view.Clear();
    const bool opened = RunWithDialog<CSavedZoomsDlg>(ID_SAVED_ZOOMS, [](CSavedZoomsDlg& dialog) {
        EXPECT_EQ(dialog.GetSlots(), 2);
        EXPECT_NE(dialog.GetPreview(0), nullptr);
        EXPECT_NE(dialog.GetPreview(1), nullptr);
        // The user zoom is still `second`, the last one set, so finding 1000 to 5000 ms and 10 to
        // 90 afterwards proves that slot 0 was applied.
        dialog.OnSlotDoubleClick(0);
    });
    ASSERT_TRUE(opened);
    EXPECT_EQ(run->GetZoomMode(), 2);
    EXPECT_EQ(run->GetUserZoom(), first);
    EXPECT_GE(view.Count(kHintZoomChanged), 1);
    // Cancel leaves the run alone.
    view.Clear();
    ASSERT_TRUE(RunWithDialog<CSavedZoomsDlg>(ID_SAVED_ZOOMS, [](CSavedZoomsDlg& dialog) {
        // The dialog deletes from its own list: after Cancel the run still has both zooms and the
        // view has received no zoom hint.
        dialog.OnDeleteAllZooms();
        dialog.OnCancel();
    }));
    EXPECT_EQ(run->GetSavedZoomCount(), 2);
    EXPECT_EQ(view.Count(kHintZoomChanged), 0);
}

// Deleting a saved zoom changes the run: it is marked to be saved, and the
// saved file holds the zooms that are left.
TEST_F(SavedZoomsAndSmoothingTest, DeletedZoomsMarkTheRunModifiedAndStayDeletedAfterSaving)
{
    CVekfile* run = AddRun();
    for (const CZoom& zoom : {CZoom(CMilliseconds(1000), CMilliseconds(5000), 10.0, 90.0),
                              CZoom(CMilliseconds(2000), CMilliseconds(8000), 20.0, 80.0)}) {
        run->SetUserZoom(zoom);
        doc.OnCmdMsg(ID_STORE_ZOOM, nullptr);
    }
    // Storing the zooms changed the run; saving gives an unmodified start, so the flag tested
    // after the dialog is due to the deletion alone.
    ASSERT_EQ(doc.SaveCurrentVekfile(FALSE, 12), 1);
    ASSERT_FALSE(doc.IsEntryModified(doc.GetCurrentIndex()));
    ASSERT_TRUE(RunWithDialog<CSavedZoomsDlg>(ID_SAVED_ZOOMS, [](CSavedZoomsDlg& dialog) {
        // The click selects the slot that OnDeleteZoom removes; OnOK then carries the shorter list
        // to the run, 2 - 1 = 1.
        dialog.OnSlotClick(0);
        dialog.OnDeleteZoom();
        dialog.OnOK();
    }));
    ASSERT_EQ(run->GetSavedZoomCount(), 1);
    EXPECT_TRUE(doc.IsEntryModified(doc.GetCurrentIndex()));
    ASSERT_EQ(doc.SaveCurrentVekfile(FALSE, 12), 1);
    CheckReopened([](const CVekfile& reopened) { EXPECT_EQ(reopened.GetSavedZoomCount(), 1); });
}

TEST_F(SavedZoomsAndSmoothingTest, TheRunKeepsItsSmoothingWhenSavedAndOpenedAgain)
{
    CVekfile* run = AddRun();
    const bool opened = RunWithDialog<CSmoothingDlg>(ID_SMOOTHING, [](CSmoothingDlg& dialog) {
        dialog.GetValueEdit()->setText("10");
        // The handler is called directly, so the preview's values are current at the next check
        // without waiting for events.
        dialog.OnValueChange();
        // The preview is smoothed while the value changes.
        EXPECT_EQ(dialog.GetValues()[0], 10);
        dialog.OnOK();
    });
    ASSERT_TRUE(opened);
    EXPECT_EQ(run->GetSmoothingFactor(0), 10);
    ASSERT_EQ(doc.SaveCurrentVekfile(FALSE, 12), 1);
    CheckReopened([](const CVekfile& reopened) {
        // One value typed in the dialog has to reach each probe, not just probe 0 as checked
        // above; the index is printed for the one that fails.
        for (int i = 0; i < reopened.GetProbeCount(true); ++i)
            EXPECT_EQ(reopened.GetSmoothingFactor(i), 10) << i;
    });
}

TEST_F(SavedZoomsAndSmoothingTest, BothSmoothingChartsWearTheProgramsGreyChartFrame)
{
    AddRun();
    const bool opened = RunWithDialog<CSmoothingDlg>(ID_SMOOTHING, [](CSmoothingDlg& dialog) {
        for (CSimpleGraphView* view : {dialog.GetSmoothedView(), dialog.GetUnsmoothedView()}) {
            ASSERT_NE(view, nullptr);
            EXPECT_TRUE(view->GetDrawBorder());
            EXPECT_EQ(view->GetBorderColor(), kChartBorderColour);
        }
        // Cancel ends the modal loop, without which the command would not return.
        dialog.OnCancel();
    });
    ASSERT_TRUE(opened);
}

} // namespace saved_zooms_and_smoothing_test

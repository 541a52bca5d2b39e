// The oven-start tool window on the document: opened by the command in the
// main window's corner, following the dragged cursor, and on OK moving the
// run's origin (Cancel leaves the run), the download going on afterwards
// when it asked for the window.
#include "kalvix/app/ui/run_edit_tool_windows.h"

#include "kalvix/app/installation_profile.h"
#include "kalvix/app/ui/kalvix_doc.h"
#include "kalvix/app/ui/tests/app_ui_fixture.h"
#include "kalvix/dialogs/ui/profile/adjust_oven_start_dlg.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/process/oven_start.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace run_edit_tool_windows_test {
namespace {

using namespace app_ui_fixture;

// Holds a document with one current run, wired to a fake frame and a view that records its hints.
// The members' order counts: the frame, the view and the options are declared before the document
// and so outlive it.
class OvenStartToolWindow : public ::testing::Test
{
protected:
    OvenStartToolWindow()
    {
        options.SetIniFile(folder.Path("Vantrel.ini"));
        m_app.options = &options;
        m_app.unitsFormatter = &m_formatter;
        doc.SetFrame(&frame);
        doc.SetOptions(&options);
        doc.AddView(&view);
        frame.window.setGeometry(100, 100, 1000, 700);
        InstallRunEditToolWindows(doc, &frame.window);
        // The plain pointer is taken before release() hands the run to the document; the fixture
        // keeps it for looking only and never deletes it.
        std::unique_ptr<CVekfile> made = MakeRun(2, 100);
        run = made.get();
        // The tests go through the run's process file to its recipe without a null check, so both
        // have to be set up here.
        doc.SetUpProcessFileDefaults(run);
        const std::string path = folder.Path("run.vek");
        run->SetFilename(path.c_str());
        doc.AppendEntry(path.c_str(), made.release());
        frame.AddRunTab("x", "", TRUE, FALSE, -1);
        doc.SetCurrentEntry(0);
    }
    ~OvenStartToolWindow() override
    {
        // The tool windows are children of the frame's window, so they are closed and deleted
        // while the frame is still attached to the document.
        doc.CloseEditTools();
        Flush();
        doc.SetFrame(nullptr);
    }
    // Null when no such window exists. A closed window waiting for its deferred deletion is still
    // found, so Flush comes first where a test needs it gone.
    CAdjustOvenStartDlg* Window() const { return frame.window.findChild<CAdjustOvenStartDlg*>(); }
    // Carries out the pending deleteLater calls at once, for all objects, without running an event
    // loop.
    static void Flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    ScratchFolder folder;
    CGlobalOptions options{kProductOven};
    FakeFrame frame;
    RecordingView view;
    CKalvixDoc doc;
    CVekfile* run = nullptr;

private:
    CUnitsFormatter m_formatter;
    // Declared last and so destroyed first, as it points to the options and the formatter above.
    CFakeAppServices m_app;
};

TEST_F(OvenStartToolWindow, DraggingTheCursorAndOkMoveTheOrigin)
{
    doc.OnCmdMsg(ID_ADJUST_OVEN_START, nullptr);
    ASSERT_TRUE(doc.IsEditToolOpen(kToolOvenStart));
    CAdjustOvenStartDlg* window = Window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    // In the main window's bottom right corner.
    const QRect main = frame.window.frameGeometry();
    // Frame rectangles include the title bar and borders. A main frame of 1000 by 700 at 100,100
    // puts the window's right edge at 1090 and its bottom at 770. The sums avoid QRect::right(),
    // which is one less than x plus width.
    const QRect own = window->frameGeometry();
    EXPECT_EQ(own.x() + own.width(), main.x() + main.width() - 10);
    EXPECT_EQ(own.y() + own.height(), main.y() + main.height() - 30);

    doc.OnEditCursorMoved(0, 12000);
    EXPECT_EQ(window->GetValueEdit()->text().toStdString(), CUnitsExchange::Formatter().FormatTime(12000));
    // Forgets the hints recorded so far, so that the count below covers only what OK sends.
    view.Clear();
    window->OnOK();
    EXPECT_FALSE(doc.IsEditToolOpen(kToolOvenStart));
    EXPECT_EQ(run->GetFirstStartTime().GetMilliseconds(), 12000);
    // The new origin is kept in two places, the run's first start time and the recipe's oven
    // start, and OK has to move both to 12000 ms.
    const COvenStart& record = run->GetProcessFile()->GetRecipe()->GetOvenStart();
    EXPECT_EQ(record.GetStartMode(), 5);
    EXPECT_EQ(record.GetStartType(), 1);
    EXPECT_EQ(record.GetTime().GetMilliseconds(), 12000);
    EXPECT_EQ(view.Count(kHintEditToolClosed), 1);
    // Closing only schedules the deletion; after this call the window pointer is dangling.
    Flush();
    EXPECT_EQ(Window(), nullptr);
}

TEST_F(OvenStartToolWindow, CancelLeavesTheRunAndADownloadGoesOnAfterOk)
{
    int continued = 0;
    doc.m_continueDownload = [&continued] { ++continued; };
    doc.OnCmdMsg(ID_ADJUST_OVEN_START, nullptr);
    ASSERT_NE(Window(), nullptr);
    doc.OnEditCursorMoved(0, 30000);
    Window()->OnCancel();
    EXPECT_FALSE(doc.IsEditToolOpen(kToolOvenStart));
    EXPECT_EQ(run->GetFirstStartTime().GetMilliseconds(), 0);
    EXPECT_EQ(run->GetProcessFile()->GetRecipe()->GetOvenStart().GetStartMode(), COvenStart::modeNone);
    // Opened by the command, the window does not continue the download, and neither does Cancel.
    EXPECT_EQ(continued, 0);
    // Removes the cancelled window, so that Window() below finds the newly opened one.
    Flush();

    // Opened as the download's follow-up, OK lets the download go on.
    ASSERT_TRUE(doc.OpenOvenStartTool(1));
    ASSERT_NE(Window(), nullptr);
    doc.OnEditCursorMoved(0, 5000);
    Window()->OnOK();
    EXPECT_EQ(run->GetFirstStartTime().GetMilliseconds(), 5000);
    // Exactly one call over both openings: the cancelled one added none.
    EXPECT_EQ(continued, 1);
}

} // namespace
} // namespace run_edit_tool_windows_test

/*
 * Reads five simulated runs through the sampled download dialog and checks the list it leaves
 * behind. The fixture connects the session to a logger whose second run is empty, and Run stands
 * in for the modal loop by pumping events until the dialog ends. The dialog's m_setUpRun callback
 * lets a test watch each run start, or cancel in the middle.
 */
#include "kalvix/app/ui/sampled_download_progress_dlg.h"
#include "kalvix/comms/tests/support/comms_session.h"
#include "kalvix/foundation/ui/tests/help_button_check.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/ui/modal_loop.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>

namespace sampled_download_progress_dlg_test {
namespace {

// Brings the Qt application up on construction. As the fixture's first member it is there before
// the session and before any dialog.
struct SApplication {
    SApplication() { kalvix::ui::test::App(); }
};

class SampledDialog : public ::testing::Test
{
protected:
    SampledDialog()
    {
        EXPECT_TRUE(session.Connect([](loggersim::LoggerSimulator& logger) {
            // Each run has two channels at period 10 and 40 values. In the second run all 40 lie
            // before the trigger, which leaves nothing after it.
            std::vector<loggersim::SimulatedEvent> events(5);
            for (auto& event : events) {
                for (int c = 0; c < 2; ++c)
                    event.periods[c] = 10;
                event.values = 40;
            }
            events[1].preTrigger = 40;  // an empty run: its trigger never came
            logger.Events().SetEvents(events);
        }));
    }
    int Run(CSampledDownloadProgressDlg& dialog)
    {
        kalvix::ui::CScopedModalLoopHandler loop([&](QDialog& shown) {
            shown.show();
            QElapsedTimer timer;
            timer.start();
            // The time limit keeps a stuck dialog from hanging the test. After 3 seconds the end
            // code is still 0, which matches neither IDOK nor IDCANCEL.
            while (dialog.GetEndCode() == 0 && timer.elapsed() < 3000)
                QApplication::processEvents(QEventLoop::AllEvents, 20);
            return dialog.GetEndCode();
        });
        return static_cast<int>(dialog.DoModal());
    }
    ~SampledDialog() override { ClearDownloadFileList(list); }

    SApplication application;
    CCommsSession session;
    CDownloadFileList list;
};

TEST_F(SampledDialog, EveryRunGetsAnEntryNullWhenItCannotBeRead)
{
    CSampledDownloadProgressDlg dialog(nullptr, 5, &list, session.manager.GetLogger(), nullptr);
    // The document sets every preview up before its readings arrive.
    std::vector<int> probesWhenSetUp;
    dialog.m_setUpRun = [&](CVekfile* run) {
        probesWhenSetUp.push_back(run->GetProbeCount());
        run->SetLoggerName("set up");
    };
    EXPECT_EQ(Run(dialog), IDOK);
    // Five zeros show that the callback ran once per run, the unreadable one included, and before
    // any probe was there.
    EXPECT_EQ(probesWhenSetUp, std::vector<int>(5, 0));
    ASSERT_EQ(list.size(), 5u);
    // The empty run keeps its place as a null entry, so list positions still match run numbers.
    // Whoever walks the list has to expect null.
    EXPECT_EQ(list[1], nullptr);
    ASSERT_NE(list[0], nullptr);
    EXPECT_EQ(list[0]->GetVekfile()->GetProbeCount(), 2);
    EXPECT_EQ(list[0]->m_bHasDate, 1) << "the run's clock";
    // The name given in the callback is still there, so the document set up is the one that ends
    // in the list.
    EXPECT_EQ(list[0]->GetVekfile()->GetLoggerName(), CString("set up"));
    EXPECT_EQ(dialog.GetShownPercent(), 100);
}

// Help opens the dialog's topic; the reading goes on.
TEST_F(SampledDialog, HelpShowsTheDialogsTopic)
{
    CSampledDownloadProgressDlg dialog(nullptr, 5, &list, session.manager.GetLogger(), nullptr);
    ExpectHelpShowsTopic(dialog, kSampledDownloadHelpId, IDD_SAMPLED_DOWNLOAD);
}

TEST_F(SampledDialog, CancellingDuringTheThirdRunEmptiesTheList)
{
    CSampledDownloadProgressDlg dialog(nullptr, 5, &list, session.manager.GetLogger(), nullptr);
    int runsStarted = 0;
    dialog.m_setUpRun = [&](CVekfile*) {
        // Cancels from inside the callback, when two runs have already been started before this
        // one. Their entries must go too, as the list is expected to be empty.
        if (++runsStarted == 3)
            dialog.OnCancel();  // pressed while the third run is on its way
    };
    EXPECT_EQ(Run(dialog), IDCANCEL);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(runsStarted, 3) << "no run is started after the cancel";
}

} // namespace
} // namespace sampled_download_progress_dlg_test

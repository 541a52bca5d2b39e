#include "kalvix/comms/ui/download_logger_progress_simple_dlg.h"
#include "kalvix/comms/ui/retry_dlg.h"
#include "kalvix/comms/tests/support/comms_session.h"
#include "platform/ui/modal_loop.h"
#include "platform/ui/tests/test_app.h"
#include "scripts/loggersim/vek21_service.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>

namespace download_logger_progress_simple_dlg_test {
namespace {

struct SApplication {
    SApplication() { kalvix::ui::test::App(); }
};

class DumpDialog : public ::testing::Test
{
protected:
    DumpDialog() { session.host.settings.lookForVek21First = 1; }
    // Shows the dialog and runs its events, calling step between rounds.
    int Run(CDownloadLoggerProgressSimpleDlg& dialog, const std::function<void()>& step)
    {
        kalvix::ui::CScopedModalLoopHandler loop([&](QDialog& shown) {
            shown.show();
            QElapsedTimer timer;
            timer.start();
            while (dialog.GetEndCode() == 0 && timer.elapsed() < 3000) {
                QApplication::processEvents(QEventLoop::AllEvents, 20);
                step();
            }
            return dialog.GetEndCode();
        });
        return static_cast<int>(dialog.DoModal());
    }
    SApplication application;
    CCommsSession session;
};

TEST_F(DumpDialog, AFinishedDumpIsKeptAndCloseEndsWithIdok)
{
    CSessionTransport::s_setup = [](loggersim::LoggerSimulator& logger) {
        logger.Service().Directories().insert("/Run00");
        logger.Service().Files()["/Run00/EventMarks.txt"] = "1\r\n";
        logger.Service().InfoLines()["MEM"] = "MEM Prog: 4096 at 0x0, RAM: 65536 at 0x20000000\n";
        logger.Service().Memory() = std::string(4096, 'm');
    };
    CDownloadLoggerProgressSimpleDlg dialog(nullptr, &session.manager, 23);
    const int result = Run(dialog, [&] {
        if (dialog.IsFinished())
            dialog.GetCancelButton()->click();
    });
    EXPECT_EQ(result, IDOK);
    ASSERT_NE(dialog.GetDump(), nullptr);
    EXPECT_NE(dialog.GetDump()->GetRoot().FindFolder("/Run00"), nullptr);
    ASSERT_NE(dialog.GetDump()->GetRoot().FindFile("MainProcessorUpperHalf"), nullptr);
    EXPECT_EQ(dialog.GetDump()->GetRoot().FindFile("MainProcessorUpperHalf")->m_bytes.size(), 2048u);
    EXPECT_EQ(dialog.GetShownPercent(), 100);
}

TEST_F(DumpDialog, AFailedDumpOffersRetryAndCancelGivesUp)
{
    // The root cannot be listed: the logger refuses it.
    CSessionTransport::s_setup = [](loggersim::LoggerSimulator& logger) { logger.SetRefusal("DIRE", 3); };
    CDownloadLoggerProgressSimpleDlg dialog(nullptr, &session.manager, 26);
    bool panelSeen = false;
    const int result = Run(dialog, [&] {
        CRetryDlg* panel = dialog.GetRetryPanel();
        if (panel != nullptr && panel->isVisibleTo(&dialog) && !panelSeen) {
            panelSeen = true;
            panel->GetCancelButton()->click();
        }
    });
    EXPECT_TRUE(panelSeen);
    EXPECT_EQ(result, IDCANCEL);
}

} // namespace
} // namespace download_logger_progress_simple_dlg_test

#include "kalvix/comms/ui/download_logger_progress_dlg.h"
#include "kalvix/comms/ui/download_run_services.h"
#include "kalvix/comms/ui/retry_dlg.h"
#include "kalvix/comms/tests/support/comms_session.h"
#include "kalvix/foundation/code_texts.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal_loop.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>

namespace download_logger_progress_dlg_test {
namespace {

struct SApplication {
    SApplication() { kalvix::ui::test::App(); }
};

class DownloadDialog : public ::testing::Test
{
protected:
    DownloadDialog()
    {
        services.options = &options;
        SetDownloadExtrasCopier([this](const SDownloadedRun& downloaded) {
            copied.push_back(downloaded);
            return copierWarning;
        });
    }
    ~DownloadDialog() override { SetDownloadExtrasCopier(nullptr); }

    // Runs the dialog: its events until it ends, calling step between
    // rounds (at most three seconds).
    int Run(CDownloadLoggerProgressDlg& dialog, const std::function<void()>& step = nullptr)
    {
        kalvix::ui::CScopedModalLoopHandler loop([&](QDialog& shown) {
            shown.show();
            QElapsedTimer timer;
            timer.start();
            while (dialog.GetEndCode() == 0 && timer.elapsed() < 3000) {
                QApplication::processEvents(QEventLoop::AllEvents, 20);
                if (step)
                    step();
            }
            return dialog.GetEndCode();
        });
        return static_cast<int>(dialog.DoModal());
    }

    SApplication application;
    CCommsSession session;
    CGlobalOptions options;
    CFakeAppServices services;
    CVekfile run;
    std::vector<SDownloadedRun> copied;
    CString copierWarning;
};

TEST_F(DownloadDialog, ADownloadClosesWithIdokAndShows99UntilTheEnd)
{
    ASSERT_TRUE(session.Connect(nullptr));
    CDownloadLoggerProgressDlg dialog(nullptr, &session.manager);
    int highestDuring = 0;
    int records = 0;
    // Registered before the dialog's own handlers: sees what it showed for
    // the record before.
    session.manager.RegisterEventHandler(kCommsEventDataRecord, [&](const SCommsManagerEvent&) {
        ++records;
        highestDuring = std::max(highestDuring, dialog.GetShownPercent());
        return 1;
    });
    dialog.SetOutputVekfile(&run);
    dialog.SetAutoClose(1);
    dialog.SetRunIndex(1);
    EXPECT_EQ(Run(dialog), IDOK);
    EXPECT_GT(records, 1);
    EXPECT_LE(highestDuring, 99);
    EXPECT_EQ(dialog.GetShownPercent(), 100);
    ASSERT_EQ(copied.size(), 1u);
    EXPECT_EQ(copied[0].run, &run);
    EXPECT_EQ(copied[0].loggerType, 16);
    EXPECT_EQ(options.GetLastLoggerType(), 16);
    EXPECT_EQ(session.manager.GetLogger()->IsConnected(), 0);
}

TEST_F(DownloadDialog, Code1000WarnsMarksTheRunAndTheDownloadGoesOn)
{
    ASSERT_TRUE(session.Connect(nullptr));
    CDownloadLoggerProgressDlg dialog(nullptr, &session.manager);
    bool raised = false;
    session.manager.RegisterEventHandler(kCommsEventDataRecord, [&](const SCommsManagerEvent& e) {
        if (!raised) {
            raised = true;
            e.logger->ReportCommsError(1000);
        }
        return 1;
    });
    dialog.SetOutputVekfile(&run);
    dialog.SetAutoClose(1);
    dialog.SetRunIndex(1);
    EXPECT_EQ(Run(dialog), IDOK);
    EXPECT_EQ(dialog.GetLastError(), 1000);
    EXPECT_TRUE(run.IsRunFlagSet(3));
    EXPECT_FALSE(dialog.GetRetryPanel()->isVisibleTo(&dialog));
}

TEST_F(DownloadDialog, AnotherCodeShowsItsTextFirstAndRetryStartsAfresh)
{
    ASSERT_TRUE(session.Connect(nullptr));
    CDownloadLoggerProgressDlg dialog(nullptr, &session.manager);
    bool raised = false;
    session.manager.RegisterEventHandler(kCommsEventDataRecord, [&](const SCommsManagerEvent& e) {
        if (!raised) {
            raised = true;
            e.logger->ReportCommsError(3);
        }
        return 1;
    });
    dialog.SetOutputVekfile(&run);
    dialog.SetAutoClose(1);
    dialog.SetRunIndex(1);
    bool panelSeen = false;
    CString firstLine;
    int clicks = 0;
    const int result = Run(dialog, [&] {
        CRetryDlg* panel = dialog.GetRetryPanel();
        if (panel != nullptr && panel->isVisibleTo(&dialog) && dialog.GetDownloadState() == 2 && clicks == 0) {
            panelSeen = true;
            firstLine = panel->GetLineText(0);
            ++clicks;
            panel->GetRetryButton()->click();
        }
    });
    EXPECT_TRUE(panelSeen);
    EXPECT_EQ(firstLine, CString(GetCommsErrorText(3).c_str()));
    EXPECT_EQ(result, IDOK) << "the retry downloads again";
    EXPECT_EQ(copied.size(), 1u);
}

TEST_F(DownloadDialog, KeepingAPartialDownloadNotesThePercentInTheRun)
{
    ASSERT_TRUE(session.Connect(nullptr));
    options.SetAllowUserToKeepDownloadAfterCancelling(1);
    kalvix::ui::CScopedMessageBoxHandler boxes([](const kalvix::ui::SMessageBoxRequest&) { return IDYES; });
    CDownloadLoggerProgressDlg dialog(nullptr, &session.manager);
    int records = 0;
    session.manager.RegisterEventHandler(kCommsEventDataRecord, [&](const SCommsManagerEvent&) {
        if (++records == 2)
            dialog.CancelDownload();
        return 1;
    });
    dialog.SetOutputVekfile(&run);
    dialog.SetAutoClose(1);
    dialog.SetRunIndex(1);
    EXPECT_EQ(Run(dialog), IDOK);
    const std::vector<unsigned char>& bytes = run.GetDebugLogBytes().m_bytes;
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_NE(text.find("User cancelled the download at "), std::string::npos) << text;
    EXPECT_NE(text.find(" percent."), std::string::npos);
}

TEST_F(DownloadDialog, AMissingRecordIsShownAsAWarning)
{
    ASSERT_TRUE(session.Connect(nullptr));
    copierWarning = "The calibration certificates could not be read.";
    CDownloadLoggerProgressDlg dialog(nullptr, &session.manager);
    dialog.SetOutputVekfile(&run);
    dialog.SetRunIndex(1);
    int result = 0;
    result = Run(dialog, [&] {
        if (dialog.GetDownloadState() == 2)
            dialog.GetCancelButton()->click();
    });
    EXPECT_EQ(result, IDOK) << "Close after a finished download";
    EXPECT_EQ(dialog.GetStatusText(), copierWarning);
}

} // namespace
} // namespace download_logger_progress_dlg_test

/*
 * Runs the logger memory dump through its progress dialog and checks the result at three depths:
 * the dialog alone, the dump written to disk, and the same path against a simulator process on a
 * serial line. The dialogs are modal, so each test installs a loop handler that stands in for the
 * modal loop, pumps Qt events and clicks buttons when the dialog reaches the awaited state. The
 * handler's return value comes back as the modal result, and a time limit keeps a stuck dialog
 * from hanging the run. The fixture tests script an in-process simulator through a static hook,
 * which has to be set before the dialog runs.
 */
#include "kalvix/comms/ui/download_logger_progress_simple_dlg.h"
#include "kalvix/comms/ui/comms_animation.h"
#include "kalvix/comms/ui/retry_dlg.h"
#include "kalvix/comms/tests/support/comms_session.h"
#include "kalvix/comms/tests/support/fake_comms_host.h"
#include "kalvix/comms/tests/support/simulator_process.h"
#include "kalvix/comms/transport/serial_port.h"
#include "kalvix/model/documents/document_files.h"
#include "platform/ui/modal_loop.h"
#include "platform/ui/tests/test_app.h"
#include "scripts/loggersim/vek21_service.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>

#include <zip.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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
        // The handler must still be in scope when DoModal is called below, because DoModal runs
        // this lambda and returns its value.
        kalvix::ui::CScopedModalLoopHandler loop([&](QDialog& shown) {
            shown.show();
            QElapsedTimer timer;
            timer.start();
            // An end code of 0 means the dialog is still open. If the time runs out, 0 is
            // returned, which is neither IDOK nor IDCANCEL, so the caller's check fails instead of
            // the test hanging.
            while (dialog.GetEndCode() == 0 && timer.elapsed() < 3000) {
                // The 20 is an upper limit in milliseconds, not a wait: with no events pending the
                // call returns at once. The step can therefore run many times in the same dialog
                // state and has to tolerate that.
                QApplication::processEvents(QEventLoop::AllEvents, 20);
                step();
            }
            return dialog.GetEndCode();
        });
        return static_cast<int>(dialog.DoModal());
    }
    // Members are built in this order and destroyed in reverse, so the application is set up
    // before the session is.
    SApplication application;
    CCommsSession session;
};

TEST_F(DumpDialog, AFinishedDumpIsKeptAndCloseEndsWithIdok)
{
    // The hook is static and shared by the whole process, so each test of this fixture assigns its
    // own script.
    CSessionTransport::s_setup = [](loggersim::LoggerSimulator& logger) {
        logger.Service().Directories().insert("/Run00");
        logger.Service().Files()["/Run00/EventMarks.txt"] = "1\r\n";
        logger.Service().InfoLines()["MEM"] = "MEM Prog: 4096 at 0x0, RAM: 65536 at 0x20000000\n";
        // As many bytes as the MEM line reports for Prog. The upper half checked at the end is
        // 4096 / 2 = 2048 bytes.
        logger.Service().Memory() = std::string(4096, 'm');
    };
    CDownloadLoggerProgressSimpleDlg dialog(nullptr, &session.manager, 23);
    // What the finished dialog shows before Close: the download dialog's
    // title, the result in words and the animation's block, which keeps
    // the window from shrinking to the bare button.
    QString title, resultText;
    bool resultShown = false;
    QSize finishedSize;
    const int result = Run(dialog, [&] {
        if (!dialog.IsFinished())
            return;
        // Lets pending layout and paint events run first, so the size and visibility read below
        // are the settled ones.
        QApplication::processEvents();
        title = dialog.windowTitle();
        resultText = dialog.GetResultLabel()->text();
        resultShown = dialog.GetResultLabel()->isVisibleTo(&dialog);
        finishedSize = dialog.size();
        // The click ends the dialog, so everything about its finished look is copied out before
        // it.
        dialog.GetCancelButton()->click();
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(title.toStdString(), "Downloading the logger");
    EXPECT_EQ(resultText.toStdString(), "The logger's memory has been read.");
    EXPECT_TRUE(resultShown);
    EXPECT_GE(finishedSize.width(), kCommsAnimationWidth);
    EXPECT_GE(finishedSize.height(), kCommsAnimationHeight);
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
        // The flag limits this to one click, since the step may run again while the panel is still
        // visible.
        if (panel != nullptr && panel->isVisibleTo(&dialog) && !panelSeen) {
            panelSeen = true;
            panel->GetCancelButton()->click();
        }
    });
    EXPECT_TRUE(panelSeen);
    EXPECT_EQ(result, IDCANCEL);
}

// The dump read through the dialog and written where the document asked:
// the archive opens with the password; a file that cannot be written is
// reported and the run ends without IDOK, so no stale file goes out.
TEST_F(DumpDialog, TheDumpIsWrittenWhereAskedAndAFailedWriteIsNotSuccess)
{
    CSessionTransport::s_setup = [](loggersim::LoggerSimulator& logger) {
        logger.Service().Directories().insert("/Run00");
        // Two bytes go in here, with a bare newline. The archive check below expects three,
        // "1\r\n", so the line ending is part of what is tested.
        logger.Service().Files()["/Run00/EventMarks.txt"] = "1\n";
        logger.Service().InfoLines()["MEM"] = "MEM Prog: 4096 at 0x0, RAM: 65536 at 0x20000000\n";
        logger.Service().Memory() = std::string(4096, 'm');
    };
    std::vector<std::string> messages;
    SetDocumentMessageHandler([&](const CString& text, unsigned) { messages.push_back(text.GetString()); });
    // The process id keeps test processes running at the same time out of each other's folder.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("kalvix-dump-run-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    kalvix::ui::CScopedModalLoopHandler loop([&](QDialog& shown) {
        // The dialog is created inside RunLoggerDumpDownload, so the test reaches it only through
        // this cast. That holds as long as no other kind of dialog is run while the handler is
        // installed.
        auto& dialog = static_cast<CDownloadLoggerProgressSimpleDlg&>(shown);
        shown.show();
        QElapsedTimer timer;
        timer.start();
        while (dialog.GetEndCode() == 0 && timer.elapsed() < 3000) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
            if (dialog.IsFinished())
                dialog.GetCancelButton()->click();
        }
        return dialog.GetEndCode();
    });
    struct Case
    {
        std::string path;
        bool zip;
        int result;
    };
    // The "missing" folder is not created, so writes into it fail. The loop handler acts alike for
    // all four cases, which leaves the path to decide between IDOK and IDCANCEL, with and without
    // zip.
    const Case cases[] = {
        {(folder / "dump.zip").string(), true, IDOK},
        {(folder / "dump.vld").string(), false, IDOK},
        {(folder / "missing" / "dump.zip").string(), true, IDCANCEL},
        {(folder / "missing" / "dump.vld").string(), false, IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Emptied per case, so the count below is this case's own: none after a success, exactly
        // one after a failed write.
        messages.clear();
        EXPECT_EQ(RunLoggerDumpDownload(nullptr, &session.manager, 23, c.path.c_str(), c.zip, "Marlstop"), c.result);
        EXPECT_EQ(messages.size(), c.result == IDOK ? 0u : 1u);
        EXPECT_EQ(std::filesystem::exists(c.path), c.result == IDOK);
    }
    int error = 0;
    zip_t* archive = zip_open((folder / "dump.zip").string().c_str(), ZIP_RDONLY, &error);
    ASSERT_NE(archive, nullptr);
    zip_set_default_password(archive, "Marlstop");
    zip_file_t* marks = zip_fopen(archive, "Run00/EventMarks.txt", 0);
    ASSERT_NE(marks, nullptr);
    // Zero-filled and longer than the three bytes expected, so the text stays terminated for the
    // string comparison.
    char text[8] = {};
    EXPECT_EQ(zip_fread(marks, text, sizeof text), 3);
    EXPECT_STREQ(text, "1\r\n");
    zip_fclose(marks);
    // Closes the archive without writing anything back.
    zip_discard(archive);
    // The handler holds a reference to the local messages vector, so it is removed before that
    // goes out of scope.
    SetDocumentMessageHandler(nullptr);
    std::filesystem::remove_all(folder);
}

// A service request's dump from the simulator program on a serial line: the
// logger's files and the upper half of the memory its information query
// reports, read in 512-byte steps, and the archive that opens with the
// password holds them.
TEST(DumpDialogOnPty, AServiceDumpReadsTheWholeMemoryTheLoggerReports)
{
    // This test has no fixture, so it sets up the application itself before a dialog is made.
    kalvix::ui::test::App();
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("kalvix-dump-pty-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string marks = (folder / "marks.txt").string();
    // The temporary stream is destroyed at the end of the statement, so the file is flushed and
    // closed before the simulator is started with its path.
    std::ofstream(marks) << "1\r\n";
    SSimulatorLog log;
    SimulatorProcess simulator(
        {"--persona", "vek21-23", "--log", log.path, "--file", "/Run00/EventMarks.txt=" + marks});
    ASSERT_FALSE(simulator.SlavePath().empty());
    constexpr int kDumpPort = 64;
    // Ties the port number to the simulator's device path. The host settings below use the same
    // number, and both are in place before ConfigurePort.
    SetSerialDevicePath(kDumpPort, simulator.SlavePath());
    CFakeCommsHost host;
    host.settings.port = kDumpPort;
    host.settings.binary = 0;
    host.settings.lookForVek21First = 1;
    CCommsManager manager(0, &host);
    manager.ConfigurePort();
    kalvix::ui::CScopedModalLoopHandler loop([&](QDialog& shown) {
        auto& dialog = static_cast<CDownloadLoggerProgressSimpleDlg&>(shown);
        shown.show();
        QElapsedTimer timer;
        timer.start();
        // Ten times the limit of the other tests, as this dump goes through a separate process and
        // 64 memory reads.
        while (dialog.GetEndCode() == 0 && timer.elapsed() < 30000) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
            // A failed dump shows the retry panel. Cancelling it ends the dialog at once, so the
            // IDOK check fails without waiting out the 30 seconds.
            CRetryDlg* panel = dialog.GetRetryPanel();
            if (dialog.IsFinished())
                dialog.GetCancelButton()->click();
            else if (panel != nullptr && panel->isVisibleTo(&dialog))
                panel->GetCancelButton()->click();
        }
        return dialog.GetEndCode();
    });
    const std::string path = (folder / "service.vtldmp").string();
    ASSERT_EQ(RunLoggerDumpDownload(nullptr, &manager, 23, path.c_str(), true, "Marlstop"), IDOK);
    size_t reads = 0;
    std::ifstream commands(log.path);
    // Counts only log lines that are exactly "DUMP"; a line with anything more on it is not
    // counted.
    for (std::string line; std::getline(commands, line);)
        reads += line == "DUMP" ? 1 : 0;
    // 64 KiB reported: its upper 32 KiB in 64 reads.
    EXPECT_EQ(reads, 64u);
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
    ASSERT_NE(archive, nullptr);
    zip_set_default_password(archive, "Marlstop");
    zip_stat_t memory;
    ASSERT_EQ(zip_stat(archive, "MainProcessorUpperHalf", 0, &memory), 0);
    EXPECT_EQ(memory.size, 32768u);
    zip_stat_t eventMarks;
    EXPECT_EQ(zip_stat(archive, "Run00/EventMarks.txt", 0, &eventMarks), 0);
    zip_discard(archive);
    SetSerialDevicePath(kDumpPort, "");
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace download_logger_progress_simple_dlg_test

/*
 * Runs the download dialog modally against the simulator program on a pseudo-terminal and checks
 * that records arrive, the dialog ends with IDOK at 100 percent and the extras copier runs once.
 * The port number is tied to the simulator's device path before the manager configures the port. A
 * scoped handler replaces the modal loop and pumps events until the dialog has an end code. The
 * copier and the device path outlive the dialog, so the test resets both at its end.
 */
#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/tests/support/fake_comms_host.h"
#include "kalvix/comms/tests/support/simulator_process.h"
#include "kalvix/comms/transport/serial_port.h"
#include "kalvix/comms/ui/download_logger_progress_dlg.h"
#include "kalvix/comms/ui/download_run_services.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/modal_loop.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>

namespace download_pty_dialog_test {
namespace {

constexpr int kPort = 61;

TEST(DownloadDialogOnPty, ARunIsDownloadedThroughTheSerialTransport)
{
    kalvix::ui::test::App();
    SSimulatorLog log;
    SimulatorProcess simulator({"--persona", "vek21-16", "--log", log.path});
    ASSERT_FALSE(simulator.SlavePath().empty());
    SetSerialDevicePath(kPort, simulator.SlavePath());
    CGlobalOptions options;
    CFakeAppServices services;
    services.options = &options;
    CFakeCommsHost host;
    host.settings.port = kPort;
    host.settings.binary = 0;
    host.settings.lookForVek21First = 1;
    int copies = 0;
    SetDownloadExtrasCopier([&](const SDownloadedRun& downloaded) {
        ++copies;
        EXPECT_EQ(downloaded.loggerType, 16);
        return CString();
    });
    {
        // The inner scope destroys the dialog first, then the run and the manager it points to,
        // all before the copier is cleared.
        CCommsManager manager(0, &host);
        manager.ConfigurePort();
        long records = 0;
        manager.RegisterEventHandler(kCommsEventDataRecord, [&](const SCommsManagerEvent&) {
            ++records;
            return 1;
        });
        CVekfile run(0);
        CDownloadLoggerProgressDlg dialog(nullptr, &manager);
        dialog.SetOutputVekfile(&run);
        dialog.SetAutoClose(1);
        dialog.SetRunIndex(1);
        kalvix::ui::CScopedModalLoopHandler loop([&](QDialog& shown) {
            shown.show();
            QElapsedTimer timer;
            timer.start();
            // An end code of 0 means still running; after 60 seconds the wait gives up, so a
            // stalled download fails the IDOK check instead of hanging.
            while (dialog.GetEndCode() == 0 && timer.elapsed() < 60000)
                QApplication::processEvents(QEventLoop::AllEvents, 20);
            return dialog.GetEndCode();
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_GT(records, 0);
        EXPECT_EQ(dialog.GetShownPercent(), 100);
        EXPECT_EQ(manager.GetLogger()->IsConnected(), 0);
    }
    EXPECT_EQ(copies, 1);
    SetDownloadExtrasCopier(nullptr);
    SetSerialDevicePath(kPort, "");
}

} // namespace
} // namespace download_pty_dialog_test

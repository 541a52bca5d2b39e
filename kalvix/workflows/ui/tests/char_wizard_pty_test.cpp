// The oven characterisation's logger pages against the simulator program on
// a pseudo-terminal: the logger is identified and set up for an artefact
// run, programmed, and its run downloaded into the run the wizard records.
#include "kalvix/workflows/ui/char_wizard.h"

#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/tests/support/fake_comms_host.h"
#include "kalvix/comms/tests/support/simulator_process.h"
#include "kalvix/comms/transport/serial_port.h"
#include "kalvix/comms/ui/download_logger_progress_dlg.h"
#include "kalvix/comms/ui/retry_dlg.h"
#include "kalvix/comms/ui/reset/logger_programming_pages.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_debug_options.h"
#include "kalvix/options/global_options.h"
#include "kalvix/prediction/oven/characterized_oven.h"
#include "kalvix/workflows/char_oven_rules.h"
#include "kalvix/workflows/ui/char_wizard_pages.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <iostream>
#include <string>

namespace char_wizard_pty_test {
namespace {

constexpr int kCharPtyPort = 73;

class CharacterisationOnPty : public ::testing::Test
{
protected:
    CharacterisationOnPty() : simulator({"--persona", "vek21-16", "--log", log.path})
    {
        kalvix::ui::test::App();
        services.options = &options;
        services.debugOptions = &debug;
        host.settings.port = kCharPtyPort;
        host.settings.binary = 0;
        host.settings.lookForVek21First = 1;
        SetSerialDevicePath(kCharPtyPort, simulator.SlavePath());
    }
    ~CharacterisationOnPty() override { SetSerialDevicePath(kCharPtyPort, ""); }

    bool Received(const std::string& command) const
    {
        for (const std::string& line : log.Lines())
            if (line.find(command) != std::string::npos)
                return true;
        return false;
    }
    template <typename Page> static void WaitFor(Page* page)
    {
        for (int i = 0; i < 300 && page->m_nResult != 1; ++i)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    CGlobalOptions options;
    CGlobalDebugOptions debug;
    CFakeAppServices services;
    CFakeCommsHost host;
    SSimulatorLog log;
    SimulatorProcess simulator;
};

TEST_F(CharacterisationOnPty, TheLoggerIsSetUpForTheArtefactAndItsRunDownloadedIntoTheWizard)
{
    ASSERT_FALSE(simulator.SlavePath().empty());
    CCommsManager manager(0, &host);
    manager.ConfigurePort();
    CCharWizardDlg wizard(nullptr, &manager, nullptr, CString());
    ASSERT_EQ(wizard.CreatePages(), 1);
    ASSERT_EQ(wizard.DefineSequence(), 1);

    auto* identify = dynamic_cast<CCharWizardResetLoggerProgressDlg*>(wizard.GetPage(kCharPageResetLogger - 1));
    ASSERT_NE(identify, nullptr);
    identify->OnEnterPage(TRUE);
    WaitFor(identify);
    ASSERT_EQ(identify->m_nResult, 1);
    EXPECT_FALSE(Received("MODE")) << "identifying programs nothing";
    // Left forward, the logger's set-up becomes that of an artefact run.
    identify->OnLeavePage(TRUE);
    // The battery page's sensor check reads the logger once over a fresh
    // logger object that keeps the artefact set-up.
    EXPECT_EQ(wizard.CheckSensors(), 1);

    auto* program = dynamic_cast<CResetLoggerProgressDlg*>(wizard.GetPage(kCharPageProgram - 1));
    ASSERT_NE(program, nullptr);
    program->OnEnterPage(TRUE);
    WaitFor(program);
    if (program->m_nResult != 1)
        for (const std::string& line : log.Lines())
            std::cerr << line << "\n";
    ASSERT_EQ(program->m_nResult, 1) << program->GetLastCommsError();
    EXPECT_TRUE(Received("MODE"));

    // The logger came back through the oven with three sensors recorded.
    SSimulatorLog recordedLog;
    SimulatorProcess recorded({"--persona", "vek21-16", "--probes", "3", "--log", recordedLog.path});
    ASSERT_FALSE(recorded.SlavePath().empty());
    SetSerialDevicePath(kCharPtyPort, recorded.SlavePath());
    ASSERT_EQ(wizard.PrepareArtefactRun(), 1);
    CVekfile* run = wizard.GetCurrentRun();
    ASSERT_NE(run, nullptr);
    ASSERT_NE(run->GetProcessFile(), nullptr) << "the run carries the oven and the artefact";
    CDownloadLoggerProgressDlg* download = wizard.GetDownloadPage();
    ASSERT_NE(download, nullptr);
    download->OnEnterPage(TRUE);
    WaitFor(download);
    ASSERT_EQ(download->m_nResult, 1) << download->GetLastError();
    ASSERT_GE(run->GetProbeCount(), 3);
    EXPECT_GT(run->GetProbeResult(0)->GetSampleCount(), 0);
    EXPECT_EQ(download->GetNextChoice(), 0) << "a completed download goes on to the run's check";
    EXPECT_EQ(wizard.IsDownloadFailed(), 0);
}

} // namespace
} // namespace char_wizard_pty_test

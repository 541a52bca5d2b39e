// The operator-mode wizard's logger pages against the simulator program on
// a pseudo-terminal: the logger is identified, programmed with the fixed
// operator-mode set-up fitted to it, and its run downloaded into the
// wizard's run, which is then named automatically.
#include "kalvix/workflows/ui/operator_mode_wizard.h"

#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/tests/support/fake_comms_host.h"
#include "kalvix/comms/tests/support/simulator_process.h"
#include "kalvix/comms/transport/serial_port.h"
#include "kalvix/comms/ui/download_logger_progress_dlg.h"
#include "kalvix/comms/ui/reset/logger_programming_pages.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/logger/probe_profile.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/logger/sample_interval.h"
#include "kalvix/logger/sample_profile.h"
#include "kalvix/logger/trigger_profile.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/users_manager.h"
#include "kalvix/workflows/operator_mode_options.h"
#include "kalvix/workflows/operator_mode_rules.h"
#include "kalvix/workflows/ui/operator_mode_logger_pages.h"
#include "platform/afx/datetime.h"
#include "platform/ui/tests/test_app.h"
#include "platform/ui/tests/wait_for_events.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include <string>

namespace operator_mode_pty_test {
namespace {

constexpr int kOperatorPtyPort = 71;

class OperatorModeOnPty : public ::testing::Test
{
protected:
    OperatorModeOnPty() : simulator({"--persona", "vek21-16", "--hot-data", "0", "--log", log.path})
    {
        kalvix::ui::test::App();
        services.options = &options;
        host.settings.port = kOperatorPtyPort;
        host.settings.binary = 0;
        host.settings.lookForVek21First = 1;
        SetSerialDevicePath(kOperatorPtyPort, simulator.SlavePath());
        options.SetVekfileDir(CString(folder.path().toUtf8().constData()));
    }
    ~OperatorModeOnPty() override { SetSerialDevicePath(kOperatorPtyPort, ""); }

    bool Received(const std::string& command) const
    {
        for (const std::string& line : log.Lines())
            if (line.find(command) != std::string::npos)
                return true;
        return false;
    }
    template <typename Page>
    static void WaitFor(Page* page)
    {
        kalvix::ui::test::ProcessEventsUntil([&] { return page->m_nResult == 1; }, 30000);
    }

    // The logger identified, then programmed with the fixed set-up.
    COperatorModeWizardResetLoggerProgressDlg* IdentifyAndProgram(COperatorModeWizard& wizard)
    {
        auto* identify = dynamic_cast<CResetLoggerProgressDlg*>(wizard.GetPage(kOperatorPageIdentify - 1));
        auto* program =
            dynamic_cast<COperatorModeWizardResetLoggerProgressDlg*>(wizard.GetPage(kOperatorPageProgramFixed - 1));
        if (identify == nullptr || program == nullptr)
            return nullptr;
        identify->OnEnterPage(TRUE);
        WaitFor(identify);
        if (identify->m_nResult != 1)
            return nullptr;
        program->OnEnterPage(TRUE);
        WaitFor(program);
        return program->m_nResult == 1 ? program : nullptr;
    }
    // The logger's run downloaded into the wizard's run (null when it fails).
    static CVekfile* Download(COperatorModeWizard& wizard)
    {
        // Leaving the page that tells the user to connect the logger makes
        // the run the download fills.
        auto* inform = dynamic_cast<COperatorModeWizardInformDownloadLogger*>(
            wizard.GetPage(kOperatorPageInformDownload - 1));
        if (inform == nullptr)
            return nullptr;
        inform->OnActivatePage(FALSE, TRUE);
        auto* download = dynamic_cast<CDownloadLoggerProgressDlg*>(wizard.GetPage(kOperatorPageDownload - 1));
        if (download == nullptr)
            return nullptr;
        download->OnEnterPage(TRUE);
        WaitFor(download);
        EXPECT_EQ(download->m_nResult, 1) << download->GetLastError();
        return download->m_nResult == 1 ? wizard.GetDownloadedRun() : nullptr;
    }

    QTemporaryDir folder;
    CGlobalOptions options;
    CUsersManager users;
    CFakeAppServices services;
    CFakeCommsHost host;
    SSimulatorLog log;
    SimulatorProcess simulator;
};

// The set-up asks for a start at a time already past: the logger is
// programmed to start five minutes from now instead; its stored interval
// is programmed as it stands.
TEST_F(OperatorModeOnPty, TheFixedSetUpIsProgrammedAndTheRunDownloadedIntoTheWizard)
{
    ASSERT_FALSE(simulator.SlavePath().empty());
    CResetParameters* setup = options.GetOperatorModeWizardOptions()->GetResetParameters();
    setup->GetSampleProfile()->GetProbeSampleIntervals(0)->GetInterval(0)->SetInterval(CMilliseconds(5000));
    CTriggerQuantity* trigger = setup->GetTriggerProfile()->GetTriggerDefinitions(0)->GetTriggerQuantity(0);
    trigger->SetTriggerType(CTriggerQuantity::typeDateTime);
    const COleDateTime yesterday = COleDateTime::GetCurrentTime() - COleDateTimeSpan(1, 0, 0, 0);
    trigger->SetTriggerTime(yesterday);

    CCommsManager manager(0, &host);
    manager.ConfigurePort();
    COperatorModeWizard wizard(nullptr, &manager, &options, &users);
    ASSERT_EQ(wizard.CreatePages(), 1);
    ASSERT_EQ(wizard.DefineSequence(), 1);

    auto* identify = dynamic_cast<CResetLoggerProgressDlg*>(wizard.GetPage(kOperatorPageIdentify - 1));
    ASSERT_NE(identify, nullptr);
    identify->OnEnterPage(TRUE);
    WaitFor(identify);
    ASSERT_EQ(identify->m_nResult, 1);
    EXPECT_FALSE(Received("MODE")) << "identifying programs nothing";

    auto* program =
        dynamic_cast<COperatorModeWizardResetLoggerProgressDlg*>(wizard.GetPage(kOperatorPageProgramFixed - 1));
    ASSERT_NE(program, nullptr);
    const COleDateTime entered = COleDateTime::GetCurrentTime();
    program->OnEnterPage(TRUE);
    WaitFor(program);
    ASSERT_EQ(program->m_nResult, 1);
    EXPECT_TRUE(Received("MODE"));
    EXPECT_EQ(wizard.m_nLoggerType, 16);
    EXPECT_EQ(program->GetSampleInterval(), 5000);
    const CTriggerQuantity* programmed = program->GetResetParameters()
                                             ->GetTriggerProfile()
                                             ->GetTriggerDefinitions(0)
                                             ->GetTriggerQuantity(0);
    EXPECT_EQ(programmed->GetTriggerType(), CTriggerQuantity::typeDateTime);
    const double minutes = (static_cast<double>(programmed->GetTriggerTime()) - static_cast<double>(entered)) * 1440.0;
    EXPECT_NEAR(minutes, 5.0, 0.5) << "started five minutes from now, not yesterday";

    // The logger came back with a recorded run (a simulator that holds
    // one), and the download fills the run the wizard owns.
    SSimulatorLog recordedLog;
    SimulatorProcess recorded({"--persona", "vek21-16", "--hot-data", "0", "--log", recordedLog.path});
    ASSERT_FALSE(recorded.SlavePath().empty());
    SetSerialDevicePath(kOperatorPtyPort, recorded.SlavePath());
    CVekfile* run = Download(wizard);
    ASSERT_NE(run, nullptr);
    ASSERT_GT(run->GetProbeCount(), 0);
    EXPECT_GT(run->GetProbeResult(0)->GetSampleCount(), 0);

    wizard.FinishDownloadedRun();
    EXPECT_EQ(run->GetFilename().Left(options.GetVekfileDir().GetLength() + 5), options.GetVekfileDir() + "/Run ");
}

// A logger of eight probes is programmed with every probe the operator-mode
// set-up leaves on, and its run comes back with samples on each of them,
// not on the first probe only. The set-up holds no interval (settings
// without one load 0 ms): the logger gets the default, never 0 ms.
TEST_F(OperatorModeOnPty, EveryProbeOfAnEightProbeLoggerIsDownloadedWithItsSamples)
{
    options.GetOperatorModeWizardOptions()->GetResetParameters()->GetSampleProfile()->GetProbeSampleIntervals(0)
        ->GetInterval(0)->SetInterval(CMilliseconds(0));
    SSimulatorLog eightLog;
    SimulatorProcess eight({"--persona", "vek21-16", "--hot-data", "0", "--probes", "8", "--log", eightLog.path});
    ASSERT_FALSE(eight.SlavePath().empty());
    SetSerialDevicePath(kOperatorPtyPort, eight.SlavePath());

    CCommsManager manager(0, &host);
    manager.ConfigurePort();
    COperatorModeWizard wizard(nullptr, &manager, &options, &users);
    ASSERT_EQ(wizard.CreatePages(), 1);
    ASSERT_EQ(wizard.DefineSequence(), 1);
    COperatorModeWizardResetLoggerProgressDlg* program = IdentifyAndProgram(wizard);
    ASSERT_NE(program, nullptr);
    const CResetParameters* written = program->GetResetParameters();
    ASSERT_EQ(written->GetProbeProfile()->GetProbeCount(), 8);
    ASSERT_EQ(written->GetSampleProfile()->GetCount(), 1);
    const CProbeSampleIntervals* periods = written->GetSampleProfile()->GetProbeSampleIntervals(0);
    ASSERT_EQ(periods->GetIntervalCount(), 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_TRUE(written->GetProbeProfile()->GetProbe(i)->IsIntervalMaskBitSet(0)) << "probe " << i;
        EXPECT_EQ(periods->GetInterval(i)->GetInterval().GetMilliseconds(), 2000) << "probe " << i;
    }

    // The logger comes back with its eight-probe run.
    SSimulatorLog recordedLog;
    SimulatorProcess recorded({"--persona", "vek21-16", "--hot-data", "0", "--probes", "8", "--log", recordedLog.path});
    ASSERT_FALSE(recorded.SlavePath().empty());
    SetSerialDevicePath(kOperatorPtyPort, recorded.SlavePath());
    CVekfile* run = Download(wizard);
    ASSERT_NE(run, nullptr);
    ASSERT_EQ(run->GetProbeCount(), 8);
    const int samples = run->GetProbeResult(0)->GetSampleCount();
    EXPECT_GT(samples, 1);
    for (int i = 1; i < run->GetProbeCount(); ++i)
        EXPECT_EQ(run->GetProbeResult(i)->GetSampleCount(), samples) << "probe " << i << " shares the first's period";
}

} // namespace
} // namespace operator_mode_pty_test

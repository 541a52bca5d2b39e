// The reset-and-download wizard against the simulator program on a
// pseudo-terminal, driven page by page as the user presses Next: the logger
// is identified, programmed with what the pages chose, and its run
// downloaded into the run file the download page makes; a fresh logger
// object reads back what was programmed.
#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/tests/support/fake_comms_host.h"
#include "kalvix/comms/tests/support/pty_logger.h"
#include "kalvix/comms/tests/support/simulator_process.h"
#include "kalvix/comms/transport/serial_port.h"
#include "kalvix/comms/ui/download_logger_progress_dlg.h"
#include "kalvix/comms/ui/download_run_services.h"
#include "kalvix/comms/ui/reset/logger_programming_pages.h"
#include "kalvix/comms/ui/retry_dlg.h"
#include "kalvix/comms/ui/tests/fake_download_run_files.h"
#include "kalvix/foundation/code_texts.h"
#include "kalvix/foundation/ui/colored_button.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/logger/logger_attributes.h"
#include "kalvix/logger/logger_capabilities.h"
#include "kalvix/logger/probe_profile.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/logger/sample_interval.h"
#include "kalvix/logger/sample_profile.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/program_options.h"
#include "kalvix/wizard/ui/reset_and_download_wizard.h"
#include "kalvix/wizard/ui/tests/wizard_run_through.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace reset_and_download_pty_test {
namespace {

constexpr int kResetAndDownloadPort = 64;

class ResetAndDownloadOnPty : public ::testing::Test
{
public:
    ResetAndDownloadOnPty() : scope(&options)
    {
        kalvix::ui::test::App();
        services.options = &options;
        host.settings.port = kResetAndDownloadPort;
        host.settings.binary = 0;
        host.settings.lookForVek21First = 1;
        SetDownloadRunFiles(&files);
        SetDownloadExtrasCopier([](const SDownloadedRun&) { return CString(); });
        // Neither the process file nor the corrections are offered: the
        // download page ends the wizard.
        options.SetUseProcessFile(1);
        options.SetPromptForCorrectionFactorsWhenDownloading(0);
    }
    ~ResetAndDownloadOnPty() override
    {
        SetDownloadExtrasCopier(nullptr);
        SetDownloadRunFiles(nullptr);
        SetSerialDevicePath(kResetAndDownloadPort, "");
    }

    void StartSimulator(const std::vector<std::string>& persona)
    {
        std::vector<std::string> args = persona;
        // The logger's earlier runs were downloaded: the reset asks nothing.
        args.insert(args.end(), {"--log", log.path, "--hot-data", "0"});
        simulator = std::make_unique<SimulatorProcess>(args);
        ASSERT_FALSE(simulator->SlavePath().empty());
        SetSerialDevicePath(kResetAndDownloadPort, simulator->SlavePath());
    }
    bool Received(const std::string& command) const
    {
        for (const std::string& line : log.Lines())
            if (line.find(command) != std::string::npos)
                return true;
        return false;
    }

    // The wizard taken through to its download page before the logger's
    // run (the page offers Retry), the logger then back from the oven with
    // a recorded run: the download page, whose Retry reads it.
    CDownloadLoggerProgressDlg* ReachDownloadOfARecordedRun(CWizard& wizard, SSimulatorLog& recordedLog)
    {
        StartSimulator({"--persona", "vek21-16"});
        wizard.show();
        QApplication::processEvents();
        const std::vector<int> shown = kalvix::wizard::test::RunWizardThrough(wizard, nullptr);
        auto* download = dynamic_cast<CDownloadLoggerProgressDlg*>(wizard.GetShownPage());
        if (shown.empty() || shown.back() != 18 || download == nullptr || download->GetRetryPanel() == nullptr) {
            ADD_FAILURE() << "the wizard did not reach its download page";
            return nullptr;
        }
        recorded = std::make_unique<SimulatorProcess>(std::vector<std::string>{"--persona", "vek21-16", "--log", recordedLog.path});
        if (recorded->SlavePath().empty()) {
            ADD_FAILURE() << "no simulator";
            return nullptr;
        }
        SetSerialDevicePath(kResetAndDownloadPort, recorded->SlavePath());
        return download;
    }
    static void WaitForResult(CLoggerOperationPage& page)
    {
        QElapsedTimer waited;
        waited.start();
        while (page.m_nResult == -1 && waited.elapsed() < 10000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        QApplication::processEvents();
    }

    CGlobalOptions options;
    CScopedProgramOptions scope;
    CFakeAppServices services;
    CFakeCommsHost host;
    CFakeRunFiles files;
    SSimulatorLog log;
    std::unique_ptr<SimulatorProcess> simulator;
    std::unique_ptr<SimulatorProcess> recorded;
};

// The wizard on its own communications manager, whose events fill the
// fixture's run files, taken to the download page of a recorded run
// (download null when it did not get there).
struct SWizardAtItsDownload
{
    explicit SWizardAtItsDownload(ResetAndDownloadOnPty& test)
        : manager(0, &test.host), wizard(nullptr, Prepared(test), &test.options, false, false)
    {
        wizard.EnsureInitialised();
        download = test.ReachDownloadOfARecordedRun(wizard, recordedLog);
    }
    ICommsLink* Prepared(ResetAndDownloadOnPty& test)
    {
        manager.ConfigurePort();
        test.files.FillFromEvents(manager);
        return manager.GetCommsLink();
    }
    // Retry on the page: the download runs again; back once it is over.
    void Retry()
    {
        download->m_nResult = -1;
        download->GetRetryPanel()->GetRetryButton()->click();
        ResetAndDownloadOnPty::WaitForResult(*download);
    }

    CCommsManager manager;
    CResetAndDownloadWizard wizard;
    SSimulatorLog recordedLog;
    CDownloadLoggerProgressDlg* download = nullptr;
};

// The user's road with nothing offered after the download: the logger is
// identified, programmed, then downloaded into the run file the download
// page makes (once it is back from the oven), and Finish ends the wizard.
TEST_F(ResetAndDownloadOnPty, OneLoggerIsProgrammedThenDownloadedInOnePass)
{
    StartSimulator({"--persona", "vek21-16"});
    std::vector<std::string> asked;
    kalvix::ui::CScopedMessageBoxHandler boxes([&](const kalvix::ui::SMessageBoxRequest& request) {
        asked.emplace_back(request.text);
        return (request.type & MB_YESNO) ? IDYES : IDOK;
    });
    CCommsManager manager(0, &host);
    manager.ConfigurePort();
    files.FillFromEvents(manager);
    CResetAndDownloadWizard wizard(nullptr, manager.GetCommsLink(), &options, false, false);
    wizard.EnsureInitialised();
    wizard.show();
    QApplication::processEvents();

    bool readBack = false;
    std::vector<int> shown = kalvix::wizard::test::RunWizardThrough(wizard, [&](int page) {
        if (page != 17)
            return;
        // Programmed: a fresh logger object reads back what the pages chose.
        EXPECT_TRUE(Received("MODE"));
        const CResetParameters* programmed = manager.GetLogger()->GetResetParameters();
        CCommsManager fresh(0, &host);
        fresh.ConfigurePort();
        ASSERT_EQ(fresh.GetLogger()->ReadLoggerDetails(CString()), 1);
        const CResetParameters* back = fresh.GetLogger()->GetResetParameters();
        const CProbeSampleIntervals* want = programmed->GetSampleProfile()->GetProbeSampleIntervals(0);
        const CProbeSampleIntervals* got = back->GetSampleProfile()->GetProbeSampleIntervals(0);
        ASSERT_NE(want, nullptr);
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(got->GetInterval(0)->GetInterval().GetMilliseconds(),
                  want->GetInterval(0)->GetInterval().GetMilliseconds());
        EXPECT_EQ(back->GetProbeProfile()->GetEnabledMask(), programmed->GetProbeProfile()->GetEnabledMask());
        fresh.GetLogger()->Disconnect();
        readBack = true;
    });
    // Downloaded before its run: the logger has nothing yet, the page offers
    // Retry. Back from the oven (a simulator that holds a recorded run),
    // Retry reads it on the same logger object.
    ASSERT_FALSE(shown.empty());
    ASSERT_EQ(shown.back(), 18);
    auto* download = dynamic_cast<CDownloadLoggerProgressDlg*>(wizard.GetShownPage());
    ASSERT_NE(download, nullptr);
    ASSERT_NE(download->GetRetryPanel(), nullptr);
    SSimulatorLog recordedLog;
    SimulatorProcess recorded({"--persona", "vek21-16", "--log", recordedLog.path});
    ASSERT_FALSE(recorded.SlavePath().empty());
    SetSerialDevicePath(kResetAndDownloadPort, recorded.SlavePath());
    download->GetRetryPanel()->GetRetryButton()->click();
    QElapsedTimer waited;
    waited.start();
    while (download->m_nResult != 1 && waited.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    const std::vector<int> rest = kalvix::wizard::test::RunWizardThrough(wizard, nullptr);
    shown.insert(shown.end(), rest.begin(), rest.end());
    EXPECT_FALSE(recordedLog.Lines().empty()) << "Retry talked to the logger";
    EXPECT_TRUE(readBack);
    const auto at = [&shown](int number) {
        for (std::size_t i = 0; i < shown.size(); ++i)
            if (shown[i] == number)
                return static_cast<int>(i);
        return -1;
    };
    EXPECT_EQ(shown.front(), 1);
    EXPECT_NE(at(2), -1) << "identified";
    EXPECT_LT(at(2), at(9)) << "then programmed";
    EXPECT_LT(at(9), at(17));
    EXPECT_EQ(at(16), -1) << "the instructions are the document's wizard's";
    EXPECT_EQ(at(1), 0) << "one logger: the wizard does not come back to connect another";
    EXPECT_EQ(shown.back(), 18) << "the download ends the pass";
    EXPECT_EQ(wizard.GetEndCode(), IDOK);
    for (const std::string& text : asked)
        ADD_FAILURE() << "asked: " << text;
    EXPECT_EQ(wizard.m_bRunFileCreated, 1);
    ASSERT_EQ(files.runs.size(), 1u) << "Retry reads into the same run file";
    CVekfile* run = files.runs[0].get();
    ASSERT_GT(run->GetProbeCount(), 0);
    EXPECT_GT(run->GetProbeResult(0)->GetSampleCount(), 0);
}

// The wizard opened its logger object on a port with no logger; the user
// changes the port while on the connect page. The identify page and the
// program page reach the logger there at their first attempt, on the
// logger object the wizard opened, and the logger is programmed with what
// that object holds.
TEST_F(ResetAndDownloadOnPty, APortChangedOnTheConnectPageIsTheOneTheLoggerPagesTalkOn)
{
    constexpr int kNoDevicePort = 65;
    SetSerialDevicePath(kNoDevicePort, "/nonexistent/kalvix-tty");
    StartSimulator({"--persona", "vek21-16"});
    kalvix::ui::CScopedMessageBoxHandler boxes([](const kalvix::ui::SMessageBoxRequest& request) {
        return (request.type & MB_YESNO) ? IDYES : IDOK;
    });
    host.settings.port = kNoDevicePort;
    CCommsManager manager(0, &host);
    manager.ConfigurePort();
    CResetAndDownloadWizard wizard(nullptr, manager.GetCommsLink(), &options, false, false);
    wizard.EnsureInitialised();
    wizard.show();
    QApplication::processEvents();
    CLogger* opened = manager.GetLogger();
    ASSERT_NE(opened, nullptr);

    const std::vector<int> shown = kalvix::wizard::test::RunWizardThrough(wizard, [&](int page) {
        if (page == 1)
            host.settings.port = kResetAndDownloadPort;
    });
    ASSERT_NE(std::find(shown.begin(), shown.end(), 17), shown.end()) << "programmed, on to the download";
    // Page, identification attempts, result of the two logger pages.
    std::vector<std::tuple<int, int, int>> runs;
    for (int index = 0; index < wizard.GetPageCount(); ++index)
        if (auto* logger = dynamic_cast<CResetLoggerProgressDlg*>(wizard.GetPage(index)))
            runs.emplace_back(wizard.GetPageNumber(logger), logger->GetIdentifyAttempts(), logger->m_nResult);
    EXPECT_EQ(runs, (std::vector<std::tuple<int, int, int>>{{2, 1, 1}, {9, 1, 1}}));
    EXPECT_EQ(manager.GetLogger(), opened) << "the pages kept the wizard's logger object";
    EXPECT_TRUE(Received("MODE"));
    const CProbeSampleIntervals* chosen = opened->GetResetParameters()->GetSampleProfile()->GetProbeSampleIntervals(0);
    ASSERT_NE(chosen, nullptr);
    const std::int64_t chosenInterval = chosen->GetInterval(0)->GetInterval().GetMilliseconds();
    EXPECT_EQ(FirstIntervalReadAfresh(manager, host), chosenInterval);
    SetSerialDevicePath(kNoDevicePort, "");
}

// The download page asks the logger for what the options give a download,
// as the download alone does: a 21-series logger's internal temperature
// and, as the options ask, its battery voltage.
TEST_F(ResetAndDownloadOnPty, TheDownloadPageAsksForWhatTheOptionsGiveADownload)
{
    options.SetAlwaysDownloadBatteryVoltage(1);
    kalvix::ui::CScopedMessageBoxHandler boxes([](const kalvix::ui::SMessageBoxRequest& request) {
        return (request.type & MB_YESNO) ? IDYES : IDOK;
    });
    SWizardAtItsDownload at(*this);
    ASSERT_NE(at.download, nullptr);
    at.Retry();
    ASSERT_EQ(at.download->m_nResult, 1);
    CLogger* logger = at.manager.GetLogger();
    ASSERT_NE(logger, nullptr);
    EXPECT_EQ(logger->GetDownloadInternalTemperature(), 1);
    EXPECT_EQ(logger->GetDownloadBatteryVoltage(), 1);
    ASSERT_EQ(files.runs.size(), 1u);
    EXPECT_GT(files.runs[0]->GetProbeResult(0)->GetSampleCount(), 0);
}

// Cancel pressed while the page downloads. With the options allowing it the
// user is asked whether to keep what was read: Yes keeps it (the page stays,
// the run says where the user stopped), Cancel lets the download go on, No
// stops it. Stopped, the page says the download was cancelled and the
// wizard closes.
TEST_F(ResetAndDownloadOnPty, CancelWhileThePageDownloadsAsksToKeepWhatWasRead)
{
    const struct
    {
        const char* name;
        int allowKeep;
        int answer;       // to the keep question
        bool asked;
        bool closes;
        bool keeps;       // the run is kept as read so far
        bool whole;       // the download went on to the end
    } cases[] = {
        {"keeping not allowed", 0, IDYES, false, true, false, false},
        {"kept", 1, IDYES, true, false, true, false},
        {"not kept", 1, IDNO, true, true, false, false},
        {"went on", 1, IDCANCEL, true, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        options.SetAllowUserToKeepDownloadAfterCancelling(c.allowKeep);
        files.runs.clear();
        bool asked = false;
        kalvix::ui::CScopedMessageBoxHandler boxes([&](const kalvix::ui::SMessageBoxRequest& request) {
            if ((request.type & 0xF) == MB_YESNOCANCEL) {
                asked = true;
                return c.answer;
            }
            return (request.type & MB_YESNO) ? IDYES : IDOK;
        });
        SWizardAtItsDownload at(*this);
        ASSERT_NE(at.download, nullptr);
        CDownloadLoggerProgressDlg* download = at.download;
        CResetAndDownloadWizard& wizard = at.wizard;
        // The user presses the wizard's Cancel once the readings come in.
        bool pressed = false;
        at.manager.RegisterEventHandler(kCommsEventDataRecord, [&](const SCommsManagerEvent&) {
            if (!pressed) {
                pressed = true;
                wizard.GetButton(CWizard::CancelButton)->click();
            }
            return 1;
        });
        at.Retry();
        ASSERT_TRUE(pressed);
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(wizard.GetEndCode() == IDCANCEL, c.closes);
        EXPECT_EQ(download->m_nResult, c.keeps || c.whole ? 1 : 0);
        if (c.closes) {
            EXPECT_EQ(std::string(download->GetRetryPanel()->GetLineText(0).GetString()), GetCommsErrorText(2));
        }
        ASSERT_EQ(files.runs.size(), 1u);
        const CByteDataArray& debug = files.runs[0]->GetDebugLogBytes();
        const std::string note(debug.m_bytes.begin(), debug.m_bytes.end());
        EXPECT_EQ(note.find("User cancelled the download at") != std::string::npos, c.keeps) << note;
        if (c.keeps || c.whole) {
            EXPECT_GT(files.runs[0]->GetProbeResult(0)->GetSampleCount(), 0);
        }
        recorded.reset();
        simulator.reset();
    }
}

} // namespace
} // namespace reset_and_download_pty_test

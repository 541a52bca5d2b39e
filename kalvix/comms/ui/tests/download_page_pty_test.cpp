// The download page of the run wizards against the simulator program on a
// pseudo-terminal: the page makes the run file it fills, a second logger of
// a multi-logger set goes into a member of that file, and once every logger
// is read the set is merged into the run; a failed download shows the
// retry panel, and Retry reads into the same run file.
#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/layer/logger_link.h"
#include "kalvix/comms/tests/support/fake_comms_host.h"
#include "kalvix/comms/tests/support/simulator_process.h"
#include "kalvix/comms/transport/serial_port.h"
#include "kalvix/comms/ui/download_logger_progress_dlg.h"
#include "kalvix/comms/ui/download_run_services.h"
#include "kalvix/comms/ui/reset/logger_run_events.h"
#include "kalvix/comms/ui/retry_dlg.h"
#include "kalvix/comms/ui/tests/fake_download_run_files.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/logger/logger_attributes.h"
#include "kalvix/logger/logger_capabilities.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/tests/test_app.h"
#include "platform/ui/tests/wait_for_events.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>

#include <memory>
#include <string>
#include <vector>

namespace download_page_pty_test {
namespace {

constexpr int kPort = 62;

// A simulated type-16 logger answering on the tests' port.
struct SLoggerOnPort {
    SLoggerOnPort() : simulator({"--persona", "vek21-16", "--log", log.path})
    {
        SetSerialDevicePath(kPort, simulator.SlavePath());
    }
    bool Started() const { return !simulator.SlavePath().empty(); }
    SSimulatorLog log;
    SimulatorProcess simulator;
};

class DownloadPageOnPty : public ::testing::Test
{
protected:
    DownloadPageOnPty()
    {
        kalvix::ui::test::App();
        services.options = &options;
        host.settings.port = kPort;
        host.settings.binary = 0;
        host.settings.lookForVek21First = 1;
        SetDownloadRunFiles(&files);
        SetDownloadExtrasCopier([this](const SDownloadedRun& downloaded) {
            copiedInto.push_back(downloaded.run);
            return CString();
        });
    }
    ~DownloadPageOnPty() override
    {
        SetDownloadExtrasCopier(nullptr);
        SetDownloadRunFiles(nullptr);
        SetSerialDevicePath(kPort, "");
    }

    // The port configured and the document's handlers registered.
    void Connect(CCommsManager& manager)
    {
        manager.ConfigurePort();
        files.FillFromEvents(manager);
    }

    CGlobalOptions options;
    CFakeAppServices services;
    CFakeCommsHost host;
    CFakeRunFiles files;
    std::vector<CVekfile*> copiedInto;
};

TEST_F(DownloadPageOnPty, TwoLoggersGoIntoOneRunFileMergedAtTheEnd)
{
    SLoggerOnPort logger;
    ASSERT_TRUE(logger.Started());
    CCommsManager manager(0, &host);
    Connect(manager);

    int made = -1;
    int multiLogger = 1;
    std::vector<CString> names{CString("Logger 1"), CString("Logger 2")};
    int current = 0;
    int merge = 1;
    CDownloadLoggerProgressDlg page(nullptr, manager.GetCommsLink(), 1, 1, &made, 0, -1, nullptr);
    EXPECT_EQ(made, 0) << "cleared at construction";
    page.m_pMultiLogger = &multiLogger;
    page.m_pLoggerNames = &names;
    page.m_pCurrentLogger = &current;
    page.m_pMergeArgument = &merge;
    page.m_nHostKind = 15;

    page.OnEnterPage(TRUE);
    ASSERT_EQ(files.runs.size(), 1u);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(page.m_nResult, 1);
    CVekfile* base = files.runs[0].get();
    EXPECT_EQ(base->GetLoggerNumber(), 1);
    EXPECT_EQ(files.logger, 1);
    const int baseProbes = base->GetProbeCount();
    EXPECT_GT(baseProbes, 0);
    EXPECT_GT(base->GetProbeResult(0)->GetSampleCount(), 0) << "the readings went into the page's run";
    EXPECT_EQ(current, 1);
    EXPECT_EQ(page.GetNextChoice(), 0) << "one logger still to read";
    EXPECT_TRUE(files.recalculated.empty());
    // The options remember the logger read, as a download alone does.
    const CLoggerAttributes* attributes = manager.GetLogger()->GetCapabilities()->GetAttributes();
    EXPECT_EQ(options.GetLastLoggerType(), 16);
    EXPECT_FALSE(options.GetLastLoggerID().IsEmpty());
    EXPECT_EQ(options.GetLastLoggerID(), attributes->GetIdentityString(0));
    EXPECT_EQ(options.GetDefaultNumberOfProbes(), attributes->GetProbeCount());
    // The first logger's run rounds its readings and is a survey's run: the
    // second logger's run is corrected the same way and is of that kind.
    base->SetRoundValues(1, false);
    base->SetRunType(1);

    page.OnEnterPage(TRUE);
    ASSERT_EQ(files.runs.size(), 1u) << "the second logger joins the first one's file";
    EXPECT_EQ(page.m_nResult, 1);
    ASSERT_EQ(base->GetOverlayCount(), 1);
    CVekfile* member = base->GetOverlay(0);
    EXPECT_EQ(member->GetLoggerNumber(), 2);
    EXPECT_EQ(files.logger, 2);
    EXPECT_EQ(page.GetPageRun(), member);
    EXPECT_EQ(member->GetRoundValues(), 1);
    EXPECT_EQ(member->GetRunType(), 1);
    ASSERT_GT(member->GetProbeCount(), 0);
    EXPECT_GT(member->GetProbeResult(0)->GetSampleCount(), 0);
    EXPECT_EQ(current, 2);
    EXPECT_EQ(page.GetNextChoice(), 1) << "all loggers read";
    EXPECT_TRUE(base->IsMultiLoggerRun());
    EXPECT_TRUE(base->IsOverlayVisible(0));
    EXPECT_EQ(member->GetProbeResult(0)->GetProbeNumber(), baseProbes + 1) << "numbered across the loggers";
    ASSERT_EQ(files.recalculated.size(), 1u);
    EXPECT_EQ(files.recalculated[0], base);
    EXPECT_EQ(copiedInto, (std::vector<CVekfile*>{base, member}));
}

TEST_F(DownloadPageOnPty, AFailedDownloadOffersRetryIntoTheSameRunFile)
{
    // Nothing on the port at first.
    CCommsManager manager(0, &host);
    Connect(manager);
    int made = 0;
    CDownloadLoggerProgressDlg page(nullptr, manager.GetCommsLink(), 1, 1, &made, 0, -1, nullptr);
    page.resize(400, 300);
    page.OnEnterPage(TRUE);
    EXPECT_EQ(page.m_nResult, 0);
    ASSERT_EQ(files.runs.size(), 1u);
    CRetryDlg* panel = page.GetRetryPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->isHidden());
    EXPECT_EQ(panel->GetLineColour(0), COLORREF(255));
    EXPECT_EQ(panel->geometry(), page.rect()) << "the panel takes the page's area";
    EXPECT_TRUE(copiedInto.empty());
    // Help on the failure is the help's page about talking to a logger.
    page.OnHelp();
    EXPECT_EQ(services.helpPaths, std::vector<CString>{"Troubleshooting\\Logger_Comms_Problems.htm"});
    EXPECT_TRUE(services.helpTopics.empty());

    SLoggerOnPort logger;
    ASSERT_TRUE(logger.Started());
    manager.CreateLogger();
    manager.ConfigurePort();
    panel->GetRetryButton()->click();
    kalvix::ui::test::ProcessEventsUntil([&] { return page.m_nResult == 1; }, 30000);
    EXPECT_EQ(page.m_nResult, 1);
    EXPECT_TRUE(panel->isHidden());
    EXPECT_EQ(files.runs.size(), 1u) << "no second run file";
    EXPECT_GT(files.runs[0]->GetProbeCount(), 0);
    EXPECT_EQ(copiedInto, (std::vector<CVekfile*>{files.runs[0].get()}));
    // Once the download went through, Help is the page's own topic.
    page.OnHelp();
    EXPECT_EQ(services.helpTopics, std::vector<UINT>{IDD_DOWNLOAD_PROGRESS});
    EXPECT_EQ(services.helpPaths.size(), 1u);
}

// A wizard that keeps the run selection between its runs (the load-profile
// wizard): the page reads the chosen position and writes back the next
// one; -1 once the last (or the only) run is read, so the host stops asking
// for further profiles.
TEST_F(DownloadPageOnPty, AWizardsRunSelectionGivesThePositionAndTakesTheNextOneBack)
{
    const struct {
        const char* name;
        int position, count;
        std::vector<int> map;
        int nextPosition;
        int multiRunFile;
        bool runOfRuns;
    } cases[] = {
        {"nothing selected: the last run", 0, 0, {}, -1, 0, false},
        {"the second of three", 1, 3, {4, 5, 6}, 2, 1, true},
        {"the last of three", 2, 3, {4, 5, 6}, -1, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SLoggerOnPort logger;
        ASSERT_TRUE(logger.Started());
        CCommsManager manager(0, &host);
        Connect(manager);
        files.runs.clear();
        files.multiRuns.clear();
        int made = 0;
        int position = c.position, count = c.count;
        std::vector<int> map = c.map;
        CDownloadLoggerProgressDlg page(nullptr, manager.GetCommsLink(), 1, 1, &made, 0, -1, nullptr);
        page.SetWizardRunSelection(&position, &count, &map);
        page.OnEnterPage(TRUE);
        EXPECT_EQ(page.m_nResult, 1);
        EXPECT_EQ(position, c.nextPosition);
        EXPECT_EQ(count, c.count) << "the count is the host's";
        EXPECT_EQ(files.multiRuns, std::vector<int>{c.multiRunFile});
        ASSERT_EQ(files.runs.size(), 1u);
        EXPECT_GT(files.runs[0]->GetProbeCount(), 0);
        const CString header = page.GetRunHeaderText();
        const bool showsRunOfRuns = header.Find(std::to_string(c.position + 1).c_str()) >= 0 &&
                                    header.Find(std::to_string(c.count).c_str()) >= 0;
        EXPECT_EQ(showsRunOfRuns, c.runOfRuns) << static_cast<const char*>(header);
    }
}

} // namespace
} // namespace download_page_pty_test

// The uniformity survey wizard's logger pages over a Bluetooth link to the
// in-process simulator: the wizard offers the options' Bluetooth loggers,
// each logger programmed leaves the offer and is noted by its device, the
// series is left on the logger object for the live survey, and the
// download pass reads each logger from the device noted for it.
#include "kalvix/workflows/ui/temp_uniformity_survey_wizard.h"

#include "kalvix/comms/bluetooth/bluetooth_device.h"
#include "kalvix/comms/layer/comms_layer.h"
#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/tests/support/fake_comms_host.h"
#include "kalvix/comms/tests/support/logger_session.h"
#include "kalvix/comms/transport/low_level_comms.h"
#include "kalvix/comms/ui/download_logger_progress_dlg.h"
#include "kalvix/comms/ui/download_run_services.h"
#include "kalvix/comms/ui/reset/logger_programming_pages.h"
#include "kalvix/comms/ui/tests/fake_download_run_files.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/program_options.h"
#include "kalvix/wizard/ui/wizard_pause.h"
#include "platform/ui/tests/test_app.h"
#include "platform/ui/tests/wait_for_events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace uniformity_survey_bluetooth_test {
namespace {

// The first address is also the one set in the comms settings, so a test that expects the second
// proves that the device did not come from there.
constexpr const char* kFirstLogger = "00:11:22:33:44:55";
constexpr const char* kSecondLogger = "00:11:22:33:44:77";

// Sets up a wizard whose Bluetooth connections end in the simulator session. The member order
// matters: the program options point to the options and the manager to the host, so each is
// declared after what it uses and destroyed before it.
class UniformitySurveyOverBluetooth : public ::testing::Test
{
protected:
    UniformitySurveyOverBluetooth() : programOptions(&options), session("vek21-16")
    {
        kalvix::ui::test::App();
        services.options = &options;
        services.unitsFormatter = &units;
        services.commsManager = &manager;
        host.settings.lookForVek21First = 1;
        host.settings.enableBluetooth = 1;
        host.settings.connectionMethod = 1;
        host.settings.bluetoothAddress = kFirstLogger;
        host.settings.alwaysOverrideWithUsb = 0;
        SBluetoothDevice first;
        first.m_address = kFirstLogger;
        SBluetoothDevice second;
        second.m_address = kSecondLogger;
        // The wizard takes its offer from this list, so both tests start with two known devices.
        options.GetBluetoothDevices() = {first, second};
        // Replaces the Bluetooth transport for the whole process, so it has to be in place before
        // a page opens a connection.
        SetTransportMaker(kTransportBluetooth, &CSessionTransport::Make);
        // The wizard's pauses return at once, which keeps the tests from waiting for real time.
        SetWizardPauseFunction([](int) {});
    }
    ~UniformitySurveyOverBluetooth() override
    {
        // The pause function, transport maker and hot data flag are shared by the whole process
        // and outlast the fixture. They are put back here, even after a failed assertion, so the
        // next test starts from the usual state.
        SetWizardPauseFunction(nullptr);
        SetTransportMaker(kTransportBluetooth, nullptr);
        CSessionTransport::s_hotData = true;
    }
    // The wizard's logger page of that number entered going forward and
    // waited for; its result.
    template <class Page>
    static int Run(CTempUniformitySurveyWizardDlg& wizard, int pageNumber)
    {
        // Page numbers count from 1 and GetPage from 0. A page of another type gives -2, which
        // tells a wrong sequence from a page that ran and failed.
        auto* page = dynamic_cast<Page*>(wizard.GetPage(pageNumber - 1));
        if (page == nullptr)
            return -2;
        page->OnEnterPage(TRUE);
        // Only result 1 ends the wait early. A page that ends with another result is waited for up
        // to the limit, and that result is then returned.
        kalvix::ui::test::ProcessEventsUntil([&] { return page->m_nResult == 1; }, 30000);
        return page->m_nResult;
    }

    CGlobalOptions options;
    CScopedProgramOptions programOptions;
    CUnitsFormatter units;
    CFakeAppServices services;
    CFakeCommsHost host;
    CLoggerSession session;
    CCommsManager manager{0, &host};
};

TEST_F(UniformitySurveyOverBluetooth, EachLoggerProgrammedLeavesTheOfferAndIsNotedByItsDevice)
{
    // The logger's runs were downloaded: the reset asks nothing.
    CSessionTransport::s_hotData = false;
    CTempUniformitySurveyWizardDlg wizard(nullptr);
    wizard.m_bMultipleLoggers = 1;
    ASSERT_EQ(wizard.CreatePages(), 1);
    // The wizard is never shown here, so its pages and their sequence are made by hand, after the
    // several loggers flag is set.
    ASSERT_EQ(wizard.DefineSequence(), 1);
    ASSERT_EQ(wizard.GetBluetoothDevices().size(), 2u) << "the options' Bluetooth loggers are offered";

    ASSERT_EQ(Run<CResetLoggerProgressDlg>(wizard, kTusPageReadLogger), 1);
    // The same logger object is looked at before and after programming, as the series is left on
    // it.
    CLogger* logger = manager.GetLogger();
    EXPECT_EQ(logger->GetTransportType(), kTransportBluetooth);
    EXPECT_EQ(logger->GetDeviceName(), CString(kFirstLogger));
    ASSERT_EQ(Run<CResetLoggerProgressDlg>(wizard, kTusPageProgram), 1);
    // The device is noted in the wizard when programming succeeds, and the checks below expect the
    // logger object to carry the same list.
    EXPECT_EQ(wizard.m_loggerDeviceIds, std::vector<CString>{CString(kFirstLogger)});
    ASSERT_EQ(wizard.GetBluetoothDevices().size(), 1u) << "the programmed logger is no longer offered";
    EXPECT_EQ(wizard.GetBluetoothDevices()[0].m_address, kSecondLogger);
    // Let go for the next logger; the live survey listens to the series.
    EXPECT_EQ(logger->GetDeviceName(), CString());
    EXPECT_EQ(logger->GetProgrammedLoggerList(), wizard.m_loggerDeviceIds);
    EXPECT_EQ(logger->GetCommsLayer()->GetBluetoothDeviceNames(), std::vector<std::string>{kFirstLogger});
}

TEST_F(UniformitySurveyOverBluetooth, TheDownloadPassReadsEachLoggerFromItsNotedDevice)
{
    CFakeRunFiles files;
    // The fake run files are a local object installed for the whole process, so the test takes
    // them out again at its end.
    SetDownloadRunFiles(&files);
    SetDownloadExtrasCopier([](const SDownloadedRun&) { return CString(); });
    manager.ConfigurePort();
    files.FillFromEvents(manager);
    CTempUniformitySurveyWizardDlg wizard(nullptr, nullptr, 1);
    wizard.m_bMultipleLoggers = 1;
    // The three lists belong together by position: entry 0 of each describes the first logger to
    // read, entry 1 the second.
    wizard.m_loggerSerials = {CString("Logger 1"), CString("Logger 2")};
    wizard.m_loggerProbeCounts = {3, 3};
    // Deliberately the reverse of the options' order. A pass that followed the options or the
    // configured address would read the first device first and fail the comparison below.
    wizard.m_loggerDeviceIds = {CString(kSecondLogger), CString(kFirstLogger)};
    ASSERT_EQ(wizard.CreatePages(), 1);
    CDownloadLoggerProgressDlg* download = nullptr;
    for (int i = 0; i < wizard.GetPageCount() && download == nullptr; ++i)
        download = dynamic_cast<CDownloadLoggerProgressDlg*>(wizard.GetPage(i));
    ASSERT_NE(download, nullptr);
    std::vector<std::string> read;
    // The same page is entered once per logger, and each entry has to move on to the next noted
    // device.
    for (int logger = 0; logger < 2; ++logger) {
        // Emptied before each read, so the last entry afterwards is a device connected in this
        // round and not one left from the round before.
        CSessionTransport::s_connectedDevices.clear();
        download->OnEnterPage(TRUE);
        kalvix::ui::test::ProcessEventsUntil([&] { return download->m_nResult == 1; }, 30000);
        ASSERT_EQ(download->m_nResult, 1) << logger;
        ASSERT_FALSE(CSessionTransport::s_connectedDevices.empty()) << logger;
        read.push_back(CSessionTransport::s_connectedDevices.back());
    }
    EXPECT_EQ(read, (std::vector<std::string>{kSecondLogger, kFirstLogger}));
    ASSERT_EQ(files.runs.size(), 1u) << "the second logger joins the first one's file";
    SetDownloadExtrasCopier(nullptr);
    SetDownloadRunFiles(nullptr);
}

} // namespace
} // namespace uniformity_survey_bluetooth_test

#include "kalvix/app/ui/fetch_logger_calibrations.h"
#include "kalvix/comms/tests/support/comms_session.h"
#include "kalvix/logger/cal_cert_info.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/message_box.h"
#include "scripts/loggersim/vek21_service.h"

#include <gtest/gtest.h>

namespace fetch_logger_calibrations_test {
namespace {

std::string CertificateRecord()
{
    std::string record(1660, '\0');
    record[0] = 17;
    return record;
}

class FetchCalibrations : public ::testing::Test
{
protected:
    FetchCalibrations()
    {
        CSessionTransport::s_setup = [this](loggersim::LoggerSimulator& logger) {
            if (withCertificate)
                logger.Service().CalibrationAreas()[17] = CertificateRecord();
        };
        session.manager.GetLogger()->SetLookForVek21First(1);
    }
    ~FetchCalibrations() override
    {
        for (CCalCertInfo* certificate : list)
            delete certificate;
    }
    int Fetch(int interactive, const SFetchCalibrationsHooks& hooks = {})
    {
        kalvix::ui::CScopedMessageBoxHandler boxes([this](const kalvix::ui::SMessageBoxRequest& request) {
            messages.push_back(request.text);
            return IDOK;
        });
        options.SetLookForVek21LoggerFirst(1);
        session.host.settings.lookForVek21First = 1;
        return FetchLoggerCalibrations(&session.manager, list, interactive, &options, hooks);
    }
    CCommsSession session;
    CGlobalOptions options;
    std::vector<CCalCertInfo*> list;
    std::vector<std::string> messages;
    bool withCertificate = true;
};

TEST_F(FetchCalibrations, TheLoggersCertificateIsReadAndTheLoggerLetGo)
{
    EXPECT_EQ(Fetch(0), 1);
    EXPECT_EQ(list.size(), 1u);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(options.GetLastLoggerType(), 16);
    EXPECT_EQ(session.manager.GetLogger()->IsConnected(), 0);
}

TEST_F(FetchCalibrations, ALoggerWithoutCertificatesIsTold)
{
    withCertificate = false;
    EXPECT_EQ(Fetch(0), 0);
    EXPECT_TRUE(list.empty());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(session.manager.GetLogger()->IsConnected(), 0);
}

TEST_F(FetchCalibrations, OverBluetoothTheUserPicksAndWaitsUnlessNotInteractive)
{
    session.host.settings.enableBluetooth = 1;
    session.host.settings.connectionMethod = 1;
    session.host.settings.bluetoothAddress = "00:11:22";
    session.host.settings.alwaysOverrideWithUsb = 0;
    int choices = 0;
    int waits = 0;
    SFetchCalibrationsHooks hooks;
    hooks.chooseDevice = [&](CString*) {
        ++choices;
        return IDCANCEL;
    };
    hooks.waitForDevice = [&](CLogger*, CLoggerCapabilities*, const CString&) {
        ++waits;
        return -1;
    };
    EXPECT_EQ(Fetch(1, hooks), 0);
    EXPECT_EQ(choices, 1);
    EXPECT_EQ(waits, 0);
    EXPECT_TRUE(messages.empty()) << "a cancelled choice ends silently";
    hooks.chooseDevice = [&](CString* address) {
        *address = "00:11:22";
        return IDOK;
    };
    EXPECT_EQ(Fetch(1, hooks), 0);
    EXPECT_EQ(waits, 1);
    EXPECT_TRUE(messages.empty()) << "a cancelled wait ends silently";
}

} // namespace
} // namespace fetch_logger_calibrations_test

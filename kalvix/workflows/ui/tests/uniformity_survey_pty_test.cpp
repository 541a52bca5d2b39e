// The uniformity survey's logger pages against the simulator program on a
// pseudo-terminal: the logger found through the wizard's own comms set-up
// is identified, as Communications Set-up's Test finds it.
#include "kalvix/workflows/ui/temp_uniformity_survey_wizard.h"

#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/tests/support/fake_comms_host.h"
#include "kalvix/comms/tests/support/simulator_process.h"
#include "kalvix/comms/transport/serial_port.h"
#include "kalvix/comms/ui/reset/logger_programming_pages.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/tests/test_app.h"
#include "platform/ui/tests/wait_for_events.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <string>
#include <vector>

namespace uniformity_survey_pty_test {
namespace {

constexpr int kSurveyPtyPort = 73;

class UniformitySurveyLoggerOnPty : public ::testing::TestWithParam<std::vector<std::string>>
{
protected:
    UniformitySurveyLoggerOnPty() : simulator(GetParam())
    {
        kalvix::ui::test::App();
        services.options = &options;
        services.unitsFormatter = &units;
        services.commsManager = &manager;
        host.settings.port = kSurveyPtyPort;
        host.settings.binary = 0;
        host.settings.lookForVek21First = 1;
        SetSerialDevicePath(kSurveyPtyPort, simulator.SlavePath());
    }
    ~UniformitySurveyLoggerOnPty() override { SetSerialDevicePath(kSurveyPtyPort, ""); }
    // The wizard's read-logger page entered and waited for: the identified
    // page, or null when it is not found.
    static CResetLoggerProgressDlg* Identify(CTempUniformitySurveyWizardDlg& wizard)
    {
        if (wizard.CreatePages() != 1 || wizard.DefineSequence() != 1)
            return nullptr;
        auto* identify = dynamic_cast<CResetLoggerProgressDlg*>(wizard.GetPage(kTusPageReadLogger - 1));
        if (identify == nullptr)
            return nullptr;
        identify->OnEnterPage(TRUE);
        kalvix::ui::test::ProcessEventsUntil([&] { return identify->m_nResult == 1; }, 30000);
        return identify;
    }

    CGlobalOptions options;
    CUnitsFormatter units;
    CFakeAppServices services;
    CFakeCommsHost host;
    CCommsManager manager{0, &host};
    SimulatorProcess simulator;
};

TEST_P(UniformitySurveyLoggerOnPty, TheConnectedLoggerIsIdentified)
{
    ASSERT_FALSE(simulator.SlavePath().empty());
    CTempUniformitySurveyWizardDlg wizard(nullptr);
    CResetLoggerProgressDlg* identify = Identify(wizard);
    ASSERT_NE(identify, nullptr);
    EXPECT_EQ(identify->m_nResult, 1);
    EXPECT_EQ(identify->GetIdentifiedLoggerType(), 16);
}

// Closing, the wizard lets the logger go, but for a live survey over the
// logger's own connection: the survey's session follows the logger just
// programmed there, which a fresh connection would no longer reach.
TEST_P(UniformitySurveyLoggerOnPty, OnlyALiveSurveyOverTheConnectionKeepsTheLoggerConnected)
{
    ASSERT_FALSE(simulator.SlavePath().empty());
    struct SCase
    {
        const char* name;
        int endCode;
        int telemetryMode;
        int multipleLoggers;
        bool connected;
    };
    const SCase cases[] = {
        {"live over the connection", IDOK, 1, 0, true},
        {"cancelled", IDCANCEL, 1, 0, false},
        {"recorded in the logger", IDOK, 0, 0, false},
        {"radio", IDOK, 2, 0, false},
        {"several loggers", IDOK, 1, 1, false},
    };
    for (const SCase& c : cases) {
        {
            CTempUniformitySurveyWizardDlg wizard(nullptr);
            CResetLoggerProgressDlg* identify = Identify(wizard);
            ASSERT_NE(identify, nullptr) << c.name;
            ASSERT_EQ(identify->m_nResult, 1) << c.name;
            ASSERT_TRUE(manager.IsLoggerConnected()) << c.name;
            wizard.SetTelemetryMode(c.telemetryMode);
            wizard.m_bMultipleLoggers = c.multipleLoggers;
            wizard.EndDialog(c.endCode);
        }
        EXPECT_EQ(manager.IsLoggerConnected() != 0, c.connected) << c.name;
        manager.DisconnectLogger();
    }
}

INSTANTIATE_TEST_SUITE_P(Personas, UniformitySurveyLoggerOnPty,
                         ::testing::Values(std::vector<std::string>{}, std::vector<std::string>{"--persona", "vek21-16"}));

} // namespace
} // namespace uniformity_survey_pty_test

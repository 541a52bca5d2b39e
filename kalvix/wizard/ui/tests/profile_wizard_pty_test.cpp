// The profile wizard against the simulator program on a pseudo-terminal,
// driven page by page as the user presses Next: a CM logger and a 21-series
// logger are each identified and programmed with what the pages chose, the
// summary ends the wizard saying what to do with the logger, and a fresh
// logger object reads back the same interval, probes and start.
#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/layer/radio_module_config.h"
#include "kalvix/comms/ui/advanced_telemetry_dlg.h"
#include "kalvix/comms/ui/reset/logger_programming_pages.h"
#include "kalvix/comms/ui/reset/telemetry_mode_page.h"
#include "kalvix/comms/tests/support/fake_comms_host.h"
#include "kalvix/comms/tests/support/simulator_process.h"
#include "kalvix/comms/transport/serial_port.h"
#include "kalvix/foundation/tests/english_texts.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/logger_attributes.h"
#include "kalvix/logger/logger_capabilities.h"
#include "kalvix/logger/probe_profile.h"
#include "kalvix/logger/rax21.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/logger/sample_interval.h"
#include "kalvix/logger/sample_profile.h"
#include "kalvix/logger/trigger_profile.h"
#include "kalvix/model/recipes/oven_pass_fail_parameters.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/program_options.h"
#include "kalvix/wizard/ui/profile_wizard.h"
#include "kalvix/wizard/ui/tests/wizard_run_through.h"
#include "kalvix/wizard/ui/wizard_reset_summary_page.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal_loop.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>

#include <algorithm>

#include <string>
#include <vector>

namespace profile_wizard_pty_test {
namespace {

// Each test starts its own simulator, ties its pseudo-terminal to this port number and lets one
// CCommsManager program the logger through the wizard. A second manager on the same port then
// reads the logger, so the final checks rest on what the logger holds and not on what the wizard
// remembers. The number goes both into the host's settings and into SetSerialDevicePath, and the
// two must agree for a manager to reach the simulator. The fixture holds the options, services and
// host that the managers and the wizard share.
constexpr int kProfileWizardPort = 65;

// Services that keep the pass/fail parameters the wizard reads from and
// writes to the logger (the record itself is the application's).
class CKeptPassFailServices : public CFakeAppServices
{
public:
    // Reports success with 1 and leaves the record as it was; only its address is noted, for
    // comparison with the record that is written later.
    int ReadLoggerPassFailParameters(CCommsManager* /*manager*/, COvenPassFailParameters* parameters) override
    {
        reads.push_back(parameters);
        return 1;
    }
    int WriteLoggerPassFailParameters(CCommsManager* /*manager*/, COvenPassFailParameters* parameters) override
    {
        writes.push_back(parameters);
        return 1;
    }
    // Plain addresses in call order, not owned. They are compared for identity, which needs the
    // wizard's record to be still alive, so the check stands inside the wizard's block.
    std::vector<COvenPassFailParameters*> reads;
    std::vector<COvenPassFailParameters*> writes;
};

// Sets up what the tests share: options made current for the program, services, and a host whose
// settings name the test port. A test still has to start a simulator, set the port's device path
// and choose lookForVek21First before it builds a manager.
class ProfileWizardOnPty : public ::testing::Test
{
protected:
    ProfileWizardOnPty() : scope(&options)
    {
        kalvix::ui::test::App();
        services.options = &options;
        host.settings.port = kProfileWizardPort;
        host.settings.binary = 0;
        // Nothing offered after the reset: the summary ends the wizard.
        options.SetUseProcessFile(1);
        options.SetPromptForCorrectionFactorsWhenDownloading(0);
    }
    // The device path is set through a free function and not held by a member, so it is replaced
    // here, which also happens when an ASSERT ends a test early.
    ~ProfileWizardOnPty() override { SetSerialDevicePath(kProfileWizardPort, ""); }

    // Must stay declared before scope, which is constructed with its address: members are built in
    // this order and destroyed in reverse, so the scope ends while the options still exist.
    CGlobalOptions options;
    CScopedProgramOptions scope;
    CKeptPassFailServices services;
    CFakeCommsHost host;
};

TEST_F(ProfileWizardOnPty, EachLoggerIsProgrammedThroughThePagesAndReadsBackTheSame)
{
    // One logger to run through. The persona also decides the search order in the host settings
    // and whether a question about data not downloaded is accepted; type is what the logger must
    // report once identified.
    struct Case {
        const char* persona;
        int type;
        const char* programmedCommand;  // as the simulator's log names it
    };
    const Case cases[] = {{"vek21-16", 16, "MODE"}, {"cm", 8, "CM:"}};
    // The program's own texts: the summary tells the user what to do with
    // the programmed logger, and how to close the wizard when it ends there.
    kalvix::test::SScopedEnglishTexts english;
    // The expected bullets are looked up by id in these texts, so without them the comparisons
    // below would mean nothing.
    ASSERT_TRUE(english.Loaded());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.persona);
        // Declared before the simulator, which is given its path, and so destroyed after it. Each
        // pass has a fresh log, so a command found there comes from this persona.
        SSimulatorLog log;
        // A 21-series logger whose runs were downloaded; a CM logger keeps no
        // such flag, and the question before the erase is answered OK.
        SimulatorProcess simulator({"--persona", c.persona, "--log", log.path, "--hot-data", "0"});
        ASSERT_FALSE(simulator.SlavePath().empty());
        SetSerialDevicePath(kProfileWizardPort, simulator.SlavePath());
        // Gives 1 for "vek21-16" and 0 for "cm".
        host.settings.lookForVek21First = std::string(c.persona) != "cm" ? 1 : 0;
        std::vector<std::string> asked;
        // Answers boxes at once so that no one has to press a button, and keeps each text for the
        // check after the wizard. The lambda refers to asked, which is therefore declared first.
        kalvix::ui::CScopedMessageBoxHandler boxes([&](const kalvix::ui::SMessageBoxRequest& request) {
            asked.emplace_back(request.text);
            return (request.type & MB_YESNO) ? IDYES : IDOK;
        });
        CCommsManager manager(0, &host);
        manager.ConfigurePort();
        {
            // The wizard works on the manager's link, so it lives in an inner block and is gone
            // before the second manager reads the logger, while the first manager remains for the
            // comparison.
            CProfileWizard wizard(nullptr, manager.GetCommsLink(), &options, false, false);
            wizard.EnsureInitialised();
            wizard.show();
            QApplication::processEvents();
            std::vector<std::string> bullets;
            bool finishShown = false;
            // The callback looks at the page while it is on show. The summary's bullets and the
            // Finish button are copied out here, because the checks come after the run has ended;
            // other pages are passed over.
            const std::vector<int> shown = kalvix::wizard::test::RunWizardThrough(wizard, [&](int) {
                auto* summary = dynamic_cast<CWizardInformLoggerReset*>(wizard.GetShownPage());
                if (summary == nullptr)
                    return;
                finishShown = wizard.IsButtonShown(CWizard::FinishButton);
                for (int i = 0; i < 4; ++i)
                    if (summary->IsBulletShown(i))
                        bullets.emplace_back(summary->GetBulletText(i).GetString());
            });
            ASSERT_FALSE(shown.empty());
            EXPECT_EQ(shown.front(), 1);
            EXPECT_EQ(wizard.GetEndCode(), IDOK) << "ended on page " << shown.back();
            EXPECT_EQ(shown.back(), 13) << "the summary ends the wizard";
            // The sampling mode selects the advice expected on the summary: 1 or 2 gives text
            // 2602, 3 gives 2865, and the rest, such as 0, gives 1753.
            const int mode = manager.GetLogger()->GetResetParameters()->GetSampleProfile()->GetSamplingMode();
            const std::string whatNext = english.english[mode == 1 || mode == 2 ? 2602u : mode == 3 ? 2865u : 1753u];
            ASSERT_FALSE(whatNext.empty());
            EXPECT_NE(std::find(bullets.begin(), bullets.end(), whatNext), bullets.end()) << "mode " << mode;
            // Checks both directions: text 1754 has to be among the bullets when the Finish button
            // is shown, and absent when it is not.
            EXPECT_EQ(std::find(bullets.begin(), bullets.end(), english.english[1754u]) != bullets.end(), finishShown);
            for (const std::string& bullet : bullets)
                EXPECT_FALSE(bullet.empty());
        }
        // For "vek21-16" each question is a failure. For "cm" a text containing "not been
        // downloaded" is let through and others fail.
        for (const std::string& text : asked)
            if (std::string(c.persona) != "cm" || text.find("not been downloaded") == std::string::npos)
                ADD_FAILURE() << "asked: " << text;
        EXPECT_EQ(manager.GetLogger()->GetCapabilities()->GetAttributes()->GetLoggerType(), c.type);
        bool programmed = false;
        for (const std::string& line : log.Lines())
            programmed = programmed || line.find(c.programmedCommand) != std::string::npos;
        EXPECT_TRUE(programmed);

        // Points into the first manager's logger, so that manager has to outlive the comparisons
        // below.
        const CResetParameters* sent = manager.GetLogger()->GetResetParameters();
        CCommsManager fresh(0, &host);
        fresh.ConfigurePort();
        // A result of 1 is success; the parameters compared below are only worth reading after it.
        ASSERT_EQ(fresh.GetLogger()->ReadLoggerDetails(CString()), 1);
        const CResetParameters* back = fresh.GetLogger()->GetResetParameters();
        const CProbeSampleIntervals* want = sent->GetSampleProfile()->GetProbeSampleIntervals(0);
        const CProbeSampleIntervals* got = back->GetSampleProfile()->GetProbeSampleIntervals(0);
        ASSERT_NE(want, nullptr);
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(got->GetInterval(0)->GetInterval().GetMilliseconds(),
                  want->GetInterval(0)->GetInterval().GetMilliseconds());
        // Comparing the whole mask covers the enabled and the disabled probes at once.
        EXPECT_EQ(back->GetProbeProfile()->GetEnabledMask(), sent->GetProbeProfile()->GetEnabledMask());
        const CTriggerDefinitions* wantStart = sent->GetTriggerProfile()->GetTriggerDefinitions(0);
        const CTriggerDefinitions* gotStart = back->GetTriggerProfile()->GetTriggerDefinitions(0);
        ASSERT_NE(wantStart, nullptr);
        ASSERT_NE(gotStart, nullptr);
        // Both lists need an entry before trigger 0 is taken from them.
        ASSERT_GT(wantStart->GetCount(), 0);
        ASSERT_GT(gotStart->GetCount(), 0);
        EXPECT_EQ(gotStart->GetTriggerQuantity(0)->GetTriggerType(), wantStart->GetTriggerQuantity(0)->GetTriggerType());
        fresh.GetLogger()->Disconnect();
    }
}

// A type-24 logger records only while its link is up: the wizard offers no
// radio recording for it, programs it live, writes back the pass/fail
// parameters it read and brings word 49 of the configuration table in line
// with the options; a fresh logger object reads the mode and word back.
TEST_F(ProfileWizardOnPty, ALiveOnlyType24LoggerGetsItsPassFailAndConfigurationWord)
{
    SSimulatorLog log;
    // Same persona as the type-16 run, with the type overridden to 24.
    SimulatorProcess simulator({"--persona", "vek21-16", "--logger-type", "24", "--log", log.path, "--hot-data", "0"});
    ASSERT_FALSE(simulator.SlavePath().empty());
    SetSerialDevicePath(kProfileWizardPort, simulator.SlavePath());
    host.settings.lookForVek21First = 1;
    std::vector<std::string> asked;
    kalvix::ui::CScopedMessageBoxHandler boxes([&](const kalvix::ui::SMessageBoxRequest& request) {
        asked.emplace_back(request.text);
        return (request.type & MB_YESNO) ? IDYES : IDOK;
    });
    CCommsManager manager(0, &host);
    manager.ConfigurePort();
    {
        CProfileWizard wizard(nullptr, manager.GetCommsLink(), &options, false, false);
        wizard.EnsureInitialised();
        wizard.show();
        QApplication::processEvents();
        // Shows that page 4 was reached and its checks passed. An ASSERT inside the callback
        // leaves only the callback, so the flag stays false and ASSERT_TRUE after the run stops
        // the test.
        bool modeChosen = false;
        const std::vector<int> shown = kalvix::wizard::test::RunWizardThrough(wizard, [&](int number) {
            if (number != 4)
                return;
            auto* radio = wizard.GetShownPage()->GetDlgItemAs<QAbstractButton>(IDC_TELEMETRY_RADIO);
            auto* live = wizard.GetShownPage()->GetDlgItemAs<QAbstractButton>(IDC_TELEMETRY_LIVE);
            ASSERT_NE(radio, nullptr);
            ASSERT_NE(live, nullptr);
            EXPECT_FALSE(radio->isEnabled());
            live->click();
            modeChosen = true;
        });
        ASSERT_TRUE(modeChosen);
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(wizard.GetEndCode(), IDOK) << "ended on page " << shown.back();
        EXPECT_EQ(wizard.m_nTelemetryMode, 1);
        // Programmed to sample in real time: the program page chooses the
        // live-view road.
        auto* program = dynamic_cast<CResetLoggerProgressDlg*>(wizard.GetPage(9));
        ASSERT_NE(program, nullptr);
        EXPECT_EQ(program->GetNextChoice(), 1);
        ASSERT_NE(wizard.m_pPassFailParameters, nullptr);
        // The count is asserted first because front() on an empty vector is undefined; it also
        // shows that the record was written exactly once.
        ASSERT_EQ(services.writes.size(), 1u);
        // Compares addresses: the object written must be the very one the wizard holds.
        EXPECT_EQ(services.writes.front(), wizard.m_pPassFailParameters) << "the parameters read are written back";
        EXPECT_FALSE(services.reads.empty());
    }
    for (const std::string& text : asked)
        ADD_FAILURE() << "asked: " << text;
    EXPECT_EQ(manager.GetLogger()->GetCapabilities()->GetAttributes()->GetLoggerType(), 24);
    bool programmed = false;
    for (const std::string& line : log.Lines())
        programmed = programmed || line.find("MODE") != std::string::npos;
    EXPECT_TRUE(programmed);

    CCommsManager fresh(0, &host);
    fresh.ConfigurePort();
    ASSERT_EQ(fresh.GetLogger()->ReadLoggerDetails(CString()), 1);
    EXPECT_EQ(fresh.GetLogger()->GetResetParameters()->GetSampleProfile()->GetSamplingMode(), 1);
    unsigned char table[256] = {};
    ASSERT_EQ(fresh.GetVek21ConfigTable(table), 1);
    // Word 49 starts at byte 49 * 4 = 196, lowest byte first: bytes 01 02 00 80 give 0x80000201.
    // The top byte is cast to unsigned before the shift, since as an int a value of 0x80 or more
    // would reach the sign bit.
    const unsigned word = table[196] | table[197] << 8 | table[198] << 16 | static_cast<unsigned>(table[199]) << 24;
    EXPECT_NE(word & kConfigOpenCircuitBit, 0u) << "open-circuit detection stays on";
    fresh.GetLogger()->Disconnect();
}

// A type-16 logger with a radio module of its own, set for radio telemetry:
// the telemetry page's radio settings move the module to another channel of
// its group, the program page writes the channel, the interleaves and word
// 49 of the configuration table, and a fresh logger object reads the mode,
// the module and the word back.
TEST_F(ProfileWizardOnPty, ARadioLoggerGetsTheChannelChosenForItsModule)
{
    SSimulatorLog log;
    SimulatorProcess simulator({"--persona", "vek21-16", "--radio-module", "3", "--log", log.path, "--hot-data", "0"});
    ASSERT_FALSE(simulator.SlavePath().empty());
    SetSerialDevicePath(kProfileWizardPort, simulator.SlavePath());
    host.settings.lookForVek21First = 1;
    // The services keep only a pointer to it, so it is declared ahead of the manager and the
    // wizard and outlives both.
    CUnitsFormatter units;
    services.unitsFormatter = &units;
    std::vector<std::string> asked;
    kalvix::ui::CScopedMessageBoxHandler boxes([&](const kalvix::ui::SMessageBoxRequest& request) {
        asked.emplace_back(request.text);
        // Yes/No questions get No here, unlike in the tests above; a question still fails the test
        // at the end.
        return (request.type & MB_YESNO) ? IDNO : IDOK;
    });
    int settingsShown = 0;
    // Stands in for the user in modal dialogs. The radio settings dialog is filled in and
    // accepted, and its own end code is handed back; another dialog would be cancelled and not
    // counted.
    kalvix::ui::CScopedModalLoopHandler loop([&](QDialog& dialog) {
        auto* settings = dynamic_cast<CAdvancedTelemetryDlg*>(&dialog);
        if (settings == nullptr)
            return IDCANCEL;
        ++settingsShown;
        // Two steps take the module from channel 3, checked on page 4, to the 5 expected after the
        // run. The steps and the interleave come before OnOK, which ends the dialog.
        settings->Step(1);
        settings->Step(1);
        settings->SetDlgItemText(CAdvancedTelemetryDlg::kInterleaveEdit, CString("2"));
        settings->OnOK();
        return settings->GetEndCode();
    });
    CCommsManager manager(0, &host);
    manager.ConfigurePort();
    {
        CProfileWizard wizard(nullptr, manager.GetCommsLink(), &options, false, false);
        wizard.EnsureInitialised();
        wizard.show();
        QApplication::processEvents();
        const std::vector<int> shown = kalvix::wizard::test::RunWizardThrough(wizard, [&](int number) {
            if (number != 4)
                return;
            CWizardDlgBase* page = wizard.GetShownPage();
            auto* radio = page->GetDlgItemAs<QAbstractButton>(IDC_TELEMETRY_RADIO);
            auto* settings = page->GetDlgItemAs<QAbstractButton>(IDC_TELEMETRY_RADIO_SETTINGS);
            ASSERT_NE(radio, nullptr);
            ASSERT_NE(settings, nullptr);
            ASSERT_NE(wizard.m_pRadioModule, nullptr) << "the battery page read the module";
            EXPECT_EQ(wizard.m_pRadioModule->m_nChannel, 3);
            EXPECT_FALSE(settings->isHidden());
            // Switching to no telemetry and back to radio shows that the settings button follows
            // the choice. It must be enabled again before the click, because Qt ignores click() on
            // a disabled button and the dialog would not open.
            page->GetDlgItemAs<QAbstractButton>(IDC_TELEMETRY_NONE)->click();
            EXPECT_FALSE(settings->isEnabled()) << "the settings belong to radio telemetry";
            radio->click();
            ASSERT_TRUE(settings->isEnabled());
            settings->click();
        });
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(wizard.GetEndCode(), IDOK) << "ended on page " << shown.back();
        // Exactly one opening matters, as a second would step the channel on again.
        EXPECT_EQ(settingsShown, 1);
        EXPECT_EQ(wizard.m_nTelemetryMode, 2);
        ASSERT_NE(wizard.m_pRadioModule, nullptr);
        EXPECT_EQ(wizard.m_pRadioModule->m_nChannel, 5);
    }
    for (const std::string& text : asked)
        ADD_FAILURE() << "asked: " << text;
    // The values expected below are literals, so nothing more is needed from this logger and it
    // can let go before the second manager connects.
    manager.GetLogger()->Disconnect();

    CCommsManager fresh(0, &host);
    fresh.ConfigurePort();
    ASSERT_EQ(fresh.GetLogger()->ReadLoggerDetails(CString()), 1);
    EXPECT_EQ(fresh.GetLogger()->GetResetParameters()->GetSampleProfile()->GetSamplingMode(), 2);
    CRax21 module;
    // Success is 0 here, whereas ReadLoggerDetails and GetVek21ConfigTable report it with 1. The
    // module starts as a new object, so channel 5 and interleave 2 have to come from the logger.
    ASSERT_EQ(ReadRadioModule(&module, fresh.GetLogger(), 0, 0), 0);
    EXPECT_EQ(module.m_nChannel, 5);
    EXPECT_EQ(module.m_nInterleaveCount, 2);
    unsigned char table[256] = {};
    ASSERT_EQ(fresh.GetVek21ConfigTable(table), 1);
    // Bytes 196 to 199 form word 49, lowest byte first, as in the type-24 test.
    const unsigned word = table[196] | table[197] << 8 | table[198] << 16 | static_cast<unsigned>(table[199]) << 24;
    EXPECT_NE(word & kConfigOpenCircuitBit, 0u) << "open-circuit detection stays on";
    fresh.GetLogger()->Disconnect();
}

} // namespace
} // namespace profile_wizard_pty_test

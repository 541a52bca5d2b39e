// The reset screens over a logger object: the interval edit and its spin,
// the least intervals of probes and modes, the start and stop choices and
// their checks, the family screens' layouts and what OK writes into the
// logger's reset parameters; the duration display follows the interval
// and the probes.
#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/layer/logger_link.h"
#include "kalvix/comms/tests/support/fake_comms_host.h"
#include "kalvix/comms/ui/advanced_telemetry_dlg.h"
#include "grid/grid.h"
#include "kalvix/controls/ui/grids/grid_text_measure.h"
#include "kalvix/comms/ui/reset/meter_inputs_manager.h"
#include "kalvix/comms/ui/reset/multiple_events_dlg.h"
#include "kalvix/comms/ui/reset/reset_screen_dlg.h"
#include "kalvix/foundation/code_texts.h"
#include "kalvix/comms/ui/reset/reset_screen_nivo12.h"
#include "kalvix/comms/ui/reset/reset_screen_orbix2.h"
#include "kalvix/comms/ui/reset/reset_screen_quorlin.h"
#include "kalvix/comms/ui/reset/reset_screen_texts.h"
#include "kalvix/comms/ui/reset/reset_screens.h"
#include "kalvix/comms/ui/reset/reset_screens_ambrel.h"
#include "kalvix/comms/ui/reset/reset_screens_vek21.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/controls/ui/buttons/button_list_ctrl.h"
#include "kalvix/controls/ui/displays/digital_led_static.h"
#include "kalvix/controls/ui/buttons/probe_button.h"
#include "kalvix/controls/ui/displays/status_displays.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/tests/english_texts.h"
#include "kalvix/foundation/ui/bitmap_resources.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/logger_attributes.h"
#include "kalvix/logger/logger_capabilities.h"
#include "kalvix/logger/logger_communication_capabilities.h"
#include "kalvix/logger/logger_types.h"
#include "kalvix/logger/logger_volatile.h"
#include "kalvix/logger/packet_data.h"
#include "kalvix/logger/probe.h"
#include "kalvix/logger/probe_profile.h"
#include "kalvix/logger/rax21.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/logger/sample_profile.h"
#include "kalvix/logger/trigger_profile.h"
#include "kalvix/model/recipes/oven_pass_fail_parameters.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/program_options.h"
#include "kalvix/wizard/ui/trigger_setup_dlg.h"
#include "kalvix/testing/scoped_string_loader.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal_loop.h"
#include "kalvix/options/global_debug_options.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/tests/test_app.h"
#include "platform/ui/tests/wait_for_events.h"

#include "kalvix/comms/ui/reset/tests/probe_type_picture_checks.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <map>
#include <QGroupBox>
#include <QAbstractButton>
#include <sstream>

#include <fstream>
#include <QTemporaryDir>

#include <QApplication>

#include <QCheckBox>
#include <QImage>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace reset_screen_dlg_test {
namespace {

using kalvix::ui::CScopedMessageBoxHandler;
using kalvix::ui::SMessageBoxRequest;
using kalvix::ui::CScopedBitmapSource;

constexpr UINT kPastStartText = 1089;

class ResetScreen : public ::testing::Test
{
protected:
    ResetScreen()
        : scope(&options), boxes([this](const SMessageBoxRequest& request) {
              shown.push_back(request.text);
              return IDOK;
          })
    {
        kalvix::ui::test::App();
        services.options = &options;
    }

    // The logger object of a type with its probes (measurement types) and
    // a plan holding one start condition of the type given.
    CLogger* Logger(int type, int probes, int startType = 4, std::vector<int> kinds = {})
    {
        // A screen made for the previous logger may still be open: its
        // readings hold that logger's manager until the screen goes.
        if (manager)
            earlierManagers.push_back(std::move(manager));
        manager = std::make_unique<CCommsManager>(0, &host);
        CLogger* logger = manager->GetLogger();
        logger->GetCapabilities()->GetAttributes()->SetLoggerType(type);
        CProbeProfile profile;
        for (int i = 0; i < probes; ++i) {
            CProbe probe;
            probe.SetIntervalMask(1);
            if (i < static_cast<int>(kinds.size()))
                probe.SetMeasurementType(kinds[static_cast<size_t>(i)]);
            profile.AddProbe(probe);
        }
        logger->GetResetParameters()->SetProbeProfile(profile);
        CTriggerQuantity condition;
        condition.SetTriggerType(startType);
        condition.SetTriggerLevel(200);
        CTriggerDefinitions event;
        event.AddTriggerQuantity(condition);
        CTriggerProfile plan;
        plan.AddTriggerDefinitions(event);
        logger->GetResetParameters()->SetTriggerProfile(plan);
        return logger;
    }

    // The several-events screens' logger: four probes, a plan of one start
    // of condition type 1, and the later events' start conditions offered.
    CLogger* EventsLogger(int type)
    {
        CLogger* logger = Logger(type, 4, 1);
        logger->GetCapabilities()->GetAttributes()->SetTriggerOptionB(2);
        return logger;
    }

    // The screens format their values with the fixture's units formatter.
    void UseUnitsFormatter() { services.unitsFormatter = &units; }

    // Which events each probe records (bit n: event n), in probe order.
    static void SetProbeEventMasks(CLogger* logger, const std::vector<unsigned>& masks)
    {
        CProbeProfile probes = *logger->GetResetParameters()->GetProbeProfile();
        for (size_t p = 0; p < masks.size(); ++p)
            probes.GetProbe(static_cast<int>(p))->SetIntervalMask(masks[p]);
        logger->GetResetParameters()->SetProbeProfile(probes);
    }

    // The current logger's own reset screen, opened with the radio module's
    // settings (none: without them).
    std::unique_ptr<CResetScreenDlg> ScreenWithRadioSettings(CRax21* module)
    {
        std::unique_ptr<CResetScreenDlg> screen = CreateResetScreen(nullptr, manager->GetCommsLink());
        if (screen) {
            screen->m_pTelemetrySettings = module;
            screen->EnsureInitialised();
        }
        return screen;
    }

    // A Quorlin screen opened on its several-events layout, shown.
    static void ShowSeveralEvents(CResetScreenQuorlinDlg& screen)
    {
        screen.m_bMultiEvent = 1;
        screen.EnsureInitialised();
        screen.show();
    }
    // The family screen of the logger, initialised.
    std::unique_ptr<CResetScreenDlg> Screen()
    {
        std::unique_ptr<CResetScreenDlg> screen = CreateResetScreen(nullptr, manager->GetCommsLink());
        if (!screen)
            screen = std::make_unique<CResetScreenDlg9000>(nullptr, manager->GetCommsLink());
        screen->EnsureInitialised();
        return screen;
    }
    static void Type(CResetScreenDlg& screen, int id, const char* text)
    {
        auto* edit = screen.GetDlgItemAs<QLineEdit>(id);
        ASSERT_NE(edit, nullptr);
        edit->setText(QString::fromLatin1(text));
        emit edit->textEdited(edit->text());
        emit edit->editingFinished();
    }
    static void Click(CResetScreenDlg& screen, int id)
    {
        auto* radio = screen.GetDlgItemAs<QRadioButton>(id);
        ASSERT_NE(radio, nullptr);
        radio->click();
    }
    static void Spin(CResetScreenDlg& screen, int delta)
    {
        QWidget* spin = screen.GetDlgItem(IDC_RESET_INTERVAL_SPIN);
        ASSERT_NE(spin, nullptr);
        const QList<QToolButton*> arrows = spin->findChildren<QToolButton*>();
        ASSERT_EQ(arrows.size(), 2);
        arrows[delta > 0 ? 0 : 1]->click();
    }
    static std::string Text(const CResetScreenDlg& screen, int id)
    {
        return kalvix::ui::ToCString(screen.GetDlgItemAs<QLineEdit>(id)->text()).str();
    }

    CGlobalOptions options;
    CScopedProgramOptions scope;
    CUnitsFormatter units;
    CFakeAppServices services;
    CFakeCommsHost host;
    std::vector<std::unique_ptr<CCommsManager>> earlierManagers;
    std::unique_ptr<CCommsManager> manager;
    kalvix::testing::ScopedStringLoader loader;
    CScopedStringTable texts{{{kPastStartText, "start in the past"},
                               {2005, "no battery pack"},
                               {303, "state three"},
                               {305, "state five"},
                               {144, "%d%%"},
                               {717, "too hot"},
                               {1447, "Logger temperature: %1 %2"},
                               {1979, "Battery low"},
                               {1547, ":"},
                               {1984, "Battery"},
                               {38602, "type %1"},
                               {39876, "between %1 and %2 seconds"},
                               {IDS_RESET_LOGGING_TIME, "Logging time: %1"}}};
    std::vector<std::string> shown;
    CScopedMessageBoxHandler boxes;
};

TEST_F(ResetScreen, TheIntervalEditAndSpinKeepTheTypesLadder)
{
    struct Case {
        const char* name;
        int type;
        const char* typed;
        int spins;  // +n up, -n down, after typing
        const char* shownAfter;
    };
    const Case cases[] = {
        {"type 16 down from 0.1 s", 16, "0.1", -1, "0:00.05"},
        {"type 16 stays at its least", 16, "0.1", -2, "0:00.05"},
        {"type 16, 0.15 s typed", 16, "0.15", 0, "0:00.10"},
        {"type 16, 0.06 s typed", 16, "0.06", 0, "0:00.10"},
        {"type 17 up from a second", 17, "1", +1, "0:02.00"},
        {"type 17 down from a second", 17, "1", -1, "0:00.90"},
        {"type 8, least 0.1 s", 8, "0.02", 0, "0.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Logger(c.type, 8);
        auto screen = Screen();
        Type(*screen, IDC_RESET_INTERVAL, c.typed);
        for (int i = 0; i < std::abs(c.spins); ++i)
            Spin(*screen, c.spins > 0 ? +1 : -1);
        EXPECT_EQ(Text(*screen, IDC_RESET_INTERVAL), c.shownAfter);
    }
}

// The loggers that sample every 50 ms show their interval as minutes,
// seconds and hundredths with that form beside it, in the edit and in the
// duration's sentence; the form typed back is what is programmed. Every
// other logger keeps seconds.
TEST_F(ResetScreen, TheFiftyMillisecondLoggersShowTheirIntervalInHundredths)
{
    CStringTable::Instance().Set(307, "%d probes, one sample every %s %s");
    CStringTable::Instance().Set(33128, "mm:ss.ss");
    struct Case {
        int type;
        const char* typed;
        const char* shown;
        const char* unit;
        long long programmed;
    };
    const Case cases[] = {
        {16, "0:00.05", "0:00.05", "mm:ss.ss", 50},
        {17, "0:00.90", "0:00.90", "mm:ss.ss", 900},
        {20, "0.5", "0:00.50", "mm:ss.ss", 500},
        {25, "1:00", "1:00.00", "mm:ss.ss", 60000},
        {8, "0.5", "0.5", "s", 500},
        {21, "0:01", "1", "s", 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        CLogger* logger = Logger(c.type, 4, 4);
        auto screen = Screen();
        EXPECT_EQ(kalvix::ui::ToCString(screen->GetDlgItemAs<QLabel>(IDC_RESET_INTERVAL_UNIT)->text()).str(), c.unit);
        Type(*screen, IDC_RESET_INTERVAL, c.typed);
        EXPECT_EQ(Text(*screen, IDC_RESET_INTERVAL), c.shown);
        const std::string sentence =
            kalvix::ui::ToCString(screen->GetDlgItemAs<QLabel>(IDC_RESET_DURATION_TEXT)->text()).str();
        EXPECT_NE(sentence.find(std::string(c.shown) + " " + c.unit), std::string::npos) << sentence;
        screen->OnOK();
        ASSERT_EQ(screen->GetEndCode(), IDOK);
        const CProbeSampleIntervals* intervals =
            logger->GetResetParameters()->GetSampleProfile()->GetProbeSampleIntervals(0);
        ASSERT_NE(intervals, nullptr);
        EXPECT_EQ(intervals->GetInterval(0)->GetInterval().GetMilliseconds(), c.programmed);
        EXPECT_EQ(screen->m_programmedInterval, c.programmed);
    }
}

// A typed interval outside the logger's range, or no time at all, is
// refused on OK with the range, whether or not the edit was left first;
// hours:minutes:seconds and minutes:seconds read as the help says.
TEST_F(ResetScreen, OkRefusesAnIntervalOutsideTheRangeAndReadsClockForms)
{
    struct Case {
        const char* name;
        int type;
        const char* typed;
        bool leave;             // the edit is left before OK
        long long programmed;   // 0: refused
        const char* range;      // the range the refusal names
    };
    const Case cases[] = {
        {"a 0 left on a Zel18", 16, "0", true, 0, "0.05 and 600"},
        {"a 0 straight to OK", 16, "0", false, 0, "0.05 and 600"},
        {"nine hours on a Zel18", 16, "09:00:00", false, 0, "0.05 and 600"},
        {"nine hours left", 16, "09:00:00", true, 0, "0.05 and 600"},
        {"minutes and seconds", 16, "1:30", false, 90000, nullptr},
        {"hours, minutes and seconds", 16, "0:01:30", true, 90000, nullptr},
        {"seconds with decimals", 16, "0.5", false, 500, nullptr},
        {"no time", 16, "abc", false, 0, "0.05 and 600"},
        {"seventy-five seconds in a minute", 16, "1:75", false, 0, "0.05 and 600"},
        {"a number then junk", 16, "9x", false, 0, "0.05 and 600"},
        {"half an hour on a 9000", 8, "0:30:00", false, 1800000, nullptr},
        {"over the hour on a 9000", 8, "1:00:01", false, 0, "0.1 and 3600"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLogger* logger = Logger(c.type, 4, 4);
        auto screen = Screen();
        shown.clear();
        auto* edit = screen->GetDlgItemAs<QLineEdit>(IDC_RESET_INTERVAL);
        ASSERT_NE(edit, nullptr);
        edit->setText(QString::fromLatin1(c.typed));
        emit edit->textEdited(edit->text());
        if (c.leave)
            emit edit->editingFinished();
        screen->OnOK();
        const CProbeSampleIntervals* intervals = logger->GetResetParameters()->GetSampleProfile()->GetProbeSampleIntervals(0);
        if (c.programmed == 0) {
            EXPECT_NE(screen->GetEndCode(), IDOK);
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_NE(shown[0].find(c.range), std::string::npos) << shown[0];
            EXPECT_EQ(intervals, nullptr) << "nothing is written";
            // The screen shows what a second OK writes.
            if (c.leave) {
                long long showing = 0;
                ASSERT_TRUE(ParseResetInterval(CString(Text(*screen, IDC_RESET_INTERVAL).c_str()), showing));
                screen->OnOK();
                ASSERT_EQ(screen->GetEndCode(), IDOK);
                intervals = logger->GetResetParameters()->GetSampleProfile()->GetProbeSampleIntervals(0);
                ASSERT_NE(intervals, nullptr);
                EXPECT_EQ(intervals->GetInterval(0)->GetInterval().GetMilliseconds(), showing);
            }
            continue;
        }
        ASSERT_EQ(screen->GetEndCode(), IDOK) << (shown.empty() ? "" : shown[0]);
        ASSERT_NE(intervals, nullptr);
        EXPECT_EQ(intervals->GetInterval(0)->GetInterval().GetMilliseconds(), c.programmed);
        EXPECT_EQ(screen->m_programmedInterval, c.programmed);
    }
}

TEST_F(ResetScreen, TheDurationDisplayFollowsTheIntervalAndTheProbes)
{
    // Firmware 5 keeps the samples of the probes recorded only.
    Logger(16, 8)->GetCapabilities()->GetAttributes()->SetFirmwareMajor(5);
    auto screen = Screen();
    auto* display = screen->GetDlgItemAs<CDigitalLedStatic>(IDC_RESET_DURATION);
    ASSERT_NE(display, nullptr);
    // Green segments on black, as on the wizards' probe pages.
    EXPECT_EQ(display->GetBackgroundColour(), RGB(0, 0, 0));
    EXPECT_EQ(display->GetUnlitColour(), RGB(0, 0, 0));
    EXPECT_EQ(display->GetLitColour(), RGB(20, 255, 20));
    Type(*screen, IDC_RESET_INTERVAL, "1");
    const CString atOneSecond = display->GetText();
    const long long durationAtOneSecond = screen->GetShownDuration();
    EXPECT_GT(durationAtOneSecond, 0);
    Type(*screen, IDC_RESET_INTERVAL, "10");
    EXPECT_GT(screen->GetShownDuration(), durationAtOneSecond);
    EXPECT_NE(display->GetText(), atOneSecond);
    // Fewer probes record for longer.
    Type(*screen, IDC_RESET_INTERVAL, "1");
    const long long allProbes = screen->GetShownDuration();
    CEnhancedButton* last = screen->GetProbeButtons()->GetButton(7);
    last->SetState(CEnhancedButton::StateLatched);
    screen->OnProbeButtonNotify();
    EXPECT_GT(screen->GetShownDuration(), allProbes);
}

TEST_F(ResetScreen, ProbesAndModesRaiseTheInterval)
{
    // Ten probes on a type-9 logger sample at 0.2 s at the fastest.
    Logger(9, 10);
    auto vantrel11 = Screen();
    Type(*vantrel11, IDC_RESET_INTERVAL, "0.1");
    vantrel11->UpdateRunDuration();
    EXPECT_EQ(vantrel11->GetSampleInterval(), 200);
    ASSERT_NE(vantrel11->GetProbeButtons(), nullptr);
    EXPECT_EQ(vantrel11->GetProbeButtons()->GetRowCount(), 2);
    EXPECT_EQ(vantrel11->GetProbeButtons()->GetButtonsPerRow(), 5);

    // A humidity probe needs two seconds.
    Logger(21, 4, 4, {0, 3, 3, 0});
    auto screen = std::make_unique<CResetScreenVantrel21Dlg>(nullptr, manager->GetCommsLink(), IDD_RESET_SCREEN_VANTREL21);
    screen->EnsureInitialised();
    EXPECT_FALSE(screen->IsIntervalAllowed(1500)) << "a humidity probe records";
    EXPECT_TRUE(screen->IsIntervalAllowed(2000));
    EXPECT_EQ(screen->GetProbeButtons()->GetButtonCount(), 3) << "the humidity probe's two channels take one button";
    // Its button carries the humidity probe's dotted corner.
    for (int b = 0; b < 3; ++b)
        EXPECT_EQ(screen->GetProbeButtons()->GetButton(b)->GetMarkerType(), b == 1 ? 3 : 0) << b;
}

// With the logger's radio module settings attached the radio mode's least
// interval is the module's; its settings button, there only with them and
// usable in radio mode, changes them when their dialog ends with OK.
TEST_F(ResetScreen, TheRadioModuleSettingsSetTheRadioLeastInterval)
{
    UseUnitsFormatter();
    options.SetMaxNumberOfInterleaves(4);
    for (const bool attached : {false, true}) {
        SCOPED_TRACE(attached ? "with settings" : "without");
        CLogger* logger = Logger(16, 8);
        logger->GetCapabilities()->GetCommunicationCapabilities()->SetTelemetrySupported(1);
        CRax21 module;
        module.m_nChannel = 12;
        module.m_nInterleaveCount = 1;
        std::unique_ptr<CResetScreenDlg> screen = ScreenWithRadioSettings(attached ? &module : nullptr);
        ASSERT_NE(screen, nullptr);
        auto* settings = screen->GetDlgItemAs<QPushButton>(IDC_RESET_TELEMETRY_SETTINGS);
        ASSERT_NE(settings, nullptr);
        EXPECT_EQ(settings->isVisibleTo(screen.get()), attached);
        Click(*screen, IDC_RESET_MODE2);
        EXPECT_EQ(screen->GetIntervalLimits().leastRadio, 1000);
        if (!attached)
            continue;
        EXPECT_TRUE(settings->isEnabled());
        Click(*screen, IDC_RESET_MODE0);
        EXPECT_FALSE(settings->isEnabled()) << "the settings belong to radio telemetry";
        Click(*screen, IDC_RESET_MODE2);
        ASSERT_TRUE(settings->isEnabled());
        for (const int end : {IDCANCEL, IDOK}) {
            kalvix::ui::CScopedModalLoopHandler loop([end](QDialog& dialog) {
                auto* edited = dynamic_cast<CAdvancedTelemetryDlg*>(&dialog);
                if (edited == nullptr || end == IDCANCEL)
                    return IDCANCEL;
                edited->SetDlgItemText(CAdvancedTelemetryDlg::kInterleaveEdit, CString("4"));
                edited->OnOK();
                return edited->GetEndCode();
            });
            settings->click();
        }
        EXPECT_EQ(module.m_nInterleaveCount, 4);
        EXPECT_EQ(screen->GetIntervalLimits().leastRadio, 4000) << "eight probes at four interleaves";
        EXPECT_EQ(screen->GetSampleInterval(), 4000);
    }
}

// The channel and plan the radio receiver listens on, preset before the
// module's settings are attached, become the module's own and wanted ones;
// a preset without a valid channel leaves the module as it was read.
TEST_F(ResetScreen, APresetChannelPlanIsTakenByTheAttachedModule)
{
    struct Case {
        const char* name;
        int presetChannel;  // -1: no preset
        int channel;        // the module's afterwards
        double base;
    };
    const Case cases[] = {
        {"a receiver on channel 31", 31, 31, 433.5},
        {"a receiver without a channel", CRax21::kChannelNotSet, 12, 0},
        {"no receiver", -1, 12, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Logger(16, 8)->GetCapabilities()->GetCommunicationCapabilities()->SetTelemetrySupported(1);
        CRax21 module;
        module.m_nChannel = 12;
        module.m_nByteSetting = 7;
        CRax21 receiver;
        receiver.m_nChannel = static_cast<unsigned char>(c.presetChannel);
        receiver.m_dBaseFrequency = 433.5;
        receiver.m_dChannelSpacing = 0.025;
        receiver.m_nChannelCount = 8;
        std::unique_ptr<CResetScreenDlg> screen = CreateResetScreen(nullptr, manager->GetCommsLink());
        ASSERT_NE(screen, nullptr);
        screen->PresetTelemetrySettings(c.presetChannel >= 0 ? &receiver : nullptr);
        EXPECT_EQ(screen->GetPresetTelemetrySettings() != nullptr, c.presetChannel >= 0 && c.presetChannel < 40);
        // The copy is the screen's own: the receiver's object may go.
        receiver.m_nChannel = 5;
        screen->AttachTelemetrySettings(&module);
        screen->EnsureInitialised();
        EXPECT_EQ(screen->m_pTelemetrySettings, &module);
        EXPECT_EQ(module.m_nChannel, c.channel);
        EXPECT_EQ(module.m_nSecondChannel, c.presetChannel == 31 ? 31 : CRax21::kChannelNotSet);
        EXPECT_DOUBLE_EQ(module.m_dBaseFrequency, c.base);
        EXPECT_DOUBLE_EQ(module.m_dSecondBaseFrequency, c.base);
        EXPECT_EQ(module.m_nChannelCount, c.presetChannel == 31 ? 8 : 10);
        EXPECT_EQ(module.m_nByteSetting, 7) << "the module's own power stays";
        auto* settings = screen->GetDlgItemAs<QPushButton>(IDC_RESET_TELEMETRY_SETTINGS);
        ASSERT_NE(settings, nullptr);
        EXPECT_TRUE(settings->isVisibleTo(screen.get()));
    }
}

// A logger that may not send by radio still shows its radio module's settings
// button when the module's settings came with it, but the button cannot be
// used: radio telemetry is not on offer.
TEST_F(ResetScreen, TheRadioModuleSettingsStayInSightDisabledWithoutRadioTelemetry)
{
    UseUnitsFormatter();
    for (const bool attached : {false, true}) {
        SCOPED_TRACE(attached ? "with settings" : "without");
        Logger(16, 8);
        CRax21 module;
        std::unique_ptr<CResetScreenDlg> screen = ScreenWithRadioSettings(attached ? &module : nullptr);
        ASSERT_NE(screen, nullptr);
        auto* radio = screen->GetDlgItemAs<QAbstractButton>(IDC_RESET_MODE2);
        ASSERT_NE(radio, nullptr);
        EXPECT_FALSE(radio->isEnabled()) << "the logger has no radio telemetry";
        auto* settings = screen->GetDlgItemAs<QPushButton>(IDC_RESET_TELEMETRY_SETTINGS);
        ASSERT_NE(settings, nullptr);
        EXPECT_EQ(settings->isVisibleTo(screen.get()), attached);
        EXPECT_FALSE(settings->isEnabled());
        Click(*screen, IDC_RESET_MODE1);
        EXPECT_FALSE(settings->isEnabled());
    }
}

// What reading the logger's radio module found (its frequency plan not the
// receiver's, or the module unreadable) is told once the screen is up, not
// while it is being made; no warning shows nothing.
TEST_F(ResetScreen, TheRadioModulesWarningIsToldOnceTheScreenIsUp)
{
    CScopedStringTable warnings{{{5464, "another frequency plan"}, {2851, "module unreadable"}}};
    for (const int warning : {5464, 2851, 0}) {
        SCOPED_TRACE(warning);
        shown.clear();
        Logger(16, 8);
        std::unique_ptr<CResetScreenDlg> screen = CreateResetScreen(nullptr, manager->GetCommsLink());
        ASSERT_NE(screen, nullptr);
        screen->m_nWarningStringId = warning;
        screen->EnsureInitialised();
        EXPECT_TRUE(shown.empty()) << "not before the screen is up";
        // The warning comes once the screen's own message is handled; with
        // none, a short while of the event loop shows nothing.
        if (warning != 0) {
            EXPECT_TRUE(kalvix::ui::test::ProcessEventsUntil([&] { return !shown.empty(); }));
        } else {
            kalvix::ui::test::ProcessEventsUntil([] { return false; }, 100);
        }
        if (warning == 5464)
            EXPECT_EQ(shown, std::vector<std::string>{"another frequency plan"});
        else if (warning == 2851)
            EXPECT_EQ(shown, std::vector<std::string>{"module unreadable"});
        else
            EXPECT_TRUE(shown.empty());
    }
}

// Without the module's settings the radio mode of a type-10 or type-15
// logger may sample every 2 s; the Japanese language library asks for
// 5 s at least.
TEST_F(ResetScreen, TheJapaneseLibrarySlowsRadioTelemetryWithoutTheModulesSettings)
{
    struct Case {
        const char* name;
        int type;
        const char* library;
        long long least;
    };
    const Case cases[] = {
        {"type 10, English", 10, "KalvixEN", 2000},
        {"type 10, Japanese", 10, "KalvixJA", 5000},
        {"type 15, English", 15, "KalvixEN", 2000},
        {"type 15, Japanese", 15, "KalvixJA", 5000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CScopedStringTable library{{{367, c.library}, {kPastStartText, "start in the past"}}};
        CLogger* logger = Logger(c.type, 4);
        logger->GetCapabilities()->GetCommunicationCapabilities()->SetTelemetrySupported(1);
        std::unique_ptr<CResetScreenDlg> screen = CreateResetScreen(nullptr, manager->GetCommsLink());
        ASSERT_NE(screen, nullptr);
        screen->EnsureInitialised();
        Click(*screen, IDC_RESET_MODE2);
        EXPECT_EQ(screen->GetIntervalLimits().leastRadio, c.least);
        EXPECT_FALSE(screen->IsIntervalAllowed(c.least - 1000));
        EXPECT_TRUE(screen->IsIntervalAllowed(c.least));
    }
}

// The 11-series' radio telemetry needs at least 3 s between samples, or
// what the options' "VTL11MinTelemetryInterval" says when the file names one.
TEST_F(ResetScreen, TheElevenSeriesRadioLeastFollowsTheOptions)
{
    QTemporaryDir folder;
    for (const char* stored : {"", "5000"}) {
        SCOPED_TRACE(stored);
        const QString ini = folder.filePath("Vantrel.ini");
        std::ofstream(ini.toStdString()) << (*stored ? std::string("[COMMUNICATIONS]\nVTL11MinTelemetryInterval=") +
                                                           stored + "\n"
                                                     : std::string("[MISC]\n"));
        options.SetIniFile(ini.toStdString());
        options.Load();
        CLogger* logger = Logger(9, 4);
        logger->GetCapabilities()->GetCommunicationCapabilities()->SetTelemetrySupported(1);
        std::unique_ptr<CResetScreenDlg> screen = CreateResetScreen(nullptr, manager->GetCommsLink());
        ASSERT_NE(screen, nullptr);
        screen->EnsureInitialised();
        EXPECT_EQ(screen->GetIntervalLimits().leastRadio, *stored ? 5000 : 3000);
    }
}

TEST_F(ResetScreen, AStoredStartIsTakenAsTheLoggerTypeAllows)
{
    struct Case {
        const char* name;
        int type;
        int stored;
        int checked;
    };
    const Case cases[] = {
        {"type 14 falls below", 14, 2, IDC_RESET_START_NOW},
        {"type 8 falls below", 8, 2, IDC_RESET_START_FALL},
        {"type 17 at a date", 17, 3, IDC_RESET_START_MANUAL},
        {"type 16 rises above", 16, 1, IDC_RESET_START_RISE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Logger(c.type, 4, c.stored);
        auto screen = Screen();
        auto* radio = screen->GetDlgItemAs<QRadioButton>(c.checked);
        ASSERT_NE(radio, nullptr);
        EXPECT_TRUE(radio->isChecked());
        if (c.type == 14 || c.type == 17) {
            EXPECT_TRUE(screen->GetDlgItem(IDC_RESET_START_FALL)->isHidden());
        }
    }
}

// A start at a date and time must lie ahead; one that is no date and time
// is refused as well, rather than programmed.
TEST_F(ResetScreen, AStartTimeMustLieAheadAndBeADateAndTime)
{
    struct Case {
        const char* name;
        double secondsAhead;
        const char* time;  // typed over the time, or null
        bool accepted;
    };
    const Case cases[] = {
        {"a minute ahead", 60, nullptr, true},
        {"0.4 s ahead", 0.4, nullptr, false},
        {"an hour ago", -3600, nullptr, false},
        {"no time", 60, "half past", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shown.clear();
        Logger(16, 4, 3);
        auto screen = Screen();
        Click(*screen, IDC_RESET_START_AT);
        const COleDateTime when =
            COleDateTime::GetCurrentTime() + COleDateTimeSpan(c.secondsAhead / 86400.0 + (c.secondsAhead > 0 ? 1e-6 : 0));
        if (!c.time) {
            EXPECT_EQ(CResetScreenDlg::ValidateStartDateTime(when, when), c.accepted);
        }
        if (c.time) {
            Type(*screen, IDC_RESET_START_TIME, c.time);
            shown.clear();
            EXPECT_FALSE(screen->UpdateData(TRUE));
            EXPECT_EQ(shown, std::vector<std::string>{"start in the past"});
            EXPECT_EQ(QApplication::focusWidget() == nullptr ||
                          QApplication::focusWidget() == screen->GetDlgItem(IDC_RESET_START_TIME),
                      true);
        } else {
            EXPECT_EQ(shown.empty(), c.accepted);
        }
    }
}

TEST_F(ResetScreen, TriggerLevelsStayInTheirRange)
{
    struct Case {
        int type;
        const char* level;
        bool accepted;
    };
    const Case cases[] = {{16, "-150", true}, {16, "1750", true}, {16, "1800", false},
                          {16, "-151", false}, {8, "-20", true}, {16, "warm", false}};
    // A refused level gets the units formatter's range message.
    const CScopedStringTable library{{{33113, "Temperatures lie from %1 to %2 %3."},
                                      {38902, "Enter a temperature from %1 to %2."}}};
    CFieldMessage range;
    CUnitsExchange::Formatter().CheckTemperatureRange(-1000, -150, 1750, true, false, 0, &range);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " level " << c.level);
        Logger(c.type, 4, 1);
        auto screen = Screen();
        Type(*screen, IDC_RESET_START_RISE_LEVEL, c.level);
        shown.clear();
        EXPECT_EQ(screen->UpdateData(TRUE) != 0, c.accepted);
        EXPECT_EQ(shown, c.accepted ? std::vector<std::string>{} : std::vector<std::string>{range.text});
    }
}

// A stop after a run time takes 0 to 1,000 hours; beyond, the units
// formatter's time range message.
TEST_F(ResetScreen, TheStopRunTimeStaysWithinAThousandHours)
{
    const CScopedStringTable library{{{33112, "Times lie from %1 to %2 %3."},
                                      {38903, "Enter a run time of up to 1000 hours."}}};
    CFieldMessage range;
    CUnitsExchange::Formatter().CheckTimeRange(-1, 0, 3600000000LL, false, 0, &range);
    ASSERT_FALSE(range.text.empty());
    const struct { const char* text; bool accepted; } cases[] = {{"3600000", true}, {"3600001", false}, {"soon", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Logger(16, 4, 1);
        CResetScreenDlg9000 screen(nullptr, manager->GetCommsLink());
        screen.m_bStopTrigger = 1;
        screen.EnsureInitialised();
        Click(screen, IDC_RESET_STOP_AFTER);
        Type(screen, IDC_RESET_STOP_AFTER_TIME, c.text);
        shown.clear();
        EXPECT_EQ(screen.UpdateData(TRUE) != 0, c.accepted);
        EXPECT_EQ(shown, c.accepted ? std::vector<std::string>{} : std::vector<std::string>{range.text});
    }
}

TEST_F(ResetScreen, AStopThatHoldsAtTheStartIsWarnedOf)
{
    Logger(16, 4, 1);
    CResetScreenDlg9000 screen(nullptr, manager->GetCommsLink());
    screen.m_bStopTrigger = 1;
    screen.EnsureInitialised();
    Click(screen, IDC_RESET_START_RISE);
    Type(screen, IDC_RESET_START_RISE_LEVEL, "200");
    Click(screen, IDC_RESET_STOP_RISE);
    Type(screen, IDC_RESET_STOP_RISE_LEVEL, "150");
    EXPECT_TRUE(screen.ShowStopTriggerMessage());
    EXPECT_FALSE(screen.GetDlgItem(IDC_RESET_STOP_WARNING)->isHidden());
    Type(screen, IDC_RESET_STOP_RISE_LEVEL, "250");
    EXPECT_FALSE(screen.ShowStopTriggerMessage());
    EXPECT_TRUE(screen.GetDlgItem(IDC_RESET_STOP_WARNING)->isHidden());
}

// OK writes what the screen shows into the logger's reset parameters: one
// interval per probe (0 for a probe left out), the probes, the start.
TEST_F(ResetScreen, OkStoresIntervalProbesStartAndMode)
{
    for (const int type : {8, 16}) {
        SCOPED_TRACE(type);
        CLogger* logger = Logger(type, 4, 4);
        auto screen = Screen();
        Type(*screen, IDC_RESET_INTERVAL, "2");
        screen->GetProbeButtons()->GetButton(2)->SetState(CEnhancedButton::StateLatched);
        screen->OnProbeButtonNotify();
        Click(*screen, IDC_RESET_START_RISE);
        Type(*screen, IDC_RESET_START_RISE_LEVEL, "120");
        screen->OnOK();
        ASSERT_EQ(screen->GetEndCode(), IDOK);
        const CResetParameters* programmed = logger->GetResetParameters();
        const CProbeSampleIntervals* intervals = programmed->GetSampleProfile()->GetProbeSampleIntervals(0);
        ASSERT_NE(intervals, nullptr);
        ASSERT_EQ(intervals->GetIntervalCount(), 4);
        const long long expected[] = {2000, 2000, 0, 2000};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(intervals->GetInterval(i)->GetInterval().GetMilliseconds(), expected[i]) << i;
        EXPECT_FALSE(programmed->GetProbeProfile()->GetProbe(2)->IsIntervalMaskBitSet(0));
        EXPECT_TRUE(programmed->GetProbeProfile()->GetProbe(3)->IsIntervalMaskBitSet(0));
        const CTriggerQuantity* start = programmed->GetTriggerProfile()->GetTriggerDefinitions(0)->GetTriggerQuantity(0);
        EXPECT_EQ(start->GetTriggerType(), 1);
        EXPECT_DOUBLE_EQ(start->GetTriggerLevel(), 120);
        EXPECT_EQ(programmed->GetSampleProfile()->GetSamplingMode(), 0);
        EXPECT_EQ(screen->m_programmedInterval, 2000);
        EXPECT_EQ(screen->m_bLiveAfterReset, 0);
    }
}

// The temperature unit as the screens write it.
std::string ResetScreenUnitText()
{
    return CUnitsExchange::Formatter().GetTemperatureUnitText();
}

CVolatile Report(int level, int battery)
{
    CVolatile status;
    status.SetBatteryState(level);
    status.SetBatteryType(battery);
    return status;
}

// A logger without its battery pack may only record while connected: the
// other modes are shut and OK wants the connected mode.
TEST_F(ResetScreen, ALoggerWithoutItsBatteryPackRecordsOnlyWhileConnected)
{
    CLogger* logger = Logger(25, 4);
    CLoggerCommunicationCapabilities* link = logger->GetCapabilities()->GetCommunicationCapabilities();
    link->SetCanCommunicate(1);
    auto screen = Screen();
    screen->OnStatusReport(Report(0, 0));
    for (int id : {IDC_RESET_MODE0, IDC_RESET_MODE2, IDC_RESET_MODE3})
        EXPECT_FALSE(screen->GetDlgItem(id)->isEnabled()) << id;
    EXPECT_TRUE(screen->GetDlgItemAs<QRadioButton>(IDC_RESET_MODE1)->isChecked());
    EXPECT_EQ(screen->GetLoggingMode(), 1);
    auto* mode1 = screen->GetDlgItemAs<QRadioButton>(IDC_RESET_MODE1);
    mode1->setAutoExclusive(false);
    mode1->setChecked(false);
    mode1->setAutoExclusive(true);
    shown.clear();
    screen->OnOK();
    EXPECT_EQ(screen->GetEndCode(), 0) << "the screen stays";
    EXPECT_EQ(shown, std::vector<std::string>{"no battery pack"});
    // A pack fitted gives the modes back.
    screen->OnStatusReport(Report(60, 3));
    EXPECT_TRUE(screen->GetDlgItem(IDC_RESET_MODE0)->isEnabled());
}

// Reached over Bluetooth, a logger without its pack records live over that
// link (logging mode 3) as well as over its lead, and may be closed so.
TEST_F(ResetScreen, ALoggerWithoutItsPackReachedOverBluetoothMayRecordLiveOverThatLink)
{
    CLogger* logger = Logger(25, 4);
    CLoggerCommunicationCapabilities* link = logger->GetCapabilities()->GetCommunicationCapabilities();
    link->SetCanCommunicate(1);
    link->SetSecondTelemetryFlag(1);
    std::unique_ptr<CResetScreenDlg> screen = CreateResetScreen(nullptr, manager->GetCommsLink());
    ASSERT_NE(screen, nullptr);
    screen->m_bMode3Allowed = 1;
    screen->EnsureInitialised();
    screen->OnStatusReport(Report(0, 0));
    EXPECT_EQ(screen->GetLoggingMode(), 3);
    EXPECT_TRUE(screen->GetDlgItem(IDC_RESET_MODE3)->isEnabled());
    for (int id : {IDC_RESET_MODE0, IDC_RESET_MODE2})
        EXPECT_FALSE(screen->GetDlgItem(id)->isEnabled()) << id;
    // The user's choice of the lead stands through the next report.
    Click(*screen, IDC_RESET_MODE1);
    screen->OnStatusReport(Report(0, 0));
    EXPECT_EQ(screen->GetLoggingMode(), 1);
    Click(*screen, IDC_RESET_MODE3);
    screen->OnStatusReport(Report(0, 0));
    EXPECT_EQ(screen->GetLoggingMode(), 3);
    shown.clear();
    screen->OnOK();
    EXPECT_TRUE(shown.empty()) << "live over Bluetooth counts as connected";
}

TEST_F(ResetScreen, TheBatteryChargeShowsItsColourAndState)
{
    struct Case {
        int type;
        int level;
        int battery;
        EBatteryColour colour;
        bool flashing;
        const char* text;
        int low;            // the level bar's red and yellow limits
        const char* onBar;  // a state's text, drawn on the bar with its picture
    };
    const Case cases[] = {
        {24, 20, 3, EBatteryColour::kRed, true, "Battery low: 20%", 20, ""},
        {24, 25, 3, EBatteryColour::kYellow, false, "25%", 20, ""},
        {16, 80, 3, EBatteryColour::kGreen, false, "80%", 15, ""},
        {8, -3, 0, EBatteryColour::kUnchanged, false, "state three", 15, "state three"},
        {8, -5, 0, EBatteryColour::kUnchanged, false, "state five", 15, "state five"},
    };
    kalvix::ui::CScopedBitmapSource pictures([](UINT id, QImage& image) {
        image = QImage(2, 2, QImage::Format_RGB32);
        return id == 3438;
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " level " << c.level);
        Logger(c.type, 4);
        auto screen = Screen();
        screen->OnStatusReport(Report(c.level, c.battery));
        EXPECT_EQ(screen->GetBatteryBarColour(), c.colour);
        EXPECT_EQ(screen->IsBatteryTextFlashing(), c.flashing);
        const auto* label = screen->GetDlgItemAs<QLabel>(IDC_RESET_BATTERY_TEXT);
        EXPECT_EQ(kalvix::ui::ToCString(label->text()).str(), c.text);
        const CHorzStatus* bar = screen->GetBatteryBar();
        ASSERT_NE(bar, nullptr);
        EXPECT_FALSE(bar->isHidden());
        EXPECT_TRUE(screen->GetDlgItem(IDC_RESET_BATTERY_BAR)->isHidden()) << "the level bar stands in its place";
        EXPECT_EQ(bar->GetValue(), std::max(0, c.level));
        EXPECT_EQ(bar->m_nCriticalLevel, c.low);
        EXPECT_EQ(bar->m_nWarningLevel, c.low + 10);
        EXPECT_EQ(bar->m_strText.str(), c.onBar);
        EXPECT_EQ(bar->m_pPicture != nullptr, c.level >= -4 && c.level <= -2) << "the state picture";
        EXPECT_EQ(label->isHidden(), *c.onBar != 0) << "a state's text is the bar's";
        // The battery named by its kind once the logger reports one.
        const auto* caption = screen->GetDlgItemAs<QLabel>(IDC_RESET_BATTERY_CAPTION);
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->isHidden(), c.battery == 0);
        if (c.battery > 0) {
            EXPECT_EQ(kalvix::ui::ToCString(caption->text()).str(), "Battery (type " + std::to_string(c.battery) + ")");
        }
        // A low charge flashes red on white and white on red in turn, by
        // the screen's own timer; a good one stands still.
        const QString first = label->styleSheet();
        EXPECT_EQ(first.isEmpty(), !c.flashing);
        if (c.flashing) {
            QElapsedTimer waited;
            waited.start();
            while (label->styleSheet() == first && waited.elapsed() < 5000)
                QApplication::processEvents(QEventLoop::AllEvents, 20);
            EXPECT_NE(label->styleSheet(), first) << "the flashing never moved on";
        }
    }
    // A charge that recovers stops the flashing.
    Logger(24, 4);
    auto screen = Screen();
    screen->OnStatusReport(Report(10, 3));
    EXPECT_TRUE(screen->IsBatteryTextFlashing());
    screen->OnStatusReport(Report(90, 3));
    EXPECT_FALSE(screen->IsBatteryTextFlashing());
    EXPECT_TRUE(screen->GetDlgItemAs<QLabel>(IDC_RESET_BATTERY_TEXT)->styleSheet().isEmpty());
}

// The battery's caption heads its row with its line once the logger names
// its battery; battery type 15 brings its note and warning picture (and
// on the TV and VT5 loggers takes the charge display away); a VT5 on its
// charger says so before the charge, steady or low.
TEST_F(ResetScreen, TheBatteryRowNamesTheBatteryItsNoteAndTheCharging)
{
    CScopedStringTable extra{{{144, "%d%%"}, {1979, "Battery low"}, {1547, ":"}, {1984, "Battery"}, {38602, "type %1"},
                               {2454, "Charging"}, {39871, "check the battery"}}};
    struct Case {
        int type;
        int level;
        int battery;
        int charger;
        bool note;       // 3514 and its picture
        bool chargeShown; // the level bar and the text
        const char* text;
    };
    const Case cases[] = {
        {16, 80, 3, 0, false, true, "80%"},
        {8, 80, 0, 0, false, true, "80%"},
        {23, 80, 15, 0, true, false, ""},
        {25, 80, 15, 1, true, false, ""},
        {9, 60, 0, 0, true, true, "60%"},
        {25, 80, 3, 1, false, true, "Charging: 80%"},
        {25, 10, 3, 2, false, true, "Charging (Battery low): 10%"},
        {25, 10, 3, 0, false, true, "Battery low: 10%"},
        {16, 80, 3, 1, false, true, "80%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " battery " << c.battery << " charger " << c.charger);
        Logger(c.type, 4);
        auto screen = Screen();
        if (CMeterInputsManager* inputs = screen->GetMeterInputs())
            inputs->Stop(false);  // the statuses are the test's
        screen->show();
        CVolatile status = Report(c.level, c.battery);
        status.m_nChargerState = c.charger;
        screen->OnStatusReport(status);
        EXPECT_EQ(screen->IsChargingMarkShown(), c.type == 25 && c.charger > 0);
        for (int id : {IDC_RESET_BATTERY_NOTE, IDC_RESET_BATTERY_NOTE_PICTURE}) {
            ASSERT_NE(screen->GetDlgItem(id), nullptr) << id;
            EXPECT_EQ(screen->GetDlgItem(id)->isVisible(), c.note) << id;
        }
        if (c.note) {
            EXPECT_EQ(screen->GetDlgItemAs<QLabel>(IDC_RESET_BATTERY_NOTE)->text().toStdString(), "check the battery");
        }
        const int named = c.type == 9 ? 15 : c.battery;
        for (int id : {IDC_RESET_BATTERY_CAPTION, IDC_RESET_BATTERY_CAPTION_LINE})
            EXPECT_EQ(screen->GetDlgItem(id)->isVisible(), named > 0) << id;
        EXPECT_EQ(screen->GetDlgItem(IDC_RESET_BATTERY_LEVEL_BAR)->isVisible(), c.chargeShown);
        const auto* label = screen->GetDlgItemAs<QLabel>(IDC_RESET_BATTERY_TEXT);
        EXPECT_EQ(label->isVisible(), c.chargeShown);
        if (c.chargeShown) {
            EXPECT_EQ(label->text().toStdString(), c.text);
        }
    }
    // A logger that reports no charge yet: the text beside the bar waits
    // for the fourth report, then says what there is, flashing when low.
    struct Waiting {
        int type;
        int battery;
        const char* text;
        bool flashing;
    };
    for (const Waiting& w : {Waiting{8, 0, "Battery low: 0%", true}, Waiting{16, 0, "charge it", false}}) {
        SCOPED_TRACE(w.type);
        CScopedStringTable waiting{{{144, "%d%%"}, {1979, "Battery low"}, {1547, ":"}, {1991, "charge it"}}};
        Logger(w.type, 4);
        auto screen = Screen();
        if (CMeterInputsManager* inputs = screen->GetMeterInputs())
            inputs->Stop(false);
        screen->show();
        const auto* label = screen->GetDlgItemAs<QLabel>(IDC_RESET_BATTERY_TEXT);
        for (int report = 1; report <= 4; ++report) {
            screen->OnStatusReport(Report(0, w.battery));
            EXPECT_EQ(label->isVisible(), report == 4) << report;
            EXPECT_EQ(screen->IsBatteryTextFlashing(), report == 4 && w.flashing) << report;
        }
        EXPECT_EQ(label->text().toStdString(), w.text);
    }
}

// With the developer's "AlwaysShowLoggerOverTempWarningOnResetDlg" the
// warning comes and goes in turn, two statuses each, however cool the
// logger.
TEST_F(ResetScreen, TheDevelopersSwitchShowsTheOverTemperatureWarningInTurn)
{
    QTemporaryDir folder;
    const std::string ini = folder.filePath("Vantrel.ini").toStdString();
    std::ofstream(ini) << "[DEBUG]\nAlwaysShowLoggerOverTempWarningOnResetDlg=1\n";
    CGlobalDebugOptions debug;
    debug.SetIniFile(ini);
    debug.Load();
    services.debugOptions = &debug;
    options.SetMaxLoggerTemp(45.0);
    options.SetMaxLoggerTempDisableLoggerReset(1);
    Logger(16, 4);
    auto screen = Screen();
    screen->GetMeterInputs()->Stop(false);
    std::vector<bool> shown;
    for (int status = 0; status < 6; ++status) {
        screen->OnLoggerTemperature(20);
        shown.push_back(screen->IsOverTemperatureShown());
    }
    EXPECT_EQ(shown, (std::vector<bool>{true, true, false, false, true, true}));
    services.debugOptions = nullptr;
}

TEST_F(ResetScreen, AnOverheatedLoggerCannotBeResetUntilItCools)
{
    CScopedStringTable warningTexts{{{717, "hotter than %s"}, {1447, "Logger temperature: %1 %2"}}};
    options.SetMaxLoggerTemp(45.0);
    options.SetMaxLoggerTempDisableLoggerReset(1);
    Logger(16, 4);
    auto screen = Screen();
    screen->GetMeterInputs()->Stop(false);  // no logger to poll here: the temperatures are the test's
    screen->show();
    screen->OnLoggerTemperature(30);
    // The temperature beside the battery bar says what it is.
    const QString shownTemperature = screen->GetDlgItemAs<QLabel>(IDC_RESET_LOGGER_TEMPERATURE)->text();
    EXPECT_TRUE(shownTemperature.startsWith(QStringLiteral("Logger temperature: 30.0 "))) << shownTemperature.toStdString();
    // On the buttons' row, left of them.
    {
        const QWidget* temperature = screen->GetDlgItem(IDC_RESET_LOGGER_TEMPERATURE);
        const QWidget* okButton = screen->GetDlgItem(IDOK);
        QApplication::processEvents();
        EXPECT_LT(temperature->geometry().right(), okButton->geometry().left());
        EXPECT_LE(temperature->geometry().top(), okButton->geometry().center().y());
        EXPECT_GE(temperature->geometry().bottom(), okButton->geometry().center().y());
    }
    screen->FitToShownControls();
    QApplication::processEvents();
    QWidget* ok = screen->GetDlgItem(IDOK);
    const int okTop = ok->y();
    const int height = screen->height();
    const struct {
        double temperature;
        bool okEnabled;
    } steps[] = {{30, true}, {50, false}, {40, true}, {46, false}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.temperature);
        screen->OnLoggerTemperature(step.temperature);
        QApplication::processEvents();
        EXPECT_EQ(ok->isEnabled(), step.okEnabled);
        EXPECT_EQ(screen->IsOverTemperatureShown(), !step.okEnabled);
        // The warning pushes the buttons down and the screen grows; they
        // come back when it goes.
        const int warning = screen->GetDlgItem(IDC_RESET_OVER_TEMPERATURE)->height();
        // Under its etched line, the limit with its unit.
        QWidget* line = screen->GetDlgItem(IDC_RESET_OVER_TEMPERATURE_LINE);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->isVisible(), !step.okEnabled);
        if (!step.okEnabled) {
            const std::string text = screen->GetDlgItemAs<QLabel>(IDC_RESET_OVER_TEMPERATURE)->text().toStdString();
            EXPECT_EQ(text, "hotter than 45.0 " + ResetScreenUnitText()) << text;
            EXPECT_LE(line->geometry().bottom(), screen->GetDlgItem(IDC_RESET_OVER_TEMPERATURE)->geometry().top());
        }
        if (step.okEnabled) {
            EXPECT_EQ(ok->y(), okTop);
            EXPECT_EQ(screen->height(), height);
        } else {
            EXPECT_GE(ok->y(), okTop + warning);
            EXPECT_GE(screen->height(), height + warning);
        }
    }
}

// Several trigger events are offered on a type-16 logger before firmware 6
// when the options ask for them; a logger that reports one event gets the
// two default ones.
TEST_F(ResetScreen, AType16LoggerBeforeFirmware6OffersSeveralEvents)
{
    options.SetSpecialZel18MultipleEvents(1);
    struct Case {
        const char* name;
        int firmware;
        int events;
        bool offered;
        bool checked;
    };
    const Case cases[] = {{"firmware 5, three events", 5, 3, true, true},
                          {"firmware 5, one event", 5, 1, true, false},
                          {"firmware 6", 6, 3, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLogger* logger = Logger(16, 4, 1);
        logger->GetResetParameters()->SetSampleProfile(CSampleProfile());
        CLoggerAttributes* attributes = logger->GetCapabilities()->GetAttributes();
        attributes->SetFirmwareMajor(c.firmware);
        attributes->SetTriggerOptionB(c.events);
        auto screen = Screen();
        auto* several = screen->GetDlgItemAs<QCheckBox>(IDC_RESET_SEVERAL_EVENTS);
        ASSERT_NE(several, nullptr);
        EXPECT_EQ(!several->isHidden(), c.offered);
        EXPECT_EQ(several->isChecked(), c.checked);
        EXPECT_EQ(screen->GetDlgItem(IDC_RESET_EDIT_EVENTS)->isEnabled(), c.checked);
        if (!c.offered)
            continue;
        const std::vector<StructEventInformation>& events = screen->GetEvents();
        if (c.events > 1) {
            ASSERT_EQ(events.size(), 3u);
            for (const StructEventInformation& event : events)
                EXPECT_EQ(event.m_interval, 500);
            EXPECT_FALSE(screen->GetDlgItem(IDC_RESET_START_RISE)->isEnabled()) << "the events hold the starts";
        } else {
            ASSERT_EQ(events.size(), 2u);
            EXPECT_EQ(events[0].m_nTriggerType, 1u);
            EXPECT_DOUBLE_EQ(events[0].m_value, 700.0);
            EXPECT_EQ(events[0].m_interval, 3000);
            EXPECT_EQ(events[1].m_nTriggerType, 2u);
            EXPECT_DOUBLE_EQ(events[1].m_value, 750.0);
            EXPECT_EQ(events[1].m_interval, 50);
        }
    }
}

TEST_F(ResetScreen, EventsStopAtEightAndKeepOneAndAreProgrammedInOrder)
{
    options.SetSpecialZel18MultipleEvents(1);
    CLogger* logger = Logger(16, 4, 1);
    logger->GetCapabilities()->GetAttributes()->SetFirmwareMajor(5);
    logger->GetCapabilities()->GetAttributes()->SetTriggerOptionB(1);
    auto screen = Screen();
    while (screen->AddEvent()) {
    }
    EXPECT_EQ(screen->GetEvents().size(), 8u) << "no ninth event";
    while (screen->RemoveEvent()) {
    }
    ASSERT_EQ(screen->GetEvents().size(), 1u) << "the last stays";
    ASSERT_TRUE(screen->AddEvent());
    screen->GetDlgItemAs<QCheckBox>(IDC_RESET_SEVERAL_EVENTS)->setChecked(true);
    screen->OnOK();
    ASSERT_EQ(screen->GetEndCode(), IDOK);
    const CTriggerDefinitions* plan = logger->GetResetParameters()->GetTriggerProfile()->GetTriggerDefinitions(0);
    ASSERT_NE(plan, nullptr);
    ASSERT_EQ(plan->GetCount(), 2);
    EXPECT_DOUBLE_EQ(plan->GetTriggerQuantity(0)->GetTriggerLevel(), 700.0);
    EXPECT_DOUBLE_EQ(plan->GetTriggerQuantity(1)->GetTriggerLevel(), 100.0);
    EXPECT_EQ(logger->GetResetParameters()->GetSampleProfile()->GetCount(), 2);
    EXPECT_EQ(logger->GetCapabilities()->GetAttributes()->GetTriggerOptionB(), 2);
}

// An event of the table: interval (ms), start condition, level or delay
// and the probes it records.
StructEventInformation TableEvent(long long interval, unsigned type, double value, unsigned probes = 0)
{
    StructEventInformation event;
    event.m_interval = interval;
    event.m_nTriggerType = type;
    event.m_value = value;
    event.m_probeMaskLow = probes;
    return event;
}

// The events table edits a copy: a refused value names its event and
// bounds, keeps the table open and leaves the screen's events as they
// were; accepted rows are written back with their new starts.
TEST_F(ResetScreen, TheEventsTableRefusesValuesOutsideItsLimits)
{
    CScopedStringTable eventTexts{{{39861, "interval %1: %2..%3"}, {39862, "level %1"}, {39863, "delay %1"}}};
    struct Case {
        const char* name;
        int row;
        int column;
        const char* text;
        int start;  // index in the start column, -1 unchanged
        const char* message;
    };
    const Case cases[] = {
        {"interval below the least", 1, CMultipleEventsDlg::kColumnInterval, "0.05", -1, "interval 2: 0.1..600"},
        {"interval above the most", 0, CMultipleEventsDlg::kColumnInterval, "601", -1, "interval 1: 0.1..600"},
        {"interval no number", 0, CMultipleEventsDlg::kColumnInterval, "abc", -1, "interval 1: 0.1..600"},
        {"level above the range", 1, CMultipleEventsDlg::kColumnValue, "1800", -1, "level 2"},
        {"level below the range", 0, CMultipleEventsDlg::kColumnValue, "-151", -1, "level 1"},
        {"delay no time", 1, CMultipleEventsDlg::kColumnValue, "soon", 3, "delay 2"},
        {"accepted", 1, CMultipleEventsDlg::kColumnValue, "2.5", 3, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shown.clear();
        std::vector<StructEventInformation> events = {TableEvent(3000, 1, 700), TableEvent(50000, 2, 750, 0x5)};
        const std::vector<StructEventInformation> before = events;
        CMultipleEventsDlg editor(nullptr, &events, 100, 600000);
        editor.EnsureInitialised();
        QTableWidget* table = editor.GetTable();
        ASSERT_EQ(table->rowCount(), 2);
        EXPECT_EQ(table->item(1, CMultipleEventsDlg::kColumnInterval)->text(), QStringLiteral("50"));
        if (c.start >= 0)
            qobject_cast<QComboBox*>(table->cellWidget(c.row, CMultipleEventsDlg::kColumnStart))->setCurrentIndex(c.start);
        table->item(c.row, c.column)->setText(QString::fromLatin1(c.text));
        editor.OnOK();
        if (c.message) {
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0], c.message);
            EXPECT_NE(editor.GetEndCode(), IDOK);
            EXPECT_EQ(table->currentRow(), c.row);
            EXPECT_EQ(table->currentColumn(), c.column);
            for (std::size_t i = 0; i < events.size(); ++i) {
                EXPECT_EQ(events[i].m_interval, before[i].m_interval);
                EXPECT_EQ(events[i].m_nTriggerType, before[i].m_nTriggerType);
                EXPECT_DOUBLE_EQ(events[i].m_value, before[i].m_value);
            }
        } else {
            EXPECT_TRUE(shown.empty());
            EXPECT_EQ(editor.GetEndCode(), IDOK);
            ASSERT_EQ(events.size(), 2u);
            EXPECT_EQ(events[1].m_nTriggerType, 6u);
            EXPECT_DOUBLE_EQ(events[1].m_value, 2500.0) << "a delay is kept in ms";
            EXPECT_EQ(events[1].m_interval, 50000);
            EXPECT_EQ(events[1].m_probeMaskLow, 0x5u) << "the probes stay";
            EXPECT_DOUBLE_EQ(events[0].m_value, 700.0);
        }
    }
}

// Rows come and go within one and the most events; the selected row is
// the one removed; a condition the table does not edit is kept; Cancel
// writes nothing.
TEST_F(ResetScreen, TheEventsTableKeepsOneToTheMostRows)
{
    std::vector<StructEventInformation> events = {TableEvent(1000, 3, 0, 0x3), TableEvent(2000, 1, 200)};
    {
        CMultipleEventsDlg editor(nullptr, &events, 50, 600000, 3);
        editor.EnsureInitialised();
        QTableWidget* table = editor.GetTable();
        EXPECT_TRUE(editor.AddEvent());
        EXPECT_FALSE(editor.AddEvent()) << "no fourth row";
        EXPECT_FALSE(editor.GetDlgItem(IDC_EVENTS_ADD)->isEnabled());
        EXPECT_EQ(table->item(2, CMultipleEventsDlg::kColumnInterval)->text(), QStringLiteral("3"));
        table->setCurrentCell(1, 0);
        EXPECT_TRUE(editor.RemoveEvent());
        EXPECT_TRUE(editor.RemoveEvent());
        EXPECT_FALSE(editor.RemoveEvent()) << "the last row stays";
        EXPECT_FALSE(editor.GetDlgItem(IDC_EVENTS_REMOVE)->isEnabled());
        editor.OnCancel();
        EXPECT_EQ(events.size(), 2u) << "Cancel keeps the events";
    }
    CMultipleEventsDlg editor(nullptr, &events, 50, 600000, 3);
    editor.EnsureInitialised();
    QTableWidget* table = editor.GetTable();
    table->setCurrentCell(1, 0);
    ASSERT_TRUE(editor.RemoveEvent());
    ASSERT_TRUE(editor.AddEvent());
    editor.OnOK();
    ASSERT_EQ(editor.GetEndCode(), IDOK);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].m_nTriggerType, 3u) << "a start at a date stays as programmed";
    EXPECT_EQ(events[1].m_nTriggerType, 1u);
    EXPECT_DOUBLE_EQ(events[1].m_value, 100.0);
    EXPECT_EQ(events[1].m_probeMaskLow, 0x3u) << "a new event records the last one's probes";
}

// The Vantrel 21 screen's events button opens the table with the least
// interval of the logging mode checked: 50 ms without one, 1 s in mode 1,
// 0.1 s in radio mode; the edited events are what OK programs.
TEST_F(ResetScreen, TheType16ScreenEditsItsEventsAtTheModesLeastInterval)
{
    options.SetSpecialZel18MultipleEvents(1);
    struct Case {
        const char* name;
        int modeId;  // 0: none checked
        const char* refused;
        const char* accepted;
    };
    const Case cases[] = {{"no mode", 0, "0.04", "0.05"},
                          {"mode 1", IDC_RESET_MODE1, "0.9", "1"},
                          {"radio mode", IDC_RESET_MODE2, "0.09", "0.1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLogger* logger = Logger(16, 4, 1);
        logger->GetCapabilities()->GetAttributes()->SetFirmwareMajor(5);
        logger->GetCapabilities()->GetAttributes()->SetTriggerOptionB(3);
        auto screen = Screen();
        for (int id : {IDC_RESET_MODE0, IDC_RESET_MODE1, IDC_RESET_MODE2, IDC_RESET_MODE3})
            if (auto* radio = screen->GetDlgItemAs<QRadioButton>(id)) {
                radio->setAutoExclusive(false);
                radio->setChecked(id == c.modeId);
                radio->setAutoExclusive(true);
            }
        std::vector<std::string> refusals;
        kalvix::ui::CScopedModalLoopHandler loop([&](QDialog& dialog) {
            auto* editor = qobject_cast<CMultipleEventsDlg*>(&dialog);
            if (!editor)
                return IDCANCEL;
            QTableWidget* table = editor->GetTable();
            for (int row = 0; row < table->rowCount(); ++row)
                table->item(row, CMultipleEventsDlg::kColumnInterval)->setText(QString::fromLatin1(c.accepted));
            table->item(2, CMultipleEventsDlg::kColumnInterval)->setText(QString::fromLatin1(c.refused));
            shown.clear();
            editor->OnOK();
            refusals = shown;
            table->item(2, CMultipleEventsDlg::kColumnInterval)->setText(QString::fromLatin1(c.accepted));
            editor->OnOK();
            return editor->GetEndCode();
        });
        screen->GetDlgItemAs<QPushButton>(IDC_RESET_EDIT_EVENTS)->click();
        EXPECT_EQ(refusals.size(), 1u) << "below the least is refused";
        ASSERT_EQ(screen->GetEvents().size(), 3u);
        long long least = 0;
        ASSERT_TRUE(ParseResetInterval(CString(c.accepted), least));
        EXPECT_EQ(screen->GetEvents()[2].m_interval, least);
    }
}

// The screen's title names the logger's type and, when the logger carries
// one, its identity after " - ", so that of several loggers of one kind
// the user sees which one is programmed.
// The title and the model label by logger type: a type's own title, the
// general one with the type's name, or the type's name where the texts
// have no title; the logger's identity follows the title.
TEST_F(ResetScreen, TheTitleNamesTheLoggersTypeAndWhichLoggerItIs)
{
    CScopedStringTable titles{{{1866, "Reset Korb3"}, {1865, "Korb3"}, {2875, "Reset %1"}, {2730, "Zel18"},
                               {1380, ""}, {722, "Marquon"}}};
    struct Case {
        int type;
        const char* title;
        const char* label;
    };
    for (const Case& c : {Case{23, "Reset Korb3", "Korb3"}, Case{16, "Reset Zel18", "Zel18"},
                          Case{12, "Marquon", "Marquon"}}) {
        for (const char* identity : {"", "LOG-0042"}) {
            SCOPED_TRACE(testing::Message() << c.type << " " << identity);
            CLogger* logger = Logger(c.type, 4, 1);
            logger->GetCapabilities()->GetAttributes()->SetIdentityString(CString(identity), 0);
            auto screen = Screen();
            std::string expected = c.title;
            if (*identity != 0)
                expected += std::string(" - ") + identity;
            EXPECT_EQ(screen->windowTitle().toStdString(), expected);
            const auto* label = screen->GetDlgItemAs<QLabel>(IDC_RESET_MODEL_LABEL);
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->text().toStdString(), c.label);
        }
    }
}

// The model's picture stands beside its name where the program has the
// type's picture; a type without one, or a missing picture, shows none.
TEST_F(ResetScreen, TheModelsPictureShowsWhereTheProgramHasIt)
{
    CStringTable::Instance().Set(2873, "VT5");
    CStringTable::Instance().Set(2879, "Korb6");
    // A picture shipped in the language pack's folder wins over the one the
    // program draws.
    std::vector<UINT> asked;
    kalvix::ui::CScopedBitmapSource pictures([&asked](UINT id, QImage& image) {
        asked.push_back(id);
        if (id != 3225)
            return false;
        image = QImage(24, 16, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        return true;
    });
    struct Case {
        int type;
        int frame;  // 0: no picture
        QSize size;
    };
    const QSize drawn(120, 64);
    const Case cases[] = {
        {9, IDC_RESET_MODEL_PICTURE, drawn},          {14, IDC_RESET_MODEL_PICTURE, drawn},
        {16, IDC_RESET_MODEL_PICTURE, QSize(24, 16)}, {17, IDC_RESET_MODEL_PICTURE, drawn},
        {18, IDC_RESET_MODEL_PICTURE_ORBIX2, drawn},  {20, IDC_RESET_MODEL_PICTURE, drawn},
        {21, IDC_RESET_MODEL_PICTURE, drawn},         {25, IDC_RESET_MODEL_PICTURE, drawn},
        {26, IDC_RESET_MODEL_PICTURE, drawn},         {23, 0, QSize()},
        {8, 0, QSize()},
    };
    std::map<int, QImage> shownPictures;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Logger(c.type, 4, 1);
        auto screen = Screen();
        const auto* picture = screen->GetDlgItemAs<QLabel>(c.frame != 0 ? c.frame : IDC_RESET_MODEL_PICTURE);
        ASSERT_EQ(picture != nullptr, c.frame != 0);
        if (c.frame == 0)
            continue;
        EXPECT_EQ(screen->GetDlgItem(c.frame == IDC_RESET_MODEL_PICTURE ? IDC_RESET_MODEL_PICTURE_ORBIX2
                                                                         : IDC_RESET_MODEL_PICTURE),
                  nullptr);
        const QImage image = picture->pixmap(Qt::ReturnByValue).toImage();
        EXPECT_EQ(image.size(), c.size);
        shownPictures[c.type] = image;
    }
    EXPECT_NE(std::find(asked.begin(), asked.end(), 3223u), asked.end()) << "type 25 asks for its picture";
    // Each drawn model names its own model: no two are the same picture.
    EXPECT_NE(shownPictures[20], shownPictures[21]);
    EXPECT_NE(shownPictures[25], shownPictures[26]);
}

// The pictures beside logging mode 3 and beside the Quorlin screen's notes
// and status line are drawn by the program; each is shown with its control.
TEST_F(ResetScreen, TheModeAndNotePicturesStandBesideTheirControls)
{
    const auto hasPicture = [](const QLabel* label) {
        return label != nullptr && !label->pixmap(Qt::ReturnByValue).isNull();
    };
    CLogger* logger = Logger(23, 4, 1);
    logger->GetCapabilities()->GetCommunicationCapabilities()->SetTelemetrySupported(1);
    logger->GetCapabilities()->GetCommunicationCapabilities()->SetSecondTelemetryFlag(1);
    CResetScreenQuorlinDlg screen(nullptr, manager->GetCommsLink());
    screen.m_bMultiEvent = 1;
    screen.m_bMode3Allowed = 1;
    screen.EnsureInitialised();
    screen.show();
    auto* mode3 = screen.GetDlgItem(IDC_RESET_MODE3);
    auto* mode3Picture = screen.GetDlgItemAs<QLabel>(IDC_RESET_MODE3_PICTURE);
    ASSERT_TRUE(mode3 != nullptr && hasPicture(mode3Picture));
    EXPECT_EQ(mode3Picture->isHidden(), mode3->isHidden());
    EXPECT_EQ(mode3Picture->isEnabled(), mode3->isEnabled());
    mode3->hide();
    EXPECT_TRUE(mode3Picture->isHidden()) << "the picture goes with its choice";
    for (const int id : {IDC_RESET_SHARED_PROBES_PICTURE, IDC_RESET_EVENT_MODE_PICTURE})
        EXPECT_TRUE(hasPicture(screen.GetDlgItemAs<QLabel>(id))) << id;
    // The status line's clock comes and goes with the line.
    const auto clockShown = [&screen] {
        const QWidget* line = screen.GetDlgItem(IDC_RESET_STATUS_LINE);
        for (const QLabel* label : screen.findChildren<QLabel*>())
            if (label != line && label->parentWidget() == line->parentWidget() && !label->isHidden() &&
                !label->pixmap(Qt::ReturnByValue).isNull() &&
                std::abs(label->geometry().center().y() - line->geometry().center().y()) < 12)
                return true;
        return false;
    };
    EXPECT_FALSE(clockShown());
    CVolatile status = Report(80, 0);
    status.SetRecordingTime(CMilliseconds(0, 1, 5, 0));
    screen.OnStatusReport(status);
    ASSERT_FALSE(screen.GetDlgItem(IDC_RESET_STATUS_LINE)->isHidden());
    EXPECT_TRUE(clockShown());
}

// A logger reporting hot data gets the warning row on the screens that
// show it; the pass/fail indicator says whether any check is set, and is
// hidden on a screen given no pass/fail parameters.
TEST_F(ResetScreen, HotDataAndThePassFailIndicatorShowWhatTheLoggerCarries)
{
    options.SetSpecialZel18MultipleEvents(0);
    // The type-16 screen, the Nivo12's and the Vek21 family's.
    for (const int type : {16, 22, 15, 21, 10})
        for (int hot : {0, 1}) {
            SCOPED_TRACE(hot);
            SCOPED_TRACE(type);
            CLogger* logger = Logger(type, 4, 1);
            logger->GetCapabilities()->GetAttributes()->SetHotDataFlag(hot);
            auto screen = Screen();
            EXPECT_EQ(!screen->GetDlgItem(IDC_RESET_HOT_DATA_TEXT)->isHidden(), hot == 1);
            EXPECT_EQ(!screen->GetDlgItem(IDC_RESET_HOT_DATA_ICON)->isHidden(), hot == 1);
            EXPECT_TRUE(screen->GetDlgItem(IDC_RESET_PASS_FAIL_TEXT)->isHidden()) << "no pass/fail parameters";
        }

    CScopedStringTable passFailTexts{{{1632, "checks set"}, {1633, "no checks"}}};
    std::vector<UINT> pictures;
    const auto recordPictures = [&pictures](UINT id, QImage& image) {
        pictures.push_back(id);
        image = QImage(4, 4, QImage::Format_RGB32);
        image.fill(Qt::green);
        return true;
    };
    struct Case {
        const char* name;
        int value, level, peak;
        const char* text;
        UINT picture;
    };
    const Case cases[] = {{"none", 0, 0, 0, "no checks", 3374},
                          {"level", 0, 1, 0, "checks set", 3375},
                          {"peak", 0, 0, 1, "checks set", 3375},
                          {"value", 1, 0, 0, "checks set", 3375}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pictures.clear();
        // A source of its own for each screen: pictures are looked up once
        // for as long as their source stands.
        CScopedBitmapSource bitmaps(recordPictures);
        Logger(24, 4, 4);
        COvenPassFailParameters passFail;
        passFail.m_bValueTest = c.value;
        passFail.m_bLevelTest = c.level;
        passFail.m_bPeakTest = c.peak;
        CResetScreenAmbrel3 screen(nullptr, manager->GetCommsLink(), &passFail);
        screen.EnsureInitialised();
        auto* text = screen.GetDlgItemAs<QLabel>(IDC_RESET_PASS_FAIL_TEXT);
        ASSERT_NE(text, nullptr);
        EXPECT_FALSE(text->isHidden());
        EXPECT_EQ(text->text().toStdString(), c.text);
        const UINT other = c.picture == 3374 ? 3375 : 3374;
        EXPECT_EQ(std::count(pictures.begin(), pictures.end(), c.picture), 1);
        EXPECT_EQ(std::count(pictures.begin(), pictures.end(), other), 0);
        EXPECT_FALSE(screen.GetDlgItemAs<QLabel>(IDC_RESET_PASS_FAIL_PICTURE)->pixmap(Qt::ReturnByValue).isNull());
    }
}

// Logging mode 1 runs a single event: the Ambrel3's pass/fail checks are
// cleared when the screen opens on it or the user picks it, unless the
// options keep them for a single event (AllowSmartVekInTelemetry); the
// indicator says which.
TEST_F(ResetScreen, ASingleEventClearsThePassFailChecksUnlessTheOptionsKeepThem)
{
    CScopedStringTable passFailTexts{{{1632, "checks set"}, {1633, "no checks"}}};
    for (const int keep : {0, 1}) {
        for (const bool loaded : {true, false}) {
            SCOPED_TRACE(testing::Message() << "keep " << keep << (loaded ? " loaded" : " picked"));
            options.SetAllowSmartVekInTelemetry(keep);
            CLogger* logger = Logger(24, 4, 4);
            logger->GetCapabilities()->GetAttributes()->SetTriggerOptionA(1);
            logger->GetResetParameters()->GetSampleProfile()->SetSamplingMode(loaded ? 1 : 0);
            COvenPassFailParameters passFail;
            passFail.m_bValueTest = 1;
            passFail.m_bLevelTest = 1;
            passFail.m_bPeakTest = 1;
            CResetScreenAmbrel3 screen(nullptr, manager->GetCommsLink(), &passFail);
            screen.EnsureInitialised();
            auto* single = screen.GetDlgItemAs<QRadioButton>(IDC_RESET_MODE1);
            ASSERT_NE(single, nullptr);
            ASSERT_EQ(single->isChecked(), loaded);
            EXPECT_EQ(passFail.m_bValueTest + passFail.m_bLevelTest + passFail.m_bPeakTest, loaded && !keep ? 0 : 3);
            if (!loaded) {
                ASSERT_TRUE(single->isEnabled());
                single->click();
                EXPECT_EQ(passFail.m_bValueTest + passFail.m_bLevelTest + passFail.m_bPeakTest, keep ? 3 : 0);
            }
            EXPECT_EQ(screen.GetDlgItemAs<QLabel>(IDC_RESET_PASS_FAIL_TEXT)->text().toStdString(),
                      keep ? "checks set" : "no checks");
        }
    }
}

// The Ambrel3 and the Orbix2 run one event or several, the logger's first
// trigger option: the radios start from the logger's single-run flag and
// are stored back into it, with one event. Several
// events record in the logger only: the live mode goes (on the Ambrel3 the
// start at once too); the live mode brings back a single event.
TEST_F(ResetScreen, TheAmbrel3AndOrbix2ChooseOneEventOrSeveral)
{
    for (const int type : {24, 19}) {
        for (const int single : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "type " << type << " single " << single);
            // The Ambrel3's plan starts at once: several events start by hand.
            CLogger* logger = Logger(type, 4, type == 24 ? 0 : 4);
            CLoggerAttributes* attributes = logger->GetCapabilities()->GetAttributes();
            attributes->SetTriggerOptionA(single);
            // A plan recording in the logger at a radio rate: several events
            // bring it back to plain recording.
            logger->GetResetParameters()->GetSampleProfile()->SetSamplingMode(single ? 0 : 3);
            COvenPassFailParameters passFail;
            std::unique_ptr<CResetScreenDlg> screen = CreateResetScreen(nullptr, manager->GetCommsLink(), &passFail);
            ASSERT_NE(screen, nullptr);
            screen->EnsureInitialised();
            auto* one = screen->GetDlgItemAs<QRadioButton>(IDC_RESET_SINGLE_EVENT);
            auto* several = screen->GetDlgItemAs<QRadioButton>(IDC_RESET_SEVERAL_EVENTS_RADIO);
            auto* live = screen->GetDlgItemAs<QRadioButton>(IDC_RESET_MODE1);
            ASSERT_NE(one, nullptr);
            ASSERT_NE(several, nullptr);
            ASSERT_NE(live, nullptr);
            EXPECT_EQ(one->isChecked(), single != 0);
            EXPECT_EQ(several->isChecked(), single == 0);
            EXPECT_EQ(live->isEnabled(), single != 0);
            if (single) {
                live->click();
                EXPECT_TRUE(one->isChecked());
                EXPECT_FALSE(several->isEnabled()) << "a live run has one event";
                screen->GetDlgItemAs<QRadioButton>(IDC_RESET_MODE0)->click();
                ASSERT_TRUE(several->isEnabled());
                several->click();
            }
            EXPECT_FALSE(live->isEnabled());
            EXPECT_FALSE(live->isChecked());
            if (type == 24) {
                EXPECT_FALSE(screen->GetDlgItem(IDC_RESET_START_NOW)->isEnabled());
                EXPECT_TRUE(screen->GetDlgItemAs<QRadioButton>(IDC_RESET_START_MANUAL)->isChecked());
            }
            EXPECT_TRUE(screen->GetDlgItemAs<QRadioButton>(IDC_RESET_MODE0)->isChecked());
            attributes->SetTriggerOptionB(5);
            screen->OnOK();
            ASSERT_EQ(screen->GetEndCode(), IDOK);
            EXPECT_EQ(attributes->GetTriggerOptionA(), 0);
            EXPECT_EQ(attributes->GetSingleRunFlag(), 0);
            EXPECT_EQ(attributes->GetTriggerOptionB(), 1);
        }
    }
}

// An Ambrel3 without its battery pack records only while connected, in a
// single event: the event choice goes to one event, the pass/fail checks
// go with it and the connected mode is taken; a charge gives the modes
// back, and one event is what OK stores.
TEST_F(ResetScreen, AnAmbrel3WithoutItsPackTakesOneEventAndTheConnectedMode)
{
    CLogger* logger = Logger(24, 4, 4);
    logger->GetCapabilities()->GetAttributes()->SetSingleRunFlag(0);
    logger->GetCapabilities()->GetCommunicationCapabilities()->SetCanCommunicate(1);
    logger->GetResetParameters()->GetSampleProfile()->SetSamplingMode(0);
    COvenPassFailParameters passFail;
    passFail.m_bValueTest = 1;
    CResetScreenAmbrel3 screen(nullptr, manager->GetCommsLink(), &passFail);
    screen.EnsureInitialised();
    if (CMeterInputsManager* inputs = screen.GetMeterInputs())
        inputs->Stop(false);
    auto* one = screen.GetDlgItemAs<QRadioButton>(IDC_RESET_SINGLE_EVENT);
    auto* several = screen.GetDlgItemAs<QRadioButton>(IDC_RESET_SEVERAL_EVENTS_RADIO);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(several, nullptr);
    ASSERT_TRUE(several->isChecked());
    screen.OnStatusReport(Report(0, 3));
    EXPECT_TRUE(one->isChecked());
    EXPECT_FALSE(several->isEnabled());
    EXPECT_EQ(passFail.m_bValueTest, 0) << "a live run keeps no pass/fail checks";
    EXPECT_EQ(screen.GetLoggingMode(), 1);
    for (int id : {IDC_RESET_MODE0, IDC_RESET_MODE3})
        EXPECT_FALSE(screen.GetDlgItem(id)->isEnabled()) << id;
    screen.OnStatusReport(Report(60, 3));
    for (int id : {IDC_RESET_MODE0, IDC_RESET_MODE3})
        EXPECT_TRUE(screen.GetDlgItem(id)->isEnabled()) << id;
    screen.OnOK();
    ASSERT_EQ(screen.GetEndCode(), IDOK);
    EXPECT_EQ(logger->GetCapabilities()->GetAttributes()->GetTriggerOptionA(), 1) << "one event is programmed";
}

// The Ambrel screens: the type-11 screen keeps the probe profile and has
// no logging modes nor live readings; the Ambrel2 stores its check box as the manual-start
// flag, the Ambrel3 the options'; a start at a date loads and stores as a
// manual start; the Ambrel2's interval ladder turns at a second.
TEST_F(ResetScreen, TheAmbrelScreensKeepWhatTheirLoggersOffer)
{
    struct Case {
        int type;
        bool checkBox;
        unsigned manualReset;
    };
    options.SetManualResetUsePreviousParametersAmb3(1);
    const Case cases[] = {{11, false, 0}, {18, true, 1}, {18, false, 0}, {24, false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " box " << c.checkBox);
        CLogger* logger = Logger(c.type, 4, 3);
        logger->GetResetParameters()->GetProbeProfile()->GetProbe(1)->SetIntervalMask(0);
        const CProbeProfile before = *logger->GetResetParameters()->GetProbeProfile();
        logger->GetResetParameters()->SetManualReset(7);
        auto screen = Screen();
        EXPECT_EQ(!screen->GetDlgItem(IDC_RESET_MODE0)->isHidden(), c.type != 11);
        EXPECT_EQ(screen->GetMeterGrid() != nullptr, c.type != 11) << "the Ambrel2 and Ambrel3 show live readings";
        EXPECT_TRUE(screen->GetDlgItemAs<QRadioButton>(IDC_RESET_START_MANUAL)->isChecked()) << "a dated start";
        if (auto* box = screen->GetDlgItemAs<QCheckBox>(IDC_RESET_MANUAL_PREVIOUS))
            box->setChecked(c.checkBox);
        if (c.type == 18) {
            Type(*screen, IDC_RESET_INTERVAL, "1");
            Spin(*screen, +1);
            EXPECT_EQ(screen->GetSampleInterval(), 2000);
            Spin(*screen, -1);
            Spin(*screen, -1);
            EXPECT_EQ(screen->GetSampleInterval(), 900);
        }
        screen->OnOK();
        ASSERT_EQ(screen->GetEndCode(), IDOK);
        const CResetParameters* stored = logger->GetResetParameters();
        EXPECT_EQ(stored->GetTriggerProfile()->GetTriggerDefinitions(0)->GetTriggerQuantity(0)->GetTriggerType(), 4);
        EXPECT_EQ(stored->GetManualReset(), c.type == 11 ? 7u : c.manualReset);
        EXPECT_TRUE(*stored->GetProbeProfile() == before) << "the probe selection stays the logger's";
    }
}

// The Ambrel screens show the recording time the memory allows only where
// the options ask for it ("ShowAmbMemCalc").
TEST_F(ResetScreen, TheAmbrelScreensShowTheMemoryCalculationWhereTheOptionsAsk)
{
    for (const int type : {11, 18, 24}) {
        for (const int shown : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "type " << type << " shown " << shown);
            options.SetShowAmbMemCalc(shown);
            Logger(type, 4, 3);
            auto screen = Screen();
            for (const int id : {IDC_RESET_DURATION_TEXT, IDC_RESET_DURATION, IDC_RESET_DURATION_UNIT}) {
                const QWidget* control = screen->GetDlgItem(id);
                ASSERT_NE(control, nullptr) << id;
                EXPECT_EQ(!control->isHidden(), shown != 0) << id;
            }
        }
    }
    options.SetShowAmbMemCalc(0);
}

// The screens of the Vek21 and Quorlin families and the Nivo12 show the
// channels' live readings while they are open (the TVek21 in either
// layout), and every probe button is drawn in its probe's colour.
TEST_F(ResetScreen, TheRadioLoggersScreensShowTheLiveReadingsAndTheProbeColours)
{
    const CProbeColors* colours = options.GetProbeColors();
    for (const int type : {10, 15, 21, 22, 23, 25, 26}) {
        SCOPED_TRACE(type);
        Logger(type, 6);
        auto screen = Screen();
        EXPECT_NE(screen->GetMeterGrid(), nullptr);
        const CProbeButtonBank* bank = screen->GetProbeButtons();
        ASSERT_NE(bank, nullptr);
        ASSERT_GT(bank->GetButtonCount(), 0);
        for (int i = 0; i < bank->GetButtonCount(); ++i)
            EXPECT_EQ(bank->GetButton(i)->GetTextColour(), colours->GetProbeColour(i, -1)) << i;
    }
    Logger(15, 6);
    CResetScreenTVek21Dlg events(nullptr, manager->GetCommsLink(), IDD_RESET_SCREEN_TVEK21_EVENTS);
    events.EnsureInitialised();
    EXPECT_NE(events.GetMeterGrid(), nullptr);
}

// The Quorlin screens (but the VT5's) and the Nivo12's show above each
// probe button the picture of its probe's type, the Quorlin's large set and
// the Nivo12's small one, in a row of cells that leaves the buttons clear
// (also between two rows of buttons); a type without a picture leaves its
// cell empty. The other screens show no such row.
TEST_F(ResetScreen, TheProbeTypePicturesStandAboveTheProbeButtons)
{
    struct Case {
        int type;
        int probes;
        int pictureHeight;   // 0: no picture row
    };
    const Case cases[] = {{23, 4, 16}, {26, 14, 16}, {22, 4, 12}, {25, 4, 0}, {21, 4, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // K, J, a voltage input, and a type that has no picture.
        CLogger* logger = Logger(c.type, c.probes, 1, {0, 0, 5, 0});
        CProbeProfile* profile = logger->GetResetParameters()->GetProbeProfile();
        profile->GetProbe(1)->SetProbeType(9);
        profile->GetProbe(3)->SetProbeType(7);
        auto screen = Screen();
        const CProbeButtonBank* bank = screen->GetProbeButtons();
        ASSERT_NE(bank, nullptr);
        ASSERT_EQ(bank->GetButtonCount(), c.probes);
        if (c.pictureHeight == 0) {
            EXPECT_EQ(screen->GetProbeTypeCell(0), nullptr);
            continue;
        }
        const std::vector<QImage> pictures = probe_type_picture_checks::PicturesAboveButtons(
            *bank, c.probes, [&screen](int k) { return screen->GetProbeTypeCell(k); });
        for (int k : {0, 1, 2})
            EXPECT_EQ(pictures[static_cast<size_t>(k)].height(), c.pictureHeight) << k;
        EXPECT_NE(pictures[0], pictures[1]) << "K and J look alike";
        EXPECT_NE(pictures[0], pictures[2]) << "a thermocouple and a voltage input look alike";
        EXPECT_TRUE(pictures[3].isNull()) << "a type without a picture shows one";
    }
}

TEST_F(ResetScreen, Vek21FamilyScreensLayTheirProbesOutByPosition)
{
    struct Case {
        int probes;
        int rows;
        int perRow;
    };
    const Case cases[] = {{9, 2, 5}, {8, 2, 4}, {6, 1, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.probes);
        Logger(21, c.probes);
        auto screen = Screen();
        ASSERT_NE(dynamic_cast<CResetScreenTVek6Dlg*>(screen.get()), nullptr);
        ASSERT_NE(screen->GetProbeButtons(), nullptr);
        EXPECT_EQ(screen->GetProbeButtons()->GetButtonCount(), c.probes);
        EXPECT_EQ(screen->GetProbeButtons()->GetRowCount(), c.rows);
        EXPECT_EQ(screen->GetProbeButtons()->GetButtonsPerRow(), c.perRow);
        EXPECT_TRUE(screen->GetDlgItem(IDC_RESET_START_NOW)->isHidden());
    }
}

// The TVek21's switch ends the screen as OK does, with the close flag 0;
// the layout of several events opens with two events at least; the TVek6
// is always programmed for one event.
TEST_F(ResetScreen, TheTVek21SwitchesLayoutsAndTheTVek6KeepsOneEvent)
{
    CLogger* logger = Logger(15, 4, 1);
    logger->GetCapabilities()->GetAttributes()->SetTriggerOptionB(1);
    {
        auto screen = Screen();
        auto* tvek21 = dynamic_cast<CResetScreenTVek21Dlg*>(screen.get());
        ASSERT_NE(tvek21, nullptr);
        EXPECT_FALSE(tvek21->IsSeveralEventsLayout()) << "one event set up";
        auto* button = screen->GetDlgItemAs<QPushButton>(IDC_RESET_SWITCH_LAYOUT);
        ASSERT_NE(button, nullptr);
        button->click();
        EXPECT_EQ(screen->GetEndCode(), IDOK);
        EXPECT_EQ(tvek21->m_bCloseFlag, 0);
        EXPECT_EQ(logger->GetCapabilities()->GetAttributes()->GetTriggerOptionB(), 1);
    }
    {
        CResetScreenTVek21Dlg events(nullptr, manager->GetCommsLink(), IDD_RESET_SCREEN_TVEK21_EVENTS);
        events.EnsureInitialised();
        ASSERT_EQ(events.GetEvents().size(), 2u) << "one event opens as two";
        EXPECT_TRUE(events.GetDlgItem(IDC_RESET_DURATION)->isHidden());
        EXPECT_TRUE(events.GetDlgItem(IDC_RESET_REMOVE_EVENT)->isEnabled());
        EXPECT_TRUE(events.GetDlgItem(IDC_RESET_ADD_EVENT)->isEnabled());
        events.OnOK();
        EXPECT_EQ(events.GetEndCode(), IDOK);
        EXPECT_EQ(events.m_bCloseFlag, 1);
        EXPECT_EQ(logger->GetCapabilities()->GetAttributes()->GetTriggerOptionB(), 2);
        EXPECT_EQ(logger->GetResetParameters()->GetTriggerProfile()->GetTriggerDefinitions(0)->GetCount(), 2);
    }
    CLogger* tvek6 = Logger(21, 4, 1);
    tvek6->GetCapabilities()->GetAttributes()->SetTriggerOptionB(3);
    auto screen = Screen();
    screen->OnOK();
    ASSERT_EQ(screen->GetEndCode(), IDOK);
    EXPECT_EQ(tvek6->GetCapabilities()->GetAttributes()->GetSingleRunFlag(), 1);
    EXPECT_EQ(tvek6->GetCapabilities()->GetAttributes()->GetTriggerOptionB(), 1);
}

bool Checked(const CResetScreenDlg& screen, int id)
{
    const auto* radio = screen.GetDlgItemAs<QRadioButton>(id);
    return radio != nullptr && radio->isChecked();
}

// A press on the button of that index in a list of buttons.
void PressListButton(CButtonListCtrl* list, int index)
{
    ASSERT_NE(list, nullptr);
    ASSERT_GE(index, 0);
    const CRect button = list->ButtonRect(index);
    const QPoint centre((button.left + button.right) / 2, (button.top + button.bottom) / 2);
    QMouseEvent press(QEvent::MouseButtonPress, centre, list->mapToGlobal(centre), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(list, &press);
}

// A press on the event list's button of that index.
void ClickEvent(CResetScreenDlg& screen, int index)
{
    PressListButton(screen.GetEventList(), index);
}

// A press on a mode's button in the Quorlin screen's mode list.
void ClickMode(CResetScreenQuorlinDlg& screen, int mode)
{
    PressListButton(screen.GetModeList(), screen.GetModeIndex(mode));
}

bool ModeOn(const CResetScreenQuorlinDlg& screen, int mode)
{
    const CButtonListCtrl* list = screen.GetModeList();
    const int index = screen.GetModeIndex(mode);
    return list != nullptr && index >= 0 && list->GetItemState(index) != 0;
}

// A later event in the logger's plan: a rise above the level.
void AddRiseEvent(CLogger* logger, double level)
{
    CTriggerQuantity later;
    later.SetTriggerType(1);
    later.SetTriggerLevel(level);
    logger->GetResetParameters()->GetTriggerProfile()->GetTriggerDefinitions(0)->AddTriggerQuantity(later);
}

// A later event in the logger's plan: a delay after the event before.
void AddDelayedEvent(CLogger* logger, double milliseconds)
{
    CTriggerQuantity delayed;
    delayed.SetTriggerType(6);
    delayed.m_dDuration = milliseconds;
    logger->GetResetParameters()->GetTriggerProfile()->GetTriggerDefinitions(0)->AddTriggerQuantity(delayed);
}

// Two events programmed in the logging mode: each records its first
// probes (of four) at the interval, the others not.
void ProgramTwoEvents(CLogger* logger, long long interval, int recording, int mode)
{
    CSampleProfile programmed;
    for (int event = 0; event < 2; ++event) {
        CProbeSampleIntervals intervals;
        for (int p = 0; p < 4; ++p)
            intervals.AddInterval(CSampleInterval(CMilliseconds(p < recording ? interval : 0), 0, CMilliseconds(0)));
        programmed.AddProbeSampleIntervals(intervals);
    }
    programmed.SetSamplingMode(mode);
    logger->GetResetParameters()->SetSampleProfile(programmed);
}

// The event list's buttons are as wide as the language pack's number says,
// kept between 16 and 40 pixels; clicks land on them at that width.
TEST_F(ResetScreen, TheEventButtonsAreAsWideAsTheLanguagePackSays)
{
    UseUnitsFormatter();
    const struct
    {
        const char* text;
        int width;
    } cases[] = {{"30", 30}, {"8", 16}, {"55", 40}, {"none", 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CScopedStringTable width{{{1871, c.text}}};
        CLogger* logger = EventsLogger(23);
        AddDelayedEvent(logger, 600000.0);
        auto screen = std::make_unique<CResetScreenQuorlinDlg>(nullptr, manager->GetCommsLink());
        screen->m_bMultiEvent = 1;
        screen->EnsureInitialised();
        CButtonListCtrl* list = screen->GetEventList();
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->GetItemCount(), 2);
        EXPECT_EQ(list->ButtonRect(1).Width(), c.width);
        ClickEvent(*screen, 1);
        EXPECT_EQ(screen->GetCurrentEvent(), 1);
    }
}

// The screens of several events (TVek21, Quorlin) list their events: a
// click on one shows its start and interval for editing and keeps what the
// one shown held; a later event may start after a delay or on a combined
// condition set up in its own dialog, the first at once, by hand, at a time
// or on a level; a value refused keeps the event shown; OK programs every
// event as edited.
TEST_F(ResetScreen, TheEventsOfARunAreEditedOneByOneFromTheirList)
{
    CScopedStringTable tip{{{33220, "Click an event"}}};
    UseUnitsFormatter();
    for (const int type : {15, 23}) {
        SCOPED_TRACE(type);
        CLogger* logger = EventsLogger(type);
        AddDelayedEvent(logger, 600000.0);
        std::unique_ptr<CResetScreenDlg> screen;
        if (type == 15) {
            screen = std::make_unique<CResetScreenTVek21Dlg>(nullptr, manager->GetCommsLink(),
                                                             IDD_RESET_SCREEN_TVEK21_EVENTS);
        } else {
            auto quorlin = std::make_unique<CResetScreenQuorlinDlg>(nullptr, manager->GetCommsLink());
            quorlin->m_bMultiEvent = 1;
            screen = std::move(quorlin);
        }
        screen->EnsureInitialised();
        CButtonListCtrl* list = screen->GetEventList();
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->GetItemCount(), 2);
        EXPECT_EQ(list->toolTip(), QStringLiteral("Click an event")) << "the list says what a click on an event does";
        EXPECT_EQ(screen->GetCurrentEvent(), 0);
        // The first event: its level start as programmed; the starts of a
        // later event are there but not for it.
        EXPECT_TRUE(Checked(*screen, IDC_RESET_START_RISE));
        EXPECT_EQ(Text(*screen, IDC_RESET_START_RISE_LEVEL), units.FormatTemperature(200));
        EXPECT_FALSE(screen->GetDlgItem(IDC_RESET_START_DELAY)->isHidden());
        EXPECT_FALSE(screen->GetDlgItem(IDC_RESET_START_DELAY)->isEnabled());
        EXPECT_FALSE(screen->GetDlgItem(IDC_RESET_START_COMBINED)->isEnabled());

        Type(*screen, IDC_RESET_START_RISE_LEVEL, "150");
        ClickEvent(*screen, 1);
        ASSERT_EQ(screen->GetCurrentEvent(), 1);
        EXPECT_TRUE(Checked(*screen, IDC_RESET_START_DELAY)) << "the second starts ten minutes after the first";
        EXPECT_EQ(Text(*screen, IDC_RESET_START_DELAY_TIME), "600");
        EXPECT_FALSE(screen->GetDlgItem(IDC_RESET_START_MANUAL)->isEnabled());
        // Changed to a combined condition: a fall below 80 degrees 30 minutes
        // after the event before.
        Click(*screen, IDC_RESET_START_COMBINED);
        auto* setUp = screen->GetDlgItemAs<QPushButton>(IDC_RESET_COMBINED_SETUP);
        ASSERT_NE(setUp, nullptr);
        ASSERT_TRUE(setUp->isEnabled());
        {
            kalvix::ui::CScopedModalLoopHandler loop([](QDialog& dialog) {
                auto* combined = dynamic_cast<CSetupCombinedTriggerDlg*>(&dialog);
                if (combined == nullptr)
                    return IDCANCEL;
                combined->m_info = {kTriggerAfterDelay, 1800000.0, kTriggerFallBelow, 80.0};
                return IDOK;
            });
            setUp->click();
        }
        // Back to the first: it kept its new level; and the second its
        // combined start.
        ClickEvent(*screen, 0);
        EXPECT_EQ(Text(*screen, IDC_RESET_START_RISE_LEVEL), units.FormatTemperature(150));
        ClickEvent(*screen, 1);
        EXPECT_TRUE(Checked(*screen, IDC_RESET_START_COMBINED));
        // A level refused on the first keeps it shown.
        ClickEvent(*screen, 0);
        Type(*screen, IDC_RESET_START_RISE_LEVEL, "no level");
        shown.clear();
        ClickEvent(*screen, 1);
        EXPECT_EQ(screen->GetCurrentEvent(), 0);
        EXPECT_EQ(list->GetItemState(0), 1);
        EXPECT_EQ(shown.size(), 1u);
        Type(*screen, IDC_RESET_START_RISE_LEVEL, "150");
        // A third event comes with its button and goes with it.
        screen->GetDlgItemAs<QPushButton>(IDC_RESET_ADD_EVENT)->click();
        EXPECT_EQ(list->GetItemCount(), 3);
        ClickEvent(*screen, 2);
        screen->GetDlgItemAs<QPushButton>(IDC_RESET_REMOVE_EVENT)->click();
        EXPECT_EQ(list->GetItemCount(), 2);
        screen->OnOK();
        ASSERT_EQ(screen->GetEndCode(), IDOK);
        const CTriggerDefinitions* plan = logger->GetResetParameters()->GetTriggerProfile()->GetTriggerDefinitions(0);
        ASSERT_NE(plan, nullptr);
        ASSERT_EQ(plan->GetCount(), 2);
        EXPECT_EQ(plan->GetTriggerQuantity(0)->GetTriggerType(), 1);
        EXPECT_DOUBLE_EQ(plan->GetTriggerQuantity(0)->GetTriggerLevel(), 150.0);
        const CTriggerQuantity* second = plan->GetTriggerQuantity(1);
        EXPECT_EQ(second->GetTriggerType(), 7);
        EXPECT_EQ(second->m_nCombinationMask, 0x40 | 0x04) << "a delay and a fall";
        EXPECT_DOUBLE_EQ(second->m_dDuration, 1800000.0);
        EXPECT_DOUBLE_EQ(second->GetTriggerLevel(), 80.0);
    }
}

// Radio telemetry is offered (enabled) only to a logger that has it; the
// types that never have a radio do not show the choice at all.
TEST_F(ResetScreen, RadioTelemetryIsShownOnlyWhereTheLoggerTypeCanHaveIt)
{
    const struct
    {
        int type;
        bool radio;
        bool shown;
        bool enabled;
    } cases[] = {{16, true, true, true}, {16, false, true, false}, {21, true, false, false},
                 {17, false, false, false}, {15, false, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "type " << c.type << (c.radio ? " with" : " without") << " radio");
        CLogger* logger = Logger(c.type, 4, 1);
        logger->GetCapabilities()->GetCommunicationCapabilities()->SetTelemetrySupported(c.radio ? 1 : 0);
        auto screen = Screen();
        const QWidget* radio = screen->GetDlgItem(IDC_RESET_MODE2);
        ASSERT_NE(radio, nullptr);
        EXPECT_EQ(!radio->isHidden(), c.shown);
        EXPECT_EQ(radio->isEnabled(), c.enabled);
    }
}

// On the several-events screen of a logger from firmware 3.99 on, radio
// telemetry's least interval binds only where radio logging begins: with
// the radio module's settings attached the first event takes it and a
// later event keeps its faster interval; before 3.99 every event takes it.
TEST_F(ResetScreen, TheRadioLeastBindsOnlyTheFirstEventFromFirmware399)
{
    UseUnitsFormatter();
    CStringTable::Instance().Set(39865, "The first event is programmed at the radio's least interval: it cannot send "
                                        "its readings faster than that, however fast it records.");
    const struct
    {
        const char* name;
        int minor;
        bool laterKeepsItsInterval;
    } cases[] = {{"firmware 3.98", 98, false}, {"firmware 3.99", 99, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CLogger* logger = Logger(15, 4, 1);
        CLoggerAttributes* attributes = logger->GetCapabilities()->GetAttributes();
        attributes->SetFirmwareMajor(3);
        attributes->SetFirmwareMinor(c.minor);
        attributes->SetTriggerOptionB(2);
        logger->GetCapabilities()->GetCommunicationCapabilities()->SetTelemetrySupported(1);
        AddRiseEvent(logger, 250);
        ProgramTwoEvents(logger, 1000, 4, 2);
        CRax21 module;
        module.m_nByteSetting = 2;
        CResetScreenTVek21Dlg screen(nullptr, manager->GetCommsLink(), IDD_RESET_SCREEN_TVEK21_EVENTS);
        screen.m_pTelemetrySettings = &module;
        screen.EnsureInitialised();
        EXPECT_EQ(screen.IsRadioMinimumAtStartOnly(), c.laterKeepsItsInterval);
        ASSERT_EQ(screen.GetEvents().size(), 2u);
        ASSERT_TRUE(Checked(screen, IDC_RESET_MODE2));
        const long long least = screen.GetIntervalLimits().leastRadio;
        ASSERT_GT(least, 1000);
        // The first event is shown: the radio least binds it either way.
        EXPECT_TRUE(screen.IsRadioMinimumInForce());
        const QWidget* note = screen.GetDlgItem(IDC_RESET_MODE_MINIMUM_NOTE);
        const QWidget* picture = screen.GetDlgItem(IDC_RESET_MODE_MINIMUM_PICTURE);
        ASSERT_NE(note, nullptr);
        ASSERT_NE(picture, nullptr);
        // The first event records faster than the radio sends: it is noted,
        // with its picture, that it is programmed at the radio's least.
        EXPECT_FALSE(note->isHidden());
        EXPECT_FALSE(picture->isHidden());
        // Shown in a narrow screen the note is as high as its wrapped lines.
        screen.resize(220, screen.height());
        screen.show();
        QCoreApplication::processEvents();
        screen.ShowModeMinimumNote();
        EXPECT_GE(note->minimumHeight(), 2 * note->fontMetrics().height() + 7);
        ClickEvent(screen, 1);
        ASSERT_EQ(screen.GetCurrentEvent(), 1);
        EXPECT_EQ(screen.IsRadioMinimumInForce(), !c.laterKeepsItsInterval);
        EXPECT_TRUE(note->isHidden());
        EXPECT_TRUE(picture->isHidden());
        // The run's mode is chosen on its first event: a later one shows it
        // without offering a choice, and records in it.
        for (const int id : {IDC_RESET_MODE0, IDC_RESET_MODE1, IDC_RESET_MODE2})
            EXPECT_FALSE(screen.GetDlgItem(id)->isEnabled()) << id;
        EXPECT_EQ(screen.GetLoggingMode(), 2);
        ClickEvent(screen, 0);
        EXPECT_TRUE(screen.GetDlgItem(IDC_RESET_MODE0)->isEnabled());
        EXPECT_TRUE(screen.GetDlgItem(IDC_RESET_MODE2)->isEnabled());
        EXPECT_TRUE(note->isHidden()) << "the first event took the radio's least when it was left";
        ClickEvent(screen, 1);
        screen.OnOK();
        ASSERT_EQ(screen.GetEndCode(), IDOK);
        const CSampleProfile* stored = logger->GetResetParameters()->GetSampleProfile();
        ASSERT_EQ(stored->GetCount(), 2);
        EXPECT_EQ(stored->GetProbeSampleIntervals(0)->GetInterval(0)->GetInterval().GetMilliseconds(), least);
        EXPECT_EQ(stored->GetProbeSampleIntervals(1)->GetInterval(0)->GetInterval().GetMilliseconds(),
                  c.laterKeepsItsInterval ? 1000 : least);
    }
}

// The start on the external trigger input of a type-12 logger is offered
// where the options wire one ("UseExternalTrigger"); a run that starts on it records
// in the logger only, and is programmed with that start.
TEST_F(ResetScreen, TheExternalTriggerStartIsOfferedWhereTheOptionsWireIt)
{
    for (const int wired : {0, 1}) {
        SCOPED_TRACE(wired);
        options.SetUseExternalTrigger(wired);
        CLogger* logger = Logger(12, 4, 1);
        logger->GetCapabilities()->GetCommunicationCapabilities()->SetCanCommunicate(1);
        std::unique_ptr<CResetScreenDlg> screen = Screen();
        QWidget* external = screen->GetDlgItem(IDC_RESET_START_EXTERNAL);
        ASSERT_NE(external, nullptr);
        EXPECT_EQ(external->isHidden(), wired == 0);
        if (!wired)
            continue;
        Click(*screen, IDC_RESET_MODE1);
        ASSERT_TRUE(Checked(*screen, IDC_RESET_MODE1));
        Click(*screen, IDC_RESET_START_EXTERNAL);
        EXPECT_TRUE(Checked(*screen, IDC_RESET_MODE0));
        EXPECT_FALSE(screen->GetDlgItem(IDC_RESET_MODE1)->isEnabled());
        // Another start gives the live modes back.
        Click(*screen, IDC_RESET_START_MANUAL);
        EXPECT_TRUE(screen->GetDlgItem(IDC_RESET_MODE1)->isEnabled());
        Click(*screen, IDC_RESET_START_EXTERNAL);
        screen->OnOK();
        ASSERT_EQ(screen->GetEndCode(), IDOK);
        EXPECT_EQ(logger->GetResetParameters()->GetTriggerProfile()->GetTriggerDefinitions(0)->GetTriggerQuantity(0)
                      ->GetTriggerType(),
                  5);
        EXPECT_EQ(logger->GetResetParameters()->GetSampleProfile()->GetSamplingMode(), 0);
    }
    options.SetUseExternalTrigger(0);
}

TEST_F(ResetScreen, TheOrbix2ProgramsAllItsProbeSlotsAndItsDibHalvesTheDuration)
{
    CLogger* logger = Logger(19, 4, 3);
    logger->GetResetParameters()->GetProbeProfile()->GetProbe(2)->SetIntervalMask(0);
    {
        auto screen = Screen();
        // Without the options' time start the plan starts at once, kept
        // even when the screen is cancelled.
        EXPECT_TRUE(screen->GetDlgItemAs<QRadioButton>(IDC_RESET_START_NOW)->isChecked());
        EXPECT_EQ(logger->GetResetParameters()->GetTriggerProfile()->GetTriggerDefinitions(0)
                      ->GetTriggerQuantity(0)->GetTriggerType(), 0);
        screen->OnCancel();
    }
    std::vector<UINT> pictures;
    kalvix::ui::CScopedBitmapSource bitmaps([&pictures](UINT id, QImage& image) {
        pictures.push_back(id);
        image = QImage(4, 4, QImage::Format_RGB32);
        return true;
    });
    auto screen = Screen();
    // The logger's picture beside its check box.
    EXPECT_NE(std::find(pictures.begin(), pictures.end(), kResetOrbix2Picture), pictures.end());
    auto* picture = screen->GetDlgItemAs<QLabel>(IDC_RESET_ORBIX2_PICTURE);
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(picture->pixmap(Qt::ReturnByValue).isNull());
    Type(*screen, IDC_RESET_INTERVAL, "5");
    const long long eight = screen->GetShownDuration();
    screen->GetDlgItemAs<QCheckBox>(IDC_RESET_USE_DIB)->click();
    EXPECT_LT(screen->GetShownDuration(), eight * 6 / 10) << "16 channels fill the memory sooner";
    screen->OnOK();
    ASSERT_EQ(screen->GetEndCode(), IDOK);
    const CProbeProfile* stored = logger->GetResetParameters()->GetProbeProfile();
    ASSERT_EQ(stored->GetProbeCount(), 64);
    EXPECT_EQ(stored->CountEnabled(), 64);
    EXPECT_EQ(options.GetOrbix2UseDib(), 1);
}

// An Orbix2 that reports no thermocouple interfaces has no live readings
// and no temperature of its own to show; a hot logger is still refused.
TEST_F(ResetScreen, AnOrbix2WithoutInterfacesShowsNoReadingsButStillChecksItsHeat)
{
    options.SetMaxLoggerTemp(45.0);
    options.SetMaxLoggerTempDisableLoggerReset(1);
    Logger(19, 4, 1);
    auto screen = Screen();
    auto* orbix2 = dynamic_cast<CResetScreenMemvekOrbix2Dlg*>(screen.get());
    ASSERT_NE(orbix2, nullptr);
    EXPECT_EQ(orbix2->GetNumberOfTIs(), 0);
    EXPECT_EQ(screen->GetMeterGrid(), nullptr);
    if (CMeterInputsManager* inputs = screen->GetMeterInputs())
        inputs->Stop(false);
    screen->OnLoggerTemperature(50);
    EXPECT_TRUE(screen->GetDlgItem(IDC_RESET_LOGGER_TEMPERATURE)->isHidden());
    EXPECT_TRUE(screen->IsOverTemperatureShown());
    EXPECT_FALSE(screen->GetDlgItem(IDOK)->isEnabled());
}

TEST_F(ResetScreen, TheMultiVek21TakesOneToEightRuns)
{
    CLogger* logger = Logger(10, 4, 1);
    logger->GetCapabilities()->GetAttributes()->SetTriggerOptionB(1);
    auto screen = Screen();
    auto* multi = dynamic_cast<CResetScreenMultiVek21Dlg*>(screen.get());
    ASSERT_NE(multi, nullptr);
    auto* runs = screen->GetDlgItemAs<QLineEdit>(IDC_RESET_RUN_COUNT);
    ASSERT_NE(runs, nullptr);
    Type(*screen, IDC_RESET_RUN_COUNT, "12");
    EXPECT_EQ(multi->GetRunCount(), 8);
    EXPECT_EQ(runs->text(), QStringLiteral("8"));
    Type(*screen, IDC_RESET_RUN_COUNT, "0");
    EXPECT_EQ(multi->GetRunCount(), 8) << "0 is not taken";
    shown.clear();
    screen->OnOK();
    EXPECT_EQ(screen->GetEndCode(), 0) << "0 runs are refused";
    EXPECT_EQ(shown.size(), 1u);
    Type(*screen, IDC_RESET_RUN_COUNT, "3");
    screen->OnOK();
    ASSERT_EQ(screen->GetEndCode(), IDOK);
    const CLoggerAttributes* attributes = logger->GetCapabilities()->GetAttributes();
    EXPECT_EQ(attributes->GetTriggerOptionB(), 3);
    EXPECT_EQ(attributes->GetSingleRunFlag(), 0);
    EXPECT_EQ(logger->GetResetParameters()->GetSampleProfile()->GetCount(), 3);
    EXPECT_EQ(logger->GetResetParameters()->GetTriggerProfile()->GetTriggerDefinitions(0)->GetCount(), 3);
}

// The runs of a MultiVek21 share its memory: the duration shown is that of
// each run, and a humidity probe's one button fills the memory as its two
// channels.
TEST_F(ResetScreen, TheMultiVek21ShowsHowLongEachRunMayLast)
{
    long long plain = 0;
    for (const bool humidity : {false, true}) {
        SCOPED_TRACE(humidity);
        CLogger* logger = humidity ? Logger(10, 4, 1, {3, 0, 0, 0}) : Logger(10, 4, 1);
        logger->GetCapabilities()->GetAttributes()->SetTriggerOptionB(1);
        auto screen = Screen();
        ASSERT_NE(dynamic_cast<CResetScreenMultiVek21Dlg*>(screen.get()), nullptr);
        Type(*screen, IDC_RESET_INTERVAL, "2");
        const long long one = screen->GetShownDuration();
        ASSERT_GT(one, 0);
        if (humidity) {
            ASSERT_EQ(screen->GetProbeButtons()->GetButtonCount(), 3);
            EXPECT_EQ(one, plain) << "three buttons, four channels";
        } else {
            plain = one;
        }
        Type(*screen, IDC_RESET_RUN_COUNT, "4");
        EXPECT_NEAR(static_cast<double>(screen->GetShownDuration()), one / 4.0, 2000.0);
    }
}

// Typing a run count re-offers what several runs allow: more than one run
// leaves out the live modes and the start at once or at a date and time (a
// choice on them moving to the start by hand); back at one run they return.
TEST_F(ResetScreen, TheMultiVek21sRunCountDecidesTheModesAndStartsOffered)
{
    CLogger* logger = Logger(10, 4, 1);
    logger->GetCapabilities()->GetAttributes()->SetTriggerOptionB(1);
    auto screen = Screen();
    ASSERT_NE(dynamic_cast<CResetScreenMultiVek21Dlg*>(screen.get()), nullptr);
    const auto enabled = [&screen](int id) {
        const QWidget* control = screen->GetDlgItem(id);
        return control != nullptr && control->isEnabled();
    };
    auto* at = screen->GetDlgItemAs<QAbstractButton>(IDC_RESET_START_AT);
    ASSERT_NE(at, nullptr);
    const bool liveOffered = enabled(IDC_RESET_MODE1);
    at->click();
    ASSERT_TRUE(at->isChecked());
    Type(*screen, IDC_RESET_RUN_COUNT, "3");
    EXPECT_FALSE(enabled(IDC_RESET_MODE1));
    EXPECT_FALSE(enabled(IDC_RESET_START_AT));
    EXPECT_FALSE(enabled(IDC_RESET_START_DATE));
    EXPECT_FALSE(at->isChecked());
    EXPECT_TRUE(screen->GetDlgItemAs<QAbstractButton>(IDC_RESET_START_MANUAL)->isChecked());
    Type(*screen, IDC_RESET_RUN_COUNT, "1");
    EXPECT_TRUE(enabled(IDC_RESET_START_AT));
    EXPECT_EQ(enabled(IDC_RESET_MODE1), liveOffered);
}

TEST_F(ResetScreen, TheNivo12CountsTheProbesSelected)
{
    Logger(22, 6, 1, {0, 0, 5, 5, 6, 6});
    auto screen = Screen();
    ASSERT_NE(dynamic_cast<CResetScreenNivo12Dlg*>(screen.get()), nullptr);
    Type(*screen, IDC_RESET_INTERVAL, "2");
    const long long all = screen->GetShownDuration();
    for (int i = 2; i < 6; ++i)
        screen->GetProbeButtons()->GetButton(i)->SetState(CEnhancedButton::StateLatched);
    screen->OnProbeButtonNotify();
    EXPECT_GT(screen->GetShownDuration(), all) << "two probes of one kind record for longer";
}

// The Quorlin screens: several runs leave a Korb3 one interval list and
// give a VT5 ten; the VT5 offers no events; several runs wait for the
// battery pack; the switch ends the screen for the other layout.
TEST_F(ResetScreen, TheQuorlinScreensRunSeveralRunsAsTheirLoggersDo)
{
    struct Case {
        int type;
        int lists;
    };
    for (const Case& c : {Case{23, 1}, Case{25, 10}}) {
        SCOPED_TRACE(c.type);
        CLogger* logger = Logger(c.type, 4, 1);
        logger->GetCapabilities()->GetAttributes()->SetSingleRunFlag(1);
        CResetScreenQuorlinDlg screen(nullptr, manager->GetCommsLink());
        screen.m_bMultiEvent = 1;
        screen.EnsureInitialised();
        EXPECT_EQ(screen.GetModeIndex(IDC_RESET_MODE_EVENTS) >= 0, c.type != 25);
        ASSERT_NE(screen.GetModeList(), nullptr);
        EXPECT_EQ(screen.GetModeList()->GetItemCount(), c.type != 25 ? 3 : 2);
        ClickMode(screen, IDC_RESET_MODE_MULTI_RUN);
        EXPECT_EQ(screen.m_bMultiRun, 1);
        screen.OnOK();
        ASSERT_EQ(screen.GetEndCode(), IDOK);
        const CLoggerAttributes* attributes = logger->GetCapabilities()->GetAttributes();
        EXPECT_EQ(attributes->GetSingleRunFlag(), 0);
        EXPECT_EQ(attributes->GetTriggerOptionB(), 1);
        EXPECT_EQ(logger->GetResetParameters()->GetSampleProfile()->GetCount(), c.lists);
    }
    // Without its battery pack the VT5 keeps to one run.
    Logger(25, 4, 1);
    CResetScreenQuorlinDlg noPack(nullptr, manager->GetCommsLink());
    noPack.m_bMultiEvent = 1;
    noPack.EnsureInitialised();
    noPack.OnStatusReport(Report(0, 0));
    ClickMode(noPack, IDC_RESET_MODE_MULTI_RUN);
    EXPECT_EQ(noPack.m_bMultiRun, 0);
    EXPECT_FALSE(ModeOn(noPack, IDC_RESET_MODE_MULTI_RUN)) << "springs back";
    // The basic layout's switch.
    Logger(26, 4, 1);
    auto basic = Screen();
    auto* quorlin = dynamic_cast<CResetScreenQuorlinDlg*>(basic.get());
    ASSERT_NE(quorlin, nullptr);
    EXPECT_EQ(quorlin->GetModeList(), nullptr);
    basic->GetDlgItemAs<QPushButton>(IDC_RESET_SWITCH_LAYOUT)->click();
    EXPECT_EQ(basic->GetEndCode(), IDOK);
    EXPECT_EQ(quorlin->m_bCloseFlag, 0);
}

// The Quorlin screen's notes follow its modes: several runs of one set-up
// warn under the probes; several events put a note in place of the
// recording time, say every event records the probes chosen and, when
// readings are sent live, that they cover the first event only. The Korb
// loggers show their logging time from the status; the VT5 has no line.
TEST_F(ResetScreen, TheQuorlinNotesFollowTheModesAndTheStatus)
{
    const auto shown = [](CResetScreenDlg& screen, int id) {
        QWidget* control = screen.GetDlgItem(id);
        return control != nullptr && !control->isHidden();
    };
    CLogger* logger = Logger(23, 4, 1);
    logger->GetCapabilities()->GetAttributes()->SetSingleRunFlag(1);
    logger->GetCapabilities()->GetCommunicationCapabilities()->SetTelemetrySupported(1);
    CResetScreenQuorlinDlg screen(nullptr, manager->GetCommsLink());
    screen.m_bMultiEvent = 1;
    screen.EnsureInitialised();
    for (const int id : {IDC_RESET_MULTI_RUN_NOTE, IDC_RESET_EVENTS_DURATION_NOTE, IDC_RESET_SHARED_PROBES_NOTE,
                         IDC_RESET_EVENT_MODE_NOTE, IDC_RESET_STATUS_LINE})
        EXPECT_FALSE(shown(screen, id)) << id;
    EXPECT_TRUE(shown(screen, IDC_RESET_DURATION));

    ClickMode(screen, IDC_RESET_MODE_MULTI_RUN);
    EXPECT_TRUE(shown(screen, IDC_RESET_MULTI_RUN_NOTE));

    ClickMode(screen, IDC_RESET_MODE_EVENTS);
    EXPECT_FALSE(shown(screen, IDC_RESET_MULTI_RUN_NOTE)) << "the events say what repeats";
    EXPECT_TRUE(shown(screen, IDC_RESET_EVENTS_DURATION_NOTE));
    for (const int id : {IDC_RESET_DURATION_TEXT, IDC_RESET_DURATION, IDC_RESET_DURATION_UNIT})
        EXPECT_FALSE(shown(screen, id)) << id;
    EXPECT_TRUE(shown(screen, IDC_RESET_SHARED_PROBES_PICTURE));
    EXPECT_TRUE(shown(screen, IDC_RESET_SHARED_PROBES_NOTE));

    // Live readings by radio, then recording in the logger only.
    auto* radio = screen.GetDlgItemAs<QRadioButton>(IDC_RESET_MODE2);
    ASSERT_TRUE(radio != nullptr && !radio->isHidden() && radio->isEnabled());
    radio->click();
    EXPECT_TRUE(shown(screen, IDC_RESET_EVENT_MODE_NOTE));
    EXPECT_TRUE(shown(screen, IDC_RESET_EVENT_MODE_PICTURE));
    // The events whose readings are sent carry the radio mark: radio
    // chosen on the first goes to the whole run.
    ASSERT_NE(screen.GetEventList(), nullptr);
    EXPECT_EQ(screen.GetEventList()->GetItem(0)->mark, 1);
    EXPECT_EQ(screen.GetEventList()->GetItem(1)->mark, 1);
    screen.GetDlgItemAs<QRadioButton>(IDC_RESET_MODE0)->click();
    EXPECT_FALSE(shown(screen, IDC_RESET_EVENT_MODE_NOTE));
    EXPECT_EQ(screen.GetEventList()->GetItem(0)->mark, 0);
    EXPECT_EQ(screen.GetEventList()->GetItem(1)->mark, 0);

    // Back to one event: the recording time again, and the run note.
    ClickMode(screen, IDC_RESET_MODE_EVENTS);
    EXPECT_TRUE(shown(screen, IDC_RESET_DURATION));
    EXPECT_FALSE(shown(screen, IDC_RESET_EVENTS_DURATION_NOTE));
    EXPECT_FALSE(shown(screen, IDC_RESET_SHARED_PROBES_NOTE));
    EXPECT_TRUE(shown(screen, IDC_RESET_MULTI_RUN_NOTE));

    CVolatile status = Report(80, 0);
    status.SetRecordingTime(CMilliseconds(1, 2, 5, 0));
    screen.OnStatusReport(status);
    ASSERT_TRUE(shown(screen, IDC_RESET_STATUS_LINE));
    EXPECT_EQ(screen.GetDlgItemAs<QLabel>(IDC_RESET_STATUS_LINE)->text(), QStringLiteral("Logging time: 1:02:05"));

    Logger(25, 4, 1);
    CResetScreenQuorlinDlg vt5(nullptr, manager->GetCommsLink());
    vt5.EnsureInitialised();
    vt5.OnStatusReport(status);
    EXPECT_FALSE(shown(vt5, IDC_RESET_STATUS_LINE));
}

// The Quorlin screen stands in columns: its mode list, the event group,
// the run's settings and the stop condition. A group that is off is hidden
// and the screen fits what is shown; several runs change what is offered,
// not what is shown. The basic layout has no mode list and offers "more
// settings" on its switch.
TEST_F(ResetScreen, TheQuorlinScreenStandsInColumnsAndFitsWhatIsShown)
{
    CScopedStringTable captions{
        {{1867, "Runs"}, {1868, "More..."}, {2853, "Events"}, {2857, "Stop"}}};
    const auto shown = [](CResetScreenDlg& screen, int id) {
        QWidget* control = screen.GetDlgItem(id);
        return control != nullptr && control->isVisibleTo(&screen);
    };
    const auto left = [](CResetScreenDlg& screen, int id) {
        QWidget* control = screen.GetDlgItem(id);
        return control != nullptr ? control->mapTo(&screen, QPoint(0, 0)).x() : -1;
    };
    CLogger* logger = Logger(26, 4, 1);
    logger->GetCapabilities()->GetAttributes()->SetSingleRunFlag(1);
    {
        CResetScreenQuorlinDlg basic(nullptr, manager->GetCommsLink());
        basic.EnsureInitialised();
        EXPECT_EQ(basic.GetModeList(), nullptr);
        EXPECT_EQ(basic.GetDlgItemAs<QPushButton>(IDC_RESET_SWITCH_LAYOUT)->text(), QStringLiteral("More..."));
        for (const int id : {IDC_RESET_EVENT_GROUP, IDC_RESET_STOP_MANUAL, IDC_RESET_START_DELAY})
            EXPECT_FALSE(shown(basic, id)) << id;
    }
    CResetScreenQuorlinDlg screen(nullptr, manager->GetCommsLink());
    ShowSeveralEvents(screen);
    CButtonListCtrl* modes = screen.GetModeList();
    ASSERT_NE(modes, nullptr);
    ASSERT_EQ(modes->GetItemCount(), 3);
    EXPECT_STREQ(modes->GetItem(0)->caption, "Runs");
    EXPECT_STREQ(modes->GetItem(1)->caption, "Events");
    EXPECT_STREQ(modes->GetItem(2)->caption, "Stop");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(modes->GetItemState(i), 0) << "one run, one event, no stop";
    EXPECT_FALSE(shown(screen, IDC_RESET_EVENT_GROUP));
    EXPECT_FALSE(shown(screen, IDC_RESET_STOP_MANUAL));
    const QSize plain = screen.size();

    // The stop condition opens a column at the right, and the screen widens.
    ClickMode(screen, IDC_RESET_MODE_STOP);
    ASSERT_TRUE(shown(screen, IDC_RESET_STOP_MANUAL));
    EXPECT_GT(left(screen, IDC_RESET_STOP_MANUAL), left(screen, IDC_RESET_INTERVAL));
    EXPECT_GT(screen.width(), plain.width());
    const int withStop = screen.width();
    // Several runs leave the columns as they are.
    ClickMode(screen, IDC_RESET_MODE_MULTI_RUN);
    EXPECT_EQ(screen.width(), withStop);
    ClickMode(screen, IDC_RESET_MODE_MULTI_RUN);
    // The events stand left of the run's settings, right of the modes.
    ClickMode(screen, IDC_RESET_MODE_EVENTS);
    ASSERT_TRUE(shown(screen, IDC_RESET_EVENT_GROUP));
    ASSERT_TRUE(shown(screen, IDC_RESET_EVENT_LIST));
    EXPECT_LT(left(screen, IDC_RESET_EVENT_LIST), left(screen, IDC_RESET_INTERVAL));
    EXPECT_GT(left(screen, IDC_RESET_EVENT_LIST), left(screen, IDC_RESET_MODE_LIST));
    for (const int id : {IDC_RESET_ADD_EVENT, IDC_RESET_REMOVE_EVENT})
        EXPECT_TRUE(shown(screen, id)) << id;
    // Both off again: the screen is as narrow as before.
    ClickMode(screen, IDC_RESET_MODE_EVENTS);
    ClickMode(screen, IDC_RESET_MODE_STOP);
    EXPECT_FALSE(shown(screen, IDC_RESET_EVENT_GROUP));
    EXPECT_FALSE(shown(screen, IDC_RESET_STOP_MANUAL));
    EXPECT_EQ(screen.width(), plain.width());
    screen.OnCancel();
}

// A run of several events: the stop warning looks at every event, the one
// shown as its controls stand: a level an event starts on already meets a
// level stop, and the later events' delays reach a stop after a run time.
TEST_F(ResetScreen, TheStopWarningLooksAtEveryEvent)
{
    UseUnitsFormatter();
    CLogger* logger = EventsLogger(23);
    // The first event starts on a rise above 200 degrees, the second ten
    // minutes after it.
    AddDelayedEvent(logger, 600000.0);
    CResetScreenQuorlinDlg screen(nullptr, manager->GetCommsLink());
    screen.m_bMultiEvent = 1;
    screen.EnsureInitialised();
    ASSERT_TRUE(ModeOn(screen, IDC_RESET_MODE_EVENTS));
    if (!ModeOn(screen, IDC_RESET_MODE_STOP))
        ClickMode(screen, IDC_RESET_MODE_STOP);
    ASSERT_TRUE(screen.m_bStopTrigger);
    const auto warned = [&screen] { return !screen.GetDlgItem(IDC_RESET_STOP_WARNING)->isHidden(); };

    struct Case
    {
        const char* name;
        int stopRadio;
        int stopEdit;
        const char* value;
        bool warned;
    };
    const Case onFirst[] = {
        {"stop after 500 s: the second event starts after 600", IDC_RESET_STOP_AFTER, IDC_RESET_STOP_AFTER_TIME, "500",
         true},
        {"stop after 600 s", IDC_RESET_STOP_AFTER, IDC_RESET_STOP_AFTER_TIME, "600", true},
        {"stop after 700 s", IDC_RESET_STOP_AFTER, IDC_RESET_STOP_AFTER_TIME, "700", false},
        {"stop on a rise above 150: the first starts above 200", IDC_RESET_STOP_RISE, IDC_RESET_STOP_RISE_LEVEL, "150",
         true},
        {"stop on a rise above 250", IDC_RESET_STOP_RISE, IDC_RESET_STOP_RISE_LEVEL, "250", false},
        {"stop by hand", IDC_RESET_STOP_MANUAL, 0, nullptr, false},
    };
    for (const Case& c : onFirst) {
        SCOPED_TRACE(c.name);
        Click(screen, c.stopRadio);
        if (c.stopEdit != 0)
            Type(screen, c.stopEdit, c.value);
        EXPECT_EQ(warned(), c.warned);
    }

    // The second event shown: its delay as typed counts, and the first
    // event's level as it was kept.
    ClickEvent(screen, 1);
    ASSERT_EQ(screen.GetCurrentEvent(), 1);
    Click(screen, IDC_RESET_STOP_AFTER);
    Type(screen, IDC_RESET_STOP_AFTER_TIME, "900");
    EXPECT_FALSE(warned());
    Type(screen, IDC_RESET_START_DELAY_TIME, "1000");
    EXPECT_TRUE(warned()) << "the second event now starts after the stop";
    Click(screen, IDC_RESET_STOP_RISE);
    Type(screen, IDC_RESET_STOP_RISE_LEVEL, "180");
    EXPECT_TRUE(warned()) << "the first event's start meets it";
    // A later event that is no delay: the run time is no longer known.
    Click(screen, IDC_RESET_STOP_AFTER);
    Type(screen, IDC_RESET_STOP_AFTER_TIME, "60");
    EXPECT_TRUE(warned());
    Click(screen, IDC_RESET_START_RISE);
    EXPECT_FALSE(warned());
}

// The Quorlin's modes decide what its run offers: a logger that keeps
// several runs opens without the live modes or the starts at once and at a
// time, and a combined condition of a repeated run waits a delay rather
// than for a date; turning several events off goes back to the first
// event, shown with its own start.
TEST_F(ResetScreen, TheQuorlinModesDecideWhatTheRunOffersAndWhichEventIsShown)
{
    UseUnitsFormatter();
    CLogger* logger = Logger(23, 4, 1);
    CLoggerAttributes* attributes = logger->GetCapabilities()->GetAttributes();
    attributes->SetSingleRunFlag(0);
    attributes->SetTriggerOptionB(2);
    logger->GetCapabilities()->GetCommunicationCapabilities()->SetCanCommunicate(1);
    AddDelayedEvent(logger, 600000.0);
    CResetScreenQuorlinDlg screen(nullptr, manager->GetCommsLink());
    screen.m_bMultiEvent = 1;
    screen.EnsureInitialised();
    ASSERT_TRUE(ModeOn(screen, IDC_RESET_MODE_MULTI_RUN));
    ASSERT_TRUE(ModeOn(screen, IDC_RESET_MODE_EVENTS));
    for (const int id : {IDC_RESET_MODE1, IDC_RESET_START_NOW, IDC_RESET_START_AT})
        EXPECT_FALSE(screen.GetDlgItem(id)->isEnabled()) << id << " with several runs";

    // The second event's combined condition: no date while the run repeats.
    ClickEvent(screen, 1);
    ASSERT_EQ(screen.GetCurrentEvent(), 1);
    Click(screen, IDC_RESET_START_COMBINED);
    std::vector<int> datesAllowed;
    {
        kalvix::ui::CScopedModalLoopHandler loop([&datesAllowed](QDialog& dialog) {
            auto* combined = dynamic_cast<CSetupCombinedTriggerDlg*>(&dialog);
            if (combined == nullptr)
                return IDCANCEL;
            datesAllowed.push_back(combined->m_bDateAllowed);
            combined->m_info = {kTriggerAfterDelay, 60000.0, kTriggerRiseAbove, 90.0};
            return IDOK;
        });
        auto* setUp = screen.GetDlgItemAs<QPushButton>(IDC_RESET_COMBINED_SETUP);
        ASSERT_NE(setUp, nullptr);
        setUp->click();
        // One run again: the run's repeats are set on its first event.
        ClickMode(screen, IDC_RESET_MODE_MULTI_RUN);
        EXPECT_EQ(screen.GetCurrentEvent(), 0);
        EXPECT_EQ(screen.m_nProfiles, 1);
        for (const int id : {IDC_RESET_MODE1, IDC_RESET_START_NOW, IDC_RESET_START_AT})
            EXPECT_TRUE(screen.GetDlgItem(id)->isEnabled()) << id << " with one run";
        ClickEvent(screen, 1);
        EXPECT_TRUE(Checked(screen, IDC_RESET_START_COMBINED));
        setUp->click();
    }
    EXPECT_EQ(datesAllowed, (std::vector<int>{0, 1}));
    ASSERT_EQ(screen.GetEvents().size(), 2u);
    EXPECT_DOUBLE_EQ(screen.GetEvents()[1].m_combined.temperatureValue, 90.0);

    // Several events off while the second is shown: the first is shown
    // again, with its own start, and is the run's one start.
    ClickMode(screen, IDC_RESET_MODE_EVENTS);
    EXPECT_EQ(screen.GetCurrentEvent(), 0);
    EXPECT_EQ(screen.GetEventList()->GetItemState(0), 1);
    EXPECT_EQ(screen.GetEventList()->GetItemState(1), 0);
    EXPECT_TRUE(Checked(screen, IDC_RESET_START_RISE));
    EXPECT_EQ(Text(screen, IDC_RESET_START_RISE_LEVEL), units.FormatTemperature(200));
    EXPECT_TRUE(screen.GetDlgItem(IDC_RESET_START_MANUAL)->isEnabled());
    EXPECT_TRUE(screen.GetDlgItem(IDC_RESET_START_COMBINED)->isHidden());
    screen.OnOK();
    ASSERT_EQ(screen.GetEndCode(), IDOK);
    const CTriggerDefinitions* plan = logger->GetResetParameters()->GetTriggerProfile()->GetTriggerDefinitions(0);
    ASSERT_NE(plan, nullptr);
    ASSERT_EQ(plan->GetCount(), 1);
    EXPECT_EQ(plan->GetTriggerQuantity(0)->GetTriggerType(), 1);
    EXPECT_EQ(attributes->GetTriggerOptionB(), 1);
}

// Several runs take away the stop at a date and time (with its hint): a
// chosen one gives way to the stop by hand, or, where the options keep the
// stop button from the user, to the stop on a rise.
TEST_F(ResetScreen, SeveralRunsMoveAStopAtATimeToOneTheOptionsLeave)
{
    for (const int buttonsOff : {0, 1}) {
        SCOPED_TRACE(buttonsOff);
        options.SetDisableStartAndStopButtonsDuringRun(buttonsOff);
        CLogger* logger = Logger(26, 4, 1);
        logger->GetCapabilities()->GetAttributes()->SetSingleRunFlag(1);
        CResetScreenQuorlinDlg screen(nullptr, manager->GetCommsLink());
        ShowSeveralEvents(screen);
        ClickMode(screen, IDC_RESET_MODE_STOP);
        ASSERT_EQ(screen.GetDlgItem(IDC_RESET_STOP_MANUAL)->isEnabled(), buttonsOff == 0);
        Click(screen, IDC_RESET_STOP_AT);
        ASSERT_TRUE(Checked(screen, IDC_RESET_STOP_AT));
        EXPECT_TRUE(screen.GetDlgItem(IDC_RESET_STOP_TIME_HINT)->isEnabled());
        ClickMode(screen, IDC_RESET_MODE_MULTI_RUN);
        ASSERT_GT(screen.m_nProfiles, 1);
        EXPECT_FALSE(Checked(screen, IDC_RESET_STOP_AT));
        EXPECT_FALSE(screen.GetDlgItem(IDC_RESET_STOP_AT)->isEnabled());
        EXPECT_FALSE(screen.GetDlgItem(IDC_RESET_STOP_TIME_HINT)->isEnabled());
        EXPECT_FALSE(screen.GetDlgItem(IDC_RESET_START_TIME_HINT)->isEnabled());
        EXPECT_EQ(Checked(screen, IDC_RESET_STOP_MANUAL), buttonsOff == 0);
        EXPECT_EQ(Checked(screen, IDC_RESET_STOP_RISE), buttonsOff == 1);
        EXPECT_EQ(screen.GetDlgItem(IDC_RESET_STOP_RISE_LEVEL)->isEnabled(), buttonsOff == 1);
        screen.OnOK();
        ASSERT_EQ(screen.GetEndCode(), IDOK);
        const CTriggerDefinitions* plan =
            logger->GetResetParameters()->GetTriggerProfile()->GetTriggerDefinitions(0);
        ASSERT_NE(plan, nullptr);
        EXPECT_EQ(plan->GetEndTrigger()->GetTriggerType(), buttonsOff ? 1 : 4);
    }
}

// Several runs of several events persist like several runs of one: the
// logger is held to one event per reset only while several runs are off,
// and the screen opens again as it was left.
TEST_F(ResetScreen, TheQuorlinKeepsSeveralRunsOfSeveralEvents)
{
    for (const int multiRun : {1, 0}) {
        SCOPED_TRACE(multiRun);
        CLogger* logger = Logger(23, 4, 1);
        CLoggerAttributes* attributes = logger->GetCapabilities()->GetAttributes();
        attributes->SetSingleRunFlag(1);
        attributes->SetTriggerOptionB(2);
        AddDelayedEvent(logger, 600000.0);
        const auto open = [this] {
            auto screen = std::make_unique<CResetScreenQuorlinDlg>(nullptr, manager->GetCommsLink());
            screen->m_bMultiEvent = 1;
            screen->EnsureInitialised();
            return screen;
        };
        auto screen = open();
        ASSERT_TRUE(ModeOn(*screen, IDC_RESET_MODE_EVENTS));
        ASSERT_FALSE(ModeOn(*screen, IDC_RESET_MODE_MULTI_RUN));
        if (multiRun)
            ClickMode(*screen, IDC_RESET_MODE_MULTI_RUN);
        ASSERT_EQ(screen->m_bMultiRun, multiRun);
        screen->OnOK();
        ASSERT_EQ(screen->GetEndCode(), IDOK);
        EXPECT_EQ(attributes->GetSingleRunFlag(), multiRun ? 0 : 1);
        EXPECT_EQ(attributes->GetTriggerOptionB(), 2);

        auto again = open();
        EXPECT_TRUE(ModeOn(*again, IDC_RESET_MODE_EVENTS));
        EXPECT_EQ(ModeOn(*again, IDC_RESET_MODE_MULTI_RUN), multiRun != 0);
        EXPECT_EQ(again->m_nProfiles, multiRun ? 10 : 1);
    }
}

// A press and release on a probe button, as a user clicks it.
void ClickProbe(CResetScreenDlg& screen, int index)
{
    ASSERT_NE(screen.GetProbeButtons(), nullptr);
    CEnhancedButton* button = screen.GetProbeButtons()->GetButton(index);
    ASSERT_NE(button, nullptr);
    const QPoint centre(button->width() / 2, button->height() / 2);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, centre, button->mapToGlobal(centre), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(button, &event);
    }
}

// Each event of a Quorlin run records probes of its own: the buttons show
// those of the event shown, the note that every event records the same
// probes only holds while they do, and OK programs each event's interval
// list for its own probes.
TEST_F(ResetScreen, EachQuorlinEventRecordsItsOwnProbes)
{
    const auto shown = [](CResetScreenDlg& screen, int id) {
        QWidget* control = screen.GetDlgItem(id);
        return control != nullptr && control->isVisibleTo(&screen);
    };
    CLogger* logger = EventsLogger(23);
    {
        // The second event records the first two probes only.
        SetProbeEventMasks(logger, {3, 3, 1, 1});
        AddRiseEvent(logger, 250);
    }
    CResetScreenQuorlinDlg screen(nullptr, manager->GetCommsLink());
    ShowSeveralEvents(screen);
    ASSERT_TRUE(screen.m_bSeveralEvents);
    EXPECT_EQ(screen.CountSelectedProbes(), 4);
    EXPECT_FALSE(shown(screen, IDC_RESET_SHARED_PROBES_NOTE)) << "the events record different probes";
    ClickEvent(screen, 1);
    ASSERT_EQ(screen.GetCurrentEvent(), 1);
    EXPECT_EQ(screen.CountSelectedProbes(), 2);
    // The third probe joins the second event.
    ClickProbe(screen, 2);
    EXPECT_EQ(screen.CountSelectedProbes(), 3);
    ClickEvent(screen, 0);
    EXPECT_EQ(screen.CountSelectedProbes(), 4);
    ClickEvent(screen, 1);
    EXPECT_EQ(screen.CountSelectedProbes(), 3);
    // The fourth too: every event records every probe.
    ClickProbe(screen, 3);
    EXPECT_TRUE(shown(screen, IDC_RESET_SHARED_PROBES_NOTE));
    ClickProbe(screen, 3);
    EXPECT_FALSE(shown(screen, IDC_RESET_SHARED_PROBES_NOTE));
    screen.OnOK();
    ASSERT_EQ(screen.GetEndCode(), IDOK);
    const CProbeProfile* stored = logger->GetResetParameters()->GetProbeProfile();
    ASSERT_EQ(stored->GetProbeCount(), 4);
    const int masks[] = {3, 3, 3, 1};
    for (int p = 0; p < 4; ++p)
        EXPECT_EQ(stored->GetProbe(p)->GetIntervalMask(), masks[p]) << "probe " << p + 1;
    const CSampleProfile* samples = logger->GetResetParameters()->GetSampleProfile();
    ASSERT_EQ(samples->GetCount(), 2);
    EXPECT_GT(samples->GetProbeSampleIntervals(1)->GetInterval(2)->GetInterval().GetMilliseconds(), 0);
    EXPECT_EQ(samples->GetProbeSampleIntervals(1)->GetInterval(3)->GetInterval().GetMilliseconds(), 0);
    EXPECT_GT(samples->GetProbeSampleIntervals(0)->GetInterval(3)->GetInterval().GetMilliseconds(), 0);
}

// Remove takes away the event shown, not the last one: the event after it
// is shown in its place with its own start and probes, and OK programs the
// events left in their order. An event added to a run on radio telemetry
// is marked as such in the list.
TEST_F(ResetScreen, RemoveTakesTheEventShownAndAddedEventsAreMarked)
{
    UseUnitsFormatter();
    CLogger* logger = Logger(23, 4, 1);
    logger->GetCapabilities()->GetAttributes()->SetTriggerOptionB(3);
    {
        // Three events: every probe, the first two, the first three.
        SetProbeEventMasks(logger, {7, 7, 5, 1});
        AddRiseEvent(logger, 250);
        AddRiseEvent(logger, 300);
    }
    {
        CResetScreenQuorlinDlg screen(nullptr, manager->GetCommsLink());
        ShowSeveralEvents(screen);
        ASSERT_TRUE(screen.m_bSeveralEvents);
        CButtonListCtrl* list = screen.GetEventList();
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->GetItemCount(), 3);
        ClickEvent(screen, 1);
        ASSERT_EQ(screen.GetCurrentEvent(), 1);
        EXPECT_EQ(Text(screen, IDC_RESET_START_RISE_LEVEL), units.FormatTemperature(250));
        EXPECT_EQ(screen.CountSelectedProbes(), 2);
        screen.GetDlgItemAs<QPushButton>(IDC_RESET_REMOVE_EVENT)->click();
        ASSERT_EQ(list->GetItemCount(), 2);
        EXPECT_EQ(screen.GetCurrentEvent(), 1);
        EXPECT_EQ(list->GetItemState(1), 1) << "the list selects the event shown";
        EXPECT_EQ(Text(screen, IDC_RESET_START_RISE_LEVEL), units.FormatTemperature(300)) << "the third moved up";
        EXPECT_EQ(screen.CountSelectedProbes(), 3);
        // The last one removed: the one before is shown.
        screen.GetDlgItemAs<QPushButton>(IDC_RESET_ADD_EVENT)->click();
        ClickEvent(screen, 2);
        screen.GetDlgItemAs<QPushButton>(IDC_RESET_REMOVE_EVENT)->click();
        ASSERT_EQ(list->GetItemCount(), 2);
        EXPECT_EQ(screen.GetCurrentEvent(), 1);
        EXPECT_EQ(Text(screen, IDC_RESET_START_RISE_LEVEL), units.FormatTemperature(300));
        screen.OnOK();
        ASSERT_EQ(screen.GetEndCode(), IDOK);
    }
    const CTriggerDefinitions* plan = logger->GetResetParameters()->GetTriggerProfile()->GetTriggerDefinitions(0);
    ASSERT_NE(plan, nullptr);
    ASSERT_EQ(plan->GetCount(), 2);
    EXPECT_DOUBLE_EQ(plan->GetTriggerQuantity(1)->GetTriggerLevel(), 300.0);
    const CProbeProfile* stored = logger->GetResetParameters()->GetProbeProfile();
    const int masks[] = {3, 3, 3, 1};
    for (int p = 0; p < 4; ++p)
        EXPECT_EQ(stored->GetProbe(p)->GetIntervalMask(), masks[p]) << "probe " << p + 1;

    // A run on radio telemetry: the event added records on radio too.
    logger = EventsLogger(23);
    logger->GetCapabilities()->GetCommunicationCapabilities()->SetTelemetrySupported(1);
    AddRiseEvent(logger, 250);
    ProgramTwoEvents(logger, 3000, 4, 2);
    CResetScreenQuorlinDlg screen(nullptr, manager->GetCommsLink());
    ShowSeveralEvents(screen);
    ASSERT_TRUE(Checked(screen, IDC_RESET_MODE2));
    screen.GetDlgItemAs<QPushButton>(IDC_RESET_ADD_EVENT)->click();
    const SButtonListCtrlItem* added = screen.GetEventList()->GetItem(2);
    ASSERT_NE(added, nullptr);
    EXPECT_NE(added->mark, 0);
}

// A Quorlin run on radio telemetry whose second event records in the logger
// only: the third, back on radio, is held to the radio's least for its own
// two probes (3 s with two slots), not for the four the first event shown
// records (4 s).
TEST_F(ResetScreen, RadioLoggingBeginningOnALaterEventTakesTheLeastForItsOwnProbes)
{
    options.SetAllowFasterRax21NarrowBandSampleIntervals(1);
    CLogger* logger = Logger(23, 4, 1);
    logger->GetCapabilities()->GetAttributes()->SetTriggerOptionB(3);
    logger->GetCapabilities()->GetCommunicationCapabilities()->SetTelemetrySupported(1);
    AddRiseEvent(logger, 250);
    AddRiseEvent(logger, 300);
    CTriggerDefinitions* plan = logger->GetResetParameters()->GetTriggerProfile()->GetTriggerDefinitions(0);
    plan->GetTriggerQuantity(1)->m_nReserved = 1;
    const std::vector<unsigned> masks{7, 7, 3, 3};
    SetProbeEventMasks(logger, masks);
    CSampleProfile programmed;
    const long long intervals[] = {4000, 3000, 3000};
    for (int event = 0; event < 3; ++event) {
        CProbeSampleIntervals list;
        for (int p = 0; p < 4; ++p)
            list.AddInterval(CSampleInterval(CMilliseconds((masks[p] >> event) & 1 ? intervals[event] : 0), event,
                                             CMilliseconds(0)));
        programmed.AddProbeSampleIntervals(list);
    }
    programmed.SetSamplingMode(2);
    logger->GetResetParameters()->SetSampleProfile(programmed);
    CRax21 module;
    module.m_nByteSetting = 2;
    {
        CResetScreenQuorlinDlg screen(nullptr, manager->GetCommsLink());
        screen.m_bMultiEvent = 1;
        screen.m_pTelemetrySettings = &module;
        screen.EnsureInitialised();
        screen.show();
        ASSERT_EQ(screen.GetEvents().size(), 3u);
        ASSERT_EQ(screen.CountSelectedProbes(), 4);
        ASSERT_TRUE(Checked(screen, IDC_RESET_MODE2));
        ASSERT_EQ(screen.GetIntervalLimits().leastRadio, 4000);
        screen.OnOK();
        ASSERT_EQ(screen.GetEndCode(), IDOK);
    }
    const CSampleProfile* samples = logger->GetResetParameters()->GetSampleProfile();
    ASSERT_EQ(samples->GetCount(), 3);
    for (int event = 0; event < 3; ++event)
        EXPECT_EQ(samples->GetProbeSampleIntervals(event)->GetInterval(0)->GetInterval().GetMilliseconds(),
                  intervals[event])
            << "event " << event + 1;
}

// Each event of a Quorlin run records in a logging mode of its own: a run
// that starts on radio telemetry may go on recording in the logger only.
// The list marks the events on radio, OK programs the run's mode from the
// first event and marks the later event that leaves radio (its interval
// is not held to the radio's least), and the screen opened again on what
// was programmed shows each event in its mode. Only what the logger can
// keep is chosen: radio, a live mode or the first event in the logger only
// go to every event.
TEST_F(ResetScreen, EachQuorlinEventRecordsInItsOwnLoggingMode)
{
    const auto marked = [](CResetScreenDlg& screen, int event) {
        const SButtonListCtrlItem* item = screen.GetEventList()->GetItem(event);
        return item != nullptr && item->mark != 0;
    };
    CLogger* logger = EventsLogger(23);
    logger->GetCapabilities()->GetCommunicationCapabilities()->SetTelemetrySupported(1);
    AddRiseEvent(logger, 250);
    ProgramTwoEvents(logger, 3000, 4, 2);
    long long fast = 0;
    {
        CResetScreenQuorlinDlg screen(nullptr, manager->GetCommsLink());
        ShowSeveralEvents(screen);
        ASSERT_TRUE(screen.m_bSeveralEvents);
        ASSERT_NE(screen.GetEventList(), nullptr);
        EXPECT_TRUE(Checked(screen, IDC_RESET_MODE2)) << "the run starts on radio";
        EXPECT_TRUE(marked(screen, 0));
        EXPECT_TRUE(marked(screen, 1));
        ClickEvent(screen, 1);
        ASSERT_EQ(screen.GetCurrentEvent(), 1);
        EXPECT_TRUE(Checked(screen, IDC_RESET_MODE2));
        ASSERT_TRUE(screen.GetDlgItem(IDC_RESET_MODE0)->isEnabled()) << "a later event chooses its mode";
        Click(screen, IDC_RESET_MODE0);
        EXPECT_TRUE(marked(screen, 0));
        EXPECT_FALSE(marked(screen, 1)) << "the second records in the logger only";
        // Faster than radio telemetry sends, as the logger alone may.
        const SSampleIntervalLimits& limits = screen.GetIntervalLimits();
        fast = std::max(limits.least, limits.leastRadio / 2);
        ASSERT_LT(fast, limits.leastRadio);
        Type(screen, IDC_RESET_INTERVAL, FormatResetInterval(fast).str().c_str());
        // The first event kept its own mode.
        ClickEvent(screen, 0);
        EXPECT_TRUE(Checked(screen, IDC_RESET_MODE2));
        EXPECT_FALSE(Checked(screen, IDC_RESET_MODE0));
        ClickEvent(screen, 1);
        EXPECT_TRUE(Checked(screen, IDC_RESET_MODE0));
        screen.OnOK();
        ASSERT_EQ(screen.GetEndCode(), IDOK);
        EXPECT_EQ(screen.m_bRadioAfterReset, 1) << "radio telemetry follows the reset";
    }
    const CSampleProfile* samples = logger->GetResetParameters()->GetSampleProfile();
    EXPECT_EQ(samples->GetSamplingMode(), 2);
    ASSERT_EQ(samples->GetCount(), 2);
    EXPECT_EQ(samples->GetProbeSampleIntervals(0)->GetInterval(0)->GetInterval().GetMilliseconds(), 3000);
    EXPECT_EQ(samples->GetProbeSampleIntervals(1)->GetInterval(0)->GetInterval().GetMilliseconds(), fast);
    const CTriggerDefinitions* plan = logger->GetResetParameters()->GetTriggerProfile()->GetTriggerDefinitions(0);
    ASSERT_NE(plan, nullptr);
    ASSERT_EQ(plan->GetCount(), 2);
    EXPECT_EQ(plan->GetTriggerQuantity(0)->m_nReserved, 0);
    EXPECT_NE(plan->GetTriggerQuantity(1)->m_nReserved, 0) << "the second event leaves radio";
    EXPECT_EQ(logger->GetCapabilities()->GetAttributes()->GetTriggerOptionB(), 2);

    // Opened again on what was programmed.
    CResetScreenQuorlinDlg again(nullptr, manager->GetCommsLink());
    again.m_bMultiEvent = 1;
    again.EnsureInitialised();
    again.show();
    ASSERT_EQ(again.GetEvents().size(), 2u);
    EXPECT_EQ(again.GetEvents()[0].m_nLoggingMode, 2u);
    EXPECT_EQ(again.GetEvents()[1].m_nLoggingMode, 0u);
    EXPECT_TRUE(Checked(again, IDC_RESET_MODE2));
    EXPECT_FALSE(marked(again, 1));
    ClickEvent(again, 1);
    ASSERT_EQ(again.GetCurrentEvent(), 1);
    EXPECT_TRUE(Checked(again, IDC_RESET_MODE0));
    EXPECT_EQ(Text(again, IDC_RESET_INTERVAL), std::string(FormatResetInterval(fast)));
    // The first in the logger only takes the run with it; radio on a later
    // event does too, as the logger cannot start radio after the first.
    ClickEvent(again, 0);
    Click(again, IDC_RESET_MODE0);
    EXPECT_FALSE(marked(again, 0));
    ClickEvent(again, 1);
    EXPECT_TRUE(Checked(again, IDC_RESET_MODE0));
    Click(again, IDC_RESET_MODE2);
    EXPECT_TRUE(marked(again, 0));
    EXPECT_TRUE(marked(again, 1));
    ClickEvent(again, 0);
    EXPECT_TRUE(Checked(again, IDC_RESET_MODE2));
    // Radio for both: no event leaves it.
    again.OnOK();
    ASSERT_EQ(again.GetEndCode(), IDOK);
    plan = logger->GetResetParameters()->GetTriggerProfile()->GetTriggerDefinitions(0);
    ASSERT_EQ(plan->GetCount(), 2);
    EXPECT_EQ(plan->GetTriggerQuantity(1)->m_nReserved, 0);
    EXPECT_GE(logger->GetResetParameters()->GetSampleProfile()->GetProbeSampleIntervals(1)->GetInterval(0)
                  ->GetInterval().GetMilliseconds(),
              again.GetIntervalLimits().leastRadio)
        << "back on radio, the event records no faster than radio sends";
}

// The Quorlin's probe buttons stand in one row up to twelve (nine on the
// VT5), else in two; the TVek21's and Korb's radio least follows the
// battery the logger reports (a logger on mains power sends slower).
TEST_F(ResetScreen, TheProbeRowsAndTheRadioLeastFollowTheLogger)
{
    const struct
    {
        int type;
        int probes;
        int rows;
        int perRow;
    } rows[] = {{23, 12, 1, 12}, {23, 14, 2, 7}, {25, 9, 1, 9}, {25, 10, 2, 5}};
    for (const auto& c : rows) {
        SCOPED_TRACE(::testing::Message() << "type " << c.type << ", " << c.probes << " probes");
        Logger(c.type, c.probes, 1);
        CResetScreenQuorlinDlg screen(nullptr, manager->GetCommsLink());
        screen.EnsureInitialised();
        ASSERT_NE(screen.GetProbeButtons(), nullptr);
        EXPECT_EQ(screen.GetProbeButtons()->GetButtonCount(), c.probes);
        EXPECT_EQ(screen.GetProbeButtons()->GetRowCount(), c.rows);
        EXPECT_EQ(screen.GetProbeButtons()->GetButtonsPerRow(), c.perRow);
    }
    for (const int type : {15, 23}) {
        SCOPED_TRACE(type);
        CLogger* logger = Logger(type, 4, 1);
        logger->GetCapabilities()->GetCommunicationCapabilities()->SetTelemetrySupported(1);
        auto screen = Screen();
        EXPECT_EQ(screen->GetIntervalLimits().leastRadio, 2000);
        screen->OnStatusReport(Report(80, 15));
        EXPECT_EQ(screen->GetIntervalLimits().leastRadio, 3000);
        screen->OnStatusReport(Report(80, 1));
        EXPECT_EQ(screen->GetIntervalLimits().leastRadio, 2000);
    }
}

// A probe chosen on a screen of several events brings the other events
// along: on the TVek21 with its radio module's settings they record no
// faster than radio telemetry sends for the probes now chosen (from
// firmware 3.99 that binds only the first event); on the Quorlin the
// events of the mode shown record no faster than the new least interval.
TEST_F(ResetScreen, AProbeChosenBringsTheOtherEventsIntervalsAlong)
{
    UseUnitsFormatter();
    const struct
    {
        const char* name;
        int type;
        int minor;
        int recording;
        long long interval;
        long long raised;
    } cases[] = {{"TVek21 before firmware 3.99", 15, 98, 2, 3000, 4000},
                 {"TVek21 from firmware 3.99", 15, 99, 2, 3000, 3000},
                 {"Korb3", 23, 0, 3, 100, 200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CLogger* logger = Logger(c.type, 4, 1);
        CLoggerAttributes* attributes = logger->GetCapabilities()->GetAttributes();
        attributes->SetFirmwareMajor(3);
        attributes->SetFirmwareMinor(c.minor);
        attributes->SetTriggerOptionB(2);
        logger->GetCapabilities()->GetCommunicationCapabilities()->SetTelemetrySupported(1);
        // Some of the four probes record, at the event's interval.
        CProbeProfile probes = *logger->GetResetParameters()->GetProbeProfile();
        for (int p = c.recording; p < 4; ++p)
            probes.GetProbe(p)->SetIntervalMask(0);
        logger->GetResetParameters()->SetProbeProfile(probes);
        AddRiseEvent(logger, 250);
        ProgramTwoEvents(logger, c.interval, c.recording, c.type == 15 ? 2 : 0);
        CRax21 module;
        module.m_nByteSetting = 2;
        std::unique_ptr<CResetScreenDlg> screen;
        if (c.type == 15) {
            auto tvek21 = std::make_unique<CResetScreenTVek21Dlg>(nullptr, manager->GetCommsLink(),
                                                                  IDD_RESET_SCREEN_TVEK21_EVENTS);
            tvek21->m_pTelemetrySettings = &module;
            screen = std::move(tvek21);
        } else {
            auto quorlin = std::make_unique<CResetScreenQuorlinDlg>(nullptr, manager->GetCommsLink());
            quorlin->m_bMultiEvent = 1;
            screen = std::move(quorlin);
        }
        screen->EnsureInitialised();
        screen->show();
        ASSERT_EQ(screen->GetEvents().size(), 2u);
        ASSERT_EQ(screen->CountSelectedProbes(), c.recording);
        ASSERT_EQ(screen->GetEvents()[1].m_interval, c.interval) << "as programmed";
        ClickProbe(*screen, c.recording);
        ASSERT_EQ(screen->CountSelectedProbes(), c.recording + 1);
        EXPECT_EQ(screen->GetEvents()[1].m_interval, c.raised);
        ClickEvent(*screen, 1);
        ASSERT_EQ(screen->GetCurrentEvent(), 1);
        EXPECT_EQ(Text(*screen, IDC_RESET_INTERVAL), std::string(FormatResetInterval(c.raised)));
        screen->OnCancel();
    }
}

// The words of both screens come from the language pack: a pack with other
// words shows those on every caption, group title and note, and the English
// pack holds each of them.
TEST_F(ResetScreen, TheScreensWordsComeFromTheLanguagePack)
{
    struct SWords {
        int control;
        UINT text;
    };
    const SWords base[] = {
        {IDOK, IDS_RESET_OK},
        {IDCANCEL, IDS_RESET_CANCEL},
        {IDC_RESET_HELP, IDS_RESET_HELP},
        {IDC_RESET_MODE0, IDS_RESET_MODE0},
        {IDC_RESET_MODE1, IDS_RESET_MODE1},
        {IDC_RESET_MODE2, IDS_RESET_MODE2},
        {IDC_RESET_MODE3, IDS_RESET_MODE3},
        {IDC_RESET_START_NOW, IDS_RESET_START_NOW},
        {IDC_RESET_START_MANUAL, IDS_RESET_MANUALLY},
        {IDC_RESET_START_COMBINED, IDS_RESET_COMBINED},
        {IDC_RESET_START_EXTERNAL, IDS_RESET_EXTERNAL},
        {IDC_RESET_COMBINED_SETUP, IDS_RESET_SET_UP},
        {IDC_RESET_STOP_MANUAL, IDS_RESET_MANUALLY},
        {IDC_RESET_STOP_WARNING, IDS_RESET_STOP_AT_START},
    };
    const SWords quorlin[] = {
        {IDC_RESET_SWITCH_LAYOUT, IDS_RESET_BASIC_SETTINGS},
        {IDC_RESET_ADD_EVENT, IDS_RESET_ADD_EVENT},
        {IDC_RESET_REMOVE_EVENT, IDS_RESET_REMOVE_EVENT},
        {IDC_RESET_MULTI_RUN_NOTE, IDS_RESET_MULTI_RUN_NOTE},
        {IDC_RESET_EVENTS_DURATION_NOTE, IDS_RESET_EVENTS_DURATION_NOTE},
        {IDC_RESET_SHARED_PROBES_NOTE, IDS_RESET_SHARED_PROBES_NOTE},
        {IDC_RESET_EVENT_MODE_NOTE, IDS_RESET_EVENT_MODE_NOTE},
    };
    const UINT titles[] = {IDS_RESET_AFTER_DELAY, IDS_RESET_LOGGING_MODE, IDS_RESET_START_GROUP, IDS_RESET_STOP_GROUP,
                           IDS_RESET_EVENTS_GROUP, IDS_RESET_SAMPLE_INTERVAL, IDS_RESET_PROBE,
                           IDS_RESET_LOGGING_TIME};
    const auto words = [](UINT id) { return "w" + std::to_string(id) + (id == IDS_RESET_PROBE || id == IDS_RESET_LOGGING_TIME ? " %1" : ""); };
    CStringTable::Texts pack;
    for (const auto* list : {&base[0], &quorlin[0]})
        for (const SWords* w = list; w != (list == base ? std::end(base) : std::end(quorlin)); ++w)
            pack[w->text] = words(w->text);
    for (const UINT id : titles)
        pack[id] = words(id);
    const CScopedStringTable other(pack);
    const auto textOf = [](const CResetScreenDlg& screen, int id) -> std::string {
        const QWidget* control = screen.GetDlgItem(id);
        if (const auto* button = qobject_cast<const QAbstractButton*>(control))
            return kalvix::ui::ToCString(button->text()).str();
        if (const auto* label = qobject_cast<const QLabel*>(control))
            return kalvix::ui::ToCString(label->text()).str();
        return "(none)";
    };
    const auto groupTitle = [](const CResetScreenDlg& screen, int id) -> std::string {
        const QWidget* control = screen.GetDlgItem(id);
        const auto* group = control ? qobject_cast<const QGroupBox*>(control->parentWidget()) : nullptr;
        return group ? kalvix::ui::ToCString(group->title()).str() : "(none)";
    };

    Logger(8, 4);
    auto screen = Screen();
    for (const SWords& w : base)
        EXPECT_EQ(textOf(*screen, w.control), words(w.text)) << w.control;
    // A delay's caption names its unit after the pack's words.
    EXPECT_EQ(textOf(*screen, IDC_RESET_START_DELAY), words(IDS_RESET_AFTER_DELAY) + " (s)");
    EXPECT_EQ(groupTitle(*screen, IDC_RESET_MODE0), words(IDS_RESET_LOGGING_MODE));
    EXPECT_EQ(groupTitle(*screen, IDC_RESET_START_NOW), words(IDS_RESET_START_GROUP));
    EXPECT_EQ(groupTitle(*screen, IDC_RESET_STOP_MANUAL), words(IDS_RESET_STOP_GROUP));
    const auto* interval = screen->GetDlgItem(IDC_RESET_INTERVAL);
    bool intervalLabelled = false;
    for (const QLabel* label : screen->findChildren<QLabel*>())
        intervalLabelled = intervalLabelled ||
                           (label->buddy() == interval && label->text() == QString::fromStdString(words(IDS_RESET_SAMPLE_INTERVAL)));
    EXPECT_TRUE(intervalLabelled);
    const auto* probe = screen->GetDlgItemAs<QComboBox>(IDC_RESET_START_RISE_PROBE);
    ASSERT_NE(probe, nullptr);
    ASSERT_GT(probe->count(), 1);
    EXPECT_EQ(probe->itemText(1).toStdString(), "w" + std::to_string(IDS_RESET_PROBE) + " 2");

    Logger(23, 4, 1);
    CResetScreenQuorlinDlg several(nullptr, manager->GetCommsLink());
    several.m_bMultiEvent = 1;
    several.EnsureInitialised();
    for (const SWords& w : quorlin)
        EXPECT_EQ(textOf(several, w.control), words(w.text)) << w.control;
    EXPECT_EQ(kalvix::ui::ToCString(several.GetDlgItemAs<QGroupBox>(IDC_RESET_EVENT_GROUP)->title()).str(),
              words(IDS_RESET_EVENTS_GROUP));
    CVolatile status = Report(80, 0);
    status.SetRecordingTime(CMilliseconds(0, 1, 5, 0));
    several.OnStatusReport(status);
    EXPECT_EQ(textOf(several, IDC_RESET_STATUS_LINE), "w" + std::to_string(IDS_RESET_LOGGING_TIME) + " 0:01:05");

    // The Orbix2 screen's check box for its input board.
    pack[IDS_RESET_ORBIX2_DIB] = words(IDS_RESET_ORBIX2_DIB);
    {
        const CScopedStringTable orbix2(pack);
        Logger(19, 4, 3);
        EXPECT_EQ(textOf(*Screen(), IDC_RESET_USE_DIB), words(IDS_RESET_ORBIX2_DIB));
    }

    // The English pack has words for every one of them.
    CStringTable::Texts englishTexts = kalvix::test::EnglishTexts();
    ASSERT_FALSE(englishTexts.empty());
    EXPECT_EQ(kalvix::test::IdsWithoutEnglishWords(pack, englishTexts), std::vector<std::uint32_t>{});
    EXPECT_EQ(englishTexts[IDS_RESET_MODE0], "Record in the logger");
    EXPECT_EQ(englishTexts[IDS_RESET_LOGGING_TIME], "Logging time: %1");
}

} // namespace
} // namespace reset_screen_dlg_test

namespace reset_screen_dlg_test {
namespace {

// The Vantrel 21 screen shows the channels' live readings in a grid that
// every record fills; the cable screens have none.
TEST_F(ResetScreen, TheLiveReadingsGridShowsEachRecord)
{
    CScopedStringTable texts{{{399, "Channel"}, {299, "Reading"}, {433, "P"}, {309, "(%s)"}, {1746, "Live readings"}}};
    Logger(8, 4);
    EXPECT_EQ(Screen()->GetMeterGrid(), nullptr);

    Logger(16, 4);
    auto screen = Screen();
    CGXGrid* grid = screen->GetMeterGrid();
    ASSERT_NE(grid, nullptr);
    // Headed by its caption with the etched line on to its right.
    const auto* caption = screen->GetDlgItemAs<QLabel>(IDC_RESET_METER_CAPTION);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text().toStdString(), "Live readings");
    const auto* line = qobject_cast<const QFrame*>(screen->GetDlgItem(IDC_RESET_METER_CAPTION_LINE));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->frameShape(), QFrame::HLine);
    if (CMeterInputsManager* inputs = screen->GetMeterInputs())
        inputs->Stop(false);  // the readings are the test's
    screen->show();
    EXPECT_TRUE(caption->isVisible());
    EXPECT_LT(caption->geometry().bottom(), grid->geometry().top());
    EXPECT_GT(line->geometry().left(), caption->geometry().right());
    // Its cell types are there: the cells are drawn.
    EXPECT_NE(grid->GetControl(1, 1), nullptr);
    CPacketData readings;
    for (double value : {123.4, 56.7, 89.1, 20.5, 31.0})
        readings.AddReading(value);
    EXPECT_TRUE(screen->OnMeterReadings(readings));
    std::vector<std::string> cells;
    const auto rows = static_cast<ROWCOL>(grid->GetRowCount());
    const auto cols = static_cast<ROWCOL>(grid->GetColCount());
    for (ROWCOL row = 0; row <= rows; ++row)
        for (ROWCOL col = 0; col <= cols; ++col)
            cells.push_back(grid->GetValueRowCol(row, col).str());
    for (const char* expected : {"123.4", "56.7", "89.1", "20.5"})
        EXPECT_NE(std::find_if(cells.begin(), cells.end(),
                               [expected](const std::string& cell) { return cell.find(expected) == 0; }),
                  cells.end())
            << expected;
    // Every column holds its texts, the reading column a reading of four
    // digits too; the rows follow one another without a gap under the
    // header.
    for (ROWCOL col = 0; col <= cols; ++col)
        EXPECT_GE(grid->GetColWidth(col), CalcGridColumnTextWidth(grid, col)) << col;
    for (ROWCOL row = 1; row < rows; ++row)
        EXPECT_EQ(grid->CalcRectFromRowCol(row + 1, 0).top, grid->CalcRectFromRowCol(row, 0).bottom) << row;
}

// Each probe has its column under its caption; from 13 probes the grid
// takes two caption-and-value row pairs of half the probes each, and the
// readings run on into the second value row.
TEST_F(ResetScreen, TheLiveReadingsGridSplitsIntoTwoRowPairsFrom13Probes)
{
    CScopedStringTable texts{{{433, "P"}}};
    struct Case {
        int probes;
        ROWCOL rows;    // the last row index
        ROWCOL columns; // the last column index
    };
    for (const Case& c : {Case{4, 1, 3}, Case{12, 1, 11}, Case{13, 3, 6}, Case{14, 3, 6}}) {
        SCOPED_TRACE(c.probes);
        Logger(16, c.probes);
        auto screen = Screen();
        if (CMeterInputsManager* inputs = screen->GetMeterInputs())
            inputs->Stop(false);
        CGXGrid* grid = screen->GetMeterGrid();
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->GetRowCount(), c.rows);
        EXPECT_EQ(grid->GetColCount(), c.columns);
        CPacketData readings;
        for (int i = 0; i < c.probes; ++i)
            readings.AddReading(100.0 + i);
        ASSERT_TRUE(screen->OnMeterReadings(readings));
        const ROWCOL perRow = c.columns + 1;
        const int last = c.probes - 1;
        const auto lastRow = static_cast<ROWCOL>(last / static_cast<int>(perRow) * 2);
        const auto lastColumn = static_cast<ROWCOL>(last % static_cast<int>(perRow));
        EXPECT_EQ(grid->GetValueRowCol(lastRow, lastColumn).str().rfind("P" + std::to_string(c.probes) + " (", 0), 0u)
            << grid->GetValueRowCol(lastRow, lastColumn).str();
        EXPECT_EQ(grid->GetValueRowCol(lastRow + 1, lastColumn).str().rfind(std::to_string(100 + last) + ".0", 0), 0u)
            << grid->GetValueRowCol(lastRow + 1, lastColumn).str();
        EXPECT_EQ(grid->GetValueRowCol(1, 0).str().rfind("100.0", 0), 0u);
    }
}


// A logger that gives no memory size is shown the duration of 57336
// readings, whatever its type would hold; one that gives its size keeps it.
TEST_F(ResetScreen, ALoggerWithoutAMemorySizeIsTakenToHold57336Readings)
{
    const auto shownDuration = [this](int type, int capacity) {
        Logger(type, 1)->GetCapabilities()->GetAttributes()->SetMemoryCapacity(capacity);
        auto screen = Screen();
        Type(*screen, IDC_RESET_INTERVAL, "1");
        return screen->GetShownDuration();
    };
    for (const int type : {8, 16}) {
        SCOPED_TRACE(type);
        const long long unknown = shownDuration(type, 0);
        EXPECT_GT(unknown, 0);
        EXPECT_EQ(unknown, shownDuration(type, 57336));
        EXPECT_NE(unknown, shownDuration(type, GetDefaultMemoryCapacity(type, 1)));
    }
}

// A later event changed to start after a delay starts from 10 hours: OK
// programs it without the user typing.
TEST_F(ResetScreen, ALaterEventsNewDelayStartsAtTenHours)
{
    CLogger* logger = EventsLogger(15);
    auto screen = std::make_unique<CResetScreenTVek21Dlg>(nullptr, manager->GetCommsLink(),
                                                          IDD_RESET_SCREEN_TVEK21_EVENTS);
    screen->EnsureInitialised();
    const int added = screen->GetEventList()->GetItemCount();
    screen->GetDlgItemAs<QPushButton>(IDC_RESET_ADD_EVENT)->click();
    ASSERT_EQ(screen->GetEventList()->GetItemCount(), added + 1);
    ClickEvent(*screen, added);
    ASSERT_EQ(screen->GetCurrentEvent(), added);
    Click(*screen, IDC_RESET_START_DELAY);
    EXPECT_EQ(Text(*screen, IDC_RESET_START_DELAY_TIME), "36000");
    shown.clear();
    screen->OnOK();
    EXPECT_TRUE(shown.empty()) << (shown.empty() ? "" : shown.front());
    ASSERT_EQ(screen->GetEndCode(), IDOK);
    const CTriggerDefinitions* plan = logger->GetResetParameters()->GetTriggerProfile()->GetTriggerDefinitions(0);
    ASSERT_NE(plan, nullptr);
    ASSERT_EQ(plan->GetCount(), added + 1);
    EXPECT_EQ(plan->GetTriggerQuantity(added)->GetTriggerType(), 6);
    EXPECT_DOUBLE_EQ(plan->GetTriggerQuantity(added)->m_dDuration, 36000000.0);
}


// What the start and stop edits take is in their captions: a user with
// American dates and degrees Fahrenheit reads those forms beside them.
TEST_F(ResetScreen, TheTriggerCaptionsNameTheUsersDateFormAndUnits)
{
    CScopedStringTable unitTexts{
        {{33171, "F"}, {33172, "C"}, {33129, "hh:mm:ss"}, {38602, "type %1"}, {98, "Start at (%s)"}, {99, "[%s]"}}};
    CUnitsFormatter units;
    units.LoadLocaleSettings(CLocaleSettings::UnitedStates());
    units.SetTemperatureUnit(kUnitFahrenheit);
    CUnitsExchange::SetFormatter(&units);
    const std::unique_ptr<void, void (*)(void*)> formatterBack(&units, [](void*) { CUnitsExchange::SetFormatter(nullptr); });
    Logger(8, 4);
    auto screen = Screen();
    const std::string date = QString::fromStdString(units.GetShortDateFormat()).toLower().toStdString();
    const std::string degrees = units.GetTemperatureUnitText();
    ASSERT_NE(degrees, "");
    const struct {
        int id;
        std::string ends;
    } captions[] = {
        {IDC_RESET_START_AT, "(" + date + ")"},         {IDC_RESET_STOP_AT, "(" + date + ")"},
        {IDC_RESET_START_RISE, "(" + degrees + ")"},    {IDC_RESET_START_FALL, "(" + degrees + ")"},
        {IDC_RESET_STOP_RISE, "(" + degrees + ")"},     {IDC_RESET_STOP_FALL, "(" + degrees + ")"},
        {IDC_RESET_STOP_AFTER, "(s)"},                  {IDC_RESET_START_DELAY, "(s)"},
    };
    for (const auto& caption : captions) {
        SCOPED_TRACE(caption.id);
        const std::string text = screen->GetDlgItemText(caption.id).str();
        ASSERT_GE(text.size(), caption.ends.size()) << text;
        EXPECT_EQ(text.substr(text.size() - caption.ends.size()), caption.ends) << text;
    }
    // The texts' own forms where the library has them.
    EXPECT_EQ(screen->GetDlgItemText(IDC_RESET_START_AT).str(), "Start at (" + date + ")");
    EXPECT_EQ(screen->GetDlgItemText(IDC_RESET_START_TIME_HINT).str(), "[" + units.GetSpeedTimeUnitText(3, true) + "]");
    EXPECT_EQ(screen->GetDlgItemText(IDC_RESET_STOP_TIME_HINT).str(), "(" + units.GetSpeedTimeUnitText(3, true) + ")");
    EXPECT_NE(date, "dd/mm/yy") << "the American pattern, not the default one";
}


// The Ambrel3 and the Quorlin loggers' start at once records from now: the
// start radio says so; other loggers keep their caption.
TEST_F(ResetScreen, TheStartAtOnceReadsRecordNowWhereTheLoggerStartsSo)
{
    CScopedStringTable recordNow{{{2000, "Record now"}, {38602, "type %1"}, {IDS_RESET_START_NOW, "Immediately"}}};
    const struct {
        int type;
        const char* caption;
    } cases[] = {{24, "Record now"}, {25, "Record now"}, {8, "Immediately"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        Logger(c.type, 4, 0);
        auto screen = Screen();
        ASSERT_NE(screen->GetDlgItem(IDC_RESET_START_NOW), nullptr);
        EXPECT_EQ(screen->GetDlgItemText(IDC_RESET_START_NOW).str(), c.caption);
    }
}

} // namespace
} // namespace reset_screen_dlg_test

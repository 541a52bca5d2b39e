// The logging-mode page of the reset wizard over a logger object: the
// button it starts on, the loggers without a battery pack, and the mode it
// writes into the sample profile.
#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/ui/advanced_telemetry_dlg.h"
#include "kalvix/comms/ui/reset/telemetry_mode_page.h"
#include "kalvix/comms/ui/tests/logger_page_fixture.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/rax21.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/logger/sample_profile.h"

#include "platform/ui/modal_loop.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QRadioButton>

#include <string>

namespace telemetry_mode_page_test {
namespace {

class TelemetryModePage : public CLoggerPageTest
{
protected:
    TelemetryModePage() : CLoggerPageTest({{2005, "connected only"}}) {}

    static void SetMode(CLogger* logger, int mode)
    {
        CSampleProfile samples = *logger->GetResetParameters()->GetSampleProfile();
        samples.SetSamplingMode(mode);
        logger->GetResetParameters()->SetSampleProfile(samples);
    }
    // What the logger reports of its radio telemetry.
    static void RadioSupported(CLogger* logger, int supported)
    {
        logger->GetCapabilities()->GetCommunicationCapabilities()->SetTelemetrySupported(supported);
    }
    static QRadioButton* Radio(CWizardSelectTelemetryDlg& page, int id)
    {
        return page.GetDlgItemAs<QRadioButton>(id);
    }
};

TEST_F(TelemetryModePage, StartsOnTheLoggersModeAndWritesTheChoiceBack)
{
    struct Case {
        int type;
        int storedMode;
        int startsOn;
        int click;
        bool accepted;
        int modeAfter;
        int next;
        bool bluetooth = false;
    };
    const Case cases[] = {
        {8, 2, IDC_TELEMETRY_RADIO, IDC_TELEMETRY_NONE, true, 0, 0},
        {8, 3, IDC_TELEMETRY_LIVE, IDC_TELEMETRY_RADIO, true, 2, 0},
        // Type 14 has no radio: a radio mode starts on live readings.
        {14, 2, IDC_TELEMETRY_LIVE, IDC_TELEMETRY_LIVE, true, 1, 0},
        // Loggers without a battery pack record only while connected.
        {25, 0, IDC_TELEMETRY_NONE, IDC_TELEMETRY_NONE, false, 0, 0},
        {25, 0, IDC_TELEMETRY_NONE, IDC_TELEMETRY_LIVE, true, 1, 0},
        {24, 0, IDC_TELEMETRY_NONE, IDC_TELEMETRY_LIVE, true, 1, 1},
        // Connected over Bluetooth, live readings come over that link: they
        // are the connected logging such a logger needs.
        {26, 0, IDC_TELEMETRY_NONE, IDC_TELEMETRY_LIVE, true, 3, 0, true},
        {24, 0, IDC_TELEMETRY_NONE, IDC_TELEMETRY_LIVE, true, 3, 1, true},
        {26, 0, IDC_TELEMETRY_NONE, IDC_TELEMETRY_NONE, false, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type * 10 + c.storedMode + (c.bluetooth ? 1000 : 0));
        CLogger* logger = NewLogger(c.type);
        if (c.bluetooth)
            logger->SetTransportType(1);
        RadioSupported(logger, 1);
        SetMode(logger, c.storedMode);
        int modeOut = -1;
        int telemetryOut = 0;
        CWizardSelectTelemetryDlg page(nullptr, 3, manager->GetCommsLink());
        page.m_pModeOut = &modeOut;
        page.m_pTelemetryOut = &telemetryOut;
        page.EnsureInitialised();
        page.OnActivatePage(TRUE, TRUE);
        EXPECT_TRUE(Radio(page, c.startsOn)->isChecked());
        EXPECT_EQ(Radio(page, IDC_TELEMETRY_RADIO)->isVisibleTo(&page), c.type != 14);
        Radio(page, c.click)->click();
        shown.clear();
        EXPECT_EQ(page.IsPageComplete(TRUE), c.accepted ? 1 : 0);
        EXPECT_EQ(shown.size(), c.accepted ? 0u : 1u);
        EXPECT_EQ(logger->GetResetParameters()->GetSampleProfile()->GetSamplingMode(),
                  c.accepted ? c.modeAfter : c.storedMode);
        EXPECT_EQ(modeOut, c.accepted ? c.modeAfter : -1);
        if (c.accepted) {
            EXPECT_EQ(page.GetNextChoice(), c.next);
            EXPECT_EQ(telemetryOut, c.type >= 23 ? 1 : 0);
        }
    }
}

// The texts under the choices follow the connection: over Bluetooth the
// live choice says so and shows the Bluetooth picture; several loggers for
// one run are told that the choice holds for all of them.
TEST_F(TelemetryModePage, TheTextsFollowTheConnectionAndTheLoggersOfTheRun)
{
    const CScopedStringTable library{{{1967, "over its Bluetooth link"}, {2005, "connected only"}}};
    const struct {
        bool bluetooth;
        int multiple;
        const char* liveText;
    } cases[] = {{false, 0, "over the connection"}, {true, 0, "over its Bluetooth link"}, {false, 1, "over the connection"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.bluetooth) + std::to_string(c.multiple));
        CLogger* logger = NewLogger(16);
        if (c.bluetooth)
            logger->SetTransportType(1);
        RadioSupported(logger, 1);
        int multiple = c.multiple;
        CWizardSelectTelemetryDlg page(nullptr, 3, manager->GetCommsLink());
        page.m_pExtraText = &multiple;
        page.EnsureInitialised();
        page.OnActivatePage(TRUE, TRUE);
        EXPECT_NE(std::string(page.GetDlgItemText(IDC_TELEMETRY_LIVE_TEXT).str()).find(c.liveText),
                  std::string::npos);
        EXPECT_TRUE(page.GetDlgItem(IDC_TELEMETRY_LIVE_TEXT)->isVisibleTo(&page));
        EXPECT_TRUE(page.GetDlgItem(IDC_TELEMETRY_RADIO_TEXT)->isVisibleTo(&page));
        EXPECT_EQ(page.GetDlgItem(IDC_TELEMETRY_BLUETOOTH_PICTURE)->isVisibleTo(&page), c.bluetooth);
        for (int id : {IDC_TELEMETRY_SERIES_TEXT, IDC_TELEMETRY_SERIES_NOTE})
            EXPECT_EQ(page.GetDlgItem(id)->isVisibleTo(&page), c.multiple != 0) << id;
    }
    // Type 14 has no radio: its text goes with the radio choice.
    NewLogger(14);
    CWizardSelectTelemetryDlg page(nullptr, 3, manager->GetCommsLink());
    page.EnsureInitialised();
    page.OnActivatePage(TRUE, TRUE);
    EXPECT_FALSE(page.GetDlgItem(IDC_TELEMETRY_RADIO_TEXT)->isVisibleTo(&page));
}

// A radio-capable type whose logger reports no radio telemetry, or no live
// readings over its connection, is not offered them: its stored mode starts
// on the other one, or on no live readings when neither is left.
TEST_F(TelemetryModePage, TheLoggersCommunicationsDecideTheModesOffered)
{
    struct Case {
        const char* name;
        int radio;
        int live;
        int storedMode;
        int startsOn;
    };
    const Case cases[] = {
        {"both, radio stored", 1, 1, 2, IDC_TELEMETRY_RADIO},
        {"no radio, radio stored", 0, 1, 2, IDC_TELEMETRY_LIVE},
        {"no live readings, live stored", 1, 0, 1, IDC_TELEMETRY_RADIO},
        {"no live readings, Bluetooth live stored", 1, 0, 3, IDC_TELEMETRY_RADIO},
        {"neither, radio stored", 0, 0, 2, IDC_TELEMETRY_NONE},
        {"neither, live stored", 0, 0, 1, IDC_TELEMETRY_NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLogger* logger = NewLogger(16);
        RadioSupported(logger, c.radio);
        logger->GetCapabilities()->GetCommunicationCapabilities()->SetCanCommunicate(c.live);
        SetMode(logger, c.storedMode);
        CWizardSelectTelemetryDlg page(nullptr, 3, manager->GetCommsLink());
        page.EnsureInitialised();
        page.OnActivatePage(TRUE, TRUE);
        EXPECT_EQ(Radio(page, IDC_TELEMETRY_RADIO)->isEnabled(), c.radio != 0);
        EXPECT_EQ(Radio(page, IDC_TELEMETRY_LIVE)->isEnabled(), c.live != 0);
        EXPECT_TRUE(Radio(page, IDC_TELEMETRY_NONE)->isEnabled());
        EXPECT_TRUE(Radio(page, c.startsOn)->isChecked());
    }
}

// The radio settings button: there for a radio logger whose module was
// read, usable while radio telemetry is chosen; the module changes only
// when its dialog ends with OK.
TEST_F(TelemetryModePage, TheRadioSettingsChangeTheModuleOnlyOnOk)
{
    struct Case {
        int type;
        bool module;
        bool shown;
    };
    const Case cases[] = {{16, true, true}, {16, false, false}, {14, true, false}, {18, true, false}};
    CUnitsFormatter units;
    services.unitsFormatter = &units;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type * 10 + (c.module ? 1 : 0));
        CLogger* logger = NewLogger(c.type);
        RadioSupported(logger, 1);
        SetMode(logger, 2);
        CRax21 module;
        module.m_nChannel = 12;
        CRax21* held = c.module ? &module : nullptr;
        CWizardSelectTelemetryDlg page(nullptr, 3, manager->GetCommsLink());
        page.m_ppRadioModule = &held;
        page.EnsureInitialised();
        page.OnActivatePage(TRUE, TRUE);
        auto* settings = page.GetDlgItemAs<QPushButton>(IDC_TELEMETRY_RADIO_SETTINGS);
        ASSERT_NE(settings, nullptr);
        EXPECT_EQ(settings->isVisibleTo(&page), c.shown);
        if (!c.shown)
            continue;
        EXPECT_TRUE(settings->isEnabled());
        Radio(page, IDC_TELEMETRY_LIVE)->click();
        EXPECT_FALSE(settings->isEnabled());
        Radio(page, IDC_TELEMETRY_RADIO)->click();
        ASSERT_TRUE(settings->isEnabled());
        for (const int end : {IDCANCEL, IDOK}) {
            kalvix::ui::CScopedModalLoopHandler loop([end](QDialog& dialog) {
                auto* edited = dynamic_cast<CAdvancedTelemetryDlg*>(&dialog);
                if (edited == nullptr)
                    return IDCANCEL;
                edited->SetDlgItemText(CAdvancedTelemetryDlg::kInterleaveEdit, CString("3"));
                if (end == IDCANCEL)
                    return IDCANCEL;
                edited->OnOK();
                return edited->GetEndCode();
            });
            settings->click();
            EXPECT_EQ(module.m_nInterleaveCount, end == IDOK ? 3 : 1) << end;
        }
    }
}

} // namespace
} // namespace telemetry_mode_page_test

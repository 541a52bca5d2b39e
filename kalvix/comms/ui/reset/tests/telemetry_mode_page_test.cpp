// The logging-mode page of the reset wizard over a logger object: the
// button it starts on, the loggers without a battery pack, and the mode it
// writes into the sample profile.
#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/ui/advanced_telemetry_dlg.h"
#include "kalvix/comms/ui/reset/telemetry_mode_page.h"
#include "kalvix/comms/ui/tests/logger_page_fixture.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/rax21.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/logger/sample_profile.h"

#include "platform/ui/modal_loop.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QRadioButton>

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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type * 10 + c.storedMode);
        CLogger* logger = NewLogger(c.type);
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

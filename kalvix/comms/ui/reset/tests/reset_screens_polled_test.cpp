// The CM loggers' own reset screens over a logger object: the interval
// range with its refusals on OK, the TVEK's probe grid and names, the
// MemvekXL's channel count and DIB set-up, the battery and temperature
// shown (also for the simulated logger) and what OK writes.
#include "grid/grid.h"
#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/tests/support/fake_comms_host.h"
#include "kalvix/comms/ui/reset/memvek_xl_dib_dialog.h"
#include "kalvix/comms/ui/reset/memvek_xl_dib_dlg.h"
#include "kalvix/comms/ui/reset/reset_screens.h"
#include "kalvix/comms/ui/reset/reset_screens_polled.h"
#include "kalvix/controls/ui/displays/digital_led_static.h"
#include "kalvix/controls/ui/buttons/probe_button.h"
#include "kalvix/controls/ui/displays/status_displays.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/ui/bitmap_resources.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/logger/logger_attributes.h"
#include "kalvix/logger/logger_capabilities.h"
#include "kalvix/logger/logger_volatile.h"
#include "kalvix/logger/probe.h"
#include "kalvix/logger/probe_profile.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/logger/sample_profile.h"
#include "kalvix/logger/trigger_profile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/program_options.h"
#include "kalvix/testing/scoped_string_loader.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal_loop.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/sys_colors.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <memory>
#include <string>
#include <vector>

namespace reset_screens_polled_test {
namespace {

using kalvix::ui::CScopedMessageBoxHandler;
using kalvix::ui::SMessageBoxRequest;

// Drives the polled reset screens over a logger object held by a CCommsManager with a fake host.
// Logger() builds a manager and its stored parameters, Screen() then makes the dialog that fits
// the logger type, and the tests work its controls, call OnOK and compare the end code, the
// message texts in shown and what Programmed() reads back. Logger() has to come before Screen()
// and Programmed(), as both dereference manager. The options object is one for the whole test, so
// what OK stores there reaches the next screen.
class PolledResetScreen : public ::testing::Test
{
protected:
    // Members are built in the order of their declaration, not of this list: options exists before
    // scope takes its address, and shown before boxes can write to it. They go in reverse, so keep
    // both pairs in that order when adding members.
    PolledResetScreen()
        : scope(&options), boxes([this](const SMessageBoxRequest& request) {
              // The box is answered with OK at once and its text kept, so a refusal can be checked
              // without a user. Texts pile up, so shown is cleared before the step under test.
              shown.push_back(request.text);
              return IDOK;
          })
    {
        // Qt widgets need an application object, so it has to exist before a test makes its first
        // screen.
        kalvix::ui::test::App();
        services.options = &options;
    }

    // A logger of the type with its probes all recording, one interval
    // and a start of the type given (a rise at 200 degrees).
    CLogger* Logger(int type, int probes, int startType = 4, long long interval = 5000)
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
            // Mask 1 is bit 0, the bit the tests later ask for with IsIntervalMaskBitSet(0).
            probe.SetIntervalMask(1);
            profile.AddProbe(probe);
        }
        CResetParameters* parameters = logger->GetResetParameters();
        parameters->SetProbeProfile(profile);
        // One list with one interval, which is why the tests find the stored value at
        // GetProbeSampleIntervals(0)->GetInterval(0).
        CProbeSampleIntervals list;
        list.AddInterval(CSampleInterval(CMilliseconds(interval), 0, CMilliseconds()));
        CSampleProfile samples;
        samples.AddProbeSampleIntervals(list);
        parameters->SetSampleProfile(samples);
        CTriggerQuantity condition;
        condition.SetTriggerType(startType);
        condition.SetTriggerLevel(200);
        // The second condition, type 2, is there to show what OK leaves alone: only index 0 may
        // change.
        CTriggerQuantity second;
        second.SetTriggerType(2);
        CTriggerDefinitions event;
        event.AddTriggerQuantity(condition);
        event.AddTriggerQuantity(second);
        CTriggerProfile plan;
        plan.AddTriggerDefinitions(event);
        parameters->SetTriggerProfile(plan);
        return logger;
    }
    std::unique_ptr<CResetScreenDlg> Screen(int modeFlag = 0)
    {
        std::unique_ptr<CResetScreenDlg> screen;
        // The type is read back from the logger, so the screen follows the latest Logger() call.
        // Type 7 gets the MemvekXL screen and any other type the TVEK one.
        const int type = manager->GetLogger()->GetCapabilities()->GetAttributes()->GetLoggerType();
        if (type == 7)
            screen = std::make_unique<CResetScreenMemvekXL>(nullptr, manager->GetCommsLink(), modeFlag);
        else
            screen = std::make_unique<CResetScreenTVEK>(nullptr, manager->GetCommsLink(), modeFlag);
        // Initialised here without a modal loop, so the controls can be looked up as soon as
        // Screen() returns.
        screen->EnsureInitialised();
        return screen;
    }
    // ASSERT_NE returns from this helper only; after a missing edit the calling test still goes
    // on.
    static void Type(CResetScreenDlg& screen, const char* text, bool leave)
    {
        auto* edit = screen.GetDlgItemAs<QLineEdit>(IDC_RESET_INTERVAL);
        ASSERT_NE(edit, nullptr);
        edit->setText(QString::fromLatin1(text));
        // QLineEdit::setText does not send textEdited, so the signal a keystroke would give is
        // sent by hand. editingFinished follows only when the edit is meant to be left.
        emit edit->textEdited(edit->text());
        if (leave)
            emit edit->editingFinished();
    }
    static std::string Text(const CResetScreenDlg& screen, int id)
    {
        const auto* label = screen.GetDlgItemAs<QLabel>(id);
        return label ? kalvix::ui::ToCString(label->text()).str() : std::string("<none>");
    }
    // Negative battery values are states rather than charges; the battery test passes -3 and -7
    // through here.
    static CVolatile Status(int battery, double celsius)
    {
        CVolatile status;
        status.SetBatteryState(battery);
        status.SetInternalTemperature(CDegreesC(celsius, 0));
        return status;
    }
    // Goes through manager at each call, so it shows the logger of the latest Logger() call, not
    // that of an older screen.
    const CResetParameters& Programmed() const { return *manager->GetLogger()->GetResetParameters(); }

    CGlobalOptions options;
    CScopedProgramOptions scope;
    CFakeAppServices services;
    CFakeCommsHost host;
    // Holds the managers until the fixture is destroyed, which is after the test body and its
    // local screens are gone.
    std::vector<std::unique_ptr<CCommsManager>> earlierManagers;
    std::unique_ptr<CCommsManager> manager;
    kalvix::testing::ScopedStringLoader loader;
    // The battery checks rest on two of these: a level of 20 comes out as "20%" through 144, and a
    // level of -3 as the text of 303.
    CScopedStringTable texts{{{1089, "start in the past"},
                               {2540, "too long"},
                               {2628, "two seconds at least"},
                               {2629, "half a second at least"},
                               {303, "state three"},
                               {144, "%d%%"},
                               {717, "too hot"}}};
    std::vector<std::string> shown;
    CScopedMessageBoxHandler boxes;
};

// Leaving the edit brings a typed interval into the range; OK without
// leaving it refuses what lies outside with the screen's own message.
TEST_F(PolledResetScreen, TheIntervalIsRaisedOnLeavingAndRefusedOnOk)
{
    // The typed values are seconds. The least is 2000 ms for types 2 and 3 and 500 ms for type 7,
    // so "0.4" is 400 ms and is raised to 500. "3601" is 3601000 ms and is cut to 3600000, while
    // "0.5" sits on the limit and is accepted.
    const struct {
        int type;
        const char* typed;
        long long afterLeaving;  // ms
        const char* refusal;     // on OK straight after typing; null: accepted
    } cases[] = {
        {2, "1", 2000, "two seconds at least"},   {3, "1", 2000, "two seconds at least"},
        {7, "0.4", 500, "half a second at least"}, {7, "3601", 3600000, "too long"},
        {2, "7200", 3600000, "too long"},          {7, "0.5", 500, nullptr},
        {2, "30", 30000, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " typed " << c.typed);
        Logger(c.type, 8);
        // This screen is never closed with OK, so the logger still holds 5000 ms when the second
        // screen is made from it.
        auto leaving = Screen();
        Type(*leaving, c.typed, true);
        EXPECT_EQ(leaving->GetSampleInterval(), c.afterLeaving);

        shown.clear();
        auto straight = Screen();
        Type(*straight, c.typed, false);
        // No editingFinished came before this, so a value outside the range is still in the edit
        // and the check on OK has to catch it.
        straight->OnOK();
        if (c.refusal) {
            EXPECT_EQ(shown, std::vector<std::string>{c.refusal});
            EXPECT_NE(straight->GetEndCode(), IDOK);
            // 5000 is the default interval of Logger(), so finding it again shows that the refused
            // OK left the sample profile alone.
            EXPECT_EQ(Programmed().GetSampleProfile()->GetProbeSampleIntervals(0)->GetInterval(0)->GetInterval(),
                      CMilliseconds(5000))
                << "nothing written";
        } else {
            EXPECT_TRUE(shown.empty());
            EXPECT_EQ(straight->GetEndCode(), IDOK);
            // An accepted value goes through unchanged: "30" becomes 30000 ms and "0.5" becomes
            // 500 ms.
            EXPECT_EQ(straight->m_programmedInterval, c.afterLeaving);
        }
    }
}

// One spin click is a tenth of a second, inside the range.
TEST_F(PolledResetScreen, TheSpinStepsATenthOfASecondInsideTheRange)
{
    // A click moves by 100 ms, as in 900 to 1000. Clicks that would leave the range stay put: 2000
    // down for type 2, 500 down and 3600000 up for type 7.
    const struct {
        int type;
        long long start;
        int delta;
        long long expected;
    } cases[] = {
        {2, 2000, +1, 2100}, {2, 2000, -1, 2000}, {7, 500, -1, 500}, {7, 900, +1, 1000}, {7, 3600000, +1, 3600000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " from " << c.start << " by " << c.delta);
        // The fourth argument stores the start value, so the screen opens on it and nothing has to
        // be typed.
        Logger(c.type, 4, 4, c.start);
        auto screen = Screen();
        // The spin is made of two tool buttons and the first one found steps up, so +1 clicks
        // index 0 and -1 clicks index 1.
        const QList<QToolButton*> arrows = screen->GetDlgItem(IDC_RESET_INTERVAL_SPIN)->findChildren<QToolButton*>();
        ASSERT_EQ(arrows.size(), 2);
        arrows[c.delta > 0 ? 0 : 1]->click();
        EXPECT_EQ(screen->GetSampleInterval(), c.expected);
    }
}

TEST_F(PolledResetScreen, ADefaultIntervalFromTheOptionsIsTheLeastAndCannotBeEdited)
{
    options.SetUseDefaultSampleInterval(1);
    options.SetDefaultSampleInterval(5000);
    for (int type : {2, 7}) {
        SCOPED_TRACE(type);
        // The stored 2000 ms is inside the normal range of both types, so a 5000 on the screen can
        // come only from the options.
        Logger(type, 8, 4, 2000);
        auto screen = Screen();
        EXPECT_EQ(screen->GetIntervalLimits().least, 5000);
        EXPECT_EQ(screen->GetSampleInterval(), 5000);
        // Edit and spin have to be locked together, since either one alone would let the user move
        // off the default.
        EXPECT_FALSE(screen->GetDlgItem(IDC_RESET_INTERVAL)->isEnabled());
        EXPECT_FALSE(screen->GetDlgItem(IDC_RESET_INTERVAL_SPIN)->isEnabled());
    }
}

// The start of the first event becomes the one chosen; its other
// conditions stay; a start at a time in the past is refused.
TEST_F(PolledResetScreen, TheStartReplacesTheFirstConditionOnly)
{
    // Stored types 1 and 3 open on their own radio and are written back as they were. Stored 4 and
    // 0 both open on the immediate start, and OK writes 0 for either, so a 4 does not survive.
    const struct {
        int stored;
        int radio;
        int expected;
    } cases[] = {{1, IDC_RESET_START_RISE, 1}, {3, IDC_RESET_START_AT, 3}, {4, IDC_RESET_START_NOW, 0},
                 {0, IDC_RESET_START_NOW, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        Logger(7, 4, c.stored);
        auto screen = Screen();
        EXPECT_TRUE(screen->GetDlgItemAs<QRadioButton>(c.radio)->isChecked());
        EXPECT_TRUE(screen->GetDlgItem(IDC_RESET_START_MANUAL)->isHidden());
        EXPECT_TRUE(screen->GetDlgItem(IDC_RESET_START_FALL)->isHidden());
        screen->OnOK();
        ASSERT_EQ(screen->GetEndCode(), IDOK);
        const CTriggerDefinitions* first = Programmed().GetTriggerProfile()->GetTriggerDefinitions(0);
        // Both conditions must still be there: the chosen start takes the place of index 0 and is
        // neither added to the event nor put in place of all of it.
        ASSERT_EQ(first->GetCount(), 2);
        EXPECT_EQ(first->GetTriggerQuantity(0)->GetTriggerType(), c.expected);
        if (c.expected == 1) {
            // The 200 set by Logger() has to come through the screen unchanged.
            EXPECT_DOUBLE_EQ(first->GetTriggerQuantity(0)->GetTriggerLevel(), 200);
        }
        EXPECT_EQ(first->GetTriggerQuantity(1)->GetTriggerType(), 2);
    }

    // Stored type 3 is a start at a time, so OK has the time and date typed below to check.
    Logger(2, 4, 3);
    auto past = Screen();
    past->SetDlgItemText(IDC_RESET_START_TIME, CString("00:00:00"));
    // This date reads the same with day or month first, so the test does not hang on the date
    // order.
    past->SetDlgItemText(IDC_RESET_START_DATE, CString("01/01/2020"));
    shown.clear();
    past->OnOK();
    EXPECT_EQ(shown, std::vector<std::string>{"start in the past"});
    EXPECT_NE(past->GetEndCode(), IDOK);
    // The refused OK left the screen open, so the same one is used again; shown is cleared to
    // count just the new message.
    past->SetDlgItemText(IDC_RESET_START_TIME, CString("garbage"));
    shown.clear();
    past->OnOK();
    EXPECT_EQ(shown, std::vector<std::string>{"start in the past"}) << "a time that does not read is refused";
}

TEST_F(PolledResetScreen, TheTvekRisingLevelStaysAboveZero)
{
    for (int type : {2, 7}) {
        SCOPED_TRACE(type);
        // Stored type 1 opens the screen on the rising start, so the level typed below is the one
        // OK checks.
        Logger(type, 4, 1);
        auto screen = Screen();
        screen->SetDlgItemText(IDC_RESET_START_RISE_LEVEL, CString("-10"));
        shown.clear();
        screen->OnOK();
        EXPECT_EQ(screen->GetEndCode() == IDOK, type == 7) << "the MemvekXL goes down to -150";
        // Type 2 refuses -10 with exactly one message; type 7 closes with none.
        EXPECT_EQ(shown.size(), type == 7 ? 0u : 1u);
    }
}

// Rows past the logger's probes are hidden and never count; probe 1
// always records; the names go to the options, cut to 35 characters.
TEST_F(PolledResetScreen, TheTvekGridChoosesProbesAndNamesThem)
{
    Logger(2, 8, 4, 10000);
    auto screen = Screen();
    // A dynamic_cast to a reference throws std::bad_cast if Screen() made the other dialog, so no
    // null check is needed.
    auto& tvek = dynamic_cast<CResetScreenTVEK&>(*screen);
    CGXGrid* grid = tvek.GetGrid();
    ASSERT_NE(grid, nullptr);
    // Row n is probe n, counted from 1, so eight probes leave rows 9 and 10 hidden.
    EXPECT_TRUE(grid->IsRowHidden(9));
    EXPECT_TRUE(grid->IsRowHidden(10));
    EXPECT_FALSE(grid->IsRowHidden(8));
    EXPECT_EQ(tvek.GetSelectedProbeCount(), 8);
    const long long eight = tvek.GetShownDuration();
    // Row 3 goes off and the hidden row 10 goes on. That leaves 8 - 1 = 7 probes; a count of 8
    // would mean that the hidden row was taken in.
    grid->SetProbeButtonState(3, 0, GX_PROBE_OFF);
    grid->SetProbeButtonState(10, 0, GX_PROBE_ON);
    // The button state was set by code, so the click is passed on by hand; 1 means that it was
    // taken as a click on a probe button.
    EXPECT_EQ(tvek.OnGridClick(3, 0), 1);
    EXPECT_EQ(tvek.OnGridClick(1, 0), 0) << "probe 1 has no button";
    EXPECT_EQ(tvek.OnGridClick(3, 1), 0) << "a name cell";
    EXPECT_EQ(tvek.GetSelectedProbeCount(), 7);
    EXPECT_GT(tvek.GetShownDuration(), eight) << "fewer probes record for longer";
    for (ROWCOL row : {ROWCOL{1}, ROWCOL{2}, ROWCOL{8}})
        EXPECT_EQ(grid->GetMaxEditLength(row, 1), 35) << "a name cell takes 35 characters, row " << row;
    const std::string longName(40, 'n');
    // Set by code and not typed, the name goes in with 40 characters and has to be down to 35 by
    // the time the options hold it.
    grid->SetValueRange(CGXRange(2, 1), CString(longName.c_str()));
    grid->SetValueRange(CGXRange(1, 1), CString("oven"));
    screen->OnOK();
    ASSERT_EQ(screen->GetEndCode(), IDOK);
    const CProbeProfile* probes = Programmed().GetProbeProfile();
    // A probe switched off stays in the profile with bit 0 cleared, so the count remains 8. Row 3
    // is index 2, hence the i != 2 below.
    ASSERT_EQ(probes->GetProbeCount(), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(probes->GetProbe(i)->IsIntervalMaskBitSet(0), i != 2) << i;
    // Rows count from 1 and labels from 0, so the name in row 1 becomes label 0.
    EXPECT_EQ(options.GetProbeLabel(0), CString("oven"));
    EXPECT_EQ(options.GetProbeLabel(1), CString(std::string(35, 'n').c_str()));
    EXPECT_EQ(tvek.m_bApplyMainsRejection, 1);
}

// The TVEK shows the logger's picture with its face in the system's
// button colour; Help on either screen opens the topic of its own template.
TEST_F(PolledResetScreen, TheTvekShowsItsPictureAndHelpOpensEachScreensTopic)
{
    kalvix::ui::CScopedBitmapSource pictures([](UINT id, QImage& image) {
        if (id != 1579)
            return false;
        image = QImage(4, 4, QImage::Format_RGB32);
        // Cyan differs from the expected button colour, so the pixel check can tell a recoloured
        // picture from an untouched one.
        image.fill(QColor(0, 255, 255));
        return true;
    });
    const struct {
        int type;
        UINT topic;
        bool picture;
    } cases[] = {{2, IDD_RESET_SCREEN_TVEK, true}, {7, IDD_RESET_SCREEN_MEMVEK_XL, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        Logger(c.type, 8);
        auto screen = Screen();
        // The MemvekXL keeps the picture hidden (it belongs to the battery
        // note, which its status never shows).
        const auto* picture = screen->GetDlgItemAs<QLabel>(IDC_RESET_TVEK_PICTURE);
        EXPECT_EQ(picture != nullptr && !picture->isHidden(), c.picture);
        if (c.picture && picture != nullptr) {
            // This local shown hides the fixture's message list inside the block.
            const QImage shown = picture->pixmap(Qt::ReturnByValue).toImage();
            ASSERT_EQ(shown.size(), QSize(4, 4));
            // GetSysColor packs the three channels into one COLORREF, so they are taken apart
            // before QColor gets them.
            const COLORREF face = GetSysColor(COLOR_BTNFACE);
            EXPECT_EQ(shown.pixelColor(1, 1), QColor(GetRValue(face), GetGValue(face), GetBValue(face)));
        }
        auto* help = screen->GetDlgItemAs<QPushButton>(IDC_RESET_HELP);
        ASSERT_NE(help, nullptr);
        // Cleared first, so the comparison also proves that one click opens exactly one topic.
        services.helpTopics.clear();
        help->click();
        EXPECT_EQ(services.helpTopics, std::vector<UINT>{c.topic});
        EXPECT_EQ(screen->GetEndCode(), 0) << "Help leaves the screen open";
    }
}

// The channel radios set the number of buttons, keeping the first ones;
// the DIB set-up chooses up to 16; OK stores the buttons and the options.
TEST_F(PolledResetScreen, TheMemvekXlChannelsFollowTheRadiosAndTheDibSetUp)
{
    Logger(7, 8);
    auto screen = Screen();
    auto& xl = dynamic_cast<CResetScreenMemvekXL&>(*screen);
    CProbeButtonBank* bank = xl.GetProbeButtons();
    ASSERT_NE(bank, nullptr);
    ASSERT_EQ(bank->GetButtonCount(), 8);
    EXPECT_TRUE(screen->GetDlgItemAs<QRadioButton>(IDC_RESET_XL_EIGHT)->isChecked());
    EXPECT_FALSE(screen->GetDlgItem(IDC_RESET_XL_DIB_SETUP)->isEnabled());
    // A latched button is a channel switched off: after OK, bit 0 of probe 1 is clear because of
    // it.
    bank->GetButton(1)->SetState(CEnhancedButton::StateLatched);
    // The state was set by code, so the screen is told by hand before the duration is read.
    screen->OnProbeButtonNotify();
    const long long eightChannels = xl.GetShownDuration();

    screen->GetDlgItemAs<QRadioButton>(IDC_RESET_XL_FOUR)->click();
    ASSERT_EQ(bank->GetButtonCount(), 4);
    EXPECT_EQ(bank->GetButton(1)->GetState(), CEnhancedButton::StateLatched) << "kept buttons keep their state";
    // Seven channels were on before the change, eight less the latched one, and three are on after
    // it, so a different duration is expected.
    EXPECT_NE(xl.GetShownDuration(), eightChannels);

    screen->GetDlgItemAs<QRadioButton>(IDC_RESET_XL_DIB)->click();
    EXPECT_EQ(bank->GetButtonCount(), 8);
    EXPECT_TRUE(screen->GetDlgItem(IDC_RESET_XL_DIB_SETUP)->isEnabled());
    int preset = 0;
    {
        // Takes the place of the dialog's modal loop: the handler works the dialog and returns its
        // result. The braces end it before the reset screen's own OK. A dialog of another type is
        // cancelled and leaves preset at 0, which fails the check below.
        kalvix::ui::CScopedModalLoopHandler loop([&](QDialog& dialog) {
            auto* dib = dynamic_cast<CMemvekXlDibDialog*>(&dialog);
            if (!dib)
                return IDCANCEL;
            // Read before the clicks, the total is what the set-up opened with: the eight buttons
            // already in the bank.
            preset = dib->GetTotal();
            // Eight probes on the first board and six on the second.
            dib->GetDlgItemAs<QRadioButton>(CMemvekXlDibDialog::IDC_FIRST_BOARD_8)->click();
            dib->GetDlgItemAs<QRadioButton>(CMemvekXlDibDialog::IDC_SECOND_BOARD_6)->click();
            dib->OnOK();
            return IDOK;
        });
        xl.OnDibSetup();
    }
    EXPECT_EQ(preset, 8);
    // 8 + 6 = 14. The buttons past the first eight are new and start in the normal state, which OK
    // stores as recording.
    ASSERT_EQ(bank->GetButtonCount(), 14);
    EXPECT_EQ(bank->GetButton(13)->objectName(), QStringLiteral("10013"));
    EXPECT_EQ(bank->GetButton(13)->GetState(), CEnhancedButton::StateNormal);

    screen->OnOK();
    ASSERT_EQ(screen->GetEndCode(), IDOK);
    const CProbeProfile* probes = Programmed().GetProbeProfile();
    ASSERT_EQ(probes->GetProbeCount(), 14);
    // Button 1 was latched in the first bank of eight and has kept that through four, eight and
    // fourteen buttons.
    EXPECT_FALSE(probes->GetProbe(1)->IsIntervalMaskBitSet(0));
    EXPECT_TRUE(probes->GetProbe(13)->IsIntervalMaskBitSet(0));
    EXPECT_EQ(options.GetResetNumberOfProbes(), 14);
    EXPECT_EQ(options.GetResetDibUsed(), 1);
    ASSERT_EQ(Programmed().GetSampleProfile()->GetCount(), 1);
    EXPECT_EQ(Programmed().GetSampleProfile()->GetProbeSampleIntervals(0)->GetIntervalCount(), 1);

    // The count remembered opens the next screen, the profile grown to it.
    Logger(7, 6);
    auto next = Screen();
    EXPECT_EQ(next->GetProbeButtons()->GetButtonCount(), 14);
    EXPECT_TRUE(next->GetDlgItemAs<QRadioButton>(IDC_RESET_XL_DIB)->isChecked());
    // Opening the screen is enough to grow the stored profile from 6 to 14 probes; OK has not been
    // pressed on it.
    EXPECT_EQ(Programmed().GetProbeProfile()->GetProbeCount(), 14);
}

// The battery as a percentage or a state text in the bar; the simulated
// logger's empty status shows as 73 % (and 25 degrees on the TVEK).
TEST_F(PolledResetScreen, TheBatteryShowsItsChargeOrItsState)
{
    // A charge is shown as a percentage, -3 as a state with its text in the bar, and -7 with no
    // text at all. In mode 1 a level of 0 becomes 73 while 40 stays 40, so a real reading is not
    // overwritten.
    const struct {
        int type;
        int mode;
        int level;
        const char* text;  // of the battery text; null: hidden
        int shownLevel;
        const char* barText;
    } cases[] = {
        {2, 0, 20, "20%", 20, ""},   {7, 0, 20, "20%", 20, ""},  {2, 0, -3, nullptr, -3, "state three"},
        {7, 0, -7, nullptr, -7, ""}, {2, 1, 0, "73%", 73, ""},   {7, 1, 0, "73%", 73, ""},
        {7, 1, 40, "40%", 40, ""},
    };
    // The image is filled in for any id, but only 3438 is reported as found, so a state picture
    // can come from that id alone.
    kalvix::ui::CScopedBitmapSource pictures([](UINT id, QImage& image) {
        image = QImage(2, 2, QImage::Format_RGB32);
        return id == 3438;
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " mode " << c.mode << " level " << c.level);
        Logger(c.type, 4);
        auto screen = Screen(c.mode);
        auto& polled = dynamic_cast<CPolledResetScreenDlg&>(*screen);
        // The status is handed straight to the screen, so the test does not depend on a poll
        // through the fake host.
        polled.OnStatusReport(Status(c.level, 0));
        EXPECT_EQ(polled.GetShownBatteryLevel(), c.shownLevel);
        const auto* label = screen->GetDlgItemAs<QLabel>(IDC_RESET_BATTERY_TEXT);
        EXPECT_EQ(label->isHidden(), c.text == nullptr);
        if (c.text) {
            EXPECT_EQ(Text(*screen, IDC_RESET_BATTERY_TEXT), c.text);
        }
        const CHorzStatus* bar = screen->GetBatteryBar();
        ASSERT_NE(bar, nullptr);
        // The bar has no negative range to show, so -3 and -7 both leave it at 0.
        EXPECT_EQ(bar->GetValue(), std::max(0, c.shownLevel));
        EXPECT_EQ(bar->m_strText.str(), c.barText);
        // Of the levels in the table only -3 lies between -4 and -2, so the other rows prove that
        // no picture is set.
        EXPECT_EQ(bar->m_pPicture != nullptr, c.shownLevel >= -4 && c.shownLevel <= -2) << "the state picture";
        EXPECT_TRUE(screen->GetDlgItem(IDC_RESET_BATTERY_BAR)->isHidden()) << "the bar stands in its place";
    }

    // The limit is 20 and the simulated logger counts as 25. The 0 passed in below has to be
    // ignored: taken as it is, it would stay under the limit and leave OK enabled.
    options.SetMaxLoggerTemp(20.0);
    options.SetMaxLoggerTempDisableLoggerReset(1);
    Logger(2, 4);
    auto simulated = Screen(1);
    simulated->OnLoggerTemperature(0);
    EXPECT_TRUE(simulated->IsOverTemperatureShown()) << "the simulated TVEK is at 25 degrees";
    EXPECT_FALSE(simulated->GetDlgItem(IDOK)->isEnabled());
    options.SetMaxLoggerTemp(30.0);
    // The screen in simulated is still open, so this call moves its manager to earlierManagers
    // instead of destroying it.
    Logger(2, 4);
    auto cool = Screen(1);
    // The same rule from the other side: 80 would be over the limit of 30, but 25 is not.
    cool->OnLoggerTemperature(80);
    EXPECT_FALSE(cool->IsOverTemperatureShown());
}

} // namespace
} // namespace reset_screens_polled_test

// The operator-mode reset screen over parameters of its own: the probe
// counts each type supports, the interval's range, rounding and spin, the
// start choices by type and what OK writes back.
#include "kalvix/comms/ui/reset/reset_screen_dlg.h"
#include "kalvix/comms/ui/reset/reset_screen_operator_mode.h"
#include "kalvix/comms/ui/reset/reset_screen_texts.h"
#include "kalvix/comms/ui/reset/reset_screens_polled.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/tests/english_texts.h"
#include "kalvix/testing/scoped_string_loader.h"
#include "kalvix/controls/ui/buttons/probe_button.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/logger/probe.h"
#include "kalvix/logger/probe_profile.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/logger/sample_profile.h"
#include "kalvix/logger/trigger_profile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/program_options.h"
#include "kalvix/workflows/operator_mode_options.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <memory>
#include <string>
#include <vector>

namespace reset_screen_operator_mode_test {
namespace {

// Opens operator-mode reset screens for different logger types and checks what they show and what
// OK writes back. A test fills the fixture's parameters, opens a screen on them, works its
// controls through small helpers and then reads the screen or the parameters. The screen gets
// pointers to the fixture's parameters and DIB flag, so both must be set before it is opened and
// are read again after OK. Options, string table and message box handler live in the fixture,
// which GoogleTest builds afresh for each test, so settings made in one test don't reach the next.
class OperatorResetScreen : public ::testing::Test
{
protected:
    // Message boxes are answered with IDOK at once and their text is kept in shown, so a refusal
    // can be checked without anyone at the screen. The handler captures this and writes to shown,
    // which is why shown is declared before boxes: it is built earlier and destroyed later.
    OperatorResetScreen()
        : scope(&options), boxes([this](const kalvix::ui::SMessageBoxRequest& request) {
              shown.push_back(request.text);
              return IDOK;
          })
    {
        // The test application has to exist before a Qt widget is created, so this comes ahead of
        // any Screen call.
        kalvix::ui::test::App();
        services.options = &options;
    }

    // Parameters of `probes` recording probes, one interval and one start
    // of the type given; the options' probe count agrees with them.
    void Parameters(int probes, long long interval = 2000, int startType = 4)
    {
        // Starting from empty parameters keeps a loop's cases apart, since the previous case's OK
        // has written its own profiles here.
        parameters = CResetParameters();
        options.SetDefaultNumberOfProbes(probes);
        CProbeProfile profile;
        for (int i = 0; i < probes; ++i) {
            CProbe probe;
            // Mask 1 sets bit 0, so each probe records in the first interval, which is also the
            // sole one added below.
            probe.SetIntervalMask(1);
            profile.AddProbe(probe);
        }
        parameters.SetProbeProfile(profile);
        CProbeSampleIntervals list;
        list.AddInterval(CSampleInterval(CMilliseconds(interval), 0, CMilliseconds()));
        CSampleProfile samples;
        samples.AddProbeSampleIntervals(list);
        parameters.SetSampleProfile(samples);
        CTriggerQuantity condition;
        condition.SetTriggerType(startType);
        // The level is stored for every start type, but the tests compare it just for types 1 and
        // 2, the starts that depend on a threshold.
        condition.SetTriggerLevel(150);
        CTriggerDefinitions event;
        event.AddTriggerQuantity(condition);
        CTriggerProfile plan;
        plan.AddTriggerDefinitions(event);
        parameters.SetTriggerProfile(plan);
    }
    // The caller owns the screen and lets it go before the fixture's fields, which it points to.
    // Initialising here lets the tests reach its controls straight away.
    std::unique_ptr<CResetScreenOperatorMode> Screen(int type)
    {
        auto screen = std::make_unique<CResetScreenOperatorMode>(nullptr, IDD_RESET_SCREEN_OPERATOR, &parameters, type,
                                                                 &dibUsed);
        screen->EnsureInitialised();
        return screen;
    }
    // Text is in the edit's own unit, seconds in these tests, while GetSampleInterval answers in
    // milliseconds. QLineEdit does not emit editingFinished on setText, so the signal is sent by
    // hand to stand for leaving the edit.
    static void Type(CResetScreenOperatorMode& screen, const char* text)
    {
        auto* edit = screen.GetDlgItemAs<QLineEdit>(IDC_RESET_INTERVAL);
        edit->setText(QString::fromLatin1(text));
        emit edit->editingFinished();
    }
    // The sign of delta alone picks the arrow, the first for up and the second for down; +1 and +5
    // would both give one click. The ASSERT needs a void function and returns from this helper,
    // not from the calling test.
    static void Spin(CResetScreenOperatorMode& screen, int delta)
    {
        const QList<QToolButton*> arrows = screen.GetDlgItem(IDC_RESET_INTERVAL_SPIN)->findChildren<QToolButton*>();
        ASSERT_EQ(arrows.size(), 2);
        arrows[delta > 0 ? 0 : 1]->click();
    }
    // A control that is missing or not a radio button counts as unchecked.
    static bool Checked(const CResetScreenOperatorMode& screen, int id)
    {
        const auto* radio = screen.GetDlgItemAs<QRadioButton>(id);
        return radio != nullptr && radio->isChecked();
    }

    CGlobalOptions options;
    // Must stay below options, whose address it is given: members are built in declaration order
    // and destroyed in reverse.
    CScopedProgramOptions scope;
    CFakeAppServices services;
    kalvix::testing::ScopedStringLoader loader;
    // The start captions and the range message need known wording here, as tests below search for
    // parts of these texts.
    CScopedStringTable texts{{{1116, "Start when a probe rises above (%s)"},
                              {1117, "Start when a probe falls below (%s)"},
                              {33113, "Enter a temperature between %1 and %2 %3."}}};
    CResetParameters parameters;
    int dibUsed = 0;
    std::vector<std::string> shown;
    kalvix::ui::CScopedMessageBoxHandler boxes;
};

// Each type keeps the probe counts it supports and takes its usual count
// otherwise; the type-10 two-cell input is one button and two probes.
TEST_F(OperatorResetScreen, TheProbeCountFollowsTheType)
{
    // Type 8 shows both outcomes: 4 stored probes are supported and stay 4, while 5 are not and
    // become 6. On type 10 the last button stands for two probes, so 10 probes give 9 buttons.
    const struct {
        int type;
        int stored;
        int probes;   // after opening
        int buttons;  // -1: no buttons
    } cases[] = {{11, 6, 5, 5}, {8, 4, 4, 4}, {8, 5, 6, 6}, {2, 6, 10, 10}, {16, 8, 12, 12},
                 {10, 10, 10, 9}, {19, 6, 64, -1}, {7, 12, 12, 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " with " << c.stored);
        Parameters(c.stored);
        auto screen = Screen(c.type);
        EXPECT_EQ(parameters.GetProbeProfile()->GetProbeCount(), c.probes);
        // A type without buttons has no bank at all, so the pointer itself is checked rather than
        // a count of zero.
        if (c.buttons < 0) {
            EXPECT_EQ(screen->GetProbeButtons(), nullptr);
        } else {
            ASSERT_NE(screen->GetProbeButtons(), nullptr);
            EXPECT_EQ(screen->GetProbeButtons()->GetButtonCount(), c.buttons);
        }
        screen->OnOK();
        ASSERT_EQ(screen->GetEndCode(), IDOK);
        EXPECT_EQ(parameters.GetProbeProfile()->GetProbeCount(), c.probes) << "the count survives OK";
        // Indexes are zero-based: 8 and 9 are the last two of the ten probes, the pair that shares
        // one button.
        if (c.type == 10) {
            EXPECT_EQ(parameters.GetProbeProfile()->GetProbe(8)->GetMeasurementType(), 3);
            EXPECT_EQ(parameters.GetProbeProfile()->GetProbe(9)->GetMeasurementType(), 3);
        }
    }
}

// Typed intervals are brought into the type's range and rounded on
// leaving the edit; a spin click takes one step (two on types 11, 18, 19
// and 24) and is rounded after.
TEST_F(OperatorResetScreen, TheIntervalKeepsTheTypesRangeRoundingAndSteps)
{
    // Start and expected values are milliseconds, typed ones seconds. Typing 4000 on type 7 means
    // 4000000 ms and is cut to 3600000; typing 1 on type 2 is raised to 2000. One click on type 11
    // goes from 1000 to 1200, two steps of 100. On type 18 the same click takes 700 to 900, but
    // 900 to 2000, because the steps grow at one second.
    const struct {
        const char* name;
        int type;
        long long start;   // ms
        const char* typed; // null: none
        int spin;          // 0: none
        long long expected;
    } cases[] = {
        {"16 up from 0.1 s", 16, 100, nullptr, +1, 200},   {"16 down from 0.1 s", 16, 100, nullptr, -1, 50},
        {"16 typed 0.15 s", 16, 100, "0.15", 0, 100},      {"16 typed 1.4 s", 16, 100, "1.4", 0, 1000},
        {"16 typed 1.6 s", 16, 100, "1.6", 0, 2000},       {"11 one click", 11, 1000, nullptr, +1, 1200},
        {"18 from 0.7 s", 18, 700, nullptr, +1, 900},      {"18 from 0.9 s", 18, 900, nullptr, +1, 2000},
        {"18 from 1 s", 18, 1000, nullptr, +1, 2000},      {"2 below its least", 2, 5000, "1", 0, 2000},
        {"7 above an hour", 7, 5000, "4000", 0, 3600000},  {"22 typed 1.4 s", 22, 2000, "1.4", 0, 1000},
        {"15 with six probes", 15, 5000, "0.1", 0, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Six is the stored count, not always the one in use: opening type 11 turns it into five,
        // as the probe count test shows.
        Parameters(6, c.start);
        auto screen = Screen(c.type);
        if (c.typed)
            Type(*screen, c.typed);
        if (c.spin)
            Spin(*screen, c.spin);
        // Read from the screen before any OK, so this checks the value being edited and not the
        // stored profile.
        EXPECT_EQ(screen->GetSampleInterval(), c.expected);
    }

    // The least interval of type 19 depends on this option but stops at 3000000: a setting of
    // 5000000 still gives that value. The stored 5000 ms lies below it and is raised as the screen
    // opens. This follows the loop because the option stays set for the rest of the test.
    options.SetOrbix2MinSampleInterval(5000000);
    Parameters(6, 5000);
    auto orbix = Screen(19);
    EXPECT_EQ(orbix->GetIntervalRange().least, 3000000);
    EXPECT_EQ(orbix->GetSampleInterval(), 3000000);
}

TEST_F(OperatorResetScreen, TheDurationFollowsTheProbesChosen)
{
    Parameters(8, 1000);
    auto screen = Screen(8);
    const long long all = screen->GetShownDuration();
    EXPECT_GT(all, 0);
    // A latched button takes its probe out of the recording. With one probe fewer to store, the
    // shown duration must grow. The state is set directly on the button, so the test calls the
    // notify handler itself.
    screen->GetProbeButtons()->GetButton(3)->SetState(CEnhancedButton::StateLatched);
    screen->OnProbeButtonNotify();
    EXPECT_GT(screen->GetShownDuration(), all);
    // Latching the first button does not last: the handler puts it back to normal, so at least one
    // probe is left recording.
    screen->GetProbeButtons()->GetButton(0)->SetState(CEnhancedButton::StateLatched);
    screen->OnProbeButtonNotify();
    EXPECT_EQ(screen->GetProbeButtons()->GetButton(0)->GetState(), CEnhancedButton::StateNormal)
        << "the first probe always records";
    screen->OnOK();
    // Parameters set bit 0 on every probe. After OK it is still set for probe 0 and cleared for
    // probe 3, and the interval keeps its 1000 ms.
    EXPECT_TRUE(parameters.GetProbeProfile()->GetProbe(0)->IsIntervalMaskBitSet(0));
    EXPECT_FALSE(parameters.GetProbeProfile()->GetProbe(3)->IsIntervalMaskBitSet(0));
    EXPECT_EQ(parameters.GetSampleProfile()->GetProbeSampleIntervals(0)->GetInterval(0)->GetInterval(),
              CMilliseconds(1000));
}

// The start choices each type offers, and what OK stores.
TEST_F(OperatorResetScreen, TheStartChoicesFollowTheType)
{
    // The stored codes pair with the choices as 0 immediate, 1 rising, 2 falling, 4 manual and 5
    // external. A start the type does not offer is replaced: falling on type 14 becomes 0, and
    // immediate on type 10 becomes 4. External without its option leaves no visible choice
    // checked, yet OK stores 4.
    const struct {
        const char* name;
        int type;
        int stored;
        int external;   // the option
        int checked;    // 0: none
        int storedOnOk;
    } cases[] = {
        {"8 external without the option", 8, 5, 0, 0, 4},
        {"8 external with the option", 8, 5, 1, IDC_OPERATOR_START_EXTERNAL, 5},
        {"8 falling", 8, 2, 0, IDC_RESET_START_FALL, 2},
        {"14 falling is not offered", 14, 2, 0, IDC_RESET_START_NOW, 0},
        {"10 has no immediate start", 10, 0, 0, IDC_RESET_START_MANUAL, 4},
        {"2 manual becomes immediate", 2, 4, 0, IDC_RESET_START_NOW, 0},
        {"22 rising kept", 22, 1, 0, IDC_RESET_START_RISE, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        options.SetUseExternalTrigger(c.external);
        // The counts suit the types under test, ten for type 10 and twelve for type 22, so that
        // the start is what varies.
        Parameters(c.type == 10 ? 10 : c.type == 22 ? 12 : 6, 2000, c.stored);
        auto screen = Screen(c.type);
        for (int id : {IDC_RESET_START_NOW, IDC_RESET_START_MANUAL, IDC_RESET_START_RISE, IDC_RESET_START_FALL,
                       IDC_OPERATOR_START_EXTERNAL}) {
            // A checked button that is hidden does not count as a choice. isHidden is used because
            // isVisible would also be false while the window itself has not been shown.
            const auto* radio = screen->GetDlgItemAs<QRadioButton>(id);
            EXPECT_EQ(radio->isChecked() && !radio->isHidden(), id == c.checked) << id;
        }
        screen->OnOK();
        ASSERT_EQ(screen->GetEndCode(), IDOK);
        const CTriggerQuantity* start = parameters.GetTriggerProfile()->GetTriggerDefinitions(0)->GetTriggerQuantity(0);
        EXPECT_EQ(start->GetTriggerType(), c.storedOnOk);
        if (c.storedOnOk == 1 || c.storedOnOk == 2) {
            EXPECT_DOUBLE_EQ(start->GetTriggerLevel(), 150);
        }
    }
    options.SetUseExternalTrigger(0);

    // A rising start makes its level count, and 1800 is beyond what the screen accepts, so OK must
    // leave it open with another end code.
    Parameters(6, 2000, 1);
    auto hot = Screen(8);
    hot->SetDlgItemText(IDC_RESET_START_RISE_LEVEL, CString("1800"));
    hot->OnOK();
    EXPECT_NE(hot->GetEndCode(), IDOK);
    // The list covers the whole test, so a size of one also proves that none of the cases above
    // raised a message. It is asserted because the next line reads the first entry.
    ASSERT_EQ(shown.size(), 1u) << "a level out of range is refused";
    EXPECT_EQ(shown[0].rfind("Enter a temperature between", 0), 0u) << "the units formatter's range message";
}

// The level starts name the unit their thresholds are typed in, and each
// probe button is drawn in its probe's colour, the buttons a MemvekXL's
// channel choice adds too.
TEST_F(OperatorResetScreen, TheStartsNameTheirUnitAndTheButtonsTakeTheProbeColours)
{
    const std::string unit = CUnitsExchange::Formatter().GetTemperatureUnitText();
    const CProbeColors* colours = options.GetProbeColors();
    for (const int type : {8, 7}) {
        SCOPED_TRACE(type);
        // Type 7 starts with four probes so that choosing eight channels below really adds
        // buttons.
        Parameters(type == 7 ? 4 : 6);
        auto screen = Screen(type);
        for (const int id : {IDC_RESET_START_RISE, IDC_RESET_START_FALL}) {
            const std::string caption = screen->GetDlgItemAs<QRadioButton>(id)->text().toStdString();
            EXPECT_NE(caption.find("Start when a probe"), std::string::npos) << "[" << caption << "]";
            EXPECT_NE(caption.find(unit), std::string::npos) << caption;
        }
        if (type == 7)
            screen->GetDlgItemAs<QRadioButton>(IDC_RESET_XL_EIGHT)->click();
        // Taken after the click, so that the buttons added by the choice of eight are among those
        // compared.
        const CProbeButtonBank* bank = screen->GetProbeButtons();
        ASSERT_NE(bank, nullptr);
        ASSERT_EQ(bank->GetButtonCount(), type == 7 ? 8 : 6);
        for (int i = 0; i < bank->GetButtonCount(); ++i)
            EXPECT_EQ(bank->GetButton(i)->GetTextColour(), colours->GetProbeColour(i, -1)) << i;
    }
}

TEST_F(OperatorResetScreen, TheMemvekXlChannelsAndDibFlagGoBackToTheCaller)
{
    Parameters(8);
    // Set before opening, since the flag decides that the DIB choice starts out checked.
    dibUsed = 1;
    auto screen = Screen(7);
    EXPECT_TRUE(Checked(*screen, IDC_RESET_XL_DIB));
    EXPECT_TRUE(screen->GetDlgItem(IDC_RESET_XL_DIB_SETUP)->isEnabled());
    // Choosing six channels drops the DIB choice. The setup button goes disabled with it, the bank
    // shrinks to six buttons, and OK clears the caller's flag through its pointer.
    screen->GetDlgItemAs<QRadioButton>(IDC_RESET_XL_SIX)->click();
    EXPECT_EQ(screen->GetProbeButtons()->GetButtonCount(), 6);
    EXPECT_FALSE(screen->GetDlgItem(IDC_RESET_XL_DIB_SETUP)->isEnabled());
    screen->OnOK();
    ASSERT_EQ(screen->GetEndCode(), IDOK);
    EXPECT_EQ(dibUsed, 0);
    EXPECT_EQ(parameters.GetProbeProfile()->GetProbeCount(), 6);
    EXPECT_EQ(options.GetOperatorModeWizardOptions()->m_extendedSetupDone, 1);
}

// The screen's words come from the language pack: a pack with other words
// shows those on the start choices, their group, the MemvekXL's channel
// choice and the Orbix2's check box, and the English pack holds each.
TEST_F(OperatorResetScreen, TheScreensWordsComeFromTheLanguagePack)
{
    // Adding a row here also adds its text to the replacement pack and to the English check at the
    // end; a row for a new type needs that type in the loop below as well.
    const struct {
        int type;
        int control;
        UINT text;
    } cases[] = {
        {8, IDC_RESET_START_NOW, IDS_RESET_START_NOW},
        {8, IDC_RESET_START_MANUAL, IDS_OPERATOR_START_BUTTON},
        {8, IDC_OPERATOR_START_EXTERNAL, IDS_OPERATOR_START_EXTERNAL},
        {19, IDC_OPERATOR_SIXTEEN_CHANNELS, IDS_OPERATOR_SIXTEEN_CHANNELS},
        {7, IDC_RESET_XL_DIB, IDS_RESET_XL_DIB},
        {7, IDC_RESET_XL_DIB_SETUP, IDS_RESET_XL_DIB_SETUP},
    };
    // Words built from the id differ for each text, so a control showing the wrong entry fails as
    // surely as one with fixed words.
    const auto words = [](UINT id) { return "w" + std::to_string(id); };
    CStringTable::Texts pack{{1116, "rises (%s)"}, {1117, "falls (%s)"}};
    for (const auto& c : cases)
        pack[c.text] = words(c.text);
    for (const UINT id : {IDS_RESET_START_GROUP, IDS_RESET_XL_CHANNELS})
        pack[id] = words(id);
    const CScopedStringTable other(pack);
    // Looks at the direct parent only. A control that is missing or not placed straight in a group
    // box gives "(none)", which then shows up in the failure message.
    const auto groupTitle = [](const CResetScreenOperatorMode& screen, int id) {
        const QWidget* control = screen.GetDlgItem(id);
        const auto* group = control ? qobject_cast<const QGroupBox*>(control->parentWidget()) : nullptr;
        return group ? group->title().toStdString() : std::string("(none)");
    };
    // The external start is offered only with this option on, and its caption is among the cases.
    options.SetUseExternalTrigger(1);
    for (const int type : {8, 19, 7}) {
        SCOPED_TRACE(type);
        Parameters(type == 7 ? 4 : 6);
        auto screen = Screen(type);
        for (const auto& c : cases) {
            if (c.type != type)
                continue;
            // The common base class lets radio buttons, check boxes and push buttons be read the
            // same way.
            const auto* button = screen->GetDlgItemAs<QAbstractButton>(c.control);
            ASSERT_NE(button, nullptr) << c.control;
            EXPECT_EQ(button->text().toStdString(), words(c.text)) << c.control;
        }
        if (type == 8) {
            EXPECT_EQ(groupTitle(*screen, IDC_RESET_START_NOW), words(IDS_RESET_START_GROUP));
            // The pack's text has %s where the unit belongs, so this checks the filled-in caption
            // and not just the lookup.
            EXPECT_EQ(screen->GetDlgItemAs<QAbstractButton>(IDC_RESET_START_RISE)->text().toStdString(),
                      "rises (" + CUnitsExchange::Formatter().GetTemperatureUnitText() + ")");
        }
        if (type == 7) {
            EXPECT_EQ(groupTitle(*screen, IDC_RESET_XL_FOUR), words(IDS_RESET_XL_CHANNELS));
        }
    }
    options.SetUseExternalTrigger(0);

    CStringTable::Texts englishTexts = kalvix::test::EnglishTexts();
    ASSERT_FALSE(englishTexts.empty());
    // The pack's keys serve as the list of ids to look for, so an id without English words is
    // named in the failure.
    EXPECT_EQ(kalvix::test::IdsWithoutEnglishWords(pack, englishTexts), std::vector<std::uint32_t>{});
    EXPECT_EQ(englishTexts[IDS_OPERATOR_START_BUTTON], "By the logger's start button");
}

} // namespace
} // namespace reset_screen_operator_mode_test

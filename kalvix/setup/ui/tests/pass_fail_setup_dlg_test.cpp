// The pass/fail set-up dialog: probe buttons by probe count, levels cut to
// the limit, the compact layout of type 24, the refusal of a section without
// probes and what OK stores back.
#include "kalvix/analysisui/ui/alarm_grids/cure_schedule_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/maximum_temperature_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/threshold_grid.h"
#include "kalvix/controls/ui/buttons/probe_button.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/parameters/vantrel_value_analysis_parameters.h"
#include "kalvix/model/recipes/oven_pass_fail_parameters.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/setup/ui/pass_fail_setup_dlg.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPoint>
#include <QPushButton>

#include <string>
#include <vector>

namespace pass_fail_setup_dlg_test {

namespace {

class PassFailSetupTest : public ::testing::Test
{
protected:
    // Text 433 is the prefix of the probe button captions, so button 5 reads P5, and text 1634 is
    // the message expected when a section has no probes.
    PassFailSetupTest() : texts({{1634, "Select a probe."}, {433, "P"}})
    {
        kalvix::ui::test::App();
        app.unitsFormatter = &formatter;
    }

    // Gives the level parameters inside the set's own recipe, so changes through the pointer
    // change the set. The result is null when the recipe has none, because dynamic_cast passes a
    // null pointer on; callers have to check.
    CTimeAtMeasurementAnalysisParameters* Levels(COvenPassFailParameters& parameters)
    {
        return dynamic_cast<CTimeAtMeasurementAnalysisParameters*>(
            parameters.GetRecipe()->FindAnalysisParameters(CTimeAtMeasurementAnalysisParameters::kTypeCode, 0));
    }

    CScopedStringTable texts;
    CFakeAppServices app;
    CUnitsFormatter formatter;
};

}  // namespace

TEST_F(PassFailSetupTest, ProbeButtonsFollowTheProbeCountUpToSixteen)
{
    struct Case
    {
        int probeCount;
        int buttons;
        bool addEnabled;
    };
    // Counts of -1 and 0 both lead to the default of 8 buttons, 5 is taken as it is, and 20 is cut
    // to 16, where adding is no longer possible.
    for (const Case& c : {Case{-1, 8, true}, Case{0, 8, true}, Case{5, 5, true}, Case{20, 16, false}}) {
        SCOPED_TRACE(c.probeCount);
        COvenPassFailParameters parameters;
        parameters.m_nProbeCount = c.probeCount;
        // All three switches are on in each case, so the cases differ in the probe count alone.
        parameters.m_bValueTest = parameters.m_bLevelTest = parameters.m_bPeakTest = 1;
        CPassFailSetupDlg dialog(nullptr, &parameters, 21);
        dialog.EnsureInitialised();
        for (int section = 0; section < CPassFailSetupDlg::kSectionCount; ++section) {
            ASSERT_EQ(dialog.GetProbeBank(section)->GetButtonCount(), c.buttons);
            // The add buttons have consecutive ids, one for each section in the order of the probe
            // banks, so the section number is the offset from the first id.
            EXPECT_EQ(dialog.GetDlgItem(CPassFailSetupDlg::IDC_ADD_PROBE_FIRST + section)->isEnabled(),
                      c.addEnabled);
        }
        // Buttons are indexed from 0 but captioned from 1: with 5 buttons, the one at index 4
        // reads P5.
        EXPECT_EQ(dialog.GetProbeBank(0)->GetButton(c.buttons - 1)->GetCaption(),
                  CString(("P" + std::to_string(c.buttons)).c_str()));
    }
}

TEST_F(PassFailSetupTest, AddAndRemoveChangeEveryBankAndStopAtTheEnds)
{
    COvenPassFailParameters parameters;
    // Starting at 15, the first OnAddProbe reaches 16 and the second must change nothing.
    parameters.m_nProbeCount = 15;
    parameters.m_bLevelTest = 1;
    CPassFailSetupDlg dialog(nullptr, &parameters, 21);
    dialog.EnsureInitialised();
    dialog.OnAddProbe();
    dialog.OnAddProbe();
    // Just one section is switched on, yet the count has to change in each bank, because the
    // sections share one probe count.
    for (int section = 0; section < CPassFailSetupDlg::kSectionCount; ++section)
        EXPECT_EQ(dialog.GetProbeBank(section)->GetButtonCount(), 16);
    EXPECT_FALSE(dialog.GetDlgItem(CPassFailSetupDlg::IDC_ADD_PROBE_FIRST + 1)->isEnabled());
    // Fifteen removals lead from 16 to 1; the other five show that the last button cannot be
    // removed.
    for (int i = 0; i < 20; ++i)
        dialog.OnRemoveProbe();
    EXPECT_EQ(dialog.GetProbeBank(2)->GetButtonCount(), 1);
    EXPECT_FALSE(dialog.GetDlgItem(CPassFailSetupDlg::IDC_REMOVE_PROBE_FIRST + 1)->isEnabled());
    // Leaving the upper end has to enable adding again, which was disabled at 16.
    EXPECT_TRUE(dialog.GetDlgItem(CPassFailSetupDlg::IDC_ADD_PROBE_FIRST + 1)->isEnabled());
}

TEST_F(PassFailSetupTest, FiveLevelsAreCutToThreeAndNoneGetsOne)
{
    for (int stored : {5, 0}) {
        SCOPED_TRACE(stored);
        COvenPassFailParameters parameters;
        auto* levels = Levels(parameters);
        // A new set need not have level parameters. They are added here where absent, so that both
        // runs can prepare the levels in the same way.
        if (levels == nullptr) {
            levels = new CTimeAtMeasurementAnalysisParameters(0);
            parameters.GetRecipe()->AddAnalysisParameters(levels);
        }
        // Levels that the set came with would spoil the count. Removing index 0 works until the
        // list is empty, since the remaining levels move up.
        while (levels->GetLevelCount() > 0)
            levels->RemoveLevel(0);
        // Five levels are 150, 160, 170, 180 and 190. The dialog keeps the first three, so its
        // level at index 2 is 150 + 10 * 2 = 170. With none stored the dialog makes one level
        // itself.
        for (int i = 0; i < stored; ++i)
            levels->AddLevel(150.0 + 10 * i, 1, 0);
        CPassFailSetupDlg dialog(nullptr, &parameters, 21);
        dialog.EnsureInitialised();
        EXPECT_EQ(dialog.GetLevels().GetLevelCount(), stored ? 3 : 1);
        if (stored) {
            EXPECT_DOUBLE_EQ(dialog.GetLevels().GetLevel(2), 170.0);
        }
    }
}

TEST_F(PassFailSetupTest, TypeTwentyFourIsCompact)
{
    COvenPassFailParameters parameters;
    // Just the value section is on, so its cure grid is expected to show while the other sections
    // are folded.
    parameters.m_bValueTest = 1;
    CPassFailSetupDlg dialog(nullptr, &parameters, 24);
    dialog.EnsureInitialised();
    // isHidden asks for the control's own state, which can be read although the dialog is not on
    // screen.
    for (int id : {CPassFailSetupDlg::IDC_LOAD, CPassFailSetupDlg::IDC_SAVE, CPassFailSetupDlg::IDC_DESCRIPTION,
                   CPassFailSetupDlg::IDC_ADD_PROBE_FIRST, CPassFailSetupDlg::IDC_REMOVE_PROBE_FIRST + 2})
        EXPECT_TRUE(dialog.GetDlgItem(id)->isHidden()) << id;
    // A section that is off folds away.
    EXPECT_TRUE(dialog.GetCureGrid()->isVisibleTo(&dialog));
    // The dialog is never shown in this test, so isVisible would be false for each control.
    // isVisibleTo tells instead whether the control would appear if the dialog did, taking hidden
    // parents in between into account.
    EXPECT_FALSE(dialog.GetThresholdGrid()->isVisibleTo(&dialog));
    // In its place its picture and note (3517, 2663); the section that is
    // on shows neither.
    EXPECT_TRUE(dialog.GetDlgItem(3517)->isVisibleTo(&dialog));
    EXPECT_TRUE(dialog.GetDlgItem(2663)->isVisibleTo(&dialog));
    // 2662 is the note of the value section, which is on.
    EXPECT_FALSE(dialog.GetDlgItem(2662)->isVisibleTo(&dialog));
    // Setting the check box from code is enough to unfold the section: the grid appears and the
    // picture and note give up their place, without OK or a new dialog.
    dialog.CheckDlgButton(CPassFailSetupDlg::IDC_LEVELS_ON, 1);
    EXPECT_TRUE(dialog.GetThresholdGrid()->isVisibleTo(&dialog));
    EXPECT_FALSE(dialog.GetDlgItem(3517)->isVisibleTo(&dialog));
    EXPECT_FALSE(dialog.GetDlgItem(2663)->isVisibleTo(&dialog));
    // The product value comes last, below the time at temperature and the
    // maximum temperature.
    auto top = [](CDialog& d, int id) { return d.GetDlgItem(id)->mapTo(&d, QPoint(0, 0)).y(); };
    // The positions are settled by the layout, and without a shown dialog it has to be made to run
    // before they are compared. The top edges are mapped to the dialog because the controls may
    // have different parents, whose own coordinates could not be compared.
    dialog.adjustSize();
    EXPECT_GT(top(dialog, CPassFailSetupDlg::IDC_VALUE_ON), top(dialog, CPassFailSetupDlg::IDC_MAXIMUM_ON));
    EXPECT_GT(top(dialog, CPassFailSetupDlg::IDC_MAXIMUM_ON), top(dialog, CPassFailSetupDlg::IDC_LEVELS_ON));

    // The same parameters in the full layout. The levels are still off in them, as the compact
    // dialog was not confirmed, and yet the threshold grid shows: folding belongs to the compact
    // layout.
    CPassFailSetupDlg full(nullptr, &parameters, 21);
    full.EnsureInitialised();
    full.adjustSize();
    EXPECT_FALSE(full.GetDlgItem(CPassFailSetupDlg::IDC_LOAD)->isHidden());
    EXPECT_TRUE(full.GetThresholdGrid()->isVisibleTo(&full));
    for (int id : {3516, 3517, 3518, 2662, 2663, 2664})
        EXPECT_FALSE(full.GetDlgItem(id)->isVisibleTo(&full)) << id;
    // In the full layout the order is the other way round, with the product value above the
    // levels.
    EXPECT_LT(top(full, CPassFailSetupDlg::IDC_VALUE_ON), top(full, CPassFailSetupDlg::IDC_LEVELS_ON));
}

// The import from a process file is offered while the customisation shows
// the process set-up, never in the compact layout; help shows the dialog's
// topic.
TEST_F(PassFailSetupTest, TheImportFollowsTheCustomisationAndHelpShowsItsTopic)
{
    COvenPassFailParameters parameters;
    std::vector<int> asked;
    struct Case
    {
        int loggerType;
        bool featureShown;
        bool importShown;
    };
    for (const Case c : {Case{21, true, true}, Case{21, false, false}, Case{24, true, false}}) {
        // The query stays installed after the loop's body ends, so it holds its own copy of the
        // case. The list of asked features is held by reference, since it has to collect over all
        // the dialogs.
        CPassFailSetupDlg::SetFeatureQuery([&asked, c](int feature) {
            asked.push_back(feature);
            return c.featureShown;
        });
        CPassFailSetupDlg dialog(nullptr, &parameters, c.loggerType);
        dialog.EnsureInitialised();
        EXPECT_EQ(dialog.GetDlgItem(CPassFailSetupDlg::IDC_IMPORT)->isVisibleTo(&dialog), c.importShown)
            << c.loggerType << " " << c.featureShown;
        // Control 5323 accompanies the import button and has to appear and vanish with it.
        EXPECT_EQ(dialog.GetDlgItem(5323)->isVisibleTo(&dialog), c.importShown);
    }
    // The query is static and thus shared by all dialogs of the class. It has to be cleared, as it
    // refers to a local variable of this test and would otherwise be called by dialogs of later
    // tests.
    CPassFailSetupDlg::SetFeatureQuery(nullptr);
    // Three dialogs were opened but two questions are expected: for type 24 the layout alone
    // settles that there is no import, even though the feature is shown in that case.
    EXPECT_EQ(asked, (std::vector<int>{368, 368}));

    // With no query installed the import is offered, so a program that sets none gets the full
    // dialog.
    CPassFailSetupDlg dialog(nullptr, &parameters, 21);
    dialog.EnsureInitialised();
    EXPECT_TRUE(dialog.GetDlgItem(CPassFailSetupDlg::IDC_IMPORT)->isVisibleTo(&dialog));
    dialog.GetDlgItemAs<QPushButton>(1465)->click();
    EXPECT_EQ(app.helpTopics, (std::vector<UINT>{3362}));
}

TEST_F(PassFailSetupTest, ASectionThatIsOnWithoutProbesKeepsTheDialogOpen)
{
    COvenPassFailParameters parameters;
    parameters.m_nProbeCount = 2;
    parameters.m_bPeakTest = 1;
    CPassFailSetupDlg dialog(nullptr, &parameters, 21);
    dialog.EnsureInitialised();
    // A latched button stands for a deselected probe. Latching both of the two buttons leaves the
    // maximum section switched on with nothing to check.
    for (int i = 0; i < 2; ++i)
        dialog.GetProbeBank(CPassFailSetupDlg::sectionMaximum)->GetButton(i)->SetState(CEnhancedButton::StateLatched);
    std::vector<std::string> shown;
    // The handler answers in place of a real message box, which would wait for a user, and keeps
    // the text for comparison.
    kalvix::ui::CScopedMessageBoxHandler boxes([&](const kalvix::ui::SMessageBoxRequest& request) {
        shown.push_back(request.text);
        return IDOK;
    });
    dialog.OnOK();
    // An end code of 0 means that the dialog has not been ended. The refusal has to come before
    // anything is stored, so the switch and the count read as they did before OK.
    EXPECT_EQ(dialog.GetEndCode(), 0);
    EXPECT_EQ(shown, std::vector<std::string>{"Select a probe."});
    EXPECT_EQ(parameters.m_bPeakTest, 1);
    EXPECT_EQ(parameters.m_nProbeCount, 2);

    // The same selection in a section that is off is no reason to refuse.
    dialog.CheckDlgButton(CPassFailSetupDlg::IDC_MAXIMUM_ON, 0);
    // The refused dialog is used again, with the probes still deselected. No second message may
    // come, and the switch changing from 1 to 0 shows that this OK did store.
    dialog.OnOK();
    EXPECT_EQ(dialog.GetEndCode(), IDOK);
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(parameters.m_bPeakTest, 0);
}

TEST_F(PassFailSetupTest, OkStoresTheSwitchesProbeCountAndSelection)
{
    COvenPassFailParameters parameters;
    // Four probes and one added make five. With the button at index 1 deselected, the stored list
    // is 0, 2, 3, 4: probes count from 0 there, and the added one is selected from the start.
    parameters.m_nProbeCount = 4;
    parameters.m_bPeakTest = 1;
    CPassFailSetupDlg dialog(nullptr, &parameters, 21);
    dialog.EnsureInitialised();
    dialog.CheckDlgButton(CPassFailSetupDlg::IDC_FOURTH_OPTION, 1);
    dialog.OnAddProbe();
    dialog.GetProbeBank(CPassFailSetupDlg::sectionMaximum)->GetButton(1)->SetState(CEnhancedButton::StateLatched);
    // Should OK raise a message, it is answered at once, and the end code below then shows the
    // failure instead of the test hanging.
    kalvix::ui::CScopedMessageBoxHandler boxes([](const kalvix::ui::SMessageBoxRequest&) { return IDOK; });
    dialog.OnOK();
    ASSERT_EQ(dialog.GetEndCode(), IDOK);
    EXPECT_EQ(parameters.m_nProbeCount, 5);
    EXPECT_EQ(parameters.m_bFourthSwitch, 1);
    EXPECT_EQ(parameters.m_bPeakTest, 1);
    EXPECT_EQ(parameters.m_bValueTest, 0);
    const auto* maximum = dynamic_cast<CMaximumMinimumAnalysisParameters*>(
        parameters.GetRecipe()->FindAnalysisParameters(CMaximumMinimumAnalysisParameters::kTypeCode, 0));
    // These checks end the test at a null pointer or an empty list, before the next line would use
    // it.
    ASSERT_NE(maximum, nullptr);
    ASSERT_GE(maximum->GetAlarmParametersCount(), 1);
    const CAlarmProbes* probes = maximum->GetAlarmParameters(0)->GetProbes();
    ASSERT_NE(probes, nullptr);
    EXPECT_EQ(probes->GetProbes(), (std::vector<int>{0, 2, 3, 4}));

    // Opened again, the deselected probe shows deselected.
    CPassFailSetupDlg again(nullptr, &parameters, 21);
    again.EnsureInitialised();
    EXPECT_EQ(again.GetProbeBank(CPassFailSetupDlg::sectionMaximum)->GetButton(1)->GetState(),
              CEnhancedButton::StateLatched);
    EXPECT_EQ(again.GetProbeBank(CPassFailSetupDlg::sectionMaximum)->GetButton(0)->GetState(),
              CEnhancedButton::StateNormal);
}

// The description is stored as typed (accents, the en dash, the degree sign
// in the recipe's Windows-1252); with a character the recipe cannot hold OK
// names it and the dialog stays open with the description as it was.
TEST_F(PassFailSetupTest, OkKeepsTheTypedDescriptionOrNamesWhatItCannotHold)
{
    std::vector<std::string> told;
    kalvix::ui::CScopedMessageBoxHandler boxes([&told](const kalvix::ui::SMessageBoxRequest& request) {
        told.emplace_back(request.text);
        return IDOK;
    });
    COvenPassFailParameters parameters;
    parameters.m_nProbeCount = 2;
    parameters.GetRecipe()->SetComments("old");
    {
        CPassFailSetupDlg dialog(nullptr, &parameters, 21);
        dialog.EnsureInitialised();
        // The three bytes E2 89 A4 are the UTF-8 form of U+2264, the less-than-or-equal sign,
        // which Windows-1252 does not have. The message is expected to name it by that code point.
        dialog.GetDlgItemAs<QLineEdit>(CPassFailSetupDlg::IDC_DESCRIPTION)->setText(QString::fromUtf8("Line \xE2\x89\xA4 5"));
        dialog.OnOK();
        EXPECT_NE(dialog.GetEndCode(), IDOK);
        // The check ends the test when there is no message, since the next line reads the first
        // one.
        ASSERT_EQ(told.size(), 1u);
        EXPECT_NE(told[0].find("U+2264"), std::string::npos) << told[0];
        EXPECT_EQ(std::string(parameters.GetRecipe()->GetComments().GetString()), "old");
    }
    // Emptied so that a failure further down prints just the messages of the second dialog.
    told.clear();
    CPassFailSetupDlg dialog(nullptr, &parameters, 21);
    dialog.EnsureInitialised();
    // The literal is split before the C because a hex escape takes in all the hex digits that
    // follow: written together, B0 and C would be read as one number.
    dialog.GetDlgItemAs<QLineEdit>(CPassFailSetupDlg::IDC_DESCRIPTION)
        ->setText(QString::fromUtf8("K\xC3\xB6ln \xE2\x80\x93 5 \xC2\xB0" "C"));
    dialog.OnOK();
    ASSERT_EQ(dialog.GetEndCode(), IDOK) << testing::PrintToString(told);
    // Each special character is now a single byte: F6 for the o with dots, 96 for the en dash and
    // B0 for the degree sign, where the UTF-8 input had two, three and two bytes.
    EXPECT_EQ(std::string(parameters.GetRecipe()->GetComments().GetString()), "K\xF6ln \x96 5 \xB0" "C");
}

}  // namespace pass_fail_setup_dlg_test

namespace pass_fail_setup_dlg_test {

// A new upper limit typed into the schedule (row 3, column 12) becomes the
// maximum temperature; other cells leave it.
TEST_F(PassFailSetupTest, TheSchedulesUpperLimitFollowsIntoTheMaximumTemperature)
{
    COvenPassFailParameters parameters;
    CPassFailSetupDlg dialog(nullptr, &parameters, 21);
    dialog.EnsureInitialised();
    // The handler is called directly with the change record, so the new text reaches it through
    // the record and not through an edited cell. Column 11 is tried first, as the neighbour of the
    // limit's column 12.
    GX_DATACHANGE other{3, 11, "111", ""};
    dialog.GetCureGrid()->OnDataChange(3, 11, &other);
    EXPECT_NE(std::string(dialog.GetMaximumGrid()->GetValueRowCol(1, 1).GetString()), "111");
    GX_DATACHANGE limit{3, 12, "245", ""};
    dialog.GetCureGrid()->OnDataChange(3, 12, &limit);
    // The cells are compared as text, so the limit has to arrive as it was typed, without added
    // decimals.
    EXPECT_EQ(std::string(dialog.GetMaximumGrid()->GetValueRowCol(1, 1).GetString()), "245");
}

}  // namespace pass_fail_setup_dlg_test

namespace pass_fail_setup_dlg_test {

// A process file's recipe switches on the sections whose limits it has and
// checks with an alarm: a cure schedule with an alarm over all schedules;
// levels whose only alarm is on the fifth level stay off; the maximum with
// only a low alarm stays off. The import shows them with the file's name.
TEST_F(PassFailSetupTest, AProcessFilesRecipeSwitchesOnTheSectionsItChecks)
{
    CRecipe recipe;
    auto* value = new CVantrelValueAnalysisParameters;
    value->AddCureSchedule(CCureSchedule(1));
    // The last argument is the index of the item the alarm belongs to; -1 stands for all of them.
    value->AddAlarmParameters(new CAlarmParametersDouble(1, 10.0, 1, -1));
    recipe.AddAnalysisParameters(value);
    auto* levels = new CTimeAtMeasurementAnalysisParameters(0);
    levels->AddLevel(150.0, 1, 0);
    // Items count from 0, so 4 is the fifth level, beyond the three the dialog can show. The
    // pointer is kept because the test later moves this same alarm to another level.
    auto* levelAlarm = new CAlarmParametersDouble(2, 10.0, 1, 4);
    levels->AddAlarmParameters(levelAlarm);
    recipe.AddAnalysisParameters(levels);
    auto* maximum = new CMaximumMinimumAnalysisParameters(0);
    maximum->AddAlarmParameters(new CAlarmParametersDouble(2, 260.0, 1, -1));
    recipe.AddAnalysisParameters(maximum);

    COvenPassFailParameters made(&recipe);
    CPassFailSetupDlg::MakeFromRecipe(recipe, made);
    EXPECT_EQ(made.m_bValueTest, 1);
    EXPECT_EQ(made.m_bLevelTest, 0);
    EXPECT_EQ(made.m_bPeakTest, 0);
    ASSERT_NE(made.GetRecipe(), nullptr);
    // A section that stays off still keeps its limits: the level parameters are in the made recipe
    // although the level switch is 0.
    EXPECT_NE(made.GetRecipe()->FindAnalysisParameters(CTimeAtMeasurementAnalysisParameters::kTypeCode, 0), nullptr);

    // The level alarm on one of the first three levels counts.
    levelAlarm->SetItemIndex(2);
    // The same target is filled a second time, so its switches must be worked out anew. Index 2 is
    // the third level, the last one that counts.
    CPassFailSetupDlg::MakeFromRecipe(recipe, made);
    EXPECT_EQ(made.m_bLevelTest, 1);

    COvenPassFailParameters parameters;
    CPassFailSetupDlg dialog(nullptr, &parameters, 21);
    dialog.EnsureInitialised();
    // The import fills the dialog's controls and leaves the caller's parameters alone, so it can
    // still be cancelled.
    dialog.ImportFromRecipe(recipe, "Oven line 3");
    EXPECT_EQ(dialog.IsDlgButtonChecked(CPassFailSetupDlg::IDC_VALUE_ON), 1u);
    EXPECT_EQ(dialog.IsDlgButtonChecked(CPassFailSetupDlg::IDC_MAXIMUM_ON), 0u);
    EXPECT_EQ(dialog.GetDlgItemText(CPassFailSetupDlg::IDC_DESCRIPTION), CString("Oven line 3"));
    EXPECT_EQ(parameters.m_bValueTest, 0) << "the caller's set changes only on OK";
}

// A section switched on checks something: the schedule's limits when none
// was ticked, every level without a limit, and a level added later.
TEST_F(PassFailSetupTest, SwitchingASectionOnTicksItsLimitsAndAnAddedLevelComesTicked)
{
    COvenPassFailParameters parameters;
    CPassFailSetupDlg dialog(nullptr, &parameters, 21);
    dialog.EnsureInitialised();
    // Nothing may be limited beforehand, or the checks after the clicks would prove nothing.
    ASSERT_FALSE(dialog.GetCureGrid()->IsLimited());
    ASSERT_FALSE(dialog.GetThresholdGrid()->IsLevelLimited(0));

    // click() toggles the box and sends its signals as a user's click does, so the handlers of the
    // sections run.
    dialog.GetDlgItemAs<QCheckBox>(CPassFailSetupDlg::IDC_VALUE_ON)->click();
    dialog.GetDlgItemAs<QCheckBox>(CPassFailSetupDlg::IDC_LEVELS_ON)->click();
    EXPECT_TRUE(dialog.GetCureGrid()->IsLimited());
    EXPECT_TRUE(dialog.GetThresholdGrid()->IsLevelLimited(0));

    // The new level gets index 1. Its section is already on, so the ticks have to be set when the
    // level is added and not by the switch.
    dialog.GetDlgItemAs<QPushButton>(CPassFailSetupDlg::IDC_ADD_LEVEL)->click();
    EXPECT_TRUE(dialog.GetThresholdGrid()->IsLevelLimited(1));

    // A schedule with only its lower limit ticked keeps it that way.
    dialog.GetDlgItemAs<QCheckBox>(CPassFailSetupDlg::IDC_VALUE_ON)->click();
    // The first click switched the section off. Now the upper limit in column 15 is cleared while
    // the lower one in column 14 stays ticked, so the next click finds a limited schedule and must
    // not tick the rest.
    dialog.GetCureGrid()->SetValueRange(CGXRange(1, 15), "0");
    dialog.GetDlgItemAs<QCheckBox>(CPassFailSetupDlg::IDC_VALUE_ON)->click();
    EXPECT_EQ(dialog.GetCureGrid()->GetValueRowCol(1, 15), CString("0"));
    EXPECT_EQ(dialog.GetCureGrid()->GetValueRowCol(1, 14), CString("1"));

    // Stored (as OK and Save store), the added level's limits are enabled
    // alarms of both kinds.
    COvenPassFailParameters stored;
    // The dialog stores into a separate set here, so the outcome can be examined without ending
    // the dialog.
    dialog.StoreInto(stored);
    auto* levels = Levels(stored);
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(levels->GetLevelCount(), 2);
    // The alarms of all levels stand in one list, so those of the second level, index 1, are
    // picked out by their level index. Two enabled ones mean one of each kind.
    int enabledOnSecond = 0;
    for (int i = 0; i < levels->GetAlarmParametersCount(); ++i) {
        const CAlarmParameters* alarm = levels->GetAlarmParameters(i);
        if (alarm->GetLevelIndex() == 1 && alarm->IsEnabled())
            ++enabledOnSecond;
    }
    EXPECT_EQ(enabledOnSecond, 2);
}

}  // namespace pass_fail_setup_dlg_test

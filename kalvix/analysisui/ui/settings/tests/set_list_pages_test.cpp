// The product value settings page over the result-grid tests' run: its
// cure schedules and the schedule in use, the fixed and custom alarm lists,
// the one-zone choice, parameter files loaded through the analysis view,
// and telling a live run's check which alarms changed.
#include "kalvix/analysisui/ui/settings/analysis_property_page_f0.h"
#include "kalvix/analysisui/ui/settings/analysis_property_page_vantrel_value.h"
#include "kalvix/analysisui/ui/settings/f0_analysis_property_sheet.h"
#include "kalvix/analysisui/ui/settings/tests/settings_sheet_fixture.h"

#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/alarm_description.h"
#include "kalvix/analysisui/ui/alarm_grids/cure_schedule_grid.h"
#include "kalvix/analysisui/ui/analysis_view_options.h"
#include "kalvix/analysisui/ui/alarm_grids/f0_alarm_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/lethality_parameters_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/probe_list_dlg.h"
#include "kalvix/controls/ui/buttons/button_bank.h"
#include "kalvix/controls/ui/buttons/enhanced_button.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/model/run/records/alarm.h"
#include "kalvix/analysisui/ui/alarm_grids/vantrel_value_alarm_grid.h"
#include "kalvix/analysisui/ui/analysis_page_requests.h"
#include "kalvix/model/curves/cure_schedule.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/f0_analysis_parameters.h"
#include "kalvix/model/parameters/vantrel_value_analysis_parameters.h"
#include "kalvix/model/process/zone_calculation.h"
#include "kalvix/model/documents/model_storage.h"
#include "platform/gridkit/tests/grid_test_input.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace set_list_pages_test {

using settings_sheet_fixture::Bytes;
using ValuePage = CAnalysisPropertyPageVantrelValue;

// The fixture puts a product value analysis on the sheet and reads back what the recipe holds
// after a page has closed. Tests follow one course: build the state, take the recipe's bytes if
// nothing may change, run the page with a function that acts on it, then look at the recipe.
class SetListPagesTest : public settings_sheet_fixture::CSettingsSheetTest
{
protected:
    // Schedules gives the exact number of cure schedules the parameters start with, and 0 is
    // allowed. The zone type defaults to 1, so a test that later finds 2 knows that the page
    // stored it.
    void ShowValue(int schedules, int zoneType = 1)
    {
        // The analysis, its display options and the parameters are handed on as plain pointers and
        // are not deleted here.
        auto* analysis = new CVantrelValueAnalysis;
        analysis->SetDisplayOptions(new CVantrelValueAnalysisDisplayOptions);
        auto* parameters = new CVantrelValueAnalysisParameters;
        // Clears whatever the new parameters already hold, so that the count below is exactly the
        // one asked for, zero included.
        parameters->RemoveAllCureSchedules();
        for (int i = 0; i < schedules; ++i)
            parameters->AddCureSchedule(CCureSchedule(1));
        parameters->GetZoneCalculation().SetCalculationType(zoneType);
        Show(analysis, parameters);
    }
    // Looks the parameters up in the recipe again on each call, so a call after RunPage reads what
    // OK stored and not the page's working copy. The result is null if the entry is of another
    // class.
    CVantrelValueAnalysisParameters* Value() const
    {
        return dynamic_cast<CVantrelValueAnalysisParameters*>(RecipeParameters(7));
    }
    // Keeps the order in which the parameters hold their alarms, so comparing the result with a
    // list checks the order as well as the kinds.
    static std::vector<int> AlarmTypes(const CAnalysisParameters* parameters)
    {
        std::vector<int> types;
        for (int i = 0; i < parameters->GetAlarmParametersCount(); ++i)
            types.push_back(parameters->GetAlarmParameters(i)->GetAlarmType());
        return types;
    }
};

TEST_F(SetListPagesTest, ProductValueWithoutSchedulesStartsWithOneAndOkStoresTheZone)
{
    ShowValue(0);
    // The schedule editor opened from the grid draws on the graphs' colour.
    view.GetViewOptions()->m_graphBackColour = 0x123456;
    // The last argument of RunPage chooses how the page is closed: true asks for OK, false for
    // Cancel. The function runs on the open page before that, so its checks see the working copy,
    // while the checks after the call see the recipe.
    EXPECT_EQ(RunPage<ValuePage>([](ValuePage& p) {
                  EXPECT_EQ(p.GetScheduleGrid()->m_clrEditor, COLORREF{0x123456});
                  // The recipe was given no schedule, yet the working copy has one from the start,
                  // and the list shows it as its chosen entry. The page's other controls therefore
                  // have a schedule to work on.
                  EXPECT_EQ(p.GetWorkingCopy()->GetCureScheduleCount(), 1);
                  auto* list = p.GetDlgItemAs<QComboBox>(ValuePage::IDC_SET_LIST);
                  EXPECT_EQ(list->count(), 1);
                  EXPECT_EQ(list->currentIndex(), 0);
                  // One schedule cannot be deleted.
                  EXPECT_FALSE(p.GetDlgItem(ValuePage::IDC_DELETE_SET)->isEnabled());
                  EXPECT_TRUE(p.GetDlgItem(ValuePage::IDC_ADD_SET)->isEnabled());
                  // Going from one schedule to two is what enables deletion. The new schedule is
                  // only added to the list here; choosing it is the separate step below.
                  p.OnAddSet();
                  EXPECT_EQ(list->count(), 2);
                  EXPECT_TRUE(p.GetDlgItem(ValuePage::IDC_DELETE_SET)->isEnabled());
                  list->setCurrentIndex(1);
                  // The one-zone button comes first because the number field belongs to that
                  // choice; the check after it confirms that the field then takes input.
                  p.GetDlgItemAs<QRadioButton>(ValuePage::IDC_ONE_ZONE)->click();
                  EXPECT_TRUE(p.GetDlgItem(ValuePage::IDC_ZONE_NUMBER)->isEnabled());
                  p.GetDlgItemAs<QLineEdit>(ValuePage::IDC_ZONE_NUMBER)->setText("3");
              }, true),
              IDOK);
    EXPECT_EQ(Value()->GetCureScheduleCount(), 2);
    // The list index chosen on the page is stored as it is, counted from zero, so 1 means the
    // second schedule, the one added above.
    EXPECT_EQ(Value()->GetSelectedCureSchedule(), 1);
    const CZoneCalculation& zones = Value()->GetZoneCalculation();
    // Type 2 is what the one-zone choice stores; ShowValue had set type 1.
    EXPECT_EQ(zones.GetCalculationType(), 2);
    ASSERT_EQ(zones.GetRangeCount(), 1);
    int first = 0, last = 0;
    zones.GetRange(first, last, 0);
    // The page counts zones from one and the parameters from zero, and a single zone is a range
    // whose two ends are equal. The entry 3 is thus stored as 2 to 2.
    EXPECT_EQ(std::make_pair(first, last), std::make_pair(2, 2));
}

TEST_F(SetListPagesTest, ProductValueZoneNumberOutsideTheOvenIsRefused)
{
    ShowValue(1);
    // Taken after ShowValue and before the page opens, so a difference later can only come from
    // the page.
    const Bytes before = RecipeBytes();
    settings_sheet_fixture::SMessageCounter messages;
    // OK is asked for, but the zone number 5 is refused: the user gets one message, the run ends
    // with IDCANCEL, and neither the number nor the switch to one zone reaches the recipe.
    EXPECT_EQ(RunPage<ValuePage>([](ValuePage& p) {
                  p.GetDlgItemAs<QRadioButton>(ValuePage::IDC_ONE_ZONE)->click();
                  p.GetDlgItemAs<QLineEdit>(ValuePage::IDC_ZONE_NUMBER)->setText("5");
              }, true),
              IDCANCEL);
    EXPECT_EQ(messages.count, 1);
    EXPECT_EQ(RecipeBytes(), before);
}

TEST_F(SetListPagesTest, ProductValueLeavingTheCustomListRestoresTheFourDefaultAlarms)
{
    ShowValue(2);
    // The value 1 makes the page open with the custom list. Deleting the alarms as well leaves
    // that list empty, so the four alarms found at the end must have been put there by the page.
    Value()->SetAlarmsPerSchedule(1);
    Value()->DeleteAlarmParameters();
    EXPECT_EQ(RunPage<ValuePage>([](ValuePage& p) {
                  EXPECT_FALSE(p.GetDlgItem(IDC_LIMIT_ADD_ALARM)->isHidden());
                  // The schedule is chosen per alarm while the custom list is shown.
                  EXPECT_FALSE(p.GetDlgItem(ValuePage::IDC_SET_LIST)->isEnabled());
                  // Puts one alarm into the custom list, so that leaving the list has something to
                  // throw away.
                  p.OnAddAlarm();
                  // The same command that leads to the custom list leads back out of it. The add
                  // button, which belongs to the custom list, is hidden again, while the two
                  // schedules are kept.
                  p.OnAdvancedAlarms();
                  EXPECT_TRUE(p.GetDlgItem(IDC_LIMIT_ADD_ALARM)->isHidden());
                  EXPECT_EQ(p.GetDlgItemAs<QComboBox>(ValuePage::IDC_SET_LIST)->count(), 2);
              }, true),
              IDOK);
    EXPECT_EQ(Value()->GetAlarmsPerSchedule(), 0);
    // Exactly four alarms are left, in this order. The one added to the custom list has not been
    // carried over as a fifth.
    EXPECT_EQ(AlarmTypes(Value()), (std::vector<int>{1, 8, 2, 4}));
}

// A parameter set that came from a file names it as the page opens, so
// Save As proposes the same name.
TEST_F(SetListPagesTest, ProductValueOpensNamingTheFileItsParametersCameFrom)
{
    ShowValue(1);
    // Must be set before the page opens, since the name is read at that point. The page shows it
    // without folder and extension: "/recipes/Paint line.vvp" becomes "Paint line".
    Value()->SetFilePath("/recipes/Paint line.vvp");
    CString asked;
    // Returning 0 stands for a user who chooses no file. The proposed name is already in the
    // request when the handler is called, so it can be noted even though nothing is saved.
    view.PageHandlers().analysisParametersFile = [&asked](int, SAnalysisParametersFileRequest* request) {
        asked = *request->fileName;
        return 0;
    };
    EXPECT_EQ(RunPage<ValuePage>([](ValuePage& p) {
                  EXPECT_EQ(kalvix::ui::GetControlText(p.GetDlgItem(ValuePage::IDC_PARAMETERS_FILE)),
                            CString("Paint line"));
                  p.OnSaveParameters();
              }, true),
              IDOK);
    EXPECT_EQ(asked, CString("Paint line"));
}

TEST_F(SetListPagesTest, ProductValueLoadKeepsTwoHundredSchedulesAndAtTheLimitAddIsDisabled)
{
    ShowValue(1);
    CString asked;
    // One handler serves both directions and tells them apart by the request's open flag. The
    // return value 1 means that a file was chosen, 0 that the user cancelled.
    view.PageHandlers().analysisParametersFile = [&](int code, SAnalysisParametersFileRequest* request) {
        EXPECT_EQ(code, kAnalysisParametersFileCode);
        if (!request->open) {
            asked = *request->fileName;
            *request->fileName = "/runs/Saved cure.vvp";
            return 1;
        }
        // Loading fills the parameters object that comes with the request. The request only knows
        // the base class, hence the cast to the product value's own kind.
        auto* parameters = dynamic_cast<CVantrelValueAnalysisParameters*>(request->parameters);
        parameters->RemoveAllCureSchedules();
        for (int i = 0; i < 250; ++i)
            parameters->AddCureSchedule(CCureSchedule(1));
        // With 250 schedules loaded, index 200 is valid in the file. After the cut to 200
        // schedules the valid indexes are 0 to 199, so the selection points just past the end.
        parameters->SetSelectedCureSchedule(200);
        *request->fileName = "/recipes/Paint line.vvp";
        return 1;
    };
    EXPECT_EQ(RunPage<ValuePage>([&](ValuePage& p) {
                  // An ASSERT that fails inside the function leaves only that function, so the
                  // checks after RunPage are still made.
                  ASSERT_EQ(p.OnLoadParameters(), 1);
                  EXPECT_EQ(p.GetWorkingCopy()->GetCureScheduleCount(), ValuePage::kMaxCureSchedules);
                  // A selection lost to the cut falls back to the first schedule. The F0 page does
                  // otherwise and takes the last set that is left.
                  EXPECT_EQ(p.GetWorkingCopy()->GetSelectedCureSchedule(), 0);
                  EXPECT_EQ(p.GetDlgItemAs<QComboBox>(ValuePage::IDC_SET_LIST)->currentIndex(), 0);
                  // The limit is reached, so adding is off; otherwise one more schedule would take
                  // the copy past its maximum.
                  EXPECT_FALSE(p.GetDlgItem(ValuePage::IDC_ADD_SET)->isEnabled());
                  EXPECT_EQ(kalvix::ui::GetControlText(p.GetDlgItem(ValuePage::IDC_PARAMETERS_FILE)),
                            CString("Paint line"));
                  // Saving proposes the name of the file that was loaded. Once the handler has
                  // returned 1 the page shows the name chosen there, so the label goes from "Paint
                  // line" to "Saved cure".
                  ASSERT_EQ(p.OnSaveParameters(), 1);
                  EXPECT_EQ(asked, CString("Paint line"));
                  EXPECT_EQ(kalvix::ui::GetControlText(p.GetDlgItem(ValuePage::IDC_PARAMETERS_FILE)),
                            CString("Saved cure"));
              }, true),
              IDOK);
    EXPECT_EQ(Value()->GetCureScheduleCount(), ValuePage::kMaxCureSchedules);
    // A load the user cancels changes nothing.
    view.PageHandlers().analysisParametersFile = [](int, SAnalysisParametersFileRequest*) { return 0; };
    // Taken after the first page has stored its 200 schedules. The second page is closed with OK,
    // not Cancel, so equal bytes show that the cancelled load left the working copy as it was.
    const Bytes before = RecipeBytes();
    EXPECT_EQ(RunPage<ValuePage>([](ValuePage& p) { EXPECT_EQ(p.OnLoadParameters(), 0); }, true), IDOK);
    EXPECT_EQ(RecipeBytes(), before);
}

// A parameter set protected by a password is shown but not changed until
// the password is given through the analysis view's prompt; a new password
// set on the page reaches the recipe with the rest of the copy, and a
// protected file that is loaded asks for its own password again.
TEST_F(SetListPagesTest, AProtectedParameterSetOpensLockedUntilItsPasswordIsGiven)
{
    ShowValue(1);
    Value()->SetPassword("cure");
    const Bytes before = RecipeBytes();
    // Collects the mode of each prompt in order, which shows both how often the page asked and
    // what it asked for.
    std::vector<int> modes;
    bool accept = false;
    view.PageHandlers().processFilePassword = [&](int code, SProcessFilePasswordRequest* request) {
        EXPECT_EQ(code, kProcessFilePasswordCode);
        EXPECT_EQ(*request->promptKind, 7);
        modes.push_back(*request->mode);
        // Mode 1 alone does not tell the two cases apart. With verified still false the prompt is
        // to check an entry; with verified already true, the same mode asks for a new password and
        // goes to the other branch.
        if (*request->mode == 1 && !*request->verified) {
            // The prompt checks the entry against the stored form it is given.
            EXPECT_TRUE(CDocumentPassword::Check("cure", *request->password));
            *request->verified = accept ? TRUE : FALSE;
            *request->result = accept ? 1 : 2;
        } else {
            *request->verified = FALSE;
            *request->password = CDocumentPassword::MakeStored("oven");
            *request->result = 1;
        }
        // The return value only says that the request was handled. Whether the password was
        // accepted travels in the request's result, 1 for yes and 2 for no, together with the
        // verified flag.
        return 1;
    };
    // Checks the page's state in both directions. The lock sign and the password button stay
    // available whether locked or not, because the button serves to unlock the set and later to
    // change its password. The note and the editing controls follow the lock.
    const auto locked = [](ValuePage& p, bool expected) {
        EXPECT_EQ(p.IsParametersLocked(), expected);
        EXPECT_EQ(!p.GetDlgItem(ValuePage::IDC_PARAMETERS_LOCKED_NOTE)->isHidden(), expected);
        EXPECT_FALSE(p.GetDlgItem(ValuePage::IDC_PARAMETERS_LOCK)->isHidden());
        EXPECT_TRUE(p.GetDlgItem(ValuePage::IDC_PARAMETERS_PASSWORD)->isEnabled());
        for (int id : {int(ValuePage::IDC_ADD_SET), int(ValuePage::IDC_LOAD_PARAMETERS),
                       int(ValuePage::IDC_SAVE_PARAMETERS), IDC_LIMIT_ADVANCED_ALARMS})
            EXPECT_EQ(p.GetDlgItem(id)->isEnabled(), !expected) << id;
    };

    // A wrong password keeps everything as it was, whatever was tried.
    EXPECT_EQ(RunPage<ValuePage>([&](ValuePage& p) {
                  locked(p, true);
                  EXPECT_EQ(p.OnParametersPassword(), 0);
                  locked(p, true);
                  // Calls the handler directly and so goes past the disabled button. The list
                  // still has one entry, so the handler itself respects the lock and does not rely
                  // on the button's state.
                  p.OnAddSet();
                  EXPECT_EQ(p.GetDlgItemAs<QComboBox>(ValuePage::IDC_SET_LIST)->count(), 1);
              }, true),
              IDOK);
    EXPECT_EQ(RecipeBytes(), before);
    // Only the explicit request brought up a prompt. Neither opening the page nor the refused
    // attempt to add a schedule asked for the password.
    EXPECT_EQ(modes, (std::vector<int>{1}));

    // Given, the set can be changed, and the recipe keeps it given.
    accept = true;
    // The prompt now accepts the entry. The added schedule reaches the recipe, which shows that
    // unlocking the copy really allows changes and does not merely enable the buttons.
    EXPECT_EQ(RunPage<ValuePage>([&](ValuePage& p) {
                  ASSERT_EQ(p.OnParametersPassword(), 1);
                  locked(p, false);
                  p.OnAddSet();
              }, true),
              IDOK);
    EXPECT_EQ(Value()->GetCureScheduleCount(), 2);
    EXPECT_TRUE(Value()->CheckPassword("cure"));
    // The unlocked state is stored with the parameters and is not kept by the page alone. The next
    // page relies on this: it opens unlocked without asking.
    EXPECT_EQ(Value()->IsUnlocked(), 1);

    // Already given: the button takes a new password, which the recipe gets.
    EXPECT_EQ(RunPage<ValuePage>([&](ValuePage& p) {
                  locked(p, false);
                  // The set is already verified here, so the handler takes its second branch and
                  // returns a new stored password. The page stays unlocked after the change.
                  ASSERT_EQ(p.OnParametersPassword(), 1);
                  locked(p, false);
              }, true),
              IDOK);
    // The mode is again 1, as for a check; it was the verified flag that made this prompt a change
    // of password.
    EXPECT_EQ(modes.back(), 1);
    EXPECT_TRUE(Value()->CheckPassword("oven"));

    // A protected file loaded over the copy wants its own password.
    view.PageHandlers().analysisParametersFile = [](int, SAnalysisParametersFileRequest* request) {
        // Gives the loaded parameters a password of their own. The load still succeeds, but the
        // copy counts as locked from then on, whatever was given for the earlier set.
        request->parameters->SetPassword("file");
        *request->fileName = "/recipes/Protected.vvp";
        return 1;
    };
    EXPECT_EQ(RunPage<ValuePage>([&](ValuePage& p) {
                  ASSERT_EQ(p.OnLoadParameters(), 1);
                  locked(p, true);
              }, false),
              IDCANCEL);
}

// Whether the run's check is told depends on two things, that the run is live and that the file is
// not locked. The rows cover a run that meets both and two runs that each fail one.
TEST_F(SetListPagesTest, ALiveRunsCheckLearnsOfTheChangedAlarmKinds)
{
    struct Row
    {
        bool live;
        bool locked;
        // Pairs of alarm id and check type in the order in which they must be reported.
        std::vector<std::pair<int, int>> told;
    };
    for (const Row& row : {Row{true, false, {{1, 8}, {8, 14}, {2, 15}, {4, 16}}}, Row{false, false, {}},
                           Row{true, true, {}}}) {
        ShowValue(1);
        if (row.locked)
            Lock();
        run->SetRealTime(row.live ? 1 : 0, false);
        std::vector<std::pair<int, int>> told;
        // The recipe's own object, noted before the page opens. The handler uses it to show that
        // the old parameters are still those of the recipe when it is called and that the new ones
        // are a separate object.
        const CAnalysisParameters* target = Value();
        view.PageHandlers().liveAlarmChecks = [&](int code, SLiveAlarmChecksRequest* request) {
            EXPECT_EQ(code, kLiveAlarmChecksCode);
            EXPECT_EQ(request->run, run.get());
            EXPECT_EQ(request->oldParameters, target);
            EXPECT_NE(request->newParameters, target);
            told.emplace_back(request->alarmId, request->checkType);
            return 1;
        };
        // The page is confirmed without a single edit. The live, unlocked run is told of four
        // alarms even so, and the other two runs of none.
        EXPECT_EQ(RunPage<ValuePage>({}, true), IDOK);
        EXPECT_EQ(told, row.told) << row.live << row.locked;
    }
}

} // namespace set_list_pages_test

// --- F0 and cook value

namespace set_list_pages_test {

using F0Page = CAnalysisPropertyPageF0;
using CookPage = CAnalysisPropertyPageF0Cook;

// Sets up the F0 analysis and the cook value side by side, because a choice made on the page of
// one can also reach the parameters of the other.
class LethalityPagesTest : public SetListPagesTest
{
protected:
    // The run goes before the cook value's display options it points at.
    ~LethalityPagesTest() override
    {
        // The pages go first, then the view lets go of the run, then the run is destroyed. This
        // must happen in this destructor: the members of this class are destroyed before those of
        // the base, so a run left to the base would outlive m_cookOptions.
        view.DestroyPages();
        view.SetRun(nullptr, 0);
        run.reset();
    }
    // An F0 analysis (type 10 or the cook value, 24) with its parameters
    // of sets lethality sets; the other kind's parameters in the recipe too.
    void ShowLethality(short type, int sets, const std::function<void(CVekfile&)>& adjust = {})
    {
        // The F0 analysis first, the cook value beside it.
        auto* analysis = new CF0Analysis;
        analysis->SetDisplayOptions(new CF0AnalysisDisplayOptions);
        // The count given applies to the kind asked for, and the other kind gets a single set.
        // ShowLethality(10, 2) gives the F0 analysis two sets and the cook value one.
        Show(analysis, MakeParameters(10, type == 10 ? sets : 1), {}, adjust);
        // The earlier run is gone: its cook value's options may go.
        auto* cookOptions = new CF0AnalysisDisplayOptions;
        // A test may call this method several times, as the loops below do. Replacing the options
        // before Show would free them while the earlier run's cook value still pointed at them.
        m_cookOptions.reset(cookOptions);
        recipe->AddAnalysisParameters(MakeParameters(24, type == 24 ? sets : 1));
        // Added after the calculation: the sheet reads the set, not results.
        CF0Analysis cook;
        cook.SetType(24);
        cook.SetDisplayOptions(cookOptions);
        // The fixture owns the options through m_cookOptions. Without this, the local analysis
        // would own them too and could delete them when the method ends.
        cook.SetOwnsDisplayOptions(0);
        page->GetResultsSet()->AddAnalysis(&cook);
        // Index 1 is the cook value, since the F0 analysis is the first in the set. The run is
        // given to the analysis as the set holds it, not to the local one.
        page->GetResultsSet()->GetAnalysis(1)->SetVekfile(run.get());
    }
    // Builds parameters with a number of equal sets, each with reference temperature 121.1 °C, z
    // value 10 °C and a D value of 72000 ms, which is 72 s or 1.2 min. At the reference
    // temperature itself, each minute counts as one minute of F.
    static CF0AnalysisParameters* MakeParameters(short type, int sets)
    {
        auto* parameters = new CF0AnalysisParameters;
        parameters->SetType(type);
        parameters->RemoveAllLethalityParameters();
        for (int i = 0; i < sets; ++i)
            parameters->AddLethalityParameters(new CLethalityParameters(CDegreesC(121.1, kUnitCelsius),
                                                                        CDegreesC(10.0, kUnitCelsius),
                                                                        CMilliseconds(72000), "Set"));
        return parameters;
    }
    // Type 10 gives the F0 parameters and 24 the cook value's. As with Value, each call reads the
    // recipe anew, so a pointer kept from before OK is not needed.
    CF0AnalysisParameters* Lethality(short type) const
    {
        return dynamic_cast<CF0AnalysisParameters*>(RecipeParameters(type));
    }
    // Owns the display options to which the cook value's analysis only points; they must therefore
    // last as long as the run.
    std::unique_ptr<CF0AnalysisDisplayOptions> m_cookOptions;
};

TEST_F(LethalityPagesTest, F0OpensNamingTheFileItsParametersCameFrom)
{
    ShowLethality(10, 1);
    Lethality(10)->SetFilePath("/recipes/Retort.f0p");
    EXPECT_EQ(RunPage<F0Page>([](F0Page& p) {
                  EXPECT_EQ(kalvix::ui::GetControlText(p.GetDlgItem(F0Page::IDC_PARAMETERS_FILE)),
                            CString("Retort"));
              }, true),
              IDOK);
}

// The page says how the F value is summed: the trapezoid rule, the first
// and the last sample at half weight.
TEST_F(LethalityPagesTest, F0PageStatesItsIntegrationRule)
{
    ShowLethality(10, 1);
    EXPECT_EQ(RunPage<F0Page>([](F0Page& p) {
                  // Find gives -1 when the text is missing, so the checks below pass only if each
                  // phrase is there, wherever it stands in the sentence.
                  const CString rule = kalvix::ui::GetControlText(p.GetDlgItem(F0Page::IDC_INTEGRATION_RULE));
                  EXPECT_GE(rule.Find("trapezoid rule"), 0) << rule.GetString();
                  EXPECT_GE(rule.Find("the first and the last sample for half"), 0) << rule.GetString();
              }, true),
              IDOK);
}

TEST_F(LethalityPagesTest, F0LoadKeepsTwentySetsAndTheLastOneSelected)
{
    ShowLethality(10, 1);
    view.PageHandlers().analysisParametersFile = [](int, SAnalysisParametersFileRequest* request) {
        auto* parameters = dynamic_cast<CF0AnalysisParameters*>(request->parameters);
        parameters->RemoveAllLethalityParameters();
        for (int i = 0; i < 25; ++i)
            parameters->AddLethalityParameters(new CLethalityParameters(
                CDegreesC(121.1, kUnitCelsius), CDegreesC(10.0, kUnitCelsius), CMilliseconds(72000), "Set"));
        // Index 21 exists among the 25 sets of the file but not among the 20 that are kept, whose
        // last index is 19.
        parameters->SetSelectedSet(21);
        *request->fileName = "/recipes/Retort.f0p";
        return 1;
    };
    EXPECT_EQ(RunPage<F0Page>([](F0Page& p) {
                  // One set cannot be deleted.
                  EXPECT_FALSE(p.GetDlgItem(F0Page::IDC_DELETE_SET)->isEnabled());
                  ASSERT_EQ(p.OnLoadParameters(), 1);
                  EXPECT_EQ(p.GetWorkingCopy()->GetLethalityParametersCount(), F0Page::kMaxLethalitySets);
                  EXPECT_EQ(p.GetDlgItemAs<QComboBox>(F0Page::IDC_SET_LIST)->currentIndex(), 19);
                  EXPECT_FALSE(p.GetDlgItem(F0Page::IDC_ADD_SET)->isEnabled());
                  // The page opened with one set and deletion disabled; the load must update the
                  // button, as there are now enough sets to delete one.
                  EXPECT_TRUE(p.GetDlgItem(F0Page::IDC_DELETE_SET)->isEnabled());
              }, true),
              IDOK);
    // Compared with the plain number, so a change of the page's limit is noticed here, where the
    // check on the page follows the constant.
    EXPECT_EQ(Lethality(10)->GetLethalityParametersCount(), 20);
    EXPECT_EQ(Lethality(10)->GetSelectedSet(), 19);
}

// Save as writes what the grids show: a set edited in the grid, a second
// set added and chosen for the analysis reach the file as they stand,
// before OK.
TEST_F(LethalityPagesTest, F0SaveAsWritesTheSetsAsTheGridShowsThem)
{
    ShowLethality(10, 1);
    std::vector<CString> savedNames;
    std::vector<double> savedReferences;
    // No set has index -2, so this value remains visible if the handler was never called for
    // saving.
    int savedSelection = -2;
    view.PageHandlers().analysisParametersFile = [&](int, SAnalysisParametersFileRequest* request) {
        if (request->open)
            return 0;
        const auto* parameters = dynamic_cast<const CF0AnalysisParameters*>(request->parameters);
        // Names and temperatures are copied out while the request is being served. They show what
        // would go into the file at that moment, before the page is closed.
        for (int i = 0; i < parameters->GetLethalityParametersCount(); ++i) {
            savedNames.push_back(parameters->GetLethalityName(i));
            savedReferences.push_back(parameters->GetReferenceTemperature(i).GetCelsius());
        }
        savedSelection = parameters->GetSelectedSet();
        *request->fileName = "/recipes/Retort.f0p";
        return 1;
    };
    EXPECT_EQ(RunPage<F0Page>([](F0Page& p) {
                  CLethalityParametersGrid* grid = p.GetLethalityGrid();
                  // Row 1 is the first set; column 1 holds its name and column 2 its reference
                  // temperature. Nothing else is done to commit the edits, so saving has to pick
                  // them up from the grid.
                  grid->SetValueRange(CGXRange(1, 1), "Cans");
                  grid->SetValueRange(CGXRange(1, 2), "118");
                  p.GetDlgItemAs<QPushButton>(F0Page::IDC_ADD_SET)->click();
                  // Adding a set does not settle which one the analysis uses, so the second is
                  // chosen here; the file must then carry index 1.
                  p.GetDlgItemAs<QComboBox>(F0Page::IDC_SET_LIST)->setCurrentIndex(1);
                  p.GetDlgItemAs<QPushButton>(F0Page::IDC_SAVE_PARAMETERS)->click();
                  EXPECT_EQ(kalvix::ui::GetControlText(p.GetDlgItem(F0Page::IDC_PARAMETERS_FILE)),
                            CString("Retort"));
              }, false),
              IDCANCEL);
    // The page was cancelled, yet the file got both sets. Saving works on the copy and is
    // independent of whether the recipe takes it over.
    ASSERT_EQ(savedNames.size(), 2u);
    EXPECT_EQ(savedNames[0], CString("Cans"));
    EXPECT_NEAR(savedReferences[0], 118.0, 1e-9);
    EXPECT_EQ(savedSelection, 1);
    // Cancelled: the recipe keeps its one set.
    EXPECT_EQ(Lethality(10)->GetLethalityParametersCount(), 1);
    EXPECT_EQ(Lethality(10)->GetLethalityName(0), CString("Set"));
}

// Each row of the F0 page's limits makes the alarm of its own id, and the
// alarm says what it compared: ids 1 and 2 the F value in minutes, ids 4 and
// 8 the decimal reductions. Every probe holds 121.1 °C for 239 s: F = 3.98
// min, and with D = 1.2 min 3.32 decimal reductions, on opposite sides of
// the limit 3.5, so a row comparing the wrong quantity raises the wrong
// alarm or none.
TEST_F(LethalityPagesTest, EachLimitRowComparesItsOwnQuantityAndSaysSo)
{
    const std::string minutes = units.GetTimeUnitName(true, 2, false);
    // An empty alarm text means that the row must raise nothing. F = 3.98 is not below 3.5, and
    // 3.32 reductions are not above it, so ids 2 and 4 stay silent; if either compared the other
    // quantity, it would raise an alarm.
    const struct
    {
        int id;
        std::string row;       // the row's text on the page
        std::string alarm;     // the alarm's text, or empty for none
        std::string measured;  // the value the alarm reports
    } cases[] = {
        {1, "F0 above (" + units.GetTimeUnitName(true, 2, true) + ")", "F0 (" + minutes + ") above limit", "3.98"},
        {2, "F0 below (" + units.GetTimeUnitName(true, 2, true) + ")", "", ""},
        {4, "Decimal reductions above", "", ""},
        {8, "Decimal reductions below", "Decimal reductions below limit", "3.32"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        ShowLethality(10, 1, [](CVekfile& shown) {
            // Only probes of measurement type 0 get the constant temperature, and an index without
            // a probe result is passed over.
            for (int i = 0; i < shown.GetProbeCount(); ++i)
                if (CProbeResult* probe = shown.GetProbeResult(i); probe->GetMeasurementType() == 0) {
                    // 240 samples one second apart span 239 intervals. With the first and the last
                    // sample at half weight the sum is 239 s at the reference temperature, so F =
                    // 239 / 60 = 3.98 min, and 3.98 / 1.2 = 3.32 reductions.
                    const std::vector<double> held(240, 121.1);
                    probe->SetData(held.data(), 240, CMilliseconds(1000), 0);
                }
        });
        ASSERT_EQ(RunPage<F0Page>([&](F0Page& p) {
                      CF0AlarmGrid* grid = p.GetAlarmGrid();
                      ASSERT_NE(grid, nullptr);
                      // The row is found by its text and not by a fixed position. Rows are
                      // searched from 1, so 0 is free to mean that no text matched.
                      int row = 0;
                      for (int r = 1; r <= static_cast<int>(grid->GetRowCount()); ++r)
                          if (std::string(grid->LookupStyleRowCol(r, grid->m_nCheckCol).GetChoiceList().GetString()) ==
                              c.row)
                              row = r;
                      ASSERT_GT(row, 0) << "no row reads " << c.row;
                      grid->SetCellValue(row, grid->m_nCheckCol, "1");
                      grid->SetCellValue(row, grid->m_nValueCol, 3.5);
                  }, true),
                  IDOK);
        const CAlarmParameters* made = nullptr;
        // The parameters may also hold alarms that are switched off, so only an enabled one counts
        // as the alarm made by the ticked row.
        for (int a = 0; a < Lethality(10)->GetAlarmParametersCount(); ++a)
            if (Lethality(10)->GetAlarmParameters(a)->IsEnabled())
                made = Lethality(10)->GetAlarmParameters(a);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetAlarmId(), c.id);

        // The results so far were calculated before the page stored the limit. They are dropped
        // and calculated anew, so that the alarms below follow the new parameters.
        run->ResetResultsSets(false, false, 99);
        run->CalculateRun(true, false, 99);
        int raised = 0;
        for (int i = 0; i < run->GetAlarmCount(); ++i) {
            const CAlarm* alarm = run->GetAlarm(i);
            // Alarms of other analyses on the same run are not part of this check.
            if (alarm->GetAnalysisType() != CF0AnalysisParameters::kTypeCode)
                continue;
            ++raised;
            const std::string text = FormatAlarmDescription(run.get(), alarm, &units, false, nullptr).GetString();
            EXPECT_NE(text.find(c.alarm), std::string::npos) << text;
            // The text gives the measured value right after the opening bracket and the limit
            // right before the closing one. The brackets and spaces in the search keep the two
            // from being mistaken for each other.
            EXPECT_NE(text.find("(" + c.measured + " "), std::string::npos) << text;
            EXPECT_NE(text.find(" 3.50)"), std::string::npos) << text;
        }
        // Without this count a row that should raise an alarm but does not would pass unnoticed,
        // since the loop above would then check nothing.
        EXPECT_EQ(raised > 0, !c.alarm.empty());
    }
}

TEST_F(LethalityPagesTest, F0ZoneChoiceAlsoReachesTheCookValueAndALockedFileKeepsBoth)
{
    for (bool locked : {false, true}) {
        ShowLethality(10, 2);
        if (locked)
            Lock();
        auto* options = dynamic_cast<CF0AnalysisDisplayOptions*>(Analysis()->GetDisplayOptions());
        // Starts as shown, so that the click on the check box turns it off and the change can be
        // seen.
        options->SetDecimalReductionShown(1);
        const Bytes before = RecipeBytes();
        EXPECT_EQ(RunPage<F0Page>([&](F0Page& p) {
                      EXPECT_EQ(p.GetDlgItem(IDC_LIMIT_READ_ONLY)->isHidden(), !locked);
                      EXPECT_EQ(p.GetDlgItem(F0Page::IDC_SET_LIST)->isEnabled(), !locked);
                      p.GetDlgItemAs<QCheckBox>(F0Page::IDC_SHOW_DECIMAL_REDUCTION)->click();
                      p.GetDlgItemAs<QRadioButton>(F0Page::IDC_ONE_ZONE)->click();
                      p.GetDlgItemAs<QLineEdit>(F0Page::IDC_ZONE_NUMBER)->setText("2");
                  }, true),
                  IDOK);
        // The display options belong to the analysis and not to the recipe. They take the change
        // even when the file is locked, while the zone choice made in the same visit is then
        // dropped.
        EXPECT_EQ(options->GetDecimalReductionShown(), 0) << locked;
        if (locked) {
            EXPECT_EQ(RecipeBytes(), before);
            continue;
        }
        // Only the F0 page was opened, but both kinds of parameters must have the zone. The entry
        // 2 is stored as index 1, as zones count from zero there.
        for (short type : {short(10), short(24)}) {
            const CZoneCalculation& zones = Lethality(type)->GetZoneCalculation();
            EXPECT_EQ(zones.GetCalculationType(), 2) << type;
            int first = 0, last = 0;
            zones.GetRange(first, last, 0);
            EXPECT_EQ(first, 1) << type;
        }
    }
}

TEST_F(LethalityPagesTest, CookValueEntries)
{
    struct Row
    {
        const char* reference;
        const char* z;
        bool accepted;
    };
    // The first two rows are accepted values at -200 °C and 1370 °C, and -200.01 shows that the
    // lower bound is included but nothing under it. A z value of 0 is refused, while 0.1 is
    // accepted.
    for (const Row& row : {Row{"-200", "10", true}, Row{"1370", "10", true}, Row{"-200.01", "10", false},
                           Row{"121.1", "0", false}, Row{"121.1", "0.1", true}}) {
        ShowLethality(24, 1);
        const Bytes before = RecipeBytes();
        settings_sheet_fixture::SMessageCounter messages;
        const INT_PTR result = RunPage<CookPage>([&](CookPage& p) {
            EXPECT_TRUE(p.IsEditable());
            p.GetDlgItemAs<QLineEdit>(CookPage::IDC_REFERENCE)->setText(row.reference);
            p.GetDlgItemAs<QLineEdit>(CookPage::IDC_Z_VALUE)->setText(row.z);
            p.GetDlgItemAs<QLineEdit>(CookPage::IDC_SET_NAME)->setText("Cook");
        }, true);
        EXPECT_EQ(result, row.accepted ? IDOK : IDCANCEL) << row.reference << " " << row.z;
        EXPECT_EQ(messages.count, row.accepted ? 0 : 1) << row.reference << " " << row.z;
        // One refused field holds back the whole page: the name "Cook" was entered too, but the
        // recipe's bytes are unchanged.
        if (!row.accepted) {
            EXPECT_EQ(RecipeBytes(), before);
            continue;
        }
        EXPECT_NEAR(Lethality(24)->GetReferenceTemperature(0).GetCelsius(), std::atof(row.reference), 1e-9);
        EXPECT_NEAR(Lethality(24)->GetZValue(0).GetCelsius(), std::atof(row.z), 1e-9);
        EXPECT_EQ(Lethality(24)->GetLethalityName(0), CString("Cook"));
    }
}

// --- the F0 data sheet

TEST_F(LethalityPagesTest, F0DataSheetEditsTheDisplayOptionsOnlyOnOk)
{
    ShowLethality(10, 1);
    auto* options = dynamic_cast<CF0AnalysisDisplayOptions*>(Analysis()->GetDisplayOptions());
    // Both options start switched on, so a click that takes effect shows as a change to 0.
    options->SetF0OnGraphShown(1);
    options->SetTemperatureValueShown(1);
    const Bytes before = RecipeBytes();
    // Cancel has to come first. It must leave both options at 1, and the second pass depends on
    // that, as it again expects the F0 button to be checked when the page opens.
    for (bool ok : {false, true}) {
        // Set before the sheet is built, because the page's caption and the text of its first
        // button depend on it. The two passes thus cover both wordings.
        view.GetViewOptions()->m_bShowPuForFo = ok ? 1 : 0;
        CF0AnalysisPropertySheet sheet(IDS_ANALYSIS_SETTINGS_CAPTION, page, 0, nullptr, 0);
        // The sheet needs its results set before BuildPages, which takes the display options for
        // the data page from it.
        sheet.SetResultsSet(page->GetResultsSet());
        ASSERT_EQ(sheet.BuildPages(), 1);
        ASSERT_EQ(sheet.GetPageCount(), 3);
        EXPECT_EQ(sheet.GetHelpTopic(), kF0DataHelpTopic);
        Run(sheet, [&](CAnalysisPropertySheet& s) {
            auto* data = FindPage<CAnalysisF0DataPropertyPage>(s);
            ASSERT_NE(data, nullptr);
            EXPECT_EQ(data->GetCaption(), kalvix::ui::LoadKitString(ok ? IDS_PU_DATA_PAGE_CAPTION
                                                                       : IDS_F0_DATA_PAGE_CAPTION));
            auto* f0 = data->GetDlgItemAs<QRadioButton>(CAnalysisF0DataPropertyPage::IDC_F0_ON_GRAPH);
            EXPECT_TRUE(f0->isChecked());
            if (ok) {
                EXPECT_EQ(kalvix::ui::GetControlText(f0),
                          kalvix::ui::LoadKitString(CAnalysisF0DataPropertyPage::IDS_PU_ON_GRAPH));
            }
            // Choosing the temperature for the graph unchecks the F0 button, which OK stores as 0.
            // The check box below is a separate option and goes from 1 to 0 by its own click.
            data->GetDlgItemAs<QRadioButton>(CAnalysisF0DataPropertyPage::IDC_TEMPERATURE_ON_GRAPH)->click();
            data->GetDlgItemAs<QCheckBox>(CAnalysisF0DataPropertyPage::IDC_SHOW_TEMPERATURE)->click();
        }, ok);
        EXPECT_EQ(options->GetF0OnGraphShown(), ok ? 0 : 1);
        EXPECT_EQ(options->GetTemperatureValueShown(), ok ? 0 : 1);
        // Display options do not count as a change to the sheet, not even after OK; the recipe's
        // bytes, compared after the loop, agree with that.
        EXPECT_FALSE(sheet.IsModified());
    }
    EXPECT_EQ(RecipeBytes(), before);
    // A set without analyses: a page without options that writes nothing.
    CResultsSet empty;
    empty.SetName("Empty");
    CF0AnalysisPropertySheet sheet(IDS_ANALYSIS_SETTINGS_CAPTION, page, 0, nullptr, 0);
    // The empty set is declared before the sheet, so it is destroyed after it and the sheet's
    // pointer to it stays valid.
    sheet.SetResultsSet(&empty);
    ASSERT_EQ(sheet.BuildPages(), 1);
    // The page is built even when there is no analysis to take options from. It then has to cope
    // with null options, both when it opens and when OK is pressed.
    ASSERT_NE(sheet.GetF0DataPage(), nullptr);
    EXPECT_EQ(sheet.GetF0DataPage()->GetDisplayOptions(), nullptr);
    EXPECT_EQ(Run(sheet, {}, true), IDOK);
}

} // namespace set_list_pages_test

namespace set_list_pages_test {

// A double click on the middle of "F0 below"'s Probes cell opens the probe
// list with the alarm's probes chosen and, after OK, leaves every probe in
// the alarm: each probe, the one under the pointer too, holds 121.1 °C for
// 239 s (F = 3.98 min) and is flagged below the limit of 4.
TEST_F(LethalityPagesTest, OpeningTheProbesCellOfAnAlarmChangesNoProbe)
{
    // The probe list is opened only with help to hand on; the sheet takes
    // the view's, and no help is shown here.
    int helpStandIn = 0;
    view.SetHelp(reinterpret_cast<CHelpUtility*>(&helpStandIn));
    ShowLethality(10, 1, [](CVekfile& shown) {
        for (int i = 0; i < shown.GetProbeCount(); ++i)
            if (CProbeResult* probe = shown.GetProbeResult(i); probe->GetMeasurementType() == 0) {
                const std::vector<double> held(240, 121.1);
                probe->SetData(held.data(), 240, CMilliseconds(1000), 0);
            }
    });
    std::vector<int> chosen, offeredChosen;
    int opened = 0;
    ASSERT_EQ(RunPage<F0Page>([&](F0Page& p) {
                  CF0AlarmGrid* grid = p.GetAlarmGrid();
                  ASSERT_NE(grid, nullptr);
                  int row = 0;
                  // Searches for the start of the text only, because the rest of the row's text is
                  // its unit.
                  for (int r = 1; r <= static_cast<int>(grid->GetRowCount()); ++r)
                      if (std::string(grid->LookupStyleRowCol(r, grid->m_nCheckCol).GetChoiceList().GetString())
                              .rfind("F0 below", 0)
                          == 0)
                          row = r;
                  ASSERT_GT(row, 0);
                  const int col = grid->m_nProbeCol;
                  grid->SetCellValue(row, grid->m_nCheckCol, "1");
                  grid->OnAlarmCheckChanged(row, grid->m_nCheckCol, col);
                  grid->SetCellValue(row, grid->m_nValueCol, 4.0);
                  // Buttons are numbered from 0 within the cell. The numbers of those switched on
                  // are kept, to be compared first with the probe list and later with the alarms
                  // raised.
                  const int buttons = grid->GetNumberOfButtonBankVisibleProbes(row, col);
                  for (int b = 0; b < buttons; ++b)
                      if (grid->GetButtonBankProbeOn(row, col, b))
                          chosen.push_back(b);
                  // The probe under the pointer is one the user may choose.
                  ASSERT_TRUE(grid->GetButtonBankProbeOn(row, col, buttons / 2));
                  // The mask holds the state of the cell's probes in one number, so a single
                  // comparison after the click covers them together.
                  const long long before = grid->GetButtonBankProbeMask(row, col);
                  // Takes the place of the user while the probe list is open. The handler serves
                  // dialogs as long as this object exists, so it has to be created before the
                  // double click is sent.
                  kalvix::ui::CScopedModalLoopHandler probeList([&](QDialog& dialog) {
                      auto& list = dynamic_cast<CProbeListDlg&>(dialog);
                      list.EnsureInitialised();
                      ++opened;
                      // The buttons in their normal state are the probes the list offers as
                      // chosen. They are read before OnOK, without changing any of them.
                      for (int b = 0; b < list.GetButtonBank()->GetButtonCount(); ++b)
                          if (list.GetButtonBank()->GetButton(b)->GetState() == CEnhancedButton::StateNormal)
                              offeredChosen.push_back(b);
                      list.OnOK();
                      return list.GetEndCode();
                  });
                  const CRect cell = grid->CalcRectFromRowCol(row, col);
                  const QPoint at(cell.CenterPoint().x, cell.CenterPoint().y);
                  QWidget* viewport = grid->viewport();
                  const QPoint global = viewport->mapToGlobal(at);
                  // A double click reaches a widget as press, release, double click and release.
                  // The first press is an ordinary click as well, and this is the one that could
                  // switch the probe under the pointer.
                  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                            QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
                      const bool down = type != QEvent::MouseButtonRelease;
                      QMouseEvent event(type, at, global, Qt::LeftButton, down ? Qt::LeftButton : Qt::NoButton,
                                        Qt::NoModifier);
                      QApplication::sendEvent(viewport, &event);
                  }
                  EXPECT_EQ(grid->GetButtonBankProbeMask(row, col), before);
              }, true),
              IDOK);
    // The full sequence of four events must open the list once, not once for each press.
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(offeredChosen, chosen);
    run->ResetResultsSets(false, false, 99);
    run->CalculateRun(true, false, 99);
    std::vector<int> flagged;
    for (int i = 0; i < run->GetAlarmCount(); ++i)
        if (run->GetAlarm(i)->GetAnalysisType() == CF0AnalysisParameters::kTypeCode)
            flagged.push_back(run->GetAlarm(i)->m_nProbe);
    // One alarm for each chosen probe, in the same order. A probe lost through the click or
    // through the list's OK would be missing here, even if the cell still looked right.
    EXPECT_EQ(flagged, chosen);
    // The view holds the address of a local variable, so it has to be cleared before the test
    // ends.
    view.SetHelp(nullptr);
}

// Five sets added to one on the F0 page at the sheet's own size: the grid
// stays inside its place, and the rows and columns beyond it are reached
// with its scroll bars; each set is then edited through the grid (a click on
// a cell, the text typed, the pointer crossing the row below on its way to
// the next cell) and read back from the saved parameters.
TEST_F(LethalityPagesTest, FiveSetsAreEachReachedAndEditedInTheirOwnRow)
{
    using kalvix::gridkit::test::SendText;
    ShowLethality(10, 1);
    struct Set
    {
        const char* name;
        const char* reference;
        const char* z;
    };
    const Set sets[] = {{"Cans", "121.1", "10"},  {"Pouches", "118", "9"}, {"Jars", "115", "11"},
                        {"Trays", "112.5", "12"}, {"Milk", "72", "7.5"}};
    ASSERT_EQ(RunPage<F0Page>([&](F0Page& p) {
                  QWidget* sheet = p.window();
                  // Sizes and the visibility of scroll bars only mean something once the window is
                  // shown and its layout has run, hence the events processed after this and again
                  // after the sets are added.
                  sheet->show();
                  QApplication::processEvents();
                  for (int i = 0; i < 4; ++i)
                      p.GetDlgItemAs<QPushButton>(F0Page::IDC_ADD_SET)->click();
                  QApplication::processEvents();
                  CLethalityParametersGrid* grid = p.GetLethalityGrid();
                  ASSERT_EQ(grid->GetRowCount(), 5u);
                  EXPECT_TRUE(grid->parentWidget()->rect().contains(grid->geometry()));
                  // The sums start at column 0 and row 0, so the headers are included in what has
                  // to fit.
                  int width = 0, height = 0;
                  for (int c = 0; c <= grid->GetColCount(); ++c)
                      width += grid->GetColWidth(c);
                  for (int r = 0; r <= grid->GetRowCount(); ++r)
                      height += grid->GetRowHeight(r);
                  const QWidget* viewport = grid->viewport();
                  // Whether the grid overflows depends on the sizes of fonts and columns, so the
                  // scroll bars are only demanded when the cells really are larger than the
                  // window.
                  if (width > viewport->width()) {
                      EXPECT_TRUE(grid->horizontalScrollBar()->isVisible());
                      // The horizontal bar counts columns and not pixels, which is why the loop
                      // below can pass a column number as its position.
                      EXPECT_EQ(grid->horizontalScrollBar()->maximum(), static_cast<int>(grid->GetColCount()));
                  }
                  if (height > viewport->height()) {
                      EXPECT_TRUE(grid->verticalScrollBar()->isVisible());
                      EXPECT_GT(grid->verticalScrollBar()->maximum(), grid->verticalScrollBar()->minimum());
                  }
                  QWidget* cells = grid->viewport();
                  // Builds the event that matches each step: a press has the left button down, a
                  // release names the button but has none down, and a move has no button at all.
                  auto send = [cells](QEvent::Type type, const CRect& cell) {
                      const QPoint at(cell.CenterPoint().x, cell.CenterPoint().y);
                      const bool down = type == QEvent::MouseButtonPress;
                      QMouseEvent event(type, at, cells->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton
                                                                                                     : Qt::LeftButton,
                                        down ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
                      QApplication::sendEvent(cells, &event);
                  };
                  for (int row = 1; row <= 5; ++row) {
                      // Grid rows and columns count from 1, the arrays from 0.
                      const Set& set = sets[row - 1];
                      const char* texts[] = {set.name, set.reference, set.z};
                      for (int col = 1; col <= 3; ++col) {
                          // The scroll bars bring the cell into the grid's
                          // window, as the user scrolls to it.
                          grid->verticalScrollBar()->setValue(
                              std::min(row, grid->verticalScrollBar()->maximum()));
                          grid->horizontalScrollBar()->setValue(
                              std::min(col, grid->horizontalScrollBar()->maximum()));
                          // The rectangle is worked out after scrolling, as the cell's place in
                          // the window depends on it. The check that follows makes sure that the
                          // click goes to a visible cell.
                          const CRect cell = grid->CalcRectFromRowCol(row, col);
                          ASSERT_TRUE(QRect(0, 0, cells->width(), cells->height())
                                          .contains(QPoint(cell.CenterPoint().x, cell.CenterPoint().y)))
                              << row << "," << col;
                          send(QEvent::MouseButtonPress, cell);
                          send(QEvent::MouseButtonRelease, cell);
                          SendText(grid, QString::fromLatin1(texts[col - 1]));
                          // Passing over the next row before clicking again must not carry the
                          // typed text there. The last row has none below it, so it is left out.
                          if (row < 5)
                              send(QEvent::MouseMove, grid->CalcRectFromRowCol(row + 1, col));
                      }
                  }
              }, true),
              IDOK);
    // The last text typed is not followed by a click on another cell, so OK itself has to store
    // it: 7.5 as the z value of the fifth set.
    const CF0AnalysisParameters* saved = Lethality(10);
    ASSERT_EQ(saved->GetLethalityParametersCount(), 5);
    // Each set differs from the others in name and numbers, so an entry that landed one row too
    // high or too low is found at its index.
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(saved->GetLethalityName(i), CString(sets[i].name));
        EXPECT_NEAR(saved->GetReferenceTemperature(i).GetCelsius(), std::atof(sets[i].reference), 1e-9);
        EXPECT_NEAR(saved->GetZValue(i).GetCelsius(), std::atof(sets[i].z), 1e-9);
    }
}

} // namespace set_list_pages_test

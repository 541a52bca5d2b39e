// The start-of-recording page over a logger object: the starts each logger
// type offers and the one it preselects, the start date and time and level
// checks, what leaving the page writes into the reset parameters and the
// page that follows it in each host wizard.
#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/layer/logger_link.h"
#include "kalvix/comms/tests/support/fake_comms_host.h"
#include "kalvix/comms/ui/tests/logger_page_fixture.h"
#include "kalvix/comms/ui/reset/trigger_mode_page.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/logger_attributes.h"
#include "kalvix/logger/logger_capabilities.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/logger/sample_profile.h"
#include "kalvix/logger/trigger_profile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/program_options.h"
#include "kalvix/testing/scoped_string_loader.h"
#include "platform/afx/datetime.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QRadioButton>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace trigger_mode_page_test {
namespace {

// The five start radios from top to bottom as the page lays them out. Going through kStartRadios,
// a test can check every radio, so that one offered by mistake is noticed as well as one that is
// absent.
constexpr int kImmediate = IDC_TRIGGER_MODE_IMMEDIATE;
constexpr int kManual = IDC_TRIGGER_MODE_MANUAL;
constexpr int kAtTime = IDC_TRIGGER_MODE_AT_TIME;
constexpr int kRise = IDC_TRIGGER_MODE_RISE;
constexpr int kFall = IDC_TRIGGER_MODE_FALL;
constexpr int kStartRadios[] = {kImmediate, kManual, kAtTime, kRise, kFall};

// Noon on a day in 2030 as the wall clock, in microseconds.
constexpr long long kTriggerTestNoon = 1907064000LL * 1000000LL;
// Handed to SetWallClockForTesting, so it takes no arguments and returns microseconds like the
// constant. A clock that stands still lets the tests compare an hour or a minute ahead exactly,
// without the running time of the test showing up in the result.
long long TriggerTestClock()
{
    return kTriggerTestNoon;
}

// Prepares a logger with a chosen plan, opens the page on it as a forward step of a wizard does
// and reads the controls back by id. A test that stores something goes through Logger, Page, edits
// or clicks, UpdateData(TRUE), OnActivatePage(FALSE, TRUE) and then Stored; the page writes
// nothing into the plan before that last activation call.
class TriggerModePage : public CLoggerPageTest
{
protected:
    // The two texts are those of the refusals: 1089 for a start that is not ahead, 33113 for a
    // level out of range. With known words the tests can compare a message as a whole or by its
    // beginning.
    TriggerModePage() : CLoggerPageTest({{1089, "start in the past"}, {33113, "Enter a temperature between %1 and %2 %3."}})
    {
        kalvix::afx::SetWallClockForTesting(&TriggerTestClock);
    }
    // The clock is set through a free function and would outlive the fixture object, so it is
    // withdrawn here; otherwise later tests in the same process would still run at noon.
    ~TriggerModePage() override { kalvix::afx::SetWallClockForTesting(nullptr); }

    // A logger of the type with a plan of the stored start conditions
    // (trigger codes; a level goes with a rise or fall).
    CLogger* Logger(int type, std::vector<int> codes = {4}, double level = 0, int samplingMode = 0)
    {
        CLogger* logger = NewLogger(type);
        CTriggerDefinitions definitions;
        // Each code becomes a condition of its own, in list order: {1, 2, 1} gives three
        // conditions with a rise first, and the page takes its start from the first. All of them
        // get the same level, also those whose code has no use for one.
        for (int code : codes) {
            CTriggerQuantity condition;
            condition.SetTriggerType(code);
            condition.SetTriggerLevel(level);
            definitions.AddTriggerQuantity(condition);
        }
        CTriggerProfile plan;
        plan.AddTriggerDefinitions(definitions);
        logger->GetResetParameters()->SetTriggerProfile(plan);
        // The sample profile is copied, changed and set again, so that the new logger's settings
        // other than the sampling mode stay as they were.
        CSampleProfile samples = *logger->GetResetParameters()->GetSampleProfile();
        samples.SetSamplingMode(samplingMode);
        logger->GetResetParameters()->SetSampleProfile(samples);
        return logger;
    }
    // The option pointer has to be in place before OnActivatePage, since loading the page already
    // reads it to decide which radios are disabled. The page keeps the pointer and may write
    // through it when it is left, so the caller's int must live longer than the page.
    std::unique_ptr<CProfileWizardSelectTriggerMode> Page(int* triggerOptionA = nullptr)
    {
        auto page = std::make_unique<CProfileWizardSelectTriggerMode>(nullptr, -1, manager->GetCommsLink());
        page->m_pTriggerOptionA = triggerOptionA;
        page->OnActivatePage(TRUE, TRUE);
        return page;
    }
    static bool Checked(const CProfileWizardSelectTriggerMode& page, int id)
    {
        return page.GetDlgItemAs<QRadioButton>(id)->isChecked();
    }
    // isHidden asks for the control's own flag. isVisible would also depend on the page being on
    // screen and so says nothing about a single row while the page is not shown.
    static bool Shown(const CProfileWizardSelectTriggerMode& page, int id)
    {
        return !page.GetDlgItem(id)->isHidden();
    }
    static bool Enabled(const CProfileWizardSelectTriggerMode& page, int id)
    {
        return page.GetDlgItem(id)->isEnabled();
    }
    // This changes the edit but not the page's members; UpdateData(TRUE) has to follow before the
    // typed value counts.
    static void Type(CProfileWizardSelectTriggerMode& page, int id, const std::string& text)
    {
        page.GetDlgItemAs<QLineEdit>(id)->setText(QString::fromStdString(text));
    }
    static std::string Text(const CProfileWizardSelectTriggerMode& page, int id)
    {
        return page.GetDlgItemAs<QLineEdit>(id)->text().toStdString();
    }
    // The first start condition the page left in the logger's plan.
    const CTriggerDefinitions& Stored() const
    {
        // Looked up through the manager at each call, so after another Logger call this is the
        // plan of the new logger. The plan must hold definitions at index 0; Logger adds them and
        // the page keeps them.
        return *manager->GetLogger()->GetResetParameters()->GetTriggerProfile()->GetTriggerDefinitions(0);
    }
};

TEST_F(TriggerModePage, EachLoggerTypeOffersItsStartsAndPreselectsOne)
{
    // One logger type with a stored start code and the state expected of the whole group: a radio
    // missing from shownRadios must be hidden, and disabledRadios names those that stay visible
    // but cannot be clicked.
    struct Case {
        const char* name;
        int type;
        int stored;
        int optionA;  // -1: the wizard gives no option
        int samplingMode;
        std::set<int> shownRadios;
        int checked;
        std::set<int> disabledRadios;
    };
    // For type 18 with stored code 3 the timed start is checked first, then its row is hidden and
    // unchecked; neither the button nor the rise is checked, so the page falls back to the button.
    // For type 24 with option A at 0 the stored code 0 checks the immediate start, which is then
    // given up for the button and disabled, but stays visible.
    const Case cases[] = {
        {"type 2: no button, no fall; a stored fall falls back to immediate", 2, 2, -1, 0,
         {kImmediate, kAtTime, kRise}, kImmediate, {}},
        {"type 14: a stored fall is not offered", 14, 2, -1, 0, {kImmediate, kManual, kAtTime, kRise}, kImmediate, {}},
        {"type 10: no immediate start, the button is preselected", 10, 0, -1, 0, {kManual, kAtTime, kRise, kFall},
         kManual, {}},
        {"type 18: only the button and a rise", 18, 3, -1, 0, {kManual, kRise}, kManual, {}},
        {"type 16 keeps a stored rise", 16, 1, -1, 0, {kImmediate, kManual, kAtTime, kRise, kFall}, kRise, {}},
        {"type 24 without trigger option A waits for its button", 24, 0, 0, 0, {kImmediate, kManual, kRise}, kManual,
         {kImmediate}},
        {"type 24 with trigger option A", 24, 0, 1, 0, {kImmediate, kManual, kRise}, kImmediate, {}},
        {"type 26 without trigger option A: no immediate nor timed start", 26, 3, 0, 0,
         {kImmediate, kManual, kAtTime, kRise, kFall}, kManual, {kImmediate, kAtTime}},
        {"type 19: immediate or rise", 19, 4, -1, 0, {kImmediate, kRise}, kImmediate, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Logger(c.type, {c.stored}, 150, c.samplingMode);
        // The page wants a pointer to a changeable int, so the constant case value is copied.
        // Declared before the page, the copy is also destroyed after it.
        int optionA = c.optionA;
        auto page = Page(c.optionA >= 0 ? &optionA : nullptr);
        for (int id : kStartRadios) {
            EXPECT_EQ(Shown(*page, id), c.shownRadios.count(id) == 1) << id;
            EXPECT_EQ(Checked(*page, id), id == c.checked) << id;
            // A hidden radio is not asked whether it is enabled: the user cannot reach it, and the
            // table says nothing about it.
            if (Shown(*page, id)) {
                EXPECT_EQ(Enabled(*page, id), c.disabledRadios.count(id) == 0) << id;
            }
        }
        // Only the chosen start's values can be edited.
        EXPECT_EQ(Enabled(*page, IDC_TRIGGER_MODE_RISE_LEVEL), c.checked == kRise);
        EXPECT_EQ(Enabled(*page, IDC_TRIGGER_MODE_TIME), c.checked == kAtTime);
    }
}

TEST_F(TriggerModePage, StoredLevelIsOfferedAgainAndTheRadiosEnableTheirFields)
{
    // Code 1 with 150 fills the rise edit, while the fall edit shows its default of 0. Type 16
    // keeps all five rows, so the fall and the timed start can be clicked below.
    Logger(16, {1}, 150);
    auto page = Page();
    const CUnitsFormatter& units = CUnitsExchange::Formatter();
    EXPECT_EQ(Text(*page, IDC_TRIGGER_MODE_RISE_LEVEL), units.FormatTemperature(150));
    EXPECT_EQ(Text(*page, IDC_TRIGGER_MODE_FALL_LEVEL), units.FormatTemperature(0));
    // click() sends the clicked signal the page listens to, as a user's click does. setChecked
    // would not send it, and neither the other radios nor the edits would follow.
    page->GetDlgItemAs<QRadioButton>(kFall)->click();
    EXPECT_TRUE(Checked(*page, kFall));
    EXPECT_FALSE(Checked(*page, kRise));
    EXPECT_TRUE(Enabled(*page, IDC_TRIGGER_MODE_FALL_LEVEL));
    EXPECT_FALSE(Enabled(*page, IDC_TRIGGER_MODE_RISE_LEVEL));
    page->GetDlgItemAs<QRadioButton>(kAtTime)->click();
    EXPECT_TRUE(Enabled(*page, IDC_TRIGGER_MODE_DATE));
    EXPECT_TRUE(Enabled(*page, IDC_TRIGGER_MODE_TIME));
    EXPECT_FALSE(Enabled(*page, IDC_TRIGGER_MODE_FALL_LEVEL));
}

TEST_F(TriggerModePage, TimedStartOffersAnHourFromNowAndRefusesStartsTooSoon)
{
    const CUnitsFormatter& units = CUnitsExchange::Formatter();
    // Taken from the fixed clock, so this is the same noon the page computes from when it loads
    // and when it checks the start.
    const COleDateTime noon = COleDateTime::GetCurrentTime();
    Logger(16, {3});
    auto page = Page();
    ASSERT_TRUE(Checked(*page, kAtTime));
    const COleDateTime inAnHour = noon + COleDateTimeSpan(0, 1, 0, 0);
    EXPECT_EQ(Text(*page, IDC_TRIGGER_MODE_DATE), units.FormatDate(inAnHour));
    EXPECT_EQ(Text(*page, IDC_TRIGGER_MODE_TIME), units.FormatClockTime(inAnHour, false));

    struct Case {
        const char* name;
        std::string date;
        std::string time;
        bool accepted;
    };
    // The accepted case has to stay last: the page keeps the values of the latest exchange, and
    // the checks below the loop expect 12:01 to be stored. Text that does not convert brings the
    // same message as a past start, since an invalid start does not count as lying ahead.
    const Case cases[] = {
        {"now", units.FormatDate(noon), units.FormatClockTime(noon, false), false},
        {"a second ago", units.FormatDate(noon), units.FormatClockTime(noon - COleDateTimeSpan(0, 0, 0, 1), false),
         false},
        {"a date that does not convert", "no date", units.FormatClockTime(inAnHour, false), false},
        {"a time that does not convert", units.FormatDate(noon), "soon", false},
        {"one minute ahead", units.FormatDate(noon), units.FormatClockTime(noon + COleDateTimeSpan(0, 0, 1, 0), false),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shown.clear();
        Type(*page, IDC_TRIGGER_MODE_DATE, c.date);
        Type(*page, IDC_TRIGGER_MODE_TIME, c.time);
        EXPECT_EQ(page->UpdateData(TRUE) != 0, c.accepted);
        EXPECT_EQ(shown, c.accepted ? std::vector<std::string>{} : std::vector<std::string>{"start in the past"});
    }
    page->OnActivatePage(FALSE, TRUE);
    // The new timed start replaces the stored one instead of being added behind it, so the count
    // stays at 1.
    ASSERT_EQ(Stored().GetCount(), 1);
    EXPECT_EQ(Stored().GetTriggerQuantity(0)->GetTriggerType(), 3);
    const COleDateTime stored = Stored().GetTriggerQuantity(0)->GetTriggerTime();
    ASSERT_EQ(stored.GetStatus(), COleDateTime::valid);
    const COleDateTime expected = noon + COleDateTimeSpan(0, 0, 1, 0);
    EXPECT_EQ(stored.GetHour(), expected.GetHour());
    EXPECT_EQ(stored.GetMinute(), expected.GetMinute());
    EXPECT_EQ(stored.GetDay(), expected.GetDay());
}

TEST_F(TriggerModePage, LevelsOutsideTheRangeAreRefused)
{
    const CUnitsFormatter& units = CUnitsExchange::Formatter();
    struct Case {
        double level;
        bool accepted;
    };
    // The limits themselves are accepted: 1750 and -150 pass, while 1800 and -151 are refused.
    const Case cases[] = {{1800, false}, {1750, true}, {-150, true}, {-151, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // Each level gets a new logger and page, so no value is left over from the case before.
        // Stored code 2 makes the fall edit the enabled one; the exchange skips a disabled edit,
        // and a bad level in it would go unnoticed.
        Logger(8, {2});
        auto page = Page();
        shown.clear();
        Type(*page, IDC_TRIGGER_MODE_FALL_LEVEL, units.FormatTemperature(c.level));
        EXPECT_EQ(page->UpdateData(TRUE) != 0, c.accepted);
        // An ASSERT, because the refused cases read shown[0] next and that needs an entry.
        ASSERT_EQ(shown.size(), c.accepted ? 0u : 1u);
        if (!c.accepted) {
            // The units formatter's range message, with the unit typed in.
            EXPECT_EQ(shown[0].rfind("Enter a temperature between", 0), 0u) << shown[0];
            EXPECT_NE(shown[0].find(units.GetTemperatureUnitText()), std::string::npos) << shown[0];
            continue;
        }
        page->OnActivatePage(FALSE, TRUE);
        EXPECT_EQ(Stored().GetTriggerQuantity(0)->GetTriggerType(), 2);
        EXPECT_DOUBLE_EQ(Stored().GetTriggerQuantity(0)->GetTriggerLevel(), c.level);
    }
}

TEST_F(TriggerModePage, ALoggerOfOneStartConditionKeepsOnlyTheChosenOne)
{
    // Leaving the page shrinks the three conditions to one: the last two are removed and the rise
    // at the front is overwritten with the button's code 4. Both options start at 0, so that the 1
    // read afterwards shows the page has written them.
    CLogger* logger = Logger(10, {1, 2, 1}, 120);
    CLoggerAttributes* attributes = logger->GetCapabilities()->GetAttributes();
    attributes->SetTriggerOptionA(0);
    attributes->SetTriggerOptionB(0);
    auto page = Page();
    page->GetDlgItemAs<QRadioButton>(kManual)->click();
    ASSERT_TRUE(page->UpdateData(TRUE));
    page->OnActivatePage(FALSE, TRUE);
    ASSERT_EQ(Stored().GetCount(), 1);
    EXPECT_EQ(Stored().GetTriggerQuantity(0)->GetTriggerType(), 4);
    EXPECT_EQ(attributes->GetTriggerOptionA(), 1);
    EXPECT_EQ(attributes->GetTriggerOptionB(), 1);

    // Other loggers keep their further conditions.
    Logger(8, {1, 2}, 120);
    // Entry 0 alone is replaced: {1, 2} becomes {0, 2}, with the fall in second place untouched.
    auto second = Page();
    second->GetDlgItemAs<QRadioButton>(kImmediate)->click();
    ASSERT_TRUE(second->UpdateData(TRUE));
    second->OnActivatePage(FALSE, TRUE);
    ASSERT_EQ(Stored().GetCount(), 2);
    EXPECT_EQ(Stored().GetTriggerQuantity(0)->GetTriggerType(), 0);
    EXPECT_EQ(Stored().GetTriggerQuantity(1)->GetTriggerType(), 2);
}

TEST_F(TriggerModePage, Orbix2ChoosesItsFirstTriggerOption)
{
    // loggerOption is what the logger's attributes hold before the page opens, chooseOff tells
    // whether the user clicks the off radio, and expected is what the page writes through its
    // option pointer.
    struct Case {
        const char* name;
        int samplingMode;
        int loggerOption;
        bool chooseOff;
        int expected;
    };
    const Case cases[] = {
        {"logging to memory, the user turns it off", 0, 1, true, 0},
        {"logging to memory, the logger's choice stays", 0, 0, false, 0},
        {"a live logging mode needs it on", 1, 0, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLogger* logger = Logger(19, {0}, 0, c.samplingMode);
        logger->GetCapabilities()->GetAttributes()->SetTriggerOptionA(c.loggerOption);
        // 7 is neither of the two answers, so a page that wrote nothing would fail the comparison
        // in each case.
        int optionA = 7;
        auto page = Page(&optionA);
        ASSERT_TRUE(Shown(*page, IDC_TRIGGER_MODE_OPTION_ON));
        EXPECT_EQ(Enabled(*page, IDC_TRIGGER_MODE_OPTION_OFF), c.samplingMode == 0);
        if (c.chooseOff)
            page->GetDlgItemAs<QRadioButton>(IDC_TRIGGER_MODE_OPTION_OFF)->click();
        ASSERT_TRUE(page->UpdateData(TRUE));
        page->OnActivatePage(FALSE, TRUE);
        EXPECT_EQ(optionA, c.expected);
    }
    // Without the pair the option is on.
    Logger(19);
    int optionA = 0;
    // Built by hand because m_bTriggerOptionGroup has to be cleared before the activation, which
    // Page would already have made. optionA begins at 0, so the final 1 must come from the page.
    auto page = std::make_unique<CProfileWizardSelectTriggerMode>(nullptr, -1, manager->GetCommsLink());
    page->m_bTriggerOptionGroup = 0;
    page->m_pTriggerOptionA = &optionA;
    page->OnActivatePage(TRUE, TRUE);
    EXPECT_FALSE(Shown(*page, IDC_TRIGGER_MODE_OPTION_ON));
    page->OnActivatePage(FALSE, TRUE);
    EXPECT_EQ(optionA, 1);
}

TEST_F(TriggerModePage, TheHostWizardsKindDecidesThePageThatFollows)
{
    struct Case {
        int kind;
        int type;
        int samplingMode;
        int choice;
    };
    // Kind 3 with type 24 gives 2 in sampling mode 0 but 1 in mode 2. Kind 14 gives 2 for type 19
    // even in mode 1, so there the mode has no say. Types 2 and 3 give 0 whatever the kind, and
    // kind 8 takes the default.
    const Case cases[] = {
        {3, 2, 0, 0},  {3, 19, 0, 2},  {3, 24, 0, 2}, {3, 24, 2, 1}, {3, 16, 0, 1}, {14, 3, 0, 0},
        {14, 19, 1, 2}, {14, 24, 0, 1}, {15, 19, 0, 1}, {15, 2, 0, 0}, {8, 16, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " type " << c.type << " mode " << c.samplingMode);
        Logger(c.type, {0}, 0, c.samplingMode);
        auto page = Page();
        // The kind can be set after the activation, since loading the page does not use it.
        page->m_iWizardKind = c.kind;
        EXPECT_EQ(page->GetNextChoice(), c.choice);
    }
}

TEST_F(TriggerModePage, WithoutALoggerThePageLetsTheUserOn)
{
    // Without a link there is no logger, so loading and storing return at once. The constructor
    // has left the edits disabled and no start checked, so the exchange finds nothing to validate
    // and succeeds.
    CProfileWizardSelectTriggerMode page(nullptr, -1, nullptr);
    page.OnActivatePage(TRUE, TRUE);
    EXPECT_TRUE(page.UpdateData(TRUE));
    EXPECT_TRUE(shown.empty());
    page.OnActivatePage(FALSE, TRUE);
    EXPECT_EQ(page.GetNextChoice(), 0);
}

} // namespace
} // namespace trigger_mode_page_test

// The pages that talk to a logger, driven by an in-process logger.
#include "kalvix/foundation/tests/english_texts.h"
#include "kalvix/comms/layer/logger_link.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/controls/ui/displays/numbered_static_text.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/wizard/ui/tests/scripted_logger.h"
#include "kalvix/wizard/ui/tests/wizard_test_support.h"
#include "kalvix/wizard/ui/brisko_demo_dlg.h"
#include "kalvix/wizard/ui/logger_step_message.h"
#include "kalvix/wizard/ui/wave_solder_rules.h"
#include "platform/ui/message_box.h"
#include "platform/ui/sys_colors.h"
#include "kalvix/wizard/ui/wizard_battery_page.h"
#include "kalvix/wizard/ui/wizard_pause.h"
#include "kalvix/wizard/ui/wizard_inform_download_page.h"
#include "kalvix/wizard/ui/wizard_reset_summary_page.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/program_options.h"

#include <gtest/gtest.h>

#include <QPushButton>

#include <deque>

namespace logger_pages_test {

using kalvix::wizard::test::CWizardFixture;

using kalvix::wizard::test::CScriptedComms;
using kalvix::wizard::test::CScriptedLogger;

// Supplies the battery tests with a scripted logger behind a scripted link, and records each pause
// the page asks for. The members lean on their order: m_options is declared before m_scope, which
// holds its address, so the options are still alive when the scope ends.
class BatteryPage : public CWizardFixture
{
protected:
    BatteryPage()
    {
        // The link holds a pointer to the fixture's own logger, so a test can change m_logger at
        // any time and the next reading sees the change.
        m_comms.logger = &m_logger;
        // Storing the milliseconds replaces the real wait, so the retry test finishes at once and
        // can still check how long the page would have waited.
        SetWizardPauseFunction([this](int ms) { m_pauses.push_back(ms); });
    }
    // The pause function captures this and is set outside the fixture. Left in place, it would
    // write into a destroyed m_pauses when a later test pauses.
    ~BatteryPage() override { SetWizardPauseFunction(nullptr); }

    // Shows the page going forward, which reads the battery.
    void Enter(CWizardDisplayBatteryCharge& page)
    {
        // Tests call Enter again on the same page after it has been deactivated, so these three
        // calls, in this order, have to work on a page that is already initialised.
        page.EnsureInitialised();
        page.OnActivatePage(TRUE, TRUE);
        page.OnEnterPage(TRUE);
    }

    CScopedStringTable m_strings{{{144, "%d%%"},
                                  {1991, "battery empty"},
                                  {303, "not charging"},
                                  {IDS_BATTERY_LOGGER_HEADING, "Logger battery"},
                                  {IDS_BATTERY_LOGGER_WITH_SERIAL, "%s - %s"},
                                  {IDS_BATTERY_LOGGER_MODEL, "%s"}}};
    CScriptedLogger m_logger;
    CScriptedComms m_comms;
    std::vector<int> m_pauses;
    // The program's options give each logger its colour.
    CGlobalOptions m_options;
    CScopedProgramOptions m_scope{&m_options};
};

// The limits depend on the logger type. For type 10, 26 is green, 25 and 16 are yellow, and 15 is
// red and flashing; for type 24, 31 is green, 30 yellow and 20 red and flashing. Rows next to a
// limit catch a comparison that is off by one.
TEST_F(BatteryPage, ChargeSetsBarColourTextAndFlashing)
{
    struct Case {
        int type;
        int charge;
        COLORREF colour;
        bool flashing;
        const char* text;
    };
    const Case cases[] = {
        {10, 26, RGB(0, 128, 0), false, "26%"},
        {10, 25, RGB(255, 255, 0), false, "25%"},
        {10, 16, RGB(255, 255, 0), false, "16%"},
        {10, 15, RGB(255, 0, 0), true, "15%"},
        {24, 31, RGB(0, 128, 0), false, "31%"},
        {24, 30, RGB(255, 255, 0), false, "30%"},
        {24, 20, RGB(255, 0, 0), true, "20%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.charge);
        m_logger.type = c.type;
        m_logger.charges = {c.charge};
        // A new page for each row keeps the colour and flashing of one case from reaching the
        // next. The logger is scripted first because Enter takes the reading.
        CWizardDisplayBatteryCharge page(nullptr, &m_comms, 3);
        Enter(page);
        EXPECT_TRUE(page.IsBarShown());
        EXPECT_EQ(page.GetBarColour(), c.colour);
        EXPECT_EQ(page.IsFlashing(), c.flashing);
        EXPECT_EQ(page.GetChargeText(), CString(c.text));
    }
    // None of the charges above is 0, so no row may have started the repeated reading that pauses.
    EXPECT_TRUE(m_pauses.empty());
}

TEST_F(BatteryPage, StateTextsInPlaceOfAPercentage)
{
    m_logger.type = 10;
    // A negative charge is a state code and not a percentage: -3 selects string 303, and it must
    // not count as a low charge that makes the bar flash.
    m_logger.charges = {-3};
    CWizardDisplayBatteryCharge page(nullptr, &m_comms, 3);
    Enter(page);
    EXPECT_EQ(page.GetChargeText(), CString("not charging"));
    EXPECT_FALSE(page.IsFlashing());

    m_logger.charges = {10};
    // Kind 0 takes precedence over the number: the logger still reports 10, yet the text is string
    // 1991 and not "10%".
    m_logger.kind = 0;
    page.RefreshBatteryReading();
    EXPECT_EQ(page.GetChargeText(), CString("battery empty"));
}

// A reading of 0 is doubted and repeated for some logger types. The type is left at the scripted
// logger's default of 10, which is one of them.
TEST_F(BatteryPage, EmptyBatteryIsReadSixTimesWithFivePauses)
{
    // One entry serves all seven reads, so the scripted logger goes on reporting 0 after its list
    // is used up.
    m_logger.charges = {0};
    CWizardDisplayBatteryCharge page(nullptr, &m_comms, 3);
    Enter(page);
    // One plain reading, then six with pauses between them.
    EXPECT_EQ(m_logger.reads, 7);
    // The parentheses matter: this is five elements of 2000, whereas braces would make a vector of
    // the two numbers 5 and 2000.
    EXPECT_EQ(m_pauses, std::vector<int>(5, 2000));
    EXPECT_EQ(page.GetChargeText(), CString("0%"));
    EXPECT_TRUE(page.IsFlashing());

    // The charge comes back on the third retry: the reading stops there.
    m_logger.reads = 0;
    m_pauses.clear();
    // The plain reading takes the first 0 and two retries take the next two, with a pause after
    // each; the third retry gets 80. That makes four reads and two pauses. The counters are
    // cleared beforehand so that they cover this refresh alone.
    m_logger.charges = {0, 0, 0, 80};
    page.RefreshBatteryReading();
    EXPECT_EQ(m_logger.reads, 4);
    EXPECT_EQ(m_pauses.size(), 2u);
    EXPECT_EQ(page.GetChargeText(), CString("80%"));

    // A type that is not read again waits for nothing.
    m_logger.type = 2;
    m_logger.reads = 0;
    m_pauses.clear();
    m_logger.charges = {0};
    page.RefreshBatteryReading();
    EXPECT_EQ(m_logger.reads, 1);
    EXPECT_TRUE(m_pauses.empty());
}

// The page shares the run's lists through pointers and appends the logger it has read. With A001
// already listed, B200 becomes entry 2, and that position supplies both the number in the heading
// and the colour.
TEST_F(BatteryPage, LoggersOfOneRunAreNumbered)
{
    int multiple = 1;
    std::vector<CString> names = {"A001"};
    std::vector<int> types = {10};
    m_logger.charges = {90};
    m_logger.serial = "B200";
    CWizardDisplayBatteryCharge page(nullptr, &m_comms, 3);
    // The pointers have to be set before Enter, because activation adds the logger to the lists.
    // They refer to locals, which have to stay valid while the page uses them.
    page.m_pMultipleLoggers = &multiple;
    page.m_pLoggerNames = &names;
    page.m_pLoggerTypes = &types;
    Enter(page);
    EXPECT_EQ(names, (std::vector<CString>{"A001", "B200"}));
    // The second 10 was added by the page from the logger's type, so both lists keep the same
    // length and one index fits both.
    EXPECT_EQ(types, (std::vector<int>{10, 10}));
    EXPECT_EQ(page.m_nHeadingMode, 1);
    EXPECT_EQ(page.m_strSecondHeading, CString("2"));
    // The logger's number is a marker in the logger's colour before the text.
    EXPECT_EQ(page.GetHeaderText(), CString("Logger battery"));
    // The text is built in two steps: the model name goes through the model string, then the
    // result and the serial fill "%s - %s".
    EXPECT_EQ(page.GetLoggerText(), CString("Vek 21 - B200"));
    const auto* text = qobject_cast<CNumberedStaticText*>(page.GetDlgItem(IDC_BATTERY_LOGGER_TEXT));
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(text->GetItemCount(), 1);
    EXPECT_EQ(text->GetItemText(1), CString("2"));
    // Items of the control count from 1, while logger colours count from 0, so logger number 2 has
    // colour index 1.
    EXPECT_EQ(text->GetItemColour(1), m_options.GetLoggerColors()->GetLoggerColour(1));
    EXPECT_EQ(text->GetBackgroundColour(), 0xFFFFFFu);
    // Kind 3 with a second logger of type 10 takes successor 1.
    EXPECT_EQ(page.GetNextChoice(), 1);
    // The page reads the flag through its pointer when asked, so changing the local is enough to
    // change the successor from 1 to 0 without entering the page again.
    multiple = 0;
    EXPECT_EQ(page.GetNextChoice(), 0);
}

// A logger of a set without its battery pack records only while connected:
// the page lets it on only with live logging, over the cable or Bluetooth.
TEST_F(BatteryPage, APacklessLoggerOfASetGoesOnOnlyWhenLoggingLive)
{
    const struct {
        int choice;
        // Choices 1 and 3 let the page complete, 0 and 2 hold it back. The value is compared
        // directly with the result of IsPageComplete and also decides how many message boxes are
        // expected.
        int accepted;
    } cases[] = {{0, 0}, {2, 0}, {1, 1}, {3, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice);
        int multiple = 1;
        std::vector<CString> names = {"A001"};
        std::vector<int> types = {26};
        m_logger.type = 26;
        m_logger.charges = {0};
        // Kind 0 together with a charge of 0 is how the script presents a logger without its pack.
        m_logger.kind = 0;
        int choice = c.choice;
        CWizardDisplayBatteryCharge page(nullptr, &m_comms, 3);
        page.m_pMultipleLoggers = &multiple;
        page.m_pLoggerNames = &names;
        page.m_pLoggerTypes = &types;
        page.m_pSamplingChoice = &choice;
        Enter(page);
        CScopedStringTable noPack{{{2005, "no battery pack"}}};
        std::vector<std::string> shown;
        // The handler answers in place of a real box, which would otherwise wait for a user, and
        // keeps the text so that the boxes can be counted.
        kalvix::ui::CScopedMessageBoxHandler box([&shown](const kalvix::ui::SMessageBoxRequest& request) {
            shown.push_back(request.text);
            return IDOK;
        });
        EXPECT_EQ(page.IsPageComplete(TRUE), c.accepted);
        // A refusal has to explain itself exactly once, and an accepted page has to stay silent.
        EXPECT_EQ(shown.size(), c.accepted ? 0u : 1u);
    }
}

// The registered handler refers to the page, so it must be gone whenever the page is inactive or
// destroyed. The registered count is the number in force now and not a running total, which is why
// it returns to 0. Leaving the page, a communication error and destruction are checked in turn.
TEST_F(BatteryPage, NoEventHandlerOutlivesThePage)
{
    m_logger.charges = {90};
    {
        CWizardDisplayBatteryCharge page(nullptr, &m_comms, 3);
        Enter(page);
        EXPECT_EQ(m_comms.registered, 1);
        // The page asks for error events and nothing else, so the mask equals that one flag.
        EXPECT_EQ(m_comms.masks.back(), kCommsEventError);
        page.OnActivatePage(FALSE, TRUE);
        EXPECT_EQ(m_comms.registered, 0);
        Enter(page);
        EXPECT_EQ(m_comms.registered, 1);
        // A communication error unregisters it too; other events are not its.
        EXPECT_EQ(m_comms.handlers.back()(1, 0), -1);
        EXPECT_EQ(m_comms.handlers.back()(kCommsEventError, 0), 0);
        EXPECT_EQ(m_comms.registered, 0);
        Enter(page);
        EXPECT_EQ(m_comms.registered, 1);
    }
    // The page was destroyed while still registered, without being deactivated first, so this
    // checks the destructor's own clean-up.
    EXPECT_EQ(m_comms.registered, 0);
}


// The download prompt shown for the second of three loggers (6, 4 and 8
// probes) of a run.
struct SSecondOfThreeLoggers
{
    // This stays the first member because the tests initialise the struct with the names alone and
    // leave the other members at their defaults.
    std::vector<CString> names;
    // Probe numbers run on from logger to logger: the first has 1 to 6, so the second has 6 + 1 =
    // 7 to 6 + 4 = 10.
    std::vector<int> probes = {6, 4, 8};
    int multiple = 1;
    // An index from 0, so 1 means the second logger, which the page shows as number 2.
    int current = 1;
    // The page receives addresses of this struct's members. Declare the struct before the page, so
    // that it is destroyed after it.
    void Show(CWizardInformDownloadLogger& page)
    {
        page.m_pMultipleLoggers = &multiple;
        page.m_pLoggerNames = &names;
        page.m_pCurrentLogger = &current;
        page.m_pProbesPerLogger = &probes;
        page.EnsureInitialised();
        page.OnActivatePage(TRUE, TRUE);
    }
};

class DownloadPromptPage : public CWizardFixture
{
protected:
    // String 433 is the prefix put before probe numbers and logger names, so probe 7 reads "#7"
    // here.
    CScopedStringTable m_strings{{{433, "#"},
                                  {339, "Connect the logger"},
                                  {1962, "Switch on Bluetooth"},
                                  {IDS_DOWNLOAD_LOGGER_HEADING, "Connect %s"},
                                  {IDS_DOWNLOAD_LOGGER_PROBES, "%s: %s - %s"},
                                  {kLoggerHeadingProbesFirst, "%1 - %2 (%3)"}}};
    CScriptedComms m_comms;
    CGlobalOptions m_options;
    CScopedProgramOptions m_scope{&m_options};
};

// The heading of a logger of a run: the texts fill the string in order,
// string 1963 puts the probes first (its places numbered); a value goes
// before the text; a name with its serial takes both texts; the number and
// colour follow the logger.
TEST(LoggerHeading, FillsTheStringAndNumbersTheLogger)
{
    // The texts are passed in the order A, B, C, but the numbered places put A, the probes, last:
    // "%1 - %2 (%3)" becomes "B - C (A)".
    CScopedStringTable strings{{{1, "%s / %s / %s"}, {kLoggerHeadingProbesFirst, "%1 - %2 (%3)"},
                                {2, "logger %d of %s"}, {3, "%d loggers"}, {4, "plain"}, {5, "%s - %s"}}};
    CGlobalOptions options;
    CScopedProgramOptions scope(&options);
    struct Case {
        UINT id;
        int value;
        const char* text;
        const char* text2;
        const char* text3;
        const char* heading;
    };
    // A value of 0 means there is no value to insert, so the first row fills its three places from
    // the texts alone. With 5 and "A", "logger %d of %s" gives "logger 5 of A". Without a value or
    // texts the string comes back with its places unfilled.
    const Case cases[] = {
        {1, 0, "A", "B", "C", "A / B / C"},       {kLoggerHeadingProbesFirst, 0, "A", "B", "C", "B - C (A)"},
        {2, 5, "A", nullptr, nullptr, "logger 5 of A"}, {3, 5, nullptr, nullptr, nullptr, "5 loggers"},
        {4, 0, "A", nullptr, nullptr, "plain"},   {1, 0, nullptr, nullptr, nullptr, "%s / %s / %s"},
        {5, 0, "Model", "#12", nullptr, "Model - #12"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.heading);
        CString heading, second;
        COLORREF colour = 0;
        ASSERT_TRUE(FormatLoggerStepMessage(3, k.id, k.value, k.text, k.text2, k.text3, heading, second, colour));
        EXPECT_EQ(heading, CString(k.heading));
        EXPECT_EQ(second, CString("3"));
        // Logger 3 takes colour index 2, because the number counts from 1 and the colours from 0.
        EXPECT_EQ(colour, options.GetLoggerColors()->GetLoggerColour(2));
    }

    CNumberedStaticText text;
    // The same formatting applied to a control: logger number 4 becomes its single marker item,
    // and the given colour becomes the background.
    ShowLoggerStepMessage({&text, 4, kLoggerHeadingProbesFirst, 0xABCDEF, 0, "A", "B", "C"});
    EXPECT_EQ(text.GetText(), CString("B - C (A)"));
    ASSERT_EQ(text.GetItemCount(), 1);
    EXPECT_EQ(text.GetItemText(1), CString("4"));
    EXPECT_EQ(text.GetBackgroundColour(), 0xABCDEFu);
}

// The prefix is added to a name that lacks it, is not doubled on "#B200", and is left off an empty
// name, giving ": #7 - #10". Transport 1 switches to the string that puts the probes first.
TEST_F(DownloadPromptPage, NextLoggerOfARunShowsItsProbes)
{
    struct Case {
        const char* name;
        int transport;
        const char* text;
    };
    const Case cases[] = {
        {"B200", 0, "#B200: #7 - #10"},
        {"#B200", 0, "#B200: #7 - #10"},
        {"", 0, ": #7 - #10"},
        {"B200", 1, "#7 - #10 (#B200)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SSecondOfThreeLoggers run{{"A100", c.name, "C300"}};
        m_comms.transport = c.transport;
        CWizardInformDownloadLogger page(nullptr, &m_comms);
        run.Show(page);
        EXPECT_EQ(page.GetFirstProbe(), 7);
        EXPECT_EQ(page.GetLastProbe(), 10);
        EXPECT_EQ(page.m_strSecondHeading, CString("2"));
        EXPECT_EQ(page.m_nHeadingMode, 1);
        EXPECT_EQ(page.GetLoggerText(), CString(c.text));
        // The second logger's number and colour: in the heading and as the
        // text's marker.
        const COLORREF colour = m_options.GetLoggerColors()->GetLoggerColour(1);
        EXPECT_EQ(page.m_clrSecondHeading, colour);
        // Both "B200" and "#B200" lead to the same heading; testing the first character picks out
        // the row with the empty name.
        EXPECT_EQ(page.GetHeaderText(), CString(c.name[0] ? "Connect #B200" : "Connect "));
        const auto* text = qobject_cast<CNumberedStaticText*>(page.GetDlgItem(IDC_DOWNLOAD_LOGGER_TEXT));
        ASSERT_NE(text, nullptr);
        ASSERT_EQ(text->GetItemCount(), 1);
        EXPECT_EQ(text->GetItemText(1), CString("2"));
        EXPECT_EQ(text->GetItemColour(1), colour);
        // With transport 1 the bullet is hidden; with transport 0 it stays.
        EXPECT_EQ(page.GetDlgItem(IDC_DOWNLOAD_BULLET)->isHidden(), c.transport == 1);
    }
}

// In the program's own texts the loggers of a run carry the label the
// battery page gave them ("Logger #B200"), which takes no probe prefix.
class DownloadPromptTexts : public CWizardFixture
{
};

TEST_F(DownloadPromptTexts, TheNextLoggerIsNamedByItsLabel)
{
    kalvix::test::SScopedEnglishTexts english;
    // An assertion stops the test here when the texts could not be loaded, since the comparisons
    // below would then fail for a misleading reason.
    ASSERT_TRUE(english.Loaded());
    CGlobalOptions options;
    CScopedProgramOptions scope(&options);
    CScriptedComms comms;
    SSecondOfThreeLoggers run{{"Logger #A100", "Logger #B200", "Logger #C300"}};
    CWizardInformDownloadLogger page(nullptr, &comms);
    run.Show(page);
    // The label already contains "#", though not at its start, and still goes in unchanged. The
    // probes read P7 to P10 because the program's own prefix is "P".
    EXPECT_EQ(page.GetHeaderText(), CString("Connect Logger #B200"));
    EXPECT_EQ(page.GetLoggerText(),
              CString("Connect Logger #B200 to the computer for downloading: it carries probes P7 to P10."));
}

// None of the run's pointers is set, so the page has to treat them as optional and fall back to
// heading mode 0, without a number or marker.
TEST_F(DownloadPromptPage, SingleLoggerShowsTheTitle)
{
    m_comms.transport = 1;
    CWizardInformDownloadLogger page(nullptr, &m_comms);
    // Set before activation, which is when the extra control is shown or hidden.
    page.m_bShowExtra = false;
    page.EnsureInitialised();
    page.OnActivatePage(TRUE, TRUE);
    EXPECT_EQ(page.m_nHeadingMode, 0);
    EXPECT_EQ(page.GetHeaderText(), CString("Connect the logger"));
    EXPECT_EQ(page.GetLoggerText(), CString("Switch on Bluetooth"));
    EXPECT_TRUE(page.GetDlgItem(IDC_DOWNLOAD_EXTRA1)->isHidden());
    // The text without a logger's marker stands on the page's face.
    const auto* text = qobject_cast<CNumberedStaticText*>(page.GetDlgItem(IDC_DOWNLOAD_LOGGER_TEXT));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetBackgroundColour(), GetSysColor(COLOR_BTNFACE));
}

class ResetSummaryPage : public CWizardFixture
{
protected:
    CGlobalOptions m_options;
    CScopedProgramOptions m_scope{&m_options};
};

// For a run of several loggers the probe counts are added and compared with the required total of
// 18. 6 + 4 = 10 is short and gives 0 for kinds 3, 15 and 16; 6 + 4 + 8 = 18 is enough, and so is
// 20. After that the kind, sampling mode and continuation choose between 1 and 2.
TEST_F(ResetSummaryPage, NextChoiceByKindAndProbeTotals)
{
    struct Case {
        int kind;
        int multiple;
        std::vector<int> probes;
        int mode;
        int continuation;
        int choice;
    };
    const Case cases[] = {
        {3, 0, {}, 0, 0, 1},          {3, 1, {6, 4}, 0, 0, 0},     {3, 1, {6, 4, 8}, 0, 0, 1},
        {3, 1, {6, 4, 10}, 2, 0, 1},  {15, 1, {6, 4}, 0, 0, 0},    {15, 1, {6, 4, 8}, 0, 0, 2},
        {15, 1, {6, 4, 8}, 1, 0, 1},  {15, 0, {}, 0, 0, 2},        {15, 0, {}, 3, 0, 1},
        {15, 0, {}, 3, 1, 2},         {16, 1, {6}, 0, 0, 0},       {16, 1, {6, 4, 8}, 0, 0, 2},
        {16, 0, {}, 0, 1, 2},         {16, 0, {}, 3, 0, 1},        {8, 0, {}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.probes.size() << " " << c.mode);
        int multiple = c.multiple;
        int required = 18;
        std::vector<int> probes = c.probes;
        // The link can be null here because the page is not activated; GetNextChoice works from
        // the fields and pointers set below.
        CWizardInformLoggerReset page(nullptr, nullptr, 2);
        page.m_nWizardKind = c.kind;
        page.m_nSamplingMode = c.mode;
        page.m_nContinuation = c.continuation;
        page.m_pMultipleLoggers = &multiple;
        page.m_pProbesPerLogger = &probes;
        page.m_pRequiredProbeTotal = &required;
        EXPECT_EQ(page.GetNextChoice(), c.choice);
    }
}

// Once the probe total is reached, the list of types decides, and a single type other than 22
// brings the warning. Here 6 + 4 = 10 meets the required 10.
TEST_F(ResetSummaryPage, CoolBarrierWarningUnlessEveryLoggerIsOfType22)
{
    int multiple = 1;
    int required = 10;
    std::vector<CString> names = {"A", "B"};
    std::vector<int> probes = {6, 4};
    std::vector<int> types = {22, 22};
    CWizardInformLoggerReset page(nullptr, nullptr, kFurnaceProductFamily);
    page.m_pMultipleLoggers = &multiple;
    page.m_pLoggerNames = &names;
    page.m_pProbesPerLogger = &probes;
    page.m_pRequiredProbeTotal = &required;
    page.m_pLoggerTypes = &types;
    EXPECT_FALSE(page.ShowsCoolBarrierWarning());
    types[1] = 10;
    EXPECT_TRUE(page.ShowsCoolBarrierWarning());
    // Before all probes are allocated the last logger type decides.
    required = 20;
    page.m_nLastLoggerType = 22;
    EXPECT_FALSE(page.ShowsCoolBarrierWarning());
    page.m_nLastLoggerType = 10;
    EXPECT_TRUE(page.ShowsCoolBarrierWarning());

    // Another product family, or the option off: never.
    CWizardInformLoggerReset oven(nullptr, nullptr, 2);
    oven.m_nLastLoggerType = 10;
    EXPECT_FALSE(oven.ShowsCoolBarrierWarning());
    // The options belong to the fixture, which is created anew for each test, so switching the
    // warning off here does not reach other tests.
    m_options.SetFurnaceCoolBarrierWarning(0);
    CWizardInformLoggerReset off(nullptr, nullptr, kFurnaceProductFamily);
    off.m_nLastLoggerType = 10;
    EXPECT_FALSE(off.ShowsCoolBarrierWarning());
}

// The reset summary (1) of a profile run, then a last page (2).
class CResetSummaryWizard : public CWizard
{
public:
    explicit CResetSummaryWizard(ICommsLink* comms) : CWizard(300, nullptr, 2, -1), m_comms(comms) {}
    // Pages are numbered from 1 in the order they are added, and DefineSequence uses those
    // numbers, so a change of order here has to be made there too.
    int CreatePages() override
    {
        summary = new CWizardInformLoggerReset(this, m_comms, kFurnaceProductFamily);
        summary->m_nWizardKind = 3;
        AddPage(summary, IDD_WIZARD_RESET_SUMMARY);
        AddPage(new kalvix::wizard::test::CScriptedPage(this), 5000);
        return 1;
    }
    int DefineSequence() override
    {
        // Both successors of the summary lead to page 2, so the wizard can go on whichever choice
        // the page returns. The -1 after page 2 ends the sequence.
        SetNextPages2(1, 2, 2);
        SetNextPage(2, -1);
        return 1;
    }
    // Null until CreatePages has run, so the test initialises the wizard before it looks at the
    // page.
    CWizardInformLoggerReset* summary = nullptr;

private:
    ICommsLink* m_comms;
};

// The sampling mode is read from the logger. In mode 0 the summary is where the run ends, so
// Finish replaces Next; in mode 2 Next stays and leads to the second page.
TEST_F(ResetSummaryPage, ProfileRunFinishesNowOnlyInSamplingModeZero)
{
    for (int mode : {0, 2}) {
        CScriptedLogger logger;
        logger.samplingMode = mode;
        logger.type = 22;
        CScriptedComms comms;
        comms.logger = &logger;
        m_options.SetLastLoggerType(22);
        CResetSummaryWizard w(&comms);
        w.EnsureInitialised();
        w.show();
        // Lets Qt deliver the events queued by show before the shown page and its buttons are
        // checked.
        QApplication::processEvents();
        ASSERT_EQ(w.GetShownPage(), w.summary);
        EXPECT_EQ(w.summary->IsFinishNow(), mode == 0);
        EXPECT_EQ(w.IsButtonShown(CWizard::FinishButton), mode == 0);
        EXPECT_EQ(w.IsButtonShown(CWizard::NextButton), mode != 0);
        // Every logger of type 22: the warning group stays hidden.
        EXPECT_TRUE(w.summary->GetDlgItem(5108)->isHidden());
    }
}

// For type 15 without the third wave the interval grows with the probe count: 3 probes give 100, 4
// to 9 give 200, 10 to 19 give 300 and 20 give 1000. The third wave lowers 12 probes from 300 to
// 200. The unlisted type 99 gets 100.
TEST(WaveSolderRules, SampleIntervalByTypeProbesAndWave)
{
    struct Case {
        int type;
        int probes;
        int wave3;
        int interval;
    };
    const Case cases[] = {
        {15, 12, 0, 300}, {15, 20, 0, 1000}, {15, 12, 1, 200}, {15, 3, 0, 100},  {15, 4, 0, 200},
        {15, 9, 0, 200},  {15, 10, 0, 300},  {15, 19, 0, 300}, {23, 20, 1, 200}, {26, 2, 0, 100},
        {2, 6, 1, 100},   {2, 6, 0, 2000},   {10, 6, 0, 500},  {25, 6, 0, 50},   {21, 6, 1, 1000},
        {24, 6, 0, 500},  {99, 6, 0, 100},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WaveSolderSampleInterval(c.type, c.probes, c.wave3), c.interval)
            << c.type << " " << c.probes << " " << c.wave3;
}

// The flag matters for 12 alone, which gives 5 with it and 4 without. With 8 and the flag the
// result is 4, and 2 gives 0 either way.
TEST(WaveSolderRules, TriggerType)
{
    EXPECT_EQ(WaveSolderTriggerType(12, true), 5);
    EXPECT_EQ(WaveSolderTriggerType(12, false), 4);
    EXPECT_EQ(WaveSolderTriggerType(8, true), 4);
    EXPECT_EQ(WaveSolderTriggerType(2, true), 0);
    EXPECT_EQ(WaveSolderTriggerType(2, false), 0);
}


// Writes each call into a log owned by the test. The dialog owns the session through a unique_ptr
// and may destroy it, so the log is held by reference and has to outlive every session.
class CScriptedUsbLogger : public IUsbLoggerSession
{
public:
    explicit CScriptedUsbLogger(std::vector<std::string>& log, int type) : m_log(log), m_type(type) {}
    bool ReadCapabilities(int& loggerType) override
    {
        m_log.push_back("capabilities");
        loggerType = m_type;
        return true;
    }
    bool SetDemoMode(bool on) override
    {
        m_log.push_back(on ? "demo on" : "demo off");
        return true;
    }
    void Disconnect() override { m_log.push_back("disconnect"); }

private:
    std::vector<std::string>& m_log;
    int m_type;
};

// Goes through no logger, a logger of the wrong type and the right one. Failures return false and
// show one box each; success adds no box.
TEST_F(CWizardFixture, DemonstrationModeTalksOnlyToABriskoLogger)
{
    CScopedStringTable strings({{IDS_DEMO_NOT_DONE, "not switched"}});
    std::vector<std::string> boxes;
    kalvix::ui::CScopedMessageBoxHandler handler([&](const kalvix::ui::SMessageBoxRequest& r) {
        boxes.push_back(r.text);
        return IDOK;
    });
    std::vector<int> pauses;
    // This function and the opener below capture locals by reference but are stored outside the
    // test, so both are cleared at the end.
    SetWizardPauseFunction([&](int ms) { pauses.push_back(ms); });
    std::vector<std::string> log;
    int attachedType = 0;   // 0: no USB logger
    // The opener looks at attachedType each time it is called, so assigning the variable is enough
    // to plug in a different logger for the next attempt.
    CBriskoDemoDlg::SetUsbLoggerOpener([&]() -> std::unique_ptr<IUsbLoggerSession> {
        if (!attachedType)
            return nullptr;
        return std::make_unique<CScriptedUsbLogger>(log, attachedType);
    });
    CBriskoDemoDlg dialog;

    EXPECT_FALSE(dialog.SwitchDemoMode(true));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(boxes, std::vector<std::string>{"not switched"});

    attachedType = 25;
    EXPECT_FALSE(dialog.SwitchDemoMode(true));
    // The type is read before any command is sent. A logger of type 25 is disconnected again
    // without a demo command, and without the pause that belongs to a real switch.
    EXPECT_EQ(log, (std::vector<std::string>{"capabilities", "disconnect"}));
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_TRUE(pauses.empty());

    attachedType = kBriskoLoggerType;
    // Clearing the log keeps the calls of the previous attempt out of the comparison.
    log.clear();
    dialog.GetDlgItemAs<QPushButton>(IDC_DEMO_OFF)->click();
    // The order is the point: the type is checked first, the mode is switched next, and the
    // session is closed last.
    EXPECT_EQ(log, (std::vector<std::string>{"capabilities", "demo off", "disconnect"}));
    EXPECT_EQ(pauses, std::vector<int>{kDemoSwitchPauseMs});
    // Still the two boxes from the failed attempts.
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_TRUE(dialog.GetDlgItem(IDC_DEMO_ON)->isEnabled());

    CBriskoDemoDlg::SetUsbLoggerOpener(nullptr);
    SetWizardPauseFunction(nullptr);
}

} // namespace logger_pages_test

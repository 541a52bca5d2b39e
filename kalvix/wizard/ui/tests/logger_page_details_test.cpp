// The battery page's noise-rejection check, retry panel, reset screen,
// radio module and logger labels, and the reset summary's texts.
#include "grid/grid.h"
#include "kalvix/foundation/code_texts.h"
#include "kalvix/comms/ui/retry_dlg.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/controls/ui/bullet_point_list.h"
#include "kalvix/controls/ui/buttons/flashing_button.h"
#include "kalvix/controls/ui/displays/static_displays.h"
#include "kalvix/controls/ui/displays/status_displays.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/bitmap_resources.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/rax21.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/program_options.h"
#include "kalvix/wizard/ui/tests/scripted_logger.h"
#include "kalvix/wizard/ui/tests/wizard_test_support.h"
#include "kalvix/wizard/ui/wizard_battery_page.h"
#include "kalvix/wizard/ui/wizard_pause.h"
#include "kalvix/wizard/ui/wizard_reset_summary_page.h"
#include "kalvix/workflows/operator_mode_options.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/sys_colors.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPushButton>

#include <map>
#include <string>
#include <vector>

namespace logger_page_details_test {

using kalvix::wizard::test::CListWizard;
using kalvix::wizard::test::CScriptedComms;
using kalvix::wizard::test::CScriptedLogger;
using kalvix::wizard::test::CWizardFixture;
using kalvix::wizard::test::RunPosted;

// Puts the battery page and the reset summary page through their steps by hand, against a scripted
// logger and link whose fields say what the hardware would report. A battery page is initialised,
// activated and entered; a summary page is initialised and then laid out by OnPrepareLayout. The
// pages share data with their wizard through pointers, which here point at variables of the test,
// so a test can set them beforehand and read back what the page stored. Small string tables give
// known texts, so an assertion can tell which string was chosen.
class BatteryDetails : public CWizardFixture
{
protected:
    BatteryDetails()
    {
        m_comms.logger = &m_logger;
        m_logger.charges = {80};
        // The page's pauses become empty calls, so the tests do not wait in real time.
        SetWizardPauseFunction([](int) {});
    }
    // These three hooks are set outside any page object and would stay in force after the test.
    // The handlers that tests install hold references to their locals, so a later call would reach
    // variables that are gone.
    ~BatteryDetails() override
    {
        SetWizardPauseFunction(nullptr);
        CGlobalOptions::SetQuestionHandler(nullptr);
        CWizardDisplayBatteryCharge::SetResetScreenRunner(nullptr);
    }
    // The order a wizard frame would follow: the controls must exist before the page is activated,
    // and the page is active before it is entered.
    void Enter(CWizardDisplayBatteryCharge& page)
    {
        page.EnsureInitialised();
        page.OnActivatePage(TRUE, TRUE);
        page.OnEnterPage(TRUE);
    }

    CScopedStringTable m_strings{{{126, "Check the cable."}, {127, "Check the port."}, {133, "Press Retry."},
                                  {1962, "Check the Bluetooth link."}, {134, "#%s"}, {3180, "Not in a run of several"}}};
    CGlobalOptions m_options;
    // Makes the options above the program's options for as long as the fixture lives. It holds
    // their address, so it has to be declared after them.
    CScopedProgramOptions m_scope{&m_options};
    CScriptedLogger m_logger;
    CScriptedComms m_comms;
};

TEST_F(BatteryDetails, NoiseRejectionAnswersKeepOrPassThePage)
{
    // The options say 50 Hz, the logger 60 Hz: the user is asked.
    m_options.SetLastLoggersNoiseRejectionType(0);
    m_options.SetVek21NoiseRejection60Hz(0);
    m_logger.rejection60Hz = 1;
    struct Case {
        int answer;
        bool answerPointer;
        int complete;
        int stored;
    };
    // Cancel keeps the user on the page although 1 is stored. No passes the page if there is
    // somewhere to store the answer 0; without that pointer the same answer keeps the page. Yes
    // stores 1 and passes.
    const Case cases[] = {{IDCANCEL, true, 0, 1}, {IDNO, true, 1, 0}, {IDNO, false, 0, -1}, {IDYES, true, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.answer << " " << c.answerPointer);
        int asked = 0;
        CGlobalOptions::SetQuestionHandler([&](const CString&) {
            ++asked;
            return c.answer;
        });
        // Stays -1 if the page writes nothing, which sets "no answer stored" apart from the
        // answers 0 and 1.
        int stored = -1;
        CWizardDisplayBatteryCharge page(nullptr, &m_comms, 3);
        if (c.answerPointer)
            page.m_pNoiseRejectionAnswer = &stored;
        Enter(page);
        EXPECT_EQ(page.IsPageComplete(TRUE), c.complete);
        // Entering the page and completing it must lead to one question between them, not one
        // each.
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(stored, c.stored);
    }
    // A logger of another family is never asked about.
    m_logger.type = 7;
    int asked = 0;
    CGlobalOptions::SetQuestionHandler([&](const CString&) {
        ++asked;
        // The answer that would hold the page, so the result 1 below cannot come from a question
        // answered kindly.
        return IDCANCEL;
    });
    CWizardDisplayBatteryCharge page(nullptr, &m_comms, 3);
    Enter(page);
    EXPECT_EQ(page.IsPageComplete(TRUE), 1);
    EXPECT_EQ(asked, 0);
}

TEST_F(BatteryDetails, ChargeShowsInTheStatusBarOverTheProgressBar)
{
    CScopedStringTable texts({{303, "not charging"}, {2825, "no answer"}});
    m_logger.type = 24;
    // One above the warning level of 30 checked below, so an ordinary percentage is shown.
    m_logger.charges = {31};
    CWizardDisplayBatteryCharge page(nullptr, &m_comms, 3);
    Enter(page);
    CHorzStatus* status = page.GetStatusBar();
    ASSERT_NE(status, nullptr);
    // The status bar can also be found by its control id, and it must be the very object that the
    // getter returns.
    EXPECT_EQ(page.GetDlgItem(IDC_BATTERY_STATUS_BAR), status);
    EXPECT_TRUE(page.GetDlgItem(IDC_BATTERY_PROGRESS)->isHidden());
    EXPECT_FALSE(status->isHidden());
    EXPECT_EQ(status->GetValue(), 31);
    EXPECT_EQ(status->m_nWarningLevel, 30);
    EXPECT_EQ(status->m_nCriticalLevel, 20);
    EXPECT_EQ(status->m_nFlags, 34);
    EXPECT_EQ(status->m_bFlatFrame, 1);
    // Kind 15 batteries show the battery picture; the picture group flag
    // can keep it away.
    EXPECT_FALSE(page.GetDlgItem(IDC_BATTERY_PICTURE)->isHidden());
    // The fourth argument is the picture group flag; with 0 the picture stays hidden for the same
    // logger and the same reading.
    CWizardDisplayBatteryCharge plain(nullptr, &m_comms, 3, 0);
    Enter(plain);
    EXPECT_TRUE(plain.GetDlgItem(IDC_BATTERY_PICTURE)->isHidden());
    plain.UnregisterEventHandler();
    m_logger.charges = {31};

    // A state code: its text in the bar, no percentage.
    m_logger.type = 10;
    // Negative readings are states and not percentages. -3 selects string 303, and the bar's value
    // goes to 0 so that no length is drawn for it.
    m_logger.charges = {-3};
    page.RefreshBatteryReading();
    EXPECT_EQ(status->m_strText, CString("not charging"));
    EXPECT_EQ(status->GetValue(), 0);
    // An empty battery on a logger that is not read again.
    m_logger.type = 2;
    // On a type-2 logger a reading of 0 is reported as string 2825. The page is the same one as
    // before, so the text of the earlier state must be replaced as well.
    m_logger.charges = {0};
    page.RefreshBatteryReading();
    EXPECT_EQ(status->m_strText, CString("no answer"));
    EXPECT_EQ(status->GetValue(), 0);
    page.UnregisterEventHandler();
}

TEST_F(BatteryDetails, ErrorShowsTheRetryPanelAndRetryReadsAgain)
{
    CWizardDisplayBatteryCharge page(nullptr, &m_comms, 3);
    Enter(page);
    CRetryDlg* panel = page.GetRetryPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isHidden());
    // The picture line that takes the failure, then the advice.
    ASSERT_EQ(panel->GetLineCount(), 4);
    EXPECT_TRUE(panel->IsPictureLine(0));
    EXPECT_EQ(panel->GetLineText(0), CString());
    EXPECT_EQ(panel->GetLineText(1), CString("Check the cable."));
    EXPECT_EQ(panel->GetLineText(3), CString("Press Retry."));
    ASSERT_EQ(m_comms.registered, 1);
    // Taken before the failure, so the comparison after the retry counts just the reads that the
    // retry caused.
    const int reads = m_logger.reads;

    m_comms.handlers.at(0)(kCommsEventError, 5);
    EXPECT_EQ(m_comms.registered, 0) << "the error ends the registration";
    EXPECT_FALSE(panel->isHidden());
    EXPECT_EQ(panel->GetLineColour(0), RGB(255, 0, 0));
    EXPECT_EQ(panel->GetLineText(0), CString(GetCommsErrorText(5)));
    EXPECT_EQ(panel->GetLineText(1), CString("Check the cable.")) << "the failure keeps the advice";
    EXPECT_TRUE(panel->IsLineShown(3));

    panel->GetRetryButton()->click();
    // The click merely queues the retry. Nothing has been created yet, and RunPosted then carries
    // the queued work out.
    EXPECT_EQ(m_comms.loggersCreated, 0) << "the retry runs after the click";
    RunPosted();
    EXPECT_TRUE(panel->isHidden());
    EXPECT_EQ(m_comms.loggersCreated, 1);
    EXPECT_GT(m_logger.reads, reads);
    page.UnregisterEventHandler();

    // Over Bluetooth the panel gives the Bluetooth advice.
    m_comms.transport = 1;
    CWizardDisplayBatteryCharge bluetooth(nullptr, &m_comms, 3);
    bluetooth.EnsureInitialised();
    ASSERT_EQ(bluetooth.GetRetryPanel()->GetLineCount(), 3);
    EXPECT_EQ(bluetooth.GetRetryPanel()->GetLineText(2), CString("Check the Bluetooth link."));
}

TEST_F(BatteryDetails, ResetScreenNumbersOnInAContinuousRun)
{
    std::vector<int> offsets;
    // The runner is installed before any page exists, so it reaches the page of the current pass
    // through this pointer.
    CWizardDisplayBatteryCharge* current = nullptr;
    CWizardDisplayBatteryCharge::SetResetScreenRunner([&](ICommsLink* comms, int offset, QWidget*) {
        EXPECT_EQ(comms, &m_comms);
        // The button is off while the reset screen is open, so a second click cannot open another
        // one; it must be on again once the runner has returned.
        EXPECT_FALSE(current->GetDlgItem(IDC_BATTERY_RESET_SCREEN)->isEnabled());
        offsets.push_back(offset);
        return IDOK;
    });
    int multiple = 1;
    std::vector<int> probes = {6, 4, 8};
    for (int continuous : {1, 0}) {
        CWizardDisplayBatteryCharge page(nullptr, &m_comms, 3);
        current = &page;
        page.m_pMultipleLoggers = &multiple;
        page.m_pProbesPerLogger = &probes;
        page.m_pContinuousNumbering = &continuous;
        Enter(page);
        page.GetDlgItemAs<QPushButton>(IDC_BATTERY_RESET_SCREEN)->click();
        EXPECT_TRUE(page.GetDlgItem(IDC_BATTERY_RESET_SCREEN)->isEnabled());
        page.UnregisterEventHandler();
    }
    // The offset is the number of probes on the loggers before the last: 6 + 4 = 10, with the last
    // logger's 8 left out. Without continuous numbering it is 0 for the same probes.
    EXPECT_EQ(offsets, (std::vector<int>{10, 0}));

    // A type-19 logger's reset screen waits for the wizard's permission.
    m_logger.type = 19;
    int allowed = 0;
    CWizardDisplayBatteryCharge page(nullptr, &m_comms, 3);
    page.m_pResetScreenEnable = &allowed;
    page.EnsureInitialised();
    page.OnActivatePage(TRUE, TRUE);
    EXPECT_FALSE(page.GetDlgItem(IDC_BATTERY_RESET_SCREEN)->isEnabled());
    // The page holds a pointer to this flag, so the change takes effect at the next activation
    // without building the page again.
    allowed = 1;
    page.OnActivatePage(TRUE, FALSE);
    EXPECT_TRUE(page.GetDlgItem(IDC_BATTERY_RESET_SCREEN)->isEnabled());
}

TEST_F(BatteryDetails, RadioModuleIsSetUpWithTheFirstLoggerOnly)
{
    m_options.SetInitialDefaultTelemetryInterleaves(3);
    m_logger.telemetryModule = 2;
    m_comms.receiverChannel = 12;
    CRax21* module = new CRax21;
    // Unlike the receiver's channel 12, so the check below can tell whether the old module is
    // still there.
    module->m_nChannel = 99;
    int multiple = 1;
    std::vector<CString> names;
    // Enters a battery page of the run (or of a single logger) once.
    auto enter = [&](bool ofTheRun) {
        // Each call builds a new page, while module and names live outside it: what one page
        // leaves there is what the next one finds.
        CWizardDisplayBatteryCharge page(nullptr, &m_comms, 3);
        page.m_ppRax21 = &module;
        if (ofTheRun) {
            page.m_pMultipleLoggers = &multiple;
            page.m_pLoggerNames = &names;
        }
        Enter(page);
        page.UnregisterEventHandler();
    };
    enter(true);
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->m_nChannel, 12) << "a new module with the receiver's channel";
    EXPECT_EQ(m_comms.loggerReads, std::vector<int>{3});
    // The second logger of the run keeps the module.
    CRax21* first = module;
    enter(true);
    EXPECT_EQ(module, first);
    // Still one entry: the second page did not ask the logger for the module's data again.
    EXPECT_EQ(m_comms.loggerReads.size(), 1u);
    // A logger without the module: none is kept.
    m_logger.telemetryModule = 0;
    enter(false);
    EXPECT_EQ(module, nullptr);
}

// The caption over the bar names the logger's condition in parentheses.
TEST_F(BatteryDetails, CaptionNamesTheLoggersCondition)
{
    CScopedStringTable texts({{1984, "Battery"}, {1981, "charging"}, {1982, "normal"}, {1983, "low"}});
    struct Case {
        int type;
        int kind;
        const char* caption;
    };
    // For type 10 the kind decides: 8 and 14 are low, 9 and 11 charging, 15 normal, while 0 and 3
    // leave the caption without parentheses. Kind 8 on a type-2 logger reads normal, so the kind
    // means nothing without the type.
    const Case cases[] = {{10, 8, "Battery (low)"},     {10, 14, "Battery (low)"},   {10, 9, "Battery (charging)"},
                          {10, 11, "Battery (charging)"}, {10, 15, "Battery (normal)"}, {10, 3, "Battery"},
                          {10, 0, "Battery"},           {2, 8, "Battery (normal)"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.kind);
        m_logger.type = c.type;
        m_logger.kind = c.kind;
        // The same healthy charge for each row, so "low" has to come from the battery kind and not
        // from the percentage.
        m_logger.charges = {80};
        CWizardDisplayBatteryCharge page(nullptr, &m_comms, 3);
        Enter(page);
        auto* caption = qobject_cast<QLabel*>(page.GetDlgItem(IDC_BATTERY_CAPTION));
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->text().toStdString(), c.caption);
    }
}

TEST_F(BatteryDetails, LoggersOfARunAreListedUnderTheirDecoratedSerial)
{
    EXPECT_EQ(CWizardDisplayBatteryCharge::DecorateSerial("A100"), CString("#A100"));
    // Decorating is repeatable: a serial that already has the form of the template comes back
    // unchanged, so a name that passes through twice does not become "##A100".
    EXPECT_EQ(CWizardDisplayBatteryCharge::DecorateSerial("#A100"), CString("#A100"));
    {
        CScopedStringTable around({{134, "Logger %s (new)"}});
        // Text on both sides of the placeholder has to be recognised as well, or the second call
        // would wrap the whole name once more.
        EXPECT_EQ(CWizardDisplayBatteryCharge::DecorateSerial("7"), CString("Logger 7 (new)"));
        EXPECT_EQ(CWizardDisplayBatteryCharge::DecorateSerial("Logger 7 (new)"), CString("Logger 7 (new)"));
    }
    {
        // A template that starts with the serial is told by what follows it.
        CScopedStringTable after({{134, "%s (new)"}});
        EXPECT_EQ(CWizardDisplayBatteryCharge::DecorateSerial("7"), CString("7 (new)"));
        EXPECT_EQ(CWizardDisplayBatteryCharge::DecorateSerial("7 (new)"), CString("7 (new)"));
    }
    {
        CScopedStringTable none({{134, ""}});
        EXPECT_EQ(CWizardDisplayBatteryCharge::DecorateSerial("7"), CString("7"));
    }

    // A type-19 logger cannot join a run of several loggers.
    int multiple = 1;
    m_logger.type = 19;
    CListWizard wizard({200}, nullptr);
    CWizardDisplayBatteryCharge page(&wizard, &m_comms, 3);
    page.m_pMultipleLoggers = &multiple;
    page.EnsureInitialised();
    page.OnActivatePage(TRUE, TRUE);
    EXPECT_EQ(page.GetDlgItemText(IDC_BATTERY_NOTICE_TEXT), CString("Not in a run of several"));
    EXPECT_FALSE(page.GetDlgItem(IDC_BATTERY_NOTICE_TEXT)->isHidden());
    // The notice alone would not stop the user; with Next off the logger cannot be taken into the
    // run.
    EXPECT_FALSE(wizard.IsButtonEnabled(CWizard::NextButton));
    // A type-10 logger shows the notice only when its attributes carry one.
    m_logger.type = 10;
    multiple = 0;
    // The page still shows the notice from the activation before, so this also checks that
    // activating takes an old notice away.
    page.OnActivatePage(TRUE, TRUE);
    EXPECT_TRUE(page.GetDlgItem(IDC_BATTERY_NOTICE_TEXT)->isHidden());
    m_logger.notice = true;
    page.OnActivatePage(TRUE, TRUE);
    EXPECT_FALSE(page.GetDlgItem(IDC_BATTERY_NOTICE_TEXT)->isHidden());
}

// The reset wizard goes on from an Ambrel2 of other than six probes to its
// probe page, unless the second Ambrel access ("Ambrel Access" 2) is given.
TEST_F(BatteryDetails, TheSecondAmbrelAccessSkipsTheAmbrel2ProbePage)
{
    struct Case {
        int first, second, probes, choice;
    };
    // Access 1 without the second and four probes gives choice 2, the probe page. Adding the
    // second access, or having six probes, gives 0.
    for (const Case& c : {Case{1, 0, 4, 2}, Case{1, 1, 4, 0}, Case{1, 0, 6, 0}}) {
        SCOPED_TRACE(std::to_string(c.second) + " " + std::to_string(c.probes));
        m_options.SetAmbrelAccess(c.first, c.second);
        CWizardDisplayBatteryCharge page(nullptr, &m_comms, 3);
        // The type and probe count are set by hand and the page is not initialised, because
        // GetNextChoice needs just these fields and the options.
        page.m_nLoggerType = 18;
        page.m_nProbeCount = c.probes;
        EXPECT_EQ(page.GetNextChoice(), c.choice);
    }
    m_options.SetAmbrelAccess(0, 0);
}

TEST_F(BatteryDetails, OperatorModeAndCheckingWizardsChooseTheirSuccessors)
{
    COperatorModeWizardOptions* operatorOptions = m_options.GetOperatorModeWizardOptions();
    ASSERT_NE(operatorOptions, nullptr);
    int flag = 0;
    struct Case {
        int prompt;
        int flag;
        int type;
        int choice;
    };
    // With the reset prompt on, type 7 gives 3, types 11 and 24 give 2, type 2 gives 1 and type 10
    // gives 0. With the wizard's flag instead, type 7 gives 1 and type 19 gives 2. With both off,
    // type 19 still gives 1 and type 7 gives 0.
    const Case cases[] = {{1, 0, 7, 3}, {1, 0, 11, 2}, {1, 0, 24, 2}, {1, 0, 2, 1}, {1, 0, 10, 0},
                          {0, 1, 7, 1}, {0, 1, 19, 2}, {0, 1, 10, 0}, {0, 0, 19, 1}, {0, 0, 7, 0}};
    for (const Case& c : cases) {
        operatorOptions->m_promptResetParameters = c.prompt;
        flag = c.flag;
        CWizardDisplayBatteryCharge page(nullptr, &m_comms, 14);
        page.m_pOperatorModeFlag = &flag;
        page.m_nLoggerType = c.type;
        EXPECT_EQ(page.GetNextChoice(), c.choice) << c.prompt << c.flag << " type " << c.type;
    }
    // Kinds 5 and 9 ask their wizard's logger check, with Next held meanwhile.
    CListWizard wizard({200}, nullptr);
    for (int kind : {5, 9}) {
        for (int again : {1, 0}) {
            CWizardDisplayBatteryCharge page(&wizard, &m_comms, kind);
            page.m_checkLogger = [&] {
                // Runs in the middle of GetNextChoice, the one moment when Next must be off; the
                // state after the call is checked separately.
                EXPECT_FALSE(wizard.IsButtonEnabled(CWizard::NextButton));
                return again;
            };
            // A check that returns 1 gives choice 0, and a check that returns 0 gives choice 1. A
            // page without a check, as further down, also gives 1.
            EXPECT_EQ(page.GetNextChoice(), again ? 0 : 1) << kind;
            EXPECT_TRUE(wizard.IsButtonEnabled(CWizard::NextButton));
        }
        EXPECT_EQ(CWizardDisplayBatteryCharge(nullptr, &m_comms, kind).GetNextChoice(), 1);
    }
}

// Where the bar is not shown (types 23, 25 and 26 with a kind-15 battery)
// the battery picture and its text move up under it, the text reaching to
// the reset-screen button and the notice; entering again puts them back.
TEST_F(BatteryDetails, PictureGroupTakesTheBarsPlaceWhereTheBarIsHidden)
{
    for (int type : {23, 25, 26}) {
        SCOPED_TRACE(type);
        m_logger.type = type;
        m_logger.kind = 15;
        m_logger.charges = {80};
        CWizardDisplayBatteryCharge page(nullptr, &m_comms, 3);
        page.EnsureInitialised();
        // Both rectangles are read between initialising and entering, because entering moves the
        // controls and the template positions could not be read afterwards.
        const QRect picture = page.GetDlgItem(IDC_BATTERY_PICTURE)->geometry();
        const QRect text = page.GetDlgItem(IDC_BATTERY_PICTURE_TEXT)->geometry();
        Enter(page);
        EXPECT_FALSE(page.IsBarShown());
        EXPECT_TRUE(page.GetStatusBar()->isHidden());
        EXPECT_TRUE(page.GetFlashingButton()->isHidden());
        const QRect bar = page.GetDlgItem(IDC_BATTERY_PROGRESS)->geometry();
        const QRect movedPicture = page.GetDlgItem(IDC_BATTERY_PICTURE)->geometry();
        const QRect movedText = page.GetDlgItem(IDC_BATTERY_PICTURE_TEXT)->geometry();
        EXPECT_FALSE(page.GetDlgItem(IDC_BATTERY_PICTURE)->isHidden());
        EXPECT_FALSE(page.GetDlgItem(IDC_BATTERY_PICTURE_TEXT)->isHidden());
        // QRect's bottom is the last row inside the rectangle, so adding 1 gives the edge and 5
        // more the gap. A bar with bottom 99 puts the picture's top at 105.
        EXPECT_EQ(movedPicture, QRect(QPoint(bar.left(), bar.bottom() + 1 + 5), picture.size()));
        // The text keeps its distance from the picture, so the two move as one group.
        EXPECT_EQ(movedText.topLeft(), movedPicture.topLeft() + (text.topLeft() - picture.topLeft()));
        // The text is stretched to end 10 short of the button: with the button's left edge at 300,
        // right() + 1 is 290.
        EXPECT_EQ(movedText.right() + 1, page.GetDlgItem(IDC_BATTERY_RESET_SCREEN)->geometry().left() - 10);
        EXPECT_EQ(movedText.bottom() + 1, page.GetDlgItem(IDC_BATTERY_NOTICE_PICTURE)->geometry().top() - 5);
        page.UnregisterEventHandler();

        // A type-2 logger next: its group stands where the template has it.
        m_logger.type = 2;
        Enter(page);
        EXPECT_TRUE(page.IsBarShown());
        EXPECT_EQ(page.GetDlgItem(IDC_BATTERY_PICTURE)->geometry(), picture);
        EXPECT_EQ(page.GetDlgItem(IDC_BATTERY_PICTURE_TEXT)->geometry(), text);
        page.UnregisterEventHandler();
    }
}

// Bitmap 3438: the bar's picture for the states -4 to -2, and three variants
// on the flashing button beside a charging type-25 logger's charge.
TEST_F(BatteryDetails, StatusPictureAndTheChargingLoggersVariants)
{
    const QRgb white = qRgb(255, 255, 255);
    const QRgb red = qRgb(255, 0, 0);
    const QRgb blue = qRgb(0, 0, 255);
    kalvix::ui::CScopedBitmapSource source([&](UINT id, QImage& image) {
        if (id != IDB_BATTERY_STATUS)
            return false;
        // One pixel for each colour of interest, which lets a variant be checked by three
        // comparisons. Other ids are refused, so they are not answered with this picture.
        image = QImage(3, 1, QImage::Format_RGB32);
        image.setPixel(0, 0, white);
        image.setPixel(1, 0, red);
        image.setPixel(2, 0, blue);
        return true;
    });
    CScopedStringTable texts({{144, "%d%%"}, {302, "s302"}, {303, "s303"}, {304, "s304"}, {305, "s305"},
                              {1547, ":"}, {1979, "Low"}, {2454, "Charging"}, {2825, "no answer"}});
    m_logger.type = 10;
    m_logger.charges = {80};
    CWizardDisplayBatteryCharge page(nullptr, &m_comms, 3);
    Enter(page);
    ASSERT_NE(page.GetStatusPicture(), nullptr);
    const QRgb face = kalvix::ui::ToQColor(GetSysColor(COLOR_BTNFACE)).rgb();
    struct Variant {
        int index;
        QRgb pixels[3];
    };
    // Variant 0 turns white into the button face colour, variant 1 leaves the picture as it is,
    // and variant 2 exchanges white and red. Blue keeps its place in each one and shows that other
    // colours are not touched.
    for (const Variant& v : {Variant{0, {face, red, blue}}, Variant{1, {white, red, blue}}, Variant{2, {red, white, blue}}}) {
        ASSERT_NE(page.GetFlashingPicture(v.index), nullptr);
        const QImage& image = page.GetFlashingPicture(v.index)->Image();
        // The mask drops the top byte, so just red, green and blue are compared and not the alpha
        // value.
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(image.pixel(x, 0) & 0xFFFFFF, v.pixels[x] & 0xFFFFFF) << v.index << " pixel " << x;
    }

    // The bar shows the picture beside the texts of the states -4 to -2 only.
    CHorzStatus* status = page.GetStatusBar();
    for (const auto& [charge, pictured] : {std::pair<int, bool>{-2, true}, {-3, true}, {-4, true}, {-5, false}}) {
        m_logger.charges = {charge};
        page.RefreshBatteryReading();
        // Compares addresses: the bar must show the page's own picture, and state -5 must clear
        // the one left by -4.
        EXPECT_EQ(status->m_pPicture, pictured ? page.GetStatusPicture() : nullptr) << charge;
        EXPECT_FALSE(status->m_strText.IsEmpty()) << charge;
    }
    // An empty battery that is not read again shows no picture.
    m_logger.type = 2;
    m_logger.charges = {0};
    page.RefreshBatteryReading();
    // The text is that of a missing answer, and the picture of the earlier states must not stay
    // beside it.
    EXPECT_EQ(status->m_strText, CString("no answer"));
    EXPECT_EQ(status->m_pPicture, nullptr);
    page.UnregisterEventHandler();

    // A charging type-25 logger: still with the first variant, flashing
    // with the third and then the second.
    struct Case {
        int charger;
        int charge;
        bool flashing;
        const char* text;
        int pictures[2];
    };
    // With the charger on, a charge of 80 gives one appearance with variant 0. A charge of 10 adds
    // "Low" and flashes between variants 2 and 1. Without the charger the texts lose "Charging"
    // and both entries are -1. A row that does not flash leaves its second entry unread.
    const Case cases[] = {
        {1, 80, false, "Charging: 80%", {0, -1}},
        {1, 10, true, "Charging (Low): 10%", {2, 1}},
        {0, 80, false, "80%", {-1, -1}},
        {0, 10, true, "Low: 10%", {-1, -1}},
    };
    m_logger.type = 25;
    m_logger.kind = 8;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.charger << " " << c.charge);
        m_logger.charger = c.charger;
        m_logger.charges = {c.charge};
        CWizardDisplayBatteryCharge charging(nullptr, &m_comms, 3);
        Enter(charging);
        CFlashingButton* button = charging.GetFlashingButton();
        EXPECT_FALSE(button->isHidden());
        EXPECT_EQ(charging.IsFlashing(), c.flashing);
        // Has to stop the test on a mismatch, because the loop below uses the count as an index
        // into a two-element array.
        ASSERT_EQ(button->GetAppearanceCount(), c.flashing ? 2 : 1);
        for (int i = 0; i < button->GetAppearanceCount(); ++i) {
            EXPECT_EQ(button->GetAppearance(i)->strText, CString(c.text));
            EXPECT_EQ(button->GetAppearance(i)->pBitmap, charging.GetFlashingPicture(c.pictures[i])) << i;
        }
        charging.UnregisterEventHandler();
    }
}

// Builds the summary page for a wizard kind, last logger type and sampling mode. Most strings are
// "s" followed by their id, so an expected "s2445" says directly which resource the page must
// choose; the texts that take values are set separately as templates.
class ResetSummaryTexts : public CWizardFixture
{
protected:
    ResetSummaryTexts()
    {
        CStringTable::Texts texts;
        for (UINT id : {2634u, 2714u, 2445u, 2447u, 732u, 596u, 1751u, 1752u, 2446u, 228u, 2442u, 597u, 2443u, 2440u,
                        2439u, 2448u, 2441u, 1644u, 2602u, 1753u, 2865u, 1754u, 347u})
            texts[id] = "s" + std::to_string(id);
        texts[2678] = "sets %1";
        texts[1499] = "Logger %s programmed";
        texts[1147] = "every %1 %2";
        texts[33128] = "mm:ss.ss";
        m_strings = std::make_unique<CScopedStringTable>(texts);
        m_comms.logger = &m_logger;
    }
    // The page of the wizard kind, laid out going forward.
    std::unique_ptr<CWizardInformLoggerReset> LaidOut(int kind, int lastType, int mode)
    {
        // The last type and the mode are in place before the page is built, and the kind and
        // module pointer before it is initialised, because the layout step chooses its texts from
        // them.
        m_options.SetLastLoggerType(lastType);
        m_logger.samplingMode = mode;
        auto page = std::make_unique<CWizardInformLoggerReset>(&m_wizard, &m_comms, 2);
        page->m_nWizardKind = kind;
        page->m_ppRax21 = &m_module;
        page->EnsureInitialised();
        EXPECT_EQ(page->OnPrepareLayout(TRUE), 1);
        return page;
    }

    std::unique_ptr<CScopedStringTable> m_strings;
    CGlobalOptions m_options;
    CScopedProgramOptions m_scope{&m_options};
    CScriptedLogger m_logger;
    CScriptedComms m_comms;
    CListWizard m_wizard{{200}, nullptr};
    CRax21* m_module = nullptr;
};

TEST_F(ResetSummaryTexts, StartTextByLoggerTransportAndSamplingMode)
{
    CRax21 module;
    struct Case {
        int type;
        int mode;
        int bluetooth;
        int loggerTransport;
        bool module;
        const char* text;
    };
    // Type 15 shows the role of the mode: 0 gives s2445, 1 gives s2447, 2 with transport 0 gives
    // s596, and 3 gives nothing. In mode 2 a radio module selects s1751 for type 10 and s1752 for
    // type 22, but type 24 with a module and transport 0 gets the same s2446 as type 16 without
    // one.
    const Case cases[] = {
        {7, 2, 0, 1, false, "s2634"},  {10, 0, 1, 1, false, ""},      {10, 0, 0, 1, false, "s2714"},
        {15, 0, 0, 1, false, "s2445"}, {15, 1, 0, 1, false, "s2447"}, {10, 2, 0, 0, false, "s732"},
        {15, 2, 0, 0, false, "s596"},  {10, 2, 0, 1, true, "s1751"},  {22, 2, 0, 1, true, "s1752"},
        {16, 2, 0, 1, false, "s2446"}, {24, 2, 0, 0, true, "s2446"},  {15, 3, 0, 1, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " mode " << c.mode);
        m_comms.transport = c.bluetooth;
        m_logger.loggerTransport = c.loggerTransport;
        m_module = c.module ? &module : nullptr;
        auto page = LaidOut(16, c.type, c.mode);
        EXPECT_EQ(page->GetBulletText(1), CString(c.text));
        // An empty text must also hide its bullet, or a mark with nothing beside it would remain
        // in the list.
        EXPECT_EQ(page->IsBulletShown(1), c.text[0] != 0);
    }
    m_module = &module;
    m_comms.transport = 0;
    // The radio module's picture goes into the wizard's picture control,
    // and the page asks the frame for it, so the frame's own loading of the
    // page's picture keeps it.
    auto page = LaidOut(16, 22, 2);
    EXPECT_EQ(page->GetWizardPicture(), 3500u);
    EXPECT_EQ(page->GetPictureId(), 3500u);
    // The picture is checked in three places, since the page's choice, its answer to the frame and
    // the control in the frame have to agree.
    EXPECT_EQ(m_wizard.GetPictureControl()->GetBitmapId(), 3500u);
    // The module is taken away first, because the pictures that follow depend on the logger's own
    // transport: 3088 for type 15 and 3087 for type 10.
    m_module = nullptr;
    m_logger.loggerTransport = 0;
    EXPECT_EQ(LaidOut(16, 15, 2)->GetPictureId(), 3088u);
    EXPECT_EQ(LaidOut(16, 10, 2)->GetPictureId(), 3087u);
    // Neither: the page's own picture, the communication pages' one for -1.
    EXPECT_EQ(LaidOut(16, 15, 1)->GetPictureId(), static_cast<UINT>(GetCommsPageResourceId()));
}

TEST_F(ResetSummaryTexts, TriggerTextByConditionAndLoggerType)
{
    CUnitsFormatter formatter;
    SLoggerTriggerCondition condition;
    condition.level = 150;
    condition.when = COleDateTime(2026, 3, 4, 5, 6, 7);
    // Built with the same formatter as the page uses, so the expected text does not depend on the
    // unit or number format in force.
    const std::string level = formatter.FormatDegreesC(150.0) + " " + formatter.GetTemperatureUnitText();
    struct Case {
        int trigger;
        int type;
        int alternative;
        std::string text;
    };
    // For trigger 1, type 10 has its own string 2442, while 7 and 22 share 228. For trigger 2,
    // type 7 has 2443, and 15 and 21 share 597. Triggers 4, 5 and 9 carry no value. Type 19 with
    // trigger 9 uses 1644 until the alternative text is asked for, then 2441.
    const std::vector<Case> cases = {
        {1, 10, 0, "s2442" + level}, {1, 7, 0, "s228" + level},   {1, 22, 0, "s228" + level},
        {2, 7, 0, "s2443" + level},  {2, 15, 0, "s597" + level},  {2, 21, 0, "s597" + level},
        {3, 10, 0, "s2440" + formatter.FormatDate(condition.when) + " " + formatter.FormatClockTime(condition.when, false)},
        {4, 10, 0, "s2439"},         {5, 10, 0, "s2448"},         {9, 10, 0, "s2441"},
        {9, 19, 0, "s1644"},         {9, 19, 1, "s2441"},
    };
    int alternative = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.trigger << " type " << c.type);
        condition.type = c.trigger;
        alternative = c.alternative;
        m_options.SetLastLoggerType(c.type);
        CWizardInformLoggerReset page(&m_wizard, &m_comms, 2);
        page.m_pAlternativeStartText = &alternative;
        // Set by hand because this page is not initialised; BuildTriggerText is called on its own,
        // without a layout.
        page.m_nLastLoggerType = c.type;
        EXPECT_EQ(std::string(page.BuildTriggerText(&condition).GetString()), c.text);
    }
    // Over Bluetooth the start text goes and the trigger stands alone.
    m_comms.transport = 1;
    m_logger.hasTrigger = true;
    m_logger.trigger.type = 4;
    auto page = LaidOut(16, 15, 1);
    EXPECT_EQ(page->GetBulletText(1), CString("s2439"));
    m_comms.transport = 0;
    // The same logger without Bluetooth: the start text for mode 1 comes first, then a space and
    // the trigger text, in a single bullet.
    EXPECT_EQ(LaidOut(16, 15, 1)->GetBulletText(1), CString("s2447 s2439"));
}

TEST_F(ResetSummaryTexts, IntervalInMinutesAndSecondsToTheHundredth)
{
    // The interval is in milliseconds: 90500 is 90.5 seconds, which is one minute and 30.50
    // seconds, so "1:30.50". 50 gives 0.05 and shows that the hundredths keep their leading zero.
    // The unit text fills the second place of the template.
    const struct {
        std::int64_t interval;
        const char* text;
    } cases[] = {{1000, "every 0:01.00 mm:ss.ss"}, {50, "every 0:00.05 mm:ss.ss"}, {90500, "every 1:30.50 mm:ss.ss"}};
    for (const auto& c : cases) {
        m_logger.interval = c.interval;
        EXPECT_EQ(LaidOut(16, 15, 1)->GetBulletText(0), CString(c.text));
    }
}

TEST_F(ResetSummaryTexts, HeadingAndClosingBullets)
{
    m_logger.attributesFlag = 0;
    m_logger.setCount = 3;
    auto page = LaidOut(16, 10, 1);
    // The count of 3 set above fills the placeholder for a type-10 logger. Type 15 ignores the
    // count and has the fixed heading s347.
    EXPECT_EQ(page->GetHeaderText(), CString("sets 3"));
    EXPECT_EQ(page->GetBulletText(0).Left(6), CString("every "));
    EXPECT_EQ(page->GetBulletText(2), CString("s2602"));
    EXPECT_TRUE(page->IsBulletShown(2));
    EXPECT_FALSE(page->IsBulletShown(3));
    EXPECT_EQ(LaidOut(16, 15, 1)->GetHeaderText(), CString("s347"));
    // Logging only at the start: the closing note is not shown for kind 16.
    page = LaidOut(16, 15, 0);
    // The text is filled in even though the bullet is hidden, so the text and the visibility have
    // to be checked separately.
    EXPECT_EQ(page->GetBulletText(2), CString("s1753"));
    EXPECT_FALSE(page->IsBulletShown(2));
    EXPECT_EQ(LaidOut(16, 15, 3)->GetBulletText(2), CString("s2865"));

    // A single-logger profile run (kind 3) in mode 0 finishes now.
    page = LaidOut(3, 15, 0);
    EXPECT_TRUE(page->IsBulletShown(2));
    EXPECT_TRUE(page->IsBulletShown(3));
    EXPECT_EQ(page->GetBulletText(3), CString("s1754"));
    EXPECT_FALSE(LaidOut(3, 15, 2)->IsBulletShown(3));

    // A run of several loggers names the one just programmed.
    int multiple = 1;
    // The loggers so far bring 6 + 4 = 10 of the 20 probes required, so the run is not complete
    // and the closing bullets stay hidden.
    int required = 20;
    std::vector<CString> names = {"#A1", "#B2"};
    std::vector<int> probes = {6, 4};
    m_options.SetLastLoggerType(15);
    // Built here and not by LaidOut, because the pointers to the run's data must be set before the
    // page is initialised.
    CWizardInformLoggerReset multi(&m_wizard, &m_comms, 2);
    multi.m_nWizardKind = 3;
    multi.m_pMultipleLoggers = &multiple;
    multi.m_pLoggerNames = &names;
    multi.m_pProbesPerLogger = &probes;
    multi.m_pRequiredProbeTotal = &required;
    multi.EnsureInitialised();
    multi.OnPrepareLayout(TRUE);
    EXPECT_EQ(multi.GetHeaderText(), CString("Logger #B2 programmed"));
    EXPECT_EQ(multi.m_nHeadingMode, 1);
    // Loggers are numbered from 1 for the user but from 0 in the colour table, so the second
    // logger shows "2" and takes colour 1.
    EXPECT_EQ(multi.m_strSecondHeading, CString("2"));
    EXPECT_EQ(multi.m_clrSecondHeading, m_options.GetLoggerColors()->GetLoggerColour(1));
    // Not all probes yet: neither the closing note nor Finish.
    EXPECT_FALSE(multi.IsBulletShown(2));
    EXPECT_FALSE(multi.IsBulletShown(3));
}

TEST_F(ResetSummaryTexts, GroupsStackUnderTheListAndThePageShrinks)
{
    m_options.SetLastLoggerType(10);
    struct Case {
        int family;
        int lastType;
        bool warning;
    };
    for (const Case& c : {Case{kFurnaceProductFamily, 10, true}, Case{kFurnaceProductFamily, 22, false}, Case{2, 10, false}}) {
        SCOPED_TRACE(testing::Message() << c.family << " type " << c.lastType);
        m_options.SetLastLoggerType(c.lastType);
        CWizardInformLoggerReset page(&m_wizard, &m_comms, c.family);
        page.EnsureInitialised();
        // The template positions are read before the layout moves anything; they are the base for
        // the calculations below.
        const QRect warningFrame = page.GetDlgItem(5113)->geometry();
        const QRect picture = page.GetDlgItem(4790)->geometry();
        const int gridTop = page.GetDlgItem(5218)->geometry().top();
        const int gridBottom = page.GetDlgItem(5219)->geometry().bottom() + 1;
        ASSERT_EQ(page.OnPrepareLayout(TRUE), 1);
        EXPECT_TRUE(page.GetDlgItem(5217)->isHidden()) << "no grid outside the survey";
        EXPECT_EQ(page.GetDlgItem(5108)->isHidden(), !c.warning);
        // The bold font goes by the family alone: a furnace page with a type-22 logger has it
        // although its warning is hidden.
        EXPECT_EQ(page.GetDlgItem(5108)->font().bold(), c.family == kFurnaceProductFamily);
        if (c.family == kFurnaceProductFamily) {
            EXPECT_EQ(page.GetDlgItem(5110)->font().pixelSize(), 10) << "no height given: 10";
        }
        // Without the grid group the picture takes its place; above a
        // warning the list's spare room goes too.
        const int shift = picture.top() - page.GetDlgItem(4790)->geometry().top();
        if (c.warning) {
            EXPECT_EQ(page.GetDlgItem(5108)->palette().color(QPalette::WindowText), QColor(255, 0, 0));
            EXPECT_EQ(page.GetDlgItem(5113)->geometry().top(), warningFrame.top() - shift);
            // The page shrinks by the shift, but not below 18 under the grid group's bottom. If
            // the template were 300 high and that bottom at 250, the limit would be 300 - 250 - 18
            // = 32, so a shift of 40 would take off just 32.
            EXPECT_EQ(page.height(), kResetSummaryTemplateHeight - std::min(shift, kResetSummaryTemplateHeight - gridBottom - 18));
        } else {
            // Without a warning the picture moves exactly to where the grid group began, and the
            // page always ends 18 below that group's template bottom.
            EXPECT_EQ(shift, picture.top() - gridTop);
            EXPECT_EQ(page.height(), gridBottom + 18);
        }
        // A second refresh starts again from the template.
        page.OnPrepareLayout(TRUE);
        // The shift must stay equal: a layout that started from the moved controls would push them
        // further up at each refresh.
        EXPECT_EQ(picture.top() - page.GetDlgItem(4790)->geometry().top(), shift);
    }
}

// The survey's summary shows the grid group: it closes up under the list,
// the groups below follow it, and the page keeps what they need.
class CGridShownSummary : public CWizardInformLoggerReset
{
public:
    using CWizardInformLoggerReset::CWizardInformLoggerReset;
    // The one difference from the real page; the layout code asks this method, so the grid branch
    // can be reached without a survey.
    int ShowsGridGroup() override { return 1; }
};

TEST_F(ResetSummaryTexts, ShownGridGroupClosesUpUnderTheList)
{
    m_options.SetLastLoggerType(10);
    for (const bool warning : {false, true}) {
        SCOPED_TRACE(warning ? "with the warning" : "without the warning");
        CGridShownSummary page(&m_wizard, &m_comms, warning ? kFurnaceProductFamily : 2);
        page.EnsureInitialised();
        // Control 5217 is a grid of the grid kit, set up with the page.
        auto* grid = dynamic_cast<CGXGrid*>(page.GetDlgItem(5217));
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid, page.GetGrid());
        EXPECT_TRUE(grid->IsInitialized());
        // Indexing a map creates an empty rectangle for an unknown id, so each id looked up below
        // has to be among the movable ones stored here.
        std::map<int, QRect> before;
        for (int id : kResetSummaryMovableIds)
            before[id] = page.GetDlgItem(id)->geometry();

        // The second pass uses the same expected positions, so a shift that added up would be
        // caught.
        for (int refresh = 0; refresh < 2; ++refresh) {
            ASSERT_EQ(page.OnPrepareLayout(TRUE), 1);
            auto* list = page.GetDlgItemAs<CBulletPointList>(IDC_RESET_SUMMARY_BULLETS);
            // The spare room between the list's content and the group, less a margin of 15. With
            // the group at 200, the list at 50 and content 100 high, the gap would be 200 - 50 -
            // 100 - 15 = 35, and the groups move up by that much.
            const int gap = before[5218].top() - list->geometry().top() - list->GetContentBottom() - 15;
            EXPECT_GT(gap, 0) << "the template leaves the list spare room";
            for (int id : {5218, 5219, 5217, 3562, 4790, 5220}) {
                EXPECT_FALSE(page.GetDlgItem(id)->isHidden()) << id;
                EXPECT_EQ(page.GetDlgItem(id)->geometry(), before[id].translated(0, -gap)) << id;
            }
            for (int id : kResetSummaryWarningIds) {
                EXPECT_EQ(page.GetDlgItem(id)->isHidden(), !warning) << id;
                // The positions of the warning controls are compared just when they are shown; a
                // hidden warning has no place to keep.
                if (warning) {
                    EXPECT_EQ(page.GetDlgItem(id)->geometry(), before[id].translated(0, -gap)) << id;
                }
            }
            const int maxShrink = kResetSummaryTemplateHeight - (before[5219].bottom() + 1) - 18;
            // The strip from the top of the warning frame to the end of the page. When the warning
            // is hidden, this strip is given up together with the gap, but not beyond maxShrink.
            const int warningHeight = kResetSummaryTemplateHeight - before[5113].top();
            EXPECT_EQ(page.height(),
                      kResetSummaryTemplateHeight - std::min(maxShrink, warning ? gap : gap + warningHeight));
        }
    }
}

TEST_F(ResetSummaryTexts, WarningFontHeightComesFromTheLanguage)
{
    m_options.SetLastLoggerType(10);
    // String 1375 carries the height as text. 12 and 20 are accepted, while 7 and 21 fall outside
    // the accepted range and are replaced by 10.
    for (const auto& [text, height] : {std::pair<const char*, int>{"12", 12}, {"7", 10}, {"21", 10}, {"20", 20}}) {
        // In place before the page is initialised, because the fonts are already set after that
        // step.
        CScopedStringTable texts({{1375, text}});
        CWizardInformLoggerReset page(&m_wizard, &m_comms, kFurnaceProductFamily);
        page.EnsureInitialised();
        EXPECT_EQ(page.GetDlgItem(5107)->font().pixelSize(), height) << text;
        EXPECT_FALSE(page.GetDlgItem(5112)->font().bold());
    }
}

TEST_F(ResetSummaryTexts, SeparateTabsEndAProfileRunOfSeveralLoggers)
{
    m_options.SetShowMultipleLoggersOnSeparateTabs(1);
    int multiple = 1;
    // Equal to 6 + 4, so the run has all its probes and may end here; a higher total would leave
    // loggers still to come.
    int required = 10;
    std::vector<int> probes = {6, 4};
    for (int family : {2, kFurnaceProductFamily}) {
        CWizardInformLoggerReset page(&m_wizard, &m_comms, family);
        page.m_nWizardKind = 3;
        page.m_pMultipleLoggers = &multiple;
        page.m_pProbesPerLogger = &probes;
        page.m_pRequiredProbeTotal = &required;
        page.EnsureInitialised();
        EXPECT_TRUE(page.UpdateData(TRUE));
        // UpdateData has marked the page as the last one for family 2. The furnace family goes on
        // to further pages with the same data, so its flag stays 0.
        EXPECT_EQ(page.m_bLastPage, family == 2 ? 1 : 0) << family;
    }
}

} // namespace logger_page_details_test

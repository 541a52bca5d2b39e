// The start-up screens of the start-up modes and the furnace-surveying
// password: choices, passwords, the banner's font and the screen loop.
#include "kalvix/app/command_requests.h"
#include "kalvix/app/command_runners.h"
#include "kalvix/app/startup_screen_rules.h"
#include "kalvix/app/ui/kalvix_app.h"
#include "kalvix/app/ui/startup/furnace_surveying_password_dlg.h"
#include "kalvix/app/ui/startup/startup_mode_screens.h"
#include "kalvix/app/ui/startup/startup_screen_loop.h"
#include "kalvix/app/ui/startup/tests/password_prompt_answer.h"
#include "kalvix/controls/ui/hover_control.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/users_manager.h"
#include "kalvix/setup/ui/process_file_password_dlg.h"
#include "kalvix/workflows/operator_mode_options.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal_loop.h"
#include "kalvix/testing/scoped_program_version.h"
#include "kalvix/testing/scoped_string_loader.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace startup_screens_test {

using kalvix::testing::ScopedStringLoader;

using kalvix::ui::CScopedModalLoopHandler;

using startup_test_support::PasswordAnswer;

// gtest builds a new fixture for each test, so accounts and options set in one test don't reach
// the next. The services object holds plain pointers to the two members declared before it, and
// tests may point it at accounts of their own. It must be filled before a screen that uses it is
// initialised.
class StartupScreenTest : public ::testing::Test
{
protected:
    StartupScreenTest()
    {
        // The technician accounts that the cases add carry exactly this text as their name, so the
        // two have to be changed together.
        CStringTable::Instance().Set(736, "Technician");
        services.users = &users;
        services.options = &options;
    }
    ScopedStringLoader strings;
    CUsersManager users;
    CGlobalOptions options;
    SStartupScreenServices services;
};

TEST_F(StartupScreenTest, ChoicesEndTheScreenWithTheirCommand)
{
    struct Case
    {
        const char* name;
        bool food;
        bool protectedAccount;
        // Command number of the tile to click, which is also the result expected when the choice
        // goes through.
        int clicked;
        QString typed;
        // Either the clicked command or 8, the result when the password is refused.
        int result;
        // How many times the password prompt may open. 0 proves that the choice went through
        // without asking, which the result alone would not show.
        int prompts;
    };
    const Case cases[] = {
        {"survey wizard", false, true, 4876, "", 4876, 0},
        {"survey full program, right password", false, true, 4877, "secret", 4877, 1},
        // The clicked button comes back, not the full program's.
        {"survey third button, right password", false, true, 4878, "secret", 4878, 1},
        {"survey wrong password stays", false, true, 4878, "Secret", 8, 1},
        {"survey without password", false, false, 4878, "", 4878, 0},
        {"food full program, protected", true, true, 4877, "secret", 4877, 1},
        {"food wrong password", true, true, 4877, "nope", 8, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new account list per row keeps one row's technician password out of the next. It is
        // declared before the screen because locals are destroyed in reverse order, so the screen
        // goes first while the services still point at a live list.
        CUsersManager accounts;
        accounts.AddUser("Operator 1", "", CUser::kOperator);
        // An empty password stands for an unprotected account: the row "survey without password"
        // then expects 4878 with no prompt at all.
        accounts.AddUser("Technician", c.protectedAccount ? "secret" : "", CUser::kTechnician);
        services.users = &accounts;
        // Switched on for every row, because the food screen asks for no password while it is off,
        // as the next test shows.
        options.GetOperatorModeWizardOptions()->m_passwordProtect = 1;
        std::unique_ptr<CStartupModeScreen> screen;
        if (c.food)
            screen = std::make_unique<CFoodKelvoOperatorModeStartupDlg>(&services);
        else
            screen = std::make_unique<CZavSurveyStartupDlg>(&services);
        // The screen is never run modally here. It is initialised directly so that its tiles can
        // be fetched and clicked.
        screen->EnsureInitialised();
        // A failed ASSERT leaves the whole test, so a missing tile stops here instead of being
        // dereferenced below; the remaining rows are then not run.
        ASSERT_NE(screen->GetChoice(c.clicked), nullptr);
        // The handler below captures this by reference and the prompt count is read from it after
        // the click, so it has to outlive the handler.
        PasswordAnswer answer{c.typed};
        CScopedModalLoopHandler loop([&](QDialog& dialog) { return startup_test_support::AnswerPasswordPrompt(dialog, answer); });
        // Answers message boxes at once, so that a refused password can't leave the test waiting
        // for a user.
        kalvix::ui::CScopedMessageBoxHandler boxes([](const kalvix::ui::SMessageBoxRequest&) { return IDOK; });
        screen->GetChoice(c.clicked)->OnHoverClick();
        // Runs whatever events the click left in the queue before the results are read.
        QCoreApplication::processEvents();
        EXPECT_EQ(screen->GetResultCommand(), c.result);
        EXPECT_EQ(answer.prompts, c.prompts);
        // An end code of 0 means that the screen has not been ended: after a refused password the
        // user can choose again. An accepted choice ends it with IDCANCEL, so the end code doesn't
        // tell which tile was used; only the result command does.
        EXPECT_EQ(screen->GetEndCode(), c.result == 8 ? 0 : IDCANCEL);
    }
}

TEST_F(StartupScreenTest, ScreensWithoutAccountsOrServices)
{
    // No account at all: every button leaves at once.
    CZavSurveyStartupDlg survey(&services);
    survey.EnsureInitialised();
    EXPECT_EQ(survey.GetChoice(4878) != nullptr, true);
    // Calls the choice handler without a click. The fixture's account list is still empty at this
    // point; the technician must be added only after this part, or the survey screen would have a
    // password to ask for.
    survey.OnChoice(4878);
    EXPECT_EQ(survey.GetResultCommand(), 4878);
    // The food screen has two tiles; without "PasswordProtect" nobody is asked.
    users.AddUser("Technician", "secret", CUser::kTechnician);
    CFoodKelvoOperatorModeStartupDlg food(&services);
    food.EnsureInitialised();
    EXPECT_EQ(food.GetChoice(4878), nullptr);
    food.OnChoice(4877);
    EXPECT_EQ(food.GetResultCommand(), 4877);
    // Without the application's services there are no tiles, and the
    // full program is refused.
    CZavSurveyStartupDlg bare(nullptr);
    bare.EnsureInitialised();
    EXPECT_EQ(bare.GetChoice(4876), nullptr);
    bare.OnChoice(4877);
    EXPECT_EQ(bare.GetResultCommand(), 8);
}

TEST_F(StartupScreenTest, ClosingGivesEight)
{
    CZavSurveyStartupDlg screen(&services);
    // Takes the place of the dialog's modal loop: DoModal hands the screen to this function, which
    // cancels it as a user closing the window would.
    CScopedModalLoopHandler loop([](QDialog& dialog) {
        static_cast<CDialog&>(dialog).OnCancel();
        return IDCANCEL;
    });
    screen.DoModal();
    EXPECT_EQ(screen.GetResultCommand(), 8);
}

TEST(StartupScreenRules, BannerFontShrinksTwoPixelsAtATime)
{
    std::vector<int> tried;
    // The callback records each height and then, through the comma operator, answers whether that
    // height is still too big. Here 36 down to 22 are refused and 20 is the first accepted, which
    // makes (36 - 20) / 2 + 1 = 9 attempts.
    SBannerFontFit fit = FitBannerFontHeight([&](int h) { return tried.push_back(h), h > 20; });
    EXPECT_EQ(fit.height, 20);
    EXPECT_EQ(tried, (std::vector<int>{36, 34, 32, 30, 28, 26, 24, 22, 20}));
    EXPECT_EQ(fit.attempts, 9);
    tried.clear();
    // Nothing ever fits: the search gives up after trying 8, the smallest height, and reports 0
    // for "no font". From 36 to 8 in steps of two is (36 - 8) / 2 + 1 = 15 attempts.
    fit = FitBannerFontHeight([&](int h) { return tried.push_back(h), true; });
    EXPECT_EQ(fit.height, 0);
    EXPECT_EQ(tried.back(), 8);
    EXPECT_EQ(tried.size(), 15u);
}

TEST(StartupScreenRules, HoverTextSize)
{
    // Sizes from 8 to 25 are taken as they are, both ends included. Anything outside, empty or not
    // a number falls back to 15, so 7 and 26 both give 15.
    const std::pair<const char*, int> cases[] = {{"7", 15}, {"26", 15}, {"", 15}, {"abc", 15}, {"8", 8}, {"25", 25},
                                                 {"12", 12}};
    for (const auto& [text, size] : cases)
        EXPECT_EQ(HoverTextSizeFromText(text), size) << text;
}

TEST_F(StartupScreenTest, BannerIsFittedAndLeftOutWhenTheNameWraps)
{
    CZavSurveyStartupDlg screen(&services);
    screen.EnsureInitialised();
    // Rendering the widget into a pixmap makes it paint without being shown. The banner's height
    // and attempts are read after such a paint, so each change of name needs another grab.
    screen.grab();
    EXPECT_EQ(screen.GetBanner().GetFontHeight(), 36);
    EXPECT_EQ(screen.GetBanner().GetDiagnostic(), QStringLiteral("Creating font took 1 attempts, size = 36\r\n"));
    screen.SetModeName(QStringLiteral("Marquon survey of a rather long name that wraps"));
    screen.grab();
    EXPECT_GT(screen.GetBanner().GetFontHeight(), 0);
    EXPECT_LT(screen.GetBanner().GetFontHeight(), 36);
    // 400 characters split by spaces at positions 20 and 200 into words of 20, 179 and 199
    // letters. That is too wide even at the smallest height, so the height becomes 0 after all 15
    // attempts.
    screen.SetModeName(QString(400, QChar(u'W')).replace(20, 1, QChar(u' ')).replace(200, 1, QChar(u' ')));
    screen.grab();
    EXPECT_EQ(screen.GetBanner().GetFontHeight(), 0);
    EXPECT_EQ(screen.GetBanner().GetAttempts(), 15);
}

TEST(StartupScreenRules, FoodTextSizeReadsItsString)
{
    ScopedStringLoader strings;
    // Only the first element spells out its type, and the list's type is deduced from it. The size
    // string is set before each new screen is initialised, and the out-of-range 7 and 26 fall back
    // to 15 here too.
    for (const auto& [text, size] : {std::pair<const char*, int>{"7", 15}, {"26", 15}, {"18", 18}}) {
        CStringTable::Instance().Set(CFoodKelvoOperatorModeStartupDlg::IDS_TEXT_SIZE, text);
        CUsersManager users;
        CGlobalOptions options;
        SStartupScreenServices services{&users, &options, false};
        CFoodKelvoOperatorModeStartupDlg food(&services);
        food.EnsureInitialised();
        EXPECT_EQ(food.GetChoice(4876)->m_nTextFontHeight, size) << text;
    }
}

TEST(FurnaceSurveyingPassword, ChecksLengthCaseAndMaster)
{
    ScopedStringLoader strings;
    CGlobalOptions options;
    options.SetFurnaceSurveyingStartupPassword("Furnace");
    struct Case
    {
        const char* name;
        const char* master;
        QString typed;
        // IDOK when the password is accepted, 0 when the prompt stays open for another try.
        int end;
        // String numbers of the messages expected, in order: 771 for an empty entry, 772 for a
        // wrong one.
        std::vector<UINT> messages;
    };
    const Case cases[] = {
        {"expected", "", "Furnace", IDOK, {}},
        {"empty", "", "", 0, {771}},
        {"wrong case", "", "furnace", 0, {772}},
        // The edit takes 16 characters: the 17th never reaches a comparison.
        {"seventeen characters", "", "Furnace012345678X", 0, {772}},
        {"master", "Master", "Master", IDOK, {}},
        {"no master set", "", "Master", 0, {772}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The options are shared by all rows, so the master password is set each time, even to
        // empty. Without that, "no master set" would still accept the "Master" left by the row
        // before it.
        options.SetMasterPassword(c.master);
        std::vector<UINT> shown;
        CStringTable::Instance().Set(771, "Enter a password");
        CStringTable::Instance().Set(772, "Wrong password");
        kalvix::ui::CScopedMessageBoxHandler boxes([&](const kalvix::ui::SMessageBoxRequest& box) {
            const std::string text = box.text;
            // Turns the text back into its string number, which works only while the two texts
            // differ. Any other text gives a number no row expects, so an unforeseen message fails
            // the comparison.
            shown.push_back(text == "Enter a password" ? 771 : text == "Wrong password" ? 772 : 0xF114);
            return IDOK;
        });
        CFurnaceSurveyingStartupPasswordDlg prompt(
            [&](const CString& typed) { return options.CheckFurnaceSurveyingStartupPassword(typed); }, &options);
        prompt.EnsureInitialised();
        prompt.GetEdit()->setText(c.typed);
        // The limit is enforced by the edit itself: of "Furnace012345678X" the final X is dropped,
        // and the remaining 16 characters are still refused as wrong.
        EXPECT_LE(prompt.GetEdit()->text().size(), 16);
        prompt.OnOK();
        EXPECT_EQ(prompt.GetEndCode(), c.end);
        EXPECT_EQ(shown, c.messages);
    }
}

TEST(StartupScreenLoop, WizardDecidesWhetherTheScreenComesBack)
{
    CUsersManager users;
    CGlobalOptions options;
    SStartupScreenServices services{&users, &options, false};
    // The screen is clicked: first the wizard button, then the full program.
    std::vector<int> clicks;
    CScopedModalLoopHandler loop([&](QDialog& dialog) {
        // The cast holds only because the start-up screen is the sole dialog shown here: with no
        // accounts and protection left off, no password prompt passes through this handler.
        auto& screen = static_cast<CStartupModeScreen&>(dialog);
        const int click = clicks.front();
        clicks.erase(clicks.begin());
        screen.OnChoice(click);
        return IDCANCEL;
    });
    std::vector<int> wizardAnswers;
    std::vector<bool> showAgain;
    // Stands in for the wizard: it takes the next prepared answer and tells the loop through the
    // request whether to show the screen again. With no entry prepared, the answer is not to.
    CScopedCommandRunner<SStartupWizardRequest> wizard([&](SStartupWizardRequest& request) {
        const int answer = wizardAnswers.front();
        wizardAnswers.erase(wizardAnswers.begin());
        request.showAgain = showAgain.empty() ? false : showAgain.front();
        if (!showAgain.empty())
            showAgain.erase(showAgain.begin());
        return answer;
    });
    // A cancelled wizard shows the screen again; the full program ends it.
    clicks = {4876, 4877};
    // Traced: 4876 starts the wizard, IDCANCEL brings the screen back, and the second click, 4877,
    // becomes the loop's result. Both lists are then empty for the next scenario.
    wizardAnswers = {IDCANCEL};
    EXPECT_EQ(RunStartupScreenLoopScreens(kLoopZavSurvey, services), 4877);
    // A finished wizard ends the program.
    clicks = {4876};
    wizardAnswers = {IDOK};
    EXPECT_EQ(RunStartupScreenLoopScreens(kLoopFoodOperatorMode, services), 8);
    // One that asks to be shown again brings the screen back.
    clicks = {4876, 4877};
    wizardAnswers = {IDOK};
    showAgain = {true};
    EXPECT_EQ(RunStartupScreenLoopScreens(kLoopZavSurvey, services), 4877);
    // The oven family's operator mode has its own screen.
    clicks = {4876, 4877};
    wizardAnswers = {IDCANCEL};
    EXPECT_EQ(RunStartupScreenLoopScreens(kLoopOvenOperatorMode, services), 4877);
}

// Leaving operator mode for the full program: "PasswordProtect" guards it
// with the technician's password, and with the master password when the
// technician has none or there is no technician account.
TEST_F(StartupScreenTest, LeavingOvenOperatorModeAsksTheRightPassword)
{
    struct Case
    {
        const char* name;
        int protect;
        const char* technician;  // null: no technician account
        const char* master;
        QString typed;
        int result;
        int prompts;
    };
    const Case cases[] = {
        {"not protected", 0, "secret", "Master", "", 4877, 0},
        {"technician's password", 1, "secret", "Master", "secret", 4877, 1},
        {"technician's password in another case", 1, "secret", "Master", "Secret", 8, 1},
        {"technician without password: master asked", 1, "", "Master", "Master", 4877, 1},
        {"technician without password: wrong master", 1, "", "Master", "secret", 8, 1},
        {"no technician account: master asked", 1, nullptr, "Master", "Master", 4877, 1},
        {"no technician account, no master", 1, nullptr, "", "", 4877, 0},
        {"technician without password, no master", 1, "", "", "", 4877, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CUsersManager accounts;
        accounts.AddUser("Operator 1", "", CUser::kOperator);
        if (c.technician != nullptr)
            accounts.AddUser("Technician", c.technician, CUser::kTechnician);
        else
            accounts.RemoveUser("Technician");
        // Confirms the setup before anything is judged: the rows without a technician are
        // meaningless if the account list still holds one.
        ASSERT_EQ(accounts.FindUser("Technician") != nullptr, c.technician != nullptr);
        services.users = &accounts;
        options.GetOperatorModeWizardOptions()->m_passwordProtect = c.protect;
        // The options belong to the fixture and outlive the row, so protection and master password
        // are both written anew for each one.
        options.SetMasterPassword(c.master);
        COvenKelvoOperatorModeStartupDlg screen(&services);
        screen.EnsureInitialised();
        ASSERT_NE(screen.GetChoice(4877), nullptr);
        EXPECT_EQ(screen.GetChoice(4878), nullptr);
        PasswordAnswer answer{c.typed};
        CScopedModalLoopHandler loop([&](QDialog& dialog) { return startup_test_support::AnswerPasswordPrompt(dialog, answer); });
        kalvix::ui::CScopedMessageBoxHandler boxes([](const kalvix::ui::SMessageBoxRequest&) { return IDOK; });
        screen.GetChoice(4877)->OnHoverClick();
        QCoreApplication::processEvents();
        EXPECT_EQ(screen.GetResultCommand(), c.result);
        EXPECT_EQ(answer.prompts, c.prompts);
    }
}

TEST_F(StartupScreenTest, ClosingTheOvenOperatorScreenGivesEight)
{
    COvenKelvoOperatorModeStartupDlg screen(&services);
    CScopedModalLoopHandler loop([](QDialog& dialog) {
        static_cast<CDialog&>(dialog).OnCancel();
        return IDCANCEL;
    });
    screen.DoModal();
    EXPECT_EQ(screen.GetResultCommand(), 8);
}

// Help (its button or F1) opens the screen's help topic and leaves the
// screen open with no choice made.
TEST_F(StartupScreenTest, TheOperatorScreensHelpOpensTheirTopic)
{
    CFakeAppServices app;
    COvenKelvoOperatorModeStartupDlg oven(&services);
    CFoodKelvoOperatorModeStartupDlg food(&services);
    for (CStartupModeScreen* screen : {static_cast<CStartupModeScreen*>(&oven), static_cast<CStartupModeScreen*>(&food)}) {
        SCOPED_TRACE(screen->GetTemplateId());
        // Each screen must add exactly one topic, its own template number, so the first screen's
        // entry has to go before the second is tried.
        app.helpTopics.clear();
        screen->EnsureInitialised();
        auto* help = screen->GetDlgItemAs<QPushButton>(CStartupModeScreen::IDC_HELP_COMMAND);
        ASSERT_NE(help, nullptr);
        help->click();
        EXPECT_EQ(app.helpTopics, std::vector<UINT>{screen->GetTemplateId()});
        EXPECT_EQ(screen->GetResultCommand(), CStartupModeScreen::kNoChoice);
        // Help sits beside OK, clear of the version line.
        const QWidget* ok = screen->GetDlgItem(IDOK);
        const QWidget* version = screen->GetDlgItem(CStartupModeScreen::IDC_VERSION);
        EXPECT_LE(help->geometry().right(), ok->geometry().left());
        EXPECT_LE(version->geometry().right(), help->geometry().left());
    }
}

// The operator screens name the product and its version, with the legal
// notice, under their choices.
TEST_F(StartupScreenTest, TheVersionLineNamesTheProductAndItsVersion)
{
    // Must exist before the screens are initialised and stay alive through the loop, since the
    // expected lines are written for its version.
    const kalvix::testing::CScopedProgramVersion version;
    for (const auto& c : kalvix::testing::CScopedProgramVersion::kCases) {
        SCOPED_TRACE(c.product);
        services.productName = c.product;
        COvenKelvoOperatorModeStartupDlg screen(&services);
        screen.EnsureInitialised();
        const auto* line = screen.GetDlgItemAs<QLabel>(CStartupModeScreen::IDC_VERSION);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->text().toStdString(), c.line);
    }
}

TEST(StartupScreenRules, LoadProfileWizardPages)
{
    struct Case
    {
        const char* name;
        // Rows name only the fields that matter to them; the others keep the defaults of the
        // structure.
        SLoadProfileWizardState state;
        // Page numbers in the order visited. Two loggers put page 3 after page 1, a process file
        // in use or a hidden feature drops page 5, and page 6 appears when correction factors are
        // asked for, but not for kiln or food.
        std::vector<int> walk;
        // Page used for the process step: 5275 for the oven with product and recipe, 299 in the
        // other rows, even where another family sets the same option.
        int processPage;
    };
    const Case cases[] = {
        {"one Bluetooth logger", {.bluetoothLoggers = 1, .productFamily = kProductOven}, {1, 2, 4, 5, 7}, 299},
        {"two Bluetooth loggers", {.bluetoothLoggers = 2, .productFamily = kProductOven}, {1, 3, 2, 4, 5, 7}, 299},
        {"process file in use", {.productFamily = kProductOven, .useProcessFile = true}, {1, 2, 4, 7}, 299},
        {"correction factors asked",
         {.productFamily = kProductReflow, .promptForCorrectionFactors = true},
         {1, 2, 4, 5, 6, 7},
         299},
        {"kiln never asks",
         {.productFamily = kProductKiln, .promptForCorrectionFactors = true},
         {1, 2, 4, 5, 7},
         299},
        {"food never asks",
         {.productFamily = kProductFood, .promptForCorrectionFactors = true},
         {1, 2, 4, 5, 7},
         299},
        {"oven, product and recipe",
         {.productFamily = kProductOven, .specifyOvenProductRecipe = true},
         {1, 2, 4, 5, 7},
         5275},
        {"Ambrel line", {.productFamily = kProductAmbrel, .specifyOvenProductRecipe = true}, {1, 2, 4, 5, 7}, 299},
        {"veradaz iduredaru",
         {.productFamily = kProductFurnace, .veradazActive = true, .specifyOvenProductRecipe = true},
         {1, 2, 4, 5, 7},
         299},
        {"feature hidden", {.productFamily = kProductOven, .processSetupFeatureShown = false}, {1, 2, 4, 7}, 299},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LoadProfileWizardWalk(c.state), c.walk);
        EXPECT_EQ(LoadProfileProcessPageId(c.state), c.processPage);
    }
    // A wizard started past the download's first pages declares no
    // successors for them.
    const std::map<int, int> next = LoadProfileWizardSequence({.downloadSetting1 = 1, .productFamily = kProductOven});
    EXPECT_EQ(next.count(1) + next.count(2) + next.count(3), 0u);
    EXPECT_EQ(next.at(4), 5);
}

} // namespace startup_screens_test

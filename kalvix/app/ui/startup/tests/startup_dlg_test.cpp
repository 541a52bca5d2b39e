// The start-up screen: its buttons, their grid and the banner, real-time
// mode, the chooser and the options password; the reflow-survey screen.
#include "kalvix/app/command_requests.h"
#include "kalvix/app/command_runners.h"
#include "kalvix/app/ui/kalvix_app.h"
#include "kalvix/app/ui/startup/startup_dlg.h"
#include "kalvix/app/ui/startup/startup_mode_screens.h"
#include "kalvix/app/ui/startup/startup_screen_loop.h"
#include "kalvix/app/ui/startup/tests/password_prompt_answer.h"
#include "kalvix/controls/ui/hover_control.h"
#include "kalvix/dialogs/ui/selection/select_oven_product_recipe_dlg.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/users_manager.h"
#include "kalvix/setup/ui/process_file_password_dlg.h"
#include "kalvix/testing/scoped_string_loader.h"
#include "platform/ui/modal_loop.h"
#include "platform/ui/qt_convert.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>

namespace startup_dlg_test {

using kalvix::testing::ScopedStringLoader;
using kalvix::ui::CScopedMessageBoxHandler;
using kalvix::ui::CScopedModalLoopHandler;
using kalvix::ui::SMessageBoxRequest;

// Gives all eight conditions the same value; a test that needs one of them different changes it in
// the returned context before handing it to the screen.
SStartupDlgContext ContextOf(EStartupScreenMode mode, bool conditions)
{
    SStartupDlgContext context;
    context.mode = mode;
    context.conditions = {conditions, conditions, conditions, conditions,
                          conditions, conditions, conditions, conditions};
    return context;
}

TEST(StartupDlg, ButtonsFillTwoColumnsAndGrowWhenFew)
{
    struct Case
    {
        const char* name;
        EStartupScreenMode mode;
        bool trendAnalysis;
        size_t count;
        int height;
        // The first column takes half the buttons, rounded up: seven give 4 and 3, five give 3 and
        // 2.
        int firstColumn;
    };
    const Case cases[] = {
        // Seven or more keep the place's 64 pixels, fewer get 70.
        {"ten buttons", kScreenOven, true, 10, 64, 5},
        {"seven buttons", kScreenKiln, true, 7, 64, 4},
        {"six buttons", kScreenFurnaceSurvey, true, 6, 70, 3},
        {"five buttons", kScreenOther, false, 5, 70, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CStartupDlg screen("Reflow");
        SStartupDlgContext context = ContextOf(c.mode, true);
        // The single condition is changed before SetContext, and SetContext comes before
        // EnsureInitialised, because the buttons are built from the context during initialisation.
        context.conditions.trendAnalysis = c.trendAnalysis;
        screen.SetContext(context);
        screen.EnsureInitialised();
        const auto& buttons = screen.GetButtons();
        ASSERT_EQ(buttons.size(), c.count);
        // Positions are measured from the first button, so this test does not depend on how much
        // height the title takes.
        const QRect first = buttons.front()->geometry();
        for (size_t i = 0; i < buttons.size(); ++i) {
            const QRect r = buttons[i]->geometry();
            EXPECT_EQ(r.height(), c.height) << i;
            EXPECT_EQ(r.width(), 320) << i;
            // With seven buttons, index 5 is past the first column of 4: it stands at x + 336 in
            // row 1, which is 72 pixels below the first button.
            const bool left = static_cast<int>(i) < c.firstColumn;
            EXPECT_EQ(r.x(), left ? first.x() : first.x() + 320 + 16) << i;
            const int row = left ? static_cast<int>(i) : static_cast<int>(i) - c.firstColumn;
            EXPECT_EQ(r.y(), first.y() + row * (c.height + 8)) << i;
            // Control ids run from 100 in display order and are separate from the command ids,
            // such as 1920, that GetButton takes.
            EXPECT_EQ(kalvix::ui::GetControlId(buttons[i]), 100 + static_cast<int>(i));
        }
        // The banner holds the grid with 16 pixels to spare; the bar below.
        const QRect banner = screen.GetDlgItem(CStartupDlg::IDC_BANNER)->geometry();
        // The first column is never the shorter one, so it sets the height. The last 8 takes off
        // the gap after the final row: ten buttons give 5 * 72 - 8 = 352 pixels.
        const int bottom = first.y() + c.firstColumn * (c.height + 8) - 8;
        // QRect's bottom() and right() name the last pixel inside the rectangle, hence the + 1 to
        // reach the edge.
        EXPECT_EQ(banner.bottom() + 1, bottom + 16);
        EXPECT_EQ(banner.right() + 1, first.x() + 2 * 320 + 16 + 16);
        const QRect help = screen.GetDlgItem(CStartupDlg::IDC_HELP_BUTTON)->geometry();
        const QRect ok = screen.GetDlgItem(IDOK)->geometry();
        EXPECT_EQ(help.right() + 1, banner.right() + 1);
        // OK stands to the left of Help with 4 pixels between them.
        EXPECT_EQ(ok.right() + 1, help.left() - 4);
        EXPECT_GT(ok.top(), banner.bottom());
        EXPECT_FALSE(screen.GetDlgItem(CStartupDlg::IDC_PLACEHOLDER)->isVisible());
    }
}

TEST(StartupDlg, BannerFontIsFittedFromThirtyFour)
{
    CStartupDlg fits("Reflow");
    fits.SetContext(ContextOf(kScreenReflow, true));
    fits.EnsureInitialised();
    // A short title fits at the first size tried, so the attempt count stays at 1.
    EXPECT_EQ(fits.GetBanner().GetFontHeight(), 34);
    EXPECT_EQ(fits.GetBanner().GetAttempts(), 1);
    // The buttons start below two lines of the title.
    const int bannerTop = fits.GetDlgItem(CStartupDlg::IDC_BANNER)->y();
    EXPECT_EQ(fits.GetButtons().front()->y(), bannerTop + 12 + 2 * fits.GetBanner().GetNameHeight());

    // A title too long for the starting size is measured again at smaller ones, so more than one
    // attempt goes with a height below 34.
    CStartupDlg longer("Reflow soldering profiles with the oven set-up workflow and its survey");
    longer.SetContext(ContextOf(kScreenReflow, true));
    longer.EnsureInitialised();
    EXPECT_GT(longer.GetBanner().GetAttempts(), 1);
    EXPECT_LT(longer.GetBanner().GetFontHeight(), 34);

    // Never fits: no font, the space of the last measurement kept.
    QString word(300, QChar(u'W'));
    // Two words of 300 wide letters leave one place to break the line, and each half is still far
    // too wide.
    CStartupDlg never(kalvix::ui::ToCString(word + QStringLiteral(" ") + word));
    never.SetContext(ContextOf(kScreenReflow, true));
    never.EnsureInitialised();
    // Height 0 stands for no font found; the search gives up after 14 attempts.
    EXPECT_EQ(never.GetBanner().GetFontHeight(), 0);
    EXPECT_EQ(never.GetBanner().GetAttempts(), 14);
    EXPECT_GT(never.GetBanner().GetNameHeight(), 0);
    // Grabbing renders the widget, so the painting code also runs in the state without a fitted
    // font.
    never.grab();

    // No title: no fitting, the buttons at the banner's top + 6.
    CStartupDlg untitled("");
    untitled.SetContext(ContextOf(kScreenReflow, true));
    untitled.EnsureInitialised();
    EXPECT_EQ(untitled.GetBanner().GetAttempts(), 0);
    EXPECT_EQ(untitled.GetButtons().front()->y(), untitled.GetDlgItem(CStartupDlg::IDC_BANNER)->y() + 6);
}

TEST(StartupDlg, RealTimeModeDisablesButtonsThatAreNotLive)
{
    // The first two cases differ in one flag: allowing multiple files turns 1915 and 1321 from
    // disabled to enabled, while 1920 and 2998 stay disabled. Ids in neither list are not checked.
    struct Case
    {
        EStartupScreenMode mode;
        bool multiple;
        std::vector<int> disabled;
        std::vector<int> enabled;
    };
    const Case cases[] = {
        {kScreenOven, false, {1915, 1321, 1920, 2998, 2026, 3001}, {1917, 1918, 3630, 2023}},
        {kScreenOven, true, {1920, 2998}, {1915, 1321, 1917, 1918}},
        {kScreenReflowMarquon, false, {3629, 3007, 1920}, {1917, 1918, 1919}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        SStartupDlgContext context = ContextOf(c.mode, true);
        context.realTime = true;
        context.allowMultipleFilesInRealTime = c.multiple;
        CStartupDlg screen("Title");
        screen.SetContext(context);
        screen.EnsureInitialised();
        for (int id : c.disabled) {
            // The null check guards the calls below and also shows that a button that is not live
            // is still built, rather than left out.
            ASSERT_NE(screen.GetButton(id), nullptr) << id;
            EXPECT_FALSE(screen.GetButton(id)->isEnabled()) << id;
            // The text colour has to change along with the enabled state: light grey when
            // disabled, black when live.
            EXPECT_EQ(screen.GetButton(id)->GetTextColour(), 0xC0C0C0u) << id;
        }
        for (int id : c.enabled) {
            ASSERT_NE(screen.GetButton(id), nullptr) << id;
            EXPECT_TRUE(screen.GetButton(id)->isEnabled()) << id;
            EXPECT_EQ(screen.GetButton(id)->GetTextColour(), 0u) << id;
        }
    }
    // Outside real-time mode every button is live.
    CStartupDlg idle("Title");
    idle.SetContext(ContextOf(kScreenOven, true));
    idle.EnsureInitialised();
    for (CHoverControl* button : idle.GetButtons())
        EXPECT_TRUE(button->isEnabled()) << button->GetCommandId();
}

TEST(StartupDlg, ResultCodes)
{
    ScopedStringLoader strings;
    CStringTable::Instance().Set(CStartupDlg::IDS_LOCKED_OPTIONS, "The options are locked.");
    CGlobalOptions options;
    // A password that is set but not yet entered is what locks the options here.
    options.SetPassword("secret");
    std::vector<std::string> messages;
    CScopedMessageBoxHandler boxes([&](const SMessageBoxRequest& request) {
        messages.push_back(request.text);
        return IDOK;
    });
    int chooserAnswer = IDCANCEL;
    int choosers = 0;
    // Each call builds a new screen, because a screen that has ended keeps its end code; 0 means
    // that it is still open.
    const auto screenWith = [&](EStartupScreenMode mode) {
        auto screen = std::make_unique<CStartupDlg>("Title");
        SStartupDlgContext context = ContextOf(mode, true);
        context.options = &options;
        // The comma expression counts the call and then returns the answer. Both variables are
        // captured by reference, so changing chooserAnswer later affects a screen that already
        // exists.
        context.chooseNewSetUp = [&](QWidget*) { return ++choosers, chooserAnswer; };
        screen->SetContext(context);
        screen->EnsureInitialised();
        return screen;
    };
    // A button ends the screen with its id; an id of no button does nothing.
    auto screen = screenWith(kScreenOven);
    screen->OnButtonCommand(189);
    EXPECT_EQ(screen->GetEndCode(), 0);
    screen->GetButton(1920)->OnHoverClick();
    // Handling the queued events lets a command posted by the click arrive before the end code is
    // read.
    QCoreApplication::processEvents();
    EXPECT_EQ(screen->GetEndCode(), 1920);
    // The chooser: Cancel keeps the screen, a kind ends it with that kind.
    screen = screenWith(kScreenOven);
    screen->OnButtonCommand(1918);
    EXPECT_EQ(choosers, 1);
    EXPECT_EQ(screen->GetEndCode(), 0);
    // The same screen is used again: after the cancelled chooser it is still open, and now it ends
    // with 1980, the chooser's answer, and not with 1918.
    chooserAnswer = 1980;
    screen->OnButtonCommand(1918);
    EXPECT_EQ(screen->GetEndCode(), 1980);
    // Locked options: the download-plus settings are refused with 1571.
    screen = screenWith(kScreenOven);
    screen->OnButtonCommand(3001);
    EXPECT_EQ(screen->GetEndCode(), 0);
    EXPECT_EQ(messages, (std::vector<std::string>{"The options are locked."}));
    // Entering the password opens the settings on the screen that refused before, so the lock is
    // tested at each click and not when the screen is built.
    options.SetPasswordEntered(1);
    screen->OnButtonCommand(3001);
    EXPECT_EQ(screen->GetEndCode(), 3001);
    // The entered flag is cleared again so that the empty password alone is what lets 3001
    // through.
    options.SetPasswordEntered(0);
    options.SetPassword("");
    screen = screenWith(kScreenOven);
    screen->OnButtonCommand(3001);
    EXPECT_EQ(screen->GetEndCode(), 3001);
    // The count is still 1, so neither of the two accepted clicks brought up a message.
    EXPECT_EQ(messages.size(), 1u);
    // Cancel gives 2; OK gives 1 with the check box's state.
    screen = screenWith(kScreenOven);
    screen->OnButtonCommand(IDCANCEL);
    EXPECT_EQ(screen->GetEndCode(), IDCANCEL);
    screen = screenWith(kScreenOven);
    EXPECT_EQ(screen->GetShowAtStartup(), 0);
    screen->GetDlgItemAs<QCheckBox>(CStartupDlg::IDC_SHOW_AT_STARTUP)->click();
    EXPECT_EQ(screen->GetShowAtStartup(), 1);
    screen->OnButtonCommand(IDOK);
    EXPECT_EQ(screen->GetEndCode(), IDOK);
}

// An application that has no document yet gives a screen without tasks:
// nothing is built or laid out, and OK and Cancel still end it.
TEST(StartupDlg, WithoutADocumentTheScreenOffersNoTasks)
{
    // The application is constructed without a document being opened, which is the state under
    // test; the context made from it reports that it is not ready.
    CKalvixApp app("/nonexistent-program-folder");
    const SStartupDlgContext context = MakeStartupDlgContext(app);
    EXPECT_FALSE(context.ready);
    for (const int end : {IDOK, IDCANCEL}) {
        CStartupDlg screen("Title");
        screen.SetContext(context);
        // The size is taken before initialisation, because that is the step which would resize the
        // screen if there were buttons to lay out.
        const QSize before = screen.size();
        screen.EnsureInitialised();
        EXPECT_TRUE(screen.GetButtons().empty());
        EXPECT_EQ(screen.size(), before) << "no layout without buttons";
        screen.OnButtonCommand(end);
        EXPECT_EQ(screen.GetEndCode(), end);
    }
}

TEST(StartupDlg, TheRealChooserEndsWithTheKindChosen)
{
    CStartupDlg screen("Title");
    screen.SetContext(ContextOf(kScreenReflow, true));
    screen.EnsureInitialised();
    // The handler stands in for the nested modal loop: it gets the dialog being run, clicks in it
    // and returns the code that DoModal gives back. A dialog of another kind is cancelled.
    CScopedModalLoopHandler loop([](QDialog& dialog) {
        auto* chooser = qobject_cast<CSelectOvenProductRecipeDlg*>(&dialog);
        if (chooser == nullptr)
            return IDCANCEL;
        chooser->EnsureInitialised();
        chooser->GetButton(CSelectOvenProductRecipeDlg::IDC_NEW_RECIPE)->OnHoverClick();
        QCoreApplication::processEvents();
        return chooser->GetEndCode();
    });
    screen.OnButtonCommand(1918);
    // Command 1918 opens the chooser, and the new-recipe button's 1983 passes through as the end
    // code of the start-up screen.
    EXPECT_EQ(screen.GetEndCode(), 1983);
}

// --- the reflow-survey screen

using startup_test_support::PasswordAnswer;

TEST(StartupMarquonDlg, FullProgramAsksOnlyForAProtectedTechnician)
{
    ScopedStringLoader strings;
    // The account is looked up by this text. The second case has "technician" in lower case, so it
    // does not match and no password is asked for.
    CStringTable::Instance().Set(736, "Technician");
    struct Case
    {
        const char* name;
        const char* account;
        const char* password;
        const char* typed;
        // A result of 4877 is the full-program choice going through; 8 means that no choice was
        // made. The wrong password differs from the right one in case alone, so the comparison
        // minds case.
        int result;
        int prompts;
    };
    const Case cases[] = {
        {"no accounts", nullptr, "", "", 4877, 0},
        {"no account of that name", "technician", "secret", "", 4877, 0},
        {"empty password", "Technician", "", "", 4877, 0},
        {"right password", "Technician", "secret", "secret", 4877, 1},
        {"wrong password", "Technician", "secret", "SECRET", 8, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CUsersManager users;
        CGlobalOptions options;
        // A null name leaves the user list empty, which is the case without accounts.
        if (c.account != nullptr)
            users.AddUser(c.account, c.password, CUser::kTechnician);
        // The services hold pointers to the two locals above, so both have to outlive the screen.
        SStartupScreenServices services{&users, &options, false};
        CStartupMarquonDlg screen(&services);
        screen.EnsureInitialised();
        PasswordAnswer answer{c.typed};
        CScopedModalLoopHandler loop([&](QDialog& dialog) { return startup_test_support::AnswerPasswordPrompt(dialog, answer); });
        // Message boxes are answered at once, so a refusal cannot hold up the test.
        CScopedMessageBoxHandler boxes([](const SMessageBoxRequest&) { return IDOK; });
        screen.OnChoice(CStartupModeScreen::IDC_FULL_PROGRAM);
        EXPECT_EQ(screen.GetResultCommand(), c.result);
        EXPECT_EQ(answer.prompts, c.prompts);
        // An accepted choice closes the dialog with IDCANCEL, and the choice itself is found in
        // GetResultCommand. After a wrong password the end code is still 0: the screen stays open
        // for another try.
        EXPECT_EQ(screen.GetEndCode(), c.result == 8 ? 0 : IDCANCEL);
    }
}

TEST(StartupMarquonDlg, TitleHeightTextsAndClosing)
{
    ScopedStringLoader strings;
    CStringTable::Instance().Set(2007, "Kalvix Reflow");
    CStringTable::Instance().Set(2008, "Reflow survey");
    CUsersManager users;
    CGlobalOptions options;
    SStartupScreenServices services{&users, &options, false};
    // The height comes from a text, and one outside the accepted range or not a number gives 15.
    // The lower limit lies between 7, which is replaced, and 8, which is kept; 25 is still kept
    // and 30 is not.
    for (const auto& [text, height] :
         {std::pair<const char*, int>{"7", 15}, {"30", 15}, {"8", 8}, {"25", 25}, {"x", 15}}) {
        // The text is set before the screen is built, so each round gets a screen that reads its
        // own value.
        CStringTable::Instance().Set(CStartupMarquonDlg::IDS_TEXT_SIZE, text);
        CStartupMarquonDlg screen(&services);
        screen.EnsureInitialised();
        EXPECT_EQ(screen.TitleFontHeight(), height) << text;
        EXPECT_EQ(screen.GetChoice(4876)->m_nTitleFontHeight, height) << text;
        EXPECT_EQ(screen.GetChoice(4877)->m_nTitleFontHeight, height) << text;
    }
    CStartupMarquonDlg screen(&services);
    screen.EnsureInitialised();
    EXPECT_EQ(screen.windowTitle(), QStringLiteral("Kalvix Reflow"));
    EXPECT_EQ(screen.GetBanner().GetModeName(), QStringLiteral("Reflow survey"));
    // Choices 4876 and 4877 exist on this screen; asking for 4878 gives null rather than some
    // other tile.
    EXPECT_EQ(screen.GetChoice(4878), nullptr);
    // OK and the close box both leave without a choice.
    for (bool ok : {true, false}) {
        CStartupMarquonDlg closing(&services);
        CScopedModalLoopHandler loop([ok](QDialog& dialog) {
            // OnOK and OnCancel belong to CDialog, so the QDialog is cast down. The cast is
            // unchecked and relies on the start-up screen being the dialog that runs here.
            auto& d = static_cast<CDialog&>(dialog);
            if (ok)
                d.OnOK();
            else
                d.OnCancel();
            return d.GetEndCode();
        });
        closing.DoModal();
        EXPECT_EQ(closing.GetResultCommand(), 8) << ok;
    }
}

TEST(StartupMarquonDlg, TheLoopBringsTheScreenBackUntilTheSurveyIsDone)
{
    CUsersManager users;
    CGlobalOptions options;
    SStartupScreenServices services{&users, &options, false};
    // The first pass picks the survey, whose wizard stops early; the second
    // picks it again and the wizard finishes.
    int screens = 0;
    // Counted apart from the screens, so the test can tell a screen shown again from a wizard run
    // again.
    int wizards = 0;
    CScopedModalLoopHandler loop([&](QDialog& dialog) {
        auto* screen = qobject_cast<CStartupMarquonDlg*>(&dialog);
        if (screen == nullptr)
            return IDCANCEL;
        ++screens;
        screen->OnChoice(CStartupModeScreen::IDC_FIRST_CHOICE);
        // This code has no effect on the outcome, since the loop reads the choice that OnChoice
        // stored and not the value of DoModal.
        return IDCANCEL;
    });
    CScopedCommandRunner<SStartupWizardRequest> wizard([&](SStartupWizardRequest& request) {
        EXPECT_EQ(request.loop, kLoopReflowSurvey);
        // The first run gives 1 == 2, so completed is false and the screen returns; the second
        // gives 2 == 2 and the loop ends. Both runs answer IDOK, so completed alone decides.
        request.completed = ++wizards == 2;
        return IDOK;
    });
    // A finished survey ends the loop with the no-choice value 8 and not with the id of the button
    // that started the wizard.
    EXPECT_EQ(RunStartupScreenLoopScreens(kLoopReflowSurvey, services), 8);
    EXPECT_EQ(screens, 2);
    EXPECT_EQ(wizards, 2);
}

} // namespace startup_dlg_test

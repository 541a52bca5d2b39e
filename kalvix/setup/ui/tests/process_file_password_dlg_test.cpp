#include "kalvix/setup/ui/process_file_password_dlg.h"

#include "kalvix/foundation/industry_customizer.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/graph/ui/tools/timer.h"
#include "kalvix/model/documents/model_storage.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/modal_loop.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/tests/test_app.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace process_file_password_dlg_test {

namespace {

using kalvix::ui::CScopedMessageBoxHandler;
using kalvix::ui::CScopedModalLoopHandler;
using kalvix::ui::SMessageBoxRequest;

// The texts the dialogs show, so a test sees which message came.
CStringTable::Texts PasswordTexts()
{
    return {{771, "enter a password"},  {772, "wrong password"},   {776, "entries differ"},
            {1263, "password removed"}, {2084, "options unlocked"}, {1301, "oven password?"},
            {1302, "recipe password?"}, {2081, "options password?"}, {813, "technician?"},
            {815, "Technician"},        {2804, "set password?"},    {2813, "template password?"},
            {1298, "new oven password"}, {534, "new live password"}, {2850, "new template password"},
            {38629, "process file password?"}, {38630, "new process file password"}};
}

class PasswordDialogTest : public ::testing::Test
{
protected:
    // Messages go through the message-box handler, not the program's own box.
    void SetUp() override
    {
        kalvix::ui::test::App();
        m_assistantBoxes = GetAssistantMessageBoxes();
        SetAssistantMessageBoxes(0);
    }
    void TearDown() override { SetAssistantMessageBoxes(m_assistantBoxes); }

    int m_assistantBoxes = 0;
    CFakeAppServices app;
    CScopedStringTable texts{PasswordTexts()};
    std::vector<std::string> messages;
    CScopedMessageBoxHandler boxes{[this](const SMessageBoxRequest& request) {
        messages.push_back(request.text);
        return IDOK;
    }};
};

// The refusal of a typed password with a character Windows-1252 cannot hold
// (it would be stored as '?'): the characters that can be held are hidden.
const char* RefusedPasswordMessage(const char* masked)
{
    static std::deque<std::string> texts;  // the pointers stay valid
    texts.push_back(kalvix::ui::UnstorableTextMessage(QString::fromUtf8(masked)).GetString());
    return texts.back().c_str();
}

// What one attempt at a dialog gave: its result, whether it stayed open
// after OK (the test then cancels it) and the messages shown.
struct SAttempt
{
    int result = 0;
    bool stayed = false;
};

SAttempt EnterPassword(CProcessFilePasswordDlg& dialog, const char* entry)
{
    SAttempt attempt;
    CScopedModalLoopHandler loop([&](QDialog&) {
        dialog.GetDlgItemAs<QLineEdit>(CProcessFilePasswordDlg::IDC_PASSWORD)->setText(entry);
        dialog.OnOK();
        if (dialog.GetEndCode() == 0) {
            attempt.stayed = true;
            dialog.OnCancel();
        }
        return dialog.GetEndCode();
    });
    attempt.result = static_cast<int>(dialog.DoModal());
    return attempt;
}

// The prompt accepts the expected password in either stored form and the
// master password; an empty or wrong entry keeps it open with its message.
TEST_F(PasswordDialogTest, PromptAcceptsOnlyTheExpectedOrTheMasterPassword)
{
    const CString hashed = CDocumentPassword::MakeStored("Secret1");
    CGlobalOptions withoutMaster, withMaster;
    withMaster.SetMasterPassword("Master");
    struct Case
    {
        const char* name;
        CString expected;
        const char* master;   // empty: none set, else "Master"
        const char* entry;
        int result;
        const char* message;  // the message shown, or null
    };
    const Case cases[] = {
        {"plain match", "Secret1", "", "Secret1", IDOK, nullptr},
        {"plain, other case", "Secret1", "", "secret1", IDCANCEL, "wrong password"},
        {"hashed match", hashed, "", "Secret1", IDOK, nullptr},
        {"the hash itself typed", hashed, "", hashed.GetString(), IDCANCEL, "wrong password"},
        {"empty entry", "Secret1", "", "", IDCANCEL, "enter a password"},
        {"master password", "Secret1", "Master", "Master", IDOK, nullptr},
        {"master, other case", "Secret1", "Master", "master", IDCANCEL, "wrong password"},
        {"no expected, no master", "", "", "x", IDCANCEL, "wrong password"},
        {"no expected, master", "", "Master", "Master", IDOK, nullptr},
        // Typed as '?' it would match a password stored with '?'.
        {"a character without a Windows-1252 form", "Secret?", "", "Secret\u6E29", IDCANCEL,
         RefusedPasswordMessage("******\u6E29")},
        {"Windows-1252 beyond ASCII", "Zo\xEB\x80", "", "Zo\u00EB\u20AC", IDOK, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        CProcessFilePasswordDlg dialog(c.expected, 0, FALSE);
        dialog.SetOptions(*c.master != '\0' ? &withMaster : &withoutMaster);
        const SAttempt attempt = EnterPassword(dialog, c.entry);
        EXPECT_EQ(attempt.result, c.result);
        EXPECT_EQ(attempt.stayed, c.message != nullptr);
        if (c.message != nullptr) {
            EXPECT_EQ(messages, std::vector<std::string>{c.message});
            EXPECT_TRUE(dialog.GetPassword().IsEmpty());
        } else {
            EXPECT_TRUE(messages.empty());
            EXPECT_EQ(dialog.GetPassword(), kalvix::ui::ToCString(QString::fromUtf8(c.entry)));
        }
    }
}

// A caller that keeps its password as a hash of its own (the options)
// hands the prompt its check; the master password still opens it.
TEST_F(PasswordDialogTest, PromptTakesTheCallersOwnCheck)
{
    CGlobalOptions options;
    options.SetPasswordRT("Live7");
    options.SetMasterPassword("Master");
    for (const auto& [entry, result] : {std::pair{"Live7", IDOK}, {"live7", IDCANCEL}, {"Master", IDOK}}) {
        SCOPED_TRACE(entry);
        CProcessFilePasswordDlg dialog("", 5, FALSE);
        dialog.SetOptions(&options);
        dialog.SetPasswordCheck([&options](const CString& typed) { return options.CheckPasswordRT(typed); });
        EXPECT_EQ(EnterPassword(dialog, entry).result, result);
    }
}

// A wrong entry is selected whole, ready to be typed over.
TEST_F(PasswordDialogTest, AWrongEntryIsSelectedForRetyping)
{
    CProcessFilePasswordDlg dialog("right", 0, FALSE);
    dialog.SetOptions(nullptr);
    auto* edit = dialog.GetDlgItemAs<QLineEdit>(CProcessFilePasswordDlg::IDC_PASSWORD);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
    EXPECT_EQ(edit->maxLength(), 16);
    edit->setText("wrong");
    dialog.OnOK();
    EXPECT_EQ(dialog.GetEndCode(), 0);
    EXPECT_EQ(edit->selectedText(), QStringLiteral("wrong"));
}

// The prompt's text and caption by kind; kinds without a text keep the
// template's (empty here).
TEST_F(PasswordDialogTest, PromptTextAndCaptionFollowTheKind)
{
    CreateIndustryCustomizer(1);
    RegisterIndustryResource(1301, kIndustryResourceText);
    AddIndustrySubstitution(1301, 1302, 1, kIndustryResourceText);
    struct Case
    {
        int kind;
        const char* prompt;
        const char* caption;  // null: not set by the dialog
    };
    // A kind without a text of its own keeps the dialog's own prompt.
    const Case cases[] = {{0, "process file password?", nullptr},
                          {1, "recipe password?", nullptr},  // 1301 through the industry
                          {4, "options password?", nullptr},
                          {6, "technician?", "Technician"},
                          {7, "set password?", nullptr},
                          {8, "template password?", nullptr},
                          {9, "process file password?", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        CProcessFilePasswordDlg dialog("x", c.kind, FALSE);
        dialog.setWindowTitle(QStringLiteral("template"));
        dialog.EnsureInitialised();
        EXPECT_EQ(dialog.GetDlgItemAs<QLabel>(CProcessFilePasswordDlg::IDC_PROMPT)->text(),
                  QString::fromLatin1(c.prompt));
        EXPECT_EQ(dialog.windowTitle(), QString::fromLatin1(c.caption != nullptr ? c.caption : "template"));
    }
    DeleteIndustryCustomizer();
}

// With the auto-cancel flag an unanswered prompt ends with Cancel when its
// two minutes are up; without it there is no timer.
TEST_F(PasswordDialogTest, AnUnansweredPromptCancelsItselfAfterTwoMinutes)
{
    CProcessFilePasswordDlg plain("x", 4, FALSE);
    EXPECT_EQ(plain.GetAutoCancelTimer(), nullptr);

    CProcessFilePasswordDlg dialog("x", 4, TRUE);
    CTimer* timer = dialog.GetAutoCancelTimer();
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->GetInterval(), CProcessFilePasswordDlg::kAutoCancelMs);
    EXPECT_EQ(CProcessFilePasswordDlg::kAutoCancelMs, 120000u);
    EXPECT_TRUE(timer->IsRunning());
    CScopedModalLoopHandler loop([&](QDialog&) {
        timer->OnTimer(1);   // the two minutes are up
        return dialog.GetEndCode();
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_FALSE(timer->IsRunning());
    EXPECT_TRUE(messages.empty());
}

// The new-password dialog: differing entries keep it open; two empty
// entries on a protected object remove the password with a notice.
TEST_F(PasswordDialogTest, NewPasswordNeedsMatchingEntries)
{
    struct Case
    {
        const char* name;
        int hasPassword;
        int kind;
        const char* entry;
        const char* confirmation;
        int result;
        const char* message;
        const char* newPassword;
    };
    const Case cases[] = {
        {"match", 0, 2, "abc", "abc", IDOK, nullptr, "abc"},
        {"differ", 1, 2, "abc", "abd", IDCANCEL, "entries differ", ""},
        {"differ in case", 0, 2, "abc", "ABC", IDCANCEL, "entries differ", ""},
        {"empty, protected options", 1, 4, "", "", IDOK, "options unlocked", ""},
        {"empty, protected recipe", 1, 2, "", "", IDOK, "password removed", ""},
        {"empty, unprotected", 0, 2, "", "", IDOK, nullptr, ""},
        {"cut at 16 characters", 0, 0, "0123456789abcdefXYZ", "0123456789abcdef", IDOK, nullptr,
         "0123456789abcdef"},
        {"a character without a Windows-1252 form", 0, 2, "abc\u6E29", "abc\u6E29", IDCANCEL,
         RefusedPasswordMessage("***\u6E29"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        CProcessFileSetNewPasswordDlg dialog(c.hasPassword, c.kind);
        bool stayed = false;
        CScopedModalLoopHandler loop([&](QDialog&) {
            dialog.GetDlgItemAs<QLineEdit>(CProcessFileSetNewPasswordDlg::IDC_NEW_PASSWORD)->setText(c.entry);
            dialog.GetDlgItemAs<QLineEdit>(CProcessFileSetNewPasswordDlg::IDC_CONFIRMATION)->setText(c.confirmation);
            dialog.OnOK();
            if (dialog.GetEndCode() == 0) {
                stayed = true;
                dialog.OnCancel();
            }
            return dialog.GetEndCode();
        });
        EXPECT_EQ(dialog.DoModal(), c.result);
        EXPECT_EQ(stayed, c.result == IDCANCEL);
        EXPECT_EQ(messages, c.message != nullptr ? std::vector<std::string>{c.message} : std::vector<std::string>{});
        EXPECT_EQ(dialog.GetNewPassword(), CString(c.newPassword));
    }
}

// The new-password prompt by kind, and control 4783: hidden for kind 5,
// shown for kind 6 only when the object has a password.
TEST_F(PasswordDialogTest, NewPasswordPromptAndNoteFollowTheKind)
{
    struct Case
    {
        int kind;
        int hasPassword;
        const char* prompt;
        bool note;
    };
    const Case cases[] = {{1, 0, "new oven password", true},  {5, 1, "new live password", false},
                          {6, 0, "", false},                   {6, 1, "", true},
                          {9, 0, "new template password", true}, {0, 1, "new process file password", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind * 10 + c.hasPassword);
        CProcessFileSetNewPasswordDlg dialog(c.hasPassword, c.kind);
        dialog.EnsureInitialised();
        EXPECT_EQ(dialog.GetDlgItemAs<QLabel>(CProcessFileSetNewPasswordDlg::IDC_PROMPT)->text(),
                  QString::fromLatin1(c.prompt));
        EXPECT_EQ(!dialog.GetDlgItem(CProcessFileSetNewPasswordDlg::IDC_NOTE)->isHidden(), c.note);
    }
}

// Without options of its own the prompt takes the application's (their
// master password opens it); Help asks the application for the topic of
// the dialog it sits in.
TEST_F(PasswordDialogTest, PromptUsesTheApplicationsOptionsAndHelp)
{
    CGlobalOptions options;
    options.SetMasterPassword("Master");
    app.options = &options;
    CProcessFilePasswordDlg prompt("Secret1", 0, FALSE);
    EXPECT_EQ(EnterPassword(prompt, "Master").result, IDOK);
    EXPECT_TRUE(messages.empty());

    CProcessFileSetNewPasswordDlg newPassword(0, 0);
    prompt.GetDlgItemAs<QPushButton>(CProcessFilePasswordDlg::IDC_HELP_BUTTON)->click();
    newPassword.GetDlgItemAs<QPushButton>(CProcessFileSetNewPasswordDlg::IDC_HELP_BUTTON)->click();
    EXPECT_EQ(app.helpTopics, (std::vector<UINT>{CProcessFilePasswordDlg::IDD, CProcessFileSetNewPasswordDlg::IDD}));
}

}  // namespace

}  // namespace process_file_password_dlg_test

// The recipe wizard's password and save pages: unlocking a protected recipe,
// the save page's checks, default names, overwrite question, Finish on an
// earlier page, kept passwords and locked recipes.
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/program_options.h"
#include "kalvix/storage/path_functions.h"
#include "kalvix/setup/ui/recipe/recipe_setup_wizard_pages.h"
#include "kalvix/wizard/ui/wizard.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace recipe_setup_wizard_pages_test {

namespace {

using kalvix::ui::CScopedMessageBoxHandler;
using kalvix::ui::SMessageBoxRequest;

// The password page (1) and the save page (2) of one recipe.
class CRecipePagesWizard : public CWizard
{
public:
    // An opened value of 1 goes with a file name and stands for a recipe reopened from that file;
    // 0 stands for a new recipe. The recipe is merely pointed to and must outlive the wizard.
    CRecipePagesWizard(CRecipe* recipe, CString fileName, CString folder, int opened)
        : CWizard(309, nullptr, 3, -1), m_recipe(recipe), m_fileName(std::move(fileName)),
          m_folder(std::move(folder)), m_opened(opened)
    {
    }
    int CreatePages() override
    {
        // The order of the AddPage calls gives the password page number 1 and the save page number
        // 2, the numbers DefineSequence relies on.
        password = new CRecipeSetupWizardPasswordDlg(this, m_recipe);
        AddPage(password, 767);
        save = new CRecipeSetupWizardSaveDlg(this, m_recipe, m_fileName, m_folder, m_opened, 0);
        AddPage(save, CRecipeSetupWizardSaveDlg::IDD);
        return 1;
    }
    int DefineSequence() override
    {
        SetNextPage(1, 2);
        SetNextPage(2, -1);
        return 1;
    }
    // The page pointers are null before EnsureInitialised has run, so tests obtain the wizard
    // through the fixture's Wizard(), which calls this first.
    void Start()
    {
        EnsureInitialised();
        show();
        QApplication::processEvents();
    }

    CRecipeSetupWizardPasswordDlg* password = nullptr;
    CRecipeSetupWizardSaveDlg* save = nullptr;

private:
    CRecipe* m_recipe;
    CString m_fileName;
    CString m_folder;
    int m_opened;
};

// Fixture with one recipe, a temporary recipe folder and scripted answers to message boxes. Tests
// fill in the pages' entries, then call UpdateData or IsPageComplete as the wizard's buttons
// would, and check the messages, the recipe and the files on disk.
class RecipePagesTest : public ::testing::Test
{
protected:
    RecipePagesTest()
    {
        kalvix::ui::test::App();
        UseFamily(kFamilyOven);
        // Name and family together form the title "BakeA" that the save page proposes outside the
        // reflow family.
        m_recipe.SetName("Bake");
        m_recipe.SetFamily("A");
    }

    // Replaces the options, since the family is fixed at construction. The assignment destroys the
    // previous object, so the services and the program options are both pointed at the new one
    // straight away. Call it while no wizard is alive.
    void UseFamily(int family)
    {
        m_options = std::make_unique<CGlobalOptions>(family);
        m_options->SetRecipeDir(Folder());
        m_app.options = m_options.get();
        SetProgramOptions(m_options.get());
    }
    CString Folder() const { return CString((m_dir.path() + "/").toUtf8().constData()); }
    CString Path(const char* name) const { return Folder() + name; }
    // Hands back a started wizard showing the password page. The save page exists by then but has
    // not been activated, a state some tests use to act out Finish on an earlier page.
    std::unique_ptr<CRecipePagesWizard> Wizard(const CString& fileName = CString(), int opened = 0)
    {
        auto wizard = std::make_unique<CRecipePagesWizard>(&m_recipe, fileName, Folder(), opened);
        wizard->Start();
        return wizard;
    }
    // Replaces the whole text of the entry and sends no key events; the test of the Enter key
    // sends its own.
    static void Type(CDialog* page, int id, const char* text)
    {
        page->GetDlgItemAs<QLineEdit>(id)->setText(QString::fromLatin1(text));
    }
    static QString Shown(CDialog* page, int id) { return page->GetDlgItemAs<QLineEdit>(id)->text(); }
    // A file that cannot be opened gives the same empty result as an empty file, so comparisons
    // only mean something for a file known to have been written.
    static QByteArray Bytes(const CString& path)
    {
        QFile file(QString::fromUtf8(path.GetString()));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
    CScopedProgramOptions m_programOptions{nullptr};
    std::unique_ptr<CGlobalOptions> m_options;
    CFakeAppServices m_app;
    CRecipe m_recipe;
    // Ids whose text is "m" plus a number are messages the tests recognise by that text. The
    // others supply the recipe extension, the file pattern and the titles proposed for the reflow
    // recipe types.
    CScopedStringTable m_texts{{{662, "m662"}, {663, "m663"}, {664, ".rcx"}, {1182, "m1182"}, {774, "m774"},
                                {776, "m776"}, {791, "m791"}, {369, "*.rcx"}, {1362, "Wave"}, {187, "Wave levels"},
                                {246, "Timed"}, {392, "Conveyor"}}};
    std::vector<std::string> m_messages;
    // Answers for the coming message boxes, used from the front. When it is empty a box gets IDOK,
    // and assigning a new list drops answers left over.
    std::deque<int> m_answers;
    CScopedMessageBoxHandler m_boxes{[this](const SMessageBoxRequest& request) {
        m_messages.push_back(request.text);
        if (m_answers.empty())
            return IDOK;
        const int answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }};
};

}  // namespace

TEST_F(RecipePagesTest, OnlyTheRecipesOwnPasswordUnlocksIt)
{
    m_recipe.SetPassword("Secret");
    auto wizard = Wizard();
    auto* page = wizard->password;
    page->OnActivatePage(TRUE, TRUE);
    // The entry can be used while the recipe is locked; the end of the test shows it disabled once
    // the recipe is unlocked.
    ASSERT_TRUE(page->GetDlgItem(CSetupPasswordPage::IDC_PASSWORD)->isEnabled());

    // Wrong case: Yes keeps the page, No goes on with the recipe locked.
    Type(page, CSetupPasswordPage::IDC_PASSWORD, "secret");
    m_answers = {IDYES};
    EXPECT_FALSE(page->UpdateData(TRUE));
    m_answers = {IDNO};
    EXPECT_TRUE(page->UpdateData(TRUE));
    // One question for each wrong attempt: Yes made UpdateData fail, and No let it succeed without
    // unlocking.
    EXPECT_EQ(m_messages, (std::vector<std::string>{"m791", "m791"}));
    EXPECT_EQ(m_recipe.IsUnlocked(), 0);

    // Shown forward again the entry is empty; the right password unlocks.
    page->OnActivatePage(TRUE, TRUE);
    EXPECT_TRUE(Shown(page, CSetupPasswordPage::IDC_PASSWORD).isEmpty());
    Type(page, CSetupPasswordPage::IDC_PASSWORD, "Secret");
    m_messages.clear();
    EXPECT_TRUE(page->UpdateData(TRUE));
    EXPECT_TRUE(m_messages.empty());
    EXPECT_EQ(m_recipe.IsUnlocked(), 1);
    page->OnActivatePage(TRUE, TRUE);
    EXPECT_FALSE(page->GetDlgItem(CSetupPasswordPage::IDC_PASSWORD)->isEnabled());
}

TEST_F(RecipePagesTest, SavePageRefusesBadNamesAndPasswordPairs)
{
    struct SRecipeSaveCase
    {
        const char* title;
        const char* password;
        const char* confirmation;
        const char* message;
    };
    // The blank title asks for a name, an inner dot or a bar is a bad name, a missing confirmation
    // has a message of its own, and "pw" against "PW" shows that the two entries are compared by
    // case.
    for (const SRecipeSaveCase& c :
         {SRecipeSaveCase{"   ", "", "", "m662"}, SRecipeSaveCase{"batch.2.rcx", "", "", "m1182"},
          SRecipeSaveCase{"a|b", "", "", "m1182"}, SRecipeSaveCase{"good", "pw", "", "m774"},
          SRecipeSaveCase{"good", "pw", "PW", "m776"}}) {
        SCOPED_TRACE(c.title);
        auto wizard = Wizard();
        auto* save = wizard->save;
        save->OnActivatePage(TRUE, TRUE);
        Type(save, CRecipeSetupWizardSaveDlg::IDC_TITLE, c.title);
        Type(save, CSetupSavePage::IDC_PASSWORD, c.password);
        Type(save, CSetupSavePage::IDC_CONFIRMATION, c.confirmation);
        m_messages.clear();
        // TRUE checks the page as the one the user is on, from its entries; FALSE, used in later
        // tests, stands for Finish pressed on an earlier page.
        EXPECT_EQ(save->IsPageComplete(TRUE), 0);
        EXPECT_EQ(m_messages, std::vector<std::string>{c.message});
        // A refusal must leave nothing behind, neither a file in the folder nor a password on the
        // recipe.
        EXPECT_TRUE(QDir(m_dir.path()).entryList(QDir::Files).isEmpty());
        EXPECT_FALSE(m_recipe.IsPasswordProtected());
    }
}

TEST_F(RecipePagesTest, ProposedNamesFollowTheFamilyAndRecipeType)
{
    struct SRecipeTitleCase
    {
        int family;
        int recipeType;
        const char* title;
    };
    // The first two rows share recipe type 7 and differ in family: the oven family proposes the
    // recipe's name and family, while reflow proposes a title for the type although the recipe is
    // named "Bake".
    for (const SRecipeTitleCase& c :
         {SRecipeTitleCase{kFamilyOven, 7, "BakeA"}, SRecipeTitleCase{kFamilyReflow, 7, "Wave"},
          SRecipeTitleCase{kFamilyReflow, 11, "Wave levels"}, SRecipeTitleCase{kFamilyReflow, 9, "Timed"},
          SRecipeTitleCase{kFamilyReflow, 0, "Conveyor"}}) {
        SCOPED_TRACE(c.recipeType);
        UseFamily(c.family);
        m_recipe.SetRecipeType(c.recipeType);
        auto wizard = Wizard();
        wizard->save->OnActivatePage(TRUE, TRUE);
        EXPECT_EQ(Shown(wizard->save, CRecipeSetupWizardSaveDlg::IDC_TITLE), QString::fromLatin1(c.title));
    }
    // A file name given to the page is shown without its folder and extension.
    auto wizard = Wizard(Path("line 3.rcx"), 1);
    wizard->save->OnActivatePage(TRUE, TRUE);
    EXPECT_EQ(Shown(wizard->save, CRecipeSetupWizardSaveDlg::IDC_TITLE), QStringLiteral("line 3"));
}

TEST_F(RecipePagesTest, SavingWritesTheRecipeAndAsksBeforeReplacing)
{
    // Without a name the recipe gives the page nothing to propose, which is needed for the
    // incomplete result that follows.
    m_recipe.SetName(CString());
    auto wizard = Wizard();
    auto* save = wizard->save;
    // Finish on an earlier page of a new recipe: nothing named yet.
    EXPECT_EQ(save->IsPageComplete(FALSE), 0);
    save->OnActivatePage(TRUE, TRUE);
    Type(save, CRecipeSetupWizardSaveDlg::IDC_TITLE, "line 3");
    Type(save, CSetupSavePage::IDC_COMMENTS, "first cut");
    Type(save, CSetupSavePage::IDC_PASSWORD, "pw");
    Type(save, CSetupSavePage::IDC_CONFIRMATION, "pw");
    ASSERT_EQ(save->IsPageComplete(TRUE), 1);
    EXPECT_EQ(m_recipe.GetFilePath(), Path("line 3.rcx"));
    EXPECT_EQ(m_recipe.GetName(), CString("line 3"));

    // Reading the file into a separate recipe proves that the comment and password reached the
    // disk and not just m_recipe.
    CRecipe loaded;
    ASSERT_EQ(LoadRecipe(&loaded, Path("line 3.rcx"), 0, 0), 1);
    EXPECT_EQ(loaded.GetComments(), CString("first cut"));
    EXPECT_EQ(loaded.CheckPassword("pw"), 1);

    // Again: No writes nothing; an empty password keeps the one there is.
    const QByteArray before = Bytes(Path("line 3.rcx"));
    // The recipe has a password since the first save. Left locked, it would pass through the page
    // unwritten and the overwrite question would never come up.
    m_recipe.SetUnlocked(1);
    save->OnActivatePage(TRUE, TRUE);
    Type(save, CSetupSavePage::IDC_COMMENTS, "second cut");
    m_messages.clear();
    m_answers = {IDNO};
    EXPECT_EQ(save->IsPageComplete(TRUE), 0);
    EXPECT_EQ(m_messages, std::vector<std::string>{"m663"});
    EXPECT_EQ(Bytes(Path("line 3.rcx")), before);
    // Only the answer changes between the two attempts; the entries stay as typed, so it is the
    // Yes that writes the second comment.
    m_answers = {IDYES};
    ASSERT_EQ(save->IsPageComplete(TRUE), 1);
    ASSERT_EQ(LoadRecipe(&loaded, Path("line 3.rcx"), 0, 0), 1);
    EXPECT_EQ(loaded.GetComments(), CString("second cut"));
    EXPECT_EQ(loaded.CheckPassword("pw"), 1);
}

TEST_F(RecipePagesTest, AReopenedRecipeFinishedEarlyRewritesItsFile)
{
    // Saved before the comment is changed, so finding "changed" in the file later proves that the
    // wizard rewrote it.
    ASSERT_EQ(SaveRecipe(&m_recipe, Path("kept.rcx")), 1);
    m_recipe.SetComments("changed");
    auto wizard = Wizard(Path("kept.rcx"), 1);
    m_answers = {IDYES};
    // The save page has not been activated here, so the name and folder come from what the wizard
    // was given and not from an entry.
    ASSERT_EQ(wizard->save->IsPageComplete(FALSE), 1);
    EXPECT_EQ(m_messages, std::vector<std::string>{"m663"});
    CRecipe loaded;
    ASSERT_EQ(LoadRecipe(&loaded, Path("kept.rcx"), 0, 0), 1);
    EXPECT_EQ(loaded.GetComments(), CString("changed"));

    // The name emptied (or left blank) on the page, then Finish on an earlier
    // page: the page is incomplete and no file named by the extension alone
    // appears.
    for (const char* typed : {"", "   "}) {
        SCOPED_TRACE(typed);
        wizard->save->OnActivatePage(TRUE, TRUE);
        Type(wizard->save, CRecipeSetupWizardSaveDlg::IDC_TITLE, typed);
        m_messages.clear();
        // A Yes is kept ready so that an overwrite question would be agreed to. The blank title
        // alone then has to stop the save.
        m_answers = {IDYES};
        EXPECT_EQ(wizard->save->IsPageComplete(FALSE), 0);
        // These two names are what joining each blank title to the extension would produce.
        EXPECT_FALSE(QFile::exists(QString::fromUtf8(Path(".rcx").GetString())));
        EXPECT_FALSE(QFile::exists(QString::fromUtf8(Path("   .rcx").GetString())));
    }
}

TEST_F(RecipePagesTest, ALockedRecipeGoesThroughUnwritten)
{
    // Setting a password without unlocking leaves the recipe locked, the state this test is about.
    m_recipe.SetPassword("pw");
    ASSERT_EQ(SaveRecipe(&m_recipe, Path("locked.rcx")), 1);
    const QByteArray before = Bytes(Path("locked.rcx"));
    m_recipe.SetComments("not to be kept");
    auto wizard = Wizard(Path("locked.rcx"), 1);
    auto* save = wizard->save;
    save->OnActivatePage(TRUE, TRUE);
    // The ids come from enumerations of two classes, and a braced list in a range loop needs a
    // single type, hence the casts.
    for (int id : {static_cast<int>(CRecipeSetupWizardSaveDlg::IDC_TITLE), static_cast<int>(CSetupSavePage::IDC_PASSWORD),
                   static_cast<int>(CSetupSavePage::IDC_CONFIRMATION)})
        EXPECT_FALSE(save->GetDlgItem(id)->isEnabled()) << id;
    // isHidden reports whether the note itself was hidden, so it works although the wizard is
    // still showing the password page.
    EXPECT_FALSE(save->GetDlgItem(CSetupSavePage::IDC_LOCKED_NOTE)->isHidden());
    // A locked recipe counts as complete, so the wizard can finish, yet the changed comment stays
    // in memory and the bytes on disk remain the same.
    EXPECT_EQ(save->IsPageComplete(TRUE), 1);
    EXPECT_EQ(Bytes(Path("locked.rcx")), before);
    EXPECT_TRUE(m_messages.empty());
}


// Browse only picks the name and folder: accepting the file dialog with the
// name it proposes writes nothing. The recipe is written when the user
// confirms the page (Enter presses Finish), under the name the page shows;
// with the name emptied Enter shows the message asking for one.
TEST_F(RecipePagesTest, BrowsePicksTheNameAndFinishWritesItUnderTheNameShown)
{
    UseFamily(kFamilyReflow);
    // In the reflow family type 0 gives the proposed title "Conveyor", which the checks on the
    // file dialog count on.
    m_recipe.SetRecipeType(0);
    auto wizard = Wizard();
    auto* save = wizard->save;
    m_answers = {IDNO};   // the recipe has no password: going on as it is
    wizard->OnNext();
    QApplication::processEvents();
    ASSERT_EQ(wizard->GetCurrentPage(), save);
    m_messages.clear();
    ASSERT_EQ(Shown(save, CRecipeSetupWizardSaveDlg::IDC_TITLE), QStringLiteral("Conveyor"));
    std::vector<CString> proposed;
    // Stands in for the file dialog while this object lives: it records the name the page
    // proposes, hands the same name back and reports the dialog as accepted.
    kalvix::ui::CScopedFileChooserHandler chooser(
        [&proposed](const kalvix::ui::SFileChooserRequest& request, std::vector<CString>& paths, int&) {
            proposed.push_back(request.fileName);
            // Enter on the proposed name.
            paths.push_back(request.fileName);
            return true;
        });
    save->OnBrowse();
    ASSERT_EQ(proposed.size(), 1u);
    EXPECT_EQ(GetFileNameFromPath(proposed[0]), CString("Conveyor"));
    EXPECT_TRUE(QDir(m_dir.path()).entryList(QDir::Files).isEmpty()) << "browsing writes nothing";
    EXPECT_TRUE(wizard->isVisible());

    // Sends the key straight to the title entry, so the test does not depend on which window or
    // field has the focus.
    const auto pressEnter = [&save] {
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(save->GetDlgItem(CRecipeSetupWizardSaveDlg::IDC_TITLE), &enter);
        QApplication::processEvents();
    };
    Type(save, CRecipeSetupWizardSaveDlg::IDC_TITLE, "");
    pressEnter();
    EXPECT_EQ(m_messages, std::vector<std::string>{"m662"});
    EXPECT_TRUE(QDir(m_dir.path()).entryList(QDir::Files).isEmpty());

    Type(save, CRecipeSetupWizardSaveDlg::IDC_TITLE, "line 4");
    pressEnter();
    // Comparing the complete list of files also proves that no "Conveyor.rcx" was left over from
    // browsing.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("line 4.rcx")});
    EXPECT_EQ(m_recipe.GetFilePath(), Path("line 4.rcx"));
}

}  // namespace recipe_setup_wizard_pages_test

// The process-file chooser (what it lists, its summary, OK's enabling and
// the browse check) and the notes dialog (what it writes back).
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/options/global_options.h"
#include "kalvix/setup/ui/process_notes_dlg.h"
#include "kalvix/setup/ui/process_select_dlg.h"
#include "kalvix/dialogs/ui/setup_file_list_boxes.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <optional>

#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace process_select_and_notes_test {

namespace {

using kalvix::ui::CScopedMessageBoxHandler;
using kalvix::ui::SMessageBoxRequest;

// Writes small process files into a temporary folder and checks how the chooser lists, summarises
// and accepts them, then checks which notes the notes dialog stores. The fixture points the
// options' process folder at an empty "proc" subfolder, so a chooser lists just what a test wrote
// there before initialising it. Files in other subfolders can be reached only through the browse
// step. The notes test stands apart from the fixture, with its own message handler, and follows
// each text through the dialog, a save and a reload.
class ProcessSelectTest : public ::testing::Test
{
protected:
    ProcessSelectTest()
    {
        kalvix::ui::test::App();
        // Creates the folder as well as naming it, so a test that writes nothing there has an
        // existing, empty folder.
        options.SetProcessDir(Folder("proc").c_str());
        app.options = &options;
        m_assistant = GetAssistantMessageBoxes();
        SetAssistantMessageBoxes(0);
    }
    ~ProcessSelectTest() override { SetAssistantMessageBoxes(m_assistant); }

    std::string Folder(const char* sub)
    {
        // mkpath also succeeds when the folder exists, so this can be called repeatedly for the
        // same name.
        QDir().mkpath(dir.path() + "/" + sub);
        return (dir.path() + "/" + sub).toStdString();
    }
    std::string WriteProcess(const char* sub, const char* name, int ovenType, const char* maker)
    {
        // The file gets an oven and a product but no recipe, which is why its recipe summary is
        // empty when it is loaded plainly.
        CProcessFile file;
        auto oven = std::make_unique<COven>();
        oven->SetOvenTypeCode(ovenType);
        oven->SetManufacturer(maker);
        file.m_pOven = oven.get();
        file.m_ownedOven = std::move(oven);
        auto product = std::make_unique<CProduct>();
        product->SetProductName("Board A");
        file.m_pProduct = product.get();
        file.m_ownedProduct = std::move(product);
        const std::string path = Folder(sub) + "/" + name;
        EXPECT_TRUE(SaveProcessFile(&file, path.c_str()));
        return path;
    }
    static QPushButton* Ok(CProcessSelectDlg& dialog)
    {
        // The button box is looked up and used at once, so the dialog must have built its controls
        // first; the tests call EnsureInitialised before this.
        return dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    }

    QTemporaryDir dir;
    CGlobalOptions options{4};
    CFakeAppServices app;
    CScopedStringTable texts{{{33407, ".pro"}, {236, "wrong oven type"}}};
    std::vector<std::string> messages;
    CScopedMessageBoxHandler boxes{[this](const SMessageBoxRequest& request) {
        // Records the text and replies OK, so a refusal can be checked without a box waiting for
        // the user.
        messages.push_back(request.text);
        return IDOK;
    }};
    int m_assistant = 0;
};

}  // namespace

TEST_F(ProcessSelectTest, ListsTheFolderAndShowsTheSelectedFilesSummary)
{
    const std::string path = WriteProcess("proc", "line.pro", 0, "Maker One");
    CProcessSelectDlg dialog;
    dialog.EnsureInitialised();
    ASSERT_EQ(dialog.GetList()->count(), 1);
    // Nothing has been clicked: initialising selected the only file by itself, which enables OK
    // and fills the summary.
    EXPECT_TRUE(Ok(dialog)->isEnabled());
    EXPECT_EQ(dialog.GetSelectedPath(), CString(path.c_str()));
    auto summary = [&](int id) { return dialog.GetDlgItemAs<QLineEdit>(id)->text().toStdString(); };
    // The title is the file name without its folder and extension, so line.pro gives "line".
    EXPECT_EQ(summary(CProcessSelectDlg::IDC_TITLE), "line");
    EXPECT_EQ(summary(CProcessSelectDlg::IDC_MANUFACTURER), "Maker One");
    EXPECT_EQ(summary(CProcessSelectDlg::IDC_PRODUCT), "Board A");
    EXPECT_TRUE(dialog.GetDlgItem(CProcessSelectDlg::IDC_TITLE)->isEnabled());
    EXPECT_EQ(summary(CProcessSelectDlg::IDC_RECIPE), "");

    // Read the way the document opens process files, the summary shows the
    // recipe the file gets by default; a file that does not read so keeps
    // the summary and the chosen path of the last one that did.
    const std::string second = WriteProcess("proc", "other.pro", 0, "Maker Two");
    CProcessSelectDlg opened;
    // Set before the dialog is initialised, because that already loads a file for the summary. It
    // fails on purpose for the second file and gives the first one a recipe.
    opened.m_loadForSummary = [&](CProcessFile* file, const CString& chosen) {
        if (chosen == CString(second.c_str()) || !LoadProcessFile(file, chosen, 0, 0))
            return false;
        file->SetRecipe(new CRecipe, 1);
        file->GetRecipe()->SetName("Default recipe");
        return true;
    };
    opened.EnsureInitialised();
    ASSERT_EQ(opened.GetList()->count(), 2);
    auto shown = [&](int id) { return opened.GetDlgItemAs<QLineEdit>(id)->text().toStdString(); };
    auto select = [&](const char* name) {
        // An exact match, and exactly one is required, so that the wrong entry cannot be selected
        // unnoticed.
        const QList<QListWidgetItem*> items = opened.GetList()->findItems(QString::fromLatin1(name), Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << name;
        opened.GetList()->setCurrentItem(items.front());
    };
    select("line");
    EXPECT_EQ(shown(CProcessSelectDlg::IDC_RECIPE), "Default recipe");
    EXPECT_EQ(opened.GetSelectedPath(), CString(path.c_str()));
    // The list moves to "other" but its load fails, so the maker and the path are still those of
    // "line". The path therefore need not belong to the highlighted entry.
    select("other");
    EXPECT_EQ(shown(CProcessSelectDlg::IDC_MANUFACTURER), "Maker One");
    EXPECT_EQ(opened.GetSelectedPath(), CString(path.c_str()));
}

// The chooser says what it chooses in its title, and for which logger's run
// when it is given one; without the string table it still has a title.
TEST_F(ProcessSelectTest, ItsTitleSaysWhatItChoosesAndForWhichLogger)
{
    WriteProcess("proc", "line.pro", 0, "Maker One");
    const struct
    {
        const char* suffix;
        bool withTexts;
        const char* title;
    } cases[] = {
        {"", true, "Process file"},
        {"Zel18 - 123456", true, "Process file: Zel18 - 123456"},
        {"Zel18 - 123456", false, "Process file: Zel18 - 123456"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // Lives for one pass and outlasts the dialog declared after it. In the pass without texts
        // only the fixture's table is left, which has no entry 368, so the title comes from the
        // dialog's fallback.
        std::optional<CScopedStringTable> title;
        if (c.withTexts)
            title.emplace(CStringTable::Texts{{368, "Process file"}, {33407, ".pro"}});
        CProcessSelectDlg dialog;
        // Given before initialising, which builds the title. An empty suffix adds no colon either.
        dialog.SetCaptionSuffix(c.suffix);
        dialog.EnsureInitialised();
        EXPECT_EQ(dialog.windowTitle().toStdString(), c.title);
    }
}

TEST_F(ProcessSelectTest, AnEmptyFolderKeepsOkDisabledUntilBrowseAddsAFile)
{
    // Both files lie outside the process folder, so the list starts empty although they exist.
    const std::string elsewhere = WriteProcess("other", "kiln.pro", 1, "Maker Two");
    const std::string refused = WriteProcess("other", "batch.pro", 4, "Maker Three");
    CProcessSelectDlg dialog;
    // The filter and its codes are set before the dialog is initialised. Only type 1 is allowed,
    // so kiln.pro with type 1 passes and batch.pro with type 4 does not.
    dialog.m_bFilterByOvenType = 1;
    dialog.m_allowedOvenTypes.Add(1);
    dialog.EnsureInitialised();
    EXPECT_EQ(dialog.GetList()->count(), 0);
    EXPECT_FALSE(Ok(dialog)->isEnabled());
    EXPECT_TRUE(dialog.GetSelectedPath().IsEmpty());

    // An oven type outside the allowed codes is refused with a message.
    EXPECT_FALSE(dialog.AddChosenFile(refused.c_str()));
    EXPECT_EQ(messages, (std::vector<std::string>{"wrong oven type"}));
    EXPECT_FALSE(Ok(dialog)->isEnabled());

    EXPECT_TRUE(dialog.AddChosenFile(elsewhere.c_str()));
    EXPECT_TRUE(Ok(dialog)->isEnabled());
    EXPECT_EQ(dialog.GetSelectedPath(), CString(elsewhere.c_str()));
}

TEST_F(ProcessSelectTest, AFixedProcessFolderHidesBrowse)
{
    options.SetFixProcessDir(1);
    CProcessSelectDlg dialog;
    dialog.EnsureInitialised();
    // isHidden tells whether the button itself was hidden, so it can be asked although the dialog
    // is never shown.
    EXPECT_TRUE(dialog.GetDlgItem(CProcessSelectDlg::IDC_BROWSE)->isHidden());
}

// Typed notes reach the file as typed (accents, the en dash and the degree
// sign in the file's Windows-1252); a character the file cannot hold is
// refused with a message and the notes stay as they were.
TEST(ProcessNotesDlg, OkWritesTheTextBackEvenWhenReadOnlyAndCancelLeavesTheFile)
{
    // The Qt application has to exist before a dialog is created, and no fixture does it here.
    kalvix::ui::test::App();
    QTemporaryDir dir;
    std::vector<std::string> messages;
    kalvix::ui::CScopedMessageBoxHandler boxes([&messages](const kalvix::ui::SMessageBoxRequest& request) {
        messages.push_back(request.text);
        return IDOK;
    });
    struct Case {
        int editable;
        bool ok;
        const char* typed;  // UTF-8
        const char* stored; // Windows-1252
        bool refused;
    };
    // Each accented letter is two bytes typed and one stored: C3 A9 becomes E9. The en dash
    // shrinks from three bytes, E2 80 93, to 96. The literal is split before the C because a hex
    // escape would otherwise take it in as another digit. The last text holds U+03A9, which
    // Windows-1252 lacks, so the old notes stay.
    for (const Case& c :
         {Case{1, true, "new notes", "new notes", false}, Case{1, false, "new notes", "old notes", false},
          Case{0, true, nullptr, "old notes", false},
          Case{1, true, "Caf\xC3\xA9 Z\xC3\xBCrich, K\xC3\xB6ln \xE2\x80\x93 5 \xC2\xB0" "C; \"quoted\"",
               "Caf\xE9 Z\xFCrich, K\xF6ln \x96 5 \xB0" "C; \"quoted\"", false},
          Case{1, true, "\xCE\xA9 line", "old notes", true}}) {
        SCOPED_TRACE(c.stored);
        messages.clear();
        CProcessFile file;
        file.SetNotes("old notes");
        CProcessNotesDlg dialog;
        dialog.m_pProcessFile = &file;
        dialog.m_bEditable = c.editable;
        dialog.EnsureInitialised();
        EXPECT_EQ(dialog.GetEdit()->toPlainText().toStdString(), "old notes");
        EXPECT_EQ(dialog.GetEdit()->isReadOnly(), c.editable == 0);
        // Null leaves the loaded text alone. The read-only case needs it, since setPlainText
        // changes a read-only box too.
        if (c.typed)
            dialog.GetEdit()->setPlainText(QString::fromUtf8(c.typed));
        if (c.ok)
            dialog.accept();
        else
            dialog.reject();
        // Compares the stored bytes, not decoded text, so a wrong encoding shows up.
        EXPECT_EQ(std::string(file.GetNotes().GetString()), c.stored);
        EXPECT_EQ(messages.size(), c.refused ? 1u : 0u);
        if (c.refused) {
            EXPECT_NE(messages[0].find("U+03A9"), std::string::npos) << messages[0] << ": names the character";
        }
        // The saved file gives the notes back.
        const CString path = CString((dir.path() + "/notes.pro").toUtf8().constData());
        // Every case is saved, including the cancelled and refused ones, which must come back with
        // the old notes. The passes reuse one path and overwrite it.
        ASSERT_TRUE(SaveProcessFile(&file, path));
        // A separate object, so its notes can only have come from the disk.
        CProcessFile reloaded;
        ASSERT_TRUE(LoadProcessFile(&reloaded, path, 0, 0));
        EXPECT_EQ(std::string(reloaded.GetNotes().GetString()), c.stored);
    }
    // Without a process file the dialog opens empty.
    CProcessNotesDlg empty;
    empty.EnsureInitialised();
    EXPECT_TRUE(empty.GetEdit()->toPlainText().isEmpty());
    // OK must also work with no file to write to.
    empty.accept();
}

}  // namespace process_select_and_notes_test

// The oven set-up wizard: where it starts, how the save page names, protects
// and writes the oven file, the types each family offers, and the zones and
// mimics pages' edits of the oven.
#include "grid/drop_down_cells.h"
#include "grid/grid.h"
#include "grid/tests/grid_typing.h"
#include "kalvix/controls/ui/file_list_box.h"
#include "kalvix/controls/ui/ole_drag_drop.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/ui/grid_bitmap_helpers.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/editors/g_oven_preview.h"
#include "kalvix/graph/ui/plugins/mimic_edit_plugin.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/process/mimic.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/program_options.h"
#include "kalvix/setup/ui/oven/oven_mimics_page.h"
#include "kalvix/setup/ui/oven/oven_setup_wizard.h"
#include "kalvix/setup/ui/oven/oven_setup_wizard_pages.h"
#include "kalvix/setup/ui/oven/oven_zone_table.h"
#include "kalvix/setup/ui/oven/oven_zones_page.h"
#include "kalvix/setup/ui/tests/english_texts.h"
#include "platform/gridkit/gx_combo_box.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal_loop.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>

#include <deque>
#include <fstream>
#include <string>
#include <vector>

namespace oven_setup_wizard_test {

namespace {

using kalvix::ui::CScopedMessageBoxHandler;
using kalvix::ui::SMessageBoxRequest;

// Message ids map to "m" plus the id, so a test can tell from the recorded text which message came
// up. The entries with real wording are those whose content shows up in results, such as ".ovn"
// and "mim" as file extensions and "Zone %d", which gives the names "Zone 1" and "Zone 2".
CStringTable::Texts WizardTexts()
{
    return {{488, "m488"}, {1182, "m1182"}, {774, "m774"}, {776, "m776"}, {490, "m490"}, {791, "m791"},
            {1624, "m1624"}, {251, "m251"}, {489, ".ovn"}, {362, "*.ovn"}, {364, "Zone %d"},
            {1105, "Entry"}, {1106, "Exit"}, {917, "Oven"}, {2684, "Above\nOn\nBelow"}, {2701, "none"},
            {2691, "mim"}, {2687, "Start (%s)"}, {2688, "Spacing (%s)"}};
}

// Gives a test its own folder, options, string table and message box handler, so a wizard or a
// single page can be driven without a user. Members are destroyed in reverse order of declaration,
// and several hold pointers to earlier ones, so their order matters.
class OvenWizardTest : public ::testing::Test
{
protected:
    OvenWizardTest()
    {
        // The application object has to exist before any widget is made.
        kalvix::ui::test::App();
        GXInitialize();
        // app keeps the bare pointer; formatter is declared before app and so outlives it.
        app.unitsFormatter = &formatter;
        UseFamily(kFamilyOven);
        // The setting lives outside the fixture, so its value is kept here and put back by the
        // destructor, or later tests would run with it changed.
        m_assistant = GetAssistantMessageBoxes();
        SetAssistantMessageBoxes(0);
    }
    ~OvenWizardTest() override { SetAssistantMessageBoxes(m_assistant); }

    // The installation's options for a product family, the oven folder the
    // test's own.
    void UseFamily(int family)
    {
        // The assignment destroys the options of the previous family, so the two pointers to them
        // are set again right below. Pages made for the previous family should be gone by then,
        // which is why the loops over families make their page inside the loop body.
        options = std::make_unique<CGlobalOptions>(family);
        // Files are written to the temporary folder, where Path() and Exists() look for them.
        options->SetOvenDir(CString(dir.path().toUtf8().constData()));
        app.options = options.get();
        SetProgramOptions(options.get());
    }

    std::string Path(const char* name) const { return (dir.path() + "/" + name).toStdString(); }
    // A file counts as present when it can be opened for reading.
    static bool Exists(const std::string& path) { return std::ifstream(path).good(); }
    // The save page of a wizard that has been shown.
    static COvenSetupWizardSaveOvenDlg* SavePage(COvenSetupWizardDlg& wizard)
    {
        // The page is found by its class rather than by a fixed index. qobject_cast gives null for
        // a page of another class and for a null pointer, so the whole capacity can be walked.
        for (int i = 0; i < wizard.GetPageCapacity(); ++i)
            if (auto* page = qobject_cast<COvenSetupWizardSaveOvenDlg*>(wizard.GetPage(i)))
                return page;
        return nullptr;
    }
    static void Start(COvenSetupWizardDlg& wizard)
    {
        // The wizard is shown without a modal loop, so control comes back to the test. Pending
        // events are then run, so that showing and layout are done before anything is checked.
        wizard.EnsureInitialised();
        wizard.show();
        QApplication::processEvents();
    }
    static void Type(QWidget* page, int id, const char* text)
    {
        // setText replaces the whole content of the field at once. The id must be that of a line
        // edit, since the cast gives null for another kind of control.
        qobject_cast<QLineEdit*>(static_cast<CDialog*>(page)->GetDlgItem(id))->setText(QString::fromLatin1(text));
    }

    // Declared first and so destroyed last; the folder and its files go with it at the end of the
    // test.
    QTemporaryDir dir;
    CScopedProgramOptions programOptions{nullptr};
    // Owned here, while app and the program options hold bare pointers to it. Change it through
    // UseFamily so that they stay in step.
    std::unique_ptr<CGlobalOptions> options;
    CUnitsFormatter formatter;
    CFakeAppServices app;
    CScopedStringTable texts{WizardTexts()};
    // The texts of the boxes shown so far, oldest first. Tests clear it before a step whose boxes
    // they want to see alone.
    std::vector<std::string> messages;
    // Replies for the coming boxes, taken from the front; with none left a box is answered with
    // OK.
    std::deque<int> answers;
    // The handler captures this and uses messages and answers, so it is declared after them and is
    // gone before they are destroyed.
    CScopedMessageBoxHandler boxes{[this](const SMessageBoxRequest& request) {
        messages.push_back(request.text);
        // With answers = {IDNO} the first box gets No and a second one gets OK, so a test that
        // expects no question needs no set-up.
        if (answers.empty())
            return IDOK;
        // Copied before pop_front, which ends the life of the element front() refers to.
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }};
    int m_assistant = 0;
};

TEST_F(OvenWizardTest, NewOvenStartsOnTheInstructionsPageAndSavesANewFile)
{
    // A null oven with an empty path stands for a new oven.
    COvenSetupWizardDlg wizard(nullptr, nullptr, CString(), 0, 11);
    Start(wizard);
    EXPECT_EQ(wizard.GetPageNumber(wizard.GetShownPage()), COvenSetupWizardDlg::kInstructionsPage);
    EXPECT_EQ(wizard.FindNode(wizard.GetPage(0)), nullptr);   // the password page is never reached
    // Either separator passes, so the check holds whichever one the folder is given with.
    EXPECT_TRUE(wizard.GetOvenFolder().Right(1) == "/" || wizard.GetOvenFolder().Right(1) == "\\");

    // The save page is taken straight from the wizard and driven by hand, without walking through
    // the pages before it.
    COvenSetupWizardSaveOvenDlg* save = SavePage(wizard);
    ASSERT_NE(save, nullptr);
    // Finish before the save page was reached writes nothing.
    EXPECT_EQ(save->IsPageComplete(FALSE), 0);
    // The name looked for is the fixture's text 917, "Oven", with its extension text 489.
    EXPECT_FALSE(Exists(Path("Oven.ovn")));
    // The page's controls must exist before it is activated and typed into, so initialising comes
    // first.
    save->EnsureInitialised();
    save->OnActivatePage(TRUE, TRUE);
    Type(save, COvenSetupWizardSaveOvenDlg::IDC_TITLE, "line1.txt");
    EXPECT_EQ(save->IsPageComplete(TRUE), 1);
    // The typed extension gives way to the oven file's.
    EXPECT_EQ(save->GetStoredFileName(), CString("line1.ovn"));
    EXPECT_TRUE(Exists(Path("line1.ovn")));
    COven loaded;
    // Reading the file into a fresh oven checks what was written, not just that a file exists.
    ASSERT_EQ(LoadOven(&loaded, CString(Path("line1.ovn").c_str()), 0, 0), 1);
    // The title without its extension has become the manufacturer: "line1.txt" gives "line1".
    EXPECT_EQ(loaded.GetManufacturer(), CString("line1"));
    EXPECT_TRUE(messages.empty());
}

TEST_F(OvenWizardTest, SavePageRefusesBadTitlesAndUnconfirmedPasswords)
{
    struct Case {
        const char* title;
        const char* password;
        const char* confirmation;
        const char* message;
    };
    // Each row breaks one rule, so the message names the check that refused it: a title of spaces,
    // a bar in the title, a password with an empty confirmation, and a confirmation that differs
    // in case alone ("secret" against "Secret").
    const Case cases[] = {
        {"   ", "", "", "m488"},
        {"a|b", "", "", "m1182"},
        {"good", "secret", "", "m774"},
        {"good", "secret", "Secret", "m776"},
    };
    for (const Case& c : cases) {
        // A new wizard for each row, so nothing typed for one case carries over to the next.
        COvenSetupWizardDlg wizard(nullptr, nullptr, CString(), 0, 11);
        Start(wizard);
        COvenSetupWizardSaveOvenDlg* save = SavePage(wizard);
        save->EnsureInitialised();
        save->OnActivatePage(TRUE, TRUE);
        Type(save, COvenSetupWizardSaveOvenDlg::IDC_TITLE, c.title);
        Type(save, COvenSetupWizardSaveOvenDlg::IDC_PASSWORD, c.password);
        Type(save, COvenSetupWizardSaveOvenDlg::IDC_CONFIRMATION, c.confirmation);
        // Cleared after the typing, so that just the boxes raised by IsPageComplete are counted.
        messages.clear();
        EXPECT_EQ(save->IsPageComplete(TRUE), 0) << c.title;
        // An assertion and not an expectation, because the next line reads the first element.
        ASSERT_EQ(messages.size(), 1u) << c.title;
        EXPECT_EQ(messages[0], c.message);
        // "good" is the title of the two password rows, so this shows that a password problem
        // stops the save before a file is made.
        EXPECT_FALSE(Exists(Path("good.ovn")));
    }
}

TEST_F(OvenWizardTest, ExistingFilesAskUnlessItIsTheOvensOwn)
{
    // A file of another oven asks before it is replaced.
    COven other;
    // The file is on disk before the wizard is made, so the title "taken" runs into it.
    ASSERT_EQ(SaveOven(&other, CString(Path("taken.ovn").c_str())), 1);
    {
        COvenSetupWizardDlg wizard(nullptr, nullptr, CString(), 0, 11);
        Start(wizard);
        COvenSetupWizardSaveOvenDlg* save = SavePage(wizard);
        save->EnsureInitialised();
        save->OnActivatePage(TRUE, TRUE);
        Type(save, COvenSetupWizardSaveOvenDlg::IDC_TITLE, "taken");
        // No to the question means the file is not replaced: the page reports 0 and stays, after
        // one box.
        answers = {IDNO};
        EXPECT_EQ(save->IsPageComplete(TRUE), 0);
        EXPECT_EQ(messages, std::vector<std::string>{"m490"});
    }
    // The oven's own file is written over without a question, and an empty
    // password field keeps the password it had.
    auto own = std::make_unique<COven>();
    // A password alone leaves an oven locked, so it is unlocked by hand here; otherwise the save
    // page would write nothing, as the test of the protected file shows.
    own->SetPassword("pw");
    own->SetUnlocked(1);
    // The oven's path equals the path given to the wizard and the file on disk, which is what
    // makes that file the oven's own.
    own->SetFilePath(CString(Path("taken.ovn").c_str()));
    messages.clear();
    // The wizard takes over the oven, and own is null after this line.
    COvenSetupWizardDlg wizard(nullptr, std::move(own), CString(Path("taken.ovn").c_str()), 0, 11);
    Start(wizard);
    COvenSetupWizardSaveOvenDlg* save = SavePage(wizard);
    save->EnsureInitialised();
    save->OnActivatePage(TRUE, TRUE);
    // Neither title nor password is typed, so the page works with what it took from the oven. The
    // save goes to taken.ovn again, as the load below confirms.
    EXPECT_EQ(save->IsPageComplete(TRUE), 1);
    EXPECT_TRUE(messages.empty());
    COven loaded;
    ASSERT_EQ(LoadOven(&loaded, CString(Path("taken.ovn").c_str()), 0, 0), 1);
    // The password came back from the file, so the empty field did not wipe it.
    EXPECT_EQ(loaded.CheckPassword("pw"), 1);
}

TEST_F(OvenWizardTest, ProtectedFileStartsOnThePasswordPageAndStaysLockedAfterNo)
{
    // SetPassword without SetUnlocked gives a locked oven. No file is saved at its path, so a file
    // found there later could come only from the save page.
    auto oven = std::make_unique<COven>();
    oven->SetPassword("pw");
    const std::string path = Path("locked.ovn");
    oven->SetFilePath(CString(path.c_str()));
    COvenSetupWizardDlg wizard(nullptr, std::move(oven), CString(path.c_str()), 0, 11);
    Start(wizard);
    EXPECT_EQ(wizard.GetPageNumber(wizard.GetShownPage()), COvenSetupWizardDlg::kPasswordPage);
    CWizardDlgBase* password = wizard.GetShownPage();
    Type(password, COvenSetupWizardPasswordDlg::IDC_PASSWORD, "wrong");
    // No to the question raised by the wrong password means going on without it: UpdateData then
    // succeeds, the page can be left, and the oven stays locked.
    answers = {IDNO};
    EXPECT_TRUE(password->UpdateData(TRUE));
    EXPECT_EQ(messages, std::vector<std::string>{"m791"});
    EXPECT_FALSE(wizard.GetOven()->IsUnlocked());

    // The save page shows the note, disables its fields and writes nothing.
    COvenSetupWizardSaveOvenDlg* save = SavePage(wizard);
    save->EnsureInitialised();
    save->OnActivatePage(TRUE, TRUE);
    EXPECT_FALSE(save->GetDlgItem(COvenSetupWizardSaveOvenDlg::IDC_TITLE)->isEnabled());
    EXPECT_FALSE(save->GetDlgItem(COvenSetupWizardSaveOvenDlg::IDC_LOCKED_NOTE)->isHidden());
    // The result is 1 although nothing is written, so a locked oven does not keep the user from
    // finishing the wizard.
    EXPECT_EQ(save->IsPageComplete(TRUE), 1);
    EXPECT_FALSE(Exists(path));

    // Yes to the question keeps the page; the right password unlocks.
    answers = {IDYES};
    Type(password, COvenSetupWizardPasswordDlg::IDC_PASSWORD, "wrong");
    // The same wrong password now gives FALSE, because the queued answer is Yes. The queue is
    // empty afterwards, and the right password below needs no reply.
    EXPECT_FALSE(password->UpdateData(TRUE));
    Type(password, COvenSetupWizardPasswordDlg::IDC_PASSWORD, "pw");
    EXPECT_TRUE(password->UpdateData(TRUE));
    EXPECT_TRUE(wizard.GetOven()->IsUnlocked());
}

TEST_F(OvenWizardTest, TypesOfferedByFamily)
{
    struct Case {
        int family;
        std::vector<int> radios;
        std::vector<int> combo;
    };
    // A family offers its types either as radio buttons or in a combo box, so one of the two lists
    // is empty in each row. The order counts as well as the content, because vectors are compared
    // element by element; four zeros mean four buttons that stand for the same type 0.
    const Case cases[] = {
        {kFamilySolar, {}, {0, 6, 7, 8, 9, 10}}, {kFamilyReflow, {0, 5, 3, 1}, {}}, {kFamilyKiln, {4, 0, 1}, {}},
        {kFamilyFood, {0, 1, 2}, {}},            {kFamilyOven, {0, 1}, {}},         {kFamilyFurnace, {0, 1}, {}},
        {kFamilyAmbrel, {0, 0, 0, 0}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(COvenSetupWizardInstructionsDlg::RadioTypes(c.family), c.radios) << c.family;
        EXPECT_EQ(COvenSetupWizardInstructionsDlg::ComboTypes(c.family), c.combo) << c.family;
    }
    // A fixed type leaves only its own button to choose; leaving the page
    // forward gives the oven that type.
    UseFamily(kFamilyReflow);
    // The last two arguments, 1 and 3, fix the type at 3, where the other tests pass 0 and 11 for
    // a free choice.
    COvenSetupWizardDlg wizard(nullptr, nullptr, CString(), 1, 3);
    Start(wizard);
    auto* page = qobject_cast<COvenSetupWizardInstructionsDlg*>(wizard.GetShownPage());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetChosenType(), 3);
    EXPECT_FALSE(page->GetDlgItem(COvenSetupWizardInstructionsDlg::IDC_TYPE1)->isEnabled());
    EXPECT_TRUE(page->GetDlgItem(COvenSetupWizardInstructionsDlg::IDC_TYPE3)->isEnabled());
    // FALSE, TRUE stands for leaving the page in the forward direction. The oven takes the type at
    // this point, not when the button is chosen.
    page->OnActivatePage(FALSE, TRUE);
    EXPECT_EQ(wizard.GetOven()->GetOvenTypeCode(), 3);
}

// The Oven Type page's picture of the oven is shown whole: the preview
// fills its place, the place lies inside the page and is wholly visible, at
// the wizard's size and after the wizard grows.
TEST_F(OvenWizardTest, TheOvenTypePictureIsShownWhole)
{
    COvenSetupWizardDlg wizard(nullptr, nullptr, CString(), 0, 11);
    Start(wizard);
    auto* page = qobject_cast<COvenSetupWizardInstructionsDlg*>(wizard.GetShownPage());
    ASSERT_NE(page, nullptr);
    const QWidget* place = page->GetDlgItem(COvenSetupWizardInstructionsDlg::IDC_PREVIEW);
    ASSERT_NE(place, nullptr);
    // The first pass checks the wizard at its own size; the second makes it 200 pixels larger both
    // ways and checks again.
    for (const int grow : {0, 200}) {
        SCOPED_TRACE(grow);
        if (grow > 0) {
            wizard.resize(wizard.width() + grow, wizard.height() + grow);
            // The resize reaches the page's layout through events, so they are run before anything
            // is measured.
            QApplication::processEvents();
        }
        const CGOvenPreview* preview = page->GetPreview();
        ASSERT_NE(preview, nullptr);
        // A child's geometry is given in its parent's coordinates, so a preview that fills its
        // place has exactly the place's own rectangle, starting at 0,0.
        EXPECT_EQ(preview->geometry(), place->rect());
        // The place is mapped into the page's coordinates, because its own position counts from
        // its direct parent.
        EXPECT_TRUE(page->rect().contains(QRect(place->mapTo(page, QPoint(0, 0)), place->size())));
        // The visible region is cut by the widgets around the preview, so its bounds fall short of
        // the full rectangle as soon as an edge is clipped.
        EXPECT_EQ(preview->visibleRegion().boundingRect(), preview->rect()) << "the picture is cut";
    }
}

TEST_F(OvenWizardTest, FixedOvenFolderListsItsFilesInsteadOfBrowsing)
{
    COven other;
    // The one file the list is expected to hold; it has to be there before the page fills the
    // list.
    ASSERT_EQ(SaveOven(&other, CString(Path("listed.ovn").c_str())), 1);
    options->SetFixOvenDir(1);
    COvenSetupWizardDlg wizard(nullptr, nullptr, CString(), 0, 11);
    Start(wizard);
    COvenSetupWizardSaveOvenDlg* save = SavePage(wizard);
    save->EnsureInitialised();
    // isHidden looks at the button's own state and not at its ancestors, so it can be checked
    // while the save page is not the page on view.
    EXPECT_TRUE(save->GetDlgItem(COvenSetupWizardSaveOvenDlg::IDC_BROWSE)->isHidden());
    ASSERT_EQ(save->GetFileList()->count(), 1);
    // Making a row current is enough to copy its name into the title, without the extension:
    // "listed.ovn" gives "listed".
    save->GetFileList()->setCurrentRow(0);
    EXPECT_EQ(save->GetDlgItemText(COvenSetupWizardSaveOvenDlg::IDC_TITLE), CString("listed"));
}

// --- zones page ---

class ZonesPageTest : public OvenWizardTest
{
protected:
    // A zones page on the oven, shown going forward.
    std::unique_ptr<COvenSetupWizardZonesDlg> Page(COven* oven)
    {
        // The page runs without a wizard here. It does not own the oven, so a test declares the
        // oven before the page, and the page is destroyed first.
        auto page = std::make_unique<COvenSetupWizardZonesDlg>(nullptr, oven, 0);
        page->resize(600, 500);
        // Initialising creates the grid and the controls that activation then fills, so the two
        // calls keep this order.
        page->EnsureInitialised();
        page->OnActivatePage(TRUE, TRUE);
        return page;
    }
    bool Enabled(COvenSetupWizardZonesDlg& page, int id) { return page.GetDlgItem(id)->isEnabled(); }
};

TEST_F(ZonesPageTest, NewOvenShowsOneDefaultZoneAndLimitsTheButtons)
{
    COven oven;
    auto page = Page(&oven);
    // This pointer is used through the whole test; the edits change the working copy in place.
    COven* working = page->GetWorkingOven();
    ASSERT_EQ(working->GetZoneCount(), 3);   // entry, zone 1, exit
    // With these arguments the count leaves out the entry and the exit: three zones in total, one
    // inside. Index 0 is the entry, so a zone's index inside the oven equals its grid row.
    EXPECT_EQ(working->GetZoneCount(0, 1), 1);
    EXPECT_EQ(working->GetZone(1)->GetName(), CString("Zone 1"));
    EXPECT_DOUBLE_EQ(working->GetZone(1)->GetLength().GetMillimeters(), 1000);
    EXPECT_EQ(page->GetGrid()->GetRowCount(), 1u);
    // The last remaining zone cannot be removed, so the button comes on with the second one.
    EXPECT_FALSE(Enabled(*page, COvenSetupWizardZonesDlg::IDC_REMOVE));
    EXPECT_TRUE(Enabled(*page, COvenSetupWizardZonesDlg::IDC_ADD));
    page->OnAddZone();
    // The new zone goes in before the exit, which moves from index 2 to 3.
    EXPECT_EQ(working->GetZone(2)->GetName(), CString("Zone 2"));
    EXPECT_TRUE(Enabled(*page, COvenSetupWizardZonesDlg::IDC_REMOVE));
    // Zone 1 is never timed.
    page->OnTimedClicked(1, TRUE);
    EXPECT_EQ(working->GetZone(1)->IsTimedZone(), 0);
    page->OnTimedClicked(2, TRUE);
    EXPECT_EQ(working->GetZone(2)->IsTimedZone(), 1);

    // 200 zones: no more can be added.
    while (working->GetZoneCount(0, 1) < COvenSetupWizardZonesDlg::kMaxZones)
        page->OnAddZone();
    // The limit counts zones inside the oven; with entry and exit the working copy holds 202 at
    // this point.
    EXPECT_FALSE(Enabled(*page, COvenSetupWizardZonesDlg::IDC_ADD));
    EXPECT_FALSE(Enabled(*page, COvenSetupWizardZonesDlg::IDC_INSERT));
}

// A name or a length still being typed when Next is pressed goes into the
// oven with the rest of the page, once its cell's range takes it (a length
// of 5 mm to 500 m); one out of range is told, stays typed and keeps the page.
TEST_F(ZonesPageTest, LeavingThePageStoresTheCellBeingTyped)
{
    // The refusal text needs its own wording here, because the check below looks for "between" in
    // the message.
    CStringTable::Instance().Set(50302, "Please enter a number between %1 and %2.");   // the fixture's table gives it back
    struct STypedCase
    {
        int column;
        const char* text;
        bool refused;
    };
    // The two lengths lie on either side of the 5 mm minimum: 750 is stored and 2 is refused. A
    // name has no such range in these cases.
    for (const STypedCase& c : {STypedCase{COvenZoneTable::kNameColumn, "Preheat", false},
                                STypedCase{COvenZoneTable::kLengthColumn, "750", false},
                                STypedCase{COvenZoneTable::kLengthColumn, "2", true}}) {
        SCOPED_TRACE(c.text);
        COven oven;
        auto page = Page(&oven);
        CGXGrid* grid = page->GetGrid();
        // The text is typed but the cell is not left, so the value is still in the cell's control
        // and UpdateData has to fetch it.
        grid_typing::TypeIntoCell(*grid, 1, static_cast<ROWCOL>(c.column), c.text);
        messages.clear();
        // UpdateData gives FALSE when it refuses, so the comparison turns the result into the
        // refused flag of the case.
        ASSERT_EQ(page->UpdateData(TRUE) == FALSE, c.refused) << c.column;
        if (c.refused) {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_NE(messages[0].find("between"), std::string::npos) << messages[0];
            // The text is read from the control and not from the cell, since a refused value has
            // not been stored.
            CString kept;
            grid->GetCurrentCellControl()->GetCurrentText(kept);
            EXPECT_EQ(std::string(kept.GetString()), c.text);
            // After a refusal nothing has been copied back, so the checks on the oven do not
            // apply.
            continue;
        }
        ASSERT_EQ(oven.GetZoneCount(0, 1), 1);
        if (c.column == COvenZoneTable::kNameColumn) {
            EXPECT_EQ(oven.GetZone(1)->GetName(), CString("Preheat"));
        } else {
            EXPECT_DOUBLE_EQ(oven.GetZone(1)->GetLength().GetMillimeters(), 750);
            // With a single zone the length of the oven is that zone's, so storing 750 must bring
            // the total along.
            EXPECT_DOUBLE_EQ(oven.GetLength().GetMillimeters(), 750);
        }
    }
}

TEST_F(ZonesPageTest, FixedZoneFamiliesNeverAddZones)
{
    for (int family : {kFamilyAmbrel, kFamilyLite, kFamilyReflowLite}) {
        UseFamily(family);
        COven oven;
        auto page = Page(&oven);
        // One zone is far below the limit of 200, so it is the family that keeps the buttons off.
        EXPECT_FALSE(Enabled(*page, COvenSetupWizardZonesDlg::IDC_ADD)) << family;
        EXPECT_FALSE(Enabled(*page, COvenSetupWizardZonesDlg::IDC_INSERT)) << family;
    }
}

TEST_F(ZonesPageTest, DraggedBoundaryKeepsTheShortestZoneAndLeavingCopiesBack)
{
    COven oven;
    auto page = Page(&oven);
    // A second zone is needed, so that the boundary after zone 1 has a neighbour to move.
    page->OnAddZone();
    COven* working = page->GetWorkingOven();
    // Boundaries are passed as positions on the axis, not as lengths, so the start of zone 1 is
    // added to each of them.
    const double start = working->GetZone(1)->GetStartPosition().GetMillimeters();
    page->OnBoundaryMoved(1, start + 2);
    // A boundary 2 mm after the start would make zone 1 2 mm long; the length is raised to the
    // minimum of 5 mm and zone 2 starts there, with no gap or overlap.
    EXPECT_DOUBLE_EQ(working->GetZone(1)->GetLength().GetMillimeters(), 5);
    EXPECT_DOUBLE_EQ(working->GetZone(2)->GetStartPosition().GetMillimeters(), start + 5);
    page->OnBoundaryMoved(1, start + 750);
    EXPECT_DOUBLE_EQ(working->GetZone(1)->GetLength().GetMillimeters(), 750);
    // The oven changes only when the page is left.
    EXPECT_EQ(oven.GetZoneCount(), 0);
    // UpdateData(TRUE) is the step that copies the working oven back. Until then the caller's oven
    // still has no zones at all.
    ASSERT_TRUE(page->UpdateData(TRUE));
    EXPECT_EQ(oven.GetZoneCount(0, 1), 2);
    EXPECT_DOUBLE_EQ(oven.GetZone(1)->GetLength().GetMillimeters(), 750);
}

TEST_F(ZonesPageTest, ReflowHeatedZonesStayOneBlock)
{
    UseFamily(kFamilyReflow);
    COven oven;
    auto page = Page(&oven);
    page->OnAddZone();
    page->OnAddZone();
    COven* working = page->GetWorkingOven();
    // The default zone and the two added ones all start out heated.
    ASSERT_EQ(working->GetHeatedZoneCount(), 3);
    // heated, unheated, heated would break the block.
    page->OnMarkerClicked(2);
    // With zone 2 off, zones 1 and 3 would be heated with a gap between them, so the click is
    // refused.
    EXPECT_EQ(working->IsZoneHeated(2), 1);
    // Switching off from the end works: without zone 3, zone 2 is the end of the block and can go
    // too, which leaves zone 1.
    page->OnMarkerClicked(3);
    page->OnMarkerClicked(2);
    EXPECT_EQ(working->GetHeatedZoneCount(), 1);
    // The reflow line counts only its heated zones beside the grid.
    EXPECT_EQ(page->GetDlgItemText(COvenSetupWizardZonesDlg::IDC_COUNT), CString("1"));
    // Zone markers: the heated zone numbered, the others blank.
    for (ROWCOL row : {1u, 2u, 3u}) {
        CGXStyle style;
        // The style is composed for the cell as the grid would draw it, so a control set for a
        // whole column or row counts too. Unheated zones keep the marker control; just their
        // number is blank.
        page->GetGrid()->ComposeStyleRowCol(row, COvenSetupWizardZonesDlg::kNumberColumn, &style);
        EXPECT_EQ(style.GetControl(), kMarkerControlId);
    }
    EXPECT_EQ(page->GetGrid()->GetValueRowCol(1, COvenSetupWizardZonesDlg::kNumberColumn), CString("1"));
    EXPECT_TRUE(page->GetGrid()->GetValueRowCol(2, COvenSetupWizardZonesDlg::kNumberColumn).IsEmpty());
    // The only heated zone cannot be switched off or removed.
    page->OnMarkerClicked(1);
    EXPECT_EQ(working->IsZoneHeated(1), 1);
    // Removal works on the current cell's row, so zone 1 is made current first.
    page->GetGrid()->SetCurrentCell(1, 2);
    page->OnRemoveZone();
    // The messages are not cleared in this test, so all its steps together showed exactly one box.
    EXPECT_EQ(messages, std::vector<std::string>{"m1624"});
    EXPECT_EQ(working->GetZoneCount(0, 1), 3);
}

// The reflow line's markers are explained by the legend under the zones;
// lines without markers show none.
TEST_F(ZonesPageTest, TheReflowZonesPageShowsTheHeatedZoneLegend)
{
    for (int family : {kFamilyReflow, kFamilyOven, kFamilyKiln}) {
        UseFamily(family);
        COven oven;
        auto page = Page(&oven);
        for (int id : kHeatedZoneControls) {
            QWidget* control = page->GetDlgItem(id);
            ASSERT_NE(control, nullptr) << id;
            // The legend has to be shown for the reflow family and hidden for the others;
            // comparing the two truth values checks both directions in one line.
            EXPECT_EQ(!control->isHidden(), family == kFamilyReflow) << family << " " << id;
        }
        if (family != kFamilyReflow)
            continue;
        // Entries 0 and 2 of the list are the labels that carry a picture. Qt::ReturnByValue picks
        // the overload of pixmap() that returns an object and not a pointer.
        for (int picture : {kHeatedZoneControls[0], kHeatedZoneControls[2]})
            EXPECT_FALSE(qobject_cast<QLabel*>(page->GetDlgItem(picture))->pixmap(Qt::ReturnByValue).isNull());
    }
}

TEST_F(ZonesPageTest, LockedOvenIsReadOnly)
{
    COven oven;
    // Four zones include the entry and the exit, so two lie inside the oven, which is the count
    // expected below.
    oven.CreateZones(4);
    oven.SetPassword("pw");
    auto page = Page(&oven);
    EXPECT_FALSE(page->IsEditable());
    for (int id : {COvenSetupWizardZonesDlg::IDC_ADD, COvenSetupWizardZonesDlg::IDC_INSERT,
                   COvenSetupWizardZonesDlg::IDC_REMOVE})
        EXPECT_FALSE(Enabled(*page, id));
    EXPECT_FALSE(page->GetDlgItem(COvenSetupWizardZonesDlg::IDC_LOCKED_NOTE)->isHidden());
    // The cells themselves are switched off, here the name of zone 1.
    EXPECT_FALSE(page->GetGrid()->IsCellEnabled(1, 2));
    // The handlers are called directly, past the disabled buttons, so they have to check for
    // themselves that the page is editable. Neither the zone count nor the length of zone 1
    // changes.
    page->OnAddZone();
    page->OnBoundaryMoved(1, 10);
    EXPECT_EQ(page->GetWorkingOven()->GetZoneCount(0, 1), 2);
    EXPECT_DOUBLE_EQ(page->GetWorkingOven()->GetZone(1)->GetLength().GetMillimeters(), 1000);
}

TEST_F(ZonesPageTest, EveryZoneTimedIsRefused)
{
    UseFamily(kFamilyOven);
    COven oven;
    // Entry, one zone and exit: with one zone inside, timing zone 1 already means that every zone
    // is timed.
    oven.CreateZones(3);
    oven.GetZone(1)->SetTimedZone(1);   // zone 1 is made untimed by the grid
    auto page = Page(&oven);
    EXPECT_TRUE(page->UpdateData(TRUE));
    // Set on the working copy without going through the grid, which would not let zone 1 be timed.
    // This reaches the check made on leaving the page.
    page->GetWorkingOven()->GetZone(1)->SetTimedZone(1);
    messages.clear();
    EXPECT_FALSE(page->UpdateData(TRUE));
    EXPECT_EQ(messages, std::vector<std::string>{"m251"});
}

TEST_F(ZonesPageTest, KilnScaleAndCountAreRangeCheckedAndStored)
{
    UseFamily(kFamilyKiln);
    COven oven;
    oven.SetOvenTypeCode(4);
    auto page = Page(&oven);
    // Puts a text into one of the edits in place of what is there.
    auto set = [&](int id, const char* text) { page->GetDlgItemAs<QLineEdit>(id)->setText(text); };
    struct Case {
        const char* scale;
        const char* count;
        bool accepted;
    };
    // One value is wrong per refused row: a scale too small, a scale too large, a count too small,
    // a count too large. The accepted row comes last, so its values are the ones looked for after
    // the loop.
    for (const Case& c : {Case{"0.5", "5", false}, Case{"600", "5", false}, Case{"2.5", "0", false},
                          Case{"2.5", "21", false}, Case{"2.5", "12", true}}) {
        SCOPED_TRACE(std::string(c.scale) + " " + c.count);
        set(COvenSetupWizardZonesDlg::IDC_KILN_SCALE, c.scale);
        set(COvenSetupWizardZonesDlg::IDC_KILN_COUNT, c.count);
        messages.clear();
        EXPECT_EQ(page->UpdateData(TRUE) != FALSE, c.accepted);
        // A refusal has to tell the user something, and an accepted pair has to pass silently.
        EXPECT_EQ(messages.empty(), c.accepted);
    }
    EXPECT_DOUBLE_EQ(page->GetWorkingOven()->GetScale(), 2.5);
    EXPECT_EQ(page->GetWorkingOven()->GetCount(), 12);
}

// The totals under the zone grid carry their captions, in the program's own
// English texts: the zone count's for an oven, the heated zones' for a
// wave-solder machine, and the kiln scale and cars in place of the count in a
// kiln installation.
TEST_F(ZonesPageTest, TotalsShowTheirCaptions)
{
    // Takes the place of the fixture's texts until the end of the test, so the captions can be
    // compared with their real wording.
    const setup_ui_test::SScopedEnglishTexts english;
    ASSERT_TRUE(english.Loaded());
    using Dlg = COvenSetupWizardZonesDlg;
    struct SCaptionCase
    {
        int family;
        int type;
        const char* count;       // null: not shown
        const char* kilnScale;   // null: not shown
        const char* kilnCount;
    };
    const SCaptionCase cases[] = {{kFamilyOven, 0, "Zones:", nullptr, nullptr},
                                  {kFamilyReflow, 3, "Heated zones:", nullptr, nullptr},
                                  {kFamilyKiln, 4, nullptr, "Kiln scale:", "Kiln cars:"}};
    for (const SCaptionCase& c : cases) {
        SCOPED_TRACE(c.family);
        UseFamily(c.family);
        COven oven;
        oven.CreateZones(2);
        // The type is set before the page is made, because the page edits a copy of the oven.
        oven.SetOvenTypeCode(c.type);
        auto page = Page(&oven);
        // The three pairs have the same type, a control id and a caption, which lets them stand in
        // one list; a null caption means that the label must not show.
        for (auto [id, expected] : {std::pair{Dlg::IDC_COUNT_LABEL, c.count},
                                    std::pair{Dlg::IDC_KILN_SCALE_LABEL, c.kilnScale},
                                    std::pair{Dlg::IDC_KILN_COUNT_LABEL, c.kilnCount}}) {
            auto* label = page->GetDlgItemAs<QLabel>(id);
            ASSERT_NE(label, nullptr) << id;
            // The page itself has not been shown, so isVisible would be false for everything on
            // it. isVisibleTo asks whether the label would appear if the page did.
            EXPECT_EQ(label->isVisibleTo(page.get()), expected != nullptr) << id;
            if (expected != nullptr) {
                EXPECT_EQ(label->text().toStdString(), expected) << id;
            }
        }
    }
    // Each kiln caption names the edit it stands before.
    auto page = Page(nullptr);
    // The page is made without an oven and still has its controls. A label's buddy is the widget
    // that its shortcut key moves the focus to, so a wrong pairing would lead to the other edit.
    EXPECT_EQ(page->GetDlgItemAs<QLabel>(Dlg::IDC_KILN_SCALE_LABEL)->buddy(), page->GetDlgItem(Dlg::IDC_KILN_SCALE));
    EXPECT_EQ(page->GetDlgItemAs<QLabel>(Dlg::IDC_KILN_COUNT_LABEL)->buddy(), page->GetDlgItem(Dlg::IDC_KILN_COUNT));
}

// --- mimics page ---

class MimicsPageTest : public OvenWizardTest
{
protected:
    // Unlike the zones page, this page changes the given oven directly: the tests see a new or
    // moved mimic in the oven without leaving the page.
    std::unique_ptr<COvenSetupWizardMimicsDlg> Page(COven* oven)
    {
        auto page = std::make_unique<COvenSetupWizardMimicsDlg>(nullptr, oven, &formatter);
        page->resize(600, 500);
        page->EnsureInitialised();
        page->OnActivatePage(TRUE, TRUE);
        return page;
    }
    static CMimic MimicAt(double mm, const char* name)
    {
        CMimic mimic;
        // The number is given together with its unit, so the position is in millimetres whatever
        // unit the page displays.
        mimic.SetPosition(CMillimeters(mm, kLengthMillimeters));
        mimic.SetName(name);
        return mimic;
    }
};

TEST_F(MimicsPageTest, ReadOnlyForTypeTwoEmptyOrLockedOvens)
{
    COven typeTwo;
    // Zones are created for this oven and for the locked one, so each of the three has a single
    // reason to be read-only; the empty one has no zones.
    typeTwo.CreateZones(3);
    typeTwo.SetOvenTypeCode(2);
    COven empty;
    COven locked;
    locked.CreateZones(3);
    locked.SetPassword("pw");
    for (COven* oven : {&typeTwo, &empty, &locked}) {
        auto page = Page(oven);
        EXPECT_FALSE(page->IsEditable());
        // Here the grid is disabled as a whole widget.
        EXPECT_FALSE(page->GetGrid()->isEnabled());
    }
    COven open;
    open.CreateZones(3);
    // The counterpart: zones, no password and no special type make the page editable.
    EXPECT_TRUE(Page(&open)->IsEditable());
}

TEST_F(MimicsPageTest, PicturesMovesAndTheLastRemoval)
{
    COven oven;
    oven.CreateZones(4);
    oven.AddMimic(MimicAt(100, "fan"));
    oven.AddMimic(MimicAt(900, "lamp"));
    auto page = Page(&oven);
    // Pictures outside the mimic folder join the list.
    ASSERT_EQ(page->GetPictures().size(), 2u);
    EXPECT_EQ(page->GetList()->count(), 2);
    CMimicGrid* grid = page->GetGrid();
    ASSERT_EQ(grid->GetRowCount(), 2u);

    // A moved position re-sorts the mimics and the rows.
    grid->SetCellValue(1, CMimicGrid::kPositionColumn, 2000.0, 1, -1e9, 1e9);
    // Writing the value alone does not move anything; this call tells the grid that the cell was
    // stored. The fan goes from 100 to 2000 and passes the lamp at 900, so the lamp becomes mimic
    // 0.
    grid->OnCellStored(1, CMimicGrid::kPositionColumn);
    EXPECT_EQ(oven.GetMimic(0)->GetName(), CString("lamp"));
    EXPECT_EQ(oven.GetMimic(1)->GetName(), CString("fan"));

    // Inserting at row 1 gives placement 0 and the first picture.
    grid->SetCurrentCell(1, 2);
    grid->InsertMimic();
    ASSERT_EQ(oven.GetMimicCount(), 3);
    EXPECT_EQ(oven.GetMimic(0)->GetPlacement(), 0);
    // Row 1 stands for mimic 0, so the inserted mimic is found at the front and the two older ones
    // follow it.
    EXPECT_EQ(oven.GetMimic(0)->GetName(), page->GetPictures().front().GetName());

    while (oven.GetMimicCount() > 0) {
        // Removal takes the current row, so row 1 is made current again in each pass until the
        // oven has no mimics.
        grid->SetCurrentCell(1, 2);
        grid->RemoveMimic();
    }
    // An empty oven still shows one row, the placeholder, so the row count cannot be used as the
    // number of mimics.
    EXPECT_TRUE(grid->IsPlaceholderShown());
    EXPECT_EQ(grid->GetRowCount(), 1u);
}

// A picture chosen in the library list, then Add: the new mimic shows that
// picture; with none chosen it shows the first.
TEST_F(MimicsPageTest, AddTakesThePictureChosenInTheList)
{
    COven oven;
    oven.CreateZones(4);
    oven.AddMimic(MimicAt(100, "conveyor"));
    oven.AddMimic(MimicAt(900, "heater"));
    auto page = Page(&oven);
    ASSERT_EQ(page->GetList()->count(), 2);
    auto* add = page->GetDlgItemAs<QPushButton>(COvenSetupWizardMimicsDlg::IDC_ADD);
    // With the selection cleared nothing is chosen, which is the case that falls back to the first
    // picture.
    page->GetList()->clearSelection();
    add->click();
    ASSERT_EQ(oven.GetMimicCount(), 3);
    // The new mimic comes last, behind those at 100 and 900, so it has index 2.
    EXPECT_EQ(oven.GetMimic(2)->GetName(), page->GetPictures().front().GetName());
    // The item is looked up by its text, so the test does not depend on the order of the list.
    for (int row = 0; row < page->GetList()->count(); ++row) {
        QListWidgetItem* item = page->GetList()->item(row);
        if (item->text() != QStringLiteral("heater"))
            continue;
        page->GetList()->setCurrentItem(item);
        // The item is selected explicitly as well as made current, since a list keeps the current
        // item and the selection apart.
        item->setSelected(true);
    }
    add->click();
    ASSERT_EQ(oven.GetMimicCount(), 4);
    EXPECT_EQ(oven.GetMimic(3)->GetName(), CString("heater"));
}

TEST_F(MimicsPageTest, AnOwnPictureJoinsTheListAndEnablesAdding)
{
    // Points the mimic folder at the test's own empty folder before the page is made, so the
    // picture list starts out empty.
    options->SetMimicDir(CString(dir.path().toUtf8().constData()));
    COven oven;
    oven.CreateZones(3);
    auto page = Page(&oven);
    ASSERT_TRUE(page->GetPictures().empty());
    EXPECT_FALSE(page->GetDlgItem(COvenSetupWizardMimicsDlg::IDC_ADD)->isEnabled());
    EXPECT_FALSE(page->GetDlgItem(COvenSetupWizardMimicsDlg::IDC_ADD_MIMICS)->isEnabled());
    // Adding an own picture is the way out of an empty list, so this button stays on while the two
    // that need a picture are off.
    EXPECT_TRUE(page->GetDlgItem(COvenSetupWizardMimicsDlg::IDC_USER_PICTURE)->isEnabled());

    QImage image(24, 16, QImage::Format_ARGB32);
    image.fill(Qt::green);
    ASSERT_TRUE(image.save(QString::fromStdString(Path("green.png"))));
    {
        // The user's picture is named and kept in the mimic folder.
        kalvix::ui::CScopedModalLoopHandler loop([&](QDialog& shown) {
            // Casting to a reference throws if another dialog is shown, so a wrong dialog cannot
            // pass unnoticed.
            auto& dialog = dynamic_cast<CAddUserMimicDlg&>(shown);
            // A file that is not there is refused, and the dialog can go on to take another one.
            EXPECT_FALSE(dialog.TakePictureFile(CString(Path("missing.png").c_str())));
            EXPECT_TRUE(dialog.TakePictureFile(CString(Path("green.png").c_str())));
            dialog.GetDlgItemAs<QLineEdit>(CAddUserMimicDlg::IDC_NAME)->setText("burner");
            dialog.accept();
            // The result is read back after accept(), so a dialog that refuses to close is
            // reported as cancelled.
            return dialog.result() == QDialog::Accepted ? IDOK : IDCANCEL;
        });
        page->GetDlgItemAs<QPushButton>(COvenSetupWizardMimicsDlg::IDC_USER_PICTURE)->click();
    }
    // The file name is the name typed in the dialog with the fixture's text 2691, "mim", as its
    // extension.
    EXPECT_TRUE(Exists(Path("burner.mim")));
    ASSERT_EQ(page->GetPictures().size(), 1u);
    EXPECT_EQ(page->GetPictures().front().GetName(), CString("burner"));
    EXPECT_EQ(page->GetList()->count(), 1);
    EXPECT_FALSE(page->GetList()->item(0)->icon().isNull());
    // The grid's drop-down has to learn of the new picture too, or it could not be chosen in a
    // mimic's row.
    EXPECT_EQ(page->GetGrid()->GetNumberOfBitmapDropDownItems(), 1);
    EXPECT_TRUE(page->GetDlgItem(COvenSetupWizardMimicsDlg::IDC_ADD)->isEnabled());
    EXPECT_TRUE(page->GetDlgItem(COvenSetupWizardMimicsDlg::IDC_ADD_MIMICS)->isEnabled());

    // Two mimics of the picture, saved with the oven.
    page->GetGrid()->AddMimic();
    page->GetGrid()->AddMimic();
    EXPECT_EQ(oven.GetMimicCount(), 2);
    oven.SetFilePath(CString(Path("mimics.ovn").c_str()));   // as the save page does
    ASSERT_TRUE(SaveOven(&oven, CString(Path("mimics.ovn").c_str())));
    COven loaded;
    ASSERT_EQ(LoadOven(&loaded, CString(Path("mimics.ovn").c_str()), 0, 0), 1);
    ASSERT_EQ(loaded.GetMimicCount(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(loaded.GetMimic(i)->GetName(), CString("burner"));
        // The whole mimics are compared, so anything their comparison covers has to survive saving
        // and loading.
        EXPECT_TRUE(*loaded.GetMimic(i) == *oven.GetMimic(i));
    }
}

TEST_F(MimicsPageTest, RowsOfMimicsAddedAtOnceShowInTheGrid)
{
    COven oven;
    oven.CreateZones(4);
    oven.AddMimic(MimicAt(500, "fan"));
    auto page = Page(&oven);
    {
        kalvix::ui::CScopedModalLoopHandler loop([&](QDialog& shown) {
            auto& dialog = dynamic_cast<CAddMimicsDlg&>(shown);
            CGXGrid* grid = dialog.GetGrid();
            // Row 1 of the dialog takes the first picture; the oven's fan is the one expected. Two
            // mimics from 100 with a spacing of 700 give the positions 100 and 800.
            grid->SetBitmapDropDownCurSel(1, CAddMimicsDlg::kPictureColumn, 0);
            grid->SetValueRange(CGXRange(1, CAddMimicsDlg::kCountColumn), CString("2"));
            grid->SetValueRange(CGXRange(1, CAddMimicsDlg::kStartColumn), CString("100"));
            grid->SetValueRange(CGXRange(1, CAddMimicsDlg::kSpacingColumn), CString("700"));
            dialog.accept();
            return dialog.result() == QDialog::Accepted ? IDOK : IDCANCEL;
        });
        // The click returns after the handler has filled in and closed the dialog, so the results
        // can be checked right away.
        page->GetDlgItemAs<QPushButton>(COvenSetupWizardMimicsDlg::IDC_ADD_MIMICS)->click();
    }
    // Sorted by position: 100, 500, 800 mm.
    ASSERT_EQ(oven.GetMimicCount(), 3);
    // The older mimic at 500 now lies between the two new ones, which shows that the additions
    // were sorted in and not put at the end.
    EXPECT_DOUBLE_EQ(oven.GetMimic(1)->GetPosition().GetMillimeters(), 500);
    EXPECT_DOUBLE_EQ(oven.GetMimic(2)->GetPosition().GetMillimeters(), 800);
    EXPECT_EQ(oven.GetMimic(2)->GetName(), CString("fan"));
    EXPECT_EQ(page->GetGrid()->GetRowCount(), 3u);
    EXPECT_TRUE(page->GetDlgItem(COvenSetupWizardMimicsDlg::IDC_INSERT)->isEnabled());
}

TEST_F(MimicsPageTest, DragsCarryTokensAndUnknownOnesAreRefused)
{
    COven oven;
    oven.CreateZones(4);
    oven.AddMimic(MimicAt(100, "fan"));
    auto page = Page(&oven);
    // MakeDragData hands over a new object, which the test has to delete.
    std::unique_ptr<QMimeData> data(page->GetList()->MakeDragData(0));
    ASSERT_NE(data, nullptr);
    const QByteArray bytes = data->data(ClipboardFormatMimeType(page->GetClipboardFormat()));
    // The drag names its picture by a token of this process, not by address.
    EXPECT_EQ(CDragTokenRegistry::Instance().Decode(bytes), &page->GetPictures().front());
    // The bytes of the picture's address are searched for in the drag data; -1 means that they do
    // not occur anywhere in it.
    const void* address = &page->GetPictures().front();
    EXPECT_EQ(bytes.indexOf(QByteArray(reinterpret_cast<const char*>(&address), sizeof(address))), -1);

    // A token that is not registered resolves to nothing: the drop adds no mimic.
    QByteArray forged = CDragTokenRegistry::Encode(0x7fffff00u);
    EXPECT_EQ(CDragTokenRegistry::Instance().Decode(forged), nullptr);
    ASSERT_NE(page->GetEditPlugin(), nullptr);
    SDropEvent drop;
    drop.format = page->GetClipboardFormat();
    // The lookup gives null here, so the drop arrives without an item and must leave the oven's
    // one mimic as it was.
    drop.item = CDragTokenRegistry::Instance().Decode(forged);
    page->GetEditPlugin()->OnDrop(drop);
    EXPECT_EQ(oven.GetMimicCount(), 1);

    // The list's pictures give up their tokens with the page.
    page.reset();
    // bytes is a copy that outlives the page. Decoding it now gives null, not a pointer to a
    // picture destroyed with the page.
    EXPECT_EQ(CDragTokenRegistry::Instance().Decode(bytes), nullptr);
}

// The headings of a grid show whole in its font (the stored widths were
// measured for another).
void ExpectHeadingsWhole(CGXGrid* grid)
{
    // The widths are measured in the font the grid really uses.
    const QFontMetrics metrics(grid->font());
    for (int column = 1; column <= grid->GetColCount(); ++column) {
        // Row 0 holds the headings; column 0 is left out.
        const QString heading = QString::fromLatin1(grid->GetValueRowCol(0, column).GetString());
        // Four pixels are added for the space around the text. The qualified call takes the base
        // class's column width, past any override in a derived grid class.
        EXPECT_LT(metrics.horizontalAdvance(heading) + 4, grid->CGXGridCore::GetColWidth(column))
            << heading.toStdString();
    }
}

// The zones grid's and the mimics grid's stock headings at the default
// widths, a length and a timed oven; the mimics grid's note of no mimics
// wraps across the row, all its lines shown.
TEST_F(MimicsPageTest, TheZoneAndMimicGridsShowTheirHeadingsAndNoteWhole)
{
    // Replaces the fixture's short texts for this test, because the headings must have their real
    // lengths to be measured.
    CScopedStringTable stock{{{354, "Zone"}, {355, "Name"}, {356, "Length (%s)"}, {357, "Start (%s)"}, {271, "Timed"},
                              {2685, "Picture"}, {474, "Position"}, {2689, "Placement"},
                              {2701, "No mimics: press Add or drag a picture onto the oven."}}};
    for (const int type : {0, 1}) {
        SCOPED_TRACE(type);
        COven oven;
        oven.CreateZones(3);
        oven.SetOvenTypeCode(type);
        // Made by hand, since Page() in this fixture makes the mimics page.
        COvenSetupWizardZonesDlg zones(nullptr, &oven, 0);
        zones.resize(600, 500);
        zones.EnsureInitialised();
        zones.OnActivatePage(TRUE, TRUE);
        ExpectHeadingsWhole(zones.GetGrid());
        auto mimics = Page(&oven);
        ExpectHeadingsWhole(mimics->GetGrid());
        // The call returns false when the row has no need to grow, so the row is already tall
        // enough for the wrapped note.
        EXPECT_FALSE(mimics->GetGrid()->GrowRowHeightToFitText(1)) << "the note's row holds its lines";
        CGXRange covered;
        // The oven has no mimics, so row 1 is the note, and its first cell must belong to a
        // covered range to spread over the columns.
        EXPECT_TRUE(mimics->GetGrid()->GetCoveredCellsRowCol(1, CMimicGrid::kPictureColumn, covered));
    }
}

// A mimic's row: the chosen picture's name beside its picture, and the
// placement chosen, each whole left of its drop button, whichever entry is
// chosen (a heater on the conveyor read "He" and "On the c").
TEST_F(MimicsPageTest, TheMimicRowsDropDownsShowEveryEntryWhole)
{
    CScopedStringTable stock{{{2685, "Picture"}, {474, "Position"}, {2689, "Placement"},
                              {2684, "On the conveyor\nAbove the conveyor\nBelow the conveyor"}}};
    COven oven;
    oven.CreateZones(3);
    // A short and a long name, so the width is checked for more than the entry that fits easily.
    oven.AddMimic(MimicAt(100, "Heater"));
    oven.AddMimic(MimicAt(900, "Extraction fan"));
    auto page = Page(&oven);
    CMimicGrid* grid = page->GetGrid();
    ASSERT_EQ(grid->GetRowCount(), 2u);
    ASSERT_EQ(grid->GetNumberOfBitmapDropDownItems(), 2);
    // The space the drop button takes at the right of a cell, with one pixel more.
    const int button = CGXComboBox::kButtonWidth + 1;
    // The text is measured in the cell's own style, so the font set for that cell counts.
    auto textWidth = [&](ROWCOL row, ROWCOL column, const CString& text) {
        return static_cast<int>(grid->GetTextExtentInStyle(text, grid->LookupStyleRowCol(row, column)).cx);
    };
    for (int row = 1; row <= grid->GetRowCount(); ++row) {
        GX_BITMAP_INFO item;
        ASSERT_TRUE(grid->GetDropDownBitmapInfo(grid->GetBitmapDropDownCurSel(row, CMimicGrid::kPictureColumn), item));
        // The picture takes its width and a gap of 5 pixels to the left of the name; an entry
        // without a picture takes nothing.
        const int picture = item.pBitmap != nullptr ? item.pBitmap->Width() + 5 : 0;
        EXPECT_LE(picture + textWidth(row, CMimicGrid::kPictureColumn, item.text) + button,
                  grid->CGXGridCore::GetColWidth(CMimicGrid::kPictureColumn))
            << item.text.GetString();
        // The three placements are measured whatever the row has chosen, so picking another one
        // later cannot cut its text.
        for (const char* placement : {"On the conveyor", "Above the conveyor", "Below the conveyor"})
            EXPECT_LE(4 + textWidth(row, CMimicGrid::kPlacementColumn, placement) + button,
                      grid->CGXGridCore::GetColWidth(CMimicGrid::kPlacementColumn))
                << placement;
    }
}

} // namespace

} // namespace oven_setup_wizard_test

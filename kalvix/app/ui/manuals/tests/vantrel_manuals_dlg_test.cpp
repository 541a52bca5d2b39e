// The manuals browser over an in-memory catalogue and scratch folders: the
// installed view opens the ticked manual, another language changes the
// part number, the second browser copies into the program's folders and
// says why when it cannot, and "look elsewhere" finds a DVD with manuals.
#include "kalvix/app/ui/manuals/vantrel_manuals_dlg.h"
#include "kalvix/app/tests/app_test_folder.h"
#include "grid/grid.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/bitmap_resources.h"
#include "kalvix/testing/scoped_string_loader.h"
#include "platform/gridkit/gx_combo_box.h"
#include "platform/ui/message_box.h"

#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

namespace vantrel_manuals_dlg_test {

// An ofstream does not create folders, so the parents are made first; without that nothing would
// be written and no error raised. An existing file is truncated, which the copy tests use to turn
// "new" into "newer".
void Put(const std::filesystem::path& path, const char* text = "%PDF")
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// One manual in French (MAN1) and German (MAN2), and a quick reference
// guide, for the product "Oven".
CMemoryManualsCatalogue Catalogue()
{
    // The rows refer to each other by number: record 1 ties group 10 to product 2, and the two
    // part numbers that name group 10 become the two versions of one manual. The guide has a file
    // name but no part number, so it covers the other way of finding a file.
    CMemoryManualsCatalogue c;
    c.languages = {{1, "English"}, {2, "French"}, {3, "German"}};
    c.types = {{1, "Manual"}, {2, "Quick Reference Guide"}};
    c.groups = {{10, "Oven manual", 1}, {11, "Oven QRG", 2}};
    c.products = {{1, "All"}, {2, "Oven"}};
    c.records = {{1, 10, 2}, {2, 11, 2}};
    c.partNumbers = {{1, "MAN2", "", "Ofenhandbuch", 3, 10},
                     {2, "MAN1", "", "Manuel du four", 2, 10},
                     {3, "", "qrg.pdf", "Quick guide", 1, 11}};
    return c;
}

// The order of the members matters. The initialisers of program and dvd ask scratch for their
// paths, so scratch stands above them. The message box handler comes last, so that it is destroyed
// before the messages and the answer it reaches through this.
class ManualsBrowserTest : public ::testing::Test
{
protected:
    // The first numbers are the ones the dialog formats its messages from. The %1 has to be there,
    // because the tests recognise a message by the path put into it.
    CScopedStringTable strings{{{1862, "Not found: %1"},
                                {1918, "Replace %1?"},
                                {1924, "English"},
                                {1926, "French"},
                                {1927, "German"},
                                {1943, "No folder %1"},
                                {1944, "Not copied: %1"}}};
    kalvix::testing::ScopedStringLoader loader;
    AppTestFolder scratch;
    std::filesystem::path program{scratch.Path("program")};
    std::filesystem::path dvd{scratch.Path("dvd")};
    // Filled by the openFile hook in place of starting a viewer, in the order in which the rows
    // were opened.
    std::vector<CString> opened;
    std::vector<std::pair<CString, UINT>> messages;
    // Given back for each message box; a test sets IDNO before the action whose question it wants
    // refused.
    int answer = IDYES;
    kalvix::ui::CScopedMessageBoxHandler boxes{[this](const kalvix::ui::SMessageBoxRequest& request) {
        messages.emplace_back(request.text, request.type);
        return answer;
    }};

    // The database only has to exist: the dialog checks for a regular file and then calls the
    // openCatalogue hook, which ignores the path. One test also calls this between its cases to
    // put back what a case removed.
    void SetUp() override
    {
        Put(program / "ManualDB.mdb", "catalogue");
        Put(program / "Manuals" / "MAN1-FR.pdf");
        Put(program / "Manuals" / "MAN10.pdf");   // another document
        Put(program / "Manuals" / "MAN2.pdf");
        Put(program / "Manuals" / "Quick-Ref-Guides" / "qrg.pdf");
    }

    // The hooks are replaced so that a test opens no viewer, drive or chooser. browseOtherRoot is
    // left empty, and the constructor would then fill in a default that runs a second dialog
    // modally, so a test that looks elsewhere must set its own.
    SManualsBrowserSetup Setup(CMemoryManualsCatalogue catalogue = Catalogue())
    {
        SManualsBrowserSetup setup;
        setup.programFolder = program.string().c_str();
        setup.languageCode = 2;   // English
        setup.productNames = {"All", "Oven"};
        // The catalogue is captured by value and copied again at each opening, so a list that is
        // loaded twice starts from the same rows both times.
        setup.openCatalogue = [catalogue](const CString&) { return std::make_unique<CMemoryManualsCatalogue>(catalogue); };
        setup.openFile = [this](const CString& path) { opened.push_back(path); };
        setup.opticalMedia = [] { return std::vector<CString>(); };
        // An empty folder is what the dialog takes for a cancelled chooser.
        setup.chooseFolder = [](const CString&) { return CString(); };
        return setup;
    }

    static void Tick(CVantrelManualsDlg& dialog, int row)
    {
        dialog.GetGrid()->SetCheck(row, CVantrelManualsDlg::kColumnTick, 1);
    }
    // Sets the choice and then calls the handler itself, so tests that use this do not depend on
    // the grid reporting the change. The test that drops the list covers that path.
    static void ChooseLanguage(CVantrelManualsDlg& dialog, int row, int choice)
    {
        dialog.GetGrid()->SetControlChoice(static_cast<DWORD>(row), CVantrelManualsDlg::kColumnLanguage, choice);
        dialog.OnGridCellChanged(row, CVantrelManualsDlg::kColumnLanguage);
    }
    static CString PartNumberAt(CVantrelManualsDlg& dialog, int row)
    {
        return dialog.GetGrid()->GetCellCStringValue(static_cast<DWORD>(row), CVantrelManualsDlg::kColumnPartNumber);
    }
};

TEST_F(ManualsBrowserTest, InstalledViewOpensTheTickedManuals)
{
    CVantrelManualsDlg dialog(Setup());
    // The list is loaded from OnInitDialog and not from the constructor, so the view mode, the
    // buttons and the rows can be checked only after this call.
    dialog.EnsureInitialised();
    EXPECT_EQ(dialog.GetViewMode(), CVantrelManualsDlg::kInstalled);
    EXPECT_TRUE(dialog.GetDlgItem(CVantrelManualsDlg::IDC_OPEN)->isEnabled());
    EXPECT_FALSE(dialog.GetDlgItem(CVantrelManualsDlg::IDC_COPY)->isEnabled());
    EXPECT_TRUE(dialog.GetDlgItem(CVantrelManualsDlg::IDC_NOTHING_FOUND)->isHidden());
    EXPECT_TRUE(dialog.GetGrid()->IsColHidden(CVantrelManualsDlg::kColumnInstalled));
    // Row 1 the manual, row 2 the guides' title, row 3 the guide.
    ASSERT_EQ(dialog.GetGrid()->GetRowCount(), 3);
    EXPECT_EQ(dialog.GetItemAtRow(2), nullptr);
    ASSERT_NE(dialog.GetItemAtRow(1), nullptr);
    // No English version: titled in French, the French version chosen.
    EXPECT_EQ(dialog.GetItemAtRow(1)->title, CString("Manuel du four"));
    EXPECT_EQ(PartNumberAt(dialog, 1), CString("MAN1"));

    Tick(dialog, 1);
    Tick(dialog, 3);
    dialog.OnOpenManuals();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_NE(opened[0].Find("MAN1-FR.pdf"), -1);   // never MAN10.pdf
    EXPECT_NE(opened[1].Find("Quick-Ref-Guides/qrg.pdf"), -1);

    // The German version: its part number shows, and Open takes its file.
    const SManualItem* item = dialog.GetItemAtRow(1);
    ASSERT_EQ(item->versions.size(), 2u);
    // The order of the versions is not taken for granted. The index found here also serves as the
    // choice in the cell, because the dialog writes the list's lines in the order of the versions.
    const int german = item->versions[0].partNumber == "MAN2" ? 0 : 1;
    ChooseLanguage(dialog, 1, german);
    EXPECT_EQ(PartNumberAt(dialog, 1), CString("MAN2"));
    // Rows 1 and 3 are still ticked from the first opening, so the record is emptied to count the
    // second one alone.
    opened.clear();
    std::filesystem::remove(program / "Manuals" / "MAN2.pdf");
    dialog.OnOpenManuals();
    // The missing file is named; the other ticked row still opens.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].first.Find("MAN2*.pdf"), -1);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened[0].Find("qrg.pdf"), -1);
    // Copy does nothing outside the second browser.
    dialog.OnCopyManuals();
    EXPECT_FALSE(dialog.HasCopied());
}

// The language picked from the cell's own list reaches the row at once:
// its part number follows, and Open takes that version's file.
TEST_F(ManualsBrowserTest, ALanguagePickedFromTheListChangesThePartNumberAndTheFileOpened)
{
    CVantrelManualsDlg dialog(Setup());
    dialog.EnsureInitialised();
    CGXGrid* grid = dialog.GetGrid();
    const SManualItem* item = dialog.GetItemAtRow(1);
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(item->versions.size(), 2u);
    const int german = item->versions[0].partNumber == "MAN2" ? 0 : 1;
    ASSERT_TRUE(grid->SetCurrentCell(1, CVantrelManualsDlg::kColumnLanguage));
    auto* list = dynamic_cast<CGXComboBox*>(grid->GetCurrentCellControl());
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->DropList());
    list->GetDroppedList().SetCurSel(german);
    // Nothing here calls OnGridCellChanged. The part number can follow only through the
    // styleChangeNotification connection made in the dialog's constructor.
    list->CloseList(TRUE);
    EXPECT_EQ(PartNumberAt(dialog, 1), CString("MAN2"));
    Tick(dialog, 1);
    dialog.OnOpenManuals();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened[0].Find("MAN2.pdf"), -1);
}

// The browser is laid out from the language pack: its captions and
// buttons in the pack's words, its picture beside the installed manuals'
// text, the titles' column wide enough for the longest title, and a later
// list's title row set out as the header row.
TEST_F(ManualsBrowserTest, TheBrowserTakesItsTextsPictureAndTitleWidthsFromThePack)
{
    CScopedStringTable texts{{{46111, "Keine Handbuecher."}, {46116, "Oeffnen"}, {46118, "Schliessen"}}};
    kalvix::ui::CScopedBitmapSource pictures{[](UINT id, QImage& image) {
        // Other pictures are refused, so the size check further down shows that the dialog asked
        // for this number.
        if (id != 3191)
            return false;
        image = QImage(12, 8, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        return true;
    }};
    CMemoryManualsCatalogue catalogue = Catalogue();
    // Entry 1 is MAN1, the version chosen for row 1, so its description becomes that row's title.
    // It has to be changed before Setup takes its copy.
    catalogue.partNumbers[1].description = "Manuel du four, avec toutes ses annexes et les schemas de cablage";
    CVantrelManualsDlg dialog(Setup(catalogue));
    dialog.EnsureInitialised();
    EXPECT_EQ(qobject_cast<QPushButton*>(dialog.GetDlgItem(CVantrelManualsDlg::IDC_OPEN))->text(), "Oeffnen");
    EXPECT_EQ(qobject_cast<QPushButton*>(dialog.GetDlgItem(IDCLOSE))->text(), "Schliessen");
    EXPECT_EQ(qobject_cast<QLabel*>(dialog.GetDlgItem(CVantrelManualsDlg::IDC_NOTHING_FOUND))->text(),
              "Keine Handbuecher.");
    // A text the pack lacks keeps the dialog's own.
    EXPECT_EQ(qobject_cast<QPushButton*>(dialog.GetDlgItem(CVantrelManualsDlg::IDC_COPY))->text(), "Copy");
    const auto* picture = qobject_cast<QLabel*>(dialog.GetDlgItem(CVantrelManualsDlg::IDC_PICTURE));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->pixmap(Qt::ReturnByValue).size(), QSize(12, 8));

    CGXGrid* grid = dialog.GetGrid();
    const QFontMetrics metrics(grid->font());
    const int title = metrics.horizontalAdvance(QString::fromLatin1(static_cast<const char*>(catalogue.partNumbers[1].description)));
    // The 20 matches the margin the dialog adds to its widest title. The column may be wider
    // still, since the dialog widens it only where the set width is too small.
    EXPECT_GE(grid->GetColWidth(CVantrelManualsDlg::kColumnTitle), title + 20);
    // Row 2 titles the guides.
    ASSERT_EQ(dialog.GetItemAtRow(2), nullptr);
    for (DWORD column = 1; column <= 5; ++column) {
        SCOPED_TRACE(column);
        // Starts from a value other than the expected one, so a call that leaves it untouched
        // cannot pass.
        DWORD horizontal = GX_LEFT;
        UINT bits = 0;
        EXPECT_TRUE(grid->GetCellHorizontalAlignment(2, column, horizontal));
        EXPECT_EQ(horizontal, GX_CENTER);
        EXPECT_TRUE(grid->GetCellTextFormatting(2, column, bits));
        EXPECT_EQ(bits & 1u, 1u) << "bold";
    }
    EXPECT_EQ(grid->GetRowHeight(2), grid->GetRowHeight(0));
}

// Open and Copy run under the wait cursor, which goes again afterwards.
TEST_F(ManualsBrowserTest, OpeningAndCopyingShowTheWaitCursor)
{
    std::vector<bool> waiting;
    // Has to be asked from inside a hook or a message box handler: the wait cursor lasts only as
    // long as the call under test, and is gone once that returns.
    const auto waits = [] {
        const QCursor* cursor = QApplication::overrideCursor();
        return cursor != nullptr && cursor->shape() == Qt::WaitCursor;
    };
    SManualsBrowserSetup setup = Setup();
    setup.openFile = [&](const CString& path) {
        opened.push_back(path);
        waiting.push_back(waits());
    };
    CVantrelManualsDlg dialog(setup);
    dialog.EnsureInitialised();
    Tick(dialog, 1);
    dialog.OnOpenManuals();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(waiting, std::vector<bool>{true});
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // The second browser asks before replacing a manual: the question comes
    // while it waits.
    Put(dvd / "Manuals" / "MAN1-FR.pdf");
    std::vector<bool> asked;
    kalvix::ui::CScopedMessageBoxHandler replace{[&](const kalvix::ui::SMessageBoxRequest&) {
        asked.push_back(waits());
        return IDNO;
    }};
    CVantrelManualsDlg second(Setup(), CString(dvd.string().c_str()));
    second.EnsureInitialised();
    Tick(second, 1);
    second.OnCopyManuals();
    EXPECT_EQ(asked, std::vector<bool>{true});
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(ManualsBrowserTest, NothingFoundAndUnreadableCatalogues)
{
    // Without a database the catalogue is not opened at all, a damaged one throws and its words
    // are shown, and missing files leave the lists empty without a message. The view must end up
    // the same in each case.
    struct SCase
    {
        const char* name;
        bool database;
        bool damaged;
        size_t messages;
    } cases[] = {
        {"no database", false, false, 0},
        {"a catalogue that cannot be read", true, true, 1},
        {"a catalogue whose files are all missing", true, false, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        if (!c.database)
            std::filesystem::remove(program / "ManualDB.mdb");
        else
            Put(program / "ManualDB.mdb", "catalogue");
        // The folder stays in place for the damaged catalogue, so that the empty view there comes
        // from the error and not from missing files.
        if (!c.damaged && c.database)
            std::filesystem::remove_all(program / "Manuals");
        SManualsBrowserSetup setup = Setup();
        if (c.damaged)
            setup.openCatalogue = [](const CString&) -> std::unique_ptr<IManualsCatalogue> {
                throw CManualsCatalogueError("Unrecognized database format");
            };
        CVantrelManualsDlg dialog(setup);
        dialog.EnsureInitialised();
        EXPECT_EQ(dialog.GetViewMode(), CVantrelManualsDlg::kNothingFound);
        EXPECT_FALSE(dialog.GetDlgItem(CVantrelManualsDlg::IDC_NOTHING_FOUND)->isHidden());
        EXPECT_FALSE(dialog.GetDlgItem(CVantrelManualsDlg::IDC_OPEN)->isEnabled());
        EXPECT_FALSE(dialog.GetDlgItem(CVantrelManualsDlg::IDC_COPY)->isEnabled());
        // Finding nothing hides the grid but keeps this button, since another place may still have
        // manuals to copy.
        EXPECT_FALSE(dialog.GetDlgItem(CVantrelManualsDlg::IDC_LOOK_ELSEWHERE)->isHidden());
        ASSERT_EQ(messages.size(), c.messages);
        if (c.messages > 0) {
            EXPECT_EQ(messages[0].first, CString("Unrecognized database format"));
        }
        // Puts back the database and the manuals for the next case.
        SetUp();
    }
}

TEST_F(ManualsBrowserTest, SecondBrowserCopiesIntoTheProgramsFolders)
{
    // With the program's folder gone, row 1 starts out as not installed and the first copy runs
    // without a question.
    std::filesystem::remove_all(program / "Manuals");
    Put(dvd / "Manuals" / "MAN1-FR.pdf", "new");
    Put(dvd / "Manuals" / "Quick-Ref-Guides" / "qrg.pdf", "guide");
    CVantrelManualsDlg second(Setup(), dvd.string().c_str());
    second.EnsureInitialised();
    EXPECT_EQ(second.GetViewMode(), CVantrelManualsDlg::kOtherLocation);
    EXPECT_FALSE(second.GetGrid()->IsColHidden(CVantrelManualsDlg::kColumnInstalled));
    EXPECT_TRUE(second.GetDlgItem(CVantrelManualsDlg::IDC_LOOK_ELSEWHERE)->isHidden());
    ASSERT_EQ(second.GetGrid()->GetRowCount(), 3);
    EXPECT_FALSE(second.GetGrid()->IsChecked(1, CVantrelManualsDlg::kColumnInstalled));

    Tick(second, 1);
    second.OnCopyManuals();
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(second.HasCopied());
    EXPECT_EQ(AppTestFolder::Read((program / "Manuals" / "MAN1-FR.pdf").string()), "new");
    EXPECT_TRUE(second.GetGrid()->IsChecked(1, CVantrelManualsDlg::kColumnInstalled));

    // Already there: asked first, and No keeps the file there.
    Put(dvd / "Manuals" / "MAN1-FR.pdf", "newer");
    // The tick on row 1 is still set after the first copy, so the second call takes the same row
    // again.
    answer = IDNO;
    second.OnCopyManuals();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].first.Find("MAN1-FR.pdf"), -1);
    // The style also carries an icon flag, so only the yes/no bits are compared.
    EXPECT_EQ(messages[0].second & MB_YESNO, static_cast<UINT>(MB_YESNO));
    EXPECT_EQ(AppTestFolder::Read((program / "Manuals" / "MAN1-FR.pdf").string()), "new");
}

TEST_F(ManualsBrowserTest, CopyStopsWhereAFolderOrFileCannotBeMade)
{
    Put(dvd / "Manuals" / "MAN1-FR.pdf", "new");
    Put(dvd / "Manuals" / "Quick-Ref-Guides" / "qrg.pdf", "guide");
    // The block function puts the obstacle in place before the dialog is built, and named is the
    // text the last message must contain.
    struct SCase
    {
        const char* name;
        std::function<void()> block;
        const char* named;
    } cases[] = {
        // "Manuals" is a file: the folder cannot be made.
        {"folder", [&] { std::filesystem::remove_all(program / "Manuals"); Put(program / "Manuals", "x"); },
         "Manuals"},
        // A folder stands where the copy goes: Yes to replacing it, and the
        // copy fails.
        {"copy", [&] {
             std::filesystem::remove_all(program / "Manuals");
             // copy_file reports an error when the destination exists and is not a regular file,
             // even if it may overwrite.
             std::filesystem::create_directories(program / "Manuals" / "MAN1-FR.pdf");
         },
         "MAN1-FR.pdf"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.block();
        messages.clear();
        CVantrelManualsDlg second(Setup(), dvd.string().c_str());
        second.EnsureInitialised();
        Tick(second, 1);
        // Row 3 comes after the row that fails. It is ticked so that a loop which carried on would
        // copy the guide and be caught below.
        Tick(second, 3);
        answer = IDYES;
        second.OnCopyManuals();
        ASSERT_FALSE(messages.empty());
        // In the copy case the question about replacing comes first and the failure after it, so
        // only the last message tells why copying stopped.
        const CString& last = messages.back().first;
        EXPECT_NE(last.Find(c.named), -1) << last;
        // Copying stopped there: the guide of row 3 was not copied.
        EXPECT_FALSE(std::filesystem::exists(program / "Manuals" / "Quick-Ref-Guides" / "qrg.pdf"));
        EXPECT_FALSE(second.HasCopied());
    }
}

TEST_F(ManualsBrowserTest, LookElsewhereFindsADvdWithManualsElseAsks)
{
    std::filesystem::create_directories(scratch.Path("empty-dvd"));
    Put(dvd / "Manuals" / "MAN1-FR.pdf");
    SManualsBrowserSetup setup = Setup();
    setup.opticalMedia = [this] {
        // The folder without manuals is listed first, so a search that simply took the first
        // medium would fail the test.
        return std::vector<CString>{scratch.Path("empty-dvd").c_str(), dvd.string().c_str()};
    };
    std::vector<CString> browsed;
    bool copies = true;
    setup.browseOtherRoot = [&](const SManualsBrowserSetup&, const CString& root) {
        browsed.push_back(root);
        // Returning true reports that something was copied, which makes the first browser load its
        // list again.
        return copies;
    };
    int asked = 0;
    setup.chooseFolder = [&](const CString&) {
        ++asked;
        return CString();
    };
    CVantrelManualsDlg dialog(setup);
    dialog.EnsureInitialised();
    dialog.OnLookElsewhere();
    ASSERT_EQ(browsed.size(), 1u);
    EXPECT_NE(browsed[0].Find("dvd"), -1);
    // "empty-dvd" contains "dvd" as well, so the check above would also pass for the wrong root.
    EXPECT_EQ(browsed[0].Find("empty"), -1);
    EXPECT_EQ(asked, 0);

    // No DVD with manuals: the folder chooser; cancelling it browses nothing.
    CVantrelManualsDlg without([&] {
        SManualsBrowserSetup s = setup;
        s.opticalMedia = [] { return std::vector<CString>(); };
        return s;
    }());
    without.EnsureInitialised();
    without.OnLookElsewhere();
    // The second dialog's hooks refer to the same counters, so the counts carry on: asked goes
    // from 0 to 1, and browsed stays at the one root of the first dialog.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(browsed.size(), 1u);
}

} // namespace vantrel_manuals_dlg_test

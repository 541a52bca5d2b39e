// The product set-up wizard: a new product's defaults and first page, the
// probe count and its range, the picture's rotation and removal, and the
// save page's checks, overwrite question and locked products.
#include "kalvix/foundation/pictures/dib.h"
#include "kalvix/foundation/ui/dib_bitmap.h"
#include "kalvix/foundation/ui/probe_map_editor.h"
#include "kalvix/controls/ui/bitmap_list_control.h"
#include "kalvix/foundation/ui/colored_button.h"
#include "kalvix/foundation/industry_customizer.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/process/probe_map_entry.h"
#include "kalvix/model/process/product.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/industry_resources.h"
#include "kalvix/options/program_options.h"
#include "kalvix/dialogs/ui/g3d_probe_window.h"
#include "kalvix/dialogs/ui/large_preview_3d_content.h"
#include "kalvix/graph/ui/editors/large_previewer_dlg.h"
#include "kalvix/prediction/product/idf_board_import.h"
#include "kalvix/prediction/product/noded_pcb.h"
#include "kalvix/prediction/ui/board_setup_hooks.h"
#include "kalvix/prediction/ui/g_noded_pcb_window.h"
#include "kalvix/model/process/probe_bitmap.h"
#include "kalvix/setup/ui/probe_map_grid.h"
#include "kalvix/setup/ui/probe_pictures_dlg.h"
#include "platform/ui/modal_loop.h"
#include "kalvix/setup/ui/product/product_picture_page.h"
#include "kalvix/setup/ui/product/product_probe_map_page.h"
#include "kalvix/setup/ui/product/product_setup_wizard.h"
#include "kalvix/setup/ui/product/product_setup_wizard_pages.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>

#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include "platform/ui/file_dialog.h"
#include <sstream>
#include <string>
#include <vector>

namespace product_setup_wizard_test {

namespace {

using kalvix::ui::CScopedMessageBoxHandler;
using kalvix::ui::SMessageBoxRequest;

// Shared base of the tests. Members are built in declaration order and destroyed in reverse, and
// that order matters: options goes before programOptions, and the message box handler, declared
// after messages and answers, goes before the two containers its lambda writes to. Keep new
// members that others point to above their users.
class ProductWizardTest : public ::testing::Test
{
protected:
    // The body runs once the members exist. App() comes first because Qt widgets need a
    // QApplication before the first wizard or page is built. The oven family is the starting
    // point, and tests for another family call UseFamily again.
    ProductWizardTest()
    {
        kalvix::ui::test::App();
        app.unitsFormatter = &formatter;
        UseFamily(kFamilyOven);
        // The earlier setting is kept before it is set to 0, and the destructor puts it back, so
        // one test leaves the global setting as it found it for the next.
        m_assistant = GetAssistantMessageBoxes();
        SetAssistantMessageBoxes(0);
    }
    ~ProductWizardTest() override { SetAssistantMessageBoxes(m_assistant); }

    // Swaps in a fresh options object for the family. The assignment destroys the previous object
    // while app.options and the program options still point at it, so the last two lines must
    // follow, and a test calls this before it builds the wizard or page it checks. Loops over
    // families call it once a round, which also drops option changes from the round before.
    void UseFamily(int family)
    {
        options = std::make_unique<CGlobalOptions>(family);
        options->SetProductDir(CString(dir.path().toUtf8().constData()));
        // The first test expects these 4 probes in a new product.
        options->SetDefaultProbeCount(4);
        app.options = options.get();
        SetProgramOptions(options.get());
    }
    // Names a file in the fixture's temporary folder, the same folder UseFamily sets as the
    // product folder. The file need not exist.
    std::string Path(const char* name) const { return (dir.path() + "/" + name).toStdString(); }
    static bool Exists(const std::string& path) { return std::ifstream(path).good(); }
    // Brings the wizard to the state a user would see. The pages are set up first, then the window
    // is shown, and pending events are handled last so that work queued by showing it is done
    // before a test reads the shown page.
    static void Start(CProductSetupWizardDlg& wizard)
    {
        wizard.EnsureInitialised();
        wizard.show();
        QApplication::processEvents();
    }
    // Returns the first page of the wanted class, or null if no slot holds one. Empty slots do no
    // harm, as qobject_cast gives null for a null pointer. The page found need not be the one
    // shown, so tests call OnActivatePage on it themselves instead of clicking their way there.
    template <class Page>
    static Page* FindPage(CProductSetupWizardDlg& wizard)
    {
        for (int i = 0; i < wizard.GetPageCapacity(); ++i)
            if (auto* page = qobject_cast<Page*>(wizard.GetPage(i)))
                return page;
        return nullptr;
    }
    // Sets a field by program. QLineEdit::setText emits textChanged but not textEdited, so code
    // listening for a user's typing does not run; the value reaches the product when the page is
    // read, as by UpdateData(TRUE). A test of typing must emit textEdited itself.
    static void Type(CDialog* page, int id, const char* text)
    {
        page->GetDlgItemAs<QLineEdit>(id)->setText(QString::fromLatin1(text));
    }

    // Removed with its contents when the fixture goes, so files written by one test are not there
    // for the next.
    QTemporaryDir dir;
    // Declared above options so that it outlives the object options owns.
    CScopedProgramOptions programOptions{nullptr};
    std::unique_ptr<CGlobalOptions> options;
    CUnitsFormatter formatter;
    CFakeAppServices app;
    // Message texts are "m" and their id, so an expected message shows which id it came from:
    // "m512" is text 512. Ids 511 and 370 hold a file extension and a file pattern instead, since
    // these end up in file names and choosers. A message a test compares needs an entry here.
    CScopedStringTable texts{{{512, "m512"}, {1182, "m1182"}, {774, "m774"}, {776, "m776"}, {513, "m513"},
                              {511, ".prd"}, {370, "*.prd"}, {791, "m791"}, {1598, "m1598"}}};
    // Texts of the message boxes in the order they came up. The list grows over the whole test, so
    // a check on it clears it first.
    std::vector<std::string> messages;
    // Replies for the coming message boxes, first in, first out.
    std::deque<int> answers;
    // Answers message boxes without showing them. With answers = {IDNO} the first box gets No and
    // the next one OK, because an empty queue means OK. A reply left over from one case would go
    // to the next, so loops that queue replies clear the queue.
    CScopedMessageBoxHandler boxes{[this](const SMessageBoxRequest& request) {
        messages.push_back(request.text);
        // Without this check front() would be called on an empty deque, which is undefined.
        if (answers.empty())
            return IDOK;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }};
    // Value found by the constructor and given back by the destructor.
    int m_assistant = 0;
};

}  // namespace

// A null product makes the wizard create its own, and the empty path means there is no file yet.
// Four entries come from the default probe count set in UseFamily.
TEST_F(ProductWizardTest, ANewProductHasTheDefaultProbesAndStartsOnTheInstructions)
{
    CProductSetupWizardDlg wizard(nullptr, nullptr, CString());
    Start(wizard);
    EXPECT_EQ(wizard.GetPageNumber(wizard.GetShownPage()), CProductSetupWizardDlg::kInstructionsPage);
    // The page in slot 0 has no node in a new product's page sequence, so the wizard cannot begin
    // there.
    EXPECT_EQ(wizard.FindNode(wizard.GetPage(0)), nullptr);
    const CProduct* product = wizard.GetProduct();
    ASSERT_EQ(product->GetProbeMapEntryCount(), 4);
    // Entries are counted from 0 but probes from 1: entry 0 is probe 1 and has the label "1". All
    // of them start at the origin.
    for (int i = 0; i < 4; ++i) {
        const CProbeMapEntry* entry = product->GetProbeMapEntry(i);
        EXPECT_EQ(entry->GetProbeNumber(), i + 1);
        EXPECT_EQ(entry->GetLabel(), CString(std::to_string(i + 1).c_str()));
        EXPECT_DOUBLE_EQ(entry->GetX().GetMillimeters(), 0.0);
        EXPECT_DOUBLE_EQ(entry->GetY().GetMillimeters(), 0.0);
    }
    EXPECT_DOUBLE_EQ(product->GetLength().GetMillimeters(), 100.0);
    EXPECT_DOUBLE_EQ(product->GetWidth().GetMillimeters(), 100.0);
}

// The instructions page offers the oven types of the family; a family with
// none of its own shows no choice and the product is made for the plain
// conveyor oven.
TEST_F(ProductWizardTest, TheInstructionsOfferTheFamilysOvenTypesOrNoChoice)
{
    // One family and the number of oven-type radio buttons it should show; 0 also means that the
    // preview is hidden.
    struct Case {
        int family;
        int radiosShown;
    };
    // The counts go from 4 down to 0, so families with a choice and families without one are both
    // covered.
    for (const Case& c : {Case{kFamilyReflow, 4}, Case{kFamilyKiln, 3}, Case{kFamilyOven, 2}, Case{kFamilyLite, 0},
                          Case{kFamilyAmbrel, 0}}) {
        SCOPED_TRACE(c.family);
        UseFamily(c.family);
        CProductSetupWizardDlg wizard(nullptr, nullptr, CString());
        Start(wizard);
        auto* page = FindPage<CProductSetupWizardInstructionsDlg>(wizard);
        ASSERT_NE(page, nullptr);
        // isVisibleTo(page) asks whether the control would be seen if the page were, so the count
        // does not depend on the page or the wizard being on screen.
        int shown = 0;
        for (int id : COvenSetupWizardInstructionsDlg::kRadioIds)
            shown += page->GetDlgItem(id)->isVisibleTo(page) ? 1 : 0;
        EXPECT_EQ(shown, c.radiosShown);
        EXPECT_EQ(page->GetDlgItem(COvenSetupWizardInstructionsDlg::IDC_PREVIEW)->isVisibleTo(page), c.radiosShown > 0);
        // FALSE leaves the page and TRUE says that it is left forwards. The object kind is checked
        // after this step: 4 for the kiln, 3 for the others, also for the two families that
        // offered no choice.
        page->OnActivatePage(FALSE, TRUE);
        EXPECT_EQ(wizard.GetProduct()->Get3DObjectKind(), c.family == kFamilyKiln ? 4 : 3);
    }
}

// The password is set before the product is moved into the wizard, which owns it from then on.
// board.prd is only a name here; no such file is written, so the password page is chosen from the
// product itself.
TEST_F(ProductWizardTest, AProtectedProductFileAsksItsPasswordFirst)
{
    auto product = std::make_unique<CProduct>();
    product->SetPassword("secret");
    CProductSetupWizardDlg wizard(nullptr, std::move(product), CString(Path("board.prd").c_str()));
    Start(wizard);
    EXPECT_EQ(wizard.GetPageNumber(wizard.GetShownPage()), CProductSetupWizardDlg::kPasswordPage);
}

// Checks both ends of the range for each product type. Type 0 takes 1 to 100, so "0" and "101" are
// refused; type 1 starts higher, so "2" is refused and "3" taken.
TEST_F(ProductWizardTest, TheProbeCountIsLimitedAndGivesFreshEntries)
{
    struct Case {
        int productType;
        const char* typed;
        bool accepted;
    };
    for (const Case& c : {Case{0, "0", false}, Case{0, "1", true}, Case{0, "100", true}, Case{0, "101", false},
                          Case{1, "2", false}, Case{1, "3", true}}) {
        SCOPED_TRACE(c.typed);
        // Product and page are new in each round, so an accepted count cannot hide a refusal in
        // the next case. The page holds the product by pointer, so the product is declared first
        // and destroyed last.
        CProduct product;
        product.SetProductType(c.productType);
        CProductSetupWizardSelectProbesDlg page(nullptr, &product);
        page.EnsureInitialised();
        Type(&page, CProductSetupWizardSelectProbesDlg::IDC_COUNT, c.typed);
        // UpdateData(TRUE) moves the fields into the product and returns FALSE for a value it
        // refuses. Comparing with FALSE turns the BOOL into a bool that can be matched with the
        // expectation.
        EXPECT_EQ(page.UpdateData(TRUE) != FALSE, c.accepted);
        if (c.accepted) {
            EXPECT_EQ(product.GetProbeMapEntryCount(), std::atoi(c.typed));
        }
    }
}

// Follows one picture through the page: a missing file, a good one, four turns, removal, and then
// the limits of the size fields.
TEST_F(ProductWizardTest, FourRotationsReturnToTheStartAndRemovingEmptiesTheSource)
{
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    const std::string picture = Path("board.png");
    ASSERT_TRUE(image.save(QString::fromStdString(picture)));
    CProduct product;
    CProductSetupWizardPictureDlg page(nullptr, 0, &product);
    page.EnsureInitialised();
    page.OnActivatePage(TRUE, TRUE);
    // A file that cannot be read is refused and leaves the product without a picture, which is
    // what the next line checks.
    EXPECT_FALSE(page.TakePicture(CString(Path("missing.png").c_str())));
    EXPECT_EQ(product.GetImage(), nullptr);
    ASSERT_TRUE(page.TakePicture(CString(picture.c_str())));
    EXPECT_NE(product.GetImage(), nullptr);
    EXPECT_EQ(product.GetPictureSourcePath(), CString(picture.c_str()));
    // The picture type counts quarter turns and wraps after a full circle: 1, 2, 3, and then 4 % 4
    // = 0, the value of an unturned picture.
    for (int turn = 1; turn <= 4; ++turn) {
        page.OnRotate();
        EXPECT_EQ(product.GetPictureType(), turn % 4);
    }
    // Removal must empty the source path as well as the image, otherwise the product would still
    // name a file whose picture it no longer has.
    page.OnDelete();
    EXPECT_EQ(product.GetImage(), nullptr);
    EXPECT_TRUE(product.GetPictureSourcePath().IsEmpty());

    // Length and width between 10 mm and 10000 mm.
    Type(&page, CProductSetupWizardPictureDlg::IDC_LENGTH, "5");
    // 5 lies under the lower limit of 10 mm, so the whole page is refused.
    EXPECT_FALSE(page.UpdateData(TRUE));
    Type(&page, CProductSetupWizardPictureDlg::IDC_LENGTH, "300");
    Type(&page, CProductSetupWizardPictureDlg::IDC_WIDTH, "200");
    // Both fields are now in range. The 300 typed comes back as 300.0 mm, so the fixture's
    // formatter reads lengths in millimetres.
    EXPECT_TRUE(page.UpdateData(TRUE));
    EXPECT_DOUBLE_EQ(product.GetLength().GetMillimeters(), 300.0);
}

// Takes pictures just below, at and above the limit. 399 x 399 passes without a question, while
// 400 x 100 is asked about although its height is small, so one side reaching 400 is enough.
TEST_F(ProductWizardTest, PicturesOf400PixelsOrMoreAreOfferedToShrink)
{
    // The size of the picture made, the reply to the question, and the size the product should
    // hold afterwards.
    struct Case {
        int width;
        int height;
        int answer;   // 0: no question expected
        int keptWidth;
        int keptHeight;
    };
    // No keeps 400 x 100 as it is. Yes brings 800 x 200 down to 400 x 100: the longer side becomes
    // 400 and the height is halved with it, so the proportions stay.
    for (const Case& c : {Case{300, 200, 0, 300, 200}, Case{399, 399, 0, 399, 399}, Case{400, 100, IDNO, 400, 100},
                          Case{800, 200, IDYES, 400, 100}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        QImage image(c.width, c.height, QImage::Format_RGB32);
        image.fill(Qt::blue);
        // The same file is written again in each round, so it has to be saved before the page
        // reads it.
        const std::string picture = Path("large.png");
        ASSERT_TRUE(image.save(QString::fromStdString(picture)));
        CProduct product;
        CProductSetupWizardPictureDlg page(nullptr, 0, &product);
        page.EnsureInitialised();
        // Cleared before the picture is taken, so the count below holds just this case's question.
        messages.clear();
        if (c.answer)
            answers.push_back(c.answer);
        ASSERT_TRUE(page.TakePicture(CString(picture.c_str())));
        EXPECT_EQ(messages.size(), c.answer ? 1u : 0u);
        ASSERT_NE(product.GetImage(), nullptr);
        EXPECT_EQ(DibWidth(product.GetImage()), c.keptWidth);
        EXPECT_EQ(DibHeight(product.GetImage()), c.keptHeight);
        // If an expected question did not come up, its reply would still be queued and would
        // answer the next case's box.
        answers.clear();
    }
}

// Browse on the picture page takes only a file that reads as a picture; in
// a fixed product folder the folder of the chosen picture becomes the
// product folder, a cancelled choice leaves it.
TEST_F(ProductWizardTest, BrowsingForAPictureTakesOnlyPictures)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    // The good picture lies in a subfolder, so that choosing it can be told apart from staying in
    // the product folder.
    std::filesystem::create_directories(Path("more"));
    const std::string picture = Path("more/shape.png");
    ASSERT_TRUE(image.save(QString::fromStdString(picture)));
    const std::string notPicture = Path("notes.bmp");
    // Has a picture's extension but plain text inside, so it can be refused only by reading it.
    std::ofstream(notPicture) << "not a picture";
    // Runs first with the fixed product folder switched on and then with it off; the outcome
    // differs only in the folder checked at the end.
    for (const int fixed : {1, 0}) {
        SCOPED_TRACE(fixed);
        options->SetFixProductDir(fixed);
        options->SetSearchSubProductDir(1);
        // Remembered for the comparison and put back after the round, because the fixed case moves
        // the product folder and the second round must start from the same place.
        const CString productFolder = options->GetProductDir();
        CProduct product;
        CProductSetupWizardPictureDlg page(nullptr, 0, &product);
        page.EnsureInitialised();
        std::vector<std::string> offered;
        // The chooser captures this by reference, so changing it between the two OnBrowse calls
        // changes what the same handler does.
        bool cancel = true;
        // Stands in for the file dialog. While cancel is set it returns false and offers nothing.
        // After that the first call offers the text file, as offered is still empty, and the
        // second call the real picture.
        kalvix::ui::CScopedFileChooserHandler chooser(
            [&](const kalvix::ui::SFileChooserRequest&, std::vector<CString>& paths, int&) {
                if (cancel)
                    return false;
                offered.push_back(offered.empty() ? notPicture : picture);
                paths.push_back(offered.back().c_str());
                return true;
            });
        page.OnBrowse();
        EXPECT_EQ(product.GetImage(), nullptr);
        EXPECT_EQ(options->GetProductDir(), productFolder) << "cancelled";
        cancel = false;
        page.OnBrowse();
        // OnBrowse was called once since cancel was cleared, yet the handler ran twice: the
        // refused file made the page ask again inside the same call.
        ASSERT_EQ(offered.size(), 2u) << "the refused file asked again";
        ASSERT_NE(product.GetImage(), nullptr);
        EXPECT_EQ(DibWidth(product.GetImage()), 40);
        // With the fixed folder on, the chosen picture's folder becomes the product folder,
        // written with a slash at its end; with it off, the folder remains as it was.
        EXPECT_EQ(options->GetProductDir(), fixed ? CString(Path("more").c_str()) + "/" : productFolder);
        options->SetProductDir(productFolder);
    }
}

// Walks through the board mode of the picture page: ticking the box, a refused file, an import,
// leaving and coming back, a save and reload, and the removal. At each stage the Next button tells
// whether the wizard may go on.
TEST_F(ProductWizardTest, ABoardProductWaitsForAnImportedBoard)
{
    UseFamily(kFamilyReflow);
    CProductSetupWizardDlg wizard(nullptr, nullptr, CString());
    // A pointer into the wizard's own product, valid as long as the wizard lives. The test changes
    // nothing through it but uses it to see what the page did.
    auto* board = dynamic_cast<CNodedPcb*>(wizard.GetProduct());
    ASSERT_NE(board, nullptr);   // a reflow product is a board
    Start(wizard);
    // Goes from the instructions to the picture page by the real button, so that the page checked
    // is the one the wizard shows and its Next button belongs to that page.
    wizard.GetButton(CWizard::NextButton)->click();
    QApplication::processEvents();
    auto* shown = qobject_cast<CProductSetupWizardPictureDlg*>(wizard.GetShownPage());
    ASSERT_NE(shown, nullptr);
    CProductSetupWizardPictureDlg& page = *shown;
    auto* check = page.GetDlgItemAs<QCheckBox>(CProductSetupWizardPictureDlg::IDC_BOARD_MODEL);
    EXPECT_FALSE(check->isHidden());
    EXPECT_EQ(page.GetLayout(), CProductSetupWizardPictureDlg::kPictureLayout);
    EXPECT_TRUE(wizard.IsButtonEnabled(CWizard::NextButton));

    // Ticking the box turns a page that could be left into one that cannot: the board layout has
    // no board yet. Rotation and the size fields go away with the picture layout.
    check->click();
    EXPECT_EQ(page.GetLayout(), CProductSetupWizardPictureDlg::kBoardLayout);
    EXPECT_FALSE(wizard.IsButtonEnabled(CWizard::NextButton));
    ASSERT_NE(page.GetBoardWindow(), nullptr);
    EXPECT_FALSE(page.IsBoardImported());
    EXPECT_TRUE(page.GetDlgItem(CProductSetupWizardPictureDlg::IDC_ROTATE)->isHidden());
    EXPECT_TRUE(page.GetDlgItem(CProductSetupWizardPictureDlg::IDC_LENGTH)->isHidden());

    // A file that is no board leaves the product as it was.
    EXPECT_FALSE(CProductSetupWizardPictureDlg::TryImportIdf(CString(Path("none.emn").c_str())));
    EXPECT_FALSE(page.ImportBoard(CString(Path("none.emn").c_str())));
    EXPECT_EQ(board->GetPcb(), nullptr);
    // The macro must expand to a string literal, as the compiler joins it with the literal beside
    // it to form the path.
    const CString sample = KALVIX_SOURCE_DIR "/kalvix/prediction/tests/data/idf/sample_board.emn";
    // Static, so it works without a page: it tells whether a file can be imported but leaves this
    // page's product alone. That is why Next is still disabled on the following line.
    EXPECT_TRUE(CProductSetupWizardPictureDlg::TryImportIdf(sample));
    EXPECT_FALSE(wizard.IsButtonEnabled(CWizard::NextButton));
    // The import on the page itself fills the product, enables Next and brings the rotate button
    // back.
    ASSERT_TRUE(page.ImportBoard(sample));
    EXPECT_TRUE(page.IsBoardImported());
    EXPECT_TRUE(wizard.IsButtonEnabled(CWizard::NextButton));
    EXPECT_NE(board->GetPcb(), nullptr);
    // The window must show the wizard's own board and not a copy, or later changes to the product
    // would not be seen in it.
    EXPECT_EQ(page.GetBoardWindow()->GetProduct(), board);
    EXPECT_FALSE(page.GetDlgItem(CProductSetupWizardPictureDlg::IDC_ROTATE)->isHidden());
    page.OnRotate();
    EXPECT_NE(page.GetBoardWindow()->GetOrientation(), 0);

    // Leaving keeps the node model switched on; a board already there
    // counts as imported when the page is shown again.
    EXPECT_TRUE(page.UpdateData(TRUE));
    EXPECT_EQ(board->IsNodeModelEnabled(), 1);
    // Activated again as if the user had come back. The page has to notice the board already in
    // the product, otherwise Next would stay disabled for a finished page.
    page.OnActivatePage(TRUE, TRUE);
    EXPECT_TRUE(page.IsBoardImported());
    // The board file keeps the imported board.
    ASSERT_EQ(SaveProduct(board, CString(Path("board.prd").c_str())), 1);
    // Read into a separate object, so board and node model flag can only come from the file.
    CNodedPcb reloaded;
    ASSERT_EQ(LoadNodedPcbFile(&reloaded, Path("board.prd").c_str()), 1);
    EXPECT_NE(reloaded.GetPcb(), nullptr);
    EXPECT_EQ(reloaded.IsNodeModelEnabled(), 1);

    // Removal returns the page to its waiting state: no board, Next disabled and the delete button
    // hidden, as there is nothing left to delete.
    page.OnDelete();
    EXPECT_EQ(board->GetPcb(), nullptr);
    EXPECT_FALSE(page.IsBoardImported());
    EXPECT_FALSE(wizard.IsButtonEnabled(CWizard::NextButton));
    EXPECT_TRUE(page.GetDlgItem(CProductSetupWizardPictureDlg::IDC_DELETE)->isHidden());
}

// Pairs families with carriers for which the rack box is shown or hidden. A kiln has it for
// carrier 4 and not for 3, the food family for 0 and not for 3, and the oven does not have it even
// for carrier 4.
TEST_F(ProductWizardTest, TheRackIsOfferedOnlyForItsCarriers)
{
    struct Case {
        int family;
        int carrier;
        bool offered;
    };
    for (const Case& c : {Case{kFamilyKiln, 4, true}, Case{kFamilyKiln, 3, false}, Case{kFamilyFood, 0, true},
                          Case{kFamilyFood, 3, false}, Case{kFamilyOven, 4, false}}) {
        SCOPED_TRACE(std::to_string(c.family) + " carrier " + std::to_string(c.carrier));
        UseFamily(c.family);
        CProduct product;
        product.Set3DObjectKind(c.carrier);
        // Set in advance for every case, so an offered rack opens in the rack layout and a refused
        // one shows whether the page clears the flag.
        product.m_bLayered = 1;
        CProductSetupWizardPictureDlg page(nullptr, 0, &product);
        page.EnsureInitialised();
        page.OnActivatePage(TRUE, TRUE);
        auto* rack = page.GetDlgItemAs<QCheckBox>(CProductSetupWizardPictureDlg::IDC_RACK_MODEL);
        EXPECT_EQ(!rack->isHidden(), c.offered);
        // Without the box the user could not switch the rack off, so for kiln and food the flag
        // must be cleared on showing the page. The oven case checks just the layout.
        if (!c.offered) {
            if (c.family != kFamilyOven) {
                EXPECT_EQ(product.m_bLayered, 0);   // the flag goes with the box
            }
            EXPECT_EQ(page.GetLayout(), CProductSetupWizardPictureDlg::kPictureLayout);
            continue;
        }
        EXPECT_EQ(page.GetLayout(), CProductSetupWizardPictureDlg::kRackLayout);
        ASSERT_NE(page.GetRackWindow(), nullptr);
        EXPECT_EQ(page.GetRackWindow()->GetModel(), &product);
        // The rack window draws a kiln load in mode 1 and a food rack in mode 0.
        EXPECT_EQ(page.GetRackWindow()->GetMode(), c.family == kFamilyKiln ? 1 : 0);
        EXPECT_TRUE(page.GetDlgItem(CProductSetupWizardPictureDlg::IDC_BROWSE)->isHidden());
        EXPECT_TRUE(page.GetRackWindow()->HasShelfScene());
        // This click unticks the box, as the layered flag had it ticked. The layout changes at
        // once, and UpdateData(TRUE) then finds the flag at 0 in the product.
        rack->click();
        EXPECT_EQ(page.GetLayout(), CProductSetupWizardPictureDlg::kPictureLayout);
        EXPECT_TRUE(page.UpdateData(TRUE));
        EXPECT_EQ(product.m_bLayered, 0);
        // Ticked again, the load is drawn as its rack before the page is left.
        rack->click();
        EXPECT_EQ(page.GetLayout(), CProductSetupWizardPictureDlg::kRackLayout);
        EXPECT_TRUE(page.GetRackWindow()->HasShelfScene());
    }
}

// The picture page is titled in every installation, by the language pack's
// text of its industry (a kiln's rack layout among them).
TEST_F(ProductWizardTest, ThePicturePageHasItsIndustrysTitle)
{
    // Read from the source tree, so the titles checked are those of the real English pack and not
    // the short texts of the fixture.
    std::ifstream file(KALVIX_SOURCE_DIR "/langpack/en/strings.tsv");
    std::stringstream pack;
    pack << file.rdbuf();
    // Taken before the pack is loaded and put back at the end, so that the fixture's own texts are
    // in place again when the test is over.
    const CStringTable::Texts kept = CStringTable::Instance().Snapshot();
    ASSERT_TRUE(CStringTable::Instance().LoadTsv(pack.str()));
    struct Case {
        int family;
        int industry;
        int carrier;
    };
    // The kiln comes twice because its carrier decides the layout: carrier 4 offers the rack and
    // carrier 3 the picture, and both need a title.
    for (const Case& c : {Case{kFamilyOven, 0, 3}, Case{kFamilyReflow, 1, 3}, Case{kFamilyKiln, 2, 4},
                          Case{kFamilyKiln, 2, 3}, Case{kFamilyFurnace, 3, 3}, Case{kFamilyFood, 4, 1},
                          Case{kFamilySolar, 5, 3}}) {
        SCOPED_TRACE(std::to_string(c.industry) + " carrier " + std::to_string(c.carrier));
        // Family, industry customizer and industry resources are set up in this order before the
        // page is built, because the page looks up its title from them when it is shown.
        UseFamily(c.family);
        CreateIndustryCustomizer(c.industry);
        RegisterIndustryResources();
        CProduct product;
        product.Set3DObjectKind(c.carrier);
        product.m_bLayered = 1;
        CProductSetupWizardPictureDlg page(nullptr, 0, &product);
        page.EnsureInitialised();
        page.OnActivatePage(TRUE, TRUE);
        EXPECT_FALSE(page.GetPageTitle().IsEmpty());
        // The header repeats the title, so an empty title would leave the header empty too.
        EXPECT_EQ(page.GetHeaderText(), page.GetPageTitle());
        // Each round creates its own customizer, so this one is removed before the next industry's
        // is made.
        DeleteIndustryCustomizer();
    }
    CStringTable::Instance().Replace(kept);
}

// Carriers 0, 1 and 2 hide the length field; carrier 3 shows it and is the only one for which
// typing a size can be tried.
TEST_F(ProductWizardTest, CarriedOvenProductsHideTheirSizes)
{
    for (int carrier : {0, 1, 2, 3}) {
        CProduct product;
        product.Set3DObjectKind(carrier);
        CProductSetupWizardPictureDlg page(nullptr, 0, &product);
        page.EnsureInitialised();
        page.OnActivatePage(TRUE, TRUE);
        EXPECT_EQ(page.GetDlgItem(CProductSetupWizardPictureDlg::IDC_LENGTH)->isHidden(), carrier != 3) << carrier;
        // A size typed in takes effect at once.
        if (carrier == 3) {
            auto* length = page.GetDlgItemAs<QLineEdit>(CProductSetupWizardPictureDlg::IDC_LENGTH);
            length->setText("250");
            // setText does not emit textEdited, so the test sends it by hand to act as a user
            // typing. No UpdateData follows, which shows that the value is taken over while
            // typing.
            emit length->textEdited("250");
            EXPECT_DOUBLE_EQ(product.GetLength().GetMillimeters(), 250.0);
            length->setText("5");
            // 5 is below the 10 mm limit. While typing it is passed over without changing the
            // product, which keeps 250; a user on the way to "50" would pass through such a value.
            emit length->textEdited("5");
            EXPECT_DOUBLE_EQ(product.GetLength().GetMillimeters(), 250.0);
        }
    }
}

TEST_F(ProductWizardTest, SavePageChecksTheNameAndPasswordAndAsksBeforeOverwriting)
{
    // What is typed in the three fields and the one message it should bring up.
    struct Case {
        const char* title;
        const char* password;
        const char* confirmation;
        const char* message;
    };
    // One case for each refusal: a title of blanks, a title with a colon, a password without
    // confirmation, and a confirmation that differs only in the case of one letter, so passwords
    // are compared exactly.
    for (const Case& c : {Case{"  ", "", "", "m512"}, Case{"a:b", "", "", "m1182"},
                          Case{"good", "secret", "", "m774"}, Case{"good", "secret", "Secret", "m776"}}) {
        SCOPED_TRACE(c.title);
        CProductSetupWizardDlg wizard(nullptr, nullptr, CString());
        Start(wizard);
        auto* save = FindPage<CProductSetupWizardSaveProductDlg>(wizard);
        // The page is activated before typing, since showing it may fill its fields.
        save->OnActivatePage(TRUE, TRUE);
        Type(save, CProductSetupWizardSaveProductDlg::IDC_TITLE, c.title);
        Type(save, CProductSetupWizardSaveProductDlg::IDC_PASSWORD, c.password);
        Type(save, CProductSetupWizardSaveProductDlg::IDC_CONFIRMATION, c.confirmation);
        messages.clear();
        // 0 keeps the wizard on the page. The next line compares the whole list, so a second
        // message for the same mistake would fail as well.
        EXPECT_EQ(save->IsPageComplete(TRUE), 0);
        EXPECT_EQ(messages, std::vector<std::string>{c.message});
    }

    CProductSetupWizardDlg wizard(nullptr, nullptr, CString());
    Start(wizard);
    auto* save = FindPage<CProductSetupWizardSaveProductDlg>(wizard);
    // Finish before the save page was reached writes nothing.
    EXPECT_EQ(save->IsPageComplete(FALSE), 0);
    save->OnActivatePage(TRUE, TRUE);
    Type(save, CProductSetupWizardSaveProductDlg::IDC_TITLE, "board");
    messages.clear();
    // 1 lets the wizard finish. The file is named after the title, in the product folder: "board"
    // gives board.prd.
    EXPECT_EQ(save->IsPageComplete(TRUE), 1);
    ASSERT_TRUE(Exists(Path("board.prd")));
    CProduct loaded;
    ASSERT_EQ(LoadProduct(&loaded, CString(Path("board.prd").c_str()), 0, 0), 1);
    // The file equals the product in memory after saving, so the typed title was put into the
    // wizard's product as well as into the file.
    EXPECT_TRUE(loaded.IsEqual(*wizard.GetProduct()));
    EXPECT_EQ(loaded.GetProductName(), CString("board"));

    // Saving again asks; No writes nothing and keeps the page.
    wizard.GetProduct()->SetComments("changed");
    // The first box, the overwrite question, gets No. The comment changed just before is then in
    // memory only, which the reload below confirms by finding it empty.
    answers = {IDNO};
    EXPECT_EQ(save->IsPageComplete(TRUE), 0);
    EXPECT_EQ(messages, std::vector<std::string>{"m513"});
    ASSERT_EQ(LoadProduct(&loaded, CString(Path("board.prd").c_str()), 0, 0), 1);
    EXPECT_TRUE(loaded.GetComments().IsEmpty());
}

// Sends a picture and six probe positions through the save page and reads them back from the file.
TEST_F(ProductWizardTest, APictureAndPlacedProbesReloadAsSaved)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::blue);
    const std::string picture = Path("shape.png");
    ASSERT_TRUE(image.save(QString::fromStdString(picture)));
    CProductSetupWizardDlg wizard(nullptr, nullptr, CString());
    Start(wizard);
    auto* picturePage = FindPage<CProductSetupWizardPictureDlg>(wizard);
    picturePage->OnActivatePage(TRUE, TRUE);
    ASSERT_TRUE(picturePage->TakePicture(CString(picture.c_str())));
    CProduct* product = wizard.GetProduct();
    // Replaces the default 4 probes, so the count read back cannot be the default by chance.
    product->SetProbeCount(6, 1);
    // Gives each probe its own place, with x twice y: entry 0 is at (10, 5) and entry 2 at (30,
    // 15). Swapped axes or entries out of order would show up after loading.
    for (int i = 0; i < 6; ++i) {
        product->GetProbeMapEntry(i)->SetX(CMillimeters(10.0 * (i + 1), kLengthMillimeters));
        product->GetProbeMapEntry(i)->SetY(CMillimeters(5.0 * (i + 1), kLengthMillimeters));
    }
    auto* save = FindPage<CProductSetupWizardSaveProductDlg>(wizard);
    save->OnActivatePage(TRUE, TRUE);
    Type(save, CProductSetupWizardSaveProductDlg::IDC_TITLE, "shaped");
    ASSERT_EQ(save->IsPageComplete(TRUE), 1);

    CProduct loaded;
    ASSERT_EQ(LoadProduct(&loaded, CString(Path("shaped.prd").c_str()), 0, 0), 1);
    ASSERT_NE(loaded.GetImage(), nullptr);
    EXPECT_EQ(DibWidth(loaded.GetImage()), 40);
    EXPECT_EQ(DibHeight(loaded.GetImage()), 30);
    ASSERT_EQ(loaded.GetProbeMapEntryCount(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_DOUBLE_EQ(loaded.GetProbeMapEntry(i)->GetX().GetMillimeters(), 10.0 * (i + 1));
        EXPECT_DOUBLE_EQ(loaded.GetProbeMapEntry(i)->GetY().GetMillimeters(), 5.0 * (i + 1));
    }
    EXPECT_TRUE(loaded.IsEqual(*product));
}

// The password is set but not entered, so the product stays locked. The title field is disabled,
// and the page still reports 1 so that the wizard can end; 1 therefore does not by itself mean
// that a file was written.
TEST_F(ProductWizardTest, ALockedProductEndsWithoutWriting)
{
    auto product = std::make_unique<CProduct>();
    product->SetPassword("secret");
    CProductSetupWizardDlg wizard(nullptr, std::move(product), CString(Path("locked.prd").c_str()));
    Start(wizard);
    auto* save = FindPage<CProductSetupWizardSaveProductDlg>(wizard);
    save->OnActivatePage(TRUE, TRUE);
    EXPECT_FALSE(save->GetDlgItem(CProductSetupWizardSaveProductDlg::IDC_TITLE)->isEnabled());
    EXPECT_EQ(save->IsPageComplete(TRUE), 1);
    EXPECT_FALSE(Exists(Path("locked.prd")));
}

TEST_F(ProductWizardTest, TheProbeMapPageListsTheProbesInItsGrid)
{
    // The same product is tried open and then protected by a password; the grid lists the same
    // rows both times and differs only in what can be edited.
    for (int locked = 0; locked < 2; ++locked) {
        SCOPED_TRACE(locked);
        auto product = std::make_unique<CProduct>();
        product->SetLength(CMillimeters(100.0, kLengthMillimeters));
        product->SetWidth(CMillimeters(100.0, kLengthMillimeters));
        product->SetProbeCount(3, 1);
        // Grid rows are counted from 1, so entry 2 is found in row 3 below, and its 42.0 mm reads
        // "42".
        product->GetProbeMapEntry(2)->SetX(CMillimeters(42.0, kLengthMillimeters));
        product->SetProbeAlignmentMode(1);   // as a new product has it
        if (locked)
            product->SetPassword("secret");
        CProductSetupWizardDlg wizard(nullptr, std::move(product), CString(Path("mapped.prd").c_str()));
        Start(wizard);
        auto* page = FindPage<CProductSetupWizardProbeMapDlg>(wizard);
        ASSERT_NE(page, nullptr);
        page->OnActivatePage(TRUE, TRUE);
        CProbeMapGrid* grid = page->GetGrid();
        ASSERT_EQ(grid->GetRowCount(), 3u);
        EXPECT_EQ(grid->GetCellCStringValue(3, CProbeMapGrid::XColumn), CString("42"));
        EXPECT_EQ(grid->IsCellEnabled(1, CProbeMapGrid::XColumn) != FALSE, !locked);
        EXPECT_EQ(grid->IsCellEnabled(1, CProbeMapGrid::LabelColumn) != FALSE, !locked);
    }
}

// --- the probe-map page on its own ---

class ProbeMapPageTest : public ProductWizardTest
{
protected:
    // Builds the page without a wizard and shows it as when reached going forwards. The page works
    // on the product through the plain pointer, so the product must outlive it; the tests declare
    // the product first for that reason.
    std::unique_ptr<CProductSetupWizardProbeMapDlg> Page(CProduct* product)
    {
        auto page = std::make_unique<CProductSetupWizardProbeMapDlg>(nullptr, 0, product);
        page->EnsureInitialised();
        page->OnActivatePage(TRUE, TRUE);
        return page;
    }
    // A square of 100 x 100 mm with alignment mode 1, which lets the user place probes. Tests
    // about racks or boards change the kind, size or flags before handing it to Page.
    static std::unique_ptr<CProduct> Product(int probes)
    {
        auto product = std::make_unique<CProduct>();
        product->SetLength(CMillimeters(100.0, kLengthMillimeters));
        product->SetWidth(CMillimeters(100.0, kLengthMillimeters));
        product->SetProbeCount(probes, 1);
        product->SetProbeAlignmentMode(1);
        return product;
    }
    // Short access to the alignment boxes, which the tests below tick and read many times.
    static QCheckBox* Box(CProductSetupWizardProbeMapDlg& page, int id) { return page.GetDlgItemAs<QCheckBox>(id); }
};

// Placement is on when the first box is ticked and the third is not; the second makes no
// difference to it. Ticking all three turns placement off, just as clearing the first does.
TEST_F(ProbeMapPageTest, TheAlignmentBoxesDecideWhetherProbesArePlaced)
{
    auto product = Product(2);
    auto page = Page(product.get());
    ASSERT_TRUE(page->OffersAlignment());
    for (int id : {CProductSetupWizardProbeMapDlg::IDC_ALIGN, CProductSetupWizardProbeMapDlg::IDC_ALIGN_PARAMETER,
                   CProductSetupWizardProbeMapDlg::IDC_ALIGN_OPTION})
        EXPECT_FALSE(page->GetDlgItem(id)->isHidden()) << id;
    struct Case {
        bool align;
        bool parameter;
        bool option;
        bool placed;
    };
    // In the last case the second box is ticked on purpose, so that its clearing by the page can
    // be seen.
    for (const Case& c : {Case{true, false, false, true}, Case{true, true, false, true}, Case{true, true, true, false},
                          Case{false, true, true, false}}) {
        SCOPED_TRACE(std::to_string(c.align) + std::to_string(c.parameter) + std::to_string(c.option));
        Box(*page, CProductSetupWizardProbeMapDlg::IDC_ALIGN)->setChecked(c.align);
        Box(*page, CProductSetupWizardProbeMapDlg::IDC_ALIGN_PARAMETER)->setChecked(c.parameter);
        Box(*page, CProductSetupWizardProbeMapDlg::IDC_ALIGN_OPTION)->setChecked(c.option);
        // Called directly because setChecked does not emit the clicked signal a user's click
        // would.
        page->ApplyAlignmentChecks();
        EXPECT_EQ(page->IsPlacementOn(), c.placed);
        // The position cells follow placement, while labels can be edited in every case of the
        // table.
        EXPECT_EQ(page->GetGrid()->IsCellEnabled(1, CProbeMapGrid::XColumn) != FALSE, c.placed);
        EXPECT_TRUE(page->GetGrid()->IsCellEnabled(1, CProbeMapGrid::LabelColumn));
        if (!c.align) {
            // A cleared first box clears and disables the second, and
            // disables the third.
            EXPECT_FALSE(Box(*page, CProductSetupWizardProbeMapDlg::IDC_ALIGN_PARAMETER)->isChecked());
            EXPECT_FALSE(page->GetDlgItem(CProductSetupWizardProbeMapDlg::IDC_ALIGN_PARAMETER)->isEnabled());
            EXPECT_FALSE(page->GetDlgItem(CProductSetupWizardProbeMapDlg::IDC_ALIGN_OPTION)->isEnabled());
        }
    }
    Box(*page, CProductSetupWizardProbeMapDlg::IDC_ALIGN)->setChecked(true);
    Box(*page, CProductSetupWizardProbeMapDlg::IDC_ALIGN_PARAMETER)->setChecked(true);
    // The boxes reach the product only here; until then they steer just the page and its grid.
    ASSERT_TRUE(page->UpdateData(TRUE));
    EXPECT_EQ(product->GetProbeAlignmentMode(), 1);
    EXPECT_EQ(product->GetProbeAlignmentParameter(), 1);

    // A carried product offers no alignment and places its probes freely.
    auto carried = Product(2);
    // Kind 0 is one of the carriers whose sizes the picture page hides too.
    carried->Set3DObjectKind(0);
    auto other = Page(carried.get());
    EXPECT_FALSE(other->OffersAlignment());
    EXPECT_TRUE(other->GetDlgItem(CProductSetupWizardProbeMapDlg::IDC_ALIGN)->isHidden());
    EXPECT_TRUE(other->IsPlacementOn());
}

TEST_F(ProbeMapPageTest, AReflowProductOfTypeOneShowsThreeLabelledProbes)
{
    UseFamily(kFamilyReflow);
    // Six probes are stored but three rows shown, so the limit comes from the product type and not
    // from the number of probes.
    auto product = Product(6);
    product->SetProductType(1);
    auto page = Page(product.get());
    EXPECT_EQ(page->GetGrid()->GetVisibleRowCount(), 3);
    EXPECT_EQ(page->GetGrid()->m_bLabelsOnly, 1);
    EXPECT_TRUE(page->GetDlgItem(CProductSetupWizardProbeMapDlg::IDC_ALIGN)->isHidden());
    EXPECT_TRUE(page->GetDlgItem(CProductSetupWizardProbeMapDlg::IDC_ALIGN_PARAMETER)->isHidden());
    // With the alignment boxes hidden the user cannot choose, yet leaving the page still stores 1
    // for both mode and parameter.
    ASSERT_TRUE(page->UpdateData(TRUE));
    EXPECT_EQ(product->GetProbeAlignmentMode(), 1);
    EXPECT_EQ(product->GetProbeAlignmentParameter(), 1);
}

// Z holds a shelf number counted from 0, not a height. Going from 5 shelves to 3 makes shelf 2 the
// top one, so probes on shelves 0 to 4 end on 0, 1, 2, 2, 2.
TEST_F(ProbeMapPageTest, FewerShelvesMoveTheProbesAboveToTheTopShelf)
{
    UseFamily(kFamilyFood);
    auto product = Product(5);
    product->Set3DObjectKind(1);
    product->m_bLayered = 1;
    product->SetLayerCount(5);
    for (int i = 0; i < 5; ++i)
        product->GetProbeMapEntry(i)->SetZ(CMillimeters(static_cast<double>(i), kLengthMillimeters));
    auto page = Page(product.get());
    EXPECT_EQ(page->GetView(), CProductSetupWizardProbeMapDlg::k3DView);
    ASSERT_NE(page->Get3DWindow(), nullptr);
    EXPECT_EQ(page->Get3DWindow()->GetModel(), product.get());
    EXPECT_FALSE(page->GetDlgItem(CProductSetupWizardProbeMapDlg::IDC_SHELF_COUNT)->isHidden());
    auto* shelves = page->GetDlgItemAs<QLineEdit>(CProductSetupWizardProbeMapDlg::IDC_SHELF_COUNT);
    EXPECT_EQ(shelves->text().toStdString(), "5");
    // Set by program and then reported by calling the typing handler, since setText alone does not
    // count as typing.
    shelves->setText("3");
    page->OnShelfCountTyped();
    EXPECT_EQ(product->GetLayerCount(), 3);
    const double shelvesNow[] = {0, 1, 2, 2, 2};
    for (int i = 0; i < 5; ++i)
        EXPECT_DOUBLE_EQ(product->GetProbeMapEntry(i)->GetZ().GetMillimeters(), shelvesNow[i]) << i;
    // Out of range: ignored while typing, refused when the page is left.
    shelves->setText("21");
    page->OnShelfCountTyped();
    EXPECT_EQ(product->GetLayerCount(), 3);
    // The same 21 that was passed over while typing now stops the page from being left, so a
    // number out of range cannot slip through unnoticed.
    EXPECT_FALSE(page->UpdateData(TRUE));
    shelves->setText("4");
    EXPECT_TRUE(page->UpdateData(TRUE));
    EXPECT_EQ(product->GetLayerCount(), 4);
    // The rack kind stays the second choice's carrier for a trolley.
    EXPECT_EQ(product->Get3DObjectKind(), 1);

    // A probe moved a shelf up in the rack takes its new shelf.
    CG3DProbeWindow* rack = page->Get3DWindow();
    // Screen points depend on the window's size, so it is given one before a probe's point is
    // asked for.
    rack->resize(400, 300);
    QPointF first;
    ASSERT_TRUE(rack->GetProbeScreenPoint(0, first));
    QMouseEvent press(QEvent::MouseButtonPress, first, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // The press on the marker selects probe 0; the arrow key after it moves the selected probe
    // from shelf 0 to shelf 1, which exists as there are 4 shelves now.
    QApplication::sendEvent(rack, &press);
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QApplication::sendEvent(rack, &up);
    EXPECT_DOUBLE_EQ(product->GetProbeMapEntry(0)->GetZ().GetMillimeters(), 1.0);
}

// Drags a probe on the page, saves, and shows the reopened product on a new page. Equal screen
// points mean that nothing of the position was lost in the file.
TEST_F(ProbeMapPageTest, AProbeDraggedOnTheRackKeepsItsPlaceAfterSavingAndReopening)
{
    UseFamily(kFamilyFood);
    auto product = Product(2);
    product->SetLength(CMillimeters(400.0, kLengthMillimeters));
    product->Set3DObjectKind(1);
    product->m_bLayered = 1;
    product->SetLayerCount(3);
    product->GetProbeMapEntry(0)->SetX(CMillimeters(100.0, kLengthMillimeters));
    product->GetProbeMapEntry(0)->SetY(CMillimeters(120.0, kLengthMillimeters));
    product->GetProbeMapEntry(0)->SetZ(CMillimeters(1.0, kLengthMillimeters));
    // A whole drag sent straight to the window: press at the start, one move to the end, and
    // release there.
    const auto drag = [](CG3DProbeWindow* rack, const QPointF& from, const QPointF& to) {
        QMouseEvent press(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(rack, &press);
        QMouseEvent move(QEvent::MouseMove, to, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(rack, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(rack, &release);
    };
    // Outlives the block below, because the point is compared after the first page is gone.
    QPointF dropped;
    {
        auto page = Page(product.get());
        CG3DProbeWindow* rack = page->Get3DWindow();
        ASSERT_NE(rack, nullptr);
        rack->resize(400, 300);
        QPointF first;
        ASSERT_TRUE(rack->GetProbeScreenPoint(0, first));
        // 8 right and 4 up is a path of about 8.9 pixels, so the check for more than 5 leaves room
        // for rounding.
        drag(rack, first, first + QPointF(8, -4));
        ASSERT_TRUE(rack->GetProbeScreenPoint(0, dropped));
        EXPECT_GT(std::hypot(dropped.x() - first.x(), dropped.y() - first.y()), 5.0);
        // Stored in millimetres inside the product, on its shelf.
        const double x = product->GetProbeMapEntry(0)->GetX().GetMillimeters();
        const double y = product->GetProbeMapEntry(0)->GetY().GetMillimeters();
        EXPECT_TRUE(x > 0.0 && x < 400.0 && y > 0.0 && y < 400.0 && (x != 100.0 || y != 120.0)) << x << ", " << y;
        // Dragging moves the probe within its shelf; the shelf number must stay 1.
        EXPECT_DOUBLE_EQ(product->GetProbeMapEntry(0)->GetZ().GetMillimeters(), 1.0);
    }
    // A folder of its own for this file; inside this test the name hides the fixture's dir.
    QTemporaryDir dir;
    const CString path = (dir.path() + "/rack.prd").toLocal8Bit().constData();
    ASSERT_EQ(SaveProduct(product.get(), path), 1);
    CProduct reopened;
    ASSERT_EQ(LoadProduct(&reopened, path, 0, 0), 1);
    auto page = Page(&reopened);
    CG3DProbeWindow* rack = page->Get3DWindow();
    ASSERT_NE(rack, nullptr);
    // The same size as on the first page, otherwise the two screen points could not be compared.
    rack->resize(400, 300);
    QPointF again;
    ASSERT_TRUE(rack->GetProbeScreenPoint(0, again));
    EXPECT_NEAR(again.x(), dropped.x(), 1e-3);
    EXPECT_NEAR(again.y(), dropped.y(), 1e-3);
}

// A probe dragged in the enlarged picture of a kiln load moves as it does on
// the page: the page's grid shows the new place at once, and the page's own
// picture after the enlarged one closes.
TEST_F(ProbeMapPageTest, AProbeDraggedInTheEnlargedKilnLoadIsMovedOnThePage)
{
    UseFamily(kFamilyKiln);
    // Registered before OnEnlarge so that the enlarged preview has 3-D content to show; the empty
    // factory near the end takes it away again for later tests.
    RegisterLargePreview3DContent();
    auto product = Product(2);
    product->SetLength(CMillimeters(400.0, kLengthMillimeters));
    product->Set3DObjectKind(4);
    product->m_bLayered = 1;
    product->GetProbeMapEntry(1)->SetX(CMillimeters(200.0, kLengthMillimeters));
    product->GetProbeMapEntry(1)->SetY(CMillimeters(200.0, kLengthMillimeters));
    auto page = Page(product.get());
    ASSERT_EQ(page->GetView(), CProductSetupWizardProbeMapDlg::k3DView);
    CG3DProbeWindow* rack = page->Get3DWindow();
    ASSERT_NE(rack, nullptr);
    rack->resize(400, 300);
    QPointF before;
    ASSERT_TRUE(rack->GetProbeScreenPoint(1, before));
    CString gridX;
    {
        // Runs in place of the dialog's modal loop. The enlarged window exists only during this
        // call, so the drag and the look at the page's grid both happen in here.
        kalvix::ui::CScopedModalLoopHandler loop([&](QDialog& shown) {
            auto& enlarged = dynamic_cast<CLargePreviewerDlg&>(shown);
            auto* content = dynamic_cast<CLargePreview3DContent*>(enlarged.GetPreviewContent());
            // An EXPECT and not an ASSERT, because an ASSERT returns without a value and this
            // lambda must return an int. The null case is therefore handled by hand, ending the
            // dialog with Cancel.
            EXPECT_NE(content, nullptr);
            CG3DProbeWindow* window = content ? content->GetWindow() : nullptr;
            if (window == nullptr)
                return IDCANCEL;
            window->resize(400, 300);
            QPointF from;
            EXPECT_TRUE(window->GetProbeScreenPoint(1, from));
            QMouseEvent press(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(window, &press);
            EXPECT_EQ(window->GetSelectedProbe(), 1);
            QMouseEvent move(QEvent::MouseMove, from + QPointF(-30, 10), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(window, &move);
            QMouseEvent release(QEvent::MouseButtonRelease, from + QPointF(-30, 10), Qt::LeftButton, Qt::NoButton,
                                Qt::NoModifier);
            QApplication::sendEvent(window, &release);
            // Read while the dialog is still open, to show that the page follows at once. Row 2 is
            // entry 1, since rows count from 1.
            gridX = page->GetGrid()->GetCellCStringValue(2, CProbeMapGrid::XColumn);
            return IDOK;
        });
        page->OnEnlarge();
    }
    CLargePreviewerDlg::RegisterContentFactory(CLargePreviewerDlg::k3DProbeWindow, {});
    const CProbeMapEntry* moved = product->GetProbeMapEntry(1);
    // It is enough that one coordinate changed, as a drag on the screen need not change both in
    // the product.
    EXPECT_FALSE(moved->GetX().GetMillimeters() == 200.0 && moved->GetY().GetMillimeters() == 200.0);
    EXPECT_EQ(gridX, CString(formatter.FormatLength(moved->GetX()).c_str()));
    // The probe that was not touched stays at the origin.
    EXPECT_EQ(product->GetProbeMapEntry(0)->GetX().GetMillimeters(), 0.0);
    rack = page->Get3DWindow();
    rack->resize(400, 300);
    QPointF after;
    ASSERT_TRUE(rack->GetProbeScreenPoint(1, after));
    // Compared on the page's own picture at the same size as before, so the distance comes from
    // the moved probe and not from another scale.
    EXPECT_GT(std::hypot(after.x() - before.x(), after.y() - before.y()), 5.0);
}

// First passes the page without opening the picture dialog, then adds a picture in it. The page
// works on a copy, so the product changes only when the page is left forwards.
TEST_F(ProbeMapPageTest, ProbePicturesPassingThePageAreKeptAndNewOnesJoin)
{
    auto product = Product(3);
    auto* first = new CProbeBitmap;
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    first->SetPicture(DibFromImage(image));
    CProbeMapEntry entry;
    entry.SetProbeNumber(1);
    first->AddEntry(entry);
    product->AddProbeBitmap(first);
    {
        // Shown and left forwards without touching the pictures.
        auto page = Page(product.get());
        // The one picture must come back as one: handing the working copy back may neither lose
        // nor double it.
        page->OnActivatePage(FALSE, TRUE);
        ASSERT_EQ(product->m_probeBitmaps.size(), 1u);
        EXPECT_NE(product->FindProbeBitmapOfProbe(1), nullptr);
    }
    auto page = Page(product.get());
    EXPECT_FALSE(page->GetDlgItem(CProductSetupWizardProbeMapDlg::IDC_PROBE_PICTURES)->isHidden());
    {
        kalvix::ui::CScopedModalLoopHandler loop([&](QDialog& shown) {
            auto& dialog = dynamic_cast<CProbePicturesDlg&>(shown);
            EXPECT_EQ(dialog.GetList()->GetItemCount(), 1);
            // The last argument names the probe the new picture belongs to, which is how probe 3
            // finds it below.
            EXPECT_TRUE(dialog.AddPicture(DibFromImage(image), CString(), CString("3")));
            dialog.accept();
            return IDOK;
        });
        page->OnProbePictures();
    }
    // The product takes them only when the page is left forwards.
    EXPECT_EQ(product->m_probeBitmaps.size(), 1u);
    // Both states at once: the working copy already has two pictures while the product still has
    // one.
    EXPECT_EQ(page->GetWorkingProduct()->m_probeBitmaps.size(), 2u);
    page->OnActivatePage(FALSE, TRUE);
    ASSERT_EQ(product->m_probeBitmaps.size(), 2u);
    EXPECT_NE(product->FindProbeBitmapOfProbe(3), nullptr);
}

// Uses a product on the stack, since the page only borrows it. The node model decides between the
// board and the picture as the view, and the picture editor is hidden while the board is shown.
TEST_F(ProbeMapPageTest, ABoardWithItsNodeModelIsShownAsTheBoard)
{
    UseFamily(kFamilyReflow);
    CNodedPcb board;
    board.SetProbeCount(3, 1);
    board.SetProbeAlignmentMode(1);
    ASSERT_EQ(ImportIdfIntoNodedPcb(&board, KALVIX_SOURCE_DIR "/kalvix/prediction/tests/data/idf/sample_board.emn",
                                    4.0, 0, 0, 0.0, 0),
              1);
    board.SetNodeModelEnabled(1);
    // Places the probes at (10, 10), (40, 20) and (70, 30) mm, far enough apart for the markers to
    // be told from one another.
    for (int i = 0; i < 3; ++i) {
        board.GetProbeMapEntry(i)->SetX(CMillimeters(10.0 + 30.0 * i, kLengthMillimeters));
        board.GetProbeMapEntry(i)->SetY(CMillimeters(10.0 + 10.0 * i, kLengthMillimeters));
    }
    // Done after the positions are set, as the mapping depends on where the probes lie.
    board.MapProbesToNodes(-1);
    auto page = Page(&board);
    EXPECT_EQ(page->GetView(), CProductSetupWizardProbeMapDlg::kBoardView);
    ASSERT_NE(page->GetBoardWindow(), nullptr);
    EXPECT_EQ(page->GetBoardWindow()->GetProduct(), &board);
    EXPECT_TRUE(page->GetEditor()->isHidden());
    EXPECT_FALSE(page->GetDlgItem(CProductSetupWizardProbeMapDlg::IDC_ROTATE)->isHidden());

    // A marker dragged on the board puts its probe where it was dropped,
    // and the grid shows the new place.
    CGNodedPcbWindow* window = page->GetBoardWindow();
    window->resize(400, 300);
    // The scene is rebuilt for the new size before a marker is looked up, so that the point found
    // fits the window the mouse events go to.
    window->RebuildScene();
    QPoint marker;
    ASSERT_TRUE(window->FindMarkerPoint(0, marker));
    const double before = board.GetProbeMapEntry(0)->GetX().GetMillimeters();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(marker), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &press);
    QMouseEvent move(QEvent::MouseMove, QPointF(marker + QPoint(40, 0)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(window, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(marker + QPoint(40, 0)), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(window, &release);
    EXPECT_NE(board.GetProbeMapEntry(0)->GetX().GetMillimeters(), before);
    // Row 1 is entry 0. The cell is compared with the same formatter's text, so the check does not
    // depend on how many digits are shown.
    EXPECT_EQ(page->GetGrid()->GetCellCStringValue(1, CProbeMapGrid::XColumn),
              CString(formatter.FormatLength(board.GetProbeMapEntry(0)->GetX()).c_str()));

    page->OnRotate();
    EXPECT_NE(page->GetBoardWindow()->GetOrientation(), 0);
    // Without the node model the picture is shown.
    board.SetNodeModelEnabled(0);
    // Changing the flag alone does not alter the page; the view is chosen when the page is
    // activated.
    page->OnActivatePage(TRUE, TRUE);
    EXPECT_EQ(page->GetView(), CProductSetupWizardProbeMapDlg::kPictureView);
    EXPECT_FALSE(page->GetEditor()->isHidden());
}

// The option is set beforehand so that its clearing by the instructions page can be seen. The
// alternate 3-D view is set too, to show that it is left alone.
TEST_F(ProbeMapPageTest, ASolarProductStartsWithItsThirdAlignmentBoxClear)
{
    UseFamily(kFamilySolar);
    auto product = Product(2);
    product->m_bProbeMapOption = 1;
    product->Set3DAlternateView(1);
    CProductSetupWizardInstructionsDlg instructions(nullptr, product.get());
    instructions.EnsureInitialised();
    instructions.OnActivatePage(TRUE, TRUE);
    // Entering and leaving forwards together are enough to clear the option; nothing is chosen in
    // between.
    instructions.OnActivatePage(FALSE, TRUE);
    EXPECT_EQ(product->m_bProbeMapOption, 0);
    EXPECT_EQ(product->Get3DAlternateView(), 1);   // the 3-D view is another setting
    auto page = Page(product.get());
    EXPECT_FALSE(page->GetDlgItem(CProductSetupWizardProbeMapDlg::IDC_ALIGN_OPTION)->isHidden());
    EXPECT_FALSE(Box(*page, CProductSetupWizardProbeMapDlg::IDC_ALIGN_OPTION)->isChecked());
    Box(*page, CProductSetupWizardProbeMapDlg::IDC_ALIGN_OPTION)->setChecked(true);
    // A tick made by the user on the later page is stored, so the clearing gives a starting value
    // and not a ban.
    ASSERT_TRUE(page->UpdateData(TRUE));
    EXPECT_EQ(product->m_bProbeMapOption, 1);
}

// The board set-up wizard as the borrowed pages see it.
class CFakeBoardWizard : public CWizard, public IBoardSetupHooks
{
public:
    CFakeBoardWizard() : CWizard(309, nullptr, 4, -1) {}
    // Creates no pages of its own: the tests build the borrowed pages themselves and give them
    // this wizard as parent.
    int CreatePages() override { return 1; }
    int DefineSequence() override { return 1; }
    CNodedPcb* GetBoardProduct() override { return &board; }
    // Counts the calls and returns what the test has set, so a failed build can be tried without a
    // real model.
    int BuildNodeModel() override
    {
        ++builds;
        return buildWorks;
    }
    int IsSkipFlagSet() const override { return skip; }
    int UsesRunFile() const override { return runFile; }
    bool PrepareRun() override
    {
        ++prepared;
        return true;
    }
    // Returns the new count, which is above zero from the first call on.
    int ApplyRun() override { return ++applied; }

    CNodedPcb board;
    int buildWorks = 1;
    int builds = 0;
    int skip = 0;
    int runFile = 0;
    int prepared = 0;
    int applied = 0;
};

// The pages get a null product and must therefore find the board through the wizard. The picture
// page builds the node model on going on, and the map page prepares and applies the run.
TEST_F(ProbeMapPageTest, TheBoardWizardsPagesWorkOnItsBoardAndAskItToGoOn)
{
    UseFamily(kFamilyReflow);
    CFakeBoardWizard wizard;
    wizard.board.SetProbeCount(2, 1);
    CProductSetupWizardPictureDlg picture(&wizard, 1, nullptr);
    picture.EnsureInitialised();
    picture.OnActivatePage(TRUE, TRUE);
    Type(&picture, CProductSetupWizardPictureDlg::IDC_LENGTH, "120");
    // With FALSE the answer is 0, but the typed length is stored all the same. builds is 1 after
    // both calls, so the model is built only for TRUE.
    EXPECT_EQ(picture.IsPageComplete(FALSE), 0);
    EXPECT_DOUBLE_EQ(wizard.board.GetLength().GetMillimeters(), 120.0);
    EXPECT_EQ(picture.IsPageComplete(TRUE), 1);
    EXPECT_EQ(wizard.builds, 1);
    wizard.buildWorks = 0;
    messages.clear();
    // A failed build keeps the user on the page and says so in a single message.
    EXPECT_EQ(picture.IsPageComplete(TRUE), 0);
    EXPECT_EQ(messages.size(), 1u);

    CProductSetupWizardProbeMapDlg map(&wizard, 1, nullptr);
    map.EnsureInitialised();
    map.OnActivatePage(TRUE, TRUE);
    EXPECT_EQ(map.GetGrid()->GetRowCount(), 2u);
    EXPECT_TRUE(map.GetDlgItem(CProductSetupWizardProbeMapDlg::IDC_ALIGN)->isHidden());
    struct Case {
        int skip;
        int runFile;
        int choice;
        int prepared;
    };
    // The counters are not reset, so the expected numbers add up: 0, then 1, then 2. A set skip
    // flag gives choice 0 and prepares nothing, even with a run file; without it the run is
    // prepared and applied, and the run file alone decides between choices 0 and 1.
    for (const Case& c : {Case{1, 1, 0, 0}, Case{0, 0, 0, 1}, Case{0, 1, 1, 2}}) {
        wizard.skip = c.skip;
        wizard.runFile = c.runFile;
        EXPECT_EQ(map.GetNextChoice(), c.choice);
        EXPECT_EQ(wizard.prepared, c.prepared);
        EXPECT_EQ(wizard.applied, c.prepared);
    }
}

}  // namespace product_setup_wizard_test

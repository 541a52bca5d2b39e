// The set-up chosen from oven, recipe and product files: what the lists
// offer, what the commit builds or refuses, and how the previews follow.
#include "grid/grid.h"
#include "kalvix/dialogs/ui/selection/specify_oven_product_recipe_dlg.h"
#include "kalvix/dialogs/ui/setup_file_list_boxes.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/editors/g_oven_preview.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/oven_settings.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/kiln_recipe.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/options/global_options.h"
#include "kalvix/wizard/ui/wizard.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QListWidget>
#include <QTemporaryDir>

#include <fstream>
#include <string>
#include <vector>

namespace specify_setup_test {

namespace {

using kalvix::ui::CScopedMessageBoxHandler;
using kalvix::ui::SMessageBoxRequest;

// A frame for one page shown by hand.
class COnePageWizard : public CWizard
{
public:
    // Builds no pages and plans no sequence: the tests construct the page themselves and call
    // OnInitDialog and OnActivatePage by hand.
    COnePageWizard() : CWizard(0, nullptr, 2, -1) {}
    int CreatePages() override { return 1; }
    int DefineSequence() override { return 1; }
};

// The file names a list offers, without the "none" entry in row 0. They are sorted as text so that
// a test does not depend on the list's own order; "wave11" therefore comes before "wave7".
std::vector<std::string> Items(const CFileListBox* list)
{
    std::vector<std::string> texts;
    for (int i = 1; i < list->count(); ++i)
        texts.push_back(list->item(i)->text().toStdString());
    std::sort(texts.begin(), texts.end());
    return texts;
}

// The row of an entry by its shown name, which has no file extension, or -1 when it is not listed.
// Passing -1 on to setCurrentRow leaves the list with no current row, so a misspelt name chooses
// nothing.
int RowOf(const CFileListBox* list, const char* name)
{
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text().toStdString() == name)
            return i;
    return -1;
}

// Gives each test its own temporary oven, recipe and product folders, and answers every message
// box with OK while keeping its text. Tests write files with the Write helpers, build a page with
// MakePage, fill its lists, choose rows, and then look at the working process file, the messages
// and the counters of default parts.
class SpecifySetUpTest : public ::testing::Test
{
protected:
    SpecifySetUpTest()
        : m_boxes([this](const SMessageBoxRequest& request) {
              messages.emplace_back(request.text);
              return IDOK;
          })
    {
        kalvix::ui::test::App();
        // Each message used here gets a text made from its id, such as "text174", so the checks do
        // not hang on wording. The string table is shared by the whole test program, so the old
        // texts are saved for the destructor to put back.
        for (UINT id : {24403u, 24404u, 24405u, 174u, 176u, 178u, 508u, 542u}) {
            m_savedTexts.emplace_back(id, CStringTable::Instance().Get(id));
            CStringTable::Instance().Set(id, "text" + std::to_string(id));
        }
        options.SetOvenDir(Folder("ovens").c_str());
        options.SetRecipeDir(Folder("recipes").c_str());
        options.SetProductDir(Folder("products").c_str());
        app.options = &options;
        app.unitsFormatter = &units;
    }
    ~SpecifySetUpTest() override
    {
        for (const auto& [id, text] : m_savedTexts)
            CStringTable::Instance().Set(id, text);
    }

    // Creates the folder on first use and returns its path. mkpath also succeeds when the folder
    // exists, so Folder and Path can be called any number of times and in any order.
    std::string Folder(const char* sub)
    {
        const QString path = dir.path() + "/" + sub;
        QDir().mkpath(path);
        return path.toStdString();
    }
    std::string Path(const char* sub, const char* name) { return Folder(sub) + "/" + name; }
    // ASSERT_TRUE leaves only this helper, not the calling test: a failed save is reported, but
    // the test runs on without the file. The same holds for the other two Write helpers.
    void WriteOven(const char* name, int type)
    {
        COven oven;
        oven.SetOvenTypeCode(type);
        ASSERT_TRUE(SaveOven(&oven, Path("ovens", name).c_str()));
    }
    // zoneEntries counts all stored entries, including the two that lie outside the oven: 2 means
    // a recipe without a real zone, and 5 means three zones.
    void WriteRecipe(const char* name, int type, int zoneEntries)
    {
        CRecipe recipe;
        recipe.SetRecipeType(type);
        recipe.GetOvenSettings().SetZoneCount(zoneEntries);
        ASSERT_TRUE(SaveRecipe(&recipe, Path("recipes", name).c_str()));
    }
    void WriteProduct(const char* name, int type)
    {
        CProduct product;
        product.SetProductType(type);
        ASSERT_TRUE(SaveProduct(&product, Path("products", name).c_str()));
    }
    // The page with the document's defaults counted.
    std::unique_ptr<CSpecifyOvenProductRecipeDlg> MakePage(QWidget* parent = nullptr, int pageMode = 0)
    {
        auto page = std::make_unique<CSpecifyOvenProductRecipeDlg>(parent, pageMode);
        // The counting services go in before OnInitDialog, so parts made while the page sets
        // itself up are counted as well. The lists are not filled on purpose here; a test calls
        // FillFileLists or OnActivatePage after writing its files. The lambdas hold the fixture's
        // address, so a page must not outlive its test.
        SSetUpCommitServices services;
        services.makeDefaultRecipe = [this] {
            ++defaultRecipes;
            auto* recipe = new CRecipe;
            recipe->SetName("default recipe");
            return recipe;
        };
        services.makeDefaultProduct = [this] {
            ++defaultProducts;
            return new CProduct;
        };
        page->SetCommitServices(std::move(services));
        page->OnInitDialog();
        return page;
    }
    // Compares whole texts against everything shown since the last clear. A test that checks
    // several files with the same message has to clear messages in between.
    bool Shown(const char* text) const
    {
        return std::find(messages.begin(), messages.end(), text) != messages.end();
    }

    QTemporaryDir dir;
    CGlobalOptions options;
    CUnitsFormatter units;
    // Holds pointers to options and units, so it is declared after them and destroyed before them.
    CFakeAppServices app;
    std::vector<std::string> messages;
    int defaultRecipes = 0;
    int defaultProducts = 0;

private:
    // Its handler appends to messages, so it must stay below that member: members are built in
    // order of declaration and destroyed in reverse, which keeps messages alive for as long as a
    // box can be answered.
    CScopedMessageBoxHandler m_boxes;
    std::vector<std::pair<UINT, std::string>> m_savedTexts;
};

}  // namespace

TEST_F(SpecifySetUpTest, AllListsOnNoneCommitTheDefaultSetUp)
{
    // Both files are wave-solder types. If the commit took a listed file instead of the "none"
    // entries, IsWaveSolder below would give it away.
    WriteOven("line.ovn", 3);
    WriteRecipe("wave.rcx", 7, 2);
    auto page = MakePage();
    page->FillFileLists();
    EXPECT_EQ(page->GetOvenList()->currentRow(), 0);
    EXPECT_EQ(page->GetRecipeList()->currentRow(), 0);
    // Read after the page is set up and filled, since those steps may make default recipes of
    // their own. The commit alone must add exactly one.
    const int recipesBefore = defaultRecipes;

    ASSERT_EQ(page->CommitSelection(), 1) << (messages.empty() ? "" : messages.front());
    const CProcessFile* file = page->GetProcessFile();
    ASSERT_NE(file->GetOven(), nullptr);
    // The default oven is not without entries: it has two, both outside the oven, and a length of
    // zero.
    EXPECT_EQ(file->GetOven()->GetZoneCount(), 2);
    for (int zone = 0; zone < 2; ++zone)
        EXPECT_EQ(file->GetOven()->GetZone(zone)->IsInsideOven(), 0);
    EXPECT_DOUBLE_EQ(file->GetOven()->GetLength().GetValue(kLengthMillimeters), 0.0);
    EXPECT_EQ(defaultRecipes, recipesBefore + 1);
    EXPECT_EQ(file->GetRecipe()->GetName(), CString("default recipe"));
    EXPECT_FALSE(file->IsWaveSolder());
    EXPECT_TRUE(messages.empty());
}

// A wizard's page starts from the document's default recipe and product,
// loads a chosen recipe into a fresh default one, and completes the chosen
// set-up with the document's defaults; without a document it falls back to
// plain parts.
TEST_F(SpecifySetUpTest, AWizardPageStartsFromTheDocumentsDefaults)
{
    WriteOven("line.ovn", 0);
    WriteRecipe("r.rcx", 0, 2);
    int recipesMade = 0;
    int completed = 0;
    SSetUpCommitServices document;
    document.makeDefaultRecipe = [&recipesMade]() -> CRecipe* {
        ++recipesMade;
        // The class serves as a marker. The page's plain fallback recipe is not a CKilnRecipe, so
        // the dynamic_cast checks tell the document's recipe from the fallback.
        auto* recipe = new CKilnRecipe;
        recipe->SetName("document recipe");
        return recipe;
    };
    document.makeDefaultProduct = [] {
        auto* product = new CProduct;
        product->SetProductName("document product");
        return product;
    };
    document.setUpDefaults = [&completed](CProcessFile&) { ++completed; };
    CSpecifyOvenProductRecipeDlg::SetDocumentDefaults(std::move(document));
    // The defaults are static and their lambdas refer to this test's local counters. The guard
    // removes them even when a failed ASSERT leaves the test early; declared after the counters,
    // it also runs before they go.
    struct SUninstall {
        ~SUninstall() { CSpecifyOvenProductRecipeDlg::SetDocumentDefaults({}); }
    } uninstall;
    COnePageWizard wizard;
    {
        CSpecifyOvenProductRecipeDlg page(&wizard, 1);
        page.OnInitDialog();
        EXPECT_NE(dynamic_cast<const CKilnRecipe*>(page.GetProcessFile()->GetRecipe()), nullptr);
        EXPECT_EQ(page.GetProcessFile()->GetProduct()->GetProductName(), CString("document product"));

        page.FillFileLists();
        ASSERT_EQ(page.CommitSelection(), 1) << (messages.empty() ? "" : messages.front());
        EXPECT_EQ(page.GetProcessFile()->GetRecipe()->GetName(), CString("document recipe"));
        EXPECT_EQ(page.GetProcessFile()->GetProduct()->GetProductName(), CString("document product"));
        EXPECT_GE(completed, 1);

        // The oven has to be chosen as well, because a recipe chosen while the oven list stands on
        // "none" is refused at the commit.
        page.GetOvenList()->setCurrentRow(RowOf(page.GetOvenList(), "line"));
        // Taken after the oven choice, so that the one extra recipe counted is the fresh default
        // into which the chosen file is loaded.
        const int before = recipesMade;
        page.GetRecipeList()->setCurrentRow(RowOf(page.GetRecipeList(), "r"));
        EXPECT_EQ(recipesMade, before + 1);
        const int completedBefore = completed;
        ASSERT_EQ(page.CommitSelection(), 1) << (messages.empty() ? "" : messages.front());
        EXPECT_GT(completed, completedBefore);
    }
    CSpecifyOvenProductRecipeDlg::SetDocumentDefaults({});
    // Built after the defaults were cleared, this page must still have a recipe and a product, and
    // must still be able to commit.
    CSpecifyOvenProductRecipeDlg plain(&wizard, 1);
    plain.OnInitDialog();
    EXPECT_EQ(dynamic_cast<const CKilnRecipe*>(plain.GetProcessFile()->GetRecipe()), nullptr);
    ASSERT_NE(plain.GetProcessFile()->GetProduct(), nullptr);
    plain.FillFileLists();
    EXPECT_EQ(plain.CommitSelection(), 1) << (messages.empty() ? "" : messages.front());
}

TEST_F(SpecifySetUpTest, ARecipeWithoutAnOvenIsRefusedBeforeAnythingChanges)
{
    WriteRecipe("r.rcx", 0, 2);
    auto page = MakePage();
    page->FillFileLists();
    page->GetRecipeList()->setCurrentRow(RowOf(page->GetRecipeList(), "r"));
    // Choosing the recipe has already changed the working file, so the state to compare with is
    // taken here. Comparing pointers shows that the refused commit did not even replace a part
    // with an equal one.
    const COven* ovenBefore = page->GetProcessFile()->GetOven();
    const CRecipe* recipeBefore = page->GetProcessFile()->GetRecipe();
    const int recipesBefore = defaultRecipes;

    EXPECT_EQ(page->CommitSelection(), 0);
    EXPECT_TRUE(Shown("text24403"));
    EXPECT_EQ(page->GetProcessFile()->GetOven(), ovenBefore);
    EXPECT_EQ(page->GetProcessFile()->GetRecipe(), recipeBefore);
    EXPECT_EQ(defaultRecipes, recipesBefore);
}

TEST_F(SpecifySetUpTest, AWaveSolderOvenSetsUpWaveSoldering)
{
    WriteOven("wave3.ovn", 3);
    auto page = MakePage();
    page->FillFileLists();
    page->GetOvenList()->setCurrentRow(RowOf(page->GetOvenList(), "wave3"));
    ASSERT_EQ(page->GetProcessFile()->GetOven()->GetOvenTypeCode(), 3);
    // The result is left out of account here; what counts is that the commit turns an oven of type
    // 3 into a wave-solder set-up.
    page->CommitSelection();
    EXPECT_TRUE(page->GetProcessFile()->IsWaveSolder());
}

// A product picked from its file keeps what the file says but starts with
// the spare value cleared.
TEST_F(SpecifySetUpTest, APickedProductFileStartsWithItsSpareValueCleared)
{
    CProduct stored;
    stored.SetProductName("board");
    stored.SetSpare(7);
    ASSERT_TRUE(SaveProduct(&stored, Path("products", "board.prd").c_str()));
    auto page = MakePage();
    page->FillFileLists();
    page->GetProductList()->setCurrentRow(RowOf(page->GetProductList(), "board"));
    const CProduct* picked = page->GetProcessFile()->GetProduct();
    ASSERT_NE(picked, nullptr);
    // The stored name proves that the file was really loaded. Without this check, a default
    // product with a spare value of 0 would pass as well.
    EXPECT_EQ(picked->GetProductName(), CString("board"));
    EXPECT_EQ(picked->GetSpare(), 0);
}

// A kiln installation's default recipe on a chosen kiln-car oven: the
// accepted set-up pushes a car every 50 minutes.
TEST_F(SpecifySetUpTest, AKilnOvenWithTheDefaultRecipePushesEveryFiftyMinutes)
{
    COven kilnOven;
    kilnOven.SetOvenTypeCode(CKilnRecipe::kKilnOvenType);
    kilnOven.SetLength(CMillimeters(20000.0, kLengthMillimeters));
    kilnOven.SetScale(2.0);
    kilnOven.SetCount(10);
    ASSERT_TRUE(SaveOven(&kilnOven, Path("ovens", "kiln.ovn").c_str()));
    auto page = MakePage();
    // Replaces the counting services from MakePage, so defaultRecipes no longer moves. The recipe
    // list stays on "none", which makes the commit ask makeDefaultRecipe for the kiln recipe.
    SSetUpCommitServices services;
    services.makeDefaultRecipe = [] { return new CKilnRecipe; };
    services.makeDefaultProduct = [] { return new CProduct; };
    page->SetCommitServices(std::move(services));
    page->FillFileLists();
    page->GetOvenList()->setCurrentRow(RowOf(page->GetOvenList(), "kiln"));
    ASSERT_EQ(page->GetProcessFile()->GetOven()->GetOvenTypeCode(), CKilnRecipe::kKilnOvenType);

    ASSERT_EQ(page->CommitSelection(), 1) << (messages.empty() ? "" : messages.front());
    const auto* recipe = dynamic_cast<const CKilnRecipe*>(page->GetProcessFile()->GetRecipe());
    ASSERT_NE(recipe, nullptr);
    EXPECT_EQ(recipe->GetRecipeType(), CKilnRecipe::kKilnRecipeType);
    double minutes = 0.0;
    // GetPushInterval reports through its result whether there is an interval and writes it to
    // minutes. The result is asserted first, so an untouched 0.0 is not mistaken for an answer.
    ASSERT_TRUE(recipe->GetPushInterval(0, minutes));
    EXPECT_NEAR(minutes, 50.0, 1e-9);
}

TEST_F(SpecifySetUpTest, TheWaveSolderOpenerListsAndAcceptsOnlyItsTypes)
{
    for (auto [name, type] : {std::pair{"conveyor.ovn", 0}, {"wave3.ovn", 3}, {"wave5.ovn", 5}})
        WriteOven(name, type);
    for (auto [name, type] : {std::pair{"plain.rcx", 0}, {"wave7.rcx", 7}, {"wave11.rcx", 11}})
        WriteRecipe(name, type, 2);
    for (auto [name, type] : {std::pair{"board.prd", 0}, {"one.prd", 1}, {"two.prd", 2}})
        WriteProduct(name, type);
    std::ofstream(Path("ovens", "junk.ovn")) << "not a stored document";
    auto page = MakePage();
    page->AddAllowedOvenType(3);
    // Adding an oven type also allows the product types that go with it: 3 and 5 bring in 1 and 2.
    // The repeated 5 is kept as a third oven type but adds no further product type.
    page->AddAllowedOvenType(5);
    page->AddAllowedOvenType(5);
    EXPECT_EQ(page->GetAllowedTypes().ovenTypes.size(), 3u);
    EXPECT_EQ(page->GetAllowedTypes().productTypes, (std::vector<unsigned>{1, 2}));
    page->FillFileLists();

    // The type 0 files are filtered out of all three lists, and so is the unreadable junk file.
    // Recipes have type numbers of their own: 7 and 11 are allowed by the same two oven types.
    EXPECT_EQ(Items(page->GetOvenList()), (std::vector<std::string>{"wave3", "wave5"}));
    EXPECT_EQ(Items(page->GetRecipeList()), (std::vector<std::string>{"wave11", "wave7"}));
    EXPECT_EQ(Items(page->GetProductList()), (std::vector<std::string>{"one", "two"}));

    struct Case {
        const char* file;
        bool accepted;
        const char* message;
    };
    // A readable oven of the wrong type and an unreadable file are both refused, but with
    // different messages. Text 24403 is also the one shown for a recipe without an oven.
    for (const Case& c : {Case{"wave5.ovn", true, nullptr}, Case{"conveyor.ovn", false, "text174"},
                          Case{"junk.ovn", false, "text24403"}}) {
        messages.clear();
        EXPECT_EQ(page->ValidateOvenFile(Path("ovens", c.file).c_str()), c.accepted) << c.file;
        if (c.message != nullptr)
            EXPECT_TRUE(Shown(c.message)) << c.file;
        else
            EXPECT_TRUE(messages.empty()) << c.file;
    }
    messages.clear();
    EXPECT_FALSE(page->ValidateRecipeFile(Path("recipes", "plain.rcx").c_str()));
    EXPECT_TRUE(Shown("text176"));
    EXPECT_FALSE(page->ValidateProductFile(Path("products", "board.prd").c_str()));
    EXPECT_TRUE(Shown("text178"));
    // A stored file of the wrong kind fails to load as a product, which gives text 24405 and not
    // the wrong-type text 178. The distinct ids make a clear between these checks unnecessary.
    EXPECT_FALSE(page->ValidateProductFile(Path("ovens", "wave3.ovn").c_str()));
    EXPECT_TRUE(Shown("text24405"));
}

// A chosen file that does not load must not leave the part of the file
// chosen before it in the set-up while the page shows the placeholder.
TEST_F(SpecifySetUpTest, AFileThatFailsToLoadCommitsTheDefaultPart)
{
    // The oven chosen first is of type 3, so that a part left over from it could be told from the
    // default oven, which is of type 0.
    WriteOven("wave3.ovn", 3);
    auto page = MakePage();
    page->FillFileLists();
    page->GetOvenList()->setCurrentRow(RowOf(page->GetOvenList(), "wave3"));
    ASSERT_EQ(page->GetProcessFile()->GetOven()->GetOvenTypeCode(), 3);

    const std::string junk = Path("ovens", "damaged.ovn");
    std::ofstream(junk) << "not a stored document";
    // The damaged file is written after the lists were filled, so AddFile has to bring it in as
    // the chosen entry.
    page->GetOvenList()->AddFile(junk.c_str(), true);
    ASSERT_GT(page->GetOvenList()->currentRow(), 0);

    // The commit is accepted although the chosen file did not load: the set-up gets the default
    // oven with its two outside entries.
    ASSERT_EQ(page->CommitSelection(), 1);
    const COven* oven = page->GetProcessFile()->GetOven();
    EXPECT_EQ(oven->GetOvenTypeCode(), 0);
    EXPECT_EQ(oven->GetZoneCount(), 2);
    EXPECT_FALSE(page->GetProcessFile()->IsWaveSolder());
}

TEST_F(SpecifySetUpTest, GoingBackKeepsTheChoiceAndGoingForwardRefillsOnNone)
{
    WriteOven("a.ovn", 0);
    // A plain widget as parent shows that page mode works without a wizard around it. It is
    // declared before the page, so the page is destroyed first and the parent does not delete it a
    // second time.
    QWidget wizardArea;
    auto page = MakePage(&wizardArea, 1);
    page->OnActivatePage(TRUE, TRUE);
    page->GetOvenList()->setCurrentRow(RowOf(page->GetOvenList(), "a"));
    ASSERT_GT(page->GetOvenList()->currentRow(), 0);

    // The second argument is the direction. Going back must leave the lists alone, while going
    // forward fills them anew and so drops the choice together with its tooltip.
    page->OnActivatePage(TRUE, FALSE);
    EXPECT_GT(page->GetOvenList()->currentRow(), 0);
    EXPECT_FALSE(page->GetListToolTip(CSpecifyOvenProductRecipeDlg::IDC_OVEN_LIST).IsEmpty());
    page->OnActivatePage(TRUE, TRUE);
    EXPECT_EQ(page->GetOvenList()->currentRow(), 0);
    EXPECT_TRUE(page->GetListToolTip(CSpecifyOvenProductRecipeDlg::IDC_OVEN_LIST).IsEmpty());
}

TEST_F(SpecifySetUpTest, AnOvenOfTheSameTypeKeepsItsPreviewWindow)
{
    WriteOven("first.ovn", 0);
    WriteOven("second.ovn", 0);
    WriteOven("batch.ovn", 2);
    auto page = MakePage();
    page->FillFileLists();
    page->GetOvenList()->setCurrentRow(RowOf(page->GetOvenList(), "first"));
    const CGOvenPreview* preview = page->GetOvenPreview();
    ASSERT_NE(preview, nullptr);
    // The preview looks at the page's own working file, not at a copy. That is why the same window
    // can go on to show the second oven.
    EXPECT_EQ(preview->GetProcessFile(), page->GetProcessFile());

    page->GetOvenList()->setCurrentRow(RowOf(page->GetOvenList(), "second"));
    EXPECT_EQ(page->GetOvenPreview(), preview);
    page->GetOvenList()->setCurrentRow(RowOf(page->GetOvenList(), "batch"));
    // Only the presence of a preview is checked for the other type. Comparing it with the old
    // pointer would prove nothing, since a new window may be given the freed address.
    EXPECT_NE(page->GetOvenPreview(), nullptr);
    EXPECT_EQ(page->GetProcessFile()->GetOven()->GetOvenTypeCode(), 2);
}

TEST_F(SpecifySetUpTest, TheRecipeSummaryShowsMissingZonesAndAMisfitOnlyWithAnOven)
{
    WriteOven("empty.ovn", 0);
    WriteRecipe("outside.rcx", 0, 2);
    WriteRecipe("three.rcx", 0, 5);
    auto page = MakePage();
    page->FillFileLists();
    CGXGrid* grid = page->GetRecipeGrid();
    ASSERT_NE(grid, nullptr);

    page->GetRecipeList()->setCurrentRow(RowOf(page->GetRecipeList(), "outside"));
    // Two rows come before the zones. With both of its entries outside the oven the recipe has no
    // zone to list, so a single grey row with text 508 follows: 2 + 1 = 3.
    ASSERT_EQ(grid->GetRowCount(), 3u);
    EXPECT_EQ(grid->GetValueRowCol(3, 0), CString("text508"));
    CGXStyle grey;
    grid->ComposeStyleRowCol(3, 0, &grey);
    EXPECT_EQ(grey.GetInterior().GetColor(), COLORREF(0xE1E1E1));

    // The recipe does not fit the empty oven, but no oven is chosen yet.
    page->GetRecipeList()->setCurrentRow(RowOf(page->GetRecipeList(), "three"));
    // Of the five entries three are zones, giving 2 + 3 = 5 rows, the last one showing 3. There is
    // no sixth row for a misfit yet.
    ASSERT_EQ(grid->GetRowCount(), 5u);
    EXPECT_EQ(grid->GetValueRowCol(5, 1), CString("3"));

    // Choosing an oven refreshes the recipe summary too: the misfit row is added although the
    // recipe list was not touched.
    page->GetOvenList()->setCurrentRow(RowOf(page->GetOvenList(), "empty"));
    ASSERT_EQ(grid->GetRowCount(), 6u);
    EXPECT_EQ(grid->GetValueRowCol(6, 0), CString("text542"));
    CGXStyle red;
    grid->ComposeStyleRowCol(6, 0, &red);
    // A COLORREF keeps red in its lowest byte, so 0x0000FF is pure red, not blue.
    EXPECT_EQ(red.GetTextColor(), COLORREF(0x0000FF));
}

TEST_F(SpecifySetUpTest, OnlyTheProfileOpenersOfferFinishOnAFinishCapablePage)
{
    struct Case {
        int kind;
        bool finishCapable;
        bool offersFinish;
    };
    // Finish needs both conditions: an opener of kind 3 or 15 and a page that is finish capable.
    // Kind 4 fails the first and the last case fails the second.
    for (const Case& c : {Case{3, true, true}, Case{15, true, true}, Case{4, true, false}, Case{3, false, false}}) {
        COnePageWizard wizard;
        // Finish starts hidden and Next enabled, so in the cases that offer Finish the page itself
        // must have changed both buttons.
        wizard.ShowFinish(FALSE);
        wizard.EnableNext(TRUE);
        auto* page = new CSpecifyOvenProductRecipeDlg(&wizard, 1);
        // The wizard becomes the Qt parent and deletes the page at the end of each case, so the
        // page is not deleted by hand.
        page->setParent(&wizard);
        page->SetOpenerKind(c.kind);
        page->SetFinishCapable(c.finishCapable);
        page->OnInitDialog();
        page->OnActivatePage(TRUE, TRUE);
        EXPECT_EQ(wizard.IsButtonShown(CWizard::FinishButton) != 0, c.offersFinish) << c.kind;
        EXPECT_EQ(wizard.IsButtonEnabled(CWizard::NextButton) != 0, !c.offersFinish) << c.kind;
        // HideFinish gives 1 in every case, even where Finish is shown: it is the activation of
        // the page that brings the button in, not this answer.
        EXPECT_EQ(page->HideFinish(), 1);
    }
}

TEST_F(SpecifySetUpTest, AnAcceptedSetUpGoesToTheTargetAndToTheRunOnlyWhenAsked)
{
    WriteRecipe("r.rcx", 0, 2);
    struct Case {
        bool applyToRun;
        bool recipeWithoutOven;
        bool accepted;
        int applied;
    };
    // The cases are accepted and applied, accepted but not applied, and refused. The last one asks
    // for the run as well, so its count of 0 shows that a refused set-up never reaches the run.
    for (const Case& c : {Case{true, false, true, 1}, Case{false, false, true, 0}, Case{true, true, false, 0}}) {
        auto page = MakePage();
        CProcessFile target;
        int applied = 0;
        page->SetTargetProcessFile(&target);
        page->SetApplyToCurrentRun(c.applyToRun);
        page->SetApplyToRun([&applied](const CProcessFile&) { ++applied; });
        page->FillFileLists();
        if (c.recipeWithoutOven)
            page->GetRecipeList()->setCurrentRow(RowOf(page->GetRecipeList(), "r"));

        // UpdateData(TRUE) takes the whole accepting path, with the copy to the target and the
        // applying to the run, and returns FALSE when the commit refuses.
        EXPECT_EQ(page->UpdateData(TRUE) != 0, c.accepted);
        EXPECT_EQ(applied, c.applied);
        EXPECT_EQ(target.GetOven() != nullptr, c.accepted);
        if (c.accepted) {
            // The target must get an oven of its own. The page owns the working file and deletes
            // it, so a shared pointer value would dangle once the page is gone.
            EXPECT_NE(target.GetOven(), page->GetProcessFile()->GetOven());
            EXPECT_EQ(target.GetOven()->GetZoneCount(), 2);
        }
    }
}

// The lists keep their names whole beside the previews, once a choice has
// brought the oven's picture in; the oven's placeholder and picture keep to
// their own cell.
TEST_F(SpecifySetUpTest, TheListsShowTheirLongestNamesWhole)
{
    WriteOven("Sample Reflow Oven of Line Seven.ovn", 0);
    WriteRecipe("Sample Reflow Recipe for Line Seven.rcx", 0, 0);
    auto page = MakePage();
    page->FillFileLists();
    // The sizes and places compared below exist only once the page is shown and its pending layout
    // events have run.
    page->show();
    QCoreApplication::processEvents();
    QListWidget* oven = page->GetOvenList();
    // Before a choice the placeholder stands beside the list, not over it.
    const QWidget* noOven = nullptr;
    // The page has no getter for the oven's placeholder, so it is looked up by the control id that
    // each control carries as a property.
    for (const QWidget* child : page->findChildren<QWidget*>())
        if (child->property("controlId").toInt() == CSpecifyOvenProductRecipeDlg::IDC_NO_OVEN)
            noOven = child;
    ASSERT_NE(noOven, nullptr);
    EXPECT_TRUE(noOven->isVisible());
    EXPECT_FALSE(noOven->geometry().intersects(oven->geometry()));
    // Row 0 is "none" and row 1 the only file. The second processEvents lets the layout settle
    // again, now with the picture in place of the placeholder.
    oven->setCurrentRow(1);
    QCoreApplication::processEvents();
    ASSERT_NE(page->GetOvenPreview(), nullptr);
    EXPECT_FALSE(noOven->isVisible());
    // The oven's picture fills its frame.
    const QWidget* frame = page->GetDlgItem(CSpecifyOvenProductRecipeDlg::IDC_OVEN_FRAME);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(page->GetOvenPreview()->size(), frame->contentsRect().size());
    for (QListWidget* list : {oven, static_cast<QListWidget*>(page->GetRecipeList())}) {
        ASSERT_EQ(list->count(), 2);
        const QString name = list->item(1)->text();
        // The viewport is the part of the list that shows text, without frame and scroll bars, so
        // a name as wide as the viewport still fits.
        EXPECT_GE(list->viewport()->width(), list->fontMetrics().horizontalAdvance(name)) << name.toStdString();
    }
}

}  // namespace specify_setup_test

// The process set-up wizard: each family's pages and where they lead, the
// Back rules, the default product, the choice of an existing oven (a file
// that does not load keeps the process oven), the choice of a recipe and the
// save page's process file, which reloads equal.
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/oven_recipe.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/model/recipes/solar_recipe.h"
#include "kalvix/model/parameters/slope_analysis_parameters.h"
#include "kalvix/model/parameters/solar_analysis_parameters.h"
#include "kalvix/options/global_options.h"
#include "kalvix/prediction/product/noded_pcb.h"
#include "kalvix/setup/ui/process/process_setup_wizard.h"
#include "kalvix/setup/ui/process/process_setup_wizard_pages.h"
#include "kalvix/setup/ui/oven/oven_setup_wizard_pages.h"
#include "kalvix/setup/ui/recipe/recipe_setup_wizard_pages.h"
#include "kalvix/controls/ui/file_list_box.h"
#include "kalvix/graph/ui/editors/g_oven_preview.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace process_setup_wizard_test {

namespace {

using Wizard = CProcessSetupWizardDlg;
using kalvix::ui::CScopedMessageBoxHandler;
using kalvix::ui::SMessageBoxRequest;

// Builds the process set-up wizard for one product family over a temporary folder and checks its
// page graph, its choice pages and the files it writes. SProcessWizardRun holds what one run
// shares: options, services, process file, texts and recorded messages. A test adjusts these
// first, calls Start once to build the wizard from them, then fetches a page by number and drives
// it through OnActivatePage, UpdateData, IsPageComplete or OnNext. The outcome is read back from
// the process file, the disk or the messages.
class CBakeChartStandInPage : public CWizardDlgBase
{
public:
    CBakeChartStandInPage(CWizard* wizard, UINT id) : CWizardDlgBase(id, wizard) {}
};

// Only reflow and oven get a recipe class of their own; every other family, solar included, gets a
// plain CRecipe. That is why the solar test supplies its own createRecipe.
std::unique_ptr<CRecipe> NewRecipeOf(int family)
{
    std::unique_ptr<CRecipe> recipe;
    if (family == kFamilyReflow)
        recipe = std::make_unique<CReflowRecipe>();
    else if (family == kFamilyOven)
        recipe = std::make_unique<COvenRecipe>();
    else
        recipe = std::make_unique<CRecipe>();
    // The default analyses are added here, so the file's first recipe and those the wizard asks
    // for through createRecipe start out alike.
    recipe->CreateDefaultAnalyses();
    return recipe;
}

// One wizard with its surroundings. The wizard pointer is null until Start, so the helpers that
// look up pages may be called only after it.
struct SProcessWizardRun
{
    explicit SProcessWizardRun(int family, bool bakeChart = false) : options(family), family(family)
    {
        // The application object has to exist before any widget. The wizard is the first widget
        // here and is built later, in Start.
        kalvix::ui::test::App();
        // The folder keeps its trailing slash because paths are made by plain concatenation, such
        // as Folder() + "line.pro". Ovens, recipes, products and processes all share it and are
        // told apart by extension.
        const CString folder((dir.path() + "/").toUtf8().constData());
        options.SetOvenDir(folder);
        options.SetRecipeDir(folder);
        options.SetProductDir(folder);
        options.SetProcessDir(folder);
        // The default product test counts on this 3: it expects three probe map entries, numbered
        // 1 to 3.
        options.SetDefaultNumberOfProbes(3);
        app.options = &options;
        app.unitsFormatter = &formatter;
        // Each analysis type is shown except 11, which follows bakeChart. The expected page
        // numbers depend on this, since the two bake chart pages push later pages up by two.
        services.isAnalysisShown = [bakeChart](int, int, unsigned type) { return type != 11 || bakeChart; };
        services.createRecipe = [family] { return NewRecipeOf(family); };
        services.makeBakeChartPages = [](CWizard* wizard, CRecipe*) {
            // The ids 3100 and 3101 let a test recognise these two pages by their template,
            // wherever the wizard numbers them.
            return std::vector<CWizardDlgBase*>{new CBakeChartStandInPage(wizard, 3100),
                                                new CBakeChartStandInPage(wizard, 3101)};
        };
        file.SetOven(new COven, 1);
        // release() ends the unique_ptr's hold, so the recipe is not deleted here. The file has an
        // oven and a recipe before the wizard is built.
        file.SetRecipe(NewRecipeOf(family).release(), 1);
    }

    // An empty path stands for a new process file, a path for an existing one. The wizard receives
    // the services here, so a test replaces a service before this call.
    Wizard& Start(const CString& path = CString())
    {
        wizard = std::make_unique<Wizard>(nullptr, &file, path, services);
        wizard->EnsureInitialised();
        wizard->show();
        // Handles the events that showing the wizard has queued, so the caller sees the page it
        // has settled on.
        QApplication::processEvents();
        return *wizard;
    }
    CString Folder() const { return CString((dir.path() + "/").toUtf8().constData()); }
    // Page numbers count from 1 while GetPage takes an index from 0, hence number - 1 here and in
    // the helpers below. A missing page gives 0.
    UINT TemplateOf(int number) const
    {
        const CWizardDlgBase* page = wizard->GetPage(number - 1);
        return page != nullptr ? page->m_nPageId : 0;
    }
    // Gives the pages a page can lead to, as numbers and in the wizard's own order. A page without
    // a node and a page that ends the road both give an empty list.
    std::vector<int> Successors(int number) const
    {
        std::vector<int> out;
        const CWizardNode* node = wizard->FindNode(wizard->GetPage(number - 1));
        if (node != nullptr && node->m_pSuccessors)
            for (const CWizardDlgBase* page : *node->m_pSuccessors)
                out.push_back(wizard->GetPageNumber(page));
        return out;
    }
    // Gives 0 when the page has no node or no back page recorded, which cannot clash with a real
    // page because numbers start at 1.
    int BackOf(int number) const
    {
        const CWizardNode* node = wizard->FindNode(wizard->GetPage(number - 1));
        return node != nullptr && node->m_pBackPage != nullptr ? wizard->GetPageNumber(node->m_pBackPage) : 0;
    }
    // The cast gives null when the page at that number is of another class, so tests assert the
    // result before using it.
    template <class Page>
    Page* PageAt(int number) const
    {
        return qobject_cast<Page*>(wizard->GetPage(number - 1));
    }

    // The order of the members matters. They are destroyed in reverse, so the wizard goes before
    // the file, services and options it works on, and the temporary folder is removed last.
    QTemporaryDir dir;
    CGlobalOptions options;
    int family;
    CUnitsFormatter formatter;
    CFakeAppServices app;
    SRecipeWizardServices services;
    CProcessFile file;
    std::unique_ptr<Wizard> wizard;
    // Each message text is its id with an "m" before it, so a test that expects "m874" knows
    // exactly which message was raised. The other entries are the file patterns and the process
    // file's extension.
    CScopedStringTable texts{{{362, "*.ovn"}, {369, "*.rcx"}, {370, "*.prd"}, {802, ".pro"}, {806, "m806"},
                              {1182, "m1182"}, {808, "m808"}, {876, "m876"}, {874, "m874"}, {662, "m662"}}};
    std::vector<std::string> messages;
    // Requests are recorded and answered with yes, so no test waits for a user. The handler writes
    // to messages, which is therefore declared before it and outlives it.
    CScopedMessageBoxHandler boxes{[this](const SMessageBoxRequest& request) {
        messages.push_back(request.text);
        return IDYES;
    }};
};

// Goes from number to page and back. The result equals the number only when the wizard's page list
// and its numbering agree.
int GetPageNumberOf(const Wizard& wizard, int number)
{
    return wizard.GetPageNumber(wizard.GetPage(number - 1));
}

}  // namespace

// Compares the numbers the wizard reports with a table, family by family. A 0 means that the
// family has no such page. The calculations list is compared in order, not as a set.
TEST(ProcessSetupWizard, EachFamilyNumbersItsPagesAndItsCalculationsLeadToThem)
{
    struct SCase
    {
        const char* name;
        int family;
        bool bakeChart;
        // Area, mimics, humidity, ramp-up, temperature difference, rising temperature.
        std::vector<int> numbers;
        std::vector<int> calculations;
    };
    // With the bake chart, its two pages take 27 and 28, and each oven page from 27 on moves up by
    // two: area 27 becomes 29 and rising temperature 32 becomes 34, while 26 stays.
    const SCase cases[] = {
        {"oven", kFamilyOven, false, {27, 28, 31, 29, 30, 32}, {26, 31, 13, 14, 29, 15, 16, 17, 30, 27, 32, 18}},
        {"oven with the bake chart", kFamilyOven, true, {29, 30, 33, 31, 32, 34},
         {26, 33, 13, 14, 31, 15, 16, 17, 32, 29, 34, 18}},
        {"furnace", kFamilyFurnace, false, {26, 27, 0, 0, 0, 28}, {13, 14, 15, 16, 17, 26, 28, 18}},
        {"reflow", kFamilyReflow, false, {29, 0, 0, 0, 0, 30}, {27, 13, 14, 15, 16, 17, 29, 30, 18}},
        {"kiln", kFamilyKiln, false, {30, 28, 29, 0, 0, 31}, {26, 27, 29, 13, 14, 15, 16, 17, 30, 31, 18}},
        {"food", kFamilyFood, false, {29, 30, 27, 0, 0, 31}, {26, 27, 28, 13, 14, 15, 16, 17, 29, 31, 18}},
        {"solar", kFamilySolar, false, {26, 0, 0, 0, 0, 29}, {27, 28, 13, 14, 15, 16, 17, 26, 29, 18}},
        // A family without pages of its own still has every family's analyses.
        {"lite", kFamilyLite, false, {0, 0, 0, 0, 0, 26}, {13, 14, 15, 16, 17, 26, 18}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh run, because the page numbers depend on the family and on the
        // analyses shown when the wizard is built.
        SProcessWizardRun run(c.family, c.bakeChart);
        Wizard& wizard = run.Start();
        EXPECT_EQ((std::vector<int>{wizard.GetAreaPage(), wizard.GetMimicsPage(), wizard.GetHumidityPage(),
                                    wizard.GetRampUpPage(), wizard.GetTempDiffPage(), wizard.GetRisingTempPage()}),
                  c.numbers);
        EXPECT_EQ(run.Successors(Wizard::kCalculationsPage), c.calculations);
        // Each calculation page leads back to the calculations page and nowhere else. The recipe's
        // save page is left out because it leads on to the choice of a product.
        for (int page : c.calculations)
            if (page != Wizard::kSaveRecipePage) {
                EXPECT_EQ(run.Successors(page), std::vector<int>{Wizard::kCalculationsPage}) << "page " << page;
            }
        // The mimics page is in none of the calculations lists above. It hangs off the zones page,
        // as the second way on after saving the oven.
        if (wizard.GetMimicsPage() != 0) {
            EXPECT_EQ(run.Successors(Wizard::kZonesPage), (std::vector<int>{Wizard::kSaveOvenPage, wizard.GetMimicsPage()}));
            EXPECT_EQ(run.TemplateOf(wizard.GetMimicsPage()), 3075u);
        } else {
            EXPECT_EQ(run.Successors(Wizard::kZonesPage), std::vector<int>{Wizard::kSaveOvenPage});
        }
    }
}

// Checks the main road through the oven, recipe and product choices, then what the bake chart and
// the reflow family change in it.
TEST(ProcessSetupWizard, TheRoadAndItsBackRules)
{
    SProcessWizardRun plain(kFamilyOven);
    Wizard& wizard = plain.Start();
    EXPECT_EQ(wizard.GetShownPage(), wizard.GetPage(Wizard::kInstructionsPage - 1));
    // The order carries meaning. The oven test below expects next choice 0 for an existing oven
    // and 1 for a new one, matching the recipe choice in first place and the zones page in second.
    EXPECT_EQ(plain.Successors(Wizard::kSelectOvenPage), (std::vector<int>{Wizard::kSelectRecipePage, Wizard::kZonesPage}));
    EXPECT_EQ(plain.Successors(Wizard::kSelectRecipePage),
              (std::vector<int>{Wizard::kSelectProductPage, Wizard::kZoneTemperaturesPage}));
    EXPECT_EQ(plain.Successors(Wizard::kSelectProductPage), (std::vector<int>{Wizard::kSavePage, Wizard::kPicturePage}));
    EXPECT_EQ(plain.Successors(Wizard::kSaveRecipePage), std::vector<int>{Wizard::kSelectProductPage});
    EXPECT_EQ(plain.BackOf(Wizard::kSelectRecipePage), Wizard::kSelectOvenPage);
    // The recipe's save page also leads to the product choice, yet the page recorded for Back is
    // the recipe choice, so Back passes over the recipe's own pages.
    EXPECT_EQ(plain.BackOf(Wizard::kSelectProductPage), Wizard::kSelectRecipePage);
    EXPECT_EQ(plain.BackOf(Wizard::kSavePage), Wizard::kSelectProductPage);
    EXPECT_EQ(plain.BackOf(Wizard::kCalculationsPage), Wizard::kToleranceCurvePage);
    // The process save page has no successor: the road ends here.
    EXPECT_TRUE(plain.Successors(Wizard::kSavePage).empty());

    SProcessWizardRun baked(kFamilyOven, true);
    baked.Start();
    // Back from the calculations goes to 27 although 28 leads there too, so the selection page is
    // passed over. Without the bake chart the same Back goes to the tolerance curve page, as
    // checked above.
    EXPECT_EQ(baked.BackOf(Wizard::kCalculationsPage), 27);
    EXPECT_EQ(baked.BackOf(27), Wizard::kToleranceCurvePage);
    EXPECT_EQ(baked.Successors(Wizard::kToleranceCurvePage), (std::vector<int>{Wizard::kToleranceSelectPage, 27}));
    // The bake chart pages after the product value page: the default page
    // leads to the selection page, or past it when it keeps the default.
    EXPECT_EQ(baked.TemplateOf(27), 3100u);
    EXPECT_EQ(baked.TemplateOf(28), 3101u);
    EXPECT_EQ(baked.Successors(Wizard::kToleranceSelectPage), std::vector<int>{27});
    EXPECT_EQ(baked.Successors(27), (std::vector<int>{28, Wizard::kCalculationsPage}));
    EXPECT_EQ(baked.Successors(28), std::vector<int>{Wizard::kCalculationsPage});

    // Reflow: zone temperatures lead to the oven settings, the second
    // analysis-settings stage or the recipe's save page.
    SProcessWizardRun reflow(kFamilyReflow);
    reflow.Start();
    EXPECT_EQ(reflow.Successors(Wizard::kZoneTemperaturesPage),
              (std::vector<int>{Wizard::kOvenSettingsPage, 28, Wizard::kSaveRecipePage}));
    EXPECT_EQ(reflow.Successors(Wizard::kOvenSettingsPage), (std::vector<int>{26, Wizard::kOvenStartPage}));
    EXPECT_EQ(reflow.Successors(28), std::vector<int>{Wizard::kSaveRecipePage});
    EXPECT_EQ(GetPageNumberOf(*reflow.wizard, 28), 28);
}

// The password page comes first only when the file has a password and the wizard was given a path.
// With the same password and no path it starts on the instructions.
TEST(ProcessSetupWizard, AProtectedProcessFileStartsOnItsPassword)
{
    SProcessWizardRun run(kFamilyOven);
    run.file.SetPassword("secret");
    // No line.pro is written to disk here. The path and the password held by the file object are
    // enough to choose the first page.
    Wizard& existing = run.Start(run.Folder() + "line.pro");
    EXPECT_EQ(existing.GetShownPage(), existing.GetPage(Wizard::kPasswordPage - 1));

    SProcessWizardRun fresh(kFamilyOven);
    fresh.file.SetPassword("secret");
    Wizard& created = fresh.Start();
    EXPECT_EQ(created.GetShownPage(), created.GetPage(Wizard::kInstructionsPage - 1));
}

// Start is all that is needed: the file must hold a product afterwards, though the run sets only
// an oven and a recipe.
TEST(ProcessSetupWizard, TheDefaultProductHasTheDefaultProbesAtTheOrigin)
{
    for (int family : {kFamilyReflow, kFamilyOven, kFamilySolar}) {
        SCOPED_TRACE(family);
        SProcessWizardRun run(family);
        run.Start();
        const CProduct* product = run.file.GetProduct();
        ASSERT_NE(product, nullptr);
        // Comparing the two truth values checks both directions: reflow must have a CNodedPcb, and
        // the other families must not.
        EXPECT_EQ(dynamic_cast<const CNodedPcb*>(product) != nullptr, family == kFamilyReflow);
        EXPECT_EQ(product->GetProbeAlignmentMode(), 1);
        // A solar product starts with its alignment option off, as the
        // document's own default process file has it.
        EXPECT_EQ(product->GetAlignmentOption(), family == kFamilySolar ? 0 : 1);
        // Asserted, not just expected, because the loop below reads three entries.
        ASSERT_EQ(product->GetProbeMapEntryCount(), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_DOUBLE_EQ(product->GetProbeMapEntry(i)->GetX().GetMillimeters(), 0.0);
            EXPECT_DOUBLE_EQ(product->GetProbeMapEntry(i)->GetY().GetMillimeters(), 0.0);
            EXPECT_EQ(product->GetProbeMapEntry(i)->GetProbeNumber(), i + 1);
        }
    }
}

// The expected types are those behind the four buttons, in button order, with -1 for a button that
// has no type. Solar has only -1 entries and uses a list instead.
TEST(ProcessSetupWizard, TheInstructionsGiveTheOvenItsType)
{
    struct SCase
    {
        int family;
        std::vector<int> types;
        bool list;
    };
    const SCase cases[] = {
        {kFamilyReflow, {0, 5, 3, 1}, false}, {kFamilyKiln, {4, 0, 1, -1}, false},
        {kFamilyFood, {0, 1, 2, -1}, false},  {kFamilyOven, {0, 1, -1, -1}, false},
        {kFamilySolar, {-1, -1, -1, -1}, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.family);
        SProcessWizardRun run(c.family);
        run.Start();
        auto* page = run.PageAt<CProcessSetupWizardInstructionsDlg>(Wizard::kInstructionsPage);
        ASSERT_NE(page, nullptr);
        // Copies exactly four entries from the pointer the page returns, so the comparison also
        // covers the unused buttons.
        EXPECT_EQ(std::vector<int>(page->GetButtonTypes(), page->GetButtonTypes() + 4), c.types);
        EXPECT_EQ(page->UsesList(), c.list);
        // The oven type chosen is drawn beside the choice.
        ASSERT_NE(page->GetPreview(), nullptr);
        EXPECT_EQ(page->GetPreviewType(), c.list ? 0 : c.types[0]);
        EXPECT_TRUE(page->GetPreview()->isVisibleTo(page));
        if (!c.list) {
            // Each family without a list has a real type behind its second button. For reflow the
            // click turns the preview from type 0 to 5.
            page->GetDlgItemAs<QRadioButton>(CProcessSetupWizardInstructionsDlg::IDC_TYPE_2)->click();
            EXPECT_EQ(page->GetPreviewType(), c.types[1]);
            // The click is checked on the preview alone. The oven in the file is checked after
            // this call, made with FALSE, where other tests pass TRUE to enter a page.
            page->OnActivatePage(FALSE, TRUE);
            EXPECT_EQ(run.file.GetOven()->GetOvenTypeCode(), c.types[1]);
        }
    }
}

// Takes one page through three states of the folder: no oven file, a good one, and one spoilt
// after it was chosen.
TEST(ProcessSetupWizard, AnEmptyOvenListChoosesANewOvenAFileThatDoesNotLoadKeepsTheOven)
{
    SProcessWizardRun run(kFamilyOven);
    run.Start();
    auto* page = run.PageAt<CProcessSetupWizardSelectOvenDlg>(Wizard::kSelectOvenPage);
    ASSERT_NE(page, nullptr);
    page->OnActivatePage(TRUE, TRUE);
    EXPECT_FALSE(page->IsExistingChosen());
    EXPECT_EQ(page->GetNextChoice(), 1);

    // An oven file of the process oven's type is offered and chosen.
    COven saved;
    saved.CreateZones(5);
    saved.SetManufacturer("Line 4");
    const CString path = run.Folder() + "line4.ovn";
    ASSERT_TRUE(SaveOven(&saved, path));
    run.file.GetOven()->SetManufacturer("before");
    // The file was written after the first activation, so the page is activated again to find it.
    // It is then chosen without a selection by the test.
    page->OnActivatePage(TRUE, TRUE);
    ASSERT_TRUE(page->IsExistingChosen());
    EXPECT_EQ(page->GetChosenPath(), path);
    EXPECT_EQ(page->GetNextChoice(), 0);

    // The file spoilt before Next: the exchange fails, the oven stays.
    {
        // The block ends the QFile, which flushes and closes it, so the spoilt content is on disk
        // before the page loads the file.
        QFile spoilt(QString::fromUtf8(path.GetString()));
        ASSERT_TRUE(spoilt.open(QIODevice::WriteOnly | QIODevice::Truncate));
        spoilt.write("not an oven");
    }
    EXPECT_FALSE(page->UpdateData(TRUE));
    EXPECT_EQ(run.file.GetOven()->GetManufacturer(), CString("before"));

    // Writing the good oven back is enough. The page keeps its choice, so the same exchange now
    // succeeds and brings the name, the 5 zones and the file's path.
    ASSERT_TRUE(SaveOven(&saved, path));
    ASSERT_TRUE(page->UpdateData(TRUE));
    EXPECT_EQ(run.file.GetOven()->GetManufacturer(), CString("Line 4"));
    EXPECT_EQ(run.file.GetOven()->GetZoneCount(), 5);
    EXPECT_EQ(run.file.GetOven()->GetFilePath(), path);
}

// The product chosen or made on the way is carried as the oven carries
// it: a batch oven's load is a rack, not a row across a belt.
TEST(ProcessSetupWizard, TheProductTakesTheCarrierOfItsOven)
{
    struct SCarrierCase
    {
        int ovenType;
        int carrier;
    };
    // Pairs of oven type and expected carrier: type 0 gives 3, type 1 gives 0 and type 4 gives 4.
    // The two codes are separate scales and agree only for the last pair.
    for (const SCarrierCase& c : {SCarrierCase{0, 3}, SCarrierCase{1, 0}, SCarrierCase{4, 4}}) {
        SCOPED_TRACE(c.ovenType);
        SProcessWizardRun run(kFamilyFood);
        // Set before Start, so the wizard is built on an oven that already has the type under
        // test.
        run.file.GetOven()->SetOvenTypeCode(c.ovenType);
        run.Start();
        auto* page = run.PageAt<CProcessSetupWizardSelectProductDlg>(Wizard::kSelectProductPage);
        ASSERT_NE(page, nullptr);
        page->OnActivatePage(TRUE, TRUE);
        ASSERT_FALSE(page->IsExistingChosen());
        ASSERT_TRUE(page->UpdateData(TRUE));
        // Fetched after the exchange, so the check reads the product the file holds by then.
        CProduct* product = run.file.GetProduct();
        EXPECT_EQ(product->Get3DObjectKind(), c.carrier);
    }
}

TEST(ProcessSetupWizard, ANewRecipeStartsFromTheDefaultsAndTheListChoiceNeedsAFile)
{
    SProcessWizardRun run(kFamilyFurnace);
    run.Start();
    run.file.GetOven()->CreateZones(4);
    auto* page = run.PageAt<CProcessSetupWizardSelectRecipeDlg>(Wizard::kSelectRecipePage);
    ASSERT_NE(page, nullptr);
    page->OnActivatePage(TRUE, TRUE);
    EXPECT_FALSE(page->IsExistingChosen());
    // The name is changed first so that a fresh recipe can be recognised: after the exchange it
    // must be empty again.
    run.file.GetRecipe()->SetName("changed");
    ASSERT_TRUE(page->UpdateData(TRUE));
    EXPECT_EQ(run.file.GetRecipe()->GetName(), CString());
    EXPECT_EQ(run.file.GetRecipe()->GetOvenStart().GetStartMode(), 3);

    // Choosing the list without a selection is refused.
    page->ChooseExisting(true);
    // Cleared so that the count of one covers this refusal alone.
    run.messages.clear();
    EXPECT_FALSE(page->UpdateData(TRUE));
    ASSERT_EQ(run.messages.size(), 1u);
    EXPECT_EQ(run.messages[0], "m874");
}

TEST(ProcessSetupWizard, ARecipeTakenFromItsFileGetsTheProcessFilesDefaults)
{
    SProcessWizardRun run(kFamilyOven);
    std::vector<const CProcessFile*> completed;
    // Records which process file is completed. It is set before Start because the services are
    // handed over there.
    run.services.setUpProcessFileDefaults = [&completed](CProcessFile& file) { completed.push_back(&file); };
    run.Start();
    run.file.GetOven()->CreateZones(4);
    std::unique_ptr<CRecipe> saved = NewRecipeOf(kFamilyOven);
    saved->SetName("Line 4 recipe");
    // Fits the recipe to the same 4-zone oven that the process has, so the saved file suits the
    // oven it is chosen for.
    saved->AdaptToOven(*run.file.GetOven());
    const CString path = run.Folder() + "line4.rcx";
    ASSERT_TRUE(SaveRecipe(saved.get(), path));
    auto* page = run.PageAt<CProcessSetupWizardSelectRecipeDlg>(Wizard::kSelectRecipePage);
    ASSERT_NE(page, nullptr);
    page->OnActivatePage(TRUE, TRUE);
    ASSERT_TRUE(page->IsExistingChosen());
    ASSERT_TRUE(page->UpdateData(TRUE));
    EXPECT_EQ(run.file.GetRecipe()->GetName(), CString("Line 4 recipe"));
    // Exactly one call is expected, with the address of the run's own file and not of a copy.
    EXPECT_EQ(completed, (std::vector<const CProcessFile*>{&run.file}));

    // A new recipe comes with the kind's defaults already.
    completed.clear();
    page->ChooseExisting(false);
    ASSERT_TRUE(page->UpdateData(TRUE));
    EXPECT_TRUE(completed.empty());
}

TEST(ProcessSetupWizard, ANewSolarRecipeTakesItsSlopeTimesIntoTheSolarAnalysis)
{
    SProcessWizardRun run(kFamilySolar);
    // The factory marks the slope analysis, type 5, with a period of 7000 ms. That value can be
    // followed into the solar analysis, type 28, at the end of the test.
    run.services.createRecipe = [] {
        auto recipe = std::make_unique<CSolarRecipe>();
        recipe->CreateDefaultAnalyses();
        auto* slopes = dynamic_cast<CSlopeAnalysisParameters*>(recipe->FindAnalysisParameters(5, 0));
        if (slopes != nullptr)
            slopes->SetSlopePeriod(CMilliseconds(7000));
        // The explicit CRecipe pointer type is needed: a lambda returning the CSolarRecipe pointer
        // would deduce the derived type.
        return std::unique_ptr<CRecipe>(std::move(recipe));
    };
    // Replaces the plain CRecipe that the run's constructor put into the file, so the wizard
    // starts on a solar recipe.
    run.file.SetRecipe(run.services.createRecipe().release(), 1);
    run.Start();
    run.file.GetOven()->CreateZones(4);
    auto* page = run.PageAt<CProcessSetupWizardSelectRecipeDlg>(Wizard::kSelectRecipePage);
    ASSERT_NE(page, nullptr);
    page->OnActivatePage(TRUE, TRUE);
    ASSERT_FALSE(page->IsExistingChosen());
    ASSERT_TRUE(page->UpdateData(TRUE));
    auto* solar = dynamic_cast<CSolarAnalysisParameters*>(run.file.GetRecipe()->FindAnalysisParameters(28, 0));
    ASSERT_NE(solar, nullptr);
    EXPECT_EQ(solar->GetSlopeParameters().GetSlopePeriod().GetMilliseconds(), 7000);
}

TEST(ProcessSetupWizard, TheSavedProcessFileReloadsEqual)
{
    SProcessWizardRun run(kFamilyOven);
    run.Start();
    run.file.GetOven()->SetManufacturer("Line 2");
    run.file.GetProduct()->SetProductName("Board 7");
    run.file.GetRecipe()->SetName("Lead free");
    auto* save = run.PageAt<CProcessSetupWizardSaveDlg>(Wizard::kSavePage);
    ASSERT_NE(save, nullptr);
    // Entering the page builds the proposed title, so the three names are set before this call.
    save->OnActivatePage(TRUE, TRUE);
    // The proposed title names the oven, product and recipe apart.
    EXPECT_EQ(save->GetDlgItemAs<QLineEdit>(CProcessSetupWizardSaveDlg::IDC_TITLE)->text(),
              QStringLiteral("Line 2 - Board 7 - Lead free"));
    save->GetDlgItemAs<QLineEdit>(CProcessSetupWizardSaveDlg::IDC_TITLE)->setText("board line");
    // A result of 1 means the page accepted the title and wrote the file; the title "board line"
    // becomes "board line.pro" in the process folder.
    ASSERT_EQ(save->IsPageComplete(TRUE), 1);
    const CString path = run.Folder() + "board line.pro";
    EXPECT_EQ(run.file.GetProcessName(), path);
    CProcessFile reloaded;
    ASSERT_TRUE(LoadProcessFile(&reloaded, path, 0, 0));
    EXPECT_EQ(reloaded.GetProcessName(), run.file.GetProcessName());
    ASSERT_NE(reloaded.GetOven(), nullptr);
    // The parts are compared before the whole, so a failure shows which of oven, recipe and
    // product did not survive the reload.
    EXPECT_TRUE(reloaded.GetOven()->IsEqual(*run.file.GetOven()));
    ASSERT_NE(reloaded.GetRecipe(), nullptr);
    EXPECT_TRUE(reloaded.GetRecipe()->IsEqual(*run.file.GetRecipe()));
    ASSERT_NE(reloaded.GetProduct(), nullptr);
    EXPECT_TRUE(reloaded.GetProduct()->IsEqual(*run.file.GetProduct()));
    EXPECT_TRUE(reloaded.IsEqual(run.file));

    // Blanks only are refused, and nothing is written.
    save->GetDlgItemAs<QLineEdit>(CProcessSetupWizardSaveDlg::IDC_TITLE)->setText("   ");
    run.messages.clear();
    EXPECT_EQ(save->IsPageComplete(TRUE), 0);
    ASSERT_FALSE(run.messages.empty());
    EXPECT_EQ(run.messages[0], "m806");
}

// Next on the recipe's save page with its name emptied asks for a name and
// stays; with a name it writes the recipe there and goes on to the product.
TEST(ProcessSetupWizard, NextOnTheRecipeSavePageNeedsARecipeName)
{
    for (int family : {kFamilyReflow, kFamilyOven}) {
        SCOPED_TRACE(family);
        SProcessWizardRun run(family);
        run.Start();
        auto* save = run.PageAt<CRecipeSetupWizardSaveDlg>(Wizard::kSaveRecipePage);
        ASSERT_NE(save, nullptr);
        run.file.GetOven()->CreateZones(4);
        // Next from the start, the set-up as proposed (the oven saved as
        // "line 2"), up to the recipe's save page.
        for (int step = 0; step < Wizard::kPageCapacity && run.wizard->GetCurrentPage() != save; ++step) {
            if (auto* oven = qobject_cast<COvenSetupWizardSaveOvenDlg*>(run.wizard->GetCurrentPage()))
                oven->GetDlgItemAs<QLineEdit>(COvenSetupWizardSaveOvenDlg::IDC_TITLE)->setText("line 2");
            run.wizard->OnNext();
            QApplication::processEvents();
        }
        ASSERT_EQ(run.wizard->GetCurrentPage(), save)
            << run.wizard->GetPageNumber(run.wizard->GetCurrentPage()) << " " << testing::PrintToString(run.messages);
        auto* title = save->GetDlgItemAs<QLineEdit>(CRecipeSetupWizardSaveDlg::IDC_TITLE);
        ASSERT_NE(title, nullptr);
        title->setText("  ");
        run.messages.clear();
        run.wizard->OnNext();
        QApplication::processEvents();
        // The whole list is compared, so a second message would fail the test as well.
        EXPECT_EQ(run.messages, std::vector<std::string>{"m662"});
        EXPECT_EQ(run.wizard->GetCurrentPage(), save);
        // A file named only ".rcx" is what an empty name would leave behind in the recipe folder.
        EXPECT_FALSE(QFileInfo::exists(run.dir.path() + "/.rcx"));

        title->setText("lead free");
        run.messages.clear();
        run.wizard->OnNext();
        QApplication::processEvents();
        EXPECT_TRUE(QFileInfo::exists(run.dir.path() + "/lead free.rcx"));
        EXPECT_EQ(run.wizard->GetCurrentPage(), run.wizard->GetPage(Wizard::kSelectProductPage - 1));
    }
}

// Without a "ProcessDir" setting a new process file goes to the run-file
// folder, or to the user's documents when that is unset too; a path without
// a folder part is treated the same way.
TEST(ProcessSetupWizard, WithoutAProcessFolderTheSavePageUsesTheRunFileFolder)
{
    // One folder serves both passes of the loop, so each pass removes its file at the end.
    // Otherwise the second existence check could pass on the first file.
    QTemporaryDir runs;
    const CString runFolder((runs.path() + "/").toUtf8().constData());
    for (const CString& path : {CString(), CString("line.pro")}) {
        SProcessWizardRun run(kFamilyOven);
        // Undoes the process folder set by the run's constructor, which would otherwise be used.
        run.options.SetProcessDir(CString());
        run.options.SetVekfileDir(runFolder);
        run.Start(path);
        EXPECT_EQ(run.wizard->GetProcessFolder(), runFolder) << path.GetString();
        auto* save = run.PageAt<CProcessSetupWizardSaveDlg>(Wizard::kSavePage);
        ASSERT_NE(save, nullptr);
        save->OnActivatePage(TRUE, TRUE);
        save->GetDlgItemAs<QLineEdit>(CProcessSetupWizardSaveDlg::IDC_TITLE)->setText("first line");
        ASSERT_EQ(save->IsPageComplete(TRUE), 1);
        EXPECT_EQ(run.file.GetProcessName(), runFolder + "first line.pro");
        EXPECT_TRUE(QFileInfo::exists(runs.path() + "/first line.pro"));
        QFile::remove(runs.path() + "/first line.pro");
    }

    // With both settings empty only the folder is asked for. The save page is not run, so the
    // user's documents stay untouched.
    SProcessWizardRun bare(kFamilyOven);
    bare.options.SetProcessDir(CString());
    bare.options.SetVekfileDir(CString());
    bare.Start();
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // When the system names no documents folder, or names one that does not exist, the home folder
    // is expected instead.
    if (documents.isEmpty() || !QDir(documents).exists())
        documents = QDir::homePath();
    EXPECT_EQ(bare.wizard->GetProcessFolder(), CString((documents + "/").toUtf8().constData()));
}

}  // namespace process_setup_wizard_test

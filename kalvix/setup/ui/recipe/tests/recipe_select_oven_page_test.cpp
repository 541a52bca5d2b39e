// The recipe wizard's oven page: what the chosen oven makes of the recipe,
// and that choosing the recipe's own oven again or a file that does not load
// keeps the recipe the user set up.
#include "kalvix/controls/ui/file_list_box.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/model/documents/analysis_parameters_file.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/parameters/slope_analysis_parameters.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/options/global_options.h"
#include "kalvix/setup/ui/recipe/recipe_select_oven_page.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/dialogs/ui/setup_file_list_boxes.h"
#include "kalvix/wizard/ui/wizard.h"
#include "kalvix/setup/ui/tests/english_texts.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace recipe_select_oven_page_test {

namespace {

using kalvix::ui::CScopedMessageBoxHandler;
using kalvix::ui::SMessageBoxRequest;
using Page = CRecipeSetupWizardSelectOvenDlg;

// Wizard with the oven page alone, so a test can drive that page without the real recipe wizard.
// CreatePages reads proposedOven and factory, so a test has to set both after constructing the
// wizard and before EnsureInitialised.
class CSelectOvenWizard : public CWizard
{
public:
    CSelectOvenWizard(CRecipe* recipe, CProcessFile* file, int* rebuild, int fixedType, int ovenType)
        : CWizard(309, nullptr, 1, -1), m_recipe(recipe), m_file(file), m_rebuild(rebuild), m_fixed(fixedType),
          m_type(ovenType)
    {
    }
    int CreatePages() override
    {
        // An empty factory falls back to this plain recipe. Its name "default" is the marker by
        // which tests see that the page replaced the user's recipe. Its analyses 2 and 5 are the
        // ones the window-spread and slope tests look up, so removing either makes those tests
        // stop at their null checks.
        page = new Page(this, m_recipe, m_file, m_rebuild, factory ? factory : Page::RecipeFactory([] {
            auto recipe = std::make_unique<CRecipe>();
            recipe->SetName("default");
            recipe->AddAnalysisParameters(CreateAnalysisParameters(2));
            recipe->AddAnalysisParameters(CreateAnalysisParameters(5));
            return std::unique_ptr<CRecipe>(std::move(recipe));
        }), m_fixed, m_type);
        page->SetProposedOven(proposedOven);
        AddPage(page, Page::IDD);
        return 1;
    }
    int DefineSequence() override
    {
        // Page numbers given to SetNextPage count from 1 in the order of AddPage, and -1 means
        // nothing follows.
        SetNextPage(1, -1);
        return 1;
    }
    // Null until CreatePages has run. The fixture reaches the page through this pointer, so it is
    // of use only while the wizard lives.
    Page* page = nullptr;
    CString proposedOven;
    // The document's default recipe (a plain recipe when empty).
    Page::RecipeFactory factory;

private:
    // The recipe, process file and rebuild flag belong to the fixture or the test and are merely
    // pointed to here. They must outlive the wizard.
    CRecipe* m_recipe;
    CProcessFile* m_file;
    int* m_rebuild;
    int m_fixed;
    int m_type;
};

// Fixture with a temporary oven folder and a process file whose oven and recipe are fixture
// members. Because the page works on those same objects, tests read m_oven, m_recipe and m_rebuild
// directly after UpdateData(TRUE) to see what the page did.
class SelectOvenPageTest : public ::testing::Test
{
protected:
    SelectOvenPageTest()
    {
        // Qt widgets need an application object, so it is obtained before a test builds a wizard.
        kalvix::ui::test::App();
        // The folder carries a trailing slash here and in Path(), so the paths the page reports
        // can be compared as plain text with those the tests build.
        m_options.SetOvenDir(CString((m_dir.path() + "/").toUtf8().constData()));
        m_app.options = &m_options;
        m_file.SetOven(&m_oven, 0);
        m_file.SetProduct(&m_product);
        m_file.SetRecipe(&m_recipe, 0);
        // The parts are lent to the process file.
        m_file.SetOwnsOven(0);
        // Ownership stays off because the parts are members of the fixture and not heap objects; a
        // process file that deleted them would corrupt memory.
        m_file.SetOwnsProduct(0);
        m_file.SetOwnsRecipe(0);
    }
    CString Path(const char* name) const { return CString((m_dir.path() + "/" + name).toUtf8().constData()); }
    // Saves an oven whose second zone is unheated, so zones = 4 gives heated, unheated, heated,
    // heated. The ASSERT leaves this helper and not the calling test, which is why the helper
    // returns void.
    void WriteOven(const char* name, int type, int zones)
    {
        COven oven;
        oven.SetOvenTypeCode(type);
        for (int i = 0; i < zones; ++i) {
            CZone zone;
            zone.SetHeated(i != 1);
            oven.AddZone(zone);
        }
        ASSERT_EQ(SaveOven(&oven, Path(name)), 1);
    }
    // Builds, shows and activates a wizard for m_recipe and returns its page. The reference dies
    // with the wizard, so it must not be used after m_wizard.reset() or another Start().
    Page& Start(int fixedType = 0, int ovenType = 0, const CString& proposedOven = CString())
    {
        m_wizard = std::make_unique<CSelectOvenWizard>(&m_recipe, &m_file, &m_rebuild, fixedType, ovenType);
        // This has to come before EnsureInitialised, since the page receives the proposed oven at
        // the moment it is created.
        m_wizard->proposedOven = proposedOven;
        m_wizard->EnsureInitialised();
        m_wizard->show();
        QApplication::processEvents();
        // Activation is called directly, so the page has taken up the recipe's or the proposed
        // oven by the time the test reads GetChosenPath().
        m_wizard->page->OnActivatePage(TRUE, TRUE);
        return *m_wizard->page;
    }

    QTemporaryDir m_dir;
    CGlobalOptions m_options{kFamilyReflow};
    CFakeAppServices m_app;
    COven m_oven;
    CProduct m_product;
    CRecipe m_recipe;
    CProcessFile m_file;
    int m_rebuild = 0;
    // Declared after the recipe, process file, options and folder, so it is destroyed before them
    // and its page never outlives what it points to.
    std::unique_ptr<CSelectOvenWizard> m_wizard;
    CScopedStringTable m_texts{{{362, "*.ovn"}, {876, "m876"}, {174, "m174"}}};
    std::vector<std::string> m_messages;
    // Answers message boxes with IDOK so that no test waits for a user, and records their texts in
    // order. It writes to m_messages, which is therefore declared ahead of it.
    CScopedMessageBoxHandler m_boxes{[this](const SMessageBoxRequest& request) {
        m_messages.push_back(request.text);
        return IDOK;
    }};
};

}  // namespace

TEST_F(SelectOvenPageTest, TheReflowOvenTypeDecidesTheRecipeType)
{
    struct SCase
    {
        int ovenType;
        int recipeType;
        // The type code expected in m_oven after loading. It equals the written type except for 2,
        // which ends as 0.
        int storedOvenType;
        bool waveSolder;
    };
    // An oven written with type 3, for example, must give recipe type 7 and analysis 23, while
    // type 2 must give recipe type 0 and no analysis 23.
    for (const SCase& c : {SCase{3, 7, 3, true}, SCase{5, 11, 5, true}, SCase{1, 9, 1, false}, SCase{2, 0, 0, false}}) {
        SCOPED_TRACE(c.ovenType);
        const std::string name = "type" + std::to_string(c.ovenType) + ".ovn";
        WriteOven(name.c_str(), c.ovenType, 4);
        // The recipe must name a different oven, or the page would treat the choice as no change
        // and keep the recipe as it is.
        m_recipe.SetOvenFile("elsewhere.ovn");
        m_rebuild = 0;
        Page& page = Start();
        page.SetChosenPath(Path(name.c_str()));
        ASSERT_TRUE(page.UpdateData(TRUE));
        // The name comes from the factory's recipe, which shows that its contents were taken over
        // into m_recipe, the object the process file goes on using.
        EXPECT_EQ(m_recipe.GetName(), CString("default"));
        EXPECT_EQ(m_rebuild, 1);
        EXPECT_EQ(m_recipe.GetRecipeType(), c.recipeType);
        EXPECT_EQ(m_oven.GetOvenTypeCode(), c.storedOvenType);
        EXPECT_EQ(m_recipe.FindAnalysisParameters(23, 0) != nullptr, c.waveSolder);
        EXPECT_EQ(m_oven.GetFilePath(), Path(name.c_str()));
        EXPECT_EQ(m_recipe.GetOvenFile(), Path(name.c_str()));
        // The recipe's zone settings cover the loaded oven, the unheated
        // second zone marked as such.
        EXPECT_EQ(m_oven.GetZoneCount(), 4);
        // A lower bound on purpose: the check asks that the settings reach over all four zones and
        // leaves room for more.
        EXPECT_GE(m_recipe.GetOvenSettings().GetZoneCount(), 4);
        EXPECT_EQ(m_recipe.GetOvenSettings().IsZoneHeated(1), 0);
    }
}

// With "OverrideRecipeWizardDefaults" a new reflow recipe takes the
// liquidus, the three rise-time temperatures and the first line speed of
// the options' recipe wizard section; without it the recipe's own defaults.
TEST_F(SelectOvenPageTest, TheOptionsOverrideANewReflowRecipesDefaults)
{
    WriteOven("reflow.ovn", 0, 4);
    m_options.SetOverrideLiquidusTemp(217.0);
    m_options.SetOverrideRiseTimeFromTemp(100.0);
    m_options.SetOverrideRiseTimeToTemp(150.0);
    m_options.SetOverrideRiseTimeFromTempToPeak(30.0);
    m_options.SetOverrideLinespeed(0.025);
    // Both rounds leave the five override values in the options and change just the switch, so the
    // second round proves that the switch decides and not the presence of values.
    for (const int overridden : {1, 0}) {
        SCOPED_TRACE(overridden);
        m_options.SetOverrideRecipeWizardDefaults(overridden);
        // A reflow recipe made anew for each round, so nothing set in the overriding round can be
        // mistaken for a default in the next.
        CReflowRecipe recipe;
        recipe.SetOvenFile("elsewhere.ovn");
        m_file.SetRecipe(&recipe, 0);
        // The recipe now lent to the process file is a local variable, so ownership is switched
        // off for it as well.
        m_file.SetOwnsRecipe(0);
        // Start() is not used here because it builds the wizard for m_recipe with the plain
        // factory; this test needs its own recipe and a factory that yields a reflow recipe.
        m_wizard = std::make_unique<CSelectOvenWizard>(&recipe, &m_file, &m_rebuild, 0, 0);
        m_wizard->factory = [] { return std::unique_ptr<CRecipe>(std::make_unique<CReflowRecipe>()); };
        m_wizard->EnsureInitialised();
        m_wizard->show();
        QApplication::processEvents();
        m_wizard->page->OnActivatePage(TRUE, TRUE);
        m_wizard->page->SetChosenPath(Path("reflow.ovn"));
        ASSERT_TRUE(m_wizard->page->UpdateData(TRUE));
        // With the switch on, the option's 217 replaces the recipe's 183; the three limit
        // temperatures below follow the same pattern.
        EXPECT_DOUBLE_EQ(recipe.GetReflowTemperature().GetCelsius(), overridden ? 217.0 : 183.0);
        EXPECT_DOUBLE_EQ(recipe.GetLimitTemperature2().GetCelsius(), overridden ? 100.0 : 120.0);
        EXPECT_DOUBLE_EQ(recipe.GetLimitTemperature3().GetCelsius(), overridden ? 150.0 : 160.0);
        EXPECT_DOUBLE_EQ(recipe.GetLimitTemperature4().GetCelsius(), overridden ? 30.0 : 50.0);
        if (overridden)
            EXPECT_DOUBLE_EQ(recipe.GetLineSpeed().GetSpeed(0), 0.025);
        else
            EXPECT_NE(recipe.GetLineSpeed().GetSpeed(0), 0.025);
        // The order matters: the wizard goes first because it points to the local recipe, then the
        // process file returns to m_recipe, all before the local recipe ends with the round.
        m_wizard.reset();
        m_file.SetRecipe(&m_recipe, 0);
        m_file.SetOwnsRecipe(0);
    }
}

TEST_F(SelectOvenPageTest, TheWindowSpreadAlarmIsKeptForReflowAndExportingFurnacesOnly)
{
    WriteOven("line.ovn", 1, 3);
    struct SCase
    {
        int family;
        int brenhold;
        bool spread;
    };
    for (const SCase& c : {SCase{kFamilyReflow, 0, true}, SCase{kFamilyFurnace, 1, true},
                           SCase{kFamilyFurnace, 0, false}, SCase{kFamilyOven, 1, false}}) {
        // Joins family and export flag into one number, so the two furnace rows can be told apart
        // in a failure message.
        SCOPED_TRACE(c.family * 10 + c.brenhold);
        // The family is fixed when the options are constructed, so each row needs its own object.
        // The oven folder is copied over to keep the page looking in the temporary folder.
        CGlobalOptions options(c.family);
        options.SetOvenDir(m_options.GetOvenDir());
        options.SetBrenholdExport(c.brenhold);
        m_app.options = &options;
        m_recipe.SetOvenFile("elsewhere.ovn");
        Page& page = Start();
        page.SetChosenPath(Path("line.ovn"));
        ASSERT_TRUE(page.UpdateData(TRUE));
        // Analysis 2 comes with the default recipe and must survive in each row; the alarm within
        // it is what may be missing. The export flag keeps the alarm for a furnace but not for an
        // oven.
        const CAnalysisParameters* maxMin = m_recipe.FindAnalysisParameters(2, 0);
        ASSERT_NE(maxMin, nullptr);
        EXPECT_EQ(maxMin->FindAlarmParameters(CMaximumMinimumAnalysisParameters::alarmWindowSpread) != nullptr,
                  c.spread);
        m_wizard.reset();
        // The row's options end with this round, so the services go back to the fixture's options
        // once the wizard is gone.
        m_app.options = &m_options;
    }
}

TEST_F(SelectOvenPageTest, TheSlopesOfReflowAndSolarRecipesAreCalculatedTheirWay)
{
    WriteOven("line.ovn", 0, 3);
    for (const auto& [family, flag] : {std::pair{kFamilyReflow, 1}, std::pair{kFamilySolar, 1},
                                       std::pair{kFamilyOven, 0}, std::pair{kFamilyFood, 0}}) {
        SCOPED_TRACE(family);
        CGlobalOptions options(family);
        options.SetOvenDir(m_options.GetOvenDir());
        m_app.options = &options;
        m_recipe.SetOvenFile("elsewhere.ovn");
        Page& page = Start();
        page.SetChosenPath(Path("line.ovn"));
        ASSERT_TRUE(page.UpdateData(TRUE));
        // The cast gives null both when analysis 5 is missing and when it has another class, so
        // the one check below covers both.
        const auto* slopes = dynamic_cast<const CSlopeAnalysisParameters*>(m_recipe.FindAnalysisParameters(5, 0));
        ASSERT_NE(slopes, nullptr);
        EXPECT_EQ(slopes->GetCalculationSwitch(), flag);
        m_wizard.reset();
        m_app.options = &m_options;
    }
}

TEST_F(SelectOvenPageTest, TheRecipesOwnOvenOrAFileThatDoesNotLoadKeepsTheRecipe)
{
    WriteOven("line.ovn", 1, 3);
    // This file exists and has the right extension, so it can fail on its content alone.
    QFile broken(QString::fromUtf8(Path("broken.ovn").GetString()));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not an oven");
    broken.close();
    m_recipe.SetName("mine");
    m_recipe.SetOvenFile(Path("line.ovn"));
    // A marker path: if it is still there after the refusal, the failed load did not touch the
    // process file's oven.
    m_oven.SetFilePath("before.ovn");

    Page& page = Start();
    // The list selects the recipe's own oven.
    EXPECT_EQ(page.GetChosenPath(), Path("line.ovn"));
    page.SetChosenPath(Path("broken.ovn"));
    EXPECT_FALSE(page.UpdateData(TRUE));
    EXPECT_EQ(m_recipe.GetName(), CString("mine"));
    EXPECT_EQ(m_oven.GetFilePath(), CString("before.ovn"));
    EXPECT_EQ(m_rebuild, 0);

    // Choosing the recipe's own oven still loads it, as the new path and the three zones show, but
    // the recipe keeps its name and no rebuild is asked for.
    page.SetChosenPath(Path("line.ovn"));
    ASSERT_TRUE(page.UpdateData(TRUE));
    EXPECT_EQ(m_recipe.GetName(), CString("mine"));
    EXPECT_EQ(m_rebuild, 0);
    EXPECT_EQ(m_oven.GetFilePath(), Path("line.ovn"));
    EXPECT_EQ(m_oven.GetZoneCount(), 3);
}

TEST_F(SelectOvenPageTest, NoOvenChosenOrABrowsedOvenOfAnotherTypeIsRefused)
{
    Page& page = Start();
    // The temporary folder holds no ovens yet, so nothing can be selected and leaving the page
    // brings up message 876.
    EXPECT_EQ(page.GetOvenList()->count(), 0);
    EXPECT_FALSE(page.UpdateData(TRUE));
    EXPECT_EQ(m_messages, std::vector<std::string>{"m876"});

    WriteOven("wave.ovn", 3, 2);
    WriteOven("line.ovn", 1, 2);
    m_wizard.reset();
    // Starts with a fixed oven type of 1. The browsed oven of type 3 is then refused with message
    // 174, and the one of type 1 is accepted without regard to the list.
    Page& fixed = Start(1, 1);
    m_messages.clear();
    EXPECT_FALSE(fixed.AcceptBrowsedFile(Path("wave.ovn")));
    EXPECT_EQ(m_messages, std::vector<std::string>{"m174"});
    EXPECT_TRUE(fixed.AcceptBrowsedFile(Path("line.ovn")));
}

// A new recipe made for an oven chosen elsewhere starts on that oven, in
// the folder or outside it, and is set up for it on leaving; a recipe that
// names its own oven keeps it.
TEST_F(SelectOvenPageTest, ANewRecipeStartsOnTheOvenItIsMadeFor)
{
    WriteOven("a.ovn", 0, 3);
    WriteOven("b.ovn", 0, 4);
    QTemporaryDir elsewhere;
    const CString outside((elsewhere.path() + "/char.ovn").toUtf8().constData());
    {
        COven oven;
        // Written by hand because WriteOven saves into the fixture's folder. Five zones with the
        // third one unheated tell this oven apart from b.ovn, which has four with the second
        // unheated.
        for (int i = 0; i < 5; ++i) {
            CZone zone;
            zone.SetHeated(i != 2);
            oven.AddZone(zone);
        }
        ASSERT_EQ(SaveOven(&oven, outside), 1);
    }
    struct SCase
    {
        CString proposed;
        int zones;
        int unheated;
    };
    for (const SCase& c : {SCase{Path("b.ovn"), 4, 1}, SCase{outside, 5, 2}}) {
        SCOPED_TRACE(c.proposed.GetString());
        // An empty oven file name is what lets the proposed oven count; with a name here the page
        // would start on that one, as the last check of this test shows.
        m_recipe.SetOvenFile(CString());
        m_recipe.SetName("new");
        m_rebuild = 0;
        Page& page = Start(0, 0, c.proposed);
        EXPECT_EQ(page.GetChosenPath(), c.proposed);
        // The list must show the proposed oven as selected even when it lies outside the folder
        // the list was filled from.
        EXPECT_EQ(page.GetOvenList()->GetSelectedFileName(), c.proposed);
        ASSERT_TRUE(page.UpdateData(TRUE));
        // Set up for the oven as a recipe for another oven is.
        EXPECT_EQ(m_rebuild, 1);
        EXPECT_EQ(m_recipe.GetName(), CString("default"));
        EXPECT_EQ(m_recipe.GetOvenFile(), c.proposed);
        EXPECT_EQ(m_oven.GetZoneCount(), c.zones);
        EXPECT_EQ(m_recipe.GetOvenSettings().IsZoneHeated(c.unheated), 0);
        m_wizard.reset();
    }
    m_recipe.SetOvenFile(Path("a.ovn"));
    EXPECT_EQ(Start(0, 0, Path("b.ovn")).GetChosenPath(), Path("a.ovn"));
}

// The page says what to do with the shipped texts: choose from the list or
// browse, no file chosen while the folder is empty, and where the ovens come
// from when the options fix the folder (no browse button then).
TEST_F(SelectOvenPageTest, ThePageSaysWhatToChooseAndWhereOvensComeFrom)
{
    const setup_ui_test::SScopedEnglishTexts english;
    ASSERT_TRUE(english.Loaded());
    // Looks the page up through m_wizard at each call, so the same lambda serves the second wizard
    // further down.
    const auto label = [this](int id) {
        return std::string(m_wizard->page->GetDlgItemAs<QLabel>(id)->text().toUtf8().constData());
    };
    Page& page = Start();
    EXPECT_EQ(page.GetOvenList()->count(), 0);
    EXPECT_EQ(label(Page::IDC_FOLDER_NOTE), "Choose from the list the oven the recipe is made for, or browse for another oven file.");
    EXPECT_EQ(label(Page::IDC_PATH), "No file chosen.");
    // isVisibleTo asks whether the button would show along with its page, so the answer does not
    // depend on the window really being on screen.
    EXPECT_TRUE(page.GetDlgItem(Page::IDC_BROWSE)->isVisibleTo(&page));

    m_wizard.reset();
    // Set while no wizard exists, so the next page is built and activated with the folder already
    // fixed.
    m_options.SetFixOvenDir(1);
    Page& fixed = Start();
    EXPECT_FALSE(fixed.GetDlgItem(Page::IDC_BROWSE)->isVisibleTo(&fixed));
    EXPECT_EQ(label(Page::IDC_FOLDER_NOTE), "Ovens are taken from the oven folder set in the options.");
}

}  // namespace recipe_select_oven_page_test

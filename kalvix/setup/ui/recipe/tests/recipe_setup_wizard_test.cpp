// The recipe set-up wizard's frame: the pages each product family gets and
// where each leads, where the wizard starts, the reflow quick set-up's
// shortcuts and the Back rules around the calculations list.
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/options/global_options.h"
#include "kalvix/setup/ui/recipe/recipe_setup_wizard.h"
#include "platform/ui/tests/test_app.h"

#include "kalvix/setup/ui/recipe/recipe_calculate_set_pages.h"
#include "kalvix/setup/ui/recipe/recipe_calculate_solar_page.h"
#include "kalvix/setup/ui/recipe/recipe_oven_settings_page.h"
#include "kalvix/setup/ui/recipe/recipe_zone_pages.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QRadioButton>

#include <memory>
#include <string>
#include <vector>

namespace recipe_setup_wizard_test {

namespace {

using Wizard = CRecipeSetupWizardDlg;

// A page standing in for one of the bake-chart pages the program hands in.
class CBakeChartStandIn : public CWizardDlgBase
{
public:
    // Carries a template id and no content, which is enough for tests that look at the page order
    // and the successors.
    explicit CBakeChartStandIn(CWizard* wizard, UINT id) : CWizardDlgBase(id, wizard) {}
};

// One wizard together with all it needs, for a chosen family. Tests change the options, services,
// recipe or process file first and then call Start(), which builds the pages from them; the
// helpers translate page numbers into template ids for comparison.
struct SRecipeWizardRun
{
    explicit SRecipeWizardRun(int family, bool bakeChartShown = false, bool cook = false) : options(family)
    {
        kalvix::ui::test::App();
        options.SetShowF0CookValue(cook ? 1 : 0);
        app.options = &options;
        // Shows each analysis except type 11, which depends on the argument. The flag is captured
        // by value because the function is called after this constructor has returned.
        services.isAnalysisShown = [bakeChartShown](int, int, unsigned type) { return type != 11 || bakeChartShown; };
        services.makeBakeChartPages = [](CWizard* wizard, CRecipe*) {
            return std::vector<CWizardDlgBase*>{new CBakeChartStandIn(wizard, 3100), new CBakeChartStandIn(wizard, 3101)};
        };
        // The reflow family works on a reflow recipe, the others on a plain one.
        recipe.reset(family == kFamilyReflow ? new CReflowRecipe : new CRecipe);
        // The new oven has no zones, so a zone count seen after Start() must have come from the
        // recipe.
        file.SetOven(new COven, 1);
    }

    // The reference returned is good until the next Start() or the end of the run. An empty path
    // means a new recipe.
    Wizard& Start(const CString& path = CString())
    {
        wizard = std::make_unique<Wizard>(nullptr, &file, recipe.get(), path, services);
        wizard->EnsureInitialised();
        wizard->show();
        QApplication::processEvents();
        return *wizard;
    }

    // Wizard constants count pages from 1 while GetPage counts from 0, so page 17 is GetPage(16).
    // Returns 0 when there is no such page.
    UINT TemplateOf(int number) const
    {
        const CWizardDlgBase* page = wizard->GetPage(number - 1);
        return page != nullptr ? page->m_nPageId : 0;
    }
    std::vector<UINT> FamilyTemplates() const
    {
        std::vector<UINT> out;
        for (int n = Wizard::kFirstFamilyPage; n <= wizard->GetPageCount(); ++n)
            out.push_back(TemplateOf(n));
        return out;
    }
    // Gives the ids in the order the wizard stores them. The list is empty both for a page without
    // successors and for one that is not in the sequence at all, so a test that cares has to check
    // FindNode too.
    std::vector<UINT> SuccessorTemplates(int number) const
    {
        std::vector<UINT> out;
        const CWizardNode* node = wizard->FindNode(wizard->GetPage(number - 1));
        if (node != nullptr && node->m_pSuccessors)
            for (const CWizardDlgBase* page : *node->m_pSuccessors)
                out.push_back(page->m_nPageId);
        return out;
    }
    // Returns 0 when the page is not in the sequence or has no fixed page to go back to.
    UINT BackTemplate(int number) const
    {
        const CWizardNode* node = wizard->FindNode(wizard->GetPage(number - 1));
        return node != nullptr && node->m_pBackPage != nullptr ? node->m_pBackPage->m_nPageId : 0;
    }
    UINT ShownTemplate() const { return wizard->GetShownPage() ? wizard->GetShownPage()->m_nPageId : 0; }

    CGlobalOptions options;
    CFakeAppServices app;
    SRecipeWizardServices services;
    CProcessFile file;
    std::unique_ptr<CRecipe> recipe;
    // Declared last and so destroyed first, while the recipe, process file, services and options
    // it was given still exist.
    std::unique_ptr<Wizard> wizard;
};

}  // namespace

TEST(RecipeSetupWizard, EachFamilyGetsItsPagesAndItsCalculationsLeadToThem)
{
    struct SCase
    {
        const char* name;
        int family;
        bool bakeChart;
        bool cook;
        std::vector<UINT> familyPages;       // from page 17 on
        // Page numbers, with 0 where the family has no such page.
        std::vector<int> numbers;            // Area, Humidity, ramp-up, temperature difference, rising temperature
        std::vector<UINT> calculations;      // the calculations page's successors
    };
    // The numbers follow from the family pages. For the oven with the bake chart, 3012 is page 17
    // and 3100 and 3101 are 18 and 19, so 3237 becomes 20, 5182 is 21, 5181 is 22, 3049 is 23 and
    // 5224 is 24. Without the chart these last five move down by two.
    const SCase cases[] = {
        {"furnace", kFamilyFurnace, false, false, {3237, 5224}, {17, 0, 0, 0, 18},
         {705, 707, 709, 711, 713, 3237, 5224, 702}},
        {"reflow", kFamilyReflow, false, false, {2795, 3057, 3170, 3237, 5224}, {20, 0, 0, 0, 21},
         {3057, 705, 707, 709, 711, 713, 3237, 5224, 702}},
        {"oven with the bake chart", kFamilyOven, true, false, {3012, 3100, 3101, 3237, 5182, 5181, 3049, 5224},
         {20, 23, 21, 22, 24}, {3012, 3049, 705, 707, 5182, 709, 711, 713, 5181, 3237, 5224, 702}},
        {"oven without the bake chart", kFamilyOven, false, false, {3012, 3237, 5182, 5181, 3049, 5224},
         {18, 21, 19, 20, 22}, {3012, 3049, 705, 707, 5182, 709, 711, 713, 5181, 3237, 5224, 702}},
        {"food with the cook page", kFamilyFood, false, true, {3046, 3049, 3054, 5274, 3237, 5224},
         {21, 18, 0, 0, 22}, {3046, 5274, 3049, 3054, 705, 707, 709, 711, 713, 3237, 5224, 702}},
        {"food", kFamilyFood, false, false, {3046, 3049, 3054, 3237, 5224}, {20, 18, 0, 0, 21},
         {3046, 3049, 3054, 705, 707, 709, 711, 713, 3237, 5224, 702}},
        {"kiln", kFamilyKiln, false, false, {3068, 3069, 3049, 3237, 5224}, {20, 19, 0, 0, 21},
         {3068, 3069, 3049, 705, 707, 709, 711, 713, 3237, 5224, 702}},
        {"solar", kFamilySolar, false, false, {3237, 5221, 5221, 5224}, {17, 0, 0, 0, 20},
         {5221, 5221, 705, 707, 709, 711, 713, 3237, 5224, 702}},
        // No analysis pages of its own: the analyses every family has, each
        // row of the list leading to its own page.
        {"lite", kFamilyLite, false, false, {5224}, {0, 0, 0, 0, 17}, {705, 707, 709, 711, 713, 5224, 702}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SRecipeWizardRun run(c.family, c.bakeChart, c.cook);
        Wizard& wizard = run.Start();
        EXPECT_EQ(run.FamilyTemplates(), c.familyPages);
        EXPECT_EQ((std::vector<int>{wizard.GetAreaPage(), wizard.GetHumidityPage(), wizard.GetRampUpPage(),
                                    wizard.GetTempDiffPage(), wizard.GetRisingTempPage()}),
                  c.numbers);
        // The order counts as well as the contents, because a page names its next page by an index
        // into this list.
        EXPECT_EQ(run.SuccessorTemplates(Wizard::kCalculationsPage), c.calculations);
        // Every analysis page leads back to the list; the save page ends.
        for (int n = Wizard::kMaxMinPage; n <= wizard.GetPageCount(); ++n) {
            const UINT id = run.TemplateOf(n);
            // Left out are the save page, the two reflow settings pages and the bake-chart pages,
            // which lead elsewhere. The remaining pages from kMaxMinPage on must have the
            // calculations list, 698, as their one successor.
            const bool analysis = id != 702 && id != 2795 && id != 3170 && id != 3100 && id != 3101;
            if (analysis) {
                EXPECT_EQ(run.SuccessorTemplates(n), std::vector<UINT>{698u}) << "page " << n;
            }
        }
        EXPECT_TRUE(run.SuccessorTemplates(Wizard::kSavePage).empty());
        // An empty successor list alone could also mean that the save page is missing from the
        // sequence, so its node is checked separately.
        EXPECT_NE(wizard.FindNode(wizard.GetPage(Wizard::kSavePage - 1)), nullptr);
        // Profile zones are never on the road.
        EXPECT_EQ(wizard.FindNode(wizard.GetPage(Wizard::kProfileZonesPage - 1)), nullptr);
    }
}

TEST(RecipeSetupWizard, TheWizardMakesTheRealPagesAndHandsThemItsServices)
{
    {
        // The solar family's second solar page edits the uniformity times.
        SRecipeWizardRun run(kFamilySolar);
        Wizard& wizard = run.Start();
        // Both solar pages have template 5221, so template ids cannot tell them apart; the flag,
        // gathered in page order, can.
        std::vector<int> uniformity;
        for (int n = Wizard::kFirstFamilyPage; n <= wizard.GetPageCount(); ++n)
            if (auto* solar = qobject_cast<CRecipeSetupWizardCalculateSolarDlg*>(wizard.GetPage(n - 1)))
                uniformity.push_back(solar->m_bUniformity);
        EXPECT_EQ(uniformity, (std::vector<int>{0, 1}));
        EXPECT_NE(qobject_cast<CRecipeSetupWizardOvenSettingsDlg*>(wizard.GetPage(Wizard::kOvenSettingsPage - 1)),
                  nullptr);
        EXPECT_NE(qobject_cast<CRecipeSetupWizardZoneTemperaturesDlg*>(
                      wizard.GetPage(Wizard::kZoneTemperaturesPage - 1)),
                  nullptr);
    }
    // The set pages open and save their files through the services.
    SRecipeWizardRun run(kFamilyOven);
    int asked = 0;
    // Replaced before Start(), because the wizard is given the services when it is constructed.
    // The counter shows whether the call arrives.
    run.services.analysisParametersFile = [&asked](int, CAnalysisParameters*, CString*) {
        ++asked;
        return 0;
    };
    Wizard& wizard = run.Start();
    auto* value = qobject_cast<CRecipeCalculateSetsDlg*>(wizard.GetPage(Wizard::kFirstFamilyPage - 1));
    ASSERT_NE(value, nullptr);
    ASSERT_TRUE(value->m_parametersFile);
    // Calls the function the page holds. The null arguments are never looked at, since the
    // replacement above ignores its parameters.
    value->m_parametersFile(1, nullptr, nullptr);
    EXPECT_EQ(asked, 1);
}

TEST(RecipeSetupWizard, ANewRecipeStartsOnTheInstructionsAProtectedFileOnItsPassword)
{
    struct SCase
    {
        const char* name;
        const char* path;
        const char* password;
        UINT first;
    };
    // A password matters only together with a path: the first and third rows have the same
    // password, but just the one with a file starts on page 767.
    const SCase cases[] = {
        {"new recipe, even with a password", "", "secret", 958},
        {"recipe file without a password", "/recipes/line.rcp", "", 958},
        {"protected recipe file", "/recipes/line.rcp", "secret", 767},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SRecipeWizardRun run(kFamilyOven);
        run.recipe->SetPassword(c.password);
        // No file is created at this path. The recipe is already in memory, and the path alone
        // marks it as opened from a file.
        Wizard& wizard = run.Start(c.path);
        EXPECT_EQ(run.ShownTemplate(), c.first);
        EXPECT_EQ(wizard.IsOpenedFromFile(), c.path[0] != 0 ? 1 : 0);
    }
}

TEST(RecipeSetupWizard, TheFileNameAndFolderComeFromThePathOrTheRecipeFolder)
{
    SRecipeWizardRun run(kFamilyFurnace);
    run.options.SetRecipeDir("/data/recipes");
    // Set before Start(), which brings the process file's empty oven up to these six zones.
    run.recipe->GetOvenSettings().SetZoneCount(6);
    Wizard& opened = run.Start("/line/a.rcp");
    EXPECT_EQ(opened.GetRecipeFileName(), CString("a.rcp"));
    EXPECT_EQ(opened.GetRecipeFolder(), CString("/line/"));
    // The oven follows the zone count the recipe brings.
    EXPECT_EQ(run.file.GetOven()->GetZoneCount(), 6);

    SRecipeWizardRun fresh(kFamilyFurnace);
    fresh.options.SetRecipeDir("/data/recipes");
    // The folder in the options has no trailing slash and the wizard adds one, matching the form
    // it gives for an opened file.
    EXPECT_EQ(fresh.Start().GetRecipeFolder(), CString("/data/recipes/"));
    EXPECT_EQ(fresh.file.GetOven()->GetZoneCount(), 0);
}

TEST(RecipeSetupWizard, WithoutOptionsCustomisationOrOvenThereAreNoPages)
{
    {
        SRecipeWizardRun run(kFamilyOven);
        // Each block takes one requirement away from a run that would otherwise work, before
        // Start(), and expects a wizard without pages instead of a crash.
        run.services.isAnalysisShown = nullptr;
        EXPECT_EQ(run.Start().GetPageCount(), 0);
    }
    {
        SRecipeWizardRun run(kFamilyOven);
        run.file.SetOven(nullptr, 1);
        EXPECT_EQ(run.Start().GetPageCount(), 0);
    }
    {
        SRecipeWizardRun run(kFamilyOven);
        run.app.options = nullptr;
        EXPECT_EQ(run.Start().GetPageCount(), 0);
    }
}

TEST(RecipeSetupWizard, ReflowQuickSetUpGoesFromZoneTemperaturesToTheAnalysisSettingsOrSave)
{
    struct SCase
    {
        int family;
        int quick;
        int recipeType;
        UINT next;
    };
    // Quick set-up takes reflow types 0 and 9 to the analysis settings, 3170, and types 7 and 11
    // straight to the save page, 702. Without it the way leads to the oven settings, 688.
    const SCase cases[] = {
        {kFamilyReflow, 0, 0, 688}, {kFamilyReflow, 1, 0, 3170}, {kFamilyReflow, 1, 9, 3170},
        {kFamilyReflow, 1, 7, 702}, {kFamilyReflow, 1, 11, 702},
        // Other families always go on to the oven settings.
        {kFamilyOven, 1, 7, 688},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.family << " quick " << c.quick << " type " << c.recipeType);
        SRecipeWizardRun run(c.family);
        run.recipe->SetRecipeType(c.recipeType);
        Wizard& wizard = run.Start();
        // Written through the returned reference after the pages exist, so the zone temperatures
        // page has to consult the choice when it is asked for its next page.
        wizard.QuickSetupChoice() = c.quick;
        const std::vector<UINT> successors = run.SuccessorTemplates(Wizard::kZoneTemperaturesPage);
        // GetNextChoice gives an index into the page's successors. The two assertions below check
        // its range before it is used to look up the template.
        const int choice = wizard.GetPage(Wizard::kZoneTemperaturesPage - 1)->GetNextChoice();
        ASSERT_GE(choice, 0);
        ASSERT_LT(static_cast<std::size_t>(choice), successors.size());
        EXPECT_EQ(successors[static_cast<std::size_t>(choice)], c.next);
    }
    // The reflow road: oven settings lead to the stage-0 analysis settings or
    // the oven start; stage 0 to the oven start, stage 1 to save.
    SRecipeWizardRun reflow(kFamilyReflow);
    reflow.Start();
    EXPECT_EQ(reflow.SuccessorTemplates(Wizard::kOvenSettingsPage), (std::vector<UINT>{2795, 690}));
    EXPECT_EQ(reflow.SuccessorTemplates(Wizard::kFirstFamilyPage), std::vector<UINT>{690});
    // The first family page is 2795 and the third is 3170, as the reflow row of the family table
    // has them.
    EXPECT_EQ(reflow.SuccessorTemplates(Wizard::kFirstFamilyPage + 2), std::vector<UINT>{702});
}

TEST(RecipeSetupWizard, TheInstructionsPageShowsAndKeepsTheQuickSetUpChoice)
{
    SRecipeWizardRun run(kFamilyReflow);
    Wizard& wizard = run.Start();
    ASSERT_EQ(run.ShownTemplate(), 3169u);
    // A reflow recipe starts out with quick set-up chosen, and the radio button has to agree with
    // it.
    EXPECT_EQ(wizard.QuickSetupChoice(), 1);
    CWizardDlgBase* page = wizard.GetShownPage();
    auto* quick = page->GetDlgItemAs<QRadioButton>(CRecipeSetupWizardInstructionsDlg::IDC_QUICK);
    auto* full = page->GetDlgItemAs<QRadioButton>(CRecipeSetupWizardInstructionsDlg::IDC_FULL);
    ASSERT_NE(quick, nullptr);
    ASSERT_NE(full, nullptr);
    EXPECT_TRUE(quick->isChecked());
    full->setChecked(true);
    // Leaving the page is what carries the radio button's state into the wizard, so the choice is
    // read after OnNext.
    wizard.OnNext();
    EXPECT_EQ(run.ShownTemplate(), 728u);
    EXPECT_EQ(wizard.QuickSetupChoice(), 0);

    // Other families have no choice and keep the full set-up.
    SRecipeWizardRun oven(kFamilyOven);
    Wizard& other = oven.Start();
    // The other families' instructions page has no such button, so the lookup gives null and the
    // choice stays 0 on leaving.
    EXPECT_EQ(other.GetShownPage()->GetDlgItemAs<QRadioButton>(CRecipeSetupWizardInstructionsDlg::IDC_QUICK), nullptr);
    other.OnNext();
    EXPECT_EQ(other.QuickSetupChoice(), 0);
}

TEST(RecipeSetupWizard, BackFromTheCalculationsSkipsTheToleranceChoiceOrReturnsToTheBakeChartDefault)
{
    SRecipeWizardRun plain(kFamilyOven, false);
    plain.Start();
    EXPECT_EQ(plain.SuccessorTemplates(Wizard::kToleranceCurvePage), (std::vector<UINT>{696, 698}));
    // Back goes to 694 and not to 696, whichever of the two ways led to the list.
    EXPECT_EQ(plain.BackTemplate(Wizard::kCalculationsPage), 694u);

    SRecipeWizardRun baked(kFamilyOven, true);
    baked.Start();
    // With the bake chart shown, its first page, 3100, takes the place of the calculations list
    // after the tolerance pages. From there the way leads to 3101 or directly to the list.
    EXPECT_EQ(baked.SuccessorTemplates(Wizard::kToleranceCurvePage), (std::vector<UINT>{696, 3100}));
    EXPECT_EQ(baked.SuccessorTemplates(Wizard::kToleranceSelectPage), std::vector<UINT>{3100});
    EXPECT_EQ(baked.SuccessorTemplates(Wizard::kFirstFamilyPage + 1), (std::vector<UINT>{3101, 698}));
    EXPECT_EQ(baked.SuccessorTemplates(Wizard::kFirstFamilyPage + 2), std::vector<UINT>{698});
    // Page 3101 is optional on the way forward, so Back from the list passes over it to 3100, and
    // Back from 3100 goes to 694.
    EXPECT_EQ(baked.BackTemplate(Wizard::kCalculationsPage), 3100u);
    EXPECT_EQ(baked.BackTemplate(Wizard::kFirstFamilyPage + 1), 694u);

    // A kiln's tolerance page is its ideal-curve page.
    SRecipeWizardRun kiln(kFamilyKiln);
    kiln.Start();
    EXPECT_EQ(kiln.TemplateOf(Wizard::kToleranceCurvePage), 3081u);
}

TEST(RecipeSetupWizard, AnAnalysisPageShownTellsTheListItWasVisited)
{
    SRecipeWizardRun run(kFamilyFurnace);
    Wizard& wizard = run.Start();
    EXPECT_EQ(wizard.GetReturnedFromCalculation(), 0);
    EXPECT_EQ(wizard.GetRebuildCalculations(), 1);
    // Activating the page directly is enough to set the flag. It is kept in the wizard, where it
    // can be read after the page has been left.
    wizard.GetPage(Wizard::kMaxMinPage - 1)->OnActivatePage(TRUE, TRUE);
    EXPECT_EQ(wizard.GetReturnedFromCalculation(), 1);
}


}  // namespace recipe_setup_wizard_test

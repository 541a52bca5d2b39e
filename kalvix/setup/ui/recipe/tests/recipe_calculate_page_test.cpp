// The recipe wizard's analysis pages: a working copy written back only when
// the page is left forward, the visit reported to the calculations page, and
// a locked recipe shown read-only with nothing written into it.
#include "kalvix/analysisui/ui/alarm_grids/alarm_grid.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/ramp_up_analysis_parameters.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/options/global_options.h"
#include "kalvix/setup/ui/recipe/recipe_calculate_page.h"
#include "kalvix/wizard/ui/wizard.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <memory>

namespace recipe_calculate_page_test {

namespace {

using Page = CRecipeSetupWizardCalculateRisingTempDlg;

class CRisingTempWizard : public CWizard
{
public:
    CRisingTempWizard(CRecipe* recipe, int* returned) : CWizard(309, nullptr, 1, -1), m_recipe(recipe), m_returned(returned) {}
    int CreatePages() override
    {
        page = new Page(this, m_recipe, 4, m_returned);
        AddPage(page, Page::IDD);
        return 1;
    }
    int DefineSequence() override
    {
        SetNextPage(1, -1);
        return 1;
    }
    Page* page = nullptr;

private:
    CRecipe* m_recipe;
    int* m_returned;
};

struct SCalculatePageRun
{
    SCalculatePageRun()
    {
        kalvix::ui::test::App();
        app.options = &options;
        app.unitsFormatter = &formatter;
        auto* rising = new CRisingTempAnalysisParameters;
        rising->SetType(29);
        rising->AddAlarmParameters(new CAlarmParametersDouble(1, 150.0, 0, -1, 1));
        recipe.AddAnalysisParameters(rising);
    }
    Page& Start()
    {
        wizard = std::make_unique<CRisingTempWizard>(&recipe, &returned);
        wizard->EnsureInitialised();
        wizard->show();
        QApplication::processEvents();
        return *wizard->page;
    }
    int StoredAlarms() const { return recipe.FindAnalysisParameters(29, 0)->GetAlarmParametersCount(); }

    CGlobalOptions options{kFamilyOven};
    CUnitsFormatter formatter;
    CFakeAppServices app;
    CRecipe recipe;
    int returned = 0;
    std::unique_ptr<CRisingTempWizard> wizard;
};

}  // namespace

TEST(RecipeCalculatePage, TheWorkingCopyIsWrittenBackOnlyWhenLeftForward)
{
    SCalculatePageRun run;
    Page& page = run.Start();
    EXPECT_EQ(run.returned, 1);
    EXPECT_TRUE(page.IsEditable());
    EXPECT_EQ(page.GetWorkingCopy()->GetAlarmParametersCount(), 1);
    page.OnAddAlarm();
    EXPECT_EQ(page.GetWorkingCopy()->GetAlarmParametersCount(), 2);
    EXPECT_EQ(run.StoredAlarms(), 1) << "the recipe waits until the page is left forward";
    // Shown again without going on: the recipe's alarms come back.
    page.OnActivatePage(TRUE, FALSE);
    EXPECT_EQ(page.GetWorkingCopy()->GetAlarmParametersCount(), 1);
    page.OnAddAlarm();
    ASSERT_TRUE(page.UpdateData(TRUE));
    EXPECT_EQ(run.StoredAlarms(), 2);
}

TEST(RecipeCalculatePage, ALockedRecipeIsShownReadOnlyAndKeepsItsAlarms)
{
    SCalculatePageRun run;
    run.recipe.SetPassword("secret");
    Page& page = run.Start();
    EXPECT_FALSE(page.IsEditable());
    EXPECT_TRUE(page.GetDlgItem(CRecipeSetupWizardCalculateDlg::IDC_LOCKED_NOTE)->isVisibleTo(&page));
    EXPECT_FALSE(page.GetDlgItem(CRecipeSetupWizardCalculateDlg::IDC_ADD_ALARM)->isEnabled());
    page.OnAddAlarm();
    EXPECT_EQ(page.GetWorkingCopy()->GetAlarmParametersCount(), 1);
    // Even a working copy changed behind the page does not reach the recipe.
    page.GetWorkingCopy()->AddAlarmParameters(new CAlarmParametersDouble(1, 90.0, 0, -1, 1));
    ASSERT_TRUE(page.UpdateData(TRUE));
    EXPECT_EQ(run.StoredAlarms(), 1);

    // Unlocked, the page edits again.
    run.recipe.SetUnlocked(1);
    page.OnActivatePage(TRUE, TRUE);
    EXPECT_TRUE(page.IsEditable());
    EXPECT_FALSE(page.GetDlgItem(CRecipeSetupWizardCalculateDlg::IDC_LOCKED_NOTE)->isVisibleTo(&page));
}

TEST(RecipeCalculatePage, ARecipeWithoutTheAnalysisLoadsAndStoresNothing)
{
    SCalculatePageRun run;
    CRecipe bare;
    run.wizard = std::make_unique<CRisingTempWizard>(&bare, &run.returned);
    run.wizard->EnsureInitialised();
    run.wizard->show();
    QApplication::processEvents();
    Page& page = *run.wizard->page;
    page.OnAddAlarm();
    EXPECT_EQ(page.GetWorkingCopy()->GetAlarmParametersCount(), 0);
    ASSERT_TRUE(page.UpdateData(TRUE));
    EXPECT_EQ(bare.FindAnalysisParameters(29, 0), nullptr);
    EXPECT_EQ(bare.GetAnalysisParametersCount(), 0);
}

}  // namespace recipe_calculate_page_test

// The reflow analysis parameters page: the timed rise's order, the shown
// units, the line speed of recipes given by times and locked recipes.
#include "kalvix/foundation/product_limits.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/slope_analysis_parameters.h"
#include "kalvix/model/process/line_speed.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/setup/ui/recipe/reflow_analysis_parameters_page.h"
#include "kalvix/wizard/ui/wizard.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>

#include <memory>
#include <string>
#include <vector>

namespace reflow_analysis_parameters_page_test {

namespace {

using kalvix::ui::CScopedMessageBoxHandler;
using kalvix::ui::SMessageBoxRequest;
using Stage = CReflowAnalysisParametersWizardStage;

// Hosts the stage as the only page of a wizard, since the page takes its wizard in its
// constructor. The recipe is borrowed and must outlive the wizard.
class CReflowStageWizard : public CWizard
{
public:
    CReflowStageWizard(CReflowRecipe* recipe, int variant)
        : CWizard(309, nullptr, 2, -1), m_recipe(recipe), m_variant(variant)
    {
    }
    int CreatePages() override
    {
        page = new Stage(this, m_recipe, m_variant);
        AddPage(page, m_variant == 1 ? Stage::IDD_SPEED_STAGE : Stage::IDD);
        return 1;
    }
    int DefineSequence() override
    {
        SetNextPage(1, -1);
        return 1;
    }
    Stage* page = nullptr;

private:
    CReflowRecipe* m_recipe;
    int m_variant;
};

// Members are destroyed in reverse order, so the message handler goes before the list it fills,
// and the wizard before the recipe and formatter it uses. Keep that order when adding members.
class ReflowStageTest : public ::testing::Test
{
protected:
    ReflowStageTest()
    {
        kalvix::ui::test::App();
        m_formatter.SetTemperatureUnit(0); // Celsius
        // The exchange holds a static pointer to this fixture's formatter, so the destructor has
        // to reset it before the formatter is destroyed; otherwise it would dangle into the next
        // test.
        CUnitsExchange::SetFormatter(&m_formatter);
        m_app.unitsFormatter = &m_formatter;
        m_recipe.AddAnalysisParameters(new CSlopeAnalysisParameters);
    }
    ~ReflowStageTest() override { CUnitsExchange::SetFormatter(nullptr); }

    // Builds a fresh wizard for the variant and returns its page ready for input. Another call
    // replaces the wizard, so a page pointer from an earlier call must not be used again.
    Stage* Show(int variant)
    {
        m_wizard = std::make_unique<CReflowStageWizard>(&m_recipe, variant);
        m_wizard->EnsureInitialised();
        m_wizard->show();
        QApplication::processEvents();
        m_wizard->page->OnActivatePage(TRUE, TRUE);
        return m_wizard->page;
    }
    static QLineEdit* Edit(Stage* page, int id) { return page->GetDlgItemAs<QLineEdit>(id); }

    CUnitsFormatter m_formatter;
    CFakeAppServices m_app;
    CReflowRecipe m_recipe;
    std::unique_ptr<CReflowStageWizard> m_wizard;
    CScopedStringTable m_texts{{{33875, "m33875"}}};
    std::vector<std::string> m_messages;
    CScopedMessageBoxHandler m_boxes{[this](const SMessageBoxRequest& request) {
        m_messages.push_back(request.text);
        return IDOK;
    }};
};

}  // namespace

// Limit 2 is the start and limit 3 the end, and the end must be strictly greater: 150 to 150 and
// 150 to 140 are refused with message 33875, while 150 to 151 is stored.
TEST_F(ReflowStageTest, TheTimedRiseMustEndAboveItsStart)
{
    struct SReflowRiseCase
    {
        const char* from;
        const char* to;
        bool accepted;
    };
    for (const SReflowRiseCase& c :
         {SReflowRiseCase{"150", "150", false}, SReflowRiseCase{"150", "140", false}, SReflowRiseCase{"150", "151", true}}) {
        SCOPED_TRACE(std::string(c.from) + "-" + c.to);
        // Keeps the start temperature from before the page opens, to show that a refused entry
        // leaves the recipe alone.
        CReflowRecipe before;
        before.SetLimitTemperature2(m_recipe.GetLimitTemperature2());
        auto* page = Show(0);
        Edit(page, Stage::IDC_LIMIT2)->setText(QString::fromLatin1(c.from));
        Edit(page, Stage::IDC_LIMIT3)->setText(QString::fromLatin1(c.to));
        Edit(page, Stage::IDC_SLOPE_LEVEL)->setText(QStringLiteral("190"));
        page->GetDlgItemAs<QRadioButton>(Stage::IDC_CHOICE1)->setChecked(true);
        m_messages.clear();
        EXPECT_EQ(page->UpdateData(TRUE) != 0, c.accepted);
        EXPECT_EQ(m_messages, c.accepted ? std::vector<std::string>{} : std::vector<std::string>{"m33875"});
        if (c.accepted) {
            EXPECT_DOUBLE_EQ(m_recipe.GetLimitTemperature3().GetCelsius(), 151.0);
            EXPECT_EQ(m_recipe.m_bLimitTemperature1Used, 1);
            const auto* slope = dynamic_cast<const CSlopeAnalysisParameters*>(m_recipe.FindAnalysisParameters(5, 0));
            EXPECT_DOUBLE_EQ(slope->GetReferenceTemperature(), 190.0);
        } else {
            EXPECT_DOUBLE_EQ(m_recipe.GetLimitTemperature2().GetCelsius(), before.GetLimitTemperature2().GetCelsius());
        }
    }
}

// A temperature converts with the offset, 120 * 9 / 5 + 32 = 248, but limit 5 is a difference and
// converts by the factor alone, 5 * 9 / 5 = 9; with the offset it would show 41. Storing the
// unchanged text must give back 120 and 5.
TEST_F(ReflowStageTest, FahrenheitShowsTheDifferenceWithoutTheOffset)
{
    m_formatter.SetTemperatureUnit(1);
    m_recipe.SetLimitTemperature2(CDegreesC(120.0, kUnitCelsius));
    m_recipe.SetLimitTemperature5(CDegreesC(5.0, kUnitCelsius));
    auto* page = Show(0);
    EXPECT_EQ(Edit(page, Stage::IDC_LIMIT2)->text().toDouble(), 248.0);
    EXPECT_EQ(Edit(page, Stage::IDC_LIMIT5)->text().toDouble(), 9.0);
    ASSERT_TRUE(page->UpdateData(TRUE));
    EXPECT_NEAR(m_recipe.GetLimitTemperature5().GetCelsius(), 5.0, 1e-9);
    EXPECT_NEAR(m_recipe.GetLimitTemperature2().GetCelsius(), 120.0, 1e-9);
}

// Two speeds go in, 0.01 and 0.02, and the speed edit is disabled for this recipe type. Storing
// leaves a single speed, 0.01, so the second one is dropped.
TEST_F(ReflowStageTest, ARecipeGivenByTimesStoresTheShownSpeed)
{
    m_recipe.SetRecipeType(9);
    CLineSpeed& speeds = m_recipe.GetLineSpeed();
    speeds.Initialise(0, 2);
    speeds.SetSpeed(0, 0.01);
    speeds.SetSpeed(1, 0.02);
    auto* page = Show(1);
    EXPECT_FALSE(Edit(page, Stage::IDC_LINE_SPEED)->isEnabled());
    EXPECT_TRUE(Edit(page, Stage::IDC_REFLOW)->isEnabled());
    ASSERT_TRUE(page->UpdateData(TRUE));
    ASSERT_EQ(m_recipe.GetLineSpeed().GetSpeedCount(), 1);
    EXPECT_NEAR(m_recipe.GetLineSpeed().GetSpeed(0), 0.01, 1e-6);

    // The edit's state is decided on activation, so a changed type takes effect on the same page
    // without rebuilding it.
    m_recipe.SetRecipeType(0);
    page->OnActivatePage(TRUE, TRUE);
    EXPECT_TRUE(Edit(page, Stage::IDC_LINE_SPEED)->isEnabled());
}

TEST_F(ReflowStageTest, ALockedRecipeIsOnlyShown)
{
    m_recipe.SetPassword("pw");
    const double reflow = m_recipe.GetReflowTemperature().GetCelsius();
    auto* page = Show(0);
    EXPECT_FALSE(Edit(page, Stage::IDC_REFLOW)->isEnabled());
    // isHidden reports the note's own state, whether or not its parents are on screen, which
    // isVisible would not.
    EXPECT_FALSE(page->GetDlgItem(Stage::IDC_LOCKED_NOTE)->isHidden());
    // setText works on a disabled edit, so this puts a value in the control that the exchange must
    // ignore while still succeeding.
    Edit(page, Stage::IDC_REFLOW)->setText(QStringLiteral("999"));
    EXPECT_TRUE(page->UpdateData(TRUE));
    EXPECT_DOUBLE_EQ(m_recipe.GetReflowTemperature().GetCelsius(), reflow);
}

}  // namespace reflow_analysis_parameters_page_test

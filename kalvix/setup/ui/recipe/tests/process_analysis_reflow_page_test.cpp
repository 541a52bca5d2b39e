// The reflow limits page of the process sheet: the order of the timed
// rise's limits, the slopes analysis's reference temperature, the recipe's
// choice and what a page that may not be edited writes.
#include "kalvix/model/parameters/slope_analysis_parameters.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/setup/ui/recipe/process_analysis_reflow_page.h"
#include "kalvix/setup/ui/tests/sheet_page_test_support.h"

#include <QLineEdit>
#include <QRadioButton>

#include <memory>

namespace process_analysis_reflow_page_test {

namespace {

using Page = CPPageProcessAnalysisReflowDlg;

// The page works directly on the recipe member, without the sheet or a file, so a test can read
// the effect of UpdateData(TRUE) from the recipe at once.
class ReflowLimitsPageTest : public CSheetPageTest
{
protected:
    ReflowLimitsPageTest() : CSheetPageTest({{33875, "The end of the rise must lie above its start."}})
    {
        UseFamily(kFamilyReflow);
        // The second limit at 150 and the third at 200 are in a valid order. Tests about other
        // fields rely on this, since UpdateData would otherwise refuse the page because of the
        // limits.
        recipe.SetLimitTemperature2(CDegreesC(150, kUnitCelsius));
        recipe.SetLimitTemperature3(CDegreesC(200, kUnitCelsius));
    }

    // A probe count of 0 lets the page take the default from the options. The recipe and the
    // options must be set up before the call, because OnShowPage fills the fields at the end of
    // it.
    std::unique_ptr<Page> Show(int probes = 0)
    {
        auto page = std::make_unique<Page>(nullptr, &recipe, nullptr, probes);
        page->resize(500, 400);
        page->EnsureInitialised();
        page->show();
        page->OnShowPage();
        return page;
    }
    // QString::number writes six significant digits by default, which is enough for the
    // temperatures used here. A value such as 1234567 would be typed as 1.23457e+06.
    static void Type(Page& page, int id, double celsius)
    {
        qobject_cast<QLineEdit*>(page.GetDlgItem(id))->setText(QString::number(celsius));
    }
    // Text that is empty or not a number reads as 0, so a result of 0 does not tell an empty field
    // from one that shows zero.
    static double Shown(Page& page, int id)
    {
        return qobject_cast<QLineEdit*>(page.GetDlgItem(id))->text().toDouble();
    }

    CReflowRecipe recipe;
};

TEST_F(ReflowLimitsPageTest, TheThirdLimitMustLieAboveTheSecond)
{
    struct SOrderCase
    {
        double second;
        double third;
        bool accepted;
    };
    // The rise must be strict: 217 over 217 is refused just like 216 over 217, and 218 is
    // accepted.
    for (const SOrderCase& c : {SOrderCase{217, 217, false}, SOrderCase{217, 216, false}, SOrderCase{217, 218, true}}) {
        SCOPED_TRACE(testing::Message() << c.second << " / " << c.third);
        // The starting values are set again for each case, because an accepted case overwrites
        // them and the refused ones are compared with exactly these numbers.
        recipe.SetLimitTemperature2(CDegreesC(150, kUnitCelsius));
        recipe.SetLimitTemperature3(CDegreesC(200, kUnitCelsius));
        recipe.SetReflowTemperature(CDegreesC(183, kUnitCelsius));
        messages.clear();
        auto page = Show();
        Type(*page, Page::IDC_LIMIT2, c.second);
        Type(*page, Page::IDC_LIMIT3, c.third);
        // 230 is an acceptable value by itself. If the page stored its fields one by one before
        // checking the order, it would appear in the recipe in the refused cases too, where 183 is
        // expected.
        Type(*page, Page::IDC_REFLOW, 230);
        EXPECT_EQ(page->UpdateData(TRUE) != FALSE, c.accepted);
        EXPECT_EQ(messages.size(), c.accepted ? 0u : 1u);
        // A refused order writes nothing at all.
        EXPECT_DOUBLE_EQ(recipe.GetLimitTemperature2().GetCelsius(), c.accepted ? c.second : 150);
        EXPECT_DOUBLE_EQ(recipe.GetLimitTemperature3().GetCelsius(), c.accepted ? c.third : 200);
        EXPECT_DOUBLE_EQ(recipe.GetReflowTemperature().GetCelsius(), c.accepted ? 230 : 183);
    }
}

TEST_F(ReflowLimitsPageTest, TheSlopeReferenceNeedsTheSlopesAnalysis)
{
    {
        auto page = Show();
        EXPECT_FALSE(page->GetDlgItem(Page::IDC_REFERENCE)->isEnabled());
        EXPECT_DOUBLE_EQ(Shown(*page, Page::IDC_REFERENCE), 0);
        // Storing the page must succeed without the analysis and must not add a set to the recipe
        // as a side effect.
        ASSERT_TRUE(page->UpdateData(TRUE));
        EXPECT_EQ(recipe.FindAnalysisParameters(CSlopeAnalysisParameters::kTypeCode, 0), nullptr);
    }
    // The pointer is kept after the set is added, and the last check reads the stored value
    // through it. The test thus relies on the recipe holding this very object.
    auto* slopes = new CSlopeAnalysisParameters;
    slopes->SetReferenceTemperature(183);
    recipe.AddAnalysisParameters(slopes);
    // A second page is needed because the first was filled before the recipe had the analysis.
    auto page = Show();
    EXPECT_TRUE(page->GetDlgItem(Page::IDC_REFERENCE)->isEnabled());
    EXPECT_DOUBLE_EQ(Shown(*page, Page::IDC_REFERENCE), 183);
    Type(*page, Page::IDC_REFERENCE, 190);
    ASSERT_TRUE(page->UpdateData(TRUE));
    EXPECT_DOUBLE_EQ(slopes->GetReferenceTemperature(), 190);
}

TEST_F(ReflowLimitsPageTest, TheChoiceIsShownAndStored)
{
    recipe.m_bLimitTemperature1Used = 1;
    auto page = Show();
    auto* clear = qobject_cast<QRadioButton*>(page->GetDlgItem(Page::IDC_OPTION_CLEAR));
    auto* set = qobject_cast<QRadioButton*>(page->GetDlgItem(Page::IDC_OPTION_SET));
    EXPECT_TRUE(set->isChecked());
    EXPECT_FALSE(clear->isChecked());
    // The click changes only the buttons; the recipe's flag follows with UpdateData.
    clear->click();
    ASSERT_TRUE(page->UpdateData(TRUE));
    EXPECT_EQ(recipe.m_bLimitTemperature1Used, 0);
}

TEST_F(ReflowLimitsPageTest, ALockedPageStoresNothingAndTakesTheDefaultProbeCount)
{
    options->SetDefaultNumberOfProbes(9);
    // A stored order the checks would refuse stays as it is, unchecked.
    recipe.SetLimitTemperature4(CDegreesC(5000, kUnitCelsius));
    auto page = Show(0);
    EXPECT_EQ(page->GetProbeCount(), 9);
    page->SetEditable(FALSE);
    for (int id : {Page::IDC_REFLOW, Page::IDC_LIMIT2, Page::IDC_LIMIT3, Page::IDC_LIMIT4, Page::IDC_LIMIT5,
                   Page::IDC_REFERENCE, Page::IDC_OPTION_CLEAR, Page::IDC_OPTION_SET})
        EXPECT_FALSE(page->GetDlgItem(id)->isEnabled()) << id;
    // Text put into a disabled field reaches nothing.
    page->GetDlgItemAs<QLineEdit>(Page::IDC_LIMIT2)->setText(QStringLiteral("160"));
    // A locked page reports success and skips its checks. If it refused instead, the stored limit
    // of 5000 would keep the user from leaving a page that cannot be corrected.
    ASSERT_TRUE(page->UpdateData(TRUE));
    EXPECT_TRUE(messages.empty());
    EXPECT_DOUBLE_EQ(recipe.GetLimitTemperature2().GetCelsius(), 150);
    EXPECT_DOUBLE_EQ(recipe.GetLimitTemperature3().GetCelsius(), 200);
    EXPECT_DOUBLE_EQ(recipe.GetLimitTemperature4().GetCelsius(), 5000);
}

} // namespace

} // namespace process_analysis_reflow_page_test

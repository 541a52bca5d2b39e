// The humidity page of the process sheet's calculations page: one alarm list
// over the recipe's humidity maximum/minimum and time-at-level sets, split
// back by kind when the page is left.
#include "grid/grid.h"
#include "kalvix/analysisui/ui/alarm_grids/humidity_alarm_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/threshold_grid.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/analysis_parameters.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/setup/ui/recipe/process_analysis_humidity_page.h"
#include "kalvix/setup/ui/recipe/process_calculations_page.h"
#include "kalvix/setup/ui/recipe/tests/calculations_page_test_support.h"

#include <QComboBox>

#include <memory>

namespace process_analysis_humidity_page_test {

namespace {

using Page = CPPageProcessAnalysisHumidityDlg;
// Used both as the kind the sets are made for and as the instance they are filed under in the
// recipe.
constexpr int kHumidity = 3;

// Builds the three sets behind the humidity page: maximum/minimum values (type 2), times at levels
// (type 3) and the entry itself (type 19), all under the same instance. The page merges the alarms
// of the first two into one list, and the tests check how saving divides them again.
class HumidityPageTest : public CCalculationsPageTest
{
protected:
    HumidityPageTest() : CCalculationsPageTest({{2639, "Humidity"}})
    {
        std::unique_ptr<COven> oven = HeatedZoneOven(3);
        auto recipe = std::make_unique<CRecipe>();
        auto* values = new CMaximumMinimumAnalysisParameters(kHumidity);
        // The sets are looked up by type and instance, so without this Values() would not find the
        // set under kHumidity.
        values->SetInstance(kHumidity);
        recipe->AddAnalysisParameters(values);
        auto* times = new CTimeAtMeasurementAnalysisParameters(kHumidity);
        times->SetInstance(kHumidity);
        // Two levels, so that the level choice has more than one entry and a lost level would be
        // noticed.
        times->AddLevel(60.0, 1, -1);
        times->AddLevel(80.0, 1, -1);
        recipe->AddAnalysisParameters(times);
        // The humidity entry itself.
        auto* entry = new CAnalysisParameters;
        entry->SetType(19);
        entry->SetInstance(kHumidity);
        recipe->AddAnalysisParameters(entry);
        UseRecipe(std::move(oven), std::move(recipe));
    }
    CMaximumMinimumAnalysisParameters* Values() const
    {
        return dynamic_cast<CMaximumMinimumAnalysisParameters*>(file.GetRecipe()->FindAnalysisParameters(2, kHumidity));
    }
    CTimeAtMeasurementAnalysisParameters* Times() const
    {
        return dynamic_cast<CTimeAtMeasurementAnalysisParameters*>(
            file.GetRecipe()->FindAnalysisParameters(3, kHumidity));
    }
    // The alarm's runtime class decides which set it belongs to: time alarms go to the levels'
    // set, all others to the maximum/minimum set.
    static bool IsTime(const CAlarmParameters* alarm) { return alarm->IsKindOf(RUNTIME_CLASS(CAlarmParametersTime)); }

};

TEST_F(HumidityPageTest, TheAlarmsOfBothSetsAreShownTogetherAndSplitBackByKind)
{
    // Counted before the page opens, because saving rewrites the alarms of both sets.
    const int values = Values()->GetAlarmParametersCount();
    const int times = Times()->GetAlarmParametersCount();
    // With one of the sets empty, a merged list would look the same as a single set's list and the
    // split would prove nothing.
    ASSERT_GT(values, 0);
    ASSERT_GT(times, 0);
    Page* humidity = Open<Page>();
    ASSERT_NE(humidity, nullptr);
    EXPECT_EQ(humidity->GetGrid()->m_pAnalysisParameters->GetAlarmParametersCount(), values + times);
    EXPECT_EQ(humidity->GetDlgItemAs<QComboBox>(Page::IDC_LEVEL)->count(), 2);
    humidity->OnConditionalAlarms();
    humidity->OnAddAlarm();
    ASSERT_TRUE(page->UpdateData(TRUE));
    // One alarm was added, so the total grows by one. Which set receives it is left open here; the
    // loops below only check that each set holds its own kind.
    EXPECT_EQ(Values()->GetAlarmParametersCount() + Times()->GetAlarmParametersCount(), values + times + 1);
    for (int i = 0; i < Values()->GetAlarmParametersCount(); ++i)
        EXPECT_FALSE(IsTime(Values()->GetAlarmParameters(i))) << i;
    for (int i = 0; i < Times()->GetAlarmParametersCount(); ++i)
        EXPECT_TRUE(IsTime(Times()->GetAlarmParameters(i))) << i;
    // The conditional layout watches no single level.
    EXPECT_EQ(Times()->GetSelectedLevel(), -1);
    EXPECT_EQ(Times()->GetAlarmsPerLevel(), 1);
    EXPECT_EQ(Times()->GetLevelCount(), 2);
}

TEST_F(HumidityPageTest, LeavingTheConditionalLayoutRestoresTheHumidityDefaults)
{
    Values()->DeleteAlarmParameters();
    Times()->DeleteAlarmParameters();
    // Starts in the conditional layout and without alarms, so the handler called below switches it
    // off, and any alarms found after saving were put there by that switch.
    Times()->SetAlarmsPerLevel(1);
    Page* humidity = Open<Page>();
    ASSERT_NE(humidity, nullptr);
    humidity->OnConditionalAlarms();
    ASSERT_TRUE(page->UpdateData(TRUE));
    EXPECT_EQ(Times()->GetAlarmsPerLevel(), 0);
    // The expected numbers come from newly made sets, so the test holds even if the defaults
    // change.
    EXPECT_EQ(Values()->GetAlarmParametersCount(), CMaximumMinimumAnalysisParameters(kHumidity).GetAlarmParametersCount());
    EXPECT_EQ(Times()->GetAlarmParametersCount(), CTimeAtMeasurementAnalysisParameters(kHumidity).GetAlarmParametersCount());
}

TEST_F(HumidityPageTest, ShowingAgainDropsUnsavedEditsAndTwoHundredLevelsStopAdding)
{
    Times()->ClearLevels();
    // Fills the set to the page's limit, each level 0.1 above the one before, so that adding is
    // refused from the start.
    for (int i = 0; i < Page::kMostLevels; ++i)
        Times()->AddLevel(10.0 + i * 0.1, 1, -1);
    Page* humidity = Open<Page>();
    ASSERT_NE(humidity, nullptr);
    EXPECT_FALSE(humidity->GetDlgItem(Page::IDC_ADD_LEVEL)->isEnabled());
    // OnDeleteLevel works on the grid's current cell, so a row has to be made current first.
    humidity->GetLevelGrid()->SetCurrentCell(1, 1);
    // Removes the level from the page's own list only. That drops it below the limit and enables
    // adding again, while the recipe's set keeps all its levels.
    humidity->OnDeleteLevel();
    EXPECT_TRUE(humidity->GetDlgItem(Page::IDC_ADD_LEVEL)->isEnabled());
    // Showing the page reads the set again and so brings the deleted level back.
    humidity->OnShowPage();
    EXPECT_EQ(humidity->GetDlgItemAs<QComboBox>(Page::IDC_LEVEL)->count(), Page::kMostLevels);
    // Saving after the page was shown again must store the full list; a smaller count would mean
    // that the dropped deletion had survived somewhere in the page.
    ASSERT_TRUE(page->UpdateData(TRUE));
    EXPECT_EQ(Times()->GetLevelCount(), Page::kMostLevels);
}

} // namespace

} // namespace process_analysis_humidity_page_test

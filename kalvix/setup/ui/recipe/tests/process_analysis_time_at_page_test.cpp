// The time-at-temperature page of the process sheet's calculations page:
// its levels gate the alarms, the level the fixed alarms watch and the
// conditional layout reach the recipe's set.
#include "grid/grid.h"
#include "kalvix/analysisui/ui/alarm_grids/threshold_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/time_at_alarm_grid.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/setup/ui/recipe/process_analysis_time_at_page.h"
#include "kalvix/setup/ui/recipe/process_calculations_page.h"
#include "kalvix/setup/ui/recipe/tests/calculations_page_test_support.h"

#include <QComboBox>
#include <QListWidget>

#include <memory>

namespace process_analysis_time_at_page_test {

namespace {

using Page = CPPageProcessAnalysisTimeAtTempDlg;

// Tests set the levels in the recipe before Open, because the page decides from them which
// controls to enable. Storing goes through UpdateData on the surrounding calculations page, and
// the result is read from the file in memory.
class TimeAtPageTest : public CCalculationsPageTest
{
protected:
    TimeAtPageTest() : CCalculationsPageTest({{424, "Time at temperature"}, {24452, ","}})
    {
        std::unique_ptr<COven> oven = HeatedZoneOven(4);
        auto recipe = std::make_unique<CRecipe>();
        recipe->AddAnalysisParameters(new CTimeAtMeasurementAnalysisParameters);
        UseRecipe(std::move(oven), std::move(recipe));
    }
    // The set is found by its type number and looked up at each call, so no pointer is kept across
    // a store.
    CTimeAtMeasurementAnalysisParameters* TimeAt() const
    {
        return dynamic_cast<CTimeAtMeasurementAnalysisParameters*>(file.GetRecipe()->FindAnalysisParameters(3, 0));
    }
    // Existing levels are cleared first so that the count is exact, even for 0. Each level gets
    // its own temperature: three of them are 100, 101 and 102.
    void SetLevels(int count)
    {
        TimeAt()->ClearLevels();
        for (int i = 0; i < count; ++i)
            TimeAt()->AddLevel(100.0 + i, 1, -1);
    }
    static bool Enabled(const Page& on, int id) { return on.GetDlgItem(id)->isEnabled(); }
    static QComboBox* Levels(const Page& on) { return on.GetDlgItemAs<QComboBox>(Page::IDC_LEVEL); }

};

TEST_F(TimeAtPageTest, WithoutALevelNoAlarmCanBeEditedUntilOneIsAdded)
{
    SetLevels(0);
    Page* timeAt = Open<Page>();
    ASSERT_NE(timeAt, nullptr);
    EXPECT_TRUE(Enabled(*timeAt, Page::IDC_ADD_LEVEL));
    for (int id : {int(Page::IDC_LEVEL), int(Page::IDC_DELETE_LEVEL), int(Page::IDC_CONDITIONS), 33964, 33965})
        EXPECT_FALSE(Enabled(*timeAt, id)) << id;
    // The grid is locked separately from the buttons, so its flag is checked as well, both before
    // and after the first level arrives.
    EXPECT_EQ(timeAt->GetGrid()->m_bEditable, 0);
    // One level is enough to open the alarms again. The page reacts at once, before anything is
    // stored with UpdateData.
    timeAt->OnAddLevel();
    EXPECT_EQ(Levels(*timeAt)->count(), 1);
    EXPECT_TRUE(Enabled(*timeAt, Page::IDC_LEVEL));
    EXPECT_TRUE(Enabled(*timeAt, Page::IDC_DELETE_LEVEL));
    EXPECT_EQ(timeAt->GetGrid()->m_bEditable, 1);
    ASSERT_TRUE(page->UpdateData(TRUE));
    EXPECT_EQ(TimeAt()->GetLevelCount(), 1);
}

TEST_F(TimeAtPageTest, TwoHundredLevelsDisableAddingUntilOneIsDeleted)
{
    SetLevels(Page::kMostLevels);
    Page* timeAt = Open<Page>();
    ASSERT_NE(timeAt, nullptr);
    EXPECT_FALSE(Enabled(*timeAt, Page::IDC_ADD_LEVEL));
    // Calling the handler directly gets past the disabled button and shows that the handler keeps
    // the limit too.
    timeAt->OnAddLevel();
    EXPECT_EQ(TimeAt()->GetLevelCount(), Page::kMostLevels);
    // The level to delete is taken from the grid's current cell, so a row is chosen first.
    timeAt->GetLevelGrid()->SetCurrentCell(3, 1);
    timeAt->OnDeleteLevel();
    EXPECT_TRUE(Enabled(*timeAt, Page::IDC_ADD_LEVEL));
    EXPECT_EQ(Levels(*timeAt)->count(), Page::kMostLevels - 1);
}

TEST_F(TimeAtPageTest, TheWatchedLevelIsStoredAndANegativeOneShowsTheFirst)
{
    SetLevels(3);
    TimeAt()->SetSelectedLevel(-1);
    Page* timeAt = Open<Page>();
    ASSERT_NE(timeAt, nullptr);
    // A stored -1 names no level, and the page falls back to showing the first.
    EXPECT_EQ(Levels(*timeAt)->currentIndex(), 0);
    Levels(*timeAt)->setCurrentIndex(2);
    ASSERT_TRUE(page->UpdateData(TRUE));
    EXPECT_EQ(TimeAt()->GetSelectedLevel(), 2);
}

TEST_F(TimeAtPageTest, TheConditionalLayoutStoresNoLevelAndLeavingItRestoresTheSixTimeAlarms)
{
    SetLevels(2);
    Page* timeAt = Open<Page>();
    ASSERT_NE(timeAt, nullptr);
    timeAt->OnConditionalAlarms();
    EXPECT_EQ(Levels(*timeAt)->count(), 0);
    EXPECT_FALSE(Enabled(*timeAt, Page::IDC_LEVEL));
    timeAt->OnAddAlarm();
    ASSERT_TRUE(page->UpdateData(TRUE));
    // Conditional alarms do not share one watched level, so -1 is stored for it and the flag for
    // alarms per level is set.
    EXPECT_EQ(TimeAt()->GetSelectedLevel(), -1);
    EXPECT_EQ(TimeAt()->GetAlarmsPerLevel(), 1);
    // The same handler leads back to the fixed layout. The alarm added above is dropped and six
    // alarms take its place.
    timeAt->OnConditionalAlarms();
    ASSERT_TRUE(page->UpdateData(TRUE));
    EXPECT_EQ(TimeAt()->GetAlarmsPerLevel(), 0);
    // The assertion stops the test on a wrong count, so the loop below cannot ask for an alarm
    // that does not exist.
    ASSERT_EQ(TimeAt()->GetAlarmParametersCount(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(TimeAt()->GetAlarmParameters(i)->GetAlarmType(), 1 << i);
    EXPECT_EQ(Levels(*timeAt)->count(), 2);
}

TEST_F(TimeAtPageTest, ALockedFileKeepsItsLevelsAndZones)
{
    SetLevels(2);
    // The password is set after the levels and before Open, so that the page finds the file locked
    // when it is built.
    file.SetPassword("secret");
    Page* timeAt = Open<Page>();
    ASSERT_NE(timeAt, nullptr);
    EXPECT_FALSE(Enabled(*timeAt, Page::IDC_ADD_LEVEL));
    // Neither this direct call nor the radio button set below depends on an enabled control, so
    // what they test is the page's own guard and not just the greyed-out buttons.
    timeAt->OnAddLevel();
    timeAt->CheckRadioButton(CProcessZoneBlock::IDC_WHOLE_OVEN, CProcessZoneBlock::IDC_ZONE_RANGES,
                             CProcessZoneBlock::IDC_EACH_ZONE);
    // Storing a locked page succeeds without writing: the two levels stay, and so does the
    // calculation type of 1, although another button is now checked.
    EXPECT_TRUE(page->UpdateData(TRUE));
    EXPECT_EQ(TimeAt()->GetLevelCount(), 2);
    EXPECT_EQ(TimeAt()->GetZoneCalculation().GetCalculationType(), 1);
}

} // namespace

} // namespace process_analysis_time_at_page_test

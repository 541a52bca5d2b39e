// The rise/fall page of the process sheet's calculations page: its ranges
// gate the alarms, and the range the fixed alarms watch and the conditional
// layout reach the recipe's set.
#include "grid/grid.h"
#include "kalvix/analysisui/ui/alarm_grids/range_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/rise_fall_alarm_grid.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/rise_fall_analysis_parameters.h"
#include "kalvix/model/parameters/rise_fall_range.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/setup/ui/recipe/process_analysis_rise_fall_page.h"
#include "kalvix/setup/ui/recipe/process_calculations_page.h"
#include "kalvix/setup/ui/recipe/tests/calculations_page_test_support.h"

#include <QComboBox>

#include <memory>

namespace process_analysis_rise_fall_page_test {

namespace {

using Page = CPPageProcessAnalysisRiseFallDlg;

// Tests put their ranges into the recipe before Open, then act on the rise/fall page. They store
// by calling UpdateData on the surrounding calculations page and read the result from the file in
// memory.
class RiseFallPageTest : public CCalculationsPageTest
{
protected:
    RiseFallPageTest() : CCalculationsPageTest({{425, "Rise/fall"}})
    {
        std::unique_ptr<COven> oven = HeatedZoneOven(3);
        auto recipe = std::make_unique<CRecipe>();
        recipe->AddAnalysisParameters(new CRiseFallAnalysisParameters);
        UseRecipe(std::move(oven), std::move(recipe));
    }
    // The set is looked up by its type number at each call, so the tests see the one the file's
    // recipe holds at that moment.
    CRiseFallAnalysisParameters* RiseFall() const
    {
        return dynamic_cast<CRiseFallAnalysisParameters*>(file.GetRecipe()->FindAnalysisParameters(4, 0));
    }
    // Old ranges are cleared first, so the count is exact whatever the set began with. The ranges
    // differ by one degree each: three of them run 50 to 150, 51 to 151 and 52 to 152.
    void SetRanges(int count)
    {
        RiseFall()->ClearRanges();
        for (int i = 0; i < count; ++i) {
            CRiseFallRange range;
            range.SetLow(50.0 + i);
            range.SetHigh(150.0 + i);
            RiseFall()->AddRange(range);
        }
    }
    static bool Enabled(const Page& on, int id) { return on.GetDlgItem(id)->isEnabled(); }
    static QComboBox* Ranges(const Page& on) { return on.GetDlgItemAs<QComboBox>(Page::IDC_RANGE); }

};

TEST_F(RiseFallPageTest, DeletingTheLastRangeDisablesTheRangeChoiceAndTheAlarms)
{
    SetRanges(1);
    Page* riseFall = Open<Page>();
    ASSERT_NE(riseFall, nullptr);
    // The conditional layout is entered first because control 33964 is enabled there while a range
    // exists. Only then does finding it disabled after the deletion prove anything.
    riseFall->OnConditionalAlarms();
    EXPECT_TRUE(Enabled(*riseFall, 33964));
    // The deletion works on the row of the current cell, so the cell has to be placed first.
    riseFall->GetRangeGrid()->SetCurrentCell(1, 1);
    riseFall->OnDeleteRange();
    // The casts give the list a single element type; enumerators and plain numbers cannot be mixed
    // in it.
    for (int id : {int(Page::IDC_RANGE), int(Page::IDC_DELETE_RANGE), 33964, 33965})
        EXPECT_FALSE(Enabled(*riseFall, id)) << id;
    EXPECT_TRUE(Enabled(*riseFall, Page::IDC_ADD_RANGE));
    ASSERT_TRUE(page->UpdateData(TRUE));
    EXPECT_EQ(RiseFall()->GetRangeCount(), 0);
}

TEST_F(RiseFallPageTest, TwoHundredRangesDisableAddingOne)
{
    SetRanges(Page::kMostRanges);
    Page* riseFall = Open<Page>();
    ASSERT_NE(riseFall, nullptr);
    EXPECT_FALSE(Enabled(*riseFall, Page::IDC_ADD_RANGE));
    // The handler is called directly, past the disabled button, to show that it keeps the limit by
    // itself.
    riseFall->OnAddRange();
    EXPECT_EQ(RiseFall()->GetRangeCount(), Page::kMostRanges);
    riseFall->GetRangeGrid()->SetCurrentCell(2, 1);
    riseFall->OnDeleteRange();
    EXPECT_TRUE(Enabled(*riseFall, Page::IDC_ADD_RANGE));
    EXPECT_EQ(Ranges(*riseFall)->count(), Page::kMostRanges - 1);
}

TEST_F(RiseFallPageTest, TheWatchedRangeIsStoredAndTheConditionalLayoutStoresNone)
{
    SetRanges(3);
    RiseFall()->SetAlarmRange(-1);
    Page* riseFall = Open<Page>();
    ASSERT_NE(riseFall, nullptr);
    // A stored -1 names no range, and the page then shows the first one.
    EXPECT_EQ(Ranges(*riseFall)->currentIndex(), 0);
    Ranges(*riseFall)->setCurrentIndex(1);
    ASSERT_TRUE(page->UpdateData(TRUE));
    EXPECT_EQ(RiseFall()->GetAlarmRange(), 1);
    riseFall->OnConditionalAlarms();
    // The conditional layout has no single watched range, so the choice is emptied here and stored
    // as -1 below, in place of the 1 saved before.
    EXPECT_EQ(Ranges(*riseFall)->count(), 0);
    riseFall->OnAddAlarm();
    ASSERT_TRUE(page->UpdateData(TRUE));
    EXPECT_EQ(RiseFall()->GetAlarmRange(), -1);
    EXPECT_EQ(RiseFall()->GetPerRangeAlarms(), 1);
}

TEST_F(RiseFallPageTest, LeavingTheConditionalLayoutRestoresTheTwelveDefaultAlarms)
{
    SetRanges(2);
    Page* riseFall = Open<Page>();
    ASSERT_NE(riseFall, nullptr);
    riseFall->OnConditionalAlarms();
    riseFall->OnAddAlarm();
    // The second call switches back to the fixed layout. The alarm added in between must not
    // survive, and the range choice has to be filled again with both ranges.
    riseFall->OnConditionalAlarms();
    ASSERT_TRUE(page->UpdateData(TRUE));
    EXPECT_EQ(RiseFall()->GetPerRangeAlarms(), 0);
    EXPECT_EQ(RiseFall()->GetAlarmParametersCount(), 12);
    EXPECT_EQ(Ranges(*riseFall)->count(), 2);
}

} // namespace

} // namespace process_analysis_rise_fall_page_test

// The process sheet's calculations page: which analyses it lists and in
// which order, its parameter pages shown and validated, the loading and
// saving of analysis-parameters files; and the maximum/minimum page's
// alarms, zone ranges and locked state.
#include "grid/grid.h"
#include "kalvix/analysisui/ui/alarm_grids/range_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/rise_fall_alarm_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/max_min_alarm_grid.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/parameters/solar_analysis_parameters.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/parameters/rise_fall_analysis_parameters.h"
#include "kalvix/model/parameters/rise_fall_range.h"
#include "kalvix/model/recipes/food_recipe.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/program_options.h"
#include "kalvix/setup/ui/process_property_sheet.h"
#include "kalvix/setup/ui/recipe/process_analysis_max_min_page.h"
#include "kalvix/setup/ui/recipe/process_analysis_rise_fall_page.h"
#include "kalvix/setup/ui/recipe/process_analysis_solar_page.h"
#include "kalvix/setup/ui/recipe/process_calculations_page.h"
#include "kalvix/setup/ui/tests/sheet_page_test_support.h"
#include "kalvix/setup/ui/tests/file_dialog_counts.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"
#include "platform/ui/tests/file_chooser_answers.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace process_calculations_page_test {

namespace {

using kalvix::ui::CScopedMessageBoxHandler;
using kalvix::ui::SMessageBoxRequest;

// A recipe with parameter sets of these (type, instance), in this order.
std::unique_ptr<CRecipe> RecipeWith(std::initializer_list<std::pair<int, int>> sets, int recipeType = 0)
{
    auto recipe = std::make_unique<CRecipe>();
    recipe->SetRecipeType(recipeType);
    for (auto [type, instance] : sets) {
        // Type 2 gets its real class because the fixture casts to it and its page edits its
        // values. The other types are plain sets that carry only a type and an instance number.
        CAnalysisParameters* set = type == 2 ? new CMaximumMinimumAnalysisParameters : new CAnalysisParameters;
        set->SetType(static_cast<short>(type));
        set->SetInstance(instance);
        recipe->AddAnalysisParameters(set);
    }
    return recipe;
}

// Cuts the entries down to pairs that compare with a literal list. The order is kept, as the tests
// check it too.
std::vector<std::pair<int, int>> TypesAndVariants(const std::vector<SAnalysisEntry>& entries)
{
    std::vector<std::pair<int, int>> out;
    for (const SAnalysisEntry& e : entries)
        out.emplace_back(e.type, e.variant);
    return out;
}

TEST(OfferedAnalysesTest, TheListFollowsTheProductLineAndItsRules)
{
    kalvix::ui::test::App();
    using Pairs = std::vector<std::pair<int, int>>;
    // The sets are what the recipe holds, in the order of adding; expected is what the list
    // offers, in the order of showing, as pairs of type and variant.
    struct SOfferCase
    {
        const char* name;
        int family;
        int recipeType;
        bool lockedRun;
        bool showCook;
        std::vector<std::pair<int, int>> sets;
        Pairs expected;
    };
    // Humidity needs the sets {2, 3} and {3, 3} besides {19, 3} and then appears as the single
    // entry {19, 0}. Its place is the number of F0 (10) and cook (24) sets: with both it stands
    // third, with F0 alone second, even if another analysis then leads the list. Without {3, 3} it
    // is left out, and {2, 3} is not offered by itself either.
    const SOfferCase cases[] = {
        {"nothing offered", kFamilyOven, 0, false, false, {}, {}},
        {"solar single", kFamilySolar, 13, false, false, {{28, 0}}, {{28, 0}}},
        {"solar dual", kFamilySolar, 14, false, false, {{28, 0}}, {{28, 0}, {28, 1}}},
        {"solar dual 15", kFamilySolar, 15, false, false, {{28, 0}}, {{28, 0}, {28, 1}}},
        {"food cook first", kFamilyFood, 0, false, true,
         {{10, 0}, {24, 0}, {2, 0}, {19, 0}, {2, 3}, {3, 3}, {19, 3}}, {{10, 0}, {24, 0}, {19, 0}, {2, 0}}},
        {"food humidity counts F0 before it", kFamilyFood, 0, false, true,
         {{2, 0}, {10, 0}, {2, 3}, {3, 3}, {19, 3}}, {{2, 0}, {19, 0}, {10, 0}}},
        {"food without cook", kFamilyFood, 0, false, false, {{10, 0}, {24, 0}}, {{10, 0}}},
        {"humidity needs both sets", kFamilyOven, 0, false, false, {{2, 3}, {19, 3}}, {}},
        {"locked oven run", kFamilyOven, 0, true, false, {{2, 0}, {7, 0}, {3, 0}}, {{7, 0}}},
        {"locked food run", kFamilyFood, 0, true, true, {{2, 0}, {10, 0}, {24, 0}}, {{10, 0}, {24, 0}}},
        {"locked reflow run", kFamilyReflow, 0, true, false, {{2, 0}, {3, 0}}, {{2, 0}, {3, 0}}},
        {"wave solder first", kFamilyReflow, 7, false, false, {{2, 0}, {23, 0}}, {{23, 0}, {2, 0}}},
        {"rising temperature not in reflow", kFamilyReflow, 0, false, false, {{29, 0}}, {}},
    };
    for (const SOfferCase& c : cases) {
        std::unique_ptr<CRecipe> recipe(RecipeWith({}, c.recipeType));
        for (auto [type, instance] : c.sets) {
            // Plain sets are enough here, for type 2 as well, because the expected lists depend
            // only on type and instance numbers.
            CAnalysisParameters* set = new CAnalysisParameters;
            set->SetType(static_cast<short>(type));
            set->SetInstance(instance);
            recipe->AddAnalysisParameters(set);
        }
        SAnalysisOffer offer;
        offer.productFamily = c.family;
        offer.lockedRun = c.lockedRun;
        offer.showCook = c.showCook;
        const std::vector<SAnalysisEntry> entries = OfferedAnalysisEntries(*recipe, offer);
        EXPECT_EQ(TypesAndVariants(entries), c.expected) << c.name;
        // Only the dual solar cases have a second entry of variant 1, which carries a title of its
        // own. The size is checked first, so the second element is read only where it exists.
        if (c.expected.size() == 2 && c.expected[1].second == 1) {
            EXPECT_EQ(entries[1].titleId, 1714u) << c.name;
        }
    }
}

TEST(OfferedAnalysesTest, TheCustomisationHidesAnalyses)
{
    std::unique_ptr<CRecipe> recipe = RecipeWith({{2, 0}, {3, 0}});
    SAnalysisOffer offer;
    offer.productFamily = kFamilyOven;
    // The callback is asked about each analysis and hides it by answering false. Here type 3 is
    // dropped whatever the other two arguments are, and type 2 remains.
    offer.isShown = [](int, int, unsigned type) { return type != 3; };
    EXPECT_EQ(TypesAndVariants(OfferedAnalysisEntries(*recipe, offer)), (std::vector<std::pair<int, int>>{{2, 0}}));
}

TEST(OfferedAnalysesTest, AFoodRecipesChillSetFollowsItsF0CookAndHumidityEntries)
{
    kalvix::ui::test::App();
    struct SChillCase
    {
        const char* name;
        int family;
        bool lockedRun;
        bool chillShown;
        bool expectChill;
    };
    // Each case after the first changes one condition: a locked run, the customisation and the
    // product line are each enough to remove the chill entry.
    const SChillCase cases[] = {
        {"food line", kFamilyFood, false, true, true},
        {"locked food run", kFamilyFood, true, true, false},
        {"hidden by the customisation", kFamilyFood, false, false, false},
        {"oven line", kFamilyOven, false, true, false},
    };
    for (const SChillCase& c : cases) {
        // No set of type 4 is added below, so a chill entry can only come from the set that a food
        // recipe has of its own.
        CFoodRecipe recipe;
        for (auto [type, instance] : {std::pair{10, 0}, std::pair{24, 0}, std::pair{2, 0}, std::pair{2, 3},
                                      std::pair{3, 3}, std::pair{19, 3}}) {
            CAnalysisParameters* set = new CAnalysisParameters;
            set->SetType(static_cast<short>(type));
            set->SetInstance(instance);
            recipe.AddAnalysisParameters(set);
        }
        SAnalysisOffer offer;
        offer.productFamily = c.family;
        offer.lockedRun = c.lockedRun;
        offer.showCook = true;
        // A local copy that the callback captures by value, so it does not refer back to the
        // loop's case.
        const bool chillShown = c.chillShown;
        // Refuses just the combination of kind 1, category 3 and type 4, so the other analyses
        // stay listed when chill is hidden.
        offer.isShown = [chillShown](int kind, int category, unsigned type) {
            return chillShown || !(kind == 1 && category == 3 && type == 4);
        };
        std::vector<std::pair<int, int>> kinds;
        // Takes the instance and not the variant, because the chill set is known by its instance
        // 3. Humidity therefore reads {19, 3} here, while the lists by variant show it as {19, 0}.
        for (const SAnalysisEntry& e : OfferedAnalysisEntries(recipe, offer))
            kinds.emplace_back(e.type, e.instance);
        const auto chill = std::find(kinds.begin(), kinds.end(), std::pair{4, 3});
        EXPECT_EQ(chill != kinds.end(), c.expectChill) << c.name;
        if (c.expectChill) {
            // A list that begins with F0 and cook: F0, cook, humidity, chill.
            EXPECT_EQ(kinds, (std::vector<std::pair<int, int>>{{10, 0}, {24, 0}, {19, 3}, {4, 3}, {2, 0}})) << c.name;
        }
    }
}

// The fixture's file starts with one maximum/minimum set, so the list has a single entry. Tests
// that need another recipe replace or empty it before they call Page(), which fills the list from
// what the file holds at that time.
class CalculationsPageTest : public CSheetPageTest
{
protected:
    // The strings for titles and messages are given here so that the tests can compare them word
    // for word.
    CalculationsPageTest()
        : CSheetPageTest({{423, "Maximum/minimum"}, {148, "Chill rise/fall"}, {1826, "*.apf"}, {24452, ","},
                          {1712, "Solar (batch)"}, {1714, "Solar uniformity"},
                          {1882, "Some analysis settings are locked by a password and were not loaded."}})
    {
        // An oven of five heated zones, its recipe and a product.
        std::unique_ptr<COven> oven = HeatedZoneOven(5);
        auto recipe = RecipeWith({{2, 0}});
        // Adapting comes before release(), which leaves the local oven pointer null.
        recipe->AdaptToOven(*oven);
        file.SetOven(oven.release(), 1);
        file.SetRecipe(recipe.release(), 1);
        file.SetProduct(new CProduct);
        // The sheet gets the file only when oven, recipe and product are in it.
        sheet.SetProcessFile(&file);
        sheet.SetEditMode(CPSheetProcess::kModeProcessFile);
    }

    // Reads the recipe that the file has now, so it also works after a test has put in another
    // one. It gives null once the set is removed.
    CMaximumMinimumAnalysisParameters* MaxMin() const
    {
        return dynamic_cast<CMaximumMinimumAnalysisParameters*>(file.GetRecipe()->FindAnalysisParameters(2, 0));
    }
    // Builds the page and activates it by hand. The caller owns it while the sheet keeps a plain
    // pointer to it, so it has to stay alive for as long as the test uses it through the sheet.
    std::unique_ptr<CPPageProcessRecipeCalculationsDlg> Page()
    {
        auto page = std::make_unique<CPPageProcessRecipeCalculationsDlg>(&sheet, nullptr, FALSE);
        sheet.AddPage(page.get());
        page->resize(800, 500);
        // Activating fills the list and shows the first analysis. A test that changes the file
        // afterwards calls this again to make the page take notice.
        page->OnSetActive();
        return page;
    }
    // Gives null when the page shown belongs to another analysis, or when none is shown; the tests
    // check this before they use it.
    CPPageProcessAnalysisMaxMinDlg* MaxMinPage(CPPageProcessRecipeCalculationsDlg& page)
    {
        return dynamic_cast<CPPageProcessAnalysisMaxMinDlg*>(page.GetCurrentPage());
    }
    // Writes the text whether or not the field is enabled, which the test of the locked page
    // relies on.
    static void Type(CDialog& page, int id, const char* text)
    {
        qobject_cast<QLineEdit*>(page.GetDlgItem(id))->setText(QString::fromLatin1(text));
    }
};

TEST_F(CalculationsPageTest, ASolarRecipeOfTypeFourteenGetsTheKindsPageAndTheTimeWindowPage)
{
    UseFamily(kFamilySolar);
    // A solar batch oven (type 8) gives its recipe type 14.
    file.GetOven()->SetOvenTypeCode(8);
    file.GetRecipe()->RemoveAllAnalysisParameters();
    // The type code has to be on the oven before this call, because the recipe type is derived
    // from it: 8 gives 14.
    file.GetRecipe()->AdaptToOven(*file.GetOven());
    ASSERT_EQ(file.GetRecipe()->GetRecipeType(), 14);
    // Added after the adapting and as the only set; the two entries expected next both come from
    // this one set.
    file.GetRecipe()->AddAnalysisParameters(new CSolarAnalysisParameters);
    SAnalysisOffer offer;
    offer.productFamily = kFamilySolar;
    ASSERT_EQ(OfferedAnalysisEntries(*file.GetRecipe(), offer).size(), 2u);
    auto page = Page();
    ASSERT_EQ(page->GetList()->count(), 2);
    // The kinds page is named after the recipe type, the second after its window.
    EXPECT_EQ(page->GetList()->item(0)->text(), QStringLiteral("Solar (batch)"));
    EXPECT_EQ(page->GetList()->item(1)->text(), QStringLiteral("Solar uniformity"));
    // Both rows show the same page class over the same recipe. They differ only in the time window
    // flag, which is off for the first row and on for the second.
    for (const int row : {0, 1}) {
        SCOPED_TRACE(row);
        page->GetList()->setCurrentRow(row);
        auto* solar = dynamic_cast<CPPageProcessAnalysisSolarDlg*>(page->GetCurrentPage());
        ASSERT_NE(solar, nullptr);
        EXPECT_EQ(solar->m_pRecipe, file.GetRecipe());
        EXPECT_EQ(solar->m_bTimeWindow != FALSE, row == 1);
    }
}

TEST_F(CalculationsPageTest, ARecipeWithoutAnalysesListsNothingAndLoadsAndSavesNothing)
{
    // Emptied before the page is made, so the list is never filled.
    file.GetRecipe()->RemoveAllAnalysisParameters();
    auto page = Page();
    EXPECT_EQ(page->GetList()->count(), 0);
    EXPECT_EQ(page->GetCurrentPage(), nullptr);
    const QFontMetrics metrics(page->GetList()->font());
    // The height of one row as the list reckons it: font height plus leading plus 1, but at least
    // 13. A font of height 14 without leading gives 15, so the empty list is 4 * 15 = 60 high. It
    // keeps room for four rows although it has none.
    const int item = std::max(13, metrics.height() + metrics.leading() + 1);
    EXPECT_EQ(page->GetList()->height(), 4 * item);
    // Answers as if the user had cancelled, and counts how often it is asked. A count of zero
    // shows that loading and saving stop before they open a dialog.
    kalvix::ui::test::CFileChooserAnswers chooser([](CString&, bool, const CString&) { return false; });
    page->OnLoadParameters();
    page->OnSaveParameters();
    EXPECT_EQ(chooser.Asked(), 0);
}

TEST_F(CalculationsPageTest, AMaximumAlarmAddedOnThePageIsStoredInTheRecipe)
{
    auto page = Page();
    ASSERT_EQ(page->GetList()->count(), 1);
    CPPageProcessAnalysisMaxMinDlg* maxMin = MaxMinPage(*page);
    ASSERT_NE(maxMin, nullptr);
    // The conditional list, one alarm of the first kind (maximum above).
    maxMin->OnConditionalAlarms();
    CMaxMinAlarmGrid* grid = maxMin->GetGrid();
    // Counts the alarms in the set, not the rows of the grid, so it gives the state before the
    // exchange.
    const int before = MaxMin()->GetAlarmParametersCount();
    maxMin->OnAddAlarm();
    // A new alarm is appended, so the last row is the one to fill in.
    const ROWCOL added = grid->GetRowCount();
    // The row has to be ticked as well as given a value, and both are written into the grid as a
    // user's entries would be.
    grid->SetValueRange(CGXRange(added, grid->m_nCheckCol), "1");
    grid->SetValueRange(CGXRange(added, grid->m_nValueCol), "250");
    Type(*maxMin, CPPageProcessAnalysisMaxMinDlg::IDC_TEMPERATURE, "180");
    ASSERT_TRUE(page->UpdateData(TRUE));
    CMaximumMinimumAnalysisParameters* stored = MaxMin();
    EXPECT_DOUBLE_EQ(stored->m_dNominal, 180);
    EXPECT_EQ(stored->m_bAlarmsPerZone, 1);
    ASSERT_EQ(stored->GetAlarmParametersCount(), before + 1);
    // The alarm added last is also the last in the set. The count has just been checked, so the
    // index is valid.
    const CAlarmParameters* alarm = stored->GetAlarmParameters(stored->GetAlarmParametersCount() - 1);
    EXPECT_EQ(alarm->GetAlarmType(), CMaximumMinimumAnalysisParameters::alarmMaximumAbove);
    EXPECT_DOUBLE_EQ(alarm->GetDoubleValue(), 250);

    // Leaving the conditional list brings back the kind's own alarms.
    maxMin->OnConditionalAlarms();
    // A separate set is given its defaults by these calls, so the expected number comes from the
    // model and not from a figure written here.
    CMaximumMinimumAnalysisParameters defaults;
    defaults.ResetAlarmParameters(0);
    defaults.AddDefaultAlarmParameters(CMaximumMinimumAnalysisParameters::alarmWindowSpread);
    // There is no exchange between the switch and this check: leaving the conditional list changes
    // the set at once.
    EXPECT_EQ(stored->GetAlarmParametersCount(), defaults.GetAlarmParametersCount());
    EXPECT_EQ(grid->m_bCustomAlarms, 0);
}

TEST_F(CalculationsPageTest, ShowingAgainReloadsAndALockedPageStoresNothing)
{
    MaxMin()->m_dNominal = 100;
    auto page = Page();
    CPPageProcessAnalysisMaxMinDlg* maxMin = MaxMinPage(*page);
    ASSERT_NE(maxMin, nullptr);
    Type(*maxMin, CPPageProcessAnalysisMaxMinDlg::IDC_TEMPERATURE, "150");
    // Showing the page loads it from the set again, so the 150 that was typed but not exchanged is
    // lost.
    maxMin->OnShowPage();
    // Position 0 means that the text begins with the stored value, whatever follows the number.
    EXPECT_EQ(maxMin->GetDlgItemText(CPPageProcessAnalysisMaxMinDlg::IDC_TEMPERATURE).Find("100"), 0);

    // A locked process file: the page shows the values and stores none.
    file.SetPassword("secret");
    // The page is already open, so it has to be activated again before it takes the password into
    // account.
    page->OnSetActive();
    // Fetched again, as activating may have put another page object in place of the earlier one.
    maxMin = MaxMinPage(*page);
    ASSERT_NE(maxMin, nullptr);
    EXPECT_FALSE(page->IsEditable());
    EXPECT_FALSE(maxMin->GetDlgItem(CPPageProcessAnalysisMaxMinDlg::IDC_TEMPERATURE)->isEnabled());
    Type(*maxMin, CPPageProcessAnalysisMaxMinDlg::IDC_TEMPERATURE, "150");
    // The exchange succeeds on a locked page, so only the value in the set can show that nothing
    // was stored.
    ASSERT_TRUE(page->UpdateData(TRUE));
    EXPECT_DOUBLE_EQ(MaxMin()->m_dNominal, 100);
}

TEST_F(CalculationsPageTest, TypedZoneRangesAreStoredFromZeroAndOutOfRangeZonesRefused)
{
    struct SRangeCase
    {
        bool zoneAlarms;
        const char* text;
        bool accepted;
        std::vector<std::pair<int, int>> ranges;
    };
    // "2-4" is stored as {1, 3}, one less at both ends. "7" is refused with five zones. With
    // alarms by zone turned off, "2-4,5" is accepted but only its first range is kept.
    for (const SRangeCase& c : {SRangeCase{true, "2-4", true, {{1, 3}}}, SRangeCase{true, "1-3,5", true, {{0, 2}, {4, 4}}},
                                SRangeCase{true, "7", false, {}}, SRangeCase{false, "2-4,5", true, {{1, 3}}}}) {
        options->SetEnableAlarmsByZone(c.zoneAlarms ? 1 : 0);
        // Each round opens a new page over the same set, and the option is set before that. The
        // set is not reset in between, so "1-3,5" must also replace the {1, 3} of the round
        // before.
        auto page = Page();
        CPPageProcessAnalysisMaxMinDlg* maxMin = MaxMinPage(*page);
        ASSERT_NE(maxMin, nullptr);
        ASSERT_TRUE(maxMin->IsZoneCalculationAvailable());
        // The click comes first, because the range field belongs to this choice.
        qobject_cast<QRadioButton*>(maxMin->GetDlgItem(CPPageProcessAnalysisMaxMinDlg::IDC_ZONE_RANGES))->click();
        Type(*maxMin, CPPageProcessAnalysisMaxMinDlg::IDC_ZONE_RANGE_EDIT, c.text);
        EXPECT_EQ(page->UpdateData(TRUE) != FALSE, c.accepted) << c.text;
        // A refused text leaves the ranges of an earlier round in the set, so there is nothing to
        // compare with this case's list.
        if (!c.accepted)
            continue;
        const CZoneCalculation& zones = MaxMin()->GetZoneCalculation();
        EXPECT_EQ(zones.GetCalculationType(), 2);
        std::vector<std::pair<int, int>> stored;
        for (int i = 0; i < zones.GetRangeCount(); ++i) {
            int first = 0;
            int last = 0;
            zones.GetRange(first, last, i);
            stored.emplace_back(first, last);
        }
        EXPECT_EQ(stored, c.ranges) << c.text;
    }
}

TEST_F(CalculationsPageTest, MaximumMinimumZoneGroupsAreTheGridsChoicesByTheirNames)
{
    // Zones 1-2 form the group "PH", zones 3-5 the group "RF".
    options->SetBrenholdExport(1);
    // The oven's zones are numbered from 1 here, while the ranges below count from 0: zones 1 and
    // 2 are the range {0, 1}.
    for (int zone = 1; zone <= 5; ++zone)
        file.GetOven()->GetZone(zone)->SetName(zone <= 2 ? CString("PH zone") : CString("RF zone"));
    CZoneCalculation& zones = MaxMin()->GetZoneCalculation();
    zones.SetCalculationType(2);
    zones.ClearRanges();
    zones.AddRange(0, 1);
    // Zone 4 alone is only part of the group "RF", so it is shown by its number and not by the
    // group's name.
    zones.AddRange(3, 3);
    auto page = Page();
    CPPageProcessAnalysisMaxMinDlg* maxMin = MaxMinPage(*page);
    ASSERT_NE(maxMin, nullptr);
    CMaxMinAlarmGrid* grid = maxMin->GetGrid();
    // Given to the grid as the page opens, not only once a radio is clicked.
    EXPECT_EQ(grid->m_strZoneChoices, AlarmGridText(33542) + "PH\r\n4\r\n");
    // The text of string 33542, "PH" and "4" make three choices, each ending with a line break.
    EXPECT_EQ(grid->m_nZoneChoiceCount, 3);
    EXPECT_EQ(grid->m_bOption1, 1);
    EXPECT_EQ(maxMin->GetDlgItemText(CPPageProcessAnalysisMaxMinDlg::IDC_ZONE_RANGE_EDIT), CString("PH,4"));
    // A group name stands for all its zones: "RF" covers zones 3 to 5 and is stored as the single
    // range {2, 4}.
    Type(*maxMin, CPPageProcessAnalysisMaxMinDlg::IDC_ZONE_RANGE_EDIT, "RF");
    ASSERT_TRUE(page->UpdateData(TRUE));
    ASSERT_EQ(MaxMin()->GetZoneCalculation().GetRangeCount(), 1);
    int first = 0;
    int last = 0;
    MaxMin()->GetZoneCalculation().GetRange(first, last, 0);
    EXPECT_EQ(std::make_pair(first, last), std::make_pair(2, 4));
}

TEST_F(CalculationsPageTest, SavedParametersLoadBackAndTheNameIsProposedAgain)
{
    // The value that goes into the file. It is changed to 60 after saving, so finding 120 again
    // proves that it was loaded.
    MaxMin()->m_dNominal = 120;
    auto page = Page();
    const CString path = CString(dir.path().toUtf8().constData()) + "/line.apf";
    std::vector<CString> proposals;
    // Keeps the name proposed by each dialog and always picks the same file, for loading as well
    // as for saving.
    kalvix::ui::test::CFileChooserAnswers chooser([&](CString& chosen, bool, const CString& proposed) {
        proposals.push_back(proposed);
        chosen = path;
        return true;
    });
    page->OnSaveParameters();
    MaxMin()->m_dNominal = 60;
    page->OnLoadParameters();
    EXPECT_DOUBLE_EQ(MaxMin()->m_dNominal, 120);
    page->OnSaveParameters();
    // One proposal for each dialog, in the order save, load, save. The first is empty because no
    // file has been used yet.
    ASSERT_EQ(proposals.size(), 3u);
    EXPECT_TRUE(proposals[0].IsEmpty());
    // The second save proposes the name used before without its extension, so "line.apf" comes
    // back as "line".
    EXPECT_TRUE(std::string(proposals[2].GetString()).ends_with("/line")) << proposals[2].GetString();
    EXPECT_TRUE(messages.empty());
}

// The recipe folder's settings hold for the parameter files: with the
// folder fixed, loading and saving ask in the program's own dialog, which
// keeps the user in that folder.
TEST_F(CalculationsPageTest, AFixedRecipeFolderKeepsLoadAndSaveInIt)
{
    auto page = Page();
    for (const int fixed : {0, 1}) {
        SCOPED_TRACE(fixed);
        options->SetFixRecipeDir(fixed);
        // Runs the two actions and counts the dialogs they ask for, along with those that keep to
        // the fixed folder.
        const SFileDialogCounts counts = CountFileDialogs([&] {
            page->OnLoadParameters();
            page->OnSaveParameters();
        });
        EXPECT_EQ(counts.dialogs, 2);
        // 0 with the setting off and 2 with it on, so loading and saving both have to follow it.
        EXPECT_EQ(counts.fixedFolder, 2 * fixed);
    }
}

TEST_F(CalculationsPageTest, AFoodRecipesChillSetTravelsInTheFileAndALockedSetKeepsItsValues)
{
    UseFamily(kFamilyFood);
    auto food = std::make_unique<CFoodRecipe>();
    auto* maxMin = new CMaximumMinimumAnalysisParameters;
    maxMin->m_dNominal = 120;
    food->AddAnalysisParameters(maxMin);
    // Adapted while the recipe is still held locally; after release() below, food is null.
    food->AdaptToOven(*file.GetOven());
    // The chill set is reached through the recipe's own accessor and not by a search among the
    // added sets. The pointer is kept, as the test changes and reads this same set after the
    // recipe has gone to the file.
    auto* chill = dynamic_cast<CRiseFallAnalysisParameters*>(food->GetRiseFallParameters());
    ASSERT_NE(chill, nullptr);
    CRiseFallRange range;
    range.SetLow(5);
    range.SetHigh(60);
    chill->AddRange(range);
    file.SetRecipe(food.release(), 1);
    auto page = Page();
    // Without F0, cook and humidity entries the chill entry leads.
    ASSERT_EQ(page->GetList()->count(), 2);
    // The maximum/minimum set was added by the test, yet it comes second in the list.
    EXPECT_EQ(page->GetList()->item(0)->text(), QStringLiteral("Chill rise/fall"));
    const CString path = CString(dir.path().toUtf8().constData()) + "/food.apf";
    kalvix::ui::test::CFileChooserAnswers chooser([&](CString& chosen, bool, const CString&) {
        chosen = path;
        return true;
    });
    page->OnSaveParameters();

    // The chill set and the maximum/minimum set change; the latter is then
    // locked by its own password.
    chill->ClearRanges();
    // Both sets now differ from the file, so each one shows by itself whether loading reached it.
    MaxMin()->m_dNominal = 60;
    MaxMin()->SetPassword("secret");
    // The set counts as locked only with a password and while not unlocked, and the test goes on
    // to change just this second half.
    MaxMin()->SetUnlocked(0);
    // Loading does not stop at the locked set: the chill range returns, the nominal value stays
    // 60, and a single message tells the user.
    page->OnLoadParameters();
    EXPECT_EQ(chill->GetRangeCount(), 1);
    EXPECT_DOUBLE_EQ(MaxMin()->m_dNominal, 60);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Some analysis settings are locked by a password and were not loaded.");

    // Unlocked, it takes the file's values without a word.
    messages.clear();
    // The password stays on the set; unlocking it is enough for the file's 120 to be taken over.
    MaxMin()->SetUnlocked(1);
    page->OnLoadParameters();
    EXPECT_DOUBLE_EQ(MaxMin()->m_dNominal, 120);
    EXPECT_TRUE(messages.empty());
}

TEST_F(CalculationsPageTest, TheChillPageEditsTheFoodRecipesOwnSet)
{
    UseFamily(kFamilyFood);
    auto food = std::make_unique<CFoodRecipe>();
    food->AdaptToOven(*file.GetOven());
    file.SetRecipe(food.release(), 1);
    // Taken from the recipe that the file now holds, so the checks below read the set which the
    // page edits.
    auto* chill = dynamic_cast<CRiseFallAnalysisParameters*>(
        dynamic_cast<CFoodRecipe*>(file.GetRecipe())->GetRiseFallParameters());
    ASSERT_NE(chill, nullptr);
    chill->ClearRanges();
    // Fills the set exactly to the limit of the rise/fall page. The upper temperatures run 60, 61
    // and so on, so the first row can be told from the rest.
    for (int i = 0; i < CPPageProcessAnalysisRiseFallDlg::kMostRanges; ++i) {
        CRiseFallRange range;
        range.SetLow(5);
        range.SetHigh(60 + i);
        chill->AddRange(range);
    }
    auto page = Page();
    ASSERT_EQ(page->GetList()->count(), 1);
    auto* chillPage = dynamic_cast<CPPageProcessAnalysisRiseFallChillDlg*>(page->GetCurrentPage());
    ASSERT_NE(chillPage, nullptr);
    // Falling ranges: the second temperature comes first; no limit on them.
    EXPECT_EQ(chillPage->GetRangeGrid()->m_bUpperFirst, 1);
    // Column 2 of the first range has to begin with the higher temperature, 60, and not with the
    // 5. Comparing only the beginning leaves room for what follows the number.
    const std::string first(chillPage->GetRangeGrid()->GetValueRowCol(1, 2).GetString());
    EXPECT_EQ(first.rfind("60", 0), 0u) << first;
    EXPECT_TRUE(chillPage->GetDlgItem(CPPageProcessAnalysisRiseFallDlg::IDC_ADD_RANGE)->isEnabled());
    // Goes one range beyond the limit, and the exchange has to store this one as well.
    chillPage->OnAddRange();
    ASSERT_TRUE(page->UpdateData(TRUE));
    EXPECT_EQ(chill->GetRangeCount(), CPPageProcessAnalysisRiseFallDlg::kMostRanges + 1);
    // Only the chill time alarm is offered; leaving the conditional layout
    // gives the twelve rise/fall defaults all the same.
    EXPECT_EQ(chillPage->GetGrid()->m_nAlarmTypeMask, 64u);
    // The first call opens the conditional layout and the second leaves it, which is what brings
    // the defaults back.
    chillPage->OnConditionalAlarms();
    chillPage->OnConditionalAlarms();
    ASSERT_TRUE(page->UpdateData(TRUE));
    EXPECT_EQ(chill->GetAlarmParametersCount(), 12);
    // The edits must have gone to the recipe's own chill set; no ordinary rise/fall set with
    // instance 0 may have appeared beside it.
    EXPECT_EQ(file.GetRecipe()->FindAnalysisParameters(4, 0), nullptr);
}

} // namespace

} // namespace process_calculations_page_test

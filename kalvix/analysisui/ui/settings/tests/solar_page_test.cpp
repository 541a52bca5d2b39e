// The solar settings page over the result-grid tests' run: the result
// boxes and parameter sections each recipe type and oven kind offers, in
// their order, the two temperatures of the slope by its direction, the last
// box kept, and a process file locked by a password.
#include "kalvix/analysisui/ui/settings/analysis_property_page_solar.h"
#include "kalvix/analysisui/ui/settings/tests/settings_sheet_fixture.h"

#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/model/parameters/solar_analysis_parameters.h"
#include "kalvix/model/process/oven.h"

#include <QAbstractButton>
#include <QLayout>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace solar_page_test {

using settings_sheet_fixture::Bytes;
using Page = CAnalysisPropertyPageSolar;
using Options = CSolarAnalysisDisplayOptions;

// Sets up a solar run from recipe type, flags and oven, then lets the tests read the recipe's
// parameters, the display options and the order of the boxes. The accessors go through the shown
// run and page, so ShowSolar comes first in each test.
class SolarSettingsPageTest : public settings_sheet_fixture::CSettingsSheetTest
{
protected:
    // With withSettings false the parameters are null, which gives a recipe without solar
    // settings. Recipe type and oven are set by the callback that Show passes on to Build, so they
    // are in place before a sheet is made. The callback captures this call's arguments by
    // reference and must not be kept beyond it.
    void ShowSolar(int recipeType, unsigned flags, int ovenType = 0, bool withSettings = true)
    {
        auto* analysis = new CSolarAnalysis;
        analysis->SetType(CSolarAnalysisParameters::kTypeCode);
        analysis->SetFlags(flags);
        analysis->SetDisplayOptions(new Options);
        Show(analysis, withSettings ? new CSolarAnalysisParameters : nullptr, {}, [&](CVekfile& r) {
            r.GetRecipe()->SetRecipeType(recipeType);
            r.GetProcessFile()->GetOven()->SetOvenTypeCode(ovenType);
        });
    }
    CSolarAnalysisParameters* Recipe() const
    {
        // Null when the recipe has no solar parameters. The callers dereference the result
        // directly, so use it just after ShowSolar with settings.
        return dynamic_cast<CSolarAnalysisParameters*>(RecipeParameters(CSolarAnalysisParameters::kTypeCode));
    }
    Options* DisplayOptions() const
    {
        return dynamic_cast<Options*>(page->GetResultsSet()->GetAnalysis(0)->GetDisplayOptions());
    }
    static void Type(CPropertyPage& p, int id, const char* text) { p.GetDlgItemAs<QLineEdit>(id)->setText(text); }
    // The result boxes shown, in the order the page stacks them.
    static std::vector<int> ShownInOrder(Page& p)
    {
        // Pairs of layout position and id. Sorting compares the position first, so the order of
        // the ids in the loop below has no influence on the result.
        std::vector<std::pair<int, int>> placed;
        for (int id : {Page::IDC_SHOW_MAX_POSITIVE_SLOPE, Page::IDC_SHOW_MAX_POSITIVE_SLOPE_TIME,
                       Page::IDC_SHOW_TIME_ABOVE, Page::IDC_SHOW_PEAK, Page::IDC_SHOW_SLOPE_BETWEEN,
                       Page::IDC_SHOW_DELTA_T, Page::IDC_SHOW_MAX_NEGATIVE_SLOPE}) {
            QWidget* box = p.GetDlgItem(id);
            // isVisibleTo asks whether the box would show if the page did, so the answer holds
            // even when the page itself is not on screen. The positions can be compared as long as
            // the boxes share one parent layout.
            if (box->isVisibleTo(&p))
                placed.emplace_back(box->parentWidget()->layout()->indexOf(box), id);
        }
        std::sort(placed.begin(), placed.end());
        std::vector<int> ids;
        for (const auto& entry : placed)
            ids.push_back(entry.second);
        return ids;
    }
};

TEST_F(SolarSettingsPageTest, TheRecipeTypeAndOvenChooseTheBoxesAndSections)
{
    struct Row
    {
        int recipeType;
        unsigned flags;
        int ovenType;
        std::vector<int> shown;
        // Whether the level field is shown; the slope flag below stands for the low temperature
        // field in the same way.
        bool timeAbove;
        bool slope;
    };
    // The last two rows differ in the oven type alone: with 7 the slope between two temperatures
    // stands before the time above, with 3 it follows the peak. The first two rows have neither
    // slope bit, 0x40 nor 0x80, in their flags and so expect no slope section.
    const Row rows[] = {
        {12, 0x1C, 0, {Page::IDC_SHOW_TIME_ABOVE, Page::IDC_SHOW_PEAK, Page::IDC_SHOW_DELTA_T}, true, false},
        {14, 0x128, 0,
         {Page::IDC_SHOW_MAX_POSITIVE_SLOPE, Page::IDC_SHOW_MAX_POSITIVE_SLOPE_TIME, Page::IDC_SHOW_PEAK,
          Page::IDC_SHOW_MAX_NEGATIVE_SLOPE},
         false, false},
        {13, 0x17C, 7,
         {Page::IDC_SHOW_MAX_POSITIVE_SLOPE, Page::IDC_SHOW_MAX_POSITIVE_SLOPE_TIME, Page::IDC_SHOW_SLOPE_BETWEEN,
          Page::IDC_SHOW_TIME_ABOVE, Page::IDC_SHOW_PEAK, Page::IDC_SHOW_DELTA_T, Page::IDC_SHOW_MAX_NEGATIVE_SLOPE},
         true, true},
        {13, 0x17C, 3,
         {Page::IDC_SHOW_MAX_POSITIVE_SLOPE, Page::IDC_SHOW_MAX_POSITIVE_SLOPE_TIME, Page::IDC_SHOW_TIME_ABOVE,
          Page::IDC_SHOW_PEAK, Page::IDC_SHOW_SLOPE_BETWEEN, Page::IDC_SHOW_DELTA_T, Page::IDC_SHOW_MAX_NEGATIVE_SLOPE},
         true, true},
    };
    for (const Row& row : rows) {
        // Gives 1307 and 1303 for the two rows of recipe type 13, which the type alone would not
        // tell apart.
        SCOPED_TRACE(row.recipeType * 100 + row.ovenType);
        ShowSolar(row.recipeType, row.flags, row.ovenType);
        EXPECT_EQ(RunPage<Page>([&](Page& p) {
            EXPECT_EQ(ShownInOrder(p), row.shown);
            EXPECT_EQ(p.GetDlgItem(Page::IDC_LEVEL)->isVisibleTo(&p), row.timeAbove);
            EXPECT_EQ(p.GetDlgItem(Page::IDC_LOW_TEMPERATURE)->isVisibleTo(&p), row.slope);
            // The frame goes when both sections are absent, as in the row of type 14.
            EXPECT_EQ(p.GetDlgItem(Page::IDC_PARAMETERS_FRAME)->isVisibleTo(&p), row.timeAbove || row.slope);
            // The tab carries the analysis's name.
            EXPECT_EQ(p.GetCaption(), page->GetResultsSet()->GetAnalysis(0)->GetName());
        }, true), IDOK);
    }
}

// Each direction is tried with a temperature on either side of the start: rising takes 350 and
// refuses 250, falling takes 250 and refuses 350. The start of 300 comes with the newly
// constructed parameters, as nothing here sets it.
TEST_F(SolarSettingsPageTest, TheSlopesSecondTemperatureFollowsItsDirection)
{
    struct Row
    {
        unsigned flags;
        const char* high;
        bool accepted;
    };
    // The recipe's slope runs from 300 degC; 0x40 rises, 0x80 alone falls.
    for (const Row& row : {Row{0x17C, "350", true}, Row{0x17C, "250", false}, Row{0xBC, "250", true},
                           Row{0xBC, "350", false}}) {
        SCOPED_TRACE(row.high);
        ShowSolar(13, row.flags);
        const Bytes before = RecipeBytes();
        // Lives for one row, so the count starts at zero each time. It must exist before the sheet
        // runs in order to catch the page's message.
        settings_sheet_fixture::SMessageCounter messages;
        const INT_PTR result = RunPage<Page>([&](Page& p) { Type(p, Page::IDC_HIGH_TEMPERATURE, row.high); }, true);
        // A refused OK leaves the sheet open and Run then cancels it, which is why a refusal
        // appears as IDCANCEL.
        EXPECT_EQ(result, row.accepted ? IDOK : IDCANCEL);
        EXPECT_EQ(messages.count > 0, !row.accepted);
        if (row.accepted)
            EXPECT_DOUBLE_EQ(Recipe()->GetHighTemperature().GetCelsius(), std::atof(row.high));
        else
            EXPECT_EQ(RecipeBytes(), before);
    }
}

TEST_F(SolarSettingsPageTest, TheLastShownBoxStaysCheckedWithoutAMessage)
{
    ShowSolar(12, 0x1C);
    settings_sheet_fixture::SMessageCounter messages;
    EXPECT_EQ(RunPage<Page>([&](Page& p) {
        // The order matters: the first two clicks clear their boxes, which leaves the temperature
        // difference as the last one checked, and the third click must not clear it.
        for (int id : {Page::IDC_SHOW_TIME_ABOVE, Page::IDC_SHOW_PEAK, Page::IDC_SHOW_DELTA_T})
            p.GetDlgItemAs<QAbstractButton>(id)->click();
        EXPECT_TRUE(p.GetDlgItemAs<QAbstractButton>(Page::IDC_SHOW_DELTA_T)->isChecked());
        EXPECT_FALSE(p.GetDlgItemAs<QAbstractButton>(Page::IDC_SHOW_PEAK)->isChecked());
        // The box for the time above is cleared by now, yet the level typed here is still expected
        // in the recipe.
        Type(p, Page::IDC_LEVEL, "210");
    }, true), IDOK);
    EXPECT_EQ(messages.count, 0);
    EXPECT_EQ(DisplayOptions()->GetSwitch(Options::kShowPeakTemp), 0);
    EXPECT_EQ(DisplayOptions()->GetSwitch(Options::kShowDeltaT), 1);
    // A hidden box keeps what it had.
    EXPECT_EQ(DisplayOptions()->GetSwitch(Options::kShowMaxNegativeSlope), 1);
    // Stops the test before level 0 is read from an empty list.
    ASSERT_GT(Recipe()->GetTimeAtParameters().GetLevelCount(), 0);
    EXPECT_DOUBLE_EQ(Recipe()->GetTimeAtParameters().GetLevel(0), 210.0);
}

TEST_F(SolarSettingsPageTest, ALockedProcessFileKeepsTheParametersButStoresTheDisplayOptions)
{
    ShowSolar(13, 0x17C);
    Lock();
    const Bytes before = RecipeBytes();
    EXPECT_EQ(RunPage<Page>([&](Page& p) {
        EXPECT_TRUE(p.GetDlgItem(IDC_LIMIT_READ_ONLY)->isVisibleTo(&p));
        EXPECT_FALSE(p.GetDlgItem(Page::IDC_LEVEL)->isEnabled());
        EXPECT_FALSE(p.GetDlgItem(Page::IDC_HIGH_TEMPERATURE)->isEnabled());
        // A rising slope from 300 would refuse 1 on an unlocked page. OK is expected to succeed
        // here, so a locked page must not check the field, and the unchanged bytes show that it
        // does not store it.
        Type(p, Page::IDC_HIGH_TEMPERATURE, "1");
        p.GetDlgItemAs<QAbstractButton>(Page::IDC_SHOW_PEAK)->click();
    }, true), IDOK);
    EXPECT_EQ(RecipeBytes(), before);
    // The switch starts on, so 0 shows that the click was stored despite the lock.
    EXPECT_EQ(DisplayOptions()->GetSwitch(Options::kShowPeakTemp), 0);
}

// A recipe without solar settings leaves the page unfilled; OK then keeps the
// results shown and the probe order (before, every result was switched off).
TEST_F(SolarSettingsPageTest, WithoutRecipeSettingsOkKeepsTheDisplayOptions)
{
    ShowSolar(13, 0x17C, 0, false);
    // Set to a known value first, so that an unfilled page writing back some other order would be
    // noticed.
    DisplayOptions()->SetSortBy(0);
    EXPECT_EQ(RunPage<Page>([](Page&) {}, true), IDOK);
    // These switches are on in newly made options. The option is added to the message because the
    // three checks share one line.
    for (int option : {Options::kShowPeakTemp, Options::kShowTimeAbove, Options::kShowMaxPositiveSlope})
        EXPECT_EQ(DisplayOptions()->GetSwitch(option), 1) << option;
    EXPECT_EQ(DisplayOptions()->GetSortBy(), 0);
}

} // namespace solar_page_test

// The recipe wizard's oven settings page: the one speed, the speed per zone,
// the process time of recipes without a conveyor and the kiln car ranges,
// each checked before the recipe takes it.
#include "grid/grid.h"
#include "grid/tests/grid_typing.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/model/process/line_speed.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/kiln_recipe.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/options/global_options.h"
#include "kalvix/setup/ui/line_speeds_grid.h"
#include "kalvix/setup/ui/recipe/recipe_oven_settings_page.h"
#include "kalvix/setup/ui/recipe/tests/one_page_wizard.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>

#include <memory>
#include <string>
#include <vector>

namespace recipe_oven_settings_page_test {

namespace {

using Page = CRecipeSetupWizardOvenSettingsDlg;

// Sets up what one page needs for one case: options, formatter, an oven in a process file, and the
// recipe under edit. A test prepares the recipe, calls Start() to open the page, types into it and
// calls UpdateData(TRUE), which checks the input and stores it. Tests that loop build a new run
// per case, so no text, message or recipe value carries over.
struct SOvenSettingsRun
{
    // zones: all zones of the oven, entry and exit included.
    SOvenSettingsRun(std::unique_ptr<CRecipe> edited, int zones, int ovenType = 0, int reflow = 0)
        : options(reflow ? kFamilyReflow : kFamilyOven), recipe(std::move(edited))
    {
        // Qt needs its application object before the first widget. The wizard stays empty until
        // Start(), so asking for it here is early enough.
        kalvix::ui::test::App();
        CUnitsExchange::SetFormatter(&formatter);
        app.options = &options;
        app.unitsFormatter = &formatter;
        auto* oven = new COven;
        oven->CreateZones(zones);
        oven->SetOvenTypeCode(ovenType);
        file.SetOven(oven, 1);
        // The recipe is given the same zone count as the oven. With entry and exit included, 8
        // zones leave the 6 inner ones whose speeds the tests fill and count.
        recipe->GetOvenSettings().SetZoneCount(zones);
    }
    // CUnitsExchange holds a pointer to this run's formatter. The destructor body runs before the
    // members are destroyed, so the pointer is cleared while the formatter still exists.
    ~SOvenSettingsRun() { CUnitsExchange::SetFormatter(nullptr); }
    // Call this after the recipe is filled, since the page opens on what the recipe then holds.
    // The returned reference lives as long as the wizard; a second call replaces the wizard and
    // ends the first page.
    Page& Start()
    {
        const int reflow = options.GetProductFamily() == kFamilyReflow ? 1 : 0;
        wizard = std::make_unique<COnePageTestWizard>(
            [this, reflow](CWizard* w) { return new Page(w, recipe.get(), 0, reflow, &file); });
        wizard->EnsureInitialised();
        wizard->show();
        // Handles the events that show() queued, so a test reads the page in its shown state.
        QApplication::processEvents();
        return *qobject_cast<Page*>(wizard->page);
    }
    // setText replaces the whole text and, unlike a key press, emits no textEdited. The recipe
    // sees the new text only through a later UpdateData(TRUE).
    void Type(int id, const std::string& text) const
    {
        wizard->page->GetDlgItemAs<QLineEdit>(id)->setText(QString::fromStdString(text));
    }
    QString Text(int id) const { return wizard->page->GetDlgItemAs<QLineEdit>(id)->text(); }

    // The declaration order matters, because members are destroyed in reverse. The wizard goes
    // before the recipe, file, app and formatter that it or its page reaches by pointer, and the
    // message handler goes before the list it writes to.
    CGlobalOptions options;
    CUnitsFormatter formatter;
    CFakeAppServices app;
    CProcessFile file;
    std::unique_ptr<CRecipe> recipe;
    std::unique_ptr<COnePageTestWizard> wizard;
    std::vector<std::string> messages;
    // Answers each message box with OK, so a refusal doesn't wait for a user, and keeps its text
    // for the test to count and read.
    kalvix::ui::CScopedMessageBoxHandler boxes{[this](const kalvix::ui::SMessageBoxRequest& request) {
        messages.push_back(request.text);
        return IDOK;
    }};
};

std::unique_ptr<CRecipe> RecipeOfType(int type)
{
    auto recipe = std::make_unique<CRecipe>();
    recipe->SetRecipeType(type);
    return recipe;
}

// Builds a kiln recipe in mode 0, with one push time that starts at car 1. The minutes are stored
// unchecked, which lets a test begin with a value the page will refuse. Cars are 2000 mm long, so
// a range starting at car 3 lies at 2 * 2000 = 4000 mm.
std::unique_ptr<CKilnRecipe> KilnRecipe(int cars, double minutes)
{
    auto kiln = std::make_unique<CKilnRecipe>();
    kiln->SetRecipeType(CKilnRecipe::kKilnRecipeType);
    kiln->SetCarPositions(cars);
    kiln->SetCarLength(CMillimeters(2000.0, kLengthMillimeters));
    kiln->GetLineSpeed().Initialise(0, 1);
    kiln->GetLineSpeed().SetPositionCount(1);
    kiln->SetPushInterval(0, minutes, 1);
    return kiln;
}

}  // namespace

// For recipe type 8 the speed field takes the process time and the per-zone box is hidden. Both
// limits are inclusive: 24 * 60 * 60 * 1000 = 86400000 ms passes and one more is refused; 1000 ms
// passes and 999 is refused.
TEST(RecipeOvenSettingsPage, AProcessTimeReachesTwentyFourHours)
{
    const struct
    {
        long long ms;
        bool accepted;
    } cases[] = {{86400000, true}, {86400001, false}, {1000, true}, {999, false}};
    for (const auto& c : cases) {
        SOvenSettingsRun run(RecipeOfType(8), 8);
        Page& page = run.Start();
        EXPECT_TRUE(page.GetDlgItem(Page::IDC_SPEED)->isEnabled());
        // isVisibleTo asks whether the box would show if the page did, so the answer doesn't
        // depend on the window's own state.
        EXPECT_FALSE(page.GetDlgItem(Page::IDC_PER_ZONE)->isVisibleTo(&page));
        // The typed text has to carry single milliseconds. If the formatter dropped them, 86400001
        // would read back as the accepted 86400000.
        run.Type(Page::IDC_SPEED, run.formatter.FormatTime(c.ms));
        EXPECT_EQ(page.UpdateData(TRUE) != 0, c.accepted) << c.ms;
        // One flag checks both results: an accepted time is in the recipe, a refused one is not.
        EXPECT_EQ(run.recipe->GetIndexTime().GetMilliseconds() == c.ms, c.accepted) << c.ms;
    }
}

// Speeds are in m/s. The lowest accepted, 1.666667e-5, is 0.001 m/min, and 1.0e-5 falls below the
// limit; the upper limit lies between 0.166 and 0.2.
TEST(RecipeOvenSettingsPage, OneSpeedStillFillsAnEntryPerInnerZoneWithinTheLimits)
{
    const struct
    {
        double speed;
        bool accepted;
    } cases[] = {{1.666667e-5, true}, {0.166, true}, {0.2, false}, {1.0e-5, false}};
    for (const auto& c : cases) {
        SOvenSettingsRun run(RecipeOfType(0), 8);
        CLineSpeed& speeds = run.recipe->GetLineSpeed();
        // Mode 1 keeps a speed per inner zone. The six values differ, 0.010 to 0.015, so a later
        // check can tell which entry was overwritten.
        speeds.Initialise(1, 6);
        for (int i = 0; i < 6; ++i)
            speeds.SetSpeed(i, 0.01 + 0.001 * i);
        Page& page = run.Start();
        page.GetDlgItemAs<QCheckBox>(Page::IDC_PER_ZONE)->setChecked(false);
        // setChecked doesn't emit clicked, so the test calls the click handler itself to switch
        // the page to the single speed.
        page.OnPerZoneClicked();
        ASSERT_TRUE(page.GetDlgItem(Page::IDC_SPEED)->isEnabled());
        run.Type(Page::IDC_SPEED,
                 QString::number(run.formatter.ConvertLineSpeedForDisplay(c.speed, false, 0), 'f', 6).toStdString());
        EXPECT_EQ(page.UpdateData(TRUE) != 0, c.accepted) << c.speed;
        if (!c.accepted) {
            // The box was already cleared, yet the recipe stays in mode 1: a refused speed leaves
            // the mode alone too.
            EXPECT_EQ(speeds.GetMode(), 1);
            continue;
        }
        EXPECT_EQ(speeds.GetMode(), 0);
        ASSERT_EQ(speeds.GetSpeedCount(), 6);
        EXPECT_NEAR(speeds.GetSpeed(0), c.speed, c.speed * 1e-3);
        // Entry 3 began as 0.01 + 0.001 * 3 = 0.013. Only entry 0 takes the typed speed.
        EXPECT_NEAR(speeds.GetSpeed(3), 0.013, 1e-6) << "the other entries keep the grid's values";
    }
}

// A zone's speed or a kiln car range's first car still being typed when Next
// is pressed reaches the recipe once its cell's range takes it (a speed within
// the product's line speeds, a car among the kiln's cars). One out of range
// is told with its cell's message, stays typed and keeps the page; the
// recipe keeps what it had.
TEST(RecipeOvenSettingsPage, LeavingThePageStoresTheZoneSpeedBeingTyped)
{
    // Gives the refusal message a known text, so that the word "between" proves the cell's range
    // message was the one shown.
    CScopedStringTable texts{{{50302, "Please enter a number between %1 and %2."}}};
    struct Case
    {
        const char* what;
        bool kiln;   // else a conveyor's speeds per zone
        const char* typed;   // nullptr: 0.02 m/s in the display's unit
        bool refused;
    };
    const Case cases[] = {
        {"zone speed", false, nullptr, false},
        {"zone speed beyond the product's", false, "999999", true},
        {"car range's first car", true, "4", false},
        {"car range's first car beyond the kiln's cars", true, "40", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SOvenSettingsRun run(c.kiln ? KilnRecipe(6, 30.0) : RecipeOfType(0), 8,
                             c.kiln ? CKilnRecipe::kKilnOvenType : 0);
        // A reference into the recipe, so the checks after UpdateData read what was stored, not a
        // copy from before.
        CLineSpeed& speeds = run.recipe->GetLineSpeed();
        if (!c.kiln) {
            speeds.Initialise(1, 6);
            for (int i = 0; i < 6; ++i)
                speeds.SetSpeed(i, 0.01);
        }
        Page& page = run.Start();
        CGXGrid* grid = page.GetZoneGrid();
        ROWCOL column = 2;   // the speed column
        if (c.kiln) {
            // The kiln recipe starts with one push time, so the page has to be switched to ranges
            // and given a second one before row 2 exists. The conveyor recipe is already in mode 1
            // and opens with the box checked.
            page.GetDlgItemAs<QCheckBox>(Page::IDC_PER_ZONE)->setChecked(true);
            page.OnPerZoneClicked();
            page.OnAddSegment();
            grid = page.GetSegmentGrid();
            column = 1;   // the second range's first car
        }
        ASSERT_TRUE(page.IsDlgButtonChecked(Page::IDC_PER_ZONE));
        const std::string typed =
            c.typed != nullptr ? c.typed
                               : QString::number(run.formatter.ConvertLineSpeedForDisplay(0.02, false, 0), 'f', 3).toStdString();
        // Row 1 is the first entry, so row 2 ends up at index 1 in the recipe. The text is left in
        // the cell's editor; it is UpdateData that has to take it over.
        grid_typing::TypeIntoCell(*grid, 2, column, typed);
        // Drops anything said during the setup, so the count below covers UpdateData alone.
        run.messages.clear();
        EXPECT_EQ(page.UpdateData(TRUE) == FALSE, c.refused);
        // Only the kiln cases edit a kiln recipe.
        auto* kiln = dynamic_cast<CKilnRecipe*>(run.recipe.get());
        // Makes sure the pointer is set in the kiln cases, since the branches below use it without
        // another check.
        ASSERT_EQ(kiln != nullptr, c.kiln);
        double minutes = 0;
        int car = 0;
        if (c.refused) {
            ASSERT_EQ(run.messages.size(), 1u);
            EXPECT_NE(run.messages[0].find("between"), std::string::npos) << run.messages[0];
            CString kept;
            // Reads the cell's editing control instead of the grid's stored value, because the
            // refused text must still be there to correct.
            grid->GetCurrentCellControl()->GetCurrentText(kept);
            EXPECT_EQ(std::string(kept.GetString()), typed);
            // The page shows two ranges by now, but the recipe still has one: added ranges stay
            // with the page until UpdateData succeeds.
            if (c.kiln)
                EXPECT_EQ(kiln->GetLineSpeed().GetSpeedCount(), 1) << "the kiln keeps its one push time";
            else
                EXPECT_NEAR(speeds.GetSpeed(1), 0.01, 0.01 * 1e-2);
        } else if (c.kiln) {
            ASSERT_EQ(kiln->GetLineSpeed().GetSpeedCount(), 2);
            kiln->GetPushIntervalAndCar(1, minutes, car);
            EXPECT_EQ(car, 4);
        } else {
            // The speed was typed with three decimals, so one percent leaves room for rounding
            // while still telling 0.02 from the old 0.01.
            EXPECT_NEAR(speeds.GetSpeed(1), 0.02, 0.02 * 1e-2) << typed;
            EXPECT_NEAR(speeds.GetSpeed(0), 0.01, 0.01 * 1e-2);
        }
    }
}

// Two zones are just entry and exit, so 2 - 2 = 0 inner zones remain. The test still checks the
// disabled box from code, to show that the grid copes with having no zone.
TEST(RecipeOvenSettingsPage, AnOvenWithoutInnerZonesOffersNoSpeedToType)
{
    SOvenSettingsRun run(RecipeOfType(0), 2);
    Page& page = run.Start();
    EXPECT_FALSE(page.GetDlgItem(Page::IDC_PER_ZONE)->isEnabled());
    EXPECT_FALSE(page.GetDlgItem(Page::IDC_SPEED)->isEnabled());
    page.GetDlgItemAs<QCheckBox>(Page::IDC_PER_ZONE)->setChecked(true);
    page.OnPerZoneClicked();
    EXPECT_EQ(page.GetZoneGrid()->GetZoneRowCount(), 0);
    EXPECT_EQ(page.GetZoneGrid()->GetRowCount(), 1) << "one grey row says there is no zone";
}

TEST(RecipeOvenSettingsPage, KilnMinutesOutsideTheRangeAreShownAsStoredAndMustBeCorrected)
{
    SOvenSettingsRun run(KilnRecipe(10, 2000.0), 8, CKilnRecipe::kKilnOvenType);
    Page& page = run.Start();
    EXPECT_EQ(run.Text(Page::IDC_SPEED).toDouble(), 2000.0) << run.Text(Page::IDC_SPEED).toStdString();
    // The text was not touched since the page opened. The stored value is checked like a typed
    // one, so the page can't be left until it is corrected.
    EXPECT_FALSE(page.UpdateData(TRUE));
    auto* kiln = static_cast<CKilnRecipe*>(run.recipe.get());
    double minutes = 0.0;
    int car = 0;
    ASSERT_TRUE(kiln->GetPushIntervalAndCar(0, minutes, car));
    EXPECT_NEAR(minutes, 2000.0, 1e-6) << "nothing was written back";
    run.Type(Page::IDC_SPEED, "45.5");
    ASSERT_TRUE(page.UpdateData(TRUE));
    ASSERT_TRUE(kiln->GetPushIntervalAndCar(0, minutes, car));
    EXPECT_NEAR(minutes, 45.5, 1e-6);
    EXPECT_EQ(car, 1);
}

// The limit is half the cars, rounded down, but at least one range: 0 and 1 cars allow 1, and 6
// cars allow 3.
TEST(RecipeOvenSettingsPage, KilnCarRangesGrowUpToHalfTheCars)
{
    for (const int cars : {0, 1, 6}) {
        SOvenSettingsRun run(KilnRecipe(cars, 30.0), 8, CKilnRecipe::kKilnOvenType);
        Page& page = run.Start();
        page.GetDlgItemAs<QCheckBox>(Page::IDC_PER_ZONE)->setChecked(true);
        page.OnPerZoneClicked();
        ASSERT_TRUE(page.GetDlgItem(Page::IDC_ADD_SEGMENT)->isVisibleTo(&page));
        const int most = std::max(cars / 2, 1);
        // Five calls exceed every limit here. They go straight to the handler, so the handler
        // itself must stop at the limit, not just the disabled button.
        for (int i = 0; i < 5; ++i)
            page.OnAddSegment();
        ASSERT_EQ(static_cast<int>(page.GetSegments().size()), most) << cars;
        EXPECT_FALSE(page.GetDlgItem(Page::IDC_ADD_SEGMENT)->isEnabled());
        // The last remaining range can't be deleted, since the ranges have to cover the kiln.
        EXPECT_EQ(page.GetDlgItem(Page::IDC_DELETE_SEGMENT)->isEnabled(), most > 1);
        if (cars != 6)
            continue;
        // Contiguous from car 1 to the last car; a new range copies the
        // minutes of the one above.
        EXPECT_EQ(page.GetSegments().front().first, 1);
        EXPECT_EQ(page.GetSegments().back().last, 6);
        for (std::size_t i = 1; i < page.GetSegments().size(); ++i) {
            EXPECT_EQ(page.GetSegments()[i].first, page.GetSegments()[i - 1].last + 1);
            EXPECT_NEAR(page.GetSegments()[i].minutes, 30.0, 1e-6);
        }
        ASSERT_TRUE(page.UpdateData(TRUE));
        const CLineSpeed& speeds = run.recipe->GetLineSpeed();
        EXPECT_EQ(speeds.GetMode(), 1);
        ASSERT_EQ(speeds.GetSpeedCount(), 3);
        // A range is stored by the distance of its first car: car number minus one, times the 2000
        // mm car length.
        EXPECT_NEAR(speeds.GetPosition(1).GetMillimeters(), 2000.0 * (page.GetSegments()[1].first - 1), 1e-6);
    }
}

// A car range's minutes still being typed when Next is pressed reach the
// kiln recipe.
TEST(RecipeOvenSettingsPage, LeavingThePageStoresTheCarMinutesBeingTyped)
{
    SOvenSettingsRun run(KilnRecipe(6, 30.0), 8, CKilnRecipe::kKilnOvenType);
    Page& page = run.Start();
    page.GetDlgItemAs<QCheckBox>(Page::IDC_PER_ZONE)->setChecked(true);
    page.OnPerZoneClicked();
    page.OnAddSegment();
    ASSERT_EQ(page.GetSegments().size(), 2u);
    CGXGrid* grid = page.GetSegmentGrid();
    grid->SetCurrentCell(2, 3);  // the second range's minutes
    // Keys go in one at a time with no Enter after them, so the cell is still being edited. The
    // first key replaces the 30 shown: the result is 45, not 3045.
    for (const char ch : std::string("45"))
        grid->ProcessKeys(nullptr, WM_CHAR, static_cast<unsigned char>(ch));
    ASSERT_TRUE(page.UpdateData(TRUE));
    auto* kiln = static_cast<CKilnRecipe*>(run.recipe.get());
    double minutes = 0;
    int car = 0;
    kiln->GetPushIntervalAndCar(1, minutes, car);
    EXPECT_NEAR(minutes, 45.0, 1e-6);
}

// Runs the two passes on plain lists, without a page. Forward from index 0, {1,3} {6,8} moves the
// second start to 3 + 1 = 4. Backward from index 2, {1,3} {6,8} {9,9} with 10 cars stretches the
// last range to 10 and the first to 6 - 1 = 5. A reversed range such as {2,1} comes out in order,
// as {4,5}.
TEST(RecipeOvenSettingsPage, CarRangePassesCloseTheGaps)
{
    const struct
    {
        std::vector<std::pair<int, int>> before;
        bool forward;
        int from;
        int cars;
        std::vector<std::pair<int, int>> after;
        // The pass's return value. It doesn't simply say that the result has no gaps: the last
        // case ends as {1,3} {4,8}, which covers all 8 cars, and still returns false.
        bool clean;
    } cases[] = {
        {{{1, 3}, {6, 8}, {9, 10}}, true, 0, 10, {{1, 3}, {4, 8}, {9, 10}}, true},
        {{{1, 3}, {2, 1}, {9, 10}}, true, 0, 10, {{1, 3}, {4, 5}, {6, 10}}, true},
        {{{1, 3}, {6, 8}, {9, 9}}, false, 2, 10, {{1, 5}, {6, 8}, {9, 10}}, true},
        {{{2, 3}, {4, 8}}, false, 1, 8, {{1, 3}, {4, 8}}, false},
        {{{1, 3}, {6, 8}}, true, 1, 8, {{1, 3}, {4, 8}}, false},
    };
    for (const auto& c : cases) {
        std::vector<SKilnCarSegment> segments;
        // The minutes are filler; only the first and last cars are compared.
        for (const auto& range : c.before)
            segments.push_back({range.first, range.second, 10.0});
        const bool clean = c.forward ? KilnSegmentsForward(segments, c.from, c.cars)
                                     : KilnSegmentsBackward(segments, c.from, c.cars);
        std::vector<std::pair<int, int>> after;
        for (const SKilnCarSegment& segment : segments)
            after.emplace_back(segment.first, segment.last);
        EXPECT_EQ(after, c.after);
        EXPECT_EQ(clean, c.clean);
    }
}

// Percent runs from 0 to 100 and length from 50 to 2000 mm, limits included. Each refused case
// breaks just one of the two, so it shows which check refused it.
TEST(RecipeOvenSettingsPage, ReflowValuesAreCheckedAndWaveSolderRecipesSkipTheAnalysisStage)
{
    const struct
    {
        const char* percent;
        double lengthMm;
        bool accepted;
    } cases[] = {{"100", 300.0, true}, {"101", 300.0, false}, {"0", 50.0, true}, {"50", 49.0, false},
                 {"50", 2000.0, true}, {"50", 2001.0, false}};
    for (const auto& c : cases) {
        auto reflow = std::make_unique<CReflowRecipe>();
        reflow->SetRecipeType(0);
        SOvenSettingsRun run(std::move(reflow), 8, 0, 1);
        Page& page = run.Start();
        EXPECT_EQ(page.GetNextChoice(), 0);
        run.Type(Page::IDC_REFLOW_PERCENT, c.percent);
        run.Type(Page::IDC_REFLOW_LENGTH, run.formatter.FormatLength(c.lengthMm));
        EXPECT_EQ(page.UpdateData(TRUE) != 0, c.accepted) << c.percent << " " << c.lengthMm;
        const auto* stored = static_cast<const CReflowRecipe*>(run.recipe.get());
        if (c.accepted) {
            EXPECT_EQ(stored->GetReflowValue(), std::atoi(c.percent));
            EXPECT_NEAR(stored->GetReflowLength().GetMillimeters(), c.lengthMm, 1e-6);
        }
    }
    // GetNextChoice() picks the page that follows: 1 for these two types, 0 for type 0 above. It
    // is read straight after opening, so it depends on the recipe type and not on input.
    for (const int type : {7, 11}) {
        auto reflow = std::make_unique<CReflowRecipe>();
        reflow->SetRecipeType(type);
        SOvenSettingsRun run(std::move(reflow), 8, 0, 1);
        EXPECT_EQ(run.Start().GetNextChoice(), 1) << type;
    }
}

TEST(RecipeOvenSettingsPage, ATypedCarMovesTheNeighbouringRanges)
{
    SOvenSettingsRun run(KilnRecipe(8, 30.0), 8, CKilnRecipe::kKilnOvenType);
    Page& page = run.Start();
    page.GetDlgItemAs<QCheckBox>(Page::IDC_PER_ZONE)->setChecked(true);
    page.OnPerZoneClicked();
    page.OnAddSegment();
    page.OnAddSegment();
    ASSERT_EQ(page.GetSegments().size(), 3u);
    // Reads the ranges from the page on each call, so the checks see the state after the latest
    // edit. In the grid, column 1 is a range's first car and column 2 its last.
    const auto ranges = [&page] {
        std::vector<std::pair<int, int>> shown;
        for (const SKilnCarSegment& segment : page.GetSegments())
            shown.emplace_back(segment.first, segment.last);
        return shown;
    };
    // The second range now starts at car 5: the first ends at 4.
    page.GetSegmentGrid()->SetValueRange(CGXRange(2, 1), CString("5"));
    // The value was written from code, so the test itself reports the cell as stored; this call
    // moves the neighbouring ranges.
    page.OnSegmentCellStored(2, 1);
    EXPECT_EQ(ranges(), (std::vector<std::pair<int, int>>{{1, 4}, {5, 7}, {8, 8}})) << ranges().size();
    // The first range ends at car 2: the second starts at 3.
    page.GetSegmentGrid()->SetValueRange(CGXRange(1, 2), CString("2"));
    page.OnSegmentCellStored(1, 2);
    EXPECT_EQ(ranges().front(), std::make_pair(1, 2));
    EXPECT_EQ(ranges()[1].first, 3);
    // However the inner borders move, the last range still ends at the kiln's last car.
    EXPECT_EQ(ranges().back().second, 8);
}

}  // namespace recipe_oven_settings_page_test

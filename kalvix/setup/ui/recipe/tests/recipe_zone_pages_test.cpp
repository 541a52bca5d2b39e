// The recipe wizard's zone pages: set temperatures of the zones inside the
// oven, and the profile zones of a reflow recipe around their divider row.
#include "grid/grid.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/graph/ui/editors/g_oven_editor.h"
#include "kalvix/graph/ui/editors/g_reflow_oven_editor.h"
#include "kalvix/graph/ui/plugins/g_value_conversion.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/oven_settings.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/profile_zone.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/options/global_options.h"
#include "kalvix/setup/ui/oven_setup_grid.h"
#include "kalvix/setup/ui/recipe/recipe_zone_pages.h"
#include "kalvix/setup/ui/recipe/tests/one_page_wizard.h"
#include "kalvix/wizard/ui/recipe_checking_wizard.h"
#include "kalvix/setup/ui/tests/english_texts.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace recipe_zone_pages_test {

namespace {

using Temperatures = CRecipeSetupWizardZoneTemperaturesDlg;
using Profile = CRecipeSetupWizardProfileZonesDlg;

using CZonePageWizard = COnePageTestWizard;

// Everything one zone page needs, built afresh by each test or case. Lambdas in here capture this,
// so a run must stay where it was built.
struct SZonePageRun
{
    explicit SZonePageRun(int family = kFamilyReflow, int zones = 8) : options(family)
    {
        kalvix::ui::test::App();
        // The formatter is shared static state, so runs must not overlap: the end of one would
        // take the formatter away from the other. Tests that need several runs end each before
        // starting the next.
        CUnitsExchange::SetFormatter(&formatter);
        app.options = &options;
        app.unitsFormatter = &formatter;
        auto* oven = new COven;
        // Zones count from 0 and the first and last are not inside the oven. Of eight zones, 1 to
        // 6 get a grid row, and row n stands for zone n.
        oven->CreateZones(zones);
        file.SetOven(oven, 1);
    }
    // Clears the static pointer before the formatter it refers to is destroyed. The wizard is a
    // member and goes after this body, when the formatter is already unset.
    ~SZonePageRun() { CUnitsExchange::SetFormatter(nullptr); }
    // The maker creates the page once it is given the wizard, and Page must be the type it
    // creates, because the cast result is dereferenced unchecked.
    template <class Page>
    Page& Start(CZonePageWizard::Maker maker)
    {
        wizard = std::make_unique<CZonePageWizard>(std::move(maker));
        wizard->EnsureInitialised();
        wizard->show();
        QApplication::processEvents();
        return *qobject_cast<Page*>(wizard->page);
    }
    // Uses mode 0, in which the owning wizard is not asked to check the recipe. The test of the
    // other modes builds its wizard by hand.
    Temperatures& StartTemperatures()
    {
        return Start<Temperatures>([this](CWizard* w) { return new Temperatures(w, &recipe, &file, 0); });
    }
    Profile& StartProfile()
    {
        return Start<Profile>([this](CWizard* w) { return new Profile(w, file.GetOven(), &recipe, &file); });
    }
    // First and last oven zone of each profile zone, in list order, so a test can compare the
    // whole list at once.
    std::vector<std::pair<int, int>> Zones() const
    {
        std::vector<std::pair<int, int>> zones;
        for (int i = 0; i < recipe.GetProfileZoneCount(); ++i)
            zones.emplace_back(recipe.GetProfileZone(i)->GetFirstZone(), recipe.GetProfileZone(i)->GetLastZone());
        return zones;
    }
    // In the same order as Zones(): 1 for a zone before the divider, which belongs to the profile,
    // and 0 for one after it.
    std::vector<int> Flags() const
    {
        std::vector<int> flags;
        for (int i = 0; i < recipe.GetProfileZoneCount(); ++i)
            flags.push_back(recipe.GetProfileZone(i)->GetZoneFlag());
        return flags;
    }

    CGlobalOptions options;
    CUnitsFormatter formatter;
    CFakeAppServices app;
    CProcessFile file;
    // Not attached to the file by default; a test that needs the file to know the recipe does so
    // itself. Being declared after the file, the recipe is destroyed before it.
    CReflowRecipe recipe;
    std::unique_ptr<CZonePageWizard> wizard;
    std::vector<std::string> messages;
    kalvix::ui::CScopedMessageBoxHandler boxes{[this](const kalvix::ui::SMessageBoxRequest& request) {
        messages.push_back(request.text);
        return IDOK;
    }};
};

}  // namespace

TEST(RecipeZoneTemperaturesPage, TypedTemperaturesReachTheRecipeAndTheAxisFollows)
{
    SZonePageRun run;
    Temperatures& page = run.StartTemperatures();
    // The test set no zone count, so starting the page is what brought the settings to the oven's
    // eight zones.
    EXPECT_EQ(run.recipe.GetOvenSettings().GetZoneCount(), 8) << "one entry per oven zone";
    COvenSetupGrid* grid = page.GetGrid();
    ASSERT_EQ(grid->GetRowCount(), 6);
    double lowest = 0.0;
    double highest = 0.0;
    page.GetAxisRange(lowest, highest);
    EXPECT_DOUBLE_EQ(lowest, 0.0);
    // The top of the axis lies 5% above a temperature: here 100 * 1.05 = 105 with nothing set,
    // later 190 * 1.05 = 199.5.
    EXPECT_DOUBLE_EQ(highest, 105.0);

    // A stored cell reaches the recipe by itself (as typing stores it); a
    // first temperature gives the second the same value; the second alone
    // leaves the first.
    grid->SetValueRange(CGXRange(2, 2), CString("180"));
    CDegreesC first;
    CDegreesC second;
    ASSERT_TRUE(run.recipe.GetOvenSettings().GetZoneTemperatures(2, first, second));
    EXPECT_DOUBLE_EQ(first.GetCelsius(), 180.0);
    EXPECT_DOUBLE_EQ(second.GetCelsius(), 180.0);
    // Column 2 holds the first temperature and column 3 the second, so this changes the second one
    // of zone 2.
    grid->SetValueRange(CGXRange(2, 3), CString("190"));
    ASSERT_TRUE(run.recipe.GetOvenSettings().GetZoneTemperatures(2, first, second));
    EXPECT_DOUBLE_EQ(first.GetCelsius(), 180.0);
    EXPECT_DOUBLE_EQ(second.GetCelsius(), 190.0);

    // A negative temperature must pull the bottom of the axis below 0, while the 190 of zone 2 now
    // sets the top.
    grid->SetValueRange(CGXRange(1, 2), CString("-50"));
    page.GetAxisRange(lowest, highest);
    EXPECT_DOUBLE_EQ(lowest, -60.0);
    EXPECT_DOUBLE_EQ(highest, 199.5);

    // The names are shown, not edited here.
    const CString name = run.file.GetOven()->GetZone(1)->GetName();
    // Column 1 is the name. Writing to the cell from code must still not reach the oven.
    grid->SetValueRange(CGXRange(1, 1), CString("Renamed"));
    EXPECT_EQ(run.file.GetOven()->GetZone(1)->GetName(), name);
}

TEST(RecipeZoneTemperaturesPage, ADraggedMarkMovesOnlyItsOwnTemperature)
{
    SZonePageRun run;
    // The page, which would size the settings, does not exist yet, so the zone count is set here
    // before zone 3 is filled.
    run.recipe.GetOvenSettings().SetZoneCount(8);
    run.recipe.GetOvenSettings().SetZoneTemperatures(3, CDegreesC(150.0, kUnitCelsius), CDegreesC(160.0, kUnitCelsius));
    Temperatures& page = run.StartTemperatures();
    ASSERT_NE(page.GetEditor(), nullptr);
    // Called directly in place of a mouse drag. true means the second temperature, false the
    // first.
    page.OnTemperatureDragged(3, true, 250.0);
    CDegreesC first;
    CDegreesC second;
    ASSERT_TRUE(run.recipe.GetOvenSettings().GetZoneTemperatures(3, first, second));
    EXPECT_DOUBLE_EQ(first.GetCelsius(), 150.0);
    EXPECT_DOUBLE_EQ(second.GetCelsius(), 250.0);
    // Unlike a first temperature typed in the grid, a dragged one is not copied to the second,
    // which keeps its 250.
    page.OnTemperatureDragged(3, false, 120.0);
    ASSERT_TRUE(run.recipe.GetOvenSettings().GetZoneTemperatures(3, first, second));
    EXPECT_DOUBLE_EQ(first.GetCelsius(), 120.0);
    EXPECT_DOUBLE_EQ(second.GetCelsius(), 250.0);
    double lowest = 0.0;
    double highest = 0.0;
    page.GetAxisRange(lowest, highest);
    // 250 * 1.05 = 262.5: the axis follows a drag just as it follows the grid.
    EXPECT_DOUBLE_EQ(highest, 262.5);
}

TEST(RecipeZoneTemperaturesPage, TheChartDrawsSetTemperaturesInTheUsersUnitAndLabelsLengthsInItsLengthUnit)
{
    struct SUnitCase
    {
        int temperatureUnit;
        double drawnFor100;
    };
    // Unit 0 leaves 100 degrees Celsius as it is; unit 1 is Fahrenheit, 100 * 9 / 5 + 32 = 212.
    for (const SUnitCase c : {SUnitCase{0, 100.0}, SUnitCase{1, 212.0}}) {
        SCOPED_TRACE(c.temperatureUnit);
        SZonePageRun run;
        // Set before the page starts, so the chart is built with the user's unit already in place.
        run.formatter.SetTemperatureUnit(c.temperatureUnit);
        Temperatures& page = run.StartTemperatures();
        ASSERT_NE(page.GetEditor(), nullptr);
        double value = 100.0;
        // Converts in place: the result comes back through the pointer to value.
        ConvertValue(&page.GetEditor()->GetTemperatureConverter(), {.channel = -1, .value = &value});
        EXPECT_DOUBLE_EQ(value, c.drawnFor100);
        const AxisLabelHandler& label = page.GetEditor()->GetTopAxisLabelHandler();
        ASSERT_TRUE(label);
        std::string text;
        SAxisLabelRequest request;
        request.value = 1500.0;
        // The handler writes the label through this pointer and returns 1 when it has supplied
        // one.
        request.text = &text;
        EXPECT_EQ(label(request), 1);
        // Compared with the formatter's own output instead of a fixed text, so the check holds for
        // whatever length unit is set.
        EXPECT_EQ(text, run.formatter.FormatLength(1500.0));
    }
}

// A wizard that reuses the page and checks its recipe before it is left.
class CRecipeCheckingTestWizard : public COnePageTestWizard, public IRecipeCheckingWizard
{
public:
    using COnePageTestWizard::COnePageTestWizard;
    // Remembers which recipe it was asked about and gives the answer the test chose. checked stays
    // null when the page never asks, which keeps "not asked" apart from "asked and refused".
    bool CheckRecipe(CRecipe& recipe) override
    {
        checked = &recipe;
        return accept;
    }
    bool accept = false;
    const CRecipe* checked = nullptr;
};

TEST(RecipeZoneTemperaturesPage, InsideTheBoardAndCharacterisationWizardsTheOwnerChecksTheRecipe)
{
    struct SCheckCase
    {
        int mode;
        bool accept;
        bool asked;
        bool leaves;
    };
    // Modes 1 and 2 ask the owner, and its answer decides whether the page may be left. Mode 0 has
    // an owner that would refuse, yet the page is left, because nobody asks it.
    const SCheckCase cases[] = {{1, false, true, false}, {2, true, true, true}, {0, false, false, true}};
    for (const SCheckCase& c : cases) {
        SCOPED_TRACE(c.mode);
        SZonePageRun run;
        // Built by hand because Start() makes a plain wizard without CheckRecipe. It is declared
        // after run, so it is destroyed before the recipe and file its page uses.
        CRecipeCheckingTestWizard wizard(
            [&run, &c](CWizard* w) { return new Temperatures(w, &run.recipe, &run.file, c.mode); });
        wizard.accept = c.accept;
        wizard.EnsureInitialised();
        wizard.show();
        QApplication::processEvents();
        auto* page = qobject_cast<Temperatures*>(wizard.page);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->UpdateData(TRUE) != FALSE, c.leaves);
        EXPECT_EQ(wizard.checked == &run.recipe, c.asked);
    }
}

TEST(RecipeZoneTemperaturesPage, AnOvenWithOneHeaterPerZoneShowsOneTemperature)
{
    const struct
    {
        int family;
        int twoHeaters;
        bool both;
    } cases[] = {{kFamilyOven, 0, false}, {kFamilyOven, 1, true}, {kFamilyReflow, 0, true}};
    // The heater setting matters for the oven family alone: reflow shows both temperatures even
    // with it at 0.
    for (const auto& c : cases) {
        SZonePageRun run(c.family);
        run.options.SetOvenZonesHaveLowerAndUpperHeaters(c.twoHeaters);
        Temperatures& page = run.StartTemperatures();
        EXPECT_EQ(page.ShowsTwoTemperatures(), c.both);
        // A hidden temperature is a column of width 0. Column 2 is the one that goes, so a single
        // temperature is shown in column 3 and the column numbers stay the same in both layouts.
        EXPECT_EQ(page.GetGrid()->GetColWidth(2) > 0, c.both) << c.family << " " << c.twoHeaters;
        EXPECT_GT(page.GetGrid()->GetColWidth(3), 0);
    }
}

// The page tells the user, with the shipped text, the two ways to set a
// zone's temperature.
TEST(RecipeZoneTemperaturesPage, ThePageSaysHowToSetTheTemperatures)
{
    const setup_ui_test::SScopedEnglishTexts english;
    // Without the shipped texts the comparison below would fail for the wrong reason, so loading
    // is checked first.
    ASSERT_TRUE(english.Loaded());
    SZonePageRun run;
    Temperatures& page = run.StartTemperatures();
    auto* intro = page.GetDlgItemAs<QLabel>(Temperatures::IDC_INTRO);
    ASSERT_NE(intro, nullptr);
    // Asks whether the label is shown within its page, whatever the state of the windows around
    // it.
    EXPECT_TRUE(intro->isVisibleTo(&page));
    EXPECT_EQ(intro->text(), QStringLiteral("Type the set temperature of every zone in the grid, or drag it up or down "
                                            "on the picture of the oven."));
}

TEST(RecipeZoneTemperaturesPage, ReflowRowsNumberTheHeatedZonesOnly)
{
    for (const int family : {kFamilyReflow, kFamilyOven}) {
        SZonePageRun run(family);
        // Switched off before the page starts, so the labels are made with zone 3 already
        // unheated.
        run.file.GetOven()->GetZone(3)->SetHeated(0);
        Temperatures& page = run.StartTemperatures();
        std::vector<std::string> labels;
        // Column 0 is the row header. In a reflow oven the unheated zone 3 gets a blank and row 4
        // is labelled "3", so a label must not be read as a zone index.
        for (DWORD row = 1; row <= 5; ++row)
            labels.emplace_back(page.GetGrid()->GetCellCStringValue(row, 0).GetString());
        if (family == kFamilyReflow)
            EXPECT_EQ(labels, (std::vector<std::string>{"1", "2", "", "3", "4"}));
        else
            EXPECT_EQ(labels, (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    }
}

TEST(RecipeZoneTemperaturesPage, TheQuickSetUpChoiceComesFromTheWizard)
{
    SZonePageRun run;
    Temperatures& page = run.StartTemperatures();
    // With no m_nextChoice set the page answers 0; once the callable is there, its result is
    // passed on.
    EXPECT_EQ(page.GetNextChoice(), 0);
    page.m_nextChoice = [] { return 2; };
    EXPECT_EQ(page.GetNextChoice(), 2);
}

TEST(RecipeProfileZonesPage, ZonesGoBeforeOrAfterTheDivider)
{
    SZonePageRun run;
    Profile& page = run.StartProfile();
    // An empty list still has the divider as its single row, and there is no zone to delete.
    EXPECT_EQ(page.GetDividerRow(), 1);
    EXPECT_EQ(page.GetGrid()->GetRowCount(), 1);
    EXPECT_FALSE(page.GetDlgItem(Profile::IDC_DELETE)->isEnabled());

    // Added zones come after the divider, outside the profile.
    page.OnAdd();
    EXPECT_EQ(run.Flags(), (std::vector<int>{0}));
    EXPECT_EQ(page.GetDividerRow(), 1);
    EXPECT_TRUE(page.GetDlgItem(Profile::IDC_DELETE)->isEnabled());
    // Inserted before the divider: part of the profile.
    page.GetGrid()->SetCurrentCell(1, 1);
    page.OnInsertBefore();
    EXPECT_EQ(run.Flags(), (std::vector<int>{1, 0}));
    EXPECT_EQ(page.GetDividerRow(), 2);
    // The divider takes a row but has no list entry. Rows above it map to row - 1 and rows below
    // it to row - 2, so with the divider on row 2, row 1 gives 0, row 3 gives 1 and the divider
    // itself -1.
    EXPECT_EQ(page.ListIndexOfRow(1), 0);
    EXPECT_EQ(page.ListIndexOfRow(2), -1);
    EXPECT_EQ(page.ListIndexOfRow(3), 1);

    // A first zone above the last raises the last; a last below the first
    // lowers the first.
    page.GetGrid()->SetValueRange(CGXRange(1, 2), CString("4"));
    // Reports the stored cell to the page as the grid would. Row 1 was {1, 1}; a first zone of 4
    // lifts the last to 4 as well.
    page.OnCellStored(1, 2);
    page.GetGrid()->SetValueRange(CGXRange(3, 3), CString("3"));
    page.GetGrid()->SetValueRange(CGXRange(3, 2), CString("5"));
    // The last zone was set to 3 and the first to 5, so the last is raised to 5. Further down, a
    // last zone of 2 brings that first down to 2 in turn.
    page.OnCellStored(3, 2);
    EXPECT_EQ(run.Zones(), (std::vector<std::pair<int, int>>{{4, 4}, {5, 5}}));
    page.GetGrid()->SetValueRange(CGXRange(3, 3), CString("2"));
    page.OnCellStored(3, 3);
    EXPECT_EQ(run.Zones(), (std::vector<std::pair<int, int>>{{4, 4}, {2, 2}}));
    // Zones need not ascend: {4, 4} followed by {2, 2} is accepted.
    ASSERT_TRUE(page.UpdateData(TRUE));

    // Deleting the divider does nothing; a zone row goes.
    page.GetGrid()->SetCurrentCell(2, 1);
    page.OnDelete();
    EXPECT_EQ(run.recipe.GetProfileZoneCount(), 2);
    // Row 3 is list entry 1, the zone outside the profile, so the one that remains carries flag 1.
    page.GetGrid()->SetCurrentCell(3, 1);
    page.OnDelete();
    EXPECT_EQ(run.Flags(), (std::vector<int>{1}));
}

TEST(RecipeProfileZonesPage, TheChartShowsTheZonesAsTheyAreEdited)
{
    SZonePageRun run;
    // Makes the recipe known to the file as well. It is a member of run and not a heap object, so
    // the file must not own it.
    run.file.SetRecipe(&run.recipe, 0);
    run.file.SetOwnsRecipe(0);
    Profile& page = run.StartProfile();
    CGReflowOvenEditor* editor = page.GetProfileZoneEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(std::string(editor->GetName()), "RecipeWizardLogicalOvenEditor");
    EXPECT_EQ(editor->GetProfileZoneCount(), 0);
    page.GetGrid()->SetCurrentCell(1, 1);
    page.OnInsertBefore();
    // The inserted zone starts as {1, 1}; a last zone of 3 makes it {1, 3}, and the chart must
    // show the span without the page being left.
    page.GetGrid()->SetValueRange(CGXRange(1, 3), CString("3"));
    page.OnCellStored(1, 3);
    EXPECT_EQ(editor->GetProfileZoneCount(), 1);
    // The span runs over the oven zones the row names.
    ASSERT_EQ(editor->GetProfileZoneStarts().size(), 1u);
    EXPECT_LT(editor->GetProfileZoneStarts()[0], editor->GetProfileZoneEnds()[0]);
    // The recipe is destroyed before the file, so it is detached here; otherwise the file would be
    // left with a pointer to a dead object.
    run.file.SetRecipe(nullptr, 0);
}

namespace {

// Zone 3 of an eight-zone recipe set to 150 and 160 degrees; its set
// temperatures read back in Celsius.
void SetZoneThreeTemperatures(SZonePageRun& run)
{
    // Runs before a page exists, so the settings have to be sized here first.
    run.recipe.GetOvenSettings().SetZoneCount(8);
    run.recipe.GetOvenSettings().SetZoneTemperatures(3, CDegreesC(150.0, kUnitCelsius), CDegreesC(160.0, kUnitCelsius));
}

// Returns both values as a pair so a test checks them together and sees that the other one did not
// move. EXPECT is needed because ASSERT cannot be used in a function that returns a value.
std::pair<double, double> ZoneThreeTemperatures(const SZonePageRun& run)
{
    CDegreesC first;
    CDegreesC second;
    EXPECT_TRUE(run.recipe.GetOvenSettings().GetZoneTemperatures(3, first, second));
    return {first.GetCelsius(), second.GetCelsius()};
}

}  // namespace

TEST(RecipeProfileZonesPage, TheOvenShowsPlainNumberedZonesAndADraggedSetTemperatureReachesTheRecipe)
{
    SZonePageRun run;
    SetZoneThreeTemperatures(run);
    Profile& page = run.StartProfile();
    CGReflowOvenEditor* editor = page.GetProfileZoneEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->IsEditable());
    EXPECT_EQ(editor->GetPhysicalView(), 0);
    EXPECT_EQ(editor->GetShowZoneNumbers(), 1);
    EXPECT_EQ(editor->GetShowAxisLabels(), 0);
    EXPECT_EQ(editor->GetXAxisMode(), 1);
    // Calling an empty handler would throw, so it is checked before the event is sent through it.
    ASSERT_TRUE(editor->GetLimitMovedHandler());
    SZoneLimitMovedEvent moved;
    moved.editor = editor;
    moved.zoneIndex = 3;
    // Selects the second temperature, as true does in OnTemperatureDragged; the first must stay at
    // 150.
    moved.upper = 1;
    moved.limit = 250.0;
    editor->GetLimitMovedHandler()(moved);
    EXPECT_EQ(ZoneThreeTemperatures(run), (std::pair{150.0, 250.0}));
}

TEST(RecipeProfileZonesPage, ALockedRecipeKeepsItsSetTemperaturesWhenOneIsDragged)
{
    SZonePageRun run;
    SetZoneThreeTemperatures(run);
    run.recipe.SetPassword("reflow");
    Profile& page = run.StartProfile();
    // Calls the drag handler directly, so the refusal has to come from the handler and not from a
    // chart that cannot be dragged.
    page.OnTemperatureDragged(3, false, 90.0);
    EXPECT_EQ(ZoneThreeTemperatures(run), (std::pair{150.0, 160.0}));
}

TEST(RecipeProfileZonesPage, DuplicatesAndTooManyRowsAreRefused)
{
    SZonePageRun run;
    Profile& page = run.StartProfile();
    // A new zone starts as {1, 1}, so adding twice is enough to make a duplicate. Adding is
    // allowed; the refusal comes on leaving the page.
    page.OnAdd();
    page.OnAdd();
    ASSERT_EQ(run.Zones(), (std::vector<std::pair<int, int>>{{1, 1}, {1, 1}}));
    EXPECT_FALSE(page.UpdateData(TRUE));
    ASSERT_EQ(run.messages.size(), 1u);
    // Emptied so that the check at the end sees just the messages about too many rows.
    run.messages.clear();
    for (int i = 0; i < 60; ++i)
        page.OnAdd();
    // Sixty more calls on top of two zones run past the limit. The grid stops at kMostRows zones
    // plus one row for the divider.
    EXPECT_EQ(static_cast<int>(page.GetGrid()->GetRowCount()), Profile::kMostRows + 1);
    EXPECT_FALSE(run.messages.empty());
}

TEST(RecipeProfileZonesPage, ALockedRecipeOrAnOvenWithoutInnerZonesOffersNoEditing)
{
    {
        // In a block of its own so this run ends before the next begins; its destructor clears the
        // shared formatter that the next run sets.
        SZonePageRun run;
        run.recipe.SetPassword("reflow");
        Profile& page = run.StartProfile();
        EXPECT_TRUE(page.GetDlgItem(Profile::IDC_NOTE)->isVisibleTo(&page));
        EXPECT_FALSE(page.GetDlgItem(Profile::IDC_ADD)->isEnabled());
        // Called although the button is disabled: the method itself must refuse to change a locked
        // recipe.
        page.OnAdd();
        EXPECT_EQ(run.recipe.GetProfileZoneCount(), 0);
    }
    // Of two zones both are ends, which leaves no inner zone to name. The recipe is not locked, so
    // the note stays hidden while adding and the grid are disabled.
    SZonePageRun run(kFamilyReflow, 2);
    Profile& page = run.StartProfile();
    EXPECT_FALSE(page.GetDlgItem(Profile::IDC_NOTE)->isVisibleTo(&page));
    EXPECT_FALSE(page.GetDlgItem(Profile::IDC_ADD)->isEnabled());
    EXPECT_FALSE(page.GetGrid()->isEnabled());
}

}  // namespace recipe_zone_pages_test

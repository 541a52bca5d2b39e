// The product value and F0 pages of the process sheet's calculations page:
// their definitions, the definition the alarms refer to, files that hold
// more definitions than a set keeps (the user is told how many were left
// out) and the set's own password.
#include "grid/grid.h"
#include "kalvix/analysisui/ui/alarm_grids/cure_schedule_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/f0_alarm_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/lethality_parameters_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/vantrel_value_alarm_grid.h"
#include "kalvix/model/curves/cure_schedule.h"
#include "kalvix/model/parameters/f0_analysis_parameters.h"
#include "kalvix/model/parameters/vantrel_value_analysis_parameters.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/setup/ui/recipe/process_analysis_definition_pages.h"
#include "kalvix/setup/ui/recipe/process_calculations_page.h"
#include "kalvix/setup/ui/recipe/tests/calculations_page_test_support.h"

#include <QComboBox>
#include <QListWidget>

#include <functional>
#include <memory>

namespace process_analysis_definition_pages_test {

namespace {

// Holds a product value set (type 7) and an F0 set (type 10), and answers the pages' requests to
// load or save a set file from memory. A test puts what a load should find into fileContent, calls
// the page's handlers, and then checks the recipe's set, the recorded requests and the messages.
class DefinitionPagesTest : public CCalculationsPageTest
{
protected:
    DefinitionPagesTest()
        : CCalculationsPageTest({{2610, "Product value"}, {2637, "F0"},
                          {41280, "The file holds %d lethality sets: the first %d were loaded and %d were left out."},
                          {41281, "The file holds %d cure schedules: the first %d were loaded and %d were left out."}})
    {
        UseFamily(kFamilyFood);
        std::unique_ptr<COven> oven = HeatedZoneOven(2);
        auto recipe = std::make_unique<CRecipe>();
        auto* value = new CVantrelValueAnalysisParameters;
        // Starts without any schedule, so that a test can see the page supply the first one.
        value->RemoveAllCureSchedules();
        recipe->AddAnalysisParameters(value);
        auto* f0 = new CF0AnalysisParameters;
        // Leaves the F0 set with a single lethality set, so there is something to choose from the
        // start.
        f0->SetDefaultLethalityParameters(1, 10);
        recipe->AddAnalysisParameters(f0);
        UseRecipe(std::move(oven), std::move(recipe));
        // The pages reach the set files through the application's service
        // when the sheet gives no hook of its own.
        app.analysisParametersFile = [this](int open, CAnalysisParameters* parameters, CString* path) {
            // 1 stands for a load and 0 for a save, in the order the page asked.
            requests.push_back(open);
            // On entry the path holds the name the page proposes. It has to be recorded before the
            // chosen path overwrites it.
            proposals.push_back(*path);
            // The content is copied into the page's set and stays owned by the fixture, so the
            // same content can be loaded again.
            if (open && fileContent)
                parameters->CopyFrom(fileContent.get());
            *path = Path("chosen.apf");
            // A save succeeds every time, a load only when there is content. A load without
            // content returns 0, as a cancelled one does, even though the path has been filled in
            // by then.
            return fileContent || !open ? 1 : 0;
        };
    }
    // Looks the set up afresh on each call; null if the recipe has none of this type and class.
    CVantrelValueAnalysisParameters* Value() const
    {
        return dynamic_cast<CVantrelValueAnalysisParameters*>(file.GetRecipe()->FindAnalysisParameters(7, 0));
    }
    CF0AnalysisParameters* F0() const
    {
        return dynamic_cast<CF0AnalysisParameters*>(file.GetRecipe()->FindAnalysisParameters(10, 0));
    }
    static bool Enabled(const CPPageProcessAnalysisDefinitionsDlg& on, int id) { return on.GetDlgItem(id)->isEnabled(); }

    // While this is empty, a load counts as cancelled by the user.
    std::unique_ptr<CAnalysisParameters> fileContent;
    std::vector<int> requests;
    std::vector<CString> proposals;
};

TEST_F(DefinitionPagesTest, SavingProposesTheSetsFileNameAndShowsTheFileChosen)
{
    auto* f0 = Open<CPPageProcessAnalysisF0Dlg>("F0");
    ASSERT_NE(f0, nullptr);
    f0->OnSave();
    // The second save shows what the first one left behind: the path chosen.apf comes back as the
    // proposal "chosen", without its extension. The first proposal is empty because the set had no
    // file yet.
    f0->OnSave();
    EXPECT_EQ(requests, (std::vector<int>{0, 0}));
    ASSERT_EQ(proposals.size(), 2u);
    EXPECT_TRUE(proposals[0].IsEmpty());
    EXPECT_EQ(proposals[1], CString("chosen"));
    EXPECT_EQ(f0->GetDlgItemText(f0->Ids().name), CString("chosen"));
    // A load the user cancels changes nothing.
    const int sets = F0()->GetLethalityParametersCount();
    f0->OnLoad();
    EXPECT_EQ(F0()->GetLethalityParametersCount(), sets);
    EXPECT_TRUE(messages.empty());
}

// The name caption shows the file the set was last read from or written to,
// kept with the set itself, whenever the page is shown again.
TEST_F(DefinitionPagesTest, TheNameCaptionFollowsTheSetsOwnFile)
{
    struct Case
    {
        const char* title;
        int type;
        std::function<CAnalysisParameters*()> make;
        // The two pages are of different classes and Open is a template, so each case brings its
        // own call and returns the page as their common base.
        std::function<CPPageProcessAnalysisDefinitionsDlg*()> open;
    };
    const Case cases[] = {
        {"Product value", 7,
         [] {
             auto* loaded = new CVantrelValueAnalysisParameters;
             loaded->SetFilePath("/elsewhere/not this one.vnv");
             return loaded;
         },
         [this] { return Open<CPPageProcessAnalysisVantrelValueDlg>("Product value"); }},
        {"F0", 10,
         [] {
             auto* loaded = new CF0AnalysisParameters;
             loaded->SetDefaultLethalityParameters(1, 10);
             loaded->SetFilePath("/elsewhere/not this one.f0p");
             return loaded;
         },
         [this] { return Open<CPPageProcessAnalysisF0Dlg>("F0"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // Both cases run in one fixture, and each later expects exactly two proposals: the first
        // from its load, the second from its save.
        requests.clear();
        proposals.clear();
        CAnalysisParameters* set = file.GetRecipe()->FindAnalysisParameters(c.type, 0);
        ASSERT_NE(set, nullptr);
        // The caption is the file's name without folder and extension, so this path is shown as
        // "Cook line".
        set->SetFilePath("/recipes/Cook line.set");
        auto* on = c.open();
        ASSERT_NE(on, nullptr);
        EXPECT_EQ(on->GetDlgItemText(on->Ids().name), CString("Cook line"));

        // A file read names the set after the file chosen, not after what
        // the file's object held.
        fileContent.reset(c.make());
        on->OnLoad();
        // The load fills the existing set and doesn't replace it, so the pointer taken before the
        // load still leads to the recipe's set.
        EXPECT_EQ(set->GetFilePath(), Path("chosen.apf"));
        EXPECT_EQ(on->GetDlgItemText(on->Ids().name), CString("chosen"));

        // Shown again, the page reads the caption from the set.
        set->SetFilePath("/recipes/Night shift.set");
        // Open replaces the calculations page, so the page pointer has to be taken anew each time.
        on = c.open();
        ASSERT_NE(on, nullptr);
        EXPECT_EQ(on->GetDlgItemText(on->Ids().name), CString("Night shift"));

        // Saving proposes the caption and keeps the file written with the set.
        on->OnSave();
        ASSERT_EQ(proposals.size(), 2u);
        EXPECT_EQ(proposals[1], CString("Night shift"));
        EXPECT_EQ(set->GetFilePath(), Path("chosen.apf"));
        on = c.open();
        ASSERT_NE(on, nullptr);
        EXPECT_EQ(on->GetDlgItemText(on->Ids().name), CString("chosen"));

        // A set without a file has an empty caption.
        set->SetFilePath("");
        on = c.open();
        ASSERT_NE(on, nullptr);
        EXPECT_TRUE(on->GetDlgItemText(on->Ids().name).IsEmpty());
    }
}

TEST_F(DefinitionPagesTest, AProductValueSetWithoutSchedulesGetsOneThatCannotBeDeleted)
{
    auto* value = Open<CPPageProcessAnalysisVantrelValueDlg>("Product value");
    ASSERT_NE(value, nullptr);
    // Showing the page is enough to add the first schedule and select it; nothing has been saved
    // yet.
    EXPECT_EQ(Value()->GetCureScheduleCount(), 1);
    EXPECT_EQ(Value()->GetSelectedCureSchedule(), 0);
    // The last schedule can't be removed, so the button is off at one and comes on when a second
    // is added.
    EXPECT_FALSE(Enabled(*value, value->Ids().remove));
    EXPECT_TRUE(Enabled(*value, value->Ids().add));
    value->OnAddDefinition();
    EXPECT_TRUE(Enabled(*value, value->Ids().remove));
    EXPECT_EQ(value->GetDlgItemAs<QComboBox>(value->Ids().choice)->count(), 2);
}

TEST_F(DefinitionPagesTest, LoadedFilesAreCutToTheLimitAndTheUserIsToldHowManyWereLeftOut)
{
    {
        auto loaded = std::make_unique<CF0AnalysisParameters>();
        loaded->RemoveAllLethalityParameters();
        // Five more than the 20 a set keeps, which gives the message its numbers: 25 held, 20
        // loaded, 25 - 20 = 5 left out.
        for (int i = 0; i < 25; ++i)
            loaded->AddLethalityParameters(new CLethalityParameters(CDegreesC(121.1, kUnitCelsius),
                                                                    CDegreesC(10.0, kUnitCelsius), CMilliseconds(60000),
                                                                    CString("set")));
        // Index 22 is among those cut off. For lethality sets the selection moves to the last one
        // kept, index 19.
        loaded->SetSelectedSet(22);
        fileContent = std::move(loaded);
    }
    auto* f0 = Open<CPPageProcessAnalysisF0Dlg>("F0");
    ASSERT_NE(f0, nullptr);
    f0->OnLoad();
    EXPECT_EQ(requests, (std::vector<int>{1}));
    EXPECT_EQ(F0()->GetLethalityParametersCount(), 20);
    EXPECT_EQ(F0()->GetSelectedSet(), 19);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "The file holds 25 lethality sets: the first 20 were loaded and 5 were left out.");
    // The set is full after the load, so no further definition can be added.
    EXPECT_FALSE(Enabled(*f0, f0->Ids().add));
    EXPECT_EQ(f0->GetFileName(), CString("chosen"));

    auto loaded = std::make_unique<CVantrelValueAnalysisParameters>();
    loaded->RemoveAllCureSchedules();
    // Three above the limit of 200, so 203 - 200 = 3 are left out.
    for (int i = 0; i < 203; ++i)
        loaded->AddCureSchedule(CCureSchedule(1));
    // Index 201 is cut off as well, but here the selection goes back to the first schedule, 0, and
    // not to the last one kept as with the lethality sets.
    loaded->SetSelectedCureSchedule(201);
    fileContent = std::move(loaded);
    // The message about the lethality sets is still in the list and would spoil the count of one
    // below.
    messages.clear();
    auto* value = Open<CPPageProcessAnalysisVantrelValueDlg>("Product value");
    ASSERT_NE(value, nullptr);
    value->OnLoad();
    EXPECT_EQ(Value()->GetCureScheduleCount(), 200);
    EXPECT_EQ(Value()->GetSelectedCureSchedule(), 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "The file holds 203 cure schedules: the first 200 were loaded and 3 were left out.");
}

TEST_F(DefinitionPagesTest, AFileWithinTheLimitLoadsWithoutAWord)
{
    auto loaded = std::make_unique<CF0AnalysisParameters>();
    loaded->SetDefaultLethalityParameters(1, 10);
    fileContent = std::move(loaded);
    auto* f0 = Open<CPPageProcessAnalysisF0Dlg>("F0");
    ASSERT_NE(f0, nullptr);
    f0->OnLoad();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(F0()->GetLethalityParametersCount(), 1);
}

TEST_F(DefinitionPagesTest, TheConditionalLayoutStoresNoChosenDefinition)
{
    auto* f0 = Open<CPPageProcessAnalysisF0Dlg>("F0");
    ASSERT_NE(f0, nullptr);
    // Switches to the conditional layout, in which no single definition is chosen: the choice is
    // disabled, and saving stores -1 as the selection and 1 for the alarms per set.
    f0->OnConditionalAlarms();
    EXPECT_FALSE(Enabled(*f0, f0->Ids().choice));
    ASSERT_TRUE(page->UpdateData(TRUE));
    EXPECT_EQ(F0()->GetSelectedSet(), -1);
    EXPECT_EQ(F0()->GetAlarmsPerSet(), 1);
}

TEST_F(DefinitionPagesTest, ANewPasswordLocksTheSetAndTheRightOneUnlocksIt)
{
    auto* f0 = Open<CPPageProcessAnalysisF0Dlg>("F0");
    ASSERT_NE(f0, nullptr);
    bool rightPassword = false;
    // Takes the place of the password dialog. For a locked set it unlocks only when rightPassword
    // is true and otherwise leaves it locked; for an open set it gives a password and locks at
    // once. It refers to the local flag, so it must not be called after the test ends.
    f0->m_askPassword = [&](CAnalysisParameters& parameters) {
        if (parameters.IsPasswordProtected() && !parameters.IsUnlocked()) {
            if (rightPassword)
                parameters.SetUnlocked(1);
            return;
        }
        parameters.SetPassword("cook");
        parameters.SetUnlocked(0);
    };
    f0->OnPassword();
    EXPECT_TRUE(F0()->IsPasswordProtected());
    for (int id : {f0->Ids().load, f0->Ids().save, f0->Ids().add, f0->Ids().choice})
        EXPECT_FALSE(Enabled(*f0, id)) << id;
    // The password button has to stay enabled while the rest is locked, or the set could not be
    // unlocked from the page.
    EXPECT_TRUE(Enabled(*f0, f0->Ids().password));
    // isVisibleTo tells whether the note would show if the page did, so the page needs no window
    // on the screen.
    EXPECT_TRUE(f0->GetDlgItem(f0->Ids().locked)->isVisibleTo(f0));
    // Calls the handler past its disabled button. No recorded request means that it stopped before
    // asking for a file.
    f0->OnLoad();
    EXPECT_TRUE(requests.empty());
    // The flag is still false, so this is an attempt with a wrong password and the set must stay
    // locked.
    f0->OnPassword();
    EXPECT_FALSE(Enabled(*f0, f0->Ids().load));
    rightPassword = true;
    f0->OnPassword();
    EXPECT_TRUE(Enabled(*f0, f0->Ids().load));
    EXPECT_FALSE(f0->GetDlgItem(f0->Ids().locked)->isVisibleTo(f0));
}

} // namespace

} // namespace process_analysis_definition_pages_test

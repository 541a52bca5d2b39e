// The process sheet's closing questions per edit mode, the naming of a new
// process file before it is saved, and the fitting of recipe and product to
// the oven.
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/process/line_speed.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/oven_settings.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/kiln_recipe.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/setup/ui/process_property_sheet.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <deque>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace process_property_sheet_test {

namespace {

using kalvix::ui::CScopedMessageBoxHandler;
using kalvix::ui::SMessageBoxRequest;

// A process file whose oven has an entry zone, `inside` zones and an exit
// zone, with a recipe fitted to it and a board product.
std::unique_ptr<CProcessFile> MakeProcessFile(int ovenType, int inside)
{
    auto file = std::make_unique<CProcessFile>();
    auto oven = std::make_unique<COven>();
    oven->SetOvenTypeCode(ovenType);
    CZone outside;
    // Marks the zone as outside the oven, so the zone total is inside + 2 while the sheet's
    // questions count only the inside ones.
    outside.SetInsideOven(0);
    oven->AddZone(outside);
    for (int i = 0; i < inside; ++i)
        oven->AddZone(CZone());
    oven->AddZone(outside);
    auto recipe = std::make_unique<CRecipe>();
    // Done while both are at hand, so the recipe starts with the oven's zone count and a test has
    // to change it to get a mismatch.
    recipe->AdaptToOven(*oven);
    // The plain pointer is what the code reads and the owned one keeps the object alive. It is
    // taken before the move, which leaves the local pointer null; the recipe and the product
    // follow the same order.
    file->m_pOven = oven.get();
    file->m_ownedOven = std::move(oven);
    file->m_pRecipe = recipe.get();
    file->m_ownedRecipe = std::move(recipe);
    auto product = std::make_unique<CProduct>();
    file->m_pProduct = product.get();
    file->m_ownedProduct = std::move(product);
    return file;
}

// Gives each test a sheet whose baselines match its file, and a message box that replies from a
// queue. A test builds the file, makes the sheet, changes the file, queues the answers and then
// calls the sheet, checking both the return value and the questions asked.
class ProcessSheetTest : public ::testing::Test
{
protected:
    ProcessSheetTest()
    {
        kalvix::ui::test::App();
        // The setting is shared by the whole program, so the old value is kept for the destructor
        // to put back.
        m_assistant = GetAssistantMessageBoxes();
        SetAssistantMessageBoxes(0);
    }
    ~ProcessSheetTest() override { SetAssistantMessageBoxes(m_assistant); }

    // A sheet in a file mode with the baselines as the file is now.
    std::unique_ptr<CPSheetProcess> Sheet(CProcessFile& file, int mode)
    {
        auto sheet = std::make_unique<CPSheetProcess>(CPSheetProcess::IDS_CAPTION_PROCESS);
        // The sheet works on the caller's file itself, so the file has to outlive the sheet; the
        // tests declare the file first for that reason.
        sheet->SetProcessFile(&file);
        sheet->SetEditMode(mode);
        // The baselines are copies, so later edits to the file show up as differences. Changes
        // made before this call become part of the baseline and raise no question.
        sheet->SetBaselineProcessFile(new CProcessFile(file));
        sheet->SetBaselineOven(new COven(*file.m_pOven));
        sheet->SetBaselineRecipe(new CRecipe(*file.m_pRecipe));
        sheet->SetBaselineProduct(new CProduct(*file.m_pProduct));
        return sheet;
    }

    CFakeAppServices app;
    CScopedStringTable texts{{{1351, "save process?"},
                              {1356, "save oven?"},
                              {1358, "save recipe?"},
                              {1361, "save product?"},
                              {1216, "recipe has fewer: %d oven, %s recipe"},
                              {1217, "recipe has more: %d recipe, %s oven"},
                              {2078, "no"},
                              {2090, "characterised oven"},
                              {230, "other recipe type?"},
                              {232, "other product type?"}}};
    // Replies for the coming message boxes, taken from the front in the order the boxes appear.
    std::deque<int> answers;
    std::vector<std::string> messages;
    CScopedMessageBoxHandler boxes{[this](const SMessageBoxRequest& request) {
        messages.push_back(request.text);
        // An empty queue replies OK, which suits plain notices, and front() must not be called on
        // an empty deque.
        if (answers.empty())
            return IDOK;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }};
    QTemporaryDir dir;
    int m_assistant = 0;
};

}  // namespace

TEST_F(ProcessSheetTest, EachFileModeAsksItsOwnSaveQuestionAndCancelKeepsTheSheet)
{
    struct Case {
        int mode;
        const char* question;
    };
    for (const Case& c : {Case{CPSheetProcess::kModeProcessFile, "save process?"},
                          Case{CPSheetProcess::kModeOven, "save oven?"},
                          Case{CPSheetProcess::kModeRecipe, "save recipe?"},
                          Case{CPSheetProcess::kModeProduct, "save product?"}}) {
        SCOPED_TRACE(c.mode);
        // A new file and sheet for each mode, as the edits below would otherwise be in the next
        // mode's baseline.
        auto file = MakeProcessFile(0, 3);
        auto sheet = Sheet(*file, c.mode);
        // Unchanged: closing asks nothing.
        messages.clear();
        EXPECT_EQ(sheet->QuerySaveChanges(), 1);
        EXPECT_TRUE(messages.empty());

        // All three parts change in every mode, so the single question that follows shows that the
        // mode picks it, not the part that changed.
        file->m_pOven->SetManufacturer("Changed");
        file->m_pRecipe->SetName("Changed");
        file->m_pProduct->SetProductName("Changed");
        // The first close gets Cancel and returns 0, keeping the sheet open. The changes are still
        // unsaved, so the second close asks again, gets No and returns 1.
        answers = {IDCANCEL, IDNO};
        EXPECT_EQ(sheet->QuerySaveChanges(), 0);
        EXPECT_EQ(sheet->QuerySaveChanges(), 1);
        EXPECT_EQ(messages, (std::vector<std::string>{c.question, c.question}));
    }
}

TEST_F(ProcessSheetTest, RunModeAsksNothingAndAReplacedIdenticalProductAsks)
{
    auto file = MakeProcessFile(0, 3);
    auto sheet = Sheet(*file, CPSheetProcess::kModeRun);
    sheet->SetRunMode(1);
    file->m_pOven->SetManufacturer("Changed");
    EXPECT_EQ(sheet->QuerySaveChanges(), 1);
    EXPECT_TRUE(messages.empty());

    auto same = MakeProcessFile(0, 3);
    auto processSheet = Sheet(*same, CPSheetProcess::kModeProcessFile);
    // Nothing differs from the baseline here; the flag alone makes the sheet ask.
    processSheet->SetProductChanged(1);
    answers = {IDNO};
    EXPECT_EQ(processSheet->QuerySaveChanges(), 1);
    EXPECT_EQ(messages, (std::vector<std::string>{"save process?"}));
}

TEST_F(ProcessSheetTest, ACharacterisedOvenIsNotSavedAndTheSheetStaysOpen)
{
    auto file = MakeProcessFile(0, 3);
    const std::string path = (dir.path() + "/oven.ovn").toStdString();
    file->m_pOven->SetFilePath(path.c_str());
    auto sheet = Sheet(*file, CPSheetProcess::kModeOven);
    sheet->SetCharacterizedOven(1);
    file->m_pOven->SetManufacturer("Changed");
    // Yes answers the save question only. The notice about the characterised oven then finds the
    // queue empty and gets OK.
    answers = {IDYES};
    EXPECT_EQ(sheet->QuerySaveChanges(), 0);
    EXPECT_EQ(messages, (std::vector<std::string>{"save oven?", "characterised oven"}));
    // The path was never written, so opening it for reading fails.
    EXPECT_FALSE(std::ifstream(path).good());
}

TEST_F(ProcessSheetTest, ANewProcessFileIsNamedBeforeItIsSavedAndNoNameKeepsTheSheetOpen)
{
    auto file = MakeProcessFile(0, 3);
    auto sheet = Sheet(*file, CPSheetProcess::kModeProcessFile);
    file->m_pOven->SetManufacturer("Changed");
    int prompts = 0;
    CString given;
    // Stands in for the name prompt. It captures by reference, so setting the name later changes
    // what the next prompt returns; while it is empty it acts as a prompt left without a name.
    sheet->m_promptProcessFileName = [&] {
        ++prompts;
        return given;
    };

    // No name given: nothing saved, the sheet stays open.
    answers = {IDYES};
    EXPECT_EQ(sheet->QuerySaveChanges(), 0);
    EXPECT_EQ(prompts, 1);
    EXPECT_TRUE(file->GetProcessName().IsEmpty());

    // A name: the file is written there, reloads equal, and the next close
    // asks nothing.
    const std::string path = (dir.path() + "/new.pro").toStdString();
    given = path.c_str();
    answers = {IDYES};
    EXPECT_EQ(sheet->QuerySaveChanges(), 1);
    EXPECT_EQ(file->GetProcessName(), CString(path.c_str()));
    CProcessFile reloaded;
    ASSERT_TRUE(LoadProcessFile(&reloaded, path.c_str(), 0, 0));
    EXPECT_EQ(reloaded.m_pOven->GetManufacturer(), CString("Changed"));
    messages.clear();
    // No answers are queued and no message comes: saving also renewed the baseline, so the file no
    // longer counts as changed.
    EXPECT_EQ(sheet->QuerySaveChanges(), 1);
    EXPECT_TRUE(messages.empty());
}

TEST_F(ProcessSheetTest, ARecipeWithOtherZoneCountsIsAdaptedOnlyWhenTheUserAgrees)
{
    struct Case {
        int recipeZones;   // inside zones of the recipe's settings, -1 none
        const char* question;
    };
    for (const Case& c : {Case{1, "recipe has fewer: 3 oven, 1 recipe"}, Case{-1, "recipe has fewer: 3 oven, no recipe"},
                          Case{5, "recipe has more: 5 recipe, 3 oven"}}) {
        SCOPED_TRACE(c.recipeZones);
        auto file = MakeProcessFile(0, 3);
        // The settings count the entry and exit zones too: 1 inside zone is stored as 3 and 5 as
        // 7, against the oven's 3 + 2 = 5. For -1 the count is 0, which the question words as "no"
        // instead of a number.
        file->m_pRecipe->GetOvenSettings().SetZoneCount(c.recipeZones < 0 ? 0 : c.recipeZones + 2);
        auto sheet = Sheet(*file, CPSheetProcess::kModeProcessFile);
        // Starts at a value the sheet does not report, so the 0 expected after a No must have been
        // written by the call.
        int adapted = -1;
        messages.clear();
        answers = {IDNO};
        EXPECT_EQ(sheet->FitRecipeToOven(&adapted), 0);
        EXPECT_EQ(adapted, 0);
        EXPECT_EQ(messages, (std::vector<std::string>{c.question}));
        // After the No the recipe still does not fit, so the same call can be repeated and this
        // time adapts it.
        answers = {IDYES};
        EXPECT_EQ(sheet->FitRecipeToOven(&adapted), 1);
        EXPECT_EQ(adapted, 1);
        EXPECT_EQ(file->m_pRecipe->GetOvenSettings().GetZoneCount(), 5);
    }
}

TEST_F(ProcessSheetTest, RecipeAndProductTypesFollowTheOvenType)
{
    struct Case {
        int ovenType;
        int recipeType;
    };
    // The recipe type is not the oven type plus a fixed number: 4, 6 and 10 give 10, 12 and 16,
    // but 1 gives 9 and 2 gives 8. These ovens change the type without asking.
    for (const Case& c : {Case{0, 0}, Case{1, 9}, Case{2, 8}, Case{4, 10}, Case{6, 12}, Case{10, 16}}) {
        SCOPED_TRACE(c.ovenType);
        auto file = MakeProcessFile(c.ovenType, 3);
        auto sheet = Sheet(*file, CPSheetProcess::kModeProcessFile);
        messages.clear();
        EXPECT_EQ(sheet->MatchRecipeAndProductToOven(), 1);
        EXPECT_EQ(file->m_pRecipe->GetRecipeType(), c.recipeType);
        EXPECT_TRUE(messages.empty());
    }
    // A wave oven asks for another recipe type and another product type.
    auto wave = MakeProcessFile(3, 3);
    wave->m_pRecipe->SetRecipeType(0);
    auto sheet = Sheet(*wave, CPSheetProcess::kModeProcessFile);
    messages.clear();
    // Both questions come even though the first is declined. The refusals return 0 and leave the
    // product type at 0.
    answers = {IDNO, IDNO};
    EXPECT_EQ(sheet->MatchRecipeAndProductToOven(), 0);
    EXPECT_EQ(messages, (std::vector<std::string>{"other recipe type?", "other product type?"}));
    EXPECT_EQ(wave->m_pProduct->GetProductType(), 0);
}

// A recipe that becomes a kiln recipe (its oven is now a kiln) starts with
// one push of 50 minutes at car position 1, not with its conveyor speeds
// read as pushes; leaving the kiln gives one conveyor speed back.
TEST_F(ProcessSheetTest, ARecipeBecomingAKilnRecipeStartsWithOneFiftyMinutePush)
{
    auto file = MakeProcessFile(4, 3);
    auto kiln = std::make_unique<CKilnRecipe>();
    kiln->AdaptToOven(*file->m_pOven);
    // Type 0 makes the recipe an ordinary one, so that matching it to the kiln oven is a real
    // change of type, from 0 to 10.
    kiln->SetRecipeType(0);
    kiln->SetCarLength(CMillimeters(3000.0, 0));
    // Three conveyor speeds, 0.02, 0.04 and 0.06 at 0, 100 and 200 mm. They must not survive as
    // three pushes.
    kiln->GetLineSpeed().Initialise(CLineSpeed::modeMulti, 3);
    for (int i = 0; i < 3; ++i)
        kiln->GetLineSpeed().SetSpeedAndPosition(i, 0.02 * (i + 1), CMillimeters(100.0 * i, 0));
    // Keeps the kiln type at hand, since the push interval is read through it after ownership has
    // moved to the file.
    CKilnRecipe* recipe = kiln.get();
    file->m_pRecipe = recipe;
    // Frees the recipe the file was made with; the plain pointer already refers to the new one.
    file->m_ownedRecipe = std::move(kiln);
    auto sheet = Sheet(*file, CPSheetProcess::kModeProcessFile);
    ASSERT_EQ(sheet->MatchRecipeAndProductToOven(), 1);
    ASSERT_EQ(recipe->GetRecipeType(), 10);
    // Stops the test here if the count is wrong, because entry 0 is read next.
    ASSERT_EQ(recipe->GetLineSpeed().GetSpeedCount(), 1);
    double minutes = 0.0;
    int car = 0;
    ASSERT_TRUE(recipe->GetPushIntervalAndCar(0, minutes, car));
    EXPECT_NEAR(minutes, 50.0, 1e-9);
    EXPECT_EQ(car, 1);

    // Turning the oven back into type 0 runs the change the other way on the same recipe.
    file->m_pOven->SetOvenTypeCode(0);
    ASSERT_EQ(sheet->MatchRecipeAndProductToOven(), 1);
    EXPECT_EQ(recipe->GetRecipeType(), 0);
    EXPECT_EQ(recipe->GetLineSpeed().GetSpeedCount(), 1);
}

}  // namespace process_property_sheet_test

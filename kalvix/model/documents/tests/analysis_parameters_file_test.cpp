// Analysis-parameter files and the factory of analysis settings.
#include "kalvix/testing/model_a_fixture.h"

#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/area_under_curve_analysis_parameters.h"
#include "kalvix/model/parameters/f0_analysis_parameters.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/parameters/slope_analysis_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/documents/analysis_parameters_file.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/recipes/food_recipe.h"
#include "kalvix/model/recipes/furnace_recipe.h"
#include "kalvix/model/recipes/kiln_recipe.h"
#include "kalvix/model/recipes/oven_recipe.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/model/recipes/solar_recipe.h"

#include <functional>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace analysis_parameters_file_test {

namespace {

using model_a::ScratchDir;

// The factory makes the object for an entry from its type code when a file is read, so which codes
// give null decides which entries load empty in the tests below.
TEST(AnalysisParametersFactory, TypeCodesAndTheirObjects)
{
    // A false in made means the factory must return null for that code. The list mixes known codes
    // with gaps such as 13 and 27 and the negative code -1, so neither a default object nor a
    // crash passes.
    const struct {
        int type;
        bool made;
    } cases[] = {{0, false}, {1, false}, {2, true},   {3, true},   {5, true},   {11, true},  {12, true},  {13, false},
                 {16, false}, {20, true}, {21, true}, {22, true}, {23, true}, {24, true}, {26, true}, {27, false},
                 {28, true},  {29, true},  {30, false}, {-1, false}};
    for (const auto& c : cases) {
        // The returned object belongs to the caller; the unique_ptr frees it at the end of each
        // pass and is simply null for a refused code.
        std::unique_ptr<CAnalysisParameters> p(CreateAnalysisParameters(c.type));
        EXPECT_EQ(p != nullptr, c.made) << c.type;
        if (p) {
            EXPECT_EQ(p->GetType(), c.type) << "the object reports the code it was made for";
        }
    }
    // Code 20 gives an object that is, or derives from, the maximum/minimum class, so the class
    // alone does not tell the code. The GetType check in the loop shows that the object still
    // reports 20.
    std::unique_ptr<CAnalysisParameters> retyped(CreateAnalysisParameters(20));
    EXPECT_NE(dynamic_cast<CMaximumMinimumAnalysisParameters*>(retyped.get()), nullptr);
    // For code 24 the object must also arrive with content: one set of lethality parameters is
    // there straight from the factory.
    std::unique_ptr<CAnalysisParameters> cook(CreateAnalysisParameters(24));
    auto* f0 = dynamic_cast<CF0AnalysisParameters*>(cook.get());
    ASSERT_NE(f0, nullptr);
    EXPECT_EQ(f0->GetLethalityParametersCount(), 1);
}

// A list whose middle entry has a type code this program does not know.
void FillWithUnknownInTheMiddle(std::vector<CAnalysisParameters*>& list)
{
    // The entries are plain new objects. The tests that call this do not delete them, and they
    // find them again after loading by the names "first" and "last".
    auto* first = new CMaximumMinimumAnalysisParameters(0);
    first->SetName("first");
    auto* unknown = new CAreaUnderCurveAnalysisParameters;
    // Writing goes through a real object, so the entry is stored in full, but under code 13, for
    // which the factory returns null. That gives a file with an unreadable type without laying it
    // out by hand.
    unknown->SetType(13);
    auto* last = new CTimeAtMeasurementAnalysisParameters(0);
    last->SetName("last");
    list = {first, unknown, last};
}

TEST(AnalysisParametersFile, AnUnknownTypeLoadsEmptyAndTheFollowingEntriesStillLoad)
{
    ScratchDir dir;
    CAnalysisParametersFile file;
    // The unknown entry sits between two good ones on purpose: at the end of the list, a reader
    // that stops at it would go unnoticed.
    FillWithUnknownInTheMiddle(file.m_aParameters);
    file.m_aSecondaryParameters.push_back(new CAreaUnderCurveAnalysisParameters);
    file.SetPath("C:\\settings\\line3.apf");
    const std::string path = dir.File("settings.apf");
    ASSERT_EQ(SaveStoredObject(&file, path.c_str(), ".apf", "AnalysisParametersFile"), 1);

    CAnalysisParametersFile loaded;
    // Loading names both the class expected, with its leading C, and the storage below the root,
    // without it. The storage must be the one given when saving.
    ASSERT_EQ(LoadStoredObject(&loaded, path.c_str(), "CAnalysisParametersFile", "AnalysisParametersFile", 0), 1);
    // The unknown entry keeps its place as a null pointer, so the indexes of later entries do not
    // shift. Code that walks a loaded list has to expect null in it.
    ASSERT_EQ(loaded.m_aParameters.size(), 3u);
    ASSERT_NE(loaded.m_aParameters[0], nullptr);
    EXPECT_EQ(loaded.m_aParameters[0]->GetName(), CString("first"));
    EXPECT_EQ(loaded.m_aParameters[1], nullptr);
    ASSERT_NE(loaded.m_aParameters[2], nullptr);
    EXPECT_EQ(loaded.m_aParameters[2]->GetName(), CString("last"));
    EXPECT_EQ(loaded.GetPath(), CString("C:\\settings\\line3.apf"));
    ASSERT_EQ(loaded.m_aSecondaryParameters.size(), 1u);
    EXPECT_NE(loaded.m_aSecondaryParameters[0], nullptr);

    // Empty entries are not written: two entries, numbered 0 and 1.
    const auto tree = model_a::DumpFile(path);
    EXPECT_EQ(tree.count("AnalysisParametersFile\\AnalysisParameters\\AnalysisParameter1\\"), 1u);
    EXPECT_EQ(tree.count("AnalysisParametersFile\\AnalysisParameters\\AnalysisParameter2\\"), 1u)
        << "the unknown entry is still written under its own code";
    // Saving what was loaded drops the null and renumbers. The first file has storages 0, 1 and 2;
    // in the second, "last" moves from 2 to 1 and there is no 2.
    const std::string again = dir.File("again.apf");
    ASSERT_EQ(SaveStoredObject(&loaded, again.c_str(), ".apf", "AnalysisParametersFile"), 1);
    const auto rewritten = model_a::DumpFile(again);
    EXPECT_EQ(rewritten.count("AnalysisParametersFile\\AnalysisParameters\\AnalysisParameter1\\"), 1u);
    EXPECT_EQ(rewritten.count("AnalysisParametersFile\\AnalysisParameters\\AnalysisParameter2\\"), 0u);
}

TEST(AnalysisParametersFile, RecipeWithAnUnknownEntryKeepsReadingAfterIt)
{
    ScratchDir dir;
    CRecipe recipe;
    FillWithUnknownInTheMiddle(recipe.m_aAnalysisParameters);
    // The path is a marker outside the list. If the unknown entry threw the reader out of step,
    // this text would not come back unchanged.
    recipe.SetFilePath("after the list");
    ASSERT_TRUE(model_a::StoreChild(dir.File("recipe"), recipe));
    CRecipe loaded;
    ASSERT_TRUE(model_a::LoadChild(dir.File("recipe"), loaded));
    // The three stored entries, then the area-under-curve settings every
    // recipe gets when it has none of type 12.
    ASSERT_EQ(loaded.GetAnalysisParametersCount(), 4);
    EXPECT_EQ(loaded.GetAnalysisParameters(1), nullptr);
    ASSERT_NE(loaded.GetAnalysisParameters(2), nullptr);
    EXPECT_EQ(loaded.GetAnalysisParameters(2)->GetName(), CString("last"));
    // The middle entry was an area-under-curve object, but it was stored as 13 and came back null,
    // so it does not count as type 12. That is why a fourth entry is added.
    EXPECT_EQ(loaded.GetAnalysisParameters(3)->GetType(), 12);
    EXPECT_EQ(loaded.GetFilePath(), CString("after the list"));
}

TEST(AnalysisParametersFile, ApplyingUpdatesPartnersOrReplacesTheList)
{
    std::vector<CAnalysisParameters*> source;
    auto* maxMin = new CMaximumMinimumAnalysisParameters(0);
    maxMin->SetName("from file");
    source.push_back(maxMin);
    std::vector<CAnalysisParameters*> target;
    target.push_back(new CMaximumMinimumAnalysisParameters(0));
    auto* alone = new CTimeAtMeasurementAnalysisParameters(0);
    alone->SetName("no partner");
    target.push_back(alone);

    // With 1 as the third argument, entries are matched: the maximum/minimum entry takes the
    // values of its counterpart, while the time entry, which has none in source, stays as it was.
    // The list keeps its length of 2.
    EXPECT_EQ(ApplyAnalysisParameters(&source, &target, 1, 1), 1);
    EXPECT_EQ(target[0]->GetName(), CString("from file"));
    EXPECT_EQ(target[1]->GetName(), CString("no partner"));

    // With 0 the list is replaced by copies of the source: its length falls from 2 to 1, and the
    // entry is equal to the source entry but a different object.
    EXPECT_EQ(ApplyAnalysisParameters(&source, &target, 0, 1), 1);
    ASSERT_EQ(target.size(), 1u);
    EXPECT_NE(target[0], source[0]);
    EXPECT_TRUE(target[0]->IsEqual(source[0]));
    // A null source is refused with 0, and the entries of target are still valid for the loop that
    // deletes them.
    EXPECT_EQ(ApplyAnalysisParameters(nullptr, &target, 0, 0), 0);
    // Both lists are freed here. This is correct because the replaced target holds copies; shared
    // pointers would be deleted twice.
    for (auto* p : source)
        delete p;
    for (auto* p : target)
        delete p;
}

TEST(AnalysisParametersFile, ASetLockedByItsOwnPasswordKeepsItsSettingsWhenLocksAreRespected)
{
    std::vector<CAnalysisParameters*> source{new CMaximumMinimumAnalysisParameters(0)};
    source[0]->SetName("from file");
    std::vector<CAnalysisParameters*> target{new CMaximumMinimumAnalysisParameters(0)};
    target[0]->SetName("mine");
    // Setting a password is enough to lock the entry, as long as it is not marked unlocked.
    target[0]->SetPassword("pw");

    // The last argument asks for locks to be respected. The one possible partner is locked, so
    // nothing is applied and the result is 0, not 1.
    EXPECT_EQ(ApplyAnalysisParameters(&source, &target, 1, 1), 0);
    EXPECT_EQ(target[0]->GetName(), CString("mine"));
    EXPECT_TRUE(target[0]->CheckPassword("pw"));
    // Unlocked, or with locks not respected, it takes the file's values and
    // keeps its own password.
    target[0]->SetUnlocked(1);
    EXPECT_EQ(ApplyAnalysisParameters(&source, &target, 1, 1), 1);
    EXPECT_EQ(target[0]->GetName(), CString("from file"));
    // Locked again and renamed, so that the next call starts from the first situation and a
    // changed name can come only from that call.
    target[0]->SetUnlocked(0);
    target[0]->SetName("mine");
    EXPECT_EQ(ApplyAnalysisParameters(&source, &target, 1, 0), 1);
    EXPECT_EQ(target[0]->GetName(), CString("from file"));
    EXPECT_TRUE(target[0]->CheckPassword("pw"));
    for (auto* p : source)
        delete p;
    for (auto* p : target)
        delete p;
}

}  // namespace

namespace {

COven OvenWithHeatedZones(int heated)
{
    COven oven;
    // Two of the zones made are not heated. With heated = 2 the oven has four zones, and the
    // highest heated index, counted from 0, is 1.
    oven.CreateZones(heated + 2);
    return oven;
}

TEST(RecipeAnalysisZones, ZoneRangesAreNarrowedToTheHeatedZones)
{
    CRecipe recipe;
    auto* p = new CMaximumMinimumAnalysisParameters(0);
    CZoneCalculation& calculation = p->GetZoneCalculation();
    // Calculation type 0 is the one that works with zone ranges here; the end of the test shows it
    // switched to 1 when no heated zone is left.
    calculation.SetCalculationType(0);
    calculation.ClearRanges();
    calculation.AddRange(3, 4);
    calculation.AddRange(2, 7);
    calculation.AddRange(1, 5);
    // The recipe keeps this very object, not a copy: p and the calculation reference are used
    // below to see what the clamping changed.
    recipe.AddAnalysisParameters(p);
    ASSERT_GT(p->GetAlarmParametersCount(), 0);
    p->GetAlarmParameters(0)->SetZone(6);

    // With 1 as the last heated zone, both ends of each range are pulled down to it: 3-4, 2-7 and
    // 1-5 all become 1-1, and alarm zone 6 becomes 1.
    recipe.ClampAnalysisZones(OvenWithHeatedZones(2));
    ASSERT_EQ(calculation.GetRangeCount(), 1) << "equal ranges are kept once";
    int first = 0;
    int last = 0;
    calculation.GetRange(first, last, 0);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 1);
    EXPECT_EQ(p->GetAlarmParameters(0)->GetZone(), 1);

    // Without heated zones there is nothing to narrow to. The calculation leaves type 0 and its
    // range reads -1 to -1.
    recipe.ClampAnalysisZones(OvenWithHeatedZones(0));
    EXPECT_EQ(calculation.GetCalculationType(), 1);
    calculation.GetRange(first, last, 0);
    EXPECT_EQ(first, -1);
    EXPECT_EQ(last, -1);
}

}  // namespace

namespace {

TEST(RecipeKindAnalyses, EachKindBuildsItsStandardListAndKeepsPresentSettings)
{
    const struct {
        const char* kind;
        std::function<CRecipe*()> make;
        int count;
        // The count is the length of the finished list, including the slope entry added
        // beforehand; firstType is the type code expected at index 0.
        int firstType;
    } cases[] = {
        {"oven", [] { return new COvenRecipe; }, 14, 11},
        {"furnace", [] { return new CFurnaceRecipe; }, 7, 2},
        {"food", [] { return new CFoodRecipe; }, 12, 10},
        {"kiln", [] { return new CKilnRecipe; }, 11, 9},
        {"solar", [] { return new CSolarRecipe; }, 7, 28},
        {"wave-solder reflow",
         [] {
             auto* r = new CReflowRecipe;
             // The recipe type has to be set before the default analyses are built, since they are
             // chosen by it.
             r->SetRecipeType(11);
             return r;
         },
         7, 23},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        std::unique_ptr<CRecipe> recipe(c.make());
        EXPECT_EQ(recipe->HasDefaultAnalyses(), 0);
        auto* slope = new CSlopeAnalysisParameters;
        slope->SetName("kept slope");
        recipe->AddAnalysisParameters(slope);
        ASSERT_EQ(recipe->CreateDefaultAnalyses(), 1);
        // The slope settings added above do not lengthen the list. They are carried into the
        // standard entry of type 5 instead of standing beside it.
        ASSERT_EQ(recipe->GetAnalysisParametersCount(), c.count);
        EXPECT_EQ(recipe->GetAnalysisParameters(0)->GetType(), c.firstType);
        EXPECT_EQ(recipe->HasDefaultAnalyses(), 1);
        const CAnalysisParameters* carried = recipe->FindAnalysisParameters(5, 0);
        ASSERT_NE(carried, nullptr);
        // Only the addresses are compared; nothing is read through slope after the list has been
        // rebuilt.
        EXPECT_NE(carried, slope) << "a new object";
        EXPECT_EQ(carried->GetName(), CString("kept slope"));
    }
}

}  // namespace

}  // namespace analysis_parameters_file_test

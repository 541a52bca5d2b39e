// The predictor's stored form (every schema it reads, damaged counts) and
// the easy-recipes report.
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/prediction/predictor/prediction_tolerances.h"
#include "kalvix/prediction/predictor/predictor.h"
#include "kalvix/prediction/predictor/recipe_prediction_process_limits.h"
#include "kalvix/prediction/tests/oven_fixture.h"
#include "kalvix/testing/model_a_fixture.h"
#include "platform/afx/exceptions.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>

namespace prediction_file_test
{
using namespace oven_fixture;
using archive_bytes::ArchiveBytes;
using model_a::Bytes;

// A predictor with two result recipes, bands, a base recipe, probe factors
// and process limits.
std::unique_ptr<CPredictor> FilledPredictor()
{
    // Recipes, band and limits go in as raw pointers that the test does not delete, so their
    // lifetime lies with the predictor from the Add and Set calls on.
    auto predictor = std::make_unique<CPredictor>();
    predictor->SetLineSpeed(0.0125);
    predictor->AddRecipe(MakeRecipe({150, 200, 240}, 0.0125), FALSE);
    predictor->AddRecipe(MakeRecipe({160, 210, 250}, 0.01), FALSE);
    predictor->GetRecipe(0)->SetPredictionRating(87.5);
    auto* band = new CPredictionTolerances;
    band->SetTarget(180);
    band->SetWeight(12.5);
    predictor->AddPredictionTolerance(band);
    predictor->SetDescription("bench board");
    predictor->SetPredictionName("first try");
    predictor->SetSynchronous(1);
    // Minimum, target and maximum differ, so a reader taking them in another order than the writer
    // would show up: the round trip expects 250 as the maximum peak, 60000 ms as the target time
    // and 90000 ms as the maximum time.
    predictor->SetMinimumPeakTemperature(CDegreesC(230, 1));
    predictor->SetMaximumPeakTemperature(CDegreesC(250, 1));
    predictor->SetTargetPeakTemperature(CDegreesC(240, 1));
    predictor->SetMinimumTimeAboveLiquidus(CMilliseconds(45000));
    predictor->SetMaximumTimeAboveLiquidus(CMilliseconds(90000));
    predictor->SetTargetTimeAboveLiquidus(CMilliseconds(60000));
    predictor->SetHighestRegionTemperature(260);
    predictor->SetLowestRegionTemperature(25);
    predictor->SetSearchMode(3);
    // The 221 set here is what the predictor reports as its liquidus temperature, since nothing
    // sets one on the predictor itself. The round trip reads it before storing and after loading.
    auto* limits = new CRecipePredictionProcessLimits;
    limits->m_liquidusTemperature = CDegreesC(221, 1);
    limits->m_conveyorSpeed = 0.0111;
    predictor->SetProcessLimits(limits);
    return predictor;
}

TEST(PredictionStorage, RoundTripKeepsEveryFieldAndTheStreams)
{
    model_a::ScratchDir dir;
    std::unique_ptr<CPredictor> predictor = FilledPredictor();
    EXPECT_EQ(predictor->GetLiquidusTemperature().GetCelsius(), 221);  // from the limits
    ASSERT_TRUE(model_a::StoreChild(dir.File("a.pdn"), *predictor));
    CPredictor back;
    ASSERT_TRUE(model_a::LoadChild(dir.File("a.pdn"), back));
    // FilledPredictor sets no product, oven or ideal profile, so these must come back as null and
    // not as default objects.
    EXPECT_EQ(back.GetProduct(), nullptr);
    EXPECT_EQ(back.GetOven(), nullptr);
    EXPECT_EQ(back.GetIdealProfile(), nullptr);
    EXPECT_EQ(back.GetLineSpeed(), 0.0125);
    ASSERT_EQ(back.GetRecipeCount(), 2);
    // Loading builds new recipe objects, so settings are compared and not pointers.
    EXPECT_TRUE(CPredictor::IsSameRecipeSettings(back.GetRecipe(1), predictor->GetRecipe(1)));
    EXPECT_EQ(back.GetRecipe(0)->GetPredictionRating(), 87.5);
    ASSERT_EQ(back.GetPredictionToleranceCount(), 1);
    EXPECT_EQ(back.GetPredictionTolerance(0)->GetWeight(), 12.5);
    EXPECT_EQ(back.GetDescription(), CString("bench board"));
    EXPECT_EQ(back.GetPredictionName(), CString("first try"));
    EXPECT_EQ(back.GetLiquidusTemperature().GetCelsius(), 221);
    EXPECT_EQ(back.GetSynchronous(), 1);
    EXPECT_EQ(back.GetMaximumPeakTemperature().GetCelsius(), 250);
    EXPECT_EQ(back.GetTargetTimeAboveLiquidus().GetMilliseconds(), 60000);
    EXPECT_EQ(back.GetMaximumTimeAboveLiquidus().GetMilliseconds(), 90000);
    EXPECT_EQ(back.GetHighestRegionTemperature(), 260);
    EXPECT_EQ(back.GetSearchMode(), 3);
    ASSERT_TRUE(back.GetProcessLimits());
    EXPECT_EQ(back.GetProcessLimits()->m_conveyorSpeed, 0.0111);
    // Saved, reopened and saved again, the streams are the same (the first
    // reading gives the recipes their default analyses), the limits under
    // their unformatted name.
    ASSERT_TRUE(model_a::StoreChild(dir.File("b.pdn"), back));
    CPredictor again;
    ASSERT_TRUE(model_a::LoadChild(dir.File("b.pdn"), again));
    ASSERT_TRUE(model_a::StoreChild(dir.File("c.pdn"), again));
    // The dump is keyed by the path inside the file, so comparing dumps compares stream names as
    // well as contents, and count() tells whether a path exists.
    const auto first = model_a::DumpFile(dir.File("b.pdn"));
    EXPECT_EQ(first, model_a::DumpFile(dir.File("c.pdn")));
    EXPECT_EQ(first.count("Record\\RecipePredictionProcessLimits%d\\ClassData"), 1u);
    EXPECT_EQ(first.count("Record\\Recipes\\Recipe1\\ClassData"), 1u);
}

// An empty slot keeps its place in the numbering: storages are named by slot position, so the
// recipe after the gap is Recipe2, and the loaded list has 3 entries although two storages were
// written.
TEST(PredictionStorage, EmptySlotsAndEmptyPredictions)
{
    model_a::ScratchDir dir;
    CPredictor predictor;
    predictor.AddRecipe(MakeRecipe({150}, 0.01), FALSE);
    predictor.AddRecipe(nullptr, FALSE);
    predictor.AddRecipe(MakeRecipe({170}, 0.01), FALSE);
    ASSERT_TRUE(model_a::StoreChild(dir.File("slots.pdn"), predictor));
    const auto streams = model_a::DumpFile(dir.File("slots.pdn"));
    EXPECT_EQ(streams.count("Record\\Recipes\\Recipe0\\"), 1u);
    EXPECT_EQ(streams.count("Record\\Recipes\\Recipe1\\"), 0u);
    EXPECT_EQ(streams.count("Record\\Recipes\\Recipe2\\"), 1u);
    CPredictor back;
    ASSERT_TRUE(model_a::LoadChild(dir.File("slots.pdn"), back));
    ASSERT_EQ(back.GetRecipeCount(), 3);
    EXPECT_TRUE(back.GetRecipe(0));
    EXPECT_TRUE(back.GetRecipe(2));
    // The empty slot comes back as an empty recipe (its storage is missing).
    ASSERT_TRUE(back.GetRecipe(1));
    EXPECT_EQ(back.GetRecipe(1)->GetOvenSettings().GetZoneCount(), 0);
}

// The stream of a predictor of an older schema, written by hand: no board,
// oven or ideal profile, recipeCount recipes, no bands, the legacy flag.
ArchiveBytes OldStream(int schema, int recipeCount, int legacy, int searchMode = 0, int factorCount = 1)
{
    // The reader has to consume the fields that belong to the schema given in the class header, so
    // each block below is written from its schema on and the blocks add up. A schema 8 stream, for
    // instance, ends after 250 and 20 and carries no search mode.
    ArchiveBytes bytes;
    bytes.Class("CPredictor", schema).I32(0).I32(0).I32(0).F64(0.01).I32(recipeCount).F64(25).I32(0).I32(legacy);
    if (schema >= 2)
        bytes.Str("old");
    // Loads as the liquidus temperature, which the schema 8 check reads back as 190.
    if (schema >= 3)
        bytes.F64(190);
    if (schema >= 4)
        bytes.I32(0);
    if (schema >= 5)
        bytes.F64(220).I64(30000);
    if (schema >= 6)
        bytes.I64(90000).I64(60000).F64(235);
    if (schema >= 7)
        bytes.Str("name");
    if (schema >= 8)
        bytes.F64(250).F64(20);
    if (schema >= 9)
        bytes.I32(searchMode);
    if (schema >= 10)
        bytes.I32(0).I32(0);
    // Loads as the maximum peak temperature, 245 in the schema 12 check.
    if (schema >= 11)
        bytes.F64(245);
    // A single factor is written whatever factorCount says. The default 1 matches it; with a
    // larger count the stream ends before the factors do, which the damaged-count test relies on.
    if (schema >= 12)
        bytes.I32(factorCount).F64(0.97);
    return bytes;
}

// Writes the stream as Record\ClassData with recipes in Record\Recipes.
void WriteOldFile(const std::string& path, const Bytes& bytes, int recipes)
{
    // The inner block ends the lifetime of the list and record storages before the root is closed.
    CStructuredStorage root(path.c_str(), CStructuredStorage::modeCreate);
    {
        CStructuredStorage record("Record", &root);
        ASSERT_TRUE(model_a::WriteStream(record, "ClassData", bytes));
        // With recipes at 0 the Recipes storage is left out altogether, which is not the same as
        // an empty one; the "no collection" case depends on it.
        if (recipes > 0)
        {
            CStructuredStorage list("Recipes", &record);
            for (int j = 0; j < recipes; ++j)
            {
                // Zone temperatures run 150, 151 and so on to tell the recipes apart: a base
                // recipe that equals recipe 0 then cannot have come from recipe 1.
                std::unique_ptr<CRecipe> recipe(MakeRecipe({150.0 + j}, 0.01));
                char name[32];
                std::snprintf(name, sizeof name, "Recipe%d", j);
                ASSERT_TRUE(list.SerializeChildObject(name, recipe.get()));
            }
        }
    }
    ASSERT_TRUE(root.Close());
}

TEST(PredictionStorage, OlderSchemasAndSearchModes)
{
    model_a::ScratchDir dir;
    // Schema 8 with the legacy flag: mode 1, the base recipe from recipe 0.
    WriteOldFile(dir.File("eight.pdn"), OldStream(8, 2, 1).bytes, 2);
    CPredictor eight;
    ASSERT_TRUE(model_a::LoadChild(dir.File("eight.pdn"), eight));
    EXPECT_EQ(eight.GetSearchMode(), 1);
    ASSERT_EQ(eight.GetRecipeCount(), 2);
    ASSERT_TRUE(eight.GetBaseRecipe());
    EXPECT_TRUE(CPredictor::IsSameRecipeSettings(eight.GetBaseRecipe(), eight.GetRecipe(0)));
    EXPECT_EQ(eight.GetHighestRegionTemperature(), 250);
    EXPECT_EQ(eight.GetLiquidusTemperature().GetCelsius(), 190);

    struct Case
    {
        int stored;
        int loaded;
    };
    // The cases mark the border of the accepted modes: 3 is kept, 4 and 7 become 0, and -1 passes
    // unchanged. The legacy flag is 1 in these streams, yet 7 gives 0 and not 1, so the flag no
    // longer decides the mode once the stream stores one.
    for (const Case& c : {Case{7, 0}, Case{-1, -1}, Case{3, 3}, Case{4, 0}})
    {
        WriteOldFile(dir.File("nine.pdn"), OldStream(9, 0, 1, c.stored).bytes, 0);
        CPredictor nine;
        ASSERT_TRUE(model_a::LoadChild(dir.File("nine.pdn"), nine));
        EXPECT_EQ(nine.GetSearchMode(), c.loaded) << c.stored;
    }

    // Schema 12 has no limits: the object keeps its own.
    WriteOldFile(dir.File("twelve.pdn"), OldStream(12, 0, 0).bytes, 0);
    CPredictor twelve;
    auto* limits = new CRecipePredictionProcessLimits;
    limits->m_conveyorSpeed = 0.0123;
    twelve.SetProcessLimits(limits);
    ASSERT_TRUE(model_a::LoadChild(dir.File("twelve.pdn"), twelve));
    // The same pointer comes back, so loading a stream without limits neither clears nor replaces
    // the object set beforehand.
    EXPECT_EQ(twelve.GetProcessLimits(), limits);
    EXPECT_EQ(twelve.GetMaximumPeakTemperature().GetCelsius(), 245);
    ASSERT_EQ(twelve.GetProbeFactors().size(), 1u);
    EXPECT_EQ(twelve.GetProbeFactors()[0], 0.97);
}

TEST(PredictionStorage, DamagedCountsAreRefused)
{
    model_a::ScratchDir dir;
    struct Case
    {
        const char* what;
        int count;
        int stored;
    };
    // More recipes than storages, a huge count, a negative one.
    for (const Case& c : {Case{"beyond the storages", 3, 2}, Case{"huge", 2000000000, 2},
                          Case{"negative", -4, 0}, Case{"no collection", 1, 0}})
    {
        // The count goes into the stream while c.stored decides how many recipe storages exist, so
        // the two can disagree, as with 3 against 2. A reader that sized its list before checking
        // the count would ask for two billion slots in the huge case.
        WriteOldFile(dir.File("bad.pdn"), OldStream(8, c.count, 0).bytes, c.stored);
        CPredictor bad;
        EXPECT_FALSE(model_a::LoadChild(dir.File("bad.pdn"), bad)) << c.what;
    }
    // A probe-factor count longer than the stream.
    ArchiveBytes factors = OldStream(12, 0, 0, 0, 100000);
    // 100000 factors would take 800000 bytes, and the stream ends after the 8 of one. The same
    // schema 12 stream with a count of 1 loads in the test above, so the refusal comes from this
    // count.
    WriteOldFile(dir.File("factors.pdn"), factors.bytes, 0);
    CPredictor bad;
    EXPECT_FALSE(model_a::LoadChild(dir.File("factors.pdn"), bad));
}

TEST(EasyRecipesReport, LinesAndFile)
{
    // Zone temperatures, speed in cm/min, score and the lowest style bit.
    std::unique_ptr<CRecipe> recipe(MakeRecipe({150, 180, 200, 240}, 0.01));
    recipe->SetPredictionRating(87.5);
    // With bits 10 and 12 set the line shows type=2, and with none set type=-9. Both fit the
    // lowest set bit less 8, taking -1 for none: 10 - 8 = 2 and -1 - 8 = -9.
    recipe->SetPredictionZoneFlag(10, 1);
    recipe->SetPredictionZoneFlag(12, 1);
    // A speed of 0.01 m/s is 1 cm/s, hence ls=60.00. The 25.00 at either end is not in the list
    // given to MakeRecipe: it stands for the entry and the exit around the zones.
    EXPECT_EQ(CPredictor::FormatRecipeLine(recipe.get()),
              CString("25.00 150.00 180.00 200.00 240.00 25.00 ls=60.00  QI=87.500000 type=2"));
    std::unique_ptr<CRecipe> still(MakeRecipe({150}, 0));
    // Without a speed the line drops its whole ls= part instead of printing 0. Removing index 0
    // until the list is empty works for however many speeds MakeRecipe adds.
    while (still->GetLineSpeed().GetSpeedCount() > 0)
        still->GetLineSpeed().RemoveSpeed(0);
    EXPECT_EQ(CPredictor::FormatRecipeLine(still.get()), CString("25.00 150.00 25.00  QI=0.000000 type=-9"));
    EXPECT_EQ(CPredictor::FormatRecipeLine(nullptr), CString(""));

    model_a::ScratchDir dir;
    char previous[4096];
    // The report is written to the working directory under a relative name, so the test moves into
    // the scratch directory and keeps the old path for the way back.
    ASSERT_TRUE(getcwd(previous, sizeof previous));
    ASSERT_EQ(chdir(dir.File("").c_str()), 0);
    CPredictor predictor;
    const CString empty = predictor.WriteEasyRecipesReport();
    // Binary mode keeps the carriage returns as written, so the line ends can be compared too.
    std::ifstream in(static_cast<const char*>(empty), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "Number of recipes = 0\r\n");
    EXPECT_EQ(std::string(static_cast<const char*>(empty)).rfind("Duva Duvivad ", 0), 0u);
    // The predictor takes the recipe over, hence release(); recipe is null from here on.
    predictor.AddRecipe(recipe.release(), FALSE);
    predictor.AddRecipe(nullptr, FALSE);
    const CString name = predictor.WriteEasyRecipesReport();
    std::ifstream again(static_cast<const char*>(name), std::ios::binary);
    const std::string two((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>());
    // The empty slot counts among the 2 recipes but adds no line of its own.
    EXPECT_EQ(two, "Number of recipes = 2\r\n25.00 150.00 180.00 200.00 240.00 25.00 ls=60.00  QI=87.500000 type=2\r\n");
    // Two reports within one second keep both: the first one stays whole.
    if (name == empty) {
        ADD_FAILURE() << "the second report went over the first";
    } else {
        // Different names alone would not show that the first file kept its text, so it is read
        // again after the second report.
        std::ifstream first(static_cast<const char*>(empty), std::ios::binary);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(first)), std::istreambuf_iterator<char>()),
                  "Number of recipes = 0\r\n");
    }
    // The working directory belongs to the whole process, so it is put back for later tests, and
    // before dir goes out of scope.
    ASSERT_EQ(chdir(previous), 0);
}

}  // namespace prediction_file_test

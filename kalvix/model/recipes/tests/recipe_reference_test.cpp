// Recipe records of older and current schemas laid out by hand (tests/data):
// the base record of every schema that changed its layout and the parts of
// each recipe kind, read through the real readers and checked field by field.
#include "kalvix/model/process/temperature_limits.h"
#include "kalvix/model/recipes/food_recipe.h"
#include "kalvix/model/recipes/furnace_recipe.h"
#include "kalvix/model/recipes/kiln_recipe.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/testing/hex_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

namespace recipe_reference_test {

using archive_bytes::ReadHexFile;
using archive_bytes::ReadWholeRecord;
using archive_bytes::RecordRead;

namespace {

const std::string kDataDir = std::string(KALVIX_SOURCE_DIR) + "/kalvix/model/recipes/tests/data/";

// The base record's fields as every hand-laid file holds them, with the
// defaults of what the schema lacks.
void ExpectBase(const CRecipe& recipe, int s)
{
    // An untouched recipe supplies the expected value for each field the schema does not have yet,
    // so a changed default needs no change here. With s = 7, for example, the prediction rating
    // must be 87.5 from the file, while the tolerance alarm curve must equal that of this recipe.
    const CRecipe fresh;
    EXPECT_EQ(recipe.GetComments(), CString("Lead-free"));
    EXPECT_EQ(recipe.GetName(), CString("SAC305"));
    EXPECT_EQ(recipe.GetFamily(), CString("Boards"));
    EXPECT_EQ(recipe.GetLegacyTime().GetMilliseconds(), 5000);
    EXPECT_EQ(recipe.IsToleranceAlarmEnabled(), 1);
    EXPECT_EQ(recipe.GetMemoCount(), 0);
    EXPECT_EQ(recipe.GetToleranceCurveCount(), 0);
    EXPECT_EQ(recipe.GetIdealCurveCount(), 0);
    // The target profile and its display switch arrive together in schema 7; before that there is
    // no profile object at all.
    EXPECT_EQ(recipe.GetTargetProfile() != nullptr, s >= 7);
    EXPECT_EQ(recipe.GetShowTargetProfile(), s >= 7 ? 1 : 0);
    EXPECT_EQ(recipe.GetLegacyValue(), 6);
    EXPECT_EQ(recipe.GetOvenFile(), CString("C:\\Ovens\\o.ovn"));
    EXPECT_FALSE(recipe.IsPasswordProtected());
    EXPECT_EQ(recipe.GetFilePath(), s >= 4 ? CString("C:\\Recipes\\r.rcp") : fresh.GetFilePath());
    EXPECT_EQ(recipe.GetPredictionChoice(), s >= 5 ? 2 : fresh.GetPredictionChoice());
    EXPECT_DOUBLE_EQ(recipe.GetPredictionRating(), s >= 6 ? 87.5 : fresh.GetPredictionRating());
    EXPECT_EQ(recipe.GetPredictionSelection(), s >= 6 ? 4 : fresh.GetPredictionSelection());
    EXPECT_EQ(recipe.GetToleranceAlarmCurve(), s >= 8 ? 1 : fresh.GetToleranceAlarmCurve());
    // Schema 1 stops after the oven file: later fields keep their values.
    EXPECT_EQ(recipe.GetRecipeType(), s >= 9 ? 11 : s >= 2 ? 0 : fresh.GetRecipeType());
    // The index time follows the same pattern with its own limit: 45000 ms stored from schema 10,
    // 30000 ms filled in for 2 to 9.
    EXPECT_EQ(recipe.GetIndexTime().GetMilliseconds(),
              s >= 10 ? 45000 : s >= 2 ? 30000 : fresh.GetIndexTime().GetMilliseconds());
    EXPECT_EQ(recipe.GetPredictionZoneFlags(), s >= 11 ? 5 : fresh.GetPredictionZoneFlags());
    EXPECT_EQ(recipe.m_bFixedValueRange, s >= 12 ? 1 : fresh.m_bFixedValueRange);
    EXPECT_DOUBLE_EQ(recipe.m_dValueRangeLow, s >= 12 ? 25.0 : fresh.m_dValueRangeLow);
    EXPECT_DOUBLE_EQ(recipe.m_dValueRangeHigh, s >= 12 ? 300.0 : fresh.m_dValueRangeHigh);
    EXPECT_EQ(recipe.m_nReserved3, s >= 12 ? 9 : fresh.m_nReserved3);
    EXPECT_DOUBLE_EQ(recipe.m_dReserved3, s >= 12 ? 11.0 : fresh.m_dReserved3);
    EXPECT_DOUBLE_EQ(recipe.m_dReserved4, s >= 12 ? 6.0 : fresh.m_dReserved4);
    // Every read recipe gets its area-under-curve parameters.
    EXPECT_NE(recipe.FindAnalysisParameters(12, 0), nullptr);
    // A record that holds the part its reader expects is not marked; the test further down shows
    // the opposite case.
    EXPECT_EQ(recipe.IsKindConverted(), 0);
}

// Pairs a file with the schema it was written in. The number is passed to ExpectBase, so it has to
// agree with the file or the wrong set of defaults is expected.
struct BaseFile {
    const char* file;
    int schema;
};

// GoogleTest finds this by its name and argument type and prints the file name for a parameter;
// without it the struct would be shown as raw bytes.
void PrintTo(const BaseFile& f, std::ostream* os)
{
    *os << f.file;
}

// The fields added in schemas 4 to 7 are first met in the schema 7 file, those of 8 and 9 in the
// schema 9 file and those of 10 to 12 in the schema 12 file.
const BaseFile kBaseFiles[] = {
    {"recipe_schema01.hex", 1}, {"recipe_schema02.hex", 2},  {"recipe_schema07.hex", 7},
    {"recipe_schema09.hex", 9}, {"recipe_schema12.hex", 12}, {"recipe_schema14.hex", 14},
};

}  // namespace

// The parameterised tests run under the prefix HandLaid, so the plain TESTs of the same name below
// form a separate suite and do not use this class.
class RecipeReferenceFile : public ::testing::TestWithParam<BaseFile>
{
};

TEST_P(RecipeReferenceFile, ReadsEveryFieldAndTheDefaultsOfItsSchema)
{
    CRecipe recipe;
    // The result Whole is demanded before any field is looked at, since comparing fields after a
    // partial read would only give misleading failures.
    ASSERT_EQ(ReadWholeRecord(ReadHexFile(kDataDir + GetParam().file), recipe), RecordRead::Whole);
    ExpectBase(recipe, GetParam().schema);
}

INSTANTIATE_TEST_SUITE_P(HandLaid, RecipeReferenceFile, ::testing::ValuesIn(kBaseFiles),
                         [](const ::testing::TestParamInfo<BaseFile>& info) {
                             // Test names must be unique and made of letters, digits and
                             // underscores, so the schema number is used and not the file name
                             // with its dot. Two files of one schema would clash.
                             return "Schema" + std::to_string(info.param.schema);
                         });

namespace {

// One row of the kinds test: make returns a new object that the caller has to delete, and check
// looks at the derived part only, after the base fields have been compared.
struct KindFile {
    const char* file;
    std::function<CRecipe*()> make;
    std::function<void(const CRecipe&)> check;
};

// Here s is the schema of the reflow part, which counts separately from that of the base record:
// the files used have s = 1, 3 and 6, each after a base of schema 14.
void ExpectReflow(const CRecipe& recipe, int s)
{
    // A cast to a reference throws std::bad_cast for another kind, so no null check is needed.
    const auto& reflow = dynamic_cast<const CReflowRecipe&>(recipe);
    const CReflowRecipe fresh;
    EXPECT_EQ(reflow.GetProfileZoneCount(), 0);
    EXPECT_EQ(reflow.GetReflowValue(), 120);
    EXPECT_DOUBLE_EQ(reflow.GetReflowTemperature().GetCelsius(), 217.0);
    EXPECT_DOUBLE_EQ(reflow.GetReflowLength().GetMillimeters(), s >= 2 ? 450.0 : fresh.GetReflowLength().GetMillimeters());
    EXPECT_DOUBLE_EQ(reflow.GetLimitTemperature2().GetCelsius(),
                     s >= 3 ? 130.0 : fresh.GetLimitTemperature2().GetCelsius());
    EXPECT_DOUBLE_EQ(reflow.GetLimitTemperature3().GetCelsius(),
                     s >= 3 ? 170.0 : fresh.GetLimitTemperature3().GetCelsius());
    // Before schema 4 the first limit is expected to be off and 0 as fixed values, unlike its
    // neighbours, which are compared with a new recipe.
    EXPECT_EQ(reflow.m_bLimitTemperature1Used, s >= 4 ? 1 : 0);
    EXPECT_DOUBLE_EQ(reflow.m_limitTemperature1.GetCelsius(), s >= 4 ? 240.0 : 0.0);
    EXPECT_DOUBLE_EQ(reflow.GetLimitTemperature4().GetCelsius(),
                     s >= 5 ? 60.0 : fresh.GetLimitTemperature4().GetCelsius());
    EXPECT_DOUBLE_EQ(reflow.GetLimitTemperature5().GetCelsius(),
                     s >= 6 ? 8.0 : fresh.GetLimitTemperature5().GetCelsius());
}

// Gives a factory for one kind, so the table can name classes without creating any recipe until
// its row is run.
template <class Kind>
std::function<CRecipe*()> Make()
{
    return [] { return new Kind; };
}

// The rows differ in how much they check. For the food recipes the check is empty: there the test
// is that the record is read whole and that the base fields are right.
const KindFile kKindFiles[] = {
    {"reflow_recipe_schema1.hex", Make<CReflowRecipe>(), [](const CRecipe& r) { ExpectReflow(r, 1); }},
    {"reflow_recipe_schema3.hex", Make<CReflowRecipe>(), [](const CRecipe& r) { ExpectReflow(r, 3); }},
    {"reflow_recipe_schema6.hex", Make<CReflowRecipe>(), [](const CRecipe& r) { ExpectReflow(r, 6); }},
    {"kiln_recipe_schema1.hex", Make<CKilnRecipe>(),
     [](const CRecipe& r) {
         const auto& kiln = dynamic_cast<const CKilnRecipe&>(r);
         EXPECT_EQ(kiln.GetCarPositions(), 0);
         // The first kiln schema holds no car track, so both values stay 0.
         EXPECT_DOUBLE_EQ(kiln.GetCarLength().GetMillimeters(), 0.0);
     }},
    {"kiln_recipe_schema2.hex", Make<CKilnRecipe>(),
     [](const CRecipe& r) {
         const auto& kiln = dynamic_cast<const CKilnRecipe&>(r);
         EXPECT_EQ(kiln.GetCarPositions(), 12);
         EXPECT_DOUBLE_EQ(kiln.GetCarLength().GetMillimeters(), 1500.0);
     }},
    {"furnace_recipe_schema1.hex", Make<CFurnaceRecipe>(),
     [](const CRecipe& r) {
         const auto& furnace = dynamic_cast<const CFurnaceRecipe&>(r);
         // The oldest furnace schema has no limits; the objects still exist and their upper fail
         // limits are 0.
         EXPECT_DOUBLE_EQ(furnace.GetTemperatureLimits()->GetUpperFail(), 0.0);
         EXPECT_EQ(furnace.GetTimeLimits()->GetUpperFail().GetMilliseconds(), 0);
     }},
    {"furnace_recipe_schema4.hex", Make<CFurnaceRecipe>(),
     [](const CRecipe& r) {
         const auto& furnace = dynamic_cast<const CFurnaceRecipe&>(r);
         const CTemperatureLimits& t = *furnace.GetTemperatureLimits();
         // The five limits are all different, so a mix-up in their stored order would be found.
         EXPECT_DOUBLE_EQ(t.GetUpperFail(), 300.0);
         EXPECT_DOUBLE_EQ(t.GetUpperWarning(), 290.0);
         EXPECT_DOUBLE_EQ(t.GetLowerWarning(), 250.0);
         EXPECT_DOUBLE_EQ(t.GetLowerFail(), 240.0);
         EXPECT_DOUBLE_EQ(t.GetNominal(), 270.0);
         const CTimeLimits& m = *furnace.GetTimeLimits();
         EXPECT_EQ(m.GetUpperFail().GetMilliseconds(), 600000);
         EXPECT_EQ(m.GetUpperWarning().GetMilliseconds(), 500000);
         EXPECT_EQ(m.GetLowerWarning().GetMilliseconds(), 100000);
         EXPECT_EQ(m.GetLowerFail().GetMilliseconds(), 50000);
         EXPECT_EQ(m.GetNominal().GetMilliseconds(), 0);   // schema 1 limits hold no nominal
     }},
    {"food_recipe_schema1.hex", Make<CFoodRecipe>(), [](const CRecipe&) {}},
    {"food_recipe_schema2.hex", Make<CFoodRecipe>(), [](const CRecipe&) {}},
};

}  // namespace

// Every kind goes through the same three steps: read whole, compare the base, then compare its own
// part. A failed ASSERT ends the loop, and the trace names the file it stopped at.
TEST(RecipeReferenceFile, EveryKindReadsItsPartAfterTheBaseRecord)
{
    for (const KindFile& c : kKindFiles) {
        SCOPED_TRACE(c.file);
        std::unique_ptr<CRecipe> recipe(c.make());
        ASSERT_EQ(ReadWholeRecord(ReadHexFile(kDataDir + c.file), *recipe), RecordRead::Whole);
        // The base record is of schema 14 in all of these files, whatever the schema of the part
        // after it.
        ExpectBase(*recipe, 14);
        c.check(*recipe);
    }
}

// The base record of another kind read as a reflow recipe: no reflow part
// follows, so the recipe is marked as converted.
TEST(RecipeReferenceFile, BaseRecordAloneReadAsAKindIsMarkedConverted)
{
    const archive_bytes::Bytes bytes = ReadHexFile(kDataDir + "recipe_schema14.hex");
    // The kind read here is a kiln recipe. The bytes end with the base part, yet the read still
    // counts as Whole, and only the conversion mark tells that no kiln part was found.
    CKilnRecipe kiln;
    ASSERT_EQ(ReadWholeRecord(bytes, kiln), RecordRead::Whole);
    EXPECT_EQ(kiln.IsKindConverted(), 1);
}

// The current base record in a compound file with the sub-records laid out
// by hand beside it under the names the recipe gives them: the line speed and
// the oven start as streams, the zone temperatures as a child object.
TEST(RecipeReferenceFile, SubRecordsAreReadFromTheirPlacesBesideTheRecord)
{
    const std::string process = std::string(KALVIX_SOURCE_DIR) + "/kalvix/model/process/tests/data/";
    model_a::ScratchDir dir;
    const std::string path = dir.File("recipe.rcp");
    archive_bytes::WriteReferenceStorage(path, {{"Record/ClassData", kDataDir + "recipe_schema14.hex"},
                                                {"Record/LineSpeed", process + "line_speed_schema2.hex"},
                                                {"Record/OvenStart", process + "oven_start_schema2.hex"},
                                                {"Record/ZoneTemperatures/ClassData", process + "oven_settings_schema3.hex"}});
    CRecipe recipe;
    ASSERT_TRUE(model_a::LoadChild(path, recipe));
    // The base fields must come out as they do from the bare record, so the streams beside it do
    // not disturb them.
    ExpectBase(recipe, 14);
    // The base record does not carry these values; they can only come from the streams, so a wrong
    // stream name would leave the defaults and fail here.
    EXPECT_EQ(recipe.GetLineSpeed().GetSpeedCount(), 2);
    EXPECT_DOUBLE_EQ(recipe.GetLineSpeed().GetPosition(1).GetMillimeters(), 1500.0);
    EXPECT_EQ(recipe.GetOvenStart().GetStartMode(), 5);
    EXPECT_DOUBLE_EQ(recipe.GetOvenStart().GetDistance().GetMillimeters(), 350.5);
    // Asserted because the next line asks for zone 0.
    ASSERT_EQ(recipe.GetOvenSettings().GetZoneCount(), 2);
    EXPECT_EQ(recipe.GetOvenSettings().IsZoneHeated(0), 0);
}

}  // namespace recipe_reference_test

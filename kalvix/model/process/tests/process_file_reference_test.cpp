// Process-file records of every schema that changed the layout, laid out by
// hand (tests/data) and read through the real reader field by field.
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/testing/hex_file.h"

#include <gtest/gtest.h>

#include <string>

namespace process_file_reference_test {

using archive_bytes::ReadHexFile;
using archive_bytes::ReadWholeRecord;
using archive_bytes::RecordRead;

namespace {

const std::string kDataDir = std::string(KALVIX_SOURCE_DIR) + "/kalvix/model/process/tests/data/";

}  // namespace

class ProcessFileReferenceFile : public ::testing::TestWithParam<int>
{
};

TEST_P(ProcessFileReferenceFile, ReadsEveryFieldAndKeepsWhatItsSchemaLacks)
{
    const int s = GetParam();
    CProcessFile process;
    ASSERT_EQ(ReadWholeRecord(ReadHexFile(kDataDir + "process_file_schema" + std::to_string(s) + ".hex"), process),
              RecordRead::Whole);
    EXPECT_EQ(process.GetIdentityText(), CString("ID-42"));
    EXPECT_EQ(process.GetSiteText(), CString("Plant 2"));
    EXPECT_EQ(process.GetProcessName(), CString(s >= 2 ? "Line A" : ""));
    // The parts the flags announce are made (their records lie beside the
    // stream); the product is absent.
    EXPECT_NE(process.GetOven(), nullptr);
    EXPECT_EQ(process.GetProduct(), nullptr);
    ASSERT_NE(process.GetRecipe(), nullptr);
    // Schema 3 kept the inner zones only: entry and exit zones are added.
    EXPECT_EQ(process.GetRecipe()->GetOvenSettings().GetZoneCount(), s == 3 ? 2 : 0);
    EXPECT_EQ(process.IsPasswordProtected(), s >= 3);
    if (s >= 3) {
        EXPECT_TRUE(process.CheckPassword(CString("pw1")));
        EXPECT_FALSE(process.CheckPassword(CString("PW1")));
    }
    EXPECT_EQ(process.GetProcessLite(), CString(s >= 5 ? "Lite process" : ""));
    EXPECT_EQ(process.GetProductLite(), CString(s >= 5 ? "Lite product" : ""));
    EXPECT_EQ(process.GetNotes(), CString(s >= 6 ? "Notes here" : ""));
}

INSTANTIATE_TEST_SUITE_P(HandLaid, ProcessFileReferenceFile, ::testing::Values(1, 2, 3, 5, 6),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Schema" + std::to_string(info.param);
                         });

// A process-file document: the current record with the oven (and its zones)
// and the recipe beside it, all laid out by hand.
TEST(ProcessFileReferenceFile, PartsAreReadFromTheirSubStorages)
{
    const std::string recipes = std::string(KALVIX_SOURCE_DIR) + "/kalvix/model/recipes/tests/data/";
    model_a::ScratchDir dir;
    const std::string path = dir.File("process.prc");
    archive_bytes::WriteReferenceStorage(path, {{"Record/ClassData", kDataDir + "process_file_schema6.hex"},
                                                {"Record/Oven/ClassData", kDataDir + "oven_schema9.hex"},
                                                {"Record/Oven/Zones/Zone0", kDataDir + "zone0_schema6.hex"},
                                                {"Record/Oven/Zones/Zone1", kDataDir + "zone1_schema6.hex"},
                                                {"Record/Recipe/ClassData", recipes + "recipe_schema14.hex"}});
    CProcessFile process;
    ASSERT_TRUE(model_a::LoadChild(path, process));
    EXPECT_EQ(process.GetNotes(), CString("Notes here"));
    ASSERT_NE(process.GetOven(), nullptr);
    EXPECT_EQ(process.GetOven()->GetManufacturer(), CString("Heller"));
    ASSERT_EQ(process.GetOven()->GetZoneCount(), 2);
    EXPECT_EQ(process.GetOven()->GetZone(1)->GetName(), CString("Z2"));
    ASSERT_NE(process.GetRecipe(), nullptr);
    EXPECT_EQ(process.GetRecipe()->GetName(), CString("SAC305"));
    EXPECT_EQ(process.GetRecipe()->GetIndexTime().GetMilliseconds(), 45000);
    EXPECT_EQ(process.GetProduct(), nullptr);
}

}  // namespace process_file_reference_test

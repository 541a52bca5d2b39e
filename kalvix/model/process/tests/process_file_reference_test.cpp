// Process-file records of every schema that changed the layout, laid out by
// hand (tests/data) and read through the real reader field by field.
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/testing/hex_file.h"

#include <gtest/gtest.h>

#include <string>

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

// Analysis parameters files of both schemas laid out by hand (tests/data):
// the file record and, beside it in a compound file, the settings of its
// entries as the hand-laid records of the parameters tests.
#include "kalvix/model/documents/analysis_parameters_file.h"
#include "kalvix/model/parameters/rise_fall_analysis_parameters.h"
#include "kalvix/model/parameters/slope_analysis_parameters.h"
#include "kalvix/testing/hex_file.h"

#include <gtest/gtest.h>

#include <string>

namespace analysis_parameters_file_reference_test {

namespace {

std::string SourceFile(const std::string& path)
{
    return std::string(KALVIX_SOURCE_DIR) + "/kalvix/model/" + path;
}

}  // namespace

TEST(AnalysisParametersFileReferenceFile, ReadsTheTypeCodesAndTheEntriesBesideTheRecord)
{
    model_a::ScratchDir dir;
    for (int s : {1, 2}) {
        SCOPED_TRACE(s);
        const std::string path = dir.File("p" + std::to_string(s) + ".apf");
        archive_bytes::WriteReferenceStorage(
            path,
            {{"Record/ClassData",
              SourceFile("documents/tests/data/analysis_parameters_file_schema" + std::to_string(s) + ".hex")},
             {"Record/AnalysisParameters/AnalysisParameter0/ClassData",
              SourceFile("parameters/tests/data/slope_parameters_schema8.hex")},
             {"Record/SecondaryAnalysisParameters/AnalysisParameter0/ClassData",
              SourceFile("parameters/tests/data/rise_fall_parameters_schema4.hex")}});
        CAnalysisParametersFile file;
        ASSERT_TRUE(model_a::LoadChild(path, file));
        ASSERT_EQ(file.GetParameters().size(), 2u);
        const auto* slope = dynamic_cast<const CSlopeAnalysisParameters*>(file.GetParameters()[0]);
        ASSERT_NE(slope, nullptr);
        EXPECT_EQ(slope->GetSampleCount(), 5);
        EXPECT_DOUBLE_EQ(slope->GetReferenceTemperature(), 217.0);
        // A type the program does not know leaves its entry empty.
        EXPECT_EQ(file.GetParameters()[1], nullptr);
        EXPECT_EQ(file.GetPath(), CString("C:\\Params\\p.apf"));
        ASSERT_EQ(file.GetSecondaryParameters().size(), s >= 2 ? 1u : 0u);
        if (s >= 2) {
            const auto* riseFall = dynamic_cast<const CRiseFallAnalysisParameters*>(file.GetSecondaryParameters()[0]);
            ASSERT_NE(riseFall, nullptr);
            EXPECT_EQ(riseFall->GetRangeCount(), 2);
            EXPECT_EQ(riseFall->GetTimeSetting().GetMilliseconds(), 2500);
        }
    }
}

}  // namespace analysis_parameters_file_reference_test

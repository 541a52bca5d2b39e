// Base records of analysis parameters laid out by hand (tests/data) for every
// schema that changed the layout, with both kinds of alarm rule, read through
// the real reader field by field.
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/analysis_parameters.h"
#include "kalvix/testing/hex_file.h"

#include <gtest/gtest.h>

#include <string>

namespace analysis_parameters_reference_test {

using archive_bytes::ReadHexFile;
using archive_bytes::ReadWholeRecord;
using archive_bytes::RecordRead;

class AnalysisParametersReferenceFile : public ::testing::TestWithParam<int>
{
};

TEST_P(AnalysisParametersReferenceFile, ReadsEveryFieldOfItsSchema)
{
    const int s = GetParam();
    CAnalysisParameters parameters;
    ASSERT_EQ(ReadWholeRecord(ReadHexFile(std::string(KALVIX_SOURCE_DIR) +
                                          "/kalvix/model/parameters/tests/data/analysis_parameters_schema" +
                                          std::to_string(s) + ".hex"),
                              parameters),
              RecordRead::Whole);
    const CAnalysisParameters fresh;
    EXPECT_EQ(parameters.GetLegacyLimitMask(), 0x6u);
    EXPECT_EQ(parameters.GetInstance(), 3);
    EXPECT_EQ(parameters.GetLegacySecondMask(), s >= 3 ? 0x2u : 0u);
    if (s >= 4) {
        ASSERT_EQ(parameters.GetAlarmParametersCount(), 2);
        const auto* number = dynamic_cast<const CAlarmParametersDouble*>(parameters.GetAlarmParameters(0));
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(number->GetAlarmId(), 2);
        EXPECT_TRUE(number->IsActive());
        EXPECT_EQ(number->GetProbes()->GetProbes(), std::vector<int>({0, 3}));
        EXPECT_EQ(number->GetLevelIndex(), -1);
        EXPECT_EQ(number->GetSecondSwitch(), 1);
        EXPECT_DOUBLE_EQ(number->GetValue(), 245.0);
        const auto* time = dynamic_cast<const CAlarmParametersTime*>(parameters.GetAlarmParameters(1));
        ASSERT_NE(time, nullptr);
        EXPECT_EQ(time->GetAlarmId(), 4);
        EXPECT_FALSE(time->IsActive());
        EXPECT_EQ(time->GetProbes()->GetProbes(), std::vector<int>({-1}));
        EXPECT_EQ(time->GetLevelIndex(), 2);
        EXPECT_EQ(time->GetValue().GetMilliseconds(), 90000);
    } else {
        EXPECT_EQ(parameters.GetAlarmParametersCount(), fresh.GetAlarmParametersCount());
    }
    EXPECT_EQ(parameters.GetName(), CString(s >= 5 ? "Peak" : ""));
    EXPECT_EQ(parameters.GetDescription(), CString(s >= 5 ? "peak check" : ""));
    EXPECT_EQ(parameters.GetSecondValueAlarms(), s >= 8 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(HandLaid, AnalysisParametersReferenceFile, ::testing::Values(1, 2, 3, 4, 5, 8),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Schema" + std::to_string(info.param);
                         });

}  // namespace analysis_parameters_reference_test

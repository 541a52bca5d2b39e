// Rise/fall parameter records laid out by hand (tests/data), with their
// ranges in both range schemas; the old records' limits become alarm rules.
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/rise_fall_analysis_parameters.h"
#include "kalvix/model/parameters/rise_fall_range.h"
#include "kalvix/testing/hex_file.h"

#include <gtest/gtest.h>

#include <string>

namespace rise_fall_parameters_reference_test {

using archive_bytes::ReadHexFile;
using archive_bytes::ReadWholeRecord;
using archive_bytes::RecordRead;

// Loads one hand-laid record per schema number and checks the loaded fields against values picked
// by that number. The int parameter is the schema: it selects the hex file and drives the
// conditions on s, so one test body serves schemas 1, 2 and 4. The limits of schemas 1 and 2 must
// come back as active alarm rules, while the schema 4 record must leave no rules at all.
class RiseFallParametersReferenceFile : public ::testing::TestWithParam<int>
{
};

TEST_P(RiseFallParametersReferenceFile, ReadsRangesAndTurnsOldLimitsIntoRules)
{
    const int s = GetParam();
    CRiseFallAnalysisParameters parameters;
    ASSERT_EQ(ReadWholeRecord(ReadHexFile(std::string(KALVIX_SOURCE_DIR) +
                                          "/kalvix/model/parameters/tests/data/rise_fall_parameters_schema" +
                                          std::to_string(s) + ".hex"),
                              parameters),
              RecordRead::Whole);
    ASSERT_EQ(parameters.GetRangeCount(), 2);
    const CRiseFallRange& first = *parameters.GetRange(0);
    EXPECT_EQ(first.GetName(), CString("Preheat"));
    EXPECT_DOUBLE_EQ(first.GetLow(), 50.0);
    EXPECT_DOUBLE_EQ(first.GetHigh(), 150.0);
    EXPECT_EQ(first.GetRangeFlag(), 1);
    const CRiseFallRange& second = *parameters.GetRange(1);
    EXPECT_EQ(second.GetName(), CString("Reflow"));
    EXPECT_DOUBLE_EQ(second.GetHigh(), 217.0);
    EXPECT_DOUBLE_EQ(second.GetExtraValue2(), s >= 4 ? 3.5 : 0.0);
    EXPECT_EQ(parameters.GetAlarmRange(), s >= 2 ? 1 : 0);
    EXPECT_EQ(parameters.GetPerRangeAlarms(), 0);
    // Records of schema 1 and 2 hold no time setting, so the 1000 ms of a new object must survive
    // the load.
    EXPECT_EQ(parameters.GetTimeSetting().GetMilliseconds(), s >= 4 ? 2500 : 1000);
    if (s <= 2) {
        // Slope limits go to ids 1, 2, 4, 8; time limits to 16 to 128 on
        // the alarm range (range 0 in schema 1).
        const int slopeIds[] = {1, 2, 4, 8};
        for (int i = 0; i < 4; ++i) {
            // The cast gives null for an absent rule as well as for one of another class, so the
            // assertion below covers both before the pointer is used.
            const auto* rule = dynamic_cast<const CAlarmParametersDouble*>(parameters.FindAlarmParameters(slopeIds[i]));
            ASSERT_NE(rule, nullptr) << slopeIds[i];
            EXPECT_TRUE(rule->IsActive());
            // The limits are stored in id order: 1.1 for id 1, 2.2 for id 2, 3.3 for id 4 and 4.4
            // for id 8.
            EXPECT_DOUBLE_EQ(rule->GetValue(), 1.1 * (i + 1));
        }
        const int timeIds[] = {16, 32, 64, 128};
        for (int i = 0; i < 4; ++i) {
            const auto* rule = dynamic_cast<const CAlarmParametersTime*>(parameters.FindAlarmParameters(timeIds[i]));
            ASSERT_NE(rule, nullptr) << timeIds[i];
            EXPECT_TRUE(rule->IsActive());
            EXPECT_EQ(rule->GetValue().GetMilliseconds(), 10000 * (i + 1));
            EXPECT_EQ(rule->GetLevelIndex(), s >= 2 ? 1 : 0);
        }
    } else {
        // A new object starts with twelve rules, so a count of 0 shows that loading replaces that
        // list and does not add to it.
        EXPECT_EQ(parameters.GetAlarmParametersCount(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(HandLaid, RiseFallParametersReferenceFile, ::testing::Values(1, 2, 4),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Schema" + std::to_string(info.param);
                         });

}  // namespace rise_fall_parameters_reference_test

// Slope parameter records laid out by hand (tests/data): the oldest ones,
// whose limits become alarm rules, and every schema that added a field.
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/slope_analysis_parameters.h"
#include "kalvix/testing/hex_file.h"

#include <gtest/gtest.h>

#include <string>

namespace slope_parameters_reference_test {

using archive_bytes::ReadHexFile;
using archive_bytes::ReadWholeRecord;
using archive_bytes::RecordRead;

// Loads hand-laid slope records of several schemas and checks which fields come from the record
// and which keep the value of a new object. The int parameter is the schema; it selects the hex
// file and the expected values, each condition on s marking the schema that brought the field. Up
// to schema 2 the six limits turn into active rules, and from schema 3 on the loaded set has none.
class SlopeParametersReferenceFile : public ::testing::TestWithParam<int>
{
};

TEST_P(SlopeParametersReferenceFile, ReadsEveryFieldAndTurnsOldLimitsIntoRules)
{
    const int s = GetParam();
    CSlopeAnalysisParameters slope;
    ASSERT_EQ(ReadWholeRecord(ReadHexFile(std::string(KALVIX_SOURCE_DIR) +
                                          "/kalvix/model/parameters/tests/data/slope_parameters_schema" +
                                          std::to_string(s) + ".hex"),
                              slope),
              RecordRead::Whole);
    // Supplies the expected value for fields that the record is too old to hold, so the test does
    // not repeat the defaults as numbers.
    const CSlopeAnalysisParameters fresh;
    EXPECT_EQ(slope.GetSampleCount(), 5);
    // A missing or zero period is the default 10 s.
    EXPECT_EQ(slope.GetSlopePeriod().GetMilliseconds(), s >= 3 ? 20000 : 10000);
    EXPECT_DOUBLE_EQ(slope.GetStoredValue1(), s >= 3 ? 1.5 : fresh.GetStoredValue1());
    EXPECT_DOUBLE_EQ(slope.GetStoredValue2(), s >= 3 ? 2.5 : fresh.GetStoredValue2());
    // Schema 4 stores its own negative period. Schema 3 has none and takes over the 20000 ms of
    // the normal period, and older records get 10000 ms for both.
    EXPECT_EQ(slope.GetNegativeSlopePeriod().GetMilliseconds(), s >= 4 ? 30000 : s >= 3 ? 20000 : 10000);
    EXPECT_EQ(slope.GetSeparateNegativePeriod(), s >= 5 ? 1 : 0);
    EXPECT_DOUBLE_EQ(slope.GetThresholdTemperature(), s >= 6 ? 150.0 : fresh.GetThresholdTemperature());
    EXPECT_EQ(slope.GetPerZoneAlarms(), s >= 7 ? 1 : fresh.GetPerZoneAlarms());
    EXPECT_DOUBLE_EQ(slope.GetReferenceTemperature(), s >= 8 ? 217.0 : fresh.GetReferenceTemperature());

    if (s <= 2) {
        // The six limits of the record are now active rules; only id 1 was
        // a second-switch limit.
        const auto* positive = dynamic_cast<const CAlarmParametersDouble*>(slope.FindAlarmParameters(1));
        ASSERT_NE(positive, nullptr);
        EXPECT_TRUE(positive->IsActive());
        EXPECT_DOUBLE_EQ(positive->GetValue(), 3.5);
        EXPECT_EQ(positive->GetSecondSwitch(), 1);
        const auto* negative = dynamic_cast<const CAlarmParametersDouble*>(slope.FindAlarmParameters(2));
        ASSERT_NE(negative, nullptr);
        EXPECT_DOUBLE_EQ(negative->GetValue(), -2.5);
        EXPECT_EQ(negative->GetSecondSwitch(), 0);
        const int ids[] = {4, 8, 16, 32};
        for (int i = 0; i < 4; ++i) {
            const auto* time = dynamic_cast<const CAlarmParametersTime*>(slope.FindAlarmParameters(ids[i]));
            ASSERT_NE(time, nullptr) << ids[i];
            EXPECT_TRUE(time->IsActive());
            // The four times run from 11000 ms for id 4 to 14000 ms for id 32, each different, so
            // swapped limits would show.
            EXPECT_EQ(time->GetValue().GetMilliseconds(), 11000 + 1000 * i);
        }
    } else {
        // Loading must remove the six rules a new object starts with.
        EXPECT_EQ(slope.GetAlarmParametersCount(), 0);
    }
}

// Schemas 6 and 7 are not among the values, so the fields they brought are first met in the schema
// 8 file.
INSTANTIATE_TEST_SUITE_P(HandLaid, SlopeParametersReferenceFile, ::testing::Values(1, 2, 3, 4, 5, 8),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Schema" + std::to_string(info.param);
                         });

}  // namespace slope_parameters_reference_test

// Peak difference parameter records laid out by hand (tests/data): schema 1
// with its limit alone, schema 2 with probe flags but no time limits, schema
// 3 with both, and the current one.
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/peak_difference_analysis_parameters.h"
#include "kalvix/testing/hex_file.h"

#include <gtest/gtest.h>

#include <string>

namespace peak_difference_parameters_reference_test {

using archive_bytes::ReadHexFile;
using archive_bytes::ReadWholeRecord;
using archive_bytes::RecordRead;

// The int parameter is the schema number. It picks the hex file to load and decides which fields
// the test expects to find filled.
class PeakDifferenceParametersReferenceFile : public ::testing::TestWithParam<int>
{
};

// Every schema runs the same body, so the conditions on s carry the differences between the
// layouts.
TEST_P(PeakDifferenceParametersReferenceFile, ReadsFlagsAndTurnsOldLimitsIntoRules)
{
    const int s = GetParam();
    CPeakDifferenceAnalysisParameters parameters;
    ASSERT_EQ(ReadWholeRecord(ReadHexFile(std::string(KALVIX_SOURCE_DIR) +
                                          "/kalvix/model/parameters/tests/data/peak_difference_parameters_schema" +
                                          std::to_string(s) + ".hex"),
                              parameters),
              RecordRead::Whole);
    // Probe flags are part of the record from schema 2 on, so a schema 1 load must leave the list
    // empty.
    ASSERT_EQ(parameters.GetProbeFlagCount(), s >= 2 ? 3 : 0);
    if (s >= 2) {
        EXPECT_EQ(parameters.IsProbeIncluded(0), 1);
        EXPECT_EQ(parameters.IsProbeIncluded(1), 0);
        EXPECT_EQ(parameters.IsProbeIncluded(2), 1);
    }
    EXPECT_EQ(parameters.m_bAlarmsPerZone, s >= 4 ? 1 : 0);
    if (s <= 3) {
        // The cast checks presence and kind at once: it gives null for a missing rule and for a
        // rule of another type, and the assertion then stops the test before the pointer is used.
        const auto* difference = dynamic_cast<const CAlarmParametersDouble*>(parameters.FindAlarmParameters(1));
        ASSERT_NE(difference, nullptr);
        EXPECT_TRUE(difference->IsActive());
        EXPECT_DOUBLE_EQ(difference->GetValue(), 15.0);
        // The latest time (item 5) goes to id 2, the earliest (item 4) to id 4.
        const auto* latest = dynamic_cast<const CAlarmParametersTime*>(parameters.FindAlarmParameters(2));
        const auto* earliest = dynamic_cast<const CAlarmParametersTime*>(parameters.FindAlarmParameters(4));
        ASSERT_NE(latest, nullptr);
        ASSERT_NE(earliest, nullptr);
        // The two time rules exist for schemas 1 and 2 as well, but with time 0, because those
        // records carry no times.
        EXPECT_EQ(latest->GetValue().GetMilliseconds(), s >= 3 ? 80000 : 0);
        EXPECT_EQ(earliest->GetValue().GetMilliseconds(), s >= 3 ? 20000 : 0);
    } else {
        // From schema 4 on no limits are turned into rules, so this record ends up with none.
        EXPECT_EQ(parameters.GetAlarmParametersCount(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(HandLaid, PeakDifferenceParametersReferenceFile, ::testing::Values(1, 2, 3, 4),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // The schema number keeps the generated test names unique, for
                             // example Schema3.
                             return "Schema" + std::to_string(info.param);
                         });

}  // namespace peak_difference_parameters_reference_test

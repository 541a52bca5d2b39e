// Time-at-measurement parameter records laid out by hand (tests/data): the
// old records whose time limits become alarm rules on the selected level, and
// the current one with its zone per level.
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/testing/hex_file.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace time_at_measurement_parameters_reference_test {

using archive_bytes::ReadHexFile;
using archive_bytes::ReadWholeRecord;
using archive_bytes::RecordRead;

// The parameter is the schema number, which picks both the data file and the expected values.
class TimeAtMeasurementParametersReferenceFile : public ::testing::TestWithParam<int>
{
};

TEST_P(TimeAtMeasurementParametersReferenceFile, ReadsLevelsZonesAndOldLimits)
{
    const int s = GetParam();
    CTimeAtMeasurementAnalysisParameters parameters;
    ASSERT_EQ(ReadWholeRecord(ReadHexFile(std::string(KALVIX_SOURCE_DIR) +
                                          "/kalvix/model/parameters/tests/data/time_at_measurement_parameters_schema" +
                                          std::to_string(s) + ".hex"),
                              parameters),
              RecordRead::Whole);
    // Supplies the default reference time, expected when the record is older than schema 3 and
    // does not hold one.
    const CTimeAtMeasurementAnalysisParameters fresh;
    ASSERT_EQ(parameters.GetLevelCount(), 2);
    EXPECT_DOUBLE_EQ(parameters.GetLevel(0), 183.0);
    EXPECT_DOUBLE_EQ(parameters.GetLevel(1), 217.0);
    EXPECT_EQ(parameters.IsLevelAbove(0), 1);
    EXPECT_EQ(parameters.IsLevelAbove(1), 0);
    // Zones are stored from schema 5 on, and older records get -1. Level 1 is -1 in all the cases,
    // so it is level 0 that shows whether the zones were read.
    EXPECT_EQ(parameters.GetLevelZone(0), s >= 5 ? 3 : -1);
    EXPECT_EQ(parameters.GetLevelZone(1), -1);
    // Schema 1 has no selected level and ends up with 0; from schema 2 on the record selects level
    // 1.
    EXPECT_EQ(parameters.GetSelectedLevel(), s >= 2 ? 1 : 0);
    EXPECT_EQ(parameters.GetReferenceTime().GetMilliseconds(),
              s >= 3 ? 5000 : fresh.GetReferenceTime().GetMilliseconds());
    EXPECT_EQ(parameters.GetAlarmsPerLevel(), 0);
    if (s <= 3) {
        // Legacy times 1, 2, 5 and 6 become alarm ids 1, 2, 16 and 32 on the
        // selected level (level 0 before schema 2).
        const std::pair<int, long long> limits[] = {{1, 60000}, {2, 90000}, {16, 30000}, {32, 45000}};
        for (const auto& [id, ms] : limits) {
            // Null stands both for an id that is not in the list and for a rule that is no time
            // rule, so the assertion covers the two at once.
            const auto* rule = dynamic_cast<const CAlarmParametersTime*>(parameters.FindAlarmParameters(id));
            ASSERT_NE(rule, nullptr) << id;
            EXPECT_TRUE(rule->IsActive()) << id;
            EXPECT_EQ(rule->GetValue().GetMilliseconds(), ms) << id;
            EXPECT_EQ(rule->GetLevelIndex(), s >= 2 ? 1 : 0) << id;
        }
    } else {
        EXPECT_EQ(parameters.GetAlarmParametersCount(), 0);
    }
}

// Of the values listed, 1 and 2 take the branch with the converted limits, and 5 takes the branch
// that expects no rules. A further schema needs its own data file as well as its number here.
INSTANTIATE_TEST_SUITE_P(HandLaid, TimeAtMeasurementParametersReferenceFile, ::testing::Values(1, 2, 5),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // Names the tests Schema1, Schema2 and Schema5 instead of by
                             // position. GoogleTest requires these names to be unique and made of
                             // letters, digits and underscores.
                             return "Schema" + std::to_string(info.param);
                         });

}  // namespace time_at_measurement_parameters_reference_test

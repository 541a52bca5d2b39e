// Maximum/minimum parameter records laid out by hand (tests/data): the old
// records whose limits become alarm rules and the current one.
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/testing/hex_file.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace maximum_minimum_parameters_reference_test {

using archive_bytes::ReadHexFile;
using archive_bytes::ReadWholeRecord;
using archive_bytes::RecordRead;

// The fixture is empty; it exists to pass the schema number to the test through GetParam.
class MaximumMinimumParametersReferenceFile : public ::testing::TestWithParam<int>
{
};

TEST_P(MaximumMinimumParametersReferenceFile, ReadsEveryFieldAndTurnsOldLimitsIntoRules)
{
    const int s = GetParam();
    CMaximumMinimumAnalysisParameters parameters;
    ASSERT_EQ(ReadWholeRecord(ReadHexFile(std::string(KALVIX_SOURCE_DIR) +
                                          "/kalvix/model/parameters/tests/data/maximum_minimum_parameters_schema" +
                                          std::to_string(s) + ".hex"),
                              parameters),
              RecordRead::Whole);
    EXPECT_DOUBLE_EQ(parameters.m_dNominal, 240.0);
    // The thresholds in these conditions are the schemas that introduced each field: the second
    // reference in 2, the per-zone switch in 4, the spread mode and threshold in 5. An older
    // record must leave such a field at zero.
    EXPECT_DOUBLE_EQ(parameters.m_dSecondReference, s >= 2 ? 100.0 : 0.0);
    EXPECT_EQ(parameters.m_bAlarmsPerZone, s >= 4 ? 1 : 0);
    EXPECT_EQ(parameters.m_nSpreadMode, s >= 5 ? 2 : 0);
    EXPECT_DOUBLE_EQ(parameters.m_dThreshold, s >= 5 ? 50.0 : 0.0);
    if (s <= 3) {
        // Legacy values 1, 2, 3 and 8 (and from schema 3 the spread limit)
        // become the limits of alarm ids 1, 2, 4 and 128 (and 256).
        const std::pair<int, double> limits[] = {{1, 250.0}, {2, 230.0}, {4, 12.0}, {128, 15.0}};
        for (const auto& [id, value] : limits) {
            // The cast gives null both for a missing rule and for one of another type, so the
            // assertion below covers both before the pointer is used.
            const auto* rule = dynamic_cast<const CAlarmParametersDouble*>(parameters.FindAlarmParameters(id));
            ASSERT_NE(rule, nullptr) << id;
            EXPECT_TRUE(rule->IsActive()) << id;
            EXPECT_DOUBLE_EQ(rule->GetValue(), value) << id;
        }
        const auto* spread = dynamic_cast<const CAlarmParametersDouble*>(parameters.FindAlarmParameters(256));
        if (s >= 3) {
            ASSERT_NE(spread, nullptr);
            EXPECT_TRUE(spread->IsActive());
            EXPECT_DOUBLE_EQ(spread->GetValue(), 9.0);
        } else if (spread) {
            // A schema 1 record has no spread limit. The rule with id 256 may still exist as a
            // default, but it must not be active without a value from the record.
            EXPECT_FALSE(spread->IsActive());
        }
    } else {
        // The current schema takes its rules from the list in the record. That list is empty, so
        // the rules made by the constructor must be gone too.
        EXPECT_EQ(parameters.GetAlarmParametersCount(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(HandLaid, MaximumMinimumParametersReferenceFile, ::testing::Values(1, 3, 5),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // Test names may hold only letters, digits and underscores and must
                             // be unique, so the schema number is joined without a space, as in
                             // "Schema3".
                             return "Schema" + std::to_string(info.param);
                         });

}  // namespace maximum_minimum_parameters_reference_test

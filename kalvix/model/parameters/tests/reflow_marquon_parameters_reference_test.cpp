// Reflow survey parameter records of schemas 1 and 2 laid out by hand
// (tests/data): schema 1 ends after its class record, schema 2 adds the
// per-zone switch and the four counted limit lists; a record without alarm
// rules gets the alarm and warning defaults.
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/reflow_marquon_analysis_parameters.h"
#include "kalvix/testing/hex_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace reflow_marquon_parameters_reference_test {

using archive_bytes::ReadHexFile;
using archive_bytes::ReadWholeRecord;
using archive_bytes::RecordRead;

// Both schemas must end with the same two default rules; only the per-zone part depends on the
// schema.
TEST(ReflowMarquonParametersReferenceFile, ZoneLimitsFromSchemaTwo)
{
    for (int s : {1, 2}) {
        SCOPED_TRACE(s);
        // A new object for each schema keeps lists loaded by one pass out of the next.
        CReflowMarquonAnalysisParameters parameters;
        ASSERT_EQ(ReadWholeRecord(ReadHexFile(std::string(KALVIX_SOURCE_DIR) +
                                              "/kalvix/model/parameters/tests/data/reflow_marquon_parameters_schema" +
                                              std::to_string(s) + ".hex"),
                                  parameters),
                  RecordRead::Whole);
        ASSERT_EQ(parameters.GetAlarmParametersCount(), 2);
        // The ids are in list order and pair with the limits below: 5.0 for the alarm, 3.0 for the
        // warning.
        const int ids[] = {CReflowMarquonAnalysisParameters::alarmLimit, CReflowMarquonAnalysisParameters::warningLimit};
        const double limits[] = {5.0, 3.0};
        for (int i = 0; i < 2; ++i) {
            // The rule must be of the number kind; for any other kind the cast gives null and the
            // assertion stops the test.
            const auto* rule = dynamic_cast<const CAlarmParametersDouble*>(parameters.GetAlarmParameters(i));
            ASSERT_NE(rule, nullptr);
            EXPECT_EQ(rule->GetAlarmId(), ids[i]);
            EXPECT_DOUBLE_EQ(rule->GetLimit(), limits[i]);
        }
        // Schema 1 has no per-zone fields, so they keep their constructed values, and the list
        // checks below are skipped.
        if (s < 2) {
            EXPECT_EQ(parameters.m_bPerZoneLimits, 0);
            EXPECT_TRUE(parameters.m_alarmLimitsAbove.empty());
            EXPECT_EQ(parameters.HasZoneLimits(), 0);
            continue;
        }
        EXPECT_EQ(parameters.m_bPerZoneLimits, 1);
        EXPECT_EQ(parameters.m_alarmLimitsAbove, (std::vector<double>{6.0, 7.0}));
        EXPECT_EQ(parameters.m_warningLimitsAbove, (std::vector<double>{4.0, 4.5}));
        // The lower limits are negative in the file and keep their sign; loading does not turn
        // them into distances.
        EXPECT_EQ(parameters.m_warningLimitsBelow, (std::vector<double>{-4.0, -4.5}));
        EXPECT_EQ(parameters.m_alarmLimitsBelow, (std::vector<double>{-6.0, -7.0}));
        // All four lists have two entries, and that equal length is what lets them count as zone
        // limits.
        EXPECT_EQ(parameters.HasZoneLimits(), 1);
    }
}

}  // namespace reflow_marquon_parameters_reference_test

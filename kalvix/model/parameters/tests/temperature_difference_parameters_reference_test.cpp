// Temperature difference parameter records of schemas 1 and 2 laid out by
// hand (tests/data): schema 1 ends after its class record, schema 2 adds the
// two probes and their runs; a record without alarm rules gets the default.
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/temperature_difference_analysis_parameters.h"
#include "kalvix/testing/hex_file.h"

#include <gtest/gtest.h>

#include <string>

namespace temperature_difference_parameters_reference_test {

using archive_bytes::ReadHexFile;
using archive_bytes::ReadWholeRecord;
using archive_bytes::RecordRead;

// The probes and runs are set to 7, 8, 9 and 10 before the load, which shows whether a record
// wrote them or left them alone. The alarm rule is checked the same way for both schemas.
TEST(TemperatureDifferenceParametersReferenceFile, ProbesFromSchemaTwoAndTheDefaultAlarmRule)
{
    struct Case {
        int schema;
        int probeA, runA, probeB, runB;
    };
    // The row for schema 1 repeats the preset values, since that record has no pair to read. The
    // row for schema 2 differs from the preset in all four places, so a field that was skipped
    // would show.
    const Case cases[] = {{1, 7, 8, 9, 10}, {2, 3, 1, 5, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.schema);
        // A new object for each case keeps the pair read in one pass from reaching the next.
        CTemperatureDifferenceAnalysisParameters parameters;
        parameters.SetProbeA(7);
        parameters.SetRunA(8);
        parameters.SetProbeB(9);
        parameters.SetRunB(10);
        ASSERT_EQ(ReadWholeRecord(ReadHexFile(std::string(KALVIX_SOURCE_DIR) +
                                              "/kalvix/model/parameters/tests/data/"
                                              "temperature_difference_parameters_schema" +
                                              std::to_string(c.schema) + ".hex"),
                                  parameters),
                  RecordRead::Whole);
        EXPECT_EQ(parameters.GetProbeA(), c.probeA);
        EXPECT_EQ(parameters.GetRunA(), c.runA);
        EXPECT_EQ(parameters.GetProbeB(), c.probeB);
        EXPECT_EQ(parameters.GetRunB(), c.runB);
        ASSERT_EQ(parameters.GetAlarmParametersCount(), 1);
        // The cast gives null for a rule of another kind, so the assertion after it checks the
        // type as well as the presence. The derived type is needed for GetLimit.
        const auto* rule = dynamic_cast<const CAlarmParametersDouble*>(parameters.GetAlarmParameters(0));
        ASSERT_NE(rule, nullptr);
        EXPECT_EQ(rule->GetAlarmId(), 1);
        EXPECT_DOUBLE_EQ(rule->GetLimit(), 4.0);
        EXPECT_EQ(rule->GetActive(), 0);
    }
}

}  // namespace temperature_difference_parameters_reference_test

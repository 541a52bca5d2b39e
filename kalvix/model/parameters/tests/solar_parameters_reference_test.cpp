// Solar parameter records laid out by hand (tests/data): the window and band
// in the record, and the maximum/minimum, time-at and slope sub-records in
// the child storage beside it, numbered in that order. Without the child
// storage the sub-records keep what they held.
#include "kalvix/model/parameters/solar_analysis_parameters.h"
#include "kalvix/testing/hex_file.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace solar_parameters_reference_test {

// The name is appended as it stands to the data directory under the source tree, so callers pass a
// bare file name such as "slope_parameters_schema8.hex".
std::string DataFile(const std::string& name)
{
    return std::string(KALVIX_SOURCE_DIR) + "/kalvix/model/parameters/tests/data/" + name;
}

// The same parent record is loaded twice, once with the child storage and once without. The window
// and band have fixed expectations in both passes, while the sub-record checks choose between a
// value from the data files and the value of a newly built object.
TEST(SolarParametersReferenceFile, RecordAndSubRecordsBesideIt)
{
    model_a::ScratchDir dir;
    for (bool withSubRecords : {true, false}) {
        SCOPED_TRACE(withSubRecords);
        const std::string path = dir.File(withSubRecords ? "with.par" : "without.par");
        std::map<std::string, std::string> streams{{"Record/ClassData", DataFile("solar_parameters_schema1.hex")}};
        // The number in the stream name ties a file to its sub-record: 0 is maximum/minimum, 1
        // time-at and 2 slope. The sub-records carry schemas of their own (5, 5 and 8), apart from
        // schema 1 of the parent.
        if (withSubRecords) {
            streams["Record/AnalysisParameters/AnalysisParameter0/ClassData"] =
                DataFile("maximum_minimum_parameters_schema5.hex");
            streams["Record/AnalysisParameters/AnalysisParameter1/ClassData"] =
                DataFile("time_at_measurement_parameters_schema5.hex");
            streams["Record/AnalysisParameters/AnalysisParameter2/ClassData"] = DataFile("slope_parameters_schema8.hex");
        }
        archive_bytes::WriteReferenceStorage(path, streams);
        CSolarAnalysisParameters parameters;
        // Gives the expectations for the pass without child storage. Comparing with a new object
        // instead of literals keeps that pass valid when a default changes.
        const CSolarAnalysisParameters fresh;
        // A failed load ends the whole test, so the pass without sub-records does not run after a
        // failure in the first one.
        ASSERT_TRUE(model_a::LoadChild(path, parameters));
        // The window runs from 20 to 40 minutes, held in milliseconds: 20 * 60 * 1000 = 1200000.
        EXPECT_EQ(parameters.GetStartTime().GetMilliseconds(), 1200000);
        EXPECT_EQ(parameters.GetEndTime().GetMilliseconds(), 2400000);
        EXPECT_DOUBLE_EQ(parameters.GetLowTemperature().GetCelsius(), 310.0);
        EXPECT_DOUBLE_EQ(parameters.GetHighTemperature().GetCelsius(), 420.0);
        const CMaximumMinimumAnalysisParameters& maximumMinimum = parameters.GetMaximumMinimumParameters();
        EXPECT_DOUBLE_EQ(maximumMinimum.m_dNominal,
                         withSubRecords ? 240.0 : fresh.GetMaximumMinimumParameters().m_dNominal);
        EXPECT_EQ(maximumMinimum.m_nSpreadMode,
                  withSubRecords ? 2 : fresh.GetMaximumMinimumParameters().m_nSpreadMode);
        const CTimeAtMeasurementAnalysisParameters& timeAt = parameters.GetTimeAtParameters();
        if (withSubRecords) {
            // The count is asserted before the levels are read, because a read past the end gives
            // a neutral value instead of failing.
            ASSERT_EQ(timeAt.GetLevelCount(), 2);
            EXPECT_DOUBLE_EQ(timeAt.GetLevel(1), 217.0);
            EXPECT_EQ(timeAt.GetLevelZone(0), 3);
        } else {
            EXPECT_EQ(timeAt.GetLevelCount(), fresh.GetTimeAtParameters().GetLevelCount());
        }
        const CSlopeAnalysisParameters& slope = parameters.GetSlopeParameters();
        EXPECT_DOUBLE_EQ(slope.GetReferenceTemperature(),
                         withSubRecords ? 217.0 : fresh.GetSlopeParameters().GetReferenceTemperature());
        EXPECT_EQ(slope.GetSampleCount(), withSubRecords ? 5 : fresh.GetSlopeParameters().GetSampleCount());
    }
}

}  // namespace solar_parameters_reference_test

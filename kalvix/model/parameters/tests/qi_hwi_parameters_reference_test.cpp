// QI and HWI parameter records laid out by hand (tests/data): QI schema 1
// ends after its band, schema 2 adds the relative-slopes switch; an HWI
// record of schema 1 keeps the threshold it had, schema 2 carries one.
#include "kalvix/model/parameters/hwi_analysis_parameters.h"
#include "kalvix/model/parameters/qi_analysis_parameters.h"
#include "kalvix/testing/hex_file.h"

#include <gtest/gtest.h>

#include <string>

namespace qi_hwi_parameters_reference_test {

using archive_bytes::ReadHexFile;
using archive_bytes::ReadWholeRecord;
using archive_bytes::RecordRead;

std::string DataFile(const std::string& kind, int schema)
{
    return std::string(KALVIX_SOURCE_DIR) + "/kalvix/model/parameters/tests/data/" + kind + "_parameters_schema" +
           std::to_string(schema) + ".hex";
}

TEST(QIParametersReferenceFile, BandInEverySchemaSwitchFromSchemaTwo)
{
    for (int s : {1, 2}) {
        SCOPED_TRACE(s);
        CQIAnalysisParameters parameters;
        parameters.SetRelativeSlopes(5);
        ASSERT_EQ(ReadWholeRecord(ReadHexFile(DataFile("qi", s)), parameters), RecordRead::Whole);
        EXPECT_DOUBLE_EQ(parameters.GetLowTemperature().GetCelsius(), 7.5);
        EXPECT_DOUBLE_EQ(parameters.GetHighTemperature().GetCelsius(), 12.5);
        EXPECT_EQ(parameters.GetRelativeSlopes(), s >= 2 ? 1 : 5);
    }
}

TEST(HWIParametersReferenceFile, ThresholdFromSchemaTwo)
{
    for (int s : {1, 2}) {
        SCOPED_TRACE(s);
        CHWIAnalysisParameters parameters;
        ASSERT_EQ(ReadWholeRecord(ReadHexFile(DataFile("hwi", s)), parameters), RecordRead::Whole);
        EXPECT_DOUBLE_EQ(parameters.GetThresholdTemperature().GetCelsius(),
                         s >= 2 ? 820.5 : CHWIAnalysisParameters::kDefaultThreshold);
    }
}

}  // namespace qi_hwi_parameters_reference_test

// F0 parameter records of schemas 1 to 4 laid out by hand (tests/data): the
// first lethality set carried in the record, its name from schema 2, the set
// count from schema 3 and the selection from schema 4.
#include "kalvix/model/parameters/f0_analysis_parameters.h"
#include "kalvix/testing/hex_file.h"

#include <gtest/gtest.h>

#include <string>

namespace f0_parameters_reference_test {

using archive_bytes::ReadHexFile;
using archive_bytes::ReadWholeRecord;
using archive_bytes::RecordRead;

TEST(F0ParametersReferenceFile, FirstSetComesFromTheRecordInEverySchema)
{
    for (int s : {1, 2, 3, 4}) {
        SCOPED_TRACE(s);
        CF0AnalysisParameters parameters;
        parameters.SetSelectedSet(5);
        ASSERT_EQ(ReadWholeRecord(ReadHexFile(std::string(KALVIX_SOURCE_DIR) +
                                              "/kalvix/model/parameters/tests/data/f0_parameters_schema" +
                                              std::to_string(s) + ".hex"),
                                  parameters),
                  RecordRead::Whole);
        ASSERT_EQ(parameters.GetLethalityParametersCount(), 1);
        EXPECT_DOUBLE_EQ(parameters.GetReferenceTemperature(0).GetCelsius(), 121.1);
        EXPECT_DOUBLE_EQ(parameters.GetZValue(0).GetCelsius(), 10.0);
        EXPECT_EQ(parameters.GetDValue(0).GetMilliseconds(), 90000);
        EXPECT_EQ(parameters.GetLethalityName(0), CString(s >= 2 ? "Steam" : ""));
        EXPECT_EQ(parameters.GetSelectedSet(), 0);
        EXPECT_EQ(parameters.GetAlarmsPerSet(), s >= 4 ? 1 : 0);
    }
}

}  // namespace f0_parameters_reference_test

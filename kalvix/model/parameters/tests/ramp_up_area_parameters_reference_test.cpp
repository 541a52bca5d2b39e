// Ramp-up, rising-temperature and area-under-curve parameter records of
// schema 1 laid out by hand (tests/data): the ramp periods as a counted list
// of millisecond counts, the area's fields in their stored order (base
// temperature, window, then the two switches) which differs from the
// declared one.
#include "kalvix/model/parameters/area_under_curve_analysis_parameters.h"
#include "kalvix/model/parameters/ramp_up_analysis_parameters.h"
#include "kalvix/testing/hex_file.h"

#include <gtest/gtest.h>

#include <string>

namespace ramp_up_area_parameters_reference_test {

using archive_bytes::ReadHexFile;
using archive_bytes::ReadWholeRecord;
using archive_bytes::RecordRead;

std::string DataFile(const std::string& name)
{
    return std::string(KALVIX_SOURCE_DIR) + "/kalvix/model/parameters/tests/data/" + name;
}

TEST(RampUpParametersReferenceFile, StartPeriodsAndNominalCure)
{
    CRampUpAnalysisParameters parameters;
    ASSERT_EQ(ReadWholeRecord(ReadHexFile(DataFile("ramp_up_parameters_schema1.hex")), parameters),
              RecordRead::Whole);
    EXPECT_DOUBLE_EQ(parameters.GetRampStartTemperature().GetCelsius(), 50.0);
    ASSERT_EQ(parameters.GetTimePeriodCount(), 3);
    EXPECT_EQ(parameters.GetTimePeriod(0).GetMilliseconds(), 60000);
    EXPECT_EQ(parameters.GetTimePeriod(1).GetMilliseconds(), 300000);
    EXPECT_EQ(parameters.GetTimePeriod(2).GetMilliseconds(), 600000);
    EXPECT_DOUBLE_EQ(parameters.GetNominalCureTemperature().GetCelsius(), 150.0);
}

TEST(RisingTempParametersReferenceFile, ClassRecordOnly)
{
    CRisingTempAnalysisParameters parameters;
    EXPECT_EQ(ReadWholeRecord(ReadHexFile(DataFile("rising_temp_parameters_schema1.hex")), parameters),
              RecordRead::Whole);
    EXPECT_EQ(parameters.GetAlarmParametersCount(), 0);
}

TEST(AreaUnderCurveParametersReferenceFile, FieldsInStoredOrder)
{
    CAreaUnderCurveAnalysisParameters parameters;
    parameters.UseTimeLimits = 1;
    ASSERT_EQ(ReadWholeRecord(ReadHexFile(DataFile("area_under_curve_parameters_schema1.hex")), parameters),
              RecordRead::Whole);
    EXPECT_DOUBLE_EQ(parameters.BaseTemperature, 45.5);
    EXPECT_EQ(parameters.GetStartTime().GetMilliseconds(), 120000);
    EXPECT_EQ(parameters.GetEndTime().GetMilliseconds(), 900000);
    EXPECT_EQ(parameters.UseBaseTemperature, 1);
    EXPECT_EQ(parameters.UseTimeLimits, 0);
}

}  // namespace ramp_up_area_parameters_reference_test

// The tolerance curve kinds laid out by hand (tests/data): the curve of
// schema 4, then each kind's class record and, from schema 2 of the oven,
// kiln and food kinds, their analysis parameters as an archive object (class
// tag, then the parameters' own record, whose class is then named by
// reference). A record of schema 1 carries no parameters, and neither does
// the furnace or reflow kind.
#include "kalvix/model/curves/cure_schedule.h"
#include "kalvix/model/curves/tolerance_curve_kinds.h"
#include "kalvix/model/parameters/f0_analysis_parameters.h"
#include "kalvix/model/parameters/qi_analysis_parameters.h"
#include "kalvix/model/parameters/vantrel_value_analysis_parameters.h"
#include "kalvix/testing/hex_file.h"

#include <gtest/gtest.h>

#include <string>

namespace tolerance_curve_kinds_reference_test {

using archive_bytes::ReadHexFile;
using archive_bytes::ReadWholeRecord;
using archive_bytes::RecordRead;

const std::string kDataDir = std::string(KALVIX_SOURCE_DIR) + "/kalvix/model/curves/tests/data/";

// Reads a kind's file and checks the curve part it shares with the others.
void ReadKind(const std::string& file, CToleranceCurve& curve)
{
    ASSERT_EQ(ReadWholeRecord(ReadHexFile(kDataDir + file), curve), RecordRead::Whole);
    EXPECT_EQ(curve.GetBuildStatus(), 1);
    EXPECT_EQ(curve.m_nPointCount, 300);
    EXPECT_EQ(curve.GetInterval().GetMilliseconds(), 1500);
    EXPECT_EQ(curve.GetBandCount(), 1);
    EXPECT_EQ(curve.GetCurveKind(), 2);
}

TEST(ToleranceCurveKindsReferenceFile, SchemaOneKindsCarryNoParameters)
{
    COvenToleranceCurve oven;
    ReadKind("oven_tolerance_curve_schema1.hex", oven);
    EXPECT_EQ(oven.GetValueParameters(), nullptr);

    CKilnToleranceCurve kiln;
    ASSERT_NE(kiln.GetQIParameters(), nullptr);
    ReadKind("kiln_tolerance_curve_schema1.hex", kiln);
    EXPECT_EQ(kiln.GetQIParameters(), nullptr);

    CFurnaceToleranceCurve furnace;
    ReadKind("furnace_tolerance_curve_schema1.hex", furnace);
    CReflowToleranceCurve reflow;
    ReadKind("reflow_tolerance_curve_schema1.hex", reflow);
}

TEST(ToleranceCurveKindsReferenceFile, OvenCarriesItsCureValueParameters)
{
    COvenToleranceCurve oven;
    ReadKind("oven_tolerance_curve_schema2.hex", oven);
    const CVantrelValueAnalysisParameters* parameters = oven.GetValueParameters();
    ASSERT_NE(parameters, nullptr);
    ASSERT_EQ(parameters->GetCureScheduleCount(), 1);
    const CCureSchedule* schedule = parameters->GetCureSchedule(0);
    EXPECT_EQ(schedule->GetTime3().GetMilliseconds(), 1200000);
    EXPECT_DOUBLE_EQ(schedule->GetUpperTemperatureLimit().GetCelsius(), 220.0);
    EXPECT_EQ(parameters->GetSelectedCureSchedule(), 0);
    EXPECT_EQ(parameters->GetAlarmsPerSchedule(), 1);
}

TEST(ToleranceCurveKindsReferenceFile, KilnCarriesItsQIBand)
{
    CKilnToleranceCurve kiln;
    ReadKind("kiln_tolerance_curve_schema2.hex", kiln);
    const CQIAnalysisParameters* parameters = kiln.GetQIParameters();
    ASSERT_NE(parameters, nullptr);
    EXPECT_DOUBLE_EQ(parameters->GetLowTemperature().GetCelsius(), 15.0);
    EXPECT_DOUBLE_EQ(parameters->GetHighTemperature().GetCelsius(), 20.0);
    EXPECT_EQ(parameters->GetRelativeSlopes(), 1);
}

TEST(ToleranceCurveKindsReferenceFile, FoodCarriesItsLethalitySet)
{
    CMultiToleranceCurve food;
    ReadKind("multi_tolerance_curve_schema2.hex", food);
    const CF0AnalysisParameters* parameters = food.GetF0Parameters();
    ASSERT_NE(parameters, nullptr);
    ASSERT_EQ(parameters->GetLethalityParametersCount(), 1);
    EXPECT_DOUBLE_EQ(parameters->GetReferenceTemperature(0).GetCelsius(), 121.1);
    EXPECT_DOUBLE_EQ(parameters->GetZValue(0).GetCelsius(), 10.0);
    EXPECT_EQ(parameters->GetDValue(0).GetMilliseconds(), 90000);
    EXPECT_EQ(parameters->GetLethalityName(0), CString("Steam"));
    EXPECT_EQ(parameters->GetAlarmsPerSet(), 1);
}

}  // namespace tolerance_curve_kinds_reference_test

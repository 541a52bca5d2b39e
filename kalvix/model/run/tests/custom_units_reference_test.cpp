// Custom units laid out by hand (tests/data): the axis custom units of
// schema 1, which take the input range of their sensor type, and of schema
// 2, which store it; and a recipe's custom-units record.
#include "kalvix/model/run/records/custom_units.h"
#include "kalvix/testing/hex_file.h"

#include <gtest/gtest.h>

#include <string>

namespace custom_units_reference_test {

using archive_bytes::ReadHexFile;
using archive_bytes::ReadWholeRecord;
using archive_bytes::RecordRead;

std::string DataFile(const std::string& name)
{
    return std::string(KALVIX_SOURCE_DIR) + "/kalvix/model/run/tests/data/" + name;
}

TEST(CustomUnitsReferenceFile, AxisUnitsTakeTheSensorRangeBeforeSchemaTwo)
{
    for (int s : {1, 2}) {
        SCOPED_TRACE(s);
        CAxisCustomUnits units;
        ASSERT_EQ(ReadWholeRecord(ReadHexFile(DataFile("axis_custom_units_schema" + std::to_string(s) + ".hex")), units),
                  RecordRead::Whole);
        EXPECT_EQ(units.SensorType, 5);
        EXPECT_EQ(units.Use, 1);
        EXPECT_EQ(units.Name, CString("Pressure"));
        EXPECT_EQ(units.Unit, CString("bar"));
        EXPECT_DOUBLE_EQ(units.Min, 0.0);
        EXPECT_DOUBLE_EQ(units.Max, 16.0);
        // Sensor type 5 without a record: 0 to 11000.
        EXPECT_DOUBLE_EQ(units.LimitMin, s >= 2 ? 400.0 : 0.0);
        EXPECT_DOUBLE_EQ(units.LimitMax, s >= 2 ? 2000.0 : 11000.0);
    }
}

TEST(CustomUnitsReferenceFile, RecipeCustomUnits)
{
    CCustomUnits units;
    ASSERT_EQ(ReadWholeRecord(ReadHexFile(DataFile("custom_units_schema1.hex")), units), RecordRead::Whole);
    EXPECT_EQ(units.GetUse(), 1);
    EXPECT_EQ(units.GetName(), CString("psi"));
    EXPECT_EQ(units.GetSetting1(), 11);
    EXPECT_EQ(units.GetSetting2(), -12);
    EXPECT_EQ(units.GetSetting3(), 13);
    EXPECT_EQ(units.GetSetting4(), 14);
}

}  // namespace custom_units_reference_test

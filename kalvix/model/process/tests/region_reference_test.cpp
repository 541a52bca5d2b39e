// Slope and reflow regions of schemas 1 and 2 laid out by hand (tests/data):
// the region part under its own class record with its durations, then the
// kind's class record, its temperatures and its slope or time above liquidus
// record; schema 2 adds the slope kind and the minimum peak.
#include "kalvix/model/process/region.h"
#include "kalvix/testing/hex_file.h"

#include <gtest/gtest.h>

#include <string>

namespace region_reference_test {

using archive_bytes::ReadHexFile;
using archive_bytes::ReadWholeRecord;
using archive_bytes::RecordRead;

std::string DataFile(const std::string& kind, int schema)
{
    return std::string(KALVIX_SOURCE_DIR) + "/kalvix/model/process/tests/data/" + kind + "_region_schema" +
           std::to_string(schema) + ".hex";
}

TEST(RegionReferenceFile, SlopeRegionInBothSchemas)
{
    for (int s : {1, 2}) {
        SCOPED_TRACE(s);
        CSlopeRegion region;
        ASSERT_EQ(ReadWholeRecord(ReadHexFile(DataFile("slope", s)), region), RecordRead::Whole);
        EXPECT_EQ(region.GetKind(), 1);
        EXPECT_EQ(region.m_strName, CString("Ramp"));
        EXPECT_EQ(region.m_duration.m_maximum.GetMilliseconds(), 120000);
        EXPECT_EQ(region.m_duration.m_minimum.GetMilliseconds(), 30000);
        EXPECT_EQ(region.GetRegionDuration().GetMilliseconds(), 75000);
        EXPECT_DOUBLE_EQ(region.m_startTemperature.GetCelsius(), 25.0);
        EXPECT_DOUBLE_EQ(region.m_endTemperature.GetCelsius(), 150.0);
        EXPECT_DOUBLE_EQ(region.m_slope.m_dMaximum, 0.003);
        EXPECT_DOUBLE_EQ(region.m_slope.m_dSecond, 0.001);
        EXPECT_DOUBLE_EQ(region.m_slope.m_dSlope, 0.0016);
        EXPECT_EQ(region.m_nSlopeKind, s >= 2 ? 2 : 5);
    }
}

TEST(RegionReferenceFile, ReflowRegionInBothSchemas)
{
    for (int s : {1, 2}) {
        SCOPED_TRACE(s);
        CReflowRegion region;
        ASSERT_EQ(ReadWholeRecord(ReadHexFile(DataFile("reflow", s)), region), RecordRead::Whole);
        EXPECT_EQ(region.GetKind(), 2);
        EXPECT_EQ(region.m_strName, CString("Reflow"));
        EXPECT_EQ(region.GetRegionDuration().GetMilliseconds(), 90000);
        EXPECT_DOUBLE_EQ(region.m_liquidus.GetCelsius(), 217.0);
        EXPECT_DOUBLE_EQ(region.m_maximumPeak.GetCelsius(), 245.0);
        EXPECT_DOUBLE_EQ(region.m_targetPeak.GetCelsius(), 238.0);
        EXPECT_EQ(region.m_timeAboveLiquidus.m_maximum.GetMilliseconds(), 80000);
        EXPECT_EQ(region.m_timeAboveLiquidus.m_minimum.GetMilliseconds(), 35000);
        EXPECT_EQ(region.m_timeAboveLiquidus.m_target.GetMilliseconds(), 60000);
        EXPECT_DOUBLE_EQ(region.m_minimumPeak.GetCelsius(), s >= 2 ? 232.0 : 20.0);
    }
}

}  // namespace region_reference_test

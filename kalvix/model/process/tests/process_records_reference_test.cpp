// The small records the process parts embed, laid out by hand (tests/data)
// for each schema that changed their layout: zone calculations, oven starts,
// probe map entries, oven settings and line speeds.
#include "kalvix/model/process/line_speed.h"
#include "kalvix/model/process/oven_settings.h"
#include "kalvix/model/process/oven_start.h"
#include "kalvix/model/process/probe_map_entry.h"
#include "kalvix/model/process/zone_calculation.h"
#include "kalvix/testing/hex_file.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace process_records_reference_test {

using archive_bytes::ReadHexFile;
using archive_bytes::ReadWholeRecord;
using archive_bytes::RecordRead;

namespace {

// ASSERT_EQ returns only from this helper, not from the test that calls it, so after a failed read
// the caller still runs its own checks on the record as it stands. The streamed file name and the
// caller's SCOPED_TRACE tell which schema went wrong.
void ReadReference(const std::string& file, CObject& record)
{
    const std::string path = std::string(KALVIX_SOURCE_DIR) + "/kalvix/model/process/tests/data/" + file;
    ASSERT_EQ(ReadWholeRecord(ReadHexFile(path), record), RecordRead::Whole) << file;
}

}  // namespace

TEST(ProcessRecordsReferenceFile, ZoneCalculationRangesFollowTheSchema)
{
    using Ranges = std::vector<std::pair<int, int>>;
    // Both ends belong to a range: the single zone 4 of schema 1 comes back as {4, 4}, with first
    // equal to last.
    const std::pair<int, Ranges> cases[] = {
        {1, {{4, 4}}},           // the single zone only
        {2, {{5, 5}, {7, 7}}},   // a listed zone replaces it
        {3, {{1, 3}, {6, 8}}},   // ranges replace both
    };
    for (const auto& [schema, ranges] : cases) {
        SCOPED_TRACE(schema);
        CZoneCalculation zones;
        ReadReference("zone_calculation_schema" + std::to_string(schema) + ".hex", zones);
        EXPECT_EQ(zones.GetCalculationType(), 2);
        EXPECT_EQ(zones.GetLiveRunOption(), 1);
        // The ranges are gathered first and compared as one vector, so a wrong count, order or end
        // fails the same check. GetRange fills its two reference arguments; the index comes last.
        Ranges read;
        for (int i = 0; i < zones.GetRangeCount(); ++i) {
            int first = 0, last = 0;
            zones.GetRange(first, last, i);
            read.emplace_back(first, last);
        }
        EXPECT_EQ(read, ranges);
    }
}

TEST(ProcessRecordsReferenceFile, OvenStartDistanceIsWholeMillimetresInSchemaOne)
{
    for (int schema : {1, 2}) {
        SCOPED_TRACE(schema);
        COvenStart start;
        ReadReference("oven_start_schema" + std::to_string(schema) + ".hex", start);
        EXPECT_EQ(start.GetStartMode(), 5);
        EXPECT_EQ(start.GetStartType(), 1);
        // The reference distances differ only by the fraction: 350.0 from schema 1, 350.5 from
        // schema 2.
        EXPECT_DOUBLE_EQ(start.GetDistance().GetMillimeters(), schema == 1 ? 350.0 : 350.5);
        EXPECT_EQ(start.GetTime().GetMilliseconds(), 42000);
        EXPECT_DOUBLE_EQ(static_cast<double>(start.GetClockTime()), 45010.75);
        EXPECT_DOUBLE_EQ(start.GetTemperature().GetCelsius(), 60.0);
    }
}

TEST(ProcessRecordsReferenceFile, ProbeMapEntryReadsItsChannelAndPosition)
{
    // Schema 1 yields whole positions (10 and 20), schema 3 fractions (10.5 and 20.25). An entry
    // read by itself keeps probe number 0 when its schema holds none; LoadProbeMapEntries is what
    // turns a 0 into position + 1.
    for (int schema : {1, 3}) {
        SCOPED_TRACE(schema);
        CProbeMapEntry entry;
        ReadReference("probe_map_entry_schema" + std::to_string(schema) + ".hex", entry);
        EXPECT_EQ(entry.GetProbeType(), 7);
        EXPECT_EQ(entry.GetLabel(), CString("top"));
        EXPECT_DOUBLE_EQ(entry.GetX().GetMillimeters(), schema == 1 ? 10.0 : 10.5);
        EXPECT_DOUBLE_EQ(entry.GetY().GetMillimeters(), schema == 1 ? 20.0 : 20.25);
        EXPECT_DOUBLE_EQ(entry.GetZ().GetMillimeters(), 1.0);
        EXPECT_EQ(entry.GetCalibration(), nullptr);
        EXPECT_EQ(entry.GetProbeNumber(), schema >= 3 ? 6 : 0);
    }
}

TEST(ProcessRecordsReferenceFile, OvenSettingsTakeTheFlagsTheirSchemaHolds)
{
    for (int schema : {1, 2, 3}) {
        SCOPED_TRACE(schema);
        COvenSettings settings;
        ReadReference("oven_settings_schema" + std::to_string(schema) + ".hex", settings);
        // Fatal, because the zone indexes 0 and 1 used below rest on this count.
        ASSERT_EQ(settings.GetZoneCount(), 2);
        CDegreesC first, second;
        // Starts at -1, which is neither of the expected values 0 and 1, so a call that left it
        // untouched would be noticed.
        int timed = -1;
        ASSERT_TRUE(settings.GetZoneSettings(1, first, second, timed));
        EXPECT_DOUBLE_EQ(first.GetCelsius(), 220.0);
        EXPECT_DOUBLE_EQ(second.GetCelsius(), 225.0);
        EXPECT_EQ(timed, 0);
        // The same three variables are filled again. Zone 0 has other temperatures than zone 1
        // (180 and 185 against 220 and 225), so values left over from the first call cannot pass.
        ASSERT_TRUE(settings.GetZoneSettings(0, first, second, timed));
        EXPECT_DOUBLE_EQ(first.GetCelsius(), 180.0);
        EXPECT_DOUBLE_EQ(second.GetCelsius(), 185.0);
        // Zone 0 carries the timed flag from schema 2 on, while zone 1 reads 0 in all three
        // schemas, which shows that the flags are kept per zone.
        EXPECT_EQ(timed, schema >= 2 ? 1 : 0);
        // Without the heated flags every zone is heated.
        EXPECT_EQ(settings.IsZoneHeated(0), schema >= 3 ? 0 : 1);
        EXPECT_EQ(settings.IsZoneHeated(1), 1);
    }
}

TEST(ProcessRecordsReferenceFile, LineSpeedPositionsAreZeroBeforeSchemaTwo)
{
    for (int schema : {1, 2}) {
        SCOPED_TRACE(schema);
        CLineSpeed speed;
        ReadReference("line_speed_schema" + std::to_string(schema) + ".hex", speed);
        EXPECT_EQ(speed.GetMode(), 1);
        ASSERT_EQ(speed.GetPositionCount(), 2);
        // The count is 2 in both schemas, so a schema 1 record still gives a position to ask for;
        // its value is then 0.0 instead of 1500.0.
        EXPECT_DOUBLE_EQ(speed.GetPosition(1).GetMillimeters(), schema >= 2 ? 1500.0 : 0.0);
        ASSERT_EQ(speed.GetSpeedCount(), 2);
        EXPECT_DOUBLE_EQ(speed.GetSpeed(0), 0.02);
        EXPECT_DOUBLE_EQ(speed.GetSpeed(1), 0.025);
    }
}

}  // namespace process_records_reference_test

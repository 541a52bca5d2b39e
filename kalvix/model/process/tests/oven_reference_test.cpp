// Oven and zone records laid out by hand (tests/data): the zone records of
// every schema that changed their layout on their own, and ovens of old and
// current schemas with their zone streams in a compound file, read through
// the real readers with the repairs each schema asks for.
#include "kalvix/model/process/oven.h"
#include "kalvix/testing/hex_file.h"

#include <gtest/gtest.h>

#include <string>

namespace oven_reference_test {

using archive_bytes::ReadHexFile;
using archive_bytes::ReadWholeRecord;
using archive_bytes::RecordRead;

namespace {

const std::string kDataDir = std::string(KALVIX_SOURCE_DIR) + "/kalvix/model/process/tests/data/";

std::string ZoneFile(int index, int schema)
{
    return kDataDir + "zone" + std::to_string(index) + "_schema" + std::to_string(schema) + ".hex";
}

// Zone i of the reference oven as a record of the schema holds it.
void ExpectZone(const CZone& zone, int i, int s)
{
    const CZone fresh;
    EXPECT_EQ(zone.GetName(), CString(i == 0 ? "Z1" : "Z2"));
    EXPECT_DOUBLE_EQ(zone.GetLength().GetMillimeters(), i == 0 ? 1500.0 : 2500.0);
    EXPECT_DOUBLE_EQ(zone.GetStartPosition().GetMillimeters(), i == 0 ? 0.0 : 1500.0);
    EXPECT_EQ(zone.IsHeated(), s >= 3 ? (i == 0 ? 1 : 0) : fresh.IsHeated());
    EXPECT_DOUBLE_EQ(zone.GetFirstTemperature().GetCelsius(),
                     s >= 3 ? 220.0 + i : fresh.GetFirstTemperature().GetCelsius());
    EXPECT_DOUBLE_EQ(zone.GetSecondTemperature().GetCelsius(),
                     s >= 3 ? 225.0 + i : fresh.GetSecondTemperature().GetCelsius());
    EXPECT_EQ(zone.IsTimedZone(), s >= 5 ? i : 0);
    EXPECT_EQ(zone.GetDuration().GetMilliseconds(), s >= 6 ? 30000 : fresh.GetDuration().GetMilliseconds());
    EXPECT_EQ(zone.GetStartTime().GetMilliseconds(), s >= 6 ? 30000 * i : fresh.GetStartTime().GetMilliseconds());
}

}  // namespace

TEST(OvenReferenceFile, ZoneRecordsOfEverySchemaReadEveryField)
{
    for (int s : {1, 3, 4, 6}) {
        for (int i : {0, 1}) {
            SCOPED_TRACE(ZoneFile(i, s));
            CZone zone;
            ASSERT_EQ(ReadWholeRecord(ReadHexFile(ZoneFile(i, s)), zone), RecordRead::Whole);
            ExpectZone(zone, i, s);
            EXPECT_EQ(zone.IsInsideOven(), 1);
        }
    }
}

TEST(OvenReferenceFile, OvensReadTheirZonesWithTheRepairsOfTheirSchema)
{
    struct Case {
        int schema;
        int zoneSchema;
        int zones;   // after the repairs
        int first;   // index of the first stored zone
    };
    const Case cases[] = {
        {1, 1, 2, 0},   // the first and the last zone are outside the oven
        {4, 4, 4, 1},   // entry and exit pseudo-zones are added
        {9, 6, 2, 0},
    };
    model_a::ScratchDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.schema);
        const std::string path = dir.File("oven" + std::to_string(c.schema) + ".ovn");
        archive_bytes::WriteReferenceStorage(
            path, {{"Record/ClassData", kDataDir + "oven_schema" + std::to_string(c.schema) + ".hex"},
                   {"Record/Zones/Zone0", ZoneFile(0, c.zoneSchema)},
                   {"Record/Zones/Zone1", ZoneFile(1, c.zoneSchema)}});
        COven oven;
        ASSERT_TRUE(model_a::LoadChild(path, oven));
        const COven fresh;
        EXPECT_EQ(oven.GetManufacturer(), CString("Heller"));
        EXPECT_EQ(oven.GetType(), CString("1809"));
        EXPECT_EQ(oven.GetComments(), CString("lab"));
        // The stored length is the sum of the zones.
        EXPECT_DOUBLE_EQ(oven.GetStoredLength().GetMillimeters(), 4000.0);
        ASSERT_EQ(oven.GetZoneCount(), c.zones);
        ExpectZone(*oven.GetZone(c.first), 0, c.zoneSchema);
        ExpectZone(*oven.GetZone(c.first + 1), 1, c.zoneSchema);
        if (c.schema <= 2) {
            EXPECT_EQ(oven.GetZone(0)->IsInsideOven(), 0);
            EXPECT_EQ(oven.GetZone(1)->IsInsideOven(), 0);
        } else if (c.schema <= 5) {
            EXPECT_EQ(oven.GetZone(0)->IsInsideOven(), 0);
            EXPECT_EQ(oven.GetZone(3)->IsInsideOven(), 0);
            EXPECT_DOUBLE_EQ(oven.GetZone(3)->GetStartPosition().GetMillimeters(), 4000.0);
        }
        EXPECT_EQ(oven.IsReadOnlyAccepted(), 1);
        EXPECT_EQ(oven.IsPasswordProtected(), c.schema >= 3);
        if (c.schema >= 3) {
            EXPECT_TRUE(oven.CheckPassword(CString("ovpw")));
        }
        EXPECT_EQ(oven.GetFilePath(), c.schema >= 4 ? CString("C:\\Ovens\\o.ovn") : fresh.GetFilePath());
        EXPECT_EQ(oven.GetSpare(), c.schema >= 5 ? 7 : fresh.GetSpare());
        EXPECT_EQ(oven.GetOvenTypeCode(), c.schema >= 7 ? 3 : 0);
        EXPECT_DOUBLE_EQ(oven.GetScale(), c.schema >= 8 ? 2.0 : fresh.GetScale());
        EXPECT_EQ(oven.GetCount(), c.schema >= 8 ? 10 : fresh.GetCount());
    }
}

}  // namespace oven_reference_test

/*
 * Checks ovens, their zones and their mimics, both edited in memory and loaded from compound
 * files. ZoneRecord, OvenRecord and MimicRecord build raw records for a chosen schema,
 * WriteOvenTree lays them out as an oven file, and LoadChild reads that file so the repairs for
 * older schemas can be seen. The in-memory tests mostly start from CreateZones, which puts an
 * entry at index 0 and an exit at the last index, so inner zones begin at 1. Start positions and
 * times derive from the zones before them, which is why several tests call
 * RecalculateZonePositions after changing a zone.
 */
#include "kalvix/model/process/oven.h"

#include "kalvix/foundation/string_table.h"
#include "kalvix/model/process/mimic.h"
#include "kalvix/model/process/oven_settings.h"
#include "kalvix/storage/bitmap_file.h"
#include "kalvix/storage/ptstg_storage.h"
#include "kalvix/testing/model_a_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace oven_test {

using namespace model_a;

namespace {

CMillimeters Mm(double v)
{
    return CMillimeters(v, kLengthMillimeters);
}

// Heated flags of the inner zones of an oven with entry and exit.
COven OvenWithHeated(std::initializer_list<int> heated)
{
    COven oven;
    // Two more than the flags, for entry and exit. Three flags give five zones, with the flags on
    // zones 1 to 3.
    oven.CreateZones(static_cast<int>(heated.size()) + 2);
    int i = 1;
    for (int flag : heated)
        oven.SetZoneHeated(i++, flag);
    return oven;
}

// Builds a zone record by appending what each schema added, in stored order. The conditions build
// on each other: schema 4 gets the heated flag, both temperatures and one more value, but no timed
// flag and no times.
ArchiveBytes ZoneRecord(int schema, const char* name, double length, double start)
{
    ArchiveBytes b;
    b.Class("CZone", schema).Str(name);
    // Schema 1 holds whole millimetres, so a fraction passed in would be cut off.
    if (schema == 1)
        b.I32(static_cast<int>(length)).I32(static_cast<int>(start));
    else
        b.F64(length).F64(start);
    if (schema >= 3)
        b.I32(1).F64(200.0).F64(210.0);
    if (schema >= 4)
        b.I32(1);
    if (schema >= 5)
        b.I32(0);
    // Duration first, then start time, both in milliseconds.
    if (schema >= 6)
        b.I64(60000).I64(0);
    return b;
}

// An oven record of the schema with z zones and k mimics announced.
ArchiveBytes OvenRecord(int schema, int z, int k, int typeCode = 0)
{
    // The counts z and k are only announced here. The members are written separately, so a test
    // can make the two disagree.
    ArchiveBytes b;
    b.Class("COven", schema).Str("Maker").Str("Model").Str("");
    if (schema == 1)
        b.I32(3000);
    else
        b.F64(3000.0);
    b.I32(z).I32(k).I32(0);
    // The password, left empty for an unprotected oven.
    if (schema >= 3)
        b.Str("");
    if (schema >= 4)
        b.Str("C:\\ovens\\a.ovn");
    if (schema >= 5)
        b.I32(0);
    // Below schema 7 the typeCode argument has no effect, as the record has no place for it.
    if (schema >= 7)
        b.I32(typeCode);
    // Scale and count, here 1.0 and 1.
    if (schema >= 8)
        b.F64(1.0).I32(1);
    if (schema >= 9)
        b.I32(0);
    return b;
}

ArchiveBytes MimicRecord(int schema, double position)
{
    ArchiveBytes b;
    b.Class("CMimic", schema);
    // A leading value that the reader has to skip. It is unlike the other numbers, so reading it
    // as the position would show.
    if (schema <= 2)
        b.I32(77);
    if (schema == 1)
        b.I32(static_cast<int>(position));
    else
        b.F64(position);
    // Time 5000 comes first and placement 2 last.
    b.I64(5000).I32(0).I32(2);
    return b;
}

// Writes an oven file tree: "Oven"\"ClassData", zones and mimics.
void WriteOvenTree(const std::string& file, const Bytes& oven, const std::vector<Bytes>& zones,
                   const std::vector<Bytes>& mimics)
{
    // Returns nothing because the fatal assertions of GoogleTest need a void function.
    CStructuredStorage root(file.c_str(), CStructuredStorage::modeCreate);
    CStructuredStorage record("Oven", &root);
    ASSERT_TRUE(WriteStream(record, "ClassData", oven));
    // With no zones the sub-storage is not created at all, and the same goes for mimics below.
    if (!zones.empty()) {
        CStructuredStorage zoneStorage("Zones", &record);
        for (std::size_t i = 0; i < zones.size(); ++i)
            ASSERT_TRUE(WriteStream(zoneStorage, ("Zone" + std::to_string(i)).c_str(), zones[i]));
    }
    if (!mimics.empty()) {
        CStructuredStorage mimicStorage("Mimics", &record);
        for (std::size_t i = 0; i < mimics.size(); ++i) {
            // Each mimic gets a storage of its own with a ClassData stream inside, whereas a zone
            // is a single stream.
            CStructuredStorage member(("Mimic" + std::to_string(i)).c_str(), &mimicStorage);
            ASSERT_TRUE(WriteStream(member, "ClassData", mimics[i]));
        }
    }
    ASSERT_TRUE(root.Close());
}

COven FullOven()
{
    COven oven;
    oven.SetManufacturer(CString("Maker"));
    oven.SetType(CString("R9"));
    oven.SetOvenTypeCode(5);
    // Entry, two inner zones and exit, so indexes 1 and 2 below are the inner ones.
    oven.CreateZones(4);
    oven.GetZone(1)->SetFirstTemperature(CDegreesC(180.0, kUnitCelsius));
    oven.GetZone(2)->SetTimedZone(1);
    // Has to follow the timed flag, since a timed zone adds no length to the positions after it.
    oven.RecalculateZonePositions();
    // Copies the length worked out from the zones into the stored length, so that both agree when
    // the oven is saved.
    oven.SetLength(oven.GetLength());
    CMimic fan;
    fan.SetPosition(Mm(750.0));
    fan.SetName(CString("Fan"));
    fan.SetSource(CString("library"));
    HDIB picture = MakePicture(8, 8, 30);
    // Hands the picture over to the mimic; it is not freed here.
    fan.m_picture.SetBitmap(picture);
    oven.AddMimic(fan);
    oven.SetPassword(CString("pw"));
    oven.SetScale(2.5);
    oven.SetCount(3);
    return oven;
}

}  // namespace

TEST(Oven, CreateZonesGivesEntryInnerZonesAndExit)
{
    // Supplies the zone name pattern, so the expected names do not depend on a language pack.
    CScopedStringTable texts({{33043, "Zone %d"}});
    COven oven;
    oven.CreateZones(5);
    oven.RecalculateZonePositions();
    const double lengths[] = {0, 1000, 1000, 1000, 0};
    // Each start is the sum of the lengths before it: zone 3 begins at 0 + 1000 + 1000 = 2000 and
    // the exit at 3000.
    const double starts[] = {0, 0, 1000, 2000, 3000};
    const int inside[] = {0, 1, 1, 1, 0};
    ASSERT_EQ(oven.GetZoneCount(), 5);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(oven.GetZone(i)->GetName(), CString(("Zone " + std::to_string(i)).c_str()));
        EXPECT_DOUBLE_EQ(oven.GetZone(i)->GetLength().GetMillimeters(), lengths[i]);
        EXPECT_DOUBLE_EQ(oven.GetZone(i)->GetStartPosition().GetMillimeters(), starts[i]);
        EXPECT_EQ(oven.GetZone(i)->IsInsideOven(), inside[i]);
    }
    EXPECT_DOUBLE_EQ(oven.GetLength().GetMillimeters(), 3000.0);
    // With these arguments entry and exit are left out, which leaves 3 of the 5 zones.
    EXPECT_EQ(oven.GetZoneCount(0, 1), 3);
    EXPECT_EQ(oven.GetHeatedZoneCount(), 3);
    EXPECT_DOUBLE_EQ(oven.GetOverallLength(1, 1).GetMillimeters(), 3000.0);
}

TEST(Oven, TimedZoneAddsItsDurationButNotItsLength)
{
    COven oven;
    oven.CreateZones(5);
    oven.GetZone(2)->SetTimedZone(1);
    oven.GetZone(1)->SetDuration(CMilliseconds(30000));
    oven.GetZone(2)->SetDuration(CMilliseconds(45000));
    oven.RecalculateZonePositions();
    // Only zone 1 adds length: zone 2 is timed, so zone 3 starts at 1000 and not at 2000.
    EXPECT_DOUBLE_EQ(oven.GetZone(3)->GetStartPosition().GetMillimeters(), 1000.0);
    EXPECT_EQ(oven.GetZone(3)->GetStartTime().GetMilliseconds(), 75000);
    // Zone 3 starts at 30000 + 45000 = 75000, and its default duration of 60000 brings the exit to
    // 135000.
    EXPECT_EQ(oven.GetZone(4)->GetStartTime().GetMilliseconds(), 135000);
    EXPECT_DOUBLE_EQ(oven.GetZonesLength(0, 0).GetMillimeters(), 2000.0);
    // Of the three inner zones the timed one is not counted, as its length is not in the 2000
    // above.
    EXPECT_EQ(oven.GetZoneCount(0, 0), 2);
    EXPECT_EQ(oven.GetTimedZoneCount(), 1);
    // The entry zone keeps its own start values.
    oven.GetZone(0)->SetStartTime(CMilliseconds(-5));
    oven.RecalculateZonePositions();
    EXPECT_EQ(oven.GetZone(0)->GetStartTime().GetMilliseconds(), -5);
}

TEST(Oven, CanToggleZoneHeatedKeepsOneRunOfHeatedZones)
{
    struct Case {
        std::vector<int> heated;
        int zone;   // inner zone index
        int expected;
    } cases[] = {
        {{1, 0, 1}, 2, 1},        // all heated afterwards
        {{1, 0, 1}, 1, 1},        // 0 0 1: one run
        {{1, 1, 1}, 2, 0},        // 1 0 1: broken run
        {{0, 1, 0}, 2, 0},        // nothing heated
        {{1, 1, 0, 0}, 4, 0},     // 1 1 0 1
        {{0, 1, 1, 0}, 4, 1},     // 0 1 1 1
        {{1, 0, 1, 0, 1}, 4, 0},  // 1 0 1 1 1: two runs
        {{1, 0, 1, 0, 1}, 2, 0},  // 1 1 1 0 1
    };
    // A toggle is allowed if the heated zones afterwards form one unbroken run with at least one
    // zone in it.
    for (const Case& c : cases) {
        COven oven;
        oven.CreateZones(static_cast<int>(c.heated.size()) + 2);
        for (std::size_t i = 0; i < c.heated.size(); ++i)
            oven.SetZoneHeated(static_cast<int>(i) + 1, c.heated[i]);
        EXPECT_EQ(oven.CanToggleZoneHeated(c.zone), c.expected) << "zone " << c.zone;
        // The question may not change the oven: a method that tried the toggle out has to restore
        // the flag.
        for (std::size_t i = 0; i < c.heated.size(); ++i)
            EXPECT_EQ(oven.IsZoneHeated(static_cast<int>(i) + 1), c.heated[i]);
    }
}

TEST(Oven, IndexChecksAndHeatedZoneNavigation)
{
    // Seven zones: entry 0, heated zones 2, 4 and 5, unheated zones 1 and 3, and exit 6.
    COven oven = OvenWithHeated({0, 1, 0, 1, 1});
    const int n = oven.GetZoneCount();
    EXPECT_EQ(oven.GetZone(-1), nullptr);
    EXPECT_EQ(oven.GetZone(n), nullptr);
    // An index past the end reads as heated, unlike the other lookups here, which report failure.
    EXPECT_EQ(oven.IsZoneHeated(n), 1);
    // Start at 1 so that the check sees the output being cleared on failure.
    double first = 1, second = 1;
    EXPECT_EQ(oven.GetZoneSetTemperatures(n, first, second), 0);
    EXPECT_EQ(first, 0.0);
    EXPECT_EQ(oven.InsertZone(n, CZone()), 0);
    EXPECT_EQ(oven.RemoveZone(-1), 0);

    // Heated zones are numbered from 0 in oven order: zone 2 is 0, zone 4 is 1 and zone 5 is 2. An
    // unheated zone gives -1.
    EXPECT_EQ(oven.GetHeatedZoneNumber(1), -1);
    EXPECT_EQ(oven.GetHeatedZoneNumber(2), 0);
    EXPECT_EQ(oven.GetHeatedZoneNumber(5), 2);
    EXPECT_EQ(oven.GetHeatedZoneNumber(0), 2);   // the entry counts all heated zones
    // The reverse lookup, from heated number to zone index. Number 3 does not exist with three
    // heated zones.
    EXPECT_EQ(oven.GetHeatedZoneIndex(1), 4);
    EXPECT_EQ(oven.GetHeatedZoneIndex(3), -1);
    int index = 0;
    EXPECT_EQ(oven.FindFirstHeatedZone(index), 1);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(oven.FindLastHeatedZone(index), 1);
    EXPECT_EQ(index, 5);
    // The search begins after the given zone and skips unheated ones, so from 2 it passes 3 and
    // lands on 4.
    EXPECT_EQ(oven.FindNextHeatedZone(2, index), 1);
    EXPECT_EQ(index, 4);
    EXPECT_EQ(oven.FindNextHeatedZone(5, index), 0);
    EXPECT_EQ(oven.FindPreviousHeatedZone(4, index), 1);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(oven.FindPreviousHeatedZone(2, index), 0);
    // A failed search sets the index to -1 and does not leave the earlier result in it.
    EXPECT_EQ(index, -1);
    // Only zone 1 lies before the first heated zone, which gives its 1000 mm.
    EXPECT_DOUBLE_EQ(oven.GetUnheatedLeadLength().GetMillimeters(), 1000.0);
    EXPECT_FALSE(oven.IsLastInnerZoneUnheated());

    COven none;
    EXPECT_EQ(none.FindFirstHeatedZone(index), 0);
    EXPECT_EQ(index, -1);
    // An oven without zones has no exit to insert before, so the call leaves it empty.
    none.InsertNewZone(-1, 33043, 500.0, 1000);
    EXPECT_EQ(none.GetZoneCount(), 0);
}

TEST(Oven, ZoneGroupsAndLabels)
{
    CScopedStringTable texts({{33043, "Zone %d"}, {34117, "Z%d"}});
    COven oven = OvenWithHeated({1, 1, 1, 0, 1});
    // Zone 4, named cool, is unheated and gets no group. The small b of zone 5 tests that names
    // are grouped without regard to case.
    const char* names[] = {"", "Top 1", "Top 2", "Bot 1", "cool", "bot 2", ""};
    for (int i = 0; i < oven.GetZoneCount(); ++i)
        oven.GetZone(i)->SetName(CString(names[i]));
    std::vector<COvenZoneGroup> groups;
    oven.BuildZoneGroups(groups, CString("All"));
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].m_strName, CString("To"));
    EXPECT_EQ(groups[0].m_nFirst, 1);
    EXPECT_EQ(groups[0].m_nLast, 2);
    EXPECT_EQ(groups[1].m_strName, CString("Bo"));
    // Group ranges count heated zones from 1 and are not zone indexes. Zones 3 and 5 are the third
    // and fourth heated ones, hence 3 to 4.
    EXPECT_EQ(groups[1].m_nFirst, 3);
    EXPECT_EQ(groups[1].m_nLast, 4);
    // The group for the whole oven comes last, under the name passed in, and covers all four
    // heated zones.
    EXPECT_EQ(groups[2].m_strName, CString("All"));
    EXPECT_EQ(groups[2].m_nLast, 4);

    CString name;
    EXPECT_EQ(FindZoneGroupName(&groups, 3, 4, name), 1);
    EXPECT_EQ(name, CString("Bo"));
    int first = 0, last = 0;
    // Finding a group by name ignores case too.
    EXPECT_EQ(FindZoneGroupRange(&groups, CString("bO"), first, last), 1);
    EXPECT_EQ(first, 3);
    EXPECT_EQ(FindZoneGroupRange(&groups, CString(), first, last), 0);
    EXPECT_EQ(FindZoneGroupName(nullptr, 1, 1, name), 0);

    CString label;
    // Label indexes count inner zones from 0, so 0 to 2 names zones 1 to 3 as a range.
    oven.GetZoneLabel(label, 0, 1, 0, 2);
    EXPECT_EQ(label, CString("Zone 1-Zone 3"));
    oven.GetZoneLabel(label, 1, 0, 1);
    EXPECT_EQ(label, CString("Top 2"));
    // The last argument chooses between the zone's own name, as above, and the short numbered
    // form.
    oven.GetZoneLabel(label, 1, 0, 0);
    EXPECT_EQ(label, CString("Z2"));
    oven.GetZoneLabel(label, 3, 0, 0);   // zone 4 is not heated
    EXPECT_EQ(label, CString());

    // Without heated zones there are still two groups: the first runs from 1 to 1 and the group
    // for the whole oven ends at 0.
    COven cold = OvenWithHeated({0, 0});
    cold.BuildZoneGroups(groups, CString("All"));
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].m_nFirst, 1);
    EXPECT_EQ(groups[0].m_nLast, 1);
    EXPECT_EQ(groups[1].m_nLast, 0);
}

TEST(Oven, RecipeTypeDecidesTheOvenType)
{
    struct Case {
        // Recipe types 10, 9 and 16 force an oven type whatever was set before. Recipe type 3
        // turns 7 into 0 but leaves 0 and 12 alone.
        int recipeType, before, after;
    } cases[] = {{10, 0, 4}, {9, 0, 1}, {16, 3, 10}, {3, 7, 0}, {3, 0, 0}, {3, 12, 12}};
    for (const Case& c : cases) {
        COven oven;
        oven.SetOvenTypeCode(c.before);
        oven.ApplyZoneSettings(4, {0, 0, 1, 0}, c.recipeType);
        EXPECT_EQ(oven.GetOvenTypeCode(), c.after) << c.recipeType << " " << c.before;
        EXPECT_EQ(oven.GetZoneCount(), 4);
        EXPECT_EQ(oven.GetZone(2)->IsTimedZone(), 1);
        // Both inner zones count towards the stored length, 2 times 1000, although zone 2 is
        // timed.
        EXPECT_DOUBLE_EQ(oven.GetStoredLength().GetMillimeters(), 2000.0);
    }
}

// Every oven-type list (process dialogs, wizards) names the types from the
// English pack: each family must see a real, distinct name for every code.
TEST(Oven, EveryOvenTypeHasItsOwnNameInTheEnglishPack)
{
    std::ifstream in(std::string(KALVIX_SOURCE_DIR) + "/langpack/en/strings.tsv", std::ios::binary);
    ASSERT_TRUE(in.good());
    std::stringstream content;
    content << in.rdbuf();
    CStringTable::Texts texts;
    ASSERT_TRUE(CStringTable::ParseTsv(content.str(), texts));
    for (int family : {2, 3, 4, 5, 6, 10}) {
        // Cleared for each family, because names have to be distinct within a family but may
        // repeat across families.
        std::set<std::string> seen;
        for (int type = 0; type <= 10; ++type) {
            const auto found = texts.find(OvenTypeNameId(type, family));
            ASSERT_NE(found, texts.end()) << family << " " << type;
            const std::string& name = found->second;
            EXPECT_FALSE(name.empty()) << family << " " << type;
            EXPECT_EQ(name.find("mode"), std::string::npos) << family << " " << type << ": " << name;
            EXPECT_TRUE(seen.insert(name).second) << family << " " << type << ": " << name;
        }
    }
    // Codes past 10 have no name, and the text id is then 0.
    EXPECT_EQ(OvenTypeNameId(11, 2), 0u);
}

TEST(Oven, SchemaFourGetsEntryAndExitAroundItsZones)
{
    ScratchDir dir;
    // The record announces 3000 mm, while its two zones add up to 2000 mm.
    WriteOvenTree(dir.File("4.ovn"), OvenRecord(4, 2, 0).bytes,
                  {ZoneRecord(4, "A", 1200, 0).bytes, ZoneRecord(4, "B", 800, 1200).bytes}, {});
    COven oven;
    ASSERT_TRUE(LoadChild(dir.File("4.ovn"), oven, "Oven"));
    ASSERT_EQ(oven.GetZoneCount(), 4);
    EXPECT_EQ(oven.GetZone(0)->IsInsideOven(), 0);
    EXPECT_EQ(oven.GetZone(3)->IsInsideOven(), 0);
    // The added entry moves the stored zones up by one: A goes from index 0 to 1 and B from 1 to
    // 2.
    EXPECT_EQ(oven.GetZone(1)->GetName(), CString("A"));
    EXPECT_EQ(oven.GetZone(2)->IsTimedZone(), 0);
    EXPECT_DOUBLE_EQ(oven.GetZone(2)->GetFirstTemperature().GetCelsius(), 200.0);
    EXPECT_DOUBLE_EQ(oven.GetLength().GetMillimeters(), 2000.0);
    // The added exit starts where B ends, at 1200 + 800.
    EXPECT_DOUBLE_EQ(oven.GetZone(3)->GetStartPosition().GetMillimeters(), 2000.0);
    EXPECT_EQ(oven.GetFilePath(), CString("C:\\ovens\\a.ovn"));
    EXPECT_EQ(oven.GetOvenTypeCode(), 0);

    // Schema 1 lengths are whole millimetres; the outer zones are marked.
    WriteOvenTree(dir.File("1.ovn"), OvenRecord(1, 3, 0).bytes,
                  {ZoneRecord(1, "in", 0, 0).bytes, ZoneRecord(1, "Z", 900, 0).bytes,
                   ZoneRecord(1, "out", 0, 900).bytes},
                  {});
    COven first;
    ASSERT_TRUE(LoadChild(dir.File("1.ovn"), first, "Oven"));
    // No zones are added here: the record already holds its outer zones and they only need
    // marking.
    ASSERT_EQ(first.GetZoneCount(), 3);
    EXPECT_EQ(first.GetZone(0)->IsInsideOven(), 0);
    EXPECT_EQ(first.GetZone(1)->IsInsideOven(), 1);
    EXPECT_EQ(first.GetZone(2)->IsInsideOven(), 0);
    // Worked out from the zones again, since the record itself says 3000.
    EXPECT_DOUBLE_EQ(first.GetStoredLength().GetMillimeters(), 900.0);
}

TEST(Oven, MimicsOfOlderOvensAreDroppedAndTypeCodesClamped)
{
    ScratchDir dir;
    const Bytes mimic = MimicRecord(2, 300.0).bytes;
    // Both files store the same mimic and announce it. The oven's schema alone decides whether it
    // is kept, with 8 as the first that does.
    for (int schema : {7, 8}) {
        WriteOvenTree(dir.File("m.ovn"), OvenRecord(schema, 0, 1, 3).bytes, {}, {mimic});
        COven oven;
        ASSERT_TRUE(LoadChild(dir.File("m.ovn"), oven, "Oven"));
        EXPECT_EQ(oven.GetMimicCount(), schema == 7 ? 0 : 1) << schema;
        EXPECT_EQ(oven.GetOvenTypeCode(), 3);
    }
    for (int code : {11, 40, -3}) {
        WriteOvenTree(dir.File("t.ovn"), OvenRecord(9, 0, 0, code).bytes, {}, {});
        COven oven;
        // Set beforehand so that a code out of range is seen to become 0 and not to keep the old
        // value.
        oven.SetOvenTypeCode(6);
        ASSERT_TRUE(LoadChild(dir.File("t.ovn"), oven, "Oven"));
        EXPECT_EQ(oven.GetOvenTypeCode(), 0) << code;
    }
}

TEST(Oven, MissingZoneMemberGetsDefaultsNotItsNeighbours)
{
    ScratchDir dir;
    // The second zone is an empty record although three zones are announced.
    WriteOvenTree(dir.File("g.ovn"), OvenRecord(9, 3, 0).bytes,
                  {ZoneRecord(6, "first", 500, 0).bytes, {}, ZoneRecord(6, "third", 700, 500).bytes}, {});
    COven oven;
    ASSERT_TRUE(LoadChild(dir.File("g.ovn"), oven, "Oven"));
    ASSERT_EQ(oven.GetZoneCount(), 3);
    // Keeps its place with default values, so the third zone stays at index 2.
    EXPECT_EQ(oven.GetZone(1)->GetName(), CString());
    EXPECT_DOUBLE_EQ(oven.GetZone(1)->GetLength().GetMillimeters(), 0.0);
    EXPECT_EQ(oven.GetZone(2)->GetName(), CString("third"));
}

TEST(Oven, ImpossibleCountsFailTheLoad)
{
    ScratchDir dir;
    // A negative zone count, a negative mimic count and a count of about a billion zones. Each
    // must make the load fail, not be taken as a size.
    for (auto counts : {std::pair{-1, 0}, std::pair{0, -5}, std::pair{0x40000000, 0}}) {
        WriteOvenTree(dir.File("c.ovn"), OvenRecord(9, counts.first, counts.second).bytes, {}, {});
        COven oven;
        EXPECT_FALSE(LoadChild(dir.File("c.ovn"), oven, "Oven")) << counts.first << " " << counts.second;
    }
}

TEST(Oven, RoundTripStoresTheSameBytesAgainAndPartialMaskStaysAligned)
{
    ScratchDir dir;
    COven oven = FullOven();
    ASSERT_TRUE(StoreChild(dir.File("a.ovn"), oven, "Oven"));
    COven loaded;
    ASSERT_TRUE(LoadChild(dir.File("a.ovn"), loaded, "Oven"));
    EXPECT_TRUE(loaded.IsEqual(oven));
    ASSERT_EQ(loaded.GetMimicCount(), 1);
    EXPECT_EQ(loaded.GetMimic(0)->GetName(), CString("Fan"));
    // Compared on its own, because mimic equality ignores the picture.
    EXPECT_EQ(PixelsOf(loaded.GetMimic(0)->m_picture.GetBitmap()), PixelsOf(oven.GetMimic(0)->m_picture.GetBitmap()));
    ASSERT_TRUE(StoreChild(dir.File("b.ovn"), loaded, "Oven"));
    // Storing what was loaded must give the same streams with the same bytes, which also covers
    // fields that IsEqual might not look at.
    EXPECT_EQ(DumpFile(dir.File("a.ovn")), DumpFile(dir.File("b.ovn")));

    COven partial;
    partial.SetLoadMask(2);   // mimics only
    ASSERT_TRUE(LoadChild(dir.File("a.ovn"), partial, "Oven"));
    // The file holds four zones, but the mask skips them and they are not counted either.
    EXPECT_EQ(partial.GetZoneCount(), 0);
    EXPECT_EQ(partial.GetMimicCount(), 1);
    // Type code, scale, count and password follow the zone count in the record, so right values
    // here show that skipping the zones did not move the read position.
    EXPECT_EQ(partial.GetOvenTypeCode(), 5);
    EXPECT_DOUBLE_EQ(partial.GetScale(), 2.5);
    EXPECT_EQ(partial.GetCount(), 3);
    EXPECT_EQ(partial.CheckPassword(CString("pw")), 1);
}

TEST(Oven, LegacyPlainPasswordIsCheckedExactlyAndStoredAsHash)
{
    ScratchDir dir;
    ArchiveBytes record;
    // A schema 5 record written out by hand, because OvenRecord always leaves the password empty.
    record.Class("COven", 5).Str("M").Str("T").Str("").F64(0).I32(0).I32(0).I32(0).Str("letmein").Str("").I32(0);
    WriteOvenTree(dir.File("p.ovn"), record.bytes, {}, {});
    COven oven;
    ASSERT_TRUE(LoadChild(dir.File("p.ovn"), oven, "Oven"));
    EXPECT_TRUE(oven.IsPasswordProtected());
    EXPECT_EQ(oven.CheckPassword(CString("letmein")), 1);
    // Neither another case nor a mere beginning of the password may pass.
    EXPECT_EQ(oven.CheckPassword(CString("LETMEIN")), 0);
    EXPECT_EQ(oven.CheckPassword(CString("letme")), 0);

    oven.SetUnlocked(1);
    ASSERT_TRUE(StoreChild(dir.File("q.ovn"), oven, "Oven"));
    // Storing also replaces the plain password held in memory, not only the one in the file.
    EXPECT_NE(oven.GetPassword(), CString("letmein"));
    const Bytes stored = DumpFile(dir.File("q.ovn")).at("Oven\\ClassData");
    // Searches the raw bytes, so the plain text would be found in whichever field it ended up.
    EXPECT_EQ(std::string(stored.begin(), stored.end()).find("letmein"), std::string::npos);
    COven reloaded;
    ASSERT_TRUE(LoadChild(dir.File("q.ovn"), reloaded, "Oven"));
    // The unlocked state lasts for the session only: it was set before storing and is gone after
    // loading.
    EXPECT_EQ(reloaded.IsUnlocked(), 0);
    EXPECT_EQ(reloaded.CheckPassword(CString("letmein")), 1);
    // The stored hash has to stay as strict about case as the plain password was.
    EXPECT_EQ(reloaded.CheckPassword(CString("Letmein")), 0);
}

TEST(Mimic, SchemaOneReadsWholeMillimetresAndHasNoPicture)
{
    ScratchDir dir;
    {
        CStructuredStorage root(dir.File("m.stg").c_str(), CStructuredStorage::modeCreate);
        CStructuredStorage member("Mimic0", &root);
        ASSERT_TRUE(WriteStream(member, "ClassData", MimicRecord(1, 250).bytes));
        ASSERT_TRUE(root.Close());
    }
    CMimic mimic;
    // Picture and name are set first, so the empty results below come from the load and not from a
    // new mimic.
    mimic.m_picture.SetBitmap(MakePicture(3, 3, 1));
    mimic.SetName(CString("old"));
    ASSERT_TRUE(LoadChild(dir.File("m.stg"), mimic, "Mimic0"));
    // The leading value 77 is skipped and the whole number 250 becomes a double.
    EXPECT_DOUBLE_EQ(mimic.GetPosition().GetMillimeters(), 250.0);
    EXPECT_EQ(mimic.GetTime().GetMilliseconds(), 5000);
    EXPECT_EQ(mimic.GetPlacement(), 2);
    EXPECT_EQ(mimic.m_picture.GetBitmap(), nullptr);
    EXPECT_EQ(mimic.GetName(), CString());
}

TEST(Mimic, NamesLegacySourcesAndEquality)
{
    ScratchDir dir;
    const std::string path = dir.File("Fan.png");
    DibPtr picture(MakePicture(4, 4, 9));
    ASSERT_EQ(SaveBitmapFile(path.c_str(), picture.get(), nullptr), 1);
    CMimicFile plain;
    ASSERT_TRUE(plain.LoadFromFile(path.c_str()));
    // Without text entries in the picture the file name is used, less its folder and extension.
    EXPECT_EQ(plain.GetName(), CString("Fan"));

    CPngTextList texts;
    texts.keys = {"Title", "Author"};
    texts.texts = {"Blower", "lib"};
    // Writes over the same file, so only the added texts can change the name.
    ASSERT_EQ(SaveBitmapFile(path.c_str(), picture.get(), &texts), 1);
    CMimicFile titled;
    ASSERT_TRUE(titled.LoadFromFile(path.c_str()));
    EXPECT_EQ(titled.GetName(), CString("Blower"));
    EXPECT_EQ(titled.GetSource(), CString("lib"));

    CMimic legacy;
    legacy.SetSource(CString("_v4"));
    // The exact text _v4 marks a current picture. A longer text that merely starts with it counts
    // as legacy.
    EXPECT_FALSE(legacy.IsLegacyPicture());
    legacy.SetSource(CString("_v4x"));
    EXPECT_TRUE(legacy.IsLegacyPicture());

    CMimic a, b;
    a.SetPosition(Mm(100.0));
    // Positions that differ by 5e-8 mm still compare equal, and so do mimics of which only one has
    // a picture.
    b.SetPosition(Mm(100.0 + 5e-8));
    b.m_picture.SetBitmap(MakePicture(2, 2, 3));
    EXPECT_TRUE(a == b);
    b.SetPlacement(3);
    EXPECT_FALSE(a == b);
}

TEST(Mimic, HalfTurnReversesThePixels)
{
    CMimicFile file;
    file.SetBitmap(MakePicture(3, 2, 40));
    const Bytes before = PixelsOf(file.GetBitmap());
    file.RotateHalfTurn();
    // Two half turns must restore the picture, including the padding at the row ends. The third
    // turn below leaves one for the pixel check.
    file.RotateHalfTurn();
    EXPECT_EQ(PixelsOf(file.GetBitmap()), before);
    file.RotateHalfTurn();
    HDIB dib = file.GetBitmap();
    const std::uint8_t* bits = DibBitsPointer(DibData(dib));
    // Rows of a bitmap are padded to four bytes, so three pixels of three bytes take 12 bytes and
    // not 9.
    const std::uint32_t row = DibRowSize(3, 24);
    const std::uint8_t* original = before.data();
    // Pixel 0 of row 0 must come from pixel 2 of row 1, at offset 12 + 6 = 18. The three colour
    // bytes keep their order within a pixel.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(bits[y * row + x * 3 + c], original[(1 - y) * row + (2 - x) * 3 + c]);
}

TEST(Oven, ZoneListEditsAndPositions)
{
    COven oven = OvenWithHeated({1, 0, 1});   // 5 zones, inner 1000 mm each
    oven.RecalculateZonePositions();
    // Neither a zone index nor the -1 of a failed search, so the first check proves that the index
    // is written.
    int index = -2;
    struct Find {
        double position;
        // Position 0 belongs to zone 1 and not to the entry without length. The end at 3000 still
        // belongs to zone 3, and beyond it nothing is found.
        int result, index;
    } finds[] = {{-1.0, 0, -1}, {0.0, 1, 1}, {1500.0, 1, 2}, {3000.0, 1, 3}, {3000.5, 0, -1}};
    for (const Find& f : finds) {
        EXPECT_EQ(oven.FindZoneAtPosition(Mm(f.position), index), f.result) << f.position;
        EXPECT_EQ(index, f.index) << f.position;
    }

    // A new zone goes before the exit and takes the last inner zone's flag.
    oven.InsertNewZone(-1, 33043, 250.0, 20000);
    ASSERT_EQ(oven.GetZoneCount(), 6);
    EXPECT_DOUBLE_EQ(oven.GetZone(4)->GetLength().GetMillimeters(), 250.0);
    EXPECT_EQ(oven.GetZone(4)->IsHeated(), 1);
    // The exit moves from 3000 to 3250 without a separate recalculation.
    EXPECT_DOUBLE_EQ(oven.GetZone(5)->GetStartPosition().GetMillimeters(), 3250.0);
    oven.InsertNewZone(2, 33043, 100.0, 1000);
    EXPECT_DOUBLE_EQ(oven.GetZone(2)->GetLength().GetMillimeters(), 100.0);
    EXPECT_EQ(oven.GetZone(2)->IsHeated(), 0);   // the flag of the zone it goes before

    // Five inner zones shrink to two, and the exit moves down to index 3 instead of being cut off.
    oven.TrimInnerZones(2);
    EXPECT_EQ(oven.GetZoneCount(0, 1), 2);
    EXPECT_EQ(oven.GetZoneCount(), 4);
    EXPECT_EQ(oven.GetZone(3)->IsInsideOven(), 0);

    // Sizes from moved start points, per oven kind.
    COven timed;
    timed.CreateZones(4);
    // Type 1 is a timed oven, so durations and not lengths are derived from the starts.
    timed.SetOvenTypeCode(1);
    timed.GetZone(1)->SetStartTime(CMilliseconds(0));
    timed.GetZone(2)->SetStartTime(CMilliseconds(40000));
    timed.GetZone(3)->SetStartTime(CMilliseconds(100000));
    // Each size is the next start less the zone's own: 40000 - 0, then 100000 - 40000.
    timed.DeriveZoneSizesFromStarts();
    EXPECT_EQ(timed.GetZone(1)->GetDuration().GetMilliseconds(), 40000);
    EXPECT_EQ(timed.GetZone(2)->GetDuration().GetMilliseconds(), 60000);
    EXPECT_EQ(timed.GetZone(3)->GetDuration().GetMilliseconds(), 60000);   // the last zone stays
    COven lengths;
    lengths.CreateZones(4);
    lengths.GetZone(2)->SetStartPosition(Mm(700.0));
    lengths.GetZone(3)->SetStartPosition(Mm(1900.0));
    lengths.DeriveZoneSizesFromStarts();
    EXPECT_DOUBLE_EQ(lengths.GetZone(1)->GetLength().GetMillimeters(), 700.0);
    // Again the difference of neighbouring starts, 1900 - 700, this time as a length.
    EXPECT_DOUBLE_EQ(lengths.GetZone(2)->GetLength().GetMillimeters(), 1200.0);

    lengths.GetZone(0)->SetLength(Mm(50.0));
    // Clears the 50 mm given to the entry, so the stored length is 700 + 1200 without it.
    lengths.SetLengthFromZones();
    EXPECT_DOUBLE_EQ(lengths.GetZone(0)->GetLength().GetMillimeters(), 0.0);
    EXPECT_DOUBLE_EQ(lengths.GetStoredLength().GetMillimeters(), 1900.0);

    lengths.AddMimic(CMimic());
    lengths.SetManufacturer(CString("m"));
    lengths.Reset();
    // A reset oven still has its entry and exit, with no inner zones between them.
    EXPECT_EQ(lengths.GetZoneCount(), 2);
    EXPECT_EQ(lengths.GetMimicCount(), 0);
    EXPECT_EQ(lengths.GetManufacturer(), CString());
    EXPECT_DOUBLE_EQ(lengths.GetStoredLength().GetMillimeters(), 0.0);
}

TEST(Oven, MimicPlacesFollowTheOvenKind)
{
    COven oven;
    CMimic a, b, c;
    // A new oven has type code 0, where a place is a position in millimetres.
    oven.SetMimicPlace(a, 900.0);
    oven.SetMimicPlace(b, 100.0);
    oven.SetMimicPlace(c, 500.0);
    oven.AddMimic(a);
    oven.AddMimic(b);
    oven.AddMimic(c);
    EXPECT_DOUBLE_EQ(oven.GetMimic(0)->GetPosition().GetMillimeters(), 900.0);
    // Returns 1 when the order changed. The second call below finds the mimics in order and
    // returns 0.
    EXPECT_EQ(oven.SortMimics(), 1);
    EXPECT_DOUBLE_EQ(oven.GetMimicPlace(*oven.GetMimic(0)), 100.0);
    EXPECT_DOUBLE_EQ(oven.GetMimicPlace(*oven.GetMimic(2)), 900.0);
    EXPECT_EQ(oven.SortMimics(), 0);

    oven.SetOvenTypeCode(2);   // a timed oven: places are times
    CMimic timed;
    oven.SetMimicPlace(timed, 1234.9);
    // The time is cut to whole milliseconds, not rounded, and the position stays untouched.
    EXPECT_EQ(timed.GetTime().GetMilliseconds(), 1234);
    EXPECT_DOUBLE_EQ(timed.GetPosition().GetMillimeters(), 0.0);
    EXPECT_TRUE(IsTimedOvenType(2));
    EXPECT_FALSE(IsTimedOvenType(3));
    EXPECT_TRUE(oven.HasZoneTimes());
}

TEST(Oven, ZoneSettingsOfARecipeSetZonesAndTimedFlags)
{
    COvenSettings settings(5);
    settings.SetZoneSettings(2, CDegreesC(200.0, kUnitCelsius), CDegreesC(210.0, kUnitCelsius), 1);
    COven oven;
    // Starts with fewer zones than the settings, so the oven has to grow to 5.
    oven.CreateZones(3);
    oven.SetOvenTypeCode(7);
    oven.SetScale(4.0);
    oven.ApplyOvenSettings(settings, 10);
    ASSERT_EQ(oven.GetZoneCount(), 5);
    EXPECT_EQ(oven.GetZone(2)->IsTimedZone(), 1);
    // The 200 degrees of the settings do not reach the oven's zone: only the zone count and the
    // timed flags are taken over.
    EXPECT_DOUBLE_EQ(oven.GetZone(2)->GetFirstTemperature().GetCelsius(), 0.0);
    // Zone 2 is timed and adds no length, so zone 3 starts right after zone 1.
    EXPECT_DOUBLE_EQ(oven.GetZone(3)->GetStartPosition().GetMillimeters(), 1000.0);
    // Recipe type 10 gives oven type 4 in place of the 7 set above, and the scale goes back to 1.
    EXPECT_EQ(oven.GetOvenTypeCode(), 4);
    EXPECT_DOUBLE_EQ(oven.GetScale(), 1.0);
}

}  // namespace oven_test

// Whole-run, per-zone and zone-range calculation choices and their stored schemas.
#include "kalvix/model/process/zone_calculation.h"
#include "kalvix/testing/model_b_fixture.h"

#include <gtest/gtest.h>

namespace zone_calculation_test {

using namespace model_b;

namespace {

std::vector<std::pair<int, int>> Ranges(const CZoneCalculation& calc)
{
    std::vector<std::pair<int, int>> out;
    for (int i = 0; i < calc.GetRangeCount(); ++i) {
        int first = -9, last = -9;
        calc.GetRange(first, last, i);
        out.emplace_back(first, last);
    }
    return out;
}

TEST(ZoneCalculation, StoredForm)
{
    CZoneCalculation calc;
    EXPECT_EQ(ToBytes(calc), ArchiveBytes().Class("CZoneCalculation", 3).I32(1).I32(0).I32(0).I32(0).I32(1).I32(0).I32(0).bytes);

    calc.SetCalculationType(2);
    calc.ClearRanges();
    calc.AddRange(2, 4);
    calc.AddRange(6, 6);
    calc.SetLiveRunOption(1);
    const Bytes stored = ToBytes(calc);
    EXPECT_EQ(stored, ArchiveBytes().Class("CZoneCalculation", 3).I32(2).I32(2).I32(1).I32(0).I32(2).I32(2).I32(4).I32(6).I32(6).bytes);
    CZoneCalculation back;
    ASSERT_TRUE(FromBytes(stored, back));
    EXPECT_TRUE(back == calc);

    // No ranges: single zone 0 and n = 0, read back as the one range (0, 0).
    calc.ClearRanges();
    ASSERT_TRUE(FromBytes(ToBytes(calc), back));
    EXPECT_EQ(Ranges(back), (std::vector<std::pair<int, int>>{{0, 0}}));
}

struct SchemaCase {
    const char* name;
    Bytes bytes;
    int type;
    std::vector<std::pair<int, int>> ranges;
};

TEST(ZoneCalculation, OlderSchemasLoad)
{
    const SchemaCase cases[] = {
        {"schema 1", ArchiveBytes().Class("CZoneCalculation", 1).I32(2).I32(3).I32(0).bytes, 2, {{3, 3}}},
        {"schema 2 list", ArchiveBytes().Class("CZoneCalculation", 2).I32(2).I32(1).I32(0).I32(2).I32(1).I32(4).bytes, 2,
         {{1, 1}, {4, 4}}},
        {"schema 2 empty list", ArchiveBytes().Class("CZoneCalculation", 2).I32(0).I32(5).I32(1).I32(0).bytes, 0, {{5, 5}}},
        {"schema 3 no ranges", ArchiveBytes().Class("CZoneCalculation", 3).I32(1).I32(7).I32(0).I32(0).I32(0).bytes, 1,
         {{7, 7}}},
    };
    for (const SchemaCase& c : cases) {
        CZoneCalculation calc;
        ASSERT_TRUE(FromBytes(c.bytes, calc)) << c.name;
        EXPECT_EQ(calc.GetCalculationType(), c.type) << c.name;
        EXPECT_EQ(Ranges(calc), c.ranges) << c.name;
    }
}

TEST(ZoneCalculation, DamagedCountsAreRefused)
{
    // Counts beyond what a record can hold fail the load and leave the record as it was.
    const Bytes schema3 = ArchiveBytes().Class("CZoneCalculation", 3).I32(2).I32(0).I32(0).I32(0).I32(0x40000000).I32(1).bytes;
    const Bytes schema2 = ArchiveBytes().Class("CZoneCalculation", 2).I32(2).I32(0).I32(0).I32(0x40000000).I32(1).bytes;
    const Bytes shortPairs = ArchiveBytes().Class("CZoneCalculation", 3).I32(2).I32(0).I32(0).I32(0).I32(3).I32(1).I32(1).bytes;
    for (const Bytes* bytes : {&schema3, &schema2, &shortPairs}) {
        CZoneCalculation calc;
        calc.AddRange(1, 2);
        EXPECT_FALSE(FromBytes(*bytes, calc));
        EXPECT_EQ(calc.GetRangeCount(), 2);
        EXPECT_EQ(calc.GetCalculationType(), 1);
    }
    // A negative range count is an old record without ranges: the single zone stays.
    CZoneCalculation calc;
    ASSERT_TRUE(FromBytes(ArchiveBytes().Class("CZoneCalculation", 3).I32(2).I32(4).I32(0).I32(-1).I32(-5).bytes, calc));
    EXPECT_EQ(Ranges(calc), (std::vector<std::pair<int, int>>{{4, 4}}));
}

TEST(ZoneCalculation, RangesAndEquality)
{
    CZoneCalculation calc;
    int first = 9, last = 9;
    calc.GetRange(first, last, -1);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 0);
    calc.SetRange(3, 5, 0);
    calc.SetRange(8, 8, 1);   // out of range: ignored
    first = last = 9;
    calc.GetRange(first, last, 1);
    EXPECT_EQ(first + last, 0);
    EXPECT_TRUE(calc.ContainsRange(3, 5));
    EXPECT_FALSE(calc.ContainsRange(5, 3));

    CZoneCalculation other(calc);
    EXPECT_TRUE(other == calc);
    other.SetLiveRunOption(1);
    EXPECT_TRUE(other != calc);
    calc.CopyTo(&other);
    EXPECT_TRUE(other == calc);
}

}  // namespace

}  // namespace zone_calculation_test

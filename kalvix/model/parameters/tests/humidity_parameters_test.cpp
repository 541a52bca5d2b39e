// Humidity parameters: the bulb probe pairs with the pairs last built, older
// records, and the humidity range per unit.
#include "parameters_fixture.h"

#include "kalvix/model/parameters/humidity_analysis_parameters.h"

#include <gtest/gtest.h>

namespace humidity_parameters_test {

using namespace parameters_fixture;

namespace {

using Params = CHumidityAnalysisParameters;

// Reads the list through its count and getter, so one comparison covers length, order and values.
std::vector<int> Bulbs(const Params& p)
{
    std::vector<int> v;
    for (int i = 0; i < p.GetBulbProbeCount(); ++i)
        v.push_back(p.GetBulbProbe(i));
    return v;
}

std::vector<int> Previous(const Params& p)
{
    std::vector<int> v;
    for (int i = 0; i < p.GetPreviousBulbProbeCount(); ++i)
        v.push_back(p.GetPreviousBulbProbe(i));
    return v;
}

}  // namespace

TEST(HumidityParameters, SettingABulbProbeRemembersTheOneItReplaces)
{
    Params p;
    EXPECT_EQ(Bulbs(p), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(Previous(p), (std::vector<int>{-1, -1, -1, -1}));
    p.SetBulbProbe(1, 7);
    EXPECT_EQ(Bulbs(p), (std::vector<int>{0, 7, 2, 3}));
    // The replaced value moves to the same index of the previous list: 1 goes there when 7 is set,
    // then 7 when 8 is set. One step is remembered, so the 1 is lost after the second change.
    EXPECT_EQ(Previous(p), (std::vector<int>{-1, 1, -1, -1}));
    p.SetBulbProbe(1, 8);
    EXPECT_EQ(Previous(p), (std::vector<int>{-1, 7, -1, -1}));

    // Outside the lists: -1, and changes are ignored.
    EXPECT_EQ(p.GetBulbProbe(4), -1);
    EXPECT_EQ(p.GetBulbProbe(-1), -1);
    EXPECT_EQ(p.GetPreviousBulbProbe(4), -1);
    p.SetBulbProbe(4, 9);
    p.SetBulbProbe(-1, 9);
    p.SetPreviousBulbProbe(4, 9);
    EXPECT_EQ(Bulbs(p), (std::vector<int>{0, 8, 2, 3}));
    // Writing the previous list directly leaves the current probes as they are; only SetBulbProbe
    // touches both.
    p.SetPreviousBulbProbe(0, 5);
    EXPECT_EQ(Previous(p), (std::vector<int>{5, 7, -1, -1}));
}

TEST(HumidityParameters, BothListsSurviveStoringButNotTheUnit)
{
    Params p;
    // Unit 3 differs from the default 0. The unit is not part of the record, so the loaded object
    // answers 0 and is unequal until the unit is set again.
    p.SetHumidityUnit(3);
    p.SetBulbProbe(2, 11);
    Params loaded;
    ASSERT_EQ(LoadFromBytes(loaded, StoreToBytes(p)), -1);
    EXPECT_EQ(Bulbs(loaded), (std::vector<int>{0, 1, 11, 3}));
    EXPECT_EQ(Previous(loaded), (std::vector<int>{-1, -1, 2, -1}));
    EXPECT_EQ(loaded.GetHumidityUnit(), 0);
    EXPECT_FALSE(loaded.IsEqual(&p));   // the unit is compared
    loaded.SetHumidityUnit(3);
    EXPECT_TRUE(loaded.IsEqual(&p));
}

TEST(HumidityParameters, OlderRecordsKeepTheDefaultsTheyDoNotCarry)
{
    ArchiveBytes one;
    // The instance number 3 belongs to the base part, which comes first. The schema 1 part is the
    // class tag alone.
    one.Base(3).Class("CHumidityAnalysisParameters", 1);
    Params p1;
    ASSERT_EQ(LoadFromBytes(p1, one.bytes), -1);
    EXPECT_EQ(Bulbs(p1), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(Previous(p1), (std::vector<int>{-1, -1, -1, -1}));
    EXPECT_EQ(p1.GetInstance(), 3);

    ArchiveBytes two;
    // A list is stored as its count followed by its entries, here two probes, 4 and 5. Loading
    // shortens the probe list to two while the previous list keeps its four defaults.
    two.Base().Class("CHumidityAnalysisParameters", 2).I32(2).I32(4).I32(5);
    Params p2;
    ASSERT_EQ(LoadFromBytes(p2, two.bytes), -1);
    EXPECT_EQ(Bulbs(p2), (std::vector<int>{4, 5}));
    EXPECT_EQ(Previous(p2), (std::vector<int>{-1, -1, -1, -1}));
    // A list shorter than the previous one still remembers within its length.
    p2.SetBulbProbe(1, 6);
    EXPECT_EQ(Previous(p2), (std::vector<int>{-1, 5, -1, -1}));
}

TEST(HumidityParameters, ADamagedListCountIsRefused)
{
    ArchiveBytes b;
    // The -1 stands where the probe count is read. The record is refused before the list is
    // touched, so the object still has its default probes.
    b.Base().Class("CHumidityAnalysisParameters", 3).I32(-1);
    Params p;
    EXPECT_NE(LoadFromBytes(p, b.bytes), -1);
    EXPECT_EQ(Bulbs(p), (std::vector<int>{0, 1, 2, 3}));
}

TEST(HumidityParameters, RangeDependsOnTheUnit)
{
    EXPECT_EQ(GetHumidityRangeMinimum(), 0.0);
    // Units 0 and 2 end at 100, units 1 and 3 at 1000000. Any other number tried here, negative
    // ones included, falls back to 1000 and is not refused.
    const std::vector<std::pair<int, double>> cases = {{0, 100}, {1, 1000000}, {2, 100}, {3, 1000000},
                                                       {4, 1000},  {-1, 1000},   {9, 1000}};
    for (auto [unit, maximum] : cases)
        EXPECT_EQ(GetHumidityRangeMaximum(unit), maximum) << "unit " << unit;
}

}  // namespace humidity_parameters_test

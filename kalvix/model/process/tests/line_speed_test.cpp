// Conveyor speeds and per-zone set temperatures of a recipe.
#include "kalvix/model/process/line_speed.h"
#include "kalvix/model/process/oven_settings.h"
#include "kalvix/testing/model_b_fixture.h"
#include "platform/afx/exceptions.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/testing/invalid_argument.h"

#include <gtest/gtest.h>

namespace line_speed_test {

using namespace model_b;

namespace {

CMillimeters Mm(double v)
{
    return CMillimeters(v, kLengthMillimeters);
}

CDegreesC C(double v)
{
    return CDegreesC(v, kUnitCelsius);
}

// Fills the speed list directly, so mode and positions keep their defaults, whatever the number of
// speeds.
CLineSpeed Speeds(std::initializer_list<double> speeds)
{
    CLineSpeed line;
    line.m_speeds.assign(speeds);
    return line;
}

// The layout is mode, position count, positions, speed count, speeds. A new object has mode 0, one
// position at 0 mm and one speed of 0.01.
TEST(LineSpeed, DefaultStoredFormAndOlderSchema)
{
    CLineSpeed line;
    EXPECT_EQ(ToBytes(line), ArchiveBytes().Class("CLineSpeed", 2).I32(0).I32(1).F64(0.0).I32(1).F64(0.01).bytes);

    // Schema 1 has the position count only: the positions are 0 mm.
    const Bytes old = ArchiveBytes().Class("CLineSpeed", 1).I32(1).I32(3).I32(2).F64(0.02).F64(0.03).bytes;
    // In the old record 3 is the position count and 2 the speed count, with the speeds directly
    // after it; three positions have to exist although no values were stored for them.
    CLineSpeed loaded;
    ASSERT_TRUE(FromBytes(old, loaded));
    EXPECT_EQ(loaded.GetMode(), 1);
    ASSERT_EQ(loaded.GetPositionCount(), 3);
    EXPECT_DOUBLE_EQ(loaded.GetPosition(2).GetMillimeters(), 0.0);
    EXPECT_DOUBLE_EQ(loaded.GetSpeed(1), 0.03);

    CLineSpeed multi;
    multi.SetSpeedCount(2);
    multi.SetPositionCount(2);
    multi.SetSpeedAndPosition(1, 0.025, Mm(1200.5));
    CLineSpeed back;
    ASSERT_TRUE(FromBytes(ToBytes(multi), back));
    EXPECT_TRUE(back == multi);
    EXPECT_EQ(ToBytes(back), ToBytes(multi));
}

TEST(LineSpeed, DamagedCountsAreRefusedAndKeepTheRecord)
{
    // One count is negative and the other far beyond what the record holds. Both must fail without
    // changing the object, hence the 0.04 set beforehand, which differs from the default 0.01.
    for (int badCount : {-1, 0x7FFFFFFF}) {
        const Bytes bytes = ArchiveBytes().Class("CLineSpeed", 2).I32(1).I32(badCount).F64(1.0).I32(1).F64(0.5).bytes;
        CLineSpeed line;
        line.SetFirstSpeed(0.04);
        EXPECT_FALSE(FromBytes(bytes, line)) << badCount;
        EXPECT_DOUBLE_EQ(line.GetSpeed(0), 0.04);
        EXPECT_EQ(line.GetPositionCount(), 1);
    }
    const Bytes shortSpeeds = ArchiveBytes().Class("CLineSpeed", 2).I32(0).I32(0).I32(5).F64(0.5).bytes;
    CLineSpeed line;
    EXPECT_FALSE(FromBytes(shortSpeeds, line));
    EXPECT_EQ(line.GetSpeedCount(), 1);
}

// Setting the speed count is expected to set the mode too: one speed gives 0, three give 1. A
// negative count changes neither.
TEST(LineSpeed, CountsModesAndIndices)
{
    CLineSpeed line;
    line.SetSpeedCount(1);
    EXPECT_EQ(line.GetMode(), 0);
    line.SetSpeedCount(3);
    EXPECT_EQ(line.GetMode(), 1);
    EXPECT_EQ(line.GetSpeedCount(), 3);
    EXPECT_DOUBLE_EQ(line.GetSpeed(2), 0.01);
    line.SetSpeedCount(-1);
    EXPECT_EQ(line.GetSpeedCount(), 3);
    EXPECT_EQ(line.GetMode(), 1);

    // Parallel lists of different lengths: both are checked.
    EXPECT_EQ(line.GetPositionCount(), 1);
    double speed = 0;
    CMillimeters position;
    // Index 1 exists among the three speeds but not in the one-entry position list, so the pair is
    // refused.
    EXPECT_FALSE(line.GetSpeedAndPosition(1, speed, position));
    EXPECT_FALSE(line.SetSpeedAndPosition(2, 0.1, Mm(5)));
    EXPECT_DOUBLE_EQ(line.GetSpeed(7), 0.0);
    EXPECT_FALSE(line.SetSpeed(3, 0.2));
    EXPECT_TRUE(kalvix::testing::RaisesInvalidArgument([&] { line.GetSpeed(-1); }));
}

struct SameSpeedsCase {
    std::vector<double> a, b;
    bool same;
};

TEST(LineSpeed, HasSameSpeedsRepeatsTheLastSpeedAndRounds)
{
    const SameSpeedsCase cases[] = {
        {{0.5}, {0.5, 0.5, 0.5}, true},
        {{0.5}, {}, false},
        {{0.12344}, {0.12341}, true},
        {{0.5, 0.6}, {0.5}, false},
        {{kUnsetValue}, {kUnsetValue}, false},
    };
    for (const SameSpeedsCase& c : cases) {
        CLineSpeed a, b;
        a.m_speeds = c.a;
        b.m_speeds = c.b;
        EXPECT_EQ(a.HasSameSpeeds(b), c.same) << c.a.size() << " vs " << c.b.size();
    }
    CLineSpeed a = Speeds({0.12344});
    CLineSpeed b = Speeds({0.12341});
    EXPECT_TRUE(a == b);
    b.m_nMode = 1;
    EXPECT_FALSE(a == b);
}

// ---------------------------------------------------------------------------

COvenSettings Zones(std::initializer_list<std::pair<double, double>> temperatures)
{
    COvenSettings settings;
    for (const auto& [first, second] : temperatures)
        settings.AddZone(C(first), C(second));
    return settings;
}

// A temperature of 0 counts as a heater without a setting: 0 and 220 give 220, whereas 200 and 220
// give their mean of 210.
TEST(OvenSettings, SetpointsOfOneOrTwoHeaters)
{
    COvenSettings settings = Zones({{0, 220}, {200, 220}, {0, 0}, {180, 0}});
    const double expected[] = {220, 210, 0, 180};
    for (int zone = 0; zone < 4; ++zone) {
        CDegreesC t;
        ASSERT_TRUE(settings.GetZoneSetpoint(zone, t));
        EXPECT_DOUBLE_EQ(t.GetCelsius(), expected[zone]) << zone;
    }
    CDegreesC t = C(5);
    EXPECT_FALSE(settings.GetZoneSetpoint(4, t));
    EXPECT_DOUBLE_EQ(t.GetCelsius(), 0.0);

    // Moves both heaters by the same amount: the mean rises from 210 to 230, so 200 and 220 become
    // 220 and 240. With both at 0, as in zone 2 below, each takes the new value.
    settings.SetZoneSetpoint(1, C(230));
    CDegreesC first, second;
    settings.GetZoneTemperatures(1, first, second);
    EXPECT_DOUBLE_EQ(first.GetCelsius(), 220.0);
    EXPECT_DOUBLE_EQ(second.GetCelsius(), 240.0);
    settings.SetZoneSetpoint(2, C(150));
    settings.GetZoneTemperatures(2, first, second);
    EXPECT_DOUBLE_EQ(first.GetCelsius(), 150.0);
    EXPECT_DOUBLE_EQ(second.GetCelsius(), 150.0);
}

TEST(OvenSettings, ZoneListEdits)
{
    COvenSettings settings;
    for (int zone = 0; zone < 10; ++zone)
        settings.AddZone(C(zone), C(zone));
    // Keeps zones 0 to 2 and the last one, so zone 9 becomes index 3 of four.
    settings.TruncateZones(2);
    ASSERT_EQ(settings.GetZoneCount(), 4);
    std::vector<CDegreesC> points;
    ASSERT_TRUE(settings.GetZoneSetpoints(points));
    EXPECT_DOUBLE_EQ(points[3].GetCelsius(), 9.0);
    EXPECT_DOUBLE_EQ(points[2].GetCelsius(), 2.0);
    settings.TruncateZones(2);   // k >= count - 2: nothing
    EXPECT_EQ(settings.GetZoneCount(), 4);
    settings.TruncateZones(-3);  // zone 0 stays
    ASSERT_EQ(settings.GetZoneCount(), 2);
    settings.GetZoneSetpoints(points);
    EXPECT_DOUBLE_EQ(points[0].GetCelsius(), 0.0);
    EXPECT_DOUBLE_EQ(points[1].GetCelsius(), 9.0);

    EXPECT_EQ(settings.InsertZone(1, C(50), C(60), 1), 1);
    EXPECT_EQ(settings.IsZoneHeated(1), 1);
    // The return value is the index asked for, not the position 3 at which the zone ends up.
    EXPECT_EQ(settings.InsertZone(17, C(70), C(70), 0), 17);   // appended
    EXPECT_EQ(settings.GetZoneCount(), 4);
    settings.SetZoneCount(6);
    EXPECT_EQ(settings.IsZoneHeated(5), 0);
    EXPECT_EQ(settings.IsZoneHeated(99), 1);
    EXPECT_FALSE(settings.RemoveZone(6));
    EXPECT_FALSE(settings.HasEqualTemperatures());
}

TEST(OvenSettings, StepsAndShifts)
{
    COvenSettings settings = Zones({{100, 100}, {130, 100}, {140, 150}});
    EXPECT_FALSE(settings.AreZoneStepsWithin(20, -1, 0));      // all pairs: 100 -> 130
    // The largest step between neighbours is the second heater's 100 to 150, exactly 50, so the
    // limit is inclusive.
    EXPECT_TRUE(settings.AreZoneStepsWithin(50, -1, 0));
    EXPECT_FALSE(settings.AreZoneStepsWithin(40, 1, 2));       // second heaters 100 -> 150
    // Pulls zone 2 to within 5 of zone 1 for each heater: 130 + 5 = 135 and 100 + 5 = 105.
    settings.LimitZoneStep(2, 1, 5);
    CDegreesC first, second;
    settings.GetZoneTemperatures(2, first, second);
    EXPECT_DOUBLE_EQ(first.GetCelsius(), 135.0);
    EXPECT_DOUBLE_EQ(second.GetCelsius(), 105.0);

    COvenSettings shift = Zones({{245, 240}});
    // 245 + 10 would pass 250, so neither heater moves. The next shift confirms it: the second
    // heater goes from 240 to 230, exactly on the limit, which is still allowed.
    shift.ShiftZone(0, 10, 250);
    shift.GetZoneTemperatures(0, first, second);
    EXPECT_DOUBLE_EQ(first.GetCelsius(), 245.0);
    shift.ShiftZone(0, -10, 230);
    shift.GetZoneTemperatures(0, first, second);
    EXPECT_DOUBLE_EQ(first.GetCelsius(), 235.0);
    EXPECT_DOUBLE_EQ(second.GetCelsius(), 230.0);
    shift.ShiftZone(0, 0, 1000);
    shift.ShiftZone(0, 5);
    shift.GetZoneTemperatures(0, first, second);
    EXPECT_DOUBLE_EQ(first.GetCelsius(), 240.0);
}

// Schema 1 stores no flags and schema 2 one per zone, the timed flag. Zone 1 has 0 there and still
// reads as heated, since the heated flag is absent from both and defaults to 1.
TEST(OvenSettings, OlderSchemasGiveDefaultFlags)
{
    const Bytes schema1 = ArchiveBytes().Class("COvenSettings", 1).I32(2).F64(100).F64(110).F64(200).F64(200).bytes;
    const Bytes schema2 = ArchiveBytes().Class("COvenSettings", 2).I32(2).F64(100).F64(110).F64(200).F64(200).I32(1).I32(0).bytes;
    for (const Bytes* bytes : {&schema1, &schema2}) {
        COvenSettings settings;
        ASSERT_TRUE(FromBytes(*bytes, settings));
        ASSERT_EQ(settings.GetZoneCount(), 2);
        EXPECT_EQ(settings.IsZoneHeated(0), 1);
        EXPECT_EQ(settings.IsZoneHeated(1), 1);
        CDegreesC first, second;
        int timed = -1;
        settings.GetZoneSettings(0, first, second, timed);
        EXPECT_EQ(timed, bytes == &schema2 ? 1 : 0);
        EXPECT_DOUBLE_EQ(second.GetCelsius(), 110.0);
    }
    COvenSettings settings = Zones({{100, 110}, {200, 200}});
    // Both flags of zone 0 are 1 and both of zone 1 are 0, giving 1, 0 twice after the
    // temperatures.
    settings.SetZoneHeated(1, 0);
    settings.SetZoneSettings(0, C(100), C(110), 1);
    EXPECT_EQ(ToBytes(settings),
              ArchiveBytes().Class("COvenSettings", 3).I32(2).F64(100).F64(110).F64(200).F64(200).I32(1).I32(0).I32(1).I32(0).bytes);

    COvenSettings damaged = Zones({{1, 1}});
    EXPECT_FALSE(FromBytes(ArchiveBytes().Class("COvenSettings", 3).I32(-2).bytes, damaged));
    // 50000 zones are announced with a single value behind them; as with the negative count, the
    // one existing zone has to survive.
    EXPECT_FALSE(FromBytes(ArchiveBytes().Class("COvenSettings", 3).I32(50000).F64(1).bytes, damaged));
    EXPECT_EQ(damaged.GetZoneCount(), 1);
}

}  // namespace

}  // namespace line_speed_test

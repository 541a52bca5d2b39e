/*
 * Checks the start condition of an oven: its stored form, the value it yields for each mode and
 * type, and how its clock times compare. The storage test loads a handmade schema 1 record, stores
 * the result and compares the new stream byte for byte with a handmade schema 2 record. The other
 * tests work in memory, and the last one checks that COvenStart::IsEqual agrees with
 * CompareDateTimes.
 */
#include "kalvix/model/process/oven_start.h"

#include "kalvix/testing/model_a_fixture.h"

#include <gtest/gtest.h>

namespace oven_start_test {

using namespace model_a;

TEST(OvenStart, SchemaOneDistanceLoadsAsDoubleAndStoresAsSchemaTwo)
{
    ScratchDir dir;
    // The third value is the distance, a whole number in schema 1. The other fields have the same
    // width and order in both schemas.
    const ArchiveBytes old = ArchiveBytes()
                                 .Class("COvenStart", 1)
                                 .I32(5)
                                 .I32(0)
                                 .I32(350)
                                 .I64(42000)
                                 .I32(0)
                                 .F64(45000.25)
                                 .F64(183.0);
    {
        CStructuredStorage root(dir.File("s.stg").c_str(), CStructuredStorage::modeCreate);
        ASSERT_TRUE(WriteStream(root, "OvenStart", old.bytes));
        ASSERT_TRUE(root.Close());
    }
    COvenStart start;
    {
        CStructuredStorage root(dir.File("s.stg").c_str(), CStructuredStorage::modeRead);
        ASSERT_TRUE(root.SerializeStream("OvenStart", &start));
    }
    EXPECT_EQ(start.GetStartMode(), 5);
    EXPECT_DOUBLE_EQ(start.GetDistance().GetMillimeters(), 350.0);
    EXPECT_EQ(start.GetTime().GetMilliseconds(), 42000);
    EXPECT_DOUBLE_EQ(static_cast<double>(start.GetClockTime()), 45000.25);
    EXPECT_DOUBLE_EQ(start.GetTemperature().GetCelsius(), 183.0);

    {
        CStructuredStorage root(dir.File("s2.stg").c_str(), CStructuredStorage::modeCreate);
        ASSERT_TRUE(root.SerializeStream("OvenStart", &start));
        ASSERT_TRUE(root.Close());
    }
    // Differs from the old record only in the schema number and in the distance, which is now a
    // double. Loading and storing thus upgrades the record.
    const Bytes expected = ArchiveBytes()
                               .Class("COvenStart", 2)
                               .I32(5)
                               .I32(0)
                               .F64(350.0)
                               .I64(42000)
                               .I32(0)
                               .F64(45000.25)
                               .F64(183.0)
                               .bytes;
    EXPECT_EQ(DumpFile(dir.File("s2.stg")).at("OvenStart"), expected);
}

TEST(OvenStart, StartValueByModeAndType)
{
    // In mode 5 the type picks distance, time or clock time, reported as kinds 0, 1 and 2. Mode 2
    // gives the temperature as kind 3. The other combinations listed give kind 4 and no value.
    struct Case {
        int mode, type, kind;
        bool found;
        double value;
    } cases[] = {
        {5, 0, 0, true, 12.5},     {5, 1, 1, true, 3000.0}, {5, 2, 2, true, 44000.5},
        {5, 3, 4, false, 0.0},     {2, 0, 3, true, 217.0},  {3, 0, 4, false, 0.0},
        {0, 3, 4, false, 0.0},
    };
    for (const Case& c : cases) {
        COvenStart start;
        start.SetStartMode(c.mode);
        start.SetStartType(c.type);
        // All four values are set in each case and differ from one another, so picking the wrong
        // one shows in the result.
        start.SetDistance(CMillimeters(12.5, kLengthMillimeters));
        start.SetTime(CMilliseconds(3000));
        COleDateTime clock;
        clock = COleDateTime(44000.5);
        start.SetClockTime(clock);
        start.SetTemperature(CDegreesC(217.0, kUnitCelsius));
        // Starts outside the expected kinds, which proves that the call sets the kind even when it
        // finds no value.
        int kind = -1;
        double value = -1.0;
        EXPECT_EQ(start.GetStartValue(kind, value), c.found) << c.mode << "/" << c.type;
        EXPECT_EQ(kind, c.kind) << c.mode << "/" << c.type;
        if (c.found) {
            EXPECT_DOUBLE_EQ(value, c.value);
        }
    }
}

TEST(OvenStart, ClockTimesCompareWithinHalfASecond)
{
    // COleDateTime counts in days, so one second is 1/86400.
    const double second = 1.0 / 86400.0;
    COleDateTime base(45000.0);
    COleDateTime near(45000.0 + 0.4 * second);
    COleDateTime far(45000.0 + 0.6 * second);
    COleDateTime invalidA(45000.0), invalidB(45000.0);
    invalidA.SetStatus(COleDateTime::invalid);
    invalidB.SetStatus(COleDateTime::invalid);
    // Two different values under the null status show that the status alone decides here.
    COleDateTime nullA(1.0), nullB(2.0);
    nullA.SetStatus(COleDateTime::null);
    nullB.SetStatus(COleDateTime::null);

    EXPECT_EQ(CompareDateTimes(base, near), 0);
    // A gap of 0.6 seconds is over the half-second limit, while 0.4 seconds above still counts as
    // equal.
    EXPECT_EQ(CompareDateTimes(base, far), 1);
    // Two invalid times differ even with the same value inside, unlike two null times.
    EXPECT_EQ(CompareDateTimes(invalidA, invalidB), 1);
    EXPECT_EQ(CompareDateTimes(nullA, nullB), 0);
    EXPECT_EQ(CompareDateTimes(base, invalidA), 1);

    COvenStart a, b;
    a.SetClockTime(base);
    b.SetClockTime(near);
    EXPECT_TRUE(a.IsEqual(b));
    b.SetClockTime(far);
    EXPECT_FALSE(a.IsEqual(b));
    a.SetClockTime(invalidA);
    b.SetClockTime(invalidB);
    // Follows from the rule for invalid times: two starts that both hold one are not equal.
    EXPECT_FALSE(a.IsEqual(b));
}

}  // namespace oven_start_test

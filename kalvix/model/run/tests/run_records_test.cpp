// Virtual probe definitions, custom units and the process optimisation
// record: their stored forms, old schemas and list operations.
#include "kalvix/model/run/records/custom_units.h"
#include "kalvix/model/recipes/process_optimisation.h"
#include "kalvix/model/run/virtual_probe_calculation_parameters.h"

#include "kalvix/model/parameters/tests/parameters_fixture.h"
#include "kalvix/foundation/maths/unset.h"

#include <gtest/gtest.h>

#include <memory>

namespace run_records_test {

using namespace parameters_fixture;

// ---------------------------------------------------------------------------
// Virtual probe calculation parameters

TEST(VirtualProbeParameters, MeanRecordStoresTheKindWordWithItsMarker)
{
    // The layout is the kind word, the enabled flag, the entry count and then the entries. The
    // mean's kind is 0, so its word is the marker 0x100 alone. Equal entries are stored one by
    // one, not merged.
    CVirtualProbeCalculationMeanParameters mean;
    mean.m_nEnabled = 1;
    mean.AddProbeEntry(0);
    mean.AddProbeEntry(1);
    mean.AddProbeEntry(1);
    const Bytes expected = ArchiveBytes().I32(0x100).I32(1).I32(3).I32(0).I32(1).I32(1).bytes;
    EXPECT_EQ(StoreToBytes(mean), expected);
}

TEST(VirtualProbeParameters, ReadingKeepsTheLowByteOfTheKindWord)
{
    struct Case {
        std::int32_t word;
        int kind;
    };
    // The kind is the word & 0xFF: 0x101 gives 1 and 0x1FF gives 255. A word without the marker,
    // 0x002, loads as well, and a kind is kept even when it is as high as 255.
    const Case cases[] = {{0x101, 1}, {0x002, 2}, {0x1FF, 255}, {0x100, 0}};
    for (const Case& c : cases) {
        CVirtualProbeCalculationParameters p;
        // LoadFromBytes gives -1 for a load that succeeded and the cause of the archive exception
        // for one that failed.
        ASSERT_EQ(LoadFromBytes(p, ArchiveBytes().I32(c.word).I32(0).I32(0).bytes), -1);
        EXPECT_EQ(p.m_nKind, c.kind) << c.word;
    }
}

TEST(VirtualProbeParameters, DerivativePeriodIsStoredAsADoubleAndReadAsWholeMilliseconds)
{
    CVirtualProbeCalculationFDParameters fd;
    fd.m_derivativePeriod = CMilliseconds(2500);
    fd.AddProbeEntry(1);
    // The period comes after the fields shared with the mean record, so the entries have to be
    // read in full before it. The kind word is the marker plus kind 1.
    const Bytes expected = ArchiveBytes().I32(0x101).I32(0).I32(1).I32(1).F64(2500.0).bytes;
    EXPECT_EQ(StoreToBytes(fd), expected);

    CVirtualProbeCalculationFDParameters back;
    ASSERT_EQ(LoadFromBytes(back, expected), -1);
    EXPECT_EQ(back.m_derivativePeriod.GetMilliseconds(), 2500);
    EXPECT_EQ(back.m_nKind, CVirtualProbeCalculationParameters::kindFirstDerivative);

    // The fraction is cut off, not rounded: 2500.9 becomes 2500, not 2501.
    ASSERT_EQ(LoadFromBytes(back, ArchiveBytes().I32(0x101).I32(1).I32(0).F64(2500.9).bytes), -1);
    EXPECT_EQ(back.m_derivativePeriod.GetMilliseconds(), 2500);
}

TEST(VirtualProbeParameters, ShortRecordKeepsTheEntriesReadSoFar)
{
    CVirtualProbeCalculationParameters p;
    // The count promises three entries but only 7 and 8 are there. A failed load therefore leaves
    // the object partly filled, not as it was before.
    EXPECT_EQ(LoadFromBytes(p, ArchiveBytes().I32(0x100).I32(1).I32(3).I32(7).I32(8).bytes),
              CArchiveException::endOfFile);
    EXPECT_EQ(p.GetProbeEntryCount(), 2);
    EXPECT_EQ(p.GetProbeEntry(1), 8);

    // A negative count has its own cause, badIndex, so it can be told from a record that merely
    // ends too soon.
    CVirtualProbeCalculationParameters negative;
    EXPECT_EQ(LoadFromBytes(negative, ArchiveBytes().I32(0x100).I32(1).I32(-1).bytes), CArchiveException::badIndex);
}

TEST(VirtualProbeParameters, EntriesOutsideTheListAreNeutral)
{
    CVirtualProbeCalculationParameters p;
    // With no entries there is no selected probe, and -1 says so, since 0 is a valid index.
    EXPECT_EQ(p.GetFirstSelectedProbe(), -1);
    for (int v : {0, 0, 1, 1})
        p.AddProbeEntry(v);
    // An entry is a flag and its position is the probe index: in 0, 0, 1, 1 the first flag set is
    // at index 2.
    EXPECT_EQ(p.GetFirstSelectedProbe(), 2);
    // Indexes -1 and 4 lie just outside the four entries. Reading there gives 0, the same as a
    // probe that is not selected, and setting there returns 0 and adds no entry to report.
    EXPECT_EQ(p.GetProbeEntry(-1), 0);
    EXPECT_EQ(p.GetProbeEntry(4), 0);
    EXPECT_EQ(p.SetProbeEntry(4, 1), 0);
    EXPECT_EQ(p.SetProbeEntry(0, 1), 1);
    EXPECT_EQ(p.GetFirstSelectedProbe(), 0);
}

TEST(VirtualProbeParameters, CloneKeepsTheClassAndEveryField)
{
    CVirtualProbeCalculationFDParameters fd;
    fd.m_derivativePeriod = CMilliseconds(4000);
    fd.m_nEnabled = 1;
    fd.AddProbeEntry(1);
    const CVirtualProbeCalculationParameters& base = fd;
    // The clone is made through the base reference, as a holder of mixed kinds would do it. A copy
    // of the base part alone would lose the period and fail the cast below. The caller owns the
    // object returned.
    std::unique_ptr<CVirtualProbeCalculationParameters> clone(base.Clone());
    auto* typed = dynamic_cast<CVirtualProbeCalculationFDParameters*>(clone.get());
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->m_derivativePeriod.GetMilliseconds(), 4000);
    EXPECT_EQ(typed->m_nEnabled, 1);
    EXPECT_EQ(typed->m_probeSelection, fd.m_probeSelection);

    std::unique_ptr<CVirtualProbeCalculationParameters> mean(CVirtualProbeCalculationMeanParameters().Clone());
    EXPECT_NE(dynamic_cast<CVirtualProbeCalculationMeanParameters*>(mean.get()), nullptr);
}

// ---------------------------------------------------------------------------
// Custom units

namespace {

// The limits default to 0. The cases below for types 3, 4 and 7 leave them so and still convert,
// because their input range comes from the sensor type and not from these two zeros.
CAxisCustomUnits Units(int sensorType, int use, double min, double max, double limitMin = 0, double limitMax = 0)
{
    CAxisCustomUnits u;
    u.SensorType = sensorType;
    u.Use = use;
    u.Min = min;
    u.Max = max;
    u.LimitMin = limitMin;
    u.LimitMax = limitMax;
    return u;
}

}  // namespace

TEST(AxisCustomUnits, ConvertsLinearlyFromTheSensorsInputRange)
{
    struct Case {
        CAxisCustomUnits units;
        double in;
        double out;
    };
    // The result is Min + (in - lower) / (upper - lower) * (Max - Min). For type 4, 5 lies (5 +
    // 10) / 20 = 0.75 of the way up, so the result is -50 + 0.75 * 100 = 25. An empty range would
    // divide by zero, so the value is passed through. A value that is not set must also come out
    // unchanged, or scaling would turn it into an ordinary-looking reading.
    const Case cases[] = {
        {Units(5, 1, 0, 100, 0, 10000), 2500, 25},   // the record's own input range
        {Units(4, 1, -50, 50), 5, 25},                // fixed range -10 .. 10
        {Units(3, 1, 0, 1, 0, 0), 50, 0.5},           // humidity 0 .. 100
        {Units(7, 1, 0, 4), 0, 2},
        {Units(5, 0, 0, 100, 0, 10000), 2500, 2500},  // not in use
        {Units(8, 1, 0, 100), 2500, 2500},            // no range for the type
        {Units(6, 1, 0, 100, 500, 500), 70, 70},      // an empty range converts nothing
        {Units(5, 1, 0, 100, 0, 10000), kUnsetValue, kUnsetValue},  // a value that is not set
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.units.SensorType);
        EXPECT_DOUBLE_EQ(c.units.Convert(c.in), c.out);
    }
}

// A humidity axis spans the whole range of the humidity unit shown; the
// other sensor types keep their own ranges whatever the unit.
TEST(AxisCustomUnits, HumidityInputRangeFollowsTheHumidityUnit)
{
    struct Case {
        int sensorType;
        int humidityUnit;
        double upper;
    };
    // The last case pairs type 4 with unit 3, which raises a humidity axis to 1000000, and still
    // expects 10.
    const Case cases[] = {
        {3, 0, 100.0}, {3, 1, 1000000.0}, {3, 2, 100.0}, {3, 3, 1000000.0}, {3, 4, 1000.0}, {4, 3, 10.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.sensorType << " unit " << c.humidityUnit);
        // No case expects -1 for either bound, so an output that was never written shows up as a
        // failure.
        double lower = -1.0;
        double upper = -1.0;
        GetSensorInputRange(c.sensorType, c.humidityUnit, nullptr, lower, upper);
        EXPECT_EQ(lower, c.sensorType == 3 ? 0.0 : -10.0);
        EXPECT_EQ(upper, c.upper);
    }
}

TEST(AxisCustomUnits, StoresItsFieldsAndFillsTheInputRangeOfOlderRecords)
{
    CAxisCustomUnits u = Units(6, 1, -1.5, 2.0, 10, 20);
    u.Name = "Oxygen";
    u.Unit = "ppm";
    // The last two numbers, the input range, are what schema 2 adds; a schema 1 record ends after
    // Min and Max.
    const Bytes expected = ArchiveBytes()
                               .Class("CAxisCustomUnits", 2)
                               .I32(6).I32(1).Str("Oxygen").Str("ppm").F64(-1.5).F64(2.0).F64(10).F64(20)
                               .bytes;
    EXPECT_EQ(StoreToBytes(u), expected);
    CAxisCustomUnits back;
    ASSERT_EQ(LoadFromBytes(back, expected), -1);
    EXPECT_TRUE(back.IsEqual(u));

    struct Case {
        int sensorType;
        double lower;
        double upper;
    };
    // Type 9 has no range of its own and gets 0 to 0, an empty range, rather than a failed load.
    const Case cases[] = {{6, 0, 24000}, {5, 0, 11000}, {3, 0, 100}, {4, -10, 10}, {9, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sensorType);
        CAxisCustomUnits old;
        // These values must not survive the load. The older record carries no input range, so the
        // load has to overwrite both limits from the sensor type it has just read; leftovers would
        // scale the axis wrongly.
        old.LimitMin = 123;
        old.LimitMax = 456;
        ASSERT_EQ(LoadFromBytes(old, ArchiveBytes()
                                         .Class("CAxisCustomUnits", 1)
                                         .I32(c.sensorType).I32(1).Str("n").Str("u").F64(0).F64(1)
                                         .bytes),
                  -1);
        EXPECT_DOUBLE_EQ(old.LimitMin, c.lower);
        EXPECT_DOUBLE_EQ(old.LimitMax, c.upper);
    }
}

TEST(AxisCustomUnits, ListOperations)
{
    // Sensor type 6 is in the list twice, with Max 2 and 3, so the lookup below shows which one
    // wins.
    std::vector<CAxisCustomUnits> list = {Units(5, 0, 0, 1), Units(6, 1, 0, 2), Units(6, 0, 0, 3)};
    CAxisCustomUnits* found = FindAxisCustomUnits(&list, 6);
    ASSERT_NE(found, nullptr);
    EXPECT_DOUBLE_EQ(found->Max, 2);   // the first of the two
    EXPECT_EQ(FindAxisCustomUnits(&list, 4), nullptr);
    // A null list is searched like an empty one. The cast gives the bare null pointer its list
    // type.
    EXPECT_EQ(FindAxisCustomUnits(static_cast<std::vector<CAxisCustomUnits>*>(nullptr), 5), nullptr);

    // The copy replaces what the target held: its one entry of type 7 goes and the size becomes 3,
    // not 4.
    std::vector<CAxisCustomUnits> target = {Units(7, 1, 0, 9)};
    CopyAxisCustomUnitsList(&list, &target);
    ASSERT_EQ(target.size(), 3u);
    EXPECT_TRUE(target[2].IsEqual(list[2]));
    // A null source leaves the target as it is instead of emptying it.
    CopyAxisCustomUnitsList(nullptr, &target);
    EXPECT_EQ(target.size(), 3u);

    // The two differ only in the case of the name, which is enough to make them unequal.
    CAxisCustomUnits renamed = list[0];
    renamed.Name = "A";
    CAxisCustomUnits lower = renamed;
    lower.Name = "a";
    EXPECT_FALSE(renamed.IsEqual(lower));
}

TEST(CustomUnits, StoresAndComparesEveryField)
{
    // The four settings all differ, so two of them stored in swapped places would be noticed, and
    // the negative one shows that the sign is kept.
    CCustomUnits units;
    units.SetUse(1);
    units.SetName("Volt");
    units.SetSetting1(1);
    units.SetSetting2(-2);
    units.SetSetting3(3);
    units.SetSetting4(4);
    const Bytes expected =
        ArchiveBytes().Class("CCustomUnits", 1).I32(1).Str("Volt").I32(1).I32(-2).I32(3).I32(4).bytes;
    EXPECT_EQ(StoreToBytes(units), expected);

    CCustomUnits back;
    ASSERT_EQ(LoadFromBytes(back, expected), -1);
    EXPECT_TRUE(back.IsEqual(units));
    back.SetName("volt");
    EXPECT_FALSE(back.IsEqual(units));
    // Only the last field differs here, so a comparison that stopped early would wrongly call the
    // two equal.
    CCustomUnits copy(units);
    copy.SetSetting4(5);
    EXPECT_FALSE(copy.IsEqual(units));
    // A record cut short is reported, not completed with default values.
    EXPECT_EQ(LoadFromBytes(back, Truncated(expected, 2)), CArchiveException::endOfFile);
}

// ---------------------------------------------------------------------------
// Process optimisation

TEST(ProcessOptimisation, NewRecordStoresThirtySixBytesAfterItsHeader)
{
    // Three fields of 8 bytes and three of 4 make 24 + 12 = 36. Both lists are empty and add no
    // entries.
    CProcessOptimisation record;
    const Bytes header = ArchiveBytes().Class("CProcessOptimisation", 1).bytes;
    const Bytes expected = ArchiveBytes().Append(header).I64(0).F64(0.0).I64(0).I32(0).I32(0).I32(0).bytes;
    const Bytes stored = StoreToBytes(record);
    EXPECT_EQ(stored, expected);
    // The header is subtracted because its length is not part of the 36 bytes.
    EXPECT_EQ(stored.size() - header.size(), 36u);
}

TEST(ProcessOptimisation, ListsRoundTripAndOrderMatters)
{
    CProcessOptimisation record;
    record.m_firstTime = CMilliseconds(5);
    record.m_dLineSpeed = 0.75;
    record.m_processTime = CMilliseconds(240000);
    record.m_zoneChanges = {1.5, -2.0, 0.0};
    record.m_nSpeedChange = -20;
    record.m_times = {CMilliseconds(10), CMilliseconds(20)};

    const Bytes bytes = StoreToBytes(record);
    CProcessOptimisation back;
    back.m_zoneChanges = {9, 9, 9, 9, 9};   // replaced, not appended to
    ASSERT_EQ(LoadFromBytes(back, bytes), -1);
    EXPECT_TRUE(back.IsEqual(&record));
    EXPECT_EQ(back.GetProcessTime().GetMilliseconds(), 240000);

    // The same three values in another order make a different record, as a change belongs to its
    // position in the list.
    CProcessOptimisation swapped(record);
    std::swap(swapped.m_zoneChanges[0], swapped.m_zoneChanges[1]);
    EXPECT_FALSE(swapped.IsEqual(&record));
    EXPECT_FALSE(record.IsEqual(nullptr));

    CProcessOptimisation target;
    record.CopyTo(&target);
    EXPECT_TRUE(target.IsEqual(&record));
    // A null target is accepted and nothing is copied; the call only has to return.
    record.CopyTo(nullptr);

    EXPECT_EQ(LoadFromBytes(back, Truncated(bytes, 4)), CArchiveException::endOfFile);
}

}  // namespace run_records_test

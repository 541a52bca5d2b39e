// The parameters of the slope analysis and the slope markers of a run.
#include "kalvix/model/parameters/slope_analysis_parameters.h"
#include "kalvix/model/run/records/slope_marker.h"

#include "parameters_fixture.h"

#include <gtest/gtest.h>

#include <limits>

namespace slope_parameters_test {

using namespace parameters_fixture;

namespace {

// Checks the slope parameters and slope markers in memory and as archive bytes, including records
// of older schemas. Filled gives a set whose fields are easy to tell from defaults, and OldRecord
// writes the bytes of schemas 1 to 7. Loading an old record into a filled object shows which
// fields the record defines and which it leaves alone. The rule list here is the standard one, as
// pairs of id and kind: 0 for a double limit, 1 for a time limit. It is compared in order.
const std::vector<Rule> kSlopeRules = {{1, 0}, {2, 0}, {4, 1}, {8, 1}, {16, 1}, {32, 1}};

// The values differ from the defaults listed in the first test, and the two periods differ from
// each other, so a lost or swapped field shows up in a comparison.
CSlopeAnalysisParameters Filled()
{
    CSlopeAnalysisParameters p;
    p.SetSampleCount(6);
    p.SetSlopePeriod(CMilliseconds(20000));
    p.SetNegativeSlopePeriod(CMilliseconds(30000));
    p.SetStoredValue1(1.25);
    p.SetStoredValue2(-2.5);
    p.SetSeparateNegativePeriod(1);
    p.SetCalculationSwitch(2);
    p.SetThresholdTemperature(217.0);
    p.SetPerZoneAlarms(1);
    p.SetReferenceTemperature(150.0);
    return p;
}

// A record of the given schema as an older program wrote it, after a base
// record with the given limit mask.
Bytes OldRecord(int schema, unsigned mask, long long period)
{
    ArchiveBytes b;
    // The sample count comes first, then the limits in id order: 3.5 for id 1 and 2.5 for id 2,
    // followed by the times for 4, 8, 16 and 32.
    b.OldBase(mask).Class("CSlopeAnalysisParameters", schema).I32(4).F64(3.5).F64(2.5);
    for (long long t : {60000LL, 30000LL, 90000LL, 45000LL})
        b.I64(t);
    // Each schema keeps the fields before it and appends its own, so the conditions add up: a
    // schema 4 record also gets the period and the two values. Schema 1 ignores the period
    // argument.
    if (schema >= 2)
        b.I64(period);
    if (schema >= 3)
        b.F64(1.0).F64(2.0);
    if (schema >= 4)
        b.I64(8000);
    if (schema >= 5)
        b.I32(1);
    if (schema >= 6)
        b.F64(200.0);
    if (schema >= 7)
        b.I32(1);
    return b.bytes;
}

}  // namespace

TEST(SlopeParameters, Defaults)
{
    const CSlopeAnalysisParameters p;
    EXPECT_EQ(p.GetType(), 5);
    EXPECT_EQ(p.GetSampleCount(), 0);
    // A new object has 50 ms, not the 10 s that SetDefaultPeriods sets and that old records
    // without a period receive.
    EXPECT_EQ(p.GetSlopePeriod().GetMilliseconds(), 50);
    EXPECT_EQ(p.GetNegativeSlopePeriod().GetMilliseconds(), 50);
    EXPECT_EQ(p.GetSeparateNegativePeriod(), 0);
    EXPECT_EQ(p.GetCalculationSwitch(), 0);
    EXPECT_DOUBLE_EQ(p.GetThresholdTemperature(), 0.0);
    EXPECT_EQ(p.GetPerZoneAlarms(), 0);
    EXPECT_DOUBLE_EQ(p.GetReferenceTemperature(), 183.0);
    EXPECT_EQ(RulesOf(p), kSlopeRules);
    EXPECT_TRUE(AllDefaultState(p));

    CSlopeAnalysisParameters cleared = Filled();
    cleared.FindAlarmParameters(4)->SetActive(1);
    cleared.AddAlarmParameters(new CAlarmParametersDouble(1));
    // Clearing restores the six standard rules in their default state: the extra rule with id 1
    // goes and rule 4 is inactive again. DeleteAlarmParameters, used further down, is the call
    // that empties the list.
    cleared.ClearAlarmParameters();
    EXPECT_EQ(RulesOf(cleared), kSlopeRules);
    EXPECT_TRUE(AllDefaultState(cleared));
}

TEST(SlopeParameters, PeriodsAndSamplesKeptConsistent)
{
    struct Case { int count; long long period; long long interval; int force; int expectedCount; long long expectedPeriod; };
    const Case cases[] = {
        {1, 30000, 2000, 1, 1, 50},          // forced: (1 - 1) x interval, at least 50 ms
        {11, 30000, 2000, 1, 11, 20000},
        {0, 30000, 2000, 1, 0, 50},
        {3, 0, 1000, 0, 3, 2000},            // a count without a period gives the period
        {0, 30000, 4000, 0, 7, 30000},       // a period without a count gives the count, truncated
        {0, 30000, 0, 0, 10, 30000},         // ... 10 without an interval
        {5, 30000, 1000, 0, 5, 30000},       // both set: nothing
        {0, 0, 1000, 0, 0, 0},
        {0, 9000000000000000000LL, 1, 0, 2147483647, 9000000000000000000LL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " " << c.period << " " << c.interval << " " << c.force);
        CSlopeAnalysisParameters p;
        p.SetSampleCount(c.count);
        p.SetSlopePeriod(CMilliseconds(c.period));
        // Forced, the count decides: 11 samples at 2000 ms give (11 - 1) x 2000 = 20000 ms, and a
        // count of 0 or 1 ends at the 50 ms minimum. Not forced, only a missing value is filled
        // in: 30000 / 4000 = 7.5 gives 7 samples. The last case would give 9e18 samples and must
        // stop at the largest int instead of overflowing.
        p.SyncSamplesAndPeriod(CMilliseconds(c.interval), c.force);
        EXPECT_EQ(p.GetSampleCount(), c.expectedCount);
        EXPECT_EQ(p.GetSlopePeriod().GetMilliseconds(), c.expectedPeriod);
    }

    CSlopeAnalysisParameters p;
    p.SetDefaultPeriods();
    EXPECT_EQ(p.GetSlopePeriod().GetMilliseconds(), 10000);
    EXPECT_EQ(p.GetNegativeSlopePeriod().GetMilliseconds(), 10000);

    const CSlopeAnalysisParameters source = Filled();
    CSlopeAnalysisParameters target;
    source.CopyPeriodsTo(&target);
    EXPECT_EQ(target.GetSlopePeriod().GetMilliseconds(), 20000);
    EXPECT_EQ(target.GetNegativeSlopePeriod().GetMilliseconds(), 30000);
    EXPECT_EQ(target.GetSeparateNegativePeriod(), 1);
    EXPECT_EQ(target.GetSampleCount(), 0);   // only the periods
    // A null target is allowed and must simply do nothing.
    source.CopyPeriodsTo(nullptr);
}

TEST(SlopeParameters, CopiesClonesAndComparisons)
{
    const CSlopeAnalysisParameters source = Filled();
    std::unique_ptr<CAnalysisParameters> clone(source.Clone());
    EXPECT_TRUE(clone->IsEqual(&source));
    CSlopeAnalysisParameters assigned;
    assigned = source;
    EXPECT_TRUE(assigned.IsEqual(&source));
    CSlopeAnalysisParameters target;
    source.CopyTo(&target);
    EXPECT_TRUE(target.IsEqual(&source));
    CSlopeAnalysisParameters from;
    from.CopyFrom(&source);
    EXPECT_TRUE(from.IsEqual(&source));
    CAnalysisParameters plain;
    source.CopyTo(&plain);
    // A base object can receive the base part of a copy but never equals a slope set.
    EXPECT_FALSE(source.IsEqual(&plain));

    struct Change { const char* what; void (*apply)(CSlopeAnalysisParameters&); };
    // One entry per compared field; a field added to the class needs one too. The threshold entry
    // moves the value by only 0.000001, which must already count as a difference.
    const Change changes[] = {
        {"samples", [](CSlopeAnalysisParameters& p) { p.SetSampleCount(7); }},
        {"period", [](CSlopeAnalysisParameters& p) { p.SetSlopePeriod(CMilliseconds(1)); }},
        {"negative period", [](CSlopeAnalysisParameters& p) { p.SetNegativeSlopePeriod(CMilliseconds(1)); }},
        {"value 1", [](CSlopeAnalysisParameters& p) { p.SetStoredValue1(0); }},
        {"value 2", [](CSlopeAnalysisParameters& p) { p.SetStoredValue2(0); }},
        {"separate", [](CSlopeAnalysisParameters& p) { p.SetSeparateNegativePeriod(0); }},
        {"calculation switch", [](CSlopeAnalysisParameters& p) { p.SetCalculationSwitch(0); }},
        {"threshold", [](CSlopeAnalysisParameters& p) { p.SetThresholdTemperature(217.000001); }},
        {"per zone", [](CSlopeAnalysisParameters& p) { p.SetPerZoneAlarms(0); }},
        {"reference", [](CSlopeAnalysisParameters& p) { p.SetReferenceTemperature(183); }},
        {"type", [](CSlopeAnalysisParameters& p) { p.SetType(4); }},
        {"rule", [](CSlopeAnalysisParameters& p) { p.FindAlarmParameters(2)->SetActive(1); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        CSlopeAnalysisParameters other(source);
        // Confirms that the copy is equal beforehand, so the inequality below can come only from
        // the change.
        EXPECT_TRUE(other.IsEqual(&source));
        c.apply(other);
        EXPECT_FALSE(other.IsEqual(&source));
    }
}

TEST(SlopeParameters, StoredBytesAfterTheBaseRecord)
{
    CSlopeAnalysisParameters p = Filled();
    ArchiveBytes expected;
    // The sample count is followed by six zeros in the places of the old limits, two doubles and
    // four times. They are still written so that later fields keep their position.
    expected.Class("CSlopeAnalysisParameters", 8).I32(6).F64(0).F64(0).I64(0).I64(0).I64(0).I64(0);
    // The order follows the schemas that brought the fields: period, two values, negative period,
    // separate flag, threshold, per-zone flag and, new in schema 8, the reference temperature.
    expected.I64(20000).F64(1.25).F64(-2.5).I64(30000).I32(1).F64(217.0).I32(1).F64(150.0);
    EXPECT_EQ(OwnBytes(p), expected.bytes);

    // The calculation switch is not stored: a new object reads 0.
    CSlopeAnalysisParameters loaded;
    ASSERT_TRUE(FromBytes(StoreToBytes(p), loaded));
    EXPECT_EQ(loaded.GetCalculationSwitch(), 0);
    loaded.SetCalculationSwitch(2);
    // With the switch put back by hand the sets are equal, so it is the one compared field lost in
    // storing.
    EXPECT_TRUE(loaded.IsEqual(&p));
}

TEST(SlopeParameters, OlderSchemasFillWhatTheyLack)
{
    struct Case {
        int schema; long long period;
        long long expectedPeriod, expectedNegative; double v1; int separate; double threshold; int perZone; double reference;
    };
    // The object loaded into starts from Filled(): fields newer than the
    // record keep those values, except the periods and the switch, which
    // older records define.
    const Case cases[] = {
        {1, 0, 10000, 10000, 1.25, 0, 217.0, 1, 150.0},
        {2, 0, 10000, 10000, 1.25, 0, 217.0, 1, 150.0},   // a zero period becomes 10 s
        {3, 4000, 4000, 4000, 1.0, 0, 217.0, 1, 150.0},   // the negative period follows the period
        {4, 4000, 4000, 8000, 1.0, 0, 217.0, 1, 150.0},
        {5, 4000, 4000, 8000, 1.0, 1, 217.0, 1, 150.0},
        {6, 4000, 4000, 8000, 1.0, 1, 200.0, 1, 150.0},
        {7, 4000, 4000, 8000, 1.0, 1, 200.0, 1, 150.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.schema);
        CSlopeAnalysisParameters loaded = Filled();
        // For schema 3 with a period of 4000 ms, both periods become 4000. Schema 4 adds its own
        // 8000 ms for the negative one.
        ASSERT_TRUE(FromBytes(OldRecord(c.schema, 0, c.period), loaded));
        EXPECT_EQ(loaded.GetSampleCount(), 4);
        EXPECT_EQ(loaded.GetSlopePeriod().GetMilliseconds(), c.expectedPeriod);
        EXPECT_EQ(loaded.GetNegativeSlopePeriod().GetMilliseconds(), c.expectedNegative);
        EXPECT_DOUBLE_EQ(loaded.GetStoredValue1(), c.v1);
        // Filled sets this switch to 1, so the 0 expected up to schema 4 shows that the load
        // resets it and does not keep the old value.
        EXPECT_EQ(loaded.GetSeparateNegativePeriod(), c.separate);
        EXPECT_DOUBLE_EQ(loaded.GetThresholdTemperature(), c.threshold);
        EXPECT_EQ(loaded.GetPerZoneAlarms(), c.perZone);
        EXPECT_DOUBLE_EQ(loaded.GetReferenceTemperature(), c.reference);
        EXPECT_TRUE(AllDefaultState(loaded));   // no mask: no limits converted
    }
}

TEST(SlopeParameters, LimitsOfTheOldestRecordsBecomeRules)
{
    for (int schema : {1, 2}) {
        SCOPED_TRACE(schema);
        CSlopeAnalysisParameters loaded;
        // Emptying the list first proves that the conversion creates the rules it needs and does
        // not rely on those of the constructor.
        loaded.DeleteAlarmParameters();
        ASSERT_TRUE(FromBytes(OldRecord(schema, 1 | 2 | 4 | 8 | 16 | 32, 0), loaded));
        EXPECT_EQ(RulesOf(loaded), kSlopeRules);
        EXPECT_DOUBLE_EQ(loaded.FindAlarmParameters(1)->GetDoubleValue(), 3.5);
        EXPECT_DOUBLE_EQ(loaded.FindAlarmParameters(2)->GetDoubleValue(), 2.5);
        const long long times[] = {60000, 30000, 90000, 45000};
        const int ids[] = {4, 8, 16, 32};
        for (int i = 0; i < 4; ++i) {
            const CAlarmParameters* rule = loaded.FindAlarmParameters(ids[i]);
            EXPECT_EQ(rule->GetTimeValue().GetMilliseconds(), times[i]);
            EXPECT_EQ(rule->GetActive(), 1);
            // Unlike the time limits of old rise/fall records, these belong to no range, so their
            // level stays -1.
            EXPECT_EQ(rule->GetLevelIndex(), -1);
        }
    }
    // Only the ids of the mask; a schema 3 record is never converted.
    CSlopeAnalysisParameters some;
    ASSERT_TRUE(FromBytes(OldRecord(2, 2 | 16, 0), some));
    // The record holds 3.5 for this id too, but its bit is missing from the mask, so the rule
    // stays inactive.
    EXPECT_EQ(some.FindAlarmParameters(1)->GetActive(), 0);
    EXPECT_EQ(some.FindAlarmParameters(2)->GetActive(), 1);
    EXPECT_EQ(some.FindAlarmParameters(16)->GetActive(), 1);
    EXPECT_EQ(some.FindAlarmParameters(4)->GetActive(), 0);
    CSlopeAnalysisParameters newer;
    // The mask has all the needed bits and the limit places are filled, so the schema alone keeps
    // the rules in their default state.
    ASSERT_TRUE(FromBytes(OldRecord(3, 0xFF, 5000), newer));
    EXPECT_TRUE(AllDefaultState(newer));
}

TEST(SlopeParameters, DamagedRecordsAreRefused)
{
    CSlopeAnalysisParameters p = Filled();
    const Bytes good = StoreToBytes(p);
    CSlopeAnalysisParameters loaded;
    // The record ends with the 8-byte reference temperature; without its last 4 bytes that read
    // fails, after the earlier fields have been taken over.
    EXPECT_EQ(LoadFromBytes(loaded, Bytes(good.begin(), good.end() - 4)), CArchiveException::endOfFile);
    // What was read before the end stays.
    EXPECT_EQ(loaded.GetSampleCount(), 6);
    Bytes future = good;
    // Past the base record and the 2-byte new-class tag lies the low byte of the schema. Changing
    // it from 8 to 9 makes a record newer than the class can read.
    future[good.size() - OwnBytes(p).size() + 2] = 9;
    EXPECT_EQ(LoadFromBytes(loaded, future), CArchiveException::badSchema);
}

TEST(SlopeMarker, StoredAsDoublesAndTruncatedOnLoad)
{
    CSlopeMarker m;
    m.m_start.Set(CMilliseconds(1500), 120.5);
    m.m_end.Set(CMilliseconds(-2500), 180.25);
    ArchiveBytes expected;
    expected.Class("CSlopeMarker", 1).F64(1500.0).F64(120.5).F64(-2500.0).F64(180.25);
    EXPECT_EQ(StoreToBytes(m), expected.bytes);

    ArchiveBytes fractional;
    fractional.Class("CSlopeMarker", 1).F64(1500.7).F64(1).F64(-2500.9).F64(2);
    // The times are doubles in the record but whole milliseconds in memory. Rounding down would
    // turn -2500.9 into -2501, while truncating gives -2500.
    CSlopeMarker loaded;
    ASSERT_TRUE(FromBytes(fractional.bytes, loaded));
    EXPECT_EQ(loaded.m_start.GetTime().GetMilliseconds(), 1500);
    EXPECT_EQ(loaded.m_end.GetTime().GetMilliseconds(), -2500);   // toward zero
    EXPECT_DOUBLE_EQ(loaded.m_end.GetValue(), 2);

    CSlopeMarker copy;
    copy = m;
    EXPECT_TRUE(copy.IsEqual(m));
    copy.m_end.SetValue(180.26);
    EXPECT_FALSE(copy.IsEqual(m));
}

TEST(SlopeMarker, DamagedTimesAreRefused)
{
    // None of these values fits a 64-bit integer, and converting such a double is undefined in
    // C++. The load must therefore check the time before converting it.
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), 1e300, -std::numeric_limits<double>::infinity()}) {
        ArchiveBytes b;
        b.Class("CSlopeMarker", 1).F64(bad).F64(1).F64(0).F64(2);
        CSlopeMarker loaded;
        EXPECT_NE(LoadFromBytes(loaded, b.bytes), -1);
    }
    ArchiveBytes shortRecord;
    // The record stops after the start point, so reading the end point runs out of data.
    shortRecord.Class("CSlopeMarker", 1).F64(1).F64(1);
    CSlopeMarker loaded;
    EXPECT_EQ(LoadFromBytes(loaded, shortRecord.bytes), CArchiveException::endOfFile);
}

}  // namespace slope_parameters_test

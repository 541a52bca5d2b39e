// Rise/fall ranges and the parameters of the rise/fall analysis.
#include "kalvix/model/parameters/rise_fall_analysis_parameters.h"

#include "parameters_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace rise_fall_parameters_test {

using namespace parameters_fixture;

namespace {

// Checks the range class and the rise/fall parameters by building them in memory, storing them and
// comparing the bytes with a layout written out by hand. Range makes the ranges and AppendRange
// writes the same range as archive bytes, so a test can take either route to the same content.
// FromBytes only says whether a load worked; LoadFromBytes gives the archive error cause, with -1
// for a load that succeeded. The rule lists are compared as whole vectors, so the order of the
// rules counts as well as their ids.
CRiseFallRange Range(const char* name, double low, double high)
{
    CRiseFallRange r;
    r.SetName(name);
    r.SetLow(low);
    r.SetHigh(high);
    return r;
}

// classIndex > 0: the range class was registered before, as that index.
ArchiveBytes& AppendRange(ArchiveBytes& b, const CRiseFallRange& r, int classIndex = 0)
{
    // An archive names a class with its schema once and afterwards refers to it by index. A second
    // range written with Class again would not match what the archive expects, so callers pass the
    // index for every range after the first.
    if (classIndex > 0)
        b.ClassRef(classIndex);
    else
        b.Class("CRiseFallRange", 2);
    // The field order is the stored format: name, low, high, flag, then the two extras that schema
    // 1 lacks.
    return b.Str(r.GetName().GetString()).F64(r.GetLow()).F64(r.GetHigh()).I32(r.GetRangeFlag()).F64(
        r.GetExtraValue1()).F64(r.GetExtraValue2());
}

// Each entry is a rule id and its kind: 0 for rules with a double limit, 1 for those with a time
// limit. The ids are single bits, which lets the limit mask of old records select them. The order
// is not numeric: 256 and 512 stand between 2 and 4, and 1024 and 2048 between 8 and 16.
const std::vector<Rule> kFullRules = {{1, 0},   {2, 0},    {256, 0}, {512, 0}, {4, 0},  {8, 0},
                                      {1024, 0}, {2048, 0}, {16, 1},  {32, 1},  {64, 1}, {128, 1}};

// Tells whether the call raises the MFC invalid-argument exception. Other exceptions are not
// caught here and fail the calling test.
bool RaisesInvalidArgument(const std::function<void()>& call)
{
    try {
        call();
    } catch (CInvalidArgException* e) {
        // MFC throws exceptions by pointer, so the catcher must release the object; Delete does
        // that correctly for both static and heap-allocated exceptions.
        e->Delete();
        return true;
    }
    return false;
}

}  // namespace

TEST(RiseFallRange, ComparisonCopyAndStoredForm)
{
    CRiseFallRange a = Range("Test", 100, 150);
    a.SetRangeFlag(1);
    a.SetExtraValue1(0.5);
    a.SetExtraValue2(-2);
    CRiseFallRange b(a);
    EXPECT_TRUE(b.IsEqual(a));
    b.SetExtraValue1(0.5 + 1e-10);   // extras within 1e-9 are equal
    EXPECT_TRUE(b.IsEqual(a));
    b.SetExtraValue1(0.5 + 1e-8);
    EXPECT_FALSE(b.IsEqual(a));
    // Starting again from a before each change keeps the differences apart, so each failed
    // comparison has a single cause.
    b = a;
    // Only the case of the first letter differs, so names must compare case-sensitively.
    b.SetName("test");
    EXPECT_FALSE(b.IsEqual(a));
    b = a;
    // Doubles near 100 lie about 1.4e-14 apart, so adding 1e-12 really gives another value and is
    // not rounded away.
    b.SetLow(100 + 1e-12);   // low and high compare exactly
    EXPECT_FALSE(b.IsEqual(a));

    ArchiveBytes expected;
    AppendRange(expected, a);
    EXPECT_EQ(StoreToBytes(a), expected.bytes);
    CRiseFallRange loaded;
    ASSERT_TRUE(FromBytes(expected.bytes, loaded));
    EXPECT_TRUE(loaded.IsEqual(a));

    // Schema 1 stops after the flag: the extras stay as they were.
    ArchiveBytes old;
    old.Class("CRiseFallRange", 1).Str("Old").F64(20).F64(30).I32(0);
    CRiseFallRange target;
    // A value other than the default is needed here: it shows that the load leaves the field alone
    // and does not reset it.
    target.SetExtraValue2(7);
    ASSERT_TRUE(FromBytes(old.bytes, target));
    EXPECT_EQ(target.GetName(), "Old");
    EXPECT_DOUBLE_EQ(target.GetHigh(), 30);
    EXPECT_DOUBLE_EQ(target.GetExtraValue2(), 7);
}

TEST(RiseFallParameters, DefaultsAndRuleVariants)
{
    CRiseFallAnalysisParameters p;
    EXPECT_EQ(p.GetType(), 4);
    EXPECT_EQ(p.GetRangeCount(), 0);
    EXPECT_EQ(p.GetAlarmRange(), 0);
    EXPECT_EQ(p.GetPerRangeAlarms(), 0);
    EXPECT_EQ(p.GetTimeSetting().GetMilliseconds(), 1000);
    EXPECT_EQ(RulesOf(p), kFullRules);
    EXPECT_TRUE(AllDefaultState(p));

    CRiseFallAnalysisParameters chill(CRiseFallAnalysisParameters::kChillVariant);
    EXPECT_EQ(RulesOf(chill), (std::vector<Rule>{{64, 1}}));
    // Resetting replaces the list: the twelve rules shrink to the single rule 64, and variant 1
    // below brings back all twelve.
    p.ResetAlarmParameters(3);
    EXPECT_EQ(RulesOf(p), (std::vector<Rule>{{64, 1}}));
    EXPECT_TRUE(AllDefaultState(p));
    p.ResetAlarmParameters(1);
    EXPECT_EQ(RulesOf(p), kFullRules);
}

TEST(RiseFallParameters, RangeList)
{
    CRiseFallAnalysisParameters p;
    EXPECT_EQ(p.AddRange(Range("a", 1, 2)), 0);
    EXPECT_EQ(p.AddRange(Range("b", 3, 4)), 1);
    EXPECT_EQ(p.AddRange(Range("c", 5, 6)), 2);
    EXPECT_EQ(p.GetRange(3), nullptr);
    EXPECT_EQ(p.GetRange(-1), nullptr);
    // An index just past the end is answered with 0, whereas a negative index raises an exception
    // further down. Callers must be ready for both kinds of refusal.
    EXPECT_EQ(p.SetRange(3, Range("x", 0, 0)), 0);
    EXPECT_EQ(p.SetRange(1, Range("B", 3, 4)), 1);
    EXPECT_EQ(p.GetRange(1)->GetName(), "B");
    EXPECT_EQ(p.RemoveRange(3), 0);
    // Removing the first range moves the others down: B, c is left, so index 0 now finds B.
    EXPECT_EQ(p.RemoveRange(0), 1);
    EXPECT_EQ(p.GetRange(0)->GetName(), "B");
    // Truncating to more ranges than there are changes nothing and adds no empty ones.
    p.TruncateRanges(5);
    EXPECT_EQ(p.GetRangeCount(), 2);
    p.TruncateRanges(1);
    EXPECT_EQ(p.GetRangeCount(), 1);
    EXPECT_TRUE(RaisesInvalidArgument([&] { p.SetRange(-1, Range("x", 0, 0)); }));
    EXPECT_TRUE(RaisesInvalidArgument([&] { p.RemoveRange(-1); }));
    EXPECT_TRUE(RaisesInvalidArgument([&] { p.TruncateRanges(-1); }));
    // The three refused calls must leave the list as it was, with B as its one range.
    EXPECT_EQ(p.GetRangeCount(), 1);
    p.ClearRanges();
    EXPECT_EQ(p.GetRangeCount(), 0);
}

TEST(RiseFallParameters, CopiesClonesAndComparisons)
{
    // The ranges, alarm range, time setting, active rule and instance all differ from those of a
    // new object, so a copy that forgets one of them cannot pass as equal by accident.
    CRiseFallAnalysisParameters source;
    source.AddRange(Range("Ramp", 50, 150));
    source.AddRange(Range("Cool", 150, 50));
    source.SetAlarmRange(1);
    source.SetTimeSetting(CMilliseconds(2500));
    source.FindAlarmParameters(16)->SetActive(1);
    source.SetInstance(3);

    std::unique_ptr<CAnalysisParameters> clone(source.Clone());
    EXPECT_TRUE(clone->IsEqual(&source));
    CRiseFallAnalysisParameters copied(source);
    EXPECT_TRUE(copied.IsEqual(&source));
    // The target starts with another rule list and a range of its own; assignment has to replace
    // both, not merge them.
    CRiseFallAnalysisParameters assigned(3);
    assigned.AddRange(Range("x", 0, 0));
    assigned = source;
    EXPECT_TRUE(assigned.IsEqual(&source));
    CRiseFallAnalysisParameters target;
    source.CopyTo(&target);
    EXPECT_TRUE(target.IsEqual(&source));
    CRiseFallAnalysisParameters from;
    from.CopyFrom(&source);
    EXPECT_TRUE(from.IsEqual(&source));

    // A target of the base class can take only the base part, such as the instance number. The
    // comparison afterwards is false because the other object is not a rise/fall set.
    CAnalysisParameters plain;
    source.CopyTo(&plain);
    EXPECT_EQ(plain.GetInstance(), 3);
    EXPECT_FALSE(source.IsEqual(&plain));

    struct Change { const char* what; void (*apply)(CRiseFallAnalysisParameters&); };
    // One entry per field that must take part in IsEqual; a new field in the class needs an entry
    // here too. The first entry also proves that copies are deep: if the copy shared its ranges
    // with the source, both would show 151 and still compare equal.
    const Change changes[] = {
        {"range", [](CRiseFallAnalysisParameters& p) { p.GetRange(0)->SetHigh(151); }},
        {"range count", [](CRiseFallAnalysisParameters& p) { p.TruncateRanges(1); }},
        {"alarm range", [](CRiseFallAnalysisParameters& p) { p.SetAlarmRange(0); }},
        {"per range", [](CRiseFallAnalysisParameters& p) { p.SetPerRangeAlarms(1); }},
        {"time setting", [](CRiseFallAnalysisParameters& p) { p.SetTimeSetting(CMilliseconds(1000)); }},
        {"type code", [](CRiseFallAnalysisParameters& p) { p.SetType(5); }},
        {"rules", [](CRiseFallAnalysisParameters& p) { p.ResetAlarmParameters(3); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        CRiseFallAnalysisParameters other(source);
        c.apply(other);
        EXPECT_FALSE(other.IsEqual(&source));
    }
}

TEST(RiseFallParameters, StoredBytesAfterTheBaseRecord)
{
    CRiseFallAnalysisParameters p;
    const CRiseFallRange r = Range("Test", 60, 120);
    p.AddRange(r);
    p.SetAlarmRange(0);
    p.SetPerRangeAlarms(1);   // the alarm range goes out as none
    p.SetTimeSetting(CMilliseconds(3000));
    ArchiveBytes expected;
    expected.Class("CRiseFallAnalysisParameters", 4).I32(1);
    AppendRange(expected, r);
    // The places of the four slope limits and four time limits of the old schemas are still
    // written, as zeros, so the fields after them keep their position.
    for (int i = 0; i < 4; ++i)
        expected.F64(0.0);
    for (int i = 0; i < 4; ++i)
        expected.I64(0);
    // The alarm range was set to 0 but is stored as -1 because per-range alarms are on. The flag
    // and the time setting follow it.
    expected.I32(-1).I32(1).I64(3000);
    EXPECT_EQ(OwnBytes(p), expected.bytes);
}

TEST(RiseFallParameters, StoredAndReloaded)
{
    CRiseFallAnalysisParameters p;
    p.AddRange(Range("a", 1, 2));
    p.AddRange(Range("b", 3, 4));
    p.AddRange(Range("c", 5, 6));
    p.SetAlarmRange(2);
    p.SetTimeSetting(CMilliseconds(4200));
    // The changed rule is part of the base record, so this covers the base and the derived part in
    // one round trip. SetLimit is called on the time rule class, and the cast relies on id 32
    // being of that kind.
    static_cast<CAlarmParametersTime*>(p.FindAlarmParameters(32))->SetLimit(CMilliseconds(90000));
    p.FindAlarmParameters(32)->SetActive(1);

    CRiseFallAnalysisParameters loaded;
    // This range must be gone after loading; otherwise the loaded list would have four ranges and
    // the comparison would fail.
    loaded.AddRange(Range("gone", 0, 0));
    ASSERT_TRUE(FromBytes(StoreToBytes(p), loaded));
    EXPECT_TRUE(loaded.IsEqual(&p));
}

TEST(RiseFallParameters, AlarmRangeIsCheckedAgainstTheRangesOnLoad)
{
    struct Case { int ranges; int stored; int perRange; int expected; };
    const Case cases[] = {
        {0, 2, 0, -1},   // no ranges: none, whatever was stored
        {0, 0, 0, -1},
        {3, 5, 0, 0},    // outside the list: the first
        {3, -4, 0, 0},
        {3, 2, 0, 2},
        {3, 1, 1, -1},   // per-range alarms: none
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ranges << " " << c.stored << " " << c.perRange);
        CRiseFallAnalysisParameters p;
        for (int i = 0; i < c.ranges; ++i)
            p.AddRange(Range("r", i, i + 1));
        // The setter takes numbers outside the list, which is how the odd cases get in. With 3
        // ranges the valid indexes are 0 to 2, so 5 and -4 both come back as 0.
        p.SetAlarmRange(c.stored);
        p.SetPerRangeAlarms(c.perRange);
        CRiseFallAnalysisParameters loaded;
        // The value passes through storing and loading here, so the test fixes their joint result,
        // not which of the two corrects it.
        ASSERT_TRUE(FromBytes(StoreToBytes(p), loaded));
        EXPECT_EQ(loaded.GetAlarmRange(), c.expected);
        EXPECT_EQ(loaded.GetPerRangeAlarms(), c.perRange);
    }
}

TEST(RiseFallParameters, OlderRecordsConvertTheirLimits)
{
    struct Case { int schema; int ranges; int alarmRange; int expectedRange; int expectedLevel; };
    const Case cases[] = {
        {1, 2, 0, 0, 0},
        {1, 0, 0, -1, 0},    // schema 1: time limits at level 0 even without ranges
        {2, 3, 2, 2, 2},     // schema 2: at the alarm range
        {2, 3, 7, 0, 0},
        {2, 0, 1, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "schema " << c.schema << " ranges " << c.ranges);
        ArchiveBytes b;
        // The mask 0xFFF has the bits of all twelve rule ids set, from 1 to 2048.
        b.OldBase(0xFFF).Class("CRiseFallAnalysisParameters", c.schema).I32(c.ranges);
        for (int i = 0; i < c.ranges; ++i)
            AppendRange(b, Range("r", i, i + 10), i == 0 ? 0 : 3);   // after the two parameter classes
        for (double v : {1.5, 2.5, 3.5, 4.5})
            b.F64(v);
        for (long long v : {10000LL, 20000LL, 30000LL, 40000LL})
            b.I64(v);
        // Schema 1 ends after the time limits; the alarm range came with schema 2.
        if (c.schema >= 2)
            b.I32(c.alarmRange);

        // The target starts with rule 64 alone and with per-range alarms on. The load must
        // complete the rule list and switch the flag back to 0, although the record holds no such
        // flag.
        CRiseFallAnalysisParameters loaded(3);
        loaded.SetPerRangeAlarms(1);
        loaded.SetTimeSetting(CMilliseconds(777));
        ASSERT_EQ(LoadFromBytes(loaded, b.bytes), -1);
        EXPECT_EQ(loaded.GetRangeCount(), c.ranges);
        EXPECT_EQ(loaded.GetAlarmRange(), c.expectedRange);
        EXPECT_EQ(loaded.GetPerRangeAlarms(), 0);
        EXPECT_EQ(loaded.GetTimeSetting().GetMilliseconds(), 777);   // unchanged
        EXPECT_EQ(RulesOf(loaded), kFullRules);
        const int slopeIds[] = {1, 2, 4, 8};
        const int timeIds[] = {16, 32, 64, 128};
        for (int i = 0; i < 4; ++i) {
            const CAlarmParameters* slope = loaded.FindAlarmParameters(slopeIds[i]);
            EXPECT_EQ(slope->GetActive(), 1);
            EXPECT_DOUBLE_EQ(slope->GetDoubleValue(), 1.5 + i);
            const CAlarmParameters* time = loaded.FindAlarmParameters(timeIds[i]);
            EXPECT_EQ(time->GetActive(), 1);
            EXPECT_EQ(time->GetTimeValue().GetMilliseconds(), 10000 * (i + 1));
            // In schema 1 without ranges the level stays 0 while the alarm range becomes -1, so
            // the level is not simply a copy of the alarm range. In schema 2 the two agree.
            EXPECT_EQ(time->GetLevelIndex(), c.expectedLevel);
        }
        // Its bit is set in the mask, but the old record has no limit for this id, so the rule
        // exists and stays inactive.
        EXPECT_EQ(loaded.FindAlarmParameters(256)->GetActive(), 0);
    }
}

TEST(RiseFallParameters, SchemaOneRecordWithTwoRanges)
{
    ArchiveBytes b;
    // Only the limits of the rising slope and of the fall time above are in the mask.
    b.OldBase(1 | 64).Class("CRiseFallAnalysisParameters", 1).I32(2);
    AppendRange(b, Range("Heat", 40, 120));
    AppendRange(b, Range("Hold", 120, 180), 3);
    // Four slope limits for ids 1, 2, 4 and 8, then four times for ids 16, 32, 64 and 128. The
    // third time, 600000 ms, therefore belongs to id 64.
    b.F64(2.0).F64(0).F64(0).F64(0).I64(0).I64(0).I64(600000).I64(0);

    CRiseFallAnalysisParameters loaded;
    ASSERT_TRUE(FromBytes(b.bytes, loaded));
    ASSERT_EQ(loaded.GetRangeCount(), 2);
    EXPECT_EQ(loaded.GetRange(1)->GetName(), "Hold");
    EXPECT_EQ(loaded.GetAlarmRange(), 0);
    // Rules outside the mask are present too; the mask decides which are active, not which exist.
    EXPECT_EQ(RulesOf(loaded), kFullRules);
    EXPECT_EQ(loaded.FindAlarmParameters(1)->GetActive(), 1);
    EXPECT_EQ(loaded.FindAlarmParameters(2)->GetActive(), 0);
    EXPECT_EQ(loaded.FindAlarmParameters(64)->GetActive(), 1);
    EXPECT_EQ(loaded.FindAlarmParameters(64)->GetLevelIndex(), 0);
    EXPECT_EQ(loaded.FindAlarmParameters(64)->GetTimeValue().GetMilliseconds(), 600000);
    EXPECT_EQ(loaded.FindAlarmParameters(16)->GetActive(), 0);
}

TEST(RiseFallParameters, ANewSetEqualsItsReloadedCopy)
{
    // No ranges: the alarm range reads back as none, and the set still
    // equals the one that was stored and stores the same bytes again.
    CRiseFallAnalysisParameters fresh;
    EXPECT_EQ(fresh.GetAlarmRange(), 0);
    const Bytes first = StoreToBytes(fresh);
    CRiseFallAnalysisParameters loaded;
    ASSERT_TRUE(FromBytes(first, loaded));
    EXPECT_EQ(loaded.GetAlarmRange(), -1);
    EXPECT_TRUE(loaded.IsEqual(&fresh));
    // The alarm range is 0 in one object and -1 in the other, yet the bytes agree, so storing must
    // already settle on one value when there are no ranges.
    EXPECT_EQ(StoreToBytes(loaded), first);

    // An alarm range outside the ranges compares as the first range.
    CRiseFallAnalysisParameters a;
    a.AddRange(Range("a", 1, 2));
    a.AddRange(Range("b", 2, 3));
    // The copy is taken before the change and keeps alarm range 0. With two ranges, 7 counts as 0
    // and is equal to it, but differs from the 1 set later.
    CRiseFallAnalysisParameters b(a);
    a.SetAlarmRange(7);
    EXPECT_TRUE(a.IsEqual(&b));
    b.SetAlarmRange(1);
    EXPECT_FALSE(a.IsEqual(&b));
}

TEST(RiseFallParameters, DamagedRecordsAreRefused)
{
    CRiseFallAnalysisParameters p;
    p.AddRange(Range("a", 1, 2));
    const Bytes good = StoreToBytes(p);
    CRiseFallAnalysisParameters loaded;
    // The last field is the 8-byte time setting, so dropping one byte cuts into it and the load
    // runs out of data.
    EXPECT_EQ(LoadFromBytes(loaded, Bytes(good.begin(), good.end() - 1)), CArchiveException::endOfFile);

    // Finds the range count in the bytes. The whole record less its own part gives the length of
    // the base record; the 6 bytes are the new-class tag, the schema and the name length, 2 bytes
    // each, followed by the name. A change to the record header or the field order must be
    // followed here.
    const std::size_t countAt = good.size() - OwnBytes(p).size() + 6 + std::strlen("CRiseFallAnalysisParameters");
    Bytes negative = good;
    // Four 0xFF bytes make the 32-bit count -1. Any error cause is accepted, as long as the load
    // does not succeed.
    for (int i = 0; i < 4; ++i)
        negative[countAt + static_cast<std::size_t>(i)] = 0xFF;
    EXPECT_NE(LoadFromBytes(loaded, negative), -1);
}

TEST(RiseFallParameters, EnsuringTheMaximumSlopeRules)
{
    CRiseFallAnalysisParameters p;
    p.DeleteAlarmParameters();
    // Both rules differ from their defaults in value and state, so the checks below can tell a
    // kept rule from one created anew.
    p.AddAlarmParameters(new CAlarmParametersDouble(1, 3.5, 1));
    p.AddAlarmParameters(new CAlarmParametersTime(64, CMilliseconds(120000), 1, 2));
    p.EnsureMaxSlopeAlarms(1);
    // The ten missing rules were added around the two existing ones, in the standard order and not
    // simply at the end.
    EXPECT_EQ(RulesOf(p), kFullRules);
    EXPECT_EQ(p.FindAlarmParameters(1)->GetActive(), 1);
    EXPECT_DOUBLE_EQ(p.FindAlarmParameters(1)->GetDoubleValue(), 3.5);
    EXPECT_EQ(p.FindAlarmParameters(64)->GetActive(), 1);
    EXPECT_EQ(p.FindAlarmParameters(64)->GetTimeValue().GetMilliseconds(), 120000);
    EXPECT_EQ(p.FindAlarmParameters(64)->GetLevelIndex(), 2);
    EXPECT_EQ(p.FindAlarmParameters(2)->GetActive(), 0);

    // These are the four ids that the call with 0 switches off; rule 1 is active as well and must
    // stay so.
    for (int id : {256, 512, 1024, 2048})
        p.FindAlarmParameters(id)->SetActive(1);
    p.EnsureMaxSlopeAlarms(0);
    EXPECT_EQ(RulesOf(p), kFullRules);   // kept, only switched off
    for (int id : {256, 512, 1024, 2048})
        EXPECT_EQ(p.FindAlarmParameters(id)->GetActive(), 0);
    EXPECT_EQ(p.FindAlarmParameters(1)->GetActive(), 1);

    // Per-range alarms: the list is left as it is.
    CRiseFallAnalysisParameters perRange(3);
    perRange.SetPerRangeAlarms(1);
    perRange.EnsureMaxSlopeAlarms(1);
    EXPECT_EQ(RulesOf(perRange), (std::vector<Rule>{{64, 1}}));
}

}  // namespace rise_fall_parameters_test

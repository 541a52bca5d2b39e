// Peak difference parameters: the probe flags and the limits of records from
// before the rule list.
#include "parameters_fixture.h"

#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/peak_difference_analysis_parameters.h"

#include <gtest/gtest.h>

namespace peak_difference_parameters_test {

using namespace parameters_fixture;

namespace {

using Params = CPeakDifferenceAnalysisParameters;

// Own schema 1 to 4 after a base record of schema 3.
Bytes Record(int schema, std::uint32_t mask, double limit, std::int64_t earliest, std::int64_t latest,
             std::vector<int> flags = {})
{
    // The fields are appended in stored order, and each schema condition adds only what that
    // layout holds: limit, times, flags, switch.
    ArchiveBytes b;
    b.OldBase(mask);
    b.Class("CPeakDifferenceAnalysisParameters", schema).F64(limit);
    // The times stand between the limit and the flags, earliest first. For schemas 1 and 2 the two
    // arguments are not written at all.
    if (schema >= 3)
        b.I64(earliest).I64(latest);
    if (schema >= 2) {
        // The flags are a counted list of 32-bit values, so {1, 0} becomes 2, 1, 0.
        b.I32(static_cast<int>(flags.size()));
        for (int f : flags)
            b.I32(f);
    }
    if (schema >= 4)
        b.I32(1);
    return b.bytes;
}

}  // namespace

TEST(PeakDifferenceParameters, ProbesWithoutAFlagAreIncluded)
{
    Params p;
    EXPECT_EQ(p.GetProbeFlagCount(), 0);
    // An index without a flag counts as included, even a negative one.
    for (int probe : {-1, 0, 5})
        EXPECT_EQ(p.IsProbeIncluded(probe), 1);
    // Setting a flag never grows the list; an index outside it is refused with false.
    EXPECT_FALSE(p.SetProbeIncluded(0, 0));

    EXPECT_EQ(p.SetProbeFlagCount(3, 1), 3);
    EXPECT_TRUE(p.SetProbeIncluded(1, 0));
    EXPECT_EQ(p.IsProbeIncluded(1), 0);
    EXPECT_FALSE(p.SetProbeIncluded(3, 0));
    EXPECT_FALSE(p.SetProbeIncluded(-1, 0));

    // The result is the index of the new flag, not the new count: three flags are there, so it is
    // 3.
    EXPECT_EQ(p.AddProbeFlag(0), 3);
    p.InsertProbeFlag(0, 7);
    p.InsertProbeFlag(99, 8);   // outside: appended
    p.InsertProbeFlag(-1, 9);
    // From {1, 0, 1}, adding 0 gives {1, 0, 1, 0} and inserting 7 in front gives {7, 1, 0, 1, 0};
    // then 8 and 9 go to the end. Values such as 7 come back as they were given, not reduced to 0
    // or 1.
    const std::vector<int> expected = {7, 1, 0, 1, 0, 8, 9};
    ASSERT_EQ(p.GetProbeFlagCount(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(p.IsProbeIncluded(i), expected[static_cast<std::size_t>(i)]) << i;

    EXPECT_TRUE(p.RemoveProbeFlag(0));
    // Six flags are left after the first removal, so index 6 is just past the end.
    EXPECT_FALSE(p.RemoveProbeFlag(6));
    EXPECT_FALSE(p.RemoveProbeFlag(-1));
    EXPECT_EQ(p.GetProbeFlagCount(), 6);
    p.ClearProbeFlags();
    EXPECT_EQ(p.GetProbeFlagCount(), 0);
}

TEST(PeakDifferenceParameters, OneProbeFlagMakesTwoRecordsDifferent)
{
    Params a;
    a.SetProbeFlagCount(4, 1);
    Params b(a);
    EXPECT_TRUE(b.IsEqual(&a));
    b.SetProbeIncluded(2, 0);
    EXPECT_FALSE(b.IsEqual(&a));
    // The flag is put back first, so that the next inequality can come only from the per-zone
    // switch.
    b.SetProbeIncluded(2, 1);
    b.m_bAlarmsPerZone = 1;
    EXPECT_FALSE(b.IsEqual(&a));
}

TEST(PeakDifferenceParameters, StoredRecordHasZerosWhereTheLimitsWere)
{
    Params p;
    p.SetProbeFlagCount(2, 1);
    p.SetProbeIncluded(0, 0);
    p.m_bAlarmsPerZone = 1;
    ArchiveBytes own;
    // The 24 bytes are one double and two 64-bit times, 8 bytes each. They keep the schema 3
    // layout in place although the limits now live in the rules.
    own.Class("CPeakDifferenceAnalysisParameters", 4).Raw(std::vector<std::uint8_t>(24, 0).data(), 24);
    own.I32(2).I32(0).I32(1).I32(1);
    const Bytes stored = StoreToBytes(p);
    EXPECT_TRUE(EndsWith(stored, own.bytes));
    Params loaded;
    ASSERT_EQ(LoadFromBytes(loaded, stored), -1);
    EXPECT_TRUE(loaded.IsEqual(&p));
}

TEST(PeakDifferenceParameters, SchemaOneLimitBecomesTheDifferenceRule)
{
    Params p;
    // Switching all rules off first means that the active state checked below must come from the
    // load.
    p.ClearAllActive();
    // The mask 1 | 2 | 4 names the ids of the three rules looked up below.
    ASSERT_EQ(LoadFromBytes(p, Record(1, 1 | 2 | 4, 15.0, 0, 0)), -1);
    ASSERT_EQ(p.GetAlarmParametersCount(), 3);
    const CAlarmParameters* difference = p.FindAlarmParameters(1);
    EXPECT_EQ(difference->GetDoubleValue(), 15.0);
    EXPECT_EQ(difference->GetActive(), 1);
    EXPECT_EQ(p.FindAlarmParameters(2)->GetTimeValue(), CMilliseconds(0));
    EXPECT_EQ(p.FindAlarmParameters(4)->GetTimeValue(), CMilliseconds(0));
    EXPECT_EQ(p.GetProbeFlagCount(), 0);
    EXPECT_EQ(p.m_bAlarmsPerZone, 0);
}

TEST(PeakDifferenceParameters, SchemaThreeTimesGoToLatestAndEarliest)
{
    Params p;
    // The earliest time is the fourth argument, so 60000 belongs to id 4 and 600000 to id 2.
    ASSERT_EQ(LoadFromBytes(p, Record(3, 1 | 2 | 4, 0.0, 60000, 600000, {1, 0})), -1);
    EXPECT_EQ(p.FindAlarmParameters(4)->GetTimeValue(), CMilliseconds(60000));
    EXPECT_EQ(p.FindAlarmParameters(2)->GetTimeValue(), CMilliseconds(600000));
    EXPECT_EQ(p.FindAlarmParameters(4)->GetLevelIndex(), -1);
    EXPECT_EQ(p.IsProbeIncluded(1), 0);

    // Without a mask the rules stay as the constructor made them.
    Params q;
    // With mask 0 the record still holds a limit and two times, and they must be read without
    // reaching the rules.
    ASSERT_EQ(LoadFromBytes(q, Record(3, 0, 9.0, 60000, 600000)), -1);
    EXPECT_FALSE(q.HasActiveAlarmParameters());
    EXPECT_EQ(q.FindAlarmParameters(2)->GetTimeValue(), CMilliseconds(0));
}

}  // namespace peak_difference_parameters_test

// Reflow survey parameters: the per-zone limit lists, how they follow the
// zone count, the difference tests and older records.
#include "parameters_fixture.h"

#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/reflow_marquon_analysis_parameters.h"
#include "kalvix/foundation/maths/unset.h"

#include <gtest/gtest.h>

namespace reflow_marquon_parameters_test {

using namespace parameters_fixture;

namespace {

using Params = CReflowMarquonAnalysisParameters;
using List = std::vector<double>;

// The lists are given in stored order: alarm above, warning above, warning below, alarm below. The
// case table further down uses another order.
void ExpectLists(const Params& p, const List& alarmAbove, const List& warningAbove, const List& warningBelow,
                 const List& alarmBelow)
{
    EXPECT_EQ(p.m_alarmLimitsAbove, alarmAbove);
    EXPECT_EQ(p.m_warningLimitsAbove, warningAbove);
    EXPECT_EQ(p.m_warningLimitsBelow, warningBelow);
    EXPECT_EQ(p.m_alarmLimitsBelow, alarmBelow);
}

}  // namespace

TEST(ReflowMarquonParameters, ZoneCountFillsEmptyListsFromTheRules)
{
    Params p;
    p.SetZoneCount(3);
    // Rule 1 supplies both alarm lists and rule 2 both warning lists. The lower limits are filled
    // with the same positive numbers.
    ExpectLists(p, {5, 5, 5}, {3, 3, 3}, {3, 3, 3}, {5, 5, 5});
    EXPECT_EQ(p.HasZoneLimits(), 1);

    Params q;
    // Changing rule 1 to 4 moves both alarm lists and leaves the warning lists at 3.
    q.FindAlarmParameters(1)->SetDoubleValue(4.0);
    q.SetZoneCount(2);
    ExpectLists(q, {4, 4}, {3, 3}, {3, 3}, {4, 4});

    // Without the rules the built-in limits fill in.
    Params r;
    r.DeleteAlarmParameters();
    r.SetZoneCount(1);
    ExpectLists(r, {5}, {3}, {3}, {5});
    EXPECT_EQ(r.HasZoneLimits(), 0);   // one zone is not a list of zones
}

TEST(ReflowMarquonParameters, ZoneCountKeepsExistingValues)
{
    Params p;
    p.m_alarmLimitsAbove = {6, 6.5, 7};
    p.m_warningLimitsAbove = {4, 4, 4};
    p.m_warningLimitsBelow = {};
    p.m_alarmLimitsBelow = {2, 2, 2, 2};
    p.SetZoneCount(5);
    // A growing list repeats its last value, so {6, 6.5, 7} gains 7, 7. The empty list has nothing
    // to repeat and takes the 3 of the warning rule.
    ExpectLists(p, {6, 6.5, 7, 7, 7}, {4, 4, 4, 4, 4}, {3, 3, 3, 3, 3}, {2, 2, 2, 2, 2});
    // Shrinking cuts from the end, so the first zone's values remain.
    p.SetZoneCount(1);
    ExpectLists(p, {6}, {4}, {3}, {2});

    // The same count changes nothing, even when the other lists differ.
    p.m_alarmLimitsBelow = {1, 1};
    // The upper alarm list already has one entry, so the call does nothing and the two entries of
    // the lower list are not trimmed.
    p.SetZoneCount(1);
    EXPECT_EQ(p.m_alarmLimitsBelow, (List{1, 1}));

    // With per-zone limits on, empty lists grow from the rules' limits too.
    Params q;
    q.m_bPerZoneLimits = 1;
    q.SetZoneCount(2);
    ExpectLists(q, {5, 5}, {3, 3}, {3, 3}, {5, 5});
}

TEST(ReflowMarquonParameters, ZoneLimitsNeedEqualLengths)
{
    Params p;
    p.SetZoneCount(4);
    EXPECT_EQ(p.HasZoneLimits(), 1);
    // The lengths are now 4, 4, 3 and 4; one shorter list is enough to make the answer 0.
    p.m_warningLimitsBelow.pop_back();
    EXPECT_EQ(p.HasZoneLimits(), 0);
}

TEST(ReflowMarquonParameters, DifferenceTestsCompareWithTheFirstValue)
{
    struct Case
    {
        // Both alarm lists come first here, then both warning lists.
        List alarmAbove, alarmBelow, warningAbove, warningBelow;
        int alarmsDiffer, anyDiffer;
    };
    // A difference in an alarm list sets both results, one in a warning list only the second: {3,
    // 2} gives 0 and 1. Lists of unequal length differ even when all their values agree.
    const std::vector<Case> cases = {
        {{5, 5}, {5, 5}, {3, 3}, {3, 3}, 0, 0},
        {{5, 5 + 1e-10}, {5, 5}, {3, 3}, {3, 3}, 0, 0},   // within 1e-9
        {{5, 5}, {5, 6}, {3, 3}, {3, 3}, 1, 1},
        {{5, 5}, {5}, {3, 3}, {3, 3}, 1, 1},              // lengths differ
        {{5, 5}, {5, 5}, {3, 3}, {3, 2}, 0, 1},
        {{5, 5}, {5, 5}, {3, 3}, {3}, 0, 1},
        {{5, kUnsetValue}, {5, 5}, {3, 3}, {3, 3}, 1, 1},        // a value not set equals nothing
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        Params p;
        p.m_alarmLimitsAbove = c.alarmAbove;
        p.m_alarmLimitsBelow = c.alarmBelow;
        p.m_warningLimitsAbove = c.warningAbove;
        p.m_warningLimitsBelow = c.warningBelow;
        EXPECT_EQ(p.AlarmZoneLimitsDiffer(), c.alarmsDiffer) << "case " << i;
        EXPECT_EQ(p.ZoneLimitsDiffer(), c.anyDiffer) << "case " << i;
    }
}

TEST(ReflowMarquonParameters, AlarmSwitchesComeFromTheRules)
{
    Params p;
    p.FindAlarmParameters(2)->SetActive(1);
    // The start value -5 is neither on nor off, so an output that was not written can be
    // recognised.
    int warning = -5;
    int alarm = -5;
    p.GetAlarmSwitches(warning, alarm);
    EXPECT_EQ(warning, 1);
    EXPECT_EQ(alarm, 0);

    // Id 1 is the alarm rule. Without it only the warning output is written.
    p.DeleteAlarmParametersById(1);
    warning = alarm = -5;
    p.GetAlarmSwitches(warning, alarm);
    EXPECT_EQ(warning, 1);
    EXPECT_EQ(alarm, -5);   // no such rule: the output keeps its value
}

TEST(ReflowMarquonParameters, StoredListsAndCopies)
{
    Params p;
    p.m_bPerZoneLimits = 1;
    p.SetZoneCount(2);
    // One value differs from its neighbour, so a mix-up of lists or positions would show in the
    // stored bytes.
    p.m_alarmLimitsBelow[1] = 6.5;
    ArchiveBytes own;
    own.Class("CReflowMarquonAnalysisParameters", 2).I32(1);
    // Each list is preceded by its own count, and the lower alarm list with 6.5 comes last.
    own.I32(2).F64(5).F64(5).I32(2).F64(3).F64(3).I32(2).F64(3).F64(3).I32(2).F64(5).F64(6.5);
    const Bytes stored = StoreToBytes(p);
    EXPECT_TRUE(EndsWith(stored, own.bytes));

    Params loaded;
    // The three old values must give way to the two stored ones, or the records would not be
    // equal.
    loaded.m_warningLimitsAbove = {1, 2, 3};
    ASSERT_EQ(LoadFromBytes(loaded, stored), -1);
    EXPECT_TRUE(loaded.IsEqual(&p));

    Params target;
    p.CopyZoneLimitsTo(&target);
    // A null target is accepted and nothing is copied.
    p.CopyZoneLimitsTo(nullptr);
    EXPECT_EQ(target.m_alarmLimitsBelow, (List{5, 6.5}));
    EXPECT_EQ(target.m_bPerZoneLimits, 0);   // only the lists
    // The lists now agree, but the per-zone switch is still 0 in the target and 1 in the source.
    EXPECT_FALSE(target.IsEqual(&p));
    Params copy(p);
    EXPECT_TRUE(copy.IsEqual(&p));
}

TEST(ReflowMarquonParameters, SchemaOneRecordWithoutRulesGetsTheDefaults)
{
    ArchiveBytes b;
    b.Base().Class("CReflowMarquonAnalysisParameters", 1);
    Params p;
    // The constructor's rules are removed first, so the two found afterwards must have been made
    // by the load.
    p.DeleteAlarmParameters();
    ASSERT_EQ(LoadFromBytes(p, b.bytes), -1);
    ASSERT_EQ(p.GetAlarmParametersCount(), 2);
    EXPECT_EQ(p.FindAlarmParameters(1)->GetDoubleValue(), 5.0);
    EXPECT_EQ(p.FindAlarmParameters(2)->GetDoubleValue(), 3.0);
    EXPECT_TRUE(p.m_alarmLimitsAbove.empty());
    EXPECT_EQ(p.m_bPerZoneLimits, 0);
}

TEST(ReflowMarquonParameters, ANegativeZoneCountIsRefused)
{
    Params p;
    p.SetZoneCount(2);
    try {
        p.SetZoneCount(-1);
        // Reached only when nothing was raised; without it the test would pass silently in that
        // case.
        ADD_FAILURE() << "a negative zone count was accepted";
    } catch (CInvalidArgException* e) {
        e->Delete();
    }
    // The refusal must come before any list is touched, so the two zones are still there.
    EXPECT_EQ(p.m_alarmLimitsAbove.size(), 2u);
}

}  // namespace reflow_marquon_parameters_test

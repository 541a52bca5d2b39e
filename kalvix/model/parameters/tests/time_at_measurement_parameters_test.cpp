// Time-at-measurement parameters: the level lists and their accessors, the
// hysteresis levels, the default rules per mode, and older records: levels
// without zones, the selected level corrected on load and the time limits
// of records from before the rule list.
#include "parameters_fixture.h"

#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace time_at_measurement_parameters_test {

using namespace parameters_fixture;

namespace {

using Params = CTimeAtMeasurementAnalysisParameters;

// Returns the ids in list order, so the tests below also notice rules that are present but in
// another order.
std::vector<int> Ids(const CAnalysisParameters& p)
{
    std::vector<int> ids;
    for (int i = 0; i < p.GetAlarmParametersCount(); ++i)
        ids.push_back(p.GetAlarmParameters(i)->GetAlarmId());
    return ids;
}

struct Level
{
    double value;
    int above;
};

// A record of the given own schema after a base record of schema 3.
Bytes Record(int schema, const std::vector<Level>& levels, int selected = 0, int alarmsPerLevel = 0,
             std::vector<int> zones = {}, std::uint32_t mask = 0, std::vector<std::int64_t> times = {})
{
    // The layout grows with the schema: levels and six times from the start, then the selected
    // level (2), the reference time (3), the switch for alarms per level (4) and the zones (5). An
    // argument for a field that the schema does not have is left out without notice.
    ArchiveBytes b;
    b.OldBase(mask);
    b.Class("CTimeAtMeasurementAnalysisParameters", schema).I32(static_cast<int>(levels.size()));
    for (const Level& l : levels)
        b.F64(l.value).I32(l.above);
    // The six time slots are always written. A shorter list is filled up with zeros and a longer
    // one is cut; the parameter is a copy, so the caller's list keeps its length.
    times.resize(6, 0);
    for (std::int64_t t : times)
        b.I64(t);
    if (schema >= 2)
        b.I32(selected);
    // The reference time is fixed at 5000 ms for each record that has one, and the tests expect
    // that number.
    if (schema >= 3)
        b.I64(5000);
    if (schema >= 4)
        b.I32(alarmsPerLevel);
    if (schema >= 5) {
        // The zone count is written on its own and not taken from the levels, which lets a test
        // build a record whose two counts disagree.
        b.I32(static_cast<int>(zones.size()));
        for (int z : zones)
            b.I32(z);
    }
    return b.bytes;
}

}  // namespace

TEST(TimeAtMeasurementParameters, ModeThreeGivesFourTimeRules)
{
    // Mode 3 leaves out the ids 16 and 32 that mode 0 has. The conversion test below relies on
    // this when it starts from mode 3.
    Params p3(3);
    EXPECT_EQ(Ids(p3), (std::vector<int>{1, 2, 4, 8}));
    Params p0(0);
    EXPECT_EQ(Ids(p0), (std::vector<int>{1, 2, 4, 8, 16, 32}));
    for (int i = 0; i < p0.GetAlarmParametersCount(); ++i)
        EXPECT_TRUE(p0.GetAlarmParameters(i)->IsKindOf(RUNTIME_CLASS(CAlarmParametersTime)));
}

TEST(TimeAtMeasurementParameters, LevelListsStayInStep)
{
    Params p;
    // AddLevel returns the index of the new level, whereas the removing and setting calls return 1
    // for success and 0 for an index past the end.
    EXPECT_EQ(p.AddLevel(100, 1, -1), 0);
    EXPECT_EQ(p.AddLevel(150, 0, 2), 1);
    EXPECT_EQ(p.AddLevel(200, 1, 3), 2);
    // Taking out the middle level moves the last one down from index 2 to 1. Its value 200, flag 1
    // and zone 3 must move together; if one of the lists did not follow, index 1 would still show
    // something of the removed level (150, 0, 2).
    EXPECT_EQ(p.RemoveLevel(1), 1);
    ASSERT_EQ(p.GetLevelCount(), 2);
    EXPECT_EQ(p.GetLevel(1), 200);
    EXPECT_EQ(p.IsLevelAbove(1), 1);
    EXPECT_EQ(p.GetLevelZone(1), 3);

    EXPECT_EQ(p.SetLevel(0, 110), 1);
    EXPECT_EQ(p.SetLevelAbove(0, 0), 1);
    EXPECT_EQ(p.SetLevelZone(0, 4), 1);
    EXPECT_EQ(p.GetLevel(0), 110);
    EXPECT_EQ(p.IsLevelAbove(0), 0);
    EXPECT_EQ(p.GetLevelZone(0), 4);

    // Only the flag value 1 counts as above.
    p.SetLevelAbove(0, 2);
    EXPECT_EQ(p.IsLevelAbove(0), 0);

    // Truncating can shorten the lists but not extend them: asking for 5 levels when there is one
    // leaves that one.
    p.TruncateLevels(1);
    EXPECT_EQ(p.GetLevelCount(), 1);
    p.TruncateLevels(5);
    EXPECT_EQ(p.GetLevelCount(), 1);
}

// The two kinds of bad index are treated differently. One past the end reads as 0.0, 0 or -1 and
// makes a change return 0, while a negative one raises an exception.
TEST(TimeAtMeasurementParameters, IndicesPastTheEndAreNeutralAndNegativeOnesRefused)
{
    Params p;
    p.AddLevel(100, 1, 2);
    EXPECT_EQ(p.GetLevel(1), 0.0);
    EXPECT_EQ(p.IsLevelAbove(1), 0);
    EXPECT_EQ(p.GetLevelZone(1), -1);
    EXPECT_EQ(p.SetLevel(1, 5), 0);
    EXPECT_EQ(p.SetLevelAbove(1, 1), 0);
    EXPECT_EQ(p.SetLevelZone(1, 1), 0);
    EXPECT_EQ(p.RemoveLevel(1), 0);
    EXPECT_EQ(p.GetLevelCount(), 1);

    for (auto call : std::vector<std::function<void()>>{[&] { p.GetLevel(-1); }, [&] { p.SetLevel(-1, 0); },
                                                       [&] { p.IsLevelAbove(-1); }, [&] { p.GetLevelZone(-1); },
                                                       [&] { p.RemoveLevel(-1); }}) {
        try {
            call();
            // Reached when the call did not throw. The failure is recorded without ending the
            // test, so the remaining calls are still tried.
            ADD_FAILURE() << "a negative index was accepted";
        } catch (CInvalidArgException* e) {
            // The exception arrives as a pointer, in the MFC manner, and whoever catches it has to
            // release it with Delete.
            e->Delete();
        }
    }
}

TEST(TimeAtMeasurementParameters, HysteresisLevelsAreCopiedAndComparedButNotStored)
{
    Params p;
    p.AddLevel(100, 1, -1);
    EXPECT_EQ(p.AddHysteresisLevel(95), 0);
    EXPECT_EQ(p.GetHysteresisLevel(0), 95);
    EXPECT_EQ(p.GetHysteresisLevel(1), Params::kNoHysteresis);
    // A negative index is not refused here as it is for the levels: it gives the same
    // kNoHysteresis as an index past the end.
    EXPECT_EQ(p.GetHysteresisLevel(-1), Params::kNoHysteresis);

    std::unique_ptr<CAnalysisParameters> clone(p.Clone());
    EXPECT_TRUE(clone->IsEqual(&p));
    Params other(p);
    other.AddHysteresisLevel(90);
    EXPECT_FALSE(other.IsEqual(&p));

    Params loaded;
    // Puts a hysteresis level into the target first. Since the record holds none, a count of 0
    // after the load shows that the load clears the list, and that the 95 of p was not stored.
    loaded.AddHysteresisLevel(1);
    ASSERT_EQ(LoadFromBytes(loaded, StoreToBytes(p)), -1);
    EXPECT_EQ(loaded.GetHysteresisLevelCount(), 0);
    EXPECT_EQ(loaded.GetLevelCount(), 1);

    // Clearing the levels clears the hysteresis levels with them.
    p.ClearLevels();
    EXPECT_EQ(p.GetLevelCount(), 0);
    EXPECT_EQ(p.GetHysteresisLevelCount(), 0);
}

TEST(TimeAtMeasurementParameters, StoredLevelsWithTheirZones)
{
    Params p;
    p.AddLevel(183.0, 1, -1);
    p.AddLevel(217.5, 0, 3);
    p.SetSelectedLevel(1);
    p.SetReferenceTime(CMilliseconds(90000));
    ArchiveBytes own;
    own.Class("CTimeAtMeasurementAnalysisParameters", 5).I32(2).F64(183.0).I32(1).F64(217.5).I32(0);
    // Six zero times keep the places of the old limits. The current schema still writes them, and
    // leaving them out would shift all the fields that follow.
    for (int i = 0; i < 6; ++i)
        own.I64(0);
    // These are the selected level 1, the reference time, the switch for alarms per level (0), and
    // then the zone count 2 with the zones -1 and 3.
    own.I32(1).I64(90000).I32(0).I32(2).I32(-1).I32(3);
    // Just the end is compared, because the base class record stands in front of these bytes.
    EXPECT_TRUE(EndsWith(StoreToBytes(p), own.bytes));
}

TEST(TimeAtMeasurementParameters, RecordsWithoutZonesApplyEveryLevelToEveryZone)
{
    Params p;
    // The helper leaves the zones out for schema 4, so the -1 of both levels comes from the load
    // and not from the record.
    ASSERT_EQ(LoadFromBytes(p, Record(4, {{100, 1}, {150, 0}}, 1)), -1);
    ASSERT_EQ(p.GetLevelCount(), 2);
    EXPECT_EQ(p.GetLevelZone(0), -1);
    EXPECT_EQ(p.GetLevelZone(1), -1);
    EXPECT_EQ(p.IsLevelAbove(0), 1);
    EXPECT_EQ(p.GetSelectedLevel(), 1);
    EXPECT_EQ(p.GetReferenceTime(), CMilliseconds(5000));

    // A zone list of another length fills only the levels it covers.
    Params q;
    // Two zones for three levels: the first two levels get 4 and 5, and the third gets -1.
    ASSERT_EQ(LoadFromBytes(q, Record(5, {{100, 1}, {150, 0}, {200, 1}}, 0, 0, {4, 5})), -1);
    EXPECT_EQ(q.GetLevelZone(0), 4);
    EXPECT_EQ(q.GetLevelZone(1), 5);
    EXPECT_EQ(q.GetLevelZone(2), -1);
    Params r;
    // The surplus zones 5 and 6 are dropped. They must not create levels, or the lists would no
    // longer have the same length.
    ASSERT_EQ(LoadFromBytes(r, Record(5, {{100, 1}}, 0, 0, {4, 5, 6})), -1);
    EXPECT_EQ(r.GetLevelCount(), 1);
    EXPECT_EQ(r.GetLevelZone(0), 4);
}

TEST(TimeAtMeasurementParameters, SelectedLevelIsCorrectedOnLoad)
{
    struct Case
    {
        int schema;
        std::vector<Level> levels;
        int stored;
        int alarmsPerLevel;
        int expected;
    };
    // With two levels the valid indices are 0 and 1, so a stored 2 is the first one outside and
    // becomes 0. With no levels, or with alarms per level switched on, the result is -1 even if
    // the stored index was valid.
    const std::vector<Case> cases = {
        {5, {}, 0, 0, -1},                     // no levels
        {5, {{100, 1}, {150, 1}}, 2, 0, 0},    // past the end
        {5, {{100, 1}, {150, 1}}, -3, 0, 0},   // negative
        {5, {{100, 1}, {150, 1}}, 1, 0, 1},
        {5, {{100, 1}, {150, 1}}, 1, 1, -1},   // alarms per level
        {1, {{100, 1}}, 0, 0, 0},              // not stored yet: 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "schema " << c.schema << " stored " << c.stored);
        Params p;
        // One zone of -1 per level keeps the two counts equal, so that the selected level is the
        // one thing being corrected.
        ASSERT_EQ(LoadFromBytes(p, Record(c.schema, c.levels, c.stored, c.alarmsPerLevel,
                                          std::vector<int>(c.levels.size(), -1))),
                  -1);
        EXPECT_EQ(p.GetSelectedLevel(), c.expected);
    }
}

TEST(TimeAtMeasurementParameters, OldTimeLimitsBecomeRulesOfTheSelectedLevel)
{
    // The position decides the rule: the times at places 1, 2, 5 and 6 go to the ids 1, 2, 16 and
    // 32. The small values 3 and 4 in between must not turn up in a rule.
    const std::vector<std::int64_t> times = {60000, 120000, 3, 4, 300000, 600000};
    // All six bits are set, so it is not the mask that keeps the rules 4 and 8 inactive.
    const std::uint32_t mask = 1 | 2 | 4 | 8 | 16 | 32;
    struct Case
    {
        int schema;
        int selected;
        int level;   // the level the rules get
    };
    // In the last case level 7 is stored but there are three levels, so it is corrected to 0. The
    // rules must get the corrected index and not the stored one.
    for (Case c : {Case{1, 0, 0}, Case{2, 1, 1}, Case{3, 2, 2}, Case{3, 7, 0}}) {
        SCOPED_TRACE(::testing::Message() << "schema " << c.schema << " selected " << c.selected);
        // Mode 3 starts with the rules 1, 2, 4 and 8. The six ids expected after the load show
        // that 16 and 32 were added by the load.
        Params p(3);
        ASSERT_EQ(LoadFromBytes(p, Record(c.schema, {{100, 1}, {150, 1}, {200, 0}}, c.selected, 0, {}, mask, times)),
                  -1);
        EXPECT_EQ(Ids(p), (std::vector<int>{1, 2, 4, 8, 16, 32}));
        EXPECT_EQ(p.GetAlarmsPerLevel(), 0);
        const std::vector<std::pair<int, std::int64_t>> converted = {{1, 60000}, {2, 120000}, {16, 300000},
                                                                     {32, 600000}};
        for (auto [id, ms] : converted) {
            const CAlarmParameters* rule = p.FindAlarmParameters(id);
            EXPECT_EQ(rule->GetTimeValue(), CMilliseconds(ms)) << "id " << id;
            EXPECT_EQ(rule->GetActive(), 1) << "id " << id;
            EXPECT_EQ(rule->GetLevelIndex(), c.level) << "id " << id;
        }
        for (int id : {4, 8}) {
            EXPECT_EQ(p.FindAlarmParameters(id)->GetActive(), 0) << "id " << id;
            EXPECT_EQ(p.FindAlarmParameters(id)->GetTimeValue(), CMilliseconds(0)) << "id " << id;
        }
    }
}

TEST(TimeAtMeasurementParameters, ARecordReadBackStoresTheSameBytes)
{
    // The selected level is written as a load corrects it, so a record
    // without levels, or with one selected outside them, reads back equal.
    struct Case
    {
        int levels;
        int selected;
        int alarmsPerLevel;
    };
    // The cases are no levels at all, a selection past the end, alarms per level, and a selection
    // that needs no correction.
    for (Case c : {Case{0, 0, 0}, Case{2, 5, 0}, Case{2, 1, 1}, Case{2, 1, 0}}) {
        SCOPED_TRACE(::testing::Message() << c.levels << " levels, selected " << c.selected);
        Params p;
        for (int i = 0; i < c.levels; ++i)
            p.AddLevel(100 + i, 1, -1);
        p.SetSelectedLevel(c.selected);
        p.SetAlarmsPerLevel(c.alarmsPerLevel);
        const Bytes stored = StoreToBytes(p);
        Params loaded;
        ASSERT_EQ(LoadFromBytes(loaded, stored), -1);
        EXPECT_TRUE(loaded.IsEqual(&p));
        // Storing again shows a correction made on just one side. If the 5 of the second case were
        // written as it is, the load would turn it into 0 and the second set of bytes would differ
        // from the first.
        EXPECT_EQ(StoreToBytes(loaded), stored);
    }
}

TEST(TimeAtMeasurementParameters, NewerRecordsKeepTheirRules)
{
    Params p;
    p.AddLevel(100, 1, -1);
    p.SetAlarmsPerLevel(1);
    p.FindAlarmParameters(2)->SetTimeValue(CMilliseconds(42000));
    // The target is built with mode 3, so its own first rules are 1, 2, 4 and 8; after the load
    // the ids have to be those of p.
    Params loaded(3);
    ASSERT_EQ(LoadFromBytes(loaded, StoreToBytes(p)), -1);
    EXPECT_EQ(Ids(loaded), Ids(p));
    EXPECT_EQ(loaded.FindAlarmParameters(2)->GetTimeValue(), CMilliseconds(42000));
    EXPECT_EQ(loaded.GetAlarmsPerLevel(), 1);
    // No level was selected in p, but the record has alarms per level, and the load answers that
    // with -1.
    EXPECT_EQ(loaded.GetSelectedLevel(), -1);
}

TEST(TimeAtMeasurementParameters, ADamagedLevelCountIsRefused)
{
    ArchiveBytes b;
    b.OldBase(0);
    b.Class("CTimeAtMeasurementAnalysisParameters", 5).I32(-2);
    Params p;
    p.AddLevel(100, 1, -1);
    // The test asks for a failure without fixing which code it gives.
    EXPECT_NE(LoadFromBytes(p, b.bytes), -1);
    // The count has to be checked before the existing levels are cleared; otherwise a refused
    // record would leave the object empty.
    EXPECT_EQ(p.GetLevelCount(), 1);   // nothing of the record was taken
}

}  // namespace time_at_measurement_parameters_test

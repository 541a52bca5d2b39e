// Maximum/minimum parameters: the default rules per mode and per id, and the
// limits of records from before the rule list, converted into rules.
#include "parameters_fixture.h"

#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"

#include <gtest/gtest.h>

namespace maximum_minimum_parameters_test {

using namespace parameters_fixture;

namespace {

// Keeps the order of the list, so the comparisons below also fix the order in which rules are
// created.
std::vector<int> Ids(const CAnalysisParameters& p)
{
    std::vector<int> ids;
    for (int i = 0; i < p.GetAlarmParametersCount(); ++i)
        ids.push_back(p.GetAlarmParameters(i)->GetAlarmId());
    return ids;
}

// A record of the given own schema (1 to 4) whose legacy values are 1 to 8,
// the second reference 9 and, from schema 3, the spread limit 11.
Bytes OldRecord(int schema, std::uint32_t limitMask, std::uint32_t secondMask = 0)
{
    ArchiveBytes b;
    b.OldBase(limitMask, secondMask);
    b.Class("CMaximumMinimumAnalysisParameters", schema).F64(150.0);
    // Each legacy value equals its position, so a converted limit tells which place it was read
    // from: a limit of 8 came from the eighth.
    for (int i = 1; i <= 8; ++i)
        b.F64(i);
    if (schema >= 2)
        b.F64(9.0);
    if (schema >= 3)
        b.F64(11.0);
    if (schema >= 4)
        b.I32(1);
    return b.bytes;
}

// Answers -1 when no rule has this id, which keeps a missing rule apart from one whose limit is 0.
// Active does the same for the switch.
double Limit(const CAnalysisParameters& p, int id)
{
    const CAlarmParameters* rule = p.FindAlarmParameters(id);
    return rule ? rule->GetDoubleValue() : -1.0;
}

int Active(const CAnalysisParameters& p, int id)
{
    const CAlarmParameters* rule = p.FindAlarmParameters(id);
    return rule ? rule->GetActive() : -1;
}

}  // namespace

TEST(MaximumMinimumParameters, ModeThreeKeepsOnlyMaximumAndMinimumRules)
{
    EXPECT_EQ(Ids(CMaximumMinimumAnalysisParameters(3)), (std::vector<int>{1, 2}));
    for (int mode : {0, 1, 2, 4}) {
        CMaximumMinimumAnalysisParameters p(mode);
        EXPECT_EQ(Ids(p), (std::vector<int>{1, 2, 256, 4, 128})) << "mode " << mode;
    }
    CMaximumMinimumAnalysisParameters p(0);
    // The rules follow the mode passed in, not the one used for construction: the five rules of
    // mode 0 shrink to the two of mode 3.
    p.ResetAlarmParameters(3);
    EXPECT_EQ(Ids(p), (std::vector<int>{1, 2}));
}

TEST(MaximumMinimumParameters, DefaultRulesExistOnlyForTheKindsIds)
{
    CMaximumMinimumAnalysisParameters p(3);
    // These ids have no default rule, so adding them changes nothing and the count stays at the
    // two rules of mode 3.
    for (int id : {8, 16, 32, 64, 1024, 0, -1})
        p.AddDefaultAlarmParameters(id);
    EXPECT_EQ(p.GetAlarmParametersCount(), 2);
    for (int id : {1, 2, 4, 128, 256, 512})
        p.AddDefaultAlarmParameters(id);
    // Existing rules are not looked for: ids 1 and 2 now appear twice, so a caller that wants them
    // unique must check first. Id 512 is accepted too, although no mode tried above creates it by
    // itself. It is the eighth entry, read at index 7 below.
    EXPECT_EQ(Ids(p), (std::vector<int>{1, 2, 1, 2, 4, 128, 256, 512}));
    const CAlarmParameters* added = p.GetAlarmParameters(7);
    EXPECT_TRUE(added->IsKindOf(RUNTIME_CLASS(CAlarmParametersDouble)));
    EXPECT_EQ(added->GetLevelIndex(), -1);
    EXPECT_EQ(added->GetActive(), 0);
}

TEST(MaximumMinimumParameters, StoredRecordCarriesZerosInTheLegacyPlaces)
{
    CMaximumMinimumAnalysisParameters p;
    p.m_dNominal = 180.5;
    p.m_dSecondReference = 7.0;
    p.m_bAlarmsPerZone = 1;
    p.m_nSpreadMode = 2;
    p.m_dThreshold = 217.0;
    p.SetLegacyLimitMask(0xFF);   // read from an older record; never written
    auto* maximum = p.FindAlarmParameters(1);
    maximum->SetDoubleValue(250.0);
    maximum->SetActive(1);

    ArchiveBytes own;
    // After the nominal value come eight zeros where older schemas had their limits, then the
    // second reference (7) and another zero in place of the old spread limit. The limit of 250 set
    // on rule 1 must not appear here, because it travels with the rule list in the base part.
    own.Class("CMaximumMinimumAnalysisParameters", 5).F64(180.5);
    for (int i = 0; i < 8; ++i)
        own.F64(0.0);
    own.F64(7.0).F64(0.0).I32(1).I32(2).F64(217.0);
    const Bytes stored = StoreToBytes(p);
    EXPECT_TRUE(EndsWith(stored, own.bytes));

    // Made with mode 3, so it starts with two rules; finding five afterwards shows that the list
    // came from the record.
    CMaximumMinimumAnalysisParameters loaded(3);
    ASSERT_EQ(LoadFromBytes(loaded, stored), -1);
    EXPECT_EQ(Ids(loaded), (std::vector<int>{1, 2, 256, 4, 128}));
    EXPECT_EQ(Limit(loaded, 1), 250.0);
    EXPECT_EQ(Active(loaded, 1), 1);
    EXPECT_EQ(loaded.GetLegacyLimitMask(), 0u);
    EXPECT_TRUE(loaded.IsEqual(&p));   // the legacy mask is not compared
}

TEST(MaximumMinimumParameters, OldLimitsBecomeRules)
{
    // Mask bits: 1, 2, 4, 128 and 256 set; the fourth to seventh values
    // (ids 8, 16, 32, 64) have no rule and are dropped.
    const std::uint32_t mask = 1 | 2 | 4 | 8 | 128 | 256;
    struct Case
    {
        int schema;
        double spread;   // the limit id 256 gets, -1 when it stays unset
    };
    for (Case c : {Case{1, -1}, Case{2, -1}, Case{3, 11.0}}) {
        SCOPED_TRACE(c.schema);
        // Mode 3 starts with ids 1 and 2 only, so the conversion itself has to bring in 256, 4 and
        // 128.
        CMaximumMinimumAnalysisParameters p(3);
        ASSERT_EQ(LoadFromBytes(p, OldRecord(c.schema, mask)), -1);
        EXPECT_EQ(Ids(p), (std::vector<int>{1, 2, 256, 4, 128}));
        EXPECT_EQ(Limit(p, 1), 1.0);
        EXPECT_EQ(Limit(p, 2), 2.0);
        // The value at position k belongs to id 2^(k-1): the third goes to id 4 and the eighth to
        // id 128.
        EXPECT_EQ(Limit(p, 4), 3.0);
        EXPECT_EQ(Limit(p, 128), 8.0);
        EXPECT_EQ(Active(p, 128), 1);
        // Bit 256 is set in the mask for all three schemas, but 1 and 2 have no spread limit to go
        // with it, so the rule stays inactive at 0. Schema 3 supplies the 11.
        if (c.spread < 0) {
            EXPECT_EQ(Limit(p, 256), 0.0);
            EXPECT_EQ(Active(p, 256), 0);
        } else {
            EXPECT_EQ(Limit(p, 256), c.spread);
            EXPECT_EQ(Active(p, 256), 1);
        }
        EXPECT_EQ(p.m_dNominal, 150.0);
        EXPECT_EQ(p.m_dSecondReference, c.schema >= 2 ? 9.0 : 0.0);
    }
}

TEST(MaximumMinimumParameters, OnlyTheMaskedLimitsBecomeActive)
{
    CMaximumMinimumAnalysisParameters p;
    // Both masks hold just bit 2. The record also has a value of 1 for id 1, but without its bit
    // that value is not taken over and the rule keeps its limit of 0.
    ASSERT_EQ(LoadFromBytes(p, OldRecord(3, 2, 2)), -1);
    EXPECT_EQ(Active(p, 1), 0);
    EXPECT_EQ(Limit(p, 1), 0.0);
    EXPECT_EQ(Active(p, 2), 1);
    EXPECT_EQ(Limit(p, 2), 2.0);
    EXPECT_EQ(p.FindAlarmParameters(2)->GetSecondSwitch(), 1);   // from the second mask
}

TEST(MaximumMinimumParameters, WithoutALegacyMaskTheConstructorsRulesStay)
{
    CMaximumMinimumAnalysisParameters p(3);
    // The record still carries the values 1 to 8 and the spread limit 11. With a mask of 0 none of
    // them is converted, and the list is not rebuilt to five rules either.
    ASSERT_EQ(LoadFromBytes(p, OldRecord(3, 0)), -1);
    EXPECT_EQ(Ids(p), (std::vector<int>{1, 2}));
    EXPECT_EQ(Limit(p, 1), 0.0);
    EXPECT_FALSE(p.HasActiveAlarmParameters());

    // A schema 4 record ignores its legacy values even with a mask.
    CMaximumMinimumAnalysisParameters q(3);
    ASSERT_EQ(LoadFromBytes(q, OldRecord(4, 0xFF)), -1);
    EXPECT_EQ(Ids(q), (std::vector<int>{1, 2}));
    // The switch is read from the same record, so the schema 4 part was read in full and just its
    // legacy limits were passed over.
    EXPECT_EQ(q.m_bAlarmsPerZone, 1);
}

}  // namespace maximum_minimum_parameters_test

// Temperature difference parameters: the probe pair, the retired rule id and
// records without rules or without the pair.
#include "parameters_fixture.h"

#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/temperature_difference_analysis_parameters.h"

#include <gtest/gtest.h>

namespace temperature_difference_parameters_test {

using namespace parameters_fixture;

namespace {

using Params = CTemperatureDifferenceAnalysisParameters;

// Collects the ids in list order, duplicates included, so a comparison with the result also checks
// the order of the rules.
std::vector<int> Ids(const CAnalysisParameters& p)
{
    std::vector<int> ids;
    for (int i = 0; i < p.GetAlarmParametersCount(); ++i)
        ids.push_back(p.GetAlarmParameters(i)->GetAlarmId());
    return ids;
}

}  // namespace

// These are the defaults that the load tests below fall back on: probes 0 and 1, run -1 for both,
// and one rule with the value 4.0.
TEST(TemperatureDifferenceParameters, NewRecordComparesTheFirstTwoProbesOfTheRun)
{
    Params p(5);   // the mode is not used
    EXPECT_EQ(p.GetProbeA(), 0);
    EXPECT_EQ(p.GetRunA(), -1);
    EXPECT_EQ(p.GetProbeB(), 1);
    EXPECT_EQ(p.GetRunB(), -1);
    ASSERT_EQ(p.GetAlarmParametersCount(), 1);
    EXPECT_EQ(p.GetAlarmParameters(0)->GetDoubleValue(), 4.0);
}

TEST(TemperatureDifferenceParameters, SchemaOneRecordKeepsTheDefaultPair)
{
    ArchiveBytes b;
    // The record stops right after the class header. A reader that looked for the pair in schema 1
    // would run past the end of the bytes.
    b.Base().Class("CTemperatureDifferenceAnalysisParameters", 1);
    Params p;
    // LoadFromBytes answers -1 for a load that went through; a failed load gives another value.
    ASSERT_EQ(LoadFromBytes(p, b.bytes), -1);
    EXPECT_EQ(p.GetProbeA(), 0);
    EXPECT_EQ(p.GetRunA(), -1);
    EXPECT_EQ(p.GetProbeB(), 1);
    EXPECT_EQ(p.GetRunB(), -1);
    // The stored record had no rules: the default one is back.
    EXPECT_EQ(Ids(p), (std::vector<int>{1}));
    EXPECT_EQ(p.GetAlarmParameters(0)->GetDoubleValue(), 4.0);
}

TEST(TemperatureDifferenceParameters, PairIsReadFromSchemaTwo)
{
    ArchiveBytes b;
    // The four numbers are stored as probe A, run A, probe B, run B, so 3, 0, 5, 1 gives probe 3
    // of run 0 against probe 5 of run 1.
    b.Base().Class("CTemperatureDifferenceAnalysisParameters", 2).I32(3).I32(0).I32(5).I32(1);
    Params p;
    // Moves the limit away from its default. The 4.0 expected at the end then shows that the load
    // replaced the old rule and did not just leave it in place.
    p.FindAlarmParameters(1)->SetDoubleValue(9.0);
    ASSERT_EQ(LoadFromBytes(p, b.bytes), -1);
    EXPECT_EQ(p.GetProbeA(), 3);
    EXPECT_EQ(p.GetRunA(), 0);
    EXPECT_EQ(p.GetProbeB(), 5);
    EXPECT_EQ(p.GetRunB(), 1);
    EXPECT_EQ(Ids(p), (std::vector<int>{1}));
    EXPECT_EQ(p.GetAlarmParameters(0)->GetDoubleValue(), 4.0);   // the record's rule list was empty
}

TEST(TemperatureDifferenceParameters, RulesOfTheRetiredIdAreDroppedOnLoad)
{
    Params p;
    // With the default rule the list now holds the ids 1, 2, 4, 2. Id 2 is there twice, with rule
    // 4 in between, so removing just the first match, or skipping an element after a removal,
    // would be noticed.
    p.AddAlarmParameters(new CAlarmParametersDouble(2, 1.0));
    p.AddAlarmParameters(new CAlarmParametersDouble(4, 2.0, 1));
    p.AddAlarmParameters(new CAlarmParametersDouble(2, 3.0));
    // Rule 1 is made active so that the loaded rule can be told from a default one put back by the
    // load, which would be inactive.
    p.FindAlarmParameters(1)->SetActive(1);
    Params loaded;
    ASSERT_EQ(LoadFromBytes(loaded, StoreToBytes(p)), -1);
    EXPECT_EQ(Ids(loaded), (std::vector<int>{1, 4}));
    EXPECT_EQ(loaded.GetAlarmParameters(0)->GetActive(), 1);
    EXPECT_EQ(loaded.GetAlarmParameters(1)->GetDoubleValue(), 2.0);
}

TEST(TemperatureDifferenceParameters, CopiesKeepTheWholeRecord)
{
    Params p;
    // The changes touch both halves of the pair and the name; the other fields keep their
    // defaults.
    p.SetProbeA(4);
    p.SetRunB(2);
    p.SetName("Edge to centre");
    Params copy(p);
    EXPECT_TRUE(copy.IsEqual(&p));
    EXPECT_EQ(copy.GetProbeA(), 4);
    Params assigned;
    assigned = p;
    EXPECT_TRUE(assigned.IsEqual(&p));
    // Assigning an object to itself must not clear the data it is about to copy. The result is
    // compared with p, which was not part of the assignment.
    assigned = assigned;
    EXPECT_TRUE(assigned.IsEqual(&p));
    // The assigned object has its own values: changing its probe B from 1 to 7 makes it differ
    // from p.
    assigned.SetProbeB(7);
    EXPECT_TRUE(assigned.IsDifferent(&p));
}

}  // namespace temperature_difference_parameters_test

// Solar parameters: the defaults of the three sub-records, their stored
// form in the object's storage, copies and comparison.
#include "kalvix/model/parameters/solar_analysis_parameters.h"

#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/testing/model_a_fixture.h"

#include "kalvix/model/parameters/tests/parameters_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace solar_parameters_test {

using parameters_fixture::ArchiveBytes;
using parameters_fixture::Bytes;
using parameters_fixture::LoadFromBytes;
using parameters_fixture::StoreToBytes;

namespace {

// Keeps the order of the list, so the comparisons below check the position of each rule as well as
// its presence.
std::vector<int> RuleIds(const CAnalysisParameters& set)
{
    std::vector<int> ids;
    for (int i = 0; i < set.GetAlarmParametersCount(); ++i)
        ids.push_back(set.GetAlarmParameters(i)->GetAlarmId());
    return ids;
}

// Cuts off the base part that precedes the class record. In an MFC archive a new class is written
// as a 16-bit tag, a 16-bit schema and a 16-bit name length, followed by the name, so the record
// starts 6 bytes before the name.
Bytes FromClassRecord(const Bytes& stream, const std::string& name)
{
    const auto at = std::search(stream.begin(), stream.end(), name.begin(), name.end());
    // Without the name, or with fewer than 6 bytes in front of it, the result is empty. That makes
    // the comparison fail cleanly instead of stepping back before the start of the stream.
    if (at == stream.end() || at - stream.begin() < 6)
        return {};
    return Bytes(at - 6, stream.end());
}

}  // namespace

TEST(SolarParameters, NewRecordKeepsItsRulesInTheSubRecords)
{
    CSolarAnalysisParameters p;
    EXPECT_EQ(p.GetType(), 28);
    // The record's own list stays empty; the eight default rules are spread over the three
    // sub-records as four, two and two.
    EXPECT_EQ(p.GetAlarmParametersCount(), 0);
    EXPECT_EQ(RuleIds(p.GetMaximumMinimumParameters()), (std::vector<int>{2048, 4096, 1, 512}));
    EXPECT_EQ(RuleIds(p.GetTimeAtParameters()), (std::vector<int>{1, 2}));
    EXPECT_EQ(RuleIds(p.GetSlopeParameters()), (std::vector<int>{1, 2}));
    EXPECT_TRUE(p.GetTimeAtParameters().GetAlarmParameters(1)->IsTimeKind());
    EXPECT_TRUE(p.GetSlopeParameters().GetAlarmParameters(0)->IsDoubleKind());
    // The casts give the braced list a single element type. The sub-records have different
    // classes, and the loop could not deduce a type from their plain addresses.
    for (const CAnalysisParameters* set : {static_cast<const CAnalysisParameters*>(&p.MaximumMinimumParameters),
                                           static_cast<const CAnalysisParameters*>(&p.TimeAtParameters),
                                           static_cast<const CAnalysisParameters*>(&p.SlopeParameters)})
        for (int i = 0; i < set->GetAlarmParametersCount(); ++i) {
            // A default rule is only a template: it is inactive and tied to no level, which is
            // what index -1 stands for.
            EXPECT_FALSE(set->GetAlarmParameters(i)->IsActive());
            EXPECT_EQ(set->GetAlarmParameters(i)->GetLevelIndex(), -1);
        }
    ASSERT_EQ(p.GetTimeAtParameters().GetLevelCount(), 1);
    EXPECT_DOUBLE_EQ(p.GetTimeAtParameters().GetLevel(0), 0.0);
    EXPECT_EQ(p.GetTimeAtParameters().IsLevelAbove(0), 1);
    EXPECT_EQ(p.GetTimeAtParameters().GetLevelZone(0), -1);
    EXPECT_DOUBLE_EQ(p.GetLowTemperature().GetCelsius(), 300.0);
    EXPECT_DOUBLE_EQ(p.GetHighTemperature().GetCelsius(), 400.0);
    EXPECT_EQ(p.GetStartTime().GetMilliseconds(), 0);
    EXPECT_EQ(p.GetEndTime().GetMilliseconds(), 0);

    // Clearing again gives the same rules, not more.
    p.AddAlarmParameters(new CAlarmParametersDouble(1));
    // Drops the stray rule just added to the record's own list and rebuilds the defaults of the
    // sub-records. The maximum/minimum set has 4 rules afterwards; appending would have made 8.
    p.ClearAlarmParameters();
    EXPECT_EQ(p.GetAlarmParametersCount(), 0);
    EXPECT_EQ(p.GetMaximumMinimumParameters().GetAlarmParametersCount(), 4);
}

TEST(SolarParameters, SubRecordsLieInChildStoragesOfTheObject)
{
    model_a::ScratchDir dir;
    const std::string path = dir.File("solar.cmp");
    CSolarAnalysisParameters p;
    // The values here differ from the defaults 0, 0, 300 and 400, so a field lost in storing or
    // loading cannot pass by chance. Each sub-record also gets one change of its own.
    p.StartTime = CMilliseconds(60000);
    p.EndTime = CMilliseconds(120000);
    p.LowTemperature = CDegreesC(320.0, kUnitCelsius);
    p.HighTemperature = CDegreesC(410.0, kUnitCelsius);
    p.GetTimeAtParameters().SetLevel(0, 217.0);
    p.GetSlopeParameters().GetAlarmParameters(1)->SetActive(1);
    p.GetMaximumMinimumParameters().SetName("Peak");
    ASSERT_TRUE(model_a::StoreChild(path, p));

    const auto tree = model_a::DumpFile(path);
    for (int k = 0; k < 3; ++k)
        EXPECT_TRUE(tree.count("Record\\AnalysisParameters\\AnalysisParameter" + std::to_string(k) + "\\ClassData"))
            << k;
    // After the class record come only the two times as 64-bit milliseconds and the two band
    // temperatures as doubles. With 6 bytes of header and 24 of name that makes 62 bytes. The
    // sub-records add nothing here, since they lie in their own storages.
    const Bytes own = ArchiveBytes()
                          .Class("CSolarAnalysisParameters", 1)
                          .I64(60000).I64(120000).F64(320.0).F64(410.0)
                          .bytes;
    EXPECT_EQ(FromClassRecord(tree.at("Record\\ClassData"), "CSolarAnalysisParameters"), own);

    CSolarAnalysisParameters back;
    ASSERT_TRUE(model_a::LoadChild(path, back));
    // The comparison also covers the sub-records, so it fails if one of the three child storages
    // is not read back.
    EXPECT_TRUE(back.IsEqual(&p));
    EXPECT_DOUBLE_EQ(back.GetTimeAtParameters().GetLevel(0), 217.0);
    EXPECT_EQ(back.GetMaximumMinimumParameters().GetName(), "Peak");
}

TEST(SolarParameters, WithoutAStorageTheSubRecordsKeepWhatTheyHold)
{
    CSolarAnalysisParameters p;
    p.EndTime = CMilliseconds(5000);
    p.GetSlopeParameters().SetName("kept");
    // Only an archive is used here, with no storage behind it, so the name given to the slope set
    // has no place to be written.
    const Bytes bytes = StoreToBytes(p);

    CSolarAnalysisParameters back;
    back.GetSlopeParameters().SetName("mine");
    // LoadFromBytes gives -1 when no archive exception was raised, otherwise the cause of the
    // exception.
    ASSERT_EQ(LoadFromBytes(back, bytes), -1);
    EXPECT_EQ(back.GetEndTime().GetMilliseconds(), 5000);
    // The slope set keeps the name it had before loading. A missing storage neither resets a
    // sub-record nor counts as an error.
    EXPECT_EQ(back.GetSlopeParameters().GetName(), "mine");

    EXPECT_EQ(LoadFromBytes(back, parameters_fixture::Truncated(bytes, 4)), CArchiveException::endOfFile);
}

TEST(SolarParameters, CopiesAndComparisons)
{
    CSolarAnalysisParameters p;
    // The same class serves two type codes. This is 27 instead of the 28 of a new record, and the
    // clone has to carry it along.
    p.SetType(CSolarAnalysisParameters::kUniformityTypeCode);
    p.StartTime = CMilliseconds(10);
    std::unique_ptr<CAnalysisParameters> clone(p.Clone());
    ASSERT_NE(dynamic_cast<CSolarAnalysisParameters*>(clone.get()), nullptr);
    EXPECT_EQ(clone->GetType(), 27);
    EXPECT_TRUE(clone->IsEqual(&p));

    CSolarAnalysisParameters other(p);
    EXPECT_TRUE(other.IsEqual(&p));
    // Changes a rule inside the copy only. The two records would still compare equal if they
    // shared their rule objects, so this shows that the copy is deep.
    static_cast<CAlarmParametersDouble*>(other.GetSlopeParameters().GetAlarmParameters(0))->SetLimit(2.5);
    EXPECT_FALSE(other.IsEqual(&p));
    EXPECT_TRUE(other.IsDifferent(&p));

    other = p;
    EXPECT_TRUE(other.IsEqual(&p));
    // The difference is 0.00000005, or 5e-8, and so lies inside the tolerance of 1e-7.
    other.HighTemperature = CDegreesC(400.00000005, kUnitCelsius);
    EXPECT_TRUE(other.IsEqual(&p));   // band temperatures within 1e-7
    other.SetType(CSolarAnalysisParameters::kTypeCode);
    // The contents still match, but the type code is part of the comparison.
    EXPECT_FALSE(other.IsEqual(&p));

    CAnalysisParameters plain;
    plain.SetName("Plain");
    other.StartTime = CMilliseconds(99);
    // The source is a plain base record, so only base settings such as the name are taken. The
    // start time 99 belongs to the solar part and stays.
    other.CopyFrom(&plain);
    EXPECT_EQ(other.GetName(), "Plain");
    EXPECT_EQ(other.GetStartTime().GetMilliseconds(), 99);
    EXPECT_FALSE(p.IsEqual(&plain));
}

TEST(SolarWaveFurnaceDisplayOptions, CopyingTakesOnlyTheBaseSettings)
{
    // Solar, wave solder and furnace survey options keep the base's copy:
    // the kind's own switches of the target stay.
    CSolarAnalysisDisplayOptions solar;
    solar.SetSortBy(3);
    solar.SetSwitch(CSolarAnalysisDisplayOptions::kShowDeltaT, 0);
    CSolarAnalysisDisplayOptions solarTarget;
    solar.CopyTo(&solarTarget);
    EXPECT_EQ(solarTarget.GetSortBy(), 3);
    // The target still has its default 1 although the source's switch is 0, while the sort setting
    // next to it was copied.
    EXPECT_EQ(solarTarget.GetSwitch(CSolarAnalysisDisplayOptions::kShowDeltaT), 1);

    CWaveSolderAnalysisDisplayOptions wave;
    wave.SetWaveSwitch(0, 0);
    wave.SetGridOrientation(0);
    CWaveSolderAnalysisDisplayOptions waveTarget;
    wave.CopyTo(&waveTarget);
    EXPECT_EQ(waveTarget.GetGridOrientation(), 0);
    EXPECT_EQ(waveTarget.GetWaveSwitch(0), 1);

    CFurnaceSurveyAnalysisDisplayOptions furnace;
    // This kind is fixed to grid orientation 0 and does not offer a switch to the other one.
    EXPECT_EQ(furnace.IsOrientationSwitchable(), 0);
    EXPECT_EQ(furnace.GetGridOrientation(), 0);
    EXPECT_EQ(furnace.GetTabColour(0), 0x800000u);
    furnace.SetSwitch(CFurnaceSurveyAnalysisDisplayOptions::kShowPpk, 0);
    furnace.m_nPrintSwitch = 1;
    CFurnaceSurveyAnalysisDisplayOptions furnaceTarget;
    furnace.CopyTo(&furnaceTarget);
    EXPECT_EQ(furnaceTarget.GetSwitch(CFurnaceSurveyAnalysisDisplayOptions::kShowPpk), 1);
}

}  // namespace solar_parameters_test

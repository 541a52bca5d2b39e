// Wave solder parameters: the default rules per machine kind, the flat list
// of wave solder alarm ids, the nested sets in the object's storage and the
// older record forms.
#include "kalvix/model/parameters/wave_solder_analysis_parameters.h"

#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/model/parameters/rise_fall_range.h"
#include "kalvix/testing/model_a_fixture.h"

#include "kalvix/model/parameters/tests/parameters_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace wave_solder_parameters_test {

using parameters_fixture::ArchiveBytes;
using parameters_fixture::Bytes;
using parameters_fixture::LoadFromBytes;
using parameters_fixture::StoreToBytes;

namespace {

// Reads the flat list of wave solder ids, which is separate from the rules themselves. These ids
// are unique over the whole record, while the rule ids in each set are local to that set.
std::vector<std::uint32_t> Ids(const CWaveSolderAnalysisParameters& p)
{
    std::vector<std::uint32_t> ids;
    for (int i = 0; i < p.GetAlarmIdCount(); ++i)
        ids.push_back(p.GetAlarmId(i));
    return ids;
}

// Gives the local rule ids in list order. The same number can occur in several sets: 1 is used by
// the slope set, both maximum/minimum sets and the record's own list.
std::vector<int> RuleIds(const CAnalysisParameters& set)
{
    std::vector<int> ids;
    for (int i = 0; i < set.GetAlarmParametersCount(); ++i)
        ids.push_back(set.GetAlarmParameters(i)->GetAlarmId());
    return ids;
}

// A missing rule or a rule without a probe selection gives an empty list, so a wrong setup shows
// as a failed comparison and not as a crash.
std::vector<int> ProbesOf(const CAlarmParameters* rule)
{
    return rule && rule->GetProbes() ? rule->GetProbes()->GetProbes() : std::vector<int>{};
}

// Bytes of a base record holding `rules` number rules.
Bytes BaseRecordWithRules(int rules)
{
    CAnalysisParameters base;
    // The rules get the ids 1, 2, 4 and so on, one bit each; three rules have the ids 1, 2 and 4.
    // Older records are judged by the number of these rules.
    for (int i = 0; i < rules; ++i)
        base.AddAlarmParameters(new CAlarmParametersDouble(1 << i));
    return StoreToBytes(base);
}

// The bytes from the wave solder class record on.
Bytes OwnPart(const Bytes& stream)
{
    // The name marks where the base record ends. The 6 bytes before it are the tag, schema and
    // name length that MFC writes for a new class.
    const std::string name = "CWaveSolderAnalysisParameters";
    const auto at = std::search(stream.begin(), stream.end(), name.begin(), name.end());
    if (at == stream.end() || at - stream.begin() < 6)
        return {};
    return Bytes(at - 6, stream.end());
}

}  // namespace

TEST(WaveSolderParameters, NewParametersForTheContactSensorMachine)
{
    CWaveSolderAnalysisParameters p;
    EXPECT_EQ(p.GetType(), 23);
    EXPECT_EQ(p.m_nOvenTypeCode, 3);
    // Thirteen ids, one per default rule: one slope rule, two in each of the maximum/minimum and
    // rise sets, and six in the record's own list. The two lists must stay in step, because
    // gathering pairs ids with rules.
    EXPECT_EQ(Ids(p), (std::vector<std::uint32_t>{1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048, 4096}));

    EXPECT_EQ(RuleIds(p.m_slope), (std::vector<int>{1}));
    EXPECT_EQ(RuleIds(p.m_firstMaximumMinimum), (std::vector<int>{1, 256}));
    EXPECT_EQ(RuleIds(p.m_rise), (std::vector<int>{16, 32}));
    EXPECT_EQ(RuleIds(p.m_secondMaximumMinimum), (std::vector<int>{1, 256}));
    EXPECT_EQ(RuleIds(p), (std::vector<int>{1, 2, 4, 8, 16, 32}));
    // The level set holds only a temperature level and never adds to the thirteen rules.
    EXPECT_EQ(p.m_level.GetAlarmParametersCount(), 0);
    EXPECT_TRUE(p.m_rise.GetAlarmParameters(0)->IsTimeKind());
    EXPECT_TRUE(p.GetAlarmParameters(1)->IsTimeKind());
    EXPECT_TRUE(p.GetAlarmParameters(3)->IsDoubleKind());
    EXPECT_FALSE(p.GetAlarmParameters(0)->IsActive());
    EXPECT_EQ(p.GetAlarmParameters(0)->GetLevelIndex(), -1);

    // Board rules on probes 0 to 2, contact rules on the probes from 3 on.
    EXPECT_EQ(ProbesOf(p.m_slope.GetAlarmParameters(0)), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(ProbesOf(p.m_rise.GetAlarmParameters(1)), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(ProbesOf(p.GetAlarmParameters(0)), (std::vector<int>{0, 1, 2}));
    // Starts at 1 because the first rule of the record's own list is a board rule, as checked
    // above, although it shares the list with the five contact rules.
    for (int i = 1; i < 6; ++i)
        EXPECT_EQ(ProbesOf(p.GetAlarmParameters(i)), (std::vector<int>{3, 4, 5})) << i;

    ASSERT_EQ(p.m_rise.GetRangeCount(), 1);
    EXPECT_DOUBLE_EQ(p.m_rise.GetRange(0)->GetLow(), 120.0);
    EXPECT_DOUBLE_EQ(p.m_rise.GetRange(0)->GetHigh(), 183.0);
    EXPECT_TRUE(p.m_rise.GetRange(0)->GetName().IsEmpty());
    EXPECT_EQ(p.m_slope.GetSlopePeriod().GetMilliseconds(), 10000);
    ASSERT_EQ(p.m_level.GetLevelCount(), 1);
    EXPECT_DOUBLE_EQ(p.m_level.GetLevel(0), 183.0);
    EXPECT_EQ(p.m_level.IsLevelAbove(0), 1);
    EXPECT_EQ(p.m_level.GetLevelZone(0), -1);
    EXPECT_EQ(p.m_level.GetSelectedLevel(), 0);
    EXPECT_EQ(p.GetProbeInclusionCount(), 0);
    EXPECT_EQ(p.m_nRiseTimeSwitch, 1);
    EXPECT_EQ(p.m_nContactOption, 1);
    EXPECT_EQ(p.m_nLevelSwitch, 0);
    EXPECT_EQ(p.GetReferenceTime().GetMilliseconds(), 0);
    // The nested sets keep their own type codes.
    EXPECT_EQ(p.m_firstMaximumMinimum.GetType(), 2);
    EXPECT_EQ(p.m_slope.GetType(), 5);
    EXPECT_EQ(p.m_rise.GetType(), 4);
    EXPECT_EQ(p.m_level.GetType(), 3);
}

TEST(WaveSolderParameters, ResetDependsOnTheMachineKind)
{
    CWaveSolderAnalysisParameters p;
    // The arguments are a source, the machine code and the probe count. Without a source the id
    // list and the rules of all sets are rebuilt for that machine.
    p.ResetAlarmParameters(nullptr, 5, 6);
    EXPECT_EQ(Ids(p), (std::vector<std::uint32_t>{1, 2, 4, 8, 16, 32, 64, 8192, 16384, 32768}));
    // Ids 1 to 64 are common to the machine kinds and live in the nested sets. The three further
    // ids 8192, 16384 and 32768 belong to the record's own list, where their local ids are 64, 2
    // and 4.
    EXPECT_EQ(RuleIds(p), (std::vector<int>{64, 2, 4}));
    // This machine has no split into board and contact probes, so its rules apply to all probes.
    for (const CAnalysisParameters* set : {static_cast<const CAnalysisParameters*>(&p), static_cast<const CAnalysisParameters*>(&p.m_slope),
                                           static_cast<const CAnalysisParameters*>(&p.m_firstMaximumMinimum)})
        for (int i = 0; i < set->GetAlarmParametersCount(); ++i)
            EXPECT_TRUE(set->GetAlarmParameters(i)->GetProbes()->IsAllProbes());

    p.ResetAlarmParameters(nullptr, 4, 6);
    // With code 4 just the seven common ids remain, and the record's own list is empty.
    EXPECT_EQ(Ids(p), (std::vector<std::uint32_t>{1, 2, 4, 8, 16, 32, 64}));
    EXPECT_EQ(p.GetAlarmParametersCount(), 0);

    // With a source only the machine kind changes.
    CAnalysisParameters source;
    p.ResetAlarmParameters(&source, 3, 6);
    EXPECT_EQ(p.m_nOvenTypeCode, 3);
    // Still the seven ids of the reset before. Code 3 would have brought thirteen if the rules had
    // been rebuilt.
    EXPECT_EQ(p.GetAlarmIdCount(), 7);

    // Contact rules follow the probe count.
    p.ResetAlarmParameters(nullptr, 3, 5);
    // With five probes the contact rules get 3 and 4; with six they would get 3, 4 and 5. The
    // board probes 0 to 2 do not move.
    EXPECT_EQ(ProbesOf(p.GetAlarmParameters(5)), (std::vector<int>{3, 4}));
}

TEST(WaveSolderParameters, GatheringAndDistributingKeepsEverySetsRules)
{
    CWaveSolderAnalysisParameters p;
    auto* slopeRule = static_cast<CAlarmParametersDouble*>(p.m_slope.GetAlarmParameters(0));
    slopeRule->SetLimit(3.5);
    slopeRule->SetActive(1);
    // The third rule in the record's own list has the local id 4. In the flat list it has the wave
    // solder id 512 at position 9, after the seven rules of the nested sets and two of its own
    // list.
    static_cast<CAlarmParametersTime*>(p.GetAlarmParameters(2))->SetTimeValue(CMilliseconds(4000));
    // Taken before gathering, so the last check shows that neither gathering nor distributing has
    // changed a rule.
    const std::unique_ptr<CAnalysisParameters> before(p.Clone());

    CWaveSolderAnalysisParameters flat;
    p.GatherAlarmParameters(&flat);
    // The target already had six rules of its own from construction. The result is 13 and not 19,
    // so gathering replaces them.
    ASSERT_EQ(flat.GetAlarmParametersCount(), 13);
    EXPECT_EQ(Ids(flat), Ids(p));
    // The gathered rules carry wave solder ids instead of local ones. Distributing translates them
    // back, for example 512 to the local id 4.
    EXPECT_EQ(flat.GetAlarmParameters(0)->GetAlarmId(), 1);
    EXPECT_DOUBLE_EQ(flat.GetAlarmParameters(0)->GetDoubleValue(), 3.5);
    EXPECT_EQ(flat.GetAlarmParameters(9)->GetAlarmId(), 512);
    EXPECT_EQ(flat.GetAlarmParameters(9)->GetTimeValue().GetMilliseconds(), 4000);

    p.DistributeAlarmParameters(&flat);
    EXPECT_TRUE(p.IsEqual(before.get()));
}

TEST(WaveSolderParameters, RepeatedIdsTakeTheNextRuleAndUnknownIdsAreSkipped)
{
    CAnalysisParameters flat;
    // Id 2 is listed twice with different limits, 250 and 260, so that the order of the two can be
    // followed through both directions.
    flat.AddAlarmParameters(new CAlarmParametersDouble(2, 250.0));
    flat.AddAlarmParameters(new CAlarmParametersDouble(999, 1.0));   // no wave solder id
    flat.AddAlarmParameters(new CAlarmParametersDouble(2, 260.0));
    flat.AddAlarmParameters(new CAlarmParametersTime(8, CMilliseconds(7000)));

    CWaveSolderAnalysisParameters p;
    p.DistributeAlarmParameters(&flat);
    // The unknown id 999 leaves no trace; the others keep their order and the repeated 2 is kept
    // twice.
    EXPECT_EQ(Ids(p), (std::vector<std::uint32_t>{2, 2, 8}));
    // Wave solder id 2 is the local id 1 of the first maximum/minimum set, so both rules end up
    // there.
    EXPECT_EQ(RuleIds(p.m_firstMaximumMinimum), (std::vector<int>{1, 1}));
    EXPECT_EQ(RuleIds(p.m_rise), (std::vector<int>{16}));
    // The default slope rule is gone. Distributing replaces the rules of all sets, so a set whose
    // ids are absent from the flat list ends up empty.
    EXPECT_EQ(p.m_slope.GetAlarmParametersCount(), 0);

    CWaveSolderAnalysisParameters gathered;
    p.GatherAlarmParameters(&gathered);
    ASSERT_EQ(gathered.GetAlarmParametersCount(), 3);
    // The first 2 in the id list takes the first matching rule and the second 2 the next one.
    // Taking the first match each time would give 250 twice.
    EXPECT_DOUBLE_EQ(gathered.GetAlarmParameters(0)->GetDoubleValue(), 250.0);
    EXPECT_DOUBLE_EQ(gathered.GetAlarmParameters(1)->GetDoubleValue(), 260.0);
    EXPECT_TRUE(gathered.GetAlarmParameters(2)->IsTimeKind());
    // The source keeps its rules.
    EXPECT_EQ(p.m_firstMaximumMinimum.GetAlarmParametersCount(), 2);
}

TEST(WaveSolderParameters, NestedSetsLieInChildStoragesOfTheObject)
{
    model_a::ScratchDir dir;
    const std::string path = dir.File("wave.cmp");
    CWaveSolderAnalysisParameters p;
    // The following changes touch nested sets, probe inclusion and single fields, and move away
    // from the defaults, so a value missed in storing or loading shows up.
    p.m_secondMaximumMinimum.SetName("Second");
    p.m_level.SetLevel(0, 190.0);
    p.ResetProbeInclusion(3, 1);
    p.SetProbeIncluded(1, 0);
    p.m_nLevelSwitch = 1;
    p.m_referenceTime = CMilliseconds(1234);
    p.m_nAlarmEditorSwitch = 1;
    ASSERT_TRUE(model_a::StoreChild(path, p));

    const auto tree = model_a::DumpFile(path);
    // One numbered child storage for each of the five nested sets, counted from 0.
    for (int k = 0; k < 5; ++k)
        EXPECT_TRUE(tree.count("Record\\AnalysisParameters\\AnalysisParameter" + std::to_string(k) + "\\ClassData"))
            << k;

    ArchiveBytes own;
    // With a storage the record also holds the type codes of the nested sets. 2, 2, 5 and 4 come
    // first, followed by the rise time switch 1.
    own.Class("CWaveSolderAnalysisParameters", 8).I32(2).I32(2).I32(5).I32(4).I32(1);
    // The inclusion list: a count of 3, then 1, 0, 1 because probe 1 was excluded. The last 3 is
    // the type code of the level set, which follows the list.
    own.I32(3).I32(1).I32(0).I32(1).I32(3);
    // Contact option, machine code and level switch, then the 64-bit reference time, the editor
    // switch and the number of ids that follow. The order is part of the stored form, so a new
    // field needs a new schema and cannot be slipped in between.
    own.I32(1).I32(3).I32(1).I64(1234).I32(1).I32(13);
    for (std::uint32_t id : {1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048, 4096})
        own.U32(id);
    EXPECT_EQ(OwnPart(tree.at("Record\\ClassData")), own.bytes);

    CWaveSolderAnalysisParameters back;
    // Puts the target on another machine kind with other rules and ids, so equality after loading
    // cannot come from matching defaults.
    back.ResetAlarmParameters(nullptr, 5, 6);
    ASSERT_TRUE(model_a::LoadChild(path, back));
    EXPECT_TRUE(back.IsEqual(&p));
    EXPECT_EQ(back.m_secondMaximumMinimum.GetName(), "Second");
    EXPECT_DOUBLE_EQ(back.m_level.GetLevel(0), 190.0);
}

TEST(WaveSolderParameters, WithoutAStorageTheNestedSetsAreLeftOut)
{
    CWaveSolderAnalysisParameters p;
    p.m_slope.SetName("not stored");
    const Bytes bytes = StoreToBytes(p);
    const Bytes own = OwnPart(bytes);
    ASSERT_FALSE(own.empty());
    // Class record, rise time switch, inclusion count, contact option, oven
    // code, level switch, reference time, editor switch, id count, 13 ids.
    EXPECT_EQ(own.size(), 6 + 29 + 4 * 6 + 8 + 4 + 13 * 4);

    CWaveSolderAnalysisParameters back;
    ASSERT_EQ(LoadFromBytes(back, bytes), -1);
    // The slope set of the target keeps its own empty name; the name given to the source never
    // reached the bytes.
    EXPECT_TRUE(back.m_slope.GetName().IsEmpty());
    EXPECT_EQ(Ids(back), Ids(p));
}

TEST(WaveSolderParameters, OlderRecordsDecideTheMachineKind)
{
    struct Case {
        int schema;
        // Matters only for schema 3, which stores no machine code. There six rules in the base
        // record mean contact sensors, code 3, and three rules mean code 5.
        int ownRules;
        int storedOvenCode;   // schema 4 on
        int presetOvenCode;
        int expectOvenCode;
    };
    const Case cases[] = {
        {2, 0, 0, 3, 3},   // nothing about the machine stored: the code stays
        {3, 6, 0, 5, 3},   // six own rules: contact sensors
        {3, 3, 0, 3, 5},
        {4, 0, 5, 3, 5},
        {4, 0, 7, 5, 3},   // any other stored code is the contact sensor machine
    };
    for (const Case& c : cases) {
        // Packs the case into one number for the failure message: schema 3 with six rules reads
        // 360, schema 4 with the stored code 7 reads 407.
        SCOPED_TRACE(c.schema * 100 + c.ownRules * 10 + c.storedOvenCode);
        ArchiveBytes b;
        b.Append(BaseRecordWithRules(c.ownRules));
        b.Class("CWaveSolderAnalysisParameters", c.schema).I32(0);   // rise time switch
        // The record must hold exactly the fields its schema knows, since the reader takes them in
        // sequence. Schema 3 adds the inclusion list, here two probes with the values 0 and 1.
        if (c.schema >= 3)
            b.I32(2).I32(0).I32(1);   // probe inclusion
        // Schema 4 adds the contact option and the machine code. The record ends there, as the
        // later fields do not exist yet.
        if (c.schema >= 4)
            b.I32(0).I32(c.storedOvenCode);

        CWaveSolderAnalysisParameters p;
        // Except in the first case, the preset differs from the expected code, so the result must
        // come from the record.
        p.m_nOvenTypeCode = c.presetOvenCode;
        p.m_level.SetLevel(0, 150.0);
        p.AddProbeInclusion(1);
        ASSERT_EQ(LoadFromBytes(p, b.bytes), -1);
        EXPECT_EQ(p.m_nOvenTypeCode, c.expectOvenCode);
        EXPECT_EQ(p.m_nRiseTimeSwitch, 0);
        // The one inclusion added beforehand is always dropped: schema 2 leaves the list empty,
        // later schemas fill it with the two stored entries.
        EXPECT_EQ(p.GetProbeInclusionCount(), c.schema >= 3 ? 2 : 0);
        // From schema 3 on the level set is part of the record. Without a storage it falls back to
        // its default level 183, while a schema 2 record does not touch it and 150 stays.
        EXPECT_DOUBLE_EQ(p.m_level.GetLevel(0), c.schema >= 3 ? 183.0 : 150.0);
        EXPECT_EQ(p.GetAlarmIdCount(), 13);   // no ids stored before schema 8
    }
}

TEST(WaveSolderParameters, StoredAlarmIdsFollowTheMachineKind)
{
    struct Case {
        int ovenCode;
        std::vector<std::uint32_t> stored;
        std::vector<std::uint32_t> loaded;
    };
    // Ids stored for the other machine kind are exchanged for their counterparts: 8192 and 128,
    // 16384 and 256, 32768 and 512. The common ids 1 and 2 pass unchanged, and the order is kept.
    const Case cases[] = {
        {3, {8192, 16384, 32768, 1}, {128, 256, 512, 1}},
        {5, {128, 256, 512, 2}, {8192, 16384, 32768, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ovenCode);
        ArchiveBytes b;
        b.Append(BaseRecordWithRules(0));
        // The form without a storage: rise time switch, empty inclusion list, contact option,
        // machine code, level switch, reference time and editor switch. The id count and the ids
        // follow.
        b.Class("CWaveSolderAnalysisParameters", 8).I32(1).I32(0).I32(1).I32(c.ovenCode).I32(0).I64(0).I32(0);
        b.I32(static_cast<int>(c.stored.size()));
        for (std::uint32_t id : c.stored)
            b.U32(id);
        CWaveSolderAnalysisParameters p;
        ASSERT_EQ(LoadFromBytes(p, b.bytes), -1);
        EXPECT_EQ(Ids(p), c.loaded);
        EXPECT_DOUBLE_EQ(p.m_level.GetLevel(0), 183.0);
    }

    // A schema 7 record leaves the id list as it was.
    ArchiveBytes seven;
    seven.Append(BaseRecordWithRules(0));
    seven.Class("CWaveSolderAnalysisParameters", 7).I32(1).I32(0).I32(1).I32(3).I32(0).I64(0).I32(0);
    CWaveSolderAnalysisParameters p;
    // Empties the thirteen ids from construction, so a load that filled in defaults would be
    // noticed.
    p.ClearAlarmIds();
    ASSERT_EQ(LoadFromBytes(p, seven.bytes), -1);
    EXPECT_EQ(p.GetAlarmIdCount(), 0);
}

TEST(WaveSolderParameters, DamagedRecordsAreRefused)
{
    CWaveSolderAnalysisParameters p;
    const Bytes bytes = StoreToBytes(p);
    CWaveSolderAnalysisParameters back;
    EXPECT_EQ(LoadFromBytes(back, parameters_fixture::Truncated(bytes, 2)), CArchiveException::endOfFile);

    ArchiveBytes negative;
    // The inclusion count is -5. It is refused with badIndex before it can be used as a length.
    negative.Append(BaseRecordWithRules(0)).Class("CWaveSolderAnalysisParameters", 3).I32(1).I32(-5);
    EXPECT_EQ(LoadFromBytes(back, negative.bytes), CArchiveException::badIndex);
}

TEST(WaveSolderParameters, AvailableIdsAndTheirKinds)
{
    CWaveSolderAnalysisParameters p;
    EXPECT_EQ(p.GetAvailableAlarmIdCount(), 13);
    EXPECT_EQ(p.GetAvailableAlarmId(12), 4096u);
    // An index outside the list gives 0, which is no valid id because the ids are single bits.
    EXPECT_EQ(p.GetAvailableAlarmId(13), 0u);
    EXPECT_EQ(p.FindAvailableAlarmId(128), 7);
    EXPECT_EQ(p.FindAvailableAlarmId(8192), -1);
    // The available ids are derived from the machine code on each call, so setting the field is
    // enough and no reset is needed. The position of an id depends on it too: index 7 is 128 for
    // code 3 and 8192 for code 5.
    p.m_nOvenTypeCode = 5;
    EXPECT_EQ(p.GetAvailableAlarmIdCount(), 10);
    EXPECT_EQ(p.GetAvailableAlarmId(9), 32768u);
    EXPECT_EQ(p.FindAvailableAlarmId(8192), 7);
    EXPECT_EQ(p.GetAvailableAlarmId(-1), 0u);
    EXPECT_EQ(p.GetAlarmId(99), 0u);

    struct Case {
        std::uint32_t id;
        // The order of these flags must match the initialisers below. Contact can be combined with
        // another kind: 256 is a contact and a time alarm, 1024 a contact and a speed alarm. Id 1,
        // the slope rule, has none of the five.
        bool contact, speed, temperature, difference, time;
    };
    const Case cases[] = {
        {1, false, false, false, false, false},     {2, false, false, true, false, false},
        {64, false, false, true, false, false},     {8, false, false, false, false, true},
        {128, false, false, false, true, false},    {8192, false, false, false, true, false},
        {256, true, false, false, false, true},     {1024, true, true, false, false, false},
        {2048, true, true, false, false, false},    {4096, true, false, false, false, true},
        {16384, false, false, false, false, true},  {32768, false, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(IsWaveSolderContactAlarm(c.id), c.contact);
        EXPECT_EQ(IsWaveSolderSpeedAlarm(c.id), c.speed);
        EXPECT_EQ(IsWaveSolderTemperatureAlarm(c.id), c.temperature);
        EXPECT_EQ(IsWaveSolderTemperatureDifferenceAlarm(c.id), c.difference);
        EXPECT_EQ(IsWaveSolderTimeAlarm(c.id), c.time);
    }
}

TEST(WaveSolderParameters, ProbeInclusionCountsProbesBeyondTheListAsIncluded)
{
    CWaveSolderAnalysisParameters p;
    EXPECT_EQ(p.IsProbeIncluded(0), 1);
    // The list is still empty, so there is no entry to change; setting a probe does not extend the
    // list.
    EXPECT_EQ(p.SetProbeIncluded(0, 0), 0);
    EXPECT_EQ(p.AddProbeInclusion(0), 0);
    // Probe 0 now has an entry that excludes it. Probe 1 has none and therefore still counts as
    // included.
    EXPECT_EQ(p.IsProbeIncluded(0), 0);
    EXPECT_EQ(p.IsProbeIncluded(1), 1);
    // Makes four entries with the value 0, so all four probes are excluded until they are set one
    // by one.
    EXPECT_EQ(p.ResetProbeInclusion(4, 0), 4);
    EXPECT_EQ(p.IsProbeIncluded(3), 0);
    EXPECT_EQ(p.SetProbeIncluded(3, 1), 1);
    EXPECT_EQ(p.IsProbeIncluded(3), 1);
    p.ClearProbeInclusion();
    EXPECT_EQ(p.GetProbeInclusionCount(), 0);
}

TEST(WaveSolderParameters, CopiesAndComparisonsReachIntoTheNestedSets)
{
    CWaveSolderAnalysisParameters p;
    p.SetName("Wave");
    p.AddProbeInclusion(0);
    std::unique_ptr<CAnalysisParameters> clone(p.Clone());
    ASSERT_NE(dynamic_cast<CWaveSolderAnalysisParameters*>(clone.get()), nullptr);
    EXPECT_TRUE(clone->IsEqual(&p));

    CWaveSolderAnalysisParameters other(p);
    EXPECT_TRUE(other.IsEqual(&p));
    // Changes a rule two steps down, in a nested set of the copy. The records must differ
    // afterwards, which needs both a deep copy and a comparison that enters the nested sets.
    static_cast<CAlarmParametersDouble*>(other.m_slope.GetAlarmParameters(0))->SetLimit(9.0);
    EXPECT_FALSE(other.IsEqual(&p));
    EXPECT_TRUE(other.IsDifferent(&p));
    other.CopyFrom(&p);
    EXPECT_TRUE(other.IsEqual(&p));
    // A single field of the wave solder part is enough to make the records unequal, and copying in
    // the other direction with CopyTo restores it.
    other.m_nLevelSwitch = 1;
    EXPECT_FALSE(other.IsEqual(&p));
    p.CopyTo(&other);
    EXPECT_TRUE(other.IsEqual(&p));

    // From a record of another kind only the base part is taken.
    CAnalysisParameters plain;
    plain.SetName("Plain");
    // Set to 0 because 1 is the default, so a copy that reset the wave solder part would be
    // noticed.
    other.m_nContactOption = 0;
    other.CopyFrom(&plain);
    EXPECT_EQ(other.GetName(), "Plain");
    EXPECT_EQ(other.m_nContactOption, 0);
    EXPECT_FALSE(p.IsEqual(&plain));
}

TEST(WaveSolderDisplayOptions, WaveSwitchesCoverTheMainAndChipWaveOnly)
{
    CWaveSolderAnalysisDisplayOptions options;
    EXPECT_EQ(options.GetWaveSwitch(0), 1);
    options.SetWaveSwitch(1, 0);
    EXPECT_EQ(options.GetWaveSwitch(1), 0);
    // The wave index is a second way to reach the named switches: 1 is the chip wave and 0 the
    // main wave.
    EXPECT_EQ(options.GetSwitch(CWaveSolderAnalysisDisplayOptions::kShowChipWave), 0);
    options.SetWaveSwitch(2, 0);
    // Index 2 belongs to no wave. It reads 0, and the write before it has not reached the main
    // wave's switch.
    EXPECT_EQ(options.GetWaveSwitch(2), 0);
    EXPECT_EQ(options.GetSwitch(CWaveSolderAnalysisDisplayOptions::kShowMainWave), 1);
}

}  // namespace wave_solder_parameters_test

// The reset parameters a run keeps from its logger, with their channel,
// sample and trigger profiles.
#include "kalvix/logger/reset_parameters.h"

#include "kalvix/logger/channel_sample_intervals.h"
#include "kalvix/logger/probe_profile.h"
#include "kalvix/logger/sample_profile.h"

#include "kalvix/testing/model_a_fixture.h"
#include "kalvix/testing/model_b_fixture.h"

#include <gtest/gtest.h>

namespace reset_parameters_test {

using model_a::ArchiveBytes;
using model_a::Bytes;
using model_a::ScratchDir;
using model_b::FromBytes;
using model_b::ToBytes;

namespace {

// Both arguments are in milliseconds. The middle constructor argument stays 0, so entries made
// here differ only in interval and start.
CSampleInterval Entry(long long interval, long long start = 0)
{
    return CSampleInterval(CMilliseconds(interval), 0, CMilliseconds(start));
}

// Each entry starts at 0 ms, and an empty list of intervals gives a list without entries, which
// the uniform interval check below relies on.
CProbeSampleIntervals List(std::initializer_list<long long> intervals)
{
    CProbeSampleIntervals list;
    for (long long iv : intervals)
        list.AddInterval(Entry(iv));
    return list;
}

// The trigger time is a fixed date, not the clock, so the storage test can compare the stored
// bytes exactly. The defined flag is set to 1, unlike the end trigger of new definitions, where it
// is 0.
CTriggerQuantity Quantity(int type, double level = 0.0, int channel = 0)
{
    CTriggerQuantity q;
    q.SetTriggerType(type);
    q.SetTriggerLevel(level);
    q.SetTriggerChannel(channel);
    q.SetDefinedFlag(1);
    q.SetTriggerTime(COleDateTime(2026, 3, 1, 6, 30, 0));
    return q;
}

// The values are chosen to differ from those of a new object where the tests depend on it, such as
// protocol 2 against the initial 3, so a field lost in a copy or a load shows up.
CResetParameters Filled()
{
    CResetParameters reset;
    CProbeProfile* probes = reset.GetProbeProfile();
    // Three probes are made and the first two switched on, which gives the enabled mask 3. The
    // label and type set next go to probe 2, which is off, so the storage test also shows that a
    // disabled channel keeps its data.
    probes->BuildDefaultProbes(3, 2);
    probes->GetProbe(2)->SetLabel("Oven air");
    probes->GetProbe(2)->SetProbeType(9);
    probes->SetProfileFlag(5);
    CSampleProfile* samples = reset.GetSampleProfile();
    samples->AddProbeSampleIntervals(List({1000, 1000, 500}));
    samples->AddProbeSampleIntervals(List({250}));
    samples->SetSamplingMode(2);
    samples->SetReadBackFlag(1);
    samples->SetConfigurationCode(3);
    samples->m_nGroupSetting = 1;
    CTriggerDefinitions definitions;
    definitions.AddTriggerQuantity(Quantity(CTriggerQuantity::typeRising, 150.5, 2));
    reset.GetTriggerProfile()->AddTriggerDefinitions(definitions);
    reset.GetTriggerProfile()->m_nProfileSetting = 7;
    reset.SetManualReset(1);
    reset.SetProtocolType(CResetParameters::protocolVek21);
    return reset;
}

}  // namespace

TEST(ProbeProfile, EnabledChannels)
{
    CProbeProfile profile;
    // Without probes there is no last index, and -1 says so; 0 would name the first probe.
    EXPECT_EQ(profile.GetLastEnabledIndex(), -1);
    profile.BuildDefaultProbes(4, 2);
    EXPECT_EQ(profile.GetProbeCount(), 4);
    // Two enabled probes out of four set bits 0 and 1, hence mask 3 and last index 1.
    EXPECT_EQ(profile.GetEnabledMask(), 3u);
    EXPECT_EQ(profile.GetLastEnabledIndex(), 1);
    EXPECT_EQ(profile.CountEnabled(), 2);
    EXPECT_EQ(profile.GetProbe(3)->GetIntervalMask(), 0xFFFEu);
    // Mask 0x9 has bits 0 and 3 set. Two probes are still on, but they are no longer adjacent, so
    // the last enabled index is 3 and cannot be worked out from the number enabled.
    profile.SetEnabledMask(0x9);
    EXPECT_EQ(profile.GetEnabledMask(), 0x9u);
    EXPECT_EQ(profile.GetLastEnabledIndex(), 3);
    // With four probes, index 4 is one past the end. The lookup answers with a null pointer, and
    // the copy and the removal with 0, so callers have to test the result.
    EXPECT_EQ(profile.GetProbe(4), nullptr);
    CProbe copy;
    EXPECT_EQ(profile.GetProbeCopy(4, &copy), 0);
    EXPECT_EQ(profile.RemoveProbe(4), 0);

    // Three different types are set, yet the count is 2: under mask 0x9 only probes 0 and 3 are
    // on, with types 2 and 9. Type 7 belongs to a probe that is off.
    const int types[] = {2, 2, 7, 9};
    for (int i = 0; i < 4; ++i)
        profile.GetProbe(i)->SetProbeType(types[i]);
    EXPECT_EQ(profile.CountProbeTypes(), 2);
    profile.ResetGroupCounts(2);
    profile.SetGroupCount(1, 16);
    EXPECT_EQ(profile.GetGroupCount(1), 16u);
    EXPECT_EQ(profile.GetGroupCount(2), 0u);
}

TEST(SampleProfile, IntervalQueries)
{
    // An interval of 0 does not break uniformity, so 0, 1000, 1000 passes, and an empty list
    // counts as uniform too.
    EXPECT_TRUE(List({0, 1000, 1000}).HasUniformInterval());
    EXPECT_FALSE(List({1000, 2000}).HasUniformInterval());
    EXPECT_TRUE(List({}).HasUniformInterval());
    const CProbeSampleIntervals list = List({0, 500, 500, 1000});
    // These checks compare addresses, not values. The shortest interval skips the 0 and, of the
    // two entries of 500, is the first one.
    EXPECT_EQ(list.GetShortestInterval(), list.GetInterval(1));
    EXPECT_EQ(list.FindZeroInterval(), list.GetInterval(0));
    // When every interval is 0 there is no shortest one, and the result is null, not an entry of
    // 0.
    EXPECT_EQ(List({0, 0}).GetShortestInterval(), nullptr);

    CSampleProfile profile;
    profile.AddProbeSampleIntervals(List({1000, 2000}));
    profile.AddProbeSampleIntervals(List({0, 250}));
    ASSERT_NE(profile.GetShortestSampleInterval(), nullptr);
    // The search covers all runs: 250 in the second list is shorter than the 1000 and 2000 of the
    // first, and the 0 beside it is passed over as within a single list.
    EXPECT_EQ(profile.GetShortestSampleInterval(), profile.GetProbeSampleIntervals(1)->GetInterval(1));
    CSampleProfile zeros;
    zeros.AddProbeSampleIntervals(List({0}));
    EXPECT_EQ(zeros.GetShortestSampleInterval(), nullptr);

    // Half of 1001 ms is 500.5, which is cut to 500 and added to the start of 10000, giving 10500.
    // Both functions have to drop the fraction in the same way.
    const CSampleInterval segment = Entry(1001, 10000);
    EXPECT_EQ(GetTimeAtPercent(segment, 50).GetMilliseconds(), 10500);
    EXPECT_EQ(GetHalfIntervalTime(segment).GetMilliseconds(), 10500);
}

TEST(ResetParameters, ButtonStartAndCopies)
{
    CResetParameters fresh;
    // A new object has no trigger definitions, and that counts as a button start.
    EXPECT_TRUE(fresh.IsButtonStart());
    EXPECT_EQ(fresh.GetProtocolType(), 3);
    struct Case {
        int type;
        bool button;
    } cases[] = {{4, true}, {1, false}, {0, false}};
    for (const Case& c : cases) {
        CResetParameters reset;
        CTriggerDefinitions definitions;
        definitions.AddTriggerQuantity(Quantity(c.type));
        reset.GetTriggerProfile()->AddTriggerDefinitions(definitions);
        EXPECT_EQ(reset.IsButtonStart(), c.button) << c.type;
    }
    // Definitions that hold no trigger quantity count as a button start as well, so the check has
    // to cope with an empty list before it looks at a first trigger.
    CResetParameters empty;
    empty.GetTriggerProfile()->AddTriggerDefinitions(CTriggerDefinitions());
    EXPECT_TRUE(empty.IsButtonStart());

    CTriggerDefinitions definitions;
    EXPECT_EQ(definitions.GetCount(), 0);
    // The end trigger exists although the count is 0, because the count does not include it. It
    // starts with type 4 and the defined flag at 0.
    EXPECT_EQ(definitions.GetEndTrigger()->GetTriggerType(), 4);
    EXPECT_EQ(definitions.GetEndTrigger()->GetDefinedFlag(), 0);

    CResetParameters reset = Filled();
    // Source and target are the same object here. A copy that emptied its target before reading
    // the source would lose the profiles.
    reset.CopyFrom(reset);
    CResetParameters copy(reset);
    EXPECT_EQ(*copy.GetProbeProfile(), *reset.GetProbeProfile());
    EXPECT_EQ(*copy.GetSampleProfile(), *reset.GetSampleProfile());
    EXPECT_EQ(*copy.GetTriggerProfile(), *reset.GetTriggerProfile());
    EXPECT_EQ(copy.GetProtocolType(), 2);
    // The copy owns its own probes, so a label changed in it must not appear in the source.
    copy.GetProbeProfile()->GetProbe(0)->SetLabel("changed");
    EXPECT_EQ(reset.GetProbeProfile()->GetProbe(0)->GetLabel(), CString(""));
}

TEST(ResetParameters, StoredInChildStoragesAndReadBack)
{
    ScratchDir dir;
    const std::string file = dir.File("reset.vek");
    CResetParameters reset = Filled();
    // Channel setting A, the group count and, below, the duration are given values that are not
    // stored, so each must come back as 0.
    reset.GetProbeProfile()->SetChannelSettingA(9);
    reset.GetProbeProfile()->AddGroupCount(4);
    reset.GetTriggerProfile()->GetTriggerDefinitions(0)->GetTriggerQuantity(0)->m_dDuration = 5000.0;
    ASSERT_TRUE(model_a::StoreChild(file, reset, "ResetParameters"));

    const auto tree = model_a::DumpFile(file);
    // The dump is keyed by storage path with backslashes. The record is the class name with schema
    // 2, then the manual reset word.
    EXPECT_EQ(tree.at("ResetParameters\\ClassData"), ArchiveBytes().Class("CResetParameters", 2).I32(1).bytes);
    EXPECT_EQ(tree.at("ResetParameters\\ProbeProfiles\\ClassData"),
              ArchiveBytes().Class("CProbeProfile", 2).I32(3).I32(5).bytes);
    EXPECT_TRUE(tree.count("ResetParameters\\ProbeProfiles\\Probe2"));
    EXPECT_TRUE(tree.count("ResetParameters\\SampleProfiles\\SampleProfile1\\ProbeSampleInterval0"));
    // Configuration code 3 and group setting 1 come last, as the fields that schema 2 adds to the
    // record.
    EXPECT_EQ(tree.at("ResetParameters\\SampleProfiles\\ClassData"),
              ArchiveBytes().Class("CSampleProfile", 2).I32(2).I32(2).I32(1).I32(3).I32(1).bytes);
    const COleDateTime when(2026, 3, 1, 6, 30, 0);
    // The channel, 2, is the last field because only schema 2 has it. The duration of 5000 set
    // above has no place in the record.
    EXPECT_EQ(tree.at("ResetParameters\\TriggerProfiles\\TriggerProfile0\\TriggerDefinition0"),
              ArchiveBytes()
                  .Class("CTriggerQuantity", 2)
                  .I32(1)
                  .F64(150.5)
                  .I32(0)
                  .F64(static_cast<double>(when))
                  .I32(1)
                  .I32(2)
                  .bytes);

    CResetParameters back;
    ASSERT_TRUE(model_a::LoadChild(file, back, "ResetParameters"));
    EXPECT_EQ(back.GetManualReset(), 1u);
    EXPECT_EQ(back.GetProtocolType(), 3);   // not stored
    EXPECT_EQ(back.GetProbeProfile()->GetProbeCount(), 3);
    EXPECT_EQ(back.GetProbeProfile()->GetProbe(2)->GetLabel(), CString("Oven air"));
    // The class data of the probe profile hold only the count 3 and the flag 5, so the mask has to
    // be rebuilt from the probes themselves.
    EXPECT_EQ(back.GetProbeProfile()->GetEnabledMask(), 3u);
    EXPECT_EQ(back.GetProbeProfile()->GetProfileFlag(), 5);
    EXPECT_EQ(back.GetProbeProfile()->GetChannelSettingA(), 0);
    EXPECT_EQ(back.GetProbeProfile()->GetGroupCountCount(), 0);
    EXPECT_EQ(*back.GetSampleProfile(), *reset.GetSampleProfile());
    const CTriggerDefinitions* definitions = back.GetTriggerProfile()->GetTriggerDefinitions(0);
    ASSERT_NE(definitions, nullptr);
    const CTriggerQuantity* q = const_cast<CTriggerDefinitions*>(definitions)->GetTriggerQuantity(0);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->GetTriggerType(), 1);
    EXPECT_EQ(q->GetTriggerLevel(), 150.5);
    EXPECT_EQ(q->GetTriggerChannel(), 2);
    EXPECT_EQ(q->GetTriggerTime(), when);
    EXPECT_EQ(q->m_dDuration, 0.0);   // not stored
    EXPECT_EQ(const_cast<CTriggerDefinitions*>(definitions)->GetEndTrigger()->GetTriggerType(), 4);
    EXPECT_EQ(back.GetTriggerProfile()->m_nProfileSetting, 7);
}

TEST(ResetParameters, OlderSchemas)
{
    // A schema-1 record: no manual-reset word; the profiles still load.
    ScratchDir dir;
    const std::string file = dir.File("old.vek");
    {
        // A complete tree is stored first, so the child records exist. The next block then
        // replaces only three class data streams with shorter schema 1 records.
        CResetParameters reset = Filled();
        ASSERT_TRUE(model_a::StoreChild(file, reset, "ResetParameters"));
    }
    {
        CStructuredStorage root(file.c_str(), CStructuredStorage::modeReadWrite);
        CStructuredStorage record("ResetParameters", &root);
        ASSERT_TRUE(model_a::WriteStream(record, "ClassData", ArchiveBytes().Class("CResetParameters", 1).bytes));
        CStructuredStorage probes("ProbeProfiles", &record);
        // The count of 3 has to match the probe streams left from the first store, since the
        // probes are read from those.
        ASSERT_TRUE(model_a::WriteStream(probes, "ClassData", ArchiveBytes().Class("CProbeProfile", 1).I32(3).bytes));
        CStructuredStorage samples("SampleProfiles", &record);
        ASSERT_TRUE(model_a::WriteStream(samples, "ClassData",
                                         ArchiveBytes().Class("CSampleProfile", 1).I32(2).I32(2).I32(1).bytes));
        // The file is closed here, before it is loaded again below, so the rewritten streams are
        // complete by then.
        ASSERT_TRUE(root.Close());
    }
    CResetParameters back;
    // Values set before the load tell fields that an old record resets from fields it leaves
    // alone. The manual reset and the profile flag go to 0, while the group setting keeps its 6,
    // so an object used again carries that setting over.
    back.SetManualReset(9);
    back.GetProbeProfile()->SetProfileFlag(4);
    back.GetSampleProfile()->m_nGroupSetting = 6;
    ASSERT_TRUE(model_a::LoadChild(file, back, "ResetParameters"));
    EXPECT_EQ(back.GetManualReset(), 0u);
    EXPECT_EQ(back.GetProbeProfile()->GetProbeCount(), 3);
    EXPECT_EQ(back.GetProbeProfile()->GetProfileFlag(), 0);
    EXPECT_EQ(back.GetSampleProfile()->GetConfigurationCode(), 0);
    EXPECT_EQ(back.GetSampleProfile()->m_nGroupSetting, 6);   // left as it was
    EXPECT_EQ(back.GetSampleProfile()->GetSamplingMode(), 2);
    EXPECT_EQ(back.GetTriggerProfile()->GetCount(), 1);

    // A schema-1 trigger quantity has no channel.
    CTriggerQuantity q = Quantity(1, 20.0, 5);
    // The quantity had channel 5 before, so the 0 afterwards shows that a schema 1 load clears the
    // channel.
    ASSERT_TRUE(FromBytes(ArchiveBytes().Class("CTriggerQuantity", 1).I32(2).F64(80.0).I32(0).F64(1.0).I32(1).bytes, q));
    EXPECT_EQ(q.GetTriggerType(), 2);
    EXPECT_EQ(q.GetTriggerLevel(), 80.0);
    EXPECT_EQ(q.GetTriggerChannel(), 0);

    // Outside a document the profiles have nowhere to go.
    CResetParameters plain;
    bool refused = false;
    try {
        ToBytes(plain);
    } catch (CArchiveException* e) {
        // MFC throws this exception as a pointer, and the handler that ends it has to free it
        // through Delete.
        e->Delete();
        refused = true;
    }
    EXPECT_TRUE(refused);
}

}  // namespace reset_parameters_test

TEST(ChannelSampleIntervals, OnlyTheProbesSwitchedOnSampleInTheOneListOfTheRun)
{
    CResetParameters parameters;
    CProbeProfile* probes = parameters.GetProbeProfile();
    for (int i = 0; i < 8; ++i)
        probes->AddProbe(CProbe());
    // Mask 0x7 switches on probes 0 to 2 of the eight. The mask has to be set before the
    // intervals, which are worked out from it.
    probes->SetEnabledMask(0x7);
    SetChannelSampleIntervals(parameters, 500);
    const CSampleProfile* samples = parameters.GetSampleProfile();
    ASSERT_EQ(samples->GetCount(), 1);
    EXPECT_EQ(samples->m_nGroupSetting, 1);
    const CProbeSampleIntervals* list = samples->GetProbeSampleIntervals(0);
    // The list has an entry for each probe, including those that are off, so a position in it is
    // also the channel number. The five probes that are off get an interval of 0, which the
    // interval queries skip.
    ASSERT_EQ(list->GetIntervalCount(), 8);
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(list->GetInterval(c)->GetInterval().GetMilliseconds(), c < 3 ? 500 : 0) << c;
}

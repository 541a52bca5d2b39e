// A run built from the logger's data: probes from the channel list, the
// logger's start offset, and live packets appended with their corrections;
// packets aimed at probes the run lacks or outside a probe's samples are
// dropped.
#include "kalvix/logger/packet_data.h"
#include "kalvix/logger/logger_statistics.h"
#include "kalvix/logger/probe_profile.h"
#include "kalvix/logger/rax21.h"
#include "kalvix/logger/sample_profile.h"
#include "kalvix/logger/sample_interval.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/logger/interval_change.h"
#include "kalvix/model/run/records/thermocouple_usage.h"
#include "kalvix/model/tests/vekfile_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vekfile_logger_data_test {

using namespace vekfile_test;

namespace {

// Channels are added in the order of measurementTypes, so the place in the list is the channel
// index the tests use. Each one gets probe type 2; a test that needs an extra channel changes the
// type of that entry afterwards.
CProbeProfile Profile(const std::vector<int>& measurementTypes)
{
    CProbeProfile profile;
    int n = 0;
    for (int type : measurementTypes) {
        CProbe channel;
        channel.SetMeasurementType(type);
        channel.SetProbeType(2);
        // The counter is raised before use, so labels run from 1 while indexes run from 0: the
        // channel at index 2 is labelled "ch3".
        channel.SetLabel(CString("ch") + CString(std::to_string(++n).c_str()));
        profile.AddProbe(channel);
    }
    return profile;
}

// Copies the stored samples as plain doubles so that a test can compare a whole probe in one step,
// including its length. The probe is dereferenced without a check, so a caller must know that it
// exists.
std::vector<double> Values(const CProbeResult* probe)
{
    std::vector<double> out;
    for (int i = 0; i < probe->GetSampleCount(); ++i)
        out.push_back(*probe->GetMeasurements()->GetValuePointer(i));
    return out;
}

// Sets just what the packet forms share. Channel, sample position and channel masks are left for
// the test to set, because which of them applies depends on the format. An empty list is allowed,
// with readings added later.
CPacketData Packet(int format, int kind, std::initializer_list<double> readings)
{
    CPacketData packet;
    packet.SetFormat(format);
    packet.SetPacketKind(kind);
    for (double r : readings)
        packet.AddReading(r);
    return packet;
}

}  // namespace

TEST(RunFromLogger, ProbesFromTheChannelList)
{
    CVekfile run(0);
    // Probe 9 and the start time are leftovers that the rebuild has to clear. If it appended
    // instead, the run would hold six probes and not five.
    run.AddProbeResult(MakeProbe(9));
    run.AddStartTime(CMilliseconds(500));
    const CProbeProfile profile = Profile({3, 3, 0, 3, 1});
    ASSERT_TRUE(run.RebuildProbeResults(&profile, 0));
    ASSERT_EQ(run.GetProbeCount(), 5);
    // Type 3 survives on the second channel alone: channels 0 and 3 ask for it too and are stored
    // as 0, while types 0 and 1 pass through unchanged.
    const int stored[] = {0, 3, 0, 0, 1};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(run.GetProbeResult(i)->GetProbeNumber(), i + 1);
        EXPECT_EQ(run.GetProbeResult(i)->GetMeasurementType(), stored[i]) << "channel " << i;
    }
    EXPECT_EQ(run.GetProbeResult(2)->GetLabel(), CString("ch3"));
    EXPECT_EQ(run.m_nOrdinaryChannels, 5);
    EXPECT_EQ(run.GetStartTimeCount(), 0);

    // A profile that holds its probes is left alone.
    CProbeProfile held = Profile({0});
    held.SetChannelSettingC(1);
    // The refused profile has one channel, so a rebuild that went ahead would leave one probe
    // instead of the five checked next.
    EXPECT_FALSE(run.RebuildProbeResults(&held, 0));
    EXPECT_EQ(run.GetProbeCount(), 5);
    EXPECT_FALSE(run.RebuildProbeResults(nullptr, 0));
}

// Recorded only: the channels sampled at the first interval, each keeping
// the number of its place; otherwise every channel.
TEST(RunFromLogger, ProbesFromTheProfileRecordedOrAll)
{
    CProbeProfile profile = Profile({0, 0, 0, 0});
    // Bit 0 of the mask stands for the first interval. 0x2 has that bit clear, so the second
    // channel is sampled at a later interval but not at the first; the fourth, with mask 0, is
    // sampled at none. The other two keep the mask a new channel starts with.
    profile.GetProbe(1)->SetIntervalMask(0x2);
    profile.GetProbe(3)->SetIntervalMask(0);
    const struct
    {
        bool recordedOnly;
        std::vector<int> numbers;
    } cases[] = {{true, {1, 3}}, {false, {1, 2, 3, 4}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.recordedOnly);
        CVekfile run(0);
        run.AddProbeResult(MakeProbe(9));
        // Both rows start from a run that holds probe 9, so the expected numbers also show that
        // the old probes are replaced.
        ASSERT_TRUE(run.SetProbesFromProfile(&profile, c.recordedOnly));
        std::vector<int> numbers;
        for (int i = 0; i < run.GetProbeCount(); ++i)
            numbers.push_back(run.GetProbeResult(i)->GetProbeNumber());
        EXPECT_EQ(numbers, c.numbers);
        // Index 1 is the second probe kept, not the second channel. With recorded channels only it
        // is number 3 with label "ch3"; with all channels it is number 2 with label "ch2".
        EXPECT_EQ(run.GetProbeResult(1)->GetLabel(), CString("ch") + CString(std::to_string(c.numbers[1]).c_str()));
        EXPECT_EQ(run.GetProbeResult(1)->GetProbeType(), 2);
    }
    CVekfile kept(0);
    kept.AddProbeResult(MakeProbe(9));
    // A missing profile has to be refused before the run's probes are cleared, so probe 9 is still
    // there.
    EXPECT_FALSE(kept.SetProbesFromProfile(nullptr, true));
    EXPECT_EQ(kept.GetProbeCount(), 1);
}

// Gives each channel the same interval, one list entry per channel in channel order. The entry's
// place is what ties it to a channel, so the count passed must match the channels of the profile
// it is used with.
CSampleProfile OneInterval(int channels, long long interval)
{
    CProbeSampleIntervals list;
    for (int c = 0; c < channels; ++c)
        list.AddInterval(CSampleInterval(CMilliseconds(interval), 0, CMilliseconds(0)));
    CSampleProfile samples;
    samples.AddProbeSampleIntervals(list);
    return samples;
}

TEST(RunFromLogger, ADownloadAddsTheChannelsTheRunLacks)
{
    const COleDateTime start(2026, 3, 1, 12, 0, 0);
    // A COleDateTimeSpan built from a double counts days, so seconds are divided by 86400.
    const COleDateTime logger = start + COleDateTimeSpan(0.404 / 86400.0);
    CProbeProfile profile = Profile({3, 3, 0, 3, 0});
    profile.GetProbe(4)->SetProbeType(17);   // an extra channel, not shown
    const CSampleProfile samples = OneInterval(5, 250);

    CVekfile run(0);
    run.SetStartDateTime(start);
    ASSERT_TRUE(run.BuildProbesFromLogger(&profile, &samples, logger, 0));
    ASSERT_EQ(run.GetProbeCount(), 4);
    // The first channel asks for type 3 and is stored as 0, while the second keeps 3, the same
    // rule as in a rebuild from the channel list.
    const int stored[] = {0, 3, 0, 0};
    for (int i = 0; i < 4; ++i) {
        const CProbeResult* probe = run.GetProbeResult(i);
        EXPECT_EQ(probe->GetProbeNumber(), i + 1);
        EXPECT_EQ(probe->GetMeasurementType(), stored[i]) << "channel " << i;
        // This stops the test when the segment is missing, because the next checks dereference
        // segment 0.
        ASSERT_EQ(probe->GetSampleIntervalCount(), 1);
        // 0.404 s is 0.40 s, to the nearest 250 ms: 500 ms.
        EXPECT_EQ(probe->GetSampleIntervalSegment(0)->GetStartTime().GetMilliseconds(), 500);
        EXPECT_EQ(probe->GetSampleIntervalSegment(0)->GetInterval().GetMilliseconds(), 250);
    }
    // The channel of type 17 is left out of this count. It waits in the extra list instead, with
    // number 5 from its place in the profile.
    EXPECT_EQ(run.m_nOrdinaryChannels, 4);
    ASSERT_EQ(run.m_aExtraProbeResults.size(), 1u);
    EXPECT_EQ(run.m_aExtraProbeResults[0]->GetProbeNumber(), 5);
    EXPECT_EQ(run.m_aExtraProbeResults[0]->GetSampleIntervalCount(), 1);   // its own entry's timing
    EXPECT_EQ(run.m_bShowBaseRun, 1);

    // The same download again: no second probe 2, no second extra.
    ASSERT_TRUE(run.BuildProbesFromLogger(&profile, &samples, logger, 0));
    EXPECT_EQ(run.GetProbeCount(), 4);
    EXPECT_EQ(run.m_aExtraProbeResults.size(), 1u);

    // Shown, the extra channel is a probe as well.
    CVekfile shown(0);
    // The flag has to be set before the build, since the build decides whether an extra channel
    // joins the probe list.
    shown.m_bShowExtraProbe17 = 1;
    ASSERT_TRUE(shown.BuildProbesFromLogger(&profile, &samples, logger, 0));
    EXPECT_EQ(shown.GetProbeCount(), 5);
    // A shown extra raises the probe count to 5 but not the ordinary channel count, so the two
    // differ from here on and can't stand in for each other.
    EXPECT_EQ(shown.m_nOrdinaryChannels, 4);
    // Without a start of its own the run places the segments at 0.
    EXPECT_EQ(shown.GetProbeResult(0)->GetSampleIntervalSegment(0)->GetStartTime().GetMilliseconds(), 0);
}

// An extra channel kept but not shown samples with the probe the logger
// gives it (the last one here, every second), not with the first probe:
// its own entry times it, shown or not.
TEST(RunFromLogger, AnExtraChannelIsTimedByItsOwnEntryShownOrNot)
{
    CProbeProfile profile = Profile({0, 0, 0});
    profile.GetProbe(2)->SetProbeType(7);   // the logger's own temperature
    CProbeSampleIntervals list;
    // The first entry differs from the last, so the interval the extra channel ends up with tells
    // which entry was used: 250 would mean the first probe's, 1000 its own.
    for (const long long interval : {250, 1000, 1000})
        list.AddInterval(CSampleInterval(CMilliseconds(interval), 0, CMilliseconds(0)));
    CSampleProfile samples;
    samples.AddProbeSampleIntervals(list);
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "shown" : "kept only");
        CVekfile run(0);
        run.m_bShowExtraProbe7 = shown ? 1 : 0;
        ASSERT_TRUE(run.BuildProbesFromLogger(&profile, &samples, COleDateTime(), 0));
        // The extra sits in a different list depending on the flag: among the probes when shown,
        // in m_aExtraProbeResults when not. at(0) throws on an empty list instead of reading past
        // its end.
        const CProbeResult* extra = shown ? run.GetNthProbeOfProbeType(1, 7, true) : run.m_aExtraProbeResults.at(0);
        ASSERT_NE(extra, nullptr);
        ASSERT_EQ(extra->GetSampleIntervalCount(), 1);
        EXPECT_EQ(extra->GetSampleIntervalSegment(0)->GetInterval().GetMilliseconds(), 1000);
        EXPECT_EQ(run.GetProbeResult(0)->GetSampleIntervalSegment(0)->GetInterval().GetMilliseconds(), 250);
    }
}

TEST(RunFromLogger, ALiveRunLaysOutOnlyANewInterval)
{
    // The placed field serves twice: it is the expected return value, and it decides whether each
    // probe has two segments or one.
    struct Case {
        const char* name;
        long long interval;
        bool placed;
        long long start;   // of the second segment
    };
    // Probe data 0..2 s at 1 s: the run ends at 2 s.
    const Case cases[] = {
        {"the same interval: nothing laid out", 1000, false, 0},
        {"a new interval after the end", 500, true, 2500},
    };
    for (const Case& c : cases) {
        CVekfile run(0);
        // The source type has to be set before the build, since it is part of what makes this a
        // live run with data already in it.
        run.SetSourceType(5);
        run.AddProbeResult(MakeProbe(1, 0, 2, 3, 1000));
        run.AddProbeResult(MakeProbe(2, 0, 2, 3, 1000));
        const CProbeProfile profile = Profile({0, 0});
        const CSampleProfile samples = OneInterval(2, c.interval);
        // False here means that there was nothing to lay out, not that the input was bad. The
        // profile and samples are valid in both rows.
        EXPECT_EQ(run.BuildProbesFromLogger(&profile, &samples, COleDateTime(), 0), c.placed) << c.name;
        for (int i = 0; i < 2; ++i) {
            const CProbeResult* probe = run.GetProbeResult(i);
            ASSERT_EQ(probe->GetSampleIntervalCount(), c.placed ? 2 : 1) << c.name;
            if (c.placed) {
                EXPECT_EQ(probe->GetSampleIntervalSegment(1)->GetStartTime().GetMilliseconds(), c.start) << c.name;
                // Samples 0, 1 and 2 belong to the first segment, so the new one begins at index
                // 3. Its start is one new interval after the last sample: 2000 + 500 = 2500 ms.
                EXPECT_EQ(probe->GetSampleIntervalSegment(1)->GetFirstSampleIndex(), 3u) << c.name;
            }
        }
    }
}

TEST(RunFromLogger, LoggerStartOffset)
{
    const COleDateTime start(2026, 3, 1, 12, 0, 0);
    auto after = [&](double seconds) { return start + COleDateTimeSpan(seconds / 86400.0); };
    struct Case {
        const char* name;
        double loggerAfter;   // seconds
        bool round;
        bool accepted;
        long long offset;
        long long step = 0;   // the interval record's interval
    };
    // In the rounded rows the offset becomes a whole number of intervals: 0.4 s is 0.08 of 5000 ms
    // and gives 0, while -0.3 s is -1.5 times 200 ms and gives -2 intervals, -400 ms. A half
    // therefore goes away from zero.
    const Case cases[] = {
        {"0.4 s apart", 0.4, false, true, 400},
        {"0.6 s apart", 0.6, false, false, 0},
        {"0.6 s before", -0.6, false, false, 0},
        // Starts half a second or more apart are refused, so the rounding
        // to the sample interval is shown on offsets below that.
        {"0.404 s to 250 ms", 0.404, true, true, 500, 250},
        {"0.4 s to 5000 ms", 0.4, true, true, 0, 5000},
        {"-0.3 s to 200 ms", -0.3, true, true, -400, 200},
    };
    for (const Case& c : cases) {
        CVekfile run(0);
        run.SetStartDateTime(start);
        // No accepted row expects -1, so a call that returned true without writing the offset
        // would show up.
        CMilliseconds offset(-1);
        const CSampleInterval record(CMilliseconds(c.step), 0, CMilliseconds(0));
        // A step of 0 means that the row has no interval record, and null is passed for it. The
        // rows that ask for rounding supply one.
        EXPECT_EQ(run.GetLoggerStartOffset(after(c.loggerAfter), offset, c.round, 0, c.step ? &record : nullptr),
                  c.accepted)
            << c.name;
        if (c.accepted) {
            EXPECT_EQ(offset.GetMilliseconds(), c.offset) << c.name;
        }
    }
    CVekfile noStart(0);
    CMilliseconds offset;
    // The offset is a difference between two starts, so a run without its own start can't give
    // one.
    EXPECT_FALSE(noStart.GetLoggerStartOffset(start, offset, false, 0, nullptr));
}

TEST(RunFromLogger, LivePacketsGoToTheProbesTheyName)
{
    CVekfile run(0);
    for (int n = 1; n <= 3; ++n)
        run.AddProbeResult(MakeProbe(n, 0, 2, 2));   // n: 20 + n, 30 + n
    // Marks the first live reading as already taken, so that these packets don't go through the
    // handling of a logger's first reading.
    run.m_bFirstLiveReading = 1;
    run.SetSourceType(5);

    CPacketData one = Packet(CPacketData::formatOneProbe, CPacketData::kindDataBlock, {50.0, 60.0});
    // Packet channels count from 0 and probe numbers from 1, so channel 1 reaches probe 2. Its two
    // readings are appended behind 22 and 32.
    one.SetChannel(1);
    ASSERT_TRUE(run.AppendLivePacket(&one, 1));
    EXPECT_EQ(Values(run.GetProbeResult(1)), (std::vector<double>{22.0, 32.0, 50.0, 60.0}));

    one.SetChannel(5);   // no probe 6
    EXPECT_FALSE(run.AppendLivePacket(&one, 1));
    EXPECT_FALSE(run.AppendLivePacket(nullptr, 1));

    // One reading per channel in order; a disabled probe is passed over.
    run.GetProbeResult(2)->SetEnabled(0);
    // There are four readings for three probes. Reading 3 belongs to the disabled probe and is
    // used up without being stored, and reading 4 has no probe. The packet still counts as
    // accepted because the other two were stored.
    CPacketData telemetry = Packet(CPacketData::formatSeveralProbes, CPacketData::kindTelemetry, {1.0, 2.0, 3.0, 4.0});
    ASSERT_TRUE(run.AppendLivePacket(&telemetry, 1));
    EXPECT_EQ(run.GetProbeResult(0)->GetSampleCount(), 3);
    EXPECT_EQ(Values(run.GetProbeResult(1)).back(), 2.0);
    EXPECT_EQ(run.GetProbeResult(2)->GetSampleCount(), 2);

    // Grouped by mask: channels 0 and 2 of the group, then a channel the
    // run has no probe for, which is dropped.
    CPacketData grouped = Packet(CPacketData::formatSeveralProbes, CPacketData::kindDataBlock, {7.0, 8.0, 9.0});
    grouped.AddChannelMask(0b101);
    grouped.AddChannelMask(0b1000);
    ASSERT_TRUE(run.AppendLivePacket(&grouped, 1));
    EXPECT_EQ(Values(run.GetProbeResult(0)).back(), 7.0);
    // Probe 3 is still disabled from the step above and receives its reading all the same. Being
    // disabled holds back the telemetry form but not the mask form.
    EXPECT_EQ(Values(run.GetProbeResult(2)).back(), 8.0);
    EXPECT_EQ(run.GetProbeResult(0)->GetSampleCount(), 4);

    CPacketData otherFormat = Packet(2, CPacketData::kindDataBlock, {1.0});
    EXPECT_FALSE(run.AppendLivePacket(&otherFormat, 1));

    // A calculated trace numbered after the logger's probes keeps its values
    // whichever packet form names its number.
    CProbeResult* calculated = MakeProbe(4, 0, 2, 2);
    calculated->SetCalculated(1);
    run.AddProbeResult(calculated);
    // The values are taken before the three packets so that one comparison at the end covers them
    // all.
    const std::vector<double> before = Values(calculated);
    CPacketData toCalculated = Packet(CPacketData::formatOneProbe, CPacketData::kindDataBlock, {70.0});
    toCalculated.SetChannel(3);
    EXPECT_FALSE(run.AppendLivePacket(&toCalculated, 1));
    CPacketData wide = Packet(CPacketData::formatSeveralProbes, CPacketData::kindTelemetry, {1.0, 2.0, 3.0, 4.0});
    // Accepted although the fourth reading is aimed at the calculated trace, because probes 1 and
    // 2 take theirs. The masked packet below names the calculated trace alone and is refused.
    ASSERT_TRUE(run.AppendLivePacket(&wide, 1));
    CPacketData masked = Packet(CPacketData::formatSeveralProbes, CPacketData::kindDataBlock, {5.0});
    masked.AddChannelMask(0b1000);
    EXPECT_FALSE(run.AppendLivePacket(&masked, 1));
    EXPECT_EQ(Values(calculated), before);
}

TEST(RunFromLogger, SamplePositionsInsideTheProbeOnly)
{
    struct Case {
        const char* name;
        int position;
        bool accepted;
        std::vector<double> values;
    };
    // Apart from 0, which means no position, the target index is the last sample's index plus the
    // position. With three samples the last index is 2, so 1 gives index 3 and appends, -1 gives
    // index 1 and overwrites, 2 gives index 4 and leaves a gap, and -3 gives index -1. The last
    // two are refused.
    const Case cases[] = {
        {"no position: appended", 0, true, {21.0, 31.0, 41.0, 5.0}},
        {"position 1: appended", 1, true, {21.0, 31.0, 41.0, 5.0}},
        {"position -1: the second sample", -1, true, {21.0, 5.0, 41.0}},
        {"beyond the end", 2, false, {21.0, 31.0, 41.0}},
        {"before the first sample", -3, false, {21.0, 31.0, 41.0}},
    };
    for (const Case& c : cases) {
        CVekfile run(0);
        run.AddProbeResult(MakeProbe(1, 0, 2, 3));
        run.m_bFirstLiveReading = 1;
        run.SetSourceType(5);
        CPacketData packet = Packet(CPacketData::formatOneProbe, CPacketData::kindFiller, {5.0});
        packet.SetSamplePosition(c.position);
        EXPECT_EQ(run.AppendLivePacket(&packet, 1), c.accepted) << c.name;
        // The values are compared for refused packets too, since a refusal must leave the samples
        // untouched.
        EXPECT_EQ(Values(run.GetProbeResult(0)), c.values) << c.name;
    }
}

TEST(RunFromLogger, ALoggersFirstInvalidReadingIsDropped)
{
    CVekfile run(0);
    run.AddProbeResult(MakeProbe(1, 0, 2, 0));
    // Unlike the other live tests, this one leaves m_bFirstLiveReading alone, so the first packet
    // is judged as the logger's first reading.
    run.m_bRealTime = 1;
    run.SetSourceType(5);
    run.SetLoggerType(19);
    CPacketData invalid = Packet(CPacketData::formatOneProbe, CPacketData::kindDataBlock, {8999999999999994.0});
    EXPECT_FALSE(run.AppendLivePacket(&invalid, 1));
    EXPECT_EQ(run.GetProbeResult(0)->GetSampleCount(), 0);
    CPacketData reading = Packet(CPacketData::formatOneProbe, CPacketData::kindDataBlock, {25.0});
    ASSERT_TRUE(run.AppendLivePacket(&reading, 1));
    // Once a real reading has been stored the flag is set, which is the state the other live tests
    // start from by setting it by hand.
    EXPECT_EQ(run.m_bFirstLiveReading, 1);
}

TEST(RunFromLogger, IntervalsFillOpenSegmentsOrFollowTheData)
{
    CVekfile run(0);
    run.AddProbeResult(MakeProbe(1, 0, 2, 3, 1000));   // samples at 0, 1 and 2 s
    run.AddProbeResult(new CProbeResult(2));           // no segment yet
    run.AddProbeResult(MakeProbe(3, 0, 2, 3, 1000));
    EXPECT_FALSE(run.AreAllIntervalsEqual());          // probe 2 has none

    // Gives each probe a last segment with interval 0, to be filled in later. Probes 1 and 3 go
    // from one segment to two, probe 2 from none to one.
    run.OpenPlaceholderSegments();
    for (int i = 0; i < 3; ++i) {
        const int n = run.GetProbeResult(i)->GetSampleIntervalCount();
        ASSERT_GT(n, 0);
        EXPECT_EQ(run.GetProbeResult(i)->GetSampleIntervalSegment(n - 1)->GetInterval().GetMilliseconds(), 0);
    }
    run.OpenPlaceholderSegments();   // already open: nothing added
    EXPECT_EQ(run.GetProbeResult(0)->GetSampleIntervalCount(), 2);

    CProbeSampleIntervals intervals;
    intervals.AddInterval(CSampleInterval(CMilliseconds(500), 0, CMilliseconds(0)));
    intervals.AddInterval(CSampleInterval(CMilliseconds(2000), 0, CMilliseconds(0)));
    intervals.AddInterval(CSampleInterval(CMilliseconds(0), 0, CMilliseconds(0)));   // not positive: skipped
    intervals.AddInterval(CSampleInterval(CMilliseconds(700), 0, CMilliseconds(0)));  // no probe 4
    // Entries go to probes by place: 500 to the first, 2000 to the second, 0 to the third and 700
    // to a fourth that doesn't exist.
    run.ApplyProbeSampleIntervals(&intervals);
    const CSampleInterval* filled = run.GetProbeResult(0)->GetSampleIntervalSegment(1);
    // Still two segments: the open one is filled in place, not followed by another.
    EXPECT_EQ(run.GetProbeResult(0)->GetSampleIntervalCount(), 2);
    EXPECT_EQ(filled->GetInterval().GetMilliseconds(), 500);
    // The filled segment starts at the time of the last sample, 2000 ms, not one interval later as
    // when a live run lays out a new interval. Its first sample index is 3, the next sample to
    // come.
    EXPECT_EQ(filled->GetStartTime().GetMilliseconds(), 2000);
    EXPECT_EQ(filled->GetFirstSampleIndex(), 3u);
    EXPECT_EQ(run.GetProbeResult(1)->GetSampleIntervalSegment(0)->GetInterval().GetMilliseconds(), 2000);
    // The third probe's segment stays open because an interval of 0 is skipped, so a later list
    // can still fill it.
    EXPECT_EQ(run.GetProbeResult(2)->GetSampleIntervalSegment(1)->GetInterval().GetMilliseconds(), 0);

    CVekfile even(0);
    for (int n = 1; n <= 3; ++n)
        even.AddProbeResult(MakeProbe(n, 0, 2, 3, 1000));
    EXPECT_TRUE(even.AreAllIntervalsEqual());
    // One differing probe is enough to make the intervals unequal. The last one is changed, so the
    // comparison has to reach the end of the list.
    even.GetProbeResult(2)->GetSampleIntervalSegment(0)->SetInterval(CMilliseconds(2000));
    EXPECT_FALSE(even.AreAllIntervalsEqual());
}

TEST(RunFromLogger, LoggerRecordsAreTheRunsOwnCopies)
{
    CVekfile run(0);
    CLoggerStatistics statistics;
    statistics.SetCounter1(0, 17);
    run.SetLoggerStatistics(&statistics);
    ASSERT_NE(run.GetLoggerStatistics(), nullptr);
    // A different address with equal content shows that the run holds a copy, so the caller's
    // object may change or go out of scope.
    EXPECT_NE(run.GetLoggerStatistics(), &statistics);
    EXPECT_TRUE(*run.GetLoggerStatistics() == statistics);
    // The argument is the object the setter is about to replace. Releasing the held copy before
    // reading the new one would destroy the source of the copy.
    run.SetLoggerStatistics(run.GetLoggerStatistics());   // the held copy again: kept
    EXPECT_TRUE(*run.GetLoggerStatistics() == statistics);
    run.SetLoggerStatistics(nullptr);
    EXPECT_EQ(run.GetLoggerStatistics(), nullptr);

    CRax21 telemetry;
    telemetry.m_nInterleaveCount = 4;
    run.SetTelemetryParameters(nullptr);
    EXPECT_EQ(run.m_pTelemetryParameters, nullptr);
    run.SetTelemetryParameters(&telemetry);
    ASSERT_NE(run.m_pTelemetryParameters, nullptr);
    EXPECT_EQ(run.m_pTelemetryParameters->m_nInterleaveCount, 4);

    const unsigned char bytes[] = {1, 2, 3};
    run.AddDebugLogBytes(bytes, 3);
    // The length argument decides how much is stored: two bytes here, although the array holds
    // three.
    run.AddConfigBytes(bytes, 2);
    EXPECT_EQ(run.m_debugLogBytes.m_bytes.size(), 3u);
    EXPECT_EQ(run.m_configBytes.m_bytes.size(), 2u);
    run.SetLoggerInternalTemperature(CDegreesC(31.5, kUnitCelsius));
    EXPECT_DOUBLE_EQ(run.GetLoggerInternalTemperature().GetCelsius(), 31.5);
}

TEST(RunFromLogger, IntervalChangesStartAtTheLastSample)
{
    struct Case {
        const char* name;
        int realTime;
        long long start;
    };
    // Three samples 1 s apart: the data end at 2 s.
    const Case cases[] = {{"recorded", 0, 5000}, {"live: at the end of the data", 1, 2000}};
    for (const Case& c : cases) {
        CVekfile run(0);
        run.AddProbeResult(MakeProbe(1, 0, 2, 3, 1000));
        run.AddProbeResult(MakeProbe(3, 0, 2, 3, 1000));
        run.m_bRealTime = c.realTime;
        // The record has a start of its own, 5000 ms. A recorded run uses it; a live run replaces
        // it with the time of its last sample, 2000 ms.
        const CSampleInterval record(CMilliseconds(2000), 0, CMilliseconds(5000));
        run.ApplyIntervalToAllProbes(&record);
        for (int i = 0; i < 2; ++i) {
            const CProbeResult* probe = run.GetProbeResult(i);
            ASSERT_EQ(probe->GetSampleIntervalCount(), 2) << c.name;
            const CSampleInterval* added = probe->GetSampleIntervalSegment(1);
            EXPECT_EQ(added->GetInterval().GetMilliseconds(), 2000) << c.name;
            // The new segment begins at index 2, the last sample already stored, and not at 3.
            // This holds for both kinds of run.
            EXPECT_EQ(added->GetFirstSampleIndex(), 2u) << c.name;
            EXPECT_EQ(added->GetStartTime().GetMilliseconds(), c.start) << c.name;
        }
    }

    // A change for a channel the run has no probe for is passed over.
    CVekfile run(0);
    run.AddProbeResult(MakeProbe(1, 0, 2, 3, 1000));
    CChannelChangeInformation changes;
    changes.AddChange(CIntervalChange(4, CMilliseconds(500), CMilliseconds(3000)));
    run.ApplyIntervalChanges(&changes);
    EXPECT_EQ(run.GetProbeResult(0)->GetSampleIntervalCount(), 1);
}

// A run as a download builds it, filled with corrected live readings,
// combined with a second logger's run, put in the other logger order,
// stored and read back; its correction file counts it once.
TEST(RunFromLogger, ABuiltCombinedAndReorderedRunReopensUnchanged)
{
    model_a::ScratchDir dir;
    const COleDateTime start(2026, 3, 1, 12, 0, 0);
    const CString correctionPath(dir.File("logger1.tcf").c_str());
    {
        CMeasurementCorrection file;
        for (unsigned probe : {1u, 2u}) {
            CMeasurementCorrectionProbes set;
            set.AddProbe(probe);
            // Nominal 0 reads as -1, and nominal 300 reads as 299 in the next point. The probe is
            // one degree low at both ends, so the correction adds 1 at each reading between them.
            set.AddSetPoint(CMeasurementCorrectionSetPoint(0.0, -1.0, -1.0));
            set.AddSetPoint(CMeasurementCorrectionSetPoint(300.0, 299.0, 299.0));
            set.CalculateCoefficients();
            file.AddCorrectionProbes(&set);
        }
        ASSERT_TRUE(SaveMeasurementCorrection(&file, correctionPath));
    }
    // Returns a new run that the caller must own: the first goes into a unique_ptr, the second to
    // AddOverlay. The checks inside are EXPECT, because ASSERT can't be used in a function that
    // returns a value.
    auto logger = [&](const char* name, int channels, double first, bool corrected) {
        auto* run = new CVekfile(0);
        run->SetStartDateTime(start);
        if (corrected) {
            auto* correction = new CMeasurementCorrection;
            EXPECT_TRUE(LoadMeasurementCorrection(correction, correctionPath, 0));
            // The correction is attached before the packets arrive, since readings are corrected
            // as they are appended.
            run->SetMeasurementCorrection(correction, false);
        }
        const CProbeProfile profile = Profile(std::vector<int>(static_cast<std::size_t>(channels), 0));
        const CSampleProfile samples = OneInterval(channels, 1000);
        EXPECT_TRUE(run->BuildProbesFromLogger(&profile, &samples, start, 0));
        run->SetLoggerName(name);
        run->m_bFirstLiveReading = 1;
        run->SetSourceType(5);
        run->m_bMultiLogger = 1;
        for (int k = 0; k < 3; ++k) {
            CPacketData packet = Packet(CPacketData::formatSeveralProbes, CPacketData::kindTelemetry, {});
            for (int c = 0; c < channels; ++c)
                packet.AddReading(first + 10.0 * c + k);
            EXPECT_TRUE(run->AppendLivePacket(&packet, 1));
        }
        return run;
    };
    std::unique_ptr<CVekfile> run(logger("L1", 2, 50.0, true));
    EXPECT_NEAR(run->GetProbeResult(1)->GetValue(2), 63.0, 1e-9);   // 62 read, 1 degree low

    CVekfile* second = logger("L2", 3, 70.0, false);
    ASSERT_GE(run->AddOverlay(second), 0);
    // Numbers L1's probes 1 and 2 and L2's 3 to 5. The reorder below renumbers them, so that L2
    // has 1 to 3 and L1 has 4 and 5.
    CVekfile::OffsetAllProbeNumbers(run.get(), false);
    ASSERT_TRUE(CVekfile::ReorderLoggers({"L2", "L1"}, run.get(), true));
    ASSERT_STREQ(run->GetLoggerName(), "L2");
    ASSERT_EQ(run->GetOverlayCount(), 1);

    ASSERT_TRUE(model_a::StoreChild(dir.File("set.vek"), *run));
    CVekfile loaded;
    ASSERT_TRUE(model_a::LoadChild(dir.File("set.vek"), loaded));
    // Each row pairs a run in memory with the same run read back: the base run first, then its
    // overlay.
    const CVekfile* runs[2][2] = {{run.get(), &loaded}, {run->GetOverlay(0), loaded.GetOverlay(0)}};
    for (const auto& pair : runs) {
        ASSERT_NE(pair[1], nullptr);
        EXPECT_STREQ(pair[1]->GetLoggerName(), pair[0]->GetLoggerName());
        EXPECT_EQ(pair[1]->IsMultiLoggerRun(), pair[0]->IsMultiLoggerRun());
        ASSERT_EQ(pair[1]->m_aProbeResults.size(), pair[0]->m_aProbeResults.size());
        for (std::size_t i = 0; i < pair[0]->m_aProbeResults.size(); ++i) {
            const CProbeResult* was = pair[0]->m_aProbeResults[i];
            const CProbeResult* now = pair[1]->m_aProbeResults[i];
            EXPECT_EQ(now->GetProbeNumber(), was->GetProbeNumber());
            EXPECT_EQ(Values(now), Values(was)) << pair[0]->GetLoggerName() << " probe " << i;
        }
    }
    EXPECT_EQ(loaded.GetOverlay(0)->GetProbeResult(0)->GetProbeNumber(), 4);
    // The second probe of L1 first read 60 and was stored as 61. Still 61 after loading, so the
    // correction isn't applied a second time.
    EXPECT_NEAR(loaded.GetOverlay(0)->GetProbeResult(1)->GetValue(0), 61.0, 1e-9);

    // Counted into the correction file once, however often it is added.
    SThermocoupleUsageSettings settings;
    AddRunToThermocoupleUsage(run.get(), settings);
    // The loaded run is a different object with the same data, so the second count has to be
    // recognised by content and not by address.
    AddRunToThermocoupleUsage(&loaded, settings);
    CMeasurementCorrection counted;
    // The use count is read from the file again, because that is where it is kept. The time is
    // 2000 ms: three samples 1 s apart span two intervals.
    ASSERT_TRUE(LoadMeasurementCorrection(&counted, correctionPath, 0));
    EXPECT_EQ(counted.m_nUseCount, 1);
    EXPECT_EQ(counted.m_usageTime.GetMilliseconds(), 2000);
}

}  // namespace vekfile_logger_data_test

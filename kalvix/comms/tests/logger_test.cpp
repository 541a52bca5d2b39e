// The logger object with its communications layer and monitors, the whole
// stack down to the in-process simulator under the test clock: downloads,
// details, resets, offline work, error codes and the monitors' events.
#include "kalvix/comms/layer/comms_layer.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/protocol/raw_telemetry_tap.h"
#include "kalvix/comms/telemetry/logger_data_packet.h"
#include "kalvix/comms/telemetry/radio_receiver.h"
#include "kalvix/comms/telemetry/telemetry_status.h"
#include "kalvix/comms/tests/support/logger_session.h"
#include "kalvix/logger/logger_attributes.h"
#include "kalvix/logger/interval_change.h"
#include "kalvix/logger/logger_volatile.h"
#include "kalvix/comms/vek21/vek21_protocol.h"
#include "kalvix/logger/probe.h"
#include "kalvix/logger/probe_profile.h"
#include "kalvix/logger/sample_interval.h"
#include "kalvix/logger/sample_profile.h"
#include "kalvix/logger/trigger_profile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace logger_test {

using loggersim::Vek21EventLogger;

// Reset parameters of one run: eight channels at 1 s, started by button,
// recording in the given mode after the reset.
CResetParameters OneRunParameters(int samplingMode)
{
    CResetParameters parameters;
    CSampleProfile sample;
    CProbeSampleIntervals group;
    for (int c = 0; c < 8; ++c)
        group.AddInterval(CSampleInterval(CMilliseconds(1000), 0, CMilliseconds()));
    sample.AddProbeSampleIntervals(group);
    sample.m_nGroupSetting = 1;
    sample.SetSamplingMode(samplingMode);
    parameters.SetSampleProfile(sample);
    CProbeProfile probes;
    for (int c = 0; c < 8; ++c) {
        CProbe probe;
        probe.SetIntervalMask(1);
        probes.AddProbe(probe);
    }
    parameters.SetProbeProfile(probes);
    CTriggerQuantity start;
    start.SetTriggerType(4);
    CTriggerDefinitions definitions;
    definitions.AddTriggerQuantity(start);
    CTriggerProfile trigger;
    trigger.AddTriggerDefinitions(definitions);
    parameters.SetTriggerProfile(trigger);
    return parameters;
}

// A composed code as the error event carries it (a 32-bit LONG).
long Composed(unsigned code)
{
    return static_cast<std::int32_t>(code);
}

// The composed codes of the error events, in order.
void RecordErrors(CLoggerSession& session, std::vector<long>& codes)
{
    session.Hook<SLoggerCommsErrorEvent>("error", [&codes](const SLoggerCommsErrorEvent& e) { codes.push_back(e.code); });
}

std::vector<std::string> Only(const std::vector<std::string>& log, const std::vector<std::string>& names)
{
    std::vector<std::string> kept;
    for (const std::string& entry : log)
        if (std::find(names.begin(), names.end(), entry) != names.end())
            kept.push_back(entry);
    return kept;
}

// Readings of the data packets a download hands on, in order, and the
// samples of each packet when asked.
void CollectReadings(CLoggerSession& session, std::vector<double>& readings, std::vector<int>* samples = nullptr)
{
    session.Hook<SLoggerDataPacketEvent>("packet", [&session, &readings, samples](const SLoggerDataPacketEvent& e) {
        ASSERT_EQ(e.logger, &session.logger);
        AppendPacketReadings(e, readings, samples);
    });
}

TEST(LoggerDownload, ARunIsDownloadedWithTheLoggersReadings)
{
    CLoggerSession session("vek21-16");
    std::vector<double> readings;
    std::vector<int> samples;
    CollectReadings(session, readings, &samples);
    session.Hook<SLoggerProfilesEvent>("profiles");
    session.Hook<SLoggerDownloadEndEvent>("end");
    session.logger.SetPortSettings(1, 9600, 0, 0, 0, 8, 2);

    ASSERT_EQ(session.logger.Download(1, CString(), 0), 1);

    // Run 1: 400 values of eight channels at 1 s, in two blocks.
    ASSERT_EQ(readings.size(), 400u);
    for (size_t k = 0; k < readings.size(); ++k)
        ASSERT_DOUBLE_EQ(readings[k], (Vek21EventLogger::ValueCode(1, static_cast<long>(k)) - 2000) / 10.0) << k;
    EXPECT_EQ(samples, (std::vector<int>{31, 19}));  // 250 values: 31 samples and 2 carried
    EXPECT_EQ(session.Count("profiles"), 1);
    EXPECT_EQ(session.events.back(), "end");
    int percent = 0;
    ASSERT_EQ(session.logger.GetDownloadProgress(&percent, 0), 1);
    EXPECT_EQ(percent, 100);
    EXPECT_EQ(session.logger.IsConnected(), 1);
}

TEST(LoggerDownload, ACancelFromTheProfilesHandlerStillEndsTheDownload)
{
    CLoggerSession session("vek21-16");
    session.Hook<SLoggerProfilesEvent>("profiles", [&](const SLoggerProfilesEvent&) { session.logger.SetCancel(1); });
    session.Hook<SLoggerDataPacketEvent>("packet");
    session.Hook<SLoggerDownloadEndEvent>("end");

    EXPECT_EQ(session.logger.Download(0, CString(), 0), 0);

    EXPECT_EQ(session.events, (std::vector<std::string>{"profiles", "end"}));
    // No block was asked for: run headers are asked with "i00000" only.
    for (const loggersim::ReceivedCommand& command : session.Transport()->Logger().Commands())
        if (command.name == "EVDA") {
            EXPECT_EQ(command.data.substr(1), "00000");
        }
}

TEST(LoggerDownload, AnEmptyRunIsRefusedWithTheLayersCodeForIt)
{
    CLoggerSession session("vek21-16");
    std::vector<long> codes;
    RecordErrors(session, codes);
    session.Hook<SLoggerDownloadEndEvent>("end");

    // The persona holds three runs: header 5 is empty with no readings.
    EXPECT_EQ(session.logger.Download(5, CString(), 1), 0);

    EXPECT_NE(std::find(codes.begin(), codes.end(), Composed(0x8710000F)), codes.end());
    EXPECT_EQ(codes.back(), Composed(0x87120070));
    EXPECT_EQ(session.Count("end"), 0);
    EXPECT_EQ(session.logger.IsConnected(), 0);
}

TEST(LoggerDownload, TheStartReportsTemperaturesStatisticsAndAnAlarmAtTheLimit)
{
    struct Case {
        int type;
        const char* temperatures;  // "TEMP": internal, second, highest reached
        int termination;
        int statistics;
        std::vector<int> alarms;
    };
    // The persona's limit is 100 degrees (working temperature code 3000).
    const Case cases[] = {
        {16, "022500230002400", 0, 1, {}},   // 25 degrees: below the limit
        {16, "031000230003200", 3, 1, {1}},  // 110 degrees after an over-temperature end
        {15, "031000230003200", 0, 0, {0}},  // type 15 keeps no statistics
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        SCOPED_TRACE(c.temperatures);
        CSessionTransport::s_setup = [&c](loggersim::LoggerSimulator& logger) {
            logger.Events().SetLoggerType(c.type);
            logger.SetAnswer("TEMP", c.temperatures);
            std::vector<loggersim::SimulatedEvent> events = logger.Events().Events();
            for (loggersim::SimulatedEvent& event : events)
                event.termination = static_cast<std::uint8_t>(c.termination);
            logger.Events().SetEvents(events);
        };
        CLoggerSession session("vek21-16");
        std::vector<double> internal;
        std::vector<double> highest;
        std::vector<int> alarms;
        session.Hook<SLoggerTemperaturesEvent>("temperatures", [&](const SLoggerTemperaturesEvent& e) {
            internal.push_back(e.temperature->GetCelsius());
            highest.push_back(static_cast<CDegreesC*>(e.object)->GetCelsius());
        });
        session.Hook<SLoggerAlarmEvent>("alarm", [&](const SLoggerAlarmEvent& e) { alarms.push_back(e.code); });
        session.Hook<SLoggerStatisticsEvent>("statistics");
        session.logger.Download(1, CString(), 1);

        ASSERT_EQ(internal.size(), 1u);
        EXPECT_DOUBLE_EQ(internal[0], (std::stoi(std::string(c.temperatures, 5)) - 2000) / 10.0);
        EXPECT_DOUBLE_EQ(highest[0], (std::stoi(std::string(c.temperatures + 10, 5)) - 2000) / 10.0);
        EXPECT_EQ(alarms, c.alarms);
        EXPECT_EQ(session.Count("statistics"), c.statistics);
        const std::vector<std::string> log = session.CommandLog();
        EXPECT_EQ(std::count(log.begin(), log.end(), "STTS R"), c.statistics);
    }
}

std::vector<int> BlockRequests(const CLoggerSession& session)
{
    std::vector<int> blocks;
    for (const loggersim::ReceivedCommand& command : session.Transport()->Logger().Commands())
        if (command.name == "EVDA" && command.access == 'R' && command.data.substr(1, 5) != "00000")
            blocks.push_back(std::stoi(command.data.substr(1, 5)));
    return blocks;
}

// One run of 2000 values of four channels (eight blocks) that a type 23
// logger streams without the given blocks.
void StreamEightBlocksLeavingOut(const std::set<int>& gaps)
{
    CSessionTransport::s_setup = [gaps](loggersim::LoggerSimulator& logger) {
        std::vector<loggersim::SimulatedEvent> events(1);
        for (int c = 0; c < 4; ++c)
            events[0].periods[c] = 10;
        events[0].values = 2000;  // eight blocks
        logger.Events().SetEvents(events);
        logger.Events().SetStreamGaps(gaps);
    };
}

TEST(LoggerDownload, AStreamedRunHasItsGapsFetchedAndComesInOrder)
{
    StreamEightBlocksLeavingOut({3, 4, 7, 8});
    CLoggerSession session("vek21-23");
    std::vector<double> readings;
    CollectReadings(session, readings);
    session.logger.SetFastDownload(1);

    ASSERT_EQ(session.logger.Download(0, CString(), 0), 1);

    // Streamed 1, 2, 5, 6: 3 and 4 are fetched, then 7, 8 and 9, refused.
    EXPECT_EQ(BlockRequests(session), (std::vector<int>{3, 4, 7, 8, 9}));
    ASSERT_EQ(readings.size(), 2000u);
    for (size_t k = 0; k < readings.size(); ++k)
        ASSERT_DOUBLE_EQ(readings[k], (Vek21EventLogger::ValueCode(0, static_cast<long>(k)) - 2000) / 10.0) << k;
}

TEST(LoggerDownload, AStreamedRunWhoseLastBlocksCannotBeFetchedFails)
{
    StreamEightBlocksLeavingOut({7, 8});
    CLoggerSession session("vek21-23");
    CSessionTransport::s_onSend = [&session](const std::string& bytes) {
        // The fetch of block 7 goes unanswered.
        if (bytes.find("EVDAR00800000704") != std::string::npos)
            session.Transport()->Logger().SetFaults("EVDA", loggersim::CommandFaults{1000, 0, 0, 0, false});
    };
    std::vector<double> readings;
    CollectReadings(session, readings);
    std::vector<long> codes;
    RecordErrors(session, codes);
    session.logger.SetFastDownload(1);

    EXPECT_EQ(session.logger.Download(0, CString(), 0), 0);

    EXPECT_EQ(readings.size(), 1500u);
    EXPECT_NE(std::find(codes.begin(), codes.end(), Composed(0x87100001)), codes.end());
}

TEST(LoggerDownload, ALoggerThatCannotStreamIsDownloadedBlockByBlock)
{
    CSessionTransport::s_setup = [](loggersim::LoggerSimulator& logger) { logger.Events().SetFastResult(6); };
    CLoggerSession session("vek21-23");
    std::vector<double> readings;
    CollectReadings(session, readings);
    std::vector<int> runs;
    session.Hook<SLoggerRunStartEvent>("run", [&runs](const SLoggerRunStartEvent& e) {
        runs.push_back(e.run);
    });
    session.logger.SetFastDownload(1);

    ASSERT_EQ(session.logger.Download(0, CString(), 0), 1);

    EXPECT_EQ(runs, (std::vector<int>{1, 2}));
    EXPECT_EQ(session.logger.GetCurrentRun(), 2);
    // A type 23 logger's runs are downloaded as one: each run is asked for
    // until the logger refuses the block after its last.
    EXPECT_EQ(BlockRequests(session), (std::vector<int>{1, 2, 3, 4, 1, 2, 3, 1, 2}));
    EXPECT_EQ(readings.size(), 600u + 400u + 120u);
}

TEST(LoggerDownload, ALoggerThatFallsSilentEndsTheDownloadUnfinished)
{
    CLoggerSession session("vek21-16");
    CSimulatedTransport* silenced = nullptr;
    CSessionTransport::s_onSend = [&](const std::string& bytes) {
        // From the second block request on the logger answers nothing.
        if (silenced == nullptr && bytes.find("EVDAR006000002") != std::string::npos) {
            silenced = session.Transport();
            silenced->Logger().SetFaults("EVDA", loggersim::CommandFaults{1000, 0, 0, 0, false});
        }
    };
    session.Hook<SLoggerDownloadEndEvent>("end");
    std::vector<long> codes;
    RecordErrors(session, codes);

    EXPECT_EQ(session.logger.Download(0, CString(), 0), 0);

    EXPECT_EQ(session.Count("end"), 1);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), Composed(0x87100001)), CLogger::kMaxFailedReads);
}

// Run headers that never come in are a silent logger, not a run that did
// not trigger; a later download reads them afresh.
TEST(LoggerDownload, ALoggerSilentOnItsRunHeadersIsReportedAsSilent)
{
    bool silent = true;
    CSessionTransport::s_setup = [&silent](loggersim::LoggerSimulator& logger) {
        if (silent)
            logger.SetFaults("EVDA", loggersim::CommandFaults{1000, 0, 0, 0, false});
    };
    CLoggerSession session("vek21-16");
    std::vector<long> codes;
    RecordErrors(session, codes);
    session.Hook<SLoggerDownloadEndEvent>("end");

    EXPECT_EQ(session.logger.Download(1, CString(), 1), 0);

    EXPECT_NE(std::find(codes.begin(), codes.end(), Composed(0x87100001)), codes.end());
    EXPECT_EQ(std::find(codes.begin(), codes.end(), Composed(0x8710000F)), codes.end()) << "not 'did not trigger'";
    EXPECT_EQ(session.Count("end"), 0);

    // The logger answers again (on a new connection): its run comes in.
    silent = false;
    std::vector<double> readings;
    CollectReadings(session, readings);
    EXPECT_EQ(session.logger.Download(1, CString(), 1), 1);
    EXPECT_EQ(readings.size(), 400u);
}

TEST(LoggerDownload, WhatARequestFindsLeftInTheBufferIsDroppedAndCounted)
{
    CLoggerSession session("vek21-16");
    session.logger.ReadLoggerDetails(CString());
    auto* protocol = dynamic_cast<CVek21Protocol*>(session.logger.GetProtocol());
    ASSERT_NE(protocol, nullptr);
    // A late answer of the same command with other data, after noise.
    const std::string late = "\x01\x02" + loggersim::BuildResponse('A', "STAT", 'R', "9999");
    session.Transport()->Deliver(late);
    const long before = session.logger.GetDiscardedBytes();

    CVek21Command command("STAT", 'R', 0, nullptr);
    CVek21Response response;
    int error = 0;
    ASSERT_EQ(protocol->ExchangeCommand(command, response, &error, 1), 1);

    EXPECT_EQ(session.logger.GetDiscardedBytes() - before, static_cast<long>(late.size()));
    ASSERT_EQ(response.GetDataLength(), 4);
    EXPECT_NE(std::string(reinterpret_cast<const char*>(response.GetData()), 4), "9999");
}

// A pump that hands the transport what a transmitter streams once the
// telemetry thread runs: the frames at once, then each later batch that
// many ms after them.
struct STelemetryFeed : ICommsMessagePump {
    bool PumpWaitingMessage() override { return true; }
    bool HasWaitingMessage() override
    {
        auto* protocol = dynamic_cast<CVek21Protocol*>(logger->GetProtocol());
        if (protocol == nullptr || !protocol->IsTelemetryThreadRunning())
            return false;
        auto* transport = static_cast<CSimulatedTransport*>(protocol->GetTransport(0));
        const auto now = std::chrono::steady_clock::now();
        if (!delivered) {
            delivered = true;
            started = now;
            for (const std::string& frame : frames)
                transport->Deliver(frame);
        }
        for (; next < later.size() && now - started >= std::chrono::milliseconds(later[next].first); ++next)
            for (const std::string& frame : later[next].second)
                transport->Deliver(frame);
        return false;
    }
    // Appends a frame's radio pieces to what comes at once.
    void Add(const std::vector<std::string>& pieces) { frames.insert(frames.end(), pieces.begin(), pieces.end()); }
    CLogger* logger = nullptr;
    std::vector<std::string> frames;
    std::vector<std::pair<int, std::vector<std::string>>> later;
    bool delivered = false;
    size_t next = 0;
    std::chrono::steady_clock::time_point started;
};

// The session's live download, its transmitter streaming what the feed
// hands over.
int DownloadLive(CLoggerSession& session, STelemetryFeed& feed)
{
    feed.logger = &session.logger;
    SetCommsMessagePump(&feed);
    session.logger.SetTelemetryMode(1);
    return session.logger.Download(0, CString(), 0);
}

// A radio stream of one transmitter, its frames' pieces interleaved by that
// many.
loggersim::Vek21TelemetryStream RadioStream(int interleave)
{
    loggersim::TelemetrySettings settings;
    settings.kind = 'Y';
    settings.interleave = interleave;
    loggersim::Vek21TelemetryStream stream;
    stream.Configure(settings);
    return stream;
}

// The readings of the radio stream's sample with that sequence number.
void AddRadioSample(std::vector<double>& readings, long sequence)
{
    for (int channel = 0; channel < 4; ++channel)
        readings.push_back((loggersim::TelemetryReadingCode(channel, sequence) - 2000) / 10.0);
}

TEST(LoggerTelemetry, RadioTelemetryRunsUntilTheStopFrameWithFillersForMissedFrames)
{
    CLoggerSession session("vek21-16");
    std::vector<double> readings;
    CollectReadings(session, readings);
    session.Hook<SLoggerDownloadEndEvent>("end");
    // Three frames whose pieces interleave (each of the first three radio
    // frames completes none), frames 4 and 5 lost, 6, then the stop frame.
    loggersim::Vek21TelemetryStream stream = RadioStream(3);
    stream.Start();
    STelemetryFeed feed;
    feed.frames = stream.NextTick();
    feed.Add(stream.RadioFrames(stream.FrameAt(6), 10));
    feed.Add(stream.RadioFrames(stream.FrameAt(7, 0x8001), 11));

    ASSERT_EQ(DownloadLive(session, feed), 1);

    std::vector<double> expected;
    AddRadioSample(expected, 1);
    AddRadioSample(expected, 2);
    AddRadioSample(expected, 3);
    expected.insert(expected.end(), 8, 8999999999999994.0);
    AddRadioSample(expected, 6);
    ASSERT_EQ(readings.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_DOUBLE_EQ(readings[i], expected[i]) << i;
    EXPECT_EQ(session.events.back(), "end");
    auto* protocol = dynamic_cast<CVek21Protocol*>(session.logger.GetProtocol());
    ASSERT_NE(protocol, nullptr);
    EXPECT_EQ(protocol->IsTelemetryThreadRunning(), 0);
    EXPECT_EQ(protocol->GetTelemetryStatusAt(0)->GetMissedPackets(), 2);
    SetCommsMessagePump(&session.pump);
}

// A radio stream that lost one packet, heard as a slow program hears it:
// the frames come all at once, in bursts with pauses between them, or the
// one after the loss late, after a silence longer than twice the interval.
// The loss is found from the sequence numbers whatever the timing: one
// filler sample where the packet was lost, every other sample once and in
// order.
TEST(LoggerTelemetry, ALostRadioPacketIsFoundFromTheSequenceNumbersHoweverTheFramesCome)
{
    struct SCase {
        const char* name;
        int interleave;
        // Sequences 1 to 12, 6 lost: each batch's last sequence and when it
        // comes (ms after the first).
        std::vector<std::pair<int, long>> batches;
    };
    const SCase cases[] = {
        {"every frame at once", 1, {{0, 12}}},
        {"in bursts of three, 400 ms apart", 1, {{0, 3}, {400, 7}, {800, 10}, {1200, 12}}},
        {"the frame after the loss 600 ms late", 1, {{0, 5}, {600, 12}}},
        {"interleaved by two, the frame after the loss late", 2, {{0, 5}, {600, 12}}},
        {"one frame at a time, 250 ms apart", 1,
         {{0, 1}, {250, 2}, {500, 3}, {750, 4}, {1000, 5}, {1250, 7}, {1500, 8}, {1750, 12}}},
    };
    constexpr long kLost = 6;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The feed outlives the session, whose end puts the pump away.
        STelemetryFeed feed;
        CLoggerSession session("vek21-16");
        std::vector<double> readings;
        CollectReadings(session, readings);
        session.Hook<SLoggerDownloadEndEvent>("end");
        loggersim::Vek21TelemetryStream stream = RadioStream(c.interleave);
        // A radio frame counter for every frame sent; the lost one's too.
        unsigned char counter = 1;
        long sequence = 1;
        std::vector<std::pair<int, std::vector<std::string>>> batches;
        for (const auto& [at, last] : c.batches) {
            std::vector<std::string> frames;
            for (; sequence <= last; ++sequence, ++counter)
                if (sequence != kLost)
                    for (const std::string& frame : stream.RadioFrames(stream.FrameAt(sequence), counter))
                        frames.push_back(frame);
            batches.emplace_back(at, frames);
        }
        // The stop frame ends the session.
        for (const std::string& frame : stream.RadioFrames(stream.FrameAt(sequence, 0x8001), counter))
            batches.back().second.push_back(frame);
        feed.frames = batches.front().second;
        feed.later.assign(batches.begin() + 1, batches.end());

        ASSERT_EQ(DownloadLive(session, feed), 1);

        std::vector<double> expected;
        for (long s = 1; s <= 12; ++s) {
            if (s == kLost)
                expected.insert(expected.end(), 4, 8999999999999994.0);
            else
                AddRadioSample(expected, s);
        }
        auto* protocol = dynamic_cast<CVek21Protocol*>(session.logger.GetProtocol());
        ASSERT_NE(protocol, nullptr);
        EXPECT_EQ(readings, expected);
        EXPECT_EQ(protocol->GetTelemetryStatusAt(0)->GetMissedPackets(), 1);
        SetCommsMessagePump(&session.pump);
    }
}

// A logger just reset to send live starts at once: its first frame is on
// the line before the program has its session ready, after a command's late
// answer. The session starts with that frame; the answer is passed over.
TEST(LoggerTelemetry, AFrameSentBeforeTheSessionStartedIsItsFirstReading)
{
    STelemetryFeed feed;
    CLoggerSession session("vek21-16");
    std::vector<double> readings;
    CollectReadings(session, readings);
    session.Hook<SLoggerDownloadEndEvent>("end");
    loggersim::Vek21TelemetryStream stream = RadioStream(1);
    session.logger.ReadLoggerDetails(CString());
    session.Transport()->Deliver(loggersim::BuildResponse('A', "STRT", 'W', ""));
    for (const std::string& frame : stream.RadioFrames(stream.FrameAt(1), 1))
        session.Transport()->Deliver(frame);
    feed.Add(stream.RadioFrames(stream.FrameAt(2), 2));
    feed.Add(stream.RadioFrames(stream.FrameAt(3, 0x8001), 3));

    ASSERT_EQ(DownloadLive(session, feed), 1);

    std::vector<double> expected;
    AddRadioSample(expected, 1);
    AddRadioSample(expected, 2);
    EXPECT_EQ(readings, expected);
    auto* protocol = dynamic_cast<CVek21Protocol*>(session.logger.GetProtocol());
    ASSERT_NE(protocol, nullptr);
    EXPECT_EQ(protocol->GetTelemetryStatusAt(0)->GetMissedPackets(), 0);
    SetCommsMessagePump(&session.pump);
}

// A logger's telemetry frames carry its sample interval (in 100 ms, the
// 50 ms code apart): each new event hands on, with the frame's channels, a
// sample profile of that interval for every channel, which is what gives a
// live run its time base.
TEST(LoggerTelemetry, EachNewEventReportsTheFramesIntervalForEveryChannel)
{
    CLoggerSession session("vek21-16");
    std::vector<std::vector<long long>> reported;
    session.Hook<SLoggerProfilesEvent>("profiles", [&reported](const SLoggerProfilesEvent& e) {
        const auto* samples = dynamic_cast<const CSampleProfile*>(e.sampleProfile);
        const auto* probes = dynamic_cast<const CProbeProfile*>(e.probeProfile);
        ASSERT_NE(samples, nullptr);
        ASSERT_NE(probes, nullptr);
        std::vector<long long> intervals;
        if (samples->GetCount() > 0)
            for (int c = 0; c < samples->GetProbeSampleIntervals(0)->GetIntervalCount(); ++c)
                intervals.push_back(samples->GetProbeSampleIntervals(0)->GetInterval(c)->GetInterval().GetMilliseconds());
        EXPECT_EQ(static_cast<int>(intervals.size()), samples->GetCount() > 0 ? probes->GetProbeCount() : 0);
        // The probe profile says how many channels each module has.
        std::vector<unsigned> groups;
        for (int g = 0; g < probes->GetGroupCountCount(); ++g)
            groups.push_back(probes->GetGroupCount(g));
        EXPECT_EQ(groups, (std::vector<unsigned>{4, 0, 0, 0}));
        reported.push_back(intervals);
    });
    session.Hook<SLoggerDownloadEndEvent>("end");
    STelemetryFeed feed;
    feed.logger = &session.logger;
    loggersim::TelemetrySettings settings;
    loggersim::Vek21TelemetryStream stream;
    // Sequence by sequence: the interval code of each frame.
    const int codes[] = {1, 1, 5, 0xFFFE, 0};
    long sequence = 1;
    for (const int code : codes) {
        settings.intervalCode = code;
        stream.Configure(settings);
        feed.frames.push_back(stream.FrameAt(sequence++));
    }
    feed.frames.push_back(stream.FrameAt(sequence, 0x8001));
    SetCommsMessagePump(&feed);
    session.logger.SetTelemetryMode(1);

    ASSERT_EQ(session.logger.Download(0, CString(), 0), 1);

    // The same interval again starts no event; no interval gives no time base.
    const std::vector<long long> every100(4, 100), every500(4, 500), every50(4, 50);
    EXPECT_EQ(reported, (std::vector<std::vector<long long>>{every100, every500, every50, {}}));
    SetCommsMessagePump(&session.pump);
}

// The first frame of each transmitter names its logger: the logger object
// hears its type and serial number once, each transmitter's own, however
// the frames of several transmitters interleave.
TEST(LoggerTelemetry, EachTransmittersFirstFrameTellsItsLoggerTypeAndSerialOnce)
{
    CLoggerSession session("vek21-16");
    std::vector<std::string> named;
    session.Hook<SLoggerAttributesAndTriggerEvent>("attributes", [&named](const SLoggerAttributesAndTriggerEvent& e) {
        const auto* attributes = dynamic_cast<const CLoggerAttributes*>(e.attributes);
        ASSERT_NE(attributes, nullptr);
        const std::string serial = attributes->GetIdentityString(0).GetString();
        if (serial == "4711" || serial == "4722")
            named.push_back(serial + "/" + std::to_string(attributes->GetLoggerType()));
    });
    session.Hook<SLoggerDownloadEndEvent>("end");
    STelemetryFeed feed;
    feed.logger = &session.logger;
    loggersim::TelemetrySettings first, second;
    first.kind = second.kind = 'L';
    first.serial = 4711;
    second.serial = 4722;
    second.loggerType = 22;
    loggersim::Vek21TelemetryStream one, two;
    one.Configure(first);
    two.Configure(second);
    for (long sequence = 1; sequence <= 3; ++sequence) {
        feed.frames.push_back(one.FrameAt(sequence));
        feed.frames.push_back(two.FrameAt(sequence));
    }
    feed.frames.push_back(one.FrameAt(4, 0x8001));
    SetCommsMessagePump(&feed);
    session.logger.SetTelemetryMode(1);

    ASSERT_EQ(session.logger.Download(0, CString(), 0), 1);

    EXPECT_EQ(named, (std::vector<std::string>{"4711/16", "4722/22"}));
    SetCommsMessagePump(&session.pump);
}

// While the raw telemetry tap has a sink, the reader hands it every frame
// it takes, whole, with the frame's first and last index; without one
// nothing is handed.
TEST(LoggerTelemetry, TheReaderHandsEachFrameItTakesToTheRawTelemetryTap)
{
    for (const bool tapped : {true, false}) {
        SCOPED_TRACE(tapped);
        CLoggerSession session("vek21-16");
        session.Hook<SLoggerDownloadEndEvent>("end");
        STelemetryFeed feed;
        feed.logger = &session.logger;
        loggersim::TelemetrySettings settings;
        loggersim::Vek21TelemetryStream stream;
        stream.Configure(settings);
        for (long sequence = 1; sequence <= 3; ++sequence)
            feed.frames.push_back(stream.FrameAt(sequence));
        feed.frames.push_back(stream.FrameAt(4, 0x8001));
        struct STapped
        {
            std::string bytes;
            int start, end;
        };
        std::vector<STapped> handed;
        if (tapped)
            SetRawTelemetrySink([&handed](const unsigned char* bytes, int length, int start, int end) {
                handed.push_back({std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length)),
                                  start, end});
            });
        SetCommsMessagePump(&feed);
        session.logger.SetTelemetryMode(1);

        ASSERT_EQ(session.logger.Download(0, CString(), 0), 1);
        SetRawTelemetrySink(RawTelemetrySink());
        SetCommsMessagePump(&session.pump);

        if (!tapped) {
            EXPECT_TRUE(handed.empty());
            continue;
        }
        ASSERT_EQ(handed.size(), feed.frames.size());
        for (std::size_t i = 0; i < handed.size(); ++i) {
            EXPECT_EQ(handed[i].bytes, feed.frames[i]) << i;
            EXPECT_EQ(handed[i].start, 0);
            EXPECT_EQ(handed[i].end, static_cast<int>(feed.frames[i].size()) - 1);
        }
    }
}

int g_bluetoothWaitsCancelled = 0;

TEST(LoggerTelemetry, AnAbortStopsTheTelemetryThreadAndEndsABluetoothReplyWait)
{
    CLoggerSession session("vek21-16");
    g_bluetoothWaitsCancelled = 0;
    SetBluetoothCancelWait([] { ++g_bluetoothWaitsCancelled; });
    EXPECT_EQ(session.logger.Abort(), 0);  // no protocol yet
    EXPECT_EQ(g_bluetoothWaitsCancelled, 1);

    session.logger.SetCancel(0);
    ASSERT_EQ(session.logger.IsLoggerPresent(), 1);
    auto* protocol = dynamic_cast<CVek21Protocol*>(session.logger.GetProtocol());
    ASSERT_NE(protocol, nullptr);
    protocol->SetTelemetryMode(1);
    ASSERT_EQ(protocol->StartDownload(nullptr, nullptr), 1);
    EXPECT_EQ(session.logger.Abort(), 1);
    EXPECT_EQ(g_bluetoothWaitsCancelled, 2);
    EXPECT_EQ(protocol->IsTelemetryThreadRunning(), 0);
    EXPECT_EQ(CVek21Protocol::m_bStaticCancelOperation.load(), 1);
    SetBluetoothCancelWait(nullptr);
}

TEST(LoggerDetails, DetailsFillCapabilitiesResetParametersAndState)
{
    CLoggerSession session("vek21-16");
    // The result is the volatile state's read, which the 21-series status
    // reads bring.
    session.logger.ReadLoggerDetails(CString());
    CLoggerAttributes* attributes = session.logger.GetCapabilities()->GetAttributes();
    EXPECT_EQ(attributes->GetLoggerType(), 16);
    EXPECT_EQ(attributes->GetIdentityString(0), CString("123456"));
    EXPECT_EQ(attributes->GetProbeCount(), 8);
    EXPECT_EQ(attributes->GetRecordedRunCount(), 3);
    EXPECT_EQ(session.logger.GetResetParameters()->GetProbeProfile()->GetProbeCount(), 8);
    EXPECT_EQ(session.logger.GetResetParameters()->GetSampleProfile()->GetCount(), 3);
    EXPECT_EQ(session.logger.GetResetParameters()->GetTriggerProfile()->GetCount(), 1);
    EXPECT_EQ(session.logger.GetProtocolType(), kProtocolVek21);
}

TEST(LoggerDetails, ACancelAfterTheCapabilitiesLeavesTheResetParameters)
{
    CLoggerSession session("vek21-16");
    CProbeProfile marker;
    marker.AddProbe(CProbe());
    session.logger.GetResetParameters()->SetProbeProfile(marker);
    // The summary header ('A') is the last thing the capabilities read.
    CSessionTransport::s_onSend = [&](const std::string& bytes) {
        if (bytes.find("EVDAR006A00000") != std::string::npos)
            session.logger.SetCancel(1);
    };

    EXPECT_EQ(session.logger.ReadLoggerDetails(CString()), 0);

    EXPECT_EQ(session.logger.GetCapabilities()->GetAttributes()->GetLoggerType(), 16);
    EXPECT_EQ(session.logger.GetResetParameters()->GetProbeProfile()->GetProbeCount(), 1);
    EXPECT_EQ(session.logger.GetProtocol(), nullptr);
}

TEST(LoggerDetails, DetailsWhosePartsCannotBeReadAreAFailure)
{
    // The logger answers everything but its details.
    CSessionTransport::s_setup = [](loggersim::LoggerSimulator& logger) {
        logger.SetFaults("LDET", loggersim::CommandFaults{1000, 0, 0, 0, false});
    };
    CLoggerSession session("vek21-16");
    std::vector<long> codes;
    RecordErrors(session, codes);

    EXPECT_EQ(session.logger.ReadLoggerDetails(CString()), 0);

    EXPECT_FALSE(codes.empty());
}

TEST(LoggerReset, AResetProgramsTheLoggerAndKeepsTheLinkOnlyForTelemetry)
{
    for (const int mode : {0, 2}) {
        SCOPED_TRACE(mode);
        CLoggerSession session("vek21-16");
        *session.logger.GetResetParameters() = OneRunParameters(mode);

        ASSERT_EQ(session.logger.Reset(CString("run"), 0, CString()), 1);

        EXPECT_EQ(Only(session.CommandLog(), {"EVCL A", "EVDA W", "MODE W", "CLOC W", "STRT W"}),
                  (std::vector<std::string>{"EVCL A", "EVDA W", "MODE W", "CLOC W", "STRT W"}));
        const auto written = session.WrittenHeaders();
        ASSERT_EQ(written.size(), 1u);
        EXPECT_EQ(written[0].size(), 147u);
        EXPECT_EQ(written[0].substr(0, 6), "000000");
        EXPECT_EQ(static_cast<unsigned char>(written[0][6]), 0x01);  // start button
        EXPECT_EQ(static_cast<unsigned char>(written[0][19]), 10);   // 1 s on channel 1
        EXPECT_EQ(session.logger.IsConnected(), mode != 0 ? 1 : 0);
        EXPECT_EQ(session.logger.GetConnectMode(), mode);
    }
}

// A logger simulated offline: an unknown type has no protocol; a known one
// answers every call without traffic.
TEST(LoggerOffline, AnUnknownTypeMakesNoProtocolAndAKnownOneNoTraffic)
{
    CLoggerSession session("vek21-16");
    std::vector<long> codes;
    RecordErrors(session, codes);
    ASSERT_EQ(session.logger.SetOfflineLoggerType(1, kOfflineDefaultLoggerType), 1);
    EXPECT_EQ(session.logger.GetOperatingMode(), 4);
    EXPECT_EQ(session.logger.ReadLoggerDetails(CString()), 0);
    EXPECT_EQ(session.logger.GetProtocol(), nullptr);
    EXPECT_EQ(session.logger.GetCommsLayer()->ReadCapabilities(session.logger.GetCapabilities()), 0);
    EXPECT_EQ(codes, (std::vector<long>{Composed(0x87120069)}));

    ASSERT_EQ(session.logger.SetOfflineLoggerType(1, 16), 1);
    EXPECT_EQ(session.logger.ReadLoggerDetails(CString()), 1);
    ASSERT_NE(session.logger.GetProtocol(), nullptr);
    EXPECT_EQ(session.logger.GetProtocolType(), kProtocolVek21);
    EXPECT_TRUE(session.Transport()->Writes().empty());
    EXPECT_EQ(session.logger.GetCapabilities()->GetProbeProfile()->GetProbeCount(), 12);

    // The simulated logger is read, programmed to send as it records and
    // followed without a device: each call succeeds and sends nothing, and
    // a read of its live data is a short wait that brings nothing.
    CVolatile state;
    EXPECT_EQ(session.logger.ReadStatus(session.logger.GetCapabilities(), &state, 0, 0, CString()), 1);
    session.logger.GetResetParameters()->GetSampleProfile()->SetSamplingMode(1);
    EXPECT_EQ(session.logger.Reset(CString("run"), 0, CString()), 1);
    EXPECT_EQ(session.logger.GetConnectMode(), 1);
    const auto before = std::chrono::steady_clock::now();
    int status = -1;
    EXPECT_EQ(session.logger.GetCommsLayer()->ReceiveData(&status), 0);
    EXPECT_EQ(status, 0);
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(1000));
    EXPECT_TRUE(session.Transport()->Writes().empty());
    EXPECT_EQ(codes, (std::vector<long>{Composed(0x87120069)})) << "no error beside the unknown type's";
}

TEST(LoggerMonitors, UnsetReadingsBecomeDataErrorsInChannelOrder)
{
    CLoggerSession session("vek21-16");
    std::vector<std::pair<double, int>> errors;
    session.Hook<SLoggerDataErrorEvent>("error", [&](const SLoggerDataErrorEvent& e) {
        CDataError* error = e.error;
        errors.emplace_back(error->GetValue(), error->GetChannel(0));
    });
    CLoggerDataPacket packet;
    packet.m_Readings.SetPacketKind(CPacketData::kindTelemetry);
    for (const double value : {21.5, 9e15, -9e15, 30.0, 8.9999999999999e15, 8.99e15})
        packet.m_Readings.AddReading(value);

    session.logger.GetCommsLayer()->GetDataMonitor()->ReportPacket(&packet, 1);

    EXPECT_EQ(errors, (std::vector<std::pair<double, int>>{{9e15, 1}, {-9e15, 2}, {8.9999999999999e15, 4}}));
    // Other kinds carry nothing to check.
    packet.m_Readings.SetPacketKind(CPacketData::kindFiller);
    session.logger.GetCommsLayer()->GetDataMonitor()->CheckReadings(&packet);
    EXPECT_EQ(errors.size(), 3u);
}

TEST(LoggerMonitors, ATelemetryPacketOfAllChannelsIsHandedOnAsSeveralProbes)
{
    // A live run reads a one-probe packet as readings of one channel: the
    // samples of all channels a telemetry packet carries must say so, or
    // every reading lands in the first probe.
    _SParallelDataMask oneSample;
    oneSample.SetProbe(0, 0);
    oneSample.SetProbe(2, 1);
    oneSample.SetProbe(33, 2);
    struct Case {
        const char* name;
        int kind;
        std::uint32_t scope;
        int samples;  // parallel entries in the header (each like oneSample)
        int format;
        std::vector<unsigned long long> masks;
    };
    const Case cases[] = {
        {"telemetry of all channels", CPacketData::kindTelemetry, 1, 0, CPacketData::formatSeveralProbes, {}},
        {"filler without samples: all readings", CPacketData::kindFiller, 1, 0, CPacketData::formatSeveralProbes,
         {0x7}},
        {"filler of one sample: its channels", CPacketData::kindFiller, 1, 1, CPacketData::formatSeveralProbes,
         {(1ULL << 33) | 0x5}},
        {"two samples stay as they are", CPacketData::kindFiller, 1, 2, CPacketData::formatOneProbe, {}},
        {"readings of one channel", CPacketData::kindTelemetry, 0, 0, CPacketData::formatOneProbe, {}},
        {"a data block", CPacketData::kindDataBlock, 1, 1, CPacketData::formatOneProbe, {}},
    };
    CLoggerSession session("vek21-16");
    for (const Case& c : cases) {
        CLoggerDataPacket packet;
        packet.m_Readings.SetPacketKind(c.kind);
        for (const double value : {21.5, 22.5, 23.5})
            packet.m_Readings.AddReading(value);
        packet.m_Header.SetScope(c.scope);
        packet.m_Header.m_ParallelData.assign(static_cast<std::size_t>(c.samples), oneSample);
        session.logger.GetCommsLayer()->GetDataMonitor()->ReportPacket(&packet, 1);
        EXPECT_EQ(packet.m_Readings.GetFormat(), c.format) << c.name;
        EXPECT_EQ(packet.m_Readings.GetChannelMasks(), c.masks) << c.name;
        // A packet handed on again (a filler stands for each missed packet)
        // keeps one mask.
        packet.DescribeTelemetryLayout();
        EXPECT_EQ(packet.m_Readings.GetChannelMasks(), c.masks) << c.name;
    }
}

TEST(LoggerMonitors, TheChannelMonitorStartsOverOnANewChannel)
{
    CLoggerSession session("vek21-16");
    CChannelMonitor monitor(&session.logger);
    const auto check = [&](int channel, long long time) {
        CLoggerDataPacket packet;
        packet.m_Header.SetProbe(static_cast<std::uint32_t>(channel));
        packet.m_Header.SetTime(CMilliseconds(time));
        return monitor.Check(&packet);
    };
    EXPECT_EQ(check(0, 0), 0);
    EXPECT_EQ(check(0, 1000), 1);  // interval 1000 now
    EXPECT_EQ(check(0, 2000), 0);
    EXPECT_EQ(check(3, 5000), 0);  // a new channel: no change reported
    EXPECT_EQ(check(3, 5500), 1);

    // Reported (for loggers other than the 21-series) as the channel's new
    // interval from the packet on.
    std::vector<std::string> changes;
    session.Hook<SLoggerChannelChangeEvent>("change", [&](const SLoggerChannelChangeEvent& e) {
        const auto* information = static_cast<CChannelChangeInformation*>(e.information);
        CIntervalChange change;
        for (int i = 0; i < information->GetChangeCount() && information->GetChange(i, change); ++i)
            changes.push_back(std::to_string(change.GetChannel()) + "/" +
                              std::to_string(change.GetInterval().GetMilliseconds()) + "/" +
                              std::to_string(change.GetStartTime().GetMilliseconds()));
    });
    CChannelMonitor reporting(&session.logger);
    for (const long long time : {0LL, 1000LL, 2000LL, 2500LL}) {
        CLoggerDataPacket packet;
        packet.m_Header.SetProbe(2);
        packet.m_Header.SetTime(CMilliseconds(time));
        reporting.ReportPacket(&packet);
    }
    EXPECT_EQ(changes, (std::vector<std::string>{"2/1000/2000", "2/500/2500"}));
}

TEST(LoggerMonitors, ATelemetryStatusRaisesOnlyWhatItCarries)
{
    struct Case {
        int code;
        int level;
        double temperature;
        double limit;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {21, 50, 20.0, 0.0, {"telemetry"}},
        {21, 100, 20.0, 0.0, {"level", "temperatures", "telemetry"}},
        {5, 10, 20.0, 0.0, {"code", "temperatures", "telemetry"}},
        {2, 10, 90.0, 80.0, {"code", "alarm", "temperatures", "telemetry"}},
    };
    for (const Case& c : cases) {
        CLoggerSession session("vek21-16");
        std::vector<int> alarms;
        session.Hook<SLoggerStatusCodeEvent>("code");
        session.Hook<SLoggerStatusLevelEvent>("level");
        session.Hook<SLoggerTemperaturesEvent>("temperatures");
        session.Hook<SLoggerTelemetryStatusEvent>("telemetry");
        session.Hook<SLoggerAlarmEvent>("alarm", [&](const SLoggerAlarmEvent& e) { alarms.push_back(e.code); });
        CTelemetryStatus status;
        status.SetLoggerStatus(c.code);
        status.SetMemoryUsed(c.level);
        status.SetInternalTemperature(CDegreesC(c.temperature, kUnitCelsius));
        if (c.limit != 0.0)
            status.SetTemperatureLimit(CDegreesC(c.limit, kUnitCelsius));
        session.logger.GetCommsLayer()->GetStatusMonitor()->ReportTelemetryStatus(&status, nullptr);
        EXPECT_EQ(session.events, c.events) << c.code << " " << c.level;
        if (!alarms.empty()) {
            EXPECT_EQ(alarms, std::vector<int>{1});
        }
    }
}

TEST(LoggerHooks, ReplacingAHookFreesTheOldOneAndNoProtocolIsType3)
{
    CLoggerSession session("vek21-16");
    session.Hook<SLoggerStatusLevelEvent>("first");
    session.Hook<SLoggerStatusLevelEvent>("second");
    session.logger.ReportStatusLevel();
    EXPECT_EQ(session.events, std::vector<std::string>{"second"});
    EXPECT_EQ(session.logger.GetProtocolType(), kProtocolNone);
    EXPECT_EQ(CLogger::GetInterfaceVersion(), CString(" 1.04"));
}

TEST(LoggerConnect, ReusingTheLinkNeedsNoTrafficAndAHeldProtocolIsKept)
{
    CLoggerSession session("vek21-16");
    CCommsLayer* layer = session.logger.GetCommsLayer();
    EXPECT_EQ(layer->Connect(1, 0, nullptr), 1);
    EXPECT_EQ(session.logger.GetProtocol(), nullptr);
    ASSERT_EQ(layer->Connect(0, 0, nullptr), 1);
    CProtocol* held = session.logger.GetProtocol();
    const size_t sent = session.Transport()->Writes().size();
    held->GetTransport(0)->Disconnect();  // a protocol held but not connected is still kept
    EXPECT_EQ(layer->Connect(0, 0, nullptr), 1);
    EXPECT_EQ(session.logger.GetProtocol(), held);
    EXPECT_EQ(session.Transport()->Writes().size(), sent);
}

TEST(LoggerRadio, PassThroughsNeedAProtocolAndReachItsOperations)
{
    CLoggerSession session("vek21-16");
    CLogger& logger = session.logger;
    int value = 7;
    BYTE byte = 7;
    std::vector<CRadioReceiver> receivers;
    // Without a protocol nothing is asked.
    EXPECT_EQ(logger.GetReceivers(&receivers, 1, 0, 0), 0);
    EXPECT_EQ(logger.GetAverageSignalStrength(&value, nullptr), 0);
    EXPECT_EQ(logger.GetRax21Status(&value, &byte), 0);
    EXPECT_EQ(logger.SetRax21Interval(1, 2), nullptr);
    EXPECT_EQ(logger.SetReceiverConfiguration(5, 1, 3, nullptr), 0);

    ASSERT_EQ(logger.IsLoggerPresent(), 1);
    session.Transport()->Logger().SetAnswer("RXCF", "0000");
    EXPECT_EQ(logger.SetReceiverConfiguration(5, 1, 3, nullptr), 1);
    std::vector<std::string> sent;
    for (const loggersim::ReceivedCommand& command : session.Transport()->Logger().Commands())
        if (command.name == "RXCF")
            sent.push_back(command.access + command.data);
    EXPECT_EQ(sent, (std::vector<std::string>{std::string("W\x03\x05\x01")}));
    EXPECT_EQ(value, 7);
}

// The facade's signal-strength request asks each listed receiver by its
// number and keeps each answer in that receiver's entry.
TEST(LoggerRadio, SignalStrengthsAreAskedOfEachListedReceiver)
{
    CLoggerSession session("vek21-16");
    CLogger& logger = session.logger;
    std::vector<CRadioReceiver> receivers(2);
    receivers[0].m_byIndex = 1;
    receivers[1].m_byIndex = 3;
    EXPECT_EQ(logger.GetReceiverSignalStrengths(&receivers), 0);

    ASSERT_EQ(logger.IsLoggerPresent(), 1);
    session.Transport()->Logger().SetAnswer("RXSS", std::string("\x01\x2A", 2));
    EXPECT_EQ(logger.GetReceiverSignalStrengths(&receivers), 1);
    EXPECT_EQ(receivers[0].m_byRssi, 0x2A);
    EXPECT_EQ(receivers[1].m_byRssi, 0x2A);
    std::vector<std::string> sent;
    for (const loggersim::ReceivedCommand& command : session.Transport()->Logger().Commands())
        if (command.name == "RXSS")
            sent.push_back(command.access + command.data);
    EXPECT_EQ(sent, (std::vector<std::string>{std::string("R\x01"), std::string("R\x03")}));

    // An answer of another length is no signal strength: the entry keeps its value.
    session.Transport()->Logger().SetAnswer("RXSS", std::string("\x01\x10\x10", 3));
    receivers.resize(1);
    EXPECT_EQ(logger.GetReceiverSignalStrengths(&receivers), 0);
    EXPECT_EQ(receivers[0].m_byRssi, 0x2A);
}

TEST(LoggerRadio, ProbingForTelemetryGivesTheKindHeard)
{
    CLoggerSession session("vek21-16");
    int kind = 0;
    session.logger.SetTransportType(kTransportUsb);
    EXPECT_EQ(session.logger.ProbeTelemetryKind(&kind), 1);
    EXPECT_EQ(kind, kProtocolVek21);
    // An aborting supervisor does not listen.
    session.logger.GetCommsLayer()->GetSupervisor()->SetAbortFlag(1);
    kind = 0;
    EXPECT_EQ(session.logger.ProbeTelemetryKind(&kind), 0);
    EXPECT_EQ(kind, kProtocolNone);
}

TEST(LoggerStartTime, TheTriggerTimeOfTheRunBecomesTheStartTimeAfter1980)
{
    struct Case {
        COleDateTime trigger;
        bool withOffset;
        COleDateTime expected;
    };
    const COleDateTime before(2020, 1, 1, 0, 0, 0);
    const COleDateTime record(2026, 5, 1, 8, 0, 0);
    const Case cases[] = {
        {COleDateTime(2026, 3, 1, 10, 0, 0), false, COleDateTime(2026, 3, 1, 10, 0, 0)},
        {COleDateTime(2026, 3, 1, 10, 0, 0), true, COleDateTime(2026, 3, 1, 10, 1, 30)},
        {COleDateTime(1980, 1, 1, 0, 0, 0), true, before},
    };
    for (const Case& c : cases) {
        CLoggerSession session("vek21-16");
        session.logger.SetStartTime(before);
        CTriggerQuantity quantity;
        quantity.SetTriggerTime(c.trigger);
        CTriggerDefinitions definitions;
        definitions.AddTriggerQuantity(quantity);
        CTriggerProfile profile;
        profile.AddTriggerDefinitions(definitions);
        const CMilliseconds offset(90000);
        session.logger.ComputeStartTime(&profile, &record, c.withOffset ? &offset : nullptr);
        EXPECT_NEAR(static_cast<double>(session.logger.GetStartTime()), static_cast<double>(c.expected), 1e-8);
    }
    // Without a trigger profile the record is taken.
    CLoggerSession session("vek21-16");
    session.logger.ComputeStartTime(nullptr, &record, nullptr);
    EXPECT_EQ(session.logger.GetStartTime(), record);
}

}  // namespace logger_test

namespace logger_test {

// The simulator's scripted telemetry: a trace rising past a limit from a
// sequence number on, a sequence number never sent and one sent twice.
TEST(LoggerTelemetry, TheSimulatorScriptsARisingTraceADroppedAndARepeatedPacket)
{
    loggersim::TelemetrySettings settings;
    settings.kind = 'T';
    settings.riseFrom = 3;
    settings.riseTenths = 50;
    settings.dropSequence = 3;
    settings.repeatSequence = 5;
    loggersim::Vek21TelemetryStream stream;
    stream.Configure(settings);
    loggersim::Vek21TelemetryStream plain;
    plain.Configure(loggersim::TelemetrySettings());
    stream.Start();
    std::vector<std::string> sent;
    for (int tick = 0; tick < 6; ++tick)
        for (const std::string& frame : stream.NextTick())
            sent.push_back(frame);
    const std::vector<std::string> expected{stream.FrameAt(1), stream.FrameAt(2), stream.FrameAt(4),
                                            stream.FrameAt(5), stream.FrameAt(5), stream.FrameAt(6)};
    EXPECT_EQ(sent, expected);
    EXPECT_EQ(stream.FrameAt(2), plain.FrameAt(2)) << "before the rise the fixed pattern";
    EXPECT_NE(stream.FrameAt(4), plain.FrameAt(4));
}

}  // namespace logger_test

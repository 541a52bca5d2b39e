// 21-series live telemetry against the in-process simulator: the frames it
// streams go into the transport's ring, one tick of the telemetry thread
// queues them, each read processes one. The frames are built by the
// simulator's own builder, check value and escaping.
#include "kalvix/comms/telemetry/logger_data_packet.h"
#include "kalvix/comms/protocol/packet_checks.h"
#include "kalvix/comms/telemetry/radio_receiver.h"
#include "kalvix/comms/transport/ring_buffer.h"
#include "kalvix/comms/tests/support/vek21_session.h"
#include "kalvix/logger/packet_data.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace vek21_telemetry_test {

constexpr double kNotAvailable = 8999999999999994.0;

// A telemetry frame of the given data bytes with a correct check value
// (the simulator's), escaped for the wire.
std::string RawTelemetryFrame(const std::string& data)
{
    std::string checked(1, static_cast<char>(data.size()));
    checked += data;
    const std::uint16_t check = loggersim::FrameCheck(reinterpret_cast<const std::uint8_t*>(checked.data()), checked.size());
    checked += static_cast<char>(check & 0xFF);
    checked += static_cast<char>(check >> 8);
    return "[T" + loggersim::EscapeBytes(checked) + "]]";
}

class Vek21LiveTelemetry : public Vek21Session
{
protected:
    void SetUp() override
    {
        Vek21Session::SetUp();
        protocol->SetTelemetryMode(1);
        protocol->BuildTelemetryQueue();
    }
    void Configure(const loggersim::TelemetrySettings& settings) { Logger().Telemetry().Configure(settings); }
    // Frames as the logger sends them, taken in by one tick of the thread.
    void Stream(const std::vector<std::string>& frames)
    {
        for (const std::string& frame : frames)
            transport->Deliver(frame);
        protocol->LookForTelemetryData();
    }
    // One read: its result, readings and status.
    struct SRead {
        int result = 0;
        int status = 0;
        std::vector<double> readings;
        CLoggerDataPacket packet;
    };
    SRead Read()
    {
        SRead read;
        std::uint16_t transmitter = 0;
        read.result = protocol->ReadTelemetryPacket(&read.status, &transmitter, &read.packet);
        read.readings = Vek21Readings(read.packet.m_Readings);
        return read;
    }
    CTelemetryStatus* FirstStatus() { return protocol->GetTelemetryStatusAt(0); }
    // A fresh session whose logger sends frames of the kind with these
    // sequence numbers.
    void StreamAfresh(char kind, const std::vector<long>& sequences)
    {
        TearDown();
        SetUp();
        loggersim::TelemetrySettings settings;
        settings.kind = kind;
        Configure(settings);
        std::vector<std::string> frames;
        for (const long sequence : sequences)
            frames.push_back(Logger().Telemetry().FrameAt(sequence));
        Stream(frames);
    }
};

// ---- the intake

TEST_F(Vek21LiveTelemetry, TheIntakeQueuesWhatFitsAnEntryAndDropsTheRest)
{
    const std::string letters(200, 'a');
    struct SCase {
        const char* name;
        std::string frame;
        int queued;
        int radioSeen;
    } cases[] = {
        {"a 190-byte 'T' frame", "[T" + letters.substr(0, 186) + "]]", 0, 0},
        {"a 180-byte 'T' frame", "[T" + letters.substr(0, 176) + "]]", 1, 0},
        {"a 44-byte 'Y' frame", "[Y" + letters.substr(0, 40) + "]]", 0, 0},
        {"a 45-byte 'Y' frame", "[Y" + letters.substr(0, 41) + "]]", 1, 1},
        {"a 190-byte 'Y' frame", "[Y" + letters.substr(0, 186) + "]]", 0, 0},
        {"an unknown kind", "[Q" + letters.substr(0, 20) + "]]", 0, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Stream({c.frame});
        EXPECT_EQ(protocol->GetTelemetryQueueCount(), c.queued);
        EXPECT_EQ(protocol->GetSessionState(), c.radioSeen);
        if (c.queued == 1) {
            const SVek21TelemetryQueueEntry* entry = protocol->PeekTelemetryQueue();
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(entry->frame), static_cast<size_t>(entry->length)),
                      c.frame);
        }
    }
}

TEST_F(Vek21LiveTelemetry, OneTickQueuesEveryCompleteFrameInOrderAndServesTheTransportsInTurn)
{
    Configure({});
    const loggersim::Vek21TelemetryStream& stream = Logger().Telemetry();
    Stream({stream.FrameAt(1), stream.FrameAt(2), stream.FrameAt(3) + "[T\x05"});
    ASSERT_EQ(protocol->GetTelemetryQueueCount(), 3);
    for (long sequence = 1; sequence <= 3; ++sequence) {
        const SVek21TelemetryQueueEntry* entry = protocol->PeekTelemetryQueue();
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(entry->frame), static_cast<size_t>(entry->length)),
                  stream.FrameAt(sequence));
        protocol->RemoveFromTelemetryQueue();
    }
    // The unfinished frame stays for the next tick.
    EXPECT_EQ(transport->GetBytesAvailable(), 3);
    // With one transport every tick serves transport 0.
    EXPECT_EQ(protocol->GetCurrentTransportIndex(), 0);
}

TEST_F(Vek21LiveTelemetry, GarbageBeyond540BytesIsPurgedUpToTheNextFrameStart)
{
    struct SCase {
        const char* name;
        std::string bytes;
        int left;
    } cases[] = {
        {"600 bytes without a start", std::string(600, 'g'), 0},
        {"600 bytes from a start without an end", "[" + std::string(300, 'g') + "[" + std::string(298, 'h'), 299},
        {"500 bytes from a start wait for more", "[" + std::string(499, 'g'), 500},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Stream({c.bytes});
        EXPECT_EQ(protocol->GetTelemetryQueueCount(), 0);
        EXPECT_EQ(transport->GetBytesAvailable(), c.left);
    }
}

// ---- reading frames

TEST_F(Vek21LiveTelemetry, ADuplicateIsSkippedAndAGapIsFilledWithNotAvailableSamples)
{
    Configure({});
    const loggersim::Vek21TelemetryStream& stream = Logger().Telemetry();
    Stream({stream.FrameAt(10), stream.FrameAt(10), stream.FrameAt(13), stream.FrameAt(9)});

    const SRead first = Read();
    EXPECT_EQ(first.result, 1);
    ASSERT_EQ(first.readings.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(first.readings[i], 20.0 + static_cast<double>(i) + 1.0, 1e-9);  // 10 / 10
    EXPECT_EQ(FirstStatus()->GetPacketOrigin(), CTelemetryStatus::kOriginReceived);
    const SRead repeat = Read();
    EXPECT_EQ(repeat.result, 0);
    EXPECT_TRUE(repeat.readings.empty());
    EXPECT_EQ(FirstStatus()->GetPacketState(), CTelemetryStatus::kPacketGood);
    EXPECT_EQ(FirstStatus()->GetPacketOrigin(), CTelemetryStatus::kOriginRepeated);

    const SRead after = Read();
    EXPECT_EQ(after.result, 1);
    EXPECT_EQ(FirstStatus()->GetPacketOrigin(), CTelemetryStatus::kOriginReceived);
    EXPECT_EQ(protocol->GetMissedTelemetryPackets(), 2);
    EXPECT_EQ(protocol->GetNextTelemetrySequence(), 11);
    EXPECT_EQ(FirstStatus()->GetMissedPackets(), 2);
    EXPECT_EQ(FirstStatus()->GetReceivedPackets(), 2);

    CLoggerDataPacket filler;
    EXPECT_EQ(protocol->GetNumberOfMissedTelemetryPackets(&filler.m_Readings, &filler.m_Header), 1);
    EXPECT_EQ(filler.m_Readings.GetPacketKind(), 3);
    EXPECT_EQ(Vek21Readings(filler.m_Readings), std::vector<double>(8, kNotAvailable));
    ASSERT_EQ(filler.m_Header.m_ParallelData.size(), 2u);
    EXPECT_EQ(filler.m_Header.GetParallelProbeReading(1, 3), 7);
    EXPECT_EQ(protocol->GetNextTelemetrySequence(), 13);
    // Taken once: nothing more to fill.
    CLoggerDataPacket none;
    EXPECT_EQ(protocol->GetNumberOfMissedTelemetryPackets(&none.m_Readings, &none.m_Header), 0);

    // An older frame than the highest seen is refused as out of sequence.
    const SRead old = Read();
    EXPECT_EQ(old.result, 0);
    EXPECT_EQ(FirstStatus()->GetPacketState(), CTelemetryStatus::kPacketSequenceInvalid);
    EXPECT_EQ(FirstStatus()->GetMessage(), "Sequence invalid.");
}

TEST_F(Vek21LiveTelemetry, AChangedIntervalStartsANewEventNumberedOneAbove)
{
    loggersim::TelemetrySettings settings;
    settings.event = 2;
    Configure(settings);
    Stream({Logger().Telemetry().FrameAt(1)});
    settings.intervalCode = 5;
    Configure(settings);
    Stream({Logger().Telemetry().FrameAt(2)});

    EXPECT_EQ(Read().result, 1);
    EXPECT_EQ(FirstStatus()->Track().currentEvent, 2);
    EXPECT_EQ(Read().result, 1);
    EXPECT_EQ(FirstStatus()->Track().currentEvent, 3);
    EXPECT_EQ(FirstStatus()->Track().lastIntervalCode, 5);
}

TEST_F(Vek21LiveTelemetry, AForeignProbeMaskIsAChecksumFailureExceptForTypes23_24And26)
{
    for (const int type : {16, 22, 23, 24, 26}) {
        SCOPED_TRACE(type);
        TearDown();
        SetUp();
        loggersim::TelemetrySettings settings;
        settings.loggerType = type;
        Configure(settings);
        const loggersim::Vek21TelemetryStream& stream = Logger().Telemetry();
        Stream({stream.FrameAt(1), stream.Frame(2, 0, {2300, 2310, 2320})});
        EXPECT_EQ(Read().result, 1);
        const SRead second = Read();
        const bool anyMask = type == 23 || type == 24 || type == 26;
        EXPECT_EQ(second.result, anyMask ? 1 : 0);
        EXPECT_EQ(second.readings.size(), anyMask ? 3u : 0u);
        EXPECT_EQ(FirstStatus()->GetPacketState(),
                  anyMask ? CTelemetryStatus::kPacketGood : CTelemetryStatus::kPacketCheckFailed);
        if (!anyMask) {
            EXPECT_EQ(FirstStatus()->GetMessage(), "Checksum invalid.");
        }
    }
}

TEST_F(Vek21LiveTelemetry, AFrameTooShortForItsHeaderGivesNoSampleAndNoReadBeyondIt)
{
    // Valid check value, but 20 data bytes: the header needs 33.
    Stream({RawTelemetryFrame(std::string(20, '\x01'))});
    const SRead read = Read();
    EXPECT_EQ(read.result, 0);
    EXPECT_TRUE(read.readings.empty());
    EXPECT_EQ(FirstStatus()->GetPacketState(), CTelemetryStatus::kPacketCheckFailed);
}

TEST_F(Vek21LiveTelemetry, ReducedAndLongFramesGiveTheSameSamples)
{
    for (const char kind : {'t', 'L'}) {
        SCOPED_TRACE(kind);
        StreamAfresh(kind, {4, 5});
        const SRead first = Read();
        const SRead second = Read();
        EXPECT_EQ(first.result, 1);
        EXPECT_EQ(second.result, 1);
        ASSERT_EQ(second.readings.size(), 4u);
        EXPECT_NEAR(second.readings[3], 23.5, 1e-9);
        // A long frame names its transmitter, which claims the first status.
        EXPECT_EQ(FirstStatus()->GetTransmitter(), kind == 'L' ? 1234 : 0);
    }
}

// The header of a packet from a named transmitter says how far its sequence
// moved on (the auto-save file's offset column); a frame naming none says 0.
TEST_F(Vek21LiveTelemetry, APacketHeaderCarriesTheSequenceStepOfItsTransmitter)
{
    for (const char kind : {'L', 't'}) {
        SCOPED_TRACE(kind);
        StreamAfresh(kind, {10, 13});
        std::vector<long> steps;
        for (int i = 0; i < 2; ++i) {
            ASSERT_EQ(Read().result, 1);
            CPacketHeader header;
            ASSERT_EQ(protocol->GetPacketHeader(&header, 0), 1);
            EXPECT_EQ(header.m_nLoggerNumber != 0, kind == 'L');
            steps.push_back(header.m_lSequenceStep);
        }
        EXPECT_EQ(steps[1], kind == 'L' ? 3 : 0);
    }
}

TEST_F(Vek21LiveTelemetry, RadioFramesInInterleavedPiecesGiveEachFrameOnceForItsTransmitter)
{
    loggersim::TelemetrySettings settings;
    settings.kind = 'Y';
    settings.interleave = 2;
    settings.serial = 0x00020321;
    Configure(settings);
    Logger().Telemetry().Start();
    Stream(Logger().Telemetry().NextTick());
    ASSERT_EQ(protocol->GetSessionState(), 1);
    std::vector<std::vector<double>> samples;
    std::vector<int> flags;
    while (!protocol->IsTelemetryQueueEmpty()) {
        const SRead read = Read();
        if (read.result == 1)
            samples.push_back(read.readings);
        flags.push_back(FirstStatus()->GetDisplayFlags());
    }
    ASSERT_EQ(samples.size(), 2u);
    // The first frame's radio byte is a change: that status shows readings
    // only (flags 1); the frames after it, on the same byte, show all (3).
    ASSERT_GE(flags.size(), 2u);
    EXPECT_EQ(flags.front(), 1);
    EXPECT_EQ(flags.back(), 3);
    EXPECT_NEAR(samples[0][0], 20.1, 1e-9);
    EXPECT_NEAR(samples[1][0], 20.2, 1e-9);
    ASSERT_EQ(protocol->GetTelemetryStatusCount(), 1);
    EXPECT_EQ(FirstStatus()->GetTransmitter(), 0x0321);
    EXPECT_EQ(FirstStatus()->GetStartTime().GetMilliseconds(), static_cast<long long>(GetTickCount()));
    EXPECT_EQ(protocol->GetCurrentTransmitter(), 0x0321);
    // The first radio frame's radio byte is a change: the status keeps it.
    EXPECT_NE(FirstStatus()->GetLastRpc(), 257);
}

// Two loggers through one receiver: each tick brings the first logger's
// frame, then the second's, each transmitter with sequence numbers of its
// own, and every packet read names its transmitter.
TEST_F(Vek21LiveTelemetry, TwoTransmittersThroughOneReceiverEachGiveTheirOwnFramesInTurn)
{
    loggersim::TelemetrySettings settings;
    settings.kind = 'Y';
    settings.serial = 0x0321;
    settings.secondSerial = 0x0456;
    Configure(settings);
    Logger().Telemetry().Start();
    std::vector<std::pair<std::uint16_t, double>> packets;
    for (int tick = 0; tick < 2; ++tick) {
        Stream(Logger().Telemetry().NextTick());
        while (!protocol->IsTelemetryQueueEmpty()) {
            int status = 0;
            std::uint16_t transmitter = 0;
            CLoggerDataPacket packet;
            if (protocol->ReadTelemetryPacket(&status, &transmitter, &packet) == 1)
                packets.emplace_back(transmitter, Vek21Readings(packet.m_Readings).at(0));
        }
    }
    using SPackets = std::vector<std::pair<std::uint16_t, double>>;
    const SPackets expected{{0x0321, 20.1}, {0x0456, 20.1}, {0x0321, 20.2}, {0x0456, 20.2}};
    ASSERT_EQ(packets.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(packets[i].first, expected[i].first) << i;
        EXPECT_NEAR(packets[i].second, expected[i].second, 1e-9) << i;
    }
    EXPECT_EQ(protocol->GetTelemetryStatusCount(), 2);
}

TEST_F(Vek21LiveTelemetry, ADamagedRadioFrameCountsAsABadRadioFrame)
{
    loggersim::TelemetrySettings settings;
    settings.kind = 'Y';
    Configure(settings);
    std::string wire = Logger().Telemetry().RadioFrames(Logger().Telemetry().FrameAt(1), 1).front();
    for (size_t i = 20; i + 3 < wire.size(); ++i) {
        if (wire[i] != '\x1B' && wire[i - 1] != '\x1B' && wire[i] != 'a') {
            wire[i] = 'a';  // the byte sum no longer holds
            break;
        }
    }
    Stream({wire});
    const SRead read = Read();
    EXPECT_EQ(read.result, 0);
    EXPECT_EQ(FirstStatus()->GetBadRadioFrames(), 1);
    EXPECT_EQ(FirstStatus()->GetPacketState(), CTelemetryStatus::kPacketRadioFailed);
}

TEST_F(Vek21LiveTelemetry, AnIdentificationFrameIsValidatedInPlaceOfTheQueue)
{
    loggersim::TelemetrySettings settings;
    settings.kind = 't';
    Configure(settings);
    const std::string reduced = Logger().Telemetry().FrameAt(3);
    Stream({Logger().Telemetry().FrameAt(4)});
    protocol->SetIdentificationFrame(reinterpret_cast<const unsigned char*>(reduced.data()),
                                     static_cast<int>(reduced.size()));
    const SRead first = Read();
    EXPECT_EQ(first.result, 0);
    EXPECT_TRUE(first.readings.empty());
    EXPECT_EQ(protocol->GetTelemetryQueueCount(), 1);
    // Made long: its four channels are known.
    int channels = 0;
    EXPECT_EQ(protocol->GetTelemetryChannelMask(0, &channels), 0xFu);
    EXPECT_EQ(channels, 4);
    EXPECT_EQ(Read().result, 1);
}

TEST_F(Vek21LiveTelemetry, AStopFrameOrACancelEndsTheTelemetryData)
{
    Configure({});
    Stream({Logger().Telemetry().FrameAt(1), Logger().Telemetry().FrameAt(2, 0x8001)});
    int finished = 0;
    int count = 0;
    CPacketData data;
    EXPECT_EQ(protocol->GetPacketData(&data, &finished, &count, 0, 0), 1);
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(protocol->GetPacketData(&data, &finished, &count, 0, 0), 0);
    EXPECT_EQ(finished, 1);

    // An empty queue is waited for (a short wait at a time, the window's
    // messages handled between) until a cancel.
    pump.at = pump.looks + 4;
    pump.action = [] { CVek21Protocol::m_bStaticCancelOperation = 1; };
    const SRead read = Read();
    EXPECT_EQ(read.result, 0);
    EXPECT_EQ(read.status, 1);
    EXPECT_GE(clock.TotalSlept(), 3u * CVek21Protocol::kTelemetryQueueWaitMs);
}

// The condition code of a frame (data byte 25) is the logger's variant;
// a reduced frame, which has none, leaves it. A stop frame gives the
// logger's state, not its variant.
TEST_F(Vek21LiveTelemetry, TheFramesConditionIsTheVariantAndAStopWordTheLoggersState)
{
    loggersim::TelemetrySettings settings;
    settings.condition = 15;
    settings.loggerType = 15;
    Configure(settings);
    Stream({Logger().Telemetry().FrameAt(1)});
    EXPECT_EQ(Read().result, 1);
    EXPECT_EQ(FirstStatus()->GetCondition(), 15);
    EXPECT_EQ(FirstStatus()->Track().loggerType, 15);
    EXPECT_EQ(FirstStatus()->GetLoggerStatus(), 21) << "no state to report yet";
    // The logger information image takes the first frame's details.
    EXPECT_EQ(FirstStatus()->GetLoggerInfo()[16], 15);
    EXPECT_EQ(FirstStatus()->GetLoggerInfo()[25], 15);

    settings.kind = 't';
    settings.condition = 0;
    Configure(settings);
    Stream({Logger().Telemetry().FrameAt(2)});
    EXPECT_EQ(Read().result, 1);
    EXPECT_EQ(FirstStatus()->GetCondition(), 15);
    EXPECT_EQ(FirstStatus()->GetLoggerInfo()[25], 15) << "a reduced frame leaves the details image alone";

    settings.kind = 'T';
    Configure(settings);
    Stream({Logger().Telemetry().FrameAt(3, 0x8001 | 0x1000 | 0x4)});
    int finished = 0;
    int count = 0;
    CPacketData data;
    EXPECT_EQ(protocol->GetPacketData(&data, &finished, &count, 0, 0), 0);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(FirstStatus()->GetLoggerStatus(), 2);
    EXPECT_EQ(FirstStatus()->GetCondition(), 15);
}

// ---- the thread

TEST_F(Vek21LiveTelemetry, TheThreadQueuesWhatArrivesAndTheStopSendsTheStopBytesAndEndsIt)
{
    Configure({});
    ASSERT_EQ(protocol->StartDownload(nullptr, nullptr), 1);
    ASSERT_EQ(protocol->IsTelemetryThreadRunning(), 1);
    transport->Deliver(Logger().Telemetry().FrameAt(1) + Logger().Telemetry().FrameAt(2));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (protocol->GetTelemetryQueueCount() < 2 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    EXPECT_EQ(protocol->GetTelemetryQueueCount(), 2);

    EXPECT_EQ(protocol->StopTelemetry(), 1);
    EXPECT_EQ(protocol->IsTelemetryThreadRunning(), 0);
    EXPECT_EQ(protocol->GetTelemetryQueueCount(), 0);
    ASSERT_FALSE(transport->Writes().empty());
    EXPECT_EQ(transport->Writes().back(), std::string(3, '\x18'));
    EXPECT_EQ(Logger().CommandLog().back(), "STOP");
    EXPECT_EQ(CVek21Protocol::m_bStaticCancelOperation.load(), 1);
    // Stopping again finds no thread.
    protocol->StopTelemetryThread();
    EXPECT_EQ(protocol->IsTelemetryThreadRunning(), 0);
}

int g_transportsMade = 0;

TEST_F(Vek21LiveTelemetry, ARestoreRebuildsTheTransportRunsOnceMoreWhenAskedMeanwhileAndRestartsTheThread)
{
    g_transportsMade = 0;
    SetTransportMaker(kTransportSerial, []() -> CLowLevelComms* {
        ++g_transportsMade;
        return new CSimulatedTransport;
    });
    protocol->RequestRestore();
    protocol->RestoreTelemetry(0, nullptr);
    EXPECT_EQ(g_transportsMade, 2);
    EXPECT_EQ(protocol->IsRestoreInProgress(), 0);
    ASSERT_EQ(protocol->GetTransportCount(), 1);
    EXPECT_EQ(protocol->GetTransport(0)->IsConnected(), 1);
    EXPECT_EQ(protocol->GetCurrentTransportIndex(), 0);
    EXPECT_EQ(protocol->IsTelemetryThreadRunning(), 1);
    protocol->StopTelemetryThread();
    EXPECT_EQ(protocol->IsTelemetryThreadRunning(), 0);

    // Cancelled comms rebuild the transport but start no thread.
    protocol->SetCommsCancelled(1);
    protocol->RestoreTelemetry(0, nullptr);
    SetTransportMaker(kTransportSerial, nullptr);
    EXPECT_EQ(g_transportsMade, 3);
    EXPECT_EQ(protocol->IsTelemetryThreadRunning(), 0);
    transport = nullptr;
}

// ---- receivers and the radio module

TEST_F(Vek21LiveTelemetry, TheReceiverListHoldsOnlyPresentSlotsWithAnId)
{
    std::vector<CRadioReceiver> receivers;
    ASSERT_EQ(protocol->GetRadioReceivers(&receivers, 0, 0, 0), 1);
    ASSERT_EQ(receivers.size(), 1u);
    EXPECT_EQ(receivers[0].m_byIndex, 1);
    EXPECT_EQ(receivers[0].m_bMaster, 1);
    EXPECT_EQ(receivers[0].m_nReceiverId, 1234);
    EXPECT_EQ(receivers[0].m_bConfigured, 1);
    EXPECT_EQ(receivers[0].GetBand(), 5);
    EXPECT_EQ(receivers[0].m_byRssi, 40);
    // Only the present receiver was asked for its configuration.
    EXPECT_EQ(Sent("RXCF"), std::vector<std::string>{std::string(1, '\x01')});

    Logger().SetAnswer("RXQY", std::string(29, '\0'));
    EXPECT_EQ(protocol->GetRadioReceivers(&receivers, 0, 0, 0), 0);
    EXPECT_TRUE(receivers.empty());
}

TEST_F(Vek21LiveTelemetry, Rax21StatusAndIntervalRepliesMustHoldWhatIsRead)
{
    int channel = -1;
    BYTE state = 0;
    EXPECT_EQ(protocol->ReadRax21Status(&channel, &state), 1);
    EXPECT_EQ(channel, 5);
    EXPECT_EQ(state, 0x21);
    int interval = 0;
    int mode = 0;
    EXPECT_EQ(protocol->ReadRax21Settings(&interval, &mode), 1);
    EXPECT_EQ(interval, 5);
    EXPECT_EQ(mode, 1);

    struct SCase {
        const char* command;
        std::string answer;
    } refused[] = {
        {"RAST", std::string(7, '\0')},                        // too short for the value
        {"RAST", std::string("\0\0\0\x21\0\x05\x00\x50", 8)},  // value 5: below 6
        {"RAST", std::string("\0\0\0\x21\0\x28\x06\x40", 8)},  // channel 40
        {"RAIL", "05"},
    };
    for (const SCase& c : refused) {
        SCOPED_TRACE(c.command);
        Logger().SetAnswer(c.command, c.answer);
        if (std::string(c.command) == "RAST")
            EXPECT_EQ(protocol->ReadRax21Status(&channel, &state), 0);
        else
            EXPECT_EQ(protocol->ReadRax21Settings(&interval, &mode), 0);
    }
    EXPECT_EQ(Sent("RAST").size(), 1u + 3u * 7u);
}

TEST_F(Vek21LiveTelemetry, ALoneStatusWithoutATransmitterIsClaimedByTheFirstToArrive)
{
    CTelemetryStatus* first = protocol->GetTelemetryStatus(0x0102, 0);
    EXPECT_EQ(first, FirstStatus());
    EXPECT_EQ(first->GetTransmitter(), 0x0102);
    EXPECT_EQ(protocol->GetTelemetryStatus(0x0304, 0), first);
    CTelemetryStatus* second = protocol->GetTelemetryStatus(0x0304, 1);
    EXPECT_NE(second, first);
    EXPECT_EQ(protocol->FindTelemetryStatus(0x0304), 1);
    EXPECT_EQ(protocol->RemoveTelemetryStatus(2), 0);
    EXPECT_EQ(protocol->RemoveTelemetryStatus(1), 1);
    EXPECT_EQ(protocol->FindTelemetryStatus(0x0304), -1);
}

}  // namespace vek21_telemetry_test

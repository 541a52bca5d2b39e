// CM telemetry: the packet checks, packets framed from the transport and
// taken one per call, sequence bookkeeping and the logger's stop, against
// frames the simulator builds; the receiving thread is run against the
// simulator program in the pseudo-terminal tests.
#include "kalvix/comms/cm/cm_protocol.h"
#include "kalvix/comms/layer/comms_layer.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/logger/probe_profile.h"
#include "kalvix/logger/sample_profile.h"
#include "kalvix/logger/trigger_profile.h"
#include "kalvix/comms/telemetry/logger_data_packet.h"
#include "kalvix/comms/protocol/packet_checks.h"
#include "kalvix/comms/tests/support/cm_session.h"
#include "kalvix/comms/tests/support/scripted_pump.h"
#include "kalvix/comms/tests/support/simulated_transport.h"
#include "kalvix/logger/logger_capabilities.h"
#include "kalvix/logger/packet_data.h"
#include "platform/win/clock.h"
#include "platform/win/program_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace cm_telemetry_test {

using kalvix::win::FakeClock;
using kalvix::win::ScopedTestClock;
using loggersim::CmLoggerSimulator;

std::vector<int> AsInts(const std::string& values)
{
    std::vector<int> bytes(SCmTelemetryPacket::kMaxLength, 0);
    for (size_t i = 0; i < values.size() && i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(values[i]);
    return bytes;
}

TEST(CmTelemetryChecks, TheChecksumItsCopyAndItsOneBitCount)
{
    // Four channels whose checksum is 0x0007 (three one bits).
    const std::vector<int> codes = {1, 1, 1, 0};
    const std::string base = CmLoggerSimulator::TelemetryPacket(0, 0, 0, 0, codes, 0, 14);
    ASSERT_EQ(base.size(), 22u);
    ASSERT_EQ(static_cast<unsigned char>(base[21]), 0x07);  // the channel count and the readings
    struct Case {
        const char* name;
        std::string packet;
        int expected;
    };
    std::string wrongCopy = base + std::string("\x00\x08", 2);
    std::string damaged = base;
    damaged[21] = 0x08;
    const Case cases[] = {
        {"L = 22, checksum only", base, 1},
        {"L = 22, wrong checksum", damaged, 0},
        {"L = 24, copy matches", base + std::string("\x00\x07", 2), 1},
        {"L = 24, copy differs", wrongCopy, 0},
        {"L = 23, 0x03", base + "\x03", 1},
        {"L = 23, 0xC3", base + "\xC3", 1},
        {"L = 23, 0x13", base + "\x13", 0},
        {"L = 23, 0x02", base + "\x02", 0},
    };
    for (const Case& c : cases) {
        const std::vector<int> bytes = AsInts(c.packet);
        EXPECT_EQ(CCmProtocol::CheckTelemetryChecksum(bytes.data(), static_cast<int>(c.packet.size()), 4, 0x0007),
                  c.expected)
            << c.name;
    }
}

class CmTelemetry : public CmSessionTest
{
protected:
    void SetUp() override
    {
        CmSessionTest::SetUp();
        if (HasFatalFailure())
            return;
        protocol->SetCommsMethod(1, 5);
        // A wait for a packet that never comes ends as a cancel.
        pump.at = 1000;
        pump.action = [this] { protocol->SetCancelFlag(1); };
    }
    static std::string Data(int sequence, int channels, int form = 15)
    {
        std::vector<int> codes;
        for (int i = 0; i < channels; ++i)
            codes.push_back(2250 + 10 * i);
        return CmLoggerSimulator::TelemetryFrame(CmLoggerSimulator::TelemetryPacket(sequence, 3, 0, 0, codes, 2200, form));
    }
    // Frames what was delivered (on this thread), then takes one packet.
    struct Taken {
        int result;
        int finished;
        std::vector<double> readings;
    };
    Taken Take()
    {
        for (int i = 0; i < 10 && !protocol->LookForTelemetryData(); ++i) {
        }
        CPacketData data;
        int finished = 0;
        int count = 0;
        Taken taken;
        taken.result = protocol->GetPacketData(&data, &finished, &count, 0, 0);
        taken.finished = finished;
        for (int i = 0; i < data.GetReadingCount(); ++i) {
            double value = 0;
            data.GetReading(i, &value);
            taken.readings.push_back(value);
        }
        return taken;
    }
    const CTelemetryStatus& Status() { return protocol->GetTelemetryStatus(); }

};

TEST_F(CmTelemetry, AGoodPacketGivesOneReadingPerProbe)
{
    transport->Deliver(Data(0, 4));
    Taken taken = Take();
    EXPECT_EQ(taken.result, 1);
    EXPECT_EQ(taken.finished, 0);
    EXPECT_EQ(taken.readings, (std::vector<double>{25.0, 26.0, 27.0, 28.0}));
    EXPECT_EQ(Status().GetPacketState(), 0);
    EXPECT_DOUBLE_EQ(Status().GetInternalTemperature().GetCelsius(), 20.0);
    EXPECT_EQ(Status().GetCmFlags(), 1);

    // A logger with six probes whose packet carries four: the other two
    // have no value.
    protocol->GetAttributes().SetProbeCount(6);
    transport->Deliver(Data(1, 4, 16));
    taken = Take();
    ASSERT_EQ(taken.readings.size(), 6u);
    EXPECT_EQ(taken.readings[3], 28.0);
    EXPECT_EQ(taken.readings[4], 8999999999999994.0);
    EXPECT_EQ(taken.readings[5], 8999999999999994.0);
}

TEST_F(CmTelemetry, PacketsThatFailTheirChecksYieldNothing)
{
    struct Case {
        const char* name;
        std::string frame;
        int state;
    };
    std::string badSum = CmLoggerSimulator::TelemetryPacket(4, 3, 0, 0, {2250, 2260}, 2200, 16);
    badSum[17] = static_cast<char>(badSum[17] ^ 1);
    // A channel count far beyond the packet's length.
    std::string tooMany = CmLoggerSimulator::TelemetryPacket(4, 3, 0, 0, {2250, 2260}, 2200, 15);
    tooMany[9] = 60;
    const Case cases[] = {
        {"checksum copy differs", CmLoggerSimulator::TelemetryFrame(badSum), 1},
        {"channel count beyond the packet", CmLoggerSimulator::TelemetryFrame(tooMany), 1},
    };
    for (const Case& c : cases) {
        SetUp();
        protocol->GetAttributes().SetProbeCount(2);
        transport->Deliver(c.frame);
        const Taken taken = Take();
        EXPECT_EQ(taken.result, 1) << c.name;
        EXPECT_TRUE(taken.readings.empty()) << c.name;
        EXPECT_EQ(Status().GetPacketState(), c.state) << c.name;
        EXPECT_EQ(Status().GetMessage(), "Checksum invalid.") << c.name;
        TearDown();
    }
}

TEST_F(CmTelemetry, RepeatsAndGapsInTheSequence)
{
    transport->Deliver(Data(7, 2));
    EXPECT_EQ(Take().readings.size(), 2u);

    // The same sequence again: a duplicate, no readings.
    transport->Deliver(Data(7, 2));
    EXPECT_TRUE(Take().readings.empty());
    EXPECT_EQ(Status().GetFrameLayout(), 2);

    // 10 after 7: two packets missed, reported as a packet of "*NA*".
    transport->Deliver(Data(10, 2));
    EXPECT_EQ(Take().readings.size(), 2u);
    EXPECT_EQ(protocol->GetMissedPackets(), 2);
    EXPECT_EQ(Status().GetMissedPackets(), 2);
    CPacketData filler;
    CPacketHeader header;
    EXPECT_EQ(protocol->GetNumberOfMissedTelemetryPackets(&filler, &header), 2);
    EXPECT_EQ(filler.GetReadingCount(), 2);
    EXPECT_EQ(filler.GetPacketKind(), 3);

    // An older sequence than the last good one is refused.
    transport->Deliver(Data(9, 2));
    EXPECT_TRUE(Take().readings.empty());
    EXPECT_EQ(Status().GetPacketState(), 2);

    // The session's progress is the last sequence taken, not a share of a
    // download's size (a telemetry session has none).
    int progress = -5;
    ASSERT_EQ(protocol->GetLoggerProgress(&progress), 1);
    EXPECT_EQ(progress, 10);
}

TEST_F(CmTelemetry, TheLoggersStopEndsTheDownload)
{
    // Four 'S' while resynchronising after noise.
    transport->Deliver(Data(0, 2) + std::string("\x03\x91\x92", 3) + "SSSS");
    EXPECT_EQ(Take().finished, 0);
    EXPECT_EQ(Take().finished, 1);
    EXPECT_EQ(Status().GetBadLengths(), 1);

    // End-of-data and stop packets whose checks hold.
    for (const int type : {2, 3}) {
        SetUp();
        transport->Deliver(CmLoggerSimulator::TelemetryFrame(CmLoggerSimulator::EndPacket(type, 5)));
        EXPECT_EQ(Take().finished, 1) << type;
        TearDown();
    }
    // One whose check fails does not stop it.
    SetUp();
    std::string broken = CmLoggerSimulator::EndPacket(2, 5);
    broken[7] = static_cast<char>(broken[7] ^ 1);
    transport->Deliver(CmLoggerSimulator::TelemetryFrame(broken));
    EXPECT_EQ(Take().finished, 0);
    EXPECT_EQ(Status().GetPacketState(), 1);
}

TEST_F(CmTelemetry, ResynchronisationFindsTheNextPacketByTheLastGoodLength)
{
    transport->Deliver(Data(0, 2));
    ASSERT_EQ(Take().readings.size(), 2u);
    // Noise that is no length, then a good packet of the same length.
    const std::string good = Data(1, 2);
    transport->Deliver(std::string("\x03\x01", 2) + good);
    const Taken taken = Take();
    EXPECT_EQ(taken.readings.size(), 2u);
    EXPECT_EQ(Status().GetSequenceId(), 1);
    EXPECT_EQ(Status().GetBadLengths(), 1);

    // A packet cut short runs into the next one: both are lost to the
    // resynchronisation, which ends on the frame end; nothing is queued.
    transport->Deliver(good.substr(0, 6) + Data(2, 2));
    EXPECT_EQ(protocol->LookForTelemetryData(), 0);
    EXPECT_EQ(protocol->GetTelemetryQueueCount(), 0);
}

TEST_F(CmTelemetry, TheLongCycleGivesBatteryMemoryUseAndTheLoggersDetails)
{
    // Slot values of the long cycle (byte 8 of packet n goes to slot n).
    std::map<int, int> slots = {
        {0, 0x00}, {1, 0x01}, {2, 0xE2}, {3, 0x40},    // serial number 123456
        {8, 0x09}, {9, 0xC4},                          // trigger level 50 degrees
        {10, 0x06}, {11, 0x40}, {12, 0x18}, {13, 0x38},  // range -40 to 420 degrees
        {16, 0x0B}, {17, 0xB8}, {18, 0x0F}, {19, 0xA0}, {20, 0x0D}, {21, 0xAC},  // 3500 in 3000..4000
        {22, 6}, {23, 5}, {24, 69},                    // a type-8 logger
        {26, 2}, {27, 4}, {28, 100},                   // falling trigger, 4 probes, memory 100
        {33, 0xE8}, {32, 0x03}, {37, 0xFA},            // 250 of 1000 used
    };
    for (int sequence = 0; sequence < 64; ++sequence) {
        const auto slot = slots.find(sequence);
        transport->Deliver(CmLoggerSimulator::TelemetryFrame(CmLoggerSimulator::TelemetryPacket(
            sequence, 3, 0, slot == slots.end() ? 0 : slot->second, {2250, 2260, 2270, 2280}, 2200, 15)));
        ASSERT_EQ(Take().result, 1) << sequence;
        if (sequence == 21) {
            EXPECT_EQ(Status().GetBatteryLevel(), 50);
        }
        if (sequence == 35) {
            EXPECT_EQ(protocol->IsLongCycleComplete(), 0);
        }
        if (sequence == 36) {
            ASSERT_EQ(protocol->IsLongCycleComplete(), 1);
            const CLoggerAttributes& attributes = protocol->GetTelemetryAttributes();
            EXPECT_EQ(CString(attributes.GetIdentityString(0)), CString("123456"));
            EXPECT_EQ(attributes.GetLoggerType(), 8);
            EXPECT_EQ(Status().GetLoggerState(), 8);
            EXPECT_EQ(attributes.GetProbeCount(), 4);
            EXPECT_EQ(attributes.GetMemoryCapacity(), 100);
            EXPECT_DOUBLE_EQ(attributes.GetLowestTriggerTemperature()->GetCelsius(), -40.0);
            EXPECT_DOUBLE_EQ(attributes.GetHighestTriggerTemperature()->GetCelsius(), 420.0);
            EXPECT_DOUBLE_EQ(protocol->GetTelemetryTrigger().GetTriggerLevel(), 50.0);
            EXPECT_EQ(protocol->GetTelemetryTrigger().GetTriggerType(), 3);
        }
    }
    EXPECT_EQ(Status().GetMemoryUsed(), 25);
}

// Telemetry for a logger object, as a live session in the program takes it:
// what the packets tell reaches the logger's events.
class CmTelemetryForALogger : public CmTelemetry
{
protected:
    void SetUp() override
    {
        CmTelemetry::SetUp();
        if (HasFatalFailure())
            return;
        protocol = MakeCmOnSimulator(transport, logger.GetCommsLayer()->GetSupervisor());
        ASSERT_EQ(protocol->IsConnected(), 1);
        protocol->SetCommsMethod(1, 5);
        logger.SetTelemetryStatusHandler([this](const SLoggerTelemetryStatusEvent& e) {
            statuses.push_back({e.status->GetBatteryLevel(), e.status->GetLoggerStatus()});
            return 1;
        });
        logger.SetProfilesHandler([this](const SLoggerProfilesEvent& e) {
            const auto* sample = dynamic_cast<const CSampleProfile*>(e.sampleProfile);
            const auto* probes = dynamic_cast<const CProbeProfile*>(e.probeProfile);
            if (sample != nullptr && probes != nullptr && sample->GetProbeSampleIntervals(0) != nullptr &&
                sample->GetProbeSampleIntervals(0)->GetInterval(0) != nullptr)
                profiles.push_back({probes->GetProbeCount(), probes->GetEnabledMask(),
                                    sample->GetProbeSampleIntervals(0)->GetInterval(0)->GetInterval().GetMilliseconds()});
            return 1;
        });
        logger.SetAttributesAndTriggerHandler([this](const SLoggerAttributesAndTriggerEvent& e) {
            const auto* attributes = dynamic_cast<const CLoggerAttributes*>(e.attributes);
            const auto* trigger = dynamic_cast<const CTriggerProfile*>(e.trigger);
            const CTriggerDefinitions* definitions = trigger ? trigger->GetTriggerDefinitions(0) : nullptr;
            const CTriggerQuantity* first = definitions ? definitions->GetTriggerQuantity(0) : nullptr;
            if (attributes != nullptr && first != nullptr)
                details.push_back({attributes->GetIdentityString(0).GetString(), attributes->GetLoggerType(),
                                   first->GetTriggerLevel()});
            return 1;
        });
    }

    struct SStatus {
        int battery;
        int loggerStatus;
    };
    struct SProfiles {
        int probes;
        unsigned mask;
        long long intervalMs;
    };
    struct SDetails {
        std::string serial;
        int type;
        double triggerLevel;
    };
    CLogger logger{0};
    std::vector<SStatus> statuses;
    std::vector<SProfiles> profiles;
    std::vector<SDetails> details;
};

// Every packet taken reports the telemetry status; the short cycle once in
// gives the channels and the interval, the long cycle the logger's details;
// the logger's stop and the end of the session are reported too.
TEST_F(CmTelemetryForALogger, ThePacketsStatusCyclesAndStopReachTheLogger)
{
    // The short cycle: an interval of 100 x 10 ms, channels 0 and 2 of four.
    const std::map<int, int> shortSlots = {{3, 100}, {4, 0x05}, {7, 4}};
    const std::map<int, int> longSlots = {
        {0, 0x00}, {1, 0x01}, {2, 0xE2}, {3, 0x40},                              // serial number 123456
        {8, 0x09}, {9, 0xC4},                                                    // trigger level 50 degrees
        {16, 0x0B}, {17, 0xB8}, {18, 0x0F}, {19, 0xA0}, {20, 0x0D}, {21, 0xAC},  // battery 50 %
        {22, 6}, {23, 5}, {24, 69},                                              // a type-8 logger
        {27, 4},
    };
    const auto slot = [](const std::map<int, int>& slots, int at) {
        const auto found = slots.find(at);
        return found == slots.end() ? 0 : found->second;
    };
    for (int sequence = 0; sequence < 40; ++sequence) {
        transport->Deliver(CmLoggerSimulator::TelemetryFrame(
            CmLoggerSimulator::TelemetryPacket(sequence, 3, slot(shortSlots, sequence & 7), slot(longSlots, sequence),
                                               {2250, 2260, 2270, 2280}, 2200, 15)));
        ASSERT_EQ(Take().result, 1) << sequence;
        ASSERT_EQ(statuses.size(), static_cast<size_t>(sequence + 1)) << "one report a packet";
        EXPECT_EQ(profiles.size(), sequence < 7 ? 0u : 1u) << sequence;
        EXPECT_EQ(details.size(), sequence < 36 ? 0u : 1u) << sequence;
    }
    EXPECT_EQ(statuses.back().battery, 50);
    ASSERT_EQ(profiles.size(), 1u);
    EXPECT_EQ(profiles[0].probes, 4);
    EXPECT_EQ(profiles[0].mask, 0x05u);
    EXPECT_EQ(profiles[0].intervalMs, 1000);
    ASSERT_EQ(details.size(), 1u);
    EXPECT_EQ(details[0].serial, "123456");
    EXPECT_EQ(details[0].type, 8);
    EXPECT_DOUBLE_EQ(details[0].triggerLevel, 50.0);

    // The logger's stop, then the end of the session.
    statuses.clear();
    transport->Deliver(CmLoggerSimulator::TelemetryFrame(CmLoggerSimulator::EndPacket(2, 40)));
    EXPECT_EQ(Take().finished, 1);
    EXPECT_EQ(statuses.size(), 1u);
    protocol->StopTelemetry();
    ASSERT_EQ(statuses.size(), 2u);
    EXPECT_EQ(statuses.back().loggerStatus, 6);
}

TEST_F(CmTelemetry, ABatteryChargeCodeIsTakenAsItIsAndEqualBoundsSetNothing)
{
    struct Case {
        std::map<int, int> slots;
        int level;
    };
    const Case cases[] = {
        {{{20, 0xFF}, {21, 0xFE}}, -2},                                            // charge code
        {{{16, 0x0B}, {17, 0xB8}, {18, 0x0B}, {19, 0xB8}, {20, 0x0D}, {21, 0xAC}}, 77},  // lo = hi
    };
    for (const Case& c : cases) {
        SetUp();
        protocol->GetTelemetryStatus().SetBatteryLevel(77);
        for (int sequence = 0; sequence < 22; ++sequence) {
            const auto slot = c.slots.find(sequence);
            transport->Deliver(CmLoggerSimulator::TelemetryFrame(CmLoggerSimulator::TelemetryPacket(
                sequence, 3, 0, slot == c.slots.end() ? 0 : slot->second, {2250}, 2200, 15)));
            Take();
        }
        EXPECT_EQ(Status().GetBatteryLevel(), c.level);
        TearDown();
    }
}

TEST_F(CmTelemetry, AKind3StartReadsTheLoggerAndAsksForTelemetryWithCommand68)
{
    const auto folder = std::filesystem::temp_directory_path() / ("kalvix_cm_trace_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream((folder / kalvix::win::kBuildMarkerFile).string()) << "build\n";
    kalvix::win::SetProgramFolderPathForTesting(folder.string());
    protocol->SetCommsMethod(1, 3);
    protocol->SetTraceOptions(1);
    CLoggerCapabilities capabilities;
    ASSERT_EQ(protocol->StartDownload(&capabilities, nullptr), 1);
    protocol->StopTelemetryThread();
    EXPECT_EQ(transport->Logger().Cm().Commands(), (std::vector<int>{41, 2, 63, 3, 60, 13, 7, 68}));
    EXPECT_EQ(transport->Logger().Cm().LastParameters(68)[1], 1);
    EXPECT_EQ(protocol->GetSampleIntervalMs(), 1000);

    // A packet taken now is traced (whatever the thread left of the
    // persona's burst comes first).
    transport->Deliver(Data(0, 4));
    for (int i = 0; i < 10 && !protocol->LookForTelemetryData(); ++i) {
    }
    CPacketData data;
    int finished = 0;
    int count = 0;
    protocol->GetPacketData(&data, &finished, &count, 0, 0);
    EXPECT_EQ(data.GetPacketKind(), 1);
    std::ifstream in(TelemetryOutputPath(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("Hardwired telemetry started.\r\n"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("----------------\r\n"), std::string::npos);
    const std::size_t received = text.str().find("telemetry packet received. Length = ");
    ASSERT_NE(received, std::string::npos);
    // The packet as its bytes are held, one to a 32-bit element: 16 to a
    // line, the address in brackets 4 bytes on for each.
    const std::size_t first = text.str().find("\r\n00000000 [", received);
    const std::size_t second = text.str().find("\r\n00000010 [", received);
    ASSERT_NE(first, std::string::npos) << text.str();
    ASSERT_NE(second, std::string::npos) << text.str();
    const unsigned long firstAddress = std::stoul(text.str().substr(first + 12, 8), nullptr, 16);
    const unsigned long secondAddress = std::stoul(text.str().substr(second + 12, 8), nullptr, 16);
    EXPECT_EQ((secondAddress - firstAddress) & 0xFFFFFFFFul, 64ul);
    kalvix::win::SetProgramFolderPathForTesting(std::string());
    std::filesystem::remove_all(folder);
}

TEST(CmTelemetryThread, StopsWithoutBeingSuspendedAndFreesTheQueueAfter)
{
    // The real clock: the thread's reads wait by it.
    CSimulatedTransport* transport = nullptr;
    auto protocol = MakeCmOnSimulator(transport);
    ASSERT_EQ(protocol->IsConnected(), 1);
    ASSERT_EQ(protocol->StartTelemetryThread(), 1);
    EXPECT_EQ(protocol->IsTelemetryThreadRunning(), 1);
    transport->Deliver(CmLoggerSimulator::TelemetryFrame(CmLoggerSimulator::TelemetryPacket(0, 3, 0, 0, {2250}, 2200, 15)));
    for (int i = 0; i < 3000 && protocol->GetTelemetryQueueCount() == 0; ++i)
        Sleep(10);
    EXPECT_EQ(protocol->GetTelemetryQueueCount(), 1);
    EXPECT_EQ(protocol->StopTelemetryThread(), 1);
    EXPECT_EQ(protocol->IsTelemetryThreadRunning(), 0);
    EXPECT_EQ(protocol->GetTelemetryQueueCount(), 0);
    EXPECT_EQ(protocol->StopTelemetryThread(), 0);
}

}  // namespace cm_telemetry_test

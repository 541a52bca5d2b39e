// CM downloads: the record stream fed byte by byte to the decoder, and whole
// downloads of the in-process type-8 persona in both stream codings.
#include "kalvix/comms/cm/cm_protocol.h"
#include "kalvix/comms/layer/comms_layer.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/telemetry/logger_data_packet.h"
#include "kalvix/comms/tests/support/cm_session.h"
#include "kalvix/comms/tests/support/scripted_pump.h"
#include "kalvix/comms/tests/support/simulated_transport.h"
#include "kalvix/logger/logger_attributes.h"
#include "kalvix/logger/logger_capabilities.h"
#include "kalvix/logger/packet_data.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/logger/trigger_profile.h"
#include "platform/afx/datetime.h"
#include "platform/win/clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace cm_download_test {

using kalvix::win::FakeClock;
using kalvix::win::ScopedTestClock;
using loggersim::CmLoggerSimulator;

std::string Values(std::initializer_list<int> bytes)
{
    std::string text;
    for (const int b : bytes)
        text += static_cast<char>(b);
    return text;
}

// One reading as the protocol handed it out.
struct Delivered {
    unsigned probe;
    long long timeMs;
    double value;
};

class CmDownload : public CmSessionTest
{
protected:
    // Feeds values in the binary coding and decodes until the stream is
    // used up or the download finishes.
    std::vector<Delivered> Decode(const std::string& values)
    {
        protocol->BeginStream(1);
        transport->Deliver(CmLoggerSimulator::BinaryCoded(values));
        return Drain(static_cast<int>(values.size()) + 10, true);
    }
    // Decodes until the download finishes; with stopWhenEmpty also when no
    // byte waits (a binary stream has no pending repeats).
    std::vector<Delivered> Drain(int maxCalls, bool stopWhenEmpty)
    {
        std::vector<Delivered> got;
        for (int i = 0; i < maxCalls && (!stopWhenEmpty || transport->GetBytesAvailable() > 0); ++i) {
            CPacketData data;
            int finished = 0;
            int count = -1;
            const int result = protocol->GetPacketData(&data, &finished, &count, 0, 0);
            EXPECT_EQ(count, 0);
            if (result && data.GetReadingCount() == 1) {
                CPacketHeader header;
                protocol->GetPacketHeader(&header, 0);
                double value = 0;
                data.GetReading(0, &value);
                got.push_back({header.GetProbe(), header.GetTime().GetMilliseconds(), value});
            }
            if (finished || (!result && !stopWhenEmpty && transport->GetBytesAvailable() == 0))
                break;
        }
        return got;
    }

};

// A CM protocol working for a logger object, as a download in the program
// runs it: what the download learns reaches the logger's events.
class CmDownloadForALogger : public CmDownload
{
protected:
    void SetUp() override
    {
        SetCommsMessagePump(&pump);
        protocol = MakeCmOnSimulator(transport, logger.GetCommsLayer()->GetSupervisor());
        ASSERT_EQ(protocol->IsConnected(), 1);
        logger.SetLoggerAlarmHandler([this](const SLoggerAlarmEvent& e) {
            alarms.push_back(e.code);
            return 1;
        });
        logger.SetStatusCodeHandler([this](const SLoggerStatusCodeEvent& e) {
            statusCodes.push_back(e.code);
            return 1;
        });
        logger.SetTemperaturesHandler([this](const SLoggerTemperaturesEvent& e) {
            temperatures.push_back(e.temperature != nullptr ? e.temperature->GetCelsius() : -1000.0);
            return 1;
        });
        logger.SetAttributesAndTriggerHandler([this](const SLoggerAttributesAndTriggerEvent& e) {
            if (const auto* trigger = dynamic_cast<const CTriggerProfile*>(e.trigger)) {
                const CTriggerDefinitions* definitions = trigger->GetTriggerDefinitions(0);
                const CTriggerQuantity* first = definitions ? definitions->GetTriggerQuantity(0) : nullptr;
                if (first != nullptr)
                    reportedStarts.push_back(first->GetTriggerTime());
            }
            if (const auto* attributes = dynamic_cast<const CLoggerAttributes*>(e.attributes))
                reportedNames.push_back(attributes->GetIdentityString(0).GetString());
            return 1;
        });
        logger.SetLoggerMessageHandler([this](const SLoggerMessageEvent& e) {
            messages.push_back(e.text != nullptr ? e.text : "");
            return 1;
        });
    }
    void TearDown() override
    {
        protocol.reset();
        SetCommsMessagePump(nullptr);
    }

    CLogger logger{0};
    std::vector<int> alarms;
    std::vector<int> statusCodes;
    std::vector<double> temperatures;
    std::vector<COleDateTime> reportedStarts;
    std::vector<std::string> reportedNames;
    std::vector<std::string> messages;
};

// The download start reports the logger's condition: its internal
// temperature (an alarm at or above its limit, except on type 2), a type-2
// logger's warning bit, and a flat battery (1) before a full memory (7).
TEST_F(CmDownloadForALogger, TheStartReportsTheInternalTemperatureWarningsAndTheLoggersState)
{
    struct Case {
        const char* what;
        int type;
        std::uint8_t statusA;
        std::uint8_t statusB;
        int internalCode;
        std::vector<int> alarms;
        std::vector<int> statusCodes;
    };
    // The limit is 80.0 °C (code 2800); 25.0 °C is 2250, 85.0 °C is 2850.
    const Case cases[] = {
        {"all well", 8, 0, 0, 2250, {}, {}},
        {"flat battery", 8, 0, 0x10, 2250, {}, {1}},
        {"memory full", 8, 0, 0x08, 2250, {}, {7}},
        {"both: the battery is told", 8, 0, 0x18, 2250, {}, {1}},
        {"too hot", 8, 0, 0, 2850, {1}, {}},
        {"type 2 is not checked against the limit", 2, 0, 0, 2850, {}, {}},
        {"type 2 warning in status A", 2, 0x20, 0, 2250, {1}, {}},
        {"type 2 warning in status B", 2, 0, 0x20, 2250, {1}, {}},
        {"status A's warning bit means nothing on type 8", 8, 0x20, 0, 2250, {}, {}},
    };
    for (const Case& c : cases) {
        SetUp();
        Cm().SetLoggerType(c.type);
        Cm().SetReplyBytes(2, {{0, 1}, {1, c.statusA}, {3, c.statusB}, {4, 5}, {5, 69}});
        Cm().SetReplyBytes(3, {{0, 0x7F}, {1, 0xFF}, {2, static_cast<std::uint8_t>(c.internalCode >> 8)},
                               {3, static_cast<std::uint8_t>(c.internalCode & 0xFF)}, {4, 0x06}, {5, 0x40},
                               {6, 0x18}, {7, 0x38}, {8, 6}});
        Cm().SetReplyBytes(60, {{0, 0x0A}, {1, 0xF0}});
        CLoggerCapabilities capabilities;
        protocol->StartDownload(&capabilities, nullptr);
        ASSERT_FALSE(temperatures.empty()) << c.what;
        EXPECT_NEAR(temperatures.front(), (c.internalCode - 2000) / 10.0, 1e-9) << c.what;
        EXPECT_EQ(alarms, c.alarms) << c.what;
        EXPECT_EQ(statusCodes, c.statusCodes) << c.what;
        TearDown();
        alarms.clear();
        statusCodes.clear();
        temperatures.clear();
    }
}

// The logger-details record gives the run's start: it becomes the start of
// the logger object's trigger profile, which the run takes from the event;
// a valid trigger-time record replaces the profile; the serial-number
// record and the probe-group texts are told as they arrive.
TEST_F(CmDownloadForALogger, TheStreamsStartSerialNumberTriggerAndGroupTextsReachTheLogger)
{
    // Logger details with a delta-T offset of 90 s and 30 start seconds.
    std::string stream = CmLoggerSimulator::RecordHeader(32, 0, 0, 0, 0) +
                         Values({8, 1, 2, 0, 1, 0xE2, 0x40, 0, 0, 0, 90}) + "D24F907" + Values({30, 0});
    // Serial number 654321 (0x0009FBF1) in the vek-1 global record.
    stream += CmLoggerSimulator::RecordHeader(32, 0, 1, 0, 0) + Values({0, 0, 0, 0x00, 0x09, 0xFB, 0xF1}) +
              std::string(13, '\0');
    Decode(stream);
    const COleDateTime start(2024, 3, 15, 9, 9, 0);
    ASSERT_EQ(reportedStarts.size(), 1u);
    EXPECT_NEAR((static_cast<DATE>(reportedStarts[0]) - static_cast<DATE>(start)) * 86400.0, 0.0, 0.5);
    const CTriggerDefinitions* definitions = logger.GetResetParameters()->GetTriggerProfile()->GetTriggerDefinitions(0);
    ASSERT_NE(definitions, nullptr);
    ASSERT_NE(definitions->GetTriggerQuantity(0), nullptr);
    EXPECT_NEAR((static_cast<DATE>(definitions->GetTriggerQuantity(0)->GetTriggerTime()) - static_cast<DATE>(start)) *
                    86400.0,
                0.0, 0.5);
    ASSERT_EQ(reportedNames.size(), 1u);
    EXPECT_EQ(reportedNames[0], "654321");

    struct Case {
        int validByte;
        size_t reports;
    };
    // 2024-01-02 03:04:05 local time as seconds since 1970.
    const COleDateTime triggered(2024, 1, 2, 3, 4, 5);
    const long long local = static_cast<long long>(std::llround(
        (static_cast<DATE>(triggered) - static_cast<DATE>(COleDateTime(1970, 1, 1, 0, 0, 0))) * 86400.0));
    const CTime asTime(local);
    const COleDateTime expected(asTime.GetYear(), asTime.GetMonth(), asTime.GetDay(), asTime.GetHour(),
                                asTime.GetMinute(), asTime.GetSecond());
    for (const Case c : {Case{1, 0u}, Case{0, 1u}}) {
        reportedStarts.clear();
        reportedNames.clear();
        // Ten body bytes, then the next record: the serial number 1.
        std::string record = CmLoggerSimulator::RecordHeader(22, 2, 0, 0, 30) + Values({c.validByte});
        for (int shift = 24; shift >= 0; shift -= 8)
            record += static_cast<char>((local >> shift) & 0xFF);
        record += std::string(5, '\0');
        record += CmLoggerSimulator::RecordHeader(32, 0, 1, 0, 0) + Values({0, 0, 0, 0, 0, 0, 1}) +
                  std::string(13, '\0');
        protocol->BeginStream(1);
        transport->Deliver(CmLoggerSimulator::BinaryCoded(record));
        Drain(static_cast<int>(record.size()) + 10, true);
        ASSERT_EQ(reportedStarts.size(), c.reports) << c.validByte;
        EXPECT_NE(protocol->GetErrorCode() & 0xFFFF, kCmErrorBadCheck) << c.validByte;
        EXPECT_EQ(protocol->IsDownloadFinished(), 0) << c.validByte;
        EXPECT_EQ(reportedNames, std::vector<std::string>{"1"}) << c.validByte;
        if (c.reports != 0) {
            EXPECT_EQ(reportedStarts[0], expected);
            const CTriggerQuantity* first =
                logger.GetResetParameters()->GetTriggerProfile()->GetTriggerDefinitions(0)->GetTriggerQuantity(0);
            ASSERT_NE(first, nullptr);
            EXPECT_EQ(first->GetTriggerTime(), expected);
        }
    }

    std::string groups(9, '\0');
    std::string a = "G8 front";
    std::string b = "H4 back";
    a.resize(20, '\0');
    b.resize(18, '\0');
    groups += a + b + std::string(1, '\0');
    Decode(CmLoggerSimulator::RecordHeader(60, 2, 0, 0, 26) + groups);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "G8 front (1 - 8) + H4 back (9 - 12)");
}

TEST_F(CmDownload, RecordHeadersAreCheckedAndALengthOfZeroEndsTheStream)
{
    struct Case {
        std::string header;
        int finished;
        int error;
    };
    const Case cases[] = {
        {Values({0x00, 0x20, 0xE0, 0, 0, 0, 0, 1, 0, 0, 0, 3}), 0, 0},
        {Values({0x00, 0x20, 0xE1, 0, 0, 0, 0, 1, 0, 0, 0, 3}), 1, kCmErrorBadCheck},
        {Values({0x00, 0x20, 0xE0, 0, 2, 0, 0, 1, 0, 0, 0, 3}), 1, kCmErrorBadCheck},
        {std::string(12, '\0'), 1, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        Decode(c.header);
        EXPECT_EQ(protocol->IsDownloadFinished(), c.finished);
        EXPECT_EQ(protocol->GetErrorCode() & 0xFFFF, c.error);
        TearDown();
    }
}

TEST_F(CmDownload, ReadingsConvertWithTheRecordsConversion)
{
    protocol->SetConversion(10, 1, -20000);
    EXPECT_DOUBLE_EQ(protocol->ConvertDownloadReading(2500), 50.0);
    EXPECT_DOUBLE_EQ(protocol->ConvertDownloadReading(2251), 25.1);
    EXPECT_DOUBLE_EQ(protocol->ConvertDownloadReading(0xFFFF), 8999999999999999.0);
    EXPECT_DOUBLE_EQ(protocol->ConvertDownloadReading(0xFFFA), 8999999999999991.0);

    // A conversion record with divisor 0 ends the download with error 4.
    protocol->SetChannelLayout(1, 1, 2);
    protocol->IncrementProbeSequence();
    const std::string record = CmLoggerSimulator::RecordHeader(24, 0, 1, 0, 1) +
                               Values({0, 0, 0, 10, 0, 0, 0xB1, 0xE0, 0, 0, 0, 100});
    const std::string readings = CmLoggerSimulator::RecordHeader(25, 0, 1, 1, 0) + std::string(8, '\0') +
                                 Values({0x08, 0xCA, 0x08, 0xCB, 0});
    const std::vector<Delivered> got = Decode(record + readings);
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(protocol->IsDownloadFinished(), 1);
    EXPECT_EQ(protocol->GetErrorCode() & 0xFFFF, kCmErrorBadCheck);
}

TEST_F(CmDownload, TheChannelSequenceSkipsDisabledChannelsAndEnds)
{
    protocol->SetConversion(10, 1, -20000);
    protocol->SetChannelLayout(4, 0b0101, 2);
    ASSERT_EQ(protocol->IncrementProbeSequence(), 1);
    ASSERT_EQ(protocol->GetCurrentChannel(), 0);
    // Channel 0's record, 21 bytes between (its trailing byte, the next
    // header and eight body bytes), channel 2's readings, the trailing
    // byte, then the end of the stream.
    const std::string stream = CmLoggerSimulator::RecordHeader(25, 0, 1, 1, 0) + std::string(8, '\0') +
                               Values({0x08, 0xCA, 0x08, 0xCB}) + std::string(1, '\0') +
                               CmLoggerSimulator::RecordHeader(25, 0, 1, 3, 0) + std::string(8, '\x55') +
                               Values({0x08, 0xDE, 0x08, 0xDF, 0}) + std::string(12, '\0');
    const std::vector<Delivered> got = Decode(stream);
    ASSERT_EQ(got.size(), 4u);
    const Delivered expected[] = {{0, 0, 25.0}, {0, 0, 25.1}, {2, 0, 27.0}, {2, 0, 27.1}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(got[i].probe, expected[i].probe) << i;
        EXPECT_DOUBLE_EQ(got[i].value, expected[i].value) << i;
    }
    EXPECT_EQ(protocol->IsSequenceDone(), 1);
    EXPECT_EQ(protocol->IsDownloadFinished(), 1);
    EXPECT_EQ(protocol->GetErrorCode(), 0);
}

TEST_F(CmDownload, TheStartTimeAddsTheDeltaTOffsetAndStartSeconds)
{
    struct Case {
        int deltaT;
        int seconds;
        COleDateTime expected;
    };
    const Case cases[] = {
        {90, 30, COleDateTime(2024, 3, 15, 9, 9, 0)},
        {0, 0, COleDateTime(2024, 3, 15, 9, 7, 0)},
        // more than a month of offset
        {40 * 86400, 0, COleDateTime(2024, 4, 24, 9, 7, 0)},
    };
    for (const Case& c : cases) {
        SetUp();
        std::string body = Values({8, 1, 2, 0, 1, 0xE2, 0x40});
        for (int shift = 24; shift >= 0; shift -= 8)
            body += static_cast<char>((c.deltaT >> shift) & 0xFF);
        body += "D24F907";
        body += static_cast<char>(c.seconds);
        body += '\0';
        Decode(CmLoggerSimulator::RecordHeader(32, 0, 0, 0, 0) + body);
        const double apartSeconds =
            (static_cast<DATE>(protocol->GetRunStartTime()) - static_cast<DATE>(c.expected)) * 86400.0;
        EXPECT_NEAR(apartSeconds, 0.0, 0.5) << c.deltaT;
        EXPECT_EQ(protocol->IsDownloadFinished(), 0);
        TearDown();
    }
    EXPECT_EQ(CCmProtocol::VekDateTimeToOleDateTime("M99VN59"), COleDateTime(1999, 12, 31, 23, 59, 0));
    EXPECT_EQ(CCmProtocol::VekDateTimeToOleDateTime("Z24F907"), COleDateTime(1950, 1, 1, 0, 0, 0));
}

TEST_F(CmDownload, ProbeGroupTextsGiveTheChannelRanges)
{
    struct Case {
        const char* a;
        const char* b;
        const char* expected;
    };
    const Case cases[] = {
        {"G8 front", "H4 back", "G8 front (1 - 8) + H4 back (9 - 12)"},
        {"GX", "H3", "GX (1 - 0) + H3 (1 - 3)"},
    };
    for (const Case& c : cases) {
        SetUp();
        std::string body(9, '\0');
        std::string a = c.a;
        std::string b = c.b;
        a.resize(20, '\0');
        b.resize(18, '\0');
        body += a + b + std::string(1, '\0');
        Decode(CmLoggerSimulator::RecordHeader(60, 2, 0, 0, 26) + body);
        EXPECT_EQ(std::string(protocol->GetGroupText().GetString()), c.expected);
        TearDown();
    }
}

TEST_F(CmDownload, TheType8PersonaIsDownloadedInBothCodings)
{
    for (const int binary : {0, 1}) {
        SetUp();
        protocol->SetupCommunicationsPort(9600, 0, binary, 0, 8, 2);
        CLoggerCapabilities capabilities;
        ASSERT_EQ(protocol->StartDownload(&capabilities, nullptr), 1);
        EXPECT_EQ(protocol->IsBinaryTransfer(), binary);
        EXPECT_EQ(capabilities.GetAttributes()->GetLoggerType(), 8);
        EXPECT_GT(protocol->GetExpectedBytes(), 0);
        const std::vector<Delivered> got = Drain(2000, false);
        EXPECT_EQ(protocol->IsDownloadFinished(), 1);
        EXPECT_EQ(protocol->GetErrorCode(), 0);
        ASSERT_EQ(got.size(), 18u);
        for (size_t n = 0; n < got.size(); ++n) {
            const unsigned channel = static_cast<unsigned>(n / 3);
            const int k = static_cast<int>(n % 3);
            EXPECT_EQ(got[n].probe, channel) << n;
            EXPECT_EQ(got[n].timeMs, k * 1000LL) << n;
            EXPECT_NEAR(got[n].value, 25.0 + channel + k / 10.0, 1e-9) << n;
        }
        int percent = -1;
        EXPECT_EQ(protocol->GetLoggerProgress(&percent), 1);
        EXPECT_GT(percent, 0);
        TearDown();
    }
}

TEST_F(CmDownload, CurrentReadingsAreOnePerProbeAndTheInternalTemperatureLast)
{
    CLoggerAttributes attributes;
    ASSERT_EQ(protocol->GetLoggerAttributes(&attributes), 1);  // type 8, six probes
    transport->Logger().Cm().SetReplyBytes(19, {{8, 0x08}, {9, 0xCA}});  // 25.0 degrees
    protocol->SetCommsMethod(0, 2);
    const size_t before = transport->Logger().Cm().Commands().size();
    CPacketData data;
    int finished = 0;
    int count = -1;
    ASSERT_EQ(protocol->GetPacketData(&data, &finished, &count, 0, 0), 1);
    EXPECT_EQ(data.GetPacketKind(), 2);
    ASSERT_EQ(data.GetReadingCount(), 7);
    for (int i = 0; i < 7; ++i) {
        double value = 0;
        data.GetReading(i, &value);
        EXPECT_DOUBLE_EQ(value, 25.0) << i;
    }
    const auto& commands = transport->Logger().Cm().Commands();
    EXPECT_EQ(commands.size() - before, 7u);
    EXPECT_EQ(transport->Logger().Cm().LastParameters(19)[0], 5);  // the last probe

    // A type-7 logger without feature channels has no current readings:
    // nothing is asked.
    transport->Logger().Cm().SetReplyBytes(41, {{0, 4}});
    transport->Logger().Cm().SetReplyBytes(2, {{4, 3}, {5, 0}});
    protocol->GetLoggerAttributes(&attributes);
    ASSERT_EQ(protocol->GetLoggerType(), 7);
    const size_t quiet = commands.size();
    CPacketData none;
    EXPECT_EQ(protocol->GetPacketData(&none, &finished, &count, 0, 0), 0);
    EXPECT_EQ(commands.size(), quiet);
}

TEST_F(CmDownload, ACompactLoggerAnswersTheDataRequestWithSixteenCharacters)
{
    // Device type 0: a type-2 logger; its download follows a short answer
    // to command 8, so nothing of the answer is taken for the stream.
    transport->Logger().Cm().SetReplyBytes(41, {{0, 0}});
    CLoggerCapabilities capabilities;
    ASSERT_EQ(protocol->StartDownload(&capabilities, nullptr), 1);
    EXPECT_EQ(capabilities.GetAttributes()->GetLoggerType(), 2);
    const std::vector<Delivered> got = Drain(2000, false);
    EXPECT_EQ(protocol->IsDownloadFinished(), 1);
    EXPECT_EQ(protocol->GetErrorCode(), 0);
    ASSERT_EQ(got.size(), 18u);
    EXPECT_NEAR(got[0].value, 25.0, 1e-9);
    EXPECT_NEAR(got[17].value, 30.2, 1e-9);
}

}  // namespace cm_download_test

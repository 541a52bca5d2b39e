// The CM command exchange: the wire form of a command, reply decoding, the
// stream codings and the wake-up handshake, against the in-process CM
// persona of the logger simulator under the test clock.
#include "kalvix/comms/cm/cm_protocol.h"
#include "kalvix/comms/layer/comms_layer.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/tests/support/cm_session.h"
#include "kalvix/comms/tests/support/scripted_pump.h"
#include "kalvix/comms/tests/support/simulated_transport.h"
#include "platform/win/clock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace cm_protocol_test {

using kalvix::win::FakeClock;
using kalvix::win::ScopedTestClock;

std::string Bytes(std::initializer_list<int> values)
{
    std::string text;
    for (const int v : values)
        text += static_cast<char>(v);
    return text;
}

class CmExchange : public CmSessionTest
{
protected:
    // Puts bytes in the transport as if the logger had sent them unasked.
    void Deliver(const std::string& bytes) { transport->Deliver(bytes); }
    LONG Composed(int code) const { return static_cast<LONG>(0x80000000u | (0x710u << 16) | unsigned(code)); }

};

TEST_F(CmExchange, ACommandIsFramedCheckedAndEncoded)
{
    protocol->BuildCommand(61);
    protocol->SetCommandByte(0, 2);
    protocol->SetCommandLong(1, 0x01020304);
    protocol->EncodeCommand();
    const unsigned char* bytes = protocol->GetPacket().GetBytes();
    EXPECT_EQ(bytes[3], 0x3D);
    EXPECT_EQ(bytes[4], 0x02);
    EXPECT_EQ(Bytes({bytes[5], bytes[6], bytes[7], bytes[8]}), Bytes({1, 2, 3, 4}));
    EXPECT_EQ(bytes[15], 0xB7);
    EXPECT_EQ(std::string(protocol->GetEncodedCommand(), CCmProtocol::kEncodedLength),
              ".AAAAAADNACABACADAEAAAAAAAAAAAALH ");
}

TEST_F(CmExchange, RepliesDecodeLetterPairsRepeatsAndStrayCharacters)
{
    struct Case {
        const char* reply;
        std::vector<int> expected;  // the first decoded bytes
    };
    const Case cases[] = {
        // AB, then 09: ten more copies, then CD
        {".AB09CD", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0x23}},
        // without the leading '.' decoding starts at character 0
        {"ABCDEF", {0x01, 0x23, 0x45}},
        // a pair outside every class gives 0xFF and decoding goes on
        {"A/CD", {0xFF, 0x23}},
        // '.' and space stand for themselves; 00 is one further copy
        {"AB00 xCD", {0x01, 0x01, 0x20, 0x23}},
    };
    for (const Case& c : cases) {
        protocol->SetReplyText(c.reply, static_cast<int>(std::strlen(c.reply)));
        protocol->DecodeReply();
        const unsigned char* bytes = protocol->GetPacket().GetBytes();
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(bytes[i], c.expected[i]) << c.reply << " byte " << i;
    }
    // Offsets count from byte 4, big-endian.
    protocol->SetReplyText(".AAAAAAAAABCDEFAH", 17);
    protocol->DecodeReply();
    EXPECT_EQ(protocol->GetReplyByte(0), 0x01);
    EXPECT_EQ(protocol->GetReplyWord(0), 0x0123);
    EXPECT_EQ(protocol->GetReplyLong(0), 0x01234507u);
}

TEST_F(CmExchange, BinaryCodingDecodesAndRefusesItsInvalidBytes)
{
    struct Case {
        std::string wire;
        int ok;
        int value;
    };
    const Case cases[] = {
        {Bytes({0x7F}), 1, 0x00},
        {Bytes({0x80}), 1, 0x01},
        {Bytes({0x14, 0x95}), 1, 0x96},
        {Bytes({0x7E}), 1, 0xFF},
        {Bytes({0x00}), 0, -1},
        {Bytes({0x15}), 0, -1},
    };
    for (const Case& c : cases) {
        Deliver(c.wire);
        int value = -1;
        EXPECT_EQ(protocol->ReadStreamByte(&value), c.ok) << int(static_cast<unsigned char>(c.wire[0]));
        if (c.ok) {
            EXPECT_EQ(value, c.value);
        }
        EXPECT_EQ(protocol->GetErrorCode(), 0) << "invalid bytes fail without an error code";
    }
    // An escape whose byte never comes is a read failure.
    Deliver(Bytes({0x14}));
    int value = 0;
    EXPECT_EQ(protocol->ReadStreamByte(&value), 0);
    EXPECT_EQ(protocol->GetErrorCode(), Composed(kCmErrorReadFailed));
}

TEST_F(CmExchange, CharacterCodingDecodesPairsRepeatsAndAborts)
{
    Deliver("AB02. CD");
    std::vector<int> got;
    int value = 0;
    while (protocol->NextStreamByte(&value))
        got.push_back(value);
    EXPECT_EQ(got, (std::vector<int>{0x01, 0x01, 0x01, 0x01, 0x2E, 0x20, 0x23}));
    EXPECT_EQ(value, -1);

    protocol->ResetStreamDecoder();
    Deliver("AZ");
    EXPECT_EQ(protocol->NextStreamByte(&value), 0);
    EXPECT_EQ(protocol->GetErrorCode(), Composed(kCmErrorLoggerAborted));
}

TEST_F(CmExchange, TheEchoTestRunsTheWholeExchangeWithThePersona)
{
    ASSERT_EQ(protocol->EchoTest(), 1);
    EXPECT_EQ(Cm().Commands(), std::vector<int>{1});
    EXPECT_EQ(Cm().WakeUps(), 1);
    // What went out: XON, 's' after the run of 'S', then the 34 characters.
    ASSERT_GE(transport->Writes().size(), 3u);
    EXPECT_EQ(transport->Writes()[0], Bytes({0x11}));
    EXPECT_EQ(transport->Writes()[1], "s");
    EXPECT_EQ(transport->Writes()[2].size(), 34u);

    // A reply that does not echo fails the data check.
    Cm().SetReplyBytes(1, {{3, 'X'}});
    EXPECT_EQ(protocol->EchoTest(), 0);
    EXPECT_EQ(protocol->GetErrorCode(), Composed(kCmErrorBadCheck));
}

TEST_F(CmExchange, TheWakeUpEndsOnZWithoutAnErrorAndAfterAHundredCharactersWithError1)
{
    // A logger that answers the first 'S' with 'Z'.
    transport->Logger().SetPersona("silent");
    Deliver(std::string(6, 'S') + "Z");
    EXPECT_EQ(protocol->WakeUpLogger(), 0);
    EXPECT_EQ(protocol->GetErrorCode(), 0);

    transport->Purge(1);
    Deliver(std::string(6, 'S') + std::string(100, 'x'));
    EXPECT_EQ(protocol->WakeUpLogger(), 0);
    EXPECT_EQ(protocol->GetErrorCode(), Composed(kCmErrorNoWakeUp));

    // Silence is a read failure.
    transport->Purge(1);
    EXPECT_EQ(protocol->WakeUpLogger(), 0);
    EXPECT_EQ(protocol->GetErrorCode() & 0xFFFF, kCmErrorReadFailed);
}

TEST_F(CmExchange, ACancelDuringThePauseEndsTheCommand)
{
    pump.at = 3;
    pump.action = [this] { protocol->SetCancelFlag(1); };
    protocol->BuildCommand(41);
    const DWORD start = GetTickCount();
    EXPECT_EQ(protocol->SendCommand(), 0);
    EXPECT_LT(GetTickCount() - start, static_cast<DWORD>(CCmProtocol::kCommandPauseMs));
    EXPECT_EQ(protocol->GetErrorCode(), 0);
}

TEST_F(CmExchange, AnExchangeReadsThePersonasReplyAndASilentLoggerFailsTheRead)
{
    protocol->BuildCommand(41);
    ASSERT_EQ(protocol->ExchangeCommand(0), 1);
    protocol->DecodeReply();
    EXPECT_EQ(protocol->GetReplyByte(0), 6);
    EXPECT_EQ(transport->Logger().CommandLog().back(), "CM:41");

    transport->Logger().SetPersona("silent");
    EXPECT_EQ(protocol->ExchangeCommand(0), 0);
    EXPECT_EQ(protocol->GetErrorCode() & 0xFFFF, kCmErrorReadFailed);
}

// What goes wrong in an exchange reaches the logger's error events through
// the supervisor: the transport's own code first, when it has one, then the
// protocol's composed code.
TEST(CmErrors, AFailedExchangeIsReportedToTheLoggersErrorEvents)
{
    kalvix::win::FakeClock clock;
    kalvix::win::ScopedTestClock useClock{&clock};
    CScriptedPump pump;
    SetCommsMessagePump(&pump);
    CLogger logger(0);
    std::vector<long> codes;
    logger.SetCommsErrorHandler([&codes](const SLoggerCommsErrorEvent& e) {
        codes.push_back(e.code);
        return 1;
    });
    CSimulatedTransport* transport = nullptr;
    SetTransportMaker(kTransportSerial, []() -> CLowLevelComms* { return new CSimulatedTransport; });
    {
        CCmProtocol protocol(logger.GetCommsLayer()->GetSupervisor());
        SetTransportMaker(kTransportSerial, nullptr);
        transport = static_cast<CSimulatedTransport*>(protocol.GetTransport(0));
        transport->Logger().SetPersona("cm");
        ASSERT_EQ(protocol.Connect(1, 0, nullptr), 1);

        protocol.BuildCommand(41);
        ASSERT_EQ(protocol.ExchangeCommand(0), 1);
        EXPECT_TRUE(codes.empty()) << "a good exchange reports nothing";

        transport->Logger().SetPersona("silent");
        EXPECT_EQ(protocol.ExchangeCommand(0), 0);
        ASSERT_FALSE(codes.empty());
        EXPECT_EQ(codes.back(), protocol.GetErrorCode());
        EXPECT_EQ(codes.back() & 0xFFFF, kCmErrorReadFailed);
        EXPECT_EQ((codes.back() >> 16) & 0x7FFF, 0x710) << "the protocol's own facility";

    }
    SetCommsMessagePump(nullptr);
}

TEST_F(CmExchange, CMTelemetryIsRecognisedByItsRepeatedChecksum)
{
    struct Case {
        std::string bytes;
        int expected;
    };
    const std::string prefix = Bytes({0x90, 0x91, 0x92, 0x93, 0x94, 0x95});
    const Case cases[] = {
        {prefix + Bytes({0x91, 0xB3, 0x91, 0xB3, 0xF4, 0xF4}), 1},
        {prefix + Bytes({0x91, 0xB3, 0x91, 0xB4, 0xF4, 0xF4}), 0},
        // an escaped value takes two bytes
        {prefix + Bytes({0x91, 0x14, 0x95, 0x91, 0x14, 0x95, 0xF4, 0xF4}), 1},
        // the pair must lie above index 6
        {Bytes({0x91, 0xB3, 0x91, 0xB3, 0xF4, 0xF4, 0x80}), 0},
        // a later pair is found after a failed one
        {prefix + Bytes({0x91, 0xB3, 0x91, 0xB4, 0xF4, 0xF4, 0x80, 0x81, 0x80, 0x81, 0xF4, 0xF4}), 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CCmProtocol::IsCMTelemetry(reinterpret_cast<const unsigned char*>(c.bytes.data()),
                                             static_cast<int>(c.bytes.size()), 0),
                  c.expected)
            << c.bytes.size();
}

TEST(CmSimulator, RepliesAreWrittenWithRepeatsAndFiller)
{
    const std::uint8_t bytes[16] = {0, 0, 0, 0x3D, 6, 6, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0xAB};
    const std::string wire = loggersim::CmLoggerSimulator::EncodeReply(bytes);
    EXPECT_EQ(wire.size(), 34u);
    EXPECT_EQ(wire.substr(0, 19), ".AA01DNAGAGABAA06KL");
}

}  // namespace cm_protocol_test

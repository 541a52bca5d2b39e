// CM identification, state and programming against the in-process CM
// persona under the test clock and a fixed wall clock.
#include "kalvix/comms/cm/cm_protocol.h"
#include "kalvix/comms/tests/support/cm_session.h"
#include "kalvix/comms/tests/support/scripted_pump.h"
#include "kalvix/comms/tests/support/simulated_transport.h"
#include "kalvix/logger/logger_attributes.h"
#include "kalvix/logger/logger_capabilities.h"
#include "kalvix/logger/logger_communication_capabilities.h"
#include "kalvix/logger/logger_types.h"
#include "kalvix/logger/logger_volatile.h"
#include "kalvix/logger/probe.h"
#include "kalvix/logger/probe_profile.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/logger/sample_interval.h"
#include "kalvix/logger/sample_profile.h"
#include "kalvix/logger/trigger_limits.h"
#include "kalvix/logger/trigger_profile.h"
#include "platform/afx/datetime.h"
#include "platform/win/clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace cm_programming_test {

using kalvix::win::FakeClock;
using kalvix::win::ScopedTestClock;

// Microseconds, at namespace scope because the wall clock hook takes a plain function pointer,
// which cannot carry state. Time stands still between calls to SetLocalNow, so two reads of the
// current time within a test give the same instant.
long long g_wallMicroseconds = 0;
long long FixedWall() { return g_wallMicroseconds; }

// Sets the wall clock so that the local time is the one given.
void SetLocalNow(int year, int month, int day, int hour, int minute, int second)
{
    // Seconds of the wanted civil time, counted as if local time were UTC. This is a first guess
    // that the lines below correct by the zone offset.
    const long long wanted =
        kalvix::afx::DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 +
        hour * 3600 + minute * 60 + second;
    g_wallMicroseconds = wanted * 1000000;
    // Reading the time back shows how far the machine's zone moves the guess. In a zone one hour
    // ahead, 9:07 reads as 10:07, so shown - wanted is 3600 and the wall clock is set back 3600
    // seconds. FixedWall must already be installed, or this would read a different clock and the
    // correction would be meaningless.
    const COleDateTime local = COleDateTime::GetCurrentTime();
    const long long shown = kalvix::afx::DaysFromCivil(local.GetYear(), static_cast<unsigned>(local.GetMonth()),
                                                       static_cast<unsigned>(local.GetDay())) * 86400 +
                            local.GetHour() * 3600 + local.GetMinute() * 60 + local.GetSecond();
    g_wallMicroseconds -= (shown - wanted) * 1000000;
}

// A simulated CM logger that notes the test clock's tick of every write.
class TimedTransport : public CSimulatedTransport
{
public:
    int SendPacket(const char* data, int length) override
    {
        // Taken before the packet is handed on, so the tick marks the start of the write and
        // leaves out anything the base class does to the clock.
        ticks.push_back(GetTickCount());
        return CSimulatedTransport::SendPacket(data, length);
    }
    // One entry per SendPacket call, in call order. The programming session test pairs ticks[i]
    // with Writes()[i], so an entry must be added on each call, whatever the base class returns.
    std::vector<DWORD> ticks;
};

// Connects a fresh protocol object to a simulated logger for each test, with both clocks under
// control. Tests set reply bytes on the simulator, call the protocol, then compare the command
// codes and parameters the simulator recorded.
class CmProgramming : public ::testing::Test
{
protected:
    // The order matters: SetLocalNow reads the time back through FixedWall, so the hook goes in
    // first, and the pump is in place before the protocol is built. The start time of 2024-03-15
    // 09:07:00 is what the date codes expected in later tests are made from.
    void SetUp() override
    {
        kalvix::afx::SetWallClockForTesting(&FixedWall);
        SetLocalNow(2024, 3, 15, 9, 7, 0);
        SetCommsMessagePump(&pump);
        protocol = MakeCmOnSimulator(transport);
        // A fatal failure here makes gtest skip the test body but still run TearDown, so the
        // global hooks are removed either way.
        ASSERT_EQ(protocol->IsConnected(), 1);
    }
    void TearDown() override
    {
        // The protocol goes first, while the pump and the wall clock are still installed, so that
        // its destructor cannot meet a hook that has been taken away. The hooks are process-wide
        // and would otherwise leak into the next test, the pump as a dangling pointer.
        protocol.reset();
        SetCommsMessagePump(nullptr);
        kalvix::afx::SetWallClockForTesting(nullptr);
    }
    loggersim::CmLoggerSimulator& Cm() { return transport->Logger().Cm(); }
    // Returns a copy of the codes recorded from index first on. Callers take Commands().size()
    // before the step they examine, so first is at most the current size; a larger value would
    // give an invalid range.
    std::vector<int> CommandsSince(size_t first) const
    {
        const auto& all = transport->Logger().Cm().Commands();
        return std::vector<int>(all.begin() + static_cast<long>(first), all.end());
    }
    // Joins the first four parameter bytes of the last such command, high byte first: 00 00 00 58
    // hex gives 88. Fewer than four bytes give -1, which none of the expected values equals.
    long ParameterLong(int code)
    {
        const std::vector<std::uint8_t> p = Cm().LastParameters(code);
        return p.size() < 4 ? -1 : static_cast<long>((p[0] << 24) | (p[1] << 16) | (p[2] << 8) | p[3]);
    }

    // Declared before useClock, which keeps its address. Members are destroyed in reverse order,
    // so the scope ends before the clock it points to.
    FakeClock clock;
    ScopedTestClock useClock{&clock};
    CScriptedPump pump;
    std::unique_ptr<CCmProtocol> protocol;
    // Filled in by MakeCmOnSimulator and not deleted by the fixture. It is for use inside a test
    // body, while the protocol is alive.
    TimedTransport* transport = nullptr;
};

TEST_F(CmProgramming, LoggersAreIdentifiedByDeviceTypeDiagnosticsAndChannels)
{
    struct Case {
        int device, first, second, channels, temperatureFlag;
        int type;
    };
    // The rows vary one input at a time where it decides the type. With device 6 and diagnostics
    // 6/95, four channels give 14 and six give 12; with first value 5, a second value of 69 gives
    // 8 and 70 gives 12; with device 9, the temperature flag separates 3 from 2.
    const Case cases[] = {
        {6, 6, 95, 4, 0, 14}, {6, 6, 95, 6, 0, 12}, {6, 5, 69, 6, 0, 8},  {6, 5, 70, 6, 0, 12},
        {7, 7, 0, 10, 0, 9},  {6, 8, 0, 5, 0, 11},  {6, 1, 0, 6, 0, 4},   {9, 0, 0, 8, 2, 3},
        {9, 0, 0, 8, 1, 2},   {0, 0, 0, 8, 0, 2},   {4, 2, 0, 8, 0, 27},  {4, 3, 0, 8, 0, 7},
        {18, 0, 0, 5, 0, 11}, {5, 0, 0, 8, 0, 27},
    };
    for (const Case& c : cases) {
        // All rows run on one protocol object, so each identification has to replace the type left
        // by the row before it.
        Cm().SetReplyBytes(41, {{0, static_cast<std::uint8_t>(c.device)}});
        Cm().SetReplyBytes(2, {{4, static_cast<std::uint8_t>(c.first)}, {5, static_cast<std::uint8_t>(c.second)}});
        Cm().SetReplyBytes(3, {{8, static_cast<std::uint8_t>(c.channels)}});
        Cm().SetReplyBytes(45, {{7, static_cast<std::uint8_t>(c.temperatureFlag)}});
        CLoggerAttributes attributes;
        const int result = protocol->GetLoggerAttributes(&attributes);
        EXPECT_EQ(protocol->GetLoggerType(), c.type) << c.device << "/" << c.first << "/" << c.second;
        // Type 27 is the failing case: the call returns 0, yet the protocol still reports 27 as
        // its type. The caller's attributes are not checked then.
        if (c.type == 27) {
            EXPECT_EQ(result, 0);
        } else {
            EXPECT_EQ(attributes.GetLoggerType(), c.type);
        }
    }
}

TEST_F(CmProgramming, TheType8PersonaIsReadWhole)
{
    CLoggerAttributes attributes;
    ASSERT_EQ(protocol->GetLoggerAttributes(&attributes), 1);
    EXPECT_EQ(attributes.GetLoggerType(), 8);
    EXPECT_EQ(attributes.GetProbeCount(), 6);
    EXPECT_EQ(attributes.GetMemoryCapacity(), 0x7FFF);
    EXPECT_EQ(CString(attributes.GetIdentityString(0)), CString("123456"));
    EXPECT_DOUBLE_EQ(attributes.GetMaximumWorkingTemperature()->GetCelsius(), 80.0);
    // This compares the whole history, so it also shows that connecting in SetUp sent no command.
    // The same six codes reappear wherever a test identifies a type 8 logger.
    EXPECT_EQ(Cm().Commands(), (std::vector<int>{41, 2, 63, 3, 60, 5}));
}

TEST(CmCodes, TemperaturesReadingsAndDateCodes)
{
    // The code is tenths of a degree above -200, with the rest cut off rather than rounded: 25.04
    // gives 2250.4 and so 2250, and -0.05 gives 1999.5 and so 1999.
    EXPECT_EQ(CCmProtocol::EncodeTemperature(25.04), 2250);
    EXPECT_EQ(CCmProtocol::EncodeTemperature(-0.05), 1999);
    EXPECT_EQ(CCmProtocol::EncodeTemperature(-10.0), 1900);
    // The inverse scale, code / 10 - 200: 2500 gives 250 - 200 = 50.
    EXPECT_DOUBLE_EQ(CCmProtocol::ConvertReadingCode(2500), 50.0);
    EXPECT_DOUBLE_EQ(CCmProtocol::ConvertReadingCode(0), -200.0);
    // Codes at the top of the range do not follow the scale. 0xFFFF and 0xFFF9 become huge values
    // that differ by 2; both lie below 2^53, so a double holds them exactly and they can be told
    // apart. 0xFF10 comes back as its own number, 65296.
    EXPECT_DOUBLE_EQ(CCmProtocol::ConvertReadingCode(0xFFFF), 8999999999999999.0);
    EXPECT_DOUBLE_EQ(CCmProtocol::ConvertReadingCode(0xFFF9), 8999999999999997.0);
    EXPECT_DOUBLE_EQ(CCmProtocol::ConvertReadingCode(0xFF10), 65296.0);

    unsigned char code[8];
    CCmProtocol::BuildDateCode(COleDateTime(2024, 3, 15, 9, 7, 0), code);
    // The layout is month letter, two-digit year, day, hour, two-digit minute and a zero byte. The
    // month counts from A = 0, so March is D; day and hour are single digits that go on with
    // letters after 9, so 15 is F. The explicit length of 8 makes the comparison include the zero
    // byte.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(code), 8), std::string("D24F907\0", 8));
    // The highest month, day and hour show the ends of the ranges: 12 is M, 31 is V and 23 is N.
    CCmProtocol::BuildDateCode(COleDateTime(2031, 12, 31, 23, 59, 0), code);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(code), 7), "M31VN59");
}

TEST_F(CmProgramming, TheTriggerDelayCountsFullDates)
{
    struct Case {
        int year, month, day, hour, minute, second;
        int aheadSeconds;
    };
    const Case cases[] = {
        {2024, 3, 15, 9, 7, 0, 90},
        // across the end of a month and of a year
        {2024, 1, 31, 23, 59, 30, 90},
        {2024, 12, 31, 23, 0, 0, 7200},
        // more than 31 days ahead
        {2024, 3, 1, 0, 0, 0, 40 * 86400},
    };
    for (const Case& c : cases) {
        SetLocalNow(c.year, c.month, c.day, c.hour, c.minute, c.second);
        // The wall clock does not move between building the profile and sending it, so the delay
        // sent depends on aheadSeconds alone and not on how long the test takes.
        const CTriggerProfile profile =
            CmTriggerProfile(COleDateTime::GetCurrentTime() + COleDateTimeSpan(0, 0, 0, c.aheadSeconds), 2, 25.04);
        const size_t first = Cm().Commands().size();
        ASSERT_EQ(protocol->SetTriggerProfile(profile), 1);
        EXPECT_EQ(CommandsSince(first), (std::vector<int>{18, 14, 21}));
        // The delay goes out two seconds short: 90 becomes 88, and 40 days become 3456000 - 2 =
        // 3455998. As the clock is frozen, the two seconds are part of the calculation and not
        // elapsed time.
        EXPECT_EQ(ParameterLong(18), c.aheadSeconds - 2) << c.month << "/" << c.day;
        // The temperature is sent as two bytes, high byte first: 8 * 256 + 202 = 2250, the code
        // for 25.04.
        EXPECT_EQ(Cm().LastParameters(14)[0] * 256 + Cm().LastParameters(14)[1], 2250);
        EXPECT_EQ(Cm().LastParameters(21)[0], 3);
    }
}

TEST_F(CmProgramming, ACompactLoggerWithoutBatteryIsNotAskedForOne)
{
    // These replies make the logger a type 2, which the assertion below confirms before the
    // battery check relies on it.
    Cm().SetReplyBytes(41, {{0, 0}});
    Cm().SetReplyBytes(2, {{4, 3}, {5, 0}});
    Cm().SetReplyBytes(3, {{8, 8}});
    ASSERT_EQ(protocol->GetLoggerAttributes(nullptr), 1);
    ASSERT_EQ(protocol->GetLoggerType(), 2);
    const size_t first = Cm().Commands().size();
    CVolatile state;
    ASSERT_EQ(protocol->GetVolatile(&state), 1);
    const std::vector<int> sent = CommandsSince(first);
    // Command 43 is the battery query. For this type it must not be sent, and the state then
    // carries -6 in place of a charge.
    EXPECT_EQ(std::count(sent.begin(), sent.end(), 43), 0);
    EXPECT_EQ(state.GetBatteryState(), -6);

    // The type-8 persona is asked, and answers 80.
    Cm().SetReplyBytes(41, {{0, 6}});
    Cm().SetReplyBytes(2, {{4, 5}, {5, 69}});
    ASSERT_EQ(protocol->GetLoggerAttributes(nullptr), 1);
    // The same state object is passed again, so the -6 from the first read has to be overwritten.
    ASSERT_EQ(protocol->GetVolatile(&state), 1);
    EXPECT_EQ(state.GetBatteryState(), 80);
}

// A reset reads the channel list twice (with the capabilities and with the
// reset parameters): the remaining time still divides the memory by the
// six channels enabled, not by twelve.
TEST_F(CmProgramming, TheRemainingTimeCountsEachEnabledChannelOnceHoweverOftenTheChannelsAreRead)
{
    ASSERT_EQ(protocol->GetLoggerAttributes(nullptr), 1);
    // Each round uses the same protocol object, so a channel count that added up over reads would
    // show from the second round on.
    for (int read = 1; read <= 3; ++read) {
        CProbeProfile probes;
        ASSERT_EQ(protocol->GetProbeProfile(&probes), 1);
        CSampleProfile sample;
        ASSERT_EQ(protocol->GetSampleProfile(&sample, 0), 1);
        CVolatile state;
        ASSERT_EQ(protocol->GetVolatile(&state), 1);
        // Memory 32767 readings over six channels at one second.
        EXPECT_EQ(state.GetRecordingTime()->GetMilliseconds(), 32767LL / 6 * 1000) << read;
    }
}

TEST_F(CmProgramming, LoggingTimeIsCappedExceptOnType9)
{
    struct Case {
        int type;
        long long expected;
    };
    // 100000 readings over two channels are 50000 each. Types 4 and 8 are cut to 32756 readings,
    // while type 9 keeps all 50000; at 1000 ms each, the results are 32756 and 50000 seconds.
    for (const Case c : {Case{4, 32756LL * 1000}, Case{9, 50000LL * 1000}, Case{8, 32756LL * 1000}}) {
        protocol->GetAttributes().SetLoggerType(c.type);
        EXPECT_EQ(protocol->EstimateLoggingTime(100000, 2, 1000, 0), c.expected) << c.type;
    }
    // No channels gives a time of zero instead of a division by zero.
    EXPECT_EQ(protocol->EstimateLoggingTime(100000, 0, 1000, 0), 0);
    // For type 7 with a group given as the last argument, the estimate comes from the channel
    // table: the memory argument is 0 and the result is still 3 * 9000 / 3 = 9000 readings of one
    // second.
    protocol->GetAttributes().SetLoggerType(7);
    protocol->SetChannelTableWord(1, 9000);
    EXPECT_EQ(protocol->EstimateLoggingTime(0, 2, 1000, 2), 3LL * 9000 / 3 * 1000);
}

TEST_F(CmProgramming, AProgrammingSessionSendsItsCommandsInOrder)
{
    ASSERT_EQ(protocol->BeginSession(), 1);
    ASSERT_EQ(protocol->SetSampleProfile(CmOneIntervalProfile(2000)), 1);
    CProbeProfile probes;
    probes.BuildDefaultProbes(6, 6);
    // 0x15 is binary 10101, which enables the probes with indexes 0, 2 and 4.
    probes.SetEnabledMask(0x15);
    ASSERT_EQ(protocol->SetProbeProfile(probes), 1);
    ASSERT_EQ(protocol->SetTriggerProfile(
                  CmTriggerProfile(COleDateTime::GetCurrentTime() + COleDateTimeSpan(0, 0, 1, 30), 0, 0.0)),
              1);
    ASSERT_EQ(protocol->GetLoggerAttributes(nullptr), 1);
    CString tag;
    // Marks where the reset's packets begin, so the tick check further down sees no earlier
    // command.
    const size_t resetStart = transport->Writes().size();
    ASSERT_EQ(protocol->DoReset(&tag, 0), 1);
    ASSERT_EQ(protocol->EndReset(0, 0), 1);

    // After 1, 41 and 2 come the interval (9), the probe mask (12), the trigger (18, 14, 21), the
    // six identification commands and the eight of the reset. DoReset alone sends those last
    // eight, as the refused start test shows, so EndReset adds none here.
    EXPECT_EQ(Cm().Commands(), (std::vector<int>{1, 41, 2, 9, 12, 18, 14, 21, 41, 2, 63, 3, 60, 5, 6, 4, 66, 13,
                                                  2, 3, 16, 7}));
    // The interval is sent in units of 10 ms, so 2000 ms becomes 200.
    EXPECT_EQ(ParameterLong(9), 200);
    EXPECT_EQ(Cm().LastParameters(12)[0], 0x15);
    // The trigger lies 1 minute 30 seconds ahead, and two seconds are taken off: 88.
    EXPECT_EQ(ParameterLong(18), 88);
    const std::vector<std::uint8_t> date = Cm().LastParameters(6);
    EXPECT_EQ(std::string(date.begin(), date.begin() + 8), std::string("D24F907\0", 8));

    // Command 13 goes out at least 790 ms after command 66's reply.
    std::vector<DWORD> commandTicks;
    // Packets of 34 bytes are the commands; the other writes are left out so that the indexes
    // below count commands.
    for (size_t i = resetStart; i < transport->Writes().size(); ++i)
        if (transport->Writes()[i].size() == 34)
            commandTicks.push_back(transport->ticks[i]);
    ASSERT_EQ(commandTicks.size(), 8u);
    // The reset sends 6, 4, 66, 13 and so on, so index 2 is command 66 and index 3 is command 13.
    // The check below it uses the gap between 4 and 66 as a control: the wait belongs to this one
    // step and not to each command. The braces turn the constant into an unsigned value of the
    // same type as the tick difference.
    EXPECT_GE(commandTicks[3] - commandTicks[2], DWORD{CCmProtocol::kResetSettleMs});
    EXPECT_LT(commandTicks[2] - commandTicks[1], DWORD{CCmProtocol::kResetSettleMs});
}

TEST_F(CmProgramming, ARefusedStartFailsTheResetAfterTheReadBack)
{
    // A 1 in the first reply byte of command 4 stands for the refusal.
    Cm().SetReplyBytes(4, {{0, 1}});
    ASSERT_EQ(protocol->GetLoggerAttributes(nullptr), 1);
    const size_t first = Cm().Commands().size();
    // The refusal does not cut the sequence short: all eight reset commands are still sent, and
    // the failure shows in the result and in the low 16 bits of the error code. A null tag pointer
    // is accepted.
    EXPECT_EQ(protocol->DoReset(nullptr, 0), 0);
    EXPECT_EQ(protocol->GetErrorCode() & 0xFFFF, kCmErrorNotReset);
    EXPECT_EQ(CommandsSince(first), (std::vector<int>{6, 4, 66, 13, 2, 3, 16, 7}));
}

TEST_F(CmProgramming, ATagIsWrittenOnlyWhereTheLoggerKeepsOne)
{
    // Type 8 keeps no tag.
    ASSERT_EQ(protocol->GetLoggerAttributes(nullptr), 1);
    CString tag("old");
    // Asking for a tag with the second argument set to 1 fails on this type, and the caller's old
    // text is cleared rather than left looking like a valid tag.
    EXPECT_EQ(protocol->DoReset(&tag, 1), 0);
    EXPECT_EQ(tag, CString());

    // Type 12 with a second diagnostic value above 7 does: date code OR'd
    // with the serial number.
    Cm().SetReplyBytes(2, {{4, 5}, {5, 80}});
    ASSERT_EQ(protocol->GetLoggerAttributes(nullptr), 1);
    ASSERT_EQ(protocol->GetLoggerType(), 12);
    EXPECT_EQ(protocol->DoReset(&tag, 1), 1);
    const std::vector<std::uint8_t> written = Cm().LastParameters(74);
    const std::string serial = "123456";
    const std::string date("D24F907\0", 8);
    // The first byte is 'D' (0x44) OR '1' (0x31) = 0x75, the letter u. The serial has six
    // characters, so the last two bytes are the date code unchanged: '7' and zero.
    for (size_t i = 0; i < 8; ++i) {
        const std::uint8_t expected =
            static_cast<std::uint8_t>(date[i] | (i < serial.size() ? serial[i] : 0));
        EXPECT_EQ(written[i], expected) << i;
    }
    // The eighth byte is zero and the seven before it are not, so the tag reads as a string of
    // seven characters.
    EXPECT_EQ(std::string(tag.GetString()).size(), 7u);
}

// ---- what the logger offers

// Identifies the simulated logger as the device type and diagnostics given.
// The temperature range is -40 to 420 degrees.
void IdentifyAs(CCmProtocol& protocol, loggersim::CmLoggerSimulator& cm, int device, int first, int channels,
                int second = 69)
{
    cm.SetReplyBytes(41, {{0, static_cast<std::uint8_t>(device)}});
    cm.SetReplyBytes(2, {{4, static_cast<std::uint8_t>(first)}, {5, static_cast<std::uint8_t>(second)}});
    // Bytes 4 to 7 are two temperature codes, high byte first, on the scale of tenths above -200:
    // 0x0640 = 1600 gives -40, and 0x1838 = 6200 gives 420.
    cm.SetReplyBytes(3, {{4, 0x06}, {5, 0x40}, {6, 0x18}, {7, 0x38}, {8, static_cast<std::uint8_t>(channels)}});
    CLoggerAttributes attributes;
    // The result is dropped, so a test that depends on the type should check GetLoggerType itself.
    protocol.GetLoggerAttributes(&attributes);
}

std::vector<unsigned> BaudRates(const CLoggerCommunicationCapabilities& capabilities)
{
    std::vector<unsigned> rates;
    for (int i = 0; i < capabilities.GetBaudRateCount(); ++i)
        rates.push_back(capabilities.GetBaudRate(i));
    return rates;
}

TEST_F(CmProgramming, CommunicationCapabilitiesComeFromTheTypeAndTheTelemetryQuery)
{
    // Status byte B with bit 2: a telemetry module; command 70 with bit 2
    // of its first long and the values 7 and 9.
    Cm().SetReplyBytes(2, {{0, 1}, {3, 0x04}, {4, 5}, {5, 69}});
    // The first long is sent high byte first, so its bit 2 sits in byte 3. The values in bytes 8
    // and 9 come back below as GetWord4 and GetWord12.
    Cm().SetReplyBytes(70, {{3, 0x04}, {8, 7}, {9, 9}});
    CLoggerCapabilities capabilities;
    CVolatile state;
    const size_t before = Cm().Commands().size();
    ASSERT_EQ(protocol->GetLoggerInformation(&capabilities, &state, 1), 1);
    EXPECT_EQ(capabilities.GetAttributes()->GetLoggerType(), 8);
    const CLoggerCommunicationCapabilities& read = *capabilities.GetCommunicationCapabilities();
    EXPECT_EQ(read.GetCanCommunicate(), 1);
    EXPECT_EQ(read.GetSecondTelemetryFlag(), 1);
    EXPECT_EQ(read.GetTelemetrySupported(), 0);
    EXPECT_EQ(read.GetWord4(), 7);
    EXPECT_EQ(read.GetWord12(), 9);
    EXPECT_EQ(read.GetTelemetryKind(), 2);
    EXPECT_EQ(read.GetWord6(), 1);  // binary transfer
    EXPECT_EQ(read.GetWord7(), 1);  // clock
    EXPECT_EQ(read.GetWord8(), 0);  // no internal-channel option
    EXPECT_EQ(BaudRates(read), (std::vector<unsigned>{9600, 19200}));
    EXPECT_EQ(read.GetSlot(0), 1);
    EXPECT_EQ(state.GetBatteryState(), 80);
    const std::vector<int> sent = CommandsSince(before);
    EXPECT_NE(std::find(sent.begin(), sent.end(), 70), sent.end());
    EXPECT_EQ(sent.back(), 19);

    // Without bit 2 the first telemetry flag is set instead; without the
    // capabilities asked for nothing more is read.
    Cm().SetReplyBytes(70, {{3, 0x00}});
    CLoggerCommunicationCapabilities second;
    ASSERT_EQ(protocol->GetCommunicationCapabilities(&second), 1);
    EXPECT_EQ(second.GetTelemetrySupported(), 1);
    EXPECT_EQ(second.GetSecondTelemetryFlag(), 0);
    const size_t count = Cm().Commands().size();
    ASSERT_EQ(protocol->GetLoggerInformation(&capabilities, &state, 0), 1);
    // The six identification commands are followed by command 1 alone; the telemetry query 70 is
    // not among them.
    EXPECT_EQ(CommandsSince(count), (std::vector<int>{41, 2, 63, 3, 60, 5, 1}));

    struct Case {
        int device, first, channels;
        std::vector<unsigned> rates;
        int second, kind;
    };
    const Case cases[] = {
        {6, 5, 6, {9600, 19200}, 1, 1},        // type 8
        {0, 0, 8, {9600}, 0, 0},               // type 2
        {4, 3, 8, {9600, 19200, 38400}, 0, 0},  // type 7
    };
    for (const Case& c : cases) {
        IdentifyAs(*protocol, Cm(), c.device, c.first, c.channels);
        const size_t quiet = Cm().Commands().size();
        CLoggerCommunicationCapabilities defaults;
        ASSERT_EQ(protocol->GetDefaultCommunicationCapabilities(&defaults, 0), 1);
        // The defaults are worked out from the identified type without sending anything. For type
        // 8 they give telemetry kind 1, where the live query above gave 2.
        EXPECT_EQ(Cm().Commands().size(), quiet);
        EXPECT_EQ(BaudRates(defaults), c.rates) << protocol->GetLoggerType();
        EXPECT_EQ(defaults.GetSecondTelemetryFlag(), c.second);
        EXPECT_EQ(defaults.GetTelemetryKind(), c.kind);
        EXPECT_EQ(defaults.GetWord8(), protocol->GetLoggerType() == 7 ? 1 : 0);
    }
}

TEST_F(CmProgramming, LimitProfilesFollowTheTypeAndFillDefinitionKWithEntriesUpToK)
{
    CLimitProfile limits;
    // Limits depend on the type, so the call fails until the logger has been identified.
    ASSERT_EQ(protocol->GetDefaultLimitProfile(&limits, 0), 0);  // not identified yet

    IdentifyAs(*protocol, Cm(), 6, 5, 6);  // type 8: telemetry
    ASSERT_EQ(protocol->GetLimitProfile(&limits), 1);
    // Definition k offers entries 0 to k, so definition 3 shows the full set for the type, and
    // definition 0 further down has just its first entry.
    CLimitDefinition* all = limits.GetLimitDefinition(3);
    const long long shortest[4] = {100, 200, 200, 0};
    for (unsigned e = 0; e < 4; ++e) {
        EXPECT_EQ(all->GetAvailable(e), 1) << e;
        EXPECT_EQ(all->GetIntervalLimit(e)->GetShortest()->GetMilliseconds(), shortest[e]) << e;
        EXPECT_DOUBLE_EQ(all->GetTemperatureLimit(e)->GetHighest()->GetCelsius(), 420.0);
        EXPECT_DOUBLE_EQ(all->GetTemperatureLimit(e)->GetLowest()->GetCelsius(), -40.0);
    }
    EXPECT_EQ(all->GetIntervalLimit(0)->GetLongest()->GetMilliseconds(), 3600000);
    CLimitDefinition* first = limits.GetLimitDefinition(0);
    EXPECT_EQ(first->GetAvailable(0), 1);
    EXPECT_EQ(first->GetAvailable(1), 0);
    // An entry that is not offered reads as zero, so GetAvailable has to be asked before a limit
    // is used.
    EXPECT_EQ(first->GetIntervalLimit(1)->GetShortest()->GetMilliseconds(), 0);
    CSampleProfile sample;
    ASSERT_EQ(protocol->GetDefaultSampleProfile(&sample, 0), 1);
    // The default sample interval equals the shortest one allowed for entry 0.
    EXPECT_EQ(sample.GetProbeSampleIntervals(0)->GetInterval(0)->GetInterval().GetMilliseconds(), 100);

    IdentifyAs(*protocol, Cm(), 0, 0, 8);  // type 2: no telemetry
    ASSERT_EQ(protocol->GetLimitProfile(&limits), 1);
    // Fetched again because the profile has been refilled since, and the earlier pointer may no
    // longer refer to its contents.
    all = limits.GetLimitDefinition(3);
    EXPECT_EQ(all->GetIntervalLimit(0)->GetShortest()->GetMilliseconds(), 5000);
    EXPECT_EQ(all->GetAvailable(1), 0);
    EXPECT_DOUBLE_EQ(all->GetTemperatureLimit(1)->GetHighest()->GetCelsius(), 0.0);
    EXPECT_DOUBLE_EQ(all->GetTemperatureLimit(0)->GetHighest()->GetCelsius(), 420.0);

    IdentifyAs(*protocol, Cm(), 4, 3, 8);  // type 7 without feature channels
    ASSERT_EQ(protocol->GetLimitProfile(&limits), 1);
    // Here even entry 0 has no temperature range, although the logger reported 420 degrees.
    EXPECT_DOUBLE_EQ(limits.GetLimitDefinition(0)->GetTemperatureLimit(0)->GetHighest()->GetCelsius(), 0.0);
}

TEST_F(CmProgramming, TriggerKindsAndTheDefaultChannelListDependOnTheType)
{
    struct Case {
        int device, first, second, channels, type;
        unsigned flags;
        int probes;
    };
    const Case cases[] = {
        {6, 5, 69, 6, 8, 0x0F, 6}, {6, 8, 0, 5, 11, 0x13, 5}, {6, 6, 80, 6, 12, 0x3F, 6},
        {0, 0, 0, 8, 2, 0x0B, 8},  {7, 7, 0, 10, 9, 0x0F, 10},
    };
    for (const Case& c : cases) {
        // IdentifyAs takes the channel count before the second diagnostic value, the reverse of
        // their order in Case.
        IdentifyAs(*protocol, Cm(), c.device, c.first, c.channels, c.second);
        ASSERT_EQ(protocol->GetLoggerType(), c.type);
        CTriggerCapabilities triggers;
        ASSERT_EQ(protocol->GetTriggerCapabilities(&triggers), 1);
        EXPECT_EQ(triggers.GetFlags(), c.flags) << c.type;
        CProbeProfile probes;
        ASSERT_EQ(protocol->GetDefaultProbeProfile(&probes, 1), 1);
        EXPECT_EQ(probes.GetProbeCount(), c.probes) << c.type;
        EXPECT_EQ(probes.CountEnabled(), c.probes);
        EXPECT_EQ(probes.GetProbe(0)->GetProbeType(), 18);
        EXPECT_EQ(protocol->GetAttributes().GetMemoryCapacity(), GetDefaultMemoryCapacity(c.type, c.probes));
        EXPECT_EQ(protocol->GetAttributes().GetCmFlag(), c.type == 2 ? 1 : 0);
    }
}

TEST_F(CmProgramming, TheTriggerOfTheLastRunIsCountedBackFromNow)
{
    // 2147483647 - 20 x 90: the trigger was 90 seconds ago.
    const std::uint32_t counter = 2147483647u - 1800u;
    Cm().SetReplyBytes(34, {{2, static_cast<std::uint8_t>(counter >> 24)},
                            {3, static_cast<std::uint8_t>(counter >> 16)},
                            {4, static_cast<std::uint8_t>(counter >> 8)},
                            {5, static_cast<std::uint8_t>(counter)}});
    CTriggerProfile profile;
    ASSERT_EQ(protocol->GetTriggerProfile(&profile), 1);
    ASSERT_NE(profile.GetTriggerDefinitions(0), nullptr);
    const COleDateTime when = profile.GetTriggerDefinitions(0)->GetTriggerQuantity(0)->GetTriggerTime();
    // SecondsBetween is positive when its first argument is the earlier time. The frozen wall
    // clock makes the difference exactly 90, and exactly 0 for the default trigger below, which is
    // set to now.
    EXPECT_EQ(CCmProtocol::SecondsBetween(when, COleDateTime::GetCurrentTime()), 90);

    CTriggerProfile defaults;
    ASSERT_EQ(protocol->GetDefaultTriggerProfile(&defaults, 0), 1);
    EXPECT_EQ(CCmProtocol::SecondsBetween(defaults.GetTriggerDefinitions(0)->GetTriggerQuantity(0)->GetTriggerTime(),
                                          COleDateTime::GetCurrentTime()),
              0);
}

TEST_F(CmProgramming, RemainingTimeForResetParametersCountsTheirEnabledProbes)
{
    CLoggerAttributes attributes;
    ASSERT_EQ(protocol->GetLoggerAttributes(&attributes), 1);  // memory 0x7FFF
    CResetParameters parameters;
    for (int i = 0; i < 6; ++i)
        parameters.GetProbeProfile()->AddProbe(CProbe());
    // Enables two of the six probes. The estimate must use this mask and not the logger's own six
    // channels, which would give 5461 readings instead of 32767 / 2 = 16383.
    parameters.GetProbeProfile()->SetEnabledMask(0x3);
    *parameters.GetSampleProfile() = CmOneIntervalProfile(1000);
    CVolatile state;
    ASSERT_EQ(protocol->GetVolatileForParameters(&parameters, &state), 1);
    EXPECT_EQ(state.GetRecordingTime()->GetMilliseconds(), (0x7FFF / 2) * 1000LL);
    EXPECT_EQ(state.GetBatteryState(), 80);
}

TEST_F(CmProgramming, AType7ReadsItsChannelTableOnce)
{
    IdentifyAs(*protocol, Cm(), 4, 3, 8);
    ASSERT_EQ(protocol->GetLoggerType(), 7);
    // The value is read from reply bytes 2 to 5, high byte first: 0x2710 is 10000. It is set
    // before the first probe read because the table is then kept.
    Cm().SetReplyBytes(62, {{2, 0}, {3, 0}, {4, 0x27}, {5, 0x10}});  // 10000
    const size_t before = Cm().Commands().size();
    CProbeProfile probes;
    ASSERT_EQ(protocol->GetProbeProfile(&probes), 1);
    const std::vector<int> sent = CommandsSince(before);
    // Seven requests fill the table from word 2 to word 8; word 1 is not read and stays 0.
    EXPECT_EQ(std::count(sent.begin(), sent.end(), 62), 7);
    EXPECT_EQ(Cm().LastParameters(62)[1], 17);
    EXPECT_EQ(protocol->GetChannelTableWord(2), 10000);
    EXPECT_EQ(protocol->GetChannelTableWord(8), 10000);
    EXPECT_EQ(protocol->GetChannelTableWord(1), 0);
    // Group 4 uses word 2: 5 x 10000 / (4 + 1) readings.
    EXPECT_EQ(protocol->EstimateLoggingTime(0, 4, 1000, 4), 10000 * 1000LL);

    const size_t again = Cm().Commands().size();
    ASSERT_EQ(protocol->GetProbeProfile(&probes), 1);
    const std::vector<int> second = CommandsSince(again);
    // The table is kept in the protocol object, so a second read of the probes sends no further
    // table requests.
    EXPECT_EQ(std::count(second.begin(), second.end(), 62), 0);
}

}  // namespace cm_programming_test

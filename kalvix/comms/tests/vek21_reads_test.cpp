// The 21-series status, statistics, calibration and table reads against the
// in-process simulator: reply layouts, the values each reply must hold, and
// the bounds on what the logger claims.
#include "kalvix/comms/tests/support/vek21_session.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/logger/logger_capabilities.h"
#include "kalvix/logger/logger_statistics.h"
#include "kalvix/logger/logger_volatile.h"
#include "kalvix/logger/packet_data.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace vek21_reads_test {


// A TI table of size bytes: the 20-byte header with its size, then a
// pattern.
std::string TITable(std::int32_t size)
{
    std::string table = std::string(12, 'H') + Vek21Le32(size) + Vek21Le32(7);
    for (std::int32_t i = 20; i < size; ++i)
        table += static_cast<char>(i * 13 + 1);
    return table.substr(0, static_cast<size_t>(size));
}

using Vek21Reads = Vek21Session;

TEST_F(Vek21Reads, BatteryStateOfAChargeableBatteryIsAPercentageOrAState)
{
    struct Case {
        const char* reply;
        int state;
    };
    const Case cases[] = {
        {"01199970123203.91", -4}, {"01199980123203.91", -3}, {"01101500123203.91", -2},
        {"01100850123203.91", 85}, {"01099970123203.91", 9997},  // not chargeable: as given
    };
    protocol->SetProtocolVersion(2.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        Logger().SetAnswer("BATT", c.reply);
        CVolatile state;
        ASSERT_EQ(protocol->GetVolatile(&state), 1);
        EXPECT_EQ(state.GetBatteryState(), c.state);
        EXPECT_EQ(state.GetBatteryType(), 1);
        EXPECT_EQ(state.m_nBatteryHours, 123);
        EXPECT_EQ(state.m_nChargerState, 2);
        EXPECT_DOUBLE_EQ(state.m_dBatteryVolts, 3.91);
        EXPECT_DOUBLE_EQ(state.GetInternalTemperature()->GetCelsius(), 25.0);
    }
    Logger().SetAnswer("BATT", "011008");  // six characters: too short
    CVolatile state;
    state.SetBatteryState(42);
    EXPECT_EQ(protocol->GetVolatile(&state), 0);
    EXPECT_EQ(state.GetBatteryState(), 42);
}

// Reading the logger with its capabilities also reads its present state;
// without them the state is not asked for, and a state that cannot be read
// fails the read.
TEST_F(Vek21Reads, LoggerInformationWithCapabilitiesReadsThePresentState)
{
    protocol->SetProtocolVersion(2.0);
    Logger().SetAnswer("BATT", "01100850123203.91");
    CLoggerCapabilities capabilities;
    CVolatile state;
    state.SetBatteryState(42);
    ASSERT_EQ(protocol->GetLoggerInformation(&capabilities, &state, 0), 1);
    EXPECT_EQ(state.GetBatteryState(), 42) << "not asked for without the capabilities";
    ASSERT_EQ(protocol->GetLoggerInformation(&capabilities, &state, 1), 1);
    EXPECT_EQ(state.GetBatteryState(), 85);
    EXPECT_EQ(state.m_nBatteryHours, 123);

    Logger().SetAnswer("BATT", "011008");  // too short to be a state
    EXPECT_EQ(protocol->GetLoggerInformation(&capabilities, &state, 1), 0);
}

TEST_F(Vek21Reads, TemperatureRepliesMustHaveTheLengthOfTheProtocolVersion)
{
    CDegreesC first, second, third;
    protocol->SetProtocolVersion(2.0);
    Logger().SetAnswer("TEMP", "0225002300");
    EXPECT_EQ(protocol->GetTemperatures(&first, &second, &third), 0);
    EXPECT_DOUBLE_EQ(first.GetCelsius(), 0.0);

    Logger().SetAnswer("TEMP", "022500230002400");
    ASSERT_EQ(protocol->GetTemperatures(&first, &second, &third), 1);
    EXPECT_DOUBLE_EQ(first.GetCelsius(), 25.0);
    EXPECT_DOUBLE_EQ(second.GetCelsius(), 30.0);
    EXPECT_DOUBLE_EQ(third.GetCelsius(), 40.0);
    CDegreesC maximum;
    ASSERT_EQ(protocol->GetMaximumInternalTemperature(&maximum), 1);
    EXPECT_DOUBLE_EQ(maximum.GetCelsius(), 40.0);

    protocol->SetProtocolVersion(1.21);
    EXPECT_EQ(protocol->GetTemperatures(&first, &second, &third), 0);
    Logger().SetAnswer("TEMP", "0225002300");
    ASSERT_EQ(protocol->GetMaximumInternalTemperature(&maximum), 1);
    EXPECT_DOUBLE_EQ(maximum.GetCelsius(), 30.0);
}

TEST_F(Vek21Reads, StatisticsFillTheThreeColumnsAndAShortTableIsRefused)
{
    CLoggerStatistics statistics;
    ASSERT_EQ(protocol->GetLoggerStatistics(&statistics), 1);
    EXPECT_DOUBLE_EQ(statistics.GetTemperature(0).GetCelsius(), 25.0);
    EXPECT_DOUBLE_EQ(statistics.GetTemperature(1).GetCelsius(), 30.0);
    EXPECT_DOUBLE_EQ(statistics.GetTemperature(2).GetCelsius(), 45.0);
    EXPECT_EQ(statistics.GetCounter(1, 0), 1);
    EXPECT_EQ(statistics.GetCounter(9, 0), 9);
    EXPECT_EQ(statistics.GetCounter(9, 1), 19);
    EXPECT_EQ(statistics.GetFirstDuration(1).GetMilliseconds(), 3600000);
    EXPECT_EQ(statistics.GetSecondDuration(0).GetMilliseconds(), 7200000);
    EXPECT_EQ(statistics.GetSecondDuration(2).GetMilliseconds(), 60000);

    Logger().SetAnswer("STTS", std::string(123, '\1'));
    CLoggerStatistics untouched;
    EXPECT_EQ(protocol->GetLoggerStatistics(&untouched), 0);
    EXPECT_EQ(untouched, CLoggerStatistics());
}

TEST_F(Vek21Reads, TheTICountNeedsAReplyThatHoldsIt)
{
    int count = -1;
    Service().SetTICount(3);
    ASSERT_EQ(protocol->GetNumberOfTIs(&count), 1);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(Sent("TRIF", 'A'), std::vector<std::string>{"00"});
    Logger().SetAnswer("TRIF", "00");
    count = -1;
    EXPECT_EQ(protocol->GetNumberOfTIs(&count), 0);
    EXPECT_EQ(count, -1);
}

TEST_F(Vek21Reads, ATITableIsReadAfterItsHeaderInStepsOfAtMost512Bytes)
{
    const std::string table = TITable(1000);
    Service().TITables()[{1, 4}] = table;
    std::vector<unsigned char> buffer(2000, 0xEE);
    ASSERT_EQ(protocol->GetVek21TITable(1, buffer.data(), static_cast<int>(buffer.size()), 4), 1);
    EXPECT_EQ(Sent("TRIF", 'A'), std::vector<std::string>{"0201"});
    EXPECT_EQ(Sent("TRIF", 'R'), (std::vector<std::string>{"0004000000020", "0004001400512", "0004021400468"}));
    EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + 1000), table);
    EXPECT_EQ(buffer[1000], 0xEE);

    // A smaller buffer takes the start of the table.
    std::vector<unsigned char> small(100);
    ASSERT_EQ(protocol->GetVek21TITable(1, small.data(), 100, 4), 1);
    EXPECT_EQ(std::string(small.begin(), small.end()), table.substr(0, 100));
}

TEST_F(Vek21Reads, TITableSizesAndStepsTheLoggerReportsAreBounded)
{
    std::vector<unsigned char> buffer(64);
    // No table stored: the header's marker says so.
    EXPECT_EQ(protocol->GetVek21TITable(0, buffer.data(), 64, 9), 0);
    EXPECT_EQ(Sent("TRIF", 'R').size(), 1u);

    for (const std::int32_t size : {-5, 65537, 0x7FFFFFFF}) {
        SCOPED_TRACE(size);
        Service().TITables()[{0, 1}] = std::string(12, 'H') + Vek21Le32(size) + Vek21Le32(0);
        const size_t before = Sent("TRIF", 'R').size();
        EXPECT_EQ(protocol->GetVek21TITable(0, buffer.data(), 64, 1), 0);
        EXPECT_EQ(Sent("TRIF", 'R').size(), before + 1);
    }

    // A logger that delivers nothing after the header is asked three more
    // times, not for ever.
    Service().TITables()[{0, 2}] = TITable(100);
    Service().SetTIStepLimit(0);
    const size_t before = Sent("TRIF", 'R').size();
    EXPECT_EQ(protocol->GetVek21TITable(0, buffer.data(), 64, 2), 0);
    EXPECT_EQ(Sent("TRIF", 'R').size(), before + 1 + 4);

    // Steps of 30 bytes fill the table all the same.
    Service().SetTIStepLimit(30);
    std::vector<unsigned char> whole(100);
    ASSERT_EQ(protocol->GetVek21TITable(0, whole.data(), 100, 2), 1);
    EXPECT_EQ(std::string(whole.begin(), whole.end()), TITable(100));
}

TEST_F(Vek21Reads, ATIReplyThatDeliversMoreThanAskedIsRefused)
{
    // The logger claims 21 bytes for a 20-byte request.
    Logger().SetAnswer("TRIF", "00030000" + std::string("00021") + std::string(21, '\0'));
    std::vector<unsigned char> buffer(64);
    EXPECT_EQ(protocol->GetVek21TITable(0, buffer.data(), 64, 3), 0);
}

TEST_F(Vek21Reads, ACalibrationAreaIsReadUntilTheLoggerRefusesWithReason128)
{
    std::string area(1024, '\0');
    for (size_t i = 0; i < area.size(); ++i)
        area[i] = static_cast<char>(i * 3);
    Service().CalibrationAreas()[7] = area;
    std::vector<unsigned char> data;
    ASSERT_EQ(protocol->ReadCalibrationArea(7, &data), 1);
    EXPECT_EQ(std::string(data.begin(), data.end()), area);
    EXPECT_EQ(Sent("CALI", 'R'), (std::vector<std::string>{"00700000512", "00700512512", "00701024512"}));

    std::vector<unsigned char> empty{1, 2};
    ASSERT_EQ(protocol->ReadCalibrationArea(8, &empty), 1);
    EXPECT_TRUE(empty.empty());

    unsigned char record[20] = {};
    ASSERT_EQ(protocol->ReadCalibrationRecord(7, 100, record), 1);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(record), 20), area.substr(100, 20));
    EXPECT_EQ(protocol->ReadCalibrationRecord(1000, 0, record), 0);

    Logger().SetRefusal("CALI", 5);
    std::vector<unsigned char> refused{1};
    EXPECT_EQ(protocol->ReadCalibrationArea(7, &refused), 0);
    EXPECT_EQ(refused.size(), 1u);
}

TEST_F(Vek21Reads, ACalibrationStepWithoutBytesEndsTheReadInsteadOfLoopingOnIt)
{
    Logger().SetAnswer("CALI", "00000000000");
    std::vector<unsigned char> data;
    EXPECT_EQ(protocol->ReadCalibrationArea(0, &data), 0);
    EXPECT_EQ(Sent("CALI").size(), 1u);
}

TEST_F(Vek21Reads, CalibrateSendsBoardChannelAndReferenceAndReportsTheLoggersCode)
{
    int code = -1;
    ASSERT_EQ(protocol->Calibrate(12, -1234, 3, &code), 1);
    EXPECT_EQ(code, 0);
    ASSERT_EQ(protocol->Calibrate(12, 5000, 0, &code), 1);
    EXPECT_EQ(Sent("CALI", 'A'), (std::vector<std::string>{"32001234", "12005000"}));

    Service().SetCalibrateResult(7);
    EXPECT_EQ(protocol->Calibrate(1, 1, 0, &code), 0);
    EXPECT_EQ(code, 7);

    Logger().SetFaults("CALI", loggersim::CommandFaults{3, 0, 0, 0, false});
    EXPECT_EQ(protocol->Calibrate(1, 1, 0, &code), 0);
    EXPECT_EQ(code, kVek21NoResponse);
}

TEST_F(Vek21Reads, CalibrationReadingsTakeOffTheOffsetExceptForABrokenProbe)
{
    const int switches[4] = {1, 0, 1, 0};
    std::vector<int> values;
    ASSERT_EQ(protocol->GetCalibrationReadings(2, switches, &values), 1);
    EXPECT_EQ(values, (std::vector<int>{10, 20, 65534, 30}));
    ASSERT_EQ(protocol->GetCalibrationReadings(7, switches, &values), 1);
    EXPECT_EQ(Sent("CRDG"), (std::vector<std::string>{"1010150", "1010050"}));

    // Count 4 but three values.
    Logger().SetAnswer("CRDG", "0000000004" + std::string(18, '0'));
    std::vector<int> untouched{5};
    EXPECT_EQ(protocol->GetCalibrationReadings(1, switches, &untouched), 0);
    EXPECT_EQ(untouched, std::vector<int>{5});
}

TEST_F(Vek21Reads, InstantReadingsFollowTheLayoutOfTheirKind)
{
    struct Case {
        int kind;
        std::vector<double> readings;
    };
    const Case cases[] = {
        {3, {10, 20, 30, 40, 5}},
        {4, {10, 20, 30, 40, 5}},
        {1, {100, 101, 102, 103, 5}},
        {5, {0, 1, 2, 3, 5, 1000, 1001, 1002, 1003, 5, 2000, 2001, 2002, 2003, 5, 10, 20, 30, 40, 5, 10, 20, 30, 40, 5}},
        {9, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        CPacketData data;
        ASSERT_EQ(protocol->GetInstantReadings(&data, 2, c.kind, 0, 0, 1), 1);
        EXPECT_EQ(Vek21Readings(data), c.readings);
        EXPECT_EQ(Sent("CIMP").back(), "0100" + std::to_string(c.kind));
    }
    CPacketData data;
    ASSERT_EQ(protocol->GetInstantReadings(&data, 7, 7, 0, 0, 0), 1);
    EXPECT_EQ(Sent("CIMP").back(), "00500");
}

TEST_F(Vek21Reads, InstantReadingsThatClaimMoreChannelsThanTheReplyHoldsAreRefused)
{
    // Nine channels of kind 3 need 40 bytes; the reply has 8.
    Logger().SetAnswer("CIMP", "X00000000" + std::string("09") + std::string(8, '\1'));
    CPacketData data;
    EXPECT_EQ(protocol->GetInstantReadings(&data, 1, 3, 0, 0, 0), 0);
    EXPECT_EQ(protocol->GetInstantReadings(&data, 1, 3, 0, 0, 1), 0);
    EXPECT_EQ(data.GetReadingCount(), 0);
    Logger().SetAnswer("CIMP", "Y0000000001" + std::string(8, '\1'));
    EXPECT_EQ(protocol->GetInstantReadings(&data, 1, 3, 0, 0, 0), 0);
}

TEST_F(Vek21Reads, ATestSheetTravelsInPagesAndReadsBackAsWritten)
{
    SVek21TestSheet sheet;
    std::memcpy(sheet.m_firstText, "ABCDfirst text  xxxx", 20);
    sheet.m_firstValue = -7;
    std::memcpy(sheet.m_longText + 20, "long text tail..", 16);
    sheet.m_longValue = 123456;
    std::memcpy(sheet.m_comment, "comment", 7);
    sheet.m_flag = 9;
    std::memcpy(sheet.m_laterTexts[4], "tenth text", 10);
    sheet.m_laterValues[4] = 10;
    for (int i = 0; i < 1001; ++i)
        sheet.m_data.push_back(static_cast<std::uint8_t>(i));
    ASSERT_EQ(protocol->WriteTestSheet(sheet), 1);
    const std::vector<std::string> pages = Sent("TSHT", 'W');
    ASSERT_EQ(pages.size(), 4u);
    EXPECT_EQ(pages[0].size(), 309u);
    EXPECT_EQ(pages[0].substr(3, 16), "first text  xxxx");
    EXPECT_EQ(pages[1].size(), 503u);
    EXPECT_EQ(pages[3], "003" + std::string(1, static_cast<char>(1000 & 0xFF)));

    SVek21TestSheet read;
    ASSERT_EQ(protocol->ReadTestSheet(&read), 1);
    EXPECT_EQ(std::string(read.m_firstText + 4, 16), "first text  xxxx");
    EXPECT_EQ(read.m_firstValue, -7);
    EXPECT_EQ(std::string(read.m_longText + 20, 16), "long text tail..");
    EXPECT_EQ(read.m_longValue, 123456);
    EXPECT_STREQ(read.m_comment, "comment");
    EXPECT_EQ(read.m_flag, 9);
    EXPECT_STREQ(read.m_laterTexts[4], "tenth text");
    EXPECT_EQ(read.m_laterValues[4], 10);
    EXPECT_EQ(read.m_data, sheet.m_data);
}

TEST_F(Vek21Reads, NoStoredSheetGivesAClearedRecordAndLongDataStopsAt65535Bytes)
{
    SVek21TestSheet sheet;
    sheet.m_firstValue = 5;
    sheet.m_data = {1, 2, 3};
    ASSERT_EQ(protocol->ReadTestSheet(&sheet), 1);
    EXPECT_EQ(sheet.m_firstValue, 0);
    EXPECT_TRUE(sheet.m_data.empty());

    Service().TestSheetPage0() = std::string(306, 'p');
    Service().TestSheetData() = std::string(70000, 'd');
    ASSERT_EQ(protocol->ReadTestSheet(&sheet), 1);
    EXPECT_EQ(sheet.m_data.size(), 65535u);
    EXPECT_EQ(Sent("TSHT", 'R').size(), 1u + 1u + 132u);  // the refused page 0 above, page 0, 132 pages

    // A short page 0 is not read past.
    Logger().SetAnswer("TSHT", "000" + std::string(100, 'x'));
    EXPECT_EQ(protocol->ReadTestSheet(&sheet), 0);
}

// A protocol whose attribute read is counted instead of asking the logger.
class CountingAttributesProtocol : public CVek21Protocol
{
public:
    CountingAttributesProtocol() : CVek21Protocol(nullptr, 1) {}
    int GetLoggerAttributes(CLoggerAttributes* attributes) override
    {
        ++reads;
        attributes->SetLoggerType(19);
        return 1;
    }
    int reads = 0;
};

TEST_F(Vek21Reads, TheStatusReadTakesFreshAttributesOnlyAfterAnAcknowledgedSTAT)
{
    SetTransportMaker(kTransportSerial, []() -> CLowLevelComms* { return new CSimulatedTransport; });
    CountingAttributesProtocol counting;
    SetTransportMaker(kTransportSerial, nullptr);
    ASSERT_EQ(counting.Connect(1, 0, nullptr), 1);
    auto* simulated = static_cast<CSimulatedTransport*>(counting.GetTransport(0));
    CLoggerCapabilities holder;
    ASSERT_EQ(counting.GetLoggerStatus(&holder), 1);
    EXPECT_EQ(holder.GetAttributes()->GetLoggerType(), 19);
    EXPECT_EQ(counting.reads, 1);
    EXPECT_EQ(simulated->Logger().CommandLog(), std::vector<std::string>{"STAT"});

    simulated->Logger().SetRefusal("STAT", 3);
    CLoggerCapabilities untouched;
    EXPECT_EQ(counting.GetLoggerStatus(&untouched), 0);
    EXPECT_EQ(counting.reads, 1);
    EXPECT_NE(untouched.GetAttributes()->GetLoggerType(), 19);
}

}  // namespace vek21_reads_test

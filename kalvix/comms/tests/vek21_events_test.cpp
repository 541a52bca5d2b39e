// The 21-series logger details, run headers and run geometry, the block
// decoding and the reset and start commands, against the in-process run
// personas of the simulator under the test clock.
#include "kalvix/comms/cm/cm_protocol.h"
#include "kalvix/comms/tests/support/logger_session.h"
#include "kalvix/comms/vek21/vek21_protocol.h"
#include "kalvix/foundation/debug_trace.h"
#include "kalvix/logger/probe.h"
#include "kalvix/logger/probe_profile.h"
#include "kalvix/logger/sample_interval.h"
#include "kalvix/logger/sample_profile.h"
#include "kalvix/logger/trigger_profile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace vek21_events_test {

using loggersim::SimulatedEvent;

// Joins a CVek21Protocol to an in-process simulator, so a test can drive the protocol and then
// check both its results and the commands the logger received. Setup is not tied to the gtest
// hook: a test body calls Open itself, which lets it choose a persona or fill s_setup first, and
// lets a loop go through Open and TearDown once per case.
class Vek21Events : public ::testing::Test
{
protected:
    // The transport maker is installed just around the protocol's constructor and removed straight
    // after, so this protocol gets the simulated transport and a later one does not inherit the
    // maker. The static_cast below depends on that order, because it does not check the type it is
    // given. The persona and the message pump are also in place before the constructor runs.
    void Open(const std::string& persona = "vek21-16")
    {
        CSessionTransport::s_persona = persona;
        SetCommsMessagePump(&pump);
        SetTransportMaker(kTransportSerial, &CSessionTransport::Make);
        protocol = std::make_unique<CVek21Protocol>(nullptr, 1);
        SetTransportMaker(kTransportSerial, nullptr);
        transport = static_cast<CSimulatedTransport*>(protocol->GetTransport(0));
        ASSERT_EQ(protocol->Connect(1, 0, nullptr), 1);
    }
    // Tests that loop over cases call this after each case, and gtest calls it again when the body
    // ends, so each step must stand being repeated. Once the protocol is reset, transport must not
    // be used until the next Open assigns it again.
    void TearDown() override
    {
        protocol.reset();
        SetCommsMessagePump(nullptr);
        // The hook is static and outlives the test. It can hold a lambda that captures a loop
        // variable by reference, as the protocol version test does, so it has to be dropped before
        // a later Open could call it.
        CSessionTransport::s_setup = nullptr;
        // This flag belongs to the class and not to one protocol object, so a cancellation left
        // set would carry over into the next test.
        CVek21Protocol::m_bStaticCancelOperation = 0;
    }
    loggersim::LoggerSimulator& Logger() { return transport->Logger(); }
    // Matches on the command name alone, whatever its access letter or data. Use Sent where the
    // contents matter.
    int Count(const std::string& name) const
    {
        const auto& log = transport->Logger().CommandLog();
        return static_cast<int>(std::count(log.begin(), log.end(), name));
    }
    // Joins the access letter and the data into one string, in the order received.
    // RunEventTest(3), for instance, shows up under "ETST" as "A3", and a write of "MR00" under
    // "MODE" as "WMR00".
    std::vector<std::string> Sent(const std::string& name) const
    {
        std::vector<std::string> data;
        for (const loggersim::ReceivedCommand& command : transport->Logger().Commands())
            if (command.name == name)
                data.push_back(std::string(1, command.access) + command.data);
        return data;
    }

    // The declaration order matters: useClock takes the address of clock, and members are
    // destroyed in reverse order, so the test clock is uninstalled before the clock itself goes.
    // The pump is likewise declared before the protocol and outlives it.
    kalvix::win::FakeClock clock;
    kalvix::win::ScopedTestClock useClock{&clock};
    CScriptedPump pump;
    std::unique_ptr<CVek21Protocol> protocol;
    CSimulatedTransport* transport = nullptr;
};

// ---- identification

TEST_F(Vek21Events, TheQueryIsSentOnceToTellA21SeriesLogger)
{
    // Open expects Connect to succeed for the silent persona too, so a connection by itself does
    // not prove that a logger answers; the query does. The count of 1 in both cases shows that an
    // unanswered query is not repeated.
    for (const std::string persona : {"vek21-16", "silent"}) {
        Open(persona);
        EXPECT_EQ(CVek21Protocol::IsVek21Logger(transport, 0, nullptr), persona == "silent" ? 0 : 1);
        EXPECT_EQ(Count("QUERY"), 1);
        TearDown();
    }
}

// ---- details

TEST_F(Vek21Events, DetailsAreReadOnceIn15SecondsAndAgainAfter)
{
    Open();
    ASSERT_EQ(protocol->CacheLoggerDetails(), 1);
    // Exactly 15000 ms still counts as fresh, so the second call is served from the cached record.
    // The further 1000 ms brings the age to 16 s and forces a new read, which sends ERRO and VPRO
    // again along with LDET.
    clock.Advance(15000);
    ASSERT_EQ(protocol->CacheLoggerDetails(), 1);
    EXPECT_EQ(Count("LDET"), 1);
    clock.Advance(1000);
    ASSERT_EQ(protocol->CacheLoggerDetails(), 1);
    EXPECT_EQ(Count("ERRO"), 2);
    EXPECT_EQ(Count("VPRO"), 2);
    EXPECT_EQ(Count("LDET"), 2);

    const SVek21LoggerDetails& d = protocol->GetLoggerDetailsRecord();
    EXPECT_EQ(d.m_loggerType, 16u);
    EXPECT_EQ(d.m_serialNumber, 123456u);
    EXPECT_EQ(d.m_protocolMajor, 4);
    EXPECT_EQ(d.m_protocolMinor, 3);
    EXPECT_EQ(d.m_capabilities, 0x1FFD);
    EXPECT_EQ(d.m_moduleCount, 2u);
    EXPECT_EQ(d.m_dataMemorySize, 524288u);
    // The version number is the major part plus a hundredth of the minor part: 4 and 3 give 4.03,
    // not 4.3.
    EXPECT_DOUBLE_EQ(protocol->GetProtocolVersion(), 4.03);
    EXPECT_EQ(protocol->GetModuleChannelCount(), 8);
}

TEST_F(Vek21Events, ReadingTheAttributesDumpsDetailsAndRunHeaders)
{
    // The string is static so that the lambda can reach it without a capture. It then keeps its
    // contents between runs of the test, hence the clear.
    static std::string captured;
    captured.clear();
    SetDebugOutputSink([](const char* text) { captured += text; });
    Open();
    CLoggerAttributes attributes;
    const int read = protocol->GetLoggerAttributes(&attributes);
    // The sink is removed before the first assertion on the result, so a failed read cannot leave
    // it installed for later tests.
    SetDebugOutputSink(nullptr);
    ASSERT_EQ(read, 1);
    // The dump numbers events from one while header indexes start at zero: with three recorded
    // runs, EVENT 3 is filled in and EVENT 4 is reported as not set. The status 0440 is made of
    // 0x0400 (HOTDATA) and 0x0040 (DATA_VALID).
    for (const char* line : {"Module 1 Type = TC_TYPEK, Channels = 4\n", "PeripheralByte = 20 - PERIPH_RFT \n",
                             "LoggerStatus = 0440 - HOTDATA DATA_VALID \n", "-- EVENT 3 --\nTriggerType = Start Button,",
                             "Termination Reason = TI Unplugged\n", "-- EVENT 4 --\nEvent is not set\n"})
        EXPECT_NE(captured.find(line), std::string::npos) << line;
    EXPECT_EQ(attributes.GetRecordedRunCount(), 3);
}

TEST_F(Vek21Events, AStartedLoggerKeepsItsDetailsForGood)
{
    Open();
    ASSERT_EQ(protocol->EndReset(0, 0), 1);
    // A minute is four times the 15 s for which a record otherwise stays fresh. A single LDET over
    // the whole test shows that the age no longer matters once EndReset has started the logger.
    clock.Advance(60000);
    protocol->CacheLoggerDetails();
    protocol->ReadEventHeaders();
    EXPECT_EQ(Count("LDET"), 1);
}

TEST_F(Vek21Events, DetailsOfTheWrongLengthAreIgnoredAndTheOldRecordStays)
{
    // An answer one byte short and one byte long are both rejected, so the length has to match
    // exactly.
    for (const int change : {-1, 1}) {
        SCOPED_TRACE(change);
        Open();
        ASSERT_EQ(protocol->CacheLoggerDetails(), 1);
        Logger().Events().SetDetailsLengthChange(change);
        // The type changes together with the length, so a record taken from the rejected answer
        // would show 19. The record still reads 16 while AreLoggerDetailsValid says 0: callers
        // must check that flag, since the old values stay readable.
        Logger().Events().SetLoggerType(19);
        clock.Advance(16000);
        EXPECT_EQ(protocol->CacheLoggerDetails(), 0);
        EXPECT_EQ(protocol->AreLoggerDetailsValid(), 0);
        EXPECT_EQ(protocol->GetLoggerDetailsRecord().m_loggerType, 16u);
        TearDown();
    }
}

TEST(Vek21Details, BoardStatesFollowBit0x40OfTheFirstTwoCharacters)
{
    struct Case {
        const char* board;
        int major;
        int minor;
        int state;
    };
    // A state is carried in bit 0x40 of a digit and has to be masked off to get the number: 'p' is
    // '0' with the bit and 'q' is '1' with it. With no bit the state is 1, with the bit on the
    // second character 0, and with it on the first 2. So "q9.45" reads as version 19.45 in state
    // 2.
    const Case cases[] = {{"01.02", 1, 2, 1}, {"0q.02", 1, 2, 0}, {"p1.02", 1, 2, 2}, {"q9.45", 19, 45, 2}};
    for (const Case& c : cases) {
        // The record is a run of fixed-width fields without separators, so changing the width of
        // one shifts all that follow; the size check guards the 99 characters. The twenty zeros
        // after the board text carry no 0x40 bit, which is why m_boardStates[1] is expected to be
        // 1.
        std::string text = "00016123456" "04.03" "01.22" + std::string(c.board) + std::string(20, '0') + "1FFD" +
                           "2001" "002002000000" "04040000" "20" "03000" "NT" "MR" "3" "0040" "1" "0524288" "0";
        ASSERT_EQ(text.size(), 99u);
        SVek21LoggerDetails details;
        ASSERT_EQ(CVek21Protocol::ParseLoggerDetails(reinterpret_cast<const unsigned char*>(text.data()), 99, &details),
                  1);
        EXPECT_EQ(details.m_digitalBoardMajor, c.major) << c.board;
        EXPECT_EQ(details.m_digitalBoardMinor, c.minor) << c.board;
        EXPECT_EQ(details.m_boardStates[0], c.state) << c.board;
        EXPECT_EQ(details.m_boardStates[1], 1);
    }
}

TEST(Vek21Details, TiTablesGiveTheExtremesAndTheirChannelCountIsBounded)
{
    std::vector<unsigned char> table(CVek21Protocol::kTiTableSize, 0);
    // Writes a little-endian 32-bit field. The value is made unsigned before shifting so that
    // negative temperatures give their two's complement bytes.
    const auto put = [&table](int offset, std::int32_t value) {
        for (int i = 0; i < 4; ++i)
            table[static_cast<size_t>(offset + i)] = static_cast<unsigned char>(static_cast<std::uint32_t>(value) >> (8 * i));
    };
    put(24, 4711);
    put(36, 1000000);  // a damaged count: only the 16 channels the table holds are read
    // The table holds three arrays of 16 four-byte entries: kinds from 40, minimums from 104 and
    // maximums from 168, with temperatures in sixteenths of a degree. Channel 3 alone has a kind
    // that counts. The others carry a wider range, -200 to 900 degrees, which would show in the
    // result if they were not left out.
    for (int c = 0; c < 16; ++c) {
        put(40 + 4 * c, c == 3 ? 2 : 17);
        put(104 + 4 * c, (c == 3 ? -50 : -200) * 16);
        put(168 + 4 * c, (c == 3 ? 600 : 900) * 16);
    }
    SVek21LoggerDetails details;
    details.m_loggerType = 23;
    CVek21Protocol::ApplyTiTables({table.data(), nullptr}, &details);
    // Temperatures are kept as codes of 2000 plus ten per degree: -50 degrees becomes 1500 and 600
    // degrees becomes 8000. The null second table passed above adds nothing to the range.
    EXPECT_EQ(details.m_minimumTemperature, 2000 - 500);
    EXPECT_EQ(details.m_maximumTemperature, 2000 + 6000);
    EXPECT_EQ(details.m_tiTable[0].serialNumber, 4711u);
    EXPECT_EQ(details.m_tiTable[0].maximumTemperature, 8000);
}

TEST(Vek21Details, BitTextsAndChannelMappings)
{
    // One word is written per set bit, each followed by a space, so the texts end in a space. 0x30
    // is 0x10 and 0x20 together and gives two words. A module type without a name, such as 50,
    // gives an empty text and not an error.
    EXPECT_EQ(CVek21Protocol::FormatCapabilities(0x8005), CString("SERIAL_COMMS SERIAL_TELEM BT_COMMS "));
    EXPECT_EQ(CVek21Protocol::FormatPeripherals(0x30), CString("PERIPH_USB PERIPH_RFT "));
    EXPECT_EQ(CVek21Protocol::FormatLoggerStatus(0x8001), CString("NEW_EVENT LOGGER_STOPPED "));
    EXPECT_EQ(CVek21Protocol::FormatModuleType(127), CString("MISSING"));
    EXPECT_EQ(CVek21Protocol::FormatModuleType(50), CString());
    EXPECT_EQ(CVek21Protocol::ProbeTypeOfChannelType(6), 4);
    EXPECT_EQ(CVek21Protocol::ProbeTypeOfChannelType(11), 18);
    EXPECT_EQ(CVek21Protocol::MeasurementTypeOfSensor(0x82), 8);
    EXPECT_EQ(CVek21Protocol::MeasurementTypeOfSensor(17), 3);
}

// ---- the tables a details refresh reads

// A little-endian 32-bit field written into a byte string.
void PutDetailsField(std::string& bytes, size_t offset, std::int32_t value)
{
    // Grows the string with zero bytes when the field would run past its end, so fields can be put
    // in any order; a string that is long enough keeps its size.
    if (bytes.size() < offset + 4)
        bytes.resize(offset + 4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[offset + static_cast<size_t>(i)] = static_cast<char>(static_cast<std::uint32_t>(value) >> (8 * i));
}

TEST_F(Vek21Events, DetailsTakeTheirTemperatureRangeFromTheTablesTheLoggerKeeps)
{
    struct Case {
        int type;
        const char* version;
        int minor;
        int configReads;
        int tiReads;
        int minimumCode;
        int maximumCode;
    };
    // Configuration table: -50 and 300 degrees. TI 0: a type K channel from
    // -100 to 800 degrees, a channel of another kind (left out) and a type
    // R one from -20 to 1200 degrees; TI 1 keeps no table.
    const Case cases[] = {
        {16, "04.03", 3, 1, 0, 1500, 5000},
        {16, "04.01", 1, 0, 0, 0, 0},
        {23, "04.03", 3, 0, 1, 1000, 14000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        SCOPED_TRACE(c.version);
        Open();
        // The type and version can still be changed after Open, because connecting does not read
        // the details; the first CacheLoggerDetails below does.
        Logger().Events().SetLoggerType(c.type);
        Logger().Events().SetProtocolVersion(c.version, 4, c.minor);
        std::string config(244, '\0');
        PutDetailsField(config, 84, -50 * 16);
        PutDetailsField(config, 132, 300 * 16);
        Logger().SetAnswer("CONF", config);
        std::string table(CVek21Protocol::kTiTableSize, '\0');
        // The table also states its own size, at offset 12. The test that hands a table straight
        // to ApplyTiTables leaves this field at zero.
        PutDetailsField(table, 12, CVek21Protocol::kTiTableSize);
        PutDetailsField(table, 24, 777);
        PutDetailsField(table, 36, 3);
        const int kinds[3] = {2, 11, 5};
        const int minimums[3] = {-100, -250, -20};
        const int maximums[3] = {800, 2000, 1200};
        for (int k = 0; k < 3; ++k) {
            PutDetailsField(table, static_cast<size_t>(40 + 4 * k), kinds[k]);
            PutDetailsField(table, static_cast<size_t>(104 + 4 * k), minimums[k] * 16);
            PutDetailsField(table, static_cast<size_t>(168 + 4 * k), maximums[k] * 16);
        }
        Logger().Service().TITables()[{0, 0}] = table;
        Logger().Service().SetTICount(2);

        ASSERT_EQ(protocol->CacheLoggerDetails(), 1);
        const SVek21LoggerDetails& d = protocol->GetLoggerDetailsRecord();
        EXPECT_EQ(Count("CONF"), c.configReads);
        const std::vector<std::string> ti = Sent("TRIF");
        // Looks for the exact request "A00" among the TRIF commands, so requests with other data
        // do not affect the count.
        EXPECT_EQ(static_cast<int>(std::count(ti.begin(), ti.end(), "A00")), c.tiReads);
        EXPECT_EQ(d.m_minimumTemperature, c.minimumCode);
        EXPECT_EQ(d.m_maximumTemperature, c.maximumCode);
        EXPECT_EQ(d.m_tiTable[0].serialNumber, c.tiReads ? 777u : 0u);
        TearDown();
    }
}

TEST_F(Vek21Events, AType19LoggerTakesTheBoardsOfTheRunFromItsCalibrationArea)
{
    Open();
    Logger().Events().SetLoggerType(19);
    // Run 1's two board records: a type J board of 6 channels, then a
    // record that is not a board.
    std::string area(2 * 6528 + 32, '\x55');
    std::string board(3264, '\0');
    board[0] = 17;
    board[660] = 9;
    board[664] = 6;
    area.replace(6528 + 32, board.size(), board);
    // The second record is all zeros and is not counted as a board, so the module count ends at 1
    // and the probe count at the 6 channels of the first.
    area.replace(6528 + 32 + 3264, 3264, std::string(3264, '\0'));
    Logger().Service().CalibrationAreas()[17] = area;

    ASSERT_EQ(protocol->UpdateLoggerAttributes(1), 1);
    const SVek21LoggerDetails& d = protocol->GetLoggerDetailsRecord();
    EXPECT_EQ(d.m_moduleCount, 1u);
    EXPECT_EQ(d.m_modules[0].type, 9);
    EXPECT_EQ(d.m_modules[0].channels, 6);
    EXPECT_EQ(protocol->GetAttributes().GetProbeCount(), 6);
    EXPECT_EQ(protocol->AreCalibrationBoardsRead(), 1);
    const int reads = Count("CALI");
    // After the access letter come the area 017, the offset 06560 and the length 512, which shows
    // that the first read goes directly to run 1's records.
    EXPECT_EQ(Sent("CALI").front(), "R01706560512");

    // Read once until the details are read again; runs past 9 are not read.
    ASSERT_EQ(protocol->UpdateLoggerAttributes(2), 1);
    EXPECT_EQ(Count("CALI"), reads);
    EXPECT_EQ(protocol->ReadModuleTable(10), 0);
}

TEST_F(Vek21Events, HotDataAndTheInternalTemperatureLimitFollowTheDetails)
{
    struct Case {
        int type;
        std::uint32_t status;
        int workingCode;
        int hotData;
        double limit;
    };
    // The working codes use the same scale of 2000 plus ten per degree, so 3000 is 100 degrees,
    // yet type 10 reports 85. Code 3100 is 110 degrees and becomes 70 on type 15 but stays 110 on
    // type 16. Hot data follows status bit 0x0400: 0x0040 alone does not set it.
    const Case cases[] = {
        {10, 0x0400, 3000, 1, 85.0},  // type 10: always 85 degrees
        {15, 0x0040, 3100, 0, 70.0},  // type 15: 110 degrees is taken as 70
        {15, 0x0440, 3200, 1, 120.0},
        {16, 0x0000, 3100, 0, 110.0},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Each pass starts from the record left by the one before, so a case must set the type,
        // the status and the temperature code. The clock stands still, which keeps the injected
        // record fresh and stops GetLoggerAttributes from replacing it with the simulator's own.
        SVek21LoggerDetails details = protocol->GetLoggerDetailsRecord();
        details.m_loggerType = static_cast<std::uint32_t>(c.type);
        details.m_statusWord = c.status;
        details.m_maximumWorkingTemperature = static_cast<std::uint16_t>(c.workingCode);
        protocol->SetLoggerDetails(details, 4.03);
        CLoggerAttributes attributes;
        ASSERT_EQ(protocol->GetLoggerAttributes(&attributes), 1);
        EXPECT_EQ(attributes.GetHotDataFlag(), c.hotData);
        EXPECT_DOUBLE_EQ(attributes.GetMaximumWorkingTemperature()->GetCelsius(), c.limit);
    }
}

// The simulated logger keeps its hot-data flag (details status bit 10) as
// a logger does: set while it holds runs no program downloaded, cleared once
// the last block of every run was read, when told the runs are done with
// ("RUNS" 'D') and by the erase; a run left unread keeps it set. The runs
// the simulator is given (and each recording after a start) are hot.
TEST_F(Vek21Events, TheLoggerReportsHotDataUntilItsRunsAreReadOrErased)
{
    // Builds a block read as the logger receives it: one digit for the event and five for the
    // block number, which starts at 1. Event 1, block 12 is "100012".
    const auto block = [](int event, long number) {
        char data[32];
        std::snprintf(data, sizeof data, "%d%05ld", event, number);
        return loggersim::ReceivedCommand{"EVDA", 'R', data};
    };
    // Asks for as many blocks as it takes to cover the values, a partly filled last block
    // included. A count that divides evenly gets no extra read, and an event without values gets
    // none.
    const auto readToTheEnd = [&block](const loggersim::Vek21EventLogger& logger, int event) {
        std::vector<loggersim::ReceivedCommand> reads;
        const long values = static_cast<long>(logger.Events()[static_cast<size_t>(event)].values);
        for (long b = 1; (b - 1) * loggersim::Vek21EventLogger::kBlockValues < values; ++b)
            reads.push_back(block(event, b));
        return reads;
    };
    struct SCase
    {
        const char* name;
        // The commands come from a function and not a fixed list because the number of runs and
        // their lengths are known only once Open has created the simulator.
        std::function<std::vector<loggersim::ReceivedCommand>(const loggersim::Vek21EventLogger&)> commands;
        int hotAfter;
    };
    const SCase cases[] = {
        {"every run read to its end",
         [&](const loggersim::Vek21EventLogger& logger) {
             std::vector<loggersim::ReceivedCommand> all;
             for (int e = 0; e < static_cast<int>(logger.Events().size()); ++e)
                 for (const loggersim::ReceivedCommand& read : readToTheEnd(logger, e))
                     all.push_back(read);
             return all;
         },
         0},
        {"the last run left unread",
         [&](const loggersim::Vek21EventLogger& logger) {
             std::vector<loggersim::ReceivedCommand> all;
             for (int e = 0; e + 1 < static_cast<int>(logger.Events().size()); ++e)
                 for (const loggersim::ReceivedCommand& read : readToTheEnd(logger, e))
                     all.push_back(read);
             return all;
         },
         1},
        {"the runs done with",
         [](const loggersim::Vek21EventLogger&) {
             return std::vector<loggersim::ReceivedCommand>{{"RUNS", 'A', "D"}};
         },
         0},
        {"erased",
         [](const loggersim::Vek21EventLogger&) {
             return std::vector<loggersim::ReceivedCommand>{{"EVCL", 'A', ""}};
         },
         0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        loggersim::Vek21EventLogger& logger = Logger().Events();
        // With a single run, the case that leaves the last one unread would send nothing at all
        // and prove nothing.
        ASSERT_GE(logger.Events().size(), 2u);
        CLoggerAttributes attributes;
        ASSERT_EQ(protocol->GetLoggerAttributes(&attributes), 1);
        EXPECT_EQ(attributes.GetHotDataFlag(), 1) << "runs never downloaded";
        // The whole list is built before the first command is taken, so commands that change the
        // runs cannot disturb it. They go straight to the simulated logger and past the protocol,
        // which is under test only in reading the flag back.
        for (const loggersim::ReceivedCommand& command : c.commands(logger)) {
            std::vector<std::string> replies;
            logger.Take(command, replies);
        }
        clock.Advance(16000);  // the details are read afresh
        ASSERT_EQ(protocol->GetLoggerAttributes(&attributes), 1);
        EXPECT_EQ(attributes.GetHotDataFlag(), c.hotAfter);
        TearDown();
    }
}

// ---- the 21-series operations through the protocol base

TEST_F(Vek21Events, TheBaseReachesThe21SeriesOperationsAndAnswersNoneItself)
{
    Open();
    // Calling through a CProtocol reference checks that the operations are reached by virtual
    // dispatch and not just found on the concrete class.
    CProtocol& base = *protocol;
    SVek21LoggerDetails details;
    ASSERT_EQ(base.GetLoggerDetails(&details), 1);
    EXPECT_EQ(details.m_loggerType, 16u);
    CDegreesC internal;
    ASSERT_EQ(base.GetInternalTemperature(&internal), 1);
    EXPECT_DOUBLE_EQ(internal.GetCelsius(), 25.0);
    // The mode is three characters with no terminating zero, so it must not be handled as a C
    // string. The later check builds its string with an explicit length of 3.
    char mode[3] = {};
    ASSERT_EQ(base.GetLoggerMode(mode), 1);
    EXPECT_EQ(base.RunTelemetryTest(), 1);
    EXPECT_EQ(base.CompactMemory(), 1);
    EXPECT_EQ(base.RunEventTest(3), 1);
    EXPECT_EQ(Sent("TTST"), std::vector<std::string>{"A"});
    EXPECT_EQ(Sent("CMPT"), std::vector<std::string>{"A"});
    EXPECT_EQ(Sent("ETST"), std::vector<std::string>{"A3"});

    // A refused command fails.
    Logger().SetRefusal("CMPT", 1);
    EXPECT_EQ(base.CompactMemory(), 0);

    // Another protocol does not offer them and leaves the outputs alone.
    CCmProtocol cm(nullptr);
    CProtocol& other = cm;
    // The outputs start with recognisable values, 12.5 degrees and two bytes, so that a base
    // version which cleared them before returning 0 would be noticed.
    CDegreesC kept(12.5, kUnitCelsius);
    std::vector<unsigned char> area{1, 2};
    EXPECT_EQ(other.GetTemperatures(&kept, &kept, &kept), 0);
    EXPECT_EQ(other.ReadCalibrationArea(1, &area), 0);
    EXPECT_EQ(other.GetLoggerDetails(&details), 0);
    EXPECT_EQ(other.CompactMemory(), 0);
    EXPECT_DOUBLE_EQ(kept.GetCelsius(), 12.5);
    EXPECT_EQ(area.size(), 2u);
}

// ---- run headers and geometry

TEST_F(Vek21Events, AnEmptyHeaderEndsTheReadingBeforeTheSummaryHeader)
{
    Open();
    std::vector<SimulatedEvent> events(2);
    // The headers report what the simulator was given: all 10 values of the first event fall in
    // the first period, while the 20 values of the second appear as data readings with none before
    // the trigger.
    events[0].periods[0] = 10;
    events[0].values = 10;
    events[1].periods[0] = 10;
    events[1].values = 20;
    Logger().Events().SetEvents(events);
    protocol->CacheLoggerDetails();
    ASSERT_EQ(protocol->ReadEventHeaders(), 1);
    std::vector<std::string> asked;
    // The first character of each entry is the access letter; the one after it names the header.
    // Header 2 comes back empty and ends the numbered reads, so 3 to 9 are not requested, but the
    // summary header "A" still is.
    for (const std::string& data : Sent("EVDA"))
        asked.push_back(data.substr(1, 1));
    EXPECT_EQ(asked, (std::vector<std::string>{"0", "1", "2", "A"}));
    EXPECT_EQ(protocol->GetEventHeader(1).m_preTriggerReadings, 0u);
    EXPECT_EQ(protocol->GetEventHeader(1).m_dataReadings, 20u);
    EXPECT_EQ(protocol->GetEventHeader(2).m_status, SVek21EventHeader::kStatusEmpty);
    EXPECT_EQ(protocol->GetEventCount(), 2);
    EXPECT_EQ(protocol->GetTerminationReason(1), 0);
}

// Makes a recorded header for the geometry tests. Periods are in tenths of a second, so 10 is one
// second, and channels not listed stay at the header's default. The values are all counted as
// pre-trigger readings. The list must not be longer than m_probePeriods, since the index is not
// checked.
SVek21EventHeader Recorded(std::initializer_list<std::uint16_t> periods, std::uint32_t values)
{
    SVek21EventHeader header;
    header.m_status = SVek21EventHeader::kStatusRecorded;
    int c = 0;
    for (const std::uint16_t period : periods)
        header.m_probePeriods[c++] = period;
    header.m_preTriggerReadings = values;
    header.m_dataReadings = 0;
    return header;
}

TEST(Vek21Geometry, HeaderTextsOfTheDump)
{
    struct Case {
        unsigned flags;
        const char* text;
    };
    // The flags combine: 0x0040 is a time trigger, 0x0020 a duration and 0x0080 a temperature
    // trigger, which is rising when 0x8000 is also set and falling when it is not. Thus 0x80C0
    // gives the date text and the rising one. Bit 0x0001 beside 0x0004 turns an external event
    // into the start button.
    const Case cases[] = {{0x0100, "No Trigger"},
                          {0x0005, "Start Button"},
                          {0x0004, "External Event"},
                          {0x80C0, "Date Time Trigger Rising Temperature "},
                          {0x00A0, "Falling Temperature Duration "}};
    for (const Case& c : cases)
        EXPECT_EQ(CVek21Protocol::FormatTriggerFlags(c.flags), CString(c.text)) << c.flags;
    SVek21EventHeader header = Recorded({10, 0xFFFE}, 1);
    // The bytes run from the smallest unit up: second, minute, hour, day, month and the year after
    // 2000. The delay 0x0207 shows as ".27", its two bytes written one after the other.
    const std::uint8_t time[6] = {5, 4, 3, 15, 3, 24};
    std::memcpy(header.m_triggerTime, time, 6);
    header.m_triggerDelay = 0x0207;
    EXPECT_EQ(CVek21Protocol::FormatTriggerTime(header), CString("Friday, March 15 (2024) - 03-04-05.27"));
    const std::string periods = CVek21Protocol::FormatProbePeriods(header).GetString();
    // A period of 0xFFFE is dumped as the plain number 65534 and is not translated into a time.
    EXPECT_EQ(periods.substr(0, 10), "  10,65534");
    EXPECT_EQ(std::count(periods.begin(), periods.end(), '\n'), 8);
}

TEST(Vek21Geometry, HeaderQueriesGiveStartTimeChannelsAndCounts)
{
    CVek21Protocol protocol(nullptr, 1);
    SVek21EventHeader header;
    header.m_status = SVek21EventHeader::kStatusRecorded;
    const std::uint8_t time[6] = {5, 4, 3, 2, 1, 26};  // 2 January 2026, 03:04:05
    std::copy(std::begin(time), std::end(time), header.m_triggerTime);
    header.m_probePeriods[0] = 10;
    header.m_probePeriods[5] = 0xFFFE;
    header.m_preTriggerReadings = 40;
    header.m_dataReadings = 7;
    protocol.SetEventHeader(2, header);
    header.m_triggerTime[4] = 13;  // no such month
    protocol.SetEventHeader(3, header);

    COleDateTime start;
    protocol.GetEventStartTime(2, &start);
    ASSERT_EQ(start.GetStatus(), COleDateTime::valid);
    EXPECT_EQ(start.Format("%Y-%m-%d %H:%M:%S"), CString("2026-01-02 03:04:05"));
    protocol.GetEventStartTime(3, &start);
    EXPECT_EQ(start.GetStatus(), COleDateTime::invalid);
    // Begins with an entry already in the list to show that channel numbers are appended and the
    // list is not cleared. Channels are numbered from one, so periods at indexes 0 and 5 give 1
    // and 6, and 0xFFFE counts as an active channel.
    std::vector<int> numbers{99};
    protocol.GetActiveChannelNumbers(2, &numbers);
    EXPECT_EQ(numbers, (std::vector<int>{99, 1, 6}));
    EXPECT_EQ(protocol.GetPreTriggerReadings(2), 40);
    EXPECT_EQ(protocol.GetDataReadings(2), 7);
    // Indexes outside the ten headers, on either side, give 0 readings instead of reaching past
    // the array.
    EXPECT_EQ(protocol.GetPreTriggerReadings(10), 0);
    EXPECT_EQ(protocol.GetDataReadings(-1), 0);
}

TEST(Vek21Geometry, TheCycleIsTheLeastCommonMultipleOfThePeriods)
{
    struct Case {
        std::initializer_list<std::uint16_t> periods;
        std::uint16_t lcm;
    };
    // Zero periods and 0xFFFE take no part in the multiple, and a header without periods gives 0.
    // The result is a 16-bit number: 1000 and 999 have the multiple 999000, of which the low 16
    // bits, 15960, are kept.
    const Case cases[] = {{{3, 7}, 21}, {{300, 700}, 2100}, {{10, 20, 0, 20}, 20}, {{0xFFFE, 10}, 10},
                          {{1000, 999}, static_cast<std::uint16_t>(999000)}, {{}, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(CVek21Protocol::PeriodLcm(Recorded(c.periods, 1)), c.lcm);
}

TEST(Vek21Geometry, RunDurationsCountWholeCyclesAndTheRestByOffset)
{
    struct Case {
        std::uint32_t values;
        long long milliseconds;
    };
    // Periods of 1 s and 2 s make a cycle of 2 s with three values: both channels at 0 s and the
    // first again at 1 s. 30 values are ten cycles, or 20 s. The 31st and 32nd both fall at offset
    // 0 of the next cycle and add no time; the 33rd completes it and gives 22 s.
    for (const Case c : {Case{30, 20000}, Case{31, 20000}, Case{32, 20000}, Case{33, 22000}}) {
        CVek21Protocol protocol(nullptr, 1);
        protocol.SetEventHeader(0, Recorded({10, 20}, c.values));
        EXPECT_EQ(protocol.GetRunDuration(0), c.milliseconds) << c.values;
        int perCycle = 0;
        EXPECT_EQ(protocol.GetEventValueLayout(0, &perCycle, nullptr), static_cast<int>(c.values / 3));
        EXPECT_EQ(perCycle, 3);
    }
}

TEST(Vek21Geometry, EventsOfOneRunAddTheirGap)
{
    CVek21Protocol protocol(nullptr, 1);
    SVek21EventHeader first = Recorded({10}, 60);  // 60 s
    const std::uint8_t start[6] = {0, 0, 10, 1, 3, 26};
    std::memcpy(first.m_triggerTime, start, 6);
    SVek21EventHeader second = Recorded({10, 10}, 50);  // 25 s
    std::memcpy(second.m_triggerTime, start, 6);
    second.m_triggerTime[1] = 1;
    second.m_triggerTime[0] = 40;  // 100 s after the first
    protocol.SetEventHeader(0, first);
    protocol.SetEventHeader(1, second);
    // Index -1 asks for the whole run. The second event starts 100 s after the first, which itself
    // lasts 60 s, so 40 s of gap lie between them: 60 + 40 + 25 gives 125 s.
    EXPECT_EQ(protocol.GetRunDuration(-1), 60000 + 40000 + 25000);
    EXPECT_EQ(protocol.GetEventBlockCount(0), 1);
}

TEST(Vek21Geometry, NoValuesPerCycleGivesNoAlignment)
{
    CVek21Protocol protocol(nullptr, 1);
    SVek21LoggerDetails details;
    details.m_loggerType = 10;
    protocol.SetLoggerDetails(details, 4.0);
    protocol.SetEventHeader(0, Recorded({}, 1000));
    protocol.SetEventHeader(1, Recorded({10}, 1000));
    int blocks = 4;
    // An event without active channels has no values per cycle, so there is nothing to divide by.
    // The call has to come through this without failing; its result is not checked here, while the
    // alignment must be 0.
    protocol.GetEventValueCount(0);
    EXPECT_EQ(protocol.GetEventAlignment(0, &blocks), 0);
    // 1000 values of one channel on a type 10 logger: blocks of 250.
    EXPECT_EQ(protocol.GetEventValueCount(1), 250);
    EXPECT_EQ(protocol.GetEventBlockCount(1), 4);
}

// The log-pre-trigger-data download option (on unless the user clears it)
// makes every event downloadable; without it an event that has been
// triggered (data readings after the trigger) is not fetched.
TEST(Vek21Geometry, PreTriggerDataOptionDecidesWhichEventsDownload)
{
    struct Case
    {
        int option;
        std::uint32_t dataReadings;
        int downloadable;
        int values;
    };
    // The value count stays at 40 even with 7 data readings present, so those are not added to it.
    // An event that is not downloadable reports 0 values, which keeps the two answers in step.
    const Case cases[] = {{1, 0, 1, 40}, {1, 7, 1, 40}, {0, 0, 1, 40}, {0, 7, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "option " << c.option << ", data " << c.dataReadings);
        CVek21Protocol protocol(nullptr, 1);
        protocol.SetRunOption(c.option);
        SVek21EventHeader header = Recorded({10}, 40);
        header.m_dataReadings = c.dataReadings;
        protocol.SetEventHeader(0, header);
        EXPECT_EQ(protocol.IsEventDownloadable(0), c.downloadable);
        EXPECT_EQ(protocol.GetEventValueCount(0), c.values);
        EXPECT_EQ(protocol.IsEventDownloadable(10), 0) << "no header beyond the ten";
    }
}

// ---- decoding and progress

TEST(Vek21Decoding, ValuesThatDoNotMakeASampleWaitForTheNextBlock)
{
    CVek21Protocol protocol(nullptr, 1);
    const std::uint16_t periods[3] = {10, 10, 10};
    protocol.PrepareDecoding(periods, 3, 0);
    // Three channels sampled together need three values per sample, so seven values make two
    // samples and 2700 is left over. In the next call it is put before 2800 and 2900 to complete a
    // sample, and (2700 - 2000) / 10 gives the 70.0 checked below.
    const std::uint16_t first[7] = {2100, 2200, 2300, 2400, 2500, 2600, 2700};
    CPacketData packet;
    ASSERT_EQ(protocol.DecodeBlock(first, 7, 0, 0, &packet), 1);
    EXPECT_EQ(packet.GetReadingCount(), 6);
    EXPECT_EQ(protocol.GetCarriedValueCount(), 1);
    const std::uint16_t second[2] = {2800, 2900};
    ASSERT_EQ(protocol.DecodeBlock(second, 2, 0, 0, &packet), 1);
    double value = 0;
    packet.GetReading(0, &value);
    EXPECT_DOUBLE_EQ(value, 70.0);  // the carried value comes first
    EXPECT_EQ(protocol.GetCarriedValueCount(), 0);
    // Channels of 1 s and 2 s: the slow one is due every second step.
    const std::uint16_t mixed[2] = {10, 20};
    protocol.PrepareDecoding(mixed, 2, 0);
    const std::uint16_t values[5] = {2000, 2010, 2020, 2030, 2040};
    ASSERT_EQ(protocol.DecodeBlock(values, 5, 1, 0, &packet), 1);
    EXPECT_EQ(packet.GetReadingCount(), 5);
    CPacketHeader header;
    protocol.GetPacketHeader(&header, 0);
    ASSERT_EQ(header.m_ParallelData.size(), 3u);
    // The five values fall to the samples as 0 and 1, then 2, then 3 and 4. At 1 s the 2 s channel
    // is not due, so that sample lacks it, and its next value is index 4 in the third sample.
    EXPECT_EQ(header.GetParallelProbeReading(1, 0), 2);
    EXPECT_FALSE(header.GetParallelEntry(1)->HasProbe(1));
    EXPECT_EQ(header.GetParallelProbeReading(2, 1), 4);
}

// Channels of 3 s and 7 s: the logger samples whenever one is due (at 0,
// 3, 6, 7, 9, 12, 14, 15, 18 and 21 s), each channel at its own times; none
// falls due at the instants between them.
TEST(Vek21Decoding, PeriodsThatAreNotMultiplesOfEachOtherEachKeepTheirOwnTimes)
{
    CVek21Protocol protocol(nullptr, 1);
    const std::uint16_t periods[2] = {30, 70};
    protocol.PrepareDecoding(periods, 2, 0);
    // One cycle of 21 s (ten values) and the first sample of the next.
    std::uint16_t values[12];
    for (int i = 0; i < 12; ++i)
        values[i] = static_cast<std::uint16_t>(2000 + i);
    CPacketData packet;
    ASSERT_EQ(protocol.DecodeBlock(values, 12, 1, 0, &packet), 1);
    CPacketHeader header;
    protocol.GetPacketHeader(&header, 0);
    // The channels of each sample in turn: both, 3 s, 3 s, 7 s, 3 s, 3 s,
    // 7 s, 3 s, 3 s, both.
    const std::vector<std::vector<int>> expected = {{0, 1}, {0}, {0}, {1}, {0}, {0}, {1}, {0}, {0}, {0, 1}};
    ASSERT_EQ(header.m_ParallelData.size(), expected.size());
    for (size_t k = 0; k < expected.size(); ++k) {
        std::vector<int> channels;
        for (int c = 0; c < 2; ++c)
            if (header.GetParallelEntry(static_cast<int>(k))->HasProbe(c))
                channels.push_back(c);
        EXPECT_EQ(channels, expected[k]) << "sample " << k;
    }
    // The flat index counts the values of all samples before this one: two at 0 s, one at 3 s and
    // one at 6 s, so the value at 7 s has index 4.
    EXPECT_EQ(header.GetParallelProbeReading(3, 1), 4) << "the 7 s channel's second value, after three of the 3 s one";
    // The run's length counts the instants between the periods too: 16
    // values are a 21 s cycle and 9 s (the sixth value of the next is the
    // 3 s channel's at 9 s, after the 7 s channel's at 7 s).
    protocol.SetEventHeader(0, Recorded({30, 70}, 16));
    EXPECT_EQ(protocol.GetRunDuration(0), 30000);
}

TEST(Vek21Decoding, ProgressIsTheShareOfTheValuesDelivered)
{
    CVek21Protocol protocol(nullptr, 1);
    int percent = -1;
    // With no values expected yet there is no share to work out: the call returns 0 and leaves
    // progress undefined for the caller.
    EXPECT_EQ(protocol.GetDownloadProgress(&percent, 0), 0);
    protocol.SetValuesExpected(500);
    protocol.SetValuesDelivered(250);
    ASSERT_EQ(protocol.GetDownloadProgress(&percent, 0), 1);
    EXPECT_EQ(percent, 50);
    // The second argument is added to the values expected: 250 of 500 + 500 is 25 percent.
    // Delivering more than expected, 900 of 500, is held at 100.
    ASSERT_EQ(protocol.GetDownloadProgress(&percent, 500), 1);
    EXPECT_EQ(percent, 25);
    protocol.SetValuesDelivered(900);
    protocol.GetDownloadProgress(&percent, 0);
    EXPECT_EQ(percent, 100);
}

TEST(Vek21Decoding, TerminationReasonsGiveTheirStatusCodes)
{
    const int table[][2] = {{0, 0}, {1, 16}, {4, 7}, {9, 10}, {127, 11}, {255, 15}, {42, 21}};
    for (const auto& row : table)
        EXPECT_EQ(CVek21Protocol::StatusCodeOfTermination(row[0]), row[1]) << row[0];
}

// ---- preparing, writing and starting

CTriggerProfile Triggers(const std::vector<CTriggerQuantity>& quantities)
{
    CTriggerDefinitions definitions;
    for (const CTriggerQuantity& q : quantities)
        definitions.AddTriggerQuantity(q);
    CTriggerProfile profile;
    profile.AddTriggerDefinitions(definitions);
    return profile;
}

TEST(Vek21Prepare, TriggerQuantitiesFillTheHeadersToWrite)
{
    CVek21Protocol protocol(nullptr, 1);
    protocol.ClearHeadersToWrite();
    CTriggerQuantity rising;
    rising.SetTriggerType(1);
    rising.SetTriggerLevel(150.0);
    rising.SetTriggerChannel(0x103);
    CTriggerQuantity duration;
    duration.SetTriggerType(6);
    duration.m_dDuration = 5400000.0;
    CTriggerQuantity time;
    time.SetTriggerType(3);
    COleDateTime invalid;
    invalid.SetStatus(COleDateTime::invalid);
    time.SetTriggerTime(invalid);
    time.m_nReserved = 1;
    // Level 150.0 becomes code 3500 (2000 plus ten per degree), channel 0x103 is stored as 3, and
    // 5400000 ms become a delay of 90 minutes. A time trigger without a valid time is still
    // written, with 255 in five of its time bytes and 0x2F in the last.
    ASSERT_EQ(protocol.SetTriggerProfile(Triggers({rising, duration, time})), 1);

    const SVek21EventHeader& a = protocol.GetEventHeaderToWrite(0);
    EXPECT_EQ(a.m_status, SVek21EventHeader::kStatusToWrite);
    EXPECT_EQ(a.m_triggerFlags, 0x8080);
    EXPECT_EQ(a.m_triggerLevel, 3500);
    EXPECT_EQ(a.m_triggerChannel, 3);
    EXPECT_EQ(protocol.GetEventHeaderToWrite(1).m_triggerFlags, 0x0020);
    EXPECT_EQ(protocol.GetEventHeaderToWrite(1).m_triggerDelay, 90);
    const SVek21EventHeader& c = protocol.GetEventHeaderToWrite(2);
    EXPECT_EQ(c.m_triggerFlags, 0x0140);
    EXPECT_EQ(std::vector<int>(c.m_triggerTime, c.m_triggerTime + 6), (std::vector<int>{255, 255, 255, 255, 255, 0x2F}));
    EXPECT_EQ(protocol.GetEventHeaderToWrite(3).m_status, SVek21EventHeader::kStatusEmpty);
    // An index past the ten headers answers with an empty header, just as an unused one does, so
    // callers can test the status without checking the range first.
    EXPECT_EQ(protocol.GetEventHeaderToWrite(10).m_status, SVek21EventHeader::kStatusEmpty);
    EXPECT_EQ(protocol.SetTriggerProfile(CTriggerProfile()), 0);
}

TEST(Vek21Prepare, SampleIntervalsBecomePeriodsAndDisabledProbesZero)
{
    CVek21Protocol protocol(nullptr, 1);
    protocol.ClearHeadersToWrite();
    CSampleProfile sample;
    CProbeSampleIntervals group;
    // Intervals turn into tenths of a second, so 2500 ms is 25. The 50 ms interval is too short
    // for that unit and gets the special period 0xFFFE.
    for (const long long ms : {50LL, 1000LL, 2500LL})
        group.AddInterval(CSampleInterval(CMilliseconds(ms), 0, CMilliseconds()));
    sample.AddProbeSampleIntervals(group);
    EXPECT_EQ(protocol.SetSampleProfile(sample), 0);  // not built for programming
    sample.m_nGroupSetting = 1;
    ASSERT_EQ(protocol.SetSampleProfile(sample), 1);
    // This is a reference into the protocol, so the checks after SetProbeProfile see the changed
    // header without fetching it again. The probe profile works on periods already written by the
    // sample profile: a mask of 0 clears that channel's period and leaves its neighbours as they
    // were.
    const SVek21EventHeader& header = protocol.GetEventHeaderToWrite(0);
    EXPECT_EQ(header.m_probePeriods[0], 0xFFFE);
    EXPECT_EQ(header.m_probePeriods[1], 10);
    EXPECT_EQ(header.m_probePeriods[2], 25);
    CProbeProfile probes;
    for (const unsigned mask : {1u, 0u, 1u}) {
        CProbe probe;
        probe.SetIntervalMask(mask);
        probes.AddProbe(probe);
    }
    ASSERT_EQ(protocol.SetProbeProfile(probes), 1);
    EXPECT_EQ(header.m_probePeriods[1], 0);
    EXPECT_EQ(header.m_probePeriods[2], 25);
}

TEST_F(Vek21Events, AResetWithoutPreparedHeadersOnlyErasesAndSetsTheMode)
{
    Open();
    protocol->ClearHeadersToWrite();
    ASSERT_EQ(protocol->DoReset(nullptr, 0), 1);
    // The exact comparison also shows that Connect leaves no command in the log and that the erase
    // comes before the mode is set.
    EXPECT_EQ(transport->Logger().CommandLog(), (std::vector<std::string>{"EVCL", "MODE"}));
}

TEST_F(Vek21Events, HeaderWritesFollowTheLoggerType)
{
    struct Case {
        int type;
        std::vector<std::string> written;
    };
    // The same profile, two start triggers and an end trigger, is written in three ways. Type 19
    // gets just the first header, type 16 both start headers, and type 23 those two and the end
    // trigger in header "A".
    for (const Case& c : {Case{19, {"0"}}, Case{23, {"0", "1", "A"}}, Case{16, {"0", "1"}}}) {
        SCOPED_TRACE(c.type);
        Open();
        protocol->ClearHeadersToWrite();
        CTriggerQuantity button;
        button.SetTriggerType(4);
        CTriggerDefinitions definitions;
        definitions.AddTriggerQuantity(button);
        definitions.AddTriggerQuantity(button);
        button.SetDefinedFlag(1);
        *definitions.GetEndTrigger() = button;
        CTriggerProfile profile;
        profile.AddTriggerDefinitions(definitions);
        ASSERT_EQ(protocol->SetTriggerProfile(profile), 1);
        CLoggerAttributes attributes;
        // The type that decides which headers are written comes from these attributes; the
        // simulated logger itself is left at its persona's type.
        attributes.SetLoggerType(c.type);
        protocol->SetLoggerAttributes(attributes);
        ASSERT_EQ(protocol->DoReset(nullptr, 0), 1);
        std::vector<std::string> written;
        for (const std::string& data : Logger().Events().WrittenHeaders()) {
            // A header write has a fixed length, and its first character is the index of the
            // header, which is collected for the comparison.
            EXPECT_EQ(data.size(), 147u);
            written.push_back(data.substr(0, 1));
        }
        EXPECT_EQ(written, c.written);
        TearDown();
    }
}

TEST_F(Vek21Events, TheModeAndStartCommandsFollowTheProtocolVersion)
{
    struct Case {
        const char* version;
        int major;
        int minor;
        const char* mode;
        const char* start;
    };
    // Two separate limits apply: from 4.02 the mode carries one more digit, and from 4.04 the
    // start command ends in "Y". Version 4.03 lies between them and has the long mode with the
    // short start. The leading W in these texts is the access letter.
    const Case cases[] = {{"04.01", 4, 1, "WMR0", "WRT"},
                          {"04.02", 4, 2, "WMR00", "WRT"},
                          {"04.03", 4, 3, "WMR00", "WRT"},
                          {"04.04", 4, 4, "WMR00", "WRTY"},
                          {"05.00", 5, 0, "WMR00", "WRTY"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        // The hook has to be set before Open so that the simulator has its version from the start.
        // It refers to the loop variable, which stays alive until TearDown removes the hook at the
        // end of the pass.
        CSessionTransport::s_setup = [&c](loggersim::LoggerSimulator& logger) {
            logger.Events().SetProtocolVersion(c.version, c.major, c.minor);
        };
        Open();
        ASSERT_EQ(protocol->CacheLoggerDetails(), 1);
        CLoggerAttributes attributes;
        attributes.SetSingleRunFlag(0);
        protocol->SetLoggerAttributes(attributes);
        protocol->ClearHeadersToWrite();
        ASSERT_EQ(protocol->DoReset(nullptr, 0), 1);
        ASSERT_EQ(protocol->EndReset(2, 1), 1);
        EXPECT_EQ(Sent("MODE"), std::vector<std::string>{c.mode});
        EXPECT_EQ(Sent("STRT"), std::vector<std::string>{c.start});
        ASSERT_EQ(Sent("CLOC").size(), 1u);
        EXPECT_EQ(Sent("CLOC")[0].size(), 15u);
        EXPECT_EQ(protocol->GetResetCompleted(), 1);
        TearDown();
    }
}

TEST_F(Vek21Events, AFailedClockWriteSendsNoStart)
{
    CSessionTransport::s_setup = [](loggersim::LoggerSimulator& logger) { logger.Events().SetRefuseClock(true); };
    Open();
    // The clock is written before the start command, and a refusal ends the sequence there. The
    // logger is not started and the reset is not marked as completed.
    EXPECT_EQ(protocol->EndReset(0, 0), 0);
    EXPECT_EQ(Count("STRT"), 0);
    EXPECT_EQ(protocol->GetResetCompleted(), 0);
}

// ---- single reads

std::string Words(std::initializer_list<unsigned> words)
{
    std::string bytes;
    for (const unsigned word : words) {
        bytes += static_cast<char>(word & 0xFF);
        bytes += static_cast<char>(word >> 8);
    }
    return bytes;
}

TEST_F(Vek21Events, LiveReadingsNeedEveryAnnouncedValue)
{
    // Two modules: three thermocouples and two humidity channels (the
    // first a temperature).
    const std::string head = "2" "002018000000" "03020000";
    // The logger's own temperature follows the channels (25.0 and 30.0
    // degrees answered, the form of protocol 1.21): 0 when its read fails (an
    // answer of the wrong length).
    struct Case {
        std::string values;
        bool temperatureAnswers;
        int result;
        std::vector<double> readings;
    };
    // Temperatures are (value - 2000) / 10, so 1999 is -0.1, while the humidity value 455 is
    // divided by ten without the offset. The last entry is the logger's own temperature. If just
    // that read fails, the call still succeeds with 0.0 in its place, but one missing channel
    // value fails the whole packet and leaves it empty.
    const Case cases[] = {
        {Words({2250, 2000, 1999, 2300, 455}), true, 1, {25.0, 0.0, -0.1, 30.0, 45.5, 25.0}},
        {Words({2250, 2000, 1999, 2300, 455}), false, 1, {25.0, 0.0, -0.1, 30.0, 45.5, 0.0}},
        {Words({2250, 2000, 1999, 2300}), true, 0, {}},
    };
    for (const Case& c : cases) {
        Open();
        Logger().SetAnswer("CIMP", head + c.values);
        Logger().SetAnswer("TEMP", c.temperatureAnswers ? "0225002300" : "0225");
        protocol->SetReadingMode(2);
        CPacketData packet;
        int finished = 0;
        int count = 0;
        EXPECT_EQ(protocol->GetPacketData(&packet, &finished, &count, 0, 0), c.result);
        std::vector<double> readings;
        for (int i = 0; i < packet.GetReadingCount(); ++i) {
            double value = 0;
            packet.GetReading(i, &value);
            readings.push_back(value);
        }
        EXPECT_EQ(readings, c.readings);
        TearDown();
    }
}

TEST_F(Vek21Events, LiveReadingsOfASimulatedThermocoupleModuleArriveInChannelOrder)
{
    Open();
    Logger().Service().SetLiveReadings({200.0, 203.1, -12.5});
    protocol->SetProtocolVersion(1.3);  // the simulator answers the three-temperature read
    protocol->SetReadingMode(2);
    CPacketData packet;
    int finished = 0;
    int count = 0;
    ASSERT_EQ(protocol->GetPacketData(&packet, &finished, &count, 0, 0), 1);
    std::vector<double> readings;
    for (int i = 0; i < packet.GetReadingCount(); ++i) {
        double value = 0;
        packet.GetReading(i, &value);
        readings.push_back(value);
    }
    // Three thermocouples and the logger's internal temperature (25 degrees).
    ASSERT_EQ(readings.size(), 4u);
    EXPECT_DOUBLE_EQ(readings[0], 200.0);
    EXPECT_NEAR(readings[1], 203.1, 1e-9);
    EXPECT_DOUBLE_EQ(readings[2], -12.5);
    EXPECT_DOUBLE_EQ(readings[3], 25.0);
}

TEST_F(Vek21Events, ASampleAtATimeNeedsTheValuesOfItsMask)
{
    for (const bool whole : {true, false}) {
        Open();
        // Sample 00000120 (6 s) with channels 0 and 2.
        Logger().SetAnswer("EVDA", "01400000120" "00000005" + Words(whole ? std::initializer_list<unsigned>{2100, 2200}
                                                                          : std::initializer_list<unsigned>{2100}));
        CPacketData packet;
        long long at = 0;
        // The sample number counts steps of 50 ms: 6020 ms leads to sample 120, and the time
        // handed back is that sample's own 6000 ms, not the one asked for. The mask 00000005 has
        // bits 0 and 2 set and so calls for two values; with just one the read fails and the
        // packet stays empty.
        EXPECT_EQ(protocol->GetSampleAtTime(0, 6020, &packet, &at), whole ? 1 : 0);
        EXPECT_EQ(packet.GetReadingCount(), whole ? 2 : 0);
        if (whole) {
            EXPECT_EQ(at, 6000);
            EXPECT_EQ(Sent("EVDA").back(), "A01400000120");
        }
        TearDown();
    }
}

TEST_F(Vek21Events, RunInformationModeAndClockCheckTheirAnswers)
{
    Open();
    // The answer has 42 characters: two digits, four hexadecimal digits of flags and three times
    // of twelve digits. Cut to 41 it is refused before an output is touched, so flags is still 0.
    // A null pointer is accepted for a time the caller does not want.
    const std::string runs = "00" "8005" "240315090700" "240315100700" "000000000000";
    COleDateTime first;
    COleDateTime second;
    int flags = 0;
    Logger().SetAnswer("RUNS", runs.substr(0, 41));
    EXPECT_EQ(protocol->GetRunInformation(1, &first, &second, nullptr, &flags), 0);
    EXPECT_EQ(flags, 0);
    Logger().SetAnswer("RUNS", runs);
    EXPECT_EQ(protocol->GetRunInformation(1, &first, &second, nullptr, &flags), 1);
    EXPECT_EQ(flags, 0x8005);
    EXPECT_EQ(second.GetHour(), 10);
    EXPECT_EQ(Sent("RUNS").back(), "R01");

    char mode[3] = {};
    Logger().SetAnswer("MODE", "ME");
    EXPECT_EQ(protocol->GetLoggerMode(mode), 0);
    Logger().SetAnswer("MODE", "MR1");
    EXPECT_EQ(protocol->GetLoggerMode(mode), 1);
    EXPECT_EQ(std::string(mode, 3), "MR1");

    // The answer contains zero bytes, so the strings are built with explicit lengths; otherwise
    // the first would end after "02". Six binary time bytes follow, seconds first: 0x0F is day 15
    // and 0x18 the year 24, giving 15 March 2024, 03:04:05.
    Logger().SetAnswer("EVDA", std::string("02\0\0", 4) + std::string("\x05\x04\x03\x0F\x03\x18", 6));
    int valid = 0;
    COleDateTime date;
    ASSERT_EQ(protocol->GetEventClock(0, &valid, &date), 1);
    EXPECT_EQ(valid, 1);
    EXPECT_EQ(date.GetYear(), 2024);
    EXPECT_EQ(date.GetMinute(), 4);
}

}  // namespace vek21_events_test

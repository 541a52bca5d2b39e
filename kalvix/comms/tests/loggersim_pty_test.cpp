// The real serial transport and the 21-series exchange against the logger
// simulator program on a pseudo-terminal: the simulator is started with
// posix_spawn, its slave becomes a COM port and the protocol talks to it as
// to a logger on a cable. Every wait has a time-out.
#include "kalvix/comms/cm/cm_protocol.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/logger/probe.h"
#include "kalvix/comms/telemetry/logger_data_packet.h"
#include "kalvix/comms/protocol/protocol_supervisor.h"
#include "kalvix/comms/transport/serial_port.h"
#include "kalvix/comms/tests/support/cm_session.h"
#include "kalvix/comms/tests/support/download_record.h"
#include "kalvix/comms/tests/support/simulator_process.h"
#include "kalvix/logger/logger_capabilities.h"
#include "kalvix/logger/packet_data.h"
#include "kalvix/logger/probe_profile.h"
#include "kalvix/logger/sample_interval.h"
#include "kalvix/logger/sample_profile.h"
#include "kalvix/logger/trigger_profile.h"
#include "kalvix/comms/vek21/vek21_protocol.h"
#include "scripts/loggersim/logger_simulator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Four fixtures each run the simulator as a child process, map its terminal to the same COM port
// number and drive a different level above it: a bare 21-series protocol, a supervisor that
// detects the CM protocol, the whole logger object, and 21-series telemetry. Set-up order is
// fixed, because the slave path exists only once the simulator runs and the port can be opened
// only once it is mapped. Tear-down goes the other way, so the port's user is gone before the
// simulator and the mapping are. Several tests check both ends: what the caller receives and which
// commands the simulator logged, so a wrong order of commands shows even when the data is right.
extern char** environ;

namespace loggersim_pty_test {

// All fixtures here share this port number, so each must undo its mapping in TearDown or the next
// test could open the terminal of a simulator that has ended.
constexpr int kSimulatorPort = 1;

// Holds one connected 21-series protocol for the length of a test. A failed ASSERT in SetUp skips
// the test body but still runs TearDown, which copes because resetting an empty unique_ptr does
// nothing.
class SimulatorOnPty : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(log.path.empty());
        // These options shape single commands for the first test: SPLT is answered in pieces, BUSY
        // is held back once, and QUIE goes unanswered once and is answered the next time. The
        // --cli-line text is what the command line test expects back from its command.
        simulator = std::make_unique<SimulatorProcess>(std::vector<std::string>{
            "--log", log.path, "--busy", "BUSY=1", "--split", "SPLT", "--silent", "QUIE=1", "--cli-line",
            "Logger file system"});
        ASSERT_FALSE(simulator->SlavePath().empty());
        SetSerialDevicePath(kSimulatorPort, simulator->SlavePath());
        protocol = std::make_unique<CVek21Protocol>(nullptr, 1);
        ASSERT_EQ(protocol->Connect(kSimulatorPort, 0, nullptr), 1);
    }
    void TearDown() override
    {
        protocol.reset();
        simulator.reset();
        SetSerialDevicePath(kSimulatorPort, "");
    }

    // Sends one command and waits for its answer; the result is 1 when it came and 0 when it did
    // not, with the reason in error. The length is passed apart from the pointer, so the data may
    // hold any byte, zero included. A caller that wants a missing answer reported after a single
    // send must pass retry 0.
    int Exchange(const char* name, char access, const std::string& data, CVek21Response& response, int& error,
                 int retry = 1)
    {
        CVek21Command command(name, access, static_cast<long>(data.size()),
                              reinterpret_cast<const unsigned char*>(data.data()));
        return protocol->ExchangeCommand(command, response, &error, retry);
    }
    std::vector<std::string> LoggedCommands() const { return log.Lines(); }

    SSimulatorLog log;
    std::unique_ptr<SimulatorProcess> simulator;
    std::unique_ptr<CVek21Protocol> protocol;
};

TEST_F(SimulatorOnPty, TheSerialTransportCarriesEveryKindOfExchange)
{
    EXPECT_EQ(protocol->PingLogger(), 1);

    CVek21Response response;
    int error = 1;
    ASSERT_EQ(Exchange("LDET", 'R', "", response, error), 1);
    EXPECT_EQ(response.GetResponseName(), "LDET");
    EXPECT_EQ(response.GetDataLength(), 99);

    // A long command with bytes that must be escaped comes back as a long
    // answer with the same data.
    std::string data;
    // The literal holds ten characters, so i % 10 puts each of them into the data six times. It is
    // written as two strings because a hex escape takes every hex digit that follows: "\x1Bab"
    // would be read as one oversized escape instead of three characters. 0x11 and 0x13 are XON and
    // XOFF, which a serial line with software flow control would swallow if they went out
    // unescaped.
    for (int i = 0; i < 60; ++i)
        data += static_cast<char>("[]{}\x11\x13\x18\x1B" "ab"[i % 10]);
    ASSERT_EQ(Exchange("ECHO", 'W', data, response, error), 1);
    ASSERT_EQ(response.GetDataLength(), 60);
    // The count is checked before this line because the string is built from exactly 60 bytes at
    // the pointer; a shorter answer would be read past its end.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(response.GetData()), 60), data);

    // Run data with every byte value that needs escaping on the way back.
    ASSERT_EQ(Exchange("DUMP", 'R', "300", response, error), 1);
    ASSERT_EQ(response.GetDataLength(), 300);
    // The expected bytes come from the simulator's own PatternBytes, so both sides change
    // together. The explicit length of 300 keeps a zero byte from cutting the comparison short.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(response.GetData()), 300), loggersim::PatternBytes(300));

    ASSERT_EQ(Exchange("SPLT", 'R', "piece by piece", response, error), 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(response.GetData()), 14), "piece by piece");

    // One call here costs two commands on the line: the log below shows BUSY followed by STAT. The
    // exchange asks for the held answer by itself, and the caller still gets a response named BUSY
    // with its data.
    ASSERT_EQ(Exchange("BUSY", 'R', "held", response, error), 1);
    EXPECT_EQ(response.GetResponseName(), "BUSY");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(response.GetData()), 4), "held");

    // With retry 0 the single unanswered send is reported as no response. The same command right
    // after it succeeds, which also shows that a time-out leaves the connection usable.
    EXPECT_EQ(Exchange("QUIE", 'R', "", response, error, 0), 0);
    EXPECT_EQ(error, kVek21NoResponse);
    EXPECT_EQ(Exchange("QUIE", 'R', "", response, error, 0), 1);

    // The list is the exact traffic of the steps above. Connect and PingLogger together account
    // for one QUERY, STAT belongs to the held BUSY, and the two QUIE entries are the two calls
    // without a retry. A step added to this test needs its command added here in the same place.
    const std::vector<std::string> expected = {"QUERY", "LDET", "ECHO", "DUMP", "SPLT", "BUSY", "STAT", "QUIE", "QUIE"};
    // The simulator logs a command after it answered it: its log is read
    // until every command is there, for up to 20 s (a slow machine's).
    for (int i = 0; i < 2000 && LoggedCommands().size() < expected.size(); ++i)
        usleep(10000);
    EXPECT_EQ(LoggedCommands(), expected) << "the simulator's log of every command sent, waited for 20 s";
}

TEST_F(SimulatorOnPty, TheCommandLineIsEnteredAndLeft)
{
    EXPECT_EQ(protocol->LoggerCLIMode(1), 1);
    std::vector<std::string> lines;
    EXPECT_EQ(protocol->CLICommand("dir\r", 4, 2000, &lines), 1);
    // The output line keeps its carriage return and line feed, while the prompt has no line end,
    // so the reader has to recognise the prompt itself to know that the answer is complete.
    EXPECT_EQ(lines, (std::vector<std::string>{"Logger file system\r\n", "CLI:"}));
    // The result is the mode reached, so 0 is the success value when leaving the command line,
    // unlike in most calls of this test.
    EXPECT_EQ(protocol->LoggerCLIMode(0), 0);
    // Framed again afterwards.
    EXPECT_EQ(protocol->PingLogger(), 1);
}

TEST_F(SimulatorOnPty, TheSupervisorFindsThe21SeriesLogger)
{
    // The fixture's own protocol leaves the port to the supervisor.
    protocol.reset();
    // Both search orders must end at the same protocol. Each pass has its own supervisor,
    // destroyed at the end of the pass, because a port still held by another transport is refused
    // with EBUSY.
    for (const int prefer21 : {1, 0}) {
        CProtocolSupervisor supervisor(nullptr);
        supervisor.SetPrefer21Series(prefer21);
        ASSERT_EQ(supervisor.Connect(kSimulatorPort, 0, nullptr), 1) << prefer21;
        EXPECT_EQ(supervisor.GetProtocolType(), kProtocolVek21) << prefer21;
        EXPECT_EQ(supervisor.GetErrorCode(), 0);
    }
}

// The simulator with its CM persona, every command logged with the
// milliseconds of its arrival.
class CmSimulatorOnPty : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // This must be a writable array and not a pointer to a literal, since mkstemp replaces the
        // X characters in place with the name it chose.
        char pattern[] = "/tmp/loggersim_cm_log_XXXXXX";
        const int fd = mkstemp(pattern);
        ASSERT_GE(fd, 0);
        // Only the name is needed: the simulator writes the file through its path and
        // LoggedCommands opens it afresh for each look.
        close(fd);
        logPath = pattern;
        simulator = std::make_unique<SimulatorProcess>(
            std::vector<std::string>{"--persona", "cm", "--log", logPath, "--stamp", "1"});
        ASSERT_FALSE(simulator->SlavePath().empty());
        SetSerialDevicePath(kSimulatorPort, simulator->SlavePath());
        supervisor = std::make_unique<CProtocolSupervisor>(nullptr);
        ASSERT_EQ(supervisor->Connect(kSimulatorPort, 0, nullptr), 1);
        ASSERT_EQ(supervisor->GetProtocolType(), kProtocolCm);
        // The supervisor settles on a protocol during Connect, so the cast can only come after it.
        // It gives null if the protocol is of another class.
        cm = dynamic_cast<CCmProtocol*>(supervisor->GetProtocol());
        ASSERT_NE(cm, nullptr);
        // A pseudo-terminal answers at once; a little room for a busy machine.
        cm->SetReceiveTimeout(1000);
    }
    void TearDown() override
    {
        // This also destroys the object cm points to, so cm must not be used after this line.
        supervisor.reset();
        simulator.reset();
        SetSerialDevicePath(kSimulatorPort, "");
        std::remove(logPath.c_str());
    }
    // The logged commands as (milliseconds, code) once count have arrived,
    // or those logged within 20 s.
    std::vector<std::pair<long long, int>> LoggedCommands(size_t count) const
    {
        std::vector<std::pair<long long, int>> commands;
        for (int i = 0; i < 2000; ++i) {
            // Each turn reads the whole file again, so the entries of the turn before are dropped
            // first; otherwise they would be counted twice and the wait would end too early.
            commands.clear();
            std::ifstream log(logPath);
            for (std::string line; std::getline(log, line);) {
                std::istringstream fields(line);
                long long ms = 0;
                std::string name;
                fields >> ms >> name;
                // Only entries starting with "CM:" count as commands. A line "120 CM:41" becomes
                // the pair (120, 41); other lines are passed over.
                if (name.rfind("CM:", 0) == 0)
                    commands.emplace_back(ms, std::atoi(name.c_str() + 3));
            }
            // With count 0 this holds after the first read, so such a call takes what is logged at
            // that moment and does not wait.
            if (commands.size() >= count)
                break;
            usleep(10000);
        }
        return commands;
    }

    std::string logPath;
    std::unique_ptr<SimulatorProcess> simulator;
    std::unique_ptr<CProtocolSupervisor> supervisor;
    // Borrowed from the supervisor, which owns it; valid from the end of SetUp until TearDown.
    CCmProtocol* cm = nullptr;
};

TEST_F(CmSimulatorOnPty, ACmDownloadDeliversEveryReadingWithChannelAndTime)
{
    CLoggerCapabilities capabilities;
    ASSERT_EQ(cm->StartDownload(&capabilities, nullptr), 1);
    EXPECT_EQ(capabilities.GetAttributes()->GetLoggerType(), 8);
    // The probes of the download header: six channels, all enabled.
    EXPECT_EQ(capabilities.GetProbeProfile()->GetProbeCount(), 6);
    // 0x3F has bits 0 to 5 set, one for each of the six probes.
    EXPECT_EQ(capabilities.GetProbeProfile()->GetEnabledMask(), 0x3Fu);
    std::vector<std::pair<unsigned, double>> readings;
    std::vector<long long> times;
    int finished = 0;
    // A call may deliver no reading, so the number of calls is not the number of readings; the
    // limit only keeps a download that never finishes from hanging the test.
    for (int calls = 0; calls < 5000 && !finished; ++calls) {
        CPacketData data;
        int count = 0;
        if (!cm->GetPacketData(&data, &finished, &count, 0, 0))
            break;
        if (data.GetReadingCount() == 1) {
            CPacketHeader header;
            // The header is fetched straight after its data and before the next GetPacketData, so
            // that channel, value and time belong to the same reading.
            cm->GetPacketHeader(&header, 0);
            // The readings name their channel as the header does.
            EXPECT_EQ(static_cast<unsigned>(data.GetChannel()), header.GetProbe());
            double value = 0;
            data.GetReading(0, &value);
            readings.emplace_back(header.GetProbe(), value);
            times.push_back(header.GetTime().GetMilliseconds());
        }
    }
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(cm->GetErrorCode(), 0);
    ASSERT_EQ(readings.size(), 18u);
    // The readings come channel by channel, three to a channel and one second apart. For n = 7
    // that is channel 2, value 25 + 2 + 0.1 = 27.1 and time 1000 ms.
    for (size_t n = 0; n < readings.size(); ++n) {
        EXPECT_EQ(readings[n].first, n / 3) << n;
        EXPECT_NEAR(readings[n].second, 25.0 + static_cast<double>(n / 3) + static_cast<double>(n % 3) / 10.0, 1e-9);
        EXPECT_EQ(times[n], static_cast<long long>(n % 3) * 1000) << n;
    }
}

TEST_F(CmSimulatorOnPty, AProgrammingSessionRunsInTheLayersOrder)
{
    // Finding the logger in SetUp has already put commands in the log. Their number is the offset
    // at which this session's own commands begin.
    const size_t probed = LoggedCommands(0).size();
    ASSERT_EQ(cm->BeginSession(), 1);
    ASSERT_EQ(cm->SetSampleProfile(CmOneIntervalProfile(1000)), 1);
    CProbeProfile probes;
    probes.BuildDefaultProbes(6, 6);
    ASSERT_EQ(cm->SetProbeProfile(probes), 1);
    // The span is given as days, hours, minutes and seconds, so the trigger time lies ten minutes
    // ahead and cannot pass while the session is being programmed.
    ASSERT_EQ(cm->SetTriggerProfile(CmTriggerProfile(COleDateTime::GetCurrentTime() + COleDateTimeSpan(0, 0, 10, 0), 0, 0.0)),
              1);
    CLoggerAttributes attributes;
    ASSERT_EQ(cm->GetLoggerAttributes(&attributes), 1);
    ASSERT_EQ(cm->DoReset(nullptr, 0), 1);
    ASSERT_EQ(cm->EndReset(0, 0), 1);

    // The whole session as 22 codes in order. Codes such as 41, 2 and 3 occur more than once, so
    // the position matters and not just the presence of a code.
    const std::vector<int> expected = {1, 41, 2, 9, 12, 18, 14, 21, 41, 2, 63, 3, 60, 5, 6, 4, 66, 13, 2, 3, 16, 7};
    const std::vector<std::pair<long long, int>> logged = LoggedCommands(probed + expected.size());
    // This has to be an ASSERT: the lines below index into the log by position and rely on all 22
    // entries being there.
    ASSERT_EQ(logged.size(), probed + expected.size());
    std::vector<int> codes;
    for (size_t i = probed; i < logged.size(); ++i)
        codes.push_back(logged[i].second);
    EXPECT_EQ(codes, expected);
    // Command 13 arrives at least 790 ms after command 66.
    const size_t at66 = probed + 16;
    // Both times are stamps from the simulator's log, so the pause is measured where the commands
    // arrive and not where they are sent.
    EXPECT_GE(logged[at66 + 1].first - logged[at66].first, CCmProtocol::kResetSettleMs);
}

TEST_F(CmSimulatorOnPty, TelemetryIsReceivedOnItsThreadUntilTheEndOfData)
{
    // This has to come before StartDownload: with this method set, the same call that starts a
    // stored download leaves a receiving thread running instead.
    cm->SetCommsMethod(1, 5);
    CLoggerCapabilities capabilities;
    ASSERT_EQ(cm->StartDownload(&capabilities, nullptr), 1);
    EXPECT_EQ(cm->IsTelemetryThreadRunning(), 1);
    std::vector<std::vector<double>> packets;
    int finished = 0;
    for (int calls = 0; calls < 10 && !finished; ++calls) {
        CPacketData data;
        int count = 0;
        ASSERT_EQ(cm->GetPacketData(&data, &finished, &count, 0, 0), 1);
        if (data.GetReadingCount() > 0) {
            std::vector<double> readings;
            for (int i = 0; i < data.GetReadingCount(); ++i) {
                double value = 0;
                data.GetReading(i, &value);
                readings.push_back(value);
            }
            packets.push_back(readings);
        }
    }
    EXPECT_EQ(finished, 1);
    ASSERT_EQ(packets.size(), 3u);
    // Here a packet is one sample across all six channels, where the stored download delivered one
    // reading at a time. For sequence 2 and channel 4 the value is 25 + 4 + 0.2 = 29.2.
    for (size_t sequence = 0; sequence < packets.size(); ++sequence) {
        ASSERT_EQ(packets[sequence].size(), 6u);
        for (size_t i = 0; i < 6; ++i)
            EXPECT_NEAR(packets[sequence][i], 25.0 + static_cast<double>(i) + static_cast<double>(sequence) / 10.0,
                        1e-9);
    }
    EXPECT_EQ(cm->StopTelemetry(), 1);
    EXPECT_EQ(cm->IsTelemetryThreadRunning(), 0);
    // The log is read only after the thread has stopped, so that no further command can follow 55
    // as the last entry.
    const std::vector<std::pair<long long, int>> logged = LoggedCommands(0);
    ASSERT_FALSE(logged.empty());
    EXPECT_EQ(logged.back().second, 55);
}

// ---- the logger object on the pseudo-terminal

class LoggerOnPty : public ::testing::Test
{
protected:
    // Called by the test and not from SetUp, because each test picks its persona and settings. A
    // test that needs a further handler sets it after this call, which creates the logger.
    void Start(const std::string& persona, const std::vector<std::string>& settings = {})
    {
        ASSERT_FALSE(log.path.empty());
        std::vector<std::string> options = {"--persona", persona, "--log", log.path};
        options.insert(options.end(), settings.begin(), settings.end());
        simulator = std::make_unique<SimulatorProcess>(options);
        ASSERT_FALSE(simulator->SlavePath().empty());
        SetSerialDevicePath(kSimulatorPort, simulator->SlavePath());
        logger = std::make_unique<CLogger>(0);
        logger->SetPortSettings(kSimulatorPort, 9600, 0, 0, 0, 8, 2);
        // Only the cm persona is looked for with the 21-series search not coming first.
        logger->SetLookForVek21First(persona != "cm");
        // The handlers hand every data packet and error to the record, so a test can check
        // afterwards both what came and that nothing was reported.
        logger->SetDataPacketHandler([this](const SLoggerDataPacketEvent& e) { return readings.OnData(e); });
        logger->SetCommsErrorHandler([this](const SLoggerCommsErrorEvent& e) { return readings.OnError(e); });
    }
    void TearDown() override
    {
        logger.reset();
        simulator.reset();
        SetSerialDevicePath(kSimulatorPort, "");
    }

    SSimulatorLog log;
    std::unique_ptr<SimulatorProcess> simulator;
    SDownloadRecord readings;
    std::unique_ptr<CLogger> logger;
};

TEST_F(LoggerOnPty, LoggerDetailsOfTheType16PersonaFollowItsSettings)
{
    // The two settings are seen again below: --runs 2 as the recorded run count and --protocol
    // 04.04 as the minor protocol number 4.
    Start("vek21-16", {"--runs", "2", "--protocol", "04.04"});
    logger->ReadLoggerDetails(CString());
    CLoggerAttributes* attributes = logger->GetCapabilities()->GetAttributes();
    EXPECT_EQ(attributes->GetLoggerType(), 16);
    EXPECT_EQ(attributes->GetIdentityString(0), CString("123456"));
    EXPECT_EQ(attributes->GetRecordedRunCount(), 2);
    EXPECT_EQ(logger->GetResetParameters()->GetProbeProfile()->GetProbeCount(), 8);
    EXPECT_EQ(logger->GetResetParameters()->GetSampleProfile()->GetCount(), 2);
    auto* protocol = dynamic_cast<CVek21Protocol*>(logger->GetProtocol());
    ASSERT_NE(protocol, nullptr);
    EXPECT_EQ(protocol->GetLoggerDetailsRecord().m_protocolMinor, 4);
}

TEST_F(LoggerOnPty, ADownloadOfTheType16PersonaHoldsItsRun)
{
    Start("vek21-16");
    ASSERT_EQ(logger->Download(2, CString(), 1), 1);
    // Run 2: 120 values of four channels at 5 s.
    ASSERT_EQ(readings.values.size(), 120u);
    // The simulator's own ValueCode gives the stored code, which is turned into a reading by
    // taking off 2000 and dividing by ten: a code of 2215 would read 21.5.
    for (size_t k = 0; k < readings.values.size(); ++k)
        ASSERT_DOUBLE_EQ(readings.values[k], (loggersim::Vek21EventLogger::ValueCode(2, static_cast<long>(k)) - 2000) / 10.0);
    EXPECT_EQ(logger->IsConnected(), 0);
    // The run's trigger came with its first sample: nothing is reported
    // (no "the logger did not trigger").
    EXPECT_EQ(readings.errors, std::vector<long>{});
}

TEST_F(LoggerOnPty, ADownloadOfTheCmPersonaHoldsItsReadings)
{
    Start("cm");
    // The run is given the probes of the download header before its readings.
    int reportedProbes = -1;
    unsigned reportedMask = 0;
    // This starts at the value the test expects, so it proves the order only together with the
    // probe count, which starts at -1 and becomes 6 only if the handler ran.
    size_t readingsBeforeProfiles = 0;
    logger->SetProfilesHandler([&](const SLoggerProfilesEvent& e) {
        const auto* probes = dynamic_cast<CProbeProfile*>(e.probeProfile);
        reportedProbes = probes != nullptr ? probes->GetProbeCount() : -1;
        reportedMask = probes != nullptr ? probes->GetEnabledMask() : 0;
        // Taken inside the handler, this is the number of readings already delivered when the
        // profiles arrive; it must still be zero.
        readingsBeforeProfiles = readings.values.size();
        return 0;
    });
    ASSERT_EQ(logger->Download(0, CString(), 1), 1);
    EXPECT_EQ(reportedProbes, 6);
    EXPECT_EQ(reportedMask, 0x3Fu);
    EXPECT_EQ(readingsBeforeProfiles, 0u);
    EXPECT_EQ(logger->GetResetParameters()->GetProbeProfile()->GetProbeCount(), 6);
    ASSERT_EQ(readings.values.size(), 18u);
    for (size_t n = 0; n < readings.values.size(); ++n)
        EXPECT_NEAR(readings.values[n], 25.0 + static_cast<double>(n / 3) + static_cast<double>(n % 3) / 10.0, 1e-9);
    EXPECT_EQ(readings.errors, std::vector<long>());
}

TEST_F(LoggerOnPty, AResetErasesWritesTheHeadersSetsTheModeAndStarts)
{
    Start("vek21-16");
    CResetParameters* parameters = logger->GetResetParameters();
    CSampleProfile sample;
    CProbeSampleIntervals group;
    // One interval of 2000 ms for each of the eight probes added below; the type 16 persona
    // reports eight probes as well, so the profiles match the logger.
    for (int c = 0; c < 8; ++c)
        group.AddInterval(CSampleInterval(CMilliseconds(2000), 0, CMilliseconds()));
    sample.AddProbeSampleIntervals(group);
    sample.m_nGroupSetting = 1;
    parameters->SetSampleProfile(sample);
    CProbeProfile probes;
    for (int c = 0; c < 8; ++c) {
        CProbe probe;
        probe.SetIntervalMask(1);
        probes.AddProbe(probe);
    }
    parameters->SetProbeProfile(probes);
    CTriggerQuantity button;
    button.SetTriggerType(4);
    CTriggerDefinitions definitions;
    definitions.AddTriggerQuantity(button);
    CTriggerProfile trigger;
    trigger.AddTriggerDefinitions(definitions);
    parameters->SetTriggerProfile(trigger);

    ASSERT_EQ(logger->Reset(CString("run"), 0, CString()), 1);

    std::vector<std::string> programming;
    // STRT ends the sequence, so the log is asked for once that entry is in it. EVDA counts only
    // after something has been collected: EVDA, EVCL, EVDA, MODE, CLOC, STRT gives EVCL, EVDA,
    // MODE, CLOC, STRT, which leaves out the reads made before the erase.
    for (const std::string& line : log.LinesOnceLogged("STRT"))
        if (line == "EVCL" || line == "MODE" || line == "CLOC" || line == "STRT" ||
            (line == "EVDA" && !programming.empty()))
            programming.push_back(line);
    EXPECT_EQ(programming, (std::vector<std::string>{"EVCL", "EVDA", "MODE", "CLOC", "STRT"}));
    EXPECT_EQ(logger->IsConnected(), 0);
}

// ---- 21-series telemetry from the simulator program

class TelemetryOnPty : public ::testing::Test
{
protected:
    // The kind goes to the simulator as its stream format and must agree with the mode set on the
    // protocol: 2 for "Y" and 1 otherwise. The mode is set on the connected protocol, before a
    // test calls StartDownload.
    void Start(const std::string& kind)
    {
        ASSERT_FALSE(log.path.empty());
        simulator = std::make_unique<SimulatorProcess>(
            std::vector<std::string>{"--log", log.path, "--telemetry", kind, "--interleave", "2"});
        ASSERT_FALSE(simulator->SlavePath().empty());
        SetSerialDevicePath(kSimulatorPort, simulator->SlavePath());
        protocol = std::make_unique<CVek21Protocol>(nullptr, 1);
        ASSERT_EQ(protocol->Connect(kSimulatorPort, 0, nullptr), 1);
        protocol->SetTelemetryMode(kind == "Y" ? 2 : 1);
    }
    void TearDown() override
    {
        protocol.reset();
        simulator.reset();
        SetSerialDevicePath(kSimulatorPort, "");
        // This flag is static, so it outlives the protocol object; left set, it would carry over
        // to protocols made by later tests.
        CVek21Protocol::m_bStaticCancelOperation = 0;
    }

    SSimulatorLog log;
    std::unique_ptr<SimulatorProcess> simulator;
    std::unique_ptr<CVek21Protocol> protocol;
};

TEST_F(TelemetryOnPty, SamplesArriveOnTheThreadUntilTheStopBytesEndTheStream)
{
    long stops = 0;
    for (const std::string kind : {"T", "Y"}) {
        SCOPED_TRACE(kind);
        // Ends the simulator and protocol of the pass before, so that Start finds the port free.
        // On the first pass there is nothing to release, and the test framework calls it once more
        // after the last.
        TearDown();
        Start(kind);
        ASSERT_EQ(protocol->StartDownload(nullptr, nullptr), 1);
        ASSERT_EQ(protocol->IsTelemetryThreadRunning(), 1);
        // Each sample: four channels at 20 + channel + (sequence % 100) / 10
        // degrees. Every read waits at most 5 s for a frame.
        std::vector<std::vector<double>> samples;
        // A read that brings no sample is simply tried again, up to 40 reads in all.
        for (int reads = 0; reads < 40 && samples.size() < 3; ++reads) {
            CPacketData data;
            int finished = 0;
            int count = 0;
            if (protocol->GetPacketData(&data, &finished, &count, 0, 0) == 1) {
                std::vector<double> values;
                for (int i = 0; i < data.GetReadingCount(); ++i) {
                    double value = 0;
                    data.GetReading(i, &value);
                    values.push_back(value);
                }
                samples.push_back(values);
            }
            // The stream has no end of its own here: finished stays 0 until the test stops it,
            // unlike the CM telemetry above, which reports its end.
            ASSERT_EQ(finished, 0);
        }
        ASSERT_EQ(samples.size(), 3u);
        for (const std::vector<double>& values : samples) {
            ASSERT_EQ(values.size(), 4u);
            // The sequence number of the first sample seen is not known, so the value is checked
            // as a range: sequence 37 on channel 2 gives 20 + 2 + 3.7 = 25.7. The difference to
            // channel 0 is exact, because the sequence part cancels out within one sample, so
            // values mixed from two samples would show.
            for (size_t channel = 0; channel < 4; ++channel) {
                EXPECT_GE(values[channel], 20.0 + static_cast<double>(channel));
                EXPECT_LT(values[channel], 30.0 + static_cast<double>(channel));
                EXPECT_NEAR(values[channel] - values[0], static_cast<double>(channel), 1e-9);
            }
        }
        // The sequence part climbs by 0.1 per sample and starts again after 100 samples, from 9.9
        // to 0, so this holds for samples taken early in the stream.
        EXPECT_GT(samples[1][0], samples[0][0]);

        EXPECT_EQ(protocol->StopTelemetry(), 1);
        EXPECT_EQ(protocol->IsTelemetryThreadRunning(), 0);
        // The log is shared by both runs: each run adds its own "STOP".
        ++stops;
        std::vector<std::string> logged;
        // The lambda holds the vector by reference, so each call counts in the lines read last;
        // before the first read it counts zero.
        const auto countStops = [&logged] { return std::count(logged.begin(), logged.end(), std::string("STOP")); };
        for (int i = 0; i < 2000 && countStops() < stops; ++i) {
            usleep(10000);
            logged = log.Lines();
        }
        EXPECT_EQ(countStops(), stops) << "the simulator's log of each run's STOP, waited for 20 s";
        ASSERT_FALSE(logged.empty());
        // Nothing may be sent after STOP, so it has to be the last entry of the log as well as
        // present in it.
        EXPECT_EQ(logged.back(), "STOP");
    }
}

}  // namespace loggersim_pty_test

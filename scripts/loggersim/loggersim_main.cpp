// kalvix-loggersim: a simulated logger (21-series, or CM with --persona cm)
// on a pseudo-terminal. It
// opens a pseudo-terminal pair, prints the slave's path on one line of
// standard output and serves the logger on the master until SIGTERM or
// SIGINT. A serial transport opened on the slave talks to it as to a logger
// on a serial cable.
//
//   kalvix-loggersim [--persona NAME] [--log FILE] [--cli-line TEXT]...
//                    [--cli-answer COMMAND=LINE|LINE...]... [--cli-fail COMMAND]...
//                    [--silent CMD=K] [--foreign CMD=K] [--damage CMD=K]
//                    [--busy CMD=K] [--split CMD] [--stamp 1]
//                    [--wrong-block CMD=K] [--wrong-index CMD=K] [--refuse-write CMD=K]
//                    [--late [CMD=]MS] [--pieces SIZE/GAP/FROM] [--probes N]
//                    [--logger-type N] [--cm-type 2|7|8] [--protocol MAJOR.MINOR] [--runs N]
//                    [--telemetry KIND] [--interleave N] [--second-transmitter SERIAL]
//                    [--telemetry-interval CODE]
//                    [--radio-module CHANNEL] [--condition CODE[:TYPE]]
//                    [--record N=PATH]... [--file LOGGERPATH=PATH]...
//                    [--run-slot SLOT=STATUS]...
//                    [--trace PATH] [--live C,C,...]
//
// --trace makes every run the logger holds the trace read from the local
// text file PATH, each from its own start: one line per sampling step, the
// temperatures of the probes in degrees Celsius separated by blanks; lines
// starting with '#' are comments, "# interval MS" sets the sampling interval
// (500 ms without it). Each start after a reset records that trace again
// into the run set up by the reset. Give --trace after --persona. --live makes the current-readings
// read ("CIMP" without data) answer these temperatures, one per channel.
//
// --memory gives the logger a data memory of that many bytes ("DUMP"; 64 KiB
// without it), which the information query ("INFO" "MEM") reports; the
// external flash reads erased.
// --record seeds calibration-memory record N ("CALI") with the bytes of the
// local file PATH; --file puts the bytes of PATH into the logger's file
// system under LOGGERPATH (such as /Run03/EventMarks.txt). --run-slot
// SLOT=STATUS answers the run-slot query of SLOT with the status word STATUS
// (hex; 4000 marks a slot holding a run); slots not given answer 0. Without
// it a logger of a type that keeps its runs in slots (23, 24, 26) lists its
// recorded runs in slots 0, 1, ..., each from its run's start, as they are
// erased and recorded; the slot asked for last is the run its event headers
// and blocks describe.
//
// --condition puts CODE into the telemetry frames' condition byte (15: a
// mains-powered logger variant) and, after a colon, names TYPE as their
// logger type.
//
// --cm-type 2 or 7 makes the CM persona a TVEK or a MemvekXL logger
// (type 8 otherwise).
//
// The run personas "vek21-16" and "vek21-23" take their logger type, their
// protocol version ("04.04") and the number of their recorded runs (1 to 3)
// from the last three options, given after --persona; --probes N keeps the
// first N probes of every run (all at the first probe's period).
// --run-periods RUN=P,P,... sets the probe periods of recorded run RUN (0 the
// first), one a channel from the first, in 100 ms (0 the channel off, 0xFFFE
// 50 ms), the channels past the list off; --run-values RUN=N makes it hold N
// stored values, --run-header-values RUN=N makes its header report N (a
// damaged header; the blocks still give the values stored), --run-trigger
// RUN=N makes the first N of its values those logged before its trigger came
// (without it the trigger came with the first sample; N at least its values:
// the trigger never came, the run holds pre-trigger readings only),
// --untriggered RUN leaves its header as a reset prepared it, its trigger
// never come. Give them after --persona.
// Their runs were never downloaded: the details report hot data until a
// download has read them (or "RUNS" 'D' says they are done with) or the
// logger is erased; --hot-data 0 makes them runs another program downloaded
// already. --events-one-run 1 makes its runs the events of one run (logger
// mode "ME"), which a download reads into one file.
//
// --telemetry streams telemetry from the start, one frame (or one group of
// radio frames) every 100 ms: KIND T short frames, L long frames, t reduced
// frames, Y radio frames whose pieces interleave N frames; the stream ends
// when the program sends 0x18 0x18 0x18 ("STOP" in the log). A frame that
// would block (nobody reads) is skipped. --second-transmitter SERIAL (radio
// frames only) adds a second logger of that serial number heard through the
// same receiver: its frames follow the first's at every tick.
// --telemetry-interval CODE is the sample interval the frames declare, in
// 100 ms (1 without it; the frames still come every 100 ms).
// SIGUSR1 makes the stream skip the next sequence number, as a lost packet:
// a test that has seen the program take the stream in drops one while it
// listens (a --drop-sequence is counted from the simulator's start, which
// a slow program may not yet listen to); it names the number on standard
// error ("sequence N is never sent"). --repeat-after-drop K sends the
// sequence K after a dropped one twice. With --rise signal:TENTHS SIGUSR1
// drops nothing: channel 0 rises from the next sequence on instead. SIGUSR2 makes a running stream
// send its next tick now, whatever its interval: a test with a long
// interval decides when the logger takes each reading (and records it,
// when it records what it streams), however slow the machine.
// A reset that starts a run persona sending live (start "ST" or "BT", and
// "RT" for a radio stream) streams the programmed channels at the
// programmed interval from then on, declaring it (a --telemetry-interval
// still declares its own, the frames then every 100 ms).
// --radio-module CHANNEL gives the 21-series logger a radio module of its
// own (its details report one) on that channel, 0 to 39; the module keeps
// the channel and interleave setting the program writes to it.
//
// --refuse-write refuses the next K writes of CMD (its reads are answered).
//
// --silent-block N=K leaves the next K reads of block N of a run ("EVDA" 'R')
// unanswered: the download fails after the blocks before it came in.
//
// --wrong-block and --wrong-index answer the next K run reads of CMD as if
// the next block or the next run had been asked for.
//
// Timing of the answers, as a slow or badly buffered logger gives them:
// --late MS starts every answer MS milliseconds after the command arrived,
// --late CMD=MS the answers to one command (QUERY: the query frame); answers
// still leave in order, one after the other; --pieces SIZE/GAP/FROM
// writes every answer of FROM bytes or more in pieces of SIZE bytes, GAP
// milliseconds apart.
//
// --log appends every command the logger receives, one a line; with
// --stamp 1 each line starts with the milliseconds since the start and a
// space. --programmed FILE appends a line for each run header a reset
// writes: "event N interval MS", MS the shortest probe period programmed
// (0: no probe).
#include "logger_simulator.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace {

volatile std::sig_atomic_t g_stop = 0;

void OnStopSignal(int)
{
    g_stop = 1;
}

volatile std::sig_atomic_t g_dropNext = 0;

void OnDropSignal(int)
{
    g_dropNext = 1;
}

volatile std::sig_atomic_t g_tickNow = 0;

void OnTickSignal(int)
{
    g_tickNow = 1;
}

bool ParseFault(const char* text, std::string& command, int& count)
{
    const char* equals = std::strchr(text, '=');
    if (equals == nullptr || equals - text != 4)
        return false;
    command.assign(text, 4);
    char* end = nullptr;
    count = static_cast<int>(std::strtol(equals + 1, &end, 10));
    return end != equals + 1 && *end == '\0' && count >= 0;
}

bool ReadLocalFile(const char* path, std::string& bytes)
{
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr)
        return false;
    char buffer[4096];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, got);
    std::fclose(file);
    return true;
}

// The rows of a trace file; false when it cannot be read, holds no row or
// rows of different widths.
bool ReadTraceFile(const char* path, std::vector<std::vector<double>>& rows, int& intervalMs)
{
    std::string text;
    if (!ReadLocalFile(path, text))
        return false;
    intervalMs = 500;
    size_t width = 0;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        if (line.rfind("# interval ", 0) == 0) {
            intervalMs = std::atoi(line.c_str() + 11);
            if (intervalMs < 100)
                return false;
            continue;
        }
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<double> row;
        const char* cursor = line.c_str();
        for (;;) {
            char* next = nullptr;
            const double value = std::strtod(cursor, &next);
            if (next == cursor)
                break;
            row.push_back(value);
            cursor = next;
        }
        while (*cursor == ' ' || *cursor == '\t' || *cursor == '\r')
            ++cursor;
        if (row.empty() || *cursor != '\0' || (width != 0 && row.size() != width))
            return false;
        width = row.size();
        rows.push_back(row);
    }
    return !rows.empty();
}

bool ParseTemperatures(const char* text, std::vector<double>& values)
{
    for (const char* at = text; *at != '\0';) {
        char* end = nullptr;
        values.push_back(std::strtod(at, &end));
        if (end == at || (*end != ',' && *end != '\0'))
            return false;
        at = *end == ',' ? end + 1 : end;
    }
    return !values.empty();
}

int Usage()
{
    std::fprintf(stderr,
                 "usage: kalvix-loggersim [--persona NAME] [--log FILE] [--programmed FILE] [--cli-line TEXT]... [--silent CMD=K]\n"
                 "       [--cli-answer COMMAND=LINE|LINE...]... [--cli-fail COMMAND]...\n"
                 "       [--record N=PATH]... [--file LOGGERPATH=PATH]...\n"
                 "                        [--foreign CMD=K] [--damage CMD=K] [--busy CMD=K] [--split CMD]\n"
                 "                        [--stamp 1] [--logger-type N] [--cm-type 2|7|8] [--protocol MAJOR.MINOR]\n"
                 "                        [--runs N]\n"
                 "                        [--telemetry T|L|t|Y] [--interleave N] [--rise FROM|signal:TENTHS]\n"
                 "                        [--second-transmitter SERIAL] [--radio-module CHANNEL] [--telemetry-interval CODE]\n"
                 "                        [--drop-sequence N] [--repeat-sequence N] [--repeat-after-drop K]\n"
                 "                        [--condition CODE[:TYPE]] [--wrong-block CMD=K]\n"
                 "                        [--wrong-index CMD=K] [--refuse-write CMD=K] [--silent-block N=K] [--late [CMD=]MS] [--pieces SIZE/GAP/FROM]\n"
                 "                        [--probes N] [--hot-data 0|1] [--events-one-run 0|1] [--run-periods RUN=P,P,...]... [--run-values RUN=N]...\n"
                 "                        [--run-header-values RUN=N]... [--run-trigger RUN=N]... [--untriggered RUN]\n"
                 "                        [--run-slot SLOT=STATUS]... [--receivers ID,ID...|none] [--channel-signal CHANNEL=BYTE]...\n"
                 "                        [--listing-extra LOGGERPATH=TEXT]... [--write-fail LOGGERPATH=K]...\n"
                 "                        [--read-break LOGGERPATH=BYTES]...\n"
                 "                        [--memory BYTES] [--trace PATH] [--live C,C,...]\n");
    return 2;
}

void WriteAll(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
        } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
            return;
        } else {
            pollfd out = {fd, POLLOUT, 0};
            poll(&out, 1, 100);
        }
    }
}

// Telemetry is not waited for: a frame nobody takes is lost, as on a line.
void WriteIfRoom(int fd, const std::string& bytes)
{
    pollfd out = {fd, POLLOUT, 0};
    if (poll(&out, 1, 0) > 0 && (out.revents & POLLOUT))
        WriteAll(fd, bytes);
}

// The answers' timing: when each write leaves.
struct AnswerTiming {
    int lateMs = 0;
    std::map<std::string, int> lateCommands;
    size_t pieceSize = 0;
    int pieceGapMs = 0;
    size_t piecesFrom = 0;
};

using Clock = std::chrono::steady_clock;

struct ScheduledWrite {
    Clock::time_point due;
    std::string bytes;
};

// Queues the writes of one answer to a command that arrived at `arrived`,
// after everything queued before.
void ScheduleAnswer(const std::vector<std::string>& writes, Clock::time_point arrived, int lateMs,
                    const AnswerTiming& timing, std::deque<ScheduledWrite>& outbox)
{
    Clock::time_point due = arrived + std::chrono::milliseconds(lateMs);
    if (!outbox.empty())
        due = std::max(due, outbox.back().due);
    for (const std::string& write : writes) {
        if (timing.pieceSize > 0 && write.size() >= timing.piecesFrom) {
            for (size_t i = 0; i < write.size(); i += timing.pieceSize) {
                if (i > 0)
                    due += std::chrono::milliseconds(timing.pieceGapMs);
                outbox.push_back({due, write.substr(i, timing.pieceSize)});
            }
        } else {
            outbox.push_back({due, write});
        }
        if (write.size() < 8)
            due += std::chrono::milliseconds(2);  // pieces of a split answer arrive apart
    }
}

bool ParsePieces(const char* text, AnswerTiming& timing)
{
    unsigned size = 0;
    int gap = 0;
    unsigned from = 0;
    if (std::sscanf(text, "%u/%d/%u", &size, &gap, &from) != 3 || size == 0 || gap < 0)
        return false;
    timing.pieceSize = size;
    timing.pieceGapMs = gap;
    timing.piecesFrom = from;
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    loggersim::LoggerSimulator logger;
    std::map<std::string, loggersim::CommandFaults> faults;
    std::vector<std::string> cliLines;
    std::string logPath;
    std::string programmedPath;
    bool stamp = false;
    loggersim::TelemetrySettings telemetry;
    bool streaming = false;
    AnswerTiming timing;
    bool slotsGiven = false;
    int hotData = -1;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc)
            return Usage();
        const char* value = argv[++i];
        std::string command;
        int count = 0;
        if (option == "--persona") {
            if (!logger.SetPersona(value))
                return Usage();
        } else if (option == "--log") {
            logPath = value;
        } else if (option == "--programmed") {
            programmedPath = value;
        } else if (option == "--record" || option == "--file") {
            const char* equals = std::strchr(value, '=');
            std::string bytes;
            if (equals == nullptr || !ReadLocalFile(equals + 1, bytes))
                return Usage();
            const std::string key(value, static_cast<std::size_t>(equals - value));
            if (option == "--record")
                logger.Service().CalibrationAreas()[std::atoi(key.c_str())] = bytes;
            else {
                logger.Service().Files()[key] = bytes;
                // The folders above the file exist too.
                for (size_t slash = key.find('/', 1); slash != std::string::npos; slash = key.find('/', slash + 1))
                    logger.Service().Directories().insert(key.substr(0, slash));
            }
        } else if (option == "--trace") {
            std::vector<std::vector<double>> rows;
            int intervalMs = 500;
            if (!ReadTraceFile(value, rows, intervalMs))
                return Usage();
            logger.Events().SetRecordedTrace(rows, intervalMs);
        } else if (option == "--live") {
            std::vector<double> readings;
            if (!ParseTemperatures(value, readings))
                return Usage();
            logger.Service().SetLiveReadings(readings);
        } else if (option == "--memory") {
            // A data memory of that many bytes for a memory dump.
            const long bytes = std::atol(value);
            if (bytes <= 0 || bytes > (64L << 20))
                return Usage();
            logger.Service().Memory() = std::string(static_cast<std::size_t>(bytes), '\x5A');
        } else if (option == "--listing-extra") {
            // What a listing shows after a file's name: "/Logger/Events=120,3".
            const char* equals = std::strchr(value, '=');
            if (equals == nullptr)
                return Usage();
            logger.Service().ListingExtras()[std::string(value, static_cast<std::size_t>(equals - value))] = equals + 1;
        } else if (option == "--write-fail") {
            // The next K writes of data into a file are refused: "/Run00/Notes.txt=1".
            const char* equals = std::strchr(value, '=');
            if (equals == nullptr || std::atoi(equals + 1) < 1)
                return Usage();
            logger.Service().FailingWrites()[std::string(value, static_cast<std::size_t>(equals - value))] =
                std::atoi(equals + 1);
        } else if (option == "--read-break") {
            // Reads of a file reaching past BYTES are refused: "/Run00/Notes.txt=5".
            const char* equals = std::strchr(value, '=');
            if (equals == nullptr || std::atol(equals + 1) < 0)
                return Usage();
            logger.Service().BrokenReads()[std::string(value, static_cast<std::size_t>(equals - value))] =
                std::atol(equals + 1);
        } else if (option == "--stamp") {
            stamp = std::strcmp(value, "1") == 0;
        } else if (option == "--cli-line") {
            cliLines.emplace_back(value);
        } else if (option == "--cli-fail") {
            logger.SetCommandLineFailure(value);
        } else if (option == "--cli-answer") {
            // COMMAND=LINE|LINE...: the lines a command-line command gets.
            const char* equals = std::strchr(value, '=');
            if (equals == nullptr || equals == value)
                return Usage();
            std::vector<std::string> lines;
            std::string rest = equals + 1;
            for (size_t bar; (bar = rest.find('|')) != std::string::npos; rest.erase(0, bar + 1))
                lines.push_back(rest.substr(0, bar));
            if (!rest.empty())
                lines.push_back(rest);
            logger.SetCommandLineAnswer(std::string(value, static_cast<size_t>(equals - value)), lines);
        } else if (option == "--logger-type") {
            logger.Events().SetLoggerType(std::atoi(value));
        } else if (option == "--cm-type") {
            if (!logger.Cm().SetLoggerType(std::atoi(value)))
                return Usage();
        } else if (option == "--protocol") {
            const std::string text = value;
            if (text.size() != 5 || text[2] != '.')
                return Usage();
            logger.Events().SetProtocolVersion(text, std::atoi(text.substr(0, 2).c_str()),
                                               std::atoi(text.substr(3, 2).c_str()));
        } else if (option == "--runs") {
            const int runs = std::atoi(value);
            std::vector<loggersim::SimulatedEvent> events = logger.Events().Events();
            if (runs < 1 || runs > static_cast<int>(events.size()))
                return Usage();
            events.resize(static_cast<size_t>(runs));
            logger.Events().SetEvents(events);
        } else if (option == "--hot-data") {
            hotData = std::atoi(value);
        } else if (option == "--events-one-run") {
            logger.Events().SetEventsOneRun(std::atoi(value) != 0);
        } else if (option == "--run-slot") {
            // SLOT=STATUS: the status word (hex) of a run slot; 0x4000 marks
            // a slot that holds a run.
            const char* equals = std::strchr(value, '=');
            if (equals == nullptr)
                return Usage();
            const int slot = std::atoi(value);
            const unsigned status = static_cast<unsigned>(std::strtoul(equals + 1, nullptr, 16));
            if (slot < 0 || slot > 99)
                return Usage();
            logger.Service().RunSlots()[slot] =
                loggersim::Vek21Service::RunSlotAnswer(slot, status, "240303140500", "000000000000");
            slotsGiven = true;
        } else if (option == "--probes") {
            const int probes = std::atoi(value);
            if (probes < 1 || probes > 64)
                return Usage();
            std::vector<loggersim::SimulatedEvent> events = logger.Events().Events();
            for (loggersim::SimulatedEvent& event : events)
                for (int c = 0; c < 64; ++c)
                    event.periods[c] = c < probes ? event.periods[0] : 0;
            logger.Events().SetEvents(events);
        } else if (option == "--untriggered") {
            // RUN: a run set up by a reset whose trigger never came: its
            // header is still the prepared one (status 1), with the readings
            // logged while it waited and none after.
            std::vector<loggersim::SimulatedEvent> events = logger.Events().Events();
            const int run = std::atoi(value);
            if (run < 0 || run >= static_cast<int>(events.size()))
                return Usage();
            events[static_cast<size_t>(run)].status = 1;
            events[static_cast<size_t>(run)].preTrigger = events[static_cast<size_t>(run)].values;
            logger.Events().SetEvents(events);
        } else if (option == "--run-periods" || option == "--run-values" || option == "--run-header-values" ||
                   option == "--run-trigger") {
            // RUN=P,P,...: a recorded run's probe periods; RUN=N: its stored
            // values, or those of them logged before its trigger.
            const char* equals = std::strchr(value, '=');
            std::vector<loggersim::SimulatedEvent> events = logger.Events().Events();
            const int run = std::atoi(value);
            if (equals == nullptr || run < 0 || run >= static_cast<int>(events.size()))
                return Usage();
            loggersim::SimulatedEvent& event = events[static_cast<size_t>(run)];
            if (option == "--run-values") {
                event.values = static_cast<std::uint32_t>(std::strtoul(equals + 1, nullptr, 10));
            } else if (option == "--run-header-values") {
                event.reportedValues = static_cast<std::uint32_t>(std::strtoul(equals + 1, nullptr, 10));
            } else if (option == "--run-trigger") {
                event.preTrigger = static_cast<std::uint32_t>(std::strtoul(equals + 1, nullptr, 10));
            } else {
                std::fill(std::begin(event.periods), std::end(event.periods), std::uint16_t{0});
                const char* at = equals + 1;
                for (int c = 0; c < 64 && *at != '\0'; ++c) {
                    char* end = nullptr;
                    event.periods[c] = static_cast<std::uint16_t>(std::strtoul(at, &end, 0));
                    if (end == at)
                        return Usage();
                    at = *end == ',' ? end + 1 : end;
                }
            }
            logger.Events().SetEvents(events);
        } else if (option == "--telemetry") {
            const std::string kind = value;
            if (kind != "T" && kind != "L" && kind != "t" && kind != "Y")
                return Usage();
            telemetry.kind = kind[0];
            streaming = true;
        } else if (option == "--rise") {
            // A scripted trace: "FROM:TENTHS", channel 0 rising from that
            // sequence number by so many tenths of a degree a packet.
            // "signal:TENTHS": rising from the sequence after SIGUSR1.
            char* end = nullptr;
            if (std::strncmp(value, "signal:", 7) == 0) {
                telemetry.riseOnSignal = true;
                end = const_cast<char*>(value) + 6;
            } else {
                telemetry.riseFrom = std::strtol(value, &end, 10);
                if (end == value || *end != ':' || telemetry.riseFrom < 0)
                    return Usage();
            }
            telemetry.riseTenths = std::atoi(end + 1);
        } else if (option == "--condition") {
            // The telemetry frames' condition code and, after a colon, the
            // logger type they name: "15:15" a mains-powered type 15.
            char* end = nullptr;
            telemetry.condition = static_cast<int>(std::strtol(value, &end, 10));
            if (end == value || telemetry.condition < 0 || telemetry.condition > 255)
                return Usage();
            if (*end == ':')
                telemetry.loggerType = std::atoi(end + 1);
        } else if (option == "--drop-sequence") {
            telemetry.dropSequence = std::atol(value);
        } else if (option == "--repeat-sequence") {
            telemetry.repeatSequence = std::atol(value);
        } else if (option == "--repeat-after-drop") {
            telemetry.repeatAfterDrop = std::atol(value);
            if (telemetry.repeatAfterDrop < 1)
                return Usage();
        } else if (option == "--second-transmitter") {
            telemetry.secondSerial = static_cast<std::uint32_t>(std::strtoul(value, nullptr, 10));
            if (telemetry.secondSerial == 0 || telemetry.secondSerial == telemetry.serial)
                return Usage();
        } else if (option == "--radio-module") {
            telemetry.moduleChannel = std::atoi(value);
            if (telemetry.moduleChannel < 0 || telemetry.moduleChannel > 39)
                return Usage();
            logger.Events().SetCapabilities(logger.Events().Capabilities() | 0x4000);
        } else if (option == "--telemetry-interval") {
            telemetry.intervalCode = std::atoi(value);
            telemetry.intervalPinned = true;
            if (telemetry.intervalCode < 1 || telemetry.intervalCode > 0xFFFE)
                return Usage();
        } else if (option == "--interleave") {
            telemetry.interleave = std::atoi(value);
            if (telemetry.interleave < 1 || telemetry.interleave > 15)
                return Usage();
        } else if (option == "--receivers") {
            // The receivers present, by id: "1234,1235,1236"; "none" for no
            // receiver at all.
            if (std::strcmp(value, "none") == 0) {
                logger.Telemetry().SetNoReceivers();
                continue;
            }
            std::vector<int> ids;
            for (const char* at = value; *at != '\0';) {
                char* end = nullptr;
                const long id = std::strtol(at, &end, 10);
                if (end == at || id <= 0 || id > 0xFFFF)
                    return Usage();
                ids.push_back(static_cast<int>(id));
                at = *end == ',' ? end + 1 : end;
                if (*end != ',' && *end != '\0')
                    return Usage();
            }
            logger.Telemetry().SetReceivers(ids);
        } else if (option == "--channel-signal") {
            // The signal byte the receivers hear on a channel: "23=40".
            const char* equals = std::strchr(value, '=');
            if (equals == nullptr)
                return Usage();
            const int channel = std::atoi(value);
            const int signal = std::atoi(equals + 1);
            if (channel < 0 || channel > 39 || signal < 0 || signal > 255)
                return Usage();
            logger.Telemetry().SetChannelSignal(channel, signal);
        } else if (option == "--silent-block") {
            char* end = nullptr;
            const long block = std::strtol(value, &end, 10);
            const int reads = *end == '=' ? std::atoi(end + 1) : -1;
            if (end == value || block < 1 || reads < 0)
                return Usage();
            logger.SetSilentBlock(block, reads);
        } else if (option == "--late") {
            const char* equals = std::strchr(value, '=');
            const int ms = std::atoi(equals != nullptr ? equals + 1 : value);
            if (ms < 0)
                return Usage();
            if (equals != nullptr)
                timing.lateCommands[std::string(value, static_cast<size_t>(equals - value))] = ms;
            else
                timing.lateMs = ms;
        } else if (option == "--pieces") {
            if (!ParsePieces(value, timing))
                return Usage();
        } else if (option == "--split") {
            if (std::strlen(value) != 4)
                return Usage();
            faults[value].splitWrites = true;
        } else if (!ParseFault(value, command, count)) {
            return Usage();
        } else if (option == "--silent") {
            faults[command].silentSends = count;
        } else if (option == "--foreign") {
            faults[command].foreignAnswers = count;
        } else if (option == "--damage") {
            faults[command].damagedChecks = count;
        } else if (option == "--refuse-write") {
            faults[command].refusedWrites = count;
        } else if (option == "--busy") {
            faults[command].busyAnswers = count;
        } else if (option == "--wrong-block") {
            faults[command].wrongBlocks = count;
        } else if (option == "--wrong-index") {
            faults[command].wrongIndexes = count;
        } else {
            return Usage();
        }
    }
    // A logger that keeps its runs in slots lists each recorded run in a
    // slot of its own unless the slots are given: a plain start has its runs
    // to download.
    if (!slotsGiven)
        logger.ListRunsInSlots();
    if (hotData >= 0)
        logger.Events().SetHotData(hotData != 0);
    for (const auto& [command, fault] : faults)
        logger.SetFaults(command, fault);
    logger.SetCommandLineLines(cliLines);
    logger.Telemetry().Configure(telemetry);
    if (streaming)
        logger.Telemetry().Start();

    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        std::perror("kalvix-loggersim: pseudo-terminal");
        return 1;
    }
    const char* slavePath = ptsname(master);
    if (slavePath == nullptr) {
        std::perror("kalvix-loggersim: ptsname");
        return 1;
    }
    // Hold the slave open ourselves, raw, so the master never sees a hang-up
    // between two connections and nothing is echoed before one.
    const int slave = open(slavePath, O_RDWR | O_NOCTTY);
    if (slave >= 0) {
        termios tio{};
        if (tcgetattr(slave, &tio) == 0) {
            cfmakeraw(&tio);
            tcsetattr(slave, TCSANOW, &tio);
        }
    }
    std::signal(SIGTERM, OnStopSignal);
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGUSR1, OnDropSignal);
    std::signal(SIGUSR2, OnTickSignal);
    std::printf("%s\n", slavePath);
    std::fflush(stdout);

    FILE* log = logPath.empty() ? nullptr : std::fopen(logPath.c_str(), "a");
    size_t logged = 0;
    FILE* programmed = programmedPath.empty() ? nullptr : std::fopen(programmedPath.c_str(), "a");
    size_t headersWritten = 0;
    const auto started = std::chrono::steady_clock::now();
    char buffer[4096];
    auto lastTick = std::chrono::steady_clock::now();
    std::deque<ScheduledWrite> outbox;
    while (!g_stop) {
        const auto now = std::chrono::steady_clock::now();
        if (g_dropNext) {
            g_dropNext = 0;
            // The test that signalled can say which sequence it waits for.
            if (logger.Telemetry().Settings().riseOnSignal) {
                logger.Telemetry().StartRiseAtNextSequence();
                std::fprintf(stderr, "the rise begins at sequence %ld\n", logger.Telemetry().NextSequence());
            } else {
                logger.Telemetry().DropNextSequence();
                std::fprintf(stderr, "sequence %ld is never sent\n", logger.Telemetry().NextSequence());
            }
            std::fflush(stderr);
        }
        // The answers due go out before the stream's next frame: a start
        // that has the logger send live is answered before its first frame,
        // as a logger answers a command before it acts on it.
        while (!outbox.empty() && outbox.front().due <= Clock::now()) {
            WriteAll(master, outbox.front().bytes);
            outbox.pop_front();
        }
        const bool tickNow = g_tickNow != 0;
        if (logger.Telemetry().Running() &&
            (tickNow || now - lastTick >= std::chrono::milliseconds(logger.Telemetry().Settings().tickMs))) {
            g_tickNow = 0;
            lastTick = now;
            for (const std::string& frame : logger.NextTelemetryTick())
                WriteIfRoom(master, frame);
        }
        int waitMs = logger.Telemetry().Running() ? 20 : 100;
        if (!outbox.empty()) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(outbox.front().due - Clock::now());
            waitMs = static_cast<int>(std::clamp<long long>(left.count() + 1, 0, waitMs));
        }
        pollfd in = {master, POLLIN, 0};
        const int ready = poll(&in, 1, waitMs);
        if (ready <= 0 || !(in.revents & POLLIN)) {
            if (ready > 0)
                usleep(20000);  // no reader on the slave side right now
            continue;
        }
        const ssize_t n = read(master, buffer, sizeof buffer);
        if (n <= 0)
            continue;
        const auto arrived = Clock::now();
        const size_t before = logger.CommandLog().size();
        const std::vector<std::string> writes = logger.Receive(std::string(buffer, static_cast<size_t>(n)));
        int lateMs = timing.lateMs;
        for (size_t i = before; i < logger.CommandLog().size(); ++i)
            if (const auto late = timing.lateCommands.find(logger.CommandLog()[i]); late != timing.lateCommands.end())
                lateMs = std::max(lateMs, late->second);
        ScheduleAnswer(writes, arrived, lateMs, timing, outbox);
        if (programmed != nullptr) {
            // Each header written, as the logger took it (its first
            // character names the event, '0' the first).
            const std::vector<std::string>& written = logger.Events().WrittenHeaders();
            for (; headersWritten < written.size(); ++headersWritten) {
                const std::string& header = written[headersWritten];
                const int event = header.empty() ? -1 : header[0] >= 'A' ? header[0] - 'A' + 10 : header[0] - '0';
                const auto& events = logger.Events().Programmed();
                long long shortest = 0;
                if (event >= 0 && static_cast<size_t>(event) < events.size())
                    for (const std::uint16_t period : events[static_cast<size_t>(event)].periods)
                        if (period != 0) {
                            const long long ms = period == 0xFFFE ? 50 : static_cast<long long>(period) * 100;
                            shortest = shortest == 0 ? ms : std::min(shortest, ms);
                        }
                std::fprintf(programmed, "event %d interval %lld\n", event, shortest);
            }
            std::fflush(programmed);
        }
        if (log != nullptr) {
            const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now() - started)
                                     .count();
            for (; logged < logger.CommandLog().size(); ++logged) {
                if (stamp)
                    std::fprintf(log, "%lld ", ms);
                std::fprintf(log, "%s\n", logger.CommandLog()[logged].c_str());
            }
            std::fflush(log);
        }
    }
    if (log != nullptr)
        std::fclose(log);
    if (programmed != nullptr)
        std::fclose(programmed);
    if (slave >= 0)
        close(slave);
    close(master);
    return 0;
}

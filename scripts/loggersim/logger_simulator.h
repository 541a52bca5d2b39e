#pragma once
// A simulated 21-series logger for tests: bytes in, replies out. It parses
// the frames it receives with its own parser, builder, escaping and check
// value (written from the frame grammar, sharing nothing with the program,
// so a framing fault of the program cannot hide behind common code), logs
// every command and answers from a small persona. Faults can be scripted per
// command: silence, a foreign answer, a damaged check value, replies split
// into several writes, and a busy logger that answers 'B' for a while and
// then hands the real answer inside the 'A' answer to a status poll, and a
// run read answered for another block or run. (Late answers and answers
// dribbled out in pieces are timing: the program kalvix-loggersim does them.)
//
// Outside frames it ignores XON (0x11) and 'Z'. "[QXXXX]]" is answered with
// "[QZZZZ]]". "[QSSSS]]\r" enters the command line: it answers its scripted
// lines and the prompt "CLI:"; every further line ending in '\r' is answered
// the same way until "bye" leaves it.

#include "cm_logger_simulator.h"
#include "vek21_service.h"
#include "vek21_event_logger.h"
#include "vek21_telemetry_stream.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace loggersim {

// CRC-16 with the reflected polynomial 0x8408, start 0xFFFF, no final
// inversion.
std::uint16_t FrameCheck(const std::uint8_t* bytes, size_t count);
// The wire form of frame bytes: each of 11 13 18 1B 5B 5D 7B 7D becomes
// 1B and the byte XOR 0x50.
std::string EscapeBytes(const std::string& bytes);
std::string UnescapeBytes(const std::string& bytes);
// A response frame as the logger sends it (payload escaped).
std::string BuildResponse(char status, const std::string& name, char access, const std::string& data);
// A number of count digits in base 10 or 16 (upper-case) at first; false
// when the text is shorter or holds another character.
bool ParseNumber(const std::string& text, size_t first, size_t count, int base, long& value);
// The fixed pattern of run data: byte i is (i * 7 + 3) & 0xFF.
std::string PatternBytes(size_t count);

struct CommandFaults {
    int silentSends = 0;     // the first k sends get no answer
    int foreignAnswers = 0;  // the next k sends are answered for another command
    int damagedChecks = 0;   // the next k answers carry a wrong check value
    int busyAnswers = 0;     // 'B' this many times (the command, then the polls)
    bool splitWrites = false;  // each answer in pieces of 5 bytes
    // The next k block reads ("EVDA" 'R' of a block) are answered as if
    // another block (the next one) or another run (the next index) had been
    // asked for.
    int wrongBlocks = 0;
    int wrongIndexes = 0;
    // The next k writes (access 'W') are refused ('N', reason 1); reads
    // are answered as ever.
    int refusedWrites = 0;
};

// A command as the simulator received it.
struct ReceivedCommand {
    std::string name;
    char access = 0;
    std::string data;
    bool longFrame = false;
};

class LoggerSimulator
{
public:
    LoggerSimulator();

    // Feeds received bytes; returns the writes the logger makes in answer,
    // in order (an answer split into pieces is several writes).
    std::vector<std::string> Receive(const std::string& bytes);

    void SetFaults(const std::string& command, const CommandFaults& faults) { m_faults[command] = faults; }
    // The next `reads` reads of block `block` of a run ("EVDA" 'R', any
    // run) get no answer: a download that fails part-way through a run.
    void SetSilentBlock(long block, int reads) { m_silentBlocks[block] = reads; }
    // The answer data of a command (default: the persona's, else an echo of
    // the command's data); it also stands before a run persona's answer.
    void SetAnswer(const std::string& command, const std::string& data) { m_answers[command] = data; }
    // Refuses a command with a three-digit reason.
    void SetRefusal(const std::string& command, int reason) { m_refusals[command] = reason; }
    void ClearRefusal(const std::string& command) { m_refusals.erase(command); }
    // Lines the command line answers before its prompt.
    void SetCommandLineLines(const std::vector<std::string>& lines) { m_cliLines = lines; }
    // Lines the command line answers (before its prompt) to a line that
    // begins with `command` ("pwr -a", "bt -c"), in place of the common
    // lines; the longest matching beginning wins.
    void SetCommandLineAnswer(const std::string& command, const std::vector<std::string>& lines)
    {
        m_cliAnswers[command] = lines;
    }
    // A command-line command that fails: its lines come without the prompt.
    void SetCommandLineFailure(const std::string& command) { m_cliFailures.push_back(command); }
    // "vek21" (default: answers "LDET", "VPRO", "ERRO" and "STAT" as a
    // type 16 logger, "DUMP" 'R' with as many bytes of the run-data pattern
    // as its data asks for in decimal, and echoes the data of other
    // commands), "silent" (logs everything, answers nothing) or "cm" (a
    // CM logger of type 8: see CmLoggerSimulator; its commands are logged
    // as "CM:<code>", "CM:BADCHECK" for a failed check). False for an
    // unknown persona.
    bool SetPersona(const std::string& persona);

    // Every command in order: four-letter names of frames, "QUERY", "XON",
    // "CLI" for the command-line entry, "CLI:<line>" for a line, "BADCHECK"
    // for a frame whose check value failed.
    const std::vector<std::string>& CommandLog() const { return m_log; }
    const std::vector<ReceivedCommand>& Commands() const { return m_commands; }
    bool InCommandLine() const { return m_commandLine; }
    CmLoggerSimulator& Cm() { return m_cm; }
    // The service commands (status reads, calibration, tables, memory,
    // EEPROMs, files, test sheet, firmware); answers set with SetAnswer or
    // SetRefusal take precedence.
    Vek21Service& Service() { return m_service; }
    // The run personas "vek21-16" and "vek21-23" (see Vek21EventLogger).
    Vek21EventLogger& Events() { return m_events; }
    // A run persona: its recorded runs are downloaded.
    bool HasRecordedRuns() const { return m_eventsPersona; }
    // A slot logger's run slots list its recorded runs (slots 0, 1, ...,
    // each from its run's start) from now on, as its runs are erased and
    // recorded; nothing for another persona.
    void ListRunsInSlots();
    // The telemetry a logger streams and a radio receiver's answers; three
    // bytes 0x18 received outside a frame stop the stream (logged "STOP").
    Vek21TelemetryStream& Telemetry() { return m_telemetry; }
    // The writes of the stream's next tick; a logger recording the run it
    // sends live records the readings the tick's frames carry.
    std::vector<std::string> NextTelemetryTick();

private:
    void TakeFrames(std::vector<std::string>& writes);
    void HandleFrame(const std::string& frame, std::vector<std::string>& writes);
    void HandleCommand(const ReceivedCommand& command, std::vector<std::string>& writes);
    void HandleCommandLineByte(char byte, std::vector<std::string>& writes);
    void Emit(const std::string& reply, bool split, std::vector<std::string>& writes) const;
    std::string AnswerData(const ReceivedCommand& command) const;
    // The command a run read is answered for under the wrong-echo faults.
    static ReceivedCommand AnsweredAs(const ReceivedCommand& command, CommandFaults& faults);

    std::string m_pending;
    std::string m_cliInput;
    bool m_commandLine = false;
    std::map<std::string, CommandFaults> m_faults;
    std::map<long, int> m_silentBlocks;
    std::map<std::string, std::string> m_answers;
    std::map<std::string, int> m_refusals;
    std::vector<std::string> m_cliLines;
    std::map<std::string, std::vector<std::string>> m_cliAnswers;
    std::vector<std::string> m_cliFailures;
    std::vector<std::string> m_log;
    std::vector<ReceivedCommand> m_commands;
    // A busy logger: the command whose answer is held back, and how many
    // more 'B' answers come before it is handed over.
    bool m_busy = false;
    int m_busyLeft = 0;
    ReceivedCommand m_heldCommand;
    bool m_silent = false;
    bool m_cmPersona = false;
    CmLoggerSimulator m_cm;
    Vek21Service m_service;
    bool m_eventsPersona = false;
    bool m_slotsFollowRuns = false;
    void FillRunSlots();
    Vek21EventLogger m_events;
    Vek21TelemetryStream m_telemetry;
    int m_stopBytes = 0;
};

}  // namespace loggersim

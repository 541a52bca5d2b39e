/*
 * Plays a logger that speaks two protocols. Under the CM persona Receive passes everything to the
 * CM simulator; otherwise bytes gather in m_pending, TakeFrames cuts out whole frames, HandleFrame
 * verifies them, and HandleCommand picks the answer from the events logger, the telemetry, the
 * service or a table, bent by the faults set for that command name. One frame switches to a
 * command line, which takes the bytes until "bye". This state stays between calls, so input may
 * arrive in pieces.
 */
#include "logger_simulator.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace loggersim {

namespace {

constexpr char kEscape = 0x1B;
constexpr char kXon = 0x11;
const char* const kQueryAnswer = "[QZZZZ]]";
const char* const kPrompt = "CLI:";

// These bytes are escaped in a payload: bare brackets would look like a frame's start or end, and
// a bare 0x18 counts towards the stop of telemetry.
bool IsSpecial(unsigned char byte)
{
    switch (byte) {
    case 0x11: case 0x13: case 0x18: case 0x1B: case '[': case ']': case '{': case '}': return true;
    default: return false;
    }
}

std::string Hex4(std::uint16_t value)
{
    char text[5];
    std::snprintf(text, sizeof text, "%04X", value);
    return text;
}

std::string Decimal3(size_t value)
{
    char text[4];
    std::snprintf(text, sizeof text, "%03u", static_cast<unsigned>(value % 1000));
    return text;
}

std::uint16_t CheckOf(const std::string& bytes, size_t first, size_t count)
{
    return FrameCheck(reinterpret_cast<const std::uint8_t*>(bytes.data()) + first, count);
}


// The serial number an events persona's details give.
constexpr std::uint32_t kEventsLoggerSerial = 123456;

// A type 16 logger's 99-character "LDET": two thermocouple modules of four
// channels each (module count at 50, types at 54, channel counts at 66), as
// every such logger has; without them its probe profile is empty and no
// wizard can identify it.
std::string PersonaDetails()
{
    std::string details = "00016123456012201030100" + std::string(76, '0');
    details[50] = '2';
    // Each replacement is as long as the span it covers (54 to 65, then 66 to 73), which keeps the
    // later positions and the length of 23 + 76 = 99.
    details.replace(54, 12, "002002000000");
    details.replace(66, 8, "04040000");
    return details;
}

// The persona's answers: the logger's details, the protocol version, no
// error and a status word.
const std::map<std::string, std::string>& PersonaAnswers()
{
    static const std::map<std::string, std::string> answers = {
        {"LDET", PersonaDetails()},
        {"VPRO", "01.22"},
        {"ERRO", "000"},
        {"STAT", "0040"},
    };
    return answers;
}

}  // namespace

// Accepts plain digits only: no sign, no blank, and in base 16 no small letters. A false result
// can leave value partly filled, so use it only after true; a count of 0 succeeds with 0.
bool ParseNumber(const std::string& text, size_t first, size_t count, int base, long& value)
{
    if (first + count > text.size())
        return false;
    value = 0;
    for (size_t i = first; i < first + count; ++i) {
        const char c = text[i];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return false;
        value = value * base + digit;
    }
    return true;
}

// A CRC-16 run from the low bit up: polynomial 0x1021 in reversed form (0x8408), start value
// 0xFFFF, no final inversion. The text "123456789" gives 0x6F91, and no bytes at all give 0xFFFF.
std::uint16_t FrameCheck(const std::uint8_t* bytes, size_t count)
{
    std::uint16_t crc = 0xFFFF;
    for (size_t i = 0; i < count; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0x8408) : static_cast<std::uint16_t>(crc >> 1);
    }
    return crc;
}

// The XOR with 0x50 moves each special byte to one that is not special: '[' (0x5B) goes out as 1B
// 0B and the escape byte itself as 1B 4B. The same XOR undoes it in UnescapeBytes.
std::string EscapeBytes(const std::string& bytes)
{
    std::string wire;
    for (const char c : bytes) {
        if (IsSpecial(static_cast<unsigned char>(c))) {
            wire += kEscape;
            wire += static_cast<char>(c ^ 0x50);
        } else {
            wire += c;
        }
    }
    return wire;
}

std::string UnescapeBytes(const std::string& bytes)
{
    std::string plain;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == kEscape && i + 1 < bytes.size())
            plain += static_cast<char>(bytes[++i] ^ 0x50);
        else
            plain += bytes[i];
    }
    return plain;
}

// The length and the check values are taken from the plain data, before escaping. Data "000" for
// ERRO gives the header RAERROR003 and one check over header and data; from 33 bytes on, header
// and data each get their own. The name needs four characters to keep the field positions.
std::string BuildResponse(char status, const std::string& name, char access, const std::string& data)
{
    std::string header = "R";
    header += status;
    header += name.substr(0, 4);
    header += access;
    header += Decimal3(data.size());
    if (data.size() <= 32) {
        const std::string checked = header + data;
        return "[" + header + EscapeBytes(data) + Hex4(CheckOf(checked, 0, checked.size())) + "]]";
    }
    return "{" + header + Hex4(CheckOf(header, 0, header.size())) + EscapeBytes(data) +
           Hex4(CheckOf(data, 0, data.size())) + "}}";
}

// The values start 3, 10, 17 and run through all 256 before they repeat, because 7 is odd. Byte 2
// is already 0x11, so three bytes are enough to exercise the escaping.
std::string PatternBytes(size_t count)
{
    std::string bytes(count, '\0');
    for (size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<char>((i * 7 + 3) & 0xFF);
    return bytes;
}

LoggerSimulator::LoggerSimulator() = default;

// The CM persona is looked at first, then the events logger is offered every other name. An
// unknown name returns false, with the CM and events personas already switched off.
bool LoggerSimulator::SetPersona(const std::string& persona)
{
    m_cmPersona = persona == "cm";
    if (m_cmPersona)
        return true;
    m_eventsPersona = m_events.SetPersona(persona);
    if (m_eventsPersona) {
        m_silent = false;
        // Its details: serial number 123456, two boards of four probes,
        // 100 degrees at most inside.
        m_service.SetConfigIdentity(m_events.GetLoggerType(), kEventsLoggerSerial, 8, 100);
        m_service.KeepFactoryRecords(m_events.GetLoggerType(), kEventsLoggerSerial, 8);
        return true;
    }
    if (persona == "vek21") {
        m_silent = false;
        return true;
    }
    if (persona == "silent") {
        m_silent = true;
        return true;
    }
    return false;
}

// Needs an events persona of a type that can keep slots, so call it after SetPersona; otherwise it
// does nothing. From then on HandleCommand refills the slots after EVCL and STRT.
void LoggerSimulator::ListRunsInSlots()
{
    if (!m_eventsPersona || !Vek21EventLogger::CanKeepRunsInSlots(m_events.GetLoggerType()))
        return;
    m_slotsFollowRuns = true;
    m_events.SetRunsInSlots(true);
    FillRunSlots();
}

void LoggerSimulator::FillRunSlots()
{
    // A slot's status word: a finished run (0x4001).
    constexpr unsigned kSlotHoldingARun = 0x4001;
    std::map<int, std::string>& slots = m_service.RunSlots();
    slots.clear();
    const std::vector<SimulatedEvent>& events = m_events.Events();
    for (size_t slot = 0; slot < events.size(); ++slot) {
        const std::uint8_t* t = events[slot].triggerTime;  // s, min, h, day, month, year - 2000
        char start[32];
        // The time is stored seconds first and written year first: {9, 7, 14, 5, 3, 24} becomes
        // "240305140709".
        std::snprintf(start, sizeof start, "%02u%02u%02u%02u%02u%02u", t[5], t[4], t[3], t[2], t[1], t[0]);
        slots[static_cast<int>(slot)] =
            Vek21Service::RunSlotAnswer(static_cast<int>(slot), kSlotHoldingARun, start, "000000000000");
    }
}

std::vector<std::string> LoggerSimulator::Receive(const std::string& bytes)
{
    if (m_cmPersona) {
        // The CM simulator keeps all its commands, so only those added by this call go to the log.
        const size_t before = m_cm.Commands().size();
        std::vector<std::string> answers = m_cm.Receive(bytes);
        for (size_t i = before; i < m_cm.Commands().size(); ++i) {
            const int code = m_cm.Commands()[i];
            m_log.push_back(code < 0 ? std::string("CM:BADCHECK") : "CM:" + std::to_string(code));
        }
        return answers;
    }
    std::vector<std::string> writes;
    for (const char c : bytes) {
        if (m_commandLine) {
            HandleCommandLineByte(c, writes);
            continue;
        }
        // The stop of telemetry: 0x18 never appears unescaped in a frame.
        m_stopBytes = c == 0x18 ? m_stopBytes + 1 : 0;
        // Three in a row are needed, though they may be spread over calls; any other byte starts
        // the count again.
        if (m_stopBytes == 3) {
            m_stopBytes = 0;
            m_log.push_back("STOP");
            m_telemetry.Stop();
        }
        m_pending += c;
        TakeFrames(writes);
    }
    return writes;
}

void LoggerSimulator::TakeFrames(std::vector<std::string>& writes)
{
    for (;;) {
        const size_t start = m_pending.find_first_of("[{");
        if (start == std::string::npos) {
            for (const char c : m_pending)
                if (c == kXon)
                    m_log.push_back("XON");
            m_pending.clear();  // 'Z', pad bytes and other noise
            return;
        }
        for (size_t i = 0; i < start; ++i)
            if (m_pending[i] == kXon)
                m_log.push_back("XON");
        m_pending.erase(0, start);
        const bool longFrame = m_pending[0] == '{';
        // The first double bracket is the end, because brackets inside the payload are escaped.
        const size_t end = m_pending.find(longFrame ? "}}" : "]]", 1);
        // An unfinished frame stays in m_pending until later bytes complete it.
        if (end == std::string::npos)
            return;
        const std::string frame = m_pending.substr(0, end + 2);
        m_pending.erase(0, end + 2);
        if (frame == "[QSSSS]]") {
            m_log.push_back("CLI");
            m_commandLine = true;
            m_cliInput.clear();
            std::string answer;
            for (const std::string& line : m_cliLines)
                answer += line + "\r\n";
            Emit(answer + kPrompt, false, writes);
            // What follows the entry belongs to the command line.
            const std::string rest = m_pending;
            m_pending.clear();
            for (const char c : rest)
                HandleCommandLineByte(c, writes);
            return;
        }
        HandleFrame(frame, writes);
    }
}

void LoggerSimulator::HandleFrame(const std::string& wire, std::vector<std::string>& writes)
{
    if (wire.size() == 8 && wire[1] == 'Q') {
        m_log.push_back("QUERY");
        if (!m_silent && wire == "[QXXXX]]")
            Emit(kQueryAnswer, false, writes);
        return;
    }
    const bool longFrame = wire[0] == '{';
    // Header and trailer are never escaped: only the payload is.
    const size_t headerEnd = longFrame ? 14 : 10;
    if (wire.size() < headerEnd + 6 || wire[1] != 'C') {
        m_log.push_back("BADFRAME");
        return;
    }
    const std::string header = wire.substr(1, 9);
    const std::string data = UnescapeBytes(wire.substr(headerEnd, wire.size() - headerEnd - 6));
    long length = 0;
    long check = 0;
    // The length field must match the data after unescaping.
    bool good = ParseNumber(header, 6, 3, 10, length) && static_cast<size_t>(length) == data.size() &&
                ParseNumber(wire, wire.size() - 6, 4, 16, check);
    if (good && longFrame) {
        long headerCheck = 0;
        good = ParseNumber(wire, 10, 4, 16, headerCheck) && headerCheck == CheckOf(header, 0, header.size()) &&
               check == CheckOf(data, 0, data.size());
    } else if (good) {
        const std::string checked = header + data;
        good = check == CheckOf(checked, 0, checked.size());
    }
    if (!good) {
        m_log.push_back("BADCHECK");
        return;
    }
    ReceivedCommand command;
    command.name = header.substr(1, 4);
    command.access = header[5];
    command.data = data;
    command.longFrame = longFrame;
    m_log.push_back(command.name);
    m_commands.push_back(command);
    // A silent logger still logs and records each good command; it only leaves out the answer.
    if (!m_silent)
        HandleCommand(command, writes);
}

// Bends a block request so that the events logger answers for a block not asked for. The data
// starts with one index character and five digits of block number: "000012" becomes "000013" for a
// wrong block or "100012" for a wrong index. Each such request uses up one fault, wrong blocks
// first.
ReceivedCommand LoggerSimulator::AnsweredAs(const ReceivedCommand& command, CommandFaults& faults)
{
    ReceivedCommand asked = command;
    if (command.name != "EVDA" || command.access != 'R' || command.data.size() < 6)
        return asked;
    long block = 0;
    if (!ParseNumber(command.data, 1, 5, 10, block) || block < 1)
        return asked;  // a run header
    if (faults.wrongBlocks > 0) {
        --faults.wrongBlocks;
        char digits[8];
        std::snprintf(digits, sizeof digits, "%05ld", (block + 1) % 100000);
        asked.data.replace(1, 5, digits);
    } else if (faults.wrongIndexes > 0) {
        --faults.wrongIndexes;
        asked.data[0] = static_cast<char>(asked.data[0] + 1);
    }
    return asked;
}

// An answer set for the name wins over the persona's, and without either the command's data is
// echoed. DUMP makes pattern bytes unless it has an answer of its own: "200" gives 200 bytes,
// "5000" is cut to 999, the most three length digits can state.
std::string LoggerSimulator::AnswerData(const ReceivedCommand& command) const
{
    if (command.name == "DUMP" && command.access == 'R' && !m_answers.count(command.name)) {
        // Run data: as many pattern bytes as the request asks for in
        // decimal (64 without a number), at most one frame's worth.
        long count = 64;
        if (!command.data.empty() && !ParseNumber(command.data, 0, command.data.size(), 10, count))
            count = 64;
        return PatternBytes(static_cast<size_t>(std::min(count, 999L)));
    }
    if (const auto own = m_answers.find(command.name); own != m_answers.end())
        return own->second;
    if (const auto persona = PersonaAnswers().find(command.name); persona != PersonaAnswers().end())
        return persona->second;
    return command.data;
}

// Order matters here: silence, busy and refused writes come before the events logger, telemetry
// and service, so a command stopped by them changes nothing there. The fault counters run down
// with use, so a repeated command gets through in the end.
void LoggerSimulator::HandleCommand(const ReceivedCommand& command, std::vector<std::string>& writes)
{
    CommandFaults& faults = m_faults[command.name];
    if (m_busy && command.name == "STAT") {
        if (m_busyLeft > 0) {
            --m_busyLeft;
            Emit(BuildResponse('B', "STAT", 'R', ""), faults.splitWrites, writes);
            return;
        }
        // The held answer travels inside the status answer: three data
        // characters, then the response from its type byte up to its data
        // (with the header check of a long frame), without check value and
        // end bytes.
        m_busy = false;
        const std::string held = AnswerData(m_heldCommand);
        std::string header = "RA";
        header += m_heldCommand.name;
        header += m_heldCommand.access;
        header += Decimal3(held.size());
        std::string carried = "000" + header;
        if (held.size() > 32)
            carried += Hex4(CheckOf(header, 0, header.size()));
        carried += held;
        Emit(BuildResponse('A', "STAT", 'R', carried), m_faults[m_heldCommand.name].splitWrites, writes);
        return;
    }
    if (faults.silentSends > 0) {
        --faults.silentSends;
        return;
    }
    if (long block = 0; !m_silentBlocks.empty() && command.name == "EVDA" && command.access == 'R' &&
                        command.data.size() >= 6 && ParseNumber(command.data, 1, 5, 10, block) && block >= 1) {
        if (const auto silent = m_silentBlocks.find(block); silent != m_silentBlocks.end() && silent->second > 0) {
            --silent->second;
            return;
        }
    }
    // The command itself gets the first busy answer. With busyAnswers at 3, two STATs are then
    // answered 'B' and the third brings the held answer.
    if (faults.busyAnswers > 0) {
        m_busy = true;
        m_busyLeft = faults.busyAnswers - 1;
        faults.busyAnswers = 0;
        m_heldCommand = command;
        Emit(BuildResponse('B', command.name, command.access, ""), faults.splitWrites, writes);
        return;
    }
    if (faults.refusedWrites > 0 && command.access == 'W') {
        --faults.refusedWrites;
        Emit(BuildResponse('N', command.name, command.access, Decimal3(1)), faults.splitWrites, writes);
        return;
    }
    // A foreign or damaged answer, a set refusal or a set answer keeps the command from the events
    // logger, so its state does not move.
    if (m_eventsPersona && faults.foreignAnswers == 0 && faults.damagedChecks == 0 && !m_refusals.count(command.name) &&
        !m_answers.count(command.name)) {
        std::vector<std::string> replies;
        // The set-up a start sends live with, before a recording takes it.
        const std::vector<SimulatedEvent> programmed = m_events.Programmed();
        const bool taken = m_events.Take(AnsweredAs(command, faults), replies);
        if (command.name == "STRT" && command.access == 'W' && command.data.size() >= 2 && !programmed.empty()) {
            m_telemetry.FollowReset(command.data.substr(0, 2), programmed.front().periods, m_events.GetLoggerType(),
                                    kEventsLoggerSerial);
            // Sending live, the logger records the run all the same.
            if (m_telemetry.Running() && command.data.substr(0, 2) != "NT")
                m_events.StartLiveRecording();
        }
        // Refilled after Take, so that the slots show the list of runs as the command left it.
        if (m_slotsFollowRuns && (command.name == "EVCL" || command.name == "STRT"))
            FillRunSlots();
        if (taken) {
            for (const std::string& reply : replies)
                Emit(reply, faults.splitWrites, writes);
            return;
        }
    }
    std::string reply;
    std::string serviceReply;
    if (faults.foreignAnswers > 0) {
        --faults.foreignAnswers;
        // A well-formed answer under another name: ERRO, or VPRO when ERRO itself was asked, so it
        // never matches the question.
        reply = BuildResponse('A', command.name == "ERRO" ? "VPRO" : "ERRO", 'R', "000");
    } else if (const auto refusal = m_refusals.find(command.name); refusal != m_refusals.end()) {
        reply = BuildResponse('N', command.name, command.access, Decimal3(static_cast<size_t>(refusal->second)));
    } else if (char status = 'A'; !m_answers.count(command.name) &&
               (m_telemetry.Answer(command.name, command.access, command.data, &status, &serviceReply) ||
                m_service.Answer(command.name, command.access, command.data, &status, &serviceReply))) {
        reply = BuildResponse(status, command.name, command.access, serviceReply);
    } else {
        reply = BuildResponse('A', command.name, command.access, AnswerData(command));
    }
    if (faults.damagedChecks > 0) {
        --faults.damagedChecks;
        // The last check digit before the end bytes goes wrong.
        char& digit = reply[reply.size() - 3];
        // The digit changes in every case but stays a hex digit, so the frame still reads well and
        // only the check comparison fails.
        digit = digit == '0' ? '1' : '0';
    }
    Emit(reply, faults.splitWrites, writes);
}

// While the events logger records live, the readings of this tick's sequences go into its run too,
// so the recording follows the telemetry.
std::vector<std::string> LoggerSimulator::NextTelemetryTick()
{
    std::vector<std::string> writes = m_telemetry.NextTick();
    if (m_events.RecordingLive())
        for (const long sequence : m_telemetry.TickSequences())
            m_events.RecordLiveReadings(m_telemetry.ReadingsAt(sequence));
    return writes;
}

// A return or a line feed ends a line, so the pair gives one line and then an empty one, which is
// ignored. After "bye" the bytes are read as frames again.
void LoggerSimulator::HandleCommandLineByte(char byte, std::vector<std::string>& writes)
{
    if (byte != '\r' && byte != '\n') {
        m_cliInput += byte;
        return;
    }
    const std::string line = m_cliInput;
    m_cliInput.clear();
    if (line.empty())
        return;  // the return after the entry, or a blank line
    m_log.push_back("CLI:" + line);
    if (line == "bye") {
        m_commandLine = false;
        Emit("Bye\r\n", false, writes);
        return;
    }
    const std::vector<std::string>* lines = &m_cliLines;
    size_t matched = 0;
    // The longest matching start of the line wins: for "show run 3" an entry "show run" beats
    // "show". The >= also lets an empty entry serve as the fallback.
    for (const auto& [command, answers] : m_cliAnswers)
        if (line.compare(0, command.size(), command) == 0 && command.size() >= matched) {
            lines = &answers;
            matched = command.size();
        }
    std::string answer;
    for (const std::string& text : *lines)
        answer += text + "\r\n";
    // A line that starts with a failing command still gets its answer text, but no prompt follows.
    const bool fails = std::any_of(m_cliFailures.begin(), m_cliFailures.end(),
                                   [&line](const std::string& command) { return line.compare(0, command.size(), command) == 0; });
    Emit(fails ? answer : answer + kPrompt, false, writes);
}

// Each element of writes is one write of the logger. Splitting cuts a reply into pieces of five,
// so 12 characters go out as 5, 5 and 2.
void LoggerSimulator::Emit(const std::string& reply, bool split, std::vector<std::string>& writes) const
{
    if (!split) {
        writes.push_back(reply);
        return;
    }
    for (size_t i = 0; i < reply.size(); i += 5)
        writes.push_back(reply.substr(i, 5));
}

}  // namespace loggersim

/*
 * Plays a CM logger on the wire. Receive reads one byte at a time, answers wake-up characters at
 * once and gathers a command until it is complete; TakeCommand then decodes it and builds the
 * reply from m_replies, a table keyed by command code and parameter offset. Programming commands
 * write into that same table, so later queries and the default download stream report what was
 * set. The static builders make records and packets as plain byte values, which the coding
 * functions turn into wire bytes as the last step.
 */
#include "cm_logger_simulator.h"

namespace loggersim {

namespace {

constexpr size_t kCmFrameBytes = 16;
constexpr size_t kCmCommandLength = 34;

// The type-8 persona: device type 6, diagnostic values 5 and 69, six
// channels all enabled, a sample interval of one second, serial number
// 123456, 70 °C internal limit, a start that succeeds, 'A' to 'K' echoed.
std::map<int, std::map<int, std::uint8_t>> DefaultReplies()
{
    // The outer key is the command code, the inner key the parameter offset, which lands in reply
    // byte 4 + offset; bytes left out stay zero. Numbers are high byte first: command 5 gives
    // 0x0001E240, the serial number 123456.
    return {
        {2, {{0, 1}, {4, 5}, {5, 69}}},
        // memory 0x7FFF, internal 25.0 °C, range -20.0 to 400.0 °C, 6 channels
        {3, {{0, 0x7F}, {1, 0xFF}, {2, 0x08}, {3, 0xCA}, {4, 0x06}, {5, 0x40}, {6, 0x18}, {7, 0x38}, {8, 6}}},
        {4, {{0, 0}}},
        {5, {{0, 0x00}, {1, 0x01}, {2, 0xE2}, {3, 0x40}}},
        {13, {{0, 0}, {1, 0}, {2, 0}, {3, 100}}},
        {16, {{0, 0x3F}, {1, 0x08}, {2, 0xCA}, {5, 1}, {6, 0}, {7, 3}}},
        {41, {{0, 6}}},
        {43, {{8, 0}, {9, 80}}},
        {60, {{0, 0x0A}, {1, 0xF0}}},
    };
}

}  // namespace

CmLoggerSimulator::CmLoggerSimulator() : m_replies(DefaultReplies()) {}

// Writes each byte as two letters, high half first (0xCA becomes "MK"), and shortens runs of three
// or more. Sixteen zero bytes are one run: n is 14, so the text is ".AA14" and 29 spaces. The
// caller must pass at least 16 bytes.
std::string CmLoggerSimulator::EncodeReply(const std::uint8_t* bytes)
{
    std::string text = ".";
    size_t i = 0;
    while (i < kCmFrameBytes) {
        size_t run = 1;
        while (i + run < kCmFrameBytes && bytes[i + run] == bytes[i])
            ++run;
        text += static_cast<char>('A' + (bytes[i] >> 4));
        text += static_cast<char>('A' + (bytes[i] & 0x0F));
        if (run >= 3) {
            // A digit pair n stands for n + 1 further copies.
            const size_t n = run - 2;
            text += static_cast<char>('0' + n / 10);
            text += static_cast<char>('0' + n % 10);
            i += run;
        } else {
            ++i;
        }
    }
    text.resize(kReplyLength, ' ');
    return text;
}

bool CmLoggerSimulator::SetLoggerType(int type)
{
    switch (type) {
    case 2: m_replies[41][0] = 0; return true;
    case 7:
        m_replies[41][0] = 4;
        m_replies[2][4] = 3;
        return true;
    case 8: return true;
    default: return false;
    }
}

// A missing identity reply or byte counts as device type 0 and so as compact.
bool CmLoggerSimulator::IsCompact() const
{
    const auto identity = m_replies.find(41);
    const int device = identity == m_replies.end() || !identity->second.count(0) ? 0 : identity->second.at(0);
    return device == 0 || device == 3 || device == 9;
}

void CmLoggerSimulator::RememberProgramming(int code, const std::uint8_t* data)
{
    // What a reset programs is what the logger reports afterwards: the
    // sample interval (command 9, read by 13), the channel mask (12, byte 0
    // of 16 and both bytes of 57), the trigger level (14, bytes 1 and 2 of 16) and the trigger
    // mode (21, byte 5 of 16).
    switch (code) {
    case 9:
        for (int i = 0; i < 4; ++i)
            m_replies[13][i] = data[i];
        break;
    case 12:
        // A logger of more than 8 channels reports the whole mask by 57.
        m_replies[16][0] = data[0];
        m_replies[57][0] = data[0];
        m_replies[57][1] = data[1];
        break;
    case 14:
        m_replies[16][1] = data[0];
        m_replies[16][2] = data[1];
        break;
    case 21: m_replies[16][5] = data[0]; break;
    default: break;
    }
}

std::vector<std::uint8_t> CmLoggerSimulator::LastParameters(int code) const
{
    const auto found = m_parameters.find(code);
    return found == m_parameters.end() ? std::vector<std::uint8_t>() : found->second;
}

std::vector<std::string> CmLoggerSimulator::Receive(const std::string& bytes)
{
    std::vector<std::string> writes;
    for (const char c : bytes) {
        // Inside a command every byte counts towards the 34, also across calls, so a 'Z' or '.'
        // there neither wakes the logger nor starts a new command. A short command is filled up
        // from the bytes that follow.
        if (m_collecting) {
            m_command += c;
            if (m_command.size() == kCmCommandLength) {
                m_collecting = false;
                TakeCommand(writes);
            }
            continue;
        }
        switch (c) {
        case 0x11:
        case 'Z':
            ++m_wakeUps;
            writes.emplace_back(kWakeUpRun, 'S');
            break;
        case 's':
            writes.emplace_back("R");
            break;
        case 'C':
            writes.emplace_back("SSSS");
            break;
        case '.':
            m_collecting = true;
            m_command = ".";
            break;
        default:
            break;  // frames of the other protocol and noise
        }
    }
    return writes;
}

// Commands are read as plain letter pairs; digit-pair repeats are not accepted here. The 16 bytes
// must add up to a multiple of 256: code 5 without parameters needs the check byte 0xFB, as 0x05 +
// 0xFB = 0x100.
void CmLoggerSimulator::TakeCommand(std::vector<std::string>& writes)
{
    std::uint8_t frame[kCmFrameBytes] = {};
    unsigned sum = 0;
    bool wellFormed = m_command.back() == ' ';
    for (size_t i = 0; i < kCmFrameBytes && wellFormed; ++i) {
        const char high = m_command[1 + 2 * i];
        const char low = m_command[2 + 2 * i];
        wellFormed = high >= 'A' && high <= 'P' && low >= 'A' && low <= 'P';
        frame[i] = static_cast<std::uint8_t>((high - 'A') * 16 + (low - 'A'));
        sum += frame[i];
    }
    if (!wellFormed || (sum & 0xFF) != 0) {
        m_commands.push_back(-1);
        return;
    }
    const int code = frame[3];
    m_commands.push_back(code);
    m_parameters[code] = std::vector<std::uint8_t>(frame + 4, frame + 15);
    RememberProgramming(code, frame + 4);
    std::uint8_t reply[kCmFrameBytes] = {};
    reply[3] = frame[3];
    if (code == 1) {
        for (size_t i = 4; i < 15; ++i)
            reply[i] = frame[i];
    }
    const auto answer = m_replies.find(code);
    // Offsets outside 0 to 10 are skipped, since they would hit the command code or the check byte
    // or leave the array.
    if (answer != m_replies.end())
        for (const auto& [offset, value] : answer->second)
            if (offset >= 0 && offset < 11)
                reply[4 + offset] = value;
    unsigned check = 0;
    for (size_t i = 0; i < 15; ++i)
        check += reply[i];
    // The check byte brings the sum of all 16 bytes to zero modulo 256. The default answer to
    // command 41 sums to 0x29 + 0x06 = 0x2F, so it is 0xD1.
    reply[15] = static_cast<std::uint8_t>(-check);
    std::string encoded = EncodeReply(reply);
    if (code == 8 && IsCompact())
        encoded.resize(kCompactDataReplyLength);
    writes.push_back(encoded);
    // Only parameter 1 selects the binary coding; any other value goes back to characters. Command
    // replies stay in letters either way.
    if (code == 56)
        m_binary = frame[4] == 1;
    if (code == 55 || code == 68)
        writes.push_back(TelemetryBurst());
    if (code == 8) {
        const std::string values = DownloadStream();
        writes.push_back(m_binary ? BinaryCoded(values) : CharacterCoded(values));
    }
}

// Builds the 12 bytes that open a record, words high byte first. The length counts the whole
// record with this header: the details record is 12 + 11 + 7 + 2 = 32. The length and type words
// each carry a check byte that brings their sum to zero, so a length of 32 gives 00 20 E0.
std::string CmLoggerSimulator::RecordHeader(int length, int type, int vek, int probe, int sub)
{
    std::string h;
    const auto word = [&h](int value) {
        h += static_cast<char>((value >> 8) & 0xFF);
        h += static_cast<char>(value & 0xFF);
    };
    const auto check = [&h](size_t from) {
        const unsigned sum = static_cast<unsigned char>(h[from]) + static_cast<unsigned char>(h[from + 1]);
        h += static_cast<char>((0x100 - (sum & 0xFF)) & 0xFF);
    };
    word(length);
    check(0);
    word(type);
    check(3);
    word(vek);
    word(probe);
    word(sub);
    return h;
}

std::string CmLoggerSimulator::DownloadStream() const
{
    if (m_streamSet)
        return m_stream;
    const auto reply = [this](int code, int offset) -> int {
        const auto found = m_replies.find(code);
        if (found == m_replies.end())
            return 0;
        const auto value = found->second.find(offset);
        return value == found->second.end() ? 0 : value->second;
    };
    const int channels = reply(3, 8);
    const int mask = reply(16, 0);
    const int perChannel = (reply(16, 6) << 8) | reply(16, 7);
    const long interval = (long(reply(13, 0)) << 24) | (reply(13, 1) << 16) | (reply(13, 2) << 8) | reply(13, 3);
    std::string s;
    // Logger details: type, firmware, serial, delta-T 0, start date code,
    // start seconds 0, extra 0.
    s += RecordHeader(32, 0, 0, 0, 0);
    // The explicit length 11 is needed because the literal holds zero bytes and would otherwise
    // end after its third byte.
    s += std::string("\x08\x01\x02\x00\x01\xE2\x40\x00\x00\x00\x00", 11) + "D24F907" + std::string(2, '\0');
    // Conversion and rate.
    s += RecordHeader(24, 0, 1, 0, 1);
    s += std::string("\x00\x00\x00\x0A\x00\x01\xB1\xE0", 8);
    for (int shift = 24; shift >= 0; shift -= 8)
        s += static_cast<char>((interval >> shift) & 0xFF);
    // A trigger-time process record marked not valid (its first byte 1):
    // ten bytes the download reads past without taking a trigger.
    s += RecordHeader(22, 2, 0, 0, 30);
    s += std::string("\x01\x65\xE0\x10\x2C", 5) + std::string(5, '\0');
    for (int i = 0; i < channels && i < 8; ++i) {
        if (!((mask >> i) & 1))
            continue;
        s += RecordHeader(21 + 2 * perChannel, 0, 1, i + 1, 0);
        s += std::string(8, '\0');
        for (int k = 0; k < perChannel; ++k) {
            const int code = 2250 + 10 * i + k;
            s += static_cast<char>(code >> 8);
            s += static_cast<char>(code & 0xFF);
        }
        s += '\0';  // the record's trailing byte
    }
    s += std::string(12, '\0');
    return s;
}

// The form is also the number of bytes around the readings: 12 before them and a 2-byte checksum
// make 14, and forms 15 and 16 add one or two. Six channels in form 15 give a length byte of 27.
std::string CmLoggerSimulator::TelemetryPacket(int sequence, int status, int shortByte, int longByte,
                                              const std::vector<int>& codes, int internal, int form)
{
    const int n = static_cast<int>(codes.size());
    std::string p;
    p += static_cast<char>(2 * n + form);
    p += std::string(2, '\0');
    p += '\0';  // a data packet
    p += static_cast<char>((sequence >> 8) & 0xFF);
    p += static_cast<char>(sequence & 0xFF);
    p += static_cast<char>(status);
    p += static_cast<char>(shortByte);
    p += static_cast<char>(longByte);
    p += static_cast<char>(n);
    p += static_cast<char>((internal >> 8) & 0xFF);
    p += static_cast<char>(internal & 0xFF);
    // The sum takes the sequence, the temperature and the readings as whole words and leaves out
    // the length, type and status. The first default packet gives 6 + 0 + 2200 + 13650 = 15856, or
    // 0x3DF0.
    unsigned sum = static_cast<unsigned>((shortByte & 0xFF) + (longByte & 0xFF) + n + sequence + internal);
    for (const int code : codes) {
        p += static_cast<char>((code >> 8) & 0xFF);
        p += static_cast<char>(code & 0xFF);
        sum += static_cast<unsigned>(code);
    }
    sum &= 0xFFFF;
    p += static_cast<char>(sum >> 8);
    p += static_cast<char>(sum & 0xFF);
    if (form == 15) {
        int ones = 0;
        for (unsigned v = sum; v != 0; v >>= 1)
            ones += static_cast<int>(v & 1);
        // The sum 0x3DF0 has nine one bits, so the low half is 9, the high half its complement 6,
        // and the byte 0x69.
        p += static_cast<char>((((~ones) & 0x0F) << 4) | ones);
    } else if (form == 16) {
        p += static_cast<char>(sum >> 8);
        p += static_cast<char>(sum & 0xFF);
    }
    return p;
}

// The check differs by type. Type 2 carries the complement of the sequence, so 3 gives 0xFFFC; any
// other type carries 0x12 and, in the last word, the sequence plus 0x12, so 3 gives 0x0015.
std::string CmLoggerSimulator::EndPacket(int type, int sequence)
{
    std::string p(12, '\0');
    p[0] = 12;
    p[3] = static_cast<char>(type);
    p[4] = static_cast<char>((sequence >> 8) & 0xFF);
    p[5] = static_cast<char>(sequence & 0xFF);
    if (type == 2) {
        const int word = (0xFFFF - sequence) & 0xFFFF;
        p[6] = static_cast<char>(word >> 8);
        p[7] = static_cast<char>(word & 0xFF);
    } else {
        const int word = (sequence + 0x12) & 0xFFFF;  // bytes 6 and 7 and word 8 zero but for 0x12
        p[6] = 0x12;
        p[10] = static_cast<char>(word >> 8);
        p[11] = static_cast<char>(word & 0xFF);
    }
    return p;
}

std::string CmLoggerSimulator::TelemetryFrame(const std::string& values)
{
    return BinaryCoded(values) + "\xF4\xF4";
}

// A burst set by the caller wins even if it is empty, which is why a flag is kept beside the
// string.
std::string CmLoggerSimulator::TelemetryBurst() const
{
    if (m_burstSet)
        return m_burst;
    std::string wire;
    for (int sequence = 0; sequence < 3; ++sequence) {
        std::vector<int> codes;
        for (int i = 0; i < 6; ++i)
            codes.push_back(2250 + 10 * i + sequence);
        wire += TelemetryFrame(TelemetryPacket(sequence, 0x03, 0, 0, codes, 2200, 15));
    }
    return wire + TelemetryFrame(EndPacket(2, 3));
}

// Adds 0x7F to each value modulo 256. A result of 0x00, 0x14 or 0x15 goes out as 0x14 followed by
// the result with its top bit set: the value 0x81 gives 0x00 and is sent as 14 80.
std::string CmLoggerSimulator::BinaryCoded(const std::string& values)
{
    std::string wire;
    for (const char c : values) {
        const auto b = static_cast<std::uint8_t>(static_cast<std::uint8_t>(c) + 0x7F);
        if (b == 0x00 || b == 0x14 || b == 0x15) {
            wire += '\x14';
            wire += static_cast<char>(b | 0x80);
        } else {
            wire += static_cast<char>(b);
        }
    }
    return wire;
}

// Works like EncodeReply without the dot and the padding: twelve zero bytes become "AA10".
std::string CmLoggerSimulator::CharacterCoded(const std::string& values)
{
    std::string wire;
    size_t i = 0;
    while (i < values.size()) {
        const auto b = static_cast<std::uint8_t>(values[i]);
        size_t run = 1;
        // The cap at 100 keeps n at 98 or less, so it fits in two digits; a longer run continues
        // as a new one.
        while (i + run < values.size() && values[i + run] == values[i] && run < 100)
            ++run;
        wire += static_cast<char>('A' + (b >> 4));
        wire += static_cast<char>('A' + (b & 0x0F));
        if (run >= 3) {
            const size_t n = run - 2;
            wire += static_cast<char>('0' + n / 10);
            wire += static_cast<char>('0' + n % 10);
            i += run;
        } else {
            ++i;
        }
    }
    return wire;
}

}  // namespace loggersim

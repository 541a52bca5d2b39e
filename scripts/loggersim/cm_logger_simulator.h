#pragma once
// The CM persona of the logger simulator, written from the CM wire grammar
// alone: a logger woken by 0x11 or 'Z' answers a run of 'S', an 's' is
// answered with 'R'; a command is '.', 32 letters 'A' to 'P' and a space,
// its check byte verified; the answer is '.', the 16 reply bytes as letter
// pairs with runs written as digit-pair repeats, and filler up to 34
// characters. "[Q...]" frames of the other protocol are ignored.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace loggersim {

class CmLoggerSimulator
{
public:
    static constexpr int kWakeUpRun = 8;
    static constexpr size_t kReplyLength = 34;
    // The answer to command 8 (request data) of a compact logger (device
    // types 0, 3 and 9: logger types 2 and 3) is cut to this many
    // characters.
    static constexpr size_t kCompactDataReplyLength = 16;

    CmLoggerSimulator();

    std::vector<std::string> Receive(const std::string& bytes);

    // The persona of another CM logger type: 2 (a compact TVEK, device
    // type 0) or 7 (a MemvekXL, device type 4); false for any other.
    bool SetLoggerType(int type);

    // Reply bytes at parameter offsets (byte 4 + offset) for a command code.
    void SetReplyBytes(int code, const std::map<int, std::uint8_t>& bytes) { m_replies[code] = bytes; }
    // The wire form of 16 reply bytes.
    static std::string EncodeReply(const std::uint8_t* bytes);

    // The download stream after command 8, as byte values (coded on the
    // wire in the binary coding after command 56, else in the character
    // coding). By default it is built from the persona: a details record, a
    // conversion record (multiplier 10, divisor 1, offset -20000, the
    // interval of command 13), one readings record per channel enabled in
    // command 16's mask with its readings per channel (reading k of channel
    // i has code 2250 + 10 i + k) and twelve zero bytes.
    void SetDownloadStream(const std::string& values) { m_stream = values; m_streamSet = true; }
    std::string DownloadStream() const;
    static std::string RecordHeader(int length, int type, int vek, int probe, int sub);
    static std::string BinaryCoded(const std::string& values);
    static std::string CharacterCoded(const std::string& values);
    bool IsBinary() const { return m_binary; }

    // A telemetry packet's bytes: length, two zero bytes, type, sequence,
    // status, the short- and long-cycle bytes, the channel count, the
    // internal temperature code, the reading codes and the checksum; form
    // 14 ends there, 15 adds the check byte of the checksum's one bits (its
    // high four bits the complement), 16 the checksum again.
    static std::string TelemetryPacket(int sequence, int status, int shortByte, int longByte,
                                       const std::vector<int>& codes, int internal, int form);
    // An end-of-data (type 2) or stop (type 3) packet whose check holds.
    static std::string EndPacket(int type, int sequence);
    // A packet binary-coded and followed by the two raw 0xF4.
    static std::string TelemetryFrame(const std::string& values);
    // What the logger sends once telemetry is started (command 55 or 68).
    // By default: data packets 0 to 2 with the six channels (check byte
    // form), then an end-of-data packet. A 'C' is answered with four 'S'.
    void SetTelemetryBurst(const std::string& wire) { m_burst = wire; m_burstSet = true; }
    std::string TelemetryBurst() const;

    // Command codes in order; -1 for a command whose check byte failed.
    const std::vector<int>& Commands() const { return m_commands; }
    // Parameters (bytes 4 to 14) of the last command of a code.
    std::vector<std::uint8_t> LastParameters(int code) const;
    int WakeUps() const { return m_wakeUps; }
    bool IsCompact() const;

private:
    // The replies that report what a programming command set.
    void RememberProgramming(int code, const std::uint8_t* data);
    void TakeCommand(std::vector<std::string>& writes);

    bool m_collecting = false;
    std::string m_command;
    std::map<int, std::map<int, std::uint8_t>> m_replies;
    std::map<int, std::vector<std::uint8_t>> m_parameters;
    std::vector<int> m_commands;
    int m_wakeUps = 0;
    bool m_binary = false;
    std::string m_stream;
    bool m_streamSet = false;
    std::string m_burst;
    bool m_burstSet = false;
};

}  // namespace loggersim

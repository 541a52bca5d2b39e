#pragma once
// The telemetry side of the simulated 21-series logger: the frames a logger
// streams on its own while it sends telemetry ('T' short or long, 't'
// reduced) and the 45-byte radio frames ('Y') a Rax21 module cuts them into
// (25 payload bytes each, the pieces of several frames interleaved), and a
// radio receiver's answers to "RXQY", "RXCF", "RXSS", "RAST" and "RAIL".
// Built from the frame layouts with the simulator's own check value and
// escaping. A logger's own stream ends when the program sends 0x18 0x18
// 0x18; a radio stream goes on.
//
// A telemetry frame's data: sequence number (3 bytes), interval code (2),
// event (1), four modules (type and channel count), internal temperature
// code (2), logger type (2), serial number (4), a layout byte, two
// attribute bytes, a status byte, battery code (2), status word (2), a
// second status byte, the probe mask (2 bytes short, 8 long) and one
// little-endian reading per mask bit.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace loggersim {

struct TelemetrySettings {
    char kind = 'T';         // 'T' short frames, 'L' long frames, 't' reduced, 'Y' radio
    int interleave = 1;      // radio: frames whose pieces are sent alternately
    int intervalCode = 1;
    // The interval was given (--telemetry-interval): a reset does not
    // change what the frames declare.
    bool intervalPinned = false;
    // How often a frame (or a group of radio frames) goes out, in ms.
    int tickMs = 100;
    int event = 0;
    int loggerType = 16;
    std::uint32_t serial = 1234;
    std::uint16_t receiver = 7;
    unsigned char signal = 40;
    // Channel counts of the four modules (type 1, thermocouples).
    int channels[4] = {4, 0, 0, 0};
    int internalCode = 2250;  // 25.0 degrees
    long firstSequence = 1;
    // A scripted trace: from this sequence number on channel 0 rises by
    // riseTenths tenths of a degree a packet (-1: the fixed pattern only).
    long riseFrom = -1;
    int riseTenths = 0;
    // The rise begins when SIGUSR1 comes (at the next sequence), which then
    // drops nothing.
    bool riseOnSignal = false;
    // A sequence number never sent, and one sent twice (-1: none).
    long dropSequence = -1;
    long repeatSequence = -1;
    // The sequence this many after a dropped one (--drop-sequence or
    // SIGUSR1) is sent twice (0: none).
    long repeatAfterDrop = 0;
    // Radio: a second transmitter (its serial number; 0 none) heard through
    // the same receiver, its group sent after the first's at every tick,
    // with sequence numbers of its own.
    std::uint32_t secondSerial = 0;
    // A radio module of the logger's own: the channel it starts on (-1:
    // none, the module commands answer as a receiver does). The module
    // keeps the channel ("RACH" 'W', within its group of ten) and the
    // interleave setting ("RAIL" 'W') written to it and reports them.
    int moduleChannel = -1;
    // The logger's condition code in the frames' data byte 25 (15: a
    // mains-powered variant).
    int condition = 0;
};

// One reading of a channel at a sequence number: 20.0 + channel + sequence / 10
// degrees, as a reading code (tenths plus 2000).
std::uint16_t TelemetryReadingCode(int channel, long sequence);

class Vek21TelemetryStream
{
public:
    void Configure(const TelemetrySettings& settings);
    // A reset that starts the logger sending live (start mode "ST" or "BT"
    // over its connection, "RT" through its radio): the frames carry the
    // programmed channels (one module of that many) and, unless pinned,
    // declare the programmed interval (per channel, in 100 ms; 0xFFFE 50
    // ms) and come at it, under the logger's serial number. A radio start
    // changes a radio stream only.
    void FollowReset(const std::string& startMode, const std::uint16_t periods[64], int loggerType,
                     std::uint32_t serial);
    const TelemetrySettings& Settings() const { return m_settings; }

    // The wire bytes of one telemetry frame of the settings' kind ('Y'
    // gives the 'T' frame its radio frames carry) with the given status word
    // and readings (one per mask bit, the mask the first readings.size()
    // channels).
    std::string Frame(long sequence, std::uint16_t statusWord, const std::vector<std::uint16_t>& readings) const;
    // The readings of every channel at a sequence number, and its frame.
    std::vector<std::uint16_t> ReadingsAt(long sequence) const;
    std::string FrameAt(long sequence, std::uint16_t statusWord = 0) const;
    // The radio frames (wire bytes) carrying a telemetry frame's wire bytes,
    // all with one radio frame counter.
    std::vector<std::string> RadioFrames(const std::string& frame, unsigned char counter) const;

    // Streaming: the writes of the next tick (one frame, or the radio
    // frames of the next interleave group); nothing once a logger's own
    // stream is stopped.
    std::vector<std::string> NextTick();
    // The sequence numbers the last tick sent under the logger's own serial
    // number (a radio group's frames; not a second transmitter's).
    const std::vector<long>& TickSequences() const { return m_tickSequences; }
    void Start() { m_running = true; }
    // The program's stop bytes end a logger's own stream; radio frames come
    // from a transmitter that never hears them, and the receiver goes on
    // relaying what it hears for the program's next session.
    void Stop()
    {
        m_stopped = true;
        if (m_settings.kind != 'Y')
            m_running = false;
    }
    bool Running() const { return m_running; }
    bool Stopped() const { return m_stopped; }
    long NextSequence() const { return m_next; }
    // The next sequence number is never sent, as a --drop-sequence.
    void DropNextSequence() { m_settings.dropSequence = m_next; }
    // A rise waiting for its signal begins with the next sequence.
    void StartRiseAtNextSequence()
    {
        m_settings.riseFrom = m_next;
        m_settings.riseOnSignal = false;
    }

    // A receiver's answers; false for other commands. A receiver keeps the
    // channel written to it ("RXCF" 'W') and reads it back.
    bool Answer(const std::string& name, char access, const std::string& data, char* status, std::string* reply) const;
    // The receivers present by id (receiver numbers 1, 2, ... in order); by
    // default receiver 1 (id 1234) and a second slot marked without an id.
    void SetReceivers(const std::vector<int>& ids) { m_receiverIds = ids; }
    // No receiver answers the query at all.
    void SetNoReceivers() { m_noReceivers = true; }
    // The signal byte receivers hear on a channel (else the settings').
    void SetChannelSignal(int channel, int signal) { m_channelSignals[channel] = signal; }
    // The logger's own module's channel as last written (-1: no module).
    int ModuleChannel() const { return m_moduleChannel; }
    // A receiver set to a channel before the program asks (as a write would).
    void SetReceiverChannel(int number, int channel) { m_receiverChannels[number] = channel; }
    // A receiver's channel as last written; -1 before any write.
    int ReceiverChannel(int number) const;
    // The channel writes in order, as (receiver number, channel).
    const std::vector<std::pair<int, int>>& ChannelWrites() const { return m_channelWrites; }

private:
    TelemetrySettings m_settings;
    std::vector<int> m_receiverIds;
    bool m_noReceivers = false;
    std::map<int, int> m_channelSignals;
    mutable std::map<int, int> m_receiverChannels;
    mutable std::vector<std::pair<int, int>> m_channelWrites;
    mutable int m_moduleChannel = -1;
    mutable std::string m_moduleInterval = "051";
    // The sequence number of the next frame sent, the drop and repeat of
    // the settings applied.
    long TakeSequence();

    std::vector<long> m_tickSequences;
    long m_next = 1;
    long m_nextSecond = 1;
    bool m_repeated = false;
    // The radio frames of one interleave group of the serial's transmitter.
    void AddRadioGroup(std::vector<std::string>& writes);
    unsigned char m_counter = 1;
    bool m_running = false;
    bool m_stopped = false;
};

}  // namespace loggersim

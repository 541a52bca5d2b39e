/*
 * Produces a simulated logger's telemetry as finished wire bytes and answers the commands of its
 * receiver or radio module. Configure loads the settings, and Start or FollowReset sets the stream
 * running. From then on each NextTick takes sequence numbers, derives readings from them and packs
 * these into frames, which a radio stream also cuts into interleaved pieces. Readings depend on
 * the channel, the sequence number and the rise settings alone, so a test can work out what any
 * frame must hold. Answer is const yet keeps channel and interval writes in mutable members, so
 * later reads return them.
 */
#include "vek21_telemetry_stream.h"

#include "logger_simulator.h"

#include <algorithm>

namespace loggersim {

namespace {

// Overwrites count bytes in place, low byte first, so the string must already reach at + count.
// Higher bits of the value are dropped: 1234 (0x04D2) in two bytes becomes D2 04.
void PutLe(std::string& bytes, size_t at, std::uint64_t value, int count)
{
    for (int i = 0; i < count; ++i)
        bytes[at + static_cast<size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Start, letter, length byte, data, check value of length byte and data
// (low byte first), end pair; the part from the length byte to the check
// value escaped.
std::string WrapTelemetry(char start, char letter, const std::string& data)
{
    // The length counts the unescaped data and must fit one byte. The largest data built here, a
    // long frame with 64 readings, is 39 + 128 = 167 bytes.
    std::string checked(1, static_cast<char>(data.size()));
    checked += data;
    // The check value is taken before escaping, so a reader must unescape first and then check.
    const std::uint16_t check =
        FrameCheck(reinterpret_cast<const std::uint8_t*>(checked.data()), checked.size());
    checked += static_cast<char>(check & 0xFF);
    checked += static_cast<char>(check >> 8);
    const char end = start == '{' ? '}' : ']';
    return std::string{start, letter} + EscapeBytes(checked) + std::string(2, end);
}

}  // namespace

std::uint16_t TelemetryReadingCode(int channel, long sequence)
{
    // Channel 0 at sequence 1 gives 2000 + 200 + 1 = 2201, or 20.1 degrees. The last term wraps
    // every 100 sequences, so sequence 100 reads 20.0 again.
    return static_cast<std::uint16_t>(2000 + 10 * (20 + channel) + sequence % 100);
}

void Vek21TelemetryStream::Configure(const TelemetrySettings& settings)
{
    m_settings = settings;
    // Copied out of the settings because a "RACH" write moves the module's channel later, while
    // the settings keep the one it started on.
    m_moduleChannel = settings.moduleChannel;
    m_next = settings.firstSequence;
    m_repeated = false;
}

void Vek21TelemetryStream::FollowReset(const std::string& startMode, const std::uint16_t periods[64], int loggerType,
                                       std::uint32_t serial)
{
    const bool overConnection = startMode == "ST" || startMode == "BT";
    const bool overRadio = startMode == "RT" && m_settings.kind == 'Y';
    // A radio start on a stream that is not radio, or any other start mode, leaves the stream as
    // it was, running or not.
    if (!overConnection && !overRadio)
        return;
    int enabled = 0;
    int period = 0;
    for (int c = 0; c < 64; ++c) {
        if (periods[c] == 0)
            continue;
        // Zero marks a channel that is off. All enabled channels are counted, but the first one's
        // period sets the interval for the whole stream.
        ++enabled;
        if (period == 0)
            period = periods[c];
    }
    if (enabled == 0)
        return;
    // Over the connection the logger sends plain frames, so a radio stream turns into short 'T'
    // frames; 'L' and 't' streams keep their kind.
    if (overConnection && m_settings.kind == 'Y')
        m_settings.kind = 'T';
    m_settings.channels[0] = enabled;
    for (int m = 1; m < 4; ++m)
        m_settings.channels[m] = 0;
    m_settings.loggerType = loggerType;
    // The logger programmed streams under its own serial number.
    m_settings.serial = serial;
    if (!m_settings.intervalPinned) {
        m_settings.intervalCode = period;
        // Periods count in 100 ms, so 10 gives a tick of 1000 ms. 0xFFFE is a code for 50 ms and
        // must not be multiplied.
        m_settings.tickMs = period == 0xFFFE ? 50 : period * 100;
    }
    m_next = m_settings.firstSequence;
    m_stopped = false;
    m_running = true;
}

long Vek21TelemetryStream::TakeSequence()
{
    // The drop comes before the repeat because it may set which number repeats. With dropSequence
    // 5 and repeatAfterDrop 2, the numbers sent are 4, 6, 7, 7, 8.
    if (m_next == m_settings.dropSequence) {
        ++m_next;
        if (m_settings.repeatAfterDrop > 0) {
            m_settings.repeatSequence = m_settings.dropSequence + m_settings.repeatAfterDrop;
            m_repeated = false;
        }
    }
    // m_next has already moved past the number just sent, hence the - 1. m_repeated lets the
    // repeat happen once; without it the same number would be returned forever.
    if (m_next - 1 == m_settings.repeatSequence && !m_repeated) {
        m_repeated = true;
        return m_next - 1;
    }
    return m_next++;
}

std::string Vek21TelemetryStream::Frame(long sequence, std::uint16_t statusWord,
                                        const std::vector<std::uint16_t>& readings) const
{
    const TelemetrySettings& s = m_settings;
    const size_t count = std::min<size_t>(readings.size(), 64);
    // Sets one bit per reading, so 4 readings give 0x0F. 64 needs its own case, since shifting a
    // 64-bit value by 64 is undefined in C++.
    const std::uint64_t mask = count >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1;
    std::string values;
    for (size_t i = 0; i < count; ++i) {
        values += static_cast<char>(readings[i] & 0xFF);
        values += static_cast<char>(readings[i] >> 8);
    }
    if (s.kind == 't') {
        // The reduced header has no event, logger type, serial number or battery code, so its
        // fields sit at other offsets than in the 'T' layout below.
        std::string data(19, '\0');
        PutLe(data, 0, static_cast<std::uint64_t>(sequence), 3);
        PutLe(data, 3, static_cast<std::uint64_t>(s.intervalCode), 2);
        for (int m = 0; m < 4; ++m) {
            data[5 + 2 * static_cast<size_t>(m)] = static_cast<char>(s.channels[m] > 0 ? 1 : 0);
            data[6 + 2 * static_cast<size_t>(m)] = static_cast<char>(s.channels[m]);
        }
        PutLe(data, 13, static_cast<std::uint64_t>(s.internalCode & 0x0FFF), 2);
        PutLe(data, 15, statusWord, 2);
        PutLe(data, 17, mask & 0xFFFF, 2);
        return WrapTelemetry('[', 't', data + values);
    }
    const bool longFrame = s.kind == 'L';
    // The headers differ in the mask alone: it starts at byte 31 and takes 2 bytes (33 in all) or
    // 8 (39 in all). Bytes not set below, such as 23, 24 and 30, stay zero.
    std::string data(longFrame ? 39 : 33, '\0');
    PutLe(data, 0, static_cast<std::uint64_t>(sequence), 3);
    PutLe(data, 3, static_cast<std::uint64_t>(s.intervalCode), 2);
    data[5] = static_cast<char>(s.event & 0x0F);
    for (int m = 0; m < 4; ++m) {
        data[6 + 2 * static_cast<size_t>(m)] = static_cast<char>(s.channels[m] > 0 ? 1 : 0);
        data[7 + 2 * static_cast<size_t>(m)] = static_cast<char>(s.channels[m]);
    }
    PutLe(data, 14, static_cast<std::uint64_t>(s.internalCode & 0x0FFF), 2);
    PutLe(data, 16, static_cast<std::uint64_t>(s.loggerType), 2);
    PutLe(data, 18, s.serial, 4);
    data[22] = 0x20;  // the current layout
    data[25] = static_cast<char>(s.condition);
    PutLe(data, 26, 90, 2);
    PutLe(data, 28, statusWord, 2);
    PutLe(data, 31, longFrame ? mask : (mask & 0xFFFF), longFrame ? 8 : 2);
    return WrapTelemetry(longFrame ? '{' : '[', 'T', data + values);
}

std::vector<std::uint16_t> Vek21TelemetryStream::ReadingsAt(long sequence) const
{
    std::vector<std::uint16_t> readings;
    // Channels are numbered on across the modules, because the size of the list so far is the
    // channel number: counts {2, 2} give channels 0 to 3.
    for (int m = 0; m < 4; ++m)
        for (int k = 0; k < m_settings.channels[m]; ++k)
            readings.push_back(TelemetryReadingCode(static_cast<int>(readings.size()), sequence));
    if (!readings.empty() && m_settings.riseFrom >= 0 && sequence >= m_settings.riseFrom)
        readings[0] = static_cast<std::uint16_t>(readings[0] + m_settings.riseTenths * (sequence - m_settings.riseFrom + 1));
    return readings;
}

std::string Vek21TelemetryStream::FrameAt(long sequence, std::uint16_t statusWord) const
{
    return Frame(sequence, statusWord, ReadingsAt(sequence));
}

std::vector<std::string> Vek21TelemetryStream::RadioFrames(const std::string& frame, unsigned char counter) const
{
    std::vector<std::string> radio;
    // Rounds up: a 48-byte frame needs (48 + 24) / 25 = 2 pieces, of 25 and 23 bytes.
    const size_t pieces = (frame.size() + 24) / 25;
    for (size_t piece = 0; piece < pieces; ++piece) {
        std::string bytes(45, '\0');
        bytes[0] = '[';
        bytes[1] = 'Y';
        PutLe(bytes, 2, m_settings.receiver, 2);
        bytes[4] = static_cast<char>(m_settings.signal);
        bytes[6] = static_cast<char>(piece << 4);
        PutLe(bytes, 7, m_settings.serial & 0xFFFF, 2);
        // The length of the whole telemetry frame, not of this piece. It tells the reader where
        // the zero padding of the last piece begins.
        bytes[9] = static_cast<char>(frame.size());
        bytes[10] = static_cast<char>(m_settings.interleave << 4);
        bytes[11] = static_cast<char>(m_settings.signal);
        bytes[12] = static_cast<char>(counter);
        bytes[13] = 25;
        const std::string payload = frame.substr(piece * 25, 25);
        bytes.replace(14, payload.size(), payload);
        // Order matters here: the sum covers bytes 6 to 38 and is stored high byte first, then the
        // check value covers bytes 1 to 40, the stored sum included, and goes in low byte first.
        unsigned sum = 0;
        for (size_t i = 6; i <= 38; ++i)
            sum += static_cast<unsigned char>(bytes[i]);
        bytes[39] = static_cast<char>((sum >> 8) & 0xFF);
        bytes[40] = static_cast<char>(sum & 0xFF);
        const std::uint16_t check = FrameCheck(reinterpret_cast<const std::uint8_t*>(bytes.data()) + 1, 40);
        PutLe(bytes, 41, check, 2);
        bytes[43] = ']';
        bytes[44] = ']';
        // The payload is already escaped as part of its telemetry frame and is escaped again here,
        // so a reader unescapes each radio frame, joins the pieces, then unescapes the result.
        radio.push_back("[" + EscapeBytes(bytes.substr(1, 42)) + "]]");
    }
    return radio;
}

std::vector<std::string> Vek21TelemetryStream::NextTick()
{
    std::vector<std::string> writes;
    // Cleared before the running test, so a stopped stream reports no sequence numbers rather than
    // those of its last tick.
    m_tickSequences.clear();
    if (!m_running)
        return writes;
    if (m_settings.kind != 'Y') {
        m_tickSequences.push_back(TakeSequence());
        writes.push_back(FrameAt(m_tickSequences.back()));
        return writes;
    }
    AddRadioGroup(writes);
    if (m_settings.secondSerial != 0) {
        // The second transmitter: the same frames under its serial number,
        // its own sequence numbers.
        const std::vector<long> first = m_tickSequences;
        // The frame builders read the serial number and next sequence from the members, so
        // swapping them is enough to send as the second transmitter. Both must be swapped back, or
        // the next tick would start with the wrong one.
        std::swap(m_settings.serial, m_settings.secondSerial);
        std::swap(m_next, m_nextSecond);
        AddRadioGroup(writes);
        std::swap(m_next, m_nextSecond);
        std::swap(m_settings.serial, m_settings.secondSerial);
        m_tickSequences = first;
    }
    return writes;
}

void Vek21TelemetryStream::AddRadioGroup(std::vector<std::string>& writes)
{
    // The pieces of the group's frames alternate: piece 0 of each, then
    // piece 1 of each, and so on.
    std::vector<std::vector<std::string>> group;
    for (int i = 0; i < std::max(1, m_settings.interleave); ++i) {
        m_tickSequences.push_back(TakeSequence());
        group.push_back(RadioFrames(FrameAt(m_tickSequences.back()), m_counter));
        // One counter value is shared by all pieces of a telemetry frame. It runs from 1 to 255
        // and back to 1, skipping 0.
        m_counter = static_cast<unsigned char>(m_counter == 255 ? 1 : m_counter + 1);
    }
    // Goes on until no frame has a piece left, so frames of unequal length are sent whole. Two
    // frames A and B of two pieces go out as A0, B0, A1, B1.
    for (size_t piece = 0;; ++piece) {
        bool any = false;
        for (const std::vector<std::string>& frames : group) {
            if (piece < frames.size()) {
                writes.push_back(frames[piece]);
                any = true;
            }
        }
        if (!any)
            break;
    }
}

bool Vek21TelemetryStream::Answer(const std::string& name, char access, const std::string& data, char* status,
                                  std::string* reply) const
{
    if (name == "RXCF" && access == 'W' && data.size() >= 3) {
        // The low seven bits are the receiver number, so a caller may pass the slot byte from
        // "RXQY", which has 0x80 set, as it stands.
        const int number = static_cast<unsigned char>(data[0]) & 0x7F;
        m_receiverChannels[number] = static_cast<unsigned char>(data[1]);
        m_channelWrites.emplace_back(number, static_cast<unsigned char>(data[1]));
        *status = 'A';
        *reply = data.substr(0, 3) + std::string(1, '\0');
        return true;
    }
    if (m_moduleChannel >= 0 && name == "RACH" && access == 'W' && data.size() >= 2) {
        // The channel within the module's group; the group is the module's.
        m_moduleChannel = m_moduleChannel - m_moduleChannel % 10 + static_cast<unsigned char>(data[0]) % 10;
        *status = 'A';
        *reply = data.substr(0, 2) + std::string(1, '\0');
        return true;
    }
    if (m_moduleChannel >= 0 && name == "RAIL" && access == 'W' && data.size() == 3) {
        m_moduleInterval = data;
        *status = 'A';
        *reply = data;
        return true;
    }
    if (access != 'R')
        return false;
    *status = 'A';
    if (name == "RXQY") {
        // Ten slots of three bytes: 0x80 plus the receiver number, then the id low byte first.
        // Receivers after the tenth are left out.
        std::string slots(30, '\0');
        if (m_noReceivers) {
            // Every slot empty.
        } else if (m_receiverIds.empty()) {
            // Receiver 1 (id 1234) present; slot 2 marked but without an id.
            slots[0] = static_cast<char>(0x81);
            PutLe(slots, 1, 1234, 2);
            slots[3] = static_cast<char>(0x82);
        } else {
            for (size_t i = 0; i < m_receiverIds.size() && i < 10; ++i) {
                slots[3 * i] = static_cast<char>(0x80 | (i + 1));
                PutLe(slots, 3 * i + 1, m_receiverIds[i], 2);
            }
        }
        *reply = slots;
        return true;
    }
    if (name == "RXCF") {
        const int number = data.empty() ? 1 : static_cast<unsigned char>(data[0]) & 0x7F;
        std::string config(12, '\0');
        config[0] = static_cast<char>(number);
        int id = number == 1 ? 1234 : 0;
        if (!m_receiverIds.empty())
            id = number >= 1 && number <= static_cast<int>(m_receiverIds.size()) ? m_receiverIds[static_cast<size_t>(number - 1)] : 0;
        PutLe(config, 1, id, 2);
        config[3] = static_cast<char>(ReceiverChannel(number) >= 0 ? ReceiverChannel(number) : 5);
        config[4] = 1;
        config[5] = 2;
        config[8] = 3;
        config[9] = static_cast<char>(m_settings.signal);
        config[11] = 4;
        *reply = config;
        return true;
    }
    if (name == "RXSS") {
        const int number = data.empty() ? 1 : static_cast<unsigned char>(data[0]) & 0x7F;
        // The signal belongs to the channel, not the receiver, so moving a receiver with "RXCF"
        // can change what it reports here.
        const auto heard = m_channelSignals.find(ReceiverChannel(number));
        const int signal = heard != m_channelSignals.end() ? heard->second : m_settings.signal;
        *reply = std::string{data.empty() ? '\1' : data[0], static_cast<char>(signal)};
        return true;
    }
    if (name == "RAST") {
        std::string state(8, '\0');
        state[3] = 0x21;
        state[5] = static_cast<char>(m_moduleChannel >= 0 ? m_moduleChannel : 5);
        // Unlike most values here this goes high byte first: 100 << 4 is 1600 (0x0640), sent as 06
        // 40.
        state[6] = static_cast<char>((100 << 4) >> 8);
        state[7] = static_cast<char>((100 << 4) & 0xFF);
        *reply = state;
        return true;
    }
    if (name == "RAIL") {
        *reply = m_moduleInterval;
        return true;
    }
    return false;
}

int Vek21TelemetryStream::ReceiverChannel(int number) const
{
    const auto found = m_receiverChannels.find(number);
    // -1 means no channel was set, which lets the "RXCF" read tell that from channel 0 and report
    // 5 instead.
    return found != m_receiverChannels.end() ? found->second : -1;
}

}  // namespace loggersim

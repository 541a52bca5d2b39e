/*
 * Plays the logger's side of a command protocol: Take receives one command, updates the simulated
 * state it affects, then lets the const Answer append the reply messages. Recorded runs live in
 * m_events, and set-ups waiting for a start live in m_programmed; while a set-up waits, headers
 * describe the set-ups and not the recorded runs. Readings come from the codes stored in a run or,
 * when it has none, from a fixed formula, so repeated reads give the same values. Code that
 * replaces or extends the recorded runs finishes with NoteRecorded, which restarts the tracking
 * behind the hot-data flag in the details.
 */
#include "vek21_event_logger.h"

#include "logger_simulator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace loggersim {

namespace {

// Pads with leading zeros up to the width, so 16 with 5 digits gives "00016". A value with more
// digits keeps them all, which would shift the fields that follow it in a reply.
std::string Fixed(long value, int digits)
{
    char text[32];
    std::snprintf(text, sizeof text, "%0*ld", digits, value);
    return text;
}

// Low byte first: 2000, which is 0x07D0, goes out as D0 07.
void PutWord(std::string& text, unsigned value)
{
    text += static_cast<char>(value & 0xFF);
    text += static_cast<char>((value >> 8) & 0xFF);
}

// Low word first, so together with PutWord's order the four bytes are little-endian.
void PutLong(std::string& text, unsigned long value)
{
    PutWord(text, static_cast<unsigned>(value & 0xFFFF));
    PutWord(text, static_cast<unsigned>((value >> 16) & 0xFFFF));
}

// Runs are named '0' to '9' and then 'A' for run 10. Other characters give -1, which the callers
// carry on as "no such run".
int EventOfCharacter(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c == 'A')
        return 10;
    return -1;
}

// The result counts only when this returns true: a text that is too short leaves it untouched, and
// a non-digit leaves the digits read so far in it.
bool ReadNumber(const std::string& text, size_t first, size_t count, long* value)
{
    if (first + count > text.size())
        return false;
    *value = 0;
    for (size_t i = first; i < first + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        *value = *value * 10 + (text[i] - '0');
    }
    return true;
}

// Three runs over the eight thermocouple channels: 1 s and 2 s periods, all
// at 1 s, and four channels at 5 s.
std::vector<SimulatedEvent> DefaultEvents()
{
    // Periods are in units of 100 ms, and a period of 0 means the channel is not recorded.
    std::vector<SimulatedEvent> events(3);
    for (int c = 0; c < Vek21EventLogger::kChannels; ++c) {
        events[0].periods[c] = c < 4 ? 10 : 20;
        events[1].periods[c] = 10;
        events[2].periods[c] = c < 4 ? 50 : 0;
    }
    // Counts are readings over all channels, not sampling steps. Here four channels at 1 s and
    // four at 2 s give 12 readings every 2 s, so 600 readings cover 100 s.
    events[0].values = 600;
    events[1].values = 400;
    events[2].values = 120;
    // Element 2 is the hour; the order is second, minute, hour, day, month, year.
    events[1].triggerTime[2] = 11;
    events[2].triggerTime[2] = 12;
    events[2].termination = 9;
    return events;
}

}  // namespace

// An unknown name returns false and changes nothing. A known one replaces the recorded runs with
// the default ones, but leaves a trace set earlier in m_trace, where the next start can still
// record it.
bool Vek21EventLogger::SetPersona(const std::string& name)
{
    if (name != "vek21-16" && name != "vek21-23")
        return false;
    m_type = name == "vek21-16" ? 16 : 23;
    // This is the result code sent when a stream of all blocks is requested. With 6 the logger
    // sends the code alone and no blocks follow.
    m_fastResult = m_type == 23 ? 0 : 6;
    m_events = DefaultEvents();
    NoteRecorded();
    return true;
}

// The text answers VPRO and decides whether headers carry the termination byte, while the two
// numbers appear only in the details. Nothing here checks that they agree.
void Vek21EventLogger::SetProtocolVersion(const std::string& text, int major, int minor)
{
    m_versionText = text;
    m_protocolMajor = major;
    m_protocolMinor = minor;
}

// A repeatable pattern between 2000 and 2999, that is 0.0 to 99.9 degrees. Run 1, reading 3 gives
// 2000 + (21 + 13) = 2034, or 3.4 degrees; the run's share of the sum makes different runs start
// at different values.
std::uint16_t Vek21EventLogger::ValueCode(int event, long k)
{
    return static_cast<std::uint16_t>(2000 + (k * 7 + event * 13) % 1000);
}

// The argument n counts samples of the extra channels, not readings of the run. The percentage
// drops by 0.1 at every third sample: n = 3 gives 2999, or 99.9 %.
std::uint16_t Vek21EventLogger::ExtraCode(ExtraChannel channel, long n)
{
    switch (channel) {
    case kInternal: return static_cast<std::uint16_t>(2000 + 250 + n % 40);       // 25.0 to 28.9 C
    case kVoltage: return static_cast<std::uint16_t>(2000 + 3600 - n % 300);      // 3600 mV falling
    case kPercent: return static_cast<std::uint16_t>(2000 + 1000 - (n / 3) % 1000);  // 100.0 % falling
    }
    return 0;
}

// Stored codes take precedence over the formula. Once a run has any, an index outside them reads
// 2000, which is zero degrees, so recorded and invented readings never mix within a run.
std::uint16_t Vek21EventLogger::StoredCode(int event, long k) const
{
    if (event >= 0 && event < static_cast<int>(m_events.size())) {
        const std::vector<std::uint16_t>& codes = m_events[static_cast<size_t>(event)].codes;
        if (!codes.empty())
            return k >= 0 && k < static_cast<long>(codes.size()) ? codes[static_cast<size_t>(k)] : 2000;
    }
    return ValueCode(event, k);
}

// Fills a run from m_trace for the channels its periods enable, so the periods must be set before
// the call. The trace's columns go to the enabled channels in ascending order, not by channel
// number: with channels 2 and 5 enabled, column 0 goes to 2 and column 1 to 5.
void Vek21EventLogger::RecordTrace(SimulatedEvent& event) const
{
    std::vector<int> channels;
    for (int c = 0; c < 64; ++c)
        if (event.periods[c] != 0)
            channels.push_back(c);
    event.codes.clear();
    for (const std::vector<double>& row : m_trace)
        for (size_t i = 0; i < channels.size(); ++i) {
            // Tenths of a degree above -200; a column the trace lacks reads 0.
            const double value = i < row.size() ? row[i] : 0.0;
            // 25.3 degrees becomes 253 + 2000 = 2253. The clamp keeps values below -200 degrees
            // from wrapping round in the 16-bit code, and keeps large ones at or below 0xFEFF.
            const long code = std::lround(value * 10.0) + 2000;
            event.codes.push_back(static_cast<std::uint16_t>(std::clamp(code, 0L, 0xFEFFL)));
        }
    event.values = static_cast<std::uint32_t>(event.codes.size());
    event.preTrigger = 0;
    event.status = 0;
    event.termination = 0;
}

// Keeps the rows for later starts as well as rewriting the runs held now. The first row alone
// decides how many columns there are; empty rows leave each run without channels or readings.
void Vek21EventLogger::SetRecordedTrace(const std::vector<std::vector<double>>& rows, int intervalMs)
{
    m_trace = rows;
    if (m_events.empty())
        m_events.resize(1);
    // The columns go to the logger's channels in order, as they go to the
    // channels a reset enables: a column past its last channel is not
    // recorded, by a reset or without one.
    const size_t columns = std::min<size_t>(rows.empty() ? 0 : rows.front().size(), kChannels);
    // Every run the persona holds is the trace, recorded from its own start.
    for (SimulatedEvent& held : m_events) {
        // Built from a fresh event, so only the start time survives from the held run; old
        // periods, trigger settings and counts are dropped.
        SimulatedEvent event;
        std::copy(std::begin(held.triggerTime), std::end(held.triggerTime), std::begin(event.triggerTime));
        // Milliseconds become units of 100 ms, so 1000 gives 10. An interval under 100 ms is
        // raised to 1, because 0 would switch the channel off.
        for (size_t c = 0; c < columns; ++c)
            event.periods[c] = static_cast<std::uint16_t>(std::max(1, intervalMs / 100));
        RecordTrace(event);
        held = event;
    }
    NoteRecorded();
}

// Turns the first programmed set-up into the only recorded run, empty and ready to grow. It does
// nothing without a set-up, or when a trace is held, since then the STRT command itself produces
// the recording in Take.
void Vek21EventLogger::StartLiveRecording()
{
    if (m_programmed.empty() || !m_trace.empty())
        return;
    SimulatedEvent recording = m_programmed.front();
    // Month 0 is not a valid date, so it marks a set-up that carries no start time.
    if (recording.triggerTime[4] == 0) {  // started at once: the clock of the default run
        const SimulatedEvent plain;
        std::copy(std::begin(plain.triggerTime), std::end(plain.triggerTime), std::begin(recording.triggerTime));
    }
    recording.status = 0;
    recording.termination = 0;
    recording.values = 0;
    recording.preTrigger = 0;
    recording.reportedValues = 0;
    recording.codes.clear();
    // The copy in recording was taken beforehand, so clearing m_programmed next loses nothing.
    // With the set-ups gone, header requests find this run.
    m_events.assign(1, recording);
    m_programmed.clear();
    m_recordingLive = true;
    NoteRecorded();
}

// Works only between StartLiveRecording and the next EVCL. Missing codes are filled with 2000 and
// surplus ones ignored, so each call adds exactly one reading per enabled channel and the steps
// stay aligned.
void Vek21EventLogger::RecordLiveReadings(const std::vector<std::uint16_t>& codes)
{
    if (!m_recordingLive || m_events.empty())
        return;
    // One step: a reading of every channel the run records, in order.
    SimulatedEvent& run = m_events.front();
    std::size_t next = 0;
    for (int c = 0; c < 64; ++c)
        if (run.periods[c] != 0)
            run.codes.push_back(next < codes.size() ? codes[next++] : std::uint16_t{2000});
    run.values = static_cast<std::uint32_t>(run.codes.size());
    // The run has grown, so an earlier read to its old end no longer counts.
    NoteRecorded();
}

// Forgets which runs were read and sets the hot-data flag if any run holds readings. It must run
// after the counts have been updated, because it looks at them.
void Vek21EventLogger::NoteRecorded()
{
    m_readToTheEnd.clear();
    m_hotData = std::any_of(m_events.begin(), m_events.end(),
                            [](const SimulatedEvent& event) { return event.values > 0; });
}

// Decides whether this command delivers the end of a run, and clears the hot-data flag once every
// run with readings has been read that far. Only the final block matters; blocks skipped earlier
// do not hold the flag.
void Vek21EventLogger::NoteBlocksRead(const ReceivedCommand& command)
{
    const std::string& data = command.data;
    if (command.name != "EVDA" || data.empty() || !m_programmed.empty())
        return;
    // From here on the number is an index into m_events, with any slot selection already applied,
    // so the set of finished runs stays right when the selected slot changes.
    const int event = StoredRun(EventOfCharacter(data[0]));
    if (event < 0)
        return;
    bool toTheEnd = false;
    if (command.access == 'A' && data.size() == 6 && data[1] == '3') {
        // The stream sends every block; its last one may be left out.
        const long values = static_cast<long>(m_events[static_cast<size_t>(event)].values);
        // Rounds up, so a partly filled final block counts as a block.
        const long last = (values + kBlockValues - 1) / kBlockValues;
        toTheEnd = m_fastResult != 6 && !m_streamGaps.count(static_cast<int>(last));
    } else if (command.access == 'R' && (data.size() == 6 || data.size() == 8)) {
        long block = 0;
        if (!ReadNumber(data, 1, 5, &block) || block < 1)
            return;
        // The seventh character is a digit of option bits for the extra channels. They lengthen
        // the sequence, so the final block has to be worked out from StoredValues instead of the
        // run's own count.
        const int extras = data.size() == 8 && data[6] >= '0' && data[6] <= '7' ? data[6] - '0' : 0;
        const long values = extras != 0 ? static_cast<long>(StoredValues(event, extras).size())
                                        : static_cast<long>(m_events[static_cast<size_t>(event)].values);
        // True only for the block that contains the last reading; a block beyond the end does not
        // count.
        toTheEnd = (block - 1) * kBlockValues < values && block * kBlockValues >= values;
    }
    if (!toTheEnd)
        return;
    m_readToTheEnd.insert(event);
    // Runs without readings are passed over, since no block of theirs could ever be read to the
    // end.
    bool all = true;
    for (size_t i = 0; i < m_events.size(); ++i)
        if (m_events[i].values > 0 && !m_readToTheEnd.count(static_cast<int>(i)))
            all = false;
    if (all)
        m_hotData = false;
}

// Maps a requested run to an index in m_events, or -1 if there is none. When runs are kept in
// slots, only run 0 can be asked for, and it means the slot chosen by the last RUNS read.
int Vek21EventLogger::StoredRun(int event) const
{
    if (KeepsRunsInSlots())
        event = event == 0 ? m_selectedSlot : -1;
    return event >= 0 && event < static_cast<int>(m_events.size()) ? event : -1;
}

// Rebuilds the order in which readings and extra channels are interleaved by replaying the
// sampling clock. Bit 1 adds the internal channel, bit 2 the percentage and bit 4 the voltage,
// which wins if both are set. With periods 10 and 20, the clock moves in steps of 10: every
// channel is read at 0, only the faster ones at 10, every one again at 20.
std::vector<std::uint16_t> Vek21EventLogger::StoredValues(int event, int extras) const
{
    std::vector<std::uint16_t> stored;
    if (event < 0 || event >= static_cast<int>(m_events.size()))
        return stored;
    const SimulatedEvent& e = m_events[static_cast<size_t>(event)];
    // 0xFFFE is a special period that counts as one unit here.
    const auto units = [](std::uint16_t period) { return period == 0xFFFE ? 1L : static_cast<long>(period); };
    long step = 0;
    int last = -1;
    for (int c = 0; c < 64; ++c) {
        if (e.periods[c] == 0)
            continue;
        // The logger samples at every instant a period falls due.
        step = std::gcd(step, units(e.periods[c]));
        last = c;
    }
    // Without an enabled channel the step would stay 0 and the clock below would never advance.
    if (last < 0)
        return stored;
    const int battery = (extras & 4) ? kVoltage : (extras & 2) ? kPercent : -1;
    const long values = static_cast<long>(e.values);
    long k = 0;
    long n = 0;
    // The run's count covers probe readings only, so k advances for those alone and the extra
    // samples come on top.
    for (long time = 0; k < values; time += step) {
        // Turns false when the readings run out in the middle of a step; such a step gets no extra
        // samples.
        bool whole = true;
        for (int c = 0; c <= last && whole; ++c) {
            if (e.periods[c] == 0 || time % units(e.periods[c]) != 0)
                continue;
            if (k < values)
                stored.push_back(StoredCode(event, k++));
            else
                whole = false;
        }
        // The extra channels sample with the last probe, after the probes of
        // a whole step.
        if (!whole || time % units(e.periods[last]) != 0)
            continue;
        if (extras & 1)
            stored.push_back(ExtraCode(kInternal, n));
        if (battery >= 0)
            stored.push_back(ExtraCode(static_cast<ExtraChannel>(battery), n));
        // One count serves both extra channels, so their samples from the same instant belong
        // together.
        ++n;
    }
    return stored;
}

namespace {

// The details' status word: the data are valid; bit 10, hot data.
constexpr unsigned kStatusDataValid = 0x0040;
constexpr unsigned kStatusHotData = 0x0400;

// Also formats the status word: valid data with hot data is 0x0440 and gives "0440".
std::string CapabilitiesHex(unsigned bits)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04X", bits & 0xFFFF);
    return text;
}

} // namespace

// Fields are joined without separators, so their order and widths are the format. The count of
// runs has a width of 1 and takes two characters from ten runs on.
std::string Vek21EventLogger::DetailsText() const
{
    std::string text = Fixed(m_type, 5) + "123456" + Fixed(m_protocolMajor, 2) + "." + Fixed(m_protocolMinor, 2) +
                       "01.22" + "01.0002.0003.0000.0000.00" + CapabilitiesHex(m_capabilities) + "2" + "001" + "002002000000" + "04040000" +
                       "20" + "03000" + m_commsMode + (m_eventsOneRun ? "ME" : "MR") + Fixed(static_cast<long>(m_events.size()), 1) +
                       CapabilitiesHex(kStatusDataValid | (m_hotData ? kStatusHotData : 0u)) + "1" +
                       "0524288" + "0";
    // The length changes at the end only, so the fields that remain keep their positions.
    if (m_detailsLengthChange > 0)
        text += std::string(static_cast<size_t>(m_detailsLengthChange), '0');
    else if (m_detailsLengthChange < 0)
        text.resize(text.size() - static_cast<size_t>(-m_detailsLengthChange));
    return text;
}

// Builds the header returned for block 0. A run that does not exist still gets a header of full
// length, filled with FF for the status and flags, 2000 for the level and zeros elsewhere, apart
// from the termination byte.
std::string Vek21EventLogger::HeaderData(int index, const std::string& echo) const
{
    std::string data = echo.substr(0, 6);
    // After a reset the logger reports the set-up it was given.
    const SimulatedEvent* source = nullptr;
    // Set-ups are looked up by the requested index directly, without the slot mapping that
    // recorded runs go through.
    if (!m_programmed.empty()) {
        if (index >= 0 && index < static_cast<int>(m_programmed.size()))
            source = &m_programmed[static_cast<size_t>(index)];
    } else if (const int stored = StoredRun(index); stored >= 0) {
        source = &m_events[static_cast<size_t>(stored)];
    }
    const bool recorded = source != nullptr;
    SimulatedEvent event;
    if (recorded)
        event = *source;
    data += static_cast<char>(recorded ? event.status : 0xFF);
    PutWord(data, recorded ? event.triggerFlags : 0xFFFF);
    PutWord(data, recorded ? event.startFraction : 0);
    for (const std::uint8_t byte : event.triggerTime)
        data += static_cast<char>(recorded ? byte : 0);
    PutWord(data, recorded ? event.triggerLevel : 2000);
    data += static_cast<char>(recorded ? event.triggerChannel : 0);
    for (const std::uint16_t period : event.periods)
        PutWord(data, recorded ? period : 0);
    // The readings before the trigger, then those after it.
    const std::uint32_t counted = event.reportedValues != 0 ? event.reportedValues : event.values;
    // Limiting the first part to the total keeps the unsigned subtraction below from wrapping.
    const std::uint32_t before = std::min(event.preTrigger, counted);
    PutLong(data, recorded ? before : 0);
    PutLong(data, recorded ? counted - before : 0);
    // This compares text, which gives version order only while both sides have the same two-digit
    // form, such as "01.22" against "01.21".
    if (m_versionText > "01.21")
        data += static_cast<char>(recorded ? event.termination : 0xFF);
    return data;
}

// Blocks count from 1, as 0 is the header. The flag past is set when the block starts beyond the
// last reading; a final block may be shorter than the others.
std::string Vek21EventLogger::BlockReply(int event, long block, const std::string& echo, bool* past) const
{
    *past = true;
    if (event < 0 || event >= static_cast<int>(m_events.size()) || block < 1)
        return "";
    const long values = m_events[static_cast<size_t>(event)].values;
    const long first = (block - 1) * kBlockValues;
    if (first >= values)
        return "";
    *past = false;
    std::string data = echo;
    for (long k = first; k < values && k < first + kBlockValues; ++k)
        PutWord(data, StoredCode(event, k));
    return data;
}

// Blocks are cut from the interleaved sequence, so a block number here can cover different
// readings than the same number without extras.
std::string Vek21EventLogger::ExtrasBlockReply(int event, int extras, long block, const std::string& echo,
                                               bool* past) const
{
    *past = true;
    if (block < 1)
        return "";
    const std::vector<std::uint16_t> stored = StoredValues(event, extras);
    const size_t first = static_cast<size_t>(block - 1) * kBlockValues;
    if (first >= stored.size())
        return "";
    *past = false;
    std::string data = echo;
    for (size_t k = first; k < stored.size() && k < first + kBlockValues; ++k)
        PutWord(data, stored[k]);
    return data;
}

// Returns false for a command it does not answer. The specific EVDA forms must be tested first,
// because the last EVDA branch acknowledges whatever is left with an empty reply.
bool Vek21EventLogger::Answer(const ReceivedCommand& command, std::vector<std::string>& writes) const
{
    const std::string& name = command.name;
    const std::string& data = command.data;
    const auto ack = [&](const std::string& reply) { writes.push_back(BuildResponse('A', name, command.access, reply)); };
    if (name == "ERRO") {
        ack("000");
    } else if (name == "VPRO") {
        ack(m_versionText);
    } else if (name == "LDET" && command.access == 'R') {
        ack(DetailsText());
    } else if (name == "EVDA" && command.access == 'R' && !data.empty()) {
        const int index = EventOfCharacter(data[0]);
        const int event = StoredRun(index);
        long block = 0;
        if (data.size() == 6 && ReadNumber(data, 1, 5, &block) && block == 0) {
            ack(HeaderData(index, data));
            return true;
        }
        // Stays true when the block number cannot be read, so a malformed request is refused just
        // like a block beyond the end.
        bool past = true;
        const int extras = data.size() == 8 && data[6] >= '0' && data[6] <= '7' ? data[6] - '0' : 0;
        std::string reply;
        if (ReadNumber(data, 1, 5, &block))
            reply = extras != 0 ? ExtrasBlockReply(event, extras, block, data, &past)
                                : BlockReply(event, block, data, &past);
        if (past)
            writes.push_back(BuildResponse('N', name, command.access, "128"));
        else
            ack(reply);
    } else if (name == "EVDA" && command.access == 'A' && data.size() == 6 && data[1] == '3') {
        ack(Fixed(m_fastResult, 3));
        if (m_fastResult == 6)
            return true;
        const int event = StoredRun(EventOfCharacter(data[0]));
        // The stream ends at the first block past the run, so a missing or empty run sends only
        // the result code. A block listed in m_streamGaps is left out, but those after it still
        // follow.
        for (long block = 1;; ++block) {
            bool past = true;
            // Each streamed block carries the echo of a single-block request, for example "000003"
            // for block 3 of run 0, and is sent as a reply to a read.
            const std::string echo = std::string(1, data[0]) + Fixed(block, 5);
            const std::string reply = BlockReply(event, block, echo, &past);
            if (past)
                break;
            if (!m_streamGaps.count(static_cast<int>(block)))
                writes.push_back(BuildResponse('A', "EVDA", 'R', reply));
        }
    } else if (name == "EVDA" && command.access == 'A' && data.size() == 11 && data[1] == '1' && data[2] == '4') {
        ack(SampleAtTimeReply(StoredRun(EventOfCharacter(data[0])), data));
    } else if (name == "EVDA" && command.access == 'A' && data.size() == 2 && data[1] == '2') {
        // The event's clock: second, minute, hour, day, month, year - 2000.
        const int event = StoredRun(EventOfCharacter(data[0]));
        std::string clock = data + "00";
        for (int i = 0; i < 6; ++i)
            clock += static_cast<char>(event >= 0 && event < static_cast<int>(m_events.size())
                                           ? m_events[static_cast<size_t>(event)].triggerTime[i]
                                           : 0);
        ack(clock);
    } else if (name == "CLOC" && command.access == 'W') {
        writes.push_back(BuildResponse(m_refuseClock ? 'N' : 'A', name, 'W', m_refuseClock ? "001" : ""));
    } else if (name == "MODE" && command.access == 'R') {
        ack(m_mode);
    } else if ((name == "EVCL" || name == "STRT" || name == "MODE" || name == "EVDA") ) {
        ack("");
    } else {
        return false;
    }
    return true;
}

void Vek21EventLogger::TakeProgrammedHeader(const std::string& data)
{
    // Index character and "00000", trigger flags, delay, the trigger's
    // date and time, level and channel, then a period per channel.
    constexpr std::size_t kWrittenHeaderBytes = 147;
    // 19 bytes before the periods plus 64 periods of 2 bytes make 147. The check also covers all
    // the fixed offsets read below.
    if (data.size() < kWrittenHeaderBytes)
        return;
    const int index = EventOfCharacter(data[0]);
    if (index < 0)
        return;
    // The bytes are made unsigned first; a signed char of 0x80 or more would otherwise set the
    // upper bits of the word.
    const auto word = [&data](std::size_t at) {
        return static_cast<std::uint16_t>(static_cast<unsigned char>(data[at]) |
                                          (static_cast<unsigned char>(data[at + 1]) << 8));
    };
    SimulatedEvent event;
    event.triggerFlags = word(6);
    for (int i = 0; i < 6; ++i)
        event.triggerTime[i] = static_cast<std::uint8_t>(data[10 + static_cast<std::size_t>(i)]);
    event.triggerLevel = word(16);
    event.triggerChannel = static_cast<std::uint8_t>(data[18]);
    for (int c = 0; c < 64; ++c)
        event.periods[c] = word(19 + 2 * static_cast<std::size_t>(c));
    // Headers may arrive in any order; indexes skipped over hold default events until their own
    // header comes.
    if (m_programmed.size() <= static_cast<std::size_t>(index))
        m_programmed.resize(static_cast<std::size_t>(index) + 1);
    m_programmed[static_cast<std::size_t>(index)] = event;
}

// State changes come before the answer, so the reply already reflects the command.
bool Vek21EventLogger::Take(const ReceivedCommand& command, std::vector<std::string>& writes)
{
    if (command.name == "EVCL") {
        // Clearing drops the waiting set-ups and stops live recording, but leaves the recorded
        // runs in m_events, which are replaced only when a new recording starts.
        m_recordingLive = false;
        m_programmed.clear();
        m_selectedSlot = 0;
        m_hotData = false;
    }
    if (command.name == "RUNS" && command.access == 'A' && command.data == "D")
        m_hotData = false;
    NoteBlocksRead(command);
    if (command.name == "RUNS" && command.access == 'R' && KeepsRunsInSlots() && command.data.size() >= 2) {
        long slot = 0;
        if (ReadNumber(command.data, 0, 2, &slot))
            m_selectedSlot = static_cast<int>(slot);
    }
    if (command.name == "EVDA" && command.access == 'W') {
        m_written.push_back(command.data);
        TakeProgrammedHeader(command.data);
    }
    if (command.name == "MODE" && command.access == 'W')
        m_mode = command.data;
    // Kept for the details, which report these two characters.
    if (command.name == "STRT" && command.access == 'W' && command.data.size() >= 2)
        m_commsMode = command.data.substr(0, 2);
    // Started with a trace to record, the logger goes through the oven: its
    // first programmed run holds the trace once it is read back.
    if (command.name == "STRT" && command.access == 'W' && !m_trace.empty() && !m_programmed.empty()) {
        SimulatedEvent recorded = m_programmed.front();
        if (recorded.triggerTime[4] == 0) {  // started at once: the clock of the default run
            const SimulatedEvent plain;
            std::copy(std::begin(plain.triggerTime), std::end(plain.triggerTime), std::begin(recorded.triggerTime));
        }
        RecordTrace(recorded);
        // Every run the persona reports holds it: whichever run the
        // program reads after the start, it reads the recording.
        m_events.assign(std::max<size_t>(m_events.size(), 1), recorded);
        // Once the set-ups are dropped, headers describe the recorded runs again.
        m_programmed.clear();
        NoteRecorded();
    }
    return Answer(command, writes);
}

// Replies with the step's time, a mask of channels and one code per channel. With 8 channels at
// period 10 and 400 readings there are 50 steps; a request for 50 gives 50 / 20 = step 2, reported
// as time 40, with readings 16 to 23.
std::string Vek21EventLogger::SampleAtTimeReply(int event, const std::string& request) const
{
    if (event < 0 || event >= static_cast<int>(m_events.size()))
        return request.substr(0, 3) + Fixed(0, 8) + "00000000";
    const SimulatedEvent& run = m_events[static_cast<size_t>(event)];
    std::vector<int> channels;
    std::uint16_t period = 0;
    for (int c = 0; c < 64; ++c)
        if (run.periods[c] != 0) {
            channels.push_back(c);
            period = run.periods[c];
        }
    const long steps = channels.empty() ? 0 : static_cast<long>(run.values / channels.size());
    long asked = 0;
    for (size_t i = 3; i < request.size(); ++i)
        asked = asked * 10 + (request[i] - '0');
    // Sample at or before the time asked (time in 50 ms units, periods in
    // 100 ms).
    long step = period != 0 ? asked / (2L * period) : 0;
    // A time after the end gets the last step. For a run without steps this yields -1, which the
    // next check turns into the empty reply.
    if (step >= steps)
        step = steps - 1;
    if (step < 0)
        return request.substr(0, 3) + Fixed(0, 8) + "00000000";
    unsigned long mask = 0;
    for (const int c : channels)
        if (c < 32)
            mask |= 1ul << c;
    char hex[16];
    std::snprintf(hex, sizeof hex, "%08lX", mask);
    std::string reply = request.substr(0, 3) + Fixed(step * 2L * period, 8) + hex;
    // The channel list is ascending, so stopping at 32 sends exactly the channels named in the
    // mask, lowest first.
    for (size_t i = 0; i < channels.size() && channels[i] < 32; ++i) {
        const std::uint16_t code = StoredCode(event, step * static_cast<long>(channels.size()) + static_cast<long>(i));
        reply += static_cast<char>(code & 0xFF);
        reply += static_cast<char>(code >> 8);
    }
    return reply;
}

}  // namespace loggersim

// The 21-series run (event) headers: reading them, the run geometry they
// give (sampling cycle, values, blocks, duration) and the probe, sample and
// trigger profiles built from them.
#include "kalvix/comms/vek21/vek21_protocol.h"

#include "kalvix/comms/vek21/vek21_wire.h"
#include "kalvix/foundation/debug_trace.h"
#include "kalvix/logger/logger_types.h"
#include "kalvix/logger/probe_profile.h"
#include "kalvix/logger/sample_profile.h"
#include "kalvix/logger/trigger_profile.h"
#include "platform/win/clock.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <numeric>

namespace {

// Byte count of a run header without a termination reason. The last field read below it, the data
// reading count, takes bytes 152 to 155; a longer header carries the reason in byte 156.
constexpr int kHeaderLength = 156;

// Euclid's method: 12 and 8 become 8 and 4, then 4 and 0, which gives 4. A zero b returns a
// unchanged.
std::uint32_t EventPeriodGcd(std::uint32_t a, std::uint32_t b)
{
    while (b != 0) {
        const std::uint32_t t = a % b;
        a = b;
        b = t;
    }
    return a;
}

// Reads the fields at fixed offsets and checks no length itself, so the caller must hand over at
// least 156 bytes. ReadEventHeaders does this by dropping a response whose length differs from the
// expected one.
void ParseEventHeader(const unsigned char* d, int length, SVek21EventHeader* h)
{
    h->m_status = d[6];
    h->m_triggerFlags = Vek21Read16(d + 7, 0);
    h->m_triggerDelay = Vek21Read16(d + 9, 0);
    std::memcpy(h->m_triggerTime, d + 11, 6);
    h->m_triggerLevel = Vek21Read16(d + 17, 0);
    h->m_triggerChannel = d[19];
    // Two bytes per channel from byte 20: 64 channels end at byte 147, right before the
    // pre-trigger count. A period of 0 means the channel is not sampled in this run.
    for (int c = 0; c < SVek21EventHeader::kChannels; ++c)
        h->m_probePeriods[c] = Vek21Read16(d + 20 + 2 * c, 0);
    h->m_preTriggerReadings = Vek21Read32(d + 148);
    h->m_dataReadings = Vek21Read32(d + 152);
    // Without the extra byte the reason keeps the value the header had before parsing.
    if (length > kHeaderLength)
        h->m_terminationReason = d[156];
}

// The summary header's index, kEventHeaders, fails this test on purpose: that header lives in its
// own member, outside the array.
bool ValidEventIndex(int index)
{
    return index >= 0 && index < CVek21Protocol::kEventHeaders;
}

// The six time bytes run from seconds up to years since 2000, the reverse of the argument order.
// Bytes 0, 30, 14, 5, 3, 24 give 5 March 2024, 14:30:00.
COleDateTime EventTriggerDate(const SVek21EventHeader& h)
{
    COleDateTime date;
    date.SetDateTime(2000 + h.m_triggerTime[5], h.m_triggerTime[4], h.m_triggerTime[3], h.m_triggerTime[2],
                     h.m_triggerTime[1], h.m_triggerTime[0]);
    return date;
}

}  // namespace

// Turns a header index into the single character that opens a request: 0 to 9 become digits, 10
// becomes 'A', 11 becomes 'B'.
char CVek21Protocol::HeaderIndexCharacter(int index)
{
    return index < 10 ? static_cast<char>('0' + index) : static_cast<char>('A' + (index - 10));
}

void CVek21Protocol::ClearEventHeaders()
{
    for (SVek21EventHeader& header : m_eventHeaders) {
        header = SVek21EventHeader();
        // With flags of 0 rather than 0xFFFF, it is left to the status to keep a cleared header
        // out of CountSetHeaders.
        header.m_triggerFlags = 0;
        header.m_triggerLevel = 0;
    }
    m_summaryEventHeader = m_eventHeaders[0];
}

// Puts a header into the cache without asking the logger. It also marks the whole cache valid and
// restarts its age, so ReadEventHeaders returns the stored set until it expires. The index
// kEventHeaders addresses the summary header.
void CVek21Protocol::SetEventHeader(int index, const SVek21EventHeader& header)
{
    if (index == kEventHeaders)
        m_summaryEventHeader = header;
    else if (ValidEventIndex(index))
        m_eventHeaders[index] = header;
    m_bEventHeadersValid = 1;
    m_headersReadTick = GetTickCount64();
}

int CVek21Protocol::ReadEventHeaders()
{
    // The headers are used again without traffic while they are valid and young enough. Once
    // m_bResetCompleted is set their age no longer matters.
    if (m_bEventHeadersValid) {
        if (m_bResetCompleted)
            return 1;
        const long long age = static_cast<long long>(GetTickCount64()) - static_cast<long long>(m_headersReadTick);
        if (age <= static_cast<long long>(kCacheLifetimeMs))
            return 1;
    }
    // Read afresh: until every header has come in, none stands.
    ClearEventHeaders();
    m_bEventHeadersValid = 0;
    // Protocols above 1.21 append the termination reason, making 157 bytes. This length also
    // serves as the acceptance test: a response of another size is not parsed and its header stays
    // cleared.
    const int expected = m_protocolVersion > 1.21 ? kHeaderLength + 1 : kHeaderLength;
    int error = kVek21NotSent;
    // The bound is inclusive because the index after the last run header requests the summary
    // header.
    for (int i = 0; i <= kEventHeaders; ++i) {
        // The request is the index character followed by five zeros, so header 3 is asked for with
        // "300000".
        std::string request(1, HeaderIndexCharacter(i));
        request += "00000";
        CVek21Response response;
        if (ExchangeSimple("EVDA", 'R', request, &response, &error) && response.GetDataLength() == expected) {
            SVek21EventHeader& header = i < kEventHeaders ? m_eventHeaders[i] : m_summaryEventHeader;
            ParseEventHeader(response.GetData(), expected, &header);
        }
        // Runs are taken to fill the table from the front, so the first empty header ends the
        // search. Setting the index to the last run lets the loop's increment land on the summary
        // header, which is still needed as the end trigger.
        if (i < kEventHeaders && m_eventHeaders[i].m_status == SVek21EventHeader::kStatusEmpty)
            i = kEventHeaders - 1;  // on to the summary header
    }
    if (error == kVek21Answered) {
        m_bEventHeadersValid = 1;
        m_headersReadTick = GetTickCount64();
        m_eventHeadersReadTime = std::time(nullptr);
    }
    if (m_bEventHeadersValid && m_bGettingAttributes)
        TraceEventHeaders();
    return m_bEventHeadersValid;
}

// Gives a count, not positions. The profile builders use it as the bound of a loop from header 0,
// which holds as long as the set headers come first without gaps.
int CVek21Protocol::CountSetHeaders(const SVek21EventHeader* table)
{
    int count = 0;
    for (int i = 0; i < kEventHeaders; ++i)
        if (table[i].m_triggerFlags != 0xFFFF && table[i].m_status != SVek21EventHeader::kStatusEmpty)
            ++count;
    return count;
}

int CVek21Protocol::CountActiveChannels(int index) const
{
    if (!ValidEventIndex(index))
        return 0;
    int count = 0;
    for (const std::uint16_t period : m_eventHeaders[index].m_probePeriods)
        if (period != 0)
            ++count;
    return count;
}

// The sampling cycle of a run: the shortest time after which the active channels are all due
// together again, in the units of Vek21PeriodUnits. Channels with a raw period of 0 are left out,
// and a run without active channels gives 0, which callers must test before dividing.
std::uint16_t CVek21Protocol::PeriodLcm(const SVek21EventHeader& header)
{
    std::uint32_t lcm = 0;
    for (const std::uint16_t raw : header.m_probePeriods) {
        if (raw == 0)
            continue;
        const std::uint32_t period = Vek21PeriodUnits(raw);
        if (lcm == 0) {
            lcm = period;
            continue;
        }
        const std::uint32_t larger = std::max(lcm, period);
        const std::uint32_t smaller = std::min(lcm, period);
        // Dividing by the common divisor before multiplying keeps the intermediate value small: 10
        // and 4 give 10 / 2 * 4 = 20.
        lcm = larger % smaller == 0 ? larger : larger / EventPeriodGcd(larger, smaller) * smaller;
    }
    return static_cast<std::uint16_t>(lcm);
}

// An index out of range falls back to header 0 instead of failing.
std::uint16_t CVek21Protocol::GetChannelPeriodLcm(int index) const
{
    return PeriodLcm(m_eventHeaders[ValidEventIndex(index) ? index : 0]);
}

// Type 21 is left out of the range, and the protocol must be above 4.02, not equal to it.
int CVek21Protocol::AppliesInternalTemperature() const
{
    const std::uint32_t type = m_loggerDetails.m_loggerType;
    const bool typeOk = (type >= 16 && type <= 20) || (type >= 22 && type <= 26);
    return m_channelOption && typeOk && m_protocolVersion > 4.02 ? 1 : 0;
}

// Unlike the internal temperature this depends on the event option, and the type range has no
// upper end.
int CVek21Protocol::AppliesBatteryVoltage() const
{
    const std::uint32_t type = m_loggerDetails.m_loggerType;
    return m_eventOption && type > 15 && type != 21 && m_protocolVersion > 4.02 ? 1 : 0;
}

// Counts the values the logger stores in one sampling cycle. Periods of 10 and 20 units have a
// cycle of 20, so the probes give 2 + 1 = 3 values; both extras add 2 each, for a total of 7. The
// sum output receives the 3 without extras. The internal and battery outputs are written only when
// that extra is counted, so the caller must initialise them.
int CVek21Protocol::GetValuesPerCycle(int index, int withInternal, int withBattery, int* sum, int* internal,
                                      int* battery) const
{
    if (sum != nullptr)
        *sum = 0;
    if (!ValidEventIndex(index))
        return 0;
    const SVek21EventHeader& h = m_eventHeaders[index];
    std::uint32_t smallest = 0;
    int last = -1;
    for (int c = 0; c < SVek21EventHeader::kChannels; ++c) {
        if (h.m_probePeriods[c] == 0)
            continue;
        const std::uint32_t p = Vek21PeriodUnits(h.m_probePeriods[c]);
        // The shortest period sets how many values each extra channel adds per cycle.
        smallest = smallest == 0 ? p : std::min(smallest, p);
        last = c;
    }
    const std::uint32_t lcm = PeriodLcm(h);
    if (last < 0 || lcm == 0)
        return 0;
    int total = 0;
    for (int c = 0; c <= last; ++c)
        if (h.m_probePeriods[c] != 0)
            total += static_cast<int>(lcm / Vek21PeriodUnits(h.m_probePeriods[c]));
    if (sum != nullptr)
        *sum = total;
    // Every extra channel the block requests ask for: the internal
    // temperature, and the battery as voltage or else as percent.
    const int extra = static_cast<int>(lcm / smallest);
    const int extras = GetExtrasCode();
    if (withInternal && (extras & kExtraInternal)) {
        total += extra;
        if (internal != nullptr)
            *internal = extra;
    }
    // Voltage and percent share one battery channel, so it is counted once even if both bits are
    // set.
    if (withBattery && (extras & (kExtraVoltage | kExtraPercent))) {
        total += extra;
        if (battery != nullptr)
            *battery = extra;
    }
    return total;
}

// Works out the total number of values including the extras, and returns the number of whole
// cycles. The header counts probe values alone, so the extras are added per whole cycle: 301
// readings at 3 per cycle make 100 cycles, and with 7 values per cycle the total is 301 + 100 * 4
// = 701. The readings of an unfinished cycle gain no extras.
int CVek21Protocol::GetEventValueLayout(int index, int* valuesPerCycle, int* total) const
{
    int plain = 0;
    const int perCycle = GetValuesPerCycle(index, 1, 1, &plain, nullptr, nullptr);
    long values = ValidEventIndex(index) ? static_cast<long>(m_eventHeaders[index].m_preTriggerReadings) : 0;
    // A run without active channels has a plain sum of 0 and counts as having no cycles.
    const int cycles = plain != 0 ? static_cast<int>(values / plain) : 0;
    if (perCycle > plain)
        values += static_cast<long>(cycles) * (perCycle - plain);
    if (valuesPerCycle != nullptr)
        *valuesPerCycle = perCycle;
    if (total != nullptr)
        *total = static_cast<int>(values);
    return cycles;
}

// True for a recorded run that holds pre-trigger readings but no data readings.
int CVek21Protocol::IsPreTriggerOnlyRun(int index) const
{
    if (!ValidEventIndex(index))
        return 0;
    const SVek21EventHeader& h = m_eventHeaders[index];
    return h.m_status == SVek21EventHeader::kStatusRecorded && h.m_dataReadings == 0 && h.m_preTriggerReadings > 0 ? 1
                                                                                                                   : 0;
}

int CVek21Protocol::IsEventDownloadable(int index) const
{
    if (!ValidEventIndex(index))
        return 0;
    // While the logger keeps its pre-trigger data (the download option, on
    // by default), every event is fetched; otherwise only one that has not
    // been triggered yet.
    if (GetRunOption() != 0)
        return 1;
    return IsPreTriggerOnlyRun(index);
}

// Besides returning a count this sets m_bSingleBlock for the given run, which GetEventAlignment
// reads, so it must be called first and for the same run. GetRunDuration calls it too and leaves
// the flag as the last run it counted set it.
int CVek21Protocol::GetEventValueCount(int index)
{
    if (!ValidEventIndex(index))
        return 0;
    const SVek21EventHeader& h = m_eventHeaders[index];
    const int active = CountActiveChannels(index);
    const std::uint32_t type = m_loggerDetails.m_loggerType;
    // Testing for no active channels first keeps the division from dividing by zero. The quotient
    // is rounded down: on type 10 with 4 channels, 259 readings give 64 and still count as a
    // single block, while 260 give 65 and do not.
    m_bSingleBlock = (active == 0 || h.m_preTriggerReadings / static_cast<std::uint32_t>(active) <= 64 ||
                      (type != 10 && type != 15))
                         ? 1
                         : 0;
    const long n = static_cast<long>(h.m_preTriggerReadings);
    if (!IsEventDownloadable(index) || n <= 0)
        return 0;
    if (m_bSingleBlock)
        return static_cast<int>(n);
    // For a run of several blocks the result is the size of the last block, and an exact multiple
    // means that block is full, not empty.
    const long rest = n % kValuesPerBlock;
    return static_cast<int>(rest == 0 ? kValuesPerBlock : rest);
}

// Counts the blocks with the extra channels included and rounds up, so a partly filled last block
// counts as one. If a block held 100 values, 701 values would need 8.
int CVek21Protocol::GetEventBlockCount(int index) const
{
    if (!ValidEventIndex(index))
        return 0;
    const SVek21EventHeader& h = m_eventHeaders[index];
    if (h.m_status != SVek21EventHeader::kStatusRecorded || h.m_preTriggerReadings == 0)
        return 0;
    int total = 0;
    GetEventValueLayout(index, nullptr, &total);
    return (total + kValuesPerBlock - 1) / kValuesPerBlock;
}

// Finds the offset inside a block at which a whole sampling cycle starts, so that reading can
// begin with the first channel. When the last block has no whole cycle after that point, it moves
// one block back through blocksLeft. A single-block run needs no offset and gives 0.
int CVek21Protocol::GetEventAlignment(int index, int* blocksLeft) const
{
    if (!ValidEventIndex(index) || m_bSingleBlock || m_eventHeaders[index].m_preTriggerReadings == 0)
        return 0;
    int c = 0;
    int n = 0;
    GetEventValueLayout(index, &c, &n);
    // No whole cycle to align to.
    if (c == 0)
        return 0;
    // Here r is how far into a cycle the last partial block begins, and lead is the number of
    // values to skip to the next cycle. With blocks of 100, 7 values per cycle and 830 values, 800
    // % 7 = 2, so lead is 5; the 25 values left hold a whole cycle and 5 is returned.
    const int r = (n / kValuesPerBlock * kValuesPerBlock) % c;
    const int lead = r > 0 ? c - r : 0;
    if ((n % kValuesPerBlock) - lead >= c)
        return lead;
    // Without a counter the caller cannot be told to step back a block, so reading starts at the
    // block's beginning.
    if (blocksLeft == nullptr)
        return 0;
    --*blocksLeft;
    // The start of the last whole cycle in the block before. With blocks of 100, 7 values per
    // cycle and 805 values, r is 2 and the offset is 100 - 2 - 7 = 91: value 791 is 7 * 113, a
    // cycle start. If no block is left or the cycle does not fit, the counter is set to 1 and the
    // offset to 0.
    if (*blocksLeft > 0 && kValuesPerBlock - r - c >= 0)
        return kValuesPerBlock - r - c;
    *blocksLeft = 1;
    return 0;
}

// Takes the first active channel in channel order, which need not be the fastest, and gives its
// period in milliseconds.
long long CVek21Protocol::GetFirstChannelPeriod(int index) const
{
    if (!ValidEventIndex(index))
        return 0;
    for (const std::uint16_t period : m_eventHeaders[index].m_probePeriods)
        if (period != 0)
            return Vek21PeriodMilliseconds(period);
    return 0;
}

// Gives the duration in milliseconds of one run, or for a negative index of the recorded runs
// together with the pauses between them. Each duration is worked out from the number of values and
// the sampling cycle, since the header holds a start time but no end time.
long long CVek21Protocol::GetRunDuration(int index)
{
    if (index > 9)
        return 0;
    const int first = index < 0 ? 0 : index;
    const int last = index < 0 ? kEventHeaders - 1 : index;
    long long total = 0;
    bool previous = false;
    COleDateTime previousTime;
    long long previousDuration = 0;
    for (int e = first; e <= last; ++e) {
        const SVek21EventHeader& h = m_eventHeaders[e];
        // The first run that is not recorded ends the sum, even if later headers are in use.
        if (h.m_status != SVek21EventHeader::kStatusRecorded)
            break;
        // The instants the logger samples at are the multiples of the
        // periods' common divisor.
        std::uint32_t step = 0;
        int active = 0;
        bool fast = false;
        for (const std::uint16_t period : h.m_probePeriods) {
            if (period == 0)
                continue;
            ++active;
            fast = fast || period == kVek21Period50ms;
            // The divisor of 0 and a period is that period, so the first active channel sets the
            // starting value.
            step = std::gcd(step, Vek21PeriodUnits(period));
        }
        const std::uint32_t lcm = PeriodLcm(h);
        // A skipped run does not become the previous one, so its time falls into the gap before
        // the next counted run.
        if (step == 0 || lcm == 0 || active == 0)
            continue;
        long s = 0;
        for (const std::uint16_t period : h.m_probePeriods)
            if (period != 0)
                s += static_cast<long>(lcm / Vek21PeriodUnits(period));
        if (s < 1)
            continue;
        const long v = GetEventValueCount(e) + static_cast<long>(h.m_dataReadings);
        // Whole cycles times the cycle length in units of 100 ms: 302 values at 3 per cycle of 20
        // units are 100 cycles, or 200000 ms.
        long long duration = static_cast<long long>(v / s) * lcm * 100;
        if (fast)
            duration /= 2;
        const long remainder = v % s;
        if (remainder > 0) {
            long counted = 0;
            // Walks through the unfinished cycle until the left-over values are used up. Periods
            // of 4 and 10 units give a step of 2: offset 0 counts 2 values, offset 4 the third and
            // offset 8 the fourth, so a remainder of 4 adds 800 ms.
            for (std::uint32_t offset = 0; offset < lcm; offset += step) {
                if (offset == 0) {
                    counted += active;
                } else {
                    for (const std::uint16_t period : h.m_probePeriods)
                        if (period != 0 && offset % Vek21PeriodUnits(period) == 0)
                            ++counted;
                }
                if (counted >= remainder) {
                    duration += static_cast<long long>(offset) * 100;
                    break;
                }
            }
        }
        const COleDateTime time = EventTriggerDate(h);
        long long gap = 0;
        if (previous) {
            // The dates are fractions of days, so the difference is scaled to seconds and rounded
            // to remove floating-point noise.
            const double seconds = std::round((static_cast<double>(time) - static_cast<double>(previousTime)) * 86400.0);
            // The pause is the distance between two starts less the earlier run's duration: starts
            // 600 s apart with a run of 200000 ms leave 400000 ms. Overlapping times count as no
            // pause.
            gap = static_cast<long long>(seconds) * 1000 - previousDuration;
            if (gap < 0)
                gap = 0;
        }
        total += duration + gap;
        previous = true;
        previousTime = time;
        previousDuration = duration;
    }
    return total;
}

// A set flag decides alone. Without it, types 23, 24 and 26 still count as multi-event when at
// least two events are present; for other types the event count is not looked at.
int CVek21Protocol::IsMultiEventDownload() const
{
    const int type = m_attributes.GetLoggerType();
    const int multi = m_attributes.GetSingleRunFlag();
    if (multi || (type != 23 && type != 24 && type != 26))
        return multi;
    return m_attributes.GetEventCount() >= 2 ? 1 : 0;
}

int CVek21Protocol::GetTerminationReason(int index) const
{
    // For a multi-event download the caller's index is replaced by the last recorded run, as its
    // reason tells how the whole download ended. With no recorded runs this gives -1, which the
    // clamp below turns into 0.
    if (IsMultiEventDownload())
        index = m_attributes.GetRecordedRunCount() - 1;
    index = std::clamp(index, 0, kEventHeaders - 1);
    return static_cast<int>(m_eventHeaders[index].m_terminationReason);
}

// ---- the run header dump

CString CVek21Protocol::FormatTriggerFlags(unsigned flags)
{
    std::string text;
    // Bit 0x0100 does not count as a trigger, so flags of 0x0100 alone still read as no trigger.
    if ((flags & ~0x0100u) == 0)
        text = "No Trigger";
    else if (flags & 0x0001)
        text = "Start Button";
    else if (flags & 0x0004)
        text = "External Event";
    if (flags & 0x0040)
        text += "Date Time Trigger ";
    // Bit 0x8000 gives the direction and has a meaning only together with 0x0080.
    if (flags & 0x0080)
        text += (flags & 0x8000) ? "Rising Temperature " : "Falling Temperature ";
    if (flags & 0x0020)
        text += "Duration ";
    return CString(text.c_str());
}

CString CVek21Protocol::FormatTriggerTime(const SVek21EventHeader& header)
{
    const COleDateTime date = EventTriggerDate(header);
    CString text = date.Format("%A, %B %d (%Y) - %H-%M-%S.");
    char duration[16];
    // The two bytes of the delay are printed in decimal one after the other: 0x0A1E gives "1030".
    std::snprintf(duration, sizeof duration, "%d%d", header.m_triggerDelay >> 8 & 0xFF, header.m_triggerDelay & 0xFF);
    return CString((std::string(text.GetString()) + duration).c_str());
}

// Prints the raw periods from the header as eight rows of eight. The 15 spaces after each line
// break match the width of "ProbePeriods = " in the trace, so the rows line up.
CString CVek21Protocol::FormatProbePeriods(const SVek21EventHeader& header)
{
    std::string text;
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 8; ++column) {
            char value[16];
            std::snprintf(value, sizeof value, "%4ld,", static_cast<long>(header.m_probePeriods[row * 8 + column]));
            text += value;
        }
        text += "\n" + std::string(15, ' ');
    }
    return CString(text.c_str());
}

void CVek21Protocol::TraceEventHeaders() const
{
    // Indexed directly by the termination reason, so the order must follow the codes; entries 2, 3
    // and 4 are the ones GetRunConditions tests. Each text brings its own line break.
    static const char* const reasons[] = {"Stop Button\n",  "Next Event Triggered\n", "Flat Battery\n",
                                          "Over Temperature\n", "Out Of Memory\n", "Comms In\n",
                                          "Turned Off\n",   "Recovered\n",          "Fatal Error\n",
                                          "TI Unplugged\n", "End Trigger\n"};
    DebugTrace("**** OUTPUTING EVENT HEADERS ****\n");
    for (int i = 0; i <= kEventHeaders; ++i) {
        const SVek21EventHeader& h = i < kEventHeaders ? m_eventHeaders[i] : m_summaryEventHeader;
        DebugTrace("-- EVENT %d --\n", i + 1);
        if (h.m_status == SVek21EventHeader::kStatusEmpty) {
            DebugTrace("Event is not set\n");
        } else {
            DebugTrace("TriggerType = %s, TriggerLevel = %d, TriggerChannel = %d\n",
                       FormatTriggerFlags(h.m_triggerFlags).GetString(), static_cast<int>(h.m_triggerLevel),
                       static_cast<int>(h.m_triggerChannel));
            DebugTrace("TriggerTime = %s\n", FormatTriggerTime(h).GetString());
            DebugTrace("ProbePeriods = %s\n", FormatProbePeriods(h).GetString());
            DebugTrace("Number of Readings - Pre Trigger = %ld, Data = %ld\n", static_cast<long>(h.m_preTriggerReadings),
                       static_cast<long>(h.m_dataReadings));
            const std::uint32_t reason = h.m_terminationReason;
            // Codes 127 and 255 lie outside the table and have their own texts; other codes above
            // 10 print no text.
            const char* text = reason <= 10 ? reasons[reason] : reason == 127 ? "Turned Off in Trigger Search\n"
                                                              : reason == 255 ? "Not Set\n"
                                                                              : "";
            DebugTrace("Termination Reason = %s", text);
        }
        DebugTrace("\n");
    }
    DebugTrace("\n");
}

// ---- profiles

int CVek21Protocol::GetDefaultProbeProfile(CProbeProfile* target, int defaults)
{
    if (target == nullptr)
        return 0;
    target->RemoveAllProbes();
    const auto add = [target](int count, int probeType, int measurement) {
        for (int i = 0; i < count; ++i) {
            CProbe probe;
            probe.SetVariant(3);
            probe.SetProbeType(probeType);
            probe.SetMeasurementType(measurement);
            target->AddProbe(probe);
        }
    };
    // The default set depends on the logger type alone and no run header is used. This branch also
    // changes the attributes: it stores the probe count and, for type 16, the firmware major
    // number.
    if (defaults) {
        const int type = m_attributes.GetLoggerType();
        switch (type) {
        case 10: add(8, 0, 0); add(2, 0, 3); break;
        case 15: add(10, 0, 0); break;
        case 16:
        case 25:
            add(12, 0, 0);
            if (type == 16)
                m_attributes.SetFirmwareMajor(3);
            break;
        case 17: case 21: case 18: case 24: add(6, 0, 0); break;
        case 19: add(8, 0, 0); break;
        case 20: add(4, 0, 0); break;
        case 22: add(10, 3, 0); add(2, 4, 0); break;
        case 23: case 26: add(18, 3, 0); add(2, 5, 0); break;
        default: add(6, 0, 0); break;
        }
        m_attributes.SetProbeCount(target->GetProbeCount());
        target->SetProfileFlag(m_channelOption);
        return 1;
    }
    const SVek21LoggerDetails& d = m_loggerDetails;
    const int headers = CountSetHeaders(m_eventHeaders);
    int module = 0;
    int inModule = 0;
    const int modules = std::min<int>(static_cast<int>(d.m_moduleCount), 4);
    // The limit of 64 keeps the channel inside the period array of a header.
    for (int channel = 0; channel < m_attributes.GetProbeCount() && channel < 64; ++channel) {
        // Channels are dealt out to the modules in order: modules of 2 and 3 channels take
        // channels 0 to 1 and 2 to 4. The loop, rather than a single test, steps over modules
        // without channels.
        while (module < modules && inModule >= d.m_modules[module].channels) {
            ++module;
            inModule = 0;
        }
        CProbe probe;
        probe.SetVariant(3);
        if (module < modules) {
            const int code = d.m_modules[module].type;
            probe.SetMeasurementType(MeasurementTypeOfSensor(code));
            probe.SetProbeType(ProbeTypeOfChannelType(code));
            ++inModule;
        } else {
            // Channels beyond the last module get a fixed measurement and probe type, so the probe
            // count still matches the attributes.
            probe.SetMeasurementType(8);
            probe.SetProbeType(18);
        }
        // Bit k is set when run header k samples this channel: headers 0 and 2 give 1 + 4 = 5.
        unsigned mask = 0;
        for (int k = 0; k < headers; ++k)
            if (m_eventHeaders[k].m_probePeriods[channel] != 0)
                mask |= 1u << k;
        probe.SetIntervalMask(mask);
        target->AddProbe(probe);
    }
    // Type 19 gets one probe even when it reports none; GetDefaultSampleProfile adds an interval
    // for the same case.
    if (target->GetProbeCount() == 0 && m_attributes.GetLoggerType() == 19)
        add(1, 0, 0);
    target->SetProfileFlag(m_channelOption);
    return target->GetProbeCount() > 0 ? 1 : 0;
}

// The attributes are brought up to date first because the profile is built from them; if that
// fails the target is left untouched.
int CVek21Protocol::GetProbeProfile(CProbeProfile* target)
{
    return UpdateLoggerAttributes(-1) ? GetDefaultProbeProfile(target, 0) : 0;
}

int CVek21Protocol::GetRunProbeProfile(CProbeProfile* target, CVekfile*)
{
    return UpdateLoggerAttributes(GetRequestedRun()) ? GetDefaultProbeProfile(target, 0) : 0;
}

int CVek21Protocol::GetDefaultSampleProfile(CSampleProfile* target, int addDefault)
{
    if (target == nullptr)
        return 0;
    // Takes exactly two characters, so the field needs no terminator. An unknown mode becomes 0.
    const std::string mode(m_loggerDetails.m_commsMode, 2);
    target->SetSamplingMode(mode == "ST" ? 1 : mode == "RT" ? 2 : mode == "BT" ? 3 : 0);
    target->SetReadBackFlag(1);
    target->RemoveAll();
    target->m_nGroupSetting = 1;
    const int headers = CountSetHeaders(m_eventHeaders);
    // One interval list per set header. Unsampled channels are skipped, so a position in the list
    // is not a channel number.
    for (int k = 0; k < headers; ++k) {
        CProbeSampleIntervals list;
        for (int c = 0; c < m_attributes.GetProbeCount() && c < 64; ++c) {
            const std::uint16_t period = m_eventHeaders[k].m_probePeriods[c];
            if (period == 0)
                continue;
            const long long ms = Vek21PeriodMilliseconds(period);
            list.AddInterval(CSampleInterval(CMilliseconds(ms), 0, CMilliseconds()));
        }
        if (m_attributes.GetLoggerType() == 19 && m_attributes.GetProbeCount() == 0)
            list.AddInterval(CSampleInterval(CMilliseconds(5000), 0, CMilliseconds()));
        target->AddProbeSampleIntervals(list);
    }
    // Only a caller that asks for it gets the fallback of one list with 3 seconds;
    // GetSampleProfile passes 0 and may return an empty profile.
    if (addDefault && target->GetCount() == 0) {
        CProbeSampleIntervals list;
        list.AddInterval(CSampleInterval(CMilliseconds(3000), 0, CMilliseconds()));
        target->AddProbeSampleIntervals(list);
    }
    target->SetConfigurationCode(m_channelOption);
    return 1;
}

int CVek21Protocol::GetSampleProfile(CSampleProfile* target, int)
{
    return UpdateLoggerAttributes(-1) ? GetDefaultSampleProfile(target, 0) : 0;
}

// Adds the extra channels behind the probes of profiles that are already filled, so it must run
// after they are built. Either profile may be null and is then left out.
int CVek21Protocol::SetDownloadProfiles(CSampleProfile* sample, CProbeProfile* probes)
{
    const auto append = [sample, probes](int measurement, int probeType) {
        if (probes != nullptr) {
            CProbe probe;
            probe.SetMeasurementType(measurement);
            probe.SetProbeType(probeType);
            probe.SetVariant(0);
            probe.SetIntervalMask(1);
            probes->AddProbe(probe);
        }
        // The extra channels are sampled with the last probe the run
        // records (the decoding gives them its period): its interval, after
        // the probes' (a channel the run left off has none).
        if (sample != nullptr) {
            CProbeSampleIntervals* list = sample->GetProbeSampleIntervals(0);
            const CSampleInterval* last = nullptr;
            for (int i = 0; list != nullptr && i < list->GetIntervalCount(); ++i)
                if (list->GetInterval(i)->GetInterval().GetMilliseconds() > 0)
                    last = list->GetInterval(i);
            if (last != nullptr) {
                // Copied first because last points into the list that is about to grow.
                const CSampleInterval copy(*last);
                list->AddInterval(copy);
            }
        }
    };
    // The internal temperature comes before the battery, and voltage wins over percent, so at most
    // two channels are added.
    const int extras = GetExtrasCode();
    if (extras & kExtraInternal)
        append(0, 7);
    if (extras & kExtraVoltage)
        append(5, 17);
    else if (extras & kExtraPercent)
        append(MeasurementTypeOfSensor(kPercentChannelKind), ProbeTypeOfChannelType(kPercentChannelKind));
    return 1;
}

namespace {

// Translates the trigger flags of a header into one trigger. The tests run in order and a later
// one replaces the type set by an earlier one, so their order decides which trigger wins when
// several bits are set.
CTriggerQuantity QuantityOfHeader(const SVek21EventHeader& h)
{
    CTriggerQuantity q;
    const std::uint16_t flags = h.m_triggerFlags;
    int type = 0;
    int combination = 0;
    if ((flags & ~0x0100u) == 0) {
        type = 0;
    } else if (flags & 0x0001) {
        type = 4;
    } else if (flags & 0x0004) {
        type = 5;
        q.SetTriggerChannel(h.m_triggerChannel);
    }
    if (flags & 0x0040) {
        type = 3;
        combination |= 0x08;
    }
    if (flags & 0x0080) {
        const bool rising = (flags & 0x8000) != 0;
        type = rising ? 1 : 2;
        combination |= rising ? 0x02 : 0x04;
        // The level is stored in tenths with an offset of 2000, so negative temperatures fit an
        // unsigned field: 2250 gives 25.0 and 1900 gives -10.0.
        q.SetTriggerLevel((static_cast<int>(h.m_triggerLevel) - 2000) / 10.0);
        q.SetTriggerChannel(h.m_triggerChannel);
    }
    if (flags & 0x0020) {
        type = 6;
        combination |= 0x40;
        // The delay is in minutes and the duration in milliseconds: 5 becomes 300000.
        q.m_dDuration = static_cast<double>(h.m_triggerDelay) * 60000.0;
    }
    // A temperature trigger joined with a date or a duration becomes the combined type 7. Flags of
    // 0x80C0 give the mask 0x08 + 0x02 = 0x0A. A date with a duration but no temperature stays
    // type 6 and stores no mask.
    if ((flags & 0x0080) && (flags & (0x0040 | 0x0020))) {
        type = 7;
        q.m_nCombinationMask = combination;
    }
    q.SetTriggerType(type);
    q.SetTriggerTime(EventTriggerDate(h));
    return q;
}

}  // namespace

int CVek21Protocol::GetDefaultTriggerProfile(CTriggerProfile* target, int defaults)
{
    if (target == nullptr)
        return 0;
    target->RemoveAll();
    CTriggerDefinitions definitions;
    // The default is a single trigger of type 4, the type QuantityOfHeader gives for the start
    // button bit.
    if (defaults) {
        CTriggerQuantity start;
        start.SetTriggerType(4);
        definitions.AddTriggerQuantity(start);
        target->AddTriggerDefinitions(definitions);
        return 1;
    }
    const int headers = CountSetHeaders(m_eventHeaders);
    for (int k = 0; k < headers; ++k)
        definitions.AddTriggerQuantity(QuantityOfHeader(m_eventHeaders[k]));
    // The summary header describes the end trigger of the whole set, not another run, so it is
    // marked as defined and kept apart from the start triggers.
    if (m_summaryEventHeader.m_status != SVek21EventHeader::kStatusEmpty) {
        CTriggerQuantity end = QuantityOfHeader(m_summaryEventHeader);
        end.SetDefinedFlag(1);
        *definitions.GetEndTrigger() = end;
    }
    // With neither a set header nor a summary the target stays empty, and the call still succeeds.
    if (headers > 0 || m_summaryEventHeader.m_status != SVek21EventHeader::kStatusEmpty)
        target->AddTriggerDefinitions(definitions);
    return 1;
}

int CVek21Protocol::GetTriggerProfile(CTriggerProfile* target)
{
    return UpdateLoggerAttributes(-1) ? GetDefaultTriggerProfile(target, 0) : 0;
}

// Programming a 21-series logger: the run headers prepared from the reset
// parameters, the erase, the header writes and the run mode ("DoReset"), and
// the clock and start commands ("EndReset").
#include "kalvix/comms/vek21/vek21_protocol.h"

#include "kalvix/comms/vek21/vek21_wire.h"
#include "kalvix/foundation/debug_trace.h"
#include "kalvix/logger/probe_profile.h"
#include "kalvix/logger/sample_profile.h"
#include "kalvix/logger/trigger_profile.h"

#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

constexpr int kHeaderWriteLength = 147;

// Low byte first, the order Vek21Read32 takes a reply apart in: 2000 (0x07D0) goes out as D0 07.
void AppendWord(std::string& text, std::uint16_t value)
{
    text += static_cast<char>(value & 0xFF);
    text += static_cast<char>(value >> 8);
}

// One trigger condition into a header to write.
void FillHeader(const CTriggerQuantity& q, SVek21EventHeader* h)
{
    // The status is not sent to the logger; it only tells DoReset which headers to write.
    h->m_status = SVek21EventHeader::kStatusToWrite;
    const int type = q.GetTriggerType();
    // The combination mask counts for type 7 alone, so a mask left in a condition of another type
    // has no effect.
    const int mask = type == 7 ? q.m_nCombinationMask : 0;
    if (type == 0)
        h->m_triggerFlags = 0;
    else if (type == 4)
        h->m_triggerFlags = 0x0001;
    else if (type == 5) {
        h->m_triggerFlags = 0x0004;
        h->m_triggerChannel = static_cast<std::uint8_t>(q.GetTriggerChannel() & 0xFF);
    }
    const auto level = [h, &q] {
        h->m_triggerLevel = Vek21TemperatureToRaw(q.GetTriggerLevel());
        h->m_triggerChannel = static_cast<std::uint8_t>(q.GetTriggerChannel() & 0xFF);
    };
    // From here on flags are added with OR, so types 1, 2, 3, 6 and 7 rely on ClearHeadersToWrite
    // having zeroed them; a default header would keep its bit 0x0001. Type 7 with mask 0x4A passes
    // through the time, level and duration blocks and ends with 0x0040 | 0x8080 | 0x0020 = 0x80E0.
    if (type == 3 || (mask & 0x08)) {
        h->m_triggerFlags |= 0x0040;
        const COleDateTime time = q.GetTriggerTime();
        if (time.GetStatus() == COleDateTime::valid) {
            h->m_triggerTime[0] = static_cast<std::uint8_t>(time.GetSecond());
            h->m_triggerTime[1] = static_cast<std::uint8_t>(time.GetMinute());
            h->m_triggerTime[2] = static_cast<std::uint8_t>(time.GetHour());
            h->m_triggerTime[3] = static_cast<std::uint8_t>(time.GetDay());
            h->m_triggerTime[4] = static_cast<std::uint8_t>(time.GetMonth());
            h->m_triggerTime[5] = static_cast<std::uint8_t>(time.GetYear() - 2000);
        } else {
            // An invalid time has no usable fields, so fixed bytes take the place of the date.
            for (int i = 0; i < 5; ++i)
                h->m_triggerTime[i] = 255;
            h->m_triggerTime[5] = 0x2F;
        }
        // This must stay ahead of the duration block: a combination of time and duration (mask
        // 0x48) clears the delay here and gets its minutes below.
        h->m_triggerDelay = 0;
    }
    // Types 1 and 2 share bit 0x0080 and the level and channel fields; bit 0x8000 tells them
    // apart.
    if (type == 1 || (mask & 0x02)) {
        h->m_triggerFlags |= 0x8080;
        level();
    }
    if (type == 2 || (mask & 0x04)) {
        h->m_triggerFlags |= 0x0080;
        level();
    }
    if (type == 6 || (mask & 0x40)) {
        h->m_triggerFlags |= 0x0020;
        // Whole minutes, the rest cut off: a duration of 150000 ms gives 2.
        h->m_triggerDelay = static_cast<std::uint16_t>(static_cast<long long>(q.m_dDuration) / 60000);
    }
    if (q.m_nReserved != 0)
        h->m_triggerFlags |= 0x0100;
    else
        h->m_triggerFlags &= static_cast<std::uint16_t>(~0x0100);
}

}  // namespace

// An index outside the event headers, a negative one included, gives the summary header.
const SVek21EventHeader& CVek21Protocol::GetEventHeaderToWrite(int index) const
{
    return index >= 0 && index < kEventHeaders ? m_eventHeadersToWrite[index] : m_summaryHeaderToWrite;
}

void CVek21Protocol::ClearHeadersToWrite()
{
    // The status keeps its default, empty, so DoReset writes no header until FillHeader has marked
    // one. The flags, level and termination reason have defaults other than zero and are cleared
    // by hand.
    SVek21EventHeader cleared;
    cleared.m_triggerFlags = 0;
    cleared.m_triggerLevel = 0;
    cleared.m_terminationReason = 0;
    for (SVek21EventHeader& header : m_eventHeadersToWrite)
        header = cleared;
    m_summaryHeaderToWrite = cleared;
}

// Returns 1 only if at least one period was stored. Run this before SetProbeProfile, since it
// overwrites the zeros that one puts in for switched-off channels.
int CVek21Protocol::SetSampleProfile(const CSampleProfile& profile)
{
    if (profile.m_nGroupSetting != 1)
        return 0;
    int written = 0;
    for (int n = 0; n < profile.GetCount() && n < kEventHeaders; ++n) {
        const CProbeSampleIntervals* group = profile.GetProbeSampleIntervals(n);
        for (int c = 0; group != nullptr && c < group->GetIntervalCount() && c < SVek21EventHeader::kChannels; ++c) {
            const long long ms = group->GetInterval(c)->GetInterval().GetMilliseconds();
            // 50 ms needs its own code because 50 / 100 is 0, which means off. Other intervals are
            // cut to units of 100 ms: 1000 ms gives 10.
            m_eventHeadersToWrite[n].m_probePeriods[c] = ms == 50 ? 0xFFFE : static_cast<std::uint16_t>(ms / 100);
            written = 1;
        }
    }
    return written;
}

// Only switches channels off, by a zero period in each run whose mask bit is clear; it never sets
// a period.
int CVek21Protocol::SetProbeProfile(const CProbeProfile& profile)
{
    for (int p = 0; p < profile.GetProbeCount() && p < SVek21EventHeader::kChannels; ++p) {
        const CProbe* probe = profile.GetProbe(p);
        for (int n = 0; n < kEventHeaders; ++n)
            if (!probe->IsIntervalMaskBitSet(n))
                m_eventHeadersToWrite[n].m_probePeriods[p] = 0;
    }
    return 1;
}

// Takes the first set of definitions only. An empty profile returns 0 and leaves the headers as
// they were.
int CVek21Protocol::SetTriggerProfile(const CTriggerProfile& profile)
{
    if (profile.GetCount() == 0)
        return 0;
    const CTriggerDefinitions* definitions = profile.GetTriggerDefinitions(0);
    for (int n = 0; n < definitions->GetCount() && n < kEventHeaders; ++n)
        FillHeader(*definitions->GetTriggerQuantity(n), &m_eventHeadersToWrite[n]);
    const CTriggerQuantity& end = *const_cast<CTriggerDefinitions*>(definitions)->GetEndTrigger();
    if (end.GetDefinedFlag())
        FillHeader(end, &m_summaryHeaderToWrite);
    else
        m_summaryHeaderToWrite.m_status = SVek21EventHeader::kStatusEmpty;
    return 1;
}

// The length is fixed: 1 index character, 5 zeros, 2 + 2 bytes of flags and delay, 6 of time, 2 of
// level, 1 of channel and 64 x 2 of periods make 147. The data can hold zero bytes, so its length
// must come from the string and not from a terminator.
std::string CVek21Protocol::BuildHeaderWrite(int index, const SVek21EventHeader& h)
{
    std::string data(1, HeaderIndexCharacter(index));
    data += "00000";
    AppendWord(data, h.m_triggerFlags);
    AppendWord(data, h.m_triggerDelay);
    for (const std::uint8_t byte : h.m_triggerTime)
        data += static_cast<char>(byte);
    AppendWord(data, h.m_triggerLevel);
    data += static_cast<char>(h.m_triggerChannel);
    for (const std::uint16_t period : h.m_probePeriods)
        AppendWord(data, period);
    return data;
}

std::string CVek21Protocol::GetRunModeCode() const
{
    if (m_attributes.GetLoggerType() == 15 || m_attributes.GetSingleRunFlag())
        return "ME";
    return "MR";
}

// Copies three bytes without a terminator, so the buffer needs room for three and is not a C
// string afterwards. On failure it is left untouched.
int CVek21Protocol::GetLoggerMode(char* buffer)
{
    if (buffer == nullptr)
        return 0;
    CVek21Response response;
    if (!ExchangeSimple("MODE", 'R', "", &response) || response.GetDataLength() < 3)
        return 0;
    std::memcpy(buffer, response.GetData(), 3);
    return 1;
}

int CVek21Protocol::RunEventTest(int test)
{
    // The remainder keeps the argument to one digit: 12 is sent as '2'.
    return ExchangeSimple("ETST", 'A', std::string(1, static_cast<char>('0' + test % 10)), nullptr);
}

int CVek21Protocol::StartLogging()
{
    return ExchangeSimple("EVCL", 'A', "", nullptr);
}

// The steps run in order of erase, headers, mode, and the first failure returns 0 with the later
// ones unsent. Both parameters are ignored.
int CVek21Protocol::DoReset(CString*, int)
{
    CVek21Response response;
    int error = kVek21NotSent;
    if (!ExchangeSimple("EVCL", 'A', "", &response, &error)) {
        DebugTrace("CVek21Protcol::DoReset() - Erase command failed - error code %ld\n", static_cast<long>(error));
        if (!response.IsValid())
            DebugTrace("    ---> Response is Invalid\n");
        else if (response.GetStatus() != 'A')
            DebugTrace("    ---> Response is not an ACK\n");
        return 0;
    }
    // The first header decides for all: if it is not marked, no header is written, the summary
    // included, and only the mode follows.
    if (m_eventHeadersToWrite[0].m_status == SVek21EventHeader::kStatusToWrite) {
        const int type = m_attributes.GetLoggerType();
        // Eleven slots are the ten event headers plus the summary header at index 10.
        const int slots = type == 19 ? 1 : (type == 23 || type == 25 || type == 26) ? 11 : 10;
        for (int i = 0; i < slots; ++i) {
            const SVek21EventHeader& header = i < kEventHeaders ? m_eventHeadersToWrite[i] : m_summaryHeaderToWrite;
            if (header.m_status != SVek21EventHeader::kStatusToWrite) {
                if (i < kEventHeaders && slots == 11) {
                    // The loop's own increment then moves to the summary. With three runs marked,
                    // i goes from 3 to 9 and on to 10; if the summary is unmarked too, the test
                    // above fails and the loop ends.
                    i = kEventHeaders - 1;  // on to the summary header
                    continue;
                }
                break;
            }
            if (!ExchangeSimple("EVDA", 'W', BuildHeaderWrite(i, header), &response, &error)) {
                DebugTrace("CVek21Protcol::DoReset() - Failed to set event header %ld - Response is not VEK21_RESP_ACK "
                           "(%ld)\n",
                           static_cast<long>(i), static_cast<long>(response.GetStatus()));
                return 0;
            }
        }
    }
    std::string mode = GetRunModeCode();
    // The small margin keeps a version of 4.01 with a rounding error from counting as later. Later
    // versions take two digits, as in "ME10", and the others only the mains rejection digit, as in
    // "ME1".
    if (m_protocolVersion > 4.01 + 1e-9) {
        mode += m_attributes.GetMainsRejection() ? '1' : '0';
        mode += m_attributes.GetPreTriggerLogging() ? '1' : '0';
    } else {
        mode += m_attributes.GetMainsRejection() ? '1' : '0';
    }
    return ExchangeSimple("MODE", 'W', mode, nullptr);
}

int CVek21Protocol::EndReset(int startMode, int confirm)
{
    const char* modes[] = {"NT", "ST", "RT", "BT"};
    // A start mode outside 1 to 3 falls back to "NT".
    const std::string start = modes[startMode >= 1 && startMode <= 3 ? startMode : 0];
    CacheLoggerDetails();
    // The prepared headers become the known ones without being read back from the logger. This
    // happens before the clock and start commands, so it holds even if those fail.
    for (int i = 0; i < kEventHeaders; ++i)
        m_eventHeaders[i] = m_eventHeadersToWrite[i];
    m_summaryEventHeader = m_summaryHeaderToWrite;
    m_bEventHeadersValid = 1;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char clock[32];
    // tm counts years from 1900 and months from 0, hence the additions. The result is 14 digits,
    // such as 20300305140709, and exactly those are sent.
    std::snprintf(clock, sizeof clock, "%04d%02d%02d%02d%02d%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    int result = 0;
    // The start command goes out only once the clock has been accepted; otherwise the result stays
    // 0.
    if (ExchangeSimple("CLOC", 'W', std::string(clock, 14), nullptr)) {
        const int major = m_loggerDetails.m_protocolMajor;
        const int minor = m_loggerDetails.m_protocolMinor;
        std::string command = start;
        // Protocol 4.4 and later take the confirm letter, as in "RTY"; 4.3 gets "RT" alone.
        if (major > 4 || (major == 4 && minor > 3))
            command += confirm ? 'Y' : 'N';
        result = ExchangeSimple("STRT", 'W', command, nullptr);
    }
    m_bResetCompleted = result;
    return result;
}

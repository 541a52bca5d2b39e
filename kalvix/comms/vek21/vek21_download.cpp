// The 21-series download: the download start and the choice of run (event),
// block requests, decoding of the values into samples, the logger-driven
// fast download, packet stamping and progress.
#include "kalvix/comms/vek21/vek21_protocol.h"

#include "kalvix/comms/layer/comms_layer.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/protocol/protocol_supervisor.h"
#include "kalvix/comms/telemetry/telemetry_status.h"
#include "kalvix/comms/vek21/vek21_wire.h"
#include "kalvix/foundation/debug_trace.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/logger/logger_capabilities.h"
#include "kalvix/logger/logger_types.h"
#include "platform/win/clock.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <numeric>

namespace {

// The text buffer holds 16 bytes, so digits must not exceed 16; the callers here ask for 2, 5 or
// 8. The string is cut at exactly that many characters and not at a zero byte, which keeps the
// fixed-width fields of the requests aligned.
std::string DecimalField(long value, int digits)
{
    unsigned char text[16] = {};
    Vek21WriteDecimal(value, text, digits);
    return std::string(reinterpret_cast<char*>(text), static_cast<size_t>(digits));
}

}  // namespace

// ---- status codes of a run's end

int CVek21Protocol::StatusCodeOfTermination(int reason)
{
    // A reason without an entry of its own gets 21. The codes are not in the order of the reasons,
    // so a new reason needs its own case and no arithmetic.
    switch (reason) {
    case 0: return 0;
    case 1: return 16;
    case 2: return 1;
    case 3: return 2;
    case 4: return 7;
    case 5: return 3;
    case 6: return 12;
    case 7: return 13;
    case 8: return 14;
    case 9: return 10;
    case 10: return 18;
    case 127: return 11;
    case 255: return 15;
    default: return 21;
    }
}

// ---- small operations of the preparation

int CVek21Protocol::BeginSession()
{
    // Returns 1 only when the logger answers the STAT query. The header list is cleared before the
    // transport is looked up, so it is emptied even when there is no transport and the result is
    // 0.
    ClearHeadersToWrite();
    CLowLevelComms* transport = FirstTransport();
    if (transport == nullptr)
        return 0;
    // 0x11 is XON, which lets a peer halted by software flow control send again. It goes out after
    // the purge and ahead of the query; a second one follows a failed query.
    const char xon = 0x11;
    transport->Purge(0);
    transport->SendPacket(&xon, 1);
    if (ExchangeSimple("STAT", 'R', "", nullptr))
        return 1;
    transport->SendPacket(&xon, 1);
    return 0;
}

// Reads in steps of rising cost and stops at the first failure. A result of 1 does not prove that
// state was filled: it is also returned when only the attributes were wanted, when state is null,
// or when the user cancelled before the last read.
int CVek21Protocol::GetLoggerInformation(CLoggerCapabilities* capabilities, CVolatile* state, int withCapabilities)
{
    if (capabilities == nullptr)
        return 0;
    if (!GetLoggerAttributes(capabilities->GetAttributes()))
        return 0;
    if (!withCapabilities)
        return 1;
    if (!GetCommunicationCapabilities(capabilities->GetCommunicationCapabilities()))
        return 0;
    // With the capabilities the logger's present state (battery, charger)
    // is read too, unless the user cancelled meanwhile.
    if (state == nullptr || !PumpMessages())
        return 1;
    return GetVolatile(state);
}

int CVek21Protocol::RunLoggerTest(int test)
{
    // The test number follows the fixed prefix as two digits, so test 5 is sent as "020105".
    return ExchangeSimple("TEST", 'A', "0201" + DecimalField(test, 2), nullptr);
}

int CVek21Protocol::DeleteRuns()
{
    return ExchangeSimple("RUNS", 'A', "D", nullptr);
}

// ---- download start

void CVek21Protocol::ReportLoggerCondition()
{
    // Needs m_eventIndex and the logger details to be current, because the termination reason is
    // looked up for that event; StartDownload therefore calls this after the attributes have been
    // read.
    CCommsLayer* layer = m_pSupervisor != nullptr ? m_pSupervisor->GetCommsLayer() : nullptr;
    if (layer == nullptr)
        return;
    CLoggerStatusMonitor* monitor = layer->GetStatusMonitor();
    monitor->ReportLoggerStatusFlags(static_cast<std::uint16_t>(m_loggerDetails.m_statusWord));
    monitor->ReportLoggerLastError(static_cast<std::uint16_t>(m_loggerLastError));
    const SRunConditions conditions = GetRunConditions();
    ReportDownloadTemperatures(monitor, conditions.overTemperature);
    // One status code is reported, the first that applies: a flat battery hides full memory, and
    // both hide the termination reason of the run.
    if (conditions.flatBattery)
        monitor->ReportStatusCode(1, nullptr);
    else if (conditions.outOfMemory)
        monitor->ReportStatusCode(7, nullptr);
    else
        monitor->ReportStatusCode(StatusCodeOfTermination(GetTerminationReason(m_eventIndex)), nullptr);
    ReportDownloadStatistics(monitor);
}

int CVek21Protocol::EventReadings(int index)
{
    return GetEventValueCount(index) + static_cast<int>(m_eventHeaders[index].m_dataReadings);
}

// Fills the figures that GetDownloadProgress divides by. m_bAllEvents must be set before the call,
// since it decides whether the values of each recorded event or those of the selected one are
// added up.
void CVek21Protocol::CountDownloadTotals()
{
    m_eventsToDownload = 0;
    m_valuesExpected = 0;
    const int type = static_cast<int>(m_loggerDetails.m_loggerType);
    const int extras = ExtraChannelCount(GetExtrasCode());
    // The first empty header ends the list; recorded events behind it are not counted.
    for (int i = 0; i < kEventHeaders && m_eventHeaders[i].m_status != SVek21EventHeader::kStatusEmpty; ++i) {
        if (m_eventHeaders[i].m_status != SVek21EventHeader::kStatusRecorded)
            continue;
        // When all events are asked for, a logger type without multiple triggers still contributes
        // event 0 alone.
        if (m_bAllEvents && i > 0 && !IsMultiTriggerLoggerType(type))
            continue;
        ++m_eventsToDownload;
        if (!m_bAllEvents && i != m_eventIndex)
            continue;
        const long readings = EventReadings(i);
        m_valuesExpected += readings;
        // The extra channels add their share of the probes' readings; a run
        // without active probes adds nothing.
        const int active = CountActiveChannels(i);
        // Readings divided by active channels gives the number of sampling instants, and each
        // extra channel has one value per instant. With 300 readings on 3 channels and 2 extras, 2
        // * (300 / 3) = 200 is added, 500 in all. The test also prevents a division by zero.
        if (active > 0)
            m_valuesExpected += extras * (readings / active);
    }
}

// Resets the state of the download, reads the attributes and run headers, reports the logger's
// condition and sets up the totals. It returns 1 only if the chosen run is usable and nobody
// cancelled. No block is requested here: m_bRestart tells GetPacketData or FastDownloadEvent to
// select the event on first use.
int CVek21Protocol::StartDownload(CLoggerCapabilities* capabilities, CVekfile*)
{
    m_bRestart = 1;
    m_bEndOfData = 0;
    m_bDownloadIncomplete = 0;
    // A negative requested run means no particular run and falls back to event 0.
    m_eventIndex = GetRequestedRun() < 0 ? 0 : GetRequestedRun();
    m_eventsToDownload = 0;
    m_valuesExpected = 0;
    m_valuesDelivered = 0;
    // -1 marks that no event has been selected yet; SelectDownloadEvent uses it to leave out the
    // start report for the first one.
    m_lastReportedEvent = -1;
    m_carried.clear();
    m_decodedSamples.clear();
    m_blocks.clear();
    // Telemetry has no stored runs, so modes 1 to 3 leave before any run header is read.
    if (m_telemetryMode >= 1 && m_telemetryMode <= 3)
        return StartTelemetry();
    for (CLowLevelComms* transport : m_transports)
        if (transport != nullptr)
            transport->Purge(0);
    if (!UpdateLoggerAttributes(m_eventIndex))
        return 0;
    const auto setError = [this](int code) {
        m_errorCode.SetCode(code);
        if (m_pSupervisor != nullptr)
            m_pSupervisor->ReportError(m_errorCode.GetCode());
    };
    // Run headers that did not come in are no empty run: the logger fell
    // silent, and is reported so rather than as one that never triggered.
    if (!m_bEventHeadersValid) {
        // The read error is raised only if the user did not cancel, so a cancelled header read is
        // not reported as a silent logger.
        if (PumpMessages())
            setError(kBlockReadFailed);
        return 0;
    }
    m_bAllEvents = IsMultiEventDownload();
    // The cancellation is remembered and not acted on at once, so the condition, the clock reading
    // and the capabilities are still delivered before the method returns 0.
    const int cancelled = PumpMessages() ? 0 : 1;
    ReportLoggerCondition();
    DebugTrace("IN StartDownload time = %s\n",
               FormatLocalTime(std::time(nullptr), "%A, %B %d - %H-%M-%S: ").GetString());
    // A download of all events is judged by event 0 alone. The clamp keeps the header lookup
    // inside the array for a requested run beyond the last header.
    const int judged = m_bAllEvents ? 0 : std::clamp(m_eventIndex, 0, kEventHeaders - 1);
    const SVek21EventHeader& header = m_eventHeaders[judged];
    int unusable = 0;
    if (header.m_status == SVek21EventHeader::kStatusRecorded) {
        // A run needs at least two readings in all. With 10 before the trigger and none after it,
        // code 1000 is reported but the run stays usable and the download goes on; with a single
        // reading, code 14 is set and the start fails.
        if (header.m_preTriggerReadings + header.m_dataReadings > 1) {
            if (header.m_dataReadings == 0 && header.m_preTriggerReadings > 0)
                setError(1000);
        } else {
            setError(14);
            unusable = 1;
        }
    } else {
        setError(header.m_dataReadings <= 1 ? 15 : 14);
        unusable = 1;
    }
    RaiseBaudRate();
    // An index of -1 asks for the duration over all events instead of that of one run.
    m_attributes.SetClockReading(CMilliseconds(GetRunDuration(m_bAllEvents ? -1 : m_eventIndex)));
    if (capabilities != nullptr) {
        capabilities->SetAttributes(m_attributes);
        CProbeProfile probes;
        if (GetDefaultProbeProfile(&probes, 0))
            capabilities->SetProbeProfile(probes);
    }
    CountDownloadTotals();
    return !unusable && !cancelled && PumpMessages() ? 1 : 0;
}

// Makes an event current and prepares the block number and the decoder for it; with advance set it
// moves to the next event first. Returns 0 when the index leaves the array or the header is empty,
// which the callers take as the end of the list.
int CVek21Protocol::SelectDownloadEvent(int advance)
{
    m_blocks.clear();
    if (advance)
        ++m_eventIndex;
    if (m_eventIndex < 0 || m_eventIndex >= kEventHeaders)
        return 0;
    const SVek21EventHeader& header = m_eventHeaders[m_eventIndex];
    if (header.m_status == SVek21EventHeader::kStatusEmpty)
        return 0;
    const int blocks = GetEventBlockCount(m_eventIndex);
    int alignment = 0;
    if (IsEventDownloadable(m_eventIndex)) {
        GetEventValueCount(m_eventIndex);
        const int active = CountActiveChannels(m_eventIndex);
        const int type = static_cast<int>(m_loggerDetails.m_loggerType);
        // The start is moved only for types 10 and 15 with more than 64 pre-trigger readings per
        // active channel. With 300 such readings on 4 channels, 300 / 4 = 75 exceeds 64 and
        // reading starts at block number blocks; with 200 the quotient is 50 and it starts at
        // block 1. Testing active first avoids dividing by zero.
        const bool fromStart = active == 0 || header.m_preTriggerReadings / static_cast<std::uint32_t>(active) <= 64 ||
                               (type != 10 && type != 15) || blocks < 1;
        m_firstBlock = fromStart ? 1 : blocks;
        int blocksLeft = blocks;
        // The alignment becomes the carry index of the decoder: the number of values skipped at
        // the head of the first block decoded, so that decoding begins on a sample boundary.
        alignment = GetEventAlignment(m_eventIndex, &blocksLeft);
    } else {
        m_firstBlock = blocks + 1;
    }
    const int channels = GetModuleChannelCount() + ExtraChannelCount(GetExtrasCode());
    // Selecting the same event again, as after a restart, does not report its start twice. The
    // first event selected is not reported here either, nor is event 0.
    if (m_eventIndex != m_lastReportedEvent) {
        const int previous = m_lastReportedEvent;
        m_lastReportedEvent = m_eventIndex;
        if (m_eventIndex > 0 && previous != -1) {
            const SVek21EventHeader& first = m_eventHeaders[0];
            // The delay word holds tenths of a second in its high byte and hundredths in its low
            // byte. 0x0307 gives 10 * 3 + 7 = 37 hundredths, times 10 is 370 ms.
            const auto startFraction = [](const SVek21EventHeader& h) {
                const int hundredths = h.m_triggerDelay & 0xFF;
                const int tenths = h.m_triggerDelay >> 8 & 0xFF;
                return static_cast<long long>(10 * tenths + hundredths) * 10;
            };
            // The event stands at its own start: the logger facade takes
            // its trigger time, whole seconds, from the run's trigger
            // profile, and the fractions of the two starts make up the
            // rest. (The length of the first event is no part of it: added
            // to the later event's own time it put every reading of that
            // event that much too late.)
            const CMilliseconds offset(startFraction(header) - startFraction(first));
            CCommsLayer* layer = m_pSupervisor != nullptr ? m_pSupervisor->GetCommsLayer() : nullptr;
            if (layer != nullptr && layer->GetLogger() != nullptr) {
                COleDateTime start;
                start.SetDateTime(2000 + header.m_triggerTime[5], header.m_triggerTime[4], header.m_triggerTime[3],
                                  header.m_triggerTime[2], header.m_triggerTime[1], header.m_triggerTime[0]);
                layer->GetLogger()->ReportRunStart(m_eventIndex, nullptr, &start, &offset);
            }
        }
    }
    // The periods are copied because the extra channels are written into the array below, and the
    // stored header must stay as it was read. The copy reads 64 entries from the header.
    std::uint16_t periods[64] = {};
    std::memcpy(periods, header.m_probePeriods, sizeof periods);
    std::uint16_t last = 0;
    for (const std::uint16_t period : periods)
        if (period != 0)
            last = period;
    // The extra channels have no period in the header and take the last non-zero one. Probe
    // periods A, 0, B therefore give the extras B. The bound keeps the writes inside the 64
    // entries.
    if (channels <= 64)
        for (int c = GetModuleChannelCount(); c < channels; ++c)
            periods[c] = last;
    PrepareDecoding(periods, channels, alignment);
    m_blockNumber = m_firstBlock;
    return 1;
}

// Sets the three things DecodeBlock depends on: the countdown of each channel, the common step and
// the kind that selects the conversion. It drops carried values and undelivered samples, so it
// must not run between two blocks of the same event. A negative extras argument means the code is
// taken from GetExtrasCode.
void CVek21Protocol::PrepareDecoding(const std::uint16_t* periods, int channels, int carryIndex, int extras)
{
    m_channelCount = std::clamp(channels, 0, 64);
    m_carryIndex = carryIndex;
    m_carried.clear();
    m_decodedSamples.clear();
    // The logger samples at every instant one of its periods falls due:
    // the step is their greatest common divisor (3 s and 7 s probes step
    // by 1 s), so every period is a whole number of steps.
    int step = 0;
    for (int c = 0; c < 64; ++c) {
        m_periods[c] = c < m_channelCount ? periods[c] : 0;
        // Zero means due now, so the first instant takes a value from every channel that has a
        // period.
        m_countdowns[c] = 0;
        // The greatest common divisor of 0 and x is x, so the first active channel sets the step
        // and each later one can only reduce it.
        if (m_periods[c] != 0)
            step = std::gcd(step, static_cast<int>(Vek21PeriodUnits(m_periods[c])));
    }
    // With no active channel the step becomes 1, so it is never zero.
    m_step = step > 0 ? step : 1;
    // Kinds: the module that holds the channel; humidity modules measure a
    // temperature on every second channel; beyond the modules the extras.
    const SVek21LoggerDetails& d = m_loggerDetails;
    const int modules = std::min<int>(static_cast<int>(d.m_moduleCount), 4);
    int channel = 0;
    for (int m = 0; m < modules; ++m) {
        const int type = d.m_modules[m].type;
        // A skipped module takes up no channel numbers; the channels of the next module follow on
        // directly. The numbering must match the order of the values in the blocks.
        if (type == 0 || type == 127)
            continue;
        // A humidity module with four channels yields the kinds 2, type, 2, type.
        for (int k = 0; k < d.m_modules[m].channels && channel < 64; ++k, ++channel)
            m_channelKinds[channel] = Vek21IsHumidityModule(type) && k % 2 == 0 ? 2 : type;
    }
    if (extras < 0)
        extras = GetExtrasCode();
    int extra = 0;
    // The remaining entries up to 64 are filled too, so no kind from an earlier event is left
    // behind. Only the first extra can be the internal temperature; without that flag the first
    // extra is already the voltage or percent channel.
    for (; channel < 64; ++channel, ++extra) {
        if (extra == 0 && (extras & kExtraInternal))
            m_channelKinds[channel] = 2;
        else if (extras & kExtraVoltage)
            m_channelKinds[channel] = 100;
        else
            m_channelKinds[channel] = kPercentChannelKind;
    }
}

// Voltage and percent share one channel, so the result is at most 2 even if both flags are set.
int CVek21Protocol::ExtraChannelCount(int extras)
{
    return ((extras & kExtraInternal) ? 1 : 0) + ((extras & (kExtraVoltage | kExtraPercent)) ? 1 : 0);
}

int CVek21Protocol::GetExtrasCode() const
{
    if (!AppliesInternalTemperature())
        return 0;
    // The event mode option takes precedence over the battery voltage, so the two second-channel
    // flags are not combined here.
    if (m_eventModeOption)
        return kExtraInternal | kExtraPercent;
    if (AppliesBatteryVoltage())
        return kExtraInternal | kExtraVoltage;
    return kExtraInternal;
}

// ---- decoding

int CVek21Protocol::DecodeBlock(const std::uint16_t* values, int count, int raw, int, CPacketData* packet)
{
    // Turns a run of 16-bit codes into samples, one per sampling instant, taking one code for each
    // channel due. Returns 1 if at least one sample was completed. Countdowns and carried values
    // live on between calls, so blocks must be passed in order and once per pass: with 3 channels
    // of equal period, 8 codes give two samples and 2 carried codes, and the next block adds 1
    // code to complete the third.
    if (packet == nullptr)
        return 0;
    packet->RemoveAll();
    packet->SetPacketKind(CPacketData::kindDataBlock);
    int position = 0;
    // The alignment applies to the first block only and is cleared once used.
    if (m_carryIndex) {
        position = std::min(m_carryIndex, count);
        m_carryIndex = 0;
    }
    int decoded = 0;
    // Without this test a run with no active channel would loop for ever, since no channel would
    // become due and no value would be consumed.
    const bool active = std::any_of(m_periods, m_periods + m_channelCount, [](std::uint16_t p) { return p != 0; });
    while (active) {
        int due = 0;
        for (int c = 0; c < m_channelCount; ++c)
            if (m_periods[c] != 0 && m_countdowns[c] == 0)
                ++due;
        if (due == 0) {
            // An instant between the periods' own: nothing sampled.
            LowerCountdowns();
            continue;
        }
        // Carried values count towards the sample, as they are its first part.
        const int left = count - position + static_cast<int>(m_carried.size());
        if (left < due) {
            // An incomplete sample is kept whole for the next block. The countdowns are left
            // untouched, so the same channels are due when decoding resumes.
            m_carried.insert(m_carried.end(), values + position, values + count);
            position = count;
            break;
        }
        _SParallelDataMask sample;
        size_t carriedUsed = 0;
        for (int c = 0; c < m_channelCount; ++c) {
            if (m_periods[c] == 0 || m_countdowns[c] != 0)
                continue;
            // Values come in ascending channel order, the carried ones first because they were
            // received earlier.
            const std::uint16_t code = carriedUsed < m_carried.size() ? m_carried[carriedUsed++] : values[position++];
            const int index = packet->AddReading(Vek21ConvertChannelValue(code, m_channelKinds[c], raw));
            // The sample stores the position of the reading in this packet, not its value. The
            // packet is emptied at the next call, so GetPacketHeader has to collect the samples
            // before another block is decoded.
            sample.SetProbe(c, static_cast<std::int16_t>(index));
            // The full period is set here and the first step is taken off at the end of the same
            // instant. A period of 3 with step 1 goes 3, 2, 1, 0 and is due again three instants
            // later.
            m_countdowns[c] = static_cast<int>(Vek21PeriodUnits(m_periods[c]));
            ++m_valuesDelivered;
        }
        m_carried.erase(m_carried.begin(), m_carried.begin() + static_cast<long>(carriedUsed));
        m_decodedSamples.push_back(sample);
        decoded = 1;
        LowerCountdowns();
    }
    return decoded;
}

// Moves the decoder on by one step. Periods are whole multiples of the step, so a running
// countdown reaches exactly 0 and does not jump over it.
void CVek21Protocol::LowerCountdowns()
{
    for (int c = 0; c < m_channelCount; ++c)
        if (m_periods[c] != 0)
            m_countdowns[c] = std::max(0, m_countdowns[c] - m_step);
}

// The request is the event character and five block digits, so block 12 ends in "00012"; with the
// internal temperature two more characters follow. GetPacketData skips an echo of the same length,
// 6 or 8 bytes, so a change here must be made there as well.
int CVek21Protocol::RequestBlock(int block, CVek21Response* response, int* error, int* failedTries)
{
    std::string request(1, HeaderIndexCharacter(m_eventIndex));
    request += DecimalField(block, 5);
    if (AppliesInternalTemperature()) {
        request += static_cast<char>('0' + GetExtrasCode());
        request += '4';
    }
    CVek21Command command("EVDA", 'R', static_cast<long>(request.size()),
                          reinterpret_cast<const unsigned char*>(request.data()));
    return ExchangeCommand(command, *response, error, 1, failedTries);
}

// Counts blocks of the probe readings alone; extra channels are left out, so the figure is a lower
// limit for a whole run. Half a block before and half a block after the trigger make 1 block when
// stored readings are counted together, but 2 when the two parts are rounded up separately.
int CVek21Protocol::StoredProbeBlocks(int index) const
{
    // The readings after the trigger follow those before it; a download
    // that leaves the pre-trigger readings out starts after their blocks.
    const SVek21EventHeader& header = m_eventHeaders[index];
    const auto blocks = [](long values) { return static_cast<int>((values + kValuesPerBlock - 1) / kValuesPerBlock); };
    const long before = static_cast<long>(header.m_preTriggerReadings);
    const long after = static_cast<long>(header.m_dataReadings);
    return IsEventDownloadable(index) ? blocks(before + after) : blocks(before) + blocks(after);
}

// Reports a warning for a block that was read after failed tries. m_errorCode keeps its value, so
// the download goes on without an error.
void CVek21Protocol::ReportRecoveredRead()
{
    CCommsLayer* layer = m_pSupervisor != nullptr ? m_pSupervisor->GetCommsLayer() : nullptr;
    if (layer != nullptr)
        layer->GetCommunicationsMonitor()->ReportWarning(
            CErrorCode::Compose(m_errorCode.GetFacility(), kBlockReadFailed));
}

// Delivers at most one packet per call, from the current readings, the telemetry queue or the next
// stored block, depending on the mode. For stored blocks the call that meets the end returns 0
// with finished set; 0 without finished means a failure, a cancellation or a block that completed
// no sample. GetPacketHeader is to follow, as it hands over the samples of the packet.
int CVek21Protocol::GetPacketData(CPacketData* data, int* finished, int* count, int raw, int reconnect)
{
    if (finished != nullptr)
        *finished = 0;
    if (count != nullptr)
        *count = 0;
    int ok = 1;
    // A reconnect drops stale input before resynchronising. The block number is not changed, so
    // reading resumes at the block that was due.
    if (reconnect == 1) {
        if (CLowLevelComms* transport = FirstTransport())
            transport->Purge(0);
        ok = ResynchroniseLogger(FirstTransport(), m_debugMask, m_pSupervisor);
    }
    if (m_bOperationCancel || m_bStaticCancelOperation || !ok)
        return 0;
    if (m_readingMode == 2)
        return ReadCurrentReadings(data);
    if (m_telemetryMode >= 1 && m_telemetryMode <= 3) {
        // One frame of the telemetry queue; its samples wait for the header.
        CLoggerDataPacket frame;
        int status = 0;
        std::uint16_t transmitter = 0;
        const int read = ReadTelemetryPacket(&status, &transmitter, &frame);
        if (status == 1) {
            m_bEndOfData = 1;
            if (finished != nullptr)
                *finished = 1;
        }
        for (int i = 0; data != nullptr && i < frame.m_Readings.GetReadingCount(); ++i) {
            double value = 0;
            frame.m_Readings.GetReading(i, &value);
            data->AddReading(value);
        }
        if (data != nullptr)
            data->SetPacketKind(m_readingMode == 3 ? 1 : 3);
        m_telemetrySamples.insert(m_telemetrySamples.end(), frame.m_Header.m_ParallelData.begin(),
                                  frame.m_Header.m_ParallelData.end());
        return read;
    }
    // The event is selected on the first call after StartDownload. If FastDownloadEvent has
    // already selected it, the flag is clear and its decoder state is kept.
    if (m_bRestart) {
        m_bRestart = 0;
        if (!SelectDownloadEvent(0))
            m_bEndOfData = 1;
    }
    int result = 0;
    // The loop repeats only after a change to the next event; every other path leaves after a
    // single request.
    while (!m_bEndOfData) {
        CVek21Response response;
        int error = kVek21NotSent;
        int failedTries = 0;
        const int answered = RequestBlock(m_blockNumber, &response, &error, &failedTries);
        if (answered && failedTries > 0)
            ReportRecoveredRead();
        if (answered && response.IsValid() && response.GetStatus() == 'A') {
            // The reply begins with the echoed request, and the values follow as 16-bit words. A
            // length of 264 with an echo of 8 gives (264 - 8) / 2 = 128 values. An accepted reply
            // without values ends the download.
            const long echo = AppliesInternalTemperature() ? 8 : 6;
            const long length = response.GetDataLength();
            const int values = length > echo ? static_cast<int>((length - echo) / 2) : 0;
            if (values == 0) {
                m_bEndOfData = 1;
                break;
            }
            std::vector<std::uint16_t> words(static_cast<size_t>(values));
            for (int i = 0; i < values; ++i)
                words[static_cast<size_t>(i)] = Vek21Read16(response.GetData() + echo + 2 * i, 0);
            if (data != nullptr && DecodeBlock(words.data(), values, raw, GetExtrasCode(), data)) {
                ++m_blockNumber;
                result = 1;
            } else if (m_retryOption) {
                // Skipped: the run can no longer be read whole.
                ++m_blockNumber;
                m_bDownloadIncomplete = 1;
            }
            break;
        }
        // A refusal with the end-of-event reason is the normal end of a run, not a failed read.
        // The length is tested first because the reason takes three digits.
        if (answered && response.IsValid() && response.GetStatus() == 'N' && response.GetDataLength() >= 3 &&
            Vek21ParseDecimal(response.GetData(), 3) == kEndOfEventReason) {
            if (m_blockNumber <= StoredProbeBlocks(m_eventIndex)) {
                // The end of a run before the blocks its probe readings
                // alone fill: the run was not read whole.
                m_bDownloadIncomplete = 1;
                m_errorCode.SetCode(kBlockReadFailed);
                if (m_pSupervisor != nullptr)
                    m_pSupervisor->ReportError(m_errorCode.GetCode());
            }
            // In a download of all events the next one is selected and its first block requested
            // within the same call, so the caller does not see an empty packet between events.
            if (m_bAllEvents && SelectDownloadEvent(1))
                continue;
            m_bEndOfData = 1;
            break;
        }
        // Any other outcome is an error. Neither finished nor the block number is changed, so the
        // caller can ask for the same block again.
        m_errorCode.SetCode(kBlockReadFailed);
        if (m_pSupervisor != nullptr)
            m_pSupervisor->ReportError(m_errorCode.GetCode());
        return 0;
    }
    if (m_bEndOfData && finished != nullptr)
        *finished = 1;
    return result;
}

// Completes the packet just read: the samples gathered by DecodeBlock or by the telemetry read are
// appended to the header and then cleared, so each is delivered once. Call it once after each
// packet.
int CVek21Protocol::GetPacketHeader(CPacketHeader* header, int)
{
    if (header == nullptr)
        return 0;
    header->SetReadingLayout(CPacketHeader::kLayoutParallel);
    header->SetHeaderCode1(0);
    header->SetHeaderCode2(1);
    header->SetScope(1);
    header->m_nLoggerNumber = 0;
    header->m_lSequenceStep = 0;
    // Modes 2 and 3 carry no samples from stored blocks, so neither the time nor the decoded
    // samples are set for them here.
    if (m_readingMode != 2 && m_readingMode != 3) {
        header->SetTime(CMilliseconds(static_cast<long long>(GetTickCount())));
        header->m_ParallelData.insert(header->m_ParallelData.end(), m_decodedSamples.begin(), m_decodedSamples.end());
        m_decodedSamples.clear();
    }
    if (m_telemetryMode >= 1 && m_telemetryMode <= 3) {
        // The arrival time of the frame replaces the present tick count, since a frame may have
        // waited in the queue.
        header->SetTime(CMilliseconds(static_cast<long long>(m_lastArrivalTick)));
        header->m_nLoggerNumber = m_currentTransmitter;
        // How far this frame's sequence number moved on from the highest before.
        if (m_currentTransmitter != 0)
            if (CTelemetryStatus* status = GetTelemetryStatus(m_currentTransmitter, 1))
                header->m_lSequenceStep = status->GetSequenceGap();
        header->m_ParallelData.insert(header->m_ParallelData.end(), m_telemetrySamples.begin(),
                                      m_telemetrySamples.end());
        m_telemetrySamples.clear();
    }
    return 1;
}

// Maps the delivered share onto the range from m_progressStart to m_progressEnd. With 500 values
// delivered, 1500 expected and earlier at 500, the share is 0.25, which is 25 on a range of 0 to
// 100. Returns 0 and leaves percent alone when no values are expected.
int CVek21Protocol::GetDownloadProgress(int* percent, int earlier)
{
    if (percent == nullptr || m_valuesExpected == 0)
        return 0;
    const double share = static_cast<double>(m_valuesDelivered) / static_cast<double>(earlier + m_valuesExpected);
    // The fraction is cut off, not rounded, and the limit catches more values arriving than were
    // expected.
    int value = static_cast<int>(share * (m_progressEnd - m_progressStart) + m_progressStart);
    if (value > 100)
        value = 100;
    *percent = value;
    return 1;
}

// ---- single reads

int CVek21Protocol::ReadCurrentReadings(CPacketData* packet)
{
    // The reply holds one digit for the module count, four types of three digits from byte 1, four
    // channel counts of two digits from byte 13 and the 16-bit readings from byte 21. More than 22
    // bytes are required, which leaves room for at least one reading.
    if (packet != nullptr)
        packet->SetPacketKind(CPacketData::kindTelemetrySecond);
    CVek21Response response;
    if (!ExchangeSimple("CIMP", 'R', "", &response) || response.GetDataLength() <= 22)
        return 0;
    const unsigned char* text = response.GetData();
    const long length = response.GetDataLength();
    const int modules = std::min(4, static_cast<int>(Vek21ParseDecimal(text, 1)));
    std::vector<int> kinds;
    for (int m = 0; m < modules; ++m) {
        const int type = static_cast<int>(Vek21ParseDecimal(text + 1 + 3 * m, 3));
        const int channels = static_cast<int>(Vek21ParseDecimal(text + 13 + 2 * m, 2));
        // Same rule as in PrepareDecoding: skipped modules add no kinds, so kinds[i] belongs to
        // the i-th reading in the reply.
        if (type == 0 || type == 127)
            continue;
        for (int k = 0; k < channels; ++k)
            kinds.push_back(Vek21IsHumidityModule(type) && k % 2 == 0 ? 2 : type);
    }
    // Every announced reading must be in the reply.
    if (21 + 2 * static_cast<long>(kinds.size()) > length)
        return 0;
    for (size_t i = 0; i < kinds.size() && packet != nullptr; ++i)
        packet->AddReading(Vek21ConvertChannelValue(Vek21Read16(text + 21 + 2 * i, 0), kinds[i], 0));
    if (packet != nullptr) {
        // The logger's own temperature follows the channels; 0 when it cannot be read.
        CDegreesC internal;
        // The temperature is added even when its read fails, so the packet has one reading more
        // than there are channels.
        packet->AddReading(GetInternalTemperature(&internal) ? internal.GetCelsius() : 0.0);
    }
    return 1;
}

// Time travels in units of 50 ms: 12345 ms is sent as 246, which stands for 12300 ms. The time
// handed back comes from the reply and may differ from the one asked for. Only the last digit of
// the event number is sent.
int CVek21Protocol::GetSampleAtTime(int event, long long timeMs, CPacketData* packet, long long* sampleTimeMs)
{
    std::string request(1, static_cast<char>('0' + event % 10));
    request += "14";
    request += DecimalField(static_cast<long>(timeMs / 50), 8);
    CVek21Response response;
    if (!ExchangeSimple("EVDA", 'A', request, &response) || response.GetDataLength() < 19)
        return 0;
    const unsigned char* data = response.GetData();
    const unsigned long mask = static_cast<unsigned long>(Vek21ParseHex(data + 11, 8));
    // Each set bit of the mask stands for one 16-bit value from byte 19 on. A mask of 0000000B has
    // three bits set, so the reply must hold at least 19 + 6 = 25 bytes.
    const int count = std::popcount(mask);
    if (19 + 2L * count > response.GetDataLength())
        return 0;
    for (int i = 0; i < count && packet != nullptr; ++i)
        packet->AddReading(Vek21RawToTemperature(Vek21Read16(data + 19 + 2 * i, 0)));
    if (sampleTimeMs != nullptr)
        *sampleTimeMs = static_cast<long long>(Vek21ParseDecimal(data + 3, 8)) * 50;
    return 1;
}

// A result of 1 means only that the logger answered properly; whether date was written is told by
// valid.
int CVek21Protocol::GetEventClock(int event, int* valid, COleDateTime* date)
{
    if (valid != nullptr)
        *valid = 0;
    std::string request(1, static_cast<char>('0' + event % 10));
    request += '2';
    CVek21Response response;
    if (!ExchangeSimple("EVDA", 'A', request, &response) || response.GetDataLength() != 10)
        return 0;
    const unsigned char* t = response.GetData() + 4;
    // The six bytes run from seconds up to the year since 2000. A zero day, month or year counts
    // as no date, so the year 2000 itself is not accepted.
    if (t[5] != 0 && t[4] != 0 && t[3] != 0 && date != nullptr) {
        date->SetDateTime(2000 + t[5], t[4], t[3], t[2], t[1], t[0]);
        if (valid != nullptr)
            *valid = 1;
    }
    return 1;
}

// The reply must be exactly 42 characters: 2, then four hexadecimal digits of flags, then three
// times of 12 digits. The flags and times are handed out even when the result is 0, which only
// says that the run does not pass the test at the end.
int CVek21Protocol::GetRunInformation(int run, COleDateTime* first, COleDateTime* second, COleDateTime* third,
                                      int* flags)
{
    CVek21Response response;
    const int answered = ExchangeSimple("RUNS", 'R', DecimalField(run, 2), &response);
    // The stored event headers are marked invalid whether or not the logger answered, so they have
    // to be read again before a download relies on them.
    m_bEventHeadersValid = 0;
    if (!answered || response.GetDataLength() != 42)
        return 0;
    const unsigned char* d = response.GetData();
    const int word = static_cast<int>(Vek21ParseHex(d + 2, 4));
    COleDateTime times[3];
    for (int i = 0; i < 3; ++i) {
        // Each time is six pairs of digits from year to second: 240315083000 is 15 March 2024,
        // 08:30:00.
        const unsigned char* f = d + 6 + 12 * i;
        times[i].SetDateTime(2000 + static_cast<int>(Vek21ParseDecimal(f, 2)), static_cast<int>(Vek21ParseDecimal(f + 2, 2)),
                             static_cast<int>(Vek21ParseDecimal(f + 4, 2)), static_cast<int>(Vek21ParseDecimal(f + 6, 2)),
                             static_cast<int>(Vek21ParseDecimal(f + 8, 2)), static_cast<int>(Vek21ParseDecimal(f + 10, 2)));
    }
    if (flags != nullptr)
        *flags = word;
    if (first != nullptr)
        *first = times[0];
    if (second != nullptr)
        *second = times[1];
    if (third != nullptr)
        *third = times[2];
    const COleDateTime zero;
    const bool ordered = times[0].GetStatus() == COleDateTime::valid && times[1].GetStatus() == COleDateTime::valid &&
                         times[0] > zero && times[1] > zero && times[1] > times[0];
    // Bits 0 and 2 together are enough, so 0x0005 passes and 0x0001 does not. Bit 15 counts only
    // if the first two times are valid, set and in rising order.
    return ((word & 0x1) && (word & 0x4)) || ((word & 0x8000) && ordered) ? 1 : 0;
}

// Keeps only the verdict on the run. The call still marks the stored event headers invalid.
int CVek21Protocol::ReadRunInformation(int run, int, int, int, int)
{
    return GetRunInformation(run, nullptr, nullptr, nullptr, nullptr);
}

// ---- fast download

void CVek21Protocol::InsertBlockAt(int index, const SVek21DownloadBlock& block)
{
    // A negative index is ignored, and one at or past the end appends, so a caller may ask for a
    // position the list has not reached yet.
    if (index < 0)
        return;
    if (static_cast<size_t>(index) >= m_blocks.size()) {
        m_blocks.push_back(block);
        return;
    }
    m_blocks.insert(m_blocks.begin() + index, block);
}

// The echo is the number of bytes before the values: 6 in streamed frames, 8 in replies to single
// requests. A reply no longer than that gives an empty list, and an odd last byte is dropped.
std::vector<std::uint16_t> CVek21Protocol::BlockValues(CVek21Response& response, long echo)
{
    const long length = response.GetDataLength();
    const int count = length > echo ? static_cast<int>((length - echo) / 2) : 0;
    std::vector<std::uint16_t> values(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        values[static_cast<size_t>(i)] = Vek21Read16(response.GetData() + echo + 2 * i, 0);
    return values;
}

// Works in three stages: take the blocks the logger streams by itself, fetch singly those that are
// missing, then decode the whole list again in order and report the packets. Returns 0 on a
// refused start or a cancellation; a run with gaps still returns 1 but is marked incomplete.
int CVek21Protocol::FastDownloadEvent(bool firstEvent)
{
    DebugTrace("Attempting to download event index %d\n", m_eventIndex);
    const int extras = AppliesInternalTemperature() ? GetExtrasCode() : 0;
    std::string start(1, HeaderIndexCharacter(m_eventIndex));
    start += '3';
    start += static_cast<char>('0' + extras);
    start += "401";
    CVek21Response answer;
    if (!ExchangeSimple("EVDA", 'A', start, &answer))
        return 0;
    WaitPumping(5);
    // Reason 6 means the logger cannot stream. For the first event m_bRestart is still set at this
    // point, so GetPacketData can start the run from its beginning.
    if (answer.GetDataLength() >= 3 && Vek21ParseDecimal(answer.GetData(), 3) == 6) {
        DebugTrace("bCanDoFastDownload = FALSE\n");
        m_progressStart = 0.0;
        m_progressEnd = 100.0;
        return 0;
    }
    DebugTrace("bCanDoFastDownload = TRUE\n");
    if (firstEvent && m_bRestart) {
        m_bRestart = 0;
        SelectDownloadEvent(0);
    }
    // Kept aside because the decoding during the stream uses up the member, while the second pass
    // needs the same alignment again.
    const int carryIndex = m_carryIndex;
    CLowLevelComms* transport = FirstTransport();
    CCommsLayer* layer = m_pSupervisor != nullptr ? m_pSupervisor->GetCommsLayer() : nullptr;
    m_bStaticCancelOperation = 0;
    m_blocks.clear();
    int silent = 0;
    bool refused = false;
    bool cancelled = false;
    // The stream has no end mark that is required: three failed receptions or foreign replies
    // without a good frame between them end it. A refusal or a damaged frame ends it at once, and
    // what is missing is then fetched block by block.
    while (silent < 3) {
        if (m_bOperationCancel || m_bStaticCancelOperation) {
            DebugTrace("CVek21Protcol::DoFastDownload() - m_bStaticCancelOperation set to TRUE\n");
            cancelled = true;
            break;
        }
        CVek21Packet raw;
        int status = 0;
        if (!ReceivePacket(transport, raw, &status, m_debugMask, m_pSupervisor)) {
            if (status == kVek21ReceiveCancelled) {
                cancelled = true;
                break;
            }
            DebugTrace("CVek21Protcol::DoFastDownload() - No response - retry command\n");
            ++silent;
            continue;
        }
        // Escapes are undone before the frame is parsed, since lengths and positions apply to the
        // plain bytes.
        Vek21Unescape(&raw);
        CVek21Response frame;
        frame.SetPacket(raw.GetPacket(), raw.GetPacketLength(), 1);
        if (!Vek21IsCompleteFrame(&frame) || !frame.IsValid()) {
            DebugTrace("CVek21Protcol::DoFastDownload() - Invalid response - aborted\n");
            break;
        }
        if (frame.GetStatus() == 'N') {
            DebugTrace("CVek21Protcol::DoFastDownload() - NAK received so giving up\n");
            refused = true;
            break;
        }
        if (frame.GetResponseName() != "EVDA") {
            DebugTrace("CVek21Protcol::DoFastDownload() - Response (%.4s) does not match command (%.4s) - retry command\n",
                       frame.GetResponseName().c_str(), "EVDA");
            ++silent;
            continue;
        }
        silent = 0;
        DebugTrace("CVek21Protcol::DoFastDownload() ValidPacket\n");
        if (frame.GetStatus() != 'A' || frame.GetDataLength() < 6)
            continue;
        SVek21DownloadBlock block;
        block.number = static_cast<int>(Vek21ParseDecimal(frame.GetData() + 1, 5));
        block.streamed = true;
        block.values = BlockValues(frame, 6);
        CPacketData scratch;
        // This first decoding only counts the delivered values, so progress moves while the stream
        // runs. Its readings and samples are thrown away, and the empty packet below merely tells
        // the layer that something arrived.
        DecodeBlock(block.values.data(), static_cast<int>(block.values.size()), 1, extras, &scratch);
        m_decodedSamples.clear();
        m_blocks.push_back(std::move(block));
        if (layer != nullptr) {
            CLoggerDataPacket progress;
            layer->ReportFastDownloadPacket(&progress);
        }
    }
    // Late frames of the stream must not be taken for replies to the single requests that follow.
    if (!refused && !cancelled && transport != nullptr)
        transport->Purge(0);
    DebugTrace("\nCVek21Protcol::DoFastDownload() Total Blocks received = %d\n", static_cast<int>(m_blocks.size()));
    if (cancelled)
        return 0;
    // The numbers the stream left out, then the blocks after the last.
    std::vector<int> missing;
    int previous = 0;
    for (const SVek21DownloadBlock& block : m_blocks) {
        // With blocks 1, 2 and 5 received, 3 and 4 are noted as missing and last becomes 5.
        for (int number = previous + 1; number < block.number; ++number) {
            DebugTrace("CVek21Protcol::DoFastDownload() Missing Blocks iBlockNumber = %d\n", number);
            missing.push_back(number);
        }
        previous = std::max(previous, block.number);
    }
    const int last = previous;
    const auto fetch = [&](int number) {
        std::string request(1, HeaderIndexCharacter(m_eventIndex));
        request += DecimalField(number, 5);
        request += static_cast<char>('0' + extras);
        request += '4';
        CVek21Response reply;
        if (!ExchangeSimple("EVDA", 'R', request, &reply))
            return false;
        SVek21DownloadBlock block;
        block.number = number;
        block.values = BlockValues(reply, 8);
        // Block n belongs at position n - 1, which holds only if every lower block is already
        // there. Hence the missing numbers are fetched in rising order: into 1, 2, 5 goes 3 at
        // position 2, then 4 at position 3.
        const int index = number - 1;
        if (index < static_cast<int>(m_blocks.size()))
            DebugTrace("CVek21Protcol::DoFastDownload() response for BlockNumber = %d inserted at %d\n", number, index);
        InsertBlockAt(index, block);
        return true;
    };
    bool fetching = true;
    for (const int number : missing)
        if (!(fetching = fetch(number)))
            break;
    // Taken before the next loop, where a failed fetch is the expected way to find the end of the
    // run and not a gap.
    const bool gapLeft = !fetching;
    for (int number = last + 1; fetching && !m_bStaticCancelOperation; ++number)
        fetching = fetch(number);
    if (m_bOperationCancel || m_bStaticCancelOperation)
        return 0;
    int highest = 0;
    for (const SVek21DownloadBlock& block : m_blocks)
        highest = std::max(highest, block.number);
    // The blocks that did arrive are still decoded and reported below.
    if (gapLeft || highest < StoredProbeBlocks(m_eventIndex)) {
        // A block the stream left out could not be fetched, or the blocks
        // end before the run's readings do: the run is not whole.
        m_bDownloadIncomplete = 1;
        m_errorCode.SetCode(kBlockReadFailed);
        if (m_pSupervisor != nullptr)
            m_pSupervisor->ReportError(m_errorCode.GetCode());
    }
    // Every block again, in order, into the packets of the run.
    for (int c = 0; c < 64; ++c)
        m_countdowns[c] = 0;
    // Countdowns and carried values return to the start of a run, because the first pass left them
    // in the middle of one.
    m_carried.clear();
    m_carryIndex = firstEvent ? carryIndex : 0;
    for (const SVek21DownloadBlock& block : m_blocks) {
        const long delivered = m_valuesDelivered;
        CLoggerDataPacket packet;
        DecodeBlock(block.values.data(), static_cast<int>(block.values.size()), 0, extras, &packet.m_Readings);
        // Streamed blocks were counted during the first pass, so the count is put back; blocks
        // fetched singly are counted here for the first time.
        if (block.streamed)
            m_valuesDelivered = delivered;
        // Called for unreported blocks too, since it empties m_decodedSamples; otherwise their
        // samples would end up in the header of the next packet. Blocks before m_firstBlock are
        // decoded only to keep the countdowns and carried values in step.
        GetPacketHeader(&packet.m_Header, 0);
        if (layer != nullptr && (m_bSingleBlock || block.number >= m_firstBlock))
            layer->ReportFastDownloadPacket(&packet);
    }
    m_blocks.clear();
    // A later GetPacketData then reports the end for stored blocks without asking the logger
    // again.
    m_bEndOfData = 1;
    return 1;
}

int CVek21Protocol::DoFastDownload()
{
    DebugTrace("CVek21Protcol::DoFastDownload() called\n");
    // Types up to 22 are turned away before any command is sent.
    if (static_cast<int>(m_loggerDetails.m_loggerType) <= 22) {
        DebugTrace("The logger does not support fast download.\n");
        return 0;
    }
    m_progressStart = 0.0;
    const bool several = IsMultiTriggerLoggerType(static_cast<int>(m_loggerDetails.m_loggerType));
    DebugTrace("Attempting to download %d event(s).\n", several ? std::max(1, m_eventsToDownload) : 1);
    bool first = true;
    for (;;) {
        if (!FastDownloadEvent(first))
            return 0;
        first = false;
        // Advancing the event also resets the decoder and the first block for it. The loop ends
        // when no further event can be selected, and a failure of any event makes the whole call
        // return 0.
        if (!several || !m_bAllEvents || !SelectDownloadEvent(1))
            break;
    }
    m_progressStart = 0.0;
    m_progressEnd = 100.0;
    return 1;
}

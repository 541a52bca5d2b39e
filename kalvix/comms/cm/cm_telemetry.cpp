// CM telemetry: a thread frames the packets the logger sends into a queue;
// the user-interface thread takes one packet per call, checks it and turns
// it into readings and telemetry status.
#include "kalvix/comms/cm/cm_protocol.h"
#include "kalvix/comms/layer/comms_monitors.h"
#include "kalvix/comms/layer/debug_object.h"
#include "kalvix/logger/probe.h"
#include "kalvix/logger/probe_profile.h"
#include "kalvix/logger/sample_interval.h"
#include "kalvix/logger/sample_profile.h"
#include "kalvix/logger/trigger_profile.h"
#include "kalvix/foundation/maths/unset.h"

#include "kalvix/comms/telemetry/logger_data_packet.h"
#include "kalvix/comms/protocol/packet_checks.h"
#include "kalvix/foundation/debug_trace.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/milliseconds.h"
#include "kalvix/logger/packet_data.h"
#include "platform/win/clock.h"

#include <bit>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

namespace {

// Two of these bytes close a frame. They are compared as received, before any decoding.
constexpr int kCmFrameEnd = 0xF4;
constexpr int kCmStopRun = 4;
// Six bytes reach just past the sequence word in bytes 4 and 5, so a framed packet has its type
// (byte 3) and its sequence.
constexpr int kCmMinPacket = 6;

// High byte first: 0x01, 0x2C gives 300. Each entry is masked to eight bits, so an unfilled -1
// reads as 0xFF. The caller must know that at + 1 lies inside the array.
int CmWordAt(const int* bytes, int at)
{
    return ((bytes[at] & 0xFF) << 8) | (bytes[at + 1] & 0xFF);
}

long CurrentThreadNumber()
{
    return static_cast<long>(std::hash<std::thread::id>{}(std::this_thread::get_id()));
}

}  // namespace

// ---- checks

int CCmProtocol::CheckTelemetryChecksum(const int* bytes, int length, int channels, unsigned checksum)
{
    checksum &= 0xFFFF;
    // The readings start at byte 12 and take two bytes each, so with 4 channels the checksum is at
    // byte 20 and the length must be at least 22.
    const int at = 12 + 2 * channels;
    if (length < at + 2 || length > SCmTelemetryPacket::kMaxLength)
        return 0;
    if (static_cast<unsigned>(CmWordAt(bytes, at)) != checksum)
        return 0;
    if (length == 2 * channels + 16)
        return static_cast<unsigned>(CmWordAt(bytes, at + 2)) == checksum ? 1 : 0;
    if (length == 2 * channels + 15) {
        // The one-byte form holds the number of one bits in its low half; the high half is zero or
        // the complement of that count. Checksum 0x0123 has 4 ones, so 0x04 and 0xB4 both pass.
        const int check = bytes[at + 2] & 0xFF;
        const int ones = std::popcount(checksum);
        if ((check & 0x0F) != ones)
            return 0;
        const int high = check >> 4;
        return high == 0 || high == ((~ones) & 0x0F) ? 1 : 0;
    }
    // ConvertTelemetryReadings admits only lengths 2n + 14 to 2n + 16, so for a packet it accepted
    // this point means 2n + 14: one checksum with no second check behind it.
    return 1;
}

// ---- the receiving thread

int CCmProtocol::TeleThreadReadBinaryByte(int* raw, int* value)
{
    // Returns 0 only when a read fails. A byte that the coding does not allow still returns 1,
    // with value -1, so the caller can tell a silent line from bad data. raw keeps the undecoded
    // byte, which the resynchronisation needs to recognise frame ends and the stop run.
    unsigned char byte = 0;
    if (!ReadOneByte(&byte))
        return 0;
    *raw = byte;
    // 0x14 is the escape, and the byte after it carries the value: 0x14 0x13 decodes to 0x94. Both
    // bytes must be taken together, or the second would be decoded as a value of its own.
    if (byte == 0x14) {
        unsigned char next = 0;
        if (!ReadOneByte(&next))
            return 0;
        *raw = next;
        *value = DecodeEscapedByte(next);
        return 1;
    }
    if (!DecodeBinaryByte(byte, value))
        *value = -1;
    return 1;
}

void CCmProtocol::TelemetryThreadNewPacket(const SCmTelemetryPacket& packet)
{
    {
        // The lock covers only the push and is released before the event is set, so the woken
        // reader can take it at once.
        CSingleLock lock(&m_queueLock, TRUE);
        m_telemetryQueue.push_back(packet);
    }
    // The event resets itself and does not count, so several packets may leave a single signal.
    // The reader therefore looks at the queue before it waits, and a failed signal costs it no
    // more than one wait period.
    if (!m_dataQueued.SetEvent())
        DebugTrace("CCmProtocol::AddToTelemetryQueue - SetEvent(Data queue) failed\n");
}

int CCmProtocol::GetTelemetryQueueCount()
{
    CSingleLock lock(&m_queueLock, TRUE);
    return static_cast<int>(m_telemetryQueue.size());
}

int CCmProtocol::LookForTelemetryData()
{
    // Each pass frames one packet, queues it and goes straight on to the next. The loop ends on a
    // failed read, a request to stop the thread, the logger's stop run or a resynchronisation that
    // met two frame ends.
    for (;;) {
        SCmTelemetryPacket packet;
        // For a packet framed at the first attempt, slots past its end keep -1.
        // ReadTelemetryPacket relies on this to see that a short packet has no channel count in
        // byte 9.
        for (int i = 0; i < 25; ++i)
            packet.bytes[i] = -1;
        int raw = 0;
        int length = 0;
        if (!TeleThreadReadBinaryByte(&raw, &length)) {
            DebugTrace("CCmProtocol::LookForTelemetryData - TeleThreadReadBinaryByte [1] returned FALSE\n");
            return 1;
        }
        // The tick is taken when the length byte arrives, so time spent in the queue does not
        // shift the packet's time.
        packet.tick = GetTickCount();
        bool framed = false;
        bool last = false;
        // Each turn tries to frame a packet with the length in hand. If that fails, the
        // resynchronisation below finds a new length and the turn is repeated; last marks a failed
        // read, which ends the attempt without a packet.
        for (;;) {
            // The upper bound keeps the loop below inside packet.bytes. An undecodable length byte
            // arrives as -1 and is rejected here too.
            if (length >= kCmMinPacket && length <= SCmTelemetryPacket::kMaxLength) {
                packet.length = length;
                packet.bytes[0] = length;
                bool complete = true;
                // The length counts its own byte, so length - 1 more are read; the two frame ends
                // are not included in it.
                for (int i = 1; i < length && complete; ++i) {
                    int value = 0;
                    if (!TeleThreadReadBinaryByte(&raw, &value)) {
                        DebugTrace("CCmProtocol::LookForTelemetryData - TeleThreadReadBinaryByte [2] returned FALSE\n");
                        last = true;
                        complete = false;
                    } else if (value < 0) {
                        complete = false;  // a byte no coding allows
                    } else {
                        packet.bytes[i] = value;
                    }
                }
                if (last)
                    break;
                for (int k = 0; k < 2 && complete; ++k) {
                    unsigned char byte = 0;
                    if (!ReadOneByte(&byte)) {
                        DebugTrace("CCmProtocol::LookForTelemetryData - TeleThreadReadBinaryByte [3] returned FALSE\n");
                        last = true;
                        complete = false;
                    } else if (byte != kCmFrameEnd) {
                        complete = false;
                    }
                }
                if (last)
                    break;
                if (complete) {
                    framed = true;
                    break;
                }
            } else {
                DebugTrace("CCmProtocol::LookForTelemetryData - Invalid packet length\n");
                m_telemetryStatus.AddBadLengths(1);
            }
            // Resynchronise: on the last good length, a frame end, or the
            // logger's stop run.
            DebugTrace("CCmProtocol::LookForTelemetryData - Invalid data - starting resynch ***\n");
            // Both counters measure unbroken runs: a frame end clears the stop count, an 'S'
            // clears the frame-end count, and another byte clears the frame-end count.
            int ends = 0;
            int stops = 0;
            bool resynched = false;
            while (!resynched) {
                // Tested for every byte, because a steady stream of bad data would otherwise keep
                // the thread from ending.
                if (m_bThreadDone)
                    return 1;
                int value = 0;
                if (!TeleThreadReadBinaryByte(&raw, &value))
                    return 1;
                if (raw == kCmFrameEnd) {
                    stops = 0;
                    // After two frame ends the next byte should be a length, so 0 makes the thread
                    // look again at once instead of pausing.
                    if (++ends == 2)
                        return 0;
                    continue;
                }
                ends = 0;
                if (raw == 'S') {
                    if (++stops == kCmStopRun) {
                        // The stop run has no frame, so a packet is made up for it with stopped
                        // set and valid left at 0. That pair of flags is how ReadTelemetryPacket
                        // tells it from a framed stop packet.
                        SCmTelemetryPacket stopped;
                        stopped.tick = GetTickCount();
                        stopped.stopped = 1;
                        TelemetryThreadNewPacket(stopped);
                        return 1;
                    }
                    continue;
                }
                if (value == m_lastGoodLength) {
                    DebugTrace("CCmProtocol::LookForTelemetryData - Resynch on packet length of %ld\n",
                               static_cast<long>(value));
                    length = value;
                    // Starting from an empty packet drops the bytes of the failed frame. The
                    // matched length byte has already been consumed, so the outer loop takes it
                    // from length instead of reading it again.
                    packet = SCmTelemetryPacket();
                    packet.tick = GetTickCount();
                    resynched = true;
                }
            }
        }
        if (framed) {
            packet.valid = 1;
            const int type = packet.bytes[3];
            if (type == 2 || type == 3) {
                DebugTrace(type == 2 ? "CM_TELEMETRY_END_DATA packet received\r\n" : "CM_TELEMETRY_STOP packet received\r\n");
                const int sequence = CmWordAt(packet.bytes, 4);
                // In an end-of-data packet the word at byte 6 must be the complement of the
                // sequence: 0x0012 needs 0xFFED, which add up to 0xFFFF. In a stop packet, bytes 6
                // and 7, the word at 8 and the sequence add up to the word at 10: 0x20 + 0x01 +
                // 0x0100 + 0x0012 = 0x0133.
                const bool holds = type == 2 ? ((sequence + CmWordAt(packet.bytes, 6)) & 0xFFFF) == 0xFFFF
                                             : ((packet.bytes[6] + packet.bytes[7] + CmWordAt(packet.bytes, 8) +
                                                 sequence) & 0xFFFF) == CmWordAt(packet.bytes, 10);
                if (holds) {
                    DebugTrace("CRC check is valid - setting logger has stopped\r\n");
                    packet.stopped = 1;
                } else {
                    // Without stopped set, a damaged stop packet does not end the session; the
                    // reader reports it like a packet with a bad checksum.
                    DebugTrace("CRC check is invalid - setting packet to be invalid\r\n");
                    packet.valid = 0;
                }
            } else if (type != 0 && type != 1) {
                // An empty packet (type 1) stays valid: it carries no readings.
                DebugTrace("UNKNOWN packet received - setting packet as invalid\r\n");
                packet.valid = 0;
            }
            // Invalid frames are queued as well, so that the reader can trace them and show their
            // state.
            TelemetryThreadNewPacket(packet);
        }
        if (m_bThreadDone)
            return 1;
        if (last)
            return 1;  // the read failed: wait before looking again
    }
}

void CCmProtocol::TelemetryThreadProc()
{
    DebugTrace("Telemetry thread starting (ID = %ld, pThis = 0x%p)\n", CurrentThreadNumber(),
               static_cast<const void*>(this));
    // The thread pauses for up to 500 ms before each round of looking, the first included. A
    // result of 0 from LookForTelemetryData repeats the look without a pause.
    while (!m_bThreadDone) {
        {
            std::unique_lock<std::mutex> lock(m_threadWaitLock);
            // The predicate is tested under the lock, so a stop requested just before the wait
            // begins is noticed and not slept through.
            m_threadWake.wait_for(lock, std::chrono::milliseconds(500), [this] { return m_bThreadDone.load(); });
        }
        while (!m_bThreadDone && !LookForTelemetryData()) {
        }
    }
    DebugTrace("Telemetry thread got ThreadDone event\n");
    DebugTrace("Telemetry thread ending (ID = %ld, pThis = 0x%p)\n", CurrentThreadNumber(),
               static_cast<const void*>(this));
}

int CCmProtocol::StartTelemetryThread()
{
    // Assigning to a std::thread that is still joinable would terminate the program, so a running
    // thread is left alone and the call returns 0.
    if (m_telemetryThread.joinable())
        return 0;
    // The flag must be cleared before the thread is created, or the thread would see the previous
    // stop and end at once.
    m_bThreadDone = false;
    {
        CSingleLock lock(&m_queueLock, TRUE);
        m_telemetryQueue.clear();
    }
    m_telemetryThread = std::thread([this] { TelemetryThreadProc(); });
    DebugTrace("CCmProtocol::StartTelemetryThread - Resuming telemetry thread (ID = %ld)\n",
               static_cast<long>(std::hash<std::thread::id>{}(m_telemetryThread.get_id())));
    return 1;
}

int CCmProtocol::StopTelemetryThread()
{
    if (!m_telemetryThread.joinable())
        return 0;
    {
        // The flag is set under the lock the thread waits with. Otherwise the notification could
        // fall between its test of the flag and its sleep, and the stop would wait out the
        // time-out.
        std::lock_guard<std::mutex> lock(m_threadWaitLock);
        m_bThreadDone = true;
    }
    m_threadWake.notify_all();
    // Its reads end within their time-out; the thread is waited for, never
    // suspended, so the queue is freed only once nothing can touch it.
    m_telemetryThread.join();
    CSingleLock lock(&m_queueLock, TRUE);
    m_telemetryQueue.clear();
    return 1;
}

// ---- the session

int CCmProtocol::StartTelemetrySession()
{
    m_detailsState = 0;
    m_shortCycleMask = 0;
    m_longCycleMask = kLongCycleStartMask;
    m_bLongCycleComplete = 0;
    m_lastGoodSequence = 0;
    // -1 means that no packet has been accepted yet, so the first one is not measured against a
    // predecessor and counts no gap.
    m_lastSequence = -1;
    m_lastGoodLength = -1;
    m_telemetryStatus.Reset();
    // This kind sends no command and only listens. With the probe count at 0,
    // ConvertTelemetryReadings takes the count from a packet.
    if (m_downloadKind == 1) {
        m_attributes.SetProbeCount(0);
        return 1;
    }
    if (m_downloadKind == 3) {
        if (!ReadLoggerDiagnostics())
            return 0;
        BuildCommand(13);
        if (!Query())
            return 0;
        // The reply counts in steps of 10 ms: 100 means an interval of 1000 ms. FileShortCycle
        // leaves the interval alone for this kind.
        m_sampleIntervalMs = static_cast<long>(GetReplyLong(0)) * 10;
    }
    BuildCommand(7);
    if (!Query())
        return 0;
    if (m_downloadKind == 3) {
        BuildCommand(68);
        SetCommandWord(0, 1);
    } else {
        BuildCommand(55);
    }
    // The last reply is received but not decoded. A cancel during the exchange also makes the
    // start fail.
    return ExchangeCommand(0) && NotCancelled() ? 1 : 0;
}

int CCmProtocol::StopTelemetry()
{
    // The receiving thread must have ended first, so that its reads do not compete with the
    // control bytes and the purge for the transport.
    StopTelemetryThread();
    SendControlByte('C', 1);
    // The byte is sent twice, and only the second result is returned.
    const int result = SendControlByte('C', 1);
    // Also ends a ReadTelemetryPacket call that is still waiting for a packet: it returns with
    // stopped set.
    m_bCancel = 1;
    FullPurge();
    m_telemetryStatus.SetLoggerStatus(6);
    ReportTelemetryStatus();
    return result;
}

// ---- taking packets

void CCmProtocol::FileShortCycle(int sequence, int value)
{
    // State 8 means that the cycle is filed. Later packets are ignored until StartTelemetrySession
    // clears the state.
    if (m_detailsState == 8)
        return;
    // The low three bits of the sequence choose the slot: sequence 10 fills slot 2. A slot lost
    // with a missed packet is filled when its number comes round again eight packets later.
    const int slot = sequence & 7;
    m_shortCycle[slot] = value & 0xFF;
    m_shortCycleMask |= 1u << slot;
    if (m_shortCycleMask != 0xFF)
        return;
    m_detailsState = 8;
    // Slots 0 to 3 hold the interval, high byte first, in steps of 10 ms: 0, 0, 0, 100 gives 1000
    // ms. Kind 3 already has it from command 13.
    if (m_downloadKind != 3)
        m_sampleIntervalMs = static_cast<long>((static_cast<std::uint32_t>(m_shortCycle[0]) << 24) |
                                               (m_shortCycle[1] << 16) | (m_shortCycle[2] << 8) | m_shortCycle[3]) *
                             10;
    // Unlike the interval, the mask comes low byte first: slot 4 = 0x0F and slot 5 = 0x01 give
    // 0x010F.
    m_channelMask = static_cast<unsigned>(m_shortCycle[5] * 256 + m_shortCycle[4]);
    m_channelCount = m_shortCycle[7];
    m_telemetryStatus.SetCmStateValue(m_channelCount);
    if (CLoggerStatusMonitor* monitor = StatusMonitor()) {
        CProbeProfile probes;
        for (int i = 0; i < m_channelCount; ++i) {
            CProbe probe;
            probe.SetVariant(3);
            probe.SetProbeType(18);
            probes.AddProbe(probe);
        }
        probes.SetEnabledMask(m_channelMask);
        CSampleProfile sample;
        CProbeSampleIntervals group;
        group.AddInterval(CSampleInterval(CMilliseconds(m_sampleIntervalMs), 0, CMilliseconds()));
        sample.AddProbeSampleIntervals(group);
        monitor->ReportProfiles(&sample, &probes);
    }
}

void CCmProtocol::ReportTelemetryStatus()
{
    if (CLoggerStatusMonitor* monitor = StatusMonitor())
        monitor->ReportTelemetryStatus(&m_telemetryStatus, nullptr);
}

void CCmProtocol::FileLongCycle(int sequence, int value)
{
    const int slot = sequence & 63;
    // Values keep being replaced after the cycle is complete, and mask bits are cleared only by a
    // new session. Battery level and memory use are thus recomputed on each call once their slots
    // are in, while the attributes below are built once.
    m_longCycle[slot] = value & 0xFF;
    // Slots 37 to 63 are stored but not marked, since no test below asks for them.
    if (slot <= 36)
        m_longCycleMask |= 1ULL << slot;
    const auto has = [&](int first, int last) {
        for (int i = first; i <= last; ++i)
            if (!(m_longCycleMask & (1ULL << i)))
                return false;
        return true;
    };
    const auto word = [&](int at) { return (m_longCycle[at] << 8) | m_longCycle[at + 1]; };
    const auto longAt = [&](int at) {
        // Widened before the shift, because a high byte of 0x80 or more shifted by 24 would not
        // fit a signed int.
        return (static_cast<std::uint32_t>(m_longCycle[at]) << 24) | (static_cast<std::uint32_t>(m_longCycle[at + 1]) << 16) |
               (static_cast<std::uint32_t>(m_longCycle[at + 2]) << 8) | static_cast<std::uint32_t>(m_longCycle[at + 3]);
    };
    if (has(16, 21)) {
        const int w = word(20);
        if (w & 0x8000) {
            // A charge code rather than a voltage.
            m_telemetryStatus.SetBatteryLevel(static_cast<std::int16_t>(w));
        } else {
            // The level is the position of the word at 20 between the two limits at 16 and 18:
            // limits 200 and 300 with 250 give 50 percent. Equal limits are skipped, as they would
            // divide by zero.
            const int low = static_cast<std::int16_t>(word(16));
            const int high = static_cast<std::int16_t>(word(18));
            if (low != high)
                m_telemetryStatus.SetBatteryLevel((w - low) * 100 / (high - low));
        }
    }
    if (m_downloadKind == 3) {
        m_telemetryStatus.SetMemoryUsed(-1);
    } else if (has(29, 36)) {
        const std::uint32_t size = longAt(30);
        // Used bytes times 100 can exceed 32 bits, hence the 64-bit product. A size of 65536 with
        // 16384 used gives 25; a size of 0 reports 0 instead of dividing.
        m_telemetryStatus.SetMemoryUsed(
            size == 0 ? 0 : static_cast<int>(static_cast<std::uint64_t>(longAt(34)) * 100 / size));
    }
    // All 37 slots must be in, and the rest runs once per session. One missed packet can delay it
    // until the sequence reaches that slot again, 64 packets on.
    if (m_bLongCycleComplete || !has(0, 36))
        return;
    m_bLongCycleComplete = 1;
    CLoggerAttributes attributes;
    attributes.SetIdentityString(CString(CDebugObject::GetLongText(static_cast<std::int32_t>(longAt(0))).c_str()), 0);
    const int type = LoggerTypeFromDiagnostics(m_longCycle[22], m_longCycle[23], m_longCycle[24], m_longCycle[27],
                                               m_temperatureFlag);
    attributes.SetLoggerType(type);
    m_telemetryStatus.SetLoggerState(type);
    attributes.SetProbeCount(m_longCycle[27]);
    attributes.SetMemoryCapacity(m_longCycle[28]);
    attributes.SetLowestTriggerTemperature(CDegreesC(ConvertReadingCode(static_cast<unsigned>(word(10))), kUnitCelsius));
    attributes.SetHighestTriggerTemperature(CDegreesC(ConvertReadingCode(static_cast<unsigned>(word(12))), kUnitCelsius));
    m_telemetryAttributes = attributes;
    CTriggerQuantity trigger;
    trigger.SetTriggerType(TriggerTypeFromModeCode(m_longCycle[26]));
    trigger.SetTriggerLevel(ConvertReadingCode(static_cast<unsigned>(word(8))));
    // This is the computer's time when the cycle became complete; the packets filed here supply no
    // trigger time.
    trigger.SetTriggerTime(COleDateTime::GetCurrentTime());
    trigger.SetDefinedFlag(1);
    m_telemetryTrigger = trigger;
    if (CLoggerStatusMonitor* monitor = StatusMonitor()) {
        CTriggerDefinitions definitions;
        definitions.AddTriggerQuantity(trigger);
        CTriggerProfile profile;
        profile.AddTriggerDefinitions(definitions);
        monitor->ReportAttributesAndTrigger(&m_telemetryAttributes, &profile);
    }
}

void CCmProtocol::TraceTelemetry(const char* text) const
{
    if (m_bTraceOn)
        WriteTextToTelemetryFile(text);
}

int CCmProtocol::ConvertTelemetryReadings(unsigned* checksum, int sequence, int* channels)
{
    const int* p = m_aiTelemetryPacket;
    const int n = p[9];
    *channels = n;
    // The channel count must fit the packet's length, so the readings read
    // lie inside it.
    const int length = m_telemetryLength;
    // For n = 2 the length must be 18 to 20. The lower bound also proves that bytes 10 and 11 were
    // received, and a missing count (-1) fails the first test.
    if (n < 0 || length > SCmTelemetryPacket::kMaxLength || length < 2 * n + 14 || length > 2 * n + 16)
        return 0;
    if (2 * n != 20 && 2 * n > 18)
        DebugTrace("Number of Probes in Telemetry Packet exceeded count of 20\r\n");
    // The sum takes bytes 7, 8 and 9 singly, but the sequence, the temperature and the readings as
    // words. With 1, 2, 1, sequence 5, temperature code 2200 and one reading 2215 it is 4424
    // (0x1148).
    unsigned sum = static_cast<unsigned>(p[7] + p[8] + p[9] + sequence + CmWordAt(p, 10));
    if (m_attributes.GetProbeCount() == 0 && (length == 2 * n + 16 || length == 2 * n + 15))
        m_attributes.SetProbeCount(n);
    // The readings are replaced before the checksum is compared, so they count only while
    // m_bTelemetryReading is set; ReadTelemetryPacket clears it when a check fails.
    m_telemetryReadings.clear();
    for (int i = 0; i < n; ++i) {
        const int code = CmWordAt(p, 12 + 2 * i);
        sum += static_cast<unsigned>(code);
        m_telemetryReadings.push_back(ConvertReadingCode(static_cast<unsigned>(code)));
    }
    *checksum = sum & 0xFFFF;
    // Both low bits of the status byte must be set: 0x03 gives 1, 0x01 gives 0.
    m_telemetryStatus.SetCmFlags((p[6] & 3) == 3 ? 1 : 0);
    return 1;
}

int CCmProtocol::ReadTelemetryPacket(int* stopped)
{
    *stopped = 0;
    // The missed count describes only the packet taken by this call, so
    // GetNumberOfMissedTelemetryPackets has to be called before the next one is read.
    m_missed = 0;
    m_bTelemetryReading = 0;
    for (int i = 0; i < 25; ++i)
        m_aiTelemetryPacket[i] = -1;
    SCmTelemetryPacket packet;
    for (;;) {
        {
            // The lock is held only while the queue is examined. The wait and the message pump run
            // without it, so the receiving thread can go on adding packets.
            CSingleLock lock(&m_queueLock, TRUE);
            if (!m_telemetryQueue.empty()) {
                packet = m_telemetryQueue.front();
                m_telemetryQueue.pop_front();
                DebugTrace("CCmProtocol::ReadTelemetryPacket - Got a telemetry packet (%ld, %ld - %ld)\n",
                           static_cast<long>(packet.length), static_cast<long>(packet.valid),
                           static_cast<long>(packet.stopped));
                DebugTrace("CCmProtocol::ReadTelemetryPacket - %ld telemetry packets on queue ###\n",
                           static_cast<long>(m_telemetryQueue.size()));
                break;
            }
        }
        // A signal and a time-out are treated alike: both lead to the pump and then to another
        // look at the queue.
        m_dataQueued.Lock(kTelemetryQueueWaitMs);
        if (!PumpMessages() || m_bCancel == 1) {
            *stopped = 1;
            return 0;
        }
    }
    if (m_telemetryStartTick == 0)
        m_telemetryStartTick = static_cast<long>(packet.tick);
    if (m_bTraceOn) {
        char line[64];
        std::snprintf(line, sizeof line, "\r\n%s telemetry packet received. Length = %d",
                      packet.valid ? "Valid" : "Invalid", packet.length);
        TraceTelemetry(line);
        TraceTelemetry("\r\n");
        const int count = std::clamp(packet.length, 0, SCmTelemetryPacket::kMaxLength);
        WritePacketWordsToTelemetryFile(packet.bytes, count);
    }
    for (int i = 0; i < SCmTelemetryPacket::kMaxLength; ++i)
        m_aiTelemetryPacket[i] = packet.bytes[i];
    m_telemetryLength = packet.length;
    // Only the made-up stop packet has this pair of flags, since framed stop packets are marked
    // stopped only when their check holds. It has no sequence to judge, so it bypasses the
    // counting below.
    if (packet.stopped && !packet.valid) {
        // The stop run seen while resynchronising.
        TraceTelemetry("\r\nLogger Stopped Packet received.");
        *stopped = 1;
        const int status = m_aiTelemetryPacket[6];
        m_telemetryStatus.SetLoggerStatus(status == 0xFF ? 0 : (status & 0x10) ? 1 : (status & 0x20) ? 2 : 0);
        ReportTelemetryStatus();
        return 0;
    }
    m_telemetryStatus.SetQueuedPackets(GetTelemetryQueueCount());
    const int sequence = CmWordAt(m_aiTelemetryPacket, 4);
    DebugTrace("CCmProtocol::ReadTelemetryPacket - New sequenceID = %ld\n", static_cast<long>(sequence));
    m_telemetryStatus.SetMessage("");
    m_telemetryStatus.SetSequenceId(sequence);
    int valid = packet.valid;
    const int type = m_aiTelemetryPacket[3];
    int result = 1;
    unsigned checksum = 0;
    int channels = 0;
    bool checked = true;
    // Only type 0 carries readings and this checksum. Types 2 and 3 were checked by the receiving
    // thread, and an empty packet passes with no reading available.
    if (valid && type == 0) {
        m_bTelemetryReading = ConvertTelemetryReadings(&checksum, sequence, &channels);
        if (!m_bTelemetryReading)
            valid = 0;
        else
            checked = CheckTelemetryChecksum(m_aiTelemetryPacket, m_telemetryLength, channels, checksum) != 0;
    } else if (type >= 4) {
        valid = 0;
    }
    if (!valid || !checked) {
        // The sequence members stay as they were, so a damaged packet shows up as a gap when the
        // next good one arrives.
        m_telemetryStatus.SetPacketState(1);
        m_telemetryStatus.SetMessage("Checksum invalid.");
        m_bTelemetryReading = 0;
        m_previousPacketState = 1;
        result = 0;
    } else if (sequence < m_lastGoodSequence) {
        // With 20 as the last good sequence, 19 is refused here, while a second 20 goes on to be
        // handled as a repeat.
        m_telemetryStatus.SetPacketState(2);
        m_telemetryStatus.SetMessage("Sequence invalid.");
        m_bTelemetryReading = 0;
        result = 0;
    } else {
        m_telemetryStatus.SetLastPacketTime(CMilliseconds(static_cast<long long>(packet.tick)));
        // The receiving thread looks for this length when it loses the frame, which is why only an
        // accepted packet may set it.
        m_lastGoodLength = m_telemetryLength;
        m_telemetryStatus.SetPacketState(0);
        if (m_telemetryLength >= 12)
            m_telemetryStatus.SetInternalTemperature(
                CDegreesC(ConvertReadingCode(static_cast<unsigned>(CmWordAt(m_aiTelemetryPacket, 10))), kUnitCelsius));
        m_lastGoodSequence = sequence;
        m_telemetryStatus.SetStatusWord(static_cast<std::uint16_t>(m_aiTelemetryPacket[6] & 0xFF));
        m_telemetryStatus.SetLoggerSetting(static_cast<unsigned char>(m_aiTelemetryPacket[3] & 0xFF));
        // Filing must come before m_lastSequence is updated, since this comparison is what keeps a
        // repeated packet from being filed twice.
        if (sequence != m_lastSequence) {
            FileShortCycle(sequence, m_aiTelemetryPacket[7]);
            FileLongCycle(sequence, m_aiTelemetryPacket[8]);
        }
        if (sequence == m_lastSequence) {
            // A repeat is not an error: the packet state stays 0, but no reading is offered and
            // neither received nor expected packets are counted.
            m_telemetryStatus.SetFrameLayout(2);
            m_bTelemetryReading = 0;
            result = 0;
        } else {
            if (m_lastSequence >= 0 && sequence != m_lastSequence + 1) {
                // A step from 10 to 14 means 3 missed. They are added to the expected packets, and
                // the packet itself adds one more below: 4 expected, 1 received.
                m_missed = sequence - m_lastSequence - 1;
                if (m_missed > 0) {
                    m_telemetryStatus.AddMissedPackets(m_missed);
                    m_telemetryStatus.AddExpectedPackets(m_missed);
                } else {
                    m_missed = 0;
                }
            }
            m_lastSequence = sequence;
            m_telemetryStatus.CountReceivedPackets(1);
            m_telemetryStatus.AddExpectedPackets(1);
        }
        // After a failed packet the newly missed count is cleared before the report as well as
        // after it. m_missed itself is kept for the caller.
        if (m_previousPacketState == 1)
            m_telemetryStatus.ClearNewlyMissed();
        m_previousPacketState = 0;
    }
    if (m_bTraceOn && !m_telemetryStatus.GetMessage().empty()) {
        TraceTelemetry(m_telemetryStatus.GetMessage().c_str());
        TraceTelemetry("\r\n");
    }
    // A framed stop packet has been through the sequence checks above, but it ends the session
    // whatever they found, and the result is 0 even when its sequence was good.
    if (packet.stopped) {
        TraceTelemetry("\r\nLogger Stopped Packet received.");
        *stopped = 1;
        const int status = m_aiTelemetryPacket[6];
        // 0xFF is tested first because it contains the other bits as well. Otherwise 0x10 takes
        // precedence over 0x20: 0x30 gives 1, 0x20 gives 2.
        m_telemetryStatus.SetLoggerStatus(status == 0xFF ? 0 : (status & 0x10) ? 1 : (status & 0x20) ? 2 : 0);
        result = 0;
    }
    // -1 means that the packet ended before byte 9, so the channel count already shown is kept.
    if (m_aiTelemetryPacket[9] >= 0)
        m_telemetryStatus.SetCmStateValue(m_aiTelemetryPacket[9]);
    ReportTelemetryStatus();
    // Cleared only after the report, so the monitor gets the newly missed packets with the packet
    // that revealed them.
    m_telemetryStatus.ClearNewlyMissed();
    return result;
}

int CCmProtocol::GetNumberOfMissedTelemetryPackets(CPacketData* data, CPacketHeader* header)
{
    // Without a telemetry source nothing is filled in, but the count is still returned. Either
    // pointer may be null.
    if (m_missed > 0 && m_telemetrySource != 0) {
        if (header != nullptr) {
            header->SetReadingLayout(CPacketHeader::kLayoutProbeOrder);
            header->SetHeaderCode1(0);
            header->SetHeaderCode2(1);
            header->SetScope(1);
        }
        if (data != nullptr) {
            data->SetPacketKind(3);
            // One marker is added per probe, however many packets were missed; the number of
            // packets is known only from the return value.
            for (int i = 0; i < m_attributes.GetProbeCount(); ++i)
                data->AddReading(kUnsetNoValueAtTime);
        }
    }
    return m_missed;
}
